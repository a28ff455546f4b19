// The divider on the tool harness: equal parts of whole lines and of
// two-click stretches, the stretch following a chosen line, the arcs, the
// mirrored distances with their dialog, and what each path leaves in the
// style and the undo list.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "geometry/Distances.h"
#include "model/file/StyleFile.h"
#include "platform/RecordingDC.h"
#include "settings/ToolSettings.h"
#include "tooldialogs/DialogText.h"
#include "tools/drafting/Divider.h"

#include <cmath>
#include <functional>

namespace {

class CCountHost : public CDraftHost {
public:
    void ShowEqualParts(int count) override { m_counts.push_back(count); }
    std::vector<int> m_counts;
};

class DividerTool : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        UseBytesUndo();
        m_count.m_tools = m_draft.m_tools;
        g_ToolHost = &m_count;
        g_EqualParts = 2;
        m_div.m_bArcs = 0;
    }
    void TearDown() override {
        SetToolDocument(&m_doc);
        SetModelDocument(&m_doc);
        DraftTest::TearDown();
    }
    std::vector<BYTE> Bytes() { return WriteStyleBytes(*m_style, 1); }
    // Remembers the points standing now; the later ones are the tool's.
    void Mark() { m_nKnown = StyleElements<CGDPPoint>().size(); }
    std::vector<CGDPPoint*> Made() {
        auto all = StyleElements<CGDPPoint>();
        return std::vector<CGDPPoint*>(all.begin() + static_cast<std::ptrdiff_t>(m_nKnown), all.end());
    }
    // The new points in the base size, each at that place in every size.
    std::vector<CPoint> MadePoints(int visible = 1) {
        std::vector<CPoint> out;
        for (CGDPPoint* p : Made()) {
            for (int s = 0; s < 3; ++s) EXPECT_EQ(p->GetPos(s), p->GetPos(1)) << "size " << s;
            EXPECT_EQ(p->IsVisible(), visible);
            out.push_back(p->GetPos(1));
        }
        return out;
    }
    // The undo entry was pushed before the first change.
    void ExpectUndoGives(const std::vector<BYTE>& before) {
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_TRUE(m_bytes.m_entries[0] == before) << "the entry was pushed after a change";
        m_bytes.m_entries.clear();
    }
    void ExpectUntouched(const std::vector<BYTE>& before) {
        EXPECT_TRUE(m_bytes.m_entries.empty()) << "an undo entry for nothing";
        EXPECT_TRUE(Bytes() == before) << "the style changed";
    }

    CCountHost m_count;
    CTDividerPoint m_div;
    std::size_t m_nKnown = 0;
};

using Points = std::vector<CPoint>;

// A bent line graded in x, divided with one click: by length along it (not
// by its nodes), no points at its ends, each new point alike in every size.
TEST_F(DividerTool, OneClickDividesAWholeLineByLength) {
    Line({Point({1000, 1000}, 50), Point({2000, 1000}, 50), Point({2000, 5000}, 50)});
    struct Case {
        int count;
        Points expected;
    } cases[] = {
        {2, {{2000, 2500}}},
        {9, {{1556, 1000}, {2000, 1111}, {2000, 1667}, {2000, 2222}, {2000, 2778}, {2000, 3333}, {2000, 3889},
             {2000, 4444}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        g_EqualParts = c.count;
        Mark();
        const auto before = Bytes();
        Click(m_div, {1200, 1000});
        EXPECT_EQ(m_div.m_nStep, 0);
        EXPECT_EQ(MadePoints(), c.expected);
        ExpectUndoGives(before);
    }
    CheckModelInEverySize();
}

// Over a line the equal-division dots show in the first mark colour, as all
// the divider's graphics do, not in the base's second. The point under the
// cursor is marked only while Shift is held (a click then places a point on
// the line); without it a click divides the whole line and nothing marks it.
TEST_F(DividerTool, TheDivisionDotsOfAHoveredLineAreInTheFirstMarkColour) {
    Line({Point({1000, 1000}), Point({5000, 1000})});
    g_EqualParts = 4;
    g_MarkColor1 = RGB(255, 0, 0);
    g_MarkColor2 = RGB(0, 255, 0);
    for (UINT flags : {0u, UINT(MK_SHIFT)}) {
        SCOPED_TRACE(flags);
        m_div.OnMouseMove(flags, Px({1200, 1000}));
        ASSERT_EQ(m_div.m_PickState.m_Pick.m_nKind, PICK_ON_LINE);
        CRecordingDC dc;
        m_div.Draw(&dc);
        COLORREF brush = 0;
        std::vector<COLORREF> dots;
        for (const SDCCall& c : dc.GetCalls()) {
            if (c.kind == SDCCall::EKind::SelectBrush) brush = c.colour;
            if (c.kind == SDCCall::EKind::Ellipse) dots.push_back(brush);
        }
        // Three division dots, and the point's own mark with Shift.
        EXPECT_EQ(dots.size(), flags ? 4u : 3u);
        for (COLORREF colour : dots) EXPECT_EQ(colour, g_MarkColor1);
    }
}

// With the arcs option on the arcs are the preview of a hovered line: the
// line itself and its equal-division dots are not drawn over them.
TEST_F(DividerTool, WithArcsOnlyTheArcsShowOverAHoveredLine) {
    Line({Point({1000, 1000}), Point({5000, 1000})});
    g_EqualParts = 4;
    m_div.m_bArcs = 1;
    m_div.OnMouseMove(0, Px({1200, 1000}));
    ASSERT_EQ(m_div.m_PickState.m_Pick.m_nKind, PICK_ON_LINE);
    ASSERT_FALSE(m_div.m_ArcPolylines.IsEmpty());
    CRecordingDC drawn, arcs;
    m_div.Draw(&drawn);
    CMarkProbe<CTDividerPoint> probe;
    probe.DrawPointList(nullptr, &arcs, m_div.m_ArcPolylines, 0, static_cast<float>(g_LineThickness), g_MarkColor1);
    EXPECT_TRUE(DrawsWithin(drawn, arcs));
    int polylines = 0, dots = 0;
    for (const SDCCall& c : drawn.GetCalls()) {
        polylines += c.kind == SDCCall::EKind::Polyline;
        dots += c.kind == SDCCall::EKind::Ellipse;
    }
    EXPECT_EQ(polylines, 1) << "the hovered line is drawn under the arcs";
    EXPECT_EQ(dots, 0) << "division dots are drawn over the arcs";
}

// Digits 0 and 1 make two parts; the box is told only of a change; in mode 2
// digits are typed input and leave the count alone.
TEST_F(DividerTool, DigitsSetTheCountAndTheBoxShowsIt) {
    for (char d : {'5', '0', '9', '1', '1'}) m_div.OnDigitDown(d);
    EXPECT_EQ(g_EqualParts, 2);
    EXPECT_EQ(m_count.m_counts, (std::vector<int>{5, 2, 9, 2}));
    m_div.OnShiftUp();
    ASSERT_EQ(m_div.m_nMode, 2);
    m_div.OnDigitDown('7');
    EXPECT_EQ(g_EqualParts, 2);
    EXPECT_EQ(m_div.m_strTyped, "7");
    m_div.OnShiftUp();
    EXPECT_EQ(m_div.m_nMode, 1);
}

// Between two free positions the ends get points too; between two design
// points only the inner ones are made.
TEST_F(DividerTool, TwoClicksDivideTheStraightStretch) {
    g_EqualParts = 3;
    Mark();
    Click(m_div, {1000, 8000});
    ASSERT_EQ(m_div.m_nStep, 1);
    Click(m_div, {4000, 8000});
    EXPECT_EQ(MadePoints(), (Points{{1000, 8000}, {2000, 8000}, {3000, 8000}, {4000, 8000}}));
    Point({1000, 12000});
    Point({4000, 12000});
    Mark();
    Click(m_div, {1000, 12000});
    Click(m_div, {4000, 12000});
    EXPECT_EQ(MadePoints(), (Points{{2000, 12000}, {3000, 12000}}));
    EXPECT_EQ(m_bytes.m_entries.size(), 2u);
}

// After the first point a line through it becomes the line the stretch
// follows; Esc drops only that line; a line not through it is ignored.
TEST_F(DividerTool, AStretchFollowsALineThroughTheFirstPoint) {
    g_EqualParts = 4;
    CGDPPoint* a = Point({1000, 1000});
    Point({5000, 1000});
    CGDPPoint* c = Point({5000, 5000});
    Line({a, StyleElements<CGDPPoint>()[1], c});
    Line({Point({1000, 3000}), Point({3000, 5000})});
    Mark();
    Click(m_div, {1000, 1000});
    ASSERT_EQ(m_div.m_nStep, 1);
    Click(m_div, {1700, 3700});  // the other line
    EXPECT_EQ(m_div.m_ChosenLine.GetCount(), 0);
    Click(m_div, {2500, 1000});
    EXPECT_EQ(m_div.m_nStep, 1);
    EXPECT_GE(m_div.m_ChosenLine.GetCount(), 2);
    m_div.Cancel();
    EXPECT_EQ(m_div.m_nStep, 1);
    EXPECT_EQ(m_div.m_ChosenLine.GetCount(), 0);
    Click(m_div, {2500, 1000});
    Click(m_div, {5000, 5000});
    EXPECT_EQ(MadePoints(), (Points{{3000, 1000}, {5000, 1000}, {5000, 3000}}));
    // Without a chosen line the stretch is straight.
    Mark();
    Click(m_div, {1000, 1000});
    Click(m_div, {5000, 5000});
    EXPECT_EQ(MadePoints(), (Points{{2000, 2000}, {3000, 3000}, {4000, 4000}}));
}

// n parts give n arcs on 3n hidden points, consecutive arcs meeting in two
// coincident nodes; each arc's height is a quarter of its chord.
TEST_F(DividerTool, ArcsBridgeEachPart) {
    m_div.m_bArcs = 1;
    g_EqualParts = 4;
    // The arcs line takes the current line type and width.
    g_LineStyle = 1;
    g_LineKind = 2;
    Line({Point({1000, 1000}), Point({9000, 1000})});
    Mark();
    const auto before = Bytes();
    Click(m_div, {1500, 1000});
    ExpectUndoGives(before);
    const auto points = MadePoints(0);
    ASSERT_EQ(points.size(), 12u);
    auto lines = StyleElements<CGDPLine>();
    ASSERT_EQ(lines.size(), 2u);
    CGDPLine* arcs = lines[1];
    EXPECT_TRUE(arcs->IsVisible());
    EXPECT_EQ(arcs->GetLineType(), 1);
    EXPECT_EQ(arcs->GetLineWidth(), 2);
    EXPECT_EQ(NodeTypes(arcs), (std::vector<int>{1, 8, 1, 1, 8, 1, 1, 8, 1, 1, 8, 1}));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const CPoint s = points[3 * i], apex = points[3 * i + 1], e = points[3 * i + 2];
        EXPECT_EQ(s, CPoint(1000 + 2000 * i, 1000));
        EXPECT_EQ(e, CPoint(3000 + 2000 * i, 1000));
        EXPECT_EQ(apex, CPoint(2000 + 2000 * i, 500));
        if (i) {
            EXPECT_EQ(points[3 * i - 1], s);
        }
    }
    CheckModelInEverySize();
}

// On a piece's border the arcs bulge into the piece, and the line is an
// assistant curve in every size.
TEST_F(DividerTool, ArcsOnAPieceBorderLieInsideThePiece) {
    m_div.m_bArcs = 1;
    g_EqualParts = 2;
    g_LineKind = 2;
    CGPattern* piece = Piece({{10000, 10000}, {14000, 10000}, {14000, 13000}, {10000, 13000}});
    m_div.OnMouseMove(0, piece->PatternToScreen(12500, 10000));
    m_div.OnLButtonDown(MK_LBUTTON, piece->PatternToScreen(12500, 10000));
    m_div.OnLButtonUp(0, piece->PatternToScreen(12500, 10000));
    auto curves = Primitives<CGAssistantCurve>(piece);
    ASSERT_EQ(curves.size(), 1u);
    for (int s = 0; s < 3; ++s) EXPECT_TRUE(piece->IsInSize(s, curves[0]));
    EXPECT_EQ(curves[0]->GetLine()->GetLineWidth(), 2);
    const auto nodes = NodePoints(curves[0]->GetLine());
    ASSERT_EQ(nodes.size() % 3, 0u);
    ASSERT_GE(nodes.size(), 6u);
    for (std::size_t i = 1; i < nodes.size(); i += 3) {
        const CPoint apex = nodes[i]->GetPos(1);
        EXPECT_TRUE(piece->ContainsPoint(1, apex.x, apex.y)) << apex.x << "," << apex.y;
    }
    CheckModelInEverySize();
}

// On a piece the new point marks follow the sizes of the first pick's
// element; a stretch from empty space to a border, whose pick records no
// design element, puts them in every size, even one the border is not in.
TEST_F(DividerTool, PointMarksFollowTheFirstPicksElementOrGoIntoEverySize) {
    g_EqualParts = 2;
    CGPattern* piece = Piece({{10000, 10000}, {14000, 10000}, {14000, 13000}, {10000, 13000}});
    CGPPrimitive* border = piece->GetPrimitiveAt(0);
    piece->RemoveFromSize(0, border);
    auto click = [&](CPoint at) {
        const CPoint pt = piece->PatternToScreen(at.x, at.y);
        m_div.OnMouseMove(0, pt);
        m_div.OnLButtonDown(MK_LBUTTON, pt);
        m_div.OnLButtonUp(0, pt);
    };
    // From inside the piece to its right side: the second pick lies on the
    // border and names no design element.
    click({11000, 11500});
    ASSERT_EQ(m_div.m_nStep, 1);
    m_div.OnMouseMove(0, piece->PatternToScreen(14000, 11600));
    ASSERT_EQ(m_div.m_PickState.m_Pick.m_pHost, border);
    ASSERT_EQ(m_div.m_PickState.m_Pick.m_pElement, nullptr);
    click({14000, 11600});
    auto marks = Primitives<CGPointMark>(piece);
    ASSERT_EQ(marks.size(), 3u);  // the first point, the middle and the end
    for (CGPointMark* mark : marks)
        for (int s = 0; s < 3; ++s) EXPECT_TRUE(piece->IsInSize(s, mark)) << "size " << s;
    // From a corner of the border (the first pick's element) the marks
    // stand only where the border does.
    click({10000, 10000});
    ASSERT_EQ(m_div.m_nStep, 1);
    ASSERT_EQ(m_div.m_FirstPick.m_pHost, border);
    click({14000, 10000});
    marks = Primitives<CGPointMark>(piece);
    ASSERT_EQ(marks.size(), 4u);  // one division point; both ends are corners
    EXPECT_FALSE(piece->IsInSize(0, marks.back()));
    EXPECT_TRUE(piece->IsInSize(1, marks.back()));
    EXPECT_TRUE(piece->IsInSize(2, marks.back()));
}

// On a piece with arcs off, a point mark standing where a side divides is
// taken as the mark's point, never as a division point over it; a side
// without a mark there offers its division point.
TEST_F(DividerTool, APointMarkOnADivisionPointIsTakenAsTheMark) {
    g_EqualParts = 2;
    CGPattern* piece = Piece({{10000, 10000}, {14000, 10000}, {14000, 13000}, {10000, 13000}});
    CGPointMark* mark = AddPieceMark(piece, {12000, 10000});
    CGDPPoint* point = mark->GetPoint();
    const struct {
        CPoint at;
        int kind;
        CGPPrimitive* host;
    } cases[] = {{{12000, 10000}, PICK_POINT, mark}, {{14000, 11500}, PICK_DIVISION, nullptr}};
    for (const auto& c : cases) {
        m_div.OnMouseMove(0, piece->PatternToScreen(c.at.x, c.at.y));
        const CPickInfo& pick = m_div.m_PickState.m_Pick;
        EXPECT_EQ(pick.m_nKind, c.kind) << c.at.x << "," << c.at.y;
        EXPECT_EQ(pick.m_pPiece, piece);
        if (c.host) {
            EXPECT_EQ(pick.m_pHost, c.host);
            EXPECT_EQ(pick.m_pPoint, point);
        }
        EXPECT_LE(PointDistance(pick.m_pt, c.at), 1.0);
    }
}


// other side; at the line's end the mirrored point lies on its extension;
// distance 0 puts both at the reference point; 733's total of 30 mm makes
// 15 mm each way; Cancel makes nothing and pushes nothing.
TEST_F(DividerTool, MirroredDistancesOnALine) {
    CGDPPoint* end = Point({1000, 1000});
    CGDPPoint* mid = Point({3000, 1000});
    Line({end, mid, Point({6000, 1000})});
    m_div.OnShiftUp();
    ASSERT_EQ(m_div.m_nMode, 2);
    struct Case {
        const char* what;
        CPoint reference, second;
        std::function<void(CReverseDivisionDlg&)> script;
        Points expected;
    } cases[] = {
        {"from the middle", {3000, 1000}, {3500, 1000}, [](CReverseDivisionDlg& d) {
             EXPECT_EQ(d.m_nLength, 500);
             d.OnOK();
         }, {{3500, 1000}, {2500, 1000}}},
        {"from the line's end", {1000, 1000}, {2000, 1000}, [](CReverseDivisionDlg& d) { d.OnOK(); },
         {{2000, 1000}, {0, 1000}}},
        {"distance 0", {3000, 1000}, {3500, 1000}, [](CReverseDivisionDlg& d) {
             d.m_strOneWay = "0";
             d.OnChangeOneWay();
             d.OnOK();
         }, {{3000, 1000}, {3000, 1000}}},
        {"a total of 30 mm", {3000, 1000}, {3500, 1000}, [](CReverseDivisionDlg& d) {
             d.OnTwoWayMode();
             d.m_strTwoWay = "30";
             d.OnChangeTwoWay();
             d.OnOK();
         }, {{4500, 1000}, {1500, 1000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mark();
        const auto before = Bytes();
        m_runner.ExpectDialog<CReverseDivisionDlg>(IDD_REVERSE_DIVISION, c.script);
        Click(m_div, c.reference);
        ASSERT_EQ(m_div.m_nStep, 1);
        Click(m_div, c.second);
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(m_div.m_nStep, 0);
        EXPECT_EQ(MadePoints(), c.expected);
        ExpectUndoGives(before);
    }
    const auto before = Bytes();
    m_runner.ExpectDialog<CReverseDivisionDlg>(IDD_REVERSE_DIVISION, [](CReverseDivisionDlg& d) { d.OnCancel(); });
    Click(m_div, {3000, 1000});
    Click(m_div, {3500, 1000});
    EXPECT_EQ(m_div.m_nStep, 0);
    ExpectUntouched(before);
    // A distance beyond the model's range makes nothing; the reference point stays.
    m_runner.ExpectDialog<CReverseDivisionDlg>(IDD_REVERSE_DIVISION, [](CReverseDivisionDlg& d) {
        d.m_strOneWay = "3000000";
        d.OnChangeOneWay();
        d.OnOK();
    });
    Click(m_div, {3000, 1000});
    Click(m_div, {3500, 1000});
    EXPECT_EQ(m_div.m_nStep, 1);
    ExpectUntouched(before);
    m_div.Cancel();
    CheckModelInEverySize();
}

// The second click of the mirrored distances near an existing point on the
// line takes that point: the distance is measured to it, not to the cursor.
TEST_F(DividerTool, MirroredDistancesSnapToAPointOnTheLine) {
    Line({Point({1000, 1000}), Point({3000, 1000}), Point({6000, 1000})});
    CGDPPoint* onLine = Point({4200, 1000});
    m_div.OnShiftUp();
    ASSERT_EQ(m_div.m_nMode, 2);
    Mark();
    const auto before = Bytes();
    m_runner.ExpectDialog<CReverseDivisionDlg>(IDD_REVERSE_DIVISION, [](CReverseDivisionDlg& d) {
        EXPECT_EQ(d.m_nLength, 1200);
        d.OnOK();
    });
    Click(m_div, {3000, 1000});
    ASSERT_EQ(m_div.m_nStep, 1);
    Move(m_div, {4150, 1030});
    EXPECT_EQ(m_div.m_pSnapped, onLine);
    EXPECT_EQ(m_div.m_ptForward, CPoint(4200, 1000));
    Click(m_div, {4150, 1030});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(MadePoints(), (Points{{4200, 1000}, {1800, 1000}}));
    ExpectUndoGives(before);
    // Away from any point the cursor's place on the line counts.
    Click(m_div, {3000, 1000});
    Move(m_div, {5000, 1030});
    EXPECT_EQ(m_div.m_pSnapped, nullptr);
    EXPECT_EQ(m_div.m_ptForward, CPoint(5000, 1000));
    m_div.Cancel();
}

// On a piece the snap takes a node of the assistant curve the distance runs
// along, at its place in the reference point's size.
TEST_F(DividerTool, MirroredDistancesOnAPieceSnapToANodeOfTheLine) {
    CGPattern* piece = Piece({{10000, 10000}, {14000, 10000}, {14000, 13000}, {10000, 13000}});
    CGAssistantCurve* curve = PieceLine(piece, {{10000, 11000}, {12000, 11000}, {13000, 11000}, {14000, 11000}},
                                        [](CPoint p, int, int) { return p; });
    m_div.OnShiftUp();
    ASSERT_EQ(m_div.m_nMode, 2);
    m_runner.ExpectDialog<CReverseDivisionDlg>(IDD_REVERSE_DIVISION, [](CReverseDivisionDlg& d) {
        EXPECT_EQ(d.m_nLength, 1000);
        d.OnCancel();
    });
    auto at = [&](CPoint p) { return piece->PatternToScreen(p.x, p.y); };
    m_div.OnMouseMove(0, at({12000, 11000}));
    m_div.OnLButtonDown(MK_LBUTTON, at({12000, 11000}));
    m_div.OnLButtonUp(0, at({12000, 11000}));
    ASSERT_EQ(m_div.m_nStep, 1);
    m_div.OnMouseMove(0, at({12950, 11030}));
    EXPECT_EQ(m_div.m_pSnapped, NodePoints(curve->GetLine())[2]);
    EXPECT_EQ(m_div.m_ptForward, CPoint(13000, 11000));
    EXPECT_EQ(m_div.m_ptReverse, CPoint(11000, 11000));
    m_div.OnLButtonDown(MK_LBUTTON, at({12950, 11030}));
    m_div.OnLButtonUp(0, at({12950, 11030}));
    EXPECT_TRUE(m_runner.Problems().empty());
}

// Esc, the in-tool undo and a tool switch after the first point leave the
// style as it was with no undo entry; a zero-length stretch makes nothing.
TEST_F(DividerTool, UnfinishedStepsLeaveNothing) {
    const auto before = Bytes();
    struct Case {
        const char* what;
        std::function<void()> leave;
    } cases[] = {
        {"Esc", [&] { m_div.Cancel(); }},
        {"step undo", [&] { EXPECT_EQ(m_div.UndoStep(), 1); }},
        {"tool switch", [&] { m_div.Deactivate(); }},
        {"zero-length stretch", [&] { Click(m_div, {2000, 2000}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_div.Activate();
        Click(m_div, {2000, 2000});
        ASSERT_EQ(m_div.m_nStep, 1);
        EXPECT_EQ(m_div.CanUndoStep(), 1);
        c.leave();
        EXPECT_EQ(m_div.m_nStep, 0);
        ExpectUntouched(before);
    }
}

// While the position dialog asks where on the line the point goes, the end
// it measures from is marked as well as the point.
TEST_F(DividerTool, ThePositionDialogsReferenceEndIsMarked) {
    m_div.Activate();
    Line({Point({1000, 6000}), Point({5000, 6000})});
    bool marked = false, asked = false;
    m_runner.ExpectDialog<CPointPositionDlg>(IDD_POINT_POSITION, [&](CPointPositionDlg& d) {
        asked = true;
        const CPickInfo& pick = m_div.m_PickState.m_Pick;
        CRecordingDC drawn, mark;
        m_div.Draw(&drawn);
        CMarkProbe<CTDividerPoint> probe;
        probe.DrawPointMark(pick.m_pPiece, &mark, pick.m_ptRef.x, pick.m_ptRef.y, g_MarkColor1, g_PointDotSize,
                            g_PointMarkSize2);
        marked = pick.m_ptRef != pick.m_pt && DrawsWithin(drawn, mark);
        d.OnCancel();
    });
    Click(m_div, {2500, 6000}, MK_SHIFT);
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_TRUE(asked);
    EXPECT_TRUE(marked);
    m_div.Deactivate();
}

// Shift released after the first point, or while the position dialog of a
// first Shift-click is open, does not switch modes; the segment setting is
// zero while the divider is current and comes back when it is left.
TEST_F(DividerTool, ShiftReleaseAndTheSegmentSetting) {
    g_SelectSmallestSegment = 1;
    m_div.Activate();
    EXPECT_EQ(g_SelectSmallestSegment, 0);
    Click(m_div, {2000, 2000});
    EXPECT_EQ(m_div.OnShiftUp(), 0);
    EXPECT_EQ(m_div.m_nMode, 1);
    m_div.Cancel();
    Line({Point({1000, 6000}), Point({5000, 6000})});
    bool switched = false;
    m_runner.ExpectDialog<CPointPositionDlg>(IDD_POINT_POSITION, [&](CPointPositionDlg& d) {
        m_div.OnShiftUp();
        switched = m_div.m_nMode != 1;
        d.OnCancel();
    });
    Click(m_div, {2500, 6000}, MK_SHIFT);
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_FALSE(switched);
    EXPECT_EQ(m_div.m_nStep, 0);
    EXPECT_EQ(m_div.OnShiftUp(), 1);
    EXPECT_EQ(m_div.m_nMode, 2);
    EXPECT_EQ(m_div.OnShiftUp(), 1);
    m_div.Deactivate();
    EXPECT_EQ(g_SelectSmallestSegment, 1);
    {
        CTDividerPoint other;
        other.Activate();
        EXPECT_EQ(g_SelectSmallestSegment, 0);
    }
    EXPECT_EQ(g_SelectSmallestSegment, 1);
}

}  // namespace
