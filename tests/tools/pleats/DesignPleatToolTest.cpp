// The designed-pleat tool on a drafted skirt panel (a waist of two lines, a
// hem, three spread lines, an operation line across them): its picking steps
// by click and box, the fixed end of a fold line, the lines that cannot be
// picked twice over, Backspace across steps, and the layout with its dialog:
// the count fixed by picked spread lines, the preview following the dialog,
// and every way out leaving the style's bytes as they were; the OK writing
// the spread into the drafting as new lines under the layout's one entry.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "tooldialogs/pleats/PleatSpreadDlg.h"
#include "tools/pleats/DesignPleat.h"
#include "tools/pleats/Pleat.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "model/elements/GDPPoint.h"
#include "tools/ToolCatalog.h"
#include "tools/pleats/PleatsTools.h"

#include <algorithm>
#include <string>
#include <vector>

namespace designpleattool {

class DesignPleatTool : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_waistLeft = Line({Point({0, 0}), Point({20000, 0})});
        m_waistRight = Line({Point({20000, 0}), Point({40000, 0})});
        m_hem = Line({Point({-5000, 60000}), Point({45000, 60000})});
        for (auto [top, bottom] : {std::pair{10000, 7500}, std::pair{20000, 20000}, std::pair{30000, 32500}})
            m_spread.push_back(Line({Point({top, 0}), Point({bottom, 60000})}));
        m_pocket = Line({Point({2000, 30000}), Point({38000, 30000})});
        m_draft.m_pCurrent = &m_tool;
        m_runner.SetExchangesData(true);
        m_tool.Activate();
    }
    void TearDown() override {
        m_tool.Reset();
        DraftBytesTest::TearDown();
    }
    void ClickAt(CPoint model, UINT flags = 0) {
        m_tool.OnMouseMove(flags, Px(model));
        m_tool.OnLButtonDown(flags | MK_LBUTTON, Px(model));
        m_tool.OnLButtonUp(flags, Px(model));
    }
    void Right(CPoint model = CPoint(90000, 90000)) { m_tool.OnRButtonDown(MK_RBUTTON, Px(model)); }
    void BoxOver(CPoint from, CPoint to) {
        m_tool.OnMouseMove(0, Px(from));
        m_tool.OnLButtonDown(MK_LBUTTON, Px(from));
        m_tool.OnMouseMove(MK_LBUTTON, Px(to));
        m_tool.OnLButtonUp(0, Px(to));
    }
    // The panel picked up to the spread lines: the pocket line, the waist
    // near its left end, the hem near its left end.
    void PickUpToSpreadLines() {
        ClickAt({25000, 30000});
        Right();
        ClickAt({1000, 0}, MK_CONTROL);
        ClickAt({21000, 0}, MK_CONTROL);
        Right();
        ClickAt({-4000, 60000});
    }
    // The dialog's answer: knife or box, hidden or open, the more pleat
    // lines or not, both amounts (mm), joined edges, slant strokes.
    struct CAnswer {
        int type = 0, effect = 0, moreLines = 0;
        std::string amount = "40";
        int join = 0, slants = 0;
    };
    void AnswerOk(const CAnswer& a) {
        m_runner.ExpectDialog<CPleatSpreadDlg>(IDD_PLEAT_SPREAD, [a](CPleatSpreadDlg& d, CScriptDialogSite& site) {
            site.SetCheck(IDC_PSPREAD_KNIFE, a.type == 0);
            site.SetCheck(IDC_PSPREAD_BOX, a.type == 1);
            site.SetCheck(IDC_PSPREAD_HIDDEN, a.effect == 0);
            site.SetCheck(IDC_PSPREAD_OPEN, a.effect == 1);
            site.SetCheck(IDC_PSPREAD_FEWER_LINES, a.moreLines == 0);
            site.SetCheck(IDC_PSPREAD_MORE_LINES, a.moreLines == 1);
            site.SetCheck(IDC_PSPREAD_JOIN, a.join);
            site.SetCheck(IDC_PSPREAD_USE_SLANT, a.slants);
            site.SetText(IDC_PSPREAD_UPPER, a.amount);
            site.SetText(IDC_PSPREAD_LOWER, a.amount);
            d.OnOK();
        });
    }
    // The whole run with the three spread lines picked, answered by a.
    void SpreadAll(const CAnswer& a) {
        PickUpToSpreadLines();
        for (int x : {10000, 20000, 30000}) ClickAt({x, 1000});
        AnswerOk(a);
        Right();
        ASSERT_EQ(m_runner.PendingScripts(), 0u);
    }
    std::vector<CGDPLine*> Lines() const {
        std::vector<CGDPLine*> lines;
        for (POSITION pos = m_style->GetFirstCtrlPointPosition(); pos;)
            if (auto* line = dynamic_cast<CGDPLine*>(m_style->GetNextCtrlPoint(pos))) lines.push_back(line);
        return lines;
    }
    static std::vector<CGDCtrlPoint*> Nodes(const CGDPLine* line) {
        CGDCtrlPointList list;
        line->GetNodes(&list);
        std::vector<CGDCtrlPoint*> nodes;
        for (CGDCtrlPoint* n : list) nodes.push_back(n);
        return nodes;
    }
    static CPoint At(const CGDCtrlPoint* n) { return n->m_pPoint->GetPos(1); }
    // The new lines with an end within 1 mm of p.
    std::vector<CGDPLine*> LinesEndingNear(CPoint p) const {
        std::vector<CGDPLine*> found;
        for (CGDPLine* line : Lines()) {
            const auto nodes = Nodes(line);
            if (PointDistance(At(nodes.front()), p) < 100 || PointDistance(At(nodes.back()), p) < 100)
                found.push_back(line);
        }
        return found;
    }
    CTDesignPleat m_tool;
    CGDPLine* m_waistLeft = nullptr;
    CGDPLine* m_waistRight = nullptr;
    CGDPLine* m_hem = nullptr;
    std::vector<CGDPLine*> m_spread;
    CGDPLine* m_pocket = nullptr;
};

// Step 0: a click toggles an operation line, a box adds what it holds and
// never removes; a right click with none offers the tool panel, with some
// goes on. The prompts follow the steps.
TEST_F(DesignPleatTool, OperationLinesToggleByClickAndAddByBox) {
    ClickAt({25000, 30000});
    EXPECT_EQ(m_tool.m_OperationLines, (std::vector<CGDPPrimitive*>{m_pocket}));
    EXPECT_EQ(m_draft.m_prompts.back(), kPromptDesignPleatElements);
    EXPECT_EQ(m_draft.m_nCursor, kDesignPleatCursor);
    ClickAt({25000, 30000});
    EXPECT_TRUE(m_tool.m_OperationLines.empty());
    BoxOver({1000, 25000}, {39000, 35000});
    EXPECT_EQ(m_tool.m_OperationLines.size(), 6u) << "the pocket, its points and the three spread lines";
    BoxOver({1000, 25000}, {39000, 35000});
    EXPECT_EQ(m_tool.m_OperationLines.size(), 6u);
    // A box drawn without moving adds nothing.
    BoxOver({-20000, -20000}, {-20000, -20000});
    EXPECT_EQ(m_tool.m_OperationLines.size(), 6u);
    Right();
    EXPECT_EQ(m_tool.m_nStep, 1);
    m_tool.OnMouseMove(0, Px({5000, 5000}));
    EXPECT_EQ(m_draft.m_prompts.back(), kPromptDesignPleatUpper);
}

// The picked elements are lit by their own drawing in the base size: a
// dashed line dashed, a design point by its own mark; so is the element
// under the cursor, in the step's colour.
TEST_F(DesignPleatTool, PickedElementsAreLitByTheirOwnDrawing) {
    m_pocket->SetLineType(2);
    BoxOver({1000, 25000}, {39000, 35000});
    ASSERT_EQ(m_tool.m_OperationLines.size(), 6u);
    m_tool.OnMouseMove(0, Px({-4000, 60000}));
    ASSERT_EQ(m_tool.m_PickState.m_Pick.m_pElement, m_hem);
    CRecordingDC drawn;
    m_tool.Draw(&drawn);
    CMarkProbe<CTDesignPleat> probe;
    for (CGDPPrimitive* e : m_tool.m_OperationLines) {
        CRecordingDC own;
        probe.HighlightDraftElement(&own, e, g_MarkColor1);
        EXPECT_TRUE(DrawsWithin(drawn, own)) << e->GetKind();
    }
    CRecordingDC hovered;
    probe.HighlightDraftElement(&hovered, m_hem, g_MarkColor1);
    EXPECT_TRUE(DrawsWithin(drawn, hovered));
}

// Step 1: a plain click on a fold line ends the step at once; Ctrl collects
// several and a right click ends it; the end nearer the click is the fixed
// end. An upper fold line is not taken as a lower one, and no fold line as
// a spread line, by click or by box. Backspace in step 2 with no lower line
// takes the last upper line and returns to step 1.
TEST_F(DesignPleatTool, FoldLinesAndTheirFixedEnds) {
    ClickAt({25000, 30000});
    Right();
    ClickAt({19000, 0});
    EXPECT_EQ(m_tool.m_nStep, 2) << "a plain click ends the step";
    ASSERT_EQ(m_tool.m_UpperFoldLines.size(), 1u);
    EXPECT_EQ(m_tool.m_UpperFoldLines[0].m_Polyline.GetHead(), CPoint(20000, 0)) << "nearer the click";
    ClickAt({5000, 0});
    EXPECT_TRUE(m_tool.m_LowerFoldLines.empty()) << "already an upper fold line";
    m_tool.UndoStep();
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_TRUE(m_tool.m_UpperFoldLines.empty());
    ClickAt({1000, 0}, MK_CONTROL);
    ClickAt({39000, 0}, MK_CONTROL);
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.m_UpperFoldLines.size(), 2u);
    EXPECT_EQ(m_tool.m_UpperFoldLines[1].m_Polyline.GetHead(), CPoint(40000, 0));
    Right();
    // A box over the hem also catches the spread lines ending on it.
    BoxOver({-6000, 58000}, {46000, 62000});
    EXPECT_EQ(m_tool.m_LowerFoldLines.size(), 4u);
    m_tool.UndoStep();
    m_tool.UndoStep();
    m_tool.UndoStep();
    EXPECT_EQ(m_tool.m_LowerFoldLines.size(), 1u);
    Right();
    EXPECT_EQ(m_tool.m_nStep, 3);
    ClickAt({10000, 0});
    ClickAt({15000, 60000});
    EXPECT_TRUE(m_tool.m_SpreadLines.empty()) << "fold lines are no spread lines, by click";
    // A box over the waist takes the spread lines starting there, not the waist.
    BoxOver({-6000, -2000}, {46000, 2000});
    EXPECT_EQ(m_tool.m_SpreadLines, m_spread);
    EXPECT_EQ(m_tool.CanUndoStep(), 1);
}

// The right click of step 3 lays the region out and opens the dialog: with
// spread lines the count shows their number and is fixed, the strips follow
// them, the preview spreads as the values change. Cancel leaves the style's
// bytes as they were: the fold line turned and the spread lines fitted go
// again, with no entry left.
TEST_F(DesignPleatTool, TheLayoutOpensTheDialogAndEveryWayOutLeavesTheStyle) {
    ReverseLine(m_spread[1]);
    const std::vector<BYTE> before = Bytes();
    PickUpToSpreadLines();
    for (std::size_t i : {2u, 0u, 1u}) ClickAt({10000 * static_cast<int>(i + 1), 1000});
    ASSERT_EQ(m_tool.m_SpreadLines.size(), 3u);
    std::size_t strips = 0;
    int spreadAt = 0;
    m_runner.ExpectDialog<CPleatSpreadDlg>(IDD_PLEAT_SPREAD, [&](CPleatSpreadDlg& d, CScriptDialogSite& site) {
        EXPECT_EQ(site.GetText(IDC_PSPREAD_COUNT), "3");
        EXPECT_FALSE(site.Control(IDC_PSPREAD_COUNT).enabled);
        strips = m_tool.m_Strips.size();
        site.SetText(IDC_PSPREAD_UPPER, "40");
        d.OnChangeUpper();
        // The strip beyond the last cut has moved 120 mm on.
        spreadAt = m_tool.m_SpreadStrips.back().m_UpperEnd.x;
        d.OnCancel();
    });
    Right();
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(strips, 4u);
    EXPECT_NEAR(spreadAt, 30000 + 12000, 20);
    EXPECT_TRUE(Bytes() == before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(m_tool.m_nStep, 0);
}

// Without spread lines the region is cut once in the middle and the count
// opens at 1; a new count cuts it again. Spread lines that cross refuse the
// layout: no dialog, the style as it was.
TEST_F(DesignPleatTool, EqualStripsAndARefusedLayout) {
    PickUpToSpreadLines();
    std::vector<std::size_t> strips;
    m_runner.ExpectDialog<CPleatSpreadDlg>(IDD_PLEAT_SPREAD, [&](CPleatSpreadDlg& d, CScriptDialogSite& site) {
        EXPECT_EQ(site.GetText(IDC_PSPREAD_COUNT), "1");
        EXPECT_TRUE(site.Control(IDC_PSPREAD_COUNT).enabled);
        strips.push_back(m_tool.m_Strips.size());
        site.SetText(IDC_PSPREAD_COUNT, "5");
        d.OnChangeCount();
        strips.push_back(m_tool.m_Strips.size());
        d.OnOK();
    });
    Right();
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(strips, (std::vector<std::size_t>{2u, 6u}));
    // Crossing spread lines.
    CGDPLine* crossing = Line({Point({12000, 0}), Point({25000, 60000})});
    (void)crossing;
    const std::vector<BYTE> before = Bytes();
    PickUpToSpreadLines();
    ClickAt({20000, 1000});
    ClickAt({12200, 1000});
    ASSERT_EQ(m_tool.m_SpreadLines.size(), 2u);
    Right();
    EXPECT_TRUE(m_runner.Problems().empty()) << "no dialog";
    EXPECT_TRUE(Bytes() == before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(m_tool.m_nStep, 0);
}

// OK with both amounts 0 builds nothing: the fitting goes again and the
// picked lines stay, with no entry.
TEST_F(DesignPleatTool, OkWithoutAmountsLeavesTheBytes) {
    ReverseLine(m_spread[1]);
    const std::vector<BYTE> before = Bytes();
    CAnswer none;
    none.amount = "0";
    SpreadAll(none);
    EXPECT_TRUE(Bytes() == before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(m_tool.m_nStep, 0);
}

// A hidden knife pleat with the more lines: every picked element is replaced
// by new lines, under one entry whose undo gives the bytes of before. Each
// of the three pleats gets its two pleat lines and a dashed fold line; the
// last strip gets none. Ends of different new lines within 1 mm share one
// design point.
TEST_F(DesignPleatTool, OkWritesTheSpreadUnderOneEntry) {
    const std::vector<BYTE> before = Bytes();
    const int lineType = g_LineStyle;
    g_LineStyle = 0;
    CAnswer knife;
    knife.moreLines = 1;
    SpreadAll(knife);
    g_LineStyle = lineType;
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_TRUE(m_bytes.m_entries[0] == before);
    const std::vector<CGDPLine*> lines = Lines();
    for (CGDPLine* old : std::vector<CGDPLine*>{m_waistLeft, m_waistRight, m_hem, m_pocket, m_spread[0],
                                                m_spread[1], m_spread[2]})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), old), 0) << "the picked lines go";
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](CGDPLine* l) { return l->GetLineType() == 1; }), 3)
        << "one dashed fold line per pleat, none after the last strip";
    // The first pleat line runs down the first cut from the waist: its top
    // node is the waist piece's end, one design point for both.
    const std::vector<CGDPLine*> atCut = LinesEndingNear(CPoint(10000, 0));
    ASSERT_GE(atCut.size(), 2u);
    std::vector<CGDPPoint*> points;
    for (CGDPLine* line : atCut)
        for (CGDCtrlPoint* n : Nodes(line))
            if (PointDistance(At(n), CPoint(10000, 0)) < 100) points.push_back(n->m_pPoint);
    EXPECT_TRUE(std::all_of(points.begin(), points.end(), [&](CGDPPoint* p) { return p == points.front(); }));
    // Without the join option the waist comes out one line per strip.
    const std::vector<CGDPLine*> atStart = LinesEndingNear(CPoint(0, 0));
    ASSERT_EQ(atStart.size(), 1u);
    EXPECT_LT(At(Nodes(atStart[0]).back()).x, 10100);
    ASSERT_EQ(m_bytes.RollBack(), 1);
    m_tool.Reset();
    EXPECT_TRUE(Bytes() == before);
}

// The join option makes the waist one line through every strip, each joint
// once; a pleat line from a curved spread line keeps its bend between the
// pleat's ends, one from an equal cut would be straight; an operation point
// carried by a strip becomes a visible design point at its spread place.
TEST_F(DesignPleatTool, JoinedEdgesCurvedPleatLinesAndCarriedPoints) {
    // The middle spread line bows 15 mm out.
    CGDPPoint* bow = Point({21500, 30000});
    CGDPLine* curved = Line({Point({20000, 0}), bow, Point({20000, 60000})});
    m_style->DeleteCtrlPoint(m_spread[1]);
    m_spread[1] = curved;
    CGDPPoint* carried = Point({25000, 45000});
    ClickAt({25000, 45000});
    ASSERT_EQ(m_tool.m_OperationLines, (std::vector<CGDPPrimitive*>{carried}));
    CAnswer joined;
    joined.join = 1;
    SpreadAll(joined);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    const std::vector<CGDPLine*> atStart = LinesEndingNear(CPoint(0, 0));
    ASSERT_EQ(atStart.size(), 1u);
    const std::vector<CGDCtrlPoint*> waist = Nodes(atStart[0]);
    EXPECT_GT(At(waist.back()).x, 40000 + 9000) << "through every strip and its spread";
    for (std::size_t i = 1; i < waist.size(); ++i)
        EXPECT_NE(At(waist[i]), At(waist[i - 1])) << "each joint once";
    // The pleat lines at the bowed cut: three nodes, the middle one 15 mm
    // off their chord (either side, the copy is not mirrored).
    int bowed = 0, straight = 0;
    for (CGDPLine* line : Lines()) {
        const std::vector<CGDCtrlPoint*> nodes = Nodes(line);
        const CPoint a = At(nodes.front()), b = At(nodes.back());
        if (std::abs(b.y - a.y) < 55000) continue;
        if (nodes.size() == 3 && std::abs(DistanceToLine2P(At(nodes[1]), a, b) - 1500) < 60) ++bowed;
        if (nodes.size() == 2) ++straight;
    }
    EXPECT_EQ(bowed, 2) << "both pleat lines of the bowed cut";
    EXPECT_EQ(straight, 4) << "both pleat lines of the two straight cuts";
    // The point lay in the third strip: it moved on by two openings.
    int carriedPoints = 0;
    for (POSITION pos = m_style->GetFirstCtrlPointPosition(); pos;)
        if (auto* p = dynamic_cast<CGDPPoint*>(m_style->GetNextCtrlPoint(pos));
            p && PointDistance(p->GetPos(1), CPoint(25000 + 8000, 45000)) < 400) {
            ++carriedPoints;
            EXPECT_TRUE(p->IsVisible());
            EXPECT_EQ(p->GetPos(0), p->GetPos(2)) << "one place in every size";
        }
    EXPECT_EQ(carriedPoints, 1);
}

// Curved edges are cut into one curve per strip and refitted closely: the
// first strip's hem piece, which stays in place, follows the hem within
// 0.05 mm; a waist piece with too few points for a curve keeps its points
// as corners.
TEST_F(DesignPleatTool, CutCurvesAreRefitClosely) {
    // A hem that waves in the first strip, one spline from x = -3000 on.
    std::vector<CGDPPoint*> points;
    for (CPoint p : {CPoint{-5000, 60000}, CPoint{-3000, 60000}, CPoint{-1000, 60700}, CPoint{1500, 59500},
                     CPoint{4000, 60400}, CPoint{6000, 59800}, CPoint{7500, 60000}, CPoint{20000, 60000},
                     CPoint{32500, 60000}, CPoint{40000, 60000}, CPoint{45000, 60000}})
        points.push_back(Point(p));
    CGDPLine* hem = AddToolLine(m_style, points);
    // The right waist bends 0.4 mm: its polyline has five points, so each
    // strip's piece of it has three.
    CGDPLine* waist = Line({Point({20000, 0}), Point({30000, 40}), Point({40000, 0})});
    for (CGDPLine* line : {hem, waist}) {
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        for (int i = line == hem ? 2 : 1; i + 1 < nodes.GetCount(); ++i)
            nodes.GetAt(nodes.FindIndex(i))->m_nType = NODE_CURVE;
        line->MarkChanged(-1);
    }
    m_style->DeleteCtrlPoint(m_hem);
    m_hem = hem;
    m_style->DeleteCtrlPoint(m_waistRight);
    m_waistRight = waist;
    CPointList hemBefore, waistBefore;
    hem->BuildSizePolyline(1, &hemBefore);
    waist->BuildSizePolyline(1, &waistBefore);
    ASSERT_EQ(waistBefore.GetCount(), 5);
    SpreadAll(CAnswer{});
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);

    const std::vector<CGDPLine*> atStart = LinesEndingNear(CPoint(-5000, 60000));
    ASSERT_EQ(atStart.size(), 1u);
    const std::vector<CGDCtrlPoint*> first = Nodes(atStart[0]);
    ASSERT_EQ(At(first.back()), CPoint(7500, 60000));
    CPointList refit;
    atStart[0]->BuildSizePolyline(1, &refit);
    double worst = 0;
    for (CPoint p : hemBefore)
        if (p.x <= 7500) worst = std::max(worst, DistanceToPolyline(p.x, p.y, refit));
    EXPECT_LE(worst, 6.0);

    // The last strip's piece of the waist: the upper line reaching farthest.
    CGDPLine* last = nullptr;
    for (CGDPLine* line : Lines()) {
        const std::vector<CGDCtrlPoint*> nodes = Nodes(line);
        if (std::abs(At(nodes.front()).y) > 1500 || std::abs(At(nodes.back()).y) > 1500) continue;
        if (!last || At(nodes.back()).x > At(Nodes(last).back()).x) last = line;
    }
    ASSERT_NE(last, nullptr);
    const std::vector<CGDCtrlPoint*> nodes = Nodes(last);
    ASSERT_EQ(nodes.size(), 3u);
    for (CGDCtrlPoint* n : nodes) EXPECT_EQ(n->m_nType, NODE_CORNER);
    // No rebuilt line has two nodes in one place (the third strip's waist
    // piece ends a hair after the waist's middle point).
    for (CGDPLine* line : Lines()) {
        const std::vector<CGDCtrlPoint*> all = Nodes(line);
        for (std::size_t i = 1; i < all.size(); ++i) EXPECT_NE(At(all[i]), At(all[i - 1]));
    }
    // The piece moved with its strip: its points keep their distances.
    EXPECT_NEAR(PointDistance(At(nodes[0]), At(nodes[1])), PointDistance(CPoint(30000, 40), CPoint(35000, 30)), 3);
    EXPECT_NEAR(PointDistance(At(nodes[1]), At(nodes[2])), PointDistance(CPoint(35000, 30), CPoint(40000, 0)), 3);
    CheckModelInEverySize();
    ASSERT_EQ(m_bytes.RollBack(), 1);
}

// An arced right waist: the second strip's piece of it runs over the arc's
// first 16 mm, a stretch with only its two ends, which stays straight (no
// arc node on its own chord); the last strip's piece starts a hair before
// the arc's middle point, which it takes as its start, not as an arc point
// beside it, and gets an arc point of its own between its ends.
TEST_F(DesignPleatTool, ArcPiecesGetOneArcPointOfTheirOwn) {
    CGDPLine* waist = Line({Point({20000, 0}), Point({30000, -500}), Point({40000, 0})});
    {
        CGDCtrlPointList nodes;
        waist->GetNodes(&nodes);
        nodes.GetAt(nodes.FindIndex(1))->m_nType = NODE_ARC;
        waist->MarkChanged(-1);
    }
    CPointList arc;
    waist->BuildSizePolyline(1, &arc);
    ASSERT_GE(arc.GetCount(), 3);
    const CPoint second = arc.GetAt(arc.FindIndex(1));
    ASSERT_GT(second.x, 20000 + 2 * 1600);
    m_style->DeleteCtrlPoint(m_waistRight);
    m_waistRight = waist;
    // The middle spread line meets the waist half way to the arc's second point.
    const CPoint top((20000 + second.x) / 2, second.y / 2);
    m_style->DeleteCtrlPoint(m_spread[1]);
    m_spread[1] = Line({Point(top), Point({20000, 60000})});
    PickUpToSpreadLines();
    for (CPoint at : {CPoint(9958, 1000), CPoint(top.x, 1000), CPoint(30000, 1000)}) ClickAt(at);
    ASSERT_EQ(m_tool.m_SpreadLines.size(), 3u);
    AnswerOk(CAnswer{});
    Right();
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    // The strips' pieces of the waist, in order: the upper lines longer than 50 mm.
    std::vector<std::vector<CGDCtrlPoint*>> edges;
    for (CGDPLine* line : Lines()) {
        const std::vector<CGDCtrlPoint*> nodes = Nodes(line);
        const CPoint a = At(nodes.front()), b = At(nodes.back());
        if (std::abs(a.y) < 1500 && std::abs(b.y) < 1500 && std::abs(b.x - a.x) > 5000) edges.push_back(nodes);
    }
    ASSERT_EQ(edges.size(), 4u);
    std::sort(edges.begin(), edges.end(), [](const auto& l, const auto& r) { return At(l.front()).x < At(r.front()).x; });
    for (CGDCtrlPoint* n : edges[1]) EXPECT_EQ(n->m_nType, NODE_CORNER);
    const std::vector<CGDCtrlPoint*>& last = edges[3];
    ASSERT_EQ(last.size(), 3u);
    EXPECT_EQ(last[1]->m_nType, NODE_ARC);
    EXPECT_GT(PointDistance(At(last[0]), At(last[1])), 1000);
    EXPECT_GT(PointDistance(At(last[1]), At(last[2])), 1000);
    CheckModelInEverySize();
}

// Box pleats, hidden and open, joined or not, with slant strokes: every run
// replaces the picked lines under one entry that takes the style back.
TEST_F(DesignPleatTool, BoxPleatsWriteUnderOneEntry) {
    const std::vector<BYTE> before = Bytes();
    for (int effect : {0, 1})
        for (int join : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "effect " << effect << " join " << join);
            CAnswer box;
            box.type = 1;
            box.effect = effect;
            box.join = join;
            box.slants = 1;
            SpreadAll(box);
            ASSERT_EQ(m_bytes.m_entries.size(), 1u);
            EXPECT_TRUE(m_bytes.m_entries[0] == before);
            EXPECT_TRUE(LinesEndingNear(CPoint(-5000, 60000)).size() == 1u) << "the hem starts once";
            EXPECT_GT(Lines().size(), 3u * 5u);
            ASSERT_EQ(m_bytes.RollBack(), 1);
            m_tool.Reset();
            EXPECT_TRUE(Bytes() == before);
        }
}

// The edge pieces chain from the first: a shared end point first, else the
// nearest end, each piece turned to run on from the one before.
TEST_F(DesignPleatTool, EdgePiecesChainInOrder) {
    CGDPPoint* joint = Point({10000, 0});
    CGDPLine* first = Line({Point({5000, 0}), joint});
    CGDPLine* shared = Line({Point({20000, 0}), joint});
    CGDPLine* nearEnd = Line({Point({40000, 0}), Point({20050, 0})});
    CGDPLine* before = Line({Point({0, 0}), Point({4900, 0})});
    std::vector<CGDPLine*> lines{first, nearEnd, before, shared};
    CTDesignPleat::ChainLines(lines, 1);
    EXPECT_EQ(lines, (std::vector<CGDPLine*>{before, first, shared, nearEnd}));
    int x = -1;
    for (CGDPLine* line : lines) {
        const std::vector<CGDCtrlPoint*> nodes = Nodes(line);
        EXPECT_GT(At(nodes.front()).x, x);
        EXPECT_GT(At(nodes.back()).x, At(nodes.front()).x) << "runs on";
        x = At(nodes.back()).x - 100;
    }
}

// The command is live: the catalog makes the tool for 24520.
TEST_F(DesignPleatTool, TheCommandMakesTheTool) {
    RegisterPleatsTools();
    const CToolCommand* row = GetToolCatalog().Find(ID_TOOL_DESIGN_PLEAT);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->m_pMake, nullptr);
    std::unique_ptr<CTKSTool> tool = row->m_pMake();
    EXPECT_NE(dynamic_cast<CTDesignPleat*>(tool.get()), nullptr);
}

}  // namespace designpleattool
