// COldLine: the straight line of the oldest format between two points (its
// end points), trimmed to two points on it (its trim points) that bound the
// drawn part. It keeps no positions of its own: every position is its points'.
//
// A missing end point (a damaged file's reference) gives no positions (0), no
// bounds and no hit; a missing trim point makes the line untrimmed; marking
// and registering skip both.
#pragma once

#include "legacy/entities/OldPoint.h"

#include "legacy/entities/OldFormula.h"

#include <cstdint>

class COldLine : public COldElement {
public:
    // The reader's form: no points, untrimmed.
    COldLine(COldStyle* style, WORD color, int lineType = 0, int lineWidth = 1);
    // End points given, untrimmed, no source line.
    COldLine(COldStyle* style, WORD color, int lineType, int lineWidth, COldPoint* end1, COldPoint* end2,
             COldLine* source = nullptr);
    // Two new free points at the coordinates, added to the style.
    COldLine(COldStyle* style, WORD color, int lineType, int lineWidth, int x1, int y1, int x2, int y2);

    int GetLineType() const { return m_nLineType; }
    void SetLineType(int t) { m_nLineType = t; }
    int GetLineWidth() const { return m_nLineWidth; }
    void SetLineWidth(int w) { m_nLineWidth = w; }
    void GetEndElements(COldPoint*& e1, COldPoint*& e2) const { e1 = m_pEnd1, e2 = m_pEnd2; }
    void SetEndElements(COldPoint* e1, COldPoint* e2) { m_pEnd1 = e1, m_pEnd2 = e2; }
    // The effective ends: the end points when untrimmed, else the trim points.
    void GetEndPoints(COldPoint*& e1, COldPoint*& e2) const;
    void SetTrimPoints(COldPoint* t1, COldPoint* t2);
    void GetTrimPoints(COldPoint*& t1, COldPoint*& t2) const { t1 = m_pTrim1, t2 = m_pTrim2; }
    int IsUntrimmed() const { return m_bUntrimmed; }
    // Both outputs always written; 1 when both positions are valid. Clears
    // the size's dirty flag whatever the result.
    int GetEndPositions(int size, CPoint* p1, CPoint* p2) const;
    int GetTrimPositions(int size, CPoint* p1, CPoint* p2) const;
    int PointAtRatio(int size, const COldPoint* from, double ratio, int* x, int* y) const;
    int PointAtDistance(int size, const COldPoint* from, int distance, int* x, int* y) const;
    int PointAtFormulaDistance(int size, const COldPoint* from, COldFormula formula, int* x, int* y) const;
    // 1 when p is an end or trim point of the line, else whether p lies on
    // it by its own construction (a cycle of points on points answers 0).
    int HasPoint(const COldPoint* p) const;
    int HasSourceLine() const { return m_pSource != nullptr; }
    COldLine* GetSourceLine() const { return m_pSource; }
    void SetSourceLine(COldLine* l) { m_pSource = l; }
    int IsSourceLine(const COldLine* l) const { return m_pSource && m_pSource == l; }
    void AddSegmentPoints(COldPoint* a, COldPoint* b);
    const CList<COldPoint*>& SegmentPoints() const { return m_lstSegmentPoints; }

    // ---- Operations nothing in the program calls yet.
    // One end point's position (0 without the point).
    int GetEnd1Position(int size, CPoint* out) const;
    int GetEnd2Position(int size, CPoint* out) const;
    // As GetEndPositions and GetTrimPositions, but each point works its
    // position out anew instead of handing out its cached one; the first
    // clears the size's dirty flag. A size outside the style answers 0.
    int ComputeEndPositions(int size, CPoint* p1, CPoint* p2) const;
    int ComputeTrimPositions(int size, CPoint* p1, CPoint* p2) const;
    // The trim point nearer to (x, y), trim point 2 on a tie; a trim point
    // without a position is not taken (none: null).
    COldPoint* NearestTrimPoint(int size, int x, int y) const;
    // The rounded length between the end positions, and the rounded distance
    // from the `from` end (any other point: end 2) to (x, y); 1 when both
    // positions were obtained. MeasureFromTrim: the same over the trim points.
    int MeasureFromEnd(int size, const COldPoint* from, int x, int y, int* length, int* distance) const;
    int MeasureFromTrim(int size, const COldPoint* from, int x, int y, int* length, int* distance) const;
    // 1 when the end points are a and b, in either order.
    int Joins(const COldElement* a, const COldElement* b) const;
    // The bounds at the base size grown by one unit on every side (empty stays empty).
    CRect GetBoundsWithMargin() const;
    // The end points and the recorded segment points ordered along the line
    // at the base size; each recorded pair gives one shown polyline of the
    // style through the ordered points from its first point to its second.
    // The number of polylines made (points without a position take no part).
    int SplitAtSegments();

    void SetVisible(int visible) override;
    CRect GetBounds(int size) const override;
    int GetReferences(COldElementList& out) const override;
    int RefersTo(const COldElement* e) const override;
    void ReplaceReference(COldElement* oldElement, COldElement* newElement) override;
    void Recompute() override;
    int HitTest(int x, int y, double tolerance, int size, CPoint* at, double* distance) override;
    int PickAt(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at) override;
    int FindAt(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at) override {
        return PickAt(x, y, tolerance, size, hit, at);
    }
    int HitTestVisible(int x, int y, double tolerance, int size, CPoint* at, double* distance) override;
    int PickAtVisible(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at) override;
    int FindAtVisible(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at) override {
        return PickAtVisible(x, y, tolerance, size, hit, at);
    }
    COldElement* Clone() const override;
    void LinkReferences() override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const COldElement* other) override;
    void MarkReferencedUsed() override;
    void RegisterAsDependant() override;

private:
    void UpdateUntrimmed();
    int PickOver(COldPoint* a, COldPoint* b, int x, int y, double tolerance, int size, COldElement** hit,
                 CPoint* at) const;

    int m_nLineType = 0;
    int m_nLineWidth = 1;
    COldPoint* m_pEnd1 = nullptr;
    COldPoint* m_pEnd2 = nullptr;
    COldPoint* m_pTrim1 = nullptr;
    COldPoint* m_pTrim2 = nullptr;
    int m_bUntrimmed = 1;
    COldLine* m_pSource = nullptr;
    // End 1, end 2, trim 1, trim 2, source line, as read.
    int m_aIndex[5] = {-1, -1, -1, -1, -1};
    CList<COldPoint*> m_lstSegmentPoints;
    mutable std::uint8_t m_bAskingHas = 0;
};
