// The fabric shrinkage tool. Whole pieces: clicks pick pieces (a click on a
// picked piece drops it again), a right click hands them to the shrinkage
// dialog; a click on empty space opens the dialog with none picked; the
// dialog applies the new values itself, after the tool's undo entry. Local:
// clicks pick border segments, or assistant lines, of one piece; a right
// click chains them and the local shrinkage dialog stretches the run, the
// end nearer the click staying.
#pragma once

#include "settings/CommandIds.h"
#include "tooldialogs/transform/LocalShrinkDlg.h"
#include "tooldialogs/transform/ShrinkageDlg.h"
#include "tools/TKSTool.h"

#include <vector>

class CGPattern;

constexpr int kCursorShrink = 589;

class CTShrink : public CTKSTool, public CShrinkageOwner, public CLocalShrinkOwner {
public:
    CTShrink() { Reset(); }
    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    int CanUndoStep() override;
    void Draw(CDC* dc) override;
    void BeforeShrinkage() override { SaveUndo(); }
    void LocalShrinkEndsChanged() override { Redraw(); }

    std::vector<CGPattern*> m_Pieces;
    std::vector<CLineRef> m_Segments;
    std::vector<CLineRef> m_Curves;
    int m_nSelectionSize = -1;
    // The piece a press began in while nothing was picked (its release picks it).
    CGPattern* m_pSelectionPiece = nullptr;
    CPoint m_ptDown{0, 0}, m_ptUp{0, 0};
    int m_bBoxOpen = 0;

private:
    // The press's work at a view point.
    void PressAt(UINT flags, CPoint pt);
    // The dialog for the picked pieces; the tool then starts afresh.
    void RunDialog();
    // The local dialog for the chained run; OK applies it and finishes.
    void RunLocalDialog(CPoint pt);
    // A whole-line pick added to its list, or taken off when listed.
    void ToggleLine(std::vector<CLineRef>* list, const CLineRef& line);
    // The press opens the box pick at the view point.
    void OpenBox(CPoint pt);
    // The border segments (else assistant lines) the box caught on the run's
    // piece (the first caught piece when none is set), not yet listed.
    bool TakeCaughtLines();

    CLocalShrinkDlg* m_pLocalDlg = nullptr;
    void SyncSelection() const;
};
