// The drafting variant of the spread-dart tool: the user chooses the cap
// from drafting lines (whole lines clicked or caught in a window, or traced
// point by point along lines that meet end to end), then the spread lines
// that cross it; a right click places the darts or pleats (at the lines, else
// evenly along the cap) and opens the insert-dart dialog with a live preview.
// One undo entry per run; every failure and Cancel roll it back.
#pragma once

#include "tools/darts/SpreadDartVariant.h"

#include <vector>

class CTDesignSpreadDart : public CTSpreadDartVariant {
public:
    static constexpr const char* kClassName = kSpreadDesignClass;

    // The steps of a run.
    enum EStep {
        kChooseCap = 0,     // whole lines, or a point to start tracing from
        kTraceToLine = 1,   // the next click adds the path to a point on a connected line
        kTraceAlong = 2,    // the next click runs on along the last traced line
        kLinesWhole = 3,    // spread lines, the cap chosen as whole lines
        kLinesTraced = 4,   // spread lines, the cap traced
        kDialog = 5,        // elements built, the dialog open
    };

    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 0; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nStep > 0; }
    bool OnPiece() const override { return false; }

    // The position of the part naming the line, or -1.
    static int FindLine(const CGDPLine* line, const std::vector<CLineRef>& parts);
    // The shortest chain of drafting-line parts (by summed length; of equal
    // ones the first in element-list order) from a to b, ending on the target
    // at b and following visible lines that meet end to end, the cap's lines
    // never among them; 1 with the path, else 0 and the path emptied. A best-
    // first search over the lines' ends, so a mouse move stays cheap.
    int TracePath(CPoint a, CPoint b, CGDPLine* target, std::vector<CLineRef>& path) const;
    // The lines put head to tail (reversed where needed, the junctions made
    // exact); the undo entry pushed before the first change of any kind. 0 for no lines.
    int OrderAndJoinLines(int size, std::vector<CGDPLine*>& lines, int* undoPushed);

    // The spread written into the drafting after OK (1 when it changed).
    int ApplyLineSpread(const CInsertDartLineDlg& dlg);
    int ApplySegmentSpread(CInsertDartSegmentDlg& dlg);
    int WriteSegmentSpread(CInsertDartSegmentDlg& dlg) override { return ApplySegmentSpread(dlg); }
    int WriteLineSpread(const CInsertDartLineDlg& dlg) override { return ApplyLineSpread(dlg); }

    std::vector<CLineRef> m_CapParts;
    CPoint m_TraceStart{0, 0};
    std::vector<CLineRef> m_CandidateParts;

private:
    int PickPass(UINT flags, CPoint pt, int detail);
    void AddWholeLine(CGDPLine* line);
    CPoint TraceAnchor() const;
    void MergeCandidates();
    int ContinueAlongLastLine(CPoint picked);
};
