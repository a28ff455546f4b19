// The assistant-line point grading tool and its window on the grading harness
// (three sizes, base size S1, undo entries as the design file's bytes): the
// double click on a border point an assistant line shares, the distances and
// ratios shown and applied, the anchor clicks, the free line end put on the
// border, and the window closing.
#include "GradeAssistantCurveFixture.h"

#include "DrawnCalls.h"

#include "tooldialogs/DialogText.h"

#include <algorithm>
#include <cmath>

// A double click on the shared point opens the window: the anchors are the
// grading corners either side, the end is tied to the border by distance, the
// grid shows 10 mm in every size; one entry, the bytes of before. A border
// point no line shares opens nothing.
TEST_F(GradeAssistantCurve, DoubleClickOnASharedBorderPointOpensTheWindow) {
    DoubleClick({4000, 2000});
    EXPECT_FALSE(Dlg().IsShown());
    const std::vector<BYTE> before = Bytes();
    DoubleClick({1000, 0});
    ASSERT_TRUE(Dlg().IsShown());
    EXPECT_EQ(Dlg().m_pPoint, m_shared);
    EXPECT_EQ(Dlg().m_pA, Corner(m_piece, 0));
    EXPECT_EQ(Dlg().m_pB, Corner(m_piece, 4));
    EXPECT_EQ(Dlg().m_nMode, 0);
    CAssistantEnd first, second;
    m_curve->GetParams(&first, &second);
    EXPECT_EQ(first.m_nType, TIE_BY_DISTANCE);
    EXPECT_EQ(first.m_pPrimitive, BorderOf(m_piece));
    EXPECT_EQ(first.m_pElement1, Corner(m_piece, 0));
    EXPECT_EQ(first.m_pElement2, Corner(m_piece, 4));
    for (int s = 0; s < 3; ++s) EXPECT_EQ(Cell(s), DialogLengthText(1000)) << s;
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
}

// "应用" in each mode: the end moves along the border in every size and gets
// a point of its own, the border keeping the shared one; one entry, the bytes
// of before. All zeros change nothing.
TEST_F(GradeAssistantCurve, ApplyMovesTheEndAlongTheBorder) {
    const struct {
        const char* what;
        int mode;
        std::string text;
        int pushes;
        CPoint to;
    } cases[] = {
        {"distance 25 mm", 0, DialogLengthText(2500), 1, {2500, 0}},
        {"a negative distance counts as its size", 0, DialogLengthText(-2500), 1, {2500, 0}},
        {"ratio 0.5 of A to B", 1, "0.5", 1, {2000, 0}},
        {"ratio 1.5 goes to B", 1, "1.5", 1, {4000, 0}},
        {"all zeros", 0, "0", 0, {1000, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_tool.Activate();
        DoubleClick({1000, 0});
        ASSERT_TRUE(Dlg().IsShown());
        if (c.mode) Dlg().OnMode(1);
        const std::vector<BYTE> before = Bytes();
        const std::size_t entries = m_bytes.m_entries.size();
        TypeEverySize(c.text);
        Dlg().OnOK();
        ASSERT_EQ(m_bytes.m_entries.size(), entries + static_cast<std::size_t>(c.pushes));
        CGDPPoint* end = FirstNodePoint();
        for (int s = 0; s < 3; ++s) EXPECT_EQ(end->GetPos(s), c.to) << s;
        if (!c.pushes) {
            EXPECT_EQ(end, m_shared);
            continue;
        }
        EXPECT_EQ(m_bytes.m_entries.back(), before);
        EXPECT_NE(end, m_shared) << "the line end has a point of its own";
        EXPECT_EQ(m_shared->GetPos(1), CPoint(1000, 0)) << "the border keeps its point";
        CAssistantEnd first, second;
        m_curve->GetParams(&first, &second);
        EXPECT_EQ(first.m_nType, c.mode ? TIE_BY_RATIO : TIE_BY_DISTANCE);
        ASSERT_TRUE(BackToTheStyleBeforeTheSetUp());
    }
}

// A grid that no longer holds one line per size of its group (a size added
// to the style while the window is open) applies nothing.
TEST_F(GradeAssistantCurve, AGridOutOfStepWithTheSizesAppliesNothing) {
    m_tool.Activate();
    DoubleClick({1000, 0});
    ASSERT_TRUE(Dlg().IsShown());
    TypeEverySize(DialogLengthText(2500));
    m_style->InsertSize(3, "S3", 0, 1, "", 0);
    ASSERT_EQ(m_style->GetSizeCountInGroup(0), 4);
    const std::size_t entries = m_bytes.m_entries.size();
    Dlg().OnOK();
    EXPECT_EQ(m_bytes.m_entries.size(), entries);
    EXPECT_EQ(FirstNodePoint(), m_shared);
    EXPECT_EQ(m_shared->GetPos(1), CPoint(1000, 0));
}

// The distance shown is measured counter-clockwise from A, or the other way
// when the saved position lies more than half way round.
TEST_F(GradeAssistantCurve, DistanceIsMeasuredTheShorterWayFromTheSavedPosition) {
    DoubleClick({1000, 0});
    ASSERT_TRUE(Dlg().IsShown());
    const struct {
        CPoint at;
        double shown;
    } cases[] = {{{4000, 1000}, 5000}, {{2000, 2000}, 4000}, {{0, 1500}, 1500}};
    for (const auto& c : cases) {
        for (int s = 0; s < 3; ++s) {
            m_shared->SetPos(s, c.at.x, c.at.y);
            Dlg().m_saved[static_cast<std::size_t>(s)] = c.at;
        }
        const std::vector<double> values = Dlg().MeasureValues();
        ASSERT_EQ(values.size(), 3u);
        EXPECT_NEAR(values[1], c.shown, 1) << c.at.x << "," << c.at.y;
    }
}

// With the change-anchor mode on, a border point click in ratio mode
// replaces the anchor nearer along the border (the second on a tie); in
// distance mode always the first; with the mode off nothing moves.
TEST_F(GradeAssistantCurve, AnchorClicks) {
    DoubleClick({1000, 0});
    ASSERT_TRUE(Dlg().IsShown());
    Dlg().OnMode(1);
    ClickAt({500, 0});
    EXPECT_EQ(Dlg().m_pA, Corner(m_piece, 0)) << "change-anchor mode off";
    Dlg().OnChangeAnchor();
    const struct {
        const char* what;
        int mode;
        CPoint at;
        int a, b;  // corners after the click
    } cases[] = {
        {"as far from both", 1, {2000, 0}, 0, 3},
        {"nearer the first", 1, {500, 0}, 1, 3},
        {"nearer the second", 1, {4000, 2000}, 1, 5},
        {"distance mode", 0, {0, 2000}, 6, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (Dlg().m_nMode != c.mode) Dlg().OnMode(c.mode);
        ClickAt(c.at);
        EXPECT_EQ(Dlg().m_pA, Corner(m_piece, c.a));
        EXPECT_EQ(Dlg().m_pB, Corner(m_piece, c.b));
        CAssistantEnd first, second;
        m_curve->GetParams(&first, &second);
        EXPECT_EQ(first.m_pElement1, Dlg().m_pA);
        EXPECT_EQ(first.m_pElement2, Dlg().m_pB);
    }
}

// Grade steps: the base size's cell shows "0", the others their difference;
// switched back, the values are as before.
TEST_F(GradeAssistantCurve, GradeStepsKeepTheBaseValue) {
    DoubleClick({1000, 0});
    m_shared->SetPos(2, 1500, 0);
    Dlg().Refresh();
    Dlg().OnGradeSteps();
    EXPECT_EQ(Cell(1), "0");
    EXPECT_EQ(Cell(2), DialogLengthText(500));
    Dlg().OnGradeSteps();
    EXPECT_EQ(Cell(1), DialogLengthText(1000));
    EXPECT_EQ(Cell(2), DialogLengthText(1500));
}

// A document undo or redo restarts the tool, and leaving it closes the window.
TEST_F(GradeAssistantCurve, RestartAndLeavingCloseTheWindow) {
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "deactivate" : "activate");
        DoubleClick({1000, 0});
        ASSERT_TRUE(Dlg().IsShown());
        if (leave) m_tool.Deactivate();
        else m_tool.Activate();
        EXPECT_FALSE(Dlg().IsShown());
        EXPECT_FALSE(Dlg().IsModelessOpen());
        EXPECT_EQ(Dlg().m_pPoint, nullptr);
        EXPECT_EQ(Dlg().m_pBorder, nullptr);
        m_tool.Activate();
    }
}

// Where a line's end meets the border: from inside on along its end stretch
// (not the nearest border point), from outside back to the crossing nearest
// along the line; an inner point or a line that never meets gives nothing.
TEST(AssistLineEnd, ExtendLineEndToBorder) {
    const CPointList border = [] {
        CPointList l;
        for (CPoint p : {CPoint(0, 0), CPoint(4000, 0), CPoint(4000, 2000), CPoint(0, 2000)}) l.AddTail(p);
        return l;
    }();
    const struct {
        const char* what;
        std::vector<CPoint> line;
        CPoint end;
        int found;
        CPoint at;
    } cases[] = {
        {"0.5 mm inside, last point", {{2500, 1000}, {3000, 50}}, {3000, 50}, 1, {3026, 0}},
        {"0.5 mm inside, first point", {{3000, 50}, {2500, 1000}}, {3000, 50}, 1, {3026, 0}},
        {"0.5 mm outside", {{2500, 1000}, {3000, -50}}, {3000, -50}, 1, {2976, 0}},
        {"outside, the crossing nearer along the line",
         {{3000, -100}, {2500, 500}, {2000, -50}},
         {2000, -50},
         1,
         {2045, 0}},
        {"on the left side's closing stretch", {{500, 1000}, {-50, 1000}}, {-50, 1000}, 1, {0, 1000}},
        {"not an end", {{2500, 1000}, {3000, 50}, {3500, 1000}}, {3000, 50}, 0, {}},
        {"never meets", {{1500, -1000}, {2000, -50}}, {2000, -50}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPointList line;
        for (CPoint p : c.line) line.AddTail(p);
        CPoint out(-7, -7);
        ASSERT_EQ(CAssistPointGradeDlg::ExtendLineEndToBorder(c.end, line, border, 100, &out), c.found);
        if (!c.found) continue;
        EXPECT_NEAR(out.x, c.at.x, 1);
        EXPECT_NEAR(out.y, c.at.y, 1);
    }
}

// A double click on a free grading end near the bottom edge puts it on the
// border in the base size (extended from 0.5 mm inside, cut back from 0.5 mm
// outside), ties it by distance to the grading corners either side, and puts
// it on the other sizes' borders at the same share of the way from A to B;
// one entry, the bytes of before. An end that is no grading point or lies
// 2 mm off opens nothing and pushes nothing.
TEST_F(GradeAssistantCurve, DoubleClickOnAFreeLineEndPutsItOnTheBorder) {
    // The corner B grows 4 mm a size along the bottom edge.
    SetSizes(Corner(m_piece, 4), {3600, 0}, {4000, 0}, {4400, 0});
    SetSizes(Corner(m_piece, 5), {3600, 2000}, {4000, 2000}, {4400, 2000});
    for (int s = 0; s < 3; ++s) BorderOf(m_piece)->Rebuild(s);
    const struct {
        const char* what;
        CPoint end;
        bool reversed;
        int grading;
        bool opens;
        int x;  // on the bottom edge in the base size
    } cases[] = {
        {"0.5 mm inside, second end", {3000, 50}, false, 1, true, 3026},
        {"0.5 mm inside, first end", {3000, 50}, true, 1, true, 3026},
        {"0.5 mm outside", {3000, -50}, false, 1, true, 2976},
        {"no grading point", {3000, 50}, false, 0, false, 3000},
        {"2 mm inside", {3000, 200}, false, 1, false, 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_tool.Activate();
        CGAssistantCurve* curve = FreeLine({2500, 1000}, c.end, c.reversed, c.grading);
        const std::vector<BYTE> before = Bytes();
        const std::size_t entries = m_bytes.m_entries.size();
        DoubleClick(c.end);
        ASSERT_EQ(Dlg().IsShown(), c.opens);
        ASSERT_EQ(m_bytes.m_entries.size(), entries + (c.opens ? 1u : 0u));
        EXPECT_NEAR(m_free->GetPos(1).x, c.x, 1);
        if (!c.opens) {
            EXPECT_EQ(m_free->GetPos(1), c.end);
            continue;
        }
        EXPECT_EQ(m_bytes.m_entries.back(), before);
        EXPECT_EQ(m_free->GetPos(1).y, 0);
        EXPECT_EQ(Dlg().m_pPoint, m_free);
        EXPECT_EQ(Dlg().m_pCurve, curve);
        EXPECT_EQ(Dlg().m_pA, Corner(m_piece, 0));
        EXPECT_EQ(Dlg().m_pB, Corner(m_piece, 4));
        EXPECT_EQ(Dlg().m_nMode, 0);
        CAssistantEnd ends[2];
        curve->GetParams(&ends[0], &ends[1]);
        const CAssistantEnd& mine = ends[c.reversed ? 0 : 1];
        EXPECT_EQ(mine.m_nType, TIE_BY_DISTANCE);
        EXPECT_EQ(mine.m_pPrimitive, BorderOf(m_piece));
        EXPECT_EQ(mine.m_pElement1, Corner(m_piece, 0));
        EXPECT_EQ(mine.m_pElement2, Corner(m_piece, 4));
        EXPECT_EQ(ends[c.reversed ? 1 : 0], CAssistantEnd()) << "the other end untouched";
        // The same share of A to B in every size: 0.9 and 1.1 of the base.
        const double share = m_free->GetPos(1).x / 4000.0;
        for (int s : {0, 2}) {
            EXPECT_NEAR(m_free->GetPos(s).x, share * (s ? 4400 : 3600), 1) << s;
            EXPECT_EQ(m_free->GetPos(s).y, 0) << s;
        }
        for (int s = 0; s < 3; ++s) EXPECT_EQ(Cell(s), DialogLengthText(m_free->GetPos(s).x)) << s;
        // "应用" moves the line's own point: no new point, the line keeps it.
        TypeEverySize(DialogLengthText(1500));
        Dlg().OnOK();
        for (int s = 0; s < 3; ++s) EXPECT_EQ(m_free->GetPos(s), CPoint(1500, 0)) << s;
        EXPECT_TRUE(curve->GetLine()->HasPoint(m_free));
    }
}

// The anchors of a free end put on the border: the first end's walks go
// round the border past its first control point; the second end's stop at
// the border's first control point going back and at its last going on.
TEST_F(GradeAssistantCurve, TheSecondEndsAnchorsDoNotGoRoundPastTheFirstControlPoint) {
    BorderOf(m_piece)->GetCtrlPointByIndex(0)->m_bGrading = 0;
    const struct {
        const char* what;
        bool reversed;  // the free end is the line's first end
        int x;          // on the stretch from the 5 mm to the 10 mm point
        int a, b;       // the corners that become A and B
    } cases[] = {
        {"second end", false, 700, 0, 4},
        {"first end", true, 800, 6, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_tool.Activate();
        FreeLine({c.x, 1000}, {c.x, 50}, c.reversed);
        DoubleClick({c.x, 50});
        ASSERT_TRUE(Dlg().IsShown());
        EXPECT_EQ(m_free->GetPos(1), CPoint(c.x, 0));
        EXPECT_EQ(Dlg().m_pA, Corner(m_piece, c.a));
        EXPECT_EQ(Dlg().m_pB, Corner(m_piece, c.b));
    }
}

// An end already tied keeps its tie: the window takes its anchors and its
// mode (a ratio tie shows the ratios), and in the other sizes the end goes on
// the border where it lies within a unit of it, else at the base size's
// share of the way from A to B.
TEST_F(GradeAssistantCurve, ATiedEndKeepsItsAnchorsAndMode) {
    SetSizes(Corner(m_piece, 4), {3600, 0}, {4000, 0}, {4400, 0});
    SetSizes(Corner(m_piece, 5), {3600, 2000}, {4000, 2000}, {4400, 2000});
    for (int s = 0; s < 3; ++s) BorderOf(m_piece)->Rebuild(s);
    CGAssistantCurve* curve = FreeLine({2500, 1000}, {3000, 0});
    SetSizes(m_free, {2600, 1}, {3000, 0}, {3000, 300});
    CAssistantEnd first, tied;
    tied.m_nType = TIE_BY_RATIO;
    tied.m_pPrimitive = BorderOf(m_piece);
    tied.m_pElement1 = Corner(m_piece, 0);
    tied.m_pElement2 = Corner(m_piece, 4);
    curve->SetParams(first, tied);
    DoubleClick({3000, 0});
    ASSERT_TRUE(Dlg().IsShown());
    EXPECT_EQ(Dlg().m_nMode, 1);
    EXPECT_EQ(Dlg().m_pA, Corner(m_piece, 0));
    EXPECT_EQ(Dlg().m_pB, Corner(m_piece, 4));
    EXPECT_EQ(m_free->GetPos(0), CPoint(2600, 0)) << "within a unit: onto the border";
    EXPECT_EQ(m_free->GetPos(1), CPoint(3000, 0));
    EXPECT_EQ(m_free->GetPos(2), CPoint(3300, 0)) << "off the border: three quarters as in the base size";
    EXPECT_EQ(Cell(1), "0.75");
    EXPECT_EQ(Cell(2), "0.75");
    CAssistantEnd ends[2];
    curve->GetParams(&ends[0], &ends[1]);
    EXPECT_EQ(ends[1], tied);
}

// An end on the border's closing stretch (from its last point back to its
// first) keeps the base size's share of that stretch in every size.
TEST_F(GradeAssistantCurve, AnEndOnTheClosingStretchKeepsItsShare) {
    SetSizes(Corner(m_piece, 6), {0, 1800}, {0, 2000}, {0, 2400});
    SetSizes(Corner(m_piece, 5), {4000, 1800}, {4000, 2000}, {4000, 2400});
    for (int s = 0; s < 3; ++s) BorderOf(m_piece)->Rebuild(s);
    FreeLine({1500, 1200}, {50, 1000});
    DoubleClick({50, 1000});
    ASSERT_TRUE(Dlg().IsShown());
    EXPECT_EQ(Dlg().m_pA, Corner(m_piece, 6));
    EXPECT_EQ(Dlg().m_pB, Corner(m_piece, 0));
    const CPoint base = m_free->GetPos(1);
    EXPECT_EQ(base.x, 0);
    EXPECT_NEAR(base.y, 993, 1) << "extended along the line, not straight across";
    for (int s : {0, 2}) {
        EXPECT_EQ(m_free->GetPos(s).x, 0) << s;
        EXPECT_NEAR(m_free->GetPos(s).y, base.y * (s ? 2400 : 1800) / 2000.0, 1) << s;
    }
}

// On a border whose points run clockwise the way from A through the end to B
// runs against the counter-clockwise part: the end still keeps its share of
// that way (not of the way round the other side) in every size.
TEST_F(GradeAssistantCurve, AClockwiseBorderKeepsTheShareOfTheSameWay) {
    m_piece = Piece({{0, 0}, {0, 2000}, {4000, 2000}, {4000, 0}}, {0, 10000});
    SetSizes(Corner(m_piece, 2), {3600, 2000}, {4000, 2000}, {4400, 2000});
    SetSizes(Corner(m_piece, 3), {3600, 0}, {4000, 0}, {4400, 0});
    for (int s = 0; s < 3; ++s) BorderOf(m_piece)->Rebuild(s);
    FreeLine({2500, 1000}, {3000, 1950});
    DoubleClick({3000, 1950});
    ASSERT_TRUE(Dlg().IsShown());
    EXPECT_EQ(Dlg().m_pA, Corner(m_piece, 1));
    EXPECT_EQ(Dlg().m_pB, Corner(m_piece, 2));
    const CPoint base = m_free->GetPos(1);
    EXPECT_NEAR(base.x, 3026, 1);
    EXPECT_EQ(base.y, 2000);
    for (int s : {0, 2}) {
        EXPECT_NEAR(m_free->GetPos(s).x, base.x * (s ? 4400 : 3600) / 4000.0, 1) << s;
        EXPECT_EQ(m_free->GetPos(s).y, 2000) << s;
    }
}

// The point under the cursor shows by its own mark: a border's control point
// as the border draws it, a free line end as its line draws its node.
TEST_F(GradeAssistantCurve, TheHoveredPointShowsByItsOwnMark) {
    auto expectOwnMark = [&](CPoint inPiece) {
        m_tool.OnMouseMove(0, Px(PieceAt(m_piece, inPiece)));
        const CSelItem& picked = m_tool.m_Picked;
        ASSERT_NE(picked.m_pPoint, nullptr);
        CRecordingDC drawn, own;
        m_tool.Draw(&drawn);
        const CViewTransform view = m_piece->GetPlacedView(m_style->GetViewScale());
        if (picked.m_pNode) picked.m_pNode->Draw(&own, picked.m_nSize, m_piece->GetPlacement(), g_MarkColor1, view);
        else if (picked.m_pCtrlPoint)
            picked.m_pCtrlPoint->Draw(&own, picked.m_nSize, m_piece->GetPlacement(), g_MarkColor1, view);
        EXPECT_TRUE(DrawsWithin(drawn, own));
    };
    {
        SCOPED_TRACE("a border point the line shares");
        expectOwnMark({1000, 0});
        EXPECT_NE(m_tool.m_Picked.m_pCtrlPoint, nullptr);
    }
    {
        SCOPED_TRACE("a free line end");
        FreeLine({3000, 1000}, {3000, 50});
        expectOwnMark({3000, 50});
        EXPECT_NE(m_tool.m_Picked.m_pNode, nullptr);
    }
}

// While the window is open the border run between the anchors is drawn at
// the line width setting plus one pixel, in either mode.
TEST_F(GradeAssistantCurve, TheBorderRunIsDrawnAtTheLineWidthSettingPlusOne) {
    g_LineThickness = 2.0f;
    DoubleClick({1000, 0});
    ASSERT_TRUE(Dlg().IsShown());
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        if (Dlg().m_nMode != mode) Dlg().OnMode(mode);
        const std::vector<int> widths = PolylinePenWidths(m_tool);
        ASSERT_FALSE(widths.empty());
        EXPECT_EQ(*std::max_element(widths.begin(), widths.end()), 3);
    }
}
