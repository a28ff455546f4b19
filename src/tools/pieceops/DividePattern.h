// The divide tool: a piece is cut in two along one of its assistant lines in
// every size at once, the two new pieces taking its place. The line is picked
// with one click, or drawn on the spot from a border point with the line tool
// running inside this one.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

class CGStyle;
class CGPattern;
class CGPCurve;
class CGDPLine;
class CGAssistantCurve;
class CTCurve;

constexpr int kCursorDividePattern = 604;

// Makes one end of the line lie on the border in every size (lengthened
// straight along its end direction, or cut back to its crossing nearest the
// end) and share its design point with a border control point (one within
// 0.1 mm in the base size, else a new one). False when the line neither
// reaches nor crosses the border in some size.
bool AttachLineEndToBorder(CGDPLine* line, CGPCurve* border, bool atStart);
// A grain line with one end outside the piece's outline is shortened to 0.618
// of the way to the outline (its grading kept), or rebuilt when that leaves
// under 10 mm or when both ends are outside.
void RepairGrainLine(int base, CGPattern* piece);

class CTDividePattern : public CTKSTool {
public:
    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnEnterDown() override;
    int OnEnterUp() override;
    int OnDigitDown(char digit) override;
    int OnCharDown(char c) override;
    int OnBackspaceDown() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonDblClk(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    void OnHelperResult(void* result) override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override;

    // The line tool while it draws the dividing line.
    CTKSTool* Nested() const { return m_pNested; }

private:
    // The division of the picked assistant curve's piece; false on a refusal
    // (the caller takes back what was pushed).
    bool Divide(CGAssistantCurve* curve, CGPattern** second);
    void Fail();

    CTKSTool* m_pNested = nullptr;
    int m_bUndoPushed = 0;
    // The style the entry was pushed on: a replaced style forgets it.
    CGStyle* m_pUndoStyle = nullptr;
    CPoint m_ptMouse{0, 0};
};
