// Truing a piece edge across its darts and pleats: the chosen darts and pleats
// are folded shut on editable copies of the border between them (the runs),
// the user reshapes the copies as one continuous edge (drags points, inserts
// and deletes nodes, toggles corners, takes in the next segment), and the
// finish opens the darts again and writes the new shape back into the border.
// The copies are hidden design elements of the piece that only live while the
// tool works: the undo entry is pushed before the first of them is made, so a
// way out takes them back with the entry and the file never holds them.
#pragma once

#include "model/elements/GDPLine.h"
#include "settings/CommandIds.h"
#include "tools/PickRecords.h"
#include "tools/TKSTool.h"

#include <functional>
#include <vector>

class CDC;
class CGDPLine;
class CGDPPoint;
class CGPattern;
class CGPCtrlPoint;
class CGPCurve;
class CGPPrimitive;
class CGStyle;
class CPlacement;
class CViewTransform;

// One run of border segments with the fold lines at its ends: the lines of
// the dart or pleat legs in their open position (never moved) and working
// copies of them that move when the darts close. A run between two darts
// (a piece run) also has an editable working line over its segments.
// The lines are shared between copies of a run, never duplicated.
struct CFoldRun {
    std::vector<CLineRef> m_Segments;
    CGDPLine* m_pWorkingLine = nullptr;
    CGDPLine* m_pFirstFold = nullptr;
    CGDPLine* m_pFirstFoldCopy = nullptr;
    CGDPLine* m_pSecondFold = nullptr;
    CGDPLine* m_pSecondFoldCopy = nullptr;

    void Reset() { *this = CFoldRun(); }
    // The working line with its nodes marked, each fold copy plainly.
    void Draw(int size, CDC* dc, const CPlacement& placement, COLORREF colour, const CViewTransform& view) const;
};
using CFoldRunList = std::vector<CFoldRun>;

// The prompts of the folded edge: adjusting it, and carrying a point of it.
constexpr UINT kPromptSmoothEdge = 58013;
constexpr UINT kPromptSmoothDrag = 58014;

class CTSmoothDartPleat : public CTKSTool {
public:
    static constexpr const char* kClassName = "CTSmoothDartPleat";
    static constexpr const char* kCloseDartClass = "CTCloseDart";

    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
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
    int HasWorkingCopies() const override { return m_Runs.empty() ? 0 : 1; }

    // The entry of the tools that make a dart or pleat and want it trued at
    // once: the caller has made this tool current, set its owner (the tool to
    // return to) and SetPiece. The darts and pleats close; the tool waits in
    // the adjusting step. An empty list, or none that folds, resets.
    void BeginSmoothing(std::vector<CGPPrimitive*> items);
    // The hand-over of a dart tool's piece variant, after its own reset: this
    // tool becomes the view's current one, engaged by the dispatcher through
    // `engage` (it returns to the dispatcher) or, without one, owned by the
    // variant; then it smooths the items on the piece.
    void TakeOverFrom(CTKSTool* variant, const std::function<void(CTSmoothDartPleat*)>& engage, CTKSTool* dispatcher,
                      CGPattern* piece, int size, std::vector<CGPPrimitive*> items);
    void SetPiece(CGPattern* piece, int size) {
        m_pPiece = piece;
        m_nSize = size;
    }

    // ---- the fold runs (SmoothDartPleatRuns.cpp).
    // The border's segments from its first corner; one for a border of a
    // single segment.
    static void SplitBorder(CGPCurve* border, std::vector<CLineRef>* out);
    // The segments from the one that starts at a to the one that ends at b,
    // forward and wrapping; an end not found by its design point is found by
    // its position in the tool's size within 0.1 mm. None when either is missing.
    void SegmentsBetween(const CGDPPoint* a, const CGDPPoint* b, const std::vector<CLineRef>& segments,
                         std::vector<CLineRef>* out) const;
    // One run per dart or pleat opening with its two fold lines (a through
    // pleat has two openings).
    void MakeDartRuns(const std::vector<CGPPrimitive*>& items, const std::vector<CLineRef>& segments,
                      CFoldRunList* out);
    // The dart runs in the border's order from the first; a run the walk
    // never meets is dropped.
    static void OrderRuns(CFoldRunList& runs, const std::vector<CLineRef>& segments);
    // The runs between neighbouring dart runs, with the segment before the
    // first and the one after the last.
    void MakePieceRuns(const CFoldRunList& darts, const std::vector<CLineRef>& segments, CFoldRunList* out) const;
    void MakeWorkingLine(CFoldRun& run);
    // close 1 folds every dart shut (from the last), 0 opens them (from the
    // first); only the open fold lines are read, so opening undoes closing.
    void CloseRuns(CFoldRunList& runs, int close) const;
    // The working line's shape into the run's control points (the runs open);
    // the run becomes one segment of them.
    void WriteBackRun(CFoldRun& run);
    // Deletes the lines and points the tool made; nothing else of the piece.
    void RemoveOrphans();

    void ShowStepPrompt();

    // ---- state.
    CGPattern* m_pPiece = nullptr;
    int m_nSize = -1;
    CGPCurve* m_pBorder = nullptr;
    std::vector<CGPPrimitive*> m_Chosen;
    CFoldRunList m_Runs;
    CGDPLine* m_pDragLine = nullptr;
    std::vector<CGDPPoint*> m_DragPoints;
    CGDPPoint* m_pSlideStart = nullptr;
    CGDPPoint* m_pSlideEnd = nullptr;
    int m_nDragRun = -1;
    int m_bDeleteHeld = 0;
    int m_bDeleteReleased = 1;
    int m_bShiftHeld = 0;
    int m_bShiftReleased = 1;

private:
    // The working-line pick of the adjusting step: a node, a handle or a
    // point on a working line in a shown size; the run it belongs to.
    bool PickWorkingLine(CPoint pt);
    int RunOfLine(const CGDPLine* line) const;
    void StartDrag(CGDPPoint* point);
    void MoveDrag(CPoint at);
    void ExtendRange(const CLineRef& segment);
    bool DeletePicked();
    bool TogglePicked();
    void WriteBack();
    // A new hidden design point of the piece with the positions of another.
    CGDPPoint* CopyPoint(const CGDPPoint* source);
    // A new hidden line of the piece; its nodes' points are new points.
    CGDPLine* NewLine(const CGDCtrlPointList& nodes, const CGDPLine* like);
    CGDPLine* CopyLine(const CGDPLine* source);
    CGDPLine* TwoNodeLine(const CGDPPoint* a, const CGDPPoint* b);
    // A working-line node on copies of a control point's point and handles.
    CGDCtrlPoint* NodeOnCtrlPoint(const CGPCtrlPoint* point);
    void AddFoldRun(const std::vector<CLineRef>& segments, CGDPLine* first, CGDPLine* second, CFoldRunList* out);
    // Whether the runs belong to the current style (a redo or an opened file
    // replaced it, and them with it, meanwhile).
    bool RunsInCurrentStyle() const;
    void ForgetRuns();
    // Another tool takes the input (the owner, the close-dart tool).
    void HandOverTo(CTKSTool* tool);

    CPoint m_ptMouse{0, 0};
    CGStyle* m_pRunStyle = nullptr;
    int m_bUndoSaved = 0;
    // The lines and points the tool made, deleted again at the finish.
    std::vector<CGDPPrimitive*> m_Made;
};
