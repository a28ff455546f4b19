// Dictionaries: the reading rules (long lines, blanks, GBK), the editors'
// and list savers' writing rules, current categories and unsafe names, and
// the grade-step value file.

#include "sizes/Dictionary.h"

#include "SizeDataRoot.h"
#include "platform/Text.h"
#include "settings/FileSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the dictionary functions on real files below the test root and on g_DictionaryNames, the
// global array that holds the current category per extension index. Functions under test both read
// and change that array, so the fixture empties it around each test. Entries pass through the
// reader, the editors' rules and the writer, which differ in how they treat long lines and
// duplicates.
class DictionaryTest : public SizeDataRootTest {
protected:
    void SetUp() override {
        SizeDataRootTest::SetUp();
        for (std::string& name : g_DictionaryNames) name.clear();
    }
    void TearDown() override {
        for (std::string& name : g_DictionaryNames) name.clear();
        SizeDataRootTest::TearDown();
    }
};

// The entries e0 to e(n-1) are all distinct, so dropping duplicates cannot disturb the counts in
// the limit tests.
std::vector<std::string> Numbered(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back("e" + std::to_string(i));
    return out;
}

TEST_F(DictionaryTest, ExtensionIndexTakesOnlyTwoDigitsBelowThirty) {
    // Accepted is exactly ".d" plus two digits: ".d30" is the first number past the range, ".d1"
    // is too short, and "d07x" has the right length but no leading dot.
    const std::vector<std::pair<std::string, int>> cases = {
        {".d07", 7}, {".d10", 10}, {".d00", 0}, {".d29", 29}, {".d30", -1}, {".d1", -1}, {".dx0", -1}, {"d07x", -1}};
    for (const auto& [ext, n] : cases) {
        SCOPED_TRACE(ext);
        EXPECT_EQ(DictExtensionIndex(ext), n);
    }
}

TEST_F(DictionaryTest, ReadingTrimsSkipsBlanksAndCutsLongLinesOnCharacters) {
    const std::string gbkWide = Utf8ToGbk("号");  // two bytes
    // 998 ASCII bytes then a two-byte character: the read stops before it.
    const std::string longLine = std::string(998, 'a') + gbkWide + "tail";
    const std::string bytes = "  first \r\n\r\n \t \r\n" + longLine + "\r\nlast";
    const std::vector<std::string> entries = ParseDictEntries(bytes);
    // The rest of an overlong line is not lost: it comes back as an entry of its own, with the
    // two-byte character whole. The final line counts although it has no line end.
    const std::vector<std::string> expected = {"first", std::string(998, 'a'), "号tail", "last"};
    EXPECT_EQ(entries, expected);
}

TEST_F(DictionaryTest, EditorRulesDropEarlierDuplicatesAndKeepTheLastThousand) {
    // Lines split at LF with or without CR, and the stray CR after the last A is trimmed, so it
    // equals the first A and replaces it.
    EXPECT_EQ(EditorEntries("A\r\nB\nA\r"), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(EditorEntries(" \r\n\t\r\n"), std::vector<std::string>{});
    std::string many;
    for (const std::string& e : Numbered(1200)) many += e + "\r\n";
    const std::vector<std::string> kept = EditorEntries(many);
    ASSERT_EQ(kept.size(), 1000u);
    // Of 1200 entries the last 1000 stay, so e0 to e199 are dropped.
    EXPECT_EQ(kept.front(), "e200");
    EXPECT_EQ(JoinDictEntries({"x", "y"}), "x\r\ny");
}

TEST_F(DictionaryTest, WritingCutsEntriesAndEndsLinesWithCrLf) {
    ASSERT_TRUE(WriteDictCategory(".d06", "free", {std::string(1500, 'z'), "大码"}));
    const std::string bytes = FileBytes("Dict/free.d06");
    // Unlike reading, writing does not continue a long entry on a new line: 998 of the 1500 bytes
    // are kept and the other 502 are gone.
    EXPECT_EQ(bytes, std::string(998, 'z') + "\r\n" + Utf8ToGbk("大码") + "\r\n");
    EXPECT_EQ(ReadDictCategory(".d06", "free"), (std::vector<std::string>{std::string(998, 'z'), "大码"}));
}

TEST_F(DictionaryTest, ListSaversPutTheChosenTextFirst) {
    struct Case {
        const char* chosen;
        std::vector<std::string> expected;
    };
    // "Y" is moved to the front and not repeated, "W" is added because the list lacks it, and an
    // empty choice adds nothing.
    const std::vector<Case> cases = {{"Y", {"Y", "X", "Z"}}, {"W", {"W", "X", "Y", "Z"}}, {"", {"X", "Y", "Z"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // Saving itself sets the current name to "new", so it is cleared again for each case to
        // start without a category.
        g_DictionaryNames[4].clear();
        ASSERT_TRUE(SaveChosenFirst(".d04", {"X", "Y", "Z"}, c.chosen));
        EXPECT_EQ(g_DictionaryNames[4], "new") << "no current category: \"new\"";
        EXPECT_EQ(ReadDictCategory(".d04", "new"), c.expected);
    }
}

TEST_F(DictionaryTest, TheCurrentCategoryFallsBackToTheFirstFound) {
    EnsureDictCategory(".d10");
    EXPECT_EQ(g_DictionaryNames[10], "") << "no dictionary folder";
    EXPECT_TRUE(EntriesForCombo(".d10").empty());
    PutFile("Dict/zeta.d10", "z\r\n");
    PutFile("Dict/alpha.d10", "a\r\n");
    PutFile("Dict/other.d11", "o\r\n");
    // "gone" has no file, so the first name in sorted order replaces it; zeta is created before
    // alpha to show that creation order does not count.
    g_DictionaryNames[10] = "gone";
    EnsureDictCategory(".d10");
    EXPECT_EQ(g_DictionaryNames[10], "alpha");
    EXPECT_EQ(DictCategories(".d10"), (std::vector<std::string>{"alpha", "zeta"}));
    g_DictionaryNames[10] = "zeta";
    EXPECT_EQ(EntriesOfCurrent(".d10"), std::vector<std::string>{"z"});
    ASSERT_TRUE(DeleteDictCategory(".d10", "zeta"));
    // With the file of zeta deleted, the current name has to move on to the remaining alpha.
    EnsureDictCategory(".d10");
    EXPECT_EQ(g_DictionaryNames[10], "alpha");
}

TEST_F(DictionaryTest, AComboTakesAtMostOneThousandAndOneEntries) {
    std::string bytes;
    for (const std::string& e : Numbered(1500)) bytes += e + "\r\n";
    PutFile("Dict/big.d03", bytes);
    g_DictionaryNames[3] = "big";
    EXPECT_EQ(EntriesForCombo(".d03").size(), 1001u);
    // The limit belongs to the combo list alone; reading the current category still returns all
    // 1500 entries.
    EXPECT_EQ(EntriesOfCurrent(".d03").size(), 1500u);
}

TEST_F(DictionaryTest, UnsafeCategoryNamesAreRefused) {
    // This file really exists where "../secret" would lead from the Dict folder, so an empty
    // result below means the name was refused, not that nothing was found.
    PutFile("secret.d01", "s\r\n");
    for (const char* name : {"../secret", "a/b", "a\\b", "*", "a?", ".."}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsSafeDictionaryName(name));
        EXPECT_TRUE(ReadDictCategory(".d01", name).empty());
        std::string error;
        EXPECT_FALSE(WriteDictCategory(".d01", name, {"x"}, &error));
    }
    EXPECT_TRUE(IsSafeDictionaryName("号型 2026"));
    // An empty name passes this check; the editor's CheckNewName reports emptiness by a separate
    // message.
    EXPECT_TRUE(IsSafeDictionaryName(""));
}

TEST_F(DictionaryTest, AFailedWriteIsReported) {
    PutFile("Dict/locked.d02", "old\r\n");
    // Owner-read permission makes the write fail while the file stays readable, so the old content
    // can be checked afterwards.
    std::filesystem::permissions(m_root + "Dict/locked.d02", std::filesystem::perms::owner_read);
    std::string error;
    EXPECT_FALSE(WriteDictCategory(".d02", "locked", {"x"}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadDictCategory(".d02", "locked"), std::vector<std::string>{"old"});
}

TEST_F(DictionaryTest, GradeStepValuesFillMissingRecords) {
    EXPECT_EQ(ReadGradeStepValues(), (std::vector<int>{500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000}));
    // Records are a count line followed by a value line: 3 with 250, then 1 with a number too
    // large for an int, then 0 with nothing after it. From there on the defaults apply, so the
    // third value is 1500.
    PutFile("Dict/SDValue/SDValue.d00", "3\r\n250\r\n1\r\n 99999999999 \r\n0\r\n");
    const std::vector<int> values = ReadGradeStepValues();
    EXPECT_EQ(values[0], 250);
    EXPECT_EQ(values[1], 2147483647) << "saturated";
    EXPECT_EQ(values[2], 1500) << "a count without its value";
    EXPECT_EQ(values.size(), 10u);
}

}  // namespace
