/*
 * Keeps two polylines of a template curve for each size, the whole line and the part shown between
 * its end points, and draws, plots and hit-tests them. BuildPolyline fills the first through the
 * shape's ComputePolyline, and GetPolyline derives the second through CutShown, both only when
 * their dirty flags ask for it. Rebuilding the whole line therefore has to mark the cut stale.
 * Screen points form a third cache, for one view at a time. On loading, end points arrive as
 * indices and become pointers in LinkTrims, once the elements they name exist.
 */
#include "template/curves/TplCurve.h"

#include "template/TplSettings.h"
#include "template/TplStyle.h"
#include "template/points/TplPoint.h"

#include "geometry/Distances.h"
#include "geometry/Palette.h"
#include "geometry/PointListOps.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "model/draw/PlotHelpers.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/Dc.h"

#include <algorithm>
#include <climits>

// One cache slot for each size slot the element has at this moment. The trim flags may start at 0,
// because BuildPolyline raises them when it computes a dirty size.
CTplCurve::CTplCurve(int subKind, CTplStyle* style, WORD color, int lineType, int penWidth, int closed)
    : CTplElement(kCurve, style, color), m_nSubKind(subKind), m_nLineType(lineType), m_nPenWidth(penWidth),
      m_aPolylines(static_cast<std::size_t>(GetSizeSlots())), m_aTrimmed(static_cast<std::size_t>(GetSizeSlots())),
      m_aTrimDirty(static_cast<std::size_t>(GetSizeSlots()), 0), m_bClosed(closed) {}

// Parts lie flat in one list, a then b, so they must be added in twos for GetPointPartPairs to
// find the partners again.
void CTplCurve::AddPartPair(CTplElement* a, CTplElement* b) {
    m_lstParts.push_back(a);
    m_lstParts.push_back(b);
}

// Returns the pairs in which both parts are points; a pair with a null or another kind of element
// is left out. Writing i + 1 < size, not size - 1, keeps an empty list from wrapping around.
std::vector<std::pair<CTplPoint*, CTplPoint*>> CTplCurve::GetPointPartPairs() const {
    std::vector<std::pair<CTplPoint*, CTplPoint*>> pairs;
    for (std::size_t i = 0; i + 1 < m_lstParts.size(); i += 2) {
        auto* a = dynamic_cast<CTplPoint*>(m_lstParts[i]);
        auto* b = dynamic_cast<CTplPoint*>(m_lstParts[i + 1]);
        if (a && b) pairs.emplace_back(a, b);
    }
    return pairs;
}

// -1 marks all sizes; any other index out of range is ignored.
void CTplCurve::MarkTrimDirty(int size) {
    if (size == -1) {
        std::fill(m_aTrimDirty.begin(), m_aTrimDirty.end(), 1);
    } else if (size >= 0 && size < static_cast<int>(m_aTrimDirty.size())) {
        m_aTrimDirty[static_cast<std::size_t>(size)] = 1;
    }
}

// An unknown size counts as dirty, so callers do not rely on a cache that does not exist.
int CTplCurve::IsTrimDirty(int size) const {
    if (size < 0 || size >= static_cast<int>(m_aTrimDirty.size())) return 1;
    return m_aTrimDirty[static_cast<std::size_t>(size)];
}

// The margin also gives a straight horizontal or vertical line a rectangle with some area: top and
// bottom both at 50 become 49 and 51. The sums are made in long long, so even the smallest int can
// have 1 taken off before clamping.
void CTplCurve::SetBaseBounds(const CPointList& points) {
    m_rcBase = BoundingRectOfPoints(points);
    // Grown by one unit, held within the coordinates' range (a damaged file's
    // carried vertices may reach its edge).
    m_rcBase = CRect(TplClampSum(m_rcBase.left - 1LL), TplClampSum(m_rcBase.top - 1LL),
                     TplClampSum(m_rcBase.right + 1LL), TplClampSum(m_rcBase.bottom + 1LL));
}

// GetPolyline is called for its side effect: rebuilding the base size passes through
// SetBaseBounds. The copy in scratch is dropped.
CRect CTplCurve::GetBaseBounds() {
    const int base = GetStyle()->GetBaseSizeIndex();
    if (IsDirty(base)) {
        CPointList scratch;
        GetPolyline(base, scratch);
    }
    return m_rcBase;
}

// Gives the whole, uncut line. The result is 0 for a size out of range, 1 for a cached line and
// otherwise what ComputePolyline returned. The computed list is cached whatever that result was,
// so callers should test for an empty list too.
int CTplCurve::BuildPolyline(int size, CPointList& out) {
    if (size < 0 || size >= GetSizeSlots()) {
        out.RemoveAll();
        return 0;
    }
    const auto at = static_cast<std::size_t>(size);
    if (!IsDirty(size)) {
        out = m_aPolylines[at];
        return 1;
    }
    out.RemoveAll();
    const int result = ComputePolyline(size, out);
    m_aPolylines[at] = out;
    ClearDirty(size);
    // A cut taken from the old line no longer fits the new one.
    m_aTrimDirty[at] = 1;
    if (size == GetStyle()->GetBaseSizeIndex()) {
        // Bounds of the whole line for now; GetPolyline replaces them with those of the shown
        // part.
        SetBaseBounds(out);
        m_bScreenValid = 0;
    }
    return result;
}

// Gives the shown part. Unlike BuildPolyline it answers 1 with an empty list for a size out of
// range, so callers have to look at the list and not only at the result.
int CTplCurve::GetPolyline(int size, CPointList& out) {
    if (size < 0 || size >= GetSizeSlots()) {
        out.RemoveAll();
        return 1;
    }
    const auto at = static_cast<std::size_t>(size);
    if (IsDirty(size)) {
        CPointList scratch;
        // Called to fill the cache. It also raises the trim flag, so the cut below is always
        // renewed after a rebuild.
        BuildPolyline(size, scratch);
    }
    if (m_aTrimDirty[at]) {
        CPointList shown;
        if (m_bUntrimmed) {
            shown = m_aPolylines[at];
        } else {
            CutShown(size, m_aPolylines[at], shown);
        }
        m_aTrimmed[at] = std::move(shown);
        if (size == GetStyle()->GetBaseSizeIndex()) SetBaseBounds(m_aTrimmed[at]);
        m_aTrimDirty[at] = 0;
    }
    out = m_aTrimmed[at];
    return 1;
}

// Only the cut depends on the end points; the whole line stays valid and is not computed again.
void CTplCurve::SetEndPoints(CTplPoint* start, CTplPoint* end) {
    m_pTrimStart = start;
    m_pTrimEnd = end;
    MarkTrimDirty(-1);
}

// The base size answers from the kept rectangle, which has the one-unit margin; other sizes are
// measured afresh and have none.
CRect CTplCurve::GetBounds(int size) {
    if (GetStyle() && size == GetStyle()->GetBaseSizeIndex()) return GetBaseBounds();
    CPointList shown;
    if (!GetPolyline(size, shown)) return {};
    return BoundingRectOfPoints(shown);
}

void CTplCurve::InsertSize(int index) {
    CTplElement::InsertSize(index);
    const int count = static_cast<int>(m_aPolylines.size());
    index = std::clamp(index, 0, count);
    // The caches move up one place; the new size is dirty and rebuilt on use.
    m_aPolylines.emplace_back();
    m_aTrimmed.emplace_back();
    // Moves from the end down so nothing is overwritten before it is copied. Inserting at 1 into
    // A, B, C gives A, B, B, C: slot 1 still holds the old B, which the dirty flags keep from
    // being used.
    for (int i = count; i > index; --i) {
        m_aPolylines[static_cast<std::size_t>(i)] = m_aPolylines[static_cast<std::size_t>(i - 1)];
        m_aTrimmed[static_cast<std::size_t>(i)] = m_aTrimmed[static_cast<std::size_t>(i - 1)];
    }
    m_aTrimDirty.insert(m_aTrimDirty.begin() + index, 1);
}

void CTplCurve::RemoveSize(int index) {
    CTplElement::RemoveSize(index);
    if (index < 0 || index >= static_cast<int>(m_aPolylines.size())) return;
    m_aPolylines.erase(m_aPolylines.begin() + index);
    m_aTrimmed.erase(m_aTrimmed.begin() + index);
    m_aTrimDirty.erase(m_aTrimDirty.begin() + index);
}

// Rebuilds the whole lines at once, while the cuts are only marked and wait for the next
// GetPolyline.
void CTplCurve::RecomputeAll() {
    MarkDirty(-1);
    if (GetStyle()) {
        CPointList scratch;
        for (int s = 0; s < GetStyle()->GetSizeCount(); ++s) BuildPolyline(s, scratch);
    }
    m_bScreenValid = 0;
}

// A hidden curve does not hold on to its end points, so the style's cleanup may remove them if
// nothing else uses them.
void CTplCurve::MarkReferencesUsed() {
    if (!IsVisible()) return;
    if (m_pTrimStart) m_pTrimStart->SetUsed(1);
    if (m_pTrimEnd) m_pTrimEnd->SetUsed(1);
}

void CTplCurve::RegisterWithReferences() {
    if (m_pTrimStart) m_pTrimStart->AddDependant(this);
    if (m_pTrimEnd) m_pTrimEnd->AddDependant(this);
}

// A hit needs the valid flag and the same view. The size is not compared, which is why drawing a
// size other than the base drops the cache afterwards.
void CTplCurve::UpdateScreenCache(int size, const CViewTransform& view) {
    if (m_bScreenValid && m_screenView == view) return;
    CPointList shown;
    GetPolyline(size, shown);
    m_lstScreen.RemoveAll();
    for (const CPoint& p : shown) m_lstScreen.AddTail(view.ModelToScreen(p));
    m_bScreenValid = 1;
    m_screenView = view;
    ++m_nScreenConversions;
}

// The formula is evaluated for the given size, so one formula can yield a different distance in
// each size.
int CTplCurve::PointAtFormulaDistance(int size, CTplPoint* from, int dir, CTplFormula formula, int& x, int& y) {
    return PointAtDistance(size, from, dir, formula.Evaluate(size), x, y);
}

int CTplCurve::PointAtFormulaDistanceExt(int size, CTplPoint* from, int dir, CTplFormula formula, int& x, int& y) {
    return PointAtDistanceExt(size, from, dir, formula.Evaluate(size), x, y);
}

// The kind and sub-kind were already taken by CTplStyle::ReadElements. The version tests must
// mirror StoreCurveHead, or all following fields shift. A spline of version 108 has a visible flag
// and a colour, but no line type or pen width; the line type then keeps its constructed value and
// the width becomes 1.
void CTplCurve::LoadCurveHead(CArchive& ar, int spline) {
    const int version = GetStyle()->GetVersion();
    int visible = 0;
    ar >> visible;
    SetVisibleFlag(visible != 0 ? 1 : 0);
    if (!spline || version > 103) {
        WORD color = 0;
        ar >> color;
        SetColor(color);
    }
    if (!spline || version > 108) ar >> m_nLineType;
    if (version > 113) {
        ar >> m_nPenWidth;
    } else {
        m_nPenWidth = 1;
    }
}

void CTplCurve::StoreCurveHead(CArchive& ar, int spline) const {
    const int version = GetStyle()->GetVersion();
    ar << static_cast<int>(kCurve);
    // ReadElements expects a sub-kind from the same version on, 109.
    if (version >= 109) ar << m_nSubKind;
    ar << IsVisible();
    if (!spline || version > 103) ar << GetColor();
    if (!spline || version > 108) ar << m_nLineType;
    if (version > 113) ar << m_nPenWidth;
}

void CTplCurve::LoadTrimIndices(CArchive& ar) { ar >> m_nTrimStartIndex >> m_nTrimEndIndex; }

// Asks for the present positions, since the loaded indices may be out of date once elements were
// added or deleted.
void CTplCurve::StoreTrimIndices(CArchive& ar) const {
    const CTplStyle* style = GetStyle();
    ar << style->GetElementIndex(m_pTrimStart) << style->GetElementIndex(m_pTrimEnd);
}

// Needs all elements loaded, as an index may point to one stored after this curve.
void CTplCurve::LinkTrims() {
    m_pTrimStart = GetStyle()->GetPointAt(m_nTrimStartIndex);
    m_pTrimEnd = GetStyle()->GetPointAt(m_nTrimEndIndex);
}

// ---- Drawing, plotting and hit tests on the finished polyline.

int CTplCurveShaped::GetDrawnLineType() const {
    // Types outside the pen styles from PS_SOLID (0) to PS_DASHDOTDOT (4) are drawn solid, 7 for
    // instance.
    const int type = GetLineType();
    return type >= PS_SOLID && type <= PS_DASHDOTDOT ? type : PS_SOLID;
}

void CTplCurveShaped::DrawScreen(CDC* dc, COLORREF colour, int polylineOnly) {
    const CPointList& screen = ScreenPoints();
    // The calls to front below need at least one point.
    if (screen.IsEmpty()) return;
    std::vector<CPoint> points = PointListToVector(screen);
    CRect extent = BoundingRectOfPoints(screen);
    // Widened by the pen, so a thick line just off the edge still paints its visible rim. It also
    // keeps a level line's extent from being empty, which IntersectRect would report as no
    // overlap.
    extent.InflateRect(GetPenWidth(), GetPenWidth());
    CRect clipped;
    if (!clipped.IntersectRect(extent, DeviceRect(*dc))) return;
    const int type = GetDrawnLineType();
    CPen pen(type, GetPenWidth(), colour);
    CPen* old = dc->SelectObject(&pen);
    if (type == PS_SOLID && !polylineOnly) {
        dc->MoveTo(points.front().x, points.front().y);
        for (std::size_t i = 1; i < points.size(); ++i) dc->LineTo(points[i].x, points[i].y);
        if (ClosesShown()) dc->LineTo(points.front().x, points.front().y);
    } else {
        if (ClosesShown()) {
            points.push_back(points.front());
        } else if (!IsClosed() && GetPenWidth() == 1) {
            // A thin pen leaves out the last pixel: paint it.
            points.push_back({points.back().x, points.back().y + 1});
        }
        dc->Polyline(points.data(), static_cast<int>(points.size()));
    }
    // The local pen must be out of the device context before its destructor deletes it.
    dc->SelectObject(old);
}

void CTplCurveShaped::Draw(int size, CDC* dc, const CViewTransform& view) {
    if (!IsVisible() || !dc) return;
    // UpdateScreenCache does not look at the dirty flags, so stale geometry has to be announced
    // here or the old points would be drawn again.
    if (IsDirty(size) || IsTrimDirty(size)) InvalidateScreen();
    UpdateScreenCache(size, view);
    DrawScreen(dc, GetPaletteColor(GetColor()), 0);
    // Points of another size must not remain, or the next base draw with the same view would show
    // them.
    if (size != GetStyle()->GetBaseSizeIndex()) InvalidateScreen();
}

void CTplCurveShaped::DrawHighlight(int size, CDC* dc, const CViewTransform& view) {
    if (!IsVisible() || !dc) return;
    if (IsDirty(size) || IsTrimDirty(size)) InvalidateScreen();
    UpdateScreenCache(size, view);
    const CPen* current = dc->GetCurrentPen();
    // Takes its colour from the pen the caller selected, black if there is none, and always goes
    // through a single Polyline call.
    DrawScreen(dc, current ? current->GetColor() : COLORREF(0), 1);
    if (size != GetStyle()->GetBaseSizeIndex()) InvalidateScreen();
}

// Shows the whole line even where it is cut or hidden, followed by the points that define it. It
// converts the points itself and leaves the screen cache untouched.
void CTplCurveShaped::DrawHighlightAll(int size, CDC* dc, const CViewTransform& view) {
    if (!dc) return;
    const CPen* current = dc->GetCurrentPen();
    const COLORREF colour = current ? current->GetColor() : COLORREF(0);
    CPointList full;
    if (BuildPolyline(size, full) && !full.IsEmpty()) {
        std::vector<CPoint> points;
        points.reserve(static_cast<std::size_t>(full.GetCount()) + 1);
        for (const CPoint& p : full) points.push_back(view.ModelToScreen(p));
        if (ClosesShown()) points.push_back(points.front());
        CPen pen(GetDrawnLineType(), 1, colour);
        CPen* old = dc->SelectObject(&pen);
        dc->Polyline(points.data(), static_cast<int>(points.size()));
        dc->SelectObject(old);
    }
    CPen solid(PS_SOLID, 1, colour);
    // Stays selected while the points draw themselves, since they are handed no colour of their
    // own.
    CPen* old = dc->SelectObject(&solid);
    std::vector<CTplPoint*> defining;
    GetPoints(defining);
    for (CTplPoint* p : defining)
        if (p) p->DrawHighlightAll(size, dc, view);
    dc->SelectObject(old);
}

void CTplCurveShaped::Plot(int size, CPlotJob* job, const CViewTransform& view) {
    if (!IsVisible() || !job) return;
    const int type = GetDrawnLineType();
    // The setting is kept in hundredths: 25 gives a width of 0.25.
    job->SetPen(job->GetCurrentPen(), type, g_TplSettings.plotPenWidth / 100.0, GetPlotDashLength(type));
    job->SetPenColor(job->GetCurrentPen(), GetPaletteColor(GetColor()));
    CPointList shown;
    if (!GetPolyline(size, shown) || shown.IsEmpty()) return;
    std::vector<CPoint> points;
    points.reserve(static_cast<std::size_t>(shown.GetCount()) + 1);
    for (const CPoint& p : shown) points.push_back(view.ModelToScreen(p));
    if (ClosesShown()) points.push_back(points.front());
    job->Polyline(points.data(), static_cast<int>(points.size()));
}

namespace {

// Both outputs are optional and are written only on a hit.
int HitPolyline(const CPointList& list, int x, int y, double tolerance, CPoint* nearest, double* distance) {
    CPoint at;
    double d = 0.0;
    POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
    if (!LocateOnPolyline(list, tolerance, x, y, at, d, segStart, vertex, segEnd)) return 0;
    if (nearest) *nearest = at;
    if (distance) *distance = d;
    return 1;
}

}  // namespace

// Tests the whole line, hidden or not. The list of a closed curve does not repeat its first point,
// so it is added to make the closing segment hittable.
int CTplCurveShaped::HitTest(int x, int y, double tolerance, int size, CPoint* nearest, double* distance) {
    CPointList full;
    BuildPolyline(size, full);
    if (IsClosed() && !full.IsEmpty()) full.AddTail(CPoint(full.GetHead()));
    return HitPolyline(full, x, y, tolerance, nearest, distance);
}

// Tests only what can be seen: nothing for a hidden curve, the full loop when it is shown closed,
// otherwise the cut part.
int CTplCurveShaped::HitTestShown(int x, int y, double tolerance, int size, CPoint* nearest, double* distance) {
    if (!IsVisible()) return 0;
    CPointList shown;
    if (ClosesShown()) {
        BuildPolyline(size, shown);
        if (!shown.IsEmpty()) shown.AddTail(CPoint(shown.GetHead()));
    } else {
        GetPolyline(size, shown);
    }
    return HitPolyline(shown, x, y, tolerance, nearest, distance);
}

// ---- The cut of the shown part.

void CTplCurveOpen::CutShown(int size, const CPointList& full, CPointList& shown) {
    CTplPoint* start = nullptr;
    CTplPoint* end = nullptr;
    GetEndPoints(start, end);
    CPoint a, b;
    // The tests stop at the first failure: both end points must be set, both need a position in
    // this size, and the extraction must succeed.
    if (start && end && start->GetPosition(size, a) && end->GetPosition(size, b) &&
        ExtractOpenPart(GetStyle()->GetScale(), full, a.x, a.y, b.x, b.y, shown))
        return;
    // Without a usable cut the whole line is shown, so a missing end point never makes the curve
    // vanish.
    shown = full;
}

void CTplCurveClosed::CutShown(int size, const CPointList& full, CPointList& shown) {
    CTplPoint* start = nullptr;
    CTplPoint* end = nullptr;
    GetEndPoints(start, end);
    CPoint a, b;
    if (start && end && start->GetPosition(size, a) && end->GetPosition(size, b) &&
        ExtractClosedPartForward(GetStyle()->GetScale(), full, a.x, a.y, b.x, b.y, shown))
        return;
    // Same fallback as for open curves. It also replaces anything a failed extraction may have
    // left in shown.
    shown = full;
}
