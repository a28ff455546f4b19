// The stretching tool, reached from the pen by the release of a Shift right
// press on a line: the end that moves by where the line was clicked, the
// reshape between fixed ends, a lengthened curved end fitted again, a
// shortened drafting line replaced by its part,
// and Cancel, a refused length and the undo of the whole change.
#include "DraftFixture.h"

#include "geometry/Distances.h"
#include "geometry/PolylineLocate.h"
#include "platform/Rounding.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/StretchCurveDlg.h"
#include "tools/editing/StretchCurve.h"

namespace {

class StretchCurveTest : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_draft.m_classTools[kStretchCurveClass] = &m_stretch;
        m_pen.Activate();
    }
    // The pen's gesture at a model point with the dialog's answer.
    void Stretch(CPoint at, const std::function<void(CStretchCurveDlg&)>& answer) {
        m_runner.ExpectDialog<CStretchCurveDlg>(IDD_STRETCH_CURVE, answer);
        RightClick(m_pen, at, MK_SHIFT);
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        EXPECT_EQ(m_stretch.m_nStep, 0);
        EXPECT_EQ(m_stretch.m_pWorkLine, nullptr);
        EXPECT_EQ(m_pen.GetHelper(), nullptr);
    }
    static void Type(CStretchCurveDlg& dlg, const std::string& length) {
        dlg.m_strNew = length;
        dlg.OnNewLengthChanged();
        dlg.OnOK();
    }
    static double Length(CGDPLine* line, int size) {
        CPointList polyline;
        line->BuildSizePolyline(size, &polyline);
        return ExactPolylineLength(polyline);
    }
    CTStretchCurve m_stretch;
};

// A border stretched is worked on as a line whose nodes carry each control
// point's grading and section mode, so that graded sizes re-fit as the
// border did.
TEST_F(StretchCurveTest, ABordersNodesCarryTheSectionModes) {
    CGPattern* piece = Piece({{0, 0}, {10000, 0}, {10000, 8000}, {0, 8000}}, {40000, 0});
    auto* border = dynamic_cast<CGPCurve*>(piece->GetPrimitiveAt(0));
    ASSERT_NE(border, nullptr);
    border->GetCtrlPointByIndex(0)->m_nFlagB = 3;
    border->GetCtrlPointByIndex(1)->m_nFlagB = 2;
    std::vector<int> modes;
    m_runner.ExpectDialog<CStretchCurveDlg>(IDD_STRETCH_CURVE, [&](CStretchCurveDlg& dlg) {
        for (const CGDCtrlPoint* node : m_stretch.m_WorkNodes) modes.push_back(node->m_nSectionMode);
        dlg.OnCancel();
    });
    RightClick(m_pen, PieceAt(piece, {5000, 0}), MK_SHIFT);
    EXPECT_TRUE(m_runner.Problems().empty());
    ASSERT_GE(modes.size(), 2u);
    EXPECT_EQ(modes[0], 3);
    EXPECT_EQ(modes[1], 2);
}

// A graded assistant curve of a piece reshaped in the base size: its moved
// inner points are re-fitted in the other sizes between its graded ends
// (both ends move 1 mm a size in x, and so do the points between them).
TEST_F(StretchCurveTest, APieceCurveReshapedInTheBaseSizeIsRefittedInTheOthers) {
    CGPattern* piece = Piece({{0, 0}, {14000, 0}, {14000, 8000}, {0, 8000}}, {40000, 0});
    const CSize grade{100, 0};
    CGAssistantCurve* curve = AddPieceLine(piece, {{{1000, 2000}, grade, NODE_CORNER, 1},
                                                   {{5000, 5000}, grade, NODE_CURVE, 0},
                                                   {{9000, 5000}, grade, NODE_CURVE, 0},
                                                   {{13000, 2000}, grade, NODE_CORNER, 1}});
    CPointList polyline;
    curve->GetLine()->BuildSizePolyline(1, &polyline);
    const CPoint middle = polyline.GetAt(polyline.FindIndex(polyline.GetCount() / 2));
    const double old = Length(curve->GetLine(), 1);
    Stretch(PieceAt(piece, middle), [&](CStretchCurveDlg& dlg) { Type(dlg, "150"); });
    ASSERT_EQ(m_bytes.m_nPushes, 1);
    EXPECT_GT(Length(curve->GetLine(), 1), old + 500);
    const std::vector<CGDPPoint*> points = NodePoints(curve->GetLine());
    ASSERT_EQ(points.size(), 4u);
    EXPECT_NE(points[1]->GetPos(1), CPoint(5000, 5000));
    for (CGDPPoint* p : points)
        for (int s : {0, 2}) {
            const CSize moved = p->GetPos(s) - p->GetPos(1);
            EXPECT_LE(std::abs(moved.cx - 100 * (s - 1)) + std::abs(moved.cy), 3) << s;
        }
    CheckModelInEverySize();
}

TEST_F(StretchCurveTest, TheClickedThirdDecidesWhatMoves) {
    // A straight line of three corners, its end graded 100 a size in x.
    CGDPPoint* a = Point({0, 0});
    CGDPPoint* b = Point({6000, 0});
    CGDPPoint* c = Point({12000, 0}, 100);
    CGDPLine* line = Line({a, b, c});
    const std::vector<BYTE> before = Bytes();
    const struct {
        const char* what;
        CPoint at;
        const char* length;
        CPoint start, end;  // base size, after
    } cases[] = {
        {"first third, longer: the start goes out", {1000, 0}, "150", {-3000, 0}, {12000, 0}},
        {"last third, longer: the end goes on", {11000, 0}, "150", {0, 0}, {15000, 0}},
        {"middle third of a straight line: unchanged", {6500, 0}, "150", {0, 0}, {12000, 0}},
    };
    for (const auto& c0 : cases) {
        SCOPED_TRACE(c0.what);
        Stretch(c0.at, [&](CStretchCurveDlg& dlg) {
            EXPECT_EQ(dlg.m_nOldLength, 12000);
            Type(dlg, c0.length);
        });
        CGDPLine* now = StyleElements<CGDPLine>()[0];
        const std::vector<CGDPPoint*> points = NodePoints(now);
        EXPECT_EQ(points.front()->GetPos(1), c0.start);
        EXPECT_EQ(points.back()->GetPos(1), c0.end);
        // The moved end keeps its grade.
        EXPECT_EQ(points.back()->GetPos(2) - points.back()->GetPos(1), CSize(100, 0));
        CheckModelInEverySize();
        // A line that keeps its length leaves no entry.
        const bool changes = c0.start != CPoint(0, 0) || c0.end != CPoint(12000, 0);
        ASSERT_EQ(m_bytes.m_nPushes, changes ? 1 : 0);
        if (changes) {
            ASSERT_EQ(m_bytes.RollBack(), 1);
        }
        EXPECT_EQ(Bytes(), before);
        m_bytes.m_nPushes = 0;
    }
    (void)line;
}

TEST_F(StretchCurveTest, TheMiddleThirdReshapesACurveBetweenItsEnds) {
    CGDPPoint* a = Point({0, 0});
    CGDPPoint* b = Point({6000, 3000});
    CGDPPoint* c = Point({12000, 0});
    CGDPLine* line = Line({a, b, c});
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    nodes.GetAt(nodes.FindIndex(1))->m_nType = NODE_CURVE;
    line->MarkChanged(-1);
    const double old = Length(line, 1);
    const struct {
        const char* what;
        const char* length;
        double expected;
    } cases[] = {
        {"shorter: pulled towards the chord", "125", 12500},
        {"below the chord: unchanged", "100", old},
    };
    for (const auto& c0 : cases) {
        SCOPED_TRACE(c0.what);
        Stretch({4500, 2800}, [&](CStretchCurveDlg& dlg) { Type(dlg, c0.length); });
        EXPECT_NEAR(Length(line, 1), c0.expected, 10.0);
        EXPECT_EQ(a->GetPos(1), CPoint(0, 0));
        EXPECT_EQ(c->GetPos(1), CPoint(12000, 0));
        if (c0.expected == old) {
            EXPECT_TRUE(m_bytes.m_entries.empty());
            continue;
        }
        ASSERT_EQ(m_bytes.RollBack(), 1);
        line = StyleElements<CGDPLine>()[0];
        a = NodePoints(line)[0];
        c = NodePoints(line)[2];
    }
}

TEST_F(StretchCurveTest, ALengthenedCurvedEndIsFittedAgainAndRunsOnStraight) {
    struct CNodeSpec {
        CPoint at;
        int type;
    };
    const struct {
        const char* what;
        std::vector<CNodeSpec> nodes;
        double clickedAt;    // the fraction of the length clicked
        std::size_t kept;    // nodes at the far end that must stay as they are
    } cases[] = {
        {"one curved segment, lengthened at its end",
         {{{0, 0}, NODE_CORNER}, {{6000, 3000}, NODE_CURVE}, {{12000, 0}, NODE_CORNER}}, 0.9, 1},
        {"one curved segment, lengthened at its start",
         {{{0, 0}, NODE_CORNER}, {{6000, 3000}, NODE_CURVE}, {{12000, 0}, NODE_CORNER}}, 0.1, 1},
        {"a corner in the middle bounds the end segment",
         {{{0, 0}, NODE_CORNER},
          {{4000, 2000}, NODE_CURVE},
          {{8000, 0}, NODE_CORNER},
          {{12000, 2500}, NODE_CURVE},
          {{16000, 0}, NODE_CORNER}},
         0.95, 3},
    };
    int row = 0;
    for (const auto& c0 : cases) {
        SCOPED_TRACE(c0.what);
        std::vector<CGDPPoint*> points;
        // Graded 100 a size in x, so the new end's grade can be told; each row
        // well away from the last.
        for (const CNodeSpec& n : c0.nodes) points.push_back(Point(n.at + CSize(0, 20000 * row), 100));
        CGDPLine* line = AddToolLine(m_style, {});
        CGDCtrlPointList nodes;
        for (std::size_t i = 0; i < points.size(); ++i) {
            auto* node = new CGDCtrlPoint();
            node->m_pPoint = points[i];
            node->m_nType = c0.nodes[i].type;
            node->m_nGrading = 1;
            nodes.AddTail(node);
        }
        line->SetNodes(nodes);
        line->MarkChanged(-1);
        const bool atStart = c0.clickedAt < 0.5;
        CPointList oldCourse;
        line->BuildSizePolyline(1, &oldCourse);
        const double old = ExactPolylineLength(oldCourse);
        CPoint clicked;
        ASSERT_TRUE(PointAtDistanceFromPos(oldCourse, oldCourse.GetHeadPosition(), old * c0.clickedAt, clicked));
        const CPoint oldEnd = atStart ? oldCourse.GetHead() : oldCourse.GetTail();
        const std::vector<BYTE> before = Bytes();
        const std::vector<CPoint> farBefore = Positions(line, 1);

        Stretch(clicked, [&](CStretchCurveDlg& dlg) { Type(dlg, DialogLengthText(RoundClamp(old) + 3000)); });
        ASSERT_EQ(m_bytes.m_nPushes, 1);
        EXPECT_NEAR(Length(line, 1), old + 3000, 20.0);
        CPointList course;
        line->BuildSizePolyline(1, &course);
        const CPoint newEnd = atStart ? course.GetHead() : course.GetTail();
        EXPECT_NEAR(PointDistance(oldEnd, newEnd), 3000, 5);
        // The course passes where the line ended and runs on straight from there.
        const CPoint half((oldEnd.x + newEnd.x) / 2, (oldEnd.y + newEnd.y) / 2);
        for (CPoint on : {oldEnd, half}) {
            CPoint snapped;
            double d = 0.0;
            POSITION a = nullptr, b = nullptr, c = nullptr;
            ASSERT_TRUE(LocateOnPolyline(course, 1000.0, on.x, on.y, snapped, d, a, b, c));
            EXPECT_LT(d, 10.0) << on.x << "," << on.y;
        }
        // The new end is a corner grading point with the old end's grade; no
        // corner is left at the old end, and the node nearest it grades no more.
        CGDCtrlPointList after;
        line->GetNodes(&after);
        const CGDCtrlPoint* end = atStart ? after.GetHead() : after.GetTail();
        EXPECT_EQ(end->m_nType, NODE_CORNER);
        EXPECT_EQ(end->m_nGrading, 1);
        EXPECT_EQ(end->m_pPoint->GetPos(2) - end->m_pPoint->GetPos(1), CSize(100, 0));
        const CGDCtrlPoint* nearest = nullptr;
        for (const CGDCtrlPoint* n : after) {
            if (n->m_pPoint->GetPos(1) == oldEnd) {
                EXPECT_NE(n->m_nType, NODE_CORNER);
            }
            if (!nearest || PointDistance(n->m_pPoint->GetPos(1), oldEnd) < PointDistance(nearest->m_pPoint->GetPos(1), oldEnd))
                nearest = n;
        }
        ASSERT_NE(nearest, nullptr);
        EXPECT_EQ(nearest->m_nGrading, 0);
        // Beyond the end segment nothing moved.
        const std::vector<CPoint> now = Positions(line, 1);
        ASSERT_GE(now.size(), c0.kept);
        for (std::size_t i = 0; i < c0.kept; ++i) {
            const std::size_t from = atStart ? farBefore.size() - 1 - i : i;
            const std::size_t to = atStart ? now.size() - 1 - i : i;
            EXPECT_EQ(now[to], farBefore[from]) << i;
        }
        CheckModelInEverySize();
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
        m_bytes.m_nPushes = 0;
        row += 1;
    }
}

TEST_F(StretchCurveTest, AShortenedLineIsReplacedAndItsDependantsFollow) {
    CGDPPoint* a = Point({0, 0});
    CGDPPoint* c = Point({12000, 0});
    Line({a, c});
    Stretch({11000, 0}, [&](CStretchCurveDlg& dlg) { Type(dlg, "90"); });
    const std::vector<CGDPLine*> lines = StyleElements<CGDPLine>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(Length(lines[0], 1), 9000, 1.0);
    EXPECT_EQ(NodePoints(lines[0]).front()->GetPos(1), CPoint(0, 0));
    CheckModelInEverySize();
}

TEST_F(StretchCurveTest, CancelAndARefusedLengthLeaveTheStyleAlone) {
    CGDPPoint* a = Point({0, 0});
    CGDPPoint* b = Point({6000, 3000});
    CGDPPoint* c = Point({12000, 0});
    CGDPLine* line = Line({a, b, c});
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    nodes.GetAt(nodes.FindIndex(1))->m_nType = NODE_CURVE;
    line->MarkChanged(-1);
    const std::vector<BYTE> before = Bytes();
    Stretch({4500, 2800}, [&](CStretchCurveDlg& dlg) {
        // The preview moves the points; -5 is refused and the dialog stays.
        dlg.m_strNew = "125";
        dlg.OnNewLengthChanged();
        EXPECT_NE(b->GetPos(1), CPoint(6000, 3000));
        dlg.m_strChange = "-5";
        dlg.OnChangeChanged();
        EXPECT_EQ(dlg.m_strNew, DialogLengthText(dlg.m_nOldLength - 500));
        dlg.m_strNew = "-5";
        dlg.OnNewLengthChanged();
        dlg.OnOK();
        EXPECT_FALSE(dlg.IsEnded());
        dlg.OnCancel();
    });
    EXPECT_EQ(m_bytes.m_nPushes, 0);
    EXPECT_EQ(Bytes(), before);
}

}  // namespace
