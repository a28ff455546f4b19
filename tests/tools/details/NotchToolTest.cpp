// The notch tool on the detail harness: notches at control points and along
// segments in every size, typed lengths, box-picked segments, and steps that
// end without a change.
#include "DetailFixture.h"
#include "DrawnCalls.h"

#include "model/CurrentUnits.h"
#include "model/kinds/GNotchBase.h"
#include "geometry/Distances.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "settings/DetailSettings.h"
#include "tooldialogs/NotchAttrDlg.h"
#include "tooldialogs/details/NotchPositionDlg.h"
#include "tooldialogs/details/RatioNotchDlg.h"
#include "tools/details/Notch.h"
#include "widgets/grid/GridWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using NotchToolTest = DetailToolTest<CTNotch>;

// A notch at the border's control point, in every size.
CGNotch* NotchAtCtrlPoint(CGPCurve* border, CGDPPoint* point) {
    auto* notch = new CGNotch(border->GetPattern());
    border->GetPattern()->AddPrimitive(notch);
    border->GetPattern()->AddToSize(-1, notch);
    notch->SetAtCtrlPoint(border, 0, point);
    return notch;
}

CNotchPlacement PlacementOf(const CGNotch* notch) {
    CNotchPlacement p;
    notch->GetPlacement(&p);
    return p;
}

}  // namespace

TEST_F(NotchToolTest, ClickOnControlPointPutsNotchThereInEverySize) {
    const std::vector<BYTE> before = Bytes();
    const CPoint corner = Corner(5)->GetPos(1);
    Press(m_tool, At(corner));
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_TRUE(Items<CGNotch>().empty());
    Release(m_tool, At(corner));

    ASSERT_EQ(Items<CGNotch>().size(), 1u);
    CGNotch* notch = Items<CGNotch>()[0];
    const CNotchPlacement p = PlacementOf(notch);
    EXPECT_EQ(p.pointA, Corner(5));
    EXPECT_EQ(p.distances, std::vector<int>(3, 0));
    EXPECT_EQ(notch->GetCurve(), m_edge.m_pBorder);
    for (int s = 0; s < 3; ++s) {
        EXPECT_TRUE(m_pPiece->IsInSize(s, notch));
        EXPECT_EQ(notch->LocateOnCurve(s), Corner(5)->GetPos(s));
    }
    EXPECT_EQ(m_tool.m_nStep, 0);
    ExpectUndoGives(before);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
}

// A double notch clicked on a corner straddles it, 1 mm either side; the
// second notch's tip halves the angle between the edge it lies on and the
// way back to the first notch, as the first notch is a point of the outline
// it was placed on.
TEST_F(NotchToolTest, DoubleNotchOnACornerAimsTheSecondNotchPastTheFirst) {
    const int count = g_NotchOption, spacing = g_DoubleNotchSpacing;
    g_NotchOption = 2;
    g_DoubleNotchSpacing = 20000;
    const CPoint corner = Corner(5)->GetPos(1);
    Press(m_tool, At(corner));
    Release(m_tool, At(corner));
    g_NotchOption = count;
    g_DoubleNotchSpacing = spacing;
    ASSERT_EQ(Items<CGNotch>().size(), 1u);
    CGNotchGeometryList drawn;
    Items<CGNotch>()[0]->GetGeometry(1, &drawn);
    ASSERT_EQ(drawn.GetCount(), 2);
    const CGNotchGeometry second = drawn.GetTail();
    EXPECT_EQ(second.m_Base, CPoint(29900, 20000));
    // Back to the first notch at (30000, 19900) lies at 315 degrees, on along
    // the edge at 180: the tip stands at 247.5 degrees, one depth long.
    const double dx = second.m_Tip.x - second.m_Base.x, dy = second.m_Tip.y - second.m_Base.y;
    double degrees = std::atan2(dy, dx) * 180.0 / 3.14159265358979;
    if (degrees < 0) degrees += 360.0;
    EXPECT_NEAR(degrees, 247.5, 0.2);
    EXPECT_NEAR(std::hypot(dx, dy), SettingToUnits(g_NotchDepth), 1.0);
}

// Where a click on a segment puts the notch: measured from the nearer end,
// forward (positive) from the first control point, backward (negative) from
// the last; a typed length counts from the nearer end in every size.
TEST_F(NotchToolTest, ClickOnSegmentMeasuresFromNearerEnd) {
    const struct {
        const char* name;
        CPoint click;
        const char* typed;
        int reference;
        int distance;
    } cases[] = {
        {"halfway", {30000, 10000}, "", 4, 10000},
        {"near the start", {30000, 7000}, "", 4, 7000},
        {"near the end", {30000, 13000}, "", 5, -7000},
        {"typed 25 mm", {30000, 15000}, "25", 5, -2500},
        {"typed 25 mm near the start", {30000, 2000}, "25", 4, 2500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = Items<CGNotch>().size();
        Rest(m_tool, At(c.click));
        Type(m_tool, c.typed);
        Click(m_tool, At(c.click));
        const std::vector<CGNotch*> notches = Items<CGNotch>();
        ASSERT_EQ(notches.size(), before + 1);
        const CNotchPlacement p = PlacementOf(notches.back());
        EXPECT_EQ(p.pointA, Corner(c.reference));
        ASSERT_EQ(p.distances.size(), 3u);
        for (int d : p.distances) EXPECT_NEAR(d, c.distance, 2);
        m_tool.Reset();
    }
}

// Hovering over a segment marks the end the notch will be measured from, the
// end nearer the cursor along the segment (in the turned piece's frame), and
// not the other end; the click then measures from the end that was marked.
TEST_F(NotchToolTest, HoverMarksTheEndTheNotchIsMeasuredFrom) {
    CMarkProbe<CTNotch> probe;
    const int b = m_style->GetBaseSizeIndex();
    const auto markAt = [&](CGDPPoint* corner) {
        auto dc = std::make_unique<CRecordingDC>();
        const CPoint p = corner->GetPos(b);
        probe.DrawPointMark(PieceNow(), dc.get(), p.x, p.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
        return dc;
    };
    const struct {
        const char* name;
        CPoint at;
        int from, other;
    } cases[] = {{"near the start", {30000, 7000}, 4, 5}, {"near the end", {30000, 13000}, 5, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rest(m_tool, At(c.at));
        ASSERT_EQ(m_tool.m_PickState.m_Pick.m_Line1.m_pCurve, m_edge.m_pBorder);
        CRecordingDC drawn;
        m_tool.Draw(&drawn);
        EXPECT_TRUE(DrawsWithin(drawn, *markAt(Corner(c.from))));
        EXPECT_FALSE(DrawsWithin(drawn, *markAt(Corner(c.other))));
        Click(m_tool, At(c.at));
        const std::vector<CGNotch*> notches = Items<CGNotch>();
        ASSERT_FALSE(notches.empty());
        EXPECT_EQ(PlacementOf(notches.back()).pointA, Corner(c.from));
        m_tool.Reset();
    }
}

// The bottom edge is a curve whose middle point moves 2 mm a size: without a
// typed length every size keeps the notch at the same fraction of the edge.
TEST_F(NotchToolTest, NotchOnGradedSegmentKeepsItsRelativePlace) {
    // A point of the bottom edge's outline about a third along it.
    CPointList outline;
    m_edge.m_pBorder->GetPolyline(1, &outline);
    CPoint click = outline.GetHead();
    for (POSITION pos = outline.GetHeadPosition(); pos;) {
        const CPoint p = outline.GetNext(pos);
        if (p.y < 2500 && std::abs(p.x - 10000) < std::abs(click.x - 10000)) click = p;
    }
    CGPCtrlPoint *start = nullptr, *end = nullptr;
    CPoint hit;
    double d = 0.0;
    int type = 0;
    CCtrlPointList edge;
    ASSERT_TRUE(m_edge.m_pBorder->PickSegment(1, click.x, click.y, 10, &start, &end, &hit, &d, &type, &edge));
    Click(m_tool, At(click));
    ASSERT_EQ(Items<CGNotch>().size(), 1u);
    const CNotchPlacement p = PlacementOf(Items<CGNotch>()[0]);
    EXPECT_EQ(p.pointA, Corner(0));
    std::vector<double> fractions;
    for (int s = 0; s < 3; ++s) {
        CPointList polyline;
        m_edge.m_pBorder->BuildSegmentPolyline(type, s, edge, &polyline);
        fractions.push_back(double(p.distances[static_cast<std::size_t>(s)]) / PolylineLength(polyline));
    }
    EXPECT_NE(p.distances[0], p.distances[2]);
    EXPECT_NEAR(fractions[0], fractions[1], 0.002);
    EXPECT_NEAR(fractions[2], fractions[1], 0.002);
}

// Segments crossed by a dragged box wait for the right press, then get
// notches 10 mm from the end nearer to the crossing, the same in every size.
TEST_F(NotchToolTest, BoxPickedSegmentsGetNotchesOnRightPress) {
    const std::vector<BYTE> before = Bytes();
    DragPx(m_tool, Px(At({29000, 2500})), Px(At({31000, 3500})));
    DragPx(m_tool, Px(At({29000, 17000})), Px(At({31000, 18000})));
    ASSERT_EQ(m_tool.PickedSegments().size(), 1u) << "one segment, picked once";
    EXPECT_TRUE(Items<CGNotch>().empty());
    EXPECT_TRUE(m_bytes.m_entries.empty());
    // A click on the picked segment takes it out again; a second click puts it back.
    Click(m_tool, At({30000, 9000}));
    EXPECT_TRUE(m_tool.PickedSegments().empty());
    DragPx(m_tool, Px(At({29000, 2500})), Px(At({31000, 3500})));
    DragPx(m_tool, Px(At({-1000, 17000})), Px(At({1000, 18000})));
    ASSERT_EQ(m_tool.PickedSegments().size(), 2u);
    // Several notches: their position dialog runs modally; OK keeps them.
    m_runner.ExpectDialog<CNotchPositionDlg>(IDD_NOTCH_POSITION, [](CNotchPositionDlg& d) { d.OnOK(); });
    RightClick(m_tool, At({15000, 15000}));
    EXPECT_EQ(m_runner.PendingScripts(), 0u);

    const std::vector<CGNotch*> notches = Items<CGNotch>();
    ASSERT_EQ(notches.size(), 2u);
    const CNotchPlacement right = PlacementOf(notches[0]), left = PlacementOf(notches[1]);
    EXPECT_EQ(right.pointA, Corner(4));
    EXPECT_EQ(right.distances, std::vector<int>(3, 1000));
    // The left edge runs from the top left corner down to the first: its
    // nearer end to the top crossing is its first point.
    EXPECT_EQ(left.pointA, Corner(6));
    EXPECT_EQ(left.distances, std::vector<int>(3, 1000));
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    ExpectUndoGives(before);
    EXPECT_TRUE(m_tool.PickedSegments().empty());
}

TEST_F(NotchToolTest, NearerLastPointGivesNegativeDistanceForBoxPick) {
    DragPx(m_tool, Px(At({29000, 17000})), Px(At({31000, 18000})));
    RightClick(m_tool, At({15000, 15000}));
    ASSERT_EQ(Items<CGNotch>().size(), 1u);
    const CNotchPlacement p = PlacementOf(Items<CGNotch>()[0]);
    EXPECT_EQ(p.pointA, Corner(5));
    EXPECT_EQ(p.distances, std::vector<int>(3, -1000));
}

// Steps that end before a change leave the bytes and the undo list alone.
TEST_F(NotchToolTest, EndingBeforeAChangeLeavesStyleAlone) {
    const std::vector<BYTE> before = Bytes();
    const CPoint corner = At(Corner(5)->GetPos(1));
    // Esc in step 1, and the step undo.
    Press(m_tool, corner);
    EXPECT_TRUE(m_tool.CanUndoStep());
    m_tool.Cancel();
    EXPECT_EQ(m_tool.m_nStep, 0);
    Press(m_tool, corner);
    m_tool.UndoStep();
    EXPECT_EQ(m_tool.m_nStep, 0);
    // A release away from control points keeps step 1 until Esc.
    Press(m_tool, corner);
    Release(m_tool, At({15000, 10000}));
    EXPECT_EQ(m_tool.m_nStep, 1);
    m_tool.Cancel();
    // Picked segments dropped by a tool switch.
    DragPx(m_tool, Px(At({29000, 2500})), Px(At({31000, 3500})));
    m_tool.Deactivate();
    m_tool.Activate();
    EXPECT_TRUE(m_tool.PickedSegments().empty());
    // Delete with no end notch under the cursor.
    Move(m_tool, At({15000, 15000}));
    m_tool.OnDeleteDown();
    ExpectUntouched(before, 0);
}

TEST_F(NotchToolTest, ShiftTogglesCornerModeOncePerPress) {
    EXPECT_EQ(m_tool.OnShiftDown(), 1);
    EXPECT_EQ(m_tool.OnShiftDown(), 0) << "key repeat";
    EXPECT_EQ(m_tool.IsCornerMode(), 1);
    m_tool.OnShiftUp();
    m_tool.OnShiftDown();
    EXPECT_EQ(m_tool.IsCornerMode(), 0);
    m_tool.OnShiftUp();
    // A tool switch keeps the mode.
    m_tool.OnShiftDown();
    m_tool.Deactivate();
    m_tool.Activate();
    EXPECT_EQ(m_tool.IsCornerMode(), 1);
}

// A press on a notch placed by distance hands over to the notch-adjust tool;
// while that tool is missing the prompt says so and nothing is added.
TEST_F(NotchToolTest, PressOnNotchByDistanceAsksForAdjustTool) {
    Click(m_tool, At({30000, 7000}));
    ASSERT_EQ(Items<CGNotch>().size(), 1u);
    m_tool.Reset();
    const std::vector<BYTE> before = Bytes();
    const std::size_t entries = m_bytes.m_entries.size();
    m_draft.m_prompts.clear();
    Click(m_tool, At({30000, 7000}));
    EXPECT_EQ(Items<CGNotch>().size(), 1u);
    EXPECT_NE(std::find(m_draft.m_prompts.begin(), m_draft.m_prompts.end(), kNotAvailable), m_draft.m_prompts.end());
    ExpectUntouched(before, entries);
    // Beside the notch on the same segment a second one is added.
    Click(m_tool, At({30000, 5000}));
    EXPECT_EQ(Items<CGNotch>().size(), 2u);
}

// A notch on an inner border is turned half round; the angle stays in 0..360,
// also from a settings file's angle far beyond one turn (1e17 degrees is 280
// past a whole number of turns; stepping by 360 would never get there).
TEST_F(NotchToolTest, AngleRuleByCurveKind) {
    const struct {
        double setting;
        bool inner;
        double angle;
    } cases[] = {{0.0, false, 0.0},   {0.0, true, 180.0},   {270.0, true, 90.0},
                 {-90.0, false, 270.0}, {1e17, false, 280.0}, {-1e17, false, 80.0}};
    for (const auto& c : cases) {
        g_NotchAngle = c.setting;
        CGBorder border(m_pPiece);
        CGInnerBorder inner(m_pPiece);
        const CGPCurve* curve = c.inner ? static_cast<CGPCurve*>(&inner) : &border;
        EXPECT_DOUBLE_EQ(DefaultNotchAttributes(curve).angle, c.angle) << c.setting << (c.inner ? " inner" : "");
    }
}

// A press on one control point and a release on another opens the ratio
// dialog: equal parts put notches at the division points in every size; a
// ratio from the other point measures from there; Cancel takes the entry back.
TEST_F(NotchToolTest, RatioDialogBetweenTwoControlPoints) {
    const struct {
        const char* name;
        std::function<void(CRatioNotchDlg&)> script;
        std::vector<int> expectedY;  // along the right side, from its first point at y = 0
    } cases[] = {
        {"2 parts", [](CRatioNotchDlg& d) { d.OnOK(); }, {10000}},
        {"3 parts", [](CRatioNotchDlg& d) {
             d.m_nParts = 3;
             d.OnPartsChanged();
             d.OnOK();
         }, {6667, 13333}},
        {"ratio 0.25 from the other point", [](CRatioNotchDlg& d) {
             d.m_nMode = 0;
             d.OnModeClicked();
             d.OnOtherReference();
             for (int s = 0; s < 3; ++s) d.SetSizeRatio(s, 0.25);
             d.OnOK();
         }, {15000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (CGNotch* notch : Items<CGNotch>()) PieceNow()->DeletePrimitive(-1, notch);
        const std::size_t entries = m_bytes.m_entries.size();
        m_runner.ExpectDialog<CRatioNotchDlg>(IDD_RATIO_NOTCH, c.script);
        Press(m_tool, At(Corner(4)->GetPos(1)));
        Release(m_tool, At(Corner(5)->GetPos(1)));
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        EXPECT_EQ(m_bytes.m_entries.size(), entries + 1);
        std::vector<CGNotch*> notches = Items<CGNotch>();
        ASSERT_EQ(notches.size(), c.expectedY.size());
        for (std::size_t i = 0; i < notches.size(); ++i)
            for (int s = 0; s < 3; ++s) {
                EXPECT_NEAR(notches[i]->LocateOnCurve(s).y, c.expectedY[i], 3) << "size " << s;
                EXPECT_EQ(notches[i]->LocateOnCurve(s).x, 30000);
            }
    }
    const std::vector<BYTE> kept = Bytes();
    const std::size_t entries = m_bytes.m_entries.size();
    // While the dialog runs a mark shows the point the ratios are measured from.
    CMarkProbe<CTNotch> probe;
    m_runner.ExpectDialog<CRatioNotchDlg>(IDD_RATIO_NOTCH, [&](CRatioNotchDlg& d) {
        d.m_nMode = 0;
        d.OnModeClicked();
        d.OnOtherReference();
        ASSERT_EQ(d.m_pReference->m_pPoint, Corner(5));
        const CPoint at = Corner(5)->GetPos(1);
        CRecordingDC drawn, mark;
        m_tool.Draw(&drawn);
        probe.DrawPointMark(PieceNow(), &mark, at.x, at.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
        EXPECT_TRUE(DrawsWithin(drawn, mark));
        d.OnCancel();
    });
    Press(m_tool, At(Corner(4)->GetPos(1)));
    Release(m_tool, At(Corner(5)->GetPos(1)));
    ExpectUntouched(kept, entries);
}

// Each count typed for equal parts shows at once: the view is repainted
// after the notches are remade, and after they go for a count of 1.
TEST_F(NotchToolTest, EqualPartsTypedRepaintTheView) {
    std::vector<int> repaints;
    m_runner.ExpectDialog<CRatioNotchDlg>(IDD_RATIO_NOTCH, [&](CRatioNotchDlg& d) {
        for (int parts : {3, 1, 4}) {
            const int before = m_draft.m_nInvalidated;
            d.m_nParts = parts;
            d.OnPartsChanged();
            repaints.push_back(m_draft.m_nInvalidated - before);
        }
        d.OnOK();
    });
    Press(m_tool, At(Corner(4)->GetPos(1)));
    Release(m_tool, At(Corner(5)->GetPos(1)));
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    ASSERT_EQ(repaints.size(), 3u);
    for (int r : repaints) EXPECT_GE(r, 1);
    EXPECT_EQ(Items<CGNotch>().size(), 3u);
}

// New ratio and equal-division notches are output as the notch setting
// says; the attribute dialog opens on that setting, and its OK stores type,
// angle and output back and gives them to the notches being made.
TEST_F(NotchToolTest, RatioNotchesTakeTheOutputSettingAndTheAttributeDialogStoresIt) {
    g_NotchCommand = 1;
    m_runner.ExpectDialog<CRatioNotchDlg>(IDD_RATIO_NOTCH, [](CRatioNotchDlg& d) { d.OnOK(); });
    Press(m_tool, At(Corner(4)->GetPos(1)));
    Release(m_tool, At(Corner(5)->GetPos(1)));
    ASSERT_EQ(Items<CGNotch>().size(), 1u);
    EXPECT_EQ(Items<CGNotch>()[0]->GetNotchAttributes().output, 1);
    for (CGNotch* notch : Items<CGNotch>()) PieceNow()->DeletePrimitive(-1, notch);

    int shownOutput = -1;
    m_runner.ExpectDialog<CRatioNotchDlg>(IDD_RATIO_NOTCH, [](CRatioNotchDlg& d) {
        d.OnNotchAttributes();
        d.OnOK();
    });
    m_runner.ExpectDialog<CNotchAttrDlg>(IDD_NOTCH_ATTR, [&](CNotchAttrDlg& a) {
        shownOutput = a.m_nCutRadio;
        a.m_nCutRadio = 0;
        a.m_nTypeIndex = 2;
        a.m_dAngle = 45.0;
        a.OnOK();
    });
    Press(m_tool, At(Corner(4)->GetPos(1)));
    Release(m_tool, At(Corner(5)->GetPos(1)));
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(shownOutput, 1);
    EXPECT_EQ(g_NotchCommand, 0);
    EXPECT_EQ(g_NotchType, 3);
    EXPECT_DOUBLE_EQ(g_NotchAngle, 45.0);
    ASSERT_EQ(Items<CGNotch>().size(), 1u);
    const CNotchAttributes made = Items<CGNotch>()[0]->GetNotchAttributes();
    EXPECT_EQ(made.output, 0);
    EXPECT_EQ(made.type, 3);
    EXPECT_DOUBLE_EQ(made.angle, 45.0);
}

// Ratio and equal-division notches on an inner border take the angle
// setting as it stands, as the attribute dialog shows it: its OK with the
// angle untouched leaves the notches as they were made.
TEST_F(NotchToolTest, RatioNotchesOnAnInnerBorderTakeTheAngleTheAttributeDialogShows) {
    g_NotchAngle = 30.0;
    AddInnerBorder(PieceNow(), {{24000, 12000}, {28000, 12000}, {28000, 18000}, {24000, 18000}});
    double made = -1.0, shown = -1.0;
    m_runner.ExpectDialog<CRatioNotchDlg>(IDD_RATIO_NOTCH, [&](CRatioNotchDlg& d) {
        ASSERT_EQ(d.LiveNotches().size(), 1u);
        EXPECT_EQ(d.LiveNotches()[0]->GetCurve()->GetKind(), PK_INNER_BORDER);
        made = d.LiveNotches()[0]->GetNotchAttributes().angle;
        d.OnNotchAttributes();
        d.OnOK();
    });
    m_runner.ExpectDialog<CNotchAttrDlg>(IDD_NOTCH_ATTR, [&](CNotchAttrDlg& a) {
        shown = a.m_dAngle;
        a.OnOK();
    });
    Press(m_tool, At(CPoint(24000, 12000)));
    Release(m_tool, At(CPoint(28000, 12000)));
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_DOUBLE_EQ(made, 30.0);
    EXPECT_DOUBLE_EQ(shown, 30.0);
    ASSERT_EQ(Items<CGNotch>().size(), 1u);
    EXPECT_DOUBLE_EQ(Items<CGNotch>()[0]->GetNotchAttributes().angle, 30.0);
}

// End notches are output as the notch setting says; a notch where a line
// ends on a border or on an inner border keeps the angle setting as it
// stands (no half turn on the inner border).
TEST_F(NotchToolTest, EndNotchesTakeTheOutputSettingAndTheAngleAsItStands) {
    g_NotchCommand = 1;
    g_NotchAngle = 30.0;
    AddInnerBorder(PieceNow(), {{24000, 12000}, {28000, 12000}, {28000, 18000}, {24000, 18000}});
    const struct {
        const char* name;
        std::vector<CTestNode> line;
        int onKind;  // the curve the notch goes on, 0 for the end flag
    } cases[] = {
        {"ending on the border", {{{20000, 5000}}, {{30000, 5000}}}, PK_BORDER},
        {"ending on the inner border", {{{22000, 15000}}, {{24000, 15000}}}, PK_INNER_BORDER},
        {"ending off every border", {{{26000, 4000}}, {{27000, 4000}}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGAssistantCurve* line = AddPieceLine(PieceNow(), c.line);
        const std::size_t notches = Items<CGNotch>().size();
        Click(m_tool, At(c.line.back().at));
        m_tool.Reset();
        if (!c.onKind) {
            EXPECT_EQ(Items<CGNotch>().size(), notches);
            EXPECT_EQ(line->GetNotchParams().atEnd, 1);
            EXPECT_EQ(line->GetNotchParams().output, 1);
            continue;
        }
        ASSERT_EQ(Items<CGNotch>().size(), notches + 1);
        CGNotch* notch = Items<CGNotch>().back();
        EXPECT_EQ(notch->GetCurve()->GetKind(), c.onKind);
        EXPECT_EQ(notch->GetNotchAttributes().output, 1);
        EXPECT_DOUBLE_EQ(notch->GetNotchAttributes().angle, 30.0);
    }
}

// A press on an assistant line's end that also lies on the border puts a
// border notch where the line ends in every size, measured the shorter way
// from the border's control point nearest the press (the first of two at
// the same distance), and marks no end; an end off the border gets its end
// flag instead.
TEST_F(NotchToolTest, NotchWhereAnAssistantLineEnds) {
    const struct {
        const char* name;
        std::vector<CTestNode> line;
        bool pressFirst;
        bool notch;                // a border notch, else the end flag
        std::vector<CPoint> at;    // the notch per size
    } cases[] = {
        {"ending on the right edge", {{{20000, 10000}}, {{30000, 10000}}}, false, true,
         {{30000, 10000}, {30000, 10000}, {30000, 10000}}},
        {"ending on a point of the bottom curve", {{{22000, 10000}}, {{22000, 1500}}}, false, true,
         {{22000, 1500}, {22000, 1500}, {22000, 1500}}},
        {"5 mm short of the border", {{{29500, 15000}, {0, 300}}, {{20000, 15000}}}, true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGAssistantCurve* line = AddPieceLine(PieceNow(), c.line);
        const std::vector<BYTE> before = Bytes();
        const std::size_t entries = m_bytes.m_entries.size();
        const std::size_t notches = Items<CGNotch>().size();
        CGDCtrlPointList nodes;
        line->GetLine()->GetNodes(&nodes);
        const CPoint node = (c.pressFirst ? nodes.GetHead() : nodes.GetTail())->m_pPoint->GetPos(1);
        Click(m_tool, At(node));
        ExpectUndoGives(before);
        EXPECT_EQ(m_bytes.m_entries.size(), entries + 1);
        const CAssistantNotchParams params = line->GetNotchParams();
        if (!c.notch) {
            EXPECT_EQ(Items<CGNotch>().size(), notches);
            EXPECT_EQ(params.atStart, 1);
            EXPECT_EQ(params.atEnd, 0);
            m_tool.Reset();
            continue;
        }
        EXPECT_EQ(params.atStart + params.atEnd, 0);
        ASSERT_EQ(Items<CGNotch>().size(), notches + 1);
        CGNotch* notch = Items<CGNotch>().back();
        const CNotchPlacement p = PlacementOf(notch);
        // The press is as near the corner below as the one above (or on a curve point).
        CGDPPoint* nearest = Corner(c.pressFirst ? 0 : (node.x == 30000 ? 4 : 3));
        EXPECT_EQ(p.pointA, nearest);
        for (int s = 0; s < 3; ++s) {
            const CPoint want = c.at[static_cast<std::size_t>(s)];
            EXPECT_NEAR(notch->LocateOnCurve(s).x, want.x, 3) << "size " << s;
            EXPECT_NEAR(notch->LocateOnCurve(s).y, want.y, 3) << "size " << s;
        }
        m_tool.Reset();
    }
}

// A notch where an assistant line's end node meets the border: on the
// border's control point within 3 mm of there (made a grading point), else
// on a grading point put in where the line meets the border in each size;
// nothing for an inner node or an end more than 20 mm from the border.
TEST_F(NotchToolTest, ALineEndNotchSitsWhereTheLineMeetsTheBorder) {
    const struct {
        const char* name;
        std::vector<CTestNode> line;
        int node;                  // 0 first, 1 inner, 2 last
        bool notch;
        int ctrlPoint;             // the border's control point it rests on; -1 a new one
        std::vector<CPoint> at;    // the notch per size
    } cases[] = {
        {"an inner node", {{{20000, 10000}}, {{24000, 10000}}, {{29000, 10000}}}, 1, false, -1, {}},
        {"25 mm short of the border", {{{20000, 10000}}, {{27500, 10000}}}, 2, false, -1, {}},
        {"2 mm from a curve point", {{{22000, 10000}}, {{22000, 1700}}}, 2, true, 3,
         {{22000, 1500}, {22000, 1500}, {22000, 1500}}},
        {"a graded first node 10 mm short", {{{29000, 12000}, {0, 500}}, {{20000, 12000}, {0, 500}}}, 0, true, -1,
         {{30000, 11500}, {30000, 12000}, {30000, 12500}}},
        {"crossing the border, ending 10 mm outside", {{{25000, 8000}}, {{31000, 8000}}}, 2, true, -1,
         {{30000, 8000}, {30000, 8000}, {30000, 8000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGAssistantCurve* line = AddPieceLine(PieceNow(), c.line);
        CGDCtrlPointList nodes;
        line->GetLine()->GetNodes(&nodes);
        CGDCtrlPoint* node = c.node == 0 ? nodes.GetHead() : c.node == 2 ? nodes.GetTail() : nodes.GetAt(nodes.FindIndex(1));
        CGPCurve* border = BorderNow();
        const int points = border->GetCtrlPointCount();
        const std::size_t notches = Items<CGNotch>().size();
        CGNotch* notch = m_tool.AddNotchAtLineEnd(line, node);
        if (!c.notch) {
            EXPECT_EQ(notch, nullptr);
            EXPECT_EQ(Items<CGNotch>().size(), notches);
            EXPECT_EQ(border->GetCtrlPointCount(), points);
            continue;
        }
        ASSERT_NE(notch, nullptr);
        EXPECT_EQ(Items<CGNotch>().size(), notches + 1);
        const CNotchPlacement p = PlacementOf(notch);
        EXPECT_EQ(p.curve, border);
        EXPECT_EQ(p.distances, std::vector<int>(3, 0));
        EXPECT_EQ(p.count, 1);
        EXPECT_EQ(p.oneWay, 0);
        EXPECT_EQ(border->GetCtrlPointCount(), points + (c.ctrlPoint < 0 ? 1 : 0));
        CGPCtrlPoint* rest = nullptr;
        for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;)
            if (CGPCtrlPoint* cp = border->GetNextCtrlPoint(pos); cp->m_pPoint == p.pointA) rest = cp;
        ASSERT_NE(rest, nullptr);
        if (c.ctrlPoint >= 0) {
            EXPECT_EQ(p.pointA, Corner(c.ctrlPoint));
        }
        EXPECT_EQ(rest->m_bGrading, 1);
        for (int s = 0; s < 3; ++s) {
            const CPoint want = c.at[static_cast<std::size_t>(s)];
            EXPECT_NEAR(notch->LocateOnCurve(s).x, want.x, 3) << "size " << s;
            EXPECT_NEAR(notch->LocateOnCurve(s).y, want.y, 3) << "size " << s;
        }
    }
}

// The notch goes on the nearer of the border and an inner border, with the
// angle setting as it stands (not turned for the inner border).
TEST_F(NotchToolTest, ALineEndNotchTakesTheNearestBorderOrInnerBorder) {
    CGInnerBorder* inner = AddInnerBorder(PieceNow(), {{24000, 12000}, {28000, 12000}, {28000, 18000}, {24000, 18000}});
    CGAssistantCurve* line = AddPieceLine(PieceNow(), {{{15000, 15000}}, {{23000, 15000}}});
    CGDCtrlPointList nodes;
    line->GetLine()->GetNodes(&nodes);
    CGNotch* notch = m_tool.AddNotchAtLineEnd(line, nodes.GetTail());
    ASSERT_NE(notch, nullptr);
    EXPECT_EQ(notch->GetCurve(), inner);
    EXPECT_EQ(inner->GetCtrlPointCount(), 5);
    for (int s = 0; s < 3; ++s) {
        EXPECT_NEAR(notch->LocateOnCurve(s).x, 24000, 3) << "size " << s;
        EXPECT_NEAR(notch->LocateOnCurve(s).y, 15000, 3) << "size " << s;
    }
    EXPECT_DOUBLE_EQ(notch->GetNotchAttributes().angle, DefaultNotchAttributes(nullptr).angle);
    EXPECT_NE(notch->GetNotchAttributes().angle, DefaultNotchAttributes(inner).angle);
}

// An assistant line ending on a seam line (outer or inner) gets a seam-line
// notch there in every size, on that seam line, measured from its control
// point nearest the press, and no end flag; the border keeps no notch.
TEST_F(NotchToolTest, AnAssistantLineEndingOnASeamLineGetsASeamLineNotch) {
    const struct {
        const char* name;
        bool inner;
    } cases[] = {{"seam line", false}, {"inner seam line", true}};
    std::size_t count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A seam line 10 mm outside the right edge; an inner one round a window.
        CGPCurve* seam = nullptr;
        if (c.inner)
            seam = AddCornerCurve<CGInnerSeamLine>(PieceNow(),
                                                   {{12000, 6000}, {18000, 6000}, {18000, 14000}, {12000, 14000}});
        else
            seam = AddCornerCurve<CGSeamLine>(PieceNow(),
                                              {{-1000, -1000}, {31000, -1000}, {31000, 21000}, {-1000, 21000}});
        const CPoint end = c.inner ? CPoint(18000, 10000) : CPoint(31000, 10000);
        CGAssistantCurve* line = AddPieceLine(PieceNow(), {{{end.x - 5000, 10000}}, {{end.x, 10000}}});
        const std::vector<BYTE> before = Bytes();
        const std::size_t entries = m_bytes.m_entries.size();
        Click(m_tool, At(end));
        ExpectUndoGives(before);
        EXPECT_EQ(m_bytes.m_entries.size(), entries + 1);
        const CAssistantNotchParams params = line->GetNotchParams();
        EXPECT_EQ(params.atStart + params.atEnd, 0);
        EXPECT_TRUE(Items<CGNotch>().empty());
        const std::vector<CGSeamLineNotch*> made = Items<CGSeamLineNotch>();
        ASSERT_EQ(made.size(), ++count);
        CGSeamLineNotch* notch = made.back();
        EXPECT_EQ(notch->GetCurve(), seam);
        CNotchPlacement p;
        notch->GetPlacement(&p);
        // The press is as near the corner below as the one above: the first wins.
        EXPECT_EQ(p.pointA, seam->GetCtrlPointByIndex(1)->m_pPoint);
        for (int s = 0; s < 3; ++s) {
            EXPECT_TRUE(PieceNow()->IsInSize(s, notch)) << s;
            EXPECT_NEAR(notch->LocateOnCurve(s).x, end.x, 3) << s;
            EXPECT_NEAR(notch->LocateOnCurve(s).y, end.y, 3) << s;
        }
        m_tool.Reset();
    }
}

// The display switches decide which assistant lines take part: a temporary
// line only while temporary lines are shown, another only while assistant
// lines are.
TEST_F(NotchToolTest, LinesHiddenByTheDisplaySwitchesAreNotFound) {
    const int assist = g_ShowAssistLines, temporary = g_ShowTempAssistLines;
    const struct {
        bool temporaryLine;
        int showAssist, showTemporary;
        bool found;
    } cases[] = {{false, 0, 1, false}, {true, 1, 0, false}, {true, 0, 1, true}, {false, 1, 0, true}};
    int y = 13000;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.temporaryLine) + std::to_string(c.showAssist) + std::to_string(c.showTemporary));
        // Each case's line apart from the others.
        y += 1500;
        CGAssistantCurve* line = AddPieceLine(PieceNow(), {{{5000, y}}, {{15000, y}}});
        line->SetTemporary(c.temporaryLine ? 1 : 0);
        g_ShowAssistLines = c.showAssist;
        g_ShowTempAssistLines = c.showTemporary;
        const std::size_t entries = m_bytes.m_entries.size();
        Click(m_tool, At({5000, y}));
        EXPECT_EQ(line->GetNotchParams().atStart, c.found ? 1 : 0);
        EXPECT_EQ(m_bytes.m_entries.size(), entries + (c.found ? 1 : 0));
        m_tool.Reset();
    }
    g_ShowAssistLines = assist;
    g_ShowTempAssistLines = temporary;
}

// An assistant line running just inside the right edge: a press along it
// notches its ends by thirds, though the edge lies within reach too; with the
// line hidden the same press notches the edge.
TEST_F(NotchToolTest, AnAssistantLineAlongTheOutlineComesBeforeTheSegment) {
    CGAssistantCurve* line = AddPieceLine(PieceNow(), {{{29940, 4000}}, {{29940, 16000}}});
    const CPoint along = At({29940, 6000});
    const int shown = g_ShowAssistLines;
    g_ShowAssistLines = 0;
    Rest(m_tool, along);
    EXPECT_EQ(m_tool.m_PickState.m_Pick.m_Line1.m_pCurve, m_edge.m_pBorder) << "the edge is within reach";
    g_ShowAssistLines = shown;
    Rest(m_tool, along);
    EXPECT_EQ(m_tool.m_PickState.m_Pick.m_nKind, PICK_NONE);
    ASSERT_EQ(m_tool.EndCandidates().size(), 1u);
    EXPECT_EQ(m_tool.EndCandidates().front().curve, line);
    const std::size_t entries = m_bytes.m_entries.size();
    Click(m_tool, along);
    EXPECT_EQ(line->GetNotchParams().atStart, 1);
    EXPECT_EQ(line->GetNotchParams().atEnd, 0);
    EXPECT_TRUE(Items<CGNotch>().empty());
    EXPECT_EQ(m_bytes.m_entries.size(), entries + 1);
}

// Step 1 lights the pressed control point by its own mark, as the pick lights
// a control point, with the rubber line to the cursor.
TEST_F(NotchToolTest, ThePressedControlPointIsLitByItsOwnMark) {
    const int b = m_style->GetBaseSizeIndex();
    CGPCtrlPoint* corner = m_edge.m_CtrlPoints[5];
    const CPoint away = Px(At({15000, 14000}));
    Press(m_tool, At(corner->m_pPoint->GetPos(b)));
    m_tool.OnLButtonUp(0, away);
    ASSERT_EQ(m_tool.m_nStep, 1);
    ASSERT_NE(m_tool.m_PickState.m_Pick.m_nKind, PICK_CTRL_POINT);
    CRecordingDC drawn, lit, rubber;
    m_tool.Draw(&drawn);
    CGPattern* piece = PieceNow();
    corner->Draw(&lit, b, piece->GetPlacement(), g_MarkColor1, piece->GetPlacedView(m_style->GetViewScale()));
    EXPECT_TRUE(DrawsWithin(drawn, lit));
    CPointList line;
    line.AddTail(corner->m_pPoint->GetPos(b));
    line.AddTail(piece->ScreenToPattern(away.x, away.y));
    CMarkProbe<CTNotch> probe;
    probe.DrawPointList(piece, &rubber, line, 0, g_LineThickness + 1.0f, g_MarkColor1);
    EXPECT_TRUE(DrawsWithin(drawn, rubber));
    m_tool.Cancel();
    EXPECT_EQ(m_tool.m_nStep, 0);
}

// A press in the middle third marks both ends; a second press there marks
// nothing, leaves no undo step and chooses both ends, whose notches Enter
// edits together and Delete takes away under one entry.
TEST_F(NotchToolTest, PressingNotchedEndsChoosesThemForEnterAndDelete) {
    const CPoint middle = At({12500, 10000});
    Click(m_tool, middle);
    CAssistantNotchParams params = m_pAssist->GetNotchParams();
    EXPECT_EQ(params.atStart, 1);
    EXPECT_EQ(params.atEnd, 1);
    EXPECT_TRUE(m_tool.EndSelection().empty());
    const std::size_t entries = m_bytes.m_entries.size();
    Click(m_tool, middle);
    EXPECT_EQ(m_bytes.m_entries.size(), entries);
    ASSERT_EQ(m_tool.EndSelection().size(), 2u);
    // With ends chosen a right press away from them shows no tool panel.
    RightClick(m_tool, At({25000, 25000}));
    EXPECT_TRUE(m_draft.m_panelPoints.empty());
    ASSERT_EQ(m_tool.EndSelection().size(), 2u);
    m_runner.ExpectDialog<CNotchAttrDlg>(IDD_NOTCH_ATTR, [](CNotchAttrDlg& d) {
        d.m_strDepth = "7";  // millimetres
        d.OnOK();
    });
    m_tool.OnEnterDown();
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(m_pAssist->GetNotchParams().depth, 700);
    EXPECT_EQ(m_bytes.m_entries.size(), entries + 1);
    EXPECT_TRUE(m_tool.EndSelection().empty());
    Click(m_tool, middle);
    ASSERT_EQ(m_tool.EndSelection().size(), 2u);
    const std::vector<BYTE> before = Bytes();
    m_tool.OnDeleteDown();
    params = m_pAssist->GetNotchParams();
    EXPECT_EQ(params.atStart + params.atEnd, 0);
    EXPECT_EQ(m_bytes.m_entries.size(), entries + 2);
    ExpectUndoGives(before);
}

// Presses on notched ends of one line after another add them to the chosen
// ends (an end chosen twice is held once); Delete then takes every chosen
// end's notch away under one entry.
TEST_F(NotchToolTest, PressesOnNotchedEndsOfSeveralLinesAddToTheChoice) {
    CGAssistantCurve* second = AddPieceLine(m_pPiece, {{{5000, 14000}}, {{20000, 14000}}});
    const CPoint first = At({12500, 10000}), other = At({12500, 14000});
    Click(m_tool, first);
    Click(m_tool, other);
    for (CGAssistantCurve* line : {m_pAssist, second})
        EXPECT_EQ(line->GetNotchParams().atStart + line->GetNotchParams().atEnd, 2);
    EXPECT_TRUE(m_tool.EndSelection().empty());
    const struct {
        const char* what;
        CPoint at;
        std::size_t chosen;
    } steps[] = {{"the first line's ends", first, 2}, {"the second line's added", other, 4},
                 {"the first line's again: held once", first, 4}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        Click(m_tool, step.at);
        EXPECT_EQ(m_tool.EndSelection().size(), step.chosen);
    }
    const std::size_t entries = m_bytes.m_entries.size();
    m_tool.OnDeleteDown();
    for (CGAssistantCurve* line : {m_pAssist, second})
        EXPECT_EQ(line->GetNotchParams().atStart + line->GetNotchParams().atEnd, 0);
    EXPECT_EQ(m_bytes.m_entries.size(), entries + 1);
    EXPECT_TRUE(m_tool.EndSelection().empty());
}

// Hovering along an assistant line off the outline shows the line whose ends
// a press would notch; hovering over an end notch, once made, shows that
// notch, the one Enter and Delete would act on.
TEST_F(NotchToolTest, HoverShowsTheLineWhoseEndsANotchGoesToAndTheEndNotchUnderTheCursor) {
    CMarkProbe<CTNotch> probe;
    const int b = m_style->GetBaseSizeIndex();
    const float width = g_LineThickness + 1.0f;
    const auto polylineIn = [&](const CPointList& polyline, COLORREF colour) {
        auto dc = std::make_unique<CRecordingDC>();
        probe.DrawPointList(PieceNow(), dc.get(), polyline, 0, width, colour);
        return dc;
    };
    const auto hoverDrawing = [&](CPoint model) {
        Rest(m_tool, model);
        auto dc = std::make_unique<CRecordingDC>();
        m_tool.Draw(dc.get());
        return dc;
    };
    CPointList line;
    m_pAssist->GetLine()->BuildSizePolyline(b, &line);
    const CPoint middle = At({12500, 10000});
    EXPECT_TRUE(DrawsWithin(*hoverDrawing(middle), *polylineIn(line, g_MarkColor1)));
    Click(m_tool, middle);
    ASSERT_EQ(m_pAssist->GetNotchParams().atStart, 1);
    const CGNotchGeometry shape = m_pAssist->GetStartNotchGeometry(b);
    const auto drawn = hoverDrawing(At(shape.m_Tip));
    std::vector<CPointList> polylines;
    NotchShapePolylines(m_pAssist->GetNotchParams().type, m_pAssist->GetNotchParams().width, shape,
                        m_style->GetViewScale(), &polylines);
    ASSERT_FALSE(polylines.empty());
    for (const CPointList& p : polylines) EXPECT_TRUE(DrawsWithin(*drawn, *polylineIn(p, g_MarkColor1)));
}

// "生成控制点": a notch on a control point in every size is placed on it by
// distance 0, one that matches a point in some sizes only is left alone, one
// that matches none gets a point inserted under it in every size. The right
// side is 10 mm longer in the largest size.
TEST_F(NotchToolTest, AnchoringNotchesOnControlPoints) {
    Corner(5)->SetPos(2, 30000, 21000);
    BorderNow()->SetModified(-1);
    const struct {
        const char* name;
        std::vector<int> distances;  // from the right side's first point
        int grading;
        bool changes;
        int corner;  // the control point it rests on after, -1 a new one
    } cases[] = {
        {"on the corner in every size", {20000, 20000, 21000}, 0, true, 5},
        {"on the corner in two sizes", {20000, 20000, 20000}, 1, false, -1},
        {"on no control point", {7000, 7000, 7000}, 1, true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* notch = new CGNotch(PieceNow());
        PieceNow()->AddPrimitive(notch);
        PieceNow()->AddToSize(-1, notch);
        notch->SetByDistance(BorderNow(), Corner(4), c.distances, 1, 0, 0);
        std::vector<CPoint> was;
        for (int s = 0; s < 3; ++s) was.push_back(notch->LocateOnCurve(s));
        const std::vector<BYTE> before = Bytes();
        const int points = BorderNow()->GetCtrlPointCount();
        m_tool.AnchorNotchesOnCtrlPoints({notch}, c.grading);
        if (!c.changes) {
            EXPECT_EQ(Bytes(), before);
            continue;
        }
        const CNotchPlacement p = PlacementOf(notch);
        EXPECT_EQ(p.distances, std::vector<int>(3, 0));
        EXPECT_EQ(BorderNow()->GetCtrlPointCount(), points + (c.corner < 0 ? 1 : 0));
        if (c.corner >= 0) {
            EXPECT_EQ(p.pointA, Corner(c.corner));
        }
        for (POSITION pos = BorderNow()->GetFirstCtrlPointPosition(); pos;) {
            CGPCtrlPoint* cp = BorderNow()->GetNextCtrlPoint(pos);
            if (cp->m_pPoint == p.pointA) {
                EXPECT_EQ(cp->m_bGrading, c.grading);
            }
        }
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(p.pointA->GetPos(s), was[static_cast<std::size_t>(s)]) << "size " << s;
            EXPECT_EQ(notch->LocateOnCurve(s), was[static_cast<std::size_t>(s)]) << "size " << s;
        }
    }
}

// A click on a piece segment beside a drafting line's node or crossing within
// the pick radius (1 mm here) goes to the segment's point nearest to the node,
// or to the crossing; with the snap off, or farther away, it stays where it is.
TEST_F(NotchToolTest, ClickSnapsToDraftingPointsAndCrossings) {
    const CPlacement placement = PieceNow()->GetPlacement();
    const struct {
        const char* name;
        std::vector<CPoint> line;  // piece coordinates, made drafting points
        CPoint click;
        int snap;
        int snapKind;
        int distance;  // from the right side's last point
        int tolerance;  // a click lands on the pixel grid
    } cases[] = {
        {"a crossing", {{28000, 12000}, {32000, 12000}}, {30000, 12060}, 1, PICK_CROSSING, -8000, 2},
        {"a crossing, snap off", {{28000, 12000}, {32000, 12000}}, {30000, 12060}, 0, PICK_NONE, -7940, 10},
        {"a node beside the side", {{30050, 15000}, {35000, 15000}}, {30000, 15030}, 1, PICK_POINT, -5000, 2},
        {"a crossing 2 mm off", {{28000, 12000}, {32000, 12000}}, {30000, 12200}, 1, PICK_NONE, -7800, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_SnapToDrafting = c.snap;
        std::vector<CGDPPoint*> points;
        for (CPoint p : c.line) {
            auto* point = new CGDPPoint(m_style, 0, 1);
            const CPoint w = placement.Apply(p);
            point->SetPos(-1, w.x, w.y);
            m_style->AddCtrlPoint(point);
            points.push_back(point);
        }
        CGDPLine* line = AddToolLine(m_style, points);
        for (CGNotch* made : Items<CGNotch>()) PieceNow()->DeletePrimitive(-1, made);
        Rest(m_tool, At(c.click));
        EXPECT_EQ(m_tool.SnapPick().m_nKind, c.snapKind);
        Click(m_tool, At(c.click));
        ASSERT_EQ(Items<CGNotch>().size(), 1u);
        const CNotchPlacement p = PlacementOf(Items<CGNotch>().back());
        EXPECT_EQ(p.pointA, Corner(5));
        for (int d : p.distances) EXPECT_NEAR(d, c.distance, c.tolerance);
        m_tool.Reset();
        m_style->DeleteCtrlPoint(line);
        for (CGDPPoint* point : points) m_style->DeleteCtrlPoint(point);
    }
    g_SnapToDrafting = 1;
}

// A press on a notch at a control point, or Enter, a press or a right press
// on an assistant line's end notch, opens the notch attributes: OK writes
// them under one new entry, Cancel leaves bytes and undo list alone.
TEST_F(NotchToolTest, AttributeDialogOnNotchesAtControlPointsAndEndNotches) {
    CGNotch* notch = NotchAtCtrlPoint(BorderNow(), Corner(6));
    CNotchAttributes own = notch->GetNotchAttributes();
    own.type = NOTCH_T;
    own.depth = 500;
    own.width = 300;
    notch->SetNotchAttributes(own);
    CAssistantNotchParams params = m_pAssist->GetNotchParams();
    params.atStart = 1;
    params.type = NOTCH_T;
    params.depth = 500;
    params.width = 300;
    m_pAssist->SetNotchParams(params);
    m_pAssist->SetModified(-1);
    for (int s = 0; s < 3; ++s) m_pAssist->Rebuild(s);
    const CGNotchGeometry end = m_pAssist->GetStartNotchGeometry(1);
    ASSERT_FALSE(end.IsEmpty());
    // The tips lie on the outline of every type the cases give.
    const CPoint onEnd = end.m_Tip;
    CGNotchGeometryList drawn;
    notch->GetGeometry(1, &drawn);
    ASSERT_EQ(drawn.GetCount(), 1);
    const CGNotchGeometry g = drawn.GetHead();
    // The tip, 5 mm in from the corner (a press nearer takes the corner).
    const CPoint onNotch = g.m_Tip;

    const struct {
        const char* name;
        std::function<void()> open;
        bool endNotch;
    } ways[] = {
        {"press on the notch", [&] { Press(m_tool, At(onNotch)); }, false},
        {"right press on the notch", [&] {
             Rest(m_tool, At(onNotch));
             m_tool.OnRButtonDown(0, Px(At(onNotch)));
         }, false},
        {"Enter on the end notch", [&] {
             Rest(m_tool, At(onEnd));
             m_tool.OnEnterDown();
         }, true},
        {"press on the end notch", [&] { Press(m_tool, At(onEnd)); }, true},
        {"right press on the end notch", [&] {
             Rest(m_tool, At(onEnd));
             m_tool.OnRButtonDown(0, Px(At(onEnd)));
         }, true},
    };
    int type = NOTCH_V;
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        const std::vector<BYTE> before = Bytes();
        const std::size_t entries = m_bytes.m_entries.size();
        m_runner.ExpectDialog<CNotchAttrDlg>(IDD_NOTCH_ATTR, [](CNotchAttrDlg& d) {
            EXPECT_TRUE(d.m_bAngleLocked);
            d.OnCancel();
        });
        w.open();
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        ExpectUntouched(before, entries);

        m_runner.ExpectDialog<CNotchAttrDlg>(IDD_NOTCH_ATTR, [type](CNotchAttrDlg& d) {
            d.m_nTypeIndex = type - 1;
            d.OnOK();
        });
        w.open();
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        EXPECT_EQ(m_bytes.m_entries.size(), entries + 1);
        ExpectUndoGives(before);
        auto* nowNotch = Items<CGNotch>().front();
        auto* nowLine = Items<CGAssistantCurve>().front();
        EXPECT_EQ(w.endNotch ? nowLine->GetNotchParams().type : nowNotch->GetNotchAttributes().type, type);
        EXPECT_EQ(nowLine->GetNotchParams().atStart, 1);
        EXPECT_EQ(Items<CGNotch>().size(), 1u);
        type = type == NOTCH_V ? NOTCH_I : NOTCH_V;
    }
}

// Segments given notches at a typed length need no position dialog.
TEST_F(NotchToolTest, TypedLengthOnPickedSegmentsOpensNoDialog) {
    const std::vector<BYTE> before = Bytes();
    DragPx(m_tool, Px(At({29000, 2500})), Px(At({31000, 3500})));
    DragPx(m_tool, Px(At({-1000, 17000})), Px(At({1000, 18000})));
    Type(m_tool, "30");
    RightClick(m_tool, At({15000, 15000}));
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    const std::vector<CGNotch*> notches = Items<CGNotch>();
    ASSERT_EQ(notches.size(), 2u);
    EXPECT_EQ(PlacementOf(notches[0]).distances, std::vector<int>(3, 3000));
    EXPECT_EQ(PlacementOf(notches[1]).distances, std::vector<int>(3, 3000));
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    ExpectUndoGives(before);
    EXPECT_TRUE(m_tool.PickedSegments().empty());
}

// A border with a seam-line copy: the ratio path takes the copy off only
// after its entry, so a cancelled dialog gives the copy back with the bytes
// of before, and an OK keeps one entry that holds it.
TEST_F(NotchToolTest, RatioDialogOnABorderWithASeamLineCopy) {
    auto* line = new CGSeamLine(PieceNow());
    PieceNow()->AddPrimitive(line);
    PieceNow()->AddToSize(-1, line);
    for (POSITION pos = BorderNow()->GetFirstCtrlPointPosition(); pos;) {
        const CGPCtrlPoint* from = BorderNow()->GetNextCtrlPoint(pos);
        auto* cp = new CGPCtrlPoint(line);
        cp->m_nType = from->m_nType;
        cp->m_bGrading = from->m_bGrading;
        auto* p = new CGDPPoint(PieceNow(), 0, 0);
        for (int s = 0; s < 3; ++s) p->SetPos(s, from->m_pPoint->GetPos(s).x, from->m_pPoint->GetPos(s).y);
        PieceNow()->AddCtrlPoint(p);
        cp->m_pPoint = p;
        line->AddCtrlPointTail(cp, 0);
    }
    line->SetBorder(static_cast<CGBorder*>(BorderNow()), 1);
    static_cast<CGBorder*>(BorderNow())->SetSeamLinePartner(line);
    line->SetModified(-1);
    const std::vector<BYTE> before = Bytes();
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        m_runner.ExpectDialog<CRatioNotchDlg>(IDD_RATIO_NOTCH, [ok](CRatioNotchDlg& d) {
            if (ok) d.OnOK();
            else d.OnCancel();
        });
        Press(m_tool, At(Corner(4)->GetPos(1)));
        Release(m_tool, At(Corner(5)->GetPos(1)));
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        if (!ok) {
            ExpectUntouched(before, 0);
            EXPECT_EQ(Items<CGSeamLine>().size(), 1u);
            continue;
        }
        EXPECT_EQ(Items<CGNotch>().size(), 1u);
        EXPECT_TRUE(Items<CGSeamLine>().empty()) << "the seam-line copy went with the change";
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        ExpectUndoGives(before);
    }
}

// The ratio dialog's grid and multiple-notch controls: a ratio cell changes
// that size of the live notch only, a range input every size; several
// notches a position take the count, the spacing and the one-way flag, which
// become the defaults; the attribute dialog gives the live notch its type.
TEST_F(NotchToolTest, RatioDialogGridAndMultipleNotches) {
    const int count = g_NotchOption, spacing = g_DoubleNotchSpacing, type = g_NotchType;
    std::vector<double> afterCell, afterRange;
    m_runner.ExpectDialog<CRatioNotchDlg>(IDD_RATIO_NOTCH, [&](CRatioNotchDlg& d) {
        d.m_nMode = 0;
        d.OnModeClicked();
        ASSERT_EQ(d.LiveNotches().size(), 1u);
        CGridWnd* grid = d.GetGrid();
        ASSERT_NE(grid, nullptr);
        grid->SetCurrentCell(1, 2, 0);
        grid->SetCellText(1, 2, 0, "0.5");
        d.OnGridTextChanged(grid);
        afterCell = PlacementOf(d.LiveNotches()[0]).ratios;
        for (int line = 0; line < 3; ++line) grid->SetCellText(1, 2, line, "1/4");
        d.OnGridRangeInput(grid, 1, 2, 1);
        afterRange = PlacementOf(d.LiveNotches()[0]).ratios;

        d.m_bMultiple = 1;
        d.OnMultipleClicked();
        d.m_nPerPosition = 3;
        d.OnCountChanged();
        d.m_bOneWay = 1;
        d.OnOneWayClicked();
        m_runner.ExpectDialog<CNotchAttrDlg>(IDD_NOTCH_ATTR, [](CNotchAttrDlg& a) {
            a.m_nTypeIndex = NOTCH_U - 1;
            a.OnOK();
        });
        d.OnNotchAttributes();
        d.OnOK();
    });
    Press(m_tool, At(Corner(4)->GetPos(1)));
    Release(m_tool, At(Corner(5)->GetPos(1)));
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(afterCell, (std::vector<double>{0.5, 0.0, 0.0}));
    EXPECT_EQ(afterRange, std::vector<double>(3, 0.25));
    ASSERT_EQ(Items<CGNotch>().size(), 1u);
    const CNotchPlacement p = PlacementOf(Items<CGNotch>()[0]);
    EXPECT_EQ(p.count, 3);
    EXPECT_EQ(p.spacing, std::abs(SettingToUnits(spacing)));
    EXPECT_EQ(p.oneWay, 1);
    EXPECT_EQ(Items<CGNotch>()[0]->GetNotchAttributes().type, NOTCH_U);
    EXPECT_EQ(g_NotchOption, 3);
    EXPECT_EQ(g_NotchType, NOTCH_U);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    g_NotchOption = count;
    g_DoubleNotchSpacing = spacing;
    g_NotchType = type;
}

// A box that crosses no outline notches the ends of the assistant lines it
// touches: by thirds where its diagonal crosses a line, else the end nearer
// the diagonal's middle; an end notched already, a closed line and a box with
// Ctrl give nothing and leave no entry. Each box is 40 pixels square about a
// point of the (turned) piece.
TEST_F(NotchToolTest, ABoxOverAssistantLinesNotchesTheirEnds) {
    AddPieceLine(PieceNow(), {{{5000, 6000}}, {{15000, 6000}}});
    CGAssistantCurve* closed =
        AddPieceLine(PieceNow(), {{{20000, 4000}}, {{26000, 4000}}, {{26000, 8000}}, {{20000, 8000}}});
    closed->GetLine()->SetClosed(1);
    const int depth = SettingToUnits(g_NotchDepth);
    auto box = [&](CPoint about, UINT flags) {
        const CPoint centre = Px(At(about));
        DragPx(m_tool, centre - CSize(20, 20), centre + CSize(20, 20), flags);
    };
    const struct {
        const char* what;
        CPoint about;  // piece point
        UINT flags;
        int atStart, atEnd;
        bool entry;
    } cases[] = {
        {"just past the last end, the diagonal missing the line", {15100, 6000}, 0, 0, 1, true},
        {"the same end again", {15100, 6000}, 0, 0, 1, false},
        {"with Ctrl held", {6000, 6000}, MK_CONTROL, 0, 1, false},
        {"the first third", {6000, 6000}, 0, 1, 1, true},
        {"a closed line only", {20000, 6000}, 0, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t entries = m_bytes.m_entries.size();
        box(c.about, c.flags);
        // A rollback would have rebuilt the style: the lines are found anew.
        const std::vector<CGAssistantCurve*> lines = Items<CGAssistantCurve>();
        ASSERT_EQ(lines.size(), 3u);
        const CAssistantNotchParams p = lines[1]->GetNotchParams();
        EXPECT_EQ(p.atStart, c.atStart);
        EXPECT_EQ(p.atEnd, c.atEnd);
        if (p.atEnd) {
            EXPECT_EQ(p.depth, depth);
        }
        EXPECT_EQ(lines[2]->GetNotchParams().atStart, 0);
        EXPECT_EQ(m_bytes.m_entries.size(), entries + (c.entry ? 1 : 0));
        EXPECT_TRUE(Items<CGNotch>().empty());
        EXPECT_EQ(m_tool.m_nStep, 0);
    }
    // The middle third of a fresh line: both ends at once.
    CGAssistantCurve* fresh = AddPieceLine(PieceNow(), {{{5000, 14000}}, {{15000, 14000}}});
    box({10000, 14000}, 0);
    EXPECT_EQ(fresh->GetNotchParams().atStart, 1);
    EXPECT_EQ(fresh->GetNotchParams().atEnd, 1);
}

// A press along an assistant line, off the outline, notches its ends by the
// third of the line it is in; a press on ends notched already leaves no entry.
TEST_F(NotchToolTest, APressAlongAnAssistantLineNotchesItsEndsByThirds) {
    const struct {
        const char* what;
        int x;  // along a line from x = 5000 to 15000
        int atStart, atEnd;
    } cases[] = {
        {"the first third", 6000, 1, 0},
        {"the last third", 14000, 0, 1},
        {"the middle third", 10000, 1, 1},
    };
    int y = 4000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        y += 4000;  // a line of its own for each case, away from the one at y = 10000
        CGAssistantCurve* line = AddPieceLine(PieceNow(), {{{5000, y}}, {{15000, y}}});
        const std::size_t entries = m_bytes.m_entries.size();
        Click(m_tool, At({c.x, y}));
        EXPECT_EQ(line->GetNotchParams().atStart, c.atStart);
        EXPECT_EQ(line->GetNotchParams().atEnd, c.atEnd);
        EXPECT_EQ(m_bytes.m_entries.size(), entries + 1);
        EXPECT_TRUE(Items<CGNotch>().empty());
        EXPECT_EQ(m_tool.m_nStep, 0);
        // Again on the same ends: nothing more, no entry.
        Click(m_tool, At({c.x, y}));
        EXPECT_EQ(m_bytes.m_entries.size(), entries + 1);
    }
}

// With ends chosen for Enter and Delete, a press adds ends and nothing else:
// beside a corner, where a press would otherwise start a notch at the
// control point, it notches the ends of the line under the cursor and adds
// them to the choice; a box dragged then shows and notches the ends it holds.
TEST_F(NotchToolTest, WithEndsChosenAPressOnlyAddsEnds) {
    // A line running past corner 6 (0, 20000), 60 units to its right.
    CGAssistantCurve* beside = AddPieceLine(PieceNow(), {{{60, 10000}}, {{60, 30000}}});
    const CPoint nearCorner = At({60, 20000});
    Rest(m_tool, nearCorner);
    ASSERT_EQ(m_tool.m_PickState.m_Pick.m_nKind, PICK_CTRL_POINT) << "without a choice the corner is found first";
    const CPoint middle = At({12500, 10000});
    Click(m_tool, middle);
    Click(m_tool, middle);
    ASSERT_EQ(m_tool.EndSelection().size(), 2u);
    const std::size_t entries = m_bytes.m_entries.size();
    Rest(m_tool, nearCorner);
    EXPECT_EQ(m_tool.EndCandidates().size(), 2u);
    Click(m_tool, nearCorner);
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(beside->GetNotchParams().atStart, 1);
    EXPECT_EQ(beside->GetNotchParams().atEnd, 1);
    EXPECT_TRUE(Items<CGNotch>().empty());
    EXPECT_EQ(m_bytes.m_entries.size(), entries + 1);
    EXPECT_EQ(m_tool.EndSelection().size(), 4u);
    // A box over a fresh line: its end is shown while the box is dragged,
    // notched at the release and added to the choice.
    CGAssistantCurve* boxed = AddPieceLine(PieceNow(), {{{5000, 6000}}, {{15000, 6000}}});
    const CPoint centre = Px(At({6000, 6000}));
    m_tool.OnMouseMove(0, centre - CSize(20, 20));
    m_tool.OnLButtonDown(MK_LBUTTON, centre - CSize(20, 20));
    m_tool.OnMouseMove(MK_LBUTTON, centre + CSize(20, 20));
    ASSERT_EQ(m_tool.EndCandidates().size(), 1u);
    EXPECT_EQ(m_tool.EndCandidates().front().curve, boxed);
    m_tool.OnLButtonUp(0, centre + CSize(20, 20));
    EXPECT_EQ(boxed->GetNotchParams().atStart, 1);
    EXPECT_EQ(m_tool.EndSelection().size(), 5u);
    // Delete takes every chosen end's notch away.
    m_tool.OnDeleteDown();
    for (CGAssistantCurve* line : {m_pAssist, beside, boxed})
        EXPECT_EQ(line->GetNotchParams().atStart + line->GetNotchParams().atEnd, 0);
}

// A box over an assistant line shows, while it is dragged, the ends its
// release will notch, in distance and in corner mode alike; the release
// notches them.
TEST_F(NotchToolTest, ABoxShowsTheEndsItWillNotchWhileItIsDragged) {
    const int b = m_style->GetBaseSizeIndex();
    const float width = g_LineThickness + 1.0f;
    CMarkProbe<CTNotch> probe;
    for (const int corner : {0, 1}) {
        SCOPED_TRACE(corner ? "corner mode" : "distance mode");
        if (m_tool.IsCornerMode() != corner) {
            m_tool.OnShiftDown();
            m_tool.OnShiftUp();
        }
        ASSERT_EQ(m_tool.IsCornerMode(), corner);
        const int y = corner ? 14000 : 6000;
        CGAssistantCurve* line = AddPieceLine(PieceNow(), {{{5000, y}}, {{15000, y}}});
        // The box's diagonal crosses the line in its first third; the press
        // lies 10 mm off it.
        const CPoint from = Px(At({5500, y - 1000})), to = Px(At({6500, y + 1000}));
        m_tool.OnMouseMove(0, from);
        m_tool.OnLButtonDown(MK_LBUTTON, from);
        m_tool.OnMouseMove(MK_LBUTTON, to);
        ASSERT_EQ(m_tool.EndCandidates().size(), 1u);
        EXPECT_EQ(m_tool.EndCandidates().front().curve, line);
        EXPECT_EQ(m_tool.EndCandidates().front().end, 0);
        CPointList polyline;
        line->GetLine()->BuildSizePolyline(b, &polyline);
        CRecordingDC drawn, expected;
        m_tool.Draw(&drawn);
        probe.DrawPointList(PieceNow(), &expected, polyline, 0, width, g_MarkColor1);
        EXPECT_TRUE(DrawsWithin(drawn, expected));
        EXPECT_EQ(line->GetNotchParams().atStart, 0) << "nothing before the release";
        const std::size_t entries = m_bytes.m_entries.size();
        m_tool.OnLButtonUp(0, to);
        EXPECT_EQ(line->GetNotchParams().atStart, 1);
        EXPECT_EQ(line->GetNotchParams().atEnd, 0);
        EXPECT_EQ(m_bytes.m_entries.size(), entries + 1);
        EXPECT_TRUE(m_tool.EndCandidates().empty());
        EXPECT_FALSE(m_tool.m_bBoxPick);
    }
}

// The attribute dialog on a notch at a control point: a match number of 0
// leaves the notch the stripes it lines up with; another number brings the
// dialog's stripes along.
TEST_F(NotchToolTest, AMatchNumberOfZeroKeepsTheNotchsStripes) {
    CGNotch* notch = NotchAtCtrlPoint(BorderNow(), Corner(6));
    CNotchAttributes own = notch->GetNotchAttributes();
    own.matchNumber = 5;
    own.matchX = 1;
    own.matchY = 1;
    notch->SetNotchAttributes(own);
    CGNotchGeometryList drawn;
    notch->GetGeometry(1, &drawn);
    ASSERT_EQ(drawn.GetCount(), 1);
    const CPoint onNotch = drawn.GetHead().m_Tip;
    const struct {
        const char* what;
        int number, alignX, alignY;
        int number2, matchX, matchY;  // what the notch holds after OK
    } cases[] = {
        {"number 0", 0, 1, 1, 0, 1, 1},
        {"number 3, along Y only", 3, 0, 1, 3, 0, 1},
        {"number 0 again", 0, 0, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_runner.ExpectDialog<CNotchAttrDlg>(IDD_NOTCH_ATTR, [&c](CNotchAttrDlg& d) {
            d.m_nMatchNumber = c.number;
            d.m_bAlignX = c.alignX;
            d.m_bAlignY = c.alignY;
            d.OnOK();
        });
        Press(m_tool, At(onNotch));
        Release(m_tool, At(onNotch));
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        const CNotchAttributes now = Items<CGNotch>().front()->GetNotchAttributes();
        EXPECT_EQ(now.matchNumber, c.number2);
        EXPECT_EQ(now.matchX, c.matchX);
        EXPECT_EQ(now.matchY, c.matchY);
    }
}
