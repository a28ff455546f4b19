// The autosave page (149), tab 5 of the system setup sheet: the timed
// autosave or the backup at every step, backups under the design's own name,
// the fixed save folder and the copy written on every save. The two folder
// options are behind the settings password, asked at most once per sheet.
#pragma once

#include "platform/PropertySheet.h"

#include <string>

class CSettingsFrame;

constexpr UINT IDD_SETUP_AUTOSAVE = 149;
constexpr int IDC_AUTOSAVE_USE = 2230;
constexpr int IDC_AUTOSAVE_BY_INTERVAL = 2342;
constexpr int IDC_AUTOSAVE_EVERY_STEP = 2343;
constexpr int IDC_AUTOSAVE_INTERVAL = 2229;
constexpr int IDC_AUTOSAVE_STYLE_NAME = 2856;
constexpr int IDC_FIXED_FOLDER_ONLY = 2382;
constexpr int IDC_FIXED_FOLDER = 2383;
constexpr int IDC_FIXED_FOLDER_BROWSE = 2242;
constexpr int IDC_SAVE_COPY = 2941;
constexpr int IDC_SAVE_COPY_FOLDER = 2247;
constexpr int IDC_SAVE_COPY_BROWSE = 2942;

class CSetupPageAutosave : public CPropertyPage {
public:
    explicit CSetupPageAutosave(CSettingsFrame* frame);
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnIntervalChanged();
    void OnUse();
    void OnMode();
    void OnFixedFolderOnly();
    void OnSaveCopy();
    void OnBrowseFixedFolder();
    void OnBrowseCopyFolder();

    std::string m_strInterval;
    int m_bUse = 0;
    int m_nMode = 0;  // 0 by interval, 1 every step
    int m_bFixedFolderOnly = 0;
    std::string m_strFixedFolder;
    int m_bStyleName = 0;
    int m_bSaveCopy = 0;
    std::string m_strCopyFolder;
    int m_bEveryStep = 0;
    // The settings password was accepted during this run of the sheet.
    int m_bPasswordAccepted = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool PasswordGuard();
    void EnableControls();
    // The clicked folder option: undone without the password, else the
    // stored folder again and its Browse button by the box.
    void OnFolderOption(int& flag, std::string& folder, const std::string& stored, int browseId);
    void Browse(std::string& folder, const std::string& stored);
    CSettingsFrame* m_pFrame;
};
