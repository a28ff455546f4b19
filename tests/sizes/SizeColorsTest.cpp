// The colour memories: the record format, what File New and the size editor
// read, the material list merge, damaged and empty files, and the size
// editor's merge of its memory into the file.

#include "sizes/SizeColors.h"
#include "geometry/Palette.h"

#include "SizeDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ColorMemoryTest = SizeDataRootTest;

// The bytes come from the same writer the program uses, so the tests that build files this way
// rely on RecordsKeepGbkNamesAndTheExactBytes to pin the layout itself. Copying by iterators keeps
// the zero bytes of counts and colours, which a C string would end at.
std::string ColorFileText(const CSizeColorList& records) {
    const std::vector<BYTE> bytes = ColorRecordBytes(records);
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(ColorMemoryTest, ReadSizeColorMatchesNamesIgnoringCase) {
    EXPECT_EQ(ReadSizeColor("M"), 0u) << "no file";
    PutFile("data/SizeColor.dat", ColorFileText({{"S", RGB(1, 2, 3)}, {"M", RGB(4, 5, 6)}, {"L", RGB(7, 8, 9)}}));
    EXPECT_EQ(ReadSizeColor("m"), RGB(4, 5, 6));
    EXPECT_EQ(ReadSizeColor("L"), RGB(7, 8, 9));
    // The 0 for a miss equals RGB(0, 0, 0), so from this call alone a caller cannot tell a missing
    // name from one stored as black.
    EXPECT_EQ(ReadSizeColor("XL"), 0u) << "an absent name is black, not the last record's colour";
}

TEST_F(ColorMemoryTest, RecordsKeepGbkNamesAndTheExactBytes) {
    const CSizeColorList records = {{"160/84A", 0x00123456}, {"大码", 0x00FF00FF}, {"", 0}};
    // The offsets checked below follow from the layout: the count takes bytes 0-3, the first
    // length byte 4, its seven characters bytes 5-11, its colour bytes 12-15, so the second length
    // is byte 16.
    const std::vector<BYTE> bytes = ColorRecordBytes(records);
    // count, then per record a one-byte length, the GBK text and the colour.
    ASSERT_GE(bytes.size(), 4u + 1 + 7 + 4 + 1 + 4);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[4], 7);
    EXPECT_EQ(bytes[16], 4) << "two GBK characters";
    // The record with an empty name and colour 0 must come back too: it still has its length byte
    // and its colour in the file.
    EXPECT_EQ(ParseColorRecords(bytes), records);
}

TEST_F(ColorMemoryTest, DamagedFilesKeepTheRecordsBeforeTheDamage) {
    // Each record takes 1 + 1 + 4 bytes, so the file is 4 + 3 * 6 = 22 bytes long.
    const std::vector<BYTE> whole = ColorRecordBytes({{"S", 1}, {"M", 2}, {"L", 3}});
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        CSizeColorList expected;
    };
    // Leaves 20 bytes: the third record starts at byte 16, and only two of its four colour bytes
    // remain.
    std::vector<BYTE> cut(whole.begin(), whole.end() - 2);
    std::vector<BYTE> huge = whole;
    huge[0] = huge[1] = huge[2] = 0xFF, huge[3] = 0x7F;  // a count of 2^31-1
    // Setting only the top byte makes the count 0x80000003, negative as a signed int. Nothing is
    // read then, although three whole records follow.
    std::vector<BYTE> negative = whole;
    negative[3] = 0x80;
    const std::vector<Case> cases = {
        {"cut inside the last colour", cut, {{"S", 1}, {"M", 2}}},
        {"a count far beyond the bytes", huge, {{"S", 1}, {"M", 2}, {"L", 3}}},
        {"a negative count", negative, {}},
        {"three bytes", {1, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ParseColorRecords(c.bytes), c.expected);
    }
}

TEST_F(ColorMemoryTest, AnEmptyFileIsDeletedWhenRead) {
    PutFile("data/MaterialColor.dat", "");
    // The list starts with an entry to show that a read replaces what the list held, even when the
    // file gives nothing.
    CMaterialList list = {{"old", 1}};
    ReadMaterialColors(&list);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(Exists("data/MaterialColor.dat"));
}

TEST_F(ColorMemoryTest, SavingMaterialsPutsTheStylesFirstWithoutDuplicates) {
    // The worked example: style A, B, C over a stored X, B (old colour), Y.
    PutFile("data/MaterialColor.dat", ColorFileText({{"X", 10}, {"B", 99}, {"Y", 11}}));
    const CMaterialList style = {{"A", 1}, {"B", 2}, {"C", 3}};
    CMaterialList list;
    ReadMaterialColors(&list);
    ASSERT_TRUE(SaveMaterialColors(style, &list));
    // Each style material goes to the front in turn, so the last one, C, ends up first. The stored
    // B with colour 99 gives way to the style's B, while X and Y keep their order behind.
    const CMaterialList expected = {{"C", 3}, {"B", 2}, {"A", 1}, {"X", 10}, {"Y", 11}};
    EXPECT_TRUE(list == expected);
    // Saving the same style onto the merged list must give the same list again: no doubled names
    // and no reversed order.
    ASSERT_TRUE(SaveMaterialColors(style, &list)) << "a second save";
    CMaterialList reread;
    ReadMaterialColors(&reread);
    EXPECT_TRUE(reread == expected);

    COLORREF colour = 0;
    EXPECT_EQ(FindMaterialColor(reread, "B", &colour), 1);
    EXPECT_EQ(colour, 2u);
    EXPECT_EQ(FindMaterialColor(reread, "b", &colour), 0) << "case-sensitive";
    // A miss writes the colour as well: it becomes white instead of keeping the 2 from the hit
    // before, so the return value has to be looked at first.
    EXPECT_EQ(colour, RGB(255, 255, 255));
}

TEST_F(ColorMemoryTest, AWriteThatFailsIsReportedAndKeepsTheOldFile) {
    PutFile("data/MaterialColor.dat", ColorFileText({{"X", 10}}));
    // Without the write permission the save fails, yet the file can still be read for the check at
    // the end.
    std::filesystem::permissions(m_root + "data/MaterialColor.dat", std::filesystem::perms::owner_read);
    CMaterialList list;
    std::string error;
    EXPECT_FALSE(SaveMaterialColors({{"A", 1}}, &list, &error));
    EXPECT_FALSE(error.empty());
    // Reads the list afresh, so the comparison is with the file and not with what the failed save
    // left in the list.
    ReadMaterialColors(&list);
    EXPECT_TRUE(list == CMaterialList({{"X", 10}}));
}

TEST_F(ColorMemoryTest, TheEditorsMemoryMergesIntoTheFile) {
    PutFile("data/SizeColor.dat", ColorFileText({{"S", 1}, {"M", 2}}));
    CSizeColorMemory memory;
    memory.Load();
    // The result is the stored colour, not a position: S stands at position 0 and has colour 1. A
    // miss gives -1, which keeps it apart from black.
    EXPECT_EQ(memory.FindSizeColor("s"), 1);
    EXPECT_EQ(memory.FindSizeColor("XL"), -1);
    // The return value tells whether the name was new. An update keeps the stored spelling, so the
    // file still says M after "m" was remembered.
    EXPECT_FALSE(memory.RememberSizeColor("m", 20)) << "updates M";
    EXPECT_TRUE(memory.RememberSizeColor("XL", 30));
    // Meanwhile another run added L to the file.
    PutFile("data/SizeColor.dat", ColorFileText({{"S", 1}, {"M", 2}, {"L", 3}}));
    ASSERT_TRUE(memory.SaveSizeColors());
    // The save reads the file again before merging: L, which the memory never loaded, survives, M
    // takes the edited 20 over the file's 2, and the new XL goes to the front.
    const CSizeColorList expected = {{"XL", 30}, {"S", 1}, {"M", 20}, {"L", 3}};
    EXPECT_EQ(memory.GetEntries(), expected);
    EXPECT_EQ(ReadColorFile(kSizeColorFile), expected);
}

TEST_F(ColorMemoryTest, AFullMemoryDropsTheNewNamesFirst) {
    CSizeColorList stored;
    // Name, position and colour share one number, so a shifted or lost record shows at once in the
    // checks below.
    for (int i = 0; i < kMaxSizeColors; ++i) stored.push_back({"S" + std::to_string(i), static_cast<COLORREF>(i)});
    PutFile("data/SizeColor.dat", ColorFileText(stored));
    CSizeColorMemory memory;
    memory.Load();
    memory.RememberSizeColor("new", 7);
    memory.RememberSizeColor("S5", 500);
    ASSERT_TRUE(memory.SaveSizeColors());
    const CSizeColorList saved = ReadColorFile(kSizeColorFile);
    ASSERT_EQ(saved.size(), static_cast<std::size_t>(kMaxSizeColors));
    EXPECT_EQ(saved.front().m_strName, "S0");
    // S5 still stands at position 5 with its edited colour: at the limit, updates of known names
    // are kept, and only the new name is left out.
    EXPECT_EQ(saved[5].m_crColor, 500u);
}

}  // namespace

// New sizes take the palette's strong colours in turn, skipping those in use,
// and a colour once given is never given to the next one.
TEST(NewSizeColorTest, EachNewSizeTakesAColourNoOtherSizeHas) {
    EXPECT_EQ(DistinctNewSizeColor({}), GetPaletteColor(252));
    EXPECT_EQ(DistinctNewSizeColor({GetPaletteColor(252), RGB(0, 0, 0)}), GetPaletteColor(249));
    std::vector<COLORREF> inUse;
    for (int i = 0; i < 40; ++i) {
        // The weights in the brightness check sum to 1000, so the limit equals a grey of level
        // 170. Pure green passes with 149685, pure yellow fails with 225930.
        const COLORREF next = DistinctNewSizeColor(inUse);
        EXPECT_EQ(std::count(inUse.begin(), inUse.end(), next), 0) << i;
        // Visible on the white work area: no light colour (luminance), no white.
        EXPECT_LE(299 * GetRValue(next) + 587 * GetGValue(next) + 114 * GetBValue(next), 170000) << i;
        inUse.push_back(next);
    }
}
