// The eraser: a click, a box (points still used outside it stay, hidden), an
// assistant curve in one size or all, an end notch, a seam stretch, and a box
// whose first deletion takes a later item with it.
#include "DraftFixture.h"

#include "model/kinds/GNotchBase.h"
#include "model/piece/GBorder.h"
#include "model/piece/GSeamAllowance.h"

namespace {

class EraserTest : public DraftTest {
protected:
    // A closed two-node line of the piece wrapped in an assistant curve in every size.
    CGAssistantCurve* Curve(CGPattern* piece, CPoint a, CPoint b) {
        auto* line = new CGDPLine(piece, 0, 0);
        CGDCtrlPointList nodes;
        for (CPoint p : {a, b}) {
            auto* point = new CGDPPoint(piece, 0, 0);
            point->SetPos(-1, p.x, p.y);
            piece->AddCtrlPoint(point);
            auto* n = new CGDCtrlPoint();
            n->m_pPoint = point;
            nodes.AddTail(n);
        }
        line->SetNodes(nodes);
        piece->AddCtrlPoint(line);
        auto* curve = new CGAssistantCurve(piece, line);
        piece->AddPrimitive(curve);
        piece->AddToSize(-1, curve);
        for (int s = 0; s < 3; ++s) curve->Rebuild(s);
        return curve;
    }
    CGPattern* Square() { return Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}}); }
};

TEST_F(EraserTest, AClickErasesTheElementUnderIt) {
    CGDPLine* line = Line({Point({0, 0}), Point({10000, 0})});
    Click(m_eraser, {5000, 0});
    EXPECT_TRUE(StyleElements<CGDPLine>().empty());
    // Its points were not pointed at: they stay.
    EXPECT_EQ(StyleElements<CGDPPoint>().size(), 2u);
    EXPECT_EQ(m_doc.m_nPushes, 1);
    EXPECT_EQ(m_draft.m_nCursor, 588);
    (void)line;
    // A press and release on empty space only resets.
    Click(m_eraser, {50000, 50000});
    EXPECT_EQ(m_eraser.m_nStep, 0);
    EXPECT_EQ(m_doc.m_nPushes, 1);
}

TEST_F(EraserTest, ABoxKeepsAPointStillUsedOutsideItHidden) {
    CGDPPoint* shared = Point({10000, 0});
    Line({Point({0, 0}), shared});
    // A hidden line no box catches still uses the shared point.
    CGDPLine* outside = Line({shared, Point({30000, 0})});
    outside->SetVisible(0);
    CGDPPoint* loose = Point({5000, 3000});
    DragPx(m_eraser, Px({-1000, -1000}), Px({11000, 4000}));
    EXPECT_EQ(m_doc.m_nPushes, 1);
    std::vector<CGDPLine*> lines = StyleElements<CGDPLine>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], outside);
    std::vector<CGDPPoint*> points = StyleElements<CGDPPoint>();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], shared);
    EXPECT_EQ(shared->IsVisible(), 0);
    EXPECT_EQ(std::count(points.begin(), points.end(), loose), 0);
}

// The box being drawn is a thin rubber band, one pixel wide whatever the
// screen line width setting, while what it catches is lit at the tools' width.
TEST_F(EraserTest, TheBoxOutlineIsOnePixelWide) {
    Line({Point({0, 0}), Point({10000, 0})});
    g_LineThickness = 1.0f;  // the fixture's set-up puts the settings back
    const CPoint from = Px({-1000, -1000}), to = Px({11000, 4000});
    m_eraser.OnMouseMove(0, from);
    m_eraser.OnLButtonDown(MK_LBUTTON, from);
    m_eraser.OnMouseMove(MK_LBUTTON, to);
    ASSERT_EQ(m_eraser.m_nStep, 1);
    CRecordingDC dc;
    m_eraser.Draw(&dc);
    const std::vector<SDCCall>& calls = dc.GetCalls();
    int outlines = 0;
    int pen = -1;
    for (const SDCCall& c : calls) {
        if (c.kind == SDCCall::EKind::SelectPen) pen = c.width;
        if (c.kind == SDCCall::EKind::Polyline && c.points.size() >= 5 && c.points[4] == c.points[0] &&
            c.points[0] == CPoint(std::min(from.x, to.x), std::min(from.y, to.y))) {
            ++outlines;
            EXPECT_EQ(pen, 1);
        }
    }
    EXPECT_EQ(outlines, 1);
    m_eraser.OnLButtonUp(0, to);
}

TEST_F(EraserTest, AnAssistantCurveGoesFromOneSizeWhileOneSizeIsMatched) {
    CGPattern* piece = Square();
    for (int matchOne : {1, 0}) {
        SCOPED_TRACE(matchOne);
        g_MatchOneSize = matchOne;
        CGAssistantCurve* curve = Curve(piece, {5000, 5000}, {15000, 5000});
        const CPoint at = piece->PatternToScreen(10000, 5000);
        m_eraser.OnMouseMove(0, at);
        ASSERT_EQ(m_eraser.m_PickState.m_Pick.m_nKind, PICK_PIECE_ELEMENT);
        const int size = m_eraser.m_PickState.m_Pick.m_nSize;
        m_eraser.OnLButtonDown(MK_LBUTTON, at);
        m_eraser.OnLButtonUp(0, at);
        if (matchOne) {
            ASSERT_TRUE(piece->FindPrimitive(curve));
            for (int s = 0; s < 3; ++s) EXPECT_EQ(piece->IsInSize(s, curve) != 0, s != size) << s;
            piece->DeletePrimitive(-1, curve);
        } else {
            EXPECT_FALSE(piece->FindPrimitive(curve));
        }
    }
    EXPECT_EQ(m_doc.m_nPushes, 2);
}

TEST_F(EraserTest, AClickOnAnEndNotchRemovesTheNotchAndKeepsTheCurve) {
    CGPattern* piece = Square();
    CGAssistantCurve* curve = Curve(piece, {10000, 5000}, {10000, -500});
    CAssistantNotchParams notch;
    notch.atEnd = 1;
    notch.type = NOTCH_T;
    notch.depth = 500;
    notch.width = 800;
    curve->SetNotchParams(notch);
    for (int s = 0; s < 3; ++s) curve->Rebuild(s);
    const CGNotchGeometry built = curve->GetEndNotchGeometry(1);
    ASSERT_FALSE(built.IsEmpty());
    // The end of the T's bar, away from the curve itself.
    const CPoint bar = built.m_TipPlus;
    Click(m_eraser, bar);
    EXPECT_TRUE(piece->FindPrimitive(curve));
    EXPECT_EQ(curve->GetNotchParams().atEnd, 0);
    EXPECT_EQ(m_doc.m_nPushes, 1);
}

TEST_F(EraserTest, ASeamStretchLosesItsAllowanceOnBothEnds) {
    CGPattern* piece = Square();
    auto* border = static_cast<CGPCurve*>(piece->GetHeadInSize(1));
    std::vector<CGPCtrlPoint*> corners;
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) corners.push_back(border->GetNextCtrlPoint(pos));
    ASSERT_EQ(corners.size(), 4u);
    // The first corner's record has nothing on its other side; the second keeps its next stretch.
    corners[0]->m_pSeam = new CGSeamAllowance(corners[0], 0, 1000, 1, 0, nullptr);
    corners[1]->m_pSeam = new CGSeamAllowance(corners[1], 1000, 1000, 1, 0, nullptr);
    corners[2]->m_pSeam = new CGSeamAllowance(corners[2], 1000, 1000, 1, 0, nullptr);
    border->SetModified(-1);
    CPointList seam;
    border->GetSeamPolyline(1, &seam);
    ASSERT_GT(seam.GetCount(), 2);
    // The cut line of the first edge lies 10 mm off it, on the side the allowance runs.
    CPoint onCut(10000, -1000);
    for (const CPoint& p : seam)
        if (p.y == 1000) onCut = CPoint(10000, 1000);
    Click(m_eraser, onCut);
    EXPECT_EQ(m_doc.m_nPushes, 1);
    EXPECT_EQ(corners[0]->m_pSeam, nullptr);
    ASSERT_NE(corners[1]->m_pSeam, nullptr);
    EXPECT_EQ(corners[1]->m_pSeam->m_nWidthBefore, 0);
    EXPECT_EQ(corners[1]->m_pSeam->m_nWidthAfter, 1000);
    ASSERT_NE(corners[2]->m_pSeam, nullptr);
    EXPECT_EQ(corners[2]->m_pSeam->m_nWidthBefore, 1000);
}

TEST_F(EraserTest, ABoxWhoseFirstDeletionTakesALaterItem) {
    CGPattern* piece = Square();
    // An inner border with a notch on it: deleting the border takes the notch along.
    auto* inner = new CGInnerBorder(piece);
    piece->AddPrimitive(inner);
    piece->AddToSize(-1, inner);
    for (CPoint c : {CPoint(5000, 5000), CPoint(15000, 5000), CPoint(15000, 15000), CPoint(5000, 15000)}) {
        auto* cp = new CGPCtrlPoint(inner);
        cp->m_nType = CPT_CORNER;
        auto* p = new CGDPPoint(piece, 0, 0);
        p->SetPos(-1, c.x, c.y);
        piece->AddCtrlPoint(p);
        cp->m_pPoint = p;
        inner->AddCtrlPointTail(cp, 0);
    }
    inner->SetModified(-1);
    auto* notch = new CGNotch(piece, inner, 0, inner->GetCtrlPointByIndex(1)->m_pPoint);
    piece->AddPrimitive(notch);
    piece->AddToSize(-1, notch);
    CNotchAttributes attributes;
    attributes.type = NOTCH_I;
    attributes.depth = 500;
    attributes.width = 300;
    notch->SetNotchAttributes(attributes);
    // The eraser's lists as a box or the pen fills them: the border first.
    m_eraser.m_Primitives = {inner, notch};
    m_eraser.m_Sizes = {1, 1};
    m_eraser.Finish();
    EXPECT_FALSE(piece->FindPrimitive(inner));
    EXPECT_FALSE(piece->FindPrimitive(notch));
    EXPECT_EQ(m_doc.m_nPushes, 1);
    CheckModelInEverySize();
}

}  // namespace
