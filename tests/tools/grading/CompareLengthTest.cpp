// The compare-length tool on the tool harness (three sizes, base size S1,
// undo entries as the design file's bytes): lengths picked into two groups,
// measured in every size by the comparison, never changing the style, and
// the hand-over to the two-point distance tool and back.
#include "GradingFixture.h"
#include "DrawnCalls.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "model/elements/GLengthRecord.h"
#include "model/kinds/GNotchBase.h"
#include "tools/ToolCatalog.h"
#include "tools/grading/CompareLength.h"
#include "tools/grading/DistanceOfTwoPoints.h"
#include "tools/grading/GradingTools.h"
#include "tools/grading/LengthComparison.h"

#include <cmath>

namespace {

// A window that can be hidden and counts its refills.
struct CFakeCompareWindow : ICompareLengthWindow {
    bool IsVisible() const override { return m_bVisible; }
    void ShowWindow() override { m_bVisible = true; }
    void Refill() override { ++m_nRefills; }
    bool m_bVisible = true;
    int m_nRefills = 0;
};

class CompareLength : public GradingTest {
protected:
    void SetUp() override {
        GradingTest::SetUp();
        SetCompareLengthWindow(&m_window);
        m_tool.Activate();
    }
    void TearDown() override {
        m_tool.Deactivate();
        SetCompareLengthWindow(nullptr);
        GradingTest::TearDown();
    }
    CLengthComparison& Comparison() { return m_window.Comparison(); }
    // Values of every size: L, then the items.
    std::vector<CLengthSizeValues> Table() { return Comparison().ComputeTable(); }
    // A point a third of the way along a segment.
    static CPoint Along(CPoint a, CPoint b, double t) {
        return CPoint(static_cast<int>(std::lround(a.x + (b.x - a.x) * t)), static_cast<int>(std::lround(a.y + (b.y - a.y) * t)));
    }

    // The polylines drawn in a colour, in view pixels.
    std::vector<std::vector<CPoint>> Drawn(COLORREF colour) {
        CRecordingDC dc;
        m_tool.Draw(&dc);
        return PolylinesInColour(dc, colour);
    }
    // Whether one of the polylines runs through the piece points in order
    // (each within a pixel of one of its points).
    bool Through(const std::vector<std::vector<CPoint>>& drawn, const CGPattern* piece, const std::vector<CPoint>& at) {
        for (const std::vector<CPoint>& points : drawn) {
            auto from = points.begin();
            bool all = true;
            for (CPoint p : at) {
                const CPoint px = Px(PieceAt(piece, p));
                from = std::find_if(from, points.end(),
                                    [px](CPoint q) { return std::abs(q.x - px.x) <= 1 && std::abs(q.y - px.y) <= 1; });
                if (from == points.end()) {
                    all = false;
                    break;
                }
            }
            if (all) return true;
        }
        return false;
    }

    CFakeCompareWindow m_window;
    CTCompareLength m_tool;
};

// Two drafting lines, one in each group: the window shows both lengths and
// their difference in every size (the drafting area's base-size values), the
// tool is idle again, and the next pick starts a new comparison.
TEST_F(CompareLength, TwoDraftingLinesCompareInEverySize) {
    CGDPPoint* a = Point(CPoint(0, 0));
    CGDPPoint* b = Point(CPoint(6000, 0), 300);
    CGDPPoint* c = Point(CPoint(0, 3000));
    CGDPPoint* d = Point(CPoint(0, 7000), 200);
    Line({a, b});
    CGDPLine* second = Line({c, d});
    const std::vector<BYTE> before = Bytes();

    Click(m_tool, CPoint(3000, 0));
    EXPECT_EQ(m_tool.GetMode(), CTCompareLength::MODE_DRAFTING);
    RightClick(m_tool, CPoint(20000, 20000));
    EXPECT_EQ(m_tool.m_nStep, 1);
    Click(m_tool, CPoint(0, 5000));
    RightClick(m_tool, CPoint(20000, 20000));
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(m_tool.GetMode(), CTCompareLength::MODE_NONE);

    ASSERT_EQ(Comparison().Plus().Count(), 1);
    ASSERT_EQ(Comparison().Minus().Count(), 1);
    EXPECT_EQ(Comparison().Minus().m_Lines[0], second);
    const std::vector<CLengthSizeValues> table = Table();
    ASSERT_EQ(table.size(), 3u);
    for (const CLengthSizeValues& v : table) {
        SCOPED_TRACE(v.m_nSize);
        EXPECT_EQ(v.m_nPlus, 6000);
        EXPECT_EQ(v.m_nMinus, 4000);
        EXPECT_DOUBLE_EQ(v.m_dL, 2000);
        EXPECT_DOUBLE_EQ(v.m_dDL, 0);
        EXPECT_DOUBLE_EQ(v.m_dDDL, 0);
        EXPECT_EQ(v.m_Items, (std::vector<int>{6000, 4000}));
    }
    EXPECT_EQ(Bytes(), before) << "comparing changes nothing";

    // The next pick clears the window.
    Click(m_tool, CPoint(0, 5000));
    EXPECT_EQ(Comparison().Plus().Count(), 1);
    EXPECT_EQ(Comparison().Minus().Count(), 0);
    EXPECT_EQ(Comparison().Plus().m_Lines[0], second);
}

// A closed line is measured all round; three clicks (a node, the line,
// another node) keep only the part between the nodes; a line that does not
// pass the first end drops the whole comparison state.
TEST_F(CompareLength, PartsClosedLinesAndRefusedLines) {
    CGDPPoint* p[4] = {Point(CPoint(0, 0)), Point(CPoint(4000, 0)), Point(CPoint(4000, 2000)), Point(CPoint(0, 2000))};
    CGDPLine* ring = Line({p[0], p[1], p[2], p[3]});
    ring->SetClosed(1);
    CGDPPoint* q = Point(CPoint(0, 10000));
    CGDPPoint* r = Point(CPoint(3000, 10000));
    CGDPPoint* s = Point(CPoint(9000, 10000));
    CGDPLine* open = Line({q, r, s});

    Click(m_tool, CPoint(2000, 0));
    ASSERT_EQ(Comparison().Plus().Count(), 1);
    EXPECT_EQ(Comparison().Plus().m_Ends[0][0].m_pPoint, p[0]);
    EXPECT_EQ(Comparison().Plus().m_Ends[0][1].m_pPoint, p[0]);

    // r, the line, s: only the part from r to s.
    Click(m_tool, CPoint(3000, 10000));
    EXPECT_EQ(m_tool.GetPartStep(), 1);
    Click(m_tool, CPoint(6000, 10000));
    EXPECT_EQ(m_tool.GetPartStep(), 2);
    Click(m_tool, CPoint(9000, 10000));
    EXPECT_EQ(m_tool.GetPartStep(), 0);
    ASSERT_EQ(Comparison().Plus().Count(), 2);
    EXPECT_EQ(Comparison().Plus().m_Lines[1], open);
    EXPECT_EQ(Comparison().Plus().m_Ends[1][0].m_pPoint, r);
    EXPECT_EQ(Comparison().Plus().m_Ends[1][1].m_pPoint, s);
    EXPECT_EQ(Table()[0].m_Items, (std::vector<int>{12000, 6000}));

    // q, then the ring (which does not pass q): everything pending goes.
    Click(m_tool, CPoint(0, 10000));
    Click(m_tool, CPoint(4000, 1000));
    EXPECT_EQ(m_tool.GetMode(), CTCompareLength::MODE_NONE);
    EXPECT_EQ(m_tool.GetPartStep(), 0);
    EXPECT_EQ(Comparison().Plus().Count(), 2) << "what was recorded stays on view";
}

// An end where another line crosses the measured line twice is kept as that
// crossing's number, and the length follows the crossing in every size.
TEST_F(CompareLength, CrossingEndsKeepTheirNumber) {
    CGDPPoint* a = Point(CPoint(0, 0));
    CGDPPoint* b = Point(CPoint(10000, 0));
    CGDPLine* measured = Line({a, b});
    // A zigzag crossing the measured line at x = 2000, 4000 and 6000.
    CGDPLine* zigzag = Line({Point(CPoint(1000, -1000)), Point(CPoint(3000, 1000)), Point(CPoint(5000, -1000), 0),
                             Point(CPoint(7000, 1000))});
    ASSERT_NE(zigzag, nullptr);

    Click(m_tool, CPoint(0, 0));              // first end: the node a
    Click(m_tool, CPoint(1000, 0));           // the line
    Click(m_tool, CPoint(4000, 0));           // the second crossing
    ASSERT_EQ(Comparison().Plus().Count(), 1);
    EXPECT_EQ(Comparison().Plus().m_Lines[0], measured);
    const CLengthEndRef& end = Comparison().Plus().m_Ends[0][1];
    EXPECT_EQ(end.m_nType, CLengthEndRef::END_CROSSING);
    EXPECT_EQ(end.m_pCrossLine, zigzag);
    EXPECT_EQ(end.m_nIndex, 2);
    EXPECT_NEAR(Table()[1].m_Items[0], 4000, 2);
}

// A drag on a piece border from one control point to another keeps the
// section between them; a press and release on one control point starts a
// part there; graded sizes measure their own sections and the differences
// follow the base size.
TEST_F(CompareLength, BorderSectionsAreMeasuredPerSize) {
    // Corners 1 and 2 grow by 300 per size in x.
    CGPattern* piece = Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}}, CPoint(0, 0), 0.0, 300);
    CGPCurve* border = BorderOf(piece);
    const std::vector<BYTE> before = Bytes();

    Press(m_tool, PieceAt(piece, CPoint(0, 0)));
    EXPECT_TRUE(m_tool.IsDragging());
    Move(m_tool, PieceAt(piece, CPoint(2000, 1000)), MK_LBUTTON);
    // Over nothing the drag goes on.
    Release(m_tool, PieceAt(piece, CPoint(2000, 1000)));
    EXPECT_TRUE(m_tool.IsDragging());
    Release(m_tool, PieceAt(piece, CPoint(4000, 0)));
    EXPECT_FALSE(m_tool.IsDragging());
    EXPECT_EQ(m_tool.GetMode(), CTCompareLength::MODE_PIECES);
    ASSERT_EQ(Comparison().Plus().Count(), 1);
    EXPECT_EQ(Comparison().Plus().m_Pieces[0], border);
    EXPECT_EQ(Comparison().Plus().m_Ends[0][0].m_pCtrlPoint, border->GetCtrlPointByIndex(0));
    EXPECT_EQ(Comparison().Plus().m_Ends[0][1].m_pCtrlPoint, border->GetCtrlPointByIndex(1));
    const std::vector<CLengthSizeValues> table = Table();
    ASSERT_EQ(table.size(), 3u);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(table[s].m_Items[0], 4000 + 300 * (s - 1)) << "size " << s;
    EXPECT_DOUBLE_EQ(table[0].m_dDL, -300);
    EXPECT_DOUBLE_EQ(table[2].m_dDL, 300);
    EXPECT_DOUBLE_EQ(table[0].m_dDDL, -300);
    EXPECT_DOUBLE_EQ(table[1].m_dDL, 0);

    // The section runs along x on an unturned piece: no vertical extent, and
    // its horizontal extent is its length.
    Comparison().SetMeasure(MEASURE_Y);
    EXPECT_EQ(Table()[1].m_Items[0], 0);
    Comparison().SetMeasure(MEASURE_X);
    EXPECT_EQ(Table()[2].m_Items[0], 4300);
    Comparison().SetMeasure(MEASURE_LENGTH);

    // A click on one control point starts a part at it.
    Click(m_tool, PieceAt(piece, CPoint(4000, 2000)));
    EXPECT_EQ(m_tool.GetPartStep(), 1);
    EXPECT_EQ(Bytes(), before);
}

// On a piece laid out turned 90° the extents are those on the plan: a border
// section along the piece's x has no horizontal extent and its length as its
// vertical one, and a line along the piece's y the other way round, in every
// size; the lengths do not turn.
TEST_F(CompareLength, ExtentsOfATurnedPieceAreTakenAsItLies) {
    CGPattern* piece = Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}}, CPoint(20000, 0), 3.14159265358979 / 2, 300);
    CGAssistantCurve* line = AddPieceLine(piece, {{{1000, 500}}, {{1000, 1500}, {0, 100}}});
    // The section runs across the screen from top to bottom.
    const CPoint from = piece->PatternToScreen(0, 0), to = piece->PatternToScreen(4000, 0);
    ASSERT_NEAR(from.x, to.x, 1);
    ASSERT_NEAR(std::abs(to.y - from.y), 400, 1);

    Press(m_tool, PieceAt(piece, CPoint(0, 0)));
    Move(m_tool, PieceAt(piece, CPoint(4000, 0)), MK_LBUTTON);
    Release(m_tool, PieceAt(piece, CPoint(4000, 0)));
    Click(m_tool, PieceAt(piece, CPoint(1000, 500)));
    Click(m_tool, PieceAt(piece, CPoint(1000, 1000)));
    Click(m_tool, PieceAt(piece, CPoint(1000, 1500)));
    ASSERT_EQ(Comparison().Plus().Count(), 2);
    EXPECT_EQ(Comparison().Plus().m_Pieces[0], BorderOf(piece));
    EXPECT_EQ(Comparison().Plus().m_Pieces[1], line);

    const struct {
        int measure;
        const char* name;
        int border[3], line[3];
    } cases[] = {
        {MEASURE_LENGTH, "lengths", {3700, 4000, 4300}, {900, 1000, 1100}},
        {MEASURE_X, "horizontal", {0, 0, 0}, {900, 1000, 1100}},
        {MEASURE_Y, "vertical", {3700, 4000, 4300}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Comparison().SetMeasure(c.measure);
        const std::vector<CLengthSizeValues> table = Table();
        ASSERT_EQ(table.size(), 3u);
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(s);
            const std::size_t i = static_cast<std::size_t>(s);
            ASSERT_EQ(table[i].m_Items.size(), 2u);
            EXPECT_NEAR(table[i].m_Items[0], c.border[s], 1);
            EXPECT_NEAR(table[i].m_Items[1], c.line[s], 1);
        }
    }
}

// A drag between two curves of a piece: from an assistant line's node to
// the border corner where its other node stands takes the line; from a
// border corner where an assistant line starts to that line's other node
// takes the line; between nodes of two assistant lines that a third joins
// takes the third.
TEST_F(CompareLength, DragsBetweenCurvesTakeTheCurveTheyShare) {
    const struct {
        const char* what;
        // Assistant lines through the numbered points; each number stands for
        // one design point of the piece at its place.
        std::vector<CPoint> points;
        std::vector<std::vector<int>> lines;
        CPoint from, to;
        int measured;  // the curve recorded: -1 the border, else the line's index
        int length;    // in the base size
    } cases[] = {
        {"a line's node to the border corner where its other node stands", {{4000, 0}, {3000, 1000}}, {{0, 1}},
         {3000, 1000}, {4000, 0}, 0, 1414},
        {"border corner to the far node of a line starting there", {{0, 0}, {2000, 1000}, {3000, 1000}}, {{0, 1, 2}},
         {0, 0}, {3000, 1000}, 0, 3236},
        {"nodes of two lines that a third joins", {{500, 500}, {1000, 1500}, {3500, 500}, {3000, 1500}, {2000, 1800}},
         {{1, 4, 3}, {0, 1}, {2, 3}}, {1000, 1500}, {3000, 1500}, 0, 2088},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        CGPattern* piece = Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}});
        std::vector<CGDPPoint*> points;
        for (CPoint p : c.points) points.push_back(AddPiecePoint(piece, p));
        std::vector<CGAssistantCurve*> lines;
        for (const std::vector<int>& through : c.lines) {
            std::vector<CGDPPoint*> on;
            for (int i : through) on.push_back(points[static_cast<std::size_t>(i)]);
            lines.push_back(AddPieceLineThrough(piece, on));
        }
        Press(m_tool, PieceAt(piece, c.from));
        ASSERT_TRUE(m_tool.IsDragging());
        Move(m_tool, PieceAt(piece, c.to), MK_LBUTTON);
        Release(m_tool, PieceAt(piece, c.to));
        EXPECT_FALSE(m_tool.IsDragging());
        if (Comparison().Plus().Count() != 1) {
            ADD_FAILURE() << "recorded " << Comparison().Plus().Count();
            continue;
        }
        const CGPPrimitive* want = c.measured < 0 ? static_cast<CGPPrimitive*>(BorderOf(piece))
                                                  : lines[static_cast<std::size_t>(c.measured)];
        EXPECT_EQ(Comparison().Plus().m_Pieces[0], want);
        EXPECT_NEAR(Table()[1].m_Items[0], c.length, 2);
    }
}

// A notch on the border can end a part: a press and release on a corner
// starts it, the border is the line, the notch the second end; the end names
// the notch and its record, and the part is measured to the notch in every
// size but cannot be recorded.
TEST_F(CompareLength, ANotchEndsAPartOnItsBorder) {
    CGPattern* piece = Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}}, CPoint(0, 0), 0.0, 300);
    CGNotch* notch = AddNotch(piece, Corner(piece, 1), 1000);

    Click(m_tool, PieceAt(piece, CPoint(4000, 0)));
    ASSERT_EQ(m_tool.GetPartStep(), 1);
    Click(m_tool, PieceAt(piece, CPoint(4000, 500)));
    ASSERT_EQ(m_tool.GetPartStep(), 2);
    Click(m_tool, PieceAt(piece, CPoint(4000, 1000)));
    ASSERT_EQ(Comparison().Plus().Count(), 1);
    const CLengthEndRef& end = Comparison().Plus().m_Ends[0][1];
    EXPECT_EQ(end.m_nType, CLengthEndRef::END_ELEMENT);
    EXPECT_EQ(end.m_pElement, notch);
    EXPECT_EQ(end.m_nIndex, 0);
    const std::vector<CLengthSizeValues> table = Table();
    for (int s = 0; s < 3; ++s) EXPECT_NEAR(table[static_cast<std::size_t>(s)].m_Items[0], 1000, 2) << "size " << s;
    EXPECT_EQ(Comparison().IsRecordable(), 0);
    EXPECT_FALSE(Comparison().RecordToStyle());
}

// On a border, an end where an assistant curve meets it and no control point
// lies binds as that crossing, whether the click takes the curve's node or
// the crossing, at the start and at the end of the part alike.
TEST_F(CompareLength, AnAssistantCurveMeetingTheBorderEndsAPart) {
    CGPattern* piece = Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}}, CPoint(0, 0), 0.0, 300);
    CGAssistantCurve* curve = AddPieceLine(piece, {{{1500, 0}}, {{1500, 1000}}});
    for (int s = 0; s < 3; ++s) curve->Rebuild(s);
    const std::vector<BYTE> before = Bytes();
    // Parts run forwards along the border; the far corner grows 3 mm a size.
    struct {
        CPoint start, on, end;
        int crossingEnd;
        int lengths[3];
    } cases[] = {
        {{0, 0}, {700, 0}, {1500, 0}, 1, {1500, 1500, 1500}},
        {{1500, 0}, {2500, 0}, {4000, 0}, 0, {2200, 2500, 2800}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crossingEnd);
        m_window.ResetTable();
        m_tool.Reset();
        Click(m_tool, PieceAt(piece, c.start));
        ASSERT_EQ(m_tool.GetPartStep(), 1);
        Click(m_tool, PieceAt(piece, c.on));
        ASSERT_EQ(m_tool.GetPartStep(), 2);
        Click(m_tool, PieceAt(piece, c.end));
        ASSERT_EQ(Comparison().Plus().Count(), 1);
        const CLengthEndRef& end = Comparison().Plus().m_Ends[0][static_cast<std::size_t>(c.crossingEnd)];
        EXPECT_EQ(end.m_nType, CLengthEndRef::END_CROSSING);
        EXPECT_EQ(end.m_pCrossLine, curve->GetLine());
        EXPECT_EQ(end.m_nIndex, 1);
        const std::vector<CLengthSizeValues> table = Table();
        for (int s = 0; s < 3; ++s) EXPECT_NEAR(table[static_cast<std::size_t>(s)].m_Items[0], c.lengths[s], 2) << s;
    }
    EXPECT_EQ(Bytes(), before);
}

// A part of an assistant line that ends on a control point of the border
// (not a node of the line) ends at their crossing: the end names the border
// and the crossing's number, and each size measures to its own crossing.
TEST_F(CompareLength, APartOfALineEndingOnABorderControlPointEndsAtTheCrossing) {
    // The right edge, with a control point at its middle, goes 3 mm further
    // out a size.
    CGPattern* piece = Piece({{0, 0}, {4000, 0}, {4000, 1000}, {4000, 2000}, {0, 2000}}, CPoint(0, 0), 0.0, 300);
    CGAssistantCurve* curve = AddPieceLine(piece, {{{1000, 1000}}, {{6000, 1000}}});
    const std::vector<BYTE> before = Bytes();
    Click(m_tool, PieceAt(piece, {1000, 1000}));
    ASSERT_EQ(m_tool.GetPartStep(), 1);
    Click(m_tool, PieceAt(piece, {2000, 1000}));
    ASSERT_EQ(m_tool.GetPartStep(), 2);
    Click(m_tool, PieceAt(piece, {4000, 1000}));
    ASSERT_EQ(Comparison().Plus().Count(), 1);
    EXPECT_EQ(Comparison().Plus().m_Pieces[0], curve);
    const CLengthEndRef& end = Comparison().Plus().m_Ends[0][1];
    EXPECT_EQ(end.m_nType, CLengthEndRef::END_CROSSING);
    EXPECT_EQ(end.m_pElement, BorderOf(piece));
    EXPECT_EQ(end.m_nIndex, 1);
    const std::vector<CLengthSizeValues> table = Table();
    for (int s = 0; s < 3; ++s) EXPECT_NEAR(table[static_cast<std::size_t>(s)].m_Items[0], 3000 + 300 * (s - 1), 2) << s;
    EXPECT_EQ(Bytes(), before);
}

// A border part ended on the end of another line that stands on the border
// within a tenth of a millimetre of one of its control points ends at that
// control point, not at the line's end: the end follows the point in every
// size, whatever the line does.
TEST_F(CompareLength, ABorderPartEndedBesideAControlPointEndsAtThePoint) {
    // The right edge, with a control point at its middle, goes 3 mm further
    // out a size; a line of the piece ends on the edge 0.05 mm above it.
    CGPattern* piece = Piece({{0, 0}, {4000, 0}, {4000, 1000}, {4000, 2000}, {0, 2000}}, CPoint(0, 0), 0.0, 300);
    CGPCurve* border = BorderOf(piece);
    CGAssistantCurve* curve = AddPieceLine(piece, {{{2500, 1500}}, {{4000, 1005}}});
    for (int s = 0; s < 3; ++s) curve->Rebuild(s);
    const std::vector<BYTE> before = Bytes();
    Click(m_tool, PieceAt(piece, {4000, 1005}));
    ASSERT_EQ(m_tool.GetPartStep(), 1);
    Click(m_tool, PieceAt(piece, {4000, 1500}));
    ASSERT_EQ(m_tool.GetPartStep(), 2);
    Click(m_tool, PieceAt(piece, {4000, 2000}));
    ASSERT_EQ(Comparison().Plus().Count(), 1);
    EXPECT_EQ(Comparison().Plus().m_Pieces[0], border);
    const CLengthEndRef& end = Comparison().Plus().m_Ends[0][0];
    EXPECT_EQ(end.m_nType, CLengthEndRef::END_NODE);
    EXPECT_EQ(end.m_pCtrlPoint, border->GetCtrlPointByIndex(2));
    const std::vector<CLengthSizeValues> table = Table();
    for (int s = 0; s < 3; ++s) EXPECT_NEAR(table[static_cast<std::size_t>(s)].m_Items[0], 1000, 2) << s;
    EXPECT_EQ(Bytes(), before);
}

// Only a line of the base size lights up under the cursor: the same border
// shown in a graded size is not what a click would measure.
TEST_F(CompareLength, OnlyABaseSizeLineUnderTheCursorIsHighlighted) {
    // The right edge goes 3 mm further out a size.
    CGPattern* piece = Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}}, CPoint(0, 0), 0.0, 300);
    const struct {
        const char* what;
        int x;
        bool lit;
    } cases[] = {{"the base size", 4000, true}, {"the size above", 4300, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Move(m_tool, PieceAt(piece, {c.x, 1000}));
        ASSERT_TRUE(IsOnLinePick(m_tool.m_PickState.m_Pick.m_nKind));
        EXPECT_EQ(Through(Drawn(g_MarkColor1), piece, {{c.x, 0}, {c.x, 2000}}), c.lit);
    }
}

// A rubber band over drafting lines makes a drafting comparison of every line
// it catches; over a piece it takes the border's sections of the base size
// only (the piece shows three sizes) and its assistant lines.
TEST_F(CompareLength, RubberBandTakesWholeLines) {
    CGDPLine* a = Line({Point(CPoint(0, 0)), Point(CPoint(3000, 0))});
    CGDPLine* b = Line({Point(CPoint(0, 1000)), Point(CPoint(2000, 1000))});
    Line({Point(CPoint(0, 9000)), Point(CPoint(2000, 9000))});
    Press(m_tool, CPoint(-500, -500));
    Move(m_tool, CPoint(4000, 1500), MK_LBUTTON);
    Release(m_tool, CPoint(4000, 1500));
    EXPECT_EQ(m_tool.GetMode(), CTCompareLength::MODE_DRAFTING);
    EXPECT_EQ(Comparison().Plus().m_Lines, (std::vector<CGDPLine*>{a, b}));

    m_window.ResetTable();
    m_tool.Reset();
    CGPattern* piece = Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}}, CPoint(30000, 0), 0.0, 300);
    const CPoint from = PieceAt(piece, CPoint(-1000, -1000)), to = PieceAt(piece, CPoint(6000, 3000));
    Press(m_tool, from);
    Move(m_tool, to, MK_LBUTTON);
    Release(m_tool, to);
    EXPECT_EQ(m_tool.GetMode(), CTCompareLength::MODE_PIECES);
    ASSERT_GT(Comparison().Plus().Count(), 0);
    int total = 0;
    for (int i = 0; i < Comparison().Plus().Count(); ++i) total += Table()[1].m_Items[static_cast<std::size_t>(i)];
    EXPECT_NEAR(total, 12000, 4) << "each side of the base size once";
}

// Esc and the step undo empty the window and the tool; a tool switch leaves
// the window as it is; none changes the style.
TEST_F(CompareLength, EscapeStepUndoAndSwitch) {
    Line({Point(CPoint(0, 0)), Point(CPoint(5000, 0))});
    const std::vector<BYTE> before = Bytes();
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Esc" : "step undo");
        Click(m_tool, CPoint(2000, 0));
        ASSERT_EQ(Comparison().Plus().Count(), 1);
        EXPECT_TRUE(m_tool.CanUndoStep());
        if (escape) m_tool.Cancel();
        else m_tool.UndoStep();
        EXPECT_TRUE(Comparison().IsEmpty());
        EXPECT_EQ(m_tool.GetMode(), CTCompareLength::MODE_NONE);
    }
    Click(m_tool, CPoint(2000, 0));
    m_tool.Deactivate();
    EXPECT_EQ(Comparison().Plus().Count(), 1) << "another tool leaves the window alone";
    m_tool.Activate();
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(m_bytes.m_nPushes, 0);
}

// A closed window is shown and emptied by the next click; while it is
// hidden, a move drops what the tool held.
TEST_F(CompareLength, HiddenWindowStartsAfresh) {
    Line({Point(CPoint(0, 0)), Point(CPoint(5000, 0))});
    Click(m_tool, CPoint(0, 0));
    EXPECT_EQ(m_tool.GetPartStep(), 1);
    m_window.m_bVisible = false;
    Move(m_tool, CPoint(3000, 3000));
    EXPECT_EQ(m_tool.GetPartStep(), 0);
    Click(m_tool, CPoint(2000, 0));
    EXPECT_TRUE(m_window.m_bVisible);
    EXPECT_EQ(Comparison().Plus().Count(), 1);
}

// The window measures only live elements: a measured line deleted (and a new
// one possibly made where it was) empties the comparison at the next update;
// undo replacing the style does the same.
TEST_F(CompareLength, DeletedLinesEmptyTheComparison) {
    CGDPPoint* a = Point(CPoint(0, 0));
    CGDPPoint* b = Point(CPoint(5000, 0));
    CGDPLine* line = Line({a, b});
    Click(m_tool, CPoint(2000, 0));
    ASSERT_TRUE(Comparison().ItemsStillValid(m_style));
    m_style->RemoveCtrlPointAt(m_style->FindCtrlPoint(line));
    delete line;
    EXPECT_FALSE(Comparison().ItemsStillValid(m_style));
    m_window.Update(m_style);
    EXPECT_TRUE(Comparison().IsEmpty());

    Line({a, b});
    Click(m_tool, CPoint(2000, 0));
    m_window.Update(nullptr);
    EXPECT_TRUE(Comparison().IsEmpty()) << "a style that is not the bound one";
}

// Record keeps the comparison as a length record behind one undo entry,
// named by the first free marker; only once per comparison; a crossing end
// cannot be recorded.
TEST_F(CompareLength, RecordKeepsTheComparison) {
    CGDPPoint* a = Point(CPoint(0, 0));
    CGDPPoint* b = Point(CPoint(5000, 0));
    CGDPPoint* c = Point(CPoint(0, 4000));
    CGDPPoint* d = Point(CPoint(3000, 4000));
    CGDPLine* first = Line({a, b});
    Line({c, d});
    const std::vector<BYTE> before = Bytes();
    Click(m_tool, CPoint(2000, 0));
    RightClick(m_tool, CPoint(20000, 20000));
    Click(m_tool, CPoint(1000, 4000));
    ASSERT_TRUE(Comparison().RecordToStyle());
    EXPECT_FALSE(Comparison().RecordToStyle()) << "recorded once";
    ASSERT_EQ(m_style->GetLengthRecordCount(), 1);
    CGLengthRecord* record = m_style->GetLengthRecordAt(0);
    EXPECT_EQ(record->GetName(), "★");
    CGLengthItemList items;
    record->GetItems(&items);
    ASSERT_EQ(items.GetCount(), 2);
    EXPECT_EQ(items.GetHead()->GetSign(), 1);
    EXPECT_EQ(items.GetHead()->GetLine(), first);
    EXPECT_EQ(items.GetTail()->GetSign(), 0);
    EXPECT_EQ(record->GetTotal(1), 2000);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);

    // A new comparison is "☆".
    m_window.ResetTable();
    m_tool.Reset();
    Click(m_tool, CPoint(2000, 0));
    ASSERT_TRUE(Comparison().RecordToStyle());
    EXPECT_EQ(m_style->GetLengthRecordAt(1)->GetName(), "☆");
}

// The nodes of a line: their points and types.
std::vector<CGDPPoint*> LinePoints(const CGDPLine* line) {
    std::vector<CGDPPoint*> out;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) out.push_back(line->GetNextNode(pos)->m_pPoint);
    return out;
}
std::vector<int> LineTypes(const CGDPLine* line) {
    std::vector<int> out;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) out.push_back(line->GetNextNode(pos)->m_nType);
    return out;
}

// A straight line measured between two crossing lines (which move 1 mm a
// size): both crossings become hidden points inserted into the line's single
// segment in order and into each crossing line, placed at every size's
// crossing; one undo entry takes them back with the record.
TEST_F(CompareLength, RecordingMakesPointsOfCrossings) {
    int editorCalls = 0;
    SetLengthRecordEditor([&](CGStyle*) { ++editorCalls; });
    CGDPPoint* a = Point(CPoint(0, 0));
    CGDPPoint* b = Point(CPoint(10000, 0));
    CGDPLine* measured = Line({a, b});
    CGDPLine* near = Line({Point(CPoint(3000, -2000), 100), Point(CPoint(3000, 2000), 100)});
    CGDPLine* far = Line({Point(CPoint(7000, -2000), 100), Point(CPoint(7000, 2000), 100)});
    // Queued far crossing first: the insertion still keeps the order along the line.
    CLengthEnds ends;
    ends[0] = CLengthEndRef{nullptr, nullptr, far, nullptr, CLengthEndRef::END_CROSSING, 1};
    ends[1] = CLengthEndRef{nullptr, nullptr, near, nullptr, CLengthEndRef::END_CROSSING, 1};
    Comparison().Clear(m_style);
    Comparison().AddLine(0, measured, ends);
    const std::vector<BYTE> before = Bytes();

    ASSERT_TRUE(Comparison().RecordToStyle());
    EXPECT_EQ(editorCalls, 0) << "one added item names itself";
    const std::vector<CGDPPoint*> nodes = LinePoints(measured);
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[0], a);
    EXPECT_EQ(nodes[3], b);
    CGDPPoint* p3 = nodes[1];
    CGDPPoint* p7 = nodes[2];
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(p3->GetPos(s), CPoint(3000 + 100 * (s - 1), 0));
        EXPECT_EQ(p7->GetPos(s), CPoint(7000 + 100 * (s - 1), 0));
    }
    EXPECT_EQ(p3->IsVisible(), 0);
    EXPECT_EQ(LinePoints(near)[1], p3);
    EXPECT_EQ(LinePoints(far)[1], p7);
    EXPECT_EQ(LineTypes(measured), (std::vector<int>{NODE_CORNER, NODE_CURVE, NODE_CURVE, NODE_CORNER}));
    CGLengthItemList items;
    m_style->GetLengthRecordAt(0)->GetItems(&items);
    ASSERT_EQ(items.GetCount(), 1);
    EXPECT_EQ(items.GetHead()->GetStart(), p7);
    EXPECT_EQ(items.GetHead()->GetEnd(), p3);
    EXPECT_EQ(m_style->GetLengthRecordAt(0)->GetTotal(1), 4000);
    // The window now measures between the points; a second press does nothing.
    EXPECT_EQ(Comparison().Plus().m_Ends[0][0].m_pPoint, p7);
    EXPECT_FALSE(Comparison().RecordToStyle());
    EXPECT_EQ(m_style->GetLengthRecordCount(), 1);

    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    ASSERT_TRUE(m_bytes.RollBack());
    EXPECT_EQ(Bytes(), before);
    SetLengthRecordEditor(nullptr);
}

// Two parts of one line meeting at a crossing: the crossing becomes one
// point, one node of each line, and both items of the record end on it.
TEST_F(CompareLength, PartsMeetingAtACrossingShareOnePoint) {
    SetLengthRecordEditor([](CGStyle*) {});
    CGDPPoint* a = Point(CPoint(0, 0));
    CGDPPoint* b = Point(CPoint(10000, 0));
    CGDPLine* measured = Line({a, b});
    CGDPLine* near = Line({Point(CPoint(2000, -2000), 100), Point(CPoint(2000, 2000), 100)});
    CGDPLine* mid = Line({Point(CPoint(5000, -2000), 100), Point(CPoint(5000, 2000), 100)});
    CGDPLine* far = Line({Point(CPoint(8000, -2000), 100), Point(CPoint(8000, 2000), 100)});
    const auto crossing = [](CGDPLine* line) {
        return CLengthEndRef{nullptr, nullptr, line, nullptr, CLengthEndRef::END_CROSSING, 1};
    };
    Comparison().Clear(m_style);
    Comparison().AddLine(0, measured, CLengthEnds{crossing(near), crossing(mid)});
    Comparison().AddLine(0, measured, CLengthEnds{crossing(mid), crossing(far)});

    ASSERT_TRUE(Comparison().RecordToStyle());
    const std::vector<CGDPPoint*> nodes = LinePoints(measured);
    ASSERT_EQ(nodes.size(), 5u) << "one node at each crossing";
    ASSERT_EQ(LinePoints(mid).size(), 3u);
    EXPECT_EQ(LinePoints(mid)[1], nodes[2]);
    EXPECT_EQ(nodes[2]->GetPos(0), CPoint(4900, 0));
    CGLengthItemList items;
    m_style->GetLengthRecordAt(0)->GetItems(&items);
    ASSERT_EQ(items.GetCount(), 2);
    EXPECT_EQ(items.GetHead()->GetEnd(), nodes[2]);
    EXPECT_EQ(items.GetTail()->GetStart(), nodes[2]);
    EXPECT_EQ(m_style->GetLengthRecordAt(0)->GetTotal(1), 6000);
    SetLengthRecordEditor(nullptr);
}

// On a piece, a border section ending where a line of the piece crosses it:
// the crossing becomes a hidden piece point, a control point of the border
// and a node of the line; the record names the border and both points.
TEST_F(CompareLength, RecordingAPieceCrossingInsertsAControlPoint) {
    CGPattern* piece = Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}}, CPoint(0, 0), 0.0, 100);
    auto* border = static_cast<CGPCurve*>(piece->GetPrimitiveAt(0));
    CGAssistantCurve* curve = AddPieceLine(piece, {{{1500, -1000}}, {{1500, 1000}}});
    for (int s = 0; s < 3; ++s) curve->Rebuild(s);
    CGDPLine* crossing = curve->GetLine();
    CGPCtrlPoint* corner = border->GetCtrlPointByIndex(0);
    CLengthEnds ends;
    ends[0] = CLengthEndRef{nullptr, corner};
    ends[1] = CLengthEndRef{nullptr, nullptr, crossing, nullptr, CLengthEndRef::END_CROSSING, 1};
    Comparison().Clear(m_style);
    Comparison().AddPiece(0, border, ends);
    const int points = piece->GetCtrlPointCount();

    ASSERT_TRUE(Comparison().RecordToStyle());
    ASSERT_EQ(border->GetCtrlPointCount(), 5);
    CGPCtrlPoint* made = border->GetCtrlPointByIndex(1);
    EXPECT_EQ(made->m_nType, CPT_CURVE);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(made->m_pPoint->GetPos(s), CPoint(1500, 0)) << s;
    EXPECT_EQ(made->m_pPoint->GetOwnerPattern(), piece);
    EXPECT_EQ(made->m_pPoint->IsVisible(), 0);
    EXPECT_EQ(piece->GetCtrlPointCount(), points + 1);
    EXPECT_EQ(LinePoints(crossing), (std::vector<CGDPPoint*>{LinePoints(crossing)[0], made->m_pPoint,
                                                            LinePoints(crossing)[2]}));
    CGLengthItemList items;
    m_style->GetLengthRecordAt(0)->GetItems(&items);
    ASSERT_EQ(items.GetCount(), 1);
    EXPECT_EQ(items.GetHead()->GetCurve(), border);
    EXPECT_EQ(items.GetHead()->GetStart(), corner->m_pPoint);
    EXPECT_EQ(items.GetHead()->GetEnd(), made->m_pPoint);
    // The window keeps measuring the crossing in every size.
    EXPECT_EQ(Comparison().Plus().m_Ends[0][1].m_nType, CLengthEndRef::END_CROSSING);
    EXPECT_NEAR(Table()[2].m_Items[0], 1500, 2);
}

// An arc keeps its bow: a crossing on a segment that starts at an arc node
// adds an arc node half-way on to the segment's end; one on a segment that
// ends at an arc node adds one half-way back to the segment's start.
TEST_F(CompareLength, ACrossingOnAnArcAddsAnArcNode) {
    CGDPLine* arc = Line({Point(CPoint(0, 0)), Point(CPoint(5000, 2500)), Point(CPoint(10000, 0))});
    {
        CGDCtrlPointList nodes;
        for (POSITION pos = arc->GetFirstNodePosition(); pos;) nodes.AddTail(arc->GetNextNode(pos));
        nodes.GetAt(nodes.FindIndex(1))->m_nType = NODE_ARC;
        arc->MarkChanged(-1);
    }
    CPointList before;
    arc->BuildSizePolyline(1, &before);
    CGDPLine* cross1 = Line({Point(CPoint(2000, -3000)), Point(CPoint(2000, 4000))});
    CGDPLine* cross2 = Line({Point(CPoint(8000, -3000)), Point(CPoint(8000, 4000))});
    CLengthEnds ends;
    ends[0] = CLengthEndRef{nullptr, nullptr, cross1, nullptr, CLengthEndRef::END_CROSSING, 1};
    ends[1] = CLengthEndRef{nullptr, nullptr, cross2, nullptr, CLengthEndRef::END_CROSSING, 1};
    Comparison().Clear(m_style);
    Comparison().AddLine(0, arc, ends);
    ASSERT_TRUE(Comparison().RecordToStyle());
    EXPECT_EQ(LineTypes(arc),
              (std::vector<int>{NODE_CORNER, NODE_ARC, NODE_CORNER, NODE_ARC, NODE_CORNER, NODE_ARC, NODE_CORNER}));
    const std::vector<CGDPPoint*> nodes = LinePoints(arc);
    // The added arc nodes lie on the old arc, between their neighbours.
    for (std::size_t k : {1u, 5u}) {
        const CPoint p = nodes[k]->GetPos(1);
        CPoint on;
        double d = 0;
        NearestPointOnPolyline(before, p, on, d);
        EXPECT_LE(d, 2.0) << k;
        EXPECT_GT(p.x, nodes[k - 1]->GetPos(1).x);
        EXPECT_LT(p.x, nodes[k + 1]->GetPos(1).x);
    }
    EXPECT_EQ(nodes[2]->GetPos(1).x, 2000);
    EXPECT_EQ(nodes[4]->GetPos(1).x, 8000);
}

// The record editor opens when there is more to name than one added item,
// and when all eleven names are taken (the record then has none).
TEST_F(CompareLength, TheRecordEditorOpensWhenThereIsMoreToName) {
    int editorCalls = 0;
    SetLengthRecordEditor([&](CGStyle*) { ++editorCalls; });
    CGDPPoint* a = Point(CPoint(0, 0));
    CGDPPoint* b = Point(CPoint(5000, 0));
    CGDPLine* line = Line({a, b});
    const CLengthEnds ends = {CLengthEndRef{a}, CLengthEndRef{b}};
    struct {
        const char* what;
        int plus, minus;
        int calls;
    } cases[] = {{"one added", 1, 0, 0}, {"two added", 2, 0, 1}, {"one of each", 1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        editorCalls = 0;
        Comparison().Clear(m_style);
        for (int i = 0; i < c.plus; ++i) Comparison().AddLine(0, line, ends);
        for (int i = 0; i < c.minus; ++i) Comparison().AddLine(1, line, ends);
        ASSERT_TRUE(Comparison().RecordToStyle());
        EXPECT_EQ(editorCalls, c.calls);
    }
    while (m_style->GetLengthRecordCount() < 11) {
        Comparison().Clear(m_style);
        Comparison().AddLine(0, line, ends);
        ASSERT_TRUE(Comparison().RecordToStyle());
    }
    editorCalls = 0;
    Comparison().Clear(m_style);
    Comparison().AddLine(0, line, ends);
    ASSERT_TRUE(Comparison().RecordToStyle());
    EXPECT_EQ(m_style->GetLengthRecordAt(11)->GetName(), "");
    EXPECT_EQ(editorCalls, 1);
    // A freed name is taken again.
    m_style->DeleteLengthRecord(m_style->GetLengthRecordAt(0));
    Comparison().Clear(m_style);
    Comparison().AddLine(0, line, ends);
    ASSERT_TRUE(Comparison().RecordToStyle());
    EXPECT_EQ(m_style->GetLengthRecordAt(m_style->GetLengthRecordCount() - 1)->GetName(), "★");
    SetLengthRecordEditor(nullptr);
}

// Shift hands over to the two-point distance tool, dropping what was
// pending, and Shift there hands back; the window stays.
TEST_F(CompareLength, ShiftSwapsTheMeasuringTools) {
    CTDistanceOfTwoPoints distance;
    struct CHost : CTestToolHost {
        CTKSTool* m_pDistance = nullptr;
        CTKSTool* m_pCompare = nullptr;
        CTKSTool* GetToolByClass(std::string_view name) const override {
            if (name == CTDistanceOfTwoPoints::kClassName) return m_pDistance;
            if (name == CTCompareLength::kClassName) return m_pCompare;
            return nullptr;
        }
    } host;
    host.m_pDistance = &distance;
    host.m_pCompare = &m_tool;
    host.m_pCurrent = &m_tool;
    g_ToolHost = &host;

    Line({Point(CPoint(0, 0)), Point(CPoint(5000, 0))});
    Click(m_tool, CPoint(0, 0));
    ASSERT_EQ(m_tool.GetPartStep(), 1);
    m_tool.OnShiftDown();
    EXPECT_EQ(host.m_pCurrent, &distance);
    EXPECT_EQ(host.m_nHandOverCursor, 853);
    EXPECT_EQ(m_tool.GetPartStep(), 0);
    distance.OnShiftUp();
    distance.OnShiftDown();
    EXPECT_EQ(host.m_pCurrent, &m_tool);
    EXPECT_EQ(host.m_nHandOverCursor, 748);
    EXPECT_EQ(m_tool.GetMode(), CTCompareLength::MODE_NONE);
    m_tool.OnShiftUp();

    g_ToolHost = &m_host;
}

// The tool has its command in the catalog.
TEST_F(CompareLength, TheCatalogMakesTheToolOfItsCommand) {
    RegisterGradingTools();
    EXPECT_TRUE(GetToolCatalog().SwitchFor(ID_TOOL_COMPARE_LENGTH).has_value());
}

// Node look-ups: the last node standing exactly at the position in the size.
TEST_F(CompareLength, FindNodeAtTakesTheLastMatchInThatSize) {
    CGDPPoint* p1 = Point(CPoint(100, 100));
    CGDPPoint* p2 = Point(CPoint(100, 100));
    p1->SetPos(2, 100, 101);
    CGDCtrlPoint n1, n2;
    n1.m_pPoint = p1;
    n2.m_pPoint = p2;
    CGDCtrlPointList nodes;
    CGDCtrlPoint* found = &n1;
    EXPECT_EQ(FindNodeAt(0, 100, 100, nodes, &found), -1);
    EXPECT_EQ(found, nullptr);
    nodes.AddTail(&n1);
    nodes.AddTail(&n2);
    EXPECT_EQ(FindNodeAt(0, 100, 100, nodes, &found), 1);
    EXPECT_EQ(found, &n2);
    EXPECT_EQ(FindNodeAt(2, 100, 101, nodes, &found), 0);
    EXPECT_EQ(FindNodeAt(0, 100, 101, nodes, &found), -1) << "matches only in another size";
    nodes.RemoveAll();
}

// While a part is pending its way so far is drawn: along the line under the
// cursor from the first end, then, once the line is chosen, along it to the
// cursor's nearest point on it; the whole line is not lit over it.
TEST_F(CompareLength, ThePendingPartIsDrawnFromTheFirstEndToTheCursor) {
    CGDPPoint* p = Point(CPoint(3000, 1000));
    Line({Point(CPoint(1000, 1000)), p, Point(CPoint(9000, 1000))});
    auto lit = [&] { return Drawn(g_MarkColor1); };
    // A pixel either way: the cursor's model point is rounded.
    auto Near = [](CPoint a, CPoint b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; };
    auto hasPart = [&](CPoint from, CPoint to) {
        for (const std::vector<CPoint>& points : lit())
            if (Near(points.front(), Px(from)) && Near(points.back(), Px(to))) return true;
        return false;
    };
    Click(m_tool, CPoint(3000, 1000));
    ASSERT_EQ(m_tool.GetPartStep(), 1);
    Move(m_tool, CPoint(6000, 1000));
    EXPECT_TRUE(hasPart({3000, 1000}, {6000, 1000}));
    EXPECT_FALSE(hasPart({1000, 1000}, {9000, 1000})) << "the whole line is not lit";
    Move(m_tool, CPoint(20000, 20000));
    EXPECT_TRUE(hasPart({3000, 1000}, {20000, 20000})) << "straight to the cursor off the line";
    Click(m_tool, CPoint(6000, 1000));
    ASSERT_EQ(m_tool.GetPartStep(), 2);
    Move(m_tool, CPoint(7000, 1400));
    EXPECT_TRUE(hasPart({3000, 1000}, {7000, 1000}));
}

// A part of an assistant curve from its first node to a drill hole of the
// row along it: the end names the row and the hole nearest the click, and
// the part is measured to that hole's foot on the line.
TEST_F(CompareLength, AHoleOnTheAssistantCurveEndsAPart) {
    CGPattern* piece = Rect(CPoint(0, 0), 0.0);
    CGDrillHole* row = AddRowOnHiddenLine(piece);
    auto* curve = new CGAssistantCurve(piece, static_cast<CGDPLine*>(row->GetAnchor()));
    piece->AddPrimitive(curve);
    piece->AddToSize(-1, curve);
    Click(m_tool, PieceAt(piece, {500, 1000}));
    ASSERT_EQ(m_tool.GetPartStep(), 1);
    Click(m_tool, PieceAt(piece, {1500, 1000}));
    ASSERT_EQ(m_tool.GetPartStep(), 2);
    m_tool.OnMouseMove(0, Px(PieceAt(piece, {3000, 1000})) + CSize(1, 1));
    m_tool.OnLButtonDown(MK_LBUTTON, Px(PieceAt(piece, {3000, 1000})) + CSize(1, 1));
    m_tool.OnLButtonUp(0, Px(PieceAt(piece, {3000, 1000})) + CSize(1, 1));
    ASSERT_EQ(Comparison().Plus().Count(), 1);
    const CLengthEndRef& end = Comparison().Plus().m_Ends[0][1];
    EXPECT_EQ(end.m_nType, CLengthEndRef::END_ELEMENT);
    EXPECT_EQ(end.m_pElement, row);
    EXPECT_EQ(end.m_nIndex, 2);
    const std::vector<CLengthSizeValues> table = Table();
    for (int s = 0; s < 3; ++s) EXPECT_NEAR(table[static_cast<std::size_t>(s)].m_Items[0], 2500, 2) << "size " << s;
}

// Over a row of holes along a line only the hole that would mark the end is
// lit, not the whole row.
TEST_F(CompareLength, OverARowOnlyTheHoleUnderTheCursorIsHighlighted) {
    CGPattern* piece = Rect(CPoint(0, 0), 0.0);
    CGDrillHole* row = AddRowOnHiddenLine(piece);
    const std::vector<CPoint> holes = {Px(PieceAt(piece, {1000, 1000})), Px(PieceAt(piece, {2000, 1000})),
                                       Px(PieceAt(piece, {3000, 1000}))};
    m_tool.OnMouseMove(0, holes[2] + CSize(1, 1));
    ASSERT_EQ(m_tool.m_PickState.m_Pick.m_nKind, PICK_PIECE_ELEMENT);
    ASSERT_EQ(m_tool.m_PickState.m_Pick.m_pHost, row);
    CRecordingDC dc;
    m_tool.Draw(&dc);
    const std::vector<int> near = CallsNear(dc, g_MarkColor1, holes);
    EXPECT_GT(near[2], 0);
    EXPECT_EQ(near[0], 0);
    EXPECT_EQ(near[1], 0);
}

// A part of a design line is cut from it between its two ends, each within
// 0.05 mm of the line: a first end 0.07 mm beside a node refuses the line
// (the whole state goes), one 0.03 mm beside it binds to the node.
TEST_F(CompareLength, APartsEndsLieWithinAHalfTenthOfAMillimetreOfADesignLine) {
    const struct {
        int off;  // the first end beside the node, in units
        bool taken;
    } cases[] = {{7, false}, {3, true}};
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.off);
        m_window.ResetTable();
        m_tool.Reset();
        const int y = 10000 * row++;
        CGDPPoint* node = Point(CPoint(3000, y));
        CGDPPoint* last = Point(CPoint(9000, y));
        Line({Point(CPoint(0, y)), node, last});
        Point(CPoint(3000, y + c.off));
        Click(m_tool, CPoint(3000, y + c.off));
        ASSERT_EQ(m_tool.GetPartStep(), 1);
        Click(m_tool, CPoint(6000, y));
        EXPECT_EQ(m_tool.GetPartStep(), c.taken ? 2 : 0);
        EXPECT_EQ(m_tool.GetMode(), c.taken ? CTCompareLength::MODE_DRAFTING : CTCompareLength::MODE_NONE);
        Click(m_tool, CPoint(9000, y));
        ASSERT_EQ(Comparison().Plus().Count(), c.taken ? 1 : 0);
        if (!c.taken) continue;
        EXPECT_EQ(Comparison().Plus().m_Ends[0][0].m_pPoint, node);
        EXPECT_EQ(Comparison().Plus().m_Ends[0][1].m_pPoint, last);
    }
}

// A closed assistant line clicked as a whole is drawn all round; a part of
// it whose end lies before its start along the line is drawn forwards past
// the line's start, as it is measured.
TEST_F(CompareLength, AClosedAssistantLineIsDrawnWholeOrPastItsStart) {
    CGPattern* piece = Rect(CPoint(0, 0), 0.0);
    const std::vector<CPoint> ring = {{1000, 500}, {3000, 500}, {3000, 1500}, {1000, 1500}};
    CGAssistantCurve* curve = AddPieceLine(piece, {{ring[0]}, {ring[1]}, {ring[2]}, {ring[3]}});
    curve->GetLine()->SetClosed(1);
    for (int s = 0; s < 3; ++s) curve->Rebuild(s);

    Click(m_tool, PieceAt(piece, {2000, 500}));
    ASSERT_EQ(Comparison().Plus().Count(), 1);
    EXPECT_EQ(Table()[1].m_Items[0], 6000);
    EXPECT_TRUE(Through(Drawn(g_MarkColor2), piece, {ring[0], ring[1], ring[2], ring[3], ring[0]}));

    // From the last node over the start to the second.
    Click(m_tool, PieceAt(piece, ring[3]));
    ASSERT_EQ(m_tool.GetPartStep(), 1);
    Click(m_tool, PieceAt(piece, {1000, 1000}));
    ASSERT_EQ(m_tool.GetPartStep(), 2);
    Click(m_tool, PieceAt(piece, ring[1]));
    ASSERT_EQ(Comparison().Plus().Count(), 2);
    EXPECT_EQ(Table()[1].m_Items[1], 3000);
    EXPECT_TRUE(Through(Drawn(g_MarkColor2), piece, {ring[3], ring[0], ring[1]}));
}

// While a band is dragged over a graded piece it shows what its release
// would take in the base size: the border's sections, or, with none caught,
// the assistant line; not their shapes in the other sizes.
TEST_F(CompareLength, ABandShowsTheBaseSizeLinesItWouldTake) {
    CGPattern* piece = Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}}, CPoint(30000, 0), 0.0, 300);
    CTestNode tip;
    tip.at = {3000, 1000};
    tip.perSize = CSize(0, 400);
    AddPieceLine(piece, {{{1000, 1000}}, tip});
    auto band = [&](CPoint from, CPoint to) {
        Press(m_tool, PieceAt(piece, from));
        Move(m_tool, PieceAt(piece, to), MK_LBUTTON);
        EXPECT_EQ(m_tool.m_bBoxPick, 1);
        const std::vector<std::vector<CPoint>> drawn = Drawn(g_MarkColor1);
        Release(m_tool, PieceAt(piece, to));
        m_window.ResetTable();
        m_tool.Reset();
        return drawn;
    };
    const std::vector<std::vector<CPoint>> over = band({-1000, -1000}, {6000, 3000});
    EXPECT_TRUE(Through(over, piece, {{4000, 0}, {4000, 2000}}));
    EXPECT_FALSE(Through(over, piece, {{4300, 0}, {4300, 2000}}));
    const std::vector<std::vector<CPoint>> inside = band({500, 500}, {3500, 1800});
    EXPECT_TRUE(Through(inside, piece, {{1000, 1000}, {3000, 1000}}));
    EXPECT_FALSE(Through(inside, piece, {{1000, 1000}, {3000, 1400}}));
}

// An end of a part of a drafting line that is no node of it is picked afresh
// on the line: a design point where another line crosses it is that
// crossing. On an assistant line the node of another line standing on it
// is no end (the window keeps only ends at the line's nodes): the part is
// refused and what was compared stays.
TEST_F(CompareLength, AnEndOffTheNodesIsPickedAfreshOrRefused) {
    CGDPLine* measured = Line({Point(CPoint(0, 0)), Point(CPoint(9000, 0))});
    CGDPLine* across = Line({Point(CPoint(3000, -2000)), Point(CPoint(3000, 2000))});
    Point(CPoint(3000, 0));
    Click(m_tool, CPoint(3000, 0));
    ASSERT_EQ(m_tool.GetPartStep(), 1);
    Click(m_tool, CPoint(6000, 0));
    ASSERT_EQ(m_tool.GetPartStep(), 2);
    Click(m_tool, CPoint(9000, 0));
    ASSERT_EQ(Comparison().Plus().Count(), 1);
    EXPECT_EQ(Comparison().Plus().m_Lines[0], measured);
    const CLengthEndRef& start = Comparison().Plus().m_Ends[0][0];
    EXPECT_EQ(start.m_nType, CLengthEndRef::END_CROSSING);
    EXPECT_EQ(start.m_pCrossLine, across);
    EXPECT_EQ(start.m_nIndex, 1);
    EXPECT_EQ(Table()[1].m_Items[0], 6000);

    m_window.ResetTable();
    m_tool.Reset();
    CGPattern* piece = Rect(CPoint(30000, 0), 0.0);
    CGAssistantCurve* curve = AddPieceLine(piece, {{{1000, 1000}}, {{3000, 1000}}});
    AddPieceLine(piece, {{{2000, 500}}, {{2000, 1000}}});
    Click(m_tool, PieceAt(piece, {2000, 750}));
    ASSERT_EQ(Comparison().Plus().Count(), 1);
    // A press and release on the other line's node starts the part there.
    Click(m_tool, PieceAt(piece, {2000, 1000}));
    ASSERT_EQ(m_tool.GetPartStep(), 1);
    Click(m_tool, PieceAt(piece, {2500, 1000}));
    ASSERT_EQ(m_tool.GetPartStep(), 2);
    Click(m_tool, PieceAt(piece, {3000, 1000}));
    EXPECT_EQ(m_tool.GetPartStep(), 0);
    ASSERT_EQ(Comparison().Plus().Count(), 1);
    EXPECT_NE(Comparison().Plus().m_Pieces[0], curve);
}

}  // namespace
