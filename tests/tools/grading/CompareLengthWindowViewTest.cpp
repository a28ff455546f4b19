// The length-comparison window's Qt view on the offscreen platform, driven by
// the compare-length tool: a tool window opened by the first click, its mode
// radios and buttons, and its close box hiding it.
#include "GradingFixture.h"

#include "ToolWindowView.h"
#include "common/QtTestApp.h"
#include "platform/QtDialogRunner.h"
#include "tools/grading/ui/CompareLengthDlg.h"
#include "widgets/GridWidget.h"

#include <QDialog>
#include <QPushButton>
#include <QRadioButton>

namespace {

class CompareLengthWindowView : public GradingTest {
protected:
    void SetUp() override {
        EnsureQtApplication();
        GradingTest::SetUp();
        m_previous = SetDialogRunner(&m_runner);
        RegisterCompareLengthWindow();
        m_window = MakeCompareLengthWindow();
        m_pDlg = dynamic_cast<CCompareLengthDlg*>(m_window.get());
        SetCompareLengthWindow(m_window.get());
        m_tool.Activate();
    }
    void TearDown() override {
        m_tool.Deactivate();
        SetCompareLengthWindow(nullptr);
        m_window.reset();
        SetDialogRunner(m_previous);
        GradingTest::TearDown();
    }
    QDialog* View() const { return ToolWindowView(m_pDlg); }
    template <class T>
    T* Control(int id) const {
        return ToolWindowControl<T>(m_pDlg, id);
    }

    CQtDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
    std::unique_ptr<ICompareLengthWindow> m_window;
    CCompareLengthDlg* m_pDlg = nullptr;
    CTCompareLength m_tool;
};

// Hidden until the first click, the window opens as a tool window with its
// grid; the extent radios turn Record off, Record keeps the comparison,
// Clear empties it, Print stays off, and the close box hides the window.
TEST_F(CompareLengthWindowView, OpensSwitchesRecordsAndHides) {
    ASSERT_NE(m_pDlg, nullptr);
    EXPECT_EQ(View(), nullptr);
    m_pDlg->ShowWindow();
    m_pDlg->OnCancel();
    ASSERT_FALSE(m_pDlg->IsVisible());
    Line({Point(CPoint(0, 0)), Point(CPoint(5000, 0), 300)});
    Click(m_tool, CPoint(2000, 0));
    ASSERT_NE(View(), nullptr);
    EXPECT_FALSE(View()->isModal());
    EXPECT_TRUE(View()->windowFlags().testFlag(Qt::Tool));
    EXPECT_NE(View()->findChild<CGridWidget*>(QStringLiteral("c%1").arg(IDC_COMPARE_LENGTH_GRID)), nullptr);
    EXPECT_EQ(m_pDlg->Comparison().Plus().Count(), 1);

    auto* record = Control<QPushButton>(IDC_COMPARE_LENGTH_RECORD);
    auto* print = Control<QPushButton>(IDC_COMPARE_LENGTH_PRINT);
    auto* clear = Control<QPushButton>(IDC_COMPARE_LENGTH_CLEAR);
    auto* length = Control<QRadioButton>(IDC_COMPARE_LENGTH_MODE);
    auto* horizontal = Control<QRadioButton>(IDC_COMPARE_LENGTH_MODE + 1);
    ASSERT_TRUE(record && print && clear && length && horizontal);
    EXPECT_TRUE(record->isEnabled());
    EXPECT_FALSE(print->isEnabled());
    horizontal->click();
    EXPECT_EQ(m_pDlg->m_nModeRadio, MEASURE_X);
    EXPECT_FALSE(record->isEnabled());
    length->click();
    EXPECT_TRUE(record->isEnabled());
    record->click();
    EXPECT_EQ(m_style->GetLengthRecordCount(), 1);
    EXPECT_FALSE(record->isEnabled());

    Click(m_tool, CPoint(2000, 0));
    EXPECT_EQ(m_pDlg->Comparison().Plus().Count(), 1);
    clear->click();
    EXPECT_TRUE(m_pDlg->Comparison().IsEmpty());

    View()->reject();
    EXPECT_FALSE(m_pDlg->IsVisible());
    EXPECT_EQ(View(), nullptr);
}

}  // namespace
