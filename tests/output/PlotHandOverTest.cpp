// The hand-over of plot files to the plot queue, in a scratch folder.
#include "output/DevicePlotJob.h"
#include "output/PlotHandOver.h"
#include "plotqueue/PlotFile.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Gives the bare names of everything in the scratch folder. A set is used because directory
// iteration has no fixed order; comparing the whole set also catches files that should have gone,
// not just ones that are missing.
std::set<std::string> Names(const CTempDir& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Root()))
        names.insert(entry.path().filename().string());
    return names;
}

// True when another open file description can take the exclusive lock.
bool Unlocked(const std::string& path) {
    // flock belongs to the open file description, not to the process, so opening the path again
    // here conflicts with a lock held by another object in this same test.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened also counts as not unlocked, so callers check first that it
    // exists.
    if (fd < 0) return false;
    // LOCK_NB makes a held lock fail at once; without it the test would wait for ever on its own
    // lock.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}
}  // namespace

// Follows one plot through its two states: open under the part name, where the queue must leave it
// alone, and committed under the final name, where the queue must be able to open it.
TEST(PlotHandOver, WritesUnderItsPartNameThenRenames) {
    CTempDir dir;
    CPlotHandOverFile file;
    ASSERT_TRUE(file.CreateInFolder(dir.Root().string(), "t"));
    file.Write("IN;");
    EXPECT_EQ(Names(dir), std::set<std::string>{"t.plt.part"});
    EXPECT_FALSE(Unlocked(dir.Path("t.plt.part")));
    // The queue's scan neither takes the part name nor could lock it.
    EXPECT_FALSE(IsPlotFileName("t.plt.part"));
    EXPECT_FALSE(TestOpenPlotFile(dir.Path("t.plt.part")));
    // Written after the failed probes above, so the final content "IN;PG;" also shows that they
    // did not disturb the writer.
    file.Write("PG;");
    ASSERT_TRUE(file.Commit()) << file.GetErrorText();
    EXPECT_EQ(Names(dir), std::set<std::string>{"t.plt"});
    EXPECT_EQ(dir.ReadFile("t.plt"), "IN;PG;");
    EXPECT_TRUE(IsPlotFileName("t.plt"));
    // The writer object is still in scope here, so the plot has to be open to the queue from
    // Commit on, not only once the destructor has run.
    EXPECT_TRUE(TestOpenPlotFile(dir.Path("t.plt")));
    EXPECT_EQ(file.GetPath(), dir.Path("t.plt"));
}

// The number goes up until neither the plot name nor its part name is present, compared without
// regard to case. With "t.plt" and "T1.plt" there, both the plain name and number 1 are taken,
// which leaves "t2.plt".
TEST(PlotHandOver, TakenNamesInAnyCaseGetTheNextNumber) {
    struct Case {
        const char* name;
        std::vector<std::string> present;
        const char* want;
    } cases[] = {
        {"free", {}, "t.plt"},
        {"t.plt taken", {"t.plt"}, "t1.plt"},
        {"T.PLT taken", {"T.PLT"}, "t1.plt"},
        {"a plot still written", {"t.plt.part"}, "t1.plt"},
        {"two taken", {"t.plt", "T1.plt"}, "t2.plt"},
        {"other names do not count", {"t.dat", "tt.plt"}, "t.plt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTempDir dir;
        for (const std::string& name : c.present) dir.WriteFile(name, "old");
        CPlotHandOverFile file;
        ASSERT_TRUE(file.CreateInFolder(dir.Root().string(), "t"));
        // Nothing was written, so this also shows that an empty plot commits.
        ASSERT_TRUE(file.Commit());
        EXPECT_EQ(file.GetPath(), dir.Path(c.want));
        // The files that were there first must keep their content, including those whose names
        // differ only in case.
        for (const std::string& name : c.present) EXPECT_EQ(dir.ReadFile(name), "old");
    }
}

// The name is free at CreateInFolder and taken by the time of Commit, so Commit has to look again
// and move on to the next number.
TEST(PlotHandOver, ANameTakenMeanwhileIsNotReplaced) {
    CTempDir dir;
    CPlotHandOverFile file;
    ASSERT_TRUE(file.CreateInFolder(dir.Root().string(), "t"));
    file.Write("new");
    dir.WriteFile("t.plt", "theirs");  // another writer finished first
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(dir.ReadFile("t.plt"), "theirs");
    // The path can change in Commit, so the name to pass on is the one read afterwards.
    EXPECT_EQ(file.GetPath(), dir.Path("t1.plt"));
    EXPECT_EQ(dir.ReadFile("t1.plt"), "new");
}

TEST(PlotHandOver, AnAbandonedPlotLeavesNothing) {
    CTempDir dir;
    {
        // The inner block ends the object's life without a Commit, so its destructor has to remove
        // the part file before the folder is listed.
        CPlotHandOverFile file;
        ASSERT_TRUE(file.CreateInFolder(dir.Root().string(), "t"));
        file.Write("half");
    }
    EXPECT_TRUE(Names(dir).empty());
}

TEST(PlotHandOver, AWriterFailingMidFileLeavesNothing) {
    CTempDir dir;
    // The size limit and the ignored signal apply to a whole process, and a lowered hard limit
    // cannot normally be raised again, so a child process takes them on.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A file-size limit makes the write fail part-way (EFBIG, not SIGXFSZ).
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        CPlotHandOverFile file;
        if (!file.CreateInFolder(dir.Root().string(), "t")) ::_exit(2);
        // 100 writes of 100 bytes make 10000 bytes, well over the limit of 4096. The loop goes on
        // after the failure, so later writes must put up with a failed file.
        for (int i = 0; i < 100; ++i) file.Write(std::string(100, 'x'));
        // The child leaves through _exit, which runs no destructors, so the part file must already
        // be gone when Commit returns. Exit code 2 means the file could not be created, 1 that the
        // failure was not reported properly.
        const bool committed = file.Commit();
        ::_exit(!committed && file.HasFailed() && !file.GetErrorText().empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Tells a normal exit from death by a signal; only a normal exit has a meaningful exit code.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(Names(dir).empty());
}

TEST(PlotHandOver, AnOwnTargetIsReplacedOnlyWhenNotBeingSent) {
    CTempDir dir;
    dir.WriteFile("out.plt", "old");
    {
        // The queue sends under a shared lock.
        CPlotFile sending;
        // Stays open to the end of the block, so its shared lock is held while CreateAt tries the
        // same path.
        ASSERT_EQ(sending.Open(dir.Path("out.plt")), CPlotFile::Opened);
        CPlotHandOverFile file;
        EXPECT_FALSE(file.CreateAt(dir.Path("out.plt")));
        EXPECT_FALSE(file.GetErrorText().empty());
    }
    // A refused CreateAt must leave the old plot as it was and no part file beside it.
    EXPECT_EQ(dir.ReadFile("out.plt"), "old");
    EXPECT_EQ(Names(dir), std::set<std::string>{"out.plt"});
    // Unlike CreateInFolder, which passes over a name with a part file, CreateAt takes the stale
    // one over. Its old content must go too: "new" written over "stale" without truncation would
    // read "newle".
    dir.WriteFile("out.plt.part", "stale");  // left by a writer that died
    CPlotHandOverFile file;
    ASSERT_TRUE(file.CreateAt(dir.Path("out.plt"))) << file.GetErrorText();
    file.Write("new");
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(dir.ReadFile("out.plt"), "new");
    EXPECT_EQ(Names(dir), std::set<std::string>{"out.plt"});
}

TEST(PlotHandOver, TheJobNamesItsFileAndCompletesItAtTheLastPage) {
    CTempDir dir;
    dir.WriteFile("Drawing.plt", "old");
    CPlotSettings s;
    s.m_strDriverName = "HPGL_VL_MJ";
    s.m_nPaperWidth = 100;
    s.m_nPaperLength = 100;
    s.m_strOutputFolder = dir.Root().string() + "/";
    CPlotRequest r;
    // 150 mm on paper 100 mm long takes two pages. At 40 units a millimetre the first advances
    // 4000 units and the second the remaining 50 mm, 2000 units, as the expected output below
    // shows.
    r.m_dExtentX = 150;
    r.m_dExtentY = 50;
    r.m_strName = "Drawing";
    CDevicePlotJob job(s, r);
    ASSERT_EQ(job.GetError(), EPlotJobError::None) << job.GetErrorText();
    EXPECT_EQ(job.GetOutputPath(), dir.Path("Drawing1.plt"));
    job.BeginPage(1);
    job.EndPage();
    // One of two pages is done, so the plot still has its part name. The second EndPage completes
    // it with no further call.
    EXPECT_EQ(Names(dir), (std::set<std::string>{"Drawing.plt", "Drawing1.plt.part"}));
    job.BeginPage(1);
    job.EndPage();
    EXPECT_EQ(job.GetError(), EPlotJobError::None);
    EXPECT_EQ(Names(dir), (std::set<std::string>{"Drawing.plt", "Drawing1.plt"}));
    EXPECT_EQ(dir.ReadFile("Drawing1.plt"), "IN;PU4000,0;PG;IN;PU0,0;PU2000,0;PG;");
    // A job ended before its last page leaves no file.
    {
        CDevicePlotJob abandoned(s, r);
        // Both earlier names are taken by now, so this job gets number 2. Leaving the block after
        // one begun page drops its part file.
        EXPECT_EQ(abandoned.GetOutputPath(), dir.Path("Drawing2.plt"));
        abandoned.BeginPage(1);
    }
    EXPECT_EQ(Names(dir), (std::set<std::string>{"Drawing.plt", "Drawing1.plt"}));
}

TEST(PlotHandOver, NetworkSharesCarryTheComputerName) {
    CTempDir dir;
    CPlotSettings s;
    s.m_strDriverName = "HPGL_VL";
    // The extra slash makes the path look like a network share, while Linux still resolves it to
    // the scratch folder, so the job can really create its file there.
    s.m_strOutputFolder = "/" + dir.Root().string() + "/";
    CPlotRequest r;
    r.m_dExtentX = 10;
    r.m_dExtentY = 10;
    r.m_strName = "Drawing";
    CDevicePlotJob job(s, r);
    ASSERT_EQ(job.GetError(), EPlotJobError::None) << job.GetErrorText();
    // The zeroed buffer and the size less one keep a terminator at the end even if the host name
    // is cut short.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    EXPECT_EQ(job.GetOutputPath(), "/" + dir.Root().string() + "//[" + host + "] Drawing.plt");
}
