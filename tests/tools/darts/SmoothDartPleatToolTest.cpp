// Truing a piece edge with its darts closed, on a piece of three graded sizes
// turned 30 degrees: two V-darts on the bottom edge (found in either order),
// a tapered dart and pleats, the runs between them closed and opened again,
// the joint of a closed dart dragged along its fold, nodes inserted, deleted
// and toggled, the range taken further; one undo entry for the finish, and the
// ways out that leave the style's bytes and the undo list alone.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "geometry/Distances.h"
#include "model/elements/GSize.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GBorder.h"
#include "settings/CustomBar.h"
#include "tools/darts/SmoothDartPleat.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace smoothing {

double Dist(CPoint a, CPoint b) {
    return std::hypot(double(a.x - b.x), double(a.y - b.y));
}

// The distance of p from the line through a and b.
double OffLine(CPoint p, CPoint a, CPoint b) {
    const double dx = b.x - double(a.x), dy = b.y - double(a.y);
    return std::abs((p.x - double(a.x)) * dy - (p.y - double(a.y)) * dx) / std::hypot(dx, dy);
}

std::vector<CGDPPoint*> NodePoints(const CGDPLine* line) {
    std::vector<CGDPPoint*> out;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) out.push_back(line->GetNextNode(pos)->m_pPoint);
    return out;
}

// A tool that hands a dart to the smoothing and waits to be given back the input.
class COwnerTool : public CTKSTool {
public:
    void Activate() override {
        ++m_nActivated;
        CTKSTool::Activate();
    }
    int m_nActivated = 0;
};

class SmoothDartPleatTool : public DraftBytesTest {
public:  // the case tables drive the fixture
    struct CBorderPoint {
        CPoint at;
        int type = CPT_CORNER;
        int grow = 0;  // x per size from the base size
    };

    void SetUp() override {
        DraftBytesTest::SetUp();
        g_ShowPieces = 1;
        m_draft.m_tools[ID_TOOL_SMOOTH_DART_PLEAT] = &m_tool;
        m_tool.Activate();
        // 200 x 100 mm; its right side grows 5 mm a size. Two darts open
        // on the bottom edge: 20 mm wide at 80 mm, 10 mm wide at 140 mm.
        Build({{{0, 0}},
               {{8000, 0}, CPT_OPENING_FIRST},
               {{10000, 0}, CPT_OPENING_SECOND},
               {{14000, 0}, CPT_OPENING_FIRST},
               {{15000, 0}, CPT_OPENING_SECOND},
               {{20000, 0}, CPT_CORNER, 500},
               {{20000, 10000}, CPT_CORNER, 500},
               {{0, 10000}}});
        m_dart1 = VDart(1, 2, {9000, 6000});
        m_dart2 = VDart(3, 4, {14500, 5000});
    }
    void Again() {
        TearDown();
        SetUp();
    }
    // A new piece of the border points, turned 30 degrees in the work area.
    void Build(const std::vector<CBorderPoint>& points) {
        m_piece = new CGPattern(m_style);
        m_style->AddPattern(m_piece);
        m_piece->SetPlacement(1, CPoint(5000, 3000), CPoint(0, 0), M_PI / 6);
        m_border = new CGBorder(m_piece);
        m_piece->AddPrimitive(m_border);
        m_piece->AddToSize(-1, m_border);
        m_points.clear();
        for (const CBorderPoint& b : points) {
            CGDPPoint* p = Point(b.at, b.grow);
            auto* c = new CGPCtrlPoint(m_border);
            c->m_nType = b.type;
            c->m_bGrading = 1;
            c->m_pPoint = p;
            m_border->AddCtrlPointTail(c, 0);
            m_points.push_back(p);
        }
        m_border->SetModified(-1);
    }
    CGDPPoint* Point(CPoint at, int grow = 0) {
        auto* p = new CGDPPoint(m_piece, 0, 1);
        for (int s = 0; s < 3; ++s) p->SetPos(s, at.x + grow * (s - 1), at.y);
        m_piece->AddCtrlPoint(p);
        return p;
    }
    CGDPLine* PieceLine(CGDPPoint* a, CGDPPoint* b) {
        auto* line = new CGDPLine(m_piece, 0, 1);
        CGDCtrlPointList nodes;
        for (CGDPPoint* p : {a, b}) {
            auto* node = new CGDCtrlPoint();
            node->m_pPoint = p;
            nodes.AddTail(node);
        }
        line->SetNodes(nodes);
        m_piece->AddCtrlPoint(line);
        return line;
    }
    // A V-dart on two border points, its dart line stored from the apex.
    CGVDart* VDart(int legStart, int legEnd, CPoint apex) {
        CGDPPoint* tip = Point(apex);
        auto* dart = new CGVDart(m_piece);
        dart->SetParams(
            CVDartParams{m_border, m_points[legStart], m_points[legEnd], tip, PieceLine(tip, m_points[legStart]), 1500});
        m_piece->AddPrimitive(dart);
        m_piece->AddToSize(-1, dart);
        return dart;
    }
    // A knife pleat with lines P1→P2 and P3→P4; through the piece (its far
    // side on the same border) unless it ends inside.
    CGKnifePleat* KnifePleat(int endsInside, CGDPPoint* p1, CGDPPoint* p2, CGDPPoint* p3, CGDPPoint* p4) {
        auto* pleat = new CGKnifePleat(m_piece, endsInside);
        CPleatParams params;
        params.firstBorder = m_border;
        params.secondBorder = endsInside ? nullptr : m_border;
        params.lineStart1 = p1;
        params.lineEnd1 = p2;
        params.lineStart2 = p3;
        params.lineEnd2 = p4;
        params.pleatLine = PieceLine(p1, p2);
        pleat->SetParamsUniform(params, 0);
        return pleat;
    }
    CGPCurve* Border() const {
        CGPPrimitive* found = nullptr;
        m_style->GetPatternAt(0)->FindInSize(1, PK_BORDER, &found);
        return static_cast<CGPCurve*>(found);
    }
    std::vector<CPoint> BorderAt(int size) const {
        std::vector<CPoint> out;
        CGPCurve* border = Border();
        for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;)
            out.push_back(border->GetNextCtrlPoint(pos)->m_pPoint->GetPos(size));
        return out;
    }
    // Mouse events at points of the piece's own frame.
    CPoint PxOf(CPoint at) const { return m_piece->PatternToScreen(at.x, at.y); }
    void MoveOn(CPoint at, UINT flags = 0) { m_tool.OnMouseMove(flags, PxOf(at)); }
    void ClickOn(CPoint at) {
        MoveOn(at);
        m_tool.OnLButtonDown(MK_LBUTTON, PxOf(at));
        m_tool.OnLButtonUp(0, PxOf(at));
    }
    void RightClickOn(CPoint at) {
        MoveOn(at);
        m_tool.OnRButtonDown(MK_RBUTTON, PxOf(at));
        m_tool.OnRButtonUp(0, PxOf(at));
    }
    void ShowOnlyTheBaseSize() {
        m_style->GetSize(0)->SetShown(0);
        m_style->GetSize(2)->SetShown(0);
    }

    CTSmoothDartPleat m_tool;
    CGPattern* m_piece = nullptr;
    CGBorder* m_border = nullptr;
    std::vector<CGDPPoint*> m_points;
    CGVDart* m_dart1 = nullptr;
    CGVDart* m_dart2 = nullptr;
};

// The darts, handed over in the reverse of the border's order, close: each
// run's first point lies on the previous run's last in every size; opening
// them again gives back every working point up to rounding.
TEST_F(SmoothDartPleatTool, DartsCloseInTheBordersOrderAndOpenAgain) {
    m_tool.SetPiece(m_piece, 1);
    m_tool.BeginSmoothing({m_dart2, m_dart1});
    ASSERT_EQ(m_tool.m_nStep, 1);
    ASSERT_EQ(m_tool.m_Runs.size(), 3u);
    EXPECT_EQ(m_tool.HasWorkingCopies(), 1);
    // The runs: the segment before the first dart, between them, after the second.
    const std::vector<std::pair<int, int>> ends = {{0, 1}, {2, 3}, {4, 5}};
    std::vector<std::vector<CPoint>> open(3);
    for (size_t r = 0; r < 3; ++r) {
        const std::vector<CGDPPoint*> nodes = NodePoints(m_tool.m_Runs[r].m_pWorkingLine);
        ASSERT_EQ(nodes.size(), 2u);
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(testing::Message() << "run " << r << " size " << s);
            if (r == 0) {
                EXPECT_EQ(nodes.front()->GetPos(s), m_points[ends[r].first]->GetPos(s));
                EXPECT_EQ(nodes.back()->GetPos(s), m_points[ends[r].second]->GetPos(s));
            } else {
                // Closed: this run starts where the previous one ends.
                const CPoint previousEnd = NodePoints(m_tool.m_Runs[r - 1].m_pWorkingLine).back()->GetPos(s);
                EXPECT_LE(Dist(nodes.front()->GetPos(s), previousEnd), 1.5);
                // Turned, not stretched.
                EXPECT_NEAR(Dist(nodes.front()->GetPos(s), nodes.back()->GetPos(s)),
                            Dist(m_points[ends[r].first]->GetPos(s), m_points[ends[r].second]->GetPos(s)), 1.5);
            }
        }
    }
    m_tool.CloseRuns(m_tool.m_Runs, 0);
    for (size_t r = 0; r < 3; ++r) {
        const std::vector<CGDPPoint*> nodes = NodePoints(m_tool.m_Runs[r].m_pWorkingLine);
        for (int s = 0; s < 3; ++s) {
            EXPECT_LE(Dist(nodes.front()->GetPos(s), m_points[ends[r].first]->GetPos(s)), 1.5) << r << " " << s;
            EXPECT_LE(Dist(nodes.back()->GetPos(s), m_points[ends[r].second]->GetPos(s)), 1.5) << r << " " << s;
        }
    }
}

// What folds: a V-dart one opening, a knife pleat that ends inside the piece
// one, a pleat through the piece two (its far side opens on the top edge);
// a dart whose legs are no border points none.
TEST_F(SmoothDartPleatTool, EachDartOrPleatOpeningIsOneRun) {
    const struct {
        const char* name;
        int endsInside;  // -1: a V-dart
        bool onBorder;
        size_t runs;
    } cases[] = {{"V-dart", -1, true, 1},
                 {"knife pleat ending inside", 1, true, 1},
                 {"knife pleat through the piece", 0, true, 2},
                 {"dart off the border", -1, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Again();
        Build({{{0, 0}},
               {{4000, 0}, CPT_OPENING_FIRST},
               {{5000, 0}, CPT_OPENING_SECOND},
               {{20000, 0}},
               {{20000, 10000}},
               {{5000, 10000}, CPT_OPENING_FIRST},
               {{4000, 10000}, CPT_OPENING_SECOND},
               {{0, 10000}}});
        CGPPrimitive* item = nullptr;
        if (c.endsInside < 0) {
            CGDPPoint* a = c.onBorder ? m_points[1] : Point({4000, 3000});
            CGDPPoint* b = c.onBorder ? m_points[2] : Point({5000, 3000});
            CGDPPoint* tip = Point({4500, 5000});
            auto* dart = new CGVDart(m_piece);
            dart->SetParams(CVDartParams{m_border, a, b, tip, PieceLine(a, tip), 1500});
            item = dart;
        } else {
            item = c.endsInside ? KnifePleat(1, m_points[1], Point({4000, 5000}), m_points[2], Point({5000, 5000}))
                                : KnifePleat(0, m_points[1], m_points[6], m_points[2], m_points[5]);
        }
        m_piece->AddPrimitive(item);
        m_piece->AddToSize(-1, item);
        m_tool.SetPiece(m_piece, 1);
        m_tool.m_pBorder = m_border;
        std::vector<CLineRef> segments;
        CTSmoothDartPleat::SplitBorder(m_border, &segments);
        CFoldRunList runs;
        m_tool.MakeDartRuns({item}, segments, &runs);
        ASSERT_EQ(runs.size(), c.runs);
        for (const CFoldRun& run : runs) {
            // Fold lines run from the border inwards; the copies start where they do.
            for (CGDPLine* fold : {run.m_pFirstFold, run.m_pSecondFold}) ASSERT_NE(fold, nullptr);
            EXPECT_EQ(NodePoints(run.m_pFirstFold).front()->GetPos(1),
                      run.m_Segments.front().m_CtrlPoints.front()->m_pPoint->GetPos(1));
            EXPECT_EQ(NodePoints(run.m_pSecondFold).front()->GetPos(1),
                      run.m_Segments.back().m_CtrlPoints.back()->m_pPoint->GetPos(1));
            EXPECT_EQ(NodePoints(run.m_pFirstFoldCopy).front()->GetPos(1),
                      NodePoints(run.m_pFirstFold).front()->GetPos(1));
        }
        m_tool.RemoveOrphans();
    }
}

// Each kind folds shut where its legs meet: the run after it starts where the
// run before it ends, in every size, and opening puts it back.
TEST_F(SmoothDartPleatTool, EachKindClosesAndOpensAgain) {
    const char* kinds[] = {"tapered dart", "knife pleat ending inside"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        Again();
        Build({{{0, 0}},
               {{8000, 0}, CPT_OPENING_FIRST},
               {{10000, 0}, CPT_OPENING_SECOND},
               {{20000, 0}, CPT_CORNER, 500},
               {{20000, 10000}, CPT_CORNER, 500},
               {{0, 10000}}});
        CGPPrimitive* item = nullptr;
        if (std::string(kind) == "tapered dart") {
            CGDPPoint *waist = Point({8600, 3000}), *tip = Point({9000, 8000});
            auto* dart = new CGTaperedDart(m_piece);
            dart->SetParams(CTaperedDartParams{m_border, m_points[1], m_points[2], waist, tip,
                                               PieceLine(m_points[1], waist), PieceLine(waist, tip), 1000, 500});
            item = dart;
        } else {
            item = KnifePleat(1, m_points[1], Point({8000, 5000}), m_points[2], Point({10000, 5000}));
        }
        m_piece->AddPrimitive(item);
        m_piece->AddToSize(-1, item);
        m_tool.SetPiece(m_piece, 1);
        m_tool.BeginSmoothing({item});
        ASSERT_EQ(m_tool.m_Runs.size(), 2u);
        const std::vector<CGDPPoint*> before = NodePoints(m_tool.m_Runs[0].m_pWorkingLine);
        const std::vector<CGDPPoint*> after = NodePoints(m_tool.m_Runs[1].m_pWorkingLine);
        for (int s = 0; s < 3; ++s) {
            EXPECT_LE(Dist(after.front()->GetPos(s), before.back()->GetPos(s)), 1.5) << s;
            EXPECT_NEAR(Dist(after.front()->GetPos(s), after.back()->GetPos(s)),
                        Dist(m_points[2]->GetPos(s), m_points[3]->GetPos(s)), 1.5) << s;
        }
        m_tool.CloseRuns(m_tool.m_Runs, 0);
        for (int s = 0; s < 3; ++s) {
            EXPECT_LE(Dist(after.front()->GetPos(s), m_points[2]->GetPos(s)), 1.5) << s;
            EXPECT_LE(Dist(after.back()->GetPos(s), m_points[3]->GetPos(s)), 1.5) << s;
        }
        m_tool.Cancel();
    }
}

// Choosing by clicks, then finishing without edits: the border keeps its
// shape in every size, the tool's working lines and points are gone (a free
// point of the user's and the grain line's reference points stay), and one
// entry holds the bytes of before.
TEST_F(SmoothDartPleatTool, AFinishWithoutEditsKeepsTheBorderInOneEntry) {
    CGDPPoint* userPoint = Point({3000, 3000});
    userPoint->SetVisible(0);
    const std::vector<BYTE> before = Bytes();
    const int elements = m_piece->GetCtrlPointCount();
    std::vector<std::vector<CPoint>> shape;
    for (int s = 0; s < 3; ++s) shape.push_back(BorderAt(s));

    ClickOn({8500, 3000});  // on the first dart's leg
    ASSERT_EQ(m_tool.m_Chosen.size(), 1u);
    ClickOn({14250, 2500});
    ASSERT_EQ(m_tool.m_Chosen.size(), 2u);
    EXPECT_EQ(m_bytes.m_entries.size(), 0u);
    RightClickOn({3000, 8000});
    ASSERT_EQ(m_tool.m_nStep, 1);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_TRUE(m_bytes.m_entries[0] == before);
    RightClickOn({3000, 8000});

    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(m_tool.HasWorkingCopies(), 0);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_TRUE(m_bytes.m_entries[0] == before);
    m_piece = m_style->GetPatternAt(0);
    EXPECT_EQ(m_piece->GetCtrlPointCount(), elements);
    EXPECT_TRUE(m_piece->FindCtrlPoint(userPoint));
    CGDPPoint *ref1 = nullptr, *ref2 = nullptr;
    m_piece->GetGrainlineRefPoints(&ref1, &ref2);
    ASSERT_NE(ref1, nullptr);
    ASSERT_NE(ref2, nullptr);
    EXPECT_TRUE(m_piece->FindCtrlPoint(ref1));
    EXPECT_TRUE(m_piece->FindCtrlPoint(ref2));
    for (int s = 0; s < 3; ++s) {
        const std::vector<CPoint> now = BorderAt(s);
        ASSERT_EQ(now.size(), shape[s].size());
        for (size_t i = 0; i < now.size(); ++i) EXPECT_LE(Dist(now[i], shape[s][i]), 1.5) << s << " " << i;
    }
    // The darts still sit on their openings.
    EXPECT_EQ(Border()->GetCtrlPointByIndex(1)->m_nType, CPT_OPENING_FIRST);
    EXPECT_EQ(Border()->GetCtrlPointByIndex(2)->m_nType, CPT_OPENING_SECOND);
}

// The border's seam-line copy and the notch on it stay through a finish, the
// copy's points where they were in every size (the border kept its shape).
TEST_F(SmoothDartPleatTool, AFinishKeepsTheSeamLineCopy) {
    const CSeamLineDropWatch watch;
    CGSeamLine* copy = SeamLineCopy(m_piece, 1000);
    CGSeamLineNotch* notch = SeamLineNotch(m_piece, copy);
    const std::vector<std::vector<CPoint>> cut = CtrlPositions(copy);
    ClickOn({8500, 3000});
    ClickOn({14250, 2500});
    RightClickOn({3000, 8000});
    ASSERT_EQ(m_tool.m_nStep, 1);
    RightClickOn({3000, 8000});
    EXPECT_EQ(m_tool.m_nStep, 0);
    m_piece = m_style->GetPatternAt(0);
    ASSERT_EQ(static_cast<CGBorder*>(m_piece->GetPrimitiveAt(0))->GetSeamLinePartner(), copy);
    EXPECT_EQ(Primitives<CGSeamLineNotch>(m_piece).size(), 1u);
    const std::vector<std::vector<CPoint>> now = CtrlPositions(copy);
    ASSERT_EQ(now.size(), cut.size());
    for (std::size_t i = 0; i < now.size(); ++i)
        for (int s = 0; s < 3; ++s) {
            EXPECT_TRUE(m_piece->IsInSize(s, copy) && m_piece->IsInSize(s, notch)) << s;
            EXPECT_LE(Dist(now[i][s], cut[i][s]), 2.0) << i << " size " << s;
        }
    // The copy kept: nothing to tell.
    EXPECT_TRUE(watch.Names().empty());
}

// Dragging the joint of the closed dart moves both run ends and both fold
// copies' heads together along the fold; after the finish both legs of the
// reopened dart end on their own lines at equal lengths from the apex, in
// every size.
TEST_F(SmoothDartPleatTool, TheJointOfAClosedDartSlidesAlongItsFold) {
    ShowOnlyTheBaseSize();
    const CPoint apex = CPoint(9000, 6000);
    const CPoint legs[2] = {m_points[1]->GetPos(1), m_points[2]->GetPos(1)};
    m_tool.SetPiece(m_piece, 1);
    m_tool.BeginSmoothing({m_dart1});
    ASSERT_EQ(m_tool.m_Runs.size(), 2u);
    ClickOn(legs[0]);
    ASSERT_EQ(m_tool.m_nStep, 2);
    ASSERT_EQ(m_tool.m_DragPoints.size(), 4u);
    MoveOn({8800, 1500});
    for (int s = 0; s < 3; ++s) {
        const CPoint joint = m_tool.m_DragPoints[0]->GetPos(s);
        EXPECT_GT(Dist(joint, legs[0]), 500.0);
        EXPECT_LE(OffLine(joint, legs[0], apex), 1.5);
        for (CGDPPoint* p : m_tool.m_DragPoints) EXPECT_EQ(p->GetPos(s), joint);
    }
    ClickOn({8800, 1500});
    ASSERT_EQ(m_tool.m_nStep, 1);
    RightClickOn({3000, 8000});
    ASSERT_EQ(m_tool.m_nStep, 0);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    for (int s = 0; s < 3; ++s) {
        const std::vector<CPoint> now = BorderAt(s);
        SCOPED_TRACE(testing::Message() << "size " << s);
        EXPECT_LE(OffLine(now[1], legs[0], apex), 2.0);
        EXPECT_LE(OffLine(now[2], legs[1], apex), 2.0);
        EXPECT_NEAR(Dist(now[1], apex), Dist(now[2], apex), 2.0);
        EXPECT_LT(Dist(now[1], apex), Dist(legs[0], apex) - 500.0);
    }
}

// On a working line: a click on a segment inserts a node there and drags
// it; Shift toggles an inner node between corner and curve; Delete takes a
// picked handle off and removes the node, while the two ends of a line stay.
TEST_F(SmoothDartPleatTool, NodesAreInsertedToggledAndDeleted) {
    ShowOnlyTheBaseSize();
    m_tool.SetPiece(m_piece, 1);
    m_tool.BeginSmoothing({m_dart1});
    CGDPLine* line = m_tool.m_Runs[0].m_pWorkingLine;
    ClickOn({4000, 0});
    ASSERT_EQ(m_tool.m_nStep, 2);
    ClickOn({4000, 0});
    ASSERT_EQ(line->GetNodeCount(), 3);
    CGDPPoint* inserted = NodePoints(line)[1];
    EXPECT_LE(Dist(inserted->GetPos(1), {4000, 0}), 15.0);

    MoveOn(inserted->GetPos(1));
    m_tool.OnShiftDown();
    CGDCtrlPoint* node = line->FindNodeOfPoint(inserted);
    EXPECT_EQ(node->m_nType, NODE_CORNER);  // inserted as a curve node
    m_tool.OnShiftDown();  // a repeat while held changes nothing
    EXPECT_EQ(node->m_nType, NODE_CORNER);
    m_tool.OnShiftUp();
    MoveOn(inserted->GetPos(1));
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    EXPECT_EQ(node->m_nType, NODE_CURVE);

    // A handle picked and deleted: the node keeps its place, the handle goes.
    CGDPPoint* handle = Point({4000, 3000});
    node->m_pEndTangent = handle;
    line->MarkChanged(-1);
    MoveOn({4000, 3000});
    EXPECT_EQ(m_tool.OnDeleteDown(), 1);
    m_tool.OnDeleteUp();
    EXPECT_EQ(node->m_pEndTangent, nullptr);
    EXPECT_EQ(line->GetNodeCount(), 3);

    MoveOn(inserted->GetPos(1));
    EXPECT_EQ(m_tool.OnDeleteDown(), 1);
    m_tool.OnDeleteUp();
    EXPECT_EQ(line->GetNodeCount(), 2);
    MoveOn(m_points[0]->GetPos(1));
    EXPECT_EQ(m_tool.OnDeleteDown(), 0);
    m_tool.OnDeleteUp();
    EXPECT_EQ(line->GetNodeCount(), 2);
}

// A click on the border segment before the first run or after the last
// takes it into the range; the finish writes the wider range back.
TEST_F(SmoothDartPleatTool, TheRangeExtendsAtBothEnds) {
    ShowOnlyTheBaseSize();
    m_tool.SetPiece(m_piece, 1);
    m_tool.BeginSmoothing({m_dart1, m_dart2});
    ASSERT_EQ(m_tool.m_Runs.size(), 3u);
    ClickOn({0, 5000});  // the left side, before the first run
    EXPECT_EQ(m_tool.m_Runs.front().m_Segments.size(), 2u);
    EXPECT_EQ(m_tool.m_Runs.front().m_pWorkingLine->GetNodeCount(), 3);
    ClickOn({20000, 9000});  // the right side, after the last run
    EXPECT_EQ(m_tool.m_Runs.back().m_Segments.size(), 2u);
    EXPECT_EQ(m_tool.m_Runs.back().m_pWorkingLine->GetNodeCount(), 3);
    std::vector<std::vector<CPoint>> shape;
    for (int s = 0; s < 3; ++s) shape.push_back(BorderAt(s));
    RightClickOn({3000, 8000});
    for (int s = 0; s < 3; ++s) {
        const std::vector<CPoint> now = BorderAt(s);
        ASSERT_EQ(now.size(), shape[s].size());
        for (size_t i = 0; i < now.size(); ++i) EXPECT_LE(Dist(now[i], shape[s][i]), 1.5) << s << " " << i;
    }
}

// Esc, the undo step, a tool switch and a save take the closed state back:
// the style's bytes and the undo list are as before. A style replaced
// meanwhile (a redo) is left alone.
TEST_F(SmoothDartPleatTool, WaysOutWithoutAFinishChangeNothing) {
    const struct {
        const char* name;
        void (*out)(CTSmoothDartPleat&);
    } cases[] = {
        {"Esc", [](CTSmoothDartPleat& t) { t.Cancel(); }},
        {"undo step", [](CTSmoothDartPleat& t) { EXPECT_EQ(t.UndoStep(), 1); }},
        {"tool switch", [](CTSmoothDartPleat& t) { t.Deactivate(); }},
        {"save", [](CTSmoothDartPleat& t) {
             if (t.HasWorkingCopies()) t.Reset();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Again();
        const std::vector<BYTE> before = Bytes();
        m_tool.SetPiece(m_piece, 1);
        m_tool.BeginSmoothing({m_dart1, m_dart2});
        ASSERT_EQ(m_tool.m_nStep, 1);
        EXPECT_EQ(m_tool.CanUndoStep(), 1);
        c.out(m_tool);
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_EQ(m_tool.HasWorkingCopies(), 0);
        EXPECT_TRUE(Bytes() == before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
    }

    SCOPED_TRACE("style replaced");
    Again();
    const std::vector<BYTE> before = Bytes();
    m_tool.SetPiece(m_piece, 1);
    m_tool.BeginSmoothing({m_dart1});
    CReadResult read;
    std::unique_ptr<CGStyle> other = ReadStyleBytes(before, &read);
    ASSERT_TRUE(other);
    other->SetViewport(m_style->GetViewport());
    delete m_style;
    m_style = other.release();
    m_bytes.m_pStyle = m_style;
    const int rollBacks = m_bytes.m_nRollBacks;
    m_tool.Deactivate();
    m_tool.Activate();
    EXPECT_EQ(m_bytes.m_nRollBacks, rollBacks);
    EXPECT_TRUE(Bytes() == before);
}

// Choosing: the same dart twice leaves nothing chosen; an inner dart is not
// taken; a right click with nothing chosen shows the tool panel; Shift with
// nothing chosen hands over to the close-dart tool, or says it is not there.
TEST_F(SmoothDartPleatTool, ChoosingAndTheShiftHandOver) {
    ClickOn({8500, 3000});
    ASSERT_EQ(m_tool.m_Chosen.size(), 1u);
    EXPECT_EQ(m_tool.CanUndoStep(), 1);
    ClickOn({8500, 3000});
    EXPECT_TRUE(m_tool.m_Chosen.empty());
    EXPECT_EQ(m_tool.m_pPiece, nullptr);

    auto* inner = new CGInnerVDart(m_piece);
    CGDPPoint *a = Point({3000, 4000}), *b = Point({4000, 4000}), *tip = Point({3500, 7000});
    inner->SetParams(CInnerVDartParams{a, b, tip, PieceLine(a, tip), 500, 300});
    m_piece->AddPrimitive(inner);
    m_piece->AddToSize(-1, inner);
    ClickOn({3250, 5500});
    EXPECT_TRUE(m_tool.m_Chosen.empty());

    const CArray<UINT> kept = g_CustomCommandLists[0];
    g_CustomCommandLists[0].Add(ID_TOOL_SMOOTH_DART_PLEAT);
    const size_t panels = m_draft.m_panelPoints.size();
    RightClickOn({1000, 8000});
    EXPECT_EQ(m_draft.m_panelPoints.size(), panels + 1);
    g_CustomCommandLists[0] = kept;

    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    EXPECT_EQ(m_draft.m_prompts.back(), kNotAvailable);
    COwnerTool closeDart;
    m_draft.m_classTools[CTSmoothDartPleat::kCloseDartClass] = &closeDart;
    m_draft.m_pCurrent = &m_tool;
    m_tool.OnShiftDown();
    EXPECT_EQ(m_draft.m_pCurrent, &closeDart);
    EXPECT_EQ(closeDart.m_nActivated, 1);
    m_draft.m_classTools.clear();
    m_draft.m_pCurrent = nullptr;
}

// Handed a dart by another tool, the smoothing gives the input back to that
// tool when it finishes, and when it is cancelled.
TEST_F(SmoothDartPleatTool, TheOwnerGetsTheInputBack) {
    for (bool finish : {true, false}) {
        SCOPED_TRACE(finish ? "finish" : "cancel");
        Again();
        COwnerTool owner;
        m_draft.m_pCurrent = &m_tool;
        m_tool.SetOwner(&owner);
        m_tool.SetPiece(m_piece, 1);
        m_tool.BeginSmoothing({m_dart1});
        ASSERT_EQ(m_tool.m_nStep, 1);
        if (finish) RightClickOn({3000, 8000});
        else m_tool.Cancel();
        EXPECT_EQ(m_draft.m_pCurrent, &owner);
        EXPECT_GE(owner.m_nActivated, 1);
        EXPECT_EQ(m_tool.GetOwner(), nullptr);
        EXPECT_EQ(m_bytes.m_entries.size(), finish ? 1u : 0u);
        m_draft.m_pCurrent = nullptr;
    }
}

}  // namespace smoothing

namespace smoothing {

// With the darts closed, the piece line under the cursor is drawn one pixel
// beside the line thickness, and a position on a line gets its X mark.
TEST_F(SmoothDartPleatTool, TheLineUnderTheCursorIsDrawnAtTheToolWidth) {
    ShowOnlyTheBaseSize();
    m_tool.SetPiece(m_piece, 1);
    m_tool.BeginSmoothing({m_dart1});
    ASSERT_EQ(m_tool.m_nStep, 1);
    int lines = 0, marks = 0;
    for (CPoint at : {CPoint(20000, 5000), CPoint(5000, 10000), CPoint(3000, 0), CPoint(0, 5000)}) {
        MoveOn(at);
        const CPickInfo& pick = m_tool.m_PickState.m_Pick;
        CRecordingDC drawn, expected;
        m_tool.Draw(&drawn);
        CMarkProbe<CTSmoothDartPleat> probe;
        if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_Line1.m_pCurve) {
            ++lines;
            probe.DrawPointList(m_piece, &expected, pick.m_Line1.m_Polyline, 0, ToolLineWidth(), g_MarkColor1);
        } else if (IsOnLinePick(pick.m_nKind)) {
            ++marks;
            probe.DrawXMark(m_piece, &expected, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointMarkSize2);
        } else {
            continue;
        }
        EXPECT_TRUE(DrawsWithin(drawn, expected)) << at.x << "," << at.y;
    }
    EXPECT_GT(lines, 0);
    EXPECT_GT(marks, 0);
}

}  // namespace smoothing
