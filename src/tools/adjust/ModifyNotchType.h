// The notch-type tool (command ID_TOOL_MODIFY_NOTCH_TYPE): notches picked one by one (border
// notches and end notches of assistant lines), or whole pieces picked by
// clicks inside them, then a right click; or, with nothing picked, a click on
// an empty spot. Picked notches get new attributes from dialog 982 in one
// undo entry; otherwise dialog 983 replaces notch types over a scope of
// pieces (the picked pieces are the selection it starts from). The tool then
// finishes, also after Cancel.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <vector>

class CDialog;
class CGAssistantCurve;
class CGNotchBase;

constexpr int kCursorModifyNotchType = 981;
// "1.单击剪口,按右键结束;2.单击纸样,按右键结束;3.单击空白处"
constexpr UINT IDS_PROMPT_NOTCH_TYPE = 40124;

// One notch: a border notch, or the end notch of an assistant line (the
// line's notch values are one set for both of its ends).
struct CNotchRef {
    CGNotchBase* m_pNotch = nullptr;
    CGAssistantCurve* m_pCurve = nullptr;
    int m_nEnd = 0;  // 0 the line's first end, 1 its second
    int m_nSize = -1;
    bool operator==(const CNotchRef&) const = default;
};

class CTModifyNotchType : public CTKSTool {
public:
    CTModifyNotchType() = default;

    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    void Cancel() override;
    void Finish() override;
    int UndoStep() override {
        Cancel();
        return 1;
    }
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return !m_Pieces.empty() || !m_Notches.empty() || !m_Candidates.empty(); }

    // The notch under the cursor (view pixels): the first piece shown in the
    // work area (no shadow) that has one in the base size, while that size
    // is shown; its first border notch hit, else its nearest assistant-line
    // end notch. None while Ctrl is held.
    int PickNotch(UINT flags, CPoint pt, CNotchRef* out) const;

    std::vector<CGPattern*> m_Pieces;
    std::vector<CNotchRef> m_Notches;
    std::vector<CNotchRef> m_Candidates;

protected:
    // The dialogs, modal; IDOK or IDCANCEL.
    virtual int RunDialog(CDialog& dlg);

private:
    int PickPiece(UINT flags, CPoint pt);
    // The picked pieces are the selection the view shows and 983 starts from.
    void MirrorSelection() const;
    void Apply();
    void ApplyToPickedNotches();
    void DrawRef(CDC* dc, const CNotchRef& ref) const;
};
