// The non-parallel edge tool on the tool harness (three sizes, base size S1,
// undo entries as the design file's bytes): the offset course, the distance
// of a point to it, adding a line and moving the picked line onto the course.
#include "GradingFixture.h"

#include "geometry/PolylineIntersect.h"
#include "model/piece/GBorder.h"
#include "platform/RecordingDC.h"
#include "platform/RecordingReporter.h"
#include "tools/grading/UnParallel.h"

#include <algorithm>

namespace {

CPointList Poly(std::initializer_list<CPoint> points) {
    CPointList out;
    for (CPoint p : points) out.AddTail(p);
    return out;
}

// How far the polyline lies to the right of a course running along +x, where
// the vertical through x meets it (y grows upwards: the right is -y).
int RightOffsetAt(const CPointList& polyline, int x) {
    CPointList hits;
    IntersectLinePolyline(1.0, 0.0, -double(x), polyline, hits);
    if (hits.IsEmpty()) return 1 << 30;
    return -hits.GetHead().y;
}

// A straight course from (0, 0) to (4000, 0) with control points every 10 mm:
// the offset is linear between points with a distance, constant before the
// first and after the last, passes over points without one and crosses the
// course where the distance changes sign.
TEST(UnParallelGeometry, OffsetPreview) {
    const std::vector<CPoint> positions = {{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}, {4000, 0}};
    const CPointList source = Poly({{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}, {4000, 0}});
    const int xs[] = {0, 500, 2000, 3500, 4000};
    const struct {
        const char* what;
        std::vector<int> set, distances;
        int offsets[5];  // to the right of the course at xs
    } cases[] = {
        {"no distance: the course itself", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {"one distance: parallel on both sides", {0, 0, 1, 0, 0}, {0, 0, 100, 0, 0}, {100, 100, 100, 100, 100}},
        {"two distances: linear between, constant outside", {0, 1, 0, 1, 0}, {0, 100, 0, 300, 0},
         {100, 100, 200, 300, 300}},
        {"negative distances lie to the left", {1, 0, 0, 0, 1}, {-100, 0, 0, 0, -300}, {-100, -125, -200, -275, -300}},
        {"a change of sign crosses the course", {1, 0, 0, 0, 1}, {-200, 0, 0, 0, 200}, {-200, -150, 0, 150, 200}},
        {"the first point's distance starts the run", {1, 0, 0, 1, 0}, {300, 0, 0, 0, 0}, {300, 250, 100, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPointList preview;
        CTUnParallel_P::BuildOffsetPreview(positions, c.distances, c.set, source, 100, &preview);
        ASSERT_GE(preview.GetCount(), 2);
        EXPECT_EQ(preview.GetHead().x, 0);
        EXPECT_EQ(preview.GetTail().x, 4000);
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(RightOffsetAt(preview, xs[i]), c.offsets[i], 2) << "x " << xs[i];
    }
    CPointList one = Poly({{500, 500}}), preview;
    CTUnParallel_P::BuildOffsetPreview({{500, 500}}, {100}, {1}, one, 100, &preview);
    EXPECT_EQ(preview, one);
}

// To the nearest foot within a segment, also when an earlier segment's foot
// lies within it too; beyond the ends to their straight continuation; no
// distance without a segment.
TEST(UnParallelGeometry, DistanceToPolyline) {
    const CPointList corner = Poly({{0, 0}, {1000, 0}, {1000, 1000}});
    const struct {
        const char* what;
        CPoint a;
        int distance;
    } cases[] = {
        {"beside the first segment", {500, 200}, 200},
        {"nearer the second segment", {900, 800}, 100},
        {"before the start", {-300, 400}, 400},
        {"past the end", {1200, 1500}, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CTUnParallel_P::DistanceToPolyline(c.a, corner, 100), c.distance);
    }
    EXPECT_EQ(CTUnParallel_P::DistanceToPolyline({500, 500}, Poly({{0, 0}, {0, 0}}), 100), 0);
}

class UnParallelTool : public GradingToolTest<CTUnParallel_P> {
protected:
    // A 40 x 20 mm piece whose bottom edge is one straight segment from
    // corner P0 through straight points P1 to P3 (P2 a grading point moving
    // 1 mm a size in y) to corner P4 (moving 2 mm a size in x).
    CGPattern* EdgePiece(CPoint offset, double angle) {
        CGPattern* piece = Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}}, offset, angle);
        CGPCurve* border = BorderOf(piece);
        CGPCtrlPoint* corner = border->GetCtrlPointByIndex(1);
        for (int s = 0; s < 3; ++s) corner->m_pPoint->SetPos(s, 4000 + 200 * (s - 1), 0);
        POSITION at = border->FindCtrlPoint(border->GetCtrlPointByIndex(0));
        for (int x : {1000, 2000, 3000}) {
            auto* cp = new CGPCtrlPoint(border);
            cp->m_nType = CPT_STRAIGHT;
            cp->m_bGrading = x == 2000;
            auto* p = new CGDPPoint(piece, 0, 0);
            for (int s = 0; s < 3; ++s) p->SetPos(s, x, x == 2000 ? 100 * (s - 1) : 0);
            piece->AddCtrlPoint(p);
            cp->m_pPoint = p;
            at = border->InsertCtrlPointAfter(at, cp, 0);
        }
        border->SetModified(-1);
        return piece;
    }
    std::vector<CGDPPoint*> EdgePoints(CGPattern* piece) {
        std::vector<CGDPPoint*> out;
        for (int i = 0; i < 5; ++i) out.push_back(BorderOf(piece)->GetCtrlPointByIndex(i)->m_pPoint);
        return out;
    }
    static std::vector<std::vector<CPoint>> AllPositions(const std::vector<CGDPPoint*>& points) {
        std::vector<std::vector<CPoint>> out;
        for (CGDPPoint* p : points) out.push_back({p->GetPos(0), p->GetPos(1), p->GetPos(2)});
        return out;
    }
    // The control point (or node) at a base-size point of the piece picked,
    // and the distance typed for it as the dialog passes it on.
    void Distance(CGPattern* piece, CPoint at, const std::string& text) {
        Click(m_tool, PieceAt(piece, at));
        ASSERT_NE(m_tool.GetDialog(), nullptr);
        m_tool.GetDialog()->m_strDistance = text;
        m_tool.GetDialog()->OnChangeDistance();
    }
    void Apply(int mode) {
        ASSERT_NE(m_tool.GetDialog(), nullptr);
        m_tool.GetDialog()->m_nMode = mode;
        m_tool.GetDialog()->OnApply();
    }
    // Every size's position is the base-size one plus what the grading was.
    static void ExpectGradesKept(const std::vector<std::vector<CPoint>>& before, const std::vector<CGDPPoint*>& now) {
        for (std::size_t i = 0; i < now.size(); ++i)
            for (int s : {0, 2}) {
                const CPoint want = now[i]->GetPos(1) + (before[i][static_cast<std::size_t>(s)] - before[i][1]);
                EXPECT_EQ(now[i]->GetPos(s), want) << "point " << i << " size " << s;
            }
    }
};

// One distance on P2 gives a parallel course 1 mm outside the edge: "增加"
// adds an assistant line on new points whose grade values are those of the
// points they were copied from; the border stays; one undo entry holding the
// bytes of before; afterwards the tool starts over with "0.0". A piece
// turned 90 degrees gives the same in its own frame.
TEST_F(UnParallelTool, AddsALineOnCopiedPoints) {
    // The line added is a white, plain piece line whatever the drawing settings.
    g_LineColor = RGB(0, 0, 255);
    g_LineStyle = 2;
    int row = 0;
    for (double angle : {0.0, M_PI / 2}) {
        SCOPED_TRACE(angle);
        CGPattern* piece = EdgePiece(CPoint(0, 30000 * row++), angle);
        const std::vector<CGDPPoint*> edge = EdgePoints(piece);
        const auto edgeBefore = AllPositions(edge);
        m_bytes.m_entries.clear();
        const std::vector<BYTE> before = Bytes();
        Click(m_tool, PieceAt(piece, {1500, 0}));
        ASSERT_EQ(m_tool.m_nStep, 1);
        EXPECT_EQ(m_tool.m_SegmentPoints.size(), 5u);
        Distance(piece, {2000, 0}, "1");
        Apply(0);
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(m_bytes.m_entries.back(), before);
        EXPECT_EQ(AllPositions(edge), edgeBefore);
        const auto lines = Primitives<CGAssistantCurve>(piece);
        ASSERT_EQ(lines.size(), 1u);
        CGDPLine* line = lines.front()->GetLine();
        const std::vector<CGDPPoint*> copies = NodePoints(line);
        ASSERT_EQ(copies.size(), 5u);
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(std::find(edge.begin(), edge.end(), copies[i]), edge.end());
            EXPECT_EQ(copies[i]->GetPos(1), CPoint(1000 * static_cast<int>(i), -100)) << i;
        }
        ExpectGradesKept(edgeBefore, copies);
        EXPECT_EQ(NodeTypes(line), (std::vector<int>{1, 1, 1, 1, 1}));
        std::vector<int> grading;
        for (POSITION pos = line->GetFirstNodePosition(); pos;) grading.push_back(line->GetNextNode(pos)->m_nGrading);
        EXPECT_EQ(grading, (std::vector<int>{1, 0, 1, 0, 1}));
        EXPECT_EQ(line->GetColor(), COLORREF(0xFFFFFF));
        EXPECT_EQ(line->GetLineType(), 0);
        EXPECT_EQ(line->IsVisible(), 1);
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_EQ(m_tool.GetDialog()->m_strDistance, "0.0");
        CheckModelInEverySize();
    }
}

// The added line's handles are points of its own, shown in white, at the
// source handles' places in every size, whatever the source handles look like.
TEST_F(UnParallelTool, AddedLineHandlesAreNewWhiteVisiblePoints) {
    CGPattern* piece = EdgePiece(CPoint(0, 0), 0.0);
    CGPCtrlPoint* curved = BorderOf(piece)->GetCtrlPointByIndex(1);
    curved->m_nType = CPT_CURVE;
    CGDPPoint* handles[2] = {new CGDPPoint(piece, RGB(0, 0, 255), 0), new CGDPPoint(piece, RGB(0, 0, 255), 0)};
    for (int s = 0; s < 3; ++s) {
        handles[0]->SetPos(s, 700 + 10 * s, 50);
        handles[1]->SetPos(s, 1300 - 10 * s, -50);
    }
    for (CGDPPoint* h : handles) piece->AddCtrlPoint(h);
    curved->m_pStartTangent = handles[0];
    curved->m_pEndTangent = handles[1];
    BorderOf(piece)->SetModified(-1);
    Click(m_tool, PieceAt(piece, {1500, 0}));
    ASSERT_EQ(m_tool.m_nStep, 1);
    ASSERT_EQ(m_tool.m_SegmentPoints.size(), 3u);
    ASSERT_EQ(m_tool.m_SegmentPoints[1], curved);
    Distance(piece, m_tool.m_SegmentPoints.back()->m_pPoint->GetPos(1), "1");
    Apply(0);
    const auto lines = Primitives<CGAssistantCurve>(piece);
    ASSERT_EQ(lines.size(), 1u);
    POSITION pos = lines.front()->GetLine()->GetFirstNodePosition();
    lines.front()->GetLine()->GetNextNode(pos);
    const CGDCtrlPoint* node = lines.front()->GetLine()->GetNextNode(pos);
    const CGDPPoint* copies[2] = {node->m_pStartTangent, node->m_pEndTangent};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        ASSERT_NE(copies[k], nullptr);
        EXPECT_NE(copies[k], handles[k]);
        EXPECT_EQ(copies[k]->GetColor(), COLORREF(0xFFFFFF));
        EXPECT_EQ(copies[k]->IsVisible(), 1);
        for (int s = 0; s < 3; ++s) EXPECT_EQ(copies[k]->GetPos(s), handles[k]->GetPos(s)) << "size " << s;
    }
    CheckModelInEverySize();
}

// "替换" moves the picked line's own points onto the course, the border's
// end corners too (so the next segment starts at the moved corner), each
// keeping its grade values; on an assistant line a negative distance moves it
// the other way. One undo entry; rolling it back gives the bytes of before.
TEST_F(UnParallelTool, ReplaceMovesTheLinesOwnPoints) {
    {
        SCOPED_TRACE("border segment, distances 1 and 3 mm at P1 and P3");
        CGPattern* piece = EdgePiece(CPoint(0, 0), 0.0);
        const std::vector<CGDPPoint*> edge = EdgePoints(piece);
        const auto edgeBefore = AllPositions(edge);
        const std::vector<BYTE> before = Bytes();
        Click(m_tool, PieceAt(piece, {1500, 0}));
        Distance(piece, {1000, 0}, "1");
        Distance(piece, {3000, 0}, "3");
        Apply(1);
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(BorderOf(piece)->GetCtrlPointCount(), 7);
        const int want[] = {-100, -100, -200, -300, -300};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(edge[static_cast<std::size_t>(i)]->GetPos(1), CPoint(1000 * i, want[i])) << i;
        ExpectGradesKept(edgeBefore, edge);
        CPointList outline;
        BorderOf(piece)->GetPolyline(1, &outline);
        EXPECT_NE(outline.Find(CPoint(4000, -300)), nullptr);
        EXPECT_NE(outline.Find(CPoint(4000, 2000)), nullptr);
        ASSERT_TRUE(m_bytes.RollBack());
        EXPECT_EQ(Bytes(), before);
    }
    {
        SCOPED_TRACE("assistant line, -0.5 mm at its middle node");
        m_bytes.m_entries.clear();
        CGPattern* piece = Rect(CPoint(0, 60000), 0.0);
        CGAssistantCurve* curve = PieceLine(piece, {{1000, 1000}, {2000, 1000}, {3000, 1000}}, [](CPoint p, int i, int s) {
            return CPoint(p.x + 100 * i * (s - 1), p.y);
        });
        const std::vector<CGDPPoint*> nodes = NodePoints(curve->GetLine());
        const auto nodesBefore = AllPositions(nodes);
        Click(m_tool, PieceAt(piece, {1500, 1000}));
        ASSERT_EQ(m_tool.m_Nodes.size(), 3u);
        Distance(piece, {2000, 1000}, "-0.5");
        Apply(1);
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        ASSERT_EQ(NodePoints(curve->GetLine()), nodes);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(nodes[static_cast<std::size_t>(i)]->GetPos(1), CPoint(1000 + 1000 * i, 1050));
        ExpectGradesKept(nodesBefore, nodes);
        EXPECT_EQ(Primitives<CGAssistantCurve>(piece).size(), 1u);
    }
}

// Replacing a border segment keeps the border's seam-line copy and the notch
// on it, in every size: the copy's points beside the corners move as the
// corners moved, the others within the moves of the border points around
// them.
TEST_F(UnParallelTool, ReplacingABorderSegmentKeepsTheSeamLineCopy) {
    CGPattern* piece = EdgePiece(CPoint(0, 0), 0.0);
    const CSeamLineDropWatch watch;
    CGSeamLine* copy = SeamLineCopy(piece, 1000);
    CGSeamLineNotch* notch = SeamLineNotch(piece, copy);
    const std::vector<std::vector<CPoint>> cut = CtrlPositions(copy), was = CtrlPositions(BorderOf(piece));
    Click(m_tool, PieceAt(piece, {1500, 0}));
    Distance(piece, {1000, 0}, "1");
    Distance(piece, {3000, 0}, "3");
    Apply(1);
    auto* border = static_cast<CGBorder*>(BorderOf(piece));
    ASSERT_EQ(border->GetSeamLinePartner(), copy);
    EXPECT_EQ(Primitives<CGSeamLineNotch>(piece).size(), 1u);
    const std::vector<std::vector<CPoint>> now = CtrlPositions(copy);
    ASSERT_EQ(now.size(), cut.size());
    for (std::size_t i = 0; i < now.size(); ++i)
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(testing::Message() << "point " << i << ", size " << s);
            EXPECT_TRUE(piece->IsInSize(s, copy) && piece->IsInSize(s, notch));
            const auto moved = [&](std::size_t k) {
                const CPoint at = border->GetCtrlPointByIndex(static_cast<int>(k))->m_pPoint->GetPos(s);
                return CPoint(at.x - was[k][s].x, at.y - was[k][s].y);
            };
            const CPoint by(now[i][s].x - cut[i][s].x, now[i][s].y - cut[i][s].y);
            if (i == 0 || i >= 4) {
                EXPECT_NEAR(by.x, moved(i).x, 2);
                EXPECT_NEAR(by.y, moved(i).y, 2);
                continue;
            }
            const CPoint a = moved(i - 1), b = moved(i + 1);
            EXPECT_GE(by.y, std::min({a.y, b.y, moved(i).y}) - 2);
            EXPECT_LE(by.y, std::max({a.y, b.y, moved(i).y}) + 2);
            EXPECT_NEAR(by.x, 0, 2);
        }
    // The copy kept: nothing to tell.
    EXPECT_TRUE(watch.Names().empty());
}

// The dialog's distance for a picked point: the typed one, else the point's
// distance to the course (square to the sloping course between two typed
// distances, so P2 between 1 and 3 mm shows 1.99);
// a point of the border outside the picked segment opens nothing and a
// distance typed then is not kept; cursor and prompts by step.
TEST_F(UnParallelTool, PickedPointsAndTheirDistances) {
    m_runner.SetModelessAllowed(true);
    CGPattern* piece = EdgePiece(CPoint(0, 0), 0.0);
    Move(m_tool, PieceAt(piece, {1500, 5000}));
    EXPECT_EQ(m_draft.m_nCursor, IDC_CURSOR_UNPARALLEL);
    EXPECT_EQ(m_draft.m_prompts.back(), IDS_PROMPT_UNPARALLEL_LINE);
    Click(m_tool, PieceAt(piece, {1500, 0}));
    Move(m_tool, PieceAt(piece, {1500, 5000}));
    EXPECT_EQ(m_draft.m_prompts.back(), IDS_PROMPT_UNPARALLEL_POINTS);
    EXPECT_FALSE(m_tool.GetDialog()->IsShown());
    Distance(piece, {1000, 0}, "1");
    EXPECT_TRUE(m_tool.GetDialog()->IsShown());
    Distance(piece, {3000, 0}, "3");
    const struct {
        CPoint at;
        const char* text;
    } shown[] = {{{2000, 0}, "1.99"}, {{1000, 0}, "1"}, {{4000, 0}, "3"}};
    for (const auto& c : shown) {
        Click(m_tool, PieceAt(piece, c.at));
        EXPECT_EQ(m_tool.GetDialog()->m_strDistance, c.text) << c.at.x;
    }
    EXPECT_EQ(m_tool.m_Set, (std::vector<int>{0, 1, 0, 1, 0}));
    const std::vector<int> distances = m_tool.m_Distances;
    Distance(piece, {4000, 2000}, "7");
    EXPECT_EQ(m_tool.m_Distances, distances);
    EXPECT_EQ(m_tool.m_Set, (std::vector<int>{0, 1, 0, 1, 0}));
    m_tool.Cancel();
    EXPECT_FALSE(m_tool.GetDialog()->IsShown());
}

// What leaves the style alone: "应用" without a distance or with only 0,
// a distance beyond what a file holds (refused with a message, the tool
// keeps its step), "重做" (the mode chosen stays), Esc and a tool switch;
// none records an undo entry, and every start-over writes "0.0" back.
TEST_F(UnParallelTool, WhatLeavesTheStyleAlone) {
    CGPattern* piece = EdgePiece(CPoint(0, 0), 0.0);
    const std::vector<BYTE> before = Bytes();
    const struct {
        const char* what;
        const char* distance;  // null: none typed
        std::function<void(CTUnParallel_P&)> end;
        bool startsOver;
        std::size_t messages;
    } cases[] = {
        {"apply without a distance", nullptr, [this](CTUnParallel_P&) { Apply(0); }, true, 0},
        {"apply with 0", "0", [this](CTUnParallel_P&) { Apply(0); }, true, 0},
        {"apply beyond the file's range", "99999999", [this](CTUnParallel_P&) { Apply(0); }, false, 1},
        {"redo", "2",
         [](CTUnParallel_P& tool) {
             tool.GetDialog()->m_nMode = 1;
             tool.GetDialog()->OnMode();
             tool.GetDialog()->OnCancel();
             EXPECT_EQ(tool.m_nReplace, 1);
             EXPECT_EQ(tool.GetDialog()->m_nMode, 1);
             tool.SetReplaceMode(0);
         },
         true, 0},
        {"escape", "2", [](CTUnParallel_P& tool) { tool.Cancel(); }, true, 0},
        {"tool switch", "2",
         [](CTUnParallel_P& tool) {
             tool.Deactivate();
             EXPECT_EQ(tool.GetDialog(), nullptr);
             tool.Activate();
         },
         true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingReporter messages;
        Click(m_tool, PieceAt(piece, {1500, 0}));
        ASSERT_EQ(m_tool.m_nStep, 1);
        if (c.distance) Distance(piece, {2000, 0}, c.distance);
        c.end(m_tool);
        EXPECT_EQ(m_tool.m_nStep, c.startsOver ? 0 : 1);
        EXPECT_TRUE(m_bytes.m_entries.empty());
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(messages.Count(), c.messages);
        m_tool.StartOver();
        EXPECT_EQ(m_tool.m_pLine, nullptr);
        if (m_tool.GetDialog()) {
            EXPECT_EQ(m_tool.GetDialog()->m_strDistance, "0.0");
        }
    }
}

// A box takes a segment when it catches exactly one, an assistant line when
// it catches only that; a box over two segments takes nothing.
TEST_F(UnParallelTool, BoxTakesOneSegmentOrOneLine) {
    CGPattern* piece = EdgePiece(CPoint(0, 0), 0.0);
    CGAssistantCurve* curve = PieceLine(piece, {{1000, 1000}, {3000, 1000}}, [](CPoint p, int, int) { return p; });
    const struct {
        const char* what;
        CPoint from, to;
        CGPPrimitive* taken;
    } cases[] = {
        {"one border segment", {1500, -300}, {2500, 300}, BorderOf(piece)},
        {"the assistant line alone", {1500, 700}, {2500, 1300}, curve},
        {"two segments", {3500, -300}, {4500, 300}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DragPx(m_tool, Px(PieceAt(piece, c.from)), Px(PieceAt(piece, c.to)));
        EXPECT_EQ(m_tool.m_pLine, c.taken);
        EXPECT_EQ(m_tool.m_nStep, c.taken ? 1 : 0);
        m_tool.StartOver();
    }
}

}  // namespace

namespace {

// A line bending 20 degrees to the left at N2 and offset 10 mm into the bend:
// the normal at N1, 1 mm before the bend, meets the course beyond the corner
// the normal at N2 meets, so the two change order and one goes: the one that
// is no grading point. The ends move onto the course's ends; one undo entry.
TEST_F(UnParallelTool, ReversedOrderDropsANonGradingPoint) {
    const struct {
        const char* what;
        int grading1, grading2;
        CPoint kept;  // the inner node left, where it lands
    } cases[] = {
        {"N1 is no grading point", 0, 1, {-176, 1000}},
        {"N2 is no grading point", 1, 0, {-100, 1028}},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_bytes.m_entries.clear();
        CGPattern* piece = Piece({{-3000, -1000}, {3000, -1000}, {3000, 3000}, {-3000, 3000}}, CPoint(0, 30000 * row++));
        CGAssistantCurve* curve = AddPieceLine(piece, {{{-2000, 0}, {0, 0}, NODE_CORNER, 1},
                                                       {{-100, 0}, {0, 50}, NODE_CORNER, c.grading1},
                                                       {{0, 0}, {50, 0}, NODE_CORNER, c.grading2},
                                                       {{1879, 684}, {0, 0}, NODE_CORNER, 1}});
        const std::vector<CGDPPoint*> points = NodePoints(curve->GetLine());
        const auto before = AllPositions(points);
        const std::vector<BYTE> bytes = Bytes();
        Click(m_tool, PieceAt(piece, {-1000, 0}));
        ASSERT_EQ(m_tool.m_Nodes.size(), 4u);
        Distance(piece, {-2000, 0}, "-10");
        Apply(1);
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(m_bytes.m_entries.back(), bytes);
        const std::vector<CGDPPoint*> now = NodePoints(curve->GetLine());
        ASSERT_EQ(now.size(), 3u);
        EXPECT_EQ(now[1], points[c.grading1 ? 1 : 2]);
        EXPECT_NEAR(now[0]->GetPos(1).x, -2000, 2);
        EXPECT_NEAR(now[0]->GetPos(1).y, 1000, 2);
        EXPECT_NEAR(now[1]->GetPos(1).x, c.kept.x, 2);
        EXPECT_NEAR(now[1]->GetPos(1).y, c.kept.y, 2);
        EXPECT_NEAR(now[2]->GetPos(1).x, 1537, 2);
        EXPECT_NEAR(now[2]->GetPos(1).y, 1624, 2);
        ExpectGradesKept({before[0], before[c.grading1 ? 1u : 2u], before[3]}, now);
    }
}

}  // namespace

namespace {

// Once points have distances the tool draws the course in the first mark
// colour over the piece, and beside each such point its distance.
TEST_F(UnParallelTool, DrawsTheCourseAndTheDistances) {
    g_MarkColor1 = RGB(200, 10, 20);
    CGPattern* piece = EdgePiece(CPoint(0, 0), 0.0);
    Click(m_tool, PieceAt(piece, {1500, 0}));
    Distance(piece, {1000, 0}, "1");
    Distance(piece, {3000, 0}, "3");
    CRecordingDC dc;
    m_tool.Draw(&dc);
    std::vector<CPoint> screen;
    for (CPoint p : m_tool.m_Preview) screen.push_back(Px(PieceAt(piece, p)));
    COLORREF pen = 0;
    bool course = false;
    std::vector<std::string> texts;
    for (const SDCCall& call : dc.GetCalls()) {
        if (call.kind == SDCCall::EKind::SelectPen) pen = call.colour;
        // The course's points, as the screen rounds them (within a pixel).
        if (call.kind == SDCCall::EKind::TextOut) texts.push_back(call.text);
        if (call.kind != SDCCall::EKind::Polyline || pen != g_MarkColor1 || call.points.size() < screen.size()) continue;
        course = course || std::equal(screen.begin(), screen.end(), call.points.begin(), [](CPoint a, CPoint b) {
                     return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
                 });
    }
    EXPECT_TRUE(course) << dc.Dump();
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "3"})) << dc.Dump();
}

}  // namespace
