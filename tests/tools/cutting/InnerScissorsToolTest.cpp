// The inner-contour tool on the tool harness: a closed assistant line made
// an inner border at once, a loop of parts of longer assistant lines through
// hidden drafting copies that leave nothing behind, structure lines that stay
// in the drafting area, the step undo and the ways out.
#include "ScissorsFixture.h"

#include "DrawnCalls.h"

#include "geometry/Distances.h"
#include "tools/cutting/ContourLines.h"
#include "tools/cutting/InnerScissors.h"

#include <algorithm>
#include <cmath>

namespace {

class InnerScissorsTool : public ScissorsHarness {
protected:
    void SetUp() override {
        ScissorsHarness::SetUp();
        m_draft.m_tools[ID_TOOL_INNER_SCISSORS] = &m_inner;
        m_inner.Activate();
        // A 40 x 20 mm piece at (100, 50) mm.
        m_piece = Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}}, CPoint(10000, 5000), 0.0, 200);
    }
    void TearDown() override {
        m_inner.Deactivate();
        ScissorsHarness::TearDown();
    }
    static CPoint Same(CPoint p, int, int) { return p; }
    std::vector<CGInnerBorder*> InnerBorders() const {
        std::vector<CGInnerBorder*> out;
        for (POSITION pos = m_piece->GetFirstPrimitivePosition(); pos;)
            if (auto* inner = dynamic_cast<CGInnerBorder*>(m_piece->GetNextPrimitive(pos))) out.push_back(inner);
        return out;
    }
    int Count(CGPattern* piece, int kind) const {
        int n = 0;
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) n += piece->GetNextPrimitive(pos)->GetKind() == kind;
        return n;
    }
    int DraftLines() { return static_cast<int>(StyleElements<CGDPLine>().size()); }
    // The inner border's base-size area, and one entry holding the bytes of before.
    double MadeArea(const std::vector<BYTE>& before) {
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        if (!m_bytes.m_entries.empty()) {
            EXPECT_EQ(m_bytes.m_entries.back(), before);
        }
        const auto inner = InnerBorders();
        EXPECT_EQ(inner.size(), 1u);
        if (inner.empty()) return 0.0;
        CPointList outline;
        inner.front()->GetPolyline(1, &outline);
        return PolygonSignedArea(outline);
    }

    CTInnerScissors m_inner;
    CGPattern* m_piece = nullptr;
};

TEST_F(InnerScissorsTool, OneClosedAssistantLineBecomesTheInnerBorderOnItsOwnPoints) {
    CGAssistantCurve* loop = PieceLine(m_piece, {{1000, 500}, {2000, 500}, {2000, 1500}, {1000, 1500}}, Same);
    loop->GetLine()->SetClosed(1);
    loop->GetLine()->MarkChanged(-1);
    const std::vector<CGDPPoint*> points = NodePoints(loop->GetLine());
    const std::vector<BYTE> before = Bytes();
    Click(m_inner, PieceAt(m_piece, {1500, 500}));
    EXPECT_EQ(m_inner.m_nWorkMode, CTInnerScissors::kModeAssistant);
    ASSERT_FALSE(m_inner.m_ContourParts.empty());
    RightClick(m_inner, PieceAt(m_piece, {1500, 1000}));
    // Counter-clockwise, on the line's own design points; the line is gone.
    EXPECT_NEAR(MadeArea(before), 1000.0 * 1000.0, 1000.0);
    const auto inner = InnerBorders();
    ASSERT_EQ(inner.size(), 1u);
    for (CGDPPoint* p : points) EXPECT_NE(inner.front()->FindCtrlPointByPoint(p), nullptr);
    EXPECT_EQ(Count(m_piece, PK_ASSISTANT_CURVE), 0);
    EXPECT_EQ(m_inner.m_nWorkMode, CTInnerScissors::kModeChoosing);
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(InnerScissorsTool, ALoopOfPartsOfLongerLinesLeavesNoCopiesAndTakesTheLinesAway) {
    // A grid of four lines whose middle cell, 20 x 10 mm, is the loop.
    PieceLine(m_piece, {{500, 500}, {3500, 500}}, Same);
    PieceLine(m_piece, {{500, 1500}, {3500, 1500}}, Same);
    PieceLine(m_piece, {{1000, 200}, {1000, 1800}}, Same);
    PieceLine(m_piece, {{3000, 200}, {3000, 1800}}, Same);
    const int draftLines = DraftLines();
    const std::vector<BYTE> before = Bytes();
    for (CPoint at : {CPoint(2000, 500), CPoint(2000, 1500), CPoint(1000, 1000), CPoint(3000, 1000)})
        Click(m_inner, PieceAt(m_piece, at));
    ASSERT_EQ(m_inner.m_PickedLines.size(), 4u);
    EXPECT_NEAR(std::fabs(PolygonSignedArea(m_inner.m_ContourOutline)), 2000.0 * 1000.0, 2000.0);
    RightClick(m_inner, PieceAt(m_piece, {2000, 1000}));
    EXPECT_NEAR(MadeArea(before), 2000.0 * 1000.0, 2000.0);
    // The whole lines went, their parts outside the loop too; no hidden copy stayed.
    EXPECT_EQ(Count(m_piece, PK_ASSISTANT_CURVE), 0);
    EXPECT_EQ(DraftLines(), draftLines);
    CheckModelInEverySize();
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

// A V whose lowest point (where every contour walk starts) lies inside it,
// closed by a second line over three sides: the V is cut there, the
// contour's first and last parts are its two halves, joined again, so the
// loop runs along whole lines and the inner border stands on both lines' own
// points, with no copies.
TEST_F(InnerScissorsTool, ALoopWhoseFirstAndLastPartsAreOneLineUsesTheWholeLines) {
    CGAssistantCurve* vee = PieceLine(m_piece, {{1000, 1000}, {1500, 400}, {2000, 1000}}, Same);
    CGAssistantCurve* cap = PieceLine(m_piece, {{2000, 1000}, {2000, 1500}, {1000, 1500}, {1000, 1000}}, Same);
    std::vector<CGDPPoint*> points = NodePoints(vee->GetLine());
    for (CGDPPoint* p : NodePoints(cap->GetLine())) points.push_back(p);
    const int draftLines = DraftLines();
    const std::vector<BYTE> before = Bytes();
    for (CPoint at : {CPoint(1250, 700), CPoint(1500, 1500)}) Click(m_inner, PieceAt(m_piece, at));
    ASSERT_EQ(m_inner.m_ContourParts.size(), 3u);
    EXPECT_EQ(m_inner.m_ContourParts.front().m_pLine, vee->GetLine());
    EXPECT_EQ(m_inner.m_ContourParts.back().m_pLine, vee->GetLine());
    RightClick(m_inner, PieceAt(m_piece, {1500, 1200}));
    EXPECT_NEAR(MadeArea(before), 1000.0 * 500.0 + 1000.0 * 600.0 / 2, 1000.0);
    const auto inner = InnerBorders();
    ASSERT_EQ(inner.size(), 1u);
    // Five corners, each on a point of one of the lines (where two lines
    // meet, one of their two points).
    ASSERT_EQ(inner.front()->GetCtrlPointCount(), 5);
    for (int i = 0; i < 5; ++i) {
        CGDPPoint* p = inner.front()->GetCtrlPointByIndex(i)->m_pPoint;
        EXPECT_NE(std::find(points.begin(), points.end(), p), points.end()) << i;
    }
    EXPECT_EQ(Count(m_piece, PK_ASSISTANT_CURVE), 0);
    EXPECT_EQ(DraftLines(), draftLines);
}

// A line the contour names twice (its two ends' parts) is deleted once,
// with the assistant curve resting on it, on a piece and in the drafting area.
TEST_F(InnerScissorsTool, ALineNamedTwiceIsDeletedOnce) {
    CGAssistantCurve* twice = PieceLine(m_piece, {{500, 500}, {3500, 500}}, Same);
    CGAssistantCurve* once = PieceLine(m_piece, {{500, 1500}, {3500, 1500}}, Same);
    CLineRef a, b;
    a.m_pLine = twice->GetLine();
    b.m_pLine = once->GetLine();
    contourlines::DeleteContourLines(m_style, {a, b, a});
    EXPECT_EQ(Count(m_piece, PK_ASSISTANT_CURVE), 0);
    const int draftLines = DraftLines();
    CLineRef d;
    d.m_pLine = Line({Point({0, 0}), Point({1000, 0})});
    ASSERT_EQ(DraftLines(), draftLines + 1);
    contourlines::DeleteContourLines(m_style, {d, d});
    EXPECT_EQ(DraftLines(), draftLines);
    CheckModelInEverySize();
}

TEST_F(InnerScissorsTool, StructureLinesStayAndTheStepUndoTakesThemBackOneAtATime) {
    // Four drafting lines over the piece, in its frame.
    CGDPPoint* a = Point({1000, 500});
    CGDPPoint* b = Point({2000, 500});
    CGDPPoint* c = Point({2000, 1500});
    CGDPPoint* d = Point({1000, 1500});
    Line({a, b});
    Line({b, c});
    Line({c, d});
    Line({d, a});
    const int draftLines = DraftLines();
    const std::vector<BYTE> before = Bytes();
    // A click inside the piece chooses it for structure lines.
    Click(m_inner, PieceAt(m_piece, {3500, 1800}));
    ASSERT_EQ(m_inner.m_nWorkMode, CTInnerScissors::kModeStructure);
    EXPECT_EQ(m_inner.m_PieceOutline.GetCount(), 5);
    for (CPoint at : {CPoint(1500, 500), CPoint(2000, 1000), CPoint(1500, 1500), CPoint(1000, 1000)}) Click(m_inner, at);
    ASSERT_FALSE(m_inner.m_ContourParts.empty());
    EXPECT_EQ(m_inner.UndoStep(), 1);
    EXPECT_EQ(m_inner.m_PickedLines.size(), 3u);
    EXPECT_TRUE(m_inner.m_ContourParts.empty()) << "the fill follows";
    Click(m_inner, {1000, 1000});
    RightClick(m_inner, {1500, 1000});
    EXPECT_NEAR(std::fabs(MadeArea(before)), 1000.0 * 1000.0, 1000.0);
    EXPECT_EQ(DraftLines(), draftLines);
}

TEST_F(InnerScissorsTool, WaysOutLeaveTheBytesAndTheUndoList) {
    PieceLine(m_piece, {{500, 500}, {3500, 500}}, Same);
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a right click on nothing", [&] { RightClick(m_inner, {-5000, -5000}); }},
        {"lines that close no loop", [&] {
             Click(m_inner, PieceAt(m_piece, {2000, 500}));
             RightClick(m_inner, PieceAt(m_piece, {2000, 1000}));
         }},
        {"Esc", [&] {
             Click(m_inner, PieceAt(m_piece, {2000, 500}));
             m_inner.Cancel();
         }},
        {"the step undo down to nothing", [&] {
             Click(m_inner, PieceAt(m_piece, {2000, 500}));
             m_inner.UndoStep();
             m_inner.UndoStep();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BYTE> before = Bytes();
        c.act();
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
        EXPECT_EQ(m_inner.m_nWorkMode, CTInnerScissors::kModeChoosing);
        EXPECT_TRUE(m_inner.m_PickedLines.empty());
    }
}

// The box opened in a piece is drawn as wide as the tool's other lines: the
// line width setting plus one pixel.
TEST_F(InnerScissorsTool, TheBoxIsAsWideAsTheLineWidthSettingPlusOne) {
    for (float thickness : {1.0f, 2.0f}) {
        SCOPED_TRACE(thickness);
        g_LineThickness = thickness;
        const CPoint from = PieceAt(m_piece, {1000, 500}), to = PieceAt(m_piece, {3000, 1500});
        Press(m_inner, from);
        Move(m_inner, to);
        ASSERT_TRUE(m_inner.m_bBoxPick);
        CRecordingDC dc;
        m_inner.Draw(&dc);
        EXPECT_EQ(BoxOutlinePenWidth(dc, Px(from), Px(to)), static_cast<int>(thickness) + 1);
        Release(m_inner, to);
        m_inner.Cancel();
    }
}

}  // namespace
