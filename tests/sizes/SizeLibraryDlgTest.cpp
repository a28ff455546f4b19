// The size library dialog run by scripts: a file with groups
// opens fully marked, the mark buttons and cell clicks flip marks, an older
// file shows one group in the display unit, a damaged file an empty grid, OK
// needs a marked size; the size editor's Open takes only what was marked.
#include "sizes/ui/SizeLibraryDlg.h"

#include "SizeDataRoot.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/RecordingReporter.h"
#include "platform/Rounding.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/ViewSettings.h"
#include "sizes/ui/SizeTableDlg.h"
#include "sizes/ui/SizeTableGrid.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Two groups of three sizes, four measurements; base sizes on lines 1 and 2.
CSizeTableData TwoGroups() {
    CSizeTableData table;
    table.m_titles = {"Chest", "Waist", "Hip", "Length"};
    for (int g = 0; g < 2; ++g) {
        CSizeTableRow row;
        row.m_strName = g == 0 ? "Women" : "Men";
        row.m_nBaseLine = g + 1;
        for (int s = 0; s < 3; ++s) {
            CSizeTableLine line;
            line.m_strName = row.m_strName.substr(0, 1) + std::to_string(s);
            line.m_crColor = RGB(10 * s, 0, 0);
            for (int m = 0; m < 4; ++m) line.m_values.push_back(std::to_string(100 * g + 10 * s + m));
            row.m_lines.push_back(line);
        }
        table.m_rows.push_back(row);
    }
    table.m_nBaseRow = 1;
    return table;
}

class SizeLibraryDlgTest : public SizeDataRootTest {
protected:
    void SetUp() override {
        SizeDataRootTest::SetUp();
        m_path = m_root + "groups.siz";
        ASSERT_TRUE(WriteSizeFile(m_path, TwoGroups()));
        m_nUnit = g_LengthUnit;
        m_nPrecision = g_LengthPrecision;
        g_LengthUnit = 3;  // millimetres
        g_LengthPrecision = 10;
    }
    void TearDown() override {
        g_LengthUnit = m_nUnit;
        g_LengthPrecision = m_nPrecision;
        SizeDataRootTest::TearDown();
    }
    int Run(const std::string& path, std::function<void(CSizeLibraryDlg&)> script, CSizeTableData* marked = nullptr) {
        CScriptDialogRunner runner;
        runner.ExpectDialog<CSizeLibraryDlg>(IDD_SIZE_LIBRARY, [&](CSizeLibraryDlg& dlg) { script(dlg); });
        CSizeLibraryDlg dlg(path, CSizeReadContext{CSizeUnits{100, 3, 10}, nullptr});
        const int result = dlg.DoModal();
        if (marked) *marked = dlg.MarkedTable();
        EXPECT_TRUE(runner.Problems().empty());
        return result;
    }
    static bool AllMarked(const CSizeLibraryDlg& dlg, int mark) {
        for (int m : dlg.m_LineMarks)
            if (m != mark) return false;
        for (int m : dlg.m_ColumnMarks)
            if (m != mark) return false;
        return true;
    }

    std::string m_path;
    CRecordingReporter m_reporter;
    int m_nUnit = 0, m_nPrecision = 0;
};

}  // namespace

TEST_F(SizeLibraryDlgTest, OpensFullyMarkedAndTheButtonsAndCellsFlipMarks) {
    CSizeTableData marked;
    EXPECT_EQ(Run(m_path, [&](CSizeLibraryDlg& dlg) {
        CSizeLibraryGrid* grid = dlg.GetGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetRowCount(), 3);
        EXPECT_EQ(grid->GetColumnCount(), 6);
        EXPECT_EQ(grid->GetRowCurrentLine(1), 1);
        EXPECT_EQ(grid->GetRowCurrentLine(2), 2);
        EXPECT_EQ(dlg.m_nLayout, 0);
        EXPECT_EQ(dlg.m_LineMarks.size(), 6u);
        EXPECT_EQ(dlg.m_ColumnMarks.size(), 4u);
        EXPECT_TRUE(AllMarked(dlg, 1));
        // "全选" clears everything, then marks everything again.
        dlg.OnSelectAll();
        EXPECT_TRUE(AllMarked(dlg, 0));
        dlg.OnSelectAll();
        EXPECT_TRUE(AllMarked(dlg, 1));
        // A group of partly marked lines: each line flips by itself.
        dlg.OnLineCellClick(1, 0);
        EXPECT_EQ(dlg.m_LineMarks, (std::vector<int>{0, 1, 1, 1, 1, 1}));
        for (int line = 0; line < 3; ++line) dlg.OnLineCellClick(1, line);
        EXPECT_EQ(dlg.m_LineMarks, (std::vector<int>{1, 0, 0, 1, 1, 1}));
        // "所有行" flips the measurements, "所有列" the sizes.
        dlg.OnAllRows();
        EXPECT_EQ(dlg.m_ColumnMarks, (std::vector<int>{0, 0, 0, 0}));
        dlg.OnAllRows();
        dlg.OnColumnCellClick(3);
        EXPECT_EQ(dlg.m_ColumnMarks, (std::vector<int>{1, 0, 1, 1}));
        dlg.OnOK();
    }, &marked), IDOK);
    // Only the marked sizes and measurements come over; the first group's base
    // went, so its one kept line is its base.
    ASSERT_EQ(marked.m_titles, (std::vector<std::string>{"Chest", "Hip", "Length"}));
    ASSERT_EQ(marked.m_rows.size(), 2u);
    ASSERT_EQ(marked.m_rows[0].m_lines.size(), 1u);
    EXPECT_EQ(marked.m_rows[0].m_lines[0].m_strName, "W0");
    EXPECT_EQ(marked.m_rows[0].m_lines[0].m_values, (std::vector<std::string>{"0", "2", "3"}));
    EXPECT_EQ(marked.m_rows[0].m_nBaseLine, 0);
    EXPECT_EQ(marked.m_rows[1].m_lines.size(), 3u);
    EXPECT_EQ(marked.m_rows[1].m_nBaseLine, 2);
    EXPECT_EQ(marked.m_nBaseRow, 1);
}

TEST_F(SizeLibraryDlgTest, GridPressesOnGroupsSizesAndTitlesOnly) {
    Run(m_path, [&](CSizeLibraryDlg& dlg) {
        CSizeLibraryGrid* grid = dlg.GetGrid();
        grid->SetClientSize(CSize(800, 600));
        grid->RecalcLayout();
        auto press = [grid](int row, int col, int line) {
            const CRect r = grid->GetRow(row)->GetCell(col + 1, line + 1)->GetRect();
            grid->OnLButtonDown((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        };
        press(2, 1, 2);  // a size name
        EXPECT_EQ(dlg.m_LineMarks, (std::vector<int>{1, 1, 1, 1, 1, 0}));
        press(2, 0, 0);  // the group cell: every line of the row flips
        EXPECT_EQ(dlg.m_LineMarks, (std::vector<int>{1, 1, 1, 0, 0, 1}));
        press(0, 4, 0);  // a measurement's title
        EXPECT_EQ(dlg.m_ColumnMarks, (std::vector<int>{1, 1, 0, 1}));
        press(1, 3, 0);  // a value: nothing
        press(0, 1, 0);  // the title of the size names: nothing
        EXPECT_EQ(dlg.m_LineMarks, (std::vector<int>{1, 1, 1, 0, 0, 1}));
        EXPECT_EQ(dlg.m_ColumnMarks, (std::vector<int>{1, 1, 0, 1}));
        dlg.OnCancel();
    });
}

TEST_F(SizeLibraryDlgTest, OlderFilesDamagedFilesAndOkWithoutSizes) {
    // The oldest layout: the size count first, then values in millimetres.
    {
        CFile file(m_root + "old.siz", CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << static_cast<DWORD>(2) << static_cast<DWORD>(1);
        ar.WriteCString("S");
        ar.WriteCString("M");
        ar.WriteCString("Chest");
        ar << 500.0 << 520.5;
        ar.Close();
    }
    Run(m_root + "old.siz", [&](CSizeLibraryDlg& dlg) {
        CSizeLibraryGrid* grid = dlg.GetGrid();
        EXPECT_EQ(dlg.m_nLayout, 1);
        ASSERT_EQ(grid->GetRowCount(), 2);
        EXPECT_EQ(grid->GetRowLineCount(1), 2);
        EXPECT_EQ(grid->GetCellText(1, 0, 0), "");
        EXPECT_EQ(grid->GetCellText(1, 1, 1), "M");
        EXPECT_EQ(grid->GetCellText(1, 2, 1), SizeLengthText(RoundClamp(520.5 * 100), CSizeUnits{100, 3, 10}));
        dlg.OnCancel();
    });

    std::ofstream(m_root + "bad.siz", std::ios::binary) << std::string("\x28\xF8\xFF\xFF\x01", 5);
    const int result = Run(m_root + "bad.siz", [&](CSizeLibraryDlg& dlg) {
        // Nothing to mark: no size, no measurement.
        EXPECT_TRUE(dlg.m_LineMarks.empty());
        EXPECT_TRUE(dlg.m_ColumnMarks.empty());
        EXPECT_EQ(dlg.GetGrid()->GetCellText(1, 1, 0), "");
        EXPECT_FALSE(dlg.GetReadResult().Succeeded());
        const std::size_t before = m_reporter.Count();
        dlg.OnOK();  // no size marked: the dialog stays
        EXPECT_FALSE(dlg.IsEnded());
        ASSERT_EQ(m_reporter.Count(), before + 1);
        EXPECT_EQ(m_reporter.Last().text, "没有选中号型.");
        dlg.OnCancel();
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_GE(m_reporter.Count(), 2u);  // the reader's message came first

    Run(m_path, [&](CSizeLibraryDlg& dlg) {
        dlg.OnAllColumns();  // every size cleared
        dlg.OnOK();
        EXPECT_FALSE(dlg.IsEnded());
        dlg.OnCancel();
    });
}

TEST_F(SizeLibraryDlgTest, TheSizeEditorsOpenTakesOnlyTheMarkedPart) {
    class COpeningHost : public CSizeTableHost {
    public:
        std::string ChooseOpenFile(UINT) override { return path; }
        std::string path;
    } host;
    host.path = m_path;
    CGStyle style;
    style.InsertSize(0, "M", RGB(0, 0, 255), 1, "", 0);
    style.SetBaseSize(0);
    CScriptDialogRunner runner;
    runner.ExpectDialog<CSizeTableDlg>(IDD_SIZE_TABLE, [&](CSizeTableDlg& dlg) {
        dlg.OnCommand(IDC_SIZE_OPEN);
        // The editor adds its blank slots for typing after what came over.
        const CSizeTableData& table = dlg.GetEditor().GetTable();
        std::vector<std::string> titles, rows, lines;
        for (const std::string& t : table.m_titles)
            if (!t.empty()) titles.push_back(t);
        for (const CSizeTableRow& row : table.m_rows) {
            if (!row.m_strName.empty()) rows.push_back(row.m_strName);
            for (const CSizeTableLine& line : row.m_lines)
                if (!line.m_strName.empty()) lines.push_back(line.m_strName);
        }
        EXPECT_EQ(titles, (std::vector<std::string>{"Waist"}));
        EXPECT_EQ(rows, (std::vector<std::string>{"Men"}));
        EXPECT_EQ(lines, (std::vector<std::string>{"M0", "M1", "M2"}));
        dlg.OnCancel();
    });
    runner.ExpectDialog<CSizeLibraryDlg>(IDD_SIZE_LIBRARY, [](CSizeLibraryDlg& dlg) {
        dlg.OnSelectAll();  // clear
        for (int line = 0; line < 3; ++line) dlg.OnLineCellClick(2, line);
        dlg.OnColumnCellClick(3);
        dlg.OnOK();
    });
    CSizeTableDlg dlg(&style, &host);
    dlg.DoModal();
    EXPECT_TRUE(runner.Problems().empty());
}
