// Align to edge on the tool harness: lines trimmed and lengthened to one or
// two edges in the drafting area, the crossing nearest along the edge to its
// pick, closed edges and the side kept, what becomes of the line's nodes, an
// assistant curve of a graded turned piece aligned to the border in every
// size with its drill holes and buttonholes, the pen's hand-over, and what
// Cancel and the document's undo leave behind.
#include "DraftFixture.h"

#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDrillHole.h"
#include "tools/ToolCatalog.h"
#include "tools/curves/Align.h"
#include "tools/curves/Curve.h"
#include "tools/curves/CurvesTools.h"

#include <cmath>

namespace {

class AlignTool : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_draft.m_tools[ID_TOOL_ALIGN] = &m_tool;
        m_tool.Reset();
    }
    CGDPLine* Vertical(int x) { return Line({Point({x, -1000}), Point({x, 1000})}); }
    // The shown lines of the style other than the given ones.
    std::vector<CGDPLine*> ShownLinesBut(std::initializer_list<const CGDPLine*> but) {
        std::vector<CGDPLine*> out;
        for (CGDPLine* line : StyleElements<CGDPLine>())
            if (line->IsVisible() && std::find(but.begin(), but.end(), line) == but.end()) out.push_back(line);
        return out;
    }

    CTAlign m_tool;
};

TEST_F(AlignTool, ALineIsTrimmedOrLengthenedToOneEdge) {
    struct Case {
        const char* what;
        int edgeX;
        CPoint side;  // where the right click finishes
        std::vector<CPoint> expected;
    } cases[] = {
        {"cut, the cursor left of the edge", 500, {200, 300}, {{500, 0}, {0, 0}}},
        {"cut, the cursor right of the edge", 500, {800, 300}, {{500, 0}, {1000, 0}}},
        // The old end 2 mm from the new one is dropped as a near-end point.
        {"lengthened beyond the end", 1200, {600, 300}, {{1200, 0}, {0, 0}}},
        {"lengthened beyond the start", -200, {600, 300}, {{-200, 0}, {1000, 0}}},
        // A crossing within 100 units of an end cuts and never lengthens.
        {"crossed near the end, left kept", 950, {200, 300}, {{950, 0}, {0, 0}}},
        {"crossed near the end, right kept", 950, {990, 300}, {{950, 0}, {1000, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        CGDPLine* line = Line({Point({0, 0}), Point({1000, 0})});
        CGDPLine* edge = Vertical(c.edgeX);
        const std::vector<BYTE> before = Bytes();
        Click(m_tool, {300, 0});
        ASSERT_EQ(m_tool.m_SelLines, (std::vector<CGDPLine*>{line}));
        RightClick(m_tool, {5000, 5000});
        ASSERT_EQ(m_tool.m_nEdgeStep, 1);
        Click(m_tool, {c.edgeX, 700});
        ASSERT_EQ(m_tool.m_nStep, 1);
        EXPECT_EQ(m_tool.m_FirstEdge.m_pElement, edge);
        RightClick(m_tool, c.side);
        EXPECT_EQ(m_tool.m_nEdgeStep, 0);
        EXPECT_TRUE(m_tool.m_SelLines.empty());
        const auto made = ShownLinesBut({edge});
        ASSERT_EQ(made.size(), 1u);
        EXPECT_NE(made[0], line);
        for (int s = 0; s < 3; ++s) EXPECT_EQ(Positions(made[0], s), c.expected) << "size " << s;
        CheckModelInEverySize();
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
    }
}

TEST_F(AlignTool, TwoEdgesKeepTheStretchBetweenThemInTheOrderPicked) {
    for (bool leftFirst : {true, false}) {
        SCOPED_TRACE(leftFirst);
        TearDown();
        SetUp();
        Line({Point({0, 0}), Point({1000, 0})});
        CGDPLine* left = Vertical(200);
        CGDPLine* right = Vertical(700);
        Click(m_tool, {450, 0});
        RightClick(m_tool, {5000, 5000});
        Click(m_tool, {leftFirst ? 200 : 700, 700});
        Click(m_tool, {leftFirst ? 700 : 200, 700});
        const auto made = ShownLinesBut({left, right});
        ASSERT_EQ(made.size(), 1u);
        const std::vector<CPoint> expected =
            leftFirst ? std::vector<CPoint>{{200, 0}, {700, 0}} : std::vector<CPoint>{{700, 0}, {200, 0}};
        EXPECT_EQ(Positions(made[0], 1), expected);
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    }
}

TEST_F(AlignTool, TheCrossingNearestAlongTheEdgeToItsPickIsUsed) {
    struct Case {
        const char* what;
        bool closed;
        CPoint pick, side;
        std::vector<CPoint> expected;
    } cases[] = {
        // An open edge crossing the line at x = 300 and x = 700.
        {"open, picked near the left leg", false, {300, 400}, {100, -300}, {{300, 0}, {0, 0}}},
        // Inside the legs is the other side of the edge from the line's start.
        {"open, picked near the right leg", false, {700, 400}, {500, -300}, {{700, 0}, {1000, 0}}},
        // Picked half way: both crossings are 700 along; the later one found wins.
        {"open, a tie", false, {500, 500}, {500, -300}, {{700, 0}, {1000, 0}}},
        // A closed edge: the part on the side (inside or outside) of the cursor stays.
        {"closed, the cursor outside", true, {300, 200}, {100, 600}, {{300, 0}, {0, 0}}},
        {"closed, the cursor inside", true, {300, 200}, {500, 100}, {{300, 0}, {1000, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Line({Point({0, 0}), Point({1000, 0})});
        CGDPLine* edge = Line({Point({300, -500}), Point({300, 500}), Point({700, 500}), Point({700, -500})});
        if (c.closed) {
            edge->SetClosed(1);
            edge->MarkChanged(-1);
        }
        Click(m_tool, {100, 0});
        RightClick(m_tool, {5000, 5000});
        Click(m_tool, c.pick);
        RightClick(m_tool, c.side);
        const auto made = ShownLinesBut({edge});
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(Positions(made[0], 1), c.expected);
    }
}

// A line that starts half a millimetre outside a closed edge: the side of
// the cursor is told against the start itself, so the cursor inside keeps
// the part inside and the cursor outside the short start.
TEST_F(AlignTool, AStartJustOutsideAClosedEdgeIsToldByItsFirstPoint) {
    struct Case {
        const char* what;
        CPoint side;
        std::vector<CPoint> expected;
    } cases[] = {
        {"the cursor inside", {500, 100}, {{300, 0}, {1000, 0}}},
        {"the cursor outside", {100, 600}, {{300, 0}, {250, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Line({Point({250, 0}), Point({1000, 0})});
        CGDPLine* edge = Line({Point({300, -500}), Point({300, 500}), Point({700, 500}), Point({700, -500})});
        edge->SetClosed(1);
        edge->MarkChanged(-1);
        Click(m_tool, {600, 0});
        RightClick(m_tool, {5000, 5000});
        Click(m_tool, {300, 200});
        RightClick(m_tool, c.side);
        const auto made = ShownLinesBut({edge});
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(Positions(made[0], 1), c.expected);
    }
}

TEST_F(AlignTool, NodesOfTheNewLine) {
    // A three-point circle about the origin cut by an edge becomes a three-point arc.
    CGDPLine* circle = Line({Point({0, 1000}), Point({866, -500}), Point({-866, -500})});
    CGDCtrlPointList nodes;
    circle->GetNodes(&nodes);
    for (CGDCtrlPoint* n : nodes) n->m_nType = NODE_ARC;
    circle->SetClosed(1);
    circle->MarkChanged(-1);
    CGDPLine* edge = Line({Point({-2000, 100}), Point({2000, 100})});
    Click(m_tool, {707, 707});
    ASSERT_EQ(m_tool.m_SelLines.size(), 1u);
    RightClick(m_tool, {5000, 5000});
    Click(m_tool, {1500, 100});
    RightClick(m_tool, {500, 300});
    auto made = ShownLinesBut({edge});
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->IsClosed(), 0);
    EXPECT_EQ(NodeTypes(made[0]), (std::vector<int>{NODE_CORNER, NODE_ARC, NODE_CORNER}));
    const std::vector<CPoint> arc = Positions(made[0], 1);
    ASSERT_EQ(arc.size(), 3u);
    // It starts on the edge at the crossing nearer the pick, and stays on the circle above the edge.
    EXPECT_EQ(arc.front().y, 100);
    EXPECT_GT(arc.front().x, 0);
    for (CPoint p : arc) {
        EXPECT_NEAR(std::hypot(p.x, p.y), 1000.0, 6.0);  // the chords of the drawn circle
        EXPECT_GE(p.y, 100);
    }

    // An inner point closer than 5 mm to the new end goes.
    TearDown();
    SetUp();
    Line({Point({0, 0}), Point({500, 0}), Point({1000, 500})});
    CGDPLine* cut = Vertical(530);
    Click(m_tool, {200, 0});
    RightClick(m_tool, {5000, 5000});
    Click(m_tool, {530, 700});
    RightClick(m_tool, {200, -300});
    made = ShownLinesBut({cut});
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(Positions(made[0], 1), (std::vector<CPoint>{{530, 30}, {0, 0}}));
}

TEST_F(AlignTool, SelectionClicksBoxesAndWhatCancelLeaves) {
    CGDPLine* a = Line({Point({0, 0}), Point({1000, 0})});
    CGDPLine* b = Line({Point({0, 500}), Point({1000, 500})});
    CGDPLine* edge = Vertical(600);
    const std::vector<BYTE> before = Bytes();
    // A right click with nothing selected is the floating tool panel's.
    RightClick(m_tool, {5000, 5000});
    EXPECT_EQ(m_draft.m_panelPoints.size(), 1u);
    EXPECT_EQ(m_tool.m_nEdgeStep, 0);
    // A click on a selected line keeps it selected once.
    Click(m_tool, {200, 0});
    Click(m_tool, {300, 0});
    EXPECT_EQ(m_tool.m_SelLines, (std::vector<CGDPLine*>{a}));
    // A box over empty space stays open; a box over a line adds it.
    DragPx(m_tool, Px({-300, 300}), Px({-200, 400}));
    EXPECT_EQ(m_tool.m_bBoxPick, 1);
    m_tool.OnMouseMove(0, Px({300, 700}));
    m_tool.OnLButtonDown(MK_LBUTTON, Px({300, 700}));
    m_tool.OnLButtonUp(0, Px({300, 700}));
    EXPECT_EQ(m_tool.m_SelLines, (std::vector<CGDPLine*>{a, b}));
    EXPECT_EQ(m_tool.m_bBoxPick, 0);
    EXPECT_EQ(m_tool.CanUndoStep(), 1);
    RightClick(m_tool, {5000, 5000});
    // In the edge steps a selected line under the cursor is no edge; a right click in step 0 does nothing.
    Move(m_tool, {200, 0});
    EXPECT_EQ(m_tool.m_FirstEdge.m_nKind, PICK_NONE);
    Click(m_tool, {200, 0});
    EXPECT_EQ(m_tool.m_nStep, 0);
    RightClick(m_tool, {5000, 5000});
    EXPECT_EQ(m_tool.m_nEdgeStep, 1);
    // The edge under the cursor is shown live with the aligned lines.
    Move(m_tool, {600, 700});
    EXPECT_EQ(m_tool.m_FirstEdge.m_pElement, edge);
    EXPECT_EQ(m_tool.m_Preview.size(), 2u);
    struct Case {
        const char* what;
        std::function<void()> end;
    } cases[] = {
        {"Esc", [&] { m_tool.Cancel(); }},
        {"step undo", [&] { EXPECT_EQ(m_tool.UndoStep(), 1); }},
        {"a tool switch", [&] { m_tool.Deactivate(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_tool.m_SelLines = {a, b};
        m_tool.m_nEdgeStep = 1;
        Click(m_tool, {600, 700});
        ASSERT_EQ(m_tool.m_nStep, 1);
        c.end();
        EXPECT_TRUE(m_tool.m_SelLines.empty());
        EXPECT_EQ(m_tool.m_nEdgeStep, 0);
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_EQ(m_tool.CanUndoStep(), 0);
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
    }
}

TEST_F(AlignTool, ThePenHandsItsSelectionOverWithTheClickedLineAsFirstEdge) {
    CGDPLine* a = Line({Point({1000, 1000}), Point({5000, 1000})});
    CGDPLine* b = Line({Point({1000, 2000}), Point({5000, 2000})});
    CGDPLine* edge = Line({Point({3000, 0}), Point({3000, 4000})});
    DragPx(m_pen, Px({500, 500}), Px({5500, 2500}), 0);
    ASSERT_FALSE(m_pen.m_SelElements.empty());
    // The click on a further line hands over in the second-edge step.
    Press(m_pen, {3000, 3500});
    ASSERT_EQ(m_pen.GetHelper(), &m_tool);
    EXPECT_TRUE(m_pen.m_SelElements.empty());
    EXPECT_EQ(m_tool.m_nEdgeStep, 1);
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.m_FirstEdge.m_pElement, edge);
    EXPECT_EQ(m_tool.m_SelLines, (std::vector<CGDPLine*>{a, b}));
    Release(m_pen, {3000, 3500});
    // A right click finishes with the one edge; the pen is free again.
    RightClick(m_pen, {2000, 3000});
    EXPECT_EQ(m_pen.GetHelper(), nullptr);
    const auto made = ShownLinesBut({edge});
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(Positions(made[0], 1), (std::vector<CPoint>{{3000, 1000}, {1000, 1000}}));
    EXPECT_EQ(Positions(made[1], 1), (std::vector<CPoint>{{3000, 2000}, {1000, 2000}}));
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
}

TEST_F(AlignTool, InAGradedTurnedPieceTheEndsMeetTheBorderInEverySizeAndHolesFollow) {
    // A square turned 30 degrees whose corners right of the first move 500 per size.
    CGPattern* piece = Piece({{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}}, {20000, 0}, M_PI / 6, 500);
    auto at = [&](CPoint p) { return m_style->ScreenToModel(piece->PatternToScreen(p.x, p.y)); };
    struct Case {
        const char* what;
        int from, to;  // the curve's ends in x at y = 2000, the same in every size
    } cases[] = {
        {"trimmed", 1000, 6000},
        {"lengthened", 1000, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGAssistantCurve* curve =
            PieceLine(piece, {{c.from, 2000}, {c.to, 2000}}, [](CPoint p, int, int) { return p; });
        for (int s = 0; s < 3; ++s) curve->Rebuild(s);
        CGDPLine* old = curve->GetLine();
        const std::vector<CGDPPoint*> ends = NodePoints(old);
        auto* drill = new CGDrillHole(piece, old, {2, 2, 2}, ends[0], {200, 200, 200}, ends[1], {300, 300, 300}, 1, 1,
                                      1, {0, 0, 0}, CGDrillAttr());
        piece->AddPrimitive(drill);
        piece->AddToSize(-1, drill);
        auto* button = new CGButtonHole(piece, old, {3, 3, 3}, ends[0], 1, {400, 400, 400}, {{}, {}, {}},
                                        CGButtonHoleAttr());
        piece->AddPrimitive(button);
        piece->AddToSize(-1, button);
        const std::vector<BYTE> before = Bytes();
        m_bytes.m_entries.clear();

        Click(m_tool, at({2000, 2000}));
        ASSERT_EQ(m_tool.m_SelCurves.size(), 1u);
        RightClick(m_tool, at({10000, 10000}));
        Click(m_tool, at({4000, 1000}));
        ASSERT_EQ(m_tool.m_nStep, 1);
        EXPECT_EQ(m_tool.m_FirstEdge.m_pHost->GetKind(), PK_BORDER);
        RightClick(m_tool, at({10000, 10000}));

        CGDPLine* made = curve->GetLine();
        ASSERT_NE(made, old);
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(s);
            // The middle of the line is inside the border: the inner part stays.
            const std::vector<CPoint> expected{{4000 + 500 * (s - 1), 2000}, {c.from, 2000}};
            EXPECT_EQ(Positions(made, s), expected);
        }
        for (CGHoleRow* row : {static_cast<CGHoleRow*>(drill), static_cast<CGHoleRow*>(button)}) {
            CHoleRowParams params;
            row->GetParams(&params);
            EXPECT_EQ(params.anchor, made);
            // The row still counts from the end where it started.
            ASSERT_NE(params.startPoint, nullptr);
            EXPECT_EQ(params.startPoint->GetPos(1), CPoint(c.from, 2000));
            EXPECT_EQ(params.firstDistances, std::vector<int>(3, row == drill ? 200 : 400));
            if (row == drill) {
                ASSERT_NE(params.endPoint, nullptr);
                EXPECT_EQ(params.endPoint->GetPos(2), CPoint(4500, 2000));
                EXPECT_EQ(params.lastDistances, (std::vector<int>{300, 300, 300}));
                EXPECT_EQ(params.counts, (std::vector<int>{2, 2, 2}));
            } else {
                EXPECT_EQ(params.counts, (std::vector<int>{3, 3, 3}));
            }
        }
        CheckModelInEverySize();
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
        piece = m_style->GetPatternAt(0);
    }
}

TEST_F(AlignTool, TheCatalogMakesTheToolForItsCommand) {
    RegisterCurvesTools();
    const CToolCommand* row = GetToolCatalog().Find(ID_TOOL_ALIGN);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->m_pMake, nullptr);
    EXPECT_NE(dynamic_cast<CTAlign*>(row->m_pMake().get()), nullptr);
}

}  // namespace
