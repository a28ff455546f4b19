// The divide tool on a placed rectangle of three sizes: a piece cut in two
// along a picked or drawn assistant line in every size, the line's ends
// brought onto the border, darts and grain lines settled, and every refusal
// and way out leaving the bytes and the undo list as they were.
#include "PieceBytesFixture.h"
#include "AnswerReporter.h"

#include "common/CornerPiece.h"

#include "geometry/Distances.h"
#include "geometry/PointInPolygon.h"
#include "model/kinds/GVDart.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GSeamAllowance.h"
#include "platform/MessageReporter.h"
#include "settings/ViewSettings.h"
#include "tools/pieceops/DividePattern.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

class DividePatternTool : public PieceBytesTest {
public:  // the case tables drive the fixture
    void SetUp() override {
        PieceBytesTest::SetUp();
        g_ShowPieces = 1;
        g_ShowOnePiece = 0;
        m_draft.m_tools[ID_TOOL_DIVIDE_PATTERN] = &m_tool;
        m_tool.Activate();
    }
    void TearDown() override {
        g_ShowOnePiece = 0;
        PieceBytesTest::TearDown();
    }
    // 100 x 50 mm, its right side `grow` further out a size.
    CGPattern* Rect(int grow = 500) {
        return m_piece = Shape({{{0, 0}}, {{10000, 0}, CPT_CORNER, grow}, {{10000, 5000}, CPT_CORNER, grow},
                                {{0, 5000}}});
    }
    CGPattern* Shape(const std::vector<CShapePoint>& points) { return m_piece = AddShapedPiece(points); }
    CPoint PxOf(CPoint at) const { return m_piece->PatternToScreen(at.x, at.y); }
    // The screen point is taken first: a click may replace the piece.
    void ClickAt(CPoint at) {
        const CPoint px = PxOf(at);
        m_tool.OnMouseMove(0, px);
        m_tool.OnLButtonDown(MK_LBUTTON, px);
        m_tool.OnLButtonUp(0, px);
    }
    void RightClickAt(CPoint at) {
        const CPoint px = PxOf(at);
        m_tool.OnMouseMove(0, px);
        m_tool.OnRButtonDown(MK_RBUTTON, px);
        m_tool.OnRButtonUp(0, px);
    }
    // A click on a border line, its position dialog taken as offered.
    void ClickOnLine(CPoint at) {
        m_runner.ExpectDialog<CPointPositionDlg>(IDD_POINT_POSITION, [](auto& d) { d.OnOK(); });
        ClickAt(at);
    }
    std::vector<CGPattern*> Pieces() const {
        std::vector<CGPattern*> out;
        for (POSITION pos = m_style->GetFirstPatternPosition(); pos;) out.push_back(m_style->GetNextPattern(pos));
        return out;
    }
    static CGPCurve* BorderOf(CGPattern* piece) {
        CGPPrimitive* found = nullptr;
        piece->FindInSize(1, PK_BORDER, &found);
        return dynamic_cast<CGPCurve*>(found);
    }
    static double Area(CGPattern* piece, int size) {
        CPointList outline;
        BorderOf(piece)->GetPolyline(size, &outline);
        return std::fabs(PolygonSignedArea(outline));
    }
    static std::vector<CPoint> Corners(CGPattern* piece, int size) {
        std::vector<CPoint> out;
        CGPCurve* border = BorderOf(piece);
        for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;)
            out.push_back(border->GetNextCtrlPoint(pos)->m_pPoint->GetPos(size));
        return out;
    }
    // A grain line whose second end moves by perSize a size.
    CGGrainLine* Grain(CPoint from, CPoint to, CSize perSize = CSize(0, 0)) {
        CGGrainLine* grain = AddGrain(m_piece, from, to);
        CGDPPoint *a = nullptr, *b = nullptr;
        grain->GetEnds(&a, &b);
        for (int s = 0; s < 3; ++s) b->SetPos(s, to.x + perSize.cx * (s - 1), to.y + perSize.cy * (s - 1));
        grain->SetModified(-1);
        return grain;
    }
    static CGGrainLine* GrainOf(CGPattern* piece) {
        CGPPrimitive* found = nullptr;
        return piece->FindInSize(1, PK_GRAIN_LINE, &found) ? dynamic_cast<CGGrainLine*>(found) : nullptr;
    }

    CTDividePattern m_tool;
    CGPattern* m_piece = nullptr;
};

// The side from the line's end forward to its start is the first new piece,
// the other side the second, in every size: a line that stops short is
// lengthened straight, one that overshoots cut back, and one drawn on the
// spot divides the same way, its ends graded along the border lines they
// were picked on. Each division is one entry that gives the bytes
// of before; the second piece ends up the only selected one.
TEST_F(DividePatternTool, EachLineCutsBothSidesInEverySize) {
    struct Case {
        const char* name;
        CPoint from, to;
        bool drawn;
    };
    const Case cases[] = {
        {"lengthened", {4000, 300}, {4000, 4700}, false},
        {"cut back", {4000, -400}, {4000, 5600}, false},
        {"drawn from border to border", {4000, 0}, {4000, 5000}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Rect();
        if (!c.drawn) AddPieceLine(m_piece, {{c.from}, {c.to}});
        const std::vector<BYTE> before = Bytes();
        CAnswerReporter no(IDNO);
        if (c.drawn) {
            ClickOnLine(c.from);
            ASSERT_NE(m_tool.Nested(), nullptr);
            ClickOnLine(c.to);
            RightClickAt(c.to);
        } else {
            ClickAt({4000, 2500});
        }
        EXPECT_EQ(no.m_nAsked, 1);
        EXPECT_EQ(m_tool.Nested(), nullptr);
        const std::vector<CGPattern*> pieces = Pieces();
        ASSERT_EQ(pieces.size(), 2u);
        for (int s = 0; s < 3; ++s) {
            const double width = 10000.0 + 500 * (s - 1);
            const double left = c.drawn ? 0.4 * width : 4000.0;
            EXPECT_NEAR(Area(pieces[0], s), left * 5000, 1e4) << "size " << s;
            EXPECT_NEAR(Area(pieces[1], s), (width - left) * 5000, 1e4) << "size " << s;
        }
        ASSERT_EQ(g_PatternSelection.GetSelected().size(), 1u);
        EXPECT_EQ(g_PatternSelection.GetSelected().front(), pieces[1]);
        // No assistant line is left along the cut.
        EXPECT_TRUE(Primitives<CGAssistantCurve>(pieces[0]).empty());
        EXPECT_TRUE(Primitives<CGAssistantCurve>(pieces[1]).empty());
        CheckModelInEverySize();
        ExpectOneEntryOf(before);
    }
}

// With several sizes the question is asked: No keeps a free end's graded
// positions, Yes puts it where the base size has it in every size.
TEST_F(DividePatternTool, TheAlignmentAnswerDecidesWhereGradedEndsGo) {
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "yes" : "no");
        TearDown();
        SetUp();
        Rect(0);
        // The top end lies 3 mm further right a size.
        AddPieceLine(m_piece, {{{4000, 0}}, {{4000, 5000}, {300, 0}}});
        CAnswerReporter reporter(answer);
        ClickAt({4000, 2500});
        EXPECT_EQ(reporter.m_nAsked, 1);
        const std::vector<CGPattern*> pieces = Pieces();
        ASSERT_EQ(pieces.size(), 2u);
        for (int s = 0; s < 3; ++s) {
            const double shift = answer == IDYES ? 0.0 : 300.0 * (s - 1);
            // The left piece: a trapezoid whose top is 40 mm plus the shift.
            EXPECT_NEAR(Area(pieces[0], s), (4000.0 + 4000.0 + shift) / 2 * 5000, 1e4) << "size " << s;
        }
    }
}

// The one-size style asks nothing.
TEST_F(DividePatternTool, OneSizeAsksNothing) {
    Rect(0);
    AddPieceLine(m_piece, {{{4000, 0}}, {{4000, 5000}}});
    m_style->RemoveSize(2);
    m_style->RemoveSize(0);
    m_style->SetBaseSize(0);
    CAnswerReporter reporter(IDYES);
    ClickAt({4000, 2500});
    EXPECT_EQ(reporter.m_nAsked, 0);
    EXPECT_EQ(Pieces().size(), 2u);
}

// Every refusal leaves the bytes and the undo list as they were: an edit the
// user made before stays, and a line drawn for the division goes with it.
TEST_F(DividePatternTool, RefusalsLeaveTheStyleAsItWas) {
    struct Case {
        const char* name;
        std::vector<CTestNode> nodes;
        bool closed;
    };
    const Case cases[] = {
        {"closed line", {{{3000, 1000}}, {{6000, 1000}}, {{6000, 4000}}, {{3000, 1000}}}, true},
        // In the graded sizes the line lies far outside and points away.
        {"missing the border in a size", {{{4000, -300}, {16000, 7300}}, {{4000, 5300}, {17000, 2700}}}, false},
        // A sliver of under 1 mm² at the bottom-left corner.
        {"side under 1 mm²", {{{50, -10}}, {{-10, 50}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Rect();
        CGAssistantCurve* curve = AddPieceLine(m_piece, c.nodes);
        if (c.closed) curve->GetLine()->SetClosed(1);
        // An earlier edit with its own entry.
        ASSERT_EQ(m_bytes.SaveUndo(), 1);
        AddPieceMark(m_piece, {1000, 1000});
        const std::vector<BYTE> before = Bytes();
        CAnswerReporter no(IDNO);
        ClickAt(c.nodes[1].at);
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(Pieces().size(), 1u);
    }
    // A drawn line along the border encloses nothing on one side.
    TearDown();
    SetUp();
    Rect();
    const std::vector<BYTE> before = Bytes();
    CAnswerReporter no(IDNO);
    ClickOnLine({3000, 0});
    ClickOnLine({7000, 0});
    RightClickAt({7000, 0});
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(m_tool.Nested(), nullptr);
}

// Esc, the undo step and a tool switch while the line is being drawn leave
// nothing behind and the tool idle.
TEST_F(DividePatternTool, WaysOutOfDrawingLeaveNothing) {
    const char* ways[] = {"Esc", "undo step", "tool switch"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        TearDown();
        SetUp();
        Rect();
        const std::vector<BYTE> before = Bytes();
        ClickOnLine({4000, 0});
        ASSERT_NE(m_tool.Nested(), nullptr);
        EXPECT_EQ(m_tool.CanUndoStep(), 1);
        const std::string w = way;
        if (w == "Esc") m_tool.Cancel();
        else if (w == "undo step") m_tool.UndoStep();
        else m_tool.Deactivate();
        EXPECT_EQ(m_tool.Nested(), nullptr);
        EXPECT_EQ(m_curve.GetOwner(), nullptr);
        ExpectUntouched(before);
        EXPECT_EQ(m_tool.CanUndoStep(), 0);
    }
}

// An end within 0.1 mm of a corner takes the corner; one further off gets a
// control point of its own (the left piece keeps that corner besides).
TEST_F(DividePatternTool, AnEndNearAControlPointIsBoundToIt) {
    struct Case {
        CPoint to;
        std::size_t firstPoints;
    };
    const Case cases[] = {{{9996, 4996}, 4u}, {{9800, 4800}, 5u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to.x);
        TearDown();
        SetUp();
        Rect(0);
        AddPieceLine(m_piece, {{{4000, -300}}, {c.to}});
        CAnswerReporter no(IDNO);
        ClickAt({7000, 2350});
        const std::vector<CGPattern*> pieces = Pieces();
        ASSERT_EQ(pieces.size(), 2u);
        EXPECT_EQ(Corners(pieces[0], 1).size(), c.firstPoints);
    }
}

// A grain line wholly on one side stays there and is rebuilt in the other
// piece; one the cut crosses is shortened to 0.618 of the way to the cut,
// keeping its grading, or rebuilt when that leaves under 10 mm.
TEST_F(DividePatternTool, GrainLinesAreKeptShortenedOrRebuilt) {
    Rect(0);
    AddPieceLine(m_piece, {{{4000, 0}}, {{4000, 5000}}});
    // From 20 mm inside the left side across the cut; the far end 1 mm up a size.
    Grain({2000, 2500}, {9000, 2500}, {0, 100});
    CAnswerReporter no(IDNO);
    ClickAt({4000, 1000});
    std::vector<CGPattern*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    CGDPPoint *a = nullptr, *b = nullptr;
    ASSERT_NE(GrainOf(pieces[0]), nullptr);
    GrainOf(pieces[0])->GetEnds(&a, &b);
    EXPECT_EQ(a->GetPos(1), CPoint(2000, 2500));
    EXPECT_NEAR(b->GetPos(1).x, 2000 + 0.618 * 2000, 2);
    EXPECT_EQ(b->GetPos(0).y - b->GetPos(1).y, -100);
    EXPECT_EQ(b->GetPos(2).y - b->GetPos(1).y, 100);
    GrainOf(pieces[1])->GetEnds(&a, &b);
    EXPECT_NEAR(a->GetPos(1).x, 9000 - 0.618 * 5000, 2);
    EXPECT_EQ(b->GetPos(1), CPoint(9000, 2500));

    // Short of 10 mm on the left and wholly right: rebuilt inside the left piece.
    TearDown();
    SetUp();
    Rect(0);
    AddPieceLine(m_piece, {{{4000, 0}}, {{4000, 5000}}});
    Grain({3500, 2500}, {9000, 2500});
    ClickAt({4000, 1000});
    pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    for (CGPattern* piece : pieces) {
        CPointList outline;
        BorderOf(piece)->GetPolyline(1, &outline);
        GrainOf(piece)->GetEnds(&a, &b);
        EXPECT_GE(PointInPolygon(a->GetPos(1), outline), 0);
        EXPECT_GE(PointInPolygon(b->GetPos(1), outline), 0);
    }
    GrainOf(pieces[1])->GetEnds(&a, &b);
    EXPECT_EQ(a->GetPos(1), CPoint(5910, 2500));
}

// A cut end inside a dart's mouth opens the dart: it becomes lines.
TEST_F(DividePatternTool, ADartOpenedByACutEndIsDissolved) {
    Shape({{{0, 0}},
           {{4000, 0}, CPT_OPENING_FIRST},
           {{6000, 0}, CPT_OPENING_SECOND},
           {{10000, 0}},
           {{10000, 5000}},
           {{0, 5000}}});
    CGPCurve* border = BorderOf(m_piece);
    auto* apex = new CGDPPoint(m_piece, 0, 1);
    apex->SetPos(-1, 5000, 2000);
    m_piece->AddCtrlPoint(apex);
    CGDPPoint* l1 = border->GetCtrlPointByIndex(1)->m_pPoint;
    CGDPPoint* l2 = border->GetCtrlPointByIndex(2)->m_pPoint;
    auto* dart = new CGVDart(m_piece);
    dart->SetParams(CVDartParams{border, l1, l2, apex, nullptr, 0});
    m_piece->AddPrimitive(dart);
    m_piece->AddToSize(-1, dart);
    m_piece->RebuildLinks();
    AddPieceLine(m_piece, {{{5000, 0}}, {{5000, 5000}}});
    CAnswerReporter no(IDNO);
    ClickAt({5000, 4000});
    const std::vector<CGPattern*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    for (CGPattern* piece : pieces) EXPECT_TRUE(Primitives<CGVDart>(piece).empty());
}

// A border with a seam allowance gives both new ends a record of its own.
TEST_F(DividePatternTool, TheCutEndsCarrySeamRecords) {
    Rect(0);
    CGPCurve* border = BorderOf(m_piece);
    border->SetSeamAllowanceWhole(new CGSeamAllowance(border->GetCtrlPointByIndex(0), 1000, 1000, 1, 0, nullptr));
    AddPieceLine(m_piece, {{{4000, 0}}, {{4000, 5000}}});
    CAnswerReporter no(IDNO);
    ClickAt({4000, 2500});
    const std::vector<CGPattern*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    for (CGPattern* piece : pieces) {
        CGPCurve* half = BorderOf(piece);
        for (const CPoint at : {CPoint(4000, 0), CPoint(4000, 5000)}) {
            CGPCtrlPoint* found = nullptr;
            for (POSITION pos = half->GetFirstCtrlPointPosition(); pos;)
                if (CGPCtrlPoint* c = half->GetNextCtrlPoint(pos); c->m_pPoint->GetPos(1) == at) found = c;
            ASSERT_NE(found, nullptr);
            ASSERT_NE(found->m_pSeam, nullptr);
            EXPECT_EQ(found->m_pSeam->m_nWidthBefore, 1000);
        }
    }
}

// In the show-one-piece mode the second piece is the one shown.
TEST_F(DividePatternTool, TheSecondPieceIsShownAlone) {
    g_ShowOnePiece = 1;
    Rect();
    AddPieceLine(m_piece, {{{4000, 0}}, {{4000, 5000}}});
    CAnswerReporter no(IDNO);
    ClickAt({4000, 2500});
    const std::vector<CGPattern*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_FALSE(pieces[0]->IsShown());
    EXPECT_TRUE(pieces[1]->IsShown());
}


// Dividing gives both halves new outlines: the border's seam-line copy goes
// (it would keep the whole piece's shape), and the piece is named to the
// program, which tells the user.
TEST_F(DividePatternTool, DividingDropsTheSeamLineCopyAndSaysSo) {
    Rect(0);
    m_piece->m_strName = "Front";
    SeamLineCopy(m_piece, 1000);
    AddPieceLine(m_piece, {{{4000, 0}}, {{4000, 5000}}});
    const CSeamLineDropWatch watch;
    CAnswerReporter no(IDNO);
    ClickAt({4000, 2500});
    ASSERT_EQ(Pieces().size(), 2u);
    for (CGPattern* piece : Pieces()) EXPECT_TRUE(Primitives<CGSeamLine>(piece).empty());
    ASSERT_FALSE(watch.Names().empty());
    EXPECT_EQ(watch.Names().front(), "Front");
}

}  // namespace
