// The ellipse: a closed line of 28 curve nodes on new hidden points, the ends
// of its two axes grading points. The first click chooses the mode: on a free
// position the two clicks are opposite corners of its box along the view's
// axes (width and height may be typed), on a point they are the ends of its
// first axis and the dialog (931) takes the second axis. The second click
// always opens the dialog. On a piece the line is an assistant curve; an
// axis-mode ellipse follows its graded axis ends into every size.
#pragma once

#include "settings/CommandIds.h"
#include "tooldialogs/drafting/EllipseDlg.h"
#include "tools/editing/Rectangle.h"

constexpr int kEllipseNodes = 28;

class CTEllipse : public CTRectangle, public CEllipseAxisOwner {
public:
    CTEllipse();

    void Reset() override;
    int OnConfirm() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 0; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    void SetSecondAxis(int length) override;

    // The 28 points about the centre with the semi-axes, turned by the angle.
    static void SampleEllipse(CPoint centre, int a, int b, double angle, CPointList* out);

    int m_bCornerMode = 1;
    int m_nLenA = 0;  // corner mode: the typed width; axis mode: the first axis
    int m_nLenB = 0;  // corner mode: the typed height; axis mode: the second axis

protected:
    int RunSizeDialog() override;

private:
    // The ellipse of the current picks in the work area (the drafting area's
    // model units); 0 when it would have no size.
    int Shape(CPoint* centre, int* a, int* b, double* angle) const;
    // Its points in the first pick's frame.
    int ShapePoints(CPointList* out) const;
};
