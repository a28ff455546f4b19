/*
 * Lets the user edit a notch's type, command, depth and width through pointers to the caller's
 * values. EditNotchAttributes converts them to list indexes and texts, runs the dialog, and writes
 * them back only after OK.
 */
#include "tooldialogs/NotchDlg.h"

#include "model/CurrentUnits.h"
#include "model/file/StoredForm.h"
#include "platform/ResourceStrings.h"
#include "tooldialogs/DialogText.h"

#include <algorithm>
#include <cstdlib>

void CNotchDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_NOTCH_COMMAND, m_nCommand);
    DDX_CBIndex(pDX, IDC_NOTCH_TYPE, m_nType);
    DDX_Text(pDX, IDC_NOTCH_DEPTH, m_strDepth);
    DDX_Text(pDX, IDC_NOTCH_WIDTH, m_strWidth);
}

BOOL CNotchDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Both lists are filled before UpdateData selects by index, since a row must exist to be
    // selected.
    if (CDialogSite* site = GetSite()) {
        site->ResetContent(IDC_NOTCH_TYPE);
        for (const char* name : kNotchTypeNames) site->AddString(IDC_NOTCH_TYPE, name);
        site->ResetContent(IDC_NOTCH_COMMAND);
        for (UINT id : {IDS_NOTCH_CUT, IDS_NOTCH_DRAW_ONLY, IDS_NOTCH_M68}) site->AddString(IDC_NOTCH_COMMAND, LoadResString(id));
    }
    if (m_nCommand == -1) m_nCommand = 0;
    if (m_nType == -1) m_nType = 1;
    UpdateData(FALSE);
    return TRUE;
}

// Cancelling returns 0 with all four values untouched. The pointers must not be null.
int EditNotchAttributes(int* type, int* command, int* depth, int* width) {
    CNotchDlg notch;
    notch.m_nCommand = *command;
    // The stored type counts from 1 and the list from 0: type 3 selects row 2, and an out-of-range
    // 9 is held at 5, row 4.
    notch.m_nType = std::clamp(*type, 1, 5) - 1;
    notch.m_strDepth = LengthToTextCurrent(*depth);
    notch.m_strWidth = LengthToTextCurrent(*width);
    if (notch.DoModal() != IDOK) return 0;
    *command = std::clamp(notch.m_nCommand, 0, 2);
    *type = std::clamp(notch.m_nType, 0, 4) + 1;
    *depth = TypedSizeOr(notch.m_strDepth, *depth);
    *width = TypedSizeOr(notch.m_strWidth, *width);
    return 1;
}
