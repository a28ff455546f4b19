// The application object of the design program: where it is installed, its
// profile with the five recent files, the start-up order (document, frame and
// view, the command-line file or File New, dropped files), the About box and
// the recent-file commands.
#pragma once

#include "platform/ProfileFile.h"

#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class CDesignDoc;

class CRunMarker;

class CDesignApp {
public:
    // The program folder comes from the running executable unless given
    // (tests give a folder of their own).
    explicit CDesignApp(std::string programFolder = {});
    ~CDesignApp();

    // Start-up; false when the program is to end at once. args are the
    // command-line arguments after the program name.
    bool InitInstance(const std::vector<std::string>& args);
    // Shut-down after the main window is gone: the recent files go to the profile.
    int ExitInstance();

    void OnAppAbout();
    // Commands ID_FILE_MRU_FIRST to ID_FILE_MRU_LAST.
    void OnFileMru(unsigned id);
    void AddToRecentFileList(const std::string& path);
    const std::vector<std::string>& RecentFiles() const { return m_recentFiles; }
    // Drops the listed files that no longer exist.
    void PruneRecentFiles();

    CMainFrame* MainFrame() const { return m_pFrame.get(); }
    CDesignDoc* Document() const { return m_pDoc.get(); }
    CProfileFile& Profile() { return *m_pProfile; }

    // Whether the start opened the command line's file (else File New ran).
    bool OpenedFileAtStart() const { return m_bOpenedFileAtStart; }

    std::string m_strProgramFolder;
    std::string m_strVersionId;

    static constexpr int kRecentFileCount = 5;

private:
    void LoadRecentFiles();
    void SaveRecentFiles();

    std::unique_ptr<CProfileFile> m_pProfile;
    // Held while the program runs; tells of a last run that did not end.
    std::unique_ptr<CRunMarker> m_pRunMarker;
    std::vector<std::string> m_recentFiles;
    std::unique_ptr<CDesignDoc> m_pDoc;
    std::unique_ptr<CMainFrame> m_pFrame;
    bool m_bOpenedFileAtStart = false;
};

// The one application object, set while it exists.
extern CDesignApp* g_DesignApp;

// The default language index for a system locale name such as "zh_CN".
int LanguageIndexForLocale(const std::string& localeName);
