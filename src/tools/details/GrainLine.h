// The grain line tool: a new grain line through two picked points, an end
// dragged along the line, the whole line moved, turned in 45-degree steps or
// by a typed angle (always refitted to 0.618 of the border chord through it),
// and the text's position and direction. It always works on the grain line
// of the piece's base size.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

class CGGrainLine;
class CGDPPoint;

constexpr int kCursorGrainLine = 824;
constexpr int kCursorGrainLineText = 2269;
// "左键设置布纹线位置;Shift键+左键设置文字位置;..."
constexpr UINT IDS_PROMPT_GRAIN_LINE = 39000;
// "单击左键确定布纹线位置;单击右键指定布纹线旋转角度"
constexpr UINT IDS_PROMPT_GRAIN_LINE_SECOND = 39001;
// "此纸样已加缩水!若改变布纹线方向会影响缩水效果!"
constexpr UINT IDS_ASK_GRAIN_SHRINKAGE = 22034;

class CTGrainLine : public CTKSTool {
public:
    // Steps: 0 idle, 1 an end dragged, 2 the line moved, 3 the text
    // position, 4 the second point of a new line.
    enum : int { kIdle = 0, kDragEnd = 1, kMoveLine = 2, kTextPosition = 3, kSecondPoint = 4 };

    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnPlusDown() override { return 0; }
    int OnPlusUp() override { return 0; }
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    // Esc: a text position or a new line not yet made takes its undo entry
    // back; a drag keeps what it moved.
    void Cancel() override;
    void Deactivate() override;
    void Finish() override;
    int UndoStep() override {
        Cancel();
        return 1;
    }
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nStep > 0; }

    // The base-size grain line of a piece, or null.
    static CGGrainLine* GrainLineOf(const CGPattern* piece);
    // Turns the line 45 degrees about its middle when it lies along an axis
    // or a diagonal of the work area, else brings it onto the nearest of
    // them; every size takes the base size's ends.
    static void TurnGrainLine45(CGGrainLine* grain);
    // The line's ends at 0.618 of the border chord through it, centred on
    // the chord, in every size; nothing when the line misses the border.
    static void FitGrainLineToBorder(CGGrainLine* grain);

private:
    // The pick of the step's filter under the cursor.
    int PickForStep(UINT flags, CPoint pt);
    // The shrinkage question for a piece that has one; false on No.
    static bool ShrinkageAllows(const CGPattern* piece);
    // The rotate dialog (725) on the base-size grain line.
    bool RotateByDialog(CGGrainLine* grain);
    // Both ends by the offset in every size, or in the hit size only.
    void MoveEnds(CSize offset);

    int m_nHitSize = -1;
    CGPattern* m_pPiece = nullptr;
    CGDPPoint* m_pDragEnd = nullptr;
    double m_dLineA = 0.0, m_dLineB = 0.0, m_dLineC = 0.0;
    CPoint m_ptTextStart{0, 0};
    CPoint m_ptTextEnd{0, 0};
    CPoint m_ptLastCursor{0, 0};
    CPickInfo m_FirstPick;
    CPickInfo m_SecondPick;
};
