// The straight-segment curves of a drafting template: the polyline (sub-kind
// 5) from its first to its last defining point and the polygon (sub-kind 6),
// which joins the last back to the first. The vertices are the defining
// points themselves; in another size the anchors stand where they are there
// and carry the other points along by a piecewise similarity, and the
// carried positions are written back into those points for that size.
#pragma once

#include "template/curves/TplCurveSpline.h"

#include <vector>

// What the two add to the shared defining-point curve: every defining point
// is a handle, picking on the shown stretch and locating among the points.
template <class Shape>
class CTplPolyCurve : public CTplSplineCurve<Shape> {
public:
    using CTplSplineCurve<Shape>::CTplSplineCurve;

    // Every defining point is a handle, on the whole curve and on its shown stretch.
    int PickHandle(int x, int y, double tolerance, int size, CTplElement** point, double* distance) override {
        return this->PickDefiningPoint(x, y, tolerance, size, point, distance);
    }
    int PickHandleShown(int x, int y, double tolerance, int size, CTplElement** point, double* distance) override {
        return this->PickDefiningPointShown(x, y, tolerance, size, point, distance);
    }
    // The n-th node of the polyline is the n-th defining point's.
    int LocateOnCurveList(int size, double tolerance, int x, int y, CPoint& foot, double& distance, int& before,
                          int& at, int& after) override;

protected:
    // Record: head (colour and line type always), points, source, trims.
    void LoadRecord(CArchive& ar);
    void StoreRecord(CArchive& ar) const;
};

class CTplCurvePolyline : public CTplPolyCurve<CTplCurveOpen> {
public:
    CTplCurvePolyline(CTplStyle* style, WORD color, int lineType, int penWidth);
    CTplCurvePolyline(CTplStyle* style, WORD color, int lineType, int penWidth, const std::vector<CTplPoint*>& points,
                      CTplPoint* start = nullptr, CTplPoint* end = nullptr, CTplCurve* source = nullptr);

    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;
    int GetVertexPosition(int size, CTplPoint* vertex, CPoint& out) override;
    // Each stretch pieces use becomes a polyline of its own (touching
    // stretches merged); one stretch over the whole gives a copy.
    void CreatePartCurves() override;

protected:
    int ComputePolyline(int size, CPointList& out) override;
};

class CTplCurvePolygon : public CTplPolyCurve<CTplCurveClosed> {
public:
    CTplCurvePolygon(CTplStyle* style, WORD color, int lineType, int penWidth);
    CTplCurvePolygon(CTplStyle* style, WORD color, int lineType, int penWidth, const std::vector<CTplPoint*>& points,
                     CTplPoint* start = nullptr, CTplPoint* end = nullptr, CTplCurve* source = nullptr);

    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;
    // The stretches become open polylines; the whole ring, a polygon copy.
    void CreatePartCurves() override;

protected:
    int ComputePolyline(int size, CPointList& out) override;
};
