// The reference-line tool: makes the drafting area's endless guide lines out
// of the rulers, drags them, copies them at a distance (Ctrl+press) and edits
// them (double-click) through the reference-line dialog (970). It has no
// command: the view keeps it as its nested tool (a ruler press, or the adjust
// tool's press on a line, starts it) and, while a ruler drag or a held line is
// in progress, sends it every mouse message and its drawing in
// place of the current tool. It hands the view back by ending that input.
// The lines belong to the style, never to the tool.
#pragma once

#include "tooldialogs/drafting/RefLineDlg.h"
#include "tools/TKSTool.h"

class CGDPRefLine;

constexpr int kCursorRefLine = 589;

class CTGLine : public CTKSTool {
public:
    enum : int {
        kIdle = 0,
        kPressed = 1,        // pressed on a line, not yet dragged
        kDragging = 2,
        kNewHorizontal = 3,  // from the horizontal ruler
        kNewVertical = 4,    // from the vertical ruler
        kEditing = 5,        // edit dialog open
        kCopying = 6,        // copy dialog open
    };

    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnLButtonDblClk(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override {}
    void Finish() override {}
    int UndoStep() override { return 0; }
    int CanUndoStep() override { return 0; }
    void Draw(CDC* dc) override;

    // A press on a ruler: kNewHorizontal or kNewVertical; the view takes the mouse.
    void StartFromRuler(int state);
    // A new line through the pick, horizontal in kNewHorizontal, else vertical.
    void CreateRefLine();
    void DeleteRefLine();

    int GetState() const { return m_nState; }
    CGDPRefLine* GetLine() const { return m_pLine; }

    // Where the offset rule puts a line: the source's anchor, type and angle
    // and the dialog's kind (1 horizontal, 2 vertical, 3 angled), distance and
    // angle. False when the anchor would leave the model's range.
    static bool PlaceByOffset(CGDPRefLine* target, CPoint anchor, int type, double angle, int kind, int distance,
                              double newAngle);

private:
    // The current pick in the drafting area's model units.
    CPoint PickInWorkArea() const;
    // Runs the dialog on the held line: the copy (Ctrl+press) or the change
    // (double-click); nothing changes on Cancel or an anchor out of range.
    void RunLineDialog(bool copy);
    // Ends the nested input and goes idle.
    void HandBack();

    int m_nState = kIdle;
    CGDPRefLine* m_pLine = nullptr;
    CPoint m_ptPress{0, 0};
};
