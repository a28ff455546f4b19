/*
 * Loads a string-table message into a member, which the data exchange then copies to the dialog's
 * text control.
 */
#include "tooldialogs/cutting/ErrorInfoDlg.h"

#include "platform/ResourceStrings.h"

void CErrorInfoDlg::SetMessageId(UINT messageId) {
    m_strMessage = LoadResString(messageId);
}

void CErrorInfoDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ERROR_INFO_TEXT, m_strMessage);
}
