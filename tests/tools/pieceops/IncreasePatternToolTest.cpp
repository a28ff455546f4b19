// The enlarge and reduce tool on placed pieces of three graded sizes: the
// signed distance from the cursor, a square offset outward (extended
// corners) and inward (trimmed), inner points carried along their normals and
// a control point added at a far segment end, grade differences kept, the
// distance dialog typing the preview, one undo entry for every outline, and
// the ways out that leave the style's bytes and the undo list alone.
#include "DrawnCalls.h"
#include "PieceBytesFixture.h"

#include "common/CornerPiece.h"

#include "model/edit/PatternGeometry.h"
#include "model/piece/GBorder.h"
#include "platform/RecordingReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tools/pieceops/IncreasePattern.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

class IncreasePatternTool : public PieceBytesTest {
public:  // the case tables drive the fixture
    void SetUp() override {
        PieceBytesTest::SetUp();
        g_ShowPieces = 1;
        m_savedSizeDialog = g_UseSizeDialog;
        g_UseSizeDialog = 1;
        m_draft.m_tools[ID_TOOL_INCREASE_PATTERN] = &m_tool;
        m_tool.Activate();
        // A: 100 x 50 mm at the origin, its right side 5 mm further out a size.
        m_a = AddPlacedRectPiece(m_style, {0, 0}, 10000, 5000, 500);
        // B: 60 x 40 mm further right, turned 30 degrees, its top 3 mm higher a size.
        m_b = AddTurnedGradedPiece(m_style);
    }
    void TearDown() override {
        g_UseSizeDialog = m_savedSizeDialog;
        PieceBytesTest::TearDown();
    }
    void Again() {
        TearDown();
        SetUp();
    }
    CPoint Shown(CGPattern* piece, CPoint at) const { return piece->PatternToScreen(at.x, at.y); }
    void ClickOn(CGPattern* piece, CPoint at) {
        const CPoint px = Shown(piece, at);
        m_tool.OnMouseMove(0, px);
        m_tool.OnLButtonDown(MK_LBUTTON, px);
        m_tool.OnLButtonUp(0, px);
    }
    void RightClickOn(CGPattern* piece, CPoint at) {
        const CPoint px = Shown(piece, at);
        m_tool.OnMouseMove(0, px);
        m_tool.OnRButtonDown(MK_RBUTTON, px);
        m_tool.OnRButtonUp(0, px);
    }
    // Picks the pieces by clicks inside them, ends the choice and answers the
    // distance dialog with the text (checked by `during` while it is open).
    void Enlarge(std::initializer_list<CGPattern*> pieces, const std::string& text,
                 const std::function<void(CParallelMoveDlg&)>& during = {}, bool ok = true) {
        for (CGPattern* piece : pieces) ClickOn(piece, {1000, 1000});
        RightClickOn(m_a, {-2000, 2500});
        m_runner.ExpectDialog<CParallelMoveDlg>(IDD_PARALLEL_MOVE, [&](CParallelMoveDlg& dlg) {
            EXPECT_EQ(dlg.CaptionId(), 20326u);
            dlg.m_strValue = text;
            dlg.OnChangeValue();
            if (during) during(dlg);
            if (ok) dlg.OnOK();
            else dlg.OnCancel();
        });
        ClickOn(m_a, {-2000, 2500});
        EXPECT_TRUE(m_runner.Problems().empty());
    }
    static CGPCurve* BorderOf(CGPattern* piece) {
        CGPPrimitive* found = nullptr;
        piece->FindInSize(1, PK_BORDER, &found);
        return dynamic_cast<CGPCurve*>(found);
    }
    static std::vector<CPoint> CtrlPositions(CGPCurve* curve, int size) {
        std::vector<CPoint> out;
        for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;)
            out.push_back(curve->GetNextCtrlPoint(pos)->m_pPoint->GetPos(size));
        return out;
    }
    static void ExpectNear(const std::vector<CPoint>& got, const std::vector<CPoint>& want, int slack) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_LE(std::abs(got[i].x - want[i].x), slack) << "point " << i << " x " << got[i].x;
            EXPECT_LE(std::abs(got[i].y - want[i].y), slack) << "point " << i << " y " << got[i].y;
        }
    }

    CTIncreasePattern m_tool;
    CGPattern* m_a = nullptr;
    CGPattern* m_b = nullptr;
    int m_savedSizeDialog = 0;
};

TEST_F(IncreasePatternTool, TheCursorGivesTheSignedDistanceFromTheNearestOutline) {
    m_tool.m_Outlines = {BorderOf(m_a), BorderOf(m_b)};
    struct Case {
        const char* name;
        CPoint at;  // in A's frame (unturned at the origin: the work area's)
        int want;
    };
    const Case cases[] = {
        {"inside: reduce", {5000, 2500}, -2500},
        {"outside: enlarge", {-2000, 2500}, 2000},
        {"on the outline counts as inside", {0, 2502}, 0},
        {"just off the outline, within its band", {-2, 2500}, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_tool.GetSignedDistance(c.at), c.want);
        EXPECT_EQ(m_tool.m_bRefused, 0);
    }
    // B turned: a point 7 mm outside its left side in its own frame.
    const CPoint work = PatternToWorkPoint(m_b, -700, 2000);
    EXPECT_NEAR(m_tool.GetSignedDistance(work), 700, 2);
    m_tool.m_Outlines.clear();
    EXPECT_EQ(m_tool.GetSignedDistance({5000, 2500}), 0);
}

TEST_F(IncreasePatternTool, ASquareGrowsWithExtendedCornersAndShrinksWithTrimmedOnesInEverySize) {
    struct Case {
        const char* text;
        std::vector<CPoint> base;  // the corners in the base size, counter-clockwise
    };
    const Case cases[] = {
        {"10", {{-1000, -1000}, {11000, -1000}, {11000, 6000}, {-1000, 6000}}},
        {"-10", {{1000, 1000}, {9000, 1000}, {9000, 4000}, {1000, 4000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Again();
        const std::vector<BYTE> before = Bytes();
        const std::vector<CPoint> bBefore = CtrlPositions(BorderOf(m_b), 1);
        size_t cornersShown = 0;
        Enlarge({m_a}, c.text, [&](CParallelMoveDlg&) {
            // Every typed change shows at once, its corners where they go.
            ASSERT_EQ(m_tool.m_Previews.size(), 1u);
            for (const CPoint& corner : c.base)
                for (const CPoint& p : m_tool.m_Previews[0])
                    if (std::abs(p.x - corner.x) + std::abs(p.y - corner.y) <= 2) {
                        ++cornersShown;
                        break;
                    }
        });
        EXPECT_EQ(cornersShown, 4u);
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(s);
            std::vector<CPoint> want = c.base;
            // The right side's grade stays.
            want[1].x += 500 * (s - 1);
            want[2].x += 500 * (s - 1);
            ExpectNear(CtrlPositions(BorderOf(m_a), s), want, 1);
        }
        EXPECT_EQ(CtrlPositions(BorderOf(m_b), 1), bBefore);
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_TRUE(m_tool.m_Outlines.empty());
        ExpectOneEntryOf(before);
    }
}

// The border's seam-line copy and the notch on it stay: its points beside
// the corners move as the corners moved, in every size.
TEST_F(IncreasePatternTool, TheSeamLineCopyFollowsTheGrownBorderInEverySize) {
    const CSeamLineDropWatch watch;
    CGSeamLine* copy = SeamLineCopy(m_a, 1000);
    CGSeamLineNotch* notch = SeamLineNotch(m_a, copy);
    const std::vector<std::vector<CPoint>> cut = ToolTest::CtrlPositions(copy);
    const std::vector<std::vector<CPoint>> was = ToolTest::CtrlPositions(BorderOf(m_a));
    Enlarge({m_a}, "10");
    auto* border = dynamic_cast<CGBorder*>(BorderOf(m_a));
    ASSERT_NE(border, nullptr);
    ASSERT_EQ(border->GetSeamLinePartner(), copy);
    EXPECT_EQ(Primitives<CGSeamLineNotch>(m_a).size(), 1u);
    const std::vector<std::vector<CPoint>> now = ToolTest::CtrlPositions(copy);
    const std::vector<std::vector<CPoint>> grown = ToolTest::CtrlPositions(border);
    ASSERT_EQ(now.size(), cut.size());
    ASSERT_EQ(grown.size(), was.size());
    for (std::size_t i = 0; i < now.size() && i < grown.size(); ++i)
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(testing::Message() << "point " << i << ", size " << s);
            EXPECT_TRUE(m_a->IsInSize(s, copy) && m_a->IsInSize(s, notch));
            ASSERT_NE(grown[i][s], was[i][s]);
            EXPECT_NEAR(now[i][s].x - cut[i][s].x, grown[i][s].x - was[i][s].x, 2);
            EXPECT_NEAR(now[i][s].y - cut[i][s].y, grown[i][s].y - was[i][s].y, 2);
        }
    // The copy kept: nothing to tell.
    EXPECT_TRUE(watch.Names().empty());
}

TEST_F(IncreasePatternTool, InnerPointsFollowTheirNormalsAndAFarSegmentEndGetsAPoint) {
    // Bottom run (0,0)-(50,0)-(100,0) with a grading point in its middle
    // that rises 2 mm a size; the left side leans in, so the corner's offset
    // lies far beyond the bottom's own end; the right corner is square.
    CGPattern* piece = AddCornerPiece(m_style, [](int i, int) {
        const CPoint c[] = {{0, 0}, {10000, 0}, {10000, 5000}, {3000, 5000}};
        return c[i];
    });
    piece->SetPlacement(1, CPoint(0, -30000), CPoint(0, 0), 0.0);
    CGPCurve* border = BorderOf(piece);
    POSITION pos = border->GetFirstCtrlPointPosition();
    for (POSITION p = pos; p;) border->GetNextCtrlPoint(p)->m_bGrading = 1;
    auto* mid = new CGDPPoint(piece, 0, 1);
    for (int s = 0; s < 3; ++s) mid->SetPos(s, 5000, 200 * (s - 1));
    piece->AddCtrlPoint(mid);
    auto* cp = new CGPCtrlPoint(border);
    cp->m_nType = CPT_STRAIGHT;
    cp->m_bGrading = 1;
    cp->m_pPoint = mid;
    border->InsertCtrlPointAfter(pos, cp, 0);
    border->SetModified(-1);
    const std::vector<BYTE> before = Bytes();

    m_tool.m_Outlines = {border};
    m_tool.m_nStep = 1;
    m_tool.SetAmountFromDialog(1000);
    m_tool.Finish();

    // The lean's corner: the offset sides meet 1000 / tan(half the corner's
    // angle) from the foot of the normal at the old corner.
    const double half = std::atan2(5000.0, 3000.0) / 2.0;
    const int cornerX = -static_cast<int>(std::lround(1000.0 / std::tan(half)));
    const std::vector<CPoint> got = CtrlPositions(border, 1);
    ASSERT_EQ(got.size(), 6u) << "one point added, at the lean's end only";
    ExpectNear({got[1], got[2], got[3]}, {{0, -1000}, {5000, -1000}, {11000, -1000}}, 2);
    EXPECT_NEAR(got[0].x, cornerX, 3);
    EXPECT_NEAR(got[0].y, -1000, 2);
    ExpectNear({got[4]}, {{11000, 6000}}, 1);
    // The added point is no grading point; the middle one kept its grade.
    pos = border->GetFirstCtrlPointPosition();
    border->GetNextCtrlPoint(pos);
    EXPECT_EQ(border->GetNextCtrlPoint(pos)->m_bGrading, 0);
    EXPECT_EQ(mid->GetPos(0), CPoint(5000, -1200));
    EXPECT_EQ(mid->GetPos(2), CPoint(5000, -800));
    ExpectOneEntryOf(before);
}

TEST_F(IncreasePatternTool, InnerPointsWhoseOrderTurnsOverOrThatFindNoFootAreRemoved) {
    // One run (0,0)-(40,0)-(60,0)-(100,0): the two inner points' normals are
    // the upright lines x = 40 mm and x = 60 mm.
    auto polyline = [](std::initializer_list<CPoint> points) {
        CPointList out;
        for (CPoint p : points) out.AddTail(p);
        return out;
    };
    struct Case {
        const char* name;
        CPointList offset;
        int firstGrading;
        bool keepFirst, keepSecond;
    };
    const Case cases[] = {
        {"order kept: both move", polyline({{0, -1000}, {10000, -1000}}), 0, true, true},
        {"order turned over: the earlier goes", polyline({{10000, -1000}, {0, -1000}}), 0, false, true},
        {"the earlier a grading point: the later goes", polyline({{10000, -1000}, {0, -1000}}), 1, true, false},
        {"no foot on the new outline", polyline({{0, -1000}, {5000, -1000}}), 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGPattern* piece = AddCornerPiece(m_style, [](int i, int) {
            const CPoint at[] = {{0, 0}, {4000, 0}, {6000, 0}, {10000, 0}};
            return at[i];
        });
        CGPCurve* border = BorderOf(piece);
        std::vector<CGPCtrlPoint*> run;
        for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) run.push_back(border->GetNextCtrlPoint(pos));
        run[1]->m_nType = run[2]->m_nType = CPT_STRAIGHT;
        run[1]->m_bGrading = c.firstGrading;
        CGDPPoint* first = run[1]->m_pPoint;
        CGDPPoint* second = run[2]->m_pPoint;
        const CPointList old = polyline({{0, 0}, {4000, 0}, {6000, 0}, {10000, 0}});
        CTIncreasePattern::MoveSegmentInnerPoints(run, 1, old, c.offset);
        EXPECT_EQ(border->FindCtrlPointByPoint(first) != nullptr, c.keepFirst);
        EXPECT_EQ(border->FindCtrlPointByPoint(second) != nullptr, c.keepSecond);
        if (c.keepFirst) {
            EXPECT_EQ(first->GetPos(1), CPoint(4000, -1000));
        }
        if (c.keepSecond) {
            EXPECT_EQ(second->GetPos(1), CPoint(6000, -1000));
        }
    }
}

TEST_F(IncreasePatternTool, EveryPickedOutlineChangesInOneEntry) {
    const std::vector<BYTE> before = Bytes();
    Enlarge({m_a, m_b}, "5");
    EXPECT_EQ(CtrlPositions(BorderOf(m_a), 1)[0], CPoint(-500, -500));
    // B in its own frame, whatever its turn.
    ExpectNear(CtrlPositions(BorderOf(m_b), 1), {{-500, -500}, {6500, -500}, {6500, 4500}, {-500, 4500}}, 1);
    ExpectNear(CtrlPositions(BorderOf(m_b), 2), {{-500, -500}, {6500, -500}, {6500, 4800}, {-500, 4800}}, 1);
    ExpectOneEntryOf(before);
}

TEST_F(IncreasePatternTool, ClicksAndBoxesPickOutlines) {
    CRecordingReporter reporter;
    // A click inside toggles the piece's border.
    ClickOn(m_a, {5000, 2500});
    ASSERT_EQ(m_tool.m_Outlines.size(), 1u);
    EXPECT_EQ(m_tool.m_Outlines[0], BorderOf(m_a));
    ClickOn(m_a, {5000, 2500});
    EXPECT_TRUE(m_tool.m_Outlines.empty());
    // A click on the outline itself toggles that outline.
    ClickOn(m_a, {5000, 0});
    ASSERT_EQ(m_tool.m_Outlines.size(), 1u);
    // A box across B's edge adds B's border once, A's stays.
    const CPoint from = Shown(m_b, {-500, 2000}), to = Shown(m_b, {500, 2100});
    m_tool.OnMouseMove(0, from);
    m_tool.OnLButtonDown(MK_LBUTTON, from);
    m_tool.OnMouseMove(MK_LBUTTON, to);
    m_tool.OnLButtonUp(0, to);
    ASSERT_EQ(m_tool.m_Outlines.size(), 2u);
    EXPECT_EQ(m_tool.m_Outlines[1], BorderOf(m_b));
    EXPECT_EQ(reporter.Count(), 0u);

    // A piece with an inner border asks for the outline itself.
    m_tool.Reset();
    CGInnerBorder* inner = AddInnerBorder(m_a, {{2000, 1000}, {4000, 1000}, {4000, 2000}});
    ClickOn(m_a, {7000, 3500});
    ASSERT_EQ(reporter.Count(), 1u);
    EXPECT_EQ(reporter.Last().text, LoadResString(kMsgIncreaseManyOutlines));
    EXPECT_TRUE(m_tool.m_Outlines.empty());
    ClickOn(m_a, {3000, 1000});
    ASSERT_EQ(m_tool.m_Outlines.size(), 1u);
    EXPECT_EQ(m_tool.m_Outlines[0], inner);
}

// The box being dragged is one thin outline whatever the line width setting,
// while the outlines it catches stand out at the tool's width.
TEST_F(IncreasePatternTool, TheDraggedBoxIsOneOnePixelOutline) {
    g_LineThickness = 3.0f;  // the fixture's set-up puts the settings back
    ClickOn(m_a, {5000, 2500});
    const CPoint from = Shown(m_b, {-500, 2000}), to = Shown(m_b, {500, 2100});
    m_tool.OnMouseMove(0, from);
    m_tool.OnLButtonDown(MK_LBUTTON, from);
    m_tool.OnMouseMove(MK_LBUTTON, to);
    ASSERT_TRUE(m_tool.m_bBoxPick);
    CRecordingDC dc;
    m_tool.Draw(&dc);
    EXPECT_EQ(BoxOutlinePenWidths(dc, from, to), std::vector<int>{1});
    const std::vector<int> widths = PolylinePenWidths(dc);
    EXPECT_NE(std::find(widths.begin(), widths.end(), 4), widths.end());
    m_tool.OnLButtonUp(0, to);
}

TEST_F(IncreasePatternTool, WaysOutLeaveTheBytesAndTheUndoList) {
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"Esc while setting the distance",
         [&] {
             ClickOn(m_a, {1000, 1000});
             RightClickOn(m_a, {-2000, 2500});
             m_tool.Cancel();
         }},
        {"another tool", [&] {
             ClickOn(m_a, {1000, 1000});
             RightClickOn(m_a, {-2000, 2500});
             m_tool.Deactivate();
         }},
        {"a right click with nothing picked", [&] { RightClickOn(m_a, {-2000, 2500}); }},
        {"the dialog cancelled", [&] { Enlarge({m_a}, "10", {}, false); }},
        {"OK with 0", [&] { Enlarge({m_a}, "0"); }},
        {"OK with one unit", [&] { Enlarge({m_a}, "0.01"); }},
        {"a distance beyond the storable range: no preview either",
         [&] { Enlarge({m_a}, "3000000", [&](CParallelMoveDlg&) { EXPECT_TRUE(m_tool.m_Previews.empty()); }); }},
        {"finishing with nothing picked", [&] { m_tool.Finish(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Again();
        const std::vector<BYTE> before = Bytes();
        c.act();
        ExpectUntouched(before);
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_TRUE(m_tool.m_Outlines.empty());
    }
}

TEST_F(IncreasePatternTool, WithoutTheDialogAClickTakesTheCursorsDistance) {
    g_UseSizeDialog = 0;
    const std::vector<BYTE> before = Bytes();
    ClickOn(m_a, {1000, 1000});
    RightClickOn(m_a, {5000, 2500});
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.m_Previews.size(), 1u);
    // Inside: a reduction by about the cursor's distance from the nearest side.
    m_tool.OnMouseMove(0, Shown(m_a, {5000, 1000}));
    EXPECT_NEAR(m_tool.m_nDistance, -1000, 60);
    const int distance = m_tool.m_nDistance;
    ClickOn(m_a, {5000, 1000});
    EXPECT_EQ(CtrlPositions(BorderOf(m_a), 1)[0], CPoint(-distance, -distance));
    ExpectOneEntryOf(before);
}

}  // namespace
