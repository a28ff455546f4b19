// The colour palette: the fixed colours, the ramps, the cube without greys,
// and indices outside the table.
#include "geometry/Palette.h"

#include <gtest/gtest.h>

namespace {

TEST(PaletteTest, EntriesByRange) {
    const struct {
        int index;
        COLORREF colour;
    } cases[] = {
        {0, RGB(0, 0, 0)},          {1, RGB(128, 0, 0)},        {7, RGB(192, 192, 192)},
        {8, RGB(128, 128, 128)},    {15, RGB(255, 255, 255)},   {248, RGB(128, 128, 128)},
        {249, RGB(255, 0, 0)},      {255, RGB(255, 255, 255)},  {16, RGB(31, 0, 0)},
        {19, RGB(127, 0, 0)},       {31, RGB(0, 255, 0)},       {47, RGB(255, 255, 0)},
        {71, RGB(255, 255, 255)},   {72, RGB(96, 96, 128)},     {76, RGB(96, 96, 255)},
        {77, RGB(96, 128, 96)},     {107, RGB(128, 96, 96)},    {246, RGB(224, 255, 255)},
        {247, RGB(255, 96, 96)},    {-1, RGB(0, 0, 0)},         {256, RGB(0, 0, 0)},
        {-2147483647 - 1, RGB(0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(GetPaletteColor(c.index), c.colour);
    }
}

// The cube skips the greys, so none of its 176 entries has three equal
// channels, and no two of them are the same colour.
TEST(PaletteTest, CubeHoldsNoGreyAndNoRepeat) {
    for (int i = 72; i <= 247; ++i) {
        SCOPED_TRACE(i);
        const COLORREF c = GetPaletteColor(i);
        const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
        EXPECT_FALSE(r == g && g == b);
        EXPECT_EQ(c >> 24, 0u);
        for (int j = 72; j < i; ++j) EXPECT_NE(GetPaletteColor(j), c) << j;
    }
}

}  // namespace
