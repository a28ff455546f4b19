// The seam allowance tool: seam records on the control points of borders
// and inner borders of the placed pieces. A click on a segment sets its
// range (a typed width at once, else through the range dialog 179); a drag
// from one control point to another sets that stretch; press and release on
// one point gives a whole line, the work area's pieces or the style's one
// width (dialog 718); a box collects ranges for one range dialog on a right
// click; a right click on a point sets its corner (dialog 717); with Shift
// the tool ties the corners of two pieces so that one takes its extension
// from the other.
//
// Inner borders store their widths negated. One width given to lines of both
// kinds is stored with each line's own sign.
#pragma once

#include "settings/CommandIds.h"
#include "tools/select/PatternTool.h"

#include <list>
#include <string>

class CGPCurve;
class CGPCtrlPoint;
class CSeamAllowanceDlg;
class CPieceSeamDlg;
class CCornerSeamTypeDlg;

// "选择的边线段与对称轴重叠!": a range over a piece's fold axis.
constexpr UINT IDS_SEAM_OVER_AXIS = 31000;

// Where the seam tool's errors go: the error-information dialog unless a
// test records them. Null restores the dialog.
using SeamErrorSink = void (*)(const std::string& text);
void SetSeamErrorSink(SeamErrorSink sink);
void ReportSeamError(UINT stringId);

// One stretch of a border between two of its control points, in a size.
struct CSeamRange {
    CGPCurve* m_pLine = nullptr;
    CGPCtrlPoint* m_pFirst = nullptr;
    CGPCtrlPoint* m_pLast = nullptr;  // the first again: the whole closed line
    int m_nSize = 0;
    CPointList m_Outline;
    bool operator==(const CSeamRange& o) const {
        return m_pLine == o.m_pLine && m_pFirst == o.m_pFirst && m_pLast == o.m_pLast && m_nSize == o.m_nSize;
    }
};

class CTSeam : public CPatternTool {
public:
    CTSeam();

    void Reset() override;
    void Deactivate() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnEnterDown() override;
    int OnEnterUp() override;
    int OnConfirm() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonDblClk(UINT flags, CPoint pt) override { return OnRButtonDown(flags, pt); }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override;

    // The ranges of the placed pieces' borders inside the box (view pixels).
    void CollectRangesInRect(CPoint a, CPoint b, std::list<CSeamRange>* out);
    // 1 (after telling the user) when the range from first to last runs over
    // its piece's fold axis.
    static int OverlapsSymmetryAxis(CGPCtrlPoint* first, CGPCtrlPoint* last);

    int m_bShiftHeld = 0;
    int m_bMatching = 0;
    CPickInfo m_FirstPick;
    int m_bTypedWidthOn = 0;
    int m_nTypedWidth = 0;
    int m_bSelecting = 0;
    std::list<CSeamRange> m_Candidates;
    std::list<CSeamRange> m_Selection;

    // The edge labels beside an open dialog: "1" before its start point, "2"
    // on the stretch it edits, "3" after its end point (the corner dialog
    // shows "1" and "2" round its point), 15 pixels off the line at any zoom.
    enum : int { LABELS_NONE = 0, LABELS_CORNER = 1, LABELS_DRAG = 2, LABELS_SEGMENT = 3, LABELS_SELECTION = 4 };
    // Places them for the stretch from p to q of the line in a size (piece
    // coordinates); nothing for a mode outside 1..4.
    void PlaceEdgeLabels(int mode, CGPCurve* line, int size, CPoint p, CPoint q);
    int m_nLabelMode = LABELS_NONE;
    CPoint m_LabelPoints[3];  // work-area positions

protected:
    // The dialogs, modal; IDOK or IDCANCEL (tests answer them).
    virtual int RunRangeDialog(CSeamAllowanceDlg& dlg);
    virtual int RunPieceDialog(CPieceSeamDlg& dlg);
    virtual int RunCornerDialog(CCornerSeamTypeDlg& dlg);

private:
    void DrawEdgeLabels(CDC* dc) const;
    int ClickSegment(UINT flags, CPoint pt);
    int ReleaseRange(UINT flags, CPoint pt);
    int EndBox(UINT flags, CPoint pt);
    int RangeDialogForSelection();
    int CornerDialog(UINT flags, CPoint pt);
    int MatchCorner(UINT flags, CPoint pt);
    // Writes one width to the whole of every border the scope reaches.
    void WriteWholeLines(int scope, CGPCurve* picked, int width);
};
