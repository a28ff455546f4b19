// The sleeve notch dialog (895 "袖对刀"): per size the armhole and sleeve-cap
// totals and their difference, and the four inputs the sleeve notch tool
// places its notches with: where the front and back notches sit on the
// armhole, and the ease the front and back sleeve cap get on top of them
// (absolute values or grade steps, with "sizes equal" and "even grade"); and
// whether the runs are measured from their other end. A size's check mark
// shows or hides it in the work area. The grid is the matching-notch
// dialog's with two places; the tool draws from the arrays while the dialog
// is open, and every change calls the changed hook.
#pragma once

#include "tooldialogs/details/EqualNotchDlg.h"

#include <functional>
#include <string>
#include <vector>

constexpr UINT IDD_SLEEVE_NOTCH = 895;
constexpr int IDC_SLN_GRID_PLACE = 2728;
constexpr int IDC_SLN_EQUAL_SIZES = 2729;
constexpr int IDC_SLN_EVEN_GRADE = 2730;
constexpr int IDC_SLN_GRADE_STEPS = 2731;
constexpr int IDC_SLN_ALL_GROUPS = 2098;
constexpr int IDC_SLN_OTHER_END = 2821;
constexpr UINT IDS_SLN_ARMHOLE_TOTAL = 22026;
constexpr UINT IDS_SLN_CAP_TOTAL = 22027;
constexpr UINT IDS_SLN_DIFFERENCE = 22028;
constexpr UINT IDS_SLN_FRONT_ARMHOLE = 22029;
constexpr UINT IDS_SLN_FRONT_EASE = 22030;
constexpr UINT IDS_SLN_BACK_ARMHOLE = 22031;
constexpr UINT IDS_SLN_BACK_EASE = 22032;
// The view's texts.
constexpr UINT IDS_SLN_CAPTION = 54800;
constexpr UINT IDS_SLN_OTHER_END = 54801;

class CSleeveNotchDlg : public CEqualNotchDlg {
public:
    CSleeveNotchDlg();

    BOOL OnInitDialog() override;
    // "从另一端打剪口" clicked.
    void OnOtherEnd() { OnFromEnd(); }
    // A size's check mark: the size of that name in the row's group is shown
    // or hidden; a whole row's mark does nothing.
    void OnGridCheckChanged(CGridWnd* grid, int row, int line, int state) override;

    // In: the armhole totals (front plus back) and the sleeve-cap totals per
    // size; the difference shown is cap minus armhole.
    std::vector<int>& ArmholeTotals() { return m_FirstLengths; }
    std::vector<int>& CapTotals() { return m_SecondLengths; }
    // Out, absolute, per size.
    const std::vector<int>& FrontArmhole() const { return m_Positions[0]; }
    const std::vector<int>& FrontCapEase() const { return m_Eases[0]; }
    const std::vector<int>& BackArmhole() const { return m_Positions[1]; }
    const std::vector<int>& BackCapEase() const { return m_Eases[1]; }
    int OtherEnd() const { return m_FromEndChecks[0]; }
    // Called after a size was shown or hidden (the whole view changes).
    std::function<void()> m_fnSizeShown;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    std::string ColumnTitle(int column) const override;
    int ColumnWidth(int column) const override;
    int Difference(std::size_t size) const override;
    int TitleOption() const override;
};
