// The piece-to-assistant-lines tool on placed pieces of three graded sizes:
// clicks and drags on the source and the target, the copy keeping the
// source's look on screen (and turned onto a dragged direction), a half with
// a fold axis copied whole without leaving a temporary piece, elements kept
// in their sizes and shared points copied once, and the ways out.
#include "PieceBytesFixture.h"

#include "DrawnCalls.h"

#include "common/CornerPiece.h"

#include "geometry/GeomConst.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "model/edit/PatternGeometry.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GPointMark.h"
#include "model/pick/PatternSelection.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/MoveAmountDlg.h"
#include "tools/pieceops/PatternToAssistant.h"
#include "tools/pieceops/SymmetryPattern.h"

#include <cmath>
#include <cstdlib>

namespace {

class PatternToAssistantTool : public PieceBytesTest {
public:  // the case tables drive the fixture
    void SetUp() override {
        PieceBytesTest::SetUp();
        g_ShowPieces = 1;
        m_draft.m_tools[ID_TOOL_PATTERN_TO_ASSISTANT] = &m_tool;
        m_tool.Activate();
        // The source: 100 x 50 mm, its right side 5 mm further out a size,
        // turned 30 degrees; the target: 300 x 200 mm further right, unturned.
        m_source = AddPlacedRectPiece(m_style, {0, 0}, 10000, 5000, 500);
        m_source->SetPlacement(1, CPoint(0, 0), CPoint(0, 0), kPi / 6);
        m_target = AddPlacedRectPiece(m_style, {-30000, -5000}, 30000, 20000, 0);
    }
    void Again() {
        TearDown();
        SetUp();
    }
    CPoint Shown(CGPattern* piece, CPoint at) const { return piece->PatternToScreen(at.x, at.y); }
    // A press at one point of the piece and the release at another (the same
    // point for a click), in view pixels.
    void Gesture(CGPattern* piece, CPoint from, CPoint to) {
        const CPoint a = Shown(piece, from), b = Shown(piece, to);
        m_tool.OnMouseMove(0, a);
        m_tool.OnLButtonDown(MK_LBUTTON, a);
        m_tool.OnMouseMove(MK_LBUTTON, b);
        m_tool.OnLButtonUp(0, b);
    }
    std::vector<CGAssistantCurve*> Copies() const { return Primitives<CGAssistantCurve>(m_target); }
    static CPoint Work(const CGPattern* piece, CPoint p) { return PatternToWorkPoint(piece, p.x, p.y); }
    static int Apart(CPoint a, CPoint b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

    CTPatternToAssistant m_tool;
    CGPattern* m_source = nullptr;
    CGPattern* m_target = nullptr;
};

TEST_F(PatternToAssistantTool, ClicksLayTheSourcePointOnTheTargetPoint) {
    struct Case {
        const char* name;
        CPoint sourceFrom, sourceTo;  // a drag on the source when they differ
    };
    const Case cases[] = {
        {"click and click", {0, 0}, {0, 0}},
        {"drag on the source, click on the target", {0, 0}, {10000, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Again();
        const int base = m_style->GetBaseSizeIndex();
        const std::vector<CPoint> targetBorder = {BorderCorner(m_target, 0, base), BorderCorner(m_target, 2, base)};
        const std::vector<BYTE> before = Bytes();
        Gesture(m_source, c.sourceFrom, c.sourceTo);
        EXPECT_EQ(m_tool.m_nStep, 1);
        EXPECT_EQ(g_PatternSelection.GetSecond(), (std::vector<CGPattern*>{m_source}));
        const CPoint t(12000, 8000);
        Gesture(m_target, t, t);
        EXPECT_EQ(m_tool.m_nStep, 0);
        const std::vector<CGAssistantCurve*> copies = Copies();
        ASSERT_EQ(copies.size(), 1u);
        CGDPLine* line = copies[0]->GetLine();
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->IsClosed());
        ASSERT_EQ(NodePoints(line).size(), 4u);
        for (int s = 0; s < m_style->GetSizeCount(); ++s) {
            SCOPED_TRACE(s);
            EXPECT_TRUE(m_target->IsInSize(s, copies[0]));
            const std::vector<CPoint> nodes = Positions(line, s);
            // The first corner on the target point; every corner as it shows on
            // the source, seen from the first.
            EXPECT_LE(Apart(nodes[0], t), 1);
            for (int i = 0; i < 4; ++i) {
                const CSize src = Work(m_source, BorderCorner(m_source, i, s)) - Work(m_source, BorderCorner(m_source, 0, s));
                const CSize dst = Work(m_target, nodes[static_cast<std::size_t>(i)]) - Work(m_target, nodes[0]);
                EXPECT_LE(std::abs(src.cx - dst.cx) + std::abs(src.cy - dst.cy), 2) << i;
            }
        }
        // The target's own border is not touched.
        EXPECT_EQ(BorderCorner(m_target, 0, base), targetBorder[0]);
        EXPECT_EQ(BorderCorner(m_target, 2, base), targetBorder[1]);
        ExpectOneEntryOf(before);
    }
}

TEST_F(PatternToAssistantTool, DragsTurnTheSourceDirectionOntoTheTargets) {
    // The source's bottom edge dragged, then an upright drag on the target.
    Gesture(m_source, {0, 0}, {10000, 0});
    const CPoint t1(5000, 5000), t2(5000, 15000);
    Gesture(m_target, t1, t2);
    const std::vector<CGAssistantCurve*> copies = Copies();
    ASSERT_EQ(copies.size(), 1u);
    const int base = m_style->GetBaseSizeIndex();
    const std::vector<CPoint> nodes = Positions(copies[0]->GetLine(), base);
    EXPECT_LE(Apart(nodes[0], t1), 1);
    // The copied edge runs along the target drag in the work area, its length kept.
    const CPoint a = Work(m_target, nodes[0]), b = Work(m_target, nodes[1]);
    const CPoint c = Work(m_target, t1), d = Work(m_target, t2);
    EXPECT_NEAR(std::remainder(GetLineAngle(a, b) - GetLineAngle(c, d), 2 * kPi), 0.0, 1e-3);
    EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 10000.0, 2.0);
}

// A curve drawn with handles keeps its shape when a drag turns it: the
// handles turn with their nodes.
TEST_F(PatternToAssistantTool, ADraggedCopyTurnsTheHandlesToo) {
    auto point = [&](CPoint at) {
        auto* p = new CGDPPoint(m_source, 0, 0);
        p->SetPos(-1, at.x, at.y);
        m_source->AddCtrlPoint(p);
        return p;
    };
    auto* line = new CGDPLine(m_source, 0, 1);
    CGDCtrlPointList nodes;
    const CPoint at[] = {{2000, 1000}, {5000, 2000}, {8000, 1000}};
    for (int i = 0; i < 3; ++i) {
        auto* node = new CGDCtrlPoint();
        node->m_nType = i == 1 ? NODE_CURVE : NODE_CORNER;
        node->m_pPoint = point(at[i]);
        nodes.AddTail(node);
    }
    nodes.GetHead()->m_pStartTangent = point({3000, 3500});
    nodes.GetTail()->m_pEndTangent = point({7000, 3500});
    line->SetNodes(nodes);
    m_source->AddCtrlPoint(line);
    auto* curve = new CGAssistantCurve(m_source, line);
    m_source->AddPrimitive(curve);
    m_source->AddToSize(-1, curve);
    // The source's bottom edge dragged, then an upright drag on the target.
    Gesture(m_source, {0, 0}, {10000, 0});
    Gesture(m_target, {5000, 5000}, {5000, 15000});
    CGDPLine* copy = nullptr;
    for (CGAssistantCurve* c : Copies())
        if (!c->GetLine()->IsClosed()) copy = c->GetLine();
    ASSERT_NE(copy, nullptr);
    CGDCtrlPointList copied;
    copy->GetNodes(&copied);
    ASSERT_EQ(copied.GetCount(), 3);
    ASSERT_NE(copied.GetHead()->m_pStartTangent, nullptr);
    ASSERT_NE(copied.GetTail()->m_pEndTangent, nullptr);
    // Each handle stands where it stood from all three nodes.
    for (int s = 0; s < 3; ++s)
        for (const bool first : {true, false}) {
            const CGDPPoint* was = first ? nodes.GetHead()->m_pStartTangent : nodes.GetTail()->m_pEndTangent;
            const CGDPPoint* now = first ? copied.GetHead()->m_pStartTangent : copied.GetTail()->m_pEndTangent;
            POSITION p = nodes.GetHeadPosition(), q = copied.GetHeadPosition();
            while (p && q) {
                const double before = ExactDistance(was->GetPos(s), nodes.GetNext(p)->m_pPoint->GetPos(s));
                const double after = ExactDistance(now->GetPos(s), copied.GetNext(q)->m_pPoint->GetPos(s));
                EXPECT_NEAR(after, before, 2.0) << "size " << s << (first ? " first" : " last");
            }
        }
    CheckModelInEverySize();
}

TEST_F(PatternToAssistantTool, SizesAndSharedPointsCarryOver) {
    // An assistant line from corner 0 to corner 2 on the border's own points,
    // only in the two smaller sizes, and a point mark on corner 2.
    auto* line = new CGDPLine(m_source, 0, 1);
    CGDCtrlPointList nodes;
    for (int corner : {0, 2}) {
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = static_cast<CGPCurve*>(m_source->GetPrimitiveAt(0))->GetCtrlPointByIndex(corner)->m_pPoint;
        nodes.AddTail(node);
    }
    line->SetNodes(nodes);
    m_source->AddCtrlPoint(line);
    auto* curve = new CGAssistantCurve(m_source, line);
    m_source->AddPrimitive(curve);
    m_source->AddToSize(0, curve);
    m_source->AddToSize(1, curve);
    CGPointMark* mark = AddPieceMark(m_source, {0, 0});
    mark->SetPoint(NodePoints(line)[1]);
    Gesture(m_source, {5000, 2500}, {5000, 2500});
    Gesture(m_target, {15000, 10000}, {15000, 10000});
    const std::vector<CGAssistantCurve*> copies = Copies();
    ASSERT_EQ(copies.size(), 2u);
    CGAssistantCurve* border = copies[0]->GetLine()->IsClosed() ? copies[0] : copies[1];
    CGAssistantCurve* copied = border == copies[0] ? copies[1] : copies[0];
    for (int s = 0; s < 3; ++s) EXPECT_EQ(m_target->IsInSize(s, copied) != 0, s < 2) << s;
    // The copied line and mark stand on the copied border's points.
    const std::vector<CGDPPoint*> ring = NodePoints(border->GetLine()), ends = NodePoints(copied->GetLine());
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0], ring[0]);
    EXPECT_EQ(ends[1], ring[2]);
    const std::vector<CGPointMark*> marks = Primitives<CGPointMark>(m_target);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0]->GetPoint(), ring[2]);
    CheckModelInEverySize();
}

TEST_F(PatternToAssistantTool, AHalfWithAFoldIsCopiedWhole) {
    CGPattern* half = AddPlacedRectPiece(m_style, {0, 20000}, 8000, 4000, 0);
    auto* border = static_cast<CGPCurve*>(half->GetPrimitiveAt(0));
    ASSERT_EQ(ApplyPieceSymmetry(border->GetCtrlPointByIndex(1), border->GetCtrlPointByIndex(2), true, true, nullptr),
              ESymmetryResult::Done);
    ASSERT_TRUE(half->HasSymmetryAxis());
    const int pieces = m_style->GetPatternCount();
    const std::vector<BYTE> before = Bytes();
    Gesture(half, {0, 0}, {0, 0});
    Gesture(m_target, {2000, 2000}, {2000, 2000});
    EXPECT_EQ(m_style->GetPatternCount(), pieces);
    const std::vector<CGAssistantCurve*> copies = Copies();
    ASSERT_EQ(copies.size(), 1u);
    int left = INT_MAX, right = INT_MIN;
    for (CPoint p : Positions(copies[0]->GetLine(), m_style->GetBaseSizeIndex())) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    EXPECT_EQ(right - left, 16000);
    // The undo entry was taken before the temporary pieces: it gives the
    // style of before, and the source still is a half.
    ExpectOneEntryOf(before);
    EXPECT_TRUE(m_style->GetPatternAt(m_style->GetPatternCount() - 1)->HasSymmetryAxis());
}

// Enter on a target point with an offset typed copies at once onto the point
// that far from it; Enter without one asks in the move-amount dialog, whose
// Cancel copies nothing and leaves no entry.
TEST_F(PatternToAssistantTool, ATypedOffsetFromTheTargetPointCopiesThere) {
    for (bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "typed" : "dialog cancelled");
        Again();
        const std::vector<BYTE> before = Bytes();
        Gesture(m_source, {0, 0}, {0, 0});
        ASSERT_EQ(m_tool.m_nStep, 1);
        const CPoint corner = BorderCorner(m_target, 1, m_style->GetBaseSizeIndex());
        m_draft.m_ptCursor = Shown(m_target, corner);
        m_tool.OnMouseMove(0, m_draft.m_ptCursor);
        ASSERT_EQ(m_tool.m_PickState.m_Pick.m_nKind, PICK_POINT);
        if (typed) {
            Type(m_tool, "20");
            m_tool.OnEnterDown();
            m_tool.OnEnterUp();
            EXPECT_TRUE(Copies().empty()) << "the first Enter only takes the horizontal offset";
            Type(m_tool, "10");
        } else {
            m_runner.ExpectDialog<CMoveAmountDlg>(IDD_MOVE_AMOUNT, [](CMoveAmountDlg& dlg) { dlg.OnCancel(); });
        }
        m_tool.OnEnterDown();
        m_tool.OnEnterUp();
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        EXPECT_EQ(m_tool.m_nStep, 0);
        if (!typed) {
            EXPECT_TRUE(Copies().empty());
            ExpectUntouched(before);
            continue;
        }
        const std::vector<CGAssistantCurve*> copies = Copies();
        ASSERT_EQ(copies.size(), 1u);
        // 20 mm along x and 10 mm along y from the corner, in every size.
        for (int s = 0; s < m_style->GetSizeCount(); ++s)
            EXPECT_LE(Apart(Positions(copies[0]->GetLine(), s)[0], corner + CSize(2000, 1000)), 1) << s;
        ExpectOneEntryOf(before);
    }
}

TEST_F(PatternToAssistantTool, WaysOutAndTheSourceAsTargetChangeNothing) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        Again();
        const std::vector<BYTE> before = Bytes();
        Gesture(m_source, {0, 0}, {0, 0});
        ASSERT_EQ(m_tool.m_nStep, 1);
        if (way == 0) {
            m_tool.Cancel();
        } else if (way == 1) {
            EXPECT_EQ(m_tool.UndoStep(), 1);
        } else {
            // A target click on the source itself is nothing.
            Gesture(m_source, {5000, 2500}, {5000, 2500});
            EXPECT_EQ(m_tool.m_nStep, 1);
            m_tool.Cancel();
        }
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_TRUE(Copies().empty());
        ExpectUntouched(before);
    }
}

// While the button is held the line from the press to the cursor stands out
// one pixel wider than the tool's other lines, on the source and on the
// target.
TEST_F(PatternToAssistantTool, TheDragLineIsOneWiderThanTheToolsLines) {
    g_LineThickness = 1.0f;
    const struct {
        const char* what;
        bool onTarget;
    } cases[] = {{"source", false}, {"target", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGPattern* piece = c.onTarget ? m_target : m_source;
        if (c.onTarget) Gesture(m_source, {0, 0}, {10000, 0});
        ASSERT_EQ(m_tool.m_nStep, c.onTarget ? 1 : 0);
        const CPoint a = Shown(piece, {0, 0}), b = Shown(piece, {6000, 0});
        m_tool.OnMouseMove(0, a);
        m_tool.OnLButtonDown(MK_LBUTTON, a);
        m_tool.OnMouseMove(MK_LBUTTON, b);
        const std::vector<int> widths = PolylinePenWidths(m_tool);
        ASSERT_FALSE(widths.empty());
        EXPECT_EQ(widths.back(), 3);
        m_tool.OnLButtonUp(0, b);
        m_tool.Cancel();
    }
}

}  // namespace
