// The V-dart tool on the tool harness (a three-size graded piece turned 30
// degrees, an assistant line from its border, a V-dart on its right side):
// what its hover shows, the hand-over of a left click to the piece variant
// and of a right click to the dart adjust tool (by class, "Not available yet"
// without them), the undo entries of an unfinished operation rolled back by
// a reset, and the copy of a line on new points.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "platform/RecordingDC.h"
#include "model/kinds/GPointMark.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GBorder.h"
#include "tooldialogs/LengthDlg.h"
#include "tooldialogs/VDartDlg.h"
#include "tools/darts/SmoothDartPleat.h"
#include "tools/adjust/ModifyDart.h"
#include "tools/darts/VDart.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vdart {

// The piece variant as a test stand-in: it takes the click when told to.
class CTestVDartPiece : public CTVDart {
public:
    int OnMouseMove(UINT, CPoint) override {
        ++m_nMoves;
        return m_bAccept;
    }
    int OnLButtonDown(UINT, CPoint) override { return ++m_nDowns; }
    int m_bAccept = 1, m_nMoves = 0, m_nDowns = 0;
};

class CTestModifyDart : public CTKSTool {
public:
    int OnRButtonDown(UINT, CPoint) override { return ++m_nRights + 10; }
    int m_nRights = 0;
};

class VDartTool : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        g_ShowPieces = 1;
        m_draft.m_tools[ID_TOOL_VDART] = &m_tool;
        m_draft.m_classTools[kVDartPieceClass] = &m_variant;
        m_draft.m_classTools[kModifyDartClass] = &m_adjust;
        const CGradedEdgePiece graded = AddGradedEdgePiece(m_style, CPoint(5000, 3000));
        m_piece = graded.m_pPiece;
        m_border = graded.m_pBorder;
        m_assist = AddPieceLine(m_piece, {{{10000, 20000}}, {{10000, 12000}, {0, 100}}});
        m_dart = VDartOnRightSide();
        m_tool.Activate();
    }
    CGVDart* VDartOnRightSide() {
        auto point = [&](CPoint at) {
            auto* p = new CGDPPoint(m_piece, 0, 0);
            p->SetPos(-1, at.x, at.y);
            m_piece->AddCtrlPoint(p);
            return p;
        };
        CGDPPoint* a = point({30000, 8000});
        CGDPPoint* b = point({30000, 12000});
        CGDPPoint* tip = point({22000, 10000});
        auto* line = new CGDPLine(m_piece, 0, 0);
        CGDCtrlPointList nodes;
        for (CGDPPoint* p : {a, tip}) {
            auto* node = new CGDCtrlPoint();
            node->m_pPoint = p;
            nodes.AddTail(node);
        }
        line->SetNodes(nodes);
        m_piece->AddCtrlPoint(line);
        auto* dart = new CGVDart(m_piece);
        dart->SetParams(CVDartParams{m_border, a, b, tip, line, 1500});
        m_piece->AddPrimitive(dart);
        m_piece->AddToSize(-1, dart);
        return dart;
    }
    CPoint At(CPoint piecePoint) const { return m_piece->PatternToScreen(piecePoint.x, piecePoint.y); }

    CTVDart m_tool;
    CTestVDartPiece m_variant;
    CTestModifyDart m_adjust;
    CGPattern* m_piece = nullptr;
    CGBorder* m_border = nullptr;
    CGAssistantCurve* m_assist = nullptr;
    CGVDart* m_dart = nullptr;
};

// The hover shows a border control point, a point on the border, the
// assistant line and the V-dart (each repainted as tool graphics only); a
// left click on any of the first three goes to the piece variant, which
// then gets every event; where the variant's pick finds nothing, nothing
// happens.
TEST_F(VDartTool, HoverShowsWhatTheVariantTakes) {
    struct Case {
        const char* what;
        CPoint at;
        int kind;
    };
    const Case cases[] = {
        {"border control point", {30000, 20000}, PICK_CTRL_POINT},
        {"point on the border", {30000, 16000}, PICK_ON_LINE},
        {"assistant line", {10000, 15000}, PICK_PIECE_ELEMENT},
        {"V-dart", {26000, 9000}, PICK_PIECE_ELEMENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_draft.m_nToolGraphics = m_draft.m_nInvalidated = 0;
        EXPECT_EQ(m_tool.OnMouseMove(0, At(c.at)), 1);
        const int kind = m_tool.m_PickState.m_Pick.m_nKind;
        EXPECT_TRUE(kind == c.kind || (c.kind == PICK_ON_LINE && kind == PICK_ON_LINE_RATIO)) << kind;
        EXPECT_EQ(m_draft.m_nCursor, kVDartCursor);
        EXPECT_GE(m_draft.m_nToolGraphics, 1);
        EXPECT_EQ(m_draft.m_nInvalidated, 0);
    }
    EXPECT_EQ(m_tool.m_PickState.m_Pick.m_pHost, m_dart);
    // A click the variant takes: it is engaged and gets what follows.
    EXPECT_EQ(m_tool.OnLButtonDown(MK_LBUTTON, At({10000, 15000})), 1);
    EXPECT_EQ(m_tool.Delegate(), &m_variant);
    EXPECT_EQ(m_variant.GetOwner(), &m_tool);
    EXPECT_EQ(m_variant.m_nDowns, 1);
    const int moves = m_variant.m_nMoves;
    m_tool.OnMouseMove(0, At({12000, 15000}));
    EXPECT_EQ(m_variant.m_nMoves, moves + 1);
    // Esc: the variant is reset and let go; the tool hovers again.
    m_tool.Cancel();
    EXPECT_EQ(m_tool.Delegate(), nullptr);
    EXPECT_EQ(m_variant.GetOwner(), nullptr);
    // A click the variant's own pick refuses changes nothing.
    m_variant.m_bAccept = 0;
    EXPECT_EQ(m_tool.OnLButtonDown(MK_LBUTTON, At({10000, 15000})), 0);
    EXPECT_EQ(m_tool.Delegate(), nullptr);
    EXPECT_EQ(m_variant.m_nDowns, 1);
}

// A right click on the V-dart or the assistant line goes to the dart adjust
// tool; without it the prompt says it is not available yet; a right click
// on nothing offers the tool panel as every tool does.
TEST_F(VDartTool, RightClickHandsWholeElementsToTheAdjustTool) {
    m_tool.OnMouseMove(0, At({26000, 9000}));
    EXPECT_EQ(m_tool.OnRButtonDown(MK_RBUTTON, At({26000, 9000})), 11);
    EXPECT_EQ(m_tool.Delegate(), &m_adjust);
    EXPECT_EQ(m_adjust.GetOwner(), &m_tool);
    m_tool.Reset();
    EXPECT_EQ(m_tool.Delegate(), nullptr);
    m_draft.m_classTools.erase(kModifyDartClass);
    m_draft.m_prompts.clear();
    m_tool.OnRButtonDown(MK_RBUTTON, At({10000, 15000}));
    EXPECT_EQ(m_tool.Delegate(), nullptr);
    EXPECT_NE(std::find(m_draft.m_prompts.begin(), m_draft.m_prompts.end(), kNotAvailable), m_draft.m_prompts.end());
    const std::size_t panels = m_draft.m_panelPoints.size();
    m_tool.OnRButtonDown(MK_RBUTTON, Px({-90000, -90000}));
    EXPECT_EQ(m_tool.Delegate(), nullptr);
    EXPECT_EQ(m_adjust.m_nRights, 1);
    EXPECT_GE(m_draft.m_panelPoints.size(), panels);
}

// With the dart adjust tool itself: a right click on the V-dart opens its
// dialog with the dart's width and length per size; OK with a new length
// in one size moves the apex there under one entry, and the V-dart tool is
// idle again.
TEST_F(VDartTool, RightClickEditsTheVDartWithTheDartAdjustTool) {
    CTModifyDart modify;
    m_draft.m_classTools[kModifyDartClass] = &modify;
    const std::vector<BYTE> before = Bytes();
    m_runner.ExpectDialog<CVDartDlg>(IDD_VDART, [](CVDartDlg& d) {
        EXPECT_EQ(*d.m_pWidths, std::vector<int>(3, 4000));
        EXPECT_EQ(*d.m_pDepths, std::vector<int>(3, 8000));
        EXPECT_EQ(d.m_bRaiseDisabled, 1);
        (*d.m_pDepths)[2] = 9000;
        d.EndDialog(IDOK);
    });
    m_tool.OnMouseMove(0, At({26000, 9000}));
    EXPECT_EQ(m_tool.OnRButtonDown(MK_RBUTTON, At({26000, 9000})), 1);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    CVDartParams params;
    m_dart->GetParams(&params);
    EXPECT_NEAR(params.apex->GetPos(2).x, 21000, 2);
    EXPECT_NEAR(params.apex->GetPos(1).x, 22000, 2);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    EXPECT_EQ(m_tool.Delegate(), nullptr);
    m_tool.Reset();
    EXPECT_EQ(m_bytes.m_entries.size(), 1u) << "the edit's entry is not the V-dart tool's to roll back";
}

// The undo entries of an unfinished operation are rolled back by a reset:
// the style is as before and no redo entry is left; the counter is 0 after.
TEST_F(VDartTool, ResetRollsBackTheUnfinishedOperation) {
    const std::vector<BYTE> before = Bytes();
    m_tool.SaveUndo();
    ++m_tool.m_nUndoCount;
    m_assist->GetLine()->GetNodeAt(m_assist->GetLine()->GetFirstNodePosition())->m_pPoint->SetPos(-1, 1, 1);
    m_tool.Cancel();
    EXPECT_EQ(m_tool.m_nUndoCount, 0);
    EXPECT_EQ(m_bytes.m_nRollBacks, 1);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_TRUE(Bytes() == before);
}

// A copy of a piece line stands on new points with the same positions in
// every size and the line's look; reversing runs its nodes the other way.
TEST_F(VDartTool, CopyLineAndReverseLineNodes) {
    CGDPLine* line = m_assist->GetLine();
    line->SetLineType(2);
    CGDPLine* copy = CTVDart::CopyLine(line);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetOwnerPattern(), m_piece);
    EXPECT_EQ(copy->GetLineType(), 2);
    EXPECT_EQ(copy->IsVisible(), line->IsVisible());
    const std::vector<CGDPPoint*> a = NodePoints(line), b = NodePoints(copy);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NE(a[i], b[i]);
        for (int s = 0; s < 3; ++s) EXPECT_EQ(a[i]->GetPos(s), b[i]->GetPos(s));
    }
    EXPECT_EQ(CTVDart::CopyLine(nullptr), nullptr);
    CTVDart::ReverseLineNodes(copy);
    EXPECT_EQ(NodePoints(copy), (std::vector<CGDPPoint*>{b[1], b[0]}));
    CheckModelInEverySize();
}

// The real piece variant on the same piece, with the smoothing tool.
class VDartOnPiece : public VDartTool {
protected:
    void SetUp() override {
        VDartTool::SetUp();
        m_draft.m_classTools[kVDartPieceClass] = &m_piecePart;
        m_draft.m_classTools[CTSmoothDartPleat::kClassName] = &m_smooth;
        m_draft.m_pCurrent = &m_tool;
    }
    void TearDown() override {
        m_tool.Reset();
        m_smooth.Reset();
        VDartTool::TearDown();
    }
    // The dialog answered with one width for every size (or one per size),
    // a leg mode and the raise.
    void AnswerWidth(int width, bool ok = true, int legMode = 0, std::vector<int> perSize = {}, int raise = 0) {
        m_runner.ExpectDialog<CVDartDlg>(IDD_VDART, [=](CVDartDlg& d, CScriptDialogSite&) {
            if (perSize.empty()) d.m_pWidths->assign(d.m_pWidths->size(), width);
            else *d.m_pWidths = perSize;
            d.FillGrid();
            d.m_nLegMode = legMode;
            d.m_bRaise = raise;
            if (ok) d.OnOK();
            else d.OnCancel();
        });
    }
    std::vector<CGVDart*> Darts() const {
        std::vector<CGVDart*> out;
        for (POSITION pos = m_piece->GetFirstPrimitivePosition(); pos;)
            if (auto* d = dynamic_cast<CGVDart*>(m_piece->GetNextPrimitive(pos))) out.push_back(d);
        return out;
    }
    CTVDart_P m_piecePart;
    CTSmoothDartPleat m_smooth;
};

// The 80 mm assistant line from the top edge answered with W 20 mm: in every
// size the legs run from the opening's ends to the line's far end (80.6 mm in
// the base size), the border has its opening points, the assistant line is
// gone, a point mark sits at the middle of the opening, and the smoothing
// tool takes over the dart, with its prompt. One undo entry.
TEST_F(VDartOnPiece, AlongAnAssistantLine) {
    AnswerWidth(2000);
    EXPECT_EQ(m_tool.OnLButtonDown(MK_LBUTTON, At({10000, 15000})), 1);
    EXPECT_TRUE(m_runner.Problems().empty());
    const std::vector<CGVDart*> darts = Darts();
    ASSERT_EQ(darts.size(), 2u);
    CGVDart* dart = darts.back();
    CVDartParams params;
    dart->GetParams(&params);
    const int base = 1;
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE("size " + std::to_string(s));
        const CPoint a = params.legStart->GetPos(s), b = params.legEnd->GetPos(s), tip = params.apex->GetPos(s);
        EXPECT_NEAR(PointDistance(a, b), 2000, 2);
        EXPECT_EQ(tip, CPoint(10000, 12000 + 100 * (s - 1)));
        if (s == base) {
            EXPECT_NEAR(PointDistance(a, tip), 8062, 2);
            EXPECT_EQ(a.y, 20000);
            EXPECT_EQ(b.y, 20000);
        }
    }
    int first = 0, second = 0;
    for (POSITION pos = m_border->GetFirstCtrlPointPosition(); pos;) {
        const CGPCtrlPoint* cp = m_border->GetNextCtrlPoint(pos);
        first += cp->m_nType == CPT_OPENING_FIRST && cp->m_pPoint == params.legStart;
        second += cp->m_nType == CPT_OPENING_SECOND && cp->m_pPoint == params.legEnd;
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(Primitives<CGAssistantCurve>(m_piece).size(), 0u);
    const std::vector<CGPointMark*> marks = Primitives<CGPointMark>(m_piece);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks.front()->GetPoint()->GetPos(base).y, 20000);
    EXPECT_EQ(m_draft.m_pCurrent, &m_smooth);
    EXPECT_EQ(m_tool.Delegate(), &m_smooth);
    EXPECT_EQ(m_smooth.GetOwner(), &m_tool);
    // The smoothing step says at once what it takes.
    ASSERT_FALSE(m_draft.m_prompts.empty());
    EXPECT_EQ(m_draft.m_prompts.back(), kPromptSmoothEdge);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    CheckModelInEverySize();
}

// Whatever stands on the picked line goes with it when the dart is made
// (here a second assistant curve on the same line); a line elsewhere stays.
TEST_F(VDartOnPiece, EverythingOnTheCentreLineGoes) {
    auto* twin = new CGAssistantCurve(m_piece, m_assist->GetLine());
    m_piece->AddPrimitive(twin);
    m_piece->AddToSize(-1, twin);
    for (int s = 0; s < 3; ++s) twin->Rebuild(s);
    CGAssistantCurve* elsewhere = AddPieceLine(m_piece, {{{20000, 6000}}, {{24000, 6000}}});
    AnswerWidth(2000);
    EXPECT_EQ(m_tool.OnLButtonDown(MK_LBUTTON, At({10000, 15000})), 1);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    ASSERT_EQ(Darts().size(), 2u);
    EXPECT_EQ(Primitives<CGAssistantCurve>(m_piece), std::vector<CGAssistantCurve*>{elsewhere});
    CheckModelInEverySize();
}

// A release ends a rubber band in every step, and leaves the step as it is.
TEST_F(VDartOnPiece, AReleaseEndsTheRubberBandInEveryStep) {
    m_piecePart.m_bBoxPick = 1;
    m_piecePart.OnLButtonUp(0, At({15000, 15000}));
    EXPECT_EQ(m_piecePart.m_bBoxPick, 0);
    EXPECT_EQ(m_piecePart.m_nStep, 0);
    ASSERT_EQ(m_tool.OnLButtonDown(MK_LBUTTON, At({0, 10000})), 1);
    ASSERT_EQ(m_piecePart.m_nStep, 1);
    m_piecePart.m_bBoxPick = 1;
    // On the dart point itself: no apex.
    EXPECT_EQ(m_tool.OnLButtonUp(0, At({0, 10000})), 0);
    EXPECT_EQ(m_piecePart.m_bBoxPick, 0);
    EXPECT_EQ(m_piecePart.m_nStep, 1);
}

// The raise lengthens the legs until the opening's middle lies a leg's length
// from the apex; the cut then takes each end back onto the border along the
// ray from the apex, so the raised opening is narrower by that turn in every
// size (the legs still meet the border there). Without it the opening stays
// 20 mm.
TEST_F(VDartOnPiece, TheRaiseNarrowsTheOpeningAlongTheRaysFromTheApex) {
    for (int raise : {0, 1}) {
        SCOPED_TRACE(raise);
        if (raise) {
            TearDown();
            SetUp();
        }
        AnswerWidth(2000, true, 0, {}, raise);
        m_tool.OnLButtonDown(MK_LBUTTON, At({10000, 15000}));
        ASSERT_EQ(m_runner.PendingScripts(), 0u);
        CVDartParams params;
        Darts().back()->GetParams(&params);
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(s);
            const CPoint a = params.legStart->GetPos(s), b = params.legEnd->GetPos(s), tip = params.apex->GetPos(s);
            EXPECT_EQ(a.y, 20000);
            EXPECT_EQ(b.y, 20000);
            // The raised end stood a leg's length above the apex's depth, 1000 beside the centre line.
            const double depth = 20000.0 - tip.y;
            const double half = raise ? 1000.0 * depth / std::hypot(1000.0, depth) : 1000.0;
            EXPECT_NEAR(a.x - tip.x, half, 1.0);
            EXPECT_NEAR(tip.x - b.x, half, 1.0);
        }
    }
}

// The line as the first leg, a line drawn towards the border (turned round
// first), a size entered as 0 (closed there), and a width the line's leg
// cannot span (nothing made).
TEST_F(VDartOnPiece, LegModesReversedLinesAndClosedSizes) {
    CGAssistantCurve* inward = AddPieceLine(m_piece, {{{20000, 12000}}, {{20000, 20000}}});
    (void)inward;
    AnswerWidth(0, true, 1, {2000, 0, 2000});
    EXPECT_EQ(m_tool.OnLButtonDown(MK_LBUTTON, At({20000, 15000})), 1);
    std::vector<CGVDart*> darts = Darts();
    ASSERT_EQ(darts.size(), 2u);
    CVDartParams params;
    darts.back()->GetParams(&params);
    EXPECT_EQ(params.apex->GetPos(0), CPoint(20000, 12000));
    // The leg on the line keeps its border end; the other lies the width
    // away on the circle about the apex and goes out onto the edge along the
    // ray from the apex (20.48 mm), in this size too.
    const CPoint a = params.legStart->GetPos(0), b = params.legEnd->GetPos(0);
    EXPECT_TRUE(a == CPoint(20000, 20000) || b == CPoint(20000, 20000));
    EXPECT_NEAR(PointDistance(a, b), 2048, 3);
    EXPECT_EQ(a.y, 20000);
    EXPECT_EQ(b.y, 20000);
    // Size 1 was entered as 0: its opening is shut at one point.
    EXPECT_EQ(params.legStart->GetPos(1), params.legEnd->GetPos(1));
    EXPECT_EQ(params.apex->GetPos(1), params.legStart->GetPos(1));
    // The smoothing's way out rolls its entry back: a new style, so the
    // click's view point is taken first.
    const CPoint click = At({10000, 15000});
    m_tool.Reset();
    m_smooth.Reset();
    const std::vector<BYTE> before = Bytes();
    AnswerWidth(20000, true, 1);
    m_tool.OnLButtonDown(MK_LBUTTON, click);
    EXPECT_TRUE(Bytes() == before);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
}

// Cancel in the dialog, or no width in any size: nothing is made and the
// style's bytes are as before with no redo entry (the rollback replaces the
// style, so the click's view point is taken first).
TEST_F(VDartOnPiece, CancelOrNoDartLeavesTheStyle) {
    const std::vector<BYTE> before = Bytes();
    const CPoint click = At({10000, 15000});
    AnswerWidth(2000, false);
    m_tool.OnLButtonDown(MK_LBUTTON, click);
    EXPECT_TRUE(Bytes() == before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(m_tool.Delegate(), nullptr);
    m_tool.Reset();
    AnswerWidth(0);
    m_tool.OnLButtonDown(MK_LBUTTON, click);
    EXPECT_TRUE(Bytes() == before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_TRUE(m_runner.Problems().empty());
}

// A line drawn towards the border whose end misses it by 0.3 mm in the
// other sizes: picked, it is snapped and turned round; Cancel leaves the
// style's bytes as they were, with no redo entry.
TEST_F(VDartOnPiece, CancelAfterAReversedAndSnappedLine) {
    AddPieceLine(m_piece, {{{20000, 12000}}, {{20000, 20000}, {0, 30}}});
    const CPoint click = At({20000, 15000});
    const std::vector<BYTE> before = Bytes();
    m_runner.ExpectDialog<CVDartDlg>(IDD_VDART, [](CVDartDlg& d, CScriptDialogSite&) {
        // The line was snapped and starts on the border now, in every size.
        ASSERT_NE(d.GetLine(), nullptr);
        const CGDPPoint* start = d.GetLine()->GetNodeAt(d.GetLine()->GetFirstNodePosition())->m_pPoint;
        for (int s = 0; s < 3; ++s) EXPECT_EQ(start->GetPos(s).y, 20000) << s;
        EXPECT_EQ(d.m_bDepthEditable, 0);
        d.OnCancel();
    });
    m_tool.OnLButtonDown(MK_LBUTTON, click);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_TRUE(Bytes() == before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(m_tool.Delegate(), nullptr);
}

// A point on the left edge, then Esc: the variant and the tool let go.
// Again, with the apex clicked beside the edge: the apex lies on the edge's
// normal, D is its distance, and the dart is built about that centre line.
TEST_F(VDartOnPiece, AtABorderPointWithAClickedApex) {
    EXPECT_EQ(m_tool.OnLButtonDown(MK_LBUTTON, At({0, 10000})), 1);
    EXPECT_EQ(m_tool.Delegate(), &m_piecePart);
    EXPECT_EQ(m_piecePart.m_nStep, 1);
    EXPECT_EQ(m_tool.CanUndoStep(), 1);
    m_tool.Cancel();
    EXPECT_EQ(m_tool.Delegate(), nullptr);
    EXPECT_EQ(m_piecePart.m_nStep, 0);
    EXPECT_EQ(m_tool.OnLButtonDown(MK_LBUTTON, At({0, 10000})), 1);
    m_runner.ExpectDialog<CVDartDlg>(IDD_VDART, [](CVDartDlg& d, CScriptDialogSite&) {
        EXPECT_EQ(d.m_bDepthEditable, 1);
        EXPECT_NEAR((*d.m_pDepths)[1], 8000, 60);
        d.m_pWidths->assign(d.m_pWidths->size(), 2000);
        d.FillGrid();
        d.OnOK();
    });
    m_tool.OnMouseMove(0, At({8000, 10300}));
    EXPECT_EQ(m_tool.OnLButtonDown(MK_LBUTTON, At({8000, 10300})), 1);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    const std::vector<CGVDart*> darts = Darts();
    ASSERT_EQ(darts.size(), 2u);
    CVDartParams params;
    darts.back()->GetParams(&params);
    const CPoint tip = params.apex->GetPos(1);
    EXPECT_NEAR(tip.y, 10000, 60);
    EXPECT_NEAR(tip.x, 8000, 60);
    EXPECT_EQ(params.legStart->GetPos(1).x, 0);
    EXPECT_NEAR(PointDistance(params.legStart->GetPos(1), params.legEnd->GetPos(1)), 2000, 2);
    EXPECT_EQ(m_draft.m_pCurrent, &m_smooth);
}

// Where on the border the dart sits and where its apex is, as typed: a
// click on the border line (away from its division points) asks for the position (Cancel there gives up); a
// distance typed and Enter put the dart point that far along the border;
// the apex is a point moved by an offset typed with Enter (X Enter, Y Enter).
TEST_F(VDartOnPiece, TheDartPointAndTheApexTakeTypedDistancesAndOffsets) {
    const std::vector<BYTE> before = Bytes();
    m_runner.ExpectDialog<CPointPositionDlg>(IDD_POINT_POSITION, [](CPointPositionDlg& d) { d.OnCancel(); });
    m_tool.OnMouseMove(0, At({0, 12700}));
    m_tool.OnLButtonDown(MK_LBUTTON, At({0, 12700}));
    m_tool.OnLButtonUp(0, At({0, 12700}));
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(m_piecePart.m_nStep, 0);
    // Typed keys replay the move at the cursor.
    m_draft.m_ptCursor = At({0, 12700});
    m_tool.OnMouseMove(0, At({0, 12700}));
    Type(m_tool, "40");
    m_tool.OnEnterDown();
    m_tool.OnEnterUp();
    EXPECT_TRUE(m_runner.Problems().empty());
    ASSERT_EQ(m_tool.Delegate(), &m_piecePart);
    ASSERT_EQ(m_piecePart.m_nStep, 1);
    const CPoint dart = m_piecePart.m_ptDart;
    EXPECT_EQ(dart.x, 0);
    EXPECT_TRUE(std::abs(dart.y - 4000) <= 1 || std::abs(dart.y - 16000) <= 1) << dart.y;
    // The assistant line's end point moved 10 mm to the right.
    const CPoint node(10000, 12000);
    // Typed across the screen: in the turned piece's own frame (taken now:
    // the roll-back at Cancel replaces the piece).
    const CPoint across = m_piece->UnrotatePoint(1000, 0);
    m_draft.m_ptCursor = At(node);
    m_tool.OnMouseMove(0, At(node));
    ASSERT_EQ(m_piecePart.m_PickState.m_Pick.m_nKind, PICK_POINT);
    CPoint apex;
    m_runner.ExpectDialog<CVDartDlg>(IDD_VDART, [&](CVDartDlg& d, CScriptDialogSite&) {
        apex = m_piecePart.m_ptApex;
        EXPECT_NEAR((*d.m_pDepths)[1], PointDistance(dart, apex), 2);
        d.OnCancel();
    });
    Type(m_tool, "10");
    m_tool.OnEnterDown();
    m_tool.OnEnterUp();
    Type(m_tool, "0");
    m_tool.OnEnterDown();
    m_tool.OnEnterUp();
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(apex, CPoint(node.x + across.x, node.y + across.y));
    EXPECT_TRUE(Bytes() == before);
}

// Two border control points, then a free apex: the dialog measures W
// between them (not editable, no raise), the points become the opening's,
// and the apex lies on the perpendicular through the middle of the opening.
TEST_F(VDartOnPiece, BetweenTwoControlPoints) {
    EXPECT_EQ(m_tool.OnLButtonDown(MK_LBUTTON, At({22000, 1500})), 1);
    m_tool.OnMouseMove(0, At({30000, 0}));
    m_tool.OnLButtonDown(MK_LBUTTON, At({30000, 0}));
    m_tool.OnLButtonUp(0, At({30000, 0}));
    EXPECT_EQ(m_piecePart.m_nStep, 2);
    m_runner.ExpectDialog<CVDartDlg>(IDD_VDART, [](CVDartDlg& d, CScriptDialogSite& site) {
        EXPECT_EQ(d.m_bWidthEditable, 0);
        EXPECT_EQ(d.m_bDepthEditable, 1);
        EXPECT_FALSE(site.Control(IDC_VDART_RAISE).enabled);
        EXPECT_NEAR((*d.m_pWidths)[1], 8140, 5);
        d.OnOK();
    });
    m_tool.OnMouseMove(0, At({26000, 9000}));
    EXPECT_EQ(m_tool.OnLButtonDown(MK_LBUTTON, At({26000, 9000})), 1);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    const std::vector<CGVDart*> darts = Darts();
    ASSERT_EQ(darts.size(), 2u);
    CVDartParams params;
    darts.back()->GetParams(&params);
    std::vector<CPoint> ends{params.legStart->GetPos(1), params.legEnd->GetPos(1)};
    std::sort(ends.begin(), ends.end(), [](CPoint a, CPoint b) { return a.x < b.x; });
    EXPECT_EQ(ends, (std::vector<CPoint>{{22000, 1500}, {30000, 0}}));
    int openings = 0;
    for (POSITION pos = m_border->GetFirstCtrlPointPosition(); pos;) {
        const CGPCtrlPoint* cp = m_border->GetNextCtrlPoint(pos);
        openings += (cp->m_pPoint == params.legStart && cp->m_nType == CPT_OPENING_FIRST) +
                    (cp->m_pPoint == params.legEnd && cp->m_nType == CPT_OPENING_SECOND);
    }
    EXPECT_EQ(openings, 2);
    // The apex on the perpendicular through the opening's middle.
    const CPoint m((22000 + 30000) / 2, (1500 + 0) / 2), tip = params.apex->GetPos(1);
    EXPECT_NEAR((tip.x - m.x) * 8000.0 + (tip.y - m.y) * -1500.0, 0.0, 8000.0 * 60);
    EXPECT_EQ(m_draft.m_pCurrent, &m_smooth);
}

// Leg mode 2 on a curved line: the line stays a leg with its border end and
// its bend, the other leg's end lies the width away and goes onto the edge.
TEST_F(VDartOnPiece, LegModeTwoOnACurvedLine) {
    AddPieceLine(m_piece, {{{15000, 20000}}, {{16000, 16000}, {0, 0}, NODE_CURVE}, {{15000, 12000}}});
    AnswerWidth(2000, true, 2);
    EXPECT_EQ(m_tool.OnLButtonDown(MK_LBUTTON, At({16000, 16000})), 1);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    const std::vector<CGVDart*> darts = Darts();
    ASSERT_EQ(darts.size(), 2u);
    CVDartParams params;
    darts.back()->GetParams(&params);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE("size " + std::to_string(s));
        const CPoint a = params.legStart->GetPos(s), b = params.legEnd->GetPos(s);
        EXPECT_TRUE(a == CPoint(15000, 20000) || b == CPoint(15000, 20000));
        // 20 mm away on the circle about the apex, then carried out along
        // the ray from the apex onto the edge: 20.48 mm.
        EXPECT_NEAR(PointDistance(a, b), 2048, 3);
        EXPECT_EQ(a.y, 20000);
        EXPECT_EQ(b.y, 20000);
        EXPECT_EQ(params.apex->GetPos(s), CPoint(15000, 12000));
    }
    // The dart's leg line keeps a bend: its middle node lies off its chord.
    ASSERT_EQ(params.dartLine->GetNodeCount(), 3);
    const std::vector<CPoint> nodes = Positions(params.dartLine, 1);
    CPointList chord{nodes.front(), nodes.back()};
    EXPECT_GT(DistanceToPolyline(nodes[1].x, nodes[1].y, chord), 500.0);
    CheckModelInEverySize();
}

// A press on a border point dragged to the apex and released there opens
// the dialog at once; the dart's apex is where the drag ended.
TEST_F(VDartOnPiece, PressDragAndReleaseAtTheApex) {
    m_runner.ExpectDialog<CVDartDlg>(IDD_VDART, [](CVDartDlg& d, CScriptDialogSite&) {
        EXPECT_NEAR((*d.m_pDepths)[1], 8000, 60);
        d.m_pWidths->assign(d.m_pWidths->size(), 2000);
        d.FillGrid();
        d.OnOK();
    });
    m_tool.OnMouseMove(0, At({0, 10000}));
    EXPECT_EQ(m_tool.OnLButtonDown(MK_LBUTTON, At({0, 10000})), 1);
    m_tool.OnMouseMove(MK_LBUTTON, At({4000, 10100}));
    m_tool.OnMouseMove(MK_LBUTTON, At({8000, 10300}));
    EXPECT_EQ(m_tool.OnLButtonUp(0, At({8000, 10300})), 1);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    const std::vector<CGVDart*> darts = Darts();
    ASSERT_EQ(darts.size(), 2u);
    CVDartParams params;
    darts.back()->GetParams(&params);
    EXPECT_NEAR(params.apex->GetPos(1).x, 8000, 60);
    EXPECT_NEAR(params.apex->GetPos(1).y, 10000, 60);
    EXPECT_EQ(m_draft.m_pCurrent, &m_smooth);
}

// A press on a border control point dragged to a second control point and
// released there goes to the direction step; dragged to the apex and
// released there it opens the dialog, the dart's apex where the drag ended.
TEST_F(VDartOnPiece, DragsFromAControlPoint) {
    auto drag = [&](CPoint to) {
        m_tool.OnMouseMove(0, At({22000, 1500}));
        EXPECT_EQ(m_tool.OnLButtonDown(MK_LBUTTON, At({22000, 1500})), 1);
        ASSERT_EQ(m_piecePart.m_nStep, 1);
        m_tool.OnMouseMove(MK_LBUTTON, At({(22000 + to.x) / 2, (1500 + to.y) / 2}));
        m_tool.OnMouseMove(MK_LBUTTON, At(to));
        EXPECT_EQ(m_tool.OnLButtonUp(0, At(to)), 1);
    };
    drag({30000, 0});
    EXPECT_EQ(m_piecePart.m_nStep, 2);
    m_tool.Cancel();
    EXPECT_TRUE(m_bytes.m_entries.empty());
    m_runner.ExpectDialog<CVDartDlg>(IDD_VDART, [](CVDartDlg& d, CScriptDialogSite&) {
        d.m_pWidths->assign(d.m_pWidths->size(), 2000);
        d.FillGrid();
        d.OnOK();
    });
    drag({22000, 9000});
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    const std::vector<CGVDart*> darts = Darts();
    ASSERT_EQ(darts.size(), 2u);
    CVDartParams params;
    darts.back()->GetParams(&params);
    // The apex goes onto the border's normal at the control point, as deep as the drag.
    EXPECT_NEAR(PointDistance(params.apex->GetPos(1), CPoint(22000, 1500)), 7500, 100);
    EXPECT_EQ(m_draft.m_pCurrent, &m_smooth);
}

// Esc after two control points (in the direction step): the variant and the
// tool let go, and the style is as before with no entry.
TEST_F(VDartOnPiece, EscInTheDirectionStep) {
    const std::vector<BYTE> before = Bytes();
    EXPECT_EQ(m_tool.OnLButtonDown(MK_LBUTTON, At({22000, 1500})), 1);
    m_tool.OnMouseMove(0, At({30000, 0}));
    m_tool.OnLButtonDown(MK_LBUTTON, At({30000, 0}));
    m_tool.OnLButtonUp(0, At({30000, 0}));
    ASSERT_EQ(m_piecePart.m_nStep, 2);
    m_tool.Cancel();
    EXPECT_EQ(m_tool.Delegate(), nullptr);
    EXPECT_EQ(m_piecePart.m_nStep, 0);
    EXPECT_TRUE(Bytes() == before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
}


// A V dart cut into the border gives it a new shape: the border's seam-line
// copy goes (it would run straight over the opening), and the piece is named
// to the program, which tells the user.
TEST_F(VDartOnPiece, ADartCutIntoTheBorderDropsTheSeamLineCopyAndSaysSo) {
    m_piece->m_strName = "Front";
    SeamLineCopy(m_piece, 1000);
    const CSeamLineDropWatch watch;
    AnswerWidth(2000);
    EXPECT_EQ(m_tool.OnLButtonDown(MK_LBUTTON, At({10000, 15000})), 1);
    EXPECT_TRUE(m_runner.Problems().empty());
    ASSERT_EQ(Darts().size(), 2u);
    EXPECT_EQ(m_border->GetSeamLinePartner(), nullptr);
    EXPECT_TRUE(Primitives<CGSeamLine>(m_piece).empty());
    ASSERT_FALSE(watch.Names().empty());
    for (const std::string& name : watch.Names()) EXPECT_EQ(name, "Front");
}

}  // namespace vdart

namespace vdart {

// The polylines of three points a drawing holds, in view pixels (a drawn
// polyline may end with its last pixel once more).
std::vector<std::vector<CPoint>> ThreePointLines(const CRecordingDC& dc) {
    std::vector<std::vector<CPoint>> out;
    for (const SDCCall& c : dc.GetCalls()) {
        if (c.kind != SDCCall::EKind::Polyline) continue;
        const std::vector<CPoint>& v = c.points;
        if (v.size() == 3 || (v.size() == 4 && std::abs(v[3].x - v[2].x) <= 1 && std::abs(v[3].y - v[2].y) <= 1))
            out.push_back({v[0], v[1], v[2]});
    }
    return out;
}

// While the dialog is open the V shows as it will be made: along an
// assistant line in leg mode 1 the line is the first leg and the other ends
// the width away on the circle about the apex; with a clicked apex the
// opening is the width across, the apex the depth from its middle.
TEST_F(VDartOnPiece, TheDialogsPreviewIsTheDartItWillMake) {
    const double scale = m_style->GetViewScale();
    const auto pixels = [&](int units) { return units / scale; };
    std::vector<std::vector<CPoint>> shown;
    const auto answer = [&](int legMode) {
        m_runner.ExpectDialog<CVDartDlg>(IDD_VDART, [&, legMode](CVDartDlg& d, CScriptDialogSite&) {
            d.m_pWidths->assign(d.m_pWidths->size(), 2000);
            d.FillGrid();
            d.m_nLegMode = legMode;
            CRecordingDC dc;
            m_tool.Draw(&dc);
            shown = ThreePointLines(dc);
            d.OnCancel();
        });
    };
    // The view points first: the dialog's Cancel rolls back to a new style.
    const CPoint onLine = At({10000, 15000}), dartPoint = At({0, 10000}), apex = At({8000, 10300});
    answer(1);
    m_tool.OnLButtonDown(MK_LBUTTON, onLine);
    ASSERT_EQ(m_runner.PendingScripts(), 0u);
    // The line from (10000, 20000) to its apex (10000, 12000), 80 mm.
    const bool alongLine = std::any_of(shown.begin(), shown.end(), [&](const std::vector<CPoint>& v) {
        return std::abs(PointDistance(v[0], v[2]) - pixels(2000)) <= 2 &&
               std::abs(PointDistance(v[1], v[2]) - PointDistance(v[1], v[0])) <= 2 &&
               std::abs(PointDistance(v[0], v[1]) - pixels(8000)) <= 2;
    });
    EXPECT_TRUE(alongLine);

    answer(0);
    EXPECT_EQ(m_tool.OnLButtonDown(MK_LBUTTON, dartPoint), 1);
    m_tool.OnMouseMove(0, apex);
    m_tool.OnLButtonDown(MK_LBUTTON, apex);
    ASSERT_EQ(m_runner.PendingScripts(), 0u);
    const bool clicked = std::any_of(shown.begin(), shown.end(), [&](const std::vector<CPoint>& v) {
        const CPoint mid((v[0].x + v[2].x) / 2, (v[0].y + v[2].y) / 2);
        return std::abs(PointDistance(v[0], v[2]) - pixels(2000)) <= 2 && PointDistance(mid, dartPoint) <= 2 &&
               std::abs(PointDistance(mid, v[1]) - pixels(8000)) <= pixels(70);
    });
    EXPECT_TRUE(clicked);
}

}  // namespace vdart
