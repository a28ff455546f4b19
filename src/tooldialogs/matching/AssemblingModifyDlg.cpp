#include "tooldialogs/matching/AssemblingModifyDlg.h"

#include "tooldialogs/RadioGroup.h"

void CAssemblingModifyDlg::Show() {
    if (IsModelessOpen()) UpdateData(FALSE);
    else CreateModeless();
}

void CAssemblingModifyDlg::ClearOptions() {
    m_bFlipGroup = 0;
    m_bFixedLength = 0;
    m_nShapeMode = 0;
    EnableDlgItem(IDC_ASSEMBLING_FLIP, true);
    UpdateData(FALSE);
}

BOOL CAssemblingModifyDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_nShapeMode != 1) m_nShapeMode = 0;
    EnableDlgItem(IDC_ASSEMBLING_FLIP, IsFlipEnabled());
    UpdateData(FALSE);
    return TRUE;
}

void CAssemblingModifyDlg::OnFlipGroup() {
    UpdateData(TRUE);
    if (m_nShapeMode == 1) m_bFlipGroup = 0;
    if (m_bFlipGroup) {
        m_bFixedLength = 0;
        if (m_pTool) m_pTool->SetFixedLength(0);
    }
    if (m_pTool) m_pTool->SetFlipMode(m_bFlipGroup);
    UpdateData(FALSE);
}

void CAssemblingModifyDlg::OnFixedLength() {
    UpdateData(TRUE);
    if (m_bFixedLength) m_bFlipGroup = 0;
    if (m_pTool) {
        m_pTool->SetFixedLength(m_bFixedLength);
        if (m_bFixedLength) m_pTool->SetFlipMode(0);
    }
    UpdateData(FALSE);
}

void CAssemblingModifyDlg::OnShapeMode() {
    UpdateData(TRUE);
    if (m_nShapeMode != 1) m_nShapeMode = 0;
    if (m_nShapeMode == 1) {
        m_bFlipGroup = 0;
        if (m_pTool) m_pTool->SetFlipMode(0);
    }
    if (m_pTool) m_pTool->SetShapeMode(m_nShapeMode);
    EnableDlgItem(IDC_ASSEMBLING_FLIP, IsFlipEnabled());
    UpdateData(FALSE);
}

void CAssemblingModifyDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_ASSEMBLING_FLIP, m_bFlipGroup);
    DDX_Check(pDX, IDC_ASSEMBLING_FIXED_LENGTH, m_bFixedLength);
    ExchangeRadioGroup(pDX, std::array{IDC_ASSEMBLING_MANUAL, IDC_ASSEMBLING_SMOOTH}, m_nShapeMode);
}
