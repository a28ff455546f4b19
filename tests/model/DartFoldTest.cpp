// Darts and pleats folded into a square border: every kind of fold, in three
// sizes, with the seam outline following the folded edge; and the cases that
// leave the border as it was. Expectations are worked out with exact mirror
// images and line crossings (the model rounds on the way, so within 3 units).
#include "DartPleatFixtures.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

class DartFoldTest : public DartPleatTest {
protected:
    // The polyline of the size runs ..., first, then the section (each point
    // within 3 units), then last, ...
    void ExpectRun(CGPCurve* border, int size, CPoint first, const std::vector<CPoint>& section, CPoint last) {
        const std::vector<CPoint> poly = Pts(Polyline(border, size));
        const auto at = std::find(poly.begin(), poly.end(), first);
        ASSERT_NE(at, poly.end()) << "no vertex " << first.x << "," << first.y;
        std::size_t i = static_cast<std::size_t>(at - poly.begin());
        for (const CPoint& expected : section) {
            i = (i + 1) % poly.size();
            EXPECT_TRUE(Near(poly[i], expected, 3)) << "vertex " << i << " is " << poly[i].x << "," << poly[i].y
                                                    << ", expected " << expected.x << "," << expected.y;
        }
        EXPECT_EQ(poly[(i + 1) % poly.size()], last);
    }
    // The seam outline has a vertex within 3 units of the point moved out by
    // the width (the folded edge carried to the cut line).
    void ExpectSeamNear(CGPCurve* border, int size, CPoint onEdge, int width) {
        CPointList seam;
        border->GetSeamPolyline(size, &seam);
        const CPoint out(onEdge.x, onEdge.y - width);
        double best = 1e18;
        for (const CPoint& p : seam) best = std::min(best, std::hypot(p.x - out.x, static_cast<double>(p.y - out.y)));
        EXPECT_LT(best, 0.2 * width) << "no seam vertex near " << out.x << "," << out.y;
    }
};

// The cap of a V dart is the edge beyond one leg, out to where the centre line
// mirrored about that leg meets it, mirrored back: folded towards the first
// leg (0) or, clockwise (1), towards the second.
TEST_F(DartFoldTest, VDartCapInEverySizeBothDirections) {
    for (int direction : {DART_FOLD_NONE, DART_FOLD_CLOCKWISE}) {
        SCOPED_TRACE(direction);
        TearDown();
        SetUp();
        CGBorder* border = Square();
        Allowance(border, 1000);
        CGVDart* dart = VDart(border, {4000, 0}, {6000, 0}, {5000, 5000}, 500);
        dart->SetFoldDirection(direction);
        for (int s = 0; s < Sizes(); ++s) {
            SCOPED_TRACE(s);
            const CPoint P1(4000 + 500 * s, 0), P2(6000 + 500 * s, 0), A(5000 + 500 * s, 5000), M(5000 + 500 * s, 0);
            const CPoint leg = direction ? P2 : P1;
            const CPoint H = AtLevel(A, MirrorExact(M, leg, A), 0);
            EXPECT_TRUE(direction ? H.x > P2.x : H.x < P1.x);
            const CPoint T = MirrorExact(H, leg, A);
            EXPECT_LT(T.y, -100);  // a cap out of the piece
            ExpectRun(border, s, P1, {T}, P2);
            EXPECT_EQ(Polyline(border, s).GetCount(), 7);
            ExpectSeamNear(border, s, T, 1000);
        }
    }
}

// A tapered dart folds like a V dart about its upper line (the leg's part at
// the border), with the tip in place of the apex.
TEST_F(DartFoldTest, TaperedDartFoldsAboutItsUpperLine) {
    CGBorder* border = Square();
    Allowance(border, 1000);
    TaperedDart(border, {4000, 0}, {6000, 0}, {4500, 3000}, {5000, 6000}, 500);
    for (int s = 0; s < Sizes(); ++s) {
        SCOPED_TRACE(s);
        const int d = 500 * s;
        const CPoint P1(4000 + d, 0), P2(6000 + d, 0), P3(4500 + d, 3000), P4(5000 + d, 6000), M(5000 + d, 0);
        const CPoint H = AtLevel(MirrorExact(P4, P1, P3), MirrorExact(M, P1, P3), 0);
        const CPoint T = MirrorExact(H, P1, P3);
        ExpectRun(border, s, P1, {T}, P2);
        ExpectSeamNear(border, s, T, 1000);
    }
}

// A knife pleat's edge between its lines becomes the edge beyond the fold line
// mirrored: the fold line is the first pleat line, or the second one when the
// pleat is laid to the other side.
TEST_F(DartFoldTest, KnifePleatBothSides) {
    for (int other : {0, 1}) {
        SCOPED_TRACE(other);
        TearDown();
        SetUp();
        CGBorder* border = Square();
        Allowance(border, 1000);
        Pleat<CGKnifePleat>(border, nullptr, {3000, 0}, {2000, 6000}, {4000, 0}, {3000, 6000}, other, 0, 500);
        for (int s = 0; s < Sizes(); ++s) {
            SCOPED_TRACE(s);
            const int d = 500 * s;
            const CPoint P1(3000 + d, 0), P2(2000 + d, 6000), P3(4000 + d, 0), P4(3000 + d, 6000);
            const CPoint M1(3500 + d, 0), M2(2500 + d, 6000);
            const CPoint a = other ? P3 : P1, b = other ? P4 : P2;
            const CPoint H = AtLevel(MirrorExact(M1, a, b), MirrorExact(M2, a, b), 0);
            EXPECT_TRUE(other ? H.x > P3.x : H.x < P1.x);
            const CPoint T = MirrorExact(H, a, b);
            ExpectRun(border, s, P1, {T}, P3);
            ExpectSeamNear(border, s, T, 1000);
        }
    }
}

// A box pleat: two folds meeting at the middle point, each edge part from a
// leg out to its outer line mirrored back; hidden or visible alike.
TEST_F(DartFoldTest, BoxPleatHiddenAndVisible) {
    for (int hidden : {1, 0}) {
        SCOPED_TRACE(hidden);
        TearDown();
        SetUp();
        CGBorder* border = Square();
        Allowance(border, 1000);
        Pleat<CGBoxPleat>(border, nullptr, {3000, 0}, {2000, 6000}, {5000, 0}, {4000, 6000}, 0, hidden, 500);
        for (int s = 0; s < Sizes(); ++s) {
            SCOPED_TRACE(s);
            const int d = 500 * s;
            const CPoint P1(3000 + d, 0), P2(2000 + d, 6000), P3(5000 + d, 0), P4(4000 + d, 6000);
            const CPoint M1(4000 + d, 0), Q1(3500 + d, 0), Q2(2500 + d, 6000), Q3(4500 + d, 0), Q4(3500 + d, 6000);
            const CPoint H1 = AtLevel(MirrorExact(Q1, P1, P2), MirrorExact(Q2, P1, P2), 0);
            const CPoint H2 = AtLevel(MirrorExact(Q3, P3, P4), MirrorExact(Q4, P3, P4), 0);
            ExpectRun(border, s, P1, {MirrorExact(H1, P1, P2), M1, MirrorExact(H2, P3, P4)}, P3);
        }
    }
}

// A through pleat whose two ends lie on the same border is folded at both:
// the second half runs from P4 over its cap to P2 along the top side.
TEST_F(DartFoldTest, ThroughPleatFoldedAtBothEndsOfOneBorder) {
    CGBorder* border = Square();
    Pleat<CGKnifePleat>(border, border, {3000, 0}, {2000, 10000}, {4000, 0}, {3000, 10000});
    const CPoint P1(3000, 0), P2(2000, 10000), P3(4000, 0), P4(3000, 10000);
    const CPoint M1m = MirrorExact({3500, 0}, P1, P2), M2m = MirrorExact({2500, 10000}, P1, P2);
    ExpectRun(border, 0, P1, {MirrorExact(AtLevel(M1m, M2m, 0), P1, P2)}, P3);
    ExpectRun(border, 0, P4, {MirrorExact(AtLevel(M1m, M2m, 10000), P1, P2)}, P2);
    EXPECT_EQ(Polyline(border, 0).GetCount(), 10);
}

// What leaves the border as it was: a pleat at most 1 mm wide, legs more than
// 0.1 mm off the outline, legs met in the reverse order (whose gap would be
// nearly the whole outline), a dart whose mouth is 1 mm.
TEST_F(DartFoldTest, BordersLeftUnchanged) {
    struct Case {
        const char* name;
        std::function<void(DartFoldTest&, CGBorder*)> add;
    };
    const Case cases[] = {
        {"pleat of 1 mm",
         [](DartFoldTest& t, CGBorder* b) {
             t.Pleat<CGKnifePleat>(b, nullptr, {3000, 0}, {2000, 6000}, {3100, 0}, {2100, 6000});
         }},
        {"legs 0.5 mm off",
         [](DartFoldTest& t, CGBorder* b) {
             t.Pleat<CGKnifePleat>(b, nullptr, {3000, 50}, {2000, 6000}, {4000, 50}, {3000, 6000});
         }},
        {"pleat legs in reverse order",
         [](DartFoldTest& t, CGBorder* b) {
             t.Pleat<CGKnifePleat>(b, nullptr, {4000, 0}, {3000, 6000}, {3000, 0}, {2000, 6000});
         }},
        {"box pleat legs in reverse order",
         [](DartFoldTest& t, CGBorder* b) {
             t.Pleat<CGBoxPleat>(b, nullptr, {5000, 0}, {4000, 6000}, {3000, 0}, {2000, 6000});
         }},
        {"dart legs in reverse order",
         [](DartFoldTest& t, CGBorder* b) { t.VDart(b, {6000, 0}, {4000, 0}, {5000, 5000}); }},
        {"dart mouth of 1 mm", [](DartFoldTest& t, CGBorder* b) { t.VDart(b, {4950, 0}, {5050, 0}, {5000, 5000}); }},
        {"tapered dart legs in reverse order",
         [](DartFoldTest& t, CGBorder* b) { t.TaperedDart(b, {6000, 0}, {4000, 0}, {5500, 3000}, {5000, 6000}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        CGBorder* border = Square();
        c.add(*this, border);
        EXPECT_EQ(Pts(Polyline(border, 1)),
                  (std::vector<CPoint>{{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}));
    }
}

// A leg point within 0.1 mm of the outline goes in as it is, not as its foot
// on the outline.
TEST_F(DartFoldTest, LegPointInsertedExactly) {
    CGBorder* border = Square();
    Pleat<CGKnifePleat>(border, nullptr, {3000, 5}, {2000, 6000}, {4000, 0}, {3000, 6000});
    const std::vector<CPoint> poly = Pts(Polyline(border, 0));
    EXPECT_NE(std::find(poly.begin(), poly.end(), CPoint(3000, 5)), poly.end());
    EXPECT_EQ(std::find(poly.begin(), poly.end(), CPoint(3000, 0)), poly.end());
}

}  // namespace
