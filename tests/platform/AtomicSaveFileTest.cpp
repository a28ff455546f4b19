// The atomic save against what it finds on the disk: a symbolic link, a
// read-only file, a file of another group, stale temporary files of killed
// saves.
#include "platform/File.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

void SaveBytes(const std::string& path, const std::string& bytes) {
    CAtomicSaveFile save(path);
    save.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    save.Commit();
}

std::set<std::string> Entries(const CTempDir& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Root()))
        names.insert(entry.path().filename().string());
    return names;
}

// The id of a process that has ended and been reaped.
pid_t DeadPid() {
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

}  // namespace

TEST(AtomicSaveFileTest, SaveThroughALinkWritesTheFileItPointsTo) {
    CTempDir dir;
    std::filesystem::create_directory(dir.Path("real"));
    dir.WriteFile("real/coat.gtz", "old");
    std::filesystem::create_symlink("real/coat.gtz", dir.Path("coat.gtz"));
    SaveBytes(dir.Path("coat.gtz"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("coat.gtz")));
    EXPECT_EQ(dir.ReadFile("real/coat.gtz"), "new");
    // The temporary file was made beside the target, and is gone.
    EXPECT_EQ(Entries(dir), (std::set<std::string>{"coat.gtz", "real"}));
    EXPECT_EQ(std::filesystem::directory_iterator(dir.Path("real"))->path().filename(), "coat.gtz");
}

TEST(AtomicSaveFileTest, ReadOnlyFileIsRefusedAndKept) {
    // Judged by the mode bits, so a save as root is refused as well.
    CTempDir dir;
    dir.WriteFile("coat.gtz", "old");
    chmod(dir.Path("coat.gtz").c_str(), 0444);
    try {
        CAtomicSaveFile save(dir.Path("coat.gtz"));
        ADD_FAILURE() << "a read-only file was opened for a save";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    }
    EXPECT_EQ(dir.ReadFile("coat.gtz"), "old");
    EXPECT_EQ(Entries(dir), std::set<std::string>{"coat.gtz"});
    // Through a link too.
    std::filesystem::create_symlink("coat.gtz", dir.Path("link.gtz"));
    EXPECT_THROW(CAtomicSaveFile(dir.Path("link.gtz")), CFileException);
    EXPECT_EQ(dir.ReadFile("coat.gtz"), "old");
}

TEST(AtomicSaveFileTest, ReplacedFileKeepsModeAndGroup) {
    CTempDir dir;
    dir.WriteFile("coat.gtz", "old");
    ASSERT_EQ(chmod(dir.Path("coat.gtz").c_str(), 0640), 0);
    // A group other than the process's own: any as root, else a supplementary one.
    gid_t group = getegid();
    if (geteuid() == 0) {
        group = getegid() + 4242;
    } else {
        gid_t groups[64];
        int n = getgroups(64, groups);
        for (int i = 0; i < n; ++i)
            if (groups[i] != getegid()) group = groups[i];
    }
    const bool otherGroup = group != getegid() && chown(dir.Path("coat.gtz").c_str(), -1, group) == 0;
    SaveBytes(dir.Path("coat.gtz"), "new");
    struct stat st;
    ASSERT_EQ(stat(dir.Path("coat.gtz").c_str(), &st), 0);
    EXPECT_EQ(dir.ReadFile("coat.gtz"), "new");
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (otherGroup) EXPECT_EQ(st.st_gid, group);
    else std::cout << "[ note ] no second group to test with\n";
}

TEST(AtomicSaveFileTest, StaleTemporaryFilesOfDeadProcessesAreRemoved) {
    CTempDir dir;
    dir.WriteFile("coat.gtz", "old");
    const std::string dead = std::to_string(DeadPid());
    const std::string live = std::to_string(getppid());
    const std::string stale = ".coat.gtz.tmp-" + dead + "-3";
    const std::set<std::string> kept = {
        ".coat.gtz.tmp-" + live + "-0",     // a save running in another process
        ".pants.gtz.tmp-" + dead + "-0",    // another file's
        ".coat.gtz.tmp-" + dead + "-x",     // not our pattern
        ".coat.gtz.tmp-" + dead,            // nor this
        "coat.gtz.tmp-" + dead + "-0",      // nor this
    };
    dir.WriteFile(stale, std::string(1000, 'x'));
    for (const std::string& name : kept) dir.WriteFile(name, "keep");
    SaveBytes(dir.Path("coat.gtz"), "new");
    std::set<std::string> expected = kept;
    expected.insert("coat.gtz");
    EXPECT_EQ(Entries(dir), expected);
    EXPECT_EQ(dir.ReadFile("coat.gtz"), "new");
}

// A held file reads the bytes of the file opened, at any offset and without
// moving the opened file's position, through a save renamed over its path and
// a deletion; a read past its end fails; a file in memory holds nothing.
TEST(HeldFileTest, ReadsTheOpenedBytesWhateverBecomesOfThePath) {
    CTempDir dir;
    const std::string path = dir.Path("style.gtz");
    SaveBytes(path, "0123456789");
    CFile file(path, CFile::modeRead);
    char first[3] = {};
    ASSERT_EQ(file.Read(first, 2), 2u);
    const std::shared_ptr<const CHeldFile> held = file.Hold();
    ASSERT_TRUE(held);
    file.Close();  // the held descriptor is its own
    const auto readAt = [&](ULONGLONG at, std::size_t count) {
        std::string bytes(count, '\0');
        return held->ReadAt(at, bytes.data(), count) ? bytes : std::string("failed");
    };
    EXPECT_EQ(readAt(6, 3), "678");
    EXPECT_EQ(readAt(0, 10), "0123456789");
    EXPECT_EQ(readAt(0, 0), "");
    SaveBytes(path, "abcdefghijklmnop");
    EXPECT_EQ(readAt(2, 4), "2345");
    std::filesystem::remove(path);
    EXPECT_EQ(readAt(8, 2), "89");
    EXPECT_EQ(readAt(8, 3), "failed");
    EXPECT_EQ(readAt(11, 1), "failed");
    EXPECT_EQ(readAt(~ULONGLONG{0} - 1, 1), "failed");

    SaveBytes(path, "0123");
    CFile again(path, CFile::modeRead);
    const std::shared_ptr<const CHeldFile> second = again.Hold();
    char byte = 0;
    ASSERT_TRUE(second && second->ReadAt(3, &byte, 1));
    EXPECT_EQ(again.GetPosition(), 0u);
    EXPECT_FALSE(CMemFile(std::vector<BYTE>{1, 2, 3}).Hold());
}
