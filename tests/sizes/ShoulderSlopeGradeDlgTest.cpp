// The shoulder-slope grading dialog driven without a person: the grid of
// distances over the size groups, grade steps with the base line protected,
// typed texts and even grading read back on OK, the sizes' shown boxes and
// colours, the column widths kept between uses; then its Qt view offscreen.

#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "platform/QtDialogRunner.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/ViewSettings.h"
#include "sizes/ui/ShoulderSlopeGradeDlg.h"
#include "sizes/ui/SizeDialogViews.h"
#include "sizes/ui/SizeTableDlg.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/GridRow.h"
#include "widgets/GridWidget.h"
#include "widgets/grid/SizeValueGrid.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Group A = S0-S2 with S1 its base (the base size), group B = S3-S5 with S4.
std::unique_ptr<CGStyle> SlopeDialogStyle(int groups) {
    auto style = std::make_unique<CGStyle>("", "slope", "", "", "", CGStyle::kCurrentVersion, 100);
    // Used for two groups only; with one group S1 alone is the base and the second 1, for S4, is
    // passed over.
    const int bases[] = {0, 1, 0, 0, 1, 0};
    for (int i = 0; i < 6; ++i)
        style->InsertSize(i, "S" + std::to_string(i), 0, 1, groups == 1 || i < 3 ? "A" : "B",
                          groups == 1 ? i == 1 : bases[i]);
    style->SetBaseSize(1);
    return style;
}

// Lengths shown in millimetres to a tenth (100 model units a millimetre).
class ShoulderSlopeGradeDlgTest : public ::testing::Test {
protected:
    // Unit and precision are globals shared with other tests, so the old values are kept for
    // TearDown. With these settings 100 model units read "1" and 450 read "4.5".
    void SetUp() override {
        m_nUnit = g_LengthUnit;
        m_nPrecision = g_LengthPrecision;
        g_LengthUnit = 3;
        g_LengthPrecision = 10;
        m_style = SlopeDialogStyle(2);
        m_dlg.SetStyle(m_style.get());
        m_dlg.m_fnRepaintView = [this] { ++m_nRepaints; };
    }
    void TearDown() override {
        g_LengthUnit = m_nUnit;
        g_LengthPrecision = m_nPrecision;
    }
    // Opens the dialog with the script in the person's place and returns how it closed. The script
    // has to end with OnOK or OnCancel. Problems().front() is evaluated only when the check fails,
    // so it is not called on an empty list.
    int Run(std::function<void(CShoulderSlopeGradeDlg&, CScriptDialogSite&)> script) {
        CScriptDialogRunner runner;
        runner.ExpectDialog<CShoulderSlopeGradeDlg>(IDD_SHOULDER_SLOPE_GRADE, script);
        const int result = m_dlg.DoModal();
        EXPECT_TRUE(runner.Problems().empty()) << runner.Problems().front();
        return result;
    }
    static std::vector<std::string> Column(const CGridWnd& grid) {
        std::vector<std::string> texts;
        for (int row = 1; row < grid.GetRowCount(); ++row)
            for (int line = 0; line < grid.GetRowLineCount(row); ++line) texts.push_back(grid.GetCellText(row, 2, line));
        return texts;
    }

    int m_nUnit = 0, m_nPrecision = 0, m_nRepaints = 0;
    // Owns the style that the dialog knows by plain pointer. Declared before m_dlg, so it is
    // destroyed after it; whoever replaces it must call SetStyle again before the next run.
    std::unique_ptr<CGStyle> m_style;
    CShoulderSlopeGradeDlg m_dlg{nullptr};
};

TEST_F(ShoulderSlopeGradeDlgTest, StepsProtectTheBaseLineAndOkReadsTheTypedTexts) {
    m_dlg.m_values = {100, 200, 300, 1000, 1100, 1200};
    EXPECT_EQ(Run([](CShoulderSlopeGradeDlg& dlg, CScriptDialogSite& site) {
                  CSizeValueGrid* grid = dlg.GetGrid();
                  ASSERT_NE(grid, nullptr);
                  EXPECT_TRUE(site.Control(IDC_SLOPE_ALL_GROUPS).visible);
                  EXPECT_EQ(grid->GetRowCount(), 3);
                  EXPECT_EQ(grid->GetCellText(0, 1, 0), "号型");
                  EXPECT_EQ(grid->GetCellText(0, 2, 0), "距离");
                  EXPECT_EQ(grid->GetCellText(2, 0, 0), "B");
                  EXPECT_EQ(grid->GetCellText(2, 1, 2), "S5");
                  EXPECT_EQ(grid->GetHighlightRow(), 1);
                  EXPECT_EQ(grid->GetRowCurrentLine(2), 1);
                  EXPECT_EQ(Column(*grid), (std::vector<std::string>{"1", "2", "3", "10", "11", "12"}));
                  EXPECT_EQ(grid->GetBaseLineEditable(), 1);

                  // Grade steps: the base shows 0, grey and protected.
                  dlg.m_bGradeSteps = 1;
                  // Setting the field alone does not redraw the grid; the handler has to follow,
                  // as after a click.
                  dlg.OnGradeSteps();
                  EXPECT_EQ(grid->GetCellText(1, 2, 1), "0");
                  EXPECT_EQ(grid->GetBaseLineEditable(), 0);
                  EXPECT_EQ(grid->GetRow(1)->GetCell(3, 2)->GetBackColor(), RGB(192, 192, 192));
                  // A typed step and a typed base line: the base keeps its distance.
                  grid->SetCellText(1, 2, 1, "7");
                  grid->SetCellText(1, 2, 2, "2.5");
                  dlg.m_nParallelMode = CShoulderSlopeGradeDlg::PARALLEL_NONE;
                  dlg.OnOK();
              }),
              IDOK);
    // The typed step 2.5 is 250 units, counted from the base: S2 becomes 200 + 250 = 450. The 7
    // typed on the base line is dropped, so S1 stays 200, and S0 keeps its 100.
    EXPECT_EQ(m_dlg.m_values[1], 200);
    EXPECT_EQ(m_dlg.m_values[2], 450);
    EXPECT_EQ(m_dlg.m_values[0], 100);
    EXPECT_EQ(m_dlg.m_values[3], 1000);
    EXPECT_EQ(m_dlg.GetSteps()[1], 0);
    EXPECT_EQ(m_dlg.m_nParallelMode, CShoulderSlopeGradeDlg::PARALLEL_NONE);

    // Back in value form the grey goes; Cancel keeps the values of the last reading.
    EXPECT_EQ(Run([](CShoulderSlopeGradeDlg& dlg, CScriptDialogSite&) {
                  // The second run uses the same dialog object, so it opens in step form, with the
                  // base still reading 0, until the switch below.
                  CSizeValueGrid* grid = dlg.GetGrid();
                  EXPECT_EQ(grid->GetCellText(1, 2, 1), "0");
                  dlg.m_bGradeSteps = 0;
                  dlg.OnGradeSteps();
                  EXPECT_EQ(grid->GetCellText(1, 2, 2), "4.5");
                  EXPECT_EQ(grid->GetBaseLineEditable(), 1);
                  EXPECT_EQ(grid->GetRow(1)->GetCell(3, 2)->GetBackColor(), RGB(255, 255, 255));
                  // Would be read as 9900 if Cancel took the texts over.
                  grid->SetCellText(1, 2, 2, "99");
                  dlg.OnCancel();
              }),
              IDCANCEL);
    EXPECT_EQ(m_dlg.m_values[2], 450);
}

TEST_F(ShoulderSlopeGradeDlgTest, EqualGradingFromTheCurrentSize) {
    // A row of -1 stands for a grid in which no cell was made current.
    struct Case {
        const char* what;
        int allGroups;
        int row, line;
        std::vector<int> expected;
    };
    // Worked through for S2: it lies 260 - 200 = 60 above its base, one size away, so S0 goes to
    // 200 - 60 = 140. With all groups on, the same 60 is laid around S4's 1100, giving 1040 and
    // 1160. On the base size there is no difference to spread, and the values stay uneven as they
    // were.
    const std::vector<Case> cases = {
        {"no current cell: nothing", 0, -1, -1, {100, 200, 260, 1000, 1100, 1200}},
        {"the base size: nothing changes", 0, 1, 1, {100, 200, 260, 1000, 1100, 1200}},
        {"inside its group", 0, 1, 2, {140, 200, 260, 1000, 1100, 1200}},
        {"inside every group", 1, 1, 2, {140, 200, 260, 1040, 1100, 1160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set afresh for each case, since the OK of the case before wrote its result into the same
        // dialog.
        m_dlg.m_values = {100, 200, 260, 1000, 1100, 1200};
        m_dlg.m_bAllGroups = c.allGroups;
        const int repaints = m_nRepaints;
        Run([&c](CShoulderSlopeGradeDlg& dlg, CScriptDialogSite&) {
            if (c.row >= 0) dlg.GetGrid()->SetCurrentCell(c.row, 2, c.line);
            dlg.OnEqualGrading();
            dlg.OnOK();
        });
        EXPECT_EQ(m_dlg.m_values, c.expected);
        // Counted as a difference because the counter runs on through all cases. The base size
        // repaints even though no value changes; only a missing current cell leaves the view
        // alone.
        EXPECT_EQ(m_nRepaints - repaints, c.row >= 0 ? 1 : 0);
    }
}

TEST_F(ShoulderSlopeGradeDlgTest, ShownBoxesAndColoursReachTheStyleAtOnce) {
    m_dlg.m_values.assign(6, 0);
    Run([this](CShoulderSlopeGradeDlg& dlg, CScriptDialogSite&) {
        CSizeValueGrid* grid = dlg.GetGrid();
        dlg.OnGridCheckChanged(grid, 2, 2, 0);
        dlg.OnGridLineColorChosen(grid, 1, 0, RGB(1, 2, 3));
        // A whole row's box is no size's; a renamed size is not found.
        dlg.OnGridCheckChanged(grid, 1, -1, 0);
        // The open grid still shows "S3", and the size is looked up by that shown name. Found by
        // position instead, it would take the colour below.
        m_style->GetSize(3)->SetName("X");
        dlg.OnGridLineColorChosen(grid, 2, 0, RGB(4, 5, 6));
        // Leaving by Cancel shows that the box and the colour do not wait for OK and are not taken
        // back.
        dlg.OnCancel();
    });
    EXPECT_EQ(m_style->GetSize(5)->IsShown(), 0);
    EXPECT_EQ(m_style->GetSize(0)->GetColor(), RGB(1, 2, 3));
    // The whole-row call on row 1 must not be taken for the row's first size.
    EXPECT_EQ(m_style->GetSize(0)->IsShown(), 1);
    EXPECT_NE(m_style->GetSize(3)->GetColor(), RGB(4, 5, 6));
    // Three repaints although just two sizes changed: a repaint is not tied to a change in the
    // style.
    EXPECT_EQ(m_nRepaints, 3);
}

TEST_F(ShoulderSlopeGradeDlgTest, OneGroupHidesAllGroupsAndWidthsStayBetweenUses) {
    m_style = SlopeDialogStyle(1);
    // The assignment above destroyed the style set in SetUp, so the dialog needs the new pointer
    // before it runs.
    m_dlg.SetStyle(m_style.get());
    m_dlg.m_values.assign(6, 0);
    Run([](CShoulderSlopeGradeDlg& dlg, CScriptDialogSite& site) {
        EXPECT_FALSE(site.Control(IDC_SLOPE_ALL_GROUPS).visible);
        EXPECT_EQ(dlg.GetGrid()->GetRowCount(), 2);
        // All six sizes are lines of a single group row below the heading.
        EXPECT_EQ(dlg.GetGrid()->GetRowLineCount(1), 6);
        dlg.GetGrid()->SetColumnWidth(2, 90);
        dlg.GetGrid()->RecalcLayout();
        dlg.OnOK();
    });
    EXPECT_EQ(m_dlg.GetColumnWidths()[2], 90);
    EXPECT_EQ(m_dlg.GetColumnWidths()[1], 50);
    Run([](CShoulderSlopeGradeDlg& dlg, CScriptDialogSite&) {
        // This run never sets a width, so the 90 comes from what the dialog kept at the last OK.
        // Row 0 is the heading, cell (3, 1) its third column.
        EXPECT_EQ(dlg.GetGrid()->GetRow(0)->GetCell(3, 1)->GetWidth(), 90);
        dlg.OnCancel();
    });
}

TEST_F(ShoulderSlopeGradeDlgTest, TheViewHostsTheGridAndOkReadsIt) {
    EnsureQtApplication();
    RegisterSizeDialogViews();
    CQtDialogRunner runner;
    // The runner is a local object, so the previous one is put back before the test ends;
    // otherwise later dialogs would go to a destroyed runner.
    CDialogRunner* previous = SetDialogRunner(&runner);
    m_dlg.m_values = {100, 200, 300, 1000, 1100, 1200};
    bool seen = false;
    // Has to be set up before DoModal, which does not return until the view closes. The click at
    // the end closes it.
    WhenModal([&seen](QWidget* view) {
        // The view names its widgets "c" plus the control's number, so c1 is the OK button and c2
        // Cancel.
        QWidget* place = view->findChild<QWidget*>(QStringLiteral("c%1").arg(IDC_SLOPE_GRID_PLACE));
        auto* grid = view->findChild<CGridWidget*>(QStringLiteral("c%1").arg(IDC_SIZE_GRID));
        seen = place && grid && grid->parentWidget() == place && grid->GetGrid()->GetRowCount() == 3 &&
               view->findChild<QPushButton*>(QStringLiteral("c%1").arg(IDC_SLOPE_EQUAL));
        if (grid) grid->GetGrid()->SetCellText(2, 2, 2, "13");
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    EXPECT_EQ(m_dlg.DoModal(), IDOK);
    SetDialogRunner(previous);
    EXPECT_TRUE(seen);
    EXPECT_EQ(m_dlg.m_values[5], 1300);
}

TEST_F(ShoulderSlopeGradeDlgTest, TheViewGrowsWithItsGridButNeverBelowItsFirstSize) {
    EnsureQtApplication();
    RegisterSizeDialogViews();
    CQtDialogRunner runner;
    CDialogRunner* previous = SetDialogRunner(&runner);
    m_dlg.m_values = {100, 200, 300, 1000, 1100, 1200};
    // Filled in while the view is open and compared after it has closed.
    QSize first, shrunk;
    int gridGrew = 0, gridTaller = 0, okMoved = 0, okDown = 0, cancelDown = 0;
    WhenModal([&](QWidget* view) {
        auto* grid = view->findChild<QWidget*>(QStringLiteral("c%1").arg(IDC_SLOPE_GRID_PLACE));
        auto* ok = view->findChild<QPushButton*>(QStringLiteral("c1"));
        auto* cancel = view->findChild<QPushButton*>(QStringLiteral("c2"));
        first = view->size();
        const int gridWidth = grid->width(), gridHeight = grid->height(), okX = ok->x(), okY = ok->y();
        const int cancelY = cancel->y();
        view->resize(first.width() + 200, first.height() + 100);
        // Lets the layout settle, so the positions read next are those after the resize.
        QApplication::processEvents();
        gridGrew = grid->width() - gridWidth;
        gridTaller = grid->height() - gridHeight;
        okMoved = ok->x() - okX;
        okDown = ok->y() - okY;
        cancelDown = cancel->y() - cancelY;
        // Asks for far less than the dialog needs; its first size is the least it takes, so the
        // size read back equals it.
        view->resize(100, 100);
        QApplication::processEvents();
        shrunk = view->size();
        view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
    });
    EXPECT_EQ(m_dlg.DoModal(), IDCANCEL);
    SetDialogRunner(previous);
    EXPECT_EQ(gridGrew, 200);
    EXPECT_EQ(gridTaller, 100);
    EXPECT_EQ(okMoved, 200) << "the right-hand controls move with the edge";
    EXPECT_EQ(okDown, 0) << "no control moves down with a taller dialog";
    EXPECT_EQ(cancelDown, 0);
    EXPECT_EQ(shrunk, first);
}

}  // namespace

// The dialog as the distance-point tool's interface: the tool's distances in,
// OK gives the typed ones back with the parallel choice, Cancel leaves the
// tool's distances alone, and a choice change repaints through the tool's hook.
TEST(SlopeDistanceDialog, ServesTheToolsDistancesAndChoice) {
    std::unique_ptr<CGStyle> style = SlopeDialogStyle(1);
    // Lengths typed in millimetres.
    const int unit = g_LengthUnit;
    // This test stands outside the fixture, so it sets the unit and restores it at the end by
    // itself.
    g_LengthUnit = 3;
    InstallSlopeDistanceDialog();
    std::unique_ptr<ISlopeDistanceDialog> dialog = MakeSlopeDistanceDialog();
    // Takes the installed factory away again so it does not reach other tests. The dialog already
    // made goes on working without it.
    SetSlopeDistanceDialogFactory(nullptr);
    ASSERT_NE(dialog, nullptr);
    int repaints = 0;
    dialog->m_fnRepaint = [&repaints] { ++repaints; };
    std::vector<int> distances{100, 200, 300, 400, 500, 600};
    CScriptDialogRunner runner;
    runner.ExpectDialog<CShoulderSlopeGradeDlg>(IDD_SHOULDER_SLOPE_GRADE, [](CShoulderSlopeGradeDlg& dlg) {
        EXPECT_EQ(dlg.m_values[2], 300);
        dlg.GetGrid()->SetCellText(1, 2, 2, "7");
        dlg.m_nParallelMode = CShoulderSlopeGradeDlg::PARALLEL_NEXT;
        // Tells the dialog of the choice set above, which is what reaches the tool's repaint hook.
        dlg.OnParallelMode();
        dlg.OnOK();
    });
    // Run returns 1 for OK and writes the typed texts into the caller's vector: 7 mm become 700.
    // After the Cancel below it returns 0, and the 9 typed there does not turn the 700 into 900.
    EXPECT_EQ(dialog->Run(style.get(), distances), 1);
    EXPECT_EQ(distances[2], 700);
    EXPECT_EQ(dialog->ParallelMode(), ISlopeDistanceDialog::PARALLEL_NEXT);
    EXPECT_GE(repaints, 1);
    // A new script for the second use of the same dialog object.
    runner.ExpectDialog<CShoulderSlopeGradeDlg>(IDD_SHOULDER_SLOPE_GRADE, [](CShoulderSlopeGradeDlg& dlg) {
        dlg.GetGrid()->SetCellText(1, 2, 2, "9");
        dlg.OnCancel();
    });
    EXPECT_EQ(dialog->Run(style.get(), distances), 0);
    EXPECT_EQ(distances[2], 700);
    // The choice stays for the next use.
    EXPECT_EQ(dialog->ParallelMode(), ISlopeDistanceDialog::PARALLEL_NEXT);
    EXPECT_TRUE(runner.Problems().empty());
    g_LengthUnit = unit;
}
