// The corner tool: two lines cut back or prolonged to the point where they
// meet, keeping the parts the user clicked (or, through the pen, the parts
// around the sector a right click lies in). The old lines are replaced by new
// lines that follow the kept parts; on a piece every size gets its own corner.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <vector>

class CTCorner : public CTKSTool {
public:
    CTCorner();

    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nStep > 0 ? 1 : 0; }

    // The corner and kept parts from the two picks, or from the choice point.
    int ComputeByPicks();
    int ComputeByChoicePoint();
    // A new line along a kept part of an old one; null for fewer than two nodes.
    static CGDPLine* MakeLineFromPart(int size, CGDPLine* line, const CPointList& part);
    static void StraightenLine(CGDPLine* line);
    // The grading of the old line's inner key nodes passes to the new line's
    // nodes at the same place.
    static void TransferKeyNodes(CGDPLine* newLine, CGDPLine* oldLine);
    static void CopyGrading(CGDPPoint* to, const CGDPPoint* from, int size);
    // The line a pick names: its drafting line, or the line its assistant curve wraps.
    static CGDPLine* LineOf(const CPickInfo& pick);

    CPickInfo m_Pick1;
    CPickInfo m_Pick2;
    CPoint m_ChoicePoint{0, 0};
    CPoint m_Corner{0, 0};
    CPointList m_Part1;
    CPointList m_Part2;

private:
    // Both picked lines' polylines in their sizes, the parts emptied; 0 when
    // a line is missing, the same line twice or shorter than two points.
    int LinePolylines(CPointList* p1, CPointList* p2, int* u);
};
