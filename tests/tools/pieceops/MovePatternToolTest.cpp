// The move-piece tool on placed pieces of three graded sizes: the held point
// snapping to the other piece (base size first, none with Ctrl), one undo
// entry for a move, and Esc, the in-tool undo and a tool switch putting the
// piece back with no entry.
#include "DraftFixture.h"

#include "common/CornerPiece.h"

#include "settings/ViewSettings.h"
#include "tools/pieceops/MovePattern.h"

#include <cmath>

namespace {

class MovePatternTool : public DraftBytesTest {
public:  // the case tables drive the fixture
    void SetUp() override {
        DraftBytesTest::SetUp();
        g_ShowPieces = 1;
        m_nOldRadius = g_PickRadius;
        m_draft.m_tools[ID_TOOL_MOVE_PATTERN] = &m_tool;
        m_tool.Activate();
        // A: 100 x 50 mm at the origin; B: 60 x 50 mm 150 mm to the right,
        // its right side 2 mm further out a size.
        m_a = AddPlacedRectPiece(m_style, {0, 0}, 10000, 5000, 500);
        m_b = AddPlacedRectPiece(m_style, {-15000, 0}, 6000, 5000, 200);
    }
    void TearDown() override {
        g_PickRadius = m_nOldRadius;
        DraftBytesTest::TearDown();
    }
    CPoint Shown(CGPattern* piece, CPoint at) const { return piece->PatternToScreen(at.x, at.y); }
    void LeftAt(CPoint px, UINT flags = 0) {
        m_tool.OnMouseMove(flags, px);
        m_tool.OnLButtonDown(flags | MK_LBUTTON, px);
        m_tool.OnLButtonUp(flags, px);
    }
    static int Apart(CPoint a, CPoint b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

    CTMovePattern m_tool;
    CGPattern* m_a = nullptr;
    CGPattern* m_b = nullptr;
    int m_nOldRadius = 0;
};

TEST_F(MovePatternTool, HeldCornerSnapsOntoTheOtherPieceInOneEntry) {
    const std::vector<BYTE> before = Bytes();
    // A's top right corner, put down 3 pixels off B's bottom left corner.
    const CPoint corner(10000, 5000);
    LeftAt(Shown(m_a, corner));
    ASSERT_EQ(m_tool.m_movingPiece, m_a);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    const CPoint onB = Shown(m_b, {0, 0});
    LeftAt(CPoint(onB.x + 3, onB.y - 2));
    EXPECT_EQ(m_tool.m_movingPiece, nullptr);
    EXPECT_LE(Apart(Shown(m_a, corner), onB), 1);
    EXPECT_EQ(m_a->GetRotation(), 0.0);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(MovePatternTool, WithCtrlThePieceFollowsThePointerOnly) {
    const CPoint corner(10000, 5000);
    LeftAt(Shown(m_a, corner));
    const CPoint onB = Shown(m_b, {0, 0});
    const CPoint to(onB.x + 3, onB.y - 2);
    m_tool.OnMouseMove(MK_CONTROL, to);
    EXPECT_LE(Apart(Shown(m_a, corner), to), 1);
}

TEST_F(MovePatternTool, ShadowsAndHiddenPiecesAreNeverSnappedTo) {
    const CPoint corner(10000, 5000);
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way ? "hidden" : "shadow");
        TearDown();
        SetUp();
        if (way == 0) m_b->SetShadowFlag(1);
        else m_b->SetShownInWorkArea(0);
        LeftAt(Shown(m_a, corner));
        const CPoint onB = Shown(m_b, {0, 0});
        const CPoint to(onB.x + 3, onB.y - 2);
        m_tool.OnMouseMove(0, to);
        EXPECT_LE(Apart(Shown(m_a, corner), to), 1);
        m_tool.Finish();
    }
}

TEST_F(MovePatternTool, BaseSizeSnapsBeforeOtherSizes) {
    // A reach of about 4 mm: B's right corner in the base size and in the
    // smallest size (2 mm apart) are both within it.
    g_PickRadius = static_cast<int>(std::ceil(400.0 / m_style->GetViewScale())) + 1;
    const int base = m_style->GetBaseSizeIndex();
    ASSERT_EQ(base, 1);
    LeftAt(Shown(m_a, {0, 0}));
    // The pointer right on the smallest size's corner still takes the base one.
    const CPoint smallest = Shown(m_b, {6000 - 200, 0});
    m_tool.OnMouseMove(0, smallest);
    EXPECT_LE(Apart(Shown(m_a, {0, 0}), Shown(m_b, {6000, 0})), 1);
    // Beyond the base corner's reach, the other sizes' corner is taken.
    const CPoint further = Shown(m_b, {6000 - 200 - 300, 0});
    m_tool.OnMouseMove(0, further);
    EXPECT_LE(Apart(Shown(m_a, {0, 0}), Shown(m_b, {5800, 0})), 1);
}

// Esc, the tool's undo step and a change of tool let go of the held piece
// where it is; the pick-up's entry stays, and the document's undo puts the
// piece back where it was picked up.
TEST_F(MovePatternTool, WaysOutLeaveThePieceWhereItIs) {
    const std::vector<BYTE> before = Bytes();
    const CPoint grab = Shown(m_a, {10000, 5000});
    const CPoint far(grab.x + 57, grab.y + 41);
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        LeftAt(grab);
        m_tool.OnMouseMove(0, far);
        const std::vector<BYTE> moved = Bytes();
        ASSERT_NE(moved, before);
        if (way == 0) m_tool.Cancel();
        else if (way == 1) EXPECT_EQ(m_tool.UndoStep(), 1);
        else m_tool.Deactivate();
        EXPECT_EQ(m_tool.m_movingPiece, nullptr);
        EXPECT_EQ(Bytes(), moved);
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(m_bytes.m_entries.back(), before);
        // The pointer moving on moves nothing.
        m_tool.OnMouseMove(0, CPoint(far.x + 30, far.y));
        EXPECT_EQ(Bytes(), moved);
        EXPECT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
        m_a = m_style->GetPatternAt(0);
        m_b = m_style->GetPatternAt(1);
    }
    // A click far from every piece holds nothing and pushes nothing.
    LeftAt(Shown(m_a, {-60000, -60000}));
    EXPECT_EQ(m_tool.m_movingPiece, nullptr);
    EXPECT_EQ(m_bytes.m_nPushes, 3);
    EXPECT_EQ(Bytes(), before);
}

}  // namespace
