// The tapered dart dialog (812 "锥形省"): per size the dart's four dimensions
// (W1 the opening's width, W2 the waist's width, D1 the distance to the waist,
// D2 the dart's length), edited in place in the caller's arrays as absolute
// values or grade steps, with the dart's processing, the overlap of its closed
// sides, and its drill and notch attributes. The caller repaints its preview
// after every edit; a column it locks is grey and cannot change.
#pragma once

#include "tooldialogs/SizeGridDialog.h"
#include "widgets/grid/GridOwner.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class CSizeValueGrid;

// A dart's drill values in model units (the drill-hole dialog 136 edits
// them): operation 0 drill, 1 draw only, 2 to 4 the commands M43 to M45.
struct CDartDrillValues {
    int operation = 0;
    int tip = 0;
    int waist = 0;
    int base = 0;
    int radius = 0;
};

constexpr UINT IDD_TAPERED_DART = 812;
constexpr int IDC_TDART_PICTURE = 815;
constexpr int IDC_TDART_GRID_PLACE = 2728;
constexpr int IDC_TDART_GRID = 201;
constexpr int IDC_TDART_EQUAL_SIZES = 2729;
constexpr int IDC_TDART_GRADE_STEPS = 2731;
constexpr int IDC_TDART_EVEN_GRADE = 2730;
constexpr int IDC_TDART_ALL_GROUPS = 2098;
constexpr int IDC_TDART_PROCESS_GROUP = 2512;
constexpr int IDC_TDART_PROCESS_DRILL = 2732;
constexpr int IDC_TDART_PROCESS_NONE = 2733;
constexpr int IDC_TDART_PROCESS_CUT = 2734;
constexpr int IDC_TDART_OVERLAP_GROUP = 2550;
constexpr int IDC_TDART_OVERLAP_NONE = 2735;
constexpr int IDC_TDART_OVERLAP_CW = 2736;
constexpr int IDC_TDART_OVERLAP_CCW = 2737;
constexpr int IDC_TDART_DRILL = 2739;
constexpr int IDC_TDART_NOTCH = 2740;
// Column titles.
constexpr UINT IDS_TDART_W1 = 22009;
constexpr UINT IDS_TDART_W2 = 22010;
constexpr UINT IDS_TDART_D1 = 22011;
constexpr UINT IDS_TDART_D2 = 22012;
// The view's caption, group titles, radios and the notch button.
constexpr UINT IDS_TDART_CAPTION = 52702;
constexpr UINT IDS_TDART_PROCESS = 52703;
constexpr UINT IDS_TDART_DRILL_NOTCH = 52704;
constexpr UINT IDS_TDART_NONE = 52705;
constexpr UINT IDS_TDART_CUT = 52706;
constexpr UINT IDS_TDART_OVERLAP = 52707;
constexpr UINT IDS_TDART_CLOCKWISE = 52708;
constexpr UINT IDS_TDART_ANTICLOCKWISE = 52709;
constexpr UINT IDS_TDART_NOTCH_ATTR = 50518;

// The four value columns, in grid order from column 2.
enum ETaperedDartColumn { TDART_W1 = 0, TDART_W2, TDART_D1, TDART_D2, TDART_COLUMNS };

class CTaperedDartDlg : public CSizeGridDialog, public IGridOwner {
public:
    // Modes and attributes from the settings.
    CTaperedDartDlg();
    ~CTaperedDartDlg() override;

    // The caller's arrays, one entry per size, edited in place; they must
    // outlive the dialog.
    void SetDimensionArrays(std::vector<int>* w1, std::vector<int>* w2, std::vector<int>* d1, std::vector<int>* d2);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnGradeSteps();
    void OnEqualSizes();
    void OnEvenGrade();
    void OnDrillAttributes();
    void OnNotchAttributes();
    // A cell was edited, and a range input wrote one cell.
    void OnGridTextChanged(CGridWnd* grid) override;
    void OnGridRangeInput(CGridWnd* grid, int row, int col, int line) override;

    CSizeValueGrid* GetGrid() const { return m_pGrid; }
    // The caller's array of a column (null before SetDimensionArrays).
    std::vector<int>* GetValues(int column) const { return m_values[static_cast<std::size_t>(column)]; }
    // The grade steps of a column (the base size's always 0).
    const std::vector<int>& GetSteps(int column) const { return m_steps[static_cast<std::size_t>(column)]; }

    // Called after every change of the arrays: the tool repaints its preview.
    std::function<void()> m_fnRedraw;
    // Called by OK once the grid is read into the arrays: false, with what
    // keeps the values from making a dart, shows that and leaves the dialog
    // open for them to be mended.
    std::function<bool(std::string* problem)> m_fnCheckValues;
    // Per column: 0 shows it grey and read-only, and no button changes it.
    std::array<int, TDART_COLUMNS> m_bInUse{1, 1, 1, 1};
    // 0: the overlap radios are disabled (a dart off the border).
    int m_bOverlapEnabled = 1;
    CDartDrillValues m_drill;
    int m_nNotchType = 2;     // 1 T, 2 V, 3 U, 4 I, 5 box
    int m_nNotchCommand = 0;  // 0 cut, 1 draw only, 2 M68
    int m_nNotchDepth = 0;
    int m_nNotchWidth = 0;
    int m_bGradeSteps = 0;
    int m_bAllGroups = 1;
    int m_nProcessMode = 0;  // 0 drill holes and notches, 1 none, 2 cut
    int m_nOverlapMode = 0;  // 0 none, 1 clockwise, 2 counter-clockwise

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool HasArrays() const;
    std::vector<int>& Values(int column) const { return *m_values[static_cast<std::size_t>(column)]; }
    // The column's steps from its values, or its values from its steps (the
    // base size's value kept), the base step 0 after either.
    void StepsFromValues(int column);
    void ValuesFromSteps(int column);
    void FillGrid();
    void ReadGrid();
    void LockColumns();
    void GradeColumn(bool even);
    void Redraw() const;
    int BaseSize() const;
    int SizeOfCell(int row, int line) const;
    int ReadCell(int row, int col, int line) const;

    CSizeValueGrid* m_pGrid = nullptr;
    std::array<std::vector<int>*, TDART_COLUMNS> m_values{};
    std::array<std::vector<int>, TDART_COLUMNS> m_steps;
};
