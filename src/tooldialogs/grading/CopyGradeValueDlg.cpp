/*
 * Keeps the copy tool's mode and two negation flags in step with a modeless window. Hide destroys
 * the window while the members live on, so OnInitDialog loads them into each new one.
 */
#include "tooldialogs/grading/CopyGradeValueDlg.h"

#include "tooldialogs/RadioGroup.h"

void CCopyGradeValueDlg::Show() {
    if (!m_bMade) {
        m_bMade = 1;
        Reset();
        SetArrowCursor();
    }
    if (!IsModelessOpen()) CreateModeless();
}

void CCopyGradeValueDlg::Hide() { DestroyWindow(); }

void CCopyGradeValueDlg::Reset() {
    m_nCopyMode = MODE_XY;
    m_bFlipX = 0;
    m_bFlipY = 0;
    EnableFlips();
    UpdateData(FALSE);
}

BOOL CCopyGradeValueDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    EnableFlips();
    UpdateData(FALSE);
    return TRUE;
}

void CCopyGradeValueDlg::OnModeClicked() {
    UpdateData(TRUE);
    // The mode must be read from the controls first, since the enabling depends on it; a disabled
    // negation keeps its flag.
    EnableFlips();
    UpdateData(FALSE);
}

void CCopyGradeValueDlg::EnableFlips() {
    EnableDlgItem(IDC_COPY_GRADE_FLIP_X, IsFlipXEnabled());
    EnableDlgItem(IDC_COPY_GRADE_FLIP_Y, IsFlipYEnabled());
}

void CCopyGradeValueDlg::DoDataExchange(CDataExchange* pDX) {
    ExchangeRadioGroup(pDX, std::array{IDC_COPY_GRADE_XY, IDC_COPY_GRADE_X, IDC_COPY_GRADE_Y}, m_nCopyMode);
    DDX_Check(pDX, IDC_COPY_GRADE_FLIP_X, m_bFlipX);
    DDX_Check(pDX, IDC_COPY_GRADE_FLIP_Y, m_bFlipY);
}
