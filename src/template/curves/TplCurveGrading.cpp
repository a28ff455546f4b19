#include "template/curves/TplCurveGrading.h"

#include "template/TplStyle.h"
#include "template/curves/TplCurve.h"
#include "template/points/TplPoint.h"
#include "template/points/TplPointConstructions.h"
#include "template/points/TplPointCurveVertex.h"

#include "geometry/PointListOps.h"
#include "geometry/PolylineLocate.h"

#include <algorithm>
#include <cmath>

namespace {

int FollowsItsSegment(const CTplPoint* p) {
    const auto* relative = p->GetSubKind() == 20 ? dynamic_cast<const CTplPointRelative*>(p) : nullptr;
    return relative && (relative->GetMode() & 3) != 0 ? 1 : 0;
}

// Positions asked in turn until one fails; from then on every later entry
// repeats what the failing call delivered and nothing more is asked.
struct CPositionAsker {
    int ok = 1;
    CPoint last;
    CPoint Ask(CTplPoint* p, int size) {
        if (!ok) return last;
        CPoint out;
        if (!p->GetPosition(size, out)) ok = 0;
        last = out;
        return out;
    }
};

}  // namespace

int IsGradingAnchor(const CTplPoint* p, const CTplCurve* curve, EGrading rule) {
    const int vertex = p->GetSubKind() == 38;
    switch (rule) {
    case EGrading::kVertex: return p->IsFixed() && !vertex ? 1 : 0;
    case EGrading::kClosed: return p->IsFixed() || FollowsItsSegment(p) ? 1 : 0;
    case EGrading::kOpen: break;
    }
    if ((p->IsFixed() && !vertex) || FollowsItsSegment(p)) return 1;
    // A vertex of another curve stands where that curve puts it.
    const auto* own = vertex ? dynamic_cast<const CTplPointCurveVertex*>(p) : nullptr;
    return own && own->GetCurve() != curve ? 1 : 0;
}

CGraded GradedPositions(const std::vector<CTplPoint*>& points, const CTplCurve* curve, int size, EGrading rule) {
    CGraded graded;
    CPositionAsker ask;
    const int base = curve->GetStyle()->GetBaseSizeIndex();
    graded.positions.reserve(points.size());
    graded.free.assign(points.size(), 0);
    // The entry whose fetch failed first is still worked out from what it delivered.
    std::size_t worked = points.size();
    const auto note = [&](std::size_t i) {
        if (!ask.ok && worked == points.size()) worked = i + 1;
    };
    if (size == base) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            graded.positions.push_back(ask.Ask(points[i], base));
            note(i);
        }
    } else {
        std::vector<CPoint> basePositions;
        basePositions.reserve(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            const CPoint atBase = ask.Ask(points[i], base);
            basePositions.push_back(atBase);
            if (IsGradingAnchor(points[i], curve, rule)) {
                graded.positions.push_back(ask.Ask(points[i], size));
            } else {
                graded.positions.push_back(atBase);
                graded.free[i] = 1;
            }
            note(i);
        }
        InterpolateFreePoints(basePositions, graded.positions, graded.free);
    }
    graded.ok = ask.ok;
    graded.worked = worked;
    return graded;
}

int SetRedistributedPlaces(CTplCurve* curve, const std::vector<CTplPoint*>& points, const std::vector<CPoint>& places,
                           int ownVertices) {
    int moved = 0;
    for (std::size_t i = 0; i < points.size() && i < places.size(); ++i) {
        CTplPoint* p = points[i];
        if (!p) continue;
        if (auto* relative = p->GetSubKind() == 20 ? dynamic_cast<CTplPointRelative*>(p) : nullptr) {
            relative->SetDraftedPosition(places[i].x, places[i].y);
        } else if (auto* vertex = ownVertices && p->GetSubKind() == 38 ? dynamic_cast<CTplPointCurveVertex*>(p)
                                                                       : nullptr;
                   vertex && vertex->GetCurve() == curve) {
            vertex->SetDraftedPosition(places[i].x, places[i].y);
        } else {
            continue;
        }
        curve->GetStyle()->PropagateChange(p, 0);
        moved = 1;
    }
    return moved;
}

CPointList ToPointList(const std::vector<CPoint>& points) {
    CPointList list;
    for (const CPoint& p : points) list.AddTail(p);
    return list;
}

int IsEndPair(int start, int end, int first, int last) {
    return (start == first && end == last) || (start == last && end == first) ? 1 : 0;
}

// The index of a position in the list, -1 for none.
int NodeIndexOf(const CPointList& list, POSITION at) {
    if (!at) return -1;
    int i = 0;
    for (POSITION p = list.GetHeadPosition(); p; ++i) {
        if (p == at) return i;
        list.GetNext(p);
    }
    return -1;
}

int LocateOnCurvePolyline(const CPointList& polyline, int closed, double tolerance, CPoint at, CPoint& foot, double& distance,
           int& segment, int& vertex, int& segmentEnd) {
    POSITION start = nullptr;
    POSITION hit = nullptr;
    POSITION end = nullptr;
    const int located = closed ? LocateOnClosedPolyline(polyline, tolerance, at.x, at.y, foot, distance, start, hit, end)
                               : LocateOnPolyline(polyline, tolerance, at.x, at.y, foot, distance, start, hit, end);
    if (!located) return 0;
    segment = NodeIndexOf(polyline, start);
    vertex = NodeIndexOf(polyline, hit);
    segmentEnd = NodeIndexOf(polyline, end);
    return 1;
}

// Where a trim point sits in the walk along the polyline: node k has the key
// 2k; a trim point at node k comes just after it when it starts the stretch
// and just before it when it ends it; one inside segment k lies between 2k
// and 2k + 2 in the order of its place along the segment.
int TrimKeyOnPolyline(const CPointList& polyline, int closed, CPoint at, int isStart, double& key) {
    CPoint foot;
    double distance = 0;
    int segment = -1;
    int vertex = -1;
    int segmentEnd = -1;
    if (!LocateOnCurvePolyline(polyline, closed, 5.0, at, foot, distance, segment, vertex, segmentEnd)) return 0;
    if (vertex >= 0) {
        key = 2.0 * vertex + (isStart ? 0.5 : -0.5);
        return 1;
    }
    const std::vector<CPoint> nodes = PointListToVector(polyline);
    const CPoint a = nodes[static_cast<std::size_t>(segment)];
    const CPoint b = nodes[static_cast<std::size_t>(segmentEnd)];
    const double length = std::hypot(double(b.x) - a.x, double(b.y) - a.y);
    const double along = length > 0 ? std::hypot(double(foot.x) - a.x, double(foot.y) - a.y) / length : 0.0;
    key = 2.0 * segment + 1.0 + std::clamp(along, 0.0, 1.0) * 0.8 - 0.4;
    return 1;
}
