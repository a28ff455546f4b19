// Per-step backups off the editing thread: a newer snapshot replaces a waiting
// one, the waits hold whoever takes a snapshot in writing, closing waits for
// the write in progress (a saved form's too), and a run of failures is told once while the last
// backup on disk stays whole.
#include "app/document/BackupWorker.h"
#include "app/document/DesignDoc.h"

#include "TestCodec.h"
#include "app/document/Backups.h"
#include "app/document/StyleCodec.h"
#include "model/elements/GStyle.h"
#include "platform/AppFolders.h"
#include "platform/File.h"
#include "platform/RecordingReporter.h"
#include "platform/TempDir.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Holds every writer that passes it until opened.
class CWriteGate {
public:
    void Pass() {
        std::unique_lock<std::mutex> lock(m_lock);
        ++m_nEntered;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_bOpen; });
    }
    void WaitEntered(int n) {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [&] { return m_nEntered >= n; });
    }
    void Open() {
        std::lock_guard<std::mutex> lock(m_lock);
        m_bOpen = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_nEntered = 0;
    bool m_bOpen = false;
};

CBackupJob JobOf(CGStyle* style) {
    CBackupJob job;
    job.style = style;
    return job;
}

template <class T>
bool StillRunning(std::future<T>& f) {
    return f.wait_for(60ms) == std::future_status::timeout;
}

TEST(BackupWorkerTest, NewerSnapshotReplacesTheWaitingOneAndTakersWaitForTheWriter) {
    CWriteGate gate;
    std::mutex lock;
    std::vector<const CGStyle*> written;
    CBackupWorker worker([&](const CBackupJob& job) {
        gate.Pass();
        std::lock_guard<std::mutex> guard(lock);
        written.push_back(job.style);
        return std::string();
    });
    CGStyle a, b, c;
    worker.Submit(JobOf(&a));
    gate.WaitEntered(1);
    // Pushes faster than the writer: only the newest waits.
    worker.Submit(JobOf(&b));
    worker.Submit(JobOf(&c));
    EXPECT_EQ(worker.GetReplacedCount(), 1);
    worker.WaitFor(&b);  // dropped: nothing holds it

    auto takesWritten = std::async(std::launch::async, [&] { worker.WaitFor(&a); });
    auto takesWaiting = std::async(std::launch::async, [&] { worker.WaitFor(&c); });
    EXPECT_TRUE(StillRunning(takesWritten));
    EXPECT_TRUE(StillRunning(takesWaiting));
    gate.Open();
    takesWritten.get();
    takesWaiting.get();  // returns once the waiting snapshot is written too
    worker.WaitIdle();
    EXPECT_EQ(written, (std::vector<const CGStyle*>{&a, &c}));
    EXPECT_EQ(worker.GetWrittenCount(), 2);
}

// A saved form's job names no style: the waits for the worker to be idle
// still hold until it is written, while a taker of any style goes on.
TEST(BackupWorkerTest, ASavedFormInWritingHoldsTheIdleWait) {
    CWriteGate gate;
    int writes = 0;
    CBackupWorker worker([&](const CBackupJob& job) {
        gate.Pass();
        if (job.savedForm) ++writes;
        return std::string();
    });
    CBackupJob job;
    job.savedForm = CSavedForm::Cut({1, 2, 3}, {}, nullptr);
    worker.Submit(job);
    gate.WaitEntered(1);
    CGStyle other;
    worker.WaitFor(&other);
    auto idle = std::async(std::launch::async, [&] { worker.WaitIdle(); });
    EXPECT_TRUE(StillRunning(idle));
    gate.Open();
    idle.get();
    EXPECT_EQ(writes, 1);
}

TEST(BackupWorkerTest, StopWritesWhatRunsAndWaits) {
    CWriteGate gate;
    int writes = 0;
    CBackupWorker worker([&](const CBackupJob&) {
        gate.Pass();
        ++writes;
        return std::string();
    });
    CGStyle a, b;
    worker.Submit(JobOf(&a));
    gate.WaitEntered(1);
    worker.Submit(JobOf(&b));
    auto stopping = std::async(std::launch::async, [&] { worker.Stop(); });
    EXPECT_TRUE(StillRunning(stopping));
    gate.Open();
    stopping.get();
    EXPECT_EQ(writes, 2);
    // A later backup starts the thread again.
    worker.Submit(JobOf(&a));
    worker.WaitIdle();
    EXPECT_EQ(writes, 3);
}

TEST(BackupWorkerTest, ARunOfFailuresIsToldOnce) {
    std::vector<std::string> results = {"full", "full", "full", "", "again", "again"};
    std::size_t next = 0;
    CBackupWorker worker([&](const CBackupJob&) { return results[next++]; });
    CGStyle a;
    std::vector<std::string> told;
    for (std::size_t i = 0; i < results.size(); ++i) {
        worker.Submit(JobOf(&a));
        worker.WaitIdle();
        told.push_back(worker.TakeFailure());
    }
    EXPECT_EQ(told, (std::vector<std::string>{"full", "", "", "", "again", ""}));
    EXPECT_EQ(worker.GetFailedCount(), 5);
    EXPECT_EQ(worker.GetWrittenCount(), 1);
}

class DocumentBackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultSettings();
        g_AutoBackup = CAutoBackup();  // on, every step
        SetDataRootOverride(m_dir.Path("root"));
        std::filesystem::create_directories(m_dir.Path("root/Backup"));
        m_doc = std::make_unique<CDesignDoc>();
        m_doc->New();
    }
    void TearDown() override {
        m_doc.reset();
        SetDataRootOverride({});
    }
    // One edit as the frame makes it: the push, the change, and the backup
    // once the edit is finished.
    void Edit(const char* name) {
        m_doc->PushUndo();
        m_doc->GetStyle()->SetStyleName(name);
        m_doc->BackupAfterChange();
    }
    // The style name a backup file holds; empty when it does not open.
    std::string NameIn(const std::string& relative) {
        CDesignDoc reader;
        if (reader.Open(m_dir.Path(relative)) != 1) return {};
        return reader.GetStyle()->GetStyleName();
    }

    CTempDir m_dir;
    CTestCodec m_codec;
    CRecordingReporter m_reporter;
    std::unique_ptr<CDesignDoc> m_doc;
};

// The push writes nothing (the last backup holds the style before it); the
// backup of the change returns while its write runs, on a copy of its own, so
// editing and Undo go on meanwhile; the Undo's own backup follows it.
TEST_F(DocumentBackupTest, TheChangesBackupReturnsWhileTheWriteRunsAndEditingGoesOn) {
    CWriteGate gate;
    m_codec.m_onWrite = [&](CArchive&) { gate.Pass(); };
    m_doc->GetStyle()->SetStyleName("before");
    m_doc->PushUndo();
    EXPECT_EQ(m_doc->GetBackupWorker().GetWrittenCount() + m_doc->GetBackupWorker().GetFailedCount(), 0);
    m_doc->GetStyle()->SetStyleName("one");
    m_doc->BackupAfterChange();  // returns with the write held
    gate.WaitEntered(1);
    m_doc->GetStyle()->SetStyleName("two");

    auto undo = std::async(std::launch::async, [&] { return m_doc->Undo(); });
    EXPECT_EQ(undo.get(), 1);
    EXPECT_EQ(m_doc->GetStyle()->GetStyleName(), "before");
    EXPECT_TRUE(m_doc->IsStepBackupDue());
    m_doc->BackupAfterChange();
    gate.Open();
    m_doc->WaitForBackups();
    m_codec.m_onWrite = nullptr;
    EXPECT_EQ(NameIn("root/Backup/0.bak"), "one");
    EXPECT_EQ(NameIn("root/Backup/1.bak"), "before");
    EXPECT_EQ(m_reporter.Count(), 0u);
}

TEST_F(DocumentBackupTest, ClosingWaitsForTheWriteInProgressAndTheWaitingOne) {
    CWriteGate gate;
    m_codec.m_onWrite = [&](CArchive&) { gate.Pass(); };
    Edit("one");
    gate.WaitEntered(1);
    Edit("two");

    auto closing = std::async(std::launch::async, [&] { m_doc.reset(); });
    EXPECT_TRUE(StillRunning(closing));
    gate.Open();
    closing.get();
    m_codec.m_onWrite = nullptr;
    EXPECT_EQ(NameIn("root/Backup/0.bak"), "one");
    EXPECT_EQ(NameIn("root/Backup/1.bak"), "two");
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path("root/Backup/1.tmp")));
    CRestoreIndex index;
    index.Read(GetRestoreIndexPath());
    EXPECT_EQ(index.m_entries.size(), 2u);
}

TEST_F(DocumentBackupTest, FailedBackupsAreToldOnceAndTheLastWholeBackupStays) {
    m_doc->SetPathName(m_dir.Path("shirt.gtz"), false);
    Edit("good");
    m_doc->WaitForBackups();
    ASSERT_EQ(NameIn("shirt.bak"), "good");

    // No space left: every step fails; the user hears of it once.
    m_codec.m_onWrite = [](CArchive&) { throw CFileException(CFileException::diskFull, "shirt.tmp", ENOSPC); };
    for (const char* name : {"bad 1", "bad 2", "bad 3"}) {
        Edit(name);
        m_doc->WaitForBackups();
    }
    m_doc->ReportBackupFailure();
    ASSERT_EQ(m_reporter.Count(), 1u);
    EXPECT_EQ(m_reporter.Last().text, "保存文件出现错误！\n磁盘已满。");
    m_codec.m_onWrite = nullptr;
    EXPECT_EQ(NameIn("shirt.bak"), "good");
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path("shirt.tmp")));
    EXPECT_EQ(m_doc->GetUndoList().GetCount(), 4);  // editing went on

    // A backup that works ends the run; a folder that cannot take the file
    // starts a new one, told again (at the next Undo).
    Edit("bad 3");
    m_doc->WaitForBackups();
    m_doc->SetPathName("", false);
    std::filesystem::remove_all(m_dir.Path("root/Backup"));
    Edit("bad 3");
    m_doc->WaitForBackups();
    EXPECT_EQ(m_doc->Undo(), 1);
    ASSERT_EQ(m_reporter.Count(), 2u);
    EXPECT_EQ(m_reporter.Last().text, "保存文件错误!");
    EXPECT_EQ(NameIn("shirt.bak"), "bad 3");
}

}  // namespace
