// The protractor on the tool harness: one line's angles to the axes, the
// angle between two lines in the right click's sector (crossing, meeting at
// an end, apart, parallel, crossing thrice), two and three points, a line of
// a turned graded piece, boxes, the step undo, and that nothing is changed.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "model/file/StyleFile.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/drafting/ProtractorDlg.h"
#include "tools/drafting/Protractor.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr double kHalfTurn = 3.14159265358979;

class ProtractorTool : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        // Clicks take whole lines, not the parts between crossings.
        m_savedSegment = g_SelectSmallestSegment;
        g_SelectSmallestSegment = 0;
        m_tool.Reset();
    }
    void TearDown() override {
        g_SelectSmallestSegment = m_savedSegment;
        DraftTest::TearDown();
    }
    std::vector<BYTE> Bytes() { return WriteStyleBytes(*m_style, 1); }
    // The dialog's values, size by size, after it showed.
    void ExpectDialog() {
        m_runner.ExpectDialog<CProtractorDlg>(IDD_PROTRACTOR, [this](CProtractorDlg& d) {
            m_shown = d.m_first;
            m_shownSecond = d.m_second;
            m_twoLines = d.m_bTwoLines;
            d.OnOK();
        });
    }
    // Every size's row shows these values.
    void ExpectRows(double first, double second, double within = 0.02) {
        ASSERT_EQ(m_shown.size(), 3u);
        for (std::size_t s = 0; s < 3; ++s) {
            EXPECT_NEAR(m_shown[s], first, within) << "size " << s;
            if (!m_twoLines) {
                EXPECT_NEAR(m_shownSecond[s], second, within) << "size " << s;
            }
        }
    }
    // The line from a through b, clicked halfway.
    CGDPLine* AddLine(CPoint a, CPoint b) { return Line({Point(a), Point(b)}); }
    static CPoint Mid(CPoint a, CPoint b) { return CPoint((a.x + b.x) / 2, (a.y + b.y) / 2); }
    // Two assistant lines of a piece, the second moved by `step` in x per size.
    void AddCrossingLines(CGPattern* piece, std::initializer_list<CPoint> fixed, std::initializer_list<CPoint> moving,
                          int step) {
        PieceLine(piece, fixed, [](CPoint p, int, int) { return p; });
        PieceLine(piece, moving, [step](CPoint p, int, int s) { return CPoint(p.x + step * (s - 1), p.y); });
        for (int s = 0; s < 3; ++s)
            for (CGAssistantCurve* curve : Primitives<CGAssistantCurve>(piece)) curve->Rebuild(s);
    }

    CTProtractor m_tool;
    std::vector<double> m_shown, m_shownSecond;
    int m_twoLines = -1;
    int m_savedSegment = 0;
};

// One line: its angle to the horizontal and to the vertical in every row,
// whichever way it was drawn; the style is untouched and nothing is pushed.
TEST_F(ProtractorTool, OneLineGivesItsAnglesToTheAxes) {
    struct Case {
        const char* what;
        CPoint a, b;
        double horizontal, vertical;
    } cases[] = {
        {"horizontal", {1000, 1000}, {5000, 1000}, 0.0, 90.0},
        {"horizontal, right to left", {5000, 1000}, {1000, 1000}, 0.0, 90.0},
        {"vertical", {1000, 1000}, {1000, 5000}, 90.0, 0.0},
        {"at 135 degrees", {4000, 1000}, {1000, 4000}, 45.0, 45.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        AddLine(c.a, c.b);
        const auto before = Bytes();
        Click(m_tool, Mid(c.a, c.b));
        ASSERT_EQ(m_tool.m_nStep, 1);
        ExpectDialog();
        RightClick(m_tool, {7000, 5000});
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(m_twoLines, 0);
        ExpectRows(c.horizontal, c.vertical);
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_EQ(m_doc.m_nPushes, 0);
        EXPECT_TRUE(Bytes() == before);
    }
}

// Two lines: the angle of the sector holding the right click.
TEST_F(ProtractorTool, TwoLinesGiveTheAngleOfTheRightClicksSector) {
    struct Case {
        const char* what;
        CPoint a1, a2, b1, b2;
        CPoint rightClick;
        double angle;
    } cases[] = {
        {"right angle, lower right", {0, 3000}, {6000, 3000}, {3000, 0}, {3000, 6000}, {4000, 4000}, 90.0},
        {"right angle, upper left", {0, 3000}, {6000, 3000}, {3000, 0}, {3000, 6000}, {2000, 2000}, 90.0},
        {"60 degrees, acute sector", {0, 3000}, {6000, 3000}, {1500, 402}, {4500, 5598}, {4500, 3866}, 60.0},
        {"60 degrees, obtuse sector", {0, 3000}, {6000, 3000}, {1500, 402}, {4500, 5598}, {2000, 4732}, 120.0},
        {"a common end, inside the corner", {1000, 1000}, {5000, 1000}, {1000, 1000}, {3000, 4464}, {3000, 2155},
         60.0},
        {"a common end, outside", {1000, 1000}, {5000, 1000}, {1000, 1000}, {3000, 4464}, {0, 0}, 300.0},
        {"apart, an extension meets the other", {0, 3000}, {2000, 3000}, {4000, 0}, {4000, 5000}, {3000, 2000},
         90.0},
        {"apart, only the tangents meet", {0, 3000}, {2000, 3000}, {4000, 0}, {4000, 2000}, {3000, 2000}, 90.0},
        {"parallel", {0, 3000}, {2000, 3000}, {0, 4000}, {2000, 4000}, {1000, 3500}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        AddLine(c.a1, c.a2);
        AddLine(c.b1, c.b2);
        const auto before = Bytes();
        // Each line clicked a quarter along, away from where they meet.
        Click(m_tool, CPoint((3 * c.a1.x + c.a2.x) / 4, (3 * c.a1.y + c.a2.y) / 4));
        Click(m_tool, CPoint((c.b1.x + 3 * c.b2.x) / 4, (c.b1.y + 3 * c.b2.y) / 4));
        ASSERT_EQ(m_tool.m_nStep, 2);
        ExpectDialog();
        RightClick(m_tool, c.rightClick);
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(m_twoLines, 1);
        ExpectRows(c.angle, 0.0, 0.05);
        EXPECT_EQ(m_doc.m_nPushes, 0);
        EXPECT_TRUE(Bytes() == before);
    }
}

// Lines crossing three times give 0.
TEST_F(ProtractorTool, LinesCrossingThriceGiveZero) {
    AddLine({0, 3000}, {6000, 3000});
    Line({Point({1000, 2000}), Point({2000, 4000}), Point({3000, 2000}), Point({4000, 4000})});
    Click(m_tool, {5000, 3000});
    Click(m_tool, {1250, 2500});
    ASSERT_EQ(m_tool.m_nStep, 2);
    ExpectDialog();
    RightClick(m_tool, {5000, 5000});
    ExpectRows(0.0, 0.0);
}

// Three points: the side the cursor first moves to fixes the sense; the
// readout follows the cursor; the third point opens the dialog. With Shift on
// the first point, the second opens it at once with the segment's angles.
TEST_F(ProtractorTool, PointsGiveTheSweptAngleOrTheSegmentsAngles) {
    struct Case {
        const char* what;
        CPoint firstMove;
        double atCursor;  // the readout with the cursor at (3000, 4000)
        double angle;     // with the third point at (3000, 1000)
    } cases[] = {
        {"moved below the line first", {4000, 3200}, 90.0, 270.0},
        {"moved above the line first", {4000, 2800}, 270.0, 90.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Point({3000, 3000});
        Point({5000, 3000});
        Point({3000, 1000});
        Click(m_tool, {3000, 3000});
        Click(m_tool, {5000, 3000});
        ASSERT_EQ(m_tool.m_nStep, 2);
        Move(m_tool, c.firstMove);
        Move(m_tool, c.firstMove);
        ASSERT_EQ(m_tool.m_sideChosen, 1);
        Move(m_tool, {3000, 4000});
        // The side stays, wherever the cursor goes.
        Move(m_tool, {3000, 4000});
        ASSERT_EQ(m_tool.m_PickState.m_CursorTexts.size(), 1u);
        char expected[32];
        std::snprintf(expected, sizeof expected, "A=%.2f", c.atCursor);
        EXPECT_EQ(m_tool.m_PickState.m_CursorTexts[0].m_strText, expected);
        ExpectDialog();
        Click(m_tool, {3000, 1000});
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(m_twoLines, 1);
        ExpectRows(c.angle, 0.0);
        EXPECT_EQ(m_tool.m_nStep, 0);
    }
    Point({1000, 1000});
    Point({4000, 4000});
    m_tool.Reset();
    ExpectDialog();
    Click(m_tool, {1000, 1000}, MK_SHIFT);
    Click(m_tool, {4000, 4000});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(m_twoLines, 0);
    ExpectRows(45.0, 45.0);
}

// A side that is horizontal in its piece, the piece turned by 30 degrees and
// graded: 30 to the horizontal in every size's row.
TEST_F(ProtractorTool, APieceLineIsMeasuredAsTheWorkAreaShowsIt) {
    CGPattern* piece = Piece({{10000, 10000}, {14000, 10000}, {14000, 13000}}, {0, 0}, kHalfTurn / 6, 100);
    const auto before = Bytes();
    const CPoint at = piece->PatternToScreen(12000, 10000);
    m_tool.OnMouseMove(0, at);
    m_tool.OnLButtonDown(MK_LBUTTON, at);
    m_tool.OnLButtonUp(0, at);
    ASSERT_EQ(m_tool.m_nStep, 1);
    ASSERT_EQ(m_tool.m_area, 2);
    ExpectDialog();
    m_tool.OnMouseMove(0, {10, 10});
    m_tool.OnRButtonDown(MK_RBUTTON, {10, 10});
    EXPECT_TRUE(m_runner.Problems().empty());
    ExpectRows(30.0, 60.0, 0.05);
    EXPECT_TRUE(Bytes() == before);
    EXPECT_EQ(m_doc.m_nPushes, 0);
}

// The step undo drops only the second line, then everything; a box around
// two lines goes straight to step 2, around three starts again.
TEST_F(ProtractorTool, UndoAndBoxes) {
    AddLine({0, 3000}, {6000, 3000});
    AddLine({3000, 0}, {3000, 6000});
    Click(m_tool, {1000, 3000});
    Click(m_tool, {3000, 1000});
    ASSERT_EQ(m_tool.m_nStep, 2);
    EXPECT_EQ(m_tool.UndoStep(), 1);
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_TRUE(m_tool.m_lineB.IsEmpty());
    EXPECT_FALSE(m_tool.m_lineA.IsEmpty());
    m_tool.UndoStep();
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_TRUE(m_tool.m_lineA.IsEmpty());

    DragPx(m_tool, Px({-500, -500}), Px({6500, 6500}));
    EXPECT_EQ(m_tool.m_nStep, 2);
    EXPECT_EQ(m_tool.m_area, 1);
    ExpectDialog();
    RightClick(m_tool, {4000, 4000});
    ExpectRows(90.0, 0.0);

    AddLine({0, 5000}, {6000, 5500});
    DragPx(m_tool, Px({-500, -500}), Px({6500, 6500}));
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_TRUE(m_tool.m_lineA.IsEmpty());
    EXPECT_TRUE(m_runner.Problems().empty());
}

// With the first point held, a press on empty space opens a box, which
// takes no line as the second point; the release is picked where it is, so
// a release on nothing after a move over a point starts again in step 2.
TEST_F(ProtractorTool, PointModeBoxesAndReleasesPickWhereTheyAre) {
    AddLine({0, 3000}, {6000, 3000});
    Point({1000, 1000});
    Point({5000, 1000});
    Point({3000, 5000});
    Click(m_tool, {1000, 1000});
    ASSERT_EQ(m_tool.m_nStep, 1);
    ASSERT_EQ(m_tool.m_lineMode, 0);
    m_tool.OnMouseMove(0, Px({2000, 2000}));
    m_tool.OnLButtonDown(MK_LBUTTON, Px({2000, 2000}));
    EXPECT_EQ(m_tool.m_bBoxPick, 1);
    m_tool.OnMouseMove(MK_LBUTTON, Px({4000, 4000}));
    m_tool.OnLButtonUp(0, Px({4000, 4000}));
    EXPECT_EQ(m_tool.m_bBoxPick, 0);
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_TRUE(m_tool.m_lineA.IsEmpty());
    EXPECT_NE(m_tool.m_points[0], nullptr);
    Click(m_tool, {5000, 1000});
    ASSERT_EQ(m_tool.m_nStep, 2);
    // Over the third point, then released on nothing.
    m_tool.OnMouseMove(MK_LBUTTON, Px({3000, 5000}));
    m_tool.OnLButtonUp(0, Px({4500, 5500}));
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(m_tool.m_points[0], nullptr);
}

// The fold of a direction into [0, 90] and the arcs of the marker.
TEST_F(ProtractorTool, FoldAndMarkerArcs) {
    struct Case {
        double direction, degrees;
    } cases[] = {{0.0, 0.0}, {kHalfTurn / 4, 45.0}, {3 * kHalfTurn / 4, 45.0}, {kHalfTurn, 0.0}, {5 * kHalfTurn / 4, 45.0}, {3 * kHalfTurn / 2, 90.0},
                 {7 * kHalfTurn / 4, 45.0}};
    for (const Case& c : cases) EXPECT_NEAR(CTProtractor::Fold(c.direction), c.degrees, 1e-6) << c.direction;
    CPointList inner, outer;
    // A quarter turn: 5 steps, radii 20 and 25 pixels at 10 units a pixel.
    CTProtractor::BuildAngleArcs({0, 0}, {1000, 0}, {0, -1000}, 10.0, &inner, &outer);
    ASSERT_EQ(inner.GetCount(), 6);
    ASSERT_EQ(outer.GetCount(), 6);
    EXPECT_EQ(inner.GetHead(), CPoint(200, 0));
    EXPECT_EQ(outer.GetHead(), CPoint(250, 0));
    EXPECT_EQ(inner.GetTail(), CPoint(0, -200));
    CTProtractor::BuildAngleArcs({0, 0}, {1000, 0}, {1000, 0}, 10.0, &inner, &outer);
    EXPECT_TRUE(inner.IsEmpty());
}

// Two lines of a graded piece, crossing at right angles in every size
// (the second moves with the size): 90 in every row, the angle taken at the
// crossing nearest the helper points that follow the right click into each
// size; the piece keeps its bytes.
TEST_F(ProtractorTool, TwoPieceLinesAreMeasuredSizeBySize) {
    CGPattern* piece = Piece({{10000, 10000}, {16000, 10000}, {16000, 16000}}, {0, 0}, kHalfTurn / 6);
    AddCrossingLines(piece, {{10000, 13000}, {16000, 13000}}, {{13000, 10000}, {13000, 16000}}, 500);
    const auto before = Bytes();
    const auto press = [&](CPoint inPiece, bool right) {
        const CPoint at = piece->PatternToScreen(inPiece.x, inPiece.y);
        m_tool.OnMouseMove(0, at);
        if (right) {
            m_tool.OnRButtonDown(MK_RBUTTON, at);
            return;
        }
        m_tool.OnLButtonDown(MK_LBUTTON, at);
        m_tool.OnLButtonUp(0, at);
    };
    press({11000, 13000}, false);
    press({13000, 15000}, false);
    ASSERT_EQ(m_tool.m_nStep, 2);
    ASSERT_EQ(m_tool.m_area, 2);
    ExpectDialog();
    press({14500, 14500}, true);
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(m_twoLines, 1);
    ExpectRows(90.0, 0.0, 0.05);
    EXPECT_TRUE(Bytes() == before);
    EXPECT_EQ(m_doc.m_nPushes, 0);
}

// Boxes in a graded piece: one over an assistant line, then one over a
// border side, measure the side against the line (90 in every size, the
// line's extension meeting the side); a box over the whole piece (four
// sides and two lines) starts again; the piece keeps its bytes.
TEST_F(ProtractorTool, BoxesTakeAssistantLinesAndBorderSides) {
    CGPattern* piece = Piece({{10000, 10000}, {16000, 10000}, {16000, 16000}, {10000, 16000}}, {0, 0}, 0.0, 100);
    AddCrossingLines(piece, {{11000, 13000}, {15000, 13000}}, {{13000, 11000}, {13000, 15000}}, 100);
    const auto before = Bytes();
    const auto box = [&](CPoint a, CPoint b) {
        DragPx(m_tool, piece->PatternToScreen(a.x, a.y), piece->PatternToScreen(b.x, b.y));
    };
    box({12800, 13500}, {13200, 15200});  // the vertical line alone
    ASSERT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.m_area, 2);
    ASSERT_NE(m_tool.m_elemA, nullptr);
    EXPECT_EQ(m_tool.m_elemA->GetKind(), PK_ASSISTANT_CURVE);
    box({11500, 9800}, {12500, 10200});  // the bottom side alone
    ASSERT_EQ(m_tool.m_nStep, 2);
    ASSERT_NE(m_tool.m_elemB, nullptr);
    EXPECT_EQ(m_tool.m_elemB->GetKind(), PK_BORDER);
    ExpectDialog();
    const CPoint sector = piece->PatternToScreen(14000, 12000);
    m_tool.OnMouseMove(0, sector);
    m_tool.OnRButtonDown(MK_RBUTTON, sector);
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(m_twoLines, 1);
    ExpectRows(90.0, 0.0, 0.05);

    m_tool.Reset();
    box({9000, 9000}, {17000, 17000});
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(m_tool.m_elemA, nullptr);
    EXPECT_TRUE(Bytes() == before);
    EXPECT_EQ(m_doc.m_nPushes, 0);
}

// What a click would take is lit, and only that: nothing over empty space
// (no cross at the cursor), the line under the cursor, and no drafting line
// while a piece's line is being measured against.
TEST_F(ProtractorTool, TheHighlightShowsOnlyWhatAClickWouldTake) {
    CMarkProbe<CTProtractor> probe;
    CGPattern* piece = Piece({{10000, 10000}, {14000, 10000}, {14000, 13000}, {10000, 13000}});
    AddLine({0, 3000}, {6000, 3000});
    const auto drawing = [&] {
        auto dc = std::make_unique<CRecordingDC>();
        m_tool.Draw(dc.get());
        return dc;
    };
    const auto lineDrawn = [&](const CPointList& polyline) {
        auto dc = std::make_unique<CRecordingDC>();
        probe.DrawPointList(nullptr, dc.get(), polyline, 0, ToolLineWidth(), g_MarkColor1);
        return dc;
    };
    const CPickInfo& pick = m_tool.m_PickState.m_Pick;

    Move(m_tool, {3000, 8000});
    ASSERT_EQ(pick.m_nKind, PICK_FREE);
    EXPECT_TRUE(drawing()->GetCalls().empty());

    Move(m_tool, {2000, 3000});
    ASSERT_TRUE(IsOnLinePick(pick.m_nKind));
    const CPointList line = pick.m_Line1.m_Polyline;
    EXPECT_TRUE(DrawsWithin(*drawing(), *lineDrawn(line)));

    const CPoint side = piece->PatternToScreen(12000, 10000);
    m_tool.OnMouseMove(0, side);
    m_tool.OnLButtonDown(MK_LBUTTON, side);
    m_tool.OnLButtonUp(0, side);
    ASSERT_EQ(m_tool.m_nStep, 1);
    ASSERT_EQ(m_tool.m_area, 2);
    Move(m_tool, {2000, 3000});
    ASSERT_TRUE(IsOnLinePick(pick.m_nKind));
    ASSERT_EQ(pick.m_pPiece, nullptr);
    EXPECT_FALSE(DrawsWithin(*drawing(), *lineDrawn(line)));
}

}  // namespace
