// The rectangle tool: a rectangle from two opposite corners whose sides follow
// the view's axes: four straight design lines sharing their corners in the
// drafting area, one closed assistant curve on a piece (along the piece's axes
// as shown, its placement angle taken out). Corners come from clicks, a drag,
// typed width and height, or the size dialog (115) after a free second click.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

class CTRectangle : public CTKSTool {
public:
    CTRectangle();

    void Reset() override;
    int OnConfirm() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nStep > 0 ? 1 : 0; }

    CPickInfo m_FirstPick;
    CPickInfo m_SecondPick;
    int m_bWidthEntered = 0;
    int m_nTypedWidth = 0;
    int m_nTypedHeight = 0;
    int m_bDialogOpen = 0;

protected:
    // The size dialog (115) on the two corners; IDOK or IDCANCEL.
    virtual int RunSizeDialog();

    CGPattern* Piece() const { return m_FirstPick.m_pPiece ? m_FirstPick.m_pPiece : m_SecondPick.m_pPiece; }
    // Into the shown frame and back.
    CPoint ToFrame(CPoint p) const;
    CPoint FromFrame(CPoint p) const;
    // What a shape from two corners along the view's axes shows: the tools
    // built on this one (the horizontal and vertical lines) set their own.
    int m_nCursorId = 581;
    UINT m_nPromptId = 39014;
    int m_nPickDetail = 0x4C7;

private:
    // The four corners A (first), B, C, D (second) in the piece's frame.
    void Corners(CPoint* a, CPoint* b, CPoint* c, CPoint* d) const;
};
