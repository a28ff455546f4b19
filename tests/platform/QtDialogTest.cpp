// The Qt backends of the message reporter and the dialog runner, driven on the
// offscreen platform: a timer finds the modal window and works it as a user.
#include "common/QtModal.h"
#include "platform/QtDialogRunner.h"
#include "platform/QtMessageReporter.h"
#include "platform/RecordingReporter.h"
#include "platform/ResourceStrings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <QWindow>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

constexpr UINT IDD_TEST = 900;
constexpr UINT IDD_UNKNOWN = 901;
constexpr int IDC_NAME = 1001;
constexpr int IDC_WIDTH = 1002;
constexpr int IDC_BOTH_SIDES = 1004;
constexpr int IDC_KIND = 1005;
constexpr int IDC_NOT_IN_VIEW = 1006;


void PressEscape(QWidget* w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

template <class T>
T* Control(QWidget* view, int id) {
    T* w = view->findChild<T*>(QStringLiteral("c%1").arg(id));
    EXPECT_NE(w, nullptr) << "control " << id;
    return w;
}

class CTestDlg : public CDialog {
public:
    CTestDlg(UINT id = IDD_TEST) : CDialog(id) {}
    std::string m_strName = "front";
    int m_nWidth = 10;
    int m_bBothSides = 0;
    int m_nKind = 1;
    int m_nHidden = 77;

    BOOL OnInitDialog() override {
        for (const char* k : {"none", "straight", "curved"}) GetSite()->AddString(IDC_KIND, k);
        const BOOL done = CDialog::OnInitDialog();
        if (m_nFocusId) GetSite()->SetFocus(m_nFocusId, m_bFocusSelects);
        return done;
    }
    int m_nFocusId = 0;  // 0: the dialog leaves the focus to the view
    bool m_bFocusSelects = true;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_NAME, m_strName);
        DDX_Text(pDX, IDC_WIDTH, m_nWidth);
        DDX_Check(pDX, IDC_BOTH_SIDES, m_bBothSides);
        DDX_CBIndex(pDX, IDC_KIND, m_nKind);
        DDX_Text(pDX, IDC_NOT_IN_VIEW, m_nHidden);
    }
};

class QtDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = SetDialogRunner(&m_runner);
        CQtDialogRunner::RegisterView(IDD_TEST, [](QDialog& view, CDialog&) {
            view.setWindowTitle(QStringLiteral("偏移"));
            auto* layout = new QVBoxLayout(&view);
            auto add = [&](QWidget* w, int id) {
                w->setObjectName(QStringLiteral("c%1").arg(id));
                layout->addWidget(w);
            };
            add(new QLineEdit, IDC_NAME);
            add(new QLineEdit, IDC_WIDTH);
            add(new QCheckBox(QStringLiteral("both sides")), IDC_BOTH_SIDES);
            add(new QComboBox, IDC_KIND);
            add(new QPushButton(QStringLiteral("OK")), IDOK);
            add(new QPushButton(QStringLiteral("Cancel")), IDCANCEL);
        });
    }
    void TearDown() override { SetDialogRunner(m_previous); }

    CQtDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
};

}  // namespace

TEST_F(QtDialogTest, OkTakesTheControlsIntoTheMembers) {
    WhenModal([](QWidget* view) {
        EXPECT_EQ(view->windowTitle(), QStringLiteral("偏移"));
        EXPECT_EQ(Control<QLineEdit>(view, IDC_NAME)->text(), QStringLiteral("front"));
        EXPECT_EQ(Control<QComboBox>(view, IDC_KIND)->currentIndex(), 1);
        Control<QLineEdit>(view, IDC_NAME)->setText(QStringLiteral("后片"));
        Control<QLineEdit>(view, IDC_WIDTH)->setText(QStringLiteral("25"));
        Control<QCheckBox>(view, IDC_BOTH_SIDES)->setChecked(true);
        Control<QComboBox>(view, IDC_KIND)->setCurrentIndex(2);
        Control<QPushButton>(view, IDOK)->click();
    });
    CTestDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strName, "后片");
    EXPECT_EQ(dlg.m_nWidth, 25);
    EXPECT_EQ(dlg.m_bBothSides, 1);
    EXPECT_EQ(dlg.m_nKind, 2);
    EXPECT_EQ(dlg.m_nHidden, 77);  // no control for it in the view
    EXPECT_EQ(dlg.GetSite(), nullptr);
}

TEST_F(QtDialogTest, BadInputKeepsTheDialogOpenAndCancelLeavesTheMembers) {
    const CStringTable texts{{46200, "请输入一个整数。"}};
    CStringSourceScope language(&texts);
    CRecordingReporter reporter;
    WhenModal([&](QWidget* view) {
        Control<QLineEdit>(view, IDC_NAME)->setText(QStringLiteral("changed"));
        Control<QLineEdit>(view, IDC_WIDTH)->setText(QStringLiteral("wide"));
        Control<QPushButton>(view, IDOK)->click();
        EXPECT_TRUE(view->isVisible());
        EXPECT_EQ(reporter.Count(), 1u);
        PressEscape(view);
    });
    CTestDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The exchange stopped at the bad field; Cancel took nothing further.
    EXPECT_EQ(dlg.m_nWidth, 10);
    EXPECT_EQ(reporter.Last().text, "请输入一个整数。");
}

// Digits typed as the dialog opens replace the value its focused field shows
// ("24" over "10" is 24, not 1024), whichever field the dialog focused.
TEST_F(QtDialogTest, KeysTypedAtOpeningReplaceTheFocusedValue) {
    struct Case {
        int focus;
        bool selects;
        const char* name;
        int width;
    } const cases[] = {
        {0, true, "24", 10},
        {IDC_WIDTH, true, "front", 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus * 10 + c.selects);
        WhenModal([](QWidget* view) {
            // Where the keys go once the window is active.
            QWidget* focused = view->focusWidget();
            if (!focused) {
                ADD_FAILURE() << "no field takes the keys";
                return PressEscape(view);
            }
            for (const char* key : {"2", "4"}) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_2 + (key[0] - '2'), Qt::NoModifier, QString::fromLatin1(key));
                QApplication::sendEvent(focused, &press);
            }
            Control<QPushButton>(view, IDOK)->click();
        });
        CTestDlg dlg;
        dlg.m_nFocusId = c.focus;
        dlg.m_bFocusSelects = c.selects;
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_strName, c.name);
        EXPECT_EQ(dlg.m_nWidth, c.width);
    }
}

// A dialog opened while no window is active (the main window lost the focus
// to a closing window, or the window manager keeps it elsewhere), and a
// modeless window of no dialog, stand over the main window: a window of its
// own goes behind the main window at the next click there. A modeless window
// outlives its owner's end without harm.
TEST_F(QtDialogTest, DialogsAndModelessWindowsStandOverTheMainWindow) {
    auto main = std::make_unique<QMainWindow>();
    main->show();
    QApplication::processEvents();
    QApplication::setActiveWindow(nullptr);
    WhenModal([&](QWidget* view) {
        EXPECT_EQ(view->parentWidget(), main.get());
        ASSERT_NE(view->windowHandle(), nullptr);
        EXPECT_EQ(view->windowHandle()->transientParent(), main->windowHandle());
        PressEscape(view);
    });
    CTestDlg modal;
    EXPECT_EQ(modal.DoModal(), IDCANCEL);

    CTestDlg modeless;
    ASSERT_EQ(modeless.CreateModeless(), 1);
    QApplication::processEvents();
    QDialog* view = CQtDialogRunner::ModelessView(modeless);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget(), main.get());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), view);
    main.reset();
    modeless.DestroyWindow();
    QApplication::processEvents();
}

TEST_F(QtDialogTest, DialogWithoutViewDoesNotRun) {
    CTestDlg dlg(IDD_UNKNOWN);
    EXPECT_FALSE(CQtDialogRunner::HasView(IDD_UNKNOWN));
    EXPECT_EQ(dlg.DoModal(), -1);
}

TEST(QtMessageReporterTest, ButtonsIconAndAnswer) {
    CQtMessageReporter reporter;
    struct Case {
        const char* name;
        UINT flags;
        QMessageBox::Icon icon;
        QMessageBox::StandardButton press;
        int answer;
    };
    const Case cases[] = {
        {"yes/no, No pressed", MB_YESNO | MB_ICONQUESTION, QMessageBox::Question, QMessageBox::No, IDNO},
        {"ok/cancel, OK pressed", MB_OKCANCEL | MB_ICONWARNING, QMessageBox::Warning, QMessageBox::Ok, IDOK},
        {"yes/no/cancel, Escape", MB_YESNOCANCEL | MB_ICONERROR, QMessageBox::Critical, QMessageBox::NoButton,
         IDCANCEL},
        {"default button", MB_YESNO | MB_DEFBUTTON2, QMessageBox::NoIcon, QMessageBox::Default, IDNO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WhenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("纸样"));
            EXPECT_EQ(box->text(), QStringLiteral("是否翻转该纸样?"));
            EXPECT_EQ(box->icon(), c.icon);
            if (c.press == QMessageBox::NoButton) PressEscape(box);
            else if (c.press == QMessageBox::Default) box->defaultButton()->click();
            else box->button(c.press)->click();
        });
        EXPECT_EQ(reporter.MessageBox("是否翻转该纸样?", "纸样", c.flags), c.answer);
    }
}

TEST(QtMessageReporterTest, BoxFromAWorkerThreadIsShownByTheUiThread) {
    CQtMessageReporter reporter;
    std::atomic<int> answer{0};
    std::atomic<bool> done{false};
    WhenModal([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->thread(), QApplication::instance()->thread());
        box->button(QMessageBox::Yes)->click();
    });
    std::thread worker([&] {
        answer = reporter.MessageBox("from the worker", "Varnolith", MB_YESNO);
        done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_EQ(answer.load(), IDYES);
}

// A label with a mnemonic takes the next control that takes the focus as its
// buddy (Qt then shows the underlined letter instead of the "&" and Alt with
// the letter goes there); a label without one, or with its buddy, is left.
TEST(QtLabelBuddyTest, ALabelWithAMnemonicTakesTheNextControl) {
    QDialog view;
    auto* layout = new QVBoxLayout(&view);
    auto* text = new QLabel(QStringLiteral("&Text"), &view);
    auto* decoration = new QLabel(QStringLiteral("note"), &view);
    auto* edit = new QLineEdit(&view);
    auto* plain = new QLabel(QStringLiteral("Width"), &view);
    auto* width = new QLineEdit(&view);
    auto* literal = new QLabel(QStringLiteral("Fish && chips"), &view);
    auto* chinese = new QLabel(QString::fromUtf8("款式名(&T)"), &view);
    auto* name = new QLineEdit(&view);
    auto* kept = new QLabel(QStringLiteral("&Kind"), &view);
    kept->setBuddy(width);
    for (QWidget* w : std::initializer_list<QWidget*>{text, decoration, edit, plain, width, literal, chinese, name, kept})
        layout->addWidget(w);
    AttachLabelBuddies(view);
    EXPECT_EQ(text->buddy(), edit);
    EXPECT_EQ(decoration->buddy(), nullptr);
    EXPECT_EQ(plain->buddy(), nullptr);
    EXPECT_EQ(literal->buddy(), nullptr);
    EXPECT_EQ(chinese->buddy(), name);
    EXPECT_EQ(kept->buddy(), width);
}

// The field a label names is the one laid out after it, whatever order the
// controls were made in: a form's row label (made by the form after its
// field) takes its own row's field, a grid's label the next cell of its row,
// never the next control made.
TEST(QtLabelBuddyTest, ALabelTakesTheFieldLaidOutAfterItNotTheNextOneMade) {
    QDialog view;
    auto* layout = new QVBoxLayout(&view);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    auto* heightRow = new QHBoxLayout;
    auto* height = new QLineEdit(&view);
    heightRow->addWidget(height);
    heightRow->addWidget(new QLabel(QStringLiteral("mm"), &view));
    form->addRow(QStringLiteral("&Height"), heightRow);
    auto* angle = new QLineEdit(&view);
    auto* angleRow = new QHBoxLayout;
    angleRow->addWidget(angle);
    form->addRow(QStringLiteral("&Angle"), angleRow);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    auto* width = new QLineEdit(&view);
    auto* widthLabel = new QLabel(QStringLiteral("&Width"), &view);
    auto* depth = new QLineEdit(&view);
    auto* depthLabel = new QLabel(QStringLiteral("&Depth"), &view);
    grid->addWidget(depthLabel, 1, 0);
    grid->addWidget(depth, 1, 1);
    grid->addWidget(widthLabel, 0, 0);
    grid->addWidget(width, 0, 1);
    auto* font = new QPushButton(QStringLiteral("&Font"), &view);
    layout->addWidget(font);
    AttachLabelBuddies(view);
    auto* heightLabel = qobject_cast<QLabel*>(form->itemAt(0, QFormLayout::LabelRole)->widget());
    auto* angleLabel = qobject_cast<QLabel*>(form->itemAt(1, QFormLayout::LabelRole)->widget());
    ASSERT_NE(heightLabel, nullptr);
    ASSERT_NE(angleLabel, nullptr);
    EXPECT_EQ(heightLabel->buddy(), height);
    EXPECT_EQ(angleLabel->buddy(), angle);
    EXPECT_EQ(widthLabel->buddy(), width);
    EXPECT_EQ(depthLabel->buddy(), depth);
}
