// Darts and pleats folded into the border. An AAMA/ASTM outline is a plain
// list of vertices and knows no fold, so the border between a fold's outer
// points is replaced by control points that follow the folded outline, with a
// corner at every fold point. The geometry is fitted in the base size; the
// new points are graded from the outer points into every other size.
#include "exchange/ASTMExporter.h"

#include "exchange/ASTMGradeRuns.h"
#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "model/edit/ElementUpdate.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GBoxPleat.h"
#include "model/kinds/GDartPleat.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"

namespace {

using CFoldPart = CList<CGPCtrlPoint*>;

CPoint FoldBasePos(const CGDPPoint* point, int size) {
    return point && size < point->GetPosCount() ? point->GetPos(size) : CPoint();
}

void DeleteFoldPart(CFoldPart* part) {
    for (CGPCtrlPoint* point : *part) delete point;
    part->RemoveAll();
}

}  // namespace

void CASTMExporter::SnapPointsToPolyline(CPointList* points, const CPointList& polyline) {
    if (polyline.GetCount() < 3) return;
    for (POSITION pos = points->GetHeadPosition(); pos; points->GetNext(pos))
        points->SetAt(pos, SnapToPolyline(polyline, points->GetAt(pos)));
}

void CASTMExporter::MakeCtrlPoints(int size, CGPattern* piece, CGPCurve* curve, const CPointList& points,
                                   int runKind, CFoldPart* out) {
    out->RemoveAll();
    if (points.IsEmpty()) return;
    if (points.GetCount() <= 2) runKind = SEG_STRAIGHT;
    const bool curved = runKind == SEG_SPLINE || runKind == SEG_SPLINE_NATURAL || runKind == SEG_CLOSED_SPLINE;
    CGPattern* owner = piece ? piece : curve->GetPattern();
    for (const CPoint& p : points) {
        auto* point = new CGPCtrlPoint(curve);
        point->m_nType = curved ? CPT_CURVE : CPT_STRAIGHT;
        point->m_pPoint = FindOrAddDesignPoint(size, owner, p);
        point->m_bGrading = 0;
        out->AddTail(point);
    }
    if (curved && points.GetHead() != points.GetTail()) {
        out->GetHead()->m_nType = CPT_STRAIGHT;
        out->GetTail()->m_nType = CPT_STRAIGHT;
    }
    if (piece) {
        out->GetHead()->m_bGrading = 1;
        out->GetTail()->m_bGrading = 1;
    }
}

void CASTMExporter::GradeNewPoints(const CFoldPart& part) {
    GradeGradingRuns(
        part, [](const CGPCtrlPoint* p) { return p->m_bGrading != 0; },
        [](const CGPCtrlPoint* p) { return p->m_nFlagB; });
}

// One run of a fold: the border part between two key positions thinned, the
// key points fitted to it (pleats move them onto the folded outline), and
// control points made on them.
void CASTMExporter::FoldRun(int size, CGPattern* piece, CGPCurve* border, CPointList sample, CPoint from, CPoint to,
                            const CPointList* snapTo, CFoldPart* run) {
    DropClosePoints(&sample);
    CPointList keys;
    keys.AddTail(from);
    keys.AddTail(to);
    if (FitSplineKeyPointsEx(m_nUnitsPerMM, sample, keys, m_nUnitsPerMM * 0.05, m_dSnapTolerance, 0, CPoint(), 0,
                             CPoint(), 0, 1)) {
        if (snapTo) SnapPointsToPolyline(&keys, *snapTo);
    } else {
        keys = sample;
    }
    MakeCtrlPoints(size, piece, border, keys, SEG_SPLINE, run);
}

// The runs of a fold become one grading run from its first outer point to its
// last: the runs meet at corners that are no grading points.
void CASTMExporter::JoinFoldRuns(std::vector<CFoldPart>& runs, CGDPPoint* first, CGDPPoint* last, CFoldPart* part) {
    part->RemoveAll();
    for (std::size_t r = 0; r < runs.size(); ++r) {
        CFoldPart& run = runs[r];
        if (run.IsEmpty()) continue;
        if (r + 1 < runs.size()) delete run.RemoveTail();
        if (run.IsEmpty()) continue;
        if (r > 0) run.GetHead()->m_bGrading = 0;
        part->AddTail(run);
        run.RemoveAll();
    }
    if (part->IsEmpty()) return;
    if (first) part->GetHead()->m_pPoint = first;
    if (last) part->GetTail()->m_pPoint = last;
}

void CASTMExporter::ConvertDart(int size, CGDart* dart, const CPointList& polyline, CFoldPart* part,
                                CGPCurve* border) {
    part->RemoveAll();
    CGPCurve* curve = nullptr;
    CGDPPoint *first = nullptr, *second = nullptr, *centre = nullptr;
    if (dart->GetSubKind() == DART_V) {
        CVDartParams p;
        static_cast<CGVDartBase*>(dart)->GetParams(&p);
        curve = p.border;
        first = p.legStart;
        second = p.legEnd;
        centre = p.apex;
    } else if (dart->GetSubKind() == DART_TAPERED) {
        CTaperedDartParams p;
        static_cast<CGTaperedDartBase*>(dart)->GetParams(&p);
        curve = p.border;
        first = p.mouthStart;
        second = p.mouthEnd;
        centre = p.tipPoint;
    }
    if (!curve || curve != border || !first || !second || !centre || polyline.GetCount() < 2) return;
    const CPoint A = FoldBasePos(first, size), B = FoldBasePos(second, size), P = FoldBasePos(centre, size);
    CPointList S;
    // A border's or seam line's polyline does not repeat its first point, but
    // it is closed all the same: a mouth across that point is still one part.
    const int kind = border->GetKind();
    const bool closedCurve = (kind & PK_MASK_BORDERS) != 0 || kind == PK_SEAM_LINE || kind == PK_INNER_SEAM_LINE;
    if (closedCurve || polyline.GetHead() == polyline.GetTail())
        ExtractClosedPartCCW(m_nUnitsPerMM, polyline, A.x, A.y, B.x, B.y, S);
    else
        ExtractOpenPart(m_nUnitsPerMM, polyline, A.x, A.y, B.x, B.y, S);
    if (S.GetCount() < 2) return;
    CPoint M;
    Midpoint(A.x, A.y, B.x, B.y, M);
    CPointList crossings;
    IntersectRayPolyline(P.x, P.y, M.x, M.y, S, crossings);
    // A centre line that meets nothing of the border part leaves the border as it was.
    if (crossings.IsEmpty()) return;
    const CPoint D = SnapToPolyline(S, crossings.GetHead());
    std::vector<CFoldPart> runs(2);
    CPointList before, after;
    PolylineStartToPoint(m_nUnitsPerMM, S, D.x, D.y, before);
    PolylinePointToEnd(m_nUnitsPerMM, S, D.x, D.y, after);
    CGPattern* piece = dart->GetPattern();
    FoldRun(size, piece, border, before, S.GetHead(), D, nullptr, &runs[0]);
    FoldRun(size, piece, border, after, D, S.GetTail(), nullptr, &runs[1]);
    JoinFoldRuns(runs, first, second, part);
}

// One end of a pleat: runs between the outer points through the fold points.
void CASTMExporter::FoldPleatEnd(int size, CGPattern* piece, CGPCurve* border, const CPointList& polyline,
                                 CGDPPoint* first, const std::vector<CPoint>& folds, CGDPPoint* last,
                                 CFoldPart* part) {
    part->RemoveAll();
    if (!first || !last) return;
    std::vector<CPoint> keys;
    keys.push_back(FoldBasePos(first, size));
    keys.insert(keys.end(), folds.begin(), folds.end());
    keys.push_back(FoldBasePos(last, size));
    std::vector<CFoldPart> runs(keys.size() - 1);
    for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
        CPointList sample;
        ExtractClosedPartCCW(m_nUnitsPerMM, polyline, keys[k].x, keys[k].y, keys[k + 1].x, keys[k + 1].y, sample);
        FoldRun(size, piece, border, sample, keys[k], keys[k + 1], &polyline, &runs[k]);
    }
    JoinFoldRuns(runs, first, last, part);
}

namespace {

// The fold points of a pleat's ends in the base size, snapped onto the border:
// shape points 5 and 6 of a knife pleat, 7, 1, 9 and 10, 2, 8 of a box pleat.
struct CPleatFolds {
    CGPCurve* curve1 = nullptr;
    CGPCurve* curve2 = nullptr;
    CGDPPoint *first = nullptr, *second = nullptr, *third = nullptr, *fourth = nullptr;
    std::vector<CPoint> end1, end2;
    bool known = false;
};

CPleatFolds PleatFoldsOf(int size, CGPleat* pleat, const CPointList& polyline) {
    CPleatFolds f;
    CPleatParams p;
    if (pleat->GetSubKind() == PLEAT_KNIFE) {
        auto* knife = static_cast<CGKnifePleatBase*>(pleat);
        knife->GetParams(&p);
        const CGKnifePleatShape shape = knife->GetSizeShape(size);
        f.end1 = {shape.M1};
        f.end2 = {shape.M2};
        f.known = true;
    } else if (pleat->GetSubKind() == PLEAT_BOX) {
        auto* box = static_cast<CGBoxPleatBase*>(pleat);
        box->GetParams(&p);
        const CGBoxPleatShape shape = box->GetSizeShape(size);
        f.end1 = {shape.Q1, shape.M1, shape.Q3};
        f.end2 = {shape.Q4, shape.M2, shape.Q2};
        f.known = true;
    }
    f.curve1 = p.firstBorder;
    f.curve2 = p.secondBorder;
    f.first = p.lineStart1;
    f.second = p.lineEnd1;
    f.third = p.lineStart2;
    f.fourth = p.lineEnd2;
    for (std::vector<CPoint>* end : {&f.end1, &f.end2})
        for (CPoint& q : *end) q = CASTMExporter::SnapToPolyline(polyline, q);
    return f;
}

}  // namespace

void CASTMExporter::ConvertOneEndPleat(int size, CGPleat* pleat, const CPointList& polyline, CFoldPart* part,
                                       CGPCurve* border) {
    part->RemoveAll();
    const CPleatFolds f = PleatFoldsOf(size, pleat, polyline);
    if (!f.known || f.curve1 != border) return;
    FoldPleatEnd(size, pleat->GetPattern(), border, polyline, f.first, f.end1, f.third, part);
}

void CASTMExporter::ConvertTwoEndPleat(int size, CGPleat* pleat, const CPointList& polyline, CFoldPart* part1,
                                       CFoldPart* part2, CGPCurve* border) {
    part1->RemoveAll();
    part2->RemoveAll();
    const CPleatFolds f = PleatFoldsOf(size, pleat, polyline);
    if (!f.known) return;
    // An end whose two outer points coincide has nothing to fold.
    const auto differ = [&](const CGDPPoint* a, const CGDPPoint* b) {
        return a && b && FoldBasePos(a, size) != FoldBasePos(b, size);
    };
    if (f.curve1 == border && differ(f.first, f.third))
        FoldPleatEnd(size, pleat->GetPattern(), border, polyline, f.first, f.end1, f.third, part1);
    if (f.curve2 == border && differ(f.fourth, f.second))
        FoldPleatEnd(size, pleat->GetPattern(), border, polyline, f.fourth, f.end2, f.second, part2);
}

void CASTMExporter::SpliceCtrlPoints(CGPCurve* border, CFoldPart* part) {
    if (part->GetCount() < 2) {
        DeleteFoldPart(part);
        return;
    }
    CGPCtrlPoint* R = border->FindCtrlPointByPoint(part->GetHead()->m_pPoint);
    CGPCtrlPoint* S = border->FindCtrlPointByPoint(part->GetTail()->m_pPoint);
    if (!R || !S || R == S) {
        DeleteFoldPart(part);
        return;
    }
    CCtrlPointList points;
    border->CopyCtrlPoints(&points);
    R->m_nType = CPT_STRAIGHT;
    S->m_nType = CPT_STRAIGHT;
    POSITION at = points.Find(R);
    // Everything after R up to S goes, wrapping from the tail to the head.
    for (;;) {
        POSITION next = CCtrlPointList::NextPosition(at);
        if (!next) next = points.GetHeadPosition();
        if (points.GetAt(next) == S) break;
        points.RemoveAt(next);
    }
    POSITION insertAfter = at;
    delete part->RemoveHead();
    delete part->RemoveTail();
    for (CGPCtrlPoint* point : *part) insertAfter = points.InsertAfter(insertAfter, point);
    part->RemoveAll();
    border->SetCtrlPoints(points, 0);
}

void CASTMExporter::ConvertFoldsOfBorder(CGPattern* piece, CGPCurve* border) {
    if (!piece || !border || m_nBaseSize >= piece->GetSizeListCount()) return;
    CPointList polyline;
    border->GetPolyline(m_nBaseSize, &polyline);
    const auto splice = [&](CFoldPart& part) {
        if (part.IsEmpty()) return;
        GradeNewPoints(part);
        SpliceCtrlPoints(border, &part);
    };
    for (POSITION pos = piece->GetFirstInSize(m_nBaseSize); pos;) {
        CGPPrimitive* primitive = piece->GetNextInSize(m_nBaseSize, pos);
        CFoldPart part, second;
        switch (primitive->GetKind()) {
        case PK_DART:
        case PK_SEAM_LINE_DART:
            ConvertDart(m_nBaseSize, static_cast<CGDart*>(primitive), polyline, &part, border);
            splice(part);
            break;
        case PK_PLEAT:
        case PK_SEAM_LINE_PLEAT: {
            auto* pleat = static_cast<CGPleat*>(primitive);
            if (pleat->GetParam() != 0) {
                ConvertOneEndPleat(m_nBaseSize, pleat, polyline, &part, border);
                splice(part);
            } else {
                ConvertTwoEndPleat(m_nBaseSize, pleat, polyline, &part, &second, border);
                splice(part);
                splice(second);
            }
            break;
        }
        default: break;
        }
    }
}
