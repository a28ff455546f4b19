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

namespace {

// The index of a position in the list, -1 for none.
int PolyNodeIndex(const CPointList& list, POSITION at) {
    if (!at) return -1;
    int i = 0;
    for (POSITION p = list.GetHeadPosition(); p; ++i) {
        if (p == at) return i;
        list.GetNext(p);
    }
    return -1;
}

int LocateOnPoly(const CPointList& polyline, int closed, double tolerance, CPoint at, CPoint& foot, double& distance,
           int& segment, int& vertex, int& segmentEnd) {
    POSITION start = nullptr;
    POSITION hit = nullptr;
    POSITION end = nullptr;
    const int located = closed ? LocateOnClosedPolyline(polyline, tolerance, at.x, at.y, foot, distance, start, hit, end)
                               : LocateOnPolyline(polyline, tolerance, at.x, at.y, foot, distance, start, hit, end);
    if (!located) return 0;
    segment = PolyNodeIndex(polyline, start);
    vertex = PolyNodeIndex(polyline, hit);
    segmentEnd = PolyNodeIndex(polyline, end);
    return 1;
}

// Where a trim point sits in the walk along the defining points: a defining
// point k has the key 2k; a trim point at vertex k comes just after it when it
// starts the stretch and just before it when it ends it; one inside segment k
// lies between 2k and 2k + 2 in the order of its place along the segment.
int PolyTrimKey(const CPointList& polyline, int closed, CPoint at, int isStart, double& key) {
    CPoint foot;
    double distance = 0;
    int segment = -1;
    int vertex = -1;
    int segmentEnd = -1;
    if (!LocateOnPoly(polyline, closed, 5.0, at, foot, distance, segment, vertex, segmentEnd)) return 0;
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

}  // namespace

// ---- What both share.

template <class Shape>
int CTplPolyCurve<Shape>::PickHandle(int x, int y, double tolerance, int size, CTplElement** point, double* distance) {
    return this->PickAmong(this->m_points.points, x, y, tolerance, size, point, distance, 0);
}

template <class Shape>
int CTplPolyCurve<Shape>::PickDefiningPoint(int x, int y, double tolerance, int size, CTplElement** point,
                                            double* distance) {
    return PickHandle(x, y, tolerance, size, point, distance);
}

template <class Shape>
int CTplPolyCurve<Shape>::ShownCandidates(std::vector<CTplPoint*>& out) {
    const auto& points = this->m_points.points;
    if (this->IsUntrimmed()) {
        out = points;
        return 1;
    }
    CTplPoint* start = nullptr;
    CTplPoint* end = nullptr;
    this->GetEndPoints(start, end);
    if (!start || !end) return 0;
    const int base = this->GetStyle()->GetBaseSizeIndex();
    CPointList full;
    this->BuildPolyline(base, full);
    CPoint s, e;
    start->GetPosition(base, s);
    end->GetPosition(base, e);
    double from = 0;
    double to = 0;
    const int closed = this->IsClosed();
    if (!PolyTrimKey(full, closed, s, 1, from) || !PolyTrimKey(full, closed, e, 0, to)) return 0;
    out.clear();
    out.push_back(start);
    const double low = std::min(from, to);
    const double high = std::max(from, to);
    for (std::size_t k = 0; k < points.size(); ++k) {
        const double key = 2.0 * static_cast<double>(k);
        // The polygon goes forwards from the start and round past the end of the list.
        const int inside = closed && to <= from ? (key > from || key < to) : (key > low && key < high);
        if (inside) out.push_back(points[k]);
    }
    out.push_back(end);
    return 1;
}

template <class Shape>
int CTplPolyCurve<Shape>::PickHandleShown(int x, int y, double tolerance, int size, CTplElement** point,
                                          double* distance) {
    if (!this->IsVisible()) return 0;
    std::vector<CTplPoint*> candidates;
    if (!ShownCandidates(candidates)) return 0;
    return this->PickAmong(candidates, x, y, tolerance, size, point, distance, 0);
}

template <class Shape>
int CTplPolyCurve<Shape>::PickDefiningPointShown(int x, int y, double tolerance, int size, CTplElement** point,
                                                 double* distance) {
    return PickHandleShown(x, y, tolerance, size, point, distance);
}

template <class Shape>
int CTplPolyCurve<Shape>::LocateOnCurve(int size, double tolerance, int x, int y, CPoint& foot, double& distance,
                                        CTplPoint*& before, CTplPoint*& at, CTplPoint*& after) {
    CPointList full;
    this->BuildPolyline(size, full);
    int segment = -1;
    int vertex = -1;
    int segmentEnd = -1;
    if (!LocateOnPoly(full, this->IsClosed(), tolerance, CPoint(x, y), foot, distance, segment, vertex, segmentEnd)) return 0;
    // The n-th node of the polyline belongs to the n-th defining point.
    const auto& points = this->m_points.points;
    const auto pointAt = [&points](int i) {
        return i >= 0 && i < static_cast<int>(points.size()) ? points[static_cast<std::size_t>(i)] : nullptr;
    };
    before = pointAt(segment);
    at = pointAt(vertex);
    after = pointAt(segmentEnd);
    return 1;
}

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
    for (int& index : m_points.indices) {
        if (index < 0) index = previous;
        previous = index;
    }
    if (m_nTrimStartIndex < 0) m_nTrimStartIndex = m_points.indices.empty() ? 0 : m_points.FirstIndex();
    if (m_nTrimEndIndex < 0) m_nTrimEndIndex = m_points.indices.empty() ? 0 : m_points.LastIndex();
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

void CTplCurvePolyline::CopyFrom(const CTplElement* source) {
    if (const auto* polyline = dynamic_cast<const CTplCurvePolyline*>(source)) CopyCommon(*polyline);
}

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
    if (points.empty()) return 1;
    const CGraded graded = GradedPositions(points, curve, size, rule);
    if (size != curve->GetStyle()->GetBaseSizeIndex())
        for (std::size_t i = 0; i < graded.worked; ++i)
            points[i]->SetStoredPosition(size, graded.positions[i].x, graded.positions[i].y);
    out = ToPointList(graded.positions);
    return graded.ok;
}

}  // namespace

int CTplCurvePolyline::ComputePolyline(int size, CPointList& out) {
    RedistributeVertices();
    return GradedVertices(m_points.points, this, size, EGrading::kOpen, out);
}

int CTplCurvePolygon::ComputePolyline(int size, CPointList& out) {
    RedistributeVertices();
    return GradedVertices(m_points.points, this, size, EGrading::kClosed, out);
}
