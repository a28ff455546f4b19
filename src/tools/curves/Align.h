// Align to edge: a group of lines trimmed or lengthened so that they end on an
// edge, or cut to the stretch between two edges. The lines are collected by
// clicks and boxes (a right click ends the collection), then the first edge
// is picked and either a second edge or a right click finishes; the result is
// shown live while the edges are chosen. Either drafting lines against
// drafting lines, or assistant curves of one piece against that piece's
// assistant curves, border and inner borders: then the ends are aligned in
// every size and the drill holes and buttonholes along a line follow it.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <vector>

class CGHoleRow;

class CTAlign : public CTKSTool {
public:
    CTAlign();

    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_SelLines.empty() && m_SelCurves.empty() ? 0 : 1; }

    // The intelligent pen's hand-over: the lines and curves it had selected
    // (the curves picked in the size given), the clicked line as the first
    // edge; the second edge is awaited at once.
    void StartAtEdge(const std::vector<CGDPLine*>& lines, const std::vector<CGPPrimitive*>& curves, int curveSize,
                     const CPickInfo& firstEdge, UINT flags, CPoint pt);

    // A whole line or curve of the selection.
    bool IsPickInSelection(const CPickInfo& pick) const;
    // One aligned polyline per selected line or curve for the cursor (view pixels).
    void UpdatePreview(CPoint pt);
    // Aligns the polyline in place to the edges in the size; the reference
    // point decides the side kept against one edge.
    void AlignPolyline(int size, CPointList& polyline, CPoint reference) const;

    // Inner points nearer than the distance to an end go (with 3 or more points).
    static void DropPointsNearEnds(CPointList& polyline, double distance);
    // A two-node line stays straight: its inner nodes go.
    static void KeepStraight(CGDPLine* line);
    // A lengthened line's old ends become plain corners; the holes along the
    // old line of a piece are placed along the new one.
    static void ReattachPieceDetails(int size, CGDPLine* oldLine, CGDPLine* newLine);
    static void ReattachHoleRow(CGHoleRow* row, CGDPLine* oldLine, CGDPLine* newLine);
    // The new line's end points standing where the row's references stood on
    // the old line, measured by the row's distances in the base size.
    static void MapReferenceEnds(CGDPLine* oldLine, CGDPLine* newLine, CGDPPoint** start, CGDPPoint** end,
                                 int firstDistance, int lastDistance);

    CPickInfo m_FirstEdge;
    CPickInfo m_SecondEdge;
    int m_nEdgeStep = 0;
    std::vector<CGDPLine*> m_SelLines;
    std::vector<CGPPrimitive*> m_SelCurves;
    std::vector<int> m_CurveSizes;
    std::vector<CPointList> m_Preview;

private:
    void SetPickFilter();
    void AddBoxedToSelection();
    void DropBoxedSelected();
    // The edge's outline in a size and whether it is closed.
    static bool EdgePolyline(const CPickInfo& edge, int size, CPointList* out);
    CGPattern* SelectionPiece() const;
    void FinishLines();
    void FinishCurves();
};
