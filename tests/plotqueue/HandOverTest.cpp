// Single instance and hand-over: the lock, the socket protocol with its limits, what
// the running instance accepts from a hand-over, and a real second start of the
// program handing its file to this test acting as the running instance.
#include "TestSupport.h"

#include "plotqueue/HandOver.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <cstring>
#include <filesystem>
#include <future>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Makes the folder that holds the lock and the socket, open to its owner only. The result of mkdir
// is not looked at; a failure shows up later, when Claim is asserted.
std::string PrivateFolder(const CTempRoot& root) {
    const std::string folder = root.Path() + "spindrel";
    mkdir(folder.c_str(), 0700);
    return folder;
}

// Serves hand-overs until the future is ready.
template <typename T>
T ServeWhile(CHandOverServer& server, std::future<T>& client,
             const std::function<void(const std::string&)>& receive) {
    // The sender blocks until it is answered, so it runs in its own thread while this one serves.
    // The future must come from std::launch::async: a deferred one never reports ready and this
    // loop would not end.
    while (client.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        pollfd pfd{server.ListenFd(), POLLIN, 0};
        // The short poll lets the loop look at the future again every 10 ms. A sender that ends
        // without connecting, as with a path that is too long, would otherwise leave the test
        // waiting for a connection.
        if (poll(&pfd, 1, 10) > 0) server.ServeOne(receive, 200);
    }
    return client.get();
}

TEST(HandOver, OnlyOneInstanceHoldsTheLock) {
    CTempRoot root;
    const std::string folder = PrivateFolder(root);
    std::unique_ptr<CHandOverServer> first = CHandOverServer::Claim(folder);
    ASSERT_TRUE(first);
    // The lock also holds against a second claim from the same process, so the test needs no other
    // program here.
    EXPECT_FALSE(CHandOverServer::Claim(folder));
    // Before the window listens, a second start finds nobody and ends without effect.
    EXPECT_EQ(SendHandOver(folder, "/x.plt", 500), EHandOver::NoInstance);
    // Destroying the server gives the lock back; the next claim on the same folder then succeeds.
    first.reset();
    EXPECT_TRUE(CHandOverServer::Claim(folder));
}

TEST(HandOver, PathArrivesAndTheSenderWaitsUntilItIsQueued) {
    CTempRoot root;
    const std::string folder = PrivateFolder(root);
    auto server = CHandOverServer::Claim(folder);
    ASSERT_TRUE(server && server->Listen());
    struct Case {
        const char* name;
        std::string path;
        EHandOver result;
    };
    // The limit counts the leading slash: "/" and 518 letters make 519 bytes, the longest path
    // delivered. One letter more makes 520, which the sender reports as TooLong, and nothing
    // reaches the receiver. An empty path is a valid message, that of a start without a file.
    const Case cases[] = {
        {"spaces kept", "/a b/c d.plt", EHandOver::Delivered},
        {"plain start", "", EHandOver::Delivered},
        {"longest", "/" + std::string(518, 'p'), EHandOver::Delivered},
        {"too long", "/" + std::string(519, 'p'), EHandOver::TooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> received;
        bool queuedBeforeReply = false;
        auto client = std::async(std::launch::async, [&] { return SendHandOver(folder, c.path, 5000); });
        const EHandOver result = ServeWhile(*server, client, [&](const std::string& path) {
            // The pause gives a sender that does not wait for its answer the time to finish. Its
            // future would then be ready on the check below and queuedBeforeReply would stay
            // false.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            received.push_back(path);
            // This callback runs inside ServeOne on the test's own thread, so received and
            // queuedBeforeReply need no lock.
            queuedBeforeReply = client.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready;
        });
        EXPECT_EQ(result, c.result);
        if (c.result == EHandOver::Delivered) {
            EXPECT_EQ(received, std::vector<std::string>{c.path});
            EXPECT_TRUE(queuedBeforeReply);
        } else {
            EXPECT_TRUE(received.empty());
        }
    }
}

TEST(HandOver, MalformedRequestsAreDropped) {
    CTempRoot root;
    const std::string folder = PrivateFolder(root);
    auto server = CHandOverServer::Claim(folder);
    ASSERT_TRUE(server && server->Listen());
    // Connects without SendHandOver, so that the test can send what that function would not. The
    // connection waits in the listening socket's queue until ServeOne takes it, which is why
    // client and server can take turns in one thread here.
    const auto connectRaw = [&] {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = folder + "/spindrel.sock";
        // The extra byte copies the terminating zero. sun_path is a small fixed array, so the
        // temporary folder's path has to stay short.
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        return fd;
    };
    int received = 0;
    const auto receive = [&](const std::string&) { ++received; };

    int longer = connectRaw();  // 600 bytes and no terminating zero
    const std::string flood(600, 'x');
    EXPECT_EQ(send(longer, flood.data(), flood.size(), MSG_NOSIGNAL), 600);
    server->ServeOne(receive, 200);
    char ack = 0;
    // Both ways a dropped connection can look are accepted: 0 for an orderly close and -1 for a
    // reset, which may come when the server closes with bytes unread. Only a byte received counts
    // as an answer.
    EXPECT_LE(read(longer, &ack, 1), 0) << "an over-long request was answered";
    close(longer);

    int silent = connectRaw();  // sends nothing: the server gives up
    server->ServeOne(receive, 50);
    close(silent);
    EXPECT_EQ(received, 0);
}

class RemoteFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The file inside brings the Data folder into being before the settings name it, since the
        // data folder rule accepts only a folder that exists. All this must be in place before
        // OnInitDialog.
        m_root.Make("Data/keep", "");
        m_root.Make("Plotter.ini", "COM1\n9600,8,0,0\n0,0,0\n" + m_root.Path() + "Data/\n");
        m_pDlg = std::make_unique<CSpindrelDlg>(m_root.Paths(), m_ui, QuickTimings());
        m_pDlg->OnInitDialog();
    }
    CTempRoot m_root;
    CScriptUi m_ui;
    // Declared last so that it is destroyed first: the dialog works with m_ui and with files under
    // m_root.
    std::unique_ptr<CSpindrelDlg> m_pDlg;
};

TEST_F(RemoteFileTest, AcceptsOnlyExistingFilesAndDeletesOnlyWatchedOnes) {
    const std::string inPlot = m_root.Make("Plot/a.plt", "A");
    const std::string inData = m_root.Make("Data/b.dat", "B");
    const std::string outside = m_root.Make("elsewhere/c plot.plt", "C");
    const std::string locked = m_root.Make("elsewhere/locked.plt", "L");
    // An flock lock belongs to this one opening of the file, so it also stands against another
    // opening in the same process. It lasts until lockFd is closed after the loop.
    int lockFd = open(locked.c_str(), O_RDONLY);
    ASSERT_EQ(flock(lockFd, LOCK_EX), 0);
    const std::string rejected[] = {
        m_root.Path() + "Data",           // a directory
        m_root.Path() + "missing.plt",    // no such file
        "elsewhere/c plot.plt",           // not absolute
        "\"" + outside + "\"",            // quotes are part of the name
        locked,                           // still being written
        "/dev/null",                      // not a regular file
    };
    for (const std::string& path : rejected) {
        SCOPED_TRACE(path);
        m_pDlg->OnRemoteFile(path);
        EXPECT_TRUE(m_pDlg->QueueSnapshot().empty());
    }
    close(lockFd);

    // Four hand-overs give three items: the last names a.plt again, differing only in letter case,
    // and is not queued twice. The files in Plot and Data are marked for deletion after sending.
    m_pDlg->OnRemoteFile(inPlot);
    m_pDlg->OnRemoteFile(inData);  // no extension test for hand-overs
    m_pDlg->OnRemoteFile(outside);
    m_pDlg->OnRemoteFile(m_root.Path() + "PLOT/A.PLT");  // the same name in other letter case
    const std::vector<CQueueItem> items = m_pDlg->QueueSnapshot();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].m_strFileName, inPlot);
    EXPECT_EQ(items[0].m_bDeleteAfterSend, 1);
    EXPECT_EQ(items[1].m_bDeleteAfterSend, 1);
    EXPECT_EQ(items[2].m_strFileName, outside);
    EXPECT_EQ(items[2].m_bDeleteAfterSend, 0) << "a file outside the watched folders is the user's";

    // An empty path is what a start without a file sends: the window is activated once and the
    // queue stays as it was.
    m_pDlg->OnRemoteFile("");
    EXPECT_EQ(m_ui.m_nActivated, 1);
    EXPECT_EQ(m_pDlg->QueueSnapshot().size(), 3u);
}

// The program beside this test, started a second time.
std::string ProgramPath() {
    // The link leads to the running test binary itself, so the program is found whatever the
    // working directory is.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "spindrel").string();
}

// Starts the program and blocks until it ends, so callers run it in a second thread while they
// serve its request. Returns the exit code, or -1 when it could not be started or did not exit
// normally.
int RunSecondStart(const std::string& runtimeDir, const std::vector<std::string>& args) {
    std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + runtimeDir, "QT_QPA_PLATFORM=offscreen"};
    // An inherited XDG_RUNTIME_DIR is left out, so that the child has only the test's value; 16 is
    // the length of the name with its equals sign.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0) env.push_back(*e);
    // These arrays point into the strings of env, program and copies. Those must be complete
    // before the pointers are taken, because a growing vector moves its strings. Each array ends
    // with a null pointer, as posix_spawn requires.
    std::vector<char*> envp, argv;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = ProgramPath();
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(RemoteFileTest, SecondStartOfTheProgramHandsItsFileOver) {
    // The test program depends on the queue program: missing, it is a broken build.
    ASSERT_EQ(access(ProgramPath().c_str(), X_OK), 0) << ProgramPath() << " is not built";
    const std::string runtime = m_root.Path() + "run";
    mkdir(runtime.c_str(), 0700);
    // The child gets runtime as its XDG_RUNTIME_DIR, so the lock and socket must lie in the
    // spindrel folder below it. With the lock held here, the child finds an instance running and
    // hands over its file.
    const std::string folder = runtime + "/spindrel";
    mkdir(folder.c_str(), 0700);
    auto server = CHandOverServer::Claim(folder);
    ASSERT_TRUE(server && server->Listen());
    const std::string file = m_root.Make("Plot/with space.plt", "IN;");
    const auto receive = [&](const std::string& path) { m_pDlg->OnRemoteFile(path); };

    auto withFile = std::async(std::launch::async, [&] { return RunSecondStart(runtime, {file}); });
    EXPECT_EQ(ServeWhile(*server, withFile, receive), 0);
    ASSERT_EQ(m_pDlg->QueueSnapshot().size(), 1u);
    EXPECT_EQ(m_pDlg->QueueSnapshot()[0].m_strFileName, file);
    EXPECT_EQ(m_pDlg->QueueSnapshot()[0].m_bDeleteAfterSend, 1);

    auto plain = std::async(std::launch::async, [&] { return RunSecondStart(runtime, {}); });
    EXPECT_EQ(ServeWhile(*server, plain, receive), 0);
    EXPECT_EQ(m_ui.m_nActivated, 1);

    // The hand-over itself succeeds, so the program exits with 0 even for a directory. The
    // receiving dialog is what turns it away, and the queue keeps its one item.
    auto directory = std::async(std::launch::async, [&] { return RunSecondStart(runtime, {m_root.Path() + "Data"}); });
    EXPECT_EQ(ServeWhile(*server, directory, receive), 0);
    EXPECT_EQ(m_pDlg->QueueSnapshot().size(), 1u);
}

}  // namespace
