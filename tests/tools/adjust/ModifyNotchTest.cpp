// The notch-turning sub-tool on the detail harness (a three-size piece turned
// 30 degrees, the design file's bytes as undo entries): a notch 70 mm up the
// ungraded right edge, grabbed, swung with the snaps to the outline's tangent
// and normal, to the piece's points, or freely, and turned.
#include "DetailFixture.h"

#include "geometry/PointsLines.h"
#include "model/kinds/GNotchBase.h"
#include "tools/adjust/ModifyNotch.h"
#include "tools/details/Notch.h"

#include <cmath>
#include <functional>
#include <vector>

namespace {

class ModifyNotchTest : public DetailTest {
protected:
    void SetUp() override {
        DetailTest::SetUp();
        m_notch = new CGNotch(m_pPiece);
        m_pPiece->AddPrimitive(m_notch);
        m_pPiece->AddToSize(-1, m_notch);
        CNotchAttributes a;
        a.type = NOTCH_T;
        a.depth = 500;
        a.width = 300;
        a.angle = 10.0;
        m_notch->SetNotchAttributes(a);
        m_notch->SetByUniformDistance(m_edge.m_pBorder, Corner(4), 7000, 1, 0, 0);
        m_notch->SetModified(-1);
        m_tool.Activate();
    }
    void TearDown() override {
        m_tool.Deactivate();
        DetailTest::TearDown();
    }
    // The notch of the style now (a rollback reads the style anew).
    CGNotch* NotchNow() { return Items<CGNotch>().front(); }
    CGNotchGeometry Shape(int size) {
        CGNotchGeometryList shapes;
        NotchNow()->GetGeometry(size, &shapes);
        return shapes.GetHead();
    }
    // Where a press grabs the notch: halfway along its drawn line.
    CPoint GrabPoint() {
        const CGNotchGeometry g = Shape(1);
        return At(CPoint((g.m_Base.x + g.m_Tip.x) / 2, (g.m_Base.y + g.m_Tip.y) / 2));
    }
    void Grab(UINT flags = 0) {
        Press(m_tool, GrabPoint(), flags);
        ASSERT_EQ(m_tool.m_nStep, 1);
        ASSERT_EQ(m_tool.m_pNotch, m_notch);
    }
    // The direction of the notch drawn in a size, radians.
    double Direction(int size) {
        const CGNotchGeometry g = Shape(size);
        return LineAngle(g.m_Base, g.m_Tip);
    }
    static double AngleGap(double a, double b) {
        const double d = std::fmod(std::fabs(a - b), 2 * M_PI);
        return std::min(d, 2 * M_PI - d);
    }

    CGNotch* m_notch = nullptr;
    CTModifyNotch m_tool;
};

// The second click turns the notch to point along the rubber line: at the
// snapped target near the tangent (the outline, x = 30000) or the normal
// (y = 7000) within 10 pixels (1 mm here), at a point of the piece, at the
// free cursor farther out or with Ctrl held; the notch turns in every size,
// in one undo entry that gives the bytes of before.
TEST_F(ModifyNotchTest, SecondClickTurnsNotchAlongRubberLine) {
    g_PickRadius = 3;
    const struct {
        const char* name;
        CPoint cursor;  // piece coordinates
        UINT flags;
        CPoint target;
    } cases[] = {
        {"near the tangent", {30060, 9500}, 0, {30000, 9500}},
        {"near the normal", {27000, 7070}, 0, {27000, 7000}},
        {"as near to both: the normal", {29950, 7050}, 0, {29950, 7000}},
        {"beyond both snaps", {27500, 9000}, 0, {27500, 9000}},
        {"Ctrl near the tangent", {30060, 9500}, MK_CONTROL, {30060, 9500}},
        {"on a corner of the piece", {30010, 20010}, 0, {30000, 20000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BYTE> before = Bytes();
        const std::size_t entries = m_bytes.m_entries.size();
        Grab(c.flags);
        Move(m_tool, At(c.cursor), c.flags);
        EXPECT_NEAR(m_tool.m_ptTarget.x, c.target.x, 15);
        EXPECT_NEAR(m_tool.m_ptTarget.y, c.target.y, 15);
        const CPoint base = m_tool.m_ptBase;
        EXPECT_EQ(m_tool.m_ptMirror, CPoint(2 * base.x - m_tool.m_ptTarget.x, 2 * base.y - m_tool.m_ptTarget.y));
        const CPoint target = m_tool.m_ptTarget;
        Press(m_tool, At(c.cursor), c.flags);
        m_notch = NotchNow();
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_EQ(m_tool.m_pNotch, nullptr);
        ASSERT_EQ(m_bytes.m_entries.size(), entries + 1);
        ExpectUndoGives(before);
        for (int s = 0; s < 3; ++s)
            EXPECT_LT(AngleGap(Direction(s), LineAngle(base, target)), 0.01) << "size " << s;
    }
}

// A target on the base point has no direction (its angle is 0): the notch
// turns to the direction of angle 0, along the piece's x axis.
TEST_F(ModifyNotchTest, TargetOnBasePointTurnsNotchAlongPieceAxis) {
    const CGNotchGeometry g = Shape(1);
    CNotchAttributes a = m_notch->GetNotchAttributes();
    a.angle = CTModifyNotch::TurnedAngle(a.angle, g.m_Base, g.m_Tip, g.m_Base);
    m_notch->SetNotchAttributes(a);
    m_notch->SetModified(-1);
    EXPECT_LT(AngleGap(Direction(1), 0.0), 0.01);
}

// Esc, a step undo and a tool switch while swinging leave the style, and
// the undo list, as they were; a press beside every notch grabs nothing.
TEST_F(ModifyNotchTest, UnfinishedTurnChangesNothing) {
    const std::vector<std::pair<const char*, std::function<void()>>> ends = {
        {"Esc", [this] { m_tool.Cancel(); }},
        {"a step undone", [this] { EXPECT_EQ(m_tool.UndoStep(), 1); }},
        {"a tool switch", [this] { m_tool.Deactivate(); }},
    };
    for (const auto& [what, end] : ends) {
        SCOPED_TRACE(what);
        const std::vector<BYTE> before = Bytes();
        const std::size_t entries = m_bytes.m_entries.size();
        Grab();
        EXPECT_EQ(m_tool.CanUndoStep(), 1);
        Move(m_tool, At({27000, 9000}));
        end();
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_EQ(m_tool.m_pNotch, nullptr);
        EXPECT_EQ(m_tool.CanUndoStep(), 0);
        ExpectUntouched(before, entries);
        m_tool.Activate();
    }
    const std::vector<BYTE> before = Bytes();
    Press(m_tool, At({15000, 10000}));
    EXPECT_EQ(m_tool.m_nStep, 0);
    ExpectUntouched(before, 0);
}

// The notch tool's press on a notch placed by distance hands every event to
// this tool; its finish gives the notch tool back its own input.
TEST_F(ModifyNotchTest, NotchToolPressReachesTurningTool) {
    m_tool.Deactivate();
    CTNotch notchTool;
    m_draft.m_classTools = {{CTModifyNotch::kClassName, &m_tool}};
    notchTool.Activate();
    const std::vector<BYTE> before = Bytes();
    Press(notchTool, GrabPoint());
    ASSERT_EQ(notchTool.GetHelper(), &m_tool);
    EXPECT_EQ(m_tool.GetOwner(), &notchTool);
    EXPECT_EQ(m_tool.m_nStep, 1);
    Move(notchTool, At({27000, 9000}));
    Press(notchTool, At({27000, 9000}));
    EXPECT_EQ(notchTool.GetHelper(), nullptr);
    EXPECT_EQ(m_tool.m_nStep, 0);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    ExpectUndoGives(before);
    EXPECT_NE(NotchNow()->GetNotchAttributes().angle, 10.0);
    notchTool.Deactivate();
}

}  // namespace
