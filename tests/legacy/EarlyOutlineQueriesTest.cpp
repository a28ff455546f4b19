// Positions along an early outline by the marks' modes and their measures;
// the free smooth curve's display list: its queries and drawing.
#include "EarlyFixtures.h"

#include "geometry/ViewTransform.h"
#include "legacy/early/EarlyKinds.h"
#include "platform/RecordingDC.h"

#include <vector>

namespace {

using XY = std::pair<int, int>;

class EarlyOutlineQueriesTest : public CEarlyFixture {
protected:
    void SetUp() override {
        CEarlyFixture::SetUp();
        MakeSizes(3);
        g_EarlyBlock.SetUnitsPerMM(100);
        // The 100 mm square, its second corner growing by 2 mm a size;
        // corners 0 and 2 graded, 1 and 3 following.
        AddRun(m_outline, {0, {{0, 0}}});
        m_p1 = AddRun(m_outline, {2, {{10000, 0}, {10200, 0}, {10400, 0}}});
        AddRun(m_outline, {0, {{10000, 10000}}});
        AddRun(m_outline, {2, {{0, 10000}}});
        m_p0 = m_outline.GetHead();
        m_p2 = m_outline.NextPoint(m_p1);
        m_outline.RebuildCache();
    }
    XY Along(int a, int b, int mode, COldCurveNode* pa, COldCurveNode* pb, int size = 0) const {
        XY out{-1, -1};
        m_outline.PointAlongOutline(a, b, mode, pa, pb, EarlySizeAt(size), &out.first, &out.second);
        return out;
    }
    XY From(int a, int b, int mode, COldCurveNode* p) const {
        XY out{-1, -1};
        m_outline.PointAlongOutlineFrom(a, b, mode, p, EarlySizeAt(0), &out.first, &out.second);
        return out;
    }
    COldCurveNode* Cache(int size, int index) const {
        COldCurveNode* c = m_outline.GetCacheHead(EarlySizeAt(size));
        for (int i = 0; i < index; ++i) c = c->next;
        return c;
    }

    COldEarlyCurve0 m_outline;
    COldCurveNode* m_p0 = nullptr;
    COldCurveNode* m_p1 = nullptr;
    COldCurveNode* m_p2 = nullptr;
};

TEST_F(EarlyOutlineQueriesTest, PointsAlongTheOutlineByMode) {
    struct Case {
        const char* what;
        int a, b, mode, size;
        bool toP2;  // B is the third corner, else the second
        XY want;
    };
    const std::vector<Case> cases = {
        {"halfway by length", 1, 1, 0, 0, false, {5000, 0}},
        {"halfway in the graded size", 1, 1, 0x300, 2, false, {5200, 0}},
        {"a quarter round two corners", 1, 3, 0, 0, true, {5000, 0}},
        {"a distance from A", 2500, 0, 0x100, 0, false, {2500, 0}},
        {"a negative distance goes back from A", -2500, 0, 0x400, 0, false, {0, 2500}},
        {"exactly on a node", 10000, 0, 0x100, 0, false, {10000, 0}},
        {"past a node", 15000, 0, 0x100, 0, false, {10000, 5000}},
        {"b back from B", 0, 2500, 0x200, 0, false, {7500, 0}},
        {"a negative b goes on from B", 0, -2500, 0x500, 0, false, {10000, 2500}},
        {"an unknown mode changes nothing", 2500, 0, 0x600, 0, false, {-1, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Along(c.a, c.b, c.mode, m_p0, c.toP2 ? m_p2 : m_p1, c.size), c.want) << c.what;
    EXPECT_EQ(Along(1, 1, 0, m_p0, nullptr), XY(-1, -1)) << "a missing reference";
    // One reference: mode 0 runs to the next graded corner (the third),
    // 0x300 to the next point.
    EXPECT_EQ(From(1, 3, 0, m_p0), XY(5000, 0));
    EXPECT_EQ(From(1, 3, 0x300, m_p0), XY(2500, 0));
}

TEST_F(EarlyOutlineQueriesTest, MeasuresAlongTheOutline) {
    int f = 0, t = 0, s = 0;
    // A quarter along the first edge, from the first corner's span to the
    // next graded corner (the third): 20,000 long.
    m_outline.MeasureAlongOutline(2500, 0, Cache(0, 0), Cache(0, 0), 0, &f, &t, &s);
    EXPECT_EQ(std::vector<int>({f, t, s}), std::vector<int>({2500, 17500, 20000}));
    // The span to the next point only; the same from its end backwards.
    m_outline.MeasureAlongOutline(2500, 0, Cache(0, 0), Cache(0, 0), 0x300, &f, &t, &s);
    EXPECT_EQ(std::vector<int>({f, t, s}), std::vector<int>({2500, 7500, 10000}));
    m_outline.MeasureAlongOutline(2500, 0, Cache(0, 0), Cache(0, 1), 0x500, &f, &t, &s);
    EXPECT_EQ(std::vector<int>({f, t, s}), std::vector<int>({2500, 7500, 10000}));
    // Beyond the span's end one distance goes negative.
    m_outline.MeasureAlongOutline(10000, 2500, Cache(0, 1), Cache(0, 0), 0x400, &f, &t, &s);
    EXPECT_EQ(std::vector<int>({f, t, s}), std::vector<int>({12500, -2500, 10000}));
    // By positions, in the graded size.
    m_outline.MeasurePointAt(10400, 2500, 0, 0, 0x400, EarlySizeAt(2), &f, &t, &s);
    EXPECT_EQ(std::vector<int>({f, t, s}), std::vector<int>({12900, -2500, 10400}));
}

TEST_F(EarlyOutlineQueriesTest, DistancesAndFractionsFromAPoint) {
    int x = 0, y = 0;
    // Type 1 takes the backward point only when strictly nearer the fallback.
    m_outline.PointAtDistance(5000, 1, 0, 0, m_p0, EarlySizeAt(0), &x, &y);
    EXPECT_EQ(XY(x, y), XY(5000, 0));
    m_outline.PointAtDistance(-5000, 1, 0, 6000, m_p0, EarlySizeAt(0), &x, &y);
    EXPECT_EQ(XY(x, y), XY(0, 5000));
    // Types 0 and 3 start from the fallback: without a point it stays.
    m_outline.PointAtDistance(5000, 3, 7, 8, nullptr, EarlySizeAt(0), &x, &y);
    EXPECT_EQ(XY(x, y), XY(7, 8));
    m_outline.PointAtFraction(0.25, 7, 8, m_p0, m_p2, EarlySizeAt(2), &x, &y);
    EXPECT_EQ(XY(x, y), XY(5101, 0));  // a quarter of 20,407.99, truncated
    m_outline.PointAtFraction(0.25, 7, 8, m_p0, nullptr, EarlySizeAt(0), &x, &y);
    EXPECT_EQ(XY(x, y), XY(7, 8));
}

TEST_F(EarlyOutlineQueriesTest, MarksMeasuredByTheirReferences) {
    struct Case {
        const char* what;
        int word;
        XY at;
        std::vector<XY> refs;
        int result, d1, d2;
    };
    const std::vector<Case> cases = {
        {"one reference, on the outline", 0x1000, {2500, 50}, {{0, 0}}, 1, 2500, 0},
        {"one reference, off the outline: straight", 0x1000, {2500, 500}, {{0, 0}}, 1, 2550, 0},
        {"two references: the way between them", 0x2000, {2500, 50}, {{0, 0}, {10000, 0}}, 1, 2500, 10000},
        {"a reference off the outline", 0x1000, {2500, 50}, {{1, 1}}, 0, -7, -7},
        {"no reference type", 0, {2500, 50}, {{0, 0}}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        COldEarlyCurve5 mark;
        COldCurveNode* node = AddRun(mark, {c.word, {c.at}});
        for (const XY& r : c.refs) mark.NewTail(r.first, r.second, 104, 0);
        AddRun(mark, {0, {{5000, 5000}}});
        int d1 = -7, d2 = -7;
        EXPECT_EQ(m_outline.MeasureReferencedNode(node, mark, EarlySizeAt(0), &d1, &d2), c.result) << c.what;
        EXPECT_EQ(XY(d1, d2), XY(c.d1, c.d2)) << c.what;
    }
}

class EarlyDisplayListTest : public CEarlyFixture {
protected:
    void SetUp() override {
        CEarlyFixture::SetUp();
        MakeSizes(1);
    }
    static void Points(COldEarlyCurve26& c, const std::vector<std::pair<int, XY>>& pts) {
        for (const auto& p : pts) c.NewTail(p.second.first, p.second.second, p.first, 0);
        c.RebuildDisplayList();
    }
};

TEST_F(EarlyDisplayListTest, QueriesOfTheDisplayList) {
    // Three corners: the list as built, the curve's own points.
    COldEarlyCurve26 corners;
    Points(corners, {{0, {0, 0}}, {0, {10000, 0}}, {0, {10000, 5000}}});
    EXPECT_EQ(corners.GetDisplayPoints(), (std::vector<CPoint>{{0, 0}, {10000, 0}, {10000, 5000}}));
    COldCurveNode* node = nullptr;
    int x = 0, y = 0;
    // Exactly on a segment's end: that end node, the last one included (the
    // closing segment is not taken).
    ASSERT_EQ(corners.NearestOnDisplayList(nullptr, 10000, 5000, 1.0, &node, &x, &y), 1);
    EXPECT_EQ(node, corners.DisplayList().head->previous);
    ASSERT_EQ(corners.NearestOnDisplayList(nullptr, 5000, 40, 1.0, &node, &x, &y), 1);
    EXPECT_EQ(node, corners.DisplayList().head);
    EXPECT_EQ(XY(x, y), XY(5000, 0));
    EXPECT_EQ(corners.NearestOnDisplayList(nullptr, 5000, 2500, 1.0, &node, &x, &y), 0) << "the closing segment";
    // A closed smooth curve: a hit between two points, on a spline node,
    // maps back to the curve point before it.
    COldEarlyCurve26 smooth;
    Points(smooth, {{3, {0, 0}}, {1, {10000, 0}}, {1, {10000, 10000}}, {1, {0, 10000}}});
    const COldNodeList& list = smooth.DisplayList();
    ASSERT_GT(list.count, 5);
    const COldCurveNode* spline = list.head;
    while (spline->Code() != kOldIntermediate) spline = spline->next;
    const COldCurveNode* before = spline->previous;
    while (before->Code() == kOldIntermediate) before = before->previous;
    COldCurveNode* point = nullptr;
    ASSERT_EQ(smooth.HitDisplayList(spline->x, spline->y, 0.5, &point, &x, &y), 1);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(XY(point->x, point->y), XY(before->x, before->y));
    EXPECT_EQ(smooth.DisplayNodeToPoint(before), point);
    // Two points: the unsmoothed list of two.
    COldEarlyCurve26 two;
    Points(two, {{1, {0, 0}}, {1, {500, 500}}});
    EXPECT_EQ(two.GetDisplayPoints().size(), 2u);
}

TEST_F(EarlyDisplayListTest, DrawnInThreeFormsTwoOfThemExclusiveOr) {
    COldEarlyCurve26 c;
    Points(c, {{0, {0, 0}}, {0, {1000, 0}}, {0, {1000, 500}}});
    const CViewTransform view(10, CPoint(0, 0));
    struct Case {
        COldEarlyCurve26::EDisplayForm form;
        const char* rop;
        const char* pen;
    };
    for (const Case& k : {Case{COldEarlyCurve26::kCopy, "", "Pen 0 1 RGB(255,64,0)"},
                          Case{COldEarlyCurve26::kXorPink, "ROP2 7", "Pen 0 1 RGB(255,64,128)"},
                          Case{COldEarlyCurve26::kXorOrange, "ROP2 7", "Pen 0 1 RGB(255,64,0)"}}) {
        CRecordingDC dc;
        c.DrawDisplayList(dc, view, k.form);
        const std::string record = dc.Dump();
        EXPECT_NE(record.find(k.pen), std::string::npos) << record;
        EXPECT_NE(record.find("Polyline 0,0 100,0 100,50"), std::string::npos) << record;
        EXPECT_EQ(record.find("ROP2 7") != std::string::npos, *k.rop != 0) << record;
        EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    }
    // Smooth curves hidden: nothing drawn.
    g_EarlyShowSmooth = 0;
    CRecordingDC dc;
    c.DrawDisplayList(dc, view, COldEarlyCurve26::kXorPink);
    EXPECT_EQ(dc.DumpDrawing(), "");
}

}  // namespace
