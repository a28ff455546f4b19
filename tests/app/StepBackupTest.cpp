// The per-edit backup in the real program under the test X display, through
// the paths a user takes: the text tool's own dialog, a design point carried
// by the adjust tool to its next click, a menu command with its dialog and
// Undo. Each finished edit ends with one backup that holds it; none is
// written while the edit's dialog is open or the point still follows the
// cursor.
#define QTEST_QPA_MOUSE_HANDLING  // presses through the window system: the held buttons are known
#include "AppTestSupport.h"
#include "common/QtModal.h"

#include "app/DesignApp.h"
#include "app/DesignView.h"
#include "app/MainFrame.h"
#include "app/ToolFamilies.h"
#include "app/document/Backups.h"
#include "app/document/DesignDoc.h"
#include "data/ui/DataDialogViews.h"
#include "data/ui/RegularPatternDlg.h"
#include "model/ModelFixtures.h"
#include "model/elements/GDPText.h"
#include "model/elements/GStyle.h"
#include "platform/AppFolders.h"
#include "platform/QtDialogRunner.h"
#include "platform/RecordingReporter.h"
#include "settings/CommandIds.h"
#include "settings/FileSettings.h"
#include "settings/Settings.h"
#include "tooldialogs/editing/TextDialogs.h"
#include "tooldialogs/ui/ToolDialogViews.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class StepBackupTest : public ::testing::Test {
protected:
    StepBackupTest() {
        g_AutoBackup = CAutoBackup();  // on, every step
        RegisterToolDialogViews();
        RegisterDataDialogViews();
        RegisterToolFamilies();
        m_previousRunner = SetDialogRunner(&m_runner);
        m_app = StartShownProgram(m_folders.ProgramFolder());
        EXPECT_NE(m_app, nullptr);
        m_pFrame = m_app->MainFrame();
        m_pDoc = m_app->Document();
    }
    ~StepBackupTest() override {
        CloseShownProgram(&m_app);
        SetDialogRunner(m_previousRunner);
    }
    // Runs the event loop as the program's own does (waiting for events,
    // going idle) until the condition holds or 10 s have passed.
    static bool RunUntil(const std::function<bool()>& done) { return RunEventLoopUntil(done); }
    // The loop run idle for a while: what is due by then is done.
    static void Idle(int ms = 200) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    int Written() { return m_pDoc->GetBackupWorker().GetWrittenCount(); }
    // Waits for the backup after `before` backups, then the newest backup as
    // the recovery reads it back.
    std::unique_ptr<CDesignDoc> NewestBackupAfter(int before) {
        EXPECT_TRUE(RunUntil([&] { return Written() > before; })) << "no backup written";
        m_pDoc->WaitForBackups();
        CRestoreIndex index;
        index.Read(GetRestoreIndexPath());
        if (index.m_entries.empty()) return nullptr;
        CDesignDoc* program = g_DesignDoc;
        auto reader = std::make_unique<CDesignDoc>();
        const int opened = reader->Open(index.m_entries.front().m_strPath);
        g_DesignDoc = program;
        EXPECT_EQ(opened, 1);
        return opened == 1 ? std::move(reader) : nullptr;
    }
    QWidget* ViewWidget() { return m_pFrame->View(); }
    QPoint ScreenOf(CPoint model) {
        const CPoint p = m_pDoc->GetStyle()->ModelToScreen(model);
        return QPoint(p.x, p.y);
    }
    static std::vector<std::string> Texts(const CGStyle* style) {
        std::vector<std::string> out;
        for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;)
            if (auto* text = dynamic_cast<CGDPText*>(style->GetNextCtrlPoint(pos))) out.push_back(text->GetText());
        return out;
    }

    CTestFolders m_folders;
    CRecordingReporter m_reporter;
    CQtDialogRunner m_runner;
    CDialogRunner* m_previousRunner = nullptr;
    std::unique_ptr<CDesignApp> m_app;
    CMainFrame* m_pFrame = nullptr;
    CDesignDoc* m_pDoc = nullptr;
};

}  // namespace

// The text tool pushes when its dialog opens; the backup waits for OK and
// holds the text typed, one backup for the edit. Cancel writes the style as
// it was back.
TEST_F(StepBackupTest, TheTextToolsBackupFollowsItsDialogsOkAndHoldsTheText) {
    m_pFrame->OnCommand(ID_TOOL_STRING);
    const int before = Written();
    int writtenWhileOpen = -1;
    bool pushedWhileOpen = false;
    WhenModal([&](QWidget* dialog) {
        // The posted backup has had its turn in the dialog's own loop.
        Idle();
        writtenWhileOpen = Written();
        pushedWhileOpen = m_pDoc->GetUndoList().GetCount() > 0;
        auto* text = DialogControl<QPlainTextEdit>(dialog, IDC_TEXT_TEXT);
        if (text) {
            text->setFocus();
            QTest::keyClicks(text, "Front");
        }
        if (auto* ok = DialogControl<QPushButton>(dialog, IDOK)) ok->click();
    });
    QTest::mouseClick(ViewWidget(), Qt::LeftButton, Qt::NoModifier, ScreenOf(CPoint(5000, 5000)));
    EXPECT_TRUE(pushedWhileOpen);
    EXPECT_EQ(writtenWhileOpen, before);
    std::unique_ptr<CDesignDoc> backup = NewestBackupAfter(before);
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(Texts(backup->GetStyle()), std::vector<std::string>{"Front"});
    Idle();
    EXPECT_EQ(Written(), before + 1);
    EXPECT_EQ(m_reporter.Count(), 0u);
}

// The adjust tool carries a lone design point to the next click: nothing new
// is backed up while it follows the cursor, and the backup after the click
// that puts it down holds it there.
TEST_F(StepBackupTest, ACarriedPointsBackupFollowsTheClickThatPutsItDown) {
    // A first edit, so that a backup stands before the carry starts.
    CGStyle* style = m_pDoc->GetStyle();
    m_pDoc->PushUndo();
    CGDPPoint* point = AddGradedPoint(style, 10000, 0, 10000);
    m_pFrame->View()->InvalidateView();
    int before = Written();
    ASSERT_NE(NewestBackupAfter(before), nullptr);
    m_pFrame->OnCommand(ID_TOOL_MODIFY);
    Idle();
    before = Written();
    const QPoint from = ScreenOf(CPoint(10000, 10000));
    QTest::mouseMove(ViewWidget(), from);
    QTest::mouseClick(ViewWidget(), Qt::LeftButton, Qt::NoModifier, from);
    Idle();
    const QPoint to = from + QPoint(120, 60);
    for (int i = 1; i <= 4; ++i) {
        QTest::mouseMove(ViewWidget(), from + (to - from) * i / 4);
        Idle(50);
    }
    EXPECT_EQ(Written(), before);  // the point still follows the cursor
    const int base = m_pDoc->GetStyle()->GetBaseSizeIndex();
    EXPECT_NE(point->GetPos(base), CPoint(10000, 10000));
    QTest::mouseClick(ViewWidget(), Qt::LeftButton, Qt::NoModifier, to);
    std::unique_ptr<CDesignDoc> backup = NewestBackupAfter(before);
    ASSERT_NE(backup, nullptr);
    std::vector<CPoint> positions;
    for (POSITION pos = backup->GetStyle()->GetFirstCtrlPointPosition(); pos;)
        if (auto* p = dynamic_cast<CGDPPoint*>(backup->GetStyle()->GetNextCtrlPoint(pos)))
            positions.push_back(p->GetPos(base));
    EXPECT_EQ(positions, std::vector<CPoint>{point->GetPos(base)});
    Idle();
    EXPECT_EQ(Written(), before + 1);
}

// A menu command's dialog: the backup follows its OK and holds the piece it
// made; the Undo after it ends with a backup of the style without it.
TEST_F(StepBackupTest, AMenuCommandsDialogAndAnUndoEachEndWithTheirBackup) {
    QAction* regular = m_pFrame->CommandAction(ID_REGULAR_PIECE);
    ASSERT_NE(regular, nullptr);
    int before = Written();
    int writtenWhileOpen = -1;
    WhenModal([&](QWidget* dialog) {
        Idle();
        writtenWhileOpen = Written();
        if (auto* height = DialogControl<QLineEdit>(dialog, IDC_REGULAR_HEIGHT)) TypeInto(height, "30");
        if (auto* width = DialogControl<QLineEdit>(dialog, IDC_REGULAR_WIDTH)) TypeInto(width, "20");
        if (auto* ok = DialogControl<QPushButton>(dialog, IDOK)) ok->click();
    });
    regular->trigger();
    EXPECT_EQ(writtenWhileOpen, before);
    ASSERT_EQ(m_pDoc->GetStyle()->GetPatternCount(), 1);
    std::unique_ptr<CDesignDoc> backup = NewestBackupAfter(before);
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(backup->GetStyle()->GetPatternCount(), 1);

    before = Written();
    m_pFrame->CommandAction(ID_EDIT_UNDO)->trigger();
    ASSERT_EQ(m_pDoc->GetStyle()->GetPatternCount(), 0);
    backup = NewestBackupAfter(before);
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(backup->GetStyle()->GetPatternCount(), 0);
    Idle();
    EXPECT_EQ(Written(), before + 1);
}
