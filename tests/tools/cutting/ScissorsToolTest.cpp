// The scissors tool on the tool harness: the contour search over picked
// drafting lines, the hand-overs, the piece it cuts (border, types, grading,
// grain line, fabrics, seam allowance, placement) and its undo.
#include "DraftFixture.h"
#include "DrawnCalls.h"
#include "common/FabricLines.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "model/edit/PatternGeometry.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GSeamAllowance.h"
#include "model/elements/GDPText.h"
#include "model/kinds/GPatternText.h"
#include "platform/RecordingDC.h"
#include "platform/RecordingReporter.h"
#include "settings/FileSettings.h"
#include "settings/ToolSettings.h"
#include "sizes/Dictionary.h"
#include "sizes/SizeColors.h"
#include "tooldialogs/DictionaryEditing.h"
#include "tooldialogs/PieceInfoDlg.h"
#include "tools/cutting/Completion.h"
#include "tools/cutting/ContourSearch.h"
#include "tools/cutting/CuttingShared.h"
#include "tools/cutting/PieceBuilder.h"
#include "tools/cutting/Scissors.h"
#include "tools/cutting/Seam.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class ScissorsTool : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        UseBytesUndo();
        m_draft.m_tools[ID_TOOL_SCISSORS] = &m_scissors;
        m_draft.m_classTools["CTScissors_A"] = &m_completion;
        // The piece-information question has tests of its own.
        g_ScissorsOption = 0;
        m_scissors.Activate();
    }
    void TearDown() override {
        m_scissors.Deactivate();
        DraftTest::TearDown();
    }
    // A line of corner nodes through the positions (graded by step in x per size).
    CGDPLine* Polyline(std::initializer_list<CPoint> at, int step = 0) {
        auto* line = new CGDPLine(m_style, 0, 1);
        CGDCtrlPointList nodes;
        for (CPoint p : at) {
            auto* n = new CGDCtrlPoint();
            n->m_pPoint = Point(p, step);
            n->m_nType = NODE_CORNER;
            nodes.AddTail(n);
        }
        line->SetNodes(nodes);
        m_style->AddCtrlPoint(line);
        return line;
    }
    // A drafting line through the positions with the node types given.
    CGDPLine* TypedLine(std::initializer_list<std::pair<CPoint, int>> at) {
        auto* line = new CGDPLine(m_style, 0, 1);
        CGDCtrlPointList nodes;
        for (const auto& [p, type] : at) {
            auto* n = new CGDCtrlPoint();
            n->m_pPoint = Point(p);
            n->m_nType = type;
            nodes.AddTail(n);
        }
        line->SetNodes(nodes);
        m_style->AddCtrlPoint(line);
        return line;
    }
    CGDPLine* ClosedPolyline(std::initializer_list<CPoint> at) {
        CGDPLine* line = Polyline(at);
        line->SetClosed(1);
        return line;
    }
    // The contour of the lines, picked in this order.
    double ContourArea(std::initializer_list<CGDPLine*> lines) {
        m_scissors.m_PickedLines = lines;
        m_scissors.FindContour();
        if (m_scissors.m_ContourOutline.IsEmpty()) return 0.0;
        return std::fabs(PolygonSignedArea(m_scissors.m_ContourOutline));
    }
    // Four lines of a w x h rectangle at (x, y).
    std::vector<CGDPLine*> Rectangle(int x, int y, int w, int h) {
        return {Polyline({{x, y}, {x + w, y}}), Polyline({{x + w, y}, {x + w, y + h}}),
                Polyline({{x + w, y + h}, {x, y + h}}), Polyline({{x, y + h}, {x, y}})};
    }
    // Picks every line by a click a third of the way along its first stretch.
    void PickLines(const std::vector<CGDPLine*>& lines) {
        for (CGDPLine* line : lines) {
            const std::vector<CGDPPoint*> points = NodePoints(line);
            const CPoint a = points[0]->GetPos(1), b = points[1]->GetPos(1);
            Click(m_scissors, CPoint(a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3));
        }
    }
    // A closed assistant line of the piece through the nodes given.
    static CGAssistantCurve* ClosedPieceLine(CGPattern* piece, const std::vector<CTestNode>& spec) {
        CGAssistantCurve* line = AddPieceLine(piece, spec);
        line->GetLine()->SetClosed(1);
        line->GetLine()->Invalidate();
        line->SetModified(-1);
        for (int s = 0; s < 3; ++s) line->Rebuild(s);
        return line;
    }
    // A completion click on another piece's assistant line at its sample
    // nearest to the place (in the source's own frame).
    void ClickPieceLineNear(CGAssistantCurve* line, CPoint wanted) {
        CPointList polyline;
        line->GetLine()->BuildSizePolyline(1, &polyline);
        CPoint nearest = polyline.GetHead();
        for (CPoint p : polyline)
            if (PointDistance(p, wanted) < PointDistance(nearest, wanted)) nearest = p;
        const CPoint onLine = line->GetPattern()->PatternToScreen(nearest.x, nearest.y);
        m_completion.OnMouseMove(0, onLine);
        m_completion.OnLButtonDown(MK_LBUTTON, onLine);
        m_completion.OnLButtonUp(0, onLine);
    }
    // The completion's right click in the target writes one undo entry (the
    // bytes of before) and gives the target one assistant line, returned.
    CGAssistantCurve* ApplyGivesOneLine(CGPattern* target, const std::vector<BYTE>& before) {
        RightClick(m_completion, {3000, 3000});
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        if (m_bytes.m_entries.size() == 1) {
            EXPECT_EQ(m_bytes.m_entries.back(), before);
        }
        const std::vector<CGAssistantCurve*> copies = Primitives<CGAssistantCurve>(target);
        EXPECT_EQ(copies.size(), 1u);
        return copies.size() == 1 ? copies.front() : nullptr;
    }
    std::vector<CGPattern*> Pieces() const {
        std::vector<CGPattern*> out;
        for (POSITION pos = m_style->GetFirstPatternPosition(); pos;) out.push_back(m_style->GetNextPattern(pos));
        return out;
    }
    static CGPCurve* Border(CGPattern* piece) {
        auto borders = Primitives<CGBorder>(piece);
        return borders.empty() ? nullptr : borders.front();
    }
    // The border's points in a size, as the piece's own coordinates.
    static std::vector<CGPCtrlPoint*> CtrlPoints(CGPattern* piece) {
        std::vector<CGPCtrlPoint*> out;
        CGPCurve* border = Border(piece);
        for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) out.push_back(border->GetNextCtrlPoint(pos));
        return out;
    }
    static std::vector<CPoint> BorderPoints(CGPattern* piece, int size) {
        std::vector<CPoint> out;
        for (CGPCtrlPoint* cp : CtrlPoints(piece)) out.push_back(cp->m_pPoint->GetPos(size));
        return out;
    }

    CScopedDataRoot m_dataRoot;
    CTScissors_R m_scissors;
    CTScissors_A m_completion;
};

// The cases of the contour search: what closes, what stays open, which
// region wins. Areas in square model units (100 units a millimetre).
TEST_F(ScissorsTool, ContourSearchCases) {
    struct Case {
        const char* what;
        std::function<std::vector<CGDPLine*>()> lines;
        double area;
    };
    const Case cases[] = {
        {"one closed line", [&] { return std::vector{ClosedPolyline({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}})}; },
         8.0e6},
        {"a rectangle of four lines", [&] { return Rectangle(0, 0, 4000, 2000); }, 8.0e6},
        {"corners overlapping by 3 mm",
         [&] {
             return std::vector{Polyline({{-300, 0}, {4300, 0}}), Polyline({{4000, -300}, {4000, 2300}}),
                                Polyline({{4300, 2000}, {-300, 2000}}), Polyline({{0, 2300}, {0, -300}})};
         },
         8.0e6},
        {"ends 0.3 mm apart are joined",
         [&] {
             return std::vector{Polyline({{0, 0}, {4000, 0}, {4000, 2000}}), Polyline({{4000, 2030}, {0, 2000}, {0, 0}})};
         },
         -1.0},
        {"ends 0.6 mm apart stay open",
         [&] {
             return std::vector{Polyline({{0, 0}, {4000, 0}, {4000, 2000}}), Polyline({{3960, 2040}, {0, 2000}, {0, 0}})};
         },
         0.0},
        {"a T 0.4 mm short of the line closes",
         [&] {
             return std::vector{Polyline({{-1000, 0}, {4000, 0}}), Polyline({{4000, 0}, {4000, 2000}, {0, 2000}}),
                                Polyline({{0, 2000}, {0, 40}})};
         },
         8.0e6},
        {"two regions: the larger one",
         [&] {
             auto a = Rectangle(0, 0, 1000, 1000);
             auto b = Rectangle(3000, 0, 2000, 1000);
             a.insert(a.end(), b.begin(), b.end());
             return a;
         },
         2.0e6},
        {"a line drawn twice",
         [&] {
             auto r = Rectangle(0, 0, 4000, 2000);
             r.push_back(Polyline({{4000, 0}, {0, 0}}));
             return r;
         },
         8.0e6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<CGDPLine*> lines = c.lines();
        m_scissors.m_PickedLines = lines;
        m_scissors.FindContour();
        const CPointList& outline = m_scissors.m_ContourOutline;
        if (c.area == 0.0) {
            EXPECT_TRUE(outline.IsEmpty());
            EXPECT_TRUE(m_scissors.m_ContourParts.empty());
        } else {
            ASSERT_GE(outline.GetCount(), 4);
            EXPECT_EQ(outline.GetHead(), outline.GetTail());
            if (c.area > 0) {
                EXPECT_NEAR(std::fabs(PolygonSignedArea(outline)), c.area, c.area * 2e-2);
            }
            // The parts run end to end and close.
            const CContourParts& parts = m_scissors.m_ContourParts;
            for (std::size_t k = 0; k < parts.size(); ++k)
                EXPECT_EQ(parts[k].m_Polyline.GetTail(), parts[(k + 1) % parts.size()].m_Polyline.GetHead());
        }
        for (CGDPLine* line : lines) {
            POSITION pos = m_style->FindCtrlPoint(line);
            m_style->RemoveCtrlPointAt(pos);
            delete line;
        }
    }
}

// A line is cut at each point it passes within 0.05 mm, every point located
// on the whole line: whatever the order of the cuts, the same pieces come
// out, the first from the line's start; a cut at an end, at a point already
// cut or too far off splits nothing.
TEST(ContourCutTest, EachCutIsLocatedOnTheWholeLine) {
    using CPieces = std::vector<std::vector<CPoint>>;
    const CPointList open{{0, 0}, {10000, 0}, {10000, 5000}, {0, 5000}};
    const CPointList closed{{0, 0}, {10000, 0}, {10000, 5000}, {0, 0}};
    const struct {
        const char* what;
        const CPointList& line;
        std::vector<CPoint> cuts;
        CPieces pieces;  // in the order of the line
    } cases[] = {
        {"inside segments and at a corner",
         open,
         {{4000, 0}, {10000, 2000}, {10000, 0}},
         {{{0, 0}, {4000, 0}}, {{4000, 0}, {10000, 0}}, {{10000, 0}, {10000, 2000}}, {{10000, 2000}, {10000, 5000}, {0, 5000}}}},
        {"at the ends", open, {{0, 0}, {0, 5000}}, {{{0, 0}, {10000, 0}, {10000, 5000}, {0, 5000}}}},
        {"0.02 mm off the line, twice",
         open,
         {{4000, 2}, {4000, 2}, {4000, 0}},
         {{{0, 0}, {4000, 0}}, {{4000, 0}, {10000, 0}, {10000, 5000}, {0, 5000}}}},
        {"0.1 mm off the line", open, {{4000, 10}}, {{{0, 0}, {10000, 0}, {10000, 5000}, {0, 5000}}}},
        {"a closed line at its closing point and inside",
         closed,
         {{0, 0}, {10000, 3000}},
         {{{0, 0}, {10000, 0}, {10000, 3000}}, {{10000, 3000}, {10000, 5000}, {0, 0}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CPoint> cuts = c.cuts;
        std::sort(cuts.begin(), cuts.end(), [](CPoint a, CPoint b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        do {
            CPointList points;
            for (CPoint p : cuts) points.AddTail(p);
            CPointListArray out;
            contour::CutPolylineAtPoints(c.line, points, out, 100);
            CPieces pieces;
            for (int k = 0; k < out.GetSize(); ++k) pieces.push_back(ListToVector(out[k]));
            ASSERT_FALSE(pieces.empty());
            EXPECT_EQ(pieces.front(), c.pieces.front()) << "the first piece does not start the line";
            std::sort(pieces.begin(), pieces.end(), [&](const auto& a, const auto& b) {
                return std::find(c.pieces.begin(), c.pieces.end(), a) < std::find(c.pieces.begin(), c.pieces.end(), b);
            });
            EXPECT_EQ(pieces, c.pieces);
        } while (std::next_permutation(cuts.begin(), cuts.end(),
                                       [](CPoint a, CPoint b) { return a.x != b.x ? a.x < b.x : a.y < b.y; }));
    }
}

// A bow tie is two triangles meeting at its crossing; a figure eight with
// lobes of different sizes cuts the larger one.
TEST_F(ScissorsTool, FigureEightCutsTheLargerLobe) {
    CGDPLine* eight = Polyline({{0, 0}, {3000, 3000}, {3000, 0}, {0, 3000}, {0, 0}});
    // Lobes: left triangle (0,0)-(1500,1500)-(0,3000) and right (1500,1500)-(3000,3000)-(3000,0): equal.
    EXPECT_NEAR(ContourArea({eight}), 2.25e6, 10.0);
    // Lobes of 5.4 and 2.4 square centimetres' hundreds: the first is cut.
    CGDPLine* uneven = Polyline({{10000, 0}, {16000, 3000}, {16000, 0}, {10000, 2000}, {10000, 0}});
    EXPECT_NEAR(ContourArea({uneven}), 5.4e6, 1.0e4);
}

// Clicks toggle lines, the box adds them, undo steps drop the last; a right
// click with nothing picked goes to the completion tool; on an open network
// it changes nothing.
TEST_F(ScissorsTool, PickingBoxUndoStepsAndRightClicks) {
    const std::vector<CGDPLine*> lines = Rectangle(1000, 1000, 4000, 2000);
    PickLines(lines);
    EXPECT_EQ(m_scissors.m_PickedLines, lines);
    EXPECT_FALSE(m_scissors.m_ContourOutline.IsEmpty());
    EXPECT_EQ(m_scissors.CanUndoStep(), 1);
    EXPECT_EQ(m_scissors.UndoStep(), 1);
    EXPECT_EQ(m_scissors.m_PickedLines.size(), 3u);
    EXPECT_TRUE(m_scissors.m_ContourOutline.IsEmpty());
    // A right click on the open network makes nothing.
    const std::vector<BYTE> before = Bytes();
    RightClick(m_scissors, {3000, 2000});
    EXPECT_TRUE(Pieces().empty());
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    // Clicking a picked line again drops it.
    PickLines({lines[0]});
    EXPECT_EQ(m_scissors.m_PickedLines.size(), 2u);
    // Shift with lines picked starts a box rather than the region variant.
    Press(m_scissors, {100, 5000}, MK_SHIFT);
    EXPECT_EQ(m_scissors.m_bBoxPick, 1);
    EXPECT_EQ(m_scissors.GetHelper(), nullptr);
    m_scissors.OnMouseMove(MK_LBUTTON, Px({6000, 500}));
    Release(m_scissors, {6000, 500});
    EXPECT_EQ(m_scissors.m_PickedLines.size(), 4u);
    EXPECT_FALSE(m_scissors.m_ContourOutline.IsEmpty());
    // Esc forgets the pick; the style is untouched.
    m_scissors.Cancel();
    EXPECT_TRUE(m_scissors.m_PickedLines.empty());
    EXPECT_EQ(Bytes(), before);
    // Nothing picked: the right click hands over to the completion tool,
    // which takes the piece under the cursor as its target; on empty space
    // it lets go again and the floating tool panel opens.
    CGPattern* piece = Piece({{20000, 20000}, {24000, 20000}, {24000, 23000}, {20000, 23000}});
    const std::vector<BYTE> withPiece = Bytes();
    RightClick(m_scissors, {22000, 21000});
    EXPECT_EQ(m_scissors.GetHelper(), &m_completion);
    EXPECT_EQ(m_completion.m_LastPiece, piece);
    m_scissors.Reset();
    m_draft.m_panelPoints.clear();
    RightClick(m_scissors, {40000, 40000});
    EXPECT_EQ(m_scissors.GetHelper(), nullptr);
    EXPECT_EQ(m_draft.m_panelPoints.size(), 1u);
    // A variant not built yet says so: the completion tool taken away, and
    // the traced-contour variant on a press on a drafting point.
    auto saidNotAvailable = [&] {
        const bool said = std::find(m_draft.m_prompts.begin(), m_draft.m_prompts.end(), kNotAvailable) !=
                          m_draft.m_prompts.end();
        m_draft.m_prompts.clear();
        return said;
    };
    m_draft.m_prompts.clear();
    m_draft.m_classTools.erase("CTScissors_A");
    RightClick(m_scissors, {20000, 20000});
    EXPECT_EQ(m_scissors.GetHelper(), nullptr);
    EXPECT_TRUE(saidNotAvailable());
    Click(m_scissors, {1000, 1000});
    EXPECT_EQ(m_scissors.GetHelper(), nullptr);
    EXPECT_TRUE(saidNotAvailable());
    EXPECT_EQ(Bytes(), withPiece);
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// A picked line is lit as it is drawn, in the highlight colour: a dashed
// line of width 2 stays dashed and as wide.
TEST_F(ScissorsTool, APickedLineIsLitWithItsOwnLineTypeAndWidth) {
    CGDPLine* dashed = Polyline({{1000, 1000}, {5000, 1000}});
    dashed->SetLineType(2);
    dashed->SetLineWidth(2);
    CGDPLine* plain = Polyline({{1000, 3000}, {5000, 3000}});
    PickLines({dashed, plain});
    ASSERT_EQ(m_scissors.m_PickedLines.size(), 2u);
    CRecordingDC dc;
    m_scissors.Draw(&dc);
    std::vector<std::pair<int, int>> pens;  // style and width of each lit line's pen
    SDCCall pen;
    for (const SDCCall& c : dc.GetCalls()) {
        if (c.kind == SDCCall::EKind::SelectPen) pen = c;
        if (c.kind == SDCCall::EKind::Polyline && pen.colour == g_MarkColor1) pens.emplace_back(pen.value, pen.width);
    }
    ASSERT_GE(pens.size(), 2u);
    EXPECT_EQ(pens.front().first, 2);
    EXPECT_GT(pens.front().second, pens.back().second);
    EXPECT_EQ(pens.back().first, 0);
    m_scissors.Cancel();
}

// The cut: one undo entry holding the bytes of before, a piece whose border
// runs with positive area through corners, graded lines giving the same piece
// in every size, the grain line by the setting, the remembered fabrics, the
// automatic seam allowance, and a placement covering the contour as shown.
TEST_F(ScissorsTool, CutMakesThePiece) {
    g_AutoSeamAllowance = 1;
    g_AutoSeamAmount = 100000;  // 10 mm
    g_GrainLineDirection = 1;
    g_DefaultPieceCount = 2;
    m_style->SetViewport(CViewTransform(kScale, CPoint(-500, -700)));
    m_scissors.m_PieceFabrics.AddTail(CGPieceFabric("Wool", {}));
    // Lines graded 30 units a size: the piece still is the same in every size.
    std::vector<CGDPLine*> lines{Polyline({{1000, 1000}, {5000, 1000}}, 30), Polyline({{5000, 1000}, {5000, 3000}}, 30),
                                 Polyline({{5000, 3000}, {1000, 3000}}, 30), Polyline({{1000, 3000}, {1000, 1000}}, 30)};
    CGDPLine* inner = Polyline({{2000, 2000}, {4000, 2000}});
    lines.push_back(inner);
    PickLines(lines);
    const std::vector<BYTE> before = Bytes();
    RightClick(m_scissors, {3000, 2500});
    ASSERT_EQ(Pieces().size(), 1u);
    CGPattern* piece = Pieces().front();
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);

    const std::vector<CPoint> corners = BorderPoints(piece, 1);
    ASSERT_EQ(corners.size(), 4u);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(BorderPoints(piece, s), corners) << "size " << s;
    CPointList outline;
    for (CPoint p : corners) outline.AddTail(p);
    EXPECT_GT(PolygonSignedArea(outline), 0.0);
    EXPECT_NEAR(PolygonSignedArea(outline), 8.0e6, 1.0);
    for (CGPCtrlPoint* cp : CtrlPoints(piece)) {
        EXPECT_EQ(cp->m_nType, CPT_CORNER);
        EXPECT_EQ(cp->m_bGrading, 1);
        EXPECT_EQ(cp->m_pPoint->GetOwnerPattern(), piece);
    }
    // The seam record of the first point: 10 mm both sides, corner type 1.
    CGPCtrlPoint* first = CtrlPoints(piece).front();
    ASSERT_NE(first->m_pSeam, nullptr);
    EXPECT_EQ(first->m_pSeam->m_nWidthBefore, 1000);
    EXPECT_EQ(first->m_pSeam->m_nWidthAfter, 1000);
    // Vertical both-ways grain line.
    EXPECT_EQ(piece->m_nGrainDirection, 2);
    auto grain = Primitives<CGGrainLine>(piece);
    ASSERT_EQ(grain.size(), 1u);
    // Fabrics: the remembered one, the default count in every size.
    ASSERT_EQ(piece->GetFabrics().GetCount(), 1);
    EXPECT_EQ(piece->GetFabrics().GetHead().m_strName, "Wool");
    EXPECT_EQ(piece->GetFabrics().GetHead().m_counts.GetSize(), 3);
    EXPECT_EQ(piece->GetFabrics().GetHead().m_counts[2], 2);
    // Placed at the view's origin: the piece covers its contour on screen.
    EXPECT_EQ(piece->GetPlacementOffset(), CPoint(-500, -700));
    EXPECT_EQ(piece->PatternToScreen(1000, 1000), m_style->ModelToScreen(CPoint(1000, 1000)));
    // The inner line went along as an assistant line; the piece is selected
    // and the completion tool carries on with it.
    EXPECT_EQ(Primitives<CGAssistantCurve>(piece).size(), 1u);
    EXPECT_EQ(g_PatternSelection.GetSelected(), std::vector<CGPattern*>{piece});
    EXPECT_EQ(m_scissors.GetHelper(), &m_completion);
    EXPECT_EQ(m_completion.m_LastPiece, piece);
    EXPECT_GT(m_draft.m_nBarRedraws, 0);
    CheckModelInEverySize();
}

// A line inside the cut whose curve lies wholly inside and whose straight
// run crosses the outline goes along as one assistant line with one node at
// the corner between them: the whole curve keeps its nodes, the cut run
// starts on the same point.
TEST_F(ScissorsTool, ACarriedLineKeepsOneNodeWhereAWholeSegmentMeetsACutOne) {
    const std::vector<CGDPLine*> lines = Rectangle(1000, 1000, 4000, 2000);
    TypedLine({{{2000, 2000}, NODE_CORNER}, {{2500, 1800}, NODE_CURVE}, {{3000, 2000}, NODE_CORNER},
               {{6000, 2000}, NODE_CORNER}});
    PickLines(lines);
    Click(m_scissors, {4000, 2000});
    ASSERT_EQ(m_scissors.m_PickedLines.size(), 5u);
    RightClick(m_scissors, {3000, 2500});
    ASSERT_EQ(Pieces().size(), 1u);
    CGPattern* piece = Pieces().front();
    const std::vector<CGAssistantCurve*> curves = Primitives<CGAssistantCurve>(piece);
    ASSERT_EQ(curves.size(), 1u);
    const std::vector<CGDPPoint*> points = NodePoints(curves[0]->GetLine());
    std::vector<CPoint> at;
    for (const CGDPPoint* p : points) at.push_back(p->GetPos(1));
    ASSERT_EQ(at.size(), 4u);
    EXPECT_EQ(at[0], CPoint(2000, 2000));
    EXPECT_EQ(at[2], CPoint(3000, 2000));
    EXPECT_LE(std::abs(at[3].x - 5000), 2);
    for (std::size_t k = 1; k < points.size(); ++k) EXPECT_NE(points[k], points[k - 1]) << k;
    for (const CGDPPoint* p : points) EXPECT_EQ(p->GetOwnerPattern(), piece);
    m_scissors.Cancel();
    CheckModelInEverySize();
}

// A curve run of a carried line that ends 0.2 mm past the outline is as
// long as its stretch inside within 0.5 mm: it goes along node for node,
// its end where the line's own is, rather than refitted to the cut.
TEST_F(ScissorsTool, ACarriedSegmentWithinHalfAMillimetreOfItsStretchGoesWhole) {
    const std::vector<CGDPLine*> lines = Rectangle(1000, 1000, 4000, 2000);
    TypedLine({{{2000, 2000}, NODE_CORNER}, {{3000, 2000}, NODE_CORNER}, {{4000, 2400}, NODE_CURVE},
               {{5020, 2000}, NODE_CORNER}, {{7000, 2000}, NODE_CORNER}});
    PickLines(lines);
    Click(m_scissors, {2500, 2000});
    ASSERT_EQ(m_scissors.m_PickedLines.size(), 5u);
    RightClick(m_scissors, {2500, 2500});
    ASSERT_EQ(Pieces().size(), 1u);
    const std::vector<CGAssistantCurve*> curves = Primitives<CGAssistantCurve>(Pieces().front());
    ASSERT_EQ(curves.size(), 1u);
    CGDCtrlPointList nodes;
    curves[0]->GetLine()->GetNodes(&nodes);
    std::vector<std::pair<CPoint, int>> got;
    for (const CGDCtrlPoint* n : nodes) got.emplace_back(n->m_pPoint->GetPos(1), n->m_nType);
    const std::vector<std::pair<CPoint, int>> want{{{2000, 2000}, NODE_CORNER},
                                                   {{3000, 2000}, NODE_CORNER},
                                                   {{4000, 2400}, NODE_CURVE},
                                                   {{5020, 2000}, NODE_CORNER}};
    EXPECT_EQ(got, want);
    m_scissors.Cancel();
    CheckModelInEverySize();
}

// A closed line picked with the contour, its first point inside, crossing
// the outline: its part inside runs across that first point and goes along
// as one line. Its tip past the outline is shorter than the search's half
// millimetre (a longer one would make the ring a contour line), so every
// segment goes whole and the carried line is the closed ring itself, not
// the stretch from its first point to the outline.
TEST_F(ScissorsTool, AClosedCarriedLineGoesWholeAcrossItsFirstPoint) {
    const std::vector<CGDPLine*> lines = Rectangle(1000, 1000, 4000, 2000);
    const std::vector<CPoint> ringAt{{4000, 2000}, {4000, 1500}, {4900, 1500}, {4990, 1985},
                                     {5010, 2000}, {4990, 2015}, {4900, 2500}, {4000, 2500}};
    CGDPLine* ring = ClosedPolyline({ringAt[0], ringAt[1], ringAt[2], ringAt[3], ringAt[4], ringAt[5], ringAt[6],
                                     ringAt[7]});
    PickLines(lines);
    Click(m_scissors, {4000, 2000});
    ASSERT_EQ(m_scissors.m_PickedLines.size(), 5u);
    ASSERT_FALSE(CTScissors_R::IsContourLine(ring, m_scissors.m_ContourParts));
    EXPECT_NEAR(std::fabs(PolygonSignedArea(m_scissors.m_ContourOutline)), 8.0e6, 1.0e3);
    RightClick(m_scissors, {2500, 2500});
    ASSERT_EQ(Pieces().size(), 1u);
    CGPattern* piece = Pieces().front();
    const std::vector<CGAssistantCurve*> curves = Primitives<CGAssistantCurve>(piece);
    ASSERT_EQ(curves.size(), 1u);
    CGDPLine* carried = curves[0]->GetLine();
    EXPECT_EQ(carried->IsClosed(), 1);
    std::vector<CPoint> at;
    for (const CGDPPoint* p : NodePoints(carried)) {
        at.push_back(p->GetPos(1));
        EXPECT_EQ(p->GetOwnerPattern(), piece);
    }
    EXPECT_EQ(at, ringAt);
    m_scissors.Cancel();
    CheckModelInEverySize();
}

// The grain-line table, auto seam off, and show-one-piece.
TEST_F(ScissorsTool, GrainChoicesSeamOffAndShowOnePiece) {
    const struct {
        int setting;
        int arrows;
        bool vertical;
    } cases[] = {{0, 2, false}, {1, 2, true}, {2, 1, true}, {3, 1, true}, {4, 1, false}, {5, 1, false}};
    g_AutoSeamAllowance = 0;
    int x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        g_GrainLineDirection = c.setting;
        g_ShowOnePiece = 1;
        const std::vector<CGDPLine*> lines = Rectangle(x, 0, 4000, 2000);
        x += 10000;
        PickLines(lines);
        RightClick(m_scissors, {x - 8000, 1000});
        m_scissors.Reset();
        CGPattern* piece = Pieces().back();
        EXPECT_EQ(piece->m_nGrainDirection, c.arrows);
        auto grain = Primitives<CGGrainLine>(piece);
        ASSERT_EQ(grain.size(), 1u);
        CGDPPoint *start = nullptr, *end = nullptr;
        grain.front()->GetEnds(&start, &end);
        ASSERT_TRUE(start && end);
        EXPECT_EQ(start->GetPos(1).x == end->GetPos(1).x, c.vertical);
        for (CGPCtrlPoint* cp : CtrlPoints(piece)) EXPECT_EQ(cp->m_pSeam, nullptr);
        // Only the newest piece stays shown.
        for (CGPattern* other : Pieces()) EXPECT_EQ(other->IsShown(), other == piece ? 1 : 0);
    }
}

// A closed line's nodes become the border's points, reversed when the line
// runs the other way; a curve line keeps its curve points.
TEST_F(ScissorsTool, ClosedLineKeepsItsNodes) {
    CGDPLine* line = ClosedPolyline({{0, 0}, {0, 2000}, {4000, 2000}, {4000, 0}});  // negative area
    PickLines({line});
    RightClick(m_scissors, {2000, 1000});
    ASSERT_EQ(Pieces().size(), 1u);
    const std::vector<CPoint> points = BorderPoints(Pieces().front(), 1);
    ASSERT_EQ(points.size(), 4u);
    CPointList outline;
    for (CPoint p : points) outline.AddTail(p);
    EXPECT_GT(PolygonSignedArea(outline), 0.0);
}

// Fewer than three control points make nothing and leave no undo entry.
TEST_F(ScissorsTool, TooSmallAContourMakesNothing) {
    CContourParts parts(1);
    parts[0].m_Polyline = CPointList{{0, 0}, {1000, 0}, {0, 0}};
    CPieceCut cut;
    EXPECT_EQ(MakePieceFromContour(m_style, parts, cut), nullptr);
    EXPECT_TRUE(Pieces().empty());
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// Shown pieces leave the work area, placements kept.
TEST_F(ScissorsTool, UpdateShownPatternsHidesEveryPiece) {
    CGPattern* a = Piece({{0, 0}, {1000, 0}, {1000, 1000}}, CPoint(10, 20));
    CGPattern* b = Piece({{0, 0}, {1000, 0}, {1000, 1000}}, CPoint(30, 40));
    CTScissors_R::UpdateShownPatterns(m_style);
    for (CGPattern* p : {a, b}) EXPECT_EQ(p->IsShown(), 0);
    EXPECT_EQ(b->GetPlacementOffset(), CPoint(30, 40));
    CTScissors_R::UpdateShownPatterns(m_style);  // none shown: nothing changes
    EXPECT_EQ(a->GetPlacementOffset(), CPoint(10, 20));
}

}  // namespace

namespace {

// Line transfer into a piece: ends 4 mm from the border follow it, 6 mm away
// stay free; a second transfer of one line makes nothing; in reuse mode a
// point exactly on a piece point shares it, one unit off gets its own.
TEST_F(ScissorsTool, TransferTiesEndsSkipsDuplicatesAndReusesPoints) {
    CGPattern* piece = Piece({{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}});
    CGDPLine* near = Polyline({{400, 3000}, {5000, 3000}});
    CGDPLine* far = Polyline({{600, 4000}, {5000, 4000}});
    CGDPLine* onCorner = Polyline({{10000, 0}, {5000, 1000}});
    CGDPLine* offCorner = Polyline({{10001, 6000}, {5000, 5000}});
    auto record = [](CGDPLine* line) {
        CLineRef r;
        r.m_pLine = line;
        r.m_Polyline = cutting::ClosedSizePolyline(line, 1);
        return r;
    };
    m_completion.AddLinesToPiece({record(near), record(far), record(onCorner), record(offCorner)}, piece, 1);
    const std::vector<CGAssistantCurve*> curves = Primitives<CGAssistantCurve>(piece);
    ASSERT_EQ(curves.size(), 4u);
    const struct {
        int first, last;
    } ties[] = {{TIE_FOLLOWS, TIE_FREE}, {TIE_FREE, TIE_FREE}};
    for (int k = 0; k < 2; ++k) {
        CAssistantEnd start, end;
        curves[static_cast<std::size_t>(k)]->GetParams(&start, &end);
        EXPECT_EQ(start.m_nType, ties[k].first) << k;
        EXPECT_EQ(end.m_nType, ties[k].last) << k;
    }
    // The corner point is shared; the point one unit off is a new one.
    const std::vector<CPoint> corners{{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}};
    CGDPPoint* corner = nullptr;
    CGDPPoint* other = nullptr;
    for (POSITION pos = Border(piece)->GetFirstCtrlPointPosition(); pos;) {
        CGPCtrlPoint* cp = Border(piece)->GetNextCtrlPoint(pos);
        if (cp->m_pPoint->GetPos(1) == CPoint(10000, 0)) corner = cp->m_pPoint;
        if (cp->m_pPoint->GetPos(1) == CPoint(10000, 6000)) other = cp->m_pPoint;
    }
    EXPECT_EQ(NodePoints(curves[2]->GetLine()).front(), corner);
    EXPECT_NE(NodePoints(curves[3]->GetLine()).front(), other);
    EXPECT_EQ(NodePoints(curves[3]->GetLine()).front()->GetOwnerPattern(), piece);
    // The drafting lines keep their own points.
    EXPECT_EQ(NodePoints(near).front()->GetOwnerPattern(), nullptr);
    // The same line again is a duplicate.
    m_completion.AddLinesToPiece({record(near)}, piece, 0);
    EXPECT_EQ(Primitives<CGAssistantCurve>(piece).size(), 4u);
    CheckModelInEverySize();
}

// A carried line that ends on a graded point of the border shares that
// point and is tied to the border; the point keeps its own grading.
TEST_F(ScissorsTool, ATiedEndOnAGradedBorderPointKeepsItsGrading) {
    const CGradedEdgePiece graded = AddGradedEdgePiece(m_style, CPoint(0, 0));
    CGDPPoint* top = graded.m_CtrlPoints[2]->m_pPoint;
    std::vector<CPoint> before;
    for (int s = 0; s < 3; ++s) before.push_back(top->GetPos(s));
    CGDPLine* line = Polyline({{15000, 2000}, {15000, 10000}});
    CLineRef record;
    record.m_pLine = line;
    record.m_Polyline = cutting::ClosedSizePolyline(line, 1);
    m_completion.AddLinesToPiece({record}, graded.m_pPiece, 1);
    const std::vector<CGAssistantCurve*> curves = Primitives<CGAssistantCurve>(graded.m_pPiece);
    ASSERT_EQ(curves.size(), 1u);
    ASSERT_EQ(NodePoints(curves[0]->GetLine()).front(), top);
    CAssistantEnd start, end;
    curves[0]->GetParams(&start, &end);
    EXPECT_EQ(start.m_nType, TIE_FOLLOWS);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(top->GetPos(s), before[static_cast<std::size_t>(s)]) << s;
    CheckModelInEverySize();
}

// Lines cut by the outline: a curve keeps curve nodes inside with corner
// ends on the outline; an arc, and a circle, become a three-point arc
// through their ends on the outline and one inner point.
TEST_F(ScissorsTool, TransferOfCutCurvesAndArcs) {
    CGPattern* piece = Piece({{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}});
    auto* curve = new CGDPLine(m_style, 0, 1);
    {
        CGDCtrlPointList nodes;
        const CPoint at[] = {{-2000, 2000}, {2000, 3000}, {5000, 2500}, {8000, 3000}, {12000, 2000}};
        for (std::size_t k = 0; k < std::size(at); ++k) {
            auto* n = new CGDCtrlPoint();
            n->m_pPoint = Point(at[k]);
            n->m_nType = k == 0 || k + 1 == std::size(at) ? NODE_CORNER : NODE_CURVE;
            nodes.AddTail(n);
        }
        curve->SetNodes(nodes);
        m_style->AddCtrlPoint(curve);
    }
    CGDPPoint* const arcPoints[3] = {Point({-2000, 5000}), Point({5000, 1000}), Point({12000, 5000})};
    CGDPLine* arc = CTKSTool::AddNodeLine(nullptr, arcPoints, {NODE_CORNER, NODE_ARC, NODE_CORNER}, {1, 0, 1}, 0, 0);
    // A drafted circle about the right edge, from its point outside: the
    // outline cuts its left half out.
    CGDPPoint* const circlePoints[3] = {Point({12000, 3000}), Point({10000, 5000}), Point({8000, 3000})};
    CGDPLine* circle = CTKSTool::AddNodeLine(nullptr, circlePoints, {NODE_ARC, NODE_ARC, NODE_ARC}, {0, 0, 0}, 1, 0);
    auto record = [](CGDPLine* line) {
        CLineRef r;
        r.m_pLine = line;
        r.m_Polyline = cutting::ClosedSizePolyline(line, 1);
        return r;
    };
    CContourParts parts;
    for (CGDPLine* line : {curve, arc, circle}) {
        CPointListArray inside;
        CPointList outline;
        for (CPoint p : {CPoint(0, 0), CPoint(10000, 0), CPoint(10000, 6000), CPoint(0, 6000), CPoint(0, 0)})
            outline.AddTail(p);
        CLineRef r = record(line);
        ClipPolylineByOutline(100, r.m_Polyline, outline, inside);
        ASSERT_EQ(inside.GetSize(), 1);
        r.m_Polyline = inside[0];
        parts.push_back(r);
    }
    m_completion.AddLinesToPiece(parts, piece, 0);
    const std::vector<CGAssistantCurve*> curves = Primitives<CGAssistantCurve>(piece);
    ASSERT_EQ(curves.size(), 3u);
    auto types = [](CGAssistantCurve* c) {
        std::vector<int> out;
        CGDCtrlPointList list;
        c->GetLine()->GetNodes(&list);
        for (CGDCtrlPoint* n : list) out.push_back(n->m_nType);
        return out;
    };
    auto ends = [](CGAssistantCurve* c) {
        CPointList polyline;
        c->GetLine()->BuildSizePolyline(1, &polyline);
        return std::make_pair(polyline.GetHead(), polyline.GetTail());
    };
    // The curve: corner ends on the left and right edges, curve nodes between.
    const std::vector<int> curveTypes = types(curves[0]);
    ASSERT_GE(curveTypes.size(), 3u);
    EXPECT_EQ(curveTypes.front(), NODE_CORNER);
    EXPECT_EQ(curveTypes.back(), NODE_CORNER);
    for (std::size_t k = 1; k + 1 < curveTypes.size(); ++k) EXPECT_NE(curveTypes[k] & NODE_NON_CORNER, 0) << k;
    EXPECT_LE(std::abs(ends(curves[0]).first.x), 2);
    EXPECT_LE(std::abs(ends(curves[0]).second.x - 10000), 2);
    // The arc: three nodes, an arc through its inner point.
    EXPECT_EQ(types(curves[1]), (std::vector<int>{NODE_CORNER, NODE_ARC, NODE_CORNER}));
    EXPECT_LE(std::abs(ends(curves[1]).first.x), 2);
    EXPECT_LE(std::abs(ends(curves[1]).second.x - 10000), 2);
    // The circle's half: a three-point arc from the edge round to the edge.
    EXPECT_EQ(types(curves[2]), (std::vector<int>{NODE_CORNER, NODE_ARC, NODE_CORNER}));
    EXPECT_LE(std::abs(ends(curves[2]).first.x - 10000), 2);
    EXPECT_LE(std::abs(ends(curves[2]).second.x - 10000), 2);
    CheckModelInEverySize();
}

// The completion tool gathers a line part and a point, Esc drops them and
// nothing is written; a right click writes them in one undo entry and stays
// on the piece.
TEST_F(ScissorsTool, CompletionGathersAndAppliesOnce) {
    CGPattern* piece = Piece({{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}});
    CGDPLine* across = Polyline({{-2000, 3000}, {12000, 3000}});
    m_completion.Activate();
    m_completion.SetTargetPiece(piece);
    const std::vector<BYTE> before = Bytes();
    Click(m_completion, {3000, 3000});
    ASSERT_EQ(m_completion.m_WorkParts.size(), 1u);
    EXPECT_EQ(m_completion.m_WorkParts.front().m_pLine, across);
    m_completion.Cancel();
    EXPECT_TRUE(m_completion.m_WorkParts.empty());
    EXPECT_EQ(m_completion.m_LastPiece, nullptr);
    EXPECT_EQ(Bytes(), before);
    m_completion.SetTargetPiece(piece);
    Click(m_completion, {3000, 3000});
    RightClick(m_completion, {3000, 3000});
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    // The part inside the outline became an assistant line tied at both ends.
    const std::vector<CGAssistantCurve*> curves = Primitives<CGAssistantCurve>(piece);
    ASSERT_EQ(curves.size(), 1u);
    CAssistantEnd start, end;
    curves.front()->GetParams(&start, &end);
    EXPECT_EQ(start.m_nType, TIE_FOLLOWS);
    EXPECT_EQ(end.m_nType, TIE_FOLLOWS);
    EXPECT_EQ(m_completion.m_LastPiece, piece);
    EXPECT_TRUE(m_completion.m_WorkParts.empty());
    CheckModelInEverySize();
}

// The piece-information question at the completion's right click: the
// dialog shows the piece's codes, OK stores every field, the fabric lines
// that count (trimmed, the same copies in every size), new names in the
// materials and the dictionaries, in one undo entry of its own; the next cut
// takes the fabrics. Cancel changes nothing and stops the question.
TEST_F(ScissorsTool, PieceInformationOkStoresCancelStopsAsking) {
    CRecordingReporter messages;
    PickLines(Rectangle(1000, 1000, 4000, 2000));
    RightClick(m_scissors, {3000, 2000});
    ASSERT_EQ(Pieces().size(), 1u);
    CGPattern* piece = Pieces().front();
    ASSERT_EQ(m_scissors.GetHelper(), &m_completion);
    piece->m_nGrainDirection = 5;  // shows two-way
    piece->m_nPositioning = 5;     // shows left, both sides
    piece->m_nFoldFlags = 9;       // leaves the fold checks clear
    g_ScissorsOption = 1;
    const std::vector<BYTE> before = Bytes();
    const std::size_t entries = m_bytes.m_entries.size();
    m_runner.ExpectDialog<CPatternInfoDlg>(IDD_PIECE_INFO, [&](CPatternInfoDlg& dlg) {
        EXPECT_EQ(dlg.m_pPiece, piece);
        EXPECT_EQ(dlg.m_Fields.m_nGrain, 1);
        EXPECT_EQ(dlg.m_Fields.m_nPositioning, 1);
        EXPECT_EQ(dlg.m_Fields.m_bPair, 1);
        EXPECT_EQ(dlg.m_Fields.m_bFoldUpDown + dlg.m_Fields.m_bFoldLeftRight, 0);
        EXPECT_EQ(dlg.FabricLines(), (std::vector<CFabricLine>{{"", "1"}}));  // a new piece's one unnamed fabric
        dlg.m_Fields.m_strName = "Front";
        dlg.m_Fields.m_strDescription = "Left side";
        dlg.m_Fields.m_strCode = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";  // 20 characters kept
        dlg.m_Fields.m_strCutLoss = "1.5";
        dlg.m_Fields.m_strTilt = "3.5";
        dlg.m_Fields.m_nGrain = 3;  // any
        dlg.m_Fields.m_nPositioning = 2;
        dlg.m_Fields.m_bFoldUpDown = 1;
        dlg.m_Fields.m_bAllowFlip = 1;
        TypeFabricLines(dlg, {{"Wool", "2"}, {" Lining ", "1"}, {"Spare", "0"}, {"Wool ", ""}, {"", ""}});
        dlg.OnOK();
        EXPECT_TRUE(dlg.IsEnded());
        // The lines that do not count lose their names in the grid.
        EXPECT_EQ(dlg.FabricLines(),
                  (std::vector<CFabricLine>{{"Wool", "2"}, {" Lining ", "1"}, {"", "0"}, {"", ""}, {"", ""}}));
    });
    RightClick(m_scissors, {3000, 2000});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(piece->m_strName, "Front");
    EXPECT_EQ(piece->m_strDescription, "Left side");
    EXPECT_EQ(piece->m_strCode, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(piece->m_nCutLoss, 150);
    EXPECT_DOUBLE_EQ(piece->m_dMaxTilt, 3.5);
    EXPECT_EQ(piece->m_nGrainDirection, 0);
    EXPECT_EQ(piece->m_nPositioning, 6);
    EXPECT_EQ(piece->m_nFoldFlags, 2);
    EXPECT_EQ(piece->m_bAllowFlip, 1);
    ASSERT_EQ(piece->GetFabrics().GetCount(), 2);
    const std::vector<std::pair<std::string, int>> expected{{"Wool", 2}, {"Lining", 1}};
    int k = 0;
    for (const CGPieceFabric& fabric : piece->GetFabrics()) {
        EXPECT_EQ(fabric.m_strName, expected[std::size_t(k)].first);
        ASSERT_EQ(fabric.m_counts.GetSize(), 3);
        for (int size = 0; size < 3; ++size) EXPECT_EQ(fabric.m_counts[size], expected[std::size_t(k)].second);
        ++k;
    }
    EXPECT_EQ(m_style->GetMaterialColor("Lining"), RGB(255, 255, 255));
    CMaterialList remembered;
    ReadMaterialColors(&remembered);
    EXPECT_EQ(remembered.GetCount(), 2);
    EXPECT_EQ(EntriesOfCurrent(".d04"), (std::vector<std::string>{"Wool", "Lining"}));
    EXPECT_EQ(EntriesOfCurrent(".d03"), std::vector<std::string>{"Front"});
    EXPECT_EQ(EntriesOfCurrent(".d05"), std::vector<std::string>{"Left side"});
    // One entry of the dialog's own: undoing it gives the piece as cut.
    ASSERT_EQ(m_bytes.m_entries.size(), entries + 1);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    EXPECT_EQ(g_ScissorsOption, 1);
    ASSERT_EQ(m_scissors.m_PieceFabrics.GetCount(), 2);
    EXPECT_EQ(m_scissors.m_PieceFabrics.GetHead().m_strName, "Wool");
    EXPECT_EQ(messages.Count(), 0u);

    // Cancel: the piece stays, no entry, the question stops.
    const std::vector<BYTE> named = Bytes();
    m_runner.ExpectDialog<CPatternInfoDlg>(IDD_PIECE_INFO, [](CPatternInfoDlg& dlg) {
        EXPECT_EQ(dlg.m_Fields.m_strName, "Front");
        EXPECT_EQ(dlg.FabricLines(), (std::vector<CFabricLine>{{"Wool", "2"}, {"Lining", "1"}}));
        dlg.m_Fields.m_strName = "Back";
        dlg.OnCancel();
    });
    m_completion.SetTargetPiece(piece);
    RightClick(m_completion, {3000, 2000});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(Bytes(), named);
    EXPECT_EQ(m_bytes.m_entries.size(), entries + 1);
    EXPECT_EQ(g_ScissorsOption, 0);
    m_completion.SetTargetPiece(piece);
    RightClick(m_completion, {3000, 2000});  // not asked again
    EXPECT_EQ(m_runner.Opened().size(), 2u);
    CheckModelInEverySize();
}

// OK refused: a fabric named twice (trimmed; letter case counts) keeps the
// dialog open on the later line with the other fields already stored and an
// undo entry pushed each time; a piece that left the style is not touched;
// a knife loss no file can hold is refused.
TEST_F(ScissorsTool, PieceInformationRefusals) {
    CRecordingReporter messages;
    CGPattern* piece = Piece({{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}});
    CScriptDialogSite site;
    CPatternInfoDlg dlg(piece);
    dlg.m_PushUndo = [this] { m_bytes.SaveUndo(); };
    dlg.AttachSite(&site);
    dlg.OnInitDialog();
    const std::size_t entries = m_bytes.m_entries.size();
    dlg.m_Fields.m_strName = "Yoke";
    TypeFabricLines(dlg, {{"Wool", "1"}, {"wool", "1"}, {" Wool", "2"}, {"", ""}});
    dlg.OnOK();
    EXPECT_FALSE(dlg.IsEnded());
    EXPECT_EQ(dlg.GetFabricGrid()->GetCurrentLine(), 2);
    EXPECT_EQ(piece->m_strName, "Yoke");
    EXPECT_EQ(messages.Count(), 1u);
    dlg.OnOK();
    EXPECT_EQ(m_bytes.m_entries.size(), entries + 2);
    TypeFabricLines(dlg, {{"Wool", "1"}, {"wool", "1"}, {" Wool", "0"}, {"", ""}});
    dlg.m_Fields.m_strCutLoss = "99999999";
    dlg.OnOK();
    EXPECT_FALSE(dlg.IsEnded());
    EXPECT_EQ(m_bytes.m_entries.size(), entries + 2);
    dlg.m_Fields.m_strCutLoss = "2";
    dlg.OnOK();
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(piece->GetFabrics().GetCount(), 2);
    EXPECT_EQ(piece->m_nCutLoss, 200);
    dlg.AttachSite(nullptr);

    // A piece no longer in the style: OK does nothing.
    CGPattern* gone = Piece({{0, 0}, {1000, 0}, {1000, 1000}});
    CPatternInfoDlg late(gone);
    late.AttachSite(&site);
    late.OnInitDialog();
    m_style->RemovePatternAt(m_style->FindPattern(gone));
    late.OnOK();
    EXPECT_FALSE(late.IsEnded());
    EXPECT_EQ(m_bytes.m_entries.size(), entries + 3);
    late.AttachSite(nullptr);
    m_style->AddPattern(gone);
}

// The dictionary buttons: the editor is reached through the interface the
// windows register; the typed name survives it and the list is read again
// from the category it left current; a cancelled editor changes nothing;
// without an editor the button says so.
TEST_F(ScissorsTool, PieceInformationDictionaryButtons) {
    struct CFakeEditing : CDictionaryEditing {
        std::vector<std::string> asked;
        bool confirm = true;
        bool EditDictionary(const std::string& extension) override {
            asked.push_back(extension);
            if (!confirm) return false;
            const int n = DictExtensionIndex(extension);
            g_DictionaryNames[n] = "coats";
            WriteDictCategory(extension, "coats", {"Sleeve", "Back"});
            return true;
        }
    } editing;
    const std::vector<std::string> names(std::begin(g_DictionaryNames), std::end(g_DictionaryNames));
    CRecordingReporter messages;
    CGPattern* piece = Piece({{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}});
    CScriptDialogSite site;
    CPatternInfoDlg dlg(piece);
    dlg.AttachSite(&site);
    dlg.OnInitDialog();
    SetDictionaryEditing(nullptr);
    dlg.OnCommand(IDC_PIECE_NAME_DICT);
    EXPECT_EQ(messages.Count(), 1u);
    SetDictionaryEditing(&editing);
    site.SetText(IDC_PIECE_NAME, "Yoke");
    editing.confirm = false;
    const std::vector<std::string> before = dlg.m_NameEntries;
    dlg.OnCommand(IDC_PIECE_NAME_DICT);
    EXPECT_EQ(dlg.m_NameEntries, before);
    editing.confirm = true;
    dlg.OnCommand(IDC_PIECE_NAME_DICT);
    EXPECT_EQ(dlg.m_NameEntries, (std::vector<std::string>{"Back", "Sleeve"}));
    EXPECT_EQ(site.GetText(IDC_PIECE_NAME), "Yoke");
    dlg.OnCommand(IDC_PIECE_DESCRIPTION_DICT);
    EXPECT_EQ(dlg.m_DescriptionEntries, (std::vector<std::string>{"Back", "Sleeve"}));
    EXPECT_EQ(editing.asked, (std::vector<std::string>{".d03", ".d03", ".d05"}));
    SetDictionaryEditing(nullptr);
    dlg.OnCancel();
    dlg.AttachSite(nullptr);
    EXPECT_EQ(messages.Count(), 1u);
    std::copy(names.begin(), names.end(), std::begin(g_DictionaryNames));
}

// Three clicks: a point of a drafting line, a place on the line, a second
// point: the stretch between the points along the line goes in. A second
// click on the first point changes nothing. Texts of the drafting area become
// piece texts, the same in every size.
TEST_F(ScissorsTool, CompletionLineStretchesAndDesignTexts) {
    CGPattern* piece = Piece({{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}});
    CGDPLine* hook = Polyline({{1000, 1000}, {5000, 1000}, {5000, 5000}, {9000, 5000}});
    auto* text = new CGDPText(m_style, 0, 1);
    LOGFONT font;
    font.lfHeight = 300;
    text->SetTextAttributes(CPoint(2000, 4000), "Front", font);
    m_style->AddCtrlPoint(text);
    m_completion.Activate();
    m_completion.SetTargetPiece(piece);
    const std::vector<BYTE> before = Bytes();
    Click(m_completion, {1000, 1000});
    EXPECT_EQ(m_completion.m_nStep, 1);
    Click(m_completion, {1000, 1000});
    EXPECT_EQ(m_completion.m_nStep, 1);
    Click(m_completion, {5000, 3000});
    ASSERT_EQ(m_completion.m_nStep, 2);
    Click(m_completion, {5000, 5000});
    EXPECT_EQ(m_completion.m_nStep, 0);
    ASSERT_EQ(m_completion.m_WorkParts.size(), 1u);
    EXPECT_EQ(m_completion.m_WorkParts.front().m_pLine, hook);
    const CPointList& stretch = m_completion.m_WorkParts.front().m_Polyline;
    EXPECT_EQ(stretch.GetHead(), CPoint(1000, 1000));
    EXPECT_EQ(stretch.GetTail(), CPoint(5000, 5000));
    EXPECT_NEAR(ExactPolylineLength(stretch), 8000.0, 1.0);
    Click(m_completion, {2100, 4050});  // on the text
    EXPECT_EQ(m_completion.m_DesignItems, std::vector<CGDPPrimitive*>{text});
    RightClick(m_completion, {3000, 3000});
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    const std::vector<CGAssistantCurve*> curves = Primitives<CGAssistantCurve>(piece);
    ASSERT_EQ(curves.size(), 1u);
    CPointList made;
    curves.front()->GetLine()->BuildSizePolyline(1, &made);
    EXPECT_NEAR(ExactPolylineLength(made), 8000.0, 1.0);
    const std::vector<CGPatternText*> texts = Primitives<CGPatternText>(piece);
    ASSERT_EQ(texts.size(), 1u);
    CGDPPoint* anchor = nullptr;
    std::vector<std::string> strings;
    LOGFONT copied;
    texts.front()->GetTextAttributes(&anchor, &strings, &copied);
    EXPECT_EQ(strings, std::vector<std::string>(3, "Front"));
    ASSERT_NE(anchor, nullptr);
    for (int size = 0; size < 3; ++size) EXPECT_EQ(anchor->GetPos(size), CPoint(2000, 4000));
    EXPECT_EQ(anchor->GetOwnerPattern(), piece);
    CheckModelInEverySize();
}

// The completion's band shows its rectangle only once the press has moved
// 10 pixels; it lights the other pieces' marks it catches, never the
// target's own, and takes none of them.
TEST_F(ScissorsTool, CompletionBandLightsOtherPiecesMarks) {
    g_ShowPieces = 1;
    CGPattern* target = Piece({{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}});
    CGPattern* source = Piece({{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}}, CPoint(-20000, 0));
    CGPointMark* theirs = AddPieceMark(source, {2000, 2000});
    AddPieceMark(target, {1000, 1000});
    m_completion.Activate();
    m_completion.SetTargetPiece(target);
    auto calls = [](const CRecordingDC& dc) {
        std::vector<std::string> out;
        for (const SDCCall& call : dc.GetCalls()) out.push_back(call.ToString());
        return out;
    };
    auto contains = [](const std::vector<std::string>& all, const std::vector<std::string>& part) {
        return !part.empty() && std::search(all.begin(), all.end(), part.begin(), part.end()) != all.end();
    };
    const CPoint press = source->PatternToScreen(5000, -1000);
    m_completion.OnMouseMove(0, press);
    m_completion.OnLButtonDown(MK_LBUTTON, press);
    ASSERT_EQ(m_completion.m_bBoxPick, 1);
    const float width = 1.0f + g_LineThickness;
    for (const CPoint to : {press + CPoint(6, 6), target->PatternToScreen(500, 3000)}) {
        m_completion.OnMouseMove(MK_LBUTTON, to);
        CRecordingDC drawn, band, lit;
        m_completion.Draw(&drawn);
        m_completion.DrawPointList(nullptr, &band, cutting::BoxOutline(m_style->GetViewport(), press, to), 0, width,
                                   g_MarkColor1);
        CMarkProbe<CTScissors_A>().HighlightPrimitive(&lit, theirs, 1, true);
        const bool far = to != press + CPoint(6, 6);
        EXPECT_EQ(contains(calls(drawn), calls(band)), far) << to.x;
        EXPECT_EQ(m_completion.m_BoxPrimitives, far ? std::vector<CGPPrimitive*>{theirs} : std::vector<CGPPrimitive*>{});
        EXPECT_EQ(contains(calls(drawn), calls(lit)), far);
    }
    m_completion.OnLButtonUp(0, target->PatternToScreen(500, 3000));
    EXPECT_EQ(m_completion.m_bBoxPick, 0);
    EXPECT_TRUE(m_completion.m_PieceItems.empty());
}

// Over the point of another piece's point mark the completion lights the
// mark itself, as a click there takes the mark.
TEST_F(ScissorsTool, CompletionLightsTheMarkAtItsPoint) {
    CGPattern* target = Piece({{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}});
    CGPattern* source = Piece({{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}}, CPoint(-20000, 0));
    CGPointMark* mark = AddPieceMark(source, {2000, 2000});
    m_completion.Activate();
    m_completion.SetTargetPiece(target);
    m_completion.OnMouseMove(0, source->PatternToScreen(2000, 2000));
    const CPickInfo& pick = m_completion.m_PickState.m_Pick;
    EXPECT_EQ(pick.m_nKind, PICK_PIECE_ELEMENT);
    EXPECT_EQ(pick.m_pHost, mark);
    CRecordingDC drawn, lit;
    m_completion.Draw(&drawn);
    CMarkProbe<CTScissors_A>().HighlightPrimitive(&lit, mark, pick.m_nSize, true);
    EXPECT_TRUE(DrawsWithin(drawn, lit));
    m_completion.OnLButtonDown(MK_LBUTTON, source->PatternToScreen(2000, 2000));
    EXPECT_EQ(m_completion.m_PieceItems, std::vector<CGPPrimitive*>{mark});
    EXPECT_EQ(m_completion.m_nStep, 0);
}

// Point marks and texts of another piece: a click toggles them, the right
// click carries them over through both placements; a mark where the target
// has one is skipped, a text always goes; the text turns by the difference
// of the pieces' rotations.
TEST_F(ScissorsTool, CompletionCopiesMarksAndTextsOfOtherPieces) {
    const double degree = 3.14159265359 / 180.0;
    CGPattern* target = Piece({{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}});
    CGPattern* source = Piece({{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}}, CPoint(-20000, 0), 30 * degree);
    auto pointOf = [](CGPattern* piece, CPoint at) {
        auto* p = new CGDPPoint(piece, RGB(1, 2, 3), 1);
        piece->AddCtrlPoint(p);
        p->SetPos(-1, at.x, at.y);
        return p;
    };
    CGPointMark* mark = AddPieceMark(source, {1000, 1000}, RGB(1, 2, 3));
    LOGFONT font;
    font.lfHeight = 300;
    font.lfEscapement = 900;
    auto* text = CGPatternText::CGPatternTextFromParams(source, pointOf(source, {2000, 3000}), font, "Back");
    source->AddPrimitive(text);
    source->AddToSize(-1, text);
    m_completion.Activate();
    m_completion.SetTargetPiece(target);
    // A click on the other piece's mark takes it; a second lets it go; a third takes it again.
    const CPoint markPx = source->PatternToScreen(1000, 1000);
    for (int k = 0; k < 3; ++k) {
        m_completion.OnMouseMove(0, markPx);
        m_completion.OnLButtonDown(MK_LBUTTON, markPx);
        m_completion.OnLButtonUp(0, markPx);
    }
    EXPECT_EQ(m_completion.m_PieceItems, std::vector<CGPPrimitive*>{mark});
    m_completion.m_PieceItems.push_back(text);
    RightClick(m_completion, {3000, 3000});
    EXPECT_TRUE(m_completion.m_PieceItems.empty());
    const std::vector<CGPointMark*> marks = Primitives<CGPointMark>(target);
    ASSERT_EQ(marks.size(), 1u);
    // The copy sits where the mark shows in the work area, in its colour.
    EXPECT_LE(PointDistance(target->PatternToScreen(marks.front()->GetPoint()->GetPos(1).x,
                                                    marks.front()->GetPoint()->GetPos(1).y),
                            markPx),
              1.0);
    EXPECT_EQ(marks.front()->GetPoint()->GetColor(), RGB(1, 2, 3));
    const std::vector<CGPatternText*> texts = Primitives<CGPatternText>(target);
    ASSERT_EQ(texts.size(), 1u);
    CGDPPoint* anchor = nullptr;
    std::vector<std::string> strings;
    LOGFONT copied;
    texts.front()->GetTextAttributes(&anchor, &strings, &copied);
    EXPECT_EQ(copied.lfEscapement, 600);
    EXPECT_EQ(strings.front(), "Back");
    // Again: the mark is there already, the text goes in a second time.
    m_completion.SetTargetPiece(target);
    m_completion.m_PieceItems = {mark, text};
    m_completion.Finish();
    EXPECT_EQ(Primitives<CGPointMark>(target).size(), 1u);
    EXPECT_EQ(Primitives<CGPatternText>(target).size(), 2u);
    EXPECT_EQ(Primitives<CGPointMark>(source).size(), 1u);
    CheckModelInEverySize();
}

// A curve of another piece cut by the target's outline is refitted through
// its nodes inside; each node made where one of them stood keeps that node's
// grading flag and section mode, and its point the old point's attribute value.
TEST_F(ScissorsTool, CompletionKeepsTheValuesOfTheNodesACutCurveRunsThrough) {
    CGPattern* target = Piece({{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}});
    CGPattern* source = Piece({{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}}, CPoint(-20000, 0), 0.0);
    auto inSource = [&](CPoint p) {
        const CPoint work = PatternToWorkPoint(target, p.x, p.y);
        return WorkToPatternPoint(source, work.x, work.y);
    };
    CGAssistantCurve* line = AddPieceLine(source, {{inSource({-2000, 3000}), {}, NODE_CORNER, 1},
                                                   {inSource({2000, 3600}), {}, NODE_CURVE, 1},
                                                   {inSource({5000, 3000}), {}, NODE_CURVE, 0},
                                                   {inSource({8000, 3600}), {}, NODE_CORNER, 1}});
    CGDCtrlPointList own;
    line->GetLine()->GetNodes(&own);
    CGDCtrlPoint* kept = own.GetAt(own.FindIndex(1));
    kept->m_nSectionMode = 3;
    kept->m_pPoint->SetAttrValue(2.5);
    m_completion.Activate();
    m_completion.SetTargetPiece(target);
    ClickPieceLineNear(line, inSource({6500, 3300}));
    ASSERT_EQ(m_completion.m_PieceLineParts.size(), 1u);
    CGAssistantCurve* copy = ApplyGivesOneLine(target, Bytes());
    ASSERT_NE(copy, nullptr);
    CGDCtrlPointList nodes;
    copy->GetLine()->GetNodes(&nodes);
    const CGDCtrlPoint* atKept = nullptr;
    const CGDCtrlPoint* atOther = nullptr;
    for (const CGDCtrlPoint* n : nodes) {
        if (PointDistance(n->m_pPoint->GetPos(1), CPoint(2000, 3600)) <= 2.0) atKept = n;
        if (PointDistance(n->m_pPoint->GetPos(1), CPoint(5000, 3000)) <= 2.0) atOther = n;
    }
    ASSERT_NE(atKept, nullptr);
    ASSERT_NE(atOther, nullptr);
    EXPECT_EQ(atKept->m_nType, NODE_CURVE);
    EXPECT_EQ(atKept->m_nGrading, 1);
    EXPECT_EQ(atKept->m_nSectionMode, 3);
    EXPECT_EQ(atKept->m_pPoint->GetAttrValue(), 2.5);
    EXPECT_EQ(atOther->m_nGrading, 0);
    EXPECT_EQ(nodes.GetHead()->m_nGrading, 1);
    EXPECT_EQ(nodes.GetTail()->m_nGrading, 1);
    CheckModelInEverySize();
}

// The circle of the cut-arc cases: centre (5000, 1200), radius 15 mm, so that
// a target's top edge (y = 0) cuts it at 233.13 and 306.87 degrees.
const CPoint kCircleCentre(5000, 1200);
constexpr double kCircleRadius = 1500.0;
CPoint OnCutCircle(double degrees) {
    const double a = degrees * 3.14159265359 / 180.0;
    return CPoint(kCircleCentre.x + static_cast<int>(std::lround(kCircleRadius * std::cos(a))),
                  kCircleCentre.y + static_cast<int>(std::lround(kCircleRadius * std::sin(a))));
}

// A circle of another piece cut by the target's top edge comes over as an
// arc through three key points: of two nodes the part runs over, the one
// beside the longer end span stays; of three (the part runs across the
// circle's first node), the middle one.
TEST_F(ScissorsTool, CompletionCutArcKeepsThePartsOwnKeyPoints) {
    const struct {
        const char* what;
        double nodes[3];  // degrees; the target's top edge cuts the circle at 233 and 307
        double kept;      // the node that stays between the ends
    } cases[] = {
        {"the span at the first node longer", {270, 60, 150}, 60},
        {"the span at the second node longer", {270, 30, 120}, 120},
        {"three nodes inside, the part across the first", {0, 90, 180}, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGPattern* target = Piece({{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}});
        CGPattern* source = Piece({{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}}, CPoint(-20000, 0));
        auto inSource = [&](CPoint p) {
            const CPoint work = PatternToWorkPoint(target, p.x, p.y);
            return WorkToPatternPoint(source, work.x, work.y);
        };
        std::vector<CTestNode> spec;
        for (double a : c.nodes) spec.push_back({inSource(OnCutCircle(a)), {}, NODE_ARC, 0});
        CGAssistantCurve* circle = ClosedPieceLine(source, spec);
        m_completion.Activate();
        m_completion.SetTargetPiece(target);
        ClickPieceLineNear(circle, inSource(OnCutCircle(45)));
        ASSERT_EQ(m_completion.m_PieceLineParts.size(), 1u);
        const CPoint kept = OnCutCircle(c.kept);
        CGAssistantCurve* copy = ApplyGivesOneLine(target, Bytes());
        ASSERT_NE(copy, nullptr);
        CGDCtrlPointList nodes;
        copy->GetLine()->GetNodes(&nodes);
        ASSERT_EQ(nodes.GetCount(), 3);
        const CGDCtrlPoint* middle = nodes.GetAt(nodes.FindIndex(1));
        EXPECT_EQ(middle->m_nType, NODE_ARC);
        EXPECT_LE(PointDistance(middle->m_pPoint->GetPos(1), kept), 2.0);
        EXPECT_EQ(copy->GetLine()->IsClosed(), 0);
        m_completion.Deactivate();
        m_bytes.m_entries.clear();
        m_style->DeletePattern(target);
        m_style->DeletePattern(source);
    }
}

// A circle whose first node lies inside the target, cut by the target's top
// edge: the part inside runs across that node and is gathered whole, as one
// part from one crossing to the other, both from the drafting area and from
// another piece, and each becomes one assistant line along all of it.
TEST_F(ScissorsTool, CompletionCarriesTheInsidePartOfACircleAcrossItsStart) {
    const double inside = 2.0 * 3.14159265359 * kCircleRadius * (360.0 - 2.0 * (270.0 - 233.13)) / 360.0;
    const CPoint crossings[2] = {{kCircleCentre.x - 900, 0}, {kCircleCentre.x + 900, 0}};
    auto expectWholePart = [&](const CPointList& part) {
        EXPECT_NEAR(ExactPolylineLength(part), inside, 0.005 * inside);
        const CPoint ends[2] = {std::min(part.GetHead(), part.GetTail(), [](CPoint a, CPoint b) { return a.x < b.x; }),
                                std::max(part.GetHead(), part.GetTail(), [](CPoint a, CPoint b) { return a.x < b.x; })};
        for (int e = 0; e < 2; ++e) EXPECT_LE(PointDistance(ends[e], crossings[e]), 3.0) << e;
        bool acrossStart = false;
        for (CPoint p : part) acrossStart = acrossStart || p == OnCutCircle(0);
        EXPECT_TRUE(acrossStart);
    };
    {
        SCOPED_TRACE("a drafting circle");
        CGPattern* target = Piece({{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}});
        CGDPLine* circle = TypedLine({{OnCutCircle(0), NODE_ARC}, {OnCutCircle(90), NODE_ARC}, {OnCutCircle(180), NODE_ARC}});
        circle->SetClosed(1);
        circle->Invalidate();
        m_completion.Activate();
        m_completion.SetTargetPiece(target);
        Click(m_completion, OnCutCircle(135));
        ASSERT_EQ(m_completion.m_WorkParts.size(), 1u);
        EXPECT_EQ(m_completion.m_WorkParts.front().m_pLine, circle);
        expectWholePart(m_completion.m_WorkParts.front().m_Polyline);
        CGAssistantCurve* copy = ApplyGivesOneLine(target, Bytes());
        ASSERT_NE(copy, nullptr);
        CPointList laid;
        copy->GetLine()->BuildSizePolyline(1, &laid);
        EXPECT_NEAR(ExactPolylineLength(laid), inside, 0.01 * inside);
        EXPECT_EQ(copy->GetLine()->IsClosed(), 0);
        CheckModelInEverySize();
        m_completion.Deactivate();
        m_bytes.m_entries.clear();
        m_style->DeletePattern(target);
        // The other piece's circle shows where this one lies.
        m_style->DeleteCtrlPoint(circle);
    }
    {
        SCOPED_TRACE("an assistant circle of another piece");
        CGPattern* target = Piece({{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}});
        CGPattern* source = Piece({{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}}, CPoint(-20000, 0));
        auto inSource = [&](CPoint p) {
            const CPoint work = PatternToWorkPoint(target, p.x, p.y);
            return WorkToPatternPoint(source, work.x, work.y);
        };
        CGAssistantCurve* circle = ClosedPieceLine(source, {{inSource(OnCutCircle(0)), {}, NODE_ARC, 0},
                                                            {inSource(OnCutCircle(90)), {}, NODE_ARC, 0},
                                                            {inSource(OnCutCircle(180)), {}, NODE_ARC, 0}});
        m_completion.Activate();
        m_completion.SetTargetPiece(target);
        ClickPieceLineNear(circle, inSource(OnCutCircle(135)));
        ASSERT_EQ(m_completion.m_PieceLineParts.size(), 1u);
        CPointList part;
        for (CPoint p : m_completion.m_PieceLineParts.front().m_Polyline) {
            const CPoint work = PatternToWorkPoint(source, p.x, p.y);
            part.AddTail(WorkToPatternPoint(target, work.x, work.y));
        }
        expectWholePart(part);
        CGAssistantCurve* copy = ApplyGivesOneLine(target, Bytes());
        ASSERT_NE(copy, nullptr);
        CPointList laid;
        copy->GetLine()->BuildSizePolyline(1, &laid);
        EXPECT_NEAR(ExactPolylineLength(laid), inside, 0.01 * inside);
        CheckModelInEverySize();
        m_completion.Deactivate();
    }
}

// A part of another piece's assistant line, that piece turned by 90 degrees:
// the copy shows where the part showed in the work area in every size, the
// end on the target's border follows it, a second click lets the part go,
// and the application is one undo entry.
TEST_F(ScissorsTool, CompletionCopiesPartsOfOtherPiecesLines) {
    const double degree = 3.14159265359 / 180.0;
    CGPattern* target = Piece({{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}});
    CGPattern* source = Piece({{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}}, CPoint(-20000, 0), 90 * degree);
    // Where a target position lies in the source's own coordinates.
    auto inSource = [&](CPoint p) {
        const CPoint work = PatternToWorkPoint(target, p.x, p.y);
        return WorkToPatternPoint(source, work.x, work.y);
    };
    // From outside the target across its left edge to 10 mm off its top edge.
    const CSize grade{0, 100};
    CGAssistantCurve* line = AddPieceLine(
        source, {{inSource({-2000, 3000}), grade}, {inSource({2000, 3000}), grade}, {inSource({5000, 1000}), grade}});
    m_completion.Activate();
    m_completion.SetTargetPiece(target);
    const CPoint onLine = source->PatternToScreen(inSource({1000, 3000}).x, inSource({1000, 3000}).y);
    for (int k = 0; k < 3; ++k) {
        m_completion.OnMouseMove(0, onLine);
        m_completion.OnLButtonDown(MK_LBUTTON, onLine);
        m_completion.OnLButtonUp(0, onLine);
        EXPECT_EQ(m_completion.m_PieceLineParts.size(), k == 1 ? 0u : 1u) << k;
    }
    ASSERT_EQ(m_completion.m_PieceLineParts.size(), 1u);
    EXPECT_EQ(m_completion.m_PieceLineParts.front().m_pCurve, line);
    const std::vector<BYTE> before = Bytes();
    const std::size_t sourcePrimitives = Primitives<CGPPrimitive>(source).size();
    CGAssistantCurve* copy = ApplyGivesOneLine(target, before);
    ASSERT_NE(copy, nullptr);
    const std::vector<CGDPPoint*> points = NodePoints(copy->GetLine());
    const std::vector<CGDPPoint*> own = NodePoints(line->GetLine());
    ASSERT_EQ(points.size(), 3u);
    for (CGDPPoint* p : points) EXPECT_EQ(p->GetOwnerPattern(), target);
    auto work = [](CGPattern* piece, const CGDPPoint* p, int s) {
        return PatternToWorkPoint(piece, p->GetPos(s).x, p->GetPos(s).y);
    };
    for (int s = 0; s < 3; ++s) {
        // The cut end (on the left edge in the base size) moves with the
        // source line in each size: the turned piece's grading runs along x here.
        const CSize moved = points[1]->GetPos(s) - points[1]->GetPos(1);
        EXPECT_LE(PointDistance(points[0]->GetPos(s), CPoint(0, 3000) + moved), 2.0) << s;
        EXPECT_EQ(std::abs(moved.cx), s == 1 ? 0 : 100) << s;
        EXPECT_LE(PointDistance(work(target, points[1], s), work(source, own[1], s)), 2.0) << s;
        EXPECT_LE(PointDistance(work(target, points[2], s), work(source, own[2], s)), 2.0) << s;
    }
    CAssistantEnd start, end;
    copy->GetParams(&start, &end);
    EXPECT_EQ(start.m_nType, TIE_FOLLOWS);
    EXPECT_EQ(end.m_nType, TIE_FREE);
    // The source piece keeps its line and points.
    EXPECT_EQ(Primitives<CGPPrimitive>(source).size(), sourcePrimitives);
    EXPECT_EQ(NodePoints(line->GetLine()), own);
    EXPECT_TRUE(m_completion.m_PieceLineParts.empty());
    CheckModelInEverySize();
}

// Three clicks on another piece, turned by 90 degrees: a point of its
// assistant line, a place on that line (hovered, the stretch so far shows), a
// second point; the stretch between the points goes over where it shows in
// the work area, in every size. A
// click on that piece's border picks no line; the point of its point mark
// stands for the mark; the target's own points start nothing.
TEST_F(ScissorsTool, CompletionStretchOfAnotherPiecesLine) {
    const double degree = 3.14159265359 / 180.0;
    CGPattern* target = Piece({{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}});
    CGPattern* source = Piece({{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}}, CPoint(-20000, 0), 90 * degree);
    const CSize grade{100, 0};
    CGAssistantCurve* hook =
        AddPieceLine(source, {{{500, 500}, grade}, {{3000, 500}, grade}, {{3000, 3000}, grade}, {{500, 3000}, grade}});
    CGPointMark* mark = AddPieceMark(source, {2000, 2000});
    m_completion.Activate();
    m_completion.SetTargetPiece(target);
    const std::vector<BYTE> before = Bytes();
    const std::vector<CGDPPoint*> own = NodePoints(hook->GetLine());
    auto clickIn = [&](CGPattern* piece, CPoint at) {
        const CPoint px = piece->PatternToScreen(at.x, at.y);
        m_completion.OnMouseMove(0, px);
        m_completion.OnLButtonDown(MK_LBUTTON, px);
        m_completion.OnLButtonUp(0, px);
    };
    clickIn(target, {10000, 6000});
    EXPECT_EQ(m_completion.m_nStep, 0);
    clickIn(source, {2000, 2000});
    EXPECT_EQ(m_completion.m_nStep, 0);
    EXPECT_EQ(m_completion.m_PieceItems, std::vector<CGPPrimitive*>{mark});
    const struct {
        CPoint at;
        int step;
    } clicks[] = {{{500, 500}, 1}, {{4000, 2000}, 1}, {{3000, 1750}, 2}, {{3000, 3000}, 0}};
    for (const auto& c : clicks) {
        if (c.step == 2) {
            // Hovering the line shows the stretch a click would take, bend included.
            const CPoint px = source->PatternToScreen(c.at.x, c.at.y);
            const CPoint from = source->PatternToScreen(500, 500);
            m_completion.OnMouseMove(0, px);
            CRecordingDC dc;
            m_completion.Draw(&dc);
            bool shown = false;
            for (const SDCCall& call : dc.GetCalls())
                shown |= call.kind == SDCCall::EKind::Polyline && call.points.size() >= 3 &&
                         PointDistance(call.points.front(), from) <= 1 && PointDistance(call.points.back(), px) <= 1;
            EXPECT_TRUE(shown);
        }
        clickIn(source, c.at);
        EXPECT_EQ(m_completion.m_nStep, c.step) << c.at.x << "," << c.at.y;
    }
    ASSERT_EQ(m_completion.m_PieceLineParts.size(), 1u);
    const CLineRef& part = m_completion.m_PieceLineParts.front();
    EXPECT_EQ(part.m_pCurve, hook);
    EXPECT_EQ(part.m_Polyline.GetHead(), CPoint(500, 500));
    EXPECT_EQ(part.m_Polyline.GetTail(), CPoint(3000, 3000));
    EXPECT_NEAR(ExactPolylineLength(part.m_Polyline), 5000.0, 1.0);
    EXPECT_TRUE(m_completion.m_WorkParts.empty());
    CGAssistantCurve* copy = ApplyGivesOneLine(target, before);
    ASSERT_NE(copy, nullptr);
    const std::vector<CGDPPoint*> points = NodePoints(copy->GetLine());
    ASSERT_EQ(points.size(), 3u);
    for (int s = 0; s < 3; ++s)
        for (int k = 0; k < 3; ++k)
            EXPECT_LE(PointDistance(PatternToWorkPoint(target, points[k]->GetPos(s).x, points[k]->GetPos(s).y),
                                    PatternToWorkPoint(source, own[k]->GetPos(s).x, own[k]->GetPos(s).y)),
                      2.0)
                << s << " " << k;
    EXPECT_EQ(Primitives<CGPointMark>(target).size(), 1u);
    EXPECT_EQ(NodePoints(hook->GetLine()), own);
    CheckModelInEverySize();
}

// The part records the completion cannot use make nothing.
TEST_F(ScissorsTool, CopyPieceLineRefusesEmptyRecords) {
    CGPattern* target = Piece({{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}});
    CGPattern* source = Piece({{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}}, CPoint(-20000, 0));
    CGAssistantCurve* line = AddPieceLine(source, {{{0, 1000}}, {{3000, 1000}}});
    m_completion.SetTargetPiece(target);
    CLineRef none;
    none.m_Polyline.AddTail(CPoint(0, 1000));
    none.m_Polyline.AddTail(CPoint(3000, 1000));
    CLineRef onePoint;
    onePoint.m_pCurve = line;
    onePoint.m_Polyline.AddTail(CPoint(100, 1000));
    onePoint.m_Polyline.AddTail(CPoint(100, 1000));
    EXPECT_EQ(m_completion.CopyPieceLine(none), nullptr);
    EXPECT_EQ(m_completion.CopyPieceLine(onePoint), nullptr);
    EXPECT_TRUE(Primitives<CGAssistantCurve>(target).empty());
    // A line that lies outside the target gives no part.
    m_completion.AddPieceLinePart(1000, 1000, line);
    EXPECT_TRUE(m_completion.m_PieceLineParts.empty());
}

TEST(CompletionEscapement, TurnsByTheRotationsIntoOneTurn) {
    const double degree = 3.14159265359 / 180.0;
    const struct {
        int escapement;
        double source, target;
        int expected;
    } cases[] = {{900, 30, 0, 600}, {0, 10, 0, 3500}, {3500, 0, 20, 100}, {0, 0, 0, 0},
                 {1800, 0, 180, 3600}, {0, 370, 0, 3500}};
    for (const auto& c : cases)
        EXPECT_EQ(CTScissors_A::CarriedEscapement(c.escapement, c.source * degree, c.target * degree), c.expected)
            << c.escapement << " " << c.source << " " << c.target;
}

}  // namespace

// The scissors and the seam allowance tool set no prompt of their own when
// chosen (the prompt line keeps their command's text), and the idle prompt
// after.
TEST_F(ScissorsTool, ScissorsAndSeamSetNoPromptOfTheirOwnWhenChosen) {
    CTSeam seam;
    ExpectStepPromptsWhenChosen(m_draft, {{&m_scissors, 0}, {&seam, 0}});
}
