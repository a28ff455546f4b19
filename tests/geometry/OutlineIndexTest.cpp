// An indexed outline answers exactly as the plain list functions do: random
// outlines on a small grid (repeated points, collinear runs, spikes and
// self-crossings), points on, near and off them, with the line crossings,
// locating, walks and a notch's placement compared answer for answer.
#include "geometry/NotchPlace.h"
#include "geometry/OutlineIndex.h"
#include "geometry/PleatLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

std::vector<CPoint> Points(const CPointList& l) {
    std::vector<CPoint> out;
    for (const CPoint& p : l) out.push_back(p);
    return out;
}

}  // namespace

TEST(OutlineIndexTest, AnswersAsTheListFunctions) {
    std::mt19937 rng(4242);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const int n = 3 + static_cast<int>(rng() % 40);
        const int span = round % 3 == 0 ? 30 : round % 3 == 1 ? 400 : 100000;
        CPointList outline;
        for (int i = 0; i < n; ++i) {
            if (i > 0 && rng() % 8 == 0) {
                outline.AddTail(outline.GetTail());  // a repeat
                continue;
            }
            outline.AddTail(CPoint(static_cast<int>(rng() % span) - span / 2, static_cast<int>(rng() % span) - span / 2));
        }
        const COutlineIndex index(outline);
        CPointList closed = outline;
        closed.AddTail(outline.GetHead());
        const std::vector<CPoint> ring = Points(outline);
        for (int q = 0; q < 40; ++q) {
            // A vertex, a point near a segment, or anywhere.
            CPoint p;
            const CPoint& v = ring[rng() % ring.size()];
            switch (q % 3) {
            case 0: p = v; break;
            case 1: p = CPoint(v.x + static_cast<int>(rng() % 9) - 4, v.y + static_cast<int>(rng() % 9) - 4); break;
            default: p = CPoint(static_cast<int>(rng() % span) - span / 2, static_cast<int>(rng() % span) - span / 2); break;
            }
            const CPoint& w = ring[rng() % ring.size()];
            // Line crossings.
            CPointList plain, indexed;
            IntersectLine2PPolyline(p.x, p.y, w.x, w.y, closed, plain);
            IntersectLine2POutline(p.x, p.y, w.x, w.y, index, indexed);
            EXPECT_EQ(Points(indexed), Points(plain)) << p.x << "," << p.y << " " << w.x << "," << w.y;
            // Locating within the walks' and a wider tolerance.
            for (double tol : {5.0, 40.0}) {
                CPoint s1, s2;
                double d1 = -1.0, d2 = -1.0;
                POSITION a1 = nullptr, v1 = nullptr, e1 = nullptr, a2 = nullptr, v2 = nullptr, e2 = nullptr;
                const int r1 = LocateOnClosedPolyline(outline, tol, p.x, p.y, s1, d1, a1, v1, e1);
                const int r2 = LocateOnClosedOutline(index, tol, p.x, p.y, s2, d2, a2, v2, e2);
                ASSERT_EQ(r2, r1);
                if (!r1) continue;
                EXPECT_EQ(s2, s1);
                EXPECT_EQ(d2, d1);
                EXPECT_EQ(a2, a1);
                EXPECT_EQ(v2, v1);
                EXPECT_EQ(e2, e1);
            }
            // Walks both ways, short and past a lap.
            for (double distance : {7.0, -7.0, 150.0, -3.0 * span * n}) {
                CPoint o1(-1, -1), o2(-2, -2);
                const int r1 = PointAtDistanceOnClosed(outline, p.x, p.y, distance, o1);
                const int r2 = PointAtDistanceOnClosed(index, p.x, p.y, distance, o2);
                ASSERT_EQ(r2, r1);
                if (r1) {
                    EXPECT_EQ(o2, o1);
                }
            }
            // A notch at the point: its base by every mode, its tip.
            for (int mode = 0; mode <= 4; ++mode) {
                CPoint b1(-1, -1), b2(-2, -2);
                const int r1 = NotchBaseOnOutline(outline, 10, mode, 1, p, 1, w, 0.3, 25, b1);
                const int r2 = NotchBaseOnOutline(index, 10, mode, 1, p, 1, w, 0.3, 25, b2);
                ASSERT_EQ(r2, r1) << mode;
                if (r1) {
                    EXPECT_EQ(b2, b1) << mode;
                }
            }
            EXPECT_EQ(NotchTipFrom(index, p, 10, 60, 15.0), NotchTipFrom(outline, p, 10, 60, 15.0));
            EXPECT_EQ(index.Inside(p), PointInPolygon(p, outline));
            // A pleat end carried onto the outline.
            CPoint m1 = w, m2 = w;
            int ok1 = 1, ok2 = 1;
            PleatEndOntoOutline(p, m1, closed, ok1);
            PleatEndOntoOutline(p, m2, index, ok2);
            EXPECT_EQ(ok2, ok1);
            EXPECT_EQ(m2, m1);
        }
        // The scratch copy comes back as it was.
        {
            CScratchVertices added(index.Scratch());
            POSITION (&at)[2] = added.added;
            PleatOpeningOnOutline(10, index.Scratch(), ring[0], ring[ring.size() / 2], at);
        }
        EXPECT_EQ(Points(index.Scratch()), ring);
    }
}

TEST(OutlineIndexTest, LineQueryOfTheTreeHoldsEveryMeetingSegment) {
    // Every segment not wholly beyond the margin on one side is reported.
    std::mt19937 rng(77);
    for (int round = 0; round < 200; ++round) {
        std::vector<CPoint> pts;
        const int n = 2 + static_cast<int>(rng() % 60);
        for (int i = 0; i < n; ++i) pts.emplace_back(static_cast<int>(rng() % 2000) - 1000, static_cast<int>(rng() % 2000) - 1000);
        const CSegmentBoxTree tree(pts.data(), n, 0, true);
        const double a = static_cast<double>(rng() % 200) - 100, b = static_cast<double>(rng() % 200) - 100;
        const double c = static_cast<double>(rng() % 20000) - 10000;
        const double margin = 4.0 * std::hypot(a, b);
        std::vector<int> hits;
        tree.QueryLine(a, b, c, margin, hits);
        EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end()));
        for (int i = 0; i < n; ++i) {
            const CPoint s = pts[static_cast<std::size_t>(i)], e = pts[static_cast<std::size_t>((i + 1) % n)];
            const double ds = a * s.x + b * s.y + c, de = a * e.x + b * e.y + c;
            const bool beyond = (ds > margin && de > margin) || (ds < -margin && de < -margin);
            if (!beyond) {
                EXPECT_TRUE(std::binary_search(hits.begin(), hits.end(), i)) << i;
            }
        }
    }
}
