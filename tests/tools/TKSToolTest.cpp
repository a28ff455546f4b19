// The tool base: reset and the owner and helper links, prompts, undo hooks,
// cursor texts, typed values turned into picks by Enter and clicks, and the
// point-entry dialogs' entry points.
#include "ToolFixture.h"

#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GGrainLine.h"
#include "settings/CustomBar.h"

#include <functional>

namespace {

// A tool that records what the base hands on, with the point-entry dialogs
// answered by the test.
class CScriptedTool : public CTKSTool {
public:
    int OnConfirm() override {
        ++m_nConfirms;
        return 1;
    }
    int OnLButtonDown(UINT flags, CPoint pt) override {
        ++m_nClicks;
        m_nLastClickResult = CTKSTool::OnLButtonDown(flags, pt);
        return m_nLastClickResult;
    }
    void Reset() override {
        ++m_nResets;
        CTKSTool::Reset();
    }
    int RunMoveAmountDialog() override {
        ++m_nMoveDialogs;
        if (m_onMoveDialog) m_onMoveDialog(*this);
        return m_nMoveAnswer;
    }
    int RunPointPositionDialog(CPositionAnswer* answer) override {
        ++m_nPositionDialogs;
        answer->m_nLength = 1234;
        answer->m_dRatio = 0.25;
        answer->m_bByLength = 0;
        return m_nPositionAnswer;
    }
    void LinkHelper(CTKSTool* helper) {
        SetHelper(helper);
        helper->SetOwner(this);
    }
    int m_nConfirms = 0, m_nClicks = 0, m_nLastClickResult = -1, m_nResets = 0;
    int m_nMoveDialogs = 0, m_nPositionDialogs = 0;
    int m_nMoveAnswer = 1, m_nPositionAnswer = 2;
    std::function<void(CScriptedTool&)> m_onMoveDialog;
};

class ToolBase : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        g_LengthUnit = 3;  // millimetres: 1 mm is 100 units
        m_a = Point({1000, 1000});
        m_b = Point({5000, 1000});
        m_line = Line({m_a, m_b});
    }
    void Move(CPoint model) {
        m_host.m_ptCursor = Px(model);
        m_tool.OnMouseMove(0, m_host.m_ptCursor);
    }
    void Type(const std::string& text) {
        for (char c : text) {
            if (c >= '0' && c <= '9') m_tool.OnDigitDown(c);
            else m_tool.OnCharDown(c);
        }
    }
    void Enter() {
        m_tool.OnEnterDown();
        m_tool.OnEnterUp();
    }
    const CPickInfo& Pick() const { return m_tool.m_PickState.m_Pick; }
    CScriptedTool m_tool;
    CGDPPoint *m_a = nullptr, *m_b = nullptr;
    CGDPLine* m_line = nullptr;
};

TEST_F(ToolBase, ResetClearsHighlightsAndResetsTheOwner) {
    CScriptedTool owner, helper;
    owner.LinkHelper(&helper);
    CGPattern* piece = Piece({{0, 0}, {100, 0}, {0, 100}});
    g_PatternSelection.SetSecondOnly(piece);
    g_PatternSelection.SetThirdOnly(piece);
    g_PatternSelection.SelectOnly(piece);
    helper.m_nStep = 3;
    helper.m_strTyped = "12";
    const int disengaged = m_host.m_nDisengaged;
    helper.Reset();
    EXPECT_TRUE(g_PatternSelection.GetSecond().empty());
    EXPECT_TRUE(g_PatternSelection.GetThird().empty());
    EXPECT_EQ(g_PatternSelection.GetSelected().size(), 1u);  // the selection itself stays
    EXPECT_EQ(helper.m_nStep, 0);
    EXPECT_TRUE(helper.m_strTyped.empty());
    EXPECT_EQ(owner.m_nResets, 1);
    EXPECT_EQ(helper.GetOwner(), nullptr);
    EXPECT_EQ(owner.GetHelper(), &helper);  // kept: the owner clears it itself
    EXPECT_GT(m_host.m_nDisengaged, disengaged);
}

TEST_F(ToolBase, OwnerResettingItsHelperFromItsOwnResetEnds) {
    // A pen resets its sub-tool from inside its own Reset; the sub-tool's
    // Reset resets its owner: neither may go round for ever.
    struct CPen : CScriptedTool {
        void Reset() override {
            CScriptedTool::Reset();
            if (GetHelper()) GetHelper()->Reset();
        }
    } pen;
    CScriptedTool sub;
    pen.LinkHelper(&sub);
    sub.Reset();
    EXPECT_EQ(pen.m_nResets, 1);
    EXPECT_EQ(sub.m_nResets, 2);
}

TEST_F(ToolBase, DeactivateAndFinishShowTheIdlePrompt) {
    CScriptedTool owner, helper;
    owner.LinkHelper(&helper);
    helper.Deactivate();
    EXPECT_EQ(owner.m_nResets, 1);
    ASSERT_FALSE(m_host.m_prompts.empty());
    EXPECT_EQ(m_host.m_prompts.back(), kIdlePromptId);

    owner.LinkHelper(&helper);
    helper.m_nStep = 2;
    helper.Finish();
    EXPECT_EQ(owner.m_nResets, 2);
    EXPECT_EQ(helper.m_nStep, 2);  // Finish does not reset the tool itself
    EXPECT_EQ(helper.GetOwner(), nullptr);
    EXPECT_EQ(m_host.m_prompts.back(), kIdlePromptId);

    helper.SetPrompt(1234);
    EXPECT_EQ(helper.m_PickState.m_nPromptId, 1234);
    EXPECT_EQ(m_host.m_prompts.back(), 1234u);
}

TEST_F(ToolBase, UndoHooksReachTheDocument) {
    EXPECT_EQ(m_tool.SaveUndo(), 1);
    m_tool.DropUndo();
    m_tool.DropRedo();
    EXPECT_EQ(m_tool.RollBack(), 1);
    EXPECT_EQ(m_doc.m_nPushes, 1);
    EXPECT_EQ(m_doc.m_nUndoDrops, 1);
    EXPECT_EQ(m_doc.m_nRedoDrops, 1);
    EXPECT_EQ(m_doc.m_nRollBacks, 1);
    SetToolDocument(nullptr);
    EXPECT_EQ(m_tool.SaveUndo(), 0);
    m_tool.DropUndo();
    EXPECT_EQ(m_doc.m_nUndoDrops, 1);
}

TEST_F(ToolBase, AddToAllSizesAddsToEverySize) {
    CGPattern* piece = Piece({{0, 0}, {100, 0}, {0, 100}});
    auto* grain = new CGGrainLine(piece);
    piece->AddPrimitive(grain);
    CTKSTool::AddToAllSizes(grain);
    for (int s = 0; s < 3; ++s) EXPECT_TRUE(piece->IsInSize(s, grain)) << s;
}

TEST_F(ToolBase, KeysBuildTheTypedText) {
    Type("1d2D");
    EXPECT_EQ(m_tool.m_strTyped, "12");
    m_tool.OnPlusDown();
    m_tool.OnMinusDown();
    Type(".5");
    EXPECT_EQ(m_tool.m_strTyped, "12+-.5");
    m_tool.OnBackspaceDown();
    EXPECT_EQ(m_tool.m_strTyped, "12+-.");
    EXPECT_EQ(m_tool.m_strTypedX, "12+-.");  // echoed into the horizontal offset
    EXPECT_EQ(m_tool.OnDigitUp('1'), 1);
    EXPECT_EQ(m_tool.OnCharUp('1'), 0);
    m_tool.m_bTypedInput = 0;
    EXPECT_EQ(m_tool.OnDigitDown('7'), 1);
    EXPECT_EQ(m_tool.m_strTyped, "12+-.");
}

TEST_F(ToolBase, EnterWithoutATypedValue) {
    // Over nothing Enter is a confirmation.
    Move({30000, 30000});
    ASSERT_EQ(Pick().m_nKind, PICK_FREE);
    EXPECT_EQ(m_tool.OnEnterDown(), 0);
    EXPECT_EQ(m_tool.m_nConfirms, 1);
    // Over a point on a line it does nothing.
    Move({2000, 1000});
    ASSERT_EQ(Pick().m_nKind, PICK_ON_LINE);
    EXPECT_EQ(m_tool.OnEnterDown(), 1);
    EXPECT_EQ(m_tool.m_nConfirms, 1);
    EXPECT_EQ(m_tool.m_nClicks, 0);
    // Over a design point it clicks there and asks for the offset.
    Move({1000, 1000});
    m_tool.m_nMoveAnswer = 2;
    Enter();
    EXPECT_EQ(m_tool.m_nClicks, 1);
    EXPECT_EQ(m_tool.m_nMoveDialogs, 1);
    EXPECT_EQ(m_tool.m_nLastClickResult, 0);  // cancelled
    EXPECT_EQ(Pick().m_nKind, PICK_POINT_OFFSET);
}

TEST_F(ToolBase, TypedOffsetXThenY) {
    Move({1000, 1000});
    Type("10");
    Enter();
    EXPECT_EQ(m_tool.m_strTypedX, "10");
    EXPECT_EQ(m_tool.m_bNextIsX, 0);
    EXPECT_EQ(m_tool.m_nClicks, 0);
    Type("-20");
    EXPECT_EQ(m_tool.m_strTypedY, "-20");
    ASSERT_EQ(m_tool.m_PickState.m_CursorTexts.size(), 2u);
    EXPECT_EQ(m_tool.m_PickState.m_CursorTexts[1].m_strText, " CY=-20");
    Enter();
    EXPECT_EQ(m_tool.m_nClicks, 1);
    EXPECT_EQ(m_tool.m_nLastClickResult, 1);
    EXPECT_EQ(Pick().m_nKind, PICK_POINT_OFFSET);
    EXPECT_EQ(Pick().m_ptRef, CPoint(1000, 1000));
    EXPECT_EQ(Pick().m_szOffset, CSize(1000, -2000));
    EXPECT_EQ(Pick().m_pt, CPoint(2000, -1000));
    EXPECT_TRUE(m_tool.m_strTypedX.empty());
    EXPECT_TRUE(m_tool.m_strTypedY.empty());
    EXPECT_EQ(m_tool.m_bNextIsX, 1);
    // A plain click over a point with offsets typed takes the point itself.
    Move({1000, 1000});
    Type("5");
    m_tool.OnLButtonDown(0, Px({1000, 1000}));
    EXPECT_EQ(Pick().m_nKind, PICK_POINT);
    EXPECT_EQ(Pick().m_pt, CPoint(1000, 1000));
}

TEST_F(ToolBase, TypedDistancesAlongALine) {
    struct Case {
        const char* name;
        CPoint cursor;
        std::string typed;
        CPoint expected;
    } cases[] = {
        {"from the start", {2000, 1000}, "5", {1500, 1000}},
        // The sign plays no part: the reference end gives the direction.
        {"minus from the end", {4800, 1000}, "-5", {4500, 1000}},
        {"from the end", {4200, 1000}, "10", {4000, 1000}},
        // Past the end of an open line the point goes on along its last segment.
        {"past the end", {1500, 1000}, "50", {6000, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Move(c.cursor);
        ASSERT_EQ(Pick().m_nKind, PICK_ON_LINE);
        Type(c.typed);
        Enter();
        EXPECT_EQ(m_tool.m_nLastClickResult, 1);
        EXPECT_EQ(Pick().m_pt, c.expected);
        EXPECT_TRUE(m_tool.m_strTyped.empty());
    }
    EXPECT_EQ(m_tool.m_nPositionDialogs, 0);
}

// A typed distance on a piece's assistant line walks it as the line is: an
// open line goes on beyond its end, a closed one wraps round over its
// closing stretch.
TEST_F(ToolBase, TypedDistancesAlongAPiecesLines) {
    CGPattern* piece = Piece({{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}}, {30000, 0});
    const auto assistant = [&](std::initializer_list<CPoint> at, bool closed) {
        auto* line = new CGDPLine(piece, 0, 1);
        CGDCtrlPointList nodes;
        for (CPoint p : at) {
            auto* point = new CGDPPoint(piece, 0, 0);
            point->SetPos(-1, p.x, p.y);
            piece->AddCtrlPoint(point);
            auto* node = new CGDCtrlPoint();
            node->m_pPoint = point;
            node->m_nType = NODE_CORNER;
            nodes.AddTail(node);
        }
        line->SetNodes(nodes);
        line->SetClosed(closed ? 1 : 0);
        piece->AddCtrlPoint(line);
        auto* curve = new CGAssistantCurve(piece, line);
        piece->AddPrimitive(curve);
        piece->AddToSize(-1, curve);
        for (int s = 0; s < 3; ++s) curve->Rebuild(s);
    };
    assistant({{1000, 1000}, {5000, 1000}}, false);
    assistant({{2000, 3000}, {6000, 3000}, {6000, 5000}}, true);
    const struct {
        const char* name;
        CPoint cursor;  // in the piece
        std::string typed;
        CPoint expected;
    } cases[] = {
        {"open line, within it", {1500, 1000}, "20", {3000, 1000}},
        {"open line, beyond its end", {1500, 1000}, "50", {6000, 1000}},
        // 40 mm along the first stretch, 20 mm up, then 10 mm back along the
        // closing stretch towards the start.
        {"closed line, round over its closing stretch", {2500, 3000}, "70", {5106, 4553}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Move(m_style->ScreenToModel(piece->PatternToScreen(c.cursor.x, c.cursor.y)));
        ASSERT_EQ(Pick().m_nKind, PICK_ON_LINE);
        ASSERT_EQ(Pick().m_pPiece, piece);
        Type(c.typed);
        Enter();
        EXPECT_EQ(m_tool.m_nLastClickResult, 1);
        EXPECT_NEAR(Pick().m_pt.x, c.expected.x, 2);
        EXPECT_NEAR(Pick().m_pt.y, c.expected.y, 2);
    }
}

TEST_F(ToolBase, ClickOnALineAsksForThePositionUnlessSnapped) {
    Move({2000, 1000});
    EXPECT_EQ(m_tool.OnLButtonDown(0, Px({2000, 1000})), 0);  // the dialog was cancelled
    EXPECT_EQ(m_tool.m_nPositionDialogs, 1);
    EXPECT_EQ(m_tool.m_bPosDlgOpen, 0);
    m_tool.m_nPositionAnswer = 1;
    EXPECT_EQ(m_tool.OnLButtonDown(0, Px({2000, 1000})), 1);
    EXPECT_EQ(Pick().m_nKind, PICK_ON_LINE_RATIO);
    EXPECT_DOUBLE_EQ(Pick().m_dRatio, 0.25);
    EXPECT_EQ(Pick().m_nDistance, 1234);

    RefLine(CGDPRefLine::REF_VERTICAL, {2000, 0});
    Move({2030, 1000});
    ASSERT_NE(Pick().m_pSnapLine1, nullptr);
    EXPECT_EQ(Pick().m_pt, CPoint(2000, 1000));
    EXPECT_EQ(m_tool.OnLButtonDown(0, Px({2030, 1000})), 1);
    EXPECT_EQ(m_tool.m_nPositionDialogs, 2);
}

TEST_F(ToolBase, MoveAmountDialogMovesThePickLive) {
    const double angle = 3.14159265358979 / 2;
    CGPattern* piece = Piece({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}}, {-20000, -20000}, angle);
    m_host.m_ptCursor = piece->PatternToScreen(2000, 0);
    m_tool.OnMouseMove(0, m_host.m_ptCursor);
    ASSERT_EQ(Pick().m_nKind, PICK_POINT);
    ASSERT_EQ(Pick().m_pPiece, piece);
    std::vector<CPoint> seen;
    m_tool.m_onMoveDialog = [&](CScriptedTool& tool) {
        // The dialog's values run along the view's axes; on a piece turned a
        // quarter the offset in the piece's frame is turned back.
        tool.MoveToPoint(100, 0);
        seen.push_back(tool.m_PickState.m_Pick.m_pt);
        EXPECT_EQ(tool.m_PickState.m_Pick.m_nKind, PICK_POINT_OFFSET);
    };
    Enter();
    EXPECT_EQ(m_tool.m_nLastClickResult, 1);
    ASSERT_EQ(seen.size(), 1u);
    const CPoint expected = CPoint(2000, 0) + piece->UnrotatePoint(100, 0);
    EXPECT_EQ(seen[0], expected);
    EXPECT_EQ(piece->PatternToScreen(expected.x, expected.y), piece->PatternToScreen(2000, 0) + CPoint(10, 0));
}

TEST_F(ToolBase, SwapReferenceEnd) {
    Move({2000, 1000});
    ASSERT_EQ(Pick().m_bFromStart, 1);
    m_tool.SwapReferenceEnd();
    EXPECT_EQ(Pick().m_bFromStart, 0);
    EXPECT_EQ(Pick().m_ptRef, CPoint(5000, 1000));
    m_tool.SwapReferenceEnd();
    EXPECT_EQ(Pick().m_ptRef, CPoint(1000, 1000));
    // Each swap repaints: the reference end is the tool's own graphics.
    EXPECT_GE(m_host.m_nToolGraphics, 2);
}

TEST_F(ToolBase, BoxAnchorLivesInTheInnermostHelper) {
    CScriptedTool owner, helper;
    owner.LinkHelper(&helper);
    owner.SetBoxAnchor(CPoint(3, 4), &owner);
    EXPECT_EQ(helper.GetBoxAnchor(&helper), CPoint(3, 4));
    EXPECT_EQ(owner.GetBoxAnchor(&owner), CPoint(3, 4));
    // The helper asking for itself stops the walk at the owner.
    owner.SetBoxAnchor(CPoint(5, 6), &helper);
    EXPECT_EQ(owner.GetBoxAnchor(&helper), CPoint(5, 6));
    EXPECT_EQ(helper.GetBoxAnchor(&helper), CPoint(3, 4));
    // Without a helper the tool keeps it.
    m_tool.SetBoxAnchor(CPoint(7, 8), &m_tool);
    EXPECT_EQ(m_tool.GetBoxAnchor(&m_tool), CPoint(7, 8));
}

// The right button shows the floating tool panel at the cursor, and nothing
// while the panel's command list is empty; it is handled either way.
TEST_F(ToolBase, RightButtonIsHandled) {
    const CArray<UINT> kept = g_CustomCommandLists[0];
    g_CustomCommandLists[0].RemoveAll();
    EXPECT_EQ(m_tool.OnRButtonDown(0, CPoint(1, 1)), 1);
    EXPECT_EQ(m_tool.OnRButtonDblClk(0, CPoint(1, 1)), 1);
    EXPECT_TRUE(m_host.m_panelPoints.empty());
    g_CustomCommandLists[0].Add(24221);
    EXPECT_EQ(m_tool.OnRButtonDown(0, CPoint(30, 40)), 1);
    EXPECT_EQ(m_tool.OnRButtonDblClk(0, CPoint(5, 6)), 1);
    EXPECT_EQ(m_host.m_panelPoints, (std::vector<CPoint>{CPoint(30, 40), CPoint(5, 6)}));
    g_CustomCommandLists[0] = kept;
}

}  // namespace
