// The piece list bar in the real program: made on the side of its setting,
// its rows following the document's style (open, undo), a reorder that is one
// undo entry and marks the document modified, the side change, the show
// switch (24180) and show-one-piece mode (24400); the piece data window
// across a style undo, the rulers following the view, and the fabric and
// global data commands.
#include "AppTestSupport.h"
#include "common/QtModal.h"

#include "app/DesignApp.h"
#include "app/DesignView.h"
#include "app/MainFrame.h"
#include "app/document/DesignDoc.h"
#include "data/PieceListStyle.h"
#include "data/ui/GlobalDataDlg.h"
#include "data/ui/PatternsByFabricDlg.h"
#include "data/ui/PositionMemoryDlgs.h"
#include "data/ui/PttnListBar.h"
#include "data/ui/RegularPatternDlg.h"
#include "data/ui/RulerView.h"
#include "geometry/LengthUnits.h"
#include "model/pick/PatternSelection.h"
#include "platform/QtDialogRunner.h"
#include "platform/RecordingReporter.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/ConfigFile.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/PatternDataDlg.h"
#include "tooldialogs/ui/ToolDialogViews.h"
#include "tools/ToolCatalog.h"
#include "tools/select/SelectTool.h"
#include "tools/select/SelectTools.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

using piece_data_test::AddRectanglePiece;
using piece_data_test::ListedNames;

namespace {

class PieceListFrameTest : public ::testing::Test {
protected:
    PieceListFrameTest() {
        RegisterSelectTools();
        m_app = std::make_unique<CDesignApp>(m_folders.ProgramFolder());
        EXPECT_TRUE(m_app->InitInstance({}));
        m_pFrame = m_app->MainFrame();
        m_pDoc = m_app->Document();
    }
    ~PieceListFrameTest() override {
        g_PieceListSide = 1;
        g_ShowOnePiece = 0;
        g_LengthUnit = kUnitCm;
        m_pDoc->SetModifiedFlag(0);
        m_pFrame->close();
        m_app->ExitInstance();
        m_app.reset();
    }
    // Six pieces P1..P6, listed again as an open does.
    void AddSixPieces() {
        CGStyle* style = m_pDoc->GetStyle();
        for (int i = 0; i < 6; ++i)
            AddRectanglePiece(style, "P" + std::to_string(i + 1), 10000 + 2000 * i, 8000);
        m_pFrame->SyncPieceList(0, style);
    }

    // The piece data window opened by its command on P2 of six pieces, shown
    // by the real runner (set by the caller).
    void OpenPieceDataWindow(CPatternDataDlg*& dlg, QDialog*& window) {
        AddSixPieces();
        RegisterToolDialogViews();
        g_PatternSelection.SelectOnly(m_pDoc->GetStyle()->GetPatternByIndex(1));
        m_pFrame->show();
        m_pFrame->OnCommand(ID_PIECE_DATA);
        dlg = m_pFrame->PieceDataDlg();
        ASSERT_TRUE(dlg && dlg->IsCreated());
        window = CQtDialogRunner::ModelessView(*dlg);
        ASSERT_TRUE(window && window->isVisible());
    }

    CTestFolders m_folders;
    CRecordingReporter m_reporter;
    std::unique_ptr<CDesignApp> m_app;
    CMainFrame* m_pFrame = nullptr;
    CDesignDoc* m_pDoc = nullptr;
};

}  // namespace

TEST_F(PieceListFrameTest, AReorderIsOneUndoEntryAndUndoTakesItBack) {
    CPttnListBar* bar = m_pFrame->PieceListBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetSide(), g_PieceListSide);
    AddSixPieces();
    CPttnListBox& box = bar->GetListBox();
    EXPECT_EQ(box.GetCount(), 6);
    EXPECT_FALSE(m_pDoc->IsModified());
    const int undoBefore = m_pDoc->GetUndoList().GetCount();
    // Row 2 dragged one row towards the end.
    box.SetHorizontal(false);
    box.SetClientSize(62, 62 * 6);
    box.OnLButtonDown(CPoint(31, 62 * 2 + 20));
    EXPECT_EQ(g_PatternSelection.GetSelected().size(), 1u);
    box.OnMouseMove(CPoint(31, 62 * 3 + 20));
    box.OnLButtonUp(CPoint(31, 62 * 3 + 20));
    EXPECT_EQ(ListedNames(m_pDoc->GetStyle()), (std::vector<std::string>{"P1", "P2", "P4", "P3", "P5", "P6"}));
    EXPECT_TRUE(m_pDoc->IsModified());
    EXPECT_EQ(m_pDoc->GetUndoList().GetCount(), undoBefore + 1);
    m_pFrame->OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(ListedNames(m_pDoc->GetStyle()), (std::vector<std::string>{"P1", "P2", "P3", "P4", "P5", "P6"}));
    // The rows follow the style Undo put in place.
    EXPECT_EQ(bar->GetListBox().GetCount(), 6);
    EXPECT_EQ(bar->GetSelectedPattern() == nullptr || bar->GetSelectedPattern()->GetStyle() == m_pDoc->GetStyle(), true);
}

TEST_F(PieceListFrameTest, TheBarMovesToItsSideAndFollowsItsSwitches) {
    m_pFrame->show();
    AddSixPieces();
    QApplication::processEvents();
    CPttnListBar* bar = m_pFrame->PieceListBar();
    ASSERT_NE(bar, nullptr);
    struct Case {
        int side;
        bool horizontal;
    };
    for (const Case& c : {Case{2, true}, Case{0, false}, Case{3, true}, Case{1, false}}) {
        SCOPED_TRACE(c.side);
        g_PieceListSide = c.side;
        m_pFrame->ApplyPieceListSide();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        EXPECT_EQ(bar->GetListBox().IsHorizontal(), c.horizontal);
        EXPECT_EQ(bar->GetListBox().GetCount(), 6);
        const QRect area = bar->parentWidget()->rect();
        const QRect at = bar->geometry();
        const int edges[4][2] = {{at.left(), area.left()}, {at.right(), area.right()}, {at.top(), area.top()},
                                 {at.bottom(), area.bottom()}};
        EXPECT_EQ(edges[c.side][0], edges[c.side][1]);
        EXPECT_GE(c.horizontal ? at.height() : at.width(), 66);
    }
    // 24180 hides and shows the bar.
    EXPECT_TRUE(bar->isVisible());
    m_pFrame->OnCommand(24180);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(m_pFrame->IsCommandChecked(24180));
    m_pFrame->OnCommand(24180);
    EXPECT_TRUE(bar->isVisible());
}

TEST_F(PieceListFrameTest, ShowOnePieceKeepsOnlyTheCurrentRowsPiece) {
    AddSixPieces();
    CGStyle* style = m_pDoc->GetStyle();
    CPttnListBar* bar = m_pFrame->PieceListBar();
    ASSERT_NE(bar, nullptr);
    g_PatternSelection.SelectOnly(style->GetPatternByIndex(4));
    g_PatternSelection.SyncListBox();
    EXPECT_EQ(bar->GetListBox().GetCurSel(), 4);
    EXPECT_EQ(style->GetShownPatternCount(), 6);
    ASSERT_TRUE(m_pFrame->IsCommandEnabled(ID_SHOW_ONE_PIECE));
    m_pFrame->OnCommand(ID_SHOW_ONE_PIECE);
    EXPECT_TRUE(m_pFrame->IsCommandChecked(ID_SHOW_ONE_PIECE));
    EXPECT_EQ(style->GetShownPatternCount(), 1);
    EXPECT_TRUE(style->GetPatternByIndex(4)->IsShown());
    // Choosing another row in this mode swaps the one piece shown.
    bar->GetListBox().OnKeyMove(CPttnListBox::kHome);
    EXPECT_EQ(style->GetShownPatternCount(), 1);
    EXPECT_TRUE(style->GetPatternByIndex(0)->IsShown());
    // Off changes nothing else.
    m_pFrame->OnCommand(ID_SHOW_ONE_PIECE);
    EXPECT_FALSE(m_pFrame->IsCommandChecked(ID_SHOW_ONE_PIECE));
    EXPECT_EQ(style->GetShownPatternCount(), 1);
}

TEST_F(PieceListFrameTest, ARegularPieceIsOneUndoEntryAndARefusalChangesNothing) {
    AddSixPieces();
    g_LengthUnit = kUnitMm;
    CScriptDialogRunner runner;
    auto answer = [&](const char* width) {
        runner.ExpectDialog<CRegularPatternDlg>(IDD_REGULAR_PATTERN, [width](CRegularPatternDlg& dlg) {
            dlg.m_strHeight = "300";
            dlg.m_strWidth = width;
            dlg.OnOK();
        });
    };
    // 0.5 mm: the user is told, the document stays unmodified with nothing to undo.
    const int undoBefore = m_pDoc->GetUndoList().GetCount();
    answer("0.5");
    ASSERT_TRUE(m_pFrame->IsCommandEnabled(ID_REGULAR_PIECE));
    m_pFrame->OnCommand(ID_REGULAR_PIECE);
    EXPECT_EQ(m_reporter.Count(), 1u);
    EXPECT_FALSE(m_pDoc->IsModified());
    EXPECT_EQ(m_pDoc->GetUndoList().GetCount(), undoBefore);
    EXPECT_EQ(m_pDoc->GetStyle()->GetPatternCount(), 6);
    // 200 mm: a seventh piece, listed last, one undo entry that takes it back.
    answer("200");
    m_pFrame->OnCommand(ID_REGULAR_PIECE);
    EXPECT_TRUE(runner.Problems().empty());
    EXPECT_EQ(m_pDoc->GetStyle()->GetPatternCount(), 7);
    EXPECT_EQ(m_pFrame->PieceListBar()->GetListBox().GetCount(), 7);
    EXPECT_TRUE(m_pDoc->IsModified());
    EXPECT_EQ(m_pDoc->GetUndoList().GetCount(), undoBefore + 1);
    m_pFrame->OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(m_pDoc->GetStyle()->GetPatternCount(), 6);
    EXPECT_EQ(m_pFrame->PieceListBar()->GetListBox().GetCount(), 6);
}

TEST_F(PieceListFrameTest, SavingAPositionIsOneUndoEntryAndARestoreKeepsItsViewOnUndo) {
    AddSixPieces();
    CGStyle* style = m_pDoc->GetStyle();
    EXPECT_FALSE(m_pFrame->IsCommandEnabled(ID_RESTORE_POSITION));
    CScriptDialogRunner runner;
    auto press = [&runner](UINT id, int i) {
        runner.Expect(id, [i](CDialog& d, CScriptDialogSite&) { static_cast<CPositionMemoryDlg&>(d).OnMemory(i); });
    };
    const int undoBefore = m_pDoc->GetUndoList().GetCount();
    press(IDD_SAVE_POSITION, 1);
    m_pFrame->OnCommand(ID_SAVE_POSITION);
    EXPECT_TRUE(m_pDoc->IsModified());
    EXPECT_EQ(m_pDoc->GetUndoList().GetCount(), undoBefore + 1);
    EXPECT_TRUE(m_pFrame->IsCommandEnabled(ID_RESTORE_POSITION));
    // Undo takes the memory back: the restore has nothing to offer again.
    m_pFrame->OnCommand(ID_EDIT_UNDO);
    EXPECT_FALSE(m_pFrame->IsCommandEnabled(ID_RESTORE_POSITION));
    // Saved again, then the pieces leave the work area and the view zooms.
    press(IDD_SAVE_POSITION, 1);
    m_pFrame->OnCommand(ID_SAVE_POSITION);
    style = m_pDoc->GetStyle();
    const double savedScale = style->GetViewScale();
    for (int i = 0; i < 6; ++i) style->GetPatternByIndex(i)->SetShown(0);
    style->SetViewScale(savedScale * 2);
    press(IDD_RESTORE_POSITION, 1);
    m_pFrame->OnCommand(ID_RESTORE_POSITION);
    EXPECT_TRUE(runner.Problems().empty());
    EXPECT_EQ(m_pDoc->GetStyle()->GetShownPatternCount(), 6);
    EXPECT_DOUBLE_EQ(m_pDoc->GetStyle()->GetViewScale(), savedScale);
    // Undo brings back the placements before the restore, not the view.
    m_pFrame->OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(m_pDoc->GetStyle()->GetShownPatternCount(), 0);
    EXPECT_DOUBLE_EQ(m_pDoc->GetStyle()->GetViewScale(), savedScale);
}

TEST_F(PieceListFrameTest, PieceDataWindowSurvivesAStyleUndoAndApplies) {
    AddSixPieces();
    CScriptDialogRunner runner;
    runner.SetModelessAllowed(true);
    EXPECT_FALSE(m_pFrame->IsCommandEnabled(ID_PIECE_DATA));  // no current row
    g_PatternSelection.SelectOnly(m_pDoc->GetStyle()->GetPatternByIndex(1));
    ASSERT_TRUE(m_pFrame->IsCommandEnabled(ID_PIECE_DATA));
    m_pFrame->OnCommand(ID_PIECE_DATA);
    CPatternDataDlg* dlg = m_pFrame->PieceDataDlg();
    ASSERT_TRUE(dlg && dlg->IsCreated());
    EXPECT_EQ(dlg->GetPiece()->m_strName, "P2");
    EXPECT_FALSE(m_pFrame->View()->IsFocusOnHover());
    // A change, then Undo: the style the window's piece lived in is replaced.
    const int undoBefore = m_pDoc->GetUndoList().GetCount();
    m_pDoc->PushUndo();
    m_pFrame->OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(m_pDoc->GetUndoList().GetCount(), undoBefore);
    // The window follows the list's row in the new style, or shows nothing.
    ASSERT_TRUE(dlg->GetPiece() == nullptr || dlg->GetPiece()->GetStyle() == m_pDoc->GetStyle());
    dlg->m_Fields.m_strCode = "X9";
    dlg->OnApply();
    if (CGPattern* shown = m_pFrame->PieceListBar()->GetSelectedPattern()) {
        EXPECT_EQ(shown->GetStyle(), m_pDoc->GetStyle());
    }
    // A row again: Apply stores with one undo entry and moves on.
    g_PatternSelection.SelectOnly(m_pDoc->GetStyle()->GetPatternByIndex(3));
    m_pFrame->OnCommand(ID_PIECE_DATA);
    EXPECT_EQ(dlg->GetPiece()->m_strName, "P4");
    const int before = m_pDoc->GetUndoList().GetCount();
    dlg->m_Fields.m_strCode = "X9";
    dlg->OnApply();
    EXPECT_EQ(m_pDoc->GetStyle()->GetPatternByIndex(3)->m_strCode, "X9");
    EXPECT_EQ(m_pDoc->GetUndoList().GetCount(), before + 1);
    EXPECT_EQ(dlg->GetPiece()->m_strName, "P5");
    EXPECT_EQ(m_pFrame->PieceListBar()->GetSelectedPattern()->m_strName, "P5");
    dlg->OnCancel();
    EXPECT_TRUE(m_pFrame->View()->IsFocusOnHover());
}

// The piece data window is a tool window over the main window, whose
// shortcuts stay live while it is active; Esc still closes it, as Esc closes
// the other tool windows, and does not reach the main window's Esc command.
TEST_F(PieceListFrameTest, EscClosesThePieceDataWindow) {
    CQtDialogRunner runner;
    CDialogRunner* previous = SetDialogRunner(&runner);
    CPatternDataDlg* dlg = nullptr;
    QDialog* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenPieceDataWindow(dlg, window));
    window->activateWindow();
    for (int i = 0; i < 20 && QApplication::activeWindow() != window; ++i) QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), window);
    // The main window's Esc command is there to be taken.
    bool frameHasEsc = false;
    for (QAction* action : m_pFrame->findChildren<QAction*>())
        frameHasEsc = frameHasEsc || action->shortcut() == QKeySequence(Qt::Key_Escape);
    EXPECT_TRUE(frameHasEsc);
    QWidget* target = QApplication::focusWidget() && window->isAncestorOf(QApplication::focusWidget())
                          ? QApplication::focusWidget()
                          : window;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &escape);
    QApplication::processEvents();
    EXPECT_FALSE(dlg->IsCreated());
    EXPECT_EQ(CQtDialogRunner::ModelessView(*dlg), nullptr);
    EXPECT_TRUE(m_pFrame->View()->IsFocusOnHover());
    // Opened again, it comes back.
    m_pFrame->OnCommand(ID_PIECE_DATA);
    EXPECT_TRUE(dlg->IsCreated());
    dlg->OnCancel();
    SetDialogRunner(previous);
}

// A click in the piece list takes no activation: with the piece data window
// active, the window manager's click-to-focus (stood in for by activating the
// frame) is given back, so the window stays active while pieces are chosen.
TEST_F(PieceListFrameTest, AClickInTheListLeavesThePieceDataWindowActive) {
    CQtDialogRunner runner;
    CDialogRunner* previous = SetDialogRunner(&runner);
    // The window goes and the runner comes back however the test ends: the
    // frame outlives this runner, and its window would call a runner gone.
    struct CRestore {
        CMainFrame* frame;
        CDialogRunner* previous;
        ~CRestore() {
            if (CPatternDataDlg* open = frame->PieceDataDlg(); open && open->IsCreated()) open->OnCancel();
            SetDialogRunner(previous);
        }
    } restore{m_pFrame, previous};
    CPatternDataDlg* dlg = nullptr;
    QDialog* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenPieceDataWindow(dlg, window));
    // Activation comes back from the X server: wait for its event rather
    // than for a count of passes, which a loaded machine can outrun.
    const auto waitUntilActive = [](QWidget* w) {
        QDeadlineTimer patience(10000);
        while (QApplication::activeWindow() != w && !patience.hasExpired()) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(2);
        }
        return QApplication::activeWindow() == w;
    };
    const auto activate = [&waitUntilActive](QWidget* w) {
        w->activateWindow();
        return waitUntilActive(w);
    };
    ASSERT_TRUE(activate(window));
    ASSERT_TRUE(activate(m_pFrame));
    auto* list = m_pFrame->findChild<QAbstractScrollArea*>(QStringLiteral("PieceListBox"));
    ASSERT_NE(list, nullptr);
    QWidget* rows = list->viewport();
    const QPointF at(20, 20);  // the first row
    SendLeftClick(rows, at);
    EXPECT_TRUE(waitUntilActive(window));
    EXPECT_EQ(dlg->GetPiece()->m_strName, "P1");
    // Once the frame is worked in, a click in the list leaves it active.
    ASSERT_TRUE(activate(m_pFrame));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(m_pFrame->View(), &key);
    SendLeftClick(rows, at);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), m_pFrame);
}

TEST_F(PieceListFrameTest, RulersFollowTheViewAndTheirSwitch) {
    AddSixPieces();
    CDesignView* view = m_pFrame->View();
    CDesignViewArea* area = static_cast<CDesignViewArea*>(m_pFrame->centralWidget());
    CRulerView* horizontal = area->Ruler(true);
    CRulerView* vertical = area->Ruler(false);
    EXPECT_EQ(horizontal->isVisibleTo(m_pFrame), g_ShowRulers != 0);
    view->SetScaleAndOrigin(50.0, -1000, 2000, TRUE);
    EXPECT_DOUBLE_EQ(horizontal->Ruler().GetScale(), 50.0);
    EXPECT_EQ(horizontal->Ruler().GetEdge(), -1000);
    EXPECT_EQ(vertical->Ruler().GetEdge(), 2000);
    view->SetOrigin(300, 400);
    EXPECT_EQ(horizontal->Ruler().GetZero(), 300);
    EXPECT_EQ(vertical->Ruler().GetZero(), 400);
    EXPECT_EQ(m_pDoc->GetStyle()->GetPickPoint(), CPoint(300, 400));
    // The View switch shows and hides both together.
    const int shown = g_ShowRulers;
    m_pFrame->OnCommand(24185);
    EXPECT_EQ(g_ShowRulers, shown ? 0 : 1);
    EXPECT_EQ(horizontal->isVisibleTo(m_pFrame), g_ShowRulers != 0);
    EXPECT_EQ(vertical->isVisibleTo(m_pFrame), g_ShowRulers != 0);
    // The switch is in the settings file at once: a start that reads it
    // shows the rulers as they were left, even when this run never closes.
    g_ShowRulers = shown;
    ReadConfig();
    EXPECT_EQ(g_ShowRulers, shown ? 0 : 1);
    m_pFrame->OnCommand(24185);
    EXPECT_EQ(g_ShowRulers, shown);
    g_ShowRulers = shown ? 0 : 1;
    ReadConfig();
    EXPECT_EQ(g_ShowRulers, shown);
}

TEST_F(PieceListFrameTest, FabricAndGlobalDataCommandsNeedPieces) {
    EXPECT_FALSE(m_pFrame->IsCommandEnabled(ID_PIECES_BY_FABRIC));
    EXPECT_FALSE(m_pFrame->IsCommandEnabled(ID_GLOBAL_DATA));
    AddSixPieces();
    EXPECT_TRUE(m_pFrame->IsCommandEnabled(ID_PIECES_BY_FABRIC));
    EXPECT_TRUE(m_pFrame->IsCommandEnabled(ID_GLOBAL_DATA));
    // Pieces by fabric: one undo entry for the whole change.
    CScriptDialogRunner runner;
    runner.ExpectDialog<CPatternsByFabricDlg>(IDD_PATTERNS_BY_FABRIC, [](CPatternsByFabricDlg& dlg) {
        dlg.m_bClearWorkArea = 1;
        dlg.OnOK();
    });
    runner.ExpectDialog<CGlobalDataDlg>(IDD_GLOBAL_DATA, [](CGlobalDataDlg& dlg) { dlg.OnOK(); });
    const int before = m_pDoc->GetUndoList().GetCount();
    m_pFrame->OnCommand(ID_PIECES_BY_FABRIC);
    EXPECT_EQ(m_pDoc->GetUndoList().GetCount(), before + 1);
    EXPECT_EQ(m_pDoc->GetStyle()->GetShownPatternCount(), 0);
    m_pFrame->OnCommand(ID_GLOBAL_DATA);
    EXPECT_TRUE(runner.Problems().empty());
    EXPECT_EQ(m_pDoc->GetUndoList().GetCount(), before + 1);
}

// The rulers have no key of their own (F6 is held with a click to take a
// piece off the work area): their keyboard road is the View menu's access
// key, which switches both rulers from the open menu, as the user's R does.
TEST_F(PieceListFrameTest, TheRulersSwitchByTheViewMenusAccessKeyAndF6IsNoKeyOfTheirs) {
    auto* rulers = m_pFrame->findChild<QAction*>(QStringLiteral("c%1").arg(ID_VIEW_RULERS));
    ASSERT_NE(rulers, nullptr);
    EXPECT_TRUE(rulers->shortcuts().isEmpty());
    for (QAction* action : m_pFrame->findChildren<QAction*>())
        EXPECT_FALSE(action->shortcuts().contains(QKeySequence(Qt::Key_F6))) << action->objectName().toStdString();
    QMenu* view = nullptr;
    for (QAction* top : m_pFrame->menuBar()->actions())
        if (top->menu() && top->menu()->actions().contains(rulers)) view = top->menu();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(rulers->text().contains(QStringLiteral("&R")));
    CDesignViewArea* area = static_cast<CDesignViewArea*>(m_pFrame->centralWidget());
    const int shown = g_ShowRulers;
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        view->popup(m_pFrame->mapToGlobal(QPoint(0, 0)));
        QApplication::processEvents();
        QKeyEvent r(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier, QStringLiteral("r"));
        QApplication::sendEvent(view, &r);
        QApplication::processEvents();
        EXPECT_FALSE(view->isVisible());
        const int now = press == 1 ? !shown : shown;
        EXPECT_EQ(g_ShowRulers, now);
        EXPECT_EQ(area->Ruler(true)->isVisibleTo(m_pFrame), now != 0);
        EXPECT_EQ(area->Ruler(false)->isVisibleTo(m_pFrame), now != 0);
    }
}
