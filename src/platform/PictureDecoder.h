// Pictures decoded for showing off the interface thread, so a window that
// shows them (a thumbnail list, a preview, the picture window) answers keys,
// clicks and Cancel while they decode: one kept worker takes the asked
// pictures in turn, asleep while none waits, and hands each decoded picture
// back on the interface thread through its event loop. The players and
// readers it runs paint on images only (no pixmap, no window, no shared
// state; libwmf, which keeps some, is played by one thread at a time).
//
// A request lives as long as its ticket: dropped (the window closed, another
// picture or folder chosen), a picture not yet started is never decoded and
// one decoding is thrown away unseen. Called without a Qt application, or off
// its thread, the picture is decoded at once and handed back before the call
// returns.
#pragma once

#include "platform/Picture.h"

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
