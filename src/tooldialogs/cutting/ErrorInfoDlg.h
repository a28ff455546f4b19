// The error-information dialog (958 "错误信息"): one message text in static
// 2912 and an OK button; a click anywhere closes it. Tools open it with a
// string id; without one the text is empty.
#pragma once

#include "platform/ClickAwayDlg.h"

#include <string>

constexpr UINT IDD_ERROR_INFO = 958;
constexpr int IDC_ERROR_INFO_TEXT = 2912;

class CErrorInfoDlg : public CClickAwayDlg {
public:
    CErrorInfoDlg() : CClickAwayDlg(IDD_ERROR_INFO) {}
    explicit CErrorInfoDlg(UINT messageId) : CClickAwayDlg(IDD_ERROR_INFO) { SetMessageId(messageId); }

    // Loads the message from the string table.
    void SetMessageId(UINT messageId);

    std::string m_strMessage;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
