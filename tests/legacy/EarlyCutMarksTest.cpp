// The marks carried out to a new early cut line: V-dart legs, straight lines,
// T-marked segments and notches, in every size; and the cut line's loop
// removal, the indexed form against the plain scan.
#include "EarlyFixtures.h"

#include "legacy/early/EarlyCutLine.h"
#include "legacy/early/EarlyKinds.h"

#include <cmath>
#include <random>
#include <vector>

namespace {

using XY = std::pair<int, int>;

class EarlyCutMarksTest : public CEarlyFixture {
protected:
    void SetUp() override {
        CEarlyFixture::SetUp();
        MakeCutLineBlock();
    }
    // A counter-clockwise outline (y up) with the same seam widths and type
    // 6 at every point; corners given per size or once for all.
    static COldEarlyCurve0* Outline(COldEarlyPiece& piece, const std::vector<CEarlyPointSpec>& pts, int width,
                                    int code = 0) {
        auto* outline = new COldEarlyCurve0();
        for (CEarlyPointSpec p : pts) {
            p.kindWord = code;
            AddRun(*outline, p);
            outline->NewTail(Widths(width, width), 6, kOldParameterNode, 0);
        }
        COldEarlyCurve* c = outline;
        piece.AddCurve(c);
        outline->RebuildCache();
        return outline;
    }
    // The 100 mm square whose far corner grows by 2 mm a size.
    static COldEarlyCurve0* Square(COldEarlyPiece& piece, int width, int code = 0) {
        return Outline(piece,
                       {{0, {{0, 0}}},
                        {0, {{10000, 0}, {10200, 0}, {10400, 0}}},
                        {0, {{10000, 10000}, {10200, 10200}, {10400, 10400}}},
                        {0, {{0, 10000}, {0, 10200}, {0, 10400}}}},
                       width, code);
    }
    template <class T>
    static T* Add(COldEarlyPiece& piece, const std::vector<CEarlyPointSpec>& pts, int trailing = -1) {
        auto* c = new T();
        AddRuns(*c, pts);
        if (trailing >= 0) c->NewTail(0, 0, trailing, 0);
        COldEarlyCurve* base = c;
        piece.AddCurve(base);
        return c;
    }
    static COldEarlyCurve* Find(const COldEarlyPiece& piece, int kind) {
        COldEarlyCurve* c = nullptr;
        return piece.FindCurve(kind, &c) ? c : nullptr;
    }
    // Every node of a curve: (x, y) and kind word.
    static std::vector<std::pair<XY, int>> Nodes(const COldEarlyCurve& c) {
        std::vector<std::pair<XY, int>> out;
        COldCurveNode* p = c.GetHead();
        for (int i = 0; i < c.GetNodeCount(); ++i, p = p->next) out.push_back({{p->x, p->y}, p->kindWord});
        return out;
    }
    // The cut line's point runs that carry a mark flag, in curve order.
    static std::vector<std::vector<XY>> MarkedRuns(const COldEarlyCurve& cut, int flag) {
        std::vector<std::vector<XY>> out;
        COldCurveNode* p = cut.GetHead();
        for (int i = 0; i < cut.GetNodeCount(); ++i, p = p->next)
            if (p->IsPoint() && (p->kindWord & flag)) {
                EXPECT_EQ(p->kindWord & 0xFF, 2);
                out.push_back({});
                for (int k = 0; k < EarlySizeCount(); ++k) {
                    const COldCurveNode* q = COldEarlyCurve::RunNode(p, k);
                    if (k > 0) {
                        EXPECT_EQ(q->kindWord, kOldSizeCopy);
                    }
                    out.back().emplace_back(q->x, q->y);
                }
            }
        return out;
    }
};

TEST_F(EarlyCutMarksTest, AVDartsLegsReachTheCutLineInEverySize) {
    COldEarlyPiece piece;
    Square(piece, 1000);
    // Legs on the bottom edge, tip 30 mm in; its parameter node last.
    Add<COldEarlyCurve6>(piece, {{0, {{4000, 0}}}, {5, {{5000, 3000}}}, {0, {{6000, 0}}}}, kOldParameterNode | 0x300);
    ASSERT_EQ(piece.RebuildDerivedCurves(1), 1);
    const COldEarlyCurve* r = Find(piece, 19);
    ASSERT_NE(r, nullptr);
    // Crossing, tip, crossing (a run each) and the dart's last node: 3N + 1.
    std::vector<std::pair<XY, int>> want;
    for (int k = 0; k < 3; ++k) want.push_back({{3667, -1000}, k == 0 ? 0 : 64});
    for (int k = 0; k < 3; ++k) want.push_back({{5000, 3000}, k == 0 ? 5 : 64});
    for (int k = 0; k < 3; ++k) want.push_back({{6333, -1000}, k == 0 ? 0 : 64});
    want.push_back({{0, 0}, kOldParameterNode | 0x300});
    EXPECT_EQ(Nodes(*r), want);
    // Both crossings are points of the cut line (0x800), in order along it.
    const std::vector<std::vector<XY>> marked = MarkedRuns(*Find(piece, 12), 0x800);
    EXPECT_EQ(marked, (std::vector<std::vector<XY>>{std::vector<XY>(3, {3667, -1000}), std::vector<XY>(3, {6333, -1000})}));
    EXPECT_EQ(Find(piece, 12)->GetPointCount(), 6);
    // A second rebuild replaces the marks: one of each again.
    ASSERT_EQ(piece.RebuildDerivedCurves(1), 1);
    EXPECT_EQ(piece.GetCurveCount(), 4);
    EXPECT_EQ(MarkedRuns(*Find(piece, 12), 0x800).size(), 2u);
    // Without the full flag no mark is built.
    ASSERT_EQ(piece.RebuildDerivedCurves(0), 1);
    EXPECT_EQ(Find(piece, 19), nullptr);
}

TEST_F(EarlyCutMarksTest, StraightLinesByTheAllowancesSideAndReach) {
    struct Case {
        const char* what;
        int width;  // both widths; negative: inside the outline
        XY a, b;
        bool made;
        std::vector<XY> crossings;  // per size
    };
    const std::vector<Case> cases = {
        {"outside: beyond the first point", 1000, {10000, 5000}, {8000, 5000}, true,
         {{11000, 5000}, {11200, 5000}, {11400, 5000}}},
        {"outside: the cut line lies behind the line's direction", 1000, {10000, 5000}, {12000, 5000}, false, {}},
        {"outside: farther than three widths", 1000, {6000, 5000}, {4000, 5000}, false, {}},
        {"inside: between the points", -1000, {10000, 5000}, {8000, 5000}, true,
         {{9000, 5000}, {9200, 5000}, {9400, 5000}}},
        {"inside: beyond the second point", -1000, {10000, 5000}, {9800, 5000}, true,
         {{9000, 5000}, {9200, 5000}, {9400, 5000}}},
        {"inside: behind the first point", -1000, {10000, 5000}, {10500, 5000}, false, {}},
    };
    for (const Case& c : cases) {
        g_EarlyBlock.Reset();
        MakeSizes(3);
        COldEarlyPiece piece;
        Square(piece, c.width);
        Add<COldEarlyCurve5>(piece, {{0, {c.a}}, {0, {c.b}}});
        ASSERT_EQ(piece.RebuildDerivedCurves(1), 1) << c.what;
        const COldEarlyCurve* r = Find(piece, 17);
        ASSERT_EQ(r != nullptr, c.made) << c.what;
        const std::vector<std::vector<XY>> marked = MarkedRuns(*Find(piece, 12), 0x2000);
        if (!c.made) {
            EXPECT_TRUE(marked.empty()) << c.what;
            continue;
        }
        // The crossing's run, then the line's second point's: 2N.
        std::vector<std::pair<XY, int>> want;
        for (int k = 0; k < 3; ++k) want.push_back({c.crossings[static_cast<std::size_t>(k)], k == 0 ? 0 : 64});
        for (int k = 0; k < 3; ++k) want.push_back({c.b, k == 0 ? 0 : 64});
        EXPECT_EQ(Nodes(*r), want) << c.what;
        EXPECT_EQ(marked, std::vector<std::vector<XY>>{c.crossings}) << c.what;
    }
}

TEST_F(EarlyCutMarksTest, OfTwoCrossingsTheNearerOneCounts) {
    // An L whose cut line the line's extension crosses twice near the
    // reflex corner: first (along the cut line) the far crossing at
    // (5500, 5000), then the near one at (5000, 5500).
    COldEarlyPiece piece;
    Outline(piece,
            {{0, {{0, 0}}}, {0, {{10000, 0}}}, {0, {{10000, 4000}}}, {0, {{4000, 4000}}}, {0, {{4000, 10000}}},
             {0, {{0, 10000}}}},
            1000);
    Add<COldEarlyCurve5>(piece, {{0, {{4000, 6500}}}, {0, {{3000, 7500}}}});
    ASSERT_EQ(piece.RebuildDerivedCurves(1), 1);
    const COldEarlyCurve* r = Find(piece, 17);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(RunOf(*r, 0), std::vector<XY>(3, {5000, 5500}));
    EXPECT_EQ(MarkedRuns(*Find(piece, 12), 0x2000), std::vector<std::vector<XY>>{std::vector<XY>(3, {5000, 5500})});
}

TEST_F(EarlyCutMarksTest, TMarkedSegmentsReachOutAtBothEnds) {
    // A segment across the square: out of the bottom and out of the top,
    // whose cut line moves up by 2 mm a size.
    {
        COldEarlyPiece piece;
        Square(piece, 1000);
        Add<COldEarlyCurve7>(piece, {{0, {{3000, 500}}}, {0, {{3000, 9500}}}});
        ASSERT_EQ(piece.RebuildDerivedCurves(1), 1);
        const COldEarlyCurve* r = Find(piece, 20);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->GetNodeCount(), 2 * 3);
        EXPECT_EQ(RunOf(*r, 0), std::vector<XY>(3, {3000, -1000}));
        EXPECT_EQ(RunOf(*r, 1), (std::vector<XY>{{3000, 11000}, {3000, 11200}, {3000, 11400}}));
        EXPECT_EQ(MarkedRuns(*Find(piece, 12), 0x1000).size(), 2u);
    }
    // One end beyond three widths: no kind-20 curve; the end that reached
    // keeps its cut-line point.
    {
        COldEarlyPiece piece;
        Square(piece, 1000);
        Add<COldEarlyCurve7>(piece, {{0, {{3000, 500}}}, {0, {{3000, 5000}}}});
        ASSERT_EQ(piece.RebuildDerivedCurves(1), 1);
        EXPECT_EQ(Find(piece, 20), nullptr);
        EXPECT_EQ(MarkedRuns(*Find(piece, 12), 0x1000).size(), 1u);
    }
}

TEST_F(EarlyCutMarksTest, NotchesAndTheirReferenceModes) {
    struct Case {
        int outlineCode;
        int mode;
        int wantMode;
        XY reference;
    };
    // The notch crosses the cut line's first segment, from (-1000, -1000) to
    // (11000, -1000): modes 0 and 1 refer to the graded point before, 2 to
    // the one at or after the crossing; without graded points 3 is added.
    const std::vector<Case> cases = {
        {0, 0, 0, {-1000, -1000}}, {0, 2, 2, {11000, -1000}}, {2, 0, 3, {-1000, -1000}},
        {2, 1, 4, {-1000, -1000}}, {2, 2, 5, {11000, -1000}}, {0, 4, 4, {-1000, -1000}},
        {0, 5, 5, {11000, -1000}}, {0, 9, 9, {5000, -1000}},
    };
    for (const Case& c : cases) {
        g_EarlyBlock.Reset();
        MakeSizes(3);
        COldEarlyPiece piece;
        Square(piece, 1000, c.outlineCode);
        auto* notches = new COldEarlyCurve13();
        AddRun(*notches, {0, {{5000, 0}}});
        AddRun(*notches, {2, {{5000, 500}}});
        notches->NewTail(7, 8, 103, 0);
        notches->NewTail(0, 0, 104 | (c.mode << 8), 0);
        // A second notch beyond reach in the last size only: rolled back.
        AddRun(*notches, {0, {{5000, 0}, {5000, 0}, {5000, 9000}}});
        AddRun(*notches, {2, {{5000, 500}, {5000, 500}, {5000, 9500}}});
        notches->NewTail(7, 8, 103, 0);
        notches->NewTail(0, 0, 104, 0);
        COldEarlyCurve* base = notches;
        piece.AddCurve(base);
        ASSERT_EQ(piece.RebuildDerivedCurves(1), 1);
        const COldEarlyCurve* r = Find(piece, 18);
        ASSERT_NE(r, nullptr) << c.mode;
        // The crossing's run, the second point moved with it, the trailing
        // node and the reference node: 2N + 2; nothing goes into the cut line.
        std::vector<std::pair<XY, int>> want;
        for (int k = 0; k < 3; ++k) want.push_back({{5000, -1000}, k == 0 ? 0 : 64});
        for (int k = 0; k < 3; ++k) want.push_back({{5000, -500}, k == 0 ? 2 : 64});
        want.push_back({{7, 8}, 103});
        want.push_back({c.reference, 104 | (c.wantMode << 8)});
        EXPECT_EQ(Nodes(*r), want) << c.outlineCode << " " << c.mode;
        EXPECT_EQ(Find(piece, 12)->GetPointCount(), 4) << c.mode;
    }
}

// Self-crossing polygons: a ring of loops (each turn crossing the last) in
// each of several sizes, and random jumbles.
std::vector<CEarlySlot> LoopedRing(int n, int loops, double grow, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> jitter(-30, 30);
    std::vector<CEarlySlot> out;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * M_PI * i / n;
        const double r = 50000 * grow, a = 9000 * grow;
        out.push_back({i % 7 == 0 ? 0 : 100, static_cast<int>(r * std::cos(t) + a * std::cos(loops * t)) + jitter(rng),
                       static_cast<int>(r * std::sin(t) + a * std::sin(loops * t)) + jitter(rng), false});
    }
    return out;
}

TEST_F(EarlyCutMarksTest, ACrossingAUnitBeyondASegmentsBoxCounts) {
    // Segment 0 ends at x = 10; segment 3 stands at x = 11: their lines meet
    // at (11, 0), which the crossing test accepts within its unit. The
    // smaller loop (through entries 1-3) collapses onto it.
    std::vector<CEarlySlot> poly = {{0, 0, 0, false},   {0, 10, 0, false}, {0, 30, -20, false},
                                    {0, 11, -5, false}, {0, 11, 5, false}, {0, 0, 40, false}};
    for (auto remove : {RemoveEarlyCutLoops, RemoveEarlyCutLoopsPlain}) {
        std::vector<CEarlySlot> e = poly;
        remove(e, 6);
        std::vector<XY> got;
        for (const CEarlySlot& s : e) got.emplace_back(s.x, s.y);
        EXPECT_EQ(got, (std::vector<XY>{{0, 0}, {11, 0}, {11, 0}, {11, 0}, {11, 5}, {0, 40}}));
    }
}

TEST_F(EarlyCutMarksTest, TheIndexedLoopRemovalIsThePlainScan) {
    int collapsed = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::vector<CEarlySlot> poly;
        if (seed % 2) {
            poly = LoopedRing(200 + static_cast<int>(seed) * 7, 5 + static_cast<int>(seed % 9), 1 + seed / 40.0, seed);
        } else {
            std::mt19937 rng(seed);
            std::uniform_int_distribution<int> at(-2000, 2000);
            for (int i = 0; i < 12 + static_cast<int>(seed); ++i) poly.push_back({0, at(rng), at(rng), false});
            // Repeated entries and collinear runs, as the walk leaves them.
            poly.insert(poly.begin() + 3, poly[3]);
            poly.insert(poly.begin() + 6, {0, (poly[5].x + poly[6].x) / 2, (poly[5].y + poly[6].y) / 2, false});
        }
        std::vector<CEarlySlot> plain = poly, indexed = poly;
        const int n = static_cast<int>(poly.size());
        RemoveEarlyCutLoopsPlain(plain, n);
        RemoveEarlyCutLoops(indexed, n);
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(indexed[static_cast<std::size_t>(i)].x, plain[static_cast<std::size_t>(i)].x) << seed << " " << i;
            ASSERT_EQ(indexed[static_cast<std::size_t>(i)].y, plain[static_cast<std::size_t>(i)].y) << seed << " " << i;
            collapsed += plain[static_cast<std::size_t>(i)].x != poly[static_cast<std::size_t>(i)].x;
        }
    }
    EXPECT_GT(collapsed, 0);  // the inputs do cross
}

}  // namespace
