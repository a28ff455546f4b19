// The selection tool (CTSelect): the user selects points of pieces (control
// points of borders and inner borders, nodes of assistant curves, the nodes of
// darts and pleats, the anchors of drill holes, texts, point marks and
// buttonholes, the ends of grain lines) by click, Ctrl-click, a range gesture
// along one curve or a box; the right button turns a point into a grading
// point or back (Shift: corner and curve); the grading-method commands and
// the re-grading work on the selection, which the point-grading bar shows.
// The grading tools derive from it.
#pragma once

#include "model/pick/SelItem.h"
#include "settings/CommandIds.h"
#include "tooldialogs/PointAttrDlg.h"
#include "tools/TKSTool.h"

#include <utility>
#include <vector>

class CGAssistantCurve;

// The grading-method bits of a control point's (m_nFlagB) or node's
// (m_nSectionMode) word: SECTION_... of ElementUpdate.h.
enum : int {
    GRADE_METHOD_EQUAL = 0,  // equal amplitude (command ID_GRADE_EQUAL_AMPLITUDE)
    GRADE_METHOD_FIXED = 1,  // fixed shape (command ID_GRADE_FIXED_SHAPE)
};
constexpr int IDC_CURSOR_SELECT = 2061;

// The runs of one border from grading point to grading point, and the darts
// of its piece that rest on the border.
struct CBorderRuns {
    CGPPrimitive* m_pBorder = nullptr;
    std::vector<std::vector<CGPCtrlPoint*>> m_Runs;
    std::vector<CGPPrimitive*> m_Darts;

    void CollectDarts();
    // The darts whose opening points lie inside a run of more than two points
    // that starts or ends at the control point's design point.
    void AddDartsOnRunsAt(const CGPCtrlPoint* point, std::vector<CGPPrimitive*>* darts) const;
};

class CTSelect : public CTKSTool, public CPointAttrOwner {
public:
    CTSelect();
    ~CTSelect() override;

    void Reset() override;
    void Activate() override;
    void Deactivate() override;
    int OnCtrlDown() override;
    int OnCtrlUp() override;
    int OnEnterDown() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnLButtonDblClk(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override;

    // ---- the selection.
    void ClearSelection() { m_Selection.clear(); }
    void AddItem(CSelItem item) { m_Selection.push_back(item); }
    void SetSelection(CSelItemList items) { m_Selection = std::move(items); }
    const CSelItemList& GetSelection() const { return m_Selection; }
    const CSelItemList& GetCandidates() const { return m_Candidates; }
    void GetGradeItems(CSelItemList* out) const;
    int CountGradePoints() const;
    int GetFirstGradeItem(CSelItem* item) const;
    void ShowPointDialog();
    CPointAttrDlg& PointDialog() { return m_PointDlg; }
    bool IsRangePending() const { return m_pDragElement && (m_pDragNode || m_pDragCtrlPoint); }

    // ---- CPointAttrOwner.
    const CSelItemList& GetSelectedItems() const override { return m_Selection; }
    void DemoteNode(CGPPrimitive* curve, CGDCtrlPoint* node) override;
    void DemoteCtrlPoint(CGPCtrlPoint* point) override;
    void OnPointsApplied() override;

    // ---- searches and marks.
    static int FindItem(const CGDPPoint* point, const CSelItemList& list);
    static void ItemFromElemRef(int size, const CPickElemRef& ref, CSelItem* item);
    // Appends unless the point is listed; 1 when appended.
    static int AddUnique(const CSelItem& item, CSelItemList* list);
    int AddElementItems(int size, CGPPrimitive* element, CSelItemList* list);
    int PickDartNode(UINT flags, int x, int y, CSelItemList* list);
    int PickPleatNode(UINT flags, int x, int y, CSelItemList* list);
    int CollectBoxItems(CPoint a, CPoint b, CSelItemList* list, int mode);
    int PickHiddenGradePoint(int size, int x, int y, int kindMask, CPickElemRef* ref);
    int PickElementHiddenGradePoint(int size, int x, int y, CGPPrimitive* element, CPickElemRef* ref);
    static void SelectBorderRange(int size, CGPCurve* border, CGPCtrlPoint* from, CGPCtrlPoint* to,
                                  CSelItemList* list);
    static void SelectLineRange(int size, CGAssistantCurve* curve, CGDCtrlPoint* from, CGDCtrlPoint* to,
                                CSelItemList* list);
    void DrawItemMark(int size, CDC* dc, COLORREF colour, const CSelItem& item) const;
    void DrawGradeAxes(CDC* dc) const;

    // ---- grading methods and re-grading.
    void ToggleEqualHeightGrading();
    void ToggleFixedShapeGrading();
    int GetSegmentGradeModes(int* a, int* b) const;
    void ClearRangeMethod(int mode);
    void RegradeSelection();
    void RegradePiece(CGPattern* piece, const CSelItemList& items);
    static void SplitIntoGradeRuns(CGPPrimitive* border, std::vector<std::vector<CGPCtrlPoint*>>* runs);
    void CollectCarriedDarts(const CSelItemList& items, std::vector<CGPPrimitive*>* darts) const;
    static void CollectElementItems(CGPPrimitive* primitive, const std::vector<CGDPPoint*>& points,
                                    CSelItemList* items);
    static CGDCtrlPoint* PrevGradeNode(const CGDPLine* line, const CGDCtrlPoint* node);
    static CGDCtrlPoint* NextGradeNode(const CGDPLine* line, const CGDCtrlPoint* node);

protected:
    // Pick tolerance in model units.
    double Tolerance() const;
    // The piece of an item: its element's, else its point's owner.
    static CGPattern* PieceOfItem(const CSelItem& item);
    void RebuildPieceSelectionFromItems();
    void SetMethod(int method);
    // The search steps of a mouse move outside a box and a range gesture.
    int SearchAtCursor(UINT flags, CPoint pt);
    // The anchor points of the grain line, drill hole, text, point mark or
    // buttonhole at the cursor, added to the candidates.
    int PickElementAnchorsAt(UINT flags, CPoint pt);
    int SearchRangeEnd(CPoint pt);
    // The first grading node near the cursor on the lines of the darts (or pleats).
    int PickKindNode(int kind, int x, int y, CSelItemList* list);
    // The piece under the cursor (pick of pieces only, free point).
    CGPattern* PieceUnderCursor(UINT flags, CPoint pt);
    void EndRangeGesture();
    // The dotted line from a pending range's first point to the point found
    // at the cursor (or the cursor), in a size; 0 when no range is pending.
    int DrawPendingRange(CDC* dc, int size) const;

    CSelItemList m_Selection;
    CSelItemList m_Candidates;
    CPointAttrDlg m_PointDlg;
    int m_bCtrlHeld = 0;
    int m_bCtrlReleased = 1;
    CGPPrimitive* m_pDragElement = nullptr;
    CGDCtrlPoint* m_pDragNode = nullptr;
    CGPCtrlPoint* m_pDragCtrlPoint = nullptr;
    CSelItem m_DragItem;
};

// The check state of a grading-method command for the tool: 0 clear, 1
// checked, 2 mixed; -1 when the command is disabled (no selection tool, no
// grading point, or a selection that spans elements or lacks grading ends).
int GradingMethodCommandState(const CTSelect* tool, UINT id);
// Runs the command on the tool: undo entry, method set or cleared, re-grade.
// False when it is disabled.
bool RunGradingMethodCommand(CTSelect* tool, UINT id);
