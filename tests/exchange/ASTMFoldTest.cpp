// Darts and pleats folded into the border's control points before an
// AAMA/ASTM export: the border between a fold's outer points follows the
// folded outline, with a corner at each fold point, graded from the outer points.
#include "exchange/ASTMFixtures.h"
#include "geometry/PolylineLocate.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

CGDPPoint* FoldPoint(CGPattern* piece, const std::vector<CPoint>& positions) {
    return PointInSizes(piece, positions);
}

// The square of three sizes without allowance, with two more corners on its
// top edge at (4000, 0) and (6000, 0), the second 100 further right per size.
struct CFoldStyle : CSquareStyle {
    CASTMExporter exporter;
    CGDPPoint* a = nullptr;
    CGDPPoint* b = nullptr;
    CFoldStyle() : CSquareStyle({"S", "M", "L"}, 0, false) {
        exporter.SetStyle(style.get());
        a = FoldPoint(piece, {{4000, 0}, {4000, 0}, {4000, 0}});
        b = FoldPoint(piece, {{6000, 0}, {6100, 0}, {6200, 0}});
        CCtrlPointList points;
        border->CopyCtrlPoints(&points);
        POSITION after = points.GetHeadPosition();
        for (CGDPPoint* p : {a, b}) {
            auto* c = new CGPCtrlPoint(border);
            c->m_nType = CPT_CORNER;
            c->m_pPoint = p;
            c->m_bGrading = 1;
            after = points.InsertAfter(after, c);
        }
        border->SetCtrlPoints(points, 0);
    }
    std::vector<CGPCtrlPoint*> Points() const {
        std::vector<CGPCtrlPoint*> out;
        for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) out.push_back(border->GetNextCtrlPoint(pos));
        return out;
    }
    // The control points strictly between a and b.
    std::vector<CGPCtrlPoint*> Between() const {
        std::vector<CGPCtrlPoint*> all = Points(), out;
        bool inside = false;
        for (CGPCtrlPoint* c : all) {
            if (c->m_pPoint == b) break;
            if (inside) out.push_back(c);
            if (c->m_pPoint == a) inside = true;
        }
        return out;
    }
};

}  // namespace

// A V dart and a tapered dart on the top edge: curve points up to the dart's
// centre on the folded outline, a corner there that is no grading point,
// curve points back; the leg points become corners and the new points follow
// the grading of the legs. An inner dart or a dart of another curve changes
// nothing.
TEST(ASTMFoldTest, DartsOnTheBorder) {
    for (const int subKind : {DART_V, DART_TAPERED}) {
        SCOPED_TRACE(subKind);
        CFoldStyle f;
        CGDPPoint* apex = FoldPoint(f.piece, {{5000, 4000}, {5050, 4000}, {5100, 4000}});
        if (subKind == DART_V) {
            auto* dart = f.Add(new CGVDart(f.piece));
            dart->SetParams(CVDartParams{f.border, f.a, f.b, apex, AddLine(f.piece, {f.a, apex}, NODE_CORNER, 0), 0});
        } else {
            CGDPPoint* waist = FoldPoint(f.piece, {{4500, 2000}, {4550, 2000}, {4600, 2000}});
            auto* dart = f.Add(new CGTaperedDart(f.piece));
            dart->SetParams(CTaperedDartParams{f.border, f.a, f.b, waist, apex,
                                               AddLine(f.piece, {f.a, waist}, NODE_CORNER, 0),
                                               AddLine(f.piece, {waist, apex}, NODE_CORNER, 0), 0, 0});
        }
        CPointList folded;
        f.border->GetPolyline(0, &folded);
        const int count = f.border->GetCtrlPointCount();
        f.exporter.ConvertFoldsOfBorder(f.piece, f.border);

        const std::vector<CGPCtrlPoint*> between = f.Between();
        ASSERT_FALSE(between.empty());
        EXPECT_EQ(f.border->GetCtrlPointCount(), count + static_cast<int>(between.size()));
        EXPECT_EQ(f.border->FindCtrlPointByPoint(f.a)->m_nType, CPT_STRAIGHT);
        EXPECT_EQ(f.border->FindCtrlPointByPoint(f.b)->m_nType, CPT_STRAIGHT);
        int corners = 0;
        for (CGPCtrlPoint* c : between) {
            EXPECT_EQ(c->m_bGrading, 0);
            EXPECT_NE(FindPointInList(folded, c->m_pPoint->GetPos(0).x, c->m_pPoint->GetPos(0).y), nullptr)
                << "on the folded outline";
            if (c->m_nType != CPT_STRAIGHT) {
                EXPECT_EQ(c->m_nType, CPT_CURVE);
                continue;
            }
            ++corners;
            // The fold point on the centre line, above the mouth, graded between the legs.
            const CPoint d = c->m_pPoint->GetPos(0);
            EXPECT_NEAR(d.x, 5000, 2);
            EXPECT_LT(d.y, 0);
            EXPECT_NEAR(c->m_pPoint->GetPos(2).x, 5100, 30);
        }
        EXPECT_EQ(corners, 1);
    }

    CFoldStyle other;
    CGDPPoint* apex = FoldPoint(other.piece, {{5000, 4000}, {5000, 4000}, {5000, 4000}});
    auto* inner = other.Add(new CGInnerVDart(other.piece));
    inner->SetParams(
        CInnerVDartParams{other.a, other.b, apex, AddLine(other.piece, {other.a, apex}, NODE_CORNER, 0), 0, 0});
    const std::vector<CGPCtrlPoint*> before = other.Points();
    other.exporter.ConvertFoldsOfBorder(other.piece, other.border);
    EXPECT_EQ(other.Points(), before);
}

// The splice needs control points at both outer points: without one the
// border stays as it was (and the part's points are freed).
TEST(ASTMFoldTest, MissingOuterControlPoint) {
    CFoldStyle f;
    CGDPPoint* loose = FoldPoint(f.piece, {{7000, 0}, {7000, 0}, {7000, 0}});
    CGDPPoint* apex = FoldPoint(f.piece, {{5500, 4000}, {5500, 4000}, {5500, 4000}});
    auto* dart = f.Add(new CGVDart(f.piece));
    dart->SetParams(CVDartParams{f.border, f.a, loose, apex, AddLine(f.piece, {f.a, apex}, NODE_CORNER, 0), 0});
    const std::vector<CGPCtrlPoint*> before = f.Points();
    f.exporter.ConvertFoldsOfBorder(f.piece, f.border);
    EXPECT_EQ(f.Points(), before);
}

// A knife pleat through the piece on one border: both ends fold, the second
// from the fourth point to the second; a one-ended pleat folds its first end only.
TEST(ASTMFoldTest, KnifePleatEnds) {
    for (const int endsInside : {0, 1}) {
        SCOPED_TRACE(endsInside);
        CFoldStyle f;
        CGDPPoint* c = FoldPoint(f.piece, {{6000, 10000}, {6100, 10200}, {6200, 10400}});
        CGDPPoint* d = FoldPoint(f.piece, {{4000, 10000}, {4000, 10200}, {4000, 10400}});
        // Control points for the bottom ends too, in outline order.
        CCtrlPointList points;
        f.border->CopyCtrlPoints(&points);
        POSITION third = points.FindIndex(4);
        for (CGDPPoint* p : {c, d}) {
            auto* cp = new CGPCtrlPoint(f.border);
            cp->m_nType = CPT_CORNER;
            cp->m_pPoint = p;
            third = points.InsertAfter(third, cp);
        }
        f.border->SetCtrlPoints(points, 0);
        CPleatParams params;
        params.firstBorder = params.secondBorder = f.border;
        params.lineStart1 = f.a;
        params.lineEnd1 = c;
        params.lineStart2 = f.b;
        params.lineEnd2 = d;
        params.pleatLine = AddLine(f.piece, {f.a, c}, NODE_CORNER, 0);
        params.lengths = {0, 0, 0};
        auto* pleat = f.Add(new CGKnifePleat(f.piece, endsInside));
        pleat->SetParams(params);
        const int count = f.border->GetCtrlPointCount();
        f.exporter.ConvertFoldsOfBorder(f.piece, f.border);
        EXPECT_FALSE(f.Between().empty());
        EXPECT_EQ(f.border->FindCtrlPointByPoint(d)->m_nType, endsInside ? CPT_CORNER : CPT_STRAIGHT);
        const int added = f.border->GetCtrlPointCount() - count;
        EXPECT_GT(added, 0);
        if (endsInside) EXPECT_EQ(added, static_cast<int>(f.Between().size()));
        else EXPECT_GT(added, static_cast<int>(f.Between().size()));
    }
}

// A three-point arc on the top edge becomes curve points on the arc between
// its ends, which become grading points; the middle point stays as a curve
// point. A line that is a circle through two coinciding points goes.
TEST(ASTMArcTest, ArcsBecomeCurvePoints) {
    CSquareStyle square({"S", "M", "L"}, 0, false);
    CGDPPoint* middle = FoldPoint(square.piece, {{5000, -1000}, {5050, -1000}, {5100, -1000}});
    CCtrlPointList points;
    square.border->CopyCtrlPoints(&points);
    auto* arc = new CGPCtrlPoint(square.border);
    arc->m_nType = CPT_ARC;
    arc->m_pPoint = middle;
    points.InsertAfter(points.GetHeadPosition(), arc);
    square.border->SetCtrlPoints(points, 0);

    CGDPPoint* p = FoldPoint(square.piece, {{2000, 2000}, {2000, 2000}, {2000, 2000}});
    CGDPPoint* q = FoldPoint(square.piece, {{4000, 4000}, {4000, 4000}, {4000, 4000}});
    auto* circle = square.Add(new CGAssistantCurve(square.piece, AddLine(square.piece, {p, p, q}, NODE_ARC, 1)));
    (void)circle;

    std::unique_ptr<CGStyle> copy(new CGStyle());
    copy->CopyFrom(square.style.get());
    CASTMExporter exporter;
    exporter.m_bNotchCtrlPoints = 0;
    exporter.Convert(copy.get(), "/tmp/out/arc.dxf");
    POSITION pos = copy->GetFirstPatternPosition();
    CGPattern* piece = copy->GetNextPattern(pos);
    CGPPrimitive* found = nullptr;
    piece->FindInSize(0, PK_BORDER, &found);
    auto* border = static_cast<CGPCurve*>(found);
    int onArc = 0;
    bool middleKept = false;
    for (POSITION at = border->GetFirstCtrlPointPosition(); at;) {
        const CGPCtrlPoint* c = border->GetNextCtrlPoint(at);
        EXPECT_NE(c->m_nType, CPT_ARC);
        const CPoint b = c->m_pPoint->GetPos(0);
        if (b == CPoint(0, 0) || b == CPoint(10000, 0)) {
            EXPECT_EQ(c->m_bGrading, 1);
        }
        if (b.y >= 0 || b.x <= 0 || b.x >= 10000) continue;
        ++onArc;
        // The circle through the three points: centre (5000, 12000), radius 13000.
        EXPECT_NEAR(std::hypot(b.x - 5000.0, b.y - 12000.0), 13000.0, 10.0);
        if (b == CPoint(5000, -1000)) middleKept = c->m_nType == CPT_CURVE;
    }
    EXPECT_GE(onArc, 1);
    EXPECT_TRUE(middleKept);
    int lines = 0;
    for (POSITION at = piece->GetFirstPrimitivePosition(); at;)
        lines += piece->GetNextPrimitive(at)->GetKind() == PK_ASSISTANT_CURVE ? 1 : 0;
    EXPECT_EQ(lines, 0) << "the circle through two points is dropped";
}
