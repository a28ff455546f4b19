// Three-point arcs. The AAMA/ASTM file knows turn points and curve points but
// no arc through three points, so every arc of an outline or an internal line
// becomes curve points fitted to the arc in the base size, graded between the
// arc's own points, which stay.
#include "exchange/ASTMExporter.h"

#include "geometry/KeyPoints.h"
#include "geometry/PolylineIntersect.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"

#include <algorithm>
#include <memory>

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

// Grades the design points between the grading points of a run of new points.
template <class P>
void GradeArcRun(const std::vector<P*>& run, bool (*grading)(const P*)) {
    CList<CGPCtrlPoint*> part;
    std::vector<std::unique_ptr<CGPCtrlPoint>> stand;
    for (P* p : run) {
        stand.push_back(std::make_unique<CGPCtrlPoint>());
        stand.back()->m_pPoint = p->m_pPoint;
        stand.back()->m_bGrading = grading(p) ? 1 : 0;
        part.AddTail(stand.back().get());
    }
    CASTMExporter::GradeNewPoints(part);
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
    const int sizes = m_pStyle->GetSizeCount();
    const auto grading = [](const CGPCtrlPoint* p) { return p->m_bGrading != 0; };
    const auto fitted = [&](const CPointList& keysIn, const CPointList& samples, int kind) {
        CPointList keys = keysIn;
        std::vector<CGPCtrlPoint*> made;
        CList<CGPCtrlPoint*> list;
        if (FitSplineKeyPointsEx(m_nUnitsPerMM, samples, keys, m_nUnitsPerMM * 0.05, m_dSnapTolerance, 0, CPoint(), 0,
                                 CPoint(), 0, 1))
            MakeCtrlPoints(m_nBaseSize, piece, curve, keys, kind, &list);
        else
            MakeCtrlPoints(m_nBaseSize, piece, curve, samples, SEG_STRAIGHT, &list);
        made = ArcVector(list);
        return made;
    };

    if (points.size() == 3 && points[0]->m_nType == CPT_ARC) {
        // A whole circle through its three points.
        CPointList keys, samples;
        for (CGPCtrlPoint* p : points) keys.AddTail(ArcPointPos(p->m_pPoint, m_nBaseSize));
        curve->GetPolyline(m_nBaseSize, &samples);
        CloseArcRing(&keys, &samples);
        std::vector<CGPCtrlPoint*> made = fitted(keys, samples, SEG_CLOSED_SPLINE);
        DropClosingPoint(made);
        for (CGPCtrlPoint* p : points) {
            p->m_bGrading = 1;
            KeepOriginalCtrlPoint(p, made);
        }
        if (sizes > 1) GradeArcRun<CGPCtrlPoint>(made, grading);
        made.front()->m_nType = CPT_STRAIGHT;
        made.back()->m_nType = CPT_STRAIGHT;
        CCtrlPointList result;
        for (CGPCtrlPoint* p : made) result.AddTail(p);
        curve->SetCtrlPoints(result, 0);
        return;
    }

    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i]->m_nType != CPT_ARC) continue;
        // Rotate the ring so that the arc's first point leads.
        const std::size_t n = points.size();
        std::rotate(points.begin(), points.begin() + static_cast<std::ptrdiff_t>((i + n - 1) % n), points.end());
        CGPCtrlPoint* R = points[0];
        CGPCtrlPoint* P = points[1];
        CGPCtrlPoint* N = points[2];
        if (sizes > 1 && P->m_pPoint) {
            // The middle point grades when sliding along the curve would put it elsewhere.
            CGDPPoint probe(piece, 0xFFFFFF, 0);
            const CPoint at = P->m_pPoint->GetPos(m_nBaseSize);
            probe.SetPos(-1, at.x, at.y);
            curve->GradePointAlongCurve(m_nBaseSize, &probe);
            const int other = m_nBaseSize == 0 ? 1 : 0;
            if (probe.GetPos(other) != P->m_pPoint->GetPos(other)) P->m_bGrading = 1;
        }
        P->m_nType = CPT_CURVE;
        R->m_bGrading = 1;
        N->m_bGrading = 1;
        CCtrlPointList segment;
        segment.AddTail(R);
        segment.AddTail(P);
        segment.AddTail(N);
        CPointList arc, keys;
        curve->BuildSegmentPolyline(SEG_ARC, m_nBaseSize, segment, &arc);
        for (CGPCtrlPoint* p : {R, P, N}) keys.AddTail(ArcPointPos(p->m_pPoint, m_nBaseSize));
        std::vector<CGPCtrlPoint*> made = fitted(keys, arc, SEG_SPLINE);
        for (CGPCtrlPoint* p : {R, P, N}) KeepOriginalCtrlPoint(p, made);
        if (sizes > 1) GradeArcRun<CGPCtrlPoint>(made, grading);
        // The arc's ends stay as they were: corners or curve points of their neighbours.
        points.erase(points.begin(), points.begin() + 3);
        points.insert(points.begin(), made.begin(), made.end());
        i = made.size() - 1;
    }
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
    const int sizes = m_pStyle->GetSizeCount();
    const auto grading = [](const CGDCtrlPoint* p) { return p->m_nGrading != 0; };
    const auto fitted = [&](const CPointList& keysIn, const CPointList& samples, int kind) {
        CPointList keys = keysIn;
        std::vector<CGDCtrlPoint*> made;
        if (FitSplineKeyPointsEx(m_nUnitsPerMM, samples, keys, m_nUnitsPerMM * 0.05, m_dSnapTolerance, 0, CPoint(), 0,
                                 CPoint(), 0, 1))
            MakeNodes(m_nBaseSize, piece, keys, kind, &made);
        else
            MakeNodes(m_nBaseSize, piece, samples, SEG_STRAIGHT, &made);
        return made;
    };
    const auto finish = [&](const std::vector<CGDCtrlPoint*>& made) {
        CGDCtrlPointList result;
        for (CGDCtrlPoint* p : made) result.AddTail(p);
        line->SetNodes(result);
        line->MarkChanged(-1);
        curve->SetModified(-1);
    };

    if (nodes.size() == 3 && nodes[0]->m_nType == NODE_ARC) {
        CPointList keys, samples;
        for (CGDCtrlPoint* p : nodes) keys.AddTail(ArcPointPos(p->m_pPoint, m_nBaseSize));
        RemoveDuplicatePointsOpen(keys);
        // Two of the three points together make no circle: the line goes.
        if (keys.GetCount() < 3) return false;
        line->BuildSizePolyline(m_nBaseSize, &samples);
        CloseArcRing(&keys, &samples);
        std::vector<CGDCtrlPoint*> made = fitted(keys, samples, SEG_CLOSED_SPLINE);
        DropClosingPoint(made);
        for (CGDCtrlPoint* p : nodes) {
            p->m_nGrading = 1;
            KeepOriginalNode(p, made);
        }
        if (sizes > 1) GradeArcRun<CGDCtrlPoint>(made, grading);
        made.front()->m_nType = NODE_CORNER;
        made.back()->m_nType = NODE_CORNER;
        finish(made);
        return true;
    }

    const bool closed = line->IsClosed() != 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i]->m_nType != NODE_ARC) continue;
        const std::size_t n = nodes.size();
        // An open line's end cannot be an arc's middle.
        if (!closed && (i == 0 || i + 1 == n)) {
            nodes[i]->m_nType = NODE_CORNER;
            continue;
        }
        const std::size_t r = (i + n - 1) % n;
        CGDCtrlPoint* R = nodes[r];
        CGDCtrlPoint* P = nodes[i];
        CGDCtrlPoint* N = nodes[(i + 1) % n];
        if (sizes > 1 && P->m_pPoint) {
            CGDPPoint probe(piece, 0xFFFFFF, 0);
            const CPoint at = P->m_pPoint->GetPos(m_nBaseSize);
            probe.SetPos(-1, at.x, at.y);
            line->GradePointAlong(m_nBaseSize, &probe);
            const int other = m_nBaseSize == 0 ? 1 : 0;
            if (probe.GetPos(other) != P->m_pPoint->GetPos(other)) P->m_nGrading = 1;
        }
        P->m_nType = NODE_CURVE;
        R->m_nGrading = 1;
        N->m_nGrading = 1;
        CGDCtrlPointList segment;
        segment.AddTail(R);
        segment.AddTail(P);
        segment.AddTail(N);
        CPointList arc, keys;
        line->BuildSegment(SEG_ARC, m_nBaseSize, segment, &arc);
        for (CGDCtrlPoint* p : {R, P, N}) keys.AddTail(ArcPointPos(p->m_pPoint, m_nBaseSize));
        std::vector<CGDCtrlPoint*> made = fitted(keys, arc, SEG_SPLINE);
        for (CGDCtrlPoint* p : {R, P, N}) KeepOriginalNode(p, made);
        if (sizes > 1) GradeArcRun<CGDCtrlPoint>(made, grading);
        if (closed) std::rotate(nodes.begin(), nodes.begin() + static_cast<std::ptrdiff_t>(r), nodes.end());
        const std::size_t at = closed ? 0 : r;
        nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(at), nodes.begin() + static_cast<std::ptrdiff_t>(at + 3));
        nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(at), made.begin(), made.end());
        i = at + made.size() - 1;
    }
    finish(nodes);
    return true;
}
