// "Custombar.dat" as the settings pages read and write it: a two-theme file
// written byte by byte from the layout, version 102 taking the further
// colours from the settings, two themes of one name, the pages' table read
// back by the start-up reader, long names cut on a character boundary, and a
// write that fails leaving the old file as it was.
#include "settings/Themes.h"

#include "platform/TempDir.h"
#include "platform/Text.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The file's integers and counted GBK strings, written as the layout says.
class CLayout {
public:
    CLayout& Int(std::int32_t v) {
        for (int i = 0; i < 4; ++i) m_bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    CLayout& Str(const std::string& utf8) {
        const std::string gbk = Utf8ToGbk(utf8);
        Int(static_cast<std::int32_t>(gbk.size()));
        m_bytes += gbk;
        return *this;
    }
    // A theme: five toolbar names, lists {seed + i} and colours seed * 100 + i.
    CLayout& Theme(const std::string& name, int seed, bool further) {
        Str(name);
        for (int i = 0; i < kCustomBarCount; ++i) Str(i == 1 ? "" : name + std::to_string(i + 1));
        for (int i = 0; i < kCommandListCount; ++i) {
            if (i == 3) Int(0);  // an empty list: no ids follow
            else Int(1).Int(seed + i);
        }
        for (int i = 0; i < (further ? kThemeColorCount : kThemeBlockColorCount); ++i) Int(seed * 100 + i);
        return *this;
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

class ThemesTest : public ::testing::Test {
protected:
    void SetUp() override { SetDefaultSettings(); }
    void TearDown() override { SetDefaultSettings(); }
    std::string Path() const { return m_dir.Path("Custombar.dat"); }
    CTempDir m_dir;
};

TEST_F(ThemesTest, TheTableOfATwoThemeFile) {
    CLayout file;
    file.Int(103).Str("夜间").Int(2).Theme("标准", 1, true).Theme("夜间", 2, true);
    m_dir.WriteFile("Custombar.dat", file.Bytes());
    std::string current;
    const std::vector<CTheme> themes = LoadThemesForPage(Path(), &current);
    EXPECT_EQ(current, "夜间");
    ASSERT_EQ(themes.size(), 2u);
    EXPECT_EQ(themes[1].m_strName, "夜间");
    EXPECT_EQ(themes[1].m_strBarNames[0], "夜间1");
    EXPECT_EQ(themes[1].m_strBarNames[1], "自定义工具栏2");  // stored empty
    EXPECT_EQ(themes[1].m_Lists[0], std::vector<UINT>{2});
    EXPECT_TRUE(themes[1].m_Lists[3].empty());
    EXPECT_EQ(themes[1].m_Colors[0], 200u);
    EXPECT_EQ(themes[1].m_Colors[23], 223u);
    EXPECT_EQ(LastThemeNamed(themes, current), 1);
    // Written back and read again: the same table, the empty name as its title.
    std::string error;
    ASSERT_TRUE(WriteThemeFile(Path(), current, themes, &error)) << error;
    std::string again;
    EXPECT_EQ(LoadThemesForPage(Path(), &again), themes);
    EXPECT_EQ(again, "夜间");
}

TEST_F(ThemesTest, Version102TakesTheFurtherColoursFromTheSettings) {
    g_ShadowColor = RGB(1, 2, 3);
    CLayout file;
    file.Int(102).Str("A").Int(1).Theme("A", 4, false);
    m_dir.WriteFile("Custombar.dat", file.Bytes());
    std::string current;
    const std::vector<CTheme> themes = LoadThemesForPage(Path(), &current);
    ASSERT_EQ(themes.size(), 1u);
    EXPECT_EQ(themes[0].m_Colors[18], 418u);
    EXPECT_EQ(themes[0].m_Colors[22], RGB(1, 2, 3));
    ASSERT_TRUE(WriteThemeFile(Path(), current, themes, nullptr));
    CThemeFile read;
    std::string error;
    ASSERT_EQ(ReadThemeFile(Path(), &read, &error), EThemeRead::Read);
    EXPECT_EQ(read.m_nVersion, 103);
}

// A page without a usable file starts with one theme of the settings, named
// as the current theme or "标准"; an old file gives the same.
TEST_F(ThemesTest, APageWithoutThemesStartsWithTheSettings) {
    struct Case {
        const char* name;
        std::string bytes;  // "" : no file
        std::string scheme;
        std::string expected;
    };
    CLayout v101;
    v101.Int(101);
    for (int i = 0; i < kCustomBarCount; ++i) v101.Str("x");
    for (int i = 0; i < kCommandListCount; ++i) v101.Int(0);
    const Case cases[] = {
        {"no file", "", "", "标准"},
        {"no file, a current name", "", "车间", "车间"},
        {"no themes", CLayout().Int(103).Str("A").Int(0).Bytes(), "", "标准"},
        {"an old file", v101.Bytes(), "旧", "旧"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(Path().c_str());
        if (!c.bytes.empty()) m_dir.WriteFile("Custombar.dat", c.bytes);
        g_CustomBarScheme = c.scheme;
        g_ViewBackColor = RGB(9, 9, 9);
        std::string current;
        const std::vector<CTheme> themes = LoadThemesForPage(Path(), &current);
        ASSERT_EQ(themes.size(), 1u);
        EXPECT_EQ(themes[0].m_strName, c.expected);
        EXPECT_EQ(themes[0].m_Colors[3], RGB(9, 9, 9));
        EXPECT_EQ(themes[0], ThemeFromSettings(c.expected));
    }
}

// Two themes of one name: the page's current theme is the later, the
// start-up reader applies the earlier.
TEST_F(ThemesTest, TwoThemesOfOneName) {
    CLayout file;
    file.Int(103).Str("A").Int(2).Theme("A", 4, true).Theme("A", 5, true);
    m_dir.WriteFile("Custombar.dat", file.Bytes());
    std::string current;
    EXPECT_EQ(LastThemeNamed(LoadThemesForPage(Path(), &current), current), 1);
    ASSERT_TRUE(ReadCustomBarFile(Path()).m_bRead);
    EXPECT_EQ(g_PieceListBackColor, 400u);
}

// What a page writes the start-up reader applies: names, lists, colours
// 1-19; colours 20-24 stay as "config.dat" left them.
TEST_F(ThemesTest, ThePagesFileReadAtStartUp) {
    CTheme other = ThemeFromSettings("标准");
    CTheme mine = ThemeFromSettings("车间");
    mine.m_strBarNames[4] = "裁剪";
    mine.m_Lists[2] = {24221, 99999};  // an id no command has stays
    for (int i = 0; i < kThemeColorCount; ++i) mine.m_Colors[i] = RGB(i, 1, 2);
    ASSERT_TRUE(WriteThemeFile(Path(), "车间", {other, mine}, nullptr));
    ASSERT_TRUE(ReadCustomBarFile(Path()).m_bRead);
    EXPECT_EQ(g_CustomBarScheme, "车间");
    EXPECT_EQ(g_CustomBarNames[4], "裁剪");
    EXPECT_EQ(std::vector<UINT>(g_CustomCommandLists[2].begin(), g_CustomCommandLists[2].end()),
              (std::vector<UINT>{24221, 99999}));
    EXPECT_EQ(g_ViewBackColor, RGB(3, 1, 2));
    EXPECT_EQ(g_TitleBarColor, RGB(18, 1, 2));
    EXPECT_EQ(g_AnnotationColor, 0x7B7B7Bu);
}

// Names longer than the file holds are cut to 1023 GBK bytes between
// characters; the rest of the file reads on.
TEST_F(ThemesTest, LongNamesAreCutOnACharacterBoundary) {
    const std::string name = "a" + std::string(1023, 'b');            // 1024 bytes
    std::string wide;
    for (int i = 0; i < 600; ++i) wide += "布";  // 1200 GBK bytes
    CTheme theme = ThemeFromSettings(name);
    theme.m_strBarNames[0] = wide;
    ASSERT_TRUE(WriteThemeFile(Path(), name, {theme}, nullptr));
    std::string current;
    const std::vector<CTheme> themes = LoadThemesForPage(Path(), &current);
    ASSERT_EQ(themes.size(), 1u);
    EXPECT_EQ(current, name.substr(0, 1023));
    EXPECT_EQ(themes[0].m_strName, name.substr(0, 1023));
    EXPECT_EQ(themes[0].m_strBarNames[0], wide.substr(0, 511 * 3));  // 511 characters, 1022 bytes
}

TEST_F(ThemesTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
    m_dir.WriteFile("Custombar.dat", "old");
    // A read-only folder; as root the read-only file stops the save.
    ASSERT_EQ(chmod(Path().c_str(), 0444), 0);
    ASSERT_EQ(chmod(m_dir.Root().c_str(), 0555), 0);
    std::string error;
    EXPECT_FALSE(WriteThemeFile(Path(), "A", {ThemeFromSettings("A")}, &error));
    EXPECT_FALSE(error.empty());
    chmod(m_dir.Root().c_str(), 0755);
    EXPECT_EQ(m_dir.ReadFile("Custombar.dat"), "old");
}

}  // namespace
