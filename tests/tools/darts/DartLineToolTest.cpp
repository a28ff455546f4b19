// The dart cap tool on a drafted waist with a dart: the first outline folded
// over its leg and cut at the centre line gives two new lines meeting at the
// cap's top on one shared point, under one entry; lines that never meet give
// nothing and no entry; Backspace drops every pick; on a piece the lines
// are its assistant curves.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "geometry/Distances.h"
#include "model/elements/GDPPoint.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPattern.h"
#include "tools/darts/DartLine.h"
#include "tools/drafting/IPen.h"

#include <string>

#include <vector>

namespace dartlinetool {

class DartLineTool : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_a = Line({Point({0, 0}), Point({19000, 0})});
        m_b = Line({Point({18000, -1000}), Point({20000, 30000})});
        m_c = Line({Point({22000, -1000}), Point({20000, 30000})});
        m_d = Line({Point({21000, 0}), Point({40000, 0})});
        m_draft.m_pCurrent = &m_tool;
        m_tool.Activate();
    }
    void TearDown() override {
        m_tool.Reset();
        DraftBytesTest::TearDown();
    }
    void ClickAt(CPoint model) {
        m_tool.OnMouseMove(0, Px(model));
        m_tool.OnLButtonDown(MK_LBUTTON, Px(model));
        m_tool.OnLButtonUp(0, Px(model));
    }
    void PickAll() {
        for (CPoint at : {CPoint(5000, 0), CPoint(19000, 14500), CPoint(21000, 14500), CPoint(35000, 0)}) ClickAt(at);
    }
    std::vector<CGDPLine*> Lines() const {
        std::vector<CGDPLine*> lines;
        for (POSITION pos = m_style->GetFirstCtrlPointPosition(); pos;)
            if (auto* line = dynamic_cast<CGDPLine*>(m_style->GetNextCtrlPoint(pos))) lines.push_back(line);
        return lines;
    }
    static CGDCtrlPoint* End(const CGDPLine* line, bool last) {
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        return last ? nodes.GetTail() : nodes.GetHead();
    }
    CTDartLine m_tool;
    CGDPLine *m_a = nullptr, *m_b = nullptr, *m_c = nullptr, *m_d = nullptr;
};

// Four picks make the cap: K1 from the first crossing up to the centre line,
// K2 its mirror from the other crossing, both ending on one design point;
// the picked lines stay; one entry whose undo is the bytes of before.
TEST_F(DartLineTool, FourPicksMakeTheCap) {
    const std::vector<BYTE> before = Bytes();
    ClickAt({5000, 0});
    EXPECT_EQ(m_draft.m_prompts.back(), kPromptDartLineFirstSide);
    EXPECT_EQ(m_draft.m_nCursor, kDartLineCursor);
    ClickAt({19000, 14500});
    EXPECT_EQ(m_draft.m_prompts.back(), kPromptDartLineOtherSide);
    ClickAt({21000, 14500});
    ClickAt({35000, 0});
    EXPECT_EQ(m_tool.m_nStep, 0);
    const std::vector<CGDPLine*> lines = Lines();
    ASSERT_EQ(lines.size(), 6u);
    CGDPLine* k1 = lines[4];
    CGDPLine* k2 = lines[5];
    const CPoint x1 = End(k1, false)->m_pPoint->GetPos(1), top = End(k1, true)->m_pPoint->GetPos(1);
    EXPECT_NEAR(x1.x, 18065, 5);
    EXPECT_NEAR(x1.y, 0, 5);
    EXPECT_NEAR(top.x, 20000, 5);
    EXPECT_LT(top.y, -150) << "the peak rises over the waist";
    EXPECT_EQ(End(k2, true)->m_pPoint, End(k1, true)->m_pPoint) << "one top point";
    EXPECT_NEAR(End(k2, false)->m_pPoint->GetPos(1).x, 21935, 5);
    EXPECT_EQ(End(k1, false)->m_nType, NODE_CORNER);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_TRUE(m_bytes.m_entries[0] == before);
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_TRUE(Bytes() == before);
}

// An outline that never reaches its leg, straight or extended, gives no cap:
// nothing made and no entry. Backspace after two picks starts again.
TEST_F(DartLineTool, NoMeetingMakesNothingAndBackspaceStartsAgain) {
    m_style->DeleteCtrlPoint(m_d);
    m_d = Line({Point({30000, 5000}), Point({40000, 5000})});
    const std::vector<BYTE> before = Bytes();
    ClickAt({5000, 0});
    ClickAt({19000, 14500});
    EXPECT_EQ(m_tool.CanUndoStep(), 1);
    m_tool.UndoStep();
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(m_tool.CanUndoStep(), 0);
    ClickAt({5000, 0});
    ClickAt({19000, 14500});
    ClickAt({21000, 14500});
    ClickAt({35000, 5000});
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_TRUE(Bytes() == before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    // Clicking nothing is refused.
    m_tool.OnMouseMove(0, Px({10000, 20000}));
    EXPECT_EQ(m_tool.OnLButtonDown(MK_LBUTTON, Px({10000, 20000})), 0);
}

// On a piece the four lines are its assistant curves: after the first pick
// a drafting line is refused; the cap comes out as two new assistant curves
// of that piece, their lines the piece's own, in each of the three sizes. The
// piece's lines are graded (10 mm a size); the cap is built from the picked
// size and its new points stand at the same place in every size, while the
// picked lines keep their grading.
TEST_F(DartLineTool, OnAPieceTheCapIsTwoAssistantCurves) {
    const int dy = 100000;
    const CSize graded(1000, 0);
    CGPattern* piece = Piece({{-5000, dy - 10000}, {45000, dy - 10000}, {45000, dy + 40000}, {-5000, dy + 40000}});
    std::vector<CGDPPoint*> picked;
    auto curve = [&](CPoint from, CPoint to) {
        CGAssistantCurve* made = AddPieceLine(piece, {{from, graded, NODE_CORNER, 1}, {to, graded, NODE_CORNER, 1}});
        for (CGDPPoint* p : NodePoints(made->GetLine())) picked.push_back(p);
        return made;
    };
    curve({0, dy}, {19000, dy});
    curve({18000, dy - 1000}, {20000, dy + 30000});
    curve({22000, dy - 1000}, {20000, dy + 30000});
    curve({21000, dy}, {40000, dy});
    const int primitives = piece->GetPrimitiveCount();
    ClickAt({5000, dy});
    ASSERT_EQ(m_tool.m_nStep, 1);
    m_tool.OnMouseMove(0, Px({19000, 14500}));
    EXPECT_EQ(m_tool.OnLButtonDown(MK_LBUTTON, Px({19000, 14500})), 0) << "a drafting line after a piece pick";
    for (CPoint at : {CPoint(19000, dy + 14500), CPoint(21000, dy + 14500), CPoint(35000, dy)}) ClickAt(at);
    EXPECT_EQ(m_tool.m_nStep, 0);
    ASSERT_EQ(piece->GetPrimitiveCount(), primitives + 2);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    int made = 0;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
        if (auto* c = dynamic_cast<CGAssistantCurve*>(piece->GetNextPrimitive(pos)); c && c->GetLine()->GetNodeCount() >= 2) {
            const CPoint head = End(c->GetLine(), false)->m_pPoint->GetPos(1);
            if (PointDistance(head, CPoint(18065, dy)) < 10 || PointDistance(head, CPoint(21935, dy)) < 10) {
                ++made;
                EXPECT_EQ(c->GetLine()->GetOwnerPattern(), piece);
                for (int size = 0; size < 3; ++size) {
                    EXPECT_TRUE(piece->IsInSize(size, c)) << "size " << size;
                    EXPECT_EQ(Positions(c->GetLine(), size), Positions(c->GetLine(), 1)) << "size " << size;
                }
            }
        }
    EXPECT_GE(made, 2);
    for (CGDPPoint* p : picked)
        for (int size = 0; size < 3; ++size)
            EXPECT_EQ(p->GetPos(size).x - p->GetPos(1).x, graded.cx * (size - 1)) << "size " << size;
    CheckModelInEverySize();
}

// The lines picked so far are lit by their own drawing: a dashed drafting
// line dashed, in the base size; an assistant curve at its piece's place.
TEST_F(DartLineTool, PickedLinesAreLitByTheirOwnDrawing) {
    m_a->SetLineType(2);
    ClickAt({5000, 0});
    ClickAt({19000, 14500});
    ASSERT_EQ(m_tool.m_nStep, 2);
    CMarkProbe<CTDartLine> probe;
    CRecordingDC drawn;
    m_tool.Draw(&drawn);
    for (CGDPLine* line : {m_a, m_b}) {
        CRecordingDC own;
        probe.HighlightDraftElement(&own, line, g_MarkColor1);
        EXPECT_TRUE(DrawsWithin(drawn, own));
    }
    m_tool.Reset();
    const int dy = 100000;
    CGPattern* piece = Piece({{-5000, dy - 10000}, {45000, dy - 10000}, {45000, dy + 40000}, {-5000, dy + 40000}});
    CGAssistantCurve* curve = AddPieceLine(piece, {{{0, dy}}, {{19000, dy}}});
    curve->GetLine()->SetLineType(2);
    for (int s = 0; s < 3; ++s) curve->Rebuild(s);
    ClickAt({5000, dy});
    ASSERT_EQ(m_tool.m_nStep, 1);
    CRecordingDC onPiece, own;
    m_tool.Draw(&onPiece);
    probe.HighlightPrimitive(&own, curve, m_tool.m_EdgePickA.m_nSize, false, g_MarkColor1);
    EXPECT_TRUE(DrawsWithin(onPiece, own));
}

// Where an outline meets a leg (u = 100): a crossing with S 2 mm into the
// leg; an outline stopping short of either leg end, reached along the leg's
// end segment (the nearer candidate when both ends reach it); none.
TEST(DartLineMeeting, CrossingOrExtendedLegEnds) {
    const CPointList leg{CPoint(10000, 0), CPoint(10000, 20000)};
    struct CCase {
        const char* name;
        CPointList curve;
        int meets;
        CPoint x, s;
    };
    const CCase cases[] = {
        {"crossing near the first end", {CPoint(0, 3000), CPoint(20000, 3000)}, 1, {10000, 3000}, {10000, 3200}},
        {"crossing near the last end", {CPoint(0, 18000), CPoint(20000, 18000)}, 1, {10000, 18000}, {10000, 17800}},
        {"short of the first end", {CPoint(0, -1000), CPoint(20000, -1000)}, 1, {10000, -1000}, {10000, 200}},
        {"short of the last end", {CPoint(0, 25000), CPoint(20000, 25000)}, 1, {10000, 25000}, {10000, 19800}},
        {"both ends reach it, the last nearer",
         {CPoint(9000, -3000), CPoint(11000, -1000), CPoint(11000, 20500), CPoint(9000, 21500)},
         1,
         {10000, 21000},
         {10000, 19800}},
        {"beside the leg", {CPoint(12000, 0), CPoint(12000, 20000)}, 0, {0, 0}, {0, 0}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPoint x, s;
        ASSERT_EQ(CTDartLine::FindLegMeeting(c.curve, leg, 100, &x, &s), c.meets);
        if (!c.meets) continue;
        EXPECT_LE(PointDistance(x, c.x), 2.0);
        EXPECT_LE(PointDistance(s, c.s), 2.0);
    }
}

// An outline whose folded copy stops before the centre line is extended
// straight along its end chord: the cap's top is where the longer outline
// puts it. K2 starts exactly at the other crossing.
TEST(DartLineCap, AShortFoldedOutlineIsExtendedToTheCentreLine) {
    const CPointList b{CPoint(18000, -1000), CPoint(20000, 30000)}, c{CPoint(22000, -1000), CPoint(20000, 30000)};
    const CPointList d{CPoint(21000, 0), CPoint(40000, 0)};
    CPointList k1, k2, shortK1, shortK2;
    ASSERT_EQ(CTDartLine::BuildCapPieces({CPoint(0, 0), CPoint(19000, 0)}, b, c, d, 100, &k1, &k2), 1);
    ASSERT_EQ(CTDartLine::BuildCapPieces({CPoint(17000, 0), CPoint(19000, 0)}, b, c, d, 100, &shortK1, &shortK2), 1);
    EXPECT_LE(PointDistance(shortK1.GetTail(), k1.GetTail()), 3.0);
    EXPECT_NEAR(k1.GetTail().x, 20000, 3);
    EXPECT_EQ(k2.GetHead(), CPoint(21935, 0)) << "the crossing of C and D, exactly";
    EXPECT_EQ(shortK2.GetTail(), CPoint(2 * 20000 - shortK1.GetTail().x, shortK1.GetTail().y));
}

// An outline that already holds a design point exactly at the leg crossing:
// the cap starts on that very point instead of a new one.
TEST_F(DartLineTool, ACapStartsOnAnOutlinePointAtTheCrossing) {
    for (CGDPLine* line : {m_a, m_b, m_c, m_d}) m_style->DeleteCtrlPoint(line);
    CGDPPoint* atCrossing = Point({18100, 0});
    m_a = Line({Point({0, 0}), atCrossing, Point({19000, 0})});
    m_b = Line({Point({18000, -1000}), Point({21100, 30000})});
    m_c = Line({Point({24200, -1000}), Point({21100, 30000})});
    m_d = Line({Point({23200, 0}), Point({42000, 0})});
    for (CPoint at : {CPoint(5000, 0), CPoint(19600, 15000), CPoint(22600, 15000), CPoint(35000, 0)}) ClickAt(at);
    const std::vector<CGDPLine*> lines = Lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(End(lines[4], false)->m_pPoint, atCrossing);
    EXPECT_EQ(End(lines[5], true)->m_pPoint, End(lines[4], true)->m_pPoint);
    EXPECT_NEAR(End(lines[5], false)->m_pPoint->GetPos(1).x, 24100, 5);
}

// The pen's right click with the four lines selected in any order makes the
// same cap as the tool's picks: the outline whose crossing lies nearer the
// cursor is folded; one entry, holding the bytes of before.
TEST_F(DartLineTool, ThePensRightClickWithFourLinesMakesTheCap) {
    CTIPen pen;
    m_draft.m_tools[ID_TOOL_DART_LINE] = &m_tool;
    m_draft.m_pCurrent = &pen;
    pen.Activate();
    struct Case {
        std::vector<int> selection;  // of A, B, C, D
        CPoint cursor;
        int firstCrossingX;
    };
    for (const Case& c : {Case{{0, 1, 2, 3}, {5000, 5000}, 18065}, Case{{0, 1, 2, 3}, {35000, 5000}, 21935},
                          Case{{2, 0, 3, 1}, {5000, 5000}, 18065}, Case{{2, 0, 3, 1}, {35000, 5000}, 21935}}) {
        SCOPED_TRACE(std::to_string(c.cursor.x));
        const std::vector<BYTE> before = Bytes();
        const std::vector<CGDPLine*> drafted = Lines();
        pen.m_SelElements.clear();
        for (int i : c.selection) pen.m_SelElements.push_back(drafted[static_cast<std::size_t>(i)]);
        pen.OnRButtonDown(MK_RBUTTON, Px(c.cursor));
        pen.OnRButtonUp(0, Px(c.cursor));
        EXPECT_TRUE(pen.m_SelElements.empty());
        const std::vector<CGDPLine*> lines = Lines();
        ASSERT_EQ(lines.size(), 6u);
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_TRUE(m_bytes.m_entries.back() == before);
        EXPECT_NEAR(End(lines[4], false)->m_pPoint->GetPos(1).x, c.firstCrossingX, 5);
        EXPECT_EQ(End(lines[5], true)->m_pPoint, End(lines[4], true)->m_pPoint);
        ASSERT_TRUE(m_bytes.RollBack());
    }
    // Four lines of which no three pairs cross make nothing.
    pen.m_SelElements = {Lines()[0], Lines()[3], Line({Point({0, 50000}), Point({1000, 50000})}), Line({Point({0, 60000}), Point({1000, 60000})})};
    const std::vector<BYTE> before = Bytes();
    pen.OnRButtonDown(MK_RBUTTON, Px(CPoint(5000, 5000)));
    EXPECT_TRUE(Bytes() == before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    pen.Reset();
}

// The pen's order of four lines, as a table: each disjoint pair of crossing
// lines with each link, the cursor near the first or the second pair's
// crossing; three crossings with no disjoint pair give nothing.
TEST(DartLinePenOrder, EachDisjointPairWithEachLinkNearAndFar) {
    struct Row {
        int first[2], second[2], link[2];
        const char* nearOrder;
        const char* farOrder;
    };
    const Row rows[] = {
        {{1, 2}, {3, 4}, {2, 3}, "1234", "4321"}, {{1, 2}, {3, 4}, {1, 4}, "2143", "3412"},
        {{1, 2}, {3, 4}, {1, 3}, "2134", "4312"}, {{1, 2}, {3, 4}, {2, 4}, "1243", "3421"},
        {{1, 3}, {2, 4}, {2, 3}, "1324", "4231"}, {{1, 3}, {2, 4}, {1, 4}, "3142", "2413"},
        {{1, 3}, {2, 4}, {1, 2}, "3124", "4213"}, {{1, 3}, {2, 4}, {3, 4}, "1342", "2431"},
        {{1, 4}, {2, 3}, {3, 4}, "1432", "2341"}, {{1, 4}, {2, 3}, {1, 2}, "4123", "3214"},
        {{1, 4}, {2, 3}, {2, 4}, "1423", "3241"}, {{1, 4}, {2, 3}, {1, 3}, "4132", "2314"},
    };
    auto pair = [](const int (&p)[2]) { return std::pair{p[0] - 1, p[1] - 1}; };
    for (const Row& r : rows) {
        for (bool nearFirst : {true, false}) {
            const std::vector<std::pair<std::pair<int, int>, CPoint>> crossings = {
                {pair(r.link), CPoint(5000, 5000)}, {pair(r.first), CPoint(0, 0)}, {pair(r.second), CPoint(10000, 0)}};
            int order[4] = {-1, -1, -1, -1};
            ASSERT_TRUE(CTIPen::FourLineDartOrder(crossings, nearFirst ? CPoint(1000, 0) : CPoint(9000, 0), order));
            std::string got;
            for (int i : order) got += static_cast<char>('1' + i);
            EXPECT_EQ(got, nearFirst ? r.nearOrder : r.farOrder) << r.nearOrder;
        }
    }
    int order[4];
    EXPECT_FALSE(CTIPen::FourLineDartOrder({{{0, 1}, CPoint()}, {{0, 2}, CPoint()}, {{1, 2}, CPoint()}}, CPoint(), order));
    EXPECT_FALSE(CTIPen::FourLineDartOrder({{{0, 1}, CPoint()}, {{2, 3}, CPoint()}}, CPoint(), order));
    // Ends within 0.1 mm are put together; farther ones stay.
    CPointList a{CPoint(0, 0), CPoint(1000, 0)}, b{CPoint(1005, 0), CPoint(2000, 0)}, c{CPoint(1020, 0), CPoint(2000, 0)};
    CTIPen::SnapPolylineEnds(a, b, 100);
    CTIPen::SnapPolylineEnds(a, c, 100);
    EXPECT_EQ(b.GetHead(), CPoint(1000, 0));
    EXPECT_EQ(c.GetHead(), CPoint(1020, 0));
}

}  // namespace dartlinetool
