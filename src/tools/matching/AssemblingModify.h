// The merge-adjust tool: a curve drafted as one line per piece (a neckline
// over the shoulder seam) shaped as one. The lines to modify are picked, then
// for every junction the two seam lines sewn together there; the groups are
// laid end to end along the seams and the user moves, inserts, deletes and
// re-types the control points of the laid-out curve. A right click carries the
// groups home and writes the result back.
//
// CTAssemblingModify only decides at the first pick who takes over and then
// hands every event to a variant found in the tool catalog by class:
// CTAssemblingModify_D for drafting lines (the piece variant is not built yet:
// the catalog says so). The variant calls the base for the steps it shares:
// step 2 (picking on the laid-out curve) and step 3 (dragging).
#pragma once

#include "tools/TKSTool.h"
#include "tools/matching/AssemblingGroup.h"

#include <map>
#include <vector>

constexpr UINT ID_TOOL_ASSEMBLING_MODIFY = 24235;
constexpr int kCursorAssemblingModify = 701;
constexpr int kCursorAssemblingFixedLength = 836;
constexpr UINT kPromptAssemblingFlipLine = 40040;
constexpr UINT kTextAssemblingOffset = 40041;
constexpr UINT kPromptAssemblingLines = 40043;
constexpr UINT kPromptAssemblingSeams = 40044;
constexpr UINT kPromptAssemblingAdjust = 40045;
inline constexpr char kAssemblingDraftClass[] = "CTAssemblingModify_D";
inline constexpr char kAssemblingPieceClass[] = "CTAssemblingModify_P";

class CTAssemblingModify : public CTKSTool {
public:
    CTAssemblingModify();

    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnCtrlDown() override { return 1; }
    int OnCtrlUp() override { return 1; }
    int OnDeleteDown() override;
    int OnDeleteUp() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override;
    int HasWorkingCopies() const override {
        const CTAssemblingModify* variant = Variant();
        return !m_Groups.empty() || (variant && variant->HasWorkingCopies());
    }

    // The variant's pick of further lines in step 2; the base picks nothing.
    virtual int PickExtra(UINT flags, CPoint pt);

    // Where the seam ends of neighbouring groups meet: the drag mode of a
    // point of the group's line (0 free, 1 seam end alone, 2 joint).
    int GetDragMode(int size, const CGDPPrimitive* point, const CAssemblingGroup* group, int matchEnd,
                    CAssemblingGroups& groups) const;
    // Shift-drag: the cursor snapped onto the horizontal, vertical or
    // diagonal line through the start, whichever is nearest in angle.
    static CPoint ConstrainDirection(CPoint start, CPoint point);

    // ---- state shared with the variants.
    int m_nWorkSize = -1;  // -1: every shown size
    CAssemblingGroups m_Groups;
    CPoint m_ptRef{0, 0};
    CAssemblingGroup* m_pHotGroup = nullptr;
    int m_nMatchEnd = 1;  // 1 at the seam heads, 0 at their far ends
    int m_bDeleteHeld = 0, m_bDeleteReleased = 1;
    int m_bShiftHeld = 0, m_bShiftReleased = 1;
    int m_nFlipMode = 0;
    int m_nFixedLength = 0;
    int m_nShapeMode = 0;
    CPoint m_ptDragStart{0, 0};
    int m_nDragMode = 0;
    double m_dKeptLength = 0;
    CPoint m_ptLastMouse{0, 0};

protected:
    CTAssemblingModify* Variant() const { return dynamic_cast<CTAssemblingModify*>(GetHelper()); }
    CTAssemblingModify* TakeOver(const char* className, bool boxed);
    // The step-2 and step-3 work every variant shares.
    int AdjustMouseMove(UINT flags, CPoint pt);
    int AdjustButtonDown(UINT flags, CPoint pt);
    // Back from step 3 to step 2.
    void BackToPicking();
    int PickGroupPoint(UINT flags, CPoint pt);
    double PickTolerance() const;
    void DrawGroups(CDC* dc, int size);
    // Drops the groups; their working lines and points go from the style
    // when the style still holds them.
    void DeleteGroupLines();
};

// The drafting variant: the picked lines and seams are drafting lines; the
// groups work on hidden copies of them, written back at the right click.
class CTAssemblingModify_D : public CTAssemblingModify {
public:
    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    // A whole drafting line, not one of the picked ones, with an end within
    // 5 mm of an end of a line to modify: a click attaches or detaches it.
    int PickExtra(UINT flags, CPoint pt) override;

    // The seams checked junction by junction in the order of the lines, each
    // turned to start at its line's end (snapped there within 5 mm), the lines
    // turned to run from their incoming to their outgoing seam. 0 (the seam
    // list as it was) when a junction does not match.
    int OrderSeams();
    // end 0: the seam as the line's outgoing one (at its last point), 1 as its
    // incoming one (at its first point), within tol model units.
    static int MatchSeamEnd(int size, CGDPLine* line, CGDPLine* seam, int end, double tol);
    // The seam end the first seam was picked nearest, in the size.
    static CPoint SeamEndNearPick(int size, CGDPLine* line, CPoint pick);
    int BuildGroups();
    CGDPLine* MakeWorkLine(CGDPLine* line);

    std::vector<CGDPLine*> m_modLines;
    std::vector<CGDPLine*> m_seamLines;
    // Each working point and the picked line's point it was copied from.
    std::map<CGDPPoint*, CGDPPoint*> m_CopiedFrom;
    // The working points where the chain was laid, per size: a point still
    // there in a size was not adjusted and keeps its own position there.
    std::map<CGDPPoint*, std::vector<CPoint>> m_LaidAt;
    std::vector<CGDPLine*> m_WorkLines;
    int m_bUndoPushed = 0;

private:
    int EnterAdjusting();
    // Takes the undo entry back (the bytes before step 2) or, when the style
    // was replaced by other means, only forgets the groups.
    void AbandonAdjusting();
    void WriteBack(CGDPLine* work, CGDPLine* picked);
    void ForgetWork();
};

void RegisterMatchingTools();
