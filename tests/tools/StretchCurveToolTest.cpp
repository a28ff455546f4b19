// The stretching tool, reached from the pen by the release of a Shift right
// press on a line: the end that moves by where the line was clicked, the
// reshape between fixed ends, a shortened drafting line replaced by its part,
// and Cancel, a refused length and the undo of the whole change.
#include "DraftFixture.h"

#include "geometry/Distances.h"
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
