// The measurement window ("测量", 852) of the two-point distance tool: a
// modeless window with a read-only per-size grid of the distance, its
// horizontal and vertical parts and each added or subtracted pair's length,
// as values or as grade steps, and the button that keeps the measurement as a
// length record. The tool makes it at activation (hidden) through the factory
// RegisterMeasureWindow installs and deletes it at deactivation.
#pragma once

#include "tooldialogs/SizeGridDialog.h"
#include "tools/grading/DistanceOfTwoPoints.h"
#include "widgets/grid/GridOwner.h"

#include <functional>

class CGridWnd;

constexpr UINT IDD_MEASURE = 852;
constexpr int IDC_MEASURE_RECORD = 2774;
constexpr int IDC_MEASURE_GRADE_STEPS = 2710;
constexpr int IDC_MEASURE_GRID_PLACE = 2792;
constexpr int IDC_MEASURE_GRID = 201;

class CMeasureDlg : public CSizeGridDialog, public IGridOwner, public IMeasureWindow {
public:
    explicit CMeasureDlg(CTDistanceOfTwoPoints* tool);
    ~CMeasureDlg() override;

    // IMeasureWindow. Shown, the window opens (placed at the view's top right
    // the first time); closed by the user, it is hidden again.
    void Refresh() override;
    bool IsHidden() const override { return !m_bShown; }
    void ShowWindow() override;

    BOOL OnInitDialog() override;
    // Enter records when the button is enabled; Escape and the close box hide.
    void OnOK() override { OnRecord(); }
    void OnCancel() override;
    void OnRecord();
    void OnGradeSteps();
    void OnGridTextChanged(CGridWnd*) override {}
    void OnGridRangeInput(CGridWnd*, int, int, int) override {}

    CGridWnd* GetGrid() const { return m_pGrid; }
    bool IsRecordEnabled() const { return m_bRecordEnabled; }
    // The text a value cell shows (after the grade-step conversion).
    std::string ValueText(int size, int column) const;

    int m_bGradeSteps = 0;
    // Set once the window has been placed: later showings keep the user's place.
    int m_bFirstShow = 1;
    // The program's view: where the window first appears (the view's top
    // right corner on the screen, less the window's width); none headless.
    std::function<void(CMeasureDlg&)> m_fnPlaceFirst;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void CloseView();
    void BuildGrid();
    void FillGrid();
    // The value columns' lists in column order (2 onwards), as shown.
    std::vector<std::vector<int>> ShownColumns() const;

    CTDistanceOfTwoPoints* m_pTool;
    CGridWnd* m_pGrid = nullptr;
    bool m_bShown = false;
    bool m_bRecordEnabled = false;
    bool m_bHaveRect = false;
    CRect m_rcLast;
};

// Registers the window's Qt view and installs the factory the tool uses.
void RegisterMeasureWindow();
