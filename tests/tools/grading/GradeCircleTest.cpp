// The arc grading tool and its window on the grading harness (three sizes,
// base size S1, undo entries as the design file's bytes): which arcs are
// offered, opening and reloading the window, the per-size values, grade
// steps, and moving the arc's points on "应用".
#include "GradingFixture.h"

#include "DrawnCalls.h"

#include "geometry/GeomConst.h"
#include "geometry/LengthUnits.h"
#include "tooldialogs/grading/ArcGradeDlg.h"
#include "tooldialogs/DialogText.h"
#include "tools/grading/GradeCircle.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCorner = NODE_CORNER;
constexpr int kArc = NODE_ARC;

// The angle swept from a to e about c towards growing angles, in degrees.
double SweepDegrees(CPoint a, CPoint e, CPoint c) {
    double d = std::atan2(e.y - c.y, e.x - c.x) - std::atan2(a.y - c.y, a.x - c.x);
    while (d < 0) d += 2 * M_PI;
    return d * 180.0 / M_PI;
}

}  // namespace

class GradeCircle : public GradingToolTest<CTGradeCircle> {
protected:
    void SetUp() override {
        GradingToolTest::SetUp();
        m_runner.SetModelessAllowed(true);
        m_piece = Piece({{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}});
        // A half circle about (5000, 3000) from angle 0 to 180, radius 900,
        // 1000 and 1100 in the three sizes.
        m_half = AddPieceLine(m_piece, {{{6000, 3000}, {100, 0}, kCorner},
                                        {{5000, 4000}, {0, 100}, kArc},
                                        {{4000, 3000}, {-100, 0}, kCorner}});
    }
    // The piece and the half circle again after the style was read back.
    void FindAgain() {
        POSITION pos = m_style->GetFirstPatternPosition();
        m_piece = m_style->GetNextPattern(pos);
        m_half = Primitives<CGAssistantCurve>(m_piece).front();
    }
    CGDPPoint* Node(CGAssistantCurve* curve, int i) const { return NodePoints(curve->GetLine())[static_cast<std::size_t>(i)]; }
    void ClickAt(CPoint inPiece) { Click(m_tool, PieceAt(m_piece, inPiece)); }
    void MoveTo(CPoint inPiece) { Move(m_tool, PieceAt(m_piece, inPiece)); }
    CArcGradeDlg& Dlg() { return m_tool.GetDialog(); }
    // The cell of a size (one group: row 1, the size's line).
    std::string Cell(int size, int col) { return Dlg().GetGrid()->GetCellText(1, col, size); }
    void Type(int size, int col, const std::string& text) {
        CArcGradeGrid* grid = Dlg().GetGrid();
        grid->SetCellText(1, col, size, text);
        grid->SetCurrentCell(1, col, size);
        Dlg().OnGridEdit();
    }
    void TypeEverySize(int col, const std::string& text) {
        for (int s = 0; s < 3; ++s) Type(s, col, text);
    }

    CGPattern* m_piece = nullptr;
    CGAssistantCurve* m_half = nullptr;
};

// What the mouse offers: a one-arc line whole; a longer line only the run of
// its first corner when an arc node and a corner follow it; nothing for a
// straight border segment, and moving there from an arc drops the highlight.
TEST_F(GradeCircle, OffersArcsOnly) {
    CGAssistantCurve* run = AddPieceLine(m_piece, {{{1000, 1000}, {}, kCorner},
                                                   {{2000, 2000}, {}, kArc},
                                                   {{3000, 1000}, {}, kCorner},
                                                   {{3500, 500}, {}, kCorner}});
    AddPieceLine(m_piece, {{{1000, 5000}, {}, kCorner},
                                                    {{1500, 5000}, {}, kCorner},
                                                    {{2000, 5500}, {}, kArc},
                                                    {{2500, 5000}, {}, kCorner}});
    const struct {
        const char* what;
        CPoint at;
        CGPPrimitive* candidate;
        CGDPPoint* first;
    } cases[] = {
        {"one arc segment", {5707, 3707}, m_half, Node(m_half, 0)},
        {"first corner, arc, corner", {2000, 2000}, run, Node(run, 0)},
        {"the straight end of that line offers the same arc", {3250, 750}, run, Node(run, 0)},
        {"a later corner, arc, corner run is not looked for", {2000, 5500}, nullptr, nullptr},
        {"a straight border segment", {8000, 2500}, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MoveTo(c.at);
        EXPECT_EQ(m_tool.m_pCandidate, c.candidate);
        if (!c.candidate) {
            EXPECT_TRUE(m_tool.m_CandidatePolyline.IsEmpty());
            continue;
        }
        EXPECT_EQ(m_tool.m_pFirst, c.first);
        ASSERT_GE(m_tool.m_CandidatePolyline.GetCount(), 3);
        EXPECT_EQ(m_tool.m_CandidatePolyline.GetHead(), c.first->GetPos(1));
    }
    // The one-arc line offers its own base-size polyline.
    MoveTo({5707, 3707});
    CPointList own;
    m_half->GetLine()->BuildSizePolyline(1, &own);
    EXPECT_EQ(m_tool.m_CandidatePolyline, own);
    // A click beside every arc opens nothing.
    ClickAt({8000, 2500});
    EXPECT_FALSE(Dlg().IsShown());
}

// The first click opens the window with the arc's values in every size; the
// same arc again does not reload it (a typed value stays); another arc does.
TEST_F(GradeCircle, ClickOpensAndOnlyAnotherArcReloads) {
    ClickAt({5707, 3707});
    ASSERT_TRUE(Dlg().IsShown());
    EXPECT_EQ(Dlg().m_pArc, m_half);
    const double radii[] = {900, 1000, 1100};
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_NEAR(Dlg().m_records[static_cast<std::size_t>(s)].radius, radii[s], 0.5);
        EXPECT_NEAR(Dlg().m_records[static_cast<std::size_t>(s)].angle, 180.0, 0.1);
        EXPECT_NEAR(Dlg().m_records[static_cast<std::size_t>(s)].arcLength, radii[s] * M_PI, 2.0);
        EXPECT_EQ(Dlg().m_records[static_cast<std::size_t>(s)].centre, CPoint(5000, 3000));
        EXPECT_EQ(Cell(s, 3), DoubleToText2(Dlg().m_records[static_cast<std::size_t>(s)].angle)) << "two decimals";
    }
    EXPECT_EQ(Dlg().m_ptCentre, CPoint(5000, 3000));
    Dlg().GetGrid()->SetCellText(1, 2, 0, "12");
    ClickAt({5000, 4000 - 0});
    EXPECT_EQ(Cell(0, 2), "12") << "the same arc is not loaded again";
    CGAssistantCurve* other = AddPieceLine(m_piece, {{{1000, 1000}, {}, kCorner},
                                                     {{2000, 2000}, {}, kArc},
                                                     {{3000, 1000}, {}, kCorner}});
    ClickAt({2000, 2000});
    EXPECT_EQ(Dlg().m_pArc, other);
    EXPECT_EQ(Dlg().m_pStart, Node(other, 0));
    EXPECT_NEAR(Dlg().m_records[0].radius, 1000, 0.5);
    EXPECT_EQ(Dlg().m_records[0].centre, CPoint(2000, 1000));
}

// "应用": each case types into every size, applies and checks the arc in
// every size; one undo entry holding the bytes of before.
TEST_F(GradeCircle, ApplyMovesThePointsInEverySize) {
    const struct {
        const char* what;
        int col;
        std::string text;  // in every size
        int movingEnd;
        double radius;  // expected, every size (0: as before)
        double angle;
        bool startKept, endKept;
    } cases[] = {
        {"radius 15 mm, angle kept", 2, DialogLengthText(1500), 1, 1500, 180, false, false},
        {"angle 90, the start stays", 3, "90", 1, 0, 90, true, false},
        {"angle 90 with the other end, the end stays", 3, "90", 0, 0, 90, false, true},
        {"370 is used as 10", 3, "370", 1, 0, 10, true, false},
        {"arc length giving 120 degrees", 4, "", 1, 0, 120, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<BYTE> before = Bytes();
        const int pushes = m_bytes.m_nPushes;
        m_tool.Activate();
        ClickAt({5707, 3707});
        ASSERT_TRUE(Dlg().IsShown());
        Dlg().m_nMovingEnd = c.movingEnd;
        std::vector<CPoint> start, end;
        for (int s = 0; s < 3; ++s) {
            start.push_back(Node(m_half, 0)->GetPos(s));
            end.push_back(Node(m_half, 2)->GetPos(s));
            if (c.col == 4) {
                // A third of the circumference of each size's own radius.
                const double r = 900 + 100 * s;
                Type(s, 4, DialogLengthText(static_cast<int>(std::lround(r * kPi * 2 / 3))));
            } else {
                Type(s, c.col, c.text);
            }
        }
        if (c.col == 3 && c.text == "370") {
            EXPECT_EQ(Cell(1, 3), "10.00");
        }
        Dlg().OnOK();
        EXPECT_EQ(m_bytes.m_nPushes, pushes + 1);
        ASSERT_FALSE(m_bytes.m_entries.empty());
        EXPECT_EQ(m_bytes.m_entries.back(), before);
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(s);
            // Every point stays on the loaded centre's circle of the new radius.
            const CPoint centre(5000, 3000);
            for (int i = 0; i < 3; ++i) {
                const CPoint p = Node(m_half, i)->GetPos(s);
                EXPECT_NEAR(std::hypot(p.x - centre.x, p.y - centre.y), c.radius ? c.radius : 900 + 100 * s, 2) << i;
            }
            EXPECT_NEAR(SweepDegrees(Node(m_half, 0)->GetPos(s), Node(m_half, 2)->GetPos(s), centre), c.angle, 0.3);
            if (c.startKept) {
                EXPECT_EQ(Node(m_half, 0)->GetPos(s), start[static_cast<std::size_t>(s)]);
            }
            if (c.endKept) {
                EXPECT_EQ(Node(m_half, 2)->GetPos(s), end[static_cast<std::size_t>(s)]);
            }
            // The middle point stays on the arc between its ends.
            const CPoint m = Node(m_half, 1)->GetPos(s);
            const double mid = SweepDegrees(Node(m_half, 0)->GetPos(s), m, centre);
            EXPECT_GT(mid, 0.0);
            EXPECT_LT(mid, c.angle);
        }
        // The curve follows its points.
        CPointList polyline;
        m_half->GetLine()->BuildSizePolyline(1, &polyline);
        EXPECT_EQ(polyline.GetHead(), Node(m_half, 0)->GetPos(1));
        ASSERT_EQ(m_bytes.RollBack(), 1);
        FindAgain();
        EXPECT_EQ(Bytes(), before);
    }
}

// The grid rounds: an arc whose circle has no whole-unit centre shows
// rounded values, and a size left as shown keeps its points exactly while
// the size typed into moves.
TEST_F(GradeCircle, SizesLeftAsShownKeepTheirPoints) {
    CGAssistantCurve* arc =
        AddPieceLine(m_piece, {{{500, 1000}, {}, kCorner}, {{4000, 1200}, {}, kArc}, {{7500, 1000}, {}, kCorner}});
    ClickAt({4000, 1200});
    ASSERT_TRUE(Dlg().IsShown());
    ASSERT_EQ(Dlg().m_pStart, Node(arc, 0));
    std::vector<CPoint> before;
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < 3; ++i) before.push_back(Node(arc, i)->GetPos(s));
    Type(2, 2, DialogLengthText(1500));
    Dlg().OnOK();
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < 3; ++i) {
            const CPoint was = before[static_cast<std::size_t>(s * 3 + i)];
            if (s < 2) EXPECT_EQ(Node(arc, i)->GetPos(s), was) << s << " " << i;
            else EXPECT_NE(Node(arc, i)->GetPos(s), was) << i;
        }
}

// A radius of 0 or below, or a negative arc length, is refused: nothing
// pushed, nothing moved, the grid shows the arc again.
TEST_F(GradeCircle, NonPositiveRadiusIsRefused) {
    ClickAt({5707, 3707});
    for (const auto& [col, text] : {std::pair<int, const char*>{2, "0"}, {2, "-5"}, {4, "-5"}}) {
        SCOPED_TRACE(text);
        const std::vector<BYTE> before = Bytes();
        const int pushes = m_bytes.m_nPushes;
        Dlg().GetGrid()->SetCellText(1, col, 2, text);
        Dlg().OnOK();
        EXPECT_EQ(m_bytes.m_nPushes, pushes);
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(Cell(2, 2), DialogLengthText(1100));
    }
}

// A size whose three points have no circle leaves the grid empty and Apply
// without effect, rather than keeping another arc's values.
TEST_F(GradeCircle, NoCircleInASizeLeavesApplyInert) {
    ClickAt({5707, 3707});
    ASSERT_TRUE(Dlg().m_bLoaded);
    CGAssistantCurve* flat = AddPieceLine(m_piece, {{{1000, 1000}, {}, kCorner},
                                                    {{2000, 2000}, {}, kArc},
                                                    {{3000, 1000}, {}, kCorner}});
    // In S3 the three points lie on a line.
    Node(flat, 1)->SetPos(2, 2000, 1000);
    Dlg().m_pArc = flat;
    Dlg().m_pStart = Node(flat, 0);
    Dlg().m_pMiddle = Node(flat, 1);
    Dlg().m_pEnd = Node(flat, 2);
    Dlg().LoadArc();
    EXPECT_FALSE(Dlg().m_bLoaded);
    EXPECT_EQ(Cell(0, 2), "");
    const std::vector<BYTE> before = Bytes();
    const int pushes = m_bytes.m_nPushes;
    Dlg().GetGrid()->SetCellText(1, 2, 0, "15");
    Dlg().OnOK();
    EXPECT_EQ(m_bytes.m_nPushes, pushes);
    EXPECT_EQ(Bytes(), before);
}

// A whole circle: 360 in the angle column, which takes no input; its arc
// length sets its radius and its radius its arc length.
TEST_F(GradeCircle, WholeCircle) {
    CGAssistantCurve* circle = AddPieceLine(m_piece, {{{2000, 1000}, {}, kArc},
                                                      {{1000, 2000}, {}, kArc},
                                                      {{0 + 500, 1000}, {}, kArc}});
    circle->GetLine()->SetClosed(1);
    for (int s = 0; s < 3; ++s) circle->Rebuild(s);
    int type = 0;
    ASSERT_TRUE(circle->GetLine()->GetSingleSegmentType(&type));
    ASSERT_EQ(type, SEG_CIRCLE);
    ClickAt({1000, 2000});
    ASSERT_EQ(Dlg().m_pArc, circle);
    EXPECT_TRUE(Dlg().m_bWholeCircle);
    EXPECT_EQ(Cell(1, 3), "360.00");
    Type(1, 3, "90");
    EXPECT_EQ(Cell(1, 4), DialogLengthText(static_cast<int>(std::lround(2 * kPi * Dlg().m_records[1].radius))))
        << "an angle typed into a circle changes nothing";
    Type(1, 4, DialogLengthText(static_cast<int>(std::lround(2 * kPi * 2000))));
    EXPECT_EQ(Cell(1, 2), DialogLengthText(2000));
    Type(1, 2, DialogLengthText(1000));
    EXPECT_EQ(Cell(1, 4), DialogLengthText(static_cast<int>(std::lround(2 * kPi * 1000))));
}

// Grade steps: the base size absolute, the others their difference to the
// neighbour towards it; twice switched, the values are as before.
TEST_F(GradeCircle, GradeStepsShowDifferencesAndSwitchBack) {
    ClickAt({5707, 3707});
    const std::string values[] = {Cell(0, 2), Cell(1, 2), Cell(2, 2)};
    Dlg().OnGradeSteps();
    EXPECT_EQ(Cell(1, 2), DialogLengthText(1000));
    EXPECT_EQ(Cell(0, 2), DialogLengthText(-100));
    EXPECT_EQ(Cell(2, 2), DialogLengthText(100));
    // A step typed in S3 makes its radius the base's plus the step.
    Type(2, 2, DialogLengthText(300));
    EXPECT_EQ(Cell(2, 2), DialogLengthText(300));
    Dlg().OnGradeSteps();
    EXPECT_EQ(Cell(2, 2), DialogLengthText(1300));
    EXPECT_EQ(Cell(0, 2), values[0]);
    EXPECT_EQ(Cell(1, 2), values[1]);
    Dlg().OnGradeSteps();
    Dlg().OnGradeSteps();
    EXPECT_EQ(Cell(2, 2), DialogLengthText(1300));
    EXPECT_EQ(Cell(0, 2), values[0]);
}

// "各码相等" gives every size the current cell's value, with its arc lengths.
TEST_F(GradeCircle, AllEqualCopiesTheCurrentValue) {
    ClickAt({5707, 3707});
    Dlg().GetGrid()->SetCurrentCell(1, 2, 2);
    Dlg().OnAllEqual();
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(Cell(s, 2), DialogLengthText(1100)) << s;
        EXPECT_EQ(Dlg().m_records[static_cast<std::size_t>(s)].radius, 1100) << s;
    }
}

// A document undo or redo restarts the tool, and leaving the tool closes the
// window: it keeps no element of a replaced style.
TEST_F(GradeCircle, RestartAndLeavingCloseTheWindow) {
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "deactivate" : "activate");
        ClickAt({5707, 3707});
        ASSERT_TRUE(Dlg().IsShown());
        if (leave) m_tool.Deactivate();
        else m_tool.Activate();
        EXPECT_FALSE(Dlg().IsShown());
        EXPECT_FALSE(Dlg().IsModelessOpen());
        EXPECT_EQ(Dlg().m_pArc, nullptr);
        EXPECT_EQ(Dlg().GetGrid(), nullptr);
        m_tool.Activate();
    }
}

// The arc under the cursor and the arc in the window are drawn at the line
// width setting plus one pixel.
TEST_F(GradeCircle, TheArcIsDrawnAtTheLineWidthSettingPlusOne) {
    g_LineThickness = 2.0f;
    const auto widest = [&] {
        const std::vector<int> widths = PolylinePenWidths(m_tool);
        return widths.empty() ? -1 : *std::max_element(widths.begin(), widths.end());
    };
    MoveTo({5707, 3707});
    EXPECT_EQ(widest(), 3) << "hovered";
    ClickAt({5707, 3707});
    ASSERT_TRUE(Dlg().IsShown());
    MoveTo({100, 5900});
    EXPECT_EQ(widest(), 3) << "in the window";
}
