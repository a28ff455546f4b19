// The craft-picture sub-tool of the adjust tool: a click grabs a picture and
// puts a frame with handles round it; a drag inside the frame moves it, one
// near a corner turns it, one on an edge stretches it one way, and Ctrl with
// a corner scales it in proportion. Each drag shows a preview and writes the
// picture at the click that ends it; the first drag of a grab pushes the one
// undo entry, which Esc or a step undo takes back. A right press on a picture
// resizes it through the scale dialog (176) instead.
#pragma once

#include "model/kinds/GCraftPicture.h"
#include "tools/TKSTool.h"

class CDialog;

constexpr UINT IDS_PROMPT_GROUP_WARE = 39011;
// Cursors: no handle, an edge or a Ctrl corner, inside (move), a corner (turn).
constexpr int kCursorGroupWareNone = 2271;
constexpr int kCursorGroupWareStretch = 596;
constexpr int kCursorGroupWareMove = 2273;
constexpr int kCursorGroupWareRotate = 600;

class CTModifyGroupWare : public CTKSTool {
public:
    // Handle codes: 1 to 4 the edges, 5 inside, 6 a corner (turn), 7 to 10
    // corners 1 to 4 with Ctrl (proportional resize).
    enum : int { kNone = 0, kEdge1 = 1, kEdge4 = 4, kInside = 5, kRotate = 6, kCorner1 = 7, kCorner4 = 10 };

    CTModifyGroupWare() { Reset(); }

    void Reset() override;
    int OnShiftDown() override { return 0; }
    int OnShiftUp() override { return 0; }
    int OnCtrlDown() override { return 0; }
    int OnCtrlUp() override { return 0; }
    int OnEnterDown() override { return 0; }
    int OnEnterUp() override { return 0; }
    int OnDeleteDown() override { return 0; }
    int OnDeleteUp() override { return 0; }
    int OnDigitUp(char) override { return 0; }
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override {
        Cancel();
        return 1;
    }
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_bUndoSaved; }

    // The handle at a point (piece coordinates) of the current frame.
    int FindHandle(CPoint p, bool ctrl) const;

    int m_bUndoSaved = 0;
    CGCraftPicture* m_pPicture = nullptr;
    int m_nSize = 0;
    // Corners 1 to 4 (left-top, right-top, right-bottom, left-bottom of the
    // bounds at the grab), as grabbed and as the frame stands now.
    CPoint m_Initial[4];
    CPoint m_Current[4];
    CPoint m_ptInitialCentre{0, 0};
    CPoint m_ptCentre{0, 0};
    // The frame's turn against the grab, radians, within -2 pi to 2 pi.
    double m_dAngle = 0.0;
    int m_nDrag = kNone;
    int m_nHover = kNone;
    // Where the system cursor is held during a drag.
    CPoint m_ptHold{0, 0};
    CGPicturePartValues m_Preview;
    CGPicturePartValues m_InitialParts;
    // The previous and the present cursor point of a drag.
    CPoint m_ptPress{0, 0};
    CPoint m_ptNow{0, 0};

protected:
    virtual int RunDialog(CDialog& dlg);

private:
    int Grab();
    void DragStep(CPoint cursor);
    void UpdateFrame();
    void RebuildPreview();
    int CursorForMode(int mode) const;
};
