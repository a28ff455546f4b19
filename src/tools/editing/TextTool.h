// The text tool: a click away from texts adds a level text there, a drag adds
// one turned the way of the drag, a click on a text carries it with the
// cursor until the next click, Enter or a right click over a text opens it
// for editing. Texts inside a piece belong to the piece (one text per size,
// anchored at a design point of the piece); others are design texts of the
// drafting area.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <string>
#include <vector>

class CGDPText;
class CGPatternText;

constexpr int kCursorString = 2269;
constexpr UINT kPromptString = 39028;

class CTextDlgBase;

class CTString : public CTKSTool {
public:
    CTString();

    void Reset() override;
    // A switch to another tool puts a carried text back, as Esc does.
    void Deactivate() override;
    int OnEnterDown() override;
    int OnEnterUp() override { return 1; }
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nState != 0 ? 1 : 0; }

    // Every design text and piece text of the style takes the font (angle
    // kept), or its height only, or both, as the font dialog's boxes say.
    static void ApplyFontToAllTexts(CGStyle* style, const LOGFONT& font, int applyFont, int applyHeight);

    CPoint m_PressPoint{0, 0};
    CPickInfo m_PressPick;
    int m_nState = 0;  // 0 idle, 1 carrying, 2 editing
    CGDPText* m_pDesignText = nullptr;
    CGPatternText* m_pPieceText = nullptr;
    int m_nTextSize = -1;
    CPoint m_LastCursor{0, 0};
    int m_bPressed = 0;

private:
    bool PickIsText() const;
    void AddText();
    void EditText();
    void CarryTo(CPoint pt);
    // The edit dialog opens beside the text it edits, not over it.
    void KeepEditedTextInSight(CTextDlgBase& dlg) const;
};
