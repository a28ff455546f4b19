// The adjust tool: the general tool for reshaping what is already drawn. It
// picks what lies under the cursor and hands a click on a point, a line, a
// border segment or a piece element to the sub-tool that edits that kind of
// thing, then forwards every further event to it until the sub-tool gives
// control back by resetting its owner. The sub-tools have no command: they
// are looked up in the tool catalog by class name.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"
#include "tools/adjust/ModifyClasses.h"

#include <vector>

class CGPCurve;
class CSeamLineFollower;

// Cursors: idle, a run chosen for parallel and for proportional adjustment.
constexpr int kCursorModify = 589;
constexpr int kCursorModifyParallel = 843;
constexpr int kCursorModifyProportion = 842;

class CTModify : public CTKSTool {
public:
    CTModify();

    void Reset() override;
    void Deactivate() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnCtrlDown() override;
    int OnCtrlUp() override;
    int OnEnterDown() override;
    int OnEnterUp() override { return 1; }
    int OnDeleteDown() override;
    int OnDeleteUp() override;
    int OnInsertDown() override;
    int OnInsertUp() override;
    int OnDigitDown(char digit) override;
    int OnDigitUp(char) override { return 1; }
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
    // The offset dialog's live preview: the points to move go to their
    // origins plus the offset (along the view's axes).
    void MoveToPoint(int dx, int dy) override;

    // The sub-tool class a pick hands a left click (or a right press) to;
    // null when nothing takes it. A primitive decides before its element.
    static const char* SubToolClassFor(const CPickInfo& pick, bool right);
    CTKSTool* GetSubTool() const { return m_pHelper; }

    int m_bUndoSaved = 0;
    int m_bShiftHeld = 0;
    int m_bCtrlHeld = 0;
    int m_bDeleteHeld = 0;
    int m_bInsertHeld = 0;
    // The pick at the press on a design point: the first end of a run.
    CPickInfo m_PressPick;
    CPickInfo m_SecondPick;
    // 0 no run, 1 a run for parallel, 2 for proportional adjustment.
    int m_nSegmentMode = 0;
    int m_bPreferParallel = 1;
    int m_bOffsetDialog = 0;
    CPoint m_DragPos{0, 0};
    int m_bLeftBox = 0;
    int m_bRightBox = 0;
    // A left press on a design point waits for its release or a second end.
    int m_bPointPressed = 0;
    int m_bTensDigit = 0;
    // The operation size.
    int m_nSize = 0;
    // A run chosen between two points: the nodes of a design line or the
    // control points of a piece curve from the first end to the second, and
    // its polyline in every size as it was chosen.
    std::vector<CGDCtrlPoint*> m_SegmentNodes;
    std::vector<CGPCtrlPoint*> m_SegmentCtrlPoints;
    std::vector<CPointList> m_SegmentPolylines;
    CGDPLine* m_pRunLine = nullptr;
    CGPCurve* m_pRunCurve = nullptr;
    // The assistant curve wrapping the run's line on a piece; null otherwise.
    CGPPrimitive* m_pRunHost = nullptr;

    // A box selection (ModifyBox.cpp): a left box toggles single points, a
    // right box whole elements and border parts. The parts the box holds now
    // (each once, as found in the first size the box met it in, the base
    // size first), the elements and parts chosen, and the points an offset
    // moves with their positions in the operation size before the move.
    std::vector<CLineRef> m_BoxCurveParts;
    std::vector<CLineRef> m_SelCurveParts;
    std::vector<CGDPPrimitive*> m_SelElements;
    std::vector<CGDPPoint*> m_MovePoints;
    std::vector<CPoint> m_MoveOrigins;
    // The shapes before an offset move, drawn while the dialog is open.
    std::vector<CPointList> m_PreviewPolylines;
    std::vector<CGPattern*> m_PreviewPieces;
    // The pick Enter moves a single point of.
    CPickInfo m_OffsetPick;

    // The box follows the cursor; what lies in it is collected. 1.
    int OnBoxMouseMove(UINT flags, CPoint pt);
    // The points of the line's nodes (with their tangent points) or of the
    // part's control points (an assistant curve's part: its line's nodes)
    // whose positions in the size lie in the box, added to the list unless
    // there already.
    void AddLineNodesInBox(int size, CGDPLine* line, std::vector<CGDPPoint*>* list) const;
    void AddCurvePointsInBox(int size, const CLineRef& part, std::vector<CGDPPoint*>* list) const;
    // The same into the points to move, box or not.
    void AddAllLineNodes(CGDPLine* line);
    void AddAllCurvePoints(const CLineRef& part);
    static int ElementUsesAny(const CGDPPrimitive* element, const std::vector<CGDPPoint*>& points);
    static int CurveUsesAny(const CLineRef& part, const std::vector<CGDPPoint*>& points);
    // The operation size of a box from the sizes its elements and its border
    // parts were found in: the base size whenever it is among them.
    static int ChooseBoxSize(int base, const std::vector<int>& elementSizes, const std::vector<int>& curveSizes);
    // Every point to move at its origin plus the offset in the size; a
    // piece's points along the view's axes.
    void ApplyOffset(int dx, int dy, int size);
    // The preview shapes, and the points to move with their origins again.
    void PrepareBoxMove();

    // The run of an open line between A and B in the line's own order; of a
    // closed line from A forwards to B, wrapping. The polylines: the part
    // between the run's ends in every size.
    static void BuildLineSegment(CGDPLine* line, CGDCtrlPoint* a, CGDCtrlPoint* b, std::vector<CGDCtrlPoint*>* nodes,
                                 std::vector<CPointList>* polylines);
    // The run of a piece curve from A forwards to B, wrapping.
    static void BuildCurveSegment(CGPCurve* curve, CGPCtrlPoint* a, CGPCtrlPoint* b,
                                  std::vector<CGPCtrlPoint*>* points, std::vector<CPointList>* polylines);
    // Chooses the run from the pressed point to the pick's; false (nothing
    // chosen) when both are not points of one line or curve.
    bool SelectRun(const CPickInfo& released, UINT flags, CPoint pt);
    // The run's inner points replaced by parts - 1 new points at equal
    // fractions of each size's own run length (0 and 1: none).
    void DivideRun(int parts);

private:
    // The sub-tool for the current pick linked (the pick state handed over
    // and reset here); null when none takes it.
    CTKSTool* PickSubToolForLeft();
    CTKSTool* PickSubToolForRight();
    CTKSTool* LinkSubTool(const char* className);
    // Hands a press to the new sub-tool; a refusal resets this tool.
    int HandPress(CTKSTool* tool, UINT flags, CPoint pt, bool right);
    // The linked sub-tool let go: owner link, the tool, the held keys, the
    // offset and box state, as before a new choice.
    void DropSubTool();
    // The element of a piece-element pick: the anchor, mark point, dart line
    // or assistant line the sub-tools edit; prompts of the kinds that have one.
    void ResolvePieceElement(CPoint cursor);
    // A line's node within the pick radius makes the pick a point pick.
    void SnapLineNode();
    // A box released: toggles single points (left) or whole elements and
    // parts (right); the right form 0 when the selection ends empty.
    void CompleteLeftBox();
    int CompleteRightBox();
    void SetBoxSize();
    // What a box element stands for: a point or line, or a piece element's
    // anchor, point, or line; null for other kinds.
    static CGDPPrimitive* BoxElementOf(CGPPrimitive* primitive);
    // The elements the box holds now, each once.
    std::vector<CGDPPrimitive*> ElementsInBox() const;
    void ClearBoxSelection();
    int HasBoxSelection() const { return m_bLeftBox || m_bRightBox; }
    // Enter: the point under the cursor, a hole's anchor or the box's points
    // moved by the offset dialog under one entry; Cancel takes it back.
    int MoveByTypedOffset();
    // After a single point's move: a piece node moved in another size is
    // graded, and its sections refitted; a border is set again from its
    // control points, its seam-line copy following the move.
    void AfterSingleOffset(CSeamLineFollower& seamLine);
    // A border or inner border moved by the offset: set again from its
    // control points, its seam-line copy following.
    void SetBorderAgain(CGPCurve* border, CSeamLineFollower& seamLine);
    // The chosen parts and points, and while the dialog is open the shapes before the move.
    void DrawBoxSelection(CDC* dc) const;
    // The chosen run's points, each by its grading mark, and the run itself.
    void DrawRun(CDC* dc) const;
    // A design line or point with its nodes, in its piece or the drafting area.
    void DrawElementForEditing(CDC* dc, CGDPPrimitive* element, int size) const;
    // The not-available prompt, kept until the cursor leaves the point.
    void NotAvailableAt(CPoint pt);
    int m_bNotAvailableShown = 0;
    CPoint m_ptNotAvailable{0, 0};
    void ClearRun();
    // The chosen run handed to the adjustment tool of its mode, linked as the
    // sub-tool; null (the prompt says so) when that tool is not available.
    CTKSTool* HandRunOver();
    // A press on a reference line goes to the reference-line tool as the view's
    // nested tool, and this tool starts afresh.
    int HandRefLineOver(UINT flags, CPoint pt);
    bool HasRun() const { return m_SegmentNodes.size() > 1 || m_SegmentCtrlPoints.size() > 1; }
};
