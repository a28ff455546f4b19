/*
 * Loads the three correction options from the tool settings when the dialog opens, and stores them
 * again on OK. In between, the click handlers read the controls into the members, then adjust
 * which controls are enabled or ask the owner to redraw its marks. The owner is optional, and the
 * choice of the fixed end stays in the dialog's own pointers.
 */
#include "tooldialogs/editing/HVCorrectDlg.h"

#include "settings/ToolSettings.h"
#include "tooldialogs/RadioGroup.h"

#include <array>

void CHVCorrectDlg::DoDataExchange(CDataExchange* pDX) {
    ExchangeRadioGroup(pDX, std::array<int, 2>{IDC_HV_ONE_END, IDC_HV_BOTH_ENDS}, m_nEnds);
    ExchangeRadioGroup(pDX, std::array<int, 2>{IDC_HV_ENDS_ONLY, IDC_HV_ALL_POINTS}, m_nPoints);
    DDX_Check(pDX, IDC_HV_COLLINEAR, m_bCollinear);
}

void CHVCorrectDlg::Repaint() const {
    if (m_pOwner) m_pOwner->OnCorrectMarksChanged();
}

BOOL CHVCorrectDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_nEnds = g_HVCorrectValue1 ? 1 : 0;
    m_nPoints = g_HVCorrectValue2 ? 1 : 0;
    m_bCollinear = g_HVCorrectValue3 ? 1 : 0;
    Repaint();
    UpdateData(FALSE);
    EnableByChoice();
    return TRUE;
}

void CHVCorrectDlg::EnableByChoice() {
    // A run of two points has nothing between its ends.
    const bool inner = m_nPointCount > 2;
    EnableDlgItem(IDC_HV_ENDS_ONLY, inner);
    EnableDlgItem(IDC_HV_ALL_POINTS, inner);
    // Laying inner points on the chord needs inner points, and needs them to move.
    EnableDlgItem(IDC_HV_COLLINEAR, inner && m_nPoints == 1);
    EnableDlgItem(IDC_HV_OTHER_END, m_nEnds == 0);
}

void CHVCorrectDlg::OnEndsChoice() {
    UpdateData(TRUE);
    EnableByChoice();
    Repaint();
    UpdateData(FALSE);
}

void CHVCorrectDlg::OnPointsChoice() {
    // With two points both radios are disabled, so there is no choice to read.
    if (m_nPointCount <= 2) return;
    UpdateData(TRUE);
    EnableByChoice();
    UpdateData(FALSE);
}

void CHVCorrectDlg::OnOtherEnd() {
    UpdateData(TRUE);
    if (m_nEnds == 0 && m_pFirstEnd && m_pLastEnd) {
        // A fixed end that is not the first one, null included, makes the first end fixed; a
        // second click swaps to the last.
        m_pFixedEnd = m_pFixedEnd == m_pFirstEnd ? m_pLastEnd : m_pFirstEnd;
        Repaint();
    }
    UpdateData(FALSE);
}

void CHVCorrectDlg::OnCollinear() {
    UpdateData(TRUE);
    UpdateData(FALSE);
}

void CHVCorrectDlg::OnOK() {
    UpdateData(TRUE);
    // A radio group the user left empty keeps its first choice.
    if (m_nEnds < 0) m_nEnds = 0;
    if (m_nPoints < 0) m_nPoints = 0;
    // The settings are written here and not in the click handlers, so choices reach them on OK.
    g_HVCorrectValue1 = m_nEnds;
    g_HVCorrectValue2 = m_nPoints;
    g_HVCorrectValue3 = m_bCollinear;
    EndDialog(IDOK);
}
