// Start-up and shut-down of the design program, the About box and the
// recent-file list.
#include "app/DesignApp.h"

#include "app/AboutDlg.h"
#include "app/DesignView.h"
#include "app/LanguageLibrary.h"
#include "app/MainFrame.h"
#include "app/document/Backups.h"
#include "app/document/DesignDoc.h"
#include "platform/AppFolders.h"
#include "platform/MessageReporter.h"
#include "platform/ProfileFile.h"
#include "settings/DetailSettings.h"
#include "settings/SewUpSettings.h"
#include "settings/FileSettings.h"
#include "settings/PleatSettings.h"
#include "widgets/HelpVideo.h"

#include <QGuiApplication>

#include <algorithm>
#include <filesystem>

CDesignApp* g_DesignApp = nullptr;

namespace {
constexpr const char* kRecentSection = "Recent File List";
// "config.dat"'s field table, which fixes that file's layout, has no place for it.
constexpr const char* kLastStyleSection = "Settings";
constexpr const char* kLastStyleKey = "LastStylePath";
constexpr const char* kVersionId = "VID:20110411";
}  // namespace

CDesignApp::CDesignApp(std::string programFolder)
    : m_strProgramFolder(programFolder.empty() ? GetProgramFolder() : std::move(programFolder)),
      m_strVersionId(kVersionId) {
    g_DesignApp = this;
}

CDesignApp::~CDesignApp() {
    SetLastStylePathStore(nullptr);
    SetSewUpSettingsStore(nullptr);
    // The frame goes first: its view stops the document's undo worker.
    if (m_pDoc) m_pDoc->SetHost(nullptr);
    m_pFrame.reset();
    if (GetModelDocument() == m_pDoc.get()) SetModelDocument(nullptr);
    if (GetToolDocument() == m_pDoc.get()) SetToolDocument(nullptr);
    m_pDoc.reset();
    if (g_DesignApp == this) g_DesignApp = nullptr;
}

bool CDesignApp::InitInstance(const std::vector<std::string>& args) {
    // The splash window stays enabled (CSplashWnd::EnableSplash; the tests
    // switch it off): the frame shows it while it is created.
    std::string error;
    if (!CreateDataFolders(&error)) VLMessageBox(error, MB_OK | MB_ICONWARNING);
    m_pRunMarker = std::make_unique<CRunMarker>(GetRunMarkerPath());
    // Every profile read and write goes to "vl-gtz.ini" in "Ini" below the
    // data root, whatever the current folder is.
    m_pProfile = std::make_unique<CProfileFile>(DataFilePath("Ini", "vl-gtz.ini"));
    LoadRecentFiles();
    g_LastStylePath = m_pProfile->GetProfileString(kLastStyleSection, kLastStyleKey);
    // A new choice is written at once: a crash does not lose it.
    SetLastStylePathStore([profile = m_pProfile.get()](const std::string& path) {
        profile->WriteProfileString(kLastStyleSection, kLastStyleKey, path);
    });
    ReadPleatSettings(*m_pProfile);
    ReadDetailSettings(*m_pProfile);
    ReadSewUpSettings(*m_pProfile);
    // The walk's return-to-start choice too is written as soon as it changes.
    SetSewUpSettingsStore(m_pProfile.get());
    // Every run starts outside the demonstration mode of the help videos.
    g_DemoMode = 0;

    // Every window of the program, dialogs too, shows the program icon.
    QGuiApplication::setWindowIcon(ProgramIcon());

    // The document first, then the frame, which builds the view as its client.
    m_pDoc = std::make_unique<CDesignDoc>();
    // Model services push their undo steps through the document, and the unit
    // helpers read the current style from it.
    SetModelDocument(m_pDoc.get());
    SetToolDocument(m_pDoc.get());
    m_pDoc->OnNewDocument();
    m_pFrame = std::make_unique<CMainFrame>(m_pDoc.get(), m_pProfile.get(), m_strProgramFolder, this);
    m_pDoc->SetHost(m_pFrame.get());
    if (m_pFrame->OnCreate() != 0) return false;

    // A file named on the command line that cannot be opened or read has been
    // reported by the document, which stays as it was; the program goes on
    // with a new style.
    m_bOpenedFileAtStart = false;
    if (!args.empty() && !args.front().empty()) m_bOpenedFileAtStart = m_pFrame->OpenDocumentFile(args.front());

    if (m_pFrame->ShowMaximizedAtStart()) m_pFrame->showMaximized();
    else m_pFrame->show();
    if (!m_bOpenedFileAtStart) m_pFrame->OnCommand(ID_FILE_NEW);
    m_pFrame->setAcceptDrops(true);
    // After a crash the work of the last run is offered at once, once the
    // window shows, when it left a backup to offer.
    if (m_pRunMarker->LastRunEndedUnclean() && !m_bOpenedFileAtStart && HasRecoveryPoint())
        QMetaObject::invokeMethod(m_pFrame.get(), [frame = m_pFrame.get()] { frame->OfferRecovery(); }, Qt::QueuedConnection);
    return true;
}

int CDesignApp::ExitInstance() {
    // Shell registration of the document type has no counterpart here.
    if (m_pProfile) {
        SaveRecentFiles();
        m_pProfile->WriteProfileString(kLastStyleSection, kLastStyleKey, g_LastStylePath);
    }
    if (m_pProfile) WritePleatSettings(*m_pProfile);
    if (m_pProfile) WriteDetailSettings(*m_pProfile);
    if (m_pProfile) WriteSewUpSettings(*m_pProfile);
    return 0;
}

void CDesignApp::OnAppAbout() {
    CAboutDlg dlg(m_strVersionId);
    dlg.DoModal();
}

void CDesignApp::OnFileMru(unsigned id) {
    std::size_t index = id - ID_FILE_MRU_FIRST;
    if (id < ID_FILE_MRU_FIRST || index >= m_recentFiles.size() || !m_pFrame) return;
    if (!Document()->ConfirmSaveModified()) return;
    std::string path = m_recentFiles[index];
    if (!m_pFrame->OpenDocumentFile(path)) {
        // A file that can no longer be opened leaves the list.
        auto it = std::find(m_recentFiles.begin(), m_recentFiles.end(), path);
        if (it != m_recentFiles.end()) m_recentFiles.erase(it);
    }
}

void CDesignApp::AddToRecentFileList(const std::string& path) {
    if (path.empty()) return;
    auto it = std::find(m_recentFiles.begin(), m_recentFiles.end(), path);
    if (it != m_recentFiles.end()) m_recentFiles.erase(it);
    m_recentFiles.insert(m_recentFiles.begin(), path);
    if (m_recentFiles.size() > std::size_t(kRecentFileCount)) m_recentFiles.resize(kRecentFileCount);
}

void CDesignApp::PruneRecentFiles() {
    std::erase_if(m_recentFiles, [](const std::string& path) {
        std::error_code error;
        return !std::filesystem::is_regular_file(std::filesystem::path(path), error);
    });
}

void CDesignApp::LoadRecentFiles() {
    m_recentFiles.clear();
    for (int i = 1; i <= kRecentFileCount; ++i) {
        std::string path = m_pProfile->GetProfileString(kRecentSection, "File" + std::to_string(i));
        if (!path.empty() && std::find(m_recentFiles.begin(), m_recentFiles.end(), path) == m_recentFiles.end())
            m_recentFiles.push_back(path);
    }
}

void CDesignApp::SaveRecentFiles() {
    for (int i = 1; i <= kRecentFileCount; ++i) {
        std::size_t k = std::size_t(i - 1);
        m_pProfile->WriteProfileString(kRecentSection, "File" + std::to_string(i),
                                       k < m_recentFiles.size() ? m_recentFiles[k] : std::string());
    }
}

int LanguageIndexForLocale(const std::string& localeName) {
    std::string lang = localeName.substr(0, localeName.find_first_of("_-.@"));
    std::string rest = localeName.size() > lang.size() ? localeName.substr(lang.size() + 1) : std::string();
    std::string territory = rest.substr(0, rest.find_first_of("_-.@"));
    if (lang == "zh") {
        // Script or territory tells simplified from traditional.
        if (rest.find("Hant") != std::string::npos || territory == "TW" || territory == "HK" || territory == "MO")
            return 1;
        return 0;
    }
    if (lang == "th") return 3;
    if (lang == "vi") return 4;
    if (lang == "ko") return 5;
    if (lang == "es" && territory == "CO") return 6;
    if (lang == "pl") return 7;
    if (lang == "ru") return 8;
    return kEnglishLanguageIndex;
}
