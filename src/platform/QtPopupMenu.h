// The program's pop-up menus (QMenu) and colour dialog (QColorDialog).
#pragma once

#include "platform/PopupMenu.h"

class QPixmap;

// The picture a menu entry shows for its bitmap id; the owner of the picture
// draws and registers it once (a later registration replaces it).
void RegisterMenuBitmap(UINT id, const QPixmap& picture);

class CQtPopups : public CPopupMenuRunner, public CColorChooser {
public:
    UINT TrackPopupMenu(const std::vector<CPopupMenuEntry>& entries, CPoint screen, void* owner) override;
    bool ChooseColor(COLORREF initial, COLORREF* chosen, void* owner) override;
};
