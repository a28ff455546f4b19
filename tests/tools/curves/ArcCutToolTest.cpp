// The arc corner cut on the tool harness: drafting lines that meet, cross or
// would meet along an extension, typed radii (negative, too large, texts
// that read as no number), "保留切角" kept from one run to the next, boxes,
// assistant curves of a graded piece, a piece border's corner, and every way
// out that must leave the file alone.
#include "DraftFixture.h"

#include "geometry/Distances.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GSeamAllowance.h"
#include "tooldialogs/curves/ArcCutDlg.h"
#include "tools/curves/ArcCutLine.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>

namespace {

using Points = std::vector<CPoint>;

class ArcCutTool : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_tool.Reset();
        m_tool.m_dlg.m_bKeepCorner = 0;
    }
    // The radius dialog answered with a radius text; OK or Cancel.
    void AnswerRadius(const std::string& text, bool ok = true, bool keep = false) {
        m_runner.ExpectDialog<CArcCutDlg>(IDD_ARC_CUT, [this, text, ok, keep](CArcCutDlg& dlg) {
            m_bOpenedAtZero = dlg.m_nLength == 0;
            m_bKeptOnOpen = dlg.m_bKeepCorner;
            dlg.m_bKeepCorner = keep ? 1 : 0;
            dlg.m_strLength = text;
            dlg.OnChangeLength();
            m_nArcPoints = m_tool.m_ptsArc.GetCount();
            if (ok) dlg.OnOK();
            else dlg.OnCancel();
        });
    }
    static bool Near(CPoint a, CPoint b, int within = 5) {
        return std::abs(a.x - b.x) <= within && std::abs(a.y - b.y) <= within;
    }
    static bool NearAll(const Points& a, const Points& b, int within = 5) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!Near(a[i], b[i], within)) return false;
        return true;
    }

    CTArcCutLine m_tool;
    bool m_bOpenedAtZero = false;
    int m_bKeptOnOpen = -1;
    int m_nArcPoints = 0;
};

TEST_F(ArcCutTool, DraftingLinesAreCutBackToTheArcAndJoinedByIt) {
    struct Case {
        const char* what;
        CPoint a0, a1, b0, b1;
        const char* radius;
        Points trimmedA, trimmedB;
    } cases[] = {
        {"lines meeting at a corner", {0, 0}, {10000, 0}, {10000, 0}, {10000, 10000}, "20", {{0, 0}, {8000, 0}},
         {{10000, 2000}, {10000, 10000}}},
        {"a negative radius as its magnitude", {0, 0}, {10000, 0}, {10000, 0}, {10000, 10000}, "-20",
         {{0, 0}, {8000, 0}}, {{10000, 2000}, {10000, 10000}}},
        {"crossing lines lose what lies past the crossing", {0, 0}, {12000, 0}, {10000, -2000}, {10000, 10000}, "20",
         {{0, 0}, {8000, 0}}, {{10000, 2000}, {10000, 10000}}},
        {"an end's extension cuts the line it meets", {0, 0}, {9500, 0}, {10000, -5000}, {10000, 10000}, "10",
         {{0, 0}, {9000, 0}}, {{10000, 1000}, {10000, 10000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        CGDPLine* a = Line({Point(c.a0), Point(c.a1)});
        CGDPLine* b = Line({Point(c.b0), Point(c.b1)});
        const std::vector<BYTE> before = Bytes();
        AnswerRadius(c.radius);
        Click(m_tool, {5000, 0});
        EXPECT_EQ(m_tool.m_nStep, 1);
        Click(m_tool, {10000, 5000});
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_TRUE(m_bOpenedAtZero);
        EXPECT_GT(m_nArcPoints, 2);
        EXPECT_EQ(m_tool.m_nStep, 0);
        const std::vector<CGDPLine*> lines = StyleElements<CGDPLine>();
        ASSERT_EQ(lines.size(), 3u);
        for (CGDPLine* line : lines) {
            EXPECT_NE(line, a);
            EXPECT_NE(line, b);
        }
        EXPECT_TRUE(NearAll(Positions(lines[0], 1), c.trimmedA));
        EXPECT_TRUE(NearAll(Positions(lines[1], 1), c.trimmedB));
        // The arc shares the trimmed lines' end points; its middle is an arc node.
        CGDPLine* arc = lines[2];
        EXPECT_EQ(NodeTypes(arc), (std::vector<int>{NODE_CORNER, NODE_ARC, NODE_CORNER}));
        EXPECT_EQ(NodePoints(arc).front(), NodePoints(lines[0]).back());
        EXPECT_EQ(NodePoints(arc).back(), NodePoints(lines[1]).front());
        const CPoint centre = m_tool.m_ptArcCentre;
        (void)centre;
        int style = 0, variant = 0, height = 0, step = 0;
        arc->GetDecoration(&style, &variant, &height, &step);
        EXPECT_EQ(style, 1);
        CheckModelInEverySize();
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
    }
}

// When one side of the corner gives no line of its own (here the second
// line's far end is moved onto the arc's end while the dialog is open, so
// that nothing of it is left past the arc), no arc is made and neither
// picked line is lost: the file is as it was when OK was pressed.
TEST_F(ArcCutTool, ASideLeftWithNoLineKeepsBothLines) {
    Line({Point({0, 0}), Point({10000, 0})});
    CGDPPoint* far = Point({10000, 10000});
    CGDPLine* b = Line({Point({10000, 0}), far});
    std::vector<BYTE> edited;
    CPoint end;
    m_runner.ExpectDialog<CArcCutDlg>(IDD_ARC_CUT, [&](CArcCutDlg& dlg) {
        dlg.m_strLength = "20";
        dlg.OnChangeLength();
        ASSERT_GT(m_tool.m_ptsArc.GetCount(), 2);
        end = m_tool.m_ptsArc.GetTail();
        far->SetPos(-1, end.x, end.y);
        b->Invalidate();
        edited = Bytes();
        dlg.OnOK();
    });
    Click(m_tool, {5000, 0});
    Click(m_tool, {10000, 5000});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(m_tool.m_nStep, 0);
    // The style read back from its undo entry: the two lines, whole.
    const std::vector<CGDPLine*> lines = StyleElements<CGDPLine>();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Positions(lines[0], 1), (Points{{0, 0}, {10000, 0}}));
    EXPECT_EQ(Positions(lines[1], 1), (Points{{10000, 0}, end}));
    EXPECT_EQ(Bytes(), edited);
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

TEST_F(ArcCutTool, RadiiThatGiveNoArcAndEveryWayOutLeaveTheFileAlone) {
    struct Case {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"a radius too large for the lines", [&] { AnswerRadius("200"); }},
        {"a radius beyond the model's range", [&] { AnswerRadius("99999999999"); }},
        {"\"abc\" as 0", [&] { AnswerRadius("abc"); }},
        {"\"/2\" as 0", [&] { AnswerRadius("/2"); }},
        {"\"-\" as 0", [&] { AnswerRadius("-"); }},
        {"the dialog cancelled", [&] { AnswerRadius("20", false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Line({Point({0, 0}), Point({10000, 0})});
        Line({Point({10000, 0}), Point({10000, 10000})});
        const std::vector<BYTE> before = Bytes();
        c.act();
        Click(m_tool, {5000, 0});
        Click(m_tool, {10000, 5000});
        EXPECT_TRUE(m_runner.Problems().empty());
        if (std::string(c.what) != "the dialog cancelled") {
            EXPECT_EQ(m_nArcPoints, 0);
        }
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
    }
    // Esc, the step undo and a tool switch after the first line.
    const std::function<void()> ways[] = {[&] { m_tool.Cancel(); }, [&] { EXPECT_EQ(m_tool.UndoStep(), 1); },
                                          [&] { m_tool.Deactivate(); }};
    for (const auto& way : ways) {
        const std::vector<BYTE> before = Bytes();
        Click(m_tool, {5000, 0});
        EXPECT_EQ(m_tool.CanUndoStep(), 1);
        way();
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_TRUE(m_tool.m_Lines.empty());
        EXPECT_EQ(Bytes(), before);
    }
}

TEST_F(ArcCutTool, TheKeptCornerLeavesTheLinesWholeAndTheCheckSurvivesTheRun) {
    Line({Point({0, 0}), Point({10000, 0})});
    Line({Point({10000, 0}), Point({10000, 10000})});
    AnswerRadius("20", true, true);
    Click(m_tool, {5000, 0});
    Click(m_tool, {10000, 5000});
    std::vector<CGDPLine*> lines = StyleElements<CGDPLine>();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Positions(lines[0], 1), (Points{{0, 0}, {10000, 0}}));
    EXPECT_EQ(NodeTypes(lines[2]), (std::vector<int>{NODE_CORNER, NODE_ARC, NODE_CORNER}));
    EXPECT_TRUE(NearAll({Positions(lines[2], 1).front(), Positions(lines[2], 1).back()}, {{8000, 0}, {10000, 2000}}));
    // The next run opens with the box still checked, and the radius at 0.
    AnswerRadius("20", false, true);
    Click(m_tool, {5000, 0});
    Click(m_tool, {10000, 5000});
    EXPECT_EQ(m_bKeptOnOpen, 1);
    EXPECT_TRUE(m_bOpenedAtZero);
    EXPECT_TRUE(m_runner.Problems().empty());
}

TEST_F(ArcCutTool, BoxesTakeTheFirstTwoDraftingLinesAndAreRefusedAsSecondPicksOfAnotherKind) {
    CGDPLine* a = Line({Point({0, 0}), Point({10000, 0})});
    CGDPLine* b = Line({Point({10000, 0}), Point({10000, 10000})});
    Line({Point({9000, 500}), Point({11000, 500})});
    // A piece line in the same box is passed over: drafting lines first.
    Piece({{9500, -500}, {9800, -500}, {9800, 800}}, {0, 0});
    const CGDPLine* picked[2] = {nullptr, nullptr};
    int kind = -1;
    m_runner.ExpectDialog<CArcCutDlg>(IDD_ARC_CUT, [&](CArcCutDlg& dlg) {
        picked[0] = m_tool.m_Lines[0].m_pLine;
        picked[1] = m_tool.m_Lines[1].m_pLine;
        kind = m_tool.m_nLineKind;
        dlg.OnCancel();
    });
    DragPx(m_tool, Px({9000, 1000}), Px({11000, -1000}));
    EXPECT_TRUE(m_runner.Problems().empty());
    // The dialog ran with the first two lines the box listed, of the drafting area.
    EXPECT_EQ(picked[0], a);
    EXPECT_EQ(picked[1], b);
    EXPECT_EQ(kind, CTArcCutLine::kDraftLines);
    EXPECT_EQ(m_tool.m_nStep, 0);
    m_tool.Reset();
    DragPx(m_tool, Px({4000, 1000}), Px({6000, -1000}));
    EXPECT_EQ(m_tool.m_nStep, 1);
    ASSERT_EQ(m_tool.m_Lines.size(), 1u);
    EXPECT_EQ(m_tool.m_Lines[0].m_pLine, a);
    // The first line again is no second line: the click starts a box.
    Press(m_tool, {5000, 0});
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.m_bBoxPick, 1);
    Release(m_tool, {5000, 0});
    AnswerRadius("20", false);
    Click(m_tool, {10000, 5000});
    EXPECT_TRUE(m_runner.Problems().empty());
}

TEST_F(ArcCutTool, OneBorderSegmentBoxedThenAnotherClicked) {
    CGPattern* piece = Piece({{0, 0}, {10000, 0}, {10000, 8000}, {0, 8000}}, {40000, 0}, M_PI / 6);
    m_style->GetSize(0)->SetShown(0);
    m_style->GetSize(2)->SetShown(0);
    // A box across the bottom edge alone.
    DragPx(m_tool, Px(PieceAt(piece, {4000, 1000})), Px(PieceAt(piece, {6000, -1000})));
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.m_nLineKind, CTArcCutLine::kBorderSegments);
    EXPECT_EQ(m_tool.m_pPiece, piece);
    int lines = 0;
    m_runner.ExpectDialog<CArcCutDlg>(IDD_ARC_CUT, [&](CArcCutDlg& dlg) {
        lines = static_cast<int>(m_tool.m_Lines.size());
        dlg.OnCancel();
    });
    Click(m_tool, PieceAt(piece, {10000, 4000}));
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(lines, 2);
}

TEST_F(ArcCutTool, AssistantCurvesOfAGradedPieceInEverySize) {
    // The piece placed unturned, turned a quarter and turned 30 degrees.
    for (const double angle : {0.0, M_PI / 2, M_PI / 6}) {
        SCOPED_TRACE(angle);
        TearDown();
        SetUp();
        CGPattern* piece = Piece({{-5000, -5000}, {20000, -5000}, {20000, 20000}, {-5000, 20000}}, {40000, 0}, angle);
        m_style->GetSize(0)->SetShown(0);
        m_style->GetSize(2)->SetShown(0);
        // Line B moves 1000 a size in x; line A's far end with it.
        auto grow = [](CPoint p, int index, int size) {
            return CPoint(p.x + (p.x >= 10000 || index > 0 ? 1000 * (size - 1) : 0), p.y);
        };
        PieceLine(piece, {{0, 0}, {10000, 0}}, grow);
        PieceLine(piece, {{10000, 0}, {10000, 10000}}, grow);
        for (CGAssistantCurve* c : Primitives<CGAssistantCurve>(piece))
            for (int s = 0; s < 3; ++s) c->Rebuild(s);
        const std::vector<BYTE> before = Bytes();
        for (const bool keep : {true, false}) {
            SCOPED_TRACE(keep ? "the corner kept" : "trimmed");
            AnswerRadius("20", true, keep);
            Click(m_tool, PieceAt(piece, {5000, 0}));
            Click(m_tool, PieceAt(piece, {10000, 5000}));
            EXPECT_TRUE(m_runner.Problems().empty());
            const std::vector<CGAssistantCurve*> curves = Primitives<CGAssistantCurve>(piece);
            ASSERT_EQ(curves.size(), 3u);
            CGDPLine* arc = nullptr;
            for (CGAssistantCurve* c : curves)
                if (c->GetLine()->GetNodeCount() == 3) arc = c->GetLine();
            ASSERT_NE(arc, nullptr);
            // In every size the arc's ends sit on that size's lines where the base
            // size has them: line A at 0.8 of its length, line B 20 mm up.
            for (int s = 0; s < 3; ++s) {
                const Points at = Positions(arc, s);
                const int d = 1000 * (s - 1);
                EXPECT_TRUE(Near(at.front(), {8000 + 4 * d / 5, 0}, 10)) << s << ": " << at.front().x << "," << at.front().y;
                EXPECT_TRUE(Near(at.back(), {10000 + d, 2000}, 10)) << s << ": " << at.back().x << "," << at.back().y;
                for (CGAssistantCurve* c : curves) EXPECT_TRUE(piece->IsInSize(s, c));
                // The middle follows its ends: it moves in x between their moves.
                const Points base = Positions(arc, 1);
                const int moved = at[1].x - base[1].x;
                EXPECT_GE(moved, std::min(0, d) - 10) << s << " middle " << at[1].x;
                EXPECT_LE(moved, std::max(0, d) + 10) << s << " middle " << at[1].x;
                EXPECT_NE(moved == 0, s != 1) << s << " middle " << at[1].x;
            }
            CheckModelInEverySize();
            ASSERT_EQ(m_bytes.m_entries.size(), 1u);
            ASSERT_EQ(m_bytes.RollBack(), 1);
            EXPECT_EQ(Bytes(), before);
            piece = m_style->GetPatternAt(0);
        }
    }
}

TEST_F(ArcCutTool, APieceBordersCornerBecomesTwoTangentPointsAndAnArcPoint) {
    // A 100 by 80 mm rectangle with a seam allowance of 10 mm.
    CGPattern* piece = Piece({{0, 0}, {10000, 0}, {10000, 8000}, {0, 8000}}, {40000, 0}, M_PI / 6);
    m_style->GetSize(0)->SetShown(0);
    m_style->GetSize(2)->SetShown(0);
    auto* border = dynamic_cast<CGPCurve*>(piece->GetPrimitiveAt(0));
    std::vector<CGPCtrlPoint*> corners;
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) corners.push_back(border->GetNextCtrlPoint(pos));
    for (CGPCtrlPoint* cp : corners) cp->m_pSeam = new CGSeamAllowance(cp, 1000, 1000, 1, 0, nullptr);
    border->SetModified(-1);
    for (int s = 0; s < 3; ++s) border->Rebuild(s);
    ASSERT_TRUE(border->HasSeamAllowance());
    const std::vector<BYTE> before = Bytes();
    const CPoint cornerAt = corners[1]->m_pPoint->GetPos(1);
    AnswerRadius("20");
    // The bottom edge, then the right edge: the corner at (10000, 0).
    Click(m_tool, PieceAt(piece, {5000, 0}));
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.m_nLineKind, CTArcCutLine::kBorderSegments);
    Click(m_tool, PieceAt(piece, {10000, 4000}));
    EXPECT_TRUE(m_runner.Problems().empty());
    std::vector<CGPCtrlPoint*> after;
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) after.push_back(border->GetNextCtrlPoint(pos));
    // The other corners stay, the corner between the two edges goes.
    for (int i : {0, 2, 3}) EXPECT_NE(std::find(after.begin(), after.end(), corners[static_cast<std::size_t>(i)]), after.end());
    // The deleted corner is looked for by its place: its address may have
    // been given to one of the new points.
    ASSERT_EQ(after.size(), 6u);
    Points at;
    for (CGPCtrlPoint* cp : after) at.push_back(cp->m_pPoint->GetPos(1));
    EXPECT_EQ(std::count_if(at.begin(), at.end(), [&](CPoint p) { return p.x == cornerAt.x && p.y == cornerAt.y; }), 0);
    // Tangent points, and between them one arc point on the corner's side.
    const auto tangentA = std::find_if(at.begin(), at.end(), [](CPoint p) { return Near(p, {8000, 0}); });
    const auto tangentB = std::find_if(at.begin(), at.end(), [](CPoint p) { return Near(p, {10000, 2000}); });
    ASSERT_NE(tangentA, at.end());
    ASSERT_NE(tangentB, at.end());
    const std::size_t ia = static_cast<std::size_t>(tangentA - at.begin()), ib = static_cast<std::size_t>(tangentB - at.begin());
    ASSERT_EQ(std::max(ia, ib) - std::min(ia, ib), 2u);
    CGPCtrlPoint* arcPoint = after[std::min(ia, ib) + 1];
    EXPECT_EQ(arcPoint->m_nType, CPT_ARC);
    EXPECT_TRUE(Near(arcPoint->m_pPoint->GetPos(1), {9414, 586}, 10));
    // The tangent points keep the seam width met there.
    for (std::size_t i : {ia, ib}) {
        ASSERT_NE(after[i]->m_pSeam, nullptr);
        EXPECT_EQ(after[i]->m_pSeam->m_nWidthBefore, 1000);
        EXPECT_EQ(after[i]->m_pSeam->m_nWidthAfter, 1000);
    }
    CheckModelInEverySize();
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

// Each cut on a border starts its own propagation of the change: a notch
// placed along the border past both corners follows the second cut too.
TEST_F(ArcCutTool, ANotchOnTheBorderFollowsTwoCutsInARow) {
    CGPattern* piece = Piece({{0, 0}, {10000, 0}, {10000, 8000}, {0, 8000}});
    m_style->GetSize(0)->SetShown(0);
    m_style->GetSize(2)->SetShown(0);
    auto* border = dynamic_cast<CGPCurve*>(piece->GetPrimitiveAt(0));
    POSITION first = border->GetFirstCtrlPointPosition();
    CGDPPoint* start = border->GetNextCtrlPoint(first)->m_pPoint;
    // 210 mm on from the first corner: on the top edge, past both cut corners.
    auto addNotch = [&] {
        auto* notch = new CGNotch(piece, border, start, 21000, 1, 0);
        piece->AddPrimitive(notch);
        piece->AddToSize(-1, notch);
        return notch;
    };
    auto where = [](CGNotch* notch) {
        CGNotchGeometryList list;
        notch->GetGeometry(1, &list);
        return list.IsEmpty() ? CPoint(-1, -1) : list.GetHead().m_Base;
    };
    CGNotch* notch = addNotch();
    const CPoint before = where(notch);
    AnswerRadius("20");
    Click(m_tool, PieceAt(piece, {5000, 0}));
    Click(m_tool, PieceAt(piece, {10000, 4000}));
    const CPoint afterFirst = where(notch);
    EXPECT_NE(afterFirst, before);
    AnswerRadius("20");
    Click(m_tool, PieceAt(piece, {10000, 4000}));
    Click(m_tool, PieceAt(piece, {5000, 8000}));
    EXPECT_TRUE(m_runner.Problems().empty());
    // A notch made now is placed from scratch on the twice cut border.
    CGNotch* fresh = addNotch();
    EXPECT_NE(where(fresh), afterFirst);
    EXPECT_EQ(where(notch), where(fresh)) << "the notch did not follow the second cut";
}

TEST(ArcCutNearerEnd, TheEndWithTheShorterPart) {
    const CPointList line{{0, 0}, {1000, 0}, {1000, 3000}};
    struct Case {
        CPoint at, end;
    } cases[] = {{{500, 0}, {0, 0}}, {{1000, 2000}, {1000, 3000}}, {{2000, 500}, {0, 0}}, {{3000, 3000}, {1000, 3000}}};
    for (const Case& c : cases) EXPECT_EQ(CTArcCutLine::NearerEnd(line, c.at), c.end);
    EXPECT_EQ(CTArcCutLine::NearerEnd(CPointList(), {5, 5}), CPoint(0, 0));
}

}  // namespace
