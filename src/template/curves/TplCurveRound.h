// The round curves of a drafting template: the arc (3) and circle (4)
// through three points, and the arc (7) and circle (8) about a centre point.
// Each is found anew in every size from its points' positions there; nothing
// of radius or angles is stored. A hit far from the circle's ring at the base
// size is rejected with one distance computation.
#pragma once

#include "template/curves/TplCurve.h"

#include <array>
#include <vector>

// What the four share over their open or closed shape and their N defining
// points: the references, the source curve, the trims (the whole curve runs
// between the points at places kWholeA and kWholeB, equal for a circle), the
// ring cache and the picks.
template <class Shape, int N, int kWholeA, int kWholeB, int kFirstOnCurve>
class CTplRoundCurve : public Shape {
public:
    CTplRoundCurve(int subKind, CTplStyle* style, WORD color, int lineType, int penWidth)
        : Shape(subKind, style, color, lineType, penWidth) {
        m_apPoints.fill(nullptr);
        m_anPointIndices.fill(-1);
    }

    // Hiding makes the curve whole again.
    void SetVisible(int visible) override;
    int GetReferences(std::vector<CTplElement*>& out) const override;
    int RefersTo(const CTplElement* e) const override;
    void ReplaceReference(CTplElement* oldElement, CTplElement* newElement) override;
    void LinkReferences() override;
    // The curve head, the points' indices, what the kind keeps between them
    // and the source, then the source and the trims: the record Load reads.
    int Store(CArchive& ar) const override;
    // From a curve of the same sub-kind in another style: its head, and its
    // references as their indices there for a later LinkReferences.
    void CopyFrom(const CTplElement* source) override;
    void MarkReferencesUsed() override;
    void RegisterWithReferences() override;
    int FreezeMeasure(CTplMeasure*, int) override { return 0; }
    int MeasureChanged(CTplMeasure*, int) override { return 0; }
    int FreezeDimension(CTplDimension*, int) override { return 0; }
    int DimensionChanged(CTplDimension*, int) override { return 0; }
    int HitTest(int x, int y, double tolerance, int size, CPoint* nearest, double* distance) override;
    int HitTestShown(int x, int y, double tolerance, int size, CPoint* nearest, double* distance) override;
    int PickHandle(int x, int y, double tolerance, int size, CTplElement** point, double* distance) override;
    int PickDefiningPoint(int x, int y, double tolerance, int size, CTplElement** point, double* distance) override;
    int PickHandleShown(int x, int y, double tolerance, int size, CTplElement** point, double* distance) override;
    int PickDefiningPointShown(int x, int y, double tolerance, int size, CTplElement** point,
                               double* distance) override;
    void GetPoints(std::vector<CTplPoint*>& out) const override;
    int HasSourceCurve() const override { return m_pSourceCurve ? 1 : 0; }
    int IsCopyOf(const CTplCurve* c) const override { return m_pSourceCurve && m_pSourceCurve == c ? 1 : 0; }
    CTplCurve* GetSourceCurve() const override { return m_pSourceCurve; }
    void SetEndPoints(CTplPoint* start, CTplPoint* end) override;
    void GetFirstLastPoints(CTplPoint*& first, CTplPoint*& last) const override;
    int HasPointOnCurve(const CTplElement* e) const override;
    int LocateOnCurve(int size, double tolerance, int x, int y, CPoint& foot, double& distance, CTplPoint*& before,
                      CTplPoint*& at, CTplPoint*& after) override;

    // The ring of the last base-size build (radius 0 while there is no circle).
    CPoint GetBaseCentre() const { return m_ptBaseCentre; }
    int GetBaseRadius() const { return m_nBaseRadius; }
    void SetRing(const CPoint& centre, int radius) {
        m_ptBaseCentre = centre;
        m_nBaseRadius = radius;
    }

protected:
    // The trims cover the whole curve.
    template <class T>
    static int Whole(T start, T end, T a, T b) {
        return (start == a && end == b) || (start == b && end == a) ? 1 : 0;
    }
    int WholeByPointers(const CTplPoint* start, const CTplPoint* end) const {
        return Whole<const CTplPoint*>(start, end, m_apPoints[kWholeA], m_apPoints[kWholeB]);
    }
    // Points, source and trims, whole when `untrimmed`.
    void Define(const std::array<CTplPoint*, N>& points, CTplPoint* start, CTplPoint* end, CTplCurve* source,
                int untrimmed);
    // The indices after the curve head: the points, then (after `between`,
    // which the arc about a centre uses for its direction) source and trims.
    template <class Between>
    void LoadIndices(CArchive& ar, Between between);
    // The fields between the points' indices and the source's (the arc about
    // a centre keeps its direction there), stored and copied.
    virtual void StoreBetween(CArchive&) const {}
    virtual void CopyBetween(const CTplRoundCurve&) {}
    // The candidates PickHandle and PickDefiningPoint try, in order.
    virtual std::vector<CTplPoint*> PickCandidates() const;
    // The nearest of the candidates hit, the earlier on a tie.
    int PickAmong(const std::vector<CTplPoint*>& candidates, int fixedOnly, int shown, int x, int y,
                  double tolerance, int size, CTplElement** point, double* distance);
    std::vector<CTplPoint*> ShownCandidates();
    // Base-size ring: 1 when (x, y) lies too far from it.
    int OffTheRing(int x, int y, double tolerance, int size);
    int HasAllPoints() const;
    std::vector<CTplPoint*> OnCurvePoints() const;

    std::array<CTplPoint*, N> m_apPoints;
    CTplCurve* m_pSourceCurve = nullptr;
    std::array<int, N> m_anPointIndices;
    int m_nSourceCurveIndex = -1;
    CPoint m_ptBaseCentre;
    int m_nBaseRadius = 0;
};

// What the arc and circle through three points share: the definition, the
// circle through the points and the record.
template <class Shape, int kWholeB>
class CTplThreePointCurve : public CTplRoundCurve<Shape, 3, 0, kWholeB, 0> {
public:
    using CTplRoundCurve<Shape, 3, 0, kWholeB, 0>::CTplRoundCurve;

    void GetDefinition(CTplPoint*& first, CTplPoint*& middle, CTplPoint*& last, CTplPoint*& trimStart,
                       CTplPoint*& trimEnd) const;
    int GetCentreAndRadius(int size, CPoint& centre, int& radius) override;
    int Load(CArchive& ar) override;
    // The three points' base-size positions, kept until the next redistribution.
    void SaveVertexPositions() override;
    // After an edit: the points that follow (relative points, this curve's
    // vertex points) move with the fixed ones from the saved positions; 1 when
    // one moved. 0 without saved positions.
    int RedistributeVertices() override;

private:
    std::array<CPoint, 3> m_aptSavedPositions{};
    int m_bPositionsSaved = 0;
};

// Sub-kind 3: the arc from the first point through the middle to the last.
class CTplCurveArc3P : public CTplThreePointCurve<CTplCurveOpen, 2> {
public:
    CTplCurveArc3P(CTplStyle* style, WORD color, int lineType, int penWidth);
    CTplCurveArc3P(CTplStyle* style, WORD color, int lineType, int penWidth, CTplPoint* first, CTplPoint* middle,
                   CTplPoint* last, CTplPoint* trimStart = nullptr, CTplPoint* trimEnd = nullptr,
                   CTplCurve* source = nullptr);

    // Whole only for the trims (first, last) in this order.
    void SetDefinition(CTplPoint* first, CTplPoint* middle, CTplPoint* last, CTplPoint* trimStart, CTplPoint* trimEnd);
    CTplElement* Clone() const override;
    // A curve through each part of itself template pieces use, added to the style.
    void CreatePartCurves() override;

protected:
    int ComputePolyline(int size, CPointList& out) override;
};

// Sub-kind 4: the whole circle through three points, in their order.
class CTplCurveCircle3P : public CTplThreePointCurve<CTplCurveClosed, 0> {
public:
    CTplCurveCircle3P(CTplStyle* style, WORD color, int lineType, int penWidth);
    CTplCurveCircle3P(CTplStyle* style, WORD color, int lineType, int penWidth, CTplPoint* first, CTplPoint* middle,
                      CTplPoint* last, CTplPoint* trimStart = nullptr, CTplPoint* trimEnd = nullptr,
                      CTplCurve* source = nullptr);

    void SetDefinition(CTplPoint* first, CTplPoint* middle, CTplPoint* last, CTplPoint* trimStart, CTplPoint* trimEnd);
    CTplElement* Clone() const override;
    // A curve through each part of itself template pieces use, added to the style.
    void CreatePartCurves() override;

protected:
    int ComputePolyline(int size, CPointList& out) override;
};

// Sub-kind 7: about the centre from the start point's direction to the end
// point's; direction 1 runs towards decreasing angles. The polyline ends at
// the end point itself.
class CTplCurveArc : public CTplRoundCurve<CTplCurveOpen, 3, 1, 2, 1> {
public:
    CTplCurveArc(CTplStyle* style, WORD color, int lineType, int penWidth);
    CTplCurveArc(CTplStyle* style, WORD color, int lineType, int penWidth, CTplPoint* centre, CTplPoint* start,
                 CTplPoint* end, int direction, CTplPoint* trimStart = nullptr, CTplPoint* trimEnd = nullptr,
                 CTplCurve* source = nullptr);

    void SetDefinition(CTplPoint* centre, CTplPoint* start, CTplPoint* end, int direction, CTplPoint* trimStart,
                       CTplPoint* trimEnd);
    void GetDefinition(CTplPoint*& centre, CTplPoint*& start, CTplPoint*& end, int& direction, CTplPoint*& trimStart,
                       CTplPoint*& trimEnd) const;
    int GetDirection() const { return m_nDirection; }
    int GetCentreAndRadius(int size, CPoint& centre, int& radius) override;
    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    // A curve through each part of itself template pieces use, added to the style.
    void CreatePartCurves() override;

protected:
    int ComputePolyline(int size, CPointList& out) override;
    std::vector<CTplPoint*> PickCandidates() const override { return {m_apPoints[0], m_apPoints[1], m_apPoints[2]}; }
    void StoreBetween(CArchive& ar) const override;
    void CopyBetween(const CTplRoundCurve& source) override;

private:
    int m_nDirection = 1;
};

// Sub-kind 8: the whole circle about the centre through one point, where it starts.
class CTplCurveCircle : public CTplRoundCurve<CTplCurveClosed, 2, 1, 1, 1> {
public:
    CTplCurveCircle(CTplStyle* style, WORD color, int lineType, int penWidth);
    CTplCurveCircle(CTplStyle* style, WORD color, int lineType, int penWidth, CTplPoint* centre, CTplPoint* point,
                    CTplPoint* trimStart = nullptr, CTplPoint* trimEnd = nullptr, CTplCurve* source = nullptr);

    void SetDefinition(CTplPoint* centre, CTplPoint* point, CTplPoint* trimStart, CTplPoint* trimEnd);
    void GetDefinition(CTplPoint*& centre, CTplPoint*& point, CTplPoint*& trimStart, CTplPoint*& trimEnd) const;
    int GetCentreAndRadius(int size, CPoint& centre, int& radius) override;
    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    // A curve through each part of itself template pieces use, added to the style.
    void CreatePartCurves() override;

protected:
    int ComputePolyline(int size, CPointList& out) override;
};
