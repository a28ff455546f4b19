// The line-snipping tool: cuts of open and closed lines in the drafting area
// and on a turned, graded piece; joins nearest first, closing and smoothing;
// the selection by click, box and the pen's right box; undo to the bytes of
// before, and Esc, UndoStep and a tool switch leaving the style alone.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "tools/editing/SnipCurve.h"

#include <algorithm>
#include <set>

namespace {

class SnipCurveTest : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_draft.m_tools[ID_TOOL_SNIP_CURVE] = &m_snip;
    }
    int Base() const { return m_style->GetBaseSizeIndex(); }
    std::vector<CGDPLine*> LinesNotIn(const std::set<CGDPLine*>& before) const {
        std::vector<CGDPLine*> out;
        for (CGDPLine* l : StyleElements<CGDPLine>())
            if (!before.count(l)) out.push_back(l);
        return out;
    }
    std::set<CGDPLine*> LineSet() const {
        const std::vector<CGDPLine*> lines = StyleElements<CGDPLine>();
        return {lines.begin(), lines.end()};
    }
    CGDPLine* ClosedLine(std::initializer_list<CPoint> corners) {
        std::vector<CGDPPoint*> points;
        for (CPoint c : corners) points.push_back(Point(c));
        auto* line = new CGDPLine(m_style, 0, 1);
        CGDCtrlPointList nodes;
        for (CGDPPoint* p : points) {
            auto* n = new CGDCtrlPoint();
            n->m_pPoint = p;
            nodes.AddTail(n);
        }
        line->SetNodes(nodes);
        line->SetClosed(1);
        m_style->AddCtrlPoint(line);
        return line;
    }
    // An open line of the piece on grading corner nodes moved by step·(size - base) in x (all but the first).
    CGAssistantCurve* PieceCurve(CGPattern* piece, std::initializer_list<CPoint> at, int step) {
        std::vector<CTestNode> nodes;
        for (CPoint p : at) nodes.push_back({p, CSize(nodes.empty() ? 0 : step, 0), NODE_CORNER, 1});
        return AddPieceLine(piece, nodes);
    }
    CGPattern* TurnedPiece() {
        return Piece({{0, 0}, {30000, 0}, {30000, 20000}, {0, 20000}}, CPoint(5000, 5000), 3.14159265358979 / 6, 500);
    }
    static int CountCurves(const CGPattern* piece) {
        int n = 0;
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
            if (piece->GetNextPrimitive(pos)->GetKind() == PK_ASSISTANT_CURVE) ++n;
        return n;
    }
    void ExpectUndoGivesBack(const std::vector<BYTE>& before) {
        ASSERT_FALSE(m_bytes.m_entries.empty());
        EXPECT_EQ(m_bytes.m_entries.back(), before);
    }

    CTSnipCurve m_snip;
};

TEST_F(SnipCurveTest, CutsOfOpenAndClosedDraftingLines) {
    struct Case {
        const char* what;
        bool closed;
        CPoint cut;
        // The new lines' node positions in the base size; empty: nothing changes.
        std::vector<std::vector<CPoint>> lines;
        // The joints (line, node) pairs that must stand on separate points.
        std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> separate;
    } cases[] = {
        {"open line at an inner point", false, {8000, 0}, {{{0, 0}, {8000, 0}}, {{8000, 0}, {20000, 0}}},
         {{{0, 1}, {1, 0}}}},
        {"open line at its start", false, {0, 0}, {{{0, 0}, {20000, 0}}}, {}},
        {"open line at its end", false, {20000, 0}, {{{0, 0}, {20000, 0}}}, {}},
        {"open line off its course", false, {8000, 3000}, {}, {}},
        // Counter-clockwise in model coordinates: start to the cut and on round to the start.
        {"closed line away from its start", true, {20000, 5000}, {}, {{{0, -1}, {1, 0}}, {{0, 0}, {1, -1}}}},
        {"closed line at its start", true, {5, 0}, {}, {{{0, 0}, {0, -1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGDPLine* line = c.closed ? ClosedLine({{0, 0}, {20000, 0}, {20000, 10000}, {0, 10000}})
                                  : Line({Point({0, 0}), Point({20000, 0})});
        const std::set<CGDPLine*> others = [&] {
            std::set<CGDPLine*> s = LineSet();
            s.erase(line);
            return s;
        }();
        const std::vector<BYTE> before = Bytes();
        const int pushes = m_bytes.m_nPushes;
        const int changed = m_snip.SnipLine(Base(), line, c.cut.x, c.cut.y);
        const std::vector<CGDPLine*> made = LinesNotIn(others);
        const bool expectChange = c.closed || !c.lines.empty();
        if (!expectChange) {
            EXPECT_EQ(changed, 0);
            EXPECT_EQ(m_bytes.m_nPushes, pushes);
            EXPECT_EQ(Bytes(), before);
            // Not cut: the line stays for the next case to ignore.
            continue;
        }
        EXPECT_EQ(changed, 1);
        EXPECT_EQ(m_bytes.m_nPushes, pushes + 1);
        ExpectUndoGivesBack(before);
        EXPECT_EQ(std::count(made.begin(), made.end(), line), 0) << "the old line is gone";
        if (!c.lines.empty()) {
            ASSERT_EQ(made.size(), c.lines.size());
            for (std::size_t i = 0; i < made.size(); ++i) EXPECT_EQ(Positions(made[i], Base()), c.lines[i]);
        } else {
            ASSERT_EQ(made.size(), c.separate.size() == 2 ? 2u : 1u);
            for (CGDPLine* l : made) EXPECT_EQ(l->IsClosed(), 0);
            if (made.size() == 1) {
                const std::vector<CPoint> p = Positions(made[0], Base());
                EXPECT_EQ(p.front(), p.back());
                EXPECT_EQ(p.size(), 5u);
            }
        }
        for (const auto& [a, b] : c.separate) {
            const std::vector<CGDPPoint*> pa = NodePoints(made[a.first]), pb = NodePoints(made[b.first]);
            CGDPPoint* x = a.second < 0 ? pa.back() : pa[a.second];
            CGDPPoint* y = b.second < 0 ? pb.back() : pb[b.second];
            EXPECT_NE(x, y);
            for (int s = 0; s < 3; ++s) EXPECT_EQ(x->GetPos(s), y->GetPos(s));
        }
        CheckModelInEverySize();
        // Clear the table's lines away for the next case.
        for (CGDPLine* l : made) m_style->DeleteCtrlPoint(l);
    }
}

TEST_F(SnipCurveTest, AClosedLineCutAwayFromItsStartRunsCounterClockwise) {
    ClosedLine({{0, 0}, {20000, 0}, {20000, 10000}, {0, 10000}});
    CGDPLine* line = StyleElements<CGDPLine>().back();
    ASSERT_EQ(m_snip.SnipLine(Base(), line, 20000, 5000), 1);
    const std::vector<CGDPLine*> made = StyleElements<CGDPLine>();
    ASSERT_EQ(made.size(), 2u);
    const std::vector<CPoint> first = Positions(made[0], Base()), second = Positions(made[1], Base());
    EXPECT_EQ(first.front(), CPoint(0, 0));
    EXPECT_EQ(first.back(), CPoint(20000, 5000));
    EXPECT_EQ(second.front(), CPoint(20000, 5000));
    EXPECT_EQ(second.back(), CPoint(0, 0));
    EXPECT_EQ(first.size() + second.size(), 7u);
}

TEST_F(SnipCurveTest, ClicksSelectAndCutAndUndoGivesTheBytesBack) {
    CGDPPoint* mid = Point({10000, 0});
    CGDPLine* line = Line({Point({0, 0}), mid, Point({20000, 0})});
    const std::vector<BYTE> before = Bytes();
    Move(m_snip, {5000, 0});
    EXPECT_EQ(m_draft.m_nCursor, kCursorSnipCurve);
    EXPECT_EQ(m_draft.m_prompts.back(), kPromptSnipIdle);
    Click(m_snip, {5000, 0});
    ASSERT_EQ(m_snip.m_SelLines, std::vector<CGDPLine*>{line});
    EXPECT_EQ(m_snip.m_nSelSize, Base());
    EXPECT_EQ(m_snip.CanUndoStep(), 1);
    Move(m_snip, {10000, 0});
    EXPECT_EQ(m_draft.m_prompts.back(), kPromptSnipSelected);
    ASSERT_EQ(m_snip.m_PickState.m_Pick.m_nKind, PICK_POINT);
    Click(m_snip, {10000, 0});
    EXPECT_TRUE(m_snip.m_SelLines.empty());
    EXPECT_EQ(m_bytes.m_nPushes, 1);
    const std::vector<CGDPLine*> lines = StyleElements<CGDPLine>();
    ASSERT_EQ(lines.size(), 2u);
    // The first half ends on a copy of the point; the second starts on it.
    EXPECT_NE(NodePoints(lines[0]).back(), mid);
    EXPECT_EQ(NodePoints(lines[1]).front(), mid);
    // The copy is drawn before the lines, so its dot never covers them.
    POSITION first = m_style->GetFirstCtrlPointPosition();
    EXPECT_EQ(m_style->GetNextCtrlPoint(first), NodePoints(lines[0]).back());
    ExpectUndoGivesBack(before);
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(SnipCurveTest, EscUndoStepAndASwitchLeaveTheStyleAlone) {
    CGDPLine* a = Line({Point({0, 0}), Point({20000, 0})});
    CGDPLine* b = Line({Point({0, 5000}), Point({20000, 5000})});
    const std::vector<BYTE> before = Bytes();
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        Click(m_snip, {5000, 0});
        Click(m_snip, {5000, 5000});
        ASSERT_EQ(m_snip.m_SelLines, (std::vector<CGDPLine*>{a, b}));
        if (way == 0) {
            m_snip.Cancel();
        } else if (way == 1) {
            // UndoStep takes back the last selected line, then the first.
            EXPECT_EQ(m_snip.UndoStep(), 1);
            EXPECT_EQ(m_snip.m_SelLines, std::vector<CGDPLine*>{a});
            EXPECT_EQ(m_snip.UndoStep(), 1);
        } else {
            m_snip.Deactivate();
        }
        EXPECT_TRUE(m_snip.m_SelLines.empty());
        EXPECT_EQ(m_snip.m_nSelSize, -1);
        EXPECT_EQ(m_snip.CanUndoStep(), 0);
        EXPECT_EQ(m_bytes.m_nPushes, 0);
        EXPECT_EQ(Bytes(), before);
    }
    // A click on a selected line of two takes it out again; an empty selection resets.
    Click(m_snip, {5000, 0});
    Click(m_snip, {5000, 5000});
    Click(m_snip, {5000, 5000});
    EXPECT_EQ(m_snip.m_SelLines, std::vector<CGDPLine*>{a});
    m_snip.UndoStep();
    EXPECT_TRUE(m_snip.m_SelLines.empty());
    // A right click with one line changes nothing and ends the step.
    Click(m_snip, {5000, 0});
    RightClick(m_snip, {5000, 0});
    EXPECT_TRUE(m_snip.m_SelLines.empty());
    EXPECT_EQ(m_bytes.m_nPushes, 0);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(SnipCurveTest, ABoxOverDraftingAndPieceLinesTakesTheDraftingLines) {
    CGDPLine* a = Line({Point({1000, 1000}), Point({4000, 1000})});
    CGDPLine* b = Line({Point({1000, 2000}), Point({4000, 2000})});
    CGPattern* piece = Piece({{1000, 3000}, {4000, 3000}, {4000, 6000}, {1000, 6000}});
    PieceCurve(piece, {{500, 500}, {2500, 500}}, 0);
    DragPx(m_snip, Px({0, 0}), Px({8000, 8000}));
    EXPECT_EQ(m_snip.m_pSelPiece, nullptr);
    EXPECT_EQ(m_snip.m_SelLines, (std::vector<CGDPLine*>{a, b}));
    EXPECT_EQ(m_snip.m_bBoxPick, 0);
}

// The selected lines, and the box that adds to them, are drawn one pixel
// wider than the screen line width setting, as every tool draws its picks.
TEST_F(SnipCurveTest, TheSelectionAndItsBoxAreDrawnOneWiderThanTheLineSetting) {
    CGDPLine* line = Line({Point({0, 0}), Point({20000, 0})});
    Line({Point({0, 3000}), Point({20000, 3000})});
    Click(m_snip, {5000, 0});
    ASSERT_EQ(m_snip.m_SelLines, std::vector<CGDPLine*>{line});
    g_LineThickness = 1.0f;  // the fixture's set-up puts the settings back
    Move(m_snip, {5000, 40000});
    const std::vector<int> idle = PolylinePenWidths(m_snip);
    EXPECT_EQ(idle, std::vector<int>{2});
    // A box from empty space catching the second line: the selection, the box and what it catches.
    const CPoint from = Px({-1000, 2000}), to = Px({21000, 4000});
    m_snip.OnMouseMove(0, from);
    m_snip.OnLButtonDown(MK_LBUTTON, from);
    m_snip.OnMouseMove(MK_LBUTTON, to);
    ASSERT_EQ(m_snip.m_bBoxPick, 1);
    const std::vector<int> boxed = PolylinePenWidths(m_snip);
    EXPECT_EQ(boxed, (std::vector<int>{2, 2, 2}));
    m_snip.OnLButtonUp(0, to);
}

TEST_F(SnipCurveTest, ACutOnATurnedGradedPieceGradesTheCutPoint) {
    CGPattern* piece = TurnedPiece();
    CGAssistantCurve* curve = PieceCurve(piece, {{2000, 2000}, {12000, 2000}}, 1000);
    CGDPLine* line = curve->GetLine();
    const std::vector<BYTE> before = Bytes();
    ASSERT_EQ(m_snip.SnipLine(Base(), line, 7000, 2000), 1);
    ExpectUndoGivesBack(before);
    EXPECT_EQ(CountCurves(piece), 2);
    std::vector<CGDPLine*> made;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
        if (auto* c = dynamic_cast<CGAssistantCurve*>(piece->GetNextPrimitive(pos))) made.push_back(c->GetLine());
    ASSERT_EQ(made.size(), 2u);
    // Halfway along the line in every size: 2000 to 11000, 12000 and 13000.
    const int expected[3] = {6500, 7000, 7500};
    CGDPPoint* end = NodePoints(made[0]).back();
    CGDPPoint* start = NodePoints(made[1]).front();
    EXPECT_NE(end, start);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_NEAR(end->GetPos(s).x, expected[s], 1);
        EXPECT_EQ(end->GetPos(s), start->GetPos(s));
        EXPECT_EQ(NodePoints(made[1]).back()->GetPos(s).x, 12000 + 1000 * (s - 1));
    }
    CheckModelInEverySize();
}

TEST_F(SnipCurveTest, JoinsNearestFirstClosingAndSmoothing) {
    // Three lines with gaps, given out of order: all join, nearest first; each
    // joined line's end at the joint gives way to the kept line's end.
    CGDPLine* s = Line({Point({0, 0}), Point({10000, 0})});
    CGDPLine* far = Line({Point({30000, 0}), Point({40000, 0})});
    CGDPLine* near = Line({Point({19000, 0}), Point({11000, 0})});
    const std::vector<BYTE> before = Bytes();
    ASSERT_EQ(m_snip.JoinLines(Base(), {s, far, near}), 1);
    ExpectUndoGivesBack(before);
    ASSERT_EQ(StyleElements<CGDPLine>(), std::vector<CGDPLine*>{s});
    EXPECT_EQ(Positions(s, Base()),
              (std::vector<CPoint>{{0, 0}, {10000, 0}, {19000, 0}, {40000, 0}}));
    EXPECT_EQ(s->IsClosed(), 0);
    CheckModelInEverySize();

    // Two lines whose outer ends meet close the result and drop its last node.
    CGDPPoint* a = Point({0, 10000});
    CGDPPoint* b = Point({10000, 10000});
    CGDPLine* first = Line({a, b});
    CGDPLine* second = Line({b, Point({5000, 15000}), Point({0, 10000})});
    ASSERT_EQ(m_snip.JoinLines(Base(), {first, second}), 1);
    EXPECT_EQ(first->IsClosed(), 1);
    EXPECT_EQ(Positions(first, Base()), (std::vector<CPoint>{{0, 10000}, {10000, 10000}, {5000, 15000}}));

    // Curve nodes on both sides of the joint make the joint a curve node.
    CGDPLine* left = Line({Point({0, 30000}), Point({5000, 32000}), Point({10000, 30000})});
    CGDPLine* right = Line({Point({10000, 30000}), Point({15000, 28000}), Point({20000, 30000})});
    for (CGDPLine* l : {left, right}) {
        POSITION pos = l->GetFirstNodePosition();
        l->GetNextNode(pos);
        l->GetNextNode(pos)->m_nType = NODE_CURVE;
        l->MarkChanged(-1);
    }
    ASSERT_EQ(m_snip.JoinLines(Base(), {left, right}), 1);
    EXPECT_EQ(NodeTypes(left), (std::vector<int>{NODE_CORNER, NODE_CURVE, NODE_CURVE, NODE_CURVE, NODE_CORNER}));
    // A join of one line changes nothing.
    const int pushes = m_bytes.m_nPushes;
    EXPECT_EQ(m_snip.JoinLines(Base(), {left}), 0);
    EXPECT_EQ(m_bytes.m_nPushes, pushes);
    CheckModelInEverySize();
}

TEST_F(SnipCurveTest, AJoinOnAPieceDeletesTheJoinedLineOnce) {
    CGPattern* piece = TurnedPiece();
    CGAssistantCurve* one = PieceCurve(piece, {{2000, 2000}, {8000, 2000}}, 300);
    CGAssistantCurve* two = PieceCurve(piece, {{8000, 2000}, {14000, 4000}}, 600);
    CGDPLine* kept = one->GetLine();
    // Selected by clicks, joined by the right click.
    m_snip.OnMouseMove(0, piece->PatternToScreen(5000, 2000));
    m_snip.OnLButtonDown(MK_LBUTTON, piece->PatternToScreen(5000, 2000));
    m_snip.OnLButtonUp(0, piece->PatternToScreen(5000, 2000));
    ASSERT_EQ(m_snip.m_pSelPiece, piece);
    m_snip.OnMouseMove(0, piece->PatternToScreen(11000, 3000));
    m_snip.OnLButtonDown(MK_LBUTTON, piece->PatternToScreen(11000, 3000));
    m_snip.OnLButtonUp(0, piece->PatternToScreen(11000, 3000));
    ASSERT_EQ(m_snip.m_SelLines, (std::vector<CGDPLine*>{kept, two->GetLine()}));
    const std::vector<BYTE> before = Bytes();
    m_snip.OnRButtonDown(MK_RBUTTON, piece->PatternToScreen(11000, 3000));
    ExpectUndoGivesBack(before);
    EXPECT_EQ(CountCurves(piece), 1);
    EXPECT_EQ(one->GetLine(), kept);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        const std::vector<CPoint> p = Positions(kept, s);
        ASSERT_EQ(p.size(), 3u);
        EXPECT_EQ(p[2].x, 14000 + 600 * (s - 1));
    }
    CheckModelInEverySize();
}

TEST_F(SnipCurveTest, ThePensRightBoxOverOneLineHandsItToTheSnippingTool) {
    CGDPPoint* mid = Point({10000, 0});
    CGDPLine* line = Line({Point({0, 0}), mid, Point({20000, 0})});
    m_pen.OnMouseMove(0, Px({4000, -1000}));
    m_pen.OnRButtonDown(MK_RBUTTON, Px({4000, -1000}));
    m_pen.OnMouseMove(MK_RBUTTON, Px({6000, 1000}));
    m_pen.OnRButtonUp(0, Px({6000, 1000}));
    ASSERT_EQ(m_pen.GetHelper(), &m_snip);
    EXPECT_EQ(m_snip.m_SelLines, std::vector<CGDPLine*>{line});
    // The next click on a point of it cuts it and gives the pen back.
    Press(m_pen, {10000, 0});
    m_pen.OnLButtonUp(0, Px({10000, 0}));
    EXPECT_EQ(StyleElements<CGDPLine>().size(), 2u);
    EXPECT_EQ(m_pen.GetHelper(), nullptr);
    EXPECT_EQ(m_bytes.m_nPushes, 1);
}

}  // namespace
