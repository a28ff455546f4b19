// The V-dart dialog (811) without its window: the opening width W and the
// depth D of a V-dart for every size in a grid of the size groups (values or
// grade steps, graded equally or evenly), the dart's handling, overlap and
// raise, the drill-hole and notch attributes, and for a dart placed along a
// line which leg the line is. The caller's width and depth arrays are edited
// in place on every change, and the caller's preview hook runs after each, so
// the calling tool draws its preview from the same arrays.
#pragma once

#include "tooldialogs/SizeGridDialog.h"
#include "widgets/grid/GridOwner.h"

#include <functional>
#include <string>
#include <vector>

class CGDPLine;
class CSizeValueGrid;

constexpr UINT IDD_VDART = 811;
constexpr int IDC_VDART_GRID = 201;
constexpr int IDC_VDART_HANDLING_GROUP = 2512;
constexpr int IDC_VDART_OVERLAP_GROUP = 2550;
constexpr int IDC_VDART_LEG_GROUP = 2157;
constexpr int IDC_VDART_LEG_CENTRE = 2722;
constexpr int IDC_VDART_LEG_FIRST = 2723;
constexpr int IDC_VDART_LEG_SECOND = 2724;
constexpr int IDC_VDART_LEG_CENTRE_PICTURE = 2725;
constexpr int IDC_VDART_LEG_FIRST_PICTURE = 2726;
constexpr int IDC_VDART_LEG_SECOND_PICTURE = 2727;
constexpr int IDC_VDART_GRID_PLACE = 2728;
constexpr int IDC_VDART_EQUAL_SIZES = 2729;  // "各码相等"
constexpr int IDC_VDART_EVEN_GRADE = 2730;   // "均码"
constexpr int IDC_VDART_GRADE_STEPS = 2731;  // "档差"
constexpr int IDC_VDART_HANDLE_DRILL = 2732;
constexpr int IDC_VDART_HANDLE_NONE = 2733;
constexpr int IDC_VDART_HANDLE_CUT = 2734;
constexpr int IDC_VDART_OVERLAP_NONE = 2735;
constexpr int IDC_VDART_OVERLAP_CW = 2736;
constexpr int IDC_VDART_OVERLAP_ACW = 2737;
constexpr int IDC_VDART_RAISE = 2738;
constexpr int IDC_VDART_DRILL_ATTR = 2739;
constexpr int IDC_VDART_NOTCH_ATTR = 2740;
constexpr int IDC_VDART_ALL_GROUPS = 2098;
// The grid's titles.
constexpr UINT IDS_VDART_SIZE = 20148;
constexpr UINT IDS_VDART_WIDTH = 22007;
constexpr UINT IDS_VDART_DEPTH = 22008;
// The view's caption and labels.
constexpr UINT IDS_VDART_CAPTION = 52000;
constexpr UINT IDS_VDART_HANDLING = 52001;
constexpr UINT IDS_VDART_HANDLE_DRILL = 52002;
constexpr UINT IDS_VDART_HANDLE_NONE = 52003;
constexpr UINT IDS_VDART_HANDLE_CUT = 52004;
constexpr UINT IDS_VDART_OVERLAP = 52005;
constexpr UINT IDS_VDART_OVERLAP_NONE = 52006;
constexpr UINT IDS_VDART_OVERLAP_CW = 52007;
constexpr UINT IDS_VDART_OVERLAP_ACW = 52008;
constexpr UINT IDS_VDART_RAISE = 52009;
constexpr UINT IDS_VDART_DRILL_ATTR = 52010;
constexpr UINT IDS_VDART_NOTCH_ATTR = 52011;
constexpr UINT IDS_VDART_EQUAL_SIZES = 52012;
constexpr UINT IDS_VDART_EVEN_GRADE = 52013;
constexpr UINT IDS_VDART_GRADE_STEPS = 52014;
constexpr UINT IDS_VDART_ALL_GROUPS = 52015;

// The drill-hole and notch attributes the V-dart dialogs give the dart: read
// from the settings when made, changed through the attribute dialogs, never
// written back to the settings.
struct CDartAttributeValues {
    CDartAttributeValues();
    // The drill-hole (136) and notch (141) dialogs on these values.
    void EditDrillValues();
    void EditNotchValues();

    int m_nDrillOperation;  // 0 drill, 1 draw only, 2 M43, 3 M44, 4 M45
    int m_nDrillApex, m_nDrillWaist, m_nDrillBase;
    int m_nDrillRadius;
    int m_nNotchType;  // 1 T, 2 V, 3 U, 4 I, 5 box
    int m_nNotchCommand;
    int m_nNotchDepth, m_nNotchWidth;
};

class CVDartDlg : public CSizeGridDialog, public IGridOwner, public CDartAttributeValues {
public:
    CVDartDlg();
    ~CVDartDlg() override;

    // The caller's arrays (edited in place, one entry per size) and the
    // initial choices; a line shows the leg-mode choice. Called before the
    // dialog runs.
    void Setup(std::vector<int>* widths, std::vector<int>* depths, int allGroups, int handling, int overlap,
               int raise, const CGDPLine* line, int widthEditable, int depthEditable);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnGridTextChanged(CGridWnd* grid) override;
    void OnGridRangeInput(CGridWnd* grid, int row, int col, int line) override;

    // The current values or grade steps into the grid, and back.
    void FillGrid();
    void ReadGrid();
    // One cell was edited: its size's value (or step) into the arrays.
    void OnCellEdited();
    // "档差": steps (the base size 0, locked and grey) or values.
    void OnGradeSteps();
    // "各码相等" / "均码" on the edited cell's column, only while the grid's
    // editor is open.
    void OnEqualSizes();
    void OnEvenGrade();
    // The drill-hole (136) and notch (141) attributes of the dart.
    void OnDrillAttributes();
    void OnNotchAttributes();
    // The leg-mode radios: read, and the preview follows.
    void OnLegMode();
    // The handling, overlap, raise and all-groups controls read.
    void OnOptionClicked();

    CSizeValueGrid* GetGrid() const { return m_pGrid; }
    const CGDPLine* GetLine() const { return m_pLine; }

    // Set by the caller: runs after every change the preview shows.
    std::function<void()> m_fnPreview;

    std::vector<int>* m_pDepths = nullptr;
    std::vector<int>* m_pWidths = nullptr;
    std::vector<int> m_widthSteps, m_depthSteps;
    int m_bWidthEditable = 1;
    int m_bDepthEditable = 1;
    int m_bRaiseDisabled = 0;
    int m_bAllGroups = 0;
    int m_nHandling = -1;  // 0 drill holes and notches, 1 none, 2 cut
    int m_nOverlap = -1;   // 0 none, 1 clockwise, 2 anticlockwise
    int m_bRaise = 0;
    int m_bGradeSteps = 0;
    int m_nLegMode = -1;  // 0 the line is the centre line, 1 the first leg, 2 the second leg

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The steps of both columns recomputed from the values (base step 0),
    // or the values from the steps.
    void StepsFromValues();
    void ValuesFromSteps();
    void GradeColumn(bool even);
    void Preview() const;
    void Close(int result);

    const CGDPLine* m_pLine = nullptr;
    CSizeValueGrid* m_pGrid = nullptr;
};

// The drill-hole attributes of a dart (136): how its holes are made (0 drill,
// 1 draw only, 2 to 4 the drill commands M43 to M45; -1 none chosen) and how
// far they are punched from the dart's tip, sides and base, with their
// radius, as lengths typed in the current unit.
constexpr UINT IDD_DART_DRILL = 136;
constexpr int IDC_DDRILL_DRILL = 2180;
constexpr int IDC_DDRILL_DRAW_ONLY = 2182;
constexpr int IDC_DDRILL_M43 = 2354;
constexpr int IDC_DDRILL_M44 = 2356;
constexpr int IDC_DDRILL_M45 = 2717;
constexpr int IDC_DDRILL_TIP = 2135;
constexpr int IDC_DDRILL_SIDE = 2137;
constexpr int IDC_DDRILL_BASE = 2139;
constexpr int IDC_DDRILL_RADIUS = 2153;
constexpr UINT IDS_DDRILL_DISTANCES = 52016;
constexpr UINT IDS_DDRILL_TIP = 52017;
constexpr UINT IDS_DDRILL_SIDE = 52018;
constexpr UINT IDS_DDRILL_BASE = 52019;

class CDartDrillDlg : public CDialog {
public:
    CDartDrillDlg() : CDialog(IDD_DART_DRILL) {}
    void OnOK() override;

    // The caller's five values in (an operation outside 0 to 4 chooses no
    // radio) and, after OK, back: the operation only when one is chosen, a
    // length only when its text reads as a model length.
    void Load(int operation, int tip, int side, int base, int radius);
    void Store(int* operation, int* tip, int* side, int* base, int* radius) const;

    int m_nOperation = -1;
    std::string m_strTip, m_strSide, m_strBase, m_strRadius;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Opens the drill-hole dialog on the five values and takes them back after OK
// (1), or leaves them (0).
int EditDartDrillValues(int* operation, int* tip, int* side, int* base, int* radius);
