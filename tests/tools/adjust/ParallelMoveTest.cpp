// The parallel move of border parts on the drafting harness with the design
// file's bytes as undo entries: pieces turned 30 degrees whose corners but
// the first move 1 mm a size in x; their right edges moved sideways.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "model/kinds/GNotchBase.h"
#include "model/piece/GSeamAllowance.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/ParallelMoveDlg.h"
#include "tools/adjust/ParallelMove.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

class ParallelMoveTest : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        g_UseSizeDialog = 0;
        // The right edge in two parts: corners 1, 2 and 3 at x = 20000.
        m_piece = Piece({{0, 0}, {20000, 0}, {20000, 6000}, {20000, 12000}, {0, 12000}}, {40000, 0}, M_PI / 6, 100);
        m_tool.Activate();
    }
    void TearDown() override {
        m_tool.Deactivate();
        DraftBytesTest::TearDown();
    }
    CGPattern* PieceNow(int index = 0) { return m_style->GetPatternAt(index); }
    CPoint At(CPoint p, int index = 0) { return PieceAt(PieceNow(index), p); }
    // A control point's position in a size, by its index on the border.
    CPoint CornerNow(int corner, int size, int index = 0) { return BorderCorner(PieceNow(index), corner, size); }
    // Chooses the parts under the points, ends the choice and rests the
    // mouse at the target.
    void ChooseAndAim(std::initializer_list<std::pair<int, CPoint>> parts, CPoint target, int index = 0) {
        for (const auto& [piece, at] : parts) Click(m_tool, At(at, piece));
        RightClick(m_tool, At(target, index));
        ASSERT_EQ(m_tool.m_nStep, 1);
        Move(m_tool, At(target, index));
    }

    CGPattern* m_piece = nullptr;
    CTParallelMove_P m_tool;
};

// The two parts of the right edge move as one run to the mouse's distance on
// the mouse's side; the straight top and bottom edges follow; every point
// keeps its grade. One entry, which gives the bytes of before.
TEST_F(ParallelMoveTest, AdjacentPartsMoveAsOneRunToTheMouseSide) {
    const struct {
        const char* name;
        CPoint target;
        int x;
    } cases[] = {{"outwards", {21000, 5000}, 21000}, {"inwards", {19000, 5000}, 19000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_tool.Activate();
        const std::vector<BYTE> before = Bytes();
        const std::size_t entries = m_bytes.m_entries.size();
        ChooseAndAim({{0, {20000, 3000}}, {0, {20000, 9000}}}, c.target);
        ASSERT_EQ(m_tool.m_Runs.size(), 1u);
        EXPECT_EQ(m_tool.m_Runs[0].size(), 3u);
        EXPECT_NEAR(std::abs(m_tool.m_nDistance), 1000, 15);
        Click(m_tool, At(c.target));
        EXPECT_EQ(m_tool.m_nStep, 0);
        ASSERT_EQ(m_bytes.m_entries.size(), entries + 1);
        EXPECT_EQ(m_bytes.m_entries.back(), before);
        for (int corner : {1, 2, 3}) {
            SCOPED_TRACE(corner);
            const CPoint base = CornerNow(corner, 1);
            EXPECT_NEAR(base.x, c.x, 15);
            for (int s : {0, 2}) EXPECT_EQ(CornerNow(corner, s).x - base.x, 100 * (s - 1));
        }
        EXPECT_EQ(CornerNow(0, 1), CPoint(0, 0));
        EXPECT_EQ(CornerNow(1, 1).y, 0);
        EXPECT_EQ(CornerNow(3, 1).y, 12000);
        m_bytes.RollBack();
    }
}

// Parts of two pieces give two runs, both offset by the distance of the
// nearer one (here the second piece's right edge); a run whose offset meets
// a neighbour neither by a crossing nor carried on (the first piece's lower
// right part, its upper neighbour running on in line) keeps its place.
TEST_F(ParallelMoveTest, PartsOfTwoPiecesMoveByOneDistance) {
    Piece({{0, 0}, {20000, 0}, {20000, 12000}, {0, 12000}}, {40000, 40000}, 0.0, 0);
    ChooseAndAim({{0, {20000, 3000}}, {1, {20000, 3000}}}, {21500, 5000}, 1);
    ASSERT_EQ(m_tool.m_Runs.size(), 2u);
    EXPECT_NEAR(m_tool.m_nDistance, 1500, 15);
    Click(m_tool, At({21500, 5000}, 1));
    EXPECT_NEAR(CornerNow(1, 1, 1).x, 21500, 15);
    EXPECT_NEAR(CornerNow(2, 1, 1).x, 21500, 15);
    EXPECT_EQ(CornerNow(1, 1, 0).x, 20000);
    EXPECT_EQ(CornerNow(2, 1, 0).x, 20000);
}

// A curved neighbour follows the moved end: moved outwards it keeps its old
// end (a new ungraded point there) and grows by a straight piece to the new
// junction; moved inwards across it, its points beyond the new junction go.
TEST_F(ParallelMoveTest, CurvedNeighbourGrowsOrLosesPoints) {
    // A piece whose bottom edge is a curve through (7000, 1500), (14000, 1200)
    // and (19500, 500) into the corner (20000, 0) of a straight right edge.
    auto* piece = new CGPattern(m_style);
    m_style->AddPattern(piece);
    auto* border = new CGBorder(piece);
    piece->AddPrimitive(border);
    piece->AddToSize(-1, border);
    const struct {
        CPoint at;
        int type;
    } points[] = {{{0, 0}, CPT_CORNER},         {{7000, 1500}, CPT_CURVE}, {{14000, 1200}, CPT_CURVE},
                  {{19500, 500}, CPT_CURVE},   {{20000, 0}, CPT_CORNER},  {{20000, 12000}, CPT_CORNER},
                  {{0, 12000}, CPT_CORNER}};
    for (const auto& b : points) {
        auto* cp = new CGPCtrlPoint(border);
        cp->m_nType = b.type;
        cp->m_bGrading = b.type == CPT_CORNER;
        auto* p = new CGDPPoint(piece, 0, 0);
        p->SetPos(-1, b.at.x, b.at.y);
        piece->AddCtrlPoint(p);
        cp->m_pPoint = p;
        border->AddCtrlPointTail(cp, 0);
    }
    border->SetModified(-1);
    piece->SetPlacement(1, CPoint(40000, 40000), CPoint(0, 0), 0.0);
    const struct {
        const char* name;
        CPoint target;
        int count;
        int cornerX;
    } cases[] = {{"outwards: a straight piece added", {21000, 6000}, 8, 21000},
                 {"inwards: the point beyond goes", {19000, 6000}, 6, 19000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_tool.Activate();
        ChooseAndAim({{1, {20000, 6000}}}, c.target, 1);
        Click(m_tool, At(c.target, 1));
        auto* now = static_cast<CGPCurve*>(PieceNow(1)->GetPrimitiveAt(0));
        ASSERT_EQ(now->GetCtrlPointCount(), c.count);
        CGPCtrlPoint* corner = nullptr;
        for (POSITION pos = now->GetFirstCtrlPointPosition(); pos;) {
            CGPCtrlPoint* cp = now->GetNextCtrlPoint(pos);
            if (cp->m_pPoint->GetPos(1).y == 12000) break;
            corner = cp;
        }
        ASSERT_NE(corner, nullptr);
        EXPECT_NEAR(corner->m_pPoint->GetPos(1).x, c.cornerX, 15);
        if (c.count == 8) {
            CGPCtrlPoint* kept = now->GetCtrlPointByIndex(4);
            EXPECT_EQ(kept->m_pPoint->GetPos(1), CPoint(20000, 0));
            EXPECT_EQ(kept->m_bGrading, 0);
        }
        m_bytes.RollBack();
    }
}

// With the size dialog on, the click opens 943 at the mouse's distance; a
// typed distance moves the parts, Cancel or a distance of 1 unit or less
// ends without a change; Esc before the click changes nothing either.
TEST_F(ParallelMoveTest, DistanceDialogDecidesTheMove) {
    g_UseSizeDialog = 1;
    const struct {
        const char* name;
        std::function<void(CParallelMoveDlg&)> answer;
        int x;
        std::size_t entries;
    } cases[] = {
        {"typed 15 mm",
         [](CParallelMoveDlg& d) {
             d.m_strValue = "15";
             d.OnOK();
         },
         21500, 1},
        {"cancelled", [](CParallelMoveDlg& d) { d.OnCancel(); }, 20000, 0},
        {"0.01 mm",
         [](CParallelMoveDlg& d) {
             d.m_strValue = "0.01";
             d.OnOK();
         },
         20000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_tool.Activate();
        const std::vector<BYTE> before = Bytes();
        ChooseAndAim({{0, {20000, 3000}}, {0, {20000, 9000}}}, {21000, 3000});
        int opened = 0;
        m_runner.ExpectDialog<CParallelMoveDlg>(IDD_PARALLEL_MOVE, [&](CParallelMoveDlg& d) {
            opened = d.m_nValue;
            c.answer(d);
        });
        Click(m_tool, At({21000, 3000}));
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        EXPECT_NEAR(std::abs(opened), 1000, 15);
        EXPECT_NEAR(CornerNow(1, 1).x, c.x, 15);
        ASSERT_EQ(m_bytes.m_entries.size(), c.entries);
        if (c.entries) m_bytes.RollBack();
        else EXPECT_EQ(Bytes(), before);
    }
    m_tool.Activate();
    const std::vector<BYTE> before = Bytes();
    ChooseAndAim({{0, {20000, 3000}}}, {21000, 3000});
    m_tool.Cancel();
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// The border's seam allowance stays through the move: the corners keep
// their seam records and the cut line is built again round the moved edge.
TEST_F(ParallelMoveTest, SeamAllowanceStays) {
    auto* border = static_cast<CGPCurve*>(PieceNow()->GetPrimitiveAt(0));
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) {
        CGPCtrlPoint* cp = border->GetNextCtrlPoint(pos);
        cp->m_pSeam = new CGSeamAllowance(cp, 1000, 1000, 1, 1500, nullptr);
    }
    border->SetModified(-1);
    border->EnsureAllRebuilt();
    ASSERT_TRUE(border->HasSeamAllowance());
    ChooseAndAim({{0, {20000, 3000}}, {0, {20000, 9000}}}, {21000, 5000});
    Click(m_tool, At({21000, 5000}));
    border = static_cast<CGPCurve*>(PieceNow()->GetPrimitiveAt(0));
    border->EnsureAllRebuilt();
    EXPECT_TRUE(border->HasSeamAllowance());
    CPointList cut;
    border->GetSeamPolyline(1, &cut);
    EXPECT_GT(cut.GetCount(), 3);
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) EXPECT_NE(border->GetNextCtrlPoint(pos)->m_pSeam, nullptr);
}

// The border's seam-line copy (holding the cut line) stays, with the
// seam-line notch on it: its points beside the moved edge move with the edge
// in every size, the others keep their places; undo gives the bytes back.
TEST_F(ParallelMoveTest, TheSeamLineCopyStaysAndMovesWithTheEdgeInEverySize) {
    const CSeamLineDropWatch watch;
    CGSeamLine* copy = SeamLineCopy(m_piece, 1000);
    CGSeamLineNotch* notch = SeamLineNotch(m_piece, copy);
    const std::vector<BYTE> before = Bytes();
    const std::vector<std::vector<CPoint>> cut = CtrlPositions(copy);
    ChooseAndAim({{0, {20000, 3000}}, {0, {20000, 9000}}}, {21000, 5000});
    Click(m_tool, At({21000, 5000}));
    auto* border = static_cast<CGBorder*>(PieceNow()->GetPrimitiveAt(0));
    ASSERT_EQ(border->GetSeamLinePartner(), copy);
    ASSERT_EQ(copy->GetCtrlPointCount(), 5);
    EXPECT_EQ(Primitives<CGSeamLineNotch>(PieceNow()).size(), 1u);
    for (int s = 0; s < 3; ++s) EXPECT_TRUE(PieceNow()->IsInSize(s, copy) && PieceNow()->IsInSize(s, notch)) << s;
    for (int i = 0; i < 5; ++i)
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(testing::Message() << "point " << i << ", size " << s);
            const CPoint at = copy->GetCtrlPointByIndex(i)->m_pPoint->GetPos(s);
            const bool right = i >= 1 && i <= 3;
            // The edge's corners moved from x = 20000 (+100 a size) to 21000 (+100 a size).
            EXPECT_NEAR(at.x, right ? CornerNow(i, s).x + 1000 : cut[i][s].x, 15);
            EXPECT_EQ(at.y, cut[i][s].y);
        }
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    // The copy kept: nothing to tell.
    EXPECT_TRUE(watch.Names().empty());
}

// A click toggles a part; a band chooses the parts lying in it whole and
// lets go of the chosen ones it meets.
TEST_F(ParallelMoveTest, ClicksAndBandsToggleParts) {
    Click(m_tool, At({20000, 3000}));
    ASSERT_EQ(m_tool.m_Selection.size(), 1u);
    Click(m_tool, At({20000, 3000}));
    EXPECT_TRUE(m_tool.m_Selection.empty());
    // A band round the whole right edge, from outside the piece.
    auto band = [&](CPoint from, CPoint to) { DragPx(m_tool, Px(At(from)), Px(At(to))); };
    band({19000, -1000}, {22000, 13000});
    EXPECT_EQ(m_tool.m_Selection.size(), 2u);
    band({19000, -1000}, {22000, 13000});
    EXPECT_TRUE(m_tool.m_Selection.empty());
    // While a band is dragged over a chosen part it is a one-pixel outline,
    // whatever the line thickness of the chosen parts.
    const float thickness = g_LineThickness;
    g_LineThickness = 2.0f;
    Click(m_tool, At({20000, 3000}));
    ASSERT_EQ(m_tool.m_Selection.size(), 1u);
    const CPoint from = Px(At({19000, -1000})), to = Px(At({22000, 13000}));
    m_tool.OnMouseMove(0, from);
    m_tool.OnLButtonDown(MK_LBUTTON, from);
    m_tool.OnMouseMove(MK_LBUTTON, to);
    ASSERT_EQ(m_tool.m_bBoxPick, 1);
    CRecordingDC dc;
    m_tool.Draw(&dc);
    EXPECT_EQ(BoxOutlinePenWidth(dc, from, to), 1);
    const std::vector<int> widths = PolylinePenWidths(dc);
    EXPECT_EQ(*std::max_element(widths.begin(), widths.end()), 3) << "the chosen part";
    m_tool.OnLButtonUp(0, to);
    g_LineThickness = thickness;
}

}  // namespace
