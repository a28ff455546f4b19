// The cursor-placed dialog base.
#include "tooldialogs/CursorDlg.h"

#include "platform/PlaceBeside.h"

CPoint CCursorDlg::PlaceBesideCursor(const CSize& size, const CPoint& cursor, const CRect& view) const {
    return PlaceWindowBeside(size, cursor, view, m_nCursorOffset);
}
