// The correction options dialog (632, "水平垂直校正") of the horizontal and
// vertical correction tool: which end or ends of the run move, whether only
// the ends or all points move, and whether the inner points are laid on the
// corrected chord. The tool keeps a pointer to the dialog while it runs, so
// that its drawing marks the end or ends that will move.
#pragma once

#include "platform/Dialog.h"

constexpr UINT IDD_HV_CORRECT = 632;
constexpr int IDC_HV_ONE_END = 2815;
constexpr int IDC_HV_BOTH_ENDS = 2008;
constexpr int IDC_HV_ENDS_ONLY = 2177;
constexpr int IDC_HV_ALL_POINTS = 2817;
constexpr int IDC_HV_OTHER_END = 2816;
constexpr int IDC_HV_COLLINEAR = 2820;

class CGDPPrimitive;

// The tool's repaint while the dialog shows the ends (the design view's).
class CHVCorrectOwner {
public:
    virtual ~CHVCorrectOwner() = default;
    virtual void OnCorrectMarksChanged() = 0;
};

class CHVCorrectDlg : public CDialog {
public:
    explicit CHVCorrectDlg(CHVCorrectOwner* owner = nullptr) : CDialog(IDD_HV_CORRECT), m_pOwner(owner) {}

    BOOL OnInitDialog() override;
    void OnOK() override;
    // Clicks of the two radio groups, of "移动另一端" and of the check box.
    void OnEndsChoice();
    void OnPointsChoice();
    void OnOtherEnd();
    void OnCollinear();

    // The number of points of the run (2: the points choice is disabled).
    int m_nPointCount = 2;
    // 0 "移动一个端点", 1 "移动两个端点".
    int m_nEnds = 0;
    // 0 "只移动端点", 1 "移动所有点".
    int m_nPoints = 0;
    int m_bCollinear = 1;
    // The run's two ends and the one of them that stays (the other moves).
    CGDPPrimitive* m_pFirstEnd = nullptr;
    CGDPPrimitive* m_pLastEnd = nullptr;
    CGDPPrimitive* m_pFixedEnd = nullptr;

    // The end that moves with "移动一个端点": the one that is not fixed.
    CGDPPrimitive* MovingEnd() const { return m_pFixedEnd == m_pFirstEnd ? m_pLastEnd : m_pFirstEnd; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void EnableByChoice();
    void Repaint() const;

    CHVCorrectOwner* m_pOwner;
};
