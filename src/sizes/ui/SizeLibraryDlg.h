// The size library dialog (163): a size file shown read-only,
// every size and measurement marked at opening; clicks on a size, a group or
// a measurement's title flip marks; after OK the size editor takes only the
// marked sizes with the marked measurements (MarkedTable).
#pragma once

#include "sizes/SizeFile.h"
#include "tooldialogs/SizeGridDialog.h"
#include "widgets/grid/GridWnd.h"

#include <string>
#include <vector>

constexpr UINT IDD_SIZE_LIBRARY = 163;

class CSizeLibraryDlg;

// The read-only grid: a press marks, it never selects or edits.
class CSizeLibraryGrid : public CGridWnd {
public:
    explicit CSizeLibraryGrid(CSizeLibraryDlg* dlg) : m_pDlg(dlg) {}
    int OnLButtonDown(int x, int y) override;
    int OnCellClick(int, int, CPoint) override { return 0; }

private:
    CSizeLibraryDlg* m_pDlg;
};

class CSizeLibraryDlg : public CSizeGridDialog {
public:
    static constexpr int IDC_GRID_PLACE = 2063;
    static constexpr int IDC_SELECT_ALL = 2304;
    static constexpr int IDC_ALL_ROWS = 2305;
    static constexpr int IDC_ALL_COLUMNS = 2306;
    static constexpr COLORREF kMarkedBack = RGB(120, 120, 255);  // 0xFF7878

    CSizeLibraryDlg(std::string path, CSizeReadContext context)
        : CSizeGridDialog(IDD_SIZE_LIBRARY), m_strPath(std::move(path)), m_context(std::move(context)) {}

    BOOL OnInitDialog() override;
    void OnOK() override;

    void SetLineMark(int row, int line, int mark);
    void SetColumnMark(int col, int mark);
    void OnLineCellClick(int row, int line);
    void OnColumnCellClick(int col);
    void OnSelectAll();
    void OnAllRows();
    void OnAllColumns();

    CSizeLibraryGrid* GetGrid() const { return m_pGrid; }
    // The file's table with only the marked sizes and measurements.
    CSizeTableData MarkedTable() const;
    bool IsLineMarked(int row, int line) const;
    bool IsColumnMarked(int col) const;
    // The read's result (a damaged file's message).
    const CReadResult& GetReadResult() const { return m_read; }

    std::vector<int> m_LineMarks;    // data rows from 1, lines from 0
    std::vector<int> m_ColumnMarks;  // grid columns from 2
    int m_nLayout = 0;               // 0 with groups, 1 an older layout

private:
    int LineIndex(int row, int line) const;
    void ColourLine(int row, int line);
    void ColourColumn(int col);
    void ColourGroupCell(int row);

    std::string m_strPath;
    CSizeReadContext m_context;
    CSizeTableData m_table;
    CReadResult m_read;
    CSizeLibraryGrid* m_pGrid = nullptr;
};
