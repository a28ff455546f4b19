// The owner-drawn list boxes: rows, selection and the drawing of items.
#include "widgets/OwnerDrawLists.h"

#include "platform/Dialog.h"
#include "platform/PopupMenu.h"
#include "platform/SysColors.h"
#include "settings/ViewSettings.h"

namespace {

constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kSilver = RGB(192, 192, 192);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Each side moves inwards by the given amount: (0, 0, 20, 10) shrunk by 3 becomes (3, 3, 17, 7), 6
// less in width and in height.
CRect Shrunk(const CRect& r, int by) { return CRect(r.left + by, r.top + by, r.right - by, r.bottom - by); }

// Null for a list without a dialog and for a dialog without a site. The methods below test this to
// choose between the control and the list's own members.
CDialogSite* SiteOf(CDialog* dlg) { return dlg ? dlg->GetSite() : nullptr; }

}  // namespace

// Draws with the pen and brush the caller has selected. The corners lie on the last pixels inside
// the half-open rectangle: (0, 0, 10, 5) gives corners up to (9, 4), so a pen of one pixel does
// not spill into the next item.
void DrawFilledRectangle(CDC& dc, const CRect& r) {
    const CPoint corners[] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
    dc.Polygon(corners, 4);
}

// ---- rows and selection -------------------------------------------------------

void COwnerDrawListBox::Attach(CDialog* dlg, int id) {
    // Only remembers the control. Rows added earlier are not sent to it, so attach before the
    // first AddItem.
    m_pDlg = dlg;
    m_nID = id;
}

// Keeps the pointer without owning what it points to; the record has to outlive the row. The
// control gets an empty string for it, so that its row indices match those of m_items.
int COwnerDrawListBox::AddItem(const void* data) {
    m_items.push_back(data);
    m_selected.push_back(false);
    if (CDialogSite* site = SiteOf(m_pDlg)) site->AddString(m_nID, std::string());
    return GetCount() - 1;
}

void COwnerDrawListBox::ResetContent() {
    m_items.clear();
    m_selected.clear();
    m_nCurSel = -1;
    if (CDialogSite* site = SiteOf(m_pDlg)) site->ResetContent(m_nID);
}

// Any index outside the rows gives null, so the -1 of GetCurSel can be passed in directly.
const void* COwnerDrawListBox::GetItemData(int index) const {
    return index >= 0 && index < GetCount() ? m_items[static_cast<std::size_t>(index)] : nullptr;
}

// With a site the control's own answer counts; m_nCurSel is just what SetCurSel stored last.
int COwnerDrawListBox::GetCurSel() const {
    if (CDialogSite* site = SiteOf(m_pDlg)) return site->GetCurSel(m_nID);
    return m_nCurSel;
}

void COwnerDrawListBox::SetCurSel(int index) {
    // An index outside the rows clears the selection: with 3 rows, 3 becomes -1.
    if (index < -1 || index >= GetCount()) index = -1;
    m_nCurSel = index;
    if (CDialogSite* site = SiteOf(m_pDlg)) site->SetCurSel(m_nID, index);
}

bool COwnerDrawListBox::GetSel(int index) const {
    if (index < 0 || index >= GetCount()) return false;
    // The control is asked through the call that fits its mode. The list's own flags and index
    // answer only when there is no site.
    if (CDialogSite* site = SiteOf(m_pDlg)) return m_bMultipleSel ? site->GetSel(m_nID, index) : site->GetCurSel(m_nID) == index;
    return m_bMultipleSel ? m_selected[static_cast<std::size_t>(index)] : m_nCurSel == index;
}

void COwnerDrawListBox::SetSel(int index, bool selected) {
    if (index < 0 || index >= GetCount()) return;
    // A single-selection list does not use the flags in m_selected; the request becomes a change
    // of the current row.
    if (!m_bMultipleSel) {
        SetCurSel(selected ? index : -1);
        return;
    }
    m_selected[static_cast<std::size_t>(index)] = selected;
    if (CDialogSite* site = SiteOf(m_pDlg)) site->SetSel(m_nID, index, selected);
}

// The index is ignored: one height serves all rows. The repaint does nothing until a view has
// installed its handler through SetRepaint.
void COwnerDrawListBox::SetItemHeight(int, int height) {
    m_nItemHeight = height;
    Invalidate();
}

void COwnerDrawListBox::SetColumnWidth(int width) {
    m_nColumnWidth = width;
    Invalidate();
}

void COwnerDrawListBox::MeasureItem(MEASUREITEMSTRUCT& mis) const {
    // Clamped before the cast, since a negative int would turn into a huge UINT.
    mis.itemWidth = static_cast<UINT>(m_nColumnWidth > 0 ? m_nColumnWidth : 0);
    mis.itemHeight = static_cast<UINT>(m_nItemHeight > 0 ? m_nItemHeight : 0);
}

// ---- drawing ------------------------------------------------------------------

void COwnerDrawListBox::DispatchDraw(const DRAWITEMSTRUCT& dis) const {
    CDC& dc = *dis.pDC;
    // Without focus cues a mere focus change (action 0x4) draws nothing. Otherwise the item is
    // dispatched again with both focus bits cleared, for example state 0x211 becoming 0x001; with
    // the flag gone, the call recurses only once.
    if (dis.itemState & ODS_NOFOCUSRECT) {
        if (!(dis.itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;
        DRAWITEMSTRUCT plain = dis;
        plain.itemState &= ~(ODS_FOCUS | ODS_NOFOCUSRECT);
        DispatchDraw(plain);
        return;
    }
    if (dis.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        // Index -1 stands for the empty selection. Its painting is skipped unless the list asks
        // for it, but the focus rectangle below is still drawn.
        if (dis.itemID >= 0 || m_bPaintsNoItem) {
            // The PaintItem methods select pens, brushes, fonts and colours without putting the
            // old ones back; this pair does that for them.
            const int saved = dc.SaveDC();
            PaintItem(dis);
            dc.RestoreDC(saved);
        }
        if (dis.itemState & ODS_FOCUS) {
            // This lies outside the saved state, so the background colour is put back by hand.
            const COLORREF bk = dc.SetBkColor(kWhite);
            dc.DrawFocusRect(dis.rcItem);
            dc.SetBkColor(bk);
        }
    } else if (dis.itemAction & ODA_FOCUS) {
        // DrawFocusRect inverts pixels, so drawing it over an unchanged item shows the rectangle
        // if it was absent and removes it if it was there.
        const COLORREF bk = dc.SetBkColor(kWhite);
        dc.DrawFocusRect(dis.rcItem);
        dc.SetBkColor(bk);
    }
}

void CSysColorListBox::PaintItem(const DRAWITEMSTRUCT& dis) const {
    CDC& dc = *dis.pDC;
    const bool disabled = (dis.itemState & ODS_DISABLED) != 0;
    // Disabled is tested first and so wins over selected.
    const COLORREF colour = disabled ? kSilver : (dis.itemState & ODS_SELECTED) ? kNavy : kWhite;
    CPen pen(PS_SOLID, 1, colour);
    CBrush brush(colour);
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    const CRect& r = dis.rcItem;
    DrawFilledRectangle(dc, r);
    // In an item 20 wide the picture covers columns 2 to 18, 17 pixels, which leaves the last
    // column to the background. With SRCAND the white parts of a picture take on the silver ground
    // and the black parts stay black.
    if (const auto* picture = static_cast<const CPixelImage*>(dis.itemData))
        dc.BitBlt(r.left + 2, r.top + 2, r.Width() - 3, r.Height() - 3, *picture, 0, 0, disabled ? SRCAND : SRCCOPY);
}

void CColorListBox::PaintItem(const DRAWITEMSTRUCT& dis) const {
    CDC& dc = *dis.pDC;
    const auto* item = static_cast<const CColorItem*>(dis.itemData);
    const bool selected = (dis.itemState & ODS_SELECTED) != 0;
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    const CRect& r = dis.rcItem;
    CPen backPen(PS_SOLID, 1, selected ? caption : window);
    CBrush backBrush(selected ? caption : window);
    dc.SelectObject(&backPen);
    dc.SelectObject(&backBrush);
    DrawFilledRectangle(dc, r);
    // A row without a record shows its background alone.
    if (!item) return;
    const int h = r.Height();
    CPen swatchPen(PS_SOLID, 1, text);
    CBrush swatchBrush(item->m_crColor);
    dc.SelectObject(&swatchPen);
    dc.SelectObject(&swatchBrush);
    // The swatch is a square of the row height less 4. In a row 16 high it spans 2 to 14 from the
    // left, and the text starts at 22.
    DrawFilledRectangle(dc, CRect(r.left + 2, r.top + 2, r.left + h - 2, r.bottom - 2));
    CFont font;
    font.CreateFontIndirect(&static_cast<CFont*>(GetStockObject(SYSTEM_FONT))->GetLogFontRef());
    dc.SelectObject(&font);
    dc.SetTextColor(selected ? window : text);
    // The same colour as the row's fill, so the text's background does not stand out as a box.
    dc.SetBkColor(selected ? caption : window);
    dc.TextOut(r.left + h + 6, r.top + 2, item->m_strText);
}

void CPaletteListBox::DrawItem(const DRAWITEMSTRUCT& dis) const {
    // PaintItem checks the index only against the palette's end, so a negative one has to stop
    // here, before it reads ahead of the table.
    if (dis.itemID < 0) return;
    const int saved = dis.pDC->SaveDC();
    PaintItem(dis);
    dis.pDC->RestoreDC(saved);
}

void CPaletteListBox::PaintItem(const DRAWITEMSTRUCT& dis) const {
    CDC& dc = *dis.pDC;
    dc.FillSolidRect(Shrunk(dis.rcItem, 1), kWhite);
    // Rows past the palette's end are painted black.
    const COLORREF colour =
        dis.itemID < kLineColorPaletteSize ? g_LineColorPalette[dis.itemID] : RGB(0, 0, 0);
    CBrush brush(colour);
    dc.SelectObject(&brush);
    // The colour starts 3 pixels in and the white 1 pixel in. The ring between them, 2 pixels
    // wide, is where the two selection frames go, so they never cover the colour.
    DrawFilledRectangle(dc, Shrunk(dis.rcItem, 3));
    if (dis.itemState & ODS_SELECTED) {
        dc.DrawFocusRect(Shrunk(dis.rcItem, 1));
        dc.DrawFocusRect(Shrunk(dis.rcItem, 2));
    }
}

void CPaletteListBox::OnDblClk() {
    const int index = GetCurSel();
    if (index < 0 || index >= kLineColorPaletteSize) return;
    // The dialog works on a copy; cancelling it leaves the palette entry untouched.
    COLORREF chosen = g_LineColorPalette[index];
    if (!GetColorChooser().ChooseColor(chosen, &chosen, nullptr)) return;
    g_LineColorPalette[index] = chosen;
    Invalidate();
}

// The whole image is stretched to the rectangle without keeping its proportions.
void CPixelPicture::Draw(CDC& dc, const CRect& rect) const {
    dc.StretchBlt(rect.left, rect.top, rect.Width(), rect.Height(), m_image, 0, 0, m_image.GetWidth(),
                  m_image.GetHeight(), SRCCOPY);
}

void CImageListBox::PaintItem(const DRAWITEMSTRUCT& dis) const {
    CDC& dc = *dis.pDC;
    const auto* item = static_cast<const CImageItem*>(dis.itemData);
    const bool disabled = (dis.itemState & ODS_DISABLED) != 0;
    // A disabled item never counts as selected, so the colours chosen below need no further test
    // for that pair.
    const bool selected = !disabled && (dis.itemState & ODS_SELECTED) != 0;
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);
    const COLORREF back = disabled ? GetSysColor(COLOR_MENU) : selected ? caption : window;
    const CRect& r = dis.rcItem;
    CPen pen(PS_SOLID, 1, back);
    CBrush brush(back);
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    DrawFilledRectangle(dc, r);
    if (!item) return;
    CRect picture = r;
    CRect text = r;
    // The picture's cell is a square when the item is as wide or as high as the size set. With the
    // default 24 and layout 0 it takes 24 pixels on the left and the caption starts at 26; any
    // other layout stacks them by the column width instead.
    if (m_nLayout != 0) {
        picture.bottom = r.top + m_nColumnWidth;
        text.top += m_nColumnWidth + 2;
    } else {
        picture.right = r.left + m_nItemHeight;
        text.left += m_nItemHeight + 2;
    }
    // One pixel stays free on each side, so a cell of 24 by 24 shows a picture of 22 by 22.
    if (item->m_pPicture) item->m_pPicture->Draw(dc, Shrunk(picture, 1));
    CFont font;
    font.CreateFontIndirect(&g_SystemDisplayFont);
    dc.SelectObject(&font);
    dc.SetTextColor(disabled ? GetSysColor(COLOR_GRAYTEXT) : selected ? window : GetSysColor(COLOR_WINDOWTEXT));
    dc.SetBkColor(back);
    dc.DrawText(item->m_strCaption, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
