// The size table editor's dialog and the size variables dialog on the rich
// style, driven without a person: the grid the dialog shows, clicks and menus
// on it, typing into its cells, and OK and Cancel through the host (one undo
// entry, the grading bar emptied before the sizes change, the refresh after).
// Then the editor's Qt view on the offscreen platform: the grid in its
// placeholder, OK through the button, the drawn dictionary pictures.

#include "SizeDataRoot.h"
#include "common/GridKeyDrive.h"
#include "common/LanguageFileTexts.h"
#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "model/DesignFileFixtures.h"
#include "model/elements/GLengthRecord.h"
#include "platform/PopupMenu.h"
#include "platform/QtDialogRunner.h"
#include "platform/RecordingDC.h"
#include "platform/RecordingReporter.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/ViewSettings.h"
#include "sizes/SizeStrings.h"
#include "settings/FileSettings.h"
#include "sizes/Dictionary.h"
#include "sizes/ui/DictionaryDlgs.h"
#include "sizes/ui/DictionaryGrid.h"
#include "sizes/ui/ShoulderSlopeGradeDlg.h"
#include "sizes/ui/SizeDialogViews.h"
#include "sizes/ui/SizeTableDlg.h"
#include "sizes/ui/SizeTableGrid.h"
#include "sizes/ui/SizeVariablesDlg.h"
#include "sizes/ui/SizeWindowStrings.h"
#include "tooldialogs/SizeGridDialog.h"
#include "settings/ui/UnitDlg.h"
#include "widgets/GridWidget.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

class CRecordingSizeHost : public CSizeTableHost {
public:
    void PushUndo() override { m_calls.push_back("undo"); }
    void ClearGradeSelection() override { m_calls.push_back("clear"); }
    void RefreshAfterSizes() override { m_calls.push_back("refresh"); }
    void RepaintView() override { m_calls.push_back("repaint"); }
    std::string ChooseOpenFile(UINT) override { return m_strOpenPath; }
    std::vector<std::string> m_calls;
    std::string m_strOpenPath;  // what the file chooser answers (empty: cancelled)
};

CPoint CellCentre(const CGridWnd& grid, int row, int col, int line) {
    const CRect r = grid.GetRow(row)->GetCell(col + 1, line + 1)->GetRect();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A left press and release at a point of the grid's window, as the mouse
// gives them.
void LeftClickAt(CGridWidget* widget, QPoint at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton;
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    QApplication::processEvents();
}

// The line of a size name in the grid, as (row, line).
std::pair<int, int> FindSizeLine(const CGridWnd& grid, const std::string& name) {
    for (int row = 1; row < grid.GetRowCount(); ++row)
        for (int line = 0; line < grid.GetRowLineCount(row); ++line)
            if (grid.GetCellText(row, 1, line) == name) return {row, line};
    ADD_FAILURE() << name << " not in the grid";
    return {-1, -1};
}

// Lengths shown in millimetres to a tenth, put back after each test.
class SizeWindowTest : public SizeDataRootTest {
protected:
    void SetUp() override {
        SizeDataRootTest::SetUp();
        m_nUnit = g_LengthUnit;
        m_nPrecision = g_LengthPrecision;
        g_LengthUnit = 3;
        g_LengthPrecision = 10;
    }
    void TearDown() override {
        g_LengthUnit = m_nUnit;
        g_LengthPrecision = m_nPrecision;
        SizeDataRootTest::TearDown();
    }
    int m_nUnit = 0, m_nPrecision = 0;
};

class SizeTableDlgTest : public SizeWindowTest {
protected:
    void SetUp() override {
        SizeWindowTest::SetUp();
        m_style = MakeRichStyle();
        m_before = WriteStyleBytes(*m_style, 0);
    }
    // Runs the editor with a script; the script gets the open dialog.
    int Run(std::function<void(CSizeTableDlg&, CScriptDialogSite&)> script) {
        CScriptDialogRunner runner;
        runner.ExpectDialog<CSizeTableDlg>(IDD_SIZE_TABLE, script);
        CSizeTableDlg dlg(m_style.get(), &m_host);
        const int result = dlg.DoModal();
        EXPECT_TRUE(runner.Problems().empty()) << runner.Problems().front();
        return result;
    }

    std::unique_ptr<CGStyle> m_style;
    std::vector<BYTE> m_before;
    CRecordingSizeHost m_host;
    CRecordingReporter m_reporter;
};

TEST_F(SizeTableDlgTest, OpensGroupedWithBlankSlotsAndOkUnchangedKeepsTheStyle) {
    EXPECT_EQ(Run([](CSizeTableDlg& dlg, CScriptDialogSite& site) {
                  CSizeTableGrid* grid = dlg.GetGrid();
                  ASSERT_NE(grid, nullptr);
                  // Two groups: the grouped layout, its switch disabled; a blank
                  // group row first and last, a blank line first in each group.
                  EXPECT_FALSE(site.Control(IDC_SIZE_LAYOUT).enabled);
                  EXPECT_EQ(grid->GetRowCount(), 5);
                  EXPECT_EQ(grid->GetCellText(2, 0, 0), "A");
                  EXPECT_EQ(grid->GetCellText(2, 1, 0), "");
                  EXPECT_EQ(grid->GetCellText(2, 1, 1), "S");
                  EXPECT_EQ(grid->GetCellText(2, 2, 1), "900");
                  EXPECT_EQ(grid->GetCellText(0, 2, 0), "Chest");
                  // The base size M is the current line of the current row.
                  EXPECT_EQ(grid->GetHighlightRow(), 2);
                  EXPECT_EQ(grid->GetRowCurrentLine(2), 2);
                  EXPECT_EQ(grid->GetRow(2)->GetCell(3, 3)->GetBackColor(), kBaseSizeBackColor);
                  EXPECT_EQ(grid->GetRow(3)->GetCell(3, 2)->GetBackColor(), kGroupBaseBackColor);
                  EXPECT_EQ(grid->GetRow(2)->GetCell(3, 2)->GetBackColor(), 0xFFFFFFu);
                  dlg.OnOK();
              }),
              IDOK);
    EXPECT_TRUE(SameBytes(WriteStyleBytes(*m_style, 0), m_before));
    EXPECT_EQ(m_host.m_calls, (std::vector<std::string>{"undo", "clear", "refresh"}));
    EXPECT_EQ(m_reporter.Count(), 0u);
}

// The title row runs down the left: in English it is widened to the whole
// "Group name", while every size line, and a line the grid adds afterwards,
// keeps the line width.
TEST_F(SizeTableDlgTest, TheTitleRowFitsGroupNameAndSizeLinesKeepTheirWidth) {
    CLanguageFileTexts texts("GTZ_En.LAN");
    Run([](CSizeTableDlg& dlg, CScriptDialogSite&) {
        CSizeTableGrid* grid = dlg.GetGrid();
        ASSERT_EQ(grid->GetCellText(0, 0, 0), "Group name");
        const int title = grid->GetRow(0)->GetCell(1, 1)->GetWidth();
        EXPECT_EQ(grid->GetRow(0)->GetCell(2, 1)->GetWidth(), title);
        EXPECT_GE(title, TitleFitWidth(grid, 0, 0));
        EXPECT_GT(title, kDefaultColumnWidth);
        auto [row, line] = FindSizeLine(*grid, "XL");
        for (int l = 0; l < grid->GetRowLineCount(row); ++l)
            EXPECT_EQ(grid->GetRow(row)->GetCell(2, l + 1)->GetWidth(), kDefaultColumnWidth) << l;
        ASSERT_TRUE(grid->InsertRowLine(row, line));
        EXPECT_EQ(grid->GetRow(row)->GetCell(2, line + 2)->GetWidth(), kDefaultColumnWidth);
        dlg.OnCancel();
    });
}

TEST_F(SizeTableDlgTest, TypedCellsReachTheStyleOnOk) {
    Run([](CSizeTableDlg& dlg, CScriptDialogSite&) {
        CSizeTableGrid* grid = dlg.GetGrid();
        auto [row, line] = FindSizeLine(*grid, "XL");
        grid->SetCellText(row, 1, line, "XXL");
        grid->SetCellText(row, 2, line, "1000");
        // A new size typed into the blank line before S.
        auto [rowS, lineS] = FindSizeLine(*grid, "S");
        grid->SetCellText(rowS, 1, lineS - 1, "XS");
        grid->SetCellText(rowS, 2, lineS - 1, "860");
        dlg.OnOK();
    });
    ASSERT_EQ(m_style->GetSizeCount(), 4);
    EXPECT_EQ(m_style->GetSize(0)->GetName(), "XS");
    EXPECT_EQ(m_style->GetSize(3)->GetName(), "XXL");
    EXPECT_EQ(m_style->GetMeasureAt(0)->GetValue(0), 86000);
    EXPECT_EQ(m_style->GetMeasureAt(0)->GetValue(3), 100000);
    EXPECT_EQ(m_style->GetBaseSizeIndex(), 2);
    EXPECT_EQ(m_style->GetSize(2)->GetName(), "M");
}

// Insert on a size makes a blank size column before it (and the editor
// keeps one after each group's last size); a size typed there lands there, in
// its group, with its value, every other size keeps its own values and the
// base stays M.
TEST_F(SizeTableDlgTest, ASizeInsertedAtABlankColumnLandsThere) {
    const struct {
        const char* next;  // the size the insert runs on; null: the blank column after XL
        std::vector<std::string> order;
        const char* group;
    } cases[] = {
        {"S", {"XS", "S", "M", "XL"}, "A"},
        {"M", {"S", "XS", "M", "XL"}, "A"},
        {"XL", {"S", "M", "XS", "XL"}, "B"},
        {nullptr, {"S", "M", "XL", "XS"}, "B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("before ") + (c.next ? c.next : "the end"));
        SetUp();
        Run([&c](CSizeTableDlg& dlg, CScriptDialogSite&) {
            CSizeTableGrid* grid = dlg.GetGrid();
            const char* kept = c.next ? c.next : "XL";
            auto [row, line] = FindSizeLine(*grid, kept);
            if (c.next) {
                grid->SetCurrentCell(row, 1, line);
                dlg.OnCommand(IDC_SIZE_INSERT);
                EXPECT_EQ(FindSizeLine(*grid, kept), std::make_pair(row, line + 1));
            } else {
                ++line;
            }
            ASSERT_EQ(grid->GetCellText(row, 1, line), "");
            const std::pair<int, int> keptAt = FindSizeLine(*grid, kept);
            // The user clicks into the blank column to type: it stays.
            const CPoint at = CellCentre(*grid, row, 1, line);
            grid->OnLButtonDown(at.x, at.y);
            grid->OnLButtonUp(at.x, at.y);
            ASSERT_EQ(FindSizeLine(*grid, kept), keptAt);
            ASSERT_EQ(grid->GetCellText(row, 1, line), "");
            grid->SetCellText(row, 1, line, "XS");
            grid->SetCellText(row, 2, line, "860");
            dlg.OnOK();
        });
        std::vector<std::string> order;
        std::vector<int> chest;
        for (int s = 0; s < m_style->GetSizeCount(); ++s) {
            order.push_back(m_style->GetSize(s)->GetName());
            chest.push_back(m_style->GetMeasureAt(0)->GetValue(s));
        }
        EXPECT_EQ(order, c.order);
        const auto at = [&order](const char* name) {
            return static_cast<std::size_t>(std::find(order.begin(), order.end(), name) - order.begin());
        };
        EXPECT_EQ(chest[at("XS")], 86000);
        EXPECT_EQ(chest[at("S")], 90000);
        EXPECT_EQ(chest[at("M")], 94000);
        EXPECT_EQ(chest[at("XL")], 98000);
        EXPECT_EQ(m_style->GetSize(m_style->GetBaseSizeIndex())->GetName(), "M");
        EXPECT_EQ(m_style->GetSize(static_cast<int>(at("XS")))->GetGroupName(), c.group);
    }
}

TEST_F(SizeTableDlgTest, AFailedCheckKeepsTheDialogOpenAndTheStyleUntouched) {
    Run([this](CSizeTableDlg& dlg, CScriptDialogSite&) {
        CSizeTableGrid* grid = dlg.GetGrid();
        auto [row, line] = FindSizeLine(*grid, "S");
        grid->SetCellText(row, 1, line, "");  // a value without a size name
        dlg.OnOK();
        EXPECT_FALSE(dlg.IsEnded());
        ASSERT_EQ(m_reporter.Count(), 1u);
        EXPECT_EQ(m_reporter.Last().text, LoadResString(IDS_NO_SIZE_NAME));
        int r = -1, c = -1, l = -1;
        grid->GetCurrentCell(&r, &c, &l);
        EXPECT_EQ(std::vector<int>({r, c, l}), std::vector<int>({row, 1, line}));
        dlg.OnCancel();
    });
    EXPECT_TRUE(SameBytes(WriteStyleBytes(*m_style, 0), m_before));
    EXPECT_TRUE(m_host.m_calls.empty());
}

TEST_F(SizeTableDlgTest, AShownBoxReachesTheStyleAtOnceAndCancelKeepsIt) {
    Run([this](CSizeTableDlg& dlg, CScriptDialogSite&) {
        CSizeTableGrid* grid = dlg.GetGrid();
        auto [row, line] = FindSizeLine(*grid, "M");
        dlg.OnGridCheckChanged(grid, row, line, 0);
        EXPECT_FALSE(m_style->GetSize(1)->IsShown());
        dlg.OnCancel();
    });
    EXPECT_FALSE(m_style->GetSize(1)->IsShown());
    EXPECT_EQ(m_host.m_calls, std::vector<std::string>{"repaint"});
}

TEST_F(SizeTableDlgTest, ButtonsInsertDeleteAndSetTheBaseAtTheCurrentCell) {
    Run([](CSizeTableDlg& dlg, CScriptDialogSite& site) {
        CSizeTableGrid* grid = dlg.GetGrid();
        auto [row, line] = FindSizeLine(*grid, "XL");
        grid->SetCurrentCell(row, 1, line);
        dlg.UpdateButtons();
        EXPECT_TRUE(site.Control(IDC_SIZE_INSERT).enabled);
        dlg.OnCommand(IDC_SIZE_INSERT);
        EXPECT_EQ(grid->GetCellText(row, 1, line), "");
        EXPECT_EQ(grid->GetCellText(row, 1, line + 1), "XL");
        grid->SetCellText(row, 1, line, "L");
        grid->SetCellText(row, 2, line, "950");
        // The new size becomes the group's base, S is deleted.
        grid->SetCurrentCell(row, 1, line);
        dlg.OnCommand(ID_SIZE_SET_BASE);
        EXPECT_EQ(grid->GetRowCurrentLine(row), line);
        auto [rowS, lineS] = FindSizeLine(*grid, "S");
        grid->SetCurrentCell(rowS, 1, lineS);
        dlg.OnCommand(IDC_SIZE_DELETE);
        // A value cell enables neither insert nor delete.
        grid->SetCurrentCell(row, 2, line);
        dlg.UpdateButtons();
        EXPECT_FALSE(site.Control(IDC_SIZE_DELETE).enabled);
        dlg.OnOK();
    });
    ASSERT_EQ(m_style->GetSizeCount(), 3);
    EXPECT_EQ(m_style->GetSize(0)->GetName(), "M");
    EXPECT_EQ(m_style->GetSize(1)->GetName(), "L");
    EXPECT_EQ(m_style->GetSize(2)->GetName(), "XL");
    EXPECT_TRUE(m_style->GetSize(1)->IsGroupBase());
    EXPECT_FALSE(m_style->GetSize(2)->IsGroupBase());
    EXPECT_EQ(m_style->GetMeasureAt(0)->GetValue(1), 95000);
}

TEST_F(SizeTableDlgTest, StepsGradeWithinTheGroupAndBetweenGroups) {
    Run([](CSizeTableDlg& dlg, CScriptDialogSite&) {
        CSizeTableGrid* grid = dlg.GetGrid();
        // The default steps in mm: 5, 10, ..., 50.
        ASSERT_EQ(dlg.GetGradeStepTexts().size(), 10u);
        EXPECT_EQ(dlg.GetGradeStepTexts().front(), "5");
        EXPECT_EQ(dlg.GetGradeStepTexts().back(), "50");
        auto [row, base] = FindSizeLine(*grid, "M");
        // Within the group from the base M: S one line before gets -20.
        grid->SetCurrentCell(row, 2, base - 1);
        dlg.OnCommand(ID_SIZE_STEP_FIRST + 3);
        EXPECT_EQ(grid->GetCellText(row, 2, base - 1), "920");
        // On a group base: between groups, XL's group one row on gets +20.
        grid->SetCurrentCell(row, 2, base);
        dlg.m_strStep = "20";
        dlg.OnCommand(IDC_SIZE_GRADE_GROUPS);
        auto [rowXL, lineXL] = FindSizeLine(*grid, "XL");
        EXPECT_EQ(grid->GetCellText(rowXL, 2, lineXL), "960");
        dlg.OnCancel();
    });
}

TEST_F(SizeTableDlgTest, RightClickMenusShowTheStepsAndTheNameAndTitleTexts) {
    CScriptedPopups popups;
    CPopupsScope scope(&popups);
    Run([&popups](CSizeTableDlg& dlg, CScriptDialogSite&) {
        CSizeTableGrid* grid = dlg.GetGrid();
        auto [row, line] = FindSizeLine(*grid, "S");
        // On a value cell: the step menu, whose first step grades the group.
        const auto rightClick = [grid](int r, int c, int l, CPoint screen) {
            const CPoint at = CellCentre(*grid, r, c, l);
            grid->OnCellClick(at.x, at.y, screen);
        };
        popups.m_nAnswer = ID_SIZE_STEP_FIRST;
        rightClick(row, 2, line, CPoint(300, 50));
        ASSERT_EQ(popups.m_menus.size(), 1u);
        ASSERT_EQ(popups.m_menus[0].size(), 11u);
        EXPECT_EQ(popups.m_menus[0][0].m_strText, "计算尺寸");
        EXPECT_EQ(popups.m_menus[0][1].m_strText, "5");
        // The language file's items keep their command ids.
        EXPECT_EQ(popups.m_menus[0][0].m_nId, ID_SIZE_COMPUTE);
        for (UINT i = 1; i <= 10; ++i) EXPECT_EQ(popups.m_menus[0][i].m_nId, ID_SIZE_STEP_FIRST + i - 1);
        EXPECT_EQ(popups.m_menus[0][10].m_strText, "50");
        EXPECT_EQ(popups.m_menuPoints[0], CPoint(295, 0));
        EXPECT_EQ(grid->GetCellText(row, 2, line), "935");
        // On a group name: the group texts and the base; on a title no base.
        popups.m_nAnswer = 0;
        rightClick(row, 0, 0, CPoint(300, 300));
        rightClick(0, 2, 0, CPoint(300, 300));
        ASSERT_EQ(popups.m_menus.size(), 3u);
        std::vector<std::string> group, title;
        for (const CPopupMenuEntry& e : popups.m_menus[1]) group.push_back(e.m_strText);
        for (const CPopupMenuEntry& e : popups.m_menus[2]) title.push_back(e.m_strText);
        EXPECT_EQ(group, (std::vector<std::string>{"插入一组", "删除一组", "基码"}));
        EXPECT_EQ(title, (std::vector<std::string>{"插入", "删除"}));
        ASSERT_EQ(popups.m_menus[1].size(), 3u);
        EXPECT_EQ(popups.m_menus[1][0].m_nId, ID_SIZE_INSERT);
        EXPECT_EQ(popups.m_menus[1][1].m_nId, ID_SIZE_DELETE);
        EXPECT_EQ(popups.m_menus[1][2].m_nId, ID_SIZE_SET_BASE);
        dlg.OnCancel();
    });
}

TEST_F(SizeTableDlgTest, ClicksKeepOneBlankFirstLineAndGroupRow) {
    Run([](CSizeTableDlg& dlg, CScriptDialogSite&) {
        CSizeTableGrid* grid = dlg.GetGrid();
        auto [row, line] = FindSizeLine(*grid, "S");
        ASSERT_EQ(line, 1);
        // The blank first line: another blank goes before it, and the
        // clicked line, moved on by one, stays current.
        CPoint at = CellCentre(*grid, row, 1, 0);
        grid->OnLButtonDown(at.x, at.y);
        grid->OnLButtonUp(at.x, at.y);
        EXPECT_EQ(FindSizeLine(*grid, "S").second, 2);
        int r = -1, c = -1, l = -1;
        grid->GetCurrentCell(&r, &c, &l);
        EXPECT_EQ(std::vector<int>({r, c, l}), std::vector<int>({row, 1, 1}));
        // A filled line after two blanks: one blank stays.
        at = CellCentre(*grid, row, 1, 2);
        grid->OnLButtonDown(at.x, at.y);
        grid->OnLButtonUp(at.x, at.y);
        EXPECT_EQ(FindSizeLine(*grid, "S").second, 1);
        // The blank first group row: another goes before it.
        const int rows = grid->GetRowCount();
        at = CellCentre(*grid, 1, 0, 0);
        grid->OnLButtonDown(at.x, at.y);
        grid->OnLButtonUp(at.x, at.y);
        EXPECT_EQ(grid->GetRowCount(), rows + 1);
        EXPECT_EQ(grid->GetCellText(3, 0, 0), "A");
        dlg.OnOK();
    });
    EXPECT_TRUE(SameBytes(WriteStyleBytes(*m_style, 0), m_before));
}

// A click on a row's fold box, as a user makes it: the grid is drawn first,
// which places the box.
void ClickFoldBox(CSizeTableGrid* grid, int row) {
    CRecordingDC dc;
    grid->Paint(&dc);
    const CRect box = grid->GetRow(row)->GetExpandBoxRect();
    ASSERT_FALSE(box.IsRectEmpty());
    const CPoint at((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    grid->OnLButtonDown(at.x, at.y);
    grid->OnLButtonUp(at.x, at.y);
}

// A group folded to its base size still holds every size: clicks elsewhere,
// the buttons and OK see the hidden ones, and the group stays folded until OK.
// Its fold box is there from the first showing.
TEST_F(SizeTableDlgTest, AFoldedGroupKeepsItsHiddenSizesThroughClicksAndOk) {
    EXPECT_EQ(Run([](CSizeTableDlg& dlg, CScriptDialogSite&) {
                  CSizeTableGrid* grid = dlg.GetGrid();
                  const auto click = [grid](int row, int col, int line) {
                      const CPoint at = CellCentre(*grid, row, col, line);
                      grid->OnLButtonDown(at.x, at.y);
                      grid->OnLButtonUp(at.x, at.y);
                  };
                  // A group shows its fold box from the first painting.
                  CRecordingDC dc;
                  grid->Paint(&dc);
                  EXPECT_EQ(grid->GetRow(2)->GetExpandState(), 1);
                  ClickFoldBox(grid, 2);
                  EXPECT_EQ(grid->GetRow(2)->GetExpandState(), 2);
                  ClickFoldBox(grid, 2);
                  EXPECT_EQ(grid->GetRow(2)->GetExpandState(), 1);
                  EXPECT_EQ(grid->GetCellText(2, 1, 1), "S");
                  // A click on the blank first group row adds one before it.
                  click(1, 0, 0);
                  ASSERT_EQ(grid->GetCellText(3, 0, 0), "A");
                  ClickFoldBox(grid, 3);
                  ASSERT_EQ(grid->GetRow(3)->GetExpandState(), 2);
                  EXPECT_EQ(grid->GetRowLineCount(3), 1);
                  EXPECT_EQ(grid->GetCellText(3, 1, 0), "M");
                  // A click on a size of the other group, on the blank first
                  // group row again and Clear: the group stays folded on M
                  // and its hidden S is kept.
                  auto [row, line] = FindSizeLine(*grid, "XL");
                  click(row, 1, line);
                  click(1, 0, 0);
                  ASSERT_EQ(grid->GetCellText(4, 0, 0), "A");
                  EXPECT_EQ(grid->GetRow(4)->GetExpandState(), 2);
                  EXPECT_EQ(grid->GetCellText(4, 1, 0), "M");
                  dlg.OnCommand(IDC_SIZE_CLEAR_EMPTY);
                  ASSERT_EQ(grid->GetCellText(1, 0, 0), "A");
                  EXPECT_EQ(grid->GetRow(1)->GetExpandState(), 2);
                  dlg.OnOK();
              }),
              IDOK);
    EXPECT_TRUE(SameBytes(WriteStyleBytes(*m_style, 0), m_before));
}

// Delete on a folded group's one line takes the size shown there, not the
// hidden line the grid counts first.
TEST_F(SizeTableDlgTest, DeleteOnAFoldedGroupTakesTheSizeItShows) {
    Run([](CSizeTableDlg& dlg, CScriptDialogSite&) {
        CSizeTableGrid* grid = dlg.GetGrid();
        ClickFoldBox(grid, 2);
        ASSERT_EQ(grid->GetCellText(2, 1, 0), "M");
        const CPoint at = CellCentre(*grid, 2, 1, 0);
        grid->OnLButtonDown(at.x, at.y);
        grid->OnLButtonUp(at.x, at.y);
        dlg.OnCommand(IDC_SIZE_DELETE);
        grid->ExpandAllRows();
        std::vector<std::string> names;
        for (int line = 0; line < grid->GetRowLineCount(2); ++line) names.push_back(grid->GetCellText(2, 1, line));
        EXPECT_EQ(names, (std::vector<std::string>{"", "S", ""}));
        dlg.OnCancel();
    });
}

TEST_F(SizeTableDlgTest, OneGroupSwitchesLayoutAndAnEditedNameTakesItsColour) {
    // One group: the single-group layout with its switch enabled.
    CSizeColorMemory memory;
    memory.RememberSizeColor("XXL", RGB(1, 2, 3));
    ASSERT_TRUE(memory.SaveSizeColors());
    m_style->GetSize(2)->SetGroupName("A");
    Run([](CSizeTableDlg& dlg, CScriptDialogSite& site) {
        CSizeTableGrid* grid = dlg.GetGrid();
        EXPECT_TRUE(site.Control(IDC_SIZE_LAYOUT).enabled);
        EXPECT_EQ(grid->GetRowCount(), 2);
        dlg.OnCommand(IDC_SIZE_LAYOUT);
        EXPECT_EQ(grid->GetRowCount(), 4);
        EXPECT_EQ(site.Control(IDC_SIZE_LAYOUT).text, LoadResString(IDS_SIZE_LAYOUT_SINGLE));
        // Typing a remembered name ("xxl": letter case ignored) colours its line.
        auto [row, line] = FindSizeLine(*grid, "XL");
        grid->SetCurrentCell(row, 1, line);
        grid->OnInPlaceText("xxl");
        EXPECT_EQ(grid->GetRowLineValue(row, line), RGB(1, 2, 3));
        // A new name takes a palette colour that no other size line has.
        grid->OnInPlaceText("new");
        const COLORREF fresh = grid->GetRowLineValue(row, line);
        for (int r = 1; r < grid->GetRowCount(); ++r)
            for (int l = 0; l < grid->GetRowLineCount(r); ++l)
                if ((r != row || l != line) && !grid->GetCellText(r, 1, l).empty()) {
                    EXPECT_NE(grid->GetRowLineValue(r, l), fresh) << grid->GetCellText(r, 1, l);
                }
        grid->OnInPlaceText("newer");
        EXPECT_EQ(grid->GetRowLineValue(row, line), fresh);
        dlg.OnCancel();
    });
}

// The .SML import of a one-group style: a cancelled choice changes nothing;
// once a file is chosen the layout switch is off, whether the file reads or
// not; a file that does not read leaves the table and says so; one that reads
// becomes the table, its first column whole numbers, the others millimetres.
TEST_F(SizeTableDlgTest, AnSmlImportLocksTheLayoutAndReplacesTheTableOnlyWhenItReads) {
    m_style->GetSize(2)->SetGroupName("A");
    const auto sml = [](int rows, int columns, const std::vector<std::string>& strings) {
        std::string bytes;
        for (const int v : {rows, columns})
            for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<char>((static_cast<unsigned>(v) >> (8 * b)) & 0xFF));
        for (const std::string& text : strings) bytes += static_cast<char>(text.size()) + text;
        return bytes;
    };
    PutFile("header-only.SML", sml(1, 3, {"", "h", "w"}));
    PutFile("two.SML", sml(3, 3, {"", "h", "w", "S", "160.7", "20", "M", "170", "25.5"}));
    Run([&](CSizeTableDlg& dlg, CScriptDialogSite& site) {
        CSizeTableGrid* grid = dlg.GetGrid();
        ASSERT_TRUE(site.Control(IDC_SIZE_LAYOUT).enabled);
        const int rows = grid->GetRowCount();
        const std::string firstName = grid->GetCellText(1, 1, 1);
        dlg.OnCommand(IDC_SIZE_IMPORT_SML);  // cancelled
        EXPECT_TRUE(site.Control(IDC_SIZE_LAYOUT).enabled);
        for (const char* refused : {"header-only.SML", "two.txt"}) {
            SCOPED_TRACE(refused);
            m_host.m_strOpenPath = m_root + refused;
            const std::size_t messages = m_reporter.Count();
            dlg.OnCommand(IDC_SIZE_IMPORT_SML);
            ASSERT_EQ(m_reporter.Count(), messages + 1);
            EXPECT_EQ(m_reporter.Last().text, LoadResString(IDS_SML_FILE_ERROR));
            EXPECT_FALSE(site.Control(IDC_SIZE_LAYOUT).enabled);
            EXPECT_EQ(grid->GetRowCount(), rows);
            EXPECT_EQ(grid->GetCellText(1, 1, 1), firstName);
            EXPECT_EQ(dlg.GetEditor().IsReplaced(), 0);
        }
        m_host.m_strOpenPath = m_root + "two.SML";
        dlg.OnCommand(IDC_SIZE_IMPORT_SML);
        EXPECT_EQ(dlg.GetEditor().IsReplaced(), 1);
        EXPECT_FALSE(site.Control(IDC_SIZE_LAYOUT).enabled);
        auto [row, line] = FindSizeLine(*grid, "M");
        EXPECT_EQ(grid->GetCellText(row, 2, line), "170");
        EXPECT_EQ(grid->GetCellText(row, 3, line), "25.5");
        std::tie(row, line) = FindSizeLine(*grid, "S");
        EXPECT_EQ(grid->GetCellText(row, 2, line), "160");
        dlg.OnCancel();
    });
}

// The editor's unit button converting its texts with the units chosen (the
// dialog's own cases are with the length unit page's).
class UnitDlgTest : public SizeWindowTest {};

class CUnitChoosingHost : public CSizeTableHost {
public:
    bool ChooseUnit() override {
        CUnitDlg dlg;
        return dlg.DoModal() == IDOK;
    }
};

TEST_F(UnitDlgTest, TheEditorsUnitButtonConvertsItsTexts) {
    std::unique_ptr<CGStyle> style = MakeRichStyle();
    CUnitChoosingHost host;
    CScriptDialogRunner runner;
    runner.ExpectDialog<CSizeTableDlg>(IDD_SIZE_TABLE, [](CSizeTableDlg& dlg, CScriptDialogSite& site) {
        EXPECT_EQ(site.Control(IDC_SIZE_UNIT).text, "mm");
        dlg.OnCommand(IDC_SIZE_UNIT);
        EXPECT_EQ(site.Control(IDC_SIZE_UNIT).text, "cm");
        auto [row, line] = FindSizeLine(*dlg.GetGrid(), "S");
        EXPECT_EQ(dlg.GetGrid()->GetCellText(row, 2, line), "90");
        EXPECT_EQ(dlg.GetGradeStepTexts().front(), "0.5");
        dlg.OnCancel();
    });
    runner.ExpectDialog<CUnitDlg>(IDD_UNIT, [](CUnitDlg& dlg) {
        dlg.OnUnit(CUnitChoice::CHOICE_CM);
        dlg.m_unit.m_nEntry = 1;
        dlg.OnOK();
    });
    CSizeTableDlg dlg(style.get(), &host);
    dlg.DoModal();
    EXPECT_TRUE(runner.Problems().empty());
}

// The size-name button of the editor: the dictionary editor makes a new
// category (its name dialog refusing an empty name first), the typed entries
// are saved, the category becomes current and the size names offer them.
TEST_F(SizeTableDlgTest, TheSizeNameDictionaryButtonEditsAndOffersTheNames) {
    const std::string saved = g_DictionaryNames[1];
    Run([this](CSizeTableDlg& dlg, CScriptDialogSite&) {
        CScriptDialogRunner inner;
        inner.ExpectDialog<CEditDictDlg>(IDD_EDIT_DICT, [](CEditDictDlg& edit) {
            edit.OnNew();
            edit.OnNew();
            EXPECT_EQ(edit.GetEditor().GetCategory(), "Shirts");
            edit.GetEditor().m_strEntries = " XS\r\nS \r\n\r\nXS";
            edit.OnOK();
        });
        inner.ExpectDialog<CDictNameDlg>(IDD_DICT_NAME, [](CDictNameDlg& name) {
            name.m_strName = "  ";
            name.OnOK();
            EXPECT_FALSE(name.IsEnded());
            name.OnCancel();
        });
        inner.ExpectDialog<CDictNameDlg>(IDD_DICT_NAME, [](CDictNameDlg& name) {
            name.m_strName = " Shirts ";
            name.OnOK();
        });
        dlg.OnCommand(IDC_SIZE_NAME_DICT);
        EXPECT_TRUE(inner.Problems().empty());
        EXPECT_EQ(m_reporter.Last().text, LoadResString(IDS_DICT_NAME_EMPTY));
        EXPECT_EQ(dlg.m_sizeNameChoices, (std::vector<std::string>{"S", "XS"}));
        dlg.OnCancel();
    });
    EXPECT_EQ(g_DictionaryNames[1], "Shirts");
    EXPECT_EQ(FileBytes("Dict/Shirts.d01"), "S\r\nXS\r\n");
    g_DictionaryNames[1] = saved;
}

class SizeVariablesDlgTest : public SizeWindowTest {
protected:
    void SetUp() override {
        SizeWindowTest::SetUp();
        m_style = MakeRichStyle();
        auto* second = new CGLengthRecord(m_style.get());
        second->SetName("hip");
        m_style->AddLengthRecord(second);
    }
    void Run(std::function<void(CSizeVariablesDlg&)> script) {
        CScriptDialogRunner runner;
        runner.ExpectDialog<CSizeVariablesDlg>(IDD_SIZE_VARIABLES, script);
        CSizeVariablesDlg dlg(m_style.get());
        dlg.DoModal();
        EXPECT_TRUE(runner.Problems().empty()) << runner.Problems().front();
    }
    std::unique_ptr<CGStyle> m_style;
    CRecordingReporter m_reporter;
};

TEST_F(SizeVariablesDlgTest, DeleteAndRenameReachTheStyleOnOk) {
    Run([](CSizeVariablesDlg& dlg) {
        CGridWnd* grid = dlg.GetGrid();
        ASSERT_EQ(grid->GetColumnCount(), 4);
        EXPECT_EQ(grid->GetCellText(0, 2, 0), "waist");
        EXPECT_EQ(grid->GetCellText(0, 3, 0), "hip");
        EXPECT_EQ(grid->GetCellText(1, 1, 1), "M");
        // Delete on the last title moves to the new last column.
        grid->SetCurrentCell(0, 3, 0);
        dlg.OnDelete();
        EXPECT_EQ(grid->GetColumnCount(), 3);
        int r = -1, c = -1, l = -1;
        grid->GetCurrentCell(&r, &c, &l);
        EXPECT_EQ(c, 2);
        grid->SetCellText(0, 2, 0, "chest");
        dlg.OnOK();
    });
    ASSERT_EQ(m_style->GetLengthRecordCount(), 1);
    EXPECT_EQ(m_style->GetLengthRecordAt(0)->GetName(), "chest");
}

TEST_F(SizeVariablesDlgTest, EqualNamesBlockOkOnTheLaterColumn) {
    Run([this](CSizeVariablesDlg& dlg) {
        CGridWnd* grid = dlg.GetGrid();
        grid->SetCellText(0, 3, 0, "waist");
        dlg.OnOK();
        EXPECT_FALSE(dlg.IsEnded());
        EXPECT_EQ(m_reporter.Last().text, "重名!");
        int r = -1, c = -1, l = -1;
        grid->GetCurrentCell(&r, &c, &l);
        EXPECT_EQ(c, 3);
        dlg.OnCancel();
    });
    EXPECT_EQ(m_style->GetLengthRecordCount(), 2);
    EXPECT_EQ(m_style->GetLengthRecordAt(1)->GetName(), "hip");
}

TEST_F(SizeVariablesDlgTest, EveryColumnDeletedEmptiesTheStyleOnOkOnlyAndNoRecordsShowNamesAlone) {
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        Run([ok](CSizeVariablesDlg& dlg) {
            CGridWnd* grid = dlg.GetGrid();
            for (int tries = 0; tries < 4 && grid->GetColumnCount() > 2; ++tries) {
                grid->SetCurrentCell(0, grid->GetColumnCount() - 1, 0);
                dlg.OnDelete();
            }
            EXPECT_EQ(grid->GetColumnCount(), 2);
            if (ok) dlg.OnOK();
            else dlg.OnCancel();
        });
        EXPECT_EQ(m_style->GetLengthRecordCount(), ok ? 0 : 2);
    }
    // Without records: the group and size columns alone; OK changes nothing.
    const int sizes = m_style->GetSizeCount();
    Run([](CSizeVariablesDlg& dlg) {
        EXPECT_EQ(dlg.GetGrid()->GetColumnCount(), 2);
        dlg.OnOK();
    });
    EXPECT_EQ(m_style->GetLengthRecordCount(), 0);
    EXPECT_EQ(m_style->GetSizeCount(), sizes);
}

// The variable names offered in the grid come from the current category of
// dictionary 10 only: a category file alone offers nothing until the
// dictionary button makes it current; then its entries, all of them, are offered.
TEST_F(SizeVariablesDlgTest, NamesComeFromTheChosenCategoryOfDictionaryTen) {
    const std::string saved = g_DictionaryNames[10];
    g_DictionaryNames[10].clear();
    PutFile("Dict/Trousers.d10", "inseam\r\n  rise \r\n\r\n");
    Run([this](CSizeVariablesDlg& dlg) {
        EXPECT_TRUE(dlg.m_measureNameChoices.empty());
        EXPECT_EQ(g_DictionaryNames[10], "");
        CScriptDialogRunner inner;
        inner.ExpectDialog<CEditDictDlg>(IDD_EDIT_DICT, [](CEditDictDlg& edit) {
            EXPECT_EQ(edit.GetEditor().GetCategory(), "Trousers");
            edit.OnOK();
        });
        dlg.OnDictionary();
        EXPECT_TRUE(inner.Problems().empty());
        EXPECT_EQ(dlg.m_measureNameChoices, (std::vector<std::string>{"inseam", "rise"}));
        dlg.OnCancel();
    });
    EXPECT_EQ(g_DictionaryNames[10], "Trousers");
    // Chosen once, the category's names are there when the dialog opens, with
    // no limit on their count.
    std::string many;
    for (int i = 0; i < 1200; ++i) many += "n" + std::to_string(i) + "\r\n";
    PutFile("Dict/Trousers.d10", many);
    Run([](CSizeVariablesDlg& dlg) {
        ASSERT_EQ(dlg.m_measureNameChoices.size(), 1200u);
        EXPECT_EQ(dlg.m_measureNameChoices.back(), "n1199");
        dlg.OnCancel();
    });
    g_DictionaryNames[10] = saved;
}

// A style of n sizes (the first the base) with two size variables.
std::unique_ptr<CGStyle> KeysStyle(int n) {
    auto style = std::make_unique<CGStyle>("", "keys", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < n; ++i) style->InsertSize(i, "S" + std::to_string(i), RGB(0, 0, 0), 1, "", i == 0);
    style->SetBaseSize(0);
    for (const char* name : {"chest", "hip"}) {
        auto* record = new CGLengthRecord(style.get());
        record->SetName(name);
        style->AddLengthRecord(record);
    }
    return style;
}

class SizeTableViewTest : public SizeWindowTest {
protected:
    void SetUp() override {
        SizeWindowTest::SetUp();
        EnsureQtApplication();
        RegisterSizeDialogViews();
    }
};

// Runs the size table editor's view on a style: `script` drives the open
// view's grid and notes what went wrong, then OK is pressed, and Cancel when
// a check kept the table open. Returns the dialog's result.
using TableViewScript = std::function<void(QWidget* view, CGridWidget* widget, std::vector<std::string>* faults)>;
int RunTableView(CGStyle* style, const TableViewScript& script) {
    CQtDialogRunner runner;
    CDialogRunner* previous = SetDialogRunner(&runner);
    CRecordingSizeHost host;
    CSizeTableDlg dlg(style, &host);
    std::vector<std::string> faults;
    WhenModal([&](QWidget* view) {
        if (auto* widget = view->findChild<CGridWidget*>(QStringLiteral("c%1").arg(IDC_SIZE_GRID)))
            script(view, widget, &faults);
        else faults.push_back("no grid");
        if (view->isVisible()) view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
        if (view->isVisible()) view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
    });
    const int result = dlg.DoModal();
    SetDialogRunner(previous);
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
    return result;
}

TEST_F(SizeTableViewTest, TheViewHostsTheGridAndOkAppliesOnce) {
    CQtDialogRunner runner;
    CDialogRunner* previous = SetDialogRunner(&runner);
    std::unique_ptr<CGStyle> style = MakeRichStyle();
    const std::vector<BYTE> before = WriteStyleBytes(*style, 0);
    CRecordingSizeHost host;
    CSizeTableDlg dlg(style.get(), &host);
    bool seen = false;
    WhenModal([&seen](QWidget* view) {
        QWidget* place = view->findChild<QWidget*>(QStringLiteral("c%1").arg(IDC_SIZE_GRID_PLACE));
        auto* grid = view->findChild<CGridWidget*>(QStringLiteral("c%1").arg(IDC_SIZE_GRID));
        seen = place && grid && grid->parentWidget() == place && grid->GetGrid()->GetRowCount() == 5;
        // It grows but cannot be made smaller than it opened.
        const QSize opened = view->size();
        view->resize(opened.width() - 200, opened.height() - 150);
        seen = seen && view->size() == opened;
        view->resize(opened.width() + 100, opened.height() + 80);
        seen = seen && view->size() == QSize(opened.width() + 100, opened.height() + 80);
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    SetDialogRunner(previous);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(SameBytes(WriteStyleBytes(*style, 0), before));
    EXPECT_EQ(host.m_calls, (std::vector<std::string>{"undo", "clear", "refresh"}));
}

// The right button acts on the cell it clicks, not on the one the last left
// click chose: each time a value cell of another size is chosen first, then
// the size name of another is right-clicked. "Base size" makes that size its
// group's base, Insert puts a blank size line before it, Delete deletes it;
// each time the menu shown is the names' (insert, delete, base).
TEST_F(SizeTableViewTest, TheRightButtonMenusActOnTheCellClicked) {
    CQtDialogRunner runner;
    CDialogRunner* previous = SetDialogRunner(&runner);
    CScriptedPopups popups;
    CPopupsScope scope(&popups);
    std::unique_ptr<CGStyle> style = MakeRichStyle();
    CRecordingSizeHost host;
    CSizeTableDlg dlg(style.get(), &host);
    std::vector<std::string> faults;
    WhenModal([&](QWidget* view) {
        auto* widget = view->findChild<CGridWidget*>(QStringLiteral("c%1").arg(IDC_SIZE_GRID));
        ASSERT_NE(widget, nullptr);
        const CGridWnd& grid = *widget->GetGrid();
        const auto rightClickName = [&](const char* chosen, const char* clicked, UINT answer) {
            auto [row, line] = FindSizeLine(grid, chosen);
            ClickCell(widget, row, 2, line);
            std::tie(row, line) = FindSizeLine(grid, clicked);
            popups.m_nAnswer = answer;
            const std::size_t shown = popups.m_menus.size();
            ClickCell(widget, row, 1, line, Qt::RightButton);
            if (popups.m_menus.size() != shown + 1) {
                faults.push_back(std::string(clicked) + ": no menu");
                return;
            }
            std::vector<UINT> ids;
            for (const CPopupMenuEntry& e : popups.m_menus.back()) ids.push_back(e.m_nId);
            if (ids != std::vector<UINT>{ID_SIZE_INSERT, ID_SIZE_DELETE, ID_SIZE_SET_BASE})
                faults.push_back(std::string(clicked) + ": not the names' menu");
        };
        rightClickName("M", "S", ID_SIZE_SET_BASE);
        auto [rowS, lineS] = FindSizeLine(grid, "S");
        if (grid.GetRowCurrentLine(rowS) != lineS) faults.push_back("S is not its group's base");
        rightClickName("S", "XL", ID_SIZE_INSERT);
        auto [rowXL, lineXL] = FindSizeLine(grid, "XL");
        if (lineXL < 1 || !grid.GetCellText(rowXL, 1, lineXL - 1).empty()) faults.push_back("no blank line before XL");
        rightClickName("XL", "M", ID_SIZE_DELETE);
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
        // A table the check refuses keeps the dialog open (its message recorded).
        if (view->isVisible()) view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
    });
    CRecordingReporter reporter;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(reporter.Count(), 0u) << reporter.Last().text;
    SetDialogRunner(previous);
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
    ASSERT_EQ(style->GetSizeCount(), 2);
    EXPECT_EQ(style->GetSize(0)->GetName(), "S");
    EXPECT_TRUE(style->GetSize(0)->IsGroupBase());
    EXPECT_EQ(style->GetSize(1)->GetName(), "XL");
}

// A click on a group or size name puts the mouse pointer at the cell's right
// end (clear of the size line's colour in the size column), at its middle; a
// click on a value cell leaves it where it is.
TEST_F(SizeTableViewTest, AClickOnANamePutsThePointerAtTheCellsRightEnd) {
    CQtDialogRunner runner;
    CDialogRunner* previous = SetDialogRunner(&runner);
    std::unique_ptr<CGStyle> style = MakeRichStyle();
    CRecordingSizeHost host;
    CSizeTableDlg dlg(style.get(), &host);
    std::vector<std::string> problems;
    WhenModal([&](QWidget* view) {
        auto* widget = view->findChild<CGridWidget*>(QStringLiteral("c%1").arg(IDC_SIZE_GRID));
        if (!widget) {
            problems.push_back("no grid");
        } else {
            CGridWnd* grid = widget->GetGrid();
            const struct { int col, inset; bool moves; } cases[] = {{0, 10, true}, {1, 20, true}, {2, 0, false}};
            for (const auto& c : cases) {
                const QPoint away = widget->mapToGlobal(QPoint(3, 3));
                QCursor::setPos(away);
                QApplication::processEvents();
                ClickCell(widget, 2, c.col, 0);
                QApplication::processEvents();
                int row = -1, col = -1, line = -1;
                grid->GetCurrentCell(&row, &col, &line);
                const CRect r = grid->GetRow(row)->GetCell(col + 1, line + 1)->GetRect();
                const QPoint expected =
                    c.moves ? widget->mapToGlobal(QPoint(r.right - c.inset, (r.top + r.bottom) / 2)) : away;
                if (col != c.col || QCursor::pos() != expected)
                    problems.push_back("column " + std::to_string(c.col) + ": current column " + std::to_string(col) +
                                       ", pointer at " + std::to_string(QCursor::pos().x()) + "," +
                                       std::to_string(QCursor::pos().y()) + " for " + std::to_string(expected.x()) +
                                       "," + std::to_string(expected.y()));
            }
        }
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    SetDialogRunner(previous);
    EXPECT_EQ(problems, std::vector<std::string>{});
}

// Every click on a size name opens its editor, so a stray Esc there is easy:
// it ends that name's edit only (the name back as it was); the table stays
// open and its OK takes every other change.
TEST_F(SizeTableViewTest, EscInASizeNameEndsThatEditAndTheTableKeepsItsChanges) {
    std::unique_ptr<CGStyle> style = MakeRichStyle();
    const int result =
        RunTableView(style.get(), [](QWidget* view, CGridWidget* widget, std::vector<std::string>* out) {
            std::vector<std::string>& faults = *out;
            const CGridWnd& grid = *widget->GetGrid();
            // A name's editor (a combo box of the dictionary's names), opened
            // by a click.
            const auto name = [&](const char* old) -> QLineEdit* {
                const auto [row, line] = FindSizeLine(grid, old);
                ClickCell(widget, row, 1, line);
                if (grid.GetInPlace().control != CGridWnd::INPLACE_COMBO) ClickCell(widget, row, 1, line);
                return grid.GetInPlace().control == CGridWnd::INPLACE_COMBO ? widget->GetCombo()->lineEdit() : nullptr;
            };
            // A change made before: S renamed XS, taken by Enter.
            QLineEdit* first = name("S");
            if (!first) return faults.push_back("no editor on the name");
            TypeInto(first, QStringLiteral("XS"));
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(first, &enter);
            QApplication::processEvents();
            const auto [row, line] = FindSizeLine(grid, "XL");
            QLineEdit* edit = name("XL");
            if (!edit) return faults.push_back("no editor on the name");
            TypeInto(edit, QStringLiteral("XXL"));
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(edit, &escape);
            QApplication::processEvents();
            if (!view->isVisible()) return faults.push_back("Esc closed the table");
            if (grid.IsEditing()) faults.push_back("the name's editor stayed open");
            if (grid.GetCellText(row, 1, line) != "XL")
                faults.push_back("the name became " + grid.GetCellText(row, 1, line));
        });
    EXPECT_EQ(result, IDOK);
    std::vector<std::string> names;
    for (int i = 0; i < style->GetSizeCount(); ++i) names.push_back(style->GetSize(i)->GetName());
    EXPECT_EQ(std::find(names.begin(), names.end(), "XXL"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "XL"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "XS"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "S"), names.end());
}

// Delete and Insert by their buttons while a size name is being edited: the
// open editor shows the name of the cell it now stands on (the next size's
// after Delete, blank after Insert), never the text it held before, and OK
// takes the table as shown.
TEST_F(SizeTableViewTest, TheOpenNameEditorFollowsDeleteAndInsert) {
    std::unique_ptr<CGStyle> style = MakeRichStyle();
    CRecordingReporter reporter;
    const int result =
        RunTableView(style.get(), [](QWidget* view, CGridWidget* widget, std::vector<std::string>* out) {
            std::vector<std::string>& faults = *out;
            const CGridWnd& grid = *widget->GetGrid();
            const auto shown = [&](const char* after) {
                int row = -1, col = -1, line = -1;
                if (!grid.GetCurrentCell(&row, &col, &line) || grid.GetInPlace().control != CGridWnd::INPLACE_COMBO)
                    return faults.push_back(std::string(after) + ": no name editor open");
                const std::string edited = widget->GetCombo()->lineEdit()->text().toStdString();
                if (edited != grid.GetCellText(row, col, line))
                    faults.push_back(std::string(after) + ": the editor shows \"" + edited + "\" over \"" +
                                     grid.GetCellText(row, col, line) + "\"");
            };
            const auto press = [&](int id) {
                QApplication::processEvents();
                view->findChild<QPushButton*>(QStringLiteral("c%1").arg(id))->click();
                QApplication::processEvents();
            };
            auto [row, line] = FindSizeLine(grid, "S");
            ClickCell(widget, row, 1, line);
            if (grid.GetInPlace().control != CGridWnd::INPLACE_COMBO) ClickCell(widget, row, 1, line);
            shown("the click on S");
            press(IDC_SIZE_DELETE);
            shown("Delete");
            std::tie(row, line) = FindSizeLine(grid, "XL");
            ClickCell(widget, row, 1, line);
            if (grid.GetInPlace().control != CGridWnd::INPLACE_COMBO) ClickCell(widget, row, 1, line);
            press(IDC_SIZE_INSERT);
            shown("Insert");
        });
    EXPECT_EQ(result, IDOK) << reporter.Last().text;
    std::vector<std::string> names;
    for (int i = 0; i < style->GetSizeCount(); ++i) names.push_back(style->GetSize(i)->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"M", "XL"}));
}

TEST_F(SizeTableViewTest, DictionaryPicturesDifferByKindAndPress) {
    std::vector<QImage> pictures;
    for (UINT id : {237u, 238u, 239u, 240u}) pictures.push_back(SizeDictionaryBitmap(id).toImage());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_FALSE(pictures[i].isNull());
        for (std::size_t j = i + 1; j < pictures.size(); ++j) EXPECT_NE(pictures[i], pictures[j]) << i << " " << j;
    }
}

}  // namespace

// Cells marked by a drag take the first one's text at the button-up: from a
// base-size line (its row's current line) the base-size lines of the other
// rows, none of the grid's current row; from another line the other lines
// that are not base-size lines, of every row. A click marks nothing.
TEST_F(SizeVariablesDlgTest, ADraggedRangeTakesItsFirstValueOnLinesOfItsKind) {
    m_style->InsertSize(3, "XXL", RGB(1, 2, 3), 1, "B", 0);
    struct Case {
        const char* what;
        int row, line;         // the first marked cell, in the waist column
        int toRow, toLine;     // where the drag ends
        const char* texts[4];  // waist of S, M, XL, XXL afterwards; null: as before
    } cases[] = {
        {"from the base size M", 1, 1, 2, 1, {nullptr, nullptr, "300.5", nullptr}},
        {"from S, not a base size", 1, 0, 2, 1, {nullptr, nullptr, nullptr, "300"}},
        {"a click", 1, 0, 1, 0, {nullptr, nullptr, nullptr, nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Run([&](CSizeVariablesDlg& dlg) {
            CGridWnd* grid = dlg.GetGrid();
            const std::pair<int, int> lines[4] = {FindSizeLine(*grid, "S"), FindSizeLine(*grid, "M"),
                                                  FindSizeLine(*grid, "XL"), FindSizeLine(*grid, "XXL")};
            std::string before[4];
            for (int k = 0; k < 4; ++k) before[k] = grid->GetCellText(lines[k].first, 2, lines[k].second);
            ASSERT_EQ(grid->GetRowCurrentLine(1), 1);
            ASSERT_EQ(grid->GetRowCurrentLine(2), 0);
            // The press goes through the cell's in-place edit, as the window sends it.
            grid->SetCurrentCell(c.row, 2, c.line);
            const CPoint at = CellCentre(*grid, c.row, 2, c.line), to = CellCentre(*grid, c.toRow, 2, c.toLine);
            grid->OnParentNotify(at);
            grid->OnEditLButtonDown({0, 0});
            const CPoint moved(to.x - at.x, to.y - at.y);
            grid->OnEditMouseMove(moved, moved == CPoint(0, 0));
            grid->OnEditLButtonUp(moved, moved == CPoint(0, 0));
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(grid->GetCellText(lines[k].first, 2, lines[k].second), c.texts[k] ? c.texts[k] : before[k])
                    << k;
            dlg.OnCancel();
        });
    }
}

// The size windows holding the grid control, in styles of one, two and three
// sizes: Enter, Tab and the arrows in a cell being edited keep the window open
// and the value typed, Esc closes it, and Enter in a grid's only value cell
// presses the default button (the key table of the tool dialogs, here for the
// size table, the shoulder-slope grading and the size variables, whose grid
// opens only its variables' titles: the values are the measured lengths).
TEST_F(SizeTableViewTest, SizeWindowsTakeEnterTabEscAndArrowsWithOneTwoAndThreeSizes) {
    CQtDialogRunner runner;
    CDialogRunner* previous = SetDialogRunner(&runner);
    struct SWindowCase {
        const char* name;
        std::function<int(CGStyle&, SGridKeyRun*)> run;
    };
    const auto modalWithKeys = [](CDialog& dlg, SGridKeyRun* run) {
        WhenModal([run](QWidget* view) { DriveGridKeys(view, run); });
        return dlg.DoModal();
    };
    const SWindowCase windows[] = {
        {"size table",
         [&](CGStyle& style, SGridKeyRun* run) {
             CRecordingSizeHost host;
             CSizeTableDlg dlg(&style, &host);
             return modalWithKeys(dlg, run);
         }},
        {"shoulder slope",
         [&](CGStyle& style, SGridKeyRun* run) {
             CShoulderSlopeGradeDlg dlg(nullptr);
             dlg.SetStyle(&style);
             dlg.m_values.assign(static_cast<std::size_t>(style.GetSizeCount()), 1000);
             dlg.m_fnRepaintView = [] {};
             return modalWithKeys(dlg, run);
         }},
        {"size variables",
         [&](CGStyle& style, SGridKeyRun* run) {
             CSizeVariablesDlg dlg(&style);
             WhenModal([run](QWidget* view) { DriveGridKeys(view, run, 0); });
             return dlg.DoModal();
         }},
    };
    for (const SWindowCase& w : windows) {
        for (int n : {1, 2, 3}) {
            SCOPED_TRACE(std::string(w.name) + ", " + std::to_string(n) + " size(s)");
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            std::unique_ptr<CGStyle> keys = KeysStyle(n);
            CGStyle& style = *keys;
            SGridKeyRun run;
            const int result = w.run(style, &run);
            EXPECT_EQ(result, run.closedByEnter ? IDOK : IDCANCEL);
            EXPECT_GE(run.grids, 1);
            EXPECT_EQ(run.keys, 7 * run.grids - run.singleCellGrids);
            for (const std::string& fault : run.faults) ADD_FAILURE() << fault;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    SetDialogRunner(previous);
}
// The size variables' values are the measured lengths of each size, shown
// and never read back: a click opens only a variable's title for typing (a
// value, size or group cell stays as it is and takes no typing), and no key
// from a title's edit reaches a value cell; the typed title names the record.
TEST_F(SizeTableViewTest, TheSizeVariablesGridTakesTypingOnlyInTheTitles) {
    CQtDialogRunner runner;
    CDialogRunner* previous = SetDialogRunner(&runner);
    for (int n : {1, 3}) {
        SCOPED_TRACE(std::to_string(n) + " size(s)");
        std::unique_ptr<CGStyle> keys = KeysStyle(n);
        CGStyle& style = *keys;
        CSizeVariablesDlg dlg(&style);
        WhenModal([n](QWidget* view) {
            CGridWidget* widget = nullptr;
            for (QWidget* child : view->findChildren<QWidget*>())
                if (auto* grid = dynamic_cast<CGridWidget*>(child)) widget = grid;
            ASSERT_NE(widget, nullptr);
            CGridWnd* grid = widget->GetGrid();
            ASSERT_EQ(grid->GetRowLineCount(1), n);
            // The group name (column 0) has its cell on the group's first line only.
            for (int line = 0; line < n; ++line)
                for (int col = line == 0 ? 0 : 1; col < 4; ++col) {
                    const std::string before = grid->GetCellText(1, col, line);
                    EXPECT_EQ(OpenCell(widget, 1, col, line), nullptr) << "cell " << col << ", line " << line;
                    QKeyEvent digit(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
                    QApplication::sendEvent(widget, &digit);
                    EXPECT_EQ(grid->GetCellText(1, col, line), before) << "cell " << col << ", line " << line;
                }
            for (const auto& [key, name] : kGridKeys) {
                SCOPED_TRACE(name);
                QLineEdit* edit = OpenCell(widget, 0, 2, 0);
                ASSERT_NE(edit, nullptr);
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QApplication::sendEvent(edit, &press);
                QApplication::processEvents();
                int row = -1, col = -1, line = -1;
                if (grid->GetCurrentCell(&row, &col, &line) && TypingEdit(widget)) {
                    EXPECT_EQ(row, 0) << "a value cell took typing";
                }
            }
            QLineEdit* edit = OpenCell(widget, 0, 3, 0);
            ASSERT_NE(edit, nullptr);
            TypeInto(edit, QStringLiteral("waist"));
            view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        ASSERT_EQ(style.GetLengthRecordCount(), 2);
        EXPECT_EQ(style.GetLengthRecordAt(1)->GetName(), "waist");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    SetDialogRunner(previous);
}

// A new pattern maker's table: one size, M. The left blank size column is
// opened as a user opens a cell (a click, then others where the pointer then
// is: the first only makes it current, and puts a blank column before it,
// the pointer going along) and S typed there with Enter: S stands left of M,
// with one blank column before it and one after M, and OK gives S, M.
TEST_F(SizeTableViewTest, ASizeTypedIntoTheLeftBlankColumnTakesItsPlace) {
    for (const int clicks : {1, 2, 3}) {
        SCOPED_TRACE(std::to_string(clicks) + " click(s) before typing");
        CQtDialogRunner runner;
        CDialogRunner* previous = SetDialogRunner(&runner);
        std::unique_ptr<CGStyle> style = KeysStyle(1);
        style->GetSize(0)->SetName("M");
        CRecordingSizeHost host;
        CSizeTableDlg dlg(style.get(), &host);
        std::vector<std::string> names;
        WhenModal([&](QWidget* view) {
            auto* widget = view->findChild<CGridWidget*>(QStringLiteral("c%1").arg(IDC_SIZE_GRID));
            if (widget) {
                CGridWnd* grid = widget->GetGrid();
                EXPECT_EQ(grid->GetRowLineCount(1), 3);
                EXPECT_EQ(grid->GetCellText(1, 1, 0), "");
                const CPoint first = CellCentre(*grid, 1, 1, 0);
                QCursor::setPos(widget->mapToGlobal(QPoint(first.x, first.y)));
                for (int i = 0; i < clicks; ++i) {
                    LeftClickAt(widget, widget->mapFromGlobal(QCursor::pos()));
                }
                // The keys go where the keyboard is, as a user's do.
                for (const auto& [key, text] :
                     {std::pair{Qt::Key_S, QStringLiteral("S")}, std::pair{Qt::Key_Return, QString()}}) {
                    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : widget;
                    if (QLineEdit* edit = TypingEdit(widget)) target = edit;
                    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
                    QApplication::sendEvent(target, &press);
                    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
                    QApplication::sendEvent(target, &release);
                    QApplication::processEvents();
                }
                for (int line = 0; line < grid->GetRowLineCount(1); ++line)
                    names.push_back(grid->GetCellText(1, 1, line));
            }
            view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        SetDialogRunner(previous);
        EXPECT_EQ(names, (std::vector<std::string>{"", "S", "M", ""}));
        ASSERT_EQ(style->GetSizeCount(), 2);
        EXPECT_EQ(style->GetSize(0)->GetName(), "S");
        EXPECT_EQ(style->GetSize(1)->GetName(), "M");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

namespace {
// Keys as a user's reach the size table: to the cell's open control, else to
// the focused window, else to the grid.
void SendKey(CGridWidget* widget, Qt::Key key, const QString& text = QString(),
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : widget;
    if (QLineEdit* edit = TypingEdit(widget)) target = edit;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
}

void TypeKeys(CGridWidget* widget, const std::string& text) {
    for (char c : text) {
        const Qt::Key key = c >= '0' && c <= '9'   ? static_cast<Qt::Key>(Qt::Key_0 + (c - '0'))
                            : c >= 'a' && c <= 'z' ? static_cast<Qt::Key>(Qt::Key_A + (c - 'a'))
                            : c >= 'A' && c <= 'Z' ? static_cast<Qt::Key>(Qt::Key_A + (c - 'A'))
                                                   : Qt::Key_unknown;
        SendKey(widget, key, QString(QChar(c)));
    }
}

// Where the open control stands against the current cell: empty when it
// stands on it (a control over another cell types into the current one).
std::string ControlOffItsCell(CGridWidget* widget) {
    const CGridWnd& grid = *widget->GetGrid();
    int row = -1, col = -1, line = -1;
    if (!grid.GetCurrentCell(&row, &col, &line)) return "no current cell";
    if (!grid.IsEditing()) return "no control open";
    const CRect cell = grid.GetRow(row)->GetCell(col + 1, line + 1)->GetRect();
    QWidget* control = grid.GetInPlace().control == CGridWnd::INPLACE_EDIT ? static_cast<QWidget*>(widget->GetEdit())
                       : grid.GetInPlace().control == CGridWnd::INPLACE_LIST
                           ? static_cast<QWidget*>(widget->GetComboList())
                           : static_cast<QWidget*>(widget->GetCombo());
    const QRect shown = control->geometry();
    if (!control->isVisible() || shown.top() < cell.top || shown.top() >= cell.bottom || shown.left() < cell.left ||
        shown.left() >= cell.right)
        return "the control at " + std::to_string(shown.left()) + "," + std::to_string(shown.top()) + " over cell " +
               std::to_string(row) + "," + std::to_string(col) + "," + std::to_string(line) + " at " +
               std::to_string(cell.left) + "," + std::to_string(cell.top);
    return {};
}

std::vector<std::string> Titles(const CGridWnd& grid) {
    std::vector<std::string> titles;
    for (int col = 2; col < grid.GetColumnCount(); ++col) titles.push_back(grid.GetCellText(0, col, 0));
    return titles;
}
}  // namespace

// A new pattern maker names the measurement rows one after another: a click
// on the first row's name, then Bust Enter, R2 Enter, ... R5 Enter. Enter
// takes the editor to the next row, and what is typed goes to the row the
// editor stands on; Esc then ends only the edit of the row it stands on.
TEST_F(SizeTableViewTest, MeasurementNamesTypedWithEnterFillTheRowsOneAfterAnother) {
    auto style = std::make_unique<CGStyle>("", "new", "", "", "", CGStyle::kCurrentVersion, 100);
    style->InsertSize(0, "M", RGB(0, 0, 0), 1, "", 1);
    style->SetBaseSize(0);
    const int result =
        RunTableView(style.get(), [](QWidget* view, CGridWidget* widget, std::vector<std::string>* faults) {
            ClickCell(widget, 0, 2, 0);
            QApplication::processEvents();
            for (const char* name : {"Bust", "R2", "R3", "R4", "R5"}) {
                if (const std::string off = ControlOffItsCell(widget); !off.empty())
                    faults->push_back(std::string("before ") + name + ": " + off);
                TypeKeys(widget, name);
                SendKey(widget, Qt::Key_Return);
            }
            TypeKeys(widget, "R6");
            SendKey(widget, Qt::Key_Escape);
            if (!view->isVisible()) return faults->push_back("Esc closed the table");
            const std::vector<std::string> titles = Titles(*widget->GetGrid());
            if (titles != std::vector<std::string>{"Bust", "R2", "R3", "R4", "R5", ""})
                faults->push_back("after Esc: " + ::testing::PrintToString(titles));
        });
    EXPECT_EQ(result, IDOK);
    std::vector<std::string> names;
    for (int k = 0; k < style->GetMeasureCount(); ++k) names.push_back(style->GetMeasureAt(k)->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"Bust", "R2", "R3", "R4", "R5"}));
}

namespace {
// The mouse pointer in the grid's window.
QPoint Pointer(CGridWidget* widget) { return widget->mapFromGlobal(QCursor::pos()); }

// A click at a point of the grid's window, the pointer there, and a second
// one where the pointer then is when the first only made a cell current (as
// a user clicks again to type, not moving the mouse: the table may have put
// the pointer on the cell it made current).
void ClickToType(CGridWidget* widget, QPoint first) {
    const CGridWnd& grid = *widget->GetGrid();
    QCursor::setPos(widget->mapToGlobal(first));
    QPoint at = first;
    const auto openHere = [&] {
        int row = -1, col = -1, line = -1, r = -1, c = -1, l = -1;
        return grid.HitTest(at.x(), at.y(), &row, &col, &line) && grid.GetCurrentCell(&r, &c, &l) && r == row &&
               c == col && l == line && grid.IsEditing();
    };
    for (int click = 0; click < 2 && (click == 0 || !openHere()); ++click) {
        if (click > 0) at = Pointer(widget);
        LeftClickAt(widget, at);
    }
}

QPoint CentreOf(const CGridWnd& grid, int row, int col, int line) {
    const CPoint c = CellCentre(grid, row, col, line);
    return QPoint(c.x, c.y);
}
}  // namespace

// A new pattern maker's table of one size, M: S typed into the blank size
// column before it, then L into the blank one after it, each clicked where
// the user sees it. The click on the blank first column puts another blank
// column before it, in sight where the click was, and the pointer goes along
// with the clicked column; nothing moves while a name is typed: the name
// stands under the pointer and M where it stood, and OK gives S, M, L.
TEST_F(SizeTableViewTest, ANameTypedInABlankColumnMovesNoCellFromUnderThePointer) {
    std::unique_ptr<CGStyle> style = KeysStyle(1);
    style->GetSize(0)->SetName("M");
    const int result = RunTableView(style.get(), [](QWidget*, CGridWidget* widget, std::vector<std::string>* faults) {
        const CGridWnd& grid = *widget->GetGrid();
        if (grid.GetRowLineCount(1) != 3) return faults->push_back("not one blank column on each side of M");
        const auto lineAt = [&](QPoint p) {
            int row = -1, col = -1, line = -1;
            if (!widget->rect().contains(p) || !grid.HitTest(p.x(), p.y(), &row, &col, &line) || row != 1 || col != 1)
                return -1;
            return line;
        };
        const auto nameAt = [&](QPoint p) {
            const int line = lineAt(p);
            return line < 0 ? std::string("(no cell)") : grid.GetCellText(1, 1, line);
        };
        const auto lastBlank = [&] { return CentreOf(grid, 1, 1, grid.GetRowLineCount(1) - 1); };
        for (const auto& [first, name] : {std::pair{true, "S"}, std::pair{false, "L"}}) {
            const QPoint clicked = first ? CentreOf(grid, 1, 1, 0) : lastBlank();
            ClickToType(widget, clicked);
            // What the user sees once the click is done: the pointer on the
            // cell to type in, M, and a blank first column where it can be seen.
            const QPoint pointer = Pointer(widget);
            const QPoint m = CentreOf(grid, 1, 1, FindSizeLine(grid, "M").second);
            if (nameAt(pointer) != "")
                faults->push_back(std::string("before ") + name + ": the pointer is on \"" + nameAt(pointer) + "\"");
            if (first && lineAt(clicked) != 0)
                faults->push_back("the new blank first column is not where the click was");
            TypeKeys(widget, name);
            SendKey(widget, Qt::Key_Return);
            if (nameAt(pointer) != name)
                faults->push_back(std::string(name) + " is not under the pointer: there is \"" + nameAt(pointer) + "\"");
            if (nameAt(m) != "M")
                faults->push_back(std::string("after ") + name + ", M moved: there is \"" + nameAt(m) + "\"");
            if (grid.GetCellText(1, 1, 0) != "" || lineAt(CentreOf(grid, 1, 1, 0)) != 0)
                faults->push_back(std::string("after ") + name + ": no blank first column in sight");
        }
    });
    EXPECT_EQ(result, IDOK);
    std::vector<std::string> names;
    for (int i = 0; i < style->GetSizeCount(); ++i) names.push_back(style->GetSize(i)->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"S", "M", "L"}));
}

// Tab and Shift+Tab go to the next and the previous cell of the same kind:
// "88 Tab 92 Tab 96" fills one measurement for three sizes, Shift+Tab goes
// back to mend one; on the size names and the measurement names they step
// along the names. What each cell was given stays in it.
TEST_F(SizeTableViewTest, TabAndShiftTabMoveBetweenCells) {
    std::unique_ptr<CGStyle> style = KeysStyle(3);
    for (const char* name : {"chest", "hip"}) style->AddMeasure(name);
    const int result =
        RunTableView(style.get(), [](QWidget* view, CGridWidget* widget, std::vector<std::string>* faults) {
            const CGridWnd& grid = *widget->GetGrid();
            const auto [row, first] = FindSizeLine(grid, "S0");
            const auto expectAt = [&](const char* after, int r, int c, int l) {
                int cr = -1, cc = -1, cl = -1;
                grid.GetCurrentCell(&cr, &cc, &cl);
                if (cr != r || cc != c || cl != l)
                    faults->push_back(std::string(after) + ": at " + std::to_string(cr) + "," + std::to_string(cc) +
                                      "," + std::to_string(cl) + ", not " + std::to_string(r) + "," +
                                      std::to_string(c) + "," + std::to_string(l));
                if (const std::string off = ControlOffItsCell(widget); !off.empty())
                    faults->push_back(std::string(after) + ": " + off);
            };
            const auto tab = [&] { SendKey(widget, Qt::Key_Tab); };
            const auto backTab = [&] { SendKey(widget, Qt::Key_Backtab, QString(), Qt::ShiftModifier); };
            // Values: the chest of S0, S1 and S2.
            if (!OpenCell(widget, row, 2, first)) return faults->push_back("the value cell did not open");
            TypeKeys(widget, "88");
            tab();
            expectAt("Tab from S0's value", row, 2, first + 1);
            TypeKeys(widget, "92");
            tab();
            TypeKeys(widget, "96");
            backTab();
            expectAt("Shift+Tab from S2's value", row, 2, first + 1);
            TypeKeys(widget, "93");
            tab();
            expectAt("Tab from S1's value", row, 2, first + 2);
            // Size names.
            ClickToType(widget, CentreOf(grid, row, 1, first));
            tab();
            expectAt("Tab from S0", row, 1, first + 1);
            backTab();
            expectAt("Shift+Tab from S1", row, 1, first);
            // Measurement names.
            ClickToType(widget, CentreOf(grid, 0, 2, 0));
            tab();
            expectAt("Tab from chest", 0, 3, 0);
            backTab();
            expectAt("Shift+Tab from hip", 0, 2, 0);
            if (!view->isVisible()) faults->push_back("a key closed the table");
        });
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(style->GetSizeCount(), 3);
    ASSERT_GE(style->GetMeasureCount(), 2);
    EXPECT_EQ(style->GetMeasureAt(0)->GetName(), "chest");
    EXPECT_EQ(style->GetMeasureAt(1)->GetName(), "hip");
    std::vector<int> chest;
    for (int s = 0; s < 3; ++s) chest.push_back(style->GetMeasureAt(0)->GetValue(s));
    EXPECT_EQ(chest, (std::vector<int>{8800, 9300, 9600}));
}

namespace {
// Keys as the window routes them: to the control that has its focus (the
// dialog itself when none has: such keys are lost, as a user's would be).
void SendWindowKey(QWidget* view, Qt::Key key, const QString& text = QString()) {
    QWidget* target = view->focusWidget() ? view->focusWidget() : view;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
}

void TypeWindowKeys(QWidget* view, const std::string& text) {
    for (char c : text) {
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        SendWindowKey(view, static_cast<Qt::Key>(upper), QString(QChar(c)));
    }
}
}  // namespace

// Ctrl+E opens the table, and the user types at once: measurement names
// ended by Enter and by Tab, no click first. What is typed goes where it goes
// after a click on the first measurement name: each name into its own
// title, on a new table of one size and on a grouped one.
TEST_F(SizeTableViewTest, AFreshTableTakesTypedNamesAsAfterAClick) {
    const auto typeNames = [](QWidget* view) {
        TypeWindowKeys(view, "Bust");
        SendWindowKey(view, Qt::Key_Return);
        TypeWindowKeys(view, "Hip");
        SendWindowKey(view, Qt::Key_Return);
        TypeWindowKeys(view, "Waist");
        SendWindowKey(view, Qt::Key_Tab);
        TypeWindowKeys(view, "Neck");
    };
    const auto newStyle = [] {
        auto style = std::make_unique<CGStyle>("", "new", "", "", "", CGStyle::kCurrentVersion, 100);
        style->InsertSize(0, "Base", RGB(0, 0, 0), 1, "", 1);
        style->SetBaseSize(0);
        return style;
    };
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CGStyle>()> make;
    };
    const Case cases[] = {{"a new style", newStyle}, {"a grouped style", [] { return MakeRichStyle(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> typed[2];
        for (const bool click : {false, true}) {
            std::unique_ptr<CGStyle> style = c.make();
            RunTableView(style.get(), [&](QWidget* view, CGridWidget* widget, std::vector<std::string>* faults) {
                if (click) ClickCell(widget, 0, 2, 0);
                QApplication::processEvents();
                typeNames(view);
                if (!view->isVisible()) return faults->push_back("a key closed the table");
                typed[click] = Titles(*widget->GetGrid());
            });
        }
        ASSERT_GE(typed[0].size(), 4u) << ::testing::PrintToString(typed[0]);
        EXPECT_EQ(std::vector<std::string>(typed[0].begin(), typed[0].begin() + 4),
                  (std::vector<std::string>{"Bust", "Hip", "Waist", "Neck"}));
        EXPECT_EQ(typed[0], typed[1]) << "the keys without a click and after one";
    }
}
