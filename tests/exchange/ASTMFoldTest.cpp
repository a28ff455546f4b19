// Darts and pleats folded into the border's control points before an
// AAMA/ASTM export: the border between a fold's outer points follows the
// folded outline, with a corner at each fold point, graded from the outer points.
#include "exchange/ASTMFixtures.h"
#include "geometry/PolylineLocate.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GBoxPleat.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

CGDPPoint* FoldPoint(CGPattern* piece, const std::vector<CPoint>& positions) {
    return PointInSizes(piece, positions);
}

// Corner control points on the points, in their order, after the curve's
// control point of the given index (-1: after its last).
void InsertCorners(CGPCurve* curve, int afterIndex, std::initializer_list<CGDPPoint*> at, int grading) {
    CCtrlPointList points;
    curve->CopyCtrlPoints(&points);
    POSITION after = afterIndex < 0 ? points.GetTailPosition() : points.FindIndex(afterIndex);
    for (CGDPPoint* p : at) {
        auto* c = new CGPCtrlPoint(curve);
        c->m_nType = CPT_CORNER;
        c->m_pPoint = p;
        c->m_bGrading = grading;
        after = points.InsertAfter(after, c);
    }
    curve->SetCtrlPoints(points, 0);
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
        InsertCorners(border, 0, {a, b}, 1);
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

namespace {

// The control points strictly between the ones of two design points, in the
// border's order.
std::vector<CGPCtrlPoint*> ControlPointsBetween(CGPCurve* curve, const CGDPPoint* from, const CGDPPoint* to) {
    std::vector<CGPCtrlPoint*> all, out;
    for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) all.push_back(curve->GetNextCtrlPoint(pos));
    std::size_t start = all.size();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i]->m_pPoint == from) start = i;
    for (std::size_t k = 1; start < all.size() && k < all.size(); ++k) {
        CGPCtrlPoint* c = all[(start + k) % all.size()];
        if (c->m_pPoint == to) return out;
        out.push_back(c);
    }
    return {};
}

// The base-size positions of the corners (fold points) among them.
std::vector<CPoint> CornersOf(const std::vector<CGPCtrlPoint*>& points) {
    std::vector<CPoint> out;
    for (const CGPCtrlPoint* c : points)
        if (c->m_nType == CPT_STRAIGHT) out.push_back(c->m_pPoint->GetPos(0));
    return out;
}

void ExpectNearPoints(const std::vector<CPoint>& got, const std::vector<CPoint>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1) << i;
    }
}

// The first crossing, from the top, of the vertical line at x with a polyline.
double CrossingAtX(const CPointList& polyline, int x) {
    double best = 1e18;
    std::vector<CPoint> p;
    for (const CPoint& q : polyline) p.push_back(q);
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const CPoint a = p[i], b = p[i + 1];
        if ((a.x - x) * static_cast<double>(b.x - x) > 0 || a.x == b.x) continue;
        const double t = (x - a.x) / static_cast<double>(b.x - a.x);
        best = std::min(best, a.y + t * (b.y - a.y));
    }
    return best;
}

}  // namespace

// A pleat through the piece from its top edge to its bottom edge, its two
// lines straight down from (4000, 0) and (6000, 0): each end folds into
// corners at the pleat's fold points in the border's order (a knife pleat's
// M1 between its first and third points, M2 between its fourth and second; a
// box pleat's Q1, M1, Q3 and Q4, M2, Q2), with curve points on the folded
// outline between them, none a grading point. A pleat that ends inside the
// piece folds its first end only.
TEST(ASTMFoldTest, PleatEndsFoldAtTheirShapePoints) {
    for (const bool box : {false, true})
        for (const int endsInside : {0, 1}) {
            SCOPED_TRACE(std::string(box ? "box " : "knife ") + std::to_string(endsInside));
            CFoldStyle f;
            CGDPPoint* c = FoldPoint(f.piece, {{4000, 10000}, {4000, 10200}, {4000, 10400}});
            CGDPPoint* d = FoldPoint(f.piece, {{6000, 10000}, {6100, 10200}, {6200, 10400}});
            // Control points for the bottom ends too, in outline order: after
            // (10000, 10000) come d, then c.
            InsertCorners(f.border, 4, {d, c}, 1);
            CPleatParams params;
            params.firstBorder = params.secondBorder = f.border;
            params.lineStart1 = f.a;
            params.lineEnd1 = c;
            params.lineStart2 = f.b;
            params.lineEnd2 = d;
            params.pleatLine = AddLine(f.piece, {f.a, c}, NODE_CORNER, 0);
            params.lengths = {0, 0, 0};
            std::vector<CPoint> end1, end2;
            if (box) {
                auto* pleat = f.Add(new CGBoxPleat(f.piece, endsInside));
                pleat->SetParams(params);
                const CGBoxPleatShape shape = pleat->GetSizeShape(0);
                end1 = {shape.Q1, shape.M1, shape.Q3};
                end2 = {shape.Q4, shape.M2, shape.Q2};
            } else {
                auto* pleat = f.Add(new CGKnifePleat(f.piece, endsInside));
                pleat->SetParams(params);
                const CGKnifePleatShape shape = pleat->GetSizeShape(0);
                end1 = {shape.M1};
                end2 = {shape.M2};
            }
            CPointList folded;
            f.border->GetPolyline(0, &folded);
            const int count = f.border->GetCtrlPointCount();
            f.exporter.ConvertFoldsOfBorder(f.piece, f.border);

            const std::vector<CGPCtrlPoint*> top = ControlPointsBetween(f.border, f.a, f.b);
            const std::vector<CGPCtrlPoint*> bottom = ControlPointsBetween(f.border, d, c);
            ExpectNearPoints(CornersOf(top), end1);
            for (const std::vector<CGPCtrlPoint*>* part : {&top, &bottom})
                for (const CGPCtrlPoint* p : *part) {
                    EXPECT_EQ(p->m_bGrading, 0);
                    if (p->m_nType != CPT_STRAIGHT) {
                        EXPECT_EQ(p->m_nType, CPT_CURVE);
                    }
                    const CPoint at = p->m_pPoint->GetPos(0);
                    EXPECT_EQ(CASTMExporter::SnapToPolyline(folded, at), at) << "on the folded outline";
                }
            // The outer points become corners of one grading run each.
            for (CGDPPoint* outer : {f.a, f.b}) {
                EXPECT_EQ(f.border->FindCtrlPointByPoint(outer)->m_nType, CPT_STRAIGHT);
                EXPECT_EQ(f.border->FindCtrlPointByPoint(outer)->m_bGrading, 1);
            }
            if (endsInside) {
                EXPECT_TRUE(bottom.empty());
                EXPECT_EQ(f.border->FindCtrlPointByPoint(d)->m_nType, CPT_CORNER);
            } else {
                ExpectNearPoints(CornersOf(bottom), end2);
                EXPECT_EQ(f.border->FindCtrlPointByPoint(d)->m_nType, CPT_STRAIGHT);
            }
            // Nothing else of the border changed.
            EXPECT_EQ(f.border->GetCtrlPointCount(), count + static_cast<int>(top.size() + bottom.size()));
        }
}

// The V dart's fold point lies where its centre line (apex through the middle
// of the mouth) crosses the folded outline, exactly.
TEST(ASTMFoldTest, TheDartsFoldPointIsOnItsCentreLine) {
    CFoldStyle f;
    // A mouth from (4000, 0) to (6000, 0) and the apex below its middle.
    CGDPPoint* apex = FoldPoint(f.piece, {{5000, 4000}, {5050, 4000}, {5100, 4000}});
    auto* dart = f.Add(new CGVDart(f.piece));
    dart->SetParams(CVDartParams{f.border, f.a, f.b, apex, AddLine(f.piece, {f.a, apex}, NODE_CORNER, 0), 0});
    CPointList folded;
    f.border->GetPolyline(0, &folded);
    f.exporter.ConvertFoldsOfBorder(f.piece, f.border);
    const std::vector<CPoint> corners = CornersOf(ControlPointsBetween(f.border, f.a, f.b));
    ASSERT_EQ(corners.size(), 1u);
    EXPECT_NEAR(corners[0].x, 5000, 1);
    EXPECT_NEAR(corners[0].y, CrossingAtX(folded, 5000), 1.0);
    EXPECT_LT(corners[0].y, 0);
}

// A seam-line dart on the seam-line partner folds into the partner's control
// points, the border's own dart into the border's, in one export.
TEST(ASTMFoldTest, ASeamLineDartFoldsIntoTheSeamLine) {
    CFoldStyle f;
    auto* line = AddRectCurve<CGSeamLine>(f.piece, CRect(-1000, -1000, 11000, 11000), 100, 0, 2);
    line->SetBorder(f.border, 1);
    f.border->SetSeamLinePartner(line);
    CGDPPoint* la = FoldPoint(f.piece, {{4000, -1000}, {4000, -1000}, {4000, -1000}});
    CGDPPoint* lb = FoldPoint(f.piece, {{6000, -1000}, {6100, -1000}, {6200, -1000}});
    InsertCorners(line, 0, {la, lb}, 1);
    CGDPPoint* apex = FoldPoint(f.piece, {{5000, 4000}, {5050, 4000}, {5100, 4000}});
    auto* onLine = f.Add(new CGSeamLineVDart(f.piece));
    onLine->SetParams(CVDartParams{line, la, lb, apex, AddLine(f.piece, {la, apex}, NODE_CORNER, 0), 0});
    auto* onBorder = f.Add(new CGVDart(f.piece));
    onBorder->SetParams(CVDartParams{f.border, f.a, f.b, apex, AddLine(f.piece, {f.a, apex}, NODE_CORNER, 0), 0});

    // Through the export's own piece conversion, on a copy of the style.
    std::unique_ptr<CGStyle> copy(new CGStyle());
    copy->CopyFrom(f.style.get());
    CASTMExporter exporter;
    exporter.m_bNotchCtrlPoints = 0;
    exporter.Convert(copy.get(), "/tmp/out/seam-dart.dxf");
    POSITION pos = copy->GetFirstPatternPosition();
    CGPattern* piece = copy->GetNextPattern(pos);
    CGPPrimitive* found = nullptr;
    ASSERT_TRUE(piece->FindInSize(0, PK_BORDER, &found));
    auto* border = static_cast<CGPCurve*>(found);
    CGPCurve* partner = border->GetPairedCurve();
    ASSERT_NE(partner, nullptr);
    const auto foldCorners = [](CGPCurve* curve, int mouthY) {
        std::vector<CPoint> out;
        for (POSITION at = curve->GetFirstCtrlPointPosition(); at;) {
            const CGPCtrlPoint* c = curve->GetNextCtrlPoint(at);
            const CPoint p = c->m_pPoint->GetPos(0);
            if (c->m_nType == CPT_STRAIGHT && p.x > 4000 && p.x < 6000 && p.y < mouthY) out.push_back(p);
        }
        return out;
    };
    const std::vector<CPoint> onSeam = foldCorners(partner, -1000), onOwn = foldCorners(border, 0);
    ASSERT_EQ(onSeam.size(), 1u);
    ASSERT_EQ(onOwn.size(), 1u);
    EXPECT_NEAR(onSeam[0].x, 5000, 1);
    EXPECT_NEAR(onOwn[0].x, 5000, 1);
}

// A dart whose mouth spans the corner where the border's polyline begins
// folds there, between its legs, like any other: the rest of the border keeps
// its control points.
TEST(ASTMFoldTest, ADartAcrossTheOutlinesFirstCornerFoldsBetweenItsLegs) {
    CSquareStyle square({"S", "M", "L"}, 0, false);
    CASTMExporter exporter;
    exporter.SetStyle(square.style.get());
    CGDPPoint* a = FoldPoint(square.piece, {{0, 1500}, {0, 1500}, {0, 1500}});
    CGDPPoint* b = FoldPoint(square.piece, {{1500, 0}, {1500, 0}, {1500, 0}});
    InsertCorners(square.border, 0, {b}, 1);
    InsertCorners(square.border, -1, {a}, 1);
    CGDPPoint* apex = FoldPoint(square.piece, {{3000, 3000}, {3000, 3000}, {3000, 3000}});
    auto* dart = square.Add(new CGVDart(square.piece));
    dart->SetParams(CVDartParams{square.border, a, b, apex, AddLine(square.piece, {a, apex}, NODE_CORNER, 0), 0});
    const int count = square.border->GetCtrlPointCount();
    CPointList folded;
    square.border->GetPolyline(0, &folded);
    exporter.ConvertFoldsOfBorder(square.piece, square.border);

    const std::vector<CGPCtrlPoint*> between = ControlPointsBetween(square.border, a, b);
    ASSERT_FALSE(between.empty());
    EXPECT_EQ(square.border->GetCtrlPointCount(), count - 1 + static_cast<int>(between.size()))
        << "the corner (0, 0) between the legs goes; the far corners stay";
    for (const CPoint far : {CPoint(10000, 0), CPoint(10000, 10000), CPoint(0, 10000)}) {
        bool kept = false;
        for (POSITION pos = square.border->GetFirstCtrlPointPosition(); pos;)
            kept |= square.border->GetNextCtrlPoint(pos)->m_pPoint->GetPos(0) == far;
        EXPECT_TRUE(kept) << far.x << "," << far.y;
    }
    const std::vector<CPoint> corners = CornersOf(between);
    ASSERT_EQ(corners.size(), 1u);
    // On the folded outline, on the diagonal from the apex through the
    // mouth's middle.
    EXPECT_EQ(CASTMExporter::SnapToPolyline(folded, corners[0]), corners[0]);
    EXPECT_NEAR(corners[0].x, corners[0].y, 2);
    EXPECT_GT(corners[0].x, 0);
    EXPECT_LT(corners[0].x, 1500);
}
