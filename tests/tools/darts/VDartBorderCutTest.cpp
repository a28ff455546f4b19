// The V-dart's cut of a piece's border at its opening, on the tool harness:
// a curved bottom edge (a spline through three curve points between two
// corners) keeps its shape outside the opening and its own control points
// (and what hangs on them) where the cut leaves them; the key points of a
// cut part by segment type; old control points taking the places of new
// ones; the assistant curves lying on the new dart's legs going.
#include "DraftFixture.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GBorder.h"
#include "tools/BorderRefit.h"
#include "tools/darts/VDart.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class VDartBorderCut : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}}, {40000, 0}, M_PI / 6, 100);
        m_border = dynamic_cast<CGPCurve*>(m_piece->GetPrimitiveAt(0));
        // The bottom edge bends down through three curve points.
        CGPCtrlPoint* corner = m_border->GetCtrlPointByIndex(0);
        POSITION after = m_border->FindCtrlPoint(corner);
        for (CPoint at : {CPoint(5000, -1000), CPoint(10000, -1500), CPoint(15000, -1000)}) {
            auto* cp = new CGPCtrlPoint(m_border);
            cp->m_nType = CPT_CURVE;
            cp->m_pPoint = Pt(at, 0);
            after = m_border->InsertCtrlPointAfter(after, cp, 0);
            m_curvePoints.push_back(cp);
        }
        m_border->SetModified(-1);
        for (int s = 0; s < 3; ++s) m_border->GetPolyline(s, &m_before[s]);
        m_tool.m_pPiece = m_piece;
    }
    void TearDown() override {
        m_tool.Reset();
        DraftBytesTest::TearDown();
    }
    CGDPPoint* Pt(CPoint at, int perSize) {
        auto* p = new CGDPPoint(m_piece, 0, 0);
        for (int s = 0; s < 3; ++s) p->SetPos(s, at.x + perSize * (s - 1), at.y);
        m_piece->AddCtrlPoint(p);
        return p;
    }
    // A point of the old border polyline of the size nearest to x.
    CPoint OnBorderAt(int size, int x) const {
        CPoint best = m_before[size].GetHead();
        for (CPoint p : m_before[size])
            if (p.y < 1 && std::abs(p.x - x) < std::abs(best.x - x)) best = p;
        return best;
    }
    // A V-dart whose opening runs from about x1 to x2 on the bottom edge.
    CGVDart* Dart(int x1, int x2, int size) {
        CGDPPoint* a = Pt(OnBorderAt(size, x1), 0);
        CGDPPoint* b = Pt(OnBorderAt(size, x2), 0);
        CGDPPoint* apex = Pt({(x1 + x2) / 2, 6000}, 0);
        auto* line = new CGDPLine(m_piece, 0, 1);
        CGDCtrlPointList nodes;
        for (CGDPPoint* p : {a, apex}) {
            auto* node = new CGDCtrlPoint();
            node->m_pPoint = p;
            nodes.AddTail(node);
        }
        line->SetNodes(nodes);
        m_piece->AddCtrlPoint(line);
        auto* dart = new CGVDart(m_piece);
        dart->SetParams(CVDartParams{m_border, a, b, apex, line, 1000});
        m_piece->AddPrimitive(dart);
        m_piece->AddToSize(-1, dart);
        m_tool.m_pLegA = line;
        return dart;
    }
    // The farthest a polyline's point outside [x1, x2] along the bottom lies
    // from the other polyline.
    static double Deviation(const CPointList& from, const CPointList& to, int x1, int x2) {
        double worst = 0.0;
        for (CPoint p : from) {
            if (p.y < 100 && p.x >= x1 && p.x <= x2) continue;
            worst = std::max(worst, DistanceToPolyline(p.x, p.y, to));
        }
        return worst;
    }

    static std::vector<CPoint> Points(const CPointList& list) {
        std::vector<CPoint> out;
        for (CPoint p : list) out.push_back(p);
        return out;
    }

    CGPattern* m_piece = nullptr;
    CGPCurve* m_border = nullptr;
    std::vector<CGPCtrlPoint*> m_curvePoints;
    CPointList m_before[3];
    CTVDart_P m_tool;
};

}  // namespace

// An opening within the curved edge: outside it the edge keeps its shape
// within the fit's 0.1 mm (0.12 with the sampling), the corners are the same control points (a notch on one
// stays), the curve point inside the opening goes, the opening's ends are
// the dart's points with types 32 and 64, and the new points have a place in
// every size.
TEST_F(VDartBorderCut, ACurvedSegmentKeepsItsShapeOutsideTheOpening) {
    CGPCtrlPoint* first = m_border->GetCtrlPointByIndex(0);
    auto* notch = new CGNotch(m_piece, m_border, first->m_pPoint, 1000, 1, 0);
    m_piece->AddPrimitive(notch);
    m_piece->AddToSize(-1, notch);
    struct Case {
        int x1, x2;
    };
    for (const Case& c : {Case{8000, 12000}, Case{3000, 7000}, Case{9000, 17000}}) {
        SCOPED_TRACE(std::to_string(c.x1) + " to " + std::to_string(c.x2));
        const std::vector<BYTE> before = Bytes();
        m_bytes.SaveUndo();
        std::vector<std::pair<CGPCtrlPoint*, int>> curve;
        for (CGPCtrlPoint* cp : m_curvePoints) curve.emplace_back(cp, cp->m_pPoint->GetPos(1).x);
        CGVDart* dart = Dart(c.x1, c.x2, 1);
        ASSERT_EQ(m_tool.CutBorderAtDart(1, dart), 1);
        CVDartParams params;
        dart->GetParams(&params);
        ASSERT_NE(m_border->FindCtrlPointByPoint(params.legStart), nullptr);
        ASSERT_NE(m_border->FindCtrlPointByPoint(params.legEnd), nullptr);
        EXPECT_EQ(m_border->FindCtrlPointByPoint(params.legStart)->m_nType, CPT_OPENING_FIRST);
        EXPECT_EQ(m_border->FindCtrlPointByPoint(params.legEnd)->m_nType, CPT_OPENING_SECOND);
        EXPECT_NE(m_border->FindCtrlPoint(first), nullptr);
        CPointList after;
        m_border->GetPolyline(1, &after);
        const int x1 = params.legStart->GetPos(1).x, x2 = params.legEnd->GetPos(1).x;
        // The curve points inside the opening are gone, the others stay.
        for (const auto& [cp, x] : curve)
            EXPECT_EQ(m_border->FindCtrlPoint(cp) != nullptr, x < x1 || x > x2) << "curve point at " << x;
        EXPECT_LE(Deviation(after, m_before[1], x1, x2), 12.0);
        EXPECT_LE(Deviation(m_before[1], after, x1, x2), 12.0);
        EXPECT_EQ(Primitives<CGNotch>(m_piece).size(), 1u);
        for (POSITION pos = m_border->GetFirstCtrlPointPosition(); pos;) {
            const CGPCtrlPoint* cp = m_border->GetNextCtrlPoint(pos);
            ASSERT_NE(cp->m_pPoint, nullptr);
            EXPECT_EQ(cp->m_pPoint->GetPosCount(), 3);
        }
        ASSERT_TRUE(m_bytes.RollBack());
        EXPECT_EQ(Bytes(), before);
        m_piece = m_style->GetPatternAt(0);
        m_border = dynamic_cast<CGPCurve*>(m_piece->GetPrimitiveAt(0));
        first = m_border->GetCtrlPointByIndex(0);
        m_curvePoints = {m_border->GetCtrlPointByIndex(1), m_border->GetCtrlPointByIndex(2),
                         m_border->GetCtrlPointByIndex(3)};
        m_tool.m_pPiece = m_piece;
    }
}

// The key points of a cut part by the segment's type.
TEST_F(VDartBorderCut, KeyPointsOfACutPart) {
    const int u = 100;
    const CPointList line{{0, 0}, {500, 0}, {1000, 0}, {1500, 0}};
    struct Case {
        const char* what;
        CPointList part, old;
        int segmentType;
        int type;
        CPointList keys;
    };
    const Case cases[] = {
        {"two points are their own keys", {{0, 0}, {900, 0}}, {{0, 0}, {1000, 0}}, SEG_SPLINE, SEG_STRAIGHT,
         {{0, 0}, {900, 0}}},
        {"old points spanning the part are the keys", line, {{0, 0}, {1000, 0}, {1500, 0}}, SEG_SPLINE, SEG_SPLINE,
         {{0, 0}, {1000, 0}, {1500, 0}}},
        {"a straight part keeps every point", line, {{0, 0}, {2000, 0}}, SEG_STRAIGHT, SEG_STRAIGHT, line},
        {"an arc part comes to three points", {{0, 0}, {300, 100}, {600, 150}, {900, 100}, {1200, 0}},
         {{0, 0}, {300, 100}, {600, 150}, {900, 100}, {2000, 0}}, SEG_ARC, SEG_ARC,
         {{0, 0}, {900, 100}, {1200, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPointList keys;
        EXPECT_EQ(FitPartKeyPoints(u, c.part, c.old, c.segmentType, &keys, 0), c.type);
        EXPECT_EQ(Points(keys), Points(c.keys));
    }
}

// The control points made for a cut part start as straight points and take
// the types and grading of their run: a spline's points after the first are
// curve points, its ends graded; a straight run's are all graded; an arc's
// middle is an arc point; a circle's three are arc points.
TEST_F(VDartBorderCut, NewControlPointsTakeTheirRunsTypes) {
    auto cpAt = [&](CPoint at) {
        auto* cp = new CGPCtrlPoint(m_border);
        cp->m_pPoint = Pt(at, 0);
        return cp;
    };
    const CPointList bow{{0, 0}, {300, 100}, {600, 150}, {900, 100}, {1200, 0}};
    struct Case {
        const char* what;
        CPointList part;
        std::vector<CPoint> segment;
        int segmentType;
        std::vector<int> types, grading;
    };
    const Case cases[] = {
        {"a spline part", bow, {{0, 0}, {2000, 0}}, SEG_SPLINE, {}, {}},
        {"a straight part", {{0, 0}, {500, 0}, {1000, 0}, {1500, 0}}, {{0, 0}, {2000, 0}}, SEG_STRAIGHT,
         {CPT_STRAIGHT, CPT_STRAIGHT, CPT_STRAIGHT, CPT_STRAIGHT}, {1, 1, 1, 1}},
        {"an arc part", bow, {{0, 0}, {300, 100}, {600, 150}, {900, 100}, {2000, 0}}, SEG_ARC,
         {CPT_STRAIGHT, CPT_ARC, CPT_STRAIGHT}, {1, 0, 1}},
        {"a whole circle", {{0, 0}, {600, 600}, {1200, 0}}, {{0, 0}, {600, 600}, {1200, 0}}, SEG_CIRCLE,
         {CPT_ARC, CPT_ARC, CPT_ARC}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCtrlPointList segment;
        for (CPoint at : c.segment) segment.AddTail(cpAt(at));
        CCtrlPointList made;
        ASSERT_GT(MakePartCtrlPoints(1, m_border, segment, c.segmentType, c.part, &made, 1), 1);
        std::vector<int> types, grading;
        for (const CGPCtrlPoint* cp : made) {
            types.push_back(cp->m_nType);
            grading.push_back(cp->m_bGrading);
        }
        if (c.types.empty()) {
            // A spline: straight first, curve points after it, the ends graded.
            std::vector<int> wantTypes(made.GetCount(), CPT_CURVE), wantGrading(made.GetCount(), 0);
            wantTypes.front() = CPT_STRAIGHT;
            wantGrading.front() = wantGrading.back() = 1;
            EXPECT_EQ(types, wantTypes);
            EXPECT_EQ(grading, wantGrading);
        } else {
            EXPECT_EQ(types, c.types);
            EXPECT_EQ(grading, c.grading);
        }
        for (CGPCtrlPoint* cp : made) delete cp;
        for (CGPCtrlPoint* cp : segment) delete cp;
    }
}

// Old control points take the places of new ones within the tolerance, in
// order, once each; a new one that gave way is deleted and its point freed.
TEST_F(VDartBorderCut, OldControlPointsTakeThePlacesOfNewOnes) {
    auto cpAt = [&](CPoint at) {
        auto* cp = new CGPCtrlPoint(m_border);
        cp->m_pPoint = Pt(at, 0);
        return cp;
    };
    CGPCtrlPoint *o1 = cpAt({0, 0}), *o2 = cpAt({1000, 0});
    CCtrlPointList old{o1, o2};
    CGPCtrlPoint *n1 = cpAt({4, 0}), *n2 = cpAt({500, 0}), *n3 = cpAt({1008, 3});
    CCtrlPointList fresh{n1, n2, n3};
    EXPECT_EQ(FindNearCtrlPoint(1, o2, fresh, 10.0), fresh.FindIndex(2));
    EXPECT_EQ(FindNearCtrlPoint(1, o2, fresh, 5.0), nullptr);
    CGDPPoint* freedN1 = n1->m_pPoint;
    std::vector<CGDPPoint*> freed;
    ReuseCtrlPoints(1, old, fresh, 10.0, &freed);
    std::vector<CGPCtrlPoint*> order;
    for (CGPCtrlPoint* cp : fresh) order.push_back(cp);
    EXPECT_EQ(order, (std::vector<CGPCtrlPoint*>{o1, n2, o2}));
    ASSERT_EQ(freed.size(), 2u);
    EXPECT_EQ(freed.front(), freedN1);
    for (CGPCtrlPoint* cp : fresh) delete cp;
}

// The assistant curves on the new dart's legs (either way round) go; a line
// something else is built on stays, and so does a line elsewhere.
TEST_F(VDartBorderCut, AssistantCurvesOnTheLegsGo) {
    CGVDart* dart = Dart(8000, 12000, 1);
    CVDartParams params;
    dart->GetParams(&params);
    const CPoint a = params.legStart->GetPos(1), b = params.legEnd->GetPos(1), apex = params.apex->GetPos(1);
    CGAssistantCurve* onA = AddPieceLine(m_piece, {{apex}, {a}});
    CGAssistantCurve* onB = AddPieceLine(m_piece, {{b}, {apex}});
    CGAssistantCurve* withRow = AddPieceLine(m_piece, {{a}, {apex}});
    auto* row = new CGDrillHole(m_piece, withRow->GetLine(), {2, 2, 2}, NodePoints(withRow->GetLine())[0], 1,
                                {500, 500, 500}, {{1000}, {1000}, {1000}}, CGDrillAttr());
    m_piece->AddPrimitive(row);
    m_piece->AddToSize(-1, row);
    CGAssistantCurve* elsewhere = AddPieceLine(m_piece, {{a}, {{a.x, a.y + 3000}}});
    m_tool.m_pNewDart = dart;
    m_tool.m_nSize = 1;
    m_tool.RemoveLegAssistantCurves();
    const std::vector<CGAssistantCurve*> left = Primitives<CGAssistantCurve>(m_piece);
    EXPECT_EQ(std::count(left.begin(), left.end(), onA), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), onB), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), withRow), 1);
    EXPECT_EQ(std::count(left.begin(), left.end(), elsewhere), 1);
    m_tool.m_pNewDart = nullptr;
}
