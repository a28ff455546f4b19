// The cut line derived from an early outline's seam widths and corner types,
// in every size.
#include "EarlyFixtures.h"

#include "legacy/early/EarlyKinds.h"

#include <algorithm>
#include <vector>

namespace {

using XY = std::pair<int, int>;

class EarlyCutLineTest : public CEarlyFixture {
protected:
    void SetUp() override {
        CEarlyFixture::SetUp();
        MakeCutLineBlock();
    }
    // A 100 mm square running counter-clockwise (y up), its far corner
    // growing by 2 mm a size; each point's seam parameters (x, y) when given
    // (a y below 0: none).
    static COldEarlyCurve0* Square(COldEarlyPiece& piece, const std::vector<std::pair<int, int>>& params) {
        auto* outline = new COldEarlyCurve0();
        const std::vector<CEarlyPointSpec> pts = {{0, {{0, 0}}},
                                                  {0, {{10000, 0}, {10200, 0}, {10400, 0}}},
                                                  {0, {{10000, 10000}, {10200, 10200}, {10400, 10400}}},
                                                  {0, {{0, 10000}, {0, 10200}, {0, 10400}}}};
        for (std::size_t i = 0; i < pts.size(); ++i) {
            AddRun(*outline, pts[i]);
            if (i < params.size() && params[i].second >= 0)
                outline->NewTail(params[i].first, params[i].second, kOldParameterNode, 0);
        }
        COldEarlyCurve* c = outline;
        piece.AddCurve(c);
        outline->RebuildCache();
        return outline;
    }
    static COldEarlyCurve* Cut(const COldEarlyPiece& piece) {
        COldEarlyCurve* c = nullptr;
        return piece.FindCurve(12, &c) ? c : nullptr;
    }
    // The cut line of an outline of these points, each followed by a seam
    // parameter node of 10 mm on both sides and plain type 6; null when none.
    static const COldEarlyCurve* CutOfTenMillimetres(COldEarlyPiece& piece,
                                                     const std::vector<CEarlyPointSpec>& points) {
        auto* outline = new COldEarlyCurve0();
        for (const CEarlyPointSpec& p : points) {
            AddRun(*outline, p);
            outline->NewTail(Widths(1000, 1000), 6, kOldParameterNode, 0);
        }
        COldEarlyCurve* c = outline;
        piece.AddCurve(c);
        outline->RebuildCache();
        return piece.RebuildDerivedCurves(1) == 1 ? Cut(piece) : nullptr;
    }
    static std::vector<XY> Size(const COldEarlyCurve& c, int k) {
        std::vector<XY> out;
        COldCurveNode* p = c.GetHead();
        for (int i = 0; i < c.GetNodeCount(); ++i, p = p->next)
            if (p->IsPoint()) {
                const COldCurveNode* q = COldEarlyCurve::RunNode(p, k);
                out.emplace_back(q->x, q->y);
            }
        return out;
    }
};

TEST_F(EarlyCutLineTest, SquareAtTenMillimetresInEverySize) {
    COldEarlyPiece piece;
    const int w = Widths(1000, 1000);
    Square(piece, {{w, 6}, {w, 6}, {w, 6}, {w, 6}});
    ASSERT_EQ(piece.RebuildDerivedCurves(1), 1);
    const COldEarlyCurve* cut = Cut(piece);
    ASSERT_NE(cut, nullptr);
    for (int k = 0; k < 3; ++k) {
        const int g = 200 * k;
        EXPECT_EQ(Size(*cut, k), (std::vector<XY>{{-1000, -1000}, {11000 + g, -1000}, {11000 + g, 11000 + g}, {-1000, 11000 + g}}))
            << k;
    }
    // Rebuilt again: one cut line, the same.
    EXPECT_EQ(piece.RebuildDerivedCurves(1), 1);
    EXPECT_EQ(piece.GetCurveCount(), 2);
}

TEST_F(EarlyCutLineTest, CasesOfTheRebuild) {
    // No widths: the parameter nodes go and no cut line is built.
    {
        COldEarlyPiece piece;
        COldEarlyCurve0* outline = Square(piece, {{0, 6}, {0, 6}});
        EXPECT_EQ(piece.RebuildDerivedCurves(1), 1);
        EXPECT_EQ(Cut(piece), nullptr);
        EXPECT_EQ(outline->GetNodeCount(), 4 * 3);
    }
    // A stored cut line: nothing changes.
    {
        COldEarlyPiece piece;
        Square(piece, {{Widths(1000, 1000), 6}});
        COldEarlyCurve* stored = new COldEarlyCurve21();
        piece.AddCurve(stored);
        EXPECT_EQ(piece.RebuildDerivedCurves(1), 1);
        EXPECT_EQ(Cut(piece), nullptr);
        EXPECT_EQ(piece.GetCurveCount(), 2);
    }
    // Type 0 at the second corner: the cut line reaches the vertex and steps out.
    {
        COldEarlyPiece piece;
        const int w = Widths(1000, 1000);
        Square(piece, {{w, 6}, {w, 0}, {w, 6}, {w, 6}});
        ASSERT_EQ(piece.RebuildDerivedCurves(1), 1);
        ASSERT_NE(Cut(piece), nullptr);
        const std::vector<XY> first = Size(*Cut(piece), 0);
        EXPECT_NE(std::find(first.begin(), first.end(), XY(10000, 0)), first.end());
        EXPECT_NE(std::find(first.begin(), first.end(), XY(11000, 0)), first.end());
        const std::vector<XY> last = Size(*Cut(piece), 2);
        EXPECT_NE(std::find(last.begin(), last.end(), XY(10400, 0)), last.end());
    }
    // Widths between two points with parameters follow the length: halfway
    // from a leaving 1 mm to an arriving 3 mm the allowance is 2 mm.
    {
        COldEarlyPiece piece;
        auto* outline = new COldEarlyCurve0();
        AddRun(*outline, {0, {{0, 0}}});
        outline->NewTail(Widths(100, 100), 6, kOldParameterNode, 0);
        AddRun(*outline, {0, {{5000, 0}}});
        AddRun(*outline, {0, {{10000, 0}}});
        outline->NewTail(Widths(300, 300), 6, kOldParameterNode, 0);
        AddRun(*outline, {0, {{10000, 10000}}});
        outline->NewTail(Widths(300, 300), 6, kOldParameterNode, 0);
        AddRun(*outline, {0, {{0, 10000}}});
        outline->NewTail(Widths(100, 100), 6, kOldParameterNode, 0);
        COldEarlyCurve* c = outline;
        piece.AddCurve(c);
        outline->RebuildCache();
        ASSERT_EQ(piece.RebuildDerivedCurves(1), 1);
        ASSERT_NE(Cut(piece), nullptr);
        const std::vector<XY> first = Size(*Cut(piece), 0);
        EXPECT_NE(std::find(first.begin(), first.end(), XY(5000, -200)), first.end());
    }
    // Fewer than three points left: no cut line, result 0.
    {
        COldEarlyPiece piece;
        auto* outline = new COldEarlyCurve0();
        AddRun(*outline, {0, {{0, 0}}});
        outline->NewTail(Widths(1000, 1000), 6, kOldParameterNode, 0);
        AddRun(*outline, {0, {{10, 10}}});
        COldEarlyCurve* c = outline;
        piece.AddCurve(c);
        outline->RebuildCache();
        EXPECT_EQ(piece.RebuildDerivedCurves(1), 0);
        EXPECT_EQ(Cut(piece), nullptr);
    }
}

TEST_F(EarlyCutLineTest, InwardAllowanceAndTheStepOnAStraightRun) {
    // Inward, every point with its own parameters: no local width forms, nothing is cleaned up.
    {
        COldEarlyPiece piece;
        const int w = Widths(-1000, -1000);
        Square(piece, {{w, 6}, {w, 6}, {w, 6}, {w, 6}});
        ASSERT_EQ(piece.RebuildDerivedCurves(1), 1);
        ASSERT_NE(Cut(piece), nullptr);
        for (int k = 0; k < 3; ++k) {
            const int g = 200 * k;
            EXPECT_EQ(Size(*Cut(piece), k), (std::vector<XY>{{1000, 1000}, {9000 + g, 1000}, {9000 + g, 9000 + g}, {1000, 9000 + g}}))
                << k;
        }
    }
    // A straight-run vertex with two widths steps perpendicularly (type 11), whatever its stored type.
    {
        COldEarlyPiece piece;
        auto* outline = new COldEarlyCurve0();
        const int w = Widths(1000, 1000);
        AddRun(*outline, {0, {{0, 0}}});
        outline->NewTail(w, 6, kOldParameterNode, 0);
        AddRun(*outline, {0, {{5000, 0}}});
        outline->NewTail(Widths(500, 1000), 7, kOldParameterNode, 0);
        AddRun(*outline, {0, {{10000, 0}}});
        outline->NewTail(Widths(500, 500), 6, kOldParameterNode, 0);
        AddRun(*outline, {0, {{10000, 10000}}});
        outline->NewTail(w, 6, kOldParameterNode, 0);
        AddRun(*outline, {0, {{0, 10000}}});
        outline->NewTail(w, 6, kOldParameterNode, 0);
        COldEarlyCurve* c = outline;
        piece.AddCurve(c);
        outline->RebuildCache();
        ASSERT_EQ(piece.RebuildDerivedCurves(1), 1);
        ASSERT_NE(Cut(piece), nullptr);
        const std::vector<XY> first = Size(*Cut(piece), 0);
        const auto step = std::find(first.begin(), first.end(), XY(5000, -1000));
        ASSERT_NE(step, first.end());
        ASSERT_NE(step + 1, first.end());
        EXPECT_EQ(*(step + 1), XY(5000, -500));
    }
}

TEST_F(EarlyCutLineTest, ALoopCollapsesOntoTheCrossing) {
    // A slit 2 mm wide and 40 mm deep in the top edge: its 10 mm allowances
    // cross above it, and the cut line runs straight over the slit instead
    // of looping out to the slit's far mitre, in every size.
    COldEarlyPiece piece;
    auto* outline = new COldEarlyCurve0();
    const int w = Widths(1000, 1000);
    for (const XY& p : std::vector<XY>{{0, 0}, {10000, 0}, {10000, 10000}, {5100, 10000}, {5000, 6000}, {4900, 10000}, {0, 10000}}) {
        AddRun(*outline, {0, {p}});
        outline->NewTail(w, 6, kOldParameterNode, 0);
    }
    COldEarlyCurve* c = outline;
    piece.AddCurve(c);
    outline->RebuildCache();
    ASSERT_EQ(piece.RebuildDerivedCurves(1), 1);
    ASSERT_NE(Cut(piece), nullptr);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Size(*Cut(piece), k),
                  (std::vector<XY>{{-1000, -1000}, {11000, -1000}, {11000, 11000}, {5875, 11000}, {-1000, 11000}}))
            << k;  // the slit's corners overlap on the top allowance: the loop between them collapses
}

// Two seam parameter nodes in a row after a point: the rebuild keeps the
// last of them in the outline, and the cut line takes its width.
TEST_F(EarlyCutLineTest, OfARunOfSeamNodesTheLastStays) {
    COldEarlyPiece piece;
    auto* outline = new COldEarlyCurve0();
    const int w = Widths(1000, 1000);
    for (const XY& p : std::vector<XY>{{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}) {
        AddRun(*outline, {0, {p}});
        if (p == XY(0, 0)) outline->NewTail(Widths(500, 500), 6, kOldParameterNode, 0);
        outline->NewTail(w, 6, kOldParameterNode, 0);
    }
    COldEarlyCurve* c = outline;
    piece.AddCurve(c);
    outline->RebuildCache();
    ASSERT_EQ(piece.RebuildDerivedCurves(1), 1);
    std::vector<int> params;
    COldCurveNode* n = outline->GetHead();
    for (int i = 0; i < outline->GetNodeCount(); ++i, n = n->next)
        if (n->Code() == kOldParameterNode) params.push_back(n->x);
    EXPECT_EQ(params, (std::vector<int>{w, w, w, w}));
    ASSERT_NE(Cut(piece), nullptr);
    EXPECT_EQ(Size(*Cut(piece), 0), (std::vector<XY>{{-1000, -1000}, {11000, -1000}, {11000, 11000}, {-1000, 11000}}));
}

// A slit that is narrow in the largest size only: its allowances cross
// there and the loop collapses onto the crossing in that size alone (the
// collapsed entries stay as repeats, since the other sizes differ); the
// other sizes keep the slit's mitres.
TEST_F(EarlyCutLineTest, ALoopOfOneSizeCollapsesInThatSizeOnly) {
    COldEarlyPiece piece;
    auto* outline = new COldEarlyCurve0();
    const int w = Widths(1000, 1000);
    const std::vector<CEarlyPointSpec> points = {
        {0, {{0, 0}}},           {0, {{10000, 0}}},
        {0, {{10000, 10000}}},   {0, {{8000, 10000}, {8000, 10000}, {5100, 10000}}},
        {0, {{5000, 4000}}},     {0, {{2000, 10000}, {2000, 10000}, {4900, 10000}}},
        {0, {{0, 10000}}}};
    for (const CEarlyPointSpec& p : points) {
        AddRun(*outline, p);
        outline->NewTail(w, 6, kOldParameterNode, 0);
    }
    COldEarlyCurve* c = outline;
    piece.AddCurve(c);
    outline->RebuildCache();
    ASSERT_EQ(piece.RebuildDerivedCurves(1), 1);
    ASSERT_NE(Cut(piece), nullptr);
    const std::vector<XY> open = {{-1000, -1000}, {11000, -1000}, {11000, 11000}, {7382, 11000},
                                  {5000, 6236},   {2618, 11000},  {-1000, 11000}};
    EXPECT_EQ(Size(*Cut(piece), 0), open);
    EXPECT_EQ(Size(*Cut(piece), 1), open);
    EXPECT_EQ(Size(*Cut(piece), 2), (std::vector<XY>{{-1000, -1000}, {11000, -1000}, {11000, 11000}, {5883, 11000},
                                                     {5883, 11000}, {5883, 11000}, {-1000, 11000}}));
}

// The spikes of a cut line go, with either sign of the allowance: a tip of
// under five degrees, and a point nearer than a millimetre to the one
// before it (here the head, 0.5 mm from the last point).
TEST_F(EarlyCutLineTest, SpikesAndNearPointsLeaveTheCutLine) {
    for (int sign : {1, 0}) {
        SCOPED_TRACE(sign);
        COldEarlyPiece piece;
        auto* cut = new COldEarlyCurve12();
        for (const XY& p : std::vector<XY>{{0, 0}, {10000, 0}, {10000, 10000}, {6000, 10000}, {5000, 40000},
                                           {4000, 10000}, {0, 10000}, {0, 50}})
            AddRun(*cut, {0, {p}});
        COldEarlyCurve* c = cut;
        piece.AddCurve(c);
        cut->RebuildCache();
        cut->RemoveCutLineSpikes(sign);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(Size(*cut, k), (std::vector<XY>{{10000, 0}, {10000, 10000}, {6000, 10000}, {4000, 10000},
                                                      {0, 10000}, {0, 50}}))
                << k;
    }
}

// Points under 20 units apart in both axes are one point before the cut
// line is built: the first stays, and its code turns to a corner's where it
// was a smooth one (1 to 2, 3 to 0); 20 units apart they are two points and
// both shape the line.
TEST_F(EarlyCutLineTest, PointsUnderTwentyUnitsApartMerge) {
    const std::vector<XY> square = {{-1000, -1000}, {11000, -1000}, {11000, 11000}, {-1000, 11000}};
    const struct {
        int code, merged;
    } codes[] = {{1, 2}, {3, 0}};
    for (const auto& code : codes)
        for (int off : {19, 20}) {
            SCOPED_TRACE(testing::Message() << "code " << code.code << ", " << off << " apart");
            COldEarlyPiece piece;
            std::vector<CEarlyPointSpec> points;
            for (const XY& p :
                 std::vector<XY>{{0, 0}, {10000, 0}, {10000, 10000}, {10000 - off, 10000 + off}, {0, 10000}})
                points.push_back({p == XY(10000, 10000) ? code.code : 0, {p}});
            const COldEarlyCurve* cut = CutOfTenMillimetres(piece, points);
            ASSERT_NE(cut, nullptr);
            if (off == 20) {
                EXPECT_NE(Size(*cut, 0), square);
                continue;
            }
            EXPECT_EQ(Size(*cut, 0), square);
            COldCurveNode* corner = cut->NextPoint(cut->NextPoint(cut->GetHead()));
            EXPECT_EQ(XY(corner->x, corner->y), XY(11000, 11000));
            EXPECT_EQ(corner->Code(), code.merged);
        }
}

// Of three points in a row, each within 20 units of the others in the first
// size, the middle one goes and the third stays: after a merge the next
// comparison starts from the point after the removed one. The third point is
// graded 20 mm along the edge in the other sizes, where the cut line keeps it
// as a vertex of its own; the middle one's grading goes with it.
TEST_F(EarlyCutLineTest, OfThreePointsInARowWithinTwentyUnitsTwoStay) {
    COldEarlyPiece piece;
    // The second and third in the first size 6 and 12 units after the first.
    const std::vector<CEarlyPointSpec> points = {
        {0, {{0, 0}}},
        {0, {{5000, 0}}},
        {0, {{5006, 0}, {6000, 0}, {6000, 0}}},
        {0, {{5012, 0}, {7000, 0}, {7000, 0}}},
        {0, {{10000, 0}}},
        {0, {{10000, 10000}}},
        {0, {{0, 10000}}},
    };
    const COldEarlyCurve* cut = CutOfTenMillimetres(piece, points);
    ASSERT_NE(cut, nullptr);
    for (int k = 1; k < 3; ++k)
        EXPECT_EQ(Size(*cut, k),
                  (std::vector<XY>{
                      {-1000, -1000}, {5000, -1000}, {7000, -1000}, {11000, -1000}, {11000, 11000}, {-1000, 11000}}))
            << k;
}

// An inward allowance of 10 mm over a tongue 15 mm wide: the tongue's
// inner corners lie 5 mm from its other side, under two thirds of the width
// there, and go before the loops are cut; the body keeps its inset, with the
// point where the tongue's lower inset met it.
TEST_F(EarlyCutLineTest, InsidePointsTooNearTheOutlineGo) {
    COldEarlyPiece piece;
    auto* outline = new COldEarlyCurve0();
    const std::vector<XY> points = {{0, 0},        {10000, 0},    {10000, 4250},  {13000, 4250},
                                    {13000, 5750}, {10000, 5750}, {10000, 10000}, {0, 10000}};
    for (const XY& p : points) {
        AddRun(*outline, {0, {p}});
        // Widths only at the first point: every other position takes them
        // along the outline.
        if (p == points.front()) outline->NewTail(Widths(-1000, -1000), 6, kOldParameterNode, 0);
    }
    COldEarlyCurve* c = outline;
    piece.AddCurve(c);
    outline->RebuildCache();
    ASSERT_EQ(piece.RebuildDerivedCurves(1), 1);
    ASSERT_NE(Cut(piece), nullptr);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Size(*Cut(piece), k),
                  (std::vector<XY>{{1000, 1000}, {9000, 1000}, {9000, 5250}, {9000, 9000}, {1000, 9000}}))
            << k;
}

}  // namespace
