// The corner tool on the tool harness: crossing lines, prolonged ends,
// refusals, piece corners per size, key nodes, and the pen's hand-over.
#include "DraftFixture.h"

#include "tools/drafting/Corner.h"

#include <algorithm>

namespace {

class CornerTool : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        m_draft.m_tools[ID_TOOL_CORNER] = &m_corner;
    }
    // The shown lines' base node positions.
    std::vector<std::vector<CPoint>> Shown() {
        std::vector<std::vector<CPoint>> out;
        for (CGDPLine* line : StyleElements<CGDPLine>()) {
            if (!line->IsVisible()) continue;
            std::vector<CPoint> points;
            for (CGDPPoint* p : NodePoints(line)) points.push_back(p->GetPos(1));
            out.push_back(points);
        }
        return out;
    }
    void Clear() {
        m_corner.Reset();
        for (CGDPLine* line : StyleElements<CGDPLine>()) {
            line->SetVisible(0);
            m_style->DeleteCtrlPoint(line);
        }
    }
    using Lines = std::vector<std::vector<CPoint>>;
    CTCorner m_corner;
};

TEST_F(CornerTool, ClickedPartsAreKeptOrProlongedToTheCorner) {
    struct Case {
        const char* what;
        CPoint a1, b1, a2, b2;  // the two lines
        CPoint click1, click2;
        Lines expected;
    } cases[] = {
        {"crossing lines keep the clicked parts", {0, 5000}, {10000, 5000}, {5000, 0}, {5000, 10000}, {1000, 5000},
         {5000, 9000}, {{{0, 5000}, {5000, 5000}}, {{5000, 5000}, {5000, 10000}}}},
        {"the other quarter", {0, 5000}, {10000, 5000}, {5000, 0}, {5000, 10000}, {9000, 5000}, {5000, 1000},
         {{{5000, 5000}, {10000, 5000}}, {{5000, 0}, {5000, 5000}}}},
        // Line 1 falls short of line 2: line 1 is prolonged, line 2 cut.
        {"the first line's ray reaches the second", {0, 5000}, {4000, 5000}, {5000, 0}, {5000, 10000}, {1000, 5000},
         {5000, 9000}, {{{0, 5000}, {5000, 5000}}, {{5000, 5000}, {5000, 10000}}}},
        {"the second line's ray reaches the first", {0, 5000}, {10000, 5000}, {5000, 0}, {5000, 4000}, {9000, 5000},
         {5000, 1000}, {{{5000, 5000}, {10000, 5000}}, {{5000, 0}, {5000, 5000}}}},
        {"both rays meet in free space", {0, 5000}, {4000, 5000}, {5000, 10000}, {5000, 6000}, {1000, 5000},
         {5000, 9000}, {{{0, 5000}, {5000, 5000}}, {{5000, 10000}, {5000, 5000}}}},
        // The near end is away from the corner: the far end's ray reaches.
        {"a far end's ray", {4000, 5000}, {0, 5000}, {5000, 0}, {5000, 10000}, {3900, 5000}, {5000, 9000},
         {{{5000, 5000}, {0, 5000}}, {{5000, 5000}, {5000, 10000}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        Line({Point(c.a1), Point(c.b1)});
        Line({Point(c.a2), Point(c.b2)});
        const int pushes = m_doc.m_nPushes;
        Click(m_corner, c.click1);
        ASSERT_EQ(m_corner.m_nStep, 1);
        Click(m_corner, c.click2);
        EXPECT_EQ(m_corner.m_nStep, 0);
        EXPECT_EQ(Shown(), c.expected);
        EXPECT_EQ(m_doc.m_nPushes - pushes, 1);
        CheckModelInEverySize();
    }
}

TEST_F(CornerTool, ParallelLinesAndTheSameLineTwiceAreRefused) {
    Line({Point({0, 5000}), Point({10000, 5000})});
    Line({Point({0, 7000}), Point({10000, 7000})});
    const Lines before = Shown();
    // Parallel: no corner, the tool starts over.
    Click(m_corner, {1000, 5000});
    Click(m_corner, {1000, 7000});
    EXPECT_EQ(m_corner.m_nStep, 0);
    // The first line again: no corner, the tool waits for the second line.
    Click(m_corner, {1000, 5000});
    Click(m_corner, {3000, 5000});
    EXPECT_EQ(m_corner.m_nStep, 1);
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(m_doc.m_nPushes, 0);
    // An undo of the step drops the first line, leaving the style as it was.
    EXPECT_EQ(m_corner.UndoStep(), 1);
    EXPECT_EQ(m_corner.m_nStep, 0);
    EXPECT_EQ(Shown(), before);
}

TEST_F(CornerTool, ATwoNodeLineStaysStraightAndKeyNodesOfPieceLinesPassOn) {
    // A piece with two assistant curves: a three-node line whose middle node
    // grades, crossing a two-node line.
    CGPattern* piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}});
    // The bent line's middle node moves 50 units a size in y.
    CGAssistantCurve* bent = PieceLine(piece, {{2000, 10000}, {8000, 10000}, {14000, 10000}},
                                       [](CPoint p, int i, int s) { return CPoint(p.x, p.y + (i == 1 ? 50 * (s - 1) : 0)); });
    CGAssistantCurve* straight = PieceLine(piece, {{12000, 2000}, {12000, 18000}}, [](CPoint p, int, int) { return p; });
    Click(m_corner, {3000, 10000});
    ASSERT_EQ(m_corner.m_nStep, 1);
    ASSERT_EQ(m_corner.m_Pick1.m_pPiece, piece);
    Click(m_corner, {12000, 15000});
    EXPECT_EQ(m_corner.m_nStep, 0);
    // The curves now wrap the new lines.
    CGDPLine* one = bent->GetLine();
    CGDPLine* two = straight->GetLine();
    ASSERT_EQ(one->GetNodeCount(), 3);
    ASSERT_EQ(two->GetNodeCount(), 2);
    const auto onePoints = NodePoints(one), twoPoints = NodePoints(two);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(onePoints[0]->GetPos(s), CPoint(2000, 10000));
        EXPECT_EQ(twoPoints[1]->GetPos(s), CPoint(12000, 18000));
        // Each size's corner is the old lines' crossing there: the bent line
        // runs from (8000, 10000 + 50 per size) back to (14000, 10000).
        const double y = 10000 + 50.0 * (s - 1) / 3.0;
        EXPECT_EQ(onePoints[2], twoPoints[0]);
        EXPECT_EQ(onePoints[2]->GetPos(s).x, 12000);
        EXPECT_NEAR(onePoints[2]->GetPos(s).y, y, 1.0);
    }
    // The middle key node keeps its grading.
    EXPECT_EQ(onePoints[1]->GetPos(2), CPoint(8000, 10050));
    EXPECT_EQ(onePoints[1]->GetPos(0), CPoint(8000, 9950));
    CheckModelInEverySize();
}

// A line with a stretch that gives no curve (an arc on three points at one
// place) between a straight stretch and a curve: the part kept up to the
// corner takes each piece's nodes from its own stretch, so the curve's part
// gets no arc node from the stretch before it.
TEST_F(CornerTool, APartAfterAStretchThatGivesNoCurveKeepsItsOwnNodes) {
    CGDPLine* first = Line({Point({0, 5000}), Point({4000, 5000}), Point({4000, 5000}), Point({4000, 5000}),
                            Point({6000, 5500}), Point({8000, 7000})});
    const int types[] = {NODE_CORNER, NODE_CORNER, NODE_ARC, NODE_CORNER, NODE_CURVE, NODE_CORNER};
    int i = 0;
    for (POSITION pos = first->GetFirstNodePosition(); pos;) first->GetNextNode(pos)->m_nType = types[i++];
    first->MarkChanged(-1);
    Line({Point({5000, 0}), Point({5000, 10000})});
    Click(m_corner, {2000, 5000});
    ASSERT_EQ(m_corner.m_nStep, 1);
    Click(m_corner, {5000, 9000});
    EXPECT_EQ(m_corner.m_nStep, 0);
    CGDPLine* kept = nullptr;
    for (CGDPLine* line : StyleElements<CGDPLine>())
        if (line->IsVisible() && NodePoints(line).front()->GetPos(1) == CPoint(0, 5000)) kept = line;
    ASSERT_NE(kept, nullptr);
    std::vector<int> made;
    for (POSITION at = kept->GetFirstNodePosition(); at;) made.push_back(kept->GetNextNode(at)->m_nType);
    EXPECT_EQ(std::count(made.begin(), made.end(), NODE_ARC), 0);
    EXPECT_EQ(NodePoints(kept).back()->GetPos(1).x, 5000) << "up to the corner";
    CheckModelInEverySize();
}

TEST_F(CornerTool, APieceCornerIsPlacedInEverySize) {
    CGPattern* piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}});
    // Two crossing piece lines whose crossing moves 100 units a size along x.
    CGAssistantCurve* h = PieceLine(piece, {{2000, 10000}, {18000, 10000}}, [](CPoint p, int, int) { return p; });
    CGAssistantCurve* v = PieceLine(piece, {{10000, 2000}, {10000, 18000}},
                                    [](CPoint p, int, int s) { return CPoint(p.x + 100 * (s - 1), p.y); });
    Click(m_corner, {3000, 10000});
    Click(m_corner, {10000, 17000});
    ASSERT_EQ(m_corner.m_nStep, 0);
    const auto hp = NodePoints(h->GetLine()), vp = NodePoints(v->GetLine());
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(hp.back()->GetPos(s), CPoint(10000 + 100 * (s - 1), 10000));
        EXPECT_EQ(vp.front()->GetPos(s), CPoint(10000 + 100 * (s - 1), 10000));
    }
    CheckModelInEverySize();
}

TEST_F(CornerTool, ThePenHandsTwoSelectedLinesAndARightClickToTheCorner) {
    CGDPLine* h = Line({Point({0, 5000}), Point({10000, 5000})});
    CGDPLine* v = Line({Point({5000, 0}), Point({5000, 10000})});
    struct Case {
        const char* what;
        CPoint click;
        Lines expected;
    } cases[] = {
        {"the lower right sector", {7000, 7000}, {{{5000, 5000}, {10000, 5000}}, {{5000, 5000}, {5000, 10000}}}},
        {"the upper left sector", {3000, 3000}, {{{0, 5000}, {5000, 5000}}, {{5000, 0}, {5000, 5000}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        h = Line({Point({0, 5000}), Point({10000, 5000})});
        v = Line({Point({5000, 0}), Point({5000, 10000})});
        m_pen.Reset();
        m_pen.m_SelElements = {h, v};
        RightClick(m_pen, c.click);
        EXPECT_EQ(m_pen.GetHelper(), nullptr);
        EXPECT_TRUE(m_pen.m_SelElements.empty());
        EXPECT_EQ(Shown(), c.expected);
    }
}

}  // namespace

namespace {

TEST_F(CornerTool, OfSeveralCrossingsTheOneNearestTheSecondClickMakesTheCorner) {
    // A line crossed twice by a bent line: the crossing nearest the second
    // click makes the corner, the other one is passed over.
    Line({Point({0, 5000}), Point({10000, 5000})});
    Line({Point({2000, 0}), Point({2000, 10000}), Point({8000, 10000}), Point({8000, 0})});
    Click(m_corner, {1000, 5000});
    Click(m_corner, {8000, 8000});
    EXPECT_EQ(m_corner.m_nStep, 0);
    std::vector<std::vector<CPoint>> shown;
    for (CGDPLine* line : StyleElements<CGDPLine>())
        if (line->IsVisible()) shown.push_back(Positions(line, 1));
    EXPECT_EQ(shown, (std::vector<std::vector<CPoint>>{{{0, 5000}, {8000, 5000}},
                                                       {{2000, 0}, {2000, 10000}, {8000, 10000}, {8000, 5000}}}));
}

TEST_F(CornerTool, ACircleKeepsItsClickedSideAsAThreeNodeArc) {
    CGDPPoint* const points[3] = {Point({5000, 8000}), Point({8000, 5000}), Point({5000, 2000})};
    CTKSTool::AddNodeLine(nullptr, points, {NODE_ARC, NODE_ARC, NODE_ARC}, {0, 0, 0}, 1, 0);
    Line({Point({5000, 0}), Point({5000, 12000})});
    Click(m_corner, {7121, 7121});
    Click(m_corner, {5000, 10000});
    EXPECT_EQ(m_corner.m_nStep, 0);
    std::vector<CGDPLine*> shown;
    for (CGDPLine* line : StyleElements<CGDPLine>())
        if (line->IsVisible()) shown.push_back(line);
    ASSERT_EQ(shown.size(), 2u);
    // The circle's half on the clicked side, from the crossing nearest the
    // second click round to the other crossing.
    EXPECT_EQ(Positions(shown[0], 1), (std::vector<CPoint>{{5000, 8000}, {8000, 5000}, {5000, 2000}}));
    EXPECT_EQ(NodeTypes(shown[0]), (std::vector<int>{NODE_CORNER, NODE_ARC, NODE_CORNER}));
    EXPECT_EQ(shown[0]->IsClosed(), 0);
    EXPECT_EQ(Positions(shown[1], 1), (std::vector<CPoint>{{5000, 8000}, {5000, 12000}}));
    CheckModelInEverySize();
}

}  // namespace
