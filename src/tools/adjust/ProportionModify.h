// The proportional adjustment: one point C of a line follows the mouse and a
// run of the line's other points goes along in proportion, so that the run
// changes its size and direction instead of bending at C. The similar mode
// turns and scales the run about the fixed point beside it; the chord mode
// scales places along the chord and keeps offsets from it (a run end dragged)
// or scales depths below the chord through the fixed points (an inner point
// dragged). Shift switches the mode before the drag (the three tools share
// it, and it outlives them) and locks the drag to an axis during it. The tools
// are the parallel adjustment's with another map: the same hidden working
// copy, one undo entry when the drag begins, the same final click.
#pragma once

#include "settings/CommandIds.h"
#include "tools/adjust/ParallelModify.h"

inline constexpr const char* kProportionModifyDClass = "CTProportionModify_D";
inline constexpr const char* kProportionModifyPClass = "CTProportionModify_P";
constexpr int kCursorProportionSimilar = 842;
constexpr int kCursorProportionChord = 880;
constexpr UINT IDS_PROMPT_PROPORTION_PICK = 40091;
constexpr UINT IDS_PROMPT_PROPORTION_DRAG = 40092;

// 0 the similar mode, 1 the chord mode; one for the three tools.
int& ProportionMode();

// The run's points carried for C's move from its source point's positions to
// its own in every size: the run from A to B of the working line (null ends:
// the whole line), fixed at the points beside it.
void CarryRunInProportion(CGDPLine* working, CGDPPoint* a, CGDPPoint* b, CGDPPoint* c, const CGDPPoint* source,
                          int pickSize, int mode);

// Shift before the drag switches the mode once per press.
class CProportionKeys {
protected:
    int SwitchMode(CTKSTool& tool, bool beforeDrag);
    int ReleaseShift();
    int m_bShiftDown = 0;
    CPoint m_ptLast{0, 0};
};

class CTProportionModify : public CTParallelModify, protected CProportionKeys {
public:
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnMouseMove(UINT flags, CPoint pt) override;

protected:
    const char* DraftingVariantClass() const override { return kProportionModifyDClass; }
    const char* PieceVariantClass() const override { return kProportionModifyPClass; }
    int IdleCursor() const override;
    UINT IdlePrompt() const override { return IDS_PROMPT_PROPORTION_PICK; }
    int IsParallelAdjust() const override { return 0; }
    int PieceLineFirst() const override { return 1; }
};

// A variant of the parallel adjustment with the run carried in proportion.
template <class Base>
class CTProportionVariant : public Base, protected CProportionKeys {
public:
    int OnShiftDown() override { return SwitchMode(*this, !this->HasWorkingCopies()); }
    int OnShiftUp() override { return ReleaseShift(); }
    int OnMouseMove(UINT flags, CPoint pt) override {
        m_ptLast = pt;
        const int result = Base::OnMouseMove(flags, pt);
        CTKSTool::SetCursorId(ProportionMode() ? kCursorProportionChord : kCursorProportionSimilar);
        this->SetPrompt(this->HasWorkingCopies() ? IDS_PROMPT_PROPORTION_DRAG : IDS_PROMPT_PROPORTION_PICK);
        return result;
    }

protected:
    int IsParallelAdjust() const override { return 0; }
};

class CTProportionModify_D : public CTProportionVariant<CTParallelModify_D> {
public:
    void ApplyMove(int x, int y) override;
};

class CTProportionModify_P : public CTProportionVariant<CTParallelModify_P> {
public:
    void ApplyMove(int x, int y) override;
    // Once the run is chosen: its points by their own marks with a mark at
    // the point under the cursor; during the drag the working line, dots at
    // the run's points, a mark at the moving point, as on a drafting line.
    void Draw(CDC* dc) override;
};
