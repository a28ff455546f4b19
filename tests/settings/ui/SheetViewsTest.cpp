// The settings sheets on Qt's offscreen platform as the program shows them:
// the sheet's own tab bar making pages on first show and keeping a tab whose
// page refuses its values, Apply following the unit page's mark, the colour
// sheet's owner-drawn lists and the theme name dialog. Each view is saved as
// a PNG to $VL_SCREENSHOT_DIR when that is set.
#include "settings/ui/SettingsTestSupport.h"

#include "common/FileWriters.h"
#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "platform/FolderBrowser.h"
#include "platform/QtDialogRunner.h"
#include "platform/QtFolderBrowser.h"
#include "platform/QtFontDialog.h"
#include "platform/RecordingReporter.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/ConfigFile.h"
#include "settings/SettingsPassword.h"
#include "settings/ui/ColorPages.h"
#include "settings/ui/DigitizerDialogs.h"
#include "settings/ui/SelectFontDlg.h"
#include "settings/ui/SettingsViews.h"
#include "settings/ui/SystemSetupSheet.h"
#include "widgets/OwnerDrawListView.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QCheckBox>
#include <QDialog>
#include <QFontDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr int kSetupTabCount = 7;

void SaveShot(QWidget* view, const char* name) {
    const char* folder = std::getenv("VL_SCREENSHOT_DIR");
    if (!folder || !*folder) return;
    view->grab().save(QString::fromUtf8(folder) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

class SheetViewsTest : public SettingsDataRootTest {
protected:
    void SetUp() override {
        SettingsDataRootTest::SetUp();
        EnsureQtApplication();
        RegisterSettingsViews();
        m_previous = SetDialogRunner(&m_runner);
    }
    void TearDown() override {
        SetDialogRunner(m_previous);
        SettingsDataRootTest::TearDown();
    }
    CQtDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
    CRecordingSettingsFrame m_frame;
};

TEST_F(SheetViewsTest, TheSetupSheetMakesPagesOnFirstShowAndKeepsARefusingTab) {
    CRecordingReporter reporter;
    WhenModal([&](QWidget* view) {
        auto* tabs = view->findChild<QTabBar*>(QStringLiteral("SheetTabs"));
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->count(), kSetupTabCount);
        EXPECT_EQ(tabs->tabText(0), QStringLiteral("界面设置"));
        EXPECT_EQ(view->windowTitle(), QStringLiteral("系统设置"));
        // The unit page does not exist before its tab is shown.
        EXPECT_EQ(view->findChild<QRadioButton*>(QStringLiteral("c2080")), nullptr);
        auto* apply = DialogControl<QPushButton>(view, ID_APPLY_NOW);
        EXPECT_FALSE(apply->isEnabled());
        SaveShot(view, "setup-sheet-interface");
        // A screen width out of range keeps the tab.
        auto* width = DialogControl<QLineEdit>(view, 2226);
        width->setText(QStringLiteral("0"));
        tabs->setCurrentIndex(1);
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_EQ(reporter.Count(), 1u);
        width->setText(QStringLiteral("400"));
        tabs->setCurrentIndex(1);
        EXPECT_EQ(tabs->currentIndex(), 1);
        auto* inch = DialogControl<QRadioButton>(view, 2083);
        inch->click();
        EXPECT_TRUE(apply->isEnabled());
        SaveShot(view, "setup-sheet-unit");
        DialogControl<QPushButton>(view, IDOK)->click();
    });
    RunSystemSetup(&m_frame);
    EXPECT_EQ(g_LengthUnit, 1);
    EXPECT_EQ(g_LengthPrecision, 100);
    EXPECT_DOUBLE_EQ(g_ScreenWidthMM, 400.0);
}

// The pages of tabs 3 to 7 as the sheet shows them: each tab's text, one of
// its controls in its stored state, and a screenshot.
TEST_F(SheetViewsTest, TheFurtherPagesShowInTheirTabs) {
    WhenModal([&](QWidget* view) {
        auto* tabs = view->findChild<QTabBar*>(QStringLiteral("SheetTabs"));
        ASSERT_NE(tabs, nullptr);
        const struct {
            const char* tab;
            int control;
            const char* shot;
        } pages[] = {{"缺省参数", 2190, "setup-sheet-defaults"},
                     {"打印绘图", 2367, "setup-sheet-print-plot"},
                     {"自动备份", 2229, "setup-sheet-autosave"},
                     {"开关设置", 2453, "setup-sheet-switches"},
                     {"布纹设置", 2262, "setup-sheet-grainline"}};
        for (int i = 0; i < int(std::size(pages)); ++i) {
            SCOPED_TRACE(pages[i].tab);
            EXPECT_EQ(tabs->tabText(2 + i), QString::fromUtf8(pages[i].tab));
            tabs->setCurrentIndex(2 + i);
            EXPECT_EQ(tabs->currentIndex(), 2 + i);
            ASSERT_NE(view->findChild<QWidget*>(QStringLiteral("c%1").arg(pages[i].control)), nullptr);
            SaveShot(view, pages[i].shot);
        }
        EXPECT_EQ(DialogControl<QLineEdit>(view, 2190)->text(), QStringLiteral("3.5"));
        EXPECT_EQ(DialogControl<QLineEdit>(view, 2367)->text(), QStringLiteral("3"));
        EXPECT_TRUE(DialogControl<QRadioButton>(view, 2343)->isChecked());
        EXPECT_FALSE(DialogControl<QPushButton>(view, 2242)->isEnabled());
        // The grain-line page shows pictures, not texts, beside its two lengths
        // and above its two templates (the texts stay as tool tips), and its
        // code buttons are picture buttons named "M1" and "M2".
        int pictures = 0;
        for (QLabel* label : DialogControl<QPlainTextEdit>(view, 2262)->parentWidget()->findChildren<QLabel*>())
            if (!label->pixmap(Qt::ReturnByValue).isNull() && !label->toolTip().isEmpty()) {
                ++pictures;
                EXPECT_TRUE(label->text().isEmpty());
            }
        EXPECT_EQ(pictures, 4);
        for (const auto& [id, name] : {std::pair{2263, "M1"}, std::pair{2265, "M2"}}) {
            auto* button = DialogControl<QPushButton>(view, id);
            EXPECT_TRUE(button->text().isEmpty()) << name;
            EXPECT_FALSE(button->icon().isNull()) << name;
            EXPECT_EQ(button->accessibleName(), QString::fromLatin1(name));
        }
        // The code buttons show their faces: up, focused when Tab comes to
        // "M1" from the arrowhead box, pressed while the mouse holds it down.
        auto* m1 = DialogControl<QPushButton>(view, 2263);
        const auto shows = [](QPushButton* button, ECodeButtonFace face) {
            return button->grab().toImage().convertToFormat(QImage::Format_RGB32) ==
                   CodeButtonFace(face).toImage().convertToFormat(QImage::Format_RGB32);
        };
        EXPECT_TRUE(shows(m1, ECodeButtonFace::Up));
        EXPECT_TRUE(shows(DialogControl<QPushButton>(view, 2265), ECodeButtonFace::Up));
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view));
        auto* arrowSize = DialogControl<QLineEdit>(view, 2401);
        QTest::mouseClick(arrowSize, Qt::LeftButton);
        QTest::keyClick(arrowSize, Qt::Key_Tab);
        ASSERT_TRUE(m1->hasFocus());
        EXPECT_TRUE(shows(m1, ECodeButtonFace::Focused));
        QTest::mousePress(m1, Qt::LeftButton);
        EXPECT_TRUE(shows(m1, ECodeButtonFace::Pressed));
        // Released off the button: no click, the focused face again.
        QTest::mouseRelease(m1, Qt::LeftButton, {}, QPoint(-5, -5));
        EXPECT_TRUE(shows(m1, ECodeButtonFace::Focused));
        // "M1" opens the information window beside itself, a child of the
        // sheet (the modal sheet does not block it), its boxes from "&P".
        m1->click();
        QDialog* info = nullptr;
        for (QDialog* d : view->findChildren<QDialog*>())
            if (d->windowTitle() == QStringLiteral("布纹线信息")) info = d;
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->isVisible());
        EXPECT_TRUE(info->isWindow());
        EXPECT_EQ(info->pos(), m1->mapToGlobal(QPoint(m1->width(), 0)));
        EXPECT_TRUE(DialogControl<QCheckBox>(info, 24036)->isChecked());
        EXPECT_FALSE(DialogControl<QCheckBox>(info, 24039)->isChecked());
        DialogControl<QCheckBox>(info, 24039)->click();
        EXPECT_EQ(DialogControl<QPlainTextEdit>(view, 2262)->toPlainText(), QStringLiteral("&S&P"));  // at the caret: the start
        SaveShot(info, "grainline-info");
        SaveShot(view, "setup-sheet-grainline-info");
        DialogControl<QPushButton>(view, IDCANCEL)->click();
    });
    RunSystemSetup(&m_frame);
}

// The password dialogs mask their entry; the lock dialog takes at most ten
// characters. The folder browser opens on its initial folder with the status
// line. The digitizer dialogs show their settings; the settings dialog's
// grid boxes follow each other as typed.
TEST_F(SheetViewsTest, TheSmallDialogsOfTheSettings) {
    RegisterFolderBrowserView();
    WhenModal([&](QWidget* view) {
        auto* entry = DialogControl<QLineEdit>(view, CPasswordDlg::IDC_ENTRY);
        EXPECT_EQ(entry->echoMode(), QLineEdit::Password);
        EXPECT_EQ(entry->maxLength(), 10);
        EXPECT_EQ(view->windowTitle(), QStringLiteral("密码"));
        SaveShot(view, "lock-password");
        DialogControl<QPushButton>(view, IDCANCEL)->click();
    });
    CPasswordDlg lock;
    EXPECT_EQ(lock.DoModal(), IDCANCEL);
    std::filesystem::create_directories(m_root + "chosen");
    WhenModal([&](QWidget* view) {
        auto* status = DialogControl<QLabel>(view, CFolderBrowser::IDC_STATUS);
        EXPECT_EQ(status->text(), QString::fromStdString(CFolderBrowser::StatusText(m_root + "chosen/")));
        SaveShot(view, "folder-browser");
        DialogControl<QPushButton>(view, IDOK)->click();
    });
    CFolderBrowser browser(m_root + "chosen/");
    EXPECT_EQ(browser.DoModal(), IDOK);
    EXPECT_EQ(WithTrailingSlash(browser.GetPath()), m_root + "chosen/");
    WhenModal([&](QWidget* view) {
        EXPECT_EQ(DialogControl<QComboBox>(view, CDigitizerCommDlg::kBaud)->currentText(), QStringLiteral("9600"));
        EXPECT_EQ(DialogControl<QComboBox>(view, CDigitizerCommDlg::kParity)->currentText(), QStringLiteral("Even"));
        SaveShot(view, "digitizer-communication");
        DialogControl<QPushButton>(view, IDCANCEL)->click();
    });
    CDigitizerCommDlg comm;
    EXPECT_EQ(comm.DoModal(), IDCANCEL);
    WhenModal([&](QWidget* view) {
        EXPECT_EQ(DialogControl<QLineEdit>(view, CDigitizerCalibrateDlg::kHorizontal)->text(),
                  QStringLiteral("1000.00"));
        SaveShot(view, "digitizer-calibration");
        DialogControl<QPushButton>(view, IDCANCEL)->click();
    });
    CDigitizerCalibrateDlg calibrate;
    EXPECT_EQ(calibrate.DoModal(), IDCANCEL);
    WhenModal([&](QWidget* view) {
        EXPECT_EQ(view->windowTitle(), QStringLiteral("数化板设置"));
        EXPECT_EQ(DialogControl<QComboBox>(view, CDigitizerSetupDlg::kModel)->currentText(),
                  QStringLiteral("Varnolith A0 16_Key(0123..)"));
        EXPECT_EQ(DialogControl<QComboBox>(view, CDigitizerSetupDlg::kFunction)->currentText(), QStringLiteral("放码转折点"));
        TypeInto(DialogControl<QLineEdit>(view, CDigitizerSetupDlg::kColumns), QStringLiteral("10"));
        EXPECT_EQ(DialogControl<QLineEdit>(view, CDigitizerSetupDlg::kRows)->text(), QStringLiteral("16"));
        SaveShot(view, "digitizer-settings");
        DialogControl<QPushButton>(view, IDCANCEL)->click();
    });
    CDigitizerSetupDlg setup;
    EXPECT_EQ(setup.DoModal(), IDCANCEL);
}

// The font dialog: the list, the unit following the selection, a typed
// height stored on OK; "设置字体" opens the platform's font dialog.
TEST_F(SheetViewsTest, TheFontDialog) {
    RegisterFontDialogView();
    CRecordingReporter reporter;
    WhenModal([&](QWidget* view) {
        EXPECT_EQ(reporter.Count(), 0u);
        EXPECT_EQ(view->windowTitle(), QStringLiteral("选择字体"));
        auto* list = DialogControl<QListWidget>(view, CSelectFontDlg::kList);
        EXPECT_EQ(list->count(), CSelectFontDlg::kFontCount);
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_EQ(DialogControl<QLabel>(view, CSelectFontDlg::kUnit)->text(), QStringLiteral("像素"));
        EXPECT_EQ(DialogControl<QLineEdit>(view, CSelectFontDlg::kHeight)->text(), QStringLiteral("12"));
        SaveShot(view, "font-dialog");
        list->setCurrentRow(3);
        EXPECT_EQ(DialogControl<QLabel>(view, CSelectFontDlg::kUnit)->text(), QStringLiteral("mm"));
        EXPECT_EQ(reporter.Count(), 0u);
        TypeInto(DialogControl<QLineEdit>(view, CSelectFontDlg::kHeight), QStringLiteral("4.5"));
        EXPECT_EQ(reporter.Count(), 0u);
        WhenModal([](QWidget* chooserView) {
            EXPECT_NE(chooserView->findChild<QFontDialog*>(), nullptr);
            SaveShot(chooserView, "font-dialog-platform");
            DialogControl<QPushButton>(chooserView, IDCANCEL)->click();
        });
        DialogControl<QPushButton>(view, CSelectFontDlg::kChoose)->click();
        EXPECT_EQ(DialogControl<QLineEdit>(view, CSelectFontDlg::kHeight)->text(), QStringLiteral("4.5"));
        DialogControl<QPushButton>(view, IDOK)->click();
    });
    EXPECT_EQ(RunSelectFont(&m_frame), IDOK);
    EXPECT_EQ(g_GrainLineFont.lfHeight, 45000);
}

// Enter in a page's control presses the sheet's OK.
TEST_F(SheetViewsTest, EnterInAPagePressesOk) {
    WhenModal([&](QWidget* view) {
        auto* languages = DialogControl<QComboBox>(view, 2469);
        languages->setCurrentIndex(2);
        languages->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(languages, &enter);
    });
    RunSystemSetup(&m_frame);
    EXPECT_EQ(g_LanguageIndex, 2);
    EXPECT_EQ(std::count(m_frame.m_calls.begin(), m_frame.m_calls.end(), "language"), 1);
}

TEST_F(SheetViewsTest, TheColourSheetAndTheThemeNameDialog) {
    WhenModal([&](QWidget* view) {
        auto* tabs = view->findChild<QTabBar*>(QStringLiteral("SheetTabs"));
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->count(), 3);
        tabs->setCurrentIndex(2);
        QWidget* page = view->findChild<QStackedWidget*>()->currentWidget();
        auto* items = DialogControl<CQtOwnerDrawList>(page, IDC_COLOR_ITEMS);
        auto* palette = DialogControl<CQtOwnerDrawList>(page, IDC_COLOR_PALETTE);
        EXPECT_EQ(items->count(), 21);
        EXPECT_EQ(palette->count(), 64);
        // Palette entries lie in columns of 20 x 20 cells.
        EXPECT_EQ(palette->visualItemRect(palette->item(0)).size(), QSize(20, 20));
        items->setCurrentRow(0);
        palette->setCurrentRow(5);
        EXPECT_TRUE(DialogControl<QPushButton>(view, ID_APPLY_NOW)->isEnabled());
        SaveShot(view, "colour-sheet-view");
        DialogControl<QPushButton>(view, IDCANCEL)->click();
    });
    CColorPropertySheet sheet(&m_frame);
    sheet.DoModal();
    EXPECT_EQ(g_ViewBackColor, 0xFFFFFFu);

    WhenModal([&](QWidget* view) {
        EXPECT_EQ(view->windowTitle(), QStringLiteral("主题名"));
        SaveShot(view, "theme-name");
        DialogControl<QLineEdit>(view, IDC_THEME_NAME)->setText(QStringLiteral("车间"));
        DialogControl<QPushButton>(view, IDOK)->click();
    });
    CThemeNameDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strName, "车间");
}

}  // namespace

namespace {

// Writes, into the data root given to --write-files, a "config.dat" and the
// "Custombar.dat" that the interface page writes for a theme "车间" whose view background is RGB(200, 230, 255), for
// scripts/demo/theme-demo.sh to start the program on.
VL_FILE_WRITER_F(SheetViewsTest, WritesTheThemeDemoFiles) {
    const char* root = dir;
    SetDataRootOverride(std::string(root) + "/");
    std::filesystem::create_directories(std::string(root) + "/data");
    ASSERT_TRUE(WriteConfigFile(DataFilePath("data", "config.dat"), nullptr));
    g_LineColorPalette[63] = RGB(200, 230, 255);
    CScriptDialogRunner script;
    script.ExpectDialog<CSystemSetupSheet>(CPropertySheet::kSheetDialogId, [&](CSystemSetupSheet& sheet) {
        script.ExpectDialog<CThemeNameDlg>(IDD_THEME_NAME, [](CThemeNameDlg& dlg) {
            dlg.m_strName = "车间";
            dlg.OnOK();
        });
        sheet.m_pageInterface.OnSaveThemeAs();
        script.ExpectDialog<CUIColorPropertySheet>(CPropertySheet::kSheetDialogId, [](CUIColorPropertySheet& colors) {
            colors.SetActivePage(1);
            colors.m_pageView.m_nItem = 0;
            colors.m_pageView.m_nPalette = 63;
            colors.m_pageView.OnSelChangePalette();
            colors.OnOK();
        });
        sheet.m_pageInterface.OnThemeColors();
        sheet.OnOK();
    });
    RunSystemSetup(&m_frame);
    EXPECT_TRUE(script.Problems().empty());
    EXPECT_EQ(g_ViewBackColor, RGB(200, 230, 255));
    SetDataRootOverride(m_root);
}

}  // namespace
