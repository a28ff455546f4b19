// The rotate-dart tool: a V dart opened in a piece by pivoting part of its
// border. The user names the line the piece opens along (an assistant line of
// the piece, or one drawn on the spot from the border with the line tool
// running inside this one) and the centre: the line's far end when both ends
// lie on the border (one click on its end), or one or two border control
// points. The mouse then turns the border's side about its centre (Shift
// turns the other side instead), a click opens the dialog of the dart's width
// and depth per size, and OK writes the turned border and the dart.
//
// One undo entry for the operation (the line tool's when it drew the line);
// Esc, the undo step, the dialog cancelled, every failure and a tool switch
// take it back while the style it was pushed on is current.
#pragma once

#include "settings/CommandIds.h"
#include "tooldialogs/darts/RotateDartDlg.h"
#include "tools/TKSTool.h"
#include "tools/darts/RotateDartSides.h"

class CGAssistantCurve;
class CGPCtrlPoint;
class CGPattern;
class CGStyle;

constexpr int kCursorRotateDart = 961;

class CTRotateDart : public CTKSTool, public CRotateDartOwner {
public:
    CTRotateDart();
    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    int OnEnterDown() override;
    int OnEnterUp() override;
    int OnDigitDown(char digit) override;
    int OnCharDown(char c) override;
    int OnBackspaceDown() override;
    void Cancel() override;
    void Finish() override;
    void OnHelperResult(void* result) override;
    int UndoStep() override;
    int CanUndoStep() override;
    void Draw(CDC* dc) override;
    // The side lines and the re-split curve live in the piece from the set-up on.
    int HasWorkingCopies() const override { return m_nStep >= 1 && m_bUndoPushed; }

    // The dialog's edits.
    void ApplyDartWidths(std::vector<int>& widths, std::vector<int>& depths) override;
    void PropagateBaseWidth(int size, std::vector<int>& widths) override;

    // The set-ups (public for the tests): the centre mode's sides made from
    // the line's clicked end node; false after a cancel.
    bool SetUpFromLineEnd(CGDCtrlPoint* end);
    bool SetUpOneCentre(CGDCtrlPoint* end);
    bool SetUpTwoCentres(CGDCtrlPoint* end);

    CTKSTool* Nested() const { return m_pNested; }

    // ---- state.
    int m_nWorkSize = -1;
    CGAssistantCurve* m_pAssistant = nullptr;
    int m_bUndoPushed = 0;
    CGStyle* m_pUndoStyle = nullptr;
    CGPCtrlPoint* m_pCentre1 = nullptr;
    CGPCtrlPoint* m_pCentre2 = nullptr;
    int m_bShiftDown = 0, m_bShiftUp = 1;
    CPoint m_ProbeMinus{0, 0}, m_ProbePlus{0, 0};
    CPoint m_ptMouse{0, 0};
    rotdart::CRotation m_Turn;

private:
    CGDPLine* Line() const;
    CGPattern* Piece() const;
    // The assistant line's end node within the pick radius of the cursor.
    CGDCtrlPoint* PickLineEnd(CPoint pt) const;
    // The control point of the curve nearest the cursor within the pick radius.
    CGPCtrlPoint* PickCtrlPoint(const CGPCurve* curve, CPoint pt, const CGPCtrlPoint* skip) const;
    bool SetUp(int mode, CGDCtrlPoint* end);
    // The line's ends (or one end node) drawn onto the border (or the first
    // centre's curve) in every size: on past the end until it meets the
    // outline, else where the line crosses it; nothing when, in the working
    // size, an end would move farther than the limit (model units).
    void SnapLineEndsToBorder(double limit);
    void SnapLineEndToCurve(CGDCtrlPoint* node, double limit);
    void SnapEnds(CGPCurve* curve, const std::vector<CGDCtrlPoint*>& ends, double limit);
    // The line's end nearer the border (by 5 mm) of the two centres' curve.
    CGDCtrlPoint* FindMouthEnd() const;
    void TakeBack();
    void ResetNested();

    CTKSTool* m_pNested = nullptr;
};
