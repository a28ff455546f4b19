// Closing a dart on a piece border by turning the border towards it: the user
// fixes a control point of the border and picks one leg of a V-dart (or a
// tapered dart) on it; the border between the fixed point and that leg (the
// section) then turns about the dart's apex with the mouse until the leg lies
// on the other leg, where a click takes the dart and the control points inside
// it out of the border. A click on empty space instead asks for the dart's
// width per size. Three control points picked in turn (two legs and a tip)
// make a new V-dart of the border instead.
//
// The tool has no command of its own: the smoothing tool's Shift makes it
// current, and its own Shift hands back. The undo entry is pushed when the
// section first turns (or the new dart is made); every way out before the
// close takes that entry back, so an abandoned close leaves the file as it was.
#pragma once

#include "tooldialogs/darts/MergeDartsDlg.h"
#include "tools/TKSTool.h"

#include <vector>

class CDC;
class CGDPPoint;
class CGPattern;
class CGPCtrlPoint;
class CGPCurve;
class CGPPrimitive;

class CTCloseDart : public CTKSTool, public CDartWidthsOwner {
public:
    static constexpr const char* kClassName = "CTCloseDart";
    static constexpr const char* kSmoothClass = "CTSmoothDartPleat";

    CTCloseDart();
    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override;

    // The dialog's per-size widths (model units; made non-negative in place):
    // the section turns about the apex until the leg stands that far from the
    // other leg, in every size where it can.
    void ApplyDartWidths(std::vector<int>& widths) override;

    // ---- the steps' work (public for the tests).
    // The dart whose first (32) or second (64) leg stands on the point; null
    // when none of the piece's darts on this border has a leg there.
    CGPPrimitive* FindDartOfLegPoint(const CGPCtrlPoint* leg, int* type) const;
    // Gives the legs of the border's darts their opening types (32, 64).
    void MarkDartLegPoints();
    // A V-dart of the border from its legs A and B with the tip T between them
    // going forward from A (A and B swapped when T lies the other way); one
    // undo entry. 0 and nothing changed for a missing or repeated point.
    int CreateBorderVDart(CGPCtrlPoint* a, CGPCtrlPoint* b, CGPCtrlPoint* tip);
    // Whether the dart is shut (legs, or the legs' middle and the apex, within
    // tol) in every size it is in.
    bool IsClosedEverywhere(int tol) const;

    // ---- state.
    int m_bShiftHeld = 0;
    int m_bShiftReleased = 1;
    CGPattern* m_pPiece = nullptr;
    CGPCtrlPoint* m_pFixed = nullptr;
    CGPCtrlPoint* m_pLeg = nullptr;
    CGPCtrlPoint* m_pOtherLeg = nullptr;
    CGDPPoint* m_pApex = nullptr;
    int m_nWorkSize = -1;
    CGPCurve* m_pBorder = nullptr;
    CGPPrimitive* m_pDart = nullptr;
    int m_nLegType = 0;  // 32: the leg is the dart's first, 64: its second
    std::vector<CGDPPoint*> m_SectionPoints;
    std::vector<int> m_OpenSizes;
    std::vector<int> m_StartWidths;
    std::vector<std::vector<CPoint>> m_SectionSnapshot;
    int m_bEntryOpen = 0;
    CPoint m_ptMouse{0, 0};

private:
    void CollectSection();
    // The section of each size concerned put back as it was when it began to turn.
    void RestoreSection(const std::vector<int>& sizes);
    // The sizes the turning changes: every open size while the base size is
    // worked on for all, else the work size alone when it is open.
    std::vector<int> SizesConcerned() const;
    void CloseDartOnto();
    int TurnSectionToCursor(CPoint c);
    void RunDartWidthDialog();
    // The dart and the control points inside it out of the border.
    void RemoveDartFromBorder();
    // The nearest control point of the border in the work size within the
    // pick radius, passing over the given ones.
    CGPCtrlPoint* NearestCtrlPoint(CPoint at, const std::vector<const CGPCtrlPoint*>& skip) const;
    void PickCtrlPoint(CGPCtrlPoint* point);
    void PickFree(CPoint at);
    CPoint PosOf(const CGPCtrlPoint* point, int size) const;
    double Tolerance() const;
};
