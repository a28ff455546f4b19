// "Custombar.dat": the current scheme applied from files of versions 100 to 103,
// empty toolbar names taking their defaults, and damaged files refused whole.
#include "settings/CustomBar.h"

#include "platform/TempDir.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "settings/Themes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Writes the scheme file's little-endian integers and counted GBK strings.
class CSchemeBytes {
public:
    CSchemeBytes& Int(std::int32_t v) {
        for (int i = 0; i < 4; ++i) m_bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    CSchemeBytes& Str(const std::string& utf8) {
        const std::string gbk = Utf8ToGbk(utf8);
        Int(static_cast<std::int32_t>(gbk.size()));
        m_bytes += gbk;
        return *this;
    }
    CSchemeBytes& List(const std::vector<std::int32_t>& ids) {
        Int(static_cast<std::int32_t>(ids.size()));
        for (std::int32_t id : ids) Int(id);
        return *this;
    }
    // One scheme of version 102 or 103: names, six lists and colours, all from `seed`.
    CSchemeBytes& Scheme(const std::string& name, int seed, bool further) {
        Str(name);
        for (int i = 0; i < kCustomBarCount; ++i) Str(i == 2 ? "" : name + "栏" + std::to_string(i + 1));
        for (int i = 0; i < kCommandListCount; ++i) List({seed + i, seed + 10 + i});
        for (int i = 0; i < kThemeBlockColorCount; ++i) Int(seed * 100 + i);
        if (further)
            for (int i = 0; i < 5; ++i) Int(0x123456);
        return *this;
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

std::vector<UINT> ListOf(int i) {
    const CArray<UINT>& list = g_CustomCommandLists[i];
    std::vector<UINT> ids;
    for (int k = 0; k < list.GetSize(); ++k) ids.push_back(const_cast<CArray<UINT>&>(list)[k]);
    return ids;
}

class CustomBarTest : public ::testing::Test {
protected:
    void SetUp() override { SetDefaultSettings(); }
    void TearDown() override { SetDefaultSettings(); }

    CCustomBarResult Read(const std::string& bytes) {
        m_dir.WriteFile("Custombar.dat", bytes);
        return ReadCustomBarFile(m_dir.Path("Custombar.dat"));
    }
    CTempDir m_dir;
};

TEST_F(CustomBarTest, Version103AppliesTheCurrentSchemeAmongSeveral) {
    CSchemeBytes file;
    file.Int(103).Str("夜间").Int(3);
    file.Scheme("标准", 1, true).Scheme("明亮", 2, true).Scheme("夜间", 3, true);
    const CCustomBarResult result = Read(file.Bytes());
    ASSERT_TRUE(result.m_bRead) << result.m_strError;

    EXPECT_EQ(g_CustomBarScheme, "夜间");
    EXPECT_EQ(g_CustomBarNames[0], "夜间栏1");
    EXPECT_EQ(g_CustomBarNames[2], "自定义工具栏3");  // stored empty
    EXPECT_EQ(g_CustomBarNames[4], "夜间栏5");
    for (int i = 0; i < kCommandListCount; ++i)
        EXPECT_EQ(ListOf(i), (std::vector<UINT>{static_cast<UINT>(3 + i), static_cast<UINT>(13 + i)}));
    for (int i = 0; i < kThemeBlockColorCount; ++i)
        EXPECT_EQ(*ThemeColors()[std::size_t(i)].m_pSetting, static_cast<COLORREF>(300 + i));
    // The five further colours stay as the settings file left them.
    EXPECT_EQ(g_ShadowColor, 0x808080u);
    EXPECT_EQ(g_LaserTemplateColor, 0xFF0000u);
}

TEST_F(CustomBarTest, Version102TakesTheFirstSchemeOfTheName) {
    CSchemeBytes file;
    file.Int(102).Str("A").Int(2).Scheme("A", 4, false).Scheme("A", 5, false);
    ASSERT_TRUE(Read(file.Bytes()).m_bRead);
    EXPECT_EQ(ListOf(0), (std::vector<UINT>{4, 14}));
    EXPECT_EQ(g_PieceListBackColor, 400u);
}

TEST_F(CustomBarTest, OldVersionsFillTheStandardScheme) {
    // Version 100: two names, then custom toolbar 1, custom toolbar 2 and the tool panel.
    CSchemeBytes v100;
    v100.Int(100).Str("一").Str("").List({1}).List({2, 2}).List({3, 3, 3});
    ASSERT_TRUE(Read(v100.Bytes()).m_bRead);
    EXPECT_EQ(g_CustomBarScheme, "标准");
    EXPECT_EQ(g_CustomBarNames[0], "一");
    EXPECT_EQ(g_CustomBarNames[1], "自定义工具栏2");
    EXPECT_EQ(g_CustomBarNames[2], "自定义工具栏3");
    EXPECT_EQ(ListOf(0), (std::vector<UINT>{3, 3, 3}));
    EXPECT_EQ(ListOf(1), (std::vector<UINT>{1}));
    EXPECT_EQ(ListOf(2), (std::vector<UINT>{2, 2}));
    EXPECT_EQ(g_ViewBackColor, 0xFFFFFFu);

    // Version 101: five names and the six lists in index order.
    SetDefaultSettings();
    CSchemeBytes v101;
    v101.Int(101);
    for (int i = 0; i < kCustomBarCount; ++i) v101.Str("B" + std::to_string(i));
    for (int i = 0; i < kCommandListCount; ++i) v101.List({100 + i});
    ASSERT_TRUE(Read(v101.Bytes()).m_bRead);
    EXPECT_EQ(g_CustomBarNames[4], "B4");
    EXPECT_EQ(ListOf(0), (std::vector<UINT>{100}));
    EXPECT_EQ(ListOf(5), (std::vector<UINT>{105}));
}

TEST_F(CustomBarTest, UnknownSchemeNameKeepsTheDefaults) {
    CSchemeBytes file;
    file.Int(103).Str("无").Int(1).Scheme("标准", 1, true);
    ASSERT_TRUE(Read(file.Bytes()).m_bRead);
    EXPECT_EQ(g_CustomBarNames[0], "自定义工具栏1");
    EXPECT_EQ(ListOf(0), (std::vector<UINT>{24220, 24221, 24192, 24217}));
    EXPECT_EQ(g_PieceListBackColor, 0xFFFFFFu);
}

TEST_F(CustomBarTest, NegativeListCountIsAnEmptyList) {
    CSchemeBytes file;
    file.Int(101);
    for (int i = 0; i < kCustomBarCount; ++i) file.Str("n");
    file.Int(-5);
    for (int i = 1; i < kCommandListCount; ++i) file.List({});
    ASSERT_TRUE(Read(file.Bytes()).m_bRead);
    EXPECT_TRUE(ListOf(0).empty());
}

// Damage ends the table after the last whole theme: a current theme behind
// it is not applied (its name is still taken), one before it is. Newer
// versions and old files cut short change nothing.
TEST_F(CustomBarTest, DamageKeepsTheWholeThemesBeforeIt) {
    CSchemeBytes good;
    good.Int(103).Str("C").Int(2).Scheme("B", 1, true).Scheme("C", 2, true);
    auto withInt = [&](std::size_t offset, std::int32_t v) {
        std::string bytes = good.Bytes();
        for (int i = 0; i < 4; ++i) bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return bytes;
    };
    // Offsets: version 0, name length 4, name 8, theme count 9, first theme name 13.
    std::string longName = CSchemeBytes().Int(103).Int(1024).Bytes() + std::string(1024, 'x');
    struct Case {
        const char* name;
        std::string bytes;
        const char* scheme;  // g_CustomBarScheme afterwards
        bool applied;        // C's settings applied
    } cases[] = {
        {"version 104", withInt(0, 104), "", false},
        {"a theme count beyond the file keeps the themes there", withInt(9, 1000000), "C", true},
        {"negative theme count", withInt(9, -1), "C", false},
        {"name length beyond the file", withInt(4, 0x7FFFFFFF), "", false},
        {"string above 1023 bytes", longName, "", false},
        // The first list count follows the name (5 bytes) and four 8-byte names and one empty.
        {"command count beyond the file", withInt(13 + 5 + 4 * 8 + 4, 0x40000000), "C", false},
        {"empty file", "", "", false},
        {"old version cut short", CSchemeBytes().Int(101).Str("x").Bytes(), "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Read(c.bytes);
        EXPECT_EQ(g_CustomBarScheme, c.scheme);
        EXPECT_EQ(g_PieceListBackColor, c.applied ? 200u : 0xFFFFFFu);
        if (!c.applied) {
            EXPECT_EQ(ListOf(0), (std::vector<UINT>{24220, 24221, 24192, 24217}));
        }
        SetDefaultSettings();
    }
    // Every cut: no crash, C never applied; with B current, B is applied
    // once its theme is whole.
    CSchemeBytes first;
    first.Int(103).Str("B").Int(2).Scheme("B", 1, true).Scheme("C", 2, true);
    const std::size_t wholeB = 13 + 1 + 4 + (4 * 8 + 4) + kCommandListCount * 12 + 4 * (kThemeBlockColorCount + 5);
    for (std::size_t length = 0; length < good.Bytes().size(); ++length) {
        SCOPED_TRACE(length);
        SetDefaultSettings();
        ASSERT_FALSE(Read(good.Bytes().substr(0, length)).m_bRead);
        ASSERT_EQ(g_PieceListBackColor, 0xFFFFFFu);
        SetDefaultSettings();
        ASSERT_EQ(Read(first.Bytes().substr(0, length)).m_bRead, length >= wholeB);
    }
    // A missing file is no error.
    const CCustomBarResult missing = ReadCustomBarFile(m_dir.Path("none.dat"));
    EXPECT_FALSE(missing.m_bRead);
    EXPECT_TRUE(missing.m_strError.empty());
}

// Version 99 reads two names and the six lists in index order.
TEST_F(CustomBarTest, VersionsBelow100ReadTwoNamesAndSixLists) {
    CSchemeBytes v99;
    v99.Int(99).Str("甲").Str("乙");
    for (int i = 0; i < kCommandListCount; ++i) v99.List({200 + i});
    ASSERT_TRUE(Read(v99.Bytes()).m_bRead);
    EXPECT_EQ(g_CustomBarScheme, "标准");
    EXPECT_EQ(g_CustomBarNames[1], "乙");
    EXPECT_EQ(g_CustomBarNames[2], "自定义工具栏3");
    EXPECT_EQ(ListOf(0), (std::vector<UINT>{200}));
    EXPECT_EQ(ListOf(5), (std::vector<UINT>{205}));
}

}  // namespace
