// Joining two pieces along their common edge: where A lands in every size,
// which edges are refused, the border items on the edge that goes, the join
// line, and the search for the other ends of the edge.
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GCraftPicture.h"
#include "model/kinds/GCurveRange.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GQuiltLines.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "model/piece/GSeamParam.h"
#include "model/piece/SeamCorners.h"
#include "tools/pieceops/PieceJoin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kMM = 100;  // units per millimetre of the test style

// A piece point in piece coordinates, one position per size.
using CGradedPoint = std::vector<CPoint>;

class PieceJoinTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_style = std::make_unique<CGStyle>("", "test", "", "", "", CGStyle::kCurrentVersion, kMM);
        for (int s = 0; s < 3; ++s) m_style->InsertSize(s, "S" + std::to_string(s), RGB(0, 0, 0), 1, "g", 0);
        m_style->SetBaseSize(1);
    }

    CGPattern* AddPiece(const std::vector<CGradedPoint>& corners, std::vector<int> types = {}) {
        auto* piece = new CGPattern(m_style.get());
        m_style->AddPattern(piece);
        auto* border = new CGBorder(piece);
        piece->AddPrimitive(border);
        piece->AddToSize(-1, border);
        for (std::size_t i = 0; i < corners.size(); ++i) {
            auto* p = new CGDPPoint(piece, 0, 0);
            for (int s = 0; s < 3; ++s) p->SetPos(s, corners[i][s].x, corners[i][s].y);
            piece->AddCtrlPoint(p);
            auto* c = new CGPCtrlPoint(border);
            c->m_nType = i < types.size() ? types[i] : CPT_CORNER;
            c->m_pPoint = p;
            border->AddCtrlPointTail(c, 0);
        }
        border->SetModified(-1);
        return piece;
    }

    static CGPCurve* Border(CGPattern* piece) {
        CGPPrimitive* found = nullptr;
        piece->FindInSize(0, PK_BORDER, &found);
        return static_cast<CGPCurve*>(found);
    }
    static CGPCtrlPoint* At(CGPattern* piece, int index) { return Border(piece)->GetCtrlPointByIndex(index); }
    static std::vector<CPoint> Outline(CGPattern* piece, int size) {
        std::vector<CPoint> out;
        CGPCurve* border = Border(piece);
        for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;)
            out.push_back(border->GetNextCtrlPoint(pos)->m_pPoint->GetPos(size));
        return out;
    }

    // B: 100 x 50 mm, counter-clockwise from the origin, its right edge split
    // at mid-height; 5 mm wider a size. The right edge is B1 (index 1) up to
    // B2 (index 3).
    CGPattern* AddB() {
        const auto graded = [](int x, int y, int grow) {
            return CGradedPoint{{(x - grow) * kMM, y * kMM}, {x * kMM, y * kMM}, {(x + grow) * kMM, y * kMM}};
        };
        return AddPiece({graded(0, 0, 0), graded(100, 0, 5), graded(100, 25, 5), graded(100, 50, 5),
                         graded(0, 50, 0)});
    }
    // A: 60 x `edge` mm, its left edge (from A1 at index 0 down from A2 at the
    // last index) the one to join, split like B's; turned a quarter and laid
    // far away, 2 mm wider a size (along its own x, so up the page).
    // `first`: the index its border's list starts at.
    CGPattern* AddA(double edge = 50.0, std::size_t first = 0) {
        const auto placed = [&](double x, double y, int grow) {
            CGradedPoint out;
            for (int s = 0; s < 3; ++s) {
                const double gx = x + grow * (s - 1);
                out.push_back(CPoint(static_cast<int>(std::lround((500.0 - y) * kMM)),
                                     static_cast<int>(std::lround((300.0 + gx) * kMM))));
            }
            return out;
        };
        std::vector<CGradedPoint> corners{placed(0, 0, 0), placed(60, 0, 2), placed(60, edge, 2), placed(0, edge, 0),
                                          placed(0, edge / 2, 0)};
        std::rotate(corners.begin(), corners.begin() + static_cast<std::ptrdiff_t>(first), corners.end());
        return AddPiece(corners);
    }
    template <class T>
    static std::vector<T*> Items(CGPattern* piece) {
        std::vector<T*> out;
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
            if (auto* item = dynamic_cast<T*>(piece->GetNextPrimitive(pos))) out.push_back(item);
        return out;
    }

    std::unique_ptr<CGStyle> m_style;
};

TEST_F(PieceJoinTest, APieceLaidOntoTheOtherInEverySizeBecomesOneBorder) {
    CGPattern* b = AddB();
    CGPattern* a = AddA();
    // A's left edge runs from A2 (index 3) through the middle (4) to A1 (0);
    // laid with A1 on B1 and A2 on B2 it meets B's right edge point for point.
    int pushed = 0;
    CJoinOptions options;
    options.beforeChange = [&] { ++pushed; };
    ASSERT_TRUE(JoinPatterns(a, At(a, 0), At(a, 3), b, At(b, 1), At(b, 3), options));
    EXPECT_EQ(pushed, 1);
    ASSERT_EQ(m_style->GetPatternCount(), 1);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        // B's kept arc from B2 round to B1, then A's far corners, each size by
        // B's own grading and A's grown by its own.
        const int right = (100 + 5 * (s - 1)) * kMM;
        const int far = right + (60 + 2 * (s - 1)) * kMM;
        const std::vector<CPoint> expected{{right, 50 * kMM}, {0, 50 * kMM}, {0, 0}, {right, 0},
                                           {far, 0},          {far, 50 * kMM}};
        std::vector<CPoint> got = Outline(b, s);
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, expected[i].x, 2) << i;
            EXPECT_NEAR(got[i].y, expected[i].y, 2) << i;
        }
    }
}

TEST_F(PieceJoinTest, EdgesThatCannotBeJoinedLeaveThePiecesAlone) {
    struct Case {
        const char* name;
        double edgeA;       // A's edge length in mm (B's is 50)
        bool joined;
        bool changeAnnounced;
        std::size_t points;  // of the joined border
    };
    const Case cases[] = {
        {"chords 0.5 mm apart: A's end moves onto B's", 50.5, true, true, 6},
        // A's edge gets a point 50 mm from A1, the edge's new end; A's old
        // end stays, 3 mm on past B2.
        {"chords 3 mm apart: a point at B's chord on A's edge", 53.0, true, true, 7},
        {"a 4 mm edge", 4.0, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        CGPattern* b = AddB();
        CGPattern* a = AddA(c.edgeA);
        const std::vector<CPoint> before = Outline(b, 1);
        bool announced = false;
        CJoinOptions options;
        options.beforeChange = [&] { announced = true; };
        EXPECT_EQ(JoinPatterns(a, At(a, 0), At(a, 3), b, At(b, 1), At(b, 3), options), c.joined);
        EXPECT_EQ(announced, c.changeAnnounced);
        EXPECT_EQ(m_style->GetPatternCount(), c.joined ? 1 : 2);
        if (!c.joined) EXPECT_EQ(Outline(b, 1), before);
        else EXPECT_EQ(Outline(b, 1).size(), c.points);
    }
    // Arguments that name no edge change nothing.
    SetUp();
    CGPattern* b = AddB();
    CGPattern* a = AddA();
    const CJoinOptions none;
    EXPECT_FALSE(JoinPatterns(a, At(a, 0), At(a, 0), b, At(b, 1), At(b, 3), none));
    EXPECT_FALSE(JoinPatterns(b, At(b, 0), At(b, 3), b, At(b, 1), At(b, 3), none));
    EXPECT_FALSE(JoinPatterns(a, At(b, 0), At(a, 3), b, At(b, 1), At(b, 3), none));
    EXPECT_EQ(m_style->GetPatternCount(), 2);
}

TEST_F(PieceJoinTest, NotchesOnTheEdgeThatGoesAreDroppedOrReanchored) {
    CGPattern* b = AddB();
    CGPattern* a = AddA();
    CGPCurve* border = Border(b);
    CGDPPoint* middle = At(b, 2)->m_pPoint;  // dropped with the edge
    const auto add = [&](CGNotch* notch) {
        b->AddPrimitive(notch);
        b->AddToSize(-1, notch);
        return notch;
    };
    // 30 mm on from the middle: past B2 and 5 mm along the top edge.
    CGNotch* byDistance = add(new CGNotch(b, border, middle, 30 * kMM, 1, 0));
    // Halfway from the middle to the top-left corner.
    CGNotch* byRatio = add(new CGNotch(b, border, middle, At(b, 4)->m_pPoint, 0.5, 1, 0));
    // On the edge itself and at its middle point.
    add(new CGNotch(b, border, At(b, 1)->m_pPoint, 10 * kMM, 1, 0));
    add(new CGNotch(b, border, 0, middle));
    // A notch of A by distance from its far corner comes along, on B's border.
    CGNotch* fromA = new CGNotch(a, Border(a), At(a, 1)->m_pPoint, 10 * kMM, 1, 0);
    a->AddPrimitive(fromA);
    a->AddToSize(-1, fromA);

    ASSERT_TRUE(JoinPatterns(a, At(a, 0), At(a, 3), b, At(b, 1), At(b, 3), CJoinOptions{}));
    std::vector<CGNotchBase*> notches;
    for (POSITION pos = b->GetFirstPrimitivePosition(); pos;)
        if (auto* n = dynamic_cast<CGNotchBase*>(b->GetNextPrimitive(pos))) notches.push_back(n);
    ASSERT_EQ(notches.size(), 3u);
    EXPECT_EQ(notches[0], byDistance);
    EXPECT_EQ(notches[1], byRatio);
    CGDPPoint* head = At(b, 0)->m_pPoint;  // B2, the kept arc's head
    EXPECT_EQ(head->GetPos(1), CPoint(100 * kMM, 50 * kMM));

    CNotchPlacement p;
    byDistance->GetPlacement(&p);
    EXPECT_EQ(p.mode, NOTCH_BY_DISTANCE);
    EXPECT_EQ(p.pointA, head);
    for (int s = 0; s < 3; ++s) EXPECT_NEAR(p.distances[static_cast<std::size_t>(s)], 5 * kMM, 2) << s;

    byRatio->GetPlacement(&p);
    EXPECT_EQ(p.mode, NOTCH_BY_RATIO);
    EXPECT_EQ(p.pointA, head);
    for (int s = 0; s < 3; ++s) {
        // The notch stood at half of 25 mm plus the top edge's width W; the
        // new ratio counts back from the top-left corner over W.
        const double w = 100 + 5 * (s - 1);
        const double toCorner = w - (0.5 * (25 + w) - 25);
        EXPECT_NEAR(p.ratios[static_cast<std::size_t>(s)], -toCorner / w, 1e-3) << s;
    }

    notches[2]->GetPlacement(&p);
    EXPECT_EQ(p.curve, border);
    for (int s = 0; s < 3; ++s) {
        const CPoint at = notches[2]->LocateOnCurve(s);
        EXPECT_NEAR(at.x, (100 + 5 * (s - 1) + 60 + 2 * (s - 1)) * kMM, 2) << s;
        EXPECT_NEAR(at.y, 10 * kMM, 2) << s;
    }
}

TEST_F(PieceJoinTest, TheFormerEdgeCanStayAsALine) {
    struct Case {
        const char* name;
        int keep;
        bool curved;  // B's edge bulges 10 mm out at its middle
        int curves;
    };
    for (const Case& c : {Case{"dropped", 0, false, 0}, Case{"kept", 1, false, 1},
                          Case{"kept, a curved edge against a straight one: one line for each side", 1, true, 2}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        CGPattern* b = AddB();
        if (c.curved) {
            At(b, 2)->m_nType = CPT_CURVE;
            for (int s = 0; s < 3; ++s) At(b, 2)->m_pPoint->SetPos(s, (110 + 5 * (s - 1)) * kMM, 25 * kMM);
            Border(b)->SetModified(-1);
        }
        CGPattern* a = AddA();
        CJoinOptions options;
        options.keepJoinLine = c.keep;
        ASSERT_TRUE(JoinPatterns(a, At(a, 0), At(a, 3), b, At(b, 1), At(b, 3), options));
        std::vector<CGAssistantCurve*> curves;
        for (POSITION pos = b->GetFirstPrimitivePosition(); pos;)
            if (auto* curve = dynamic_cast<CGAssistantCurve*>(b->GetNextPrimitive(pos))) curves.push_back(curve);
        ASSERT_EQ(static_cast<int>(curves.size()), c.curves);
        if (curves.empty()) continue;
        if (c.curved) {
            // The second runs along A's straight side, now at B's chord.
            CPointList line;
            curves[1]->GetLine()->BuildSizePolyline(1, &line);
            for (const CPoint& p : line) EXPECT_NEAR(p.x, 100 * kMM, 2);
        }
        // The straight edge from B1 up to B2 through the middle, in every size.
        for (int s = 0; s < 3; ++s) {
            CPointList line;
            curves[0]->GetLine()->BuildSizePolyline(s, &line);
            ASSERT_GE(line.GetCount(), 2);
            const int right = (100 + 5 * (s - 1)) * kMM;
            EXPECT_EQ(line.GetHead(), CPoint(right, 0)) << s;
            EXPECT_EQ(line.GetTail(), CPoint(right, 50 * kMM)) << s;
        }
    }
}

// At the joints the outline turns: a curve point there becomes a corner, and
// its seam record takes A's width on the side where A's outline goes on (the
// side of the edge that went takes the other side's width), its stitch record
// the stitches running on along A. A craft picture of A goes along with A's
// base size.
TEST_F(PieceJoinTest, JointsTakeTheSeamOfASideAndPicturesGoAlong) {
    CGPattern* b = AddB();
    CGPattern* a = AddA();
    At(b, 3)->m_nType = CPT_CURVE;
    Border(b)->SetSeamAllowanceAtPoint(new CGSeamAllowance(At(b, 1), 1000, 1200, 3, 0, nullptr));
    Border(a)->SetSeamAllowanceAtPoint(new CGSeamAllowance(At(a, 0), 700, 800, 2, 30, nullptr));
    // Stitches run on from A1 along A's bottom side, and up to it from the edge.
    auto* stitch = new CGSeamParam();
    stitch->m_pOwner = At(a, 0);
    stitch->m_forward.m_bEnabled = 1;
    stitch->m_forward.m_nDistanceA = 500;
    stitch->m_backward.m_bEnabled = 1;
    At(a, 0)->m_pStitch = stitch;
    CPointList outline;
    for (int i : {0, 1}) outline.AddTail(At(a, i)->m_pPoint->GetPos(1));
    CGPicturePartList parts;
    parts.AddTail(new CGPicturePart(nullptr, PICTURE_POLYLINE, 0, 1, outline, 0, 0));
    auto* picture = new CGCraftPicture(a, parts);
    a->AddPrimitive(picture);
    a->AddToSize(-1, picture);

    ASSERT_TRUE(JoinPatterns(a, At(a, 0), At(a, 3), b, At(b, 1), At(b, 3), CJoinOptions()));
    // B's kept arc runs from B2 (its head, meeting A's tail) round to B1.
    CGPCurve* border = Border(b);
    CGPCtrlPoint* h = border->GetCtrlPointByIndex(0);
    CGPCtrlPoint* t = border->GetCtrlPointByIndex(3);
    EXPECT_EQ(h->m_nType, CPT_CORNER);
    ASSERT_NE(t->m_pSeam, nullptr);
    EXPECT_EQ(t->m_pSeam->m_nWidthBefore, 1000);
    EXPECT_EQ(t->m_pSeam->m_nWidthAfter, 800);
    EXPECT_EQ(t->m_pSeam->m_nExtension, 30);
    EXPECT_EQ(t->m_pSeam->m_nCornerType, SEAM_CORNER_MITRE);
    ASSERT_NE(t->m_pStitch, nullptr);
    EXPECT_EQ(t->m_pStitch->m_pOwner, t);
    EXPECT_EQ(t->m_pStitch->m_forward.m_nDistanceA, 500);
    EXPECT_EQ(t->m_pStitch->m_backward.m_bEnabled, 0);

    CGPPrimitive* found = nullptr;
    ASSERT_TRUE(b->FindInSize(1, PK_CRAFT_PICTURE, &found));
    CGPicturePartList moved;
    static_cast<CGCraftPicture*>(found)->GetParts(&moved);
    ASSERT_EQ(moved.GetCount(), 1);
    const CPointList& points = moved.GetHead()->GetPoints();
    ASSERT_EQ(points.GetCount(), 2);
    const CPoint expected[] = {{100 * kMM, 0}, {160 * kMM, 0}};
    int i = 0;
    for (const CPoint& p : points) {
        EXPECT_NEAR(p.x, expected[i].x, 2) << i;
        EXPECT_NEAR(p.y, expected[i].y, 2) << i;
        ++i;
    }
}

// Each border first takes points where the other's, laid onto it, touch it:
// B's straight edge gets a point at A's middle (the kept join line has a node
// there, graded along B's edge), and B's end 0.6 mm past A's is moved onto
// it in every size. The walk goes from the first point of A's list, which
// here lies on the edge.
TEST_F(PieceJoinTest, BordersTakePointsWhereTheOthersTouchThem) {
    const auto graded = [](int x, int y, int grow) {
        return CGradedPoint{{(x - grow) * kMM, y}, {x * kMM, y}, {(x + grow) * kMM, y}};
    };
    struct Case {
        const char* name;
        int top;  // B's right edge's top, in units
        std::size_t nodes;
    };
    for (const Case& c : {Case{"a point inserted at A's middle", 50 * kMM, 3},
                          Case{"B's end moved onto A's", 50 * kMM + 60, 3}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        CGPattern* b = AddPiece({graded(0, 0, 0), graded(100, 0, 5), graded(100, c.top, 5), graded(0, c.top, 0)});
        // A's list starts at its edge's top end: A2 (index 0), A1 (index 2).
        CGPattern* a = AddA(50.0, 3);
        CJoinOptions options;
        options.keepJoinLine = 1;
        ASSERT_TRUE(JoinPatterns(a, At(a, 2), At(a, 0), b, At(b, 1), At(b, 2), options));
        const std::vector<CGAssistantCurve*> curves = Items<CGAssistantCurve>(b);
        ASSERT_EQ(curves.size(), 1u);
        CGDPLine* line = curves[0]->GetLine();
        ASSERT_EQ(static_cast<std::size_t>(line->GetNodeCount()), c.nodes);
        std::vector<CGDPPoint*> nodes;
        for (POSITION pos = line->GetFirstNodePosition(); pos;) nodes.push_back(line->GetNextNode(pos)->m_pPoint);
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(s);
            const int right = (100 + 5 * (s - 1)) * kMM;
            EXPECT_EQ(nodes[0]->GetPos(s), CPoint(right, 0));
            EXPECT_NEAR(nodes[1]->GetPos(s).x, right, 2);
            EXPECT_NEAR(nodes[1]->GetPos(s).y, 25 * kMM, 2);
            EXPECT_EQ(nodes[2]->GetPos(s), CPoint(right, 50 * kMM));
        }
    }
}

// What sat on the edge that goes goes with it, the rest comes along: B's
// dart on the dropped edge is deleted and the one on its bottom kept; B's
// quilting range round the whole border becomes the kept arc; A's inner V
// dart comes into B laid like A, in every size.
TEST_F(PieceJoinTest, ItemsOnTheEdgeThatGoesGoAndTheRestComeAlong) {
    const auto graded = [](int x, int y, int grow) {
        return CGradedPoint{{(x - grow) * kMM, y * kMM}, {x * kMM, y * kMM}, {(x + grow) * kMM, y * kMM}};
    };
    CGPattern* b = AddPiece({graded(0, 0, 0), graded(30, 0, 0), graded(40, 0, 0), graded(100, 0, 5),
                             graded(100, 20, 5), graded(100, 30, 5), graded(100, 50, 5), graded(0, 50, 0)},
                            {CPT_CORNER, CPT_OPENING_FIRST, CPT_OPENING_SECOND, CPT_CORNER, CPT_OPENING_FIRST,
                             CPT_OPENING_SECOND, CPT_CORNER, CPT_CORNER});
    CGPCurve* border = Border(b);
    const auto point = [](CGPattern* piece, CPoint at) {
        auto* p = new CGDPPoint(piece, 0, 0);
        for (int s = 0; s < 3; ++s) p->SetPos(s, at.x, at.y);
        piece->AddCtrlPoint(p);
        return p;
    };
    const auto line = [](CGPattern* piece, CGDPPoint* from, CGDPPoint* to) {
        auto* l = new CGDPLine(piece, 0, 1);
        CGDCtrlPointList nodes;
        for (CGDPPoint* p : {from, to}) {
            auto* node = new CGDCtrlPoint();
            node->m_pPoint = p;
            nodes.AddTail(node);
        }
        l->SetNodes(nodes);
        piece->AddCtrlPoint(l);
        return l;
    };
    const auto add = [](CGPattern* piece, CGPPrimitive* item) {
        piece->AddPrimitive(item);
        piece->AddToSize(-1, item);
    };
    const auto vdart = [&](int leg1, int leg2, CPoint apex) {
        CGDPPoint* tip = point(b, apex);
        auto* dart = new CGVDart(b);
        dart->SetParams(CVDartParams{border, At(b, leg1)->m_pPoint, At(b, leg2)->m_pPoint, tip,
                                     line(b, tip, At(b, leg1)->m_pPoint), 1000});
        add(b, dart);
        return dart;
    };
    CGVDart* kept = vdart(1, 2, {35 * kMM, 20 * kMM});
    vdart(4, 5, {80 * kMM, 25 * kMM});
    auto* quilt = new CGQuiltLines(b);
    CQuiltParams values;
    values.straightPattern = 1;
    values.ref1 = point(b, {10 * kMM, 10 * kMM});
    values.ref2 = point(b, {20 * kMM, 10 * kMM});
    values.spacing = 1000;
    quilt->SetParams(values, {new CGCurveRange(border, nullptr, At(b, 0)->m_pPoint, At(b, 0)->m_pPoint)});
    add(b, quilt);

    CGPattern* a = AddA();
    // In A's frame (x along its bottom side, y up its edge) laid onto B at (100 + x, y).
    const auto inA = [](double x, double y) {
        return CPoint(static_cast<int>(std::lround((500.0 - y) * kMM)), static_cast<int>(std::lround((300.0 + x) * kMM)));
    };
    CGDPPoint *legA = point(a, inA(20, 10)), *legB = point(a, inA(30, 10)), *tip = point(a, inA(25, 30));
    auto* inner = new CGInnerVDart(a);
    inner->SetParams(CInnerVDartParams{legA, legB, tip, line(a, legA, tip), 500, 300});
    add(a, inner);

    ASSERT_TRUE(JoinPatterns(a, At(a, 0), At(a, 3), b, At(b, 3), At(b, 6), CJoinOptions{}));
    const std::vector<CGVDart*> darts = Items<CGVDart>(b);
    ASSERT_EQ(darts.size(), 1u);
    EXPECT_EQ(darts[0], kept);

    CGCurveRangeList ranges;
    quilt->GetRanges(&ranges);
    ASSERT_EQ(ranges.size(), 1u);
    // The kept arc runs from B2 round to B1.
    EXPECT_EQ(ranges[0]->m_pStart->GetPos(1), CPoint(100 * kMM, 50 * kMM));
    EXPECT_EQ(ranges[0]->m_pEnd->GetPos(1), CPoint(100 * kMM, 0));

    const std::vector<CGInnerVDart*> inners = Items<CGInnerVDart>(b);
    ASSERT_EQ(inners.size(), 1u);
    CInnerVDartParams got;
    inners[0]->GetParams(&got);
    ASSERT_NE(got.apex, nullptr);
    EXPECT_TRUE(b->FindCtrlPoint(got.apex));
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_TRUE(b->IsInSize(s, inners[0]));
        const int right = 100 + 5 * (s - 1);
        EXPECT_NEAR(got.apex->GetPos(s).x, (right + 25) * kMM, 2);
        EXPECT_NEAR(got.apex->GetPos(s).y, 30 * kMM, 2);
        EXPECT_NEAR(got.legStart->GetPos(s).x, (right + 20) * kMM, 2);
        EXPECT_NEAR(got.legEnd->GetPos(s).y, 10 * kMM, 2);
    }
}

// Stitch records on a border cut down to its kept arc (B2 round to B1; the
// middle of the right edge goes): a lone record running round the whole
// border becomes a run from the head to the tail; a run that went on over
// the part that goes starts again at the head; a run over it from the tail
// no longer leaves the tail. And the lone record's run through a join.
TEST_F(PieceJoinTest, StitchRunsAreCarriedToTheArcsEnds) {
    struct Record {
        int index;
        int backward, forward, forwardLength;
    };
    struct Expected {
        int index;
        bool present;
        int backward = 0, forward = 0;
    };
    struct Case {
        const char* name;
        std::vector<Record> records;
        std::vector<Expected> expected;
    };
    const Case cases[] = {
        {"one record round the whole border",
         {{2, 1, 1, 0}},
         {{2, false}, {3, true, 0, 1}, {1, true, 1, 0}}},
        {"a run from the dropped middle on to the next record",
         {{2, 0, 1, 0}, {4, 1, 0, 0}},
         {{3, true, 0, 1}, {1, false}, {4, true, 1, 0}}},
        {"a run from the tail over the dropped edge",
         {{1, 1, 1, 0}, {4, 1, 1, 0}},
         {{1, true, 1, 0}, {3, true, 0, 1}, {4, true, 1, 1}}},
        {"a run of its own length from the dropped middle: not carried",
         {{2, 0, 1, 3000}, {4, 1, 0, 0}},
         {{3, false}, {1, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        CGPattern* b = AddB();
        for (const Record& r : c.records) {
            auto* record = new CGSeamParam();
            record->m_pOwner = At(b, r.index);
            record->m_backward.m_bEnabled = r.backward;
            record->m_forward.m_bEnabled = r.forward;
            record->m_forward.m_nLength = r.forwardLength;
            record->m_forward.m_nDistanceA = 100 + r.index;
            At(b, r.index)->m_pStitch = record;
        }
        CarrySeamParamsToEnds(Border(b), CKeptArc{At(b, 3), At(b, 4), At(b, 0), At(b, 1)});
        for (const Expected& e : c.expected) {
            SCOPED_TRACE(e.index);
            CGSeamParam* record = At(b, e.index)->m_pStitch;
            ASSERT_EQ(record != nullptr, e.present);
            if (!record) continue;
            EXPECT_EQ(record->m_pOwner, At(b, e.index));
            EXPECT_EQ(record->m_backward.m_bEnabled, e.backward);
            EXPECT_EQ(record->m_forward.m_bEnabled, e.forward);
        }
    }
    // In a join: B's stitches round its whole border now run along its kept
    // arc, from the joint where A's outline ends to the one where it begins.
    SetUp();
    CGPattern* b = AddB();
    CGPattern* a = AddA();
    auto* record = new CGSeamParam();
    record->m_pOwner = At(b, 2);
    record->m_backward.m_bEnabled = record->m_forward.m_bEnabled = 1;
    record->m_forward.m_nDistanceA = 400;
    At(b, 2)->m_pStitch = record;
    ASSERT_TRUE(JoinPatterns(a, At(a, 0), At(a, 3), b, At(b, 1), At(b, 3), CJoinOptions{}));
    std::vector<int> withRecord;
    for (int i = 0; i < Border(b)->GetCtrlPointCount(); ++i)
        if (At(b, i)->m_pStitch) withRecord.push_back(i);
    ASSERT_EQ(withRecord, (std::vector<int>{0, 3}));
    EXPECT_EQ(At(b, 0)->m_pStitch->m_forward.m_bEnabled, 1);
    EXPECT_EQ(At(b, 0)->m_pStitch->m_forward.m_nDistanceA, 400);
    EXPECT_EQ(At(b, 0)->m_pStitch->m_backward.m_bEnabled, 0);
    EXPECT_EQ(At(b, 3)->m_pStitch->m_backward.m_bEnabled, 1);
    EXPECT_EQ(At(b, 3)->m_pStitch->m_forward.m_bEnabled, 0);
}

TEST_F(PieceJoinTest, OtherEndsOfTheEdgeFromOnePointEach) {
    CGPattern* b = AddB();
    CGPattern* a = AddA();
    CGPCtrlPoint *endA = nullptr, *endB = nullptr;
    // From A1 and B1: B's right edge as far as the middle point (25 mm)
    // matches A's edge as far as its middle best.
    FindCommonEdgeFromPoints(1, At(a, 0), At(b, 1), &endA, &endB);
    EXPECT_EQ(endA, At(a, 4));
    EXPECT_EQ(endB, At(b, 2));
    // A tie: two equal squares; A's previous and B's next key point win.
    CGPattern* sq1 = AddPiece({{{0, 0}, {0, 0}, {0, 0}},
                               {{4000, 0}, {4000, 0}, {4000, 0}},
                               {{4000, 4000}, {4000, 4000}, {4000, 4000}},
                               {{0, 4000}, {0, 4000}, {0, 4000}}});
    CGPattern* sq2 = AddPiece({{{9000, 0}, {9000, 0}, {9000, 0}},
                               {{13000, 0}, {13000, 0}, {13000, 0}},
                               {{13000, 4000}, {13000, 4000}, {13000, 4000}},
                               {{9000, 4000}, {9000, 4000}, {9000, 4000}}});
    FindCommonEdgeFromPoints(1, At(sq1, 0), At(sq2, 0), &endA, &endB);
    EXPECT_EQ(endA, At(sq1, 3));
    EXPECT_EQ(endB, At(sq2, 1));
    // Curve points are passed over on the way to a key point.
    CGPattern* bent = AddPiece({{{0, 0}, {0, 0}, {0, 0}},
                                {{2000, -500}, {2000, -500}, {2000, -500}},
                                {{4000, 0}, {4000, 0}, {4000, 0}},
                                {{4000, 4000}, {4000, 4000}, {4000, 4000}}},
                               {CPT_CORNER, CPT_CURVE, CPT_CORNER, CPT_CORNER});
    FindCommonEdgeFromPoints(1, At(bent, 0), At(sq2, 1), &endA, &endB);
    EXPECT_NE(endA, At(bent, 1));
    // Nothing for a missing point or one point twice.
    for (auto [p, q] : {std::pair{At(a, 0), static_cast<CGPCtrlPoint*>(nullptr)}, std::pair{At(a, 0), At(a, 0)}}) {
        FindCommonEdgeFromPoints(1, p, q, &endA, &endB);
        EXPECT_EQ(endA, nullptr);
        EXPECT_EQ(endB, nullptr);
    }
}

}  // namespace
