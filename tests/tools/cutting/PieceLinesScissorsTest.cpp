// The piece-lines scissors on the tool harness: border parts and assistant
// lines of one piece picked through the scissors tool, the new piece cut from
// them over the old one, its grading, and the scaffolding it leaves behind.
#include "ScissorsFixture.h"

#include "geometry/Distances.h"
#include "model/piece/GGrainLine.h"
#include "tools/cutting/ContourLines.h"

#include <cmath>

namespace {

class PieceLinesScissors : public ScissorsHarness {
protected:
    void SetUp() override {
        ScissorsHarness::SetUp();
        // A 40 x 20 mm piece (corners but the first move 2 mm a size) split by
        // an assistant line at x = 20 mm whose ends move 1 mm a size.
        m_piece = Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}}, CPoint(10000, 5000), 0.0, 200);
        m_split = PieceLine(m_piece, {{2000, 0}, {2000, 2000}},
                            [](CPoint p, int, int s) { return CPoint(p.x + 100 * (s - 1), p.y); });
    }
    void PickLeftHalf() {
        for (CPoint p : {CPoint(1000, 0), CPoint(1000, 2000), CPoint(0, 1000), CPoint(2000, 1000)})
            Click(m_scissors, PieceAt(m_piece, p));
    }
    std::vector<CGPattern*> Pieces() const {
        std::vector<CGPattern*> out;
        for (POSITION pos = m_style->GetFirstPatternPosition(); pos;) out.push_back(m_style->GetNextPattern(pos));
        return out;
    }
    // A right click inside the piece cuts: one undo entry holding the bytes
    // of before, a second piece; its border (null when there is none).
    CGPCurve* CutInside(const std::vector<BYTE>& before) {
        RightClick(m_scissors, PieceAt(m_piece, {1000, 1000}));
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        if (!m_bytes.m_entries.empty()) {
            EXPECT_EQ(m_bytes.m_entries.back(), before);
        }
        const std::vector<CGPattern*> pieces = Pieces();
        EXPECT_EQ(pieces.size(), 2u);
        CGPPrimitive* found = nullptr;
        if (pieces.size() != 2u || !pieces.back()->FindInSize(1, PK_BORDER, &found)) return nullptr;
        return static_cast<CGPCurve*>(found);
    }
    int DesignLineCount(CGPattern* piece) const {
        int n = 0;
        for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;)
            n += dynamic_cast<CGDPLine*>(piece->GetNextCtrlPoint(pos)) != nullptr;
        return n;
    }

    struct CInnerPoint {
        CPoint at;
        int type, grading;
    };
    // A closed inner border of the piece through the points, each graded by
    // its own step in x a size.
    CGInnerBorder* InnerBorder(std::initializer_list<CInnerPoint> points) {
        auto* inner = new CGInnerBorder(m_piece);
        m_piece->AddPrimitive(inner);
        m_piece->AddToSize(-1, inner);
        int step = 10;
        for (const CInnerPoint& p : points) {
            auto* cp = new CGPCtrlPoint(inner);
            cp->m_nType = p.type;
            cp->m_bGrading = p.grading;
            auto* point = new CGDPPoint(m_piece, 0, 0);
            for (int s = 0; s < 3; ++s) point->SetPos(s, p.at.x + step * (s - 1), p.at.y);
            step += 10;
            m_piece->AddCtrlPoint(point);
            cp->m_pPoint = point;
            inner->AddCtrlPointTail(cp, 0);
        }
        inner->SetModified(-1);
        return inner;
    }
    // A click on the line between two of its points.
    void ClickAlong(CGPCurve* curve) {
        CPointList ring;
        curve->GetPolyline(1, &ring);
        Click(m_scissors, PieceAt(m_piece, ring.GetAt(ring.FindIndex(ring.GetCount() / 8))));
    }

    CGPattern* m_piece = nullptr;
    CGAssistantCurve* m_split = nullptr;
};

// Parts of border lines and the assistant line close the left half: the new
// piece lies over the old one, its points take the grading of the old points
// they meet, its grain line is ungraded, the old piece keeps no scaffolding,
// and one undo entry holds the bytes of before.
TEST_F(PieceLinesScissors, CutsTheLeftHalfWithItsGrading) {
    const std::vector<BYTE> before = Bytes();
    const int lines = DesignLineCount(m_piece);
    PickLeftHalf();
    ASSERT_EQ(m_scissors.GetHelper(), &m_lines);
    EXPECT_EQ(m_lines.m_BorderParts.size(), 3u);
    ASSERT_FALSE(m_lines.m_ContourOutline.IsEmpty());
    EXPECT_NEAR(std::fabs(PolygonSignedArea(m_lines.m_ContourOutline)), 4.0e6, 4.0e3);
    RightClick(m_scissors, PieceAt(m_piece, {1000, 1000}));
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    EXPECT_EQ(DesignLineCount(m_piece), lines);
    const std::vector<CGPattern*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    CGPattern* made = pieces.back();
    EXPECT_EQ(made->GetPlacementOffset(), m_piece->GetPlacementOffset());
    CGPPrimitive* found = nullptr;
    ASSERT_TRUE(made->FindInSize(1, PK_BORDER, &found));
    auto* border = static_cast<CGPCurve*>(found);
    // Each corner of the half in S2: the old piece's grading where it meets an old point.
    const struct {
        CPoint base, s2;
    } corners[] = {{{0, 0}, {0, 0}}, {{2000, 0}, {2100, 0}}, {{2000, 2000}, {2100, 2000}}, {{0, 2000}, {200, 2000}}};
    for (const auto& c : corners) {
        SCOPED_TRACE(c.base.x * 10000 + c.base.y);
        CGPCtrlPoint* at = nullptr;
        for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;)
            if (CGPCtrlPoint* cp = border->GetNextCtrlPoint(pos); cp->m_pPoint->GetPos(1) == c.base) at = cp;
        ASSERT_NE(at, nullptr);
        EXPECT_LE(std::abs(at->m_pPoint->GetPos(2).x - c.s2.x) + std::abs(at->m_pPoint->GetPos(2).y - c.s2.y), 10);
    }
    CGPPrimitive* grain = nullptr;
    if (made->FindInSize(1, PK_GRAIN_LINE, &grain)) {
        CGDPPoint *a = nullptr, *e = nullptr;
        static_cast<CGGrainLine*>(grain)->GetEnds(&a, &e);
        for (CGDPPoint* end : {a, e}) {
            if (end) {
                EXPECT_EQ(end->GetPos(0), end->GetPos(2));
            }
        }
    }
    EXPECT_EQ(m_scissors.GetHelper(), nullptr);
}

// A cut with the middle button held switches the piece-information
// question on; without it the setting stays off.
TEST_F(PieceLinesScissors, TheMiddleButtonSwitchesThePieceInformationOn) {
    for (const UINT flags : {0u, static_cast<UINT>(MK_MBUTTON)}) {
        SCOPED_TRACE(flags);
        TearDown();
        SetUp();
        g_ScissorsOption = 0;
        PickLeftHalf();
        ASSERT_FALSE(m_lines.m_ContourParts.empty());
        RightClick(m_scissors, PieceAt(m_piece, {1000, 1000}), flags);
        ASSERT_EQ(Pieces().size(), 2u);
        EXPECT_EQ(g_ScissorsOption, flags ? 1 : 0);
    }
}

// A closed assistant line is a contour of whole lines: the new piece keeps
// every one of its points, each with the point's own grading.
TEST_F(PieceLinesScissors, ClosedAssistantLineIsWholeLines) {
    CGAssistantCurve* square = PieceLine(m_piece, {{500, 500}, {1500, 500}, {1500, 1500}, {500, 1500}},
                                         [](CPoint p, int i, int s) { return CPoint(p.x + 50 * i * (s - 1), p.y); });
    square->GetLine()->SetClosed(1);
    square->SetModified(-1);
    const std::vector<BYTE> before = Bytes();
    Click(m_scissors, PieceAt(m_piece, {1000, 500}));
    ASSERT_EQ(m_scissors.GetHelper(), &m_lines);
    CContourParts contour = m_lines.m_ContourParts;
    EXPECT_EQ(contourlines::UsesWholeLines(contour, 100), 1);
    CGPCurve* border = CutInside(before);
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->GetCtrlPointCount(), 4);
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) {
        const CGDPPoint* point = border->GetNextCtrlPoint(pos)->m_pPoint;
        const std::vector<CGDPPoint*> sources = NodePoints(square->GetLine());
        const auto source = std::find_if(sources.begin(), sources.end(),
                                         [&](const CGDPPoint* p) { return p->GetPos(1) == point->GetPos(1); });
        ASSERT_NE(source, sources.end());
        for (int s = 0; s < 3; ++s) EXPECT_EQ(point->GetPos(s), (*source)->GetPos(s)) << s;
    }
}

// A curved assistant line of three nodes that runs out and back round to its
// own start closes a loop of whole lines, but its closing node is its first
// one again: two border points. The right click makes no piece, and the
// document and its undo list stay as they were.
TEST_F(PieceLinesScissors, AContourTooSmallForAPieceLeavesNoUndoEntry) {
    CGAssistantCurve* loop =
        PieceLine(m_piece, {{600, 1000}, {1400, 1000}, {600, 1004}}, [](CPoint p, int, int) { return p; });
    auto handle = [&](CPoint at) {
        auto* point = new CGDPPoint(m_piece, 0, 0);
        for (int s = 0; s < 3; ++s) point->SetPos(s, at.x, at.y);
        m_piece->AddCtrlPoint(point);
        return point;
    };
    CGDPLine* line = loop->GetLine();
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    for (CGDCtrlPoint* node : nodes) node->m_nType = NODE_CURVE;
    nodes.GetHead()->m_pStartTangent = handle({800, 1500});
    nodes.GetTail()->m_pEndTangent = handle({800, 500});
    line->SetNodes(nodes);
    loop->SetModified(-1);
    for (int s = 0; s < 3; ++s) loop->Rebuild(s);
    CPointList ring;
    loop->GetPolyline(1, &ring);
    CPoint far = ring.GetHead();
    for (POSITION pos = ring.GetHeadPosition(); pos;) {
        const CPoint p = ring.GetNext(pos);
        if (p.y > far.y) far = p;
    }
    ASSERT_GT(far.y, 1100);
    const std::vector<BYTE> before = Bytes();
    Click(m_scissors, PieceAt(m_piece, far));
    ASSERT_EQ(m_scissors.GetHelper(), &m_lines);
    ASSERT_FALSE(m_lines.m_ContourParts.empty());
    CContourParts contour = m_lines.m_ContourParts;
    ASSERT_EQ(contourlines::UsesWholeLines(contour, 100), 1);
    RightClick(m_scissors, PieceAt(m_piece, {1000, 1000}));
    EXPECT_EQ(Pieces().size(), 1u);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(Bytes(), before);
}

// A point copied with a piece keeps its grading and belongs to the piece;
// without one it joins the style's drafting points at its base place in
// every size, with its colour and shown flag.
TEST_F(PieceLinesScissors, CopyPointGoesToThePieceOrToTheDraftingArea) {
    auto* source = new CGDPPoint(m_piece, 5, 1);
    for (int s = 0; s < 3; ++s) source->SetPos(s, 700 + 100 * s, 300 - 10 * s);
    m_piece->AddCtrlPoint(source);
    const int base = m_style->GetBaseSizeIndex();
    EXPECT_EQ(CTScissors_I::CopyPoint(m_piece, nullptr), nullptr);
    EXPECT_EQ(CTScissors_I::CopyPoint(nullptr, nullptr), nullptr);

    CGDPPoint* inPiece = CTScissors_I::CopyPoint(m_piece, source);
    ASSERT_NE(inPiece, nullptr);
    EXPECT_NE(m_piece->FindCtrlPoint(inPiece), nullptr);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(inPiece->GetPos(s), source->GetPos(s)) << s;

    CGDPPoint* drafted = CTScissors_I::CopyPoint(nullptr, source);
    ASSERT_NE(drafted, nullptr);
    EXPECT_NE(drafted, source);
    EXPECT_EQ(m_piece->FindCtrlPoint(drafted), nullptr);
    const std::vector<CGDPPoint*> points = StyleElements<CGDPPoint>();
    EXPECT_NE(std::find(points.begin(), points.end(), drafted), points.end());
    EXPECT_EQ(drafted->GetColor(), 5);
    EXPECT_EQ(drafted->IsVisible(), 1);
    ASSERT_EQ(drafted->GetPosCount(), 3);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(drafted->GetPos(s), source->GetPos(base)) << s;
}

// Clicking a border part twice removes it (and its line); Esc leaves the
// piece as it was, without scaffolding.
TEST_F(PieceLinesScissors, TogglingAndEscapeLeaveNoScaffolding) {
    const std::vector<BYTE> before = Bytes();
    const int lineKind = g_LineKind;
    g_LineKind = 2;
    Click(m_scissors, PieceAt(m_piece, {1000, 0}));
    // The part's line is drawn in the current line width.
    ASSERT_EQ(m_lines.m_BorderParts.size(), 1u);
    EXPECT_EQ(m_lines.m_BorderParts.front().m_pLine->GetLineWidth(), 2);
    g_LineKind = lineKind;
    Click(m_scissors, PieceAt(m_piece, {1000, 2000}));
    ASSERT_EQ(m_lines.m_BorderParts.size(), 2u);
    Click(m_scissors, PieceAt(m_piece, {1000, 2000}));
    EXPECT_EQ(m_lines.m_BorderParts.size(), 1u);
    m_scissors.Cancel();
    EXPECT_EQ(m_scissors.GetHelper(), nullptr);
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// Whole lines: a contour of one closed line, or of parts as long as their
// lines; a part of a line is not.
TEST_F(PieceLinesScissors, WholeLines) {
    CGDPLine* closed = Line({Point({0, 0}), Point({1000, 0}), Point({1000, 1000})});
    closed->SetClosed(1);
    CGDPLine* open = Line({Point({0, 0}), Point({1000, 0})});
    auto part = [](CGDPLine* line, std::initializer_list<CPoint> points) {
        CLineRef ref;
        ref.m_pLine = line;
        for (CPoint p : points) ref.m_Polyline.AddTail(p);
        return ref;
    };
    const struct {
        const char* what;
        CContourParts contour;
        int whole;
    } cases[] = {
        {"one closed line", {part(closed, {{0, 0}, {1000, 0}})}, 1},
        {"a whole open line", {part(open, {{0, 0}, {1000, 0}})}, 1},
        {"within 0.5 mm", {part(open, {{0, 0}, {960, 0}})}, 1},
        {"a part of it", {part(open, {{0, 0}, {900, 0}})}, 0},
        {"nothing", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CContourParts contour = c.contour;
        EXPECT_EQ(contourlines::UsesWholeLines(contour, 100), c.whole);
    }
}

// A whole closed inner border (no corner: one closed spline) is one part
// whose design line is closed; the piece cut from it keeps every one of its
// points, and one undo entry holds the bytes of before.
TEST_F(PieceLinesScissors, WholeClosedInnerBorder) {
    auto* inner = new CGInnerBorder(m_piece);
    m_piece->AddPrimitive(inner);
    m_piece->AddToSize(-1, inner);
    for (CPoint at : {CPoint(1000, 500), CPoint(1500, 1000), CPoint(1000, 1500), CPoint(500, 1000)}) {
        auto* cp = new CGPCtrlPoint(inner);
        cp->m_nType = CPT_CURVE;
        cp->m_bGrading = 1;
        auto* p = new CGDPPoint(m_piece, 0, 0);
        p->SetPos(-1, at.x, at.y);
        m_piece->AddCtrlPoint(p);
        cp->m_pPoint = p;
        inner->AddCtrlPointTail(cp, 0);
    }
    inner->SetModified(-1);
    CPointList ring;
    inner->GetPolyline(1, &ring);
    const std::vector<BYTE> before = Bytes();
    // A click on the line between two of its points.
    Click(m_scissors, PieceAt(m_piece, ring.GetAt(ring.FindIndex(ring.GetCount() / 8))));
    ASSERT_EQ(m_scissors.GetHelper(), &m_lines);
    ASSERT_EQ(m_lines.m_BorderParts.size(), 1u);
    ASSERT_NE(m_lines.m_BorderParts.front().m_pLine, nullptr);
    EXPECT_EQ(m_lines.m_BorderParts.front().m_pLine->IsClosed(), 1);
    ASSERT_FALSE(m_lines.m_ContourOutline.IsEmpty());
    CGPCurve* border = CutInside(before);
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->GetCtrlPointCount(), 4);
    EXPECT_EQ(DesignLineCount(m_piece), 1);
}

// A piece cut from one whole closed inner border keeps each of its points as
// it was: its type (a curve point stays a curve point at the line's start
// and end too), its own grading flag (a corner without one stays without),
// and its place in every size.
TEST_F(PieceLinesScissors, AWholeInnerBorderKeepsEachPointsTypeFlagAndGrading) {
    const std::vector<CInnerPoint> points = {{{1000, 500}, CPT_CURVE, 1},
                                             {{1500, 1000}, CPT_CURVE, 0},
                                             {{1000, 1500}, CPT_STRAIGHT, 0},
                                             {{500, 1000}, CPT_CURVE, 0}};
    for (const bool withCorner : {false, true}) {
        SCOPED_TRACE(withCorner);
        TearDown();
        SetUp();
        CGInnerBorder* inner = withCorner ? InnerBorder({points[0], points[1], points[2], points[3]})
                                          : InnerBorder({points[0], points[1], {{1000, 1500}, CPT_CURVE, 0}, points[3]});
        std::vector<CGPCtrlPoint*> sources;
        for (POSITION pos = inner->GetFirstCtrlPointPosition(); pos;) sources.push_back(inner->GetNextCtrlPoint(pos));
        const std::vector<BYTE> before = Bytes();
        ClickAlong(inner);
        ASSERT_EQ(m_lines.m_BorderParts.size(), 1u);
        CGPCurve* border = CutInside(before);
        ASSERT_NE(border, nullptr);
        ASSERT_EQ(border->GetCtrlPointCount(), 4);
        for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) {
            const CGPCtrlPoint* made = border->GetNextCtrlPoint(pos);
            const auto source = std::find_if(sources.begin(), sources.end(), [&](const CGPCtrlPoint* cp) {
                return cp->m_pPoint->GetPos(1) == made->m_pPoint->GetPos(1);
            });
            ASSERT_NE(source, sources.end());
            SCOPED_TRACE((*source)->m_pPoint->GetPos(1).x * 10000 + (*source)->m_pPoint->GetPos(1).y);
            EXPECT_EQ(made->m_nType, (*source)->m_nType);
            EXPECT_EQ(made->m_bGrading, (*source)->m_bGrading);
            EXPECT_NE(made->m_pPoint, (*source)->m_pPoint);
            for (int s = 0; s < 3; ++s) EXPECT_EQ(made->m_pPoint->GetPos(s), (*source)->m_pPoint->GetPos(s)) << s;
        }
        EXPECT_EQ(m_scissors.GetHelper(), nullptr);
    }
}

// A band of the scissors tool over a border part hands over to this tool,
// which takes the part; clicks on the other lines then close the left half.
TEST_F(PieceLinesScissors, BandHandsOverAndTakesTheParts) {
    DragPx(m_scissors, Px(PieceAt(m_piece, {-500, 500})), Px(PieceAt(m_piece, {500, 1500})));
    ASSERT_EQ(m_scissors.GetHelper(), &m_lines);
    EXPECT_EQ(m_lines.m_LastPiece, m_piece);
    ASSERT_EQ(m_lines.m_BorderParts.size(), 1u);
    EXPECT_EQ(m_lines.m_PickedLines.size(), 1u);
    for (CPoint p : {CPoint(1000, 0), CPoint(1000, 2000), CPoint(2000, 1000)}) Click(m_scissors, PieceAt(m_piece, p));
    EXPECT_EQ(m_lines.m_BorderParts.size(), 3u);
    ASSERT_FALSE(m_lines.m_ContourOutline.IsEmpty());
    EXPECT_NEAR(std::fabs(PolygonSignedArea(m_lines.m_ContourOutline)), 4.0e6, 4.0e3);
    m_scissors.Cancel();
    EXPECT_EQ(DesignLineCount(m_piece), 1);
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// While a band is drawn, the assistant line it catches (crossing it here) is
// lit whole, as the release would take it.
TEST_F(PieceLinesScissors, TheBandLightsWhatItCatches) {
    Click(m_scissors, PieceAt(m_piece, {1000, 0}));
    const CPoint from = Px(PieceAt(m_piece, {1500, 500})), to = Px(PieceAt(m_piece, {2500, 1500}));
    m_scissors.OnMouseMove(0, from);
    m_scissors.OnLButtonDown(MK_LBUTTON, from);
    m_scissors.OnMouseMove(MK_LBUTTON, to);
    ASSERT_EQ(m_lines.m_BoxPrimitives.size(), 1u);
    CRecordingDC dc;
    m_scissors.Draw(&dc);
    const CPoint a = Px(PieceAt(m_piece, {2000, 0})), b = Px(PieceAt(m_piece, {2000, 2000}));
    auto near = [](CPoint p, CPoint q) { return std::abs(p.x - q.x) <= 1 && std::abs(p.y - q.y) <= 1; };
    bool lit = false;
    COLORREF pen = 0;
    for (const SDCCall& c : dc.GetCalls()) {
        if (c.kind == SDCCall::EKind::SelectPen) pen = c.colour;
        if (c.kind != SDCCall::EKind::Polyline || pen != g_MarkColor1 || c.points.size() < 2) continue;
        const CPoint head = c.points.front(), tail = c.points.back();
        lit |= (near(head, a) && near(tail, b)) || (near(head, b) && near(tail, a));
    }
    EXPECT_TRUE(lit);
    m_scissors.OnLButtonUp(0, to);
    m_scissors.Cancel();
}

}  // namespace
