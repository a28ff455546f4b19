// The line association tool: lines associated by two clicks, by a box and a
// right click, points merged or split at a clicked design point, the mode's
// Shift switch, and undo giving back the bytes of before.
#include "DraftFixture.h"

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

}  // namespace
