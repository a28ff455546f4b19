// String ids of photo digitizing's messages.
#pragma once

constexpr unsigned kPhotoMarksMismatch = 20345;    // the saved locating points differ from the settings
constexpr unsigned kPhotoDpiMismatch = 20346;      // the saved resolution differs from the settings
constexpr unsigned kPhotoCloseWhileRecognising = 20335;  // asked before closing during a recognition
constexpr unsigned kPhotoLoadFailed = 21090;       // the picture could not be loaded
constexpr unsigned kPhotoRecognitionFailed = 21091;  // nothing recognised: click the ground again
constexpr unsigned kPhotoNoLocatingMarks = 62300;    // a camera picture's frame marks not found
constexpr unsigned kPhotoNoPieceOnGround = 62301;    // marks found, no piece against the ground
constexpr unsigned kPhotoMarkSizes = 63404;          // marks not found: how large a mark must be
constexpr unsigned kPromptOpenPictures = 62302;      // status: open the pictures
constexpr unsigned kPromptClickGround = 62303;       // status: click the ground beside a piece
constexpr unsigned kPromptRecognising = 62304;       // status: the recognition runs
constexpr unsigned kPromptCorrectAndConfirm = 62305;     // status: correct with the tools, confirm
constexpr unsigned kPromptLocatingPoints = 62306;        // status: %1 of %2 locating points placed
constexpr unsigned kPromptLocatingPointsPlaced = 62307;  // status: all %1 placed, right button
constexpr unsigned kPromptLocatingGridPoints = 63403;    // status: %1 of %2 placed, %3 marks and %4 inner points
constexpr unsigned kLocatingFrameLegend = 63402;         // settings: the picture's crosses and circles
constexpr unsigned kPromptDrawBorder = 62308;            // status: click round the outline
constexpr unsigned kPromptSettingsAfterQueue = 65500;    // status: the settings wait for the queued pictures
constexpr unsigned kPhotoOprDamaged = 46960;       // the data file is damaged
constexpr unsigned kPhotoOprSaveFailed = 46961;    // the data file could not be written
constexpr unsigned kPhotoEnterDivisions = 46962;   // no divisions given
constexpr unsigned kPhotoEnterPositive = 46963;    // a distance or resolution not above 0
constexpr unsigned kPhotoScaleInvalid = 46964;     // no usable pixels per millimetre
constexpr unsigned kPhotoBeyondDesignFile = 46965;  // a converted point would lie past a design file's range
constexpr unsigned kPhotoNotchBeyondDesignFile =
    62608;                                       // piece %1: %2 notches past the range along the border, left out
constexpr unsigned kOutsidePicture = 20305;      // the click is not on the picture
