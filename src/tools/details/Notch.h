// The notch tool: notches on the borders and inner borders of pieces, at a
// control point (a click on it) or at a distance along a segment (a click on
// the segment, or segments picked by clicks or a dragged box and ended with a
// right click). The distance is measured per size from the nearer end of the
// segment, so the notch follows the grading; a typed length puts it at that
// length from the nearer end in every size. Shift toggles corner mode. A press
// on a notch placed by distance hands over to the notch-adjust tool.
#pragma once

#include "model/piece/GPCurve.h"
#include "settings/CommandIds.h"
#include "tooldialogs/details/NotchPositionDlg.h"
#include "tools/TKSTool.h"

#include <memory>
#include <vector>

class CGAssistantCurve;
class CNotchAttrDlg;
class CRatioNotchDlg;
class CGDCtrlPoint;
class CGDPPoint;
class CGNotch;
class CGNotchBase;
class CGSeamLineNotch;
class CGPCurve;
class CGPattern;

constexpr int kCursorNotch = 598;
constexpr int kCursorNotchCorner = 870;
constexpr int kCursorNotchReference = 2787;
// "1.单击控制点;2.点击/框选边线段(按右键结束);..."
constexpr UINT IDS_PROMPT_NOTCH = 40095;

// The attributes a new notch gets from the settings, with the angle rule of
// its curve: the notch angle on a border, turned half round on an inner
// border, brought into 0..360. Without a curve the angle setting as it
// stands (only brought into 0..360).
CNotchAttributes DefaultNotchAttributes(const CGPCurve* curve);
// A picked segment's control points as the curve's segment walks take them.
CCtrlPointList SegmentCtrlPoints(const CLineRef& segment);

// One end (0 the first node, 1 the last) of an assistant line for an end
// notch. A border-crossing record also names the border or inner border
// under the cursor at that end, the point pressed on it (piece
// coordinates) and its size: the notch then goes on that curve.
struct CNotchLineEnd {
    CGAssistantCurve* curve = nullptr;
    int end = 0;
    CGPCurve* crossed = nullptr;
    CPoint point{0, 0};
    int size = 0;
};

class CTNotch : public CTKSTool, public CNotchPositionOwner {
public:
    CTNotch() = default;
    ~CTNotch() override;

    void Reset() override;
    // Shows its steps on the prompt line at once, not only after a move.
    void Activate() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnEnterDown() override;
    int OnEnterUp() override { return 1; }
    int OnDeleteDown() override;
    int OnDeleteUp() override { return 1; }
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    int UndoStep() override {
        Cancel();
        return 1;
    }
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nStep > 0 || m_bBoxPick; }
    // The corner points inside the box stand for the segments it crosses.
    int ShowsBoxSegments() const override { return m_BoxCornerPoints.empty(); }

    // ---- placements; the caller pushes the undo entry.
    // A notch at the control point, distance 0 in every size.
    CGNotch* AddNotchAtCtrlPoint(CGPCtrlPoint* point);
    // A notch on the segment at the click point (piece coordinates), measured
    // from the nearer end of the segment in every size (the typed length when
    // there is one); null for a segment without a curve or two points.
    CGNotch* AddNotchOnSegment(CPoint click, const CLineRef& segment);
    // The end of the segment a notch at the click is measured from (the
    // curve's first control point on a closed segment), with whether it is
    // the segment's first end and the base-size polyline split at the click;
    // null for a segment without a curve or two points.
    CGPCtrlPoint* MeasuredEnd(CPoint click, const CLineRef& segment, bool* forward, CPointList* before,
                              CPointList* after) const;
    // A notch at a fixed distance (the shared per-size array, filled once per
    // right press) from the end of the segment nearer to where its point
    // list crosses it.
    CGNotch* AddNotchAtCrossing(const CLineRef& segment, std::vector<int>* distances);
    void AddNotchesOnPickedSegments();
    // A notch on the crossing record's curve where the assistant line ends
    // on it in every size (its end when that lies on the curve, else where
    // the line carried on straight meets it), measured the shorter way along
    // the curve from the control point nearest the pressed point: a border
    // notch on a border or inner border, a seam-line notch on a seam line or
    // inner seam line. Null without a line or a curve of two control points.
    CGNotchBase* AddNotchWhereLineEnds(CGAssistantCurve* line, int end, const CNotchLineEnd& crossing);
    // A notch on the border or inner border nearest the end node of the
    // assistant line, where the line crosses it or, carried on straight,
    // meets it within 20 mm: on the curve's control point within 3 mm of
    // there, else on a point put in where the line ends on the curve in each
    // size; the point becomes a grading point. Null for an inner node or
    // nothing within reach.
    CGNotch* AddNotchAtLineEnd(CGAssistantCurve* line, CGDCtrlPoint* node);
    // The end of an assistant line within the pick radius of the cursor
    // (view point) on the shown pieces in the size, as a border-crossing
    // record when a border or inner border is under the cursor too; else the ends the thirds rule chooses on a line under the cursor.
    // Lines hidden by the display switches take no part; nothing with Ctrl.
    int HoverLineEnds(int size, UINT flags, CPoint pt, std::vector<CNotchLineEnd>* out);
    int HoverLineEndsOfPiece(int size, UINT flags, CPoint pt, CGPattern* piece, std::vector<CNotchLineEnd>* out);
    // The ends a point on the assistant line (piece coordinates) chooses: in
    // the first third of its length in size the first end, in the last third
    // the last, else both.
    static void LineEndsAtPoint(int size, CGAssistantCurve* curve, CPoint at, std::vector<CNotchLineEnd>* out);
    // The ends of the open assistant lines a box (view points) touches, in
    // size: by thirds where its diagonal first crosses a line, else the end
    // nearer the diagonal's middle. None with Ctrl held. 1 when any.
    int CollectBoxLineEnds(int size, UINT flags, CPoint start, CPoint end, std::vector<CNotchLineEnd>* out);
    // Sets each end's notch flag with the default notch type, depth, width
    // and output (a border-crossing record makes its notch on the curve
    // instead); an end that has its notch already is skipped. How many were
    // applied; the caller pushes the undo entry.
    int AddLineEndNotches(const std::vector<CNotchLineEnd>& ends);
    // The ends under the cursor a press would notch (or inside the box being
    // dragged, which a release notches), and the ends chosen for Enter (their
    // attributes) and Delete (their notches gone): the plain ends of a press
    // or box of which some had their notch already. While ends are chosen a
    // press only adds ends.
    const std::vector<CNotchLineEnd>& EndCandidates() const { return m_EndCandidates; }
    const std::vector<CNotchLineEnd>& EndSelection() const { return m_EndSelection; }
    // ---- corner notches: at corner control points (types 1 and 16) whose
    // neighbours are corners meeting at 45 to 135 degrees, side 1 where the
    // seam stretch after the point starts, side 0 where the one before ends;
    // one per side, none on a side of zero width. Each returns how many it
    // made.
    int CanAddCornerNotch(int size, CGDPPoint* point, int side);
    // One corner notch, in every size its curve is in; the caller checks.
    CGNotch* AddCornerNotch(CGPCtrlPoint* point, int side);
    // Pushes its own undo entry (dropped when nothing was made), then resets.
    int AddCornerNotchesAtPoints(const std::vector<CGPCtrlPoint*>& points);
    // A click (piece coordinates) in the first third of the segment: side 0
    // at its first point; in the last third: side 1 at its last; between:
    // both. The caller pushes the entry.
    int AddCornerNotchesNearPoint(int size, CPoint point, const CLineRef& segment);
    // Each segment whose point list holds a dragged box's corners (view
    // points): as a click where its outline first crosses the box. Resets.
    int AddCornerNotchesOnCrossings(int size, const std::vector<CLineRef>& segments);
    // On whole pieces, at the grading corners whose seam width differs from
    // the normal corner allowance by more than 0.1 mm; pieces without seam
    // allowance or with only inward seams get none. The caller pushes the
    // entry.
    int AddCornerNotchesToPieces(const std::vector<CGPattern*>& pieces);
    // The grading corner points of the box-crossed segments inside the box
    // (view points), each once.
    void CollectBoxCornerPoints(const std::vector<CLineRef>& segments, CPoint start, CPoint end,
                                std::vector<CGPCtrlPoint*>* out);
    const std::vector<CGPCtrlPoint*>& BoxCornerPoints() const { return m_BoxCornerPoints; }
    // The picked segment with the same curve and end control points, or -1.
    int FindPickedSegment(const CLineRef& segment) const;
    // While a piece segment is under the cursor: a node of a visible drafting
    // line within the pick radius (kind PICK_POINT), else that line's
    // crossing with the segment nearest to the cursor within the radius
    // (PICK_CROSSING), into the snap pick; 1 when it was set. Lines running
    // along the segment give no crossing.
    int SnapToDrafting();
    // Where a click on the picked segment goes with the snap: the point of
    // the segment nearest to the drafting point, or the crossing (piece
    // coordinates).
    CPoint SnappedClick(const CPickInfo& segmentPick) const;
    const CPickInfo& SnapPick() const { return m_SnapPick; }

    // The position dialog's requests.
    void PushNotchUndo() override;
    // Each notch placed by distance 0 on the control point of its curve that
    // it matches in every size, or on one inserted where the notch sits in
    // every size when it matches none; a notch that matches a control point
    // in some sizes only stays as it is. The anchoring points' grading flag
    // becomes gradePoints.
    void AnchorNotchesOnCtrlPoints(const std::vector<CGNotchBase*>& notches, int gradePoints) override;
    // One notch of the above: 1 when it now rests on a control point.
    int AnchorNotchOnCtrlPoint(CGNotchBase* notch, int gradePoints);
    void AskForReferencePoint() override;
    void RestartTool() override;
    void RepaintView() override { Redraw(); }
    // The position dialog of the one notch (null until first shown).
    CNotchPositionDlg* PositionDialog() const { return m_pPositionDlg.get(); }

    int IsCornerMode() const { return m_bCornerMode; }
    const std::vector<CGNotch*>& NewNotches() const { return m_NewNotches; }
    const std::vector<CLineRef>& PickedSegments() const { return m_PickedSegments; }

private:
    // The new notch in the curve's piece, in every size the curve is in,
    // with the default attributes; seam-line items on the curve go first.
    CGNotch* NewNotchOn(CGPCurve* curve);
    // The same for a seam line or inner seam line: a seam-line notch, which
    // leaves the line's other items alone.
    CGSeamLineNotch* NewSeamLineNotchOn(CGPCurve* seamLine);
    // The notch added to the curve's piece and its sizes, default attributes.
    template <class Notch>
    Notch* AttachNotch(CGPCurve* curve, Notch* notch);
    int AddCornerNotchesIfFree(int size, CGPCtrlPoint* point, int side);
    // A press on a corner point in corner mode: 873 chooses the normal
    // allowance and the pieces (the pressed one, the work area's, the
    // style's); after OK their corners get notches under one entry.
    void RunCornerNotchDialog(CGPattern* piece);
    // The one notch (or the several) just made: selections are emptied.
    void PresentNewNotches();
    // Notches by ratio or equal parts between the two pressed control points.
    void RunRatioDialog();
    // A press on an existing notch: the notch-adjust tool takes over.
    int HandOverToNotchAdjust(UINT flags, CPoint pt);
    // The position dialog let go: its window closed, its notches dropped.
    void HidePositionDialog();
    // Step 2: a reference point picked for the dialog's notch.
    int PickReference(CPoint pt);
    // Step 2's pick: a control point of the notch's curve that is not one of its references.
    int PickNewReference(CPoint pt);
    // The attribute dialog (870) for a notch at a control point, its angle
    // locked; the entry is pushed at OK (or before "all notches").
    void EditNotchAttributes(CGNotch* notch);
    // The same for the end notches of the hovered assistant line.
    void EditEndNotchAttributes();
    // The chosen ends' attributes in one dialog, or their notches taken away.
    void EditSelectedEndNotches();
    void DeleteSelectedEndNotches();
    // Notches the ends under one entry (dropped when nothing was applied);
    // when some had their notch already the plain ones become the selection.
    void NotchLineEnds(const std::vector<CNotchLineEnd>& ends);
    // Runs the dialog filled with the four values; 1 after OK, with the undo
    // entry pushed (before "all notches" when that walk ran).
    int RunAttributeDialog(CNotchAttrDlg& dlg, int type, int depth, int width, int output);

    int m_bCornerMode = 0;
    int m_bUndoPushed = 0;
    int m_bShiftDown = 0;
    int m_bShiftReleased = 1;
    std::vector<CGNotch*> m_NewNotches;
    std::vector<CLineRef> m_PickedSegments;
    // Corner points inside the box being dragged in corner mode.
    std::vector<CGPCtrlPoint*> m_BoxCornerPoints;
    CGPCtrlPoint* m_pFirstCtrlPoint = nullptr;
    CGPCtrlPoint* m_pSecondCtrlPoint = nullptr;
    CPoint m_ptCursor{0, 0};
    // The end notch of an assistant line under the cursor.
    CNotchPick m_HoverNotch;
    std::vector<CNotchLineEnd> m_EndCandidates;
    std::vector<CNotchLineEnd> m_EndSelection;
    // The drafting point or crossing a click on the segment under the cursor
    // moves to (work-area coordinates), and its line.
    CPickInfo m_SnapPick;
    std::unique_ptr<CNotchPositionDlg> m_pPositionDlg;
    // The position dialog for several notches while it runs modally.
    CNotchPositionDlg* m_pModalPositionDlg = nullptr;
    // The ratio dialog while it runs.
    CRatioNotchDlg* m_pRatioDlg = nullptr;
};
