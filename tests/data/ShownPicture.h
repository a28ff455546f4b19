// The picture window shown a file, the picture waited for as its window's
// event loop would.
#pragma once

#include "common/QtTestApp.h"
#include "data/ui/StylePictureWnd.h"

#include <string>

// Whether the picture shown has a size, once it has arrived.
inline bool ShownPicture(CStylePictureWnd& wnd, const std::string& path) {
    wnd.ShowPictureFile(path);
    WaitForPictures();
    const CPictureFile* picture = wnd.GetPicture();
    return picture && (picture->GetWidth() != 0 || picture->GetHeight() != 0);
}
