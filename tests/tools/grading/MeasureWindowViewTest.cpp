// The measurement window's Qt view on the offscreen platform, driven by the
// two-point distance tool: a tool window with its grid, the grade-step check
// and the record button, placed once and hidden by its close box.
#include "GradingFixture.h"

#include "ToolWindowView.h"
#include "common/QtTestApp.h"
#include "platform/QtDialogRunner.h"
#include "tools/grading/ui/MeasureDlg.h"
#include "widgets/GridWidget.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

namespace {

class MeasureWindowView : public GradingTest {
protected:
    void SetUp() override {
        EnsureQtApplication();
        GradingTest::SetUp();
        m_previous = SetDialogRunner(&m_runner);
        RegisterMeasureWindow();
        m_tool.Activate();
        m_pDlg = dynamic_cast<CMeasureDlg*>(m_tool.GetWindow());
    }
    void TearDown() override {
        m_tool.Deactivate();
        SetMeasureWindowFactory(nullptr);
        SetDialogRunner(m_previous);
        GradingTest::TearDown();
    }
    QDialog* View() const { return ToolWindowView(m_pDlg); }
    template <class T>
    T* Control(int id) const {
        return ToolWindowControl<T>(m_pDlg, id);
    }
    void ClickPoint(CGDPPoint* point) { Click(m_tool, PieceAt(point->GetOwnerPattern(), point->GetPos(1))); }

    CQtDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
    CTDistanceOfTwoPoints m_tool;
    CMeasureDlg* m_pDlg = nullptr;
};

// Made hidden at activation, the window opens at the first click as a tool
// window showing the grid; the check shows grade steps, the button records,
// the close box hides it and the next click opens it where the user left it.
TEST_F(MeasureWindowView, OpensRecordsAndHides) {
    ASSERT_NE(m_pDlg, nullptr);
    EXPECT_EQ(View(), nullptr);
    CGPattern* piece = Rect(CPoint(0, 0), 0.0);
    GradeShown(Corner(piece, 1), CPoint(300, 0));
    ClickPoint(Corner(piece, 0));
    ASSERT_NE(View(), nullptr);
    EXPECT_FALSE(View()->isModal());
    EXPECT_TRUE(View()->windowFlags().testFlag(Qt::Tool));
    ClickPoint(Corner(piece, 1));
    ASSERT_NE(View()->findChild<CGridWidget*>(QStringLiteral("c%1").arg(IDC_MEASURE_GRID)), nullptr);
    auto* record = Control<QPushButton>(IDC_MEASURE_RECORD);
    auto* steps = Control<QCheckBox>(IDC_MEASURE_GRADE_STEPS);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(steps, nullptr);
    EXPECT_TRUE(record->isEnabled());

    const std::string absolute = m_pDlg->GetGrid()->GetCellText(1, 2, 2);
    steps->click();
    EXPECT_EQ(m_pDlg->m_bGradeSteps, 1);
    EXPECT_NE(m_pDlg->GetGrid()->GetCellText(1, 2, 2), absolute);
    steps->click();
    EXPECT_EQ(m_pDlg->GetGrid()->GetCellText(1, 2, 2), absolute);

    record->click();
    EXPECT_EQ(m_style->GetLengthRecordCount(), 1);
    EXPECT_FALSE(record->isEnabled());

    View()->move(123, 45);
    const QPoint kept = View()->geometry().topLeft();
    View()->reject();
    EXPECT_TRUE(m_pDlg->IsHidden());
    EXPECT_EQ(View(), nullptr);
    ClickPoint(Corner(piece, 0));
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(m_pDlg->m_bFirstShow, 0) << "placed once";
    EXPECT_EQ(View()->geometry().topLeft(), kept) << "back where the user left it";
}

}  // namespace
