// The view transform and the piece placement: rounding of halves, negative
// coordinates, the clamping at the int limits, round trips and equality.
#include "geometry/Placement.h"
#include "geometry/ViewTransform.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

constexpr int kMax = INT_MAX;
constexpr int kMin = INT_MIN;
// What RoundClamp gives for values past the int range.
constexpr int kHigh = 2147483646;
constexpr int kLow = -2147483647;

TEST(ViewTransformTest, MapsBothWaysWithTheRoundingOfTheView) {
    struct Case {
        const char* name;
        double scale;
        CPoint origin;
        CPoint model;
        CPoint screen;  // model to screen
        CPoint back;    // that screen point to the model again
    };
    const Case cases[] = {
        {"one unit a pixel, negative origin", 1.0, {-500, 300}, {-700, 100}, {-200, -200}, {-700, 100}},
        {"half pixels round away from zero", 2.0, {0, 0}, {3, 5}, {2, 3}, {4, 6}},
        {"negative half pixels round away from zero", 2.0, {0, 0}, {-3, -5}, {-2, -3}, {-4, -6}},
        {"zoomed in past one unit a pixel", 0.5, {10, -10}, {11, -12}, {2, -4}, {11, -12}},
        {"a model point between pixels comes back to the pixel's", 4.0, {100, 100}, {105, 91}, {1, -2}, {104, 92}},
        {"far points clamp instead of wrapping", 0.5, {0, 0}, {kMax, kMin}, {kHigh, kLow}, {1073741823, -1073741824}},
        {"far origins clamp too", 1.0, {kMin, kMax}, {kMax, kMin}, {kHigh, kLow}, {-2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CViewTransform view(c.scale, c.origin);
        EXPECT_EQ(view.ModelToScreen(c.model), c.screen);
        EXPECT_EQ(view.ScreenToModel(c.screen), c.back);
        // The forms in doubles give the same at whole points.
        EXPECT_EQ(view.ModelToScreen(CDPoint(c.model.x, c.model.y)), c.screen);
        EXPECT_EQ(view.ScreenToModel(CDPoint(c.screen.x, c.screen.y)), c.back);
    }
    // The screen point times the scale is rounded before the origin is added.
    EXPECT_EQ(CViewTransform(2.5, {0, 0}).ScreenToModel(CPoint(3, -3)), CPoint(8, -8));
    EXPECT_EQ(CViewTransform(2.0, {1, 1}).ScreenToModel(CDPoint(0.25, -0.25)), CPoint(2, 0));
    // Model points in doubles are rounded once, after the division.
    EXPECT_EQ(CViewTransform(0.5, {500, 300}).ModelToScreen(CDPoint(501.5, 299.75)), CPoint(3, -1));
}

TEST(ViewTransformTest, PlacedPointsTurnFirstAndComeBackTurnedBack) {
    struct Case {
        const char* name;
        CPlacement placement;
        CViewTransform view;
        CPoint piece;
        CPoint turned;  // about the centre, rounded
        CPoint screen;  // the turned point through the view
    };
    const double rootHalf = std::sqrt(0.5);  // sine and cosine of an eighth turn
    const Case cases[] = {
        {"quarter turn about a centre", CPlacement({}, {100, 0}, 1.0, 0.0), CViewTransform(2.0, {0, 0}), {110, 0},
         {100, 10}, {50, 5}},
        {"half turn about a negative centre", CPlacement({}, {-10, -20}, 0.0, -1.0), CViewTransform(1.0, {-50, 0}),
         {0, 0}, {-20, -40}, {30, -40}},
        {"the turned point rounds before the view maps it", CPlacement({}, {0, 0}, rootHalf, rootHalf),
         CViewTransform(1.0, {0, 0}), {1, 0}, {1, 1}, {1, 1}},
        {"a turned half pixel rounds away from zero", CPlacement({}, {0, 0}, 1.0, 0.0), CViewTransform(2.0, {0, 0}),
         {3, 0}, {0, 3}, {0, 2}},
        {"the offset plays no part on the screen", CPlacement({500, 500}, {0, 0}, -1.0, 0.0),
         CViewTransform(1.0, {0, 0}), {0, 7}, {7, 0}, {7, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.placement.Turn(c.piece), c.turned);
        EXPECT_EQ(c.view.ModelToScreen(c.piece, c.placement), c.screen);
        EXPECT_EQ(c.view.ModelToScreenD(c.piece, c.placement), c.view.ModelToScreenD(c.turned));
        EXPECT_EQ(c.view.ModelToScreen(CPointList{c.piece, c.piece}, c.placement),
                  (CPointList{c.screen, c.screen}));
    }
    // Quarter turns at one unit a pixel lose nothing on the way back.
    for (const Case& c : {cases[0], cases[1]}) {
        SCOPED_TRACE(c.name);
        const CViewTransform unit(1.0, c.view.Origin());
        EXPECT_EQ(unit.ScreenToModel(unit.ModelToScreen(c.piece, c.placement), c.placement), c.piece);
        EXPECT_EQ(unit.ScreenToModel(CPointList{unit.ModelToScreen(c.piece, c.placement)}, c.placement),
                  CPointList{c.piece});
    }
    // Back from the screen the point is mapped unrounded, then turned back and
    // rounded once: (0.4, 0.4) rounded first would be the origin.
    const CPlacement eighth({}, {0, 0}, rootHalf, rootHalf);
    EXPECT_EQ(CViewTransform(1.0, {0, 0}).ScreenToModel(CDPoint(0.4, 0.4), eighth), CPoint(1, 0));
}

TEST(PlacementTest, ApplyTakesTheOffsetAwayAndInvertGivesItBack) {
    struct Case {
        const char* name;
        CPlacement placement;
        CPoint piece;
        CPoint placed;
    };
    const Case cases[] = {
        {"no turn", CPlacement({300, -200}, {50, 60}, 0.0, 1.0), {10, 10}, {-290, 210}},
        {"quarter turn", CPlacement({-40, 25}, {0, 0}, 1.0, 0.0), {10, 0}, {40, -15}},
        {"half turn about a centre", CPlacement({1, 1}, {5, 5}, 0.0, -1.0), {0, 0}, {9, 9}},
        {"three quarters, negative coordinates", CPlacement({-7, -7}, {-3, -3}, -1.0, 0.0), {-3, -13}, {-6, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.placement.Apply(c.piece), c.placed);
        EXPECT_EQ(c.placement.Invert(c.placed), c.piece);
        EXPECT_EQ(c.placement.Apply(CPointList{c.piece, c.piece}), (CPointList{c.placed, c.placed}));
        // Inverse turns the other way about the same centre, so the two undo each other.
        EXPECT_EQ(c.placement.Inverse().Turn(c.placement.Turn(c.piece)), c.piece);
    }
    // Sums past the int range clamp.
    EXPECT_EQ(CPlacement({kMin, kMax}, {0, 0}, 0.0, 1.0).Apply(CPoint(kMax, kMin)), CPoint(kHigh, kLow));
    EXPECT_EQ(CPlacement({kMax, kMin}, {0, 0}, 0.0, 1.0).Invert(CPoint(10, -10)), CPoint(kHigh, kLow));
    // Invert turns back in doubles and rounds once: a placed point between units.
    EXPECT_EQ(CPlacement({0, 0}, {0, 0}, 1.0, 0.0).InvertD(0.4, -2.6), CPoint(-3, 0));
    // Unrounded, any turn comes back to the piece point, and Apply is ApplyD rounded
    // when the turn itself lands on whole units.
    const CPlacement slanted = CPlacement::FromAngle({-250, 75}, {40, -30}, 0.3);
    for (const CPoint p : {CPoint(0, 0), CPoint(-1234, 987), CPoint(50001, -3)}) {
        SCOPED_TRACE(p.x);
        const CDPoint placed = slanted.ApplyD(p);
        EXPECT_EQ(slanted.InvertD(placed.x, placed.y), p);
    }
    const CDPoint quarter = CPlacement({-40, 25}, {0, 0}, 1.0, 0.0).ApplyD(CPoint(10, 0));
    EXPECT_EQ(quarter, CDPoint(40.0, -15.0));
}

TEST(PlacementTest, ValuesCompareByEveryPart) {
    const CViewTransform view(2.5, {-10, 20});
    struct ViewCase {
        const char* name;
        CViewTransform other;
        bool equal;
    };
    const ViewCase views[] = {
        {"same", CViewTransform(2.5, {-10, 20}), true},
        {"other scale", CViewTransform(2.0, {-10, 20}), false},
        {"other origin x", CViewTransform(2.5, {10, 20}), false},
        {"other origin y", CViewTransform(2.5, {-10, -20}), false},
    };
    for (const ViewCase& c : views) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(view == c.other, c.equal);
        EXPECT_EQ(view != c.other, !c.equal);
    }
    EXPECT_EQ(CViewTransform(), CViewTransform(1.0, {0, 0}));

    const CPlacement placement({1, 2}, {3, 4}, 0.5, std::sqrt(0.75));
    struct PlacementCase {
        const char* name;
        CPlacement other;
        bool equal;
    };
    const PlacementCase placements[] = {
        {"same", CPlacement({1, 2}, {3, 4}, 0.5, std::sqrt(0.75)), true},
        {"other offset", CPlacement({1, 3}, {3, 4}, 0.5, std::sqrt(0.75)), false},
        {"other centre", CPlacement({1, 2}, {4, 4}, 0.5, std::sqrt(0.75)), false},
        {"other sine", CPlacement({1, 2}, {3, 4}, -0.5, std::sqrt(0.75)), false},
        {"other cosine", CPlacement({1, 2}, {3, 4}, 0.5, -std::sqrt(0.75)), false},
        {"the offset moved", placement.WithOffset({0, 0}), false},
        {"turned back twice", placement.Inverse().Inverse(), true},
    };
    for (const PlacementCase& c : placements) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(placement == c.other, c.equal);
        EXPECT_EQ(placement != c.other, !c.equal);
    }
    // No angle is no turn.
    EXPECT_EQ(CPlacement::FromAngle({}, {}, 0.0), CPlacement());
    EXPECT_EQ(CPlacement({}, {}, -0.0, 1.0), CPlacement());  // the same turn
}

}  // namespace
