// A tapered dart cut into a piece's border where its legs cross it, on the
// three-size graded piece turned 30 degrees (a curved top edge of three curve
// points between two corners, straight sides), on a ring of curve points
// without a corner and on a piece whose top edge is an arc of three points:
// the border keeps its shape and its own control points
// outside the opening, runs into the dart on its first opening point (type
// 32) and out on its second (type 64), the new control points have a place
// on the border in every size, and what the cut made and dropped again
// leaves no design point behind.
#include "DraftFixture.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "model/kinds/GTaperedDart.h"
#include "model/piece/GBorder.h"
#include "tools/darts/DartBorderOpening.h"
#include "tools/darts/TaperedDartBuild.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace taperedsplice {

// The piece and its border as they were before the dart.
struct CBorderBefore {
    CGPattern* piece = nullptr;
    CGBorder* border = nullptr;
    std::vector<CGPCtrlPoint*> ctrlPoints;
    std::vector<CGDPPrimitive*> designPoints;  // theirs, in the same order
    std::vector<CPoint> at;  // their positions in size 1
    CPointList polyline[3];
};

class TaperedDartSplice : public DraftBytesTest {
protected:
    CBorderBefore Remember(CGPattern* piece, CGBorder* border) {
        CBorderBefore b{piece, border, {}, {}, {}, {}};
        for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) {
            CGPCtrlPoint* cp = border->GetNextCtrlPoint(pos);
            b.ctrlPoints.push_back(cp);
            b.designPoints.push_back(cp->m_pPoint);
            b.at.push_back(cp->m_pPoint->GetPos(1));
        }
        // Sampled every 5 mm at least, so that a straight edge is checked
        // along its length.
        for (int s = 0; s < 3; ++s) {
            CPointList polyline;
            border->GetPolyline(s, &polyline);
            CPoint last = polyline.GetHead();
            for (CPoint p : polyline) {
                const int steps = PointDistance(last, p) / 500;
                for (int i = 1; i < steps; ++i)
                    b.polyline[s].AddTail(CPoint(last.x + (p.x - last.x) * i / steps, last.y + (p.y - last.y) * i / steps));
                b.polyline[s].AddTail(p);
                last = p;
            }
        }
        return b;
    }
    // 0.3 mm outside the top edge at x (before any dart).
    static CPoint OutsideTop(const CBorderBefore& b, int x) {
        CPoint best(x, 0);
        int gap = 1 << 30;
        for (CPoint p : b.polyline[1])
            if (p.y < 5000 && std::abs(p.x - x) < gap) {
                gap = std::abs(p.x - x);
                best = p;
            }
        return CPoint(x, best.y - 30);
    }
    CBorderBefore GradedPiece(int index) {
        const CGradedEdgePiece graded = AddGradedEdgePiece(m_style, CPoint(5000 + 50000 * index, 3000));
        return Remember(graded.m_pPiece, graded.m_pBorder);
    }
    // A ring of eight curve points 100 mm about the origin, the first at
    // angle 0, counter-clockwise; it grows 2 mm a size.
    CBorderBefore RingPiece() {
        auto* piece = new CGPattern(m_style);
        m_style->AddPattern(piece);
        auto* border = new CGBorder(piece);
        piece->AddPrimitive(border);
        piece->AddToSize(-1, border);
        for (int i = 0; i < 8; ++i) {
            const double angle = i * M_PI / 4;
            auto* cp = new CGPCtrlPoint(border);
            cp->m_nType = CPT_CURVE;
            auto* p = new CGDPPoint(piece, 0, 0);
            for (int s = 0; s < 3; ++s) {
                const double r = 10000 + 200 * (s - 1);
                p->SetPos(s, static_cast<int>(std::lround(r * std::cos(angle))),
                          static_cast<int>(std::lround(r * std::sin(angle))));
            }
            piece->AddCtrlPoint(p);
            cp->m_pPoint = p;
            border->AddCtrlPointTail(cp, 0);
        }
        border->SetModified(-1);
        piece->SetPlacement(1, CPoint(0, 90000), CPoint(0, 0), M_PI / 6);
        return Remember(piece, border);
    }
    // 400 by 600 mm, the top edge an arc through a point 40 mm out (41 mm
    // in the largest size, 39 in the smallest).
    CBorderBefore ArcPiece() {
        auto* piece = new CGPattern(m_style);
        m_style->AddPattern(piece);
        auto* border = new CGBorder(piece);
        piece->AddPrimitive(border);
        piece->AddToSize(-1, border);
        const std::pair<CPoint, int> points[] = {{{0, 0}, CPT_CORNER},           {{20000, -4000}, CPT_ARC},
                                                 {{40000, 0}, CPT_CORNER},       {{40000, 60000}, CPT_CORNER},
                                                 {{0, 60000}, CPT_CORNER}};
        for (const auto& [at, type] : points) {
            auto* cp = new CGPCtrlPoint(border);
            cp->m_nType = type;
            cp->m_bGrading = 1;
            auto* p = new CGDPPoint(piece, 0, 0);
            for (int s = 0; s < 3; ++s) p->SetPos(s, at.x, at.y - (type == CPT_ARC ? 100 * (s - 1) : 0));
            piece->AddCtrlPoint(p);
            cp->m_pPoint = p;
            border->AddCtrlPointTail(cp, 0);
        }
        border->SetModified(-1);
        piece->SetPlacement(1, CPoint(0, 150000), CPoint(0, 0), M_PI / 6);
        return Remember(piece, border);
    }
    static int DesignElements(CGPattern* piece) { return static_cast<int>(DesignList(piece).size()); }
    static std::vector<CGDPPrimitive*> DesignList(CGPattern* piece) {
        std::vector<CGDPPrimitive*> out;
        for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;) out.push_back(piece->GetNextCtrlPoint(pos));
        return out;
    }
    // The dart's points O1, P, O2, K1, K2, A, the same in every size.
    static std::array<CGDPPoint*, 6> DartPoints(CGPattern* piece, CPoint o1, CPoint o2, CPoint k1, CPoint a) {
        CPoint c, k2;
        Midpoint(o1.x, o1.y, o2.x, o2.y, c);
        MirrorPoint2PXY(k1, c, a, k2.x, k2.y);
        std::array<CGDPPoint*, 6> out{};
        const CPoint at[6] = {o1, c, o2, k1, k2, a};
        for (int i = 0; i < 6; ++i) {
            out[static_cast<std::size_t>(i)] = new CGDPPoint(piece, 0, 1);
            out[static_cast<std::size_t>(i)]->SetPos(-1, at[i].x, at[i].y);
            piece->AddCtrlPoint(out[static_cast<std::size_t>(i)]);
        }
        return out;
    }
    static std::vector<CGPCtrlPoint*> CtrlPoints(CGPCurve* border) {
        std::vector<CGPCtrlPoint*> out;
        for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) out.push_back(border->GetNextCtrlPoint(pos));
        return out;
    }
};

}  // namespace taperedsplice

using namespace taperedsplice;

// Where the legs cross the border, the border runs into the dart on O1 and
// out on O2, next to each other in border order; its own control points
// outside the opening stay (the same objects) and those inside go; outside
// the opening the shape stays within the fit's 0.1 mm (0.12 with the
// sampling); every new control point lies on the old border in every size;
// no design point the cut made and dropped is left in the piece, nor the
// design point of an own control point the opening took away.
TEST_F(TaperedDartSplice, TheBorderRunsIntoTheDartWhereItsLegsCrossIt) {
    struct Case {
        const char* what;
        int piece;  // 0 the graded piece, 1 the ring, 2 the arc-topped piece
        CPoint o1, o2, k1, a;
        std::vector<CPoint> kept, gone;  // own control points by position (size 1)
        int reusedAsO1;                  // index of the own control point that carries O1, or -1
        std::size_t count;               // control points afterwards; 0 for any
        int keptBeyond;                 // the shape is kept this far from the opening's middle
    };
    const std::vector<CPoint> top = {{0, 0}, {8000, 1500}, {22000, 1500}, {30000, 0}, {30000, 20000}, {0, 20000}};
    constexpr int kTop = -1 << 30;  // the y of a point 0.3 mm outside the top edge
    const Case cases[] = {
        {"both legs cross the curved top edge", 0, {14000, kTop}, {16000, kTop}, {14500, 6000}, {15000, 10000},
         top, {{15000, 2000}}, -1, 0, 3000},
        {"the legs cross two segments: the corner between goes", 0, {28000, kTop}, {30008, 2000}, {27000, 1900},
         {26000, 4000}, {{0, 0}, {8000, 1500}, {15000, 2000}, {30000, 20000}, {0, 20000}}, {{30000, 0}}, -1, 0, 7400},
        {"legs short of the border are carried on to it", 0, {8, 10000}, {8, 8000}, {4000, 9500},
         {8000, 9000}, {{0, 0}, {8000, 1500}, {15000, 2000}, {22000, 1500}, {30000, 0}, {30000, 20000}, {0, 20000}},
         {}, -1, 9, 3000},
        {"a crossing 0.04 mm from a corner takes the corner", 0, {30010, 19996}, {28000, 20010}, {27000, 19996},
         {26000, 17000}, {{0, 0}, {8000, 1500}, {15000, 2000}, {22000, 1500}, {30000, 0}, {0, 20000}}, {}, 5, 8, 3000},
        {"a ring: the opening over its first point", 1, {9980, -996}, {9980, 996}, {7000, -600}, {4000, 0},
         {{7071, 7071}, {0, 10000}, {-7071, 7071}, {-10000, 0}, {-7071, -7071}, {0, -10000}, {7071, -7071}},
         {{10000, 0}}, -1, 0, 3000},
        {"a ring: the opening within", 1, {996, 9980}, {-996, 9980}, {600, 7000}, {0, 4000},
         {{10000, 0}, {7071, 7071}, {-7071, 7071}, {-10000, 0}, {-7071, -7071}, {0, -10000}, {7071, -7071}},
         {{0, 10000}}, -1, 0, 3000},
        {"an arc stays on its circle: two arcs of three points", 2, {18000, kTop}, {22000, kTop}, {18500, 6000},
         {20000, 30000}, {{0, 0}, {40000, 0}, {40000, 60000}, {0, 60000}}, {{20000, -4000}}, -1, 8, 8000},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CBorderBefore b = c.piece == 1 ? RingPiece() : c.piece == 2 ? ArcPiece() : GradedPiece(index++);
        const int elements = DesignElements(b.piece);
        const CPoint o1 = c.o1.y == kTop ? OutsideTop(b, c.o1.x) : c.o1;
        const CPoint o2 = c.o2.y == kTop ? OutsideTop(b, c.o2.x) : c.o2;
        const std::array<CGDPPoint*, 6> points = DartPoints(b.piece, o1, o2, c.k1, c.a);
        CGTaperedDart* dart = MakeBorderDart(b.piece, b.border, 1, points, CTaperedDartChoice(), 0);
        ASSERT_NE(dart, nullptr);
        CTaperedDartParams d;
        dart->GetParams(&d);
        EXPECT_EQ(d.mouthStart, points[0]) << "the first opening point comes first in border order";
        const std::vector<CGPCtrlPoint*> after = CtrlPoints(b.border);
        if (c.count) {
            EXPECT_EQ(after.size(), c.count);
        }
        auto ownAt = [&](CPoint at) {
            const auto it = std::find(b.at.begin(), b.at.end(), at);
            return it == b.at.end() ? nullptr : b.ctrlPoints[static_cast<std::size_t>(it - b.at.begin())];
        };
        for (CPoint at : c.kept) {
            CGPCtrlPoint* own = ownAt(at);
            ASSERT_NE(own, nullptr) << at.x << "," << at.y;
            EXPECT_NE(std::find(after.begin(), after.end(), own), after.end()) << "kept " << at.x << "," << at.y;
        }
        for (CPoint at : c.gone)
            EXPECT_EQ(std::find(after.begin(), after.end(), ownAt(at)), after.end()) << "gone " << at.x << "," << at.y;
        // O1 then O2, cyclically next to each other.
        const auto into = std::find_if(after.begin(), after.end(), [&](const CGPCtrlPoint* cp) { return cp->m_pPoint == d.mouthStart; });
        ASSERT_NE(into, after.end());
        EXPECT_EQ((*into)->m_nType, CPT_OPENING_FIRST);
        const CGPCtrlPoint* out = std::next(into) == after.end() ? after.front() : *std::next(into);
        EXPECT_EQ(out->m_pPoint, d.mouthEnd);
        EXPECT_EQ(out->m_nType, CPT_OPENING_SECOND);
        if (c.piece == 2) {
            EXPECT_EQ(std::count_if(after.begin(), after.end(), [](const CGPCtrlPoint* cp) { return cp->m_nType == CPT_ARC; }), 2);
        }
        if (c.reusedAsO1 >= 0) {
            EXPECT_EQ(*into, b.ctrlPoints[static_cast<std::size_t>(c.reusedAsO1)]);
        }
        // Beyond the own control points next to the opening (on a straight
        // edge 30 mm from it) the border is where it was.
        CPointList now;
        b.border->GetPolyline(1, &now);
        CPoint mid;
        Midpoint(o1.x, o1.y, o2.x, o2.y, mid);
        double worst = 0.0;
        for (CPoint p : b.polyline[1])
            if (PointDistance(p, mid) > c.keptBeyond) worst = std::max(worst, DistanceToPolyline(p.x, p.y, now));
        EXPECT_LE(worst, 12.0);
        // The new control points stand on the old border in every size.
        for (const CGPCtrlPoint* cp : after) {
            ASSERT_NE(cp->m_pPoint, nullptr);
            ASSERT_EQ(cp->m_pPoint->GetPosCount(), 3);
            if (std::find(b.ctrlPoints.begin(), b.ctrlPoints.end(), cp) != b.ctrlPoints.end() ||
                cp->m_pPoint == d.mouthStart || cp->m_pPoint == d.mouthEnd)
                continue;
            for (int s = 0; s < 3; ++s) {
                const CPoint p = cp->m_pPoint->GetPos(s);
                EXPECT_LE(DistanceToPolyline(p.x, p.y, b.polyline[s]), 50.0) << "size " << s;
            }
        }
        // The dart's six points and two leg lines, and the design points of
        // the new control points: nothing the cut dropped again. An own
        // control point the opening took away takes its design point along
        // (nothing else in these pieces stands on it).
        int made = 0;
        for (const CGPCtrlPoint* cp : after)
            made += std::find(b.ctrlPoints.begin(), b.ctrlPoints.end(), cp) == b.ctrlPoints.end() &&
                    cp->m_pPoint != d.mouthStart && cp->m_pPoint != d.mouthEnd;
        const std::vector<CGDPPrimitive*> design = DesignList(b.piece);
        int removed = 0;
        for (std::size_t i = 0; i < b.ctrlPoints.size(); ++i) {
            // Kept on its own design point, or carrying one of the dart's now.
            const auto still = std::find(after.begin(), after.end(), b.ctrlPoints[i]);
            if (still != after.end() && (*still)->m_pPoint == b.designPoints[i]) continue;
            const bool dartUses = b.designPoints[i] == d.mouthStart || b.designPoints[i] == d.mouthEnd;
            if (dartUses) continue;
            ++removed;
            EXPECT_EQ(std::find(design.begin(), design.end(), b.designPoints[i]), design.end())
                << "the design point of the corner at " << b.at[i].x << "," << b.at[i].y << " stayed behind";
        }
        EXPECT_EQ(DesignElements(b.piece), elements + 8 + made - removed);
    }
    CheckModelInEverySize();
}

// Legs that meet no segment of the border in one point leave the border as
// it was (the dart is still made); so do a null border or dart.
TEST_F(TaperedDartSplice, LegsThatMeetNoSegmentLeaveTheBorder) {
    const CBorderBefore b = GradedPiece(0);
    const std::array<CGDPPoint*, 6> points = DartPoints(b.piece, {45000, 9000}, {45000, 11000}, {42000, 9500}, {40000, 10000});
    const std::vector<BYTE> before = Bytes();
    CGTaperedDart* dart = NewBorderTaperedDart(b.piece, b.border, {points[0], points[2], points[3], points[5]}, CTaperedDartChoice());
    const std::vector<BYTE> withDart = Bytes();
    EXPECT_NE(withDart, before);
    EXPECT_EQ(SpliceDartIntoBorder(1, b.border, dart, 0), 0);
    EXPECT_EQ(SpliceDartIntoBorder(1, nullptr, dart, 0), 0);
    EXPECT_EQ(SpliceDartIntoBorder(1, b.border, nullptr, 0), 0);
    EXPECT_EQ(Bytes(), withDart);
    EXPECT_EQ(CtrlPoints(b.border), b.ctrlPoints);
    // Through the tool's builder: the dart, the border untouched.
    const std::array<CGDPPoint*, 6> more = DartPoints(b.piece, {45000, 5000}, {45000, 7000}, {42000, 5500}, {40000, 6000});
    ASSERT_NE(MakeBorderDart(b.piece, b.border, 1, more, CTaperedDartChoice(), 0), nullptr);
    EXPECT_EQ(CtrlPoints(b.border), b.ctrlPoints);
    for (std::size_t i = 0; i < b.ctrlPoints.size(); ++i) EXPECT_EQ(b.ctrlPoints[i]->m_pPoint->GetPos(1), b.at[i]);
}
