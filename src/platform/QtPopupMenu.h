// The program's pop-up menus (QMenu) and colour dialog (QColorDialog).
#pragma once

#include "platform/PopupMenu.h"

class CQtPopups : public CPopupMenuRunner, public CColorChooser {
public:
    UINT TrackPopupMenu(const std::vector<CPopupMenuEntry>& entries, CPoint screen, void* owner) override;
    bool ChooseColor(COLORREF initial, COLORREF* chosen, void* owner) override;
};
