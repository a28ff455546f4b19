// Clipping an early piece's inner items to its outline: per kind, what lies
// inside, outside, across the outline or within its tolerance, curves left
// empty, and assistant lines cut into their inside stretches.
#include "EarlyFixtures.h"

#include "legacy/early/EarlyKinds.h"

#include <functional>
#include <set>

namespace {

using XY = std::pair<int, int>;

class EarlyClipTest : public CEarlyFixture {
protected:
    void SetUp() override {
        CEarlyFixture::SetUp();
        MakeSizes(2);
        g_EarlyBlock.SetUnitsPerMM(100);
    }
    // The 1000-unit square outline, the same in both sizes.
    static COldEarlyCurve0* Square(COldEarlyPiece& piece) {
        auto* o = AddTo(piece, new COldEarlyCurve0());
        AddRuns(*o, {{0, {{0, 0}}}, {0, {{1000, 0}}}, {0, {{1000, 1000}}}, {0, {{0, 1000}}}});
        o->RebuildCache();
        return o;
    }
    static std::vector<XY> Points(const COldEarlyCurve& c) {
        std::vector<XY> out;
        const COldCurveNode* p = c.GetHead();
        for (int i = 0; i < c.GetNodeCount() && p; ++i, p = p->next)
            if (p->IsPoint()) out.emplace_back(p->x, p->y);
        return out;
    }
    static std::vector<COldEarlyCurve*> CurvesOfKind(const COldEarlyPiece& piece, int kind) {
        std::vector<COldEarlyCurve*> out;
        COldEarlyCurve* c = piece.GetFirstCurve();
        for (int i = 0; i < piece.GetCurveCount() && c; ++i, c = c->next)
            if (c->GetKind() == kind) out.push_back(c);
        return out;
    }
    // A hole-like centre run followed by two size nodes.
    static void AddHole(COldEarlyCurve& c, int x, int y, int word = 0) {
        AddRun(c, {word, {{x, y}}});
        c.NewTail(30, 30, kOldFixedPaired, 0);
        c.NewTail(40, 50, kOldFixedPaired, 0);
    }
};

// Inside, outside, within 1.5 units of an edge (inside), and the grain-line
// hole outside (kept among holes only); node counts show the size nodes go
// with their centre.
TEST_F(EarlyClipTest, HolesAndDrillHolesOutsideGoWithTheirSizeNodes) {
    struct {
        int kind;
        std::vector<XY> kept;
    } rows[] = {{2, {{500, 500}, {1001, 500}, {2000, 300}}}, {4, {{500, 500}, {1001, 500}}}};
    for (const auto& r : rows) {
        COldEarlyPiece piece;
        Square(piece);
        COldEarlyCurve* holes = AddTo(piece, r.kind == 2 ? static_cast<COldEarlyCurve*>(new COldEarlyCurve2())
                                                         : new COldEarlyCurve4());
        AddHole(*holes, 500, 500);
        AddHole(*holes, 2000, 500);
        AddHole(*holes, 1001, 500);
        AddHole(*holes, 2000, 300, 0x800);
        AddHole(*holes, -5, -5);
        if (r.kind == 2) piece.ClipHoles();
        else piece.ClipDrillHoles();
        EXPECT_EQ(Points(*holes), r.kept) << r.kind;
        EXPECT_EQ(holes->GetNodeCount(), static_cast<int>(r.kept.size()) * 4) << r.kind;
        // A curve left with nothing goes.
        COldEarlyCurve* far = AddTo(piece, r.kind == 2 ? static_cast<COldEarlyCurve*>(new COldEarlyCurve2())
                                                       : new COldEarlyCurve4());
        AddHole(*far, 3000, 3000);
        const int before = piece.GetCurveCount();
        if (r.kind == 2) piece.ClipHoles();
        else piece.ClipDrillHoles();
        EXPECT_EQ(piece.GetCurveCount(), before - 1) << r.kind;
        EXPECT_EQ(CurvesOfKind(piece, r.kind).size(), 1u);
    }
}

TEST_F(EarlyClipTest, ButtonholesCirclesAndTextsByTheirPlace) {
    COldEarlyPiece piece;
    Square(piece);
    auto* bh = AddTo(piece, new COldEarlyCurve3());
    // Pairs: first outside and second inside (goes); first inside, second outside (stays); both inside.
    AddRuns(*bh, {{0, {{1500, 500}}}, {0, {{500, 500}}}, {0, {{600, 600}}}, {0, {{1600, 600}}},
                  {0, {{100, 100}}}, {0, {{200, 100}}}});
    auto* circles = AddTo(piece, new COldEarlyCurve10());
    AddRuns(*circles, {{0, {{500, 500}}}, {kOldValueNode, {{40, 0}}}, {0, {{-300, 500}}}, {kOldValueNode, {{50, 0}}},
                       {0, {{999, 999}}}, {kOldValueNode, {{60, 0}}}});
    auto* inText = AddTo(piece, new COldEarlyCurve11());
    inText->x = inText->y = 500;
    auto* outText = AddTo(piece, new COldEarlyCurve11());
    outText->x = 1200;
    outText->y = 500;
    piece.ClipButtonholes();
    piece.ClipCircles();
    piece.ClipTexts();
    EXPECT_EQ(Points(*bh), (std::vector<XY>{{600, 600}, {1600, 600}, {100, 100}, {200, 100}}));
    EXPECT_EQ(Points(*circles), (std::vector<XY>{{500, 500}, {999, 999}}));
    // Each circle left is its centre run and its radius run.
    EXPECT_EQ(circles->GetNodeCount(), 8);
    EXPECT_EQ(circles->GetHead()->next->next->x, 40);
    EXPECT_EQ(CurvesOfKind(piece, 11), std::vector<COldEarlyCurve*>{inText});
}

// Without an outline nothing is clipped.
TEST_F(EarlyClipTest, NoOutlineNoClip) {
    COldEarlyPiece piece;
    auto* holes = AddTo(piece, new COldEarlyCurve2());
    AddHole(*holes, 5000, 5000);
    auto* line = AddTo(piece, new COldEarlyCurve9());
    AddRuns(*line, {{0, {{5000, 0}}}, {0, {{6000, 0}}}});
    for (auto clip : {&COldEarlyPiece::ClipHoles, &COldEarlyPiece::ClipButtonholes, &COldEarlyPiece::ClipDrillHoles,
                      &COldEarlyPiece::ClipCircles, &COldEarlyPiece::ClipTexts, &COldEarlyPiece::ClipLines})
        (piece.*clip)();
    EXPECT_EQ(piece.GetCurveCount(), 2);
    EXPECT_EQ(holes->GetNodeCount(), 4);
    EXPECT_EQ(line->GetNodeCount(), 4);
}

// An open line that leaves the outline and comes back: one open line per
// inside stretch, each ending at its crossing, ends with kind word 0, the
// line cut removed. A closed line wholly inside stays as it was; one across
// the outline becomes the open line of its inside stretch.
TEST_F(EarlyClipTest, AssistantLinesAreCutIntoTheirInsideStretches) {
    struct {
        const char* name;
        bool closed;
        std::vector<XY> points;
        std::vector<std::vector<XY>> open;  // the open lines afterwards, the original gone when not empty
    } rows[] = {
        {"open out and back", false, {{200, 500}, {1500, 500}, {1500, 700}, {800, 700}},
         {{{200, 500}, {1000, 500}}, {{1000, 700}, {800, 700}}}},
        {"open inside", false, {{200, 500}, {800, 500}, {800, 700}}, {}},
        {"open within a millimetre outside", false, {{200, 500}, {1050, 500}}, {{{200, 500}, {1000, 500}, {1050, 500}}}},
        {"closed inside", true, {{200, 200}, {800, 200}, {800, 800}, {200, 800}}, {}},
        {"closed across", true, {{800, 400}, {1200, 400}, {1200, 600}, {800, 600}},
         {{{1000, 600}, {800, 600}, {800, 400}, {1000, 400}}}},
    };
    for (const auto& r : rows) {
        COldEarlyPiece piece;
        Square(piece);
        COldEarlyCurve* line = r.closed ? static_cast<COldEarlyCurve*>(new COldEarlyCurve8()) : new COldEarlyCurve9();
        AddTo(piece, line);
        for (const XY& p : r.points) AddRun(*line, {0x100, {p}});
        dynamic_cast<COldEarlySmoothCurve*>(line)->RebuildCache();
        piece.ClipLines();
        std::vector<COldEarlyCurve*> open = CurvesOfKind(piece, 9);
        if (r.open.empty()) {
            ASSERT_EQ(piece.GetCurveCount(), 2) << r.name;
            EXPECT_EQ(CurvesOfKind(piece, r.closed ? 8 : 9), std::vector<COldEarlyCurve*>{line}) << r.name;
            EXPECT_EQ(Points(*line), r.points) << r.name;
            continue;
        }
        EXPECT_TRUE(CurvesOfKind(piece, 8).empty()) << r.name;
        ASSERT_EQ(open.size(), r.open.size()) << r.name;
        for (std::size_t i = 0; i < open.size(); ++i) {
            EXPECT_EQ(Points(*open[i]), r.open[i]) << r.name << " line " << i;
            EXPECT_EQ(open[i]->GetNodeCount(), static_cast<int>(r.open[i].size()) * 2) << r.name;
            EXPECT_EQ(open[i]->GetHead()->kindWord, 0) << r.name;
            EXPECT_EQ(open[i]->PrevPoint(open[i]->GetHead())->kindWord, 0) << r.name;
        }
    }
}

TEST_F(EarlyClipTest, PointCurvesGoWhenTheyLeaveTheOutline) {
    struct {
        const char* name;
        int kind;
        std::vector<XY> nodes;
        bool kept;
    } rows[] = {
        {"marker inside", 27, {{500, 500}}, true},
        {"marker outside", 27, {{1500, 500}}, false},
        {"measure between outline points", 28, {{0, 0}, {1000, 1000}}, true},
        {"measure to a place off the points", 28, {{0, 0}, {500, 1000}}, false},
        {"tapered dart inside", 29, {{200, 200}, {500, 500}, {800, 200}}, true},
        {"tapered dart reaching out", 29, {{200, 200}, {500, 1500}, {800, 200}}, false},
        {"smooth curve outside", 26, {{2000, 2000}, {3000, 2000}}, false},
        {"smooth curve across", 26, {{500, 500}, {1500, 500}}, true},
        {"smooth curve crossing without a point inside", 26, {{-500, 500}, {1500, 500}}, true},
    };
    for (const auto& r : rows) {
        COldEarlyPiece piece;
        Square(piece);
        COldEarlyCurve* c = NewEarlyCurve(r.kind);
        AddTo(piece, c);
        for (const XY& p : r.nodes) c->NewTail(p.first, p.second, 0, 0);
        piece.ClipLines();
        EXPECT_EQ(CurvesOfKind(piece, r.kind).size(), r.kept ? 1u : 0u) << r.name;
    }
}

}  // namespace
