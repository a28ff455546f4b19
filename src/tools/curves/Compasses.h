// The compasses: straight lines of given lengths from a centre point, the way
// a pattern maker walks a pair of compasses across the draft. The single
// compass runs a line from the centre to where the circle of its length meets
// a picked line (or the straight extension of its end segments); the double
// compass runs two lines from two centres to where their circles meet. Of two
// meetings the one nearer the cursor is taken. Lengths follow the cursor, are
// typed, or are given in the dialogs 702 and 703. The construction is made in
// the size of the first pick; in a piece the lines become assistant curves.
#pragma once

#include "settings/CommandIds.h"
#include "tooldialogs/curves/CompassDlg.h"
#include "tools/TKSTool.h"

class CGDPPoint;
class CGPPrimitive;

// One entry of the length comparison: a design point and a piece element,
// and four further words that tool fills; all empty when made.
class CLengthCompareItem : public CObject {
public:
    CGDPPoint* m_pPoint = nullptr;
    CGPPrimitive* m_pElement = nullptr;
    void* m_pWords[4] = {nullptr, nullptr, nullptr, nullptr};
};

class CTCompasses : public CTKSTool, public CCompassOwner {
public:
    CTCompasses();

    void Reset() override;
    int OnConfirm() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    int CanUndoStep() override { return m_nStep > 0 ? 1 : 0; }
    void Draw(CDC* dc) override;

    // Rebuilds the construction from the centres, the lengths and (single
    // compass) the target line, keeping the side of the current pick.
    void Solve();
    // The pen's drag from a design point: that point is the first centre and
    // the release is the click of step 1.
    int StartFromPen(const CPickInfo& centre, UINT flags, CPoint release);

    int CompassLength(int index) const override { return m_nLength[index ? 1 : 0]; }
    bool SolveCompass(int first, int second, CPoint* solution) override;
    CPointEntryOwner* CompassPointOwner() override { return this; }

    CGPattern* m_pPiece = nullptr;
    CPickInfo m_pickCentre[2];
    // First centre and solution (single), first centre, solution, second
    // centre (double); while no length is set, the band to a snapped cursor.
    CPointList m_ptsResult;
    CPointList m_ptsFreeBand;  // the band to a cursor that snapped to nothing
    CPointList m_ptsTarget;    // the single compass's line in the working size
    int m_nLength[2] = {0, 0};
    int m_nSize = 0;           // the working size
    int m_nLengthPhase = 0;    // double compass typing: 1 once L1 is confirmed
    CPoint m_ptMouse{0, 0};
    int m_bDialogOpen = 0;

protected:
    // The dialogs 702 and 703 on this tool; IDOK or IDCANCEL.
    virtual int RunSingleDialog();
    virtual int RunDoubleDialog();

private:
    CPoint CentrePos(int index) const;
    // The cursor's point: a picked design point's position in the working size.
    CPoint CursorPoint() const;
    void MeasureToCursor();
    void ShowCursorTexts(CPoint pt);
    // A model point for a text beside a point of the working frame.
    CPoint TextPoint(CPoint framePoint) const;
    // The picked line in the working size; borders closed.
    void LinePolyline(const CPickInfo& pick, CPointList* out) const;
    void SetFilter();
};
