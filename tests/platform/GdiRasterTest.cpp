// The pixel rules of one-pixel lines and ellipse boxes, and their clipping.
#include "platform/GdiRaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

namespace {

std::vector<CPoint> Pixels(CPoint a, CPoint b, CRect clip = CRect(-100, -100, 100, 100)) {
    std::vector<SRasterPixel> px;
    RasterizeLine(a, b, clip, px);
    std::vector<CPoint> pts;
    for (const SRasterPixel& p : px) pts.push_back(p.pt);
    return pts;
}

std::set<std::pair<int, int>> AsSet(const std::vector<CPoint>& pts) {
    std::set<std::pair<int, int>> s;
    for (const CPoint& p : pts) s.insert({p.x, p.y});
    return s;
}

}  // namespace

TEST(GdiRasterTest, LineStartsAtItsFirstPointAndLeavesOutItsLast) {
    EXPECT_EQ(Pixels({0, 0}, {3, 0}), (std::vector<CPoint>{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(Pixels({0, 0}, {0, -2}), (std::vector<CPoint>{{0, 0}, {0, -1}}));
    EXPECT_TRUE(Pixels({4, 4}, {4, 4}).empty());
    // Slope 1/2: the ties at half a pixel go to the smaller y.
    EXPECT_EQ(Pixels({0, 0}, {4, 2}), (std::vector<CPoint>{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
    // The same pixels drawn backwards, bar the end pixels.
    struct SCase { CPoint a, b; } cases[] = {{{0, 0}, {4, 2}}, {{-3, 7}, {11, -2}}, {{5, 5}, {-8, 1}}, {{0, 0}, {3, 9}}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y);
        auto forth = AsSet(Pixels(c.a, c.b));
        auto back = AsSet(Pixels(c.b, c.a));
        forth.insert({c.b.x, c.b.y});
        back.insert({c.a.x, c.a.y});
        EXPECT_EQ(forth, back);
        EXPECT_EQ(static_cast<std::int64_t>(Pixels(c.a, c.b).size()), LineSteps(c.a, c.b));
    }
}

TEST(GdiRasterTest, ClippingKeepsEveryPixelAndItsDashPosition) {
    const CPoint a(-50, -20), b(80, 33);
    std::vector<SRasterPixel> whole, clipped;
    RasterizeLine(a, b, CRect(-1000, -1000, 1000, 1000), whole);
    const CRect clip(0, 0, 40, 30);
    RasterizeLine(a, b, clip, clipped);
    std::vector<SRasterPixel> expected;
    std::copy_if(whole.begin(), whole.end(), std::back_inserter(expected),
                 [&](const SRasterPixel& p) { return clip.PtInRect(p.pt); });
    ASSERT_EQ(clipped.size(), expected.size());
    for (std::size_t i = 0; i < clipped.size(); ++i) {
        EXPECT_EQ(clipped[i].pt, expected[i].pt);
        EXPECT_EQ(clipped[i].step, expected[i].step);
    }
    // Coordinates near the integer limits neither overflow nor allocate the
    // whole line: only the visible pixels come out.
    std::vector<SRasterPixel> far;
    RasterizeLine(CPoint(-2000000000, 5), CPoint(2000000000, 5), clip, far);
    ASSERT_EQ(far.size(), 40u);
    EXPECT_EQ(far.front().pt, CPoint(0, 5));
    EXPECT_EQ(far.front().step, 2000000000);
    // A slanted line from far away: every pixel within half a pixel of the line.
    const CPoint fa(-2000000000, -1900000000), fb(2000000000, 1900000001);
    far.clear();
    RasterizeLine(fa, fb, CRect(-20, -20, 20, 20), far);
    ASSERT_FALSE(far.empty());
    for (const SRasterPixel& p : far) {
        const long double ideal = fa.y + static_cast<long double>(p.pt.x - fa.x) * (static_cast<long double>(fb.y) - fa.y) /
                                             (static_cast<long double>(fb.x) - fa.x);
        EXPECT_LE(std::fabs(static_cast<long double>(p.pt.y) - ideal), 0.5L) << p.pt.x;
        EXPECT_EQ(p.step, static_cast<std::int64_t>(p.pt.x) - fa.x);
    }
}

TEST(GdiRasterTest, EllipseOfAHugeBoxIsClippedRowByRow) {
    std::vector<SRasterSpan> spans;
    EllipseSpans(CRect(-2000000000, -2000000000, 2000000000, 2000000000), CRect(0, 0, 10, 4), spans);
    ASSERT_EQ(spans.size(), 4u);
    for (const SRasterSpan& s : spans) {
        EXPECT_EQ(s.left, 0);
        EXPECT_EQ(s.right, 9);
    }
    spans.clear();
    EllipseSpans(CRect(5, 5, 5, 9), CRect(0, 0, 10, 10), spans);
    EXPECT_TRUE(spans.empty());  // an empty box draws nothing
    std::vector<CPoint> ring;
    spans.clear();
    EllipseOutline(CRect(0, 0, 5, 5), CRect(0, 0, 10, 10), ring, spans);
    EXPECT_EQ(ring.front(), CPoint(4, 2));  // starts at the right of the middle row
    EXPECT_EQ(ring.size(), 12u);
    ASSERT_EQ(spans.size(), 3u);  // interior rows 1..3
    EXPECT_EQ(spans[1].left, 1);
    EXPECT_EQ(spans[1].right, 3);
}

// Small boxes inside the clip take their shape from a table by size; a clip
// that cuts off the bottom row works the shape out afresh. Both must agree
// pixel for pixel and in ring order, wherever the box lies.
TEST(GdiRasterTest, SmallEllipsesAgreeWithTheirClippedSelvesAnywhere) {
    for (const CPoint at : {CPoint(0, 0), CPoint(-37, 51), CPoint(2000000000, -2000000000)})
        for (int w = 1; w <= 12; ++w)
            for (int h = 2; h <= 12; ++h) {
                SCOPED_TRACE(testing::Message() << w << " x " << h << " at " << at.x << "," << at.y);
                const CRect box(at.x, at.y, at.x + w, at.y + h);
                std::vector<CPoint> whole, cut;
                std::vector<SRasterSpan> wholeInside, cutInside;
                EllipseOutline(box, CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), whole, wholeInside);
                EllipseOutline(box, CRect(box.left, box.top, box.right, box.bottom - 1), cut, cutInside);
                whole.erase(std::remove_if(whole.begin(), whole.end(),
                                           [&](const CPoint& p) { return p.y == box.bottom - 1; }),
                            whole.end());
                EXPECT_EQ(whole, cut);
                wholeInside.erase(std::remove_if(wholeInside.begin(), wholeInside.end(),
                                                 [&](const SRasterSpan& s) { return s.y == box.bottom - 1; }),
                                  wholeInside.end());
                ASSERT_EQ(wholeInside.size(), cutInside.size());
                for (std::size_t i = 0; i < cutInside.size(); ++i) {
                    EXPECT_EQ(wholeInside[i].y, cutInside[i].y);
                    EXPECT_EQ(wholeInside[i].left, cutInside[i].left);
                    EXPECT_EQ(wholeInside[i].right, cutInside[i].right);
                }
            }
}

TEST(GdiRasterTest, PenStylePatternsRepeat) {
    struct SCase { int style; const char* first24; } cases[] = {
        {0, "111111111111111111111111"}, {1, "111111111111111111000000"}, {2, "111000111000111000111000"},
        {3, "111111111000000111000000"}, {4, "111111111000111000111000"}, {5, "111111111111111111111111"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.style);
        std::string got;
        for (int i = 0; i < 24; ++i) got += PenStyleOn(c.style, i) ? '1' : '0';
        EXPECT_EQ(got, c.first24);
        EXPECT_EQ(PenStyleOn(c.style, 24), PenStyleOn(c.style, 0));
    }
}
