// The adjust tool's box selections and its moves by typed offsets: a left
// box toggles the points inside it, a right box whole elements and border
// parts; Enter opens the offset dialog, whose values move the points live
// from where they were, OK keeps the move under one entry and Cancel takes
// it back.
#include "DrawnCalls.h"
#include "PointExpect.h"
#include "ModifyFixture.h"
#include "SeamLineDropWatch.h"

#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GBorder.h"
#include "tooldialogs/MoveAmountDlg.h"
#include "tools/LengthComparisonRefresh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class ModifyBoxTest : public ModifyPointTest {
protected:
    // A left or right drag between two model points.
    void LeftBox(CPoint from, CPoint to) { DragPx(m_modify, Px(from), Px(to)); }
    void RightBox(CPoint from, CPoint to) {
        m_modify.OnMouseMove(0, Px(from));
        m_modify.OnRButtonDown(MK_RBUTTON, Px(from));
        m_modify.OnMouseMove(MK_RBUTTON, Px(to));
        m_modify.OnRButtonUp(0, Px(to));
    }
    // Enter with the cursor resting at a model point; the dialog answers with
    // typed millimetres (Y as shown: upwards) and OK, or Cancel.
    void EnterOffset(CPoint rest, const char* x, const char* y, bool ok = true) {
        Rest(m_modify, rest);
        m_runner.ExpectDialog<CMoveAmountDlg>(IDD_OFFSET, [=](CMoveAmountDlg& dlg) {
            dlg.m_strX = x;
            dlg.m_strY = y;
            dlg.OnChangeXY();
            if (ok) dlg.OnOK();
            else dlg.OnCancel();
        });
        m_modify.OnEnterDown();
        m_modify.OnEnterUp();
    }
    std::vector<CGDPPoint*> Points(std::initializer_list<CGDPPoint*> points) { return points; }
};

// Left boxes toggle single points: the line's nodes inside, a second box
// over them takes them out, and the line leaves the selection with its last
// point; right boxes toggle whole elements with every node.
TEST_F(ModifyBoxTest, LeftBoxesTogglePointsAndRightBoxesWholeElements) {
    const std::vector<CGDPPoint*> p = NodePoints(m_line);
    LeftBox({500, 500}, {5500, 1500});  // the first two nodes
    EXPECT_EQ(m_modify.m_MovePoints, Points({p[0], p[1]}));
    // The nodes' points are shown points of their own: they are chosen too.
    EXPECT_EQ(m_modify.m_SelElements, (std::vector<CGDPPrimitive*>{p[0], p[1], m_line}));
    EXPECT_EQ(m_modify.m_bLeftBox, 1);
    EXPECT_EQ(m_modify.m_bBoxPick, 0);
    const struct {
        const char* what;
        CPoint from, to;
        std::vector<CGDPPoint*> points;
        std::vector<CGDPPrimitive*> elements;
        int leftBox;
    } left[] = {
        {"the first node again: out", {500, 500}, {1500, 1500}, {p[1]}, {p[1], m_line}, 1},
        {"the lone point: in", {8500, 500}, {9500, 1500}, {p[1], m_other}, {p[1], m_line, m_other}, 1},
        {"the second node again: the line leaves", {4500, 500}, {5500, 1500}, {m_other}, {m_other}, 1},
        {"the lone point again: the box ends", {8500, 500}, {9500, 1500}, {}, {}, 0},
    };
    for (const auto& c : left) {
        SCOPED_TRACE(c.what);
        LeftBox(c.from, c.to);
        EXPECT_EQ(m_modify.m_MovePoints, c.points);
        EXPECT_EQ(m_modify.m_SelElements, c.elements);
        EXPECT_EQ(m_modify.m_bLeftBox, c.leftBox);
    }

    m_modify.Reset();
    const struct {
        const char* what;
        CPoint from, to;
        std::vector<CGDPPoint*> points;
        int rightBox;
    } right[] = {
        {"across the line between nodes: all its nodes", {2500, 500}, {3500, 1500}, {p[0], p[1], p[2]}, 1},
        {"the lone point joins", {8500, 500}, {9500, 1500}, {m_other, p[0], p[1], p[2]}, 1},
        {"the line again: out with every node", {4500, 2500}, {5500, 3500}, {m_other}, 1},
        {"the lone point again: the box ends", {8500, 500}, {9500, 1500}, {}, 0},
    };
    for (const auto& c : right) {
        SCOPED_TRACE(c.what);
        RightBox(c.from, c.to);
        EXPECT_EQ(m_modify.m_MovePoints, c.points);
        EXPECT_EQ(m_modify.m_bRightBox, c.rightBox);
    }
    // Choosing pushes nothing, and no panel came up over a box that held something.
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_TRUE(m_draft.m_panelPoints.empty());
}

// A curve's tangent points come with its node; a border part inside a box
// brings the control points inside (left) or all of the part's (right).
TEST_F(ModifyBoxTest, TangentPointsAndBorderPartsComeAlong) {
    CGDPPoint* tangent = Point({1500, 3000});
    CGDCtrlPoint* node = m_line->GetNodeAt(m_line->GetFirstNodePosition());
    node->m_pStartTangent = tangent;
    LeftBox({500, 500}, {1500, 1500});
    EXPECT_EQ(m_modify.m_MovePoints, Points({NodePoints(m_line)[0], tangent}));
    m_modify.Reset();

    CGPattern* piece = Piece({{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}}, {40000, 0});
    auto* border = dynamic_cast<CGPCurve*>(piece->GetPrimitiveAt(0));
    auto corner = [&](int i) { return border->GetCtrlPointByIndex(i)->m_pPoint; };
    // The box holds the bottom-left corner only.
    LeftBox(PieceAt(piece, {-500, -500}), PieceAt(piece, {500, 500}));
    EXPECT_EQ(m_modify.m_MovePoints, Points({corner(0)}));
    EXPECT_FALSE(m_modify.m_SelCurveParts.empty());
    m_modify.Reset();
    // A right box across the bottom side's middle: the whole side.
    RightBox(PieceAt(piece, {3500, -500}), PieceAt(piece, {4500, 500}));
    ASSERT_EQ(m_modify.m_SelCurveParts.size(), 1u);
    EXPECT_EQ(m_modify.m_MovePoints, Points({corner(0), corner(1)}));
}

// The operation size of a box: the base size whenever the box met its
// contents there, else the first size they were found in; the move then
// changes that size alone.
TEST_F(ModifyBoxTest, TheBoxTakesTheBaseSizeWhenItMetItsContentsThere) {
    CGPattern* piece = Piece({{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}}, {40000, 20000});
    CGPointMark* mark = AddPieceMark(piece, {3000, 3000});
    // Size 2's mark sits elsewhere: only a box around it there finds it.
    mark->GetPoint()->SetPos(2, 6000, 3000);
    const struct {
        const char* what;
        std::vector<int> shown;
        CPoint at;
        int size;
    } cases[] = {
        {"every size shown, the base position", {0, 1, 2}, {3000, 3000}, 1},
        {"found in size 2 alone", {0, 1, 2}, {6000, 3000}, 2},
        {"the base size hidden", {0, 2}, {3000, 3000}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int s = 0; s < 3; ++s)
            m_style->GetSize(s)->SetShown(std::find(c.shown.begin(), c.shown.end(), s) != c.shown.end());
        m_modify.Reset();
        LeftBox(PieceAt(piece, {c.at.x - 300, c.at.y - 300}), PieceAt(piece, {c.at.x + 300, c.at.y + 300}));
        EXPECT_EQ(m_modify.m_MovePoints, Points({mark->GetPoint()}));
        EXPECT_EQ(m_modify.m_nSize, c.size);
    }
    // Moved in size 2 alone: the other sizes keep their places.
    m_modify.Reset();
    for (int s = 0; s < 3; ++s) m_style->GetSize(s)->SetShown(1);
    LeftBox(PieceAt(piece, {5700, 2700}), PieceAt(piece, {6300, 3300}));
    EnterOffset({30000, 30000}, "10", "0");
    EXPECT_EQ(mark->GetPoint()->GetPos(0), CPoint(3000, 3000));
    EXPECT_EQ(mark->GetPoint()->GetPos(1), CPoint(3000, 3000));
    EXPECT_EQ(mark->GetPoint()->GetPos(2), CPoint(7000, 3000));

    // The decision table itself.
    const struct {
        std::vector<int> elements, curves;
        int size;
    } table[] = {
        {{}, {}, 1}, {{}, {0, 2}, 0}, {{}, {2, 1}, 1}, {{2, 0}, {}, 2},
        {{0, 1}, {}, 1}, {{0}, {2}, 2}, {{1}, {2}, 1}, {{2}, {1, 0}, 1},
    };
    for (const auto& t : table) EXPECT_EQ(CTModify::ChooseBoxSize(1, t.elements, t.curves), t.size);
}

// Enter with a box selection moves every chosen point by the typed offset,
// live and from where they were (two changes do not add up); in the base
// size every size moves along. One entry, whose bytes are those before.
TEST_F(ModifyBoxTest, EnterMovesTheBoxSelectionLiveUnderOneEntry) {
    const std::vector<BYTE> before = Bytes();
    const std::vector<CGDPPoint*> p = NodePoints(m_line);
    // The length-comparison window is told after every typed change, with
    // the points already where the change puts them.
    static CGDPPoint* s_watched;
    static std::vector<CPoint> s_told;
    s_watched = p[0];
    s_told.clear();
    const LengthComparisonRefresh kept = g_RefreshLengthComparison;
    g_RefreshLengthComparison = [](CGStyle*) { s_told.push_back(s_watched->GetPos(1)); };
    LeftBox({500, 500}, {5500, 1500});
    Rest(m_modify, {30000, 30000});
    std::vector<CPoint> live;
    m_runner.ExpectDialog<CMoveAmountDlg>(IDD_OFFSET, [&](CMoveAmountDlg& dlg) {
        EXPECT_EQ(dlg.m_nX, 0);
        EXPECT_EQ(dlg.m_nY, 0);
        dlg.m_strX = "30";
        dlg.m_strY = "0";
        dlg.OnChangeXY();
        dlg.m_strX = "5";
        dlg.m_strY = "-2";  // shown upwards: 2 mm down in the model
        dlg.OnChangeXY();
        live = {p[0]->GetPos(1), p[1]->GetPos(1)};
        dlg.OnOK();
    });
    m_modify.OnEnterDown();
    g_RefreshLengthComparison = kept;
    ASSERT_GE(s_told.size(), 2u);
    EXPECT_EQ(s_told.front(), CPoint(4000, 1000));
    EXPECT_EQ(s_told.back(), CPoint(1500, 1200));
    EXPECT_EQ(live, (std::vector<CPoint>{{1500, 1200}, {5500, 1200}}));
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(p[0]->GetPos(s), CPoint(1500 + 100 * (s - 1), 1200)) << "size " << s;
        EXPECT_EQ(p[1]->GetPos(s), CPoint(5500 + 100 * (s - 1), 1200)) << "size " << s;
        EXPECT_EQ(p[2]->GetPos(s), CPoint(5000 + 100 * (s - 1), 5000)) << "size " << s;
    }
    EXPECT_EQ(m_modify.m_bLeftBox, 0) << "the box selection ends with the move";
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    CheckModelInEverySize();
}

// While a box selection is held the cursor takes what a box takes, never a
// single point: Enter moves the whole selection wherever the cursor rests,
// on a chosen point, on a point left out of it, or on the line.
TEST_F(ModifyBoxTest, EnterWithAHeldBoxMovesTheSelectionWhereverTheCursorRests) {
    const std::vector<CGDPPoint*> p = NodePoints(m_line);
    CGPattern* piece = Piece({{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}}, {40000, 20000});
    CGDPPoint* anchor = AddDrillHole(piece, {2000, 1000});
    const struct {
        const char* what;
        CPoint rest;
    } cases[] = {
        {"on a point left out", {5000, 5000}},
        {"on a chosen point", {1000, 1000}},
        {"on the line", {5000, 3000}},
        {"on a drill hole", PieceAt(piece, {2000, 1000})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_modify.Reset();
        std::vector<std::vector<CPoint>> was;
        for (CGDPPoint* q : p) was.push_back({q->GetPos(0), q->GetPos(1), q->GetPos(2)});
        LeftBox({500, 500}, {5500, 1500});  // the first two nodes
        ASSERT_EQ(m_modify.m_MovePoints, Points({p[0], p[1]}));
        EnterOffset(c.rest, "10", "0");
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(p[0]->GetPos(s), was[0][s] + CPoint(1000, 0)) << "size " << s;
            EXPECT_EQ(p[1]->GetPos(s), was[1][s] + CPoint(1000, 0)) << "size " << s;
            EXPECT_EQ(p[2]->GetPos(s), was[2][s]) << "size " << s;
        }
        EXPECT_EQ(anchor->GetPos(1), CPoint(2000, 1000));
        for (std::size_t i = 0; i < p.size(); ++i)
            for (int s = 0; s < 3; ++s) p[i]->SetPos(s, was[i][s].x, was[i][s].y);
    }
    CheckModelInEverySize();
}

// Enter over a point, or over a drill hole (its anchor), moves that point:
// in the base size every size along, in another size only that one.
TEST_F(ModifyBoxTest, EnterOnADrillHoleMovesItsAnchorPerSize) {
    CGPattern* piece = Piece({{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}}, {40000, 20000});
    CGDPPoint* anchor = AddDrillHole(piece, {2000, 1000}, 100);
    const struct {
        const char* what;
        int shown;  // -1 every size
        CPoint at;
        std::vector<CPoint> expected;
    } cases[] = {
        {"the base size: every size along", -1, {2000, 1000}, {{2900, 1000}, {3000, 1000}, {3100, 1000}}},
        {"size 0 alone", 0, {2900, 1000}, {{3900, 1000}, {3000, 1000}, {3100, 1000}}},
        {"size 2 alone", 2, {3100, 1000}, {{3900, 1000}, {3000, 1000}, {4100, 1000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int s = 0; s < 3; ++s) m_style->GetSize(s)->SetShown(c.shown == -1 || c.shown == s);
        const std::size_t entries = m_bytes.m_entries.size();
        EnterOffset(PieceAt(piece, c.at), "10", "0");
        for (int s = 0; s < 3; ++s) EXPECT_EQ(anchor->GetPos(s), c.expected[s]) << "size " << s;
        EXPECT_EQ(m_bytes.m_entries.size(), entries + 1);
    }
}

// A point of a turned piece moves along the view's axes: typed X moves it
// across the screen, not along the piece's own x.
TEST_F(ModifyBoxTest, APointOfATurnedPieceMovesAlongTheViewsAxes) {
    CGPattern* piece = Piece({{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}}, {40000, 0}, M_PI / 6);
    auto* border = dynamic_cast<CGPCurve*>(piece->GetPrimitiveAt(0));
    CGDPPoint* corner = border->GetCtrlPointByIndex(2)->m_pPoint;
    const CPoint seen = PieceAt(piece, corner->GetPos(1));
    const struct {
        const char* what;
        bool box;
    } cases[] = {{"under the cursor", false}, {"in a box", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CPoint start = PieceAt(piece, corner->GetPos(1));
        if (c.box) {
            LeftBox({start.x - 300, start.y - 300}, {start.x + 300, start.y + 300});
            ASSERT_EQ(m_modify.m_MovePoints, Points({corner}));
            EnterOffset({30000, 30000}, "10", "0");
        } else {
            EnterOffset(start, "10", "0");
        }
        const CPoint now = PieceAt(piece, corner->GetPos(1));
        EXPECT_NEAR(now.x - start.x, 1000, 20);
        EXPECT_NEAR(now.y - start.y, 0, 20);
    }
    EXPECT_NEAR(PieceAt(piece, corner->GetPos(1)).x - seen.x, 2000, 30);
}

// A border corner moved by a typed offset sets the border's control points
// again, as a drag does: the border's seam-line copy stays and its corner
// there follows the corner in every size.
TEST_F(ModifyBoxTest, ATypedOffsetOfABorderCornerTakesTheSeamLineCopyAlong) {
    CGPattern* piece = Piece({{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}}, {40000, 0}, M_PI / 6, 100);
    auto* border = dynamic_cast<CGBorder*>(piece->GetPrimitiveAt(0));
    ASSERT_NE(border, nullptr);
    const CSeamLineDropWatch watch;
    CGSeamLine* copy = SeamLineCopy(piece, 500);
    CGDPPoint* corner = border->GetCtrlPointByIndex(2)->m_pPoint;
    std::vector<CPoint> was, cutWas;
    for (int s = 0; s < 3; ++s) {
        was.push_back(corner->GetPos(s));
        cutWas.push_back(copy->GetCtrlPointByIndex(2)->m_pPoint->GetPos(s));
    }
    EnterOffset(PieceAt(piece, corner->GetPos(1)), "10", "0");
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    ASSERT_EQ(border->GetSeamLinePartner(), copy);
    EXPECT_TRUE(watch.Names().empty());
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        const CPoint now = corner->GetPos(s);
        const CSize moved(now.x - was[s].x, now.y - was[s].y);
        EXPECT_GT(std::abs(moved.cx) + std::abs(moved.cy), 500);
        const CPoint cut = copy->GetCtrlPointByIndex(2)->m_pPoint->GetPos(s);
        EXPECT_NEAR(cut.x, cutWas[s].x + moved.cx, 1);
        EXPECT_NEAR(cut.y, cutWas[s].y + moved.cy, 1);
    }
    CheckModelInEverySize();
}

// Border corners moved in a box by a typed offset set the border again, as a
// single corner does: its seam-line copy stays and each corner of the copy
// follows its border corner, in the sizes that moved and not in the others.
TEST_F(ModifyBoxTest, ABoxedBorderMovedByATypedOffsetTakesTheSeamLineCopyAlong) {
    CGPattern* piece = Piece({{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}}, {40000, 0}, M_PI / 6, 100);
    auto* border = dynamic_cast<CGBorder*>(piece->GetPrimitiveAt(0));
    ASSERT_NE(border, nullptr);
    const CSeamLineDropWatch watch;
    CGSeamLine* copy = SeamLineCopy(piece, 500);
    auto at = [](CGPCurve* curve, int i, int s) { return curve->GetCtrlPointByIndex(i)->m_pPoint->GetPos(s); };
    const struct {
        const char* what;
        bool right;
        int shown;          // -1 every size
        std::vector<int> moved;  // the corners that move; the box is round their middle
    } cases[] = {
        {"a left box round a corner, every size", false, -1, {2}},
        {"a right box across a side, every size", true, -1, {2, 3}},
        {"a left box round a corner, size 2 alone", false, 2, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int s = 0; s < 3; ++s) m_style->GetSize(s)->SetShown(c.shown == -1 || c.shown == s);
        std::vector<std::vector<CPoint>> was(4), cutWas(4);
        for (int i = 0; i < 4; ++i)
            for (int s = 0; s < 3; ++s) {
                was[i].push_back(at(border, i, s));
                cutWas[i].push_back(at(copy, i, s));
            }
        const int size = c.shown == -1 ? 1 : c.shown;
        const CPoint a = at(border, c.moved.front(), size), b = at(border, c.moved.back(), size);
        const CPoint middle((a.x + b.x) / 2, (a.y + b.y) / 2);
        const CPoint from = PieceAt(piece, {middle.x - 300, middle.y - 300});
        const CPoint to = PieceAt(piece, {middle.x + 300, middle.y + 300});
        if (c.right) RightBox(from, to);
        else LeftBox(from, to);
        ASSERT_FALSE(m_modify.m_SelCurveParts.empty());
        EnterOffset({30000, 30000}, "10", "5");
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        ASSERT_EQ(border->GetSeamLinePartner(), copy);
        EXPECT_TRUE(watch.Names().empty());
        for (int i = 0; i < 4; ++i)
            for (int s = 0; s < 3; ++s) {
                SCOPED_TRACE("corner " + std::to_string(i) + ", size " + std::to_string(s));
                const CPoint now = at(border, i, s);
                const CSize moved(now.x - was[i][s].x, now.y - was[i][s].y);
                const bool moves = std::find(c.moved.begin(), c.moved.end(), i) != c.moved.end() &&
                                   (c.shown == -1 || c.shown == s);
                EXPECT_EQ(std::abs(moved.cx) + std::abs(moved.cy) > 500, moves);
                const CPoint cut = at(copy, i, s);
                EXPECT_NEAR(cut.x, cutWas[i][s].x + moved.cx, 1);
                EXPECT_NEAR(cut.y, cutWas[i][s].y + moved.cy, 1);
            }
    }
    CheckModelInEverySize();
}

// The dialog's Cancel, and Enter with nothing to move, leave the bytes and
// the entries alone; the cancelled move is taken back by the tool's own
// entry (the document's rollback also drops the redo entry it makes).
TEST_F(ModifyBoxTest, CancelOrNothingToMoveLeavesTheStyleAlone) {
    const std::vector<BYTE> before = Bytes();
    const struct {
        const char* what;
        std::function<void()> choose;
        CPoint rest;
        int rollBacks;
    } cases[] = {
        {"a point under the cursor", [] {}, {5000, 1000}, 1},
        {"a left box", [this] { LeftBox({500, 500}, {5500, 1500}); }, {30000, 30000}, 1},
        {"a right box", [this] { RightBox({2500, 500}, {3500, 1500}); }, {30000, 30000}, 1},
        {"nothing under the cursor", [] {}, {30000, 30000}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_modify.Reset();
        const int rollBacks = m_bytes.m_nRollBacks;
        c.choose();
        if (c.rollBacks) {
            EnterOffset(c.rest, "25", "12", false);
        } else {
            Rest(m_modify, c.rest);
            m_modify.OnEnterDown();
            EXPECT_EQ(m_runner.Opened().size(), 3u) << "no dialog opens";
        }
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
        EXPECT_EQ(m_bytes.m_nRollBacks - rollBacks, c.rollBacks);
        EXPECT_EQ(m_modify.m_bOffsetDialog, 0);
        EXPECT_EQ(m_modify.m_bLeftBox + m_modify.m_bRightBox, 0);
        m_line = StyleElements<CGDPLine>().front();
    }
    // A box selection and a tool switch or Esc: nothing was pushed, nothing changes.
    for (const auto& end : EarlyEnds()) {
        SCOPED_TRACE(end.what);
        LeftBox({500, 500}, {5500, 1500});
        end.end();
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_modify.m_MovePoints.empty());
    }
    EXPECT_TRUE(m_runner.Problems().empty());
}

}  // namespace

// An assistant curve is a part of the box as a border segment is: shown while
// the box is dragged, toggled by right boxes as a whole and by left boxes
// with the nodes inside.
TEST_F(ModifyBoxTest, AnAssistantCurveIsShownAndToggledAsAPartOfTheBox) {
    CGPattern* piece = Piece({{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}}, {40000, 0});
    CGDPLine* line = AddPieceLine(piece, {{{1000, 3000}}, {{4000, 3000}}, {{7000, 3000}}})->GetLine();
    auto partsOfLine = [line](const std::vector<CLineRef>& parts) {
        return std::count_if(parts.begin(), parts.end(), [line](const CLineRef& p) { return p.m_pLine == line; });
    };
    // A right box across the line between its nodes.
    const CPoint from = PieceAt(piece, {2500, 2500}), to = PieceAt(piece, {3000, 3500});
    m_modify.OnMouseMove(0, Px(from));
    m_modify.OnRButtonDown(MK_RBUTTON, Px(from));
    m_modify.OnMouseMove(MK_RBUTTON, Px(to));
    EXPECT_EQ(partsOfLine(m_modify.m_BoxCurveParts), 1);
    // The box draws the line in the mark colour from its first node, once
    // more than the pick under the cursor does.
    auto drawnFromItsStart = [&] {
        CRecordingDC dc;
        m_modify.Draw(&dc);
        const CPoint start = Px(PieceAt(piece, {1000, 3000}));
        const std::vector<std::vector<CPoint>> marked = PolylinesInColour(dc, g_MarkColor1);
        return std::count_if(marked.begin(), marked.end(),
                             [&](const std::vector<CPoint>& p) { return !p.empty() && p.front() == start; });
    };
    const auto withParts = drawnFromItsStart();
    const std::vector<CLineRef> parts = m_modify.m_BoxCurveParts;
    m_modify.m_BoxCurveParts.clear();
    EXPECT_EQ(drawnFromItsStart(), withParts - 1);
    m_modify.m_BoxCurveParts = parts;
    m_modify.OnRButtonUp(0, Px(to));
    EXPECT_EQ(partsOfLine(m_modify.m_SelCurveParts), 1);
    EXPECT_EQ(m_modify.m_MovePoints, NodePoints(line));
    RightBox(from, to);
    EXPECT_EQ(partsOfLine(m_modify.m_SelCurveParts), 0);
    EXPECT_TRUE(m_modify.m_MovePoints.empty());
    m_modify.Reset();
    // A left box round the middle node takes the line as a part with that
    // node; a second one takes both out.
    LeftBox(PieceAt(piece, {3500, 2500}), PieceAt(piece, {4500, 3500}));
    EXPECT_EQ(partsOfLine(m_modify.m_SelCurveParts), 1);
    EXPECT_EQ(m_modify.m_MovePoints, Points({NodePoints(line)[1]}));
    LeftBox(PieceAt(piece, {3500, 2500}), PieceAt(piece, {4500, 3500}));
    EXPECT_EQ(partsOfLine(m_modify.m_SelCurveParts), 0);
    EXPECT_TRUE(m_modify.m_MovePoints.empty());
}
