/*
 * Builds and maintains four circular curves of a template: an arc and a circle through three
 * points, and an arc and a circle about a centre. A shared template holds the defining points,
 * trims and source curve, and does picking, storing and relinking; the concrete classes add their
 * definition and ComputePolyline. ComputePolyline asks the points for their positions at a size,
 * samples the curve and, at the base size, leaves the centre and radius with SetRing, which hit
 * tests read to reject far points early. Load and CopyFrom fill only indices, so LinkReferences
 * must run before the pointers are used. CreatePartCurves turns the stretches registered on a
 * curve into new curves added to the style.
 */
#include "template/curves/TplCurveRound.h"
#include "template/curves/TplCurveGrading.h"

#include "template/TplStyle.h"
#include "template/points/TplPoint.h"
#include "template/points/TplPointConstructions.h"
#include "template/points/TplPointCurveVertex.h"

#include "geometry/Distances.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cmath>

namespace {

// Every chord within half a model unit of the circle.
constexpr double kRoundTolerance = 0.5;
// How near a trim or defining point must be to the shown curve to be picked on it.
constexpr double kOnShownTolerance = 5.0;
constexpr double kTwoPi = 6.28318530718;

// Positions asked in turn; after the first failure nothing more is asked.
int PositionsInTurn(std::initializer_list<std::pair<CTplPoint*, CPoint*>> points, int size) {
    // Points asked before a failure have already written their outputs. The callers therefore pass
    // locals and copy them to their own results only after a return of 1.
    for (const auto& [point, out] : points)
        if (!point || !point->GetPosition(size, *out)) return 0;
    return 1;
}

}  // namespace

// ---- What the four share ------------------------------------------------------

template <class Shape, int N, int A, int B, int F>
int CTplRoundCurve<Shape, N, A, B, F>::HasAllPoints() const {
    return std::all_of(m_apPoints.begin(), m_apPoints.end(), [](const CTplPoint* p) { return p != nullptr; }) ? 1 : 0;
}

// F is the first slot that lies on the curve: 0 for the curves through three points, 1 for those
// about a centre. With F at 1 the centre in slot 0 stays out of GetPoints, picking and locating,
// though it remains a reference.
template <class Shape, int N, int A, int B, int F>
std::vector<CTplPoint*> CTplRoundCurve<Shape, N, A, B, F>::OnCurvePoints() const {
    return {m_apPoints.begin() + F, m_apPoints.end()};
}

template <class Shape, int N, int A, int B, int F>
void CTplRoundCurve<Shape, N, A, B, F>::Define(const std::array<CTplPoint*, N>& points, CTplPoint* start,
                                               CTplPoint* end, CTplCurve* source, int untrimmed) {
    m_apPoints = points;
    m_pSourceCurve = source;
    this->SetTrims(start, end, untrimmed);
    // Trims and defining points feed different cached results, so both marks are set once the new
    // values are in place; the next request then builds from the new definition.
    this->MarkTrimDirty(-1);
    this->MarkDirty(-1);
}

// Hiding a curve also drops its trims: they go back to the ends in slots A and B with the
// untrimmed flag set, so a curve shown again comes back whole. LoadIndices applies the same rule
// to a hidden curve in a record. Showing leaves the trims alone.
template <class Shape, int N, int A, int B, int F>
void CTplRoundCurve<Shape, N, A, B, F>::SetVisible(int visible) {
    Shape::SetVisible(visible);
    if (visible) return;
    this->SetTrims(m_apPoints[A], m_apPoints[B], 1);
    this->MarkTrimDirty(-1);
}

// Lists the defining points only, one entry for each filled slot, so a point used in two slots
// appears twice. Trim points and the source curve are not in the list, although RefersTo does
// answer for trim points.
template <class Shape, int N, int A, int B, int F>
int CTplRoundCurve<Shape, N, A, B, F>::GetReferences(std::vector<CTplElement*>& out) const {
    out.clear();
    for (CTplPoint* p : m_apPoints)
        if (p) out.push_back(p);
    return 1;
}

template <class Shape, int N, int A, int B, int F>
int CTplRoundCurve<Shape, N, A, B, F>::RefersTo(const CTplElement* e) const {
    // Null has to be answered before the search, because an empty slot in m_apPoints would
    // otherwise compare equal to it and report a reference.
    if (!e || this->IsTrimPoint(e)) return e ? 1 : 0;
    return std::find(m_apPoints.begin(), m_apPoints.end(), e) != m_apPoints.end() ? 1 : 0;
}

template <class Shape, int N, int A, int B, int F>
void CTplRoundCurve<Shape, N, A, B, F>::ReplaceReference(CTplElement* oldElement, CTplElement* newElement) {
    // Without this return a null old element would match each empty slot and fill it with the
    // replacement.
    if (!oldElement) return;
    // A replacement of another kind leaves no reference.
    auto* point = dynamic_cast<CTplPoint*>(newElement);
    int changed = 0;
    // The loop runs on after a match because one point may fill several slots.
    for (CTplPoint*& p : m_apPoints)
        if (p == oldElement) {
            p = point;
            changed = 1;
        }
    CTplPoint* start = nullptr;
    CTplPoint* end = nullptr;
    this->GetEndPoints(start, end);
    if (start == oldElement || end == oldElement) {
        // The untrimmed flag is carried over as it was: when a trim coincides with a defining end,
        // the loop above has already put the same replacement in that slot, so the two still
        // agree.
        this->SetTrims(start == oldElement ? point : start, end == oldElement ? point : end, this->IsUntrimmed());
        this->MarkTrimDirty(-1);
        changed = 1;
    }
    // A replaced source curve does not set `changed`, since the source takes no part in the
    // geometry; on its own it causes no propagation.
    if (m_pSourceCurve == oldElement) m_pSourceCurve = dynamic_cast<CTplCurve*>(newElement);
    if (changed && this->GetStyle()) this->GetStyle()->PropagateChange(this, 1);
}

// Second phase after LoadIndices or CopyFrom, which leave only indices behind. The style's points
// and curves must already stand at the places those indices name. An index that leads to no curve,
// or to an element of another kind, leaves the source null.
template <class Shape, int N, int A, int B, int F>
void CTplRoundCurve<Shape, N, A, B, F>::LinkReferences() {
    const CTplStyle* style = this->GetStyle();
    for (int i = 0; i < N; ++i) m_apPoints[static_cast<std::size_t>(i)] = style->GetPointAt(m_anPointIndices[static_cast<std::size_t>(i)]);
    m_pSourceCurve = dynamic_cast<CTplCurve*>(style->GetCurveAt(m_nSourceCurveIndex));
    this->LinkTrims();
}

// The order head, points, extra fields, source, trims is the record format. LoadIndices reads the
// same sequence, so a change here needs the matching change there.
template <class Shape, int N, int A, int B, int F>
int CTplRoundCurve<Shape, N, A, B, F>::Store(CArchive& ar) const {
    const CTplStyle* style = this->GetStyle();
    this->StoreCurveHead(ar, 0);
    for (const CTplPoint* p : m_apPoints) ar << style->GetElementIndex(p);
    // Hook for fields of one kind only: the arc about a centre writes its direction here, and its
    // Load reads it back at the same place through the `between` callback.
    StoreBetween(ar);
    ar << style->GetElementIndex(m_pSourceCurve);
    this->StoreTrimIndices(ar);
    return 1;
}

// Copies a definition as indices counted in the source's style, not as pointers. m_apPoints and
// the trim pointers keep their old values until LinkReferences runs, and the indices then have to
// mean the corresponding elements in this curve's own style.
template <class Shape, int N, int A, int B, int F>
void CTplRoundCurve<Shape, N, A, B, F>::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplRoundCurve*>(source);
    if (!from || from->GetSubKind() != this->GetSubKind()) return;
    const CTplStyle* style = from->GetStyle();
    // SetVisible would not do here: for a hidden source it would reset the trims from this curve's
    // m_apPoints, which still hold the pointers from before the copy.
    this->SetVisibleFlag(from->IsVisible());
    this->SetColor(from->GetColor());
    this->SetLineType(from->GetLineType());
    this->SetPenWidth(from->GetPenWidth());
    for (std::size_t i = 0; i < m_apPoints.size(); ++i) m_anPointIndices[i] = style->GetElementIndex(from->m_apPoints[i]);
    CopyBetween(*from);
    m_nSourceCurveIndex = style->GetElementIndex(from->m_pSourceCurve);
    CTplPoint* start = nullptr;
    CTplPoint* end = nullptr;
    from->GetEndPoints(start, end);
    this->m_nTrimStartIndex = style->GetElementIndex(start);
    this->m_nTrimEndIndex = style->GetElementIndex(end);
    // Decided from the indices because the pointers are not linked yet; slots A and B hold the
    // ends of the whole curve.
    this->SetUntrimmed(Whole(this->m_nTrimStartIndex, this->m_nTrimEndIndex, m_anPointIndices[A], m_anPointIndices[B]));
    this->MarkDirty(-1);
}

template <class Shape, int N, int A, int B, int F>
void CTplRoundCurve<Shape, N, A, B, F>::MarkReferencesUsed() {
    Shape::MarkReferencesUsed();
    for (CTplPoint* p : m_apPoints)
        if (p) p->SetUsed(1);
    if (m_pSourceCurve) m_pSourceCurve->SetUsed(1);
}

template <class Shape, int N, int A, int B, int F>
void CTplRoundCurve<Shape, N, A, B, F>::RegisterWithReferences() {
    Shape::RegisterWithReferences();
    for (CTplPoint* p : m_apPoints)
        if (p) p->AddDependant(this);
    if (m_pSourceCurve) m_pSourceCurve->AddDependant(this);
}

// Shared reader for the four kinds; `between` reads whatever the kind stores between its point
// indices and the source index, and does nothing for three of them. Only indices are filled in.
template <class Shape, int N, int A, int B, int F>
template <class Between>
void CTplRoundCurve<Shape, N, A, B, F>::LoadIndices(CArchive& ar, Between between) {
    this->LoadCurveHead(ar, 0);
    for (int& index : m_anPointIndices) ar >> index;
    between(ar);
    ar >> m_nSourceCurveIndex;
    this->LoadTrimIndices(ar);
    const int a = m_anPointIndices[A];
    const int b = m_anPointIndices[B];
    // The stored trims are still read, to keep the archive in step, but a hidden curve then takes
    // its whole extent instead, as SetVisible(0) would give it.
    if (!this->IsVisible()) {
        this->m_nTrimStartIndex = a;
        this->m_nTrimEndIndex = b;
    }
    this->SetUntrimmed(Whole(this->m_nTrimStartIndex, this->m_nTrimEndIndex, a, b));
}

// The untrimmed flag is derived from the trims, so it is worked out again whenever they are set
// here. ShownCandidates relies on it to skip its search along the polyline.
template <class Shape, int N, int A, int B, int F>
void CTplRoundCurve<Shape, N, A, B, F>::SetEndPoints(CTplPoint* start, CTplPoint* end) {
    Shape::SetEndPoints(start, end);
    this->SetUntrimmed(WholeByPointers(start, end));
}

template <class Shape, int N, int A, int B, int F>
void CTplRoundCurve<Shape, N, A, B, F>::GetPoints(std::vector<CTplPoint*>& out) const {
    out = OnCurvePoints();
}

// The closed kinds have A equal to B, so first and last come back as the same point: slot 0 for
// the circle through three points, slot 1 for the circle about a centre.
template <class Shape, int N, int A, int B, int F>
void CTplRoundCurve<Shape, N, A, B, F>::GetFirstLastPoints(CTplPoint*& first, CTplPoint*& last) const {
    first = m_apPoints[A];
    last = m_apPoints[B];
}

// Trims and defining points are matched by identity; any other point is asked itself whether it
// lies on this curve. The centre of an arc or circle gets no match from the defining points, as
// OnCurvePoints leaves it out.
template <class Shape, int N, int A, int B, int F>
int CTplRoundCurve<Shape, N, A, B, F>::HasPointOnCurve(const CTplElement* e) const {
    if (!e) return 0;
    if (this->IsTrimPoint(e)) return 1;
    for (const CTplPoint* p : OnCurvePoints())
        if (p == e) return 1;
    const auto* point = dynamic_cast<const CTplPoint*>(e);
    return point && point->IsOnCurve(this) ? 1 : 0;
}

// Cheap rejection before the full hit test. A result of 1 means the place is too far from the
// circle; 0 means only that the full test must decide. It works for the base size alone, because
// the ring is kept for no other size.
template <class Shape, int N, int A, int B, int F>
int CTplRoundCurve<Shape, N, A, B, F>::OffTheRing(int x, int y, double tolerance, int size) {
    const CTplStyle* style = this->GetStyle();
    if (!style || size != style->GetBaseSizeIndex()) return 0;
    // The ring is a by-product of building the base-size polyline, so a dirty curve is rebuilt
    // before the centre and radius are read. The scratch list itself is thrown away.
    if (this->IsDirty(size)) {
        CPointList scratch;
        this->BuildPolyline(size, scratch);
    }
    // Three points that make no circle give no ring.
    if (F == 0 && m_nBaseRadius <= 0) return 0;
    const double dx = static_cast<double>(m_ptBaseCentre.x) - x;
    const double dy = static_cast<double>(m_ptBaseCentre.y) - y;
    const double d2 = dx * dx + dy * dy;
    // The clamp matters for small circles: with radius 3 and tolerance 5 the inner limit would be
    // -2, and its square 4 would wrongly reject places near the centre. With radius 100 and
    // tolerance 5 only squared distances from 9025 to 11025 go on to the full test.
    const double inner = std::max(0.0, m_nBaseRadius - tolerance);
    const double outer = m_nBaseRadius + tolerance;
    return inner * inner > d2 || d2 > outer * outer ? 1 : 0;
}

template <class Shape, int N, int A, int B, int F>
int CTplRoundCurve<Shape, N, A, B, F>::HitTest(int x, int y, double tolerance, int size, CPoint* nearest,
                                               double* distance) {
    if (OffTheRing(x, y, tolerance, size)) return 0;
    return Shape::HitTest(x, y, tolerance, size, nearest, distance);
}

template <class Shape, int N, int A, int B, int F>
int CTplRoundCurve<Shape, N, A, B, F>::HitTestShown(int x, int y, double tolerance, int size, CPoint* nearest,
                                                    double* distance) {
    if (OffTheRing(x, y, tolerance, size)) return 0;
    return Shape::HitTestShown(x, y, tolerance, size, nearest, distance);
}

template <class Shape, int N, int A, int B, int F>
std::vector<CTplPoint*> CTplRoundCurve<Shape, N, A, B, F>::PickCandidates() const {
    return OnCurvePoints();
}

// Picks the nearest candidate that is hit; on equal distances the earlier one wins. With fixedOnly
// set only fixed points count. Null candidates are passed over, either output may be null, and
// neither is written when nothing is hit.
template <class Shape, int N, int A, int B, int F>
int CTplRoundCurve<Shape, N, A, B, F>::PickAmong(const std::vector<CTplPoint*>& candidates, int fixedOnly, int shown,
                                                 int x, int y, double tolerance, int size, CTplElement** point,
                                                 double* distance) {
    CTplPoint* best = nullptr;
    double bestDistance = 0.0;
    for (CTplPoint* p : candidates) {
        if (!p || (fixedOnly && !p->IsFixed())) continue;
        // On the shown stretch an invisible point gives no handle unless it is a trim, so the ends
        // of the stretch can still be taken hold of.
        if (shown && fixedOnly && !p->IsVisible() && !this->IsTrimPoint(p)) continue;
        double d = 0.0;
        if (!p->HitTest(x, y, tolerance, size, nullptr, &d)) continue;
        if (!best || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    if (!best) return 0;
    if (point) *point = best;
    if (distance) *distance = bestDistance;
    return 1;
}

namespace {

// The vertex index of p on the polyline within the tolerance, inserted as a
// vertex when it falls inside a segment (the segment from the last vertex
// back to the first counts for a closed one); -1 when p is not on it.
int PlaceOnPolyline(std::vector<CPoint>& polyline, const CPoint& p, int closed) {
    // An exact vertex is looked for first, so a point already on the polyline gets its index
    // without a duplicate being inserted.
    for (std::size_t i = 0; i < polyline.size(); ++i)
        if (polyline[i] == p) return static_cast<int>(i);
    const std::size_t n = polyline.size();
    const std::size_t segments = closed ? n : (n > 0 ? n - 1 : 0);
    int best = -1;
    double bestDistance = 0.0;
    for (std::size_t i = 0; i < segments; ++i) {
        const CPoint& a = polyline[i];
        // The modulo joins the last vertex to the first for a closed polyline. An empty polyline
        // has no segments, so this is not reached with n at 0.
        const CPoint& b = polyline[(i + 1) % n];
        CPoint foot;
        double d = 0.0;
        if (NearestPointOnSegment(a.x, a.y, b.x, b.y, kOnShownTolerance, p.x, p.y, foot, d) &&
            (best < 0 || d < bestDistance)) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    if (best < 0) return -1;
    // The point itself goes in, not its foot on the segment, so a later search by exact position
    // finds it. On the closing segment of four vertices `best` is 3 and the point is appended as
    // vertex 4.
    polyline.insert(polyline.begin() + best + 1, p);
    return best + 1;
}

}  // namespace

template <class Shape, int N, int A, int B, int F>
std::vector<CTplPoint*> CTplRoundCurve<Shape, N, A, B, F>::ShownCandidates() {
    // A whole curve needs no search: each point on it is also on the shown stretch.
    if (this->IsUntrimmed()) return OnCurvePoints();
    CTplPoint* start = nullptr;
    CTplPoint* end = nullptr;
    this->GetEndPoints(start, end);
    const int base = this->GetStyle()->GetBaseSizeIndex();
    std::vector<CTplPoint*> candidates{start};
    if (N == 2) {
        // A circle about its centre: its point when it lies on the shown part.
        CPointList shown;
        this->GetPolyline(base, shown);
        CTplPoint* p = m_apPoints[1];
        CPoint at, snapped;
        double d = 0.0;
        POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
        if (p && p->GetPosition(base, at) &&
            LocateOnPolyline(shown, kOnShownTolerance, at.x, at.y, snapped, d, segStart, vertex, segEnd))
            candidates.push_back(p);
        candidates.push_back(end);
        return candidates;
    }
    // The defining points strictly between the trims along the base-size
    // polyline: an arc's whichever trim comes first, a circle's walked
    // forwards from the start round to the end.
    CPointList full;
    // The full curve is used rather than the shown part, because both trims and the points between
    // them are located by index on the same polyline.
    this->BuildPolyline(base, full);
    std::vector<CPoint> polyline = PointListToVector(full);
    CPoint a, b;
    // A trim that is missing, has no position or does not lie on the curve leaves no candidates,
    // so nothing is picked on the shown stretch.
    if (!start || !end || !start->GetPosition(base, a) || !end->GetPosition(base, b)) return {};
    const int closed = this->IsClosed();
    int from = PlaceOnPolyline(polyline, a, closed);
    if (from < 0) return {};
    const std::size_t before = polyline.size();
    const int to = PlaceOnPolyline(polyline, b, closed);
    if (to < 0) return {};
    // An insertion before the start's place moves it on.
    if (polyline.size() > before && to <= from) ++from;
    const int n = static_cast<int>(polyline.size());
    for (CTplPoint* p : OnCurvePoints()) {
        CPoint at;
        if (!p || p == start || p == end || !p->GetPosition(base, at)) continue;
        // The match is exact, so a defining point that is not itself a vertex of the polyline is
        // left out.
        const auto found = std::find(polyline.begin(), polyline.end(), at);
        if (found == polyline.end()) continue;
        const int k = static_cast<int>(found - polyline.begin());
        bool between = false;
        if (!closed) {
            between = k > std::min(from, to) && k < std::max(from, to);
        } else {
            // Counts forwards round the ring from the start. With n 10, from 8 and to 3 the span
            // is 5: vertex 1 has offset 3 and lies between, vertex 5 has offset 7 and does not.
            // Equal trims give span 0, so nothing lies between.
            const int span = (to - from + n) % n;
            const int offset = (k - from + n) % n;
            between = offset > 0 && offset < span;
        }
        if (between) candidates.push_back(p);
    }
    candidates.push_back(end);
    return candidates;
}

// Handles are the fixed points only; PickDefiningPoint runs the same search with that filter off.
template <class Shape, int N, int A, int B, int F>
int CTplRoundCurve<Shape, N, A, B, F>::PickHandle(int x, int y, double tolerance, int size, CTplElement** point,
                                                  double* distance) {
    return PickAmong(PickCandidates(), 1, 0, x, y, tolerance, size, point, distance);
}

template <class Shape, int N, int A, int B, int F>
int CTplRoundCurve<Shape, N, A, B, F>::PickDefiningPoint(int x, int y, double tolerance, int size,
                                                         CTplElement** point, double* distance) {
    return PickAmong(PickCandidates(), 0, 0, x, y, tolerance, size, point, distance);
}

// A hidden curve has no shown stretch and gives 0 before any polyline is built. Otherwise the
// candidates are the trims and what lies between them, where PickHandle takes the points of the
// whole curve.
template <class Shape, int N, int A, int B, int F>
int CTplRoundCurve<Shape, N, A, B, F>::PickHandleShown(int x, int y, double tolerance, int size, CTplElement** point,
                                                       double* distance) {
    if (!this->IsVisible()) return 0;
    return PickAmong(ShownCandidates(), 1, 1, x, y, tolerance, size, point, distance);
}

template <class Shape, int N, int A, int B, int F>
int CTplRoundCurve<Shape, N, A, B, F>::PickDefiningPointShown(int x, int y, double tolerance, int size,
                                                              CTplElement** point, double* distance) {
    if (!this->IsVisible()) return 0;
    return PickAmong(ShownCandidates(), 0, 1, x, y, tolerance, size, point, distance);
}

// Finds the foot of a place on the whole curve at a size and the defining points around it. The
// trims play no part. A missing defining point or a miss returns 0 with the outputs untouched.
template <class Shape, int N, int A, int B, int F>
int CTplRoundCurve<Shape, N, A, B, F>::LocateOnCurve(int size, double tolerance, int x, int y, CPoint& foot,
                                                     double& distance, CTplPoint*& before, CTplPoint*& at,
                                                     CTplPoint*& after) {
    const std::vector<CTplPoint*> defining = OnCurvePoints();
    if (std::find(defining.begin(), defining.end(), nullptr) != defining.end()) return 0;
    std::vector<CPoint> positions(defining.size());
    for (std::size_t i = 0; i < defining.size(); ++i) defining[i]->GetPosition(size, positions[i]);
    CPointList full;
    this->BuildPolyline(size, full);
    CPoint snapped;
    double d = 0.0;
    POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
    const int closed = this->IsClosed();
    const int hit = closed ? LocateOnClosedPolyline(full, tolerance, x, y, snapped, d, segStart, vertex, segEnd)
                           : LocateOnPolyline(full, tolerance, x, y, snapped, d, segStart, vertex, segEnd);
    if (!hit) return 0;
    foot = snapped;
    distance = d;
    const std::size_t n = defining.size();
    if (n == 1) {
        // A circle about its centre: its one point before and after.
        before = after = defining.front();
        at = vertex && full.GetAt(vertex) == positions.front() ? defining.front() : nullptr;
        return 1;
    }
    // The point after defining point i, or n when an open curve has none.
    auto next = [&](std::size_t i) { return i + 1 < n ? i + 1 : (closed ? 0 : n); };
    at = nullptr;
    std::size_t beforeAt = 0;
    std::size_t cursor = 0;
    // Walks the vertices ahead of the located segment; `cursor` is the defining point expected
    // next and `beforeAt` the last one met. With the points at vertices 0, 6 and 12 and the
    // segment starting at vertex 8, the walk meets the first two, so `beforeAt` is 1 and `cursor`
    // 2. On an open curve `cursor` stays on the last point; on a closed one it wraps to 0.
    for (POSITION p = full.GetHeadPosition(); p && p != segStart;) {
        if (full.GetNext(p) == positions[cursor]) {
            beforeAt = cursor;
            cursor = next(cursor) < n ? next(cursor) : cursor;
        }
    }
    before = defining[beforeAt];
    const CPoint xy(x, y);
    std::size_t afterAt = next(beforeAt);
    // `at` needs the asked coordinates themselves to equal a defining position; a place that
    // merely snaps to that vertex leaves it null.
    if (vertex && xy == positions[cursor]) {
        at = defining[cursor];
        afterAt = next(cursor) < n ? next(cursor) : cursor;
    } else if (vertex && xy == positions[beforeAt]) {
        at = before;
        afterAt = next(beforeAt) < n ? next(beforeAt) : beforeAt;
    }
    // On an open curve no point follows the last one, and `after` then keeps the caller's value.
    if (afterAt < n) after = defining[afterAt];
    return 1;
}

// The member definitions stand in this source file, so each combination in use is instantiated
// here. The numbers are the count of points, the slots of the two ends and the first slot on the
// curve: 3, 1, 2, 1 is the arc about a centre, with the centre in slot 0 and its ends in slots 1
// and 2.
template class CTplRoundCurve<CTplCurveOpen, 3, 0, 2, 0>;
template class CTplRoundCurve<CTplCurveClosed, 3, 0, 0, 0>;
template class CTplRoundCurve<CTplCurveOpen, 3, 1, 2, 1>;
template class CTplRoundCurve<CTplCurveClosed, 2, 1, 1, 1>;

namespace {

// The three points' positions at the size, each asked whatever the others
// answer; 0 when one is missing or fails.
int ThreePositions(const std::array<CTplPoint*, 3>& points, int size, CPoint& p1, CPoint& p2, CPoint& p3) {
    int ok = 1;
    CPoint* out[3] = {&p1, &p2, &p3};
    // The call stands to the left of `&& ok`, so it still runs after an earlier failure. Swapping
    // the operands would stop asking at the first one.
    for (std::size_t i = 0; i < 3; ++i) ok = (points[i] && points[i]->GetPosition(size, *out[i])) && ok;
    return ok;
}

// The outputs are zeroed first and filled only on success, so a caller sees a zero centre and
// radius when a point is missing or the three make no circle. The radius is handed out without its
// sign.
int CentreOfThree(const std::array<CTplPoint*, 3>& points, int size, CPoint& centre, int& radius) {
    CPoint p1, p2, p3;
    centre = {};
    radius = 0;
    if (!PositionsInTurn({{points[0], &p1}, {points[1], &p2}, {points[2], &p3}}, size)) return 0;
    CPoint c;
    int r = 0;
    if (!CircleFrom3Points(p1, p2, p3, c, r)) return 0;
    centre = c;
    radius = std::abs(r);
    return 1;
}

}  // namespace

// ---- Through three points -----------------------------------------------------

// Builds one size of a three-point curve: the sampled arc or circle, else
// the three points at the base size and the base size's curve elsewhere.
template <class Curve, class Sample>
int ThreePointPolyline(Curve& curve, const std::array<CTplPoint*, 3>& points, int size, CPointList& out,
                       Sample sample) {
    const int base = curve.GetStyle()->GetBaseSizeIndex();
    // A point that links to none gives no geometry.
    if (std::find(points.begin(), points.end(), nullptr) != points.end()) {
        // Another size borrows the base curve but still returns 0. The call cannot loop, since at
        // the base size this branch builds nothing.
        if (size != base) curve.BuildPolyline(base, out);
        return 0;
    }
    CPoint p1, p2, p3;
    ThreePositions(points, size, p1, p2, p3);
    if (size == base) {
        CPoint centre;
        int radius = 0;
        const int circle = CircleFrom3Points(p1, p2, p3, centre, radius);
        // Set before sampling, so the ring matches the current points even when the sampler gives
        // up. Radius 0 records that there is no circle, and OffTheRing tests for it and leaves the
        // decision to the full hit test.
        curve.SetRing(centre, circle ? std::abs(radius) : 0);
    }
    if (sample(p1, p2, p3, out)) return 1;
    if (size == base) {
        // Whatever the sampler left behind is cleared, and the curve becomes two straight segments
        // through its points, so it can still be seen and picked.
        out.RemoveAll();
        out.AddTail(p1);
        out.AddTail(p2);
        out.AddTail(p3);
    } else {
        curve.BuildPolyline(base, out);
    }
    return 1;
}

template <class Shape, int B>
void CTplThreePointCurve<Shape, B>::GetDefinition(CTplPoint*& first, CTplPoint*& middle, CTplPoint*& last,
                                                  CTplPoint*& trimStart, CTplPoint*& trimEnd) const {
    first = this->m_apPoints[0];
    middle = this->m_apPoints[1];
    last = this->m_apPoints[2];
    this->GetEndPoints(trimStart, trimEnd);
}

template <class Shape, int B>
int CTplThreePointCurve<Shape, B>::GetCentreAndRadius(int size, CPoint& centre, int& radius) {
    return CentreOfThree(this->m_apPoints, size, centre, radius);
}

template <class Shape, int B>
int CTplThreePointCurve<Shape, B>::Load(CArchive& ar) {
    this->LoadIndices(ar, [](CArchive&) {});
    return 1;
}

// First half of a pair with RedistributeVertices: call it before the points move, since it records
// where they stand at the base size. An empty slot is recorded as a zero position.
template <class Shape, int B>
void CTplThreePointCurve<Shape, B>::SaveVertexPositions() {
    const int base = this->GetStyle()->GetBaseSizeIndex();
    for (std::size_t i = 0; i < 3; ++i) {
        m_aptSavedPositions[i] = {};
        if (this->m_apPoints[i]) this->m_apPoints[i]->GetPosition(base, m_aptSavedPositions[i]);
    }
    m_bPositionsSaved = 1;
}

template <class Shape, int B>
int CTplThreePointCurve<Shape, B>::RedistributeVertices() {
    if (!m_bPositionsSaved) return 0;
    // One save serves one redistribution; the flag is dropped at once, so a second call without a
    // new save returns 0 and moves nothing.
    m_bPositionsSaved = 0;
    CTplStyle* style = this->GetStyle();
    const int base = style->GetBaseSizeIndex();
    const std::vector<CPoint> old(m_aptSavedPositions.begin(), m_aptSavedPositions.end());
    std::vector<CPoint> now(3);
    std::vector<int> follows(3, 1);
    for (std::size_t i = 0; i < 3; ++i) {
        CTplPoint* p = this->m_apPoints[i];
        if (!p) continue;
        p->GetPosition(base, now[i]);
        // Only a fixed point whose sub-kind is not 38 keeps the place it now has. The others are
        // marked as followers, and InterpolateFreePoints works out their places from the old and
        // new positions.
        follows[i] = p->IsFixed() && p->GetSubKind() != 38 ? 0 : 1;
    }
    InterpolateFreePoints(old, now, follows);
    const std::vector<CTplPoint*> points(this->m_apPoints.begin(), this->m_apPoints.end());
    return SetRedistributedPlaces(this, points, now, 1);
}

template class CTplThreePointCurve<CTplCurveOpen, 2>;
template class CTplThreePointCurve<CTplCurveClosed, 0>;

CTplCurveArc3P::CTplCurveArc3P(CTplStyle* style, WORD color, int lineType, int penWidth)
    : CTplThreePointCurve(3, style, color, lineType, penWidth) {}

CTplCurveArc3P::CTplCurveArc3P(CTplStyle* style, WORD color, int lineType, int penWidth, CTplPoint* first,
                               CTplPoint* middle, CTplPoint* last, CTplPoint* trimStart, CTplPoint* trimEnd,
                               CTplCurve* source)
    : CTplThreePointCurve(3, style, color, lineType, penWidth) {
    // A trim left out falls back to the matching end, so an arc built without trims is whole.
    SetDefinition(first, middle, last, trimStart ? trimStart : first, trimEnd ? trimEnd : last);
    m_pSourceCurve = source;
}

void CTplCurveArc3P::SetDefinition(CTplPoint* first, CTplPoint* middle, CTplPoint* last, CTplPoint* trimStart,
                                   CTplPoint* trimEnd) {
    Define({first, middle, last}, trimStart, trimEnd, m_pSourceCurve, trimStart == first && trimEnd == last);
}

// The copy shares the defining points, trims and source with this arc and is not added to the
// style here. SetVisible comes last because for a hidden arc it resets the trims the constructor
// has just set.
CTplElement* CTplCurveArc3P::Clone() const {
    CTplPoint* start = nullptr;
    CTplPoint* end = nullptr;
    GetEndPoints(start, end);
    auto* copy = new CTplCurveArc3P(GetStyle(), GetColor(), GetLineType(), GetPenWidth(), m_apPoints[0],
                                    m_apPoints[1], m_apPoints[2], start, end, m_pSourceCurve);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplCurveArc3P::ComputePolyline(int size, CPointList& out) {
    return ThreePointPolyline(*this, m_apPoints, size, out, [](const CPoint& a, const CPoint& b, const CPoint& c,
                                                               CPointList& list) {
        return ArcPolylineThrough3Points(a.x, a.y, b.x, b.y, c.x, c.y, list, kRoundTolerance);
    });
}

CTplCurveCircle3P::CTplCurveCircle3P(CTplStyle* style, WORD color, int lineType, int penWidth)
    : CTplThreePointCurve(4, style, color, lineType, penWidth) {}

CTplCurveCircle3P::CTplCurveCircle3P(CTplStyle* style, WORD color, int lineType, int penWidth, CTplPoint* first,
                                     CTplPoint* middle, CTplPoint* last, CTplPoint* trimStart, CTplPoint* trimEnd,
                                     CTplCurve* source)
    : CTplThreePointCurve(4, style, color, lineType, penWidth) {
    SetDefinition(first, middle, last, trimStart ? trimStart : first, trimEnd ? trimEnd : first);
    m_pSourceCurve = source;
}

void CTplCurveCircle3P::SetDefinition(CTplPoint* first, CTplPoint* middle, CTplPoint* last, CTplPoint* trimStart,
                                      CTplPoint* trimEnd) {
    // A closed curve starts and ends at its first point, so both trims on that point mean the
    // whole ring, not an empty stretch.
    Define({first, middle, last}, trimStart, trimEnd, m_pSourceCurve, trimStart == first && trimEnd == first);
}

CTplElement* CTplCurveCircle3P::Clone() const {
    CTplPoint* start = nullptr;
    CTplPoint* end = nullptr;
    GetEndPoints(start, end);
    auto* copy = new CTplCurveCircle3P(GetStyle(), GetColor(), GetLineType(), GetPenWidth(), m_apPoints[0],
                                       m_apPoints[1], m_apPoints[2], start, end, m_pSourceCurve);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplCurveCircle3P::ComputePolyline(int size, CPointList& out) {
    return ThreePointPolyline(*this, m_apPoints, size, out, [](const CPoint& a, const CPoint& b, const CPoint& c,
                                                               CPointList& list) {
        return CirclePolylineThrough3Points(a.x, a.y, b.x, b.y, c.x, c.y, list, kRoundTolerance);
    });
}

// ---- About a centre -----------------------------------------------------------

// Builds one size of a curve about a centre: `sample` from the centre and the
// other positions when they all come, else the base size's curve. At the base
// size the ring is the centre and the distance to the first point on the curve.
template <class Curve, std::size_t M, class Sample>
int CentredPolyline(Curve& curve, const std::array<CTplPoint*, M>& points, int size, CPointList& out,
                    Sample sample) {
    const int base = curve.GetStyle()->GetBaseSizeIndex();
    if (std::find(points.begin(), points.end(), nullptr) != points.end()) {
        if (size != base) curve.BuildPolyline(base, out);
        return 0;
    }
    std::array<CPoint, M> at{};
    int ok = 1;
    // Stops at the first position that fails; the remaining entries stay at zero.
    for (std::size_t i = 0; i < M && ok; ++i) ok = points[i]->GetPosition(size, at[i]);
    if (size == base) curve.SetRing(at[0], PointDistance(at[0], at[1]));
    // The base size samples in either case, because falling back to BuildPolyline(base) from there
    // would lead straight back into this function. The return value still reports the failure.
    if (ok || size == base) {
        sample(at, out);
    } else {
        curve.BuildPolyline(base, out);
    }
    return ok;
}

CTplCurveArc::CTplCurveArc(CTplStyle* style, WORD color, int lineType, int penWidth)
    : CTplRoundCurve(7, style, color, lineType, penWidth) {}

CTplCurveArc::CTplCurveArc(CTplStyle* style, WORD color, int lineType, int penWidth, CTplPoint* centre,
                           CTplPoint* start, CTplPoint* end, int direction, CTplPoint* trimStart, CTplPoint* trimEnd,
                           CTplCurve* source)
    : CTplRoundCurve(7, style, color, lineType, penWidth) {
    SetDefinition(centre, start, end, direction, trimStart ? trimStart : start, trimEnd ? trimEnd : end);
    m_pSourceCurve = source;
}

void CTplCurveArc::SetDefinition(CTplPoint* centre, CTplPoint* start, CTplPoint* end, int direction,
                                 CTplPoint* trimStart, CTplPoint* trimEnd) {
    m_nDirection = direction;
    // Goes through Whole instead of comparing start with start and end with end directly, the same
    // test CopyFrom and LoadIndices use on indices.
    Define({centre, start, end}, trimStart, trimEnd, m_pSourceCurve, Whole<CTplPoint*>(trimStart, trimEnd, start, end));
}

void CTplCurveArc::GetDefinition(CTplPoint*& centre, CTplPoint*& start, CTplPoint*& end, int& direction,
                                 CTplPoint*& trimStart, CTplPoint*& trimEnd) const {
    centre = m_apPoints[0];
    start = m_apPoints[1];
    end = m_apPoints[2];
    direction = m_nDirection;
    GetEndPoints(trimStart, trimEnd);
}

// Centre and start alone fix the radius; the end point is not asked, so it may lie off the circle
// and gives the arc only its closing angle.
int CTplCurveArc::GetCentreAndRadius(int size, CPoint& centre, int& radius) {
    CPoint c, s;
    centre = {};
    radius = 0;
    if (!PositionsInTurn({{m_apPoints[0], &c}, {m_apPoints[1], &s}}, size)) return 0;
    centre = c;
    radius = PointDistance(c, s);
    return 1;
}

CTplElement* CTplCurveArc::Clone() const {
    CTplPoint* start = nullptr;
    CTplPoint* end = nullptr;
    GetEndPoints(start, end);
    auto* copy = new CTplCurveArc(GetStyle(), GetColor(), GetLineType(), GetPenWidth(), m_apPoints[0], m_apPoints[1],
                                  m_apPoints[2], m_nDirection, start, end, m_pSourceCurve);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplCurveArc::Load(CArchive& ar) {
    // The direction sits between the point indices and the source index, the place where
    // StoreBetween writes it.
    LoadIndices(ar, [this](CArchive& a) { a >> m_nDirection; });
    return 1;
}

void CTplCurveArc::StoreBetween(CArchive& ar) const { ar << m_nDirection; }

void CTplCurveArc::CopyBetween(const CTplRoundCurve& source) {
    if (const auto* arc = dynamic_cast<const CTplCurveArc*>(&source)) m_nDirection = arc->m_nDirection;
}

int CTplCurveArc::ComputePolyline(int size, CPointList& out) {
    return CentredPolyline(*this, m_apPoints, size, out, [this](const std::array<CPoint, 3>& at, CPointList& list) {
        const CPoint& c = at[0];
        const CPoint& s = at[1];
        const CPoint& e = at[2];
        const double a1 = GetLineAngle(c, s);
        double a2 = GetLineAngle(c, e);
        // Both angles lie in [0, 2 pi): one turn at most brings them in order.
        if (m_nDirection != 0) {
            if (a1 < a2) a2 -= kTwoPi;
        } else if (a1 > a2) {
            a2 += kTwoPi;
        }
        // The sweep is zero or positive for a non-zero direction and zero or negative for
        // direction 0. With a1 0.5 and a2 6.0, direction 0 keeps a2 and sweeps -5.5; a non-zero
        // direction turns a2 into about -0.283 and sweeps about 0.783.
        ArcPolylineByAngle(c.x, c.y, s.x, s.y, a1 - a2, list, kRoundTolerance);
        // The sampled arc keeps the start's radius, so an end point at another distance from the
        // centre is reached by a last straight segment. A list that already begins at the end
        // point gets nothing added.
        if (list.IsEmpty() || list.GetHead() != e) list.AddTail(e);
    });
}

CTplCurveCircle::CTplCurveCircle(CTplStyle* style, WORD color, int lineType, int penWidth)
    : CTplRoundCurve(8, style, color, lineType, penWidth) {}

CTplCurveCircle::CTplCurveCircle(CTplStyle* style, WORD color, int lineType, int penWidth, CTplPoint* centre,
                                 CTplPoint* point, CTplPoint* trimStart, CTplPoint* trimEnd, CTplCurve* source)
    : CTplRoundCurve(8, style, color, lineType, penWidth) {
    SetDefinition(centre, point, trimStart ? trimStart : point, trimEnd ? trimEnd : point);
    m_pSourceCurve = source;
}

void CTplCurveCircle::SetDefinition(CTplPoint* centre, CTplPoint* point, CTplPoint* trimStart, CTplPoint* trimEnd) {
    Define({centre, point}, trimStart, trimEnd, m_pSourceCurve, trimStart == point && trimEnd == point);
}

void CTplCurveCircle::GetDefinition(CTplPoint*& centre, CTplPoint*& point, CTplPoint*& trimStart,
                                    CTplPoint*& trimEnd) const {
    centre = m_apPoints[0];
    point = m_apPoints[1];
    GetEndPoints(trimStart, trimEnd);
}

int CTplCurveCircle::GetCentreAndRadius(int size, CPoint& centre, int& radius) {
    CPoint c, p;
    centre = {};
    radius = 0;
    if (!PositionsInTurn({{m_apPoints[0], &c}, {m_apPoints[1], &p}}, size)) return 0;
    centre = c;
    radius = PointDistance(c, p);
    return 1;
}

CTplElement* CTplCurveCircle::Clone() const {
    CTplPoint* start = nullptr;
    CTplPoint* end = nullptr;
    GetEndPoints(start, end);
    auto* copy = new CTplCurveCircle(GetStyle(), GetColor(), GetLineType(), GetPenWidth(), m_apPoints[0],
                                     m_apPoints[1], start, end, m_pSourceCurve);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplCurveCircle::Load(CArchive& ar) {
    LoadIndices(ar, [](CArchive&) {});
    return 1;
}

int CTplCurveCircle::ComputePolyline(int size, CPointList& out) {
    return CentredPolyline(*this, m_apPoints, size, out, [](const std::array<CPoint, 2>& at, CPointList& list) {
        CirclePolyline(at[0].x, at[0].y, at[1].x, at[1].y, list, kRoundTolerance);
    });
}

// ---- The parts template pieces use --------------------------------------------

namespace {

using CPointPair = std::pair<CTplPoint*, CTplPoint*>;

// The registered pairs of points, a pair dropped when it occurs again later in the same order.
std::vector<CPointPair> DistinctPairs(const CTplCurve& curve) {
    // The last of equal pairs is kept, and the order within a pair counts: (a,b), (b,a), (a,b)
    // gives (b,a), (a,b). On a closed curve those two are different stretches.
    const std::vector<CPointPair> all = curve.GetPointPartPairs();
    std::vector<CPointPair> pairs;
    for (auto it = all.begin(); it != all.end(); ++it)
        if (std::find(it + 1, all.end(), *it) == all.end()) pairs.push_back(*it);
    return pairs;
}

// The part between a and b cut from the curve's polyline at the size.
int CutPartAt(CTplCurve& curve, int size, CTplPoint* a, CTplPoint* b, CPointList& part) {
    // Cuts from the whole curve, not its shown part, so a stretch need not lie within the trims.
    // Both points must be non-null. On a closed curve the part runs forwards from a to b, so
    // swapping them gives the other side of the ring.
    CPointList full;
    curve.BuildPolyline(size, full);
    CPoint pa, pb;
    a->GetPosition(size, pa);
    b->GetPosition(size, pb);
    const int scale = curve.GetStyle()->GetScale();
    part.RemoveAll();
    return curve.IsClosed() ? ExtractClosedPartForward(scale, full, pa.x, pa.y, pb.x, pb.y, part)
                            : ExtractOpenPart(scale, full, pa.x, pa.y, pb.x, pb.y, part);
}

// The point halfway along a polyline by length.
CPoint HalfwayAlong(const CPointList& part) {
    const double half = PolylineLength(part) / 2.0;
    double walked = 0.0;
    CPoint previous = part.IsEmpty() ? CPoint() : part.GetHead();
    for (const CPoint& p : part) {
        const double dx = static_cast<double>(p.x) - previous.x;
        const double dy = static_cast<double>(p.y) - previous.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        // A segment of no length is passed over, which keeps the division below from dividing by
        // zero and also covers the first vertex, compared with itself. For (0,0), (10,0), (10,20)
        // half is 15; in the second segment `back` is (10 + 20 - 15) / 20 = 0.75, giving (10,5).
        if (length > 0 && walked + length >= half) {
            const double back = (walked + length - half) / length;
            return {RoundClamp(p.x - dx * back), RoundClamp(p.y - dy * back)};
        }
        walked += length;
        previous = p;
    }
    // Reached when no segment has any length: a part whose vertices coincide gives that place, an
    // empty one a default CPoint.
    return previous;
}

// A free point of the curve's style and colour, not parametric, at `place`
// of each size.
template <class Place>
CTplPointFree* NewFollower(CTplCurve& curve, Place place) {
    CTplStyle* style = curve.GetStyle();
    const int base = style->GetBaseSizeIndex();
    auto* p = new CTplPointFree(style, curve.GetColor(), place(base));
    p->SetParametric(0);
    // `place` has already been called once for the constructor and is now called for each size,
    // the base size included, so it must give the same answer when asked again. The results are
    // stored as fixed numbers for each size.
    for (int s = 0; s < style->GetSizeCount(); ++s) {
        const CPoint at = place(s);
        p->SetStoredPosition(s, at.x, at.y);
    }
    style->AddElement(p);
    return p;
}

template <class T>
void AddVisible(CTplStyle* style, T* curve) {
    curve->SetVisible(1);
    style->AddElement(curve);
}

// The arc through the pair and the point halfway along the part between
// them, trimmed to the pair; a part of fewer than 4 vertices gives none.
void ArcThroughPart(CTplCurve& curve, CTplPoint* a, CTplPoint* b) {
    CTplStyle* style = curve.GetStyle();
    CPointList part;
    // Checked before the middle point is made, so a part that gives no arc leaves no stray point
    // in the style.
    if (!CutPartAt(curve, style->GetBaseSizeIndex(), a, b, part) || part.GetCount() < 4) return;
    // The halfway point is found afresh on each size's own cut, so the new arc follows the curve's
    // shape in that size. NewFollower adds the point to the style ahead of the arc that refers to
    // it.
    CTplPointFree* middle = NewFollower(curve, [&](int size) {
        CPointList cut;
        CutPartAt(curve, size, a, b, cut);
        return HalfwayAlong(cut);
    });
    AddVisible(style, new CTplCurveArc3P(style, curve.GetColor(), curve.GetLineType(), curve.GetPenWidth(), a, middle,
                                         b, a, b));
}

}  // namespace

void CTplCurveArc::CreatePartCurves() {
    for (const auto& [a, b] : DistinctPairs(*this)) ArcThroughPart(*this, a, b);
}

void CTplCurveArc3P::CreatePartCurves() {
    const std::vector<CPointPair> pairs = DistinctPairs(*this);
    // A single stretch over the whole arc is copied with its own three points; no new middle point
    // is made, and the copy stays tied to the original middle point.
    if (pairs.size() == 1 && Whole<const CTplPoint*>(pairs[0].first, pairs[0].second, m_apPoints[0], m_apPoints[2])) {
        AddVisible(GetStyle(), new CTplCurveArc3P(GetStyle(), GetColor(), GetLineType(), GetPenWidth(), m_apPoints[0],
                                                  m_apPoints[1], m_apPoints[2]));
        return;
    }
    for (const auto& [a, b] : pairs) ArcThroughPart(*this, a, b);
}

void CTplCurveCircle::CreatePartCurves() {
    for (const auto& [a, b] : DistinctPairs(*this)) {
        if (a != b) {
            ArcThroughPart(*this, a, b);
            continue;
        }
        // The whole circle: through its point and that point turned back a
        // quarter and a half turn about the centre.
        CTplPoint* centre = m_apPoints[0];
        // A missing centre gives this pair nothing to turn about; pairs of two different points
        // are still handled.
        if (!centre) continue;
        // A named copy: clang before 16 cannot capture a structured binding.
        CTplPoint* const on = a;
        auto turned = [&](double sine, double cosine) {
            return NewFollower(*this, [&](int size) {
                CPoint c, p;
                centre->GetPosition(size, c);
                on->GetPosition(size, p);
                RotatePointInPlace(p, c, sine, cosine);
                return p;
            });
        };
        // The turns are -90 and 180 degrees, so about centre (0,0) the half turn takes (100,0) to
        // (-100,0). With a radius above zero the three places are distinct and not in line, as a
        // circle through three points needs.
        CTplPointFree* quarter = turned(-1.0, 0.0);
        CTplPointFree* half = turned(0.0, -1.0);
        AddVisible(GetStyle(), new CTplCurveCircle3P(GetStyle(), GetColor(), GetLineType(), GetPenWidth(), a, quarter, half));
    }
}

void CTplCurveCircle3P::CreatePartCurves() {
    const std::vector<CPointPair> pairs = DistinctPairs(*this);
    // The copy uses the circle's own three points, so it starts at the first of them even when the
    // pair names another point. With no trims given it is the whole ring.
    auto copy = [this] {
        AddVisible(GetStyle(), new CTplCurveCircle3P(GetStyle(), GetColor(), GetLineType(), GetPenWidth(), m_apPoints[0],
                                                     m_apPoints[1], m_apPoints[2]));
    };
    // A lone pair gives the whole circle when both its points are the same or when it joins the
    // first and last defining points.
    if (pairs.size() == 1 && (pairs[0].first == pairs[0].second ||
                              Whole<const CTplPoint*>(pairs[0].first, pairs[0].second, m_apPoints[0], m_apPoints[2]))) {
        copy();
        return;
    }
    // Among several pairs only one with the same point twice stands for the whole ring; a pair
    // from first to last is cut as an arc like the others.
    for (const auto& [a, b] : pairs) {
        if (a == b) {
            copy();
        } else {
            ArcThroughPart(*this, a, b);
        }
    }
}
