// The reading dialog's Qt view offscreen: its controls by name, the reading
// area at the stored size and after a resize, the poll timer resting on a
// quiet port, Enter ending the reading, the kind buttons greyed under a
// border being read, the taught tablet menu drawn in the reading area, and
// read-into-piece enabled only while a piece is selected; the tablet over a
// pseudo-terminal pulled mid-piece and plugged in again.
#include "DigitizeSupport.h"
#include "PtyPair.h"

#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "digitize/tablet/DigitizerReadDlg.h"
#include "digitize/tablet/ui/DigitizerViews.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "digitize/tablet/DigiHandlers.h"
#include "platform/AppFolders.h"
#include "platform/QtDialogRunner.h"
#include "platform/RecordingReporter.h"
#include "platform/ResourceStrings.h"
#include "platform/TempDir.h"

#include <QtCore/QEventLoop>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtGui/QAction>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

namespace {

using namespace digitize_test;

TEST(ReadDialogView, ControlsAreaTimerAndEnter) {
    EnsureQtApplication();
    RegisterDigitizerViews();
    CQtDialogRunner runner;
    CDialogRunner* previous = SetDialogRunner(&runner);
    SetDigitizerDefaults();
    g_DigitizerSettings.m_nReadWindowWidth = 480;
    g_DigitizerSettings.m_nReadWindowHeight = 300;
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < 3; ++i) style.InsertSize(i, std::string(1, "SML"[i]), RGB(40 * i, 0, 0), 1, "", 0);
    style.SetBaseSize(1);
    auto port = std::make_unique<CScriptPort>();
    CScriptPort* script = port.get();
    CDigitizerReadDlg dlg(&style, nullptr, std::move(port));
    bool checked = false;
    WhenModal([&](QWidget* view) {
        for (int id : {2034, 2030, 2017, 2028, 2032}) DialogControl<QPushButton>(view, id);
        for (int id : {2018, 2019}) EXPECT_EQ(DialogControl<QComboBox>(view, id)->count(), id == 2018 ? 5 : 4);
        EXPECT_FALSE(DialogControl<QComboBox>(view, 2015)->isVisible());
        auto* bar = DialogControl<QToolBar>(view, 145);
        EXPECT_EQ(bar->actions().size(), 5);
        // Let the first tick and the layout run.
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        auto* area = view->findChild<QWidget*>("readingArea");
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->size(), QSize(480, 300));
        EXPECT_EQ(dlg.m_nWindowWidth, 480);
        view->resize(view->width() + 100, view->height() + 50);
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        EXPECT_EQ(dlg.m_nWindowWidth, 580);
        EXPECT_EQ(dlg.m_nWindowHeight, 350);
        // Nothing came from the port: the timer rests.
        auto* timer = view->findChild<QTimer*>("pollTimer");
        ASSERT_NE(timer, nullptr);
        EXPECT_FALSE(timer->isActive());
        EXPECT_EQ(dlg.Window()->m_bTabletActive, 1);
        EXPECT_GE(script->m_nReads, 1);
        // Enter ends the reading like the end button.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(view, &enter);
        checked = true;
    });
    dlg.DoModal();
    EXPECT_TRUE(checked);
    EXPECT_EQ(g_DigitizerSettings.m_nReadWindowWidth, 580);
    EXPECT_EQ(g_DigitizerSettings.m_nReadWindowHeight, 350);
    SetDialogRunner(previous);
}

struct CGreyBox {
    int count = 0;
    QRect box;
};

// The menu's fill in the reading area as drawn, and the box around it.
CGreyBox MenuFill(QWidget* area) {
    const QImage image = area->grab().toImage();
    CGreyBox found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == 0xC0C0C0) {
                ++found.count;
                found.box = found.box.united(QRect(x, y, 1, 1));
            }
    return found;
}

TEST(ReadDialogView, KindButtonsAndTheMenuRectangle) {
    EnsureQtApplication();
    RegisterDigitizerViews();
    CQtDialogRunner runner;
    CDialogRunner* previous = SetDialogRunner(&runner);
    SetDigitizerDefaults();
    g_DigitizerSettings.m_nReadWindowWidth = 480;
    g_DigitizerSettings.m_nReadWindowHeight = 300;
    // A menu of 10 x 16 cells taught earlier: 300 mm across, 400 mm down.
    g_DigitizerSettings.m_nMenuColumns = 10;
    g_DigitizerSettings.m_nMenuRows = 16;
    const int corners[] = {1000, 1000, 1000, 5000, 4000, 5000};
    std::copy(std::begin(corners), std::end(corners), g_DigitizerSettings.m_nMenuCorners);
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < 3; ++i) style.InsertSize(i, std::string(1, "SML"[i]), RGB(40 * i, 0, 0), 1, "", 0);
    style.SetBaseSize(1);
    // The piece list: a piece selected at the opening, none after it.
    struct CPieces : IDigitizerPieceHost {
        CGPattern* SelectedPiece() const override { return m_pSelected; }
        CGPattern* m_pSelected = nullptr;
    } pieces;
    CGPattern selected(&style);
    pieces.m_pSelected = &selected;
    CDigitizerReadDlg dlg(&style, &pieces, std::make_unique<CScriptPort>());
    bool checked = false;
    WhenModal([&](QWidget* view) {
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        auto* area = view->findChild<QWidget*>("readingArea");
        ASSERT_NE(area, nullptr);
        ASSERT_EQ(dlg.Window()->m_bTabletActive, 1);
        // Read into piece: only while the piece list has a selected piece,
        // looked at again when the dialog is resized.
        auto* into = DialogControl<QPushButton>(view, 2017);
        EXPECT_TRUE(into->isEnabled());
        pieces.m_pSelected = nullptr;
        view->resize(view->width() + 40, view->height());
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        EXPECT_FALSE(into->isEnabled());
        // The menu: a grey box of the taught proportions inside its frame.
        const CGreyBox menu = MenuFill(area);
        EXPECT_GT(menu.count, 100);
        EXPECT_NEAR(static_cast<double>(menu.box.width()) / menu.box.height(), 0.75, 0.1);
        EXPECT_GT(menu.count, menu.box.width() * menu.box.height() * 9 / 10);  // filled, not only framed
        const QImage image = area->grab().toImage();
        const QPoint frame(menu.box.left() - 1, menu.box.center().y());
        EXPECT_EQ(image.pixel(frame) & 0xFFFFFF, 0x808080u);
        // A grid without rows is no menu: nothing drawn.
        g_DigitizerSettings.m_nMenuRows = 0;
        EXPECT_EQ(MenuFill(area).count, 0);
        g_DigitizerSettings.m_nMenuRows = 16;

        // Under a border being read the other line kinds grey out; the grade
        // point stays.
        auto* bar = DialogControl<QToolBar>(view, 145);
        auto action = [&](int kind) { return bar->findChild<QAction*>(DialogControlName(kind)); };
        dlg.Window()->HandleMessage(DM_NONGRADE_CORNER, CPoint(1000, 1000));
        dlg.Window()->HandleMessage(DM_NONGRADE_CORNER, CPoint(1000, 9000));
        dlg.OnTimer();
        EXPECT_TRUE(action(DIGI_KIND_BORDER)->isEnabled());
        EXPECT_TRUE(action(DIGI_KIND_GRADE_POINT)->isEnabled());
        for (int kind : {DIGI_KIND_OPEN_ASSIST, DIGI_KIND_CLOSED_ASSIST, DIGI_KIND_INNER_BORDER}) {
            EXPECT_FALSE(action(kind)->isEnabled()) << kind;
            action(kind)->trigger();
            EXPECT_EQ(dlg.CurrentKind(), DIGI_KIND_BORDER);
        }
        EXPECT_TRUE(action(DIGI_KIND_BORDER)->isChecked());
        // Re-reading drops the border: every kind again.
        dlg.OnReRead();
        for (int kind : {DIGI_KIND_BORDER, DIGI_KIND_OPEN_ASSIST, DIGI_KIND_CLOSED_ASSIST, DIGI_KIND_INNER_BORDER,
                         DIGI_KIND_GRADE_POINT})
            EXPECT_TRUE(action(kind)->isEnabled()) << kind;
        action(DIGI_KIND_OPEN_ASSIST)->trigger();
        EXPECT_EQ(dlg.CurrentKind(), DIGI_KIND_OPEN_ASSIST);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(view, &escape);
        checked = true;
    });
    dlg.DoModal();
    EXPECT_TRUE(checked);
    SetDialogRunner(previous);
}

// Runs the dialog's event loop until the condition holds, at most about
// ten seconds; whether it held.
bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        usleep(5000);
    }
    return done();
}

// The process's own CPU time in seconds (the whole process: the dialog's
// event loop runs on this thread).
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// The tablet on COM1, a link in the data root that names a pseudo-terminal,
// read through the real port and the real dialog: the far end closed
// mid-piece, the points kept, the dialog idle while the tablet is away; the
// link renamed to a new pair, and the next clicks join the same piece. A
// key down again after a lost release makes its point.
TEST(ReadDialogView, AVanishedTabletKeepsThePieceAndComesBack) {
    EnsureQtApplication();
    RegisterDigitizerViews();
    CQtDialogRunner runner;
    CDialogRunner* previous = SetDialogRunner(&runner);
    CRecordingReporter reporter;
    CStringTable texts{{CDigitizerReadDlg::kIdsTabletGone, "tablet gone"},
                       {CDigitizerReadDlg::kIdsTabletBack, "tablet back"}};
    CStringSourceScope scope(&texts);
    CTempDir dir;
    SetDataRootOverride(dir.Root().string() + "/");
    std::filesystem::create_directories(dir.Root() / "Ini");
    CPty first;
    ASSERT_FALSE(first.m_strName.empty());
    const std::filesystem::path link = dir.Root() / "tablet";
    std::filesystem::create_symlink(first.m_strName, link);
    dir.WriteFile("Ini/DigitizerPorts.ini", "COM1=" + link.string() + "\n");
    SetDigitizerDefaults();
    g_DigitizerSettings.m_nModel = 23;
    g_DigitizerSettings.m_nPort = 0;
    g_DigitizerSettings.m_nKeyFunctions[0] = 13;  // a border corner
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    style.InsertSize(0, "M", RGB(0, 0, 0), 1, "", 0);
    style.SetBaseSize(0);
    CDigitizerReadDlg dlg(&style, nullptr);
    // Presses of the corner key 10 mm apart along x, each let go unless held.
    int next = 0;
    auto click = [&next](const CPty& pty, bool release) {
        const int x = 4000 + 400 * next++;
        pty.Write(tablet_packets::Press(23, 0, x, 4000));
        if (release) pty.Write(tablet_packets::Release(23, x, 4000));
    };
    bool checked = false;
    WhenModal([&](QWidget* view) {
        auto* border = static_cast<CDigiBorderHandler*>(dlg.Window()->Handler(DIGI_SLOT_BORDER));
        auto* status = DialogControl<QLabel>(view, CDigitizerReadDlg::kStatusLine);
        auto* reconnect = DialogControl<QPushButton>(view, CDigitizerReadDlg::kReconnect);
        ASSERT_TRUE(status && reconnect);
        ASSERT_TRUE(RunUntil([&] { return dlg.Window()->m_bTabletActive == 1; }));
        EXPECT_FALSE(reconnect->isEnabled());
        EXPECT_TRUE(status->text().isEmpty());
        for (int i = 0; i < 3; ++i) click(first, true);
        ASSERT_TRUE(RunUntil([&] { return border->GetPendingCount() == 3; })) << border->GetPendingCount();
        CGPattern* piece = dlg.Window()->GetPiece();

        // The cable pulled mid-piece.
        first.CloseMaster();
        ASSERT_TRUE(RunUntil([&] { return dlg.IsTabletLost(); }));
        EXPECT_EQ(status->text(), "tablet gone");
        EXPECT_TRUE(reconnect->isEnabled());
        // Five seconds of the dialog's own loop: the dead port costs nothing.
        const double cpu = ProcessCpuSeconds();
        QEventLoop wait;
        QTimer::singleShot(5000, &wait, &QEventLoop::quit);
        wait.exec();
        EXPECT_LT(ProcessCpuSeconds() - cpu, 0.25);  // under 5 % of one core
        EXPECT_TRUE(dlg.IsTabletLost());
        EXPECT_EQ(border->GetPendingCount(), 3);
        EXPECT_EQ(dlg.Window()->GetPiece(), piece);
        EXPECT_EQ(reporter.Count(), 0u);  // no question, no box
        // The reconnect button while the line is still dead changes nothing.
        reconnect->click();
        EXPECT_TRUE(dlg.IsTabletLost());

        // A new pair on the same name: the dialog sees the link renamed and
        // goes on with the same piece.
        CPty second;
        ASSERT_FALSE(second.m_strName.empty());
        std::filesystem::create_symlink(second.m_strName, dir.Root() / "tablet.new");
        std::filesystem::rename(dir.Root() / "tablet.new", link);
        ASSERT_TRUE(RunUntil([&] { return !dlg.IsTabletLost(); }));
        EXPECT_EQ(status->text(), "tablet back");
        EXPECT_FALSE(reconnect->isEnabled());
        click(second, true);
        ASSERT_TRUE(RunUntil([&] { return border->GetPendingCount() == 4; })) << border->GetPendingCount();
        EXPECT_EQ(dlg.Window()->GetPiece(), piece);

        // A release lost: the key seen down, the line quiet, the key down
        // again elsewhere is the next point, not the key still held.
        click(second, false);
        ASSERT_TRUE(RunUntil([&] { return border->GetPendingCount() == 5; })) << border->GetPendingCount();
        QEventLoop quiet;
        QTimer::singleShot(400, &quiet, &QEventLoop::quit);
        quiet.exec();
        click(second, true);
        EXPECT_TRUE(RunUntil([&] { return border->GetPendingCount() == 6; })) << border->GetPendingCount();
        EXPECT_EQ(reporter.Count(), 0u);

        // Ending the reading asks about the unclosed piece, as it always did.
        reporter.Answer(IDYES);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(view, &escape);
        checked = true;
    });
    dlg.DoModal();
    EXPECT_TRUE(checked);
    EXPECT_EQ(reporter.Count(), 1u);
    SetDataRootOverride("");
    SetDialogRunner(previous);
}

}  // namespace
