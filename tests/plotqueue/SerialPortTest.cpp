// Serial ports through termios. A socat pseudo-terminal pair stands in for the cable:
// the program writes to one end, a peer in the test reads (or stops reading, or sends
// XOFF) at the other end, and socat's end can vanish like an unplugged adapter.
#include "TestSupport.h"

#include "plotqueue/CommSetupDlg.h"
#include "plotqueue/SpindrelStrings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// One socat process joining two pseudo-terminals, reachable through links a and b.
class CSocatPair {
public:
    explicit CSocatPair(const std::string& folder) : m_strA(folder + "a"), m_strB(folder + "b") {}
    ~CSocatPair() { Stop(); }

    bool Start() {
        const std::string a = "pty,raw,echo=0,link=" + m_strA;
        const std::string b = "pty,raw,echo=0,link=" + m_strB;
        char* argv[] = {const_cast<char*>("socat"), const_cast<char*>(a.c_str()),
                        const_cast<char*>(b.c_str()), nullptr};
        if (posix_spawnp(&m_pid, "socat", nullptr, nullptr, argv, environ) != 0) {
            m_pid = -1;
            return false;
        }
        for (int i = 0; i < 400; ++i) {
            if (FileExists(m_strA) && FileExists(m_strB)) return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
    void Stop() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    const std::string& A() const { return m_strA; }
    const std::string& B() const { return m_strB; }

private:
    std::string m_strA, m_strB;
    pid_t m_pid = -1;
};

// The plotter: reads end b on its own thread while reading is on.
class CPeer {
public:
    bool Open(const std::string& device) {
        m_fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_fd < 0) return false;
        termios tio {};
        tcgetattr(m_fd, &tio);
        cfmakeraw(&tio);
        tcsetattr(m_fd, TCSANOW, &tio);
        m_bRun = true;
        m_thread = std::thread([this] { Run(); });
        return true;
    }
    ~CPeer() { Close(); }
    void Close() {
        m_bRun = false;
        if (m_thread.joinable()) m_thread.join();
        if (m_fd >= 0) close(m_fd);
        m_fd = -1;
    }
    void SendByte(char c) { ASSERT_EQ(write(m_fd, &c, 1), 1); }
    std::string Received() {
        std::lock_guard guard(m_mutex);
        return m_strData;
    }
    std::atomic<bool> m_bReading{true};

private:
    void Run() {
        char buffer[4096];
        while (m_bRun) {
            if (!m_bReading) {
                std::this_thread::sleep_for(2ms);
                continue;
            }
            pollfd pfd{m_fd, POLLIN, 0};
            if (poll(&pfd, 1, 5) <= 0) continue;
            ssize_t n = read(m_fd, buffer, sizeof buffer);
            if (n > 0) {
                std::lock_guard guard(m_mutex);
                m_strData.append(buffer, static_cast<std::size_t>(n));
            }
        }
    }
    int m_fd = -1;
    std::atomic<bool> m_bRun{false};
    std::thread m_thread;
    std::mutex m_mutex;
    std::string m_strData;
};

std::string Pattern(std::size_t size, unsigned seed) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 131 + seed) >> 3);
    return data;
}

// Ticks the dialog's timer every few milliseconds and serves the sender until done.
bool RunUntil(CSpindrelDlg& dlg, const std::function<bool()>& done, int timeoutMs = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        dlg.OnTimer(CSpindrelDlg::IDT_SCAN);
        dlg.PumpSender(5);
    }
    return true;
}

class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pSocat = std::make_unique<CSocatPair>(m_root.Path());
        if (!m_pSocat->Start()) GTEST_SKIP() << "socat is not available";
    }
    CTempRoot m_root;
    std::unique_ptr<CSocatPair> m_pSocat;
};

TEST(SerialSettings, TermiosBlockForEachFrame) {
    struct Case {
        const char* name;
        CSerialSettings serial;
        tcflag_t cflagSet, cflagClear, iflagSet;
        speed_t speed;
    };
    const Case cases[] = {
        {"8N1 none", {9600, 8, 0, 0, 0, 0, 0}, CS8, PARENB | CSTOPB | CRTSCTS, 0, B9600},
        {"7 odd", {1200, 7, 1, 0, 0, 0, 0}, CS7 | PARENB | PARODD, CMSPAR, INPCK, B1200},
        {"7 even 2 stop", {19200, 7, 2, 2, 0, 0, 0}, CS7 | PARENB | CSTOPB, PARODD | CMSPAR, INPCK, B19200},
        {"mark", {115200, 7, 3, 0, 0, 0, 0}, PARENB | CMSPAR | PARODD, 0, INPCK, B115200},
        {"space", {57600, 6, 4, 0, 0, 0, 0}, CS6 | PARENB | CMSPAR, PARODD, INPCK, B57600},
        {"rts/cts and xon/xoff", {4800, 5, 0, 0, 1, 0, 1}, CS5 | CRTSCTS, PARENB, IXON | IXOFF, B4800},
        // The UART's second stop bit is half a bit long with 5-bit characters.
        {"5 bits 1.5 stop", {9600, 5, 0, 1, 0, 0, 0}, CSTOPB, CSIZE | PARENB, 0, B9600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        termios tio {};
        ASSERT_TRUE(ApplySerialSettings(&tio, c.serial));
        EXPECT_EQ(tio.c_cflag & c.cflagSet, c.cflagSet);
        EXPECT_EQ(tio.c_cflag & c.cflagClear, 0u);
        EXPECT_EQ(tio.c_iflag & c.iflagSet, c.iflagSet);
        EXPECT_EQ(cfgetospeed(&tio), c.speed);
        EXPECT_EQ(tio.c_cc[VSTART], 17);
        EXPECT_EQ(tio.c_cc[VSTOP], 19);
        EXPECT_EQ(tio.c_oflag & OPOST, 0u) << "plot data must pass unchanged";
    }
    const CSerialSettings refused[] = {{9600, 4, 0, 0, 0, 0, 0}, {9600, 8, 0, 1, 0, 0, 0}, {14400, 8, 0, 0, 0, 0, 0},
                                       {9600, 9, 0, 0, 0, 0, 0}, {9600, 8, 5, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0},
                                       {9600, 6, 0, 1, 0, 0, 0}, {9600, 7, 0, 1, 0, 0, 0}, {9600, 5, 0, 3, 0, 0, 0},
                                       {9600, 5, 0, -1, 0, 0, 0}};
    for (const CSerialSettings& serial : refused) {
        termios tio {};
        EXPECT_TRUE(SerialSettingsProblem(serial));
        EXPECT_FALSE(ApplySerialSettings(&tio, serial));
    }
}

TEST(SerialSettings, DtrDsrWaitsWhileDsrIsLow) {
    const CPortTimings timings{1, 30};
    int looks = 0;
    EXPECT_EQ(WaitForDsr([&] { return ++looks > 3; }, [] { return false; }, timings), CPlotPort::Done);
    EXPECT_EQ(looks, 4);
    EXPECT_EQ(WaitForDsr([] { return false; }, [] { return false; }, timings), CPlotPort::Failed);
    looks = 0;
    EXPECT_EQ(WaitForDsr([] { return false; }, [&] { return ++looks == 2; }, timings), CPlotPort::Stopped);
}

TEST(PortMap, NamesMapToDevices) {
    CTempRoot root;
    const std::string map = root.Make("SpindrelPorts.ini",
        "# comment\nCOM1 = /dev/ttyUSB0\nCOM2=relative/path\nLPT1=\n" + std::string(5000, 'x') + "\n");
    struct Case {
        const char* port;
        const char* device;
        int mapLine;  // 0: the default rule
    };
    const Case cases[] = {{"COM1", "/dev/ttyUSB0", 2}, {"COM2", "/dev/ttyS1", 0}, {"COM12", "/dev/ttyS11", 0},
                          {"LPT1", "/dev/lp0", 0},     {"LPT4", "/dev/lp3", 0},   {"LPT5", "", 0},
                          {"COM13", "", 0},            {"COM0", "", 0},           {"com1", "", 0},
                          {"", "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        const CPortDevice device = FindPortDevice(map, c.port);
        EXPECT_EQ(device.path, c.device);
        EXPECT_EQ(device.mapLine, c.mapLine);
    }
    EXPECT_EQ(FindPortDevice(root.Path() + "none.ini", "COM3").path, "/dev/ttyS2");
}

TEST_F(SerialPortTest, OpenAppliesSettingsAndHoldsThePortAlone) {
    // A pseudo-terminal keeps 8 data bits without parity whatever it is told; the
    // frame bits are checked on the termios block itself (SerialSettings above).
    const CSerialSettings serial{19200, 8, 0, 2, 1, 0, 1};
    CPortOpenResult opened = OpenDevicePort(m_pSocat->A(), true, serial, {});
    ASSERT_EQ(opened.m_eStatus, CPortOpenResult::Opened) << opened.m_strError;
    termios tio {};
    ASSERT_EQ(tcgetattr(opened.m_pPort->DeviceFd(), &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), B19200);
    EXPECT_EQ(tio.c_cflag & (CSTOPB | CRTSCTS), CSTOPB | CRTSCTS);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), IXON | IXOFF);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);

    CPortOpenResult second = OpenDevicePort(m_pSocat->A(), true, serial, {});
    EXPECT_EQ(second.m_eStatus, CPortOpenResult::Busy);
    CPortOpenResult missing = OpenDevicePort(m_root.Path() + "nothing", true, serial, {});
    EXPECT_EQ(missing.m_eStatus, CPortOpenResult::Failed);
    opened.m_pPort.reset();
    CPortOpenResult again = OpenDevicePort(m_pSocat->A(), true, serial, {});
    EXPECT_EQ(again.m_eStatus, CPortOpenResult::Opened) << again.m_strError;
}

// Every data bits and stop bits pair of the setup dialog, through the command: what
// OK refuses leaves "Plotter.ini" alone; what it takes is stored by its code and is
// the frame the queue opens the port with when the next file comes.
TEST_F(SerialPortTest, SetupTakesTheFramesTheLineCanSendAndTheQueueOpensThem) {
    m_root.Make("SpindrelPorts.ini", "COM1=" + m_pSocat->A() + "\n");
    const std::string before = "COM1\n9600,8,0,0\n0,0,0\n" + m_root.Path() + "Plot/\n";
    CPeer peer;
    ASSERT_TRUE(peer.Open(m_pSocat->B()));
    for (int bitsIndex = 0; bitsIndex < 5; ++bitsIndex) {
        for (int stop = 0; stop < 3; ++stop) {
            const int bits = bitsIndex + 4;
            SCOPED_TRACE(std::to_string(bits) + " data bits, stop code " + std::to_string(stop));
            const bool takes = bits != 4 && (stop != 1 || bits == 5);
            m_root.Make("Plotter.ini", before);
            CScriptUi ui;
            CSpindrelDlg dlg(m_root.Paths(), ui, QuickTimings());
            std::optional<CSerialSettings> openedWith;
            tcflag_t cflag = 0;
            dlg.SetPortOpener([&](const std::string&, const CSerialSettings& serial) {
                CPortOpenResult result = OpenDevicePort(m_pSocat->A(), true, serial, {});
                termios tio{};
                if (result.m_pPort && tcgetattr(result.m_pPort->DeviceFd(), &tio) == 0) cflag = tio.c_cflag;
                openedWith = serial;
                return result;
            });
            bool accepted = false;
            ui.m_fnCommSetup = [&](CCommSetupDlg& setup) {
                setup.OnInitDialog();
                setup.m_nDataBitsIndex = bitsIndex;
                setup.m_nStopBitsIndex = stop;
                return accepted = setup.OnOK(ui);
            };
            dlg.OnCommSetup();
            EXPECT_EQ(accepted, takes);
            if (!takes) {
                ASSERT_EQ(ui.m_messages.size(), 1u);
                EXPECT_EQ(ui.m_messages[0].m_strText, LoadSpindrelString(IDS_SERIAL_UNSUPPORTED));
                EXPECT_EQ(ReadWholeFile(m_root.Path() + "Plotter.ini"), before);
                continue;
            }
            EXPECT_TRUE(ui.m_messages.empty());
            EXPECT_EQ(ReadWholeFile(m_root.Path() + "Plotter.ini"), "COM1\n9600," + std::to_string(bits) + ",0," +
                                                                        std::to_string(stop) + "\n0,0,0\n" +
                                                                        m_root.Path() + "Plot/\n");
            const std::string data = Pattern(64, static_cast<unsigned>(bits * 3 + stop));
            const std::string path = m_root.Make("Plot/frame.plt", data);
            dlg.OnInitDialog();
            ASSERT_TRUE(RunUntil(dlg, [&] { return !FileExists(path) && !dlg.IsSending(); }));
            ASSERT_TRUE(openedWith);
            EXPECT_EQ(openedWith->m_nDataBits, bits);
            EXPECT_EQ(openedWith->m_nStopBits, stop);
            // 1.5 stop bits at 5 data bits are the two-stop-bit flag of the line.
            EXPECT_EQ((cflag & CSTOPB) != 0, stop != 0);
        }
    }
}

TEST_F(SerialPortTest, PlotFileArrivesByteForByte) {
    m_root.Make("SpindrelPorts.ini", "COM1=" + m_pSocat->A() + "\n");
    m_root.Make("Plotter.ini", "COM1\n115200,8,0,0\n0,0,1\n" + m_root.Path() + "Plot/\n");
    CPeer peer;
    ASSERT_TRUE(peer.Open(m_pSocat->B()));
    const std::string data = Pattern(100 * 1024, 3);
    const std::string path = m_root.Make("Plot/big.plt", data);
    CScriptUi ui;
    CSpindrelDlg dlg(m_root.Paths(), ui, QuickTimings());
    dlg.OnInitDialog();
    ASSERT_TRUE(RunUntil(dlg, [&] { return peer.Received().size() >= data.size() && !dlg.IsSending(); }));
    EXPECT_TRUE(peer.Received() == data) << "received " << peer.Received().size() << " bytes";
    EXPECT_FALSE(FileExists(path));
    EXPECT_TRUE(ui.m_messages.empty());
}

// Runs a send into a peer that holds the data back, ends it the way given, and checks
// that nothing is lost: the item pauses with its file kept and the next file arrives.
void HeldSendFails(CTempRoot& root, CSocatPair& socat, bool byXoff) {
    root.Make("SpindrelPorts.ini", "COM1=" + socat.A() + "\n");
    root.Make("Plotter.ini", "COM1\n9600,8,0,0\n0,0," + std::string(byXoff ? "1" : "0") + "\n");
    CSpindrelTimings timings = QuickTimings();
    timings.m_port.m_nStallMs = byXoff ? 60000 : 800;
    auto peer = std::make_unique<CPeer>();
    ASSERT_TRUE(peer->Open(socat.B()));
    if (byXoff) {
        peer->SendByte(19);
    } else {
        peer->m_bReading = false;
    }
    const std::string first = Pattern(400 * 1024, 5);
    const std::string firstPath = root.Make("Plot/first.plt", first);
    CScriptUi ui;
    CSpindrelDlg dlg(root.Paths(), ui, timings);
    dlg.OnInitDialog();
    ASSERT_TRUE(RunUntil(dlg, [&] { return dlg.IsSending(); }));
    // Let the send run into the held-back port.
    ASSERT_TRUE(RunUntil(dlg, [&] { return !dlg.Rows().empty() && dlg.Rows()[0].m_strState.find("100.0") == std::string::npos; }));
    if (byXoff) {
        std::this_thread::sleep_for(100ms);
        dlg.PumpSender(5);
        EXPECT_TRUE(dlg.IsSending());
        peer.reset();
        socat.Stop();  // the adapter is pulled
    }
    ASSERT_TRUE(RunUntil(dlg, [&] { return !dlg.IsSending(); }));
    ASSERT_EQ(dlg.QueueSnapshot().size(), 1u);
    EXPECT_EQ(dlg.QueueSnapshot()[0].m_nState, CQueueItem::Paused);
    ASSERT_FALSE(ui.m_messages.empty());
    EXPECT_EQ(ui.m_messages[0].m_strText.rfind(LoadSpindrelString(IDS_SEND_FAILED), 0), 0u);
    EXPECT_EQ(ReadWholeFile(firstPath), first);

    // The next item goes to a port that works again.
    if (byXoff) {
        ASSERT_TRUE(socat.Start());
    }
    peer = std::make_unique<CPeer>();
    ASSERT_TRUE(peer->Open(socat.B()));
    const std::string second = Pattern(3000, 9);
    root.Make("Plot/second.plt", second);
    ASSERT_TRUE(RunUntil(dlg, [&] { return dlg.QueueSnapshot().size() == 1; }));
    // What the port took before it stalled is still in the cable ahead of it.
    ASSERT_TRUE(RunUntil(dlg, [&] { return peer->Received().ends_with(second); }));

    // And the paused one can be sent again, whole.
    dlg.SetSelectedRows({0});
    dlg.OnSendAgain();
    const std::size_t before = peer->Received().size();
    ASSERT_TRUE(RunUntil(dlg, [&] { return dlg.QueueSnapshot().empty(); }, 20000));
    ASSERT_TRUE(RunUntil(dlg, [&] { return peer->Received().size() >= before + first.size(); }));
    EXPECT_TRUE(peer->Received().substr(before) == first);
    EXPECT_FALSE(FileExists(firstPath));
}

TEST_F(SerialPortTest, PeerHoldingByXoffAndVanishingPausesTheItem) {
    HeldSendFails(m_root, *m_pSocat, true);
}

TEST_F(SerialPortTest, PeerThatStopsReadingStallsPastTheTimeOut) {
    HeldSendFails(m_root, *m_pSocat, false);
}

// Over the cable, a file changed while it is being sent is never deleted
// unsent: replaced under its name, written again in place or cut while the
// plotter holds the data back, it is kept, queued again and then arrives as it
// is now, whole.
TEST_F(SerialPortTest, FileChangedWhileSentIsKeptAndSentAgain) {
    const std::string before = Pattern(400 * 1024, 7);
    struct Case {
        const char* name;
        std::function<void(const std::string&)> change;
        std::string after;
    } cases[] = {
        {"replaced under its name", [](const std::string& path) { ReplaceUnderItsName(path, "REPLACED"); },
         "REPLACED"},
        {"overwritten in place, same length",
         [&](const std::string& path) {
             const std::string fresh = Pattern(before.size(), 11);
             FILE* f = std::fopen(path.c_str(), "r+b");
             std::fwrite(fresh.data(), 1, fresh.size(), f);
             std::fclose(f);
         },
         Pattern(400 * 1024, 11)},
        {"truncated", [](const std::string& path) { ASSERT_EQ(truncate(path.c_str(), 700), 0); },
         before.substr(0, 700)},
    };
    m_root.Make("SpindrelPorts.ini", "COM1=" + m_pSocat->A() + "\n");
    m_root.Make("Plotter.ini", "COM1\n115200,8,0,0\n0,0,0\n" + m_root.Path() + "Plot/\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPeer peer;
        ASSERT_TRUE(peer.Open(m_pSocat->B()));
        peer.m_bReading = false;
        const std::string path = m_root.Make("Plot/a.plt", before);
        // Written an hour ago: a rewrite in place shows in its modification time.
        const struct timespec old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
        CScriptUi ui;
        CSpindrelDlg dlg(m_root.Paths(), ui, QuickTimings());
        dlg.OnInitDialog();
        // The send runs into the plotter that holds back: part of the file is out.
        ASSERT_TRUE(RunUntil(dlg, [&] { return dlg.IsSending(); }));
        ASSERT_TRUE(RunUntil(dlg, [&] {
            const std::vector<CQueueItem> queue = dlg.QueueSnapshot();
            return !queue.empty() && queue[0].m_dPercent > 0.0 && queue[0].m_dPercent < 100.0;
        }));
        c.change(path);
        peer.m_bReading = true;
        ASSERT_TRUE(RunUntil(dlg, [&] { return dlg.QueueSnapshot().empty() && !dlg.IsSending(); }, 30000));
        ASSERT_TRUE(RunUntil(dlg, [&] { return peer.Received().ends_with(c.after); }, 10000));
        EXPECT_FALSE(FileExists(path));
        EXPECT_TRUE(ui.m_messages.empty());
        EXPECT_NE(dlg.StatusText().find(LoadSpindrelString(IDS_FILE_CHANGED)), std::string::npos) << dlg.StatusText();
    }
}

// The adapter is not plugged in when 200 files wait: the queue pauses
// without a box, tries the port at each scan, and once the cable is back
// sends every file once and whole, deleting none unsent.
TEST_F(SerialPortTest, PortBackAfterAFailedOpenSendsTwoHundredQueuedFiles) {
    m_pSocat->Stop();
    m_root.Make("SpindrelPorts.ini", "COM1=" + m_pSocat->A() + "\n");
    m_root.Make("Plotter.ini", "COM1\n115200,8,0,0\n0,0,0\n" + m_root.Path() + "Plot/\n");
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < 200; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p%03d.plt", i);
        const std::string content = "IN;PU" + std::to_string(i) + ";";
        files.push_back({m_root.Make("Plot/" + std::string(name), content), content});
    }
    CScriptUi ui;
    CSpindrelDlg dlg(m_root.Paths(), ui, QuickTimings());
    dlg.OnInitDialog();
    for (int i = 0; i < 5; ++i) {
        dlg.OnTimer(CSpindrelDlg::IDT_SCAN);
        dlg.PumpSender(5);
    }
    EXPECT_TRUE(ui.m_messages.empty());
    EXPECT_EQ(dlg.StatusText().rfind(LoadSpindrelString(IDS_PORT_OPEN_FAILED), 0), 0u) << dlg.StatusText();
    EXPECT_EQ(dlg.QueueSnapshot().size(), 200u);
    for (const auto& [path, content] : files) EXPECT_TRUE(FileExists(path));

    ASSERT_TRUE(m_pSocat->Start());
    CPeer peer;
    ASSERT_TRUE(peer.Open(m_pSocat->B()));
    std::size_t total = 0;
    for (const auto& [path, content] : files) total += content.size();
    ASSERT_TRUE(RunUntil(dlg, [&] { return dlg.QueueSnapshot().empty() && peer.Received().size() >= total; }, 60000));
    EXPECT_TRUE(ui.m_messages.empty());
    EXPECT_TRUE(dlg.StatusText().empty()) << dlg.StatusText();
    const std::string got = peer.Received();
    EXPECT_EQ(got.size(), total);
    // The scan lists the folder in no set order: each file's bytes arrive once.
    for (const auto& [path, content] : files) {
        EXPECT_FALSE(FileExists(path));
        const std::size_t at = got.find(content);
        ASSERT_NE(at, std::string::npos) << content;
        EXPECT_EQ(got.find(content, at + 1), std::string::npos) << content;
    }
}

}  // namespace
