// The About box (dialog 100): the program icon (101) beside the product name,
// the version and the build identifier in control 2905; a click anywhere
// closes it. RegisterAboutView gives the program its Qt view.
#pragma once

#include "platform/ClickAwayDlg.h"

#include <QIcon>

#include <string>

constexpr UINT IDD_ABOUTBOX = 100;
constexpr int IDC_VERSION_ID = 2905;
// The About box's picture of the program icon.
constexpr int IDC_PROGRAM_ICON = 101;

class CAboutDlg : public CClickAwayDlg {
public:
    explicit CAboutDlg(std::string versionId) : CClickAwayDlg(IDD_ABOUTBOX), m_strVersionId(std::move(versionId)) {}
    std::string m_strVersionId;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

void RegisterAboutView();

// The program icon (resource 101): a bodice piece with its grain line on the
// splash picture's blue, drawn at the usual icon sizes. The main window, the
// dialogs and the About box show it.
QIcon ProgramIcon();
