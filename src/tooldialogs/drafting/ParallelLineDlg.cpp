// The parallel-line dialog: three values handed to the tool on every change.
#include "tooldialogs/drafting/ParallelLineDlg.h"

#include "tooldialogs/DialogText.h"

#include <climits>
#include <cstdlib>

void CParallelLineDlg::DoDataExchange(CDataExchange* pDX) {
    CCalcCursorDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PARALLEL_DISTANCE, m_strDistance);
    DDX_Text(pDX, IDC_PARALLEL_NUMBER, m_nNumber);
    DDX_Text(pDX, IDC_PARALLEL_SPACING, m_strSpacing);
}

BOOL CParallelLineDlg::OnInitDialog() {
    m_strDistance = DialogLengthText(m_nDistance);
    m_strSpacing = DialogLengthText(m_nSpacing);
    UpdateData(FALSE);
    return CCalcCursorDlg::OnInitDialog();
}

// The number arrives directly through the exchange, while distance and spacing must be parsed from
// their texts.
void CParallelLineDlg::ReadTexts() {
    UpdateData(TRUE);
    m_nDistance = DialogTextLength(m_strDistance);
    m_nSpacing = DialogTextLength(m_strSpacing);
}

void CParallelLineDlg::OnChangeValues() {
    ReadTexts();
    // std::abs(INT_MIN) has no int result and is undefined, so that value becomes INT_MAX; -3
    // becomes 3.
    const int number = m_nNumber == INT_MIN ? INT_MAX : std::abs(m_nNumber);
    const int distance = m_nDistance == INT_MIN ? INT_MAX : std::abs(m_nDistance);
    // The spacing keeps its sign, because the owner reads a negative one as not set.
    if (m_pOwner) m_pOwner->SetParallelValues(distance, number, m_nSpacing);
}

void CParallelLineDlg::OnOK() {
    // Refreshes the members without calling the owner, which got its values from OnChangeValues.
    ReadTexts();
    CCalcCursorDlg::OnOK();
}
