// The move and copy tool on the drafting harness, with undo entries as the
// design file's bytes: selections carried through the drafting area and
// pieces in every size, flips, the offset dialog, and the keys.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "geometry/PointsLines.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/DecoratedLine.h"
#include "model/elements/GDPText.h"
#include "model/elements/GLengthRecord.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GPatternText.h"
#include "tooldialogs/MoveAmountDlg.h"
#include "tools/transform/MovePaste.h"

#include <cstdlib>

namespace {

class MovePasteTest : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_draft.m_tools[ID_TOOL_MOVE_PASTE] = &m_tool;
        m_a = Point({1000, 1000});
        m_b = Point({5000, 1000}, 100);  // graded: 100 a size in x
        m_c = Point({5000, 4000});
        m_ab = Line({m_a, m_b});
        m_bc = Line({m_b, m_c});
        m_neighbour = Line({m_b, Point({9000, 1000})});
    }
    void SetMoveMode() {
        if (m_tool.m_copyMode) {
            m_tool.OnShiftDown();
            m_tool.OnShiftUp();
        }
    }
    std::vector<CGDPLine*> NewLinesSince(const std::vector<CGDPLine*>& before) {
        std::vector<CGDPLine*> out;
        for (CGDPLine* l : StyleElements<CGDPLine>())
            if (std::find(before.begin(), before.end(), l) == before.end()) out.push_back(l);
        return out;
    }
    bool InStyle(const CGDPPrimitive* e) {
        for (CGDPPrimitive* x : StyleElements<CGDPPrimitive>())
            if (x == e) return true;
        return false;
    }
    // Selects the two lines by clicks, ends the selection and takes a as the start.
    void SelectAndStart() {
        Click(m_tool, {3000, 1000});
        Click(m_tool, {5000, 2500});
        ASSERT_EQ(m_tool.m_selElements.size(), 2u);
        RightClick(m_tool, {30000, 30000});
        ASSERT_EQ(m_tool.m_placing, 1);
        Click(m_tool, {1000, 1000});
        ASSERT_EQ(m_tool.m_nStep, 1);
        ASSERT_EQ(m_tool.m_startPoint, CPoint(1000, 1000));
    }

    CTMovePaste m_tool;
    CGDPPoint *m_a = nullptr, *m_b = nullptr, *m_c = nullptr;
    CGDPLine *m_ab = nullptr, *m_bc = nullptr, *m_neighbour = nullptr;
};

// Two lines sharing b, carried by (20000, 10000) with every flip of the
// cycle, copied and moved: the copies share one new point, every size moves
// rigidly, a move leaves the neighbour on the old b, and undo gives the bytes back.
TEST_F(MovePasteTest, DraftingLinesCarriedWithEveryFlipInCopyAndMoveMode) {
    struct Flip {
        int rightClicks;
        int h, v;
    } flips[] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}, {3, 0, 1}, {4, 0, 0}};
    for (int copy : {1, 0}) {
        for (const Flip& f : flips) {
            SCOPED_TRACE(testing::Message() << "copy " << copy << ", right clicks " << f.rightClicks);
            if (m_tool.m_copyMode != copy) {
                m_tool.OnShiftDown();
                m_tool.OnShiftUp();
            }
            const std::vector<BYTE> before = Bytes();
            const auto linesBefore = StyleElements<CGDPLine>();
            SelectAndStart();
            for (int i = 0; i < f.rightClicks; ++i) RightClick(m_tool, {30000, 30000});
            EXPECT_EQ(m_tool.m_flipH, f.h);
            EXPECT_EQ(m_tool.m_flipV, f.v);
            Click(m_tool, {21000, 11000});
            EXPECT_EQ(m_tool.m_placing, 0) << "the tool is reset";
            EXPECT_EQ(m_tool.m_copyMode, copy) << "the mode outlives the gesture";
            const auto made = NewLinesSince(linesBefore);
            ASSERT_EQ(made.size(), 2u);
            const auto p1 = NodePoints(made[0]), p2 = NodePoints(made[1]);
            EXPECT_EQ(p1.back(), p2.front()) << "the shared end is copied once";
            for (int s = 0; s < 3; ++s) {
                auto expect = [&](CPoint p) {
                    if (f.h) p.x = 2000 - p.x;
                    if (f.v) p.y = 2000 - p.y;
                    return CPoint(p.x + 20000, p.y + 10000);
                };
                EXPECT_EQ(p1[0]->GetPos(s), expect(CPoint(1000, 1000))) << "size " << s;
                EXPECT_EQ(p1[1]->GetPos(s), expect(CPoint(5000 + 100 * (s - 1), 1000))) << "size " << s;
                EXPECT_EQ(p2[1]->GetPos(s), expect(CPoint(5000, 4000))) << "size " << s;
            }
            EXPECT_EQ(InStyle(m_ab), copy == 1);
            EXPECT_EQ(InStyle(m_bc), copy == 1);
            EXPECT_EQ(NodePoints(m_neighbour).front(), m_b) << "the neighbour keeps the old point";
            EXPECT_TRUE(InStyle(m_b));
            CheckModelInEverySize();
            ASSERT_EQ(m_bytes.m_entries.size(), 1u);
            ASSERT_EQ(m_bytes.RollBack(), 1);
            EXPECT_EQ(Bytes(), before) << "undo gives the bytes of before";
            // The style was read back: find the elements again.
            auto lines = StyleElements<CGDPLine>();
            ASSERT_EQ(lines.size(), 3u);
            m_ab = lines[0];
            m_bc = lines[1];
            m_neighbour = lines[2];
            m_a = NodePoints(m_ab)[0];
            m_b = NodePoints(m_ab)[1];
            m_c = NodePoints(m_bc)[1];
        }
    }
}

// Esc, the in-tool undo and a tool switch from every step drop the gesture
// and leave the bytes and the undo list as they were.
TEST_F(MovePasteTest, EscUndoStepAndSwitchLeaveNothingBehind) {
    const std::vector<BYTE> before = Bytes();
    const std::function<void()> ends[] = {[&] { m_tool.Cancel(); }, [&] { m_tool.UndoStep(); },
                                          [&] { m_tool.Deactivate(); }};
    for (int step = 0; step < 3; ++step) {
        for (const auto& end : ends) {
            SCOPED_TRACE(testing::Message() << "step " << step);
            Click(m_tool, {3000, 1000});
            EXPECT_EQ(m_tool.CanUndoStep(), 1);
            if (step >= 1) RightClick(m_tool, {30000, 30000});
            if (step >= 2) Click(m_tool, {1000, 1000});
            end();
            EXPECT_FALSE(m_tool.HasSelection());
            EXPECT_EQ(m_tool.m_placing, 0);
            EXPECT_EQ(m_tool.CanUndoStep(), 0);
        }
    }
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(m_bytes.m_nPushes, 0);
}

TEST_F(MovePasteTest, ShiftTogglesOncePerPressAndCtrlKeepsOneAxis) {
    EXPECT_EQ(m_tool.m_copyMode, 1) << "copy at first";
    for (int repeat = 0; repeat < 3; ++repeat) m_tool.OnShiftDown();
    EXPECT_EQ(m_tool.m_copyMode, 0);
    EXPECT_EQ(m_draft.m_nCursor, 633);
    m_tool.OnShiftUp();
    m_tool.OnShiftDown();
    EXPECT_EQ(m_tool.m_copyMode, 1);
    EXPECT_EQ(m_draft.m_nCursor, 825);
    m_tool.OnShiftUp();
    m_tool.Cancel();
    EXPECT_EQ(m_tool.m_copyMode, 1);

    SelectAndStart();
    struct Case {
        CPoint cursor, expected;
    } cases[] = {
        {{1300, 1300}, {1300, 1000}},  // |dx| = |dy|: horizontal
        {{1200, 700}, {1000, 700}},
        {{-2000, 1500}, {-2000, 1000}},
    };
    for (const Case& c : cases) {
        Move(m_tool, c.cursor, MK_CONTROL);
        EXPECT_EQ(m_tool.m_currentPoint, c.expected) << c.cursor.x << "," << c.cursor.y;
        EXPECT_EQ(m_tool.m_PickState.m_Pick.m_pt, c.expected);
    }
}

// Enter opens the offset dialog only once the start is chosen; its values
// move the preview live, OK places the copy, Cancel drops the gesture.
TEST_F(MovePasteTest, EnterOpensTheOffsetDialogThatMovesThePreview) {
    Click(m_tool, {3000, 1000});
    m_tool.OnEnterDown();  // nothing yet: no dialog is expected
    RightClick(m_tool, {30000, 30000});
    Click(m_tool, {1000, 1000});
    Move(m_tool, {1500, 1800});
    CPoint live;
    m_runner.ExpectDialog<CMoveAmountDlg>(IDD_OFFSET, [&](CMoveAmountDlg& dlg) {
        EXPECT_EQ(dlg.m_nX, 500);
        EXPECT_EQ(dlg.m_nY, 800);
        dlg.m_strX = "100";
        dlg.m_strY = "-50";  // shown upwards: 50 mm down in the model
        dlg.OnChangeXY();
        live = m_tool.m_currentPoint;
        dlg.OnOK();
    });
    const auto linesBefore = StyleElements<CGDPLine>();
    m_tool.OnEnterDown();
    EXPECT_EQ(live, CPoint(11000, 6000));
    const auto made = NewLinesSince(linesBefore);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(Positions(made[0], 1), (std::vector<CPoint>{{11000, 6000}, {15000, 6000}}));

    const std::vector<BYTE> before = Bytes();
    const std::size_t entries = m_bytes.m_entries.size();
    Click(m_tool, {3000, 1000});
    RightClick(m_tool, {30000, 30000});
    Click(m_tool, {1000, 1000});
    m_runner.ExpectDialog<CMoveAmountDlg>(IDD_OFFSET, [](CMoveAmountDlg& dlg) { dlg.OnCancel(); });
    m_tool.OnEnterDown();
    EXPECT_FALSE(m_tool.HasSelection());
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(m_bytes.m_entries.size(), entries);
}

// A length record that measures a moved line measures the moved copy and
// shows the same length.
TEST_F(MovePasteTest, ALengthRecordFollowsAMovedLine) {
    auto* record = new CGLengthRecord(m_style);
    CGLengthItemList items;
    items.AddTail(new CGLengthItem(record, 1, m_a, m_b, m_ab));
    record->SetItems(items);
    m_style->AddLengthRecord(record);
    m_style->RebuildLinks();
    record->Recalculate();
    const int length = record->GetLength(1);
    ASSERT_EQ(length, 4000);
    SetMoveMode();
    Click(m_tool, {3000, 1000});
    RightClick(m_tool, {30000, 30000});
    Click(m_tool, {1000, 1000});
    Click(m_tool, {21000, 11000});
    ASSERT_EQ(m_style->GetLengthRecordCount(), 1);
    CGLengthRecord* after = m_style->GetLengthRecordAt(0);
    CGLengthItemList now;
    after->GetItems(&now);
    ASSERT_EQ(now.GetCount(), 1);
    auto* line = dynamic_cast<CGDPLine*>(now.GetHead()->GetLine());
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line, m_ab);
    EXPECT_EQ(Positions(line, 1).front(), CPoint(21000, 11000));
    EXPECT_EQ(after->GetLength(1), length);
}

// The pen's Shift + right click with a selection hands it to the tool,
// which goes on to the start point.
TEST_F(MovePasteTest, ThePenHandsItsSelectionOver) {
    m_pen.m_SelElements = {m_ab};
    RightClick(m_pen, {30000, 30000}, MK_SHIFT);
    EXPECT_EQ(m_pen.GetHelper(), &m_tool);
    EXPECT_EQ(m_tool.m_selElements, std::vector<CGDPPrimitive*>{m_ab});
    EXPECT_EQ(m_tool.m_placing, 1);
    EXPECT_EQ(m_tool.m_shiftHeld, 1) << "the Shift of the hand-over toggles nothing";
    m_tool.OnShiftDown();
    EXPECT_EQ(m_tool.m_copyMode, 1);
}

// Once the start is chosen, a line previews as it draws itself: its
// decoration, in its own line type, carried by the cursor's move.
TEST_F(MovePasteTest, ThePreviewShowsALinesDecorationAndLineType) {
    m_ab->SetDecoration(DECO_ZIGZAG, 0, 200, 500);
    m_ab->SetLineType(2);
    m_ab->Invalidate();
    SelectAndStart();
    Move(m_tool, {21000, 11000});
    const CSize move = m_tool.m_currentPoint - m_tool.m_startPoint;
    ASSERT_NE(move, CSize(0, 0));
    CPointList decorated, moved;
    m_ab->GetSizePolyline(m_style->GetBaseSizeIndex(), &decorated);
    ASSERT_GT(decorated.GetCount(), 10);
    OffsetPointList(decorated, move.cx, move.cy, moved);
    CRecordingDC drawn, line;
    m_tool.Draw(&drawn);
    CMarkProbe<CTMovePaste>().DrawPointList(nullptr, &line, moved, 2, g_LineThickness + 2.0f, g_MarkColor1);
    EXPECT_TRUE(DrawsWithin(drawn, line));
}

// ---- the transfers between the drafting area and pieces, called directly.

class MovePasteTransfer : public MovePasteTest {
protected:
    // A work-area position of a point of a piece (or the drafting area).
    static CPoint Work(const CGPattern* piece, CPoint p) { return PatternToWorkPoint(piece, p.x, p.y); }
    // A copy of a piece's primitive, flipped about the start point and laid
    // back on it.
    void CopyFlippedInPlace(CGPPrimitive* primitive, int h, int v, CPoint start) {
        m_tool.Reset();
        m_tool.m_flipH = h;
        m_tool.m_flipV = v;
        m_tool.m_selPrimitives = {primitive};
        m_tool.m_selPrimitiveSizes = {1};
        m_tool.m_startPoint = start;
        m_tool.TransferPieceToPiece(primitive->GetPattern(), primitive->GetPattern(), start);
    }
    static void ExpectNear(CPoint got, CPoint want, const char* what) {
        EXPECT_LE(std::abs(got.x - want.x), 2) << what << ": " << got.x << " vs " << want.x;
        EXPECT_LE(std::abs(got.y - want.y), 2) << what << ": " << got.y << " vs " << want.y;
    }
};

// Into a piece turned 30° and out of it again, the shape moves rigidly as
// seen in the work area: a graded line keeps its grade, a point mark carried
// out keeps the base size only.
TEST_F(MovePasteTransfer, IntoAndOutOfATurnedPieceTheShapeMovesRigidly) {
    CGPattern* piece = Piece({{0, 0}, {30000, 0}, {30000, 20000}}, {-40000, 0}, M_PI / 6);
    const CPoint endWork(50000, 30000);
    m_tool.m_selElements = {m_ab};
    m_tool.m_startPoint = CPoint(1000, 1000);
    m_tool.TransferDraftToPiece(piece, WorkToPatternPoint(piece, endWork.x, endWork.y));
    auto curves = Primitives<CGAssistantCurve>(piece);
    ASSERT_EQ(curves.size(), 1u);
    const auto points = NodePoints(curves[0]->GetLine());
    for (int s = 0; s < 3; ++s) {
        ExpectNear(Work(piece, points[0]->GetPos(s)), {50000, 30000}, "start");
        ExpectNear(Work(piece, points[1]->GetPos(s)), {54000 + 100 * (s - 1), 30000}, "graded end");
    }
    for (int s = 0; s < 3; ++s) EXPECT_TRUE(piece->IsInSize(s, curves[0]));

    // Out again, with a point mark of the piece whose point is graded.
    CGPointMark* mark = AddPieceMark(piece, {1000, 1000});
    mark->GetPoint()->SetPos(2, 1500, 1000);
    m_tool.Reset();
    m_tool.m_selPrimitives = {curves[0], mark};
    m_tool.m_selPrimitiveSizes = {1, 1};
    const CPoint start = points[0]->GetPos(1);
    m_tool.m_startPoint = start;
    const auto pointsBefore = StyleElements<CGDPPoint>();
    m_tool.TransferPieceToDraft(piece, CPoint(0, 0));
    const CSize d = CPoint(0, 0) - Work(piece, start);
    std::vector<CGDPPoint*> made;
    for (CGDPPoint* p : StyleElements<CGDPPoint>())
        if (std::find(pointsBefore.begin(), pointsBefore.end(), p) == pointsBefore.end()) made.push_back(p);
    ASSERT_EQ(made.size(), 3u);
    for (int s = 0; s < 3; ++s) {
        ExpectNear(made[0]->GetPos(s), {0, 0}, "line start");
        ExpectNear(made[1]->GetPos(s), {4000, 0}, "line end, base size in every size");
        const CPoint markWork = Work(piece, {1000, 1000});
        ExpectNear(made[2]->GetPos(s), {markWork.x + d.cx, markWork.y + d.cy}, "mark, base size in every size");
    }
    EXPECT_TRUE(made[2]->IsVisible());
}

// A piece text carried into a piece turned 90° further gains 900 tenths of
// a degree; flips leave the font alone.
TEST_F(MovePasteTransfer, TextsTurnWithTheFrames) {
    CGPattern* a = Piece({{0, 0}, {10000, 0}, {10000, 10000}}, {0, 0}, 0.0);
    CGPattern* b = Piece({{0, 0}, {10000, 0}, {10000, 10000}}, {-30000, 0}, M_PI / 2);
    auto* anchor = new CGDPPoint(a, 0, 1);
    a->AddCtrlPoint(anchor);
    anchor->SetPos(-1, 2000, 2000);
    LOGFONT font;
    font.lfEscapement = 100;
    font.lfOrientation = 100;
    auto* text = CGPatternText::CGPatternTextFromParams(a, anchor, font, "FRONT");
    a->AddPrimitive(text);
    a->AddToSize(-1, text);
    for (int flips = 0; flips < 2; ++flips) {
        m_tool.Reset();
        m_tool.m_flipH = flips;
        m_tool.m_selPrimitives = {text};
        m_tool.m_selPrimitiveSizes = {1};
        m_tool.m_startPoint = CPoint(2000, 2000);
        m_tool.TransferPieceToPiece(a, b, CPoint(5000, 5000));
        auto texts = Primitives<CGPatternText>(b);
        ASSERT_EQ(texts.size(), static_cast<std::size_t>(flips + 1));
        CGDPPoint* newAnchor = nullptr;
        std::vector<std::string> lines;
        LOGFONT got;
        texts.back()->GetTextAttributes(&newAnchor, &lines, &got);
        EXPECT_EQ(got.lfEscapement, 1000);
        EXPECT_EQ(got.lfOrientation, 1000);
        ASSERT_NE(newAnchor, nullptr);
        EXPECT_EQ(newAnchor->GetPos(1), CPoint(5000, 5000));
    }
}

// Moved out of a piece, a text leaves its anchor hidden where something else
// still uses it; a copy's anchor, and a point hole's, keep the source's colour.
TEST_F(MovePasteTransfer, AMovedTextHidesTheAnchorItLeavesAndCopiesKeepTheAnchorsColour) {
    for (const bool intoDrafting : {false, true}) {
        SCOPED_TRACE(intoDrafting ? "into the drafting area" : "into another piece");
        CGPattern* a = Piece({{0, 0}, {10000, 0}, {10000, 10000}}, {0, 0}, 0.0);
        CGPattern* b = Piece({{0, 0}, {10000, 0}, {10000, 10000}}, {-30000, 0}, 0.0);
        CGPointMark* mark = AddPieceMark(a, {2000, 2000});
        CGDPPoint* anchor = mark->GetPoint();
        anchor->SetColor(RGB(10, 20, 30));
        anchor->SetVisible(1);
        LOGFONT font{};
        auto* text = CGPatternText::CGPatternTextFromParams(a, anchor, font, "FRONT");
        a->AddPrimitive(text);
        a->AddToSize(-1, text);
        auto* hole = new CGDrillHole(a, anchor, CGDrillAttr{});
        a->AddPrimitive(hole);
        a->AddToSize(-1, hole);
        m_tool.Reset();
        m_tool.m_copyMode = 0;
        m_tool.m_selPrimitives = {text};
        m_tool.m_selPrimitiveSizes = {1};
        m_tool.m_startPoint = CPoint(2000, 2000);
        if (intoDrafting) m_tool.TransferPieceToDraft(a, CPoint(5000, 5000));
        else m_tool.TransferPieceToPiece(a, b, CPoint(5000, 5000));
        EXPECT_EQ(a->FindPrimitive(text), nullptr);
        ASSERT_NE(a->FindCtrlPoint(anchor), nullptr) << "the mark still stands on it";
        EXPECT_FALSE(anchor->IsVisible());
        if (intoDrafting) continue;
        CGDPPoint* moved = nullptr;
        std::vector<std::string> lines;
        LOGFONT got;
        auto texts = Primitives<CGPatternText>(b);
        ASSERT_EQ(texts.size(), 1u);
        texts[0]->GetTextAttributes(&moved, &lines, &got);
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(moved->GetColor(), RGB(10, 20, 30));
        // A copied hole on the point.
        m_tool.Reset();
        m_tool.m_copyMode = 1;
        m_tool.m_selPrimitives = {hole};
        m_tool.m_selPrimitiveSizes = {1};
        m_tool.m_startPoint = CPoint(2000, 2000);
        m_tool.TransferPieceToPiece(a, b, CPoint(6000, 6000));
        auto holes = Primitives<CGDrillHole>(b);
        ASSERT_EQ(holes.size(), 1u);
        auto* holeAnchor = dynamic_cast<CGDPPoint*>(holes[0]->GetAnchor());
        ASSERT_NE(holeAnchor, nullptr);
        EXPECT_EQ(holeAnchor->GetColor(), RGB(10, 20, 30));
    }
}

// Holes aimed at the drafting area stay in their piece; a buttonhole flipped
// on the way turns as its reflection does.
// A line carried into a piece, and a piece's line carried out to the
// drafting area: its node points are new hidden points in the line colour,
// its tangent points new white ones that show.
TEST_F(MovePasteTransfer, CarriedTangentPointsAreWhiteAndShown) {
    CGPattern* piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}}, {-50000, 0}, 0.0);
    auto expectLook = [](CGDPLine* line) {
        ASSERT_NE(line, nullptr);
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        ASSERT_EQ(nodes.GetCount(), 2);
        for (const CGDCtrlPoint* node : nodes) {
            EXPECT_EQ(node->m_pPoint->GetColor(), g_LineColor);
            EXPECT_FALSE(node->m_pPoint->IsVisible());
        }
        for (const CGDPPoint* handle : {nodes.GetHead()->m_pStartTangent, nodes.GetTail()->m_pEndTangent}) {
            ASSERT_NE(handle, nullptr);
            EXPECT_EQ(handle->GetColor(), RGB(255, 255, 255));
            EXPECT_TRUE(handle->IsVisible());
        }
    };
    {
        SCOPED_TRACE("into a piece");
        CGDCtrlPointList nodes;
        m_ab->GetNodes(&nodes);
        nodes.GetHead()->m_pStartTangent = Point({2000, 3000});
        nodes.GetTail()->m_pEndTangent = Point({4000, 3000});
        m_style->UpdateCtrlPoint(m_ab);
        Click(m_tool, {3000, 1000});
        ASSERT_EQ(m_tool.m_selElements.size(), 1u);
        RightClick(m_tool, {90000, 90000});
        Click(m_tool, {1000, 1000});
        ASSERT_EQ(m_tool.m_nStep, 1);
        Click(m_tool, PieceAt(piece, {5000, 2000}));
        const auto curves = Primitives<CGAssistantCurve>(piece);
        ASSERT_EQ(curves.size(), 1u);
        expectLook(curves[0]->GetLine());
    }
    {
        SCOPED_TRACE("out to the drafting area");
        m_tool.Reset();
        CGAssistantCurve* curve = Primitives<CGAssistantCurve>(piece).front();
        const auto linesBefore = StyleElements<CGDPLine>();
        const CPoint at = PieceAt(piece, {7000, 2000});
        Click(m_tool, at);
        ASSERT_EQ(m_tool.m_selPrimitives, std::vector<CGPPrimitive*>{curve});
        RightClick(m_tool, {90000, 90000});
        Click(m_tool, at);
        ASSERT_EQ(m_tool.m_nStep, 1);
        Click(m_tool, {-30000, -30000});
        const auto made = NewLinesSince(linesBefore);
        ASSERT_EQ(made.size(), 1u);
        expectLook(made[0]);
    }
    CheckModelInEverySize();
}

TEST_F(MovePasteTransfer, HolesStayInTheirPieceAndButtonholesTurnAsReflections) {
    CGPattern* piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}}, {0, 0}, 0.0);
    auto* anchor = new CGDPPoint(piece, 0, 1);
    piece->AddCtrlPoint(anchor);
    anchor->SetPos(-1, 15000, 5000);
    auto* drill = new CGDrillHole(piece);
    drill->SetOnPoint(anchor);
    piece->AddPrimitive(drill);
    piece->AddToSize(-1, drill);
    auto* hole = new CGButtonHole(piece, anchor, CGButtonHoleAttr(0, 30.0, 1500, 300, 0, 0, 0));
    piece->AddPrimitive(hole);
    piece->AddToSize(-1, hole);
    ASSERT_DOUBLE_EQ(hole->GetAttributes().m_dAngle, 30.0);
    for (int s = 0; s < 3; ++s) {
        drill->Rebuild(s);
        hole->Rebuild(s);
    }

    // Through the tool: selected, started in the piece, ended outside every piece.
    const std::size_t draftPoints = StyleElements<CGDPPoint>().size();
    const CPoint at = PieceAt(piece, {15000, 5000});
    Click(m_tool, at);
    ASSERT_EQ(m_tool.m_selPrimitives.size(), 1u);
    RightClick(m_tool, {90000, 90000});
    EXPECT_EQ(m_tool.m_hasHoles, 1);
    Click(m_tool, at);
    ASSERT_EQ(m_tool.m_nStep, 1);
    Click(m_tool, {-30000, -30000});
    EXPECT_EQ(Primitives<CGDrillHole>(piece).size() + Primitives<CGButtonHole>(piece).size(), 3u);
    EXPECT_EQ(StyleElements<CGDPPoint>().size(), draftPoints) << "nothing reached the drafting area";

    // Into another piece turned 90°: the holes go there, on a copied anchor.
    CGPattern* other = Piece({{0, 0}, {20000, 0}, {20000, 20000}}, {-50000, 0}, M_PI / 2);
    m_tool.Reset();
    m_tool.m_selPrimitives = {drill, hole};
    m_tool.m_selPrimitiveSizes = {1, 1};
    m_tool.m_startPoint = CPoint(15000, 5000);
    m_tool.TransferPieceToPiece(piece, other, CPoint(3000, 4000));
    ASSERT_EQ(Primitives<CGDrillHole>(other).size(), 1u);
    ASSERT_EQ(Primitives<CGButtonHole>(other).size(), 1u);
    auto* moved = dynamic_cast<CGDPPoint*>(Primitives<CGDrillHole>(other)[0]->GetAnchor());
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetOwnerPattern(), other);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(moved->GetPos(s), CPoint(3000, 4000));
    EXPECT_EQ(Primitives<CGButtonHole>(other)[0]->GetAnchor(), moved) << "a shared anchor is copied once";
    EXPECT_DOUBLE_EQ(Primitives<CGButtonHole>(other)[0]->GetAttributes().m_dAngle, 30.0) << "turns alone do not turn it";

    struct Case {
        int h, v;
        double expected;
    } cases[] = {{0, 0, 30}, {1, 0, 150}, {1, 1, 210}, {0, 1, 330}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flips " << c.h << c.v);
        m_tool.Reset();
        m_tool.m_flipH = c.h;
        m_tool.m_flipV = c.v;
        m_tool.m_selPrimitives = {hole};
        m_tool.m_selPrimitiveSizes = {1};
        m_tool.m_startPoint = CPoint(15000, 5000);
        m_tool.TransferPieceToPiece(piece, piece, CPoint(8000, 8000));
        auto holes = Primitives<CGButtonHole>(piece);
        EXPECT_NEAR(holes.back()->GetAttributes().m_dAngle, c.expected, 1e-9);
        auto* newAnchor = dynamic_cast<CGDPPoint*>(holes.back()->GetAnchor());
        ASSERT_NE(newAnchor, nullptr);
        EXPECT_EQ(newAnchor->GetPos(0), CPoint(8000, 8000));
    }

    // A buttonhole angle far beyond a turn (a file may hold any finite one)
    // comes into the turn at once: -1e17 degrees is 80.
    hole->SetAttributes(CGButtonHoleAttr(0, 1e17, 1500, 300, 0, 0, 0));
    m_tool.Reset();
    m_tool.m_flipV = 1;
    m_tool.m_selPrimitives = {hole};
    m_tool.m_selPrimitiveSizes = {1};
    m_tool.m_startPoint = CPoint(15000, 5000);
    m_tool.TransferPieceToPiece(piece, piece, CPoint(8000, 8000));
    EXPECT_DOUBLE_EQ(Primitives<CGButtonHole>(piece).back()->GetAttributes().m_dAngle, 80.0);
}

// The flip axes are the screen's: in a piece turned a quarter turn the
// horizontal flip mirrors about the piece's own x axis, so a buttonhole at 30
// degrees comes out at 330, at the place its mirrored anchor gives.
TEST_F(MovePasteTransfer, AButtonholeInATurnedPieceFlipsAboutTheScreenAxes) {
    CGPattern* piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}}, {0, 0}, M_PI / 2);
    auto* anchor = new CGDPPoint(piece, 0, 1);
    piece->AddCtrlPoint(anchor);
    anchor->SetPos(-1, 15000, 5000);
    auto* hole = new CGButtonHole(piece, anchor, CGButtonHoleAttr(0, 30.0, 1500, 300, 0, 0, 0));
    piece->AddPrimitive(hole);
    piece->AddToSize(-1, hole);
    struct Case {
        int h, v;
        double expected;
    } cases[] = {{1, 0, 330}, {0, 1, 150}, {1, 1, 210}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flips " << c.h << c.v);
        CopyFlippedInPlace(hole, c.h, c.v, CPoint(10000, 10000));
        auto holes = Primitives<CGButtonHole>(piece);
        EXPECT_NEAR(holes.back()->GetAttributes().m_dAngle, c.expected, 1e-9);
        // The anchor mirrored about the same axes through the start: the
        // screen's vertical is the piece's x axis.
        const CPoint want(c.v ? 5000 : 15000, c.h ? 15000 : 5000);
        ExpectNear(dynamic_cast<CGDPPoint*>(holes.back()->GetAnchor())->GetPos(1), want, "anchor");
    }
}

// Every transfer, copy and move, through the flip cycle: the copy is the
// source moved rigidly as seen in the work area (the vector from the start
// turned into the work area, flipped about the screen axes through the start,
// laid at the end) in every size; a piece's grade moves along, a drafting
// line made from a piece keeps the base size.
TEST_F(MovePasteTransfer, EveryTransferMovesRigidlyThroughTheFlipCycle) {
    enum Kind { kDraftToDraft, kDraftToPiece, kPieceToPiece, kPieceToDraft };
    const char* names[] = {"drafting to drafting", "drafting to piece", "piece to piece", "piece to drafting"};
    const CPoint endWork(60000, 70000);
    for (int kind = kDraftToDraft; kind <= kPieceToDraft; ++kind) {
        for (int copy : {1, 0}) {
            for (int flips = 0; flips < 4; ++flips) {
                SCOPED_TRACE(testing::Message() << names[kind] << (copy ? ", copy" : ", move") << ", flips " << flips);
                const int h = flips == 1 || flips == 2, v = flips == 2 || flips == 3;
                CGPattern* ps = Piece({{0, 0}, {30000, 0}, {30000, 20000}}, {-90000, 0}, M_PI / 6);
                CGPattern* pt = Piece({{0, 0}, {30000, 0}, {30000, 20000}}, {-150000, 0}, -M_PI / 3);
                CGAssistantCurve* curve = PieceLine(ps, {{2000, 3000}, {9000, 5000}, {12000, 1000}},
                                                    [](CPoint p, int i, int s) { return CPoint(p.x + i * 300 * (s - 1), p.y); });
                CGDPLine* line = Line({Point({2000, 3000}), Point({9000, 5000}, 300), Point({12000, 1000}, 600)});
                const bool fromPiece = kind == kPieceToPiece || kind == kPieceToDraft;
                const bool toPiece = kind == kDraftToPiece || kind == kPieceToPiece;
                CGPattern* source = fromPiece ? ps : nullptr;
                CGPattern* target = toPiece ? pt : nullptr;
                CGDPLine* from = fromPiece ? curve->GetLine() : line;
                const std::vector<CGDPPoint*> fromPoints = NodePoints(from);
                m_tool.Reset();
                if (m_tool.m_copyMode != copy) {
                    m_tool.OnShiftDown();
                    m_tool.OnShiftUp();
                }
                m_tool.m_flipH = h;
                m_tool.m_flipV = v;
                if (fromPiece) {
                    m_tool.m_selPrimitives = {curve};
                    m_tool.m_selPrimitiveSizes = {1};
                } else {
                    m_tool.m_selElements = {line};
                }
                const CPoint start = fromPoints[0]->GetPos(1);
                m_tool.m_startPoint = start;
                const CPoint startWork = Work(source, start);
                const CPoint end = WorkToPatternPoint(target, endWork.x, endWork.y);
                const auto linesBefore = StyleElements<CGDPLine>();
                const auto curvesBefore = Primitives<CGAssistantCurve>(pt);
                switch (kind) {
                case kDraftToDraft: m_tool.TransferDraftToDraft(end); break;
                case kDraftToPiece: m_tool.TransferDraftToPiece(pt, end); break;
                case kPieceToPiece: m_tool.TransferPieceToPiece(ps, pt, end); break;
                default: m_tool.TransferPieceToDraft(ps, end); break;
                }
                CGDPLine* made = nullptr;
                if (toPiece) {
                    const auto curves = Primitives<CGAssistantCurve>(pt);
                    ASSERT_EQ(curves.size(), curvesBefore.size() + 1);
                    made = curves.back()->GetLine();
                } else {
                    const auto lines = NewLinesSince(linesBefore);
                    ASSERT_EQ(lines.size(), 1u);
                    made = lines[0];
                }
                const auto madePoints = NodePoints(made);
                ASSERT_EQ(madePoints.size(), 3u);
                for (int s = 0; s < 3; ++s)
                    for (int i = 0; i < 3; ++i) {
                        const int from = kind == kPieceToDraft ? 1 : s;  // a drafting line takes the base size
                        CSize d = Work(source, fromPoints[i]->GetPos(from)) - startWork;
                        if (h) d.cx = -d.cx;
                        if (v) d.cy = -d.cy;
                        ExpectNear(Work(target, madePoints[i]->GetPos(s)), endWork + d, "node");
                    }
                if (fromPiece) {
                    EXPECT_EQ(Primitives<CGAssistantCurve>(ps).size(), copy ? 1u : 0u);
                } else {
                    const auto lines = StyleElements<CGDPLine>();
                    EXPECT_EQ(std::count(lines.begin(), lines.end(), line), copy);
                }
            }
        }
    }
}

// The selection box is drawn as wide as the tool's other lines: the line
// width setting plus one pixel.
TEST_F(MovePasteTest, TheSelectionBoxIsAsWideAsTheLineWidthSettingPlusOne) {
    for (float thickness : {1.0f, 2.0f}) {
        SCOPED_TRACE(thickness);
        g_LineThickness = thickness;
        Press(m_tool, {20000, 20000});
        Move(m_tool, {26000, 23000});
        ASSERT_TRUE(m_tool.m_bBoxPick);
        CRecordingDC dc;
        m_tool.Draw(&dc);
        EXPECT_EQ(BoxOutlinePenWidth(dc, Px({20000, 20000}), Px({26000, 23000})), static_cast<int>(thickness) + 1);
        Release(m_tool, {26000, 23000});
    }
}

}  // namespace
