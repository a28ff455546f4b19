/*
 * Implements the two curves whose shape is the straight line through their defining points, an
 * open polyline (sub-kind 5) and a closed polygon (sub-kind 6). Loading reads indices, repairs or
 * keeps them and settles the trim state. Building a size grades the defining points from the base
 * size, writes the results back into them and hands the vertices to the base class as the full
 * polyline. The same points serve for hit location, as one node stands for one defining point.
 * Separately, the stretches that pieces use are marked on a working copy of the points at the base
 * size, joined where they touch, and added to the style as new curves.
 */
#include "template/curves/TplCurvePolyline.h"

#include "template/TplStyle.h"
#include "template/curves/TplCurveGrading.h"
#include "template/points/TplPointConstructions.h"
#include "template/points/TplPointCurveVertex.h"

#include "geometry/Distances.h"
#include "geometry/PointListOps.h"
#include "geometry/PolylineLocate.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cmath>

// ---- What both share.

template <class Shape>
int CTplPolyCurve<Shape>::LocateOnCurveList(int size, double tolerance, int x, int y, CPoint& foot, double& distance,
                                            int& before, int& at, int& after) {
    // Node k of the full polyline is defining point k, because one node is made per graded
    // position; that is why a node index can be returned as a place in the point list. Place turns
    // anything outside the list into -1. When nothing is hit, before, at and after keep the
    // caller's values.
    CPointList full;
    this->BuildPolyline(size, full);
    int segment = -1;
    int vertex = -1;
    int segmentEnd = -1;
    if (!LocateOnCurvePolyline(full, this->IsClosed(), tolerance, CPoint(x, y), foot, distance, segment, vertex, segmentEnd)) return 0;
    const int count = static_cast<int>(this->m_points.points.size());
    const auto place = [count](int i) { return i >= 0 && i < count ? i : -1; };
    before = place(segment);
    at = place(vertex);
    after = place(segmentEnd);
    return 1;
}

// Reads in exactly the order StoreRecord writes: head and points, then the tail. A change to one
// of the two needs the same change in the other, or the archive is read out of step.
template <class Shape>
void CTplPolyCurve<Shape>::LoadRecord(CArchive& ar) {
    this->LoadHeadAndPoints(ar, 0);
    this->LoadTail(ar);
}

template <class Shape>
void CTplPolyCurve<Shape>::StoreRecord(CArchive& ar) const {
    this->StoreHeadAndPoints(ar, 0);
    this->StoreTail(ar);
}

// The member templates are defined in this source file, so both shapes are instantiated here; a
// further shape would need its own line to link.
template class CTplPolyCurve<CTplCurveOpen>;
template class CTplPolyCurve<CTplCurveClosed>;

// ---- The polyline.

CTplCurvePolyline::CTplCurvePolyline(CTplStyle* style, WORD color, int lineType, int penWidth)
    : CTplPolyCurve(5, style, color, lineType, penWidth) {}

CTplCurvePolyline::CTplCurvePolyline(CTplStyle* style, WORD color, int lineType, int penWidth,
                                     const std::vector<CTplPoint*>& points, CTplPoint* start, CTplPoint* end,
                                     CTplCurve* source)
    : CTplPolyCurve(5, style, color, lineType, penWidth) {
    Init(points, start, end, source);
}

// The copy is given the same point pointers, trims and source curve, not copies of the points.
// Visibility is no constructor argument and so is set afterwards.
CTplElement* CTplCurvePolyline::Clone() const {
    CTplPoint* start = nullptr;
    CTplPoint* end = nullptr;
    GetEndPoints(start, end);
    auto* copy = new CTplCurvePolyline(GetStyle(), GetColor(), GetLineType(), GetPenWidth(), m_points.points, start,
                                       end, m_points.source);
    copy->SetVisible(IsVisible());
    copy->SetColor(GetColor());
    return copy;
}

int CTplCurvePolyline::Load(CArchive& ar) {
    LoadRecord(ar);
    // A damaged index names the point before it (the first: point 0); a
    // missing trim the curve's end.
    int previous = 0;
    // With indices -1, 4, -1, 7 the result is 0, 4, 4, 7. This runs before the trims are looked
    // at, since they fall back on the first and last index.
    for (int& index : m_points.indices) {
        if (index < 0) index = previous;
        previous = index;
    }
    if (m_nTrimStartIndex < 0) m_nTrimStartIndex = m_points.indices.empty() ? 0 : m_points.FirstIndex();
    if (m_nTrimEndIndex < 0) m_nTrimEndIndex = m_points.indices.empty() ? 0 : m_points.LastIndex();
    // In these cases the stored trims are dropped for the two ends of the curve. The untrimmed
    // flag is worked out only after this, so it describes the trims finally kept.
    if (GetStyle()->GetMode() == 2 || !IsVisible()) {
        m_nTrimStartIndex = m_points.FirstIndex();
        m_nTrimEndIndex = m_points.LastIndex();
    }
    SetUntrimmed(CoversWholeIndices(m_nTrimStartIndex, m_nTrimEndIndex));
    return 1;
}

int CTplCurvePolyline::Store(CArchive& ar) const {
    StoreRecord(ar);
    return 1;
}

// A source of another kind, or a null one, leaves this curve unchanged.
void CTplCurvePolyline::CopyFrom(const CTplElement* source) {
    if (const auto* polyline = dynamic_cast<const CTplCurvePolyline*>(source)) CopyCommon(*polyline);
}

// Answers only for the two end points of the curve; inner points give 0. Under the kVertex rule a
// curve vertex is never an anchor, so away from the base size it is asked only for its base
// position and then carried along by the anchors. A failure at any defining point fails the call,
// not just one at the end asked for.
int CTplCurvePolyline::GetVertexPosition(int size, CTplPoint* vertex, CPoint& out) {
    RedistributeVertices();
    const auto& points = m_points.points;
    if (points.empty() || !vertex || (vertex != points.front() && vertex != points.back())) return 0;
    const CGraded graded = GradedPositions(points, this, size, EGrading::kVertex);
    if (!graded.ok) return 0;
    out = vertex == points.front() ? graded.positions.front() : graded.positions.back();
    return 1;
}

// ---- The polygon.

CTplCurvePolygon::CTplCurvePolygon(CTplStyle* style, WORD color, int lineType, int penWidth)
    : CTplPolyCurve(6, style, color, lineType, penWidth) {}

CTplCurvePolygon::CTplCurvePolygon(CTplStyle* style, WORD color, int lineType, int penWidth,
                                   const std::vector<CTplPoint*>& points, CTplPoint* start, CTplPoint* end,
                                   CTplCurve* source)
    : CTplPolyCurve(6, style, color, lineType, penWidth) {
    Init(points, start, end, source);
}

CTplElement* CTplCurvePolygon::Clone() const {
    CTplPoint* start = nullptr;
    CTplPoint* end = nullptr;
    GetEndPoints(start, end);
    auto* copy = new CTplCurvePolygon(GetStyle(), GetColor(), GetLineType(), GetPenWidth(), m_points.points, start,
                                      end, m_points.source);
    copy->SetVisible(IsVisible());
    copy->SetColor(GetColor());
    return copy;
}

// A hidden polygon, or one in style mode 2, gets both trims on the first point, where the polyline
// uses its first and last.
int CTplCurvePolygon::Load(CArchive& ar) {
    LoadRecord(ar);
    // Negative indices stay: they link to no point.
    if (GetStyle()->GetMode() == 2 || !IsVisible()) m_nTrimStartIndex = m_nTrimEndIndex = m_points.FirstIndex();
    SetUntrimmed(CoversWholeIndices(m_nTrimStartIndex, m_nTrimEndIndex));
    return 1;
}

int CTplCurvePolygon::Store(CArchive& ar) const {
    StoreRecord(ar);
    return 1;
}

void CTplCurvePolygon::CopyFrom(const CTplElement* source) {
    if (const auto* polygon = dynamic_cast<const CTplCurvePolygon*>(source)) CopyCommon(*polygon);
}

// ---- The polylines themselves.

namespace {

// The graded vertices, written back into the points for the size up to the
// first whose place could not be fetched (a point never receives a place that
// was not worked out for it; a linked point, which never has one of its own,
// still takes the place its anchors carry it to).
int GradedVertices(const std::vector<CTplPoint*>& points, CTplCurve* curve, int size, EGrading rule,
                   CPointList& out) {
    // With no points the result is an empty success and out is left as it came in.
    if (points.empty()) return 1;
    const CGraded graded = GradedPositions(points, curve, size, rule);
    // Nothing is written at the base size, whose places are the source of the grading. If the
    // fetch for entry 2 of 5 fails, worked is 3: entries 0 to 2 are stored, 3 and 4 are not, yet
    // out still receives five vertices and the return value is 0.
    if (size != curve->GetStyle()->GetBaseSizeIndex())
        for (std::size_t i = 0; i < graded.worked; ++i)
            points[i]->SetStoredPosition(size, graded.positions[i].x, graded.positions[i].y);
    out = ToPointList(graded.positions);
    return graded.ok;
}

}  // namespace

// Under kOpen a curve vertex is an anchor only when it belongs to another curve; its own vertices
// are carried.
int CTplCurvePolyline::ComputePolyline(int size, CPointList& out) {
    return GradedVertices(m_points.points, this, size, EGrading::kOpen, out);
}

// Under kClosed a fixed point is an anchor whatever its kind, and the curve a vertex belongs to
// plays no part.
int CTplCurvePolygon::ComputePolyline(int size, CPointList& out) {
    return GradedVertices(m_points.points, this, size, EGrading::kClosed, out);
}

// ---- The stretches pieces use as curves of their own.

namespace {

// The defining points with their base-size places and a tag each: -1 not in
// a stretch, 1 a stretch's start, 0 inside one, 2 its end.
struct CPartWork {
    // The three lists run in parallel: entry i of each describes the same point, so an insertion
    // has to go into all of them at the same index.
    std::vector<CPoint> places;
    std::vector<CTplPoint*> points;
    std::vector<int> tags;
    int closed = 0;

    // The entry of the point's place; a place between entries is put in after
    // the segment it lies on (within 5 units). -1 when it lies on none.
    int PlaceOf(CTplPoint* p, int base) {
        CPoint at;
        p->GetPosition(base, at);
        // An exact match wins over an insertion, and the first of several equal places is
        // returned. The polyline's caller relies on knowing this when its first and last point
        // coincide.
        for (std::size_t i = 0; i < places.size(); ++i)
            if (places[i] == at) return static_cast<int>(i);
        const CPointList list = ToPointList(places);
        CPoint snapped;
        double distance = 0;
        POSITION start = nullptr, vertex = nullptr, end = nullptr;
        const int found = closed ? LocateOnClosedPolyline(list, 5.0, at.x, at.y, snapped, distance, start, vertex, end)
                                 : LocateOnPolyline(list, 5.0, at.x, at.y, snapped, distance, start, vertex, end);
        if (!found || !start) return -1;
        // A place on the segment from entry 2 to entry 3 becomes entry 3. On the closing side of a
        // ring the segment starts at the last entry, so the new one is appended.
        const auto index = static_cast<std::size_t>(list.IndexOf(start)) + 1;
        places.insert(places.begin() + static_cast<std::ptrdiff_t>(index), at);
        points.insert(points.begin() + static_cast<std::ptrdiff_t>(index), p);
        tags.insert(tags.begin() + static_cast<std::ptrdiff_t>(index), 1);
        return static_cast<int>(index);
    }

    // Both places, the second's found after the first was put in (which may
    // have moved it) and the first's shifted when the second went before it.
    int PlacesOf(CTplPoint* a, CTplPoint* b, int base, int& ia, int& ib) {
        // Take entries P0, P1, P2 with a at P2 and b between P0 and P1: ia is 2, b is inserted at
        // 1, and ia has to become 3 to keep naming a.
        ia = PlaceOf(a, base);
        if (ia < 0) return 0;
        const std::size_t before = places.size();
        ib = PlaceOf(b, base);
        if (ib < 0) return 0;
        if (places.size() > before && ib <= ia) ++ia;
        return 1;
    }

    // Next and Prev wrap round the ends, as a ring needs. Both expect at least one entry; on an
    // empty list Prev would give a huge index.
    std::size_t Next(std::size_t i) const { return i + 1 < tags.size() ? i + 1 : 0; }
    std::size_t Prev(std::size_t i) const { return i > 0 ? i - 1 : tags.size() - 1; }
};

CPartWork WorkOf(const CTplCurve& curve, int base, int closed) {
    CPartWork w;
    w.closed = closed;
    curve.GetPoints(w.points);
    // Null points go before the places are collected, which keeps the lists parallel.
    w.points.erase(std::remove(w.points.begin(), w.points.end(), nullptr), w.points.end());
    for (CTplPoint* p : w.points) {
        CPoint at;
        p->GetPosition(base, at);
        w.places.push_back(at);
    }
    w.tags.assign(w.points.size(), -1);
    return w;
}

// The new curve takes over the look of the given one but is made visible whether or not that one
// is. It is handed to the style and not kept here.
void AddOpenPolyline(const CTplCurve& curve, const std::vector<CTplPoint*>& points) {
    auto* made = new CTplCurvePolyline(curve.GetStyle(), curve.GetColor(), curve.GetLineType(), curve.GetPenWidth(),
                                       points);
    made->SetVisible(1);
    curve.GetStyle()->AddElement(made);
}

}  // namespace

// A single pair naming both ends reproduces the whole curve at once. Otherwise each pair is tagged
// on the working list, and the runs from a start tag to the next end tag become open polylines.
void CTplCurvePolyline::CreatePartCurves() {
    const auto pairs = GetPointPartPairs();
    if (pairs.empty()) return;
    std::vector<CTplPoint*> all;
    GetPoints(all);
    if (pairs.size() == 1 && !all.empty()) {
        const auto [a, b] = pairs[0];
        if ((a == all.front() && b == all.back()) || (a == all.back() && b == all.front())) {
            AddOpenPolyline(*this, all);
            return;
        }
    }
    const int base = GetStyle()->GetBaseSizeIndex();
    CPartWork w = WorkOf(*this, base, 0);
    for (const auto& [a, b] : pairs) {
        int ia = 0, ib = 0;
        if (!w.PlacesOf(a, b, base, ia, ib)) continue;
        // When the curve begins and ends at the same point, the lookup finds entry 0 for it; as
        // the second of a pair it means the last entry.
        if (ib == 0 && w.points.front() == w.points.back()) ib = static_cast<int>(w.points.size()) - 1;
        // Direction does not matter on an open curve, so the pair is put in ascending order before
        // filling.
        if (ib < ia) std::swap(ia, ib);
        for (int i = ia; i < ib; ++i) w.tags[static_cast<std::size_t>(i)] = 0;
        w.tags[static_cast<std::size_t>(ia)] = 1;
        w.tags[static_cast<std::size_t>(ib)] = 2;
        // Stretches that touch run on as one.
        if (ia > 0 && (w.tags[static_cast<std::size_t>(ia) - 1] == 0 || w.tags[static_cast<std::size_t>(ia) - 1] == 1))
            w.tags[static_cast<std::size_t>(ia)] = 0;
        if (static_cast<std::size_t>(ib) + 1 < w.tags.size() &&
            (w.tags[static_cast<std::size_t>(ib) + 1] == 0 || w.tags[static_cast<std::size_t>(ib) + 1] == 2))
            w.tags[static_cast<std::size_t>(ib)] = 0;
    }
    // Pairs P0-P2 and P2-P4 leave the tags 1, 0, 0, 0, 2 and so make one curve of five points.
    // P0-P1 and P2-P3 leave 1, 2, 1, 2 and make two.
    for (std::size_t i = 0; i < w.tags.size(); ++i) {
        if (w.tags[i] != 1) continue;
        std::size_t j = i + 1;
        while (j < w.tags.size() && w.tags[j] != 2) ++j;
        if (j == w.tags.size()) break;
        AddOpenPolyline(*this, std::vector<CTplPoint*>(w.points.begin() + static_cast<std::ptrdiff_t>(i),
                                                       w.points.begin() + static_cast<std::ptrdiff_t>(j) + 1));
        i = j;
    }
}

void CTplCurvePolygon::CreatePartCurves() {
    const auto pairs = GetPointPartPairs();
    if (pairs.empty()) return;
    std::vector<CTplPoint*> all;
    GetPoints(all);
    // A lone pair naming one defining point twice means the whole ring, which stays a polygon.
    if (pairs.size() == 1 && pairs[0].first == pairs[0].second &&
        std::find(all.begin(), all.end(), pairs[0].first) != all.end()) {
        auto* made = new CTplCurvePolygon(GetStyle(), GetColor(), GetLineType(), GetPenWidth(), all);
        made->SetVisible(1);
        GetStyle()->AddElement(made);
        return;
    }
    const int base = GetStyle()->GetBaseSizeIndex();
    CPartWork w = WorkOf(*this, base, 1);
    // Set when a pair starts and ends at the same point, which tags alone cannot express: the fill
    // loop does not run when both entries are equal.
    int ringPair = 0;
    for (const auto& [a, b] : pairs) {
        if (a == b) ringPair = 1;
        int ia = 0, ib = 0;
        if (!w.PlacesOf(a, b, base, ia, ib) || w.tags.empty()) continue;
        const auto sa = static_cast<std::size_t>(ia);
        const auto sb = static_cast<std::size_t>(ib);
        // Forwards from A round to B.
        for (std::size_t i = sa; i != sb; i = w.Next(i)) w.tags[i] = 0;
        w.tags[sa] = 1;
        w.tags[sb] = 2;
        // The neighbours are read round the ring after both ends are tagged. With four points,
        // P0-P2 gives 1, 0, 2, -1; P2-P0 then finds a 0 beside each of its ends and turns both
        // into 0, so all tags are 0.
        const int before = w.tags[w.Prev(sa)];
        const int after = w.tags[w.Next(sb)];
        if (before == 0 || before == 1) w.tags[sa] = 0;
        if (after == 0 || after == 2) w.tags[sb] = 0;
    }
    if (w.points.empty()) return;
    // This comes before the search for a start tag, because a fully joined ring has none left.
    const bool allInside = std::all_of(w.tags.begin(), w.tags.end(), [](int t) { return t == 0; });
    if (ringPair || allInside) {
        AddOpenPolyline(*this, w.points);
        return;
    }
    const auto first = static_cast<std::size_t>(std::find(w.tags.begin(), w.tags.end(), 1) - w.tags.begin());
    if (first == w.tags.size()) return;
    // Once round from the first start.
    std::size_t walked = 0;
    // Starting on a start tag keeps a stretch that runs over entry 0 in one piece. With five
    // points and a stretch from P3 to P1 the run is P3, P4, P0, P1.
    std::size_t i = first;
    while (walked < w.tags.size()) {
        if (w.tags[i] != 1) {
            i = w.Next(i);
            ++walked;
            continue;
        }
        std::vector<CTplPoint*> run{w.points[i]};
        std::size_t j = w.Next(i);
        // Steps counts the entries moved on from the start and bounds the search to one round when
        // no end tag turns up.
        std::size_t steps = 1;
        while (steps < w.tags.size() && w.tags[j] != 2) {
            run.push_back(w.points[j]);
            j = w.Next(j);
            ++steps;
        }
        if (steps >= w.tags.size()) break;
        run.push_back(w.points[j]);
        if (run.size() > 1) AddOpenPolyline(*this, run);
        // In the example above steps is 3, and the walk goes on from the end entry P1. Counting
        // entries rather than comparing indices is what stops it after one round.
        walked += steps;
        i = j;
    }
}
