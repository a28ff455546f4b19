// CTplLine: the straight drafting line between two points. Its end points
// define it; its trim points bound the part that is shown. A line that lacks
// an end point (a damaged file) has no positions: it draws, plots and hits
// nothing, and its registrations skip the missing end.
#pragma once

#include "template/elements/TplElement.h"

class CTplPoint;

class CTplLine : public CTplElement {
public:
    CTplLine(CTplStyle* style, WORD color, int lineType, int penWidth);
    CTplLine(CTplStyle* style, WORD color, int lineType, int penWidth, CTplPoint* point1, CTplPoint* point2);

    int GetLineType() const { return m_nLineType; }
    int GetPenWidth() const { return m_nPenWidth; }
    void GetEndElements(CTplPoint*& p1, CTplPoint*& p2) const;
    void SetEndElements(CTplPoint* p1, CTplPoint* p2);
    void GetEndPoints(CTplPoint*& a, CTplPoint*& b) const;
    int IsUntrimmed() const { return m_bUntrimmed; }
    // 1 when both end positions were found; clears the line's flag of the size.
    int GetEndPositions(int size, CPoint& a, CPoint& b);
    int GetTrimPoints(int size, CPoint& a, CPoint& b);
    // The positions drawing and plotting use: the ends of a whole line, else the trims.
    int GetShownPositions(int size, CPoint& a, CPoint& b);
    int PointAtRatio(int size, const CTplPoint* from, double ratio, int& x, int& y);
    int PointAtDistance(int size, const CTplPoint* from, int distance, int& x, int& y);
    int PointAtFormulaDistance(int size, const CTplPoint* from, CTplFormula formula, int& x, int& y);
    int HasSource() const { return m_pSource ? 1 : 0; }
    int IsSource(const CTplElement* e) const { return m_pSource && m_pSource == e ? 1 : 0; }
    CTplLine* GetSource() const { return m_pSource; }
    int Connects(const CTplPoint* a, const CTplPoint* b) const;
    int HasPointOnLine(const CTplElement* e) const;
    CRect GetBaseBoundsGrown();
    void AddSplitPair(CTplPoint* a, CTplPoint* b);
    // The pairs of points template pieces use, one after the other.
    const std::vector<CTplPoint*>& GetSplitPairs() const { return m_lstSplit; }

    void SetVisible(int visible) override;
    CRect GetBounds(int size) override;
    int GetReferences(std::vector<CTplElement*>& out) const override;
    int RefersTo(const CTplElement* e) const override;
    void ReplaceReference(CTplElement* oldElement, CTplElement* newElement) override;
    void RecomputeAll() override;
    int HitTest(int x, int y, double tolerance, int size, CPoint* nearest, double* distance) override;
    int PickHandle(int x, int y, double tolerance, int size, CTplElement** point, double* distance) override;
    int PickDefiningPoint(int x, int y, double tolerance, int size, CTplElement** point, double* distance) override {
        return PickHandle(x, y, tolerance, size, point, distance);
    }
    int HitTestShown(int x, int y, double tolerance, int size, CPoint* nearest, double* distance) override;
    int PickHandleShown(int x, int y, double tolerance, int size, CTplElement** point, double* distance) override;
    int PickDefiningPointShown(int x, int y, double tolerance, int size, CTplElement** point, double* distance) override {
        return PickHandleShown(x, y, tolerance, size, point, distance);
    }
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    void DrawHighlight(int size, CDC* dc, const CViewTransform& view) override;
    CTplElement* Clone() const override;
    void LinkReferences() override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;
    void MarkReferencesUsed() override;
    void RegisterWithReferences() override;

private:
    int HitSegment(const CPoint& a, const CPoint& b, int x, int y, double tolerance, CPoint* nearest, double* distance) const;
    int PickOf(CTplPoint* first, CTplPoint* second, int x, int y, double tolerance, int size, CTplElement** point,
               double* distance);
    void DrawSegment(CDC* dc, const CViewTransform& view, const CPoint& a, const CPoint& b, COLORREF colour) const;

    int m_nLineType;
    int m_nPenWidth;
    CTplPoint* m_pPoint1 = nullptr;
    CTplPoint* m_pPoint2 = nullptr;
    CTplPoint* m_pTrimStart = nullptr;
    CTplPoint* m_pTrimEnd = nullptr;
    int m_bUntrimmed = 1;
    CTplLine* m_pSource = nullptr;
    int m_nIdxPoint1 = -1;
    int m_nIdxPoint2 = -1;
    int m_nIdxStart = -1;
    int m_nIdxEnd = -1;
    int m_nIdxSource = -1;
    std::vector<CTplPoint*> m_lstSplit;
};
