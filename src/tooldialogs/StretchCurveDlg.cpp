/*
 * Keeps a curve's new length and its change in step, where new length = old length + change.
 * Typing in either edit recomputes the other and sends the new length to the owner as a preview.
 * The integer members hold the last accepted entry, and OK judges those, not the texts.
 */
#include "tooldialogs/StretchCurveDlg.h"

#include "model/file/StoredForm.h"
#include "tooldialogs/DialogText.h"

namespace {
bool InRange(long long v) { return v <= kModelValueLimit && v >= -kModelValueLimit; }
}  // namespace

void CStretchCurveDlg::DoDataExchange(CDataExchange* pDX) {
    CCalcCursorDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_STRETCH_OLD, m_strOld);
    DDX_Text(pDX, IDC_STRETCH_NEW, m_strNew);
    DDX_Text(pDX, m_nChangeBox, m_strChange);
}

BOOL CStretchCurveDlg::OnInitDialog() {
    m_strOld = DialogLengthText(m_nOldLength);
    m_strNew = DialogLengthText(m_nNewLength);
    m_strChange = DialogLengthText(m_nChange);
    CCalcCursorDlg::OnInitDialog();
    UpdateData(FALSE);
    EnableDlgItem(IDC_STRETCH_OLD, false);
    return TRUE;
}

void CStretchCurveDlg::ShowText(int id, std::string* member, int length) {
    const std::string text = DialogLengthText(length);
    // An equal text is not written again; a different one goes into the member first, so a handler
    // set off by the write already finds it there.
    if (text == *member) return;
    *member = text;
    SetDlgItemText(id, text);
}

void CStretchCurveDlg::Preview() {
    if (m_pOwner && (m_nNewLength > 0 || !m_bRefuseNonPositive)) m_pOwner->PreviewStretch(m_nNewLength);
}

void CStretchCurveDlg::OnNewLengthChanged() {
    if (GetSite() && GetSite()->ExchangesData()) m_strNew = GetDlgItemText(IDC_STRETCH_NEW);
    const long long length = StrictTextLength(m_strNew);
    // Worked out in long long and checked before narrowing to int. Old 1000 and new 1200 give a
    // change of 200; an entry out of range leaves numbers, other edit and preview as they were.
    const long long change = length - m_nOldLength;
    if (!InRange(length) || !InRange(change)) return;
    m_nNewLength = static_cast<int>(length);
    m_nChange = static_cast<int>(change);
    ShowText(m_nChangeBox, &m_strChange, m_nChange);
    Preview();
}

void CStretchCurveDlg::OnChangeChanged() {
    if (GetSite() && GetSite()->ExchangesData()) m_strChange = GetDlgItemText(m_nChangeBox);
    const long long change = StrictTextLength(m_strChange);
    // A change of -1000 on an old length of 1000 gives 0: it is stored, but not previewed while
    // m_bRefuseNonPositive is set.
    const long long length = change + m_nOldLength;
    if (!InRange(length) || !InRange(change)) return;
    m_nChange = static_cast<int>(change);
    m_nNewLength = static_cast<int>(length);
    ShowText(IDC_STRETCH_NEW, &m_strNew, m_nNewLength);
    Preview();
}

void CStretchCurveDlg::OnOK() {
    // A line has no length of 0 or below: the dialog stays open on the box.
    if (m_bRefuseNonPositive && m_nNewLength <= 0) {
        if (CDialogSite* site = GetSite()) site->SetFocus(IDC_STRETCH_NEW, true);
        return;
    }
    EndDialog(IDOK);
}
