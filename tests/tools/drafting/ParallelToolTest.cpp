// The parallel construction (offsets, joints, loop cuts, distances) and the
// parallel tool on the harness with a document whose undo entries are the
// design file's bytes, so a rollback really replaces the style.
#include "DraftFixture.h"

#include "geometry/Distances.h"
#include "geometry/RectMapping.h"
#include "model/file/StyleFile.h"
#include "tooldialogs/drafting/ParallelLineDlg.h"
#include "tools/drafting/IntParallel.h"
#include "tools/drafting/Parallel.h"

#include <cmath>
#include <functional>
#include <memory>
#include <random>

namespace {

CPointList Poly(std::initializer_list<CPoint> points) {
    CPointList list;
    for (const CPoint& p : points) list.AddTail(p);
    return list;
}

std::vector<CPoint> Points(const CPointList& list) {
    std::vector<CPoint> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos));
    return out;
}

// ---- the construction.

TEST(ParallelBuild, StraightLinesAndReversalsOffsetSquareToTheirSegments) {
    struct Case {
        const char* what;
        CPointList source;
        int side;
        std::vector<CPoint> expected;
    } cases[] = {
        {"two points, side 0", Poly({{0, 0}, {1000, 0}}), 0, {{0, 50}, {1000, 50}}},
        {"two points, side 1", Poly({{0, 0}, {1000, 0}}), 1, {{0, -50}, {1000, -50}}},
        {"a slanted segment moves both ends by one rounded vector", Poly({{0, 0}, {300, 400}}), 0, {{-40, 30}, {260, 430}}},
        // The way back runs parallel: the joint is the midpoint of the gap.
        {"a reversal", Poly({{0, 0}, {1000, 0}, {0, 0}}), 0, {{0, 50}, {1000, 0}, {0, -50}}},
        {"a right angle is mitred", Poly({{0, 0}, {1000, 0}, {1000, 1000}}), 1, {{0, -50}, {1050, -50}, {1050, 1000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPointList out;
        CTParallel::OffsetPolyline(100, c.source, c.side, 50, &out);
        EXPECT_EQ(Points(out), c.expected);
    }
}

TEST(ParallelBuild, NearHairpinsStayNearTheirLine) {
    // Turns of 179.4 and 178 degrees; without a limit the mitre of the outer
    // side lies some 10,000 units beyond the tip.
    for (int rise : {100, 350}) {
        for (int side : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "rise " << rise << " side " << side);
            const CPointList source = Poly({{0, 0}, {10000, 0}, {0, rise}});
            CPointList out;
            CTParallel::OffsetPolyline(100, source, side, 50, &out);
            ASSERT_GE(out.GetCount(), 2);
            for (const CPoint& p : Points(out)) EXPECT_LT(PointToPolylineDistance(p, source), 25 * 50.0);
        }
    }
}

TEST(ParallelBuild, SmallClosedCurvesOffsetInAndOut) {
    // A closed circle of radius 300 about (1000, 1000), 72 samples.
    CPointList circle;
    for (int i = 0; i <= 72; ++i) {
        const double a = i * 2.0 * 3.14159265358979 / 72;
        circle.AddTail(CPoint(1000 + static_cast<int>(std::lround(300 * std::cos(a))),
                              1000 + static_cast<int>(std::lround(300 * std::sin(a)))));
    }
    circle.SetAt(circle.GetTailPosition(), circle.GetHead());
    std::vector<CPointList> segments{circle}, out;
    std::vector<double> radii;
    for (int side : {0, 1}) {
        CTParallel::OffsetSegments(100, side, 100, segments, &out);
        ASSERT_EQ(out.size(), 1u);
        double lo = 1e9, hi = 0;
        for (const CPoint& p : Points(out[0])) {
            const double r = std::hypot(p.x - 1000.0, p.y - 1000.0);
            lo = std::min(lo, r);
            hi = std::max(hi, r);
        }
        EXPECT_LT(hi - lo, 6.0) << "side " << side;
        radii.push_back((lo + hi) / 2);
    }
    // Counter-clockwise, the left side (0) is the inside.
    EXPECT_NEAR(radii[0], 200, 4);
    EXPECT_NEAR(radii[1], 400, 4);
    // Inward by more than the radius: what is left stays within the circle's box.
    CTParallel::OffsetSegments(100, 0, 500, segments, &out);
    for (const CPointList& part : out)
        for (const CPoint& p : Points(part)) {
            EXPECT_LE(std::abs(p.x - 1000), 900);
            EXPECT_LE(std::abs(p.y - 1000), 900);
        }
}

TEST(ParallelBuild, OpenLoopsAreCutAtTheFirstCrossingAndTheIndexedScanAgrees) {
    // A polyline that crosses itself once: the loop between the crossing segments goes.
    CPointList once = Poly({{0, 0}, {1000, 0}, {1000, 500}, {500, 500}, {500, -500}, {2000, -500}});
    CTParallel::RemoveLoopsOpen(once);
    EXPECT_EQ(Points(once), (std::vector<CPoint>{{0, 0}, {500, 0}, {500, -500}, {2000, -500}}));
    // Random walks: the grid only skips pairs that cannot cross.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> step(-400, 400);
    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE(trial);
        CPointList walk;
        CPoint p(0, 0);
        const int n = 8 + trial;
        for (int i = 0; i < n; ++i) {
            walk.AddTail(p);
            p = CPoint(p.x + step(random) + 60, p.y + step(random));
        }
        CPointList plain(walk), indexed(walk);
        CTParallel::RemoveLoopsOpenPlain(plain);
        CTParallel::RemoveLoopsOpen(indexed);
        EXPECT_EQ(Points(indexed), Points(plain));
    }
}

// A closed polyline's loops are cut in place: the points keep their order
// and the first point stays first (the offset is split back into its
// segments from there); a loop larger than the rest replaces it.
TEST(ParallelBuild, ClosedLoopsAreCutInPlace) {
    using Pts = std::vector<CPoint>;
    const Pts square{{0, 0}, {10000, 0}, {10000, 10000}, {7000, 10000}, {5000, 10000}, {5000, 9000}, {0, 9000}};
    struct Case {
        const char* what;
        Pts in, out;
    } cases[] = {
        {"an ear on the top edge, the first point repeated at the end",
         {{0, 0}, {10000, 0}, {10000, 10000}, {7000, 10000}, {4000, 10000}, {4000, 11000}, {5000, 11000}, {5000, 9000},
          {0, 9000}, {0, 0}},
         square},
        {"the same, not repeated",
         {{0, 0}, {10000, 0}, {10000, 10000}, {7000, 10000}, {4000, 10000}, {4000, 11000}, {5000, 11000}, {5000, 9000},
          {0, 9000}},
         square},
        {"an ear on the right edge, a bend on the top",
         {{0, 0}, {10000, 0}, {10000, 4000}, {12000, 4000}, {12000, 6000}, {9000, 6000}, {9000, 3000}, {10000, 3000},
          {10000, 10000}, {3000, 10000}, {3000, 12000}, {1000, 12000}, {1000, 8000}, {0, 8000}},
         {{0, 0}, {10000, 0}, {10000, 3000}, {10000, 10000}, {3000, 10000}, {3000, 12000}, {1000, 12000}, {1000, 8000},
          {0, 8000}}},
        {"a loop larger than the rest", {{0, 0}, {6000, 6000}, {6000, 0}, {0, 2000}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPointList list;
        for (CPoint p : c.in) list.AddTail(p);
        CTParallel::RemoveLoopsClosed(list);
        if (!c.out.empty()) {
            EXPECT_EQ(Points(list), c.out);
            continue;
        }
        // Only the larger lobe is left, from the crossing on.
        const Pts left = Points(list);
        ASSERT_FALSE(left.empty());
        EXPECT_EQ(left.front(), CPoint(1500, 1500));
        for (CPoint p : left) EXPECT_GE(p.x, p.y - 1) << p.x << "," << p.y;
    }
}

TEST(ParallelBuild, DistancesAreMeasuredSquareToTheNearestSegment) {
    const std::vector<CPointList> line{Poly({{0, 0}, {1000, 0}}), Poly({{1000, 0}, {1000, 1000}})};
    struct Case {
        CPoint point;
        int distance;
    } cases[] = {{{500, 300}, 300}, {{1300, 500}, 300}, {{-200, 40}, 40}, {{1000, 1800}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(CTParallel::DistanceToLine(c.point, line), c.distance);
    }
    EXPECT_EQ(CTParallel::DistanceToLine({5, 5}, {}), 0);
}

// ---- the tool.

class ParallelTool : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        UseBytesUndo();
        m_draft.m_tools[ID_TOOL_PARALLEL] = &m_parallel;
        m_a = Point({1000, 1000});
        m_b = Point({5000, 1000});
        m_line = Line({m_a, m_b});
        m_parallel.Reset();
    }
    void TearDown() override {
        m_parallel.m_nMode = 1;
        DraftTest::TearDown();
    }
    // The parallel dialog's next run: the values typed, then OK.
    void AnswerDialog(const char* distance, int number, const char* spacing) {
        m_runner.ExpectDialog<CParallelLineDlg>(IDD_PARALLEL_LINE, [=](CParallelLineDlg& dlg) {
            dlg.m_strDistance = distance;
            dlg.m_nNumber = number;
            dlg.m_strSpacing = spacing;
            dlg.OnChangeValues();
            dlg.OnOK();
        });
    }
    // The style's visible lines other than the first, as their base polylines.
    std::vector<std::vector<CPoint>> NewLines() {
        std::vector<std::vector<CPoint>> out;
        auto lines = StyleElements<CGDPLine>();
        for (std::size_t i = 1; i < lines.size(); ++i) {
            if (!lines[i]->IsVisible()) continue;
            std::vector<CPoint> points;
            for (CGDPPoint* p : NodePoints(lines[i])) points.push_back(p->GetPos(1));
            out.push_back(points);
        }
        return out;
    }
    // Every element of the style is visible: no working copy is left behind.
    int HiddenLines() {
        int hidden = 0;
        for (CGDPLine* line : StyleElements<CGDPLine>()) hidden += line->IsVisible() ? 0 : 1;
        return hidden;
    }

    CTParallel m_parallel;
    CGDPPoint *m_a = nullptr, *m_b = nullptr;
    CGDPLine* m_line = nullptr;
};

TEST_F(ParallelTool, TypedDistancesClickedPointsAndTheDialogInBothModes) {
    using Lines = std::vector<std::vector<CPoint>>;
    struct Case {
        const char* what;
        int count, spacing;
        std::function<void()> act;
        Lines expected;
    } cases[] = {
        {"a typed distance on the cursor's side", 3, 200,
         [this] {
             Move(m_parallel, {3000, 700});
             Type(m_parallel, "5");
             Click(m_parallel, {3000, 700});
         },
         {{{1000, 500}, {5000, 500}}}},
        {"a click on a design point makes one parallel through it", 3, 200,
         [this] {
             Point({2500, 1800});
             Click(m_parallel, {2500, 1800});
         },
         {{{1000, 1800}, {5000, 1800}}}},
        {"the dialog: three parallels 2 mm apart", 1, 200,
         [this] {
             AnswerDialog("5", 3, "2");
             Click(m_parallel, {3000, 1600});
         },
         {{{1000, 1500}, {5000, 1500}}, {{1000, 1700}, {5000, 1700}}, {{1000, 1900}, {5000, 1900}}}},
        {"spacing 0 gives one parallel", 1, 200,
         [this] {
             AnswerDialog("5", 3, "0");
             Click(m_parallel, {3000, 1600});
         },
         {{{1000, 1500}, {5000, 1500}}}},
        {"a typed distance and Enter away from lines: the remembered count", 2, 300,
         [this] {
             Move(m_parallel, {3000, 2600});
             // Typing re-runs the move where the cursor rests.
             m_draft.m_ptCursor = Px({3000, 2600});
             Type(m_parallel, "5");
             m_parallel.OnEnterDown();
         },
         {{{1000, 1500}, {5000, 1500}}, {{1000, 1800}, {5000, 1800}}}},
    };
    for (int mode : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", mode " << mode);
            TearDown();
            SetUp();
            m_parallel.m_nMode = mode;
            g_ParallelOption = c.count;
            g_ParallelDistance = c.spacing * 100;  // 1/10000 mm at 100 units a mm
            const int pushes = m_bytes.m_nPushes;
            Click(m_parallel, {3000, 1000});
            ASSERT_EQ(m_parallel.m_nStep, 1);
            c.act();
            EXPECT_EQ(m_parallel.m_nStep, 0);
            EXPECT_EQ(NewLines(), c.expected);
            EXPECT_EQ(HiddenLines(), 0);
            // One undo entry for the whole action.
            EXPECT_EQ(m_bytes.m_nPushes - pushes, 1);
            EXPECT_EQ(m_bytes.m_entries.size(), 1u);
            EXPECT_TRUE(m_runner.Problems().empty());
            CheckModelInEverySize();
        }
    }
}

TEST_F(ParallelTool, CopyModeLeavesTheFileAsItWasWhenTheActionEndsWithoutParallels) {
    struct Case {
        const char* what;
        std::function<void()> end;
    } cases[] = {
        {"Cancel", [this] { m_parallel.Cancel(); }},
        {"a tool change", [this] { m_parallel.Deactivate(); }},
        {"undo of the step", [this] {
             EXPECT_EQ(m_parallel.CanUndoStep(), 1);
             EXPECT_EQ(m_parallel.UndoStep(), 1);
         }},
        {"Cancel in the dialog", [this] {
             m_runner.ExpectDialog<CParallelLineDlg>(IDD_PARALLEL_LINE, [](CParallelLineDlg& dlg) {
                 dlg.m_nNumber = 4;
                 dlg.OnChangeValues();
                 dlg.OnCancel();
             });
             Click(m_parallel, {3000, 1600});
         }},
        {"a typed 0", [this] {
             Type(m_parallel, "0");
             Click(m_parallel, {3000, 1600});
         }},
        {"Shift to offset mode, then Cancel", [this] {
             m_parallel.OnShiftDown();
             EXPECT_EQ(m_parallel.m_nMode, 0);
             m_parallel.Cancel();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const std::vector<BYTE> before = Bytes();
        Click(m_parallel, {3000, 1000});
        Move(m_parallel, {3000, 1600});
        // The working copies stand hidden in the style.
        EXPECT_EQ(HiddenLines(), 1);
        EXPECT_EQ(m_parallel.CanUndoStep(), 1);
        EXPECT_EQ(m_parallel.HasWorkingCopies(), 1);
        c.end();
        EXPECT_EQ(m_parallel.HasWorkingCopies(), 0);
        EXPECT_EQ(m_parallel.m_nStep, 0);
        EXPECT_TRUE(m_parallel.m_Copies.empty());
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
        EXPECT_EQ(m_parallel.CanUndoStep(), 0);
        EXPECT_TRUE(m_runner.Problems().empty());
    }
}

TEST_F(ParallelTool, AReplacedStyleMakesTheToolForgetItsCopies) {
    Click(m_parallel, {3000, 1000});
    Move(m_parallel, {3000, 1600});
    ASSERT_EQ(m_parallel.m_Copies.size(), 1u);
    // Another command replaced the style (an undo through the document, an open).
    ASSERT_EQ(m_bytes.RollBack(), 1);
    const std::vector<BYTE> after = Bytes();
    const int rollBacks = m_bytes.m_nRollBacks;
    m_parallel.Reset();
    EXPECT_TRUE(m_parallel.m_Copies.empty());
    EXPECT_EQ(m_bytes.m_nRollBacks, rollBacks);
    EXPECT_EQ(Bytes(), after);
}

TEST_F(ParallelTool, NodesMergedAtSegmentJointsLeaveNoPointBehind) {
    // A curve run then a straight run: the offset's segments meet at a joint
    // whose two new nodes merge into one.
    auto* bent = new CGDPLine(m_style, 0, 1);
    CGDCtrlPointList nodes;
    const CPoint at[] = {{1000, 5000}, {3000, 6000}, {5000, 5000}, {9000, 5000}};
    const int types[] = {NODE_CORNER, NODE_CURVE, NODE_CORNER, NODE_CORNER};
    for (int i = 0; i < 4; ++i) {
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = Point(at[i]);
        node->m_nType = types[i];
        nodes.AddTail(node);
    }
    bent->SetNodes(nodes);
    m_style->AddCtrlPoint(bent);
    m_parallel.m_nMode = 0;
    Click(m_parallel, {8000, 5000});
    ASSERT_EQ(m_parallel.m_pLine, bent);
    Move(m_parallel, {8000, 4000});
    Type(m_parallel, "5");
    Click(m_parallel, {8000, 4000});
    CGDPLine* made = StyleElements<CGDPLine>().back();
    ASSERT_NE(made, bent);
    EXPECT_GE(made->GetNodeCount(), 3);
    // Every design point of the style stands under some line or is shown.
    for (CGDPPoint* p : StyleElements<CGDPPoint>()) {
        bool used = p->IsVisible() != 0;
        for (CGDPLine* line : StyleElements<CGDPLine>()) used = used || line->HasPoint(p);
        EXPECT_TRUE(used) << p->GetPos(1).x << "," << p->GetPos(1).y;
    }
    CheckModelInEverySize();
}

TEST_F(ParallelTool, ShiftTogglesOnceAndTheModeOutlivesAReset) {
    EXPECT_EQ(m_parallel.m_nMode, 1);
    EXPECT_EQ(m_parallel.OnShiftDown(), 1);
    EXPECT_EQ(m_parallel.OnShiftDown(), 0);  // key repeat
    EXPECT_EQ(m_parallel.OnShiftUp(), 1);
    EXPECT_EQ(m_parallel.m_nMode, 0);
    m_parallel.Cancel();
    m_parallel.Deactivate();
    EXPECT_EQ(m_parallel.m_nMode, 0);
}

TEST_F(ParallelTool, APieceSegmentGivesAGradedAssistantCurveInEverySize) {
    // A rectangle piece whose right side grows 100 units a size.
    CGPattern* piece = Piece({{10000, 10000}, {14000, 10000}, {14000, 13000}, {10000, 13000}}, {0, 0}, 0.0, 100);
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        m_parallel.m_nMode = mode;
        Click(m_parallel, {12000, 10000});
        ASSERT_EQ(m_parallel.m_nStep, 1);
        ASSERT_EQ(m_parallel.m_pPiece, piece);
        Move(m_parallel, {12000, 10600});
        Type(m_parallel, "5");
        Click(m_parallel, {12000, 10600});
        auto curves = Primitives<CGAssistantCurve>(piece);
        ASSERT_EQ(curves.size(), static_cast<std::size_t>(mode + 1));
        curves = {curves.back()};
        CGDPLine* line = curves[0]->GetLine();
        ASSERT_NE(line, nullptr);
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(s);
            EXPECT_TRUE(piece->IsInSize(s, curves[0]));
            CPointList polyline;
            line->BuildSizePolyline(s, &polyline);
            ASSERT_GE(polyline.GetCount(), 2);
            EXPECT_EQ(polyline.GetHead(), CPoint(10000, 10500));
            EXPECT_EQ(polyline.GetTail(), CPoint(14000 + 100 * (s - 1), 10500));
        }
        CheckModelInEverySize();
    }
}

TEST_F(ParallelTool, ThePenHandsADragFromALineToTheParallels) {
    m_pen.Reset();
    // Away from the line's middle, which is a division point.
    DragPx(m_pen, Px({2300, 1000}), Px({2300, 1600}));
    EXPECT_EQ(m_pen.GetHelper(), &m_parallel);
    EXPECT_EQ(m_parallel.m_nStep, 1);
    EXPECT_EQ(m_parallel.m_pLine, m_line);
    m_draft.m_ptCursor = Px({2300, 1600});
    Type(m_pen, "5");
    m_pen.OnLButtonDown(MK_LBUTTON, Px({2300, 1600}));
    m_pen.OnLButtonUp(0, Px({2300, 1600}));
    EXPECT_EQ(NewLines(), (std::vector<std::vector<CPoint>>{{{1000, 1500}, {5000, 1500}}}));
    EXPECT_EQ(m_pen.GetHelper(), nullptr);
}

}  // namespace

namespace {

class IntParallelTool : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        m_draft.m_tools[ID_TOOL_INT_PARALLEL] = &m_int;
        m_line = Line({Point({1000, 1000}), Point({9000, 1000})});
    }
    std::vector<CPoint> LastLine() {
        std::vector<CPoint> out;
        for (CGDPPoint* p : NodePoints(StyleElements<CGDPLine>().back())) out.push_back(p->GetPos(1));
        return out;
    }
    // With the cursor at the model point, the distance typed and Enter.
    void TypeDistanceAt(CPoint model, const char* distance) {
        Move(m_int, model);
        m_draft.m_ptCursor = Px(model);
        Type(m_int, distance);
        m_int.OnEnterDown();
        m_int.OnEnterUp();
    }
    CTIntParallel m_int;
    CGDPLine* m_line = nullptr;
};

TEST_F(IntParallelTool, ParallelsRunFromBoundaryToBoundary) {
    Line({Point({2000, 0}), Point({2000, 5000})});
    Line({Point({8000, 0}), Point({8000, 5000})});
    Line({Point({10000, 0}), Point({10000, 5000})});
    struct Case {
        const char* what;
        CPoint first, second;
        std::vector<CPoint> expected;
    } cases[] = {
        {"trimmed at both boundaries", {2000, 3000}, {8000, 3000}, {{2000, 1500}, {8000, 1500}}},
        // The parallel runs from the first boundary picked to the second.
        {"boundaries picked the other way round", {8000, 3000}, {2000, 3000}, {{8000, 1500}, {2000, 1500}}},
        {"extended to a boundary it falls short of", {2000, 3000}, {10000, 3000}, {{2000, 1500}, {10000, 1500}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int pushes = m_doc.m_nPushes;
        Click(m_int, {5000, 1000});
        ASSERT_EQ(m_int.m_nStep, 1);
        // The picked line is no boundary.
        Click(m_int, {6000, 1000});
        EXPECT_EQ(m_int.m_nStep, 1);
        Click(m_int, c.first);
        ASSERT_EQ(m_int.m_nStep, 2);
        Click(m_int, c.second);
        ASSERT_EQ(m_int.m_nStep, 3);
        Move(m_int, {5000, 1600});
        m_draft.m_ptCursor = Px({5000, 1600});
        Type(m_int, "5");
        m_int.OnEnterDown();
        m_int.OnEnterUp();
        EXPECT_EQ(m_int.m_nStep, 0);
        EXPECT_EQ(LastLine(), c.expected);
        EXPECT_EQ(m_doc.m_nPushes - pushes, 1);
    }
    CheckModelInEverySize();
}

TEST_F(IntParallelTool, ThePenHandsAShiftDragFromALineToIt) {
    DragPx(m_pen, Px({2300, 1000}), Px({2300, 1600}), MK_SHIFT);
    EXPECT_EQ(m_pen.GetHelper(), &m_int);
    EXPECT_EQ(m_int.m_nStep, 1);
    EXPECT_EQ(m_int.m_pLine, m_line);
    // Undo while a boundary is awaited goes back to step 0 and frees the pen.
    EXPECT_EQ(m_pen.CanUndoStep(), 1);
    m_pen.UndoStep();
    EXPECT_EQ(m_int.m_nStep, 0);
    EXPECT_EQ(m_pen.GetHelper(), nullptr);
    EXPECT_EQ(m_doc.m_nPushes, 0);
}

}  // namespace

namespace {

TEST_F(IntParallelTool, AGradedPiecesParallelRunsBetweenItsBoundariesInEverySize) {
    CGPattern* piece = Piece({{0, 0}, {12000, 0}, {12000, 6000}, {0, 6000}}, {40000, 0}, M_PI / 6);
    m_style->GetSize(0)->SetShown(0);
    m_style->GetSize(2)->SetShown(0);
    // The right boundary, and the base line's right end, move 1000 a size.
    auto grow = [](CPoint p, int, int size) { return CPoint(p.x + (p.x >= 8000 ? 1000 * (size - 1) : 0), p.y); };
    PieceLine(piece, {{1000, 1000}, {9000, 1000}}, grow);
    PieceLine(piece, {{2000, 0}, {2000, 5000}}, grow);
    PieceLine(piece, {{8000, 0}, {8000, 5000}}, grow);
    for (CGAssistantCurve* c : Primitives<CGAssistantCurve>(piece))
        for (int s = 0; s < 3; ++s) c->Rebuild(s);
    Click(m_int, PieceAt(piece, {5000, 1000}));
    ASSERT_EQ(m_int.m_nStep, 1);
    Click(m_int, PieceAt(piece, {2000, 3000}));
    ASSERT_EQ(m_int.m_nStep, 2);
    Click(m_int, PieceAt(piece, {8000, 3000}));
    ASSERT_EQ(m_int.m_nStep, 3);
    TypeDistanceAt(PieceAt(piece, {5000, 1600}), "5");
    EXPECT_EQ(m_int.m_nStep, 0);
    const std::vector<CGAssistantCurve*> curves = Primitives<CGAssistantCurve>(piece);
    ASSERT_EQ(curves.size(), 4u);
    CGDPLine* made = curves.back()->GetLine();
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_TRUE(piece->IsInSize(s, curves.back()));
        const std::vector<CPoint> at = Positions(made, s);
        ASSERT_EQ(at.size(), 2u);
        EXPECT_EQ(at.front(), CPoint(2000, 1500));
        EXPECT_EQ(at.back(), CPoint(8000 + 1000 * (s - 1), 1500));
    }
    CheckModelInEverySize();
}

// A boundary pick that gives no polyline is refused and leaves nothing of
// itself behind: a border segment taken next bounds on its own, in every
// size. The moves show the idle prompt.
TEST_F(IntParallelTool, ARefusedBoundaryLeavesNothingAndMovesShowTheIdlePrompt) {
    CGPattern* piece = Piece({{0, 0}, {12000, 0}, {12000, 6000}, {0, 6000}}, {40000, 0});
    auto same = [](CPoint p, int, int) { return p; };
    PieceLine(piece, {{1000, 1000}, {9000, 1000}}, same);
    CGAssistantCurve* dot = PieceLine(piece, {{5000, 3000}}, same);
    PieceLine(piece, {{2000, 0}, {2000, 5000}}, same);
    for (CGAssistantCurve* c : Primitives<CGAssistantCurve>(piece))
        for (int s = 0; s < 3; ++s) c->Rebuild(s);
    Move(m_int, PieceAt(piece, {5000, 1000}));
    EXPECT_EQ(m_int.m_PickState.m_nPromptId, static_cast<int>(kIdlePromptId));
    Click(m_int, PieceAt(piece, {5000, 1000}));
    ASSERT_EQ(m_int.m_nStep, 1);
    Move(m_int, PieceAt(piece, {5000, 3000}));
    EXPECT_EQ(m_int.m_PickState.m_nPromptId, static_cast<int>(kIdlePromptId));
    // The mouse cannot land on a line of one node; its pick is handed in as
    // the press's.
    m_int.m_PickState.m_Pick.m_nKind = PICK_PIECE_ELEMENT;
    m_int.m_PickState.m_Pick.m_pPiece = piece;
    m_int.m_PickState.m_Pick.m_pHost = dot;
    m_int.OnLButtonDown(MK_LBUTTON, Px(PieceAt(piece, {5000, 3000})));
    m_int.OnLButtonUp(0, Px(PieceAt(piece, {5000, 3000})));
    EXPECT_EQ(m_int.m_nStep, 1);
    EXPECT_EQ(m_int.m_pBoundLine1, nullptr);
    EXPECT_TRUE(m_int.m_Bound1.IsEmpty());
    // The right side of the border, then the assistant line at x 2000.
    Click(m_int, PieceAt(piece, {12000, 3000}));
    ASSERT_EQ(m_int.m_nStep, 2);
    EXPECT_EQ(m_int.m_pBoundLine1, nullptr);
    EXPECT_EQ(m_int.m_BoundSegment1.m_CtrlPoints.size(), 2u);
    Click(m_int, PieceAt(piece, {2000, 3000}));
    ASSERT_EQ(m_int.m_nStep, 3);
    TypeDistanceAt(PieceAt(piece, {5000, 1600}), "5");
    EXPECT_EQ(m_int.m_nStep, 0);
    CGDPLine* made = Primitives<CGAssistantCurve>(piece).back()->GetLine();
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        const std::vector<CPoint> at = Positions(made, s);
        ASSERT_EQ(at.size(), 2u);
        // The border does not cross the picked line: the line's own direction holds.
        EXPECT_EQ(at.front(), CPoint(2000, 1500));
        EXPECT_EQ(at.back(), CPoint(12000, 1500));
    }
}

// A piece line shown only outside the base size is picked in its own size:
// the base size finds nothing there, and the other sizes are tried.
TEST_F(IntParallelTool, ALineShownOnlyInAnotherSizeIsPicked) {
    CGPattern* piece = Piece({{0, 0}, {12000, 0}, {12000, 6000}, {0, 6000}}, {40000, 0});
    auto lower = [](CPoint p, int, int size) { return CPoint(p.x, p.y - 500 * (size == 0 ? 1 : 0)); };
    CGAssistantCurve* only0 = PieceLine(piece, {{1000, 1000}, {9000, 1000}}, lower);
    for (int s = 0; s < 3; ++s) only0->Rebuild(s);
    piece->RemoveFromSize(1, only0);
    piece->RemoveFromSize(2, only0);
    ASSERT_TRUE(piece->IsOnlyInSize(0, only0));
    Click(m_int, PieceAt(piece, {5000, 500}));
    ASSERT_EQ(m_int.m_nStep, 1);
    EXPECT_EQ(m_int.m_pLine, only0->GetLine());
    EXPECT_EQ(m_int.m_nSize, 0);
    // A reset forgets the size again.
    m_int.Cancel();
    EXPECT_EQ(m_int.m_nSize, -1);
}

}  // namespace
