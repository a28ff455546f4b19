// The graded cut line of a border with seam allowance. The model keeps only
// the sew line and derives the cut line per size, so its vertices do not
// correspond from size to size. Here every control point's seam corner gives
// the cut vertices of a size; the lists of all sizes are cleaned and aligned
// to the base size's, and become one closed internal line whose nodes carry a
// position per size, refined in the base size to follow the true cut outline.
#include "exchange/ASTMExporter.h"

#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "platform/ParallelEach.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The cosine of 5 degrees: a sharper tip is a spike.
const double kCutSpikeCosine = std::cos(0.0872664626);

double CutExactDistance(CPoint a, CPoint b) {
    double exact = 0.0;
    PointDistanceEx(a, b, exact);
    return exact;
}

int CutPointType(const CGPCtrlPoint* point) { return point ? point->m_nType : 0; }

bool IsCutCurveSource(const CGPCtrlPoint* point) {
    const int type = CutPointType(point);
    return type == CPT_CURVE || type == CPT_FREE_CURVE;
}

CPoint CutSourcePos(const CGPCtrlPoint* point, int size) {
    return point && point->m_pPoint && size < point->m_pPoint->GetPosCount() ? point->m_pPoint->GetPos(size) : CPoint();
}

// The ring closed: its first point repeated at its end.
CPointList ClosedRing(const CPointList& ring) {
    CPointList out = ring;
    if (out.GetCount() > 1 && out.GetHead() != out.GetTail()) out.AddTail(out.GetHead());
    return out;
}

// The boxes of the ring's segments (segment j from vertex j to the next, the
// last one closing the ring) in runs of kRunLength: a search that finds its
// segment's slack box apart from a run's passes the whole run by.
class CSegmentRuns {
public:
    static constexpr std::size_t kRunLength = 16;
    explicit CSegmentRuns(const CExportVertexArray& a) {
        const std::size_t n = a.size();
        for (std::size_t j = 0; j < n; ++j) {
            const CPoint p = a[j].pos, q = a[(j + 1) % n].pos;
            const CPoint lo(std::min(p.x, q.x), std::min(p.y, q.y)), hi(std::max(p.x, q.x), std::max(p.y, q.y));
            if (j % kRunLength == 0) {
                m_lo.push_back(lo);
                m_hi.push_back(hi);
                continue;
            }
            CPoint& l = m_lo.back();
            CPoint& h = m_hi.back();
            l = CPoint(std::min(l.x, lo.x), std::min(l.y, lo.y));
            h = CPoint(std::max(h.x, hi.x), std::max(h.y, hi.y));
        }
    }
    // True when segment j begins a run no segment of which can meet P1P2.
    bool RunApart(std::size_t j, CPoint p1, CPoint p2) const {
        return j % kRunLength == 0 && SegmentSlackBoxesApart(p1, p2, m_lo[j / kRunLength], m_hi[j / kRunLength]);
    }

private:
    std::vector<CPoint> m_lo, m_hi;
};

// True when the border runs straight from control point A to control point B
// (forward, A to A itself one corner's own shape): no curve point on the way,
// so whatever vertices the cut line has there are turns of corner shapes, not
// points of a curve.
bool CutRunIsStraight(const CCtrlPointList& points, const CGPCtrlPoint* a, const CGPCtrlPoint* b) {
    if (!a || !b) return false;
    if (a == b) return !IsCutCurveSource(a);
    std::vector<const CGPCtrlPoint*> ring;
    for (const CGPCtrlPoint* point : points) ring.push_back(point);
    const auto at = std::find(ring.begin(), ring.end(), a);
    if (at == ring.end() || std::find(ring.begin(), ring.end(), b) == ring.end()) return false;
    for (std::size_t k = static_cast<std::size_t>(at - ring.begin()), step = 0; step <= ring.size();
         k = (k + 1) % ring.size(), ++step) {
        if (IsCutCurveSource(ring[k])) return false;
        if (ring[k] == b) return true;
    }
    return false;
}

double CutRingArea(const CExportVertexArray& vertices) {
    std::vector<CPoint> ring;
    for (const CExportVertex& v : vertices) ring.push_back(v.pos);
    return std::fabs(PolygonArea(ring));
}

}  // namespace

// ---- helpers over vertex arrays and point lists --------------------------------

void CASTMExporter::VerticesToPolyline(const CExportVertexArray& array, CPointList* out) {
    out->RemoveAll();
    for (const CExportVertex& v : array) out->AddTail(v.pos);
}

int CASTMExporter::IndexOfVertex(const CExportVertexArray& array, const CExportVertex& vertex) {
    for (std::size_t i = 0; i < array.size(); ++i)
        if (array[i] == vertex) return static_cast<int>(i);
    return -1;
}

int CASTMExporter::FindVertexBySource(const CGPCtrlPoint* source, const CExportVertexArray& array) {
    for (std::size_t i = 0; i < array.size(); ++i)
        if (array[i].source == source) return static_cast<int>(i);
    return -1;
}

void CASTMExporter::CtrlPointPositions(int size, const CList<CGPCtrlPoint*>& points, CPointList* out) {
    out->RemoveAll();
    for (const CGPCtrlPoint* point : points) out->AddTail(CutSourcePos(point, size));
}

void CASTMExporter::NodePositions(int size, const CList<CGDCtrlPoint*>& nodes, CPointList* out) {
    out->RemoveAll();
    for (const CGDCtrlPoint* node : nodes)
        out->AddTail(node->m_pPoint && size < node->m_pPoint->GetPosCount() ? node->m_pPoint->GetPos(size) : CPoint());
}

CPoint CASTMExporter::SnapToPolyline(const CPointList& polyline, CPoint p, double* distance) {
    if (distance) *distance = 0.0;
    if (polyline.IsEmpty()) return p;
    // The first vertex lies at this distance, so the search always finds a point.
    double reach = 0.0;
    PointDistanceEx(p, polyline.GetHead(), reach);
    CPoint snapped = polyline.GetHead();
    double d = reach;
    POSITION start = nullptr, vertex = nullptr, end = nullptr;
    if (polyline.GetCount() < 2 || !LocateOnPolyline(polyline, reach + 1.0, p.x, p.y, snapped, d, start, vertex, end))
        snapped = polyline.GetHead();
    if (distance) *distance = d;
    return snapped;
}

void CASTMExporter::DropClosePoints(CPointList* points) const {
    if (points->GetCount() < 3) return;
    POSITION pos = points->GetHeadPosition();
    CPoint kept = points->GetNext(pos);
    while (pos) {
        const POSITION at = pos;
        const CPoint p = points->GetNext(pos);
        if (CutExactDistance(p, kept) < m_dSnapTolerance)
            points->RemoveAt(at);
        else
            kept = p;
    }
}

// ---- cleaning ---------------------------------------------------------------------

void CASTMExporter::RemoveNearVertices(CExportVertexArray* array) const {
    CExportVertexArray& a = *array;
    for (std::size_t i = 0; i + 1 < a.size(); ++i) {
        if (CutExactDistance(a[i].pos, a[i + 1].pos) >= m_dSnapTolerance) continue;
        // Of two near vertices the one of a curve point goes; a corner keeps its own.
        if (a[i].source == a[i + 1].source || IsCutCurveSource(a[i].source))
            a.erase(a.begin() + static_cast<std::ptrdiff_t>(i));
        else
            a.erase(a.begin() + static_cast<std::ptrdiff_t>(i + 1));
    }
}

void CASTMExporter::RemoveSelfIntersections(CExportVertexArray* array) const {
    CExportVertexArray& a = *array;
    std::size_t i = 0;
    // Made again after every cut, which changes the ring.
    std::optional<CSegmentRuns> runs;
    while (a.size() > 3 && i + 1 < a.size()) {
        const std::size_t n = a.size();
        const CPoint P1 = a[i].pos, P2 = a[i + 1].pos;
        if (P1 == P2 || i + 2 >= n) {
            ++i;
            continue;
        }
        if (!runs) runs.emplace(a);
        // The first segment is adjacent to the closing one and stops before it.
        const std::size_t lastStart = i == 0 ? n - 2 : n - 1;
        bool cut = false;
        for (std::size_t j = i + 2; j <= lastStart && !cut; ++j) {
            if (runs->RunApart(j, P1, P2)) {
                j += CSegmentRuns::kRunLength - 1;
                continue;
            }
            const std::size_t q2 = (j + 1) % n;
            const CPoint Q1 = a[j].pos, Q2 = a[q2].pos;
            if (Q1 == Q2 || SegmentSlackBoxesApart(P1, P2, Q1, Q2)) continue;
            CPoint X;
            const int code = IntersectSegmentsPt(P1, P2, Q1, Q2, X);
            if (code != 1 && code != 4 && code != 5) continue;
            cut = true;
            runs.reset();
            std::size_t taken = q2;
            if (code == 1) {
                // The crossing takes the nearest end's vertex, a corner's rather
                // than a curve point's.
                const std::size_t ends[4] = {i, i + 1, j, q2};
                double best = -1.0;
                for (std::size_t e : ends) {
                    const double d = CutExactDistance(a[e].pos, X);
                    if (best < 0.0 || d < best) {
                        best = d;
                        taken = e;
                    }
                }
                const auto curveLike = [&](std::size_t e) {
                    const int type = CutPointType(a[e].source);
                    return type == CPT_CURVE || type == CPT_FREE_CURVE;
                };
                if (curveLike(taken)) {
                    for (std::size_t e : {i + 1, j, i, q2}) {
                        if (!curveLike(e)) {
                            taken = e;
                            break;
                        }
                    }
                }
            } else {
                X = Q2;
            }
            CExportVertex crossing = a[taken];
            crossing.pos = X;
            // The loop P2 .. Q1 leaves the ring; with the crossing it is the cut-off outline.
            CExportVertexArray loop(1, crossing);
            loop.insert(loop.end(), a.begin() + static_cast<std::ptrdiff_t>(i + 1),
                        a.begin() + static_cast<std::ptrdiff_t>(j + 1));
            a.erase(a.begin() + static_cast<std::ptrdiff_t>(i + 1), a.begin() + static_cast<std::ptrdiff_t>(j + 1));
            std::size_t q2Index = q2 == 0 ? 0 : i + 1;
            if (X != P1 && X != Q2) {
                if (q2Index == 0) {
                    a.push_back(crossing);
                } else {
                    a.insert(a.begin() + static_cast<std::ptrdiff_t>(q2Index), crossing);
                    ++q2Index;
                }
            } else if (P1 == Q2) {
                const std::size_t before = q2Index == 0 ? a.size() - 1 : q2Index - 1;
                a.erase(a.begin() + static_cast<std::ptrdiff_t>(before));
                if (before < q2Index) --q2Index;
            }
            if (CutRingArea(a) >= CutRingArea(loop)) {
                i = q2Index >= 2 ? q2Index - 2 : 0;
            } else {
                // The loop is the real outline.
                CExportVertexArray kept;
                for (const CExportVertex& v : loop)
                    if (kept.empty() || kept.back().pos != v.pos) kept.push_back(v);
                while (kept.size() > 1 && kept.back().pos == kept.front().pos) kept.pop_back();
                RemoveNearVertices(&kept);
                a = kept;
                i = 0;
            }
        }
        if (!cut) ++i;
    }
}

void CASTMExporter::RemoveSpikes(CExportVertexArray* array) const {
    CExportVertexArray& a = *array;
    std::size_t b = 0;
    while (a.size() > 3 && b < a.size()) {
        const std::size_t n = a.size();
        const std::size_t ia = (b + n - 1) % n, ic = (b + 1) % n;
        const CPoint A = a[ia].pos, B = a[b].pos, C = a[ic].pos;
        const double ab = CutExactDistance(A, B), bc = CutExactDistance(B, C), ac = CutExactDistance(A, C);
        if (RoundClamp(ab) == 0 || RoundClamp(bc) == 0 ||
            (ab * ab + bc * bc - ac * ac) / (2.0 * ab * bc) <= kCutSpikeCosine) {
            ++b;
            continue;
        }
        if (ab <= bc) {
            if (b == 0) {
                // The last vertex moves to the front, so that A is the first.
                const CExportVertex last = a.back();
                a.pop_back();
                a.insert(a.begin(), last);
                b = 1;
            }
            a.erase(a.begin() + static_cast<std::ptrdiff_t>(b));
            std::size_t aIndex = b - 1;
            const std::size_t cIndex = b % a.size();
            if (a[cIndex].pos == A) {
                a.erase(a.begin() + static_cast<std::ptrdiff_t>(cIndex));
                if (cIndex < aIndex) --aIndex;
            }
            b = aIndex;
            continue;
        }
        // C goes and B slides along BA to the distance |BC|.
        const double f = bc / ab;
        const CPoint moved(B.x + RoundClamp((static_cast<double>(A.x) - B.x) * f),
                           B.y + RoundClamp((static_cast<double>(A.y) - B.y) * f));
        a.erase(a.begin() + static_cast<std::ptrdiff_t>(ic));
        if (ic < b) --b;
        if (moved != A) {
            a[b].pos = moved;
            continue;
        }
        a.erase(a.begin() + static_cast<std::ptrdiff_t>(b));
        if (b == 0) continue;
        b = b - 1;
    }
}

// ---- the cut vertices of one size ----------------------------------------------------

void CASTMExporter::BuildCutVertices(int size, CGPCurve* border, CExportVertexArray* out) const {
    out->clear();
    if (!border || !m_pStyle) return;
    // The size's geometry as the curve has built it (rebuilt when marked
    // changed); its cut outline is also the reference the corners clip against.
    border->EnsureRebuilt(size);
    const CPointList& net = border->PolylineRef(size);
    CCtrlPointList points;
    border->CopyCtrlPoints(&points);
    const CPointList& O = border->SeamPolylineRef(size);
    if (net.GetCount() < 3 || O.IsEmpty()) return;

    // The seam values on the vertices of the net polyline.
    CSeamVertexList seams;
    border->SeamVerticesOf(size, net, &seams);
    const CPointList reference = ClosedRing(O);
    // The widths every vertex has along the outline (what the curve answers for
    // one point at a time), taken once for all control points.
    CSeamVertexList spread = seams;
    CSeamOutline::InterpolateWidths(spread);

    const std::vector<CPoint> ring = PointListToVector(net);
    const std::size_t n = ring.size();
    CPointList corner;
    for (CGPCtrlPoint* point : points) {
        if (!point->m_pPoint) continue;
        const CPoint P = CutSourcePos(point, size);
        std::size_t k = 0;
        while (k < n && ring[k] != P) ++k;
        if (k == n) continue;  // not on the net polyline: no corner of its own
        const CSeamVertex& prev = spread[(k + n - 1) % n];
        const CSeamVertex& at = spread[k];
        const CSeamVertex& next = spread[(k + 1) % n];
        const int type = at.cornerType == SEAM_CORNER_NONE ? SEAM_CORNER_MITRE : at.cornerType;
        border->BuildSeamCorner(size, prev.Point(), prev.widthAfter, P, at.widthBefore, at.widthAfter, type,
                                at.extension, next.Point(), next.widthBefore, reference, &corner);
        for (const CPoint& c : corner) out->push_back(CExportVertex{c, c == P ? 1 : 0, point});
    }

    RemoveNearVertices(out);
    RemoveSelfIntersections(out);
    RemoveNearVertices(out);
    RemoveSpikes(out);
    RemoveNearVertices(out);

    // Every vertex onto the true cut outline, in outline order.
    const bool closed = O.GetCount() > 1 && O.GetHead() == O.GetTail();
    CExportVertexArray& a = *out;
    for (std::size_t idx = 0; idx < a.size();) {
        CExportVertex& v = a[idx];
        if (FindPointInList(O, v.pos.x, v.pos.y)) {
            ++idx;
            continue;
        }
        if (CutPointType(v.source) == CPT_CURVE) {
            a.erase(a.begin() + static_cast<std::ptrdiff_t>(idx));
            continue;
        }
        const CPoint Q = CutSourcePos(v.source, size);
        CPointList part;
        if (idx == 0) {
            part = O;
            if (closed) part.RemoveTail();
        } else {
            const CPoint prev = a[idx - 1].pos;
            CPoint end = O.GetHead();
            if (prev == O.GetHead() && O.GetCount() > 1) {
                POSITION p = O.GetTailPosition();
                if (closed) O.GetPrev(p);
                end = p ? O.GetAt(p) : O.GetHead();
            }
            ExtractClosedPartForward(m_nUnitsPerMM, O, prev.x, prev.y, end.x, end.y, part);
        }
        if (part.IsEmpty()) {
            ++idx;
            continue;
        }
        int dv = 0, dq = 0;
        const CPoint nearV = NearestPointInList(v.pos.x, v.pos.y, part, dv);
        const CPoint nearQ = NearestPointInList(Q.x, Q.y, part, dq);
        CPoint candidate = dv < dq ? nearV : nearQ;
        if (idx > 0 && candidate == a[idx - 1].pos) {
            if (a[idx - 1].source == v.source) {
                a.erase(a.begin() + static_cast<std::ptrdiff_t>(idx));
                continue;
            }
            part.RemoveHead();
            if (!part.IsEmpty()) candidate = NearestPointInList(Q.x, Q.y, part, dq);
        }
        v.pos = candidate;
        ++idx;
    }
}

void CASTMExporter::AlignCutVertices(int size, const CExportVertexArray& reference, CExportVertexArray* array,
                                     const CPointList& cutOutline) const {
    if (array->size() == reference.size()) return;
    CExportVertexArray pool = *array;
    const CPoint firstBefore = array->empty() ? CPoint() : array->front().pos;
    CExportVertexArray rebuilt;
    for (const CExportVertex& r : reference) {
        const int found = FindVertexBySource(r.source, pool);
        if (found >= 0) {
            rebuilt.push_back(pool[static_cast<std::size_t>(found)]);
            pool.erase(pool.begin() + found);
            continue;
        }
        CExportVertex v{CPoint(), r.onPoint, r.source};
        if (rebuilt.empty())
            v.pos = firstBefore;
        else if (rebuilt.back().source == r.source)
            v.pos = rebuilt.back().pos;
        else
            v.pos = SnapToPolyline(ClosedRing(cutOutline), CutSourcePos(r.source, size));
        rebuilt.push_back(v);
    }
    *array = rebuilt;
}

// ---- the cut-line curve -----------------------------------------------------------------

CGAssistantCurve* CASTMExporter::CutLineOf(const CGPCurve* border) const {
    const std::lock_guard<std::mutex> lock(m_CutLinesLock);
    const auto found = m_CutLines.find(border);
    return found == m_CutLines.end() ? nullptr : found->second;
}

CGAssistantCurve* CASTMExporter::BuildCutLineCurve(CGPCurve* border) {
    CGPattern* piece = border ? border->GetPattern() : nullptr;
    if (!piece || !m_pStyle) return nullptr;
    const int sizes = m_pStyle->GetSizeCount();
    CCutLineBuild build;
    build.vertices.assign(static_cast<std::size_t>(sizes), CExportVertexArray());
    const CExportVertexArray& base = build.vertices[static_cast<std::size_t>(m_nBaseSize)];
    BuildCutVertices(m_nBaseSize, border, &build.vertices[static_cast<std::size_t>(m_nBaseSize)]);
    if (base.size() < 3) return nullptr;
    CreateCutLineCurve(&build, piece, base);
    piece->AddPrimitive(build.curve);
    // The other sizes' vertices on every core (on this thread alone when the
    // pieces already convert on every core): each size reads the border's
    // outlines of its own size and writes its own list. Whatever of the
    // outlines is unbuilt is built here first, in size order, so that no two
    // threads build the one curve.
    std::vector<int> others;
    for (int s = 0; s < sizes; ++s)
        if (s != m_nBaseSize) {
            border->EnsureRebuilt(s);
            others.push_back(s);
        }
    ParallelEach(others.size(), m_bPiecesOnThreads ? 1 : ParallelThreadsFor(others.size(), 4, 8), [&](std::size_t k) {
        BuildCutVertices(others[k], border, &build.vertices[static_cast<std::size_t>(others[k])]);
    });
    for (int s = 0; s < sizes; ++s) {
        if (s == m_nBaseSize) continue;
        CPointList outline;
        border->GetSeamPolyline(s, &outline);
        AlignCutVertices(s, base, &build.vertices[static_cast<std::size_t>(s)], outline);
        SetCutLineSizePositions(build, s, build.vertices[static_cast<std::size_t>(s)]);
        build.curve->SetModified(s);
    }
    RefineCutLine(build, m_nBaseSize, border);
    const std::lock_guard<std::mutex> lock(m_CutLinesLock);
    m_CutLines[border] = build.curve;
    return build.curve;
}

void CASTMExporter::CreateCutLineCurve(CCutLineBuild* build, CGPattern* piece,
                                       const CExportVertexArray& reference) const {
    build->nodes.clear();
    CGDCtrlPointList nodes;
    const double curveLimit = 2.0 * m_nUnitsPerMM;
    for (const CExportVertex& v : reference) {
        CGDPPoint* point = v.onPoint && v.source ? v.source->m_pPoint : nullptr;
        if (!point) {
            point = new CGDPPoint(piece, 0xFFFFFF, 1);
            point->SetPos(-1, v.pos.x, v.pos.y);
            piece->AddCtrlPoint(point);
        }
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = point;
        const CGSeamAllowance* seam = v.source ? v.source->m_pSeam : nullptr;
        switch (CutPointType(v.source)) {
        case CPT_STRAIGHT:
        case CPT_CORNER: node->m_nType = NODE_CORNER; break;
        case CPT_CURVE:
            // A curve point where the allowance changes its width by more than 2 mm
            // turns a corner on the cut line.
            node->m_nType = seam && std::abs(seam->m_nWidthBefore - seam->m_nWidthAfter) > curveLimit ? NODE_CORNER
                                                                                                     : NODE_CURVE;
            break;
        case CPT_FREE_CURVE: node->m_nType = NODE_CURVE_NATURAL; break;
        default: break;
        }
        node->m_nGrading = seam ? 1 : (v.source ? v.source->m_bGrading : 0);
        nodes.AddTail(node);
        build->nodes.push_back(node);
    }
    auto* line = new CGDPLine(piece, 0xFFFFFF, 1);
    piece->AddCtrlPoint(line);
    line->SetNodes(nodes);
    line->SetClosed(1);
    build->curve = new CGAssistantCurve(piece, line);
}

void CASTMExporter::SetCutLineSizePositions(const CCutLineBuild& build, int size, const CExportVertexArray& array) {
    // By vertex order, not by the line's list, which may begin at another node.
    for (std::size_t k = 0; k < build.nodes.size() && k < array.size(); ++k)
        build.nodes[k]->m_pPoint->SetPos(size, array[k].pos.x, array[k].pos.y);
    if (build.curve && build.curve->GetLine()) build.curve->GetLine()->MarkChanged(size);
}

void CASTMExporter::RefineCutLine(const CCutLineBuild& build, int size, CGPCurve* border) const {
    CGAssistantCurve* curve = build.curve;
    const std::vector<CGDCtrlPoint*>& nodes = build.nodes;
    CGDPLine* line = curve ? curve->GetLine() : nullptr;
    if (!line || nodes.size() < 3) return;
    border->EnsureRebuilt(size);
    CPointList O = ClosedRing(border->SeamPolylineRef(size));
    if (O.GetCount() < 4) return;
    std::vector<CPoint> P;
    for (CGDCtrlPoint* node : nodes) P.push_back(node->m_pPoint->GetPos(size));

    // The outline passes through every node.
    for (const CPoint& p : P) {
        if (FindPointInList(O, p.x, p.y)) continue;
        double reach = 0.0;
        PointDistanceEx(p, O.GetHead(), reach);
        CPoint snapped;
        double d = 0.0;
        POSITION start = nullptr, vertex = nullptr, end = nullptr;
        if (!LocateOnPolyline(O, reach + 1.0, p.x, p.y, snapped, d, start, vertex, end)) continue;
        POSITION target = vertex;
        if (!target) {
            target = start;
            if (end && CutExactDistance(p, O.GetAt(end)) < CutExactDistance(p, O.GetAt(start))) target = end;
        }
        if (!target) continue;
        const bool head = target == O.GetHeadPosition(), tail = target == O.GetTailPosition();
        O.SetAt(target, p);
        if (head) O.SetAt(O.GetTailPosition(), p);
        if (tail) O.SetAt(O.GetHeadPosition(), p);
    }

    const double fitTolerance = m_nUnitsPerMM * 0.05;
    const auto fit = [&](CPoint from, CPoint to, CPointList& keys) {
        CPointList sample;
        ExtractClosedPartForward(m_nUnitsPerMM, O, from.x, from.y, to.x, to.y, sample);
        if (!FitSplineKeyPointsEx(m_nUnitsPerMM, sample, keys, fitTolerance, m_dSnapTolerance, 0, CPoint(), 0,
                                  CPoint(), 0, 1))
            keys = sample;
    };
    // Key points per run between corner nodes.
    CPointList ring;
    CPointList run;
    run.AddTail(P[0]);
    CPoint runStart = P[0];
    for (std::size_t k = 1; k < P.size(); ++k) {
        run.AddTail(P[k]);
        if (nodes[k]->m_nType != NODE_CORNER) continue;
        fit(runStart, P[k], run);
        if (!run.IsEmpty()) run.RemoveTail();
        ring.AddTail(run);
        run.RemoveAll();
        run.AddTail(P[k]);
        runStart = P[k];
    }
    if (runStart != P[0]) {
        run.AddTail(P[0]);
        fit(runStart, P[0], run);
        ring.AddTail(run);
    }
    if (ring.GetCount() < 2) return;
    ring = ClosedRing(ring);

    // The control point each node came from, by vertex order.
    const CExportVertexArray& sources = build.vertices[static_cast<std::size_t>(size)];
    CCtrlPointList borderPoints;
    border->CopyCtrlPoints(&borderPoints);
    const auto straightRun = [&](std::size_t from, std::size_t to) {
        return from < sources.size() && to < sources.size() &&
               CutRunIsStraight(borderPoints, sources[from].source, sources[to].source);
    };

    // New nodes where the fit needs them between neighbouring nodes.
    CGDCtrlPointList result;
    for (CGDCtrlPoint* node : nodes) result.AddTail(node);
    bool earlierPlain = false, keysBefore = false;
    const std::size_t n = nodes.size();
    for (std::size_t k = 1; k <= n; ++k) {
        const bool closing = k == n;
        CGDCtrlPoint* prevNode = nodes[k - 1];
        const CPoint from = P[k - 1], to = P[closing ? 0 : k];
        if (from == to) continue;
        CPointList keys, outline;
        ExtractClosedPartForward(m_nUnitsPerMM, ring, from.x, from.y, to.x, to.y, keys);
        ExtractClosedPartForward(m_nUnitsPerMM, O, from.x, from.y, to.x, to.y, outline);
        const bool plain =
            keys.GetCount() == outline.GetCount() && (closing || keys.GetCount() >= 3);
        if (!keys.IsEmpty()) {
            if (!closing) DropClosePoints(&keys);
            if (!keys.IsEmpty()) keys.RemoveHead();
            if (!keys.IsEmpty()) keys.RemoveTail();
        }
        POSITION after = result.Find(prevNode);
        // Between corners of straight edges the outline's vertices are the
        // corner shapes' turns (a step, a mitre's cut): turn points, never
        // curve points another reader would bend the cut line through.
        const bool straight = straightRun(k - 1, closing ? 0 : k);
        for (const CPoint& key : keys) {
            auto* point = new CGDPPoint(curve->GetPattern(), 0xFFFFFF, 1);
            point->SetPos(-1, key.x, key.y);
            curve->GetPattern()->AddCtrlPoint(point);
            line->GradePointAlong(size, point);
            auto* node = new CGDCtrlPoint();
            node->m_pPoint = point;
            node->m_nType = straight || (closing && plain) ? NODE_CORNER : NODE_CURVE;
            node->m_nGrading = 0;
            after = result.InsertAfter(after, node);
        }
        if (!keys.IsEmpty()) {
            // The closing pair's first node too (the border's last): a
            // curve point there would bend the cut line through a turn.
            if (plain && earlierPlain && keysBefore) prevNode->m_nType = NODE_CORNER;
            keysBefore = true;
        }
        if (plain) earlierPlain = true;
    }
    line->SetNodes(result);
    line->MarkChanged(-1);
    curve->SetModified(-1);
}
