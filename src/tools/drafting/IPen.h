// The intelligent pen: the view's tool at start. It reads the gesture (click,
// drag, right click, right drag, Shift, box drags, Enter, Delete), decides
// from what lies under the cursor at the press and the release which of the
// view's tools does the work, hands the gesture over and passes every further
// event on until that tool has finished. Between gestures it keeps a selection
// of design elements and piece elements made by box drags.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"
#include "tools/drafting/HVLine.h"

#include <string>
#include <vector>

class CTIPen : public CTKSTool {
public:
    CTIPen();

    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnCtrlDown() override;
    int OnCtrlUp() override;
    int OnSpaceDown() override;
    int OnSpaceUp() override;
    int OnEnterDown() override;
    int OnEnterUp() override;
    int OnDeleteDown() override;
    int OnDeleteUp() override;
    int OnInsertDown() override;
    int OnInsertUp() override;
    int OnEndDown() override;
    int OnEndUp() override;
    int OnPlusDown() override;
    int OnPlusUp() override;
    int OnMinusDown() override;
    int OnMinusUp() override;
    int OnDigitDown(char digit) override;
    int OnDigitUp(char digit) override;
    int OnCharDown(char c) override;
    int OnCharUp(char c) override;
    int OnBackspaceDown() override;
    int OnBackspaceUp() override;
    int OnConfirm() override;
    int RefreshTypedInput() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnLButtonDblClk(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonDblClk(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    void OnHelperResult(void*) override { Reset(); }
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override;

    // The index of the first entry that is the element, or -1.
    template <class T>
    static int IndexOfElement(const std::vector<T*>& list, const T* element) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == element) return static_cast<int>(i);
        return -1;
    }
    // The dart cap tool filled from the four selected lines (or assistant
    // curves) in the order their crossings give, and its cap built.
    void BuildFourLineDart(CPoint pt);
    // An end of B within 0.1 mm of an end of A put on it (first-first,
    // first-last, last-first, last-last).
    static void SnapPolylineEnds(const CPointList& a, CPointList& b, int unitsPerMM);
    // The order of four lines from the first crossing of each crossing pair
    // (indices 0-3, pairs as (low, high)): two disjoint pairs and a link,
    // the disjoint pair nearer the cursor first, its line of the link second,
    // then the link's other line, then the last. False without three
    // crossing pairs of which two are disjoint.
    static bool FourLineDartOrder(const std::vector<std::pair<std::pair<int, int>, CPoint>>& crossings, CPoint cursor,
                                  int order[4]);

    CPoint m_ptPress{0, 0};
    CPickState m_PressPick;
    int m_bLeftPressed = 0;
    int m_bRightPressed = 0;
    std::vector<CGDPPrimitive*> m_SelElements;
    std::vector<CGPPrimitive*> m_SelPrimitives;
    std::vector<int> m_SelSizes;
    int m_bRightConsumed = 0;
    int m_bRightOwn = 1;

private:
    bool HasSelection() const { return !m_SelElements.empty() || !m_SelPrimitives.empty(); }
    bool IsDrag(CPoint pt) const;
    bool IsFromPoint() const;
    int HoverPick(UINT flags, CPoint pt);
    int BoxMove(UINT flags, CPoint pt, bool left);
    void ToggleBoxed();
    // The view's tool of a command, reset and linked as this pen's sub-tool;
    // null when the view has none.
    CTKSTool* HandOver(UINT command);
    CTKSTool* HandOverTo(CTKSTool* tool);
    // A click replayed on a command's tool with the pen's pick and typed
    // text; false when the view has no such tool.
    bool HandOverClick(UINT command, UINT flags, CPoint at);
    // The typed text, the X and Y texts and the next-is-X flag, taken from
    // the pen (which is left without them and its pick) for a tool.
    struct CTypedTexts {
        std::string m_strTyped, m_strX, m_strY;
        int m_bNextIsX = 1;
        void GiveTo(CTKSTool* tool, bool typed, bool values) const;
    };
    CTypedTexts TakeTypedTexts();
    // A drag from a point handed to a command's tool: the press replayed
    // with the X and Y texts (and the typed text when asked).
    int HandOverDrag(UINT command, UINT flags, bool withTyped);
    // Two selected lines (or assistant curves) and a right click: a corner
    // whose kept parts the click chooses.
    int HandOverCorner(UINT flags, CPoint pt);
    int HandOverSelection(UINT flags, CPoint pt);
    // A Shift drag from a point: the set square, from the pressed point.
    int HandOverSetSquare(UINT flags);
    // A gesture whose tool is not built yet: it matches no case. The
    // selection stays; the press flags and the box go; a prompt says so.
    // A right box over one line without Shift: the snipping tool takes it as its selection.
    void HandOverSnip(UINT flags, CPoint pt);
    // A Shift right box over one drafting line: the take-in tool with it as its width line.
    void HandOverTakeIn(UINT flags, CPoint pt);
    // The right box ends and the tool takes over with the typed texts.
    void HandOverBoxedLine(CTKSTool* tool);
    // A click on a further line with lines selected: the selected lines and
    // assistant curves are aligned to it, the second edge awaited.
    void HandOverAlign(UINT flags, CPoint pt);
    // A Shift press on a drafting line with drafting lines selected: the dart
    // transfer takes the selection as the lines that turn and the line as the
    // new dart line.
    void HandOverTransferDart(UINT flags, CPoint pt);
    void NotAvailable();
};
