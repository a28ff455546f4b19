/*
 * Draws the items of a size list: DrawItem reads the requested action and calls PaintItem for the
 * background, swatch and name, then adds the focus rectangle. Each item's data pointer is read as
 * a CGSize, and a null one leaves a plain background.
 */
#include "widgets/InPlaceComboBox.h"

#include "model/elements/GSize.h"

namespace {
constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
}  // namespace

void CInPlaceComboBox::MeasureItem(MEASUREITEMSTRUCT& mis) const { mis.itemHeight = UINT(m_nItemSize); }

void CInPlaceComboBox::DrawItem(const DRAWITEMSTRUCT& dis) const {
    CDC& dc = *dis.pDC;
    if (dis.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        PaintItem(dis);
        // The focus rectangle comes after the item, whose background fill would cover it.
        if (dis.itemState & ODS_FOCUS) dc.DrawFocusRect(dis.rcItem);
    } else if (dis.itemAction & ODA_FOCUS) {
        dc.DrawFocusRect(dis.rcItem);
    }
}

void CInPlaceComboBox::PaintItem(const DRAWITEMSTRUCT& dis) const {
    if (dis.itemID < 0) return;
    CDC& dc = *dis.pDC;
    const int saved = dc.SaveDC();
    const bool selected = (dis.itemState & ODS_SELECTED) != 0;
    const COLORREF back = selected ? kNavy : kWhite;
    const CRect& r = dis.rcItem;
    CPen backPen(PS_SOLID, 1, back);
    CBrush backBrush(back);
    dc.SelectObject(&backPen);
    dc.SelectObject(&backBrush);
    dc.FillSolidRect(r, back);
    if (const auto* size = static_cast<const CGSize*>(dis.itemData)) {
        // The swatch, outlined in black.
        const CRect swatch(r.left + 2, r.top + 2, r.left + m_nItemSize - 2, r.bottom - 2);
        // With an item size of 20 and an item at (0, 0) that is 20 high, the swatch runs from 2 to
        // 18 both ways.
        dc.FillSolidRect(swatch, size->GetColor());
        CPen black(PS_SOLID, 1, kBlack);
        dc.SelectObject(&black);
        // A rectangle's right and bottom lie just outside it, so the outline runs at right - 1 and
        // bottom - 1. The fifth point repeats the first to close the frame.
        const CPoint frame[] = {{swatch.left, swatch.top},
                                {swatch.right - 1, swatch.top},
                                {swatch.right - 1, swatch.bottom - 1},
                                {swatch.left, swatch.bottom - 1},
                                {swatch.left, swatch.top}};
        dc.Polyline(frame, 5);
        CFont font;
        LOGFONT system;
        if (auto* stock = static_cast<CFont*>(GetStockObject(SYSTEM_FONT))) stock->GetLogFont(&system);
        font.CreateFontIndirect(&system);
        dc.SelectObject(&font);
        dc.SetBkColor(back);
        dc.SetTextColor(selected ? kWhite : kBlack);
        dc.TextOut(r.left + m_nItemSize + 6, r.top + 2, size->GetName());
        // Restoring here takes the font and the black pen out of the device context before they
        // are destroyed at the end of this block.
        dc.RestoreDC(saved);
    } else {
        dc.RestoreDC(saved);
    }
}
