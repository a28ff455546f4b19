// Notch placement on a straight-edged piece: groups by distance and by ratio,
// one-way groups, wrapping, dart openings, angles and the cut-line copies,
// corner notches, and the walks' limits on degenerate outlines.
#include "NotchFixtures.h"

#include <cmath>
#include <limits>

namespace {

class NotchPlacement : public NotchPieceTest {};

TEST_F(NotchPlacement, GroupsAlongTheCurve) {
    struct Case {
        const char* name;
        int pointA;  // control point index
        int pointB;
        int mode;
        double value;  // distance (units) or ratio
        int count, spacing, oneWay;
        const char* bases;
    };
    const Case cases[] = {
        {"centred group at 6/10/14 mm", 2, -1, NOTCH_BY_DISTANCE, 1000, 3, 400, 0, "2600,0 3000,0 3400,0"},
        {"one-way 10/14/18 mm", 2, -1, NOTCH_BY_DISTANCE, 1000, 3, 400, 1, "3000,0 3400,0 3800,0"},
        {"one-way backwards -10/-14/-18 mm", 2, -1, NOTCH_BY_DISTANCE, -1000, 3, 400, 1, "1000,0 600,0 200,0"},
        {"one-way at 0 with spacing -4 mm", 2, -1, NOTCH_BY_DISTANCE, 0, 3, -400, 1, "2000,0 1600,0 1200,0"},
        {"centred at 2 mm: -2/2/6 mm", 2, -1, NOTCH_BY_DISTANCE, 200, 3, 400, 0, "1800,0 2200,0 2600,0"},
        {"centred before A", 2, -1, NOTCH_BY_DISTANCE, -1000, 3, 400, 0, "1400,0 1000,0 600,0"},
        {"at A", 2, -1, NOTCH_BY_DISTANCE, 0, 1, 0, 0, "2000,0"},
        {"-20 mm wraps past the first point", 1, -1, NOTCH_BY_DISTANCE, -2000, 1, 0, 0, "0,1000"},
        {"whole laps drop out", 1, -1, NOTCH_BY_DISTANCE, 1000 + 3 * 30000, 1, 0, 0, "2000,0"},
        {"ratio 0.5", 2, 3, NOTCH_BY_RATIO, 0.5, 1, 0, 0, "6000,0"},
        {"ratio -0.25", 2, 3, NOTCH_BY_RATIO, -0.25, 1, 0, 0, "8000,0"},
        {"ratio 0.5, centred pair", 2, 3, NOTCH_BY_RATIO, 0.5, 2, 400, 0, "5800,0 6200,0"},
        {"ratio 0.5, one-way pair", 2, 3, NOTCH_BY_RATIO, 0.5, 2, 400, 1, "6000,0 6400,0"},
        {"ratio -0.25, one-way pair", 2, 3, NOTCH_BY_RATIO, -0.25, 2, 400, 1, "7600,0 8000,0"},
        {"ratio from A round to A", 0, 0, NOTCH_BY_RATIO, 0.5, 1, 0, 0, "10000,5000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        CGBorder* border = AddRectangle();
        auto* notch = AddNotch(new CGNotch(m_piece));
        CGDPPoint* a = PointOf(border, c.pointA);
        if (c.mode == NOTCH_BY_DISTANCE)
            notch->SetByUniformDistance(border, a, static_cast<int>(c.value), c.count, c.spacing, c.oneWay);
        else
            notch->SetByUniformPosition(border, a, PointOf(border, c.pointB), c.value, c.count, c.spacing, c.oneWay);
        EXPECT_EQ(PointsText(Bases(notch, 1)), c.bases);
    }
}

// Typed points leave a dart opening out of the length; the plain polyline
// counts it.
TEST_F(NotchPlacement, DartOpeningsAreStepped) {
    for (const bool onPolyline : {false, true}) {
        SCOPED_TRACE(onPolyline);
        SetUp();
        CGBorder* border = AddBorder({{0, 0},
                                      {2000, 0, CPT_STRAIGHT},
                                      {4000, 0, CPT_OPENING_FIRST},
                                      {5000, 0, CPT_OPENING_SECOND},
                                      {10000, 0},
                                      {10000, 5000},
                                      {0, 5000}});
        auto* notch = AddNotch(new CGNotch(m_piece, border, PointOf(border, 1), 3000, 1, 0));
        if (onPolyline) notch->SetPolylinePlacement();
        EXPECT_EQ(PointsText(Bases(notch, 0)), onPolyline ? "5000,0" : "6000,0");
        EXPECT_EQ(notch->LocateOnCurve(0), CPoint(onPolyline ? 5000 : 6000, 0));
        // Walking back across the opening skips it too.
        notch->SetByUniformDistance(border, PointOf(border, 4), -5500, 1, 0, 0);
        EXPECT_EQ(PointsText(Bases(notch, 0)), onPolyline ? "4500,0" : "3500,0");
    }
}

// The default notch stands square to the line, into the piece; the cut-line
// copy is carried out to the seam outline. At 180 degrees the notch points
// out and the copy is found along its own direction.
TEST_F(NotchPlacement, AnglesAndCutLineCopies) {
    struct Case {
        double angle;
        const char* tips;
        const char* cutBases;
        const char* cutTips;
    };
    const Case cases[] = {
        {0.0, "3000,500", "3000,-1000", "3000,-500"},
        {180.0, "3000,-500", "3000,-1000", "3000,-1500"},
        {-180.0, "3000,-500", "3000,-1000", "3000,-1500"},
        {540.0, "3000,-500", "3000,-1000", "3000,-1500"},
        // Square to itself: the copy is where the line through the notch
        // leaves the cut line, on its far side.
        {90.0, "2500,0", "11000,0", "10500,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        SetUp();
        CGBorder* border = AddRectangle();
        auto* notch = AddNotch(new CGNotch(m_piece, border, PointOf(border, 2), 1000, 1, 0), NOTCH_I, 500, 300,
                               c.angle);
        EXPECT_EQ(PointsText(Bases(notch, 1, false, true)), c.tips);
        EXPECT_EQ(PointsText(Bases(notch, 1, true)), c.cutBases);
        EXPECT_EQ(PointsText(Bases(notch, 1, true, true)), c.cutTips);
    }
    // Without seam allowance the copy lies on the notch itself.
    CGBorder* plain = AddRectangle(0);
    auto* notch = AddNotch(new CGNotch(m_piece, plain, PointOf(plain, 2), 1000, 1, 0));
    EXPECT_EQ(PointsText(Bases(notch, 1, true)), "3000,0");
}

// A notch point becomes a vertex of the outline the rest of the group is
// placed on: the notch 1 mm past a corner takes its bisector from the notch
// 0.8 mm before it, not from the far end of the edge.
TEST_F(NotchPlacement, LaterNotchesOfAGroupMeasureFromTheEarlierOnes) {
    CGBorder* border = AddRectangle();
    auto* notch = AddNotch(new CGNotch(m_piece));
    notch->SetByUniformDistance(border, PointOf(border, 2), 7920, 2, 180, 1);
    EXPECT_EQ(PointsText(Bases(notch, 1)), "9920,0 10000,100");
    // The second notch's tip halves the angle between the edge it lies on
    // and the way back to the first notch: from (10000, 100) towards
    // (10000, 5000) and (9920, 0), 5 mm long.
    EXPECT_EQ(PointsText(Bases(notch, 1, false, true)), "9569,356 9528,266");
}

// The six points: a 5 mm notch 3.5 mm wide square to a horizontal edge.
TEST_F(NotchPlacement, RecordCorners) {
    CGBorder* border = AddRectangle();
    auto* notch = AddNotch(new CGNotch(m_piece, border, PointOf(border, 2), 1000, 1, 0), NOTCH_T, 500, 350);
    CGNotchGeometryList list;
    notch->GetGeometry(1, &list);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetHead(), CGNotchGeometry(3000, 0, 3000, 500, 2825, 0, 3175, 0, 3175, 500, 2825, 500));
    EXPECT_EQ(notch->GetBounds(1), CRect(2825, -1000, 3176, 501));
}

// Corner notches follow one edge from the corner; their cut-line copy is
// found from the seam allowance's corner type at the point.
TEST_F(NotchPlacement, CornerNotches) {
    struct Case {
        const char* name;
        int backEdge;
        int cornerType;
        int extension;
        const char* net;  // base tip
        const char* cut;
    };
    const Case cases[] = {
        {"leaving edge, type 1", 0, 1, 0, "10000,0 10000,500", "10000,-1000 10000,-500"},
        {"arriving edge, type 1", 1, 1, 0, "10000,0 9500,0", "11000,0 10500,0"},
        {"type 13 without extension", 0, 13, 0, "10000,0 10000,500", ""},
        {"unknown corner type", 0, 14, 0, "10000,0 10000,500", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        CGBorder* border = AddBorder({{0, 0}, {10000, 0}, {10000, 5000}, {0, 5000}}, 1000, c.cornerType, c.extension);
        auto* notch = AddNotch(new CGNotch(m_piece, border, c.backEdge, PointOf(border, 1)));
        std::vector<CPoint> net = Bases(notch, 1), netTips = Bases(notch, 1, false, true);
        std::vector<CPoint> cut = Bases(notch, 1, true), cutTips = Bases(notch, 1, true, true);
        net.insert(net.end(), netTips.begin(), netTips.end());
        cut.insert(cut.end(), cutTips.begin(), cutTips.end());
        EXPECT_EQ(PointsText(net), c.net);
        EXPECT_EQ(PointsText(cut), c.cut);
    }
}

// A walk that cannot make progress ends after one lap with no notch; values
// the walk cannot use are kept but place nothing.
TEST_F(NotchPlacement, DegenerateInputsPlaceNothing) {
    struct Case {
        const char* name;
        std::vector<CBorderPoint> points;
        int distance;
        int count;
        double angle;
        int expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"all points on one spot", {{500, 500}, {500, 500}, {500, 500}}, 1000, 1, 0.0, 0},
        {"all points on one spot, at A", {{500, 500}, {500, 500}, {500, 500}}, 0, 1, 0.0, 0},
        {"huge distance", {{0, 0}, {10000, 0}, {10000, 5000}}, std::numeric_limits<int>::max(), 1, 0.0, 1},
        {"NaN angle", {{0, 0}, {10000, 0}, {10000, 5000}}, 1000, 1, nan, 0},
        {"infinite angle", {{0, 0}, {10000, 0}, {10000, 5000}}, 1000, 1, inf, 0},
        {"count 0", {{0, 0}, {10000, 0}, {10000, 5000}}, 1000, 0, 0.0, 0},
        {"count at the limit", {{0, 0}, {10000, 0}, {10000, 5000}}, 1000, kMaxNotchCount, 0.0, kMaxNotchCount},
        {"count beyond the limit", {{0, 0}, {10000, 0}, {10000, 5000}}, 1000, kMaxNotchCount + 1, 0.0, 0},
        {"outline shorter than the tip's reach", {{0, 0}, {50, 0}, {50, 10}}, 10, 1, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        CGBorder* border = AddBorder(c.points);
        auto* notch = AddNotch(new CGNotch(m_piece, border, PointOf(border, 0), c.distance, c.count, 10), NOTCH_I,
                               500, 300, c.angle);
        EXPECT_EQ(Bases(notch, 0).size(), static_cast<std::size_t>(c.expected));
        CNotchPlacement p;
        notch->GetPlacement(&p);
        EXPECT_EQ(p.count, c.count) << "the value is kept";
    }
    // A corner notch whose point is off the outline has no edge to follow.
    CGBorder* border = AddBorder({{0, 0}, {10000, 0}, {10000, 5000}});
    CGDPPoint* off = AddPiecePoint(m_piece, 3000, 3000);
    auto* corner = AddNotch(new CGNotch(m_piece, border, 0, off));
    EXPECT_TRUE(Bases(corner, 0).empty());
    // No curve, no point A: nothing, and nothing breaks.
    auto* loose = AddNotch(new CGNotch(m_piece));
    EXPECT_TRUE(Bases(loose, 0).empty());
    EXPECT_EQ(loose->LocateOnCurve(0), CPoint());
}

// Each size walks its own distance on its own outline.
TEST_F(NotchPlacement, EverySizeHasItsOwnPlace) {
    CGBorder* border = AddRectangle();
    // The far corner grows 10 mm a size.
    PointOf(border, 3)->SetPos(0, 9000, 0);
    PointOf(border, 3)->SetPos(2, 11000, 0);
    border->SetModified(-1);
    auto* notch = AddNotch(new CGNotch(m_piece));
    notch->SetByPosition(border, PointOf(border, 2), PointOf(border, 3), {0.5, 0.5, 0.25}, 1, 0, 0);
    EXPECT_EQ(PointsText(Bases(notch, 0)), "5500,0");
    EXPECT_EQ(PointsText(Bases(notch, 1)), "6000,0");
    EXPECT_EQ(PointsText(Bases(notch, 2)), "4250,0");
    EXPECT_EQ(notch->LocateOnCurve(2), CPoint(4250, 0));
    // Moving point B marks the notch changed through the piece.
    notch->GetBounds(0);
    PointOf(border, 3)->SetPos(0, 12000, 0);
    m_piece->UpdateCtrlPointInSize(0, PointOf(border, 3));
    EXPECT_EQ(PointsText(Bases(notch, 0)), "7000,0");
}

}  // namespace
