// The pleat lengths dialog (913): the length of a through pleat in every size,
// one grid line per size under its size group. Opened from the pleat dialog's
// "different per size" button; the opener fills the lengths and reads them back.
#pragma once

#include "tooldialogs/SizeGridDialog.h"
#include "widgets/grid/GridOwner.h"

#include <string>
#include <vector>

class CSizeValueGrid;

constexpr UINT IDD_PLEAT_LENGTHS = 913;
constexpr int IDC_PLEAT_LENGTHS_PLACE = 2749;
constexpr int IDC_PLEAT_LENGTHS_GRID = 201;
constexpr UINT IDS_PLEAT_LENGTH = 20257;
constexpr UINT IDS_PLEAT_LENGTHS_CAPTION = 43400;

class CPleatLengthsDlg : public CSizeGridDialog, public IGridOwner {
public:
    CPleatLengthsDlg();
    ~CPleatLengthsDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnGridRangeInput(CGridWnd* grid, int row, int col, int line) override;

    CSizeValueGrid* GetGrid() const { return m_pGrid; }
    std::string GetCaption() const;

    // One length per size (model units): in before the dialog runs; out after
    // OK as absolute values, a cell that does not read as a model length as 0.
    std::vector<int> m_lengths;

private:
    CSizeValueGrid* m_pGrid = nullptr;
};
