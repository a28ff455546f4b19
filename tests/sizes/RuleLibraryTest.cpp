// Rule libraries read from files written field by field: names and values
// in their order, exact names, and every damaged file read as an empty
// library.
#include "sizes/RuleLibrary.h"

#include "sizes/SrlWriter.h"
#include "common/FileWriters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Gives each test a folder of its own, named after the test, so two tests can write the same file
// name without meeting.
class RuleLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("rule-library-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that ended before TearDown left behind: a leftover could stand where a
        // test expects no file. A missing folder is no error for remove_all.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string Write(const std::string& name, const std::vector<BYTE>& bytes) const {
        const std::filesystem::path path = m_dir / name;
        // Binary mode keeps the bytes as given, with no newline translation. The stream closes as
        // the method returns, so the file is complete before a caller opens the path. An empty
        // vector still creates a file, of zero length.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    std::filesystem::path m_dir;
};

CSrlFile Chart() {
    CSrlFile f;
    f.sizes = {"S", "M", "均码"};
    f.rules = {"胸围", "Waist", "waist"};
    // One row per size, one column per rule: values[1][1], "70.5", is size M's Waist. "Waist" and
    // "waist" carry different values, so a look-up that ignored case would show.
    f.values = {{"84", "66", "1"}, {"88", "70.5", "2"}, {"92", "75", "3"}};
    return f;
}

TEST_F(RuleLibraryTest, NamesAndValuesReadInTheirOrderAndNamesAreExact) {
    const CRuleLibrary lib(Write("chart.srl", Chart().Bytes()));
    EXPECT_TRUE(lib.IsValidFile());
    EXPECT_FALSE(lib.IsDamaged());
    EXPECT_EQ(lib.GetSizeNames(), (std::vector<std::string>{"S", "M", "均码"}));
    EXPECT_EQ(lib.GetRuleNames(), (std::vector<std::string>{"胸围", "Waist", "waist"}));
    // 3 sizes times 3 rules. An entry's index is size index * 3 + rule index, so entry 3 is M with
    // the first rule. A wrong count ends the test here, as the lines below index into the list.
    ASSERT_EQ(lib.GetEntries().size(), 9u);
    // Size by size: the first size's rules, then the second's.
    EXPECT_EQ(lib.GetEntries()[0], (CRuleEntry{"胸围", "S", "84"}));
    EXPECT_EQ(lib.GetEntries()[1], (CRuleEntry{"Waist", "S", "66"}));
    EXPECT_EQ(lib.GetEntries()[3], (CRuleEntry{"胸围", "M", "88"}));
    // The error text is spelled out instead of taken from kRuleValueError, so a change of the
    // constant fails here.
    const struct {
        const char* size;
        const char* rule;
        const char* value;
    } lookups[] = {
        {"M", "Waist", "70.5"}, {"M", "waist", "2"},      {"均码", "胸围", "92"},   {"m", "Waist", "Error!!"},
        {"M", "WAIST", "Error!!"}, {"XL", "Waist", "Error!!"}, {"", "", "Error!!"},
    };
    for (const auto& [size, rule, value] : lookups) EXPECT_EQ(lib.GetValue(size, rule), value) << size << "/" << rule;
    EXPECT_TRUE(lib.HasRule("waist"));
    EXPECT_FALSE(lib.HasRule("WAIST"));
    EXPECT_TRUE(lib.HasSize("均码"));
    EXPECT_FALSE(lib.HasSize("s"));
}

TEST_F(RuleLibraryTest, TwoSizesOfOneRuleAndThePairsFirstEntry) {
    CSrlFile f;
    f.sizes = {"A", "B"};
    f.rules = {"Bust"};
    f.values = {{"80"}, {"84"}};
    const CRuleLibrary lib(Write("two.srl", f.Bytes()));
    ASSERT_EQ(lib.GetEntries().size(), 2u);
    EXPECT_EQ(lib.GetEntries()[0].m_strValue, "80");
    EXPECT_EQ(lib.GetEntries()[1].m_strValue, "84");
    // A size named twice: the look-up keeps the first entry of the pair.
    f.sizes = {"A", "A"};
    // The values still hold two rows, so the pair A/Bust has two entries, 80 and then 84.
    const CRuleLibrary twice(Write("twice.srl", f.Bytes()));
    EXPECT_EQ(twice.GetValue("A", "Bust"), "80");
    // Sizes and rules both named twice: every pair answers its first entry in
    // file order, as a walk of the entries finds it.
    f.sizes = {"B", "A", "B"};
    f.rules = {"Bust", "Waist", "Bust"};
    f.values = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}};
    const CRuleLibrary both(Write("both.srl", f.Bytes()));
    // C and Hip stand in no entry, so their pairs keep the error text that the walk starts from.
    for (const char* size : {"A", "B", "C"})
        for (const char* rule : {"Bust", "Waist", "Hip"}) {
            std::string first = kRuleValueError;
            for (const CRuleEntry& e : both.GetEntries())
                if (e.m_strSize == size && e.m_strRule == rule) {
                    first = e.m_strValue;
                    break;
                }
            EXPECT_EQ(both.GetValue(size, rule), first) << size << " " << rule;
        }
    // Fixed answers beside the walk, which would agree with the look-up even if the entries came
    // in a wrong order. B/Bust has the values 1, 3, 7 and 9, A/Bust 4 and 6.
    EXPECT_EQ(both.GetValue("B", "Bust"), "1");
    EXPECT_EQ(both.GetValue("A", "Bust"), "4");
}

// Files that are no library, or a damaged one, leave it empty: no entry, no
// name, "Error!!" for every pair.
TEST_F(RuleLibraryTest, EveryFileThatIsNoWholeLibraryGivesAnEmptyOne) {
    const std::vector<BYTE> good = Chart().Bytes();
    std::vector<BYTE> truncated(good.begin(), good.end() - 3);
    std::filesystem::create_directories(m_dir / "folder.srl");
    CSrlFile empty;
    // Three outcomes: a path that is no file ending in exactly ".srl" is neither valid nor
    // damaged; a fitting file whose contents fail to read is both; a whole file with an empty list
    // of sizes or rules is valid and undamaged. The arguments of Bytes replace the true counts:
    // 0xFFFFFFFF and 0x80000000 are negative as signed 32-bit numbers, and 3, 4 claims one rule
    // more than the chart has.
    const struct {
        const char* what;
        std::string path;
        bool valid, damaged;
    } cases[] = {
        {"upper-case extension", Write("chart.SRL", good), false, false},
        {"another extension", Write("chart.srl.txt", good), false, false},
        {"no such file", (m_dir / "none.srl").string(), false, false},
        {"a folder named x.srl", (m_dir / "folder.srl").string(), false, false},
        {"cut short", Write("short.srl", truncated), true, true},
        {"no counts", Write("empty.srl", {}), true, true},
        {"a negative size count", Write("negative.srl", Chart().Bytes(-1LL & 0xFFFFFFFF, 3)), true, true},
        {"a negative rule count", Write("negative-rules.srl", Chart().Bytes(3, 0x80000000LL)), true, true},
        {"counts whose strings the bytes cannot hold", Write("huge.srl", Chart().Bytes(0x7FFFFFFF, 0x7FFFFFFF)), true,
         true},
        {"more rules than written", Write("more.srl", Chart().Bytes(3, 4)), true, true},
        {"no sizes", Write("no-sizes.srl", CSrlFile{{}, {"Bust"}, {}}.Bytes()), true, false},
        {"no rules", Write("no-rules.srl", CSrlFile{{"S"}, {}, {}}.Bytes()), true, false},
        {"nothing at all", Write("nothing.srl", empty.Bytes()), true, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const CRuleLibrary lib(k.path);
        EXPECT_EQ(lib.IsValidFile(), k.valid);
        EXPECT_EQ(lib.IsDamaged(), k.damaged);
        EXPECT_EQ(lib.GetPath(), k.path);
        EXPECT_TRUE(lib.GetEntries().empty());
        // S with 胸围 is a pair of the chart, so a reader that kept the entries it got before the
        // damage would answer "84" here.
        EXPECT_EQ(lib.GetValue("S", "胸围"), "Error!!");
        EXPECT_EQ(lib.GetValue("S", "Bust"), "Error!!");
        // Whole files are left out because they may keep names without entries: the "no rules"
        // file still has the size S.
        if (k.damaged || !k.valid) {
            EXPECT_TRUE(lib.GetSizeNames().empty());
            EXPECT_TRUE(lib.GetRuleNames().empty());
            EXPECT_FALSE(lib.HasSize("S"));
        }
    }
}

// Writes the fuzz target's seeds (tests/fuzz/corpus-srl) into the
// folder given to --write-files.
VL_FILE_WRITER(RuleLibrarySeeds, WriteSeedCorpus) {
    CSrlFile two;
    two.sizes = {"A", "B"};
    two.rules = {"Bust"};
    two.values = {{"80"}, {"84"}};
    // Beside the ordinary chart, the seeds cover a file without rules and names of 300 and 260
    // bytes, both longer than a single byte can count.
    const std::pair<const char*, std::vector<BYTE>> seeds[] = {
        {"chart.srl", Chart().Bytes()},
        {"two-sizes.srl", two.Bytes()},
        {"no-rules.srl", CSrlFile{{"S", "M"}, {}, {}}.Bytes()},
        {"long-names.srl", CSrlFile{{std::string(300, 'S')}, {std::string(260, 'R')}, {{"12.5"}}}.Bytes()},
    };
    for (const auto& [name, bytes] : seeds) {
        std::ofstream out(std::string(dir) + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

}  // namespace
