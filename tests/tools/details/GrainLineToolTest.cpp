// The grain line tool on the detail harness: end drags and moves with and
// without the grading, 45-degree turns in the work area, typed rotations,
// new lines and text positions, every size checked, and the steps that end
// without a change.
#include "DetailFixture.h"
#include "AnswerReporter.h"

#include "model/piece/GGrainLine.h"
#include "platform/MessageReporter.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/RotateGrainDlg.h"
#include "tools/details/GrainLine.h"

#include <cmath>

namespace {

class GrainLineToolTest : public DetailToolTest<CTGrainLine> {
protected:
    // A grain line from a to b (piece coordinates), moved by perSize·(size - 1).
    CGGrainLine* AddGrain(CPoint a, CPoint b, CSize perSize = CSize(0, 0)) {
        CGPattern* piece = PieceNow();
        CGDPPoint* ends[2] = {new CGDPPoint(piece, 0, 0), new CGDPPoint(piece, 0, 0)};
        const CPoint at[2] = {a, b};
        for (int i = 0; i < 2; ++i) {
            for (int s = 0; s < 3; ++s) ends[i]->SetPos(s, at[i].x + perSize.cx * (s - 1), at[i].y + perSize.cy * (s - 1));
            piece->AddCtrlPoint(ends[i]);
        }
        auto* grain = new CGGrainLine(piece, ends[0], ends[1]);
        piece->AddPrimitive(grain);
        piece->AddToSize(-1, grain);
        return grain;
    }
    CGGrainLine* Grain() { return CTGrainLine::GrainLineOf(PieceNow()); }
    std::pair<CPoint, CPoint> Ends(int size) {
        CGDPPoint *a = nullptr, *b = nullptr;
        Grain()->GetEnds(&a, &b);
        return {a->GetPos(size), b->GetPos(size)};
    }
    // Every size holds the base size's grain line.
    void ExpectSameInEverySize() {
        for (int s = 0; s < 3; ++s) EXPECT_EQ(Ends(s), Ends(1)) << "size " << s;
    }
    // The line's direction in the work area, in degrees 0..180.
    double WorkAngle() {
        const auto [a, b] = Ends(1);
        const CPlacement placement = PieceNow()->GetPlacement();
        const CPoint p = placement.Apply(a), q = placement.Apply(b);
        double deg = std::atan2(double(q.y - p.y), double(q.x - p.x)) * 180.0 / M_PI;
        while (deg < 0.0) deg += 180.0;
        while (deg >= 180.0) deg -= 180.0;
        return deg;
    }
    // A line of the given work-area angle through the piece's middle.
    void AddGrainAtWorkAngle(double degrees) {
        const CPlacement placement = PieceNow()->GetPlacement();
        const CPoint m = placement.Apply(CPoint(15000, 10000));
        const double r = degrees * M_PI / 180.0;
        const CPoint d(static_cast<int>(std::lround(std::cos(r) * 4000)), static_cast<int>(std::lround(std::sin(r) * 4000)));
        AddGrain(placement.Invert(CPoint(m.x - d.x, m.y - d.y)), placement.Invert(CPoint(m.x + d.x, m.y + d.y)));
    }
};

// The nearer end within the pick tolerance is dragged along the line, the
// second on a tie; a press away from both ends moves the line. In the base
// size the grading stays, unless only one size is edited.
TEST_F(GrainLineToolTest, DragsAndMovesInEverySize) {
    const struct {
        const char* name;
        CPoint a, b, press;
        int oneSize;
        CSize move;
        CPoint wantA, wantB;  // in the base size after the move
    } cases[] = {
        {"first end", {10000, 12000}, {20000, 12000}, {10020, 12000}, 0, {-1000, 0}, {9020, 12000}, {20000, 12000}},
        {"whole line", {10000, 12000}, {20000, 12000}, {15000, 12000}, 0, {1000, 2000}, {11000, 14000}, {21000, 14000}},
        {"whole line, one size", {10000, 12000}, {20000, 12000}, {15000, 12000}, 1, {1000, 2000}, {11000, 14000}, {21000, 14000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (CGGrainLine* g : Items<CGGrainLine>()) PieceNow()->DeletePrimitive(-1, g);
        g_MatchOneSize = c.oneSize;
        AddGrain(c.a, c.b, CSize(0, 300));
        const auto gradeA = Ends(2).first - Ends(1).first;
        const std::size_t entries = m_bytes.m_entries.size();
        Press(m_tool, At(c.press));
        ASSERT_NE(m_tool.m_nStep, CTGrainLine::kIdle);
        Move(m_tool, At(c.press + c.move));
        Press(m_tool, At(c.press + c.move));
        EXPECT_EQ(m_tool.m_nStep, CTGrainLine::kIdle);
        EXPECT_EQ(m_bytes.m_entries.size(), entries + 1);
        const auto [a, b] = Ends(1);
        EXPECT_LE(std::abs(a.x - c.wantA.x) + std::abs(a.y - c.wantA.y), 20) << a.x << "," << a.y;
        EXPECT_LE(std::abs(b.x - c.wantB.x) + std::abs(b.y - c.wantB.y), 20) << b.x << "," << b.y;
        // The grading of the first end: kept, or the other sizes left alone.
        if (c.oneSize) EXPECT_EQ(Ends(2).first, c.a + CSize(0, 300));
        else EXPECT_EQ(Ends(2).first - Ends(1).first, gradeA);
    }
    g_MatchOneSize = 0;
}

// A press exactly as far from both ends, both within the tolerance, drags
// the second end.
TEST_F(GrainLineToolTest, TieDragsTheSecondEnd) {
    const CPoint px = Px(At({10000, 12000}));
    const CPoint c = PieceNow()->ScreenToPattern(px.x, px.y);
    AddGrain(c - CSize(30, 0), c + CSize(30, 0));
    m_tool.OnMouseMove(0, px);
    m_tool.OnLButtonDown(MK_LBUTTON, px);
    ASSERT_EQ(m_tool.m_nStep, CTGrainLine::kDragEnd);
    Move(m_tool, At({12000, 12000}));
    EXPECT_EQ(Ends(1).first, c - CSize(30, 0));
    EXPECT_GT(Ends(1).second.x, c.x + 1500);
}

// A right click turns a line along an axis or a diagonal of the work area
// by 45 degrees, and brings any other onto the nearest of them first; the
// line is refitted and the same in every size.
TEST_F(GrainLineToolTest, RightClickTurnsBy45Degrees) {
    const double cases[][2] = {{0, 45}, {45, 90}, {90, 135}, {135, 0}, {30, 45}, {100, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        for (CGGrainLine* g : Items<CGGrainLine>()) PieceNow()->DeletePrimitive(-1, g);
        AddGrainAtWorkAngle(c[0]);
        RightClick(m_tool, At({15000, 17000}));
        const double got = WorkAngle();
        EXPECT_LT(std::min(std::fabs(got - c[1]), 180.0 - std::fabs(got - c[1])), 0.2) << got;
        ExpectSameInEverySize();
    }
}

// A new line through two points, turned by a typed 0 degrees, lies across
// the middle of the border chord at 0.618 of it, the same in every size.
TEST_F(GrainLineToolTest, NewLineAndTypedRotationRefitToTheChord) {
    AddGrain({10000, 5000}, {20000, 5000}, CSize(100, 0));
    const std::vector<BYTE> before = Bytes();
    Press(m_tool, At({6000, 10000}));
    EXPECT_EQ(m_tool.m_nStep, CTGrainLine::kSecondPoint);
    m_runner.ExpectDialog<CRotateGrainDlg>(IDD_ROTATE_GRAIN, [](CRotateGrainDlg& dlg) {
        dlg.m_strAngle = "0";
        dlg.OnOK();
    });
    RightClick(m_tool, At({24000, 10000}));
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    ExpectUndoGives(before);
    // The typed turn refits the old line: the chord at y = 5000 spans the
    // piece's width.
    const auto [a, b] = Ends(1);
    EXPECT_NEAR(std::hypot(double(b.x - a.x), double(b.y - a.y)), 30000 * 0.618, 30);
    EXPECT_NEAR((a.x + b.x) / 2.0, 15000, 30);
    ExpectSameInEverySize();

    // Two clicks make a new line along them, in every size the base one.
    Press(m_tool, At({5000, 14000}));
    Press(m_tool, At({25000, 14000}));
    EXPECT_NEAR(WorkAngle(), 30.0, 0.2);
    ExpectSameInEverySize();
}

TEST_F(GrainLineToolTest, TextPositionAndDirection) {
    AddGrain({10000, 5000}, {20000, 5000});
    // Shorter than a millimetre: ignored.
    Press(m_tool, At({12000, 12000}), MK_SHIFT);
    EXPECT_EQ(m_tool.m_nStep, CTGrainLine::kTextPosition);
    Press(m_tool, At({12050, 12000}));
    CGDPPoint *first = nullptr, *second = nullptr;
    Grain()->GetEndRefs(&first, &second);
    EXPECT_EQ(first, nullptr);
    Press(m_tool, At({12000, 12000}), MK_SHIFT);
    Press(m_tool, At({18000, 12000}));
    Grain()->GetEndRefs(&first, &second);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    for (int s = 0; s < 3; ++s) EXPECT_LE(std::abs(second->GetPos(s).x - 18000), 10);
    // Shift and a right click: the text across, its position cleared.
    const int across = Grain()->GetTextAcross();
    RightClick(m_tool, At({15000, 15000}), MK_SHIFT);
    EXPECT_NE(Grain()->GetTextAcross(), across);
    Grain()->GetEndRefs(&first, &second);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
}

// Steps that end before a change leave the bytes and the undo list alone.
TEST_F(GrainLineToolTest, EndingBeforeAChangeLeavesStyleAlone) {
    AddGrain({10000, 5000}, {20000, 5000});
    const std::vector<BYTE> before = Bytes();
    const struct {
        const char* name;
        std::function<void(CTGrainLine&)> end;
    } endings[] = {
        {"Esc", [](CTGrainLine& t) { t.Cancel(); }},
        {"step undo", [](CTGrainLine& t) { t.UndoStep(); }},
        {"tool switch", [](CTGrainLine& t) {
             t.Deactivate();
             t.Activate();
         }},
    };
    for (const auto& e : endings) {
        SCOPED_TRACE(e.name);
        Press(m_tool, At({6000, 10000}));
        EXPECT_TRUE(m_tool.CanUndoStep());
        e.end(m_tool);
        ExpectUntouched(before, 0);
        Press(m_tool, At({6000, 10000}), MK_SHIFT);
        e.end(m_tool);
        ExpectUntouched(before, 0);
    }
    // The rotate dialog cancelled.
    Press(m_tool, At({6000, 10000}));
    m_runner.ExpectDialog<CRotateGrainDlg>(IDD_ROTATE_GRAIN, [](CRotateGrainDlg& dlg) { dlg.OnCancel(); });
    RightClick(m_tool, At({24000, 10000}));
    ExpectUntouched(before, 0);
    // A piece with shrinkage asks first; No changes nothing.
    PieceNow()->m_dShrinkageX = 0.02;
    const std::vector<BYTE> shrunk = Bytes();
    CAnswerReporter no(IDNO);
    RightClick(m_tool, At({15000, 15000}));
    Press(m_tool, At({6000, 10000}));
    EXPECT_EQ(no.m_nAsked, 2);
    EXPECT_EQ(m_tool.m_nStep, CTGrainLine::kIdle);
    ExpectUntouched(shrunk, 0);
}

// The typed angle: a text that is no finite number turns nothing.
TEST(RotateGrainDlgTest, AngleText) {
    const struct {
        const char* text;
        double radians;
    } cases[] = {{"90", M_PI / 2}, {"-45", -M_PI / 4}, {"nan", 0.0}, {"inf", 0.0}, {"abc", 0.0}, {"", 0.0}};
    for (const auto& c : cases) {
        CScriptDialogRunner runner;
        runner.ExpectDialog<CRotateGrainDlg>(IDD_ROTATE_GRAIN, [&](CRotateGrainDlg& dlg) {
            dlg.m_strAngle = c.text;
            dlg.OnOK();
        });
        CRotateGrainDlg dlg;
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_NEAR(dlg.m_dAngle, c.radians, 1e-12) << c.text;
    }
}

}  // namespace
