// The three-point arc on the tool harness: arcs and circles in the drafting
// area and in a graded piece turned 30 degrees, Shift's one switch per press,
// refused close clicks, step undo, and what Cancel, a tool switch, the
// document's undo and typed values leave behind.
#include "DraftFixture.h"

#include "geometry/Distances.h"
#include "tools/ToolCatalog.h"
#include "tools/curves/CurvesTools.h"
#include "tools/curves/ThreePointArc.h"

#include <cmath>
#include <functional>

namespace {

class ThreePointArcTool : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_tool.Reset();
    }
    static std::vector<int> Grading(const CGDPLine* line) {
        std::vector<int> out;
        for (POSITION pos = line->GetFirstNodePosition(); pos;) out.push_back(line->GetNextNode(pos)->m_nGrading);
        return out;
    }
    // The polyline of a size comes within a millimetre of the point.
    static bool PassesNear(CGDPLine* line, int size, CPoint p) {
        CPointList polyline;
        line->BuildSizePolyline(size, &polyline);
        for (POSITION pos = polyline.GetHeadPosition(); pos;)
            if (PointDistance(polyline.GetNext(pos), p) <= 100) return true;
        return false;
    }

    CT3PointArc m_tool;
};

TEST_F(ThreePointArcTool, ArcAndCircleThroughThreePointsInEverySize) {
    struct Case {
        const char* what;
        int arc;
        std::vector<int> types, grading;
        int closed;
    } cases[] = {
        {"arc", 1, {NODE_CORNER, NODE_ARC, NODE_CORNER}, {1, 0, 1}, 0},
        {"circle", 0, {NODE_ARC, NODE_ARC, NODE_ARC}, {0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        m_tool.m_bArc = c.arc;
        const std::vector<BYTE> before = Bytes();
        Click(m_tool, {0, 0});
        EXPECT_EQ(m_draft.m_nCursor, c.arc ? 646 : 829);
        Click(m_tool, {500, 500});
        Click(m_tool, {1000, 0});
        EXPECT_EQ(m_tool.m_nStep, 0);
        auto lines = StyleElements<CGDPLine>();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(NodeTypes(lines[0]), c.types);
        EXPECT_EQ(Grading(lines[0]), c.grading);
        EXPECT_EQ(lines[0]->IsClosed(), c.closed);
        EXPECT_EQ(lines[0]->IsVisible(), 1);
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(Positions(lines[0], s), (std::vector<CPoint>{{0, 0}, {500, 500}, {1000, 0}})) << s;
            // The arc bulges through (500, 500); the circle also passes (500, -500).
            EXPECT_TRUE(PassesNear(lines[0], s, {500, 500}));
            EXPECT_EQ(PassesNear(lines[0], s, {500, -500}), !c.arc);
        }
        CheckModelInEverySize();
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
    }
}

TEST_F(ThreePointArcTool, ShiftSwitchesOncePerPressAndTheModeStays) {
    ASSERT_EQ(m_tool.m_bArc, 1);
    Click(m_tool, {0, 0});
    // Held: the key's repeats switch nothing more.
    EXPECT_EQ(m_tool.OnShiftDown(), 1);
    EXPECT_EQ(m_tool.OnShiftDown(), 0);
    EXPECT_EQ(m_tool.OnShiftDown(), 0);
    EXPECT_EQ(m_tool.m_bArc, 0);
    EXPECT_EQ(m_draft.m_nCursor, 829);
    EXPECT_EQ(m_tool.OnShiftUp(), 1);
    EXPECT_EQ(m_tool.OnShiftUp(), 0);
    EXPECT_EQ(m_tool.m_nStep, 1);
    // The choice survives Esc, a tool switch and the next use.
    m_tool.Cancel();
    m_tool.Deactivate();
    m_tool.Activate();
    EXPECT_EQ(m_tool.m_bArc, 0);
    EXPECT_EQ(m_tool.OnShiftDown(), 1);
    EXPECT_EQ(m_tool.m_bArc, 1);
}

TEST_F(ThreePointArcTool, ClicksCloserThanATenthOfAMillimetreAreRefused) {
    Point({0, 0});
    Point({2000, 2000});
    // A click typed as an offset in millimetres from a design point.
    auto offsetClick = [&](CPoint from, const char* dx, const char* dy) {
        Rest(m_tool, from);
        Enter(m_tool, dx);
        Enter(m_tool, dy);
    };
    Click(m_tool, {0, 0});
    offsetClick({0, 0}, "0.05", "0.05");  // 0.07 mm from the first
    EXPECT_EQ(m_tool.m_nStep, 1);
    Click(m_tool, {2000, 2000});
    ASSERT_EQ(m_tool.m_nStep, 2);
    offsetClick({0, 0}, "0", "0.09");
    EXPECT_EQ(m_tool.m_nStep, 2);
    offsetClick({2000, 2000}, "0.09", "0");
    EXPECT_EQ(m_tool.m_nStep, 2);
    EXPECT_EQ(StyleElements<CGDPLine>().size(), 0u);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    // Exactly 0.1 mm away is taken.
    offsetClick({0, 0}, "0", "0.1");
    EXPECT_EQ(m_tool.m_nStep, 0);
    auto lines = StyleElements<CGDPLine>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Positions(lines[0], 1), (std::vector<CPoint>{{0, 0}, {2000, 2000}, {0, 10}}));
}

// At 25 units a millimetre 0.1 mm is 2.5 units: a second point 2 units
// from the first is refused, one 3 units away is taken.
TEST_F(ThreePointArcTool, TheTenthOfAMillimetreIsNotRoundedDown) {
    m_style->SetUnitsPerMMValue(25);
    Point({0, 0});
    Click(m_tool, {0, 0});
    ASSERT_EQ(m_tool.m_nStep, 1);
    Rest(m_tool, {0, 0});
    Enter(m_tool, "0.08");  // 2 units
    Enter(m_tool, "0");
    EXPECT_EQ(m_tool.m_nStep, 1);
    Rest(m_tool, {0, 0});
    Enter(m_tool, "0.12");  // 3 units
    Enter(m_tool, "0");
    EXPECT_EQ(m_tool.m_nStep, 2);
}

TEST_F(ThreePointArcTool, StepUndoCancelAndToolSwitchLeaveTheFileAsItWas) {
    struct Case {
        const char* what;
        int clicks;
        std::function<void()> act;
        int step;
    } cases[] = {
        {"UndoStep from 2 keeps the first point", 2,
         [&] {
             EXPECT_EQ(m_tool.UndoStep(), 1);
             EXPECT_EQ(m_tool.m_pickSecond.m_nKind, PICK_NONE);
             EXPECT_NE(m_tool.m_pickFirst.m_nKind, PICK_NONE);
         },
         1},
        {"UndoStep from 1", 1, [&] { EXPECT_EQ(m_tool.UndoStep(), 1); }, 0},
        {"UndoStep in step 0 does nothing", 0, [&] { EXPECT_EQ(m_tool.UndoStep(), 0); }, 0},
        {"Esc", 2, [&] { m_tool.Cancel(); }, 0},
        {"a tool switch", 2, [&] { m_tool.Deactivate(); }, 0},
        {"a right click in step 2", 2, [&] { RightClick(m_tool, {3000, 0}); }, 2},
    };
    const CPoint clicks[] = {{0, 0}, {2000, 2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const std::vector<BYTE> before = Bytes();
        for (int i = 0; i < c.clicks; ++i) Click(m_tool, clicks[i]);
        c.act();
        EXPECT_EQ(m_tool.m_nStep, c.step);
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
    }
    // After the undo from 2 the next click is the second point again.
    TearDown();
    SetUp();
    Click(m_tool, {0, 0});
    Click(m_tool, {2000, 2000});
    m_tool.UndoStep();
    Click(m_tool, {1000, 1000});
    Click(m_tool, {2000, 0});
    auto lines = StyleElements<CGDPLine>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Positions(lines[0], 1), (std::vector<CPoint>{{0, 0}, {1000, 1000}, {2000, 0}}));
}

TEST_F(ThreePointArcTool, TypedTextThatDoesNotReadActsAsZero) {
    // Typed X and Y offsets from the picked point: text that reads as no
    // number puts the point where "0" does.
    auto run = [&](const std::string& text) {
        TearDown();
        SetUp();
        Point({4000, 0});
        Click(m_tool, {0, 0});
        Click(m_tool, {2000, 2000});
        Rest(m_tool, {4000, 0});
        Enter(m_tool, text);
        Enter(m_tool, text);
        auto lines = StyleElements<CGDPLine>();
        return lines.size() == 1 ? Positions(lines[0], 1) : std::vector<CPoint>{};
    };
    const std::vector<CPoint> zero = run("0");
    ASSERT_EQ(zero.size(), 3u);
    for (const char* text : {"abc", "-"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(run(text), zero);
    }
}

TEST_F(ThreePointArcTool, InAGradedTurnedPieceTheArcIsAnAssistantCurveInEverySize) {
    // A square turned 30 degrees whose corners right of the first move 500 per size.
    CGPattern* piece = Piece({{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}}, {20000, 0}, M_PI / 6, 500);
    auto at = [&](CPoint p) { return m_style->ScreenToModel(piece->PatternToScreen(p.x, p.y)); };
    const std::vector<BYTE> before = Bytes();
    Click(m_tool, at({0, 0}));
    ASSERT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.m_pPiece, piece);
    // Only this piece and size are searched now: a click in the drafting area is a free point of the piece.
    Click(m_tool, at({4000, 0}));
    Click(m_tool, at({4000, 4000}));
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_TRUE(StyleElements<CGDPLine>().empty());
    auto curves = Primitives<CGAssistantCurve>(piece);
    ASSERT_EQ(curves.size(), 1u);
    CGDPLine* line = curves[0]->GetLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->IsVisible(), 0);
    EXPECT_EQ(NodeTypes(line), (std::vector<int>{NODE_CORNER, NODE_ARC, NODE_CORNER}));
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_TRUE(piece->IsInSize(s, curves[0]));
        const int d = 500 * (s - 1);
        EXPECT_EQ(Positions(line, s), (std::vector<CPoint>{{0, 0}, {4000 + d, 0}, {4000 + d, 4000}}));
    }
    CheckModelInEverySize();
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(ThreePointArcTool, TheCatalogMakesTheToolForItsCommand) {
    RegisterCurvesTools();
    const CToolCommand* row = GetToolCatalog().Find(ID_TOOL_3POINT_ARC);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->m_pMake, nullptr);
    EXPECT_NE(dynamic_cast<CT3PointArc*>(row->m_pMake().get()), nullptr);
}

}  // namespace
