// The box tree reports exactly the segments whose 64-bit boxes meet the query,
// in order, also where its 32-bit boxes saturate at the int limits.
#include "geometry/SegmentBoxTree.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

namespace {

// Gives the expected answer by testing each segment's box in index order, so the hits come out
// ascending. A negative lo or a hi past the last segment is clipped, and lo above hi gives no
// hits.
std::vector<int> BruteForceHits(const std::vector<CPoint>& pts, bool ring, std::int64_t widen, const CSegBox& q,
                                int lo, int hi) {
    std::vector<int> hits;
    const int n = static_cast<int>(pts.size());
    // A ring has one more segment, from the last point back to the first: with n = 5, segment 4
    // joins points 4 and 0. An open chain of one point has no segments.
    const int segments = ring ? n : n - 1;
    for (int i = std::max(lo, 0); i <= hi && i < segments; ++i)
        if (CSegBox::Of(pts[static_cast<std::size_t>(i)], pts[static_cast<std::size_t>((i + 1) % n)], widen).Meets(q))
            hits.push_back(i);
    return hits;
}

}  // namespace

TEST(SegmentBoxTreeTest, QueriesEqualBruteForceUpToTheIntLimits) {
    std::mt19937 rng(9090);
    struct Scale {
        const char* name;
        int span;
        bool limits;  // points on INT_MIN and INT_MAX as well
    };
    const Scale scales[] = {{"small", 40, false}, {"wide", 2000000000, false}, {"limits", 30, true}};
    for (const Scale& scale : scales) {
        for (const std::int64_t widen : {0, 1, 7}) {
            for (const bool ring : {false, true}) {
                SCOPED_TRACE(std::string(scale.name) + (ring ? " ring" : " open") + " widen " + std::to_string(widen));
                for (int round = 0; round < 30; ++round) {
                    const int n = 1 + static_cast<int>(rng() % 70);
                    auto coord = [&]() {
                        if (scale.limits && rng() % 3 == 0) return rng() % 2 ? INT_MIN : INT_MAX;
                        // With span 2000000000 the draw reaches 4000000000, too large for int, so
                        // it is widened to 64 bits before span is subtracted.
                        const int v = static_cast<int>(
                            static_cast<std::int64_t>(rng() % (2u * static_cast<unsigned>(scale.span) + 1u)) - scale.span);
                        // With span 30, v lies in -30..30, which gives INT_MIN + 20 to INT_MIN +
                        // 80 or INT_MAX - 80 to INT_MAX - 20, so neither sum overflows.
                        return scale.limits ? (rng() % 2 ? INT_MIN + 20 + (v + scale.span) : INT_MAX - 20 + (v - scale.span)) : v;
                    };
                    std::vector<CPoint> pts;
                    for (int i = 0; i < n; ++i) pts.emplace_back(coord(), coord());
                    const CSegmentBoxTree tree(pts.data(), n, widen, ring);
                    for (int query = 0; query < 20; ++query) {
                        const CSegBox q = CSegBox::Of(CPoint(coord(), coord()), CPoint(coord(), coord()), widen);
                        // Both bounds fall in -5..74 while n is at most 70, so ranges before the
                        // start, past the end and with lo above hi all occur.
                        const int lo = static_cast<int>(rng() % 80) - 5, hi = static_cast<int>(rng() % 80) - 5;
                        const std::vector<int> expected = BruteForceHits(pts, ring, widen, q, lo, hi);
                        std::vector<int> up, down;
                        tree.QueryAscending(q, lo, hi, up);
                        tree.QueryDescending(q, lo, hi, down);
                        ASSERT_EQ(up, expected) << "round " << round << " query " << query;
                        // Descending order must be the exact reverse of the same hits.
                        ASSERT_EQ(down, std::vector<int>(expected.rbegin(), expected.rend()));
                    }
                }
            }
        }
    }
}
