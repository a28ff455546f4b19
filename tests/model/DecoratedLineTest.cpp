// Decorated design lines: every motif style along a straight line, the
// backward variant, the cut at the line's end and the plain fallbacks.
#include "ModelFixtures.h"
#include "model/elements/DecoratedLine.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kU = 100;  // units per mm

CPointList Straight(int length) {
    CPointList list;
    list.AddTail(CPoint(0, 0));
    list.AddTail(CPoint(length, 0));
    return list;
}

int MinY(const CPointList& l) {
    int v = 0;
    for (CPoint p : l) v = std::min(v, p.y);
    return v;
}
int MaxY(const CPointList& l) {
    int v = 0;
    for (CPoint p : l) v = std::max(v, p.y);
    return v;
}

TEST(DecoratedLine, ZigzagOfTenMotifsTwoMillimetresEitherSide) {
    CPointList out;
    BuildDecorationPolyline(DECO_ZIGZAG, 1, 400, 1000, kU, Straight(10000), &out);
    ASSERT_EQ(out.GetCount(), 41);  // ten motifs of five points sharing their ends
    EXPECT_EQ(out.GetHead(), CPoint(0, 0));
    EXPECT_EQ(out.GetTail(), CPoint(10000, 0));
    int k = 0;
    for (CPoint p : out) {
        const int inMotif = k % 4;
        if (inMotif == 0 || inMotif == 2) {
            EXPECT_EQ(p.y, 0) << k;
        }
        if (inMotif == 1) {
            EXPECT_EQ(p, CPoint(k / 4 * 1000 + 250, -200)) << k;
        }
        if (inMotif == 3) {
            EXPECT_EQ(p, CPoint(k / 4 * 1000 + 750, 200)) << k;
        }
        ++k;
    }
}

TEST(DecoratedLine, EveryStyleStaysWithinItsHeightAndRunsTheLine) {
    struct Case {
        const char* name;
        int style, variant;
        int minY, maxY;  // extent across the line for height 400, step 1000
    };
    const Case cases[] = {
        {"waves across", DECO_WAVES, 1, -200, 200},
        {"waves beside", DECO_WAVES, 2, -400, 0},
        {"zigzag beside", DECO_ZIGZAG, 2, -400, 0},
        {"square across", DECO_SQUARE, 1, -200, 200},
        {"square first half", DECO_SQUARE, 2, -400, 0},
        {"square second half", DECO_SQUARE, 3, -400, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPointList out;
        BuildDecorationPolyline(c.style, c.variant, 400, 1000, kU, Straight(10000), &out);
        ASSERT_GE(out.GetCount(), 20);
        EXPECT_LE(std::abs(out.GetHead().x), 1);
        EXPECT_LE(std::abs(out.GetTail().x - 10000), 1);
        EXPECT_NEAR(MinY(out), c.minY, 2);

        EXPECT_NEAR(MaxY(out), c.maxY, 2);
        for (CPoint p : out) {
            EXPECT_GE(p.x, -1);
            EXPECT_LE(p.x, 10001);
        }
    }
}

TEST(DecoratedLine, ArcsTouchEndToEndOrLeaveStraightPieces) {
    CPointList touching, apart, along;
    // Arcs of radius h stand on the line between straight pieces; the first
    // starts where the first step's middle less h lies.
    BuildDecorationPolyline(DECO_ARCS, 1, 400, 1000, kU, Straight(10000), &along);
    EXPECT_EQ(along.GetHead(), CPoint(100, 0));
    EXPECT_EQ(along.GetTail(), CPoint(9900, 0));
    EXPECT_NEAR(MinY(along), -400, 8);  // the apex lies between chord points
    EXPECT_EQ(MaxY(along), 0);
    // Height above half the step: half circles of radius s/2.
    BuildDecorationPolyline(DECO_ARCS, 1, 800, 1000, kU, Straight(3000), &touching);
    EXPECT_NEAR(MinY(touching), -500, 1);
    // Lower: radius h, straight pieces of the line between the arcs.
    BuildDecorationPolyline(DECO_ARCS, 1, 200, 1000, kU, Straight(3000), &apart);
    EXPECT_NEAR(MinY(apart), -200, 1);
    EXPECT_TRUE(apart.Find(CPoint(300, 0)) && apart.Find(CPoint(700, 0)) && apart.Find(CPoint(1300, 0)));
}

TEST(DecoratedLine, BackwardVariantRunsFromTheEndOnTheOtherSide) {
    CPointList forward, backward;
    BuildDecorationPolyline(DECO_ZIGZAG, 2, 400, 1000, kU, Straight(10000), &forward);
    BuildDecorationPolyline(DECO_ZIGZAG, 4, 400, 1000, kU, Straight(10000), &backward);
    EXPECT_EQ(backward.GetHead(), CPoint(10000, 0));
    EXPECT_EQ(backward.GetTail(), CPoint(0, 0));
    EXPECT_EQ(MinY(forward), -400);
    EXPECT_EQ(MaxY(backward), 400);
    EXPECT_EQ(MinY(backward), 0);
}

TEST(DecoratedLine, ShortRestIsCutAtTheLineEnd) {
    CPointList shortLine, rest, tiny;
    // Shorter than a step: one motif cut where the line ends.
    BuildDecorationPolyline(DECO_ZIGZAG, 1, 400, 1000, kU, Straight(600), &shortLine);
    EXPECT_EQ(shortLine.GetHead(), CPoint(0, 0));
    EXPECT_EQ(shortLine.GetTail().x, 600);
    EXPECT_EQ(shortLine.GetCount(), 4);  // start, peak, middle, cut point
    BuildDecorationPolyline(DECO_ZIGZAG, 1, 400, 1000, kU, Straight(2500), &rest);
    EXPECT_EQ(rest.GetTail().x, 2500);
    // A rest under 0.1 mm after the last full step gives no cut motif.
    BuildDecorationPolyline(DECO_ZIGZAG, 1, 400, 1000, kU, Straight(2005), &tiny);
    EXPECT_EQ(tiny.GetTail(), CPoint(2000, 0));
}

// The limit itself still decorates: one zigzag motif of four points a step.
TEST(DecoratedLine, MotifsUpToTheLimit) {
    CPointList out;
    BuildDecorationPolyline(DECO_ZIGZAG, 1, 40, 10, kU, Straight(static_cast<int>(kMaxDecorationMotifs) * 10), &out);
    EXPECT_EQ(out.GetCount(), static_cast<int>(kMaxDecorationMotifs) * 4 + 1);
}

TEST(DecoratedLine, UnusableValuesDrawThePlainLine) {
    struct Case {
        const char* name;
        int style, height, step;
        bool plainOut;
        CPointList line = Straight(5000);
    };
    const Case cases[] = {
        {"step below one unit", DECO_ZIGZAG, 400, 0, true},
        {"more motifs than the limit", DECO_WAVES, 400, 1, true, Straight(2600 * kU)},
        {"negative step", DECO_WAVES, 400, -10, true},
        {"zero height", DECO_ARCS, 0, 1000, true},
        {"negative height", DECO_SQUARE, -5, 1000, true},
        {"plain style", DECO_PLAIN, 400, 1000, false},
        {"unknown style", 3, 400, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPointList out;
        BuildDecorationPolyline(c.style, 1, c.height, c.step, kU, c.line, &out);
        if (c.plainOut) {
            EXPECT_EQ(out, c.line);
        } else {
            EXPECT_TRUE(out.IsEmpty());
        }
    }
}

class DecoratedDesignLine : public ModelTest {};

TEST_F(DecoratedDesignLine, LineBuildsItsDecorationPerSize) {
    CGStyle* style = MakeStyle({"g", "g"}, 0);
    CGDPPoint* a = AddGradedPoint(style, 0, 0, 0);
    CGDPPoint* b = AddGradedPoint(style, 10000, 1000, 0);
    auto* line = new CGDPLine(style, 0, 1);
    style->AddCtrlPoint(line);
    CGDCtrlPointList nodes;
    nodes.AddTail(Node(a, NODE_CORNER));
    nodes.AddTail(Node(b, NODE_CORNER));
    line->SetNodes(nodes);
    line->SetDecoration(DECO_ZIGZAG, 1, 400, 1000);
    CPointList deco;
    line->GetSizePolyline(1, &deco);
    EXPECT_EQ(deco.GetCount(), 45);  // eleven motifs in the 110 mm size
    line->SetDecoration(DECO_ZIGZAG, 1, 400, 0);
    line->GetSizePolyline(1, &deco);
    EXPECT_EQ(deco.GetCount(), 2);
    delete style;
}

}  // namespace
