// The add-point dialog.
#include "tooldialogs/drafting/AddPointOnLineDlg.h"

void CAddPointOnLineDlg::DoDataExchange(CDataExchange* pDX) {
    CPointPositionDlg::DoDataExchange(pDX);
    ExchangeKind(pDX);
}

BOOL CAddPointOnLineDlg::OnInitDialog() {
    const BOOL focus = CPointPositionDlg::OnInitDialog();
    // Shows the values again once the base has finished its setup, then returns the base's focus
    // result.
    UpdateData(FALSE);
    return focus;
}
