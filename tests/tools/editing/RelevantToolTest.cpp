// The line association tool: lines associated by two clicks, by a box and a
// right click, points merged or split at a clicked design point, the mode's
// Shift switch, and undo giving back the bytes of before.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "model/elements/GLengthRecord.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GPatternText.h"
#include "tools/editing/Relevant.h"

namespace {

class RelevantTest : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_tool.Activate();
    }
    CTRelevant m_tool;
};

TEST_F(RelevantTest, TwoClickedLinesShareTheFirstLinesJoinPoint) {
    CGDPPoint* end = Point({5000, 0}, 100);
    CGDPLine* first = Line({Point({0, 0}), end});
    CGDPPoint* start = Point({5100, 100});
    CGDPLine* second = Line({start, Point({9000, 3000})});
    const std::vector<BYTE> before = Bytes();
    // Clicked near its end, the first line joins at its last node.
    Click(m_tool, {4500, 0});
    EXPECT_EQ(m_tool.m_SelLineRefs.size(), 1u);
    Click(m_tool, {7000, 1600});
    EXPECT_TRUE(m_tool.m_SelLineRefs.empty());
    ASSERT_EQ(m_bytes.m_nPushes, 1);
    CGDPPoint* shared = NodePoints(first).back();
    EXPECT_EQ(NodePoints(second).front(), shared);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(shared->GetPos(s), end->GetPos(s)) << s;
    CheckModelInEverySize();
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

// A point split among its lines: the length records on a line that took a
// copy of it take that copy for their ends, but an item that lost an end
// measures nothing and is left as it is.
TEST_F(RelevantTest, ALengthItemWithoutAnEndIsLeftAsItIs) {
    CGDPPoint* joint = Point({5000, 0});
    Line({Point({0, 0}), joint});
    CGDPPoint* far = Point({9000, 3000});
    CGDPLine* second = Line({joint, far});
    auto* record = new CGLengthRecord(m_style);
    CGLengthItemList items;
    auto* whole = new CGLengthItem(record, 1, joint, far, second);
    auto* lacking = new CGLengthItem(record, 1, joint, nullptr, second);
    items.AddTail(whole);
    items.AddTail(lacking);
    record->SetItems(items);
    m_style->AddLengthRecord(record);
    m_style->RebuildLinks();
    m_tool.m_bAssociate = 0;
    Click(m_tool, {5000, 0});
    ASSERT_EQ(m_bytes.m_nPushes, 1);
    CGDPPoint* own = NodePoints(second).front();
    ASSERT_NE(own, joint);
    EXPECT_EQ(whole->GetStart(), own);
    EXPECT_EQ(whole->GetEnd(), far);
    EXPECT_EQ(lacking->GetStart(), joint);
    EXPECT_EQ(lacking->GetEnd(), nullptr);
}

// A closed line clicked on its second half joins at its last node's point,
// which is its first point, not at the inner node before it.
TEST_F(RelevantTest, AClosedLineClickedOnItsSecondHalfJoinsAtItsEnd) {
    CGDPPoint* a = Point({0, 0});
    CGDPPoint* c = Point({4000, 3000});
    CGDPLine* closed = Line({a, Point({4000, 0}), c, a});
    closed->SetClosed(1);
    CGDPLine* other = Line({Point({-200, -200}), Point({-5000, -3000})});
    Click(m_tool, {1000, 750});
    ASSERT_EQ(m_tool.m_SelLineRefs.size(), 1u);
    Click(m_tool, {-2600, -1600});
    EXPECT_TRUE(m_tool.m_SelLineRefs.empty());
    ASSERT_EQ(m_bytes.m_nPushes, 1);
    // The join takes the closed line's end (its first point), not C.
    CGDPPoint* joined = NodePoints(other).front();
    EXPECT_EQ(joined, NodePoints(closed).front());
    for (int s = 0; s < 3; ++s) EXPECT_EQ(joined->GetPos(s), CPoint(0, 0)) << s;
    EXPECT_NE(joined, c);
    CheckModelInEverySize();
}

// Over a piece border the segment a click would take is lit, not the whole
// outline.
TEST_F(RelevantTest, OverABorderOnlyTheSegmentAClickTakesIsLit) {
    CGPattern* piece = Piece({{0, 0}, {6000, 0}, {6000, 4000}, {0, 4000}}, {20000, 0}, 0.5);
    Move(m_tool, PieceAt(piece, {3000, 0}));
    const CPickInfo& pick = m_tool.m_PickState.m_Pick;
    ASSERT_EQ(pick.m_nKind, PICK_PIECE_ELEMENT);
    ASSERT_GT(pick.m_Line1.m_Polyline.GetCount(), 1);
    CRecordingDC drawn, segment, whole;
    m_tool.Draw(&drawn);
    CMarkProbe<CTRelevant> probe;
    probe.DrawPointList(piece, &segment, pick.m_Line1.m_Polyline, 0, ToolLineWidth(), g_MarkColor1);
    probe.HighlightPrimitive(&whole, pick.m_pHost, pick.m_nSize, true);
    EXPECT_TRUE(DrawsWithin(drawn, segment));
    EXPECT_FALSE(DrawsWithin(drawn, whole));
}

TEST_F(RelevantTest, BoxedLinesWaitForTheRightClickAndFarLinesStay) {
    CGDPLine* first = Line({Point({0, 0}), Point({5000, 0})});
    CGDPLine* near = Line({Point({5200, 0}), Point({5200, 4000})});
    CGDPLine* far = Line({Point({20000, 0}), Point({20000, 4000})});
    // Clicking the first line near its end, then a box over the other two.
    Click(m_tool, {4000, 0});
    DragPx(m_tool, Px({5100, -1000}), Px({21000, 5000}));
    EXPECT_EQ(m_tool.m_SelLineRefs.size(), 3u);
    EXPECT_EQ(m_bytes.m_nPushes, 0);
    RightClick(m_tool, {30000, 30000});
    ASSERT_EQ(m_bytes.m_nPushes, 1);
    EXPECT_EQ(NodePoints(near).front(), NodePoints(first).back());
    EXPECT_EQ(NodePoints(near).front()->GetPos(1), CPoint(5000, 0));
    // 150 mm away: not moved.
    EXPECT_EQ(NodePoints(far).front()->GetPos(1), CPoint(20000, 0));
    EXPECT_NE(NodePoints(far).front(), NodePoints(first).back());
}

TEST_F(RelevantTest, AClickedPointMergesCoincidentPointsOrSplitsItsUsers) {
    CGDPPoint* p = Point({0, 0});
    CGDPLine* owner = Line({p, Point({0, 5000})});
    CGDPPoint* close = Point({5, 5});  // within 0.1 mm
    CGDPLine* merged = Line({close, Point({5000, 0})});
    CGDPLine* apart = Line({Point({50, 0}), Point({5000, 3000})});
    const std::vector<BYTE> before = Bytes();
    Click(m_tool, {0, 0});
    ASSERT_EQ(m_bytes.m_nPushes, 1);
    EXPECT_EQ(NodePoints(merged).front(), p);
    EXPECT_NE(NodePoints(apart).front(), p);
    // Dissociate mode: the two users of p get their own points in place.
    m_tool.OnShiftDown();
    m_tool.OnShiftDown();  // key repeat
    m_tool.OnShiftUp();
    EXPECT_EQ(m_tool.m_bAssociate, 0);
    Click(m_tool, {0, 0});
    ASSERT_EQ(m_bytes.m_nPushes, 2);
    EXPECT_NE(NodePoints(owner).front(), NodePoints(merged).front());
    EXPECT_EQ(NodePoints(owner).front()->GetPos(1), CPoint(0, 0));
    EXPECT_EQ(NodePoints(merged).front()->GetPos(1), CPoint(0, 0));
    // A point that one line uses alone: nothing, no entry.
    Click(m_tool, {5000, 3000});
    EXPECT_EQ(m_bytes.m_nPushes, 2);
    while (!m_bytes.m_entries.empty()) ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
    // Shift again returns to associating.
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    EXPECT_EQ(m_tool.m_bAssociate, 1);
}

TEST_F(RelevantTest, APieceTextAtADissociatedPointKeepsItsPlace) {
    CGPattern* piece = Piece({{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}});
    CGDPPoint* corner = BorderCorner(piece, 1, 1) == CPoint(10000, 0)
                            ? dynamic_cast<CGPCurve*>(piece->GetPrimitiveAt(0))->GetCtrlPointByIndex(1)->m_pPoint
                            : nullptr;
    ASSERT_NE(corner, nullptr);
    LOGFONT font;
    font.lfHeight = -300;
    auto* text = CGPatternText::CGPatternTextFromParams(piece, corner, font, "A");
    piece->AddPrimitive(text);
    piece->AddToSize(-1, text);
    m_tool.m_bAssociate = 0;
    Click(m_tool, {10000, 0});
    ASSERT_EQ(m_bytes.m_nPushes, 1);
    EXPECT_NE(text->GetAnchor(), corner);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(text->GetAnchor()->GetPos(s), corner->GetPos(s));
}

TEST_F(RelevantTest, BorderSegmentsAreNeverDissociated) {
    CGPattern* piece = Piece({{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}});
    const std::vector<BYTE> before = Bytes();
    m_tool.m_bAssociate = 0;
    Click(m_tool, PieceAt(piece, {5000, 0}));
    Click(m_tool, PieceAt(piece, {10000, 5000}));
    EXPECT_EQ(m_bytes.m_nPushes, 0);
    EXPECT_EQ(Bytes(), before);
}

// A first box over the lines of two pieces keeps the first piece's lines
// only; the right click joins them there and leaves the other piece alone.
TEST_F(RelevantTest, AFirstBoxOverTwoPiecesKeepsTheFirstPiecesLines) {
    CGPattern* left = Piece({{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}});
    CGPattern* right = Piece({{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}, {40000, 0});
    // Each piece's lines lie beside it, in the gap between the two, so that
    // a box over them crosses no border.
    const auto same = [](CPoint p, int, int) { return p; };
    CGAssistantCurve* leftFirst = PieceLine(left, {{15000, 2000}, {12000, 2000}}, same);
    CGAssistantCurve* leftSecond = PieceLine(left, {{15100, 2100}, {15100, 6000}}, same);
    CGAssistantCurve* rightFirst = PieceLine(right, {{-13000, 2000}, {-16000, 2000}}, same);
    CGAssistantCurve* rightSecond = PieceLine(right, {{-12900, 2100}, {-12900, 6000}}, same);
    const std::vector<BYTE> before = Bytes();
    DragPx(m_tool, Px({11000, 1000}), Px({38000, 7000}));
    ASSERT_EQ(m_tool.m_SelLineRefs.size(), 2u);
    EXPECT_EQ(m_tool.m_pSelPiece, left);
    for (const auto& chosen : m_tool.m_SelLineRefs) EXPECT_EQ(chosen.m_Ref.m_pCurve->GetPattern(), left);
    // A click on the other piece's line is not offered any more.
    Click(m_tool, PieceAt(right, {-12900, 4000}));
    EXPECT_EQ(m_tool.m_SelLineRefs.size(), 2u);
    EXPECT_EQ(m_bytes.m_nPushes, 0);
    RightClick(m_tool, {60000, 60000});
    ASSERT_EQ(m_bytes.m_nPushes, 1);
    // The first node in the box joins: the second line's start moves onto it.
    CGDPPoint* shared = NodePoints(leftFirst->GetLine()).front();
    EXPECT_EQ(NodePoints(leftSecond->GetLine()).front(), shared);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(shared->GetPos(s), CPoint(15000, 2000)) << s;
    EXPECT_NE(NodePoints(rightSecond->GetLine()).front(), NodePoints(rightFirst->GetLine()).front());
    EXPECT_EQ(NodePoints(rightSecond->GetLine()).front()->GetPos(1), CPoint(-12900, 2100));
    CheckModelInEverySize();
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

}  // namespace
