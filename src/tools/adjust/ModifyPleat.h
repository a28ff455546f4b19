// The pleat sub-tool of the adjust tool and of the pleat tool: edits pleats
// that sit on a piece. Clicks and windows collect pleats of one piece; a right
// press opens the pleat dialog with both end widths and the depth per size.
// OK changes every held pleat alike: in place (the four points re-spaced about
// their midpoints) or by spreading (the piece on each side of the pleat moved
// and turned as a rigid whole per size), and writes its attributes, all under
// one undo entry.
#pragma once

#include "tools/SelectionTaker.h"
#include "tools/TKSTool.h"

#include <vector>

class CGDPPoint;
class CGPCurve;
class CGPattern;
class CGPleat;
class CGPPrimitive;
class CPleatAttr;
class CPleatDlg;
struct CPleatParams;

class CTModifyPleat : public CTKSTool, public CSelectionTaker {
public:
    static constexpr const char* kClassName = "CTModifyPleat";

    CTModifyPleat();
    ~CTModifyPleat() override;

    void Reset() override;
    int OnShiftDown() override { return 0; }
    int OnShiftUp() override { return 0; }
    int OnCtrlDown() override { return 0; }
    int OnCtrlUp() override { return 0; }
    int OnEnterDown() override { return 0; }
    int OnEnterUp() override { return 0; }
    int OnDeleteDown() override { return 0; }
    int OnDeleteUp() override { return 0; }
    int OnDigitUp(char) override { return 0; }
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    // Applies the typed values to every held pleat (points only when some
    // width is not 0; the attributes always), then resets.
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return 0; }

    // Takes a pleat: the first becomes the held one, later ones of its piece
    // join the others. 1 when it was taken.
    int TakePleat(CGPPrimitive* primitive);
    // Pleats another tool's box caught: the first becomes the held pleat, the
    // rest join the others; the release that ended the box follows.
    void TakeSelection(const std::vector<CGDPPrimitive*>& elements, const std::vector<CGPPrimitive*>& primitives,
                       const std::vector<int>& sizes, UINT flags, CPoint pt) override;
    // The held pleat's widths and depths per size into the arrays.
    void LoadValues();
    // One pleat changed by the arrays and the attributes.
    void ApplyTo(CGPleat* pleat, bool other);
    // The points that move with each side of a spread pleat, judged in the base size.
    void ClassifySides(CGPleat* pleat, const CPleatParams& params);

    std::vector<int> m_Widths1, m_Widths2, m_Depths;
    std::vector<int> m_OldWidths1, m_OldWidths2, m_OldDepths;
    CPleatAttr* m_pAttr = nullptr;
    CGPleat* m_pPleat = nullptr;
    CGPattern* m_pPiece = nullptr;
    CGPCurve* m_pCurve = nullptr;
    std::vector<CGDPPoint*> m_Side1, m_Side2;
    std::vector<CGPleat*> m_OtherPleats;
    CPointList m_SideRegion;

protected:
    // The pleat dialog, modal; IDOK or IDCANCEL.
    virtual int RunPleatDialog(CPleatDlg& dlg);

private:
    void SetPickFilter();
};
