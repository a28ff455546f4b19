// The About box (dialog 100): the product name, version and the build
// identifier in control 2905; a click anywhere closes it. RegisterAboutView
// gives the program its Qt view.
#pragma once

#include "platform/ClickAwayDlg.h"

#include <string>

constexpr UINT IDD_ABOUTBOX = 100;
constexpr int IDC_VERSION_ID = 2905;

class CAboutDlg : public CClickAwayDlg {
public:
    explicit CAboutDlg(std::string versionId) : CClickAwayDlg(IDD_ABOUTBOX), m_strVersionId(std::move(versionId)) {}
    std::string m_strVersionId;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

void RegisterAboutView();
