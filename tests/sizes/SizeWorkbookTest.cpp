// Workbooks: our .xlsx round trip and its layout as openpyxl reads it,
// workbooks written by openpyxl (.xlsx) and xlwt (.xls) read back, the size
// table turned into sheet rows and back (A, B, A), and hostile workbooks (a
// zip bomb, a bad shared-string index, a document type) refused. The Python
// modules are Debian's, so the tests run /usr/bin/python3, not the first
// python3 on the path.

#include "sizes/SizeWorkbook.h"

#include "SizeDataRoot.h"
#include "SizeTableLines.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Each test works on files in m_root and compares the rows or tables read back with literal ones.
// Tables go out through SizeTableColumns and ExportExcel and come in through ImportExcel and
// TableFromExcelRows. Python scripts act as a second reader and writer, so a mistake that export
// and import share can still show.
constexpr const char* kDebianPython = "/usr/bin/python3";

class SizeWorkbookTest : public SizeDataRootTest {
protected:
    // Runs a Python script with the data root as its working folder; false when it fails.
    bool RunPython(const std::string& script) const {
        // Each run overwrites script.py and py.out, so py.out holds the output of the latest
        // script only; read it before running another. It takes both output streams, which is why
        // failed assertions print it.
        PutFile("script.py", script);
        const std::string command = "cd '" + m_root + "' && " + kDebianPython + " script.py > py.out 2>&1";
        return std::system(command.c_str()) == 0;
    }
    // A script that only imports the module exits with an error when the module is missing, which
    // RunPython reports as false.
    bool HavePythonModule(const char* module) const {
        return RunPython(std::string("import ") + module + "\n");
    }
};

// Two groups with sizes S and M in A and L in B. The values include an empty one, apostrophes and
// a title outside ASCII, and the colours 1, 2 and 3 all differ from one another.
CSizeTableData AbaTable() {
    CSizeTableData t;
    t.m_titles = {"衣长", "O'Neil"};
    t.m_rows = {{"A", 0, {TableLine("S", 1, {"66.5", "it's"}), TableLine("M", 2, {"68", ""})}, 1},
                {"B", 0, {TableLine("L", 3, {"70", "x"})}, 1}};
    return t;
}

TEST_F(SizeWorkbookTest, TheFirstBytesTellTheKind) {
    EXPECT_EQ(SniffSizeFileKind(std::vector<BYTE>{'P', 'K', 3, 4, 0}), ESizeFileKind::Xlsx);
    EXPECT_EQ(SniffSizeFileKind(std::vector<BYTE>{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1}), ESizeFileKind::Xls);
    EXPECT_EQ(SniffSizeFileKind(std::vector<BYTE>{0x28, 0xF8, 0xFF, 0xFF}), ESizeFileKind::Siz);
    // One byte is too short for the workbook mark, so the answer falls back to Siz.
    EXPECT_EQ(SniffSizeFileKind(std::vector<BYTE>{'P'}), ESizeFileKind::Siz);
}

TEST_F(SizeWorkbookTest, ASizeTableRoundTripsThroughOurWorkbook) {
    const std::string path = m_root + "t.xlsx";
    ASSERT_TRUE(ExportExcel(path, SizeTableColumns(AbaTable()), true));
    EXPECT_EQ(SniffSizeFileKind(path), ESizeFileKind::Xlsx);
    CSheetRows records;
    ASSERT_TRUE(ImportExcel(path, &records));
    // One record per sheet row, its title first and then one cell per size. The group name repeats
    // for each size, so A stands twice. The numbered row that the export puts on top is not among
    // the records.
    const CSheetRows expected = {{"组名", "A", "A", "B"},
                                 {"号型名", "S", "M", "L"},
                                 {"衣长", "66.5", "68", "70"},
                                 {"O'Neil", "it's", "", "x"}};
    EXPECT_EQ(records, expected);
    CSizeTableData table;
    ASSERT_TRUE(TableFromExcelRows(records, nullptr, &table));
    // The sheet carries no colours and no colour memory is passed, so every line comes back with
    // kNewSizeLineColor; everything else must equal the source table.
    CSizeTableData want = AbaTable();
    for (CSizeTableRow& row : want.m_rows)
        for (CSizeTableLine& line : row.m_lines) line.m_crColor = kNewSizeLineColor;
    EXPECT_EQ(table, want);
}

TEST_F(SizeWorkbookTest, EachSizeGoesIntoItsOwnGroup) {
    // Group A returns after B, and the last column is blank throughout. L must join S in the first
    // row instead of opening a third group, and the blank column must add no group either.
    const CSheetRows records = {{"组名", "A", "B", "A", ""}, {"号型名", "S", "M", "L", ""}, {"胸围", "1", "2", "3", ""}};
    // The memory holds "l" while the sheet says "L": the lookup ignores case and gives L the
    // colour 77.
    const CSizeColorList memory = {{"l", 77}};
    CSizeTableData table;
    ASSERT_TRUE(TableFromExcelRows(records, &memory, &table));
    ASSERT_EQ(table.m_rows.size(), 2u);
    EXPECT_EQ(table.m_rows[0].m_strName, "A");
    ASSERT_EQ(table.m_rows[0].m_lines.size(), 2u);
    EXPECT_EQ(table.m_rows[0].m_lines[1].m_strName, "L") << "the third sheet size stays in A";
    EXPECT_EQ(table.m_rows[0].m_lines[1].m_values, std::vector<std::string>{"3"});
    EXPECT_EQ(table.m_rows[0].m_lines[1].m_crColor, 77u);
    EXPECT_EQ(table.m_rows[1].m_lines[0].m_strName, "M");
    EXPECT_FALSE(TableFromExcelRows({}, nullptr, &table));
}

TEST_F(SizeWorkbookTest, OpenpyxlReadsOurLayout) {
    if (!HavePythonModule("openpyxl")) GTEST_SKIP() << "python3-openpyxl is not installed";
    // With false as the last argument the title column holds the text NULL in place of the titles,
    // as rows[1] and rows[4] below show. Row 0 numbers the columns from 1, and every filled cell
    // is stored as text, numbers included.
    ASSERT_TRUE(ExportExcel(m_root + "ours.xlsx", SizeTableColumns(AbaTable()), false));
    ASSERT_TRUE(RunPython(
        "import openpyxl\n"
        "ws = openpyxl.load_workbook('ours.xlsx')['VarnExcel']\n"
        "rows = [[c if c is not None else '' for c in r] for r in ws.iter_rows(values_only=True)]\n"
        "assert rows[0] == ['1', '2', '3', '4'], rows[0]\n"
        "assert rows[1] == ['NULL', 'A', 'A', 'B'], rows[1]\n"
        "assert rows[4] == ['NULL', \"it's\", '', 'x'], rows[4]\n"
        "assert all(c.data_type == 's' for r in ws.iter_rows() for c in r if c.value is not None)\n"))
        << FileBytes("py.out");
}

TEST_F(SizeWorkbookTest, WorkbooksOfOtherProgramsAreRead) {
    // The sheet is found by its name, since both books put 'Other' before it. Their number row is
    // dropped, number cells become text (92.5 gives "92.5"), and the last row, written with two
    // cells, is padded to three.
    const CSheetRows expected = {{"组名", "A", "B"}, {"号型名", "S", "M"}, {"胸围", "88", "92.5"}, {"x", "1e+300", ""}};
    struct Case {
        const char* module;
        const char* file;
        const char* script;
    };
    const std::vector<Case> cases = {
        {"openpyxl", "theirs.xlsx",
         "import openpyxl\n"
         "wb = openpyxl.Workbook(); wb.active.title = 'Other'\n"
         "ws = wb.create_sheet('VarnExcel')\n"
         "ws.append([1, 2, 3])\n"
         "ws.append(['组名', 'A', 'B']); ws.append(['号型名', 'S', 'M'])\n"
         "ws.append(['胸围', 88, 92.5]); ws.append(['x', 1e300])\n"
         "wb.save('theirs.xlsx')\n"},
        {"xlwt", "theirs.xls",
         "import xlwt\n"
         "wb = xlwt.Workbook(); wb.add_sheet('Other')\n"
         "ws = wb.add_sheet('VarnExcel')\n"
         "rows = [[1, 2, 3], ['组名', 'A', 'B'], ['号型名', 'S', 'M'], ['胸围', 88, 92.5], ['x', 1e300]]\n"
         "for r, row in enumerate(rows):\n"
         "    for c, v in enumerate(row): ws.write(r, c, v)\n"
         "wb.save('theirs.xls')\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        if (!HavePythonModule(c.module)) GTEST_SKIP() << c.module << " is not installed";
        ASSERT_TRUE(RunPython(c.script)) << FileBytes("py.out");
        CSheetRows records;
        ASSERT_TRUE(ImportExcel(m_root + c.file, &records));
        EXPECT_EQ(records, expected);
    }
}

TEST_F(SizeWorkbookTest, HostileWorkbooksAreRefused) {
    if (!HavePythonModule("zipfile")) GTEST_SKIP();
    // A workbook part builder: the sheet's and shared strings' XML vary.
    const std::string builder =
        "import zipfile, sys\n"
        "def book(name, sheet, shared=None, big=0):\n"
        "    z = zipfile.ZipFile(name, 'w', zipfile.ZIP_DEFLATED)\n"
        "    z.writestr('xl/workbook.xml', '<workbook xmlns:r=\"r\"><sheets><sheet name=\"VarnExcel\" sheetId=\"1\" "
        "r:id=\"rId1\"/></sheets></workbook>')\n"
        "    z.writestr('xl/_rels/workbook.xml.rels', '<Relationships><Relationship Id=\"rId1\" "
        "Target=\"worksheets/sheet1.xml\"/></Relationships>')\n"
        "    if shared is not None: z.writestr('xl/sharedStrings.xml', shared)\n"
        "    z.writestr('xl/worksheets/sheet1.xml', sheet + ' ' * big)\n"
        "    z.close()\n"
        "cell = '<worksheet><sheetData><row r=\"2\"><c r=\"A2\" t=\"s\"><v>%s</v></c></row></sheetData></worksheet>'\n"
        "sst = '<sst><si><t>ok</t></si></sst>'\n"
        "book('good.xlsx', cell % '0', sst)\n"
        "book('badindex.xlsx', cell % '5', sst)\n"
        "book('negative.xlsx', cell % '-1', sst)\n"
        "book('bomb.xlsx', cell % '0', sst, 200 * 1024 * 1024)\n"
        "book('doctype.xlsx', '<!DOCTYPE a [<!ENTITY e \"x\">]>' + cell % '0', sst)\n"
        "book('far.xlsx', '<worksheet><sheetData><row r=\"2\"><c r=\"A2\" t=\"str\"><v>a</v></c><c r=\"XFD1048576\" "
        "t=\"str\"><v>b</v></c></row></sheetData></worksheet>')\n"
        "book('badref.xlsx', '<worksheet><sheetData><row><c r=\"A0\"><v>1</v></c></row></sheetData></worksheet>')\n"
        "open('junk.xlsx', 'wb').write(b'PK\\x03\\x04' + b'\\x00' * 100)\n";
    ASSERT_TRUE(RunPython(builder)) << FileBytes("py.out");
    CSheetRows records;
    // Without this control the refusals below could come from a mistake in the builder itself. The
    // cell sits in row 2 because the import drops the first row.
    ASSERT_TRUE(ImportExcel(m_root + "good.xlsx", &records)) << "the builder makes readable books";
    EXPECT_EQ(records, CSheetRows{{"ok"}});
    for (const char* name :
         {"badindex.xlsx", "negative.xlsx", "bomb.xlsx", "doctype.xlsx", "far.xlsx", "badref.xlsx", "junk.xlsx"}) {
        SCOPED_TRACE(name);
        // A refused import must leave the caller's rows as they were, so they start with a marker
        // instead of empty.
        CSheetRows kept = {{"before"}};
        EXPECT_FALSE(ImportExcel(m_root + name, &kept));
        EXPECT_EQ(kept, CSheetRows{{"before"}});
    }
}

TEST_F(SizeWorkbookTest, AFailedExportKeepsTheOldWorkbook) {
    const std::string path = m_root + "t.xlsx";
    ASSERT_TRUE(ExportExcel(path, SizeTableColumns(AbaTable()), true));
    const std::string before = FileBytes("t.xlsx");
    // A cell longer than a workbook cell may hold makes the writer fail.
    CSheetRows columns = SizeTableColumns(AbaTable());
    // A workbook cell holds at most 32767 characters, so 40000 fail while the export is under way,
    // and the old file must keep its bytes.
    columns[1][1] = std::string(40000, 'x');
    std::string error;
    EXPECT_FALSE(ExportExcel(path, columns, true, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(FileBytes("t.xlsx"), before);
    // The folder stays writable, so on Linux a new file could still be renamed over this one. The
    // export must refuse because the workbook itself is read-only.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    EXPECT_FALSE(ExportExcel(path, SizeTableColumns(CSizeTableData{}), true, &error));
    EXPECT_EQ(FileBytes("t.xlsx"), before);
}

TEST_F(SizeWorkbookTest, NumbersTakeTheirShortestText) {
    // The text is the shortest that reads back as the same double: 0.1 stays "0.1", not
    // 0.10000000000000001, while 66.66666666666667 needs all 16 digits. Negative zero keeps its
    // sign, and 1e300 takes the exponent form instead of 301 digits.
    const std::vector<std::pair<double, const char*>> cases = {
        {92.5, "92.5"}, {88, "88"}, {0.1, "0.1"}, {-0.0, "-0"}, {1e300, "1e+300"}, {66.66666666666667, "66.66666666666667"}};
    for (const auto& [v, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ShortestNumberText(v), text);
    }
}

}  // namespace
