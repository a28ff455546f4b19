// Tangents to three-point arcs and circles on the tool harness: from a point
// to a circle and back, the arc's side of its chord, a point on the circle,
// the tangents of two circles apart, overlapping and nested, ends on the
// arcs' vertices, and a second click without a tangent.
#include "DraftFixture.h"

#include "geometry/Distances.h"
#include "tools/ToolCatalog.h"
#include "tools/curves/ArcTangent.h"

#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

class ArcTangentTool : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_tool.Reset();
    }
    // A three-point line: a circle through c+(0,r), c+(r,0), c+(0,-r), or
    // the arc from a through m to b.
    CGDPLine* Circle(CPoint c, int r) {
        CGDPPoint* const points[3] = {Point({c.x, c.y + r}), Point({c.x + r, c.y}), Point({c.x, c.y - r})};
        return CTKSTool::AddNodeLine(nullptr, points, {NODE_ARC, NODE_ARC, NODE_ARC}, {0, 0, 0}, 1, 0);
    }
    CGDPLine* Arc(CPoint a, CPoint m, CPoint b) {
        CGDPPoint* const points[3] = {Point(a), Point(m), Point(b)};
        return CTKSTool::AddNodeLine(nullptr, points, {NODE_CORNER, NODE_ARC, NODE_CORNER}, {1, 0, 1}, 0, 0);
    }
    static bool IsVertexOf(CGDPLine* line, CPoint p) {
        CPointList polyline;
        line->BuildSizePolyline(1, &polyline);
        for (POSITION pos = polyline.GetHeadPosition(); pos;)
            if (polyline.GetNext(pos) == p) return true;
        return false;
    }
    // The ends of the one line the tool made (the last line of the style).
    std::vector<CPoint> MadeEnds() {
        auto lines = StyleElements<CGDPLine>();
        std::vector<CPoint> out;
        if (lines.empty()) return out;
        for (CGDPPoint* p : NodePoints(lines.back())) out.push_back(p->GetPos(1));
        return out;
    }
    // Within 2 mm: the polyline's vertices lie that close together.
    static bool Near(CPoint a, CPoint b, int within = 200) {
        return std::abs(a.x - b.x) <= within && std::abs(a.y - b.y) <= within;
    }

    CTArcTangent m_tool;
};

TEST_F(ArcTangentTool, FromAPointToACircleOrArcAndBack) {
    // About (0, 0) with radius 2000, from (6000, 0): the touching points are
    // (667, ±1886).
    struct Case {
        const char* what;
        std::function<CGDPLine*()> make;
        std::function<void()> clicks;
        CPoint touching;
    } cases[] = {
        {"circle first, the touching point nearer its click", [&] { return Circle({0, 0}, 2000); },
         [&] {
             Click(m_tool, {1414, 1414});
             Click(m_tool, {6000, 0});
         },
         {667, 1886}},
        {"point first: equal distances take the second candidate", [&] { return Circle({0, 0}, 2000); },
         [&] {
             Click(m_tool, {6000, 0});
             Click(m_tool, {1414, 1414});
         },
         {667, -1886}},
        {"an arc with one candidate on its side of the chord",
         [&] { return Arc({2000, 0}, {0, 2000}, {-2000, 0}); },
         [&] {
             Click(m_tool, {6000, 0});
             Click(m_tool, {-1414, 1414});
         },
         {667, 1886}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        CGDPLine* arc = c.make();
        const std::vector<BYTE> before = Bytes();
        g_LineStyle = 3;  // the current type is not the tangent's
        c.clicks();
        EXPECT_EQ(m_tool.m_nStep, 0);
        const std::vector<CPoint> ends = MadeEnds();
        ASSERT_EQ(ends.size(), 2u);
        auto lines = StyleElements<CGDPLine>();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(NodeTypes(lines.back()), (std::vector<int>{NODE_CORNER, NODE_CORNER}));
        EXPECT_EQ(lines.back()->GetLineType(), 0);
        EXPECT_EQ(lines.back()->GetLineWidth(), 1);
        // The touching end lies on a vertex of the arc's polyline, near the exact point.
        const CPoint touching = Near(ends[0], CPoint(6000, 0), 0) ? ends[1] : ends[0];
        const CPoint from = Near(ends[0], CPoint(6000, 0), 0) ? ends[0] : ends[1];
        EXPECT_EQ(from, CPoint(6000, 0));
        EXPECT_TRUE(Near(touching, c.touching)) << touching.x << "," << touching.y;
        EXPECT_TRUE(IsVertexOf(arc, touching));
        CheckModelInEverySize();
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
    }
}

TEST_F(ArcTangentTool, TheTangentsOfTwoCircles) {
    struct Case {
        const char* what;
        CPoint c1;
        int r1;
        CPoint c2;
        int r2;
        std::size_t points;
    } cases[] = {
        {"apart: two outer and two inner", {0, 0}, 2000, {10000, 0}, 1000, 8},
        {"the smaller first", {10000, 0}, 1000, {0, 0}, 2000, 8},
        {"overlapping: the outer two", {0, 0}, 2000, {2500, 0}, 1000, 4},
        {"nested: none", {0, 0}, 2000, {500, 0}, 1000, 0},
        {"the same circle twice: none", {0, 0}, 2000, {0, 0}, 2000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<CPoint> t = CTArcTangent::TangentsOfTwoCircles(c.c1, c.r1, c.c2, c.r2);
        ASSERT_EQ(t.size(), c.points);
        for (std::size_t i = 0; i + 1 < t.size(); i += 2) {
            // Each pair touches the first circle first, the second second, and
            // stands square to both radii.
            EXPECT_NEAR(PointDistance(t[i], c.c1), c.r1, 2);
            EXPECT_NEAR(PointDistance(t[i + 1], c.c2), c.r2, 2);
            const double dx = t[i + 1].x - t[i].x, dy = t[i + 1].y - t[i].y, len = std::hypot(dx, dy);
            EXPECT_NEAR(((t[i].x - c.c1.x) * dx + (t[i].y - c.c1.y) * dy) / len / c.r1, 0.0, 0.002);
        }
    }
    // From a point: none inside, the point itself on the circle.
    EXPECT_TRUE(CTArcTangent::TangentsFromPoint({0, 0}, 2000, {1000, 0}).empty());
    EXPECT_EQ(CTArcTangent::TangentsFromPoint({0, 0}, 2000, {2000, 0}),
              (std::vector<CPoint>{{2000, 0}, {2000, 0}}));
}

TEST_F(ArcTangentTool, BetweenTwoCirclesTheNearestInSumWithEndsOnTheVertices) {
    CGDPLine* big = Circle({0, 0}, 2000);
    CGDPLine* small = Circle({10000, 0}, 1000);
    struct Case {
        const char* what;
        CPoint first, second;
        int signFirst, signSecond;  // the sides of the x axis the touching points lie on
    } cases[] = {
        {"the upper outer tangent", {1414, 1414}, {10707, 707}, 1, 1},
        {"the lower outer tangent", {1414, -1414}, {10707, -707}, -1, -1},
        {"an inner tangent", {1414, 1414}, {9293, -707}, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t lines = StyleElements<CGDPLine>().size();
        Click(m_tool, c.first);
        Click(m_tool, c.second);
        ASSERT_EQ(StyleElements<CGDPLine>().size(), lines + 1);
        const std::vector<CPoint> ends = MadeEnds();
        ASSERT_EQ(ends.size(), 2u);
        EXPECT_TRUE(IsVertexOf(big, ends[0]));
        EXPECT_TRUE(IsVertexOf(small, ends[1]));
        EXPECT_EQ(ends[0].y > 0 ? 1 : -1, c.signFirst);
        EXPECT_EQ(ends[1].y > 0 ? 1 : -1, c.signSecond);
    }
}

TEST_F(ArcTangentTool, NothingIsMadeWithoutATangent) {
    struct Case {
        const char* what;
        std::function<void()> act;
        int step;
    } cases[] = {
        {"a second click inside the circle drops the first pick", [&] { Click(m_tool, {500, 0}); }, 0},
        {"a second click on the circle itself (no length)", [&] { Click(m_tool, {0, 2000}); }, 0},
        {"UndoStep", [&] { EXPECT_EQ(m_tool.UndoStep(), 1); }, 0},
        {"Esc", [&] { m_tool.Cancel(); }, 0},
        {"a tool switch", [&] { m_tool.Deactivate(); }, 0},
        {"a right click", [&] { RightClick(m_tool, {6000, 0}); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Circle({0, 0}, 2000);
        const std::vector<BYTE> before = Bytes();
        Click(m_tool, {1414, 1414});
        ASSERT_EQ(m_tool.m_nStep, 1);
        c.act();
        EXPECT_EQ(m_tool.m_nStep, c.step);
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
    }
}

TEST_F(ArcTangentTool, InAPieceTheTangentIsAnAssistantCurveInEverySize) {
    CGPattern* piece = Piece({{0, 0}, {8000, 0}, {8000, 8000}, {0, 8000}}, {20000, 0}, M_PI / 6, 0);
    auto at = [&](CPoint p) { return m_style->ScreenToModel(piece->PatternToScreen(p.x, p.y)); };
    // A circle about (3000, 4000) of radius 2000 in the piece.
    CGDPPoint* points[3];
    const CPoint corners[3] = {{3000, 6000}, {5000, 4000}, {3000, 2000}};
    for (int i = 0; i < 3; ++i) {
        points[i] = new CGDPPoint(piece, 0, 1);
        for (int s = 0; s < 3; ++s) points[i]->SetPos(s, corners[i].x, corners[i].y);
        piece->AddCtrlPoint(points[i]);
    }
    CTKSTool::AddNodeLine(piece, points, {NODE_ARC, NODE_ARC, NODE_ARC}, {0, 0, 0}, 1, 1);
    ASSERT_EQ(Primitives<CGAssistantCurve>(piece).size(), 1u);
    const std::vector<BYTE> before = Bytes();
    Click(m_tool, at({4414, 5414}));
    ASSERT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.m_pPiece, piece);
    Click(m_tool, at({7000, 4000}));
    EXPECT_EQ(m_tool.m_nStep, 0);
    auto curves = Primitives<CGAssistantCurve>(piece);
    ASSERT_EQ(curves.size(), 2u);
    for (int s = 0; s < 3; ++s) EXPECT_TRUE(piece->IsInSize(s, curves[1]));
    CheckModelInEverySize();
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

// Enter over a design point takes a typed offset (x, then y) as every tool
// does: the tangent runs from the moved point; text that reads as no number
// ("abc", "-") is an offset of 0, as a click on the point; an offset leaving
// the model's range makes nothing and keeps the circle picked.
TEST_F(ArcTangentTool, TypedOffsetsMoveTheSecondPoint) {
    struct Case {
        const char* what;
        const char* typedX;
        bool made;
        CPoint from;
    } cases[] = {
        {"20 mm to the right", "20", true, {8000, 0}},
        {"no number", "abc", true, {6000, 0}},
        {"a minus alone", "-", true, {6000, 0}},
        {"beyond the range", "9999999", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Circle({0, 0}, 2000);
        Point({6000, 0});
        const std::vector<BYTE> before = Bytes();
        Click(m_tool, {1414, 1414});
        ASSERT_EQ(m_tool.m_nStep, 1);
        Rest(m_tool, {6000, 0});
        Enter(m_tool, c.typedX);
        Enter(m_tool, "0");
        if (!c.made) {
            EXPECT_EQ(StyleElements<CGDPLine>().size(), 1u);
            EXPECT_EQ(m_tool.m_nStep, 1);
            EXPECT_TRUE(m_bytes.m_entries.empty());
            EXPECT_EQ(Bytes(), before);
            continue;
        }
        EXPECT_EQ(m_tool.m_nStep, 0);
        const std::vector<CPoint> ends = MadeEnds();
        ASSERT_EQ(ends.size(), 2u);
        EXPECT_TRUE(ends[0] == c.from || ends[1] == c.from) << ends[0].x << "," << ends[0].y;
        CheckModelInEverySize();
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
    }
}

}  // namespace
