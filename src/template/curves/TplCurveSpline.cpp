/*
 * Fits open and closed splines through a list of defining points, and handles their trims,
 * picking, storage and copying. Loading and copying fill in indices only; LinkReferences later
 * turns them into pointers, which the geometry and picking code works from. SaveVertexPositions
 * arms a redistribution before an edit, and the next BuildPolyline or GetVertexPosition carries it
 * out before using the points. ComputePolyline grades the points for the requested size and
 * samples the spline through them, and location and trimmed picking walk the nodes of that
 * polyline alongside the defining points. CreatePartCurves cuts the stretches used by pieces out
 * of the base-size polyline and adds them to the style as lines or splines.
 */
#include "template/curves/TplCurveSpline.h"
#include "template/curves/TplCurveGrading.h"

#include "template/TplStyle.h"
#include "template/elements/TplLine.h"
#include "template/points/TplPoint.h"
#include "template/points/TplPointConstructions.h"
#include "template/points/TplPointCurveVertex.h"

#include "geometry/PointListOps.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/Splines.h"
#include "platform/Archive.h"
#include "platform/Dc.h"

#include <algorithm>
#include <limits>

namespace {

// The sampling tolerance: a tenth of a millimetre.
double SplineTolerance(const CTplCurve* curve) { return curve->GetStyle()->GetScale() * 0.1; }

}  // namespace

// ---- The defining points.

void CTplSplinePoints::Link(const CTplStyle* style) {
    // An index that yields no point is dropped, so points can end up shorter than indices and the
    // later points move down. Positions in the two lists therefore need not correspond after
    // linking.
    points.clear();
    for (int index : indices)
        if (CTplPoint* p = style->GetPointAt(index)) points.push_back(p);
    source = dynamic_cast<CTplCurve*>(style->GetCurveAt(sourceIndex));
}

int CTplSplinePoints::Contains(const CTplElement* e) const {
    return e && std::find(points.begin(), points.end(), e) != points.end() ? 1 : 0;
}

// Returns 1 when the old element was in the list, even if it is replaced by itself. A point listed
// more than once is replaced at each of its places.
int CTplSplinePoints::Replace(CTplElement* oldElement, CTplElement* newElement) {
    if (!oldElement || !Contains(oldElement)) return 0;
    if (oldElement == newElement) return 1;
    auto* point = dynamic_cast<CTplPoint*>(newElement);
    // The static cast holds because Contains has just found the old element among the points. A
    // null or non-point replacement arrives here as nullptr and is erased below, which shortens
    // the list.
    std::replace(points.begin(), points.end(), static_cast<CTplPoint*>(oldElement), point);
    // A replacement that is no point leaves the list.
    std::erase(points, nullptr);
    return 1;
}

void CTplSplinePoints::MarkUsed() const {
    for (CTplPoint* p : points) p->SetUsed(1);
    if (source) source->SetUsed(1);
}

void CTplSplinePoints::Register(CTplElement* owner) const {
    for (CTplPoint* p : points) p->AddDependant(owner);
    if (source) source->AddDependant(owner);
}

void CTplSplinePoints::LoadIndices(CArchive& ar) {
    indices.clear();
    int count = 0;
    ar >> count;
    // The count is checked before it sizes the list; the cast below would turn a negative count
    // into a huge size.
    ar.CheckCount(count, 4);
    indices.resize(static_cast<std::size_t>(count));
    for (int& index : indices) ar >> index;
}

// Writes the layout LoadIndices reads, a count and then that many indices. Count and indices both
// come from the linked points, so an index that was dropped in Link is not written back.
void CTplSplinePoints::StoreIndices(CArchive& ar, const CTplStyle* style) const {
    ar << static_cast<int>(points.size());
    for (CTplPoint* p : points) ar << style->GetElementIndex(p);
}

// The indices are those of the source's style and are resolved in this curve's own style when Link
// runs. Until then the pointer list keeps whatever it held before.
void CTplSplinePoints::CopyIndices(const CTplSplinePoints& from, const CTplStyle* fromStyle) {
    indices.clear();
    for (CTplPoint* p : from.points) indices.push_back(fromStyle->GetElementIndex(p));
    sourceIndex = fromStyle->GetElementIndex(from.source);
}

// ---- What both splines share.

template <class Shape>
CTplPoint* CTplSplineCurve<Shape>::WholeEnd() const {
    // A closed spline ends where it starts, so its whole run goes from the first point back to the
    // first point; an open one runs from first to last.
    if (m_points.points.empty()) return nullptr;
    return this->IsClosed() ? m_points.points.front() : m_points.points.back();
}

// The index counterpart of WholeEnd, for Load and CopyCommon, which run before the pointers are
// linked.
template <class Shape>
int CTplSplineCurve<Shape>::WholeEndIndex() const {
    return this->IsClosed() ? m_points.FirstIndex() : m_points.LastIndex();
}

// An open spline is whole with its two ends in either order. A closed one is whole only when both
// trims are its first point: trims that meet at another defining point do not count as whole.
template <class Shape>
int CTplSplineCurve<Shape>::CoversWhole(const CTplPoint* start, const CTplPoint* end) const {
    const auto& points = m_points.points;
    if (points.empty()) return 0;
    if (this->IsClosed()) return start == points.front() && end == start ? 1 : 0;
    const auto isEnd = [&points](const CTplPoint* p) { return p == points.front() || p == points.back(); };
    return isEnd(start) && isEnd(end) ? 1 : 0;
}

template <class Shape>
int CTplSplineCurve<Shape>::CoversWholeIndices(int start, int end) const {
    // A spline of no points has no geometry to cut.
    if (m_points.indices.empty()) return 1;
    return IsEndPair(start, end, m_points.FirstIndex(), WholeEndIndex());
}

template <class Shape>
void CTplSplineCurve<Shape>::Init(const std::vector<CTplPoint*>& points, CTplPoint* start, CTplPoint* end,
                                  CTplCurve* source) {
    // The points must be in place before WholeEnd is called below, since it reads them from the
    // member and not from the parameter.
    m_points.points = points;
    m_points.source = source;
    CTplPoint* first = points.empty() ? nullptr : points.front();
    // With neither trim given the curve is whole. With only one given, both are stored as they
    // are, and the curve counts as whole only if they still match its ends.
    if (!start && !end) {
        this->SetTrims(first, WholeEnd(), 1);
    } else {
        const int whole = (start == first && end == WholeEnd()) || (!this->IsClosed() && start == WholeEnd() && end == first);
        this->SetTrims(start, end, whole ? 1 : 0);
    }
}

// Hiding discards the trims, so a curve that is shown again appears in full and not with its
// former cut. Without points there is nothing to reset the trims to.
template <class Shape>
void CTplSplineCurve<Shape>::SetVisible(int visible) {
    Shape::SetVisible(visible);
    if (visible || m_points.points.empty()) return;
    this->SetTrims(m_points.points.front(), WholeEnd(), 1);
    this->MarkTrimDirty(-1);
}

// Lists the defining points alone and reports 1 even when there are none. Trim points and tangent
// points are left out here, although RefersTo answers for them.
template <class Shape>
int CTplSplineCurve<Shape>::GetReferences(std::vector<CTplElement*>& out) const {
    out.assign(m_points.points.begin(), m_points.points.end());
    return 1;
}

template <class Shape>
int CTplSplineCurve<Shape>::RefersTo(const CTplElement* e) const {
    return e && (m_points.Contains(e) || this->IsTrimPoint(e) || RefersOwn(e)) ? 1 : 0;
}

// Swaps the old element wherever this curve names it: in the point list, as a tangent, as a trim
// and as the source. The points, tangents and trims are done before the change is propagated, so
// whatever reacts to it finds them already replaced.
template <class Shape>
void CTplSplineCurve<Shape>::ReplaceReference(CTplElement* oldElement, CTplElement* newElement) {
    int changed = m_points.Replace(oldElement, newElement);
    // ReplaceOwn stands on the left of the || so that it runs even when the point list has already
    // changed; the other way round, a tangent on the same point would keep the old pointer.
    changed = ReplaceOwn(oldElement, newElement) || changed;
    CTplPoint* start = nullptr;
    CTplPoint* end = nullptr;
    this->GetEndPoints(start, end);
    if (oldElement && (start == oldElement || end == oldElement)) {
        auto* point = dynamic_cast<CTplPoint*>(newElement);
        // The untrimmed flag is passed on as it was, so a whole curve stays whole when one of its
        // end points is exchanged. A replacement that is no point leaves a null trim.
        this->SetTrims(start == oldElement ? point : start, end == oldElement ? point : end, this->IsUntrimmed());
        changed = 1;
    }
    if (changed && this->GetStyle()) this->GetStyle()->PropagateChange(this, 1);
    // Replacing the source does not set changed, so on its own it propagates nothing.
    if (m_points.source && m_points.source == oldElement) m_points.source = dynamic_cast<CTplCurve*>(newElement);
}

// The style must already hold the elements the indices name, as they are looked up there now.
template <class Shape>
void CTplSplineCurve<Shape>::LinkReferences() {
    m_points.Link(this->GetStyle());
    this->LinkTrims();
}

template <class Shape>
void CTplSplineCurve<Shape>::MarkReferencesUsed() {
    Shape::MarkReferencesUsed();
    m_points.MarkUsed();
}

template <class Shape>
void CTplSplineCurve<Shape>::RegisterWithReferences() {
    Shape::RegisterWithReferences();
    m_points.Register(this);
}

// Outside mode 2 the trims stay on the points they had, even if those are no longer in the list.
// In mode 2 they move to the new ends, while the untrimmed flag is carried over and not worked out
// again.
template <class Shape>
void CTplSplineCurve<Shape>::SetPoints(const std::vector<CTplPoint*>& points) {
    m_points.points = points;
    if (this->GetStyle()->GetMode() == 2 && !points.empty())
        this->SetTrims(points.front(), WholeEnd(), this->IsUntrimmed());
}

template <class Shape>
void CTplSplineCurve<Shape>::SetEndPoints(CTplPoint* start, CTplPoint* end) {
    Shape::SetEndPoints(start, end);
    // The flag must follow the trims: ShownCandidates skips all cutting when it is set.
    this->SetUntrimmed(CoversWhole(start, end));
}

// With no points both outputs are left untouched, so the caller must initialise them. For a closed
// spline, last is the final point in the list and not the first point again, which is where
// WholeEnd differs.
template <class Shape>
void CTplSplineCurve<Shape>::GetFirstLastPoints(CTplPoint*& first, CTplPoint*& last) const {
    if (m_points.points.empty()) return;
    first = m_points.points.front();
    last = m_points.points.back();
}

template <class Shape>
int CTplSplineCurve<Shape>::HasPointOnCurve(const CTplElement* e) const {
    if (!e) return 0;
    // Anything the curve refers to counts, including a tangent point that is switched on, even
    // though it need not lie on the curve itself.
    if (RefersTo(e)) return 1;
    const auto* point = dynamic_cast<const CTplPoint*>(e);
    return point && point->IsOnCurve(this) ? 1 : 0;
}

// The record runs: head, points, whatever the kind adds, source, trims. The two halves are
// separate so that the open spline can put its end conditions between them; Load and Store must
// keep to the same order.
template <class Shape>
void CTplSplineCurve<Shape>::LoadHeadAndPoints(CArchive& ar, int spline) {
    this->LoadCurveHead(ar, spline);
    m_points.LoadIndices(ar);
}

template <class Shape>
void CTplSplineCurve<Shape>::LoadTail(CArchive& ar) {
    ar >> m_points.sourceIndex;
    this->LoadTrimIndices(ar);
}

template <class Shape>
void CTplSplineCurve<Shape>::StoreHeadAndPoints(CArchive& ar, int spline) const {
    this->StoreCurveHead(ar, spline);
    m_points.StoreIndices(ar, this->GetStyle());
}

template <class Shape>
void CTplSplineCurve<Shape>::StoreTail(CArchive& ar) const {
    ar << this->GetStyle()->GetElementIndex(m_points.source);
    this->StoreTrimIndices(ar);
}

// Takes over appearance and references from a spline that may belong to another style. The
// references arrive as indices in that style, so LinkReferences has to run before the curve can be
// built.
template <class Shape>
void CTplSplineCurve<Shape>::CopyCommon(const CTplSplineCurve& source) {
    const CTplStyle* from = source.GetStyle();
    // Only the flag is set here. SetVisible would, for a hidden source, reset the trims to the
    // points this curve held before the copy.
    this->SetVisibleFlag(source.IsVisible());
    this->SetColor(source.GetColor());
    this->SetLineType(source.GetLineType());
    this->SetPenWidth(source.GetPenWidth());
    m_points.CopyIndices(source.m_points, from);
    CTplPoint* start = nullptr;
    CTplPoint* end = nullptr;
    source.GetEndPoints(start, end);
    this->m_nTrimStartIndex = from->GetElementIndex(start);
    this->m_nTrimEndIndex = from->GetElementIndex(end);
    // Decided from the indices, because this curve's pointers do not yet match what was copied.
    this->SetUntrimmed(CoversWholeIndices(this->m_nTrimStartIndex, this->m_nTrimEndIndex));
}

// The positions are kept by place in the list, not by point. RedistributeVertices pairs them up
// again by that place, so it does nothing if the number of points has changed.
template <class Shape>
void CTplSplineCurve<Shape>::SaveVertexPositions() {
    const int base = this->GetStyle()->GetBaseSizeIndex();
    m_lstSavedPositions.clear();
    for (CTplPoint* p : this->m_points.points) {
        CPoint at;
        p->GetPosition(base, at);
        m_lstSavedPositions.push_back(at);
    }
    m_bPositionsSaved = 1;
}

template <class Shape>
int CTplSplineCurve<Shape>::BuildPolyline(int size, CPointList& out) {
    // A pending redistribution must come first, or the polyline would be built from points that
    // have not yet followed the edit.
    if (m_bPositionsSaved) RedistributeVertices();
    return Shape::BuildPolyline(size, out);
}

template <class Shape>
int CTplSplineCurve<Shape>::RedistributeVertices() {
    const auto& points = this->m_points.points;
    if (!m_bPositionsSaved || points.size() != m_lstSavedPositions.size()) return 0;
    // Cleared before any position is asked for. BuildPolyline and GetVertexPosition both come here
    // while it is set, so a call that leads back to this curve during the work returns at once
    // instead of recursing.
    m_bPositionsSaved = 0;
    CTplStyle* style = this->GetStyle();
    const int base = style->GetBaseSizeIndex();
    std::vector<CPoint> now;
    std::vector<int> free;
    for (CTplPoint* p : points) {
        CPoint at;
        p->GetPosition(base, at);
        now.push_back(at);
        // An open curve's vertex points stay unless the style's curve-vertex
        // move flag lets them move.
        const int anchor = !this->IsClosed() && p->GetSubKind() == 38 ? !style->GetMoveCurveVertices() : p->IsFixed();
        // 1 marks a point that may move. On an open curve, a point of sub-kind 38 with the style's
        // move flag at 0 gives anchor 1 and so 0 here; with the flag at 1 it gives 1. On a closed
        // curve IsFixed alone decides.
        free.push_back(anchor ? 0 : 1);
    }
    InterpolateFreePoints(m_lstSavedPositions, now, free);
    return SetRedistributedPlaces(this, points, now, !this->IsClosed());
}

// Keeps the nearest candidate hit, and the earlier one on a tie: distances 3, 2 and 2 select the
// second. On a miss the outputs are not written, and either output pointer may be null.
template <class Shape>
int CTplSplineCurve<Shape>::PickAmong(const std::vector<CTplPoint*>& candidates, int x, int y, double tolerance,
                                      int size, CTplElement** point, double* distance, int handlesOnly) {
    CTplPoint* best = nullptr;
    double nearest = 0;
    const auto& points = m_points.points;
    for (CTplPoint* p : candidates) {
        double d = 0;
        if (!p || !p->HitTest(x, y, tolerance, size, nullptr, &d)) continue;
        // The ends of the curve serve as handles even when they are not fixed. PickHandle passes
        // the defining list itself with handlesOnly set, so front and back exist whenever this is
        // reached.
        if (handlesOnly && !p->IsFixed() && p != points.front() && p != points.back()) continue;
        // The test for best is needed because nearest starts at 0, and no distance would be
        // smaller than that.
        if (!best || d < nearest) {
            best = p;
            nearest = d;
        }
    }
    if (!best) return 0;
    if (point) *point = best;
    if (distance) *distance = nearest;
    return 1;
}

template <class Shape>
int CTplSplineCurve<Shape>::PickHandle(int x, int y, double tolerance, int size, CTplElement** point,
                                       double* distance) {
    return PickAmong(m_points.points, x, y, tolerance, size, point, distance, 1);
}

template <class Shape>
int CTplSplineCurve<Shape>::PickDefiningPoint(int x, int y, double tolerance, int size, CTplElement** point,
                                              double* distance) {
    return PickAmong(m_points.points, x, y, tolerance, size, point, distance, 0);
}

// Finds the node of each defining point on a base-size polyline by exact position, or -1 if there
// is none. The search moves on past each node found, so points sharing a place get separate nodes:
// on nodes P, x, Q, y, P the points P, Q, P give 0, 2 and 4. A point that is not found leaves the
// search where it was.
template <class Shape>
std::vector<int> CTplSplineCurve<Shape>::DefiningNodes(const CPointList& polyline) const {
    const std::vector<CPoint> nodes = PointListToVector(polyline);
    const int base = this->GetStyle()->GetBaseSizeIndex();
    std::vector<int> out;
    std::size_t next = 0;
    for (CTplPoint* p : m_points.points) {
        CPoint at;
        p->GetPosition(base, at);
        int found = -1;
        for (std::size_t k = next; k < nodes.size(); ++k)
            if (nodes[k] == at) {
                found = static_cast<int>(k);
                next = k + 1;
                break;
            }
        out.push_back(found);
    }
    return out;
}

// Gathers the defining points on the visible part, with the trim points at either end. A result of
// 0 means the part could not be determined, and the pickers then report no hit.
template <class Shape>
int CTplSplineCurve<Shape>::ShownCandidates(std::vector<CTplPoint*>& out) {
    const auto& points = m_points.points;
    if (this->IsUntrimmed()) {
        out = points;
        return 1;
    }
    CTplPoint* start = nullptr;
    CTplPoint* end = nullptr;
    this->GetEndPoints(start, end);
    if (!start || !end) return 0;
    // Which points lie on the visible part is settled at the base size, whatever size is being
    // picked in; the picked size matters only for the later hit test.
    const int base = this->GetStyle()->GetBaseSizeIndex();
    CPointList full;
    this->BuildPolyline(base, full);
    CPoint s, e;
    start->GetPosition(base, s);
    end->GetPosition(base, e);
    double from = 0;
    double to = 0;
    const int closed = this->IsClosed();
    if (!TrimKeyOnPolyline(full, closed, s, 1, from) || !TrimKeyOnPolyline(full, closed, e, 0, to)) return 0;
    const std::vector<int> nodes = DefiningNodes(full);
    out.clear();
    out.push_back(start);
    // On an open curve the trims may lie in either order along the polyline, so the range is taken
    // from the smaller key to the larger.
    const double low = std::min(from, to);
    const double high = std::max(from, to);
    for (std::size_t k = 0; k < points.size(); ++k) {
        if (nodes[k] < 0) continue;
        // Node k has key 2k. With trims at keys 3 and 9, nodes 2, 3 and 4 (keys 4, 6 and 8) are
        // inside. On a closed curve running from key 14 to key 4, keys 16 and 2 are inside and key
        // 10 is not. A point exactly at a trim's key is left out, as the trim point itself is
        // already in the list.
        const double key = 2.0 * nodes[k];
        // A closed curve goes forwards from the start and round past its end.
        const int inside = closed && to <= from ? (key > from || key < to) : (key > low && key < high);
        if (inside) out.push_back(points[k]);
    }
    out.push_back(end);
    return 1;
}

template <class Shape>
int CTplSplineCurve<Shape>::PickHandleShown(int x, int y, double tolerance, int size, CTplElement** point,
                                            double* distance) {
    if (!this->IsVisible()) return 0;
    std::vector<CTplPoint*> candidates;
    if (!ShownCandidates(candidates)) return 0;
    std::vector<CTplPoint*> handles;
    // A trim point can be picked even when hidden, since it bounds what is shown. A point that is
    // not fixed is never a handle here, not even at an end, unlike in PickHandle.
    for (CTplPoint* p : candidates)
        if (p && p->IsFixed() && (p->IsVisible() || this->IsTrimPoint(p))) handles.push_back(p);
    return PickAmong(handles, x, y, tolerance, size, point, distance, 0);
}

// Unlike PickHandleShown, this keeps free and hidden points among the candidates.
template <class Shape>
int CTplSplineCurve<Shape>::PickDefiningPointShown(int x, int y, double tolerance, int size, CTplElement** point,
                                                   double* distance) {
    if (!this->IsVisible()) return 0;
    std::vector<CTplPoint*> candidates;
    if (!ShownCandidates(candidates)) return 0;
    return PickAmong(candidates, x, y, tolerance, size, point, distance, 0);
}

// Reports places in the defining list: the last point passed before the hit, the point exactly at
// it or -1, and the next one. LocateOnCurve turns these into pointers.
template <class Shape>
int CTplSplineCurve<Shape>::LocateOnCurveList(int size, double tolerance, int x, int y, CPoint& foot,
                                              double& distance, int& before, int& at, int& after) {
    const auto& points = m_points.points;
    CPointList full;
    this->BuildPolyline(size, full);
    int segment = -1;
    int vertex = -1;
    int segmentEnd = -1;
    if (points.empty() ||
        !LocateOnCurvePolyline(full, this->IsClosed(), tolerance, CPoint(x, y), foot, distance, segment, vertex,
                               segmentEnd))
        return 0;
    // The defining points' own positions in this size, walked with the nodes.
    const std::vector<CPoint> nodes = PointListToVector(full);
    std::vector<CPoint> places;
    for (CTplPoint* p : points) {
        CPoint q;
        p->GetPosition(size, q);
        places.push_back(q);
    }
    const int count = static_cast<int>(points.size());
    int passed = 0;
    // The first defining point counts as passed from the outset, and each further one when its
    // node comes up. With points at nodes 0, 4 and 9 and a hit on segment 5, node 4 raises passed
    // to 1, so before is 1 and after is 2.
    for (int k = 0; k <= segment && k < static_cast<int>(nodes.size()); ++k)
        if (passed + 1 < count && nodes[static_cast<std::size_t>(k)] == places[static_cast<std::size_t>(passed + 1)])
            ++passed;
    before = passed;
    at = -1;
    // The hit may be on the far end of its segment, a node the walk has not reached, so the next
    // point is tried before the one already passed. A node that belongs to no defining point
    // leaves at as -1.
    if (vertex >= 0) {
        const CPoint here(x, y);
        if (passed + 1 < count && places[static_cast<std::size_t>(passed + 1)] == here) {
            at = passed + 1;
        } else if (places[static_cast<std::size_t>(passed)] == here) {
            at = passed;
        }
    }
    // Past the last point a closed curve goes on to point 0. An open one has no next point: after
    // is then the last point itself if the hit is exactly on it, otherwise -1.
    const int from = at >= 0 ? at : passed;
    if (from + 1 < count) {
        after = from + 1;
    } else if (this->IsClosed()) {
        after = 0;
    } else {
        after = at;
    }
    return 1;
}

template <class Shape>
int CTplSplineCurve<Shape>::LocateOnCurve(int size, double tolerance, int x, int y, CPoint& foot, double& distance,
                                          CTplPoint*& before, CTplPoint*& at, CTplPoint*& after) {
    int b = -1;
    int a = -1;
    int n = -1;
    if (!LocateOnCurveList(size, tolerance, x, y, foot, distance, b, a, n)) return 0;
    const auto& points = m_points.points;
    // An index of -1 becomes a null pointer, which is how the caller learns that there is no point
    // at the hit or after it.
    const auto pointAt = [&points](int i) {
        return i >= 0 && i < static_cast<int>(points.size()) ? points[static_cast<std::size_t>(i)] : nullptr;
    };
    before = pointAt(b);
    at = pointAt(a);
    after = pointAt(n);
    return 1;
}

// Turns the end points of sub-kind 20 of an open curve into vertex points belonging to the curve,
// at the same base-size place and with the same colour and visibility.
template <class Shape>
void CTplSplineCurve<Shape>::ConvertEndsToVertices() {
    if (this->IsClosed() || m_points.points.empty()) return;
    CTplStyle* style = this->GetStyle();
    const int base = style->GetBaseSizeIndex();
    for (const bool first : {true, false}) {
        // The list is read afresh for each end, because replacing the first one alters it. It also
        // means that a point at both ends is not converted from a stale pointer.
        if (m_points.points.empty()) return;
        CTplPoint* old = first ? m_points.points.front() : m_points.points.back();
        if (!old || old->GetSubKind() != 20) continue;
        CPoint at;
        old->GetPosition(base, at);
        auto* vertex = new CTplPointCurveVertex(style, old->GetColor(), at.x, at.y);
        vertex->SetCurve(this);
        vertex->SetVisible(old->IsVisible());
        // The vertex joins the style before references are moved to it, and the old point is
        // removed last, once they no longer name it.
        style->AddElement(vertex);
        // Everything that named the old point, this curve included, names the vertex.
        style->ReplaceReferences(old, vertex);
        style->RemoveElement(old);
    }
}

// The member bodies are in this source file, so both shapes have to be instantiated here for other
// source files to link against them.
template class CTplSplineCurve<CTplCurveOpen>;
template class CTplSplineCurve<CTplCurveClosed>;

// ---- The open spline.

CTplCurveSpline::CTplCurveSpline(CTplStyle* style, WORD color, int lineType, int penWidth)
    : CTplSplineCurve(1, style, color, lineType, penWidth) {}

CTplCurveSpline::CTplCurveSpline(CTplStyle* style, WORD color, int lineType, int penWidth,
                                 const std::vector<CTplPoint*>& points, CTplPoint* start, CTplPoint* end,
                                 CTplCurve* source)
    : CTplSplineCurve(1, style, color, lineType, penWidth) {
    Init(points, start, end, source);
}

// Only stores the values; nothing is rebuilt or propagated from here.
void CTplCurveSpline::SetEndConditions(int natural, int startFlag, CTplPoint* start, int endFlag, CTplPoint* end) {
    m_bNaturalEnds = natural;
    m_bStartTangent = startFlag;
    m_pStartTangent = start;
    m_bEndTangent = endFlag;
    m_pEndTangent = end;
}

void CTplCurveSpline::GetEndConditions(int& natural, int& startFlag, CTplPoint*& start, int& endFlag,
                                       CTplPoint*& end) const {
    natural = m_bNaturalEnds;
    startFlag = m_bStartTangent;
    start = m_pStartTangent;
    endFlag = m_bEndTangent;
    end = m_pEndTangent;
}

int CTplCurveSpline::IsFirstStoredPoint(int index) const {
    return !m_points.indices.empty() && m_points.indices.front() == index ? 1 : 0;
}

// Works on the stored indices, so it can be used before linking. For the list 5, 9, 12 the pair
// (9, 12) gives 1 and (12, 5) gives 0. If only one of the two is stored, that one counts as first;
// if neither is, the answer is 1.
int CTplCurveSpline::StoredPointComesFirst(int a, int b) const {
    for (int index : m_points.indices) {
        if (index == a) return 1;
        if (index == b) return 0;
    }
    return 1;
}

// A tangent point counts only while its flag is on, in step with MarkReferencesUsed and
// RegisterWithReferences.
int CTplCurveSpline::RefersOwn(const CTplElement* e) const {
    return (m_bStartTangent && m_pStartTangent == e) || (m_bEndTangent && m_pEndTangent == e) ? 1 : 0;
}

int CTplCurveSpline::ReplaceOwn(CTplElement* oldElement, CTplElement* newElement) {
    int changed = 0;
    auto* point = dynamic_cast<CTplPoint*>(newElement);
    // The pairs hold the addresses of the members, so assigning through tangent changes the curve
    // itself. A replacement that is no point leaves a null pointer with the flag still on, which
    // is why code using a tangent tests both.
    for (auto [flag, tangent] : {std::pair{m_bStartTangent, &m_pStartTangent}, std::pair{m_bEndTangent, &m_pEndTangent}}) {
        if (flag && *tangent && *tangent == oldElement) {
            *tangent = point;
            changed = 1;
        }
    }
    return changed;
}

// The copy stays in the same style and shares the defining points, which are not duplicated.
// Nothing here adds it to the style; that is left to the caller.
CTplElement* CTplCurveSpline::Clone() const {
    CTplPoint* start = nullptr;
    CTplPoint* end = nullptr;
    GetEndPoints(start, end);
    auto* copy = new CTplCurveSpline(GetStyle(), GetColor(), GetLineType(), GetPenWidth(), m_points.points, start,
                                     end, m_points.source);
    copy->SetEndConditions(m_bNaturalEnds, m_bStartTangent, m_pStartTangent, m_bEndTangent, m_pEndTangent);
    copy->SetVisible(IsVisible());
    copy->SetColor(GetColor());
    return copy;
}

void CTplCurveSpline::LinkReferences() {
    CTplSplineCurve::LinkReferences();
    // A tangent that is off is not linked: no pointer is kept to a point
    // that could be deleted while nothing refers to it.
    const CTplStyle* style = GetStyle();
    m_pStartTangent = m_bStartTangent ? style->GetPointAt(m_nStartTangentIndex) : nullptr;
    m_pEndTangent = m_bEndTangent ? style->GetPointAt(m_nEndTangentIndex) : nullptr;
}

int CTplCurveSpline::Load(CArchive& ar) {
    const CTplStyle* style = GetStyle();
    const int version = style->GetVersion();
    LoadHeadAndPoints(ar);
    if (version >= 122) {
        // Present from style version 122 on. Older records go straight to the source, so reading
        // these fields there would shift everything after them; such splines get natural ends and
        // no tangents.
        ar >> m_bNaturalEnds >> m_bStartTangent >> m_nStartTangentIndex >> m_bEndTangent >> m_nEndTangentIndex;
    } else {
        m_bNaturalEnds = 1;
        m_bStartTangent = m_bEndTangent = 0;
        m_nStartTangentIndex = m_nEndTangentIndex = -1;
    }
    LoadTail(ar);
    // This must follow LoadTail, which would otherwise overwrite the whole-curve trims set here. A
    // hidden curve is loaded whole, matching what SetVisible does when hiding one.
    if (version < 109 || style->GetMode() == 2 || !IsVisible()) {
        m_nTrimStartIndex = m_points.FirstIndex();
        m_nTrimEndIndex = m_points.LastIndex();
    }
    SetUntrimmed(CoversWholeIndices(m_nTrimStartIndex, m_nTrimEndIndex));
    return 1;
}

int CTplCurveSpline::Store(CArchive& ar) const {
    const CTplStyle* style = GetStyle();
    StoreHeadAndPoints(ar);
    // The same version test as in Load, with the fields in the same order; the two have to change
    // together.
    if (style->GetVersion() >= 122) {
        ar << m_bNaturalEnds << m_bStartTangent << style->GetElementIndex(m_pStartTangent) << m_bEndTangent
           << style->GetElementIndex(m_pEndTangent);
    }
    StoreTail(ar);
    return 1;
}

void CTplCurveSpline::CopyFrom(const CTplElement* source) {
    // A source of another kind, a closed spline included, leaves this curve as it was.
    const auto* spline = dynamic_cast<const CTplCurveSpline*>(source);
    if (!spline) return;
    CopyCommon(*spline);
    const CTplStyle* from = spline->GetStyle();
    m_bNaturalEnds = spline->m_bNaturalEnds;
    m_bStartTangent = spline->m_bStartTangent;
    m_bEndTangent = spline->m_bEndTangent;
    m_nStartTangentIndex = from->GetElementIndex(spline->m_pStartTangent);
    m_nEndTangentIndex = from->GetElementIndex(spline->m_pEndTangent);
}

void CTplCurveSpline::MarkReferencesUsed() {
    CTplSplineCurve::MarkReferencesUsed();
    if (m_bStartTangent && m_pStartTangent) m_pStartTangent->SetUsed(1);
    if (m_bEndTangent && m_pEndTangent) m_pEndTangent->SetUsed(1);
}

void CTplCurveSpline::RegisterWithReferences() {
    CTplSplineCurve::RegisterWithReferences();
    if (m_bStartTangent && m_pStartTangent) m_pStartTangent->AddDependant(this);
    if (m_bEndTangent && m_pEndTangent) m_pEndTangent->AddDependant(this);
}

// Gives the graded place of one of the two end points; any other point yields 0. A pending
// redistribution runs first, so the answer already reflects the last edit.
int CTplCurveSpline::GetVertexPosition(int size, CTplPoint* vertex, CPoint& out) {
    RedistributeVertices();
    const auto& points = m_points.points;
    if (points.empty() || !vertex || (vertex != points.front() && vertex != points.back())) return 0;
    const CGraded graded = GradedPositions(points, this, size, EGrading::kVertex);
    if (!graded.ok) return 0;
    out = vertex == points.front() ? graded.positions.front() : graded.positions.back();
    return 1;
}

void CTplCurveSpline::DrawHighlightAll(int size, CDC* dc, const CViewTransform& view) {
    CTplCurveOpen::DrawHighlightAll(size, dc, view);
    const auto& points = m_points.points;
    if (!dc || points.empty()) return;
    const std::pair<CTplPoint*, CTplPoint*> tangents[] = {
        {points.front(), m_bStartTangent ? m_pStartTangent : nullptr},
        {points.back(), m_bEndTangent ? m_pEndTangent : nullptr}};
    const CPen* current = dc->GetCurrentPen();
    // GDI draws dashes only with a pen at most one unit wide. The colour is that of the pen in
    // use, or black without one.
    CPen dashed(PS_DASH, 1, current ? current->GetColor() : RGB(0, 0, 0));
    CPen* old = dc->SelectObject(&dashed);
    for (const auto& [end, tangent] : tangents) {
        if (!tangent) continue;
        CPoint a, b;
        end->GetPosition(size, a);
        tangent->GetPosition(size, b);
        const CPoint from = view.ModelToScreen(a);
        const CPoint to = view.ModelToScreen(b);
        dc->MoveTo(from.x, from.y);
        dc->LineTo(to.x, to.y);
    }
    // The old pen goes back before the tangent points draw themselves, and before the dashed pen
    // is destroyed, which must not happen while it is still selected.
    dc->SelectObject(old);
    for (const auto& [end, tangent] : tangents)
        if (tangent) tangent->DrawHighlightAll(size, dc, view);
}

// Grades the points for this size, records where the free ones landed, and samples the spline
// through the graded places. The polyline is filled even if the grading failed; the return value
// passes that failure on.
int CTplCurveSpline::ComputePolyline(int size, CPointList& out) {
    const auto& points = m_points.points;
    if (points.empty()) return 0;
    const CGraded graded = GradedPositions(points, this, size, EGrading::kOpen);
    // The free points keep their graded place in this size from now on.
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!graded.free[i]) continue;
        points[i]->SetStoredPosition(size, graded.positions[i].x, graded.positions[i].y);
        points[i]->SetParametric(0);
    }
    const CPointList work = ToPointList(graded.positions);
    const double tolerance = SplineTolerance(this);
    if (m_bNaturalEnds) {
        MakeSplineThroughPoints(work, 0, tolerance, out, 1);
    } else {
        // The directions are taken at the base size in every size.
        const int base = GetStyle()->GetBaseSizeIndex();
        // A flag whose pointer is null counts as off, as after ReplaceOwn was given something that
        // is no point. The position passed along with it then stays unset.
        const int startFlag = m_bStartTangent && m_pStartTangent ? 1 : 0;
        const int endFlag = m_bEndTangent && m_pEndTangent ? 1 : 0;
        CPoint startAt, endAt;
        if (startFlag) m_pStartTangent->GetPosition(base, startAt);
        if (endFlag) m_pEndTangent->GetPosition(base, endAt);
        MakeSplineThroughPointsEx(work, 0, tolerance, out, startFlag, startAt, endFlag, endAt, 0);
    }
    return graded.ok;
}

// ---- The closed spline.

CTplCurveClosedSpline::CTplCurveClosedSpline(CTplStyle* style, WORD color, int lineType, int penWidth)
    : CTplSplineCurve(2, style, color, lineType, penWidth) {}

CTplCurveClosedSpline::CTplCurveClosedSpline(CTplStyle* style, WORD color, int lineType, int penWidth,
                                             const std::vector<CTplPoint*>& points, CTplPoint* start,
                                             CTplPoint* end, CTplCurve* source)
    : CTplSplineCurve(2, style, color, lineType, penWidth) {
    Init(points, start, end, source);
}

CTplElement* CTplCurveClosedSpline::Clone() const {
    CTplPoint* start = nullptr;
    CTplPoint* end = nullptr;
    GetEndPoints(start, end);
    auto* copy = new CTplCurveClosedSpline(GetStyle(), GetColor(), GetLineType(), GetPenWidth(), m_points.points,
                                           start, end, m_points.source);
    copy->SetVisible(IsVisible());
    copy->SetColor(GetColor());
    return copy;
}

int CTplCurveClosedSpline::Load(CArchive& ar) {
    LoadHeadAndPoints(ar);
    LoadTail(ar);
    // Both trims become the first point, the closed form of a whole curve. This has to come after
    // LoadTail, which reads the stored trims.
    if (GetStyle()->GetMode() == 2 || !IsVisible()) m_nTrimStartIndex = m_nTrimEndIndex = m_points.FirstIndex();
    SetUntrimmed(CoversWholeIndices(m_nTrimStartIndex, m_nTrimEndIndex));
    return 1;
}

int CTplCurveClosedSpline::Store(CArchive& ar) const {
    StoreHeadAndPoints(ar);
    StoreTail(ar);
    return 1;
}

void CTplCurveClosedSpline::CopyFrom(const CTplElement* source) {
    if (const auto* spline = dynamic_cast<const CTplCurveClosedSpline*>(source)) CopyCommon(*spline);
}

int CTplCurveClosedSpline::ComputePolyline(int size, CPointList& out) {
    const auto& points = m_points.points;
    if (points.empty()) return 0;
    const CGraded graded = GradedPositions(points, this, size, EGrading::kClosed);
    // Away from the base size every point takes its graded place, fixed ones too, whereas the open
    // spline stores only the free ones. At the base size the points keep their own positions.
    if (size != GetStyle()->GetBaseSizeIndex())
        for (std::size_t i = 0; i < points.size(); ++i)
            points[i]->SetStoredPosition(size, graded.positions[i].x, graded.positions[i].y);
    CPointList work = ToPointList(graded.positions);
    // The ring is closed by repeating the first place at the end, so four points become five
    // entries.
    work.AddTail(graded.positions.front());
    MakeSplineThroughPoints(work, 1, SplineTolerance(this), out, 1);
    return graded.ok;
}

// ---- The stretches pieces use as curves of their own.

namespace {

// The place of p on the polyline: a vertex at its position, else where it
// lies within 5 units, else as near as it lies (its distance plus one).
int PlaceOnPolyline(const CPointList& polyline, int closed, CPoint at, CPoint& placed) {
    if (FindPointInList(polyline, at.x, at.y)) {
        placed = at;
        return 1;
    }
    const auto locate = [&](double tol, double& distance) {
        POSITION start = nullptr, vertex = nullptr, end = nullptr;
        return closed ? LocateOnClosedPolyline(polyline, tol, at.x, at.y, placed, distance, start, vertex, end)
                      : LocateOnPolyline(polyline, tol, at.x, at.y, placed, distance, start, vertex, end);
    };
    double distance = 0;
    if (locate(5.0, distance)) return 1;
    // A point 12 units away misses the 5-unit search, the unlimited one reports 12, and the last
    // one places it with a tolerance of 13. The tolerance is passed by value, so writing distance
    // during that call cannot change it.
    if (!locate(std::numeric_limits<double>::max(), distance)) return 0;
    return locate(distance + 1.0, distance);
}

void AddVisibleElement(CTplStyle* style, CTplElement* e) {
    e->SetVisible(1);
    style->AddElement(e);
}

// One stretch from a to b: the points of the curve on it kept, key points
// where the spline through them would leave the stretch made relative points.
void PartCurve(CTplCurve& curve, const std::vector<CTplPoint*>& defining, int closed, CTplPoint* a, CTplPoint* b) {
    CTplStyle* style = curve.GetStyle();
    const int base = style->GetBaseSizeIndex();
    const int scale = style->GetScale();
    CPointList polyline;
    curve.BuildPolyline(base, polyline);
    CPoint pa, pb, at;
    // The trim points need not lie exactly on the polyline, while the cut is made at places on it.
    // If either end cannot be placed, no curve is made for this stretch.
    if (!a->GetPosition(base, at) || !PlaceOnPolyline(polyline, closed, at, pa)) return;
    if (!b->GetPosition(base, at) || !PlaceOnPolyline(polyline, closed, at, pb)) return;
    CPointList part;
    // On a closed curve the stretch runs forwards from a to b, so swapping the two selects the
    // other side of the ring.
    const int cut = closed ? ExtractClosedPartForward(scale, polyline, pa.x, pa.y, pb.x, pb.y, part)
                           : ExtractOpenPart(scale, polyline, pa.x, pa.y, pb.x, pb.y, part);
    if (!cut || part.GetCount() < 2) return;
    // Points of the curve on the stretch are kept as key points (tag 3);
    // the fitting adds its own with tag 1.
    CVertexList vertices;
    int index = 0;
    const int last = static_cast<int>(part.GetCount()) - 1;
    for (POSITION pos = part.GetHeadPosition(); pos; ++index) {
        const CPoint v = part.GetNext(pos);
        int tag = 0;
        // The two end vertices are never tagged, since a and b themselves stand for them.
        if (index > 0 && index < last)
            for (CTplPoint* d : defining) {
                CPoint place;
                if (d && d != a && d != b && d->GetPosition(base, place) && place == v) tag = 3;
            }
        vertices.AddTail(COutlineVertex(v.x, v.y, tag));
    }
    CVertexList keys;
    // The fitting tolerance is a tenth of the scale, the same as the one used to sample the
    // splines.
    FitCurveKeyPoints(scale, vertices, scale / 10.0, keys);
    std::vector<CTplPoint*> points{a};
    // Starting with a and b as used keeps either from also appearing as an inner point of the new
    // curve.
    std::vector<CTplPoint*> used{a, b};
    index = 0;
    const int lastKey = static_cast<int>(keys.GetCount()) - 1;
    for (POSITION pos = keys.GetHeadPosition(); pos; ++index) {
        const COutlineVertex k = keys.GetNext(pos);
        if (index == 0 || index == lastKey) continue;
        CTplPoint* kept = nullptr;
        if (k.tag == 3)
            for (CTplPoint* d : defining) {
                // Each defining point is taken at most once. When two of them share a place, the
                // first key there takes one and the second key the other.
                CPoint place;
                if (d && std::find(used.begin(), used.end(), d) == used.end() && d->GetPosition(base, place) &&
                    place == k.Point()) {
                    kept = d;
                    break;
                }
            }
        if (!kept) {
            // A point of the curve at a place already taken, or a key point of the fitting.
            if (k.tag == 3) continue;
            // A key the fitting added has no point of its own, so one is made at its base-size
            // place and added to the style, where the new curve can refer to it.
            auto* made = new CTplPointRelative(style, 0, k.x, k.y);
            style->AddElement(made);
            kept = made;
        }
        used.push_back(kept);
        points.push_back(kept);
    }
    points.push_back(b);
    // With no inner points between a and b the stretch is straight and becomes a line. With one
    // kept point and one made point the list has four entries and becomes a spline.
    if (points.size() == 2) {
        AddVisibleElement(style, new CTplLine(style, curve.GetColor(), curve.GetLineType(), curve.GetPenWidth(), a, b));
    } else {
        AddVisibleElement(style, new CTplCurveSpline(style, curve.GetColor(), curve.GetLineType(), curve.GetPenWidth(),
                                                     points));
    }
}

}  // namespace

void CTplCurveSpline::CreatePartCurves() {
    // The pairs are a copy of their own, so adding curves and points to the style below does not
    // disturb the loop.
    const auto pairs = GetPointPartPairs();
    const std::vector<CTplPoint*>& all = m_points.points;
    if (pairs.size() == 1 && !all.empty()) {
        const auto [a, b] = pairs[0];
        // A single pair spanning both ends, in either direction, reuses the defining points as
        // they are, which avoids cutting and refitting the whole curve.
        if ((a == all.front() && b == all.back()) || (a == all.back() && b == all.front())) {
            AddVisibleElement(GetStyle(), new CTplCurveSpline(GetStyle(), GetColor(), GetLineType(), GetPenWidth(), all));
            return;
        }
    }
    for (const auto& [a, b] : pairs) PartCurve(*this, all, 0, a, b);
}

void CTplCurveClosedSpline::CreatePartCurves() {
    const auto pairs = GetPointPartPairs();
    const std::vector<CTplPoint*>& all = m_points.points;
    // One pair that starts and ends at the same defining point means the whole ring, so a closed
    // spline over the full list is made. Other pairs are cut out as stretches running forwards
    // from the first point to the second.
    if (pairs.size() == 1 && pairs[0].first == pairs[0].second &&
        std::find(all.begin(), all.end(), pairs[0].first) != all.end()) {
        AddVisibleElement(GetStyle(),
                          new CTplCurveClosedSpline(GetStyle(), GetColor(), GetLineType(), GetPenWidth(), all));
        return;
    }
    for (const auto& [a, b] : pairs) PartCurve(*this, all, 1, a, b);
}
