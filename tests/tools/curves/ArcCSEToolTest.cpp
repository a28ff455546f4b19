// The arc by centre, start and end on the tool harness: the sense from the
// first move, ends on points, lines and their extensions, typed radii and
// lengths, the per-size dialog in the drafting area and in a graded piece
// turned 30 degrees, circles, Shift, step undo, and what Cancel and the
// document's undo leave behind.
#include "DraftFixture.h"

#include "geometry/Distances.h"
#include "platform/RecordingDC.h"
#include "tooldialogs/curves/ArcLengthDlg.h"
#include "tools/ToolCatalog.h"
#include "tools/curves/ArcCSE.h"
#include "tools/curves/CurvesTools.h"

#include <cmath>
#include <functional>

namespace {

class ArcCSETool : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_tool.Reset();
        m_tool.m_bArc = 1;
    }
    void Rest(CPoint model) { DraftBytesTest::Rest(m_tool, model); }
    void Enter(const std::string& text) { DraftBytesTest::Enter(m_tool, text); }
    // Centre at the origin, start at (1000, 0), the first move clockwise
    // (towards -y) or counter-clockwise: step 2.
    void ToStep2(bool clockwise) {
        Click(m_tool, {0, 0});
        Click(m_tool, {1000, 0});
        ASSERT_EQ(m_tool.m_nStep, 2);
        Move(m_tool, {985, clockwise ? -174 : 174});
        ASSERT_EQ(m_tool.m_bDirectionFixed, 1);
        ASSERT_EQ(m_tool.m_nDirection, clockwise ? 1 : 0);
    }
    CGDPLine* OnlyLineBut(std::initializer_list<const CGDPLine*> but = {}) {
        std::vector<CGDPLine*> out;
        for (CGDPLine* line : StyleElements<CGDPLine>())
            if (std::find(but.begin(), but.end(), line) == but.end()) out.push_back(line);
        EXPECT_EQ(out.size(), 1u);
        return out.empty() ? nullptr : out[0];
    }
    static bool Near(CPoint a, CPoint b, int tolerance = 2) {
        return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
    }

    CTArcCSE m_tool;
};

TEST_F(ArcCSETool, TheFirstMoveChoosesTheSenseAndAPointGivesTheEnd) {
    struct Case {
        const char* what;
        bool clockwise;
        CPoint end, middle;
    } cases[] = {
        {"clockwise, a quarter", true, {0, -1000}, {707, -707}},
        // Three quarters the other way: the middle is across the centre from the chord's.
        {"counter-clockwise, three quarters", false, {0, -1000}, {-707, 707}},
        // Half a turn: the middle a quarter turn from the start.
        {"clockwise, half a turn", true, {-1000, 0}, {0, -1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Point(c.end);
        const std::vector<BYTE> before = Bytes();
        ToStep2(c.clockwise);
        Click(m_tool, c.end);
        EXPECT_EQ(m_tool.m_nStep, 0);
        CGDPLine* arc = OnlyLineBut();
        ASSERT_NE(arc, nullptr);
        EXPECT_EQ(NodeTypes(arc), (std::vector<int>{NODE_CORNER, NODE_ARC, NODE_CORNER}));
        EXPECT_EQ(arc->IsClosed(), 0);
        const std::vector<CPoint> at = Positions(arc, 1);
        ASSERT_EQ(at.size(), 3u);
        EXPECT_EQ(at[0], CPoint(1000, 0));
        EXPECT_TRUE(Near(at[1], c.middle)) << at[1].x << "," << at[1].y;
        EXPECT_EQ(at[2], c.end);
        // The centre became a shown point.
        bool centreShown = false;
        for (CGDPPoint* p : StyleElements<CGDPPoint>()) centreShown |= p->GetPos(1) == CPoint(0, 0) && p->IsVisible();
        EXPECT_TRUE(centreShown);
        CheckModelInEverySize();
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
    }
}

TEST_F(ArcCSETool, AnEndOnALineMeetsTheCircleOrItsExtension) {
    struct Case {
        const char* what;
        CPoint a, b, click, end;
    } cases[] = {
        {"the line crosses the circle", {500, -2000}, {500, -500}, {500, -1500}, {500, -866}},
        {"beyond the line's start", {2000, -500}, {3000, -500}, {2500, -500}, {866, -500}},
        // Neither the line nor its extensions meet the circle: the end lies
        // where the ray from the centre through the click does.
        {"only the radial line meets it", {3000, -3000}, {3000, -2000}, {3000, -2500}, {768, -640}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        CGDPLine* line = Line({Point(c.a), Point(c.b)});
        ToStep2(true);
        Click(m_tool, c.click);
        CGDPLine* arc = OnlyLineBut({line});
        ASSERT_NE(arc, nullptr);
        const std::vector<CPoint> at = Positions(arc, 1);
        ASSERT_EQ(at.size(), 3u);
        EXPECT_TRUE(Near(at[2], c.end, 3)) << at[2].x << "," << at[2].y;
    }
}

TEST_F(ArcCSETool, TheSenseNearTheStartsRay) {
    // At a radius of 100 mm the 5 pixels of the threshold subtend 0.005 rad.
    // Within 0.01 rad counter-clockwise of the start the angle is not turned
    // round, so the sense taken is clockwise, as on the other side of the ray.
    struct Case {
        const char* what;
        CPoint cursor;
        int fixed, direction;
    } cases[] = {
        {"0.003 rad counter-clockwise: inside the threshold", {10000, 30}, 0, 1},
        {"0.008 rad counter-clockwise", {10000, 80}, 1, 1},
        {"0.015 rad counter-clockwise", {10000, 150}, 1, 0},
        {"0.008 rad clockwise", {10000, -80}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Click(m_tool, {0, 0});
        Click(m_tool, {10000, 0});
        ASSERT_EQ(m_tool.m_nStep, 2);
        EXPECT_NEAR(m_tool.m_dThreshold, 0.005, 1e-9);
        Move(m_tool, c.cursor);
        EXPECT_EQ(m_tool.m_bDirectionFixed, c.fixed);
        EXPECT_EQ(m_tool.m_nDirection, c.direction);
        // Once fixed the sense stays wherever the cursor goes.
        Move(m_tool, {0, c.direction ? 10000 : -10000});
        EXPECT_EQ(m_tool.m_nDirection, c.fixed ? c.direction : 0);
    }
}

TEST_F(ArcCSETool, ATypedRadiusAndWhatLiesUnderTheCursor) {
    // Typing counts only while the cursor is over empty space; the start goes
    // to a pick that lies where the typed radius ends.
    struct Case {
        const char* what;
        std::function<void()> make;
        bool taken;
        CPoint start;
    } cases[] = {
        {"empty space", [] {}, true, {500, 0}},
        {"a point", [&] { Point({2000, 0}); }, false, {}},
        {"a line", [&] { Line({Point({2000, -1000}), Point({2000, 1000})}); }, false, {}},
        {"a point by the typed radius", [&] { Point({520, 40}); }, true, {520, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.make();
        const std::vector<BYTE> before = Bytes();
        Click(m_tool, {0, 0});
        Rest({2000, 0});
        Enter("5");
        EXPECT_EQ(m_tool.m_nStep, c.taken ? 2 : 1);
        if (c.taken) {
            EXPECT_EQ(m_tool.m_pickStart.m_pt, c.start);
            EXPECT_EQ(m_tool.m_nRadius, PointDistance(CPoint(0, 0), c.start));
        } else {
            EXPECT_TRUE(m_tool.m_strTyped.empty());
            EXPECT_EQ(m_tool.m_bRadiusTyped, 0);
        }
        EXPECT_EQ(Bytes(), before);
    }
}

TEST_F(ArcCSETool, TypedRadiusAndArcLength) {
    // 5 mm towards the cursor over empty space, then 7.85 mm of arc clockwise.
    Click(m_tool, {0, 0});
    Rest({2000, 0});
    Enter("5");
    ASSERT_EQ(m_tool.m_nStep, 2);
    EXPECT_EQ(m_tool.m_pickStart.m_pt, CPoint(500, 0));
    Rest({490, -90});
    ASSERT_EQ(m_tool.m_nDirection, 1);
    Enter("7.85");
    EXPECT_EQ(m_tool.m_nStep, 0);
    CGDPLine* arc = OnlyLineBut();
    ASSERT_NE(arc, nullptr);
    EXPECT_TRUE(Near(Positions(arc, 1)[2], {0, -500})) << Positions(arc, 1)[2].y;

    // Texts that read as 0 or below, or reach beyond the model's range, take nothing.
    for (const char* text : {"abc", "-", "0", "-5", "9999999"}) {
        SCOPED_TRACE(text);
        TearDown();
        SetUp();
        const std::vector<BYTE> before = Bytes();
        Click(m_tool, {0, 0});
        Rest({2000, 0});
        Enter(text);
        EXPECT_EQ(m_tool.m_nStep, 1) << "radius";
        m_tool.m_strTyped.clear();
        Click(m_tool, {1000, 0});
        Rest({985, -174});
        Enter(text);
        // A typed arc length counts by its size: -5 draws 5 mm of arc.
        const bool drawn = std::string(text) == "-5";
        EXPECT_EQ(m_tool.m_nStep, drawn ? 0 : 2) << "arc length";
        if (!drawn) {
            EXPECT_EQ(Bytes(), before);
        }
    }
}

TEST_F(ArcCSETool, CirclesFromATypedOrClickedRadius) {
    const CPoint expected[] = {{0, 500}, {500, 0}, {0, -500}};
    struct Case {
        const char* what;
        std::function<void()> radius;
        bool made;
    } cases[] = {
        {"typed", [&] { Enter("5"); }, true},
        {"a design point clicked", [&] { Click(m_tool, {0, 500}); }, true},
        // A radius of 0 or below makes no circle in circle mode either.
        {"typed 0", [&] { Enter("0"); }, false},
        {"typed -5", [&] { Enter("-5"); }, false},
        {"typed abc", [&] { Enter("abc"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Point({0, 500});
        EXPECT_EQ(m_tool.OnShiftDown(), 0);
        EXPECT_EQ(m_tool.m_bArc, 0);
        Click(m_tool, {0, 0});
        Rest({3000, 3000});
        c.radius();
        const auto lines = StyleElements<CGDPLine>();
        ASSERT_EQ(lines.size(), c.made ? 1u : 0u);
        if (!c.made) {
            EXPECT_EQ(m_tool.m_nStep, 1);
            continue;
        }
        EXPECT_EQ(lines[0]->IsClosed(), 1);
        EXPECT_EQ(NodeTypes(lines[0]), (std::vector<int>{NODE_ARC, NODE_ARC, NODE_ARC}));
        for (int s = 0; s < 3; ++s) EXPECT_EQ(Positions(lines[0], s), std::vector<CPoint>(expected, expected + 3));
        m_tool.OnShiftUp();
    }
}

TEST_F(ArcCSETool, ShiftSwitchesOncePerPressAndTheModeStays) {
    EXPECT_EQ(m_tool.OnShiftDown(), 0);
    EXPECT_EQ(m_tool.OnShiftDown(), 0);
    EXPECT_EQ(m_tool.m_bArc, 0);
    EXPECT_EQ(m_draft.m_nCursor, 826);
    EXPECT_EQ(m_tool.OnShiftUp(), 1);
    EXPECT_EQ(m_tool.m_bArc, 0);
    m_tool.Cancel();
    m_tool.Deactivate();
    m_tool.Activate();
    EXPECT_EQ(m_tool.m_bArc, 0);
    m_tool.OnShiftDown();
    EXPECT_EQ(m_tool.m_bArc, 1);
    Move(m_tool, {0, 0});
    EXPECT_EQ(m_draft.m_nCursor, 731);
}

TEST_F(ArcCSETool, StepUndoCancelAndACancelledDialogLeaveTheBytes) {
    const std::vector<BYTE> before = Bytes();
    ToStep2(true);
    // From 2 the start goes, the centre and the sense's value stay.
    EXPECT_EQ(m_tool.UndoStep(), 1);
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.m_bDirectionFixed, 0);
    EXPECT_EQ(m_tool.m_pickCentre.m_pt, CPoint(0, 0));
    EXPECT_EQ(m_tool.UndoStep(), 1);
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(m_tool.UndoStep(), 1);
    struct Case {
        const char* what;
        std::function<void()> end;
    } cases[] = {
        {"Esc", [&] { m_tool.Cancel(); }},
        {"a tool switch", [&] { m_tool.Deactivate(); }},
        {"the per-size dialog cancelled",
         [&] {
             m_runner.ExpectDialog<CArcLengthDlg>(IDD_ARC_LENGTH, [](CArcLengthDlg& d) { d.OnCancel(); });
             Click(m_tool, {-3000, 3000});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToStep2(true);
        c.end();
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
    }
    EXPECT_TRUE(m_runner.Problems().empty());
}

TEST_F(ArcCSETool, ThePerSizeDialogInTheDraftingAreaAndInAGradedTurnedPiece) {
    // The drafting area: the clicked quarter's length in every size, typed on to a half.
    ToStep2(true);
    std::vector<int> offered;
    m_runner.ExpectDialog<CArcLengthDlg>(IDD_ARC_LENGTH, [&](CArcLengthDlg& d) {
        offered = d.m_values;
        d.m_values = {3142, 3142, 3142};
        d.EndDialog(IDOK);
    });
    Click(m_tool, {-3000, -3000});
    EXPECT_EQ(offered, (std::vector<int>{2356, 2356, 2356}));
    CGDPLine* arc = OnlyLineBut();
    ASSERT_NE(arc, nullptr);
    EXPECT_TRUE(Near(Positions(arc, 1)[2], {-1000, 0}));

    // A square turned 30 degrees whose corners right of the first move 500 per size.
    TearDown();
    SetUp();
    CGPattern* piece = Piece({{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}}, {20000, 0}, M_PI / 6, 500);
    auto at = [&](CPoint p) { return m_style->ScreenToModel(piece->PatternToScreen(p.x, p.y)); };
    const std::vector<BYTE> before = Bytes();
    Click(m_tool, at({0, 0}));
    Click(m_tool, at({4000, 0}));
    ASSERT_EQ(m_tool.m_nStep, 2);
    EXPECT_EQ(m_tool.m_pPiece, piece);
    Move(m_tool, at({3900, -800}));
    ASSERT_EQ(m_tool.m_nDirection, 1);
    const std::vector<int> lengths{2000, 3000, 4000};
    m_runner.ExpectDialog<CArcLengthDlg>(IDD_ARC_LENGTH, [&](CArcLengthDlg& d) {
        EXPECT_EQ(d.m_radii, (std::vector<int>{3500, 4000, 4500}));
        d.m_values = lengths;
        d.EndDialog(IDOK);
    });
    Click(m_tool, at({2000, -3000}));
    auto curves = Primitives<CGAssistantCurve>(piece);
    ASSERT_EQ(curves.size(), 1u);
    CGDPLine* line = curves[0]->GetLine();
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_TRUE(piece->IsInSize(s, curves[0]));
        const double r = 4000 + 500 * (s - 1), a = lengths[static_cast<std::size_t>(s)] / r;
        const std::vector<CPoint> p = Positions(line, s);
        ASSERT_EQ(p.size(), 3u);
        EXPECT_EQ(p[0], CPoint(static_cast<int>(r), 0));
        // Clockwise in the piece's frame: towards -y.
        EXPECT_TRUE(Near(p[2], {int(std::lround(r * std::cos(a))), int(std::lround(-r * std::sin(a)))}))
            << p[2].x << "," << p[2].y;
        EXPECT_TRUE(Near(p[1], {int(std::lround(r * std::cos(a / 2))), int(std::lround(-r * std::sin(a / 2)))}));
    }
    CheckModelInEverySize();
    EXPECT_TRUE(m_runner.Problems().empty());
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(ArcCSETool, PerSizeRadiiOfACircleInAGradedTurnedPiece) {
    // The centre on a corner that moves 500 a size; a click in empty space
    // offers each size's distance and draws each size's radius about that
    // size's centre.
    CGPattern* piece = Piece({{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}}, {20000, 0}, M_PI / 6, 500);
    const std::vector<BYTE> before = Bytes();
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    ASSERT_EQ(m_tool.m_bArc, 0);
    Click(m_tool, PieceAt(piece, {4000, 0}));
    ASSERT_EQ(m_tool.m_nStep, 1);
    ASSERT_EQ(m_tool.m_pPiece, piece);
    std::vector<int> offered;
    const std::vector<int> radii{1000, 1500, 2000};
    m_runner.ExpectDialog<CArcLengthDlg>(IDD_ARC_LENGTH, [&](CArcLengthDlg& d) {
        offered = d.m_values;
        d.m_values = radii;
        d.EndDialog(IDOK);
    });
    Click(m_tool, PieceAt(piece, {2000, 2000}));
    ASSERT_EQ(offered.size(), 3u);
    for (int s = 0; s < 3; ++s)
        EXPECT_NEAR(offered[static_cast<std::size_t>(s)], std::hypot(1500.0 + 500 * s, 2000.0), 2) << s;
    auto curves = Primitives<CGAssistantCurve>(piece);
    ASSERT_EQ(curves.size(), 1u);
    CGDPLine* line = curves[0]->GetLine();
    EXPECT_EQ(line->IsClosed(), 1);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_TRUE(piece->IsInSize(s, curves[0]));
        const int r = radii[static_cast<std::size_t>(s)], cx = 4000 + 500 * (s - 1);
        EXPECT_EQ(Positions(line, s), (std::vector<CPoint>{{cx, r}, {cx + r, 0}, {cx, -r}}));
    }
    CheckModelInEverySize();
    EXPECT_TRUE(m_runner.Problems().empty());
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

// The cursor texts are drawn last in every step: the marks and the arc do
// not cover them.
TEST_F(ArcCSETool, TheCursorTextsAreDrawnOverTheMarksAndTheArc) {
    for (int step : {1, 2}) {
        SCOPED_TRACE(step);
        TearDown();
        SetUp();
        Click(m_tool, {0, 0});
        if (step == 2) {
            Click(m_tool, {1000, 0});
            Move(m_tool, {985, -174});
            Move(m_tool, {0, -1000});
        } else {
            Move(m_tool, {800, 300});
        }
        ASSERT_EQ(m_tool.m_nStep, step);
        ASSERT_FALSE(m_tool.m_PickState.m_CursorTexts.empty());
        CRecordingDC dc;
        m_tool.Draw(&dc);
        const auto& calls = dc.GetCalls();
        std::size_t firstText = calls.size(), lastMark = 0, longest = 0, longestAt = 0;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const SDCCall& c = calls[i];
            if (c.kind == SDCCall::EKind::TextOut) firstText = std::min(firstText, i);
            if (c.kind == SDCCall::EKind::Ellipse) lastMark = i;
            if (c.kind == SDCCall::EKind::Polyline && c.points.size() > longest) {
                longest = c.points.size();
                longestAt = i;
            }
        }
        ASSERT_LT(firstText, calls.size());
        EXPECT_LT(lastMark, firstText) << "a mark is drawn over the texts";
        EXPECT_LT(longestAt, firstText) << "the preview is drawn over the texts";
    }
}

TEST_F(ArcCSETool, TheCatalogMakesTheToolForItsCommand) {
    RegisterCurvesTools();
    const CToolCommand* row = GetToolCatalog().Find(ID_TOOL_ARC_CSE);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->m_pMake, nullptr);
    EXPECT_NE(dynamic_cast<CTArcCSE*>(row->m_pMake().get()), nullptr);
}

}  // namespace
