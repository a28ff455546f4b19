// The distance dialog (992 "距离"): one length per size in a per-size grid,
// shown as grade steps (at first) or as absolute values, with "各码相等"
// (every size takes the base size's value), "均码" (even grading from the
// current cell) and "所有组". The base size's cell is locked: its value is
// the one the caller supplied. The caller fills the values, runs the dialog
// and reads them back after OK.
#pragma once

#include "tooldialogs/SizeGridDialog.h"
#include "widgets/grid/GridOwner.h"

#include <vector>

class CSizeValueGrid;

constexpr UINT IDD_DISTANCE = 992;
constexpr int IDC_DIST_GRID_PLACE = 2935;
constexpr int IDC_DIST_EQUAL_SIZES = 2810;
constexpr int IDC_DIST_EVEN_GRADE = 2129;
constexpr int IDC_DIST_GRADE_STEPS = 2710;
constexpr int IDC_DIST_ALL_GROUPS = 2098;
constexpr int IDC_DIST_GRID = 201;
// The caption and the value column's title: "距离".
constexpr UINT IDS_DIST_CAPTION = 20249;

class CDistanceDlg : public CSizeGridDialog, public IGridOwner {
public:
    CDistanceDlg();
    ~CDistanceDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnGradeSteps();
    void OnEqualAllSizes();
    void OnEvenGrade();
    void OnGridTextChanged(CGridWnd* grid) override;
    void OnGridRangeInput(CGridWnd* grid, int row, int col, int line) override;

    CSizeValueGrid* GetGrid() const { return m_pGrid; }

    int m_bAllGroups = 0;
    int m_bGradeSteps = 1;
    // Absolute values in model units, one per size: in before, out after OK.
    std::vector<int> m_Values;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::vector<int> GridToValues() const;
    void ValuesToGrid(const std::vector<int>& values);
    // The grid's steps as absolute values, the base size's value put back first.
    std::vector<int> StepsToValues(std::vector<int> steps) const;
    int BaseSize() const;
    void CloseDialogGrid(int result);

    CSizeValueGrid* m_pGrid = nullptr;
    // The display the grid's cells are in (1 grade steps).
    int m_bGridSteps = 1;
};
