// The stitch-line tool: topstitching along the border lines of pieces, kept
// as stitch records on their control points (a run starts at one record and
// ends at the next record that has its end flag, or has a length of its own,
// or goes once round the line). Three ways, each within one piece and size:
// a click on one control point (dialog 776: a run forward or backward from it,
// or the whole line); a drag or two clicks from one control point to another
// of the same line (dialog 777: a run between them); border segments toggled
// by clicks or caught in a box, joined into chains on a right click (dialog
// 777 for the ends of one open chain, or once for every chain).
//
// A new run cuts the runs it lands in; pattern codes 0 and 0 remove the run.
// Nothing is written, and no undo entry pushed, before a dialog's OK.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <vector>

class CGPattern;
class CGPCtrlPoint;
class CGPCurve;

// What a stitch dialog hands back (777's form; 776 has A2 = A1 and a length).
struct CStitchValues {
    int m_nLineType = 64;
    int m_nCurveType = 2;
    int m_nStart[3] = {0, 0, 0};  // A, B, C at the start of the run
    int m_nEnd[3] = {0, 0, 0};    // at its end
    int m_nPitch = 0;
    int m_nHeight = 0;
    int m_nLength = 0;
    int m_bNotExtend = 1;
    // The last accepted values (the settings), and back.
    static CStitchValues LastUsed();
    void StoreAsLastUsed(bool withLength) const;
};

class CTSeamSticth : public CTKSTool {
public:
    CTSeamSticth() = default;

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
    int CanUndoStep() override;

    // Dialog 776 for a run at the point.
    void EditPointStitch(CGPCtrlPoint* point);
    // Dialog 777 for a run from first to second.
    void EditRangeStitch(CGPCtrlPoint* first, CGPCtrlPoint* second);
    // Without a dialog: one run once round the point's line; a run from
    // first to second of one line.
    void SetLineStitch(CGPCtrlPoint* point, const CStitchValues& values);
    void SetRangeStitch(CGPCtrlPoint* first, CGPCtrlPoint* second, const CStitchValues& values);
    // Walking back from the point along its line (wrapping), the first other
    // control point with a stitch record; null when none.
    static CGPCtrlPoint* FindPrevStitchPoint(CGPCtrlPoint* point);
    // The selection's segments joined into chains of control points: the
    // selection is empty afterwards.
    std::vector<std::vector<CGPCtrlPoint*>> ChainSegments();
    int FindSegment(const CLineRef& segment) const;

    int m_bDialogOpen = 0;
    CGPCtrlPoint* m_pFirst = nullptr;
    CGPCtrlPoint* m_pSecond = nullptr;
    CGPattern* m_pPiece = nullptr;
    int m_nSize = -1;
    std::vector<CLineRef> m_Selection;

private:
    // Stitches leave the line's shape as it is: its seam-line copy stays.
    static void UpdateLine(CGPCurve* line);
    // The runs around a new one from first to second are cut.
    static void CutAroundRange(CGPCtrlPoint* first, CGPCtrlPoint* second);
    static void WriteRange(CGPCtrlPoint* first, CGPCtrlPoint* second, const CStitchValues& values);
    void StartBox(CPoint pt);
    CPoint m_ptLast{0, 0};
};

// The current style's units per millimetre (100 without a style).
int StyleUnitsPerMM();
