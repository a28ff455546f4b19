// Joining two pieces along their common edge: where A lands in every size,
// which edges are refused, the border items on the edge that goes, the join
// line, and the search for the other ends of the edge.
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GCraftPicture.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "model/piece/GSeamParam.h"
#include "model/piece/SeamCorners.h"
#include "tools/pieceops/PieceJoin.h"

#include <gtest/gtest.h>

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
    CGPattern* AddA(double edge = 50.0) {
        const auto placed = [&](double x, double y, int grow) {
            CGradedPoint out;
            for (int s = 0; s < 3; ++s) {
                const double gx = x + grow * (s - 1);
                out.push_back(CPoint(static_cast<int>(std::lround((500.0 - y) * kMM)),
                                     static_cast<int>(std::lround((300.0 + gx) * kMM))));
            }
            return out;
        };
        return AddPiece({placed(0, 0, 0), placed(60, 0, 2), placed(60, edge, 2), placed(0, edge, 0),
                         placed(0, edge / 2, 0)});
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
        int curves;
    };
    for (const Case& c : {Case{"dropped", 0, 0}, Case{"kept", 1, 1}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        CGPattern* b = AddB();
        CGPattern* a = AddA();
        CJoinOptions options;
        options.keepJoinLine = c.keep;
        ASSERT_TRUE(JoinPatterns(a, At(a, 0), At(a, 3), b, At(b, 1), At(b, 3), options));
        std::vector<CGAssistantCurve*> curves;
        for (POSITION pos = b->GetFirstPrimitivePosition(); pos;)
            if (auto* curve = dynamic_cast<CGAssistantCurve*>(b->GetNextPrimitive(pos))) curves.push_back(curve);
        ASSERT_EQ(static_cast<int>(curves.size()), c.curves);
        if (curves.empty()) continue;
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
