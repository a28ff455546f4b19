// The designed-pleat spread on a drafted skirt panel (a 400 mm waist over a
// 500 mm hem 600 mm below, three spread lines between them, operation lines
// and a point): the layout (fold lines chained from the fixed side, spread
// lines fitted and sorted, strips), the operation elements handed to the
// strips, every cut opened, the knife and box pleats, the pleat line length
// and the slant strokes.
#include "DraftFixture.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "tools/pleats/PleatSpread.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace pleatspread {

using namespace designpleat;

constexpr int kU = 100;  // units per mm

CPointList Poly(std::initializer_list<CPoint> points) { return CPointList(points); }

std::vector<CPoint> Points(const CPointList& list) {
    std::vector<CPoint> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos));
    return out;
}

double Dist(CPoint a, CPoint b) {
    double d = 0.0;
    PointDistanceEx(a, b, d);
    return d;
}

// Distance of p from the line through a and b.
double OffLine(CPoint p, CPoint a, CPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return std::abs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::hypot(dx, dy);
}

class PleatSpread : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        m_waist = Line({Point({0, 0}), Point({20000, 0}), Point({40000, 0})});
        m_hem = Line({Point({-5000, 60000}), Point({45000, 60000})});
        for (auto [top, bottom] : {std::pair{10000, 7500}, std::pair{20000, 20000}, std::pair{30000, 32500}})
            m_spread.push_back(Line({Point({top, 0}), Point({bottom, 60000})}));
        m_upper = Edge(m_waist);
        m_lower = Edge(m_hem);
    }
    CPointList Edge(CGDPLine* line) {
        CPointList out;
        line->BuildSizePolyline(1, &out);
        return out;
    }
    CLineRef Fold(CGDPLine* line, CPoint fixedEnd) {
        CLineRef ref;
        ref.m_pLine = line;
        ref.m_Polyline = CPointList{fixedEnd};
        return ref;
    }
    std::vector<CDesignPleatStrip> SpreadStrips() {
        return MakeStripsFromSpreadLines(1, m_spread, m_upper, m_lower, kU);
    }
    CGDPLine* m_waist = nullptr;
    CGDPLine* m_hem = nullptr;
    std::vector<CGDPLine*> m_spread;
    CPointList m_upper, m_lower;
};

// Without spread lines the region is cut once where each edge reaches half
// its length; a count of 0 or below acts as 1. The edges passed are consumed.
TEST_F(PleatSpread, EqualStripsWithoutSpreadLines) {
    for (int count : {1, 0, -3}) {
        SCOPED_TRACE(count);
        CPointList upper = m_upper, lower = m_lower;
        const std::vector<CDesignPleatStrip> strips = MakeStrips(count, upper, lower, kU);
        ASSERT_EQ(strips.size(), 2u);
        EXPECT_EQ(Points(strips[0].m_CutLine.m_Polyline), (std::vector<CPoint>{{20000, 0}, {20000, 60000}}));
        EXPECT_EQ(strips[0].m_CutLine.m_pLine, nullptr);
        EXPECT_EQ(Points(strips[0].m_UpperPart.m_Polyline), (std::vector<CPoint>{{0, 0}, {20000, 0}}));
        EXPECT_EQ(Points(strips[1].m_LowerPart.m_Polyline), (std::vector<CPoint>{{20000, 60000}, {45000, 60000}}));
        EXPECT_TRUE(strips[1].m_CutLine.m_Polyline.IsEmpty());
        EXPECT_EQ(Points(upper), Points(strips[1].m_UpperPart.m_Polyline));
    }
    CPointList upper = m_upper, lower = m_lower;
    const std::vector<CDesignPleatStrip> four = MakeStrips(3, upper, lower, kU);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(four[2].m_UpperEnd, CPoint(30000, 0));
    EXPECT_EQ(four[2].m_LowerEnd, CPoint(32500, 60000));
}

// Spread lines picked in any order and drawn either way run from the upper
// to the lower edge after fitting and are sorted from the fixed side; the
// strips follow them and their edge pieces join to give the edges.
TEST_F(PleatSpread, SpreadLinesInAnyOrderAndDirection) {
    ReverseLine(m_spread[2]);
    ReverseLine(m_spread[0]);
    std::vector<CGDPLine*> picked{m_spread[2], m_spread[0], m_spread[1]};
    for (CGDPLine* line : picked) SnapSpreadLine(1, line, m_upper, m_lower, kU);
    ASSERT_EQ(SortSpreadLines(1, picked, m_upper, m_lower, kU), 1);
    EXPECT_EQ(picked, m_spread);
    for (CGDPLine* line : picked) {
        const CPointList p = Edge(line);
        EXPECT_EQ(p.GetHead().y, 0);
        EXPECT_EQ(p.GetTail().y, 60000);
    }
    const std::vector<CDesignPleatStrip> strips = SpreadStrips();
    ASSERT_EQ(strips.size(), 4u);
    CPointList upper, lower;
    for (const CDesignPleatStrip& s : strips) {
        for (CPoint p : Points(s.m_UpperPart.m_Polyline)) upper.AddTail(p);
        for (CPoint p : Points(s.m_LowerPart.m_Polyline)) lower.AddTail(p);
    }
    RemoveDuplicatePointsOpen(upper);
    RemoveDuplicatePointsOpen(lower);
    // The pieces hold the cut points too: the same run, the same length.
    for (auto [joined, edge] : {std::pair{&upper, &m_upper}, std::pair{&lower, &m_lower}}) {
        EXPECT_EQ(joined->GetHead(), edge->GetHead());
        EXPECT_EQ(joined->GetTail(), edge->GetTail());
        EXPECT_NEAR(ExactPolylineLength(*joined), ExactPolylineLength(*edge), 1.0);
    }
    EXPECT_EQ(strips[1].m_CutLine.m_pLine, m_spread[1]);
    EXPECT_EQ(strips[3].m_UpperEnd, CPoint(30000, 0));
    EXPECT_EQ(IndexOfMinimum({3.0, 1.0, 1.0}), 1);
    EXPECT_EQ(IndexOfMinimum({2.0}), 0);
}

// A line stopping 8 mm short of the waist is carried onto it along its own
// direction; one stopping 12 mm short is left and the sort refuses it, as it
// refuses two lines that cross between the edges. A line drawn through an
// edge ends on it.
TEST_F(PleatSpread, FittingAndRefusingSpreadLines) {
    struct Case {
        const char* what;
        CPoint head, tail;
        bool sorted;
        CPoint fittedHead;
    };
    const Case cases[] = {
        {"8 mm short", {25000, 800}, {25000, 60000}, true, {25000, 0}},
        {"12 mm short", {25000, 1200}, {25000, 60000}, false, {25000, 1200}},
        {"through the waist", {25000, -3000}, {25000, 60000}, true, {25000, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGDPLine* line = Line({Point(c.head), Point(c.tail)});
        SnapSpreadLine(1, line, m_upper, m_lower, kU);
        EXPECT_EQ(Edge(line).GetHead(), c.fittedHead);
        std::vector<CGDPLine*> lines{m_spread[0], line};
        EXPECT_EQ(SortSpreadLines(1, lines, m_upper, m_lower, kU), c.sorted ? 1 : 0);
    }
    // Crossing: from the first line's top to beyond the second's bottom.
    CGDPLine* crossing = Line({Point({15000, 0}), Point({25000, 60000})});
    std::vector<CGDPLine*> lines{m_spread[1], crossing};
    EXPECT_EQ(SortSpreadLines(1, lines, m_upper, m_lower, kU), 0);
}

// A fold line picked near its far end is turned round, and so is a second
// one whose last node lies nearer the first's end; the side flag then opens
// the cuts away from the fixed side.
TEST_F(PleatSpread, FoldLinesChainFromTheFixedSide) {
    CGDPLine* left = Line({Point({20000, 100000}), Point({0, 100000})});
    CGDPLine* right = Line({Point({40000, 100000}), Point({20000, 100000})});
    std::vector<CLineRef> folds{Fold(left, {19000, 100000}), Fold(right, {40000, 100000})};
    // Fixed at the left: the first is turned; the second then chains on from 200 mm.
    folds[0].m_Polyline = CPointList{CPoint(500, 100000)};
    EXPECT_EQ(OrientFoldLines(folds, 1), 1);
    EXPECT_EQ(Edge(left).GetHead(), CPoint(0, 100000));
    EXPECT_EQ(Edge(right).GetHead(), CPoint(20000, 100000));
    CPointList joined;
    JoinFoldLines(1, folds, &joined);
    EXPECT_EQ(Points(joined), (std::vector<CPoint>{{0, 100000}, {20000, 100000}, {40000, 100000}}));
    EXPECT_EQ(OrientFoldLines(folds, 1), 0) << "already in order";
    // Side flag: with the waist running left to right, the fixed side is left.
    const std::vector<CDesignPleatStrip> strips = SpreadStrips();
    const int flip = SideFlag(strips, m_upper, m_lower);
    CPointList upper = m_upper, lower = m_lower;
    ReverseLine(m_waist);
    ReverseLine(m_hem);
    EXPECT_NE(SideFlag(MakeStrips(1, upper, lower, kU), Edge(m_waist), Edge(m_hem)), flip);
    // The spread with that flag moves the strips beyond a cut away from the fixed side.
    CPleatSpreadValues v;
    v.upper = v.lower = 3000;
    const std::vector<CDesignPleatStrip> spread = ComputeSpread(strips, flip, v, kU);
    EXPECT_GT(spread[3].m_UpperEnd.x, strips[3].m_UpperEnd.x);
}

// Operation elements go with the strip they lie in: a line across the three
// cuts in four pieces, one per strip; a line crossing a cut 0.5 mm from its
// end whole; a point on a cut line to the first strip holding it; lines from
// the first point of the waist or to the last point of the hem whole to the
// end strips; a line outside the region by the side of the cuts. A second
// call appends again.
TEST_F(PleatSpread, OperationElementsGoWithTheirStrip) {
    std::vector<CDesignPleatStrip> strips = SpreadStrips();
    CGDPLine* across = Line({Point({2000, 30000}), Point({38000, 30000})});
    CGDPLine* nearEnd = Line({Point({14000, 20000}), Point({20050, 20000})});
    CGDPPoint* onCut = Point({20000, 40000});
    CGDPLine* fromWaist = Line({Point({0, 0}), Point({-3000, 20000})});
    CGDPLine* toHem = Line({Point({50000, 50000}), Point({45000, 60000})});
    CGDPLine* outside = Line({Point({12000, 80000}), Point({13000, 90000})});
    AssignOperationLines(strips, {across, nearEnd, onCut, fromWaist, toHem, outside}, m_upper, m_lower, 1, kU);
    auto holds = [&](std::size_t strip, const CGDPPrimitive* element) {
        return static_cast<int>(std::count_if(strips[strip].m_OperationParts.begin(), strips[strip].m_OperationParts.end(),
                                              [&](const CPleatOperationPart& p) { return p.m_pElement == element; }));
    };
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(holds(i, across), 1) << i;
    const CPleatOperationPart& second = *std::find_if(strips[1].m_OperationParts.begin(), strips[1].m_OperationParts.end(),
                                                      [&](const CPleatOperationPart& p) { return p.m_pElement == across; });
    EXPECT_EQ(second.m_Polyline.GetHead(), CPoint(8750, 30000));
    EXPECT_EQ(second.m_Polyline.GetTail(), CPoint(20000, 30000));
    EXPECT_EQ(holds(1, nearEnd) + holds(2, nearEnd), 1);
    EXPECT_EQ(holds(1, nearEnd), 1) << "its middle lies in the second strip";
    EXPECT_EQ(holds(1, onCut), 1) << "the first outline holding it on its edge";
    EXPECT_EQ(holds(0, fromWaist), 1);
    EXPECT_EQ(holds(3, toHem), 1);
    EXPECT_EQ(holds(1, outside), 1) << "below the hem between the first two cuts";
    const std::size_t parts = strips[0].m_OperationParts.size();
    AssignOperationLines(strips, {across}, m_upper, m_lower, 1, kU);
    EXPECT_EQ(strips[0].m_OperationParts.size(), parts + 1);
    // The splitting by itself: a cut leaving 1 mm or less on one side does not split.
    const std::vector<CPointList> pieces =
        SplitByCurves(Poly({{0, 0}, {10000, 0}}), {Poly({{50, -100}, {50, 100}}), Poly({{5000, -100}, {5000, 100}})}, kU);
    EXPECT_EQ(pieces.size(), 2u);
    EXPECT_EQ(StripCentre(strips[0]), CPoint(2500, 30000));
}

// One cut opened: no amounts leave it; equal amounts move it sideways by
// the amount (the side chosen by the flag); 40 mm at the top and 0 at the
// bottom of a straight 200 mm cut keep its lower end and move the upper 40
// mm; negative amounts count by their size; a difference more than twice
// the cut's length keeps it closed.
TEST_F(PleatSpread, SpreadCutLineOpensByTheAmounts) {
    struct Case {
        const char* what;
        int upper, lower, side;
        double movedA, movedB;  // how far each end moves
        int sideSign;           // the x direction of the move (0 none)
    };
    const CPoint top(0, 0), bottom(0, 20000);
    const Case cases[] = {
        {"no amounts", 0, 0, 0, 0, 0, 0},
        {"equal, side 0", 3000, 3000, 0, 3000, 3000, -1},
        {"equal, side 1", 3000, 3000, 1, 3000, 3000, 1},
        {"negative as their size", -3000, -3000, 1, 3000, 3000, 1},
        {"40 mm over 0", 4000, 0, 1, 4000, 0, 1},
        {"0 over 40 mm", 0, 4000, 1, 0, 4000, 1},
        {"40 mm over 10 mm", 4000, 1000, 0, 4000, 1000, -1},
        {"difference beyond twice the length", 50000, 0, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPoint a, b;
        SpreadCutLine(top, bottom, c.upper, c.lower, c.side, kU, &a, &b);
        EXPECT_NEAR(Dist(a, top), c.movedA, 3.0);
        EXPECT_NEAR(Dist(b, bottom), c.movedB, 3.0);
        const int dx = (a.x - top.x) + (b.x - bottom.x);
        EXPECT_EQ((dx > 0) - (dx < 0), c.sideSign);
        // Equal amounts keep a straight cut parallel to where it was.
        if (c.upper == c.lower) {
            EXPECT_EQ(a.x, b.x);
        }
    }
}

// The whole spread: no amounts give the strips unspread without pleats;
// equal amounts carry every strip beyond a cut straight away from it; a
// knife pleat folds the next strip's edges (the strip nearer the fixed side
// with "other side"); a curved spread line gives pleat lines of its shape;
// the last strip has no pleat.
TEST_F(PleatSpread, ComputeSpreadOpensEveryCut) {
    const std::vector<CDesignPleatStrip> strips = SpreadStrips();
    CPleatSpreadValues v;
    const std::vector<CDesignPleatStrip> still = ComputeSpread(strips, 0, v, kU);
    ASSERT_EQ(still.size(), strips.size());
    for (std::size_t i = 0; i < strips.size(); ++i) {
        EXPECT_EQ(Points(still[i].m_UpperPart.m_Polyline), Points(strips[i].m_UpperPart.m_Polyline));
        EXPECT_TRUE(still[i].m_FoldedCopies.empty());
        EXPECT_TRUE(still[i].m_KnifeShape.A.IsEmpty());
    }
    v.upper = v.lower = 4000;
    const int flip = SideFlag(strips, m_upper, m_lower);
    const std::vector<CDesignPleatStrip> knife = ComputeSpread(strips, flip, v, kU);
    // The middle cut is vertical: the strips beyond it move 40 mm more than those before.
    EXPECT_NEAR(knife[2].m_UpperEnd.x - knife[1].m_UpperEnd.x - 10000, 4000, 3);
    EXPECT_NEAR(Dist(knife[3].m_UpperEnd, strips[3].m_UpperEnd), 12000, 10);
    for (std::size_t i = 0; i + 1 < knife.size(); ++i) {
        SCOPED_TRACE(i);
        const CGKnifePleatShape& k = knife[i].m_KnifeShape;
        EXPECT_EQ(k.A.GetCount(), 2);
        EXPECT_EQ(k.B.GetCount(), 2);
        EXPECT_TRUE(k.C.IsEmpty()) << "two lines for the fewer";
        EXPECT_NEAR(Dist(k.P1, k.P3), 4000, 3) << "40 mm open at the waist";
        EXPECT_EQ(knife[i].m_FoldedCopies.size(), 4u);
        // The next strip's waist folded over its near side reaches the fold
        // line; its mirror about the fold lies back on the cut's top.
        const std::vector<CPointList>& copies = knife[i].m_FoldedCopies;
        EXPECT_LE(Dist(copies[0].GetHead(), k.P3), 1.0);
        EXPECT_LE(OffLine(copies[0].GetTail(), k.M1, k.M2), 2.0);
        EXPECT_LE(Dist(copies[1].GetHead(), k.P1), 3.0);
    }
    EXPECT_TRUE(knife.back().m_KnifeShape.A.IsEmpty());
    EXPECT_TRUE(knife.back().m_FoldedCopies.empty());
    // Other side: the copies come from the strip nearer the fixed side.
    v.otherSide = 1;
    v.lineOption = 1;
    const std::vector<CDesignPleatStrip> other = ComputeSpread(strips, flip, v, kU);
    const CGKnifePleatShape& k = other[0].m_KnifeShape;
    EXPECT_EQ(k.C.GetCount(), 2) << "three lines for the more";
    const CPointList& copy = other[0].m_FoldedCopies[0];
    EXPECT_LT(std::max(copy.GetHead().x, copy.GetTail().x), k.P3.x);
    EXPECT_NE(Points(copy), Points(knife[0].m_FoldedCopies[0]));
    // A curved spread line: curved pleat lines of its shape, stretched.
    CGDPLine* curved = Line({Point({20000, 0}), Point({21000, 30000}), Point({20000, 60000})});
    std::vector<CGDPLine*> lines{curved};
    const std::vector<CDesignPleatStrip> two = MakeStripsFromSpreadLines(1, lines, m_upper, m_lower, kU);
    ASSERT_EQ(two.size(), 2u);
    const std::vector<CDesignPleatStrip> bent = ComputeSpread(two, flip, v, kU);
    const CGKnifePleatShape& b = bent[0].m_KnifeShape;
    ASSERT_EQ(b.A.GetCount(), 3);
    ASSERT_EQ(b.B.GetCount(), 3);
    EXPECT_NEAR(OffLine(Points(b.B)[1], b.B.GetHead(), b.B.GetTail()), 1000, 5);
}

// Box pleats: a hidden pleat folds both sides to the middle (three lines, or
// five with the quarter lines); an open one lays them on the cloth (four
// lines with the middle empty, or six with the edge lines).
TEST_F(PleatSpread, BoxPleatLines) {
    const std::vector<CDesignPleatStrip> strips = SpreadStrips();
    struct Case {
        const char* what;
        int effect, option;
        std::vector<bool> lines;  // C, A, B, D, E, F, G non-empty
        std::size_t copies;
    };
    const Case cases[] = {
        {"hidden, fewer", 0, 0, {true, true, true, false, false, false, false}, 8},
        {"hidden, more", 0, 1, {true, true, true, true, true, false, false}, 8},
        {"open, fewer", 1, 0, {false, false, false, true, true, true, true}, 8},
        {"open, more", 1, 1, {false, true, true, true, true, true, true}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPleatSpreadValues v;
        v.type = 1;
        v.effect = c.effect;
        v.lineOption = c.option;
        v.upper = v.lower = 8000;
        const std::vector<CDesignPleatStrip> box = ComputeSpread(strips, SideFlag(strips, m_upper, m_lower), v, kU);
        const CGBoxPleatShape& x = box[1].m_BoxShape;
        const std::vector<bool> has{!x.C.IsEmpty(), !x.A.IsEmpty(), !x.B.IsEmpty(), !x.D.IsEmpty(),
                                    !x.E.IsEmpty(), !x.F.IsEmpty(), !x.G.IsEmpty()};
        EXPECT_EQ(has, c.lines);
        EXPECT_EQ(box[1].m_FoldedCopies.size(), c.copies);
        // The middle lies half way across the 80 mm opening.
        EXPECT_NEAR(Dist(x.P1, x.M1), 4000, 3);
        EXPECT_NEAR(Dist(x.P1, x.Q1), 2000, 3);
    }
}

// The pleat line length: 0, within 0.1 mm of the lines or longer leaves them
// whole; half of them cuts lines 1 and 2 there and the fold line on the
// cross line through their ends.
TEST_F(PleatSpread, PleatLineLength) {
    const std::vector<CDesignPleatStrip> strips = SpreadStrips();
    CPleatSpreadValues v;
    v.upper = v.lower = 4000;
    v.lineOption = 1;
    const int flip = SideFlag(strips, m_upper, m_lower);
    const double whole = ExactPolylineLength(ComputeSpread(strips, flip, v, kU)[1].m_KnifeShape.A);
    struct Case {
        const char* what;
        int length;
        bool cut;
    };
    const Case cases[] = {
        {"none", 0, false},
        {"within 0.1 mm", static_cast<int>(whole) - 5, false},
        {"longer", static_cast<int>(whole) + 5000, false},
        {"half", 30000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        v.lineLength = c.length;
        const std::vector<CDesignPleatStrip> spread = ComputeSpread(strips, flip, v, kU);
        const CGKnifePleatShape& k = spread[1].m_KnifeShape;
        const double length = ExactPolylineLength(k.A);
        if (!c.cut) {
            EXPECT_NEAR(length, whole, 1);
            continue;
        }
        EXPECT_NEAR(length, 30000, 2);
        EXPECT_NEAR(ExactPolylineLength(k.B), 30000, 2);
        EXPECT_LE(OffLine(k.C.GetTail(), k.A.GetTail(), k.B.GetTail()), 2.0);
    }
}

// Slant strokes: 65 degrees from one pleat line to the other, a spacing
// apart, fewer where they run off the lines; a count of 1 or a spacing of 0
// gives one; a start beyond the line gives none. Knife pleats start on line
// 2, or on line 1 with "other side"; open box strokes run from the quarter
// to the outer line; a hidden box pleat gets V strokes through the middle.
TEST_F(PleatSpread, SlantStrokes) {
    const CPointList one = Poly({{0, 0}, {0, 20000}}), two = Poly({{4000, 0}, {4000, 20000}});
    struct Case {
        const char* what;
        int count, start, spacing;
        int made;
    };
    const Case cases[] = {
        {"three", 3, 2000, 1000, 3},
        {"one", 1, 2000, 1000, 1},
        {"no spacing", 5, 2000, 0, 1},
        {"start beyond the line", 3, 30000, 1000, 0},
        {"running off the lines", 10, 16000, 1000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CSlashList slants = BuildSlantsBetween(one, two, c.count, c.start, c.spacing, kU);
        ASSERT_EQ(slants.GetCount(), c.made);
        if (!c.made) continue;
        const CSlash first = slants.GetHead();
        EXPECT_EQ(first.from, CPoint(0, c.start));
        EXPECT_EQ(first.to.x, 4000);
        // 65 degrees from the line (as near as a turn of its next millimetre
        // in whole units gives), leaning towards its end.
        EXPECT_NEAR(std::atan2(first.to.y - first.from.y, 4000.0) * 180.0 / M_PI, 25.0, 0.5);
        if (c.made > 1) {
            POSITION pos = slants.GetHeadPosition();
            slants.GetNext(pos);
            const CSlash next = slants.GetAt(pos);
            EXPECT_NEAR(OffLine(next.from, first.from, first.to), 1000, 2);
            EXPECT_GT(next.from.y, first.from.y);
        }
    }
    const std::vector<CDesignPleatStrip> strips = SpreadStrips();
    CPleatSpreadValues v;
    v.upper = v.lower = 4000;
    v.useSlant = 1;
    v.slantCount = 2;
    v.slantStart = 2000;
    v.slantSpacing = 500;
    const int flip = SideFlag(strips, m_upper, m_lower);
    for (int otherSide : {0, 1}) {
        SCOPED_TRACE(otherSide);
        v.otherSide = otherSide;
        const std::vector<CDesignPleatStrip> spread = ComputeSpread(strips, flip, v, kU);
        const CGKnifePleatShape& k = spread[1].m_KnifeShape;
        ASSERT_EQ(k.slashes.GetCount(), 2);
        const CPointList& from = otherSide ? k.A : k.B;
        EXPECT_LE(DistanceToPolyline(k.slashes.GetHead().from.x, k.slashes.GetHead().from.y, from), 2.0);
    }
    v.type = 1;
    v.effect = 1;
    v.upper = v.lower = 8000;
    const std::vector<CDesignPleatStrip> openSpread = ComputeSpread(strips, flip, v, kU);
    const CGBoxPleatShape& open = openSpread[1].m_BoxShape;
    ASSERT_EQ(open.slashes1.GetCount(), 2);
    ASSERT_EQ(open.slashes2.GetCount(), 2);
    EXPECT_LE(DistanceToPolyline(open.slashes1.GetHead().from.x, open.slashes1.GetHead().from.y, open.D), 2.0);
    EXPECT_LE(DistanceToPolyline(open.slashes1.GetHead().to.x, open.slashes1.GetHead().to.y, open.F), 2.0);
    v.effect = 0;
    const std::vector<CDesignPleatStrip> hiddenSpread = ComputeSpread(strips, flip, v, kU);
    const CGBoxPleatShape& hidden = hiddenSpread[1].m_BoxShape;
    ASSERT_EQ(hidden.slashes1.GetCount(), 2);
    ASSERT_EQ(hidden.slashes2.GetCount(), 2);
    // Each V meets at one point of the middle line.
    EXPECT_EQ(hidden.slashes1.GetHead().to, hidden.slashes2.GetHead().to);
    EXPECT_LE(DistanceToPolyline(hidden.slashes1.GetHead().to.x, hidden.slashes1.GetHead().to.y, hidden.C), 2.0);
}

}  // namespace pleatspread
