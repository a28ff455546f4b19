// The per-size values dialog (959 "各号型"): a few value lists of a drill hole
// or buttonhole placement, one value per size, edited in a per-size grid as
// absolute values or grade steps, with "sizes equal" and "even grade". The
// first column is a count, the others lengths. While the base size is edited
// the hole on screen follows; OK hands back the values of every size (not
// grade steps), as typed: the opener decides which must be positive.
#pragma once

#include "tooldialogs/SizeGridDialog.h"
#include "widgets/grid/GridOwner.h"

#include <functional>
#include <string>
#include <vector>

class CGHoleRow;
class CSizeValueGrid;

constexpr UINT IDD_PER_SIZE_VALUES = 959;
constexpr int IDC_PSV_EQUAL_SIZES = 2930;
constexpr int IDC_PSV_EVEN_GRADE = 2931;
constexpr int IDC_PSV_GRADE_STEPS = 2932;
constexpr int IDC_PSV_ALL_GROUPS = 2098;
constexpr int IDC_PSV_GRID_PLACE = 2929;
constexpr int IDC_PSV_GRID = 201;
// The view's caption; its buttons share the notch position dialog's texts
// but for the even grade, which is spaced here ("均 码").
constexpr UINT IDS_PSV_CAPTION = 43080;
constexpr UINT IDS_PSV_EVEN_GRADE = 43081;

class CPerSizeValuesDlg : public CSizeGridDialog, public IGridOwner {
public:
    CPerSizeValuesDlg();
    ~CPerSizeValuesDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnGradeSteps();
    void OnEqualSizes();
    void OnEvenGrade();
    void OnGridTextChanged(CGridWnd* grid) override;
    void OnGridRangeInput(CGridWnd* grid, int row, int col, int line) override;

    CSizeValueGrid* GetGrid() const { return m_pGrid; }

    int m_bGradeSteps = 0;
    int m_bAllGroups = 0;
    // In: one list per column (grid column i + 2), one entry per size.
    std::vector<std::vector<int>> m_Inputs;
    // Out after OK: the same, each size's value.
    std::vector<std::vector<int>> m_Results;
    std::vector<std::string> m_Titles;
    // The hole that follows base-size edits (null: none), and the point its
    // offset columns count from (piece coordinates).
    CGHoleRow* m_pPrimitive = nullptr;
    CPoint m_ptReference{0, 0};
    // Repaints the design view once the hole followed an edit (may be empty).
    std::function<void()> m_fnRedraw;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void BuildGrid();
    void FillColumn(int column, const std::vector<int>& values);
    std::vector<int> ReadColumn(int column) const;
    void ShowBaseLine();
    void GradeColumn(bool even);
    void LiveUpdate(int row, int column, int line);
    // The size of a cell (row = group + 1, line within the group).
    int SizeOfCell(int row, int line) const;
    int BaseSize() const;
    std::vector<int> Steps(const std::vector<int>& values) const;
    std::vector<int> Values(const std::vector<int>& steps) const;

    CSizeValueGrid* m_pGrid = nullptr;
};
