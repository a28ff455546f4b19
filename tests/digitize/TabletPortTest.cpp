// The serial port and the link over pseudo-terminal pairs: the test's data root
// maps COM1 to the slave end, the test writes the tablet's bytes to the master
// end and reads the line settings back from the slave.
#include "DigitizeSupport.h"
#include "PtyPair.h"

#include "digitize/tablet/TabletModels.h"
#include "platform/AppFolders.h"
#include "platform/RecordingReporter.h"
#include "platform/ResourceStrings.h"
#include "platform/Rounding.h"
#include "platform/SerialPort.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

// Exercises the serial layer from the bottom up: line settings turned into termios, devices opened
// and reopened by name, the port map, and last the link that turns bytes into window messages.
// Each test gets a new temporary folder, a new terminal pair and a map that leads port index 0 to
// that pair, until the test writes another map. Some tests use CSerialPort directly. The others
// build a CDigitizer over a recording sink and call Poll in a loop with a bounded number of turns,
// because a poll returns at once even when no bytes have come.
extern char** environ;

namespace {

using namespace digitize_test;

class TabletPort : public ::testing::Test {
protected:
    // The pair is checked first, since COM1 would otherwise be mapped to nothing; a fatal failure
    // here makes googletest skip the test body. The data root must be set before a port is opened,
    // because the map is looked up under it.
    void SetUp() override {
        ASSERT_FALSE(m_pty.m_strName.empty());
        SetDataRootOverride(m_dir.Root().string() + "/");
        std::filesystem::create_directories(m_dir.Root() / "Ini");
        MapPorts("COM1=" + m_pty.m_strName + "\n");
    }
    // Runs before the members are destroyed, so the data root no longer names the temporary folder
    // when m_dir goes.
    void TearDown() override { SetDataRootOverride(""); }
    // Replaces the whole map. Tests call it again after SetUp and expect the next lookup to use
    // the new text, with no reload step.
    void MapPorts(const std::string& text) { m_dir.WriteFile("Ini/DigitizerPorts.ini", text); }

    CTempDir m_dir;
    CPty m_pty;
};

TEST_F(TabletPort, LineSettingsByModelAndByTheUsersSettings) {
    // The settings fields are positions in lists, not values; the fields from speed on are what
    // termios must then hold.
    struct CCase {
        const char* name;
        int model;
        int use, baud, dataBits, parity, stopBits, xonXoff;
        speed_t speed;
        tcflag_t size, parityBits;
        bool twoStops, flow;
    };
    // On Linux CMSPAR makes the parity bit constant: with PARODD it is always 1 (mark), without it
    // always 0 (space).
    const tcflag_t even = PARENB, odd = PARENB | PARODD, mark = PARENB | PARODD | CMSPAR, space = PARENB | CMSPAR;
    // With use 0 the model alone decides the line. With use 1 the data bits are the setting plus
    // 4, so 3 gives CS7 and 1 gives CS5. Baud 5 gives 38400, while 9 lies past the list and falls
    // back to 9600. Stop bits 1 means 1.5, which termios expresses with the same CSTOPB flag as
    // two.
    const CCase cases[] = {
        {"Summa grid 8E1 XON/XOFF", 0, 0, 0, 0, 0, 0, 0, B9600, CS8, even, false, true},
        {"Lectra 8N1 no XON/XOFF", 22, 0, 0, 0, 0, 0, 0, B9600, CS8, 0, false, false},
        {"Varnolith 8N1 XON/XOFF", 23, 0, 0, 0, 0, 0, 0, B9600, CS8, 0, false, true},
        {"GTCO 8E1 no XON/XOFF", 4, 0, 0, 0, 0, 0, 0, B9600, CS8, even, false, false},
        {"settings 38400 7 mark 2", 22, 1, 5, 3, 3, 2, 1, B38400, CS7, mark, true, true},
        {"settings 1200 5 space 1", 0, 1, 0, 1, 4, 0, 0, B1200, CS5, space, false, false},
        {"settings odd, baud past the list", 23, 1, 9, 4, 1, 0, 0, B9600, CS8, odd, false, false},
        {"settings 5 data bits 1.5 stop", 23, 1, 3, 1, 0, 1, 0, B9600, CS5, 0, true, false},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDigitizerSettings s = Settings(c.model);
        s.m_nUseConfig = c.use;
        s.m_nBaudRate = c.baud;
        s.m_nDataBits = c.dataBits;
        s.m_nParity = c.parity;
        s.m_nStopBits = c.stopBits;
        s.m_nXonXoff = c.xonXoff;
        // The line's termios whole; a pseudo-terminal keeps all of it but the
        // parity and character size, which the slave is read back for.
        termios made {};
        std::string why;
        ASSERT_TRUE(SerialLineToTermios(tablet::LineOf(c.model, s), &made, &why)) << why;
        EXPECT_EQ(made.c_cflag & CSIZE, c.size);
        // All three parity flags are masked together, so a stray PARODD or CMSPAR fails the rows
        // with even or no parity too.
        EXPECT_EQ(made.c_cflag & (PARENB | PARODD | CMSPAR), c.parityBits);
        // The port lives for one row only: the next row opens the same device, which would be busy
        // if still held.
        CSerialPort port;
        ASSERT_EQ(port.Open(0, tablet::LineOf(c.model, s), &why), ESerialOpen::ok) << why;
        const termios tio = m_pty.Line();
        EXPECT_EQ(cfgetispeed(&tio), c.speed);
        EXPECT_EQ(cfgetospeed(&tio), c.speed);
        EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, c.twoStops);
        EXPECT_EQ((tio.c_iflag & IXON) != 0, c.flow);
        EXPECT_EQ((tio.c_iflag & IXOFF) != 0, c.flow);
        EXPECT_EQ(tio.c_cc[VSTART], 0xBE);
        EXPECT_EQ(tio.c_cc[VSTOP], 0xBF);
        // With VMIN and VTIME both 0 a read returns at once with what is there, which polling from
        // a timer depends on.
        EXPECT_EQ(tio.c_cc[VMIN], 0);
        EXPECT_EQ(tio.c_cc[VTIME], 0);
        // Without ICANON bytes are delivered before any newline, and without ECHO the packets are
        // not sent back to the tablet.
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
    }
}

// The number in the refusal is the computed one: setting 0 gives 0 + 4 = 4 data bits, and -7 gives
// -3. Stop setting 1 is refused here with 8 and with 6 data bits, though it is accepted with 5.
TEST_F(TabletPort, SettingsNoLineTakesAreRefusedByName) {
    struct {
        int dataBits, stopBits;
        const char* named;
    } const cases[] = {
        {0, 0, "4 data bits"}, {4, 1, "1.5 stop bits"}, {2, 1, "1.5 stop bits"}, {-7, 0, "-3 data bits"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        CDigitizerSettings s = Settings(23);
        s.m_nUseConfig = 1;
        s.m_nDataBits = c.dataBits;
        s.m_nStopBits = c.stopBits;
        CSerialPort port;
        std::string why;
        EXPECT_EQ(port.Open(0, tablet::LineOf(23, s), &why), ESerialOpen::badSetting);
        EXPECT_EQ(why, c.named);
        EXPECT_FALSE(port.IsOpen());
    }
}

// Both ports belong to one process, so the refusal must also work between two descriptors of the
// same process. The refused object can be opened later, once the holder has closed.
TEST_F(TabletPort, PortHeldElsewhereIsBusy) {
    CSerialPort first, second;
    std::string why;
    ASSERT_EQ(first.Open(0, CSerialLine(), &why), ESerialOpen::ok) << why;
    EXPECT_EQ(second.Open(0, CSerialLine(), &why), ESerialOpen::busy);
    first.Close();
    EXPECT_EQ(second.Open(0, CSerialLine(), &why), ESerialOpen::ok) << why;
}

// The far end closed is a line gone, not a quiet one: the read says so and
// closes the port. The port opens again by the name it was opened by, once
// that name leads to a live line (a link renamed to a new device).
TEST_F(TabletPort, AHungUpLineIsGoneAndReopensByItsName) {
    // The map names a link rather than the device, so the device behind the name can change while
    // the name stays.
    const std::filesystem::path link = m_dir.Root() / "tablet";
    std::filesystem::create_symlink(m_pty.m_strName, link);
    MapPorts("COM1=" + link.string() + "\n");
    CSerialPort port;
    std::string why;
    ASSERT_EQ(port.Open(0, CSerialLine(), &why), ESerialOpen::ok) << why;
    unsigned char buffer[16];
    // What the line brings within a while; 0 when nothing came.
    auto arrived = [&] {
        int got = 0;
        // Tries for about half a second. A result of -1 also ends the loop, so a lost line is
        // returned at once and not taken for silence.
        for (int i = 0; i < 500 && got == 0; ++i) {
            got = port.Read(buffer, 16);
            if (got == 0) usleep(1000);
        }
        return got;
    };
    EXPECT_EQ(port.Read(buffer, 16), 0);  // nothing waiting
    m_pty.Write({0x81, 0x02});
    EXPECT_EQ(arrived(), 2);
    m_pty.CloseMaster();
    EXPECT_EQ(port.Read(buffer, 16), -1);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.Read(buffer, 16), -1);
    // The name outlives the close, and it is the link's own path, not the device the link led to.
    EXPECT_EQ(port.LastDevice(), link.string());
    // The name still leads to the dead line.
    EXPECT_NE(port.Reopen(&why), ESerialOpen::ok);
    EXPECT_FALSE(port.IsOpen());
    CPty next;
    ASSERT_FALSE(next.m_strName.empty());
    // A link cannot be created over an existing name, so the new one is made beside it and renamed
    // into place.
    std::filesystem::create_symlink(next.m_strName, m_dir.Root() / "tablet.new");
    std::filesystem::rename(m_dir.Root() / "tablet.new", link);
    ASSERT_EQ(port.Reopen(&why), ESerialOpen::ok) << why;
    EXPECT_EQ(port.Read(buffer, 16), 0);
    next.Write({0x81, 0x02, 0x03});
    EXPECT_EQ(arrived(), 3);
    // A port never opened has nothing to open again.
    CSerialPort never;
    EXPECT_EQ(never.Reopen(&why), ESerialOpen::failed);
}

TEST_F(TabletPort, MapNamesDevicesBoundedAndByFullName) {
    // Port numbers count from zero, so index 9 is COM10; without a usable map line, index n falls
    // back to /dev/ttyS followed by n.
    EXPECT_EQ(CSerialPort::PortName(9), "COM10");
    EXPECT_EQ(CSerialPort::PortName(15), "COM16");
    MapPorts("COM1=/dev/one\nCOM10=/dev/ten\nCOM3=relative/path\nCOM4=" + std::string(5000, 'x') +
             "\nCOM5=/dev/five\n");
    EXPECT_EQ(CSerialPort::DeviceOf(0), "/dev/one");
    EXPECT_EQ(CSerialPort::DeviceOf(9), "/dev/ten");
    EXPECT_EQ(CSerialPort::DeviceOf(2), "/dev/ttyS2");  // not absolute
    EXPECT_EQ(CSerialPort::DeviceOf(3), "/dev/ttyS3");  // a 5 KB line is skipped whole...
    EXPECT_EQ(CSerialPort::DeviceOf(4), "/dev/five");   // ...and the next line still read
    EXPECT_EQ(CSerialPort::DeviceOf(1), "/dev/ttyS1");  // no line
    // A missing map is written with its sixteen default lines.
    std::filesystem::remove(m_dir.Path("Ini/DigitizerPorts.ini"));
    ASSERT_TRUE(CSerialPort::EnsureMap());
    const std::string text = m_dir.ReadFile("Ini/DigitizerPorts.ini");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 16);
    EXPECT_NE(text.find("COM16=/dev/ttyS15\n"), std::string::npos);
    EXPECT_EQ(CSerialPort::DeviceOf(15), "/dev/ttyS15");
}

TEST_F(TabletPort, OpenFailuresAreReportedAndTheLinkStaysUsable) {
    // The reporter and the texts must be in place before a link is built, since its constructor
    // opens the port and reports the failure itself.
    CRecordingReporter reporter;
    CStringTable texts {{20024, "busy"}, {20025, "cannot open"}, {49800, "%1|%2|%3"}, {49801, "setting %1"}};
    CStringSourceScope scope(&texts);
    const std::string map = CSerialPort::MapPath();
    // The expected text is the main message, a newline, then text 49800 filled with port and
    // device, reason, and map path. A refused setting first passes through text 49801: data bits 0
    // becomes "4 data bits", then "setting 4 data bits".
    struct {
        const char* name;
        int port;
        bool hold;
        int dataBits;
        std::string text;
    } const cases[] = {
        {"held", 0, true, 4, "busy\nCOM1 " + m_pty.m_strName + "|Device or resource busy|" + map},
        {"missing device", 1, false, 4, "cannot open\nCOM2 /dev/ttyS1|No such file or directory|" + map},
        {"port 99", 99, false, 4, "cannot open\nCOM100 /dev/ttyS99|No such file or directory|" + map},
        {"4 data bits", 0, false, 0, "cannot open\nCOM1 " + m_pty.m_strName + "|setting 4 data bits|" + map},
    };
    MapPorts("COM1=" + m_pty.m_strName + "\nCOM2=/dev/ttyS1\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One reporter serves all rows, so it is emptied for the count of one to hold for each
        // row.
        reporter.Clear();
        CSerialPort holder;
        std::string why;
        if (c.hold) {
            ASSERT_EQ(holder.Open(0, CSerialLine(), &why), ESerialOpen::ok);
        }
        CDigitizerSettings s = Settings(23);
        s.m_nPort = c.port;
        s.m_nUseConfig = 1;
        s.m_nDataBits = c.dataBits;
        CRecordingSink sink;
        CDigitizer digitizer(&sink, 1, s, 100);
        EXPECT_EQ(digitizer.Port(), nullptr);
        ASSERT_EQ(reporter.Count(), 1u);
        EXPECT_EQ(reporter.Last().text, c.text);
        EXPECT_EQ(digitizer.Poll(), -1);
    }
}

TEST_F(TabletPort, PacketsOverTheLineBecomeEvents) {
    CDigitizerSettings s = Settings(23);
    s.m_nKeyFunctions[0] = 1;
    CRecordingSink sink;
    CDigitizer digitizer(&sink, 1, s, 100);
    ASSERT_NE(digitizer.Port(), nullptr);
    EXPECT_GE(digitizer.Port()->Fd(), 0);
    EXPECT_EQ(digitizer.Poll(), 0);  // nothing waiting: the poll does not block
    const auto press = tablet_packets::Press(23, 0, 1000, 1000);
    m_pty.Write({press.begin(), press.begin() + 4});
    // Waits until the first four bytes of the six-byte packet are held by the link; they must stay
    // there, without an event, until the rest arrives.
    for (int i = 0; i < 200 && digitizer.PendingBytes() < 4; ++i) {
        digitizer.Poll();
        usleep(1000);
    }
    EXPECT_TRUE(sink.m_events.empty());
    m_pty.Write({press.begin() + 4, press.end()});
    for (int i = 0; i < 200 && sink.m_events.empty(); ++i) {
        digitizer.Poll();
        usleep(1000);
    }
    ASSERT_EQ(sink.m_events.size(), 1u);
    const auto xy = Expected(23, 1000, 1000, 1);
    // Points are in hundredths of a millimetre and the model has 40 lines per millimetre, so one
    // line is 100 / 40 = 2.5 units.
    EXPECT_EQ(sink.m_events[0], (CEvent {DM_GRADE_CORNER, CPoint(RoundClamp(xy.first * 2.5), RoundClamp(xy.second * 2.5))}));
}

}  // namespace

namespace {

// The tablet program writes a script to the master end; the link reads the
// slave end as COM1.
TEST_F(TabletPort, TabletProgramsClicksArriveInMillimetres) {
    m_dir.WriteFile("script", "model 23\nsplit 2\nmove 5 5\nclick 1 10 20\npause 5\nsplit 0\nclick C 110 220.5\n");
    CDigitizerSettings s = Settings(23);
    s.m_nKeyFunctions[0] = 1;
    // The key labelled C has index 3 in the puck's layout; function 13 makes its click a non-grade
    // corner, as function 1 makes key 1 a grade corner.
    s.m_nKeyFunctions[3] = 13;
    CRecordingSink sink;
    CDigitizer digitizer(&sink, 1, s, 100);
    ASSERT_NE(digitizer.Port(), nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the master end, so what it prints arrives on the line
    // the link reads.
    posix_spawn_file_actions_adddup2(&actions, m_pty.m_master, 1);
    const std::string script = m_dir.Path("script");
    char* argv[] = {const_cast<char*>(TABLET_SIM), const_cast<char*>("-"), const_cast<char*>(script.c_str()), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, TABLET_SIM, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The line is read while the program runs, for about five seconds at most. Once the child has
    // been collected, pid becomes -1, which tells a finished program from a timeout.
    for (int i = 0; i < 5000; ++i) {
        digitizer.Poll();
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            break;
        }
        usleep(1000);
    }
    ASSERT_EQ(pid, -1);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Bytes written just before the program ended may still be waiting, so the line is drained
    // before the events are compared.
    for (int i = 0; i < 100; ++i) digitizer.Poll();
    std::vector<UINT> messages;
    for (const CEvent& e : sink.m_events) messages.push_back(e.message);
    EXPECT_EQ(messages, (std::vector<UINT> {DM_MOVE, DM_GRADE_CORNER, DM_NONGRADE_CORNER}));
    ASSERT_EQ(sink.m_events.size(), 3u);
    // Within 0.05 mm of where the script clicked.
    EXPECT_NEAR(sink.m_events[1].point.x, 1000, 5);
    EXPECT_NEAR(sink.m_events[1].point.y, 2000, 5);
    EXPECT_NEAR(sink.m_events[2].point.x, 11000, 5);
    EXPECT_NEAR(sink.m_events[2].point.y, 22050, 5);
}

}  // namespace
