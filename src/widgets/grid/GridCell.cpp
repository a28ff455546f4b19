/*
 * Paints a grid cell and keeps its border lines on its rectangle. The rectangle is the source of
 * the geometry: the constructor and SetRect derive the line ends from it, and Draw takes the fill,
 * the raised face and the text area from it. Draw works in layers, with the fill first, then face,
 * borders and text, and leaves the device context as it found it.
 */
#include "widgets/grid/GridCell.h"

#include "platform/Dc.h"

#include <algorithm>

namespace {

// The four border lines of a rectangle, in the order left, top, right, bottom;
// each runs on round the rectangle from where the one before ended.
void BorderEnds(const CRect& r, int edge, CPoint* start, CPoint* end) {
    // Line drawing leaves out the end pixel, so with one-pixel lines each corner is painted once,
    // by the line that starts there.
    const CPoint tl(r.left, r.top), tr(r.right, r.top), br(r.right, r.bottom), bl(r.left, r.bottom);
    switch (edge) {
    case 0: *start = bl; *end = tl; break;
    case 1: *start = tl; *end = tr; break;
    case 2: *start = tr; *end = br; break;
    default: *start = br; *end = bl; break;
    }
}

// A font extent beyond this makes no visible text; GDI's own limit is near it.
constexpr LONG kMaxCellFontExtent = 32000;

struct CellTextLayout {
    int leftInset;
    int rightInset;
    UINT align;
};

// Title and line cells leave room at the left for the check boxes and the
// expand glyph, and at the right for the line's colour swatch.
bool CellTextLayoutOf(int style, CellTextLayout* layout) {
    // Insets are pixels taken off the cell's sides: with CELL_STYLE_LINE_CHECK_SWATCH a cell from
    // 80 to 160 has its text between 98 and 150. A false result makes Draw leave the text out.
    switch (style) {
    case CELL_STYLE_CENTRED: *layout = {0, 0, DT_CENTER}; return true;
    case CELL_STYLE_ROW_TITLE: *layout = {30, 0, DT_LEFT}; return true;
    case CELL_STYLE_SWATCH: *layout = {0, 10, DT_CENTER}; return true;
    case CELL_STYLE_LINE_CHECK_SWATCH: *layout = {18, 10, DT_LEFT}; return true;
    case CELL_STYLE_LINE_CHECK: *layout = {18, 0, DT_LEFT}; return true;
    case CELL_STYLE_ROW_TITLE_EXPAND: *layout = {45, 0, DT_LEFT}; return true;
    default: return false;
    }
}

}  // namespace

void CGridBorderLine::Draw(CDC* dc) const {
    if (!dc) return;
    CPen pen(PS_SOLID, std::max(1, m_nWidth), m_crColor);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(m_ptStart);
    dc->LineTo(m_ptEnd);
    // The pen is a local object, so it must leave the context before it is destroyed.
    if (old) dc->SelectObject(old);
}

CGridCell::CGridCell() = default;

CGridCell::CGridCell(CCellTable* owner, const std::string& text, int alignment, const LOGFONT* font,
                     COLORREF textColor, COLORREF backColor, int borderWidth,
                     COLORREF borderColor, const CRect& rect)
    : m_strText(text), m_nAlignment(alignment), m_crText(textColor), m_crBack(backColor),
      m_rect(rect), m_pOwner(owner) {
    // A null font leaves m_pFont empty, and Draw then shows no text.
    SetFont(font);
    CreateBorderLines(borderWidth, borderColor);
}

CGridCell::~CGridCell() = default;

void CGridCell::SetRect(int left, int top, int right, int bottom) {
    m_rect = CRect(left, top, right, bottom);
    UpdateBorderLines();
}

void CGridCell::SetFont(const LOGFONT* font) {
    if (!font) return;
    if (!m_pFont) m_pFont = std::make_unique<LOGFONT>();
    *m_pFont = *font;
}

void CGridCell::GetBorderLines(std::vector<CGridBorderLine>* lines) const {
    if (lines) *lines = m_borderLines;
}

void CGridCell::SetBorderLines(const std::vector<CGridBorderLine>& lines) { m_borderLines = lines; }

void CGridCell::SetBorderColor(COLORREF colour) {
    for (CGridBorderLine& line : m_borderLines) line.m_crColor = colour;
}

void CGridCell::SetBorderWidth(int width) {
    for (CGridBorderLine& line : m_borderLines) line.m_nWidth = width;
}

void CGridCell::CreateBorderLines(int width, COLORREF colour) {
    // Keeps a second call from stacking another four lines on the first set.
    if (m_borderLines.size() >= 2) return;
    for (int edge = 0; edge < 4; ++edge) {
        CGridBorderLine line(width, colour, {}, {});
        BorderEnds(m_rect, edge, &line.m_ptStart, &line.m_ptEnd);
        m_borderLines.push_back(line);
    }
}

void CGridCell::UpdateBorderLines() {
    // A list given through SetBorderLines may hold fewer or more than four; lines past the fourth
    // stay where they are.
    const int n = std::min<int>(4, static_cast<int>(m_borderLines.size()));
    for (int edge = 0; edge < n; ++edge) {
        CGridBorderLine& line = m_borderLines[static_cast<std::size_t>(edge)];
        BorderEnds(m_rect, edge, &line.m_ptStart, &line.m_ptEnd);
    }
}

void CGridCell::ResetLook() {
    m_bRaised = 0;
    m_crFace = kCellFaceColor;
}

void CGridCell::DrawRaisedFace(CDC* dc) const {
    const CRect& r = m_rect;
    const int w = r.Width(), h = r.Height();
    constexpr COLORREF kShadow = 0x99A8AC;
    dc->FillSolidRect(r, m_crFace);
    // The light strips stop one pixel short of the right and bottom edges, which leaves those to
    // the shadows; the top right corner pixel keeps the face colour.
    dc->FillSolidRect(CRect(r.left, r.top, r.left + 2, r.top + h - 1), RGB(255, 255, 255));
    dc->FillSolidRect(CRect(r.left, r.top, r.left + w - 1, r.top + 2), RGB(255, 255, 255));
    dc->FillSolidRect(CRect(r.right - 1, r.top + 1, r.right, r.bottom), kShadow);
    dc->FillSolidRect(CRect(r.left, r.bottom - 1, r.right, r.bottom), kShadow);
}

void CGridCell::Draw(CDC* dc, int style, int title) const {
    if (!m_pOwner || !dc || m_rect.Width() < 1 || m_rect.Height() < 1) return;
    dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    dc->FillSolidRect(CRect(m_rect.left, m_rect.top, m_rect.right + 1, m_rect.bottom + 1),
                      title ? m_crFace : m_crBack);
    if (!title && m_bRaised) DrawRaisedFace(dc);
    for (const CGridBorderLine& line : m_borderLines) line.Draw(dc);
    CFont font;
    CellTextLayout layout{};
    if (m_pFont && CellTextLayoutOf(style, &layout)) {
        // Works on a copy, so limiting the sizes for drawing does not change the font the cell
        // holds.
        LOGFONT lf = *m_pFont;
        lf.lfWidth = std::min(lf.lfWidth, kMaxCellFontExtent);
        lf.lfHeight = std::min(lf.lfHeight, kMaxCellFontExtent);
        lf.lfEscapement = 0;
        // GDI takes height 0 as a request for its default size; 1 gives barely visible text
        // instead.
        if (lf.lfHeight == 0) lf.lfHeight = 1;
        font.CreateFontIndirect(&lf);
        dc->SelectObject(&font);
        const CRect textRect(m_rect.left + layout.leftInset, m_rect.top,
                             m_rect.right - layout.rightInset, m_rect.bottom);
        dc->DrawText(m_strText, textRect, layout.align | DT_VCENTER | DT_SINGLELINE);
    }
    // Puts the former font back while the local font object still exists, and undoes the
    // background mode.
    dc->RestoreDC(-1);
}
