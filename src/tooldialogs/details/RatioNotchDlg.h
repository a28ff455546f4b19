// The ratio and equal-division notch dialog (874 "比例剪口,等分剪口"): notches
// between two control points of a piece curve, at one ratio per size from the
// reference point (mode 0, the ratios in a grid of the size groups) or at the
// points dividing the stretch into equal parts (mode 1), each position with
// one notch or several (count, spacing, one way). The notches are made on the
// piece while the dialog is open and remade after every change; OK keeps
// them, Cancel deletes them. The caller takes the undo entry before the
// dialog makes its first notch.
#pragma once

#include "model/kinds/GNotchBase.h"
#include "tooldialogs/SizeGridDialog.h"
#include "widgets/grid/GridOwner.h"

#include <functional>
#include <string>
#include <vector>

class CGPCtrlPoint;

constexpr UINT IDD_RATIO_NOTCH = 874;
constexpr int IDC_RATIO_NOTCH_BY_RATIO = 2252;
constexpr int IDC_RATIO_NOTCH_EQUAL = 2811;
constexpr int IDC_RATIO_NOTCH_PARTS = 2430;
constexpr int IDC_RATIO_NOTCH_GRID_PLACE = 2131;
constexpr int IDC_RATIO_NOTCH_GRID = 201;
constexpr int IDC_RATIO_NOTCH_OTHER_END = 2805;
constexpr int IDC_RATIO_NOTCH_MULTIPLE = 2816;
constexpr int IDC_RATIO_NOTCH_COUNT = 2818;
constexpr int IDC_RATIO_NOTCH_SPACING = 2820;
constexpr int IDC_RATIO_NOTCH_ONE_WAY = 2945;
constexpr int IDC_RATIO_NOTCH_ATTRIBUTES = 2806;
constexpr UINT IDS_RATIO_NOTCH_CAPTION = 44523;
constexpr UINT IDS_RATIO_NOTCH_BY_RATIO = 44524;
constexpr UINT IDS_RATIO_NOTCH_EQUAL = 44525;
constexpr UINT IDS_RATIO_NOTCH_PARTS = 44526;
constexpr UINT IDS_RATIO_NOTCH_RATIO = 44527;
constexpr UINT IDS_RATIO_NOTCH_OTHER_END = 44528;
constexpr UINT IDS_RATIO_NOTCH_KIND = 44529;  // "剪口类型": the box of the two placing radios

class CGridWnd;

class CRatioNotchDlg : public CSizeGridDialog, public IGridOwner {
public:
    CRatioNotchDlg();
    ~CRatioNotchDlg() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Mode radios, the parts edit, the other end.
    void OnModeClicked();
    void OnPartsChanged();
    void OnOtherReference();
    // "多剪口", the count and spacing edits, "单向多剪口": every live notch
    // takes them (several notches need a spacing); the count and spacing
    // become the defaults of later notches.
    void OnMultipleClicked();
    void OnCountChanged();
    void OnSpacingChanged();
    void OnOneWayClicked();
    // "剪口属性": the attribute dialog with the notch defaults; OK keeps them
    // as defaults and gives them to every live notch.
    void OnNotchAttributes();
    // One size's ratio from the reference point (a text that is no finite
    // number counts as 0).
    void SetSizeRatio(int size, double ratio);
    // A ratio cell edited: that size of every live notch; a range input:
    // every size from the grid.
    void OnGridTextChanged(CGridWnd* grid) override;
    void OnGridRangeInput(CGridWnd* grid, int row, int col, int line) override;
    CGridWnd* GetGrid() const { return m_pGrid; }

    // The notches now on the piece.
    const std::vector<CGNotch*>& LiveNotches() const { return m_Live; }

    CGPCtrlPoint* m_pFirst = nullptr;
    CGPCtrlPoint* m_pSecond = nullptr;
    CGPCtrlPoint* m_pReference = nullptr;
    CNotchAttributes m_Attributes;
    int m_nPerPosition = 1;
    int m_nSpacing = 0;
    // Pushes the undo entry when none was taken yet.
    std::function<void()> m_fnPushUndo;
    // The design view shows the notches anew.
    std::function<void()> m_fnRepaint;
    int m_bUndoTaken = 0;
    int m_nMode = 1;  // 0 by ratio, 1 equal parts
    int m_nParts = 2;
    int m_bMultiple = 0;
    int m_bOneWay = 0;
    std::string m_strSpacing;
    std::vector<double> m_Ratios;  // per size, from the reference point

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void DeleteLive();
    CGNotch* NewNotch(double ratio);
    void MakeEqualNotches();
    void MakeRatioNotch();
    // The stored ratio of a fraction from the reference point: negative
    // (and never -0) from the second point.
    double Stored(double fraction) const;
    void TakeUndo();
    void BuildGrid();
    // The ratios into the grid, and back (a text that reads as no number: 0).
    void FillGrid();
    void ReadGrid();
    // Every live notch placed again with the count and spacing.
    void ApplyMultiple();
    void FocusEdit(int id);
    void EnableControls();
    void Repaint() const;

    std::vector<CGNotch*> m_Live;
    CGridWnd* m_pGrid = nullptr;
};
