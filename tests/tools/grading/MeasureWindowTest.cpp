// The measurement window of the two-point distance tool, without a window
// system: the grid it fills from the tool, the grade-step display, its
// colours and widths, recording and hiding.
#include "GradingFixture.h"

#include "model/CurrentUnits.h"
#include "tools/grading/ui/MeasureDlg.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/GridRow.h"
#include "widgets/grid/GridWnd.h"

namespace {

class MeasureWindow : public GradingTest {
protected:
    void SetUp() override {
        GradingTest::SetUp();
        SetMeasureWindowFactory([](CTDistanceOfTwoPoints& tool) { return std::make_unique<CMeasureDlg>(&tool); });
        m_tool.Activate();
        m_pDlg = dynamic_cast<CMeasureDlg*>(m_tool.GetWindow());
    }
    void TearDown() override {
        m_tool.Deactivate();
        SetMeasureWindowFactory(nullptr);
        GradingTest::TearDown();
    }
    void ClickPoint(CGDPPoint* point) {
        Click(m_tool, PieceAt(point->GetOwnerPattern(), point->GetPos(1)));
    }
    // The grid cell of a size (one size group: row 1, line = size).
    CGridCell* Cell(int size, int col) const {
        return m_pDlg->GetGrid()->GetRow(1)->GetCell(col + 1, size + 1);
    }
    std::string Text(int size, int col) const { return m_pDlg->GetGrid()->GetCellText(1, col, size); }

    CTDistanceOfTwoPoints m_tool;
    CMeasureDlg* m_pDlg = nullptr;
};

// A measurement of two pairs, one subtracted: a column per pair after the
// three sums, values or grade steps (the base size keeps its value), the
// base line green, the other lines white, 68 and 80 pixel columns.
TEST_F(MeasureWindow, ShowsValuesAndGradeSteps) {
    ASSERT_NE(m_pDlg, nullptr);
    EXPECT_TRUE(m_pDlg->IsHidden());
    CGPattern* piece = Rect(CPoint(0, 0), 0.0);
    GradeShown(Corner(piece, 1), CPoint(300, 0));
    ClickPoint(Corner(piece, 0));
    EXPECT_FALSE(m_pDlg->IsHidden()) << "the first click shows the window";
    ClickPoint(Corner(piece, 1));
    RightClick(m_tool, PieceAt(piece, CPoint(2000, 1000)));
    ClickPoint(Corner(piece, 2));
    ClickPoint(Corner(piece, 3));
    CGridWnd* grid = m_pDlg->GetGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetColumnCount(), 7);
    const int base = m_style->GetBaseSizeIndex();
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        const int across = 4000 + 300 * (s - base);
        EXPECT_EQ(Text(s, 2), LengthToTextCurrent(across - 4000, 100));
        EXPECT_EQ(Text(s, 5), LengthToTextCurrent(across, 100));
        EXPECT_EQ(Text(s, 6), LengthToTextCurrent(4000, 100));
        EXPECT_EQ(Cell(s, 2)->GetBackColor(), s == base ? 0xC8FBCAu : 0xFFFFFFu);
    }
    EXPECT_EQ(grid->GetRow(1)->GetCell(2, 1)->GetWidth(), 68);
    EXPECT_EQ(Cell(base, 3)->GetWidth(), 80);

    m_pDlg->m_bGradeSteps = 1;
    m_pDlg->OnGradeSteps();
    EXPECT_EQ(Text(base, 5), LengthToTextCurrent(4000, 100));
    EXPECT_EQ(Text(base + 1, 5), LengthToTextCurrent(300, 100));
    EXPECT_EQ(Text(base + 1, 6), LengthToTextCurrent(0, 100));
    m_pDlg->m_bGradeSteps = 0;
    m_pDlg->OnGradeSteps();
    EXPECT_EQ(Text(base + 1, 5), LengthToTextCurrent(4300, 100));
}

// Two size groups: one grid row per group, narrower columns (52 and 64),
// the base size's line green and the other group's base line yellow.
TEST_F(MeasureWindow, SizeGroupsGetARowEach) {
    m_style->GetSize(0)->SetGroupName("A");
    m_style->GetSize(1)->SetGroupName("A");
    m_style->GetSize(2)->SetGroupName("B");
    CGPattern* piece = Rect(CPoint(0, 0), 0.0);
    GradeShown(Corner(piece, 1), CPoint(300, 0));
    ClickPoint(Corner(piece, 0));
    ClickPoint(Corner(piece, 1));
    CGridWnd* grid = m_pDlg->GetGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetRowCount(), 3);
    EXPECT_EQ(grid->GetRow(1)->GetCell(2, 1)->GetWidth(), 52);
    EXPECT_EQ(grid->GetRow(1)->GetCell(3, 1)->GetWidth(), 64);
    EXPECT_EQ(grid->GetCellText(2, 2, 0), LengthToTextCurrent(4300, 100));
    EXPECT_EQ(grid->GetRow(1)->GetCell(3, 2)->GetBackColor(), 0xC8FBCAu);
    EXPECT_EQ(grid->GetRow(1)->GetCell(3, 1)->GetBackColor(), 0xFFFFFFu);
    EXPECT_EQ(grid->GetRow(2)->GetCell(3, 1)->GetBackColor(), 0xB9F4F9u);
}

// Record is on for existing points of one piece, keeps the record, resets the
// tool and goes off; after a made point it stays off and records nothing.
TEST_F(MeasureWindow, RecordFollowsTheTool) {
    CGPattern* piece = Rect(CPoint(0, 0), 0.0);
    EXPECT_FALSE(m_pDlg->IsRecordEnabled()) << "nothing measured yet";
    ClickPoint(Corner(piece, 0));
    ClickPoint(Corner(piece, 1));
    EXPECT_TRUE(m_pDlg->IsRecordEnabled());
    m_bytes.m_entries.clear();
    m_pDlg->OnRecord();
    EXPECT_EQ(m_style->GetLengthRecordCount(), 1);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_FALSE(m_pDlg->IsRecordEnabled());
    EXPECT_EQ(m_tool.m_nStep, 0);
    m_pDlg->OnRecord();
    EXPECT_EQ(m_style->GetLengthRecordCount(), 1) << "disabled until a new measurement";

    ClickPoint(Corner(piece, 0));
    Click(m_tool, PieceAt(piece, CPoint(1000, 0)));
    EXPECT_FALSE(m_pDlg->IsRecordEnabled());
    m_pDlg->OnRecord();
    EXPECT_EQ(m_style->GetLengthRecordCount(), 1);
}

// Closing hides the window: the next move gives the measurement up, the next
// click shows the window again with a fresh measurement.
TEST_F(MeasureWindow, ClosingHidesAndGivesTheMeasurementUp) {
    CGPattern* piece = Rect(CPoint(0, 0), 0.0);
    ClickPoint(Corner(piece, 0));
    m_pDlg->OnCancel();
    EXPECT_TRUE(m_pDlg->IsHidden());
    Move(m_tool, PieceAt(piece, CPoint(2000, 1000)));
    EXPECT_EQ(m_tool.m_nStep, 0);
    ClickPoint(Corner(piece, 2));
    EXPECT_FALSE(m_pDlg->IsHidden());
    EXPECT_EQ(m_tool.GetAddedPoints().size(), 1u);
    EXPECT_NE(m_pDlg->GetGrid(), nullptr);
}

}  // namespace
