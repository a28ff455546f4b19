// The main frame on Qt's offscreen platform: creation with menus and
// accelerators from the language file and its fallbacks, the prompt line, the
// window placement from the profile, closing and the save question.
#include "AppTestSupport.h"

#include "app/DesignView.h"
#include "app/LanguageLibrary.h"
#include "app/MainFrame.h"
#include "app/QtTranslations.h"
#include "geometry/LengthUnits.h"
#include "platform/AppFolders.h"
#include "platform/ProfileFile.h"
#include "platform/RecordingReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "tools/TKSTool.h"
#include "tools/select/SelectTool.h"
#include "widgets/ToolGroupPopup.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolBar>
#include <QStatusTipEvent>
#include <QToolTip>
#include <QToolButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

class MainFrameTest : public ::testing::Test {
protected:
    MainFrameTest() : m_profile(DataFilePath("Ini", "vl-gtz.ini")) {}

    // Creates the frame; the language index is set after the defaults, as
    // "config.dat" would set it.
    std::unique_ptr<CMainFrame> MakeFrame(int languageIndex = 0) {
        CSystemDefaults system;
        system.m_nLanguageIndex = languageIndex;
        SetSystemDefaults(system);
        auto frame = std::make_unique<CMainFrame>(&m_doc, &m_profile, m_folders.ProgramFolder());
        EXPECT_EQ(frame->OnCreate(), 0);
        return frame;
    }
    static QStringList TopMenus(CMainFrame& frame) {
        QStringList titles;
        for (QAction* action : frame.menuBar()->actions()) titles << action->text();
        return titles;
    }

    CTestFolders m_folders;
    CRecordingReporter m_reporter;
    CTestDocument m_doc;
    CProfileFile m_profile;
};

TEST_F(MainFrameTest, BuildsChineseMenusAndKeysFromTheLanguageFile) {
    auto frame = MakeFrame(0);
    EXPECT_EQ(g_LanguageLibraryCode, 1);
    EXPECT_EQ(m_reporter.Count(), 0u);
    EXPECT_EQ(TopMenus(*frame),
              QStringList({"文档(&F)", "编辑(&E)", "纸样(&P)", "号型(&G)", "显示(&V)", "选项(&O)", "帮助(&H)"}));
    QAction* save = frame->FindMenuAction(ID_FILE_SAVE);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), "保存(&S)\tCtrl+S");
    // The fifth menu names the custom toolbars by their settings.
    QAction* bar1 = frame->FindMenuAction(24549);
    ASSERT_NE(bar1, nullptr);
    EXPECT_EQ(bar1->text().toStdString(), g_CustomBarNames[0]);
    // The accelerators are the commands' actions on the frame, with their keys.
    QStringList keys;
    for (QAction* action : frame->actions())
        for (const QKeySequence& key : action->shortcuts()) keys << key.toString();
    EXPECT_EQ(keys.size(), 57);
    EXPECT_EQ(frame->CommandAction(ID_FILE_SAVE)->shortcut().toString(), "Ctrl+S");
    EXPECT_TRUE(keys.contains("Ctrl+N"));
    EXPECT_TRUE(keys.contains("Ctrl+Alt+Shift+G") || keys.contains("Ctrl+Shift+Alt+G"));
    EXPECT_TRUE(keys.contains("F"));
    EXPECT_EQ(frame->GetTitle(), "VL-GTZ 服装CAD系统");
    EXPECT_EQ(frame->windowTitle().toStdString(), "VL-GTZ 服装CAD系统 - []");
}

// The right-button tool panel holds the default list's four commands with
// their tooltips, and the view's right button shows it at the cursor.
TEST_F(MainFrameTest, ToolPanelShowsTheFirstCommandListAtTheCursor) {
    auto frame = MakeFrame(0);
    CToolGroupPopup* panel = frame->GetToolPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->Bar().GetButtonCount(), 4);
    EXPECT_EQ(panel->Bar().ButtonAction(0)->toolTip().toStdString(), "调整工具(A)");
    EXPECT_EQ(panel->Bar().ButtonAction(3)->toolTip().toStdString(), "取消");
    EXPECT_EQ(panel->size(), QSize(82, 72));
    frame->show();
    CDesignView* view = frame->View();
    ASSERT_NE(view, nullptr);
    view->ShowToolPanel(CPoint(30, 40));
    EXPECT_TRUE(panel->isVisible());
    // The offscreen platform gives every window a 2-pixel frame margin.
    EXPECT_LE((panel->pos() - view->mapToGlobal(QPoint(30, 40))).manhattanLength(), 4);
    panel->hide();
    // The texts follow a switch of language.
    g_LanguageIndex = kEnglishLanguageIndex;
    frame->LoadLanguageLibrary();
    ASSERT_EQ(frame->GetToolPanel(), panel);
    ASSERT_EQ(panel->Bar().GetButtonCount(), 4);
    EXPECT_EQ(panel->Bar().ButtonAction(0)->toolTip().toStdString(), "Adjust Tool (A)");
    InstallQtTranslations("en");  // the next tests meet Qt in English
}

// A button of a popup strip shows its command's name and key as its tip and
// its prompt in the status bar while the pointer rests on it; leaving the
// strip brings the prompt shown before back, unless another came meanwhile.
TEST_F(MainFrameTest, PopupButtonsShowTheirTipAndPromptAndLeavingRestoresThePrompt) {
    auto frame = MakeFrame(0);
    frame->show();
    CToolGroupPopup* panel = frame->GetToolPanel();
    ASSERT_NE(panel, nullptr);
    frame->View()->ShowToolPanel(CPoint(30, 40));
    ASSERT_TRUE(panel->isVisible());
    CToolGroupPopupBar& bar = panel->Bar();
    const QRect first = bar.ButtonRect(0);
    QHelpEvent help(QEvent::ToolTip, first.center(), bar.mapToGlobal(first.center()));
    QCoreApplication::sendEvent(&bar, &help);
    EXPECT_EQ(QToolTip::text().toStdString(), "调整工具(A)");
    const std::string before = frame->StatusBar()->GetPaneText(0);
    bar.PointerMoved(first.center());
    const std::string text = LoadResString(bar.ButtonCommand(0));
    EXPECT_EQ(frame->StatusBar()->GetPaneText(0), text.substr(0, text.find('\n')));
    EXPECT_NE(frame->StatusBar()->GetPaneText(0), before);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&bar, &leave);
    EXPECT_EQ(frame->StatusBar()->GetPaneText(0), before);
    // A prompt put there while the pointer rests (the button's tool chosen)
    // stays when the pointer leaves.
    bar.PointerMoved(first.center());
    frame->SetStatusText("the chosen tool's prompt");
    QCoreApplication::sendEvent(&bar, &leave);
    EXPECT_EQ(frame->StatusBar()->GetPaneText(0), "the chosen tool's prompt");
    QToolTip::hideText();
    panel->hide();
}

// Qt's own dialogs and buttons, and the names that are defaults, follow the
// interface language, also when it is switched.
TEST_F(MainFrameTest, QtDialogsAndDefaultNamesSpeakTheInterfaceLanguage) {
    // The file chooser's and a message box's standard buttons.
    const auto buttons = [] {
        QFileDialog chooser;
        chooser.setOption(QFileDialog::DontUseNativeDialog);
        chooser.setAcceptMode(QFileDialog::AcceptOpen);
        QStringList texts;
        if (auto* box = chooser.findChild<QDialogButtonBox*>()) {
            for (QAbstractButton* button : box->buttons()) texts << button->text();
        }
        QMessageBox question(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
        for (QAbstractButton* button : question.buttons()) texts << button->text();
        texts.sort();
        return texts;
    };
    auto frame = MakeFrame(0);
    EXPECT_EQ(buttons(), QStringList({"取消", "否(&N)", "打开(&O)", "是(&Y)"}));
    EXPECT_EQ(frame->FindMenuAction(24549)->text(), "自定义工具栏1");
    EXPECT_EQ(g_CustomBarNames[4], "自定义工具栏5");
    EXPECT_EQ(g_BaseSizeName, "基码");

    g_LanguageIndex = kEnglishLanguageIndex;
    frame->LoadLanguageLibrary();
    EXPECT_EQ(buttons(), QStringList({"&No", "&Open", "&Yes", "Cancel"}));
    EXPECT_EQ(frame->FindMenuAction(24549)->text(), "Custom toolbar 1");
    EXPECT_EQ(g_BaseSizeName, "Base");

    // A name the user gave stays as it is.
    g_CustomBarNames[1] = "Mine";
    g_LanguageIndex = 0;
    frame->LoadLanguageLibrary();
    EXPECT_EQ(g_CustomBarNames[0], "自定义工具栏1");
    EXPECT_EQ(g_CustomBarNames[1], "Mine");
    EXPECT_EQ(buttons().first(), "取消");
    InstallQtTranslations("en");  // the next tests meet Qt in English
}

// The status bar's indicator panes speak the language switched to, there
// and back, and the unit pane keeps the unit.
TEST_F(MainFrameTest, TheStatusBarPanesFollowASwitchOfLanguage) {
    auto frame = MakeFrame(0);
    const auto texts = [&frame] {
        std::vector<std::string> panes;
        for (UINT id : {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_UNIT})
            panes.push_back(frame->StatusBar()->GetPaneText(frame->StatusBar()->CommandToIndex(id)));
        return panes;
    };
    const std::string unit = UnitSuffixText(g_LengthUnit);
    struct Step {
        int language;
        std::vector<std::string> panes;
    } steps[] = {
        {0, {"大写", "数字", unit}},
        {kEnglishLanguageIndex, {"CAP", "NUM", unit}},
        {0, {"大写", "数字", unit}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.language);
        if (g_LanguageIndex != step.language) {
            g_LanguageIndex = step.language;
            frame->LoadLanguageLibrary();
        }
        EXPECT_EQ(texts(), step.panes);
    }
    InstallQtTranslations("en");  // the next tests meet Qt in English
}

// The pointer on a tool bar button or a menu item: its status tip shows in
// the prompt pane, the indicator panes stay (Qt's own status message hid
// them while it showed), and the tip's end brings the prompt back.
TEST_F(MainFrameTest, AButtonsStatusTipShowsInThePromptPaneBesideTheIndicators) {
    auto frame = MakeFrame(kEnglishLanguageIndex);
    frame->show();
    QToolButton* button = nullptr;
    for (QToolBar* bar : frame->findChildren<QToolBar*>())
        for (QToolButton* b : bar->findChildren<QToolButton*>())
            if (!button && b->defaultAction() && !b->defaultAction()->statusTip().isEmpty()) button = b;
    ASSERT_NE(button, nullptr);
    const QString tip = button->defaultAction()->statusTip();
    CCtrlStatusBar* bar = frame->StatusBar();
    const std::string before = bar->GetPaneText(0);
    ASSERT_NE(before, tip.toStdString());
    const int caps = bar->CommandToIndex(ID_INDICATOR_CAPS);
    struct Step {
        const char* what;
        QString tip;
        std::string prompt;
    } steps[] = {{"on the button", tip, tip.toStdString()}, {"off it", QString(), before}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        QStatusTipEvent event(step.tip);
        QCoreApplication::sendEvent(button, &event);
        EXPECT_EQ(bar->GetPaneText(0), step.prompt);
        EXPECT_TRUE(bar->currentMessage().isEmpty()) << bar->currentMessage().toStdString();
        EXPECT_EQ(bar->GetPaneText(caps), "CAP");
        EXPECT_GT(bar->GetItemRect(caps).Width(), 0);
    }
    InstallQtTranslations("en");
}

// The menus walked by keyboard: Alt lets the menu bar take the keys, Down
// opens the first menu, each further Down highlights the next entry; every
// highlighted entry shows a prompt in the prompt pane as under the pointer
// (its command's prompt, else its menu text without the mnemonic and key, as
// for "Save As", which has no prompt text of its own), and the prompt shown
// before comes back when the menu closes.
TEST_F(MainFrameTest, EveryMenuEntryHighlightedByKeyShowsAPromptAndClosingRestoresTheOneBefore) {
    const auto key = [](QWidget* to, int code, Qt::KeyboardModifiers held) {
        ASSERT_NE(to, nullptr);
        QKeyEvent press(QEvent::KeyPress, code, held);
        QCoreApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
        QCoreApplication::sendEvent(to, &release);
    };
    struct Case {
        int language;
        QString newPrompt, saveAsPrompt, submenuPrompt;
    } cases[] = {
        {kEnglishLanguageIndex, "Create a new document", "Save As...", "Print the size table"},
        {0, "建立新文档", "另存为...", "打印号型规格表"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        auto frame = MakeFrame(c.language);
        frame->show();
        QApplication::setActiveWindow(frame.get());
        frame->View()->setFocus();
        CCtrlStatusBar* bar = frame->StatusBar();
        frame->SetStatusText("the tool's prompt");
        key(frame->View(), Qt::Key_Alt, Qt::AltModifier);
        ASSERT_TRUE(frame->menuBar()->hasFocus());
        key(frame->menuBar(), Qt::Key_Down, Qt::NoModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu, frame->menuBar()->actions().front()->menu());
        // Down through the menu until it wraps to its first entry.
        std::map<QString, QString> shown;  // entry text -> the prompt pane
        QAction* first = menu->activeAction();
        ASSERT_NE(first, nullptr);
        for (int step = 0; step < 40; ++step) {
            QAction* at = menu->activeAction();
            ASSERT_NE(at, nullptr);
            if (step > 0 && at == first) break;
            const QString pane = QString::fromStdString(bar->GetPaneText(0));
            shown[at->text()] = pane;
            EXPECT_EQ(pane, at->statusTip()) << at->text().toStdString();
            EXPECT_FALSE(pane.isEmpty() || pane == "the tool's prompt" || pane.contains('&') || pane.contains('\t'))
                << at->text().toStdString() << " shows " << pane.toStdString();
            key(menu, Qt::Key_Down, Qt::NoModifier);
        }
        EXPECT_GE(shown.size(), 15u);
        EXPECT_EQ(shown[frame->FindMenuAction(ID_FILE_NEW)->text()], c.newPrompt);
        EXPECT_EQ(shown[frame->FindMenuAction(ID_FILE_SAVE_AS)->text()], c.saveAsPrompt);
        QString submenu;
        for (const auto& [text, pane] : shown)
            if (pane == c.submenuPrompt) submenu = text;
        EXPECT_FALSE(submenu.isEmpty()) << "no entry showed " << c.submenuPrompt.toStdString();
        key(menu, Qt::Key_Escape, Qt::NoModifier);
        EXPECT_FALSE(menu->isVisible());
        key(frame->menuBar(), Qt::Key_Escape, Qt::NoModifier);
        EXPECT_EQ(bar->GetPaneText(0), "the tool's prompt");
    }
    InstallQtTranslations("en");
}

TEST_F(MainFrameTest, MissingLanguageFallsBackWithANoticeAndKeepsTheIndex) {
    auto frame = MakeFrame(1);  // traditional Chinese is not shipped
    EXPECT_EQ(g_LanguageIndex, 1);
    EXPECT_EQ(g_LanguageLibraryCode, 3);
    ASSERT_EQ(m_reporter.Count(), 1u);
    EXPECT_NE(m_reporter.Last().text.find("GTZ_Cht.LAN"), std::string::npos);
    EXPECT_EQ(TopMenus(*frame).front(), "&File");

    // Switching to Chinese and back to English reloads the menus.
    g_LanguageIndex = 0;
    frame->LoadLanguageLibrary();
    EXPECT_EQ(TopMenus(*frame).front(), "文档(&F)");
    EXPECT_EQ(g_LanguageLibraryCode, 1);
    g_LanguageIndex = 2;
    frame->LoadLanguageLibrary();
    EXPECT_EQ(TopMenus(*frame).front(), "&File");
    EXPECT_EQ(m_reporter.Count(), 1u);

    // With no file at all the built-in English texts serve.
    std::filesystem::remove(m_folders.ProgramFolder() + "GTZ_En.LAN");
    g_LanguageIndex = 0;
    std::filesystem::remove(m_folders.ProgramFolder() + "GTZ_Chs.LAN");
    frame->LoadLanguageLibrary();
    EXPECT_EQ(m_reporter.Count(), 2u);
    EXPECT_NE(m_reporter.Last().text.find("built-in"), std::string::npos);
    EXPECT_EQ(TopMenus(*frame).front(), "&File");
    EXPECT_EQ(LoadResString(IDS_IDLE_PROMPT), "Ready");
}

TEST_F(MainFrameTest, PromptLineShowsPieceCountsAndToolTexts) {
    auto frame = MakeFrame(0);
    CCtrlStatusBar* bar = frame->StatusBar();
    ASSERT_NE(bar, nullptr);
    // Prompt, the match-one-size picture pane, caps, num, unit.
    ASSERT_EQ(bar->GetCount(), 5);
    EXPECT_EQ(bar->GetItemID(1), ID_PANE_MATCH_ONE_SIZE);
    EXPECT_EQ(bar->GetPaneText(2), "大写");
    EXPECT_EQ(bar->GetPaneText(4), "cm");
    EXPECT_EQ(bar->GetPaneText(0), "总纸样数=0   工作区纸样数=0");

    // A command's string shows its status text, the part before the tip.
    frame->ShowPrompt(24192);
    EXPECT_EQ(frame->GetPromptId(), 24192u);
    EXPECT_EQ(bar->GetPaneText(0), "撤消最后一步操作");

    // The idle prompt without a style records the id and leaves the text.
    m_doc.SetHasStyle(false);
    frame->ShowPrompt(IDS_IDLE_PROMPT);
    EXPECT_EQ(frame->GetPromptId(), IDS_IDLE_PROMPT);
    EXPECT_EQ(bar->GetPaneText(0), "撤消最后一步操作");
}

// The unit pane shows the unit's short symbol, the one the length fields
// show after their numbers.
TEST_F(MainFrameTest, UnitPaneShowsTheUnitSymbol) {
    const int saved = g_LengthUnit;
    const struct {
        int unit;
        const char* text;
    } cases[] = {{0, "in."}, {1, "in."}, {2, "cm"}, {3, "mm"}, {4, "\xE5\xAF\xB8"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        auto frame = MakeFrame(3);
        g_LengthUnit = c.unit;
        frame->UpdateUnitPane();
        EXPECT_EQ(frame->StatusBar()->GetPaneText(4), c.text);
    }
    g_LengthUnit = saved;
}

TEST_F(MainFrameTest, WindowPlacementComesFromTheProfile) {
    struct Case {
        const char* name;
        const char* value;
        bool applied;
        bool maximized;
    };
    const Case cases[] = {
        {"maximized", "2,3,-1,-1,-1,-1,10,10,810,610", true, true},
        {"normal", "0,1,-1,-1,-1,-1,40,50,740,550", true, false},
        {"closed minimized", "0,2,-1,-1,-1,-1,40,50,740,550", true, true},
        {"nine numbers", "0,1,-1,-1,-1,-1,40,50,740", false, false},
        {"eleven numbers", "0,1,-1,-1,-1,-1,40,50,740,550,3", false, false},
        {"not numbers", "0,1,a,-1,-1,-1,40,50,740,550", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_profile.WriteProfileString("Settings", "WindowPos", c.value));
        auto frame = MakeFrame(0);
        EXPECT_EQ(frame->ShowMaximizedAtStart(), c.maximized);
        WINDOWPLACEMENT wp;
        ASSERT_EQ(ParseWindowPlacement(c.value, &wp), c.applied);
        if (c.applied) {
            const CRect& r = wp.rcNormalPosition;
            EXPECT_EQ(frame->geometry(), QRect(r.left, r.top, r.Width(), r.Height()));
        } else {
            EXPECT_EQ(frame->size(), QSize(1024, 720));
        }
    }
}

TEST_F(MainFrameTest, PlacementTextRoundTrips) {
    WINDOWPLACEMENT wp;
    ASSERT_TRUE(ParseWindowPlacement("2,3,-1,-1,-1,-1,10,10,810,610", &wp));
    EXPECT_EQ(wp.flags, WPF_RESTORETOMAXIMIZED);
    EXPECT_EQ(wp.showCmd, SW_SHOWMAXIMIZED);
    EXPECT_EQ(wp.rcNormalPosition, CRect(10, 10, 810, 610));
    EXPECT_EQ(wp.length, sizeof(WINDOWPLACEMENT));
    EXPECT_EQ(FormatWindowPlacement(wp), "2,3,-1,-1,-1,-1,10,10,810,610");
    WINDOWPLACEMENT untouched = wp;
    EXPECT_FALSE(ParseWindowPlacement("", &wp));
    EXPECT_FALSE(ParseWindowPlacement("-2,3,-1,-1,-1,-1,10,10,810,610", &wp));
    EXPECT_FALSE(ParseWindowPlacement("2,3,-1,-1,-1,-1,10,10,810,99999999999", &wp));
    EXPECT_EQ(wp, untouched);
}

TEST_F(MainFrameTest, ClosingSavesPlacementAndSettingsOnlyWhenItGoesOn) {
    const std::string config = DataFilePath("data", "config.dat");
    auto frame = MakeFrame(0);
    frame->setGeometry(20, 30, 640, 480);

    // A save in progress: the close is ignored and nothing is asked or written.
    m_doc.SetSaveBusy(1);
    EXPECT_FALSE(frame->OnClose());
    m_doc.SetSaveBusy(0);

    // Modified and Cancel: the window stays and nothing is written.
    m_doc.SetModifiedFlag(true);
    m_reporter.Answer(IDCANCEL);
    EXPECT_FALSE(frame->OnClose());
    EXPECT_EQ(m_reporter.Last().text, "存储档案吗?");
    EXPECT_EQ(m_profile.GetProfileString("Settings", "WindowPos"), "");
    EXPECT_FALSE(std::filesystem::exists(config));

    // Yes with a failing save keeps the work open.
    m_doc.SetPathName("/tmp/a.gtz");
    m_doc.m_bSaveSucceeds = false;
    m_reporter.Answer(IDYES);
    const std::size_t told = m_reporter.Messages().size();
    EXPECT_FALSE(frame->OnClose());
    ASSERT_GT(m_reporter.Messages().size(), told);
    EXPECT_EQ(m_reporter.Messages()[told].text, "存储档案吗?");
    EXPECT_TRUE(m_doc.IsModified());

    // No: the close goes on and writes the placement, the bar layout and the settings.
    m_reporter.Answer(IDNO);
    EXPECT_TRUE(frame->OnClose());
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_profile.GetProfileString("Settings", "WindowPos"), "0,1,-1,-1,-1,-1,20,30,660,510");
    EXPECT_NE(m_profile.GetProfileString("GTZ", "BarState"), "");
    EXPECT_TRUE(std::filesystem::exists(config));
}

TEST_F(MainFrameTest, SaveCommandsFollowTheUnnamedRuleAndKeepAFailedSaveModified) {
    auto frame = MakeFrame(0);
    frame->OnFileNew();
    EXPECT_EQ(m_doc.GetPathName(), m_folders.ProgramFolder() + "未命名.gtz");
    EXPECT_EQ(frame->windowTitle().toStdString(), "VL-GTZ 服装CAD系统 - [未命名.gtz]");
    EXPECT_FALSE(frame->IsCommandEnabled(ID_FILE_SAVE));
    EXPECT_TRUE(frame->IsCommandEnabled(ID_FILE_SAVE_AS));

    m_doc.SetPathName("/work/a/b.gtz");
    m_doc.SetModifiedFlag(true);
    EXPECT_TRUE(frame->IsCommandEnabled(ID_FILE_SAVE));
    m_doc.m_bSaveSucceeds = false;
    EXPECT_FALSE(frame->OnFileSave());
    EXPECT_TRUE(m_doc.IsModified());
    m_doc.m_bSaveSucceeds = true;
    EXPECT_TRUE(frame->OnFileSave());
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_doc.m_savedPaths, (std::vector<std::string>{"/work/a/b.gtz", "/work/a/b.gtz"}));
    EXPECT_EQ(frame->windowTitle().toStdString(), "VL-GTZ 服装CAD系统 - [/work/a/b.gtz]");

    // The autosave copy replaces only the extension and skips other files.
    m_doc.SetModifiedFlag(true);
    frame->OnTimer(kAutosaveTimerId);
    EXPECT_EQ(m_doc.m_savedPaths.back(), "/work/a/b.bak");
    m_doc.SetPathName("/work/a.gtz.d/B.GTZ");
    std::size_t saves = m_doc.m_savedPaths.size();
    frame->OnTimer(kAutosaveTimerId);
    EXPECT_EQ(m_doc.m_savedPaths.size(), saves);
}

TEST_F(MainFrameTest, AutosaveTimerRunsOnlyWithoutPerStepBackups) {
    auto frame = MakeFrame(0);
    EXPECT_FALSE(frame->IsAutosaveTimerActive());
    g_AutoBackup.m_nEveryStep = 0;
    g_AutoBackup.m_nInterval = 0;
    frame->RestartAutosaveTimer();
    EXPECT_TRUE(frame->IsAutosaveTimerActive());
    EXPECT_EQ(frame->AutosaveInterval(), 600000);
    g_AutoBackup.m_nInterval = 3;
    frame->RestartAutosaveTimer();
    EXPECT_EQ(frame->AutosaveInterval(), 180000);
    g_AutoBackup.m_nUse = 0;
    frame->RestartAutosaveTimer();
    EXPECT_FALSE(frame->IsAutosaveTimerActive());
}

// The grading-method commands act on the selection tool's points while it is
// the current tool; their buttons show the three check states.
TEST_F(MainFrameTest, GradingMethodCommandsWorkOnTheSelectionTool) {
    auto frame = MakeFrame(1);
    CDesignView* view = frame->View();
    ASSERT_NE(view, nullptr);
    view->InstallTool(ID_TOOL_SELECT, std::make_unique<CTSelect>());
    auto* tool = dynamic_cast<CTSelect*>(view->GetToolForCommand(ID_TOOL_SELECT));
    ASSERT_NE(tool, nullptr);
    CGStyle* style = m_doc.GetStyle();
    auto* piece = new CGPattern(style);
    style->AddPattern(piece);
    auto* border = new CGBorder(piece);
    piece->AddPrimitive(border);
    std::vector<CGPCtrlPoint*> points;
    for (int i = 0; i < 4; ++i) {
        auto* cp = new CGPCtrlPoint(border);
        cp->m_nType = CPT_CORNER;
        cp->m_bGrading = 1;
        cp->m_pPoint = new CGDPPoint(piece, 0, 0);
        piece->AddCtrlPoint(cp->m_pPoint);
        border->AddCtrlPointTail(cp, 0);
        points.push_back(cp);
    }
    for (CGPCtrlPoint* cp : {points[0], points[1], points[2]})
        tool->AddItem(CSelItem{cp->m_pPoint, border, cp, nullptr, nullptr, 0});
    // Only while the selection tool is current.
    EXPECT_FALSE(frame->IsCommandEnabled(ID_GRADE_EQUAL_AMPLITUDE));
    ASSERT_TRUE(view->OnToolCommand(ID_TOOL_SELECT));
    tool->AddItem(CSelItem{points[0]->m_pPoint, border, points[0], nullptr, nullptr, 0});
    tool->ClearSelection();
    EXPECT_FALSE(frame->IsCommandEnabled(ID_GRADE_EQUAL_AMPLITUDE));
    for (CGPCtrlPoint* cp : {points[0], points[1], points[2]})
        tool->AddItem(CSelItem{cp->m_pPoint, border, cp, nullptr, nullptr, 0});
    EXPECT_TRUE(frame->IsCommandEnabled(ID_GRADE_EQUAL_AMPLITUDE));
    EXPECT_FALSE(frame->IsCommandChecked(ID_GRADE_EQUAL_AMPLITUDE));
    frame->OnCommand(ID_GRADE_EQUAL_AMPLITUDE);
    EXPECT_EQ(points[0]->m_nFlagB, 2);
    EXPECT_EQ(points[1]->m_nFlagB, 3);
    EXPECT_EQ(points[2]->m_nFlagB, 1);
    EXPECT_TRUE(frame->IsCommandChecked(ID_GRADE_EQUAL_AMPLITUDE));
    EXPECT_FALSE(frame->IsCommandChecked(ID_GRADE_FIXED_SHAPE));
    // One end set: mixed, shown checked, and the button shows the mixed picture.
    points[2]->m_nFlagB = 0;
    EXPECT_TRUE(frame->IsCommandChecked(ID_GRADE_EQUAL_AMPLITUDE));
    auto* button = frame->findChild<QAction*>(QStringLiteral("c%1").arg(ID_GRADE_EQUAL_AMPLITUDE));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip().toStdString(), "Equal amplitude grading");
    // The points changed behind the frame's back: the next refresh shows it.
    frame->UpdateCommandStates();
    EXPECT_EQ(button->property("checkState").toInt(), 2);
    EXPECT_TRUE(button->isChecked());
    EXPECT_FALSE(button->icon().isNull());
}

// Without a style the switches of what a style shows are disabled and do
// nothing; the others stay enabled.
TEST_F(MainFrameTest, StyleSwitchesNeedAStyle) {
    auto frame = MakeFrame(0);
    m_doc.AdoptImportedStyle(nullptr, std::string());
    for (UINT id : {24338u, 24222u, 24510u, 24225u, 24367u}) {
        EXPECT_FALSE(frame->IsCommandEnabled(id)) << id;
        const int* value = FindViewSwitch(id)->m_pValue;
        const int before = *value;
        frame->OnCommand(id);
        EXPECT_EQ(*value, before) << id;
    }
    for (UINT id : {24185u, 24541u, 24714u, 24499u, 24612u}) EXPECT_TRUE(frame->IsCommandEnabled(id)) << id;
}

// The temporary assistant lines' switch (24225) is disabled while their own
// tool (24710) is current, which keeps them hidden while it works: the
// command then flips nothing. Any other tool enables it again.
TEST_F(MainFrameTest, TempAssistLineSwitchIsOffWhileItsToolWorks) {
    m_doc.SetHasStyle(true);
    auto frame = MakeFrame(0);
    CDesignView* view = frame->View();
    ASSERT_NE(view, nullptr);
    CTKSTool* first = view->GetCurrentTool();
    const UINT firstCommand = view->GetCurToolCmd();
    CTKSTool tempLines, other;
    const int before = g_ShowTempAssistLines;
    const struct { const char* name; CTKSTool* tool; UINT command; bool enabled; } cases[] = {
        {"its own tool", &tempLines, 24710, false},
        {"another tool", &other, 0xFF02, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view->SwitchTool(c.tool, c.command, view->GetCursorId(), true, false);
        EXPECT_EQ(frame->IsCommandEnabled(24225), c.enabled);
        const int value = g_ShowTempAssistLines;
        frame->OnCommand(24225);
        EXPECT_EQ(g_ShowTempAssistLines != value, c.enabled);
        g_ShowTempAssistLines = value;
    }
    // The view's own tool again before the two on the stack go.
    view->SwitchTool(first, firstCommand, view->GetCursorId(), true, false);
    g_ShowTempAssistLines = before;
}

}  // namespace

// An edit that drops a border's seam-line copy is told in the prompt line at
// the next turn of the event loop, naming each piece once; the notice stays
// while the covered prompt is asked for again and goes with the next one. A
// copy given back before the turn (a cancel) and a border without a copy
// say nothing.
TEST_F(MainFrameTest, ADroppedSeamLineCopyIsNamedInThePromptLine) {
    auto frame = MakeFrame(1);
    CGStyle* style = m_doc.GetStyle();
    const auto addPiece = [style](const char* name) {
        auto* piece = new CGPattern(style);
        piece->m_strName = name;
        style->AddPattern(piece);
        auto* border = new CGBorder(piece);
        piece->AddPrimitive(border);
        for (int i = 0; i < 4; ++i) {
            auto* cp = new CGPCtrlPoint(border);
            cp->m_nType = CPT_CORNER;
            cp->m_pPoint = new CGDPPoint(piece, 10000 * (i % 2), 10000 * (i / 2));
            piece->AddCtrlPoint(cp->m_pPoint);
            border->AddCtrlPointTail(cp, 0);
        }
        return border;
    };
    const auto addCopy = [](CGBorder* border) {
        CGPattern* piece = border->GetPattern();
        auto* copy = new CGSeamLine(piece);
        piece->AddPrimitive(copy);
        piece->AddToSize(-1, copy);
        copy->SetBorder(border, 1);
        border->SetSeamLinePartner(copy);
        return copy;
    };
    CGBorder* front = addPiece("Front");
    CGBorder* back = addPiece("Back");
    const std::string first = LoadResString(58013), second = LoadResString(58014);
    const std::string both = FormatResString(IDS_SEAM_LINE_DROPPED, {"\"Front\", \"Back\""});
    ASSERT_NE(both.find("Front"), std::string::npos);

    addCopy(front);
    addCopy(back);
    frame->ShowPrompt(58013);
    front->GetPattern()->RemoveAttachedItems(front);
    back->GetPattern()->RemoveAttachedItems(back);
    EXPECT_EQ(frame->StatusBar()->GetPaneText(0), first);  // not yet: the edit goes on
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->StatusBar()->GetPaneText(0), both);
    EXPECT_EQ(front->GetSeamLinePartner(), nullptr);
    frame->ShowPrompt(58013);
    EXPECT_EQ(frame->StatusBar()->GetPaneText(0), both);
    frame->ShowPrompt(58014);
    EXPECT_EQ(frame->StatusBar()->GetPaneText(0), second);
    frame->ShowPrompt(58013);
    EXPECT_EQ(frame->StatusBar()->GetPaneText(0), first);

    // Dropped twice in one edit: named once.
    addCopy(front);
    front->GetPattern()->RemoveAttachedItems(front);
    addCopy(front);
    front->GetPattern()->RemoveAttachedItems(front);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->StatusBar()->GetPaneText(0), FormatResString(IDS_SEAM_LINE_DROPPED, {"\"Front\""}));

    // Given back before the turn, or no copy to drop: nothing.
    frame->ShowPrompt(58014);
    addCopy(front);
    front->GetPattern()->RemoveAttachedItems(front);
    addCopy(front);
    back->GetPattern()->RemoveAttachedItems(back);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->StatusBar()->GetPaneText(0), second);
}
