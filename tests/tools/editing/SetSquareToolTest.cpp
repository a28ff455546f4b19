// The set square: the end along the perpendicular or the parallel with its
// foot and crossing snaps, Ctrl, typed and dialog lengths, a base at a typed
// distance on a reference of two points, the line on a graded turned piece
// in every size, the pen's Shift drag, and the ways out that leave the design
// as it was.
#include "DraftFixture.h"

#include "geometry/Distances.h"
#include "model/piece/GPCurve.h"
#include "tooldialogs/DialogText.h"
#include "tools/editing/SetSquare.h"

#include <cmath>

namespace {

class SetSquareTest : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_draft.m_tools[ID_TOOL_SETSQUARE] = &m_square;
    }
    // Model points typed at: the cursor rests there, the text goes in, a click.
    void TypeAt(CPoint model, const std::string& text, UINT flags = 0) {
        Rest(m_square, model);
        Type(m_square, text);
        Click(m_square, model, flags);
    }
    // The ends of the newest drafting line.
    std::pair<CPoint, CPoint> NewestLine() {
        const auto lines = StyleElements<CGDPLine>();
        const auto points = NodePoints(lines.back());
        return {points.front()->GetPos(1), points.back()->GetPos(1)};
    }
    CTSetsqure m_square;
};

// A horizontal reference line taken whole with one click, the base above it,
// and the end by each way it can be found.
TEST_F(SetSquareTest, TheEndFollowsThePerpendicularOrTheParallelWithItsSnaps) {
    Line({Point({0, 0}), Point({10000, 0})});
    // A line the parallel through the base crosses.
    Line({Point({6000, 2000}), Point({6000, 8000})});
    const std::vector<BYTE> before = Bytes();
    const CPoint base{3000, 4000};
    const struct {
        const char* what;
        CPoint at;
        UINT flags;
        const char* typed;       // a typed length, else the dialog's (when it opens)
        const char* dialog;      // the length dialog's answer; null: it must not open
        int snap;                // how the end was found
        int perpendicular;
        CPoint end;
    } cases[] = {
        {"near the reference: the foot", {3000, 50}, 0, nullptr, nullptr, 1, 1, {3000, 0}},
        {"near the parallel and a line: the crossing", {6030, 4050}, 0, nullptr, nullptr, 2, 0, {6000, 4000}},
        {"free on the perpendicular with a typed length", {3000, 6000}, 0, "25", nullptr, 0, 1, {3000, 6500}},
        {"a tie keeps the perpendicular", {4000, 5000}, 0, "10", nullptr, 0, 1, {3000, 5000}},
        {"Ctrl: no foot, the length dialog", {3000, 50}, MK_CONTROL, nullptr, "30", 0, 1, {3000, 1000}},
        {"free on the parallel, the other way", {1000, 4020}, 0, "15", nullptr, 0, 0, {1500, 4000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_bytes.m_nPushes = 0;
        Click(m_square, {1300, 0});
        ASSERT_EQ(m_square.m_nStep, 2) << "a straight two-point line is the whole reference";
        EXPECT_EQ(m_square.m_ptRefStart, CPoint(0, 0));
        EXPECT_EQ(m_square.m_ptRefEnd, CPoint(10000, 0));
        Click(m_square, base);
        ASSERT_EQ(m_square.m_nStep, 3);
        Move(m_square, c.at, c.flags);
        EXPECT_EQ(m_square.m_nEndSnap, c.snap);
        EXPECT_EQ(m_square.m_bPerpendicular, c.perpendicular);
        if (c.dialog) {
            m_runner.ExpectDialog<CLengthDlg>(IDD_LENGTH, [&](CLengthDlg& dlg) {
                dlg.m_strLength = c.dialog;
                dlg.OnChangeLength();
                // The end moves live along the working line.
                EXPECT_EQ(m_square.m_PickState.m_Pick.m_pt, c.end);
                dlg.OnOK();
            });
        }
        if (c.typed) TypeAt(c.at, c.typed, c.flags);
        else Click(m_square, c.at, c.flags);
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        EXPECT_EQ(m_square.m_nStep, 0);
        ASSERT_EQ(m_bytes.m_nPushes, 1);
        EXPECT_EQ(NewestLine(), std::make_pair(base, c.end));
        // In the drafting area the new end has one position in every size.
        const auto points = NodePoints(StyleElements<CGDPLine>().back());
        for (int s = 0; s < 3; ++s) EXPECT_EQ(points.back()->GetPos(s), c.end);
        CheckModelInEverySize();
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
    }
}

// Two points as reference; a base snapped onto the segment between them takes
// a typed distance from the nearer end, beyond the far end on the extension.
TEST_F(SetSquareTest, ATypedDistanceOnTheReferenceMayLieBeyondItsFarEnd) {
    Point({0, 10000});
    Point({10000, 10000});
    Click(m_square, {0, 10000});
    ASSERT_EQ(m_square.m_nStep, 1);
    // Less than a millimetre from the first point is no second point.
    Move(m_square, {50, 10000});
    EXPECT_EQ(m_square.OnLButtonDown(MK_LBUTTON, Px({50, 10000})), 0);
    EXPECT_EQ(m_square.m_nStep, 1);
    Click(m_square, {10000, 10000});
    ASSERT_EQ(m_square.m_nStep, 2);
    Rest(m_square, {9000, 10030});
    EXPECT_EQ(m_square.m_bBaseOnRef, 1);
    EXPECT_EQ(m_square.m_PickState.m_Pick.m_pt, CPoint(9000, 10000));
    TypeAt({9000, 10030}, "120");
    ASSERT_EQ(m_square.m_nStep, 3);
    EXPECT_EQ(m_square.m_BasePick.m_pt, CPoint(-2000, 10000));
    // With the base on the reference the end does not snap onto its foot.
    Move(m_square, {-2000, 10050});
    EXPECT_EQ(m_square.m_nEndSnap, 0);
    // Enter takes a typed length as the click does.
    Rest(m_square, {-2000, 13000});
    Enter(m_square, "30");
    EXPECT_EQ(m_square.m_nStep, 0);
    EXPECT_EQ(NewestLine(), std::make_pair(CPoint(-2000, 10000), CPoint(-2000, 13000)));
}

// Every way out before the line is made leaves the design and the undo list
// as they were; the undo command steps back from the end to the base first.
TEST_F(SetSquareTest, EscDialogsUndoAndToolSwitchChangeNothing) {
    Line({Point({0, 0}), Point({10000, 0})});
    Point({0, 10000});
    Point({10000, 10000});
    const std::vector<BYTE> before = Bytes();
    const struct {
        const char* what;
        std::function<void()> toStep;  // from step 0
        std::function<void()> out;
        int stepAfter;
    } cases[] = {
        {"Esc at the end", [&] { Click(m_square, {1300, 0}); Click(m_square, {3000, 4000}); },
         [&] { m_square.Cancel(); }, 0},
        {"undo at the end goes back to the base", [&] { Click(m_square, {1300, 0}); Click(m_square, {3000, 4000}); },
         [&] { EXPECT_EQ(m_square.CanUndoStep(), 1); m_square.UndoStep(); }, 2},
        {"undo at the base resets", [&] { Click(m_square, {1300, 0}); }, [&] { m_square.UndoStep(); }, 0},
        {"the length dialog cancelled",
         [&] { Click(m_square, {1300, 0}); Click(m_square, {3000, 4000}); },
         [&] {
             m_runner.ExpectDialog<CLengthDlg>(IDD_LENGTH, [](CLengthDlg& dlg) {
                 dlg.m_strLength = "50";
                 dlg.OnChangeLength();
                 dlg.OnCancel();
             });
             Click(m_square, {3000, 7000});
         },
         0},
        {"the point-position dialog cancelled",
         [&] { Click(m_square, {0, 10000}); Click(m_square, {10000, 10000}); },
         [&] {
             m_runner.ExpectDialog<CPointPositionDlg>(IDD_POINT_POSITION, [](CPointPositionDlg& dlg) {
                 dlg.m_strLength = "20";
                 dlg.OnChangeLength();
                 dlg.OnCancel();
             });
             Click(m_square, {4000, 10030});
         },
         0},
        {"a typed length of 0.1 mm", [&] { Click(m_square, {1300, 0}); Click(m_square, {3000, 4000}); },
         [&] { TypeAt({3000, 7000}, "0.1"); }, 0},
        {"a typed length beyond what a design holds keeps the step",
         [&] { Click(m_square, {1300, 0}); Click(m_square, {3000, 4000}); },
         [&] { TypeAt({3000, 7000}, "9999999"); }, 3},
        {"a tool switch", [&] { Click(m_square, {1300, 0}); Click(m_square, {3000, 4000}); },
         [&] { m_square.Deactivate(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_square.Activate();
        c.toStep();
        c.out();
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        EXPECT_EQ(m_square.m_nStep, c.stepAfter);
        EXPECT_EQ(m_bytes.m_nPushes, 0);
        EXPECT_EQ(Bytes(), before);
        m_square.Cancel();
    }
}

// The pen hands a Shift drag from a point to the set square: the pressed
// point and the released one are the reference; finishing frees the pen.
TEST_F(SetSquareTest, ThePensShiftDragFromAPointStartsTheSetSquare) {
    Point({0, 0});
    Point({10000, 0});
    m_pen.Activate();
    DragPx(m_pen, Px({0, 0}), Px({10000, 0}), MK_SHIFT);
    ASSERT_EQ(m_pen.GetHelper(), &m_square);
    ASSERT_EQ(m_square.m_nStep, 2);
    EXPECT_EQ(m_square.m_ptRefStart, CPoint(0, 0));
    EXPECT_EQ(m_square.m_ptRefEnd, CPoint(10000, 0));
    Click(m_pen, {4000, 3000});
    ASSERT_EQ(m_square.m_nStep, 3);
    Click(m_pen, {4000, 30});
    EXPECT_EQ(NewestLine(), std::make_pair(CPoint(4000, 3000), CPoint(4000, 0)));
    EXPECT_EQ(m_pen.GetHelper(), nullptr);
    EXPECT_EQ(m_square.m_nStep, 0);
}

// ---- on a graded piece turned 30 degrees.

// A triangle whose corners but the first move 1000 a size in x: its left side
// turns from size to size. The reference is that side by its two corners, the
// base the right corner; the end keeps its length and side, or the foot.
class SetSquareOnPiece : public SetSquareTest {
protected:
    void SetUp() override {
        SetSquareTest::SetUp();
        m_piece = TurnedGradedTriangle();
    }
    CPoint At(CPoint p) const { return PieceAt(m_piece, p); }
    CPoint Corner(int index, int size) const { return BorderCorner(m_piece, index, size); }
    CGPattern* m_piece = nullptr;
};

TEST_F(SetSquareOnPiece, EverySizeTakesItsOwnReference) {
    // An upright line of the piece, 200 further right a size, crossing the
    // perpendicular from the base to the reference.
    AddPieceLine(m_piece, {{{4800, -1000}, {200, 0}}, {{4800, 5000}, {200, 0}}});
    const std::vector<BYTE> before = Bytes();
    const struct {
        const char* what;
        CPoint at;  // in the piece
        const char* typed;
        int snap;
    } cases[] = {
        {"a free end keeps its length and its side", {6000, 1000}, "30", 0},
        {"the foot on the reference stays the foot", {1620, 3190}, nullptr, 1},
        {"a crossing with a line stays on that size's line", {4800, 1600}, nullptr, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Click(m_square, At({0, 0}));
        Click(m_square, At({4000, 8000}));
        ASSERT_EQ(m_square.m_nStep, 2);
        Click(m_square, At({8000, 0}));
        ASSERT_EQ(m_square.m_nStep, 3);
        Move(m_square, At(c.at));
        EXPECT_EQ(m_square.m_nEndSnap, c.snap);
        if (c.typed) TypeAt(At(c.at), c.typed);
        else Click(m_square, At(c.at));
        ASSERT_EQ(m_square.m_nStep, 0);
        const auto curves = Primitives<CGAssistantCurve>(m_piece);
        ASSERT_EQ(curves.size(), 2u);
        const auto points = NodePoints(curves.back()->GetLine());
        ASSERT_EQ(points.size(), 2u);
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(s);
            EXPECT_TRUE(m_piece->IsInSize(s, curves.back()));
            const CPoint a = Corner(0, s), b = Corner(2, s);
            const CPoint start = points[0]->GetPos(s), end = points[1]->GetPos(s);
            EXPECT_EQ(start, Corner(1, s));
            // Perpendicular to this size's reference.
            const double dot = double(b.x - a.x) * (end.x - start.x) + double(b.y - a.y) * (end.y - start.y);
            const double ab = std::hypot(double(b.x - a.x), double(b.y - a.y));
            const double length = std::hypot(double(end.x - start.x), double(end.y - start.y));
            EXPECT_NEAR(dot / (ab * length), 0.0, 1e-3);
            if (c.snap == 0) {
                EXPECT_NEAR(length, 3000.0, 2.0);
                // On the reference's side the base is on: towards it.
                const double crossEnd = double(b.x - a.x) * (end.y - a.y) - double(b.y - a.y) * (end.x - a.x);
                const double crossStart = double(b.x - a.x) * (start.y - a.y) - double(b.y - a.y) * (start.x - a.x);
                EXPECT_LT(std::abs(crossEnd), std::abs(crossStart));
                EXPECT_GT(crossEnd * crossStart, 0.0);
            } else if (c.snap == 1) {
                // The end on this size's reference line.
                const double cross = double(b.x - a.x) * (end.y - a.y) - double(b.y - a.y) * (end.x - a.x);
                EXPECT_NEAR(cross / ab, 0.0, 2.0);
            } else {
                // The end on this size's crossed line.
                EXPECT_NEAR(end.x, 4800 + 200 * (s - 1), 2);
                EXPECT_GT(end.y, 0);
            }
        }
        CheckModelInEverySize();
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
        // The undo read back a new style.
        POSITION pos = m_style->GetFirstPatternPosition();
        m_piece = m_style->GetNextPattern(pos);
    }
}

// A reference taken whole from a straight assistant line of the piece has no
// two picks to grade from: the new points have one position in every size.
TEST_F(SetSquareOnPiece, AWholeLineReferencePlacesNothingSizeBySize) {
    AddPieceLine(m_piece, {{{1000, -3000}, {100, 0}}, {{7000, -3000}, {100, 0}}});
    Click(m_square, At({2500, -3000}));
    ASSERT_EQ(m_square.m_nStep, 2);
    EXPECT_EQ(m_square.m_ptRefStart, CPoint(1000, -3000));
    EXPECT_EQ(m_square.m_ptRefEnd, CPoint(7000, -3000));
    Click(m_square, At({3000, -1500}));
    ASSERT_EQ(m_square.m_nStep, 3);
    TypeAt(At({3000, -1000}), "10");
    ASSERT_EQ(m_square.m_nStep, 0);
    const auto curves = Primitives<CGAssistantCurve>(m_piece);
    ASSERT_EQ(curves.size(), 2u);
    const auto points = NodePoints(curves.back()->GetLine());
    ASSERT_EQ(points.size(), 2u);
    // Clicks on the turned piece land within a unit or two of the aimed point.
    const CPoint base = points[0]->GetPos(1), end = points[1]->GetPos(1);
    EXPECT_LE(PointDistance(base, CPoint(3000, -1500)), 3);
    EXPECT_EQ(end - base, CSize(0, 1000));
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(points[0]->GetPos(s), base);
        EXPECT_EQ(points[1]->GetPos(s), end);
    }
    CheckModelInEverySize();
}

}  // namespace
