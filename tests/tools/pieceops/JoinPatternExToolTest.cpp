// The extended join tool on two placed rectangles of three graded sizes: each
// way of naming the seams joins in one undo entry that gives the bytes of
// before; refused joins and the ways out leave bytes and undo list alone;
// Shift hands back to the plain join or toggles the join line in both tools.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "common/CornerPiece.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "model/pick/PatternSelection.h"
#include "settings/ViewSettings.h"
#include "tools/pieceops/JoinPattern.h"
#include "tools/pieceops/JoinPatternEx.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

class JoinPatternExTool : public DraftBytesTest {
public:  // the case tables drive the fixture
    void SetUp() override {
        DraftBytesTest::SetUp();
        g_ShowPieces = 1;
        m_draft.m_tools[ID_TOOL_JOIN_PATTERN] = &m_plain;
        m_draft.m_classTools[kJoinPatternExClass] = &m_tool;
        m_draft.m_pCurrent = &m_tool;
        m_tool.Activate();
        // B: 100 x 50 mm at the origin, its right side 5 mm further out a size.
        m_b = Rect({0, 0}, 10000, 5000, 500);
        // A: 60 x 50 mm, shown 50 mm to the right of B; its far side grows
        // 2 mm a size.
        m_a = Rect({-15000, 0}, 6000, 5000, 200);
    }
    void TearDown() override {
        m_draft.m_pCurrent = nullptr;
        DraftBytesTest::TearDown();
    }
    CGPattern* Rect(CPoint offset, int w, int h, int grow) { return AddPlacedRectPiece(m_style, offset, w, h, grow); }
    void Again() {
        TearDown();
        SetUp();
    }
    static CGPCurve* Border(CGPattern* piece) {
        CGPPrimitive* found = nullptr;
        piece->FindInSize(1, PK_BORDER, &found);
        return static_cast<CGPCurve*>(found);
    }
    void ClickOn(CGPattern* piece, CPoint at) {
        const CPoint px = piece->PatternToScreen(at.x, at.y);
        m_tool.OnMouseMove(0, px);
        m_tool.OnLButtonDown(MK_LBUTTON, px);
        m_tool.OnLButtonUp(0, px);
    }
    void Drag(CGPattern* from, CPoint at, CGPattern* to, CPoint end) {
        const CPoint a = from->PatternToScreen(at.x, at.y), b = to->PatternToScreen(end.x, end.y);
        m_tool.OnMouseMove(0, a);
        m_tool.OnLButtonDown(MK_LBUTTON, a);
        m_tool.OnMouseMove(MK_LBUTTON, b);
        m_tool.OnLButtonUp(0, b);
    }
    // One piece left, B, as wide as both in every size.
    void ExpectJoined() {
        ASSERT_EQ(m_style->GetPatternCount(), 1);
        CGPattern* b = m_style->GetPatternAt(0);
        for (int s = 0; s < 3; ++s) {
            CPointList outline;
            Border(b)->GetPolyline(s, &outline);
            const double width = 100.0 + 5.0 * (s - 1) + 60.0 + 2.0 * (s - 1);
            EXPECT_NEAR(std::fabs(PolygonSignedArea(outline)), width * 50.0 * 1e4, 0.005 * width * 50.0 * 1e4)
                << "size " << s;
        }
    }

    CTJoinPattern m_plain;
    CTJoinPatternEx m_tool;
    CGPattern* m_a = nullptr;
    CGPattern* m_b = nullptr;
};

TEST_F(JoinPatternExTool, EachWayOfNamingTheSeamsJoinsInOneEntry) {
    struct Case {
        const char* name;
        std::function<void(JoinPatternExTool&)> picks;
    };
    const Case cases[] = {
        {"one control point of each: the corner search gives the other ends",
         [](JoinPatternExTool& t) {
             t.ClickOn(t.m_a, {0, 0});
             t.ClickOn(t.m_b, {10000, 0});
         }},
        {"a press on A's point released on B's",
         [](JoinPatternExTool& t) { t.Drag(t.m_a, {0, 5000}, t.m_b, {10000, 5000}); }},
        {"two control points of each",
         [](JoinPatternExTool& t) {
             t.ClickOn(t.m_a, {0, 0});
             t.ClickOn(t.m_a, {0, 5000});
             t.ClickOn(t.m_a, {6000, 0});  // A again: not taken
             EXPECT_EQ(t.m_tool.m_Points.size(), 2u);
             t.ClickOn(t.m_b, {10000, 0});
             t.ClickOn(t.m_b, {10000, 5000});
         }},
        {"a segment of each, A clicked near its bottom end",
         [](JoinPatternExTool& t) {
             t.ClickOn(t.m_a, {0, 1000});
             t.ClickOn(t.m_a, {6000, 2500});  // a second segment of A is refused
             EXPECT_EQ(t.m_tool.m_Segments.size(), 1u);
             t.ClickOn(t.m_b, {10000, 2500});
         }},
        {"a segment of each, A clicked near its top end",
         [](JoinPatternExTool& t) {
             t.ClickOn(t.m_a, {0, 4000});
             t.ClickOn(t.m_b, {10000, 2500});
         }},
        {"a spot in each piece: the segments the line between them crosses",
         [](JoinPatternExTool& t) {
             t.ClickOn(t.m_a, {3000, 2500});
             t.ClickOn(t.m_a, {1000, 1000});  // a second spot on A is not taken
             EXPECT_EQ(t.m_tool.m_Pieces.size(), 1u);
             t.ClickOn(t.m_b, {5000, 2500});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Again();
        const std::vector<BYTE> before = Bytes();
        c.picks(*this);
        EXPECT_FALSE(m_tool.CanUndoStep());
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(m_bytes.m_entries.back(), before);
        ExpectJoined();
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
        m_tool.Reset();
    }
}

// The join's lines stand out one pixel wider than the pieces' own: a picked
// segment, the rubber band from a picked point, the line from a picked spot.
TEST_F(JoinPatternExTool, TheJoinsLinesAreOneWiderThanThePiecesLines) {
    const struct {
        const char* what;
        CPoint at;
    } cases[] = {{"a segment", {0, 1000}}, {"a control point", {0, 0}}, {"a spot inside", {3000, 2500}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Again();
        g_LineThickness = 1.0f;  // the fixture's set-up puts the settings back
        const int own = PieceLinePenWidth(m_a);
        ASSERT_GT(own, 0);
        ClickOn(m_a, c.at);
        ASSERT_TRUE(m_tool.CanUndoStep());
        m_tool.OnMouseMove(0, m_b->PatternToScreen(5000, 2500));
        const std::vector<int> drawn = PolylinePenWidths(m_tool);
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), own + 1), drawn.end());
        EXPECT_EQ(std::find(drawn.begin(), drawn.end(), own), drawn.end()) << "nothing at the normal width";
        m_tool.Cancel();
    }
}

TEST_F(JoinPatternExTool, ACurvedSeamGivesTheBentSideNewPointsInOneEntry) {
    // B's right edge bulges 15 mm out through an arc point: an arc about
    // (86.67, 25) of radius 28.33 mm. A, made as long as it, is bent round it;
    // its far side, 60 mm out and 2 mm further a size, becomes an arc of
    // 88.33 mm carried by new points. The corners are grading points.
    CGPCurve* borderB = Border(m_b);
    auto* middle = new CGDPPoint(m_b, 0, 1);
    for (int s = 0; s < 3; ++s) middle->SetPos(s, 11500 + 500 * (s - 1), 2500);
    m_b->AddCtrlPoint(middle);
    auto* arcPoint = new CGPCtrlPoint(borderB);
    arcPoint->m_nType = CPT_ARC;
    arcPoint->m_pPoint = middle;
    borderB->InsertCtrlPointAfter(borderB->FindCtrlPoint(borderB->GetCtrlPointByIndex(1)), arcPoint, 0);
    borderB->SetModified(-1);
    CPointList outlineB, arc;
    borderB->GetPolyline(1, &outlineB);
    ExtractClosedPartCCW(100, outlineB, 10000, 0, 10000, 5000, arc);
    const int length = static_cast<int>(std::lround(PolylineLength(arc)));
    CGPCurve* borderA = Border(m_a);
    for (int i : {2, 3})
        for (int s = 0; s < 3; ++s) {
            CGDPPoint* p = borderA->GetCtrlPointByIndex(i)->m_pPoint;
            p->SetPos(s, p->GetPos(s).x, length);
        }
    borderA->SetModified(-1);
    for (CGPCurve* border : {borderA, borderB})
        for (int i = 0; i < border->GetCtrlPointCount(); ++i)
            if (border->GetCtrlPointByIndex(i)->m_nType == CPT_CORNER) border->GetCtrlPointByIndex(i)->m_bGrading = 1;
    const std::vector<BYTE> before = Bytes();
    ClickOn(m_a, {0, 0});
    ClickOn(m_a, {0, length});
    ClickOn(m_b, {10000, 0});
    ClickOn(m_b, {10000, 5000});
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    ASSERT_EQ(m_style->GetPatternCount(), 1);
    CGPCurve* joined = Border(m_style->GetPatternAt(0));
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        const CPoint centre(8667 + 500 * (s - 1), 2500);
        const double expected = 8833.0 + 200.0 * (s - 1);
        int made = 0;
        for (int i = 0; i < joined->GetCtrlPointCount(); ++i) {
            const CGPCtrlPoint* c = joined->GetCtrlPointByIndex(i);
            double d = 0.0;
            PointDistanceEx(c->m_pPoint->GetPos(s), centre, d);
            if (d < expected - 2000.0 || c->m_pPoint->GetPos(s).x < centre.x) continue;  // B's own
            EXPECT_NEAR(d, expected, 50.0);
            if (!c->m_bGrading) ++made;
        }
        EXPECT_GE(made, 3);
    }
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

// After the join the merged border is up to date in every size: its joint
// corners, which have no grading of their own, follow the graded corners on
// either side of them (B's left ones, A's far ones) as any edit would make
// them, instead of keeping B's old right side growth.
TEST_F(JoinPatternExTool, TheJointCornersFollowTheGradedCornersInEverySize) {
    for (CGPCurve* border : {Border(m_a), Border(m_b)})
        for (int i = 0; i < border->GetCtrlPointCount(); ++i) border->GetCtrlPointByIndex(i)->m_bGrading = 0;
    // B's left corners and A's far ones carry the grading.
    for (int i : {0, 3}) Border(m_b)->GetCtrlPointByIndex(i)->m_bGrading = 1;
    for (int i : {1, 2}) Border(m_a)->GetCtrlPointByIndex(i)->m_bGrading = 1;
    const std::vector<BYTE> before = Bytes();
    ClickOn(m_a, {0, 0});
    ClickOn(m_a, {0, 5000});
    ClickOn(m_b, {10000, 0});
    ClickOn(m_b, {10000, 5000});
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    ASSERT_EQ(m_style->GetPatternCount(), 1);
    CGPCurve* joined = Border(m_style->GetPatternAt(0));
    auto at = [&](CPoint base) -> CGDPPoint* {
        for (int i = 0; i < joined->GetCtrlPointCount(); ++i)
            if (joined->GetCtrlPointByIndex(i)->m_pPoint->GetPos(1) == base) return joined->GetCtrlPointByIndex(i)->m_pPoint;
        return nullptr;
    };
    for (const int y : {0, 5000}) {
        SCOPED_TRACE(y);
        CGDPPoint* joint = at({10000, y});
        CGDPPoint* far = at({16000, y});
        ASSERT_NE(joint, nullptr);
        ASSERT_NE(far, nullptr);
        for (int s : {0, 2}) {
            SCOPED_TRACE(s);
            // Five eighths of the way from B's left corner, which stays at x 0.
            EXPECT_NEAR(joint->GetPos(s).x, far->GetPos(s).x * 10000.0 / 16000.0, 2.0);
            EXPECT_NEAR(joint->GetPos(s).y, y, 2.0);
            EXPECT_NE(far->GetPos(s).x, 16000);
        }
    }
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(JoinPatternExTool, RefusedJoinsAndWaysOutChangeNothing) {
    const std::vector<BYTE> before = Bytes();
    struct Case {
        const char* name;
        std::function<void(JoinPatternExTool&)> out;
    };
    const Case cases[] = {
        {"Esc", [](JoinPatternExTool& t) { t.m_tool.Cancel(); }},
        {"undo of the step", [](JoinPatternExTool& t) { EXPECT_EQ(t.m_tool.UndoStep(), 1); }},
        {"a tool switch", [](JoinPatternExTool& t) { t.m_tool.Deactivate(); }},
        {"a finish with one point of each piece missing", [](JoinPatternExTool& t) { t.m_tool.Finish(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClickOn(m_a, {0, 0});
        EXPECT_TRUE(m_tool.CanUndoStep());
        c.out(*this);
        EXPECT_FALSE(m_tool.CanUndoStep());
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(m_doc.m_nPushes + static_cast<int>(m_bytes.m_entries.size()), 0);
        m_tool.Activate();
    }
    // A lone segment pairs with itself: refused.
    ClickOn(m_a, {0, 2500});
    m_tool.Finish();
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    // A seam of 4 mm on A: refused before anything is laid on, no entry.
    CGPCtrlPoint* corner = Border(m_a)->GetCtrlPointByIndex(1);
    corner->m_pPoint->SetPos(-1, 400, 0);
    Border(m_a)->SetModified(-1);
    const std::vector<BYTE> shortSeam = Bytes();
    ClickOn(m_a, {0, 0});
    ClickOn(m_a, {400, 0});
    ClickOn(m_b, {10000, 0});
    ClickOn(m_b, {10000, 5000});
    EXPECT_FALSE(m_tool.CanUndoStep());
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(Bytes(), shortSeam);
    EXPECT_EQ(m_style->GetPatternCount(), 2);
}

TEST_F(JoinPatternExTool, ShiftHandsBackOrTogglesTheJoinLineInBothTools) {
    // Nothing picked: the plain join takes the command, and stays when reset.
    m_tool.OnShiftDown();
    EXPECT_EQ(m_draft.m_pCurrent, &m_plain);
    EXPECT_EQ(m_plain.m_bAlternateMode, 0);
    m_tool.OnShiftUp();
    m_plain.Reset();
    EXPECT_EQ(m_draft.m_pCurrent, &m_plain);
    // The plain join's Shift with nothing picked hands over to this tool.
    m_plain.OnShiftDown();
    m_plain.OnShiftUp();
    EXPECT_EQ(m_draft.m_pCurrent, &m_tool);
    EXPECT_EQ(m_plain.m_bAlternateMode, 1);
    EXPECT_EQ(m_draft.m_nCursor, kCursorJoinPatternEx);
    // After a pick: the join line flag in both tools and the cursor at once;
    // a held key repeats nothing.
    ClickOn(m_a, {0, 2500});
    EXPECT_EQ(m_tool.OnShiftDown(), 1);
    EXPECT_EQ(m_tool.OnShiftDown(), 0);
    EXPECT_EQ(m_tool.OnShiftUp(), 1);
    EXPECT_EQ(m_tool.OnShiftUp(), 0);
    EXPECT_EQ(m_tool.m_bKeepJoinLine, 1);
    EXPECT_EQ(m_plain.m_bKeepJoinLine, 1);
    EXPECT_EQ(m_draft.m_nCursor, kCursorJoinPatternExKeepLine);
    EXPECT_EQ(m_tool.m_Segments.size(), 1u);
    // The join keeps the former seam as an assistant line.
    ClickOn(m_b, {10000, 2500});
    ASSERT_EQ(m_style->GetPatternCount(), 1);
    EXPECT_EQ(Primitives<CGAssistantCurve>(m_style->GetPatternAt(0)).size(), 1u);
    EXPECT_EQ(m_tool.m_bKeepJoinLine, 1);
}

TEST_F(JoinPatternExTool, TheCrossedSegmentOrTheFirstWithItsHead) {
    const CDPoint left = m_b->PatternToScreenD(-2000, 2500), right = m_b->PatternToScreenD(5000, 2500);
    const CDPoint below = m_b->PatternToScreenD(12000, -1000), above = m_b->PatternToScreenD(12000, 6000);
    struct Case {
        const char* name;
        CDPoint from, to;
        CPoint head, tail, at;
    } cases[] = {
        {"across the left edge", left, right, {0, 5000}, {0, 0}, {0, 2500}},
        {"beside the piece: the first segment", below, above, {0, 0}, {10000, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLineRef got;
        CTJoinPatternEx::SegmentCrossedByLine(1, m_b, c.from, c.to, &got);
        ASSERT_EQ(got.m_CtrlPoints.size(), 2u);
        EXPECT_EQ(got.m_CtrlPoints.front()->m_pPoint->GetPos(1), c.head);
        EXPECT_EQ(got.m_CtrlPoints.back()->m_pPoint->GetPos(1), c.tail);
        ASSERT_EQ(got.m_Polyline.GetCount(), 1);
        EXPECT_EQ(got.m_Polyline.GetHead(), c.at);
    }
    CLineRef none;
    CTJoinPatternEx::SegmentCrossedByLine(1, m_b, left, left, &none);
    EXPECT_TRUE(none.m_CtrlPoints.empty());
}

TEST_F(JoinPatternExTool, HoversRepaintOnlyTheToolsGraphics) {
    const std::vector<BYTE> before = Bytes();
    ClickOn(m_a, {0, 0});
    for (CPoint at : {CPoint(10000, 0), CPoint(5000, 2500), CPoint(0, 5000)}) {
        m_draft.m_nInvalidated = m_draft.m_nToolGraphics = 0;
        m_tool.OnMouseMove(0, m_b->PatternToScreen(at.x, at.y));
        EXPECT_EQ(m_draft.m_nInvalidated, 0);
        EXPECT_GE(m_draft.m_nToolGraphics, 1);
    }
    EXPECT_EQ(Bytes(), before);
}

}  // namespace
