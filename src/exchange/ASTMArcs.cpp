// Three-point arcs. The AAMA/ASTM file knows turn points and curve points but
// no arc through three points, so every arc of an outline or an internal line
// becomes curve points fitted to the arc in the base size, graded between the
// arc's own points, which stay.
#include "exchange/ASTMExporter.h"
#include "exchange/ASTMReader.h"

#include "geometry/KeyPoints.h"
#include "geometry/PolylineIntersect.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

// The arc middle's type and the curve type it becomes, for outlines and lines.
struct CCurveArcs {
    static constexpr int kArc = CPT_ARC;
    static constexpr int kCurve = CPT_CURVE;
};
struct CLineArcs {
    static constexpr int kArc = NODE_ARC;
    static constexpr int kCurve = NODE_CURVE;
};

// A whole circle is fitted as a closed spline: samples and keys end where they begin.
void CloseArcRing(CPointList* keys, CPointList* samples) {
    if (samples->GetCount() > 1 && samples->GetHead() != samples->GetTail()) samples->AddTail(samples->GetHead());
    if (!keys->IsEmpty()) keys->AddTail(keys->GetHead());
}

// The closing point of a closed run stands on the first one's design point.
template <class P>
void DropClosingPoint(std::vector<P*>& made) {
    if (made.size() > 1 && made.back()->m_pPoint == made.front()->m_pPoint) {
        delete made.back();
        made.pop_back();
    }
}

template <class P>
std::vector<P*> ArcVector(const CList<P*>& list) {
    std::vector<P*> out;
    for (P* p : list) out.push_back(p);
    return out;
}

CPoint ArcPointPos(const CGDPPoint* point, int size) {
    return point && size < point->GetPosCount() ? point->GetPos(size) : CPoint();
}

// The existing point takes the place of the new one on its design point; an
// arc's middle point becomes a curve point.
template <class Arcs, class P>
void KeepOriginal(P* original, std::vector<P*>& made) {
    for (auto*& p : made) {
        if (p == original || p->m_pPoint != original->m_pPoint) continue;
        if (original->m_nType == Arcs::kArc) original->m_nType = Arcs::kCurve;
        delete p;
        p = original;
        return;
    }
}

// One conversion for outlines and lines: what differs is how points are made,
// measured, graded and read, which the caller hands in.
template <class P>
struct CArcOps {
    int arc = 0, curve = 0, corner = 0;
    bool closed = true;
    int scale = 100;
    double tolerance = 10.0;
    // New points on the list, of the run kind.
    std::function<std::vector<P*>(const CPointList& points, int kind)> make;
    std::function<void(P*, std::vector<P*>&)> keep;
    std::function<void(const std::vector<P*>&)> grade;
    std::function<void(P*)> setGrading;
    // The middle point's position in the compared size when it slid along.
    std::function<CPoint(CPoint base, int other)> slid;
    std::function<void(P*, P*, P*, CPointList*)> arcPolyline;
    std::function<void(CPointList*)> wholePolyline;
};

// New points on the keys fitted to the samples, or on every sample as corners
// when the fit fails.
template <class P>
std::vector<P*> FittedArcPoints(const CArcOps<P>& ops, const CPointList& keysIn, const CPointList& samples,
                                int kind) {
    // An arc through nearly straight points can bulge past the model range
    // (its samples clamp at the int limits): no reader takes such a file, so
    // its own points stay, as corners.
    for (const CPoint& p : samples)
        if (std::abs(static_cast<long long>(p.x)) > CASTMLimits::kMaxModelValue ||
            std::abs(static_cast<long long>(p.y)) > CASTMLimits::kMaxModelValue)
            return ops.make(keysIn, SEG_STRAIGHT);
    CPointList keys = keysIn;
    if (FitSplineKeyPointsEx(ops.scale, samples, keys, ops.scale * 0.05, ops.tolerance, 0, CPoint(), 0, CPoint(), 0,
                             1))
        return ops.make(keys, kind);
    return ops.make(samples, SEG_STRAIGHT);
}

// The position in the compared size of a probe at the base position after
// sliding along the curve or line.
template <class Along>
CPoint SlidArcPoint(CGPattern* piece, CPoint at, int other, Along along) {
    CGDPPoint probe(piece, 0xFFFFFF, 0);
    probe.SetPos(-1, at.x, at.y);
    along(&probe);
    return probe.GetPos(other);
}

template <class P>
bool ConvertArcList(std::vector<P*>& points, int base, int sizes, const CArcOps<P>& ops) {
    if (points.size() == 3 && points[0]->m_nType == ops.arc) {
        // A whole circle through its three points.
        CPointList keys, samples;
        for (P* p : points) keys.AddTail(ArcPointPos(p->m_pPoint, base));
        RemoveDuplicatePointsOpen(keys);
        if (keys.GetCount() < 3) return false;
        ops.wholePolyline(&samples);
        CloseArcRing(&keys, &samples);
        std::vector<P*> made = FittedArcPoints(ops, keys, samples, SEG_CLOSED_SPLINE);
        DropClosingPoint(made);
        if (made.empty()) return false;
        for (P* p : points) {
            ops.setGrading(p);
            ops.keep(p, made);
        }
        if (sizes > 1) ops.grade(made);
        made.front()->m_nType = ops.corner;
        made.back()->m_nType = ops.corner;
        points = made;
        return true;
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i]->m_nType != ops.arc) continue;
        const std::size_t n = points.size();
        // An open line's end cannot be an arc's middle.
        if (!ops.closed && (i == 0 || i + 1 == n)) {
            points[i]->m_nType = ops.corner;
            continue;
        }
        const std::size_t r = (i + n - 1) % n;
        P* R = points[r];
        P* M = points[i];
        P* N = points[(i + 1) % n];
        if (sizes > 1 && M->m_pPoint) {
            // The middle point grades when sliding along would put it elsewhere.
            const int other = base == 0 ? 1 : 0;
            if (ops.slid(M->m_pPoint->GetPos(base), other) != M->m_pPoint->GetPos(other)) ops.setGrading(M);
        }
        M->m_nType = ops.curve;
        ops.setGrading(R);
        ops.setGrading(N);
        CPointList arc, keys;
        ops.arcPolyline(R, M, N, &arc);
        for (P* p : {R, M, N}) keys.AddTail(ArcPointPos(p->m_pPoint, base));
        std::vector<P*> made = FittedArcPoints(ops, keys, arc, SEG_SPLINE);
        for (P* p : {R, M, N}) ops.keep(p, made);
        if (sizes > 1) ops.grade(made);
        // A closed ring turns so that the arc leads; its start means nothing.
        if (ops.closed) std::rotate(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(r), points.end());
        const std::size_t at = ops.closed ? 0 : r;
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(at),
                     points.begin() + static_cast<std::ptrdiff_t>(at + 3));
        points.insert(points.begin() + static_cast<std::ptrdiff_t>(at), made.begin(), made.end());
        i = at + made.size() - 1;
    }
    return true;
}

}  // namespace

void CASTMExporter::KeepOriginalCtrlPoint(CGPCtrlPoint* original, std::vector<CGPCtrlPoint*>& made) {
    KeepOriginal<CCurveArcs>(original, made);
}

void CASTMExporter::KeepOriginalNode(CGDCtrlPoint* original, std::vector<CGDCtrlPoint*>& made) {
    KeepOriginal<CLineArcs>(original, made);
}

void CASTMExporter::MakeNodes(int size, CGPattern* piece, const CPointList& points, int runKind,
                              std::vector<CGDCtrlPoint*>* out) {
    // The control points' rule, then the same fields on nodes.
    CList<CGPCtrlPoint*> made;
    MakeCtrlPoints(size, piece, nullptr, points, runKind, &made);
    out->clear();
    for (CGPCtrlPoint* c : made) {
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = c->m_pPoint;
        node->m_nType = c->m_nType == CPT_CURVE ? NODE_CURVE : NODE_CORNER;
        node->m_nGrading = c->m_bGrading;
        out->push_back(node);
        delete c;
    }
}

void CASTMExporter::ConvertBorderArcs(CGPCurve* curve) {
    CGPattern* piece = curve ? curve->GetPattern() : nullptr;
    if (!piece || m_nBaseSize >= piece->GetSizeListCount()) return;
    CCtrlPointList list;
    curve->CopyCtrlPoints(&list);
    std::vector<CGPCtrlPoint*> points = ArcVector(list);
    bool any = false;
    for (CGPCtrlPoint* p : points) any |= p->m_nType == CPT_ARC;
    if (!any || points.size() < 3) return;
    CArcOps<CGPCtrlPoint> ops;
    ops.arc = CPT_ARC;
    ops.curve = CPT_CURVE;
    ops.corner = CPT_STRAIGHT;
    ops.scale = m_nUnitsPerMM;
    ops.tolerance = m_dSnapTolerance;
    ops.make = [&](const CPointList& at, int kind) {
        CList<CGPCtrlPoint*> made;
        MakeCtrlPoints(m_nBaseSize, piece, curve, at, kind, &made);
        return ArcVector(made);
    };
    ops.keep = &KeepOriginalCtrlPoint;
    ops.grade = [](const std::vector<CGPCtrlPoint*>& made) {
        CList<CGPCtrlPoint*> part;
        for (CGPCtrlPoint* p : made) part.AddTail(p);
        GradeNewPoints(part);
    };
    ops.setGrading = [](CGPCtrlPoint* p) { p->m_bGrading = 1; };
    ops.slid = [&](CPoint at, int other) {
        return SlidArcPoint(piece, at, other, [&](CGDPPoint* p) { curve->GradePointAlongCurve(m_nBaseSize, p); });
    };
    ops.arcPolyline = [&](CGPCtrlPoint* r, CGPCtrlPoint* m, CGPCtrlPoint* n, CPointList* out) {
        CCtrlPointList segment;
        for (CGPCtrlPoint* p : {r, m, n}) segment.AddTail(p);
        curve->BuildSegmentPolyline(SEG_ARC, m_nBaseSize, segment, out);
    };
    ops.wholePolyline = [&](CPointList* out) { curve->GetPolyline(m_nBaseSize, out); };
    if (!ConvertArcList(points, m_nBaseSize, m_pStyle->GetSizeCount(), ops)) return;
    CCtrlPointList result;
    for (CGPCtrlPoint* p : points) result.AddTail(p);
    curve->SetCtrlPoints(result, 0);
}

bool CASTMExporter::ConvertLineArcs(CGAssistantCurve* curve) {
    CGDPLine* line = curve ? curve->GetLine() : nullptr;
    CGPattern* piece = curve ? curve->GetPattern() : nullptr;
    if (!line || !piece) return true;
    CGDCtrlPointList list;
    line->GetNodes(&list);
    std::vector<CGDCtrlPoint*> nodes = ArcVector(list);
    bool any = false;
    for (CGDCtrlPoint* p : nodes) any |= p->m_nType == NODE_ARC;
    if (!any || nodes.size() < 3) return true;
    CArcOps<CGDCtrlPoint> ops;
    ops.arc = NODE_ARC;
    ops.curve = NODE_CURVE;
    ops.corner = NODE_CORNER;
    ops.closed = line->IsClosed() != 0;
    ops.scale = m_nUnitsPerMM;
    ops.tolerance = m_dSnapTolerance;
    ops.make = [&](const CPointList& at, int kind) {
        std::vector<CGDCtrlPoint*> made;
        MakeNodes(m_nBaseSize, piece, at, kind, &made);
        return made;
    };
    ops.keep = &KeepOriginalNode;
    ops.grade = [](const std::vector<CGDCtrlPoint*>& made) {
        CGDCtrlPointList part;
        for (CGDCtrlPoint* p : made) part.AddTail(p);
        GradeBetweenNodes(part);
    };
    ops.setGrading = [](CGDCtrlPoint* p) { p->m_nGrading = 1; };
    ops.slid = [&](CPoint at, int other) {
        return SlidArcPoint(piece, at, other, [&](CGDPPoint* p) { line->GradePointAlong(m_nBaseSize, p); });
    };
    ops.arcPolyline = [&](CGDCtrlPoint* r, CGDCtrlPoint* m, CGDCtrlPoint* n, CPointList* out) {
        CGDCtrlPointList segment;
        for (CGDCtrlPoint* p : {r, m, n}) segment.AddTail(p);
        line->BuildSegment(SEG_ARC, m_nBaseSize, segment, out);
    };
    ops.wholePolyline = [&](CPointList* out) { line->BuildSizePolyline(m_nBaseSize, out); };
    // Two of a circle's three points together make no circle: the line goes.
    if (!ConvertArcList(nodes, m_nBaseSize, m_pStyle->GetSizeCount(), ops)) return false;
    CGDCtrlPointList result;
    for (CGDCtrlPoint* p : nodes) result.AddTail(p);
    line->SetNodes(result);
    line->MarkChanged(-1);
    curve->SetModified(-1);
    return true;
}
