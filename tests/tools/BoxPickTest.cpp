// The box pick over the drafting area and the pieces, and the searches tools
// call directly.
#include "ToolFixture.h"

#include "model/elements/GDPText.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GPatternText.h"

namespace {

class BoxPick : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        m_p = Point({1000, 1000});
        m_q = Point({3000, 1000});
        m_line = Line({m_p, m_q});
        m_far = Point({9000, 9000});
        // A square whose right edge moves 500 units per size step.
        m_piece = Piece({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}}, {-20000, -20000}, 0.0, 500);
    }
    int Drag(CPoint from, CPoint to) {
        m_tool.m_bBoxPick = 1;
        m_tool.m_ptBoxStart = from;
        return m_tool.OnMouseMove(0, to);
    }
    CTKSTool m_tool;
    CGDPPoint *m_p = nullptr, *m_q = nullptr, *m_far = nullptr;
    CGDPLine* m_line = nullptr;
    CGPattern* m_piece = nullptr;
};

TEST_F(BoxPick, DraftingElementsInOrAcrossTheBox) {
    // The box holds P and crosses the line; Q and the far point lie outside.
    EXPECT_EQ(Drag(Px({500, 500}), Px({1500, 1500})), 1);
    EXPECT_EQ(m_tool.m_BoxElements, (std::vector<CGDPPrimitive*>{m_p, m_line}));
    // Only lines.
    m_tool.m_PickState.m_nElementKinds = DP_LINE;
    Drag(Px({1500, 500}), Px({2500, 1500}));
    EXPECT_EQ(m_tool.m_BoxElements, (std::vector<CGDPPrimitive*>{m_line}));
    EXPECT_EQ(m_tool.m_ptBoxEnd, Px({2500, 1500}));
}

// A turned text is taken by its own outline: a box in a corner of its
// extent that the outline does not reach leaves it out.
TEST_F(BoxPick, ATurnedTextIsTakenByItsOutlineNotItsExtent) {
    auto* text = new CGDPText(m_style, 0, 1);
    LOGFONT font{};
    font.lfHeight = 400;
    font.lfEscapement = 450;
    text->SetTextAttributes(CPoint(20000, 20000), "xxxxxx", font);
    m_style->AddCtrlPoint(text);
    m_tool.m_PickState.m_nElementKinds = DP_TEXT;
    const CRect extent = text->GetBounds(1);
    CPointList corners;
    text->GetBoxCorners(&corners);
    // The extent's corner nearest (left, top) that no outline corner stands on.
    const CPoint corner(extent.left, extent.top);
    bool onCorner = false;
    for (POSITION pos = corners.GetHeadPosition(); pos;) onCorner = onCorner || corners.GetNext(pos) == corner;
    const CPoint at = onCorner ? CPoint(extent.right, extent.top) : corner;
    const int inward = at.x == extent.left ? 1 : -1;
    // A box across that corner of the extent.
    const CPoint a(at.x - inward * 50, at.y - 50), b(at.x + inward * 50, at.y + 50);
    ASSERT_FALSE(text->IsInside(b.x, b.y));
    Drag(Px(a), Px(b));
    EXPECT_TRUE(m_tool.m_BoxElements.empty());
    // Across a corner of the outline it is taken.
    const CPoint first = corners.GetHead();
    Drag(Px({first.x - 50, first.y - 50}), Px({first.x + 50, first.y + 50}));
    EXPECT_EQ(m_tool.m_BoxElements, (std::vector<CGDPPrimitive*>{text}));
}

// A piece text is taken by the outline of its box: a box over the end of its
// letters, far from the anchor, takes it; one beside the letters does not.
TEST_F(BoxPick, APieceTextIsTakenByItsOutline) {
    auto* anchor = new CGDPPoint(m_piece, 0, 0);
    for (int s = 0; s < 3; ++s) anchor->SetPos(s, 200, 1000);
    m_piece->AddCtrlPoint(anchor);
    LOGFONT font{};
    font.lfHeight = 300;
    auto* text = CGPatternText::CGPatternTextFromParams(m_piece, anchor, font, "FRONT PIECE");
    m_piece->AddPrimitive(text);
    m_piece->AddToSize(-1, text);
    CPoint c0, c1, c2, c3;
    text->GetTextCorners(1, &c0, &c1, &c2, &c3);
    ASSERT_GT(c2.x - c0.x, 1000);  // the width corner lies well right of the anchor
    m_tool.m_PickState.m_nKindMask = PICK_AREA_PIECES;
    m_tool.m_PickState.m_nPieceKinds = PK_TEXT;
    m_tool.m_PickState.m_nSizeFilter = 1;
    // Across the far end of the text, the anchor well outside the box.
    const CPoint end((c2.x + c3.x) / 2, (c2.y + c3.y) / 2);
    EXPECT_EQ(Drag(m_piece->PatternToScreen(end.x - 100, end.y - 100), m_piece->PatternToScreen(end.x + 100, end.y + 100)),
              1);
    EXPECT_EQ(m_tool.m_BoxPrimitives, std::vector<CGPPrimitive*>{text});
    EXPECT_EQ(m_tool.m_BoxPrimitiveSizes, std::vector<int>{1});
    // Beside the letters, past the far end.
    m_tool.m_BoxPrimitives.clear();
    m_tool.m_BoxPrimitiveSizes.clear();
    Drag(m_piece->PatternToScreen(end.x + 300, end.y - 100), m_piece->PatternToScreen(end.x + 500, end.y + 100));
    EXPECT_TRUE(m_tool.m_BoxPrimitives.empty());
}

TEST_F(BoxPick, BorderSegmentsOncePerSize) {
    m_tool.m_PickState.m_nKindMask = PICK_AREA_PIECES;
    m_tool.m_PickState.m_nDetailMask |= PD_SEGMENTS;
    // Across the top edge near its start: the same segment in all three sizes.
    const CPoint a = m_piece->PatternToScreen(100, -100), b = m_piece->PatternToScreen(300, 100);
    EXPECT_EQ(Drag(a, b), 1);
    ASSERT_EQ(m_tool.m_BoxSegments.size(), 3u);
    EXPECT_EQ(m_tool.m_BoxSegmentSizes, (std::vector<int>{0, 1, 2}));
    for (const CLineRef& ref : m_tool.m_BoxSegments) {
        EXPECT_EQ(ref.m_pCurve, m_piece->GetPrimitiveAt(0));
        EXPECT_EQ(ref.m_CtrlPoints.size(), 2u);
    }
    // The right edge of the largest size only.
    const CPoint c = m_piece->PatternToScreen(2400, 900), d = m_piece->PatternToScreen(2600, 1100);
    Drag(c, d);
    EXPECT_EQ(m_tool.m_BoxSegmentSizes, std::vector<int>{2});
}

TEST_F(BoxPick, PiecePointsNeedABox) {
    m_tool.m_ptBoxStart = m_tool.m_ptBoxEnd = m_piece->PatternToScreen(2000, 0);
    EXPECT_EQ(m_tool.BoxPickPiecePoints(-1), 0);
    m_tool.m_ptBoxEnd = m_piece->PatternToScreen(2100, 100);
    m_tool.m_ptBoxStart = m_piece->PatternToScreen(1900, -100);
    ASSERT_EQ(m_tool.BoxPickPiecePoints(-1), 1);
    // The base size's corner; the grown sizes' corners lie outside.
    ASSERT_EQ(m_tool.m_BoxPoints.size(), 1u);
    EXPECT_EQ(m_tool.m_BoxPoints[0].m_nSize, 1);
    EXPECT_NE(m_tool.m_BoxPoints[0].m_pCtrlPoint, nullptr);
    EXPECT_TRUE(m_tool.m_BoxPoints[0].IsGradePoint());
    m_tool.m_BoxPoints.clear();
    EXPECT_EQ(m_tool.BoxPickPiecePoints(0), 0);  // only non-grading points wanted
}

TEST_F(BoxPick, HiddenPiecesLeaveTheDraftingArea) {
    g_ShowPieces = 0;
    m_tool.m_PickState.m_nDetailMask |= PD_SEGMENTS;
    m_tool.m_PickState.m_nKindMask = PICK_AREA_PIECES;
    EXPECT_EQ(Drag(m_piece->PatternToScreen(-100, -100), m_piece->PatternToScreen(3000, 3000)), 0);
    EXPECT_TRUE(m_tool.m_BoxSegments.empty());
}

TEST_F(BoxPick, DirectSearches) {
    CGDPPoint* found = nullptr;
    double d = 0;
    ASSERT_EQ(m_tool.PickDraftNodeExcept(1010, 1000, 100, 1, m_line, nullptr, &found, &d), 1);
    EXPECT_EQ(found, m_p);  // the point itself, with its line passed over
    EXPECT_DOUBLE_EQ(d, 10.0);
    EXPECT_EQ(m_tool.PickDraftNodeExcept(1010, 1000, 100, 1, nullptr, m_p, &found, &d), 0);

    EXPECT_EQ(m_tool.FindPieceAt(m_piece->PatternToScreen(1000, 1000).x, m_piece->PatternToScreen(1000, 1000).y),
              m_piece);
    EXPECT_EQ(m_tool.FindPieceAt(0, 0), nullptr);

    CGPattern* piece = nullptr;
    CGPPrimitive* primitive = nullptr;
    const CPoint corner = m_piece->PatternToScreen(2000, 2000);
    ASSERT_EQ(m_tool.PickPieceCtrlPoint(corner.x + 2, corner.y, nullptr, nullptr, &piece, &primitive, &found, &d), 1);
    EXPECT_EQ(piece, m_piece);
    EXPECT_EQ(found->GetPos(1), CPoint(2000, 2000));

    const CPoint quad[4] = {m_piece->PatternToScreen(-100, 500), m_piece->PatternToScreen(100, 500),
                            m_piece->PatternToScreen(100, 600), m_piece->PatternToScreen(-100, 600)};
    std::vector<CGPattern*> crossing;
    m_tool.FindPiecesCrossingQuad(quad, &crossing);
    EXPECT_EQ(crossing, std::vector<CGPattern*>{m_piece});
}

}  // namespace

namespace {

// An assistant line from inside the square out across its top edge, with a
// notch where it meets the outline.
TEST_F(BoxPick, AssistantEndNotch) {
    auto* line = new CGDPLine(m_piece, 0, 1);
    CGDCtrlPointList nodes;
    for (CPoint p : {CPoint(1000, 1000), CPoint(1000, -500)}) {
        auto* point = new CGDPPoint(m_piece, 0, 0);
        point->SetPos(-1, p.x, p.y);
        m_piece->AddCtrlPoint(point);
        auto* n = new CGDCtrlPoint();
        n->m_pPoint = point;
        nodes.AddTail(n);
    }
    line->SetNodes(nodes);
    m_piece->AddCtrlPoint(line);
    auto* curve = new CGAssistantCurve(m_piece, line);
    m_piece->AddPrimitive(curve);
    m_piece->AddToSize(-1, curve);
    CAssistantNotchParams notch;
    notch.atEnd = 1;
    notch.type = NOTCH_I;
    notch.depth = 500;
    notch.width = 300;
    notch.output = 1;
    curve->SetNotchParams(notch);
    for (int s = 0; s < 3; ++s) curve->Rebuild(s);
    const CGNotchGeometry built = curve->GetEndNotchGeometry(1);
    ASSERT_FALSE(built.IsEmpty());

    CTKSTool::CNotchPick pick;
    const CPoint at = m_piece->PatternToScreen(built.m_Base.x, built.m_Base.y);
    ASSERT_EQ(m_tool.PickAssistantNotch(at.x + 2, at.y, &pick), 1);
    EXPECT_EQ(pick.m_pCurve, curve);
    EXPECT_EQ(pick.m_bAtStart, 0);
    EXPECT_EQ(pick.m_nSize, 1);
    EXPECT_EQ(pick.m_pPiece, m_piece);
    EXPECT_EQ(pick.m_Notch, built);
    CTKSTool::CNotchPick none;
    EXPECT_EQ(m_tool.PickAssistantNotch(0, 0, &none), 0);
}

}  // namespace
