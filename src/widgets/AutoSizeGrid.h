// CAutoSizeGridWnd: the size table of automatic pattern making, a header
// grid whose header row holds the template's sizes and whose header column
// its measurements. It adds a marked column (the base size, painted like a
// header), ten preset grade-step texts and two right-button menus: on a
// value the grade steps (menu 178, its ten step items showing the presets),
// on a size name the size edits (menu 873). A right press makes the cell
// under the pointer current first, as a left press does; the chosen command
// goes to the owner's command handler.
#pragma once

#include "platform/Types.h"
#include "widgets/HeaderGrid.h"

#include <array>
#include <functional>
#include <string>

constexpr UINT IDR_AUTO_SIZE_STEP_MENU = 178;
constexpr UINT IDR_AUTO_SIZE_EDIT_MENU = 873;
constexpr int kAutoSizePresetCount = 10;

class CAutoSizeGridWnd : public CHeaderGridWnd {
public:
    // The presets 5, 10, ... 50 mm in the length unit and precision of now.
    CAutoSizeGridWnd();

    // "0" for an index of 10 or more.
    std::string GetPresetText(int index) const;
    void SetPresetText(int index, const std::string& text);
    void SetMenusOn(int on) { m_bMenusOn = on; }
    int GetMenusOn() const { return m_bMenusOn; }
    // Repaints the grid.
    void SetMarkedColumn(int col);
    int GetMarkedColumn() const { return m_nMarkedColumn; }
    // Where a chosen menu command goes (the dialog).
    void SetCommandHandler(std::function<void(UINT)> handler) { m_fnCommand = std::move(handler); }

    // The mark moves with the columns: right of an inserted one, left of a
    // deleted one, and goes with its own column (or to column 0).
    void InsertColumn(int index, int width, int flag) override;
    void DeleteColumn(int index) override;
    void DrawCell(CDC* dc, int row, int col, const CRect& rect, const std::string& text, UINT value) override;
    int OnRButtonDown(int x, int y) override;

private:
    std::array<std::string, kAutoSizePresetCount> m_presets;
    int m_nMarkedColumn = -1;
    int m_bMenusOn = 1;
    std::function<void(UINT)> m_fnCommand;
};
