// The divider. Mode 1 divides a stretch of a line, or a whole line with one
// click, into g_EqualParts equal parts by length and makes design points at
// the division points; with its arcs option on (the right button toggles it)
// it makes one line of circular arcs bridging the parts instead, as a pair of
// dividers steps along a line. Mode 2 (Shift released switches modes) takes a
// reference point on a line and a second point on it, and makes points at the
// same distance along the line on both sides of the reference point, the
// distance edited in the reverse-distance dialog (733).
// All geometry runs on the polylines of the size the line was picked in; the
// new points stand at the same position in every size.
#pragma once

#include "settings/CommandIds.h"
#include "tooldialogs/drafting/ReverseDivisionDlg.h"
#include "tools/TKSTool.h"

constexpr UINT IDS_DIVIDER_PROMPT = 41000;
constexpr UINT IDS_REVERSE_DISTANCE_PROMPT = 41001;
constexpr int kCursorDividerArcs = 729;
constexpr int kCursorReverseDistance = 730;
constexpr int kCursorDivider = 734;

class CTDividerPoint : public CTKSTool, public CReverseDivisionOwner {
public:
    CTDividerPoint();
    ~CTDividerPoint() override;

    void Reset() override;
    void Activate() override;
    void Deactivate() override;
    int OnShiftDown() override { return 0; }
    int OnShiftUp() override;
    int OnDigitDown(char digit) override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 0; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    // Every graphic of the divider, the division dots too, is in the first mark colour.
    COLORREF DivisionDotColour() const override;
    // Mode 1 marks a point on a line only while Shift is held or the
    // position dialog is open: otherwise a click divides the whole line.
    int MarksPointOnLineItself() const override { return m_nMode == 1; }
    // With the arcs option on the arcs are the preview: the hovered line and
    // its equal-division dots would stand over them.
    int ShowsHoveredLine() const override { return !(m_nMode == 1 && m_bArcs); }
    int CanUndoStep() override { return m_nStep != 0; }
    void OnReverseLengthChanged(int length) override;

    // Recomputes the results of a mode from the picks: 1 done; 0 nothing to
    // divide (zero length, no line); -1 no line under the cursor for the arcs
    // (or mode 0); -2 the reference point is off the line (mode 2).
    int ComputeDivision(int mode);

    int m_nMode = 1;        // 1 divider, 2 mirrored distances; kept across resets
    int m_bArcs = 1;        // mode 1's arcs option; kept across resets
    int m_nDistance = 0;    // mode 2's one-way distance, model units
    CPickInfo m_FirstPick;
    CPickInfo m_SecondPick;
    int m_bSecondTaken = 0;  // mode 2: the second click is in, its dialog open or done
    CPoint m_ptEnd{0, 0};    // mode 1: the stretch's current end
    CPoint m_ptForward{0, 0}, m_ptReverse{0, 0};
    int m_bHasReverse = 0;
    CPointList m_Division;   // mode 1 the division points; mode 2 the line measured along
    CPointList m_ArcPolylines;
    CPointList m_ArcNodes;   // three a arc: start, apex, end
    CPointList m_ChosenLine;
    CPointList m_WholeLine;  // the line a single click divides
    int m_bFirstOnLine = 0;
    int m_bSecondOnLine = 0;
    int m_bModeSwitch = 1;   // 0 while a first click's position dialog is open
    CGDPPoint* m_pSnapped = nullptr;  // mode 2: the existing point the last move snapped to

private:
    int ComputeStretch();
    int ComputeReverse();
    void BuildArcs();
    // The owner's new points; 0 when nothing could be made.
    int FinishDivide();
    int FinishReverse();
    // The piece element whose sizes the new point marks follow: the first
    // pick's, else the second pick's when that pick recorded a design element.
    const CGPPrimitive* MarkReference() const;
    // 1 when the click ends the stretch.
    int ConfirmSecondPick();
    // Mode 2: a pick of an existing point becomes the whole line under it, at that point.
    void SnapToLinePoint(UINT flags, CPoint pt, bool inPiece);
    // Runs the base's point-entry for a Shift-click on a line; 0 when cancelled.
    int PlaceOnLine(UINT flags, CPoint pt);
    CGPattern* Piece() const { return m_nStep ? m_FirstPick.m_pPiece : m_PickState.m_Pick.m_pPiece; }
    // The current pick, or the second pick once taken.
    const CPickInfo& EndPick() const { return m_nStep >= 2 ? m_SecondPick : m_PickState.m_Pick; }
    void SetToolCursor() const;

    int m_nSavedSegment = -1;  // g_SelectSmallestSegment while the tool is current, -1 when not
    int m_bKeepPick = 0;       // the Enter route's release uses the pick as it stands
    int m_bShiftAtMove = 0;    // Shift was held at the last move
};
