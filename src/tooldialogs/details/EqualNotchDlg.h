// The matching-notch dialog (891 "对剪口"): the per-size lengths of the two
// groups of edges being matched and, for one to three notch places, the
// position of each notch along the first group and the ease the second group
// gets on top of it, per size (as absolute values or grade steps, with "sizes
// equal" and "even grade"), and below the grid each place's number of notches,
// their spacing and whether it is measured from the end. The tool draws the
// notches from the dialog's arrays while it is open: every change calls the
// changed hook. The arrays of all three places survive a change of the
// number of places.
#pragma once

#include "tooldialogs/SizeGridDialog.h"
#include "widgets/grid/GridOwner.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class CSizeValueGrid;

constexpr UINT IDD_EQUAL_NOTCH = 891;
constexpr int IDC_EQN_GRID_PLACE = 2728;
constexpr int IDC_EQN_GRID = 201;
constexpr int IDC_EQN_EQUAL_SIZES = 2729;
constexpr int IDC_EQN_EVEN_GRADE = 2730;
constexpr int IDC_EQN_GRADE_STEPS = 2731;
constexpr int IDC_EQN_ALL_GROUPS = 2098;
constexpr int IDC_EQN_PLACES_LABEL = 2846;
constexpr int IDC_EQN_PLACES = 2820;
constexpr int IDC_EQN_FROM_END_BOX = 2833;
constexpr int IDC_EQN_FROM_END1 = 2821;  // to 2823
constexpr int IDC_EQN_COUNT_BOX = 2842;
constexpr int IDC_EQN_COUNT1 = 2575;    // to 2577
constexpr int IDC_EQN_SPACING1 = 2834;  // to 2836
constexpr int IDC_EQN_COUNT_LABEL1 = 2841;   // 2841, 2840, 2839
constexpr int IDC_EQN_SPACING_LABEL1 = 2843;  // to 2845
constexpr UINT IDS_EQN_SIZE = 20148;
constexpr UINT IDS_EQN_FIRST_LENGTH = 22021;
constexpr UINT IDS_EQN_SECOND_LENGTH = 22022;
constexpr UINT IDS_EQN_DIFFERENCE = 22023;
constexpr UINT IDS_EQN_NOTCH = 22024;
constexpr UINT IDS_EQN_EASE = 22025;
// The view's texts.
constexpr UINT IDS_EQN_CAPTION = 54000;
constexpr UINT IDS_EQN_PLACES = 54001;
constexpr UINT IDS_EQN_FROM_END = 54002;
constexpr UINT IDS_EQN_COUNTS = 54003;
constexpr UINT IDS_EQN_COUNT = 44506;    // "个数"
constexpr UINT IDS_EQN_SPACING = 43017;  // "间距"

class CEqualNotchDlg : public CSizeGridDialog, public IGridOwner {
public:
    static constexpr int kMaxPlaces = 3;

    CEqualNotchDlg();
    ~CEqualNotchDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnPlacesChange();
    void OnGradeSteps();
    void OnEqualSizes();
    void OnEvenGrade();
    void OnFromEnd();
    // A count edit changed (place 0-2).
    void OnCountChange(int place);
    // An edit of one cell, and cells written by a range operation.
    void OnGridTextChanged(CGridWnd* grid) override;
    void OnGridRangeInput(CGridWnd* grid, int row, int col, int line) override;

    CSizeValueGrid* GetGrid() const { return m_pGrid; }

    // In: one per size of the style.
    std::vector<int> m_FirstLengths, m_SecondLengths;
    // Per place, per size, model units; absolute.
    std::array<std::vector<int>, kMaxPlaces> m_Positions, m_Eases;
    // After OK: per place.
    std::array<int, kMaxPlaces> m_FromEnd{}, m_Spacings{}, m_Counts{};
    int m_nPlaces = 0;
    // Called after every change the tool's preview shows.
    std::function<void()> m_fnChanged;

    // Controls' members.
    int m_nPlaceChoice = 0;
    int m_bGradeSteps = 0;
    int m_bAllGroups = 0;
    std::array<int, kMaxPlaces> m_FromEndChecks{}, m_CountEdits{};
    std::array<std::string, kMaxPlaces> m_SpacingTexts;

protected:
    // A dialog of another template on the same grid (columns 5 on: per place
    // its notch and its ease).
    explicit CEqualNotchDlg(UINT id);
    void DoDataExchange(CDataExchange* pDX) override;
    // Every per-size array sized to the style's sizes, the places' zeroed.
    void SizeArrays();
    void BuildGrid();
    void FillGrid();
    // The titles of the columns from 2 on (the two totals, their difference,
    // then notch and ease per place), the columns' widths, and the difference
    // column's value of a size.
    virtual std::string ColumnTitle(int column) const;
    virtual int ColumnWidth(int column) const;
    virtual int Difference(std::size_t size) const;
    // The grid's title option: which of the check marks and the sizes'
    // colours the size column shows.
    virtual int TitleOption() const;

private:
    void ReadGrid();
    void EnableFields();
    void GradeColumn(bool even);
    // The array a grid column shows (column 5 on), absolute or steps; null for other columns.
    std::vector<int>* ArrayOfColumn(int column, bool steps);
    // The steps of every place from its absolute values, base entries 0.
    void StepsFromValues();
    void Changed() const;
    int BaseSize() const;

    std::array<std::vector<int>, kMaxPlaces> m_PositionSteps, m_EaseSteps;
    CSizeValueGrid* m_pGrid = nullptr;
};
