// The merge-adjust tool on drafted lines: a front and a back neckline with
// their shoulder lines and a centre-front line sharing the front neckline's
// end. The picking steps, the one undo entry (its undo gives the bytes of
// before), the seam check, a drag on the laid-out curve written back into the
// picked lines, and no working line left behind.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "platform/RecordingDC.h"
#include "settings/ViewSettings.h"
#include "tools/matching/AssemblingModify.h"

#include <cstdlib>
#include <tuple>
#include <utility>

namespace {

class MergeAdjustDraftTest : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_draft.m_classTools[kAssemblingDraftClass] = &m_variant;
        m_tool.Activate();
        cf = Point({0, 0});
        frontMid = Point({5000, -3000}, 20);
        frontNeck = Point({8000, -8000}, 50);
        front = Line({cf, frontMid, frontNeck});
        frontShoulder = Line({frontNeck, Point({18000, -11000}, 50)});
        centreFront = Line({cf, Point({0, 30000})});
        backNeck = Point({40000, 20000});
        back = Line({backNeck, Point({47000, 22000})});
        backShoulderStart = Point({40000, 20000 + backGap});
        backShoulder = Line({backShoulderStart, Point({37000, 10000})});
    }
    // Both necklines, then the shoulders picked near the neck: matched at the seam heads.
    void PickAll(CGDPLine* second = nullptr) {
        Click(m_tool, {6500, -5500});
        Click(m_tool, {43500, 21000});
        RightClick(m_tool, {60000, 60000});
        Click(m_tool, {9000, -8300});
        Click(m_tool, second ? CPoint(0, 15000) : CPoint(39700, 19000));
        RightClick(m_tool, {60000, 60000});
    }
    std::size_t LineCount() const { return StyleElements<CGDPLine>().size(); }
    std::size_t PointCount() const { return StyleElements<CGDPPoint>().size(); }

    int backGap = 0;
    CTAssemblingModify m_tool;
    CTAssemblingModify_D m_variant;
    CGDPPoint *cf{}, *frontMid{}, *frontNeck{}, *backNeck{}, *backShoulderStart{};
    CGDPLine *front{}, *frontShoulder{}, *centreFront{}, *back{}, *backShoulder{};
};

TEST_F(MergeAdjustDraftTest, PicksHandOverAndStepTwoPushesOneEntryLayingTheBackOnTheFront) {
    const std::size_t lines = LineCount();
    Click(m_tool, {6500, -5500});
    ASSERT_EQ(m_tool.GetHelper(), &m_variant);
    EXPECT_EQ(m_variant.m_modLines, std::vector<CGDPLine*>{front});
    // A second click takes it out and the tool lets go.
    Click(m_tool, {6500, -5500});
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    PickAll();
    ASSERT_EQ(m_variant.m_nStep, 2);
    EXPECT_EQ(m_bytes.m_nPushes, 1);
    EXPECT_EQ(m_variant.m_nMatchEnd, 1);
    EXPECT_EQ(m_variant.m_nWorkSize, 1);
    ASSERT_EQ(m_variant.m_Groups.size(), 2u);
    // The working copy of the back neckline starts at the front neck point.
    const CGDPLine* work = m_variant.m_Groups[1].m_pLine;
    EXPECT_LE(PointDistance(work->GetNodeAt(work->GetFirstNodePosition())->m_pPoint->GetPos(1), frontNeck->GetPos(1)), 1);
    EXPECT_EQ(LineCount(), lines + 4);
    EXPECT_TRUE(m_tool.HasWorkingCopies());
    // A tool switch takes the entry back with the working lines.
    m_tool.Deactivate();
    EXPECT_FALSE(m_tool.HasWorkingCopies());
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(StyleElements<CGDPLine>().size(), lines);
}

TEST_F(MergeAdjustDraftTest, SeamsPickedInTheWrongJunctionOrderDropThePickWithTheBytesUnchanged) {
    // A third line with its seam, and the back neckline's seam towards it.
    Line({Point({47000, 22000}), Point({50000, 30000})});
    Line({Point({60000, 0}), Point({65000, 5000})});
    Line({Point({60000, 0}), Point({58000, 8000})});
    const std::vector<BYTE> before = Bytes();
    Click(m_tool, {6500, -5500});
    Click(m_tool, {43500, 21000});
    Click(m_tool, {62500, 2500});
    RightClick(m_tool, {90000, 90000});
    ASSERT_EQ(m_variant.m_nStep, 1);
    // The second junction's seams first.
    Click(m_tool, {48500, 26000});
    Click(m_tool, {59000, 4000});
    Click(m_tool, {9000, -8300});
    Click(m_tool, {39700, 19000});
    ASSERT_EQ(m_variant.m_seamLines.size(), 4u);
    RightClick(m_tool, {90000, 90000});
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(Bytes(), before);
}

TEST_F(MergeAdjustDraftTest, TheUndoStepTakesBackTheLastSeamThenTheLastLine) {
    Click(m_tool, {6500, -5500});
    Click(m_tool, {43500, 21000});
    EXPECT_EQ(m_tool.CanUndoStep(), 1);
    RightClick(m_tool, {60000, 60000});
    Click(m_tool, {9000, -8300});
    ASSERT_EQ(m_variant.m_seamLines.size(), 1u);
    EXPECT_EQ(m_tool.UndoStep(), 1);
    EXPECT_TRUE(m_variant.m_seamLines.empty());
    EXPECT_EQ(m_variant.m_nStep, 1);
    // No seam left: back to step 0 without the back neckline, then without any.
    EXPECT_EQ(m_tool.UndoStep(), 1);
    EXPECT_EQ(m_variant.m_nStep, 0);
    EXPECT_EQ(m_variant.m_modLines, std::vector<CGDPLine*>{front});
    EXPECT_EQ(m_tool.UndoStep(), 1);
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    EXPECT_EQ(m_bytes.m_nPushes, 0);
}

TEST_F(MergeAdjustDraftTest, EscUndoAndAFailedCheckLeaveTheBytesOfBefore) {
    struct Case {
        const char* what;
        int gap;
        bool wrongSeam;
        int way;  // 0 Esc, 1 undo step, 2 the check fails
    };
    const Case cases[] = {
        {"Esc with a seam end 3 mm off", 300, false, 0},
        {"an undo step that keeps the adjustment, then Esc", 0, false, 1},
        {"a seam that meets no line", 0, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backShoulderStart->SetPos(-1, 40000, 20000 + c.gap);
        backShoulder->MarkChanged(-1);
        const std::vector<BYTE> before = Bytes();
        PickAll(c.wrongSeam ? centreFront : nullptr);
        if (c.way == 2) {
            EXPECT_EQ(m_tool.GetHelper(), nullptr);
        } else {
            ASSERT_EQ(m_variant.m_nStep, 2);
            if (c.way == 1) {
                EXPECT_EQ(m_tool.UndoStep(), 1);
                EXPECT_EQ(m_variant.m_nStep, 2);
                EXPECT_EQ(m_tool.GetHelper(), &m_variant);
                EXPECT_EQ(m_variant.m_Groups.size(), 2u);
                EXPECT_EQ(m_bytes.m_entries.size(), 1u);
            }
            m_tool.Cancel();
        }
        EXPECT_EQ(m_tool.GetHelper(), nullptr);
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
        // The rollback replaced the style: find the lines again.
        m_tool.Activate();
        auto lines = StyleElements<CGDPLine>();
        ASSERT_EQ(lines.size(), 5u);
        front = lines[0];
        frontShoulder = lines[1];
        centreFront = lines[2];
        back = lines[3];
        backShoulder = lines[4];
        backShoulderStart = NodePoints(backShoulder).front();
    }
}

TEST_F(MergeAdjustDraftTest, ADragIsWrittenBackIntoThePickedLineUnderOneEntry) {
    backShoulderStart->SetPos(-1, 40000, 20300);  // 3 mm off: snapped at step 2
    backShoulder->MarkChanged(-1);
    const std::vector<BYTE> before = Bytes();
    const std::size_t lines = LineCount(), points = PointCount();
    const std::vector<CPoint> otherSizes[] = {Positions(front, 0), Positions(front, 2)};
    PickAll();
    ASSERT_EQ(m_variant.m_nStep, 2);
    // Drag the front neckline's middle node by (300, -200) in the base size.
    Press(m_tool, {5000, -3000});
    ASSERT_EQ(m_variant.m_nStep, 3);
    Move(m_tool, {5300, -3200}, MK_LBUTTON);
    Release(m_tool, {5300, -3200});
    Press(m_tool, {5300, -3200});
    EXPECT_EQ(m_variant.m_nStep, 2);
    RightClick(m_tool, {60000, 60000});
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    EXPECT_EQ(m_bytes.m_nPushes, 1);
    EXPECT_EQ(LineCount(), lines);
    EXPECT_EQ(PointCount(), points - 1) << "the shoulder's own end point goes";
    EXPECT_EQ(m_style->FindCtrlPoint(backShoulderStart), nullptr);
    // The same points, the middle one moved in the base size only.
    EXPECT_EQ(NodePoints(front), (std::vector<CGDPPoint*>{cf, frontMid, frontNeck}));
    EXPECT_EQ(frontMid->GetPos(1), CPoint(5300, -3200));
    EXPECT_EQ(Positions(front, 0), otherSizes[0]);
    EXPECT_EQ(Positions(front, 2), otherSizes[1]);
    // The centre-front line still shares the neckline's end; the back
    // neckline is home again, its shoulder standing on its neck point.
    EXPECT_EQ(NodePoints(centreFront).front(), cf);
    EXPECT_EQ(NodePoints(back).front(), backNeck);
    EXPECT_EQ(NodePoints(backShoulder).front(), backNeck);
    EXPECT_EQ(backNeck->GetPos(1), CPoint(40000, 20000));
    // Points not adjusted keep their exact positions, free of the turn's rounding.
    for (int s = 0; s < 3; ++s) EXPECT_EQ(NodePoints(back).back()->GetPos(s), CPoint(47000, 22000)) << s;
    EXPECT_EQ(NodePoints(backShoulder).back()->GetPos(1), CPoint(37000, 10000));
    EXPECT_EQ(NodePoints(backShoulder).front()->GetPos(1), CPoint(40000, 20000));
    CheckModelInEverySize();
    // One undo gives the bytes of before.
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    m_bytes.RollBack();
    EXPECT_EQ(Bytes(), before);
}

TEST_F(MergeAdjustDraftTest, DeleteAndShiftActOncePerPressAndNotAfterACtrlMove) {
    PickAll();
    ASSERT_EQ(m_variant.m_nStep, 2);
    const CGDPLine* work = m_variant.m_Groups[0].m_pLine;
    Move(m_tool, {5000, -3000}, MK_CONTROL);
    EXPECT_EQ(m_tool.OnDeleteDown(), 0);
    m_tool.OnDeleteUp();
    EXPECT_EQ(work->GetNodeCount(), 3);
    Move(m_tool, {5000, -3000});
    EXPECT_EQ(m_tool.OnShiftDown(), 1);
    EXPECT_EQ(m_tool.OnShiftDown(), 0);  // held: no second toggle
    EXPECT_NE(work->GetNodeAt(CGDCtrlPointList::NextPosition(work->GetFirstNodePosition()))->m_nType, NODE_CORNER);
    m_tool.OnShiftUp();
    Move(m_tool, {5000, -3000});
    EXPECT_EQ(m_tool.OnDeleteDown(), 1);
    EXPECT_EQ(m_tool.OnDeleteDown(), 0);
    m_tool.OnDeleteUp();
    EXPECT_EQ(work->GetNodeCount(), 2);
    // The ends of a line are not deleted.
    Move(m_tool, {0, 0});
    EXPECT_EQ(m_tool.OnDeleteDown(), 0);
}

// A chosen line keeps its colour until the cursor is on it or a box catches
// it: then it shows in the first colour, on top, as what the click or the
// release would act on.
TEST_F(MergeAdjustDraftTest, ALineUnderTheCursorOrCaughtByTheBoxShowsOverItsChosenColour) {
    g_MarkColor1 = RGB(210, 0, 0);
    g_MarkColor2 = RGB(0, 210, 0);
    g_MarkColor3 = RGB(0, 0, 210);
    auto top = [&](CPoint a, CPoint b) {
        CRecordingDC dc;
        m_tool.Draw(&dc);
        return std::pair(TopColourBetween(dc, Px(a), Px(b)), dc.Dump());
    };
    const CPoint neckFrom{0, 0}, neckTo{8000, -8000}, shoulderTo{18000, -11000};
    Click(m_tool, {6500, -5500});
    ASSERT_EQ(m_variant.m_modLines, std::vector<CGDPLine*>{front});
    Move(m_tool, {60000, 60000});
    EXPECT_EQ(top(neckFrom, neckTo).first, g_MarkColor2);
    Move(m_tool, {6500, -5500});
    auto [shown, drawn] = top(neckFrom, neckTo);
    EXPECT_EQ(shown, g_MarkColor1) << "step 0, the chosen neckline hovered\n" << drawn;
    Press(m_tool, {1000, -4500});
    ASSERT_TRUE(m_variant.m_bBoxPick);
    Move(m_tool, {4000, -1000});
    ASSERT_EQ(m_variant.m_BoxElements.size(), 1u);
    std::tie(shown, drawn) = top(neckFrom, neckTo);
    EXPECT_EQ(shown, g_MarkColor1) << "step 0, the chosen neckline in the box\n" << drawn;
    Release(m_tool, {4000, -1000});
    ASSERT_EQ(m_variant.m_modLines, std::vector<CGDPLine*>{front});
    Click(m_tool, {43500, 21000});
    RightClick(m_tool, {60000, 60000});
    ASSERT_EQ(m_variant.m_nStep, 1);
    Click(m_tool, {9000, -8300});
    ASSERT_EQ(m_variant.m_seamLines, std::vector<CGDPLine*>{frontShoulder});
    std::tie(shown, drawn) = top(neckTo, shoulderTo);
    EXPECT_EQ(shown, g_MarkColor1) << "step 1, the chosen shoulder hovered\n" << drawn;
    Move(m_tool, {60000, 60000});
    EXPECT_EQ(top(neckTo, shoulderTo).first, g_MarkColor3);
}

TEST_F(MergeAdjustDraftTest, StepTwoDrawsTheLaidOutGroupsAndTheSecondGroupsHomeDotted) {
    g_MarkColor2 = RGB(0, 200, 0);
    g_MarkColor3 = RGB(0, 0, 200);
    PickAll();
    ASSERT_EQ(m_variant.m_nStep, 2);
    CRecordingDC dc;
    m_tool.Draw(&dc);
    const CPoint homeStart = Px({40000, 20000}), homeEnd = Px({47000, 22000});
    const CGDPLine* work = m_variant.m_Groups[1].m_pLine;
    const CPoint nowStart = Px(NodePoints(work).front()->GetPos(1));
    auto near = [](CPoint a, CPoint b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; };
    int pen = -1;
    COLORREF colour = 0;
    bool home = false, laid = false;
    for (const SDCCall& call : dc.GetCalls()) {
        if (call.kind == SDCCall::EKind::SelectPen) {
            pen = call.value;
            colour = call.colour;
        }
        if (call.kind != SDCCall::EKind::Polyline || colour != g_MarkColor3 || call.points.size() < 2) continue;
        if (pen != 0 && near(call.points.front(), homeStart) && near(call.points.back(), homeEnd)) home = true;
        if (pen == 0 && near(call.points.front(), nowStart)) laid = true;
    }
    EXPECT_TRUE(home) << dc.Dump();
    EXPECT_TRUE(laid) << dc.Dump();
}

TEST_F(MergeAdjustDraftTest, ALineEndingWithin5MmOfALineToModifyIsAttachedByAClick) {
    struct Case {
        int offset;  // from the back neckline's far end, in units
        size_t attached;
    };
    for (const Case& c : {Case{490, 1u}, Case{500, 0u}}) {
        SCOPED_TRACE(c.offset);
        CGDPLine* armhole = Line({Point({47000 + c.offset, 22000}), Point({50000, 30000})});
        PickAll();
        ASSERT_EQ(m_variant.m_nStep, 2);
        const CPoint mid((47000 + c.offset + 50000) / 2, 26000);
        Click(m_tool, mid);
        EXPECT_EQ(m_variant.m_nStep, 2);
        ASSERT_EQ(m_variant.m_Groups.size(), 2u);
        EXPECT_EQ(m_variant.m_Groups[1].m_AttachedRefs.size(), c.attached);
        EXPECT_TRUE(m_variant.m_Groups[0].m_AttachedRefs.empty());
        if (c.attached) {
            // It is shown where the group lies now: starting near the laid-out line's far end.
            const CLineRef& shown = m_variant.m_Groups[1].m_AttachedPolylines[1].front();
            const CGDPLine* work = m_variant.m_Groups[1].m_pLine;
            EXPECT_NEAR(PointDistance(shown.m_Polyline.GetHead(), NodePoints(work).back()->GetPos(1)), 490, 3);
            Click(m_tool, mid);
            EXPECT_TRUE(m_variant.m_Groups[1].m_AttachedRefs.empty());
        }
        RightClick(m_tool, {60000, 60000});
        EXPECT_EQ(Positions(armhole, 1), (std::vector<CPoint>{{47000 + c.offset, 22000}, {50000, 30000}}));
    }
}

// In step 2 the line under the cursor lights up once: a group's line in flip
// mode over the group as laid out, a line a click would attach by itself.
TEST_F(MergeAdjustDraftTest, InStepTwoTheHoveredLineLightsUpOnce) {
    g_MarkColor1 = RGB(210, 0, 0);
    g_MarkColor3 = RGB(0, 0, 210);
    CGDPLine* armhole = Line({Point({47000, 22000}), Point({50000, 30000})});
    PickAll();
    ASSERT_EQ(m_variant.m_nStep, 2);
    auto lit = [&](CPoint hover) {
        Move(m_tool, hover);
        CRecordingDC dc;
        m_tool.Draw(&dc);
        return std::pair(PolylinesInColour(dc, g_MarkColor1), dc.Dump());
    };
    // The armhole hangs off the back neckline's far end, which the chain moved.
    auto [attachable, drawn] = lit({48500, 26000});
    ASSERT_EQ(m_variant.m_PickState.m_Pick.m_pElement, armhole);
    CPointList armholeLine;
    ASSERT_TRUE(armhole->BuildSizePolyline(1, &armholeLine));
    ASSERT_EQ(attachable.size(), 1u) << drawn;
    EXPECT_LE(PointDistance(attachable.front().front(), Px(armholeLine.GetHead())), 1) << drawn;
    EXPECT_LE(PointDistance(attachable.front().back(), Px(armholeLine.GetTail())), 1) << drawn;

    m_variant.SetFlipMode(1);
    CGDPLine* work = m_variant.m_Groups[1].m_pLine;
    std::tie(attachable, drawn) = lit(NodePoints(work).front()->GetPos(1));
    ASSERT_EQ(m_variant.m_PickState.m_Pick.m_pElement, work);
    ASSERT_EQ(attachable.size(), 1u) << drawn;
    CPointList laid;
    ASSERT_TRUE(work->BuildSizePolyline(1, &laid));
    EXPECT_LE(PointDistance(attachable.front().front(), Px(laid.GetHead())), 1) << drawn;
    EXPECT_LE(PointDistance(attachable.front().back(), Px(laid.GetTail())), 1) << drawn;
}

TEST_F(MergeAdjustDraftTest, ASeamStartLengthenedOrShortenedByTheJointIsWrittenBack) {
    // A curved front shoulder: its leading curve is what a shortening refits.
    CGDCtrlPointList nodes;
    frontShoulder->GetNodes(&nodes);
    auto* bend = new CGDCtrlPoint();
    bend->m_nType = NODE_CURVE;
    bend->m_pPoint = Point({13000, -10000});
    nodes.InsertAfter(nodes.GetHeadPosition(), bend);
    frontShoulder->SetNodes(nodes);
    frontShoulder->MarkChanged(-1);
    auto lengthOf = [](CGDPLine* line) {
        CPointList polyline;
        line->BuildSizePolyline(1, &polyline);
        return ExactPolylineLength(polyline);
    };
    for (const double mm : {3.0, -3.0}) {
        SCOPED_TRACE(mm);
        const double before = lengthOf(frontShoulder);
        const CPoint neck0 = frontNeck->GetPos(0), neck2 = frontNeck->GetPos(2);
        CPointList shoulder;
        frontShoulder->BuildSizePolyline(1, &shoulder);
        CPoint nearNeck;
        PointAtDistanceFromPos(shoulder, shoulder.GetHeadPosition(), 1000, nearNeck);
        Click(m_tool, {6500, -5500});
        Click(m_tool, {43500, 21000});
        RightClick(m_tool, {60000, 60000});
        Click(m_tool, nearNeck);
        Click(m_tool, {39700, 19000});
        RightClick(m_tool, {60000, 60000});
        ASSERT_EQ(m_variant.m_nStep, 2);
        CPointList seam;
        m_variant.m_Groups[0].m_pOutSeam->BuildSizePolyline(1, &seam);
        CPoint to;
        PointAtDistanceFromPosExtend(100, seam, seam.GetHeadPosition(), -mm * 100, to);
        Press(m_tool, {8000, -8000});
        ASSERT_EQ(m_variant.m_nStep, 3);
        EXPECT_EQ(m_variant.m_nDragMode, 2);
        Move(m_tool, to, MK_LBUTTON);
        Press(m_tool, to);
        RightClick(m_tool, {60000, 60000});
        EXPECT_EQ(m_tool.GetHelper(), nullptr);
        // The neckline and the shoulder still meet on one point, moved 3 mm
        // along the shoulder in the base size only.
        EXPECT_EQ(NodePoints(frontShoulder).front(), frontNeck);
        EXPECT_EQ(NodePoints(front).back(), frontNeck);
        EXPECT_NEAR(PointDistance(frontNeck->GetPos(1), {8000, -8000}), 300, 12);
        EXPECT_EQ(frontNeck->GetPos(0), neck0);
        EXPECT_EQ(frontNeck->GetPos(2), neck2);
        EXPECT_NEAR(lengthOf(frontShoulder), before + mm * 100, 60);
        CheckModelInEverySize();
        m_bytes.RollBack();
        m_tool.Activate();
        auto lines = StyleElements<CGDPLine>();
        ASSERT_EQ(lines.size(), 5u);
        front = lines[0];
        frontShoulder = lines[1];
        centreFront = lines[2];
        back = lines[3];
        backShoulder = lines[4];
        frontNeck = NodePoints(front).back();
    }
}

TEST_F(MergeAdjustDraftTest, FittingASeamToItsDraggedPolylineAddsAStraightStartOrRefitsItsCurve) {
    m_tool.Activate();
    CGDCtrlPointList nodes;
    frontShoulder->GetNodes(&nodes);
    auto* bend = new CGDCtrlPoint();
    bend->m_nType = NODE_CURVE;
    CGDPPoint* bendPoint = Point({13000, -10500});
    bend->m_pPoint = bendPoint;
    nodes.InsertAfter(nodes.GetHeadPosition(), bend);
    frontShoulder->SetNodes(nodes);
    frontShoulder->MarkChanged(-1);
    CPointList seam;
    frontShoulder->BuildSizePolyline(1, &seam);
    const double length = ExactPolylineLength(seam);
    const CPoint neck0 = frontNeck->GetPos(0);
    {
        SCOPED_TRACE("lengthened: a straight piece from a new start 10 mm off to the old one");
        CPointList dragged = seam;
        dragged.AddHead(CPoint(8000, -9000));
        m_variant.FitSeamToPolyline(1, dragged, frontShoulder);
        const std::vector<CGDPPoint*> points = NodePoints(frontShoulder);
        ASSERT_EQ(points.size(), 4u);
        EXPECT_EQ(points[0], frontNeck);
        EXPECT_EQ(frontNeck->GetPos(1), CPoint(8000, -9000));
        EXPECT_EQ(points[1]->GetPos(1), CPoint(8000, -8000));
        EXPECT_EQ(NodeTypes(frontShoulder)[1], NODE_CORNER);
        EXPECT_EQ(frontNeck->GetPos(0), neck0);  // only the adjusted size
    }
    {
        SCOPED_TRACE("shortened: the leading curve refitted from a start past the bend");
        frontNeck->SetPos(1, 8000, -8000);
        nodes.RemoveAll();
        frontShoulder->GetNodes(&nodes);
        nodes.RemoveAt(CGDCtrlPointList::NextPosition(nodes.GetHeadPosition()));
        frontShoulder->SetNodes(nodes);
        frontShoulder->MarkChanged(-1);
        CPoint h;
        PointAtDistanceFromPos(seam, seam.GetHeadPosition(), length * 0.7, h);
        CPointList rest;
        PolylinePointToEnd(100, seam, h.x, h.y, rest);
        m_variant.FitSeamToPolyline(1, rest, frontShoulder);
        EXPECT_EQ(NodePoints(frontShoulder).front(), frontNeck);
        EXPECT_EQ(frontNeck->GetPos(1), h);
        const std::vector<CGDPPoint*> points = NodePoints(frontShoulder);
        EXPECT_EQ(std::find(points.begin(), points.end(), bendPoint), points.end());
        CPointList now;
        frontShoulder->BuildSizePolyline(1, &now);
        EXPECT_NEAR(ExactPolylineLength(now), ExactPolylineLength(rest), 50);
        // The refit follows the dragged polyline within a fraction of a millimetre.
        for (POSITION pos = rest.GetHeadPosition(); pos;) {
            const CPoint p = rest.GetNext(pos);
            CPoint foot;
            double d = 0;
            NearestPointOnPolyline(now, p, foot, d);
            EXPECT_LE(d, 20);
        }
    }
}

TEST_F(MergeAdjustDraftTest, WithAutomaticSmoothingEachLineIsWrittenBackAsSevenNodes) {
    const std::vector<BYTE> before = Bytes();
    PickAll();
    ASSERT_EQ(m_variant.m_nStep, 2);
    // The back flipped over the shoulder, so the curve runs on across the seam.
    m_variant.SetFlipMode(1);
    Click(m_tool, NodePoints(m_variant.m_Groups[1].m_pLine).back()->GetPos(1));
    ASSERT_EQ(m_variant.m_Groups[1].m_bFlipped, 1);
    m_variant.SetShapeMode(1);
    ASSERT_NE(m_variant.m_pSmoothLine, nullptr);
    // A node of the smoothing line is what a drag moves now.
    CGDCtrlPointList nodes;
    m_variant.m_pSmoothLine->GetNodes(&nodes);
    const CPoint from = nodes.GetAt(nodes.FindIndex(3))->m_pPoint->GetPos(1);
    Press(m_tool, from);
    ASSERT_EQ(m_variant.m_nStep, 3);
    EXPECT_EQ(m_variant.m_PickState.m_Pick.m_pElement, m_variant.m_pSmoothLine);
    Move(m_tool, from + CSize(0, 300), MK_LBUTTON);
    Press(m_tool, from + CSize(0, 300));
    RightClick(m_tool, {60000, 60000});
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    for (CGDPLine* line : {front, back}) {
        EXPECT_EQ(NodeTypes(line), (std::vector<int>{NODE_CORNER, NODE_CURVE, NODE_CURVE, NODE_CURVE, NODE_CURVE,
                                                     NODE_CURVE, NODE_CORNER}));
    }
    // The lines keep their own end points: the centre-front line still shares the neckline's start.
    EXPECT_EQ(NodePoints(front).front(), cf);
    EXPECT_EQ(NodePoints(centreFront).front(), cf);
    EXPECT_EQ(NodePoints(front).back(), frontNeck);
    EXPECT_EQ(m_bytes.m_nPushes, 1);
    CheckModelInEverySize();
    m_bytes.RollBack();
    EXPECT_EQ(Bytes(), before);
}

TEST(MergeAdjustDirection, ShiftSnapsToTheNearestOfEightDirections) {
    const CPoint start(1000, 1000);
    auto at = [&](double degrees) {
        const double a = degrees * 3.14159265358979 / 180;
        return CPoint(start.x + int(std::lround(10000 * std::cos(a))), start.y + int(std::lround(10000 * std::sin(a))));
    };
    EXPECT_EQ(CTAssemblingModify::ConstrainDirection(start, at(20)).y, start.y);
    const CPoint diagonal = CTAssemblingModify::ConstrainDirection(start, at(25));
    EXPECT_NEAR(diagonal.x - start.x, diagonal.y - start.y, 1);
    EXPECT_EQ(CTAssemblingModify::ConstrainDirection(start, start), start);
}

}  // namespace
