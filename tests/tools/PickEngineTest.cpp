// The pick and snap engine driven by mouse moves in view pixels: the order of
// its stages, its tie rule, the piece selection and base size searched first,
// Ctrl, turned pieces, division points and the reference-line snaps.
#include "PieceLineFixture.h"
#include "ToolFixture.h"

#include "model/elements/GDPText.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GPointMark.h"

#include <cmath>

namespace {

class PickEngine : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        m_a = Point({1000, 1000});
        m_b = Point({5000, 1000});
        m_line = Line({m_a, m_b});
        m_lone = Point({3000, 1050});
        m_tie1 = Point({8000, 1000});
        m_tie2 = Point({8000, 1100});
    }
    const CPickInfo& Move(CPoint px, UINT flags = 0) {
        m_tool.OnMouseMove(flags, px);
        return m_tool.m_PickState.m_Pick;
    }
    CTKSTool m_tool;
    CGDPPoint *m_a = nullptr, *m_b = nullptr, *m_lone = nullptr, *m_tie1 = nullptr, *m_tie2 = nullptr;
    CGDPLine* m_line = nullptr;
};

TEST_F(PickEngine, DraftingStagesTiesAndCtrl) {
    struct Case {
        const char* name;
        CPoint model;  // cursor
        UINT flags;
        int detail;
        int kind;
        CPoint pt;
        CGDPPoint* point;
        int fromStart;
        int distance;
    };
    const Case cases[] = {
        // A design point within the radius comes before the line right under the cursor.
        {"point before line", {3000, 1000}, 0, PD_DEFAULT, PICK_POINT, {3000, 1050}, m_lone, 1, 0},
        {"on line, nearer start", {2000, 1000}, 0, PD_DEFAULT, PICK_ON_LINE, {2000, 1000}, nullptr, 1, 1000},
        {"on line, nearer end", {4500, 1000}, 0, PD_DEFAULT, PICK_ON_LINE, {4500, 1000}, nullptr, 0, 500},
        // Exactly in the middle the start is the reference end.
        {"on line, middle", {3000, 980}, 0, PD_ON_LINE | PD_FREE, PICK_ON_LINE, {3000, 1000}, nullptr, 1, 2000},
        // Of two points at the same distance the first in the list wins.
        {"tie", {8000, 1050}, 0, PD_DEFAULT, PICK_POINT, {8000, 1000}, m_tie1, 1, 0},
        {"ctrl: free point only", {3000, 1000}, MK_CONTROL, PD_DEFAULT, PICK_FREE, {3000, 1000}, nullptr, 1, 0},
        {"nothing near", {20000, 20000}, 0, PD_DEFAULT, PICK_FREE, {20000, 20000}, nullptr, 1, 0},
        {"nothing, no free point", {20000, 20000}, 0, PD_POINT, PICK_NONE, {0, 0}, nullptr, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_tool.m_PickState.m_nDetailMask = c.detail;
        const CPickInfo& pick = Move(Px(c.model), c.flags);
        EXPECT_EQ(pick.m_nKind, c.kind);
        EXPECT_EQ(pick.m_pt, c.pt);
        EXPECT_EQ(pick.m_pPoint, c.point);
        EXPECT_EQ(pick.m_bFromStart, c.fromStart);
        EXPECT_EQ(pick.m_nDistance, c.distance);
        EXPECT_EQ(pick.m_pPiece, nullptr);
        if (c.kind) {
            EXPECT_EQ(pick.m_nSize, 1);
        }
        if (c.kind == PICK_ON_LINE) {
            EXPECT_EQ(pick.m_Line1.m_pLine, m_line);
            EXPECT_EQ(pick.m_pElement, m_line);
            EXPECT_EQ(pick.m_ptRef, c.fromStart ? CPoint(1000, 1000) : CPoint(5000, 1000));
        }
    }
}

TEST_F(PickEngine, DivisionPointsFollowEqualParts) {
    m_tool.m_PickState.m_nDetailMask = PD_ON_LINE | PD_DIVISION;
    // A 4000-unit line in three parts: 2333 and 3667 from its start.
    g_EqualParts = 3;
    const CPickInfo& three = Move(Px({2340, 1000}));
    EXPECT_EQ(three.m_nKind, PICK_DIVISION);
    EXPECT_EQ(three.m_pt, CPoint(2333, 1000));
    g_EqualParts = 1;
    const CPickInfo& one = Move(Px({2340, 1000}));
    EXPECT_EQ(one.m_nKind, PICK_ON_LINE);
    EXPECT_EQ(one.m_pt, CPoint(2340, 1000));
}

TEST_F(PickEngine, DivisionPointsOfAPolyline) {
    CPointList line;
    for (CPoint p : {CPoint(0, 0), CPoint(1000, 0), CPoint(1000, 2000)}) line.AddTail(p);
    struct Case {
        const char* name;
        int parts;
        CPoint cursor;
        double radius;
        int found;
        CPoint point;
    } cases[] = {
        {"halves on the second segment", 2, {1000, 450}, 100, 1, {1000, 500}},
        {"thirds", 3, {1000, 10}, 100, 1, {1000, 0}},
        {"at exactly the radius", 2, {1000, 600}, 100, 1, {1000, 500}},
        {"past the radius", 2, {1000, 601}, 100, 0, {0, 0}},
        {"one part", 1, {1000, 500}, 100, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPoint p;
        double d = -1;
        EXPECT_EQ(CTKSTool::PickDivisionPoint(c.cursor.x, c.cursor.y, line, c.parts, c.radius, &p, &d), c.found);
        if (c.found) {
            EXPECT_EQ(p, c.point);
        }
    }
}

TEST_F(PickEngine, ReferenceCrossingSnapsInsideTheRadiusOnly) {
    RefLine(CGDPRefLine::REF_VERTICAL, {6000, 0});
    RefLine(CGDPRefLine::REF_HORIZONTAL, {0, 3000});
    const CPoint crossing = Px({6000, 3000});
    const CPickInfo& near = Move(crossing + CPoint(9, 0));
    EXPECT_EQ(near.m_nKind, PICK_FREE);
    EXPECT_EQ(near.m_pt, CPoint(6000, 3000));
    EXPECT_NE(near.m_pSnapLine1, nullptr);
    EXPECT_NE(near.m_pSnapLine2, nullptr);
    const CPickInfo& far = Move(crossing + CPoint(10, 0));
    EXPECT_EQ(far.m_pt, CPoint(6100, 3000));
    EXPECT_EQ(far.m_pSnapLine1, nullptr);
    // Ctrl takes the free point as it is.
    EXPECT_EQ(Move(crossing + CPoint(5, 0), MK_CONTROL).m_pt, CPoint(6050, 3000));
}

// Of two crossings within the radius the nearer is taken; at the same
// distance the one of the earlier pair of lines.
TEST_F(PickEngine, ReferenceCrossingNearerOrEarlier) {
    RefLine(CGDPRefLine::REF_VERTICAL, {6000, 0});
    RefLine(CGDPRefLine::REF_HORIZONTAL, {0, 3000});
    RefLine(CGDPRefLine::REF_VERTICAL, {6140, 0});
    const CPoint crossing = Px({6000, 3000});
    EXPECT_EQ(Move(crossing + CPoint(8, 0)).m_pt, CPoint(6140, 3000));
    EXPECT_EQ(Move(crossing + CPoint(7, 0)).m_pt, CPoint(6000, 3000));
}

// With the drafting lines hidden nothing of the drafting area is picked, but
// a shown reference line still is, as an element.
TEST_F(PickEngine, AReferenceLineIsPickedWithTheDraftingHidden) {
    CGDPRefLine* ref = RefLine(CGDPRefLine::REF_VERTICAL, {6000, 0});
    m_tool.m_PickState.m_nDetailMask = PD_ELEMENT;
    m_tool.m_PickState.m_nElementKinds = DP_LINE | DP_REFLINE;
    g_ShowDrafting = 0;
    EXPECT_NE(Move(Px({3000, 1000})).m_nKind, PICK_ELEMENT);
    const CPickInfo& onRef = Move(Px({6000, 2000}) + CPoint(3, 0));
    EXPECT_EQ(onRef.m_nKind, PICK_ELEMENT);
    EXPECT_EQ(onRef.m_pElement, ref);
    g_ShowReferenceLines = 0;
    EXPECT_NE(Move(Px({6000, 2000})).m_nKind, PICK_ELEMENT);
    g_ShowDrafting = 1;
    const CPickInfo& onLine = Move(Px({3000, 1000}));
    EXPECT_EQ(onLine.m_nKind, PICK_ELEMENT);
    EXPECT_EQ(onLine.m_pElement, m_line);
}

// Of a line and a text both within the radius, the nearer element wins: a
// cursor inside the text's box is nearer the text than the line beside it.
TEST_F(PickEngine, ATextNearerThanALineWinsAsAnElement) {
    auto* text = new CGDPText(m_style, 0, 1);
    LOGFONT font{};
    font.lfHeight = 400;
    text->SetTextAttributes(CPoint(2000, 1000), "xx", font);
    m_style->AddCtrlPoint(text);
    CPointList box;
    text->GetBoxCorners(&box);
    CRect bounds(box.GetHead(), box.GetHead());
    for (POSITION pos = box.GetHeadPosition(); pos;) {
        const CPoint c = box.GetNext(pos);
        bounds.left = std::min(bounds.left, c.x), bounds.right = std::max(bounds.right, c.x);
        bounds.top = std::min(bounds.top, c.y), bounds.bottom = std::max(bounds.bottom, c.y);
    }
    // Inside the box, a few pixels off the line (the radius is 100 units).
    const int y = bounds.top >= 1000 ? 1050 : 950;
    ASSERT_TRUE(text->IsInside(bounds.CenterPoint().x, y));
    m_tool.m_PickState.m_nDetailMask = PD_ELEMENT;
    m_tool.m_PickState.m_nElementKinds = DP_LINE | DP_TEXT;
    const CPickInfo& onText = Move(Px({bounds.CenterPoint().x, y}));
    EXPECT_EQ(onText.m_nKind, PICK_ELEMENT);
    EXPECT_EQ(onText.m_pElement, text);
    // Beside the text only the line is near.
    const CPickInfo& onLine = Move(Px({4500, y}));
    EXPECT_EQ(onLine.m_pElement, m_line);
}

TEST_F(PickEngine, LinePointSnapsToReferenceLineFromEitherEnd) {
    RefLine(CGDPRefLine::REF_VERTICAL, {3000, 0});
    CPickInfo pick;
    pick.m_nKind = PICK_ON_LINE;
    for (CPoint p : {CPoint(0, 5000), CPoint(10000, 5000)}) pick.m_Line1.m_Polyline.AddTail(p);
    const CPoint cursor = Px({3050, 5000});
    struct Case {
        const char* name;
        int fromStart;
        int distance;
    } cases[] = {{"from the start", 1, 3000}, {"from the end", 0, 7000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pick.m_bFromStart = c.fromStart;
        double d = 0;
        ASSERT_EQ(m_tool.SnapLinePointToRefLine(cursor.x, cursor.y, &pick, &d), 1);
        EXPECT_EQ(pick.m_pt, CPoint(3000, 5000));
        EXPECT_EQ(pick.m_nDistance, c.distance);
        EXPECT_DOUBLE_EQ(d, 50.0);
    }
    // A point at a ratio is never moved.
    pick.m_nKind = PICK_ON_LINE_RATIO;
    double d = 0;
    EXPECT_EQ(m_tool.SnapLinePointToRefLine(cursor.x, cursor.y, &pick, &d), 0);
}

// Two squares side by side on screen: Q1's right edge 3 pixels left of the
// cursor, Q2's left edge 2 pixels right of it.
class PiecePick : public PickEngine {
protected:
    void SetUp() override {
        PickEngine::SetUp();
        m_q1 = Piece({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}}, {-20000, -20000});
        m_q2 = Piece({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}}, {-22050, -20000});
    }
    CGPattern *m_q1 = nullptr, *m_q2 = nullptr;
};

TEST_F(PiecePick, SelectedPieceFirstOnlyWhenItGivesAPick) {
    struct Case {
        const char* name;
        CGPattern* selected;
        CPoint px;
        CGPattern* piece;
    } cases[] = {
        {"nearer unselected piece", nullptr, {2203, 2100}, m_q2},
        {"selected piece before a nearer one", m_q1, {2203, 2100}, m_q1},
        {"selected piece out of reach", m_q1, {2215, 2100}, m_q2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_PatternSelection.SelectOnly(c.selected);
        const CPickInfo& pick = Move(c.px);
        EXPECT_EQ(pick.m_nKind, PICK_ON_LINE);
        EXPECT_EQ(pick.m_pPiece, c.piece);
        EXPECT_EQ(pick.m_nSize, 1);
        EXPECT_NE(pick.m_pHost, nullptr);
        EXPECT_EQ(pick.m_Line1.m_pCurve, pick.m_pHost);
    }
}

TEST_F(PiecePick, PointsEdgesAndInside) {
    const CPickInfo& corner = Move(m_q1->PatternToScreen(2000, 0) + CPoint(-2, 3));
    EXPECT_EQ(corner.m_nKind, PICK_POINT);
    EXPECT_EQ(corner.m_pPiece, m_q1);
    EXPECT_EQ(corner.m_pt, CPoint(2000, 0));
    EXPECT_NE(corner.m_Elem.m_pCtrlPoint, nullptr);  // grading points are shown

    const CPickInfo& edge = Move(m_q1->PatternToScreen(500, 0) + CPoint(0, 3));
    EXPECT_EQ(edge.m_nKind, PICK_ON_LINE);
    EXPECT_EQ(edge.m_pt, CPoint(500, 0));
    EXPECT_EQ(edge.m_bFromStart, 1);
    EXPECT_EQ(edge.m_nDistance, 500);
    EXPECT_EQ(edge.m_ptRef, CPoint(0, 0));

    const CPickInfo& inside = Move(m_q1->PatternToScreen(1000, 1000));
    EXPECT_EQ(inside.m_nKind, PICK_FREE);
    EXPECT_EQ(inside.m_pPiece, m_q1);
    EXPECT_EQ(inside.m_pt, CPoint(1000, 1000));

    // Ctrl picks the free point of the piece under the cursor, not its corner.
    const CPickInfo& ctrl = Move(m_q1->PatternToScreen(1990, 10), MK_CONTROL);
    EXPECT_EQ(ctrl.m_nKind, PICK_FREE);
    EXPECT_EQ(ctrl.m_pt, CPoint(1990, 10));
}

// A piece with a line the tool works along (the candidate): the piece a
// 400 mm square of grading corners; the line A runs (1000,1000) [a grading
// node], (3000,1000), (3000,3000); a second line B crosses A's first stretch
// upright at x 2920, 80 units short of A's middle node; a point mark stands
// at (500, 3500).
class CandidatePick : public PickEngine {
protected:
    void SetUp() override {
        PickEngine::SetUp();
        m_piece = Piece({{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}}, {-20000, -20000});
        m_border = dynamic_cast<CGPCurve*>(m_piece->GetPrimitiveAt(0));
        m_lineA = AddPieceLine(m_piece, {{{1000, 1000}, {0, 0}, NODE_CORNER, 1}, {{3000, 1000}}, {{3000, 3000}}});
        m_lineB = AddPieceLine(m_piece, {{{2920, 500}}, {{2920, 1500}}});
        auto* point = new CGDPPoint(m_piece, 0, 1);
        m_piece->AddCtrlPoint(point);
        point->SetPos(-1, 500, 3500);
        m_mark = new CGPointMark(m_piece);
        m_mark->SetPoint(point);
        m_piece->AddPrimitive(m_mark);
        m_piece->AddToSize(-1, m_mark);
    }
    // The candidate as a tool keeps it from an earlier pick on the line or border.
    void Candidate(CGPPrimitive* curve) {
        CLineRef& cand = m_tool.m_PickState.m_Candidate;
        cand.Clear();
        if (auto* assist = dynamic_cast<CGAssistantCurve*>(curve)) {
            cand.m_pLine = assist->GetLine();
            cand.m_pCurve = assist;
            assist->GetLine()->BuildSizePolyline(1, &cand.m_Polyline);
        } else if (auto* border = dynamic_cast<CGPCurve*>(curve)) {
            cand.m_pCurve = border;
            for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;)
                cand.m_CtrlPoints.push_back(border->GetNextCtrlPoint(pos));
            border->GetPolyline(1, &cand.m_Polyline);
        }
    }
    CGDCtrlPoint* Node(CGAssistantCurve* curve, int index) const {
        POSITION pos = curve->GetLine()->GetFirstNodePosition();
        CGDCtrlPoint* node = nullptr;
        for (int i = 0; i <= index; ++i) node = curve->GetLine()->GetNextNode(pos);
        return node;
    }
    const CPickInfo& MoveIn(CPoint inPiece) { return Move(m_piece->PatternToScreen(inPiece.x, inPiece.y)); }
    CGPattern* m_piece = nullptr;
    CGPCurve* m_border = nullptr;
    CGAssistantCurve *m_lineA = nullptr, *m_lineB = nullptr;
    CGPointMark* m_mark = nullptr;
};

// The candidate's own control points come first, then its nodes, division
// points and crossings by distance, then a point on it, and only then the
// piece's own control points and points.
TEST_F(CandidatePick, CandidateStagesWinInTheirOrder) {
    CGDCtrlPoint *a0 = Node(m_lineA, 0), *a1 = Node(m_lineA, 1), *a2 = Node(m_lineA, 2);
    CGPCtrlPoint* corner1 = m_border->GetCtrlPointByIndex(1);
    enum { kNone, kA, kB, kBorder };
    struct Case {
        const char* name;
        int candidate;
        int detail;
        int showGrading;
        CPoint cursor;  // in the piece
        int kind;
        CPoint pt;
        CGPPrimitive* host;
        CGDPPoint* point;
        CGDCtrlPoint* elemNode;
        CGPCtrlPoint* elemCp;
    };
    const Case cases[] = {
        {"candidate's grading node as itself", kA, PD_CAND_ASSIST_GRADING | PD_CANDIDATE_NODE, 1, {1030, 1000},
         PICK_CTRL_POINT, {1000, 1000}, m_lineA, a0->m_pPoint, a0, nullptr},
        // Only grading nodes are asked for: the other node is a plain candidate node.
        {"non-grading node left to the node stage", kA, PD_CAND_ASSIST_GRADING | PD_CANDIDATE_NODE, 1, {3030, 1000},
         PICK_POINT, {3000, 1000}, m_lineA, a1->m_pPoint, a1, nullptr},
        {"non-grading node asked for", kA, PD_CAND_ASSIST_OTHER | PD_CANDIDATE_NODE, 1, {3030, 1000},
         PICK_CTRL_POINT, {3000, 1000}, m_lineA, a1->m_pPoint, a1, nullptr},
        // Grading points hidden: no control point, and the node is not recorded as one.
        {"grading points hidden", kA, PD_CAND_ASSIST_GRADING | PD_CANDIDATE_NODE, 0, {1030, 1000}, PICK_POINT,
         {1000, 1000}, m_lineA, a0->m_pPoint, nullptr, nullptr},
        {"border candidate's corner", kBorder, PD_CAND_BORDER_GRADING | PD_CANDIDATE_NODE, 1, {3970, 20},
         PICK_CTRL_POINT, {4000, 0}, m_border, corner1->m_pPoint, nullptr, corner1},
        {"border candidate's corner as a node", kBorder, PD_CANDIDATE_NODE | PD_ON_CANDIDATE, 1, {3970, 20},
         PICK_POINT, {4000, 0}, m_border, corner1->m_pPoint, nullptr, corner1},
        // An assistant candidate offers no border corner.
        {"border stage needs a border candidate", kA, PD_CAND_BORDER_GRADING, 1, {1030, 1000}, PICK_NONE, {0, 0},
         nullptr, nullptr, nullptr, nullptr},
        // Node (50 away) and crossing with B (30 away): the nearer wins, either way round.
        {"crossing nearer than the node", kA, PD_CANDIDATE_NODE | PD_CANDIDATE_CROSSING, 1, {2950, 1000},
         PICK_CROSSING, {2920, 1000}, m_lineA, nullptr, nullptr, nullptr},
        {"node nearer than the crossing", kA, PD_CANDIDATE_NODE | PD_CANDIDATE_CROSSING, 1, {2990, 1000}, PICK_POINT,
         {3000, 1000}, m_lineA, a1->m_pPoint, a1, nullptr},
        // A node within the radius before the line right under the cursor.
        {"node before a point on the candidate", kA, PD_CANDIDATE_NODE | PD_ON_CANDIDATE, 1, {3000, 2940}, PICK_POINT,
         {3000, 3000}, m_lineA, a2->m_pPoint, a2, nullptr},
        {"a point on the candidate", kA, PD_CANDIDATE_NODE | PD_ON_CANDIDATE, 1, {3000, 2500}, PICK_ON_LINE,
         {3000, 2500}, m_lineA, a2->m_pPoint, nullptr, nullptr},
        // The candidate before the piece's own control points and points, though
        // A's middle node is 40 away.
        {"candidate before the piece's points", kA, PD_ON_CANDIDATE | PD_ASSIST_OTHER | PD_POINT, 1, {2960, 1000},
         PICK_ON_LINE, {2960, 1000}, m_lineA, a0->m_pPoint, nullptr, nullptr},
        // B's crossing with A (55 away) before A's nearer middle node (25 away) as
        // a control point, a point or the line as a whole.
        {"candidate's crossing before the piece's nearer node", kB,
         PD_CANDIDATE_CROSSING | PD_ASSIST_OTHER | PD_POINT | PD_PIECE_ELEMENT, 1, {2975, 1000}, PICK_CROSSING,
         {2920, 1000}, m_lineB, nullptr, nullptr, nullptr},
        {"no candidate: the piece's control point", kNone, PD_ON_CANDIDATE | PD_ASSIST_OTHER | PD_POINT, 1,
         {2960, 1000}, PICK_CTRL_POINT, {3000, 1000}, m_lineA, a1->m_pPoint, a1, nullptr},
        {"no candidate, no control points: the point", kNone, PD_ON_CANDIDATE | PD_POINT, 1, {2960, 1000},
         PICK_POINT, {3000, 1000}, m_lineA, a1->m_pPoint, a1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_tool.m_PickState.Reset();
        m_tool.m_PickState.m_nDetailMask = c.detail;
        CGPPrimitive* const candidates[] = {nullptr, m_lineA, m_lineB, m_border};
        Candidate(candidates[c.candidate]);
        g_ShowGradePoints = c.showGrading;
        const CPickInfo& pick = MoveIn(c.cursor);
        EXPECT_EQ(pick.m_nKind, c.kind);
        if (!c.kind) continue;
        EXPECT_EQ(pick.m_pPiece, m_piece);
        EXPECT_EQ(pick.m_nSize, 1);
        EXPECT_EQ(pick.m_pt, c.pt);
        EXPECT_EQ(pick.m_pHost, c.host);
        EXPECT_EQ(pick.m_pPoint, c.point);
        EXPECT_EQ(pick.m_Elem.m_pNode, c.elemNode);
        EXPECT_EQ(pick.m_Elem.m_pCtrlPoint, c.elemCp);
        if (c.elemNode || c.elemCp) {
            EXPECT_EQ(pick.m_Elem.m_pCurve, c.host);
            EXPECT_EQ(pick.m_Elem.m_nSize, 1);
        }
        if (c.kind == PICK_CROSSING) {
            EXPECT_EQ(pick.m_Line1.m_pCurve, c.host);
            EXPECT_EQ(pick.m_Line2.m_pCurve, c.host == m_lineA ? m_lineB : m_lineA);
        }
        if (c.kind == PICK_ON_LINE) {
            EXPECT_EQ(pick.m_Line1.m_pCurve, m_lineA);
            EXPECT_EQ(pick.m_Line1.m_pLine, m_lineA->GetLine());
        }
    }
    // The reference end of a point on the candidate is its nearer end by length:
    // 500 back from the last node, 1960 on from the first.
    m_tool.m_PickState.Reset();
    m_tool.m_PickState.m_nDetailMask = PD_ON_CANDIDATE;
    Candidate(m_lineA);
    const CPickInfo& nearEnd = MoveIn({3000, 2500});
    EXPECT_EQ(nearEnd.m_bFromStart, 0);
    EXPECT_EQ(nearEnd.m_nDistance, 500);
    EXPECT_EQ(nearEnd.m_ptRef, CPoint(3000, 3000));
    const CPickInfo& nearStart = MoveIn({2960, 1000});
    EXPECT_EQ(nearStart.m_bFromStart, 1);
    EXPECT_EQ(nearStart.m_nDistance, 1960);
    EXPECT_EQ(nearStart.m_pPoint, a0->m_pPoint);
    EXPECT_EQ(nearStart.m_ptRef, CPoint(1000, 1000));
}

// The whole-element stage takes the primitive itself, of the kinds asked for
// only, and only when nothing nearer in detail was found.
TEST_F(CandidatePick, WholeElementsAreTheirPrimitives) {
    struct Case {
        const char* name;
        int detail;
        int kinds;
        CPoint cursor;  // in the piece
        int kind;
        CGPPrimitive* host;
        CPoint pt;
    };
    const Case cases[] = {
        {"assistant line", PD_PIECE_ELEMENT, PK_ASSISTANT_CURVE, {2000, 1030}, PICK_PIECE_ELEMENT, m_lineA, {2000, 1000}},
        {"border", PD_PIECE_ELEMENT, PK_BORDER | PK_ASSISTANT_CURVE, {2000, 30}, PICK_PIECE_ELEMENT, m_border,
         {2000, 0}},
        {"border not asked for", PD_PIECE_ELEMENT, PK_ASSISTANT_CURVE, {2000, 30}, PICK_NONE, nullptr, {0, 0}},
        {"point mark", PD_PIECE_ELEMENT, PK_POINT_MARK, {530, 3500}, PICK_PIECE_ELEMENT, m_mark, {500, 3500}},
        {"point mark not asked for", PD_PIECE_ELEMENT, PK_ASSISTANT_CURVE | PK_BORDER, {530, 3500}, PICK_NONE,
         nullptr, {0, 0}},
        // A point on the line within the radius is taken before the line as a whole.
        {"a point first", PD_POINT | PD_PIECE_ELEMENT, PK_ASSISTANT_CURVE, {2960, 1030}, PICK_POINT, m_lineA,
         {3000, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_tool.m_PickState.Reset();
        m_tool.m_PickState.m_nDetailMask = c.detail;
        m_tool.m_PickState.m_nPieceKinds = c.kinds;
        const CPickInfo& pick = MoveIn(c.cursor);
        EXPECT_EQ(pick.m_nKind, c.kind);
        EXPECT_EQ(pick.m_pHost, c.host);
        if (!c.kind) continue;
        EXPECT_EQ(pick.m_pPiece, m_piece);
        EXPECT_EQ(pick.m_nSize, 1);
        EXPECT_EQ(pick.m_pt, c.pt);
    }
}

TEST_F(PickEngine, BaseSizeBeforeOtherSizes) {
    // Every corner but the first lies 500 units further right per size step.
    CGPattern* piece = Piece({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}}, {-20000, -20000}, 0.0, 500);
    const CPickInfo& base = Move(piece->PatternToScreen(2040, 0));
    EXPECT_EQ(base.m_nKind, PICK_POINT);
    EXPECT_EQ(base.m_nSize, 1);
    EXPECT_EQ(base.m_pt, CPoint(2000, 0));
    const CPickInfo& larger = Move(piece->PatternToScreen(2520, 0));
    EXPECT_EQ(larger.m_nKind, PICK_POINT);
    EXPECT_EQ(larger.m_nSize, 2);
    EXPECT_EQ(larger.m_pt, CPoint(2500, 0));
    // A size filter keeps the search in that size.
    m_tool.m_PickState.m_nSizeFilter = 0;
    const CPickInfo& smaller = Move(piece->PatternToScreen(1520, 0));
    EXPECT_EQ(smaller.m_nSize, 0);
    EXPECT_EQ(smaller.m_pt, CPoint(1500, 0));
}

TEST_F(PickEngine, TurnedPieceIsSearchedInItsOwnFrame) {
    const double angle = 30.0 * 3.14159265358979 / 180.0;
    CGPattern* piece = Piece({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}}, {-20000, -20000}, angle);
    for (CPoint corner : {CPoint(2000, 0), CPoint(2000, 2000), CPoint(0, 2000)}) {
        SCOPED_TRACE(corner.x + corner.y);
        const CPickInfo& pick = Move(piece->PatternToScreen(corner.x, corner.y) + CPoint(2, -2));
        EXPECT_EQ(pick.m_nKind, PICK_POINT);
        EXPECT_EQ(pick.m_pPiece, piece);
        EXPECT_EQ(pick.m_pt, corner);
    }
    // The turned corner is not where the unturned one would be.
    const CPoint unturned = m_style->ModelToScreen(CPoint(2000 + 20000, 2000 + 20000));
    EXPECT_NE(piece->PatternToScreen(2000, 2000), unturned);
}

TEST_F(PickEngine, CursorTextsEchoTypedTextAsTyped) {
    m_tool.m_strTyped = "12.5";
    const CPickInfo& onLine = Move(Px({2000, 1000}));
    ASSERT_EQ(onLine.m_nKind, PICK_ON_LINE);
    ASSERT_EQ(m_tool.m_PickState.m_CursorTexts.size(), 1u);
    EXPECT_EQ(m_tool.m_PickState.m_CursorTexts[0].m_strText, " D=12.5");
    EXPECT_EQ(m_tool.m_PickState.m_CursorTexts[0].m_bHighlight, 1);
    // 20 pixels right of the cursor's model point.
    EXPECT_EQ(m_tool.m_PickState.m_CursorTexts[0].m_ptPos, CPoint(2000 + 200, 1000));
    m_tool.m_strTypedX = "3";
    Move(Px({1000, 1000}));
    ASSERT_EQ(m_tool.m_PickState.m_CursorTexts.size(), 2u);
    EXPECT_EQ(m_tool.m_PickState.m_CursorTexts[0].m_strText, " CX=3");
    EXPECT_EQ(m_tool.m_PickState.m_CursorTexts[1].m_strText, " CY=?");
}

TEST_F(PickEngine, PlacedPointIsKeptUnchanged) {
    Move(Px({2000, 1000}));
    m_tool.PlacePickPoint(CPoint(2345, 1001));
    EXPECT_EQ(m_tool.m_PickState.m_Pick.m_nKind, PICK_ON_LINE);
    EXPECT_EQ(m_tool.m_PickState.m_Pick.m_pt, CPoint(2345, 1001));
    // A dialog open: the view's moves leave the pick alone.
    m_tool.m_bPosDlgOpen = 1;
    Move(Px({20000, 20000}));
    EXPECT_EQ(m_tool.m_PickState.m_Pick.m_pt, CPoint(2345, 1001));
}

TEST_F(PickEngine, NotPickingDoesNothing) {
    m_tool.m_bPicking = 0;
    EXPECT_EQ(m_tool.OnMouseMove(0, Px({2000, 1000})), 1);
    EXPECT_EQ(m_tool.m_PickState.m_Pick.m_nKind, PICK_NONE);
}

}  // namespace
