// Joining two pieces along seams of different shape: the first piece is laid
// with A1 on B1, its join line bent a millimetre at a time to follow the other
// piece's (each strip of the piece turning with its stretch of the line), its
// grading carried over, and then it is joined along the common edge.
#include "tools/pieceops/BendJoin.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "model/kinds/GDartPleat.h"
#include "tools/pieceops/SymmetryHelpers.h"
#include "tools/pieceops/SymmetryOps.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

// A point of an outline and the border control point it stands for (null for
// a plain sample).
struct COutlinePoint {
    CDPoint at;
    CGPCtrlPoint* ctrl = nullptr;
};
using COutline = std::vector<COutlinePoint>;

COutline ToOutline(int size, const CPointList& poly, const CGPCurve* border) {
    COutline out;
    for (const CPoint& p : poly) {
        COutlinePoint o{CDPoint(p.x, p.y), nullptr};
        for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) {
            CGPCtrlPoint* c = border->GetNextCtrlPoint(pos);
            if (c->m_pPoint && c->m_pPoint->GetPos(size) == p) {
                o.ctrl = c;
                break;
            }
        }
        out.push_back(o);
    }
    return out;
}

CDPoint Turned(CDPoint p, CDPoint centre, double cosA, double sinA) {
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    return CDPoint(centre.x + dx * cosA - dy * sinA, centre.y + dx * sinA + dy * cosA);
}

// The point at distance d along the polyline, straight on past its end.
CDPoint AlongLine(int u, const CPointList& poly, double d) {
    CPoint out;
    PointAtDistanceFromPosExtend(u, poly, poly.GetHeadPosition(), d, out);
    return CDPoint(out.x, out.y);
}

// J1 (from A1) bent to follow J2 (from B1, the same start): cut into 1 mm
// chunks by arc length, the rest of the piece into strips by the
// perpendiculars to J1's chord through the chunk starts; chunk by chunk the
// chunk and everything after it turn about its start so that it runs along
// J2 at the same distance.
void BendAlong(int u, const CPointList& j2, COutline& j1, COutline& rest) {
    if (j1.size() < 2) return;
    const CDPoint h = j1.front().at, tail = j1.back().at;
    const double chordX = tail.x - h.x, chordY = tail.y - h.y;
    const double chord = std::hypot(chordX, chordY);
    if (chord <= 0.0) return;
    // Arc length of every J1 point; the chunk of a point is its millimetre.
    std::vector<double> along(j1.size(), 0.0);
    for (std::size_t i = 1; i < j1.size(); ++i)
        along[i] = along[i - 1] + std::hypot(j1[i].at.x - j1[i - 1].at.x, j1[i].at.y - j1[i - 1].at.y);
    const double length = along.back();
    const int chunks = std::max(1, static_cast<int>(length / u) - (std::fmod(length, u) < 1e-9 ? 1 : 0));
    const auto chunkOf = [&](double t) { return std::clamp(static_cast<int>(t / u), 0, chunks - 1); };
    // Chunk starts on J1, before any turn.
    std::vector<CDPoint> starts;
    for (int k = 0; k < chunks; ++k) {
        const double t = k * double(u);
        std::size_t i = 1;
        while (i + 1 < j1.size() && along[i] < t) ++i;
        const double f = along[i] > along[i - 1] ? (t - along[i - 1]) / (along[i] - along[i - 1]) : 0.0;
        starts.push_back(CDPoint(j1[i - 1].at.x + f * (j1[i].at.x - j1[i - 1].at.x),
                                 j1[i - 1].at.y + f * (j1[i].at.y - j1[i - 1].at.y)));
    }
    std::vector<int> j1Chunk(j1.size()), restChunk(rest.size());
    for (std::size_t i = 0; i < j1.size(); ++i) j1Chunk[i] = chunkOf(along[i]);
    // A strip of the rest belongs to the chunk whose start's projection on the
    // chord it follows.
    std::vector<double> startProjection;
    for (const CDPoint& s : starts) startProjection.push_back(((s.x - h.x) * chordX + (s.y - h.y) * chordY) / chord);
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const double p = ((rest[i].at.x - h.x) * chordX + (rest[i].at.y - h.y) * chordY) / chord;
        int k = 0;
        while (k + 1 < chunks && startProjection[static_cast<std::size_t>(k + 1)] <= p) ++k;
        restChunk[i] = k;
    }
    for (int k = 0; k < chunks; ++k) {
        const double t = k * double(u);
        const CDPoint q = starts[static_cast<std::size_t>(k)];
        const CDPoint e = k + 1 < chunks ? starts[static_cast<std::size_t>(k + 1)] : j1.back().at;
        const CDPoint d0 = AlongLine(u, j2, t), d1 = AlongLine(u, j2, k + 1 < chunks ? t + u : length);
        const double a = std::atan2(d1.y - d0.y, d1.x - d0.x) - std::atan2(e.y - q.y, e.x - q.x);
        const double cosA = std::cos(a), sinA = std::sin(a);
        for (std::size_t i = 0; i < j1.size(); ++i)
            if (j1Chunk[i] >= k) j1[i].at = Turned(j1[i].at, q, cosA, sinA);
        for (std::size_t i = 0; i < rest.size(); ++i)
            if (restChunk[i] >= k) rest[i].at = Turned(rest[i].at, q, cosA, sinA);
        for (std::size_t s = static_cast<std::size_t>(k) + 1; s < starts.size(); ++s)
            starts[s] = Turned(starts[s], q, cosA, sinA);
    }
}

CPoint Rounded(CDPoint p) {
    return CPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
}

}  // namespace

bool JoinPieces(CGPCtrlPoint* a1, CGPCtrlPoint* a2, CGPCtrlPoint* b1, CGPCtrlPoint* b2, const CJoinOptions& options) {
    if (!a1 || !a2 || !b1 || !b2 || a1 == a2 || b1 == b2) return false;
    if (!a1->m_pCurve || a1->m_pCurve != a2->m_pCurve || !b1->m_pCurve || b1->m_pCurve != b2->m_pCurve) return false;
    CGPattern* p1 = symops::PieceOf(a1);
    CGPattern* p2 = symops::PieceOf(b1);
    if (!p1 || !p2 || p1 == p2 || !p1->GetStyle()) return false;
    const int base = symops::BaseOf(p1), u = symops::UnitsOf(p1), sizes = symops::SizesOf(p1);
    for (auto [x, y] : {std::pair{a1, a2}, std::pair{b1, b2}}) {
        double d = 0.0;
        PointDistanceEx(symops::PosOf(x, base), symops::PosOf(y, base), d);
        if (d < 5.0 * u) return false;
    }
    if (options.beforeChange) options.beforeChange();

    // Laid on: A1 onto B1 in the base size, every size moved alike.
    const CSize d = symops::PosOf(b1, base) - symops::PosOf(a1, base);
    for (POSITION pos = p1->GetFirstCtrlPointPosition(); pos;)
        if (auto* point = dynamic_cast<CGDPPoint*>(p1->GetNextCtrlPoint(pos)))
            for (int s = 0; s < point->GetPosCount(); ++s) point->SetPos(s, point->GetPos(s).x + d.cx, point->GetPos(s).y + d.cy);
    p1->MarkChanged(-1);
    std::vector<CGPPrimitive*> folded;
    for (POSITION pos = p1->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* item = p1->GetNextPrimitive(pos);
        if (item->GetKind() == PK_DART || item->GetKind() == PK_PLEAT) folded.push_back(item);
    }
    for (CGPPrimitive* item : folded) {
        if (!p1->FindPrimitive(item)) continue;
        if (auto* dart = dynamic_cast<CGDart*>(item)) DartToAssistantLines(dart);
        else if (auto* pleat = dynamic_cast<CGPleat*>(item)) PleatToAssistantLines(pleat);
    }

    // Every border point's positions before the bend.
    CGPCurve* border = a1->m_pCurve;
    std::map<CGPCtrlPoint*, std::vector<CPoint>> before;
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) {
        CGPCtrlPoint* c = border->GetNextCtrlPoint(pos);
        std::vector<CPoint>& positions = before[c];
        for (int s = 0; s < sizes; ++s) positions.push_back(c->m_pPoint->GetPos(s));
    }

    // The join lines, both from their first point: J1 the shorter way from A1
    // to A2, J2 from B1 to B2 the other way round its piece.
    CPointList g1, g2, f, e, j1Poly, j2Poly, restPoly;
    border->GetPolyline(base, &g1);
    b1->m_pCurve->GetPolyline(base, &g2);
    const CPoint pa1 = symops::PosOf(a1, base), pa2 = symops::PosOf(a2, base);
    const CPoint pb1 = symops::PosOf(b1, base), pb2 = symops::PosOf(b2, base);
    ExtractClosedPartCCW(u, g1, pa1.x, pa1.y, pa2.x, pa2.y, f);
    ExtractClosedPartCCW(u, g1, pa2.x, pa2.y, pa1.x, pa1.y, e);
    const bool forward = PolylineLength(f) < PolylineLength(e);
    CPointList part;
    if (forward) {
        j1Poly = f;
        restPoly = e;
        ExtractClosedPartCCW(u, g2, pb2.x, pb2.y, pb1.x, pb1.y, part);
        ReversePointList(part, j2Poly);
    } else {
        ReversePointList(e, j1Poly);
        restPoly = f;
        ExtractClosedPartCCW(u, g2, pb1.x, pb1.y, pb2.x, pb2.y, j2Poly);
    }
    COutline j1 = ToOutline(base, j1Poly, border), rest = ToOutline(base, restPoly, border);
    BendAlong(u, j2Poly, j1, rest);

    // The bent base positions; every other size keeps its offset from the
    // base, turned as the point's neighbourhood turned (A1 and A2 by the chord).
    std::map<CGPCtrlPoint*, CDPoint> bent;
    for (const COutline* list : {&j1, &rest})
        for (const COutlinePoint& o : *list)
            if (o.ctrl && !bent.count(o.ctrl)) bent[o.ctrl] = o.at;
    const CDPoint newA1 = bent.count(a1) ? bent[a1] : CDPoint(pa1.x, pa1.y);
    const auto turnOf = [&](CPoint fromOld, CPoint toOld, CDPoint fromNew, CDPoint toNew) {
        return std::atan2(toNew.y - fromNew.y, toNew.x - fromNew.x) -
               std::atan2(double(toOld.y) - fromOld.y, double(toOld.x) - fromOld.x);
    };
    const double chordTurn = bent.count(a2) ? turnOf(pa1, pa2, newA1, bent[a2]) : 0.0;
    for (auto& [c, at] : bent) {
        const std::vector<CPoint>& old = before[c];
        const double a = (c == a1 || c == a2 || old[static_cast<std::size_t>(base)] == pa1)
                             ? chordTurn
                             : turnOf(pa1, old[static_cast<std::size_t>(base)], newA1, at);
        const double cosA = std::cos(a), sinA = std::sin(a);
        const CPoint origin = old[static_cast<std::size_t>(base)];
        for (int s = 0; s < sizes; ++s) {
            const double dx = old[static_cast<std::size_t>(s)].x - origin.x, dy = old[static_cast<std::size_t>(s)].y - origin.y;
            const CPoint to = Rounded(CDPoint(at.x + dx * cosA - dy * sinA, at.y + dx * sinA + dy * cosA));
            c->m_pPoint->SetPos(s, to.x, to.y);
        }
    }
    border->SetModified(-1);
    p1->MarkChanged(-1);
    CJoinOptions join = options;
    join.beforeChange = nullptr;
    return JoinPatterns(p1, a1, a2, p2, b1, b2, join);
}
