#include "tooldialogs/grading/UnParallelDlg.h"

#include "model/file/StoredForm.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/RadioGroup.h"

namespace {

bool Storable(int length) { return length >= -kModelValueLimit && length <= kModelValueLimit; }

}  // namespace

void CUnParallelDlg::Show() {
    if (IsModelessOpen()) {
        UpdateData(FALSE);
    } else {
        CreateModeless();
    }
    if (CDialogSite* site = GetSite()) site->SetFocus(IDC_UNPARALLEL_DISTANCE, true);
}

void CUnParallelDlg::SetDistanceText(const std::string& text) {
    m_strDistance = text;
    UpdateData(FALSE);
}

BOOL CUnParallelDlg::OnInitDialog() {
    CCalcCursorDlg::OnInitDialog();
    UpdateData(FALSE);
    return TRUE;
}

void CUnParallelDlg::DoDataExchange(CDataExchange* pDX) {
    CCalcCursorDlg::DoDataExchange(pDX);
    ExchangeRadioGroup(pDX, std::array{IDC_UNPARALLEL_ADD, IDC_UNPARALLEL_REPLACE}, m_nMode);
    DDX_Text(pDX, IDC_UNPARALLEL_DISTANCE, m_strDistance);
    if (pDX->m_bSaveAndValidate && m_bApplying)
        DDV_MinMaxInt(pDX, DialogTextLength(m_strDistance), -kModelValueLimit, kModelValueLimit);
}

void CUnParallelDlg::OnApply() {
    m_bApplying = true;
    const BOOL valid = UpdateData(TRUE);
    m_bApplying = false;
    if (!valid || !m_pTool) return;
    if (m_nMode == 0 || m_nMode == 1) m_pTool->SetReplaceMode(m_nMode);
    m_pTool->ApplyOffset();
}

void CUnParallelDlg::OnCancel() {
    if (m_pTool) m_pTool->StartOver();
}

void CUnParallelDlg::OnChangeDistance() {
    UpdateData(TRUE);
    const int length = DialogTextLength(m_strDistance);
    if (m_pTool && Storable(length)) m_pTool->SetEditedDistance(length);
}

void CUnParallelDlg::OnMode() {
    UpdateData(TRUE);
    if (m_pTool && (m_nMode == 0 || m_nMode == 1)) m_pTool->SetReplaceMode(m_nMode);
}
