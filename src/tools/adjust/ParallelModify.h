// The parallel adjustment: one point of a line follows the mouse and a run of
// the line's other points moves by the same offset in every size, so that the
// run shifts parallel to itself while the rest of the line stays. The command's
// tool hands a press to the variant for drafting lines or the one for piece
// lines (borders, inner borders, assistant curves); both drag a hidden working
// copy and, at the finish, write the copy's positions back into the line's own
// points, so lines that share those points stay joined.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <vector>

inline constexpr const char* kParallelModifyDClass = "CTParallelModify_D";
inline constexpr const char* kParallelModifyPClass = "CTParallelModify_P";

class CTParallelModify : public CTKSTool {
public:
    void Reset() override;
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
    int HasWorkingCopies() const override;
    // One drag update: the moving point at (x, y) in the pick size, the run after it.
    virtual void ApplyMove(int x, int y);

    // The position in the size of what the pick stands for.
    CPoint GetPickPoint(int size, const CPickInfo& pick) const;
    // The element of `to` at the place the point has in `from`; null when the
    // lists differ in length or the point is not in `from`.
    static CGDPPoint* FindCounterpart(const CGDPPoint* point, const std::vector<CGDPPoint*>& from,
                                      const std::vector<CGDPPoint*>& to);
    // The point's foot on the nearest of the horizontal, vertical and two
    // diagonal axes through the reference, along the work area's axes.
    CPoint ConstrainToAxis(CPoint reference, CPoint point) const;

    CGPattern* m_pPiece = nullptr;
    int m_nPickSize = -1;
    int m_bAxisLock = 0;
    int m_bPositionFrozen = 0;
    std::vector<CPoint> m_Offsets;
    std::vector<CGDPPoint*> m_SourcePoints;
    std::vector<CGDPPoint*> m_Copies;
    CGDPPoint* m_pMovingPoint = nullptr;

protected:
    // The variants' classes the command's tool offers a press to, the idle
    // cursor and prompt, and the final click's dialog: the proportional
    // adjustment answers these for its own.
    virtual const char* DraftingVariantClass() const { return kParallelModifyDClass; }
    virtual const char* PieceVariantClass() const { return kParallelModifyPClass; }
    virtual int IdleCursor() const { return 843; }
    virtual UINT IdlePrompt() const;
    virtual int IsParallelAdjust() const { return 1; }
    // 1: a press over both a drafting line and a piece line goes to the piece variant.
    virtual int PieceLineFirst() const { return 0; }
    // The pick limited to the pick size and the tool's piece.
    void ScopePick();
    // The drag's pick and update (Shift on the axes, a frozen position kept).
    void DragTo(UINT flags, CPoint pt);
    // The source points' hidden copies, in the source's owner, one entry
    // pushed first (the style before any copy).
    void MakeWorkingPoints(const std::vector<CGDPPoint*>& sources);
    // Copies of the nodes standing on the copied points.
    void CopyNodesOnCopies(const CGDPLine* line, CGDCtrlPointList* out) const;
    // Every copy back at its source point's positions.
    void RestoreCopies();
    // The moving point's offset found and the followers moved by it.
    void MoveFollowers(const std::vector<CGDPPoint*>& followers);
    // Every source point takes its copy's positions (the finish).
    void WriteBack();
    // The working line and its points leave the model: by the drag's own
    // entry when it can be taken back, else by hand. Pointers are cleared.
    void DiscardWorkingLine(CGDPLine** line);
    // The finished working line leaves its owner with its points.
    void RemoveWorkingLine(CGDPLine** line);
    // The final click: 1 to finish (moveInner says whether the inner points
    // go along), 0 when the adjustment was dropped.
    int FinalClick(UINT flags, int hasInner, int* moveInner);
    // The engaged variant's mouse move at a press, as the variant's own.
    int TryVariant(CTKSTool* variant, UINT flags, CPoint pt);
    void DrawPolylineOf(CDC* dc, CGDPLine* line, int size) const;
    // With the axis lock, the line from the moving point's old position to
    // its present one.
    void DrawAxisLockLine(CDC* dc) const;

    int m_bUndoSaved = 0;
    CGStyle* m_pCopyStyle = nullptr;
};

class CTParallelModify_D : public CTParallelModify {
public:
    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT, CPoint) override { return 1; }
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return 1; }
    int HasWorkingCopies() const override { return m_pWorkingCopy ? 1 : 0; }
    void ApplyMove(int x, int y) override;

    // The run from the first to the second end (open lines: in node order).
    void BuildRun(CGDPLine* line, CGDPPoint* first, CGDPPoint* second);
    void PrepareDrag();
    CGDPLine* CloneLine(CGDPLine* line);

    CGDPLine* m_pPickedLine = nullptr;
    CGDPLine* m_pWorkingCopy = nullptr;
    CGDPPoint* m_pFirstEnd = nullptr;
    CGDPPoint* m_pSecondEnd = nullptr;
    std::vector<CGDPPoint*> m_Followers;
    std::vector<CGDCtrlPoint*> m_RunNodes;
};

class CTParallelModify_P : public CTParallelModify {
public:
    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT, CPoint) override { return 1; }
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return 1; }
    int HasWorkingCopies() const override { return m_pWorkingLine ? 1 : 0; }
    void ApplyMove(int x, int y) override;

    // A run handed over by the adjust tool: the element, the pick size and the
    // run's entries (nodes of an assistant curve's line or border control
    // points); the next press picks the point that moves. 0: nothing taken.
    int TakeRun(CGPPrimitive* element, int size, const std::vector<CGDCtrlPoint*>& nodes,
                const std::vector<CGPCtrlPoint*>& points);
    // The point pick limited to the picked element; 0 with none picked.
    int PickOnPieceLine(UINT flags, CPoint pt);
    static void BuildLineRun(CGPPrimitive* element, CGDCtrlPoint* a, CGDCtrlPoint* b,
                             std::vector<CGDCtrlPoint*>* out);
    static void BuildBorderRun(CGPPrimitive* element, CGPCtrlPoint* a, CGPCtrlPoint* b,
                               std::vector<CGPCtrlPoint*>* out);
    // The control points of the segment (or the two segments) around the
    // point; closed when they are all the curve's.
    static std::vector<CGPCtrlPoint*> SegmentRunAround(CGPCurve* curve, CGPCtrlPoint* point, int* closed);
    // The working line's node points from the run start to the run end,
    // each once (across the start of a closed line).
    std::vector<CGDPPoint*> WorkingRunPoints() const;
    bool PrepareLineDrag(CGDCtrlPoint* a, CGDCtrlPoint* b, CGDCtrlPoint* moving);
    bool PrepareBorderDrag(CGPCtrlPoint* a, CGPCtrlPoint* b, CGPCtrlPoint* moving);
    // The design points of the piece's elements between the run and its chord
    // (a region of at least 1 mm²) in the size.
    void CollectInnerPoints(int size, CGDPPoint* first, CGDPPoint* last, const CGPCurve* curve);
    // The points of darts and pleats on the border standing on a moved point.
    static void CollectDartPleatPoints(CGPCurve* border, const std::vector<CGDPPoint*>& moved,
                                       std::vector<CGDPPoint*>* out);

    CGPPrimitive* m_pPickedElement = nullptr;
    std::vector<CGDCtrlPoint*> m_PickedNodes;
    std::vector<CGPCtrlPoint*> m_PickedCtrlPoints;
    CGDPLine* m_pWorkingLine = nullptr;
    CGDPPoint* m_pRunStart = nullptr;
    CGDPPoint* m_pRunEnd = nullptr;
    std::vector<CGDPPoint*> m_FollowersBefore;
    std::vector<CGDPPoint*> m_FollowersAfter;
    std::vector<CGDPPoint*> m_InnerPoints;
    int m_bMoveInner = 0;

private:
    // A release (or the press standing for it) on a second point of the element.
    int TakeSecondEnd(UINT flags, CPoint pt);
    // The run between the two picked entries (or the single point) chosen.
    int ChooseRun();
    void AppendHit();
    CGDPLine* ElementLine() const;
    // The single-point click's moved points (the clicked one) or the run's.
    std::vector<CGDPPoint*> MovedPoints() const;
    int m_bSinglePoint = 0;
};
