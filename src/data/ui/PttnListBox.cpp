/*
 * Holds the list's state (row count, current row, top row, client size) and derives from it what
 * is drawn and what the mouse and keys do. The style is fetched from the host when needed, so the
 * stored count is right only once SyncRows has run after a change. A choice by press or key sets
 * the current row, then OnSelChange makes that piece the selection and tells the host. A press on
 * the current row also starts a drag, which OnMouseMove follows and OnLButtonUp turns into a new
 * piece order.
 */
#include "data/ui/PttnListBox.h"

#include "geometry/Distances.h"
#include "geometry/Placement.h"
#include "model/elements/GStyle.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/SelectPatternDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// One degree: smaller turns are drawn unturned.
constexpr double kThumbTurnLimit = 0.017453292519944444;
// The 62 of one thumbnail plus kEdge, which is the size needed without a scroll bar.
constexpr int kBarThickness = 66;
constexpr int kEdge = 4;

void DrawLine(CDC& dc, int x0, int y0, int x1, int y1, COLORREF colour) {
    CPen pen(PS_SOLID, 1, colour);
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
    dc.SelectObject(old);
}

}  // namespace

// Counts of 2, 0 and 1 give "2;1": a skipped fabric leaves no gap, so the position in the text
// does not tell the fabric.
std::string PieceQuantityText(const CGPattern* piece, int size) {
    std::string text;
    for (const CGPieceFabric& fabric : piece->GetFabrics()) {
        if (size < 0 || size >= fabric.m_counts.GetSize()) continue;
        const int count = fabric.m_counts[size];
        if (count < 1) continue;
        if (!text.empty()) text += ';';
        text += std::to_string(count);
    }
    return text;
}

void CPttnListBox::SetClientSize(int width, int height) {
    m_nClientW = std::max(0, width);
    m_nClientH = std::max(0, height);
    // Clamps the top row again, as a longer client lowers its limit. With 10 rows and top row 5,
    // growing from 310 to 496 pixels lets 8 rows fit, so the top row becomes 2.
    SetTopIndex(m_nTopIndex);
}

bool CPttnListBox::SyncRows() {
    const CGStyle* style = m_pHost ? m_pHost->GetListStyle() : nullptr;
    const int count = style ? style->GetPatternCount() : 0;
    const bool changed = count != m_nCount;
    m_nCount = count;
    // A current row past the new end is cleared, not moved to the last row. The count is stored
    // first because the clamp of the top row reads it.
    if (m_nCurSel >= m_nCount) m_nCurSel = -1;
    SetTopIndex(m_nTopIndex);
    return changed;
}

// Leaves the piece selection alone and does not tell the host; OnSelChange does both. It scrolls
// no further than needed: with 5 visible rows and top row 0, row 7 gives top row 3, so rows 3 to 7
// show.
void CPttnListBox::SetCurSel(int row) {
    m_nCurSel = row >= 0 && row < m_nCount ? row : -1;
    if (m_nCurSel < 0) return;
    if (m_nCurSel < m_nTopIndex) SetTopIndex(m_nCurSel);
    else if (m_nCurSel >= m_nTopIndex + VisibleRows()) SetTopIndex(m_nCurSel - VisibleRows() + 1);
}

void CPttnListBox::SetTopIndex(int row) { m_nTopIndex = std::clamp(row, 0, MaxTopIndex()); }

int CPttnListBox::VisibleRows() const { return std::max(1, ClientFar() / RowExtent()); }

int CPttnListBox::MaxTopIndex() const { return std::max(0, m_nCount - VisibleRows()); }

CRect CPttnListBox::GetItemRect(int row) const {
    const int at = (row - m_nTopIndex);
    if (m_bHorizontal) return CRect(at * m_nColumnWidth, 0, (at + 1) * m_nColumnWidth, m_nItemHeight);
    return CRect(0, at * m_nItemHeight, m_nClientW, (at + 1) * m_nItemHeight);
}

CGPattern* CPttnListBox::GetRowPattern(int row) const {
    const CGStyle* style = m_pHost ? m_pHost->GetListStyle() : nullptr;
    return style && row >= 0 ? style->GetPatternByIndex(row) : nullptr;
}

CGPattern* CPttnListBox::GetSelectedPattern() const {
    if (m_nCurSel < 0 || m_nCount == 0) return nullptr;
    return GetRowPattern(m_nCurSel);
}

// The scroll bar takes space across the bar, so showing it does not change how many rows fit along
// it. With 10 rows in 310 pixels 5 fit; a scroll bar of 17 then gives 62 + 17 + 4 = 83.
CSize CPttnListBox::GetIdealSize(int scrollExtent) const {
    if (m_nClientW <= 0 || m_nClientH <= 0) return {0, 0};
    if (m_bHorizontal) {
        const int fit = m_nClientW / m_nColumnWidth;
        return {0, (fit < m_nCount ? m_nItemHeight + scrollExtent : m_nItemHeight) + kEdge};
    }
    const int fit = m_nClientH / m_nItemHeight;
    return {(fit < m_nCount ? m_nColumnWidth + scrollExtent : m_nColumnWidth) + kEdge, 0};
}

int CPttnListBox::CalcFixedAcross(int scrollExtent) const {
    const CSize ideal = GetIdealSize(scrollExtent);
    if (ideal.cx == 0 && ideal.cy == 0) return kBarThickness;
    return std::max<int>(kBarThickness, m_bHorizontal ? ideal.cy : ideal.cx);
}

// ---------------------------------------------------------------- drawing

void CPttnListBox::Paint(CDC& dc) const {
    CRect covered(0, 0, 0, 0);
    // One row more than fits whole, for the row cut off at the far edge: 350 pixels hold 5 whole
    // rows and 40 pixels of a sixth.
    const int last = std::min(m_nCount, m_nTopIndex + VisibleRows() + 1);
    for (int row = m_nTopIndex; row < last; ++row) {
        const CRect r = GetItemRect(row);
        DrawItem(dc, row, r, row == m_nCurSel);
        covered = r;
    }
    // The background where no row lies.
    if (m_nCount == 0 || last <= m_nTopIndex) {
        dc.FillSolidRect(CRect(0, 0, m_nClientW, m_nClientH), g_PieceListBackColor);
    } else if (m_bHorizontal) {
        if (covered.right < m_nClientW) dc.FillSolidRect(CRect(covered.right, 0, m_nClientW, m_nClientH), g_PieceListBackColor);
        if (covered.bottom < m_nClientH) dc.FillSolidRect(CRect(0, covered.bottom, covered.right, m_nClientH), g_PieceListBackColor);
    } else if (covered.bottom < m_nClientH) {
        dc.FillSolidRect(CRect(0, covered.bottom, m_nClientW, m_nClientH), g_PieceListBackColor);
    }
    if (m_bDragMoved) {
        // The frame that follows the mouse: dotted black on white, its right
        // and bottom edges one pixel inside.
        CPen pen(PS_DOT, 1, RGB(0, 0, 0));
        CPen* old = dc.SelectObject(&pen);
        const COLORREF oldBk = dc.SetBkColor(RGB(255, 255, 255));
        const int oldMode = dc.SetBkMode(OPAQUE);
        const CRect& f = m_rcDrag;
        const CPoint corners[5] = {{f.left, f.top}, {f.right - 1, f.top}, {f.right - 1, f.bottom - 1},
                                   {f.left, f.bottom - 1}, {f.left, f.top}};
        dc.Polyline(corners, 5);
        dc.SetBkMode(oldMode);
        dc.SetBkColor(oldBk);
        dc.SelectObject(old);
    }
}

void CPttnListBox::DrawItem(CDC& dc, int row, const CRect& r, bool selected) const {
    if (row < 0) return;
    // The matching RestoreDC also takes the local font out of the DC before the font is destroyed.
    const int saved = dc.SaveDC();
    LOGFONT lf = g_SystemDisplayFont;
    lf.lfHeight = 16;
    CFont font;
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    dc.FillSolidRect(r, g_PieceListBackColor);
    // The separator on the far edge.
    const COLORREF lines[3] = {RGB(0, 0, 0), RGB(0xAC, 0xA8, 0x99), RGB(0xEC, 0xE9, 0xD8)};
    for (int i = 0; i < 3; ++i) {
        if (m_bHorizontal) DrawLine(dc, r.right - 1 - i, r.top, r.right - 1 - i, r.bottom, lines[i]);
        else DrawLine(dc, r.left, r.bottom - 1 - i, r.right, r.bottom - 1 - i, lines[i]);
    }
    // Keeps the content off the separator. For a one-column row of (0, 0, 62, 62), w is (0, 0, 61,
    // 58), the thumbnail (1, 1, 60, 28) and the caption band (1, 29, 61, 58).
    CRect w = r;
    if (m_bHorizontal) {
        w.right -= 4;
    } else {
        w.right -= 1;
        w.bottom -= 4;
    }
    if (CGPattern* piece = GetRowPattern(row)) {
        DrawThumbnail(dc, piece, CRect(w.left + 1, w.top + 1, w.right - 1, w.bottom - 30));
        dc.SetBkColor(g_PieceListBackColor);
        dc.SetBkMode(TRANSPARENT);
        dc.SetMapMode(MM_TEXT);
        const CRect numbers(w.left + 2, w.bottom - 14, w.right - 7, w.bottom);
        dc.SetTextColor(g_PieceListNumberColor);
        dc.DrawText(std::to_string(row + 1), numbers, DT_RIGHT | DT_SINGLELINE);
        const CGStyle* style = piece->GetStyle();
        dc.SetTextColor(g_PieceListOutlineColor);
        dc.DrawText(PieceQuantityText(piece, style ? style->GetBaseSizeIndex() : 0), numbers,
                    DT_LEFT | DT_SINGLELINE);
        dc.DrawText(piece->m_strName, CRect(w.left + 2, w.bottom - 28, w.right - 5, w.bottom - 12),
                    DT_LEFT | DT_SINGLELINE);
    }
    if (selected) {
        // The caption band under the thumbnail, inverted.
        const CRect band(w.left + 1, w.bottom - 29, w.right, w.bottom);
        if (!band.IsRectEmpty()) {
            // XOR with white flips the bits of what is already there, so the band has to come
            // after the texts.
            const CPixelImage white(band.Width(), band.Height(), RGB(255, 255, 255));
            dc.BitBlt(band.left, band.top, band.Width(), band.Height(), white, 0, 0, SRCINVERT);
        }
    }
    dc.RestoreDC(saved);
}

void CPttnListBox::DrawThumbnail(CDC& dc, CGPattern* piece, const CRect& t) const {
    const CGStyle* style = piece->GetStyle();
    const int base = style ? style->GetBaseSizeIndex() : 0;
    CGPPrimitive* element = nullptr;
    if (!piece->FindInSize(base, 1, &element) || !element) return;
    auto* border = dynamic_cast<CGPCurve*>(element);
    if (!border) return;
    // The fabric bands, each in its material's colour.
    const CGPieceFabricList& fabrics = piece->GetFabrics();
    const int n = std::max(1, static_cast<int>(fabrics.GetCount()));
    const int bandWidth = (t.right - t.left) / n;
    COLORREF lastBand = RGB(255, 255, 255);
    int i = 0;
    for (const CGPieceFabric& fabric : fabrics) {
        const COLORREF colour = style ? style->GetMaterialColor(fabric.m_strName) : RGB(255, 255, 255);
        const int left = t.left + i * bandWidth;
        // The right edge is counted from the far side, so the rounding remainder leaves no gap.
        // From 1 to 60 with 3 fabrics a band is 19 wide; the bands span 1 to 22, 20 to 41 and 39
        // to 61, and later ones cover the overlap.
        const int right = i == n - 1 ? t.right + 1 : t.right - (n - i - 1) * bandWidth;
        dc.FillSolidRect(CRect(left, t.top, right, t.bottom), colour);
        lastBand = colour;
        ++i;
    }
    CPointList points;
    if (piece->HasSymmetryAxis()) border->GetUnfoldedPolyline(base, &points);
    else border->GetPolyline(base, &points);
    if (points.GetCount() <= 1) return;
    COLORREF colour = g_PieceListOutlineColor;
    // Only the last band is compared. Inverting the bits turns a black outline on black into
    // white.
    if (colour == lastBand) colour ^= 0xFFFFFF;
    const double angle = piece->GetRotation();
    if (std::fabs(angle) > kThumbTurnLimit) points = piece->GetPlacement().Turn(points);
    const CRect e = PointListExtent(points);
    CRect fit = t;
    fit.InflateRect(1, 1);
    // Model units per pixel: the larger ratio, so the shape keeps its proportions and fits both
    // ways. For the target (1, 1, 60, 28), an extent of 600 by 140 gives 600 / 60 = 10 against 140
    // / 28 = 5, so 10 is used.
    double scale = std::max(static_cast<double>(e.Width()) / (fit.Width() - 1),
                            static_cast<double>(e.Height()) / (fit.Height() - 1));
    // A piece that is a point: one model unit a pixel.
    if (!(scale > 0.0) || !std::isfinite(scale)) scale = 1.0;
    const double ecx = (static_cast<double>(e.left) + e.right) / 2.0;
    const double ecy = (static_cast<double>(e.top) + e.bottom) / 2.0;
    // Puts the middle of the extent on the middle of the target, one pixel higher in y. For t from
    // 1 to 60 the middle is 30 in whole pixels, and a point at ecx lands on 30.
    const double ox = ecx - ((t.left + t.right) / 2) * scale;
    const double oy = ecy - ((t.top + t.bottom) / 2 - 1) * scale;
    std::vector<CPoint> pixels;
    pixels.reserve(static_cast<std::size_t>(points.GetCount()) + 1);
    for (const CPoint& p : points) pixels.emplace_back(RoundClamp((p.x - ox) / scale), RoundClamp((p.y - oy) / scale));
    pixels.push_back(pixels.front());
    CPen pen(PS_SOLID, 1, colour);
    CPen* old = dc.SelectObject(&pen);
    dc.Polyline(pixels.data(), static_cast<int>(pixels.size()));
    dc.SelectObject(old);
}

// ---------------------------------------------------------------- choosing

void CPttnListBox::OnSelChange() {
    if (m_nCurSel < 0) return;
    CGStyle* style = m_pHost ? m_pHost->GetListStyle() : nullptr;
    if (!style) return;
    g_PatternSelection.ClearLists();
    CGPattern* chosen = nullptr;
    int index = 0;
    // The row's piece is found by counting here but by GetPatternByIndex in GetRowPattern, so both
    // must run through the pieces in the same order.
    for (CGPattern* piece : PiecesOfScope(style, kScopeAll)) {
        if (index == m_nCurSel) {
            chosen = piece;
            if (!piece->IsShown()) piece->SetShownInWorkArea(1);
        } else if (g_ShowOnePiece && piece->IsShown()) {
            piece->SetShownInWorkArea(0);
        }
        ++index;
    }
    // The only selected piece is the current row's (the list's row stays).
    if (chosen) g_PatternSelection.Add(chosen);
    m_pHost->AfterPieceChosen();
}

void CPttnListBox::OnDblClk() {
    if (m_pHost) m_pHost->OpenPieceData();
}

bool CPttnListBox::OnKeyMove(EKeyMove move) {
    if (m_nCount == 0) return false;
    int row = m_nCurSel;
    const int page = VisibleRows();
    switch (move) {
    case kPrev: row = row < 0 ? 0 : row - 1; break;
    case kNext: row = row < 0 ? 0 : row + 1; break;
    case kPageUp: row = row < 0 ? 0 : row - page; break;
    case kPageDown: row = row < 0 ? 0 : row + page; break;
    case kHome: row = 0; break;
    case kEnd: row = m_nCount - 1; break;
    }
    // A step past an end stays on the end row: of 10 rows, row 7 plus a page of 5 is 12 and
    // becomes 9. An unchanged row counts as handled but runs no new choice.
    row = std::clamp(row, 0, m_nCount - 1);
    if (row == m_nCurSel) return true;
    SetCurSel(row);
    OnSelChange();
    return true;
}

int CPttnListBox::RowAt(CPoint point) const {
    const int coord = m_bHorizontal ? point.x : point.y;
    // Division truncates toward zero, so -5 / 62 would give 0 and hit the top row. The result can
    // still lie past the last row, which the caller has to check.
    if (coord < 0) return -1;
    return m_nTopIndex + coord / RowExtent();
}

// ---------------------------------------------------------------- dragging

void CPttnListBox::OnLButtonDown(CPoint point) {
    if (m_bCapturing) {
        m_bCapturing = false;
        m_bDragMoved = false;
    }
    // The click chooses the row under the cursor.
    const int hit = RowAt(point);
    const bool inside = point.x >= 0 && point.y >= 0 && point.x < m_nClientW && point.y < m_nClientH;
    if (inside && hit >= 0 && hit < m_nCount && hit != m_nCurSel) {
        SetCurSel(hit);
        OnSelChange();
    }
    if (m_nCount == 0) return;
    // Looked up again because choosing may have scrolled. In a client 350 long with top row 0, a
    // press at 320 hits the cut-off row 5; SetCurSel makes the top row 1, the point now lies on
    // row 6, and no drag starts.
    const int row = RowAt(point);
    if (row != m_nCurSel || row < 0) return;
    m_rcDrag = GetItemRect(row);
    m_ptAnchor = point;
    m_bDragMoved = false;
    m_bCapturing = true;
}

void CPttnListBox::OnMouseMove(CPoint point) {
    if (!m_bCapturing) return;
    if (m_bHorizontal) m_rcDrag.OffsetRect(point.x - m_ptAnchor.x, 0);
    else m_rcDrag.OffsetRect(0, point.y - m_ptAnchor.y);
    // Past either end the box scrolls one row a move.
    if (Leading(m_rcDrag) < 0 && m_nTopIndex > 0) {
        SetTopIndex(m_nTopIndex - 1);
    } else if (ClientFar() < Far(m_rcDrag) - 1) {
        // Stops at the list's end: 10 rows in 310 pixels give 311 / 62 = 5 plus the top row, so
        // scrolling goes on until the top row is 5.
        const int lastVisible = (ClientFar() + 1) / RowExtent() + m_nTopIndex;
        if (lastVisible < m_nCount) SetTopIndex(m_nTopIndex + 1);
    }
    m_bDragMoved = true;
    m_ptAnchor = point;
}

void CPttnListBox::OnLButtonUp(CPoint /*point*/) {
    if (!m_bCapturing) return;
    m_bCapturing = false;
    m_bDragMoved = false;
    const int source = m_nCurSel;
    int target = 0;
    if (Leading(m_rcDrag) < 0) {
        target = std::max(0, m_nTopIndex - 1);
    } else {
        // The frame's far edge decides, not the mouse. With top row 0, source row 2 spans 124 to
        // 186. Moved down by 62 it ends at 248, and 248 / 62 = 4, less one for the place the row
        // leaves, is 3. Unmoved, 186 / 62 = 3 less one is 2, so nothing changes.
        target = m_nTopIndex + Far(m_rcDrag) / RowExtent();
        if (target > source && target > 0) --target;
    }
    target = std::min(target, m_nCount - 1);
    CGStyle* style = m_pHost ? m_pHost->GetListStyle() : nullptr;
    if (source < 0 || target < 0 || target == source || !style) return;
    // The new order is the user's change: one undo entry takes it back.
    m_pHost->PushListUndo();
    style = m_pHost->GetListStyle();
    if (!style) return;
    style->MovePattern(source, target);
    SetCurSel(target);
    m_pHost->ListChanged();
}
