// Shared pieces of the plot-queue tests: a temporary data root, a scripted user
// interface that records messages and answers them, a port that records or holds its
// writes, and the writer side of the plot folder protocol.
#pragma once

#include "plotqueue/PlotPort.h"
#include "plotqueue/SpindrelDlg.h"
#include "plotqueue/SpindrelUi.h"

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class CTempRoot {
public:
    CTempRoot();
    ~CTempRoot();
    const std::string& Path() const { return m_strPath; }  // ends with '/'
    std::string Make(const std::string& relative, const std::string& content) const;
    CSpindrelPaths Paths() const { return CSpindrelPaths::ForRoot(m_strPath); }

private:
    std::string m_strPath;
};

std::string ReadWholeFile(const std::string& path);
bool FileExists(const std::string& path);
// Writes content to a new file beside path and renames it over path: the
// name stays, the file (its inode) is another.
void ReplaceUnderItsName(const std::string& path, const std::string& content);
// A writer keeping to the plot folder protocol: "name.part" written under an exclusive
// flock, renamed to name, unlocked after the rename. beforeRename runs while the
// ".part" file is complete and still locked, afterRename while the final name is.
void WritePlotFileByProtocol(const std::string& path, const std::string& content,
                             const std::function<void()>& beforeRename = {},
                             const std::function<void()>& afterRename = {});

struct CShownMessage {
    std::string m_strText;
    CSpindrelUi::EIcon m_eIcon;
    CSpindrelUi::EButtons m_eButtons;
};

class CScriptUi : public CSpindrelUi {
public:
    int MessageBox(const std::string& text, EIcon icon, EButtons buttons) override;
    bool RunCommSetup(CCommSetupDlg& dlg) override;
    bool RunDataDir(CDataDirDlg& dlg) override;
    void RunAbout() override { ++m_nAbout; }
    std::vector<std::string> ChooseFilesToOpen(const std::string& folder) override;
    void ListChanged() override;
    void Activate() override { ++m_nActivated; }
    void EndDialog(int result) override { m_nEnded = result; }

    CSpindrelDlg* m_pDlg = nullptr;       // whose rows ListChanged records
    std::vector<CShownMessage> m_messages;
    std::deque<int> m_answers;            // answers to questions; Yes when empty
    std::function<bool(CCommSetupDlg&)> m_fnCommSetup;
    std::function<bool(CDataDirDlg&)> m_fnDataDir;
    std::vector<std::string> m_openFiles;
    std::string m_strOpenFolder;
    std::vector<std::string> m_stateTexts;  // every state text of row 0 as shown
    int m_nActivated = 0;
    int m_nAbout = 0;
    int m_nEnded = 0;
};

// A port that keeps what it is given. Writes can be held (the device holds data back
// by flow control) or made to fail.
class CRecordingPort : public CPlotPort {
public:
    struct CShared {
        std::mutex m_mutex;
        std::string m_strData;
        std::vector<std::size_t> m_writes;
        std::atomic<bool> m_bHold{false};
        std::atomic<bool> m_bFail{false};
        std::atomic<int> m_nHeldWrites{0};
    };
    explicit CRecordingPort(std::shared_ptr<CShared> shared) : m_pShared(std::move(shared)) {}
    EWrite Write(const unsigned char* data, std::size_t size,
                 const std::function<bool()>& stopRequested, std::string* why) override;

private:
    std::shared_ptr<CShared> m_pShared;
};

// Pumps the sender's messages until done() holds; false after timeoutMs.
bool PumpUntil(CSpindrelDlg& dlg, const std::function<bool()>& done, int timeoutMs = 5000);

// Timings that keep tests quick: short retries and polls; a stall time that a loaded
// machine does not reach by accident.
CSpindrelTimings QuickTimings();
