// The merge-adjust tool: a curve drafted as one line per piece (a neckline
// over the shoulder seam) shaped as one. The lines to modify are picked, then
// for every junction the two seam lines sewn together there; the groups are
// laid end to end along the seams and the user moves, inserts, deletes and
// re-types the control points of the laid-out curve. A right click carries the
// groups home and writes the result back.
//
// CTAssemblingModify only decides at the first pick who takes over and then
// hands every event to a variant found in the tool catalog by class:
// CTAssemblingModify_D for drafting lines, CTAssemblingModify_P for the parts
// of piece borders. The variant calls the base for the steps it shares:
// step 2 (picking on the laid-out curve) and step 3 (dragging).
//
// The one undo entry of an adjustment is pushed as step 2 is entered, before
// any working copy exists: every way out short of the right click takes it
// back, so no working copy outlives a dropped adjustment.
#pragma once

#include "model/piece/GPCurve.h"
#include "settings/CommandIds.h"
#include "tooldialogs/matching/AssemblingModifyDlg.h"
#include "tools/TKSTool.h"
#include "tools/matching/AssemblingGroup.h"

#include <map>
#include <vector>

constexpr int kCursorAssemblingModify = 701;
constexpr int kCursorAssemblingFixedLength = 836;
constexpr UINT kPromptAssemblingFlipLine = 40040;
constexpr UINT kTextAssemblingOffset = 40041;
constexpr UINT kPromptAssemblingLines = 40043;
constexpr UINT kPromptAssemblingSeams = 40044;
constexpr UINT kPromptAssemblingAdjust = 40045;
inline constexpr char kAssemblingDraftClass[] = "CTAssemblingModify_D";
inline constexpr char kAssemblingPieceClass[] = "CTAssemblingModify_P";

class CTAssemblingModify : public CTKSTool, public CAssemblingModifyOwner {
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

    // The options of the dialog; each re-runs the mouse move where the cursor rests.
    void SetFlipMode(int on) override;
    void SetFixedLength(int on) override;
    // 1 makes the smoothing line through every group line (five points at
    // sixths of each, between the chain's two ends), 0 deletes it.
    void SetShapeMode(int mode) override;

    // Where the seam ends of neighbouring groups meet: the drag mode of a
    // point of the group's line (0 free, 1 seam end alone, 2 joint).
    int GetDragMode(int size, const CGDPPrimitive* point, const CAssemblingGroup* group, int matchEnd,
                    CAssemblingGroups& groups) const;
    // Shift-drag: the cursor snapped onto the horizontal, vertical or
    // diagonal line through the start, whichever is nearest in angle.
    static CPoint ConstrainDirection(CPoint start, CPoint point);
    // Drag modes 1 and 2 at the cursor: a junction end slid along its seam
    // alone (snapping onto the neighbour's end within the pick radius unless
    // Ctrl is held), or the joint of two groups slid along both seams, which
    // both grow or shrink at their heads by the same amount. 0 when refused:
    // a seam is never cut back closer than 5 mm before its second node.
    int DragSeamEnd(UINT flags, CPoint pt);
    int DragJoint(UINT flags, CPoint pt);
    // 5 mm plus the seam's length from its second node to its tail, in the size.
    static double MinSeamLength(int size, CGDPLine* seam);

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
    CGDPLine* m_pSmoothLine = nullptr;  // owned by the style while it exists
    CAssemblingModifyDlg m_Dialog;

    // Each working point and the model point it was copied from.
    std::map<CGDPPoint*, CGDPPoint*> m_CopiedFrom;
    // The working points where the chain was laid, per size; after
    // MarkUnmovedSizes a size the user did not move the point in.
    std::map<CGDPPoint*, std::vector<CPoint>> m_LaidAt;
    // The working points at home (before the chain was laid), per size.
    std::map<CGDPPoint*, std::vector<CPoint>> m_HomeAt;
    std::vector<CGDPLine*> m_WorkLines;
    int m_bUndoPushed = 0;

protected:
    CTAssemblingModify* Variant() const { return dynamic_cast<CTAssemblingModify*>(GetHelper()); }
    CTAssemblingModify* TakeOver(const char* className, bool boxed);
    // The step-2 and step-3 work every variant shares.
    int AdjustMouseMove(UINT flags, CPoint pt);
    int AdjustButtonDown(UINT flags, CPoint pt);
    // Back from step 3 to step 2.
    void BackToPicking();
    int PickGroupPoint(UINT flags, CPoint pt);
    // A line of a group after the first under the cursor, for the flip.
    int PickFlipLine(CPoint pt);
    // A node, a handle or a point on the smoothing line.
    int PickSmoothLine(CPoint pt);
    // A node, then (unless fixed length) a handle or a point on the line in
    // the size at the model point; 0 when nothing is within the tolerance.
    int PickOnLine(CGDPLine* line, int size, CPoint m, bool nodesOnly);
    // The dialog shown for this tool once step 2 begins.
    void ShowOptions();
    // The smoothing line cut at the junctions, one piece per group, in the
    // size: each cut where the line crosses the group's outgoing seam nearest
    // its head, else where it meets the seam's first direction beyond the
    // head. Fewer pieces than groups when a junction cannot be cut.
    std::vector<CPointList> CutSmoothLine(int size) const;
    // The working line of the group made of new nodes: its own two end nodes
    // (their points moved to the ends of the pieces) and curve nodes at
    // k/n of each piece's length, n = inner + 1, on new hidden points. With
    // seamsFollow the seams' heads follow the ends; else the junction ends
    // stay on the seams' heads. The pieces are per size, repeated points
    // dropped. everySize: each size is divided along its own piece, and the
    // line is left alone when any size's piece is less than two points; else
    // the base size's piece must be two points or more, and a size without
    // a piece keeps its end positions and takes the base size's inner ones.
    void ResampleLine(CAssemblingGroup& group, std::vector<CPointList> pieces, int inner, bool seamsFollow,
                      bool everySize);
    void DeleteSmoothLine();
    double PickTolerance() const;
    void DrawGroups(CDC* dc, int size);
    // Drops the groups; their working lines and points go from the style
    // when the style still holds them.
    void DeleteGroupLines();
    // Esc and the undo step in steps 2 and 3: back from a drag, or flip mode
    // or fixed length off; false when nothing of that applied (the variant
    // then resets).
    bool StepBackAdjusting();
    // Draws steps 2 and 3: the groups, then over them the pick (a border
    // part only between its control points), the Shift guide line.
    void DrawAdjusting(CDC* dc);
    // Draws the picking steps over the lines already chosen: the open box and
    // what it catches, or else what a click would take; a border under the
    // cursor shows only the part between its control points, not the whole
    // closed border.
    void DrawPicking(CDC* dc);
    // In steps 2 and 3, over the groups: the border part, assistant curve or
    // drafting line a click would attach, and the cursor texts.
    void DrawAttachable(CDC* dc);
    // The hot group's line in the pick size and the mark of the pick.
    void DrawHotGroup(CDC* dc);
    // Every working point's position in each size at home (before the chain
    // is laid), and where the chain was laid.
    void RememberHome();
    void RememberLaidOut();
    // Before the groups go home: which sizes each working point was not moved
    // in where the chain lies. After they went home: also the sizes where a
    // point came back within 0.05 mm of home (a flip mirrored it out and back,
    // rounding on the way), so no rounding reaches the model.
    void MarkUnmovedSizes();
    void MarkBackHome();
    // Whether the user moved the working point in the size.
    bool MovedIn(const CGDPPoint* work, int size) const;
    // Takes the undo entry back (the bytes before step 2) or, when the style
    // was replaced by other means, only forgets the groups.
    void AbandonAdjusting();
    void ForgetWork();
    // The variant's picks forgotten (before a rollback replaces the style).
    virtual void ForgetPicks() {}
    // The working lines are still in the current style (or one of its pieces).
    bool HoldsWorkLines() const;
    // Resets through the owner when there is one, so the whole tool lets go.
    void ResetAll();
    // The undo step of steps 0 and 1: the last seam taken back, else (back
    // in step 0) the last line; the tool lets go when none is left. 0 with
    // nothing to take back.
    template <class T>
    int TakeBackPick(std::vector<T>& lines, std::vector<T>& seams) {
        if (m_nStep == 1 && !seams.empty()) {
            seams.pop_back();
        } else {
            m_nStep = 0;
            if (lines.empty()) return 0;
            lines.pop_back();
            if (lines.empty()) ResetAll();
        }
        Redraw();
        return 1;
    }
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
    int CanUndoStep() override { return m_nStep > 0 || m_bBoxPick || !m_modLines.empty(); }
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
    // The seam end nearest where the seam first crosses the box outline (view
    // corners), its first point when it does not.
    static CPoint SeamEndNearBox(int size, CGDPLine* line, CPoint c1, CPoint c2);
    int BuildGroups();
    CGDPLine* MakeWorkLine(CGDPLine* line);
    // Automatic smoothing at Finish: every group's line becomes its piece of
    // the smoothing line as seven nodes, in the size; nothing when a
    // junction cannot be cut.
    void ApplySmoothingLine(int size);
    // The working seam made to start where the seam-end drags left its
    // stored polyline (in the size): its first point moved there when the
    // length then matches within 0.5 mm, else a straight piece added before
    // the old start (lengthened) or its leading curve refitted (shortened).
    void FitSeamToPolyline(int size, CPointList polyline, CGDPLine* seam);

    std::vector<CGDPLine*> m_modLines;
    std::vector<CGDPLine*> m_seamLines;

protected:
    void ForgetPicks() override {
        m_modLines.clear();
        m_seamLines.clear();
    }

private:
    int EnterAdjusting();
    // The picked line takes over the working copy's nodes on the points they
    // were copied from; a seam's head goes onto the end point of the line it
    // meets (join), its own point dropped when nothing else stands on it.
    void WriteBack(CGDPLine* work, CGDPLine* picked, CGDPPoint* join = nullptr);
};

// The piece variant: the picked parts are stretches of piece borders from
// corner to corner (a neckline, a shoulder), the seams the parts sewn at each
// junction, told by the control point they share with their part. The groups
// work on hidden working lines of the pieces, carried into the work area with
// each piece's placement, adjusted in every size, carried back with the same
// placement and rebuilt into the picked border parts at the right click.
class CTAssemblingModify_P : public CTAssemblingModify {
public:
    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    int CanUndoStep() override { return m_nStep > 0 || m_bBoxPick; }
    void Draw(CDC* dc) override;
    // A border part, inner border or assistant curve of a piece being
    // adjusted: a click attaches or detaches it.
    int PickExtra(UINT flags, CPoint pt) override;

    // The part's first and last control points: two parts are the same when both are.
    static bool SamePart(const CLineRef& a, const CLineRef& b);
    // The seams checked junction by junction in the order of the parts by the
    // control points they share (nothing in the model changes); 0 and the
    // seam list as it was when a junction does not fit.
    int OrderSeams();
    int BuildGroups();
    // A hidden working line of the part's piece on copies of its points.
    CGDPLine* MakeWorkLine(const CLineRef& part);
    // The working lines into the work area with each group's placement, and back.
    void ToWorkArea();
    void ToPieces();
    // The part's stretch of its border rebuilt from the group's working line
    // (in the piece's frame again): the end control points stay, interior
    // ones are reused nearest first, missing ones made, surplus ones dropped.
    // 0 when the border is one segment or the part no longer bounds one.
    int WriteBackGroup(const CLineRef& part, const CAssemblingGroup& group);
    // The segment's control points paired with the working line's nodes:
    // C's ends stay, interior ones nearest in the base size are reused,
    // missing ones made on new hidden points, every one placed in every size;
    // the points only the surplus ones used are listed for deletion.
    void ReplaceSegmentPoints(CGPCurve* curve, CCtrlPointList& segment, const CGDPLine* work,
                              std::vector<CGDPPoint*>* dropped);
    // Automatic smoothing at Finish: the groups before a junction the line
    // cannot be cut at in some size resampled in every size.
    void ApplySmoothingLine();
    // The end of the first seam a box picked: the nearer one to where the
    // seam first crosses the box (its first end when it does not).
    CGPCtrlPoint* SeamEndNearBox(const CLineRef& part, CPoint c1, CPoint c2);

    std::vector<CLineRef> m_modLines;
    std::vector<CLineRef> m_seamLines;
    // The end of the first seam it was picked nearer to.
    CGPCtrlPoint* m_pRefEnd = nullptr;

protected:
    void ForgetPicks() override {
        m_modLines.clear();
        m_seamLines.clear();
        m_pRefEnd = nullptr;
    }

private:
    int EnterAdjusting();
    void SetPickFilter();
    // The end of the part (its first or last control point) the point is nearer along it.
    static CGPCtrlPoint* PartEndNear(const CLineRef& part, CPoint point);
    // The position a working point writes back in a size: where the user
    // left it, or its source's own position where it was not moved.
    CPoint WriteBackPosition(const CGDPPoint* work, int size) const;
};
