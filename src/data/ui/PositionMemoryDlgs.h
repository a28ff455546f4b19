// The work-area position memories: five per style, each the view (scale,
// origin), the pick point and every non-shadow piece's placement. The save
// dialog (650) stores the current arrangement into a memory, the restore
// dialog (651) brings one back; each memory button closes its dialog with OK.
// Saving changes the design file, so it pushes one undo entry first.
#pragma once

#include "platform/Dialog.h"

#include <functional>

class CGStyle;

constexpr UINT IDD_SAVE_POSITION = 650;
constexpr UINT IDD_RESTORE_POSITION = 651;
// The memory buttons 1 to 5.
constexpr int kPositionMemoryButtons[5] = {2186, 2491, 2492, 2493, 2494};
constexpr UINT IDS_SAVE_POSITION_CAPTION = 47120;
constexpr UINT IDS_RESTORE_POSITION_CAPTION = 47121;
constexpr UINT IDS_POSITION_MEMORY = 47122;
constexpr UINT IDS_POSITION_CLOSE = 47123;

// Memory i (0 to 4) of the style and its non-shadow pieces takes the current
// view, pick point and placements.
void SavePositionMemory(CGStyle* style, int i);
// The style's view and pick point from memory i; after pushUndo, show one
// piece only is switched off and every non-shadow piece takes its remembered
// placement, or leaves the work area when it has none in that memory.
void RestorePositionMemory(CGStyle* style, int i, const std::function<void()>& pushUndo);

class CPositionMemoryDlg : public CDialog {
public:
    // The style is the document's; pushUndo runs before the style changes.
    CPositionMemoryDlg(UINT id, CGStyle* style, std::function<void()> pushUndo)
        : CDialog(id), m_pStyle(style), m_fnPushUndo(std::move(pushUndo)) {}
    // Memory buttons 0 to 4.
    void OnMemory(int i);
    // The memory chosen by the last button, -1 for none.
    int GetChosen() const { return m_nChosen; }

protected:
    virtual void Apply(int i) = 0;
    CGStyle* m_pStyle;
    std::function<void()> m_fnPushUndo;

private:
    int m_nChosen = -1;
};

class CSavePositionDlg : public CPositionMemoryDlg {
public:
    CSavePositionDlg(CGStyle* style, std::function<void()> pushUndo)
        : CPositionMemoryDlg(IDD_SAVE_POSITION, style, std::move(pushUndo)) {}

protected:
    void Apply(int i) override;
};

class CRestorePositionDlg : public CPositionMemoryDlg {
public:
    CRestorePositionDlg(CGStyle* style, std::function<void()> pushUndo)
        : CPositionMemoryDlg(IDD_RESTORE_POSITION, style, std::move(pushUndo)) {}
    // Each button enabled while its memory is used.
    BOOL OnInitDialog() override;

protected:
    void Apply(int i) override;
};

// True when one of the style's memories is used (command 24406's enabling).
bool HasPositionMemory(const CGStyle* style);
