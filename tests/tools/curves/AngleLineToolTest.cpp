// The angle line on the tool harness: the reference directions, the start
// side, the snap to the axes, typed angles and lengths, a typed angle ending
// on a line or its extension, the dialog, the tangent mode, the per-size
// placement on a graded piece turned 30 degrees, and what Cancel, undo and
// bad input leave behind.
#include "DraftFixture.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "tooldialogs/curves/AngleLineDlg.h"
#include "tools/curves/AngleLine.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

class AngleLineTool : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_draft.m_tools[ID_TOOL_ANGLE_LINE] = &m_tool;
        g_ViewClientRect = CRect(0, 0, 2000, 2000);
        // A horizontal line through the start point S (20000, 20000).
        m_s = Point(kS);
        m_line = Line({Point({10000, 20000}), m_s, Point({30000, 20000})});
        ResetTool();
    }
    void TearDown() override {
        DraftBytesTest::TearDown();
    }
    // The persistent choices back to the constructor's.
    void ResetTool() {
        m_tool.Reset();
        m_tool.m_nStartSide = 2;
        m_tool.m_bHVReference = 0;
        m_tool.m_bTangent = 1;
        m_tool.m_nMode = 1;
        m_tool.m_bReverseAngle = 0;
    }
    void Rest(CPoint model) { DraftBytesTest::Rest(m_tool, model); }
    void Enter(const std::string& text) { DraftBytesTest::Enter(m_tool, text); }
    // The line as reference, the start on S: step 2.
    void StartOnTheLine() {
        Click(m_tool, {15000, 20000});
        ASSERT_EQ(m_tool.m_nStep, 1);
        Click(m_tool, kS);
        ASSERT_EQ(m_tool.m_nStep, 2);
    }
    std::string AngleText() const {
        const auto& texts = m_tool.m_PickState.m_CursorTexts;
        return texts.empty() ? "" : texts[0].m_strText;
    }
    // The lines the tool made, as their nodes' base positions.
    std::vector<std::vector<CPoint>> NewLines() {
        std::vector<std::vector<CPoint>> out;
        auto lines = StyleElements<CGDPLine>();
        for (CGDPLine* line : lines) {
            if (line == m_line) continue;
            std::vector<CPoint> points;
            for (CGDPPoint* p : NodePoints(line)) points.push_back(p->GetPos(1));
            out.push_back(points);
        }
        return out;
    }

    static constexpr CPoint kS{20000, 20000};
    CTAngleLine m_tool;
    CGDPPoint* m_s = nullptr;
    CGDPLine* m_line = nullptr;
};

using Lines = std::vector<std::vector<CPoint>>;

TEST_F(AngleLineTool, StartSidesUnderRightClicksAndTheAxisSnap) {
    StartOnTheLine();
    // Straight above S on the screen (smaller y), and at 45 degrees up right.
    struct Case {
        CPoint cursor;
        const char* shown[4];  // by start side 2, 3, 0, 1
    } cases[] = {
        {{20000, 10000}, {"A=90.00", "A=180.00", "A=90.00", "A=0.00"}},
        {{30000, 10000}, {"A=135.00", "A=135.00", "A=45.00", "A=45.00"}},
    };
    for (const Case& c : cases) {
        Rest(c.cursor);
        // The horizontal line gives the horizontal and vertical reference.
        EXPECT_EQ(m_tool.m_bHVReference, 1);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(m_tool.m_nStartSide, (2 + i) % 4);
            EXPECT_EQ(AngleText(), c.shown[i]);
            m_tool.OnRButtonDown(MK_RBUTTON, Px(c.cursor));
            m_tool.OnRButtonUp(0, Px(c.cursor));
        }
        EXPECT_EQ(m_tool.m_nStartSide, 2);
    }
    // 1.9 degrees off the vertical snaps onto it; 2.0 does not.
    struct Snap {
        double degrees;
        bool snapped;
    } snaps[] = {{1.9, true}, {2.0, false}};
    for (const Snap& s : snaps) {
        SCOPED_TRACE(s.degrees);
        const double r = s.degrees * M_PI / 180.0;
        const CPoint cursor(kS.x - static_cast<int>(std::lround(20000 * std::sin(r))),
                            kS.y - static_cast<int>(std::lround(20000 * std::cos(r))));
        Rest(cursor);
        EXPECT_EQ(m_tool.m_bSnapped != 0, s.snapped);
        EXPECT_EQ(m_tool.m_PickState.m_Pick.m_pt.x == kS.x, s.snapped);
    }
    // The choice of the horizontal and vertical reference stays for the next
    // use, until Shift at step 2 switches it; a slanted line keeps it off.
    m_tool.Cancel();
    EXPECT_EQ(m_tool.m_bHVReference, 1);
    CGDPPoint* on = Point({20000, 35000});
    Line({Point({10000, 30000}), on, Point({30000, 40000})});
    Click(m_tool, {15000, 32500});
    Click(m_tool, {20000, 35000});
    ASSERT_EQ(m_tool.m_nStep, 2);
    Rest({25000, 30000});
    EXPECT_EQ(m_tool.m_bHVReference, 1);
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    EXPECT_EQ(m_tool.m_bHVReference, 0);
    Rest({26000, 30000});
    EXPECT_EQ(m_tool.m_bHVReference, 0);
}

TEST_F(AngleLineTool, TypedAngleAndLengthOrALineEndTheLine) {
    // Vertical lines: left of S one the 30-degree ray meets, further left a
    // short one it misses (but meets its extension), right of S one it
    // never meets.
    auto addTargets = [&] {
        Line({Point({15000, 16000}), Point({15000, 17500})});
        Line({Point({14000, 18000}), Point({14000, 19600})});
        Line({Point({25000, 16000}), Point({25000, 19000})});
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        Lines expected;
    } cases[] = {
        // 30 degrees from the zero direction (left along the line) towards
        // the cursor's side, 100 mm long.
        {"30 Enter 100 Enter",
         [&] {
             Rest({19000, 19000});
             Enter("30");
             EXPECT_EQ(m_tool.m_bAngleTyped, 1);
             EXPECT_EQ(AngleText(), "A=30.00");
             Enter("100");
         },
         {{kS, {11340, 15000}}}},
        {"30 and a click on a line",
         [&] {
             Rest({15000, 17000});
             Type(m_tool, "30");
             Click(m_tool, {15000, 17000});
         },
         {{kS, {15000, 17113}}}},
        {"30 and a click on a line the ray misses: on its extension",
         [&] {
             Rest({14000, 18200});
             Type(m_tool, "30");
             Click(m_tool, {14000, 18200});
         },
         {{kS, {14000, 16536}}}},
        // The confirmed angle and a further typed text: the ray still ends on the line.
        {"30 Enter, a text and a click on a line",
         [&] {
             Rest({19000, 19000});
             Enter("30");
             Rest({15000, 17000});
             Type(m_tool, "5");
             Click(m_tool, {15000, 17000});
         },
         {{kS, {15000, 17113}}}},
        {"30 and a line whose extension the ray misses too: nothing",
         [&] {
             Rest({25000, 17000});
             Type(m_tool, "30");
             Click(m_tool, {25000, 17000});
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        addTargets();
        const int before = static_cast<int>(NewLines().size());
        const std::vector<BYTE> bytes = Bytes();
        StartOnTheLine();
        c.act();
        EXPECT_EQ(m_tool.m_nStep, 0);
        Lines made = NewLines();
        made.erase(made.begin(), made.begin() + before);
        EXPECT_EQ(made, c.expected);
        EXPECT_EQ(m_bytes.m_entries.size(), c.expected.size());
        if (!c.expected.empty()) {
            // The start is the existing point; the end a new one in every size.
            auto lines = StyleElements<CGDPLine>();
            CGDPLine* madeLine = lines.back();
            EXPECT_EQ(NodePoints(madeLine)[0], m_s);
            EXPECT_EQ(NodePoints(madeLine)[1]->GetPos(0), NodePoints(madeLine)[1]->GetPos(2));
            CheckModelInEverySize();
            ASSERT_EQ(m_bytes.RollBack(), 1);
        }
        EXPECT_EQ(Bytes(), bytes);
    }
}

TEST_F(AngleLineTool, BadTextsCancelUndoAndTheDialogLeaveNothing) {
    struct Case {
        const char* what;
        std::function<void()> act;
        int step;
    } cases[] = {
        {"Enter with 0", [&] { Enter("0"); }, 2},
        {"the angle abc", [&] { Enter("abc"); }, 2},
        {"the angle 1/0", [&] { Enter("1/0"); }, 2},
        {"the angle -", [&] { Enter("-"); }, 2},
        {"the angle 1e999", [&] { Enter("1e999"); }, 2},
        {"the length abc", [&] { Enter("30"); Enter("abc"); }, 2},
        {"the length /2", [&] { Enter("30"); Enter("/2"); }, 2},
        {"the length beyond the model's range", [&] { Enter("30"); Enter("99999999"); }, 2},
        {"Esc", [&] { m_tool.Cancel(); }, 0},
        {"a tool switch", [&] { m_tool.Deactivate(); }, 0},
        {"UndoStep from every step",
         [&] {
             EXPECT_EQ(m_tool.UndoStep(), 1);
             EXPECT_EQ(m_tool.m_nStep, 1);
             EXPECT_EQ(m_tool.UndoStep(), 1);
             EXPECT_EQ(m_tool.m_nStep, 0);
             EXPECT_EQ(m_tool.UndoStep(), 1);
         },
         0},
        {"the dialog cancelled",
         [&] {
             m_runner.ExpectDialog<CAngleLineDlg>(IDD_ANGLE_LINE, [&](CAngleLineDlg& dlg) {
                 dlg.m_strLength = "50";
                 dlg.Recalculate();
                 dlg.OnCancel();
             });
             Click(m_tool, {19000, 19000});
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const std::vector<BYTE> before = Bytes();
        StartOnTheLine();
        Rest({19000, 19000});
        c.act();
        EXPECT_EQ(m_tool.m_nStep, c.step);
        EXPECT_EQ(m_tool.m_bAngleTyped, c.step == 2 && std::string(c.what).rfind("the length", 0) == 0 ? 1 : 0);
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
        EXPECT_TRUE(m_runner.Problems().empty());
    }
}

TEST_F(AngleLineTool, TheDialogGivesTheEndAndAFinishedLineIsOneUndo) {
    const std::vector<BYTE> before = Bytes();
    StartOnTheLine();
    Rest({19000, 19000});
    m_runner.ExpectDialog<CAngleLineDlg>(IDD_ANGLE_LINE, [&](CAngleLineDlg& dlg) {
        // Opened with the cursor's length and angle.
        EXPECT_EQ(dlg.m_strLength, "14.14");
        EXPECT_EQ(dlg.m_ptStart, kS);
        dlg.m_strLength = "50";
        dlg.m_strAngle = "90";
        dlg.Recalculate();
        EXPECT_EQ(m_tool.m_ptDialogEnd, CPoint(20000, 15000));
        dlg.OnOK();
    });
    Click(m_tool, {19000, 19000});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(NewLines(), (Lines{{kS, {20000, 15000}}}));
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

// The dialog hands the tool the end its opening texts give at once, and the
// reverse check is off for a line of no length, before a key is pressed.
TEST_F(AngleLineTool, TheDialogOpensWithItsEndGivenAndTheReverseFollowingTheLength) {
    StartOnTheLine();
    Rest({19000, 19000});
    m_tool.m_ptDialogEnd = CPoint(0, 0);
    m_runner.ExpectDialog<CAngleLineDlg>(IDD_ANGLE_LINE, [&](CAngleLineDlg& dlg, CScriptDialogSite& site) {
        EXPECT_EQ(m_tool.m_ptDialogEnd, CPoint(19000, 19000));
        EXPECT_TRUE(site.Control(IDC_ANGLE_LINE_REVERSE).enabled);
        dlg.OnCancel();
    });
    Click(m_tool, {19000, 19000});
    m_runner.ExpectDialog<CAngleLineDlg>(IDD_ANGLE_LINE, [&](CAngleLineDlg& dlg, CScriptDialogSite& site) {
        EXPECT_EQ(dlg.m_strLength, "0");
        EXPECT_FALSE(site.Control(IDC_ANGLE_LINE_REVERSE).enabled);
        dlg.OnCancel();
    });
    Rest(kS);
    Click(m_tool, kS);
    EXPECT_TRUE(m_runner.Problems().empty());
}

TEST_F(AngleLineTool, TwoPointReference) {
    CGDPPoint* b = Point({26000, 20000});
    (void)b;
    // The second point on the start itself is refused.
    Click(m_tool, kS);
    ASSERT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.m_bLineReference, 0);
    Click(m_tool, kS);
    EXPECT_EQ(m_tool.m_nStep, 1);
    Click(m_tool, {26000, 20000});
    ASSERT_EQ(m_tool.m_nStep, 2);
    Rest({21000, 17000});
    Enter("90");
    Enter("50");
    EXPECT_EQ(NewLines(), (Lines{{kS, {20000, 15000}}}));
}

TEST_F(AngleLineTool, TangentAndNormalOfACurve) {
    // Shift at step 0 switches to the tangent mode.
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    ASSERT_EQ(m_tool.m_nMode, 0);
    Click(m_tool, {15000, 20000});
    ASSERT_EQ(m_tool.m_nStep, 1);
    // A start off the curve is refused.
    CGDPPoint* off = Point({20000, 25000});
    (void)off;
    Click(m_tool, {20000, 25000});
    EXPECT_EQ(m_tool.m_nStep, 1);
    Click(m_tool, kS);
    ASSERT_EQ(m_tool.m_nStep, 2);
    // The tangent follows the line: the cursor projects on it.
    Rest({23000, 22000});
    EXPECT_EQ(m_tool.m_ptsRef1.GetTail(), CPoint(23000, 20000));
    // A right click switches to the normal.
    m_tool.OnRButtonDown(MK_RBUTTON, Px({23000, 22000}));
    EXPECT_EQ(m_tool.m_bTangent, 0);
    EXPECT_EQ(m_tool.m_ptsRef2.GetTail(), CPoint(20000, 22000));
    // 50 typed on the cursor's side.
    Enter("50");
    EXPECT_EQ(NewLines(), (Lines{{kS, {20000, 25000}}}));
    // The choice of the normal stays for the next use.
    EXPECT_EQ(m_tool.m_bTangent, 0);
    EXPECT_EQ(m_tool.m_nMode, 0);

    // With the cursor on the start the shown line has no length; a typed
    // length cannot give it a direction, and the line is made as it is.
    m_tool.m_bTangent = 1;
    Click(m_tool, {15000, 20000});
    Click(m_tool, kS);
    Rest(kS);
    Enter("50");
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(NewLines().back(), (std::vector<CPoint>{kS, kS}));
}

// At the first or last point of a line the direction is that of the line's
// first or last stretch: along a horizontal one the tangent's end is (cursor
// x, start y) and the normal's (start x, cursor y); along a slanted one the
// cursor projects on it. A click where another line crosses the shown line
// at the projected end ends the new line on it, without the length dialog.
TEST_F(AngleLineTool, TangentsAtALinesEndsAndAnEndOnACrossingLine) {
    m_tool.m_nMode = 0;
    CGDPPoint* first = Point({10000, 30000});
    CGDPPoint* last = Point({25000, 35000});
    Line({first, Point({20000, 30000}), last});
    struct Case {
        const char* what;
        CPoint on, start;  // a place on the line, the start point
        bool tangent;
        CPoint cursor, end;
    } cases[] = {
        {"tangent at the first point", {15000, 30000}, {10000, 30000}, true, {14000, 33000}, {14000, 30000}},
        {"normal at the first point", {15000, 30000}, {10000, 30000}, false, {14000, 33000}, {10000, 33000}},
        {"tangent at the last point", {22500, 32500}, {25000, 35000}, true, {27000, 35000}, {26000, 36000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_tool.m_bTangent = c.tangent;
        Click(m_tool, c.on);
        ASSERT_EQ(m_tool.m_nStep, 1);
        Click(m_tool, c.start);
        ASSERT_EQ(m_tool.m_nStep, 2);
        Rest(c.cursor);
        const CPointList& shown = c.tangent ? m_tool.m_ptsRef1 : m_tool.m_ptsRef2;
        ASSERT_FALSE(shown.IsEmpty());
        EXPECT_EQ(shown.GetHead(), c.start);
        EXPECT_NEAR(shown.GetTail().x, c.end.x, 1);
        EXPECT_NEAR(shown.GetTail().y, c.end.y, 1);
        m_tool.Cancel();
    }
    // A vertical line crosses the horizontal test line's tangent at (23000, 20000).
    Line({Point({23000, 15000}), Point({23000, 25000})});
    const std::size_t lines = NewLines().size();
    m_tool.m_bTangent = 1;
    Click(m_tool, {15000, 20000});
    Click(m_tool, kS);
    ASSERT_EQ(m_tool.m_nStep, 2);
    Rest({23000, 21500});
    Click(m_tool, {23000, 21500});
    EXPECT_TRUE(m_runner.Opened().empty());
    EXPECT_EQ(m_tool.m_nStep, 0);
    const Lines made = NewLines();
    ASSERT_EQ(made.size(), lines + 1);
    EXPECT_EQ(made.back(), (std::vector<CPoint>{kS, {23000, 20000}}));
}

TEST_F(AngleLineTool, TheLengthDialogMovesTheNormalsEndLive) {
    m_tool.m_nMode = 0;
    m_tool.m_bTangent = 0;
    Click(m_tool, {15000, 20000});
    Click(m_tool, kS);
    Rest({23000, 22000});
    m_runner.ExpectDialog<CLengthDlg>(IDD_LENGTH, [&](CLengthDlg& dlg) {
        EXPECT_EQ(dlg.m_ptEnd, CPoint(20000, 22000));
        dlg.m_strLength = "30";
        dlg.OnChangeLength();
        EXPECT_EQ(m_tool.m_ptsRef2.GetTail(), CPoint(20000, 23000));
        dlg.OnOK();
    });
    Click(m_tool, {23000, 22000});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(NewLines(), (Lines{{kS, {20000, 23000}}}));
}

// ---- on a graded piece turned 30 degrees.

// A triangle piece whose corners but the first move 1000 per size in x: its
// bottom side stays horizontal, its right side moves, its left (closing) side
// turns from size to size. Only the base size is shown while the tool picks.
class AngleLineOnPiece : public AngleLineTool {
protected:
    void SetUp() override {
        AngleLineTool::SetUp();
        m_piece = TurnedGradedTriangle();
    }
    CPoint At(CPoint p) const { return PieceAt(m_piece, p); }
    // The border's corner in a size.
    CPoint Corner(int index, int size) const { return BorderCorner(m_piece, index, size); }
    // The new line's start and end in every size.
    void MadeLine(std::vector<CPoint>* start, std::vector<CPoint>* end) {
        auto curves = Primitives<CGAssistantCurve>(m_piece);
        ASSERT_EQ(curves.size(), 1u);
        for (int s = 0; s < 3; ++s) EXPECT_TRUE(m_piece->IsInSize(s, curves[0]));
        auto points = NodePoints(curves[0]->GetLine());
        ASSERT_EQ(points.size(), 2u);
        for (int s = 0; s < 3; ++s) {
            start->push_back(points[0]->GetPos(s));
            end->push_back(points[1]->GetPos(s));
        }
    }
    // The angle in degrees from the direction a to b to the direction c to d.
    static double Degrees(CPoint a, CPoint b, CPoint c, CPoint d) {
        return LineAngleDiff(a, b, c, d) * 180.0 / M_PI;
    }
    static double Length(CPoint a, CPoint b) { return std::hypot(double(b.x - a.x), double(b.y - a.y)); }
    // The distance of p from the line through a and b.
    static double Off(CPoint p, CPoint a, CPoint b) {
        const double cross = double(b.x - a.x) * (p.y - a.y) - double(b.y - a.y) * (p.x - a.x);
        return std::abs(cross) / Length(a, b);
    }
    void Dialog(const char* angle, const char* length) {
        m_runner.ExpectDialog<CAngleLineDlg>(IDD_ANGLE_LINE, [=](CAngleLineDlg& dlg) {
            if (angle) dlg.m_strAngle = angle;
            if (length) dlg.m_strLength = length;
            if (angle || length) dlg.Recalculate();
            dlg.OnOK();
        });
    }

    CGPattern* m_piece = nullptr;
};

TEST_F(AngleLineOnPiece, NinetyDegreesToAGradedBorderInEverySize) {
    const std::vector<BYTE> before = Bytes();
    // The left side as reference (away from its middle, a division point),
    // the start on its top corner.
    Click(m_tool, At({1500, 3000}));
    ASSERT_EQ(m_tool.m_nStep, 1);
    Click(m_tool, At({4000, 8000}));
    ASSERT_EQ(m_tool.m_nStep, 2);
    EXPECT_EQ(m_tool.m_pickStart.m_nSize, 1);
    Rest(At({4000, 6000}));
    Dialog("90", "30");
    Click(m_tool, At({4000, 6000}));
    ASSERT_TRUE(m_runner.Problems().empty());
    std::vector<CPoint> start, end;
    MadeLine(&start, &end);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(start[s], Corner(2, s));
        const double turn = Degrees(Corner(2, s), Corner(0, s), start[s], end[s]);
        EXPECT_NEAR(std::min(std::abs(turn - 90.0), std::abs(turn - 270.0)), 0.0, 0.2);
        EXPECT_NEAR(Length(start[s], end[s]), 3000.0, 2.0);
    }
    CheckModelInEverySize();
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

// The normal of the graded bottom side from a point on it, 20 mm typed: in
// every size it stands at right angles to that size's side, 20 mm long.
TEST_F(AngleLineOnPiece, TheNormalOfABorderInEverySize) {
    m_tool.m_nMode = 0;
    m_tool.m_bTangent = 0;
    Click(m_tool, At({3000, 0}));
    ASSERT_EQ(m_tool.m_nStep, 1);
    Click(m_tool, At({4000, 0}));
    ASSERT_EQ(m_tool.m_nStep, 2);
    Rest(At({4500, 2000}));
    Enter("20");
    EXPECT_EQ(m_tool.m_nStep, 0);
    std::vector<CPoint> start, end;
    MadeLine(&start, &end);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_NEAR(Off(start[s], Corner(0, s), Corner(1, s)), 0.0, 2.0);
        const double turn = Degrees(Corner(0, s), Corner(1, s), start[s], end[s]);
        EXPECT_NEAR(std::min(std::abs(turn - 90.0), std::abs(turn - 270.0)), 0.0, 0.2);
        EXPECT_NEAR(Length(start[s], end[s]), 2000.0, 2.0);
    }
    CheckModelInEverySize();
}

// The new line takes the current line type and width of the style boxes,
// in the angle mode and in the tangent and normal mode, on a piece as in the
// drafting area.
TEST_F(AngleLineOnPiece, TheLineTakesTheCurrentLineTypeAndWidth) {
    g_LineStyle = 1;
    g_LineKind = 2;
    auto newest = [](const std::vector<CGDPLine*>& lines) { return lines.empty() ? nullptr : lines.back(); };
    // The angle mode in the drafting area.
    Click(m_tool, {15000, 20000});
    Click(m_tool, kS);
    Rest({21000, 17000});
    Enter("90");
    Enter("50");
    CGDPLine* angle = newest(StyleElements<CGDPLine>());
    // The normal of the piece's bottom side.
    m_tool.m_nMode = 0;
    m_tool.m_bTangent = 0;
    Click(m_tool, At({3000, 0}));
    Click(m_tool, At({4000, 0}));
    Rest(At({4500, 2000}));
    Enter("20");
    const auto curves = Primitives<CGAssistantCurve>(m_piece);
    ASSERT_TRUE(angle && angle != m_line);
    ASSERT_EQ(curves.size(), 1u);
    for (CGDPLine* line : {angle, curves[0]->GetLine()}) {
        EXPECT_EQ(line->GetLineType(), 1);
        EXPECT_EQ(line->GetLineWidth(), 2);
    }
}

TEST_F(AngleLineOnPiece, AHorizontalLineStaysHorizontalWithItsLength) {
    // The bottom side, horizontal in the piece, as reference; the start on the moving corner.
    Click(m_tool, At({3000, 0}));
    Click(m_tool, At({8000, 0}));
    ASSERT_EQ(m_tool.m_nStep, 2);
    Rest(At({6000, 1000}));
    EXPECT_EQ(m_tool.m_bHVReference, 1);
    Enter("360");
    Enter("30");
    std::vector<CPoint> start, end;
    MadeLine(&start, &end);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(start[s], Corner(1, s));
        EXPECT_EQ(end[s].y, start[s].y);
        EXPECT_EQ(std::abs(end[s].x - start[s].x), 3000);
    }
}

TEST_F(AngleLineOnPiece, AnEndOnAnotherBorderStaysOnItOrKeepsItsLengthWhereItIsMissed) {
    // From the fixed corner along the bottom, to a click on the right side
    // near its top: the ray meets that side in the smaller size and misses it
    // in the larger one.
    Click(m_tool, At({3000, 0}));
    Click(m_tool, At({0, 0}));
    ASSERT_EQ(m_tool.m_nStep, 2);
    Rest(At({4200, 7600}));
    Dialog(nullptr, nullptr);
    Click(m_tool, At({4200, 7600}));
    ASSERT_TRUE(m_runner.Problems().empty());
    std::vector<CPoint> start, end;
    MadeLine(&start, &end);
    EXPECT_NEAR(Off(end[1], Corner(1, 1), Corner(2, 1)), 0.0, 2.0);
    // On the side in size 0, on the same ray (its direction is taken 2 mm
    // out, so it holds to a few hundredths of a degree).
    EXPECT_NEAR(Off(end[0], Corner(1, 0), Corner(2, 0)), 0.0, 2.0);
    EXPECT_NEAR(Off(end[0], start[0], end[1]), 0.0, 25.0);
    EXPECT_LT(end[0].y, end[1].y - 500);
    // Missed in size 2: the picked length along the ray.
    EXPECT_NEAR(Length(start[2], end[2]), Length(start[1], end[1]), 2.0);
    EXPECT_NEAR(Length(end[2], end[1]), 0.0, 25.0);
}

TEST_F(AngleLineOnPiece, AStartOffItsReferenceIsPlacedAgainInEverySize) {
    Click(m_tool, At({1500, 3000}));
    // A free start inside the piece.
    Click(m_tool, At({4000, 3000}));
    ASSERT_EQ(m_tool.m_nStep, 2);
    const CPoint s1 = m_tool.m_pickStart.m_pt;
    Rest(At({5000, 3000}));
    Enter("90");
    Enter("20");
    std::vector<CPoint> start, end;
    MadeLine(&start, &end);
    EXPECT_EQ(start[1], s1);
    const double distance = Off(s1, Corner(2, 1), Corner(0, 1));
    const double turn = Degrees(Corner(2, 1), Corner(0, 1), start[1], end[1]);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        // Its distance from the (turned) side and its line's angle to it kept.
        EXPECT_NEAR(Off(start[s], Corner(2, s), Corner(0, s)), distance, 2.0);
        EXPECT_NEAR(Degrees(Corner(2, s), Corner(0, s), start[s], end[s]), turn, 0.2);
        EXPECT_NEAR(Length(start[s], end[s]), 2000.0, 2.0);
    }
    EXPECT_NE(start[0], start[2]);
}

TEST_F(AngleLineOnPiece, ATwoPointReferenceKeepsItsAngleToTheSecondPoint) {
    Click(m_tool, At({0, 0}));
    ASSERT_EQ(m_tool.m_bLineReference, 0);
    Click(m_tool, At({8000, 0}));
    ASSERT_EQ(m_tool.m_nStep, 2);
    Rest(At({3000, 2000}));
    Enter("60");
    Enter("30");
    std::vector<CPoint> start, end;
    MadeLine(&start, &end);
    const double turn = Degrees(start[1], Corner(1, 1), start[1], end[1]);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_NEAR(Degrees(start[s], Corner(1, s), start[s], end[s]), turn, 0.1);
        EXPECT_NEAR(Length(start[s], end[s]), 3000.0, 2.0);
    }
}

}  // namespace
