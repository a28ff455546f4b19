// Texts of the drafting area: the measured box, the pick test, drawing,
// plotting through the job's stroke fonts, the stored body and copies.
#include "model/elements/GDPText.h"

#include "geometry/GeomConst.h"
#include "geometry/MarkerText.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/TextMeasure.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// The plotter's pen for texts: 0.35 mm, solid.
constexpr double kTextPenMM = 0.35;
}  // namespace

CGDPText::CGDPText(CGStyle* owner, COLORREF colour, int visible) : CGDPPrimitive(DP_TEXT, owner, colour, visible) {}

// The default serves a text without a style, so that measuring and plotting still have a unit to
// work with.
int CGDPText::UnitsPerMM() const {
    const CGStyle* style = GetStyle();
    return style ? style->GetUnitsPerMM() : CGStyle::kDefaultUnitsPerMM;
}

// The box corners are absolute points, so a move must measure them again; otherwise GetBounds and
// HitTest would answer for the old place.
void CGDPText::SetPosition(int x, int y) {
    m_ptPosition = CPoint(x, y);
    Update();
}

void CGDPText::SetTextAttributes(CPoint position, const std::string& text, const LOGFONT& font) {
    m_ptPosition = position;
    m_strText = text;
    m_Font = font;
    Update();
}

void CGDPText::GetTextAttributes(CPoint* position, std::string* text, LOGFONT* font) const {
    *position = m_ptPosition;
    *text = m_strText;
    *font = m_Font;
}

void CGDPText::GetBoxCorners(CPointList* corners) const {
    corners->RemoveAll();
    // The corners go round the box, with the far one between baseline and lower. In another order
    // the outline would cross itself and the inside test would fail.
    for (const CPoint& p : {m_ptPosition, m_ptBaseline, m_ptFar, m_ptLower}) corners->AddTail(p);
}

// Tests the turned box and not the upright extent, so the empty corners around a slanted text do
// not count as a hit.
int CGDPText::IsInside(int x, int y) const {
    CPointList box;
    GetBoxCorners(&box);
    return IsPointInPolygonOrOn(x, y, box) ? 1 : 0;
}

// At ten pixels a millimetre, unturned, then turned about the position.
void CGDPText::Update() {
    // The last argument is model units per pixel: 25 units a millimetre give 2.5. Dividing by 10.0
    // and not 10 keeps the fraction.
    MeasureTextWithFont(m_Font, m_strText, m_ptPosition, m_ptLower, m_ptBaseline, m_ptFar, UnitsPerMM() / 10.0);
    const CPoint all[4] = {m_ptPosition, m_ptBaseline, m_ptLower, m_ptFar};
    // Starts from a real corner; a default rectangle would draw the model origin into the extent.
    // After a turn any of the four corners may be the outermost, so all are compared.
    m_rcExtent = CRect(all[0], all[0]);
    for (const CPoint& p : all) {
        m_rcExtent.left = std::min(m_rcExtent.left, p.x);
        m_rcExtent.top = std::min(m_rcExtent.top, p.y);
        m_rcExtent.right = std::max(m_rcExtent.right, p.x);
        m_rcExtent.bottom = std::max(m_rcExtent.bottom, p.y);
    }
}

CRect CGDPText::GetBounds(int) { return m_rcExtent; }

// The tolerance is not used: a point in or on the box is a hit at distance 0 and is returned
// unsnapped.
int CGDPText::HitTest(int x, int y, double, int, CPoint* nearest, double* distance) {
    if (!IsInside(x, y)) return 0;
    if (nearest) *nearest = CPoint(x, y);
    if (distance) *distance = 0.0;
    return 1;
}

// ---- drawing and plotting --------------------------------------------------------------

void CGDPText::Draw(int size, CDC* dc, const CViewTransform& view) {
    // The default placement just fills the argument, as DrawPlaced does not read it.
    DrawPlaced(size, dc, CPlacement(), GetColor(), view);
}

void CGDPText::DrawPlaced(int, CDC* dc, const CPlacement&, COLORREF colour, const CViewTransform& view) {
    DrawMultilineText(dc, m_ptPosition.x, m_ptPosition.y, m_Font, m_strText, colour, view);
}

void CGDPText::DrawPlacedWithNodes(int size, CDC* dc, const CPlacement& placement, COLORREF colour,
                                   const CViewTransform& view) {
    DrawPlaced(size, dc, placement, colour, view);
}

void CGDPText::Plot(int, CPlotJob* job, const CViewTransform& view) {
    const double scale = view.Scale();
    // Written as !(scale > 0.0) so that a NaN is refused too; the scale is a divisor below.
    if (!job || !(scale > 0.0)) return;
    // The screen text at ten pixels a millimetre, unturned.
    const double k = UnitsPerMM() / 10.0;
    LOGFONT screen = m_Font;
    // From model units to pixels: a height of 500 with k = 10 becomes 50.
    screen.lfHeight = RoundClamp(m_Font.lfHeight / k);
    screen.lfWidth = RoundClamp(m_Font.lfWidth / k);
    // The turn is taken out so that width and height describe the text itself and can be compared
    // with the stroke font's extent.
    screen.lfEscapement = 0;
    const CSize onScreen = TextSizeWithFont(screen, m_strText);
    // The same text in the job's stroke font at the plotted height.
    const double height = m_Font.lfHeight / scale;
    int lines = 0;
    // A LOGFONT height may be negative, meaning character height instead of cell height, so its
    // absolute value is passed. The line count returned here drives the output loop.
    const CSize onPaper = job->GetTextExtent(m_strText, std::abs(RoundClamp(height)), &lines);
    // A stroke text relatively wider than the screen's is made smaller; an
    // empty measure on either side gives no proportion to keep.
    double compression = 1.0;
    const double sw = onScreen.cx, sh = onScreen.cy, pw = onPaper.cx, ph = onPaper.cy;
    // Compares width to height on both sides. Screen 200 by 50 gives 4, stroke text 60 by 10 gives
    // 6, so compression is 1.5 and a height of 30 becomes 20. A relatively narrower stroke text
    // stays at 1 and is not enlarged.
    if (sw > 0 && sh > 0 && pw > 0 && ph > 0 && sw / sh < pw / ph) compression = (pw / ph) / (sw / sh);

    // lfEscapement counts tenths of a degree, so 1800 is half a turn; 900 gives theta = -pi/2.
    const double theta = -m_Font.lfEscapement / 1800.0 * kPi;
    // Finds the direction in which lines advance: a point one full text height along y, in model
    // units, turned about the position. With ph = 30, scale 10 and 3 lines it lies 300 units away,
    // which makes 100 a line.
    CPoint top = AddClamped(m_ptPosition, 0, RoundClamp(ph * scale));
    RotatePointInPlace(top, m_ptPosition, std::sin(theta), std::cos(theta));
    LOGFONT font = m_Font;
    font.lfHeight = RoundClamp(height / compression);
    // The width shrinks with the height: a width in model units means
    // nothing on paper.
    font.lfWidth = RoundClamp(m_Font.lfWidth / scale / compression);
    job->SetFont(font);
    job->SetPen(1, 0, kTextPenMM, 3.0);
    // The test prevents a division by zero; with no lines the loop below does not run.
    const double stepX = lines >= 1 ? (static_cast<double>(top.x) - m_ptPosition.x) / lines : 0.0;
    const double stepY = lines >= 1 ? (static_cast<double>(top.y) - m_ptPosition.y) / lines : 0.0;
    for (int i = 0; i < lines; ++i) {
        // Each offset is rounded from i times the step, so rounding errors do not add up: with a
        // step of 33.4 the offset for i = 3 is 100, where adding rounded steps would give 99.
        const CPoint p = AddClamped(m_ptPosition, RoundClamp(i * stepX), RoundClamp(i * stepY));
        const CPoint at = view.ModelToScreen(p);
        job->TextOut(at.x, at.y, GetTextLine(m_strText, i));
    }
}

// ---- stored body and copies --------------------------------------------------------------

int CGDPText::Load(CArchive& ar) {
    CGDPPrimitive::Load(ar);
    // Reads x before y through locals, since the order of evaluating arguments is not fixed.
    const int x = ReadModelValue(ar);
    const int y = ReadModelValue(ar);
    m_ptPosition = CPoint(x, y);
    m_strText = ar.ReadCString();
    m_Font = ReadModelFont(ar);
    // The box is not in the file. It can be measured just now, once position, text and font have
    // been read.
    Update();
    return 1;
}

int CGDPText::Store(CArchive& ar) {
    CGDPPrimitive::Store(ar);
    // Position, text and font in the order Load expects.
    WriteModelPoint(ar, m_ptPosition);
    ar.WriteCString(m_strText);
    WriteModelFont(ar, m_Font);
    return 1;
}

void CGDPText::CopyFrom(const CGDPPrimitive* other) {
    const auto* source = dynamic_cast<const CGDPText*>(other);
    if (!source) return;
    SetVisible(source->IsVisible());
    SetColor(source->GetColor());
    // Goes through the setter so that the box is measured with this element's own units per
    // millimetre, which may differ from the source's.
    SetTextAttributes(source->m_ptPosition, source->m_strText, source->m_Font);
}

CGDPPrimitive* CGDPText::Clone(CGDPPrimitiveList*, CGDPPrimitiveList*, int) {
    CGStyle* style = GetOwnerStyle();
    // Just a text owned directly by a style is copied; otherwise the result is null and the caller
    // must be ready for it.
    if (!style) return nullptr;
    auto* copy = new CGDPText(style, 0xFFFFFF, 1);
    // The copy joins the style's list before it is filled, and the caller gets a pointer to an
    // element already listed there.
    style->AddCtrlPoint(copy);
    copy->CopyFrom(this);
    return copy;
}

// Position and font size are scaled, and the box is then measured again instead of being scaled,
// because rounded font sizes do not give exactly proportional extents. The text's turn is kept.
void CGDPText::Scale(double factor) {
    m_ptPosition = CPoint(RoundClamp(m_ptPosition.x * factor), RoundClamp(m_ptPosition.y * factor));
    m_Font.lfHeight = RoundClamp(m_Font.lfHeight * factor);
    m_Font.lfWidth = RoundClamp(m_Font.lfWidth * factor);
    Update();
}
