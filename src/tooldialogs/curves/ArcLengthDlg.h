// The arc length dialog (732): the arc by centre asks here for the length of
// its arc, shown with the matching angle, or for the radius of its circle,
// shown with the circumference. On a piece one value per size in a per-size
// grid, with grade steps, even grading and equal sizes; in the drafting area
// the base size only, whose value every size takes. Every edit hands the value
// of the size being drawn to the tool's preview.
#pragma once

#include "tooldialogs/SizeGridDialog.h"
#include "widgets/grid/GridOwner.h"

#include <string>
#include <vector>

class CSizeValueGrid;

constexpr UINT IDD_ARC_LENGTH = 732;
constexpr int IDC_ARC_GRID_PLACE = 2698;
constexpr int IDC_ARC_GRID = 201;
constexpr int IDC_ARC_EQUAL_SIZES = 2810;
constexpr int IDC_ARC_EVEN_GRADE = 2129;
constexpr int IDC_ARC_GRADE_STEPS = 2710;
constexpr int IDC_ARC_ALL_GROUPS = 2098;
constexpr UINT IDS_ARC_LENGTH = 20263;
constexpr UINT IDS_ARC_RADIUS = 20264;
constexpr UINT IDS_ARC_CIRCUMFERENCE = 20285;
constexpr UINT IDS_ARC_ANGLE = 20286;
constexpr UINT IDS_ARC_EQUAL_SIZES = 48100;
constexpr UINT IDS_ARC_EVEN_GRADE = 48101;
constexpr UINT IDS_ARC_GRADE_STEPS = 46426;
constexpr UINT IDS_ARC_ALL_GROUPS = 46427;

// What the dialog asks of the arc tool.
class CArcLengthOwner {
public:
    virtual ~CArcLengthOwner() = default;
    // 1: arc lengths with angles; 0: radii with circumferences.
    virtual int IsArcLengthMode() const = 0;
    // 1 when the arc lies on a piece: one value per size.
    virtual int IsPerSize() const = 0;
    // The arc's radius in every size.
    virtual std::vector<int> GetArcRadii() const = 0;
    // The value the preview draws (of the size being drawn).
    virtual void SetPreviewValue(int value) = 0;
};

class CArcLengthDlg : public CSizeGridDialog, public IGridOwner {
public:
    explicit CArcLengthDlg(CArcLengthOwner* owner);
    ~CArcLengthDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnGradeSteps();
    void OnEvenGrade();
    void OnEqualSizes();
    // A cell was edited: the other column follows, the preview takes the value.
    void OnGridEdit();
    void OnGridTextChanged(CGridWnd* grid) override;
    void OnGridRangeInput(CGridWnd* grid, int row, int col, int line) override;

    CSizeValueGrid* GetGrid() const { return m_pGrid; }
    // "弧长" in arc-length mode, "半径" in radius mode.
    std::string GetCaption() const;
    // The derived value of a value in its size (an angle in degrees times the
    // units per millimetre, or a circumference), and back; 64-bit, saturated.
    int Derived(int value, int size) const;
    int FromDerived(int derived, int size) const;

    int m_bGradeSteps = 0;
    int m_bAllGroups = 1;
    // Arc lengths or radii, one per size (model units): in before the dialog
    // runs, out (never negative) after OK.
    std::vector<int> m_values;
    std::vector<int> m_derived;
    std::vector<int> m_radii;
    int m_nPreviewSize = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void BuildGrid();
    std::vector<int> ReadColumn(int column) const;
    // which: 0 both columns, 1 the values only, 2 the derived only.
    void FillColumns(int which, const std::vector<int>& values, const std::vector<int>& derived);
    void DeriveAll();
    void ValuesFromDerived();
    // The values when the grid shows steps (the base size's own value kept).
    std::vector<int> StepsToValues(std::vector<int> steps) const;
    std::vector<int> ValuesToSteps(const std::vector<int>& values) const;
    // Even grading or equal sizes on the current cell's column.
    void GradeColumn(bool even);
    void ShowBaseLine();
    int Units() const;
    int BaseSize() const;
    CGStyle* Style() const;

    CArcLengthOwner* m_pOwner;
    CSizeValueGrid* m_pGrid = nullptr;
};
