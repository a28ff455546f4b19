// The rotate-piece tool: turns a piece where it lies in the work area, its
// geometry untouched. Two left clicks name the centre and a reference point,
// and the piece then follows the cursor in quarter turns (freely with Ctrl)
// until a third click (either button); a right click turns the piece until its grain line is
// level or upright, a further quarter turn when it already is; with Ctrl the
// right button turns it by a typed angle.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

class CGPattern;

constexpr int kCursorRotatePattern = 613;

// The turn (radians) that brings a piece's grain line, at the given angle in
// the piece and the given placement angle, to the nearest multiple of 90
// degrees, or on by 90 degrees when it is within 0.001 degrees of one.
double GrainAlignTurn(double placementAngle, double grainAngle);
// Turns the piece by `turn` about its point `about` (piece coordinates) so
// that the point stays where it shows: the placement is re-anchored there.
void TurnPieceAbout(CGPattern* piece, CPoint about, double turn);

class CTRotatePattern : public CTKSTool {
public:
    CTRotatePattern() { CTKSTool::Reset(); }
    void Reset() override;
    void Deactivate() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    int UndoStep() override;
    int CanUndoStep() override { return m_nStep > 0; }
    void Draw(CDC* dc) override;

    CPickInfo m_CentrePick;
    CPickInfo m_RefPick;
    double m_dStartAngle = 0.0;

private:
    // The piece turned live after the cursor in step 2.
    void TurnAfter(UINT flags, CPoint pt);
    // A click in step 2 without Ctrl's typed turn (the left button, or the
    // right one): the piece keeps the turn it follows the cursor with, and
    // the tool starts over.
    void EndDrag(UINT flags, CPoint pt);
    // A right click on a piece: its grain line made level or upright.
    bool AlignGrain(CGPattern* piece);
    // Ctrl with the right button: the typed angle (dialog 724) about the
    // centre of the piece's box, or during the drag from the start angle
    // towards the cursor's side.
    bool TypedTurn(CGPattern* piece);
    bool TypedTurnWhileDragging(CPoint pt);
};
