// Shared pieces of the plot-queue tests.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

CTempRoot::CTempRoot() {
    // mkdtemp replaces the six X characters in place, so it needs a writable, terminated buffer,
    // which pattern.data() provides.
    std::string pattern = (fs::temp_directory_path() / "spindrel-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    m_strPath = std::string(made ? made : "/tmp") + "/";
}

CTempRoot::~CTempRoot() {
    std::error_code ec;
    // The overload with an error code reports failures through ec instead of throwing a filesystem
    // error, which matters inside a destructor.
    fs::remove_all(m_strPath, ec);
}

// Creates missing parent folders, so "Data/keep" also makes "Data". An existing file is truncated,
// and the temporary stream closes at the end of its statement, so the content is written out
// before the path is returned.
std::string CTempRoot::Make(const std::string& relative, const std::string& content) const {
    const fs::path path = fs::path(m_strPath) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
}

// A missing file and an empty one both give an empty string; use FileExists to tell them apart.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ReplaceUnderItsName(const std::string& path, const std::string& content) {
    // The new file is made in the same folder because rename cannot move a file across file
    // systems.
    const std::string fresh = path + ".new";
    FILE* f = std::fopen(fresh.c_str(), "wb");
    ASSERT_NE(f, nullptr) << fresh;
    std::fwrite(content.data(), 1, content.size(), f);
    // Closing flushes the buffered bytes, so the full content is in place before the name changes
    // over.
    std::fclose(f);
    ASSERT_EQ(std::rename(fresh.c_str(), path.c_str()), 0) << path;
}

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

void WritePlotFileByProtocol(const std::string& path, const std::string& content,
                             const std::function<void()>& beforeRename,
                             const std::function<void()>& afterRename) {
    const std::string part = path + ".part";
    int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    // The lock belongs to the open file, not to its name, so it survives the rename and still
    // holds when readers first see the final name.
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    ASSERT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    // The callbacks default to empty functions, which test as false and are skipped.
    if (beforeRename) beforeRename();
    ASSERT_EQ(std::rename(part.c_str(), path.c_str()), 0);
    if (afterRename) afterRename();
    close(fd);
}

int CScriptUi::MessageBox(const std::string& text, EIcon icon, EButtons buttons) {
    m_messages.push_back({text, icon, buttons});
    // A plain notice returns before the scripted answers are looked at, so it does not use up one
    // meant for a later question.
    if (buttons == ButtonsOk) return AnswerOk;
    if (m_answers.empty()) return AnswerYes;
    int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

// With no script set the dialog counts as cancelled.
bool CScriptUi::RunCommSetup(CCommSetupDlg& dlg) { return m_fnCommSetup && m_fnCommSetup(dlg); }
bool CScriptUi::RunDataDir(CDataDirDlg& dlg) { return m_fnDataDir && m_fnDataDir(dlg); }

std::vector<std::string> CScriptUi::ChooseFilesToOpen(const std::string& folder) {
    m_strOpenFolder = folder;
    return m_openFiles;
}

void CScriptUi::ListChanged() {
    // Repeated notices append the same text again, so tests see the sequence of notices, not just
    // distinct states.
    if (m_pDlg && !m_pDlg->Rows().empty()) m_stateTexts.push_back(m_pDlg->Rows()[0].m_strState);
}

CPlotPort::EWrite CRecordingPort::Write(const unsigned char* data, std::size_t size,
                                        const std::function<bool()>& stopRequested,
                                        std::string* why) {
    if (m_pShared->m_bHold) {
        // Counted once per held write, not once per poll, so a test can wait for it to know that a
        // write is blocked.
        ++m_pShared->m_nHeldWrites;
        // Setting m_bFail also ends a hold, so a blocked write can fail without being released
        // first. A stop request leaves without recording any data.
        while (m_pShared->m_bHold && !m_pShared->m_bFail) {
            if (stopRequested()) return Stopped;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    if (m_pShared->m_bFail) {
        *why = "the device was disconnected";
        return Failed;
    }
    // The lock is taken after the hold, so a blocked write does not keep a test from reading the
    // data. It covers both members, which keeps the bytes and the list of sizes in step.
    std::lock_guard guard(m_pShared->m_mutex);
    m_pShared->m_strData.append(reinterpret_cast<const char*>(data), size);
    m_pShared->m_writes.push_back(size);
    return Done;
}

bool PumpUntil(CSpindrelDlg& dlg, const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is tested before the deadline, so one that already holds succeeds without
    // pumping.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        dlg.PumpSender(5);
    }
    return true;
}

CSpindrelTimings QuickTimings() {
    // Timings not set below keep the defaults of CSpindrelTimings.
    CSpindrelTimings timings;
    timings.m_nTimerMs = 10;
    timings.m_nRetryTicks = 5;
    timings.m_port.m_nPollMs = 5;
    timings.m_port.m_nStallMs = 5000;
    return timings;
}
