// The parallel grading dialog (986 "平行放码"): one column of per-size values
// for every line the parallel grading tool picked, typed as grade steps
// (relative) or as differences to the base size and to the group bases
// (absolute); "均码" fills a group evenly from one typed cell, "各列数据相同"
// copies the edited column to the others, "所有组" widens both to every
// group. The base size's cell is locked at 0. OK hands each line's offsets
// from the base size to the tool and keeps the line colours for it.
#pragma once

#include "tooldialogs/SizeGridDialog.h"
#include "widgets/grid/GridOwner.h"

#include <vector>

class CSizeValueGrid;

constexpr UINT IDD_PARALLEL_GRADE = 986;
constexpr int IDC_PG_GRID_PLACE = 2553;
constexpr int IDC_PG_RELATIVE = 2965;
constexpr int IDC_PG_ABSOLUTE = 2966;
constexpr int IDC_PG_UNIFORM = 2967;
constexpr int IDC_PG_SAME_COLUMNS = 2099;
constexpr int IDC_PG_ALL_GROUPS = 2098;
constexpr int IDC_PG_GRID = 201;
// Texts of the dialog's view.
constexpr UINT IDS_PG_CAPTION = 42200;
constexpr UINT IDS_PG_RELATIVE = 42201;
constexpr UINT IDS_PG_ABSOLUTE = 42202;
constexpr UINT IDS_PG_UNIFORM = 42203;
constexpr UINT IDS_PG_SAME_COLUMNS = 42204;
constexpr UINT IDS_PG_ALL_GROUPS = 42205;

// What the dialog needs of its tool.
class CParallelGradeOwner {
public:
    virtual ~CParallelGradeOwner() = default;
    virtual int GetGradeLineCount() const = 0;
    // Line index (0-based, pick order) and one offset per size.
    virtual void SetSegmentValues(int index, const std::vector<int>& values) = 0;
};

class CParallelGradeDlg : public CSizeGridDialog, public IGridOwner {
public:
    CParallelGradeDlg();
    ~CParallelGradeDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnForm();
    void OnUniform();
    void OnSameColumns();
    void OnGridTextChanged(CGridWnd* grid) override;
    void OnGridRangeInput(CGridWnd* grid, int row, int col, int line) override;

    CSizeValueGrid* GetGrid() const { return m_pGrid; }
    // The grid column of line i and the grid cell of a size.
    static int ColumnOfLine(int i) { return i + 2; }
    bool CellOfSize(int size, int* row, int* line) const;

    CParallelGradeOwner* m_pOwner = nullptr;
    int m_bUniform = 0;
    int m_bSameColumns = 0;
    int m_bAllGroups = 0;
    // 0 relative (grade steps), 1 absolute.
    int m_nForm = 0;
    // After OK: each size's line colour as the grid shows it.
    std::vector<COLORREF> m_Colours;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void BuildGrid(int lines);
    std::vector<int> ReadColumn(int column) const;
    void WriteColumn(int column, const std::vector<int>& values);
    void ZeroBaseCells();
    void UniformFill(int row, int column, int line);
    void CopyColumn(int row, int column);
    // Per-size values (offsets from the base size) from a column's entries in
    // a form, and back.
    std::vector<int> ValuesOf(const std::vector<int>& entries, int form) const;
    std::vector<int> EntriesOf(const std::vector<int>& values, int form) const;
    int LineCount() const { return m_pOwner ? m_pOwner->GetGradeLineCount() : 0; }

    CSizeValueGrid* m_pGrid = nullptr;
    // The form the grid's cells are in.
    int m_nGridForm = 0;
};
