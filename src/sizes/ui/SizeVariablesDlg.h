// The size variables dialog (665): every length record of the style as a
// column of per-size values over the size table, whose titles the user
// renames (names from dictionary 10) and whose columns the user deletes; OK
// writes the names back and removes the deleted records.
#pragma once

#include "sizes/SizeVariables.h"
#include "tooldialogs/SizeGridDialog.h"

#include <vector>

class CDictionaryGrid;
class CGStyle;

constexpr UINT IDD_SIZE_VARIABLES = 665;
constexpr int IDC_VARIABLES_GRID_PLACE = 2063;
constexpr int IDC_VARIABLES_DELETE = 2048;
constexpr int IDC_VARIABLES_DICT = 2511;
constexpr UINT IDS_DUPLICATE_VARIABLE = 20220;  // "重名!"

class CSizeVariablesDlg : public CSizeGridDialog {
public:
    explicit CSizeVariablesDlg(CGStyle* style) : CSizeGridDialog(IDD_SIZE_VARIABLES), m_pStyle(style) {}

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // Delete (2048): the variable whose title is current leaves the grid.
    void OnDelete();
    // The dictionary button: the dictionary editor on dictionary 10, then
    // the drop-down list filled again.
    void OnDictionary();

    CDictionaryGrid* GetGrid() const { return m_pGrid; }
    // Per grid column from 2, the variable it shows (the column map).
    const std::vector<CSizeVariableColumn>& GetColumns() const { return m_columns; }

private:
    void FillVariableNames();

    CGStyle* m_pStyle;
    CDictionaryGrid* m_pGrid = nullptr;
    std::vector<CSizeVariableColumn> m_columns;
};
