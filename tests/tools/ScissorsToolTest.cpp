// The scissors tool on the tool harness: the contour search over picked
// drafting lines, the hand-overs, the piece it cuts (border, types, grading,
// grain line, fabrics, seam allowance, placement) and its undo.
#include "DraftFixture.h"

#include "geometry/Distances.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GSeamAllowance.h"
#include "settings/ToolSettings.h"
#include "tools/cutting/Completion.h"
#include "tools/cutting/CuttingShared.h"
#include "tools/cutting/PieceBuilder.h"
#include "tools/cutting/Scissors.h"

#include <cmath>

namespace {

class ScissorsTool : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        UseBytesUndo();
        m_draft.m_tools[ID_TOOL_SCISSORS] = &m_scissors;
        m_draft.m_classTools["CTScissors_A"] = &m_completion;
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

}  // namespace
