// The keys of the grading tools' modeless grid windows (measurement and
// length comparison) on the offscreen platform, in styles of one, two and
// three sizes: the key table of the grid dialogs, for windows that stay open
// beside the drawing while their tool works.
#include "GradingFixture.h"

#include "ToolWindowView.h"
#include "common/GridKeyDrive.h"
#include "common/QtTestApp.h"
#include "platform/QtDialogRunner.h"
#include "tools/grading/ui/CompareLengthDlg.h"
#include "tools/grading/ui/MeasureDlg.h"

#include <QCoreApplication>
#include <QDialog>

#include <string>

namespace {

class ToolWindowKeys : public GradingTest {
protected:
    void SetUp() override {
        EnsureQtApplication();
        GradingTest::SetUp();
        m_previous = SetDialogRunner(&m_runner);
    }
    void TearDown() override {
        SetDialogRunner(m_previous);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GradingTest::TearDown();
    }
    // Keeps the first n sizes of the style (the base the first one when the
    // usual base goes).
    void KeepSizes(int n) {
        while (m_style->GetSizeCount() > n) m_style->RemoveSize(m_style->GetSizeCount() - 1);
        if (m_style->GetBaseSizeIndex() >= n) m_style->SetBaseSize(0);
    }
    static void ExpectClean(const SGridKeyRun& run) {
        EXPECT_EQ(run.grids, 1);
        EXPECT_EQ(run.keys, 8);
        for (const std::string& fault : run.faults) ADD_FAILURE() << fault;
    }

    CQtDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
};

// The measurement window between two corners of a graded piece: Enter, Tab
// and the arrows keep it open with its measurement, Esc hides it.
TEST_F(ToolWindowKeys, TheMeasurementWindowTakesEnterTabEscAndArrowsWithOneTwoAndThreeSizes) {
    RegisterMeasureWindow();
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE(std::to_string(n) + " size(s)");
        TearDown();
        SetUp();
        CGPattern* piece = Rect(CPoint(0, 0), 0.0);
        GradeShown(Corner(piece, 1), CPoint(300, 0));
        KeepSizes(n);
        CTDistanceOfTwoPoints tool;
        tool.Activate();
        auto* dlg = dynamic_cast<CMeasureDlg*>(tool.GetWindow());
        ASSERT_NE(dlg, nullptr);
        for (int corner : {0, 1}) {
            CGDPPoint* point = Corner(piece, corner);
            Click(tool, PieceAt(piece, point->GetPos(m_style->GetBaseSizeIndex())));
        }
        ASSERT_NE(ToolWindowView(dlg), nullptr);
        SGridKeyRun run;
        DriveToolWindowKeys([dlg] { return static_cast<QWidget*>(ToolWindowView(dlg)); }, &run);
        ExpectClean(run);
        EXPECT_TRUE(dlg->IsHidden());
        EXPECT_EQ(m_style->GetLengthRecordCount(), 0) << "no key records the measurement";
        tool.Deactivate();
    }
    SetMeasureWindowFactory(nullptr);
}

// The comparison window over a graded line: the same keys, the same rules.
TEST_F(ToolWindowKeys, TheComparisonWindowTakesEnterTabEscAndArrowsWithOneTwoAndThreeSizes) {
    RegisterCompareLengthWindow();
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE(std::to_string(n) + " size(s)");
        TearDown();
        SetUp();
        Line({Point(CPoint(0, 0)), Point(CPoint(5000, 0), 300)});
        KeepSizes(n);
        std::unique_ptr<ICompareLengthWindow> window = MakeCompareLengthWindow();
        auto* dlg = dynamic_cast<CCompareLengthDlg*>(window.get());
        ASSERT_NE(dlg, nullptr);
        SetCompareLengthWindow(window.get());
        CTCompareLength tool;
        tool.Activate();
        Click(tool, CPoint(2000, 0));
        ASSERT_NE(ToolWindowView(dlg), nullptr);
        ASSERT_EQ(dlg->Comparison().Plus().Count(), 1);
        SGridKeyRun run;
        DriveToolWindowKeys([dlg] { return static_cast<QWidget*>(ToolWindowView(dlg)); }, &run);
        ExpectClean(run);
        EXPECT_FALSE(dlg->IsVisible());
        EXPECT_EQ(dlg->Comparison().Plus().Count(), 1) << "hidden, the comparison stays";
        EXPECT_EQ(m_style->GetLengthRecordCount(), 0) << "no key records the comparison";
        tool.Deactivate();
        SetCompareLengthWindow(nullptr);
    }
}

}  // namespace
