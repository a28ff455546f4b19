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

// A modeless tool window of the frame with a grid: shown, it opens (placed
// by m_fnPlaceFirst the first time, later where the user left it); closed,
// it is hidden and its view and grid go until it is shown again.
class CToolGridWindow : public CSizeGridDialog {
public:
    using CSizeGridDialog::CSizeGridDialog;
    bool IsShown() const { return m_bShown; }
    void ShowToolWindow();
    void HideToolWindow();

    int m_bFirstShow = 1;
    std::function<void(CDialog&)> m_fnPlaceFirst;

protected:
    void CloseView();
    CGridWnd* m_pGrid = nullptr;

private:
    bool m_bShown = false;
    bool m_bHaveRect = false;
    CRect m_rcLast;
};

class CMeasureDlg : public CToolGridWindow, public IGridOwner, public IMeasureWindow {
public:
    explicit CMeasureDlg(CTDistanceOfTwoPoints* tool);
    ~CMeasureDlg() override;

    // IMeasureWindow. Shown, the window opens (placed at the view's top right
    // the first time); closed by the user, it is hidden again.
    void Refresh() override;
    bool IsHidden() const override { return !IsShown(); }
    void ShowWindow() override { ShowToolWindow(); }

    BOOL OnInitDialog() override;
    // Enter records when the button is enabled; Escape and the close box hide.
    void OnOK() override { OnRecord(); }
    void OnCancel() override { HideToolWindow(); }
    void OnRecord();
    void OnGradeSteps();
    void OnGridTextChanged(CGridWnd*) override {}
    void OnGridRangeInput(CGridWnd*, int, int, int) override {}

    CGridWnd* GetGrid() const { return m_pGrid; }
    bool IsRecordEnabled() const { return m_bRecordEnabled; }
    // The text a value cell shows (after the grade-step conversion).
    std::string ValueText(int size, int column) const;

    int m_bGradeSteps = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void BuildGrid();
    void FillGrid();
    // The value columns' lists in column order (2 onwards), as shown.
    std::vector<std::vector<int>> ShownColumns() const;

    CTDistanceOfTwoPoints* m_pTool;
    bool m_bRecordEnabled = false;
};

// The first showing of a tool window: at the top right of the main window's
// drawing area (later showings keep where the user put it).
void PlaceAtMainViewTopRight(CDialog& dialog);
class QDialog;
class QHBoxLayout;
class QString;
// Keeps a tool window's view above the main window (none headless).
void KeepAboveMainWindow(QDialog& view);
// Makes the view a resizable tool window of the frame that leaves the
// keyboard with the design view: the window's grid (placeholder placeId,
// grid gridId) on top takes what the window grows by; the returned row
// under it moves down with the window's bottom edge.
QHBoxLayout* BuildGridToolWindow(QDialog& view, CToolGridWindow& window, const QString& title, int placeId,
                                 int gridId);

// Registers the window's Qt view and installs the factory the tool uses.
void RegisterMeasureWindow();
