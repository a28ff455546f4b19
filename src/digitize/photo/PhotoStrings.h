// String ids of photo digitizing's messages.
#pragma once

constexpr unsigned kPhotoMarksMismatch = 20345;    // the saved locating points differ from the settings
constexpr unsigned kPhotoDpiMismatch = 20346;      // the saved resolution differs from the settings
constexpr unsigned kPhotoCloseWhileRecognising = 20335;  // asked before closing during a recognition
constexpr unsigned kPhotoLoadFailed = 21090;       // the picture could not be loaded
constexpr unsigned kPhotoRecognitionFailed = 21091;  // nothing recognised: click the ground again
constexpr unsigned kPhotoOprDamaged = 46960;       // the data file is damaged
constexpr unsigned kPhotoOprSaveFailed = 46961;    // the data file could not be written
constexpr unsigned kPhotoEnterDivisions = 46962;   // no divisions given
constexpr unsigned kPhotoEnterPositive = 46963;    // a distance or resolution not above 0
constexpr unsigned kPhotoScaleInvalid = 46964;     // no usable pixels per millimetre
constexpr unsigned kPhotoBeyondDesignFile = 46965;  // a converted point would lie past a design file's range
constexpr unsigned kPhotoNotchBeyondDesignFile =
    62608;                                       // piece %1: %2 notches past the range along the border, left out
constexpr unsigned kOutsidePicture = 20305;      // the click is not on the picture
constexpr unsigned kPromptToolNotBuilt = 46620;    // "Not available yet"
