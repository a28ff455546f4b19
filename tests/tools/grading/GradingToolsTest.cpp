// The grading tools on the tool harness (three sizes, base size S1, undo
// entries as the design file's bytes): copied grade values.
#include "GradingFixture.h"
#include "DrawnCalls.h"

#include "model/kinds/GNotchBase.h"
#include "model/kinds/GVDart.h"

#include "tools/grading/AlignXY.h"
#include "tools/grading/AssistantAutoGrade.h"
#include "tools/grading/AssistantParallelGrade.h"
#include "tools/grading/CopyGradeValue.h"
#include "tools/grading/CurveLengthGrade.h"

namespace {

class CopyGradeValueTool : public GradingToolTest<CTCopyGradeValue> {
protected:
    // The options as the panel would set them.
    void Options(int mode, int flipX, int flipY) {
        Move(m_tool, {-50000, -50000});
        ASSERT_NE(m_tool.GetOptions(), nullptr);
        m_tool.GetOptions()->m_nCopyMode = mode;
        m_tool.GetOptions()->m_bFlipX = flipX;
        m_tool.GetOptions()->m_bFlipY = flipY;
    }
    void ClickPoint(CGDPPoint* point, UINT flags = 0) {
        Click(m_tool, PieceAt(point->GetOwnerPattern(), point->GetPos(1)), flags);
    }
};

// One source, one target on pieces turned 0 and 90 degrees: the target's
// offsets, as shown, become the source's (restricted and negated by the
// options) in S0 and S2; S1 stays; one undo entry with the bytes of before.
TEST_F(CopyGradeValueTool, OneToOneInEveryModeAsShown) {
    const struct {
        const char* what;
        int mode, flipX, flipY;
        CPoint s2;  // the target's shown offset in S2 (S0 is its negative)
    } cases[] = {
        {"XY", CCopyGradeValueDlg::MODE_XY, 0, 0, {300, 100}},
        {"XY, both negated", CCopyGradeValueDlg::MODE_XY, 1, 1, {-300, -100}},
        {"X with X -> -X keeps its own Y", CCopyGradeValueDlg::MODE_X, 1, 0, {-300, -70}},
        {"Y keeps its own X", CCopyGradeValueDlg::MODE_Y, 0, 0, {50, 100}},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int y = 30000 * row++;
        CGPattern* a = Rect(CPoint(0, y), 0.0);
        CGPattern* b = Rect(CPoint(20000, y), M_PI / 2);
        CGDPPoint* source = Corner(a, 2);
        CGDPPoint* target = Corner(b, 2);
        GradeShown(source, CPoint(300, 100));
        GradeShown(target, CPoint(50, -70));
        const CPoint base = target->GetPos(1);
        Options(c.mode, c.flipX, c.flipY);
        m_bytes.m_entries.clear();
        const std::vector<BYTE> before = Bytes();
        ClickPoint(source);
        EXPECT_EQ(m_tool.m_nStep, 1);
        ClickPoint(target);
        EXPECT_EQ(target->GetPos(1), base);
        ExpectShownOffset(target, 2, c.s2);
        ExpectShownOffset(target, 0, CPoint(-c.s2.x, -c.s2.y));
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(m_bytes.m_entries.back(), before);
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_TRUE(m_tool.GetSources().empty());
    }
}

// A press on a border's ordinary curve point starts a section from it only
// while ordinary points are shown: the search for any design point under
// the cursor offers what the border's own point pick does, so a hidden point
// is passed over and the press opens a box; a corner is always offered.
TEST_F(CopyGradeValueTool, AHiddenCurvePointStartsNoSection) {
    const int shown = g_ShowNonGradePoints;
    const struct {
        const char* what;
        int type, showOrdinary;
        bool taken;
    } cases[] = {
        {"curve point, ordinary points shown", CPT_CURVE, 1, true},
        {"curve point, ordinary points hidden", CPT_CURVE, 0, false},
        {"corner, ordinary points hidden", CPT_CORNER, 0, true},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_tool.Cancel();
        g_ShowNonGradePoints = c.showOrdinary;
        CGPattern* piece = Rect(CPoint(0, 30000 * row++), 0.0);
        CGPCtrlPoint* cp = BorderOf(piece)->GetCtrlPointByIndex(2);
        cp->m_nType = c.type;
        cp->m_bGrading = 0;
        Press(m_tool, PieceAt(piece, cp->m_pPoint->GetPos(1)));
        EXPECT_EQ(m_tool.IsRangePending(), c.taken);
        EXPECT_EQ(m_tool.m_bBoxPick != 0, !c.taken);
    }
    m_tool.Cancel();
    g_ShowNonGradePoints = shown;
}

// Targets past the last source take the last source's grading.
TEST_F(CopyGradeValueTool, TwoSourcesFiveTargets) {
    CGPattern* a = Rect(CPoint(0, 0), 0.0);
    CGPattern* b = Rect(CPoint(20000, 0), M_PI / 2);
    CGPattern* c = Rect(CPoint(0, 20000), 0.0);
    std::vector<CGDPPoint*> sources = {Corner(a, 0), Corner(a, 1)};
    GradeShown(sources[0], CPoint(10, 20));
    GradeShown(sources[1], CPoint(-30, 40));
    std::vector<CGDPPoint*> targets = {Corner(b, 0), Corner(b, 1), Corner(b, 2), Corner(c, 0), Corner(c, 3)};
    CTCopyGradeValue::CopyGradeValues(sources, targets, CCopyGradeValueDlg::MODE_XY, 0, 0);
    ExpectShownOffset(targets[0], 2, CPoint(10, 20));
    for (std::size_t k = 1; k < targets.size(); ++k) {
        SCOPED_TRACE(k);
        ExpectShownOffset(targets[k], 2, CPoint(-30, 40));
        ExpectShownOffset(targets[k], 0, CPoint(30, -40));
    }
}

// A drag from one grading point of a border to another takes every grading
// point from the first forwards to the second, wrapping past the start;
// ordinary points are left out.
TEST_F(CopyGradeValueTool, BorderSectionWrapsPastTheStart) {
    CGPattern* piece = Piece({{0, 0}, {1000, 0}, {2000, 0}, {2000, 1000}, {1000, 1000}, {0, 1000}});
    CGPCurve* border = BorderOf(piece);
    border->GetCtrlPointByIndex(5)->m_bGrading = 0;  // P6 ordinary
    Move(m_tool, PieceAt(piece, {1000, 1000}));
    CPoint from = Px(PieceAt(piece, {1000, 1000})), to = Px(PieceAt(piece, {1000, 0}));
    DragPx(m_tool, from, to);
    std::vector<CGDPPoint*> expected;
    for (int i : {4, 0, 1}) expected.push_back(border->GetCtrlPointByIndex(i)->m_pPoint);
    EXPECT_EQ(Points(m_tool.GetSources()), expected);
    EXPECT_EQ(m_tool.m_nStep, 1);
    // Esc goes back to choosing sources and leaves the style alone.
    const std::vector<BYTE> before = Bytes();
    m_tool.Cancel();
    EXPECT_TRUE(m_tool.GetSources().empty());
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// A drag between grading nodes of an open assistant line takes the nodes
// between them from the press to the release; a right click while the
// targets are chosen changes nothing.
TEST_F(CopyGradeValueTool, AssistantLineSectionRunsFromTheFirstClick) {
    CGPattern* piece = Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}});
    CGAssistantCurve* curve =
        PieceLine(piece, {{1000, 1000}, {2000, 1000}, {3000, 1000}}, [](CPoint p, int, int) { return p; });
    const std::vector<CGDPPoint*> nodes = NodePoints(curve->GetLine());
    DragPx(m_tool, Px(PieceAt(piece, nodes[2]->GetPos(1))), Px(PieceAt(piece, nodes[0]->GetPos(1))));
    EXPECT_EQ(Points(m_tool.GetSources()), (std::vector<CGDPPoint*>{nodes[2], nodes[1], nodes[0]}));
    EXPECT_EQ(m_tool.m_nStep, 1);
    RightClick(m_tool, PieceAt(piece, {2000, 500}));
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.GetSources().size(), 3u);
}

// A click inside a piece without moving takes its border's grading points;
// with Ctrl the same sources paste target after target, an entry each.
TEST_F(CopyGradeValueTool, PieceClickAndCtrlRepeat) {
    CGPattern* a = Rect(CPoint(0, 0), 0.0);
    CGPattern* b = Rect(CPoint(20000, 0), M_PI / 2);
    GradeShown(Corner(a, 0), CPoint(11, 0));
    GradeShown(Corner(a, 1), CPoint(0, 22));
    Options(CCopyGradeValueDlg::MODE_XY, 0, 0);
    Click(m_tool, PieceAt(a, {2000, 1000}));
    EXPECT_EQ(m_tool.GetSources().size(), 4u);
    EXPECT_EQ(m_tool.m_nStep, 1);
    m_tool.OnCtrlDown();
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const std::vector<BYTE> before = Bytes();
        ClickPoint(Corner(b, k), MK_CONTROL);
        ASSERT_EQ(m_bytes.m_entries.size(), static_cast<std::size_t>(k + 1));
        EXPECT_EQ(m_bytes.m_entries.back(), before);
        EXPECT_EQ(m_tool.m_nStep, 1);
        EXPECT_EQ(m_tool.GetSources().size(), 4u);
        ExpectShownOffset(Corner(b, k), 2, CPoint(11, 0));
    }
    m_tool.OnCtrlUp();
    // Without Ctrl the next paste ends the round.
    ClickPoint(Corner(b, 3));
    EXPECT_EQ(m_bytes.m_entries.size(), 4u);
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(m_tool.GetSelection().size(), 1u);
}

// At the first step a crossing of two lines, or a notch, makes a new point
// there (following the notch in every size) that serves as the source; the
// point is made outside the paste's undo entry.
TEST_F(CopyGradeValueTool, CrossingAndNotchAsSources) {
    CGPattern* piece = Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}}, CPoint(0, 0), 0.0, 200);
    PieceLine(piece, {{1000, 500}, {3000, 1500}}, [](CPoint p, int, int) { return p; });
    PieceLine(piece, {{1000, 1500}, {3000, 500}}, [](CPoint p, int, int) { return p; });
    CGNotch* notch = AddNotch(piece, Corner(piece, 1), 1000);
    const struct {
        const char* what;
        CPoint click;
        CPoint s1;  // where the new point stands in the base size
    } cases[] = {{"the crossing", {2000, 1000}, {2000, 1000}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = piece->GetCtrlPointCount();
        Click(m_tool, PieceAt(piece, c.click));
        ASSERT_EQ(m_tool.GetSources().size(), 1u);
        EXPECT_EQ(m_tool.m_nStep, 1);
        EXPECT_EQ(piece->GetCtrlPointCount(), before + 1);
        const CPoint at = m_tool.GetSources().front().m_pPoint->GetPos(1);
        EXPECT_LE(std::abs(at.x - c.s1.x) + std::abs(at.y - c.s1.y), 2);
        EXPECT_TRUE(m_bytes.m_entries.empty());
        m_tool.Cancel();
    }
    // The notch on the right edge, 10 mm from its lower corner, moves 2 mm a size with it.
    CGNotchGeometryList records;
    notch->GetGeometry(1, &records);
    ASSERT_FALSE(records.IsEmpty());
    const CPoint base = records.GetHead().m_Base;
    Click(m_tool, PieceAt(piece, base));
    ASSERT_EQ(m_tool.GetSources().size(), 1u);
    CGDPPoint* follower = m_tool.GetSources().front().m_pPoint;
    EXPECT_EQ(follower->GetPos(1), base);
    EXPECT_EQ(follower->GetPos(2).x, base.x + 200);
    EXPECT_EQ(follower->GetPos(0).x, base.x - 200);
}

// A design point that no grading-point search finds (the tip of a V dart
// whose leg nodes are no grading points) is still a source: its offsets go
// to the target corner in every size; one undo entry.
TEST_F(CopyGradeValueTool, DartTipAsSource) {
    CGPattern* piece = Piece({{0, 0}, {1000, 0}, {2000, 0}, {4000, 0}, {4000, 2000}, {0, 2000}});
    auto* tip = new CGDPPoint(piece, 0, 0);
    for (int s = 0; s < 3; ++s) tip->SetPos(s, 1500 + 100 * (s - 1), 800 + 50 * (s - 1));
    piece->AddCtrlPoint(tip);
    auto* leg = new CGDPLine(piece, 0, 0);
    CGDCtrlPointList nodes;
    for (CGDPPoint* p : {Corner(piece, 1), tip}) {
        auto* n = new CGDCtrlPoint();
        n->m_pPoint = p;
        nodes.AddTail(n);
    }
    leg->SetNodes(nodes);
    piece->AddCtrlPoint(leg);
    auto* dart = new CGVDart(piece);
    dart->SetParams(CVDartParams{BorderOf(piece), Corner(piece, 1), Corner(piece, 2), tip, leg, 1000});
    piece->AddPrimitive(dart);
    piece->AddToSize(-1, dart);
    Click(m_tool, PieceAt(piece, {1500, 800}));
    ASSERT_EQ(m_tool.GetSources().size(), 1u);
    EXPECT_EQ(m_tool.GetSources().front().m_pPoint, tip);
    ClickPoint(Corner(piece, 4));
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    ExpectShownOffset(Corner(piece, 4), 2, {100, 50});
    ExpectShownOffset(Corner(piece, 4), 0, {-100, -50});
}

// The panel is made at the first mouse move and hidden when another tool is
// chosen; its choices stay with the tool.
TEST_F(CopyGradeValueTool, PanelLivesWithTheTool) {
    EXPECT_EQ(m_tool.GetOptions(), nullptr);
    Options(CCopyGradeValueDlg::MODE_Y, 0, 1);
    m_tool.Deactivate();
    m_tool.Activate();
    Move(m_tool, {0, 0});
    EXPECT_EQ(m_tool.GetOptions()->m_nCopyMode, CCopyGradeValueDlg::MODE_Y);
    EXPECT_EQ(m_tool.GetOptions()->m_bFlipY, 1);
    EXPECT_EQ(m_draft.m_nCursor, IDC_CURSOR_COPY_GRADE_SOURCE);
    ASSERT_FALSE(m_draft.m_prompts.empty());
    EXPECT_EQ(m_draft.m_prompts.back(), IDS_PROMPT_COPY_GRADE_VALUE);
}

}  // namespace

namespace {

class CurveLengthGradeTool : public GradingToolTest<CTCurveLengthGradeXY> {
protected:
    // A point of a piece line a fraction of the way from its first point, in
    // model coordinates, for the mouse.
    CPoint OnLine(CGAssistantCurve* curve, double t) {
        const std::vector<CPoint> p = Positions(curve->GetLine(), 1);
        const CPoint at(p.front().x + static_cast<int>((p.back().x - p.front().x) * t),
                        p.front().y + static_cast<int>((p.back().y - p.front().y) * t));
        return PieceAt(curve->GetPattern(), at);
    }
    static double Length(CGAssistantCurve* curve, int size) {
        CLineRef line;
        line.m_pLine = curve->GetLine();
        return CTCurveLengthGradeXY::GetLineLength(line, size);
    }
};

// On a piece turned 90 degrees a line is graded to follow a line that grows
// 5 mm a size: in Y mode its end slides along the line both ways; in X mode it
// moves across it, so the shorter size cannot be reached and stays as it was.
// The end moves only along the chosen screen axis; the base size stays; one
// undo entry holds the bytes of before.
TEST_F(CurveLengthGradeTool, FollowsTheGrowthAlongTheChosenAxis) {
    const struct {
        const char* what;
        int xMode;
        bool shorterReached;
    } cases[] = {{"Y mode", 0, true}, {"X mode", 1, false}};
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int y = 40000 * row++;
        CGPattern* piece = Rect(CPoint(0, y), M_PI / 2);
        CGAssistantCurve* graded =
            PieceLine(piece, {{1000, 500}, {3000, 500}}, [](CPoint p, int, int) { return p; });
        CGAssistantCurve* follow = PieceLine(piece, {{500, 1500}, {2500, 1500}}, [](CPoint p, int i, int s) {
            return i ? CPoint(p.x + 500 * (s - 1), p.y) : p;
        });
        m_tool.m_bXMode = c.xMode;
        m_bytes.m_entries.clear();
        const std::vector<BYTE> before = Bytes();
        CGDPPoint* end = NodePoints(graded->GetLine()).back();
        const CPoint base = end->GetPos(1);
        const std::vector<CPoint> start = {end->GetPos(0), end->GetPos(2)};
        Click(m_tool, OnLine(graded, 0.8));
        ASSERT_EQ(m_tool.m_LinesToGrade.size(), 1u);
        EXPECT_EQ(m_tool.m_EndsToMove.front(), end);
        RightClick(m_tool, OnLine(graded, 0.8));
        EXPECT_EQ(m_tool.m_nStep, 1);
        Click(m_tool, OnLine(follow, 0.5));
        RightClick(m_tool, OnLine(follow, 0.5));
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_TRUE(m_tool.m_LinesToGrade.empty());
        EXPECT_EQ(end->GetPos(1), base);
        EXPECT_NEAR(Length(graded, 2), 2500.0, 5.0);
        const CPoint moved = ShownOffset(end, 2);
        EXPECT_LE(std::abs(c.xMode ? moved.y : moved.x), 1);
        if (c.shorterReached) {
            EXPECT_NEAR(Length(graded, 0), 1500.0, 5.0);
        } else {
            EXPECT_EQ(end->GetPos(0), start[0]);
        }
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(m_bytes.m_entries.back(), before);
    }
}

// The end that will move is marked with the point-mark settings, whatever
// they are.
TEST_F(CurveLengthGradeTool, TheEndToMoveIsMarkedWithThePointMarkSettings) {
    CGPattern* piece = Rect(CPoint(0, 0), 0.0);
    CGAssistantCurve* graded = PieceLine(piece, {{1000, 500}, {3000, 500}}, [](CPoint p, int, int) { return p; });
    Click(m_tool, OnLine(graded, 0.8));
    ASSERT_EQ(m_tool.m_EndsToMove.size(), 1u);
    const CPoint end = m_tool.m_EndsToMove.front()->GetPos(1);
    for (const auto& [dot, half] : {std::pair{2, 5}, std::pair{6, 11}}) {
        SCOPED_TRACE(half);
        g_PointDotSize = dot;
        g_PointMarkSize2 = half;
        CRecordingDC drawn, mark;
        m_tool.Draw(&drawn);
        m_tool.DrawPointMark(piece, &mark, end.x, end.y, g_MarkColor1, dot, half);
        EXPECT_TRUE(DrawsWithin(drawn, mark));
    }
}

// The band drawn to take lines is a thin outline, one pixel wide whatever
// the line width setting.
TEST_F(CurveLengthGradeTool, TheBandIsOnePixelWide) {
    g_LineThickness = 2.0f;
    CGPattern* piece = Rect(CPoint(0, 0), 0.0);
    const CPoint from = PieceAt(piece, {500, 1500}), to = PieceAt(piece, {3500, 1800});
    Press(m_tool, from);
    Move(m_tool, to, MK_LBUTTON);
    ASSERT_TRUE(m_tool.m_bBoxPick);
    CRecordingDC dc;
    m_tool.Draw(&dc);
    EXPECT_EQ(BoxOutlinePenWidth(dc, Px(from), Px(to)), 1);
    Release(m_tool, to);
}

// Followed lines of equal length in every size bring a graded line back to
// its base length in every size.
TEST_F(CurveLengthGradeTool, EqualLengthsRestoreTheBaseLength) {
    CGPattern* piece = Rect(CPoint(0, 0), 0.0);
    CGAssistantCurve* graded = PieceLine(piece, {{1000, 500}, {3000, 500}}, [](CPoint p, int i, int s) {
        return i ? CPoint(p.x + 300 * (s - 1), p.y) : p;
    });
    CGAssistantCurve* follow = PieceLine(piece, {{500, 1500}, {2500, 1500}}, [](CPoint p, int, int) { return p; });
    m_tool.m_bXMode = 1;
    Click(m_tool, OnLine(graded, 0.9));
    RightClick(m_tool, OnLine(graded, 0.9));
    Click(m_tool, OnLine(follow, 0.5));
    RightClick(m_tool, OnLine(follow, 0.5));
    for (int s : {0, 1, 2}) EXPECT_NEAR(Length(graded, s), 2000.0, 5.0) << "size " << s;
}

// A size whose target lies exactly the tolerance (0.05 mm) from the line's
// length is not yet reached: the end moves until the length is nearer.
TEST_F(CurveLengthGradeTool, ATargetExactlyTheToleranceAwayIsSearchedFor) {
    CGPattern* piece = Rect(CPoint(0, 0), 0.0);
    CGAssistantCurve* graded = PieceLine(piece, {{1000, 500}, {3000, 500}}, [](CPoint p, int, int) { return p; });
    CGAssistantCurve* follow = PieceLine(piece, {{500, 1500}, {2500, 1500}}, [](CPoint p, int i, int s) {
        return i && s == 2 ? CPoint(p.x + 5, p.y) : p;
    });
    m_tool.m_bXMode = 1;
    Click(m_tool, OnLine(graded, 0.9));
    RightClick(m_tool, OnLine(graded, 0.9));
    Click(m_tool, OnLine(follow, 0.5));
    RightClick(m_tool, OnLine(follow, 0.5));
    EXPECT_LT(std::fabs(Length(graded, 2) - 2005.0), 5.0);
    EXPECT_NE(NodePoints(graded->GetLine()).back()->GetPos(2), CPoint(3000, 500));
    EXPECT_EQ(Length(graded, 0), 2000.0);
}

// A size whose target passes the straight-line test but lies below what the
// line's fixed inner grading point allows: the search gives up, the end goes
// back and what rests on it is as before; the other sizes are graded.
TEST_F(CurveLengthGradeTool, FailedSearchPutsTheEndAndItsDependantsBack) {
    CGPattern* piece = Rect(CPoint(0, 0), 0.0);
    CGAssistantCurve* graded =
        PieceLine(piece, {{1000, 500}, {2000, 1500}, {3000, 1500}}, [](CPoint p, int, int) { return p; });
    CGDPPoint* end = NodePoints(graded->GetLine()).back();
    CGAssistantCurve* resting = PieceLine(piece, {{3000, 1500}, {3500, 1900}}, [](CPoint p, int, int) { return p; });
    resting->GetLine()->ReplaceElement(NodePoints(resting->GetLine()).front(), end);
    PieceLine(piece, {{500, 100}, {3500, 100}}, [](CPoint p, int i, int s) {
        return i && s == 0 ? CPoint(2300, p.y) : p;
    });
    auto polyline = [](CGAssistantCurve* curve, int size) {
        CPointList out;
        curve->GetLine()->BuildSizePolyline(size, &out);
        return out;
    };
    const CPointList restingBefore = polyline(resting, 0), gradedBefore = polyline(graded, 0);
    m_tool.m_bXMode = 1;
    Click(m_tool, PieceAt(piece, {2800, 1500}));
    ASSERT_EQ(m_tool.m_EndsToMove.size(), 1u);
    EXPECT_EQ(m_tool.m_EndsToMove.front(), end);
    RightClick(m_tool, PieceAt(piece, {2800, 1500}));
    Click(m_tool, PieceAt(piece, {2000, 100}));
    RightClick(m_tool, PieceAt(piece, {2000, 100}));
    EXPECT_EQ(end->GetPos(0), CPoint(3000, 1500));
    EXPECT_TRUE(polyline(resting, 0) == restingBefore);
    EXPECT_TRUE(polyline(graded, 0) == gradedBefore);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
}

// The band takes a line with both ends inside or both outside, not one with
// one end inside.
TEST_F(CurveLengthGradeTool, BandTakesLinesWithBothEndsOnOneSide) {
    CGPattern* piece = Rect(CPoint(0, 0), 0.0);
    const struct {
        const char* what;
        CPoint a, b;
        int taken;
    } cases[] = {
        {"both inside", {1000, 500}, {1500, 500}, 1},
        {"both outside", {-1000, 500}, {5000, 500}, 1},
        {"one end inside", {1000, 500}, {5000, 500}, 0},
    };
    m_tool.m_ptBoxStart = Px(PieceAt(piece, {500, 0}));
    m_tool.m_ptBoxEnd = Px(PieceAt(piece, {2000, 1000}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CLineRef line;
        line.m_pLine = PieceLine(piece, {c.a, c.b}, [](CPoint p, int, int) { return p; })->GetLine();
        line.m_Polyline.AddTail(c.a);
        line.m_Polyline.AddTail(c.b);
        EXPECT_EQ(m_tool.IsLineInBand(line), c.taken);
    }
}

// Shift toggles the mode once per press (the cursor shows it); a click on a
// chosen line drops it; Esc leaves the style alone.
TEST_F(CurveLengthGradeTool, ShiftTogglesOncePerPressAndClicksToggleLines) {
    CGPattern* piece = Rect(CPoint(0, 0), 0.0);
    CGAssistantCurve* line = PieceLine(piece, {{1000, 500}, {3000, 500}}, [](CPoint p, int, int) { return p; });
    EXPECT_EQ(m_tool.m_bXMode, 1);
    m_tool.OnShiftDown();
    m_tool.OnShiftDown();
    EXPECT_EQ(m_tool.m_bXMode, 0);
    EXPECT_EQ(m_draft.m_nCursor, IDC_CURSOR_LENGTH_GRADE_Y);
    m_tool.OnShiftUp();
    m_tool.OnShiftDown();
    EXPECT_EQ(m_tool.m_bXMode, 1);
    const std::vector<BYTE> before = Bytes();
    Click(m_tool, OnLine(line, 0.2));
    ASSERT_EQ(m_tool.m_LinesToGrade.size(), 1u);
    EXPECT_EQ(m_tool.m_EndsToMove.front(), NodePoints(line->GetLine()).front());
    Click(m_tool, OnLine(line, 0.2));
    EXPECT_TRUE(m_tool.m_LinesToGrade.empty());
    Click(m_tool, OnLine(line, 0.2));
    m_tool.Cancel();
    EXPECT_TRUE(m_tool.m_LinesToGrade.empty());
    EXPECT_EQ(m_tool.m_bXMode, 1);
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

}  // namespace

namespace {

CPointList List(std::initializer_list<CPoint> points) {
    CPointList out;
    for (CPoint p : points) out.AddTail(p);
    return out;
}

// The junction in the base size: an overshoot under a third of the line is
// cut at the crossing, a short end is extended along its last 100 units (a
// new point, or the end replaced when the new point is within 0.1 mm), at the
// end nearer the pick point.
TEST(JunctionGeometry, TrimExtendReplace) {
    const CPointList edge = List({{4000, -1000}, {4000, 3000}});
    const struct {
        const char* what;
        CPointList line;
        CPoint pick;
        CPointList joined;
    } cases[] = {
        {"overshoot under a third is cut", List({{1000, 1000}, {4300, 1000}}), {4000, 1000},
         List({{1000, 1000}, {4000, 1000}})},
        {"overshoot of a third stays", List({{3000, 1000}, {4500, 1000}}), {4000, 1000},
         List({{3000, 1000}, {4500, 1000}})},
        {"a short end is extended", List({{1000, 1000}, {3800, 1000}}), {4000, 1000},
         List({{1000, 1000}, {3800, 1000}, {4000, 1000}})},
        {"along its last 100 units", List({{1000, 1000}, {3700, 1000}, {3800, 1100}}), {4000, 1300},
         List({{1000, 1000}, {3700, 1000}, {3800, 1100}, {4000, 1300}})},
        {"within 0.1 mm the end is replaced", List({{1000, 1000}, {3995, 1000}}), {4000, 1000},
         List({{1000, 1000}, {4000, 1000}})},
        {"the first end when it is nearer", List({{3800, 1000}, {1000, 1000}}), {4000, 1000},
         List({{4000, 1000}, {3800, 1000}, {1000, 1000}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPointList line = c.line;
        CTAlignXY::JoinToTarget(line, edge, c.pick, 100);
        ASSERT_EQ(line.GetCount(), c.joined.GetCount());
        auto want = c.joined.begin();
        for (CPoint p : line) {
            EXPECT_LE(std::abs(p.x - (*want).x) + std::abs(p.y - (*want).y), 2) << p.x << "," << p.y;
            ++want;
        }
    }
}

using AlignXYTool = GradingToolTest<CTAlignXY>;

// A line joined to one border keeps, in every size, the old end's grade value
// in the kept axis and lies on the border of that size; a two-node line stays
// two nodes; S1 ends on the border; one undo entry holds the bytes of before.
TEST_F(AlignXYTool, JoinedEndKeepsTheChosenGradeValue) {
    const struct {
        const char* what;
        int keepY;
        CPoint from, to;   // the assistant line, its end short of the border
        CPoint pick;       // on the border
        CPoint s0, s1, s2; // the joined end
    } cases[] = {
        {"keep X, to the bottom edge", 0, {2000, 1500}, {2000, 200}, {2000, 0}, {1900, 0}, {2000, 0}, {2100, 0}},
        {"keep Y, to the right edge", 1, {1000, 1000}, {3800, 1000}, {4000, 1000}, {3800, 950}, {4000, 1000},
         {4200, 1050}},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGPattern* piece = Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}}, CPoint(0, 40000 * row++), 0.0, 200);
        CGAssistantCurve* curve = PieceLine(piece, {c.from, c.to}, [](CPoint p, int i, int s) {
            return i ? CPoint(p.x + 100 * (s - 1), p.y + 50 * (s - 1)) : p;
        });
        m_tool.m_bKeepY = c.keepY;
        m_bytes.m_entries.clear();
        const std::vector<BYTE> before = Bytes();
        Click(m_tool, PieceAt(piece, CPoint((c.from.x + c.to.x) / 2, (c.from.y + c.to.y) / 2)));
        ASSERT_EQ(m_tool.m_Curves.size(), 1u);
        RightClick(m_tool, PieceAt(piece, c.from));
        EXPECT_EQ(m_tool.m_nPhase, 1);
        Click(m_tool, PieceAt(piece, c.pick));
        EXPECT_EQ(m_tool.m_nStep, 1);
        RightClick(m_tool, PieceAt(piece, c.pick));
        EXPECT_EQ(m_tool.m_nPhase, 0);
        CGDPLine* line = curve->GetLine();
        ASSERT_EQ(line->GetNodeCount(), 2);
        const std::vector<CGDPPoint*> points = NodePoints(line);
        EXPECT_EQ(points.front()->GetPos(1), c.from);
        const CPoint want[3] = {c.s0, c.s1, c.s2};
        for (int s = 0; s < 3; ++s) {
            const CPoint got = points.back()->GetPos(s);
            EXPECT_LE(std::abs(got.x - want[s].x) + std::abs(got.y - want[s].y), 2)
                << "size " << s << ": " << got.x << "," << got.y;
        }
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(m_bytes.m_entries.back(), before);
        CheckModelInEverySize();
    }
}

// Two targets join both ends, each graded against the target whose clicked
// point is nearer to it; the mode survives a reset and a tool switch.
TEST_F(AlignXYTool, TwoTargetsAndTheModeKept) {
    CGPattern* piece = Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}}, CPoint(0, 0), 0.0, 200);
    CGAssistantCurve* curve = PieceLine(piece, {{300, 1000}, {3700, 1000}}, [](CPoint p, int, int s) {
        return CPoint(p.x, p.y + 50 * (s - 1));
    });
    m_tool.OnShiftDown();
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    EXPECT_EQ(m_tool.m_bKeepY, 1);
    EXPECT_EQ(m_draft.m_nCursor, IDC_CURSOR_ALIGN_KEEP_Y);
    Click(m_tool, PieceAt(piece, {2000, 1000}));
    Click(m_tool, PieceAt(piece, {2000, 1000}));  // the same curve once
    EXPECT_EQ(m_tool.m_Curves.size(), 1u);
    RightClick(m_tool, PieceAt(piece, {2000, 1000}));
    Click(m_tool, PieceAt(piece, {4000, 1000}));
    Click(m_tool, PieceAt(piece, {0, 1000}));
    const std::vector<CGDPPoint*> points = NodePoints(curve->GetLine());
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points.front()->GetPos(1), CPoint(0, 1000));
    EXPECT_EQ(points.back()->GetPos(1), CPoint(4000, 1000));
    // The left edge leans: its top corner moves 200 a size.
    EXPECT_EQ(points.front()->GetPos(2), CPoint(105, 1050));
    EXPECT_EQ(points.back()->GetPos(2), CPoint(4200, 1050));
    EXPECT_EQ(points.back()->GetPos(0), CPoint(3800, 950));
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    m_tool.Deactivate();
    m_tool.Activate();
    EXPECT_EQ(m_tool.m_bKeepY, 1);
}

// Esc and the tool's undo step before the commit leave the style alone.
TEST_F(AlignXYTool, EscapeLeavesTheStyle) {
    CGPattern* piece = Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}}, CPoint(0, 0), 0.0, 200);
    PieceLine(piece, {{1000, 1000}, {3800, 1000}}, [](CPoint p, int, int) { return p; });
    const std::vector<BYTE> before = Bytes();
    for (int undoStep : {0, 1}) {
        Click(m_tool, PieceAt(piece, {2000, 1000}));
        RightClick(m_tool, PieceAt(piece, {2000, 1000}));
        Click(m_tool, PieceAt(piece, {4000, 1000}));
        if (undoStep) EXPECT_EQ(m_tool.UndoStep(), 1);
        else m_tool.Cancel();
        EXPECT_TRUE(m_tool.m_Curves.empty());
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
    }
}

}  // namespace

namespace {

class AutoGradeTool : public GradingToolTest<CTAssistantCurveAutoGrade> {
protected:
    // A 40 x 20 mm piece whose corners but the first move 2 mm a size in x.
    CGPattern* Grown() { return Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}}, CPoint(0, 0), 0.0, 200); }
    // A piece line from the point to new points.
    CGAssistantCurve* LineFrom(CGPattern* piece, CGDPPoint* first, std::initializer_list<CPoint> rest) {
        CGAssistantCurve* curve = PieceLine(piece, rest, [](CPoint p, int, int) { return p; });
        CGDCtrlPointList nodes;
        curve->GetLine()->GetNodes(&nodes);
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = first;
        node->m_nType = NODE_CORNER;
        node->m_nGrading = 1;
        nodes.AddHead(node);
        curve->GetLine()->SetNodes(nodes);
        return curve;
    }
    CGDPPoint* NewPoint(CGPattern* piece, CPoint at) {
        auto* point = new CGDPPoint(piece, 0, 1);
        point->SetPos(-1, at.x, at.y);
        piece->AddCtrlPoint(point);
        return point;
    }
    static CAssistantEnd End(CGAssistantCurve* curve, int end) {
        CAssistantEnd first, last;
        curve->GetParams(&first, &last);
        return end ? last : first;
    }
};

// A click near an end on the bottom border, one in the first third, and one
// in the middle of a line joining two borders: each chosen end keeps its base
// position and sits, in the other sizes, at the same fraction of its border
// segment; its tie names the border; an end off the borders is dropped.
TEST_F(AutoGradeTool, FollowPlacesEndsOnTheirBorders) {
    const struct {
        const char* what;
        CPoint far;   // the line runs from (2000, 0) to here
        CPoint click;
        bool first, last;
    } cases[] = {
        {"near the first end", {2000, 1400}, {2000, 50}, true, false},
        {"the first third", {2000, 1400}, {2000, 400}, true, false},
        {"the middle third, off-border end dropped", {2000, 1400}, {2000, 700}, true, false},
        {"the middle third, both on borders", {2000, 2000}, {2000, 1000}, true, true},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGPattern* piece = Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}}, CPoint(0, 30000 * row++), 0.0, 200);
        CGAssistantCurve* curve = LineFrom(piece, NewPoint(piece, {2000, 0}), {c.far});
        m_bytes.m_entries.clear();
        const std::vector<BYTE> before = Bytes();
        Click(m_tool, PieceAt(piece, c.click));
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(m_bytes.m_entries.back(), before);
        const std::vector<CGDPPoint*> ends = {NodePoints(curve->GetLine()).front(), NodePoints(curve->GetLine()).back()};
        EXPECT_EQ(ends[0]->GetPos(1), CPoint(2000, 0));
        EXPECT_EQ(End(curve, 0).m_nType, TIE_FOLLOWS);
        EXPECT_EQ(End(curve, 0).m_pPrimitive, BorderOf(piece));
        EXPECT_NEAR(ends[0]->GetPos(2).x, 2100, 2);
        EXPECT_NEAR(ends[0]->GetPos(0).x, 1900, 2);
        EXPECT_EQ(End(curve, 1).m_nType, c.last ? TIE_FOLLOWS : TIE_FREE);
        if (c.last) {
            EXPECT_EQ(ends[1]->GetPos(1), c.far);
            EXPECT_NEAR(ends[1]->GetPos(2).x, 2200, 2);
        } else {
            EXPECT_EQ(ends[1]->GetPos(2), c.far);
        }
    }
}

// A band dragged from outside the piece: ends inside it are taken alone; a
// band that only crosses the middle third of a line takes both its ends.
TEST_F(AutoGradeTool, ABandTakesTheEndsItHoldsOrTheThirdsItCrosses) {
    const struct {
        const char* what;
        CPoint from, to;  // the band's corners on the piece
        bool first, last;
    } cases[] = {
        {"around the first end", {-1000, -300}, {2300, 300}, true, false},
        {"across the middle third", {-1000, 900}, {3000, 1100}, true, true},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGPattern* piece = Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}}, CPoint(0, 30000 * row++), 0.0, 200);
        CGAssistantCurve* curve = LineFrom(piece, NewPoint(piece, {2000, 0}), {{2000, 2000}});
        m_bytes.m_entries.clear();
        DragPx(m_tool, Px(PieceAt(piece, c.from)), Px(PieceAt(piece, c.to)));
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(End(curve, 0).m_nType, c.first ? TIE_FOLLOWS : TIE_FREE);
        EXPECT_EQ(End(curve, 1).m_nType, c.last ? TIE_FOLLOWS : TIE_FREE);
        const std::vector<CGDPPoint*> ends = NodePoints(curve->GetLine());
        EXPECT_NEAR(ends.front()->GetPos(2).x, 2100, 2);
        EXPECT_NEAR(ends.back()->GetPos(2).x, c.last ? 2200 : 2000, 2);
        EXPECT_EQ(m_tool.m_bBoxPick, 0);
    }
}

// Two lines ending at one point change together; a line through the point
// as an unmarked node keeps its shape with its own copy of the point.
TEST_F(AutoGradeTool, SharedEndAndUnsharing) {
    CGPattern* piece = Grown();
    CGDPPoint* shared = NewPoint(piece, {2000, 0});
    CGAssistantCurve* a = LineFrom(piece, shared, {{1000, 1500}});
    CGAssistantCurve* b = LineFrom(piece, shared, {{3000, 1500}});
    CGAssistantCurve* through = PieceLine(piece, {{1000, 600}, {2000, 0}, {3000, 600}}, [](CPoint p, int, int) { return p; });
    CGDCtrlPointList nodes;
    through->GetLine()->GetNodes(&nodes);
    CGDCtrlPoint* middle = nodes.GetAt(nodes.FindIndex(1));
    middle->m_nGrading = 0;
    middle->m_pPoint = shared;
    shared->SetAttrValue(7.5);
    Click(m_tool, PieceAt(piece, {2000, 50}));
    EXPECT_EQ(End(a, 0).m_nType, TIE_FOLLOWS);
    EXPECT_EQ(End(b, 0).m_nType, TIE_FOLLOWS);
    EXPECT_NEAR(shared->GetPos(2).x, 2100, 2);
    EXPECT_NE(middle->m_pPoint, shared);
    EXPECT_EQ(middle->m_pPoint->GetPos(2), CPoint(2000, 0));
    EXPECT_EQ(middle->m_pPoint->GetAttrValue(), 7.5);
}

// The end a click would take shows, with its line, by its node's own mark,
// placed as its turned piece is, in the size it was found in.
TEST_F(AutoGradeTool, TheHoveredEndShowsByItsNodesOwnMark) {
    CGPattern* piece = Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}}, CPoint(0, 0), 0.5, 200);
    CGAssistantCurve* curve = LineFrom(piece, NewPoint(piece, {2000, 0}), {{2000, 1400}});
    Move(m_tool, PieceAt(piece, {2000, 50}));
    ASSERT_EQ(m_tool.m_Candidates.size(), 1u);
    const int size = m_tool.m_Candidates[0].m_nSize;
    CGDCtrlPointList nodes;
    curve->GetLine()->GetNodes(&nodes);
    CRecordingDC drawn, own;
    m_tool.Draw(&drawn);
    nodes.GetHead()->Draw(&own, size, piece->GetPlacement(), g_MarkColor1, piece->GetPlacedView(m_style->GetViewScale()));
    EXPECT_TRUE(DrawsWithin(drawn, own));
    m_tool.Cancel();
}

// A click beyond the corner of the piece's inflated box, on the line of its
// right edge, finds nothing though it hits a line leaving the piece; on the
// box's right edge itself it takes the line's end on the border.
TEST_F(AutoGradeTool, TheBoxHoldsItsEdgesOnly) {
    // Placed so that the box's edges fall on whole pixels.
    CGPattern* piece = Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}}, CPoint(1, 1), 0.0, 200);
    CGAssistantCurve* curve = LineFrom(piece, NewPoint(piece, {4000, 1000}), {{4500, 1000}, {4500, 9000}});
    CRect box = BorderOf(piece)->GetPlacedRect(1);
    box.NormalizeRect();
    box.InflateRect(500, 500);
    const struct {
        const char* what;
        int y;  // on the box's right edge, in the work area
        bool taken;
    } cases[] = {
        {"below the box", box.bottom + 1000, false},
        {"on the box's edge", box.bottom - 1000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CPoint at(box.right, c.y);
        ASSERT_EQ(m_style->ScreenToModel(Px(at)), at);
        const CPoint onPiece = piece->ScreenToPattern(Px(at).x, Px(at).y);
        CPoint hit;
        double distance = 0.0;
        ASSERT_NE(curve->GetLine()->HitTest(onPiece.x, onPiece.y, g_PickRadius * m_style->GetViewScale(), 1, &hit, &distance), 0);
        Move(m_tool, at);
        EXPECT_EQ(m_tool.m_Candidates.size(), c.taken ? 1u : 0u);
    }
}

// Release mode (one Shift press, held): the end and the border no longer share
// a point and the tie reads free; hidden lines are never candidates; with the
// base size hidden the first shown size is the source and the base position stays.
TEST_F(AutoGradeTool, ReleaseHiddenLinesAndHiddenBaseSize) {
    CGPattern* piece = Grown();
    CGPCtrlPoint* corner = BorderOf(piece)->GetCtrlPointByIndex(1);
    CGAssistantCurve* curve = LineFrom(piece, corner->m_pPoint, {{3000, 1000}});
    curve->SetParams(CAssistantEnd{TIE_FOLLOWS, BorderOf(piece), nullptr, nullptr}, CAssistantEnd{});
    corner->m_pPoint->SetAttrValue(3.25);
    m_tool.OnShiftDown();
    m_tool.OnShiftDown();
    EXPECT_EQ(m_tool.m_bFollow, 0);
    EXPECT_EQ(m_draft.m_nCursor, IDC_CURSOR_AUTO_GRADE_RELEASE);
    Click(m_tool, PieceAt(piece, {4000, 50}), MK_SHIFT);
    m_tool.OnShiftUp();
    EXPECT_EQ(End(curve, 0), CAssistantEnd{});
    EXPECT_NE(corner->m_pPoint, NodePoints(curve->GetLine()).front());
    EXPECT_EQ(corner->m_pPoint->GetAttrValue(), 3.25);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);

    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    EXPECT_EQ(m_tool.m_bFollow, 1);
    CGAssistantCurve* other = LineFrom(piece, NewPoint(piece, {2000, 0}), {{2000, 1500}});
    g_ShowAssistLines = 0;
    const std::vector<BYTE> before = Bytes();
    Click(m_tool, PieceAt(piece, {2000, 50}));
    EXPECT_EQ(Bytes(), before);
    g_ShowAssistLines = 1;
    m_style->GetSize(1)->SetShown(0);
    Click(m_tool, PieceAt(piece, {2000, 50}));
    CGDPPoint* end = NodePoints(other->GetLine()).front();
    EXPECT_EQ(end->GetPos(1), CPoint(2000, 0));
    EXPECT_EQ(end->GetPos(0), CPoint(2000, 0));
    EXPECT_NEAR(end->GetPos(2).x, 4200.0 * 2000 / 3800, 2);
}

}  // namespace

namespace {

using ParallelGradeTool = GradingToolTest<CTAssistantCurveParallelGrade>;

// A line graded against the right edge (which moves 2 mm a size): its far end
// keeps its own grading, its near end lands on the edge in every size (the
// base size too) at the far end's offset; a line sharing its end with the
// edge gets a point of its own and the border stays; one undo entry.
TEST_F(ParallelGradeTool, NearEndLandsOnTheReferenceFarEndStays) {
    const struct {
        const char* what;
        bool shareCorner;
        CPoint from, to;
        CPoint s0, s1, s2;  // the near end
    } cases[] = {
        {"short of the edge", false, {1000, 1000}, {3500, 1000}, {3800, 950}, {4000, 1000}, {4200, 1050}},
        {"on the edge's corner", true, {1000, 1000}, {4000, 2000}, {0, 0}, {4000, 2000}, {0, 0}},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGPattern* piece = Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}}, CPoint(0, 30000 * row++), 0.0, 200);
        CGAssistantCurve* curve = PieceLine(piece, {c.from, c.to}, [](CPoint p, int i, int s) {
            return i ? p : CPoint(p.x + 100 * (s - 1), p.y + 50 * (s - 1));
        });
        CGPCtrlPoint* corner = BorderOf(piece)->GetCtrlPointByIndex(2);
        std::vector<CPoint> cornerBefore;
        if (c.shareCorner) {
            curve->GetLine()->ReplaceElement(NodePoints(curve->GetLine()).back(), corner->m_pPoint);
            for (int s = 0; s < 3; ++s) cornerBefore.push_back(corner->m_pPoint->GetPos(s));
        }
        CGDPPoint* farEnd = NodePoints(curve->GetLine()).front();
        const std::vector<CPoint> farBefore = {farEnd->GetPos(0), farEnd->GetPos(1), farEnd->GetPos(2)};
        m_bytes.m_entries.clear();
        const std::vector<BYTE> before = Bytes();
        Click(m_tool, PieceAt(piece, {2000, c.from.y + (c.to.y - c.from.y) / 3}));
        ASSERT_EQ(m_tool.m_nStep, 1);
        Click(m_tool, PieceAt(piece, {4000, 700}));
        EXPECT_EQ(m_tool.m_nStep, 0);
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(m_bytes.m_entries.back(), before);
        for (int s = 0; s < 3; ++s) EXPECT_EQ(farEnd->GetPos(s), farBefore[static_cast<std::size_t>(s)]) << s;
        CGDPPoint* nearEnd = NodePoints(curve->GetLine()).back();
        if (c.shareCorner) {
            EXPECT_NE(nearEnd, corner->m_pPoint);
            for (int s = 0; s < 3; ++s) EXPECT_EQ(corner->m_pPoint->GetPos(s), cornerBefore[static_cast<std::size_t>(s)]);
            EXPECT_EQ(nearEnd->GetPos(1), CPoint(4000, 2000));
        } else {
            const CPoint want[3] = {c.s0, c.s1, c.s2};
            for (int s = 0; s < 3; ++s) {
                EXPECT_NEAR(nearEnd->GetPos(s).x, want[s].x, 2) << s;
                EXPECT_NEAR(nearEnd->GetPos(s).y, want[s].y, 2) << s;
            }
        }
    }
}

// A band begun inside a piece: lines of two pieces reset the tool; a band
// over one piece's line chooses it, and a click on the edge grades it.
TEST_F(ParallelGradeTool, ABandChoosesTheLinesOfOnePiece) {
    CGPattern* a = Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}}, CPoint(0, 0), 0.0, 200);
    CGPattern* b = Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}}, CPoint(8000, 0), 0.0, 200);
    CGAssistantCurve* line = PieceLine(a, {{1000, 1000}, {3500, 1000}}, [](CPoint p, int, int) { return p; });
    PieceLine(b, {{1000, 1000}, {3500, 1000}}, [](CPoint p, int, int) { return p; });
    m_bytes.m_entries.clear();
    const std::vector<BYTE> before = Bytes();
    DragPx(m_tool, Px(PieceAt(a, {3000, 1900})), Px(PieceAt(b, {1500, 900})));
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_TRUE(m_tool.m_Lines.empty());
    EXPECT_EQ(m_tool.m_bBoxPick, 0);
    DragPx(m_tool, Px(PieceAt(a, {200, 1900})), Px(PieceAt(a, {3000, 900})));
    ASSERT_EQ(m_tool.m_nStep, 1);
    ASSERT_EQ(m_tool.m_Lines.size(), 1u);
    EXPECT_EQ(m_tool.m_Lines.front(), line);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    Click(m_tool, PieceAt(a, {4000, 700}));
    EXPECT_EQ(m_tool.m_nStep, 0);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    CGDPPoint* nearEnd = NodePoints(line->GetLine()).back();
    for (int s = 0; s < 3; ++s) {
        EXPECT_NEAR(nearEnd->GetPos(s).x, 3800 + 200 * s, 2) << s;
        EXPECT_NEAR(nearEnd->GetPos(s).y, 1000, 2) << s;
    }
}

// Which end lands on the reference: by true distance for a two-point
// reference, by nearest vertex for a longer one, the first end on a tie. The
// line crosses the reference, so the near end goes to the crossing in every
// size; the far end is never moved.
TEST_F(ParallelGradeTool, NearEndByDistanceOrNearestVertex) {
    const struct {
        const char* what;
        std::vector<CPoint> reference;
        CPoint a, b;
        bool lastIsNear;
        CPoint crossing;
    } cases[] = {
        {"two points: A is nearer", {{4000, -1000}, {4000, 3000}}, {3500, 0}, {4800, 2900}, false, {4000, 1115}},
        {"three points: B is nearer a vertex", {{4000, -1000}, {4000, 2900}, {4000, 3000}}, {3500, 0}, {4800, 2900},
         true, {4000, 1115}},
        {"a tie: the first end", {{4000, -1000}, {4000, 3000}}, {3500, 1000}, {4500, 1200}, false, {4000, 1100}},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGPattern* piece = Piece({{0, -2000}, {6000, -2000}, {6000, 4000}, {0, 4000}}, CPoint(0, 30000 * row++));
        CGAssistantCurve* curve = PieceLine(piece, {c.a, c.b}, [](CPoint p, int, int) { return p; });
        CPointList reference;
        for (CPoint p : c.reference) reference.AddTail(p);
        m_tool.GradeParallel(std::vector<CPointList>(3, reference), curve);
        const std::vector<CGDPPoint*> ends = NodePoints(curve->GetLine());
        CGDPPoint* nearEnd = ends[c.lastIsNear ? 1 : 0];
        const CPoint farEnd = c.lastIsNear ? c.a : c.b;
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(ends[c.lastIsNear ? 0 : 1]->GetPos(s), farEnd) << "size " << s;
            EXPECT_NEAR(nearEnd->GetPos(s).x, c.crossing.x, 2) << "size " << s;
            EXPECT_NEAR(nearEnd->GetPos(s).y, c.crossing.y, 2) << "size " << s;
        }
    }
}

// The near end: true distances for a two-point reference, nearest vertices
// for a longer one, the first end on a tie; the far end beyond the base shape
// extends it straight.
TEST(ParallelGradeGeometry, FitToFarEnd) {
    const struct {
        const char* what;
        CPoint d;
        bool nearIsLast;
        double t;
        CPoint farEnd;
    } cases[] = {
        {"beside the shape: cut there", {1100, 1050}, true, 50.0, {1100, 1000}},
        {"beyond the first point: extended", {900, 1050}, true, 50.0, {900, 1000}},
        {"beyond the last point, near end first", {3600, 950}, false, 50.0, {3600, 1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPointList shape = List({{1000, 1000}, {2000, 1000}, {3500, 1000}});
        const double t = CTAssistantCurveParallelGrade::FitToFarEnd(shape, c.d, c.nearIsLast, 100);
        EXPECT_NEAR(t, c.t, 1.0);
        const CPoint far = c.nearIsLast ? shape.GetHead() : shape.GetTail();
        EXPECT_EQ(far, c.farEnd);
    }
}

}  // namespace
