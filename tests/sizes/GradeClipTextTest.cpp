// The grade-value clipboard text: the documented example, a round trip of two
// points and four sizes, malformed and huge texts refused, and the
// adaptation to another size table and unit scale.

#include "sizes/GradeClipText.h"

#include "common/CommaLocale.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Covers the clipboard form of a CGradeClip: GradeClipText writes it, ParseGradeClipText reads it
// back or refuses it, and AdaptGradeClip fits a clip to another size table and unit scale. A clip
// holds one row of values per point and one angle per row, and a mismatch between the two yields
// an empty text.
TEST(GradeClipTextTest, WritesTheDocumentedFields) {
    CGradeClip clip;
    clip.m_nStyleToken = 7;
    clip.m_nUnitsPerMM = 100;
    clip.m_nBaseSize = 1;
    clip.m_points = {{CPoint(-500, 0), CPoint(0, 0), CPoint(500, 0)}};
    clip.m_angles = {0.0};
    EXPECT_EQ(GradeClipText(clip), "7,100,1,3,1,-500,0,0,0,500,0,0.000000,");
    clip.m_angles.clear();
    EXPECT_EQ(GradeClipText(clip), "") << "angles must match the points";
}

// Runs the round trip once for each value of a Bool parameter. Since commas separate the fields, a
// decimal comma would split an angle such as 12.5 into two fields.
class GradeClipLocaleTest : public CCommaLocaleTest {};

TEST_P(GradeClipLocaleTest, TwoPointsOfFourSizesRoundTrip) {
    CGradeClip clip;
    clip.m_nUnitsPerMM = 10;
    clip.m_nBaseSize = 2;
    clip.m_points = {{CPoint(1, 2), CPoint(3, 4), CPoint(5, 6), CPoint(7, 8)},
                     {CPoint(-1, -2), CPoint(INT_MIN, INT_MAX), CPoint(0, 0), CPoint(9, 9)}};
    // Both angles are exact in binary and fit in six decimals, so comparing the read clip for
    // equality is sound.
    clip.m_angles = {12.5, -90.25};
    CGradeClip read;
    ASSERT_TRUE(ParseGradeClipText(GradeClipText(clip), &read));
    EXPECT_EQ(read, clip);
    EXPECT_NE(GradeClipText(clip).find(",12.500000,"), std::string::npos) << "a decimal point, whatever the locale";
}
INSTANTIATE_TEST_SUITE_P(Locales, GradeClipLocaleTest, testing::Bool(), CommaLocaleName);

TEST(GradeClipTextTest, MalformedAndHugeTextsAreRefused) {
    // The fields run token, units, base, size count, point count, value pairs, angles, and each
    // one ends with a comma.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"no last comma", "0,100,0,1,1,5,5,0.000000"},
        {"no sizes", "0,100,0,0,1,0.000000,"},
        {"no points", "0,100,0,1,0,"},
        {"base outside the sizes", "0,100,1,1,1,5,5,0.0,"},
        {"negative base", "0,100,-1,1,1,5,5,0.0,"},
        {"zero units per mm", "0,0,0,1,1,5,5,0.0,"},
        {"an integer out of range", "0,100,0,1,1,99999999999,5,0.0,"},
        {"letters in a value", "0,100,0,1,1,5x,5,0.0,"},
        {"an angle that is no number", "0,100,0,1,1,5,5,nan,"},
        {"a size count the text cannot hold", "0,100,0,2000000000,1,5,5,0.0,"},
        {"a point count the text cannot hold", "0,100,0,1,2147483647,5,5,0.0,"},
        {"one value short", "0,100,0,2,1,5,5,6,0.0,"},
        // A well-formed copy padded past the reader's bound with trailing
        // blanks, which a shorter text may carry.
        {"longer than the bound", "0,100,0,1,1,5,5,0.0," + std::string(kGradeClipMaxBytes, ' ')},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        CGradeClip clip;
        // A marker value, to show that a refused text does not change the clip passed in.
        clip.m_nStyleToken = 42;
        EXPECT_FALSE(ParseGradeClipText(text, &clip));
        EXPECT_EQ(clip.m_nStyleToken, 42) << "untouched";
    }
}

TEST(GradeClipTextTest, AdaptsToTheSizeTableAndUnits) {
    const CPoint a(1, 1), b(2, 2), c(3, 3), d(4, 4), e(5, 5);
    CGradeClip clip;
    clip.m_nUnitsPerMM = 100;
    clip.m_nBaseSize = 2;
    clip.m_points = {{a, b, c, d, e}};
    clip.m_angles = {0};
    // The base moves from index 2 to 3, so the row shifts by one: the first value is repeated in
    // front, and c again stands at the base.
    AdaptGradeClip(&clip, 6, 3, 100);
    EXPECT_EQ(clip.m_points[0], (std::vector<CPoint>{a, a, b, c, d, e}));

    clip.m_nBaseSize = 3;
    // Moving the base from 3 to 0 drops the three values before it, which leaves c, d, e for the
    // three sizes.
    AdaptGradeClip(&clip, 3, 0, 100);
    EXPECT_EQ(clip.m_points[0], (std::vector<CPoint>{c, d, e})) << "dropped from the front";

    clip.m_points = {{CPoint(-15, 15), CPoint(2147483647, -2147483647)}};
    clip.m_nBaseSize = 0;
    // Going from 100 to 10 units per mm divides by ten and rounds halves away from zero: -15
    // becomes -1.5 and then -2, and 2147483647 becomes 214748365.
    AdaptGradeClip(&clip, 2, 0, 10);
    EXPECT_EQ(clip.m_points[0], (std::vector<CPoint>{CPoint(-2, 2), CPoint(214748365, -214748365)}));
    EXPECT_EQ(clip.m_nUnitsPerMM, 10);
}

}  // namespace
