// The notch-turning sub-tool: the notch tool hands it a press on a notch not
// placed at a control point. The first click grabs the notch at its point on
// the outline, a rubber line swings through that point after the cursor (it
// snaps to the outline's tangent and normal within 10 pixels, to points and
// lines of the piece, or, with Ctrl held, to nothing), and the second click
// turns the notch's angle by the angle between its drawn direction and the
// rubber line, in one undo entry. Esc or a step undo before the second click
// changes nothing.
#pragma once

#include "tools/TKSTool.h"

class CGNotchBase;

// "单击左键改变角度", "按下Ctrl键设置任意角度"
constexpr UINT IDS_PROMPT_NOTCH_GRAB = 39012;
constexpr UINT IDS_PROMPT_NOTCH_SWING = 39013;

// A line a x + b y + c = 0.
struct CLineCoefficients {
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
};

class CTModifyNotch : public CTKSTool {
public:
    static constexpr const char* kClassName = "CTModifyNotch";
    CTModifyNotch() { Reset(); }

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
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override {
        Cancel();
        return 1;
    }
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nStep > 0; }

    // The target a free cursor point (piece coordinates) snaps to: the foot
    // on the tangent line when that is nearer and within the threshold, else
    // the foot on the normal line within it (a tie goes to the normal), else
    // the point itself.
    static CPoint SnapTarget(CPoint free, const CLineCoefficients& tangent, const CLineCoefficients& normal,
                             double threshold);
    // The new angle (degrees, not brought into a range) of a notch drawn from
    // base to tip when the rubber line runs from base to target.
    static double TurnedAngle(double angle, CPoint base, CPoint tip, CPoint target);

    CGNotchBase* m_pNotch = nullptr;
    int m_nSize = 0;
    // The notch's point on its outline and its drawn tip in the grab size,
    // piece coordinates.
    CPoint m_ptBase{0, 0};
    CPoint m_ptTip{0, 0};
    CLineCoefficients m_Tangent;
    CLineCoefficients m_Normal;
    // The rubber line: the target's mirror image through the base, the target.
    CPoint m_ptMirror{0, 0};
    CPoint m_ptTarget{0, 0};

private:
    int Grab(UINT flags, CPoint pt);
    void Apply();
    // The target from the pick of a swing; the mirror point follows.
    void ChooseTarget(UINT flags, CPoint pt);
};
