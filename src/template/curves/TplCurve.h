// CTplCurve: the base of the drafting curves of a template (element kind 4).
// A curve has one geometry per size: the full polyline its sub-kind builds
// from its defining points, and the shown polyline cut from it between the two
// trim points. Both are cached per size behind the element's dirty flags and a
// trim flag of its own; the shown polyline at the base size is also kept in
// screen pixels for as long as the view transform stays exactly the same.
//
// CTplCurveOpen and CTplCurveClosed implement, once for each shape, what works
// on the finished polyline: the cut, drawing, plotting, hit tests, the order
// tests and the walks along the curve. A closed outline does not repeat its
// first point; these operations close it themselves.
#pragma once

#include "template/elements/TplElement.h"
#include "template/points/TplPoint.h"

#include "platform/Lists.h"

#include <utility>
#include <vector>

class CTplCurve : public CTplElement {
public:
    CTplCurve(int subKind, CTplStyle* style, WORD color, int lineType, int penWidth, int closed);

    int GetSubKind() const { return m_nSubKind; }
    int GetLineType() const { return m_nLineType; }
    void SetLineType(int lineType) { m_nLineType = lineType; }
    int GetPenWidth() const { return m_nPenWidth; }
    void SetPenWidth(int penWidth) { m_nPenWidth = penWidth; }
    int IsClosed() const { return m_bClosed; }
    int IsUntrimmed() const { return m_bUntrimmed; }
    void GetEndPoints(CTplPoint*& start, CTplPoint*& end) const {
        start = m_pTrimStart;
        end = m_pTrimEnd;
    }
    int IsTrimPoint(const CTplElement* e) const { return e && (e == m_pTrimStart || e == m_pTrimEnd) ? 1 : 0; }
    void AddPartPair(CTplElement* a, CTplElement* b);
    // The pairs of points template pieces use, one after the other.
    const std::vector<CTplElement*>& GetPartPairs() const { return m_lstParts; }
    // The same as pairs of points (a pair naming no point left out).
    std::vector<std::pair<CTplPoint*, CTplPoint*>> GetPointPartPairs() const;
    // -1: every size.
    void MarkTrimDirty(int size);
    int IsTrimDirty(int size) const;
    // The base-size bounds grown by one unit, built first when stale.
    CRect GetBaseBounds();
    void UpdateScreenCache(int size, const CViewTransform& view);
    int PointAtFormulaDistance(int size, CTplPoint* from, int dir, CTplFormula formula, int& x, int& y);
    int PointAtFormulaDistanceExt(int size, CTplPoint* from, int dir, CTplFormula formula, int& x, int& y);
    // The trim point nearer along the shown polyline to (x, y) located on it;
    // the start for an untrimmed closed curve or a place not on it, the end
    // on a tie.
    CTplPoint* NearerTrimPoint(int size, int x, int y);
    // LengthsToPoint on the shown polyline: its length and that of its
    // stretch from a to (x, y) (the straight distance when it cannot be cut out).
    void LengthsAlongShown(int size, CTplPoint* a, int x, int y, int dir, int& total, int& part);
    // How often the shown polyline was converted to pixels (test access).
    int GetScreenConversions() const { return m_nScreenConversions; }

    CRect GetBounds(int size) override;
    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    void RecomputeAll() override;
    void MarkReferencesUsed() override;
    void RegisterWithReferences() override;
    int Load(CArchive&) override { return 0; }

    // ---- The curve operations.
    virtual void CreatePartCurves() {}
    virtual int IsOrderedVia(int, int, int, int, int, int) { return 0; }
    virtual int IsOrdered(int, int, int, int) { return 0; }
    // The shown polyline at a size, built and cut on demand; 1.
    virtual int GetPolyline(int size, CPointList& out);
    // The full polyline at a size: the cached one while the size is clean,
    // else built by the sub-kind and cached. 0 when a defining position is
    // missing (what is cached then is the sub-kind's).
    virtual int BuildPolyline(int size, CPointList& out);
    virtual void SetPoints(const std::vector<CTplPoint*>&) {}
    virtual void GetPoints(std::vector<CTplPoint*>& out) const { out.clear(); }
    virtual int HasSourceCurve() const { return 0; }
    virtual int IsCopyOf(const CTplCurve*) const { return 0; }
    virtual CTplCurve* GetSourceCurve() const { return nullptr; }
    // The trim points; the sub-kinds decide whether they cover the whole curve.
    virtual void SetEndPoints(CTplPoint* start, CTplPoint* end);
    virtual void SaveVertexPositions() {}
    virtual int RedistributeVertices() { return 0; }
    virtual int GetVertexPosition(int, CTplPoint*, CPoint&) { return 0; }
    virtual void ConvertEndsToVertices() {}
    virtual int PointAtRatioBetween(int, CTplPoint*, CTplPoint*, int, double, int&, int&) { return 0; }
    virtual int PointAtRatio(int, CTplPoint*, int, double, int&, int&) { return 0; }
    virtual int PointAtDistance(int, CTplPoint*, int, int, int&, int&) { return 0; }
    virtual int PointAtDistanceExt(int, CTplPoint*, int, int, int&, int&) { return 0; }
    virtual int LengthBetween(int, CTplPoint*, CTplPoint*, int) { return 0; }
    virtual void LengthsToPoint(int, CTplPoint*, int, int, int, int&, int&) {}
    virtual void GetFirstLastPoints(CTplPoint*&, CTplPoint*&) const {}
    virtual int HasPointOnCurve(const CTplElement*) const { return 0; }
    // The circle of an arc or circle at a size; 0 (and (0, 0), 0) for other
    // curves or when a position is missing.
    virtual int GetCentreAndRadius(int, CPoint& centre, int& radius) {
        centre = {};
        radius = 0;
        return 0;
    }
    // (x, y) placed on the full polyline within the tolerance: the foot, its
    // distance and the defining points before, at and after it; 0 and the
    // outputs untouched when it is not on the curve.
    virtual int LocateOnCurve(int, double, int, int, CPoint&, double&, CTplPoint*&, CTplPoint*&, CTplPoint*&) {
        return 0;
    }
    // The same for the curves that keep a list of defining points: before, at
    // and after as places in that list (-1 for none). 0 for the others.
    virtual int LocateOnCurveList(int, double, int, int, CPoint&, double&, int&, int&, int&) { return 0; }

protected:
    // The sub-kind's full polyline at a dirty size, into out (emptied first).
    virtual int ComputePolyline(int size, CPointList& out) = 0;
    void SetTrims(CTplPoint* start, CTplPoint* end, int untrimmed) {
        m_pTrimStart = start;
        m_pTrimEnd = end;
        m_bUntrimmed = untrimmed;
    }
    void SetUntrimmed(int untrimmed) { m_bUntrimmed = untrimmed; }
    // The shown polyline at the size cut from the full one.
    virtual void CutShown(int size, const CPointList& full, CPointList& shown) = 0;
    void InvalidateScreen() { m_bScreenValid = 0; }
    const CPointList& ScreenPoints() const { return m_lstScreen; }
    // Record tail: the head (visible, colour, line type, pen width) and the trims.
    void LoadCurveHead(CArchive& ar, int spline);
    void StoreCurveHead(CArchive& ar, int spline) const;
    void LoadTrimIndices(CArchive& ar);
    void StoreTrimIndices(CArchive& ar) const;
    void LinkTrims();
    int m_nTrimStartIndex = -1;
    int m_nTrimEndIndex = -1;

private:
    void SetBaseBounds(const CPointList& points);

    int m_nSubKind;
    int m_nLineType;
    int m_nPenWidth;
    CTplPoint* m_pTrimStart = nullptr;
    CTplPoint* m_pTrimEnd = nullptr;
    int m_bUntrimmed = 1;
    std::vector<CPointList> m_aPolylines;
    std::vector<CPointList> m_aTrimmed;
    std::vector<int> m_aTrimDirty;
    CRect m_rcBase;
    int m_bClosed;
    std::vector<CTplElement*> m_lstParts;
    int m_bScreenValid = 0;
    CViewTransform m_screenView;
    CPointList m_lstScreen;
    int m_nScreenConversions = 0;
};

// What the open and closed curves share: drawing, plotting and hit tests on
// the finished polyline, closed or not.
class CTplCurveShaped : public CTplCurve {
public:
    using CTplCurve::CTplCurve;

    int HitTest(int x, int y, double tolerance, int size, CPoint* nearest, double* distance) override;
    int HitTestShown(int x, int y, double tolerance, int size, CPoint* nearest, double* distance) override;
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void DrawHighlight(int size, CDC* dc, const CViewTransform& view) override;
    void DrawHighlightAll(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;

    // The length of the stretch from a to b (the straight distance when it
    // cannot be cut out); the whole length and the stretch from a to (x, y).
    int LengthBetween(int size, CTplPoint* a, CTplPoint* b, int dir) override;
    void LengthsToPoint(int size, CTplPoint* a, int x, int y, int dir, int& total, int& part) override;

    // A damaged file may store any line type: outside the pen styles it draws solid and plots as 0.
    int GetDrawnLineType() const;
    // Closed and untrimmed: the polyline is an outline to close.
    int ClosesShown() const { return IsClosed() && IsUntrimmed(); }

protected:
    // The shown polyline at the base size; 0 when it is empty.
    int ShownAtBase(std::vector<CPoint>& polyline);
    // The full polyline at the size with the position of `from` located on it
    // (inserted as a vertex when inside a segment): its index, or -1 when the
    // polyline or the position is missing or the position is not on it.
    int LocateFrom(int size, CTplPoint* from, std::vector<CPoint>& polyline);
    // The stretch of the full polyline from a to b in the direction (empty when it cannot be cut).
    virtual void CutPart(const CPointList& full, CPoint a, CPoint b, int dir, CPointList& part) const = 0;
    void DrawScreen(CDC* dc, COLORREF colour, int polylineOnly);
};

class CTplCurveOpen : public CTplCurveShaped {
public:
    CTplCurveOpen(int subKind, CTplStyle* style, WORD color, int lineType, int penWidth)
        : CTplCurveShaped(subKind, style, color, lineType, penWidth, 0) {}

    // Whether positions come in order along the shown curve at the base size.
    int IsOrderedVia(int x1, int y1, int x2, int y2, int x3, int y3) override;
    int IsOrdered(int x1, int y1, int x2, int y2) override;

    int PointAtRatioBetween(int size, CTplPoint* a, CTplPoint* b, int dir, double ratio, int& x, int& y) override;
    int PointAtRatio(int size, CTplPoint* from, int dir, double ratio, int& x, int& y) override;
    int PointAtDistance(int size, CTplPoint* from, int dir, int distance, int& x, int& y) override;
    int PointAtDistanceExt(int size, CTplPoint* from, int dir, int distance, int& x, int& y) override;

protected:
    void CutPart(const CPointList& full, CPoint a, CPoint b, int dir, CPointList& part) const override;
    void CutShown(int size, const CPointList& full, CPointList& shown) override;

private:
    int WalkDistance(int size, CTplPoint* from, int dir, int distance, int extend, int& x, int& y);
};

class CTplCurveClosed : public CTplCurveShaped {
public:
    CTplCurveClosed(int subKind, CTplStyle* style, WORD color, int lineType, int penWidth)
        : CTplCurveShaped(subKind, style, color, lineType, penWidth, 1) {}

    // Whether positions come in order along the shown curve at the base size.
    int IsOrderedVia(int x1, int y1, int x2, int y2, int x3, int y3) override;
    int IsOrdered(int x1, int y1, int x2, int y2) override;

    int PointAtRatioBetween(int size, CTplPoint* a, CTplPoint* b, int dir, double ratio, int& x, int& y) override;
    int PointAtRatio(int size, CTplPoint* from, int dir, double ratio, int& x, int& y) override;
    int PointAtDistance(int size, CTplPoint* from, int dir, int distance, int& x, int& y) override;
    int PointAtDistanceExt(int size, CTplPoint* from, int dir, int distance, int& x, int& y) override {
        return PointAtDistance(size, from, dir, distance, x, y);
    }

protected:
    void CutPart(const CPointList& full, CPoint a, CPoint b, int dir, CPointList& part) const override;
    void CutShown(int size, const CPointList& full, CPointList& shown) override;
};
