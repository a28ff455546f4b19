/*
 * Adds a check box to the length dialog and passes changed lengths to the owner's preview.
 */
#include "tooldialogs/curves/ArcCutDlg.h"

void CArcCutDlg::DoDataExchange(CDataExchange* pDX) {
    CLengthValueDlg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_ARC_CUT_KEEP_CORNER, m_bKeepCorner);
}

void CArcCutDlg::OnValueChanged() {
    if (m_pOwner) m_pOwner->PreviewRadius(m_nLength);
}
