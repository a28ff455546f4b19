// The merge darts dialog (923 "合并省"): the width of the dart being closed,
// per size, before the close and now; every new width typed goes at once to
// the tool, which re-shapes the dart in the sizes concerned. OK lets the tool
// finish the close, Cancel lets it put back what it moved; nothing is read
// from the dialog after it closes.
#pragma once

#include "tooldialogs/SizeGridDialog.h"
#include "widgets/grid/GridOwner.h"

#include <vector>

class CSizeValueGrid;

constexpr UINT IDD_MERGE_DARTS = 923;
constexpr int IDC_MERGE_DARTS_GRID_PLACE = 2131;
constexpr int IDC_MERGE_DARTS_GRID = 201;
constexpr UINT IDS_MERGE_DARTS_CAPTION = 52904;
constexpr UINT IDS_MERGE_DARTS_OLD_WIDTH = 22044;
constexpr UINT IDS_MERGE_DARTS_NEW_WIDTH = 22045;

// What the dialog asks of the tool that closes the dart.
class CDartWidthsOwner {
public:
    virtual ~CDartWidthsOwner() = default;
    // Re-shapes the dart to the widths (one per size, model units); the tool
    // makes them non-negative in place.
    virtual void ApplyDartWidths(std::vector<int>& widths) = 0;
};

class CMergeDartsDlg : public CSizeGridDialog, public IGridOwner {
public:
    explicit CMergeDartsDlg(CDartWidthsOwner* tool);
    ~CMergeDartsDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // The end of an edit: a new width's cell goes to the tool.
    void OnGridTextChanged(CGridWnd* grid) override;
    // Typed input over a range: every new width goes to the tool.
    void OnGridInput(CGridWnd* grid, int row, int col, int line);
    void OnGridRangeInput(CGridWnd* grid, int row, int col, int line) override { OnGridInput(grid, row, col, line); }

    CSizeValueGrid* GetGrid() const { return m_pGrid; }

    // Set by the tool before DoModal: one per size of the style.
    std::vector<int> m_OldWidths, m_NewWidths;
    // The sizes whose widths are shown (the others' cells stay empty).
    std::vector<int> m_Sizes;

private:
    void FillWidths();
    void ReadNewWidths();
    bool Shows(int size) const;
    void Apply();
    void CloseDialogGrid(int result);

    CDartWidthsOwner* m_pTool;
    CSizeValueGrid* m_pGrid = nullptr;
};
