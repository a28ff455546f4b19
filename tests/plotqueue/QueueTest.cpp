// The queue of the plot-queue program: the folder scan, the dispatch to the port with
// its warnings and busy retries, the sender's blocks and progress, the menu commands
// and the end of the program. A recording port stands in for the device.
#include "TestSupport.h"

#include "plotqueue/SpindrelStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test writes files under a temporary root, builds a CSpindrelDlg over it and drives it by
// hand: Tick stands for one timer event, which scans and dispatches, and the pump calls then serve
// the sender until a condition holds. Results are read from the dialog's snapshots, from m_ui,
// which keeps the boxes and state texts shown, and from m_pPort, which keeps the bytes written.
// "Plotter.ini" has to be on disk before Make, because the dialog already knows its data folder
// when Make returns.
class QueueTest : public ::testing::Test {
protected:
    // Writes the four lines of a working setup: port name, frame, a line of flags, and the data
    // folder with its trailing slash. A test that skips this runs unconfigured, so its files are
    // queued but no port is opened.
    void Configure() {
        m_root.Make("Plotter.ini", "COM1\n9600,8,0,0\n0,0,0\n" + m_root.Path() + "Plot/\n");
    }

    // Installs the opener before OnInitDialog, so the recording port is in place before the first
    // tick. The opener reads m_eOpen and m_pPort when it is called, not when it is installed,
    // which lets a test change the outcome between two ticks.
    CSpindrelDlg& Make() {
        m_pDlg = std::make_unique<CSpindrelDlg>(m_root.Paths(), m_ui, QuickTimings());
        m_ui.m_pDlg = m_pDlg.get();
        m_pDlg->SetPortOpener([this](const std::string& name, const CSerialSettings&) {
            ++m_nOpens;
            m_strOpenedName = name;
            CPortOpenResult result;
            result.m_eStatus = m_eOpen;
            // Busy and Failed results carry no port, just the status.
            if (m_eOpen == CPortOpenResult::Opened)
                result.m_pPort = std::make_unique<CRecordingPort>(m_pPort);
            return result;
        });
        m_pDlg->OnInitDialog();
        return *m_pDlg;
    }

    std::string PlotFile(const std::string& name, const std::string& content) {
        return m_root.Make("Plot/" + name, content);
    }

    // Sorted because the folder scan has no set order. The order is by byte value, so capitals
    // come before small letters: "D" stands ahead of "a.plt".
    std::vector<std::string> QueuedTitles() const {
        std::vector<std::string> titles;
        for (const CQueueItem& item : m_pDlg->QueueSnapshot())
            titles.push_back(PlotFileTitle(item.m_strFileName));
        std::sort(titles.begin(), titles.end());
        return titles;
    }

    // Calls the timer handler directly, so the number of scans is exact and no real time has to
    // pass. It does not pump the sender: progress and the end of a send are picked up by PumpUntil
    // or PumpSender.
    void Tick(int count = 1) {
        for (int i = 0; i < count; ++i) m_pDlg->OnTimer(CSpindrelDlg::IDT_SCAN);
    }

    // Also true before any send has begun and between two items, so it is of use only after a Tick
    // that started one. Tests with several files wait for an empty queue instead.
    bool SendDone() const { return !m_pDlg->IsSending(); }

    // Compares just the start of each message, since a box may add details after the fixed text.
    int CountMessages(int id) const {
        return static_cast<int>(std::count_if(m_ui.m_messages.begin(), m_ui.m_messages.end(),
            [&](const CShownMessage& m) { return m.m_strText.rfind(LoadSpindrelString(id), 0) == 0; }));
    }

    CTempRoot m_root;
    CScriptUi m_ui;
    // Shared by every recording port the opener makes, so the data outlives a closed port and adds
    // up over several opens. Tests also set m_bHold and m_bFail here to steer the writes.
    std::shared_ptr<CRecordingPort::CShared> m_pPort = std::make_shared<CRecordingPort::CShared>();
    CPortOpenResult::EStatus m_eOpen = CPortOpenResult::Opened;
    // Counts attempts, not successes: Busy and Failed results are included.
    int m_nOpens = 0;
    std::string m_strOpenedName;
    // Declared last so that it is destroyed first: its opener captures the fixture and uses the
    // members above.
    std::unique_ptr<CSpindrelDlg> m_pDlg;
};

TEST_F(QueueTest, ScanQueuesPlotFilesAndWarnsOnceWithoutSettings) {
    // The first four names are to be taken: the two known endings in either letter case, and a
    // name with no ending at all. Another ending, a ".part" file and a dot file are to be passed
    // over.
    for (const char* name : {"a.plt", "b.PLT", "c.Tmp", "D", "e.dat", "f.plt.part", ".hidden"})
        PlotFile(name, "IN;");
    // A folder whose own name ends in ".plt" must not be queued as a file, nor may the scan go
    // down into it.
    m_root.Make("Plot/sub.plt/inner.plt", "IN;");
    CSpindrelDlg& dlg = Make();
    // Many scans of the same folder show that neither the queue entries nor the warning are
    // repeated.
    Tick(20);
    EXPECT_EQ(QueuedTitles(), (std::vector<std::string>{"D", "a.plt", "b.PLT", "c.Tmp"}));
    EXPECT_FALSE(dlg.IsConfigured());
    EXPECT_EQ(m_nOpens, 0);
    EXPECT_EQ(CountMessages(IDS_NO_PORT), 1);
    EXPECT_EQ(m_ui.m_messages.size(), 1u);
    EXPECT_EQ(dlg.Rows().size(), 4u);
    EXPECT_EQ(dlg.Rows()[0].m_strState, "等待");
    // Files found by the scan are marked for deletion once sent. Files chosen through OnOpen stay
    // on disk, as a later test shows.
    for (const CQueueItem& item : dlg.QueueSnapshot()) EXPECT_EQ(item.m_bDeleteAfterSend, 1);
}

TEST_F(QueueTest, LetterCaseDuplicatesCountInPlotButNotInDataFolder) {
    m_root.Make("Data/keep", "");
    // The data folder differs from "Plot/" here, so one tick scans two folders, each with its own
    // rule for names that differ in letter case.
    m_root.Make("Plotter.ini", "COM1\n9600,8,0,0\n0,0,0\n" + m_root.Path() + "Data/\n");
    PlotFile("x.plt", "1");
    PlotFile("X.PLT", "2");
    m_root.Make("Data/y.plt", "3");
    m_root.Make("Data/Y.PLT", "4");
    m_eOpen = CPortOpenResult::Busy;  // keep everything queued
    Make();
    Tick(3);
    const std::vector<std::string> titles = QueuedTitles();
    // Either spelling may win, depending on which one the scan meets first, so the two are counted
    // together and the sum must be 1.
    EXPECT_EQ(std::count_if(titles.begin(), titles.end(), [](const std::string& t) {
                  return t == "x.plt" || t == "X.PLT";
              }), 1);
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "y.plt"), 1);
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Y.PLT"), 1);
}

TEST_F(QueueTest, DataFolderThatIsPlotQueuesEachFileOnce) {
    // The folder on disk is "Plot/", while the settings spell it "PLOT/". The dialog must settle
    // on the real spelling, or it would look for a second folder that a case-sensitive file system
    // does not have.
    m_root.Make("Plotter.ini", "COM1\n9600,8,0,0\n0,0,0\n" + m_root.Path() + "PLOT/\n");
    PlotFile("a.plt", "1");
    m_eOpen = CPortOpenResult::Busy;
    CSpindrelDlg& dlg = Make();
    EXPECT_EQ(dlg.DataFolder(), m_root.Path() + "Plot/");
    Tick(3);
    // The plot folder and the data folder are the same place here, yet the file may be queued just
    // once.
    EXPECT_EQ(QueuedTitles(), std::vector<std::string>{"a.plt"});
}

TEST_F(QueueTest, FileStillBeingWrittenIsQueuedOnlyOnceItsWriterIsDone) {
    // With the port busy, a queued file stays in the queue after the tick, so QueuedTitles can
    // tell whether the scan took it.
    m_eOpen = CPortOpenResult::Busy;
    Configure();
    Make();
    const std::string path = m_root.Path() + "Plot/job.plt";
    // The two callbacks run at the two moments when the file is incomplete for a reader: first
    // under its ".part" name, then under its final name with the writer's lock still held. Each
    // scans once and expects nothing. The tick after the call finds the file released.
    WritePlotFileByProtocol(
        path, "IN;PU0,0;",
        [&] {
            Tick();
            EXPECT_TRUE(QueuedTitles().empty()) << "the .part file was queued";
        },
        [&] {
            Tick();
            EXPECT_TRUE(QueuedTitles().empty()) << "a .plt still locked by its writer was queued";
        });
    Tick();
    EXPECT_EQ(QueuedTitles(), std::vector<std::string>{"job.plt"});
}

TEST_F(QueueTest, SendsInBlocksWithProgressAndDeletesFolderFiles) {
    Configure();
    std::string content(1000, '\0');
    // The factor 7 shares no divisor with 256, so the bytes run through all 256 values before
    // repeating. Zero bytes and control characters are among them, which would expose any handling
    // of the data as text.
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
    const std::string path = PlotFile("big.plt", content);
    CSpindrelDlg& dlg = Make();
    Tick();
    EXPECT_EQ(m_strOpenedName, "COM1");
    ASSERT_TRUE(PumpUntil(dlg, [&] { return SendDone(); }));
    EXPECT_EQ(m_pPort->m_strData, content);
    // A block holds at most 512 bytes, so 1000 bytes go out as 512 and then the remaining 488.
    EXPECT_EQ(m_pPort->m_writes, (std::vector<std::size_t>{512, 488}));
    // Keeps the state texts that are the sending text followed by a percentage, and cuts that text
    // off so that "51.2%" and the like remain.
    std::vector<std::string> shown;
    for (const std::string& text : m_ui.m_stateTexts)
        if (text.size() > LoadSpindrelString(IDS_SENDING).size() && text.back() == '%')
            shown.push_back(text.substr(LoadSpindrelString(IDS_SENDING).size()));
    // The row shown when the send starts reads whatever the sender reached by then;
    // the three progress messages that follow report exactly these.
    ASSERT_GE(shown.size(), 3u);
    // 512 of 1000 bytes is 51.2%, and the second block brings 100.0%. The end of the send reports
    // 100.0% once more.
    EXPECT_EQ(std::vector<std::string>(shown.end() - 3, shown.end()),
              (std::vector<std::string>{"51.2%", "100.0%", "100.0%"}));
    EXPECT_FALSE(FileExists(path));
    EXPECT_TRUE(dlg.QueueSnapshot().empty());
    EXPECT_FALSE(dlg.IsPortOpen());
    // An empty queue does not end the program by itself; that takes SetExitWhenDone.
    EXPECT_EQ(m_ui.m_nEnded, 0);
}

TEST_F(QueueTest, EmptyFileFinishesAtOnceAndOpenedFilesStayOnDisk) {
    Configure();
    const std::string opened = m_root.Make("mine.plt", "OPENED");
    const std::string empty = PlotFile("empty.plt", "");
    CSpindrelDlg& dlg = Make();
    m_ui.m_openFiles = {opened};
    dlg.OnOpen();
    // The file dialog is expected to start in the program's own folder.
    EXPECT_EQ(m_ui.m_strOpenFolder, m_root.Path());
    Tick();
    // Two items are queued, so the wait is for the empty queue: SendDone could already hold after
    // the first.
    ASSERT_TRUE(PumpUntil(dlg, [&] { return dlg.QueueSnapshot().empty(); }));
    EXPECT_EQ(m_pPort->m_strData, "OPENED");
    EXPECT_TRUE(FileExists(opened));
    EXPECT_FALSE(FileExists(empty));
    // With a size of zero there is no share to work out, yet the row must still reach 100.0%.
    EXPECT_NE(std::find(m_ui.m_stateTexts.begin(), m_ui.m_stateTexts.end(),
                        LoadSpindrelString(IDS_SENDING) + "100.0%"),
              m_ui.m_stateTexts.end());
}

TEST_F(QueueTest, VanishedFileIsDroppedAndTheLastOneClosesThePort) {
    Configure();
    CSpindrelDlg& dlg = Make();
    // The missing files stand on both sides of the real one. The first must not block the queue,
    // and the last leaves it empty without a send of its own, after which the port must still be
    // closed.
    m_ui.m_openFiles = {m_root.Path() + "gone.plt", m_root.Make("here.plt", "HERE"),
                        m_root.Path() + "gone2.plt"};
    dlg.OnOpen();
    Tick();
    ASSERT_TRUE(PumpUntil(dlg, [&] { return dlg.QueueSnapshot().empty(); }));
    EXPECT_EQ(m_pPort->m_strData, "HERE");
    EXPECT_FALSE(dlg.IsPortOpen());
}

TEST_F(QueueTest, DeleteRemovesSelectedItemsButNotTheOneBeingSent) {
    Configure();
    // Holding the writes keeps the first item in the sending state for as long as the test needs
    // it.
    m_pPort->m_bHold = true;
    CSpindrelDlg& dlg = Make();
    std::vector<std::string> files;
    for (int i = 0; i < 5; ++i) files.push_back(m_root.Make("f" + std::to_string(i) + ".plt", "x"));
    m_ui.m_openFiles = files;
    dlg.OnOpen();
    Tick();
    ASSERT_TRUE(dlg.IsSending());
    EXPECT_FALSE(dlg.OnUpdateDelete());

    // Row 0 is being sent, but the command is still enabled because the selection includes rows
    // that can be deleted.
    dlg.SetSelectedRows({0, 1, 2, 4});
    EXPECT_TRUE(dlg.OnUpdateDelete());
    m_ui.m_answers = {CSpindrelUi::AnswerNo};
    dlg.OnDelete();
    // Answering No leaves all five items in place.
    EXPECT_EQ(dlg.QueueSnapshot().size(), 5u);

    dlg.SetSelectedRows({0, 1, 2, 4});
    dlg.OnDelete();
    EXPECT_EQ(CountMessages(IDS_DELETE_QUESTION), 2);
    // f0 was selected but is being sent, and f3 was not selected, so these two stay.
    EXPECT_EQ(QueuedTitles(), (std::vector<std::string>{"f0.plt", "f3.plt"}));
    EXPECT_TRUE(dlg.IsSending());
    // The delete command removes the files from disk too, even those added through OnOpen, which a
    // finished send would have kept.
    for (int i : {1, 2, 4}) EXPECT_FALSE(FileExists(files[i])) << i;
    EXPECT_TRUE(FileExists(files[0]));
    m_pPort->m_bHold = false;
    ASSERT_TRUE(PumpUntil(dlg, [&] { return dlg.QueueSnapshot().empty(); }));
}

TEST_F(QueueTest, BusyPortIsRetriedAfterTheRetryTicks) {
    Configure();
    m_eOpen = CPortOpenResult::Busy;
    CSpindrelDlg& dlg = Make();
    // Builds up the count of ticks since the last send, which the second attempt below depends on.
    Tick(10);  // a long idle time without a send
    PlotFile("a.plt", "A");
    Tick();
    EXPECT_EQ(m_nOpens, 1);
    EXPECT_TRUE(dlg.IsPortBusy());
    EXPECT_FALSE(dlg.OnUpdateCommSetup());
    Tick();  // the idle time already passed the retry threshold
    EXPECT_EQ(m_nOpens, 2);
    const int retry = QuickTimings().m_nRetryTicks;
    // The second attempt started the count again. It has to go past m_nRetryTicks, not just reach
    // it, so attempts now lie retry + 1 ticks apart: none during these ticks, one on the next.
    Tick(retry);
    EXPECT_EQ(m_nOpens, 2);
    Tick();
    EXPECT_EQ(m_nOpens, 3);
    m_eOpen = CPortOpenResult::Opened;
    Tick(retry + 1);
    EXPECT_EQ(m_nOpens, 4);
    EXPECT_FALSE(dlg.IsPortBusy());
    EXPECT_TRUE(dlg.OnUpdateCommSetup());
    ASSERT_TRUE(PumpUntil(dlg, [&] { return dlg.QueueSnapshot().empty(); }));
    // A busy port is an ordinary wait, so none of the attempts may show a box.
    EXPECT_TRUE(m_ui.m_messages.empty());
}

// A port that does not open holds the queue back without a box that waits for OK:
// the reason stands in the waiting row and the status line, the port is tried at
// every scan, and once it is back every queued file goes, each once and whole.
TEST_F(QueueTest, OpenFailurePausesWithoutABoxAndTheQueueResumesByItself) {
    Configure();
    m_eOpen = CPortOpenResult::Failed;
    CSpindrelDlg& dlg = Make();
    std::vector<std::pair<std::string, std::string>> files;
    std::string all;
    for (int i = 0; i < 200; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p%03d.plt", i);
        // The closing semicolon keeps one file's content from being found inside another's:
        // "IN;PU1;" does not occur in "IN;PU11;". The searches for each file's bytes further down
        // rely on this.
        const std::string content = "IN;PU" + std::to_string(i) + ";";
        files.push_back({PlotFile(name, content), content});
    }
    Tick(5);
    // Unlike a busy port, a failed one is tried again at each tick, without the retry count: five
    // ticks, five attempts.
    EXPECT_EQ(m_nOpens, 5);
    EXPECT_TRUE(m_ui.m_messages.empty());
    EXPECT_EQ(dlg.StatusText().rfind(LoadSpindrelString(IDS_PORT_OPEN_FAILED), 0), 0u) << dlg.StatusText();
    ASSERT_EQ(dlg.Rows().size(), 200u);
    const int noted = static_cast<int>(std::count_if(dlg.Rows().begin(), dlg.Rows().end(), [](const auto& row) {
        return row.m_strState.find(LoadSpindrelString(IDS_PORT_OPEN_FAILED)) != std::string::npos;
    }));
    // Of the 200 rows just one carries the reason; the others simply wait.
    EXPECT_EQ(noted, 1);
    for (const auto& [path, content] : files) EXPECT_TRUE(FileExists(path));

    m_eOpen = CPortOpenResult::Opened;
    // The limit ends the loop if the queue gets stuck, so that the test fails instead of hanging.
    // 400 rounds leave twice as many scans as there are files.
    for (int i = 0; i < 400 && !dlg.QueueSnapshot().empty(); ++i) {
        Tick();
        PumpUntil(dlg, [&] { return SendDone(); });
    }
    EXPECT_TRUE(dlg.QueueSnapshot().empty());
    EXPECT_TRUE(dlg.StatusText().empty());
    EXPECT_TRUE(m_ui.m_messages.empty());
    // The scan lists the folder in no set order: each file's bytes arrive once, whole.
    for (const auto& [path, content] : files) {
        EXPECT_FALSE(FileExists(path));
        const std::size_t at = m_pPort->m_strData.find(content);
        ASSERT_NE(at, std::string::npos) << content;
        EXPECT_EQ(m_pPort->m_strData.find(content, at + 1), std::string::npos) << content;
    }
    std::size_t total = 0;
    for (const auto& [path, content] : files) total += content.size();
    // Each content was found exactly once, so an equal total also rules out stray or partly
    // repeated bytes.
    EXPECT_EQ(m_pPort->m_strData.size(), total);
}

// A file changed while it is sent is never deleted unsent: replaced under its name,
// written again in place or cut, it is kept, queued again and then sent as it is now.
TEST_F(QueueTest, FileChangedWhileSentIsKeptAndSentAgain) {
    // Far longer than one 512-byte block, so with the first write held most of the file is still
    // unsent when it is changed.
    const std::string before(3000, 'a');
    struct Case {
        const char* name;
        std::function<void(const std::string&)> change;
        std::string after;  // the file's bytes once changed
    } cases[] = {
        {"replaced under its name", [](const std::string& path) { ReplaceUnderItsName(path, "REPLACED"); },
         "REPLACED"},
        {"overwritten in place, same length",
         [&](const std::string& path) {
             // "r+b" writes over the existing file without cutting it or making a new one. Its
             // identity and length stay the same, which leaves the modification time as the
             // visible sign of the change.
             FILE* f = std::fopen(path.c_str(), "r+b");
             std::fputs(std::string(3000, 'b').c_str(), f);
             std::fclose(f);
         },
         std::string(3000, 'b')},
        {"truncated",
         [](const std::string& path) { ASSERT_EQ(truncate(path.c_str(), 700), 0); },
         std::string(700, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty record and a new UI script, so bytes and messages from
        // the case before cannot satisfy its checks.
        m_pPort = std::make_shared<CRecordingPort::CShared>();
        m_ui = CScriptUi();
        Configure();
        m_pPort->m_bHold = true;
        const std::string path = PlotFile("a.plt", before);
        // Written an hour ago: a rewrite in place shows in its modification time.
        const struct timespec old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
        CSpindrelDlg& dlg = Make();
        Tick();
        ASSERT_TRUE(dlg.IsSending());
        while (m_pPort->m_nHeldWrites == 0) dlg.PumpSender(1);
        // At least one write is held by now, so the send is under way when the file changes.
        c.change(path);
        m_pPort->m_bHold = false;
        ASSERT_TRUE(PumpUntil(dlg, [&] { return dlg.QueueSnapshot().empty(); }));
        EXPECT_FALSE(FileExists(path));
        EXPECT_TRUE(m_ui.m_messages.empty());
        // The last bytes the plotter got are the file as it is now, whole.
        ASSERT_GE(m_pPort->m_strData.size(), c.after.size());
        // Only the tail is compared, because bytes of the interrupted first attempt may stand
        // before it.
        EXPECT_EQ(m_pPort->m_strData.substr(m_pPort->m_strData.size() - c.after.size()), c.after);
        EXPECT_NE(dlg.StatusText().find(LoadSpindrelString(IDS_FILE_CHANGED)), std::string::npos);
        // The dialog has to go before the next round replaces the port record and the UI it works
        // with.
        m_pDlg.reset();
    }
}

TEST_F(QueueTest, OpenFailureNamesTheDeviceTheReasonAndTheMapLine) {
    // The program's own opener, with the port mapped on the map file's second
    // line to a device that does not exist.
    Configure();
    const std::string map = m_root.Paths().PortMapPath();
    m_root.Make("SpindrelPorts.ini", "# ports\nCOM1=/dev/vl-no-such-plotter\n");
    // A dialog of its own, without SetPortOpener, so the real opener and the port map are used.
    CSpindrelDlg dlg(m_root.Paths(), m_ui, QuickTimings());
    m_ui.m_pDlg = &dlg;
    dlg.OnInitDialog();
    PlotFile("a.plt", "A");
    dlg.OnTimer(CSpindrelDlg::IDT_SCAN);
    EXPECT_TRUE(m_ui.m_messages.empty());
    const std::string text = dlg.StatusText();
    ASSERT_EQ(text.rfind(LoadSpindrelString(IDS_PORT_OPEN_FAILED), 0), 0u) << text;
    EXPECT_NE(text.find("/dev/vl-no-such-plotter"), std::string::npos) << text;
    EXPECT_NE(text.find(std::strerror(ENOENT)), std::string::npos) << text;
    EXPECT_NE(text.find(map), std::string::npos) << text;
    EXPECT_NE(text.find(" 2 "), std::string::npos) << text;
    // The dialog is local to this test, while m_ui lives on in the fixture and must not keep its
    // address.
    m_ui.m_pDlg = nullptr;

    // The default rule and a name no rule maps say so instead of a line.
    CPortOpenResult byRule;
    byRule.m_device = {"/dev/ttyS3", 0};
    byRule.m_strError = std::strerror(EACCES);
    const std::string ruleText = PortOpenFailureText("COM4", byRule, map);
    EXPECT_NE(ruleText.find("/dev/ttyS3"), std::string::npos) << ruleText;
    EXPECT_NE(ruleText.find("COMn → /dev/ttyS(n-1)"), std::string::npos) << ruleText;
    EXPECT_NE(ruleText.find(std::strerror(EACCES)), std::string::npos) << ruleText;
    // An empty result has no device path. The text must then name the port and show a sample map
    // line to follow.
    const std::string unmapped = PortOpenFailureText("NET1", CPortOpenResult{}, map);
    EXPECT_NE(unmapped.find("NET1"), std::string::npos) << unmapped;
    EXPECT_NE(unmapped.find("COM1=/dev/ttyUSB0"), std::string::npos) << unmapped;
}

TEST_F(QueueTest, ExitQuestionDecidesWhichFilesRemain) {
    struct Case {
        const char* name;
        int answer;
        bool ended;
        bool folderFileKept;
    };
    const Case cases[] = {
        {"yes keeps everything", CSpindrelUi::AnswerYes, true, true},
        {"no deletes folder files", CSpindrelUi::AnswerNo, true, false},
        {"cancel runs on", CSpindrelUi::AnswerCancel, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own root, UI and dialog, since the answer may end the program or
        // delete files.
        CTempRoot root;
        CScriptUi ui;
        CSpindrelDlg dlg(root.Paths(), ui, QuickTimings());
        dlg.OnInitDialog();
        const std::string folderFile = root.Make("Plot/a.plt", "A");
        const std::string opened = root.Make("mine.plt", "M");
        ui.m_openFiles = {opened};
        dlg.OnOpen();
        dlg.OnTimer(CSpindrelDlg::IDT_SCAN);  // unconfigured: queued, not sent
        ASSERT_EQ(dlg.QueueSnapshot().size(), 2u);
        dlg.OnCancel();  // Escape alone does nothing
        EXPECT_EQ(ui.m_nEnded, 0);
        // The one message is the warning about the missing port settings from the tick above, so
        // Escape added no question.
        EXPECT_EQ(ui.m_messages.size(), 1u);
        ui.m_answers = {c.answer};
        dlg.OnClose();
        EXPECT_EQ(ui.m_messages.back().m_strText, LoadSpindrelString(IDS_EXIT_QUESTION));
        EXPECT_EQ(ui.m_messages.back().m_eButtons, CSpindrelUi::ButtonsYesNoCancel);
        EXPECT_EQ(ui.m_nEnded != 0, c.ended);
        EXPECT_EQ(FileExists(folderFile), c.folderFileKept);
        // Whatever the answer, a file the user opened stays on disk; No deletes just those from
        // the scanned folder.
        EXPECT_TRUE(FileExists(opened));
    }
}

TEST_F(QueueTest, ExitWithEmptyQueueAndEnterEndAtOnce) {
    CSpindrelDlg& dlg = Make();
    dlg.OnExit();
    EXPECT_EQ(m_ui.m_nEnded, CSpindrelUi::AnswerCancel);
    EXPECT_TRUE(m_ui.m_messages.empty());
    // Cleared by hand so that the second way of ending can be seen on its own.
    m_ui.m_nEnded = 0;
    PlotFile("a.plt", "A");
    Tick();
    dlg.OnOK();  // Enter: no question
    EXPECT_EQ(m_ui.m_nEnded, CSpindrelUi::AnswerOk);
    // Counts this one text instead of expecting no messages, because the unconfigured tick has
    // shown its own warning.
    EXPECT_EQ(CountMessages(IDS_EXIT_QUESTION), 0);
}

TEST_F(QueueTest, StartedWithAFileEndsWhenTheQueueIsDone) {
    Configure();
    CSpindrelDlg& dlg = Make();
    // Set before the first tick, so that the end of the only send finds it in force.
    dlg.SetExitWhenDone(true);
    PlotFile("a.plt", "A");
    Tick();
    ASSERT_TRUE(PumpUntil(dlg, [&] { return m_ui.m_nEnded != 0; }));
    EXPECT_EQ(m_ui.m_nEnded, CSpindrelUi::AnswerOk);
    EXPECT_EQ(m_pPort->m_strData, "A");
}

TEST_F(QueueTest, StopInterruptsAHeldWriteAndKeepsTheItem) {
    Configure();
    m_pPort->m_bHold = true;
    const std::string path = PlotFile("a.plt", std::string(2000, 'x'));
    CSpindrelDlg& dlg = Make();
    Tick();
    ASSERT_TRUE(dlg.IsSending());
    while (m_pPort->m_nHeldWrites == 0) dlg.PumpSender(1);
    // The held write does not return by itself, so stopping must break into it.
    dlg.StopSender();
    EXPECT_FALSE(dlg.IsSending());
    ASSERT_EQ(dlg.QueueSnapshot().size(), 1u);
    // Waiting, not Paused: a stop by the program is no failure, and the item can go out again
    // without the user asking for it.
    EXPECT_EQ(dlg.QueueSnapshot()[0].m_nState, CQueueItem::Waiting);
    EXPECT_TRUE(FileExists(path));
    // Exit with No while a send is held: the worker is stopped, the file deleted.
    m_ui.m_answers = {CSpindrelUi::AnswerNo};
    dlg.OnExit();
    EXPECT_EQ(m_ui.m_nEnded, CSpindrelUi::AnswerCancel);
    EXPECT_FALSE(FileExists(path));
}

TEST_F(QueueTest, FailedSendPausesItsItemAndTheQueueGoesOn) {
    Configure();
    m_pPort->m_bFail = true;
    const std::string first = PlotFile("first.plt", "FIRST");
    CSpindrelDlg& dlg = Make();
    Tick();
    ASSERT_TRUE(PumpUntil(dlg, [&] { return SendDone(); }));
    // The failed item stays in the queue with its file, but as Paused, so later scans pass over it
    // and do not repeat the error box.
    ASSERT_EQ(dlg.QueueSnapshot().size(), 1u);
    EXPECT_EQ(dlg.QueueSnapshot()[0].m_nState, CQueueItem::Paused);
    EXPECT_EQ(dlg.Rows()[0].m_strState, "暂停");
    EXPECT_EQ(CountMessages(IDS_SEND_FAILED), 1);
    EXPECT_EQ(m_ui.m_messages.back().m_eIcon, CSpindrelUi::IconError);
    EXPECT_TRUE(FileExists(first));
    EXPECT_FALSE(dlg.IsPortOpen());

    m_pPort->m_bFail = false;
    const std::string second = PlotFile("second.plt", "SECOND");
    Tick();
    // Both parts are needed: the size falls to 1 when the second file is done, and SendDone makes
    // sure that no send is still running.
    ASSERT_TRUE(PumpUntil(dlg, [&] { return dlg.QueueSnapshot().size() == 1 && SendDone(); }));
    EXPECT_EQ(m_pPort->m_strData, "SECOND");
    EXPECT_FALSE(FileExists(second));
    EXPECT_FALSE(dlg.IsPortOpen()) << "only a paused item is left";

    dlg.SetSelectedRows({0});
    EXPECT_TRUE(dlg.OnUpdateSendAgain());
    // Puts the paused item back in line; the tick that follows starts the send.
    dlg.OnSendAgain();
    Tick();
    ASSERT_TRUE(PumpUntil(dlg, [&] { return dlg.QueueSnapshot().empty(); }));
    // The record runs on over both opens. "FIRST" appears whole, so the repeated send began at the
    // start of the file.
    EXPECT_EQ(m_pPort->m_strData, "SECONDFIRST");
    EXPECT_FALSE(FileExists(first));
}

}  // namespace
