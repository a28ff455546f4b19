// The horizontal and vertical correction tool: the run of one or more lines
// is corrected so that the chord between its ends stands exactly vertical or
// horizontal, in every size. CTVHAdjust makes the first pick and hands the
// work to a variant, CTVHAdjust_D for drafting lines or CTVHAdjust_P for the
// lines of one piece, which it then forwards every event to until the
// variant resets. Shift switches between vertical and horizontal.
#pragma once

#include "settings/CommandIds.h"
#include "tooldialogs/editing/HVCorrectDlg.h"
#include "tools/TKSTool.h"

#include <vector>

class CGDPPoint;
class CGAssistantCurve;

constexpr int kCursorVHAdjustHorizontal = 2788;
constexpr int kCursorVHAdjustVertical = 2789;
constexpr UINT kPromptVHAdjust = 40103;
inline constexpr char kVHAdjustDraftClass[] = "CTVHAdjust_D";
inline constexpr char kVHAdjustPieceClass[] = "CTVHAdjust_P";

using CDesignPointList = std::vector<CGDPPoint*>;

class CTVHAdjust : public CTKSTool, public CHVCorrectOwner {
public:
    CTVHAdjust();

    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override {}
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override;
    void OnCorrectMarksChanged() override { Redraw(); }

    // Orders the points of several lines (one list each, emptied) into one
    // chain by the nearness of their ends in the size (under 5 mm); the
    // points of lines that join nothing go to others.
    static void ChainPoints(int size, std::vector<CDesignPointList>* lists, CDesignPointList* chain,
                            CDesignPointList* others);
    // Moves the run: vertical 1 or horizontal 0; mode 0 the ends only, 1 all
    // points by a similarity about the fixed point (null: both ends move about
    // their midpoint). On a piece (m_pPiece) every size is corrected as the
    // piece lies in the work area; in the drafting area the base size, which
    // every size then takes.
    void CorrectChain(int vertical, int mode, CGDPPoint* fixed, const CDesignPointList& chain,
                      const CDesignPointList& others) const;
    // The points' positions in a size mapped by the similarity about p that
    // takes e to t; p, e and t in the work area when a piece is given.
    static void MapPointsSimilar(int size, const CDesignPointList& points, CPoint p, CPoint e, CPoint t,
                                 const CGPattern* piece = nullptr);

    int m_bVertical = 1;
    int m_bShiftLatch = 0;
    int m_bShiftReleased = 1;
    int m_nSize = -1;
    CGPattern* m_pPiece = nullptr;
    CHVCorrectDlg* m_pDialog = nullptr;
    CPoint m_ptLast{0, 0};

protected:
    // The base tool's forwarding target (null: none linked).
    CTVHAdjust* Variant() const { return dynamic_cast<CTVHAdjust*>(GetHelper()); }
    void SetCursorByMode() const;
    // The variant of the class takes over with the box state when boxed.
    CTVHAdjust* TakeOver(const char* className, bool boxed);
    // Runs the dialog on the chain; IDOK with the choices in the dialog.
    int RunCorrectDialog(const CDesignPointList& chain, CPoint cursorModel, CHVCorrectDlg* dlg);
    // The dialog's marks on the end or ends that will move.
    void DrawMovingEnds(CDC* dc) const;
    // The design points of a line: per node its point and tangent points,
    // the last node's point last.
    static CDesignPointList LinePoints(const CGDPLine* line);
};

class CTVHAdjust_D : public CTVHAdjust {
public:
    CTVHAdjust_D();
    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override;

    std::vector<CGDPLine*> m_Lines;
};

class CTVHAdjust_P : public CTVHAdjust {
public:
    CTVHAdjust_P();
    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override;

    // The entry of the list that names the same segment, else null.
    static const CLineRef* FindLineRef(const CLineRef& ref, const std::vector<CLineRef>& list);
    // The chain of the border stretch from the first to the second point
    // along the shorter part (the points may swap); empty when the second
    // point is not on the first point's border.
    CDesignPointList StretchChain();
    // The border's control points from the first to the second point, in the border's order.
    std::vector<CGPCtrlPoint*> StretchCtrlPoints() const;

    std::vector<CLineRef> m_Segments;
    std::vector<CGPPrimitive*> m_Curves;
    CGPCtrlPoint* m_pFirstPoint = nullptr;
    CGPCtrlPoint* m_pSecondPoint = nullptr;

private:
    bool NothingChosen() const { return m_Segments.empty() && m_Curves.empty() && !m_pFirstPoint; }
    void ChooseFirst(const CPickInfo& pick);
    void OrderSegments();
};
