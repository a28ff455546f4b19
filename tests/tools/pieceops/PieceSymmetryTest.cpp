// Making border points segment ends, turning darts and pleats into assistant
// lines, and preparing a fold axis: the outline kept, every size handled, the
// notches and allowances along the axis.
#include "model/kinds/GPointMark.h"
#include "geometry/Distances.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PolylineIntersect.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GGradeDataLabel.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GLengthRecord.h"
#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GCraftPicture.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GPatternText.h"
#include "model/kinds/GQuiltLines.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GBorder.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "model/piece/GSeamParam.h"
#include "settings/ToolSettings.h"
#include "tools/pieceops/BendJoin.h"
#include "tools/pieceops/CutAlongLine.h"
#include "tools/pieceops/SymmetryOps.h"
#include "tools/pieceops/SymmetryPattern.h"
#include "SeamLineDropWatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Tests state lengths in millimetres and points store whole units, so 12.5 mm becomes 1250.
// Rounding to whole units can shift a result by 0.01 mm, which is why many comparisons below allow
// one or two units instead of asking for equality.
constexpr int kMM = 100;  // units per millimetre of the test style
constexpr int kSizes = 3;
// With the base in the middle there is one size below it and one above, so the factor s - kBase
// runs over -1, 0 and 1. A growth of 5 mm on a point at x = 100 gives 95, 100 and 105 mm. A result
// that is right in the base alone still fails in the outer two.
constexpr int kBase = 1;

// The tests fill this by position, so the order of the fields matters: {100, 0, CPT_CORNER, 5}
// sets the growth along x. A spec that needs the grading flag has to write both growths first, as
// in {80, 0, CPT_CORNER, 0, 0, 1}.
struct CPointSpec {
    double x, y;  // mm, base size
    int type;
    double grow = 0.0;  // mm along x per size from the base
    double growY = 0.0;  // mm along y per size
    int grading = 0;     // the control point's grading flag
};

// Holds one style with one piece and, once Border has run, that piece's border. The helpers At,
// Outline, Types and Segments read m_border, so a test calls Border before any of them. Points and
// lines go into whatever m_piece names at that moment. The operations under test change these
// objects in place, so tests copy positions, outlines or counts beforehand when they want to
// compare.
class PieceSymmetryTest : public ::testing::Test {
protected:
    // Tests with a table of cases call this again at the top of each case to start from a fresh
    // piece. Assigning the new style destroys the previous one, so pointers kept from an earlier
    // case must not be used afterwards. m_border is not reset here, so a Border call has to follow
    // before At or Outline.
    void SetUp() override {
        m_style = std::make_unique<CGStyle>("", "test", "", "", "", CGStyle::kCurrentVersion, kMM);
        for (int s = 0; s < kSizes; ++s) m_style->InsertSize(s, "S" + std::to_string(s), RGB(0, 0, 0), 1, "g", 0);
        m_style->SetBaseSize(kBase);
        m_piece = new CGPattern(m_style.get());
        m_style->AddPattern(m_piece);
    }

    // Places the point in each size at the base position plus the growth times s - kBase. Pt(50,
    // 30, 2, 3) stands at 4800,2700, then 5000,3000, then 5200,3300 units. The values are rounded
    // and not just cast, because a product such as 100.05 * 100 may land a hair under a whole
    // number and lose a unit.
    CGDPPoint* Pt(double x, double y, double grow = 0.0, double growY = 0.0) {
        auto* p = new CGDPPoint(m_piece, 0, 1);
        for (int s = 0; s < kSizes; ++s)
            p->SetPos(s, static_cast<int>(std::lround((x + grow * (s - kBase)) * kMM)),
                      static_cast<int>(std::lround((y + growY * (s - kBase)) * kMM)));
        m_piece->AddCtrlPoint(p);
        return p;
    }

    CGBorder* Border(const std::vector<CPointSpec>& points) { return m_border = BorderIn(m_piece, points); }
    // Builds a border in any piece and returns it without touching m_border, so a test can make a
    // second piece while At and Outline still speak of the first. Border is the variant that also
    // stores the result.
    CGBorder* BorderIn(CGPattern* piece, const std::vector<CPointSpec>& points) {
        // After this swap m_piece is the target and the parameter holds the fixture's own piece.
        // The second swap at the end puts it back, so a return added between the two would leave
        // the fixture on the wrong piece. When called through Border both are the same and the
        // swaps have no effect.
        std::swap(piece, m_piece);  // Pt makes the points in m_piece
        auto* border = new CGBorder(m_piece);
        m_piece->AddPrimitive(border);
        // Passing -1 instead of a size index lists the element in all sizes. Adding a primitive to
        // the piece and listing it in sizes are separate steps; tests that want an element in some
        // sizes only name those indexes here.
        m_piece->AddToSize(-1, border);
        for (const CPointSpec& spec : points) {
            auto* c = new CGPCtrlPoint(border);
            c->m_nType = spec.type;
            c->m_pPoint = Pt(spec.x, spec.y, spec.grow, spec.growY);
            c->m_bGrading = spec.grading;
            border->AddCtrlPointTail(c, 0);
        }
        border->SetModified(-1);
        std::swap(piece, m_piece);
        return border;
    }

    // The nodes take the given points themselves, not copies. A line built from At(1)->m_pPoint
    // therefore ends on the border's own point and moves with it in each size, which is how the
    // cutting tests tie a line to the border. Nodes start out as corners; a test that needs a
    // curve changes the type afterwards.
    CGDPLine* Line(std::initializer_list<CGDPPoint*> points) {
        auto* line = new CGDPLine(m_piece, 0, 1);
        CGDCtrlPointList nodes;
        for (CGDPPoint* p : points) {
            auto* node = new CGDCtrlPoint;
            node->m_nType = NODE_CORNER;
            node->m_pPoint = p;
            nodes.AddTail(node);
        }
        line->SetNodes(nodes);
        m_piece->AddCtrlPoint(line);
        return line;
    }

    // The line on an assistant curve listed in every size.
    CGAssistantCurve* Assist(CGDPLine* line) {
        auto* curve = new CGAssistantCurve(m_piece, line);
        m_piece->AddPrimitive(curve);
        m_piece->AddToSize(-1, curve);
        return curve;
    }
    // The index counts from the border's first point and is looked up anew on each call.
    // Operations that insert or remove points shift it: splitting the five-point arc border moves
    // the arc's top from index 3 to index 4. Tests that follow one point through a change keep the
    // pointer instead.
    CGPCtrlPoint* At(int i) const { return m_border->GetCtrlPointByIndex(i); }
    static std::vector<CGDPPoint*> NodePointsOf(const CGDPLine* line) {
        std::vector<CGDPPoint*> out;
        for (POSITION pos = line->GetFirstNodePosition(); pos;) out.push_back(line->GetNextNode(pos)->m_pPoint);
        return out;
    }
    CPointList Outline(int size) const {
        CPointList out;
        m_border->GetPolyline(size, &out);
        return out;
    }
    // Lists the raw type numbers in border order, so one comparison covers the number of points,
    // their order and their types together.
    std::vector<int> Types() const {
        std::vector<int> out;
        for (POSITION pos = m_border->GetFirstCtrlPointPosition(); pos;)
            out.push_back(m_border->GetNextCtrlPoint(pos)->m_nType);
        return out;
    }
    // Walks the border from its first corner: FindFirstCorner sets both the start and the stop
    // position, and GetNextSegment moves pos on until it reports that no segment is left. The
    // count is the number of successful steps, so turning one inner point into a corner should
    // raise it by one.
    int Segments() const {
        POSITION stop = nullptr;
        POSITION pos = m_border->FindFirstCorner(&stop);
        CCtrlPointList seg;
        int n = 0;
        while (m_border->GetNextSegment(stop, &pos, &seg)) ++n;
        return n;
    }
    // The dynamic_cast also matches derived kinds, so Items<CGNotchBase> finds a CGNotch and
    // Items<CGHoleRow> finds drill holes and buttonholes alike. Results come in the order of the
    // piece's list; the dart and pleat tests lean on that when they take curves[1] as the second
    // line made.
    template <class Kind>
    std::vector<Kind*> Items() const {
        std::vector<Kind*> out;
        for (POSITION pos = m_piece->GetFirstPrimitivePosition(); pos;)
            if (auto* k = dynamic_cast<Kind*>(m_piece->GetNextPrimitive(pos))) out.push_back(k);
        return out;
    }
    // Measures in one direction only: how far the points of the first outline stray from the
    // second. A bulge present only in the second would go unnoticed, so tests of an unchanged
    // shape call it both ways round. An empty first list gives 0, which counts as a perfect match.
    static double Farthest(const CPointList& from, const CPointList& to) {
        double worst = 0.0;
        for (const CPoint& p : from) worst = std::max(worst, DistanceToPolyline(p.x, p.y, to));
        return worst;
    }

    std::unique_ptr<CGStyle> m_style;
    CGPattern* m_piece = nullptr;
    CGBorder* m_border = nullptr;
};

// A 100 x 50 mm rectangle whose top edge is a smooth curve bulging upwards
// through three curve points; the right side grows 5 mm a size.
std::vector<CPointSpec> CurvedTop() {
    // The points run counter-clockwise from the origin: indexes 2 and 6 are the corners of the top
    // edge and 3 to 5 its curve points. The growth falls from 5 mm at the right to nothing at the
    // left, so the top stretches with the sizes and does not just shift.
    return {{0, 0, CPT_CORNER},       {100, 0, CPT_CORNER, 5},   {100, 50, CPT_CORNER, 5},
            {75, 60, CPT_CURVE, 4},   {50, 63, CPT_CURVE, 2.5},  {25, 60, CPT_CURVE, 1},
            {0, 50, CPT_CORNER}};
}

TEST_F(PieceSymmetryTest, SplittingKeepsTheOutlineAndMakesTheEndsCorners) {
    // Here a and b are indexes into the points and segmentsAdded counts how many of the two were
    // not segment ends before. In the second case index 4 is the curve point at 50,63, inside the
    // top edge, while index 0 is a corner already, so one segment is added.
    struct Case {
        const char* name;
        std::vector<CPointSpec> points;
        int a, b;
        int segmentsAdded;
    };
    const Case cases[] = {
        {"two corners: nothing but corners", CurvedTop(), 0, 2, 0},
        {"a point inside a smooth segment", CurvedTop(), 4, 0, 1},
        // A half circle over the top edge as one three-point arc.
        {"an arc split at its middle",
         {{0, 0, CPT_CORNER}, {100, 0, CPT_CORNER}, {100, 50, CPT_CORNER}, {50, 100, CPT_ARC}, {0, 50, CPT_CORNER}},
         3, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Border(c.points);
        const CPointList before = Outline(kBase);
        const int segments = Segments();
        const int count = m_border->GetCtrlPointCount();
        CGPCtrlPoint *a = At(c.a), *b = At(c.b);
        SplitBorderAtPoints(a, b);
        EXPECT_EQ(a->m_nType, CPT_CORNER);
        EXPECT_EQ(b->m_nType, CPT_CORNER);
        EXPECT_EQ(Segments(), segments + c.segmentsAdded);
        const CPointList after = Outline(kBase);
        // A curve split in two is fitted again and need not match the old one to the unit. The
        // allowance is 0.05 * 100 + 1 = 6 units, or 0.06 mm, and it is checked in both directions
        // so that neither outline may have a bulge the other lacks.
        EXPECT_LE(Farthest(before, after), 0.05 * kMM + 1);
        EXPECT_LE(Farthest(after, before), 0.05 * kMM + 1);
        if (c.segmentsAdded == 0) {
            EXPECT_EQ(m_border->GetCtrlPointCount(), count);
            // The list is CurvedTop's own sequence, three corners, three curve points and a
            // corner, with 16 for CPT_CORNER and 2 for CPT_CURVE. Splitting between points that
            // are corners already must leave both the count and the types as they were.
            EXPECT_EQ(Types(), (std::vector<int>{16, 16, 16, 2, 2, 2, 16}));
        } else {
            // The specs leave the grading flag at 0 for these points, so a set flag can only come
            // from the split: a point that becomes a segment end also becomes a graded one.
            EXPECT_TRUE(a->m_bGrading);
        }
    }
}

TEST_F(PieceSymmetryTest, AnArcSplitAtItsMiddleGivesTwoArcsWithNewMiddles) {
    // The arc from 100,50 over 50,100 to 0,50 is half a circle about 50,50 with radius 50 mm.
    // Cutting it at the top leaves two quarters, and since an arc here is given by three points
    // each quarter needs a middle of its own. That makes 5 + 2 = 7 points.
    Border({{0, 0, CPT_CORNER}, {100, 0, CPT_CORNER}, {100, 50, CPT_CORNER}, {50, 100, CPT_ARC}, {0, 50, CPT_CORNER}});
    CGPCtrlPoint* top = At(3);
    SplitBorderAtPoints(top, At(1));
    // 100,50 - new - top - new - 0,50: each new middle is typed as an arc
    // point and lies on the old circle inside its own quarter, near its
    // middle (the farthest sample from the quarter's chord).
    ASSERT_EQ(m_border->GetCtrlPointCount(), 7);
    EXPECT_EQ(Types(), (std::vector<int>{16, 16, 16, 8, 16, 8, 16}));
    const double pi = std::acos(-1.0);
    // Seen from the centre at 50,50 the right quarter spans 0 to 90 degrees and the left one 90 to
    // 180, so the ideal middles are at 45 and 135. They sit at indexes 3 and 5 because the old
    // top, now a corner, lies between them at 4.
    for (const auto& [index, degrees] : {std::pair{3, 45.0}, std::pair{5, 135.0}}) {
        const CPoint p = At(index)->m_pPoint->GetPos(kBase);
        const double dx = p.x - 50.0 * kMM, dy = p.y - 50.0 * kMM;
        EXPECT_NEAR(std::hypot(dx, dy), 50.0 * kMM, 0.1 * kMM) << index;
        // The radius is held to 0.1 mm but the angle to 5 degrees, about 4.4 mm along this circle.
        // Any point well inside the quarter describes the same arc, so being on the circle matters
        // and being exactly halfway does not.
        EXPECT_NEAR(std::atan2(dy, dx) * 180.0 / pi, degrees, 5.0) << index;
    }
}

// Splitting the border's segments keeps its shape, and with it the border's
// seam-line copy (holding the cut line) and its places in every size.
TEST_F(PieceSymmetryTest, SplittingSegmentsKeepsTheSeamLineCopy) {
    Border({{0, 0, CPT_CORNER}, {100, 0, CPT_CORNER}, {100, 50, CPT_CORNER}, {50, 100, CPT_ARC}, {0, 50, CPT_CORNER}});
    auto* copy = new CGSeamLine(m_piece);
    m_piece->AddPrimitive(copy);
    m_piece->AddToSize(-1, copy);
    // The link runs both ways: the copy is told its border here and the border is told its copy on
    // the next line. The test later asks the border for its partner, so both have to be set.
    copy->SetBorder(m_border, 1);
    m_border->SetSeamLinePartner(copy);
    // The first pair is spelled out so that the type of the whole list can be deduced; the rest
    // follow as plain braces. The points are given 1 mm of growth below, so the three sizes differ
    // and a copy that took one size's places for another would show up.
    for (const auto& [x, y] : {std::pair{-10.0, -10.0}, {110.0, -10.0}, {110.0, 55.0}, {50.0, 110.0}, {-10.0, 55.0}}) {
        auto* c = new CGPCtrlPoint(copy);
        c->m_nType = CPT_CORNER;
        c->m_pPoint = Pt(x, y, 1.0);
        copy->AddCtrlPointTail(c, 0);
    }
    copy->SetModified(-1);
    // Positions are stored flat, one point after another: point 2 in size 1 is at 2 * 3 + 1 = 7.
    // They are values, taken before the split, so later moves of the copy's points cannot change
    // them.
    std::vector<CPoint> before;  // [point * kSizes + size]
    for (int i = 0; i < 5; ++i)
        for (int s = 0; s < kSizes; ++s) before.push_back(copy->GetCtrlPointByIndex(i)->m_pPoint->GetPos(s));
    SplitBorderAtPoints(At(3), At(1));
    ASSERT_EQ(m_border->GetCtrlPointCount(), 7);
    // The border goes from five points to seven, while its partner has to be the same object with
    // its own five points. The split must therefore neither replace the copy nor insert matching
    // points into it.
    ASSERT_EQ(m_border->GetSeamLinePartner(), copy);
    ASSERT_EQ(copy->GetCtrlPointCount(), 5);
    for (int i = 0; i < 5; ++i)
        for (int s = 0; s < kSizes; ++s) {
            EXPECT_TRUE(m_piece->IsInSize(s, copy)) << s;
            EXPECT_EQ(copy->GetCtrlPointByIndex(i)->m_pPoint->GetPos(s), before[static_cast<std::size_t>(i * kSizes + s)])
                << i << " size " << s;
        }
}

TEST_F(PieceSymmetryTest, ATwoPointStretchBecomesAStraightEdge) {
    Border(CurvedTop());
    CCtrlPointList stretch;
    // Takes the whole top edge with both end corners, indexes 2 to 6, as the stretch to be
    // refitted.
    for (int i = 2; i <= 6; ++i) stretch.AddTail(At(i));
    CPointList straight;
    straight.AddTail(CPoint(100 * kMM, 50 * kMM));
    // The repeated point makes the list three entries long though it describes one straight edge
    // from 100,50 to 0,50. Equal neighbours must not count as a further point, and with two
    // distinct points left the requested spline has to give way to a plain edge.
    straight.AddTail(CPoint(100 * kMM, 50 * kMM));
    straight.AddTail(CPoint(0, 50 * kMM));
    RefitBorderStretch(kBase, straight, SEG_SPLINE, stretch);
    ASSERT_EQ(stretch.GetCount(), 2);
    EXPECT_EQ(stretch.GetHead(), At(2));
    // The tail is still index 6 of the border, so the call shortens the list it was given from
    // five entries to two and leaves the border's own sequence alone. A caller must read the
    // result from the list.
    EXPECT_EQ(stretch.GetTail(), At(6));
    EXPECT_EQ(At(2)->m_nType, CPT_CORNER);
    EXPECT_EQ(At(6)->m_nType, CPT_CORNER);
}

TEST_F(PieceSymmetryTest, FindingAPointPrefersAnExactHitOverANearerEarlierOne) {
    // In units the first three points are at x = 0, 1003 and 1000. A query at 1000 is within reach
    // of index 1, which comes first, but index 2 matches exactly and wins. A query at 1005 matches
    // neither exactly and gets index 1, 2 units away. At 1050 the nearest is 47 units off, and
    // nothing is found.
    Border({{0, 0, CPT_CORNER}, {10.03, 0, CPT_CORNER}, {10, 0, CPT_CORNER}, {0, 10, CPT_CORNER}});
    CCtrlPointList list;
    m_border->CopyCtrlPoints(&list);
    const struct {
        CPoint q;
        int index;  // -1: none
    } cases[] = {{{10 * kMM, 0}, 2}, {{10 * kMM + 5, 0}, 1}, {{10 * kMM + 50, 0}, -1}};
    for (const auto& c : cases) {
        const POSITION at = FindCtrlPointAt(kBase, c.q, list);
        EXPECT_EQ(at ? list.IndexOf(at) : -1, c.index) << c.q.x;
    }
}

// A 100 mm square with a V dart on its bottom edge (mouth 40-60 mm, apex at
// 50, 30), the mouth and apex moving 2 mm a size.
TEST_F(PieceSymmetryTest, AVDartBecomesTwoLegsMirroredInEverySize) {
    Border({{0, 0, CPT_CORNER},
            {40, 0, CPT_OPENING_FIRST, 2},
            {60, 0, CPT_OPENING_SECOND, 2},
            {100, 0, CPT_CORNER},
            {100, 100, CPT_CORNER},
            {0, 100, CPT_CORNER}});
    CGDPPoint *l1 = At(1)->m_pPoint, *l2 = At(2)->m_pPoint;
    CGDPPoint* apex = Pt(50, 30, 2, 3);
    // The bend sits off the straight leg and grades differently from the apex, so the leg has a
    // different shape in each size. Mirroring the base and reusing that result elsewhere would
    // then miss in the outer sizes.
    CGDPPoint* bend = Pt(47, 15, 2, 1);
    auto* dart = new CGVDart(m_piece);
    CGDPLine* leg = Line({l1, bend, apex});
    CGDCtrlPoint* labelled = nullptr;
    for (POSITION pos = leg->GetFirstNodePosition(); pos;)
        if (CGDCtrlPoint* node = leg->GetNextNode(pos); node->m_pPoint == bend) labelled = node;
    ASSERT_NE(labelled, nullptr);
    // The label and the section mode below are set on the bend alone and to values a fresh node
    // would hardly have, so finding them on the mirrored node shows that they were copied from
    // this one.
    labelled->SetGradeLabel(new CGGradeDataLabel(nullptr, CPoint(300, 200)));
    labelled->m_nSectionMode = 2;
    // The dart is given one leg only, from the first mouth point to the apex. The second line
    // expected below has to come from mirroring that leg about the dart's centre line.
    dart->SetParams(CVDartParams{m_border, l1, l2, apex, leg, 1500});
    m_piece->AddPrimitive(dart);
    // The dart is listed in the outer two sizes but not in the base. The lines that replace it
    // have to follow that listing, so a conversion that simply adds them to all sizes fails.
    m_piece->AddToSize(0, dart);
    m_piece->AddToSize(2, dart);
    m_piece->RebuildLinks();
    ASSERT_EQ(FindDartOrPleatAtPoint(At(1)), dart);
    ASSERT_EQ(FindDartOrPleatAtPoint(At(3)), nullptr);

    DartToAssistantLines(dart);
    EXPECT_TRUE(Items<CGVDart>().empty());
    EXPECT_EQ(At(1)->m_nType, CPT_CORNER);
    EXPECT_EQ(At(2)->m_nType, CPT_CORNER);
    const std::vector<CGAssistantCurve*> curves = Items<CGAssistantCurve>();
    ASSERT_EQ(curves.size(), 2u);
    for (CGAssistantCurve* curve : curves)
        for (int s = 0; s < kSizes; ++s) EXPECT_EQ(m_piece->IsInSize(s, curve) != 0, s != 1) << s;
    // The second curve carries the mirrored leg. Its ends are the existing points l2 and apex,
    // compared by pointer, so that the line stays attached to the border and to the first leg.
    // Only the bend in between needs a new point.
    CGDPLine* mirrored = curves[1]->GetLine();
    ASSERT_EQ(mirrored->GetNodeCount(), 3);
    POSITION pos = mirrored->GetFirstNodePosition();
    EXPECT_EQ(mirrored->GetNextNode(pos)->m_pPoint, l2);
    // The mirrored node copies every field of its leg's node, its own grade
    // label among them.
    const CGDCtrlPoint* mirroredNode = mirrored->GetNextNode(pos);
    ASSERT_NE(mirroredNode->GetGradeLabel(), nullptr);
    // The node gets a label object of its own with the same offset, and that label's owner is the
    // new node. Sharing the object or keeping the old owner would tie the two lines' labels
    // together.
    EXPECT_NE(mirroredNode->GetGradeLabel(), labelled->GetGradeLabel());
    EXPECT_EQ(mirroredNode->GetGradeLabel()->GetOffset(), CPoint(300, 200));
    EXPECT_EQ(mirroredNode->GetGradeLabel()->m_pOwner, mirroredNode);
    EXPECT_EQ(mirroredNode->m_nSectionMode, 2);
    CGDPPoint* mirroredBend = mirroredNode->m_pPoint;
    EXPECT_EQ(mirrored->GetNextNode(pos)->m_pPoint, apex);
    for (int s = 0; s < kSizes; ++s) {
        SCOPED_TRACE(s);
        // The centre line runs from the mouth's middle to the apex.
        const CPoint m((l1->GetPos(s).x + l2->GetPos(s).x) / 2, 0);
        const CPoint t = apex->GetPos(s), b = bend->GetPos(s), got = mirroredBend->GetPos(s);
        const double dx = t.x - m.x, dy = t.y - m.y;
        // k is how far along the centre line the foot of the perpendicular from the bend lies, as
        // a fraction. In the base m is 50,0, the apex 50,30 and the bend 47,15, so k is 450 / 900
        // = 0.5, the foot is 50,15 and the mirrored bend 53,15. In the largest size the bend at
        // 49,16 goes to 55,16.
        const double k = ((b.x - m.x) * dx + (b.y - m.y) * dy) / (dx * dx + dy * dy);
        EXPECT_NEAR(got.x, 2 * (m.x + k * dx) - b.x, 1.5);
        EXPECT_NEAR(got.y, 2 * (m.y + k * dy) - b.y, 1.5);
    }
}

TEST_F(PieceSymmetryTest, MirroringAboutTwoEqualPointsCopiesTheLine) {
    Border(CurvedTop());
    CGDPPoint *p = Pt(10, 10, 1), *q = Pt(20, 30, 2), *axis = Pt(50, 50);
    // An axis of no length has no direction, and the projection used for mirroring would divide by
    // zero. The expected answer in that case is an unmirrored line, still on new points of its
    // own, with the grading of the originals kept in each size.
    CGDPLine* copy = MirrorDesignLine(Line({p, q}), axis, axis);
    ASSERT_NE(copy, nullptr);
    POSITION pos = copy->GetFirstNodePosition();
    CGDPPoint* first = copy->GetNextNode(pos)->m_pPoint;
    CGDPPoint* second = copy->GetNextNode(pos)->m_pPoint;
    EXPECT_NE(first, p);
    for (int s = 0; s < kSizes; ++s) {
        EXPECT_EQ(first->GetPos(s), p->GetPos(s));
        EXPECT_EQ(second->GetPos(s), q->GetPos(s));
    }
    // No line gives no line: the function has to accept null and hand null back, without needing a
    // check at the call.
    EXPECT_EQ(MirrorDesignLine(nullptr, axis, axis), nullptr);
}

TEST_F(PieceSymmetryTest, AKnifePleatBecomesTwoFoldLinesInItsSizes) {
    Border({{0, 0, CPT_CORNER},
            {30, 0, CPT_OPENING_FIRST},
            {40, 0, CPT_OPENING_SECOND},
            {100, 0, CPT_CORNER},
            {100, 100, CPT_CORNER},
            {40, 100, CPT_OPENING_FIRST},
            {30, 100, CPT_OPENING_SECOND},
            {0, 100, CPT_CORNER}});
    // The border runs left to right along the bottom and right to left along the top, so the
    // opening points of the two edges come in opposite order. The first fold, x = 30, joins index
    // 1 to index 6, and the second, x = 40, joins index 2 to index 5.
    CGDPPoint *p1 = At(1)->m_pPoint, *p3 = At(2)->m_pPoint, *p2 = At(6)->m_pPoint, *p4 = At(5)->m_pPoint;
    auto* pleat = new CGKnifePleat(m_piece, 0);
    CPleatParams params;
    params.firstBorder = m_border;
    params.secondBorder = m_border;
    params.lineStart1 = p1, params.lineEnd1 = p2, params.lineStart2 = p3, params.lineEnd2 = p4;
    // The pleat brings a line for its first fold only. The second line has to be made between
    // lineStart2 and lineEnd2, on those very points, as the pointer checks at the end ask.
    params.pleatLine = Line({p1, p2});
    pleat->SetParams(params);
    m_piece->AddPrimitive(pleat);
    m_piece->AddToSize(2, pleat);
    PleatToAssistantLines(pleat);
    EXPECT_TRUE(Items<CGKnifePleat>().empty());
    const std::vector<CGAssistantCurve*> curves = Items<CGAssistantCurve>();
    ASSERT_EQ(curves.size(), 2u);
    for (CGAssistantCurve* curve : curves) {
        // The border is listed in all sizes and the pleat was listed in size 2 alone. One element
        // in size 0 means that neither of the new curves was put there.
        EXPECT_EQ(m_piece->GetSizeElementCount(0), 1);
        EXPECT_TRUE(m_piece->IsInSize(2, curve));
    }
    CGDPLine* second = curves[1]->GetLine();
    POSITION pos = second->GetFirstNodePosition();
    EXPECT_EQ(second->GetNextNode(pos)->m_pPoint, p3);
    EXPECT_EQ(second->GetNextNode(pos)->m_pPoint, p4);
    for (int i : {1, 2, 5, 6}) EXPECT_EQ(At(i)->m_nType, CPT_CORNER) << i;
}

// ---- The fold axis.

// The rectangle of CurvedTop with straight sides; its right edge (1 to 2) is
// the short part from 1 to 2.
TEST_F(PieceSymmetryTest, AxisPointsAreOrderedAlongTheShorterPart) {
    Border({{0, 0, CPT_CORNER}, {100, 0, CPT_CORNER}, {100, 50, CPT_CORNER}, {0, 50, CPT_CORNER}});
    // From 1 to 2 the border measures 50 mm forwards and 250 mm the other way, so both ways of
    // naming that edge have to end up as 1 then 2. Between the opposite corners 0 and 2 both ways
    // are 150 mm, and with no shorter part the given order stays.
    const struct {
        int first, second;
        int wantFirst;
    } cases[] = {{1, 2, 1}, {2, 1, 1}, {0, 2, 0}, {2, 0, 2}};
    for (const auto& c : cases) {
        CGPCtrlPoint *a = At(c.first), *b = At(c.second);
        // Both pointers are passed by reference and may come back exchanged, so a caller must not
        // go on assuming that a is still the point it named first.
        OrderAxisPoints(a, b);
        EXPECT_EQ(a, At(c.wantFirst)) << c.first << "," << c.second;
    }
}

TEST_F(PieceSymmetryTest, AlignedSizesPutTheAxisOnTheBaseLineKeepingLengths) {
    // The right edge is the axis; it leans outwards in the small size and
    // inwards in the large one, and is longer by 4 mm a size.
    Border({{0, 0, CPT_CORNER}, {100, 0, CPT_CORNER, 5}, {100, 50, CPT_CORNER, -3}, {0, 50, CPT_CORNER}});
    // The specs above grade the corner along x alone. These two calls keep the same x, 103 and 97
    // mm, and add the 4 mm of height per size.
    At(2)->m_pPoint->SetPos(0, 103 * kMM, 46 * kMM);
    At(2)->m_pPoint->SetPos(2, 97 * kMM, 54 * kMM);
    CGDPPoint *g1 = Pt(30, 25), *g2 = Pt(70, 25);
    auto* grain = new CGGrainLine(m_piece);
    grain->SetEnds(g1, g2);
    m_piece->AddPrimitive(grain);
    m_piece->AddToSize(-1, grain);
    // The axis lengths are measured first because aligning moves the points. In the small size the
    // edge runs from 95,0 to 103,46 mm, about 46.7 mm. Afterwards it has to stand on x = 100 and
    // still be that long, not be stretched to the base's 50 mm.
    std::vector<double> lengths;
    for (int s = 0; s < kSizes; ++s) {
        double d = 0.0;
        PointDistanceEx(At(1)->m_pPoint->GetPos(s), At(2)->m_pPoint->GetPos(s), d);
        lengths.push_back(d);
    }
    const CPoint baseA = At(1)->m_pPoint->GetPos(kBase), baseB = At(2)->m_pPoint->GetPos(kBase);
    AlignSizesOnAxis(At(1), At(2));
    for (int s = 0; s < kSizes; ++s) {
        SCOPED_TRACE(s);
        const CPoint a = At(1)->m_pPoint->GetPos(s), b = At(2)->m_pPoint->GetPos(s);
        // The first point has to land exactly on the base line, while the second is placed by
        // direction and length and may be a unit off from rounding.
        EXPECT_EQ(a.x, 100 * kMM);
        EXPECT_NEAR(b.x, 100 * kMM, 1);
        double d = 0.0;
        PointDistanceEx(a, b, d);
        EXPECT_NEAR(d, lengths[static_cast<std::size_t>(s)], 2.0);
        // The grain line's points had no growth and lie off the axis. They must stay where they
        // are in each size, even though the border is turned beneath them.
        EXPECT_EQ(g1->GetPos(s), CPoint(30 * kMM, 25 * kMM));
    }
    EXPECT_EQ(At(1)->m_pPoint->GetPos(kBase), baseA);
    EXPECT_EQ(At(2)->m_pPoint->GetPos(kBase), baseB);
}

TEST_F(PieceSymmetryTest, SeamAllowanceGoesOnlyAlongTheAxisEdge) {
    Border({{0, 0, CPT_CORNER}, {100, 0, CPT_CORNER}, {100, 50, CPT_CORNER}, {0, 50, CPT_CORNER}});
    At(1)->m_pSeam = new CGSeamAllowance(At(1), 1000, 1000, 1, 0, nullptr);
    At(2)->m_pSeam = new CGSeamAllowance(At(2), 1000, 1000, 1, 0, nullptr);
    // The points are passed in reverse on purpose. The axis edge leaves point 1 and arrives at
    // point 2, so the widths to clear are the one after 1 and the one before 2, whichever is named
    // first. The widths on the neighbouring edges stay at 1000.
    ClearAxisSeamAllowance(kBase, At(2), At(1));
    EXPECT_EQ(At(1)->m_pSeam->m_nWidthBefore, 1000);
    EXPECT_EQ(At(1)->m_pSeam->m_nWidthAfter, 0);
    EXPECT_EQ(At(2)->m_pSeam->m_nWidthBefore, 0);
    EXPECT_EQ(At(2)->m_pSeam->m_nWidthAfter, 1000);
    // Points without records are left alone.
    ClearAxisSeamAllowance(kBase, At(3), At(0));
    EXPECT_EQ(At(3)->m_pSeam, nullptr);
}

TEST_F(PieceSymmetryTest, NotchesInsideTheAxisEdgeGoThoseAtItsEndsStay) {
    Border({{0, 0, CPT_CORNER}, {100, 0, CPT_CORNER}, {100, 50, CPT_CORNER}, {0, 50, CPT_CORNER}});
    // The edge is 50 mm long, so 0.5 and 49.5 are both half a millimetre from an end and count as
    // standing at it. The one at 2 mm already belongs to the inside. The notches that stay are
    // dealt with by the functions for the axis ends.
    const struct {
        double along;  // mm from A up the right edge
        bool kept;
    } cases[] = {{0.5, true}, {2.0, false}, {25.0, false}, {49.5, true}};
    std::vector<CGNotch*> notches;
    for (const auto& c : cases) {
        auto* notch = new CGNotch(m_piece);
        notch->SetByDistance(m_border, At(1)->m_pPoint,
                             std::vector<int>(kSizes, static_cast<int>(c.along * kMM)), 1, 0, 0);
        m_piece->AddPrimitive(notch);
        m_piece->AddToSize(-1, notch);
        notches.push_back(notch);
    }
    // A notch on the bottom edge, outside the axis edge.
    auto* other = new CGNotch(m_piece);
    // This one stands in the middle of the bottom edge, which shares point 1 with the axis edge.
    // It guards against removing notches from an edge that merely touches the axis.
    other->SetByDistance(m_border, At(0)->m_pPoint, std::vector<int>(kSizes, 50 * kMM), 1, 0, 0);
    m_piece->AddPrimitive(other);
    m_piece->AddToSize(-1, other);
    DeleteAxisEdgeNotches(At(1), At(2));
    for (std::size_t i = 0; i < notches.size(); ++i)
        EXPECT_EQ(m_piece->FindPrimitive(notches[i]) != nullptr, cases[i].kept) << cases[i].along;
    EXPECT_NE(m_piece->FindPrimitive(other), nullptr);
    DeleteNotchesAtPoint(At(1));
    EXPECT_NE(m_piece->FindPrimitive(notches[0]), nullptr) << "0.5 mm from the point does not stand at it";
}

TEST_F(PieceSymmetryTest, NotchesAtTheAxisEndsAreTurned) {
    // The two functions run one after the other on the same notch. TurnAxisEndNotches may alter
    // the angle only when the notch lies almost along the edge, as at 179.5 degrees; one standing
    // at 90 stays. SetAxisPointNotchAngle then has to give 0 whatever the first call left behind.
    struct Case {
        const char* name;
        double angle;
        double whenSet;  // after SetAxisPointNotchAngle: drawn on the outline, not outside it
        bool turnedOnCancel;
    };
    const Case cases[] = {
        {"across the edge", 90.0, 0.0, false},
        {"along the edge", 179.5, 0.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Border({{0, 0, CPT_CORNER}, {100, 0, CPT_CORNER}, {100, 50, CPT_CORNER}, {0, 50, CPT_CORNER}});
        auto* notch = new CGNotch(m_piece);
        notch->SetByDistance(m_border, At(1)->m_pPoint, std::vector<int>(kSizes, 0), 1, 0, 0);
        CNotchAttributes attributes = notch->GetNotchAttributes();
        attributes.depth = 5 * kMM;
        attributes.width = kMM;
        attributes.angle = c.angle;
        notch->SetNotchAttributes(attributes);
        m_piece->AddPrimitive(notch);
        m_piece->AddToSize(-1, notch);
        TurnAxisEndNotches(At(1), At(2));
        const double turned = notch->GetNotchAttributes().angle;
        EXPECT_EQ(turned != c.angle, c.turnedOnCancel) << turned;
        // Turning adds to or takes from an angle that may already be near the end of its range, so
        // the result is checked to lie between 0 and 360 degrees.
        EXPECT_GE(turned, 0.0);
        EXPECT_LE(turned, 360.0);
        SetAxisPointNotchAngle(At(1));
        EXPECT_EQ(notch->GetNotchAttributes().angle, c.whenSet);
    }
}

// ---- The symmetry itself.

TEST_F(PieceSymmetryTest, ALinkedFoldKeepsTheHalfAndRecordsTheAxis) {
    Border({{0, 0, CPT_CORNER}, {100, 0, CPT_CORNER, 5}, {100, 50, CPT_CORNER, 5}, {0, 50, CPT_CORNER}});
    // The allowance is set for the border as a whole, and the points have no records of their own.
    // The fold has to give the axis ends records, because the allowance now differs between the
    // axis edge and its neighbours; the checks on m_pSeam further down depend on that.
    m_border->SetSeamAllowanceWhole(new CGSeamAllowance(At(0), 1000, 1000, 1, 0, nullptr));
    m_border->SetModified(-1);
    auto* notch = new CGNotch(m_piece);
    notch->SetByDistance(m_border, At(1)->m_pPoint, std::vector<int>(kSizes, 25 * kMM), 1, 0, 0);
    m_piece->AddPrimitive(notch);
    m_piece->AddToSize(-1, notch);
    // The fold moves the points, so each size is copied first. The right edge stands at 95, 100
    // and 105 mm and has to end at 100 in each, which shifts the small size by +5 mm and the large
    // one by -5. The left corners move along, to x = 5 and x = -5.
    std::vector<std::vector<CPoint>> before;
    for (int s = 0; s < kSizes; ++s) {
        std::vector<CPoint> ring;
        for (int i = 0; i < 4; ++i) ring.push_back(At(i)->m_pPoint->GetPos(s));
        before.push_back(ring);
    }
    // Counts the calls of the callback that precedes the change. A fold that goes through must
    // announce itself once, and the refused ones in a later test must not announce anything.
    int announced = 0;
    // Clicked top first: the points are put in the border's order.
    ASSERT_EQ(ApplyPieceSymmetry(At(2), At(1), false, true, [&] { ++announced; }), ESymmetryResult::Done);
    EXPECT_EQ(announced, 1);
    ASSERT_EQ(m_border->GetCtrlPointCount(), 4);
    // The outline keeps its shape; each size is moved so that its axis lies
    // on the base size's, the right edge at 100 mm.
    for (int s = 0; s < kSizes; ++s)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(At(i)->m_pPoint->GetPos(s), before[s][i] - CSize(5 * kMM * (s - kBase), 0)) << s << "," << i;
    CGDPPoint *axisA = nullptr, *axisB = nullptr;
    m_piece->GetSymmetryAxis(&axisA, &axisB);
    EXPECT_EQ(axisA, At(1)->m_pPoint);
    EXPECT_EQ(axisB, At(2)->m_pPoint);
    ASSERT_NE(At(1)->m_pSeam, nullptr);
    ASSERT_NE(At(2)->m_pSeam, nullptr);
    EXPECT_EQ(At(1)->m_pSeam->m_nWidthAfter, 0);
    EXPECT_EQ(At(2)->m_pSeam->m_nWidthBefore, 0);
    EXPECT_EQ(At(2)->m_pSeam->m_nWidthAfter, 1000);
    EXPECT_EQ(m_piece->FindPrimitive(notch), nullptr);

    // Cancelling keeps the half, without allowance along the former axis.
    ASSERT_TRUE(CancelPieceSymmetry(m_piece, nullptr));
    EXPECT_FALSE(m_piece->HasSymmetryAxis());
    EXPECT_EQ(At(1)->m_pSeam->m_nWidthAfter, 0);
    // A second call finds no axis to remove and has to say so by returning false. The result
    // therefore tells a caller whether anything was changed.
    EXPECT_FALSE(CancelPieceSymmetry(m_piece, nullptr));
}

TEST_F(PieceSymmetryTest, AnUnlinkedFoldDoublesThePieceIntoOneOutline) {
    Border({{0, 0, CPT_CORNER}, {100, 0, CPT_CORNER, 5}, {100, 50, CPT_CORNER, 5}, {0, 50, CPT_CORNER}});
    // Two neighbouring points are named as a segment, without a link between the halves, and no
    // callback is given, so a null callback has to be accepted.
    ASSERT_EQ(ApplyPieceSymmetry(At(1), At(2), true, false, nullptr), ESymmetryResult::Done);
    ASSERT_EQ(m_style->GetPatternCount(), 1);
    EXPECT_EQ(m_style->GetPatternAt(0), m_piece);
    EXPECT_FALSE(m_piece->HasSymmetryAxis());
    for (int s = 0; s < kSizes; ++s) {
        SCOPED_TRACE(s);
        // The half is 95, 100 and 105 mm wide in the three sizes, and the doubled piece has twice
        // that area. The base gives 2 * 100 * 50 = 10000 mm². The tolerance matches one unit of
        // error along the full doubled side. The absolute value is taken because the sign of the
        // area depends on the direction of the outline.
        const double width = 100.0 + 5.0 * (s - kBase);
        EXPECT_NEAR(std::fabs(PolygonSignedArea(Outline(s))), 2.0 * width * 50.0 * kMM * kMM, 2.0 * width * kMM);
        // The mirrored corners stand a width beyond the fold at 100 mm.
        int far = 0, onFold = 0;
        for (POSITION pos = m_border->GetFirstCtrlPointPosition(); pos;) {
            const int x = m_border->GetNextCtrlPoint(pos)->m_pPoint->GetPos(s).x;
            if (std::abs(x - static_cast<int>((100.0 + width) * kMM)) <= 2) ++far;
            if (x == 100 * kMM) ++onFold;
        }
        EXPECT_EQ(far, 2);
        // The fold's ends stay as points of the top and bottom edges, no
        // longer neighbours.
        EXPECT_EQ(onFold, 2);
        // Four points of the half and two mirrored corners. The fold's ends are shared by both
        // halves and must appear once; a doubled point at the fold would make the count larger.
        EXPECT_EQ(m_border->GetCtrlPointCount(), 6);
    }
}

// The mirrored copy's notches at the axis ends would lie on the piece's own:
// those go, however they are placed, and one notch stays at each end.
TEST_F(PieceSymmetryTest, AnUnlinkedFoldLeavesOneNotchAtEachAxisEnd) {
    Border({{0, 0, CPT_CORNER}, {100, 0, CPT_CORNER}, {100, 50, CPT_CORNER}, {0, 50, CPT_CORNER}});
    // One notch is tied to a border point, and the other is placed by a distance of 0 from one.
    // They look alike when drawn but are stored differently, so matching the stored values is not
    // enough to spot a duplicate.
    auto* atPoint = new CGNotch(m_piece);
    atPoint->SetAtCtrlPoint(m_border, 0, At(1)->m_pPoint);
    auto* byDistance = new CGNotch(m_piece);
    byDistance->SetByDistance(m_border, At(2)->m_pPoint, std::vector<int>(kSizes, 0), 1, 0, 0);
    for (CGNotch* notch : {atPoint, byDistance}) {
        m_piece->AddPrimitive(notch);
        m_piece->AddToSize(-1, notch);
    }
    ASSERT_EQ(ApplyPieceSymmetry(At(1), At(2), true, false, nullptr), ESymmetryResult::Done);
    for (const CPoint end : {CPoint(100 * kMM, 0), CPoint(100 * kMM, 50 * kMM)}) {
        int there = 0;
        // Counts the drawn places, not the notch objects, since one notch may draw more than one.
        // Two units of slack cover the rounding of mirrored positions.
        for (CGNotchBase* notch : Items<CGNotchBase>()) {
            CGNotchGeometryList drawn;
            notch->GetGeometry(kBase, &drawn);
            for (const CGNotchGeometry& g : drawn)
                if (std::abs(g.m_Base.x - end.x) <= 2 && std::abs(g.m_Base.y - end.y) <= 2) ++there;
        }
        EXPECT_EQ(there, 1) << end.x << "," << end.y;
    }
}

TEST_F(PieceSymmetryTest, AxesThatCannotBeFoldedChangeNothing) {
    struct Case {
        const char* name;
        int a, b;
        bool bySegment, linked;
        ESymmetryResult result;
    };
    // Points 2 and 3 are the short edge from 100,50 to 96,50. The first case names two corners
    // with another point between them and insists on a segment; the last gives a single point
    // twice, which has no direction to fold about.
    const Case cases[] = {
        {"a segment whose ends are not neighbours", 0, 2, true, true, ESymmetryResult::NotAnEdge},
        {"an unlinked edge of 4 mm", 2, 3, false, false, ESymmetryResult::EdgeTooShort},
        {"the same point twice", 1, 1, false, true, ESymmetryResult::NotAnEdge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Border({{0, 0, CPT_CORNER}, {100, 0, CPT_CORNER}, {100, 50, CPT_CORNER}, {96, 50, CPT_CORNER},
                {0, 50, CPT_CORNER}});
        int announced = 0;
        EXPECT_EQ(ApplyPieceSymmetry(At(c.a), At(c.b), c.bySegment, c.linked, [&] { ++announced; }), c.result);
        // The callback stays silent on a refusal, so the checks have to come before it. Otherwise
        // a program could record a change that never happened.
        EXPECT_EQ(announced, 0);
        EXPECT_EQ(m_style->GetPatternCount(), 1);
        EXPECT_FALSE(m_piece->HasSymmetryAxis());
    }
}

TEST_F(PieceSymmetryTest, AChordKeepsTheLargerHalfFolded) {
    // The chord from 30 mm along the bottom to the top right corner cuts off
    // a triangle of 1750 mm²; the 3250 mm² half stays.
    struct Case {
        const char* name;
        bool linked;
        double area;
    };
    // The rectangle has 5000 mm² and the triangle 30,0 to 100,0 to 100,50 has 70 * 50 / 2 = 1750,
    // leaving 3250. Linked, the piece stays at that half; unlinked, the half is mirrored and
    // doubled to 6500.
    const Case cases[] = {{"linked: the half with its axis", true, 3250}, {"unlinked: the half doubled", false, 6500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Border({{0, 0, CPT_CORNER}, {30, 0, CPT_CORNER}, {100, 0, CPT_CORNER}, {100, 50, CPT_CORNER},
                {0, 50, CPT_CORNER}});
        // Filled with the piece that remains. The checks go through it and look its border up by
        // kind, so they do not rely on the fixture's m_piece and m_border still being the
        // surviving objects.
        CGPattern* kept = nullptr;
        ASSERT_EQ(ApplyPieceSymmetry(At(1), At(3), false, c.linked, nullptr, &kept), ESymmetryResult::Done);
        ASSERT_EQ(m_style->GetPatternCount(), 1);
        ASSERT_EQ(m_style->GetPatternAt(0), kept);
        EXPECT_EQ(kept->HasSymmetryAxis() != 0, c.linked);
        CGPPrimitive* found = nullptr;
        ASSERT_TRUE(kept->FindInSize(kBase, PK_BORDER, &found));
        CPointList outline;
        static_cast<CGPCurve*>(found)->GetPolyline(kBase, &outline);
        EXPECT_NEAR(std::fabs(PolygonSignedArea(outline)), c.area * kMM * kMM, 0.01 * c.area * kMM * kMM);
    }
}

// ---- Joining along seams of different shape.

// The second piece: 60 x 50 mm, far away and turned a quarter, its bottom
// edge (from index 0 left to index 3) joining the first piece's right edge;
// its far side (up the page) grows 2 mm a size, so once turned it grows
// along x.
TEST_F(PieceSymmetryTest, AStraightSeamLaysTheOtherPieceOnRigidly) {
    Border({{0, 0, CPT_CORNER}, {100, 0, CPT_CORNER, 5}, {100, 50, CPT_CORNER, 5}, {0, 50, CPT_CORNER}});
    auto* other = new CGPattern(m_style.get());
    m_style->AddPattern(other);
    CGBorder* otherBorder = BorderIn(other, {{300, 200, CPT_CORNER},
                                             {300, 260, CPT_CORNER, 0, 2},
                                             {250, 260, CPT_CORNER, 0, 2},
                                             {250, 200, CPT_CORNER}});
    // These two points are the ends of the second piece's seam, the 50 mm from 300,200 to 250,200.
    // They pair with the first piece's right edge in the order given, index 0 with point 1 and
    // index 3 with point 2, so the second piece has to be both turned and moved.
    CGPCtrlPoint *a1 = otherBorder->GetCtrlPointByIndex(0), *a2 = otherBorder->GetCtrlPointByIndex(3);
    int announced = 0;
    CJoinOptions options;
    options.beforeChange = [&] { ++announced; };
    ASSERT_TRUE(JoinPieces(a1, a2, At(1), At(2), options));
    EXPECT_EQ(announced, 1);
    ASSERT_EQ(m_style->GetPatternCount(), 1);
    // Its straight sides stay straight edges between their corners: the six
    // corners of the joined outline and nothing between them.
    EXPECT_EQ(m_border->GetCtrlPointCount(), 6);
    for (int s = 0; s < kSizes; ++s) {
        SCOPED_TRACE(s);
        // Both pieces grow in their own direction, and the joined width has to hold both. It is 95
        // + 58 = 153 mm in the small size, 160 in the base and 105 + 62 = 167 in the large one, by
        // 50 mm of height throughout.
        const double width = 100.0 + 5.0 * (s - kBase) + 60.0 + 2.0 * (s - kBase);
        EXPECT_NEAR(std::fabs(PolygonSignedArea(Outline(s))), width * 50.0 * kMM * kMM, 0.01 * width * 50 * kMM * kMM);
    }
}

TEST_F(PieceSymmetryTest, ACurvedSeamBendsTheOtherPieceStripByStrip) {
    // The first piece's right edge bulges 5 mm out through a curve point; the
    // other piece's straight left edge is bent along it, its far side follows.
    Border({{0, 0, CPT_CORNER}, {100, 0, CPT_CORNER}, {105, 25, CPT_CURVE}, {100, 50, CPT_CORNER}, {0, 50, CPT_CORNER}});
    CPointList edge, seam;
    m_border->GetPolyline(kBase, &edge);
    auto* other = new CGPattern(m_style.get());
    m_style->AddPattern(other);
    // As long as the curved edge, so both ends meet.
    CPointList bulge;
    ExtractClosedPartCCW(kMM, edge, 100 * kMM, 0, 100 * kMM, 50 * kMM, bulge);
    // The bent edge is measured along its polyline and turned into millimetres because the specs
    // below take millimetres. With a straight edge of the same length the other piece needs no
    // stretching, so any distance found at the far corners comes from the bending.
    const double length = PolylineLength(bulge) / double(kMM);
    CGBorder* otherBorder = BorderIn(other, {{300, 200, CPT_CORNER}, {360, 200, CPT_CORNER}, {360, 200 + length, CPT_CORNER},
                                             {300, 200 + length, CPT_CORNER}});
    CGPCtrlPoint *a1 = otherBorder->GetCtrlPointByIndex(0), *a2 = otherBorder->GetCtrlPointByIndex(3);
    ASSERT_TRUE(JoinPieces(a1, a2, At(1), At(3), CJoinOptions{}));
    ASSERT_EQ(m_style->GetPatternCount(), 1);
    // The far corners stay 60 mm out from the seam's ends, square to the
    // seam there: the bottom one leans right of straight, the top one left.
    CPoint f1 = At(0)->m_pPoint->GetPos(kBase), f2 = f1;
    for (int i = 0; i < m_border->GetCtrlPointCount(); ++i) {
        const CPoint q = At(i)->m_pPoint->GetPos(kBase);
        if (q.y < f1.y) f1 = q;
        if (q.y > f2.y) f2 = q;
    }
    double d1 = 0.0, d2 = 0.0;
    PointDistanceEx(f1, CPoint(100 * kMM, 0), d1);
    PointDistanceEx(f2, CPoint(100 * kMM, 50 * kMM), d2);
    EXPECT_NEAR(d1, 60.0 * kMM, 0.5 * kMM);
    EXPECT_NEAR(d2, 60.0 * kMM, 0.5 * kMM);
    // At the seam's bottom end the bulging edge faces outwards and slightly down, so a strip
    // square to it ends below y = 0. At the top it ends above 50 mm. Asking for a full millimetre
    // on each side rules out a rigidly placed piece.
    EXPECT_LT(f1.y, -kMM);
    EXPECT_GT(f2.y, 51 * kMM);
}

TEST_F(PieceSymmetryTest, ABentSideGetsNewPointsOnItsBentOutlineInEverySize) {
    // The first piece's right edge is an arc about (27.5, 50) of radius 72.5;
    // the other piece, 60 mm wide and as long as the arc, its far side
    // growing 2 mm a size, bends round it: its far side becomes the arc of
    // radius 132.5 (2 mm more a size), carried by new points 20 to 40 mm apart.
    Border({{0, 0, CPT_CORNER, 0, 0, 1}, {80, 0, CPT_CORNER, 0, 0, 1}, {100, 50, CPT_ARC},
            {80, 100, CPT_CORNER, 0, 0, 1}, {0, 100, CPT_CORNER, 0, 0, 1}});
    CPointList edge, arc;
    m_border->GetPolyline(kBase, &edge);
    ExtractClosedPartCCW(kMM, edge, 80 * kMM, 0, 80 * kMM, 100 * kMM, arc);
    const double length = PolylineLength(arc) / double(kMM);
    auto* other = new CGPattern(m_style.get());
    m_style->AddPattern(other);
    CGBorder* otherBorder = BorderIn(other, {{300, 200, CPT_CORNER, 0, 0, 1},
                                             {360, 200, CPT_CORNER, 2, 0, 1},
                                             {360, 200 + length, CPT_CORNER, 2, 0, 1},
                                             {300, 200 + length, CPT_CORNER, 0, 0, 1}});
    ASSERT_TRUE(JoinPieces(otherBorder->GetCtrlPointByIndex(0), otherBorder->GetCtrlPointByIndex(3), At(1), At(3),
                           CJoinOptions{}));
    ASSERT_EQ(m_style->GetPatternCount(), 1);
    // The arc's ends and its middle are equally far from 27.5,50: the middle by 100 - 27.5 = 72.5,
    // and the ends by the root of 52.5² + 50², which is 72.5 again.
    const CPoint centre(2750, 5000);
    const auto radius = [&](CPoint q) {
        double d = 0.0;
        PointDistanceEx(q, centre, d);
        return d / kMM;
    };
    for (int s = 0; s < kSizes; ++s) {
        SCOPED_TRACE(s);
        const double expected = 132.5 + 2.0 * (s - kBase);
        // A distance of more than 100 mm from the centre singles out the bent side. The first
        // piece's corners lie within about 73 mm and the seam at 72.5, while the far side is at
        // 130.5, 132.5 and 134.5 mm in the three sizes.
        std::vector<CGPCtrlPoint*> farSide;
        for (int i = 0; i < m_border->GetCtrlPointCount(); ++i)
            if (radius(At(i)->m_pPoint->GetPos(s)) > 100.0) farSide.push_back(At(i));
        // The far arc spans about 87 degrees at a radius of 132.5 mm, close to 202 mm. With gaps
        // of at most 40 mm that takes six gaps, hence seven points including the two corners.
        ASSERT_GE(farSide.size(), 7u) << "the two corners and at least five new points";
        int corners = 0;
        for (CGPCtrlPoint* c : farSide) {
            EXPECT_NEAR(radius(c->m_pPoint->GetPos(s)), expected, 0.5);
            const bool corner = c->m_nType == CPT_CORNER;
            corners += corner ? 1 : 0;
            EXPECT_EQ(c->m_bGrading != 0, corner) << "only the corners stay graded, the new points are smooth";
        }
        EXPECT_EQ(corners, 2);
        if (s == kBase)
            for (std::size_t i = 1; i < farSide.size(); ++i) {
                double d = 0.0;
                PointDistanceEx(farSide[i - 1]->m_pPoint->GetPos(s), farSide[i]->m_pPoint->GetPos(s), d);
                // Half a millimetre is allowed at either end of the 20 to 40 mm range. The
                // distance is measured straight between neighbours, which is a little less than
                // along the arc, and the positions are rounded.
                EXPECT_GE(d, 19.5 * kMM);
                EXPECT_LE(d, 40.5 * kMM);
            }
        // Between the points the outline follows the arc too.
        int onFarSide = 0;
        for (const CPoint& q : Outline(s))
            if (radius(q) > 100.0) {
                ++onFarSide;
                EXPECT_NEAR(radius(q), expected, 0.5);
            }
        // Makes sure that the loop above really tested a curve. An outline with long straight
        // steps could have its few points on the arc and still cut across it in between.
        EXPECT_GT(onFarSide, 20);
    }
}

TEST_F(PieceSymmetryTest, SeamsUnder5MmAreNotJoined) {
    // The first piece is only 4 mm high, so its right edge is under the limit while the other
    // piece's edge is a good 50 mm. One short seam is enough to refuse the join.
    Border({{0, 0, CPT_CORNER}, {100, 0, CPT_CORNER}, {100, 4, CPT_CORNER}, {0, 4, CPT_CORNER}});
    auto* other = new CGPattern(m_style.get());
    m_style->AddPattern(other);
    CGBorder* otherBorder =
        BorderIn(other, {{300, 200, CPT_CORNER}, {360, 200, CPT_CORNER}, {360, 250, CPT_CORNER}, {300, 250, CPT_CORNER}});
    const CPointList before = Outline(kBase);
    int announced = 0;
    CJoinOptions options;
    options.beforeChange = [&] { ++announced; };
    EXPECT_FALSE(JoinPieces(otherBorder->GetCtrlPointByIndex(0), otherBorder->GetCtrlPointByIndex(3), At(1), At(2), options));
    // Both edges belong to the same border here, and a piece cannot be joined to itself. This
    // refusal is separate from the length check and has to leave the callback alone as well.
    EXPECT_FALSE(JoinPieces(At(1), At(2), At(2), At(3), options)) << "one piece";
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(m_style->GetPatternCount(), 2);
    EXPECT_EQ(Outline(kBase), before);
    // Joining turns and moves the other piece to the seam, so its first point is checked too. A
    // refusal after that step would leave it displaced although the number of pieces is right.
    EXPECT_EQ(otherBorder->GetCtrlPointByIndex(0)->m_pPoint->GetPos(kBase), CPoint(300 * kMM, 200 * kMM));
}

// ---- Cutting along a line.

// 100 x 50 mm with points halfway along the bottom (1) and the top (4).
std::vector<CPointSpec> SplitRectangle() {
    // Most cutting tests run a straight line from index 1 to index 4, which splits the rectangle
    // into two halves. Those two points grow 2 mm a size, so the cut stands at 48, 50 and 52 mm,
    // while the right side grows 5 mm and the left side not at all.
    return {{0, 0, CPT_CORNER},    {50, 0, CPT_CORNER, 2},  {100, 0, CPT_CORNER, 5},
            {100, 50, CPT_CORNER, 5}, {50, 50, CPT_CORNER, 2}, {0, 50, CPT_CORNER}};
}

TEST_F(PieceSymmetryTest, ALineAndItsReverseCutComplementaryHalves) {
    struct Case {
        const char* name;
        bool reversed;
        double area;       // mm², base size
        double keptX;      // a corner of the kept half
        int innerType;     // the type the line's middle node gives
    };
    // The half on the left of the line's direction stays. Going up from 50,0 to 50,50 that is the
    // one with the corner at x = 0; going down, the one with x = 100. The bend to x = 40 moves a
    // triangle of 50 * 10 / 2 = 250 mm² from one to the other, so the areas are 2250 and 2750.
    const Case cases[] = {
        {"up the middle: the left half", false, 50 * 50 - 0.5 * 50 * 10, 0, CPT_STRAIGHT},
        {"down the middle: the right half", true, 50 * 50 + 0.5 * 50 * 10, 100, CPT_STRAIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Border(SplitRectangle());
        // The line bends 10 mm to the left at mid-height.
        CGDPLine* line = Line({At(1)->m_pPoint, Pt(40, 25, 2), At(4)->m_pPoint});
        if (c.reversed) ReverseDesignLine(line);
        ASSERT_TRUE(CutPieceAlongLine(m_piece, line));
        EXPECT_NEAR(std::fabs(PolygonSignedArea(Outline(kBase))), c.area * kMM * kMM, 0.01 * c.area * kMM * kMM);
        // Two outer corners, the two ends of the cut and the line's bend. Both halves come to the
        // same five.
        ASSERT_EQ(m_border->GetCtrlPointCount(), 5);
        bool corner = false, middle = false;
        for (int i = 0; i < 5; ++i) {
            const CPoint q = At(i)->m_pPoint->GetPos(kBase);
            corner = corner || q.x == static_cast<int>(c.keptX * kMM);
            if (q == CPoint(40 * kMM, 25 * kMM)) {
                middle = true;
                EXPECT_EQ(At(i)->m_nType, c.innerType);
            }
        }
        EXPECT_TRUE(corner);
        EXPECT_TRUE(middle);
        // The line is part of the border now, no longer a line of its own.
        EXPECT_EQ(m_piece->FindCtrlPoint(line), nullptr);
    }
}

TEST_F(PieceSymmetryTest, TheLinesInnerNodesBecomeBorderPointsOfTheirTypes) {
    Border(SplitRectangle());
    struct Node {
        double x, y;
        int nodeType, pointType;
    };
    // Each row pairs the type of a line's node with the type the border point must get. A corner
    // inside the line becomes CPT_STRAIGHT and not a border corner, the node types 2 and 4 both
    // become curve points, and 8 becomes an arc point.
    const Node nodes[] = {{45, 10, NODE_CORNER, CPT_STRAIGHT}, {42, 20, 2, CPT_CURVE}, {42, 30, 4, CPT_CURVE},
                          {45, 40, 8, CPT_ARC}};
    auto* line = new CGDPLine(m_piece, 0, 1);
    CGDCtrlPointList list;
    const auto add = [&](CGDPPoint* at, int type) {
        auto* node = new CGDCtrlPoint;
        node->m_nType = type;
        node->m_pPoint = at;
        list.AddTail(node);
    };
    add(At(1)->m_pPoint, NODE_CORNER);
    for (const Node& n : nodes) add(Pt(n.x, n.y), n.nodeType);
    add(At(4)->m_pPoint, NODE_CORNER);
    line->SetNodes(list);
    m_piece->AddCtrlPoint(line);
    ASSERT_TRUE(CutPieceAlongLine(m_piece, line));
    // In line order along the new edge, whichever way the border now runs.
    std::vector<int> got;
    for (const Node& n : nodes)
        for (int i = 0; i < m_border->GetCtrlPointCount(); ++i)
            if (At(i)->m_pPoint->GetPos(kBase) == CPoint(static_cast<int>(n.x * kMM), static_cast<int>(n.y * kMM)))
                got.push_back(At(i)->m_nType);
    std::vector<int> expected;
    for (const Node& n : nodes) expected.push_back(n.pointType);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(m_border->GetCtrlPointCount(), 4 + 4);  // G, two left corners, P and the four
}

// The cut edge grades: x = 48, 50, 52 mm in the three sizes. A hole on a point
// at 49 mm leaves the size it falls outside of; point marks go by the base size.
TEST_F(PieceSymmetryTest, ACutDropsPointHolesFromTheSizesTheyFallOutOfAndMarksOutside) {
    Border(SplitRectangle());
    // The hole's point does not grade, but the cut does. At x = 49 it is outside the small size,
    // whose edge is at 48, and inside the other two at 50 and 52, so the hole loses one listing
    // and stays in the piece.
    auto* hole = new CGDrillHole(m_piece, Pt(49, 25), CGDrillAttr{});
    m_piece->AddPrimitive(hole);
    m_piece->AddToSize(-1, hole);
    // At 80 mm the point is outside in all three sizes. With no size left to show it, the hole
    // itself has to go.
    auto* gone = new CGDrillHole(m_piece, Pt(80, 25), CGDrillAttr{});
    m_piece->AddPrimitive(gone);
    m_piece->AddToSize(-1, gone);
    CGPointMark* kept = CGPointMark::CGPointMarkWithPoint(m_piece, Pt(30, 25));
    CGPointMark* outside = CGPointMark::CGPointMarkWithPoint(m_piece, Pt(60, 25));
    for (CGPointMark* mark : {kept, outside}) {
        m_piece->AddPrimitive(mark);
        m_piece->AddToSize(-1, mark);
    }
    m_piece->RebuildLinks();
    ASSERT_TRUE(CutPieceAlongLine(m_piece, Line({At(1)->m_pPoint, At(4)->m_pPoint})));
    ASSERT_NE(m_piece->FindPrimitive(hole), nullptr);
    EXPECT_FALSE(m_piece->IsInSize(0, hole));
    EXPECT_TRUE(m_piece->IsInSize(1, hole));
    EXPECT_TRUE(m_piece->IsInSize(2, hole));
    EXPECT_EQ(m_piece->FindPrimitive(gone), nullptr);
    EXPECT_NE(m_piece->FindPrimitive(kept), nullptr);
    EXPECT_EQ(m_piece->FindPrimitive(outside), nullptr);
}

// A line of the drafting area goes from the style with the length records
// that measure it; another line's record and the line's own points stay.
TEST_F(PieceSymmetryTest, ADraftingLineGoesFromTheStyleWithItsLengthRecords) {
    // The fixture's Pt and Line work on the piece. These local helpers build the same objects with
    // the style as parent and register them there, because a drafting line belongs to no piece.
    auto point = [&](int x, int y) {
        auto* p = new CGDPPoint(m_style.get(), 0, 1);
        for (int s = 0; s < kSizes; ++s) p->SetPos(s, x, y);
        m_style->AddCtrlPoint(p);
        return p;
    };
    auto line = [&](CGDPPoint* from, CGDPPoint* to) {
        auto* l = new CGDPLine(m_style.get(), 0, 1);
        CGDCtrlPointList nodes;
        for (CGDPPoint* p : {from, to}) {
            auto* node = new CGDCtrlPoint;
            node->m_nType = NODE_CORNER;
            node->m_pPoint = p;
            nodes.AddTail(node);
        }
        l->SetNodes(nodes);
        m_style->AddCtrlPoint(l);
        return l;
    };
    auto measure = [&](CGDPLine* l, CGDPPoint* from, CGDPPoint* to) {
        auto* record = new CGLengthRecord(m_style.get());
        CGLengthItemList items;
        // The record measures along a particular line between two points, so it holds a reference
        // to that line. Deleting the line while the record stayed would leave that reference
        // behind, which is why the two have to go together.
        items.AddTail(new CGLengthItem(record, 1, from, to, l));
        record->SetItems(items);
        m_style->AddLengthRecord(record);
        return record;
    };
    CGDPPoint *a = point(1000, 1000), *b = point(5000, 1000), *c = point(1000, 3000), *d = point(5000, 3000);
    CGDPLine* gone = line(a, b);
    CGDPLine* kept = line(c, d);
    measure(gone, a, b);
    CGLengthRecord* other = measure(kept, c, d);
    m_style->RebuildLinks();
    DeleteDesignLineWithDependants(gone);
    EXPECT_EQ(m_style->FindCtrlPoint(gone), nullptr);
    EXPECT_NE(m_style->FindCtrlPoint(kept), nullptr);
    std::vector<CGLengthRecord*> records;
    for (POSITION pos = m_style->GetFirstLengthRecordPosition(); pos;) records.push_back(m_style->GetNextLengthRecord(pos));
    // Comparing the whole list checks both sides at once: the record of the deleted line is gone
    // and the other line's is still there.
    EXPECT_EQ(records, std::vector<CGLengthRecord*>{other});
    for (CGDPPoint* p : {a, b}) EXPECT_NE(m_style->FindCtrlPoint(p), nullptr);
}

TEST_F(PieceSymmetryTest, ACutKeepsWhatLiesInsideTheNewOutline) {
    Border(SplitRectangle());
    LOGFONT font{};
    const auto text = [&](double x) {
        auto* t = new CGPatternText(m_piece);
        t->SetTextAttributes(Pt(x, 25), {"A"}, font);
        m_piece->AddPrimitive(t);
        m_piece->AddToSize(-1, t);
        return t;
    };
    CGPatternText *left = text(20), *right = text(80), *onEdge = text(50);
    CGDPLine* far = Line({Pt(70, 10), Pt(90, 40)});
    // This line starts half a millimetre outside the new edge and runs away from it. It is neither
    // crossed nor inside, and it stays whole because its nearer end touches the edge within the
    // tolerance.
    CGDPLine* near = Line({Pt(50.5, 10), Pt(70, 10)});
    CGDPLine* inside = Line({Pt(10, 10), Pt(30, 10)});
    for (CGDPLine* l : {far, near, inside}) Assist(l);
    m_piece->RebuildLinks();
    ASSERT_TRUE(CutPieceAlongLine(m_piece, Line({At(1)->m_pPoint, At(4)->m_pPoint})));
    EXPECT_NE(m_piece->FindPrimitive(left), nullptr);
    EXPECT_EQ(m_piece->FindPrimitive(right), nullptr);
    EXPECT_NE(m_piece->FindPrimitive(onEdge), nullptr) << "a text on the new outline stays";
    EXPECT_EQ(m_piece->FindCtrlPoint(far), nullptr);
    EXPECT_NE(m_piece->FindCtrlPoint(near), nullptr) << "within 1 mm of the new edge";
    EXPECT_NE(m_piece->FindCtrlPoint(inside), nullptr);
    // The two are the curves of near and inside. The curve of the dropped line has to go with it,
    // and the cutting line adds none, since it was never put on a curve.
    EXPECT_EQ(Items<CGAssistantCurve>().size(), 2u);
}

TEST_F(PieceSymmetryTest, APictureKeepsItsPartsInsideTheNewOutline) {
    Border(SplitRectangle());
    // Takes the points of each part in millimetres and scales them on the way in. The parts keep
    // the order in which they are listed, so after the cut parts[0] is still the first polyline.
    const auto picture = [&](std::vector<std::pair<int, std::vector<CPoint>>> parts) {
        auto* made = new CGCraftPicture(m_piece);
        CGPicturePartValues values;
        for (const auto& [kind, points] : parts) {
            CPointList list;
            for (CPoint p : points) list.AddTail(CPoint(p.x * kMM, p.y * kMM));
            values.emplace_back(made, kind, 0, 0, list, 0, 0);
        }
        made->SetPartValues(values);
        m_piece->AddPrimitive(made);
        m_piece->AddToSize(-1, made);
        return made;
    };
    // Across the cut, wholly inside, a dot outside, and a spline across.
    CGCraftPicture* across = picture({{PICTURE_POLYLINE, {{20, 30}, {80, 30}}},
                                      {PICTURE_POLYLINE, {{10, 10}, {30, 10}}},
                                      {PICTURE_POINT, {{70, 10}}},
                                      {PICTURE_OPEN_SPLINE, {{30, 40}, {60, 42}, {80, 40}}}});
    CGCraftPicture* outside = picture({{PICTURE_CLOSED_POLYLINE, {{60, 10}, {90, 10}, {90, 20}}}});
    ASSERT_TRUE(CutPieceAlongLine(m_piece, Line({At(1)->m_pPoint, At(4)->m_pPoint})));
    EXPECT_EQ(m_piece->FindPrimitive(outside), nullptr);
    ASSERT_NE(m_piece->FindPrimitive(across), nullptr);
    CGPicturePartValues parts;
    across->GetPartValues(&parts);
    // Of the four parts the dot at 70,10 is dropped whole. The polyline and the spline that cross
    // the cut are shortened, and the polyline on the left stays as it was, which leaves three.
    ASSERT_EQ(parts.size(), 3u);
    const CPointList outline = Outline(kBase);
    for (CGPicturePart& part : parts) {
        CPointList poly;
        part.GetOutline(&poly);
        // The result is negative for a point outside. Zero has to pass as well, because a
        // shortened part ends exactly on the new edge.
        for (const CPoint& p : poly) EXPECT_GE(PointInPolygon(p, outline), 0) << "a part left outside";
    }
    EXPECT_EQ(parts[0].GetKind(), PICTURE_POLYLINE);
    EXPECT_EQ(parts[0].GetPoints().GetHead(), CPoint(20 * kMM, 30 * kMM));
    EXPECT_NEAR(parts[0].GetPoints().GetTail().x, 50 * kMM, 2);
    EXPECT_EQ(parts[1].GetPoints().GetCount(), 2);
    EXPECT_EQ(parts[2].GetKind(), PICTURE_OPEN_SPLINE);
}

TEST_F(PieceSymmetryTest, AQuiltingFollowsTheCut) {
    const auto quilting = [&](CGCurveRangeList ranges) {
        CQuiltParams params;
        params.straightPattern = 1;
        params.ref1 = Pt(20, 25);
        // The second reference point grows 3 mm a size and lies beyond the cut, so it has to be
        // moved. Its growth makes it visible whether the move is applied equally in each size.
        params.ref2 = Pt(80, 25, 3);
        params.spacing = 10 * kMM;
        auto* quilt = new CGQuiltLines(m_piece);
        quilt->SetParams(params, ranges);
        quilt->SetModified(-1);
        m_piece->AddPrimitive(quilt);
        m_piece->AddToSize(-1, quilt);
        return quilt;
    };
    struct Case {
        const char* name;
        int from, to;         // border points of the one range (-1: along a square line on the right)
        bool kept;
        CPoint start, end;  // the range's ends after the cut, mm
    };
    // A range that starts and ends on the same point goes all the way round. After the cut it runs
    // from the cut's upper end, 50,50, round the left side to the lower end, 50,0. The second
    // range ended at index 2, a corner that is dropped, so it now stops at the lower end of the
    // cut.
    const Case cases[] = {
        {"bounded by the whole border: the whole new border", 0, 0, true, {50, 50}, {50, 0}},
        {"along the bottom past the cut: ends at the cut", 0, 2, true, {0, 0}, {50, 0}},
        {"along a line wholly outside: gone with the line", -1, -1, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Border(SplitRectangle());
        CGCurveRangeList ranges;
        if (c.from >= 0) {
            ranges.push_back(new CGCurveRange(m_border, nullptr, At(c.from)->m_pPoint, At(c.to)->m_pPoint));
        } else {
            CGDPPoint* corner = Pt(60, 10);
            CGDPLine* square = Line({corner, Pt(90, 10), Pt(90, 40), Pt(60, 40), corner});
            Assist(square);
            ranges.push_back(new CGCurveRange(nullptr, square, corner, corner));
        }
        CGQuiltLines* quilt = quilting(ranges);
        m_piece->RebuildLinks();
        ASSERT_TRUE(CutPieceAlongLine(m_piece, Line({At(1)->m_pPoint, At(4)->m_pPoint})));
        // The third quilting is bounded by the square alone. When the square goes there is nothing
        // left to fill, so the quilting goes too and the checks after this do not apply.
        ASSERT_EQ(m_piece->FindPrimitive(quilt) != nullptr, c.kept);
        if (!c.kept) continue;
        CQuiltParams params;
        quilt->GetParams(&params, &ranges);
        ASSERT_EQ(ranges.size(), 1u);
        EXPECT_EQ(ranges[0]->m_pCurve, m_border);
        // The range's ends must be points of the new border, not merely points at the right place;
        // the dropped corner would otherwise still be referred to.
        ASSERT_NE(m_border->FindCtrlPointByPoint(ranges[0]->m_pStart), nullptr);
        ASSERT_NE(m_border->FindCtrlPointByPoint(ranges[0]->m_pEnd), nullptr);
        EXPECT_EQ(ranges[0]->m_pStart->GetPos(kBase), CPoint(c.start.x * kMM, c.start.y * kMM));
        EXPECT_EQ(ranges[0]->m_pEnd->GetPos(kBase), CPoint(c.end.x * kMM, c.end.y * kMM));
        // The reference point beyond the cut is brought in a spacing at a
        // time, keeping its grading.
        EXPECT_EQ(params.ref1->GetPos(kBase), CPoint(20 * kMM, 25 * kMM));
        // With a spacing of 10 mm the point steps from 80 to 70, 60, 50 and 40. At 50 it would lie
        // on the new edge, which is not enough, so 40 is the first place it may keep. Whole steps
        // preserve the pattern of the lines.
        EXPECT_EQ(params.ref2->GetPos(kBase), CPoint(40 * kMM, 25 * kMM));
        EXPECT_EQ(params.ref2->GetPos(kBase + 1).x - params.ref2->GetPos(kBase).x, 3 * kMM);
        // A temporary line between them shows the direction.
        const std::vector<CGAssistantCurve*> shown = Items<CGAssistantCurve>();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown.front()->IsTemporary());
        EXPECT_EQ(NodePointsOf(shown.front()->GetLine()), (std::vector<CGDPPoint*>{params.ref1, params.ref2}));
        // The whole border's region still fills with lines in every size.
        for (int s = 0; s < kSizes && c.from == c.to; ++s) {
            // The loop's condition limits this to the case whose range covers the whole border; a
            // range along the bottom edge alone encloses no region to fill.
            CGPolyPartList lines;
            quilt->GetLines(s, &lines);
            EXPECT_FALSE(lines.IsEmpty()) << "size " << s;
        }
    }
}

TEST_F(PieceSymmetryTest, ACrossedLineEndsOnTheNewEdgeInEverySize) {
    // The cut runs up the middle, which moves 2 mm a size; the line across
    // the piece at mid-height keeps its left part, ending on the cut.
    Border(SplitRectangle());
    CGDPPoint* start = Pt(20, 25);
    CGDPLine* across = Line({start, Pt(80, 25)});
    Assist(across);
    m_piece->RebuildLinks();
    ASSERT_TRUE(CutPieceAlongLine(m_piece, Line({At(1)->m_pPoint, At(4)->m_pPoint})));
    // The crossed line is not shortened in place. The kept part is a new line on a new curve, so
    // anything that referred to the old line has to be moved over or removed.
    EXPECT_EQ(m_piece->FindCtrlPoint(across), nullptr);
    const std::vector<CGAssistantCurve*> curves = Items<CGAssistantCurve>();
    ASSERT_EQ(curves.size(), 1u);
    CGDPLine* left = curves.front()->GetLine();
    ASSERT_GE(left->GetNodeCount(), 2);
    CGDPPoint* first = left->GetNodeAt(left->GetFirstNodePosition())->m_pPoint;
    CGDPPoint* last = nullptr;
    for (POSITION pos = left->GetFirstNodePosition(); pos;) last = left->GetNextNode(pos)->m_pPoint;
    for (int s = 0; s < kSizes; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(first->GetPos(s), CPoint(20 * kMM, 25 * kMM));
        // The line itself does not grade, yet its new end must lie on the cut in each size, at 48,
        // 50 and 52 mm. Cutting in the base alone and reusing that end would be 2 mm off in the
        // outer sizes.
        EXPECT_NEAR(last->GetPos(s).x, (50 + 2 * (s - kBase)) * kMM, 2);
        EXPECT_NEAR(last->GetPos(s).y, 25 * kMM, 2);
        for (int sz = 0; sz < kSizes; ++sz) EXPECT_TRUE(m_piece->IsInSize(sz, curves.front()));
    }
}

// The cut moves 2 mm a size, the curved line across it does not grade: its
// kept part's end takes the crossing in every size, and the part's inner
// point between its ends follows that end there instead of staying put.
TEST_F(PieceSymmetryTest, ACrossedCurveFollowsItsMovedEndInEverySize) {
    Border(SplitRectangle());
    CGDPLine* across = Line({Pt(20, 25), Pt(35, 35), Pt(80, 25)});
    {
        CGDCtrlPointList nodes;
        // The node type is changed in a list taken from the line, and the list is then handed back
        // through SetNodes, so that the line gets the new shape by the same way it was built.
        across->GetNodes(&nodes);
        nodes.GetAt(nodes.FindIndex(1))->m_nType = NODE_CURVE;
        across->SetNodes(nodes);
    }
    Assist(across);
    m_piece->RebuildLinks();
    ASSERT_TRUE(CutPieceAlongLine(m_piece, Line({At(1)->m_pPoint, At(4)->m_pPoint})));
    const std::vector<CGAssistantCurve*> curves = Items<CGAssistantCurve>();
    ASSERT_EQ(curves.size(), 1u);
    const std::vector<CGDPPoint*> points = NodePointsOf(curves.front()->GetLine());
    ASSERT_GE(points.size(), 3u);
    const CGDPPoint* end = points.back();
    for (int s = 0; s < kSizes; ++s) {
        SCOPED_TRACE(s);
        EXPECT_NEAR(end->GetPos(s).x, (50 + 2 * (s - kBase)) * kMM, 2);
        if (s == kBase) continue;
        const int endMove = end->GetPos(s).x - end->GetPos(kBase).x;
        for (std::size_t k = 1; k + 1 < points.size(); ++k) {
            const int move = points[k]->GetPos(s).x - points[k]->GetPos(kBase).x;
            // The end moves by -200 or +200 units from the base. A positive product means that the
            // inner point moves the same way and does not stand still, and the next check asks
            // that it move less, since the line's other end stays put. The base is skipped because
            // both moves are zero there.
            EXPECT_GT(move * endMove, 0) << "inner point " << k << " moved " << move << ", its end " << endMove;
            EXPECT_LT(std::abs(move), std::abs(endMove)) << "inner point " << k;
        }
    }
}

TEST_F(PieceSymmetryTest, HolesAlongACrossedLineBecomeSingleHolesInTheirSizes) {
    // The cut runs up the middle (48, 50 and 52 mm in the three sizes); a row
    // of holes 20 mm apart from 15 mm along a line across at mid-height, one
    // hole in the first size and three in the base, listed in those two.
    struct Case {
        const char* name;
        bool button;
    };
    const Case cases[] = {{"drill holes", false}, {"buttonholes", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Border(SplitRectangle());
        CGDPLine* across = Line({Pt(10, 25), Pt(90, 25)});
        Assist(across);
        // Besides adding the primitive, this returns it as CGHoleRow*. That gives both branches of
        // the conditional expressions below one type, which a new buttonhole and a new drill hole
        // would not have by themselves.
        const auto hole = [&](CGHoleRow* made) {
            m_piece->AddPrimitive(made);
            return made;
        };
        CGHoleRow* row = c.button ? hole(new CGButtonHole(m_piece)) : hole(new CGDrillHole(m_piece));
        // The line starts at x = 10, the first hole is 500 units further on and the next ones 2000
        // apart, so the holes are at 15, 35 and 55 mm. The small size has only the first of them.
        // The large size has three as well, but the row is not listed there, so it must not
        // produce any.
        row->SetBySpacing(across, {1, 3, 3}, across->GetNodeAt(across->GetFirstNodePosition())->m_pPoint, 1,
                          {500, 500, 500}, {{2000, 2000}, {2000, 2000}, {2000, 2000}});
        m_piece->AddToSize(0, row);
        m_piece->AddToSize(1, row);
        // Holes on points: one that crosses the cut in the last size, one
        // outside in every size.
        CGDPPoint* drifting = Pt(45, 10, 8);
        CGHoleRow* onPoint = c.button ? hole(new CGButtonHole(m_piece, drifting, CGButtonHoleAttr()))
                                      : hole(new CGDrillHole(m_piece, drifting, CGDrillAttr()));
        CGHoleRow* outside = c.button ? hole(new CGButtonHole(m_piece, Pt(75, 10), CGButtonHoleAttr()))
                                      : hole(new CGDrillHole(m_piece, Pt(75, 10), CGDrillAttr()));
        for (CGHoleRow* h : {onPoint, outside}) m_piece->AddToSize(-1, h);
        m_piece->RebuildLinks();
        ASSERT_TRUE(CutPieceAlongLine(m_piece, Line({At(1)->m_pPoint, At(4)->m_pPoint})));

        EXPECT_EQ(m_piece->FindPrimitive(row), nullptr);
        EXPECT_EQ(m_piece->FindPrimitive(outside), nullptr);
        ASSERT_NE(m_piece->FindPrimitive(onPoint), nullptr);
        EXPECT_TRUE(m_piece->IsInSize(0, onPoint) && m_piece->IsInSize(1, onPoint));
        EXPECT_FALSE(m_piece->IsInSize(2, onPoint));
        // The singles: at 15 mm in the two listed sizes, at 35 mm in the base
        // only; the base's third at 55 mm fell outside.
        struct Single {
            int x;
            std::vector<int> sizes;
        };
        std::vector<Single> got;
        for (CGHoleRow* h : Items<CGHoleRow>()) {
            if (h == onPoint) continue;
            // A hole standing on a point has that point as its anchor, while a row has the line.
            // The cast therefore fails on a row that was left in place instead of being broken up.
            auto* at = dynamic_cast<CGDPPoint*>(h->GetAnchor());
            ASSERT_NE(at, nullptr) << "a row along a line is left";
            EXPECT_EQ(dynamic_cast<CGButtonHole*>(h) != nullptr, c.button);
            Single single{at->GetPos(kBase).x, {}};
            for (int s = 0; s < kSizes; ++s)
                if (m_piece->IsInSize(s, h)) {
                    single.sizes.push_back(s);
                    EXPECT_EQ(at->GetPos(s).y, 25 * kMM);
                }
            got.push_back(single);
        }
        // The hole at 15 mm exists in both listed sizes and is one object listed in both, not two.
        // The one at 35 mm exists in the base alone, and 55 mm is past the cut.
        ASSERT_EQ(got.size(), 2u);
        EXPECT_NEAR(got[0].x, 15 * kMM, 2);
        EXPECT_EQ(got[0].sizes, (std::vector<int>{0, 1}));
        EXPECT_NEAR(got[1].x, 35 * kMM, 2);
        EXPECT_EQ(got[1].sizes, (std::vector<int>{1}));
    }
}

TEST_F(PieceSymmetryTest, AClosedLineCrossedTwiceKeepsOneJoinedPart) {
    // A closed rectangle from 20 to 80 mm starting on its bottom left of the
    // cut: the parts on the kept side before and after its start are one.
    Border(SplitRectangle());
    CGDPLine* ring = Line({Pt(30, 10), Pt(80, 10), Pt(80, 40), Pt(20, 40), Pt(20, 10)});
    // Closing adds the side from 20,10 back to the start at 30,10. The start therefore lies in the
    // middle of the kept bottom side, and a cut that works through the line from its start finds
    // one kept part up to the first crossing and another after the second.
    ring->SetClosed(1);
    Assist(ring);
    m_piece->RebuildLinks();
    ASSERT_TRUE(CutPieceAlongLine(m_piece, Line({At(1)->m_pPoint, At(4)->m_pPoint})));
    EXPECT_EQ(m_piece->FindCtrlPoint(ring), nullptr);
    const std::vector<CGAssistantCurve*> curves = Items<CGAssistantCurve>();
    ASSERT_EQ(curves.size(), 1u);
    CPointList poly;
    // The joined part goes from 50,40 to 20,40, down to 20,10 and on through the old start to
    // 50,10, which is 30 mm three times. Two separate parts would have given a shorter polyline
    // and a second curve.
    curves.front()->GetLine()->BuildSizePolyline(kBase, &poly);
    // From the cut at the top, round the left, back to the cut at the bottom.
    EXPECT_NEAR(PolylineLength(poly), (30 + 30 + 30) * kMM, kMM);
    EXPECT_NEAR(poly.GetHead().x, 50 * kMM, 2);
    EXPECT_NEAR(poly.GetTail().x, 50 * kMM, 2);
}

TEST_F(PieceSymmetryTest, TheCutEdgeTakesAgreeingAllowancesOrTheAutomaticOne) {
    const int saved = g_AutoSeamAmount;
    // This setting counts in its own unit and not in the style's: 100000 is 10 mm, which is 1000
    // units in the piece. It is set to differ from the 6 and 8 mm used below so that the source of
    // the result can be told.
    g_AutoSeamAmount = 100000;  // 10 mm in 1/10000 mm
    struct Case {
        const char* name;
        int bottom, top;  // allowance after P (bottom edge) and before G (top edge), mm
        int cutEdge;      // the allowance along the cut, mm
    };
    const Case cases[] = {{"6 and 6.5 mm agree", 6, 6, 6}, {"6 and 8 mm differ", 6, 8, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Border(SplitRectangle());
        m_border->SetSeamAllowanceWhole(new CGSeamAllowance(At(0), 6 * kMM, 6 * kMM, 1, 0, nullptr));
        for (int i : {1, 4}) {
            // The extra 50 units apply to the top point in the agreeing case only, which gives 600
            // and 650. The table holds whole millimetres, so the half millimetre is added here. In
            // the other case the widths are 600 and 800.
            const int width = (i == 1 ? c.bottom : c.top) * kMM + (i == 4 && c.top == c.bottom ? 50 : 0);
            if (!At(i)->m_pSeam) At(i)->m_pSeam = new CGSeamAllowance(At(i), 0, 0, 1, 0, nullptr);
            At(i)->m_pSeam->m_nWidthBefore = At(i)->m_pSeam->m_nWidthAfter = width;
        }
        CGPCtrlPoint *p = At(1), *g = At(4);
        ASSERT_TRUE(CutPieceAlongLine(m_piece, Line({p->m_pPoint, g->m_pPoint})));
        // The kept border runs along the bottom to p, up the cut to g and on to the left. The cut
        // edge is thus after p and before g, and both must carry the same width. The slack of 50
        // units lets either of two agreeing values pass, but neither 6 nor 8 mm where 10 is
        // expected.
        EXPECT_NEAR(p->m_pSeam->m_nWidthAfter, c.cutEdge * kMM, 50);
        EXPECT_NEAR(g->m_pSeam->m_nWidthBefore, c.cutEdge * kMM, 50);
    }
    g_AutoSeamAmount = saved;
}

TEST_F(PieceSymmetryTest, StitchRunsOnTheDroppedPartMoveToTheCutsEnds) {
    Border(SplitRectangle());
    // On the right half the cut drops: a run ending at the bottom right
    // corner, and one starting at the top right corner.
    const auto record = [&](int i) {
        // A new record has to know the control point it belongs to, so the owner is set by hand
        // here. The cut must do the same for the records it creates on p and g, which is checked
        // below.
        At(i)->m_pStitch = new CGSeamParam();
        At(i)->m_pStitch->m_pOwner = At(i);
        return At(i)->m_pStitch;
    };
    // A backward group describes the stretch arriving at a point, a forward group the one leaving
    // it. The bottom edge used to arrive at corner 2 and now arrives at p; the top edge used to
    // leave corner 3 and now leaves g. The distances and the line type differ so that a mix-up
    // shows.
    CGStitchGroup& ending = record(2)->m_backward;
    ending.m_bEnabled = 1;
    ending.m_nDistanceA = 300;
    ending.m_nDistanceB = 600;
    CGStitchGroup& starting = record(3)->m_forward;
    starting.m_bEnabled = 1;
    starting.m_nLineType = 2;
    starting.m_nDistanceA = 400;
    CGPCtrlPoint *p = At(1), *g = At(4);
    ASSERT_TRUE(CutPieceAlongLine(m_piece, Line({p->m_pPoint, g->m_pPoint})));
    ASSERT_NE(p->m_pStitch, nullptr);
    EXPECT_EQ(p->m_pStitch->m_pOwner, p);
    EXPECT_EQ(p->m_pStitch->m_backward.m_bEnabled, 1);
    EXPECT_EQ(p->m_pStitch->m_backward.m_nDistanceA, 300);
    EXPECT_EQ(p->m_pStitch->m_backward.m_nDistanceB, 600);
    // The stretch leaving p and arriving at g is the cut itself. It is a new edge and must not
    // inherit stitching from either neighbour.
    EXPECT_EQ(p->m_pStitch->m_forward.m_bEnabled, 0);
    ASSERT_NE(g->m_pStitch, nullptr);
    EXPECT_EQ(g->m_pStitch->m_forward.m_nLineType, 2);
    EXPECT_EQ(g->m_pStitch->m_forward.m_nDistanceA, 400);
    EXPECT_EQ(g->m_pStitch->m_backward.m_bEnabled, 0);
}

TEST_F(PieceSymmetryTest, ADartTheCutOnlyGrazesStays) {
    // A V dart on the top edge left of the cut, its tip just across it.
    struct Case {
        const char* name;
        double tipX, tipY;
        bool kept;
    };
    // The leg starts at 47,50. With the tip at 50.8,49.6 it crosses x = 50 at about y = 49.7, so
    // close to the end of the cut that the dart counts as untouched. With the tip at 53,40 it
    // crosses at y = 45, well inside the cut, and the dart has to give way to lines.
    const Case cases[] = {{"crossed 0.3 mm from the cut's end", 50.8, 49.6, true}, {"crossed 10 mm down", 53, 40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Border({{0, 0, CPT_CORNER},
                {50, 0, CPT_CORNER},
                {100, 0, CPT_CORNER},
                {100, 50, CPT_CORNER},
                {50, 50, CPT_CORNER},
                {47, 50, CPT_OPENING_FIRST},
                {44, 50, CPT_OPENING_SECOND},
                {0, 50, CPT_CORNER}});
        CGDPPoint *l1 = At(5)->m_pPoint, *l2 = At(6)->m_pPoint, *tip = Pt(c.tipX, c.tipY);
        auto* dart = new CGVDart(m_piece);
        dart->SetParams(CVDartParams{m_border, l1, l2, tip, Line({l1, tip}), 0});
        m_piece->AddPrimitive(dart);
        m_piece->AddToSize(-1, dart);
        m_piece->RebuildLinks();
        ASSERT_TRUE(CutPieceAlongLine(m_piece, Line({At(1)->m_pPoint, At(4)->m_pPoint})));
        EXPECT_EQ(m_piece->FindPrimitive(dart) != nullptr, c.kept);
        // The two outcomes exclude each other: a dart that stays leaves no assistant curves, and a
        // dart that goes must leave its sides behind as curves.
        EXPECT_EQ(Items<CGAssistantCurve>().empty(), c.kept);
    }
}

TEST_F(PieceSymmetryTest, InnerDartsStayInsideGoOutsideAndBecomeLinesAcross) {
    Border(SplitRectangle());
    // Such a dart has two tips and a waist point, with one line from the waist to each tip. The
    // lines share the waist point, so both move when it does.
    const auto dart = [&](double x1, double x2, CPoint waistAt) {
        CGDPPoint *t1 = Pt(x1, 10), *t2 = Pt(x2, 40), *waist = Pt(waistAt.x, waistAt.y);
        auto* made = new CGInnerTaperedDart(m_piece);
        made->SetParams(CInnerTaperedDartParams{t1, t2, waist, Line({waist, t1}), Line({waist, t2})});
        m_piece->AddPrimitive(made);
        m_piece->AddToSize(-1, made);
        return made;
    };
    CGInnerTaperedDart* left = dart(20, 20, {24, 25});
    CGInnerTaperedDart* right = dart(80, 80, {84, 25});
    // Its second side runs from 45 mm across the cut to the tip at 60 mm.
    CGInnerTaperedDart* across = dart(40, 60, {45, 28});
    m_piece->RebuildLinks();
    ASSERT_TRUE(CutPieceAlongLine(m_piece, Line({At(1)->m_pPoint, At(4)->m_pPoint})));
    EXPECT_NE(m_piece->FindPrimitive(left), nullptr);
    EXPECT_EQ(m_piece->FindPrimitive(right), nullptr);
    EXPECT_EQ(m_piece->FindPrimitive(across), nullptr);
    EXPECT_FALSE(Items<CGAssistantCurve>().empty()) << "the crossed dart's sides stay as lines";
}

TEST_F(PieceSymmetryTest, CutsThatCannotBeMadeChangeNothing) {
    struct Case {
        const char* name;
        std::vector<CPointSpec> points;
    };
    // Indexes 1 and 4 are curve points in both cases, so the line ends where the border has no
    // corner. In the first case it has no corner anywhere, in the second the corners lie on either
    // side.
    const Case cases[] = {
        {"a single smooth border",
         {{0, 0, CPT_CURVE}, {50, -10, CPT_CURVE}, {100, 0, CPT_CURVE}, {100, 50, CPT_CURVE}, {50, 60, CPT_CURVE},
          {0, 50, CPT_CURVE}}},
        {"line ends inside smooth segments",
         {{0, 0, CPT_CORNER}, {50, -5, CPT_CURVE}, {100, 0, CPT_CORNER}, {100, 50, CPT_CORNER}, {50, 55, CPT_CURVE},
          {0, 50, CPT_CORNER}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Border(c.points);
        // The line is made before the snapshots, since it becomes part of the piece and so of the
        // written bytes. Making it later would show up as a difference the cut did not cause.
        CGDPLine* line = Line({At(1)->m_pPoint, At(4)->m_pPoint});
        const std::vector<int> types = Types();
        const CPointList before = Outline(kBase);
        // The written style covers more than the types and the outline do, such as points added to
        // the piece but not to the border, or a point whose type was changed and not put back.
        const std::vector<BYTE> bytes = WriteStyleBytes(*m_style, 1);
        EXPECT_FALSE(CutPieceAlongLine(m_piece, line));
        EXPECT_EQ(Types(), types);
        EXPECT_EQ(Outline(kBase), before);
        EXPECT_TRUE(WriteStyleBytes(*m_style, 1) == bytes) << "a refused cut changed the file";
        EXPECT_NE(m_piece->FindCtrlPoint(line), nullptr);
    }
}

TEST_F(PieceSymmetryTest, CoincidentBorderPointsMergeButOpeningsNever) {
    struct Case {
        const char* name;
        int secondType;
        int countAfter;
    };
    // The two neighbours are at x = 10000 and 10005 units. Plain corners that close together
    // become one, but an opening stays whatever the distance, because a dart or pleat refers to
    // its mouth points directly and would lose one of them.
    const Case cases[] = {
        {"a plain corner on another", CPT_CORNER, 4},
        {"a dart opening on a corner", CPT_OPENING_FIRST, 5},
        {"a pleat closing on a corner", CPT_OPENING_SECOND, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Border({{0, 0, CPT_CORNER}, {100, 0, CPT_CORNER}, {100.05, 0, c.secondType}, {100, 50, CPT_CORNER},
                {0, 50, CPT_CORNER}});
        // The point the line uses is the one that stays.
        CGDPPoint* used = At(1)->m_pPoint;
        MergeCloseBorderPoints(m_border, Line({used, At(4)->m_pPoint}));
        EXPECT_EQ(m_border->GetCtrlPointCount(), c.countAfter);
        EXPECT_NE(m_border->FindCtrlPointByPoint(used), nullptr);
    }
}

// A seam-line copy on a border: a point of its own 10 mm beside each of the
// border's points, in every size.
CGSeamLine* AddSeamLineCopy(CGPattern* piece, CGBorder* border) {
    auto* copy = new CGSeamLine(piece);
    piece->AddPrimitive(copy);
    piece->AddToSize(-1, copy);
    copy->SetBorder(border, 1);
    border->SetSeamLinePartner(copy);
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) {
        const CGPCtrlPoint* at = border->GetNextCtrlPoint(pos);
        auto* c = new CGPCtrlPoint(copy);
        c->m_nType = CPT_CORNER;
        c->m_pPoint = new CGDPPoint(piece, 0, 1);
        for (int s = 0; s < kSizes; ++s) {
            const CPoint p = at->m_pPoint->GetPos(s);
            // The same shift is applied in each size, so the copy is simply the border moved by 10
            // mm and not a true outline around it. That is enough here, since the tests ask
            // whether the copy is still there and not where it lies.
            c->m_pPoint->SetPos(s, p.x - 10 * kMM, p.y - 10 * kMM);
        }
        piece->AddCtrlPoint(c->m_pPoint);
        copy->AddCtrlPointTail(c, 0);
    }
    copy->SetModified(-1);
    return copy;
}

// Joining two pieces and cutting one along a line give outlines a new shape:
// the borders' seam-line copies go (they would keep the old outlines), and
// each piece that lost one is named to the program, which tells the user.
TEST_F(PieceSymmetryTest, JoiningAndCuttingDropTheSeamLineCopiesAndSaySo) {
    {
        SCOPED_TRACE("join");
        SetUp();
        Border({{0, 0, CPT_CORNER}, {100, 0, CPT_CORNER}, {100, 50, CPT_CORNER}, {0, 50, CPT_CORNER}});
        // The pieces need different names because the name is what the watch reports; with equal
        // names the test could not tell that both pieces were announced.
        m_piece->m_strName = "Front";
        auto* other = new CGPattern(m_style.get());
        other->m_strName = "Side";
        m_style->AddPattern(other);
        CGBorder* otherBorder = BorderIn(other, {{300, 200, CPT_CORNER},
                                                 {300, 260, CPT_CORNER},
                                                 {250, 260, CPT_CORNER},
                                                 {250, 200, CPT_CORNER}});
        AddSeamLineCopy(m_piece, m_border);
        AddSeamLineCopy(other, otherBorder);
        // The watch has to exist before the join to notice the copies being dropped. It is created
        // after the copies are in place and lives to the end of the block, so the second block
        // starts with one of its own.
        const CSeamLineDropWatch watch;
        ASSERT_TRUE(JoinPieces(otherBorder->GetCtrlPointByIndex(0), otherBorder->GetCtrlPointByIndex(3), At(1), At(2),
                               CJoinOptions{}));
        ASSERT_EQ(m_style->GetPatternCount(), 1);
        EXPECT_EQ(m_border->GetSeamLinePartner(), nullptr);
        std::vector<std::string> names = watch.Names();
        // Neither the order of the announcements nor their number is fixed: a piece may be named
        // more than once. Sorting and removing repeats leaves the set of names, which must be both
        // pieces, including the one that vanished in the join.
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"Front", "Side"}));
    }
    {
        SCOPED_TRACE("cut along a line");
        SetUp();
        Border(SplitRectangle());
        m_piece->m_strName = "Back";
        AddSeamLineCopy(m_piece, m_border);
        const CSeamLineDropWatch watch;
        ASSERT_TRUE(CutPieceAlongLine(m_piece, Line({At(1)->m_pPoint, At(4)->m_pPoint})));
        EXPECT_EQ(m_border->GetSeamLinePartner(), nullptr);
        // At least one announcement is required, since the loop below would accept an empty list
        // without checking anything.
        ASSERT_FALSE(watch.Names().empty());
        for (const std::string& name : watch.Names()) EXPECT_EQ(name, "Back");
    }
}

}  // namespace
