// The length-comparison window ("长度比较", 744): a modeless window of the
// frame with a read-only grid of every size's compared lengths, the sums of
// the added and subtracted ones, L and its differences to the reference size
// (DL) and to the neighbouring size (DDL); radio buttons choose lengths,
// horizontal or vertical extents. The compare-length tool fills it; "记 录"
// keeps the comparison as a length record of the style.
#pragma once

#include "tools/grading/CompareLength.h"
#include "tools/grading/ui/MeasureDlg.h"
#include "widgets/grid/GridOwner.h"

#include <functional>
#include <memory>
#include <string>

class CGridWnd;

constexpr UINT IDD_COMPARE_LENGTH = 744;
constexpr int IDC_COMPARE_LENGTH_MODE = 2664;  // 2664 length, 2665 X, 2666 Y
constexpr int IDC_COMPARE_LENGTH_CLEAR = 2602;
constexpr int IDC_COMPARE_LENGTH_RECORD = 2774;
constexpr int IDC_COMPARE_LENGTH_PRINT = 2667;
constexpr int IDC_COMPARE_LENGTH_PLACE = 2662;
constexpr int IDC_COMPARE_LENGTH_GRID = 201;

class CCompareLengthDlg : public CToolGridWindow, public IGridOwner, public ICompareLengthWindow {
public:
    CCompareLengthDlg();
    ~CCompareLengthDlg() override;

    // ICompareLengthWindow.
    bool IsVisible() const override { return IsShown(); }
    void ShowWindow() override { ShowToolWindow(); }
    void SetTool(CTCompareLength* tool) override { m_pTool = tool; }

    BOOL OnInitDialog() override;
    void OnOK() override { OnCancel(); }
    // Closing only hides; the items stay until the tool shows it again.
    void OnCancel() override { HideToolWindow(); }
    void OnClear();
    void OnModeRadio();
    void OnRecord();
    void OnGridTextChanged(CGridWnd*) override {}
    void OnGridRangeInput(CGridWnd*, int, int, int) override {}

    CGridWnd* GetGrid() const { return m_pGrid; }
    // A cell's text, for callers without the grid's header.
    std::string GetCellText(int row, int col, int line) const;
    bool IsRecordEnabled() const { return m_bRecordEnabled; }

    int m_nModeRadio = MEASURE_LENGTH;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void Refill() override;

private:
    void BuildGrid();
    void FillGrid();
    void ColourColumns();
    void SetModeTitles();

    CTCompareLength* m_pTool = nullptr;
    bool m_bRecordEnabled = false;
};

// Registers the window's Qt view and gives the frame its maker.
void RegisterCompareLengthWindow();
// The window the program's frame owns (made by the registered maker); null
// before registration.
std::unique_ptr<ICompareLengthWindow> MakeCompareLengthWindow();
void SetCompareLengthWindowMaker(std::unique_ptr<ICompareLengthWindow> (*maker)());
