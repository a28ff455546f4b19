// The prompts of the tools in the real program under the test X display:
// every tool a user reaches says what to do as soon as it is chosen, before
// the pointer moves over the view; a tool chosen by its key after another
// shows its own prompt, not the other's; a button of a toolbar or a fly-out
// under the pointer shows its tool's prompt; the longest prompt fits the
// status bar of a 1600-pixel window.
#include "AppTestSupport.h"

#include "app/CommandRoads.h"
#include "app/CtrlStatusBar.h"
#include "app/DesignApp.h"
#include "app/DesignView.h"
#include "app/LanguageLibrary.h"
#include "app/MainFrame.h"
#include "app/ToolFamilies.h"
#include "app/document/DesignDoc.h"
#include "widgets/FlyoutToolBar.h"
#include "widgets/ToolGroupPopup.h"
#include "model/DesignFileFixtures.h"
#include "platform/RecordingReporter.h"
#include "platform/ResourceStrings.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/CommandIds.h"
#include "settings/ViewSettings.h"
#include "tools/TKSTool.h"
#include "tools/ToolCatalog.h"

#include <QApplication>
#include <QCursor>
#include <QToolButton>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cxxabi.h>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

class ToolPromptsTest : public ::testing::Test {
protected:
    ToolPromptsTest() {
        RegisterToolFamilies();
        m_app = StartShownProgram(m_folders.ProgramFolder());
        m_pFrame = m_app->MainFrame();
        m_app->Document()->AdoptImportedStyle(MakeRichStyle(), m_folders.ProgramFolder() + "rich.dxf");
        m_pFrame->ResetAfterOpen();
    }
    ~ToolPromptsTest() override {
        CloseShownProgram(&m_app);
        // The families' factories go with the program, as in every frame test.
        for (const CToolCommand& row : GetToolCatalog().Commands())
            if (row.OwnsTool()) GetToolCatalog().SetFactory(row.m_nId, nullptr);
    }
    CDesignView& View() { return *m_pFrame->View(); }
    std::string Shown() const { return m_pFrame->StatusBar()->GetPaneText(0); }

    CTestFolders m_folders;
    CRecordingReporter m_reporter;
    CScriptDialogRunner m_dialogs;
    std::unique_ptr<CDesignApp> m_app;
    CMainFrame* m_pFrame = nullptr;
};

// Every tool of a command a fresh profile reaches (menu, key or fixed bar)
// shows a prompt of its own once its command runs: not the idle prompt with
// the piece counts, not the prompt of the tool before it, not nothing; the
// few tools whose guide is the idle prompt show exactly that.
TEST_F(ToolPromptsTest, EveryReachedToolShowsAPromptOnceChosen) {
    const std::set<UINT> kIdleByDesign = {ID_TOOL_MODIFY, ID_TOOL_MODIFY_MENU, ID_TOOL_CURVE_FIX_LENGTH,
                                         ID_TOOL_INT_PARALLEL};
    const CCommandRoadMap roads(GetResourceLibrary());
    int tried = 0;
    std::vector<UINT> silent;
    for (const CToolCommand& row : GetToolCatalog().Commands()) {
        const UINT id = row.m_nId;
        if (!roads.IsReachable(id) || !View().GetToolForCommand(id)) continue;
        SCOPED_TRACE(std::to_string(id) + " " + LoadResString(id));
        ++tried;
        // Another tool first (the pen, or the selection before the pen), with
        // the idle prompt showing.
        const bool pen = View().GetToolForCommand(id) == View().GetToolForCommand(ID_TOOL_IPEN);
        m_pFrame->OnCommand(pen ? ID_TOOL_SELECT : ID_TOOL_IPEN);
        m_pFrame->ShowPrompt(IDS_IDLE_PROMPT);
        const std::string idle = Shown();
        m_pFrame->CommandAction(id)->trigger();
        QApplication::processEvents();
        const UINT prompt = m_pFrame->GetPromptId();
        if (kIdleByDesign.count(id)) {
            // These tools keep the idle prompt: the adjust tool until a point
            // or line is under the cursor, the fixed-length adjust with the
            // held length shown beside the cursor instead, the intersecting
            // parallels on every move.
            EXPECT_EQ(prompt, IDS_IDLE_PROMPT);
            continue;
        }
        if (prompt == IDS_IDLE_PROMPT || prompt == 0 || Shown().empty() || Shown() == idle) silent.push_back(id);
    }
    EXPECT_GT(tried, 100);
    std::string names;
    for (UINT id : silent) names += "\n  " + std::to_string(id) + " " + LoadResString(id);
    EXPECT_TRUE(silent.empty()) << silent.size() << " tools show no prompt when chosen:" << names;
}

// Every reached tool command, triggered as its menu item, key or button
// triggers it, makes current the tool its catalog row names and remembers
// the command for the check marks: no command is wired to another tool's
// object. (The cursor is the tool's own once it is active.) The sub-tools
// reached by class are there too.
TEST_F(ToolPromptsTest, EveryReachedToolCommandMakesItsOwnToolCurrent) {
    const CCommandRoadMap roads(GetResourceLibrary());
    const auto className = [](const CTKSTool& tool) {
        int status = 0;
        char* name = abi::__cxa_demangle(typeid(tool).name(), nullptr, nullptr, &status);
        const std::string text = status == 0 && name ? name : typeid(tool).name();
        std::free(name);
        return text;
    };
    int tried = 0;
    std::string wrong;
    for (const CToolCommand& row : GetToolCatalog().Commands()) {
        const UINT id = row.m_nId;
        if (!roads.IsReachable(id) || !View().GetToolForCommand(id)) continue;
        ++tried;
        m_pFrame->OnCommand(View().GetToolForCommand(id) == View().GetToolForCommand(ID_TOOL_IPEN) ? ID_TOOL_SELECT
                                                                                                   : ID_TOOL_IPEN);
        m_pFrame->CommandAction(id)->trigger();
        QApplication::processEvents();
        const CTKSTool* current = View().GetCurrentTool();
        const std::string made = current ? className(*current) : "nothing";
        const CToolSwitch change = *GetToolCatalog().SwitchFor(id);
        if (made != row.m_pszTool || View().GetCurToolCmd() != change.m_nToolCmd)
            wrong += "\n  " + std::to_string(id) + " " + row.m_pszTool + ": " + made + ", command " +
                     std::to_string(View().GetCurToolCmd());
    }
    EXPECT_GT(tried, 100);
    EXPECT_TRUE(wrong.empty()) << "commands that make another tool current:" << wrong;
    // The sub-tools that tools hand over to by class are all there, each of
    // its own class.
    ASSERT_GT(GetToolCatalog().ClassTools().size(), 10u);
    for (const CClassTool& row : GetToolCatalog().ClassTools()) {
        const CTKSTool* tool = View().GetToolByClass(row.m_strClass);
        EXPECT_EQ(tool ? className(*tool) : "nothing", row.m_strClass);
    }
}

// V while the pen is current chooses the corner tool: moves over the view
// show the corner's prompt from the start, never the pen's, and the first
// click on a line keeps it.
TEST_F(ToolPromptsTest, TheCornerChosenByItsKeyShowsItsOwnPromptBeforeItsFirstClick) {
    m_pFrame->OnCommand(ID_TOOL_IPEN);
    const QPoint centre(View().width() / 2, View().height() / 2);
    QTest::mouseMove(&View(), centre);
    QApplication::processEvents();
    const std::string penPrompt = Shown();
    ASSERT_FALSE(penPrompt.empty());
    QTest::keyClick(&View(), Qt::Key_V);
    QApplication::processEvents();
    ASSERT_EQ(View().GetCurToolCmd(), ID_TOOL_CORNER);
    const std::string corner = LoadResString(39026);
    EXPECT_EQ(Shown(), corner);
    for (const QPoint at : {centre + QPoint(7, 3), centre + QPoint(40, 25)}) {
        QTest::mouseMove(&View(), at);
        QApplication::processEvents();
        EXPECT_EQ(Shown(), corner);
    }
}

// The pointer moved to a point of a window and left to rest there a moment.
void RestPointerAt(QWidget* widget, QPoint at) {
    QCursor::setPos(widget->mapToGlobal(at));
    QTest::mouseMove(widget, at);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 150) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The pointer resting on a button of the design bar shows its tool's prompt
// (the command's status text, not its name); the fly-out of a group opened
// under it shows the prompt of the button the pointer then rests on.
TEST_F(ToolPromptsTest, ToolbarAndFlyoutButtonsUnderThePointerShowTheirToolsPrompt) {
    m_pFrame->resize(1600, 1000);
    RunEventLoopUntil([&] { return m_pFrame->width() == 1600; });
    const auto statusOf = [](UINT id) {
        const std::string text = LoadResString(id);
        return text.substr(0, text.find('\n'));
    };
    CFlyoutToolBar* bar = m_pFrame->DesignBar();
    ASSERT_NE(bar, nullptr);
    int group = -1;
    for (int i = 0; i < bar->GetGroupCount() && group < 0; ++i)
        if (bar->GetGroup(i).size() > 1) group = i;
    ASSERT_GE(group, 0);
    const UINT head = bar->GetGroup(group).front();
    QToolButton* button = bar->ButtonForCommand(head);
    ASSERT_NE(button, nullptr);
    RestPointerAt(button, button->rect().center());
    EXPECT_EQ(Shown(), statusOf(head));
    EXPECT_NE(Shown(), LoadResString(head).substr(LoadResString(head).find('\n') + 1));
    CToolGroupPopup* popup = bar->GetPopup(group);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible());
    CToolGroupPopupBar& strip = popup->Bar();
    for (int i = 0; i < strip.GetButtonCount(); ++i) {
        const UINT id = strip.ButtonCommand(i);
        SCOPED_TRACE(std::to_string(id) + " " + LoadResString(id));
        RestPointerAt(&strip, strip.ButtonRect(i).center());
        EXPECT_EQ(Shown(), statusOf(id));
    }
}

// The equal-angle tools' buttons say what to do, not only the tool's name:
// the pointer resting on each in its fly-out shows the prompt the tool gives
// for its first pick once it is chosen and the pointer is over the work area.
TEST_F(ToolPromptsTest, TheEqualAngleButtonsShowTheirToolsFirstPrompt) {
    m_pFrame->resize(1600, 1000);
    RunEventLoopUntil([&] { return m_pFrame->width() == 1600; });
    CFlyoutToolBar* bar = m_pFrame->GradingBar();
    ASSERT_NE(bar, nullptr);
    const int group = bar->FindGroup(ID_TOOL_EQUAL_ANGLE_GRADE);
    ASSERT_GE(group, 0);
    QToolButton* button = bar->ButtonForCommand(bar->GetGroup(group).front());
    ASSERT_NE(button, nullptr);
    for (UINT id : {ID_TOOL_EQUAL_ANGLE_GRADE, ID_TOOL_EQUAL_ANGLE_GRADE_XY, ID_TOOL_EQUAL_ANGLE_GRADE_EXTEND}) {
        SCOPED_TRACE(std::to_string(id) + " " + LoadResString(id));
        RestPointerAt(button, button->rect().center());
        CToolGroupPopup* popup = bar->GetPopup(group);
        ASSERT_TRUE(popup && popup->isVisible());
        CToolGroupPopupBar& strip = popup->Bar();
        int at = -1;
        for (int i = 0; i < strip.GetButtonCount(); ++i)
            if (strip.ButtonCommand(i) == id) at = i;
        ASSERT_GE(at, 0);
        RestPointerAt(&strip, strip.ButtonRect(at).center());
        const std::string onButton = Shown();
        m_pFrame->OnCommand(id);
        RestPointerAt(&View(), QPoint(View().width() / 2, View().height() / 2));
        EXPECT_EQ(onButton, Shown());
        EXPECT_NE(onButton, LoadResString(id).substr(LoadResString(id).find('\n') + 1)) << "only the name";
        m_pFrame->OnCommand(ID_TOOL_IPEN);
    }
}

// The first prompt of every tool (the notch tool's was the longest) is read
// whole in the prompt pane of a window 1600 pixels wide, in both languages.
TEST_F(ToolPromptsTest, EveryFirstPromptIsReadWholeAtSixteenHundredPixels) {
    m_pFrame->resize(1600, 1000);
    RunEventLoopUntil([&] { return m_pFrame->width() == 1600; });
    const CCommandRoadMap roads(GetResourceLibrary());
    CCtrlStatusBar* bar = m_pFrame->StatusBar();
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        g_LanguageIndex = language;
        m_pFrame->LoadLanguageLibrary();
        int tried = 0;
        for (const CToolCommand& row : GetToolCatalog().Commands()) {
            const UINT id = row.m_nId;
            if (!roads.IsReachable(id) || !View().GetToolForCommand(id)) continue;
            SCOPED_TRACE(std::to_string(id) + " " + LoadResString(id));
            const bool pen = View().GetToolForCommand(id) == View().GetToolForCommand(ID_TOOL_IPEN);
            m_pFrame->OnCommand(pen ? ID_TOOL_SELECT : ID_TOOL_IPEN);
            m_pFrame->CommandAction(id)->trigger();
            QApplication::processEvents();
            ++tried;
            EXPECT_EQ(bar->ShownPaneText(0).toStdString(), Shown())
                << "in a pane " << bar->GetItemRect(0).Width() << " pixels wide";
        }
        EXPECT_GT(tried, 100);
    }
}

}  // namespace
