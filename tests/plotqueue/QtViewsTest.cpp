// The Qt views on the offscreen platform: controls and texts, the serial controls
// following the port, OK refused while the plain dialog refuses, and the main window's
// keys: Escape does not close, Enter ends at once, Delete asks.
#include "TestSupport.h"

#include "common/CaptionFit.h"
#include "common/FileDialogColumns.h"

#include "plotqueue/CommSetupDlg.h"
#include "plotqueue/DataDirDlg.h"
#include "plotqueue/QtSettingsDlg.h"
#include "plotqueue/QtSpindrelDlg.h"
#include "plotqueue/SpindrelStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QTreeView>

namespace {

// One QApplication for the whole program, made before the first test and destroyed
// before the program's static objects go.
class CAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override { m_pApp = std::make_unique<QApplication>(m_argc, m_argv); }
    void TearDown() override { m_pApp.reset(); }

private:
    int m_argc = 1;
    char m_name[24] = "plotqueue_widget_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_pApp;
};

[[maybe_unused]] ::testing::Environment* const g_appEnvironment =
    ::testing::AddGlobalTestEnvironment(new CAppEnvironment);

template <typename T>
T* Control(QWidget& parent, int id) {
    return parent.findChild<T*>(QStringLiteral("c%1").arg(id));
}

void Key(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// Forwards list changes to the view, as the program's own CQtSpindrelUi does.
class CViewUi : public CScriptUi {
public:
    void ListChanged() override {
        CScriptUi::ListChanged();
        if (m_pView) m_pView->RefreshRows();
    }
    CQtSpindrelDlg* m_pView = nullptr;
};

TEST(QtViews, CommSetupFollowsThePortAndRefusesWhatTheDriverCannotDo) {
    CTempRoot root;
    root.Make("Plotter.ini", "LPT2\n9600,8,0,0\n0,0,1\n" + root.Path() + "Plot/\n");
    CScriptUi ui;
    CCommSetupDlg dlg(root.Paths());
    CQtCommSetupDlg view(dlg, ui, nullptr);
    EXPECT_EQ(view.windowTitle(), QString::fromUtf8("通讯设置"));
    QComboBox* port = Control<QComboBox>(view, 1002);
    ASSERT_TRUE(port);
    EXPECT_EQ(port->count(), 16);
    EXPECT_EQ(port->currentText(), QStringLiteral("LPT2"));
    QComboBox* parity = Control<QComboBox>(view, 1006);
    ASSERT_TRUE(parity);
    EXPECT_EQ(parity->itemText(2), QString::fromUtf8("偶校验"));
    for (int id : {1004, 1005, 1006, 1007})
        EXPECT_FALSE(Control<QComboBox>(view, id)->isEnabled()) << id;
    for (int id : {1382, 1383, 1384}) EXPECT_FALSE(Control<QCheckBox>(view, id)->isEnabled()) << id;
    EXPECT_FALSE(Control<QLabel>(view, 1385)->isEnabled());

    port->setCurrentIndex(6);  // COM3
    EXPECT_TRUE(Control<QComboBox>(view, 1004)->isEnabled());
    EXPECT_TRUE(Control<QCheckBox>(view, 1382)->isEnabled());
    Control<QComboBox>(view, 1007)->setCurrentIndex(1);  // 1.5 stop bits
    view.accept();
    EXPECT_NE(view.result(), QDialog::Accepted);
    EXPECT_EQ(ui.m_messages.size(), 1u);
    Control<QComboBox>(view, 1007)->setCurrentIndex(2);
    Control<QCheckBox>(view, 1382)->setChecked(true);
    view.accept();
    EXPECT_EQ(view.result(), QDialog::Accepted);
    EXPECT_EQ(ReadWholeFile(root.Path() + "Plotter.ini"),
              "COM3\n9600,8,0,2\n1,0,1\n" + root.Path() + "Plot/\n");
}

TEST(QtViews, DataDirListsFoldersAndNeedsASelection) {
    CTempRoot root;
    root.Make("b/k", "");
    root.Make("A/k", "");
    CScriptUi ui;
    CDataDirDlg dlg(root.Paths(), root.Path() + "b/");
    CQtDataDirDlg view(dlg, ui, nullptr);
    QListWidget* list = Control<QListWidget>(view, 1020);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("A"));
    EXPECT_EQ(list->currentRow(), 1);
    list->clearSelection();
    view.accept();
    EXPECT_NE(view.result(), QDialog::Accepted);
    EXPECT_EQ(ui.m_messages.size(), 1u);
    list->item(0)->setSelected(true);
    view.accept();
    EXPECT_EQ(view.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_strFolder, root.Path() + "A/");
}

TEST(QtViews, MainWindowMenuAndKeys) {
    CTempRoot root;
    CViewUi ui;
    CSpindrelDlg dlg(root.Paths(), ui, QuickTimings());
    ui.m_pDlg = &dlg;
    CQtSpindrelDlg view(dlg, nullptr);
    ui.m_pView = &view;
    view.show();

    EXPECT_EQ(view.Command(ID_FILE_OPEN)->text(), QStringLiteral("Open(&O)...\tCtrl+O"));
    EXPECT_TRUE(view.Command(ID_FILE_OPEN)->shortcut().isEmpty());
    // The Chinese menu keeps the item's text as the queue has always shown it.
    EXPECT_EQ(view.Command(ID_DATA_DIR)->text(), QStringLiteral("Date Dir(&D)"));
    EXPECT_EQ(view.List()->headerItem()->text(0), QStringLiteral("File name"));
    EXPECT_EQ(view.List()->headerItem()->text(1), QStringLiteral("State"));

    root.Make("Plot/a.plt", "A");
    root.Make("Plot/b.plt", "B");
    dlg.OnTimer(CSpindrelDlg::IDT_SCAN);  // unconfigured: queued and kept
    ASSERT_EQ(view.List()->topLevelItemCount(), 2);
    EXPECT_EQ(view.List()->topLevelItem(0)->text(1), QString::fromUtf8("等待"));
    EXPECT_FALSE(view.Command(ID_FILE_DELETE)->isEnabled());

    Key(&view, Qt::Key_Escape);
    EXPECT_EQ(ui.m_nEnded, 0);
    EXPECT_TRUE(view.isVisible());

    view.List()->topLevelItem(1)->setSelected(true);
    EXPECT_TRUE(view.Command(ID_FILE_DELETE)->isEnabled());
    ui.m_answers = {CSpindrelUi::AnswerNo};
    Key(view.List(), Qt::Key_Delete);
    EXPECT_EQ(ui.m_messages.back().m_strText, LoadSpindrelString(IDS_DELETE_QUESTION));
    EXPECT_EQ(view.List()->topLevelItemCount(), 2);

    Key(&view, Qt::Key_Return);
    EXPECT_EQ(ui.m_nEnded, CSpindrelUi::AnswerOk);
    EXPECT_EQ(std::count_if(ui.m_messages.begin(), ui.m_messages.end(), [](const CShownMessage& m) {
                  return m.m_strText == LoadSpindrelString(IDS_EXIT_QUESTION);
              }), 0);
    dlg.OnDestroy();
}

// In both languages every caption of the main window and the two settings
// dialogs is whole, the English menus, labels and buttons underline a letter of
// their words and the Chinese window keeps its keys in brackets.
TEST(QtViews, CaptionsWholeAndMenuKeysInBothLanguages) {
    CTempRoot root;
    for (const bool chinese : {false, true}) {
        SCOPED_TRACE(chinese ? "Chinese" : "English");
        SetSpindrelChinese(chinese);
        CViewUi ui;
        CSpindrelDlg dlg(root.Paths(), ui, QuickTimings());
        ui.m_pDlg = &dlg;
        CQtSpindrelDlg view(dlg, nullptr);
        ui.m_pView = &view;
        CScriptUi settingsUi;
        CCommSetupDlg comm(root.Paths());
        CQtCommSetupDlg commView(comm, settingsUi, nullptr);
        CDataDirDlg dir(root.Paths(), root.Path());
        CQtDataDirDlg dirView(dir, settingsUi, nullptr);
        for (QDialog* window : std::initializer_list<QDialog*>{&view, &commView, &dirView}) {
            window->show();
            QApplication::processEvents();
            // A dialog as narrow as the user can make it; the main window as
            // it opens (its list takes any width).
            if (window != &view) window->resize(window->minimumSize());
            QApplication::processEvents();
            for (const std::string& cut : CutCaptions(*window, SpindrelTitleWidth)) ADD_FAILURE() << cut;
            // The dialogs' labels and buttons follow the menus' convention.
            for (QWidget* w : window->findChildren<QWidget*>()) {
                QString text;
                if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
                if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
                if (!text.isEmpty()) {
                    EXPECT_EQ(EndsInBracketedKey(text), chinese && text != QStringLiteral("DTR/DSR") &&
                                                            text != QStringLiteral("RTS/CTS") &&
                                                            text != QStringLiteral("XON/XOFF"))
                        << text.toStdString();
                }
            }
            window->hide();
        }
        std::vector<QString> texts;
        for (QMenu* menu : view.findChildren<QMenu*>()) {
            texts.push_back(menu->title());
            CollectMenuTexts(*menu, &texts);
        }
        ASSERT_GE(texts.size(), 10u);
        for (const QString& text : texts) {
            if (!text.isEmpty()) {
                EXPECT_EQ(EndsInBracketedKey(text), chinese) << text.toStdString();
            }
        }
        EXPECT_EQ(view.Command(ID_DATA_DIR)->text(), chinese ? QStringLiteral("Date Dir(&D)") : QStringLiteral("&Data Dir"));
    }
    SetSpindrelChinese(true);
}

TEST(QtViews, MainWindowSendsThroughItsEventLoop) {
    CTempRoot root;
    root.Make("Plotter.ini", "COM1\n9600,8,0,0\n0,0,0\n");
    const std::string content(3000, 'Q');
    const std::string path = root.Make("Plot/a.plt", content);
    auto port = std::make_shared<CRecordingPort::CShared>();
    CViewUi ui;
    CSpindrelDlg dlg(root.Paths(), ui, QuickTimings());
    dlg.SetPortOpener([&](const std::string&, const CSerialSettings&) {
        CPortOpenResult result;
        result.m_eStatus = CPortOpenResult::Opened;
        result.m_pPort = std::make_unique<CRecordingPort>(port);
        return result;
    });
    ui.m_pDlg = &dlg;
    CQtSpindrelDlg view(dlg, nullptr);
    ui.m_pView = &view;
    // The timer scans and starts the send; the sender's messages arrive as events.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (FileExists(path) && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(port->m_strData, content);
    EXPECT_EQ(view.List()->topLevelItemCount(), 0);
    EXPECT_TRUE(ui.m_messages.empty());
    dlg.OnDestroy();
}

// A second start of the queue brings its window to the front, then the box
// or dialog it has open in front of that.
TEST(QtViews, ActivationBringsTheOpenPopUpToTheFront) {
    CTempRoot root;
    root.Make("Plotter.ini", "COM1\n9600,8,0,0\n0,0,0\n");
    CViewUi ui;
    CSpindrelDlg dlg(root.Paths(), ui, QuickTimings());
    ui.m_pDlg = &dlg;
    CQtSpindrelDlg view(dlg, nullptr);
    ui.m_pView = &view;
    CQtSpindrelUi shown;
    shown.SetWindow(&view);
    view.show();
    QDialog popup(&view);
    popup.open();
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    ASSERT_NE(QApplication::activeWindow(), &popup);
    shown.Activate();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (QApplication::activeWindow() != &popup && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(QApplication::activeWindow(), &popup);
    popup.reject();
    dlg.OnDestroy();
}

// File > Open of the queue: the file dialog shows its size, type and date
// columns as wide as their titles and the plot files of the data root (a
// long name beside them), the name column keeping room, also after the
// last dialog had them narrowed (the dialog brings back its last columns);
// what is chosen is what the queue gets.
TEST(QtViews, TheOpenDialogShowsSizeTypeAndDateWhole) {
    CTempRoot root;
    const std::string longName = root.Make(std::string(60, 'n') + ".plt", std::string(123456, 'x'));
    root.Make("a.plt", "IN;");
    root.Make("b.plt", "IN;PU;");
    // Runs File > Open's dialog, handing it to the answer once it is up.
    const auto choose = [&](const std::function<void(QFileDialog*)>& answer) {
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                    watch.stop();
                    answer(dialog);
                    return;
                }
        });
        watch.start();
        CQtSpindrelUi ui;
        return ui.ChooseFilesToOpen(root.Path());
    };
    // The user narrows the detail columns and cancels.
    choose([](QFileDialog* dialog) {
        QDeadlineTimer patience(10000);
        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        while (tree && tree->model()->rowCount(tree->rootIndex()) < 3 && !patience.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (tree)
            for (int column = 1; column < tree->header()->count(); ++column) tree->header()->resizeSection(column, 12);
        static_cast<QDialog*>(dialog)->reject();
    });
    bool ok = false;
    std::string why = "no dialog";
    const std::vector<std::string> chosen = choose([&](QFileDialog* dialog) {
        // The folder's entries come from the model's thread.
        QDeadlineTimer patience(10000);
        while (!(ok = FileDialogColumnsWhole(dialog, &why)) && !patience.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        // The choice is typed into the name box, as a user would.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name) name->setText(QString::fromStdString(std::filesystem::path(longName).filename().string()));
        static_cast<QDialog*>(dialog)->accept();
        // A dialog that takes no choice must not hold the test.
        if (dialog->isVisible()) static_cast<QDialog*>(dialog)->reject();
    });
    EXPECT_TRUE(ok) << why;
    EXPECT_EQ(chosen, std::vector<std::string>{longName});
}

}  // namespace
