// The length-comparison window without a window system: its grid filled by
// the compare-length tool, columns appended per item, the mode titles, the
// exact inch text, record, and emptying after an edit or an undo.
#include "GradingFixture.h"

#include "geometry/LengthUnits.h"
#include "model/elements/GSize.h"
#include "platform/ResourceStrings.h"
#include "settings/ViewSettings.h"
#include "tools/grading/ui/CompareLengthDlg.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/GridRow.h"
#include "widgets/grid/GridWnd.h"

namespace {

class CompareLengthWindow : public GradingTest {
protected:
    void SetUp() override {
        GradingTest::SetUp();
        m_pPrevious = SetStringSource(&m_strings);
        m_pDlg = std::make_unique<CCompareLengthDlg>();
        SetCompareLengthWindow(m_pDlg.get());
        m_tool.Activate();
    }
    void TearDown() override {
        m_tool.Deactivate();
        SetCompareLengthWindow(nullptr);
        m_pDlg.reset();
        g_LengthUnit = m_nUnit;
        g_ShowExactWithFractions = m_nExact;
        SetStringSource(m_pPrevious);
        GradingTest::TearDown();
    }
    std::string Text(int size, int col) const { return m_pDlg->GetGrid()->GetCellText(1, col, size); }
    std::string Title(int col) const { return m_pDlg->GetGrid()->GetCellText(0, col, 0); }
    // Lines of 60, 40 and 30 mm in the drafting area, one under another.
    std::vector<CGDPLine*> Lines() {
        std::vector<CGDPLine*> lines;
        const int lengths[] = {6000, 4000, 3000};
        for (int i = 0; i < 3; ++i)
            lines.push_back(Line({Point(CPoint(0, 3000 * i)), Point(CPoint(lengths[i], 3000 * i))}));
        return lines;
    }

    std::unique_ptr<CCompareLengthDlg> m_pDlg;
    CTCompareLength m_tool;
    CStringTable m_strings{{20235, " + "}, {20236, " - "}, {20237, "L"}, {20238, "DL"}, {20239, "DDL"},
                           {20240, "X"},   {20241, "DX"},  {20242, "DDX"}, {20243, "Y"}, {20244, "DY"}, {20245, "DDY"}};
    const CStringSource* m_pPrevious = nullptr;
    int m_nUnit = g_LengthUnit;
    int m_nExact = g_ShowExactWithFractions;
};

// Two added lines and one subtracted: the sums, L, the items; a third added
// line appends a column, and the item columns are titled " + " then " - ".
// L, DL and DDL are coloured; 68-pixel columns with one size group.
TEST_F(CompareLengthWindow, ColumnsFollowTheItems) {
    Lines();
    Click(m_tool, CPoint(1000, 0));
    Click(m_tool, CPoint(1000, 3000));
    RightClick(m_tool, CPoint(20000, 20000));
    Click(m_tool, CPoint(1000, 6000));
    CGridWnd* grid = m_pDlg->GetGrid();
    ASSERT_EQ(grid->GetColumnCount(), 10);
    const int units = m_style->GetUnitsPerMM();
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(Text(s, 2), CompareValueText(7000, units));
        EXPECT_EQ(Text(s, 5), CompareValueText(10000, units));
        EXPECT_EQ(Text(s, 6), CompareValueText(3000, units));
        EXPECT_EQ(Text(s, 7), CompareValueText(6000, units));
        EXPECT_EQ(Text(s, 9), CompareValueText(3000, units));
        EXPECT_EQ(Text(s, 3), CompareValueText(0, units)) << "the drafting area has one shape";
    }
    EXPECT_EQ(grid->GetRow(1)->GetCell(3, 1)->GetBackColor(), 0xB5C1FDu);
    EXPECT_EQ(grid->GetRow(1)->GetCell(4, 1)->GetBackColor(), 0xC8FBCAu);
    EXPECT_EQ(grid->GetRow(1)->GetCell(6, 1)->GetBackColor(), 0xFFFFFFu);
    EXPECT_EQ(grid->GetRow(1)->GetCell(2, 1)->GetWidth(), 68);
    EXPECT_TRUE(m_pDlg->IsRecordEnabled());

    // A third added item: its column comes before the subtracted one.
    m_pDlg->Comparison().AddLine(0, m_pDlg->Comparison().Plus().m_Lines[0], m_pDlg->Comparison().Plus().m_Ends[0]);
    m_pDlg->Update(m_style);
    ASSERT_EQ(grid->GetColumnCount(), 11);
    for (int col = 7; col < 11; ++col) EXPECT_EQ(Title(col), col < 10 ? " + " : " - ") << col;
}

// The extent modes retitle the columns and turn Record off; the inch
// fractions show the exact value in brackets and L is taken from what is
// shown; Clear empties the table.
TEST_F(CompareLengthWindow, ModesExactInchesAndClear) {
    Lines();
    Click(m_tool, CPoint(1000, 0));
    m_pDlg->m_nModeRadio = MEASURE_X;
    m_pDlg->OnModeRadio();
    EXPECT_EQ(Title(2), "X");
    EXPECT_EQ(Title(4), "DDX");
    EXPECT_FALSE(m_pDlg->IsRecordEnabled());
    m_pDlg->m_nModeRadio = MEASURE_LENGTH;
    m_pDlg->OnModeRadio();
    EXPECT_EQ(Title(3), "DL");
    EXPECT_TRUE(m_pDlg->IsRecordEnabled());

    g_LengthUnit = 0;
    g_ShowExactWithFractions = 1;
    m_pDlg->Update(m_style);
    const std::string text = Text(1, 5);
    ASSERT_NE(text.find('('), std::string::npos) << text;
    const int units = m_style->GetUnitsPerMM();
    EXPECT_EQ(text.substr(text.find('(')), "(" + LengthToText(6000, units, 1, 10000) + ")");
    EXPECT_EQ(Text(1, 2), CompareValueText(CompareTextValue(text, units), units)) << "L is the sum as shown";
    EXPECT_NE(Text(1, 2), text) << "the fraction rounds 60 mm";

    m_pDlg->OnClear();
    EXPECT_TRUE(m_pDlg->Comparison().IsEmpty());
    EXPECT_EQ(m_pDlg->GetGrid()->GetColumnCount(), 7);
    EXPECT_FALSE(m_pDlg->IsRecordEnabled());
}

// Record keeps "★" and turns itself off; a deleted line or an undo (a new
// style) empties the window at its next refresh.
TEST_F(CompareLengthWindow, RecordAndEmptyingAfterEdits) {
    std::vector<CGDPLine*> lines = Lines();
    Click(m_tool, CPoint(1000, 0));
    m_pDlg->OnRecord();
    ASSERT_EQ(m_style->GetLengthRecordCount(), 1);
    EXPECT_EQ(m_style->GetLengthRecordAt(0)->GetName(), "★");
    EXPECT_FALSE(m_pDlg->IsRecordEnabled());
    EXPECT_EQ(m_tool.GetMode(), CTCompareLength::MODE_NONE) << "the tool starts over";

    Click(m_tool, CPoint(1000, 3000));
    ASSERT_EQ(m_pDlg->Comparison().Plus().Count(), 1);
    m_style->RemoveCtrlPointAt(m_style->FindCtrlPoint(lines[1]));
    delete lines[1];
    m_pDlg->Update(m_style);
    EXPECT_TRUE(m_pDlg->Comparison().IsEmpty());

    Click(m_tool, CPoint(1000, 6000));
    ASSERT_EQ(m_pDlg->Comparison().Plus().Count(), 1);
    m_pDlg->ResetTable();
    EXPECT_TRUE(m_pDlg->Comparison().IsEmpty());
}

// Two size groups: 52-pixel columns; the base of the group after the base
// group compares with the overall base.
TEST_F(CompareLengthWindow, SizeGroupsDifferences) {
    m_style->GetSize(0)->SetGroupName("A");
    m_style->GetSize(1)->SetGroupName("A");
    m_style->GetSize(2)->SetGroupName("B");
    CGPattern* piece = Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}}, CPoint(0, 0), 0.0, 300);
    Press(m_tool, PieceAt(piece, CPoint(0, 0)));
    Release(m_tool, PieceAt(piece, CPoint(4000, 0)));
    CGridWnd* grid = m_pDlg->GetGrid();
    ASSERT_EQ(grid->GetRowCount(), 3);
    EXPECT_EQ(grid->GetRow(1)->GetCell(2, 1)->GetWidth(), 52);
    const int units = m_style->GetUnitsPerMM();
    EXPECT_EQ(grid->GetCellText(1, 3, 0), CompareValueText(-300, units));
    EXPECT_EQ(grid->GetCellText(1, 3, 1), CompareValueText(0, units));
    EXPECT_EQ(grid->GetCellText(2, 2, 0), CompareValueText(4300, units));
    EXPECT_EQ(grid->GetCellText(2, 3, 0), CompareValueText(300, units));
    EXPECT_EQ(grid->GetCellText(2, 4, 0), CompareValueText(300, units));
}

}  // namespace
