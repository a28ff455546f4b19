// Outline text: the flattening and rounding rules, the placement on multiples
// of 4, the scale of the 1000-unit cell, Chinese through the code page, the
// reversal for right-to-left locales, and the job drawing the contours.
#include "../../bench/common/RollPlot.h"
#include "output/OutlineText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

LOGFONT Font(const char* face, int height, int escapement = 0) {
    LOGFONT f{};
    f.lfHeight = height;
    f.lfEscapement = escapement;
    std::strncpy(f.lfFaceName, face, sizeof f.lfFaceName - 1);
    return f;
}

std::vector<CGlyphContour> Built(int x, int y, const std::string& text, const LOGFONT& font) {
    std::vector<CGlyphContour> contours;
    EXPECT_TRUE(CGlyphOutlineText::Build(x, y, text, font, "GBK", &contours));
    return contours;
}

std::vector<CGlyphContour> Moved(std::vector<CGlyphContour> contours, int dx, int dy) {
    for (CGlyphContour& c : contours)
        for (CPoint& p : c.points) p = CPoint(p.x + dx, p.y + dy);
    return contours;
}

bool Same(const std::vector<CGlyphContour>& a, const std::vector<CGlyphContour>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].points != b[i].points) return false;
    return true;
}

CRect Bounds(const std::vector<CGlyphContour>& contours) {
    CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (const CGlyphContour& c : contours)
        for (const CPoint& p : c.points)
            box = CRect(std::min<int>(box.left, p.x), std::min<int>(box.top, p.y), std::max<int>(box.right, p.x),
                        std::max<int>(box.bottom, p.y));
    return box;
}

TEST(OutlineText, FlatteningAndRounding) {
    struct Case {
        const char* name;
        double x0, y0, x1, y1, x2, y2;
        std::vector<CPoint> points;
    };
    const Case cases[] = {
        {"seven points of a bend", 0, 0, 6, 6, 12, 0,
         {{0, 0}, {2, 2}, {4, 3}, {6, 3}, {8, 3}, {10, 2}, {12, 0}}},
        {"repeats dropped on a short line", 0, 0, 1, 0, 2, 0, {{0, 0}, {1, 0}, {2, 0}}},
        {"one point for a curve of one point", 5, 5, 5, 5, 5, 5, {{5, 5}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FlattenQSpline(c.x0, c.y0, c.x1, c.y1, c.x2, c.y2), c.points) << c.name;
    EXPECT_EQ(RoundOutline(2.5), 3);
    EXPECT_EQ(RoundOutline(-2.5), -3);
    EXPECT_EQ(RoundOutline(6e75), 1);
    EXPECT_EQ(RoundOutline(-6e75), 1);
}

// The origin is truncated toward zero to multiples of 4: a text at (10, 7)
// is built around (8, 4), at (-10, -7) around (-8, -4); a height of 100
// scales the 1000-unit cell to a tenth.
TEST(OutlineText, PlacementAndScale) {
    const LOGFONT font = Font("DejaVu Sans", 100);
    const auto atOrigin = Built(0, 0, "A", font);
    ASSERT_FALSE(atOrigin.empty());
    EXPECT_TRUE(Same(Built(10, 7, "A", font), Moved(atOrigin, 8, 4)));
    EXPECT_TRUE(Same(Built(-10, -7, "A", font), Moved(atOrigin, -8, -4)));
    for (const CGlyphContour& c : atOrigin) EXPECT_EQ(c.points.front(), c.points.back());  // closed
    const CRect box = Bounds(atOrigin);
    EXPECT_GE(box.left, 0);
    EXPECT_LE(box.right, 100);
    EXPECT_GE(box.top, 0);
    EXPECT_LE(box.bottom, 100);
    EXPECT_GT(box.Height(), 50);
    // Turned by 90 degrees the text runs up the page: y falls.
    const CRect turned = Bounds(Built(0, 0, "AAA", Font("DejaVu Sans", 100, 900)));
    EXPECT_GT(turned.Height(), turned.Width());
    // A Chinese character from its GBK code.
    const auto chinese = Built(0, 0, "\xC7\xB0", Font("WenQuanYi Micro Hei", 100));
    EXPECT_GT(chinese.size(), 3u);
}

TEST(OutlineText, RightToLeftLocalesReverseTheText) {
    EXPECT_TRUE(OutlineTextReverses("ar_SY.UTF-8"));
    EXPECT_FALSE(OutlineTextReverses("ar_SA.UTF-8"));
    EXPECT_FALSE(OutlineTextReverses("C"));
    EXPECT_EQ(ReverseCharacters("ABC"), "CBA");
    EXPECT_EQ(ReverseCharacters("前片A"), "A片前");
}

// With outline text set the job draws the contours and needs no stroke font.
TEST(OutlineText, TheJobDrawsTheContours) {
    CPlotSettings settings = RollPlotSettings("HPGL_VL_MJ");
    settings.m_nOutlineText = 1;
    CStringPlotOutput out;
    CDevicePlotJob job(settings, PlotRequestOf(200, 200, "text"), &out);
    ASSERT_EQ(job.GetError(), EPlotJobError::None);
    job.SetFont(Font("DejaVu Sans", -400));
    job.BeginPage(1);
    const std::size_t before = out.m_bytes.size();
    job.TextOut(1000, 1000, "前A");
    job.EndPage();
    const std::string text = out.m_bytes.substr(before);
    int draws = 0;
    for (std::size_t at = text.find("PD"); at != std::string::npos; at = text.find("PD", at + 1)) ++draws;
    EXPECT_GT(draws, 10);
}

}  // namespace
