// Start-up of the design program under the test X display: the first File New,
// a command-line file that cannot be opened, the profile below the data root
// with the recent files and the window placement, the document installed for
// the model services, and the About box.
#include "AppTestSupport.h"

#include "app/AboutDlg.h"
#include "app/DesignApp.h"
#include "app/DesignView.h"
#include "app/MainFrame.h"
#include "app/document/Backups.h"
#include "app/document/DesignDoc.h"
#include "data/ui/AutoPatternDlg.h"
#include "data/ui/SafeRecoveryDlg.h"
#include "data/ui/StyleLibDlg.h"
#include "model/ModelDocument.h"
#include "platform/AppFolders.h"
#include "platform/QtDialogRunner.h"
#include "platform/RecordingReporter.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/CommandIds.h"
#include "settings/FileSettings.h"
#include "settings/SewUpSettings.h"
#include "template/TksWriter.h"
#include "widgets/HelpVideo.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

class DesignAppTest : public ::testing::Test {
protected:
    CTestFolders m_folders;
    CRecordingReporter m_reporter;
};

TEST_F(DesignAppTest, StartsWithANewStyleInTheProgramFolder) {
    CProfileFile profile(DataFilePath("Ini", "vl-gtz.ini"));
    ASSERT_TRUE(profile.WriteProfileString("Recent File List", "File1", "/work/a.gtz"));
    ASSERT_TRUE(profile.WriteProfileString("Recent File List", "File2", "/work/b.gtz"));
    g_DemoMode = 1;  // left on by an earlier run in this process
    {
        CDesignApp app(m_folders.ProgramFolder());
        ASSERT_TRUE(app.InitInstance({}));
        QApplication::processEvents();
        EXPECT_EQ(g_DemoMode, 0);
        EXPECT_EQ(app.Profile().GetPath(), m_folders.DataRoot() + "Ini/vl-gtz.ini");
        EXPECT_FALSE(app.OpenedFileAtStart());
        EXPECT_TRUE(app.Document()->HasStyle());
        EXPECT_EQ(app.Document()->GetPathName(), m_folders.ProgramFolder() + "未命名.gtz");
        EXPECT_TRUE(app.MainFrame()->isVisible());
        // The unnamed style's title names no folder: it lies in none yet.
        EXPECT_EQ(app.MainFrame()->windowTitle().toStdString(), "VL-GTZ 服装CAD系统 - [未命名.gtz]");
        EXPECT_EQ(app.RecentFiles(), (std::vector<std::string>{"/work/a.gtz", "/work/b.gtz"}));
        EXPECT_EQ(m_reporter.Count(), 0u);

        app.AddToRecentFileList("/work/b.gtz");
        EXPECT_EQ(app.RecentFiles(), (std::vector<std::string>{"/work/b.gtz", "/work/a.gtz"}));
        app.MainFrame()->close();
        app.ExitInstance();
    }
    CProfileFile reread(DataFilePath("Ini", "vl-gtz.ini"));
    EXPECT_EQ(reread.GetProfileString("Recent File List", "File1"), "/work/b.gtz");
    EXPECT_NE(reread.GetProfileString("Settings", "WindowPos"), "");
}

// A template chosen in the library is in the profile as soon as it is
// chosen, before the program ends: a crash does not lose it.
TEST_F(DesignAppTest, TheChosenTemplateIsKeptAtOnce) {
    // A folder of the library made for the test, gone after it.
    const std::string folder = CStyleLibDlg::LibraryRoot() + "kept-choice/";
    ASSERT_FALSE(std::filesystem::exists(folder)) << folder;
    std::filesystem::create_directories(folder);
    {
        const std::vector<BYTE> bytes = CTksFile().Bytes();
        std::ofstream out(folder + "coat.tks", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    CScriptDialogRunner runner;
    CDialogRunner* previous = SetDialogRunner(&runner);
    runner.ExpectDialog<CStyleLibDlg>(IDD_STYLE_LIB, [](CStyleLibDlg& d, CScriptDialogSite&) {
        d.m_strCurrentFolder = CStyleLibDlg::LibraryRoot() + "kept-choice/";
        d.ListFolder();
        d.m_list.SetCurSel(0);
        d.OnOK();
    });
    runner.ExpectDialog<CAutoPatternDlg>(IDD_AUTO_PATTERN, [](CAutoPatternDlg& d, CScriptDialogSite&) { d.OnCancel(); });
    {
        CDesignApp app(m_folders.ProgramFolder());
        ASSERT_TRUE(app.InitInstance({}));
        app.MainFrame()->OnCommand(ID_AUTO_PATTERN_MAKING);
        EXPECT_EQ(g_LastStylePath, folder + "coat");
        const CProfileFile written(DataFilePath("Ini", "vl-gtz.ini"));
        EXPECT_EQ(written.GetProfileString("Settings", "LastStylePath"), folder + "coat");
        // The program goes without its orderly end, as in a crash.
        app.MainFrame()->close();
    }
    SetDialogRunner(previous);
    EXPECT_TRUE(runner.Problems().empty());
    g_LastStylePath.clear();
    std::filesystem::remove_all(folder);
}

// The walk's return-to-start choice is in the profile as soon as it changes,
// before the program ends; a program gone leaves the store behind it.
TEST_F(DesignAppTest, TheWalksReturnToStartIsKeptAtOnce) {
    {
        CDesignApp app(m_folders.ProgramFolder());
        ASSERT_TRUE(app.InitInstance({}));
        RememberSewUpReturnToStart(g_SewUpReturnToStart ? 0 : 1);
        const int chosen = g_SewUpReturnToStart;
        const CProfileFile written(DataFilePath("Ini", "vl-gtz.ini"));
        EXPECT_EQ(written.GetProfileInt("SewUp", "ReturnToStart", -1), chosen);
        // The program goes without its orderly end, as in a crash.
        app.MainFrame()->close();
    }
    const int kept = g_SewUpReturnToStart;
    RememberSewUpReturnToStart(kept ? 0 : 1);
    EXPECT_EQ(CProfileFile(DataFilePath("Ini", "vl-gtz.ini")).GetProfileInt("SewUp", "ReturnToStart", -1), kept);
    g_SewUpReturnToStart = 0;
}

// The model services reach the document, and the current style, only when the
// program has installed it; it is uninstalled before it goes.
TEST_F(DesignAppTest, InstallsItsDocumentForTheModelServices) {
    {
        CDesignApp app(m_folders.ProgramFolder());
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_EQ(GetModelDocument(), static_cast<CModelDocument*>(app.Document()));
        ASSERT_NE(GetCurrentStyle(), nullptr);
        EXPECT_EQ(GetCurrentStyle(), app.Document()->GetStyle());
        app.MainFrame()->close();
        app.ExitInstance();
    }
    EXPECT_EQ(GetModelDocument(), nullptr);
}

TEST_F(DesignAppTest, AFileThatCannotBeOpenedIsReportedAndANewStyleFollows) {
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({"/nowhere/broken.gtz"}));
    EXPECT_FALSE(app.OpenedFileAtStart());
    ASSERT_EQ(m_reporter.Count(), 1u);
    EXPECT_NE(m_reporter.Last().text.find("/nowhere/broken.gtz"), std::string::npos);
    EXPECT_TRUE(app.Document()->HasStyle());
    EXPECT_EQ(app.Document()->GetPathName(), m_folders.ProgramFolder() + "未命名.gtz");
    EXPECT_TRUE(app.RecentFiles().empty());
}

// A start after a run that did not end cleanly (its mark left behind, as a
// kill leaves it) offers the recovery points at once, but only when there is
// one to offer: no empty recovery list after a kill before the first backup.
TEST_F(DesignAppTest, AStartAfterAnUncleanEndOffersRecoveryOnlyWithABackupToOffer) {
    const std::string backup = m_folders.DataRoot() + "Backup/1.bak";
    const struct {
        const char* what;
        bool listed, there, offered;
    } cases[] = {
        {"no recovery index", false, false, false},
        {"a listed backup that is gone", true, false, false},
        {"a listed backup", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(GetRestoreIndexPath());
        std::filesystem::remove(backup);
        if (c.listed) {
            CRestoreIndex index;
            index.AddNewest(TodayDateText(), backup);
            ASSERT_TRUE(index.Write(GetRestoreIndexPath()));
        }
        if (c.there) {
            std::filesystem::create_directories(m_folders.DataRoot() + "Backup");
            std::ofstream(backup) << "backup";
        }
        std::ofstream(GetRunMarkerPath()).flush();
        CScriptDialogRunner runner;
        int offered = 0;
        if (c.offered)
            runner.ExpectDialog<CSafeRecoveryDlg>(IDD_SAFE_RECOVERY, [&offered](CSafeRecoveryDlg& dlg) {
                ++offered;
                dlg.OnCancel();
            });
        {
            CDesignApp app(m_folders.ProgramFolder());
            ASSERT_TRUE(app.InitInstance({}));
            QApplication::processEvents();
            QApplication::processEvents();
            app.MainFrame()->close();
            app.ExitInstance();
        }
        EXPECT_EQ(offered, c.offered ? 1 : 0);
        EXPECT_TRUE(runner.Problems().empty()) << runner.Problems().front();
        EXPECT_FALSE(std::filesystem::exists(GetRunMarkerPath())) << "the clean end leaves no mark";
    }
}

TEST_F(DesignAppTest, AMaximizedPlacementComesBackMaximized) {
    CProfileFile profile(DataFilePath("Ini", "vl-gtz.ini"));
    ASSERT_TRUE(profile.WriteProfileString("Settings", "WindowPos", "2,3,-1,-1,-1,-1,10,10,810,610"));
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({}));
    QApplication::processEvents();
    EXPECT_TRUE(app.MainFrame()->isMaximized());
    EXPECT_EQ(app.MainFrame()->normalGeometry(), QRect(10, 10, 800, 600));
}

TEST_F(DesignAppTest, AboutBoxShowsTheBuildIdentifier) {
    CScriptDialogRunner runner;
    std::string shown;
    runner.ExpectDialog<CAboutDlg>(IDD_ABOUTBOX, [&](CAboutDlg& dlg) {
        shown = dlg.m_strVersionId;
        dlg.OnOK();
    });
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_TRUE(app.MainFrame()->IsCommandEnabled(ID_APP_ABOUT));
    app.MainFrame()->OnCommand(ID_APP_ABOUT);
    EXPECT_EQ(shown, "VID:20110411");
    EXPECT_TRUE(runner.Problems().empty());
}

// The About box opened from the frame's About command, in its real view: the
// program icon beside the product name, the build identifier in 2905, OK
// closes it; the main window bears the same icon.
TEST_F(DesignAppTest, AboutBoxShowsTheProgramIconAndTheBuildIdentifier) {
    CQtDialogRunner runner;
    CDialogRunner* previous = SetDialogRunner(&runner);
    RegisterAboutView();
    CDesignApp app(m_folders.ProgramFolder());
    ASSERT_TRUE(app.InitInstance({}));
    QApplication::processEvents();
    const QImage icon = ProgramIcon().pixmap(32, 32).toImage();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(app.MainFrame()->windowIcon().pixmap(32, 32).toImage(), icon);
    QImage shown;
    QString version;
    QTimer::singleShot(0, [&] {
        QWidget* view = QApplication::activeModalWidget();
        for (int i = 0; i < 100 && !view; ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            view = QApplication::activeModalWidget();
        }
        ASSERT_NE(view, nullptr);
        if (auto* picture = view->findChild<QLabel*>(QStringLiteral("c%1").arg(IDC_PROGRAM_ICON)))
            shown = picture->pixmap().toImage();
        if (auto* text = view->findChild<QLabel*>(QStringLiteral("c%1").arg(IDC_VERSION_ID))) version = text->text();
        auto* ok = view->findChild<QPushButton*>(QStringLiteral("c1"));
        ASSERT_NE(ok, nullptr);
        ok->click();
    });
    app.MainFrame()->OnCommand(ID_APP_ABOUT);
    EXPECT_EQ(shown, icon);
    EXPECT_EQ(version, QStringLiteral("VID:20110411"));
    SetDialogRunner(previous);
}

}  // namespace
