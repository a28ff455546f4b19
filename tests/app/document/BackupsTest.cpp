// Per-step backups: slot rotation in both naming modes, the recovery index
// and its damaged forms, failures that must leave the old backup, the lock
// between processes and the fixed-folder rule.
#include "app/document/Backups.h"

#include "platform/AppFolders.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/RecordingReporter.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>

namespace {

class BackupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDataRootOverride(m_dir.Path("root"));
        std::filesystem::create_directories(m_dir.Path("root/Backup"));
    }
    void TearDown() override { SetDataRootOverride({}); }

    // A backup whose "style" is the text given.
    std::string Backup(const std::string& docPath, bool byStyleName, const std::string& content) {
        return WriteStepBackup(docPath, byStyleName, [&](const std::string& tmp) {
            m_dir.WriteFile(std::filesystem::relative(tmp, m_dir.Root()).string(), content);
            return true;
        });
    }
    std::string Slot(int i) { return m_dir.Path("root/Backup/" + std::to_string(i) + ".bak"); }
    std::vector<std::string> IndexPaths() {
        CRestoreIndex index;
        index.Read(GetRestoreIndexPath());
        std::vector<std::string> paths;
        for (const auto& e : index.m_entries) paths.push_back(e.m_strPath);
        return paths;
    }

    CTempDir m_dir;
    CRecordingReporter m_reporter;
};

TEST_F(BackupsTest, SlotsRollOverInBothModes) {
    // Slots are used with the style-name setting off, and with it on for a
    // document that has no name yet.
    for (bool byStyleName : {false, true}) {
        SCOPED_TRACE(byStyleName);
        std::filesystem::remove(GetRestoreIndexPath());
        for (int i = 0; i < 25; ++i) {
            const std::string path = Backup(byStyleName ? "" : m_dir.Path("shirt.gtz"), byStyleName,
                                            "step " + std::to_string(i));
            EXPECT_EQ(path, Slot(i % 20)) << i;
        }
        auto paths = IndexPaths();
        ASSERT_EQ(paths.size(), 20u);
        // Newest first: 4, 3, 2, 1, 0, 19, 18, ..., 5.
        for (int k = 0; k < 20; ++k) EXPECT_EQ(paths[static_cast<std::size_t>(k)], Slot((24 - k) % 20)) << k;
        EXPECT_EQ(m_dir.ReadFile("root/Backup/4.bak"), "step 24");
        EXPECT_EQ(m_dir.ReadFile("root/Backup/5.bak"), "step 5");
        EXPECT_FALSE(std::filesystem::exists(m_dir.Path("root/Backup/4.tmp")));
    }
    EXPECT_EQ(m_reporter.Count(), 0u);
}

TEST_F(BackupsTest, NamedDocumentBacksUpBesideItself) {
    const std::string doc = m_dir.Path("shirt.gtz");
    EXPECT_EQ(Backup(doc, true, "one"), m_dir.Path("shirt.bak"));
    EXPECT_EQ(Backup(doc, true, "two"), m_dir.Path("shirt.bak"));
    EXPECT_EQ(m_dir.ReadFile("shirt.bak"), "two");
    // The same path in another letter case is one entry.
    EXPECT_EQ(Backup(m_dir.Path("SHIRT.gtz"), true, "three"), m_dir.Path("SHIRT.bak"));
    EXPECT_EQ(IndexPaths(), std::vector<std::string>{m_dir.Path("SHIRT.bak")});
}

TEST_F(BackupsTest, TwentyOtherEntriesAndANewPathMakeTwentyOne) {
    CRestoreIndex index;
    for (int i = 0; i < 20; ++i) index.m_entries.push_back({"2026-1-1", "/elsewhere/style" + std::to_string(i) + ".bak"});
    ASSERT_TRUE(index.Write(GetRestoreIndexPath()));
    Backup(m_dir.Path("coat.gtz"), true, "x");
    auto paths = IndexPaths();
    ASSERT_EQ(paths.size(), 21u);
    EXPECT_EQ(paths.front(), m_dir.Path("coat.bak"));
    // And the next one goes back to 21: the oldest other entry falls out.
    Backup(m_dir.Path("vest.gtz"), true, "y");
    paths = IndexPaths();
    ASSERT_EQ(paths.size(), 21u);
    EXPECT_EQ(paths[0], m_dir.Path("vest.bak"));
    EXPECT_EQ(paths[1], m_dir.Path("coat.bak"));
    EXPECT_EQ(paths.back(), "/elsewhere/style18.bak");
}

TEST(RestoreIndexTest, NextSlotFromTheNewestEntry) {
    struct Case { const char* newest; int slot; } cases[] = {
        {"/data/Backup/19.bak", 0},   {"/data/Backup/0.bak", 1},      {"/data/Backup/7.bak", 8},
        {"/data/my.style/shirt.bak", 1},  // a name that is no number reads as 0
        {"/data/my.folder/noext", 0},      // no dot in the name
        {"/data/Backup/250.bak", 0},       // clamped to 19, then wraps
        {"C:\\old\\Backup\\3.bak", 4},     // entries written with backslashes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newest);
        CRestoreIndex index;
        index.m_entries.assign(20, CRestoreEntry{"2026-1-1", "/x/1.bak"});
        index.m_entries.front().m_strPath = c.newest;
        EXPECT_EQ(index.NextSlot(), c.slot);
    }
    CRestoreIndex few;
    few.m_entries.assign(3, CRestoreEntry{"d", "/x/Backup/17.bak"});
    EXPECT_EQ(few.NextSlot(), 3);
}

// The recovery list tells the points of one day apart by the time their
// files were written; a point whose file is gone shows the index's date.
TEST(RestoreIndexTest, ARecoveryPointShowsTheDateAndTimeItsFileWasWritten) {
    CTempDir dir;
    const struct {
        const char* file;  // empty: no file
        int hour, minute, second;
        const char* shown;
    } cases[] = {
        {"morning.bak", 9, 5, 7, "2026-3-4 09:05:07"},
        {"evening.bak", 17, 40, 30, "2026-3-4 17:40:30"},
        {"", 0, 0, 0, "2025-1-2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        CRestoreEntry entry{"2025-1-2", dir.Path("gone.bak")};
        if (*c.file) {
            dir.WriteFile(c.file, "style");
            entry.m_strPath = dir.Path(c.file);
            std::tm local{};
            local.tm_year = 2026 - 1900;
            local.tm_mon = 2;
            local.tm_mday = 4;
            local.tm_hour = c.hour;
            local.tm_min = c.minute;
            local.tm_sec = c.second;
            local.tm_isdst = -1;
            const std::time_t moment = std::mktime(&local);
            const struct timespec times[2] = {{moment, 0}, {moment, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, entry.m_strPath.c_str(), times, 0), 0);
        }
        EXPECT_EQ(RecoveryPointTime(entry), c.shown);
    }
}

TEST(RestoreIndexTest, RoundTripAndDamagedFiles) {
    CTempDir dir;
    const std::string path = dir.Path("Restore.dat");
    CRestoreIndex written;
    written.m_entries = {{"2026-12-16", "/home/u/款式/衬衫.bak"}, {"2026-1-2", "/tmp/Backup/0.bak"}};
    ASSERT_TRUE(written.Write(path));
    CRestoreIndex read;
    read.Read(path);
    EXPECT_EQ(read.m_entries, written.m_entries);

    const std::string good = dir.ReadFile("Restore.dat");
    auto withCount = [&](int count) {
        std::string bytes = good;
        std::memcpy(bytes.data(), &count, 4);
        return bytes;
    };
    struct Case { const char* what; std::string bytes; std::size_t entries; } cases[] = {
        {"missing", "", 0},
        // A damaged count word loses no entry the file holds.
        {"count beyond the bytes", withCount(0x7FFFFFFF), 2},
        {"count word all ones", withCount(-1), 2},
        {"count of zero", withCount(0), 0},
        {"count of one", withCount(1), 1},
        {"cut inside the second entry", good.substr(0, good.size() - 3), 1},
        {"short count", good.substr(0, 2), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path);
        if (!c.bytes.empty()) dir.WriteFile("Restore.dat", c.bytes);
        CRestoreIndex index;
        index.m_entries.push_back({"stale", "stale"});
        index.Read(path);
        ASSERT_EQ(index.m_entries.size(), c.entries);
        if (c.entries) {
            EXPECT_EQ(index.m_entries[0], written.m_entries[0]);
        }
    }

    // A count the writer never makes is capped: no more than 21 are taken.
    CRestoreIndex many;
    many.m_entries.assign(40, CRestoreEntry{"d", "p"});
    ASSERT_TRUE(many.Write(path));
    CRestoreIndex capped;
    capped.Read(path);
    EXPECT_EQ(capped.m_entries.size(), static_cast<std::size_t>(CRestoreIndex::kMaxEntries));
}

TEST_F(BackupsTest, FailedSaveOrRenameKeepsTheOldBackupAndIndex) {
    const std::string doc = m_dir.Path("shirt.gtz");
    Backup(doc, true, "good");
    const std::string indexBytes = m_dir.ReadFile("root/Restore.dat");

    // The save fails (it reports on its own): nothing changes.
    EXPECT_EQ(WriteStepBackup(doc, true, [](const std::string&) { return false; }), "");
    EXPECT_EQ(m_dir.ReadFile("shirt.bak"), "good");
    EXPECT_EQ(m_dir.ReadFile("root/Restore.dat"), indexBytes);

    // The rename fails: reported, the temporary file removed, not indexed.
    const std::string other = m_dir.Path("coat.gtz");
    std::filesystem::create_directories(m_dir.Path("coat.bak/inside"));
    EXPECT_EQ(Backup(other, true, "new"), "");
    ASSERT_EQ(m_reporter.Count(), 1u);
    EXPECT_EQ(m_reporter.Last().text.rfind("保存文件错误!", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path("coat.tmp")));
    EXPECT_EQ(m_dir.ReadFile("root/Restore.dat"), indexBytes);

    // Missing "Backup" folder: the save cannot create its file and fails.
    std::filesystem::remove_all(m_dir.Path("root/Backup"));
    EXPECT_EQ(WriteStepBackup("", true, [](const std::string& tmp) {
                  try {
                      CAtomicSaveFile f(tmp);
                      f.Commit();
                      return true;
                  } catch (const CFileException&) {
                      return false;
                  }
              }), "");
    EXPECT_EQ(m_dir.ReadFile("root/Restore.dat"), indexBytes);
}

TEST_F(BackupsTest, LockIsSharedBetweenProcessesAndFreedByACrash) {
    const std::string lockPath = GetBackupLockPath();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CBackupLock held(lockPath);
        char c = held.IsLocked() ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        for (;;) pause();
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    int fd = open(lockPath.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0);  // the other instance holds it
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    {
        CBackupLock mine(lockPath);  // a killed holder blocks no one
        EXPECT_TRUE(mine.IsLocked());
        EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0);
    }
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    close(fd);
    close(ready[0]);
    close(ready[1]);
}

// No lock file stays once a step's backup is written, nor once a holder lets
// go; a second instance waiting for the lock while the first removes its file
// then holds the lock on the file at the path, which a third instance's lock
// meets (were it the removed file's, the third would make a new one and
// both would write the slots and the index at once).
TEST_F(BackupsTest, NoLockFileStaysAndAWaiterTakesTheFileAtThePath) {
    const std::string lockPath = GetBackupLockPath();
    ASSERT_NE(Backup("", false, "step"), "");
    EXPECT_FALSE(std::filesystem::exists(lockPath)) << "left after a step";

    int held[2], go[2], taken[2];
    ASSERT_EQ(pipe(held), 0);
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(taken), 0);
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        {
            CBackupLock lock(lockPath);
            char c = lock.IsLocked() ? 'y' : 'n';
            (void)!write(held[1], &c, 1);
            (void)!read(go[0], &c, 1);
        }
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(held[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    const pid_t second = fork();
    ASSERT_GE(second, 0);
    if (second == 0) {
        CBackupLock lock(lockPath);  // waits for the first
        char answer = lock.IsLocked() ? 'y' : 'n';
        (void)!write(taken[1], &answer, 1);
        for (;;) pause();
    }
    // The second waits on the first's file (a moment to open it and block).
    usleep(200 * 1000);
    (void)!write(go[1], "x", 1);
    waitpid(first, nullptr, 0);
    ASSERT_EQ(read(taken[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    // A third instance's lock meets the second's.
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(fd, 0);
    EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0) << "two instances hold the lock";
    close(fd);
    kill(second, SIGKILL);
    waitpid(second, nullptr, 0);
    for (int* p : {held, go, taken}) {
        close(p[0]);
        close(p[1]);
    }
}

TEST(FixedFolderTest, OnlyPathsBelowTheFixedFolder) {
    CRecordingReporter reporter;
    struct Case { bool fixedOnly; const char* folder; const char* path; bool allowed; } cases[] = {
        {false, "/work/", "/elsewhere/a.gtz", true},
        {true, "/work/", "/work/shirts/a.gtz", true},
        {true, "/work/", "/work/a.gtz", true},
        {true, "/Work/", "/work/shirts/a.gtz", false},  // letter case counts
        {true, "/work/", "/elsewhere/a.gtz", false},
        {true, "", "/anywhere/a.gtz", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        reporter.Clear();
        EXPECT_EQ(CheckFixedFolder(c.path, c.fixedOnly, c.folder), c.allowed);
        ASSERT_EQ(reporter.Count(), c.allowed ? 0u : 1u);
        if (!c.allowed) {
            EXPECT_EQ(reporter.Last().text, std::string("存盘目录与限定的目录不符!\r\n") + c.path + "\r\n" + c.folder);
        }
    }
}

}  // namespace
