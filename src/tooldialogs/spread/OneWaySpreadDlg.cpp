/*
 * Keeps the spread per cut line and the total in step with the number of cut lines, and passes the
 * spread to the owner for preview. An edited count or average recomputes the total; an edited
 * total recomputes the average. The change handlers read the controls before computing and write
 * them back afterwards.
 */
#include "tooldialogs/spread/OneWaySpreadDlg.h"

#include "platform/Rounding.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/RadioGroup.h"

#include <algorithm>
#include <array>
#include <cstdlib>

void COneWaySpreadDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_SPREAD_COUNT, m_nCount);
    DDX_Text(pDX, IDC_SPREAD_AVERAGE, m_strAverage);
    DDX_Text(pDX, IDC_SPREAD_TOTAL, m_strTotal);
    ExchangeRadioGroup(pDX, std::array<int, 3>{IDC_SPREAD_SPLIT, IDC_SPREAD_SMOOTH, IDC_SPREAD_SHAPE}, m_nMode);
}

int COneWaySpreadDlg::CutLineCount() const {
    // INT_MIN has no absolute value in int.
    const long long count = std::llabs(static_cast<long long>(m_nCount));
    // A typed -5 counts as 5 and 5000 as 1000; the limit comes before the narrowing, so the value
    // fits an int.
    return static_cast<int>(std::min<long long>(count, kMaxSpreadCutLines));
}

BOOL COneWaySpreadDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_strAverage = DialogLengthText(m_nAverage);
    m_strTotal = DialogLengthText(m_nTotal);
    if (m_nPickedCutLines > 0) {
        EnableDlgItem(IDC_SPREAD_COUNT, false);
        if (CDialogSite* site = GetSite()) site->SetFocus(IDC_SPREAD_TOTAL, true);
    }
    if (m_bOnPiece) {
        // A piece border stays one closed line: its sections are always joined.
        EnableDlgItem(IDC_SPREAD_SPLIT, false);
        // Mode 0 is the choice just disabled, so another is set before the buttons are filled.
        if (m_nMode == 0) m_nMode = 2;
    }
    UpdateData(FALSE);
    return TRUE;
}

void COneWaySpreadDlg::Preview() {
    if (m_nMode < 0) m_nMode = 0;
    if (m_pOwner) m_pOwner->PreviewSpread(m_nAverage, m_nMode);
}

void COneWaySpreadDlg::OnChangeCount() {
    UpdateData(TRUE);
    const int n = CutLineCount();
    if (n != m_nCount) m_nCount = n;
    // Four cut lines bound five sections; the tool rebuilds and previews only when it holds a
    // different number.
    if (m_pOwner && m_pOwner->GetSectionCount() != n + 1) {
        m_pOwner->SetDivisionCount(n);
        Preview();
    }
    m_nTotal = RoundClamp(static_cast<double>(n) * m_nAverage);
    m_strTotal = DialogLengthText(m_nTotal);
    UpdateData(FALSE);
}

void COneWaySpreadDlg::OnChangeAverage() {
    UpdateData(TRUE);
    m_nAverage = DialogTextLength(m_strAverage);
    m_nTotal = RoundClamp(static_cast<double>(m_nAverage) * CutLineCount());
    m_strTotal = DialogLengthText(m_nTotal);
    UpdateData(FALSE);
    Preview();
}

void COneWaySpreadDlg::OnChangeTotal() {
    UpdateData(TRUE);
    m_nTotal = DialogTextLength(m_strTotal);
    // Without cut lines there is nothing to share the total out to.
    const int n = CutLineCount();
    // 100 over 3 cut lines gives 33, while the typed total stays 100 rather than becoming 99.
    m_nAverage = n > 0 ? RoundClamp(static_cast<double>(m_nTotal) / n) : 0;
    m_strAverage = DialogLengthText(m_nAverage);
    UpdateData(FALSE);
    Preview();
}

void COneWaySpreadDlg::OnMode() {
    UpdateData(TRUE);
    Preview();
    // Preview may have raised a negative mode to 0, so the buttons are written again.
    UpdateData(FALSE);
}
