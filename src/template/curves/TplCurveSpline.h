// The spline curves of a drafting template: an open interpolating cubic
// through its defining points (natural ends, or a tangent point at either
// end) and the closed one. At the base size the spline runs through every
// defining point; in another size the points that have a position of their
// own there (the anchors) carry the others along, and the graded positions
// are written back to those points.
#pragma once

#include "template/curves/TplCurve.h"

#include <vector>

class CTplPoint;

// The defining points both splines keep: the points in curve order (not
// owned; a point may recur), the source curve of a transformed copy, and the
// element indices as read, which stay for the directions of old files.
class CTplSplinePoints {
public:
    std::vector<CTplPoint*> points;
    std::vector<int> indices;
    CTplCurve* source = nullptr;
    int sourceIndex = -1;

    // An index that names no point is left out of the list.
    void Link(const CTplStyle* style);
    int Contains(const CTplElement* e) const;
    // Every entry equal to the old element; 1 when one changed.
    int Replace(CTplElement* oldElement, CTplElement* newElement);
    void MarkUsed() const;
    void Register(CTplElement* owner) const;
    void LoadIndices(CArchive& ar);
    void StoreIndices(CArchive& ar, const CTplStyle* style) const;
    void CopyIndices(const CTplSplinePoints& from, const CTplStyle* fromStyle);
    int FirstIndex() const { return indices.empty() ? -1 : indices.front(); }
    int LastIndex() const { return indices.empty() ? -1 : indices.back(); }
};

// What the curves through defining points (both splines, the polyline and
// the polygon) share over their open or closed shape: the defining points,
// the references, the record's common fields and the trims. An open curve's
// trims cover the whole curve at its first and last point, a closed one's
// both at its first point.
template <class Shape>
class CTplSplineCurve : public Shape {
public:
    CTplSplineCurve(int subKind, CTplStyle* style, WORD color, int lineType, int penWidth)
        : Shape(subKind, style, color, lineType, penWidth) {}

    void SetVisible(int visible) override;
    int GetReferences(std::vector<CTplElement*>& out) const override;
    int RefersTo(const CTplElement* e) const override;
    void ReplaceReference(CTplElement* oldElement, CTplElement* newElement) override;
    void LinkReferences() override;
    void MarkReferencesUsed() override;
    void RegisterWithReferences() override;
    void SetPoints(const std::vector<CTplPoint*>& points) override;
    void GetPoints(std::vector<CTplPoint*>& out) const override { out = m_points.points; }
    int HasSourceCurve() const override { return m_points.source ? 1 : 0; }
    int IsCopyOf(const CTplCurve* c) const override { return m_points.source && m_points.source == c ? 1 : 0; }
    CTplCurve* GetSourceCurve() const override { return m_points.source; }
    void GetFirstLastPoints(CTplPoint*& first, CTplPoint*& last) const override;
    int HasPointOnCurve(const CTplElement* e) const override;
    void SetEndPoints(CTplPoint* start, CTplPoint* end) override;
    void SaveVertexPositions() override;
    // The saved base-size positions carried onto the points' present ones:
    // the free points follow the anchors; relative points (and an open
    // curve's own vertices) take the result as their drafted place. 1 when a
    // point was set. A list that changed since the save keeps it waiting.
    int RedistributeVertices() override;
    int HasSavedPositions() const { return m_bPositionsSaved; }
    // Saved positions are carried over first, before a clean size hands out
    // its cached polyline.
    int BuildPolyline(int size, CPointList& out) override;
    // An open curve's relative end points become curve-vertex points of this
    // curve at their base-size places, taking their place everywhere.
    void ConvertEndsToVertices() override;
    // The nearest defining point HitTest hits (the first of equally near
    // ones): as handles only the fixed ones and the two ends count.
    int PickHandle(int x, int y, double tolerance, int size, CTplElement** point, double* distance) override;
    int PickDefiningPoint(int x, int y, double tolerance, int size, CTplElement** point, double* distance) override;
    // The same among the points of the shown stretch; as handles only fixed
    // points that are shown or are a trim point count.
    int PickHandleShown(int x, int y, double tolerance, int size, CTplElement** point, double* distance) override;
    int PickDefiningPointShown(int x, int y, double tolerance, int size, CTplElement** point,
                               double* distance) override;
    // (x, y) on the full polyline: the defining points passed before it, the
    // one it is on (none between), and the one after (a closed curve wraps).
    int LocateOnCurveList(int size, double tolerance, int x, int y, CPoint& foot, double& distance, int& before,
                          int& at, int& after) override;
    // LocateOnCurveList's places turned into their points.
    int LocateOnCurve(int size, double tolerance, int x, int y, CPoint& foot, double& distance, CTplPoint*& before,
                      CTplPoint*& at, CTplPoint*& after) override;

protected:
    // The node of the full polyline at the base size that each defining
    // point is (walking both in order), -1 for one not met.
    std::vector<int> DefiningNodes(const CPointList& polyline) const;
    // The defining points of the shown stretch with the trim points, or every
    // one when untrimmed; 0 when a trim point is off the curve.
    int ShownCandidates(std::vector<CTplPoint*>& out);
    int PickAmong(const std::vector<CTplPoint*>& candidates, int x, int y, double tolerance, int size,
                  CTplElement** point, double* distance, int handlesOnly);
    // The point the whole curve's trim pair ends at.
    CTplPoint* WholeEnd() const;
    int WholeEndIndex() const;
    // Whether the trims cover the whole curve, by pointer and by stored index.
    int CoversWhole(const CTplPoint* start, const CTplPoint* end) const;
    int CoversWholeIndices(int start, int end) const;
    // The given points, the source curve and the trims (none: the whole curve).
    void Init(const std::vector<CTplPoint*>& points, CTplPoint* start, CTplPoint* end, CTplCurve* source);
    // The record's common head and tail, and the copy from a spline of another style.
    // Splines of old files keep no colour (version 103 and older) and no
    // line type (108 and older); the other curves always do.
    void LoadHeadAndPoints(CArchive& ar, int spline = 1);
    void LoadTail(CArchive& ar);
    void StoreHeadAndPoints(CArchive& ar, int spline = 1) const;
    void StoreTail(CArchive& ar) const;
    void CopyCommon(const CTplSplineCurve& source);
    // The references of the open spline's own (its tangents): 1 when one changed.
    virtual int ReplaceOwn(CTplElement*, CTplElement*) { return 0; }
    virtual int RefersOwn(const CTplElement*) const { return 0; }

    CTplSplinePoints m_points;

private:
    std::vector<CPoint> m_lstSavedPositions;
    int m_bPositionsSaved = 0;
};

class CTplCurveSpline : public CTplSplineCurve<CTplCurveOpen> {
public:
    CTplCurveSpline(CTplStyle* style, WORD color, int lineType, int penWidth);
    CTplCurveSpline(CTplStyle* style, WORD color, int lineType, int penWidth, const std::vector<CTplPoint*>& points,
                    CTplPoint* start = nullptr, CTplPoint* end = nullptr, CTplCurve* source = nullptr);

    void SetEndConditions(int natural, int startFlag, CTplPoint* start, int endFlag, CTplPoint* end);
    void GetEndConditions(int& natural, int& startFlag, CTplPoint*& start, int& endFlag, CTplPoint*& end) const;
    int IsFirstStoredPoint(int index) const;
    // Walking the stored indices: 1 at a, 0 at b (a first), 1 when neither occurs.
    int StoredPointComesFirst(int a, int b) const;

    CTplElement* Clone() const override;
    void LinkReferences() override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;
    void MarkReferencesUsed() override;
    void RegisterWithReferences() override;
    int GetVertexPosition(int size, CTplPoint* vertex, CPoint& out) override;
    // The highlight with the tangent lines that are on, dashed in the pen's colour.
    void DrawHighlightAll(int size, CDC* dc, const CViewTransform& view) override;
    // Each stretch pieces use becomes a curve of its own: a line between two
    // points, else a spline through the points on it and key points added
    // where the stretch needs them; one stretch over the whole gives a copy.
    void CreatePartCurves() override;

protected:
    int ComputePolyline(int size, CPointList& out) override;
    int ReplaceOwn(CTplElement* oldElement, CTplElement* newElement) override;
    int RefersOwn(const CTplElement* e) const override;

private:
    int m_bNaturalEnds = 0;
    int m_bStartTangent = 0;
    CTplPoint* m_pStartTangent = nullptr;
    int m_bEndTangent = 0;
    CTplPoint* m_pEndTangent = nullptr;
    int m_nStartTangentIndex = -1;
    int m_nEndTangentIndex = -1;
};

class CTplCurveClosedSpline : public CTplSplineCurve<CTplCurveClosed> {
public:
    CTplCurveClosedSpline(CTplStyle* style, WORD color, int lineType, int penWidth);
    CTplCurveClosedSpline(CTplStyle* style, WORD color, int lineType, int penWidth,
                          const std::vector<CTplPoint*>& points, CTplPoint* start = nullptr, CTplPoint* end = nullptr,
                          CTplCurve* source = nullptr);

    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;
    // As the open spline's, the stretches cut forwards round the ring; a stretch
    // from a point round to itself gives a closed copy.
    void CreatePartCurves() override;

protected:
    int ComputePolyline(int size, CPointList& out) override;
};
