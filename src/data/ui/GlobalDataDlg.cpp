/*
 * Lists the pieces of a style that use the chosen fabric, with their area and perimeter in the
 * chosen size, and sums both. OnInitDialog fills the fabric and size boxes, and every later change
 * ends in Refill, which rebuilds the three lists and the totals from the members and writes them
 * to the controls. Row i of each list belongs to the same piece. The rows hold pointers to the
 * style's pieces and to the strings in m_AreaTexts and m_PerimeterTexts, so neither may change
 * while the rows stand.
 */
#include "data/ui/GlobalDataDlg.h"

#include "geometry/LengthUnits.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/SettingUnits.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
constexpr COLORREF kRowNavy = RGB(0, 0, 128);
constexpr COLORREF kRowWhite = RGB(255, 255, 255);
constexpr COLORREF kRowBlack = RGB(0, 0, 0);
}  // namespace

// ---------------------------------------------------------------- lists

void CDataTextListBox::DrawItem(const DRAWITEMSTRUCT& dis) const {
    // Saving and restoring the DC keeps the colours set for one row from reaching the next. The
    // focus rectangle comes after the restore, on top of the finished row.
    const int saved = dis.pDC->SaveDC();
    PaintItem(dis);
    dis.pDC->RestoreDC(saved);
    if (dis.itemState & ODS_FOCUS) dis.pDC->DrawFocusRect(dis.rcItem);
}

void CDataTextListBox::PaintBackground(const DRAWITEMSTRUCT& dis) const {
    const bool focused = (dis.itemState & ODS_FOCUS) != 0;
    dis.pDC->FillSolidRect(dis.rcItem, focused ? kRowNavy : kRowWhite);
    dis.pDC->SetBkColor(focused ? kRowNavy : kRowWhite);
    dis.pDC->SetTextColor(focused ? kRowWhite : kRowBlack);
}

void CDataTextListBox::PaintItem(const DRAWITEMSTRUCT& dis) const {
    // Painted before the checks, so a row without an item still gets its background.
    PaintBackground(dis);
    const auto* text = static_cast<const std::string*>(dis.itemData);
    if (dis.itemID < 0 || !text) return;
    CFont font;
    CreateLanguageFont(&font, 10);
    dis.pDC->SelectObject(&font);
    CRect r = dis.rcItem;
    r.left += 2;
    r.right -= 2;
    dis.pDC->DrawText(*text, r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // The local font must leave the DC before it is destroyed at the end of this method, which is
    // earlier than the restore in DrawItem.
    dis.pDC->SelectObject(static_cast<CFont*>(GetStockObject(SYSTEM_FONT)));
}

void CPieceThumbListBox::PaintItem(const DRAWITEMSTRUCT& dis) const {
    PaintBackground(dis);
    // The row's data is a const pointer, while DrawPiece takes a piece it may call non-const
    // methods on.
    auto* piece = static_cast<CGPattern*>(const_cast<void*>(dis.itemData));
    if (dis.itemID < 0 || !piece) return;
    const CRect& r = dis.rcItem;
    DrawPiece(*dis.pDC, piece, m_nSize, CRect(r.left + 2, r.top + 2, r.left + 61, r.bottom - 4));
}

// Draws nothing when the piece has no style, the size is out of range, or no border curve is found
// in that size.
void CPieceThumbListBox::DrawPiece(CDC& dc, CGPattern* piece, int size, const CRect& rect) {
    const CGStyle* style = piece->GetStyle();
    if (!style || size < 0 || size >= style->GetSizeCount()) return;
    CGPPrimitive* element = nullptr;
    if (!piece->FindInSize(size, 1, &element) || !element) return;
    auto* border = dynamic_cast<CGPCurve*>(element);
    if (!border) return;
    const CRect b = piece->GetSizeBounds(size);
    CRect r = rect;
    r.DeflateRect(5, 5);
    // Both sides are divisors below, so a rectangle used up by the margin has to stop here.
    if (r.Width() <= 0 || r.Height() <= 0) return;
    // Model units a pixel, whole; a piece smaller than the picture (0) is
    // drawn at one unit a pixel, centred.
    int scale = std::max(b.Height() / r.Height(), b.Width() / r.Width());
    if (scale < 1) scale = 1;
    // Chosen so that the middle of the bounds lands on the middle of the rectangle. With x bounds
    // 0 to 4900, a rectangle from 7 to 56 and scale 100, cx is 2450 - 3150 = -700; x = 0 then goes
    // to pixel 7 and x = 4900 to pixel 56.
    const double cx = (static_cast<double>(b.left) + b.right) / 2 - (static_cast<double>(r.left) + r.right) * scale / 2;
    const double cy = (static_cast<double>(b.top) + b.bottom) / 2 - (static_cast<double>(r.top) + r.bottom) * scale / 2;
    CPointList outline;
    border->GetSeamPolyline(size, &outline);
    if (outline.GetCount() < 2) return;
    outline = piece->GetPlacement().Turn(outline);
    std::vector<CPoint> pixels;
    for (const CPoint& p : outline) pixels.emplace_back(RoundClamp((p.x - cx) / scale), RoundClamp((p.y - cy) / scale));
    // Polyline does not close a figure by itself, so the first point is added again at the end.
    pixels.push_back(pixels.front());
    CPen pen(PS_SOLID, 1, style->GetSize(size)->GetColor());
    CPen* old = dc.SelectObject(&pen);
    dc.Polyline(pixels.data(), static_cast<int>(pixels.size()));
    // The pen is local and must be out of the DC before it is destroyed.
    dc.SelectObject(old);
}

// ---------------------------------------------------------------- dialog

BOOL CGlobalDataDlg::OnInitDialog() {
    m_strLengthUnit = UnitSuffixText(g_LengthUnit);
    // The area unit is the length unit with a plain 2 behind it, as in "cm" and "cm2".
    m_strAreaUnit = m_strLengthUnit + "2";
    m_bGross = 1;
    m_FabricBox.Attach(this, IDC_GLOBAL_FABRIC);
    m_SizeBox.Attach(this, IDC_GLOBAL_SIZE);
    m_Pieces.Attach(this, IDC_GLOBAL_PIECES);
    m_Areas.Attach(this, IDC_GLOBAL_AREAS);
    m_Perimeters.Attach(this, IDC_GLOBAL_PERIMETERS);
    m_FabricBox.ResetContent();
    m_SizeBox.ResetContent();
    if (m_pStyle) {
        for (POSITION at = m_pStyle->GetFirstPatternPosition(); at;) {
            const CGPattern* piece = m_pStyle->GetNextPattern(at);
            if (piece->IsShadow()) continue;
            // A fabric used by several pieces is entered once, through the exact lookup. Shadow
            // pieces are passed over here as in Refill, so no fabric is offered that only they
            // use.
            for (const CGPieceFabric& fabric : piece->GetFabrics())
                if (m_FabricBox.FindExact(fabric.m_strName) < 0) m_FabricBox.AddString(fabric.m_strName);
        }
        for (int i = 0; i < m_pStyle->GetSizeCount(); ++i) m_SizeBox.AddItem(m_pStyle->GetSize(i));
    }
    m_nFabricIndex = 0;
    m_nSizeIndex = 0;
    // Also runs without a style: the lists stay empty and the totals show zero.
    Refill();
    return TRUE;
}

void CGlobalDataDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_GLOBAL_SIZE, m_nSizeIndex);
    DDX_CBIndex(pDX, IDC_GLOBAL_FABRIC, m_nFabricIndex);
    DDX_Check(pDX, IDC_GLOBAL_GROSS, m_bGross);
    DDX_Check(pDX, IDC_GLOBAL_SINGLE, m_bSinglePiece);
    // These texts are results, so they go only to the controls and are never read back.
    if (!pDX->m_bSaveAndValidate) {
        DDX_Text(pDX, IDC_GLOBAL_AREA_UNIT, m_strAreaUnit);
        DDX_Text(pDX, IDC_GLOBAL_LENGTH_UNIT, m_strLengthUnit);
        DDX_Text(pDX, IDC_GLOBAL_PIECE_COUNT, m_strPieceCount);
        DDX_Text(pDX, IDC_GLOBAL_TOTAL_AREA, m_strTotalArea);
        DDX_Text(pDX, IDC_GLOBAL_TOTAL_PERIMETER, m_strTotalPerimeter);
    }
}

void CGlobalDataDlg::Refill() {
    // The rows go first, because they point into the texts cleared just below.
    m_Pieces.ResetContent();
    m_Areas.ResetContent();
    m_Perimeters.ResetContent();
    m_AreaTexts.clear();
    m_PerimeterTexts.clear();
    m_Listed.clear();
    m_nTotalPerimeter = 0;
    m_dTotalArea = 0;
    const std::string fabric = m_FabricBox.GetText(m_nFabricIndex);
    const int u = m_pStyle ? m_pStyle->GetUnitsPerMM() : 100;
    const bool sizeOk = m_pStyle && m_nSizeIndex >= 0 && m_nSizeIndex < m_pStyle->GetSizeCount();
    // An empty fabric box lists no piece, whatever GetText gave for its index.
    if (m_pStyle && sizeOk && m_FabricBox.GetCount() > 0) {
        for (POSITION at = m_pStyle->GetFirstPatternPosition(); at;) {
            CGPattern* piece = m_pStyle->GetNextPattern(at);
            if (!piece->IsShadow() && PieceHasFabric(piece, fabric)) m_Listed.push_back(piece);
        }
    }
    // The texts first: the lists' items point into them.
    m_AreaTexts.reserve(m_Listed.size());
    m_PerimeterTexts.reserve(m_Listed.size());
    for (CGPattern* piece : m_Listed) {
        // The number of times the piece counts for this fabric, or 1 when the figures are for a
        // single piece.
        const long long multiplier = m_bSinglePiece ? 1 : FabricPieceCount(piece, fabric);
        // Rounded before it is multiplied, so the shown total is a whole multiple of the piece's
        // rounded perimeter: 1234.6 taken 4 times gives 4940, not 4938. The product is 64-bit, as
        // many long pieces can pass the int range.
        const long long perimeter =
            static_cast<long long>(RoundClamp(piece->GetPerimeter(m_nSizeIndex, m_bGross))) * multiplier;
        const double area = piece->GetArea(m_nSizeIndex, m_bGross) * static_cast<double>(multiplier);
        m_PerimeterTexts.push_back(LengthToTextLong(perimeter, u, g_LengthUnit, g_LengthPrecision));
        m_AreaTexts.push_back(AreaToText(area, u, g_LengthUnit, g_LengthPrecision));
        m_nTotalPerimeter += perimeter;
        m_dTotalArea += area;
    }
    // The thumbnails must be drawn in the size the figures were worked out for.
    m_Pieces.m_nSize = m_nSizeIndex;
    for (std::size_t i = 0; i < m_Listed.size(); ++i) {
        m_Pieces.AddItem(m_Listed[i]);
        // The addresses are taken only now, when both vectors have stopped growing.
        m_Areas.AddItem(&m_AreaTexts[i]);
        m_Perimeters.AddItem(&m_PerimeterTexts[i]);
    }
    m_strPieceCount = std::to_string(m_Listed.size());
    m_strTotalArea = AreaToText(m_dTotalArea, u, g_LengthUnit, g_LengthPrecision);
    m_strTotalPerimeter = LengthToTextLong(m_nTotalPerimeter, u, g_LengthUnit, g_LengthPrecision);
    UpdateData(FALSE);
    m_Pieces.Invalidate();
    m_Areas.Invalidate();
    m_Perimeters.Invalidate();
}

void CGlobalDataDlg::OnSelectionChange() {
    // When the controls cannot be read, the lists and totals stay as they were.
    if (!UpdateData(TRUE)) return;
    Refill();
}

void CGlobalDataDlg::OnSinglePieceClick() {
    // The flag is flipped here and not read from the check box; the UpdateData(FALSE) in Refill
    // then sets the box to match.
    m_bSinglePiece = m_bSinglePiece ? 0 : 1;
    Refill();
}
