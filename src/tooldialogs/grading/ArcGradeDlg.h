// The arc grading dialog (849 "圆弧放码"): a modeless window beside the design
// view while the arc grading tool is current. For every size it shows the
// picked arc's radius, angle and arc length, as values or as grade steps; an
// edit in one column recomputes the others, "各码相等" gives every size the
// same value, "切换端点" chooses which end stays in place, and "应用" moves the
// arc's three points in every size (one undo entry) so that the arc gets the
// typed radius and angle. The tool owns the dialog and tells it the arc.
#pragma once

#include "tooldialogs/SizeGridDialog.h"
#include "widgets/grid/GridOwner.h"
#include "widgets/grid/SizeValueGrid.h"

#include <functional>
#include <string>
#include <vector>

class CGDPPoint;
class CGPPrimitive;
class CGStyle;

constexpr UINT IDD_CIRCLE_GRADE = 849;
constexpr int IDC_CIRCLE_GRADE_PLACE = 2790;
constexpr int IDC_CIRCLE_GRADE_GRID = 201;
constexpr int IDC_CIRCLE_GRADE_EQUAL = 2788;
constexpr int IDC_CIRCLE_GRADE_STEPS = 2098;
constexpr int IDC_CIRCLE_GRADE_SWITCH_END = 2787;
constexpr UINT IDS_CIRCLE_GRADE_ANGLE = 23014;
constexpr UINT IDS_CIRCLE_GRADE_CAPTION = 54200;
constexpr UINT IDS_CIRCLE_GRADE_EQUAL = 54201;
constexpr UINT IDS_CIRCLE_GRADE_STEPS = 54202;
constexpr UINT IDS_CIRCLE_GRADE_SWITCH_END = 54203;
constexpr UINT IDS_CIRCLE_GRADE_APPLY = 54204;
constexpr UINT IDS_CIRCLE_GRADE_CLOSE = 54205;

// One size's arc.
struct CArcGradeRecord {
    double radius = 0.0;     // model units
    double angle = 0.0;      // degrees
    double arcLength = 0.0;  // model units
    CPoint centre{0, 0};
};

// The size grid of the dialog: the base size's line is never entered by a
// click or stepped onto by the arrow keys and Tab (the program alone makes it
// current); Right in the last column goes back left.
class CArcGradeGrid : public CSizeValueGrid {
public:
    CArcGradeGrid() { SetBaseLineEditable(0); }
};

class CArcGradeDlg : public CSizeGridDialog, public IGridOwner {
public:
    CArcGradeDlg();
    ~CArcGradeDlg() override;

    // The window opens (when it is not open) and shows the arc set below.
    void Open();
    // "关闭" and the tool's closing: the window goes, the grid with it.
    void Close();
    bool IsShown() const { return m_bOpen != 0; }

    // (Re)fills the grid from the arc and its three points in every size.
    void LoadArc();

    BOOL OnInitDialog() override;
    // "应用": the typed values go onto the arc; the window stays open.
    void OnOK() override;
    void OnCancel() override { Close(); }
    void OnGradeSteps();
    void OnAllEqual();
    void OnSwitchEnd();
    // The current cell got input.
    void OnGridEdit();
    void OnGridTextChanged(CGridWnd* grid) override;
    void OnGridRangeInput(CGridWnd* grid, int row, int col, int line) override;
    void OnGridCheckChanged(CGridWnd* grid, int row, int line, int state) override;
    void OnGridLineColorChosen(CGridWnd* grid, int row, int line, COLORREF colour) override;

    CArcGradeGrid* GetGrid() const { return m_pGrid; }
    // The grid's values, one record per size in size order (steps as shown).
    std::vector<CArcGradeRecord> ReadGrid() const;
    void WriteGrid(const std::vector<CArcGradeRecord>& values);
    std::vector<CArcGradeRecord> ToSteps(const std::vector<CArcGradeRecord>& values) const;
    std::vector<CArcGradeRecord> ToValues(const std::vector<CArcGradeRecord>& steps) const;
    // Moves the three points in every size to the values' radii and angles.
    void ApplyValues(const std::vector<CArcGradeRecord>& values);

    int m_bOpen = 0;
    int m_nMovingEnd = 1;  // 1: the start stays, the end turns; 0 the other way
    int m_bAllEqual = 0;
    int m_bGradeSteps = 0;
    int m_bWholeCircle = 0;
    // 1 once every size of the arc has a circle: Apply works only then.
    int m_bLoaded = 0;
    std::vector<CArcGradeRecord> m_records;
    // The values as loaded or last applied, before any edit of the grid.
    std::vector<CArcGradeRecord> m_applied;
    // The centre of the base size's circle, which the tool marks.
    CPoint m_ptCentre{0, 0};
    CGPPrimitive* m_pArc = nullptr;
    CGDPPoint* m_pStart = nullptr;
    CGDPPoint* m_pMiddle = nullptr;
    CGDPPoint* m_pEnd = nullptr;
    // Set by the tool: the undo entry before Apply moves a point, and the
    // design view's repaint (erase: the style's picture changed).
    std::function<void()> m_fnPushUndo;
    std::function<void(bool erase)> m_fnRepaint;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void SetupGrid();
    void EditCell(int row, int col, int line);
    void ShowValueColumns();
    void Repaint(bool erase) const;
    int SizeOfCell(int row, int line) const;
    // True when the typed row reads as the record's row is shown.
    bool ReadsAsShown(const CArcGradeRecord& shown, const CArcGradeRecord& typed) const;
    int Units() const;
    CGStyle* Style() const;

    CArcGradeGrid* m_pGrid = nullptr;
};
