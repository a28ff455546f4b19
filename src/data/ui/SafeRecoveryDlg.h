// The safe recovery dialog (890): the backups the undo steps wrote, newest
// first, as "安全位置 1", "安全位置 2"...; the chosen one's date and path
// shown beside the list. After OK the caller opens the chosen path.
#pragma once

#include "platform/Dialog.h"

#include <string>
#include <utility>
#include <vector>

constexpr UINT IDD_SAFE_RECOVERY = 890;

class CSafeRecoveryDlg : public CDialog {
public:
    static constexpr int IDC_LIST = 2819;
    static constexpr int IDC_PATH = 2293;
    static constexpr int IDC_DATE = 2817;

    // The backups as the recovery index lists them: (date, path), newest first.
    explicit CSafeRecoveryDlg(std::vector<std::pair<std::string, std::string>> backups)
        : CDialog(IDD_SAFE_RECOVERY), m_Backups(std::move(backups)) {}

    BOOL OnInitDialog() override;
    void OnSelChange();
    void OnOK() override;
    // The list's lines.
    const std::vector<std::string>& Lines() const { return m_Lines; }

    std::string m_strPath;
    std::string m_strDate;
    int m_nSelected = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::vector<std::pair<std::string, std::string>> m_Backups;
    std::vector<std::string> m_Lines;
};
