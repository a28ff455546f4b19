// The designed-pleat tool (command ID_TOOL_DESIGN_PLEAT) of the drafting area: the user
// picks the elements that take part (step 0), the upper fold lines (1) and
// the lower fold lines (2), each near its fixed side, and optionally the
// spread lines (3); a right click then lays the region out into strips,
// opens the designed-pleat dialog and previews the spread while it is open
// (step 4). The fitting of fold and spread lines is one undo entry, pushed
// before the first change and rolled back by Cancel, a refused layout and
// every reset.
#pragma once

#include "settings/CommandIds.h"
#include "tooldialogs/pleats/PleatSpreadDlg.h"
#include "tools/TKSTool.h"
#include "tools/pleats/PleatSpread.h"

#include <vector>

constexpr int kDesignPleatCursor = 612;
constexpr UINT kPromptDesignPleatElements = 40033;
constexpr UINT kPromptDesignPleatUpper = 40034;
constexpr UINT kPromptDesignPleatLower = 40035;
constexpr UINT kPromptDesignPleatSpread = 40036;

class CTDesignPleat : public CTKSTool, public CPleatSpreadOwner {
public:
    static constexpr const char* kClassName = "CTDesignPleat";
    CTDesignPleat();

    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    // The dialog's OK: the spread written into the drafting as new lines (the
    // edges, pleat lines, folded copies, slant strokes and carried operation
    // parts) in place of the picked lines, under the entry the layout pushed.
    // A spread that builds nothing (fewer than two strips, both amounts 0)
    // takes that entry back, so the style keeps its bytes.
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override;

    // The pick of steps 1 and 2: the lines under the cursor or in the box,
    // each with its end nearer the cursor (the box's middle); their number.
    int PickFoldCandidates(UINT flags, CPoint pt);
    static int FindLineRef(const CGDPLine* line, const std::vector<CLineRef>& list);
    // The layout, the dialog and the preview (the right click of step 3).
    void BeginSpread();

    // ---- writing the spread (new elements at one position in every size).
    // A line through the polyline: curve nodes where a spline fits it, else
    // corner nodes; none for fewer than two distinct points.
    static CGDPLine* MakeLineFromPolyline(CPointList polyline);
    // A copy of the source placed from P1 towards P2 (its shape kept), or a
    // straight line without one; none when P1 is P2.
    CGDPLine* MakeLineBetween(const CGDPLine* source, CPoint p1, CPoint p2);
    CGDPLine* CopyLine(const CGDPLine* line);
    // The nodes' points moved and turned so that the first lands on P1 and
    // the line points towards P2 (no scaling); the end nodes put on P1, P2.
    static void FitNodesBetween(const CGDCtrlPointList& nodes, CPoint p1, CPoint p2, int size);
    // One line through the lines' nodes in order, each joint once; none for none.
    CGDPLine* JoinLines(const std::vector<CGDPLine*>& lines);
    // A strip's piece of an edge, following the node structure of the fold lines.
    CGDPLine* MakeEdgeLine(const std::vector<CLineRef>& foldLines, CPointList polyline);
    // The line carried rigidly from the layout polyline's ends to the spread one's.
    static void MoveLineToSpread(CGDPLine* line, const CPointList& layout, const CPointList& spread, int size);
    // The lines put in chain order, reversed where needed (shared end points
    // first, then the nearest ends).
    static void ChainLines(std::vector<CGDPLine*>& lines, int size);
    // Nodes of the lines whose points lie within 1 mm of a point met earlier
    // take that point.
    static void MergeCoincidentPoints(std::vector<CGDPLine*>& lines, int size, int unitsPerMM);
    void BuildStripLines(std::size_t index, const CPleatSpreadValues& values, std::vector<CGDPLine*>& upper,
                         std::vector<CGDPLine*>& lower, std::vector<CGDPLine*>& result);

    // ---- the dialog's owner.
    int GetSpreadLineCount() const override { return static_cast<int>(m_SpreadLines.size()); }
    void SetPleatLineCount(int count) override;
    void PreviewSpread(const CPleatSpreadValues& values) override;

    std::vector<CGDPPrimitive*> m_OperationLines;
    std::vector<CLineRef> m_UpperFoldLines;
    std::vector<CLineRef> m_LowerFoldLines;
    std::vector<CLineRef> m_CandidateLines;
    std::vector<CGDPLine*> m_SpreadLines;
    CPointList m_UpperFoldPolyline;
    CPointList m_LowerFoldPolyline;
    std::vector<CDesignPleatStrip> m_Strips;
    std::vector<CDesignPleatStrip> m_SpreadStrips;
    int m_FlipSide = 0;
    CPleatSpreadDlg* m_Dialog = nullptr;
    // 1 while the entry of the fitting is pushed and nothing written yet.
    int m_bEntryPushed = 0;

private:
    void DrawLineRefs(CDC* dc, const std::vector<CLineRef>& list, COLORREF colour);
    void DrawBox(CDC* dc, COLORREF colour);
    void DrawStrip(CDC* dc, const CDesignPleatStrip& strip, const CPleatSpreadValues& values, COLORREF colour);
    bool IsFoldLine(const CGDPLine* line) const;
    void StartBox(CPoint pt);
    int PickWholeElements(UINT flags, CPoint pt, int kinds);
    int BaseSize() const;
    CPleatSpreadValues m_Values;
};
