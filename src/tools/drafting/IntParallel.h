// Intersecting parallels: the parallels of a picked line run from a first to
// a second boundary line, cut where they cross them or prolonged straight to
// them. Built the offset way only, with the parallel tool's picks, dialog and
// construction.
#pragma once

#include "settings/CommandIds.h"
#include "tools/drafting/Parallel.h"

class CTIntParallel : public CTParallel {
public:
    CTIntParallel();

    void Reset() override;
    int OnConfirm() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Finish() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nStep > 0 ? 1 : 0; }

    void FindBoundaryOrder();
    void TrimBetween(const CPointList& polyline, const CPointList& first, const CPointList& second,
                     CPointList* out) const;
    static int RayToPolyline(int u, CPoint p, CPoint q, const CPointList& polyline, CPoint* out);
    static int MeetPolyline(int u, const CPointList& polyline, const CPointList& boundary, CPoint* out, int reverse);
    // The preview between the working boundaries; writes distance and side.
    void BuildIntPreview(CPoint reference, int follow);

    CGDPLine* m_pBoundLine1 = nullptr;
    CGDPLine* m_pBoundLine2 = nullptr;
    CLineRef m_BoundSegment1;
    CLineRef m_BoundSegment2;
    CPointList m_Bound1;
    CPointList m_Bound2;
    int m_bFirstBoundFirst = 1;
    int m_bOrderKnown = 0;

private:
    // The offset of the picked line in the given segments, joined, cut between
    // the boundaries, and split back per segment.
    void CutOffsets(const std::vector<CPointList>& segments, int distance, int side, const CPointList& first,
                    const CPointList& second, CPointList* whole, std::vector<CPointList>* parts) const;
    bool IsStraightPick() const;
    static void Straighten(CPointList& polyline);
    CGDPLine* MakeIntParallel(int distance, int side);
    void BoundaryPolyline(int size, CGDPLine* line, const CLineRef& segment, CPointList* out) const;
    // The line or segment the pick names, unless it is one of the excluded ones.
    bool TakeBoundary(CGDPLine** line, CLineRef* segment, CPointList* polyline);
};
