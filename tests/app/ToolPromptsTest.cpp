// The prompts of the tools in the real program under the test X display:
// every tool a user reaches says what to do as soon as it is chosen, before
// the pointer moves over the view (its first step's prompt, or its command's
// text where it has none of its own); a tool chosen by its key after another
// shows its own prompt, not the other's; a button of a toolbar or a fly-out
// under the pointer shows its command's status text; the longest prompt fits
// the status bar of a 1600-pixel window.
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
    // The pointer moved there as a user moves it, the events it brings handled.
    static void MoveTo(QWidget* widget, QPoint at) {
        QCursor::setPos(widget->mapToGlobal(at));
        QTest::mouseMove(widget, at);
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 150) QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // The first fly-out group of the design toolbar with more than one tool; -1 none.
    int FirstFlyoutGroup() const {
        CFlyoutToolBar* bar = m_pFrame->DesignBar();
        for (int i = 0; bar && i < bar->GetGroupCount(); ++i)
            if (bar->GetGroup(i).size() > 1) return i;
        return -1;
    }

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
    MovePointerTo(&View(), centre);
    QApplication::processEvents();
    const std::string penPrompt = Shown();
    ASSERT_FALSE(penPrompt.empty());
    QTest::keyClick(&View(), Qt::Key_V);
    QApplication::processEvents();
    ASSERT_EQ(View().GetCurToolCmd(), ID_TOOL_CORNER);
    const std::string corner = LoadResString(39026);
    EXPECT_EQ(Shown(), corner);
    for (const QPoint at : {centre + QPoint(7, 3), centre + QPoint(40, 25)}) {
        MovePointerTo(&View(), at);
        QApplication::processEvents();
        EXPECT_EQ(Shown(), corner);
    }
}

// The pointer resting on a button of the design bar shows its command's
// status text (the part before the tooltip: for most tools their name, which
// is their command's own text; a tool's step prompt shows once it is chosen);
// the fly-out of a group opened under it shows the status text of the button
// the pointer then rests on.
TEST_F(ToolPromptsTest, ToolbarAndFlyoutButtonsUnderThePointerShowTheirCommandsStatusText) {
    m_pFrame->resize(1600, 1000);
    RunEventLoopUntil([&] { return m_pFrame->width() == 1600; });
    const auto statusOf = [](UINT id) {
        const std::string text = LoadResString(id);
        return text.substr(0, text.find('\n'));
    };
    CFlyoutToolBar* bar = m_pFrame->DesignBar();
    ASSERT_NE(bar, nullptr);
    const int group = FirstFlyoutGroup();
    ASSERT_GE(group, 0);
    const UINT head = bar->GetGroup(group).front();
    QToolButton* button = bar->ButtonForCommand(head);
    ASSERT_NE(button, nullptr);
    MoveTo(button, button->rect().center());
    EXPECT_EQ(Shown(), statusOf(head));
    CToolGroupPopup* popup = bar->GetPopup(group);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible());
    CToolGroupPopupBar& strip = popup->Bar();
    for (int i = 0; i < strip.GetButtonCount(); ++i) {
        const UINT id = strip.ButtonCommand(i);
        SCOPED_TRACE(std::to_string(id) + " " + LoadResString(id));
        MoveTo(&strip, strip.ButtonRect(i).center());
        EXPECT_EQ(Shown(), statusOf(id));
    }
}

// A tool chosen by its command shows the prompt of its first step, its own
// string; a tool that sets no prompt of its own leaves its command's status
// text, and the intersecting parallels the idle prompt.
TEST_F(ToolPromptsTest, EachToolChosenShowsItsFirstStepsPromptOrItsCommandsText) {
    constexpr UINT kOwnText = 0;
    constexpr UINT kIdle = IDS_IDLE_PROMPT;
    const struct {
        UINT command;
        UINT prompt;
        const char* text = nullptr;  // the command's own status text, in Chinese
    } kFirstPrompts[] = {
        {ID_TOOL_SEAM, kOwnText, "加缝份"},
        {ID_TOOL_TAPERED_DART, 40074},
        {ID_TOOL_VDART, 40072},
        {ID_TOOL_PROTRACTOR, 38014},
        {ID_TOOL_ERASER, kOwnText, "橡皮擦 (E)"},
        {ID_TOOL_NOTCH, 40095},
        {ID_TOOL_DRILL, kOwnText, "钻孔"},
        {ID_TOOL_DIVIDER, 41000},
        {ID_TOOL_EQUAL_ANGLE_GRADE, 38038},
        {ID_TOOL_EQUAL_ANGLE_GRADE_XY, 38039},
        {ID_TOOL_EQUAL_ANGLE_GRADE_EXTEND, 38039},
        {ID_TOOL_COMPASSES, kOwnText, "圆规(C)"},
        {ID_TOOL_HVLINE, kOwnText, "水平垂直线"},
        {ID_TOOL_MIRROR_PASTE, 43103},
        {ID_TOOL_ASSEMBLING_MODIFY, 40043},
        {ID_TOOL_ANGLE_LINE, 38000},
        {ID_TOOL_INTERLINING, 40064},
        {ID_TOOL_GRAIN_LINE, 39000},
        {ID_TOOL_QUILT, 40065},
        {ID_TOOL_PLEAT, 38016},
        {ID_TOOL_PARALLEL_POINT, kOwnText, "与已相交的两边分别平行且相交的线"},
        {ID_TOOL_DISTANCE_POINT, kOwnText, "与参考线平行且指定距离的放码点"},
        {ID_TOOL_MOVE_ROTATE_PASTE, 40081},
        {ID_TOOL_MOVE_PASTE, 39015},
        {ID_TOOL_PATTERN_TO_ASSISTANT, 39021},
        {ID_TOOL_3POINT_ARC, 40076},
        {ID_TOOL_ARC_CSE, 38003},
        {ID_TOOL_TRANSFER_DART, 40023},
        {ID_TOOL_CUT_APART, 40028},
        {ID_TOOL_DART_LINE, 39019},
        {ID_TOOL_PIC_LIB, 38006},
        {ID_TOOL_BUTTONHOLE, kOwnText, "眼位"},
        {ID_TOOL_ARC_TANGENT, kOwnText, "做某点到圆/弧的切线,或者两圆弧之间的切线"},
        {ID_TOOL_ALIGN_SIZE, 39029},
        {ID_TOOL_STITCH, 40070},
        {ID_TOOL_DESIGN_PLEAT, 40033},
        {ID_TOOL_PARALLEL_MODIFY, 40085},
        {ID_TOOL_PARALLEL, 40115},
        {ID_TOOL_INT_PARALLEL, kIdle},
        {ID_TOOL_ALIGN, kOwnText, "靠边 (T)"},
        {ID_TOOL_INSERT_POINT, kOwnText, "点(P)"},
        {ID_TOOL_PROPORTION_MODIFY, 40091},
        {ID_TOOL_SYMMETRY_PATTERN, 40093},
        {ID_TOOL_JOIN_PATTERN, 40113},
        {ID_TOOL_MOVE_PATTERN, kOwnText, "移动纸样"},
        {ID_TOOL_FLIP_PATTERN, 40099},
        {ID_TOOL_EQUAL_NOTCH, 40101},
        {ID_TOOL_FLOUNCE, 40114},
        {ID_TOOL_ELLIPSE, kOwnText, "椭圆"},
        {ID_TOOL_ALIGN_XY, 38028},
        {ID_TOOL_PARALLEL_MOVE, 38030},
        {ID_TOOL_UNPARALLEL, 38032},
        {ID_TOOL_ARC_SPREAD, 40117},
        {ID_TOOL_ARC_CUT, 40119},
        {ID_TOOL_ROTATE_DART, 40120},
        {ID_TOOL_CURVE_LENGTH_GRADE, 38034},
        {ID_TOOL_LASER_TEMPLATE, 40130},
    };
    const int language = g_LanguageIndex;
    g_LanguageIndex = 0;
    m_pFrame->LoadLanguageLibrary();
    // The pointer rests on the view, away from the drawing.
    QCursor::setPos(View().mapToGlobal(QPoint(6, View().height() - 6)));
    QApplication::processEvents();
    for (const auto& row : kFirstPrompts) {
        const std::string command = LoadResString(row.command);
        SCOPED_TRACE(std::to_string(row.command) + " " + command);
        ASSERT_NE(View().GetToolForCommand(row.command), nullptr);
        m_pFrame->OnCommand(View().GetToolForCommand(row.command) == View().GetToolForCommand(ID_TOOL_IPEN)
                                ? ID_TOOL_SELECT
                                : ID_TOOL_IPEN);
        m_pFrame->CommandAction(row.command)->trigger();
        QApplication::processEvents();
        if (row.prompt == kIdle) {
            EXPECT_EQ(m_pFrame->GetPromptId(), IDS_IDLE_PROMPT);
        } else if (row.prompt == kOwnText) {
            EXPECT_EQ(m_pFrame->GetPromptId(), row.command);
            EXPECT_EQ(Shown(), row.text);
        } else {
            EXPECT_EQ(m_pFrame->GetPromptId(), row.prompt);
            EXPECT_EQ(Shown(), LoadResString(row.prompt));
        }
    }
    g_LanguageIndex = language;
    m_pFrame->LoadLanguageLibrary();
}

// Off a fly-out's buttons the prompt line shows the idle prompt with the
// piece counts, not the text it showed before the pointer came (here the
// prompt of the tool chosen before).
TEST_F(ToolPromptsTest, OffAFlyoutsButtonsThePromptLineShowsTheIdlePrompt) {
    m_pFrame->resize(1600, 1000);
    RunEventLoopUntil([&] { return m_pFrame->width() == 1600; });
    m_pFrame->ShowPrompt(IDS_IDLE_PROMPT);
    const std::string idle = Shown();
    ASSERT_FALSE(idle.empty());
    m_pFrame->CommandAction(ID_TOOL_ROTATE_PATTERN)->trigger();
    QApplication::processEvents();
    const std::string toolPrompt = Shown();
    ASSERT_NE(toolPrompt, idle);
    CFlyoutToolBar* bar = m_pFrame->DesignBar();
    ASSERT_NE(bar, nullptr);
    const int group = FirstFlyoutGroup();
    ASSERT_GE(group, 0);
    QToolButton* button = bar->ButtonForCommand(bar->GetGroup(group).front());
    ASSERT_NE(button, nullptr);
    MoveTo(button, button->rect().center());
    CToolGroupPopup* popup = bar->GetPopup(group);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible());
    CToolGroupPopupBar& strip = popup->Bar();
    ASSERT_GT(strip.GetButtonCount(), 1);
    const UINT id = strip.ButtonCommand(1);
    MoveTo(&strip, strip.ButtonRect(1).center());
    const std::string text = LoadResString(id);
    ASSERT_EQ(Shown(), text.substr(0, text.find('\n')));
    MoveTo(&strip, QPoint(-20, -20));
    EXPECT_EQ(Shown(), idle);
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
