// The chain's queries report exactly the current segments whose widened boxes
// meet the query's, ordered by key: along sweeps (where answers are reused
// from one query to the next), at random, after cuts and rebuilds, on smooth,
// crowded and uneven outlines and at the int limits.
#include "geometry/SegmentChain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kChainTestWiden = 1;

std::vector<int> BruteForceChainHits(const CSegmentChain& c, const CPoint& a, const CPoint& b, int keyLo, int keyHi,
                                     bool ascending) {
    const CSegBox q = CSegBox::Of(a, b, kChainTestWiden);
    std::vector<int> hits;
    for (int n = c.Head(); n >= 0; n = c.Next(n)) {
        const int end = c.SegmentEnd(n);
        if (end < 0 || c.Key(n) < keyLo || c.Key(n) > keyHi) continue;
        if (CSegBox::Of(c.At(n), c.At(end), kChainTestWiden).Meets(q)) hits.push_back(n);
    }
    if (!ascending) std::reverse(hits.begin(), hits.end());
    return hits;
}

struct CChainShape {
    std::string name;
    std::vector<CPoint> points;
};

std::vector<CChainShape> ChainShapes(std::mt19937& rng) {
    std::vector<CChainShape> shapes;
    auto circle = [](int n, double radius, double cx, double cy) {
        std::vector<CPoint> pts;
        for (int i = 0; i < n; ++i) {
            const double a = 6.283185307179586 * i / n;
            pts.emplace_back(static_cast<int>(std::lround(cx + radius * std::cos(a))),
                             static_cast<int>(std::lround(cy + radius * std::sin(a))));
        }
        return pts;
    };
    // Smooth: most queries fall inside an earlier, wider answer.
    shapes.push_back({"circle", circle(400, 20000.0, 0.0, 0.0)});
    // Crowded: every segment crosses the square, so wide answers are long.
    CChainShape random{"random", {}};
    for (int i = 0; i < 150; ++i)
        random.points.emplace_back(static_cast<int>(rng() % 2001) - 1000, static_cast<int>(rng() % 2001) - 1000);
    shapes.push_back(random);
    // Uneven: one long edge, then short segments all within its reach.
    CChainShape edge{"long edge", {CPoint(-300000, 0)}};
    for (const CPoint& p : circle(300, 3000.0, 0.0, 5000.0)) edge.points.push_back(p);
    shapes.push_back(edge);
    // At the int limits, where the tree's boxes saturate and the wide box
    // reaches far past the int range.
    CChainShape limits{"limits", {}};
    for (int i = 0; i < 120; ++i) {
        const int dx = static_cast<int>(rng() % 200), dy = static_cast<int>(rng() % 200);
        limits.points.emplace_back(i % 2 ? INT_MAX - dx : INT_MIN + dx, i % 3 ? INT_MAX - dy : INT_MIN + dy);
    }
    shapes.push_back(limits);
    CChainShape nearLimit{"circle at the limit", circle(300, 5000.0, INT_MAX - 3000.0, INT_MIN + 3000.0)};
    for (CPoint& p : nearLimit.points) p = CPoint(std::min(p.x, INT_MAX), std::max(p.y, INT_MIN));
    shapes.push_back(nearLimit);
    return shapes;
}

}  // namespace

TEST(SegmentChainTest, QueriesEqualBruteForceAlongSweepsAndAfterCuts) {
    std::mt19937 rng(5150);
    for (const CChainShape& shape : ChainShapes(rng)) {
        // The reach of the near box changes how often the tree is asked, never
        // the answer.
        for (const std::int64_t reach : {CSegmentChain::kDefaultNearReach, std::int64_t{3}, std::int64_t{0}}) {
            for (const bool ring : {false, true}) {
                SCOPED_TRACE(shape.name + (ring ? " ring" : " open") + " reach " + std::to_string(reach));
                CSegmentChain c;
                c.Reset(shape.points, ring, kChainTestWiden, reach);
                std::vector<int> hits;
                auto check = [&](int n, int keyLo, int keyHi, bool ascending) {
                    const int end = c.SegmentEnd(n);
                    if (end < 0) return;
                    c.Query(c.At(n), c.At(end), keyLo, keyHi, ascending, hits);
                    ASSERT_EQ(hits, BruteForceChainHits(c, c.At(n), c.At(end), keyLo, keyHi, ascending))
                        << "node " << n << " keys " << keyLo << ".." << keyHi << (ascending ? " up" : " down");
                };
                auto randomNode = [&]() {
                    int n = c.Head();
                    const int count = static_cast<int>(rng() % static_cast<unsigned>(c.Count()));
                    for (int steps = count; steps > 0 && c.Next(n) >= 0; --steps) n = c.Next(n);
                    return n;
                };
                for (int pass = 0; pass < 3 && c.Count() > 8; ++pass) {
                    SCOPED_TRACE("pass " + std::to_string(pass));
                    // A sweep: each segment against the ones after it, as the loop
                    // removals ask, with a random query now and then.
                    for (int n = c.Head(); n >= 0; n = c.Next(n)) {
                        const int after = c.Next(n) >= 0 ? c.Next(c.Next(n)) : -1;
                        if (after >= 0) check(n, c.Key(after), c.Key(c.Tail()), pass % 2 == 0);
                        if (rng() % 16 == 0) {
                            const int lo = c.Key(randomNode()), hi = c.Key(randomNode());
                            check(randomNode(), std::min(lo, hi), std::max(lo, hi), rng() % 2 == 0);
                        }
                        if (HasFatalFailure()) return;
                    }
                    // Cuts after a node m a quarter along: a stretch of nodes
                    // replaced by one point, or one node dropped. Then m is asked
                    // about just before and after the tree is built anew over the
                    // chain, which renumbers the nodes behind it but not m itself.
                    int m = c.Head();
                    for (int steps = c.Count() / 4; steps > 0; --steps) m = c.Next(m);
                    for (int cut = 0; cut < 40 && c.Count() > 8; ++cut) {
                        int a = m;
                        for (int steps = 1 + static_cast<int>(rng() % 40); steps > 0 && c.Next(a) >= 0; --steps)
                            a = c.Next(a);
                        int b = a;
                        for (int steps = 2 + static_cast<int>(rng() % 6); steps > 0 && b >= 0; --steps) b = c.Next(b);
                        if (b < 0) {
                            if (a != m) c.Remove(a);
                            continue;
                        }
                        const CPoint pa = c.At(a), pb = c.At(b);
                        c.ReplaceBetween(a, b, CPoint(pa.x / 2 + pb.x / 2, pa.y / 2 + pb.y / 2), rng() % 4 != 0);
                    }
                    for (int round = 0; round < 2; ++round) {
                        const int after = c.Next(m) >= 0 ? c.Next(c.Next(m)) : -1;
                        if (after >= 0) check(m, c.Key(after), c.Key(c.Tail()), false);
                        if (HasFatalFailure()) return;
                        m = c.CompactIfNeeded(m);
                    }
                }
            }
        }
    }
}
