// The size table editor (dialog 108): the editor core's table shown in a
// CSizeTableGrid, the buttons and menu commands on it, and OK, which checks
// the table, has the host push one undo entry, empties the grading bar's
// selection, rewrites the style's sizes and measurements and has the host
// refresh what depends on the sizes. The dialog has no Qt: the program's view
// (SizeDialogViews.cpp) hosts the grid in the placeholder; without a view the
// dialog keeps the grid itself, as tests drive it.
#pragma once

#include "sizes/SizeColors.h"
#include "sizes/SizeTableEditor.h"
#include "tooldialogs/SizeGridDialog.h"
#include "widgets/grid/GridOwner.h"

#include <string>
#include <vector>

class CGStyle;
class CGridWnd;
class CSizeTableGrid;

constexpr UINT IDD_SIZE_TABLE = 108;
constexpr int IDC_SIZE_GRID_PLACE = 2244;
constexpr int IDC_SIZE_STEP = 2249;
constexpr int IDC_SIZE_UNIT = 2071;
constexpr int IDC_SIZE_GRADE_GROUPS = 2025;
constexpr int IDC_SIZE_GRADE_IN_GROUP = 2027;
constexpr int IDC_SIZE_SET_BASE = 2041;
constexpr int IDC_SIZE_COMPUTE_COLUMN = 2029;
constexpr int IDC_SIZE_IMPORT_SML = 2463;
constexpr int IDC_SIZE_CLEAR_EMPTY = 2087;
constexpr int IDC_SIZE_LAYOUT = 2478;
constexpr int IDC_SIZE_OPEN = 2245;
constexpr int IDC_SIZE_SAVE = 2246;
constexpr int IDC_SIZE_NAME_DICT = 2380;
constexpr int IDC_SIZE_MEASURE_DICT = 2381;
constexpr int IDC_SIZE_DELETE = 2048;
constexpr int IDC_SIZE_INSERT = 2090;
// The grid's child id.
constexpr int IDC_SIZE_GRID = 201;

// What OK and the shown boxes need of the program around the dialog.
class CSizeTableHost {
public:
    virtual ~CSizeTableHost() = default;
    // OK pushes one entry holding a copy of the style before it changes it.
    virtual void PushUndo() {}
    // The grading bar lets go of its picked points before sizes may go.
    virtual void ClearGradeSelection() {}
    // After OK: the windows that show sizes, and the pieces' copy counts.
    virtual void RefreshAfterSizes() {}
    // A shown box toggled: the design view repaints at once.
    virtual void RepaintView() {}
    // The file names the Open, Save and import buttons ask for (empty: cancelled).
    virtual std::string ChooseOpenFile(UINT /*filterId*/) { return {}; }
    virtual std::string ChooseSaveFile(UINT /*filterId*/) { return {}; }
    // The length-unit dialog: true when the user changed the unit settings.
    virtual bool ChooseUnit() { return false; }
};

class CSizeTableDlg : public CSizeGridDialog, public IGridOwner {
public:
    CSizeTableDlg(CGStyle* style, CSizeTableHost* host);
    ~CSizeTableDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // A button or a grid menu command.
    void OnCommand(UINT id);

    CSizeTableGrid* GetGrid() const { return m_pGrid; }
    const CSizeTableEditor& GetEditor() const { return m_editor; }
    const std::vector<std::string>& GetGradeStepTexts() const { return m_stepTexts; }
    CSizeColorMemory& GetColorMemory() { return m_colors; }

    // The grid's calls after a left click: the enabling, then the blank slots.
    void UpdateButtons();
    void AfterLeftClick(bool boxHit);

    // The table shown in the grid and back (every dialog operation reads the
    // grid, changes the table, and shows it again).
    void ShowTable();
    void ReadGrid();

    // IGridOwner
    void OnGridTextChanged(CGridWnd* grid) override;
    void OnGridTextEditing(CGridWnd* grid) override;
    void OnGridCheckChanged(CGridWnd* grid, int row, int line, int state) override;
    void OnGridLineColorChosen(CGridWnd* grid, int row, int line, COLORREF colour) override;
    void OnGridRowCollapsing(CGridWnd* grid, int row, int state, int lines, int currentLine) override;

    std::string m_strStep;  // the step box

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CTableCell CurrentCell() const;
    // The current cell with a folded row's line counted as the table counts
    // it; SetCurrent takes a cell so counted.
    CTableCell TableCell() const;
    void SetCurrent(const CTableCell& cell);
    void LoadGradeSteps();
    void LoadNameChoices();
    void ApplyGradeStep(int index);
    void GradeBetweenGroups(int step);
    void GradeWithinGroup(int step);
    void SwitchLayout();
    void ChangeUnit();
    void OpenFile();
    void SaveFile();
    void ImportSml();
    void Report(const CReadResult& result);
    void TakeFileTable();

    CGStyle* m_pStyle;
    CSizeTableHost* m_pHost;
    CSizeTableEditor m_editor;
    CSizeColorMemory m_colors;
    CSizeUnits m_units;
    std::vector<std::string> m_stepTexts;
    CSizeTableGrid* m_pGrid = nullptr;
    int m_bLayoutLocked = 0;  // a file import keeps the layout
    // The names of the groups the grid shows folded, as the last read found
    // them: a rebuild of the rows folds them again.
    std::vector<std::string> m_foldedGroups;
};
