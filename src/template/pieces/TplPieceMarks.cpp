/*
 * Draws, plots, stores and hit-tests three kinds of piece item that refer to points and a curve of
 * the style instead of owning coordinates. Positions are looked up through those references at the
 * requested size, and outlines and hit tests use the base size. The curve item's placed drawing is
 * the one path with a cache: a turned polyline per size, rebuilt when the size's dirty flag is
 * set. Files hold the references as indices into the style, and a copy looks up the matching
 * elements in its own style. The finders at the end search a piece's items by the same references.
 */
#include "template/pieces/TplPieceMarks.h"

#include "template/TplSettings.h"
#include "template/TplStyle.h"
#include "template/curves/TplCurve.h"
#include "template/elements/TplLine.h"
#include "template/pieces/TplPiece.h"
#include "template/pieces/TplPieceRefs.h"
#include "template/points/TplPoint.h"

#include "geometry/CurvePart.h"
#include "geometry/Distances.h"
#include "geometry/Palette.h"
#include "geometry/Placement.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/Splines.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cstdint>

namespace {

// An item without a style falls back to size 0, so callers need no check of their own before they
// look up a position.
int BaseOf(const CTplStyle* style) { return style ? style->GetBaseSizeIndex() : 0; }

// Sorts the coordinates so that left is not above right, nor top above bottom, whichever way the
// segment runs: ends (10, 5) and (2, 8) give the rectangle 2, 5, 10, 8.
CRect EndsBounds(const CPoint& a, const CPoint& b) {
    return CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

// The device points of a model polyline, turned by the placement when given.
std::vector<CPoint> OnDevice(const CPointList& model, const CViewTransform& view, const CPlacement* placement) {
    std::vector<CPoint> out;
    out.reserve(static_cast<std::size_t>(model.GetCount()));
    // With a placement, the turn and the view mapping happen in one ModelToScreen call. Points
    // that are already turned must therefore come with a null placement, or they would be turned
    // twice.
    for (const CPoint& p : model) out.push_back(placement ? view.ModelToScreen(p, *placement) : view.ModelToScreen(p));
    return out;
}

// A template because the screen's CDC and the plotter's CPlotJob are both given the points through
// a Polyline call of the same form. An empty list, as from a curve part that could not be cut,
// draws nothing.
template <class Device>
void PolylineOn(Device* device, const std::vector<CPoint>& points) {
    if (!points.empty()) device->Polyline(points.data(), static_cast<int>(points.size()));
}

// A pen of the item's line type and colour selected while it lives.
class CItemPen {
public:
    // Uses dc at once, so the caller has to rule out a null device before it creates the object.
    CItemPen(CDC* dc, int lineType, int colour) : m_dc(dc), m_pen(lineType, 1, GetPaletteColor(colour)) {
        m_old = dc->SelectObject(&m_pen);
    }
    // The old pen goes back in the destructor's body, which runs before m_pen is destroyed; GDI
    // must not lose a pen that is still selected.
    ~CItemPen() { m_dc->SelectObject(m_old); }
    // A copy would put the old pen back a second time, when its own life ends, so copying is ruled
    // out.
    CItemPen(const CItemPen&) = delete;
    CItemPen& operator=(const CItemPen&) = delete;

private:
    CDC* m_dc;
    CPen m_pen;
    CPen* m_old = nullptr;
};

// Replaces the reference when it is the old element, keeping the kind: 1 when it was.
template <class T, class As>
int Replace(T*& ref, CTplElement* oldElement, CTplElement* newElement, As as) {
    // The test for an empty reference comes first, so a null oldElement never counts as a match
    // for a reference that is not set.
    if (!ref || static_cast<CTplElement*>(ref) != oldElement) return 0;
    ref = as(newElement);
    return 1;
}

}  // namespace

// ---- point mark --------------------------------------------------------------

CTplPiecePointMark::CTplPiecePointMark(CTplPiece* piece, WORD color, CTplPoint* point)
    : CTplPieceItem(piece, kPointMark), m_pPoint(point), m_nColor(color) {}

// Describes the mark as a line of no length: the same vertex twice, the two-vertex form the
// assistant line also uses. When the point has no base position the result is 0, with the list
// emptied and typeCode already set to 9.
int CTplPiecePointMark::GetOutlineVertices(double, int& typeCode, CVertexList& out) const {
    out.RemoveAll();
    typeCode = 9;
    CPoint at;
    if (!TplPositionOf(m_pPoint, BaseOf(GetStyle()), at)) return 0;
    out.AddTail(COutlineVertex(at.x, at.y, 0));
    out.AddTail(COutlineVertex(at.x, at.y, 0));
    return 1;
}

// The mark has no segment to register; it only makes its point visible.
void CTplPiecePointMark::RegisterStretches() {
    if (m_pPoint) m_pPoint->SetVisible(1);
}

BOOL CTplPiecePointMark::HitTest(int x, int y, double tolerance, double* distance) {
    return TplHitsPointAtBase(GetStyle(), m_pPoint, x, y, tolerance, distance);
}

void CTplPiecePointMark::GetElements(std::vector<CTplElement*>& out) const {
    out.clear();
    if (m_pPoint) out.push_back(m_pPoint);
}

// An unset point refers to nothing, so asking about a null element gives 0 and not a match of null
// with null.
BOOL CTplPiecePointMark::RefersTo(const CTplElement* e) const {
    return m_pPoint && static_cast<const CTplElement*>(m_pPoint) == e ? 1 : 0;
}

void CTplPiecePointMark::ReplaceElement(CTplElement* oldElement, CTplElement* newElement) {
    // The flags are raised for all sizes only when the reference really changed, so calls about
    // other elements leave them alone.
    if (Replace(m_pPoint, oldElement, newElement, TplAsPoint)) MarkDirty(-1);
}

CRect CTplPiecePointMark::GetBounds(int size) {
    CPoint p;
    if (!TplPositionOf(m_pPoint, size, p)) return CRect();
    // One unit is added to the right and bottom because a rectangle of no width or height counts
    // as empty, as does the CRect() returned when there is no position. A point at (40, 7) gives
    // 40, 7, 41, 8. The sum is made in 64 bits, so adding 1 to the largest int does not overflow
    // before TplClampSum sees it.
    return CRect(p.x, p.y, TplClampSum(std::int64_t{p.x} + 1), TplClampSum(std::int64_t{p.y} + 1));
}

CRect CTplPiecePointMark::GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) {
    CPoint p;
    if (!TplPositionOf(m_pPoint, size, p)) return CRect();
    // The point is turned first and the unit box is put around the result, so the box stays one
    // unit wide at any angle.
    RotatePointInPlace(p, RoundClamp(cx), RoundClamp(cy), sine, cosine);
    return CRect(p.x, p.y, TplClampSum(std::int64_t{p.x} + 1), TplClampSum(std::int64_t{p.y} + 1));
}

// Shared by the plain, placed and current-pen drawing. With coloured 0 it selects nothing and
// leaves the look to whatever pen and brush the device holds; otherwise outline and filling both
// take the mark's own colour. The radius is in device units, so the dot keeps its size when the
// view is zoomed.
void CTplPiecePointMark::Dot(int size, CDC* dc, const CViewTransform& view, const CPlacement* placement,
                             int coloured) {
    CPoint p;
    if (!dc || !TplPositionOf(m_pPoint, size, p)) return;
    const CPoint s = placement ? view.ModelToScreen(p, *placement) : view.ModelToScreen(p);
    const std::int64_t d = g_TplSettings.pointMarkerRadius;
    const auto at = [](std::int64_t v) { return TplClampSum(v); };
    // Ellipse leaves out the right and bottom edges of its box, hence the extra 1. With radius 3
    // and a centre at x 100 the box runs from 97 to 104 and covers pixels 97 to 103, three on each
    // side of the centre. As d is 64 bits wide, the sums cannot overflow.
    const auto ellipse = [&] { dc->Ellipse(at(s.x - d), at(s.y - d), at(s.x + d + 1), at(s.y + d + 1)); };
    if (!coloured) {
        ellipse();
        return;
    }
    const COLORREF colour = GetPaletteColor(m_nColor);
    CBrush brush(colour);
    CPen pen(PS_SOLID, 1, colour);
    CBrush* oldBrush = dc->SelectObject(&brush);
    CPen* oldPen = dc->SelectObject(&pen);
    ellipse();
    // Both old objects must be selected again before this function ends, since brush and pen are
    // destroyed there and may not be in use by the device at that moment.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

void CTplPiecePointMark::Star(int size, CPlotJob* job, const CViewTransform& view, const CPlacement* placement) {
    CPoint p;
    if (!job || !TplPositionOf(m_pPoint, size, p)) return;
    // Only the centre turns with the piece; the star keeps its arms upright.
    if (placement) p = placement->Turn(p);
    TplSetItemPen(job, 0, m_nColor, 3.0);
    // Without a style the scale is taken as 100, the same fallback BoundsPart uses.
    PlotTplPointStar(job, view, p, GetStyle() ? GetStyle()->GetScale() : 100, 0);
    TplResetPenOne(job);
}

void CTplPiecePointMark::Draw(int size, CDC* dc, const CViewTransform& view) { Dot(size, dc, view, nullptr, 1); }

void CTplPiecePointMark::Plot(int size, CPlotJob* job, const CViewTransform& view) { Star(size, job, view, nullptr); }

void CTplPiecePointMark::DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) {
    Dot(size, dc, view, &placement, 1);
}

void CTplPiecePointMark::PlotPlaced(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) {
    if (TplSkipsPlacedPlot(job)) return;
    Star(size, job, view, &placement);
}

// The caller chooses pen and brush here, so the mark's own colour is not applied.
void CTplPiecePointMark::DrawInCurrentPen(int size, CDC* dc, const CViewTransform& view) {
    Dot(size, dc, view, nullptr, 0);
}

BOOL CTplPiecePointMark::Load(CArchive& ar) {
    int point = -1;
    ar >> m_nColor >> point;
    // The index is resolved at once, so the style must already hold its points when a piece item
    // is loaded.
    m_pPoint = TplPointAt(GetStyle(), point);
    return 1;
}

BOOL CTplPiecePointMark::StoreShape(int size, CArchive& ar) {
    // The result of the lookup is not tested, so a record is written in any case and the sequence
    // of shapes in the archive stays complete.
    CPoint at(0, 0);
    TplPositionOf(m_pPoint, size, at);
    ar << static_cast<int>(kPointMark);
    TplWritePoint(ar, at);
    return 1;
}

BOOL CTplPiecePointMark::Store(CArchive& ar) {
    // Load reads the fields after the kind in this order; a change to one needs the same change in
    // the other.
    ar << static_cast<int>(kPointMark) << m_nColor << TplIndexOf(GetStyle(), m_pPoint);
    return 1;
}

void CTplPiecePointMark::CopyFrom(const CTplPieceItem& other) {
    // The kind is what makes the cast below valid, so an item of another kind has to leave here
    // and changes nothing.
    if (other.GetKind() != kPointMark) return;
    const auto& mark = static_cast<const CTplPiecePointMark&>(other);
    m_nColor = mark.m_nColor;
    // The other item may belong to a different style, whose points must not be referred to from
    // this one; the matching point of this item's own style is looked up instead.
    m_pPoint = TplSamePointIn(GetStyle(), other.GetStyle(), mark.m_pPoint);
}

void CTplPiecePointMark::MarkElementsUsed() {
    if (m_pPoint) m_pPoint->SetUsed(1);
}

void CTplPiecePointMark::RegisterWithElements() {
    if (m_pPoint) m_pPoint->AddReferrer(GetPiece());
}

// ---- assistant line ----------------------------------------------------------

CTplPieceAssistLine::CTplPieceAssistLine(CTplPiece* piece, WORD color, int lineType, CTplPoint* start,
                                         CTplPoint* end)
    : CTplPieceItem(piece, kAssistLine), m_pStart(start), m_pEnd(end), m_nColor(color), m_nLineType(lineType) {}

// Succeeds only when both ends have a position at this size. If the start fails, the end is not
// looked up and b keeps its value, so callers use the points only after a result of 1.
int CTplPieceAssistLine::Ends(int size, CPoint& a, CPoint& b) const {
    return TplPositionOf(m_pStart, size, a) && TplPositionOf(m_pEnd, size, b) ? 1 : 0;
}

int CTplPieceAssistLine::GetOutlineVertices(double, int& typeCode, CVertexList& out) const {
    out.RemoveAll();
    typeCode = 9;
    CPoint a;
    CPoint b;
    if (!Ends(BaseOf(GetStyle()), a, b)) return 0;
    out.AddTail(COutlineVertex(a.x, a.y, 0));
    out.AddTail(COutlineVertex(b.x, b.y, 0));
    return 1;
}

// The pair is passed on only if a line of the style joins the two points. An assistant line
// between points that no line connects is still drawn, but registers nothing.
void CTplPieceAssistLine::RegisterStretches() {
    CTplLine* line = nullptr;
    if (m_pStart && m_pEnd && GetStyle() && GetStyle()->FindLineBetween(m_pStart, m_pEnd, &line))
        line->AddSplitPair(m_pStart, m_pEnd);
}

// No size is passed in, so the base size is what can be hit. The distance is written only on a
// hit, and the caller may pass null if it does not need it.
BOOL CTplPieceAssistLine::HitTest(int x, int y, double tolerance, double* distance) {
    CPoint a;
    CPoint b;
    CPoint foot;
    double d = 0.0;
    if (!Ends(BaseOf(GetStyle()), a, b) || !NearestPointOnSegment(a.x, a.y, b.x, b.y, tolerance, x, y, foot, d))
        return 0;
    if (distance) *distance = d;
    return 1;
}

void CTplPieceAssistLine::GetElements(std::vector<CTplElement*>& out) const {
    out.clear();
    if (m_pStart) out.push_back(m_pStart);
    if (m_pEnd) out.push_back(m_pEnd);
}

BOOL CTplPieceAssistLine::RefersTo(const CTplElement* e) const {
    // The leading test of e keeps a null argument from matching an end that is not set.
    return e && (static_cast<const CTplElement*>(m_pStart) == e || static_cast<const CTplElement*>(m_pEnd) == e) ? 1
                                                                                                               : 0;
}

void CTplPieceAssistLine::ReplaceElement(CTplElement* oldElement, CTplElement* newElement) {
    const int start = Replace(m_pStart, oldElement, newElement, TplAsPoint);
    // Both calls run before the results are joined. Written as one || expression, the second would
    // be skipped after a first match, and a line with the same point at both ends would keep the
    // old element at its end.
    const int end = Replace(m_pEnd, oldElement, newElement, TplAsPoint);
    if (start || end) MarkDirty(-1);
}

CRect CTplPieceAssistLine::GetBounds(int size) {
    CPoint a;
    CPoint b;
    return Ends(size, a, b) ? EndsBounds(a, b) : CRect();
}

CRect CTplPieceAssistLine::GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) {
    CPoint a;
    CPoint b;
    if (!Ends(size, a, b)) return CRect();
    // For a straight segment the box around the two turned ends is exact, while turning the
    // corners of the unturned box would give one that is too large. The centre is rounded to whole
    // model units before the turn.
    RotatePointInPlace(a, RoundClamp(cx), RoundClamp(cy), sine, cosine);
    RotatePointInPlace(b, RoundClamp(cx), RoundClamp(cy), sine, cosine);
    return EndsBounds(a, b);
}

// Sets no pen: the callers select one first, or leave the current one in place on purpose. It
// serves CDC and CPlotJob alike through MoveTo and LineTo, and draws nothing unless both ends have
// a position, so half a line never appears.
template <class Device>
void CTplPieceAssistLine::Stroke(int size, Device* device, const CViewTransform& view, const CPlacement* placement) {
    CPoint a;
    CPoint b;
    if (!device || !Ends(size, a, b)) return;
    a = placement ? view.ModelToScreen(a, *placement) : view.ModelToScreen(a);
    b = placement ? view.ModelToScreen(b, *placement) : view.ModelToScreen(b);
    device->MoveTo(a.x, a.y);
    device->LineTo(b.x, b.y);
}

void CTplPieceAssistLine::Draw(int size, CDC* dc, const CViewTransform& view) {
    // Has to come before the pen, whose constructor uses dc; the null test in Stroke would be too
    // late.
    if (!dc) return;
    CItemPen pen(dc, m_nLineType, m_nColor);
    Stroke(size, dc, view, nullptr);
}

void CTplPieceAssistLine::Plot(int size, CPlotJob* job, const CViewTransform& view) {
    if (!job) return;
    TplSetItemPen(job, m_nLineType, m_nColor);
    Stroke(size, job, view, nullptr);
    // A plot job has no scoped pen like CItemPen, so the pen is reset by hand after the stroke,
    // before the next item is plotted.
    TplResetPenOne(job);
}

void CTplPieceAssistLine::DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) {
    if (!dc) return;
    CItemPen pen(dc, m_nLineType, m_nColor);
    Stroke(size, dc, view, &placement);
}

void CTplPieceAssistLine::PlotPlaced(int size, CPlotJob* job, const CViewTransform& view,
                                     const CPlacement& placement) {
    if (TplSkipsPlacedPlot(job)) return;
    TplSetItemPen(job, m_nLineType, m_nColor);
    Stroke(size, job, view, &placement);
    TplResetPenOne(job);
}

void CTplPieceAssistLine::DrawInCurrentPen(int size, CDC* dc, const CViewTransform& view) {
    Stroke(size, dc, view, nullptr);
}

BOOL CTplPieceAssistLine::Load(CArchive& ar) {
    int start = -1;
    int end = -1;
    ar >> m_nColor >> m_nLineType >> start >> end;
    m_pStart = TplPointAt(GetStyle(), start);
    m_pEnd = TplPointAt(GetStyle(), end);
    return 1;
}

BOOL CTplPieceAssistLine::StoreShape(int size, CArchive& ar) {
    CPoint a(0, 0);
    CPoint b(0, 0);
    TplPositionOf(m_pStart, size, a);
    TplPositionOf(m_pEnd, size, b);
    // The shape record carries the line type but no colour, and real coordinates in place of point
    // indices, so it can be read without the style.
    ar << static_cast<int>(kAssistLine) << m_nLineType;
    TplWritePoint(ar, a);
    TplWritePoint(ar, b);
    return 1;
}

BOOL CTplPieceAssistLine::Store(CArchive& ar) {
    // Start goes before end, as Load expects; swapping them would reverse the line without any
    // error on reading.
    ar << static_cast<int>(kAssistLine) << m_nColor << m_nLineType << TplIndexOf(GetStyle(), m_pStart)
       << TplIndexOf(GetStyle(), m_pEnd);
    return 1;
}

void CTplPieceAssistLine::CopyFrom(const CTplPieceItem& other) {
    if (other.GetKind() != kAssistLine) return;
    const auto& line = static_cast<const CTplPieceAssistLine&>(other);
    m_nColor = line.m_nColor;
    m_nLineType = line.m_nLineType;
    m_pStart = TplSamePointIn(GetStyle(), other.GetStyle(), line.m_pStart);
    m_pEnd = TplSamePointIn(GetStyle(), other.GetStyle(), line.m_pEnd);
}

void CTplPieceAssistLine::MarkElementsUsed() {
    if (m_pStart) m_pStart->SetUsed(1);
    if (m_pEnd) m_pEnd->SetUsed(1);
}

void CTplPieceAssistLine::RegisterWithElements() {
    if (m_pStart) m_pStart->AddReferrer(GetPiece());
    if (m_pEnd) m_pEnd->AddReferrer(GetPiece());
}

// ---- assistant curve ---------------------------------------------------------

CTplPieceAssistCurve::CTplPieceAssistCurve(CTplPiece* piece, WORD color, int lineType)
    : CTplPieceItem(piece, kAssistCurve), m_nColor(color), m_nLineType(lineType) {
    ResetCache();
}

CTplPieceAssistCurve::CTplPieceAssistCurve(CTplPiece* piece, WORD color, int lineType, CTplCurve* curve,
                                           CTplPoint* start, CTplPoint* end)
    : CTplPieceAssistCurve(piece, color, lineType) {
    SetRefs(curve, start, end);
}

// Gives each size slot an empty list. The dirty flags are not touched, so a caller must also raise
// them, or DrawPlaced would take an empty list for a valid one. A pointer from GetPlacedCache
// should not be kept across this call.
void CTplPieceAssistCurve::ResetCache() {
    m_aPlaced.assign(static_cast<std::size_t>(GetSizeSlots()), CPointList());
}

// The single place where the three references are set together, used by the constructor, Load and
// CopyFrom, so that none of them can leave polylines of the former curve in the cache.
void CTplPieceAssistCurve::SetRefs(CTplCurve* curve, CTplPoint* start, CTplPoint* end) {
    m_pCurve = curve;
    m_pStart = start;
    m_pEnd = end;
    MarkDirty(-1);
    ResetCache();
}

// Cuts the part from the curve anew at each call, without reading or filling the cache, and
// reports 1 even when the part comes out empty; callers judge by the list.
int CTplPieceAssistCurve::GetPolyline(int size, CPointList& out) const {
    TplCurvePart(m_pCurve, m_pStart, m_pEnd, size, out);
    return 1;
}

// The list holds turned model points, not device points, and is empty until DrawPlaced has run for
// that size. A size outside the cache gives null.
const CPointList* CTplPieceAssistCurve::GetPlacedCache(int size) const {
    return size >= 0 && size < static_cast<int>(m_aPlaced.size()) ? &m_aPlaced[static_cast<std::size_t>(size)]
                                                                   : nullptr;
}

// Hands over the cut polyline together with the curve's control points, all at the base size. The
// 9 set at the start is what the caller sees on failure; afterwards CurvePartOutline receives
// typeCode by reference and may replace it.
int CTplPieceAssistCurve::GetOutlineVertices(double, int& typeCode, CVertexList& out) const {
    out.RemoveAll();
    typeCode = 9;
    const CTplStyle* style = GetStyle();
    if (!m_pCurve || !m_pStart || !m_pEnd || !style) return 0;
    const int base = style->GetBaseSizeIndex();
    CPointList part;
    GetPolyline(base, part);
    std::vector<CTplPoint*> control;
    m_pCurve->GetPoints(control);
    std::vector<CPoint> controls;
    for (CTplPoint* c : control) {
        CPoint at;
        // A control point without a base position is left out, so controls can be shorter than the
        // curve's own list and its indices need not match.
        if (TplPositionOf(c, base, at)) controls.push_back(at);
    }
    CPoint a;
    CPoint b;
    TplPositionOf(m_pStart, base, a);
    TplPositionOf(m_pEnd, base, b);
    CurvePartOutline(part, m_pCurve->GetSubKind(), m_pStart == m_pEnd, controls, a, b, style->GetScale(), typeCode,
                     out);
    return 1;
}

void CTplPieceAssistCurve::RegisterStretches() {
    // Start and end are passed in the item's order, which matters on a closed curve, where the
    // reverse order names the other part.
    if (m_pCurve && m_pStart && m_pEnd) m_pCurve->AddPartPair(m_pStart, m_pEnd);
}

BOOL CTplPieceAssistCurve::HitTest(int x, int y, double tolerance, double* distance) {
    if (!m_pCurve || !m_pStart || !m_pEnd) return 0;
    CPointList poly;
    m_pCurve->BuildPolyline(BaseOf(GetStyle()), poly);
    CPoint at;
    double d = 0.0;
    POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
    if (!LocateOnPolyline(poly, tolerance, x, y, at, d, segStart, vertex, segEnd)) return 0;
    if (distance) *distance = d;
    return 1;
}

void CTplPieceAssistCurve::GetElements(std::vector<CTplElement*>& out) const {
    out.clear();
    // The curve comes first, then start and end; an unset reference is skipped, so a position in
    // the list does not tell which role an element has.
    if (m_pCurve) out.push_back(m_pCurve);
    if (m_pStart) out.push_back(m_pStart);
    if (m_pEnd) out.push_back(m_pEnd);
}

BOOL CTplPieceAssistCurve::RefersTo(const CTplElement* e) const {
    return e && (static_cast<const CTplElement*>(m_pStart) == e || static_cast<const CTplElement*>(m_pEnd) == e ||
                 static_cast<const CTplElement*>(m_pCurve) == e)
               ? 1
               : 0;
}

void CTplPieceAssistCurve::ReplaceElement(CTplElement* oldElement, CTplElement* newElement) {
    const int start = Replace(m_pStart, oldElement, newElement, TplAsPoint);
    const int end = Replace(m_pEnd, oldElement, newElement, TplAsPoint);
    const int curve = Replace(m_pCurve, oldElement, newElement, TplAsCurve);
    // Raising the flags is enough to retire the cached polylines: DrawPlaced rebuilds a dirty size
    // before it uses the list.
    if (start || end || curve) MarkDirty(-1);
}

void CTplPieceAssistCurve::InsertSize(int index) {
    // The base call goes first because ResetCache sizes the cache by the flag count, which that
    // call has just changed. All sizes are then marked, as every list was emptied and not only the
    // inserted one.
    CTplPieceItem::InsertSize(index);
    ResetCache();
    MarkDirty(-1);
}

void CTplPieceAssistCurve::RemoveSize(int index) {
    CTplPieceItem::RemoveSize(index);
    ResetCache();
    MarkDirty(-1);
}

// Leaves the list empty when the curve is missing or either end has no position at this size; both
// bounds methods turn that into an empty rectangle.
void CTplPieceAssistCurve::BoundsPart(int size, CPointList& out) const {
    out.RemoveAll();
    CPoint a;
    CPoint b;
    if (!m_pCurve || !TplPositionOf(m_pStart, size, a) || !TplPositionOf(m_pEnd, size, b)) return;
    CPointList poly;
    m_pCurve->BuildPolyline(size, poly);
    ExtractOpenPart(GetStyle() ? GetStyle()->GetScale() : 100, poly, a.x, a.y, b.x, b.y, out);
}

CRect CTplPieceAssistCurve::GetBounds(int size) {
    CPointList part;
    BoundsPart(size, part);
    return part.IsEmpty() ? CRect() : PointListExtent(part);
}

CRect CTplPieceAssistCurve::GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) {
    CPointList part;
    BoundsPart(size, part);
    if (part.IsEmpty()) return CRect();
    CPointList turned;
    // The points themselves are turned and then measured, so the box fits the turned curve more
    // closely than a turned box would.
    RotatePointList(part, RoundClamp(cx), RoundClamp(cy), sine, cosine, turned);
    return PointListExtent(turned);
}

void CTplPieceAssistCurve::Draw(int size, CDC* dc, const CViewTransform& view) {
    if (!dc) return;
    CItemPen pen(dc, m_nLineType, m_nColor);
    // The pen is already selected and lives until the end of this method, so the current-pen form
    // draws with the item's colour and line type.
    DrawInCurrentPen(size, dc, view);
}

void CTplPieceAssistCurve::Plot(int size, CPlotJob* job, const CViewTransform& view) {
    if (!job) return;
    TplSetItemPen(job, m_nLineType, m_nColor);
    CPointList part;
    GetPolyline(size, part);
    PolylineOn(job, OnDevice(part, view, nullptr));
    TplResetPenOne(job);
}

void CTplPieceAssistCurve::DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) {
    if (!dc) return;
    CItemPen pen(dc, m_nLineType, m_nColor);
    CPointList fresh;
    const bool cached = size >= 0 && size < static_cast<int>(m_aPlaced.size());
    // A size with a slot works directly on the cached list, any other on a temporary one. With 5
    // slots, size 2 is built at the first call and reused until marked dirty, while size 7 is
    // built at every call and then dropped.
    CPointList& placed = cached ? m_aPlaced[static_cast<std::size_t>(size)] : fresh;
    // The flag knows nothing of the placement: a clean size is drawn with the turn it was built
    // with, so a new placement needs MarkDirty first.
    if (!cached || IsDirty(size)) {
        CPointList part;
        GetPolyline(size, part);
        placed = placement.Turn(part);
        // The base's Recompute is what clears the size's flag.
        if (cached) CTplPieceItem::Recompute(size);
    }
    // The cache holds turned model points: only the view maps them now.
    PolylineOn(dc, OnDevice(placed, view, nullptr));
}

void CTplPieceAssistCurve::PlotPlaced(int size, CPlotJob* job, const CViewTransform& view,
                                      const CPlacement& placement) {
    if (TplSkipsPlacedPlot(job)) return;
    TplSetItemPen(job, m_nLineType, m_nColor);
    CPointList part;
    GetPolyline(size, part);
    // Plotting passes the placement along with unturned points and leaves cache and flags as they
    // are.
    PolylineOn(job, OnDevice(part, view, &placement));
    TplResetPenOne(job);
}

void CTplPieceAssistCurve::DrawInCurrentPen(int size, CDC* dc, const CViewTransform& view) {
    if (!dc) return;
    CPointList part;
    GetPolyline(size, part);
    PolylineOn(dc, OnDevice(part, view, nullptr));
}

BOOL CTplPieceAssistCurve::Load(CArchive& ar) {
    int curve = -1;
    int start = -1;
    int end = -1;
    ar >> m_nColor >> m_nLineType >> curve >> start >> end;
    // Going through SetRefs also empties the cache and marks every size, so loading into an item
    // that was already drawn shows the new curve.
    SetRefs(TplCurveAt(GetStyle(), curve), TplPointAt(GetStyle(), start), TplPointAt(GetStyle(), end));
    return 1;
}

BOOL CTplPieceAssistCurve::StoreShape(int size, CArchive& ar) {
    CPointList part;
    GetPolyline(size, part);
    // The point count goes first so that a reader knows where the record ends: a part of 3 points
    // is stored as kind, line type, 3 and then the three points. An empty part is stored with
    // count 0.
    ar << static_cast<int>(kAssistCurve) << m_nLineType << static_cast<int>(part.GetCount());
    for (const CPoint& p : part) TplWritePoint(ar, p);
    return 1;
}

BOOL CTplPieceAssistCurve::Store(CArchive& ar) {
    const CTplStyle* style = GetStyle();
    ar << static_cast<int>(kAssistCurve) << m_nColor << m_nLineType << TplIndexOf(style, m_pCurve)
       << TplIndexOf(style, m_pStart) << TplIndexOf(style, m_pEnd);
    return 1;
}

void CTplPieceAssistCurve::CopyFrom(const CTplPieceItem& other) {
    if (other.GetKind() != kAssistCurve) return;
    const auto& c = static_cast<const CTplPieceAssistCurve&>(other);
    m_nColor = c.m_nColor;
    m_nLineType = c.m_nLineType;
    const CTplStyle* from = other.GetStyle();
    SetRefs(TplSameCurveIn(GetStyle(), from, c.m_pCurve), TplSamePointIn(GetStyle(), from, c.m_pStart),
            TplSamePointIn(GetStyle(), from, c.m_pEnd));
}

void CTplPieceAssistCurve::MarkElementsUsed() {
    // The casts to the common base are needed because a braced list in a range-for must have a
    // single element type, and curve and point pointers differ.
    for (CTplElement* e : {static_cast<CTplElement*>(m_pCurve), static_cast<CTplElement*>(m_pStart),
                           static_cast<CTplElement*>(m_pEnd)})
        if (e) e->SetUsed(1);
}

void CTplPieceAssistCurve::RegisterWithElements() {
    for (CTplElement* e : {static_cast<CTplElement*>(m_pCurve), static_cast<CTplElement*>(m_pStart),
                           static_cast<CTplElement*>(m_pEnd)})
        if (e) e->AddReferrer(GetPiece());
}

// ---- the piece's finders -------------------------------------------------------

int CTplPiece::FindPointMark(const CTplElement* point, CTplPiecePointMark*& out) const {
    out = nullptr;
    for (CTplPieceItem* item : m_lstItems) {
        // The kind is checked before the cast, which is not checked at run time; the other finders
        // rely on the same step.
        if (item->GetKind() != CTplPieceItem::kPointMark) continue;
        auto* mark = static_cast<CTplPiecePointMark*>(item);
        CTplPoint* p = nullptr;
        mark->GetPoint(p);
        // Compares identity, not position: another point at the same place is no match, and a mark
        // without a point is passed over.
        if (p && static_cast<const CTplElement*>(p) == point) {
            out = mark;
            return 1;
        }
    }
    return 0;
}

int CTplPiece::FindAssistLine(const CTplElement* a, const CTplElement* b, CTplPieceAssistLine*& out) const {
    out = nullptr;
    for (CTplPieceItem* item : m_lstItems) {
        if (item->GetKind() != CTplPieceItem::kAssistLine) continue;
        auto* line = static_cast<CTplPieceAssistLine*>(item);
        CTplPoint* s = nullptr;
        CTplPoint* e = nullptr;
        line->GetParams(s, e);
        const CTplElement* p = s;
        const CTplElement* q = e;
        // A straight line looks the same from either end, so a mark from P to Q is also found when
        // asked for Q to P.
        if ((p == a && q == b) || (p == b && q == a)) {
            out = line;
            return 1;
        }
    }
    return 0;
}

int CTplPiece::FindAssistCurve(const CTplElement* curve, const CTplElement* a, const CTplElement* b,
                               CTplPieceAssistCurve*& out) const {
    out = nullptr;
    if (!curve || curve->GetKind() != CTplElement::kCurve) return 0;
    // On a closed curve, going from a to b and going from b to a cover different parts, so only
    // the same order matches. On an open curve both orders name the same part and either is
    // accepted.
    const bool closed = static_cast<const CTplCurve*>(curve)->IsClosed() != 0;
    for (CTplPieceItem* item : m_lstItems) {
        if (item->GetKind() != CTplPieceItem::kAssistCurve) continue;
        auto* assist = static_cast<CTplPieceAssistCurve*>(item);
        CTplCurve* c = nullptr;
        CTplPoint* s = nullptr;
        CTplPoint* e = nullptr;
        assist->GetRefs(c, s, e);
        const CTplElement* p = s;
        const CTplElement* q = e;
        if (static_cast<const CTplElement*>(c) != curve) continue;
        if ((p == a && q == b) || (!closed && p == b && q == a)) {
            out = assist;
            return 1;
        }
    }
    return 0;
}
