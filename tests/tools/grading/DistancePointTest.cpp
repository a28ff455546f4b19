// The distance-point grading tool on the grading harness: a five-corner
// piece turned 30 degrees whose corners but the first grow 200 a size in x
// and whose top corner rises 300 a size; the bottom side is the reference
// line, the top corner the graded point. The distance dialog is a scripted
// stand-in installed through the dialog factory.
#include "DrawnCalls.h"
#include "GradingFixture.h"

#include "geometry/Distances.h"
#include "model/piece/GGrainLine.h"
#include "platform/RecordingDC.h"
#include "settings/ViewSettings.h"
#include "tools/SlopeDistanceDialog.h"
#include "tools/grading/DistancePoint.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// What the stand-in dialog does at its next run, and what it was shown.
struct CSlopeScript {
    std::function<void(std::vector<int>&)> edit;
    std::vector<int> shown;
    int answer = 1, mode = ISlopeDistanceDialog::PARALLEL_NONE, runs = 0;
};

class CScriptedSlopeDialog : public ISlopeDistanceDialog {
public:
    explicit CScriptedSlopeDialog(CSlopeScript* script) : m_pScript(script) {}
    int Run(CGStyle*, std::vector<int>& distances) override {
        ++m_pScript->runs;
        m_pScript->shown = distances;
        if (m_pScript->edit) m_pScript->edit(distances);
        return m_pScript->answer;
    }
    int ParallelMode() const override { return m_pScript->mode; }
    CSlopeScript* m_pScript;
};

class DistancePoint : public GradingTest {
protected:
    void SetUp() override {
        GradingTest::SetUp();
        g_ShowGradePoints = 1;
        SetSlopeDistanceDialogFactory([this] { return std::make_unique<CScriptedSlopeDialog>(&m_script); });
        m_piece = Piece({{0, 0}, {10000, 0}, {10000, 8000}, {5000, 10000}, {0, 8000}}, {40000, 0}, M_PI / 6, 200);
        CGDPPoint* top = Corner(m_piece, 3);
        for (int s = 0; s < 3; ++s) top->SetPos(s, top->GetPos(s).x, 10000 + 300 * (s - 1));
        Dirty();
    }
    void TearDown() override {
        m_tool.Reset();
        SetSlopeDistanceDialogFactory(nullptr);
        GradingTest::TearDown();
    }
    void Dirty() { BorderOf(m_piece)->SetModified(-1); }
    void ClickAt(CPoint piecePoint) { Click(m_tool, PieceAt(m_piece, piecePoint)); }
    // The two bottom corners, then the top corner.
    void PickAll() {
        ClickAt({0, 0});
        ASSERT_EQ(m_tool.m_nStep, 1);
        ClickAt({10000, 0});
        ASSERT_EQ(m_tool.m_nStep, 2);
        ClickAt({5000, 10000});
    }
    std::vector<CPoint> TopPositions() const {
        std::vector<CPoint> out;
        for (int s = 0; s < 3; ++s) out.push_back(Corner(m_piece, 3)->GetPos(s));
        return out;
    }

    CGPattern* m_piece = nullptr;
    CTDistancePoint m_tool;
    CSlopeScript m_script;
};

}  // namespace

// The dialog shows each size's distance; OK puts the point at the typed
// distance from the line in every size: straight up with no neighbour kept,
// and with the previous or next grade corner kept, so that the segment from
// it keeps its base-size direction. One entry, whose undo gives the bytes of
// before.
TEST_F(DistancePoint, GradesThePointAtTheTypedDistances) {
    struct Case {
        const char* what;
        int mode;
        int neighbour;  // the corner kept parallel, -1 none
    };
    const Case cases[] = {{"independent", ISlopeDistanceDialog::PARALLEL_NONE, -1},
                          {"parallel to the previous", ISlopeDistanceDialog::PARALLEL_PREVIOUS, 2},
                          {"parallel to the next", ISlopeDistanceDialog::PARALLEL_NEXT, 4}};
    const std::vector<int> typed = {9000, 10500, 12500};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_piece = m_style->GetPatternAt(0);
        const std::vector<BYTE> before = Bytes();
        const std::vector<CPoint> old = TopPositions();
        m_script.mode = c.mode;
        m_script.edit = [&typed](std::vector<int>& d) { d = typed; };
        PickAll();
        EXPECT_EQ(m_script.shown, (std::vector<int>{9700, 10000, 10300}));
        const std::vector<CPoint> now = TopPositions();
        const CPoint base = now[1];
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE("size " + std::to_string(s));
            EXPECT_NEAR(now[s].y, typed[static_cast<std::size_t>(s)], 2);
            if (c.neighbour < 0) {
                EXPECT_EQ(now[s].x, old[s].x);
            } else if (s != 1) {
                const CPoint n = Corner(m_piece, c.neighbour)->GetPos(s), nb = Corner(m_piece, c.neighbour)->GetPos(1);
                const double cross = static_cast<double>(now[s].x - n.x) * (base.y - nb.y) -
                                     static_cast<double>(now[s].y - n.y) * (base.x - nb.x);
                EXPECT_NEAR(cross / PointDistance(base, nb), 0.0, 2.0);
            }
        }
        EXPECT_EQ(m_tool.m_nStep, 0);
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(m_bytes.m_entries.back(), before);
        ASSERT_TRUE(m_bytes.RollBack());
        EXPECT_EQ(Bytes(), before);
    }
}

// The distances left as shown, independent of the neighbours: nothing moves.
TEST_F(DistancePoint, UnchangedDistancesMoveNothing) {
    const std::vector<CPoint> old = TopPositions();
    PickAll();
    EXPECT_EQ(m_script.runs, 1);
    const std::vector<CPoint> now = TopPositions();
    for (int s = 0; s < 3; ++s) EXPECT_LE(PointDistance(now[s], old[s]), 1) << s;
}

// A grain line gives both reference points in one click; one whose ends
// coincide in the base size is refused.
TEST_F(DistancePoint, AGrainLineIsTheReferenceLine) {
    auto point = [&](CPoint at) { return AddPiecePoint(m_piece, at); };
    auto* grain = new CGGrainLine(m_piece, point({2000, 4000}), point({8000, 4000}));
    m_piece->AddPrimitive(grain);
    m_piece->AddToSize(-1, grain);
    for (int s = 0; s < 3; ++s) grain->Rebuild(s);
    ClickAt({5000, 4000});
    ASSERT_EQ(m_tool.m_nStep, 2);
    EXPECT_EQ(m_tool.m_First.m_pElement, grain);
    ClickAt({5000, 10000});
    // The top corner rises 3 mm a size above the level grain line.
    EXPECT_EQ(m_script.shown, (std::vector<int>{5700, 6000, 6300}));

    CGDPPoint *a = nullptr, *b = nullptr;
    grain->GetEnds(&a, &b);
    b->SetPos(1, a->GetPos(1).x, a->GetPos(1).y);
    grain->Rebuild(1);
    m_tool.Reset();
    ClickAt({2000, 4000});
    EXPECT_NE(m_tool.m_nStep, 2);
}

// Reference points that coincide in one size: there the distance is taken
// from the first of them, and the point is put at it along the direction to
// the point.
TEST_F(DistancePoint, ReferencePointsMeetingInOneSize) {
    auto point = [&](CPoint s0, CPoint s1, CPoint s2) {
        auto* q = new CGDPPoint(m_piece, 0, 0);
        m_piece->AddCtrlPoint(q);
        SetSizes(q, s0, s1, s2);
        return q;
    };
    CGDPPoint* r1 = point({0, 0}, {0, 0}, {0, 0});
    CGDPPoint* r2 = point({0, 0}, {1000, 0}, {1000, 0});
    CGDPPoint* p = point({300, 400}, {500, 700}, {500, 700});
    EXPECT_EQ(CTDistancePoint::FillDistances(r1, r2, p, 3), (std::vector<int>{500, 700, 700}));
    EXPECT_EQ(CTDistancePoint::AtDistance({0, 0}, {0, 0}, {300, 400}, 1000), CPoint(600, 800));
    EXPECT_EQ(CTDistancePoint::AtDistance({0, 0}, {1000, 0}, {500, 700}, 900), CPoint(500, 900));
}

// Cancel leaves the bytes and pushes nothing; a right click during the steps
// does nothing; Esc and a step undo start over.
TEST_F(DistancePoint, CancelRightClickAndEsc) {
    const std::vector<BYTE> before = Bytes();
    ClickAt({0, 0});
    ClickAt({10000, 0});
    m_script.answer = 0;
    m_script.edit = [](std::vector<int>& d) { d.assign(d.size(), 1); };
    ClickAt({5000, 10000});
    EXPECT_EQ(m_script.runs, 1);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(m_bytes.m_nPushes, 0);
    EXPECT_EQ(m_tool.m_nStep, 0);

    ClickAt({0, 0});
    ASSERT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.OnRButtonDown(MK_RBUTTON, PieceAt(m_piece, {5000, 5000})), 1);
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.CanUndoStep(), 1);
    m_tool.Cancel();
    EXPECT_EQ(m_tool.m_nStep, 0);
    ClickAt({0, 0});
    ClickAt({10000, 0});
    EXPECT_EQ(m_tool.UndoStep(), 1);
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(m_tool.m_First.m_pPoint, nullptr);
}

// The neighbours the choice can keep: on an open assistant line with no grade
// node before the point, "previous" keeps none (the point goes straight to its
// distance); on a border whose only other grade point is the point's
// neighbour both ways, previous and next are that one point.
TEST_F(DistancePoint, NeighboursOnAnOpenLineAndALoneGradePoint) {
    // An assistant line across the piece whose middle node is the one grade
    // node besides its last.
    CGAssistantCurve* line = AddPieceLine(m_piece, {{{2000, 5000}}, {{5000, 6000}, {100, 100}, NODE_CORNER, 1},
                                                    {{8000, 5000}, {0, 200}, NODE_CORNER, 1}});
    const std::vector<CGDPPoint*> nodes = NodePoints(line->GetLine());
    const std::vector<int> typed = {1500, 1500, 1500};
    m_script.mode = ISlopeDistanceDialog::PARALLEL_PREVIOUS;
    const void* prevNode = &typed;
    m_script.edit = [&](std::vector<int>& d) {
        d = typed;
        prevNode = m_tool.m_pPrevNode;
    };
    ClickAt({0, 0});
    ClickAt({10000, 0});
    ClickAt({2000, 5000});
    ASSERT_EQ(m_script.runs, 0) << "the first node is no grade node";
    m_tool.Reset();
    const CPoint before = nodes[1]->GetPos(2);
    ClickAt({0, 0});
    ClickAt({10000, 0});
    ClickAt({5000, 6000});
    ASSERT_EQ(m_script.runs, 1);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(nodes[1]->GetPos(s).y, 1500) << s;
    EXPECT_EQ(nodes[1]->GetPos(2).x, before.x) << "no previous grade node: straight up";
    EXPECT_EQ(prevNode, nullptr);
    ASSERT_TRUE(m_bytes.RollBack());
    m_piece = m_style->GetPatternAt(0);

    // A border of one corner graded besides the picked one.
    CGPattern* lone = Piece({{0, 0}, {6000, 0}, {3000, 5000}}, {80000, 0}, 0.0, 0);
    BorderOf(lone)->GetCtrlPointByIndex(0)->m_bGrading = 0;
    BorderOf(lone)->SetModified(-1);
    const CGPCtrlPoint *prev = nullptr, *next = nullptr;
    m_script.edit = [&](std::vector<int>&) {
        prev = m_tool.m_pPrevCtrl;
        next = m_tool.m_pNextCtrl;
    };
    Click(m_tool, PieceAt(lone, {0, 0}));
    Click(m_tool, PieceAt(lone, {6000, 0}));
    ASSERT_EQ(m_tool.m_nStep, 2);
    m_script.answer = 0;
    Click(m_tool, PieceAt(lone, {3000, 5000}));
    ASSERT_EQ(m_script.runs, 2);
    ASSERT_NE(prev, nullptr);
    EXPECT_EQ(prev, next);
    EXPECT_EQ(prev, BorderOf(lone)->GetCtrlPointByIndex(1));
}

// The previews: in step 2 the reference line and the perpendicular in the
// first mark colour; while the dialog runs, the kept neighbour and its
// segment in the second mark colour, and nothing of it once the choice is
// "independent".
TEST_F(DistancePoint, PreviewShowsTheKeptNeighbourWhileTheDialogRuns) {
    auto pens = [](CRecordingDC& dc, COLORREF colour) {
        int n = 0;
        for (const SDCCall& call : dc.GetCalls())
            n += call.kind == SDCCall::EKind::SelectPen && call.colour == colour;
        return n;
    };
    ClickAt({0, 0});
    ClickAt({10000, 0});
    Move(m_tool, PieceAt(m_piece, {5000, 10000}));
    CRecordingDC step2;
    m_tool.Draw(&step2);
    EXPECT_GT(pens(step2, g_MarkColor1), 0);
    EXPECT_EQ(pens(step2, g_MarkColor2), 0);
    int kept = -1, independent = -1;
    m_script.answer = 0;
    m_script.mode = ISlopeDistanceDialog::PARALLEL_PREVIOUS;
    m_script.edit = [&](std::vector<int>&) {
        CRecordingDC dc;
        m_tool.Draw(&dc);
        kept = pens(dc, g_MarkColor2);
    };
    ClickAt({5000, 10000});
    EXPECT_GT(kept, 0);
    m_script.mode = ISlopeDistanceDialog::PARALLEL_NONE;
    m_script.edit = [&](std::vector<int>&) {
        CRecordingDC dc;
        m_tool.Draw(&dc);
        independent = pens(dc, g_MarkColor2);
    };
    ClickAt({0, 0});
    ClickAt({10000, 0});
    ClickAt({5000, 10000});
    EXPECT_EQ(independent, 0);
}

// The first reference point and the kept neighbour show by their own control
// point marks, in the base size, placed as their piece is.
TEST_F(DistancePoint, ReferenceAndNeighbourShowByTheirOwnMarks) {
    const int b = m_style->GetBaseSizeIndex();
    const CViewTransform view = m_piece->GetPlacedView(m_style->GetViewScale());
    auto own = [&](const CRecordingDC& drawn, int index, COLORREF colour) {
        CRecordingDC dc;
        BorderOf(m_piece)->GetCtrlPointByIndex(index)->Draw(&dc, b, m_piece->GetPlacement(), colour, view);
        return DrawsWithin(drawn, dc);
    };
    ClickAt({0, 0});
    ASSERT_EQ(m_tool.m_nStep, 1);
    Move(m_tool, PieceAt(m_piece, {5000, 4000}));
    CRecordingDC step1;
    m_tool.Draw(&step1);
    EXPECT_TRUE(own(step1, 0, g_MarkColor1));
    ClickAt({10000, 0});
    ASSERT_EQ(m_tool.m_nStep, 2);
    bool shown = false;
    m_script.answer = 0;
    m_script.mode = ISlopeDistanceDialog::PARALLEL_PREVIOUS;
    m_script.edit = [&](std::vector<int>&) {
        CRecordingDC dc;
        m_tool.Draw(&dc);
        shown = own(dc, 2, g_MarkColor2);
    };
    ClickAt({5000, 10000});
    EXPECT_EQ(m_script.runs, 1);
    EXPECT_TRUE(shown);
}
