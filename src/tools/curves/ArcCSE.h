// The arc by centre, start and end: a click on the centre, one on the start
// (its distance the radius, or a typed radius), then the end: a point whose
// direction from the centre gives it, a line the arc is to reach, a typed
// arc length, or a click in empty space that opens the per-size arc lengths.
// The sense follows the cursor's first move away from the start. After Shift
// a full circle from its centre and radius (typed, clicked or per size). The
// result is a line of three nodes; in a piece an assistant curve placed in
// every size from the centre and start of that size.
#pragma once

#include "settings/CommandIds.h"
#include "tooldialogs/curves/ArcLengthDlg.h"
#include "tools/TKSTool.h"

#include <set>
#include <vector>

class CTArcCSE : public CTKSTool, public CArcLengthOwner {
public:
    CTArcCSE();

    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnBackspaceDown() override;
    int OnConfirm() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 0; }
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nStep > 0 ? 1 : 0; }

    // What the per-size dialog asks.
    int IsArcLengthMode() const override { return m_bArc; }
    int IsPerSize() const override { return m_pPiece ? 1 : 0; }
    std::vector<int> GetArcRadii() const override;
    void SetPreviewValue(int value) override;

    // The position in every size of the point a pick stands for; the style
    // ends exactly as it was.
    static void GetPickPositions(CPickInfo pick, std::vector<CPoint>* out);
    // One arc length (arc mode) or radius (circle mode) per size from the
    // picks; the centre's size's also as the typed value.
    void FillSizeValues(std::vector<int>* out);
    // The end of the arc for the current pick, in the centre's size.
    CPoint EndPointFromPick() const;
    // The sweep from a to b about c in the arc's direction (radians, 0 to 2π).
    double Sweep(CPoint c, CPoint a, CPoint b) const;
    // p turned about c by the angle in the arc's direction.
    CPoint TurnInDirection(CPoint p, CPoint c, double angle) const;

    CPickInfo m_pickCentre;
    CPickInfo m_pickStart;
    CPickInfo m_pickEnd;
    CPoint m_ptEnd{0, 0};
    CPoint m_ptMouse{0, 0};
    double m_dThreshold = 0.0;
    int m_nRadius = 0;
    int m_nTypedValue = 0;
    int m_bDialogOpen = 0;
    int m_nDirection = 1;  // 1 clockwise in model coordinates
    int m_bDirectionFixed = 0;
    int m_bRadiusTyped = 0;
    int m_bArc = 1;  // 0: circle; kept across Reset
    int m_bShiftHeld = 0;
    std::vector<int> m_SizeValues;
    CGPattern* m_pPiece = nullptr;

protected:
    // The per-size dialog on the size values (the caller fills them); 1 for OK.
    virtual int RunSizeDialog();

private:
    CPoint Centre() const { return m_pickCentre.m_pt; }
    CPoint Start() const { return m_pickStart.m_pt; }
    int CentreSize() const { return m_pickCentre.m_nSize; }
    void SetPickFilter(int detailArc, int detailCircle);
    // The end on a line for the circle (c, r) towards p, every fallback included.
    CPoint EndOnLine(const CPointList& line, CPoint c, int r, CPoint p) const;
    // The dialog over the size values; true for OK.
    bool AskSizeValues();
    // The start, middle and end nodes placed in the piece's other sizes.
    void GradeArcPoints(const CGDCtrlPointList& nodes, const std::set<const CGDPPrimitive*>& existing);
    CGDPLine* AddArcLine(CGDCtrlPointList& nodes, int closed);
    CGDPPoint* MakeCentrePoint();
    void MakeCircle();
    bool Accepts(int length) const;
};
