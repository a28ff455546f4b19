// The shoulder-slope grading dialog (670): one distance per size over the
// size table, typed as distances or as grade steps, graded evenly from one
// size; the sizes' colours and shown boxes change in the style at once. Its
// tool keeps the dialog between uses: the settings and the column widths stay.
#pragma once

#include "sizes/SizeDistanceGrading.h"
#include "tooldialogs/SizeGridDialog.h"
#include "tools/SlopeDistanceDialog.h"
#include "widgets/grid/GridOwner.h"

#include <array>
#include <functional>
#include <vector>

class CGSize;
class CGStyle;
class CSizeValueGrid;

constexpr UINT IDD_SHOULDER_SLOPE_GRADE = 670;
constexpr int IDC_SLOPE_GRID_PLACE = 2131;
constexpr int IDC_SLOPE_GRADE_STEPS = 2100;
constexpr int IDC_SLOPE_PARALLEL_PREVIOUS = 2512;
constexpr int IDC_SLOPE_PARALLEL_NEXT = 2005;
constexpr int IDC_SLOPE_PARALLEL_NONE = 2006;
constexpr int IDC_SLOPE_PARALLEL_BOX = 2809;
constexpr int IDC_SLOPE_ALL_GROUPS = 2478;
constexpr int IDC_SLOPE_EQUAL = 2789;

class CShoulderSlopeGradeDlg : public CSizeGridDialog, public IGridOwner {
public:
    enum EParallel { PARALLEL_PREVIOUS = 0, PARALLEL_NEXT = 1, PARALLEL_NONE = 2 };

    explicit CShoulderSlopeGradeDlg(CGStyle* style) : CSizeGridDialog(IDD_SHOULDER_SLOPE_GRADE), m_pStyle(style) {}
    ~CShoulderSlopeGradeDlg() override;
    // The tool's style may change between uses.
    void SetStyle(CGStyle* style) { m_pStyle = style; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // The grade-step box, the parallel radios, the all-groups box, and 2789.
    void OnGradeSteps();
    void OnParallelMode();
    void OnAllGroups();
    void OnEqualGrading();

    void OnGridCheckChanged(CGridWnd* grid, int row, int line, int state) override;
    void OnGridLineColorChosen(CGridWnd* grid, int row, int line, COLORREF colour) override;

    CSizeValueGrid* GetGrid() const { return m_pGrid; }
    const std::vector<int>& GetSteps() const { return m_grading.GetSteps(); }
    const std::array<int, 3>& GetColumnWidths() const { return m_widths; }

    // The exchange with the tool: one distance per size in model units, in
    // before the dialog opens and out after OK, and the parallel mode.
    std::vector<int> m_values;
    int m_nParallelMode = PARALLEL_PREVIOUS;
    int m_bGradeSteps = 0;
    int m_bAllGroups = 0;
    // Repaints the design view after a colour, shown box or grading change.
    std::function<void()> m_fnRepaintView;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void BuildGrid();
    void ShowValues();
    void ReadGrid();
    void KeepColumnWidths();
    void ReleaseGrid();
    void RepaintView() const;
    CGSize* SizeOfLine(int row, int line) const;

    CGStyle* m_pStyle;
    CSizeValueGrid* m_pGrid = nullptr;
    CSizeDistanceGrading m_grading;
    std::array<int, 3> m_widths{0, 0, 0};
};

// The dialog serving the distance-point grading tool through its interface;
// one per tool, so that the choices and column widths stay between uses.
class CSlopeDistanceDialog : public ISlopeDistanceDialog {
public:
    int Run(CGStyle* style, std::vector<int>& distances) override;
    int ParallelMode() const override { return m_dialog.m_nParallelMode; }
    CShoulderSlopeGradeDlg m_dialog{nullptr};
};

// Installs the factory the distance-point tool makes its dialog with.
void InstallSlopeDistanceDialog();
