// The single and double compass dialogs.
#include "tooldialogs/curves/CompassDlg.h"

#include "model/file/StoredForm.h"
#include "tooldialogs/DialogText.h"

#include <cstdlib>

int CompassRadius(int length) {
    if (length > kModelValueLimit || length < -kModelValueLimit) return 0;
    return std::abs(length);
}

namespace {

// Rebuilds the owner's construction and moves its pick to the point found.
void Resolve(CCompassOwner* owner, int first, int second) {
    CPoint solution;
    if (owner->SolveCompass(CompassRadius(first), CompassRadius(second), &solution))
        owner->CompassPointOwner()->PlacePickPoint(solution);
}

}  // namespace

void CCompassLengthDlg::DoDataExchange(CDataExchange* pDX) {
    CCalcCursorDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_COMPASS_LENGTH, m_strLength);
}

BOOL CCompassLengthDlg::OnInitDialog() {
    if (!m_pOwner) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_strLength = DialogLengthText(CompassRadius(m_pOwner->CompassLength(0)));
    UpdateData(FALSE);
    return CCalcCursorDlg::OnInitDialog();
}

void CCompassLengthDlg::OnChangeLength() {
    if (!m_pOwner) return;
    UpdateData(TRUE);
    Resolve(m_pOwner, DialogTextLength(m_strLength), m_pOwner->CompassLength(1));
}

void CDoubleCompassDlg::DoDataExchange(CDataExchange* pDX) {
    CCalcCursorDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_COMPASS_FIRST, m_strFirst);
    DDX_Text(pDX, IDC_COMPASS_SECOND, m_strSecond);
}

BOOL CDoubleCompassDlg::OnInitDialog() {
    if (!m_pOwner) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_strFirst = DialogLengthText(CompassRadius(m_pOwner->CompassLength(0)));
    m_strSecond = DialogLengthText(CompassRadius(m_pOwner->CompassLength(1)));
    UpdateData(FALSE);
    return CCalcCursorDlg::OnInitDialog();
}

void CDoubleCompassDlg::OnChangeSides() {
    if (!m_pOwner) return;
    UpdateData(TRUE);
    Resolve(m_pOwner, DialogTextLength(m_strFirst), DialogTextLength(m_strSecond));
}
