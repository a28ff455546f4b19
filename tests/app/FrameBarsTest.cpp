// The frame's toolbars in the real program under the test X display: one
// action per command shared by the menu, keys and bars; the bars' groups;
// the right-button panel's layout; a refilled custom toolbar; the one state
// refresh after a command, a tool switch and a selection change, and nothing
// at all while the program is idle.
#include "AppTestSupport.h"

#include "app/AutoArrangeDlg.h"
#include "app/DesignApp.h"
#include "app/DesignView.h"
#include "app/LanguageLibrary.h"
#include "app/MainFrame.h"
#include "app/CtrlStatusBar.h"
#include "app/SplashWnd.h"
#include "app/ToolCursors.h"
#include "app/document/ArrangePieces.h"
#include "app/document/DesignDoc.h"
#include "sizes/ui/GradeBar.h"
#include "sizes/ui/GradeBarWindow.h"
#include "data/ui/AutoPatternDlg.h"
#include "data/ui/DataDialogViews.h"
#include "data/ui/PttnListBar.h"
#include "data/ui/PttnListBox.h"
#include "common/QtModal.h"
#include "geometry/Distances.h"
#include "platform/QtDialogRunner.h"
#include "data/ui/StyleLibDlg.h"
#include "data/ui/StylePictureBar.h"
#include "template/TksWriter.h"
#include "model/CurrentUnits.h"
#include "model/DesignFileFixtures.h"
#include "model/elements/GSize.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GDPRefLine.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "tools/curves/Curve.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "widgets/HelpVideo.h"
#include "model/file/StyleFile.h"
#include "platform/RecordingReporter.h"
#include "platform/AppFolders.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/PlotSettings.h"
#include "platform/ResourceStrings.h"
#include "output/dialogs/PlotDialogs.h"
#include "settings/CustomBar.h"
#include "settings/FixedToolBars.h"
#include "template/TplStyle.h"
#include "template/elements/TplLine.h"
#include "template/points/TplPointConstructions.h"
#include "settings/SettingsPassword.h"
#include "settings/ui/DigitizerDialogs.h"
#include "settings/ui/UnitDlg.h"
#include "settings/ToolCommandBitmaps.h"
#include "tools/ToolCatalog.h"
#include "tools/drafting/DraftingTools.h"
#include "tools/drafting/IPen.h"
#include "tools/editing/EditingTools.h"
#include "tools/editing/Rectangle.h"
#include "tools/grading/LengthComparison.h"
#include "tools/grading/CompareLength.h"
#include "tools/pieceops/MovePattern.h"
#include "tools/grading/ui/CompareLengthDlg.h"
#include "tools/select/SelectTool.h"
#include "tools/select/SelectTools.h"
#include "widgets/FlyoutToolBar.h"
#include "widgets/LineSettingBoxView.h"
#include "platform/QtResourceStrings.h"
#include "widgets/QuickToolBar.h"
#include "widgets/ToolGroupPopup.h"
#include "widgets/ToolImages.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QAction>
#include <QApplication>
#include <QWheelEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusTipEvent>

#include "model/pick/StylePick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <cstdlib>
#include <map>
#include <string>

namespace {

class FrameBarsTest : public ::testing::Test {
protected:
    FrameBarsTest() {
        RegisterDraftingTools();
        RegisterEditingTools();
        RegisterSelectTools();
        m_app = std::make_unique<CDesignApp>(m_folders.ProgramFolder());
        EXPECT_TRUE(m_app->InitInstance({}));
        m_pFrame = m_app->MainFrame();
    }
    ~FrameBarsTest() override {
        SetCustomBarDefaults();
        m_app->Document()->SetModifiedFlag(0);
        m_pFrame->close();
        m_app->ExitInstance();
        m_app.reset();
        for (const CToolCommand& row : GetToolCatalog().Commands())
            if (row.OwnsTool()) GetToolCatalog().SetFactory(row.m_nId, nullptr);
    }
    static void Settle(int ms) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    CTestFolders m_folders;
    CRecordingReporter m_reporter;
    std::unique_ptr<CDesignApp> m_app;
    CMainFrame* m_pFrame = nullptr;
};

TEST_F(FrameBarsTest, OneActionPerCommandServesMenuKeysBarsAndPanel) {
    QAction* pen = m_pFrame->CommandAction(ID_TOOL_IPEN);
    EXPECT_EQ(m_pFrame->FindMenuAction(ID_FILE_SAVE), m_pFrame->CommandAction(ID_FILE_SAVE));
    EXPECT_EQ(pen->shortcut().toString(), "F");
    EXPECT_EQ(m_pFrame->DesignBar()->ButtonForCommand(ID_TOOL_IPEN)->defaultAction(), pen);
    EXPECT_EQ(m_pFrame->GetToolPanel()->Bar().ButtonAction(1), pen);
    EXPECT_FALSE(pen->icon().isNull());
    // The bars' groups: the design bar shows 20 heads, the first of the
    // adjust tools' eight; the quick bar 25 one-command places.
    EXPECT_EQ(m_pFrame->DesignBar()->GetButtonCount(), 20);
    EXPECT_EQ(m_pFrame->DesignBar()->GetGroup(0).size(), 8u);
    EXPECT_TRUE(m_pFrame->DesignBar()->IsGroupHead(24220));
    EXPECT_EQ(m_pFrame->PatternBar()->GetButtonCount(), 20);
    EXPECT_EQ(m_pFrame->GradingBar()->GetButtonCount(), 10);
    EXPECT_EQ(m_pFrame->QuickBar()->GetButtonCount(), 25);
    // Without the settings' boxes the five places stay empty.
    for (int i = 0; i < kQuickBarControlCount; ++i) EXPECT_EQ(m_pFrame->QuickBar()->GetControl(i), nullptr);
    // A View item with a bar's id toggles that bar.
    m_pFrame->show();
    QApplication::processEvents();
    EXPECT_TRUE(m_pFrame->IsCommandChecked(24337));
    m_pFrame->OnCommand(24337);
    EXPECT_FALSE(m_pFrame->DesignBar()->isVisible());
    EXPECT_FALSE(m_pFrame->IsCommandChecked(24337));
    m_pFrame->OnCommand(24337);
    EXPECT_TRUE(m_pFrame->DesignBar()->isVisible());
}

// In a 1600 x 1000 window of a fresh profile every group button of the fixed
// bars shows: none waits behind a bar's extension arrow, and the three tool
// bars stand side by side.
TEST_F(FrameBarsTest, AtSixteenHundredByThousandNoGroupIsHidden) {
    m_pFrame->resize(1600, 1000);
    m_pFrame->show();
    Settle(300);
    const struct {
        const char* name;
        CFlyoutToolBar* bar;
    } bars[] = {{"quick", m_pFrame->QuickBar()},
                {"design", m_pFrame->DesignBar()},
                {"pattern", m_pFrame->PatternBar()},
                {"grading", m_pFrame->GradingBar()}};
    for (const auto& b : bars) {
        SCOPED_TRACE(b.name);
        ASSERT_GT(b.bar->GetButtonCount(), 0);
        for (int i = 0; i < b.bar->GetButtonCount(); ++i) {
            if (QToolButton* button = b.bar->ButtonAt(i)) {
                EXPECT_TRUE(button->isVisible()) << "button " << i;
            }
        }
    }
    const int design = m_pFrame->DesignBar()->geometry().left(), pattern = m_pFrame->PatternBar()->geometry().left(),
              grading = m_pFrame->GradingBar()->geometry().left();
    EXPECT_LT(design, pattern);
    EXPECT_LT(pattern, grading);
}

// The style picture window opens over the work area's top-left corner,
// wherever the frame stands: neither over the menus and toolbars nor at the
// screen's corner; opened again after the frame moved, it follows the frame.
TEST_F(FrameBarsTest, TheStylePictureWindowOpensInsideTheWorkArea) {
    m_pFrame->resize(1100, 800);
    m_pFrame->move(260, 180);
    m_pFrame->show();
    Settle(200);
    QAction* command = m_pFrame->CommandAction(ID_STYLE_PICTURE_BAR);
    ASSERT_NE(command, nullptr);
    QWidget* bar = m_pFrame->StylePictureBar();
    ASSERT_NE(bar, nullptr);
    for (const QPoint at : {QPoint(260, 180), QPoint(420, 300)}) {
        SCOPED_TRACE(at.x());
        m_pFrame->move(at);
        Settle(200);
        command->trigger();
        Settle(200);
        ASSERT_TRUE(bar->isVisible());
        const QWidget* work = m_pFrame->centralWidget();
        const QRect workArea(work->mapToGlobal(QPoint(0, 0)), work->size());
        const QRect menus(m_pFrame->menuBar()->mapToGlobal(QPoint(0, 0)), m_pFrame->menuBar()->size());
        EXPECT_TRUE(workArea.contains(bar->frameGeometry())) << "work area " << workArea.x() << "," << workArea.y()
                                                             << " picture " << bar->frameGeometry().x() << ","
                                                             << bar->frameGeometry().y();
        EXPECT_FALSE(menus.intersects(bar->frameGeometry()));
        command->trigger();
        Settle(50);
        EXPECT_FALSE(bar->isVisible());
    }
}

TEST_F(FrameBarsTest, PanelLaysOutRowsOfTheSquareRoot) {
    const struct {
        int n;
        QSize size;
        std::vector<int> wraps;
    } cases[] = {
        {5, {82, 102}, {1, 3}},
        {10, {117, 132}, {2, 5, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        g_CustomCommandLists[0].RemoveAll();
        for (int i = 0; i < c.n; ++i) g_CustomCommandLists[0].Add(g_ToolCommandBitmaps[i].m_nCommand);
        ASSERT_TRUE(m_pFrame->BuildToolPanel());
        CToolGroupPopup* panel = m_pFrame->GetToolPanel();
        EXPECT_EQ(panel->size(), c.size);
        ASSERT_EQ(panel->Bar().GetButtonCount(), c.n);
        std::vector<int> wraps;
        for (int k = 0; k < c.n; ++k)
            if (panel->Bar().IsWrap(k)) wraps.push_back(k);
        EXPECT_EQ(wraps, c.wraps);
        EXPECT_EQ(panel->Bar().ButtonRect(c.n - 1).topLeft(), QPoint(((c.n - 1) % (c.wraps[0] + 1)) * 35, (c.n - 1) / (c.wraps[0] + 1) * 30));
    }
    // An empty list: nothing to build, and a right click shows nothing.
    g_CustomCommandLists[0].RemoveAll();
    EXPECT_FALSE(m_pFrame->BuildToolPanel());
    m_pFrame->ShowToolPanel(QPoint(10, 10));
    EXPECT_FALSE(m_pFrame->GetToolPanel()->isVisible());
}

// A tool picked in a group's popup takes the keys from the box that had them,
// so that Esc, Enter and typed values reach it in the view.
TEST_F(FrameBarsTest, AToolPickedFromAPopupGivesTheKeysToTheView) {
    m_pFrame->show();
    QApplication::processEvents();
    CDesignView* view = m_pFrame->View();
    ASSERT_NE(view, nullptr);
    auto* box = new QLineEdit(m_pFrame);
    box->show();
    box->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(m_pFrame->focusWidget(), box);
    CFlyoutToolBar* bar = m_pFrame->DesignBar();
    bar->m_nCurCommand = ID_TOOL_DIVIDER;
    bar->ShowFlyout();
    CToolGroupPopup* popup = bar->GetPopup(5);
    ASSERT_TRUE(popup && popup->isVisible());
    CToolGroupPopupBar& strip = popup->Bar();
    ASSERT_EQ(strip.ButtonCommand(1), ID_TOOL_INSERT_POINT);
    ASSERT_TRUE(strip.ButtonAction(1)->isEnabled());
    const QPoint at = strip.ButtonRect(1).center();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), strip.mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&strip, &press);
    QApplication::processEvents();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(view->GetCurToolCmd(), ID_TOOL_INSERT_POINT);
    EXPECT_EQ(m_pFrame->focusWidget(), view);
    delete box;
}

TEST_F(FrameBarsTest, AFloatingCustomBarRefilledWithThreeToolsAndANonTool) {
    m_pFrame->show();
    QApplication::processEvents();
    CFlyoutToolBar* bar = m_pFrame->CustomBar(1);
    bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    bar->move(m_pFrame->mapToGlobal(QPoint(300, 200)));
    bar->show();
    QApplication::processEvents();
    ASSERT_TRUE(bar->isFloating());
    const QPoint at = bar->pos();
    g_CustomCommandLists[2].RemoveAll();
    for (UINT id : {24228u, 24183u, 24221u, 24220u}) g_CustomCommandLists[2].Add(id);
    ASSERT_TRUE(m_pFrame->RebuildCustomToolBars());
    QApplication::processEvents();
    ASSERT_EQ(bar->GetButtonCount(), 4);
    EXPECT_EQ(bar->GetGroupCount(), 4);
    // Each its own group, no fly-outs; the file command is a blank button.
    for (UINT id : {24228u, 24221u, 24220u}) {
        EXPECT_FALSE(bar->IsGroupHead(id));
        EXPECT_EQ(bar->ButtonForCommand(id)->defaultAction(), m_pFrame->CommandAction(id));
    }
    EXPECT_EQ(bar->ButtonAt(1)->defaultAction(), nullptr);
    EXPECT_FALSE(bar->ButtonAt(1)->isEnabled());
    EXPECT_TRUE(bar->isFloating());
    EXPECT_EQ(bar->pos(), at);
}

TEST_F(FrameBarsTest, AChangedToolBarColourReachesTheBarsWithTheRedraw) {
    const COLORREF old = g_ToolBarColor;
    g_ToolBarColor = RGB(10, 200, 30);
    m_pFrame->RedrawBars();
    const QColor expected(10, 200, 30);
    EXPECT_EQ(m_pFrame->palette().color(QPalette::Window), expected);
    for (CFlyoutToolBar* bar : {static_cast<CFlyoutToolBar*>(m_pFrame->QuickBar()), m_pFrame->DesignBar(),
                                m_pFrame->PatternBar(), m_pFrame->GradingBar(), m_pFrame->CustomBar(4)})
        EXPECT_EQ(bar->palette().color(QPalette::Window), expected) << bar->objectName().toStdString();
    g_ToolBarColor = old;
    m_pFrame->RedrawBars();
    EXPECT_EQ(m_pFrame->DesignBar()->palette().color(QPalette::Window), QColor::fromRgb(RgbOfColorRef(old)));
}

TEST_F(FrameBarsTest, OneRefreshFollowsCommandsSwitchesAndSelectionsAndIdleDoesNothing) {
    ShowViewAndWaitForFocus(*static_cast<CDesignViewArea*>(m_pFrame->centralWidget()), 600, 400);
    m_pFrame->show();
    QAction* pen = m_pFrame->CommandAction(ID_TOOL_IPEN);
    QAction* rectangle = m_pFrame->CommandAction(24228);
    QToolButton* penButton = m_pFrame->DesignBar()->ButtonForCommand(ID_TOOL_IPEN);
    Settle(200);
    EXPECT_TRUE(pen->isChecked());
    EXPECT_TRUE(penButton->isChecked());  // the current tool's button shows pressed

    // A command.
    m_pFrame->OnCommand(24228);
    EXPECT_TRUE(rectangle->isChecked());
    EXPECT_FALSE(pen->isChecked());
    EXPECT_FALSE(penButton->isChecked());
    // A tool switch made by the view itself.
    m_pFrame->View()->OnToolCommand(ID_TOOL_IPEN);
    Settle(50);
    EXPECT_TRUE(pen->isChecked());
    EXPECT_FALSE(rectangle->isChecked());
    // A selection change.
    const int before = m_pFrame->GetCommandUpdateCount();
    m_pFrame->RefreshAfterSelectionChange();
    Settle(50);
    EXPECT_GT(m_pFrame->GetCommandUpdateCount(), before);

    // Two seconds of idle: no refresh, no paint.
    Settle(300);
    const int updates = m_pFrame->GetCommandUpdateCount();
    const int paints = m_pFrame->View()->GetPaintCount();
    Settle(2000);
    EXPECT_EQ(m_pFrame->GetCommandUpdateCount(), updates);
    EXPECT_EQ(m_pFrame->View()->GetPaintCount(), paints);
}

// A command of a catalog tool not built yet (W, rows of the right-button
// panel) is enabled and says "Not available yet" in the status bar; the
// current tool stays.
TEST_F(FrameBarsTest, CommandsOfToolsNotBuiltSaySoInTheStatusBar) {
    std::vector<UINT> commands = {24201};  // W
    for (UINT id : g_CustomCommandLists[0]) commands.push_back(id);
    const std::string notAvailable = LoadResString(kPromptNotAvailable);
    ASSERT_FALSE(notAvailable.empty());
    m_pFrame->UpdateCommandStates();
    int tried = 0;
    for (UINT id : commands) {
        if (!GetToolCatalog().SwitchFor(id) || m_pFrame->View()->GetToolForCommand(id)) continue;
        SCOPED_TRACE(id);
        ++tried;
        m_pFrame->ShowPrompt(IDS_IDLE_PROMPT);
        QAction* action = m_pFrame->CommandAction(id);
        ASSERT_TRUE(action->isEnabled());
        const UINT before = m_pFrame->View()->GetCurToolCmd();
        action->trigger();
        EXPECT_EQ(m_pFrame->StatusBar()->GetPaneText(0), notAvailable);
        EXPECT_EQ(m_pFrame->View()->GetCurToolCmd(), before);
    }
    EXPECT_GE(tried, 2);
}

// Which commands the frame handles is known without a frame, one for each of
// its parts, and every command of the main menu, the keys and the fixed bars
// that it does not handle and that is neither a tool nor a box of the quick
// bar stays disabled, with a style open or not.
TEST_F(FrameBarsTest, ACommandTheFrameDoesNotHandleStaysDisabled) {
    for (UINT id : {ID_FILE_NEW, ID_PRINT_PIECES, ID_QUICK_BAR, ID_VIEW_CUSTOM_TOOLBAR_3, ID_VIEW_RULERS,
                    ID_CREATE_SHADOWS, ID_REGENERATE_GRAINLINES, ID_VIEW_GRADE_BAR, ID_GRADE_COPY,
                    ID_FILE_MRU_FIRST + 2, ID_HELP})
        EXPECT_TRUE(CMainFrame::HandlesCommand(id)) << id;
    for (UINT id : {ID_TOOL_IPEN, ID_LINE_COLOR_BOX, ID_SIZE_INSERT})
        EXPECT_FALSE(CMainFrame::HandlesCommand(id)) << id;

    std::vector<UINT> commands;
    const std::function<void(const std::vector<CMenuEntry>&)> addItems = [&](const std::vector<CMenuEntry>& entries) {
        for (const CMenuEntry& entry : entries) {
            if (entry.m_kind == CMenuEntry::Command) commands.push_back(entry.m_nId);
            addItems(entry.m_children);
        }
    };
    ASSERT_NE(GetResourceLibrary().FindMenu(IDR_MAINFRAME), nullptr);
    addItems(*GetResourceLibrary().FindMenu(IDR_MAINFRAME));
    for (const CAccelEntry& key : *GetResourceLibrary().FindAccelerators(IDR_MAINFRAME)) commands.push_back(key.m_wCmd);
    for (int i = 0; i < kFixedToolBarCount; ++i)
        for (const std::vector<UINT>& group : FixedToolBar(EFixedToolBar(i)).m_groups)
            commands.insert(commands.end(), group.begin(), group.end());
    int unhandled = 0;
    for (bool withStyle : {false, true}) {
        if (withStyle) m_app->Document()->AdoptImportedStyle(MakeRichStyle(), m_folders.ProgramFolder() + "rich.dxf");
        for (UINT id : commands) {
            if (CMainFrame::HandlesCommand(id) || GetToolCatalog().IsToolCommand(id) ||
                CQuickToolBar::ControlIndex(id) >= 0)
                continue;
            ++unhandled;
            EXPECT_FALSE(m_pFrame->IsCommandEnabled(id)) << id;
        }
    }
    EXPECT_EQ(unhandled, 0);  // the last one, the help button, is built
}

// Idle with a style open and the point-grading window shown: for two seconds
// no widget paints, no command state is refreshed and no timer repeats (a
// one-off of Qt's own after the window showed may still come).
TEST_F(FrameBarsTest, IdleWithTheGradingWindowShownPaintsNothingAndRunsNoTimer) {
    ShowViewAndWaitForFocus(*static_cast<CDesignViewArea*>(m_pFrame->centralWidget()), 600, 400);
    m_pFrame->show();
    m_app->Document()->AdoptImportedStyle(MakeRichStyle(), m_folders.ProgramFolder() + "rich.dxf");
    m_pFrame->ResetAfterOpen();
    m_pFrame->OnCommand(ID_VIEW_GRADE_BAR);
    ASSERT_TRUE(m_pFrame->GradeBarWindow()->isVisible());
    struct CCounter : QObject {
        std::map<std::string, int> paints, timers;  // by class, name and parent
        bool eventFilter(QObject* watched, QEvent* event) override {
            const std::string who = std::string(watched->metaObject()->className()) + " " +
                                    watched->objectName().toStdString() + " in " +
                                    (watched->parent() ? watched->parent()->metaObject()->className() : "");
            if (event->type() == QEvent::Paint) ++paints[who];
            if (event->type() == QEvent::Timer) ++timers[who];
            return false;
        }
    } counter;
    qApp->installEventFilter(&counter);
    // The windows' first paints (slow on a loaded machine) are over once a
    // third of a second passes without one; painting without end never is.
    for (int wait = 0; wait < 30; ++wait) {
        counter.paints.clear();
        Settle(300);
        if (counter.paints.empty()) break;
    }
    counter.timers.clear();
    const int updates = m_pFrame->GetCommandUpdateCount();
    const int viewPaints = m_pFrame->View()->GetPaintCount();
    Settle(2000);
    qApp->removeEventFilter(&counter);
    EXPECT_EQ(m_pFrame->GetCommandUpdateCount(), updates);
    EXPECT_EQ(m_pFrame->View()->GetPaintCount(), viewPaints);
    for (const auto& [widget, count] : counter.paints) ADD_FAILURE() << widget << " painted " << count << " times";
    for (const auto& [object, count] : counter.timers)
        if (count > 1) ADD_FAILURE() << "a timer of " << object << " fired " << count << " times";
}

// Every switch: its value, how its item shows it, when it is enabled, and,
// for those that change the drawing, a full frame next instead of the kept one.
TEST_F(FrameBarsTest, EverySwitchFlipsItsValueShowsItAndRedraws) {
    ShowViewAndWaitForFocus(*static_cast<CDesignViewArea*>(m_pFrame->centralWidget()), 400, 300);
    const struct {
        UINT id;
        int* value;
        bool checkShown, styleOnly, redraws;
    } rows[] = {
        {24185, &g_ShowRulers, true, false, false},        {24180, &g_ShowPieceList, true, false, false},
        {24338, &g_ShowDrafting, true, true, true},        {24222, &g_ShowPieces, true, true, true},
        {24510, &g_ShowAssistLines, true, true, true},     {24225, &g_ShowTempAssistLines, true, true, true},
        {24541, &g_ShowGradePoints, false, false, true},   {24542, &g_ShowNonGradePoints, false, false, true},
        {24543, &g_FillPieces, false, false, true},        {24544, &g_ShowSeamLines, false, false, true},
        {24546, &g_ShowChordHeight, false, false, true},   {24607, &g_ShowSegmentLengths, false, false, true},
        {24702, &g_ShowStitchLines, true, false, true},    {24703, &g_ShowQuiltLines, true, false, true},
        {24709, &g_ShowReferenceLines, true, false, true}, {24714, &g_ShowSeamAmount, false, false, true},
        {24730, &g_ShowGradeNotes, true, false, true},      {24367, &g_ShowVariableNotes, true, true, true},
        {24499, &g_UseSizeDialog, true, false, false},     {24618, &g_UsePointOffsetDialog, true, false, false},
        {24612, &g_DemoMode, true, false, false},
    };
    EXPECT_EQ(ViewSwitches().size(), std::size(rows));
    CDesignView* view = m_pFrame->View();
    ASSERT_TRUE(m_app->Document()->HasStyle());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        const int start = *row.value;
        EXPECT_TRUE(m_pFrame->IsCommandEnabled(row.id));
        view->grabFramebuffer();
        const int frames = view->GetFullFrameCount();
        m_pFrame->OnCommand(row.id);
        EXPECT_EQ(*row.value, start ? 0 : 1);
        EXPECT_EQ(m_pFrame->IsCommandChecked(row.id), row.checkShown && *row.value);
        EXPECT_EQ(m_pFrame->CommandAction(row.id)->isChecked(), row.checkShown && *row.value);
        view->grabFramebuffer();
        if (row.redraws) {
            EXPECT_EQ(view->GetFullFrameCount(), frames + 1);
        }
        m_pFrame->OnCommand(row.id);
        EXPECT_EQ(*row.value, start);
    }
}

// The grade labels show or go as the menu item is chosen, not at the next
// repaint something else asks for: the switch repaints the view.
TEST_F(FrameBarsTest, TheGradeLabelSwitchRepaintsTheViewAtOnce) {
    ShowViewAndWaitForFocus(*static_cast<CDesignViewArea*>(m_pFrame->centralWidget()), 400, 300);
    m_pFrame->show();
    Settle(300);
    CDesignView* view = m_pFrame->View();
    const int start = g_ShowGradeNotes;
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn);
        const int paints = view->GetPaintCount();
        const int frames = view->GetFullFrameCount();
        m_pFrame->OnCommand(ID_SHOW_GRADE_NOTES);
        EXPECT_EQ(g_ShowGradeNotes != 0, (start != 0) == (turn == 1));
        Settle(200);
        EXPECT_GT(view->GetPaintCount(), paints);
        // A frame drawn afresh, not the one kept from before the switch.
        EXPECT_GT(view->GetFullFrameCount(), frames);
    }
    EXPECT_EQ(g_ShowGradeNotes, start);
}

// "Play demonstration", then a click on Plot, as a newcomer tries them: the
// click plays the Plot video, which is not installed. The prompt line said
// what the mode does when it was turned on, and now says the video is missing
// and the mode is off (also after the pointer leaves the button); the mode's
// button shows it off, and the next click on Plot opens the plot dialog.
TEST_F(FrameBarsTest, AClickInTheDemonstrationModeWithoutItsVideoSaysSoAndTheNextOneWorks) {
    m_pFrame->show();
    QApplication::processEvents();
    CScriptDialogRunner runner;
    CFlyoutToolBar* quick = m_pFrame->QuickBar();
    QToolButton* demo = quick->ButtonForCommand(ID_PLAY_DEMONSTRATION);
    QToolButton* plot = quick->ButtonForCommand(ID_PLOT);
    ASSERT_NE(demo, nullptr);
    ASSERT_NE(plot, nullptr);
    const auto mouse = [](QWidget* button, QEvent::Type type) {
        const QPointF at(button->width() / 2, button->height() / 2);
        QMouseEvent event(type, at, button->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    };
    const auto click = [&](QWidget* button) {
        mouse(button, QEvent::MouseButtonPress);
        mouse(button, QEvent::MouseButtonRelease);
        QApplication::processEvents();
    };
    // The status tip Qt sends as the pointer enters and leaves a button.
    const auto hover = [](QWidget* button, const QString& tip) {
        QStatusTipEvent event(tip);
        QApplication::sendEvent(button, &event);
    };
    const std::string video = HelpVideoPath(ID_PLOT);
    const std::string text = LoadResString(ID_PLOT);
    const std::string plotName = text.substr(text.find('\n') + 1);
    ASSERT_FALSE(plotName.empty());
    const struct {
        const char* what;
        bool folder;  // a "Video" folder with another command's video only
        std::string turnedOn;
    } cases[] = {
        {"no videos", false, FormatResString(IDS_DEMO_MODE_NO_VIDEOS, {HelpVideoFolder()})},
        {"videos, not Plot's", true, LoadResString(IDS_DEMO_MODE_ON)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.folder) {
            std::filesystem::create_directories(HelpVideoFolder());
            std::ofstream(HelpVideoFolder() + "24221.exe") << "#!/bin/sh\n";
        }
        ASSERT_EQ(HelpVideosInstalled(), c.folder);
        ASSERT_EQ(g_DemoMode, 0);
        hover(demo, demo->defaultAction()->statusTip());
        click(demo);
        hover(demo, QString());
        EXPECT_EQ(g_DemoMode, 1);
        EXPECT_TRUE(m_pFrame->CommandAction(ID_PLAY_DEMONSTRATION)->isChecked());
        EXPECT_EQ(m_pFrame->StatusBar()->GetPaneText(0), c.turnedOn);
        // The click on Plot: no dialog, but a word.
        hover(plot, plot->defaultAction()->statusTip());
        click(plot);
        hover(plot, QString());
        EXPECT_EQ(g_DemoMode, 0);
        const std::string notice = m_pFrame->StatusBar()->GetPaneText(0);
        EXPECT_NE(notice.find(plotName), std::string::npos) << notice;
        EXPECT_NE(notice.find(video), std::string::npos) << notice;
        Settle(50);
        EXPECT_FALSE(m_pFrame->CommandAction(ID_PLAY_DEMONSTRATION)->isChecked());
        // The next click plots.
        runner.ExpectDialog<CPlotDlg>(IDD_PLOT, [](CPlotDlg& d) { d.OnCancel(); });
        click(plot);
        EXPECT_EQ(runner.PendingScripts(), 0u);
    }
}

// While the demonstration mode is on, the pointer over every bar shows the
// video cursor (919); the press that plays a video ends the mode, and the bars
// show the usual arrow again.
TEST_F(FrameBarsTest, TheDemonstrationModeShowsTheVideoCursorOverTheBars) {
    m_pFrame->show();
    QApplication::processEvents();
    CFlyoutToolBar* quick = m_pFrame->QuickBar();
    QToolButton* demo = quick->ButtonForCommand(ID_PLAY_DEMONSTRATION);
    QToolButton* pen = m_pFrame->DesignBar()->ButtonForCommand(ID_TOOL_IPEN);
    ASSERT_NE(demo, nullptr);
    ASSERT_NE(pen, nullptr);
    const auto click = [](QWidget* button) {
        const QPointF at(button->width() / 2, button->height() / 2);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, button->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(button, &event);
        }
        QApplication::processEvents();
    };
    const QImage video = DemoCursor().pixmap().toImage();
    ASSERT_FALSE(video.isNull());
    const auto showsVideo = [&video](QWidget* w) {
        return w->cursor().shape() == Qt::BitmapCursor && w->cursor().pixmap().toImage() == video;
    };
    ASSERT_FALSE(showsVideo(pen));
    click(demo);
    ASSERT_EQ(g_DemoMode, 1);
    EXPECT_TRUE(showsVideo(pen));
    EXPECT_TRUE(showsVideo(demo));
    EXPECT_TRUE(showsVideo(m_pFrame->PatternBar()));
    // The press on the pen plays its video (none is installed) and ends the mode.
    click(pen);
    ASSERT_EQ(g_DemoMode, 0);
    EXPECT_FALSE(showsVideo(pen));
    EXPECT_EQ(pen->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(showsVideo(demo));
    // Switched on and off by its command, the cursor follows too.
    m_pFrame->OnCommand(ID_PLAY_DEMONSTRATION);
    EXPECT_TRUE(showsVideo(pen));
    m_pFrame->OnCommand(ID_PLAY_DEMONSTRATION);
    EXPECT_FALSE(showsVideo(pen));
}

// A file saved with assistant lines hidden hides them when it is opened,
// whatever the switch was before, and the item shows it.
TEST_F(FrameBarsTest, AFileSavedWithAssistantLinesHiddenHidesThem) {
    ASSERT_EQ(g_ShowAssistLines, 1);
    m_pFrame->OnCommand(24510);
    ASSERT_EQ(g_ShowAssistLines, 0);
    const std::string path = m_folders.DataRoot() + "hidden.gtz";
    ASSERT_TRUE(m_app->Document()->SaveTo(path, 0));
    m_pFrame->OnCommand(24510);
    ASSERT_EQ(g_ShowAssistLines, 1);
    m_app->Document()->SetModifiedFlag(0);
    ASSERT_TRUE(m_pFrame->OpenDocumentFile(path));
    EXPECT_EQ(g_ShowAssistLines, 0);
    m_pFrame->UpdateCommandStates();
    EXPECT_FALSE(m_pFrame->CommandAction(24510)->isChecked());
    g_ShowAssistLines = 1;
}

TEST_F(FrameBarsTest, MatchOneSizeRebuildsItsPaneAndF4TogglesAllSizesAndTheBase) {
    CCtrlStatusBar* bar = m_pFrame->StatusBar();
    const auto panes = [bar] {
        int count = 0;
        for (int i = 0; i < bar->GetCount(); ++i) count += bar->GetItemID(i) == ID_PANE_MATCH_ONE_SIZE;
        return count;
    };
    const int mode = g_MatchOneSize;
    m_pFrame->OnCommand(ID_MATCH_ONE_SIZE);
    EXPECT_EQ(g_MatchOneSize, mode ? 0 : 1);
    m_pFrame->OnCommand(ID_MATCH_ONE_SIZE);
    EXPECT_EQ(g_MatchOneSize, mode);
    EXPECT_EQ(panes(), 1);
    EXPECT_EQ(bar->CommandToIndex(ID_PANE_MATCH_ONE_SIZE), 1);
    int pictures = 0;
    for (const CPaneControl& control : bar->Controls())
        if (control.nID == ID_PANE_MATCH_ONE_SIZE && control.hWnd) {
            ++pictures;
            EXPECT_EQ(control.hWnd->property("bitmap").toUInt(), mode ? 674u : 673u);
        }
    EXPECT_EQ(pictures, 1);

    // F4: S and M shown (M the base), XL hidden.
    m_app->Document()->AdoptImportedStyle(MakeRichStyle(), m_folders.ProgramFolder() + "rich.dxf");
    CGStyle* style = m_app->Document()->GetStyle();
    const auto shown = [style] {
        std::vector<int> flags;
        for (int i = 0; i < style->GetSizeCount(); ++i) flags.push_back(style->GetSize(i)->IsShown());
        return flags;
    };
    m_pFrame->OnCommand(ID_ALL_OR_BASE_SIZE);
    EXPECT_EQ(shown(), std::vector<int>({0, 1, 0}));
    m_pFrame->OnCommand(ID_ALL_OR_BASE_SIZE);
    EXPECT_EQ(shown(), std::vector<int>({1, 1, 1}));
    m_pFrame->OnCommand(ID_ALL_OR_BASE_SIZE);
    EXPECT_EQ(shown(), std::vector<int>({0, 1, 0}));
    EXPECT_FALSE(m_pFrame->View()->OnUpdateUndo());  // no undo entry
    // One size: it stays shown.
    while (style->GetSizeCount() > 1) style->RemoveSize(style->GetSizeCount() - 1);
    if (style->GetBaseSizeIndex() != 0) style->SetBaseSize(0);
    m_pFrame->OnCommand(ID_ALL_OR_BASE_SIZE);
    EXPECT_EQ(shown(), std::vector<int>({1}));
}

// The equal-parts box's text: blanks, a sign and digits at its start; only
// 2 to 1000 parts take effect.
TEST_F(FrameBarsTest, EqualPartsFromTheBoxText) {
    const struct { const char* text; int parts; } cases[] = {
        {"1", 3}, {"0", 3}, {"abc", 3}, {" +7x", 7}, {"1001", 3}, {"99999999999", 3}, {"1000", 1000}, {"-5", 3}, {"2", 2},
    };
    for (const auto& c : cases) {
        g_EqualParts = 3;
        m_pFrame->View()->OnEqualPartsChanged(c.text);
        EXPECT_EQ(g_EqualParts, c.parts) << c.text;
    }
    EXPECT_EQ(ParseEqualParts("99999999999999999999999"), LLONG_MAX);
    EXPECT_EQ(ParseEqualParts("  -12ab"), -12);
    g_EqualParts = 2;
}

// 24494 restores every setting behind the settings lock: without a lock file
// at once, with one only after the right code; a wrong code or Cancel
// changes nothing.
TEST_F(FrameBarsTest, DefaultSettingsBehindTheSettingsLock) {
    CScriptDialogRunner runner;
    runner.SetExchangesData(true);
    const std::string lock = GetDataRoot() + "Ini/settings.lock";
    const struct {
        bool locked;
        std::vector<const char*> entries;  // typed in turn; null: Cancel
        bool restored;
    } cases[] = {{false, {}, true}, {true, {"12345"}, true}, {true, {"54321", nullptr}, false}, {true, {nullptr}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.locked << " " << c.entries.size());
        std::filesystem::remove(lock);
        if (c.locked) {
            std::filesystem::create_directories(GetDataRoot() + "Ini");
            std::string error;
            ASSERT_TRUE(WriteSettingsLock("12345", "12345", lock, &error)) << error;
            runner.ExpectDialog<CPasswordDlg>(CPasswordDlg::IDD, [&](CPasswordDlg& d, CScriptDialogSite& site) {
                for (const char* entry : c.entries) {
                    if (!entry) return d.OnCancel();
                    site.SetText(CPasswordDlg::IDC_ENTRY, entry);
                    d.OnOK();
                }
            });
        }
        g_PickRadius = 33;
        m_pFrame->OnCommand(ID_USE_DEFAULT_SETTINGS);
        EXPECT_EQ(g_PickRadius, c.restored ? 10 : 33);
        EXPECT_TRUE(runner.Problems().empty());
        EXPECT_EQ(runner.PendingScripts(), 0u);
    }
    std::filesystem::remove(lock);
    SetDefaultSettings();
}

// 24467: the digitizer settings; a menu sheet asked for says on the status
// line that printing it is not available yet, one that covers nothing is
// dropped without a word.
TEST_F(FrameBarsTest, DigitizerSettingsAndTheMenuSheet) {
    CScriptDialogRunner runner;
    const std::string notAvailable = LoadResString(kPromptNotAvailable);
    for (const char* height : {"20", "-3"}) {
        SCOPED_TRACE(height);
        runner.ExpectDialog<CDigitizerSetupDlg>(IDD_DIGITIZER_SETUP, [height](CDigitizerSetupDlg& d) {
            d.m_strWidth = "25.5";
            d.m_strHeight = height;
            d.OnPrintMenu();
        });
        m_pFrame->SetStatusText("");
        m_pFrame->OnCommand(ID_DIGITIZER_SETTINGS);
        EXPECT_EQ(m_pFrame->StatusBar()->GetPaneText(0), std::string(height) == "20" ? notAvailable : "");
    }
    EXPECT_TRUE(runner.Problems().empty());
    SetDefaultSettings();
}

class ViewCommandsTest : public FrameBarsTest {
protected:
    ViewCommandsTest() {
        m_app->Document()->AdoptImportedStyle(MakeRichStyle(), m_folders.ProgramFolder() + "rich.dxf");
        m_pStyle = m_app->Document()->GetStyle();
        m_pFrame->ResetAfterOpen();
        ShowViewAndWaitForFocus(*static_cast<CDesignViewArea*>(m_pFrame->centralWidget()), 500, 400);
    }
    CDesignView& View() { return *m_pFrame->View(); }
    CGStyle* m_pStyle = nullptr;
};

// F10 and Ctrl+F10 switch the plot paper range and the printed page frame:
// switching either on fits the view to everything laid out (the paper band
// too, which reaches far above the pieces), switching it off leaves the view
// where the user left it.
TEST_F(ViewCommandsTest, SwitchingThePaperRangeOrThePageFrameOnFitsTheView) {
    Settle(200);  // the frame's layout done
    View().ZoomToFit();
    const double fitScale = View().GetScale();
    const CPoint away(View().GetOrigin().x + 90000, View().GetOrigin().y - 50000);
    // Zoomed out and scrolled away; the fit from there (the scroll bars shown
    // then narrow the fit a little).
    const auto moveAway = [&] { View().SetScaleAndOrigin(fitScale * 7, away.x, away.y, TRUE); };
    moveAway();
    View().ZoomToFit();
    const double scaleFitted = View().GetScale();
    const CPoint originFitted = View().GetOrigin();
    ASSERT_NE(originFitted, away);
    const struct { UINT id; QKeySequence key; std::function<bool()> on; } rows[] = {
        {ID_SHOW_PAPER_RANGE, QKeySequence(Qt::Key_F10), [] { return g_ShowPaperRange != 0; }},
        {ID_SHOW_PRINT_FRAME, QKeySequence(Qt::CTRL | Qt::Key_F10), [this] { return View().IsPrintFrameShown(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        QAction* action = m_pFrame->CommandAction(row.id);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->shortcuts().contains(row.key)) << action->shortcut().toString().toStdString();
        ASSERT_FALSE(row.on());
        for (const bool on : {true, false}) {
            SCOPED_TRACE(on ? "on" : "off");
            moveAway();
            action->trigger();
            EXPECT_EQ(row.on(), on);
            // The paper range's item carries no check mark: the band shows it.
            if (row.id == ID_SHOW_PAPER_RANGE) {
                EXPECT_FALSE(action->isChecked());
            }
            if (on && row.id == ID_SHOW_PAPER_RANGE) {
                // The band and the extent inside the window, the band filling its height.
                const double scale = View().GetScale();
                const CPoint origin = View().GetOrigin();
                const int top = View().GetBandTop(), bottom = View().GetBandBottom();
                const double shownHeight = View().height() * scale;
                ASSERT_LT(top, bottom);
                EXPECT_GT(scale, scaleFitted);
                EXPECT_GE(top, origin.y);
                EXPECT_LE(bottom, origin.y + shownHeight);
                EXPECT_GT(bottom - top, shownHeight * 0.8);
                continue;
            }
            EXPECT_DOUBLE_EQ(View().GetScale(), on ? scaleFitted : fitScale * 7);
            EXPECT_EQ(View().GetOrigin(), on ? originFitted : away);
        }
    }
}

// The fit command (no menu, key or button carries it) fits as the middle
// button does, while the work area holds a piece.
TEST_F(ViewCommandsTest, TheFitCommandFitsTheViewWhileAPieceIsInTheWorkArea) {
    Settle(200);
    View().ZoomToFit();
    const double scaleFitted = View().GetScale();
    const CPoint originFitted = View().GetOrigin();
    View().SetScaleAndOrigin(scaleFitted * 7, originFitted.x + 90000, originFitted.y - 50000, TRUE);
    View().ZoomToFit();
    const double scaleFromAway = View().GetScale();
    const CPoint originFromAway = View().GetOrigin();
    View().SetScaleAndOrigin(scaleFitted * 7, originFitted.x + 90000, originFitted.y - 50000, TRUE);
    ASSERT_TRUE(m_pFrame->IsCommandEnabled(ID_FIT_VIEW));
    m_pFrame->OnCommand(ID_FIT_VIEW);
    EXPECT_DOUBLE_EQ(View().GetScale(), scaleFromAway);
    EXPECT_EQ(View().GetOrigin(), originFromAway);
    m_pFrame->OnCommand(ID_ALL_PIECES_OUT);
    ASSERT_EQ(m_app->Document()->GetShownPatternCount(), 0);
    EXPECT_FALSE(m_pFrame->IsCommandEnabled(ID_FIT_VIEW));
}

// The frame's length-comparison window comparing one drafting line 12345
// model units long in the style.
CCompareLengthDlg* CompareOneLine(CGStyle* style) {
    auto* window = dynamic_cast<CCompareLengthDlg*>(GetCompareLengthWindow());
    if (!window) return nullptr;
    CGDPPoint* ends[2] = {new CGDPPoint(style, 0, 1), new CGDPPoint(style, 0, 1)};
    CGDCtrlPointList nodes;
    for (int i = 0; i < 2; ++i) {
        for (int s = 0; s < style->GetSizeCount(); ++s) ends[i]->SetPos(s, 12345 * i, 0);
        style->AddCtrlPoint(ends[i]);
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = ends[i];
        node->m_nType = NODE_CORNER;
        nodes.AddTail(node);
    }
    auto* line = new CGDPLine(style, 0, 1);
    line->SetNodes(nodes);
    style->AddCtrlPoint(line);
    CLengthEnds measured;
    measured[0].m_pPoint = ends[0];
    measured[1].m_pPoint = ends[1];
    window->Comparison().Clear(style);
    window->Comparison().AddLine(0, line, measured);
    window->Update(style);
    return window;
}

// The base size's L value shown in the comparison's grid.
std::string ComparedLength(CCompareLengthDlg* window, CGStyle* style) {
    return window->GetCellText(1, 2, style->GetBaseSizeIndex() - style->GetGroupFirstSize(0));
}

// The frame with its length-comparison window, as the program makes it.
struct CCompareWindowMaker {
    CCompareWindowMaker() { RegisterCompareLengthWindow(); }
    ~CCompareWindowMaker() { SetCompareLengthWindowMaker(nullptr); }
};
class CompareLengthFrameTest : CCompareWindowMaker, public ViewCommandsTest {};

// The length comparison shows its lengths in the unit chosen in the unit
// dialog at once, as the other length displays do.
TEST_F(CompareLengthFrameTest, TheLengthComparisonFollowsANewUnit) {
    CCompareLengthDlg* window = CompareOneLine(m_pStyle);
    ASSERT_NE(window, nullptr);
    const std::string before = ComparedLength(window, m_pStyle);
    ASSERT_EQ(before, CompareValueText(12345, m_pStyle->GetUnitsPerMM()));
    const int unit = g_LengthUnit, precision = g_LengthPrecision, denominator = g_FractionDefaultDenominator;
    CScriptDialogRunner runner;
    runner.ExpectDialog<CUnitDlg>(IDD_UNIT, [](CUnitDlg& d) {
        d.OnUnit(CUnitChoice::CHOICE_INCH);
        d.OnOK();
    });
    CUnitDlg dialog(m_pFrame);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(runner.Problems().empty());
    const std::string after = ComparedLength(window, m_pStyle);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, CompareValueText(12345, m_pStyle->GetUnitsPerMM()));
    EXPECT_EQ(window->Comparison().Plus().Count(), 1);
    g_LengthUnit = unit;
    g_LengthPrecision = precision;
    g_FractionDefaultDenominator = denominator;
    window->ResetTable();
}

// The point-grading bar refreshes after every grading edit: the length
// comparison then shows the lengths the points have now.
TEST_F(CompareLengthFrameTest, TheLengthComparisonFollowsTheGradeBarsRefresh) {
    CCompareLengthDlg* window = CompareOneLine(m_pStyle);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(ComparedLength(window, m_pStyle), CompareValueText(12345, m_pStyle->GetUnitsPerMM()));
    CGDPPoint* end = nullptr;
    for (int i = 0; i < m_pStyle->GetCtrlPointCount(); ++i)
        if (auto* point = dynamic_cast<CGDPPoint*>(m_pStyle->GetCtrlPointAt(i)); point && point->GetPos(0).x == 12345)
            end = point;
    ASSERT_NE(end, nullptr);
    for (int s = 0; s < m_pStyle->GetSizeCount(); ++s) end->SetPos(s, 20000, 0);
    m_pFrame->GradeBar()->RefreshFromSelection(0);
    EXPECT_EQ(ComparedLength(window, m_pStyle), CompareValueText(20000, m_pStyle->GetUnitsPerMM()));
    EXPECT_EQ(window->Comparison().Plus().Count(), 1);
    window->ResetTable();
}

// File New empties the length comparison, which named elements of the style
// that went; a change of settings that redraws the style keeps it.
TEST_F(CompareLengthFrameTest, FileNewEmptiesTheLengthComparison) {
    CCompareLengthDlg* window = CompareOneLine(m_pStyle);
    ASSERT_NE(window, nullptr);
    m_pFrame->RefreshAfterStyleChange();
    EXPECT_EQ(window->Comparison().Plus().Count(), 1);
    EXPECT_EQ(ComparedLength(window, m_pStyle), CompareValueText(12345, m_pStyle->GetUnitsPerMM()));
    m_app->Document()->SetModifiedFlag(0);
    m_pFrame->OnCommand(ID_FILE_NEW);
    CGStyle* fresh = m_app->Document()->GetStyle();
    EXPECT_TRUE(window->Comparison().IsEmpty());
    EXPECT_EQ(window->Comparison().GetStyle(), fresh);
    EXPECT_EQ(ComparedLength(window, fresh), "");
}

// A reload of the language makes the comparison window anew: the current
// compare-length tool starts afresh, and the new window's Clear reaches it.
// The catalog is the process's: the tests after these start without the tool.
struct CCompareToolFactory {
    CCompareToolFactory() { GetToolCatalog().SetFactory(ID_TOOL_COMPARE_LENGTH, MakeTool<CTCompareLength>); }
    ~CCompareToolFactory() { GetToolCatalog().SetFactory(ID_TOOL_COMPARE_LENGTH, nullptr); }
};
class CompareToolFrameTest : CCompareWindowMaker, CCompareToolFactory, public ViewCommandsTest {};

TEST_F(CompareToolFrameTest, ALanguageReloadStartsTheCompareToolAfresh) {
    View().OnToolCommand(ID_TOOL_COMPARE_LENGTH);
    auto* tool = dynamic_cast<CTCompareLength*>(View().GetCurrentTool());
    ASSERT_NE(tool, nullptr);
    const auto startBox = [&] {
        tool->OnLButtonDown(0, CPoint(5, 5));  // empty space: a rubber band starts
        ASSERT_EQ(tool->m_bBoxPick, 1);
    };
    startBox();
    m_pFrame->LoadLanguageLibrary();
    EXPECT_EQ(tool->m_bBoxPick, 0);
    EXPECT_EQ(View().GetCurrentTool(), tool);
    startBox();
    auto* window = dynamic_cast<CCompareLengthDlg*>(GetCompareLengthWindow());
    ASSERT_NE(window, nullptr);
    window->OnClear();
    EXPECT_EQ(tool->m_bBoxPick, 0);
    View().OnToolCommand(ID_TOOL_IPEN);
}

// A piece the move tool holds stays under the pointer when the wheel scrolls
// or zooms the view, turned or not, and goes on following it from there.
TEST_F(ViewCommandsTest, APieceBeingMovedStaysUnderThePointerThroughTheWheel) {
    CGPattern* piece = nullptr;
    for (POSITION pos = m_pStyle->GetFirstPatternPosition(); pos && !piece;)
        if (CGPattern* p = m_pStyle->GetNextPattern(pos); !p->IsShadow()) piece = p;
    ASSERT_NE(piece, nullptr);
    auto move = std::make_unique<CTMovePattern>();
    CTMovePattern* tool = move.get();
    View().InstallTool(ID_TOOL_MOVE_PATTERN, std::move(move));
    View().OnToolCommand(ID_TOOL_MOVE_PATTERN);
    const auto wheel = [this](int delta, CPoint at) {
        const QPointF p(at.x, at.y);
        QWheelEvent event(p, View().mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&View(), &event);
    };
    const CPoint inside = piece->GetSizeBounds(m_pStyle->GetBaseSizeIndex()).CenterPoint();
    for (const double angle : {0.0, std::acos(0.0)}) {
        SCOPED_TRACE(angle);
        View().SetScaleAndOrigin(m_pStyle->GetUnitsPerMM() * 2.0, 0, 0, TRUE);
        const CPoint place = View().ScreenToModel(CPoint(View().width() / 3, View().height() / 3));
        piece->SetPlacement(1, CPoint(inside.x - place.x, inside.y - place.y), inside, angle);
        const CPoint at = piece->PatternToScreen(inside.x, inside.y);
        View().OnMouseMove(0, at);
        View().OnLButtonDown(MK_LBUTTON, at);
        View().OnLButtonUp(0, at);
        ASSERT_EQ(tool->m_movingPiece, piece) << at.x << "," << at.y;
        const CPoint held = tool->m_ptGrab;
        const auto under = [&](CPoint cursor) {
            const CPoint shown = piece->PatternToScreen(held.x, held.y);
            EXPECT_LE(std::abs(shown.x - cursor.x) + std::abs(shown.y - cursor.y), 2)
                << shown.x << "," << shown.y << " for " << cursor.x << "," << cursor.y;
        };
        under(at);
        wheel(120, at);  // a scroll
        under(at);
        const double scale = View().GetScale();
        g_WheelZoom = 1;
        wheel(-120, at);  // a zoom in: the point under the pointer goes to the centre
        g_WheelZoom = 0;
        ASSERT_NE(View().GetScale(), scale);
        const CPoint cursor(RoundClamp(tool->m_lastScreenPoint.x), RoundClamp(tool->m_lastScreenPoint.y));
        under(cursor);
        const CPoint next(cursor.x + 30, cursor.y + 20);
        View().OnMouseMove(0, next);
        under(next);
        View().OnLButtonDown(MK_LBUTTON, next);
        View().OnLButtonUp(0, next);
        ASSERT_EQ(tool->m_movingPiece, nullptr);
    }
    View().OnToolCommand(ID_TOOL_IPEN);
}

// A tool's reset repaints the piece list bar while it is shown, and only
// then: the pen's own reset (as its operations end it) and Esc's.
TEST_F(ViewCommandsTest, AToolsResetRepaintsTheShownPieceList) {
    m_pFrame->show();
    CPttnListBar* bar = m_pFrame->PieceListBar();
    ASSERT_NE(bar, nullptr);
    QWidget* rows = bar->GetListView()->viewport();
    struct CPaints : QObject {
        QObject* watched = nullptr;
        int count = 0;
        bool eventFilter(QObject* object, QEvent* event) override {
            if (object == watched && event->type() == QEvent::Paint) ++count;
            return false;
        }
    } paints;
    paints.watched = rows;
    rows->installEventFilter(&paints);
    const auto settle = [&paints] {
        // Until a round of events paints nothing more.
        for (int round = 0; round < 50; ++round) {
            const int before = paints.count;
            Settle(100);
            if (paints.count == before) return;
        }
    };
    m_pFrame->OnCommand(ID_TOOL_IPEN);
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        if (!shown) m_pFrame->OnCommand(ID_VIEW_PIECE_LIST);
        ASSERT_EQ(bar->isVisible(), shown);
        settle();
        paints.count = 0;
        View().GetCurrentTool()->Reset();
        settle();
        if (shown) {
            EXPECT_GE(paints.count, 1);
        } else {
            EXPECT_EQ(paints.count, 0);
        }
        paints.count = 0;
        m_pFrame->OnCommand(ID_CANCEL);
        settle();
        if (shown) {
            EXPECT_GE(paints.count, 1);
        } else {
            EXPECT_EQ(paints.count, 0);
        }
    }
    rows->removeEventFilter(&paints);
    m_pFrame->OnCommand(ID_VIEW_PIECE_LIST);
}

TEST_F(ViewCommandsTest, ActualSizeKeepsThePickedPointInPlace) {
    g_ScreenWidthMM = 400.0;
    CGPattern* back = m_pStyle->GetPatternAt(1);
    back->SetPlacement(1, CPoint(5000, 3000), CPoint(0, 0), 0.3);
    CPickInfo& pick = View().GetCurrentTool()->m_PickState.m_Pick;
    const struct { const char* name; int kind; CGPattern* piece; CPoint pt; } cases[] = {
        {"drafting point", PICK_POINT, nullptr, CPoint(30000, 40000)},
        {"point of a placed piece", PICK_ON_LINE, back, CPoint(2000, 1500)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        View().SetScaleAndOrigin(25.0, -1000, -2000, TRUE);
        pick.Clear();
        pick.m_nKind = c.kind;
        pick.m_pPiece = c.piece;
        pick.m_pt = c.pt;
        const auto screen = [&] { return c.piece ? c.piece->PatternToScreen(c.pt.x, c.pt.y) : View().ModelToScreen(c.pt); };
        const CPoint before = screen();
        m_pFrame->OnCommand(ID_ACTUAL_SIZE_AT_POINT);
        EXPECT_NEAR(View().GetScale(), 100 * 400.0 / View().screen()->geometry().width(), 1e-9);
        const CPoint after = screen();
        EXPECT_LE(std::abs(after.x - before.x) + std::abs(after.y - before.y), 1);
    }
    // No pick: the point under the cursor stays.
    pick.Clear();
    View().SetScaleAndOrigin(25.0, -1000, -2000, TRUE);
    const CPoint cursor = View().GetCursorPos();
    const CPoint model = View().ScreenToModel(cursor);
    m_pFrame->OnCommand(ID_ACTUAL_SIZE_AT_POINT);
    const CPoint after = View().ModelToScreen(model);
    EXPECT_LE(std::abs(after.x - cursor.x) + std::abs(after.y - cursor.y), 1);
}

// Undo and Redo replace the style (read back from its saved form); the Edit
// menu's entries and the bars' buttons, one action each, follow every move,
// whether the command came from the key, the menu or a bar, and the menu shows
// the same when it opens.
TEST_F(ViewCommandsTest, TheEditMenuFollowsUndoAndRedo) {
    CDesignDoc* doc = m_app->Document();
    doc->ClearUndoList();
    doc->ClearRedoList();
    for (const char* name : {"ONE", "TWO"}) {
        doc->PushUndo();
        doc->GetStyle()->SetStyleName(name);
    }
    QAction* undo = m_pFrame->FindMenuAction(ID_EDIT_UNDO);
    QAction* redo = m_pFrame->FindMenuAction(ID_EDIT_REDO);
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(undo, m_pFrame->CommandAction(ID_EDIT_UNDO));
    QMenu* edit = nullptr;
    for (QAction* top : m_pFrame->menuBar()->actions())
        if (top->menu() && top->menu()->actions().contains(undo)) edit = top->menu();
    ASSERT_NE(edit, nullptr);
    m_pFrame->UpdateCommandStates();
    const struct {
        const char* name;
        UINT command;
        bool undoAfter, redoAfter;
    } steps[] = {
        {"undo", ID_EDIT_UNDO, true, true},  {"undo to the start", ID_EDIT_UNDO, false, true},
        {"redo", ID_EDIT_REDO, true, true},  {"redo to the end", ID_EDIT_REDO, true, false},
        {"undo again", ID_EDIT_UNDO, true, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // As the key or the menu entry runs it: the action is triggered.
        QAction* action = s.command == ID_EDIT_UNDO ? undo : redo;
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        QApplication::processEvents();
        EXPECT_EQ(undo->isEnabled(), s.undoAfter);
        EXPECT_EQ(redo->isEnabled(), s.redoAfter);
        EXPECT_EQ(bool(doc->CanUndo()), s.undoAfter);
        EXPECT_EQ(bool(doc->CanRedo()), s.redoAfter);
        emit edit->aboutToShow();
        EXPECT_EQ(undo->isEnabled(), s.undoAfter);
        EXPECT_EQ(redo->isEnabled(), s.redoAfter);
    }
}

TEST_F(ViewCommandsTest, AFloatingMergeStyleEscNoEntryAClickOne) {
    const int pieces = m_pStyle->GetPatternCount();
    m_app->Document()->ClearUndoList();
    View().BeginPlaceMergeStyle(MakeRichStyle());
    EXPECT_TRUE(View().IsObjectFloating());
    EXPECT_EQ(View().GetCursorId(), 743);
    EXPECT_FALSE(m_pFrame->IsCommandEnabled(ID_EDIT_UNDO));
    View().grabFramebuffer();  // drawn under the cursor without trouble
    m_pFrame->OnCommand(ID_CANCEL);
    EXPECT_FALSE(View().IsObjectFloating());
    EXPECT_FALSE(m_app->Document()->CanUndo());
    EXPECT_EQ(m_pStyle->GetPatternCount(), pieces);

    View().BeginPlaceMergeStyle(MakeRichStyle());
    View().OnLButtonDown(0, CPoint(200, 150));
    EXPECT_FALSE(View().IsObjectFloating());
    EXPECT_GT(m_pStyle->GetPatternCount(), pieces);
    ASSERT_TRUE(m_app->Document()->CanUndo());
    m_pFrame->OnCommand(ID_EDIT_UNDO);
    EXPECT_FALSE(m_app->Document()->CanUndo()) << "exactly one entry";
    EXPECT_EQ(m_app->Document()->GetStyle()->GetPatternCount(), pieces);
}

// A style of only pieces, as File > Merge reads it, lands with the centre of
// its pieces, as they lie in its work area, on the click; the floating copy
// is drawn there before (it once floated out of sight and landed away).
TEST_F(ViewCommandsTest, AMergedStyleOfOnlyPiecesLandsWithItsCentreOnTheClick) {
    const char* data = std::getenv("VL_TEST_DATA");
    ASSERT_NE(data, nullptr);
    const std::string file = std::string(data) + "/gtz/graded-piece.gtz";
    std::unique_ptr<CGStyle> own = m_app->Document()->ReadPieceClipFile(file);
    ASSERT_TRUE(own);
    m_app->Document()->AdoptImportedStyle(std::move(own), m_folders.ProgramFolder() + "own.dxf");
    m_pStyle = m_app->Document()->GetStyle();
    m_pFrame->ResetAfterOpen();
    std::unique_ptr<CGStyle> other = m_app->Document()->ReadPieceClipFile(file);
    ASSERT_TRUE(other);
    ASSERT_EQ(other->GetCtrlPointCount(), 0) << "a style of only pieces";
    ASSERT_GT(other->GetPatternCount(), 0);
    const int pieces = m_pStyle->GetPatternCount();
    View().SetScaleAndOrigin(25.0, -1000, -2000, TRUE);
    for (const CPoint click : {CPoint(250, 200), CPoint(60, 330)}) {
        SCOPED_TRACE(click.x);
        m_pStyle->GetPatternAt(0)->SetPlacement(1, CPoint(-3000, 4000), CPoint(100, 100), 0.5);
        std::unique_ptr<CGStyle> copy = m_app->Document()->ReadPieceClipFile(file);
        ASSERT_TRUE(copy);
        // Placed away from its own origin and turned, as a piece that was moved.
        copy->GetPatternAt(0)->SetPlacement(1, CPoint(7000, -2500), CPoint(300, 200), 0.7);
        const int before = m_pStyle->GetPatternCount();
        View().BeginPlaceMergeStyle(std::move(copy));
        View().grabFramebuffer();  // drawn afloat first: what lands stays where it was
        View().OnLButtonDown(0, click);
        ASSERT_EQ(m_pStyle->GetPatternCount(), before + 1);
        CGPattern* merged = m_pStyle->GetPatternAt(before);
        merged->MarkBoundsChanged(-1);
        const CRect placed = PieceShownSizesBounds(m_pStyle, merged);
        ASSERT_FALSE(placed.IsRectEmpty());
        const CPoint centre((placed.left + placed.right) / 2, (placed.top + placed.bottom) / 2);
        const CPoint model = View().ScreenToModel(click);
        const double slack = 2 * View().GetScale() + 2;
        EXPECT_LE(std::abs(centre.x - model.x), slack) << centre.x << " vs " << model.x;
        EXPECT_LE(std::abs(centre.y - model.y), slack) << centre.y << " vs " << model.y;
    }
    EXPECT_EQ(m_pStyle->GetPatternCount(), pieces + 2);
}

// A drafting template floats like a merge style, at its own scale: undo is
// disabled, Esc drops it without an entry, a merge style put afloat replaces
// it, and a click drafts it into the style under one undo entry.
TEST_F(ViewCommandsTest, AFloatingTemplateIsDroppedByEscOrAClick) {
    const auto makeTemplate = [] {
        auto tpl = std::make_unique<CTplStyle>();
        tpl->SetScale(10);
        tpl->AddSize(0, "M", 0, 0);
        auto* from = new CTplPointFree(tpl.get(), 0, 0, 0);
        auto* to = new CTplPointFree(tpl.get(), 0, 3000, 2000);
        tpl->AddElement(from);
        tpl->AddElement(to);
        tpl->AddElement(new CTplLine(tpl.get(), 0, 0, 1, from, to));
        return tpl;
    };
    CShellDocument* doc = m_app->Document();
    const int pieces = m_pStyle->GetPatternCount();
    const int cursor = View().GetCursorId();
    doc->ClearUndoList();
    const struct { const char* name; int end; } cases[] = {{"Esc", 0}, {"merge style", 1}, {"click", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        View().BeginPlaceTemplate(makeTemplate().release());
        EXPECT_TRUE(View().IsTemplateFloating());
        EXPECT_EQ(View().GetCursorId(), 743);
        EXPECT_FALSE(m_pFrame->IsCommandEnabled(ID_EDIT_UNDO));
        View().grabFramebuffer();  // drawn under the cursor without trouble
        if (c.end == 0) m_pFrame->OnCommand(ID_CANCEL);
        if (c.end == 1) {
            View().BeginPlaceMergeStyle(MakeRichStyle());
            EXPECT_FALSE(View().IsTemplateFloating());
            EXPECT_TRUE(View().IsObjectFloating());
            m_pFrame->OnCommand(ID_CANCEL);
        }
        if (c.end == 2) {
            // The template lands in the style with one undo entry.
            const std::vector<BYTE> before = WriteStyleBytes(*doc->GetStyle(), 0);
            const int elements = doc->GetStyle()->GetCtrlPointCount();
            View().OnLButtonDown(0, CPoint(200, 150));
            EXPECT_EQ(doc->GetStyle()->GetCtrlPointCount(), elements + 3);
            ASSERT_TRUE(doc->CanUndo());
            ASSERT_EQ(doc->Undo(), 1);
            EXPECT_TRUE(WriteStyleBytes(*doc->GetStyle(), 0) == before);
            doc->ClearRedoList();
        }
        EXPECT_FALSE(View().IsObjectFloating());
        EXPECT_EQ(View().GetCursorId(), cursor);
        EXPECT_FALSE(doc->CanUndo());
        EXPECT_EQ(doc->GetStyle()->GetPatternCount(), pieces);
    }
}

// File, Automatic pattern making end to end: the library's template chosen,
// a size inserted into the table and a row graded, OK; the style takes the
// table's sizes, a click drafts the template into it, one Undo takes the
// drafting back and a second the sizes.
TEST_F(ViewCommandsTest, AutomaticPatternMakingDraftsTheTemplateInTheTableSizes) {
    CTksFile tks;  // S, M, L at 100 units a millimetre, base M
    tks.measures = {{"Chest", {90000, 100000, 110000}}, {"Back", {40000, 42000, 44000}}};
    GradedSquareCorners(tks);
    GradedSquareSides(tks);
    // A point half the back measurement right of the first corner and 50 mm
    // below it: in every size of the result it stands where the table's
    // value puts it.
    CTksFormula halfBack;
    halfBack.terms.push_back({1, 1, -1, 1, 1.0, 2.0});
    CTksFormula down;
    down.constant = 5000;
    tks.OffsetPoint(0, halfBack, down);
    const std::string folder = m_folders.ProgramFolder() + "Autodesign/demo/";
    std::filesystem::create_directories(folder);
    {
        const std::vector<BYTE> bytes = tks.Bytes();
        std::ofstream out(folder + "coat.tks", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    CShellDocument* doc = m_app->Document();
    doc->ClearUndoList();
    const std::vector<BYTE> before = WriteStyleBytes(*doc->GetStyle(), 0);
    const int points = doc->GetStyle()->GetCtrlPointCount();
    g_LengthUnit = 3;
    CScriptDialogRunner runner;
    CDialogRunner* previous = SetDialogRunner(&runner);
    runner.ExpectDialog<CStyleLibDlg>(IDD_STYLE_LIB, [&](CStyleLibDlg& d, CScriptDialogSite&) {
        d.m_strResultPath = folder + "coat";
        d.EndDialog(IDOK);
    });
    std::vector<std::string> back;
    runner.ExpectDialog<CAutoPatternDlg>(IDD_AUTO_PATTERN, [&](CAutoPatternDlg& d, CScriptDialogSite&) {
        ASSERT_NE(d.GetTemplate(), nullptr);
        d.m_grid.SetCurrentCell(0, 3);
        d.OnGridCommand(ID_SIZE_INSERT);
        d.m_grid.OnInPlaceText("L");
        d.m_grid.SetCurrentCell(2, 1);
        d.m_strStep = "5";
        d.OnGradeStep();
        for (int c = 1; c <= 4; ++c) {
            std::string text;
            d.m_grid.GetCell(2, c, &text, nullptr);
            back.push_back(text);
        }
        d.OnOK();
    });
    m_pFrame->OnCommand(ID_AUTO_PATTERN_MAKING);
    SetDialogRunner(previous);
    EXPECT_TRUE(runner.Problems().empty());
    EXPECT_EQ(back, (std::vector<std::string>{"415", "420", "425", "430"}));
    std::vector<std::string> sizes;
    for (int s = 0; s < doc->GetStyle()->GetSizeCount(); ++s) sizes.push_back(doc->GetStyle()->GetSize(s)->GetName());
    EXPECT_EQ(sizes, (std::vector<std::string>{"S", "M", "L", "XL"}));
    EXPECT_EQ(doc->GetStyle()->GetBaseSizeIndex(), 1);
    ASSERT_TRUE(View().IsTemplateFloating());
    // While it follows the mouse, the prompt says what the click does.
    EXPECT_EQ(m_pFrame->StatusBar()->GetPaneText(0), LoadResString(62701));
    std::set<const CGDPPrimitive*> old;
    for (POSITION pos = doc->GetStyle()->GetFirstCtrlPointPosition(); pos;)
        old.insert(doc->GetStyle()->GetNextCtrlPoint(pos));
    View().OnLButtonDown(0, CPoint(200, 150));
    EXPECT_FALSE(View().IsObjectFloating());
    EXPECT_NE(m_pFrame->StatusBar()->GetPaneText(0), LoadResString(62701));
    // The square's four corners and four sides, and the measured point.
    EXPECT_EQ(doc->GetStyle()->GetCtrlPointCount(), points + 9);
    std::vector<const CGDPPoint*> made;
    for (POSITION pos = doc->GetStyle()->GetFirstCtrlPointPosition(); pos;) {
        const CGDPPrimitive* e = doc->GetStyle()->GetNextCtrlPoint(pos);
        if (!old.count(e))
            if (const auto* point = dynamic_cast<const CGDPPoint*>(e)) made.push_back(point);
    }
    ASSERT_EQ(made.size(), 5u);
    const CGDPPoint* corner = made[0];
    const CGDPPoint* measured = made[4];
    const int perMM = doc->GetStyle()->GetUnitsPerMM();
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(sizes[static_cast<std::size_t>(k)]);
        ASSERT_GT(measured->GetPosCount(), k);
        const double wantX = std::stod(back[static_cast<std::size_t>(k)]) / 2.0 * perMM;
        EXPECT_NEAR(measured->GetPos(k).x - corner->GetPos(k).x, wantX, 1.0);
        EXPECT_NEAR(std::abs(measured->GetPos(k).y - corner->GetPos(k).y), 50.0 * perMM, 1.0);
    }
    ASSERT_EQ(doc->Undo(), 1);
    EXPECT_EQ(doc->GetStyle()->GetCtrlPointCount(), points);
    EXPECT_EQ(doc->GetStyle()->GetSizeCount(), 4);
    ASSERT_EQ(doc->Undo(), 1);
    EXPECT_TRUE(WriteStyleBytes(*doc->GetStyle(), 0) == before);
    std::filesystem::remove_all(folder);
}

// The skirt block the build ships, placed from the table (the open style's
// sizes, its hip row typed 880, 960 and 1040 mm): the block's width in each
// size is a quarter of that size's hip, and in S and M, sizes of the
// template, its length the template's skirt length for the size.
TEST_F(ViewCommandsTest, TheShippedSkirtBlockIsGradedByTheTablesMeasures) {
    CShellDocument* doc = m_app->Document();
    CGStyle* style = doc->GetStyle();
    ASSERT_GE(style->GetSizeCount(), 3);
    doc->ClearUndoList();
    const int points = style->GetCtrlPointCount();
    g_LengthUnit = 3;
    CScriptDialogRunner runner;
    CDialogRunner* previous = SetDialogRunner(&runner);
    runner.ExpectDialog<CStyleLibDlg>(IDD_STYLE_LIB, [&](CStyleLibDlg& d, CScriptDialogSite&) {
        d.m_strResultPath = CStyleLibDlg::LibraryRoot() + "Blocks/skirt";
        d.EndDialog(IDOK);
    });
    std::vector<std::string> columns;
    runner.ExpectDialog<CAutoPatternDlg>(IDD_AUTO_PATTERN, [&](CAutoPatternDlg& d, CScriptDialogSite&) {
        ASSERT_NE(d.GetTemplate(), nullptr);
        for (int c = 1; c <= 3; ++c) {
            d.m_grid.SetCurrentCell(1, c);
            d.m_grid.OnInPlaceText(std::to_string(800 + 80 * c));
            std::string text;
            d.m_grid.GetCell(0, c, &text, nullptr);
            columns.push_back(text);
        }
        d.m_grid.SetCurrentCell(2, 1);
        d.OnOK();
    });
    m_pFrame->OnCommand(ID_AUTO_PATTERN_MAKING);
    SetDialogRunner(previous);
    EXPECT_TRUE(runner.Problems().empty());
    ASSERT_TRUE(View().IsTemplateFloating());
    View().OnLButtonDown(0, CPoint(200, 150));
    ASSERT_FALSE(View().IsObjectFloating());
    std::vector<const CGDPPoint*> made;
    int index = 0;
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos; ++index) {
        const CGDPPrimitive* e = style->GetNextCtrlPoint(pos);
        if (index < points) continue;
        if (const auto* point = dynamic_cast<const CGDPPoint*>(e)) made.push_back(point);
    }
    ASSERT_EQ(made.size(), 4u);  // the corners A, B, D, C
    const int perMM = style->GetUnitsPerMM();
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(columns[static_cast<std::size_t>(c)]);
        int s = -1;
        for (int k = 0; k < style->GetSizeCount(); ++k)
            if (style->GetSize(k)->GetName() == columns[static_cast<std::size_t>(c)]) s = k;
        ASSERT_GE(s, 0);
        EXPECT_NEAR(made[1]->GetPos(s).x - made[0]->GetPos(s).x, (880.0 + 80.0 * c) / 4.0 * perMM, 1.0);
        const double length = columns[static_cast<std::size_t>(c)] == "S" ? 560.0 : 580.0;
        if (columns[static_cast<std::size_t>(c)] == "S" || columns[static_cast<std::size_t>(c)] == "M") {
            EXPECT_NEAR(std::abs(made[2]->GetPos(s).y - made[0]->GetPos(s).y), length * perMM, 1.0);
        }
    }
}

// The shipped bodice block placed as a user does in a fresh profile: File
// New, the pen tool, File > Automatic pattern making in the real dialog,
// the one size renamed M and S and L added around it (each takes the
// template's measures by its name), OK; the template follows the mouse with
// the placing prompt, a click drafts it, and the block's piece chosen in the
// piece list lies in the work area in S, M and L, a quarter of each size's
// chest wide and its back length long, each size in a colour of its own.
TEST_F(ViewCommandsTest, TheShippedBodiceGivesAPieceGradedByTheTableInColoursOfItsOwn) {
    m_app->Document()->SetModifiedFlag(0);
    m_pFrame->OnFileNew();
    CShellDocument* doc = m_app->Document();
    CGStyle* style = doc->GetStyle();
    ASSERT_EQ(style->GetSizeCount(), 1);
    ASSERT_EQ(style->GetPatternCount(), 0);
    m_pFrame->OnCommand(ID_TOOL_IPEN);
    g_LengthUnit = 3;
    // The library chooser answers the bodice; every other dialog is the real one.
    class CBodiceThenQt : public CDialogRunner {
    public:
        int RunModal(CDialog& dlg) override {
            if (auto* library = dynamic_cast<CStyleLibDlg*>(&dlg)) {
                library->m_strResultPath = CStyleLibDlg::LibraryRoot() + "Blocks/bodice";
                return IDOK;
            }
            shown = &dlg;
            return qt.RunModal(dlg);
        }
        CQtDialogRunner qt;
        CDialog* shown = nullptr;
    } runner;
    RegisterAutoPatternView();
    CDialogRunner* previous = SetDialogRunner(&runner);
    std::vector<std::string> names;
    WhenModal([&](QWidget* view) {
        auto* dlg = dynamic_cast<CAutoPatternDlg*>(runner.shown);
        auto* grid = view->findChild<QWidget*>(QStringLiteral("grid"));
        if (!dlg || !grid) {
            ADD_FAILURE() << "no size table";
            view->close();
            return;
        }
        // A size name as a user gives it: a click on the cell, the name typed, Enter.
        const auto name = [&](int col, const char* text) {
            const CRect cell = dlg->m_grid.GetCellRect(0, col);
            SendLeftClick(grid, QPointF(cell.left + 5, cell.top + 5));
            QLineEdit* edit = grid->findChild<QComboBox*>(QStringLiteral("gridCombo"))->lineEdit();
            TypeInto(edit, QString::fromUtf8(text));
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(edit, &enter);
        };
        name(1, "M");
        dlg->m_grid.SetCurrentCell(0, 1);
        dlg->OnGridCommand(ID_SIZE_INSERT);
        name(1, "S");
        dlg->m_grid.SetCurrentCell(0, 2);
        dlg->OnGridCommand(ID_SIZE_APPEND);
        name(3, "L");
        for (int c = 1; c <= 3; ++c) {
            std::string text;
            dlg->m_grid.GetCell(0, c, &text, nullptr);
            names.push_back(text);
        }
        DialogControl<QPushButton>(view, IDOK)->click();
    });
    m_pFrame->OnCommand(ID_AUTO_PATTERN_MAKING);
    SetDialogRunner(previous);
    ASSERT_EQ(names, (std::vector<std::string>{"S", "M", "L"}));
    ASSERT_EQ(style->GetSizeCount(), 3);
    ASSERT_TRUE(View().IsTemplateFloating());

    // Moves over the view go to the pen (the first asks for its prompt), and
    // the prompt stays the placing one.
    const std::string placing = LoadResString(62701);
    for (const QPoint at : {QPoint(200, 150), QPoint(220, 170)}) {
        MovePointerTo(&View(), at);
        EXPECT_EQ(m_pFrame->StatusBar()->GetPaneText(0), placing);
    }
    View().OnLButtonDown(0, CPoint(220, 170));
    ASSERT_FALSE(View().IsObjectFloating());
    EXPECT_NE(m_pFrame->StatusBar()->GetPaneText(0), placing);
    EXPECT_NE(m_pFrame->GetPromptId(), 62701u);

    // The sizes the table made tell apart: none black, no two alike.
    std::set<COLORREF> colours;
    for (int s = 0; s < 3; ++s) {
        EXPECT_NE(style->GetSize(s)->GetColor(), RGB(0, 0, 0)) << s;
        colours.insert(style->GetSize(s)->GetColor());
    }
    EXPECT_EQ(colours.size(), 3u);

    // The piece waits in the piece list; a click on its row lays it in the work area.
    ASSERT_EQ(style->GetPatternCount(), 1);
    CGPattern* piece = style->GetPatternAt(0);
    EXPECT_EQ(piece->m_strName, "Bodice");
    CPttnListBox& list = m_pFrame->PieceListBar()->GetListBox();
    ASSERT_EQ(list.GetCount(), 1);
    const CRect row = list.GetItemRect(0);
    list.OnLButtonDown(row.CenterPoint());
    list.OnLButtonUp(row.CenterPoint());
    ASSERT_TRUE(piece->IsShown());
    CGPPrimitive* found = nullptr;
    ASSERT_TRUE(piece->FindInSize(style->GetBaseSizeIndex(), PK_BORDER, &found));
    auto* border = dynamic_cast<CGPCurve*>(found);
    ASSERT_NE(border, nullptr);
    const int chest[3] = {840, 920, 1000}, length[3] = {380, 390, 400};
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(names[static_cast<std::size_t>(s)]);
        CPointList outline;
        border->GetPolyline(s, &outline);
        ASSERT_EQ(outline.GetCount(), 4);
        const CRect box = BoundingRectOfPoints(outline);
        EXPECT_NEAR(box.Width(), chest[s] / 4.0 * 100, 1.0);
        EXPECT_NEAR(box.Height(), length[s] * 100, 1.0);
    }
    int grains = 0;
    for (int i = 0; i < piece->GetPrimitiveCount(); ++i) {
        auto* grain = dynamic_cast<CGGrainLine*>(piece->GetPrimitiveAt(i));
        if (!grain) continue;
        ++grains;
        CGDPPoint *from = nullptr, *to = nullptr;
        grain->GetEnds(&from, &to);
        ASSERT_TRUE(from && to);
        // Inside the outline in every size.
        for (int s = 0; s < 3; ++s) {
            CPointList outline;
            border->GetPolyline(s, &outline);
            const CRect box = BoundingRectOfPoints(outline);
            for (const CGDPPoint* end : {from, to}) {
                EXPECT_GT(end->GetPos(s).x, box.left) << s;
                EXPECT_LT(end->GetPos(s).x, box.right) << s;
                EXPECT_GT(end->GetPos(s).y, box.top) << s;
                EXPECT_LT(end->GetPos(s).y, box.bottom) << s;
            }
        }
    }
    EXPECT_EQ(grains, 1);

    // On the screen: the three outlines, each in its size's colour.
    g_UseSmoothCurves = 0;
    const QImage frame = View().grabFramebuffer();
    if (const char* dir = std::getenv("VL_SCREENSHOT_DIR")) frame.save(QString::fromUtf8(dir) + "/bodice-sml.png");
    for (int s = 0; s < 3; ++s) {
        const COLORREF c = style->GetSize(s)->GetColor();
        int pixels = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const QRgb p = frame.pixel(x, y);
                pixels += qRed(p) == GetRValue(c) && qGreen(p) == GetGValue(c) && qBlue(p) == GetBValue(c);
            }
        EXPECT_GT(pixels, 100) << names[static_cast<std::size_t>(s)];
    }
    g_UseSmoothCurves = 1;
}

// A template whose point would lie beyond a design file's range is taken back
// whole; a new style drops a floating template made for the old one.
TEST_F(ViewCommandsTest, AFarTemplateIsTakenBackAndANewStyleDropsAFloatingOne) {
    const auto makeTemplate = [](int x) {
        auto tpl = std::make_unique<CTplStyle>();
        tpl->SetScale(1);
        tpl->AddSize(0, "M", 0, 0);
        // Shown points x either side of the centre, which lands on the click.
        for (int at : {x, -x}) {
            auto* point = new CTplPointFree(tpl.get(), 0, at, 0);
            point->SetVisible(1);
            tpl->AddElement(point);
        }
        return tpl;
    };
    CShellDocument* doc = m_app->Document();
    doc->ClearUndoList();
    const std::vector<BYTE> before = WriteStyleBytes(*doc->GetStyle(), 0);
    View().BeginPlaceTemplate(makeTemplate(40000000).release());
    m_reporter.Clear();
    View().OnLButtonDown(0, CPoint(200, 150));
    EXPECT_FALSE(View().IsObjectFloating());
    EXPECT_TRUE(WriteStyleBytes(*doc->GetStyle(), 0) == before);
    EXPECT_FALSE(doc->CanUndo());
    EXPECT_FALSE(doc->CanRedo());
    ASSERT_EQ(m_reporter.Count(), 1u);
    EXPECT_EQ(m_reporter.Last().flags & MB_ICONMASK, MB_ICONERROR);

    View().BeginPlaceTemplate(makeTemplate(1000).release());
    ASSERT_TRUE(View().IsTemplateFloating());
    doc->SetModifiedFlag(0);  // New asks nothing
    m_pFrame->OnFileNew();
    EXPECT_FALSE(View().IsObjectFloating());
    EXPECT_FALSE(doc->CanUndo());
}

TEST_F(ViewCommandsTest, AngleLineFromThreePointsOnTwoPiecesAndDeletingAllRefLines) {
    CGPattern* front = m_pStyle->GetPatternAt(0);
    CGPattern* back = m_pStyle->GetPatternAt(1);
    front->SetPlacement(1, CPoint(0, 0), CPoint(0, 0), 0.0);
    back->SetPlacement(1, CPoint(90000, 50000), CPoint(0, 0), 0.7);
    m_pFrame->OnCommand(24270);
    auto* select = dynamic_cast<CTSelect*>(View().GetCurrentTool());
    ASSERT_NE(select, nullptr);
    // The user's road: the item of the View menu, enabled by two selected points.
    QAction* menuItem = m_pFrame->FindMenuAction(ID_ANGLE_REF_LINE);
    ASSERT_NE(menuItem, nullptr);
    m_pFrame->UpdateCommandStates();
    EXPECT_FALSE(menuItem->isEnabled());
    CGPCurve* frontBorder = RichBorder(front);
    CGPCurve* backBorder = RichBorder(back);
    const int base = m_pStyle->GetBaseSizeIndex();
    const auto item = [base](CGPCurve* border, int i) {
        CGPCtrlPoint* cp = border->GetCtrlPointByIndex(i);
        return CSelItem{cp->m_pPoint, border, cp, nullptr, nullptr, base};
    };
    select->AddItem(item(frontBorder, 0));
    select->AddItem(item(frontBorder, 1));
    select->AddItem(item(backBorder, 2));
    m_pFrame->UpdateCommandStates();
    EXPECT_TRUE(menuItem->isEnabled());
    // The first and the last point, each through its own piece's placement.
    const auto placed = [this, base](CGPattern* piece, CGPCurve* border, int i) {
        const CPoint p = border->GetCtrlPointByIndex(i)->m_pPoint->GetPos(base);
        return m_pStyle->ScreenToModelD(piece->PatternToScreenD(p.x, p.y));
    };
    const CPoint first = placed(front, frontBorder, 0), last = placed(back, backBorder, 2);
    const auto countRefLines = [this] {
        int n = 0;
        for (POSITION pos = m_pStyle->GetFirstCtrlPointPosition(); pos;)
            n += m_pStyle->GetNextCtrlPoint(pos)->GetKind() == DP_REFLINE;
        return n;
    };
    const int before = countRefLines();
    // The View menu's item, as a pattern maker reaches the command: the menu
    // opens (which greys its items or not), then the item is chosen.
    QAction* angle = menuItem;
    QMenu* viewMenu = nullptr;
    for (QObject* holder : angle->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(holder)) viewMenu = menu;
    ASSERT_NE(viewMenu, nullptr);
    emit viewMenu->aboutToShow();
    EXPECT_TRUE(angle->isEnabled());
    angle->trigger();
    ASSERT_EQ(countRefLines(), before + 1);
    POSITION pos = m_pStyle->GetLastCtrlPointPosition();
    auto* line = dynamic_cast<CGDPRefLine*>(m_pStyle->GetPrevCtrlPoint(pos));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetPosition(), first);
    EXPECT_NEAR(line->GetAngle(), GetLineAngle(first, last), 1e-9);

    QAction* deleteAll = m_pFrame->FindMenuAction(ID_DELETE_ALL_REF_LINES);
    ASSERT_NE(deleteAll, nullptr);
    deleteAll->trigger();
    EXPECT_EQ(countRefLines(), 0);
    // With none left the command still gives one undo entry.
    m_app->Document()->ClearUndoList();
    m_pFrame->OnCommand(ID_DELETE_ALL_REF_LINES);
    EXPECT_TRUE(m_app->Document()->CanUndo());
}

TEST_F(ViewCommandsTest, TempLinesMadePermanentMidStepSurviveEsc) {
    std::vector<CGAssistantCurve*> curves;
    for (int i = 0; i < m_pStyle->GetPatternCount(); ++i)
        for (int k = 0; k < m_pStyle->GetPatternAt(i)->GetPrimitiveCount(); ++k)
            if (auto* c = dynamic_cast<CGAssistantCurve*>(m_pStyle->GetPatternAt(i)->GetPrimitiveAt(k))) {
                c->SetTemporary(1);
                curves.push_back(c);
            }
    ASSERT_FALSE(curves.empty());
    m_app->Document()->ClearUndoList();
    // The line tool mid-step: its first point is down.
    m_pFrame->OnCommand(ID_TOOL_CURVE);
    View().OnLButtonDown(0, CPoint(100, 100));
    View().OnLButtonUp(0, CPoint(100, 100));
    View().OnMouseMove(0, CPoint(150, 120));
    m_pFrame->OnCommand(ID_TEMP_LINES_PERMANENT);
    m_pFrame->OnCommand(ID_CANCEL);
    for (CGAssistantCurve* c : curves) EXPECT_EQ(c->IsTemporary(), 0);
    EXPECT_TRUE(m_app->Document()->CanUndo());
}

TEST_F(ViewCommandsTest, SmallestSegmentFocusOnHoverAndRefLineInput) {
    const int smallest = g_SelectSmallestSegment;
    m_pFrame->OnCommand(ID_PICK_SMALLEST_SEGMENT);
    EXPECT_EQ(g_SelectSmallestSegment, smallest ? 0 : 1);
    EXPECT_EQ(m_pFrame->IsCommandChecked(ID_PICK_SMALLEST_SEGMENT), g_SelectSmallestSegment != 0);
    m_pFrame->OnCommand(ID_PICK_SMALLEST_SEGMENT);
    View().SetFocusOnHover(FALSE);
    EXPECT_FALSE(View().IsFocusOnHover());
    View().OnLButtonDown(0, CPoint(10, 10));  // a press in the work area sets it again
    View().OnLButtonUp(0, CPoint(10, 10));
    EXPECT_TRUE(View().IsFocusOnHover());
    View().BeginRefLineInput();
    EXPECT_TRUE(View().IsRefLineInput());
    View().EndRefLineInput();
    EXPECT_FALSE(View().IsRefLineInput());
}

// The quick bar's boxes from the settings' factory: the equal-parts box
// typed into (1 and 0 leave the parts, 12 takes, letters never get in),
// focus in the box stops the view taking it back on hover, and Enter in the
// box reaches the view once, with the focus.
TEST_F(ViewCommandsTest, TheEqualPartsBoxReachesTheView) {
    SetQuickBarControlFactory(MakeLineSettingControl);
    CQuickToolBar* bar = m_pFrame->QuickBar();
    for (int i = 0; i < kQuickBarControlCount; ++i) {
        bar->RemoveControl(i);
        EXPECT_TRUE(bar->CreateControl(i)) << i;
    }
    // A redraw of the bars shows settings changed elsewhere.
    auto* lineType = dynamic_cast<CSettingComboView*>(bar->GetControl(2));
    ASSERT_NE(lineType, nullptr);
    EXPECT_EQ(lineType->currentIndex(), 0);
    g_LineKind = 2;
    m_pFrame->RedrawBars();
    EXPECT_EQ(lineType->currentIndex(), 4);
    g_LineKind = 1;
    auto* box = dynamic_cast<CDivisionCountEdit*>(bar->GetControl(0));
    ASSERT_NE(box, nullptr);
    struct CEnterCounter : QObject {
        int enters = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return) ++enters;
            return false;
        }
    } counter;
    View().installEventFilter(&counter);
    const auto press = [box](int key, const QString& text) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(box, &event);
    };
    g_EqualParts = 3;
    box->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(View().IsFocusOnHover());
    const struct {
        const char* typed;
        int parts;
    } cases[] = {{"1", 3}, {"0", 3}, {"12", 12}, {"a", 3}, {"2x", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        g_EqualParts = 3;
        box->selectAll();
        for (const char* k = c.typed; *k; ++k) press(Qt::Key_unknown, QString(QChar(*k)));
        EXPECT_EQ(g_EqualParts, c.parts);
    }
    EXPECT_EQ(box->text(), QStringLiteral("2"));
    press(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(counter.enters, 1);
    EXPECT_TRUE(View().hasFocus());
    View().removeEventFilter(&counter);
    SetQuickBarControlFactory(nullptr);
    g_EqualParts = 2;
}

// 24408 through a scripted dialog: it opens with 5 mm in the current unit,
// the shown sizes selected and the last rotation choice. OK lays the shown
// pieces out on the boxes of the packer (from the origin with the drafting
// hidden, 20 mm right of the drafting while it shows) with one undo entry
// that takes the whole layout back, shows the chosen sizes and the paper
// range. Cancel, and OK without a size, change nothing; without a piece in
// the work area only the view changes.
TEST_F(ViewCommandsTest, ArrangementLaysOutThePiecesWithOneUndoEntry) {
    CScriptDialogRunner runner;
    CDialogRunner* previous = SetDialogRunner(&runner);
    CShellDocument* doc = m_app->Document();
    const int unitsPerMM = doc->GetUnitsPerMM();
    const std::vector<int> chosen = {0, 2};
    const auto offsets = [doc] {
        std::vector<CPoint> all;
        for (int i = 0; i < doc->GetStyle()->GetPatternCount(); ++i)
            all.push_back(doc->GetStyle()->GetPatternAt(i)->GetPlacementOffset());
        return all;
    };
    const auto shownSizes = [doc] {
        std::vector<int> sizes;
        for (int s = 0; s < doc->GetStyle()->GetSizeCount(); ++s)
            if (doc->GetStyle()->GetSize(s)->IsShown()) sizes.push_back(s);
        return sizes;
    };
    // The script: what the dialog showed, then the chosen sizes and OK (or Cancel).
    std::string gapShown;
    std::vector<int> selectedShown;
    int rotateShown = -1;
    const auto answer = [&](std::vector<int> pick, int rotate, bool ok, std::string gap = std::string()) {
        runner.ExpectDialog<CAutoArrangeDlg>(IDD_AUTO_ARRANGE, [&, pick, rotate, ok, gap](CAutoArrangeDlg& dlg,
                                                                                          CScriptDialogSite& site) {
            gapShown = dlg.m_strGap;
            rotateShown = dlg.m_bRotate;
            selectedShown.clear();
            for (int s = 0; s < int(dlg.m_sizeItems.size()); ++s) {
                if (site.GetSel(IDC_ARRANGE_SIZES, s)) selectedShown.push_back(s);
                site.SetSel(IDC_ARRANGE_SIZES, s, std::find(pick.begin(), pick.end(), s) != pick.end());
            }
            dlg.m_bRotate = rotate;
            if (!gap.empty()) dlg.m_strGap = gap;
            if (ok) dlg.OnOK();
            else dlg.OnCancel();
        });
    };

    // A negative gap typed counts as none: pieces never overlap.
    const struct { const char* name; int drafting; const char* gapText; int gap; } layouts[] = {
        {"drafting hidden", 0, "", 5 * unitsPerMM},
        {"drafting shown", 1, "", 5 * unitsPerMM},
        {"negative gap", 0, "-5", 0},
    };
    for (const auto& c : layouts) {
        SCOPED_TRACE(c.name);
        g_ShowDrafting = c.drafting;
        g_ShowPaperRange = 0;
        g_AutoArrangeOption = 1;
        doc->ClearUndoList();
        const std::vector<CPoint> before = offsets();
        const std::vector<int> sizesBefore = shownSizes();
        const std::vector<CRect> rects = ShownPieceRects(*doc->GetStyle(), chosen);
        const CPlotPaper& paper = View().GetPlotPaper();
        const int strip = (paper.m_nWidth - paper.m_nMargin1 - paper.m_nMargin2) * unitsPerMM;
        const CArrangeBoxList boxes = ArrangeRects(rects, strip, c.gap, false);
        const CRect drafting = View().GetDraftingBounds();
        const CPoint start = c.drafting ? CPoint(drafting.right + 20 * unitsPerMM, drafting.bottom) : CPoint(0, 0);
        answer(chosen, 0, true, c.gapText);
        m_pFrame->OnCommand(ID_AUTO_ARRANGE);
        EXPECT_EQ(gapShown, LengthToTextCurrent(5 * unitsPerMM, unitsPerMM));
        EXPECT_EQ(selectedShown, sizesBefore);
        EXPECT_EQ(rotateShown, 1);
        EXPECT_EQ(g_AutoArrangeOption, 0);
        const std::vector<CRect> after = ShownPieceRects(*doc->GetStyle(), chosen);
        ASSERT_EQ(after.size(), boxes.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            CRect expected = boxes[i].m_rect;
            expected.OffsetRect(start.x, start.y);
            EXPECT_EQ(after[i], expected) << i;
        }
        EXPECT_EQ(shownSizes(), chosen);
        EXPECT_EQ(g_ShowPaperRange, 1);
        ASSERT_TRUE(doc->CanUndo());
        m_pFrame->OnCommand(ID_EDIT_UNDO);
        EXPECT_FALSE(doc->CanUndo()) << "exactly one entry";
        EXPECT_EQ(offsets(), before);
        EXPECT_EQ(shownSizes(), sizesBefore);
    }
    EXPECT_TRUE(runner.Problems().empty());

    // Cancel, and OK with no size selected: nothing changes, no entry.
    g_AutoArrangeOption = 0;
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK without a size" : "Cancel");
        doc->ClearUndoList();
        g_ShowPaperRange = 0;
        const std::vector<CPoint> before = offsets();
        answer(ok ? std::vector<int>{} : chosen, 1, ok);
        m_pFrame->OnCommand(ID_AUTO_ARRANGE);
        EXPECT_EQ(rotateShown, 0) << "the last choice";
        EXPECT_EQ(offsets(), before);
        EXPECT_FALSE(doc->CanUndo());
        EXPECT_EQ(g_ShowPaperRange, 0);
        EXPECT_EQ(g_AutoArrangeOption, 0);
    }

    // No piece in the work area: the shown sizes stay, no entry, but the view
    // fits and the paper range shows.
    for (int i = 0; i < doc->GetStyle()->GetPatternCount(); ++i) doc->GetStyle()->GetPatternAt(i)->SetShown(0);
    doc->ClearUndoList();
    g_ShowPaperRange = 0;
    const std::vector<int> sizesBefore = shownSizes();
    answer(chosen, 1, true);
    m_pFrame->OnCommand(ID_AUTO_ARRANGE);
    EXPECT_EQ(shownSizes(), sizesBefore);
    EXPECT_FALSE(doc->CanUndo());
    EXPECT_EQ(g_ShowPaperRange, 1);
    EXPECT_TRUE(runner.Problems().empty());
    SetDialogRunner(previous);
    g_ShowDrafting = 1;
    g_AutoArrangeOption = 1;
}

// The paper band the arrangement switched on shows that style's layout: a
// new style, or one opened, starts without it (its fits take in no empty
// band). Switched on with F10 it is the user's, and stays.
TEST_F(ViewCommandsTest, ABandTheArrangementSwitchedOnGoesWithItsStyle) {
    CScriptDialogRunner runner;
    CDialogRunner* previous = SetDialogRunner(&runner);
    struct Case {
        const char* what;
        bool byHand;
    };
    for (const Case& c : {Case{"switched on by the arrangement", false}, Case{"switched on with F10", true}}) {
        SCOPED_TRACE(c.what);
        m_app->Document()->AdoptImportedStyle(MakeRichStyle(), m_folders.ProgramFolder() + "rich.dxf");
        m_pFrame->ResetAfterOpen();
        g_ShowPaperRange = 0;
        if (c.byHand) m_pFrame->OnCommand(ID_SHOW_PAPER_RANGE);
        runner.ExpectDialog<CAutoArrangeDlg>(IDD_AUTO_ARRANGE, [](CAutoArrangeDlg& dlg, CScriptDialogSite&) { dlg.OnOK(); });
        m_pFrame->OnCommand(ID_AUTO_ARRANGE);
        EXPECT_EQ(g_ShowPaperRange, 1);
        m_app->Document()->SetModifiedFlag(0);
        m_pFrame->OnCommand(ID_FILE_NEW);
        EXPECT_EQ(g_ShowPaperRange, c.byHand ? 1 : 0);
    }
    EXPECT_TRUE(runner.Problems().empty());
    SetDialogRunner(previous);
    g_ShowPaperRange = 0;
}

// The splash: off, its picture missing, and shown and hidden again before
// the frame shows.
TEST(SplashTest, OffMissingAndHiddenBeforeTheFrameShows) {
    RegisterSelectTools();
    const struct { const char* name; int enabled; bool picture; bool shown; } cases[] = {
        {"switched off", 0, true, false},
        {"picture missing", 1, false, false},
        {"shown", 1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTestFolders folders;
        CRecordingReporter reporter;
        if (c.picture)
            std::filesystem::copy_file(CTestFolders::ResourceFile(kSplashFile), folders.ProgramFolder() + kSplashFile);
        CSplashWnd::EnableSplash(c.enabled);
        {
            CDesignApp app(folders.ProgramFolder());
            ASSERT_TRUE(app.InitInstance({}));
            CSplashWnd* splash = app.MainFrame()->Splash();
            EXPECT_EQ(splash != nullptr, c.shown);
            if (splash) {
                EXPECT_EQ(splash->size(), QSize(558, 358));
                EXPECT_FALSE(splash->isVisible());
            }
            EXPECT_EQ(reporter.Count(), 0u);
            app.MainFrame()->close();
            app.ExitInstance();
        }
        CSplashWnd::EnableSplash(0);
    }
    for (const CToolCommand& row : GetToolCatalog().Commands())
        if (row.OwnsTool()) GetToolCatalog().SetFactory(row.m_nId, nullptr);
}

}  // namespace

// The boxes of the line settings are named by their tips, as the buttons
// beside them are: each its command's tip; the output box's three pictures
// each say what the line becomes (the pen, the knife through, partway).
TEST_F(FrameBarsTest, TheLineSettingBoxesAndTheOutputPicturesHaveTips) {
    SetQuickBarControlFactory(MakeLineSettingControl);
    CQuickToolBar* quick = m_pFrame->QuickBar();
    for (int i = 0; i < kQuickBarControlCount; ++i) {
        SCOPED_TRACE(kQuickBarControlIds[i]);
        quick->RemoveControl(i);
        ASSERT_TRUE(quick->CreateControl(i));
        const QString tip = m_pFrame->CommandAction(kQuickBarControlIds[i])->toolTip();
        EXPECT_FALSE(tip.isEmpty());
        EXPECT_EQ(quick->GetControl(i)->toolTip(), tip);
    }
    auto* output = dynamic_cast<CSettingComboView*>(quick->GetControl(CQuickToolBar::ControlIndex(ID_OUTPUT_TYPE_BOX)));
    ASSERT_NE(output, nullptr);
    ASSERT_EQ(output->count(), 3);
    const QStringList expected = {LoadResQString(IDS_OUTPUT_TYPE_PEN), LoadResQString(IDS_OUTPUT_TYPE_KNIFE),
                                  LoadResQString(IDS_OUTPUT_TYPE_KNIFE_PARTWAY)};
    QStringList tips;
    for (int i = 0; i < 3; ++i) tips << output->itemData(i, Qt::ToolTipRole).toString();
    EXPECT_EQ(tips, expected);
    EXPECT_EQ(std::set<QString>(tips.begin(), tips.end()).size(), 3u);
    EXPECT_FALSE(tips.contains(QString()));
    for (int i = 3; i < kQuickBarControlCount; ++i) quick->RemoveControl(i);
    SetQuickBarControlFactory(nullptr);
}

// The end of a print (preview or not) loads the language library again, which
// builds the bars' groups anew: the quick bar keeps its boxes of the line
// settings, the places of the boxes it did not have stay hidden, and at
// 1600 x 1000 no button goes behind the extension arrow.
TEST_F(FrameBarsTest, TheQuickBarKeepsItsBoxesWhenItsTextsAreLoadedAgain) {
    SetQuickBarControlFactory([](UINT, QWidget* place) -> QWidget* {
        auto* box = new QWidget(place);
        box->resize(place->size());
        return box;
    });
    CQuickToolBar* quick = m_pFrame->QuickBar();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(quick->CreateControl(i));
    m_pFrame->resize(1600, 1000);
    m_pFrame->show();
    Settle(300);
    m_pFrame->LoadLanguageLibrary();
    Settle(300);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(quick->GetControl(i), nullptr) << i;
        EXPECT_TRUE(quick->GetControl(i)->isVisible()) << i;
    }
    for (int i = 3; i < kQuickBarControlCount; ++i) {
        EXPECT_EQ(quick->GetControl(i), nullptr) << i;
        EXPECT_FALSE(quick->GetPlace(i)->isVisible()) << i;
    }
    for (int i = 0; i < quick->GetButtonCount(); ++i)
        if (QToolButton* button = quick->ButtonAt(i)) {
            EXPECT_TRUE(button->isVisible()) << "button " << i;
        }
    SetQuickBarControlFactory(nullptr);
}
