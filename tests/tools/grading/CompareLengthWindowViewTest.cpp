// The length-comparison window's Qt view on the offscreen platform, driven by
// the compare-length tool: a tool window opened by the first click, its mode
// radios and buttons, its close box hiding it, and the widths the user drags
// its columns to.
#include "GradingFixture.h"

#include "ToolWindowView.h"
#include "common/QtTestApp.h"
#include "platform/QtDialogRunner.h"
#include "tools/grading/ui/CompareLengthDlg.h"
#include "widgets/GridWidget.h"
#include "widgets/grid/ColumnWidths.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/GridRow.h"

#include <QApplication>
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

// In an extent mode Record is off until the next measurement: the item
// measured next turns it on again, and the comparison is recorded as it
// would be in length mode.
TEST_F(CompareLengthWindowView, ANewMeasurementOffersRecordInEveryExtent) {
    Line({Point(CPoint(0, 0)), Point(CPoint(5000, 0), 300)});
    Line({Point(CPoint(0, 3000)), Point(CPoint(0, 7000), 200)});
    Click(m_tool, CPoint(2000, 0));
    ASSERT_NE(View(), nullptr);
    auto* record = Control<QPushButton>(IDC_COMPARE_LENGTH_RECORD);
    ASSERT_NE(record, nullptr);
    for (const int mode : {MEASURE_X, MEASURE_Y}) {
        SCOPED_TRACE(mode);
        Control<QRadioButton>(IDC_COMPARE_LENGTH_MODE + mode)->click();
        EXPECT_FALSE(record->isEnabled()) << "until the next measurement";
    }
    Click(m_tool, CPoint(0, 5000));
    ASSERT_EQ(m_pDlg->Comparison().Plus().Count(), 2);
    EXPECT_EQ(m_pDlg->m_nModeRadio, MEASURE_Y);
    EXPECT_TRUE(record->isEnabled());
    record->click();
    EXPECT_EQ(m_style->GetLengthRecordCount(), 1);
    EXPECT_FALSE(record->isEnabled());
}

// Columns dragged wider keep their widths while items are added and the
// extent changes; a new item's column comes at the usual width, and Clear
// gives every column its usual width again.
TEST_F(CompareLengthWindowView, DraggedColumnsKeepTheirWidthsUntilCleared) {
    Line({Point(CPoint(0, 0)), Point(CPoint(5000, 0), 300)});
    Line({Point(CPoint(0, 3000)), Point(CPoint(0, 7000), 200)});
    Click(m_tool, CPoint(2000, 0));
    ASSERT_NE(View(), nullptr);
    View()->show();
    QApplication::processEvents();
    auto* grid = Control<CGridWidget>(IDC_COMPARE_LENGTH_GRID);
    ASSERT_NE(grid, nullptr);
    const std::vector<int> first = TitleColumnWidths(*m_pDlg->GetGrid());
    ASSERT_EQ(first.size(), 8u);
    DragColumnBorder(grid, 2, 30);
    DragColumnBorder(grid, 7, 20);
    std::vector<int> widened = first;
    widened[2] += 30;
    widened[7] += 20;
    ASSERT_EQ(TitleColumnWidths(*m_pDlg->GetGrid()), widened);

    RightClick(m_tool, CPoint(20000, 20000));
    Click(m_tool, CPoint(0, 5000));
    ASSERT_EQ(m_pDlg->Comparison().Minus().Count(), 1);
    std::vector<int> added = widened;
    added.push_back(first[7]);
    EXPECT_EQ(TitleColumnWidths(*m_pDlg->GetGrid()), added) << "an item added";
    Control<QRadioButton>(IDC_COMPARE_LENGTH_MODE + 1)->click();
    EXPECT_EQ(TitleColumnWidths(*m_pDlg->GetGrid()), added) << "another extent";
    Control<QRadioButton>(IDC_COMPARE_LENGTH_MODE)->click();

    Control<QPushButton>(IDC_COMPARE_LENGTH_CLEAR)->click();
    Click(m_tool, CPoint(2000, 0));
    EXPECT_EQ(TitleColumnWidths(*m_pDlg->GetGrid()), first) << "after Clear";
}

// The comparison's columns keep their grounds when there is nothing to
// show: after "清  除" every line of L, its step and the step's step is
// pink, green and yellow, the sums white, all in black.
TEST_F(CompareLengthWindowView, AClearedComparisonKeepsItsColumnGrounds) {
    Line({Point(CPoint(0, 0)), Point(CPoint(5000, 0), 300)});
    Click(m_tool, CPoint(2000, 0));
    ASSERT_NE(View(), nullptr);
    View()->show();
    QApplication::processEvents();
    Control<QPushButton>(IDC_COMPARE_LENGTH_CLEAR)->click();
    CGridWnd* grid = m_pDlg->GetGrid();
    ASSERT_GE(grid->GetRowCount(), 2);
    const struct {
        int col;
        COLORREF back;
    } columns[] = {{2, RGB(253, 193, 181)}, {3, RGB(202, 251, 200)}, {4, RGB(249, 244, 185)}, {5, RGB(255, 255, 255)},
                   {6, RGB(255, 255, 255)}};
    for (int line = 0; line < grid->GetRowLineCount(1); ++line)
        for (const auto& c : columns) {
            SCOPED_TRACE(std::to_string(line) + " " + std::to_string(c.col));
            EXPECT_EQ(grid->GetCellText(1, c.col, line), "");
            const CGridCell* cell = grid->GetRow(1)->GetCell(c.col + 1, line + 1);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->GetBackColor(), c.back);
            EXPECT_EQ(cell->GetTextColor(), RGB(0, 0, 0));
        }
}

// The grid sits at the top; the mode radios and the buttons stand under it,
// and when the window grows they move down by what it grew while the grid
// takes the growth in both directions.
TEST_F(CompareLengthWindowView, TheRadiosAndButtonsStandUnderTheGridAndMoveDownWithTheWindow) {
    Line({Point(CPoint(0, 0)), Point(CPoint(5000, 0), 300)});
    Click(m_tool, CPoint(2000, 0));
    ASSERT_NE(View(), nullptr);
    View()->show();
    QApplication::processEvents();
    auto* grid = Control<CGridWidget>(IDC_COMPARE_LENGTH_GRID);
    ASSERT_NE(grid, nullptr);
    std::vector<QWidget*> below;
    for (int mode = 0; mode < 3; ++mode) below.push_back(Control<QRadioButton>(IDC_COMPARE_LENGTH_MODE + mode));
    for (int id : {IDC_COMPARE_LENGTH_CLEAR, IDC_COMPARE_LENGTH_RECORD, IDC_COMPARE_LENGTH_PRINT})
        below.push_back(Control<QPushButton>(id));
    const auto topIn = [this](QWidget* w) { return w->mapTo(View(), QPoint(0, 0)).y(); };
    const int gridBottom = grid->mapTo(View(), QPoint(0, grid->height())).y();
    std::vector<int> tops;
    for (QWidget* w : below) {
        ASSERT_NE(w, nullptr);
        tops.push_back(topIn(w));
        EXPECT_GE(tops.back(), gridBottom) << w->objectName().toStdString();
    }
    const QSize grid0 = grid->size();
    View()->resize(View()->width() + 60, View()->height() + 80);
    QApplication::processEvents();
    for (std::size_t i = 0; i < below.size(); ++i)
        EXPECT_EQ(topIn(below[i]), tops[i] + 80) << below[i]->objectName().toStdString();
    EXPECT_EQ(grid->size(), grid0 + QSize(60, 80));
}

}  // namespace
