// The pleat tool on the tool harness with the design file's bytes as undo
// entries: a three-size graded piece turned 30 degrees with two through pleat
// lines and a one-sided line from the waist, point marks on either side of
// the lines and a curve crossing both. Picking, the dialog's widths per size,
// the through and one-sided constructions in every size, the live preview,
// one undo entry per construction and the ways out that change nothing.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointListOps.h"
#include "geometry/PolylineIntersect.h"
#include "model/edit/HolesOnSplitLines.h"
#include "model/kinds/GBoxPleat.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GPatternText.h"
#include "model/kinds/GVDart.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GBorder.h"
#include "model/piece/GGrainLine.h"
#include "platform/File.h"
#include "model/CurrentUnits.h"
#include "settings/PleatSettings.h"
#include "settings/ToolSettings.h"
#include "tooldialogs/PleatAttr.h"
#include "tooldialogs/PleatDlg.h"
#include "tools/darts/SmoothDartPleat.h"
#include "tools/adjust/Modify.h"
#include "tools/adjust/ModifyPleat.h"
#include "tools/pleats/Pleat.h"
#include "widgets/grid/SizeValueGrid.h"
#include "common/FileWriters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pleats {

class PleatTool : public DraftBytesTest {
protected:
    // 400 x 600 mm, its right side 5 mm wider a size; the waist is the top edge.
    void SetUp() override {
        DraftBytesTest::SetUp();
        g_ShowPieces = 1;
        g_PleatSpreadMode = 0;  // knife pleats unless the dialog says otherwise
        m_draft.m_tools[ID_TOOL_PLEAT] = &m_tool;
        m_piece = Piece({{0, 0}, {40000, 0}, {40000, 60000}, {0, 60000}}, CPoint(5000, 3000), M_PI / 6, 500);
        m_border = static_cast<CGBorder*>(m_piece->GetHeadInSize(1));
        m_line1 = AddPieceLine(m_piece, {{{15000, 0}}, {{15000, 60000}}});
        m_line2 = AddPieceLine(m_piece, {{{25000, 0}}, {{25000, 60000}}});
        m_waist = AddPieceLine(m_piece, {{{8000, 60000}}, {{8000, 45000}}});
        m_near = AddPieceMark(m_piece, {5000, 10000});
        m_between = AddPieceMark(m_piece, {20000, 30000});
        m_beyond = AddPieceMark(m_piece, {35000, 30000});
        m_tool.Activate();
    }
    CPoint PxOf(CPoint at) const { return m_piece->PatternToScreen(at.x, at.y); }
    void MoveOn(CPoint at) { m_tool.OnMouseMove(0, PxOf(at)); }
    // A press at one place and the release at another.
    void Drag(CPoint from, CPoint to) {
        MoveOn(from);
        m_tool.OnLButtonDown(MK_LBUTTON, PxOf(from));
        MoveOn(to);
        m_tool.OnLButtonUp(0, PxOf(to));
    }
    // A straight border point after the border's point `after`.
    CGPCtrlPoint* DraftedBorderPoint(CPoint at, int after) {
        return AddBorderPoint(at, CPT_STRAIGHT, BorderPoints()[static_cast<std::size_t>(after)]);
    }
    void ClickOn(CPoint at) {
        MoveOn(at);
        m_tool.OnLButtonDown(MK_LBUTTON, PxOf(at));
        m_tool.OnLButtonUp(0, PxOf(at));
    }
    // The view point is taken first: a rollback replaces the piece.
    void RightClickOn(CPoint at) {
        const CPoint px = PxOf(at);
        m_tool.OnMouseMove(0, px);
        m_tool.OnRButtonDown(MK_RBUTTON, px);
        m_tool.OnRButtonUp(0, px);
    }
    // The dialog answered with widths per size (mm, one group of three sizes).
    void Answer(std::vector<std::string> upper, std::vector<std::string> lower, bool ok = true,
                std::function<void(CPleatDlg&)> also = nullptr) {
        m_runner.ExpectDialog<CPleatDlg>(IDD_PLEAT, [=, this](CPleatDlg& dlg) {
            m_nPreviewRegions = -1;
            for (int line = 0; line < 3; ++line) {
                dlg.GetGrid()->SetCellText(1, 2, line, upper[static_cast<std::size_t>(line)]);
                dlg.GetGrid()->SetCellText(1, 3, line, lower[static_cast<std::size_t>(line)]);
            }
            dlg.OnGridTextChanged(dlg.GetGrid());
            m_nPreviewRegions = static_cast<int>(m_tool.m_RegionOutlines.size());
            m_nPreviewEdges = static_cast<int>(m_tool.m_PreviewEdges.size());
            if (also) also(dlg);
            if (ok) dlg.OnOK();
            else dlg.OnCancel();
        });
    }
    CPoint At(const CGDPPoint* p, int size) const { return p->GetPos(size); }
    std::vector<CGPCtrlPoint*> BorderPoints() const {
        std::vector<CGPCtrlPoint*> out;
        for (POSITION pos = m_border->GetFirstCtrlPointPosition(); pos;) out.push_back(m_border->GetNextCtrlPoint(pos));
        return out;
    }
    // A control point of the border on a new point, after the given one.
    CGPCtrlPoint* AddBorderPoint(CPoint at, int type, CGPCtrlPoint* after) {
        auto* point = new CGDPPoint(m_piece, 0, 0);
        point->SetPos(-1, at.x, at.y);
        m_piece->AddCtrlPoint(point);
        auto* cp = new CGPCtrlPoint(m_border);
        cp->m_nType = type;
        cp->m_pPoint = point;
        m_border->InsertCtrlPointAfter(m_border->FindCtrlPoint(after), cp, 0);
        return cp;
    }
    std::vector<CGPleat*> Pleats() const { return Primitives<CGPleat>(m_piece); }
    int AssistantCurves() const { return static_cast<int>(Primitives<CGAssistantCurve>(m_piece).size()); }

    CTPleat m_tool;
    CGPattern* m_piece = nullptr;
    CGBorder* m_border = nullptr;
    CGAssistantCurve *m_line1 = nullptr, *m_line2 = nullptr, *m_waist = nullptr;
    CGPointMark *m_near = nullptr, *m_between = nullptr, *m_beyond = nullptr;
    int m_nPreviewRegions = 0, m_nPreviewEdges = 0;
};

// Two through lines picked in either order, the right click on the left side:
// the part on the fixed side stays in every size, a point between the lines
// moves by one pleat width and one beyond both by two; a curve across both
// lines becomes three, each moved with its side, a line touching one stays
// whole; each end of each pleat
// shows a type-32 then a type-64 border point; the assistant curves are gone,
// their lines kept as the pleats' lines; one undo entry gives the bytes of before.
TEST_F(PleatTool, ThroughPleatsOpenThePieceInEverySize) {
    // A curve across both lines, and a line that only touches the first.
    CGAssistantCurve* across = AddPieceLine(m_piece, {{{10000, 40000}}, {{20000, 45000}, {0, 0}, NODE_CURVE}, {{30000, 40000}}});
    CGAssistantCurve* touching = AddPieceLine(m_piece, {{{15000, 20000}}, {{5000, 20000}}});
    const std::vector<BYTE> before = Bytes();
    const CPoint nearAt[3] = {At(m_near->GetPoint(), 0), At(m_near->GetPoint(), 1), At(m_near->GetPoint(), 2)};
    const CPoint betweenAt[3] = {At(m_between->GetPoint(), 0), At(m_between->GetPoint(), 1),
                                 At(m_between->GetPoint(), 2)};
    const CPoint beyondAt[3] = {At(m_beyond->GetPoint(), 0), At(m_beyond->GetPoint(), 1),
                                At(m_beyond->GetPoint(), 2)};
    ClickOn({25000, 30000});
    ClickOn({15000, 30000});
    ASSERT_EQ(m_tool.m_nStep, 1);
    ASSERT_EQ(m_tool.m_nSegmentMode, CTPleat::kThrough);
    Answer({"10", "20", "30"}, {"10", "20", "30"});
    RightClickOn({5000, 50000});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(m_nPreviewRegions, 3);
    EXPECT_EQ(m_nPreviewEdges, 2);
    ASSERT_EQ(Pleats().size(), 2u);
    // The waist line and the touching line stay; the curve is three parts,
    // each moved with its side.
    EXPECT_EQ(AssistantCurves(), 5);
    const std::vector<CGAssistantCurve*> curves = Primitives<CGAssistantCurve>(m_piece);
    EXPECT_NE(std::find(curves.begin(), curves.end(), touching), curves.end());
    EXPECT_EQ(std::find(curves.begin(), curves.end(), across), curves.end());
    EXPECT_EQ(Positions(touching->GetLine(), 1), (std::vector<CPoint>{{15000, 20000}, {5000, 20000}}));
    std::vector<std::vector<CPoint>> parts;
    for (CGAssistantCurve* curve : curves) {
        if (curve == touching || curve == m_waist) continue;
        const std::vector<CPoint> at = Positions(curve->GetLine(), 1);
        parts.push_back(at);
    }
    ASSERT_EQ(parts.size(), 3u);
    std::sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.front().x < b.front().x; });
    EXPECT_EQ(parts[0].front(), CPoint(10000, 40000));
    EXPECT_NEAR(parts[0].back().x, 15000, 2);   // the near part ends on the first line
    EXPECT_NEAR(parts[1].front().x, 17000, 2);  // the middle part starts on its mirror
    EXPECT_NEAR(parts[2].back().x, 34000, 2);   // the far part moved twice
    EXPECT_EQ(parts[2].back().y, 40000);

    for (CGPleat* pleat : Pleats()) {
        EXPECT_EQ(pleat->GetParam(), 0);
        EXPECT_NE(pleat->GetPleatLine(), nullptr);
        EXPECT_NE(dynamic_cast<CGKnifePleat*>(pleat), nullptr);
    }
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(testing::Message() << "size " << s);
        const int w = 1000 * (s + 1);
        EXPECT_EQ(At(m_near->GetPoint(), s), nearAt[s]);
        EXPECT_NEAR(At(m_between->GetPoint(), s).x, betweenAt[s].x + w, 2);
        EXPECT_NEAR(At(m_between->GetPoint(), s).y, betweenAt[s].y, 2);
        EXPECT_NEAR(At(m_beyond->GetPoint(), s).x, beyondAt[s].x + 2 * w, 2);
        EXPECT_NEAR(At(m_beyond->GetPoint(), s).y, beyondAt[s].y, 2);
    }
    // Border order: corner, 32, 64, 32, 64, corner ... at the bottom; the same at the top.
    std::vector<int> types;
    for (CGPCtrlPoint* cp : BorderPoints()) types.push_back(cp->m_nType);
    EXPECT_EQ(types, (std::vector<int>{CPT_CORNER, 32, 64, 32, 64, CPT_CORNER, CPT_CORNER, 32, 64, 32, 64,
                                       CPT_CORNER}));
    for (CGPCtrlPoint* cp : BorderPoints()) EXPECT_EQ(cp->m_bGrading, 1);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    CheckModelInEverySize();
    m_bytes.RollBack();
    EXPECT_EQ(Bytes(), before);
}

// Lines that only touch a pleat line with one end, on its far side: each
// stays whole and goes with that side, both ends moved by the opening in
// every size, rather than stretched across it from the touching end.
TEST_F(PleatTool, ALineTouchingAPleatLineFromBeyondMovesWhole) {
    CGAssistantCurve* beyondSecond = AddPieceLine(m_piece, {{{25000, 20000}}, {{35000, 15000}}});
    CGAssistantCurve* beyondFirst = AddPieceLine(m_piece, {{{20000, 10000}}, {{15000, 10000}}});
    // The lines' node positions, [size][node].
    auto nodesOf = [&](const CGAssistantCurve* curve) {
        std::vector<std::vector<CPoint>> out;
        for (int s = 0; s < 3; ++s) out.push_back(Positions(curve->GetLine(), s));
        return out;
    };
    const std::vector<std::vector<CPoint>> before[2] = {nodesOf(beyondSecond), nodesOf(beyondFirst)};
    ClickOn({25000, 30000});
    ClickOn({15000, 30000});
    ASSERT_EQ(m_tool.m_nStep, 1);
    Answer({"10", "20", "30"}, {"10", "20", "30"});
    RightClickOn({5000, 50000});
    EXPECT_TRUE(m_runner.Problems().empty());
    ASSERT_EQ(Pleats().size(), 2u);
    const CGAssistantCurve* lines[2] = {beyondSecond, beyondFirst};
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "beyond the second line" : "beyond the first line");
        const std::vector<std::vector<CPoint>> after = nodesOf(lines[which]);
        for (std::size_t s = 0; s < 3; ++s) {
            ASSERT_EQ(after[s].size(), 2u);
            const int opened = 1000 * static_cast<int>(s + 1) * (which == 0 ? 2 : 1);
            for (std::size_t end = 0; end < 2; ++end) {
                SCOPED_TRACE(testing::Message() << "size " << s << ", end " << end);
                EXPECT_NEAR(after[s][end].x, before[which][s][end].x + opened, 2);
                EXPECT_NEAR(after[s][end].y, before[which][s][end].y, 2);
            }
        }
    }
    CheckModelInEverySize();
}

// A crossed curve shown only in some sizes is split into curves shown in
// those sizes and no others; one in every size gives parts in every size.
TEST_F(PleatTool, SplitCurvesKeepTheSizesOfTheirSource) {
    const struct {
        const char* what;
        std::vector<int> sizes;
    } cases[] = {
        {"every size", {0, 1, 2}},
        {"the small and the base size", {0, 1}},
        {"the base size alone", {1}},
    };
    const std::vector<BYTE> before = Bytes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGAssistantCurve* across = AddPieceLine(m_piece, {{{10000, 40000}}, {{30000, 40000}}});
        for (int s = 0; s < 3; ++s)
            if (std::find(c.sizes.begin(), c.sizes.end(), s) == c.sizes.end()) m_piece->RemoveFromSize(s, across);
        ClickOn({25000, 30000});
        ClickOn({15000, 30000});
        Answer({"10", "20", "30"}, {"10", "20", "30"});
        RightClickOn({5000, 50000});
        ASSERT_EQ(Pleats().size(), 2u);
        std::vector<CGAssistantCurve*> parts;
        for (CGAssistantCurve* curve : Primitives<CGAssistantCurve>(m_piece))
            if (curve != m_waist && Positions(curve->GetLine(), 1).front().y == 40000) parts.push_back(curve);
        ASSERT_EQ(parts.size(), 3u);
        for (CGAssistantCurve* part : parts)
            for (int s = 0; s < 3; ++s) {
                const bool shown = std::find(c.sizes.begin(), c.sizes.end(), s) != c.sizes.end();
                EXPECT_EQ(m_piece->IsInSize(s, part) != 0, shown) << "size " << s;
            }
        // The next case starts without this case's curve.
        m_bytes.m_entries = {before};
        ASSERT_EQ(m_bytes.RollBack(), 1);
        m_piece = m_style->GetFirstPattern();
        m_border = static_cast<CGBorder*>(m_piece->GetHeadInSize(1));
    }
}

// Inner borders and grain lines do not move with the spread: an inner
// border beyond both lines and a grain line crossing them keep their places
// in every size, while a point mark beyond both moves.
TEST_F(PleatTool, InnerBordersAndGrainLinesStayWhereTheyAre) {
    auto* inner = new CGInnerBorder(m_piece);
    m_piece->AddPrimitive(inner);
    m_piece->AddToSize(-1, inner);
    for (CPoint c : {CPoint(30000, 10000), CPoint(38000, 10000), CPoint(38000, 18000), CPoint(30000, 18000)}) {
        auto* cp = new CGPCtrlPoint(inner);
        cp->m_nType = CPT_CORNER;
        cp->m_pPoint = AddPiecePoint(m_piece, c);
        inner->AddCtrlPointTail(cp, 0);
    }
    inner->SetModified(-1);
    auto* grain = new CGGrainLine(m_piece, AddPiecePoint(m_piece, {10000, 50000}), AddPiecePoint(m_piece, {30000, 50000}));
    m_piece->AddPrimitive(grain);
    m_piece->AddToSize(-1, grain);
    std::vector<CGDPPoint*> still;
    for (POSITION pos = inner->GetFirstCtrlPointPosition(); pos;) still.push_back(inner->GetNextCtrlPoint(pos)->m_pPoint);
    CGDPPoint *a = nullptr, *b = nullptr;
    grain->GetEnds(&a, &b);
    still.push_back(a);
    still.push_back(b);
    std::vector<std::vector<CPoint>> was;
    for (CGDPPoint* p : still) was.push_back({p->GetPos(0), p->GetPos(1), p->GetPos(2)});
    const CPoint beyondAt = At(m_beyond->GetPoint(), 1);
    ClickOn({25000, 30000});
    ClickOn({15000, 30000});
    Answer({"10", "20", "30"}, {"10", "20", "30"});
    RightClickOn({5000, 50000});
    ASSERT_EQ(Pleats().size(), 2u);
    EXPECT_NEAR(At(m_beyond->GetPoint(), 1).x, beyondAt.x + 4000, 2);
    for (std::size_t i = 0; i < still.size(); ++i)
        for (int s = 0; s < 3; ++s) EXPECT_EQ(still[i]->GetPos(s), was[i][static_cast<std::size_t>(s)]) << i << ", size " << s;
    CheckModelInEverySize();
}

// Holes follow the spread: a drill-hole row and a buttonhole row along a
// line across both pleat lines become one row per part of the line, each
// with the part's hole, moved with its side in every size; a drill hole on a
// point beyond both lines moves with the point; the source rows are gone and
// the undo entry gives the bytes of before.
TEST_F(PleatTool, HolesOnACrossedLineSplitWithIt) {
    CGAssistantCurve* across = AddPieceLine(m_piece, {{{5000, 40000}}, {{35000, 40000}}});
    CGDPLine* line = across->GetLine();
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    // Three holes 5000 in from either end: 10000, 20000 and 30000, one per part.
    auto addRow = [&](CGHoleRow* row) {
        CHoleRowParams p;
        p.anchor = line;
        p.counts = {3, 3, 3};
        p.startPoint = nodes.GetHead()->m_pPoint;
        p.firstDistances = {5000, 5000, 5000};
        p.endPoint = nodes.GetTail()->m_pPoint;
        p.lastDistances = {5000, 5000, 5000};
        p.groupSpacings = {0, 0, 0};
        row->SetParams(p);
        row->RegisterWithElements();
        m_piece->AddPrimitive(row);
        for (int s = 0; s < 3; ++s) m_piece->AddToSize(s, row);
        return row;
    };
    auto* drills = new CGDrillHole(m_piece);
    addRow(drills);
    auto* buttons = new CGButtonHole(m_piece);
    addRow(buttons);
    auto* onPoint = new CGDrillHole(m_piece);
    onPoint->SetOnPoint(m_beyond->GetPoint());
    onPoint->RegisterWithElements();
    m_piece->AddPrimitive(onPoint);
    for (int s = 0; s < 3; ++s) m_piece->AddToSize(s, onPoint);
    const std::vector<BYTE> before = Bytes();
    ClickOn({15000, 30000});
    ClickOn({25000, 30000});
    Answer({"10", "20", "30"}, {"10", "20", "30"});
    RightClickOn({5000, 50000});
    ASSERT_EQ(Pleats().size(), 2u);
    const std::vector<CGDrillHole*> drillRows = Primitives<CGDrillHole>(m_piece);
    const std::vector<CGButtonHole*> buttonRows = Primitives<CGButtonHole>(m_piece);
    EXPECT_EQ(std::find(drillRows.begin(), drillRows.end(), drills), drillRows.end());
    EXPECT_EQ(std::find(buttonRows.begin(), buttonRows.end(), buttons), buttonRows.end());
    ASSERT_NE(std::find(drillRows.begin(), drillRows.end(), onPoint), drillRows.end());
    ASSERT_EQ(drillRows.size(), 4u);
    ASSERT_EQ(buttonRows.size(), 3u);
    const std::vector<CGAssistantCurve*> curves = Primitives<CGAssistantCurve>(m_piece);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(testing::Message() << "size " << s);
        const int w = 1000 * (s + 1);
        // The hole of each part moved by the openings before it.
        for (std::vector<CGHoleRow*> rows : {std::vector<CGHoleRow*>(drillRows.begin(), drillRows.end()),
                                             std::vector<CGHoleRow*>(buttonRows.begin(), buttonRows.end())}) {
            std::vector<int> xs;
            for (CGHoleRow* row : rows) {
                if (row == onPoint) continue;
                auto* anchor = dynamic_cast<CGDPLine*>(row->GetAnchor());
                ASSERT_NE(anchor, nullptr);
                EXPECT_NE(anchor, line);
                EXPECT_TRUE(std::any_of(curves.begin(), curves.end(),
                                        [&](CGAssistantCurve* c) { return c->GetLine() == anchor; }));
                const std::vector<CPoint> at = HolePositions(row, s);
                ASSERT_EQ(at.size(), 1u);
                const CPoint local = at[0];
                EXPECT_NEAR(local.y, 40000, 3);
                xs.push_back(local.x);
            }
            std::sort(xs.begin(), xs.end());
            ASSERT_EQ(xs.size(), 3u);
            EXPECT_NEAR(xs[0], 10000, 3);
            EXPECT_NEAR(xs[1], 20000 + w, 3);
            EXPECT_NEAR(xs[2], 30000 + 2 * w, 3);
        }
        const std::vector<CPoint> at = HolePositions(onPoint, s);
        ASSERT_EQ(at.size(), 1u);
        EXPECT_EQ(at[0], m_beyond->GetPoint()->GetPos(s));
    }
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    CheckModelInEverySize();
    m_bytes.RollBack();
    EXPECT_EQ(Bytes(), before);
}

// A closed line across pleat lines is cut at every crossing, the part across
// its closing point kept as one: a pocket across the first line gives two
// open lines, a band across both four; each part stays on its side and moves
// with it in every size.
TEST_F(PleatTool, ClosedLinesAreCutAtEveryCrossing) {
    struct Case {
        const char* name;
        int left, right;      // the rectangle's sides, the closing point at the top left
        std::size_t parts;
    };
    const Case cases[] = {{"pocket across the first line", 12000, 18000, 2},
                          {"band across both lines", 12000, 28000, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != &cases[0]) {
            TearDown();
            SetUp();
        }
        CGAssistantCurve* closed = AddPieceLine(
            m_piece, {{{c.left, 10000}}, {{c.right, 10000}}, {{c.right, 14000}}, {{c.left, 14000}}});
        closed->GetLine()->SetClosed(1);
        for (int s = 0; s < 3; ++s) closed->Rebuild(s);
        ClickOn({15000, 30000});
        ClickOn({25000, 30000});
        Answer({"10", "20", "30"}, {"10", "20", "30"});
        RightClickOn({5000, 50000});
        ASSERT_EQ(Pleats().size(), 2u);
        std::vector<CGAssistantCurve*> parts;
        for (CGAssistantCurve* curve : Primitives<CGAssistantCurve>(m_piece))
            if (curve != m_waist) parts.push_back(curve);
        EXPECT_EQ(std::find(parts.begin(), parts.end(), closed), parts.end());
        ASSERT_EQ(parts.size(), c.parts);
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(testing::Message() << "size " << s);
            const int w = 1000 * (s + 1);
            for (CGAssistantCurve* part : parts) {
                EXPECT_FALSE(part->GetLine()->IsClosed());
                const std::vector<CPoint> at = Positions(part->GetLine(), s);
                ASSERT_GE(at.size(), 2u);
                // Every point of a part lies in one region: unmoved left of the
                // first line, moved once between the lines, twice beyond.
                long sum = 0;
                for (const CPoint& p : at) sum += p.x;
                const long x = sum / static_cast<long>(at.size());
                const int shift = x < 15000 ? 0 : x < 25000 + w ? w : 2 * w;
                for (const CPoint& p : at) {
                    EXPECT_GE(p.x - shift, c.left - 2);
                    EXPECT_LE(p.x - shift, c.right + 2);
                    EXPECT_TRUE(p.y == 10000 || p.y == 14000 || std::abs(p.x - shift - c.left) <= 2 ||
                                std::abs(p.x - shift - c.right) <= 2);
                }
                EXPECT_TRUE(shift == 0 ? at.front().x <= 15000 + 2 : at.front().x >= 15000 + w - 2);
            }
        }
        CheckModelInEverySize();
    }
}

// Texts and darts go with their side: a text between the lines moves by one
// pleat width, one on the fixed side stays; a V dart in the waist beyond both
// lines moves by two widths with its legs (border points, moved once per
// line with the border), its apex and its line's nodes. The undo entry gives
// the bytes of before.
TEST_F(PleatTool, TextsAndDartsGoWithTheirSide) {
    const auto point = [&](CPoint at) {
        auto* p = new CGDPPoint(m_piece, 0, 0);
        p->SetPos(-1, at.x, at.y);
        m_piece->AddCtrlPoint(p);
        return p;
    };
    LOGFONT font{};
    const auto text = [&](CPoint at) {
        auto* t = new CGPatternText(m_piece);
        t->SetTextAttributes(point(at), {"A"}, font);
        m_piece->AddPrimitive(t);
        m_piece->AddToSize(-1, t);
        return t;
    };
    CGPatternText *between = text({20000, 20000}), *fixed = text({5000, 20000});
    // The waist runs from x 40000 to 0: the dart's first leg at 34000.
    CGPCtrlPoint* legStart = AddBorderPoint({34000, 60000}, CPT_OPENING_FIRST, BorderPoints()[2]);
    CGPCtrlPoint* legEnd = AddBorderPoint({30000, 60000}, CPT_OPENING_SECOND, legStart);
    legStart->m_bGrading = legEnd->m_bGrading = 1;
    CGDPPoint* apex = point({32000, 50000});
    auto* dartLine = new CGDPLine(m_piece, 0, 0);
    CGDCtrlPointList nodes;
    for (CGDPPoint* p : {legStart->m_pPoint, apex}) {
        auto* n = new CGDCtrlPoint();
        n->m_pPoint = p;
        nodes.AddTail(n);
    }
    dartLine->SetNodes(nodes);
    m_piece->AddCtrlPoint(dartLine);
    auto* dart = new CGVDart(m_piece);
    dart->SetParams(CVDartParams{m_border, legStart->m_pPoint, legEnd->m_pPoint, apex, dartLine, 1000});
    m_piece->AddPrimitive(dart);
    m_piece->AddToSize(-1, dart);
    m_border->SetModified(-1);
    const auto anchorOf = [](CGPatternText* t) {
        CGDPPoint* anchor = nullptr;
        std::vector<std::string> texts;
        LOGFONT f{};
        t->GetTextAttributes(&anchor, &texts, &f);
        return anchor;
    };
    std::vector<CGDPPoint*> dartPoints{legStart->m_pPoint, legEnd->m_pPoint, apex};
    std::vector<std::vector<CPoint>> dartAt(3), textAt(3);
    for (int s = 0; s < 3; ++s) {
        for (CGDPPoint* p : dartPoints) dartAt[s].push_back(At(p, s));
        textAt[s] = {At(anchorOf(between), s), At(anchorOf(fixed), s)};
    }
    const std::vector<BYTE> before = Bytes();
    ClickOn({15000, 30000});
    ClickOn({25000, 30000});
    Answer({"10", "20", "30"}, {"10", "20", "30"});
    RightClickOn({5000, 50000});
    ASSERT_EQ(Pleats().size(), 2u);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(testing::Message() << "size " << s);
        const int w = 1000 * (s + 1);
        EXPECT_NEAR(At(anchorOf(between), s).x, textAt[s][0].x + w, 2);
        EXPECT_NEAR(At(anchorOf(between), s).y, textAt[s][0].y, 2);
        EXPECT_EQ(At(anchorOf(fixed), s), textAt[s][1]);
        for (std::size_t i = 0; i < dartPoints.size(); ++i) {
            EXPECT_NEAR(At(dartPoints[i], s).x, dartAt[s][i].x + 2 * w, 2) << "dart point " << i;
            EXPECT_NEAR(At(dartPoints[i], s).y, dartAt[s][i].y, 2) << "dart point " << i;
        }
        EXPECT_EQ(Positions(dartLine, s).front(), At(legStart->m_pPoint, s));
        EXPECT_EQ(Positions(dartLine, s).back(), At(apex, s));
    }
    EXPECT_EQ(legStart->m_nType, CPT_OPENING_FIRST);
    EXPECT_EQ(legEnd->m_nType, CPT_OPENING_SECOND);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    CheckModelInEverySize();
    m_bytes.RollBack();
    EXPECT_EQ(Bytes(), before);
}

// Pleats ending on a curved border segment, through from the bottom edge or
// one-sided from the top: the cut segment keeps its shape, within 0.1 mm of
// the curve before, outside the one-sided pleat's opening; the far side of
// each through pleat moved by its width. A spline edge through three smooth
// points, cut by one line or by two in different stretches; an arc edge
// (one arc point) cut before its arc point or on it: each of the two arcs it
// becomes has an arc point of its own between the corners of the opening and
// the edge's ends.
TEST_F(PleatTool, CutCurvedBorderSegmentKeepsItsShape) {
    struct Case {
        const char* what;
        bool through, arc;
        std::vector<int> lines;  // x of each pleat line
    };
    const Case cases[] = {
        {"through, spline, one line", true, false, {15000}},
        {"through, spline, two lines in two stretches", true, false, {15000, 25000}},
        {"one-sided, spline", false, false, {16000}},
        {"through, arc cut before its arc point", true, true, {15000}},
        {"through, arc cut on its arc point", true, true, {20000}},
        {"through, arc cut twice", true, true, {10000, 30000}},
        {"one-sided, arc", false, true, {16000}},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        const bool through = c.through;
        const int edgeY = through ? 0 : 60000, out = through ? -1 : 1;
        // The edge bulges out through three smooth points, or one arc point.
        if (c.arc) {
            AddBorderPoint({20000, edgeY + out * 4000}, CPT_ARC, BorderPoints()[through ? 0 : 2]);
        } else {
            for (int x : {30000, 20000, 10000}) {
                const int bulge = x == 20000 ? 4000 : 2500;
                AddBorderPoint({through ? x : 40000 - x, edgeY + out * bulge}, CPT_CURVE,
                               BorderPoints()[through ? 0 : 2]);
            }
        }
        m_border->SetModified(-1);
        const int s = 1, w = 2000;
        CPointList outline;
        m_border->GetPolyline(s, &outline);
        std::vector<CGAssistantCurve*> lines;
        for (int lineX : c.lines) {
            CPointList cross, hits;
            cross.AddTail(CPoint(lineX, edgeY - 10000));
            cross.AddTail(CPoint(lineX, edgeY + 10000));
            IntersectPolylinesPlain(outline, cross, hits);
            ASSERT_EQ(hits.GetCount(), 1);
            lines.push_back(AddPieceLine(m_piece, {{hits.GetHead()}, {{lineX, through ? 60000 : 50000}}}));
        }
        std::vector<CPoint> curve;
        for (const CPoint& p : PointListToVector(outline)) {
            bool near = false;
            for (int lineX : c.lines) near = near || std::abs(p.x - lineX) <= (through ? 200 : 3000);
            if (out * (p.y - edgeY) > 100 && !near) curve.push_back(p);
        }
        ASSERT_GT(curve.size(), 10u);
        for (int lineX : c.lines) ClickOn({lineX, through ? 30000 : 55000});
        ASSERT_EQ(m_tool.m_PleatLines.size(), lines.size());
        Answer({"10", "20", "30"}, {"10", "20", "30"});
        RightClickOn({5000, 30000});
        ASSERT_EQ(Pleats().size(), lines.size());
        CPointList after;
        m_border->GetPolyline(s, &after);
        double worst = 0;
        for (const CPoint& p : curve) {
            int shift = 0;
            for (int lineX : c.lines)
                if (through && p.x > lineX) shift += w;
            worst = std::max(worst, DistanceToPolyline(p.x + shift, p.y, after));
        }
        EXPECT_LE(worst, 10.5);
        if (c.arc) {
            // The edge from corner to corner: an arc point before and after
            // each opening, none twice in a row.
            const std::vector<CGPCtrlPoint*> points = BorderPoints();
            std::vector<int> types{points[through ? 0 : 2]->m_nType};
            for (std::size_t i = through ? 1 : 3; i < points.size(); ++i) {
                types.push_back(points[i]->m_nType);
                if (types.back() == CPT_CORNER) break;
            }
            std::vector<int> expected{CPT_CORNER};
            for (std::size_t k = 0; k < c.lines.size(); ++k) expected.insert(expected.end(), {CPT_ARC, 32, 64});
            expected.insert(expected.end(), {CPT_ARC, CPT_CORNER});
            EXPECT_EQ(types, expected);
        }
        CheckModelInEverySize();
    }
}

// A stretch of a cut curve with too few points to fit keeps every point of
// its polyline: here the waist bends gently through smooth points at 100,
// 200 and 300 mm, and a pleat line at 70 mm leaves the stretch before it
// three points, the middle one not a control point; it becomes one, graded
// along the old curve into every size.
TEST_F(PleatTool, AStretchTooShortToFitKeepsItsPoints) {
    for (int x : {30000, 20000, 10000}) AddBorderPoint({x, x == 20000 ? -225 : -150}, CPT_CURVE, BorderPoints()[0]);
    m_border->SetModified(-1);
    std::vector<CPointList> outlines(3);
    for (int s = 0; s < 3; ++s) m_border->GetPolyline(s, &outlines[static_cast<std::size_t>(s)]);
    // The stretch's middle point in every size: the outline's point before
    // 100 mm that no control point stands on.
    std::vector<CPoint> middle;
    for (const CPointList& outline : outlines) {
        const std::vector<CPoint> v = PointListToVector(outline);
        ASSERT_EQ(v[1].x, 5000) << "the outline's second point lies half way to the first smooth point";
        middle.push_back(v[1]);
    }
    CPointList cross, hits;
    cross.AddTail(CPoint(7000, -10000));
    cross.AddTail(CPoint(7000, 10000));
    IntersectPolylinesPlain(outlines[1], cross, hits);
    ASSERT_EQ(hits.GetCount(), 1);
    AddPieceLine(m_piece, {{hits.GetHead()}, {{7000, 60000}}});
    ClickOn({7000, 30000});
    ASSERT_EQ(m_tool.m_PleatLines.size(), 1u);
    Answer({"10", "20", "30"}, {"10", "20", "30"});
    RightClickOn({3000, 30000});
    ASSERT_EQ(Pleats().size(), 1u);
    const std::vector<CGPCtrlPoint*> points = BorderPoints();
    ASSERT_GE(points.size(), 3u);
    EXPECT_EQ(points[1]->m_nType, CPT_CURVE);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_LE(PointDistance(points[1]->m_pPoint->GetPos(s), middle[static_cast<std::size_t>(s)]), 2.0);
    }
    CheckModelInEverySize();
}

// A round piece, its border one closed spline or one circle: a through
// pleat line across it cuts the border in two places, and the border keeps
// its shape away from the opening in every size (the part beyond the line
// moved by the pleat's width).
TEST_F(PleatTool, ARoundBorderCutByAPleatLineKeepsItsShape) {
    const struct {
        const char* what;
        int type;
        std::vector<CPoint> at;
    } cases[] = {
        {"a closed spline", CPT_CURVE, {{20000, 10000}, {40000, 30000}, {20000, 50000}, {0, 30000}}},
        {"a circle", CPT_ARC, {{20000, 10000}, {37321, 40000}, {2679, 40000}}},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        CCtrlPointList round;
        std::vector<CGPCtrlPoint*> own;
        for (CPoint p : c.at) {
            auto* cp = new CGPCtrlPoint(m_border);
            cp->m_nType = c.type;
            cp->m_pPoint = AddPiecePoint(m_piece, p);
            round.AddTail(cp);
            own.push_back(cp);
        }
        m_border->SetCtrlPoints(round, 0);
        m_border->SetModified(-1);
        for (int s = 0; s < 3; ++s) m_border->Rebuild(s);
        const int s = 1, w = 2000, lineX = 22000;
        CPointList outline;
        m_border->GetPolyline(s, &outline);
        if (outline.GetHead() != outline.GetTail()) outline.AddTail(outline.GetHead());
        CPointList cross, hits;
        cross.AddTail(CPoint(lineX, 0));
        cross.AddTail(CPoint(lineX, 60000));
        IntersectPolylinesPlain(outline, cross, hits);
        ASSERT_EQ(hits.GetCount(), 2);
        AddPieceLine(m_piece, {{hits.GetHead()}, {hits.GetTail()}});
        std::vector<CPoint> curve;
        for (const CPoint& p : PointListToVector(outline))
            if (std::abs(p.x - lineX) > 300) curve.push_back(p);
        ClickOn({lineX, 25000});
        ASSERT_EQ(m_tool.m_PleatLines.size(), 1u);
        Answer({"10", "20", "30"}, {"10", "20", "30"});
        RightClickOn({5000, 30000});
        ASSERT_EQ(Pleats().size(), 1u);
        CPointList after;
        m_border->GetPolyline(s, &after);
        double worst = 0;
        for (const CPoint& p : curve) worst = std::max(worst, DistanceToPolyline(p.x + (p.x > lineX ? w : 0), p.y, after));
        EXPECT_LE(worst, 10.5);
        // The round border's own control points all stay on it.
        const std::vector<CGPCtrlPoint*> now = BorderPoints();
        for (CGPCtrlPoint* cp : own) EXPECT_NE(std::find(now.begin(), now.end(), cp), now.end());
        CheckModelInEverySize();
    }
}

// A one-sided pleat whose opening reaches over the end of a curved waist
// segment (a corner inside the opening): neither segment gets shape points
// inside the opening, which the pleat folds away; the rest of the waist
// keeps its shape.
TEST_F(PleatTool, AnOpeningOverASegmentEndGetsNoPointsInside) {
    // The waist from x 40000 to 0: three smooth points, the last bending
    // down hard into a corner at 16500, and one more smooth point.
    CGPCtrlPoint* after = BorderPoints()[2];
    after = AddBorderPoint({30000, 62500}, CPT_CURVE, after);
    after = AddBorderPoint({20000, 64000}, CPT_CURVE, after);
    after = AddBorderPoint({17400, 64200}, CPT_CURVE, after);
    CGPCtrlPoint* corner = AddBorderPoint({16500, 62000}, CPT_CORNER, after);
    AddBorderPoint({8000, 63500}, CPT_CURVE, corner);
    m_border->SetModified(-1);
    const int s = 1;
    CPointList outline;
    m_border->GetPolyline(s, &outline);
    CPointList cross, hits;
    cross.AddTail(CPoint(16000, 50000));
    cross.AddTail(CPoint(16000, 70000));
    IntersectPolylinesPlain(outline, cross, hits);
    ASSERT_EQ(hits.GetCount(), 1);
    AddPieceLine(m_piece, {{hits.GetHead()}, {{16000, 50000}}});
    std::vector<CPoint> curve;
    for (const CPoint& p : PointListToVector(outline))
        if (p.y > 60100 && std::abs(p.x - 16000) > 3000) curve.push_back(p);
    ClickOn({16000, 55000});
    ASSERT_EQ(m_tool.m_PleatLines.size(), 1u);
    Answer({"10", "20", "30"}, {"10", "20", "30"});
    RightClickOn({5000, 30000});
    ASSERT_EQ(Pleats().size(), 1u);
    // From the type-32 point to the type-64 point only the old corner.
    const std::vector<CGPCtrlPoint*> points = BorderPoints();
    const auto at32 = std::find_if(points.begin(), points.end(), [](CGPCtrlPoint* cp) { return cp->m_nType == 32; });
    const auto at64 = std::find_if(points.begin(), points.end(), [](CGPCtrlPoint* cp) { return cp->m_nType == 64; });
    ASSERT_NE(at32, points.end());
    ASSERT_NE(at64, points.end());
    ASSERT_LT(at32, at64);
    EXPECT_EQ(std::vector<CGPCtrlPoint*>(at32 + 1, at64), std::vector<CGPCtrlPoint*>{corner});
    CPointList result;
    m_border->GetPolyline(s, &result);
    double worst = 0;
    for (const CPoint& p : curve) worst = std::max(worst, DistanceToPolyline(p.x, p.y, result));
    EXPECT_LE(worst, 10.5);
    CheckModelInEverySize();
}

// A box over both through lines chooses them; lines of both forms together
// choose nothing; a box over the border takes its segment.
TEST_F(PleatTool, BoxChoosesLinesOfOneForm) {
    auto box = [&](CPoint from, CPoint to) {
        MoveOn(from);
        m_tool.OnLButtonDown(MK_LBUTTON, PxOf(from));
        MoveOn(to);
        m_tool.OnLButtonUp(0, PxOf(to));
    };
    box({12000, 20000}, {28000, 40000});
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.m_nSegmentMode, CTPleat::kThrough);
    EXPECT_EQ(m_tool.m_PleatLines.size(), 2u);
    m_tool.Cancel();
    // A box across the waist catches its segment in every shown size; the
    // base size's counts, and a right click makes it the upper segment.
    box({20000, 58000}, {22000, 62000});
    EXPECT_EQ(m_tool.m_nPickMode, CTPleat::kModeSegments);
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.m_LineRefs.size(), 1u);
    RightClickOn({30000, 30000});
    EXPECT_EQ(m_tool.m_nStep, 2);
    ASSERT_EQ(m_tool.m_Segments.size(), 1u);
    EXPECT_EQ(m_tool.m_Segments[0].m_CtrlPoints.front(), BorderPoints()[2]);
    EXPECT_EQ(m_tool.m_Segments[0].m_CtrlPoints.back(), BorderPoints()[3]);
    m_tool.Cancel();
    EXPECT_EQ(m_tool.ClassifyBoxSelection({m_line1, m_waist}), CTPleat::kBoxNothing);
    m_tool.Reset();
    EXPECT_EQ(m_tool.ClassifyBoxSelection({m_waist}), CTPleat::kBoxLines);
    EXPECT_EQ(m_tool.m_nSegmentMode, CTPleat::kOneSided);
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// A box over border segments and a pleat line together ends the picking:
// neither the segments nor the line are taken.
TEST_F(PleatTool, ABoxOfSegmentsWithALineEndsThePicking) {
    auto expectReset = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_TRUE(m_tool.m_LineRefs.empty());
        EXPECT_TRUE(m_tool.m_PleatLines.empty());
        EXPECT_EQ(m_tool.m_nSegmentMode, CTPleat::kSegmentUnknown);
    };
    // Across the bottom edge and the first through line.
    Drag({12000, -2000}, {18000, 2000});
    expectReset("segments and a line at once");
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// A pleat line ending on a border point that is no grading point: that point
// becomes the pleat's border point there (a grading point of type 32 or 64)
// and only one new point joins it.
TEST_F(PleatTool, ThroughPleatReusesABorderPointAtItsEnd) {
    CGPCtrlPoint* corner = BorderPoints()[0];
    auto* point = new CGDPPoint(m_piece, 0, 0);
    point->SetPos(-1, 15000, 0);
    m_piece->AddCtrlPoint(point);
    auto* onEdge = new CGPCtrlPoint(m_border);
    onEdge->m_nType = CPT_STRAIGHT;
    onEdge->m_bGrading = 0;
    onEdge->m_pPoint = point;
    m_border->InsertCtrlPointAfter(m_border->FindCtrlPoint(corner), onEdge, 0);
    m_border->SetModified(-1);
    ClickOn({15000, 30000});
    Answer({"10", "10", "10"}, {"10", "10", "10"});
    RightClickOn({5000, 50000});
    ASSERT_EQ(Pleats().size(), 1u);
    const std::vector<CGPCtrlPoint*> after = BorderPoints();
    EXPECT_EQ(after.size(), 5u + 3u);
    EXPECT_EQ(after[1], onEdge);
    EXPECT_TRUE(onEdge->m_nType == 32 || onEdge->m_nType == 64);
    EXPECT_EQ(onEdge->m_bGrading, 1);
    EXPECT_EQ(after[1]->m_nType, 32);
    EXPECT_EQ(after[2]->m_nType, 64);
}

// A pleat line's end within 0.1 mm of a border point in the base size snaps
// onto it in every size, even where the line is graded elsewhere, and that
// point opens the pleat there; a line drawn from the border point itself
// does the same; an end 0.2 mm off stays where it is and gets new points.
TEST_F(PleatTool, LineEndNearABorderPointSnapsOntoItInEverySize) {
    struct Case {
        const char* what;
        bool shared;
        int off[3];  // of the line's end from the border point, per size
        bool reused;
    };
    const Case cases[] = {
        {"0.05 mm off in the base size, 3 mm in the others", false, {-300, 5, 300}, true},
        {"drawn from the border point", true, {0, 0, 0}, true},
        {"0.2 mm off", false, {20, 20, 20}, false},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        CGPCtrlPoint* onEdge = AddBorderPoint({15000, 0}, CPT_STRAIGHT, BorderPoints()[0]);
        m_border->SetModified(-1);
        CGDPLine* line = m_line1->GetLine();
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        if (c.shared) {
            nodes.GetHead()->m_pPoint = onEdge->m_pPoint;
            line->SetNodes(nodes);
        } else {
            for (int s = 0; s < 3; ++s) nodes.GetHead()->m_pPoint->SetPos(s, 15000 + c.off[s], 0);
        }
        line->MarkChanged(-1);
        ClickOn({15000, 30000});
        ASSERT_EQ(m_tool.m_nSegmentMode, CTPleat::kThrough);
        Answer({"10", "20", "30"}, {"10", "20", "30"});
        RightClickOn({5000, 50000});
        ASSERT_EQ(Pleats().size(), 1u);
        EXPECT_EQ(onEdge->m_nType == 32 || onEdge->m_nType == 64, c.reused);
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(testing::Message() << "size " << s);
            std::vector<int> xs;
            for (CGPCtrlPoint* cp : BorderPoints())
                if ((cp->m_nType == 32 || cp->m_nType == 64) && std::abs(At(cp->m_pPoint, s).y) <= 5)
                    xs.push_back(At(cp->m_pPoint, s).x);
            std::sort(xs.begin(), xs.end());
            ASSERT_EQ(xs.size(), 2u);
            const int x0 = c.reused ? 15000 : 15000 + c.off[s];
            EXPECT_NEAR(xs[0], x0, 2);
            EXPECT_NEAR(xs[1], x0 + 1000 * (s + 1), 2);
        }
        CheckModelInEverySize();
    }
}

// Cancel in the dialog, Esc while picking, a line clicked twice and mixed
// forms leave the style's bytes and the undo list as they were.
TEST_F(PleatTool, WaysOutChangeNothing) {
    struct Case {
        const char* what;
        std::function<void()> act;
        int step;
    };
    const std::vector<Case> cases = {
        {"the dialog cancelled",
         [&] {
             Answer({"10", "10", "10"}, {"10", "10", "10"}, false);
             ClickOn({15000, 30000});
             RightClickOn({5000, 50000});
         },
         0},
        {"Esc after a pick",
         [&] {
             ClickOn({15000, 30000});
             m_tool.Cancel();
         },
         0},
        {"a line clicked again leaves the choice",
         [&] {
             ClickOn({15000, 30000});
             ClickOn({25000, 30000});
             ClickOn({25000, 30000});
             EXPECT_EQ(m_tool.m_PleatLines.size(), 1u);
         },
         1},
        {"a one-sided line after a through line resets",
         [&] {
             ClickOn({15000, 30000});
             ClickOn({8000, 50000});
         },
         0},
        {"a tool switch after the lines",
         [&] {
             ClickOn({15000, 30000});
             ClickOn({25000, 30000});
             m_tool.Deactivate();
         },
         0},
        {"an undo step",
         [&] {
             ClickOn({15000, 30000});
             EXPECT_EQ(m_tool.CanUndoStep(), 1);
             m_tool.UndoStep();
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const std::vector<BYTE> before = Bytes();
        c.act();
        EXPECT_EQ(m_tool.m_nStep, c.step);
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
        EXPECT_TRUE(m_runner.Problems().empty());
    }
}

// A line from the waist inward: one pleat ending inside, the waist opened by
// the width in every size at two new border points of types 32 and 64.
TEST_F(PleatTool, OneSidedPleatFromTheWaist) {
    ClickOn({8000, 50000});
    ASSERT_EQ(m_tool.m_nSegmentMode, CTPleat::kOneSided);
    Answer({"10", "20", "30"}, {"0", "0", "0"}, true, [](CPleatDlg& dlg) { dlg.m_nType = 1; });
    RightClickOn({30000, 30000});
    EXPECT_TRUE(m_runner.Problems().empty());
    ASSERT_EQ(Pleats().size(), 1u);
    CGPleat* pleat = Pleats()[0];
    EXPECT_EQ(pleat->GetParam(), 1);
    EXPECT_NE(dynamic_cast<CGBoxPleat*>(pleat), nullptr);
    std::vector<CGPCtrlPoint*> opening;
    for (CGPCtrlPoint* cp : BorderPoints())
        if (cp->m_nType == 32 || cp->m_nType == 64) opening.push_back(cp);
    ASSERT_EQ(opening.size(), 2u);
    EXPECT_EQ(opening[0]->m_nType, 32);
    EXPECT_EQ(opening[1]->m_nType, 64);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(testing::Message() << "size " << s);
        const CPoint a = opening[0]->m_pPoint->GetPos(s), b = opening[1]->m_pPoint->GetPos(s);
        EXPECT_EQ(a.y, 60000);
        EXPECT_EQ(b.y, 60000);
        // The edges touch the half-width circle at the waist from the line's
        // inner end, 150 mm away, and run on to the waist.
        const double c = 500.0 * (s + 1), length = 15000.0;
        EXPECT_NEAR(std::abs(a.x - b.x), 2 * c * length / std::sqrt(length * length - c * c), 2);
    }
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    CheckModelInEverySize();
}

// The waist clicked as the upper segment and a right click inside: two lines
// stand on it at a third and two thirds, the dialog counts them (a count of
// three makes three; the same count again keeps them) and gives their length
// per size; OK makes one one-sided pleat per line of that length.
TEST_F(PleatTool, OneSidedPleatsFromTheWaistSegment) {
    ClickOn({30000, 60000});
    ASSERT_EQ(m_tool.m_nPickMode, CTPleat::kModeSegments);
    ASSERT_EQ(m_tool.m_nStep, 2);
    std::vector<CGAssistantCurve*> kept;
    Answer({"10", "10", "10"}, {"0", "0", "0"}, true, [&](CPleatDlg& dlg) {
        EXPECT_EQ(dlg.ValueColumns(), 3);
        EXPECT_EQ(m_tool.m_PleatLines.size(), 2u);
        // The lines first stand as long as their spacing.
        EXPECT_EQ(dlg.m_lengths, (std::vector<int>{13333, 13333, 13333}));
        dlg.m_nCount = 3;
        dlg.m_bCounted = 1;
        dlg.OnGridTextChanged(dlg.GetGrid());
        EXPECT_EQ(m_tool.m_PleatLines.size(), 3u);
        kept = m_tool.m_PleatLines;
        dlg.OnGridTextChanged(dlg.GetGrid());
        EXPECT_EQ(m_tool.m_PleatLines, kept);
        for (int line = 0; line < 3; ++line) dlg.GetGrid()->SetCellText(1, 4, line, "50");
    });
    RightClickOn({30000, 30000});
    EXPECT_TRUE(m_runner.Problems().empty());
    ASSERT_EQ(Pleats().size(), 3u);
    std::vector<int> xs;
    for (CGPleat* pleat : Pleats()) {
        EXPECT_EQ(pleat->GetParam(), 1);
        CPleatParams params;
        pleat->GetParams(&params);
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(testing::Message() << "size " << s);
            // The inner end 50 mm from the waist.
            EXPECT_NEAR(params.lineEnd1->GetPos(s).y, 55000, 2);
        }
        xs.push_back(params.lineEnd1->GetPos(1).x);
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<int>{10000, 20000, 30000}));
    EXPECT_EQ(AssistantCurves(), 3);  // the three drawn lines stay
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    CheckModelInEverySize();
}

// The bottom and the waist clicked as the lower and upper segments, a right
// click near the left: two through pleats at a third and two thirds open the
// piece; the left part stays, a point beyond both moves by twice the width.
TEST_F(PleatTool, ThroughPleatsFromTwoSegments) {
    const CPoint nearAt = At(m_near->GetPoint(), 1), beyondAt = At(m_beyond->GetPoint(), 1);
    ClickOn({30000, 0});
    ClickOn({30000, 60000});
    ASSERT_EQ(m_tool.m_nStep, 4);
    Answer({"10", "10", "10"}, {"10", "10", "10"}, true, [](CPleatDlg& dlg) { EXPECT_EQ(dlg.ValueColumns(), 2); });
    RightClickOn({3000, 55000});
    EXPECT_TRUE(m_runner.Problems().empty());
    ASSERT_EQ(Pleats().size(), 2u);
    for (CGPleat* pleat : Pleats()) EXPECT_EQ(pleat->GetParam(), 0);
    EXPECT_EQ(At(m_near->GetPoint(), 1), nearAt);
    EXPECT_NEAR(At(m_beyond->GetPoint(), 1).x, beyondAt.x + 2000, 2);
    EXPECT_NEAR(At(m_beyond->GetPoint(), 1).y, beyondAt.y, 2);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    CheckModelInEverySize();
}

// A click on one border control point starts the segments there; the next
// control points close the upper and the lower segment, each a run of the
// border, and the right click makes the same through pleats as clicks on the
// two sides.
TEST_F(PleatTool, SegmentsFromBorderControlPoints) {
    const std::vector<CGPCtrlPoint*> corners = BorderPoints();
    ASSERT_EQ(corners.size(), 4u);
    ClickOn({0, 0});
    ASSERT_EQ(m_tool.m_nPickMode, CTPleat::kModeSegments);
    ASSERT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.CanUndoStep(), 1);
    ClickOn({40000, 0});
    ASSERT_EQ(m_tool.m_nStep, 2);
    ASSERT_EQ(m_tool.m_Segments.size(), 1u);
    EXPECT_EQ(m_tool.m_Segments[0].m_CtrlPoints, (std::vector<CGPCtrlPoint*>{corners[0], corners[1]}));
    ClickOn({40000, 60000});
    ASSERT_EQ(m_tool.m_nStep, 3);
    {
        // Step 3 shows the upper segment and a rubber line from the lower one's first point.
        MoveOn({20000, 59000});
        const CPickInfo& pick = m_tool.m_PickState.m_Pick;
        ASSERT_EQ(pick.m_pPiece, m_piece);
        CRecordingDC drawn, upper, rubber;
        m_tool.Draw(&drawn);
        CMarkProbe<CTPleat> probe;
        probe.DrawPointList(m_piece, &upper, CPointList{CPoint(0, 0), CPoint(40000, 0)}, 0, ToolLineWidth(),
                            g_MarkColor2);
        probe.DrawPointList(m_piece, &rubber, CPointList{CPoint(40000, 60000), pick.m_pt}, 0, ToolLineWidth(),
                            g_MarkColor1);
        EXPECT_TRUE(DrawsWithin(drawn, upper));
        EXPECT_TRUE(DrawsWithin(drawn, rubber));
    }
    ClickOn({0, 60000});
    ASSERT_EQ(m_tool.m_nStep, 4);
    ASSERT_EQ(m_tool.m_Segments.size(), 2u);
    EXPECT_EQ(m_tool.m_Segments[1].m_CtrlPoints, (std::vector<CGPCtrlPoint*>{corners[2], corners[3]}));
    Answer({"10", "10", "10"}, {"10", "10", "10"}, true, [](CPleatDlg& dlg) { EXPECT_EQ(dlg.ValueColumns(), 2); });
    RightClickOn({3000, 55000});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(Pleats().size(), 2u);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    CheckModelInEverySize();
}

// With one border point held, Ctrl+Z lets it go instead of undoing a
// document step.
TEST_F(PleatTool, OneHeldBorderPointIsTheStepToUndo) {
    MoveOn({0, 0});
    m_tool.OnLButtonDown(MK_LBUTTON, PxOf({0, 0}));
    ASSERT_EQ(m_tool.m_nStep, 0);
    ASSERT_EQ(m_tool.m_Points.size(), 1u);
    EXPECT_EQ(m_tool.CanUndoStep(), 1);
    m_tool.UndoStep();
    EXPECT_TRUE(m_tool.m_Points.empty());
    EXPECT_EQ(m_tool.CanUndoStep(), 0);
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// Segments clicked one after another join into one run at the right click;
// segments that do not join end the picking.
TEST_F(PleatTool, SegmentsJoinIntoOneRun) {
    const std::vector<CGPCtrlPoint*> corners = BorderPoints();
    auto ref = [&](int a, int b) {
        CLineRef r;
        r.m_pCurve = m_border;
        r.m_CtrlPoints = {corners[static_cast<std::size_t>(a)], corners[static_cast<std::size_t>(b)]};
        return r;
    };
    ClickOn({30000, 60000});
    CLineRef chain;
    ASSERT_EQ(m_tool.ChainLineRefs({ref(2, 3), ref(1, 2), ref(3, 0)}, &chain), 1);
    EXPECT_EQ(chain.m_CtrlPoints, (std::vector<CGPCtrlPoint*>{corners[1], corners[2], corners[3], corners[0]}));
    EXPECT_EQ(m_tool.ChainLineRefs({ref(0, 1), ref(2, 3)}, &chain), 0);
    EXPECT_TRUE(chain.m_CtrlPoints.empty());
    // A lower run that overlaps the upper segment (the right edge and the
    // waist under a box at their corner) makes nothing.
    const std::vector<BYTE> before = Bytes();
    MoveOn({39000, 59000});
    m_tool.OnLButtonDown(MK_LBUTTON, PxOf({39000, 59000}));
    MoveOn({41000, 61000});
    m_tool.OnLButtonUp(0, PxOf({41000, 61000}));
    EXPECT_EQ(m_tool.m_LineRefs.size(), 2u);
    RightClickOn({20000, 30000});
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_TRUE(m_runner.Problems().empty());
}

// Cancel after lines were made on a segment takes them back with the entry.
TEST_F(PleatTool, CancelTakesBackTheLinesMadeOnASegment) {
    const std::vector<BYTE> before = Bytes();
    ClickOn({30000, 60000});
    Answer({"10", "10", "10"}, {"0", "0", "0"}, false);
    RightClickOn({30000, 30000});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// A drafted pleat's first border point, held while the mouse moves on over
// the piece, shows a rubber line from it to the point under the cursor.
TEST_F(PleatTool, AHeldFirstPointShowsARubberLineToTheCursor) {
    const CGPCtrlPoint* first = AddBorderPoint({33000, 60000}, CPT_STRAIGHT, BorderPoints()[2]);
    m_border->SetModified(-1);
    MoveOn({33000, 60000});
    m_tool.OnLButtonDown(MK_LBUTTON, PxOf({33000, 60000}));
    MoveOn({32000, 30000});
    ASSERT_EQ(m_tool.m_Points.size(), 1u);
    const CPickInfo& pick = m_tool.m_PickState.m_Pick;
    ASSERT_NE(pick.m_nKind, PICK_NONE);
    CRecordingDC drawn;
    m_tool.Draw(&drawn);
    CMarkProbe<CTPleat> probe;
    CRecordingDC rubber;
    probe.DrawPointList(m_piece, &rubber, CPointList{first->m_pPoint->GetPos(m_tool.m_nSize), pick.m_pt}, 0,
                        1.0f + g_LineThickness, g_MarkColor1);
    EXPECT_TRUE(DrawsWithin(drawn, rubber));
}

// A pleat drafted between four points: pressed on one border point of the
// waist and released on the other, then the lower pair on the bottom (a
// through pleat) or on the nodes of a line (one-sided). The widths are
// measured; a through pleat asks for its one length (0 to its border, or as
// typed), a one-sided one takes its measured length; the pleat takes the
// points, the waist point between the upper pair goes, and nothing else moves.
TEST_F(PleatTool, PleatFromFourDraftedPoints) {
    const struct {
        const char* what;
        bool through;
        const char* typed;  // the one length, through pleats only
        int length;
    } cases[] = {
        {"through, to its border", true, nullptr, 0},
        {"through, a typed length", true, "250", 25000},
        {"one-sided", false, nullptr, 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool through = c.through;
        TearDown();
        SetUp();
        // The waist runs from the third corner to the fourth; the bottom from the first to the second.
        CGPCtrlPoint* u0 = DraftedBorderPoint({33000, 60000}, 2);
        CGPCtrlPoint* middle = DraftedBorderPoint({32000, 60000}, 3);
        CGPCtrlPoint* u1 = DraftedBorderPoint({31000, 60000}, 4);
        DraftedBorderPoint({31000, 0}, 0);
        DraftedBorderPoint({33000, 0}, 1);
        m_border->SetModified(-1);
        AddPieceLine(m_piece, {{{31000, 50000}}, {{33000, 50000}}});
        const int lowerY = through ? 0 : 50000;
        const CPoint beyond = At(m_beyond->GetPoint(), 1);
        Drag({33000, 60000}, {31000, 60000});
        ASSERT_EQ(m_tool.m_nPickMode, CTPleat::kModePoints);
        ASSERT_EQ(m_tool.m_nStep, 1);
        m_runner.ExpectDialog<CPleatDlg>(IDD_PLEAT, [&](CPleatDlg& dlg) {
            EXPECT_EQ(dlg.m_bFixedWidths, 1);
            EXPECT_EQ(dlg.m_bSingleLength, through ? 1 : 0);
            EXPECT_EQ(dlg.ValueColumns(), 2);
            EXPECT_EQ(dlg.m_upper, (std::vector<int>{2000, 2000, 2000}));
            EXPECT_EQ(dlg.m_lower, (std::vector<int>{2000, 2000, 2000}));
            if (through) {
                EXPECT_EQ(dlg.m_strLength, LengthToTextCurrent(0));
            }
            if (c.typed) dlg.m_strLength = c.typed;
            dlg.OnOK();
        });
        Drag({31000, lowerY}, {33000, lowerY});
        EXPECT_TRUE(m_runner.Problems().empty());
        ASSERT_EQ(Pleats().size(), 1u);
        CGPleat* pleat = Pleats()[0];
        EXPECT_EQ(pleat->GetParam(), through ? 0 : 1);
        CPleatParams params;
        pleat->GetParams(&params);
        EXPECT_EQ(params.lineStart1, u0->m_pPoint);
        EXPECT_EQ(params.lineStart2, u1->m_pPoint);
        for (int size = 0; size < 3; ++size) EXPECT_EQ(pleat->GetPleatLength(size), c.length) << size;
        EXPECT_EQ(u0->m_nType, 32);
        EXPECT_EQ(u1->m_nType, 64);
        EXPECT_FALSE(m_border->FindCtrlPoint(middle));
        EXPECT_EQ(At(m_beyond->GetPoint(), 1), beyond);
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        CheckModelInEverySize();
    }
}

// Four points on the waist: the sides p0-p3 and p1-p2 would overlap on one
// line, so the lower pair is taken the other way round, and the third point
// stays where it was picked instead of sliding onto the first.
TEST_F(PleatTool, ALowerPairOnTheUpperPairsLineIsTakenTheOtherWay) {
    DraftedBorderPoint({37000, 60000}, 2);
    DraftedBorderPoint({35000, 60000}, 3);
    DraftedBorderPoint({33000, 60000}, 4);
    DraftedBorderPoint({31000, 60000}, 5);
    m_border->SetModified(-1);
    Drag({33000, 60000}, {31000, 60000});
    ASSERT_EQ(m_tool.m_nStep, 1);
    std::vector<CPoint> lower;
    m_runner.ExpectDialog<CPleatDlg>(IDD_PLEAT, [&](CPleatDlg& dlg) {
        for (std::size_t i : {2u, 3u}) lower.push_back(m_tool.m_Points[i].GetDesignPoint()->GetPos(1));
        dlg.OnCancel();
    });
    Drag({37000, 60000}, {35000, 60000});
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(lower, (std::vector<CPoint>{{35000, 60000}, {37000, 60000}}));
}

// A lower pair pressed and released on one point is a lower segment of zero
// width: the dialog opens with the four points and the pleat is built
// closed at the bottom.
TEST_F(PleatTool, ALowerPairOnOnePointIsASegmentOfZeroWidth) {
    DraftedBorderPoint({33000, 60000}, 2);
    DraftedBorderPoint({31000, 60000}, 3);
    DraftedBorderPoint({32000, 0}, 0);
    m_border->SetModified(-1);
    Drag({33000, 60000}, {31000, 60000});
    ASSERT_EQ(m_tool.m_nStep, 1);
    std::vector<int> lower;
    m_runner.ExpectDialog<CPleatDlg>(IDD_PLEAT, [&](CPleatDlg& dlg) {
        lower = dlg.m_lower;
        dlg.OnOK();
    });
    Drag({32000, 0}, {32000, 0});
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(lower, (std::vector<int>{0, 0, 0}));
    ASSERT_EQ(Pleats().size(), 1u);
    CPleatParams params;
    Pleats()[0]->GetParams(&params);
    EXPECT_EQ(params.lineEnd1, params.lineEnd2);
    CheckModelInEverySize();
}

// While the first border point of a pair is held, only border points of its
// piece are picked: another piece's corner under the cursor is a free place.
TEST_F(PleatTool, AHeldFirstPointPicksOnlyItsOwnPiecesBorder) {
    CGPattern* other = Piece({{0, 0}, {8000, 0}, {8000, 6000}}, CPoint(0, 0), 0, 0);
    const CPoint otherCorner = other->PatternToScreen(8000, 0);
    MoveOn({0, 0});
    m_tool.OnLButtonDown(MK_LBUTTON, PxOf({0, 0}));
    ASSERT_EQ(m_tool.m_Points.size(), 1u);
    m_tool.OnMouseMove(MK_LBUTTON, otherCorner);
    EXPECT_EQ(m_tool.m_PickState.m_Pick.m_nKind, PICK_FREE);
    m_tool.OnLButtonUp(0, otherCorner);
    EXPECT_EQ(m_tool.m_nPickMode, CTPleat::kModePoints);
    EXPECT_EQ(m_tool.m_Points.size(), 1u);
    m_tool.Cancel();
}

// A lower pair begun on an assistant line's node stays on assistant lines:
// a release on a border point is not its second point, a release on the
// line's other node is, and the pleat is one-sided.
TEST_F(PleatTool, ALowerPairBegunOnANodeEndsOnANode) {
    DraftedBorderPoint({33000, 60000}, 2);
    DraftedBorderPoint({31000, 60000}, 3);
    DraftedBorderPoint({33000, 0}, 0);
    m_border->SetModified(-1);
    AddPieceLine(m_piece, {{{31000, 50000}}, {{33000, 50000}}});
    Drag({33000, 60000}, {31000, 60000});
    ASSERT_EQ(m_tool.m_nStep, 1);
    Drag({31000, 50000}, {33000, 0});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(m_tool.m_Points.size(), 3u);
    EXPECT_TRUE(Pleats().empty());
    m_runner.ExpectDialog<CPleatDlg>(IDD_PLEAT, [&](CPleatDlg& dlg) { dlg.OnOK(); });
    MoveOn({33000, 50000});
    m_tool.OnLButtonUp(0, PxOf({33000, 50000}));
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_TRUE(m_runner.Problems().empty());
    ASSERT_EQ(Pleats().size(), 1u);
    EXPECT_EQ(Pleats()[0]->GetParam(), 1);
    CheckModelInEverySize();
}

// A pleat drafted with its line: the line becomes the pleat's, and the
// construction lines drawn inside the pleat go with its curve; a temporary
// line inside and the lines outside stay.
TEST_F(PleatTool, APleatDrawnWithItsLineTakesTheLinesInsideIt) {
    DraftedBorderPoint({33000, 60000}, 2);
    DraftedBorderPoint({31000, 60000}, 3);
    DraftedBorderPoint({31000, 0}, 0);
    DraftedBorderPoint({33000, 0}, 1);
    m_border->SetModified(-1);
    CGAssistantCurve* side = AddPieceLine(m_piece, {{{33000, 60000}}, {{33000, 0}}});
    CGAssistantCurve* inside = AddPieceLine(m_piece, {{{32000, 20000}}, {{32000, 30000}}});
    CGAssistantCurve* across = AddPieceLine(m_piece, {{{29000, 40000}}, {{35000, 40000}}});
    CGAssistantCurve* temporary = AddPieceLine(m_piece, {{{32500, 20000}}, {{32500, 30000}}});
    temporary->SetTemporary(1);
    CGDPLine* sideLine = side->GetLine();
    Drag({33000, 60000}, {31000, 60000});
    ASSERT_EQ(m_tool.m_nPickMode, CTPleat::kModePoints);
    m_runner.ExpectDialog<CPleatDlg>(IDD_PLEAT, [&](CPleatDlg& dlg) { dlg.OnOK(); });
    Drag({31000, 0}, {33000, 0});
    EXPECT_TRUE(m_runner.Problems().empty());
    ASSERT_EQ(Pleats().size(), 1u);
    CPleatParams params;
    Pleats()[0]->GetParams(&params);
    EXPECT_EQ(params.pleatLine, sideLine);
    std::vector<const CGPPrimitive*> left;
    for (POSITION pos = m_piece->GetFirstPrimitivePosition(); pos;) left.push_back(m_piece->GetNextPrimitive(pos));
    auto has = [&](const CGPPrimitive* p) { return std::find(left.begin(), left.end(), p) != left.end(); };
    EXPECT_FALSE(has(side));
    EXPECT_FALSE(has(inside));
    EXPECT_FALSE(has(across));
    EXPECT_TRUE(has(temporary));
    EXPECT_TRUE(has(m_line1));
    EXPECT_TRUE(has(m_line2));
    EXPECT_TRUE(has(m_waist));
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    CheckModelInEverySize();
}

// Without the smoothing tool the pleat tool resets; with it the smoothing
// tool becomes current on the new pleats with this tool as its owner.
TEST_F(PleatTool, FinishedPleatsGoToTheSmoothingTool) {
    CTSmoothDartPleat smooth;
    m_draft.m_classTools[CTSmoothDartPleat::kClassName] = &smooth;
    m_draft.m_pCurrent = &m_tool;
    ClickOn({15000, 30000});
    Answer({"10", "10", "10"}, {"10", "10", "10"});
    RightClickOn({5000, 50000});
    EXPECT_EQ(m_draft.m_pCurrent, &smooth);
    EXPECT_EQ(smooth.GetOwner(), &m_tool);
    EXPECT_EQ(m_tool.m_nStep, 0);
    // Its way out takes back its own entry (the style read again); the
    // construction's entry stays.
    smooth.Reset();
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    m_piece = m_style->GetPatternAt(0);
    ASSERT_EQ(Pleats().size(), 1u);
    // A click or a right press on the new pleat asks for the pleat adjust
    // tool; in a view without it the prompt says so and nothing changes.
    m_tool.Activate();
    const std::vector<BYTE> before = Bytes();
    for (bool right : {false, true}) {
        m_draft.m_prompts.clear();
        if (right) RightClickOn({15500, 30000});
        else ClickOn({15500, 30000});
        EXPECT_NE(std::find(m_draft.m_prompts.begin(), m_draft.m_prompts.end(), kNotAvailable), m_draft.m_prompts.end());
        EXPECT_EQ(m_tool.m_nStep, 0);
    }
    EXPECT_EQ(Bytes(), before);
}

// ---- editing pleats already on the piece (the pleat adjust tool).

class ModifyPleat : public PleatTool {
protected:
    void SetUp() override {
        PleatTool::SetUp();
        m_draft.m_classTools[CTModifyPleat::kClassName] = &m_modify;
    }
    void TearDown() override {
        m_modify.Reset();
        PleatTool::TearDown();
    }
    // Through pleats 10 mm wide in every size at the picked lines, the left
    // side fixed; the construction's entry is dropped.
    void BuildThrough(std::initializer_list<CPoint> lines) {
        for (CPoint at : lines) ClickOn(at);
        Answer({"10", "10", "10"}, {"10", "10", "10"});
        RightClickOn({5000, 50000});
        ASSERT_EQ(Pleats().size(), lines.size());
        m_bytes.m_entries.clear();
    }
    static CPleatParams Params(CGPleat* pleat) {
        CPleatParams params;
        pleat->GetParams(&params);
        return params;
    }
    static int Width1(CGPleat* pleat, int s) {
        const CPleatParams p = Params(pleat);
        return PointDistance(p.lineStart1->GetPos(s), p.lineStart2->GetPos(s));
    }
    static int Width2(CGPleat* pleat, int s) {
        const CPleatParams p = Params(pleat);
        return PointDistance(p.lineEnd1->GetPos(s), p.lineEnd2->GetPos(s));
    }
    CTModifyPleat m_modify;
};

// A right press on a through pleat opens the dialog with its widths per
// size; OK spreads the piece: both sides move rigidly by half the change
// each (a size typed as it was keeps its points, an odd change is rounded
// away from zero, a zero width closes that end at its midpoint), under one
// entry holding the bytes of before.
TEST_F(ModifyPleat, SpreadWidthsPerSize) {
    struct Case {
        const char* what;
        std::vector<std::string> upper, lower;
        int expected[3];  // the first end's width per size
    };
    const Case cases[] = {
        {"wider in every size", {"20", "20", "20"}, {"20", "20", "20"}, {2000, 2000, 2000}},
        {"one size changed", {"10", "15", "10"}, {"10", "15", "10"}, {1000, 1500, 1000}},
        {"an odd change", {"10.01", "10", "10"}, {"10.01", "10", "10"}, {1002, 1000, 1000}},
        {"closed in the first size", {"0", "10", "10"}, {"0", "10", "10"}, {0, 1000, 1000}},
    };
    BuildThrough({{15000, 30000}});
    const std::vector<BYTE> start = Bytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGPleat* pleat = Pleats()[0];
        CSize nearToBeyond[3];
        int was[3];
        CPoint points[3][4];
        for (int s = 0; s < 3; ++s) {
            nearToBeyond[s] = At(m_beyond->GetPoint(), s) - At(m_near->GetPoint(), s);
            was[s] = Width1(pleat, s);
            const CPleatParams p = Params(pleat);
            CGDPPoint* four[4] = {p.lineStart1, p.lineEnd1, p.lineStart2, p.lineEnd2};
            for (int k = 0; k < 4; ++k) points[s][k] = four[k]->GetPos(s);
        }
        Answer(c.upper, c.lower, true, [&](CPleatDlg& dlg) {
            EXPECT_EQ(dlg.m_lengths, (std::vector<int>{pleat->GetPleatLength(0), pleat->GetPleatLength(1),
                                                        pleat->GetPleatLength(2)}));
            EXPECT_EQ(dlg.m_nType, 0);
        });
        const std::vector<BYTE> before = Bytes();
        RightClickOn({15500, 30000});
        EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(m_bytes.m_entries.back(), before);
        m_piece = m_style->GetPatternAt(0);
        pleat = Pleats()[0];
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(s);
            EXPECT_EQ(Width1(pleat, s), c.expected[s]);
            EXPECT_EQ(Width2(pleat, s), c.expected[s]);
            // The sides stay upright: the marks on either side move apart across
            // the (vertical) pleat by the change.
            const CSize apart = At(m_beyond->GetPoint(), s) - At(m_near->GetPoint(), s);
            EXPECT_NEAR(apart.cx - nearToBeyond[s].cx, c.expected[s] - was[s], 2);
            EXPECT_NEAR(apart.cy, nearToBeyond[s].cy, 2);
            if (c.expected[s] == was[s]) {
                const CPleatParams p = Params(pleat);
                CGDPPoint* four[4] = {p.lineStart1, p.lineEnd1, p.lineStart2, p.lineEnd2};
                for (int k = 0; k < 4; ++k) EXPECT_EQ(four[k]->GetPos(s), points[s][k]);
            }
            if (c.expected[s] == 0) {
                const CPleatParams p = Params(pleat);
                EXPECT_EQ(p.lineStart1->GetPos(s), p.lineStart2->GetPos(s));
            }
        }
        CheckModelInEverySize();
        // The undo gives the bytes of before; the marks are found again in the read style.
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), start);
        m_piece = m_style->GetPatternAt(0);
        const std::vector<CGPointMark*> marks = Primitives<CGPointMark>(m_piece);
        ASSERT_EQ(marks.size(), 3u);
        m_near = marks[0];
        m_beyond = marks[2];
    }
}

// Widening a through pleat keeps the border's seam-line copy and the notch
// on it in every size; its points beside the piece's corners move as the
// corners moved (each side of the pleat moves rigidly).
TEST_F(ModifyPleat, WideningKeepsTheSeamLineCopy) {
    BuildThrough({{15000, 30000}});
    auto* border = static_cast<CGBorder*>(m_piece->GetPrimitiveAt(0));
    const CSeamLineDropWatch watch;
    CGSeamLine* copy = SeamLineCopy(m_piece, 1000);
    CGSeamLineNotch* notch = SeamLineNotch(m_piece, copy);
    const std::vector<std::vector<CPoint>> cut = CtrlPositions(copy), was = CtrlPositions(border);
    // The border's control points at the piece's own corners.
    std::vector<std::size_t> corners;
    for (std::size_t i = 0; i < was.size(); ++i)
        for (CPoint c : {CPoint(0, 0), CPoint(40000, 0), CPoint(40000, 60000), CPoint(0, 60000)})
            if (std::abs(was[i][0].x - c.x) <= 1000 && was[i][0].y == c.y) corners.push_back(i);
    ASSERT_EQ(corners.size(), 4u);
    Answer({"20", "20", "20"}, {"20", "20", "20"});
    RightClickOn({15500, 30000});
    EXPECT_TRUE(m_runner.Problems().empty());
    ASSERT_EQ(border->GetSeamLinePartner(), copy);
    ASSERT_EQ(CtrlPositions(copy).size(), cut.size());
    EXPECT_EQ(Primitives<CGSeamLineNotch>(m_piece).size(), 1u);
    const std::vector<std::vector<CPoint>> now = CtrlPositions(copy), moved = CtrlPositions(border);
    for (int s = 0; s < 3; ++s) {
        EXPECT_TRUE(m_piece->IsInSize(s, copy) && m_piece->IsInSize(s, notch)) << s;
        for (std::size_t i : corners) {
            SCOPED_TRACE(testing::Message() << "corner " << i << ", size " << s);
            ASSERT_NE(moved[i][s], was[i][s]);
            EXPECT_NEAR(now[i][s].x - cut[i][s].x, moved[i][s].x - was[i][s].x, 2);
            EXPECT_NEAR(now[i][s].y - cut[i][s].y, moved[i][s].y - was[i][s].y, 2);
        }
    }
    // The copy kept: nothing to tell.
    EXPECT_TRUE(watch.Names().empty());
}

// A spread end closed in a size opens again at right angles to the pleat.
TEST_F(ModifyPleat, ClosedEndOpensAgain) {
    BuildThrough({{15000, 30000}});
    for (const char* first : {"0", "12"}) {
        SCOPED_TRACE(first);
        Answer({first, "10", "10"}, {first, "10", "10"});
        RightClickOn({15500, 30000});
        EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    }
    CGPleat* pleat = Pleats()[0];
    EXPECT_NEAR(Width1(pleat, 0), 1200, 2);
    EXPECT_NEAR(Width2(pleat, 0), 1200, 2);
    const CPleatParams p = Params(pleat);
    // The opening lies across the pleat: its points differ in x only.
    EXPECT_NEAR(p.lineStart1->GetPos(0).y, p.lineStart2->GetPos(0).y, 2);
    EXPECT_EQ(m_bytes.m_entries.size(), 2u);
    CheckModelInEverySize();
}

// The adjust tool hands a right press on a pleat to this tool: its dialog opens.
TEST_F(ModifyPleat, AdjustToolRightPressOpensTheDialog) {
    BuildThrough({{15000, 30000}});
    CTModify modify;
    m_draft.m_tools[ID_TOOL_MODIFY] = &modify;
    modify.Activate();
    const std::vector<BYTE> before = Bytes();
    Answer({"20", "20", "20"}, {"20", "20", "20"}, false);
    const CPoint px = PxOf({15500, 30000});
    modify.OnMouseMove(0, px);
    modify.OnRButtonDown(MK_RBUTTON, px);
    modify.OnRButtonUp(0, px);
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(Bytes(), before);
    modify.Reset();
}

// Cancel in the dialog, and Esc with a pleat held, leave the bytes and both
// lists as they were.
TEST_F(ModifyPleat, CancelChangesNothing) {
    BuildThrough({{15000, 30000}});
    const std::vector<BYTE> before = Bytes();
    const int pushes = m_bytes.m_nPushes;
    Answer({"30", "30", "30"}, {"30", "30", "30"}, false);
    RightClickOn({15500, 30000});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(m_modify.m_pPleat, nullptr);
    // Esc with pleats held lets them go and changes nothing.
    ASSERT_EQ(m_modify.TakePleat(Pleats()[0]), 1);
    m_modify.Cancel();
    EXPECT_EQ(m_modify.m_pPleat, nullptr);
    EXPECT_TRUE(m_modify.m_OtherPleats.empty());
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(m_bytes.m_nPushes, pushes);
}

// Several pleats of one piece held by clicks take the first pleat's widths;
// a pleat already held or of another piece is not taken again.
TEST_F(ModifyPleat, HeldPleatsTakeTheSameWidths) {
    BuildThrough({{15000, 30000}, {25000, 30000}});
    const std::vector<CGPleat*> pleats = Pleats();
    EXPECT_EQ(m_modify.TakePleat(pleats[0]), 1);
    EXPECT_EQ(m_modify.TakePleat(pleats[1]), 1);
    EXPECT_EQ(m_modify.TakePleat(pleats[1]), 0);
    CGPattern* other = Piece({{0, 0}, {1000, 0}, {1000, 1000}}, CPoint(90000, 0), 0, 0);
    CGPPrimitive* otherBorder = other->GetPrimitiveAt(0);
    EXPECT_EQ(m_modify.TakePleat(otherBorder), 0);
    // A through pleat takes the typed length too, its one length for every size.
    Answer({"25", "25", "25"}, {"25", "25", "25"}, true, [](CPleatDlg& dlg) {
        EXPECT_EQ(dlg.m_bSingleLength, 1);
        EXPECT_EQ(dlg.ValueColumns(), 2);
        dlg.m_strLength = "300";
    });
    m_modify.OnRButtonDown(MK_RBUTTON, PxOf({0, 0}));
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    for (CGPleat* pleat : Pleats())
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(Width1(pleat, s), 2500);
            EXPECT_EQ(pleat->GetPleatLength(s), 30000);
        }
    CheckModelInEverySize();
}

// A box over pleats in the pleat tool hands them to the pleat adjust tool:
// one held, the other with it, and the right press's dialog changes both.
TEST_F(ModifyPleat, ABoxOverPleatsHandsThemToThePleatAdjustTool) {
    BuildThrough({{15000, 30000}, {25000, 30000}});
    const std::vector<CGPleat*> pleats = Pleats();
    m_tool.Reset();
    MoveOn({12000, 20000});
    m_tool.OnLButtonDown(MK_LBUTTON, PxOf({12000, 20000}));
    MoveOn({28000, 40000});
    m_tool.OnLButtonUp(0, PxOf({28000, 40000}));
    ASSERT_NE(m_modify.m_pPleat, nullptr);
    ASSERT_EQ(m_modify.m_OtherPleats.size(), 1u);
    EXPECT_NE(m_modify.m_OtherPleats[0], m_modify.m_pPleat);
    for (CGPleat* pleat : pleats)
        EXPECT_TRUE(pleat == m_modify.m_pPleat || pleat == m_modify.m_OtherPleats[0]);
    EXPECT_EQ(m_modify.GetOwner(), &m_tool);
    Answer({"25", "25", "25"}, {"25", "25", "25"});
    m_modify.OnRButtonDown(MK_RBUTTON, PxOf({0, 0}));
    EXPECT_TRUE(m_runner.Problems().empty());
    for (CGPleat* pleat : Pleats())
        for (int s = 0; s < 3; ++s) EXPECT_EQ(Width1(pleat, s), 2500);
    CheckModelInEverySize();
}

// With every width 0 no point moves, but the typed attributes are written.
TEST_F(ModifyPleat, EveryWidthZeroWritesOnlyTheAttributes) {
    BuildThrough({{15000, 30000}});
    CGPleat* pleat = Pleats()[0];
    const CPleatParams before = Params(pleat);
    const CPoint p1 = before.lineStart1->GetPos(1), near = At(m_near->GetPoint(), 1);
    ASSERT_EQ(m_modify.TakePleat(pleat), 1);
    m_modify.LoadValues();
    m_modify.m_OldWidths1 = m_modify.m_Widths1;
    m_modify.m_OldWidths2 = m_modify.m_Widths2;
    std::fill(m_modify.m_Widths1.begin(), m_modify.m_Widths1.end(), 0);
    std::fill(m_modify.m_Widths2.begin(), m_modify.m_Widths2.end(), 0);
    m_modify.m_pAttr = new CPleatAttr();
    m_modify.m_pAttr->m_nEffect = before.hidden ? CPleatAttr::kVisible : CPleatAttr::kHidden;
    m_modify.m_pAttr->m_nNotchWidth = 777;
    m_modify.m_pAttr->m_nSlashCount = 4;
    m_modify.Finish();
    EXPECT_EQ(Params(pleat).lineStart1->GetPos(1), p1);
    EXPECT_EQ(At(m_near->GetPoint(), 1), near);
    EXPECT_EQ(Params(pleat).hidden, before.hidden ? 0 : 1);
    int command = 0, type = 0, depth = 0, width = 0, interval = 0, count = 0, startAt = 0;
    pleat->GetNotches(&command, &type, &depth, &width);
    pleat->GetLineAttributes(&interval, &count, &startAt);
    EXPECT_EQ(width, 777);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(m_modify.m_pPleat, nullptr);
}

// A one-sided pleat is re-spaced in place: each end's points about their
// midpoint at the typed width (a zero width closes the end), per size.
TEST_F(ModifyPleat, OneSidedPleatReSpacedInPlace) {
    ClickOn({8000, 50000});
    Answer({"10", "20", "30"}, {"0", "0", "0"});
    RightClickOn({30000, 30000});
    ASSERT_EQ(Pleats().size(), 1u);
    m_bytes.m_entries.clear();
    CGPleat* pleat = Pleats()[0];
    ASSERT_EQ(pleat->GetParam(), 1);
    CPoint mid[3];
    for (int s = 0; s < 3; ++s) {
        const CPleatParams p = Params(pleat);
        Midpoint(p.lineStart1->GetPos(s).x, p.lineStart1->GetPos(s).y, p.lineStart2->GetPos(s).x,
                 p.lineStart2->GetPos(s).y, mid[s]);
    }
    const std::vector<BYTE> before = Bytes();
    ASSERT_EQ(m_modify.TakePleat(pleat), 1);
    // Adjusted in place, the pleat shows its widths only.
    Answer({"16", "0", "12"}, {"0", "4", "0"}, true, [](CPleatDlg& dlg) {
        EXPECT_EQ(dlg.m_bSingleLength, 0);
        EXPECT_EQ(dlg.ValueColumns(), 2);
    });
    m_modify.OnRButtonDown(MK_RBUTTON, PxOf({0, 0}));
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    const int first[3] = {1600, 0, 1200}, second[3] = {0, 400, 0};
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_NEAR(Width1(pleat, s), first[s], 2);
        EXPECT_NEAR(Width2(pleat, s), second[s], 2);
        const CPleatParams p = Params(pleat);
        CPoint m;
        Midpoint(p.lineStart1->GetPos(s).x, p.lineStart1->GetPos(s).y, p.lineStart2->GetPos(s).x,
                 p.lineStart2->GetPos(s).y, m);
        EXPECT_LE(PointDistance(m, mid[s]), 2);
    }
}

// Writes the piece the pleat demonstration opens into the folder
// given to --write-files (scripts/demo/pleat-demo.sh).
VL_FILE_WRITER_F(PleatTool, WriteDemoFile) {
    m_piece->DeletePrimitive(-1, m_waist);
    // Seen whole in the program's window.
    m_style->SetViewport(CViewTransform(90.0, CPoint(-43000, -600)));
    m_piece->SetPlacement(1, CPoint(-34600, -10000), CPoint(0, 0), M_PI / 6);
    const auto write = [&](const char* name) {
        const std::vector<BYTE> bytes = Bytes();
        CFile file(std::string(dir) + "/" + name, CFile::modeCreate | CFile::modeWrite);
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    };
    write("pleat-piece.gtz");
    // The same piece with its hem an arc bulging 40 mm, the lines ending on it.
    AddBorderPoint({20000, -4000}, CPT_ARC, BorderPoints()[0]);
    m_border->SetModified(-1);
    CPointList outline;
    m_border->GetPolyline(1, &outline);
    for (CGAssistantCurve* curve : {m_line1, m_line2}) {
        CGDPLine* line = curve->GetLine();
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        const int x = nodes.GetHead()->m_pPoint->GetPos(1).x;
        CPointList cross, hits;
        cross.AddTail(CPoint(x, -10000));
        cross.AddTail(CPoint(x, 10000));
        IntersectPolylinesPlain(outline, cross, hits);
        ASSERT_EQ(hits.GetCount(), 1);
        nodes.GetHead()->m_pPoint->SetPos(-1, hits.GetHead().x, hits.GetHead().y);
        line->MarkChanged(-1);
    }
    write("pleat-arc-piece.gtz");
}

// A pleat opened through the piece gives the border a new shape: its
// seam-line copy goes (it would run over the opening), and the piece is named
// to the program, which tells the user.
TEST_F(PleatTool, MakingAPleatDropsTheSeamLineCopyAndSaysSo) {
    m_piece->m_strName = "Skirt";
    SeamLineCopy(m_piece, 1000);
    const CSeamLineDropWatch watch;
    ClickOn({15000, 30000});
    Answer({"10", "10", "10"}, {"10", "10", "10"});
    RightClickOn({5000, 50000});
    ASSERT_EQ(Pleats().size(), 1u);
    EXPECT_TRUE(Primitives<CGSeamLine>(m_piece).empty());
    ASSERT_FALSE(watch.Names().empty());
    for (const std::string& name : watch.Names()) EXPECT_EQ(name, "Skirt");
}

// While the dialog is open the through pleats' preview shows each part of
// the outline closed, in the first operation colour, and each knife pleat
// its three marks the slash lines' start and spacing apart.
TEST_F(PleatTool, TheThroughPreviewShowsThePartsAndTheMarksApart) {
    ClickOn({25000, 30000});
    ClickOn({15000, 30000});
    ASSERT_EQ(m_tool.m_nSegmentMode, CTPleat::kThrough);
    bool checked = false;
    Answer({"10", "20", "30"}, {"10", "20", "30"}, false, [&](CPleatDlg&) {
        ASSERT_EQ(m_tool.m_RegionOutlines.size(), 3u);
        CRecordingDC drawn;
        m_tool.Draw(&drawn);
        for (const CPointList& part : m_tool.m_RegionOutlines) {
            CRecordingDC closed;
            CMarkProbe<CTPleat>().DrawClosedPointList(m_piece, &closed, part, 0, ToolLineWidth(), g_MarkColor1);
            EXPECT_TRUE(DrawsWithin(drawn, closed));
        }
        ASSERT_EQ(m_tool.m_nPleatType, CPleatAttr::kKnife);
        ASSERT_EQ(m_tool.m_Marks.size(), 6u);
        const double apart = SettingToUnits(g_PleatLineSettings.spacing);
        for (std::size_t k = 0; k + 1 < 3; ++k)
            EXPECT_NEAR(PointDistance(m_tool.m_Marks[k].GetHead(), m_tool.m_Marks[k + 1].GetHead()), apart, 2.0);
        checked = true;
    });
    RightClickOn({5000, 50000});
    EXPECT_TRUE(checked);
}

// Before the dialog opens (the same click opens it, and it shows the
// preview) the step marks each through line's upper end, the end nearer the
// fixed point, in the second highlight colour; one-sided lines get no mark.
TEST_F(PleatTool, ThroughLinesShowTheirUpperEndsBeforeTheDialog) {
    const auto mark = [&](CPoint at) {
        auto dc = std::make_unique<CRecordingDC>();
        CMarkProbe<CTPleat>().DrawPointMark(m_piece, dc.get(), at.x, at.y, g_MarkColor2, g_PointDotSize, g_PointMarkSize2);
        return dc;
    };
    const auto drawnBeforeTheDialog = [&] {
        auto drawn = std::make_unique<CRecordingDC>();
        m_tool.m_bDialogOpen = 0;
        m_tool.Draw(drawn.get());
        m_tool.m_bDialogOpen = 1;
        return drawn;
    };
    ClickOn({25000, 30000});
    ClickOn({15000, 30000});
    bool checked = false;
    Answer({"10", "10", "10"}, {"10", "10", "10"}, false, [&](CPleatDlg&) {
        ASSERT_EQ(m_tool.m_nStep, 2);
        const auto drawn = drawnBeforeTheDialog();
        // A right click low on the piece: the bottom ends are the upper ones.
        for (const CPoint upper : {CPoint(15000, 60000), CPoint(25000, 60000)})
            EXPECT_TRUE(DrawsWithin(*drawn, *mark(upper))) << upper.x;
        for (const CPoint lower : {CPoint(15000, 0), CPoint(25000, 0)})
            EXPECT_FALSE(DrawsWithin(*drawn, *mark(lower))) << lower.x;
        checked = true;
    });
    RightClickOn({5000, 50000});
    EXPECT_TRUE(checked);
    // The one-sided line from the waist (the cancelled dialog rolled the
    // style back: a fresh one).
    TearDown();
    SetUp();
    checked = false;
    ClickOn({8000, 50000});
    ASSERT_EQ(m_tool.m_nSegmentMode, CTPleat::kOneSided);
    Answer({"10", "10", "10"}, {"10", "10", "10"}, false, [&](CPleatDlg&) {
        const auto drawn = drawnBeforeTheDialog();
        for (const CPoint end : {CPoint(8000, 60000), CPoint(8000, 45000)})
            EXPECT_FALSE(DrawsWithin(*drawn, *mark(end))) << end.y;
        checked = true;
    });
    RightClickOn({30000, 20000});
    EXPECT_TRUE(checked);
}

// A through pleat's three marks start the slash lines' start offset from the
// end of its side line at the fixed end: the bottom ends for a right click
// low on the piece, the top ends for one high on it.
TEST_F(PleatTool, TheThroughMarksStartAtTheFixedEnd) {
    for (const CPoint fixed : {CPoint(5000, 50000), CPoint(5000, 10000)}) {
        SCOPED_TRACE(testing::Message() << "fixed at " << fixed.y);
        TearDown();
        SetUp();
        ClickOn({25000, 30000});
        ClickOn({15000, 30000});
        bool checked = false;
        Answer({"10", "10", "10"}, {"10", "10", "10"}, false, [&](CPleatDlg&) {
            ASSERT_EQ(m_tool.m_PreviewEdges.size(), 2u);
            ASSERT_EQ(m_tool.m_Marks.size(), 6u);
            const double offset = SettingToUnits(g_PleatLineSettings.start);
            for (std::size_t i = 0; i < 2; ++i) {
                const CPointList& side = m_tool.m_PreviewEdges[i].sideA;
                // The side line's end nearer the fixed point.
                const CPoint head = side.GetHead(), tail = side.GetTail();
                const CPoint end = PointDistance(head, fixed) < PointDistance(tail, fixed) ? head : tail;
                EXPECT_NEAR(PointDistance(m_tool.m_Marks[3 * i].GetHead(), end), offset, 2.0) << i;
            }
            checked = true;
        });
        RightClickOn(fixed);
        EXPECT_TRUE(checked);
    }
}

}  // namespace pleats

namespace {

CPointList PlacePoints(std::initializer_list<CPoint> points) {
    CPointList out;
    for (const CPoint& p : points) out.AddTail(p);
    return out;
}

}  // namespace

// The fixed point of through pleats from drawn lines goes onto the border of
// the side the right click chose, 1/100 of that side's length from its end
// nearer the click; lines drawn either way choose alike, and an end off the
// border keeps the click.
TEST(PleatFixedPoint, MovesOntoTheChosenSideOfTheBorder) {
    const CPointList square = PlacePoints({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}});
    const CPointList down300 = PlacePoints({{300, 1000}, {300, 0}});
    const CPointList down700 = PlacePoints({{700, 1000}, {700, 0}});
    const CPointList up700 = PlacePoints({{700, 0}, {700, 1000}});
    const CPointList half300 = PlacePoints({{300, 1000}, {300, 500}});
    struct Case {
        const char* name;
        std::vector<CPointList> lines;
        CPoint click, want;
    };
    const Case cases[] = {
        {"one line, click left", {down300}, {100, 400}, {284, 0}},
        {"one line, click right", {down300}, {900, 400}, {324, 0}},
        {"two lines, left side", {down300, down700}, {100, 400}, {284, 0}},
        {"two lines, right side", {down300, down700}, {950, 900}, {716, 1000}},
        {"second line drawn the other way", {down300, up700}, {950, 900}, {716, 1000}},
        {"an end off the border", {half300}, {100, 400}, {100, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool clockwise : {false, true}) {
            CPointList border;
            if (clockwise)
                ReversePointList(square, border);
            else
                border = square;
            const CPoint got = PlaceThroughFixedPoint(border, c.lines, c.click, 1.0, 10);
            EXPECT_NEAR(got.x, c.want.x, 1);
            EXPECT_NEAR(got.y, c.want.y, 1);
        }
    }
}
