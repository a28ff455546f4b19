// The non-parallel edge window on the offscreen platform: a tool window whose
// typed distances, mode, "应用" (also Enter) and "重做" (also Escape) go to
// its tool at once; the tool's start-over closes it with "0.0" written back.
#include "common/QtTestApp.h"
#include "model/ModelSettings.h"
#include "platform/QtDialogRunner.h"
#include "platform/RecordingReporter.h"
#include "settings/ToolSettings.h"
#include "tooldialogs/grading/UnParallelDlg.h"
#include "tooldialogs/ui/ToolDialogViews.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A tool that records what the window asks and starts over as the tool does.
class CUnParallelToolStub : public CUnParallelOwner {
public:
    void SetEditedDistance(int distance) override { m_Distances.push_back(distance); }
    void SetReplaceMode(int replace) override { m_Modes.push_back(replace); }
    void ApplyOffset() override {
        ++m_nApplied;
        StartOver();
    }
    void StartOver() override {
        ++m_nStartOvers;
        m_pDlg->SetDistanceText("0.0");
        m_pDlg->Hide();
    }
    CUnParallelDlg* m_pDlg = nullptr;
    std::vector<int> m_Distances;
    std::vector<int> m_Modes;
    int m_nApplied = 0;
    int m_nStartOvers = 0;
};

class UnParallelWindow : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        ResetModelSettings();
        g_LengthUnit = 3;  // millimetres
        m_previous = SetDialogRunner(&m_runner);
        RegisterToolDialogViews();
        m_owner.m_pDlg = &m_dlg;
        m_dlg.m_pTool = &m_owner;
    }
    void TearDown() override {
        m_dlg.Hide();
        SetDialogRunner(m_previous);
    }
    QDialog* View() const { return CQtDialogRunner::ModelessView(m_dlg); }
    template <class T>
    T* Control(int id) const {
        QDialog* view = View();
        return view ? view->findChild<T*>(QStringLiteral("c%1").arg(id)) : nullptr;
    }
    void Type(const QString& text) {
        QLineEdit* edit = Control<QLineEdit>(IDC_UNPARALLEL_DISTANCE);
        ASSERT_NE(edit, nullptr);
        edit->setText(text);
        emit edit->textEdited(text);
    }
    void Key(int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(View(), &press);
    }

    CQtDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
    CUnParallelToolStub m_owner;
    CUnParallelDlg m_dlg;
};

// Shown, the window is a modeless tool window with "0.0", the tool's mode
// checked and "应用" the default button; each typed change passes its length
// on, a text beyond what a file holds passes nothing.
TEST_F(UnParallelWindow, TypedDistancesGoToTheTool) {
    m_dlg.m_nMode = 1;
    m_dlg.Show();
    ASSERT_NE(View(), nullptr);
    EXPECT_FALSE(View()->isModal());
    EXPECT_TRUE(View()->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(Control<QLineEdit>(IDC_UNPARALLEL_DISTANCE)->text(), QStringLiteral("0.0"));
    EXPECT_FALSE(Control<QRadioButton>(IDC_UNPARALLEL_ADD)->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(IDC_UNPARALLEL_REPLACE)->isChecked());
    EXPECT_TRUE(Control<QPushButton>(IDOK)->isDefault());
    EXPECT_FALSE(Control<QPushButton>(IDCANCEL)->isDefault());
    Type(QStringLiteral("1.5"));
    Type(QStringLiteral("-2"));
    Type(QStringLiteral("99999999"));
    EXPECT_EQ(m_owner.m_Distances, (std::vector<int>{150, -200}));
    m_dlg.SetDistanceText("3");
    EXPECT_EQ(Control<QLineEdit>(IDC_UNPARALLEL_DISTANCE)->text(), QStringLiteral("3"));
    EXPECT_EQ(m_owner.m_Distances.size(), 2u);
}

// "应用" and Enter hand the chosen mode over and apply; "重做" and Escape
// start over without applying; a refused distance applies nothing and says
// why. The tool's start-over closes the window, which opens again with "0.0".
TEST_F(UnParallelWindow, ApplyAndStartOver) {
    const struct {
        const char* what;
        std::function<void()> act;
        int applied, startOvers;
        std::vector<int> modes;
    } cases[] = {
        {"apply button, add", [this] { Control<QPushButton>(IDOK)->click(); }, 1, 1, {0}},
        {"enter, replace",
         [this] {
             Control<QRadioButton>(IDC_UNPARALLEL_REPLACE)->click();
             Key(Qt::Key_Return);
         },
         1, 1, {1, 1}},
        {"redo button", [this] { Control<QPushButton>(IDCANCEL)->click(); }, 0, 1, {}},
        {"escape", [this] { Key(Qt::Key_Escape); }, 0, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_owner = CUnParallelToolStub();
        m_owner.m_pDlg = &m_dlg;
        m_dlg.m_nMode = 0;
        m_dlg.Show();
        ASSERT_NE(View(), nullptr);
        Type(QStringLiteral("2"));
        c.act();
        EXPECT_EQ(m_owner.m_nApplied, c.applied);
        EXPECT_EQ(m_owner.m_nStartOvers, c.startOvers);
        EXPECT_EQ(m_owner.m_Modes, c.modes);
        EXPECT_EQ(View(), nullptr);
        m_dlg.Show();
        EXPECT_EQ(Control<QLineEdit>(IDC_UNPARALLEL_DISTANCE)->text(), QStringLiteral("0.0"));
        m_dlg.Hide();
    }
    CRecordingReporter messages;
    m_owner = CUnParallelToolStub();
    m_owner.m_pDlg = &m_dlg;
    m_dlg.Show();
    Type(QStringLiteral("99999999"));
    Control<QPushButton>(IDOK)->click();
    EXPECT_EQ(messages.Count(), 1u);
    EXPECT_EQ(m_owner.m_nApplied, 0);
    EXPECT_NE(View(), nullptr);
}

}  // namespace
