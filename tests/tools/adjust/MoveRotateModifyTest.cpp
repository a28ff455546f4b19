// The move-rotate adjustment on the drafting harness with the design file's
// bytes as undo entries. Two drafted parts: a front shoulder A(0, 0) to
// B(9000, 12000) with its armhole B-C and neck D-A, and a back drawn upright
// at x = 50000 whose shoulder P-Q is as long (15000) with its armhole Q-R and
// neck S-P. Laid on the front, the back turns so that P lands on A and Q on
// B: (x, y) - P maps to (0.8x + 0.6y, -0.6x + 0.8y) from A, so R lands on
// (15000, 4000). Every back point moves 1 mm a size in x; node points are
// hidden, as the drafting tools make them. The sides' first millimetres
// run on whole units, so the placements are exact to a unit.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "tools/adjust/MoveRotateModify.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class MoveRotateModifyTest : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        A = Hidden({0, 0});
        B = Hidden({9000, 12000});
        C = Hidden({14000, -3000});
        D = Hidden({-2000, -6000});
        P = Hidden({50000, 0}, 100);
        Q = Hidden({50000, 15000}, 100);
        R = Hidden({59600, 12200}, 100);
        S = Hidden({49000, -2000}, 100);
        m_frontShoulder = Line({A, B});
        m_frontArmhole = Line({B, C});
        m_frontNeck = Line({D, A});
        m_backShoulder = Line({P, Q});
        m_backArmhole = Line({Q, R});
        m_backNeck = Line({S, P});
        m_tool.Activate();
    }
    void TearDown() override {
        m_tool.Deactivate();
        DraftBytesTest::TearDown();
    }
    CGDPPoint* Hidden(CPoint at, int step = 0) {
        CGDPPoint* p = Point(at, step);
        p->SetVisible(0);
        return p;
    }
    // The back's shoulder laid on the front's, both picked as whole edges
    // near their first ends, the back's armhole and neck as members and the
    // front's armhole added to the front with Shift; back in step 0.
    void JoinShoulders(CPoint backPick = {50000, 2000}) {
        Click(m_tool, backPick);
        ASSERT_EQ(m_tool.m_nStep, 2);
        Click(m_tool, {3000, 4000});
        ASSERT_EQ(m_tool.m_nStep, 4);
        ASSERT_EQ(m_tool.m_Groups.size(), 2u);
        Click(m_tool, {54800, 13600});
        Click(m_tool, {49500, -1000});
        Click(m_tool, {11500, 4500}, MK_SHIFT);
        RightClick(m_tool, {70000, 70000});
        ASSERT_EQ(m_tool.m_nStep, 0);
    }
    // Drags the copy node under `from` to `to` in the joined view and drops it.
    void DragNode(CPoint from, CPoint to, UINT flags = 0) {
        Press(m_tool, from, flags);
        ASSERT_EQ(m_tool.m_nStep, 5);
        Move(m_tool, to, flags);
        Press(m_tool, to, flags);
        Release(m_tool, to, flags);
        ASSERT_EQ(m_tool.m_nStep, 0);
    }
    std::vector<CGDPLine*> Lines(bool visible) const {
        std::vector<CGDPLine*> out;
        for (POSITION pos = m_style->GetFirstCtrlPointPosition(); pos;)
            if (auto* line = dynamic_cast<CGDPLine*>(m_style->GetNextCtrlPoint(pos)); line && (line->IsVisible() != 0) == visible)
                out.push_back(line);
        return out;
    }
    // The visible line whose nodes start and end at the positions (base size).
    CGDPLine* LineFromTo(CPoint a, CPoint b, int tol = 2) const {
        for (CGDPLine* line : Lines(true)) {
            const std::vector<CPoint> at = Positions(line, 1);
            auto near = [tol](CPoint p, CPoint q) { return std::abs(p.x - q.x) <= tol && std::abs(p.y - q.y) <= tol; };
            if (at.size() >= 2 && near(at.front(), a) && near(at.back(), b)) return line;
        }
        return nullptr;
    }
    // Hidden points no line stands on: copies or sources left behind.
    int StrayPoints() const {
        int stray = 0;
        for (POSITION pos = m_style->GetFirstCtrlPointPosition(); pos;) {
            auto* point = dynamic_cast<CGDPPoint*>(m_style->GetNextCtrlPoint(pos));
            if (!point || point->IsVisible()) continue;
            bool used = false;
            for (POSITION l = m_style->GetFirstCtrlPointPosition(); l && !used;)
                if (auto* line = dynamic_cast<CGDPLine*>(m_style->GetNextCtrlPoint(l))) used = line->UsesElement(point) != 0;
            stray += used ? 0 : 1;
        }
        return stray;
    }
    static void ExpectNear(CPoint got, CPoint want, int tol = 2) {
        EXPECT_NEAR(got.x, want.x, tol);
        EXPECT_NEAR(got.y, want.y, tol);
    }

    CGDPPoint *A = nullptr, *B = nullptr, *C = nullptr, *D = nullptr;
    CGDPPoint *P = nullptr, *Q = nullptr, *R = nullptr, *S = nullptr;
    CGDPLine *m_frontShoulder = nullptr, *m_frontArmhole = nullptr, *m_frontNeck = nullptr;
    CGDPLine *m_backShoulder = nullptr, *m_backArmhole = nullptr, *m_backNeck = nullptr;
    CTMoveRotateModify m_tool;
};

// The back lies on the front as hidden copies: the shoulders coincide, the
// armhole turns with them in every size; the front never moves. The
// copies are drawn by the tool only, the sources stay as they were.
TEST_F(MoveRotateModifyTest, TheMovingPartIsLaidOnTheFixedOneAtTheSeam) {
    JoinShoulders();
    const CMoveRotatePair& back = m_tool.m_Groups[1];
    ASSERT_EQ(back.lineCopies.size(), 2u);
    const CGDPLine* armhole = back.lineCopies[0];
    EXPECT_FALSE(armhole->IsVisible());
    const std::vector<CPoint> base = Positions(armhole, 1);
    ExpectNear(base.front(), {9000, 12000});
    ExpectNear(base.back(), {15000, 4000});
    // A grade of 1 mm in x turns with the part: (0.8, -0.6) mm a size.
    for (int s : {0, 2}) {
        const CPoint graded = Positions(armhole, s).back();
        ExpectNear(CPoint(graded.x - base.back().x, graded.y - base.back().y), CPoint(80 * (s - 1), -60 * (s - 1)));
    }
    ExpectNear(Positions(m_tool.m_Groups[0].lineCopies[0], 1).back(), {14000, -3000}, 0);
    EXPECT_EQ(R->GetPos(1), CPoint(59600, 12200));
    EXPECT_TRUE(m_backArmhole->IsVisible());
    // The shared shoulder point is copied once in the group.
    EXPECT_EQ(back.side1.lineCopy->FindNodeOfPoint(back.side1.point2Copy) != nullptr, true);
    EXPECT_EQ(NodePoints(armhole).front(), back.side1.point2Copy);
}

// A node dragged across the join moves what lies on it in both parts; the
// right click writes the copies back where each part was drawn, in place of
// the sources, with the grades kept; a shown point of the sources shows on
// its copy. One entry for the run, and its undo gives the bytes of before.
TEST_F(MoveRotateModifyTest, ANodeDraggedAcrossTheJoinIsWrittenBackToBothParts) {
    R->SetVisible(1);
    const std::vector<BYTE> before = Bytes();
    JoinShoulders();
    DragNode({9000, 12000}, {9500, 12500});
    DragNode({15000, 4000}, {16000, 4000});
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    RightClick(m_tool, {70000, 70000});
    EXPECT_EQ(m_tool.m_Groups.size(), 0u);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u) << "the write-back pushes no more";
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    EXPECT_EQ(Lines(true).size(), 6u);
    EXPECT_TRUE(Lines(false).empty());
    EXPECT_EQ(StrayPoints(), 0);
    // The front's B went to (9500, 12500); the back's Q by the same offset
    // turned back: (500, 500) becomes (100, 700); R by (1000, 0): (800, 600).
    ASSERT_NE(LineFromTo({9500, 12500}, {14000, -3000}), nullptr);
    ASSERT_NE(LineFromTo({0, 0}, {9500, 12500}), nullptr);
    const CGDPLine* backArmhole = LineFromTo({50100, 15700}, {60400, 12800});
    ASSERT_NE(backArmhole, nullptr);
    ASSERT_NE(LineFromTo({50000, 0}, {50100, 15700}), nullptr);
    ASSERT_NE(LineFromTo({49000, -2000}, {50000, 0}), nullptr);
    // R was a shown point: its copy shows where the armhole now ends, and
    // nothing shows where it ended before.
    std::vector<CPoint> shown;
    for (POSITION pos = m_style->GetFirstCtrlPointPosition(); pos;)
        if (auto* p = dynamic_cast<CGDPPoint*>(m_style->GetNextCtrlPoint(pos)); p && p->IsVisible()) shown.push_back(p->GetPos(1));
    ASSERT_EQ(shown.size(), 1u);
    ExpectNear(shown[0], {60400, 12800});
    const std::vector<CPoint> b1 = Positions(backArmhole, 1);
    for (int s : {0, 2}) {
        const std::vector<CPoint> bs = Positions(backArmhole, s);
        for (std::size_t i = 0; i < bs.size(); ++i) ExpectNear(CPoint(bs[i].x - b1[i].x, bs[i].y - b1[i].y), {100 * (s - 1), 0});
    }
    m_bytes.RollBack();
    EXPECT_EQ(Bytes(), before);
}

// Every way out before the write-back leaves the style as it was: the back
// shoulder, picked near its far end, was turned round and comes back as it
// was drawn; no hidden copy stays, and no entry is left.
TEST_F(MoveRotateModifyTest, LeavingTheRunUnfinishedLeavesNoReversedLineAndNoCopy) {
    const std::vector<BYTE> before = Bytes();
    const struct {
        const char* name;
        bool joinedView;  // back in step 0 with a node moved, else in step 4
        void (*leave)(CTMoveRotateModify&);
    } cases[] = {
        {"Esc choosing members", false, [](CTMoveRotateModify& t) { t.Cancel(); }},
        {"undo choosing members", false, [](CTMoveRotateModify& t) { t.UndoStep(); }},
        {"undo in the joined view", true, [](CTMoveRotateModify& t) { t.UndoStep(); }},
        {"Esc in the joined view", true, [](CTMoveRotateModify& t) { t.Cancel(); }},
        {"a tool switch", true, [](CTMoveRotateModify& t) { t.Deactivate(); }},
        {"a reset", true, [](CTMoveRotateModify& t) { t.Reset(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_tool.Activate();
        Click(m_tool, {50000, 13000});
        ASSERT_EQ(m_tool.m_nStep, 2);
        Click(m_tool, {3000, 4000});
        ASSERT_EQ(m_tool.m_nStep, 4);
        Click(m_tool, {54800, 13600});
        if (c.joinedView) {
            // Turned round, the back lies with Q on A: R on (-6000, 8000).
            RightClick(m_tool, {70000, 70000});
            DragNode({-6000, 8000}, {-5000, 8000});
        }
        c.leave(m_tool);
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_TRUE(m_tool.m_Groups.empty());
        EXPECT_TRUE(m_bytes.m_entries.empty());
        EXPECT_EQ(Bytes(), before);
    }
}

// The steps that do not drop the groups: a half-picked side goes back one
// step, a drag goes back to where it started, and the run goes on.
TEST_F(MoveRotateModifyTest, UndoInsideTheRunTakesBackOneStep) {
    Click(m_tool, {50000, 0});  // the end node: a side by two points
    ASSERT_EQ(m_tool.m_nStep, 1);
    m_tool.UndoStep();
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(m_tool.m_SideA.point1, nullptr);
    JoinShoulders();
    Press(m_tool, {15000, 4000});
    Move(m_tool, {20000, 0});
    m_tool.UndoStep();
    EXPECT_EQ(m_tool.m_nStep, 0);
    ExpectNear(Positions(m_tool.m_Groups[1].lineCopies[0], 1).back(), {15000, 4000});
    ExpectNear(Positions(m_tool.m_Groups[1].lineCopies[0], 2).back(), {15080, 3940});
    EXPECT_EQ(m_tool.m_Groups.size(), 2u);
}

// A side given by two positions joins a side given by an edge: the edge's
// direction is its first millimetre, and the side's first position may be
// where two drafting lines cross (no design point there). A third part
// laid on the second follows the second's placement; the first never moves.
TEST_F(MoveRotateModifyTest, PointSidesJoinEdgesAndAThirdPartFollowsTheSecond) {
    Line({Hidden({49000, 5000}), Hidden({51000, 5000})});
    const struct {
        const char* name;
        CPoint click, start;
        bool onPoint;
        CPoint q;  // where Q lands: as far along the front shoulder as it lies from the start
    } cases[] = {{"from P", {50000, 0}, {50000, 0}, true, {9000, 12000}},
                 {"from a crossing", {50040, 5030}, {50000, 5000}, false, {6000, 8000}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_tool.Activate();
        Click(m_tool, c.click);
        ASSERT_EQ(m_tool.m_nStep, 1);
        EXPECT_EQ(m_tool.m_SideA.pos1, c.start);
        EXPECT_EQ(m_tool.m_SideA.point1 != nullptr, c.onPoint);
        Click(m_tool, {50000, 15000});
        ASSERT_EQ(m_tool.m_nStep, 2);
        EXPECT_EQ(m_tool.m_SideA.line, nullptr);
        EXPECT_EQ(m_tool.m_SideA.pos2, CPoint(50000, 15000));
        Click(m_tool, {3000, 4000});
        ASSERT_EQ(m_tool.m_nStep, 4);
        Click(m_tool, {54800, 13600});
        ExpectNear(Positions(m_tool.m_Groups[1].lineCopies.at(0), 1).front(), c.q);
        m_tool.Cancel();
    }
    JoinShoulders();
    // A third part: a collar edge E-F laid on the back armhole's copy.
    CGDPPoint* e = Hidden({90000, 0});
    CGDPPoint* f = Hidden({90000, 5000});
    CGDPPoint* g = Hidden({93000, 0});
    Line({e, f});
    Line({f, g});
    Click(m_tool, {90000, 1000});
    ASSERT_EQ(m_tool.m_nStep, 2);
    Click(m_tool, {52400, 14300});  // the back armhole near Q, drawn where it is
    ASSERT_EQ(m_tool.m_nStep, 4);
    ASSERT_EQ(m_tool.m_Groups.size(), 3u);
    Click(m_tool, {91500, 2500});
    const CMoveRotatePair& third = m_tool.m_Groups[2];
    ASSERT_EQ(third.side1.lineCopy != nullptr, true);
    // E lands on the copy of Q (on B) and runs along the armhole's copy,
    // (0.6, -0.8) from there.
    const std::vector<CPoint> seam = Positions(third.side1.lineCopy, 1);
    ExpectNear(seam.front(), {9000, 12000});
    ExpectNear(seam.back(), {12000, 8000});
    ExpectNear(Positions(m_tool.m_Groups[0].side2.lineCopy, 1).back(), {9000, 12000}, 0);
}

// Members: a right click before any member keeps the choice going; a box
// only adds (the seam inside it stays a seam); a click on a member takes it
// out again, its copy hidden until the write-back deletes it; a seam line
// cannot be a member; a hidden line of the user's outside the run stays
// through the write-back.
TEST_F(MoveRotateModifyTest, MembersToggleAndTheWriteBackKeepsTheUsersHiddenLines) {
    CGDPLine* hiddenOwn = Line({Hidden({-5000, 20000}), Hidden({-4000, 21000})});
    hiddenOwn->SetVisible(0);
    Click(m_tool, {50000, 2000});
    Click(m_tool, {3000, 4000});
    ASSERT_EQ(m_tool.m_nStep, 4);
    RightClick(m_tool, {70000, 70000});
    EXPECT_EQ(m_tool.m_nStep, 4);
    auto box = [this] {
        Press(m_tool, {48500, -2500});
        Move(m_tool, {60000, 16000});
        Release(m_tool, {60000, 16000});
    };
    box();
    EXPECT_EQ(m_tool.m_Groups[1].lines, (std::vector<CGDPLine*>{m_backArmhole, m_backNeck}));
    box();
    EXPECT_EQ(m_tool.m_Groups[1].lines.size(), 2u);
    Click(m_tool, {54800, 13600});
    EXPECT_EQ(m_tool.m_Groups[1].lines, (std::vector<CGDPLine*>{m_backNeck}));
    Click(m_tool, {54800, 13600});
    EXPECT_EQ(m_tool.m_Groups[1].lines, (std::vector<CGDPLine*>{m_backNeck, m_backArmhole}));
    RightClick(m_tool, {70000, 70000});
    ASSERT_EQ(m_tool.m_nStep, 0);
    CMoveRotatePair& back = m_tool.m_Groups[1];
    const std::size_t members = back.lines.size();
    m_tool.AddLineToGroup(m_tool.m_Groups, m_backShoulder, 1, 0);
    m_tool.AddLineToGroup(m_tool.m_Groups, m_frontShoulder, 1, 0);
    EXPECT_EQ(back.lines.size(), members);
    m_tool.AddLineToGroup(m_tool.m_Groups, m_backNeck, 1, 0);
    EXPECT_EQ(back.lines.size(), members - 1);
    EXPECT_EQ(Lines(false).size(), 1u + 4u) << "the neck's copy stays hidden";
    RightClick(m_tool, {70000, 70000});
    const std::vector<CGDPLine*> hidden = Lines(false);
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0], hiddenOwn);
    EXPECT_TRUE(m_backNeck->IsVisible()) << "a line clicked off stays the user's";
    EXPECT_EQ(StrayPoints(), 0);
}

// With the move-coincident mode off a node shared by two lines of a group
// gets its own point, so only the dragged line moves; with it on (the
// mode a Shift press over a node toggles) both move.
TEST_F(MoveRotateModifyTest, SharedNodesDetachWhenOnlyTheNodeMoves) {
    JoinShoulders();
    EXPECT_EQ(m_tool.m_MoveCoincident, 1);
    Move(m_tool, {15000, 4000});
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    EXPECT_EQ(m_tool.m_MoveCoincident, 0);
    // The back armhole's copy is picked (the node lies on three copies;
    // the member lines come first).
    DragNode({9000, 12000}, {9000, 13000});
    CMoveRotatePair& back = m_tool.m_Groups[1];
    int movedLines = 0;
    for (const CMoveRotatePair& g : m_tool.m_Groups) {
        std::vector<CGDPLine*> all = g.lineCopies;
        all.push_back(g.hasSide1 ? g.side1.lineCopy : g.side2.lineCopy);
        for (CGDPLine* line : all) {
            const std::vector<CPoint> at = Positions(line, 1);
            for (CPoint p : at) movedLines += p == CPoint(9000, 13000) ? 1 : 0;
        }
    }
    EXPECT_EQ(movedLines, 1);
    EXPECT_EQ(Positions(back.side1.lineCopy, 1).back(), CPoint(9000, 12000));
}

// A dragged node dropped near a node of the other part snaps onto it; from
// then on the two are one node of the joined view and move together. With
// a back shoulder 5 mm shorter, Q lands 5 mm before B.
TEST_F(MoveRotateModifyTest, ANodeDroppedNearTheOtherPartsNodeSnapsAndThenMovesWithIt) {
    Q->SetPos(-1, 50000, 14500);
    JoinShoulders();
    CGDPLine* backShoulder = m_tool.m_Groups[1].side1.lineCopy;
    CGDPLine* frontShoulder = m_tool.m_Groups[0].side2.lineCopy;
    const CPoint q = Positions(backShoulder, 1).back();
    ExpectNear(q, {8700, 11600});
    DragNode({9000, 12000}, {q.x + 30, q.y + 20});
    EXPECT_EQ(Positions(frontShoulder, 1).back(), q);
    Press(m_tool, q);
    EXPECT_EQ(m_tool.m_DragPoints.size(), 2u);
    Move(m_tool, {9000, 13000});
    Press(m_tool, {9000, 13000});
    EXPECT_EQ(Positions(frontShoulder, 1).back(), CPoint(9000, 13000));
    EXPECT_EQ(Positions(backShoulder, 1).back(), CPoint(9000, 13000));
}

// Shift over a seam shows its length from the matching start and keeps the
// move-coincident mode; over a node it switches the mode, and the cursor
// with it. The first node of a seam slides along the seam, straight on past
// its start; undo puts it back where the drag began.
TEST_F(MoveRotateModifyTest, ShiftSwitchesTheModeOffSeamsAndSeamStartsSlide) {
    JoinShoulders();
    Move(m_tool, {15000, 4000});
    EXPECT_EQ(m_draft.m_nCursor, 592);
    m_tool.OnMouseMove(MK_SHIFT, Px({3000, 4000}));
    m_tool.OnShiftDown();
    EXPECT_EQ(m_tool.m_MoveCoincident, 1);
    EXPECT_EQ(m_draft.m_nCursor, 722);
    ASSERT_EQ(m_tool.m_PickState.m_CursorTexts.size(), 1u);
    EXPECT_EQ(m_tool.m_PickState.m_Pick.m_nDistance, 5000);
    m_tool.OnShiftUp();
    for (int mode : {0, 1}) {
        m_tool.OnMouseMove(0, Px({15000, 4000}));
        m_tool.OnShiftDown();
        m_tool.OnShiftUp();
        EXPECT_EQ(m_tool.m_MoveCoincident, mode);
        EXPECT_EQ(m_draft.m_nCursor, mode ? 592 : 589);
    }
    // Both parts' shoulder starts lie on A and slide along the shoulder.
    Press(m_tool, {0, 0});
    ASSERT_EQ(m_tool.m_nStep, 5);
    EXPECT_EQ(m_tool.m_DragPoints.size(), 2u);
    Move(m_tool, {3300, 3600});
    for (CGDPPoint* p : m_tool.m_DragPoints) ExpectNear(p->GetPos(1), {2916, 3888});
    Move(m_tool, {-200, -1100});
    for (CGDPPoint* p : m_tool.m_DragPoints) ExpectNear(p->GetPos(1), {-600, -800});
    m_tool.UndoStep();
    EXPECT_EQ(m_tool.m_nStep, 0);
    ExpectNear(Positions(m_tool.m_Groups[0].side2.lineCopy, 1).front(), {0, 0}, 0);
    ExpectNear(Positions(m_tool.m_Groups[1].side1.lineCopy, 1).front(), {0, 0}, 0);
}

// After the copies go back to where their part was drawn, those within 5
// units of their sources sit on them exactly, in every size; an edited copy
// further away keeps its edit.
TEST_F(MoveRotateModifyTest, RestoredCopiesNearTheirSourcesSitOnThem) {
    JoinShoulders();
    CMoveRotatePair& back = m_tool.m_Groups[1];
    auto copyOf = [&back](const CGDPPoint* source) {
        return back.pointCopyList[static_cast<std::size_t>(
            std::find(back.copiedPoints.begin(), back.copiedPoints.end(), source) - back.copiedPoints.begin())];
    };
    CGDPPoint* r = copyOf(R);
    CGDPPoint* s = copyOf(S);
    for (int size = 0; size < 3; ++size) {
        r->SetPos(size, r->GetPos(size).x + 3, r->GetPos(size).y);
        s->SetPos(size, s->GetPos(size).x + 500, s->GetPos(size).y);
    }
    m_tool.RestoreGroup(back);
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        EXPECT_EQ(r->GetPos(size), R->GetPos(size));
        // (500, 0) in the joined view is (400, 300) where the back was drawn.
        ExpectNear(s->GetPos(size), CPoint(S->GetPos(size).x + 400, S->GetPos(size).y + 300));
    }
}

// Shift + click on a seam slides the match: a straight back seam laid on
// a front seam that bends after 1 mm lies along the first millimetre; after
// a Shift-click 50 mm along the front seam the two seams meet there and run
// on together upwards. Delete takes an inner node of a copy, never its ends.
TEST_F(MoveRotateModifyTest, ShiftClickOnASeamMatchesAgainAndDeleteTakesInnerNodes) {
    Line({Hidden({0, 30000}), Hidden({1000, 30000}), Hidden({1000, 40000})});
    CGDPPoint* y1 = Hidden({60000, 41000});
    Line({Hidden({60000, 30000}), y1});
    Line({y1, Hidden({62000, 41000})});
    Click(m_tool, {60000, 31000});
    Click(m_tool, {500, 30000});
    ASSERT_EQ(m_tool.m_nStep, 4);
    Click(m_tool, {61000, 41000});
    RightClick(m_tool, {70000, 70000});
    ASSERT_EQ(m_tool.m_nStep, 0);
    CGDPLine* member = m_tool.m_Groups[1].lineCopies.at(0);
    EXPECT_EQ(Positions(member, 1).back(), CPoint(11000, 28000));
    m_tool.OnMouseMove(MK_SHIFT, Px({1000, 34000}));
    ASSERT_TRUE(IsOnLinePick(m_tool.m_PickState.m_Pick.m_nKind));
    EXPECT_EQ(m_tool.m_PickState.m_Pick.m_nDistance, 5000);
    m_tool.OnLButtonDown(MK_SHIFT | MK_LBUTTON, Px({1000, 34000}));
    m_tool.OnLButtonUp(MK_SHIFT, Px({1000, 34000}));
    EXPECT_EQ(m_tool.m_nStep, 0);
    const std::vector<CPoint> seam = Positions(m_tool.m_Groups[1].side1.lineCopy, 1);
    ExpectNear(seam.front(), {1000, 29000});
    ExpectNear(seam.back(), {1000, 40000});
    ExpectNear(Positions(member, 1).back(), {3000, 40000});
    // A click on the member's copy puts a node in and drags it.
    DragNode({2000, 40000}, {2000, 41000});
    ASSERT_EQ(member->GetNodeCount(), 3);
    Move(m_tool, {2000, 41000});
    m_tool.OnDeleteDown();
    EXPECT_EQ(member->GetNodeCount(), 2);
    Move(m_tool, {3000, 40000});
    m_tool.OnDeleteDown();
    EXPECT_EQ(member->GetNodeCount(), 2);
}

// Once a pair is joined, both of its sides show where they were picked: the
// moving part's edge and the fixed part's edge, each with its start mark.
TEST_F(MoveRotateModifyTest, AJoinedPairShowsBothItsSides) {
    Click(m_tool, {50000, 2000});
    ASSERT_EQ(m_tool.m_nStep, 2);
    Click(m_tool, {3000, 4000});
    ASSERT_EQ(m_tool.m_nStep, 4);
    ASSERT_EQ(m_tool.m_Groups.size(), 2u);
    Move(m_tool, {70000, 70000});  // over nothing
    CRecordingDC drawn;
    m_tool.Draw(&drawn);
    for (const CMoveRotateSide* side : {&m_tool.m_Groups[1].side1, &m_tool.m_Groups[0].side2}) {
        ASSERT_GE(side->path.GetCount(), 2);
        CRecordingDC edge;
        CMarkProbe<CTMoveRotateModify>().DrawPointList(nullptr, &edge, side->path, 0, ToolLineWidth(), g_MarkColor1);
        EXPECT_TRUE(DrawsWithin(drawn, edge));
    }
}

// While a side is picked, a free position at the cursor is an X mark at the
// end of the segment from the side's first point.
TEST_F(MoveRotateModifyTest, AFreePositionWhileASideIsPickedIsAnXMark) {
    Click(m_tool, {50000, 0});
    ASSERT_EQ(m_tool.m_nStep, 1);
    Move(m_tool, {30000, 30000});
    ASSERT_EQ(m_tool.m_PickState.m_Pick.m_nKind, PICK_FREE);
    CRecordingDC drawn, mark, pointMark;
    m_tool.Draw(&drawn);
    CMarkProbe<CTMoveRotateModify> probe;
    probe.DrawXMark(nullptr, &mark, 30000, 30000, g_MarkColor1, 5);
    probe.DrawPointMark(nullptr, &pointMark, 30000, 30000, g_MarkColor1, 2, g_PointMarkSize2);
    EXPECT_TRUE(DrawsWithin(drawn, mark));
    EXPECT_FALSE(DrawsWithin(drawn, pointMark));  // a point mark holds an X too
}

// A dragged node shows what it would land on: a node of another copy line
// with that line and its nodes, a point on a copy line with the line
// highlighted and an X mark, a free position (Ctrl) with an X mark.
// A dragged node lands on a line at a point of it with the line's shorter
// part at that point (shown as the pick's part), and on the nearer of two
// crossings when a front line crosses the armhole twice near the cursor.
TEST_F(MoveRotateModifyTest, TheDragTargetTakesTheShorterPartAndTheNearestCrossing) {
    const double r = g_PickRadius * m_style->GetViewScale();
    ASSERT_LT(r, 400.0);
    // The front armhole B(9000, 12000) to C(14000, -3000): its direction d and
    // normal n; a zigzag crosses it at X1 (0.6 r from X2 along it) and at X2.
    const double len = std::hypot(5000.0, 15000.0);
    const double dx = 5000.0 / len, dy = -15000.0 / len, nx = -dy, ny = dx;
    auto at = [](double x, double y) { return CPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))); };
    const double x2 = 9000 + 0.3 * 5000, y2 = 12000 - 0.3 * 15000;
    const double x1 = x2 + 0.6 * r * dx, y1 = y2 + 0.6 * r * dy, h = 3 * r;
    Line({Hidden(at(x1 - h * nx, y1 - h * ny)), Hidden(at(x1 + h * nx, y1 + h * ny)),
          Hidden(at(x2 + h * nx, y2 + h * ny)), Hidden(at(x2 - h * nx, y2 - h * ny))});
    // The join of JoinShoulders, with the zigzag taken into the front too.
    Click(m_tool, {50000, 2000});
    Click(m_tool, {3000, 4000});
    ASSERT_EQ(m_tool.m_nStep, 4);
    Click(m_tool, {54800, 13600});
    Click(m_tool, {49500, -1000});
    Click(m_tool, {11500, 4500}, MK_SHIFT);
    const std::size_t members = m_tool.m_Groups[0].lineCopies.size() + m_tool.m_Groups[1].lineCopies.size();
    Click(m_tool, at((x1 + x2) / 2 + h * nx, (y1 + y2) / 2 + h * ny), MK_SHIFT);
    ASSERT_EQ(m_tool.m_Groups[0].lineCopies.size() + m_tool.m_Groups[1].lineCopies.size(), members + 1);
    RightClick(m_tool, {70000, 70000});
    ASSERT_EQ(m_tool.m_nStep, 0);
    Press(m_tool, {15000, 4000});
    ASSERT_EQ(m_tool.m_nStep, 5);
    const CPickInfo& pick = m_tool.m_PickState.m_Pick;
    {
        SCOPED_TRACE("the nearer of two crossings");
        Move(m_tool, at(x2 + 0.1 * r * nx, y2 + 0.1 * r * ny));
        ASSERT_EQ(pick.m_nKind, PICK_CROSSING);
        ExpectNear(pick.m_pt, at(x2, y2), 3);
    }
    {
        SCOPED_TRACE("a point on the armhole, nearer its start");
        const CPoint hit(10000, 9000);
        Move(m_tool, hit);
        ASSERT_EQ(pick.m_nKind, PICK_ON_LINE);
        ExpectNear(pick.m_pt, hit, 3);
        ASSERT_EQ(pick.m_Line1.m_Polyline.GetCount(), 2);
        ExpectNear(pick.m_Line1.m_Polyline.GetHead(), {9000, 12000});
        ExpectNear(pick.m_Line1.m_Polyline.GetTail(), hit, 3);
        EXPECT_EQ(pick.m_bFromStart, 1);
        EXPECT_NEAR(pick.m_nDistance, len / 5, 5);
        // The part is what the drag shows on the line.
        CMarkProbe<CTMoveRotateModify> probe;
        CRecordingDC drawn, part;
        m_tool.Draw(&drawn);
        probe.DrawPointList(nullptr, &part, pick.m_Line1.m_Polyline, 0, ToolLineWidth(), g_MarkColor1);
        EXPECT_TRUE(DrawsWithin(drawn, part));
    }
}

// With Shift over a seam crossed by two member lines near the cursor, the
// pick lands where the first member (in the order the members were taken)
// crosses the seam, even when the second member crosses it nearer.
TEST_F(MoveRotateModifyTest, AShiftPickOnASeamTakesTheFirstCrossingMember) {
    const double r = g_PickRadius * m_style->GetViewScale();
    ASSERT_LT(r, 400.0);
    // The front shoulder A(0, 0) to B(9000, 12000): direction d, normal n.
    const double dx = 0.6, dy = 0.8, nx = -0.8, ny = 0.6;
    auto at = [](double x, double y) { return CPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))); };
    const CPoint cursor(4500, 6000);
    // X1 0.7 r ahead of the cursor along the seam, X2 0.2 r behind it.
    const double x1 = 4500 + 0.7 * r * dx, y1 = 6000 + 0.7 * r * dy;
    const double x2 = 4500 - 0.2 * r * dx, y2 = 6000 - 0.2 * r * dy;
    Line({Hidden(at(x1 - r * nx, y1 - r * ny)), Hidden(at(x1 + 6 * r * nx, y1 + 6 * r * ny))});
    Line({Hidden(at(x2 + r * nx, y2 + r * ny)), Hidden(at(x2 - 6 * r * nx, y2 - 6 * r * ny))});
    Click(m_tool, {50000, 2000});
    Click(m_tool, {3000, 4000});
    ASSERT_EQ(m_tool.m_nStep, 4);
    Click(m_tool, {54800, 13600});
    const std::size_t front = m_tool.m_Groups[0].lineCopies.size();
    Click(m_tool, at(x1 + 5 * r * nx, y1 + 5 * r * ny), MK_SHIFT);  // the farther crossing first
    Click(m_tool, at(x2 - 5 * r * nx, y2 - 5 * r * ny), MK_SHIFT);
    ASSERT_EQ(m_tool.m_Groups[0].lineCopies.size(), front + 2);
    RightClick(m_tool, {70000, 70000});
    ASSERT_EQ(m_tool.m_nStep, 0);
    m_tool.OnMouseMove(MK_SHIFT, Px(cursor));
    const CPickInfo& pick = m_tool.m_PickState.m_Pick;
    ASSERT_TRUE(IsOnLinePick(pick.m_nKind));
    ExpectNear(pick.m_pt, at(x1, y1), 3);
    // Without Shift the seam under the cursor is hit where it lies.
    m_tool.OnMouseMove(0, Px(cursor));
    ASSERT_TRUE(IsOnLinePick(pick.m_nKind));
    ExpectNear(pick.m_pt, cursor, 3);
}

// Hovering the joined view: a point on a seam shows the seam's part up to
// the point (what a re-match would measure) with the X mark; a point on a
// member line shows the line and the X mark but no part of it.
TEST_F(MoveRotateModifyTest, OnlyASeamShowsItsPartUnderTheCursor) {
    JoinShoulders();
    CMarkProbe<CTMoveRotateModify> probe;
    const CPickInfo& pick = m_tool.m_PickState.m_Pick;
    const struct {
        const char* name;
        CPoint at;
        bool seam;
    } cases[] = {{"a seam", {6000, 8000}, true}, {"a member line", {11500, 4500}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Move(m_tool, c.at);
        ASSERT_EQ(pick.m_nKind, PICK_ON_LINE);
        ASSERT_GE(pick.m_Line1.m_Polyline.GetCount(), 2);
        auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement);
        ASSERT_NE(line, nullptr);
        const CMoveRotatePair& g = m_tool.m_Groups[static_cast<std::size_t>(m_tool.m_HotGroup)];
        EXPECT_EQ(line == g.side1.lineCopy || line == g.side2.lineCopy, c.seam);
        CRecordingDC drawn, part, highlight, mark;
        m_tool.Draw(&drawn);
        probe.DrawPointList(nullptr, &part, pick.m_Line1.m_Polyline, 0, ToolLineWidth(), g_MarkColor1);
        probe.HighlightDraftElement(&highlight, line, g_MarkColor1);
        probe.DrawXMark(nullptr, &mark, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, 5);
        EXPECT_EQ(DrawsWithin(drawn, part), c.seam);
        EXPECT_TRUE(DrawsWithin(drawn, highlight));
        EXPECT_TRUE(DrawsWithin(drawn, mark));
    }
}

TEST_F(MoveRotateModifyTest, TheDragTargetShowsWhatTheNodeLandsOn) {
    JoinShoulders();
    Press(m_tool, {15000, 4000});
    ASSERT_EQ(m_tool.m_nStep, 5);
    CGDPLine* frontArmhole = nullptr;
    for (CGDPLine* line : m_tool.m_Groups[0].lineCopies)
        if (Positions(line, 1).back() == CPoint(14000, -3000)) frontArmhole = line;
    ASSERT_NE(frontArmhole, nullptr);
    CMarkProbe<CTMoveRotateModify> probe;
    {
        SCOPED_TRACE("a node");
        Move(m_tool, {14030, -2980});
        ASSERT_EQ(m_tool.m_PickState.m_Pick.m_nKind, PICK_CTRL_POINT);
        CRecordingDC drawn, line;
        m_tool.Draw(&drawn);
        frontArmhole->DrawPlacedWithNodes(1, &line, CPlacement(), g_MarkColor1, m_style->GetViewport());
        EXPECT_TRUE(DrawsWithin(drawn, line));
    }
    {
        SCOPED_TRACE("a line");
        Move(m_tool, {11500, 4500});
        const CPickInfo& pick = m_tool.m_PickState.m_Pick;
        ASSERT_EQ(pick.m_nKind, PICK_ON_LINE);
        CRecordingDC drawn, line, mark;
        m_tool.Draw(&drawn);
        probe.HighlightDraftElement(&line, frontArmhole, g_MarkColor1);
        probe.DrawXMark(nullptr, &mark, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, 5);
        EXPECT_TRUE(DrawsWithin(drawn, line));
        EXPECT_TRUE(DrawsWithin(drawn, mark));
    }
    {
        SCOPED_TRACE("free");
        Move(m_tool, {14030, -2980}, MK_CONTROL);
        ASSERT_EQ(m_tool.m_PickState.m_Pick.m_nKind, PICK_FREE);
        CRecordingDC drawn, mark, pointMark;
        m_tool.Draw(&drawn);
        probe.DrawXMark(nullptr, &mark, 14030, -2980, g_MarkColor1, 5);
        probe.DrawPointMark(nullptr, &pointMark, 14030, -2980, g_MarkColor1, 2, g_PointMarkSize2);
        EXPECT_TRUE(DrawsWithin(drawn, mark));
        EXPECT_FALSE(DrawsWithin(drawn, pointMark));
    }
}

}  // namespace
