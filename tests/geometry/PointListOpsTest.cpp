// The per-size placing of free points from the fixed points of a sequence,
// and the search for a point in an array.
#include "geometry/PointListOps.h"
#include "GeometryTestPrint.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Eight source points along a bent path.
std::vector<CPoint> Source() {
    std::vector<CPoint> s;
    for (int k = 0; k < 8; ++k) s.emplace_back(100 * k, (k % 3) * 40 - 20);
    return s;
}

// A quarter turn about the origin, doubled, then moved by (1000, 500).
CPoint Similar(const CPoint& p) { return CPoint(1000 - 2 * p.y, 500 + 2 * p.x); }

TEST(InterpolateFreePointsTest, FixedPointsCarryTheShape) {
    const std::vector<CPoint> source = Source();
    const CPoint junk(-7, -7);
    struct Case {
        const char* name;
        std::vector<int> fixedAt;
        // The expected target of point k from its source.
        CPoint (*expected)(const std::vector<CPoint>& source, int k);
    };
    const Case cases[] = {
        {"one fixed point moves the shape",
         {3},
         [](const std::vector<CPoint>& s, int k) {
             return CPoint(s[k].x + Similar(s[3]).x - s[3].x, s[k].y + Similar(s[3]).y - s[3].y);
         }},
        {"every point fixed changes nothing", {0, 1, 2, 3, 4, 5, 6, 7},
         [](const std::vector<CPoint>& s, int k) { return Similar(s[k]); }},
        {"the pair (2, 5) carries every free point, before, between and after",
         {2, 5},
         [](const std::vector<CPoint>& s, int k) { return Similar(s[k]); }},
        {"three fixed points: each stretch follows its pair", {0, 4, 7},
         [](const std::vector<CPoint>& s, int k) { return Similar(s[k]); }},
        {"neighbours as the only pair still carry the rest", {3, 4},
         [](const std::vector<CPoint>& s, int k) { return Similar(s[k]); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CPoint> target(source.size(), junk);
        std::vector<int> free(source.size(), 1);
        for (int k : c.fixedAt) {
            free[static_cast<std::size_t>(k)] = 0;
            target[static_cast<std::size_t>(k)] = Similar(source[static_cast<std::size_t>(k)]);
        }
        InterpolateFreePoints(source, target, free);
        for (int k = 0; k < 8; ++k) EXPECT_EQ(target[static_cast<std::size_t>(k)], c.expected(source, k)) << k;
    }
}

// Two fixed points on one source position give no scale: the points they
// hold move with the pair's first point.
TEST(InterpolateFreePointsTest, CoincidentPairMovesWithItsFirstPoint) {
    std::vector<CPoint> source = Source();
    source[5] = source[2];
    std::vector<CPoint> target(8, CPoint(-7, -7));
    std::vector<int> free(8, 1);
    free[2] = free[5] = 0;
    target[2] = CPoint(5000, 6000);
    target[5] = CPoint(9000, 9000);
    InterpolateFreePoints(source, target, free);
    const CPoint shift(5000 - source[2].x, 6000 - source[2].y);
    for (int k : {0, 1, 3, 4, 6, 7})
        EXPECT_EQ(target[static_cast<std::size_t>(k)],
                  CPoint(source[static_cast<std::size_t>(k)].x + shift.x, source[static_cast<std::size_t>(k)].y + shift.y))
            << k;
    EXPECT_EQ(target[5], CPoint(9000, 9000));
}

TEST(InterpolateFreePointsTest, NothingToGoBy) {
    const std::vector<CPoint> source = Source();
    const std::vector<CPoint> before(8, CPoint(-7, -7));
    std::vector<CPoint> target = before;
    InterpolateFreePoints(source, target, std::vector<int>(8, 1));  // no fixed point
    EXPECT_EQ(target, before);
    std::vector<CPoint> one = {CPoint(1, 1)};
    InterpolateFreePoints({CPoint(0, 0)}, one, {1});  // fewer than two points
    EXPECT_EQ(one[0], CPoint(1, 1));
}

// The first equal element wins; no count (or none given) reads nothing.
TEST(FindPointIndexInArrayTest, FirstEqualPointOrNone) {
    const CPoint points[] = {{1, 1}, {2, 2}, {7, -3}, {4, 4}, {5, 5}, {7, -3}};
    const struct {
        CPoint p;
        int count, expected;
    } cases[] = {
        {{7, -3}, 6, 2}, {{7, -3}, 2, -1}, {{4, 4}, 6, 3}, {{-3, 7}, 6, -1}, {{7, 3}, 6, -1}, {{1, 1}, 1, 0},
    };
    for (const auto& [p, count, expected] : cases)
        EXPECT_EQ(FindPointIndexInArray(p.x, p.y, points, count), expected) << p.x << "," << p.y << " in " << count;
    // A count of 0 or below never touches the array.
    EXPECT_EQ(FindPointIndexInArray(1, 1, nullptr, 0), -1);
    EXPECT_EQ(FindPointIndexInArray(1, 1, nullptr, -4), -1);
}

}  // namespace
