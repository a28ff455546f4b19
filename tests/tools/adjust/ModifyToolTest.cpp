// The adjust tool: which editing tool a click on each kind of thing reaches,
// how the click and the later events are handed over, and how control comes
// back; and the pen handing a right click on a line to it.
#include "DraftFixture.h"

#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GCraftPicture.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GPointMark.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GBorder.h"
#include "model/elements/GDPRefLine.h"
#include "tools/adjust/Modify.h"
#include "tools/drafting/RefLine.h"
#include "ModifyFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// An editing tool that records what reaches it and answers as told.
class CRecordingSubTool : public CTKSTool {
public:
    int OnLButtonDown(UINT, CPoint pt) override {
        Note("ldown");
        m_PressPick = m_PickState.m_Pick;
        m_ptPress = pt;
        return m_nAcceptPress;
    }
    int OnLButtonUp(UINT, CPoint) override { return Note("lup"), 1; }
    int OnRButtonDown(UINT, CPoint pt) override {
        Note("rdown");
        m_PressPick = m_PickState.m_Pick;
        m_ptPress = pt;
        return m_nAcceptPress;
    }
    int OnRButtonUp(UINT, CPoint) override { return Note("rup"), 1; }
    int OnMouseMove(UINT, CPoint) override { return Note("move"), m_nTakeMoves; }
    int OnShiftDown() override { return Note("shift"), 1; }
    int OnShiftUp() override { return Note("shift up"), 1; }
    int OnCtrlDown() override { return Note("ctrl"), 1; }
    int OnDeleteDown() override { return Note("delete"), 1; }
    int OnInsertDown() override { return Note("insert"), 1; }
    int OnEnterDown() override { return Note("enter"), 1; }
    int OnDigitDown(char) override { return Note("digit"), 0; }
    void Cancel() override {
        Note("cancel");
        CTKSTool::Cancel();
    }
    void Draw(CDC*) override { Note("draw"); }
    int CanUndoStep() override { return 1; }

    int Note(const char* what) {
        m_events.push_back(what);
        return 0;
    }
    std::vector<std::string> m_events;
    CPickInfo m_PressPick;
    CPoint m_ptPress{0, 0};
    int m_nAcceptPress = 1;
    int m_nTakeMoves = 0;
};

class ModifyTest : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        m_draft.m_classTools = {{kModifyPointCurveClass, &m_pointCurve}, {kModifyBorderClass, &m_border}};
        m_draft.m_tools[ID_TOOL_MODIFY] = &m_modify;
        m_a = Point({1000, 1000});
        m_b = Point({5000, 1000});
        m_line = Line({m_a, m_b, Point({5000, 5000})});
        m_piece = Piece({{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}}, {40000, 0});
    }
    void TearDown() override {
        m_modify.Reset();
        DraftTest::TearDown();
    }
    CTModify m_modify;
    CRecordingSubTool m_pointCurve;
    CRecordingSubTool m_border;
    CGDPPoint* m_a = nullptr;
    CGDPPoint* m_b = nullptr;
    CGDPLine* m_line = nullptr;
    CGPattern* m_piece = nullptr;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(ModifyTest, EachPickKindReachesItsEditingToolByButton) {
    CGPattern* piece = m_piece;
    auto add = [&](CGPPrimitive* p) {
        piece->AddPrimitive(p);
        return p;
    };
    auto* drafted = Point({20000, 20000});
    struct Case {
        const char* what;
        CGPPrimitive* primitive;
        CGDPPrimitive* element;
        const char* left;
        const char* right;
    } cases[] = {
        {"drafting point", nullptr, drafted, kModifyPointCurveClass, kModifyPointCurveClass},
        {"drafting line", nullptr, m_line, kModifyPointCurveClass, kModifyPointCurveClass},
        {"border (its point decides by the border)", piece->GetPrimitiveAt(0), m_a, kModifyBorderClass,
         kModifyBorderClass},
        {"inner border", add(new CGInnerBorder(piece)), nullptr, kModifyBorderClass, kModifyBorderClass},
        {"drill hole", add(new CGDrillHole(piece)), nullptr, kModifyPointCurveClass, kModifyDrillClass},
        {"dart", add(new CGVDart(piece)), nullptr, kModifyPointCurveClass, kModifyDartClass},
        {"pleat", add(new CGKnifePleat(piece, 0)), nullptr, kModifyPointCurveClass, kModifyPleatClass},
        {"point mark", add(new CGPointMark(piece)), nullptr, kModifyPointCurveClass, kModifyPointCurveClass},
        {"assistant curve", add(new CGAssistantCurve(piece)), nullptr, kModifyPointCurveClass,
         kModifyPointCurveClass},
        {"buttonhole", add(new CGButtonHole(piece)), nullptr, kModifyPointCurveClass, kModifyButtonHoleClass},
        {"craft picture", add(new CGCraftPicture(piece)), nullptr, kModifyGroupWareClass, kModifyGroupWareClass},
        {"notch (a primitive before its element)", add(new CGNotch(piece)), m_a, nullptr, nullptr},
        {"nothing", nullptr, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPickInfo pick;
        pick.m_nKind = c.primitive ? PICK_PIECE_ELEMENT : c.element ? PICK_POINT : PICK_NONE;
        pick.m_pHost = c.primitive;
        pick.m_pElement = c.element;
        auto name = [](const char* s) { return std::string(s ? s : "none"); };
        EXPECT_EQ(name(CTModify::SubToolClassFor(pick, false)), name(c.left));
        EXPECT_EQ(name(CTModify::SubToolClassFor(pick, true)), name(c.right));
    }
}

TEST_F(ModifyTest, AClickOnADesignPointReachesTheSubToolOnceAtTheReleaseAsAPress) {
    Press(m_modify, {1000, 1000});
    // Waiting for the release: nothing handed over yet.
    EXPECT_EQ(m_modify.GetSubTool(), nullptr);
    EXPECT_EQ(m_modify.m_bPointPressed, 1);
    EXPECT_TRUE(m_pointCurve.m_events.empty());
    // Released a few pixels away, still on the point.
    const CPoint release = Px({1030, 1000});
    m_modify.OnMouseMove(0, release);
    m_modify.OnLButtonUp(0, release);
    ASSERT_EQ(m_modify.GetSubTool(), &m_pointCurve);
    EXPECT_EQ(m_pointCurve.m_events, (Events{"ldown"}));
    EXPECT_EQ(m_pointCurve.m_ptPress, release);
    EXPECT_EQ(m_pointCurve.GetOwner(), &m_modify);
    // The sub-tool starts from the adjust tool's pick, which starts over.
    EXPECT_EQ(m_pointCurve.m_PressPick.m_nKind, PICK_POINT);
    EXPECT_EQ(m_pointCurve.m_PressPick.m_pPoint, m_a);
    EXPECT_EQ(m_pointCurve.m_PressPick.m_pElement, m_a);
    EXPECT_EQ(m_modify.m_PickState.m_Pick.m_nKind, PICK_NONE);
    EXPECT_EQ(m_modify.m_PressPick.m_nKind, PICK_NONE);
}

TEST_F(ModifyTest, ANodeOfALineIsPickedAsItsPointWithTheLineAsElement) {
    Move(m_modify, {5000, 5000});
    const CPickInfo& pick = m_modify.m_PickState.m_Pick;
    EXPECT_EQ(pick.m_nKind, PICK_POINT);
    EXPECT_EQ(pick.m_pPoint, NodePoints(m_line)[2]);
    // Between nodes the line itself is picked.
    Move(m_modify, {5000, 3000});
    EXPECT_EQ(pick.m_nKind, PICK_ELEMENT);
    EXPECT_EQ(pick.m_pElement, m_line);
    // A click there hands the line over at the press; the release follows.
    Click(m_modify, {5000, 3000});
    ASSERT_EQ(m_modify.GetSubTool(), &m_pointCurve);
    EXPECT_EQ(m_pointCurve.m_events, (Events{"ldown", "move", "lup"}));
    EXPECT_EQ(m_pointCurve.m_PressPick.m_pElement, m_line);
}

TEST_F(ModifyTest, AReleaseAwayFromThePressedPointWaitsForTheSecondEnd) {
    Press(m_modify, {1000, 1000});
    // Released over nothing: still waiting, and further presses are ignored.
    Release(m_modify, {20000, 30000});
    EXPECT_EQ(m_modify.m_bPointPressed, 1);
    EXPECT_EQ(m_modify.m_PressPick.m_pPoint, m_a);
    Move(m_modify, {5000, 3000});
    EXPECT_EQ(m_modify.OnLButtonDown(MK_LBUTTON, Px({5000, 3000})), 1);
    // A release on a second point of the line chooses the run between them.
    Release(m_modify, {5000, 1000});
    EXPECT_EQ(m_modify.m_bPointPressed, 0);
    EXPECT_EQ(m_modify.m_nSegmentMode, 1);
    EXPECT_EQ(m_modify.m_SegmentNodes.size(), 2u);
    EXPECT_EQ(m_modify.GetSubTool(), nullptr);
    EXPECT_TRUE(m_pointCurve.m_events.empty());
    // Esc ends the run.
    m_modify.Cancel();
    EXPECT_EQ(m_modify.m_nSegmentMode, 0);
    EXPECT_TRUE(m_modify.m_SegmentNodes.empty());
    EXPECT_EQ(m_modify.m_bPointPressed, 0);
    EXPECT_EQ(m_modify.m_PressPick.m_nKind, PICK_NONE);
    EXPECT_EQ(m_doc.m_nRollBacks, 0);
}

// A reference line runs across the whole view: a release on it is a release
// over a free position, so the tool keeps waiting for the run's second end,
// and a right drag that starts on it is a box like one over nothing.
TEST_F(ModifyTest, AReferenceLineNeitherEndsTheWaitForASecondEndNorKeepsARightBoxFromStarting) {
    CTGLine refTool;
    m_draft.m_classTools[kRefLineToolClass] = &refTool;
    RefLine(CGDPRefLine::REF_HORIZONTAL, {0, 3000});
    const CPoint onRef(7000, 3000);
    ASSERT_TRUE(g_ViewClientRect.PtInRect(Px(onRef)));
    const int begins = m_draft.m_nRefLineInputBegins;
    Press(m_modify, {1000, 1000});
    Release(m_modify, {20000, 30000});
    ASSERT_EQ(m_modify.m_bPointPressed, 1);
    // The press while waiting is ignored; the release lies on the reference line.
    Press(m_modify, onRef);
    Release(m_modify, onRef);
    EXPECT_EQ(m_modify.m_bPointPressed, 1);
    EXPECT_EQ(m_modify.m_PressPick.m_pPoint, m_a);
    EXPECT_EQ(m_modify.m_PickState.m_Pick.m_nKind, PICK_FREE);
    EXPECT_EQ(m_modify.GetSubTool(), nullptr);
    EXPECT_EQ(m_draft.m_nRefLineInputBegins, begins);
    Click(m_modify, {5000, 1000});
    EXPECT_EQ(m_modify.m_nSegmentMode, 1);
    EXPECT_EQ(m_modify.m_SegmentNodes.size(), 2u);
    EXPECT_TRUE(m_pointCurve.m_events.empty());
    m_modify.Reset();
    // A right drag from the reference line over the line's second point.
    Move(m_modify, onRef);
    m_modify.OnRButtonDown(MK_RBUTTON, Px(onRef));
    EXPECT_EQ(m_modify.m_bRightBox, 1);
    EXPECT_EQ(m_modify.m_bBoxPick, 1);
    m_modify.OnMouseMove(MK_RBUTTON, Px({4000, 500}));
    m_modify.OnRButtonUp(0, Px({4000, 500}));
    EXPECT_EQ(m_modify.m_bRightBox, 1);
    EXPECT_NE(std::find(m_modify.m_SelElements.begin(), m_modify.m_SelElements.end(), m_b),
              m_modify.m_SelElements.end());
    EXPECT_TRUE(m_draft.m_panelPoints.empty());
    EXPECT_EQ(m_modify.GetSubTool(), nullptr);
    m_modify.Reset();
    // A right click on it alone still shows the panel on the release.
    RightClick(m_modify, onRef);
    EXPECT_EQ(m_draft.m_panelPoints.size(), 1u);
    EXPECT_EQ(m_modify.m_bRightBox, 0);
    m_draft.m_classTools.erase(kRefLineToolClass);
}

// Ctrl keeps the pick off points and lines, but a box starts only where
// nothing lies under the cursor without it: a press on a point with Ctrl
// held starts a run from that point, one over nothing starts a box.
TEST_F(ModifyTest, ACtrlPressOnADesignPointTakesThePointAndStartsNoBox) {
    for (UINT button : {UINT(MK_LBUTTON), UINT(MK_RBUTTON)}) {
        SCOPED_TRACE(button == MK_LBUTTON ? "left" : "right");
        m_modify.Reset();
        Move(m_modify, {1000, 1000}, MK_CONTROL);
        if (button == MK_LBUTTON) {
            m_modify.OnLButtonDown(MK_CONTROL | MK_LBUTTON, Px({1000, 1000}));
            EXPECT_EQ(m_modify.m_bPointPressed, 1);
            EXPECT_EQ(m_modify.m_PressPick.m_pPoint, m_a);
        } else {
            m_modify.OnRButtonDown(MK_CONTROL | MK_RBUTTON, Px({1000, 1000}));
        }
        EXPECT_EQ(m_modify.m_bLeftBox + m_modify.m_bRightBox, 0);
        EXPECT_EQ(m_modify.m_bBoxPick, 0);
    }
    // The left press with Ctrl, released on the line's second point, chose the run.
    m_modify.Reset();
    Press(m_modify, {1000, 1000}, MK_CONTROL);
    Release(m_modify, {5000, 1000});
    EXPECT_EQ(m_modify.m_nSegmentMode, 1);
    EXPECT_EQ(m_modify.m_SegmentNodes.size(), 2u);
    // Over nothing, Ctrl or not, a press starts a box.
    m_modify.Reset();
    Press(m_modify, {30000, 30000}, MK_CONTROL);
    EXPECT_EQ(m_modify.m_bLeftBox, 1);
    EXPECT_EQ(m_modify.m_bBoxPick, 1);
}

TEST_F(ModifyTest, APieceBorderIsHandedOverAtThePressWithItsSegment) {
    // The middle of the turned-free piece's bottom edge.
    const CPoint at = PieceAt(m_piece, {4000, 0});
    Move(m_modify, at);
    const CPickInfo& pick = m_modify.m_PickState.m_Pick;
    ASSERT_EQ(pick.m_nKind, PICK_PIECE_ELEMENT);
    EXPECT_EQ(pick.m_pHost, m_piece->GetPrimitiveAt(0));
    EXPECT_EQ(m_modify.m_PickState.m_Candidate.m_pCurve, m_piece->GetPrimitiveAt(0));
    EXPECT_EQ(m_modify.m_PickState.m_Candidate.m_CtrlPoints.size(), 2u);
    Click(m_modify, at);
    ASSERT_EQ(m_modify.GetSubTool(), &m_border);
    EXPECT_EQ(m_border.m_events, (Events{"ldown", "move", "lup"}));
    EXPECT_EQ(m_border.m_PickState.m_Candidate.m_CtrlPoints.size(), 2u);
    // A corner of the border is a point of the border: the border tool too.
    m_modify.Reset();
    m_border.m_events.clear();
    Click(m_modify, PieceAt(m_piece, {8000, 6000}));
    ASSERT_EQ(m_modify.GetSubTool(), &m_border);
    EXPECT_EQ(m_border.m_events, (Events{"ldown"}));
    EXPECT_EQ(m_border.m_PressPick.m_nKind, PICK_POINT);
}

TEST_F(ModifyTest, ALinkedSubToolGetsFirstKeyDownsAndMovesButNoKeyUps) {
    Click(m_modify, {1000, 1000});
    ASSERT_EQ(m_modify.GetSubTool(), &m_pointCurve);
    m_pointCurve.m_events.clear();
    // Held keys repeat their key-down: only the first is forwarded.
    for (int i = 0; i < 3; ++i) {
        m_modify.OnShiftDown();
        m_modify.OnCtrlDown();
        m_modify.OnDeleteDown();
        m_modify.OnInsertDown();
    }
    EXPECT_EQ(m_modify.OnShiftUp(), 1);
    m_modify.OnCtrlUp();
    m_modify.OnDeleteUp();
    m_modify.OnInsertUp();
    EXPECT_EQ(m_modify.OnDigitDown('5'), 1);
    m_modify.OnEnterDown();
    m_modify.OnMouseMove(0, Px({3000, 3000}));
    m_modify.Draw(nullptr);
    EXPECT_EQ(m_modify.CanUndoStep(), 1);
    EXPECT_EQ(m_pointCurve.m_events,
              (Events{"shift", "ctrl", "delete", "insert", "digit", "enter", "move", "draw"}));
    // A move the sub-tool leaves alone is picked by the adjust tool.
    Move(m_modify, {5000, 1000});
    EXPECT_EQ(m_modify.m_PickState.m_Pick.m_pPoint, m_b);
    // A sub-tool that takes the move ends it there.
    m_pointCurve.m_nTakeMoves = 1;
    Move(m_modify, {1000, 1000});
    EXPECT_EQ(m_modify.m_PickState.m_Pick.m_nKind, PICK_NONE);
}

TEST_F(ModifyTest, ARefusedPressChoosesAgainFromThePressPosition) {
    Click(m_modify, PieceAt(m_piece, {4000, 0}));
    ASSERT_EQ(m_modify.GetSubTool(), &m_border);
    // The border tool is done with the next press: the line under it is
    // handed to the point tool instead.
    m_border.m_nAcceptPress = 0;
    m_border.m_events.clear();
    Press(m_modify, {5000, 3000});
    EXPECT_EQ(m_border.m_events, (Events{"move", "move", "ldown"}));
    EXPECT_EQ(m_border.GetOwner(), nullptr);
    ASSERT_EQ(m_modify.GetSubTool(), &m_pointCurve);
    EXPECT_EQ(m_pointCurve.m_events, (Events{"ldown"}));
    EXPECT_EQ(m_pointCurve.m_PressPick.m_pElement, m_line);
    // A refusal with nothing to choose next leaves the tool idle.
    m_pointCurve.m_nAcceptPress = 0;
    Press(m_modify, {30000, 30000});
    EXPECT_EQ(m_modify.GetSubTool(), nullptr);
    EXPECT_EQ(m_pointCurve.GetOwner(), nullptr);
}

TEST_F(ModifyTest, ControlComesBackWhenTheSubToolFinishesOrIsCancelled) {
    struct Case {
        const char* what;
        std::function<void()> end;
    } cases[] = {
        {"the sub-tool finishes", [&] { m_pointCurve.Finish(); }},
        {"the sub-tool resets", [&] { m_pointCurve.Reset(); }},
        {"Esc", [&] { m_modify.Cancel(); }},
        {"a step undone", [&] { EXPECT_EQ(m_modify.UndoStep(), 1); }},
        {"a tool switch", [&] { m_modify.Deactivate(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Click(m_modify, {1000, 1000});
        ASSERT_EQ(m_modify.GetSubTool(), &m_pointCurve);
        c.end();
        EXPECT_EQ(m_modify.GetSubTool(), nullptr);
        EXPECT_EQ(m_pointCurve.GetOwner(), nullptr);
        EXPECT_EQ(m_modify.m_bPointPressed, 0);
    }
    // The adjust tool pushed nothing, so it took nothing back.
    EXPECT_EQ(m_doc.m_nPushes, 0);
    EXPECT_EQ(m_doc.m_nRollBacks, 0);
}

TEST_F(ModifyTest, KindsWithoutAnEditingToolYetSayNotAvailable) {
    m_draft.m_classTools.erase(kModifyBorderClass);
    m_draft.m_prompts.clear();
    Click(m_modify, PieceAt(m_piece, {4000, 0}));
    EXPECT_EQ(m_modify.GetSubTool(), nullptr);
    EXPECT_EQ(m_modify.m_bLeftBox, 0);
    ASSERT_FALSE(m_draft.m_prompts.empty());
    EXPECT_EQ(m_draft.m_prompts.back(), kNotAvailable);
    // A right press likewise, and no panel shows.
    RightClick(m_modify, PieceAt(m_piece, {4000, 0}));
    EXPECT_EQ(m_modify.GetSubTool(), nullptr);
    EXPECT_EQ(m_draft.m_prompts.back(), kNotAvailable);
    EXPECT_TRUE(m_draft.m_panelPoints.empty());
}

// A press on a reference line hands it to the reference-line tool as the
// view's nested tool (the view then sends it the mouse): dragged and released
// in the view it moves, released on the view's edge it is deleted; one entry
// either way, and the adjust tool holds no sub-tool. Without that tool the
// press says "Not available yet" and changes nothing.
TEST_F(ModifyTest, APressOnAReferenceLineHandsItToTheReferenceLineTool) {
    CTGLine refTool;
    m_draft.m_classTools[kRefLineToolClass] = &refTool;
    const CPoint on = Px({3000, 3000});
    struct Case {
        const char* what;
        int dropY;  // view pixels
        bool kept;
    } cases[] = {{"moved", on.y + 60, true}, {"dropped on the view's top edge", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGDPRefLine* line = RefLine(CGDPRefLine::REF_HORIZONTAL, {0, 3000});
        ASSERT_TRUE(g_ViewClientRect.PtInRect(on)) << on.x << "," << on.y;
        const int pushes = m_doc.m_nPushes, begins = m_draft.m_nRefLineInputBegins, ends = m_draft.m_nRefLineInputEnds;
        m_modify.OnMouseMove(0, on);
        EXPECT_EQ(m_modify.OnLButtonDown(MK_LBUTTON, on), 1);
        EXPECT_EQ(m_draft.m_nRefLineInputBegins, begins + 1);
        EXPECT_EQ(m_modify.GetSubTool(), nullptr);
        EXPECT_EQ(m_modify.m_bBoxPick, 0);
        ASSERT_EQ(refTool.GetState(), CTGLine::kPressed);
        ASSERT_EQ(refTool.GetLine(), line);
        // From here the view sends the mouse to the reference-line tool.
        refTool.OnMouseMove(MK_LBUTTON, {on.x, c.dropY});
        refTool.OnLButtonUp(0, {on.x, c.dropY});
        EXPECT_EQ(refTool.GetState(), CTGLine::kIdle);
        EXPECT_EQ(m_draft.m_nRefLineInputEnds, ends + 1);
        EXPECT_EQ(m_doc.m_nPushes, pushes + 1);
        const std::vector<CGDPRefLine*> lines = StyleElements<CGDPRefLine>();
        if (c.kept) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0]->GetPosition().y, 3000);
            m_style->DeleteCtrlPoint(lines[0]);
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
    m_draft.m_classTools.erase(kRefLineToolClass);
    RefLine(CGDPRefLine::REF_HORIZONTAL, {0, 3000});
    m_draft.m_prompts.clear();
    const int pushes = m_doc.m_nPushes, begins = m_draft.m_nRefLineInputBegins;
    m_modify.OnMouseMove(0, on);
    EXPECT_EQ(m_modify.OnLButtonDown(MK_LBUTTON, on), 0);
    EXPECT_EQ(m_draft.m_nRefLineInputBegins, begins);
    EXPECT_EQ(m_doc.m_nPushes, pushes);
    ASSERT_FALSE(m_draft.m_prompts.empty());
    EXPECT_EQ(m_draft.m_prompts.back(), kNotAvailable);
}

// A reference line runs across the whole view, so it is taken only where
// nothing else is under the cursor: a point or a line beside it wins even when
// the reference line is nearer, and a press there reaches the point's or the
// line's editing tool. Over nothing else the reference line is picked and a
// press hands it over. The prompt is the idle one throughout.
TEST_F(ModifyTest, AReferenceLineIsPickedOnlyWhereNothingElseIs) {
    CTGLine refTool;
    m_draft.m_classTools[kRefLineToolClass] = &refTool;
    // Two pixels below the drafting line's first point and its run to m_b.
    const CPoint below = m_style->ScreenToModel(Px({1000, 1000}) + CPoint(0, 2));
    ASSERT_GT(below.y, 1000);
    CGDPRefLine* ref = RefLine(CGDPRefLine::REF_HORIZONTAL, {0, below.y});
    struct Case {
        const char* what;
        CPoint at;  // model, on the reference line
        int kind;
        CGDPPrimitive* element;
        CTKSTool* reached;
    } cases[] = {
        {"beside a design point", {1000, below.y}, PICK_POINT, m_a, &m_pointCurve},
        {"beside a drafting line", {3000, below.y}, PICK_ELEMENT, m_line, &m_pointCurve},
        {"over nothing else", {7000, below.y}, PICK_ELEMENT, ref, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_modify.Reset();
        m_draft.m_prompts.clear();
        ASSERT_TRUE(g_ViewClientRect.PtInRect(Px(c.at)));
        m_modify.OnMouseMove(0, Px(c.at));
        const CPickInfo& pick = m_modify.m_PickState.m_Pick;
        EXPECT_EQ(pick.m_nKind, c.kind);
        EXPECT_EQ(pick.m_pElement, c.element);
        ASSERT_FALSE(m_draft.m_prompts.empty());
        EXPECT_EQ(m_draft.m_prompts.back(), kIdlePromptId);
        const int begins = m_draft.m_nRefLineInputBegins;
        Press(m_modify, c.at);
        EXPECT_EQ(m_draft.m_nRefLineInputBegins, begins + (c.reached ? 0 : 1));
        // From a press on the reference line the view sends the release to
        // the reference-line tool.
        if (c.reached)
            Release(m_modify, c.at);
        else {
            refTool.OnMouseMove(MK_LBUTTON, Px(c.at) + CPoint(0, 40));
            refTool.OnLButtonUp(0, Px(c.at) + CPoint(0, 40));
        }
        EXPECT_EQ(m_modify.GetSubTool(), c.reached);
        EXPECT_EQ(refTool.GetState(), CTGLine::kIdle);
    }
    m_draft.m_classTools.erase(kRefLineToolClass);
}

TEST_F(ModifyTest, ClicksOverNothingEndAsEmptyBoxesAndARightClickShowsThePanel) {
    Click(m_modify, {30000, 30000});
    EXPECT_EQ(m_modify.m_bLeftBox, 0);
    EXPECT_EQ(m_modify.m_bBoxPick, 0);
    EXPECT_TRUE(m_draft.m_panelPoints.empty());
    RightClick(m_modify, {30000, 30000});
    EXPECT_EQ(m_modify.m_bRightBox, 0);
    EXPECT_EQ(m_modify.m_bBoxPick, 0);
    EXPECT_EQ(m_draft.m_panelPoints.size(), 1u);
    // A right click on a point goes to the point tool's right press.
    RightClick(m_modify, {1000, 1000});
    ASSERT_EQ(m_modify.GetSubTool(), &m_pointCurve);
    EXPECT_EQ(m_pointCurve.m_events, (Events{"rdown", "rup"}));
    EXPECT_EQ(m_draft.m_panelPoints.size(), 1u);
    EXPECT_EQ(m_doc.m_nPushes, 0);
}

TEST_F(ModifyTest, ShiftSwapsTheRunModeAndTheChoiceOutlivesAReset) {
    struct Case {
        int mode;
        int after;
        int cursor;
        int prefer;
    } cases[] = {{1, 2, kCursorModifyProportion, 0}, {2, 1, kCursorModifyParallel, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        m_modify.Reset();
        m_modify.m_nSegmentMode = c.mode;
        m_modify.OnShiftDown();
        // A held Shift repeats: the mode swaps once.
        m_modify.OnShiftDown();
        EXPECT_EQ(m_modify.m_nSegmentMode, c.after);
        EXPECT_EQ(m_draft.m_nCursor, c.cursor);
        m_modify.Reset();
        EXPECT_EQ(m_modify.m_bPreferParallel, c.prefer);
    }
    // Idle, the cursor is the adjust tool's.
    Move(m_modify, {30000, 30000});
    EXPECT_EQ(m_draft.m_nCursor, kCursorModify);
}

TEST_F(ModifyTest, ThePensRightClickOnALineLinksTheAdjustTool) {
    m_pen.Activate();
    RightClick(m_pen, {5000, 3000});
    ASSERT_EQ(m_pen.GetHelper(), &m_modify);
    EXPECT_EQ(m_modify.GetOwner(), &m_pen);
    ASSERT_EQ(m_modify.GetSubTool(), &m_pointCurve);
    EXPECT_EQ(m_pointCurve.m_events, (Events{"ldown", "move", "lup"}));
    EXPECT_EQ(m_pointCurve.m_PressPick.m_pElement, m_line);
    // The sub-tool's finish hands the pen back its gestures.
    m_pointCurve.Finish();
    EXPECT_EQ(m_pen.GetHelper(), nullptr);
    EXPECT_EQ(m_modify.GetOwner(), nullptr);

    // With no tool to take the line the pen is itself again.
    m_draft.m_classTools.clear();
    m_draft.m_nCursor = 0;
    RightClick(m_pen, {5000, 3000});
    EXPECT_EQ(m_pen.GetHelper(), nullptr);
    EXPECT_EQ(m_modify.GetOwner(), nullptr);
    EXPECT_EQ(m_draft.m_nCursor, 625);
    EXPECT_EQ(m_draft.m_prompts.back(), kNotAvailable);

    // An owned adjust tool's right press gives the pen back.
    m_draft.m_classTools = {{kModifyPointCurveClass, &m_pointCurve}};
    m_pointCurve.m_events.clear();
    RightClick(m_pen, {5000, 3000});
    ASSERT_EQ(m_pen.GetHelper(), &m_modify);
    m_pointCurve.m_nAcceptPress = 0;
    m_modify.OnRButtonDown(MK_RBUTTON, Px({30000, 30000}));
    EXPECT_EQ(m_pen.GetHelper(), nullptr);
    EXPECT_EQ(m_modify.GetSubTool(), nullptr);
    EXPECT_EQ(m_doc.m_nPushes, 0);
}

// ---- the point and line tool reached through the adjust tool.


TEST_F(ModifyPointTest, ANodeDraggedInTheBaseSizeCarriesEverySize) {
    const std::vector<BYTE> before = Bytes();
    // A click on the line between nodes hands it over; then the node is
    // pressed, carried and dropped.
    Click(m_modify, {5000, 3000});
    ASSERT_EQ(m_modify.GetSubTool(), &m_pointCurve);
    ASSERT_EQ(m_pointCurve.m_pElement, m_line);
    Move(m_modify, {5000, 1000});
    EXPECT_EQ(m_pointCurve.m_nState, CTModifyPointCurve::kOnNode);
    Click(m_modify, {5000, 1000});
    ASSERT_EQ(m_pointCurve.m_nState, CTModifyPointCurve::kDragging);
    Move(m_modify, {7000, 2000});
    // The line's length beside the cursor: 6082.8 + 3605.6 units.
    CCursorText length;
    length.SetLengthText("CL=", 9688, m_style->GetUnitsPerMM());
    ASSERT_EQ(m_pointCurve.m_PickState.m_CursorTexts.size(), 1u);
    EXPECT_EQ(m_pointCurve.m_PickState.m_CursorTexts[0].m_strText, length.m_strText);
    Click(m_modify, {7000, 2000});
    EXPECT_NE(m_pointCurve.m_nState, CTModifyPointCurve::kDragging);
    const std::vector<CPoint> expected = {{6900, 2000}, {7000, 2000}, {7100, 2000}};
    for (int s = 0; s < 3; ++s) EXPECT_EQ(NodePoints(m_line)[1]->GetPos(s), expected[s]) << "size " << s;
    CheckModelInEverySize();
    // One entry for the gesture, and it gives the bytes of before.
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    m_modify.Reset();
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(ModifyPointTest, EndingADragEarlyLeavesTheBytesAsBefore) {
    for (const EarlyEnd& c : EarlyEnds()) {
        SCOPED_TRACE(c.what);
        const std::vector<BYTE> before = Bytes();
        const std::size_t elements = StyleElements<CGDPPrimitive>().size();
        // A lone point picked up and carried, and a node inserted on the line and dragged.
        for (bool insert : {false, true}) {
            if (insert) {
                Click(m_modify, {3000, 1000});
                ASSERT_EQ(m_pointCurve.m_nState, CTModifyPointCurve::kOnLine);
            }
            Click(m_modify, insert ? CPoint(3000, 1000) : CPoint(9000, 1000));
            Move(m_modify, {12000, 8000});
            ASSERT_NE(m_pointCurve.m_nState, CTModifyPointCurve::kIdle);
            c.end();
            EXPECT_EQ(m_modify.GetSubTool(), nullptr);
            EXPECT_EQ(m_pointCurve.m_nState, CTModifyPointCurve::kIdle);
            EXPECT_EQ(m_pointCurve.m_pElement, nullptr);
            EXPECT_EQ(Bytes(), before);
            EXPECT_EQ(StyleElements<CGDPPrimitive>().size(), elements);
            EXPECT_TRUE(m_bytes.m_entries.empty());
        }
    }
}

TEST_F(ModifyPointTest, ALonePointSnapsToAnotherPointUnlessCtrlIsHeld) {
    struct Case {
        UINT flags;
        CPoint expected;
    } cases[] = {{0, {5000, 5000}}, {MK_CONTROL, {5050, 5030}}};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        m_bytes.m_entries.clear();
        const CPoint from(9000, 10000 + 3000 * i++);
        CGDPPoint* lone = Point(from);
        Click(m_modify, from);
        ASSERT_EQ(m_modify.GetSubTool(), &m_pointCurve);
        ASSERT_EQ(m_pointCurve.m_pElement, lone);
        // Within the pick radius (100) of the line's last node.
        Move(m_modify, {5050, 5030}, c.flags);
        EXPECT_EQ(lone->GetPos(1), c.expected);
        // The click drops it there and gives control back.
        Press(m_modify, {5050, 5030}, c.flags);
        EXPECT_EQ(m_modify.GetSubTool(), nullptr);
        EXPECT_EQ(lone->GetPos(1), c.expected);
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        m_modify.OnLButtonUp(c.flags, Px({5050, 5030}));
        m_modify.Reset();
    }
}

// A carried point snaps to the nodes the line's own point pick offers: a
// corner, or a curve node whose point is shown; a hidden curve node is passed
// over and the point stays under the cursor.
TEST_F(ModifyPointTest, ACarriedPointSnapsOnlyToTheNodesALineOffers) {
    const struct {
        const char* what;
        int type, visible;
        CPoint expected;
    } cases[] = {
        {"corner, hidden", NODE_CORNER, 0, {5000, 1000}},
        {"curve node, shown", NODE_CURVE, 1, {5000, 1000}},
        {"curve node, hidden", NODE_CURVE, 0, {5050, 1030}},
    };
    // The line's middle node.
    CGDCtrlPointList nodes;
    m_line->GetNodes(&nodes);
    CGDCtrlPoint* middle = nodes.GetAt(nodes.FindIndex(1));
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        middle->m_nType = c.type;
        middle->m_pPoint->SetVisible(c.visible);
        const CPoint from(9000, 10000 + 3000 * i++);
        CGDPPoint* lone = Point(from);
        Click(m_modify, from);
        ASSERT_EQ(m_pointCurve.m_pElement, lone);
        Move(m_modify, {5050, 1030});
        EXPECT_EQ(lone->GetPos(1), c.expected);
        Press(m_modify, {5050, 1030});
        m_modify.OnLButtonUp(0, Px({5050, 1030}));
        m_modify.Reset();
        // Dropped on the node, it would be the next case's snap.
        lone->SetVisible(0);
    }
}

TEST_F(ModifyPointTest, APressOnTheLineInsertsANodeThatIsDraggedAtOnce) {
    Click(m_modify, {3000, 1000});
    ASSERT_EQ(m_pointCurve.m_nState, CTModifyPointCurve::kOnLine);
    Click(m_modify, {3000, 1000});
    ASSERT_EQ(m_pointCurve.m_nState, CTModifyPointCurve::kDragging);
    ASSERT_EQ(NodePoints(m_line).size(), 4u);
    Move(m_modify, {3000, 0});
    Click(m_modify, {3000, 0});
    const std::vector<CPoint> base = Positions(m_line, 1);
    ASSERT_EQ(base.size(), 4u);
    EXPECT_EQ(base[1], CPoint(3000, 0));
    // The other sizes keep the offset the new point had there.
    EXPECT_EQ(NodePoints(m_line)[1]->GetPos(0).y, 0);
    EXPECT_EQ(NodePoints(m_line)[1]->GetPos(0).x, 2900);
    CheckModelInEverySize();
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
}

TEST_F(ModifyPointTest, ANodeOfAPieceLineDraggedInAnotherSizeBecomesGraded) {
    CGPattern* piece = Piece({{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}}, {40000, 0}, M_PI / 6);
    CGAssistantCurve* curve =
        AddPieceLine(piece, {{{1000, 3000}, {100, 0}}, {{4000, 3000}, {100, 0}}, {{7000, 3000}, {100, 0}}});
    CGDPLine* line = curve->GetLine();
    struct Case {
        int size;
        int graded;
    } cases[] = {{0, 1}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        ShowOnly(c.size);
        CGDCtrlPoint* node = line->FindNodeOfPoint(NodePoints(line)[1]);
        node->m_nGrading = 0;
        const int dx = 100 * (c.size - 1);
        Click(m_modify, PieceAt(piece, {2500 + dx, 3000}));
        ASSERT_EQ(m_modify.GetSubTool(), &m_pointCurve);
        ASSERT_EQ(m_pointCurve.m_pElement, line);
        Click(m_modify, PieceAt(piece, {4000 + dx, 3000}));
        ASSERT_EQ(m_pointCurve.m_nState, CTModifyPointCurve::kDragging);
        Move(m_modify, PieceAt(piece, {4000 + dx, 4000}), MK_CONTROL);
        Press(m_modify, PieceAt(piece, {4000 + dx, 4000}), MK_CONTROL);
        // Moved in the piece's own frame, turned with it.
        const CPoint at = NodePoints(line)[1]->GetPos(c.size);
        EXPECT_NEAR(at.x, 4000 + dx, 15);
        EXPECT_NEAR(at.y, 4000, 15);
        EXPECT_EQ(node->m_nGrading, c.graded);
        m_modify.Reset();
    }
    // The drag in size 0 moved that size alone; the base drag carried every size.
    EXPECT_NEAR(NodePoints(line)[1]->GetPos(2).y, 4000, 15);
    EXPECT_NEAR(NodePoints(line)[1]->GetPos(0).y, 5000, 30);
}
