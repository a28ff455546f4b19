// The rotate-piece tool on placed pieces of three graded sizes: a right click
// turning a piece to its grain line, the two-click turn following the cursor,
// one undo entry for each turn, and the ways out that leave the style's bytes
// and the undo list alone.
#include "DrawnCalls.h"
#include "PieceBytesFixture.h"

#include "common/CornerPiece.h"

#include "geometry/GeomConst.h"
#include "model/piece/GGrainLine.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/RotateGrainDlg.h"
#include "tools/pieceops/RotatePattern.h"

#include <cmath>
#include <optional>

namespace {

class RotatePatternTool : public PieceBytesTest {
public:  // the case tables drive the fixture
    void SetUp() override {
        PieceBytesTest::SetUp();
        g_ShowPieces = 1;
        m_draft.m_tools[ID_TOOL_ROTATE_PATTERN] = &m_tool;
        m_tool.Activate();
        // A: 100 x 50 mm at the origin, its right side 5 mm further out a size.
        m_a = Rect({0, 0}, 10000, 5000, 500);
        // B: 60 x 50 mm 50 mm to the right, with an upright grain line.
        m_b = Rect({-15000, 0}, 6000, 5000, 200);
        AddGrain(m_b, {3000, 1000}, {3000, 4000});
    }
    CGPattern* Rect(CPoint offset, int w, int h, int grow) { return AddPlacedRectPiece(m_style, offset, w, h, grow); }
    void Again() {
        TearDown();
        SetUp();
    }
    void RightOn(CGPattern* piece, CPoint at, UINT flags = 0) {
        const CPoint px = piece->PatternToScreen(at.x, at.y);
        m_tool.OnMouseMove(flags, px);
        m_tool.OnRButtonDown(flags | MK_RBUTTON, px);
        m_tool.OnRButtonUp(flags, px);
    }
    void LeftAt(CPoint px, UINT flags = 0) {
        m_tool.OnMouseMove(flags, px);
        m_tool.OnLButtonDown(flags | MK_LBUTTON, px);
        m_tool.OnLButtonUp(flags, px);
    }
    CPoint Shown(CGPattern* piece, CPoint at) const { return piece->PatternToScreen(at.x, at.y); }
    // The turn between two angles in degrees, brought into (-180, 180].
    static double TurnDegrees(double from, double to) {
        double d = std::fmod((to - from) * 180.0 / kPi, 360.0);
        if (d <= -180.0) d += 360.0;
        if (d > 180.0) d -= 360.0;
        return d;
    }

    CTRotatePattern m_tool;
    CGPattern* m_a = nullptr;
    CGPattern* m_b = nullptr;
};

TEST(GrainAlignTurn, NearestQuarterOrTheNextOne) {
    struct Case {
        double placementDeg, grainDeg, turnDeg;
    };
    const Case cases[] = {
        {0, 90, 90},     {0, 0, 90},      {0, 30, -30},  {30, 0, -30},  {30, 30, 30},
        {0, 180, 90},    {0, 44, -44},    {0, 46, 44},   {-30, 0, 30},  {0, 90.0005, 89.9995},
        {0, 90.002, -0.002},
    };
    for (const Case& c : cases) {
        const double turn = GrainAlignTurn(c.placementDeg * kPi / 180.0, c.grainDeg * kPi / 180.0) * 180.0 / kPi;
        EXPECT_NEAR(turn, c.turnDeg, 1e-6) << c.placementDeg << " + " << c.grainDeg;
    }
}

TEST_F(RotatePatternTool, RightClickTurnsThePieceToItsGrainInOneEntry) {
    struct Case {
        const char* name;
        double placementDeg;
        CPoint from, to;
        double turnDeg;
    };
    const Case cases[] = {
        {"upright grain: a further quarter turn", 0, {2000, 1000}, {2000, 4000}, 90},
        {"level grain: a further quarter turn", 0, {1000, 2500}, {8000, 2500}, 90},
        {"grain at 30 degrees in the piece", 0, {1000, 1000}, {1000 + 5196, 1000 + 3000}, -30},
        {"level grain, piece turned 30 degrees", 30, {1000, 2500}, {8000, 2500}, -30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Again();
        m_a->SetPlacement(1, CPoint(0, 0), CPoint(0, 0), c.placementDeg * kPi / 180.0);
        AddGrain(m_a, c.from, c.to);
        const std::vector<BYTE> before = Bytes();
        const double angle = m_a->GetRotation(), angleB = m_b->GetRotation();
        const CPoint grainShown = Shown(m_a, c.from);
        RightOn(m_a, {5000, 2000});
        EXPECT_NEAR(TurnDegrees(angle, m_a->GetRotation()), c.turnDeg, 0.01);
        // The grain line then lies exactly level or upright.
        const double world = (m_a->GetRotation() + std::atan2(c.to.y - c.from.y, c.to.x - c.from.x)) * 180.0 / kPi;
        EXPECT_NEAR(world - 90.0 * std::round(world / 90.0), 0.0, 1e-6);
        // The piece turns about the grain line's first end, which stays put.
        const CPoint after = Shown(m_a, c.from);
        EXPECT_LE(std::abs(after.x - grainShown.x) + std::abs(after.y - grainShown.y), 1);
        EXPECT_EQ(m_b->GetRotation(), angleB);
        EXPECT_EQ(m_tool.m_nStep, 0);
        ExpectOneEntryOf(before);
    }
}

TEST_F(RotatePatternTool, UprightGrainWalksRoundAQuarterEachClick) {
    AddGrain(m_a, {2000, 1000}, {2000, 4000});
    double angle = m_a->GetRotation();
    for (int click = 0; click < 4; ++click) {
        RightOn(m_a, {5000, 2000});
        EXPECT_NEAR(TurnDegrees(angle, m_a->GetRotation()), 90.0, 1e-6) << click;
        angle = m_a->GetRotation();
    }
    EXPECT_EQ(m_bytes.m_entries.size(), 4u);
}

TEST_F(RotatePatternTool, RightClicksThatTurnNothingPushNothing) {
    // A has no grain line; with Ctrl the typed angle is asked for, and the
    // dialog cancelled turns nothing.
    const std::vector<BYTE> before = Bytes();
    RightOn(m_a, {5000, 2000});
    ExpectUntouched(before);
    m_runner.ExpectDialog<CRotatePieceDlg>(IDD_ROTATE_PIECE, [](CRotatePieceDlg& dlg) { dlg.OnCancel(); });
    RightOn(m_b, {3000, 2000}, MK_CONTROL);
    EXPECT_EQ(m_runner.Opened(), std::vector<UINT>{IDD_ROTATE_PIECE});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(m_tool.m_nStep, 0);
    ExpectUntouched(before);
    // Far from every piece.
    const CPoint away = Shown(m_a, {-40000, -40000});
    m_tool.OnMouseMove(0, away);
    m_tool.OnRButtonDown(MK_RBUTTON, away);
    ExpectUntouched(before);
}

TEST_F(RotatePatternTool, TwoClicksTurnFollowingTheCursor) {
    struct Case {
        const char* name;
        UINT flags;
        CPoint cursorStep;  // screen pixels from the centre
        CPoint expectedDir; // where the reference point ends up, in screen signs
    };
    const Case cases[] = {
        {"a quarter turn, snapped from slightly off upright", 0, {12, -150}, {0, -1}},
        {"snapped to the left", 0, {-150, 20}, {-1, 0}},
        {"with Ctrl: the cursor itself", MK_CONTROL, {100, -100}, {1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Again();
        const std::vector<BYTE> before = Bytes();
        const CPoint centre(0, 0), reference(10000, 0);
        const CPoint w = Shown(m_a, centre);
        LeftAt(w);
        ASSERT_EQ(m_tool.m_nStep, 1);
        EXPECT_TRUE(m_bytes.m_entries.empty());
        LeftAt(Shown(m_a, reference));
        ASSERT_EQ(m_tool.m_nStep, 2);
        const CPoint cursor(w.x + c.cursorStep.x, w.y + c.cursorStep.y);
        m_tool.OnMouseMove(c.flags, cursor);
        const CPoint w2 = Shown(m_a, centre), r = Shown(m_a, reference);
        EXPECT_LE(std::abs(w2.x - w.x) + std::abs(w2.y - w.y), 1);
        const double dx = r.x - w.x, dy = r.y - w.y, len = std::hypot(dx, dy);
        const double ex = c.expectedDir.x, ey = c.expectedDir.y, elen = std::hypot(ex, ey);
        EXPECT_NEAR(dx / len, ex / elen, 0.01);
        EXPECT_NEAR(dy / len, ey / elen, 0.01);
        // Esc puts the piece back with no entry left.
        m_tool.Cancel();
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
        // Again, ended by a click: one entry holding the bytes of before.
        m_a = m_style->GetPatternAt(0);
        LeftAt(Shown(m_a, centre));
        LeftAt(Shown(m_a, reference));
        m_tool.OnMouseMove(c.flags, cursor);
        LeftAt(cursor, c.flags);
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_NE(Bytes(), before);
        ExpectOneEntryOf(before);
    }
}

// A plain right click during the drag ends it as a left click would: the
// piece keeps the quarter turn it follows, the tool starts over, and the
// next moves turn nothing.
TEST_F(RotatePatternTool, APlainRightClickDuringTheDragEndsIt) {
    const std::vector<BYTE> before = Bytes();
    const CPoint w = Shown(m_a, {0, 0});
    LeftAt(w);
    LeftAt(Shown(m_a, {10000, 0}));
    ASSERT_EQ(m_tool.m_nStep, 2);
    const double start = m_a->GetRotation();
    const CPoint up(w.x + 10, w.y - 150);
    m_tool.OnMouseMove(0, up);
    m_tool.OnRButtonDown(MK_RBUTTON, up);
    m_tool.OnRButtonUp(0, up);
    EXPECT_EQ(m_tool.m_nStep, 0);
    const double turned = m_a->GetRotation();
    EXPECT_NEAR(std::fabs(TurnDegrees(start, turned)), 90.0, 1e-6);
    m_tool.OnMouseMove(0, CPoint(w.x - 150, w.y));
    EXPECT_EQ(m_a->GetRotation(), turned);
    EXPECT_TRUE(m_runner.Opened().empty());
    ExpectOneEntryOf(before);
}

// The line from the centre to the reference stands out one pixel wider than
// the piece's own lines, while the reference is chosen and during the drag.
TEST_F(RotatePatternTool, TheTurnLineIsOneWiderThanThePiecesLines) {
    g_LineThickness = 1.0f;  // the fixture's set-up puts the settings back
    const int own = PieceLinePenWidth(m_a);
    ASSERT_GT(own, 0);
    const CPoint w = Shown(m_a, {0, 0});
    LeftAt(w);
    m_tool.OnMouseMove(0, Shown(m_a, {6000, 2000}));
    ASSERT_EQ(m_tool.m_nStep, 1);
    std::vector<int> drawn = PolylinePenWidths(m_tool);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), own + 1) << "to the reference under the cursor";
    LeftAt(Shown(m_a, {10000, 0}));
    m_tool.OnMouseMove(0, CPoint(w.x + 10, w.y - 150));
    ASSERT_EQ(m_tool.m_nStep, 2);
    drawn = PolylinePenWidths(m_tool);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), own + 1) << "to the reference during the drag";
    m_tool.Cancel();
}

TEST_F(RotatePatternTool, WaysOutBeforeTheTurnLeaveTheBytes) {
    const std::vector<BYTE> before = Bytes();
    const CPoint w = Shown(m_a, {0, 0});
    // Undo step after the centre click, and a reference on the centre itself.
    LeftAt(w);
    LeftAt(w);
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.UndoStep(), 1);
    EXPECT_EQ(m_tool.m_nStep, 0);
    ExpectUntouched(before);
    // Another tool taking over mid-turn.
    LeftAt(w);
    LeftAt(Shown(m_a, {10000, 0}));
    m_tool.OnMouseMove(0, CPoint(w.x, w.y - 150));
    m_tool.Deactivate();
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

TEST_F(RotatePatternTool, CtrlRightClickTurnsByTheTypedAngle) {
    // In step 0: about the centre of the piece's box, in one entry; a
    // cancelled dialog turns nothing.
    for (const char* typed : {static_cast<const char*>("30"), static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(typed ? typed : "cancel");
        Again();
        const std::vector<BYTE> before = Bytes();
        const CPoint middle(5000, 2500);
        const CPoint shownMiddle = Shown(m_a, middle);
        m_runner.ExpectDialog<CRotatePieceDlg>(IDD_ROTATE_PIECE, [typed](CRotatePieceDlg& dlg) {
            EXPECT_EQ(dlg.m_strAngle, "0");
            if (!typed) return dlg.OnCancel();
            dlg.m_strAngle = typed;
            dlg.OnOK();
        });
        RightOn(m_a, {2000, 2000}, MK_CONTROL);
        EXPECT_TRUE(m_runner.Problems().empty());
        if (!typed) {
            ExpectUntouched(before);
            continue;
        }
        EXPECT_NEAR(m_a->GetRotation() * 180.0 / kPi, 30.0, 1e-9);
        const CPoint after = Shown(m_a, middle);
        EXPECT_LE(std::abs(after.x - shownMiddle.x) + std::abs(after.y - shownMiddle.y), 1);
        ExpectOneEntryOf(before);
    }
    // During the drag: 30 degrees from the start angle towards the cursor's
    // side of the reference; cancelled, the piece is as before the drag.
    struct Case {
        CPoint cursor;  // in the piece
        const char* typed;
        double turnDeg;
    };
    const Case cases[] = {{{5000, 5000}, "30", 30}, {{5000, -5000}, "30", -30}, {{5000, -5000}, "-30", -30},
                          {{5000, 5000}, nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turnDeg);
        Again();
        const std::vector<BYTE> before = Bytes();
        LeftAt(Shown(m_a, {0, 0}));
        LeftAt(Shown(m_a, {10000, 0}));
        ASSERT_EQ(m_tool.m_nStep, 2);
        const CPoint cursor = Shown(m_a, c.cursor);
        m_tool.OnMouseMove(MK_CONTROL, cursor);
        m_runner.ExpectDialog<CRotatePieceDlg>(IDD_ROTATE_PIECE, [&](CRotatePieceDlg& dlg) {
            if (!c.typed) return dlg.OnCancel();
            dlg.m_strAngle = c.typed;
            dlg.OnOK();
        });
        m_tool.OnRButtonDown(MK_CONTROL | MK_RBUTTON, cursor);
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(m_tool.m_nStep, 0);
        if (!c.typed) {
            // The reference click's entry is taken back: no entry, the bytes of before.
            EXPECT_EQ(Bytes(), before);
            EXPECT_TRUE(m_bytes.m_entries.empty());
            continue;
        }
        EXPECT_NEAR(m_a->GetRotation() * 180.0 / kPi, c.turnDeg, 1e-9);
        ExpectOneEntryOf(before);
    }
}

}  // namespace
