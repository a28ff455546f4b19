// The take-in dart tool: on two drafting lines, the width line and the dart
// line (from the width line to the apex), a dart of a width is taken in: two
// legs, the width line split into two take-in lines ending at the legs, and
// the dart cap, the width line's shape over the dart folded to the side the
// dart is pressed to. The take-in lines are adjusted in the folded state and
// turned back on finish.
#pragma once

#include "settings/CommandIds.h"
#include "tooldialogs/LengthDlg.h"
#include "tools/TKSTool.h"

class CGStyle;
class CGDPLine;
class CGDPPoint;

constexpr int kCursorShrinkDart = 655;
// The two legs of a dart of width w (its absolute value) whose centre line
// runs along pd from the width line pw to the apex; leg A is the one on the
// side of pw's first part. False when pw or pd is too short, w is 0 or a leg
// does not cross its part of pw at least 1 mm from its ends (u: units per mm).
bool ComputeDartLegs(int u, const CPointList& pw, const CPointList& pd, int w, CPointList* legA, CPointList* legB);

class CTShrinkDart : public CTKSTool {
public:
    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override { return 1; }
    int OnDeleteDown() override;
    int OnDeleteUp() override { return 1; }
    int OnConfirm() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nStep > 0 || m_bBoxPick; }
    int HasWorkingCopies() const override { return m_nStep >= 2; }

    // The pen hands over a boxed drafting line as the width line.
    void TakeWidthLine(CGDPLine* line, int size);
    // Makes the dart line start on the width line in the size (moving an end
    // onto it in every size, or reversing it); 1 on success.
    int CheckDartLine(int size, CGDPLine* widthLine, CGDPLine* dartLine);

    CGDPLine* m_pWidthLine = nullptr;
    CGDPLine* m_pDartLine = nullptr;
    CGDPLine* m_pPartA = nullptr;
    CGDPLine* m_pPartB = nullptr;
    CGDPLine* m_pLegA = nullptr;
    CGDPLine* m_pLegB = nullptr;
    CGDPLine* m_pTakeInA = nullptr;
    CGDPLine* m_pTakeInB = nullptr;
    CGDPPoint* m_pMoving = nullptr;
    int m_nSize = -1;
    int m_nWidth = 0;
    int m_nFoldSide = 0;
    CPointList m_WidthPoly, m_DartPoly, m_LegAPoly, m_LegBPoly, m_PartAPoly, m_PartBPoly, m_CapA, m_CapB;
    CDartWidthPreviewDlg* m_pDialog = nullptr;

protected:
    // The width dialog (656); IDOK or IDCANCEL, the width in dlg.m_nLength.
    virtual int RunWidthDialog(CDartWidthPreviewDlg& dlg) { return static_cast<int>(dlg.DoModal()); }

private:
    void StartTakeIn();
    bool ApplyTakeIn();
    void PreviewDartCap(CPoint pick);
    void CommitDartCap();
    void FinishTakeIn();
    int HitTakeInLine(int x, int y, CGDPLine* line);
    void MoveTakeInPoint(int x, int y);
    void RemoveTakeInPoint(CGDPLine* line, CGDPPoint* point);
    // Takes back the pushed entry (while the style is the one it was pushed on).
    void TakeBack();
    CPoint CutA() const { return m_PartAPoly.IsEmpty() ? CPoint() : m_PartAPoly.GetTail(); }
    CPoint CutB() const { return m_PartBPoly.IsEmpty() ? CPoint() : m_PartBPoly.GetHead(); }
    CPoint Apex() const { return m_LegAPoly.IsEmpty() ? CPoint() : m_LegAPoly.GetTail(); }

    int m_bUndoPushed = 0;
    CGStyle* m_pUndoStyle = nullptr;
    CPoint m_ptMouse{0, 0};
    // The take-in line of the last hover's hit.
    CGDPLine* m_pHitLine = nullptr;
};
