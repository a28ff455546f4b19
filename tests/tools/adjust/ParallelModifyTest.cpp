// The parallel adjustment on the drafting harness with the design file's
// bytes as undo entries: runs of drafting lines and piece borders moved by
// the dragged point's offset in every size.
#include "DrawnCalls.h"
#include "ModifyFixture.h"

#include "model/kinds/GNotchBase.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "tooldialogs/MoveAmountDlg.h"
#include "tooldialogs/ParallelMoveDlg.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "tools/adjust/ParallelModify.h"

namespace {

// Which of the positions (a line's nodes) the drawing shows by a dot.
std::vector<bool> DottedNodes(const CRecordingDC& drawn, CGPattern* piece, const std::vector<CPoint>& nodes) {
    std::vector<bool> out;
    CMarkProbe<CTParallelModify_P> probe;
    for (CPoint at : nodes) {
        CRecordingDC dot;
        probe.DrawDotMark(piece, &dot, at.x, at.y, g_MarkColor1, g_PointDotSize);
        out.push_back(DrawsWithin(drawn, dot));
    }
    return out;
}

}  // namespace

class ParallelModifyTest : public ModifyPointTest {
protected:
    void SetUp() override {
        ModifyPointTest::SetUp();
        m_draft.m_tools[ID_TOOL_PARALLEL_MODIFY] = &m_parallel;
        m_draft.m_classTools[kParallelModifyDClass] = &m_drafting;
        m_draft.m_classTools[kParallelModifyPClass] = &m_piece;
        g_UsePointOffsetDialog = 0;
        // A second line whose nodes move 100 a size in x: (1000,8000) (3000,8000) (5000,8000) (7000,8000).
        m_open = Line({Point({1000, 8000}, 100), Point({3000, 8000}, 100), Point({5000, 8000}, 100),
                       Point({7000, 8000}, 100)});
        m_nOpen = m_style->GetCtrlPointIndex(m_open);
    }
    // The open line again after a rollback replaced the style.
    CGDPLine* FindLine(CGDPLine*) const { return dynamic_cast<CGDPLine*>(m_style->GetCtrlPointAt(m_nOpen)); }
    int m_nOpen = -1;
    void TearDown() override {
        m_parallel.Reset();
        g_UsePointOffsetDialog = 1;
        ModifyPointTest::TearDown();
    }
    int ElementCount() const {
        int n = 0;
        for (POSITION pos = m_style->GetFirstCtrlPointPosition(); pos; ++n) m_style->GetNextCtrlPoint(pos);
        return n;
    }
    // Presses on `from`, releases on `to`, then (for a run) clicks the moving
    // point; drags it by the offset and clicks there.
    void Adjust(CPoint from, CPoint to, CPoint moving, CSize by, UINT dragFlags = 0) {
        Press(m_parallel, from);
        Release(m_parallel, to);
        if (from != to) Click(m_parallel, moving);
        const CPoint end(moving.x + by.cx, moving.y + by.cy);
        Move(m_parallel, end, dragFlags);
        Press(m_parallel, end, dragFlags);
        Release(m_parallel, end, dragFlags);
    }
    CTParallelModify m_parallel;
    CTParallelModify_D m_drafting;
    CTParallelModify_P m_piece;
    CGDPLine* m_open = nullptr;
};

// Which nodes of the open four-node line move by the drag offset, by how the
// run was given.
TEST_F(ParallelModifyTest, ARunOfADraftingLineMovesByTheOffsetInEverySize) {
    struct Case {
        const char* what;
        CPoint from, to, moving;
        std::vector<bool> moves;
    } cases[] = {
        {"an inner point: all but the ends", {3000, 8000}, {3000, 8000}, {3000, 8000}, {false, true, true, false}},
        {"the first point: all but the last", {1000, 8000}, {1000, 8000}, {1000, 8000}, {true, true, true, false}},
        {"the last point: all but the first", {7000, 8000}, {7000, 8000}, {7000, 8000}, {false, true, true, true}},
        {"a run inside the line", {3000, 8000}, {5000, 8000}, {3000, 8000}, {false, true, true, false}},
        {"a run given backwards", {5000, 8000}, {3000, 8000}, {5000, 8000}, {false, true, true, false}},
        {"a run from the line's first point: that end stays", {1000, 8000}, {5000, 8000}, {3000, 8000},
         {false, true, true, false}},
        {"a run from its first point dragged there", {1000, 8000}, {3000, 8000}, {1000, 8000},
         {true, true, false, false}},
    };
    const CSize by(0, 1500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<BYTE> before = Bytes();
        const int elements = ElementCount();
        std::vector<std::vector<CPoint>> was;
        for (int s = 0; s < 3; ++s) was.push_back(Positions(m_open, s));
        Adjust(c.from, c.to, c.moving, by);
        EXPECT_EQ(m_parallel.GetHelper(), nullptr);
        EXPECT_EQ(ElementCount(), elements) << "a working copy was left behind";
        for (int s = 0; s < 3; ++s) {
            const std::vector<CPoint> now = Positions(m_open, s);
            for (size_t i = 0; i < now.size(); ++i)
                EXPECT_EQ(now[i], c.moves[i] ? CPoint(was[s][i].x, was[s][i].y + by.cy) : was[s][i])
                    << "size " << s << " node " << i;
        }
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        ASSERT_EQ(m_parallel.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
        m_open = FindLine(m_open);
    }
}

// The line's own points move, so a line that shares the dragged point stays
// joined to it; the shared point is still one point.
TEST_F(ParallelModifyTest, ASharedPointStaysSharedAndNoCopyIsLeft) {
    CGDPPoint* shared = NodePoints(m_open)[1];
    CGDPLine* branch = Line({shared, Point({3000, 12000})});
    const int elements = ElementCount();
    Adjust({3000, 8000}, {3000, 8000}, {3000, 8000}, CSize(500, 1000));
    EXPECT_EQ(NodePoints(m_open)[1], shared);
    EXPECT_EQ(NodePoints(branch)[0], shared);
    EXPECT_EQ(shared->GetPos(1), CPoint(3500, 9000));
    EXPECT_EQ(ElementCount(), elements);
    EXPECT_EQ(m_parallel.HasWorkingCopies(), 0);
}

// Shift holds the point on the nearest axis through its old position.
TEST_F(ParallelModifyTest, ShiftKeepsThePointOnTheNearestAxis) {
    const struct {
        CSize by;
        CPoint expected;
    } cases[] = {{{1500, 200}, {4500, 8000}}, {{200, 1500}, {3000, 9500}}, {{1400, 1600}, {4500, 9500}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.by.cx);
        Adjust({3000, 8000}, {3000, 8000}, {3000, 8000}, c.by, MK_SHIFT);
        EXPECT_EQ(NodePoints(m_open)[1]->GetPos(1), c.expected);
        ASSERT_EQ(m_parallel.RollBack(), 1);
        m_open = FindLine(m_open);
    }
}

// The ways an adjustment ends early leave the bytes as before, with no
// working copy and no entry.
TEST_F(ParallelModifyTest, EndingEarlyOrCancellingTheDialogLeavesTheBytes) {
    const std::vector<std::pair<const char*, std::function<void()>>> ends = {
        {"Esc", [this] { m_parallel.Cancel(); }},
        {"a step undone", [this] { m_parallel.UndoStep(); }},
        {"a tool switch", [this] { m_parallel.Deactivate(); }},
        {"a save", [this] { m_parallel.Reset(); }},
        {"the dialog cancelled",
         [this] {
             g_UsePointOffsetDialog = 1;
             m_runner.ExpectDialog<CMoveAmountDlg>(IDD_MOVE_AMOUNT, [](CMoveAmountDlg& dlg) { dlg.OnCancel(); });
             Press(m_parallel, {3000, 9000});
             g_UsePointOffsetDialog = 0;
         }},
    };
    for (const auto& [what, end] : ends) {
        SCOPED_TRACE(what);
        const std::vector<BYTE> before = Bytes();
        Press(m_parallel, {3000, 8000});
        Release(m_parallel, {3000, 8000});
        Move(m_parallel, {3000, 9000});
        EXPECT_EQ(m_parallel.HasWorkingCopies(), 1);
        end();
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
        EXPECT_EQ(m_parallel.HasWorkingCopies(), 0);
        m_open = FindLine(m_open);
    }
}

// A free final click opens the move amount with the drag's offset; OK moves
// by the typed one.
TEST_F(ParallelModifyTest, TheOffsetDialogAppliesTheTypedOffset) {
    g_UsePointOffsetDialog = 1;
    CPoint shown;
    m_runner.ExpectDialog<CMoveAmountDlg>(IDD_MOVE_AMOUNT, [&](CMoveAmountDlg& dlg) {
        shown = CPoint(dlg.m_nX, dlg.m_nY);
        dlg.m_nX = 0;
        dlg.m_nY = 2000;
        dlg.m_strX = "0";
        dlg.m_strY = "-20";
        dlg.OnOK();
    });
    Adjust({3000, 8000}, {3000, 8000}, {3000, 8000}, CSize(0, 1000));
    EXPECT_EQ(shown, CPoint(0, 1000));
    EXPECT_EQ(Positions(m_open, 1)[1], CPoint(3000, 10000));
    EXPECT_EQ(Positions(m_open, 1)[2], CPoint(5000, 10000));
}

// On a piece: a click on a corner between two straight segments moves both
// (their far ends included); the rest of the border stays.
TEST_F(ParallelModifyTest, ACornerOfABorderMovesItsTwoSegments) {
    CGPattern* piece = Piece({{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}}, {40000, 0});
    auto* border = dynamic_cast<CGPCurve*>(piece->GetPrimitiveAt(0));
    // Section bits on the grading corners: the working line's nodes carry them.
    for (int i = 0; i < 4; ++i) border->GetCtrlPointByIndex(i)->m_nFlagB = 2 + i;
    const CPoint corner = PieceAt(piece, {8000, 6000});
    Press(m_parallel, corner);
    Release(m_parallel, corner);
    ASSERT_EQ(m_parallel.GetHelper(), &m_piece);
    Move(m_parallel, PieceAt(piece, {8500, 6000}));
    ASSERT_NE(m_piece.m_pWorkingLine, nullptr);
    CGDCtrlPointList nodes;
    m_piece.m_pWorkingLine->GetNodes(&nodes);
    ASSERT_FALSE(nodes.IsEmpty());
    for (CGDCtrlPoint* node : nodes) {
        CGPCtrlPoint* source = nullptr;
        for (int i = 0; i < 4; ++i)
            if (node->m_nGrading && border->GetCtrlPointByIndex(i)->m_bGrading && node->m_nSectionMode == 2 + i)
                source = border->GetCtrlPointByIndex(i);
        EXPECT_NE(source, nullptr) << "a node without its corner's section bits";
    }
    Press(m_parallel, PieceAt(piece, {8500, 6000}));
    Release(m_parallel, PieceAt(piece, {8500, 6000}));
    std::vector<CPoint> now;
    for (int i = 0; i < 4; ++i) now.push_back(border->GetCtrlPointByIndex(i)->m_pPoint->GetPos(1));
    EXPECT_EQ(now, (std::vector<CPoint>{{0, 0}, {8500, 0}, {8500, 6000}, {500, 6000}}));
    EXPECT_EQ(m_piece.HasWorkingCopies(), 0);
}

// The border's seam-line copy (holding the cut line) stays, with the notch on
// it: beside the moved corners its points move as the corners moved, in every
// size, the rest keep their places; the one entry gives the bytes of before.
TEST_F(ParallelModifyTest, TheSeamLineCopyStaysAndFollowsTheMovedCornersInEverySize) {
    CGPattern* piece = Piece({{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}}, {40000, 0}, 0.0, 100);
    const CSeamLineDropWatch watch;
    CGSeamLine* copy = SeamLineCopy(piece, 1000);
    CGSeamLineNotch* notch = SeamLineNotch(piece, copy);
    const std::vector<BYTE> before = Bytes();
    const std::vector<std::vector<CPoint>> corners = CtrlPositions(static_cast<CGPCurve*>(piece->GetPrimitiveAt(0)));
    const std::vector<std::vector<CPoint>> cut = CtrlPositions(copy);
    const CPoint corner = PieceAt(piece, {8000, 6000});
    Press(m_parallel, corner);
    Release(m_parallel, corner);
    ASSERT_EQ(m_parallel.GetHelper(), &m_piece);
    Move(m_parallel, PieceAt(piece, {8500, 6500}));
    Press(m_parallel, PieceAt(piece, {8500, 6500}));
    Release(m_parallel, PieceAt(piece, {8500, 6500}));
    auto* border = static_cast<CGBorder*>(piece->GetPrimitiveAt(0));
    ASSERT_EQ(border->GetSeamLinePartner(), copy);
    ASSERT_EQ(copy->GetCtrlPointCount(), 4);
    EXPECT_EQ(Primitives<CGSeamLineNotch>(piece).size(), 1u);
    EXPECT_NE(BorderCorner(piece, 2, 1), corners[2][1]);
    for (int i = 0; i < 4; ++i)
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(testing::Message() << "point " << i << ", size " << s);
            EXPECT_TRUE(piece->IsInSize(s, copy) && piece->IsInSize(s, notch));
            const CPoint now = BorderCorner(piece, i, s), moved(now.x - corners[i][s].x, now.y - corners[i][s].y);
            const CPoint at = copy->GetCtrlPointByIndex(i)->m_pPoint->GetPos(s);
            EXPECT_NEAR(at.x, cut[i][s].x + moved.x, 2);
            EXPECT_NEAR(at.y, cut[i][s].y + moved.y, 2);
        }
    ASSERT_FALSE(m_bytes.m_entries.empty());
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    // The copy kept: nothing to tell.
    EXPECT_TRUE(watch.Names().empty());
}

// On a closed line the run goes forward from the first end to the second,
// across the line's start.
TEST_F(ParallelModifyTest, AClosedLinesRunWrapsAcrossItsStart) {
    CGDPLine* square = Line({Point({20000, 1000}), Point({24000, 1000}), Point({24000, 5000}), Point({20000, 5000})});
    square->SetClosed(1);
    Adjust({20000, 5000}, {24000, 1000}, {20000, 1000}, CSize(-1000, 0));
    EXPECT_EQ(Positions(square, 1),
              (std::vector<CPoint>{{19000, 1000}, {23000, 1000}, {24000, 5000}, {19000, 5000}}));
}

// In a size other than the base only that size moves, the run with it.
TEST_F(ParallelModifyTest, AnotherSizeOfAPieceMovesThatSizeAlone) {
    CGPattern* piece = Piece({{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}}, {40000, 0}, 0.0, 100);
    ShowOnly(2);
    std::vector<CPoint> base;
    for (int i = 0; i < 4; ++i) base.push_back(BorderCorner(piece, i, 1));
    const CPoint corner = BorderCorner(piece, 2, 2);
    const CPoint to(corner.x, corner.y + 500);
    Click(m_parallel, PieceAt(piece, corner));
    ASSERT_EQ(m_parallel.GetHelper(), &m_piece);
    Click(m_parallel, PieceAt(piece, to));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(BorderCorner(piece, i, 1), base[i]) << i;
    EXPECT_EQ(BorderCorner(piece, 2, 2), to);
    EXPECT_EQ(BorderCorner(piece, 3, 2).y, to.y);
    EXPECT_EQ(BorderCorner(piece, 0, 2).y, 0);
}

// A run of two corners with a mark between it and its chord: a final click
// snapped to a point asks whether the inner elements move along.
TEST_F(ParallelModifyTest, ASnappedFinishAsksWhetherInnerElementsMoveAlong) {
    for (int answer : {IDYES, IDNO}) {
        SCOPED_TRACE(answer);
        CGPattern* piece = Piece({{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}}, {40000 + 20000 * (answer == IDNO), 0});
        CGDPPoint* inner = AddPieceMark(piece, {7000, 5000})->GetPoint();
        CGDPPoint* target = AddPieceMark(piece, {8000, 7000})->GetPoint();
        struct CAnswer : CMessageReporter {
            int MessageBox(const std::string& text, const std::string&, UINT) override {
                m_asked.push_back(text);
                return m_nAnswer;
            }
            int m_nAnswer = IDYES;
            std::vector<std::string> m_asked;
        } reporter;
        reporter.m_nAnswer = answer;
        CMessageReporter* old = SetMessageReporter(&reporter);
        Press(m_parallel, PieceAt(piece, {8000, 0}));
        Release(m_parallel, PieceAt(piece, {0, 6000}));
        Click(m_parallel, PieceAt(piece, {8000, 6000}));
        Move(m_parallel, PieceAt(piece, {8000, 7000}));
        Click(m_parallel, PieceAt(piece, {8000, 7000}));
        SetMessageReporter(old);
        EXPECT_EQ(reporter.m_asked, std::vector<std::string>{LoadResString(22047)});
        EXPECT_EQ(BorderCorner(piece, 2, 1), CPoint(8000, 7000));
        EXPECT_EQ(target->GetPos(1), CPoint(8000, 7000));
        EXPECT_EQ(inner->GetPos(1), answer == IDYES ? CPoint(7000, 6000) : CPoint(7000, 5000));
    }
}

// A V dart with a leg point among the moved points is carried whole; a dart
// with no moved leg is not.
TEST_F(ParallelModifyTest, ADartWithAMovedLegIsCarriedAlong) {
    CGPattern* piece = KitPiece();
    auto* border = dynamic_cast<CGPCurve*>(piece->GetPrimitiveAt(0));
    CVDartParams dart;
    m_pKitDart->GetParams(&dart);
    std::vector<CGDPPoint*> carried;
    CTParallelModify_P::CollectDartPleatPoints(border, {dart.legStart}, &carried);
    EXPECT_EQ(carried, (std::vector<CGDPPoint*>{dart.legEnd, dart.apex}));
    CTParallelModify_P::CollectDartPleatPoints(border, {border->GetCtrlPointByIndex(2)->m_pPoint}, &carried);
    EXPECT_TRUE(carried.empty());
}

// An assistant curve's run: its end points stay unless the run is bounded
// inside; a single click on an end point has nothing to move and gives up.
TEST_F(ParallelModifyTest, AnAssistantCurvesRunMovesBetweenItsEnds) {
    struct Case {
        const char* what;
        int from, to, moving;
        std::vector<bool> moves;
    } cases[] = {
        {"an inner node: all but the ends", 1, 1, 1, {false, true, true, false}},
        {"a run to the last node", 1, 3, 2, {false, true, true, false}},
        {"a run from the first node", 0, 2, 1, {false, true, true, false}},
        {"an end node alone", 0, 0, 0, {false, false, false, false}},
    };
    int place = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGPattern* piece = Piece({{0, 0}, {9000, 0}, {9000, 9000}, {0, 9000}}, {40000 + 20000 * place++, 0});
        CGDPLine* line =
            AddPieceLine(piece, {{{1000, 4500}}, {{3000, 4500}}, {{5000, 4500}}, {{7000, 4500}}})->GetLine();
        const std::vector<CPoint> was = Positions(line, 1);
        const int elements = piece->GetCtrlPointCount();
        Press(m_parallel, PieceAt(piece, was[c.from]));
        Release(m_parallel, PieceAt(piece, was[c.to]));
        if (c.from != c.to) Click(m_parallel, PieceAt(piece, was[c.moving]));
        const CPoint end(was[c.moving].x, was[c.moving].y + 1000);
        Click(m_parallel, PieceAt(piece, end));
        const std::vector<CPoint> now = Positions(line, 1);
        for (size_t i = 0; i < now.size(); ++i)
            EXPECT_EQ(now[i], c.moves[i] ? CPoint(was[i].x, was[i].y + 1000) : was[i]) << i;
        EXPECT_EQ(piece->GetCtrlPointCount(), elements) << "a working copy was left behind";
        EXPECT_EQ(m_parallel.GetHelper(), nullptr);
    }
}

// With Shift held, the final free click opens the parallel adjust dialog
// from the point's old to its present position; typed sizes keep the drag's
// direction, and the drafting variant has no inner elements to offer.
TEST_F(ParallelModifyTest, ShiftAtTheFinalClickOpensTheParallelAdjustDialog) {
    g_UsePointOffsetDialog = 1;
    CPoint start, end;
    int locked = 0;
    m_runner.ExpectDialog<CParallelAdjustDlg>(IDD_PARALLEL_ADJUST, [&](CParallelAdjustDlg& dlg) {
        start = dlg.m_ptStart;
        end = dlg.m_ptEnd;
        locked = dlg.m_bLockInner;
        dlg.m_strDx = "0";
        dlg.m_strDy = "20";
        dlg.OnChangeDelta();
        dlg.OnOK();
    });
    Adjust({3000, 8000}, {3000, 8000}, {3000, 8000}, CSize(100, 1000), MK_SHIFT);
    EXPECT_EQ(start, CPoint(3000, 8000));
    EXPECT_EQ(end, CPoint(3000, 9000));
    EXPECT_EQ(locked, 1);
    EXPECT_EQ(Positions(m_open, 1)[1], CPoint(3000, 10000));
    EXPECT_EQ(Positions(m_open, 1)[2], CPoint(5000, 10000));
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
}

// A run chosen with the adjust tool goes to the parallel adjustment at the
// next press, which picks the moving point: the run moves by the drag's
// offset in every size, the line's ends stay. With Shift the run is for the
// proportional adjustment, which says it is not available yet.
TEST_F(ParallelModifyTest, TheAdjustToolHandsItsRunOver) {
    m_draft.m_tools[ID_TOOL_MODIFY] = &m_modify;
    const std::vector<BYTE> before = Bytes();
    std::vector<std::vector<CPoint>> was;
    for (int s = 0; s < 3; ++s) was.push_back(Positions(m_open, s));
    Press(m_modify, {3000, 8000});
    Release(m_modify, {5000, 8000});
    ASSERT_EQ(m_modify.m_nSegmentMode, 1);
    Click(m_modify, {3000, 8000});
    ASSERT_EQ(m_modify.GetSubTool(), &m_drafting);
    Move(m_modify, {3000, 9500});
    Click(m_modify, {3000, 9500});
    CGDPLine* line = FindLine(m_open);
    for (int s = 0; s < 3; ++s)
        for (std::size_t i = 0; i < 4; ++i) {
            const int dy = i == 1 || i == 2 ? 1500 : 0;
            EXPECT_EQ(Positions(line, s)[i], CPoint(was[s][i].x, was[s][i].y + dy)) << "size " << s << " node " << i;
        }
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);

    m_modify.Reset();
    Press(m_modify, {3000, 9500});
    Release(m_modify, {5000, 9500});
    m_modify.OnShiftDown();
    m_modify.OnShiftUp();
    ASSERT_EQ(m_modify.m_nSegmentMode, 2);
    Click(m_modify, {3000, 9500});
    EXPECT_EQ(m_modify.GetSubTool(), nullptr);
    EXPECT_EQ(m_draft.m_prompts.back(), kNotAvailable);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
}

// On a piece, a chosen run shows its nodes by their own marks, and the
// dragged working line is drawn with its nodes and handles.
TEST_F(ParallelModifyTest, APieceRunShowsItsNodesAndTheWorkingLineItsOwn) {
    CGPattern* piece = Piece({{0, 0}, {9000, 0}, {9000, 9000}, {0, 9000}}, {40000, 0});
    CGDPLine* line = AddPieceLine(piece, {{{1000, 4500}}, {{3000, 4500}}, {{5000, 4500}}, {{7000, 4500}}})->GetLine();
    const std::vector<CPoint> was = Positions(line, 1);
    Press(m_parallel, PieceAt(piece, was[1]));
    Release(m_parallel, PieceAt(piece, was[3]));
    ASSERT_EQ(m_parallel.GetHelper(), &m_piece);
    ASSERT_EQ(m_piece.m_nStep, 1);
    const CViewTransform view = piece->GetPlacedView(m_style->GetViewScale());
    CRecordingDC run;
    m_parallel.Draw(&run);
    EXPECT_TRUE(NodeMarksWithin(run, m_piece.m_PickedNodes, 1, piece));
    Click(m_parallel, PieceAt(piece, was[2]));
    Move(m_parallel, PieceAt(piece, {5000, 5500}));
    ASSERT_EQ(m_piece.m_nStep, 2);
    ASSERT_NE(m_piece.m_pWorkingLine, nullptr);
    CRecordingDC dragged, working;
    m_parallel.Draw(&dragged);
    m_piece.m_pWorkingLine->DrawPlacedWithNodes(1, &working, piece->GetPlacement(), g_MarkColor1, view);
    EXPECT_TRUE(DrawsWithin(dragged, working));
    // Dots at the working line's nodes from the run start through the moving
    // point to the run end (the line's last node), none before the run.
    EXPECT_EQ(DottedNodes(dragged, piece, Positions(m_piece.m_pWorkingLine, 1)), (std::vector<bool>{false, true, true, true}));
    m_parallel.Cancel();
}

// A border run between two corners goes forward round the outline, across
// its start: the drag dots the corners from the first picked to the second
// and leaves the one behind the run without a dot.
TEST_F(ParallelModifyTest, ABorderRunIsDottedForwardAcrossTheOutlinesStart) {
    CGPattern* piece = Piece({{0, 0}, {9000, 0}, {9000, 9000}, {0, 9000}}, {40000, 0});
    Press(m_parallel, PieceAt(piece, {9000, 9000}));
    Release(m_parallel, PieceAt(piece, {0, 0}));
    ASSERT_EQ(m_parallel.GetHelper(), &m_piece);
    ASSERT_EQ(m_piece.m_nStep, 1);
    Click(m_parallel, PieceAt(piece, {0, 9000}));
    Move(m_parallel, PieceAt(piece, {-500, 9500}));
    ASSERT_EQ(m_piece.m_nStep, 2);
    ASSERT_NE(m_piece.m_pWorkingLine, nullptr);
    CRecordingDC dragged;
    m_parallel.Draw(&dragged);
    EXPECT_EQ(DottedNodes(dragged, piece, Positions(m_piece.m_pWorkingLine, 1)), (std::vector<bool>{true, false, true, true}));
    m_parallel.Cancel();
}
