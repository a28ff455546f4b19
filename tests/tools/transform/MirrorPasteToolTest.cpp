// The mirror tool on the drafting harness, with undo entries as the design
// file's bytes: the axis and its T-square, what is chosen and how, and what
// the mirror leaves in the drafting area and in pieces.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "model/edit/PatternGeometry.h"
#include "model/elements/GLengthRecord.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GPatternText.h"
#include "tools/transform/MirrorPaste.h"

#include <algorithm>
#include <cstdlib>

namespace {

class MirrorPasteTest : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_draft.m_tools[ID_TOOL_MIRROR_PASTE] = &m_tool;
    }
    // The vertical axis x = 10000 on the drafting area.
    void DraftAxis() {
        Click(m_tool, {10000, -20000});
        ASSERT_EQ(m_tool.m_nStep, 1);
        Click(m_tool, {10030, -10000});  // the T-square makes it vertical
        ASSERT_EQ(m_tool.m_nStep, 2);
        ASSERT_EQ(m_tool.m_ptAxisEnd, CPoint(10000, -10000));
    }
    static void ExpectNear(CPoint got, CPoint want, int tolerance = 2) {
        EXPECT_LE(std::abs(got.x - want.x), tolerance) << got.x << " vs " << want.x;
        EXPECT_LE(std::abs(got.y - want.y), tolerance) << got.y << " vs " << want.y;
    }
    CTMirrorPaste m_tool;
};

// On screen directions: horizontal, vertical and the diagonals, also on a
// piece turned 30° in the work area.
TEST_F(MirrorPasteTest, TheTSquareHoldsScreenDirections) {
    struct Case {
        CPoint p, expected;
    } cases[] = {
        {{3000, 200}, {3000, 0}},      // horizontal
        {{-150, 2500}, {0, 2500}},     // vertical
        {{1000, 800}, {900, 900}},     // 45°
        {{1000, -1100}, {1050, -1050}},// 135°
    };
    for (const Case& c : cases) EXPECT_EQ(m_tool.SnapToTSquare({0, 0}, c.p), c.expected);
    EXPECT_EQ(m_tool.SnapToTSquare({500, 500}, {500, 500}), CPoint(500, 500));

    CGPattern* piece = TurnedGradedTriangle();
    m_tool.m_pAxisPiece = piece;
    const CPoint start(2000, 1000);
    const CPoint startWork = PatternToWorkPoint(piece, start.x, start.y);
    for (const Case& c : cases) {
        const CPoint near = WorkToPatternPoint(piece, startWork.x + c.p.x, startWork.y + c.p.y);
        const CPoint got = m_tool.SnapToTSquare(start, near);
        ExpectNear(PatternToWorkPoint(piece, got.x, got.y), {startWork.x + c.expected.x, startWork.y + c.expected.y});
    }
    m_tool.m_pAxisPiece = nullptr;
}

// A selected line and one of its node points: the point is not mirrored
// alone, the copy of the line shows its node point instead.
TEST_F(MirrorPasteTest, ANodePointOfASelectedLineIsNotMirroredAlone) {
    CGDPPoint* a = Point({1000, 1000});
    CGDPPoint* b = Point({5000, 1000}, 100);
    CGDPLine* line = Line({a, b});
    CGDPPoint* lone = Point({3000, 6000});
    DraftAxis();
    Click(m_tool, {3000, 1000});
    Click(m_tool, {1000, 1000});
    Click(m_tool, {3000, 6000});
    ASSERT_EQ(m_tool.m_selElements.size(), 3u);
    ASSERT_EQ(m_tool.m_elementPreviews.size(), 3u);
    // Clicking the lone point again takes it and its preview out.
    Click(m_tool, {3000, 6000});
    ASSERT_EQ(m_tool.m_selElements.size(), 2u);
    Click(m_tool, {3000, 6000});
    const auto pointsBefore = StyleElements<CGDPPoint>();
    RightClick(m_tool, {30000, 30000});
    EXPECT_EQ(m_tool.m_nStep, 0);
    const auto lines = StyleElements<CGDPLine>();
    ASSERT_EQ(lines.size(), 2u);
    CGDPLine* copy = lines[1];
    const auto nodes = NodePoints(copy);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(nodes[0]->GetPos(s), CPoint(19000, 1000));
        EXPECT_EQ(nodes[1]->GetPos(s), CPoint(15000 - 100 * (s - 1), 1000));
    }
    EXPECT_TRUE(nodes[0]->IsVisible()) << "the selected node point shows on the copy";
    EXPECT_FALSE(nodes[1]->IsVisible());
    EXPECT_EQ(a->GetPos(1), CPoint(1000, 1000)) << "copy mode leaves the point";
    EXPECT_EQ(Positions(line, 1), (std::vector<CPoint>{{1000, 1000}, {5000, 1000}}));
    int newVisible = 0;
    for (CGDPPoint* p : StyleElements<CGDPPoint>())
        if (std::find(pointsBefore.begin(), pointsBefore.end(), p) == pointsBefore.end() && p->IsVisible()) {
            ++newVisible;
            if (p != nodes[0]) {
                EXPECT_EQ(p->GetPos(1), CPoint(17000, 6000)) << "the lone point's copy";
            }
        }
    EXPECT_EQ(newVisible, 2);
    EXPECT_EQ(lone->GetPos(1), CPoint(3000, 6000));
}

// In move mode a mirrored line is a new line that takes over the length
// records of the old one, and a lone point is mirrored in place.
TEST_F(MirrorPasteTest, MoveModeHandsRecordsToTheMirroredLine) {
    CGDPPoint* a = Point({1000, 1000});
    CGDPPoint* b = Point({5000, 1000});
    CGDPLine* line = Line({a, b});
    CGDPPoint* lone = Point({3000, 6000});
    auto* record = new CGLengthRecord(m_style);
    CGLengthItemList items;
    items.AddTail(new CGLengthItem(record, 1, a, b, line));
    record->SetItems(items);
    m_style->AddLengthRecord(record);
    m_style->RebuildLinks();
    record->Recalculate();
    for (int repeat = 0; repeat < 3; ++repeat) m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    ASSERT_EQ(m_tool.m_copyMode, 0) << "one toggle per press";
    DraftAxis();
    Click(m_tool, {3000, 1000});
    Click(m_tool, {3000, 6000});
    RightClick(m_tool, {30000, 30000});
    const auto lines = StyleElements<CGDPLine>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0], line);
    EXPECT_EQ(Positions(lines[0], 1), (std::vector<CPoint>{{19000, 1000}, {15000, 1000}}));
    EXPECT_EQ(lone->GetPos(0), CPoint(17000, 6000)) << "mirrored in place";
    CGLengthItemList now;
    m_style->GetLengthRecordAt(0)->GetItems(&now);
    ASSERT_EQ(now.GetCount(), 1);
    EXPECT_EQ(now.GetHead()->GetLine(), lines[0]);
    EXPECT_EQ(m_style->GetLengthRecordAt(0)->GetLength(1), 4000);
    EXPECT_EQ(m_tool.m_copyMode, 0) << "the mode lasts";
}

// On a piece: a press and release closer than 11 pixels toggles the piece,
// a drag boxes its elements; a border in either mode gives a closed mirrored
// assistant contour and stays itself; undo gives the bytes back.
// The rubber band, the axis and the previews are drawn one pixel wider than
// the screen line width setting.
TEST_F(MirrorPasteTest, ItsLinesAreOneWiderThanTheLineSetting) {
    Line({Point({2000, 0}), Point({6000, 0})});
    g_LineThickness = 1.0f;  // the fixture's set-up puts the settings back
    Click(m_tool, {10000, -20000});
    Move(m_tool, {10000, -12000});
    ASSERT_EQ(m_tool.m_nStep, 1);
    const std::vector<int> band = PolylinePenWidths(m_tool);
    Click(m_tool, {10000, -10000});
    ASSERT_EQ(m_tool.m_nStep, 2);
    Click(m_tool, {4000, 0});
    Move(m_tool, {40000, 40000});
    const std::vector<int> chosen = PolylinePenWidths(m_tool);
    EXPECT_EQ(band, std::vector<int>{2});
    // The axis and the chosen line's mirrored preview.
    ASSERT_EQ(m_tool.m_elementPreviews.size(), 1u);
    EXPECT_EQ(chosen, (std::vector<int>{2, 2}));
}

TEST_F(MirrorPasteTest, OnAPieceClicksBoxesAndBorders) {
    CGPattern* piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}});
    CGPointMark* mark = AddPieceMark(piece, {15000, 15000});
    CGAssistantCurve* curve = PieceLine(piece, {{2000, 15000}, {8000, 15000}}, [](CPoint p, int, int) { return p; });
    for (int s = 0; s < 3; ++s) curve->Rebuild(s);
    Click(m_tool, PieceAt(piece, {10000, 5000}));
    ASSERT_EQ(m_tool.m_pAxisPiece, piece);
    Click(m_tool, PieceAt(piece, {10000, 12000}));
    ASSERT_EQ(m_tool.m_nStep, 2);

    DragPx(m_tool, Px(PieceAt(piece, {5000, 5000})), Px(PieceAt(piece, {5000, 5000})) + CSize(5, 5));
    EXPECT_EQ(m_tool.m_selPieces, std::vector<CGPattern*>{piece}) << "a click toggles the piece";
    DragPx(m_tool, Px(PieceAt(piece, {5000, 5000})), Px(PieceAt(piece, {5000, 5000})) + CSize(3, 4));
    EXPECT_TRUE(m_tool.m_selPieces.empty()) << "and again";
    DragPx(m_tool, Px(PieceAt(piece, {12000, 12000})), Px(PieceAt(piece, {17000, 17000})));
    EXPECT_EQ(m_tool.m_selPieceElements, std::vector<CGPPrimitive*>{mark}) << "a drag boxes";

    const std::vector<BYTE> before = Bytes();
    for (int copy : {1, 0}) {
        SCOPED_TRACE(copy ? "copy" : "move");
        if (m_tool.m_copyMode != copy) {
            m_tool.OnShiftDown();
            m_tool.OnShiftUp();
        }
        if (m_tool.m_nStep != 2) {
            Click(m_tool, PieceAt(piece, {10000, 5000}));
            Click(m_tool, PieceAt(piece, {10000, 12000}));
        }
        if (m_tool.m_selPieceElements.empty()) Click(m_tool, PieceAt(piece, {15000, 15000}));  // the mark
        Click(m_tool, PieceAt(piece, {20000, 10000}));  // the border's right edge
        Click(m_tool, PieceAt(piece, {5000, 15000}));   // the assistant curve
        ASSERT_EQ(m_tool.m_selPieceElements.size(), 3u);
        RightClick(m_tool, {90000, 90000});
        const auto curves = Primitives<CGAssistantCurve>(piece);
        ASSERT_EQ(curves.size(), copy ? 3u : 2u) << "the contour, the mirrored curve and in copy mode the old one";
        std::vector<CPoint> contour, mirrored;
        for (CGAssistantCurve* c : curves) {
            if (c->GetLine()->IsClosed()) contour = Positions(c->GetLine(), 1);
            else if (c != curve) mirrored = Positions(c->GetLine(), 1);
        }
        std::sort(contour.begin(), contour.end(), [](CPoint a, CPoint b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        EXPECT_EQ(contour, (std::vector<CPoint>{{0, 0}, {0, 20000}, {20000, 0}, {20000, 20000}}));
        EXPECT_EQ(BorderCorner(piece, 1, 1), CPoint(20000, 0)) << "the border stays";
        std::sort(mirrored.begin(), mirrored.end(), [](CPoint a, CPoint b) { return a.x < b.x; });
        EXPECT_EQ(mirrored, (std::vector<CPoint>{{12000, 15000}, {18000, 15000}}));
        const auto marks = Primitives<CGPointMark>(piece);
        ASSERT_EQ(marks.size(), copy ? 2u : 1u);
        EXPECT_EQ(marks.back()->GetPoint()->GetPos(1), CPoint(5000, 15000));
        EXPECT_EQ(mark->GetPoint()->GetPos(1), CPoint(copy ? 15000 : 5000, 15000));
        // A copied mark stands on a new hidden point, whatever the source point shows.
        EXPECT_EQ(marks.back()->GetPoint()->IsVisible() != 0, !copy);
        EXPECT_NE(mark->GetPoint()->IsVisible(), 0);
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
        piece = m_style->GetFirstPattern();
        mark = Primitives<CGPointMark>(piece).front();
        curve = Primitives<CGAssistantCurve>(piece).front();
    }
}

// A mirrored border's contour node takes the grading and section words of
// the control point it copies.
TEST_F(MirrorPasteTest, AMirroredBorderKeepsItsPointsWords) {
    CGPattern* piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}});
    CGPPrimitive* found = nullptr;
    piece->FindInSize(1, PK_BORDER, &found);
    auto* border = dynamic_cast<CGPCurve*>(found);
    ASSERT_NE(border, nullptr);
    for (int i = 0; i < 4; ++i) {
        border->GetCtrlPointByIndex(i)->m_bGrading = i % 2;
        border->GetCtrlPointByIndex(i)->m_nFlagB = 10 + i;
    }
    Click(m_tool, PieceAt(piece, {10000, 5000}));
    Click(m_tool, PieceAt(piece, {10000, 12000}));
    ASSERT_EQ(m_tool.m_nStep, 2);
    Click(m_tool, PieceAt(piece, {20000, 10000}));  // the border's right edge
    ASSERT_EQ(m_tool.m_selPieceElements.size(), 1u);
    RightClick(m_tool, {90000, 90000});
    const auto curves = Primitives<CGAssistantCurve>(piece);
    ASSERT_EQ(curves.size(), 1u);
    CGDCtrlPointList nodes;
    curves[0]->GetLine()->GetNodes(&nodes);
    ASSERT_EQ(nodes.GetCount(), 4);
    for (const CGDCtrlPoint* node : nodes) {
        // Mirrored about x = 10000: the point it copies lies across the axis.
        const CPoint at = node->m_pPoint->GetPos(1), source(20000 - at.x, at.y);
        int i = 0;
        while (i < 4 && border->GetCtrlPointByIndex(i)->m_pPoint->GetPos(1) != source) ++i;
        ASSERT_LT(i, 4) << at.x << "," << at.y;
        EXPECT_EQ(node->m_nGrading, i % 2) << i;
        EXPECT_EQ(node->m_nSectionMode, 10 + i) << i;
    }
}

// A copy-mode flip adds the mirrored piece with its list row and selects only
// it; the source stays. Esc and undo steps push nothing.
TEST_F(MirrorPasteTest, ACopyFlipAddsTheMirroredPieceAndSelectsIt) {
    CGPattern* piece = Piece({{0, 0}, {8000, 0}, {4000, 8000}});
    g_PatternSelection.SelectOnly(piece);
    const std::vector<BYTE> before = Bytes();
    DraftAxis();
    Click(m_tool, PieceAt(piece, {4000, 3000}));
    ASSERT_EQ(m_tool.m_selPieces, std::vector<CGPattern*>{piece});
    ASSERT_EQ(m_tool.m_piecePreviews.size(), 1u);
    EXPECT_EQ(m_tool.UndoStep(), 1);
    EXPECT_TRUE(m_tool.m_selPieces.empty());
    EXPECT_EQ(m_tool.m_nStep, 2);
    m_tool.Cancel();
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(m_bytes.m_nPushes, 0);

    DraftAxis();
    Click(m_tool, PieceAt(piece, {4000, 3000}));
    const int redraws = m_draft.m_nBarRedraws;
    RightClick(m_tool, {30000, 30000});
    ASSERT_EQ(m_style->GetPatternListCount(), 2);
    CGPattern* copy = m_style->GetLastPattern();
    EXPECT_EQ(g_PatternSelection.GetSelected(), std::vector<CGPattern*>{copy});
    EXPECT_GT(m_draft.m_nBarRedraws, redraws);
    std::vector<CPoint> expected, got;
    for (int i = 0; i < 3; ++i) {
        const CPoint source = PatternToWorkPoint(piece, BorderCorner(piece, i, 1).x, BorderCorner(piece, i, 1).y);
        expected.emplace_back(20000 - source.x, source.y);
        const CPoint flipped = BorderCorner(copy, i, 1);
        got.push_back(PatternToWorkPoint(copy, flipped.x, flipped.y));
    }
    auto byX = [](CPoint a, CPoint b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
    std::sort(expected.begin(), expected.end(), byX);
    std::sort(got.begin(), got.end(), byX);
    for (int i = 0; i < 3; ++i) ExpectNear(got[i], expected[i]);
    EXPECT_EQ(BorderCorner(piece, 1, 1), CPoint(8000, 0)) << "the source stays";
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
}

// A flipped piece's text covers the mirror image of the text's old box and
// reads the right way round in it: on an oblique axis, on a piece turned in
// the work area, in every size (the anchor grades).
TEST_F(MirrorPasteTest, AFlippedTextCoversTheMirrorImageOfItsBox) {
    const struct {
        const char* what;
        double turn;
        CPoint axisEnd;  // from (10000, -20000)
        int escapement;
        int flipped;  // the escapement after, -1: not checked alone
    } cases[] = {
        {"45 degrees down, text along x", 0.0, {20000, -10000}, 0, 2700},
        {"45 degrees down, text at 30", 0.0, {20000, -10000}, 300, 2400},
        {"45 degrees up, text at 30", 0.0, {20000, -30000}, 300, 600},
        {"vertical, text at 30", 0.0, {10000, -10000}, 300, 1500},
        {"45 degrees down, piece turned 30", M_PI / 6, {20000, -10000}, 0, -1},
        {"45 degrees up, piece turned 30, text at 100", M_PI / 6, {20000, -30000}, 1000, -1},
    };
    const std::vector<BYTE> empty = Bytes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGPattern* piece = Piece({{0, 0}, {8000, 0}, {8000, 8000}, {0, 8000}}, {-30000, 0}, c.turn);
        auto* anchor = new CGDPPoint(piece, 0, 0);
        for (int s = 0; s < 3; ++s) anchor->SetPos(s, 2000 + 300 * s, 3000 + 100 * s);
        piece->AddCtrlPoint(anchor);
        LOGFONT font{};
        font.lfHeight = 500;
        font.lfWidth = 250;
        font.lfEscapement = c.escapement;
        auto* text = CGPatternText::CGPatternTextFromParams(piece, anchor, font, "FRONT");
        piece->AddPrimitive(text);
        piece->AddToSize(-1, text);
        // The old box's corners in the work area, per size.
        auto workCorners = [](CGPattern* on, CGPatternText* t, int s) {
            CPoint c0, c1, c2, c3;
            t->GetTextCorners(s, &c0, &c1, &c2, &c3);
            std::vector<CPoint> out;
            for (CPoint p : {c0, c1, c2, c3}) out.push_back(PatternToWorkPoint(on, p.x, p.y));
            return out;
        };
        std::vector<std::vector<CPoint>> before;
        for (int s = 0; s < 3; ++s) before.push_back(workCorners(piece, text, s));

        Click(m_tool, {10000, -20000});
        Click(m_tool, c.axisEnd);
        ASSERT_EQ(m_tool.m_nStep, 2);
        ASSERT_EQ(m_tool.m_ptAxisEnd, c.axisEnd);
        Click(m_tool, PieceAt(piece, {6000, 6000}));
        ASSERT_EQ(m_tool.m_selPieces, std::vector<CGPattern*>{piece});
        RightClick(m_tool, {90000, 90000});
        CGPattern* copy = m_style->GetLastPattern();
        ASSERT_NE(copy, piece);
        const auto texts = Primitives<CGPatternText>(copy);
        ASSERT_EQ(texts.size(), 1u);
        CGDPPoint* kept = nullptr;
        std::vector<std::string> strings;
        LOGFONT after{};
        texts[0]->GetTextAttributes(&kept, &strings, &after);
        if (c.flipped >= 0) {
            EXPECT_EQ(after.lfEscapement, c.flipped);
        }
        auto byXY = [](CPoint a, CPoint b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(s);
            std::vector<CPoint> want;
            for (CPoint p : before[static_cast<std::size_t>(s)]) {
                CPoint r;
                MirrorPoint2P(p, CPoint(10000, -20000), c.axisEnd, r);
                want.push_back(r);
            }
            std::vector<CPoint> got = workCorners(copy, texts[0], s);
            std::sort(want.begin(), want.end(), byXY);
            std::sort(got.begin(), got.end(), byXY);
            for (std::size_t i = 0; i < 4; ++i) ExpectNear(got[i], want[i], 4);
            // The new box starts where the old height corner went.
            CPoint r;
            MirrorPoint2P(before[static_cast<std::size_t>(s)][1], CPoint(10000, -20000), c.axisEnd, r);
            ExpectNear(PatternToWorkPoint(copy, kept->GetPos(s).x, kept->GetPos(s).y), r, 4);
        }
        // The next case starts on an empty style again.
        EXPECT_EQ(m_tool.m_nStep, 0);
        g_PatternSelection.Clear();
        m_bytes.m_entries = {empty};
        ASSERT_EQ(m_bytes.RollBack(), 1);
    }
}

// In move mode a mirrored assistant curve is a new curve, and the drill holes
// that rested on the old line rest on the new one.
TEST_F(MirrorPasteTest, AMovedCurveTakesTheHolesAlong) {
    CGPattern* piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}});
    CGAssistantCurve* curve = PieceLine(piece, {{2000, 15000}, {8000, 15000}}, [](CPoint p, int, int) { return p; });
    for (int s = 0; s < 3; ++s) curve->Rebuild(s);
    CGDPLine* line = curve->GetLine();
    auto* row = new CGDrillHole(piece);
    row->SetBySpacing(line, {1, 1, 1}, NodePoints(line)[0], 1, {1000, 1000, 1000}, {{}, {}, {}});
    piece->AddPrimitive(row);
    piece->AddToSize(-1, row);
    piece->RebuildLinks();
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    Click(m_tool, PieceAt(piece, {10000, 5000}));
    Click(m_tool, PieceAt(piece, {10000, 12000}));
    Click(m_tool, PieceAt(piece, {5000, 15000}));
    ASSERT_EQ(m_tool.m_selPieceElements, std::vector<CGPPrimitive*>{curve});
    RightClick(m_tool, {90000, 90000});
    const auto curves = Primitives<CGAssistantCurve>(piece);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_NE(curves[0], curve);
    EXPECT_EQ(row->GetAnchor(), curves[0]->GetLine());
    auto ends = Positions(curves[0]->GetLine(), 1);
    std::sort(ends.begin(), ends.end(), [](CPoint a, CPoint b) { return a.x < b.x; });
    EXPECT_EQ(ends, (std::vector<CPoint>{{12000, 15000}, {18000, 15000}}));
}

// From every step Esc, the in-tool undo and a tool switch leave the bytes
// and the undo list as they were.
TEST_F(MirrorPasteTest, EveryStepEndsWithoutAnEntry) {
    CGDPLine* line = Line({Point({1000, 1000}), Point({5000, 1000})});
    const std::vector<BYTE> before = Bytes();
    const std::function<void()> ends[] = {[&] { m_tool.Cancel(); }, [&] { while (m_tool.CanUndoStep()) m_tool.UndoStep(); },
                                          [&] { m_tool.Deactivate(); }};
    for (int step = 1; step <= 3; ++step)
        for (const auto& end : ends) {
            SCOPED_TRACE(step);
            Click(m_tool, {10000, -20000});
            if (step >= 2) Click(m_tool, {10030, -10000});
            if (step >= 3) Click(m_tool, {3000, 1000});
            EXPECT_EQ(m_tool.m_selElements.size(), step >= 3 ? 1u : 0u);
            end();
            m_tool.Reset();
            EXPECT_EQ(m_tool.m_nStep, 0);
            EXPECT_TRUE(m_tool.m_selElements.empty());
        }
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(m_bytes.m_nPushes, 0);
    EXPECT_EQ(Positions(line, 1), (std::vector<CPoint>{{1000, 1000}, {5000, 1000}}));
}

}  // namespace
