// The rotate-dart dialog (960 "旋转省"): the width W and depth D of the dart
// being opened, per size, in a grid of the size groups; the handling of its
// drill holes and notches, its overlap, and its drill-hole and notch
// attributes. Every width typed goes to the tool at once, which re-opens the
// dart in the sizes concerned and reports the depths back; a base size's new
// width first sets the other sizes' widths through the tool. The dialog
// reads the settings when it is made and never writes them.
#pragma once

#include "tooldialogs/SizeGridDialog.h"
#include "tooldialogs/VDartDlg.h"
#include "widgets/grid/GridOwner.h"

#include <vector>

class CSizeValueGrid;

constexpr UINT IDD_ROTATE_DART = 960;
constexpr int IDC_ROTATE_DART_GRID_PLACE = 2728;
constexpr int IDC_ROTATE_DART_GRID = 201;
constexpr UINT IDS_ROTATE_DART_CAPTION = 54700;

// What the dialog asks of the tool that opens the dart. Neither changes how
// many entries the arrays hold.
class CRotateDartOwner {
public:
    virtual ~CRotateDartOwner() = default;
    // Re-opens the dart in every size whose opening differs from its width
    // by 0.1 mm or more and writes every size's depth.
    virtual void ApplyDartWidths(std::vector<int>& widths, std::vector<int>& depths) = 0;
    // The widths of the sizes other than `size` (the base size) from the
    // turn its width now gives.
    virtual void PropagateBaseWidth(int size, std::vector<int>& widths) = 0;
};

class CRotateDartDlg : public CSizeGridDialog, public IGridOwner, public CDartAttributeValues {
public:
    explicit CRotateDartDlg(CRotateDartOwner* tool = nullptr);
    ~CRotateDartDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // The end of an edit: a width goes to the tool, a depth is only kept.
    void OnGridTextChanged(CGridWnd* grid) override;
    // Typed input over a range: the grid read, and the widths go to the tool.
    void OnGridRangeInput(CGridWnd* grid, int row, int col, int line) override;
    // The drill-hole (136) and notch (141) attributes of the dart.
    void OnDrillAttributes() { EditDrillValues(); }
    void OnNotchAttributes() { EditNotchValues(); }

    // W and D into the grid; a cell whose text already reads as its value
    // keeps that text. And every cell back.
    void FillGrid();
    void ReadGrid();

    CSizeValueGrid* GetGrid() const { return m_pGrid; }

    CRotateDartOwner* m_pTool;
    // One per size (model units), set by the tool before the dialog runs.
    std::vector<int> m_D, m_W;
    int m_nHandling;  // 0 drill holes and notches, 1 none, 2 cut
    int m_nOverlap;   // 0 none, 1 clockwise, 2 anticlockwise
    // The radios' choices; -1 none.
    int m_nHandlingChoice = -1, m_nOverlapChoice = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void Apply();
    void Close(int result);

    CSizeValueGrid* m_pGrid = nullptr;
};
