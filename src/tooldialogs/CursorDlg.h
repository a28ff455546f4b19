// The bases of the tools' small dialogs: CCursorDlg opens beside the mouse
// cursor, on the side facing the middle of the design view, so the place just
// clicked stays in sight; CCalcCursorDlg adds the calculator button, which
// computes a length (or an angle) for the focused edit. Dialogs reach the tool that
// opened them through CPointEntryOwner, which the tool base implements.
#pragma once

#include "platform/Dialog.h"
#include "platform/Types.h"

class CGridWnd;

// What the point-entry dialogs ask of their tool.
class CPointEntryOwner {
public:
    virtual ~CPointEntryOwner() = default;
    // The pending offset pick moved by (dx, dy) model units along the view's axes.
    virtual void MoveToPoint(int dx, int dy) = 0;
    // The pending pick placed at a point of the pick's own frame.
    virtual void PlacePickPoint(CPoint point) = 0;
    // The other end of the picked line becomes the reference end.
    virtual void SwapReferenceEnd() = 0;
    // The point a length gives along the tool's picked line from its
    // reference end, as a typed distance does; 0 without a picked line.
    virtual int PointAtPickLength(int length, CPoint* point) const = 0;
};

// The gap between the cursor and the nearest edge of a dialog that opens
// beside it.
inline constexpr int kCursorDialogGap = 20;

class CCursorDlg : public CDialog {
public:
    explicit CCursorDlg(UINT id) : CDialog(id) {}
    // The top-left corner of a dialog of the size beside the cursor within the
    // view's rectangle (screen pixels), m_nCursorOffset pixels away.
    CPoint PlaceBesideCursor(const CSize& size, const CPoint& cursor, const CRect& view) const;

    int m_nCursorOffset = kCursorDialogGap;
};

class CCalcCursorDlg : public CCursorDlg {
public:
    explicit CCalcCursorDlg(UINT id) : CCursorDlg(id) {}
    // The calculator (708, command 24521) on the length edit of this dialog
    // that has the focus: it opens on the edit's length and, after OK, the
    // edit shows the result in the current unit (true then; the view raises
    // the edit's change notification). For 0, no edit had the focus: it
    // opens on the last length handled (the last edit's, or the result taken
    // into one) and its result is discarded. With
    // m_bCloseAfterCalc the dialog's own OK follows.
    virtual bool RunCalculator(int editId);
    // The same on the open in-place edit of one of the dialog's grids: it
    // opens on the editor's length and, after OK, the current cell takes the
    // result as if typed (the grid's owner hears of it) and its editor opens
    // again on the new text; with m_bCloseAfterCalc the dialog's own OK
    // follows. False without an open editor or on Cancel.
    bool RunCalculatorOnGrid(CGridWnd& grid);
    // True for an edit of this dialog that holds a plain number (an angle in
    // degrees), not a length: the calculator opens on that number and
    // writes its result back as a number.
    virtual bool HoldsNumber(int /*editId*/) const { return false; }
    static bool IsCalculatorAvailable() { return true; }

    int m_nCalcValue = 0;
    int m_bCalcPressed = 0;
    int m_bCalcTracking = 0;
    int m_bCloseAfterCalc = 0;
};
