// The rotate-dart tool's preparation of a border, on a piece of three sizes
// whose bottom edge is a graded spline: the re-split copy puts control points
// exactly on the split points in every size and keeps the outline; refusals
// leave the piece alone; the side segments run from one split point to the
// other with their own hidden lines; dart snapshots keep every size's points.
#include "DraftFixture.h"

#include "geometry/RectMapping.h"
#include "model/kinds/GVDart.h"
#include "tools/darts/RotateDartSides.h"

#include <cmath>

namespace rotatedartsides {

double Dist(CPoint a, CPoint b) { return std::hypot(double(a.x - b.x), double(a.y - b.y)); }

class RotateDartSides : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        m_edge = AddGradedEdgePiece(m_style, CPoint(2000, 2000));
        m_piece = m_edge.m_pPiece;
        m_border = m_edge.m_pBorder;
    }
    // A design point of the piece at the bottom edge's polyline point nearest
    // x in each size (on the spline exactly, so it moves with the grading).
    CGDPPoint* OnBottomEdge(int x) {
        auto* p = new CGDPPoint(m_piece, 0, 0);
        for (int s = 0; s < 3; ++s) {
            CPointList poly;
            m_border->GetPolyline(s, &poly);
            CPoint best = poly.GetHead();
            for (CPoint q : poly)
                if (q.y < 5000 && std::abs(q.x - x) < std::abs(best.x - x)) best = q;
            p->SetPos(s, best.x, best.y);
        }
        m_piece->AddCtrlPoint(p);
        return p;
    }
    CGDPPoint* At(CPoint at, int grow = 0) {
        auto* p = new CGDPPoint(m_piece, 0, 0);
        for (int s = 0; s < 3; ++s) p->SetPos(s, at.x + grow * (s - 1), at.y);
        m_piece->AddCtrlPoint(p);
        return p;
    }
    static std::vector<CGPCtrlPoint*> CtrlOf(const CGPCurve* curve) {
        std::vector<CGPCtrlPoint*> out;
        for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) out.push_back(curve->GetNextCtrlPoint(pos));
        return out;
    }
    static CGPCtrlPoint* CtrlAt(const CGPCurve* curve, CPoint at, int size) {
        for (CGPCtrlPoint* cp : CtrlOf(curve))
            if (cp->m_pPoint->GetPos(size) == at) return cp;
        return nullptr;
    }

    CGradedEdgePiece m_edge;
    CGPattern* m_piece = nullptr;
    CGBorder* m_border = nullptr;
};

TEST_F(RotateDartSides, TheCopyHasControlPointsOnTheSplitPointsInEverySizeAndKeepsTheOutline) {
    CGDPPoint* mouth = OnBottomEdge(11000);
    CGDPPoint* top = At({15000, 20000}, 300);
    // 0.05 mm beside the right corner: merged with it, and the corner moves onto it.
    CGDPPoint* nearCorner = At({30000, 5});
    // The split points follow one another along the curve, counter-clockwise.
    const int before = m_piece->GetPrimitiveCount();
    CGPCurve* made = rotdart::ResplitCurve(1, m_border, {mouth, nearCorner, top});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetKind(), PK_BORDER);
    EXPECT_EQ(m_piece->GetPrimitiveCount(), before + 1);
    for (int s = 0; s < 3; ++s) EXPECT_FALSE(m_piece->IsInSize(s, made)) << s;
    for (CGDPPoint* split : {mouth, top, nearCorner}) {
        CGPCtrlPoint* on = CtrlAt(made, split->GetPos(1), 1);
        ASSERT_NE(on, nullptr);
        EXPECT_NE(on->m_pPoint, split) << "the copy has points of its own";
        for (int s = 0; s < 3; ++s) EXPECT_EQ(on->m_pPoint->GetPos(s), split->GetPos(s)) << s;
        EXPECT_TRUE(on->m_nType == CPT_CORNER || on->m_nType == CPT_CURVE) << on->m_nType;
    }
    const std::vector<CGPCtrlPoint*> points = CtrlOf(made);
    int nearTheCorner = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CPoint p = points[i]->m_pPoint->GetPos(1), q = points[(i + 1) % points.size()]->m_pPoint->GetPos(1);
        EXPECT_GE(Dist(p, q), 10.0) << "no two neighbours within 0.1 mm";
        if (Dist(p, {30000, 0}) < 100) ++nearTheCorner;
    }
    EXPECT_EQ(nearTheCorner, 1);
    // The bottom spline on both sides of the mouth stays a curve within 0.1 mm.
    CPointList oldOutline, newOutline;
    m_border->GetPolyline(1, &oldOutline);
    made->GetPolyline(1, &newOutline);
    for (CPoint p : newOutline) EXPECT_LT(PointToPolylineDistance(p, oldOutline), 12.0) << p.x << "," << p.y;
    int curvePoints = 0;
    for (CGPCtrlPoint* cp : points) curvePoints += cp->m_nType == CPT_CURVE;
    EXPECT_GE(curvePoints, 2);
    // The border itself is as it was.
    EXPECT_EQ(CtrlOf(m_border), m_edge.m_CtrlPoints);
}

TEST_F(RotateDartSides, RefusedSplitsLeaveThePieceAlone) {
    CGDPPoint* mouth = OnBottomEdge(11000);
    CGDPPoint* top = At({15000, 20000});
    CGDPPoint* off = At({15000, 9000});
    // A centre on the mouth end: the part between them is a single point.
    CGDPPoint* onMouth = At(mouth->GetPos(1));
    const struct {
        const char* name;
        std::vector<CGDPPoint*> points;
    } cases[] = {
        {"the same point twice", {mouth, mouth}},
        {"a missing point", {mouth, nullptr}},
        {"a point off the curve", {mouth, off}},
        {"two split points at one place", {onMouth, mouth, top}},
        {"one point only", {mouth}},
    };
    const int before = m_piece->GetPrimitiveCount();
    for (const auto& c : cases) {
        EXPECT_EQ(rotdart::ResplitCurve(1, m_border, c.points), nullptr) << c.name;
        EXPECT_EQ(m_piece->GetPrimitiveCount(), before) << c.name;
    }
    EXPECT_EQ(rotdart::ResplitCurve(1, nullptr, {mouth, top}), nullptr);
}

TEST_F(RotateDartSides, SidesRunFromOneSplitPointToTheOtherWithHiddenLinesOfTheirOwn) {
    CGDPPoint* mouth = OnBottomEdge(11000);
    CGDPPoint* top = At({15000, 20000}, 300);
    CGPCurve* made = rotdart::ResplitCurve(1, m_border, {mouth, top});
    ASSERT_NE(made, nullptr);
    const CPoint m = mouth->GetPos(1), t = top->GetPos(1);
    rotdart::CSideList a, b;
    rotdart::CollectSideSegments(1, made, m, t, &a);
    rotdart::CollectSideSegments(1, made, t, m, &b);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    for (const auto& [side, from, to] : {std::tuple{&a, m, t}, std::tuple{&b, t, m}}) {
        EXPECT_EQ(side->front().m_CtrlPoints.front()->m_pPoint->GetPos(1), from);
        EXPECT_EQ(side->back().m_CtrlPoints.back()->m_pPoint->GetPos(1), to);
        for (std::size_t i = 0; i < side->size(); ++i) {
            const CLineRef& e = (*side)[i];
            EXPECT_EQ(e.m_pCurve, made);
            ASSERT_NE(e.m_pLine, nullptr);
            EXPECT_FALSE(e.m_pLine->IsVisible());
            EXPECT_EQ(e.m_pLine->GetOwnerPattern(), m_piece);
            CGDCtrlPointList nodes;
            e.m_pLine->GetNodes(&nodes);
            ASSERT_EQ(nodes.GetCount(), static_cast<int>(e.m_CtrlPoints.size()));
            ASSERT_EQ(e.m_Polyline.GetCount(), nodes.GetCount());
            auto cp = e.m_CtrlPoints.begin();
            POSITION at = e.m_Polyline.GetHeadPosition();
            for (const CGDCtrlPoint* node : nodes) {
                EXPECT_NE(node->m_pPoint, (*cp)->m_pPoint) << "the line's points are clones";
                for (int s = 0; s < 3; ++s) EXPECT_EQ(node->m_pPoint->GetPos(s), (*cp)->m_pPoint->GetPos(s));
                EXPECT_EQ(e.m_Polyline.GetNext(at), node->m_pPoint->GetPos(1));
                EXPECT_EQ(node->m_nType, (*cp)->m_nType == CPT_CURVE ? NODE_CURVE : NODE_CORNER);
                ++cp;
            }
            if (i + 1 < side->size()) {
                EXPECT_EQ(e.m_CtrlPoints.back(), (*side)[i + 1].m_CtrlPoints.front()) << "segments follow on";
            }
        }
    }
    // Together the two sides are the whole curve.
    int segments = 0;
    POSITION stop = nullptr;
    POSITION pos = made->FindFirstCorner(&stop);
    CCtrlPointList segment;
    while (made->GetNextSegment(stop, &pos, &segment)) ++segments;
    EXPECT_EQ(static_cast<int>(a.size() + b.size()), segments);

    rotdart::CSideList none;
    rotdart::CollectSideSegments(1, made, m, m, &none);
    EXPECT_TRUE(none.empty()) << "equal points";
    rotdart::CollectSideSegments(1, made, CPoint(15000, 9000), t, &none);
    EXPECT_TRUE(none.empty()) << "no segment begins there";
}

TEST_F(RotateDartSides, ACurveOfOneSegmentGivesNoSides) {
    auto* piece = new CGPattern(m_style);
    m_style->AddPattern(piece);
    auto* ring = new CGBorder(piece);
    piece->AddPrimitive(ring);
    piece->AddToSize(-1, ring);
    for (CPoint at : {CPoint(0, 0), CPoint(10000, 0), CPoint(10000, 10000), CPoint(0, 10000)}) {
        auto* cp = new CGPCtrlPoint(ring);
        cp->m_nType = CPT_CURVE;
        cp->m_pPoint = new CGDPPoint(piece, 0, 0);
        cp->m_pPoint->SetPos(-1, at.x, at.y);
        piece->AddCtrlPoint(cp->m_pPoint);
        ring->AddCtrlPointTail(cp, 0);
    }
    ring->SetModified(-1);
    rotdart::CSideList side;
    rotdart::CollectSideSegments(1, ring, CPoint(0, 0), CPoint(10000, 10000), &side);
    EXPECT_TRUE(side.empty());
}

TEST_F(RotateDartSides, SnapshotsKeepTheDartsPointsOfEverySize) {
    const std::vector<CGPCtrlPoint*>& cp = m_edge.m_CtrlPoints;
    CGDPPoint* apex = At({15000, 8000}, 100);
    auto* line = new CGDPLine(m_piece, 0, 0);
    m_piece->AddCtrlPoint(line);
    auto* dart = new CGVDart(m_piece);
    dart->SetParams(CVDartParams{m_border, cp[1]->m_pPoint, cp[3]->m_pPoint, apex, line, 1500});
    m_piece->AddPrimitive(dart);
    m_piece->AddToSize(-1, dart);

    std::vector<CDartSnapshot> shots;
    rotdart::SnapshotDarts(m_border, {cp[1]->m_pPoint, cp[2]->m_pPoint}, &shots);
    EXPECT_TRUE(shots.empty()) << "one leg off the side";
    rotdart::SnapshotDarts(m_border, {cp[0]->m_pPoint, cp[1]->m_pPoint, cp[2]->m_pPoint, cp[3]->m_pPoint}, &shots);
    ASSERT_EQ(shots.size(), 1u);
    const CDartSnapshot& shot = shots.front();
    EXPECT_EQ(shot.m_pDart, dart);
    for (const CArray<CPoint>* a : {&shot.m_Point1, &shot.m_Point2, &shot.m_Point3, &shot.m_Point4})
        EXPECT_EQ(a->GetSize(), 3);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(shot.m_Point1[s], cp[1]->m_pPoint->GetPos(s));
        EXPECT_EQ(shot.m_Point2[s], cp[3]->m_pPoint->GetPos(s));
        EXPECT_EQ(shot.m_Point4[s], apex->GetPos(s));
    }
    // Snapshots are values: a copy stays when the original is cleared and
    // refilled, and the cleared one is empty.
    CDartSnapshot copy = shot;
    apex->SetPos(2, 0, 0);
    rotdart::SnapshotDarts(nullptr, {cp[1]->m_pPoint, cp[3]->m_pPoint}, &shots);
    EXPECT_TRUE(shots.empty());
    EXPECT_EQ(copy.m_pDart, dart);
    EXPECT_EQ(copy.m_Point4[2], CPoint(15100, 8000));
    copy.Clear();
    EXPECT_EQ(copy.m_pDart, nullptr);
    EXPECT_TRUE(copy.m_Point1.IsEmpty() && copy.m_Point3.IsEmpty() && copy.m_Point4.IsEmpty());
    rotdart::SnapshotDarts(m_border, {cp[1]->m_pPoint, cp[3]->m_pPoint}, &shots);
    ASSERT_EQ(shots.size(), 1u);
    copy = shots.front();
    EXPECT_EQ(copy.m_Point4[2], CPoint(0, 0));
}

// A rectangle 200 x 100 mm whose right side stands 5 mm further out a size,
// and a line from the bottom edge at 80 mm: in mode 1 to the right side at
// 60 mm up (both ends on the border, the far end the pivot), in mode 3 up to
// an apex 60 mm over the bottom with the bottom corners as centres.
class RotateDartTurn : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        m_piece = new CGPattern(m_style);
        m_style->AddPattern(m_piece);
        m_border = new CGBorder(m_piece);
        m_piece->AddPrimitive(m_border);
        m_piece->AddToSize(-1, m_border);
        for (auto [at, grow] : {std::pair{CPoint(0, 0), 0}, std::pair{CPoint(20000, 0), 500},
                                std::pair{CPoint(20000, 10000), 500}, std::pair{CPoint(0, 10000), 0}}) {
            auto* cp = new CGPCtrlPoint(m_border);
            cp->m_nType = CPT_CORNER;
            cp->m_bGrading = 1;
            cp->m_pPoint = At(at, grow);
            m_border->AddCtrlPointTail(cp, 0);
            m_corners.push_back(cp);
        }
        m_border->SetModified(-1);
    }
    CGDPPoint* At(CPoint at, int grow = 0) {
        auto* p = new CGDPPoint(m_piece, 0, 0);
        for (int s = 0; s < 3; ++s) p->SetPos(s, at.x + grow * (s - 1), at.y);
        m_piece->AddCtrlPoint(p);
        return p;
    }
    // A V dart of the border with its legs a and b (new control points after
    // `after`, x growing by `grow` a size) and its apex.
    void AddBorderDart(CGPCtrlPoint* after, CPoint a, CPoint b, int grow, CPoint apexAt, CGDPPoint** apex) {
        CGPCtrlPoint* legs[2] = {nullptr, nullptr};
        const POSITION at = m_border->FindCtrlPoint(after);
        for (int k : {1, 0}) {
            auto* cp = new CGPCtrlPoint(m_border);
            cp->m_nType = k == 0 ? CPT_OPENING_FIRST : CPT_OPENING_SECOND;
            cp->m_bGrading = 1;
            cp->m_pPoint = At(k == 0 ? a : b, grow);
            m_border->InsertCtrlPointAfter(at, cp, 0);
            legs[k] = cp;
        }
        m_border->SetModified(-1);
        *apex = At(apexAt, grow);
        auto* line = new CGDPLine(m_piece, 0, 0);
        CGDCtrlPointList nodes;
        for (CGDPPoint* p : {legs[0]->m_pPoint, *apex}) {
            auto* node = new CGDCtrlPoint();
            node->m_pPoint = p;
            nodes.AddTail(node);
        }
        line->SetNodes(nodes);
        m_piece->AddCtrlPoint(line);
        auto* dart = new CGVDart(m_piece);
        dart->SetParams(CVDartParams{m_border, legs[0]->m_pPoint, legs[1]->m_pPoint, *apex, line, 1500});
        m_piece->AddPrimitive(dart);
        m_piece->AddToSize(-1, dart);
    }
    // The rotation set up as the tool's set-ups do, side A shorter so it turns.
    void SetUpMode(int mode) {
        CGDPPoint* mouth = At({8000, 0});
        CGDPPoint* far = mode == 1 ? At({20000, 6000}, 500) : At({8000, 6000});
        m_line = new CGDPLine(m_piece, 0, 0);
        CGDCtrlPointList nodes;
        for (CGDPPoint* p : {mouth, far}) {
            auto* node = new CGDCtrlPoint();
            node->m_pPoint = p;
            nodes.AddTail(node);
        }
        m_line->SetNodes(nodes);
        m_piece->AddCtrlPoint(m_line);
        std::vector<CGDPPoint*> splits = {mouth, far};
        if (mode == 2) splits = {m_corners[2]->m_pPoint, mouth};
        if (mode == 3) splits = {m_corners[0]->m_pPoint, mouth, m_corners[1]->m_pPoint};
        m_resplit = rotdart::ResplitCurve(1, m_border, splits);
        ASSERT_NE(m_resplit, nullptr);
        rotdart::CRotation& r = m_turn;
        r.m_nWorkSize = 1;
        r.m_nSizes = 3;
        r.m_nUnits = 100;
        r.m_nMode = mode;
        r.m_pLine = m_line;
        r.m_pClickedEnd = nodes.GetHead();
        r.m_S = r.m_M = mouth->GetPos(1);
        r.m_E = r.m_F = far->GetPos(1);
        const CPoint from = mode == 1 ? r.m_M : m_corners[mode == 2 ? 2 : 0]->m_pPoint->GetPos(1);
        const CPoint to = mode == 1 ? r.m_F : r.m_M;
        const CPoint back = mode == 3 ? m_corners[1]->m_pPoint->GetPos(1) : from;
        rotdart::CollectSideSegments(1, m_resplit, from, to, &r.m_SideA);
        rotdart::CollectSideSegments(1, m_resplit, to, back, &r.m_SideB);
        ASSERT_FALSE(r.m_SideA.empty());
        ASSERT_FALSE(r.m_SideB.empty());
        // Mode 2: side B (the mouth to the top right corner) is the shorter and turns.
        r.m_nRotating = mode == 2 ? 2 : 1;
        // The probe 1 mm along the fixed side from the mouth.
        r.m_FixedProbe = mode == 3 ? CPoint(8100, 0) : CPoint(7900, 0);
    }
    static double AngleAt(CPoint centre, CPoint from, CPoint to) {
        double a = std::atan2(double(to.y - centre.y), double(to.x - centre.x)) -
                   std::atan2(double(from.y - centre.y), double(from.x - centre.x));
        while (a > M_PI) a -= 2 * M_PI;
        while (a < -M_PI) a += 2 * M_PI;
        return a;
    }
    CPoint Mouth(const rotdart::CSideList& side, int size) { return m_turn.MouthNode(side)->m_pPoint->GetPos(size); }
    CPoint Pivot(const rotdart::CSideList& side, int size) { return m_turn.PivotNode(side)->m_pPoint->GetPos(size); }
    CPoint LineEnd(bool last, int size) {
        CGDCtrlPointList nodes;
        m_line->GetNodes(&nodes);
        return (last ? nodes.GetTail() : nodes.GetHead())->m_pPoint->GetPos(size);
    }

    CGPattern* m_piece = nullptr;
    CGBorder* m_border = nullptr;
    std::vector<CGPCtrlPoint*> m_corners;
    CGDPLine* m_line = nullptr;
    CGPCurve* m_resplit = nullptr;
    rotdart::CRotation m_turn;
};

// Mode 1: the turning side swings rigidly about the line's far end toward the
// cursor, the other side stays; a cursor over the fixed side is mirrored; the
// grading turns every size by the same angle; W per size re-opens each size
// (0 closes it) and the base size's width spreads the same angle.
TEST_F(RotateDartTurn, OneCentreTurnsAboutTheFarEndInEverySize) {
    SetUpMode(1);
    rotdart::CRotation& r = m_turn;
    const CPoint f = r.m_F, m = r.m_M;
    const CPoint fixedBefore = Mouth(r.m_SideB, 1);
    for (CPoint cursor : {CPoint(9000, -3000), CPoint(9000, 3000)}) {
        r.PreviewRotation(cursor);
        const CPoint t = Mouth(r.m_SideA, 1);
        EXPECT_NEAR(Dist(f, t), Dist(f, m), 1.5);
        EXPECT_EQ(Pivot(r.m_SideA, 1), f);
        EXPECT_EQ(Mouth(r.m_SideB, 1), fixedBefore) << "the fixed side stays";
        // Below the line either way: the cursor above it is mirrored.
        EXPECT_LT(t.y, 0) << cursor.y;
        EXPECT_GT(Dist(t, m), 1000.0);
    }
    // Every node of the turning side keeps its distance from the pivot.
    for (const CLineRef& e : r.m_SideA) {
        CGDCtrlPointList nodes;
        e.m_pLine->GetNodes(&nodes);
        POSITION at = e.m_Polyline.GetHeadPosition();
        for (const CGDCtrlPoint* n : nodes) EXPECT_NEAR(Dist(n->m_pPoint->GetPos(1), f), Dist(e.m_Polyline.GetNext(at), f), 1.5);
    }
    const double angle = AngleAt(f, m, Mouth(r.m_SideA, 1));
    r.GradeRotation();
    for (int s = 0; s < 3; ++s)
        EXPECT_NEAR(AngleAt(LineEnd(true, s), LineEnd(false, s), Mouth(r.m_SideA, s)), angle, 1e-3) << s;
    std::vector<int> w, d;
    r.GetDartSizes(&w, &d);
    ASSERT_EQ(w.size(), 3u);
    for (int s = 0; s < 3; ++s) {
        EXPECT_NEAR(w[s], Dist(Mouth(r.m_SideA, s), Mouth(r.m_SideB, s)), 1.0);
        EXPECT_GT(d[s], 0);
    }
    // Widths typed: sizes 0 and 1 re-open to them, size 2 closes.
    w = {1500, 2500, 0};
    r.ApplyDartWidths(w, d);
    EXPECT_NEAR(Dist(Mouth(r.m_SideA, 0), Mouth(r.m_SideB, 0)), 1500, 2.0);
    EXPECT_NEAR(Dist(Mouth(r.m_SideA, 1), Mouth(r.m_SideB, 1)), 2500, 2.0);
    EXPECT_EQ(Mouth(r.m_SideA, 2), LineEnd(false, 2));
    EXPECT_LT(Mouth(r.m_SideA, 1).y, 0) << "re-opened on the same side";
    // The base size's width: the others take its angle.
    r.PropagateBaseWidth(1, w);
    r.ApplyDartWidths(w, d);
    const double base = AngleAt(LineEnd(true, 1), LineEnd(false, 1), Mouth(r.m_SideA, 1));
    for (int s : {0, 2}) EXPECT_NEAR(AngleAt(LineEnd(true, s), LineEnd(false, s), Mouth(r.m_SideA, s)), base, 2e-3) << s;
    // A small depth with the width unchanged closes the size.
    d[0] = 5;
    r.ApplyDartWidths(w, d);
    EXPECT_EQ(Mouth(r.m_SideA, 0), LineEnd(false, 0));
}

// Mode 2: the turning side swings about its own far end (the centre), not
// the line's; the other side stays; every size turns by the same angle.
TEST_F(RotateDartTurn, OneCentreTurnsTheSideAboutTheCentre) {
    SetUpMode(2);
    rotdart::CRotation& r = m_turn;
    const CPoint centre = m_corners[2]->m_pPoint->GetPos(1), m = r.m_M;
    const CPoint fixed = Mouth(r.m_SideA, 1);
    r.PreviewRotation(CPoint(9000, -3000));
    const CPoint t = Mouth(r.m_SideB, 1);
    EXPECT_EQ(Pivot(r.m_SideB, 1), centre);
    EXPECT_NEAR(Dist(centre, t), Dist(centre, m), 1.5);
    EXPECT_GT(Dist(t, m), 500.0);
    EXPECT_EQ(Mouth(r.m_SideA, 1), fixed);
    const double angle = AngleAt(centre, m, t);
    r.GradeRotation();
    for (int s = 0; s < 3; ++s)
        EXPECT_NEAR(AngleAt(m_corners[2]->m_pPoint->GetPos(s), LineEnd(false, s), Mouth(r.m_SideB, s)), angle, 1e-3)
            << s;
}

// Mode 3: both sides turn about their own centres, the other side's mouth
// the mirror image of the turning side's in the line, in every size; a width
// puts each mouth half of it off the line.
TEST_F(RotateDartTurn, TwoCentresOpenBothSidesAsMirrorImages) {
    SetUpMode(3);
    rotdart::CRotation& r = m_turn;
    r.PreviewRotation(CPoint(6000, 3000));
    const CPoint a = Mouth(r.m_SideA, 1), b = Mouth(r.m_SideB, 1);
    EXPECT_NEAR(Dist(a, m_corners[0]->m_pPoint->GetPos(1)), 8000, 1.5);
    EXPECT_LT(a.x, 8000);
    EXPECT_NEAR(b.x, 16000 - a.x, 1.5);
    EXPECT_NEAR(b.y, a.y, 1.5);
    r.GradeRotation();
    for (int s = 0; s < 3; ++s) {
        const CPoint pa = Mouth(r.m_SideA, s), pb = Mouth(r.m_SideB, s);
        EXPECT_NEAR(pa.x + pb.x, 16000, 2.0) << s;
        EXPECT_NEAR(pa.y, pb.y, 2.0) << s;
    }
    std::vector<int> w = {2000, 3000, 2000}, d(3, 0);
    r.ApplyDartWidths(w, d);
    for (int s = 0; s < 3; ++s) {
        EXPECT_NEAR(Dist(Mouth(r.m_SideA, s), Mouth(r.m_SideB, s)), w[s], 3.0) << s;
        const CPoint mid((Mouth(r.m_SideA, s).x + Mouth(r.m_SideB, s).x) / 2,
                         (Mouth(r.m_SideA, s).y + Mouth(r.m_SideB, s).y) / 2);
        EXPECT_NEAR(d[s], Dist(mid, LineEnd(true, s)), 1.0) << "the depth from the apex";
    }
    r.PropagateBaseWidth(1, w);
    EXPECT_EQ(w[1], 3000);
    for (int s : {0, 2}) EXPECT_NEAR(w[s], 3000, 30) << "the same turn at the same radius";
    // No depth in a size with its width kept: both sides close there.
    w = {2000, 3000, 2000};
    r.ApplyDartWidths(w, d);
    d[2] = 5;
    r.ApplyDartWidths(w, d);
    EXPECT_EQ(Mouth(r.m_SideA, 2), LineEnd(false, 2));
    EXPECT_EQ(Mouth(r.m_SideB, 2), LineEnd(false, 2));
    EXPECT_GT(Dist(Mouth(r.m_SideA, 1), Mouth(r.m_SideB, 1)), 2900.0) << "the other sizes stay open";
}

// The finish in mode 1 with a V dart on the turning side (and one across the
// mouth, which stays): the border doubles
// its mouth (v of type 32 at the unturned mouth, c of type 64 turned), the
// turning side's points and the dart on it turn in every size, the new dart
// stands on v and c with a copy of the line reaching into the piece, and
// nothing temporary is left.
TEST_F(RotateDartTurn, TheFinishWritesTheTurnedBorderAndTheDart) {
    // A dart on the right edge between 20 and 30 mm up, its apex 20 mm in,
    // and one across the mouth, one leg on each side: not carried.
    CGDPPoint* apex = nullptr;
    CGDPPoint* acrossApex = nullptr;
    AddBorderDart(m_corners[1], {20000, 2000}, {20000, 3000}, 500, {18000, 2500}, &apex);
    AddBorderDart(m_corners[0], {6000, 0}, {10000, 0}, 0, {8000, 4000}, &acrossApex);
    std::vector<CPoint> apexBefore, cornerBefore;
    for (int s = 0; s < 3; ++s) {
        apexBefore.push_back(apex->GetPos(s));
        cornerBefore.push_back(m_corners[1]->m_pPoint->GetPos(s));
    }

    SetUpMode(1);
    rotdart::CRotation& r = m_turn;
    r.PreviewRotation(CPoint(9000, -3000));
    r.GradeRotation();
    std::vector<CPoint> mouths, ends, fars;
    for (int s = 0; s < 3; ++s) {
        mouths.push_back(Mouth(r.m_SideA, s));
        ends.push_back(LineEnd(false, s));
        fars.push_back(LineEnd(true, s));
    }
    std::vector<CGDPLine*> temporary;
    for (const rotdart::CSideList* side : {&r.m_SideA, &r.m_SideB})
        for (const CLineRef& e : *side) temporary.push_back(e.m_pLine);
    std::vector<int> w, d;
    r.GetDartSizes(&w, &d);
    CGVDartBase* dart = r.CommitDart(d, 1500);
    ASSERT_NE(dart, nullptr);
    CVDartParams made;
    dart->GetParams(&made);
    EXPECT_EQ(made.border, m_border);
    CGPCtrlPoint* v = m_border->FindCtrlPointByPoint(made.legStart);
    CGPCtrlPoint* c = m_border->FindCtrlPointByPoint(made.legEnd);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(v->m_nType, CPT_OPENING_FIRST);
    EXPECT_EQ(c->m_nType, CPT_OPENING_SECOND);
    CGPCtrlPoint* next = nullptr;
    m_border->GetNextCtrlPointWrapped(v, &next);
    EXPECT_EQ(next, c) << "the doubled mouth, v then c";
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(v->m_pPoint->GetPos(s), ends[s]) << "v at the unturned mouth";
        EXPECT_NEAR(Dist(c->m_pPoint->GetPos(s), mouths[s]), 0.0, 1.5) << "c turned with the side";
        // The side's corner and the dart on it turned about the far end.
        const CPoint f = fars[s];
        const double angle = AngleAt(f, ends[s], mouths[s]);
        EXPECT_NEAR(AngleAt(f, cornerBefore[s], m_corners[1]->m_pPoint->GetPos(s)), angle, 1e-3) << s;
        EXPECT_NEAR(Dist(f, m_corners[1]->m_pPoint->GetPos(s)), Dist(f, cornerBefore[s]), 1.5);
        EXPECT_NEAR(AngleAt(f, apexBefore[s], apex->GetPos(s)), angle, 2e-3) << "the dart on the side went along";
        EXPECT_NEAR(Dist(f, apex->GetPos(s)), Dist(f, apexBefore[s]), 3.0);
        EXPECT_EQ(acrossApex->GetPos(s), CPoint(8000, 4000)) << "the dart across the mouth stays";
        // The new dart's line from v into the piece, its depth D.
        const CPoint mid((v->m_pPoint->GetPos(s).x + c->m_pPoint->GetPos(s).x) / 2,
                         (v->m_pPoint->GetPos(s).y + c->m_pPoint->GetPos(s).y) / 2);
        EXPECT_NEAR(Dist(mid, made.apex->GetPos(s)), d[s], 2.0) << s;
    }
    CGDCtrlPointList nodes;
    made.dartLine->GetNodes(&nodes);
    EXPECT_EQ(nodes.GetHead()->m_pPoint, made.legStart);
    EXPECT_EQ(nodes.GetTail()->m_pPoint, made.apex);
    EXPECT_EQ(m_piece->FindCtrlPoint(m_line), nullptr) << "the line went with the operation, a copy stays";
    for (CGDPLine* line : temporary) EXPECT_EQ(m_piece->FindCtrlPoint(line), nullptr);
    EXPECT_EQ(m_piece->FindPrimitive(m_resplit), nullptr);
}

}  // namespace rotatedartsides
