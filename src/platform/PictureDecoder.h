// Pictures decoded for showing off the interface thread, so a window that
// shows them (a thumbnail list, a preview, the picture window) answers keys,
// clicks and Cancel while they decode: one kept worker takes the asked
// pictures in turn, asleep while none waits, and hands each decoded picture
// back on the interface thread through its event loop. The players and
// readers it runs paint on images only (no pixmap, no window, no shared
// state).
//
// A request lives as long as its ticket: dropped (the window closed, another
// picture or folder chosen), a picture not yet started is never decoded and
// one decoding is stopped (a drawing at its next shape) and thrown away
// unseen, so the next picture asked does not wait behind it; the program's
// end stops it too. Called without a Qt application, or off its thread, the
// picture is decoded at once and handed back before the call returns.
#pragma once

#include "platform/Picture.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

// What a request hands back: the picture, and with a box asked its pixels
// fitted into that box (FitPicturePixels), made on the worker too.
struct SDecodedPicture {
    CPictureFile picture;
    CPixelImage fitted;
};

class CPictureTicket {
public:
    virtual ~CPictureTicket() = default;
};

// Asks for the picture at the path in the format code (PictureTypeFromName's),
// fitted into a box of fit.cx x fit.cy when both are positive; `done` is
// called once, on the interface thread, unless the ticket is gone by then.
[[nodiscard]] std::unique_ptr<CPictureTicket> DecodePictureLater(const std::string& path, int type, CSize fit,
                                                                 std::function<void(SDecodedPicture&&)> done);

// How many asked pictures, their tickets alive, are not handed back yet.
int PicturesDecoding();

// What the worker runs for a request: the picture file read and fitted,
// stopping once `cancelled` is raised (its ticket dropped, the program
// ending). A test may put a decode of its own; empty puts the file's back.
// Returns the one before.
using PictureDecodeFunction =
    std::function<SDecodedPicture(const std::string& path, int type, CSize fit, const std::atomic<bool>& cancelled)>;
PictureDecodeFunction SetPictureDecode(PictureDecodeFunction decode);
