// Size files: the current layout's round trip and what saving drops, the two
// older layouts built by hand, the .SML import, and hostile bytes that must be
// refused with the table left as it was.

#include "sizes/SizeFile.h"

#include "geometry/Palette.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "sizes/SizeStrings.h"

#include "SizeDataRoot.h"
#include "SizeTableLines.h"

#include <gtest/gtest.h>

#include <climits>

#include <functional>
#include <string>
#include <vector>

namespace {

using SizeFileTest = SizeDataRootTest;

// Runs a writing function over an in-memory file, so a test can build layouts that the program's
// own writer does not produce.
std::vector<BYTE> ArchiveBytes(const std::function<void(CArchive&)>& write) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        // The archive buffers what it is given, so it has to be closed before the file's bytes are
        // taken, and the inner block ends its life before Detach.
        ar.Close();
    }
    return file.Detach();
}

CSizeTableData TwoGroupTable() {
    CSizeTableData t;
    t.m_titles = {"衣长", "胸围"};
    t.m_rows = {
        {"A", 1, {TableLine("S", 1, {"66.5", "88"}), TableLine("M", 2, {"68.5", "92"}), TableLine("L", 3, {"70", ""})}, 1},
        {"B", 0, {TableLine("XL", 4, {"72", "100"})}, 1}};
    // Counts from 0 in memory, so this is group B. The file holds it as 2.
    t.m_nBaseRow = 1;
    return t;
}

// mm mode: 100 units per mm shown in millimetres with one decimal.
const CSizeReadContext kMillimetres{CSizeUnits{100, 3, 10}, nullptr};

TEST_F(SizeFileTest, TheCurrentLayoutRoundTrips) {
    const CSizeTableData table = TwoGroupTable();
    ASSERT_TRUE(WriteSizeFile(m_root + "t.siz", table));
    CSizeTableData read;
    ASSERT_TRUE(ReadSizeFile(m_root + "t.siz", kMillimetres, &read).Succeeded());
    EXPECT_EQ(read, table);
    // The header starts with four-byte numbers: the layout mark, the version, then the base row,
    // hence the offsets 0, 4 and 8. -2008 is 0xFFFFF828, whose lowest byte comes first.
    const std::vector<BYTE> bytes = SizeFileBytes(table);
    EXPECT_EQ(bytes[0], 0x28) << "-2008 little-endian";
    EXPECT_EQ(bytes[4], 200);
    EXPECT_EQ(bytes[8], 2) << "the base row counts from 1";
}

TEST_F(SizeFileTest, SavingDropsEmptyRowsAndLinesAndCountsFilledRows) {
    CSizeTableData table = TwoGroupTable();
    // An empty row before the base row, an empty line before a group base.
    table.m_rows.insert(table.m_rows.begin() + 1, CSizeTableRow{"", 0, {TableLine("", 0, {"", ""})}, 1});
    // Inserted at the same place as the blank row, so the order is now A, the named row, the blank
    // row, B. A name alone does not keep a row: it needs a filled line.
    table.m_rows.insert(table.m_rows.begin() + 1, CSizeTableRow{"named but empty", 0, {}, 1});
    // B has moved from 1 to 3 and must be saved as 1 again, since the two rows before it are
    // dropped. Saving 3 unchanged would point past the last row.
    table.m_nBaseRow = 3;
    table.m_rows[0].m_lines.insert(table.m_rows[0].m_lines.begin(), TableLine("", 0, {"", ""}));
    // M has moved from 1 to 2 behind the blank line, and the saved base line must count back in
    // the same way.
    table.m_rows[0].m_nBaseLine = 2;
    CSizeTableData read;
    ASSERT_TRUE(ParseSizeFile(SizeFileBytes(table), kMillimetres, &read).Succeeded());
    EXPECT_EQ(read, TwoGroupTable());
}

TEST_F(SizeFileTest, OlderLayoutsReadAsOneGroupInTheDisplayUnit) {
    // The lower-case name shows that the remembered colour is found whatever the letter case, as
    // the files below name the size M.
    CSizeColorList memory = {{"m", RGB(1, 2, 3)}};
    const CSizeReadContext context{CSizeUnits{100, 3, 10}, &memory};
    // -6529, version 150: colour indices (one outside the palette).
    const std::vector<BYTE> v150 = ArchiveBytes([](CArchive& ar) {
        // After the mark and the version come the base size, the size count and the measurement
        // count. Each size then has its name and colour index with three more numbers, and each
        // measurement its title and one value per size, in millimetres.
        ar << -6529 << 150 << 1 << 2 << 1;
        ar << std::string("S") << WORD(9) << 0 << 0.0f << 0.0f;
        ar << std::string("M") << WORD(300) << 0 << 0.0f << 0.0f;
        ar << std::string("衣长") << 660.0 << 1e300;
    });
    CSizeTableData t;
    ASSERT_TRUE(ParseSizeFile(v150, context, &t).Succeeded());
    ASSERT_EQ(t.m_rows.size(), 1u);
    const CSizeTableRow& row = t.m_rows[0];
    EXPECT_EQ(row.m_nBaseLine, 1);
    EXPECT_EQ(t.m_titles, std::vector<std::string>{"衣长"});
    ASSERT_EQ(row.m_lines.size(), 2u);
    EXPECT_EQ(row.m_lines[0].m_crColor, GetPaletteColor(9));
    EXPECT_EQ(row.m_lines[1].m_crColor, RGB(1, 2, 3)) << "index 300 is no colour: the remembered one";
    EXPECT_EQ(row.m_lines[0].m_values[0], "660");
    // 1e300 mm lies far beyond an int, so the value stops at a limit instead of overflowing. The
    // limit is one below the largest int.
    EXPECT_EQ(row.m_lines[1].m_values[0], SizeLengthText(2147483646, context.m_units)) << "saturated";

    // The oldest layout: a bare size count, no version, no colours, base 0.
    const std::vector<BYTE> oldest = ArchiveBytes([](CArchive& ar) {
        // The first number is the size count itself, which is how this layout differs from the
        // later ones with their negative marks. The measurement count, the size names and the
        // title with its values follow.
        ar << 2 << 1 << std::string("M") << std::string("X") << std::string("胸围") << 880.3 << -1.0;
    });
    // Parses into the table filled above: a successful read replaces the whole table, old rows and
    // titles included.
    ASSERT_TRUE(ParseSizeFile(oldest, context, &t).Succeeded());
    EXPECT_EQ(t.m_rows[0].m_nBaseLine, 0);
    EXPECT_EQ(t.m_rows[0].m_lines[0].m_crColor, RGB(1, 2, 3));
    // X has neither a colour in the file nor one in the memory, so it gets the default for new
    // lines.
    EXPECT_EQ(t.m_rows[0].m_lines[1].m_crColor, kNewSizeLineColor);
    EXPECT_EQ(t.m_rows[0].m_lines[0].m_values[0], "880.3");
    EXPECT_EQ(t.m_rows[0].m_lines[1].m_values[0], "-1");
}

TEST_F(SizeFileTest, SmlValuesFirstAsWholeNumbersThenAsMillimetres) {
    // The row count includes the title row and the column count the column of size names: 3 by 3
    // means two sizes with two measurements. The strings go row by row.
    auto sml = [](int rows, int columns, const std::vector<std::string>& strings) {
        return ArchiveBytes([&](CArchive& ar) {
            ar << rows << columns;
            for (const std::string& s : strings) ar << s;
        });
    };
    CSizeTableData t;
    ASSERT_TRUE(ParseSmlFile(sml(3, 3, {"", "号", "身高", "S", "172.9", "172.9", "M", "x", " 1e999"}),
                             CSizeReadContext{CSizeUnits{100, 2, 10}, nullptr}, &t)
                    .Succeeded());
    ASSERT_EQ(t.m_rows.size(), 1u);
    EXPECT_EQ(t.m_titles, (std::vector<std::string>{"号", "身高"}));
    // The same text 172.9 is read in two ways: the first measurement drops its fraction, the
    // second is taken as millimetres and shown in the context's unit.
    EXPECT_EQ(t.m_rows[0].m_lines[0].m_values, (std::vector<std::string>{"172", "17.3"})) << "17.29 cm at 0.1";
    EXPECT_EQ(t.m_rows[0].m_lines[1].m_values[0], "0") << "no leading number";
    ASSERT_TRUE(ParseSmlFile(sml(2, 3, {"", "a", "b", "S", "172", "172.9"}), kMillimetres, &t).Succeeded());
    EXPECT_EQ(t.m_rows[0].m_lines[0].m_values[1], "172.9");

    // Row counts without a line of sizes, the least int among them (whose
    // rows - 1 would overflow), are refused with the table unchanged.
    const CSizeTableData before = t;
    // 1 is the title row alone, without a size. INT_MIN + 1 is the last count whose rows - 1 still
    // fits an int.
    for (const int rows : {1, 0, -1, INT_MIN, INT_MIN + 1}) {
        SCOPED_TRACE(rows);
        const CReadResult refused = ParseSmlFile(sml(rows, 2, {"", "a"}), kMillimetres, &t);
        EXPECT_FALSE(refused.Succeeded());
        EXPECT_EQ(refused.messageId, IDS_SML_FILE_ERROR);
        EXPECT_EQ(t, before);
    }
}

TEST_F(SizeFileTest, HostileBytesAreRefusedWithTheTableUnchanged) {
    // A valid file to start from, so the two cut cases fail because of the missing bytes alone.
    const std::vector<BYTE> good = SizeFileBytes(TwoGroupTable());
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"cut in the middle", std::vector<BYTE>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"cut by one byte", std::vector<BYTE>(good.begin(), good.end() - 1)},
        {"a huge group count", ArchiveBytes([](CArchive& ar) { ar << -2008 << 200 << 1 << 0x7FFFFFFF << 0; })},
        {"a negative measurement count", ArchiveBytes([](CArchive& ar) { ar << -2008 << 200 << 1 << 0 << -5; })},
        {"a huge line count", ArchiveBytes([](CArchive& ar) {
             // The numbers are the mark, version, base row, group count and measurement count,
             // then the group's name, its base line and its line count. Only the last is out of
             // range, so the refusal has to come from inside a group.
             ar << -2008 << 200 << 1 << 1 << 0 << std::string("g") << 0 << 100000000;
         })},
        {"an old layout with a huge size count", ArchiveBytes([](CArchive& ar) { ar << -6529 << 150 << 0 << 0x40000000; })},
        {"lines times measurements past the cap", ArchiveBytes([](CArchive& ar) {
             ar << 200000 << 0;
             // All the names the count announces are written, so this refusal cannot come from the
             // bytes running out.
             for (int i = 0; i < 200000; ++i) ar << std::string();
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh table, so a change made by one cannot hide in the next.
        CSizeTableData table = TwoGroupTable();
        const CReadResult r = ParseSizeFile(c.bytes, kMillimetres, &table);
        EXPECT_FALSE(r.Succeeded());
        EXPECT_EQ(r.messageId, IDS_SIZE_FILE_ERROR);
        EXPECT_EQ(table, TwoGroupTable());
    }
    CSizeTableData table = TwoGroupTable();
    EXPECT_FALSE(ReadSizeFile(m_root + "missing.siz", kMillimetres, &table).Succeeded());
    EXPECT_EQ(table, TwoGroupTable());
}

TEST_F(SizeFileTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
    ASSERT_TRUE(WriteSizeFile(m_root + "t.siz", TwoGroupTable()));
    // The file can no longer be written but can still be read back below.
    std::filesystem::permissions(m_root + "t.siz", std::filesystem::perms::owner_read);
    std::string error;
    // Tries to save an empty table, so a save that cleared or replaced the old file before failing
    // would show in the final comparison.
    EXPECT_FALSE(WriteSizeFile(m_root + "t.siz", CSizeTableData{}, &error));
    EXPECT_FALSE(error.empty());
    CSizeTableData read;
    ASSERT_TRUE(ReadSizeFile(m_root + "t.siz", kMillimetres, &read).Succeeded());
    EXPECT_EQ(read, TwoGroupTable());
}

}  // namespace
