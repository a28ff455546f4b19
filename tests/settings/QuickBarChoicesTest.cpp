// Which entry the quick toolbar's lists show for the settings of new lines,
// and the picture table the toolbars and the custom toolbar lists rely on.
#include "settings/QuickBarChoices.h"
#include "settings/Settings.h"
#include "settings/ToolCommandBitmaps.h"
#include "settings/ViewSettings.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Program-wide settings are written directly, a choice function without arguments is called, and
// the list index it returns is compared. The two tests that change settings put the defaults back
// at their end, or the next test would start from their values. The last test changes nothing and
// checks a fixed table by position and command number.
TEST(QuickBarChoicesTest, LineColourPicksTheHighestEqualEntry) {
    SetDefaultSettings();
    // With one colour filled in first, no default can match by chance. RGB(1, 2, 3) then stands
    // everywhere but in 0, 7 and 44, so its highest match is 63.
    for (COLORREF& c : g_LineColorPalette) c = RGB(1, 2, 3);
    g_LineColorPalette[0] = RGB(9, 9, 9);
    g_LineColorPalette[7] = RGB(200, 0, 0);
    g_LineColorPalette[44] = RGB(200, 0, 0);
    const struct { COLORREF color; int entry; } cases[] = {
        {RGB(200, 0, 0), 44},  // entries 7 and 44: the higher
        {RGB(9, 9, 9), 0},     // entry 0 only
        {RGB(5, 5, 5), 0},     // none
        {RGB(1, 2, 3), 63},
    };
    for (const auto& c : cases) {
        g_LineColor = c.color;
        EXPECT_EQ(LineColorChoice(), c.entry) << std::hex << c.color;
    }
    SetDefaultSettings();
}

TEST(QuickBarChoicesTest, LineTypeCurveShapeAndOutputEntries) {
    const struct { int kind, style, entry; } types[] = {{1, 0, 0}, {1, 2, 2}, {1, 3, 3}, {1, 7, 3}, {0, -1, 3}, {2, 1, 4}};
    for (const auto& t : types) {
        g_LineKind = t.kind;
        g_LineStyle = t.style;
        EXPECT_EQ(LineTypeChoice(), t.entry) << t.kind << "/" << t.style;
    }
    const struct { int kind, variant, entry; } shapes[] = {
        {1, 2, 0}, {2, 2, 1}, {2, 1, 2}, {2, 0, 3}, {4, 2, 4}, {4, 1, 5}, {4, 9, 6},
        {8, 2, 7}, {8, 1, 8}, {8, 3, 9}, {16, 2, 10}, {0, 1, 11}};
    for (const auto& s : shapes) {
        g_CurveShapeKind = s.kind;
        g_CurveShapeVariant = s.variant;
        EXPECT_EQ(CurveShapeChoice(), s.entry) << s.kind << "/" << s.variant;
    }
    // Outputs other than 0 and 1 end at entry 2, so -1 and 5 still select a line of the list.
    for (const auto& [output, entry] : {std::pair{0, 0}, {1, 1}, {2, 2}, {-1, 2}, {5, 2}}) {
        g_AssistLineOutput = output;
        EXPECT_EQ(AssistOutputChoice(), entry) << output;
    }
    SetDefaultSettings();
}

TEST(ToolCommandBitmapsTest, ToolEntriesComeFirstAndAreUnique) {
    EXPECT_EQ(g_ToolCommandBitmaps[0].m_nCommand, 24217u);
    EXPECT_EQ(g_ToolCommandBitmaps[1].m_nCommand, 24192u);
    EXPECT_EQ(g_ToolCommandBitmaps[2].m_nCommand, 24221u);
    EXPECT_EQ(g_ToolCommandBitmaps[3].m_nCommand, 24220u);
    std::set<UINT> tools;
    for (int i = 0; i < kToolCommandBitmapCount; ++i) tools.insert(g_ToolCommandBitmaps[i].m_nCommand);
    EXPECT_EQ(tools.size(), std::size_t(kToolCommandBitmapCount));
    EXPECT_TRUE(IsToolBitmapCommand(24732));
    EXPECT_FALSE(IsToolBitmapCommand(24183));  // a quick toolbar command
    EXPECT_EQ(FindCommandBitmap(24183), 3201u);
    EXPECT_EQ(FindCommandBitmap(24500), 627u);
    // The second argument limits the search to the leading tool entries; 24183 lies behind them,
    // so the lookup gives 0 instead of 3201.
    EXPECT_EQ(FindCommandBitmap(24183, kToolCommandBitmapCount), 0u);
}

}  // namespace
