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
int CTplPolyCurve<Shape>::LocateOnCurve(int size, double tolerance, int x, int y, CPoint& foot, double& distance,
                                        CTplPoint*& before, CTplPoint*& at, CTplPoint*& after) {
    CPointList full;
    this->BuildPolyline(size, full);
    int segment = -1;
    int vertex = -1;
    int segmentEnd = -1;
    if (!LocateOnCurvePolyline(full, this->IsClosed(), tolerance, CPoint(x, y), foot, distance, segment, vertex, segmentEnd)) return 0;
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
