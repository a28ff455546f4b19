// The cut line of a curve: widths along the stretches, the two passes of joints
// (mitres into a reference outline, then the corner shapes against it) and the
// clean-ups of the ring.
#include "model/piece/SeamOutline.h"

#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/Offsets.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/RectMapping.h"
#include "geometry/SegmentChain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// A corner opening wider than this is treated as straight: its allowances end
// square at the point whatever the corner type.
constexpr double kStraightCornerDegrees = 170.0;
// An offset crossing counts as ahead when the directions agree within about 8
// degrees; a wider miss means the offsets overlap (an inner corner).
constexpr double kAheadCosine = 0.99;
// Mitres longer than these multiples of the two widths are cut off square.
constexpr double kMitreLimitConstant = 3.0;
constexpr int kMitreLimitVarying = 6;
// Hem corners: a mirrored hem line that meets the outline this close to the
// fold point needs no following of the outline.
constexpr int kHemNearFold = 3;

struct CLine {
    double a = 0.0, b = 0.0, c = 0.0;
};

CLine LineThrough(CPoint p, CPoint q) {
    CLine l;
    GetLineCoefficients(p, q, l.a, l.b, l.c);
    return l;
}

int Cross(const CLine& l1, const CLine& l2, CPoint* out) {
    int x = 0, y = 0;
    const int code = IntersectLines(l1.a, l1.b, l1.c, l2.a, l2.b, l2.c, x, y);
    if (code == 1) *out = CPoint(x, y);
    return code;
}

CPoint Foot(CPoint p, const CLine& l) {
    CPoint out;
    FootOnLinePt(p, l.a, l.b, l.c, out);
    return out;
}

CPoint Mirror(CPoint p, const CLine& l) {
    CPoint out;
    MirrorPointPt(p, l.a, l.b, l.c, out);
    return out;
}

double Len(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

// c + d held in the range RoundClamp gives: the outline of a damaged file may
// reach the limits of int, and an offset from there must not wrap.
int AddSat(int c, int d) {
    const long long sum = static_cast<long long>(c) + d;
    return static_cast<int>(std::clamp<long long>(sum, -2147483647LL, 2147483646LL));
}

// The segment from→to moved by its left normal, wFrom at from and wTo at to.
void OffsetSegment(CPoint from, int wFrom, CPoint to, int wTo, CPoint* a, CPoint* b) {
    const double l = Len(static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y);
    const double nx = (static_cast<double>(to.y) - from.y) / l, ny = (static_cast<double>(from.x) - to.x) / l;
    *a = CPoint(AddSat(from.x, RoundClamp(wFrom * nx)), AddSat(from.y, RoundClamp(wFrom * ny)));
    *b = CPoint(AddSat(to.x, RoundClamp(wTo * nx)), AddSat(to.y, RoundClamp(wTo * ny)));
}

// C + RoundClamp(d · unit(to - from)), per coordinate; C when from = to.
CPoint AlongUnit(CPoint c, CPoint from, CPoint to, double d) {
    const double dx = static_cast<double>(to.x) - from.x, dy = static_cast<double>(to.y) - from.y;
    const double len = Len(dx, dy);
    if (len == 0.0) return c;
    return CPoint(AddSat(c.x, RoundClamp(d * dx / len)), AddSat(c.y, RoundClamp(d * dy / len)));
}

// Crossings of the ray from -> through with the reference outline; the one
// nearest to target, or false when there is none.
bool NearestRayCrossing(CPoint from, CPoint through, const CPointList& ref, CPoint target, CPoint* out) {
    if (ref.GetCount() < 2) return false;
    CPointList hits;
    if (IntersectRayPolyline(from.x, from.y, through.x, through.y, ref, hits) == 0) return false;
    int dist = 0;
    *out = NearestPointInList(target.x, target.y, hits, dist);
    return true;
}

// Everything a joint needs about its corner.
struct CJoint {
    CPoint P, C, N;
    int wP, wCin, wCout, wN;
    CPoint a1, a2, b1, b2;
    CLine L1, L2, inEdge, outEdge;
};

// The outgoing offset of the last joint a thread made: the corners go round
// the ring in order, and a corner's incoming offset is the one its
// predecessor went out along (the same segment, widths and arithmetic).
struct CLastOffset {
    bool valid = false;
    CPoint from, to;
    int wFrom = 0, wTo = 0;
    CPoint a, b;
    CLine line;
};

// edges false: inEdge and outEdge left unset (the mitre, built at nearly every
// vertex, reads only the offsets and their lines).
CJoint MakeJoint(CPoint P, int wP, CPoint C, int wCin, int wCout, CPoint N, int wN, bool edges = true) {
    CJoint j{P, C, N, wP, wCin, wCout, wN, {}, {}, {}, {}, {}, {}, {}, {}};
    thread_local CLastOffset last;
    if (last.valid && last.from == P && last.to == C && last.wFrom == wP && last.wTo == wCin) {
        j.a1 = last.a;
        j.a2 = last.b;
        j.L1 = last.line;
    } else {
        OffsetSegment(P, wP, C, wCin, &j.a1, &j.a2);
        j.L1 = LineThrough(j.a1, j.a2);
    }
    OffsetSegment(C, wCout, N, wN, &j.b1, &j.b2);
    j.L2 = LineThrough(j.b1, j.b2);
    last = CLastOffset{true, C, N, wCout, wN, j.b1, j.b2, j.L2};
    if (edges) {
        j.inEdge = LineThrough(P, C);
        j.outEdge = LineThrough(C, N);
    }
    return j;
}

// An outline turning left with its allowance on the right, or turning right
// with it on the left; the signs come from the incoming stretch.
bool IsOuterCorner(const CJoint& j) {
    const double x = static_cast<double>(j.P.x) * (static_cast<double>(j.N.y) - j.C.y) +
                     static_cast<double>(j.C.x) * (static_cast<double>(j.P.y) - j.N.y) +
                     static_cast<double>(j.N.x) * (static_cast<double>(j.C.y) - j.P.y);
    return (x < 0 && j.wP >= 0 && j.wCin >= 0) || (x > 0 && j.wP <= 0 && j.wCin <= 0);
}

void AppendFeetOfC(const CJoint& j, CPointList& out) {
    out.AddTail(Foot(j.C, j.L1));
    out.AddTail(Foot(j.C, j.L2));
}

bool Degenerate(CPoint P, CPoint C, CPoint N, CPointList& out) {
    if (P == C || C == N) {
        out.AddTail(C);
        return true;
    }
    return false;
}

}  // namespace

// ---- widths ----------------------------------------------------------------------

int CSeamOutline::InterpolateWidths(CSeamVertexList& v) {
    const int n = static_cast<int>(v.size());
    int first = -1;
    for (int i = 0; i < n && first < 0; ++i)
        if (v[static_cast<std::size_t>(i)].cornerType != SEAM_CORNER_NONE) first = i;
    if (first < 0) return -1;
    std::vector<int> seams;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        if (v[static_cast<std::size_t>(i)].cornerType != SEAM_CORNER_NONE) seams.push_back(i);
    }
    auto at = [&](int i) -> CSeamVertex& { return v[static_cast<std::size_t>(i)]; };
    for (std::size_t k = 0; k < seams.size(); ++k) {
        const int s = seams[k];
        const int e = seams[(k + 1) % seams.size()];
        const int steps = e > s ? e - s : e + n - s;  // a single seam vertex: the whole ring
        const int wS = at(s).widthAfter, wE = at(e).widthBefore;
        // The vertex t steps on from s; s + t < 2n.
        auto stepOn = [&](int t) { return s + t < n ? s + t : s + t - n; };
        if (wE == wS) {
            // One width along the stretch: no lengths needed.
            for (int t = 1; t < steps; ++t) {
                CSeamVertex& mid = at(stepOn(t));
                mid.cornerType = SEAM_CORNER_MITRE;
                mid.widthBefore = mid.widthAfter = wS;
            }
            continue;
        }
        std::vector<double> along(static_cast<std::size_t>(steps) + 1, 0.0);
        for (int t = 1; t <= steps; ++t)
            along[static_cast<std::size_t>(t)] =
                along[static_cast<std::size_t>(t) - 1] + ExactDistance(at(stepOn(t - 1)).Point(), at(stepOn(t)).Point());
        const double total = along.back();
        for (int t = 1; t < steps; ++t) {
            CSeamVertex& mid = at(stepOn(t));
            int w = wS;
            // A stretch of zero length (all its points on one spot) keeps the start's
            // width instead of dividing by its length.
            if (total > 0.0) w = RoundClamp(wS + (wE - wS) * along[static_cast<std::size_t>(t)] / total);
            mid.cornerType = SEAM_CORNER_MITRE;
            mid.widthBefore = mid.widthAfter = w;
        }
    }
    return first;
}

// ---- offsets and joints ------------------------------------------------------------

void CSeamOutline::ComputeOffsetSegments(CPoint P, int wP, CPoint C, int wCin, int wCout, CPoint N, int wN,
                                         CPoint* a1, CPoint* a2, CPoint* b1, CPoint* b2) {
    OffsetSegment(P, wP, C, wCin, a1, a2);
    OffsetSegment(C, wCout, N, wN, b1, b2);
}

void CSeamOutline::MirrorLine(CPoint p, CPoint q, const double line[3], double out[3]) {
    CPoint pm, qm;
    MirrorPointPt(p, line[0], line[1], line[2], pm);
    MirrorPointPt(q, line[0], line[1], line[2], qm);
    GetLineCoefficients(pm, qm, out[0], out[1], out[2]);
}

namespace {
CLine MirrorLineOf(CPoint p, CPoint q, const CLine& about) {
    const double in[3] = {about.a, about.b, about.c};
    double out[3];
    CSeamOutline::MirrorLine(p, q, in, out);
    return CLine{out[0], out[1], out[2]};
}
}  // namespace

void CSeamOutline::MitreCorner(CPoint P, int wP, CPoint C, int wCin, int wCout, CPoint N, int wN,
                               const CPointList& reference, CPointList& out) const {
    bool readsReference = false;
    MitreCornerNoting(P, wP, C, wCin, wCout, N, wN, reference, out, &readsReference);
}

void CSeamOutline::MitreCornerNoting(CPoint P, int wP, CPoint C, int wCin, int wCout, CPoint N, int wN,
                                     const CPointList& reference, CPointList& out, bool* readsReference) const {
    if (Degenerate(P, C, N, out)) return;
    const CJoint j = MakeJoint(P, wP, C, wCin, wCout, N, wN, false);
    const bool constant = wP == wCin && wCout == wN;
    CPoint X;
    if (Cross(j.L1, j.L2, &X) != 1) {
        // Parallel offsets: never a crossing far away.
        if (constant) {
            AppendFeetOfC(j, out);
        } else {
            out.AddTail(j.a2);
            out.AddTail(j.b1);
        }
        return;
    }
    if (IsSameDirection(j.a1, j.a2, j.a1, X, kAheadCosine) && IsSameDirection(j.b2, j.b1, j.b2, X, kAheadCosine)) {
        const double sum = std::abs(static_cast<double>(wCin)) + std::abs(static_cast<double>(wCout));
        double limit = kMitreLimitConstant * sum;
        bool within;
        if (constant) {
            const double dx = static_cast<double>(X.x) - C.x, dy = static_cast<double>(X.y) - C.y;
            within = limit * limit >= dx * dx + dy * dy;
        } else {
            limit = kMitreLimitVarying * sum;
            // In double: widths near the model's limit would overflow an int product.
            within = PointDistance(C, X) <= limit;
        }
        if (within) {
            out.AddTail(X);
        } else {
            // A long mitre at a sharp corner is cut off square to its direction.
            const CPoint M = AlongUnit(C, C, X, limit);
            out.AddTail(Foot(M, j.L1));
            out.AddTail(Foot(M, j.L2));
        }
        return;
    }
    // Inner corner: the offset segments overlap.
    bool done = false;
    if (wCin < 0 && wCout == 0 && wN == 0) {
        // An inside allowance that ends here ends on the curve's own outline.
        CPointList own;
        if (m_pOwnPolyline) own = *m_pOwnPolyline;
        if (!own.IsEmpty()) own.AddTail(own.GetHead());
        CPoint hit;
        if (NearestRayCrossing(j.a1, j.a2, own, j.a2, &hit)) {
            out.AddTail(hit);
            done = true;
        }
    } else if (wCout < 0 && wP == 0 && wCin == 0) {
        CPointList own;
        if (m_pOwnPolyline) own = *m_pOwnPolyline;
        if (!own.IsEmpty()) own.AddTail(own.GetHead());
        CPoint hit;
        if (NearestRayCrossing(j.b2, j.b1, own, j.b1, &hit)) {
            out.AddTail(hit);
            done = true;
        }
    } else {
        // Crossings of an inside offset line with the reference outline beyond the
        // end of its segment, when they lie within the other width.
        *readsReference = true;
        auto beyond = [&](CPoint from, CPoint end, int otherWidth) {
            if (reference.GetCount() < 2) return;
            CPointList hits, kept;
            IntersectRayPolyline(from.x, from.y, end.x, end.y, reference, hits);
            for (const CPoint& h : hits)
                if (h != from && h != end && ProjectionParameter(end, from, h) < 0.0) kept.AddTail(h);
            if (kept.IsEmpty()) return;
            int dist = 0;
            const CPoint best = NearestPointInList(end.x, end.y, kept, dist);
            if (PointDistance(best, end) < std::abs(otherWidth)) {
                out.AddTail(best);
                done = true;
            }
        };
        if (wCin < 0) beyond(j.a1, j.a2, wCout);
        if (wCout < 0) beyond(j.b2, j.b1, wCin);
    }
    if (!done) {
        out.AddTail(j.a2);
        out.AddTail(j.b1);
    }
}

void CSeamOutline::BuildCorner(CPoint P, int wP, CPoint C, int wCin, int wCout, int type, int ext, CPoint N, int wN,
                               const CPointList& ref, CPointList& out) const {
    if (type == SEAM_CORNER_MITRE) {
        MitreCorner(P, wP, C, wCin, wCout, N, wN, ref, out);
        return;
    }
    const double pc = std::pow(static_cast<double>(P.x) - C.x, 2) + std::pow(static_cast<double>(P.y) - C.y, 2);
    const double nc = std::pow(static_cast<double>(N.x) - C.x, 2) + std::pow(static_cast<double>(N.y) - C.y, 2);
    const double np = std::pow(static_cast<double>(N.x) - P.x, 2) + std::pow(static_cast<double>(N.y) - P.y, 2);
    // With P or N on C the angle is undefined (NaN) and the comparison fails, so
    // the type's own guard appends C.
    const double degrees = std::acos((pc + nc - np) / (2.0 * std::sqrt(pc * nc))) * 180.0 / kPi;
    if (degrees > kStraightCornerDegrees) {
        PerpendicularCorner(P, wP, C, wCin, wCout, N, wN, ref, out);
        return;
    }
    switch (type) {
    case SEAM_CORNER_HEM_AT_END: HemCornerAtEnd(P, wP, C, wCin, wCout, N, wN, ref, out); break;
    case SEAM_CORNER_HEM_AT_START: HemCornerAtStart(P, wP, C, wCin, wCout, N, wN, ref, out); break;
    case SEAM_CORNER_SQUARE_AT_END: SquareCornerAtEnd(P, wP, C, wCin, wCout, N, wN, ref, out); break;
    case SEAM_CORNER_SQUARE_AT_START: SquareCornerAtStart(P, wP, C, wCin, wCout, N, wN, ref, out); break;
    case SEAM_CORNER_EXTENDED_SQUARE_AT_END: ExtendedSquareCornerAtEnd(P, wP, C, wCin, wCout, ext, N, wN, ref, out); break;
    case SEAM_CORNER_EXTENDED_SQUARE_AT_START: ExtendedSquareCornerAtStart(P, wP, C, wCin, wCout, ext, N, wN, ref, out); break;
    case SEAM_CORNER_STEPPED_AT_END: SteppedCornerAtEnd(P, wP, C, wCin, wCout, ext, N, wN, ref, out); break;
    case SEAM_CORNER_STEPPED_AT_START: SteppedCornerAtStart(P, wP, C, wCin, wCout, ext, N, wN, ref, out); break;
    case SEAM_CORNER_PERPENDICULAR: PerpendicularCorner(P, wP, C, wCin, wCout, N, wN, ref, out); break;
    case SEAM_CORNER_EDGE_LINES: EdgeLineCorner(P, wP, C, wCin, wCout, N, wN, ref, out); break;
    case SEAM_CORNER_BISECTOR_CUT: BisectorCutCorner(P, wP, C, wCin, wCout, ext, N, wN, ref, out); break;
    case SEAM_CORNER_REFLECTED_CUT: ReflectedCutCorner(P, wP, C, wCin, wCout, ext, N, wN, ref, out); break;
    default: break;  // no shape: the vertex contributes no point
    }
}

namespace {
// A hem folds one stretch's allowance under the other's: at end the incoming
// edge is the fold line, at start the outgoing one. The hem's allowance ends on
// the mirror image of the other allowance and meets the fold where the other
// begins. Returns false when a crossing is missing (the caller falls back).
bool HemCorner(const CJoint& j, bool atEnd, int u, const CPointList& ref, CPointList& out) {
    const CLine& fold = atEnd ? j.inEdge : j.outEdge;
    const CLine& hemLine = atEnd ? j.L1 : j.L2;
    const CLine& otherLine = atEnd ? j.L2 : j.L1;
    const CPoint otherA = atEnd ? j.b1 : j.a1, otherB = atEnd ? j.b2 : j.a2;
    const CPoint from = atEnd ? j.P : j.N;
    CPoint X, Y;
    if (Cross(otherLine, fold, &X) != 1) return false;
    CPoint hit;
    if (NearestRayCrossing(from, j.C, ref, X, &hit)) X = hit;
    const CLine otherMirrored = MirrorLineOf(otherA, otherB, fold);
    if (Cross(hemLine, otherMirrored, &Y) != 1) return false;
    const CPoint Z = Mirror(Y, fold);
    const CLine hemMirrored = atEnd ? MirrorLineOf(j.a1, j.a2, fold) : MirrorLineOf(j.b1, j.b2, fold);
    auto plain = [&] {
        out.AddTail(atEnd ? Y : X);
        out.AddTail(atEnd ? X : Y);
    };
    CPointList hits;
    if (ref.GetCount() < 2 || IntersectLinePolyline(hemMirrored.a, hemMirrored.b, hemMirrored.c, ref, hits) == 0) {
        plain();
        return true;
    }
    int dist = 0;
    const CPoint W = NearestPointInList(Z.x, Z.y, hits, dist);
    if (PointDistance(W, X) > kHemNearFold) {
        const int limit = std::max(std::abs((atEnd ? j.wCin : j.wCout) / 4), u);
        CPointList part;
        const bool got = atEnd ? ExtractClosedPartBackward(u, ref, W.x, W.y, X.x, X.y, part)
                               : ExtractClosedPartBackward(u, ref, X.x, X.y, W.x, W.y, part);
        if (PointDistance(W, Z) < limit && got) {
            // Follow a curved allowance point by point.
            CPointList mirrored;
            MirrorPointList(part, fold.a, fold.b, fold.c, mirrored);
            out.AddTail(mirrored);
            return true;
        }
    }
    plain();
    return true;
}
}  // namespace

namespace {
// A hem that cannot be built (a crossing is missing) is cut along the bisector at
// the larger of the corner's widths instead. A hem only folds at an outer corner:
// at a reflex one the fold line carried on past the corner runs across the piece
// and meets the outline on its far side, which would cut the piece off along a
// chord, so such a corner takes the mitre like the other shaped corners.
void HemOrBisectorCut(const CSeamOutline& so, bool atEnd, int u, CPoint P, int wP, CPoint C, int wCin, int wCout,
                      CPoint N, int wN, const CPointList& ref, CPointList& out) {
    if (Degenerate(P, C, N, out)) return;
    const CJoint j = MakeJoint(P, wP, C, wCin, wCout, N, wN);
    if (!IsOuterCorner(j)) {
        so.MitreCorner(P, wP, C, wCin, wCout, N, wN, ref, out);
        return;
    }
    if (!HemCorner(j, atEnd, u, ref, out))
        so.BisectorCutCorner(P, wP, C, wCin, wCout, std::max(std::abs(wCin), std::abs(wCout)), N, wN, ref, out);
}

// The frame of the shapes that only outer corners take: a degenerate corner gives
// C, an inner corner the mitre, and so does an outer corner whose shape(j) finds
// it cannot be built (it returns false before adding any point).
template <class Shape>
void OuterCorner(const CSeamOutline& so, CPoint P, int wP, CPoint C, int wCin, int wCout, CPoint N, int wN,
                 const CPointList& ref, CPointList& out, Shape shape) {
    if (Degenerate(P, C, N, out)) return;
    const CJoint j = MakeJoint(P, wP, C, wCin, wCout, N, wN);
    if (!IsOuterCorner(j) || !shape(j)) so.MitreCorner(P, wP, C, wCin, wCout, N, wN, ref, out);
}

// Square corners give up when the edge line meets the reference outline farther
// than three times the two widths from the corner.
bool SquareCrossing(CPoint from, const CJoint& j, const CPointList& ref, CPoint* Q) {
    if (ref.GetCount() < 2) return false;
    CPointList hits;
    if (IntersectRayPolyline(from.x, from.y, j.C.x, j.C.y, ref, hits) == 0) return false;
    while (hits.GetCount() > 1) {
        POSITION at = hits.Find(j.C);
        if (!at) break;
        hits.RemoveAt(at);
    }
    int dist = 0;
    *Q = NearestPointInList(j.C.x, j.C.y, hits, dist);
    return PointDistance(*Q, j.C) <= 3 * (std::abs(j.wCin) + std::abs(j.wCout));
}

// Where the edge from `from` through C, carried on past C, meets the reference
// outline; else where it meets the other stretch's offset line; else the point
// the other stretch's width out from C along it.
CPoint EdgeCarriedOn(CPoint from, const CJoint& j, const CLine& edge, const CLine& otherLine, int otherWidth,
                     const CPointList& ref) {
    CPoint hit;
    if (NearestRayCrossing(from, j.C, ref, j.C, &hit)) return hit;
    if (Cross(edge, otherLine, &hit) == 1) return hit;
    return AlongUnit(j.C, from, j.C, otherWidth);
}

// A step ext out from C along the edge of the stretch that ends square (the
// incoming one at end, the outgoing one at start): its foot on that stretch's
// offset line, the step point, and atC on the other side.
void AppendStep(const CJoint& j, bool atEnd, int ext, CPoint atC, CPointList& out) {
    const CPoint E = AlongUnit(j.C, atEnd ? j.P : j.N, j.C, ext);
    if (atEnd) out.AddTail(Foot(E, j.L1));
    else out.AddTail(atC);
    out.AddTail(E);
    if (atEnd) out.AddTail(atC);
    else out.AddTail(Foot(E, j.L2));
}

// Adds the crossings of k1 with l1 and of k2 with l2 when both exist.
bool AppendTwoCrossings(const CLine& k1, const CLine& l1, const CLine& k2, const CLine& l2, CPointList& out) {
    CPoint X1, X2;
    if (Cross(k1, l1, &X1) != 1 || Cross(k2, l2, &X2) != 1) return false;
    out.AddTail(X1);
    out.AddTail(X2);
    return true;
}
}  // namespace

void CSeamOutline::HemCornerAtEnd(CPoint P, int wP, CPoint C, int wCin, int wCout, CPoint N, int wN,
                                  const CPointList& ref, CPointList& out) const {
    HemOrBisectorCut(*this, true, m_nUnitsPerMM, P, wP, C, wCin, wCout, N, wN, ref, out);
}

void CSeamOutline::HemCornerAtStart(CPoint P, int wP, CPoint C, int wCin, int wCout, CPoint N, int wN,
                                    const CPointList& ref, CPointList& out) const {
    HemOrBisectorCut(*this, false, m_nUnitsPerMM, P, wP, C, wCin, wCout, N, wN, ref, out);
}

void CSeamOutline::SquareCornerAtEnd(CPoint P, int wP, CPoint C, int wCin, int wCout, CPoint N, int wN,
                                     const CPointList& ref, CPointList& out) const {
    OuterCorner(*this, P, wP, C, wCin, wCout, N, wN, ref, out, [&](const CJoint& j) {
        CPoint Q;
        if (!SquareCrossing(P, j, ref, &Q)) return false;
        out.AddTail(Foot(Q, j.L1));
        out.AddTail(Q);
        return true;
    });
}

void CSeamOutline::SquareCornerAtStart(CPoint P, int wP, CPoint C, int wCin, int wCout, CPoint N, int wN,
                                       const CPointList& ref, CPointList& out) const {
    OuterCorner(*this, P, wP, C, wCin, wCout, N, wN, ref, out, [&](const CJoint& j) {
        CPoint Q;
        if (!SquareCrossing(N, j, ref, &Q)) return false;
        out.AddTail(Q);
        out.AddTail(Foot(Q, j.L2));
        return true;
    });
}

void CSeamOutline::ExtendedSquareCornerAtEnd(CPoint P, int wP, CPoint C, int wCin, int wCout, int ext, CPoint N,
                                             int wN, const CPointList& ref, CPointList& out) const {
    OuterCorner(*this, P, wP, C, wCin, wCout, N, wN, ref, out, [&](const CJoint& j) {
        AppendStep(j, true, ext, EdgeCarriedOn(P, j, j.inEdge, j.L2, wCout, ref), out);
        return true;
    });
}

void CSeamOutline::ExtendedSquareCornerAtStart(CPoint P, int wP, CPoint C, int wCin, int wCout, int ext, CPoint N,
                                               int wN, const CPointList& ref, CPointList& out) const {
    OuterCorner(*this, P, wP, C, wCin, wCout, N, wN, ref, out, [&](const CJoint& j) {
        AppendStep(j, false, ext, EdgeCarriedOn(N, j, j.outEdge, j.L1, wCin, ref), out);
        return true;
    });
}

void CSeamOutline::SteppedCornerAtEnd(CPoint P, int wP, CPoint C, int wCin, int wCout, int ext, CPoint N, int wN,
                                      const CPointList& ref, CPointList& out) const {
    OuterCorner(*this, P, wP, C, wCin, wCout, N, wN, ref, out, [&](const CJoint& j) {
        AppendStep(j, true, ext, Foot(C, j.L2), out);
        return true;
    });
}

void CSeamOutline::SteppedCornerAtStart(CPoint P, int wP, CPoint C, int wCin, int wCout, int ext, CPoint N, int wN,
                                        const CPointList& ref, CPointList& out) const {
    OuterCorner(*this, P, wP, C, wCin, wCout, N, wN, ref, out, [&](const CJoint& j) {
        AppendStep(j, false, ext, Foot(C, j.L1), out);
        return true;
    });
}

void CSeamOutline::PerpendicularCorner(CPoint P, int wP, CPoint C, int wCin, int wCout, CPoint N, int wN,
                                       const CPointList& ref, CPointList& out) const {
    OuterCorner(*this, P, wP, C, wCin, wCout, N, wN, ref, out, [&](const CJoint& j) {
        AppendFeetOfC(j, out);
        return true;
    });
}

void CSeamOutline::EdgeLineCorner(CPoint P, int wP, CPoint C, int wCin, int wCout, CPoint N, int wN,
                                  const CPointList& ref, CPointList& out) const {
    OuterCorner(*this, P, wP, C, wCin, wCout, N, wN, ref, out, [&](const CJoint& j) {
        if (!AppendTwoCrossings(j.L1, j.outEdge, j.L2, j.inEdge, out)) AppendFeetOfC(j, out);
        return true;
    });
}

void CSeamOutline::BisectorCutCorner(CPoint P, int wP, CPoint C, int wCin, int wCout, int ext, CPoint N, int wN,
                                     const CPointList& ref, CPointList& out) const {
    OuterCorner(*this, P, wP, C, wCin, wCout, N, wN, ref, out, [&](const CJoint& j) {
        // Points 100 mm (plus the extension) down each edge span the angle.
        const double k = 100.0 * m_nUnitsPerMM + ext;
        const double lp = Len(static_cast<double>(P.x) - C.x, static_cast<double>(P.y) - C.y);
        const double ln = Len(static_cast<double>(N.x) - C.x, static_cast<double>(N.y) - C.y);
        const double ax = C.x + (static_cast<double>(P.x) - C.x) * k / lp, ay = C.y + (static_cast<double>(P.y) - C.y) * k / lp;
        const double bx = C.x + (static_cast<double>(N.x) - C.x) * k / ln, by = C.y + (static_cast<double>(N.y) - C.y) * k / ln;
        const double vx = (ax + bx) / 2.0 - C.x, vy = (ay + by) / 2.0 - C.y;
        const double vlen = Len(vx, vy);
        // A corner this open has no usable bisector direction.
        if (vlen < 5.0 * std::sqrt(2.0)) {
            AppendFeetOfC(j, out);
            return true;
        }
        const CPoint T(AddSat(C.x, RoundClamp(-vx * ext / vlen)), AddSat(C.y, RoundClamp(-vy * ext / vlen)));
        const double theta = LineAngle(CPoint(RoundClamp(ax), RoundClamp(ay)), CPoint(RoundClamp(bx), RoundClamp(by)));
        const CLine K{std::sin(theta), -std::cos(theta), -std::sin(theta) * T.x + std::cos(theta) * T.y};
        if (!AppendTwoCrossings(K, j.L1, K, j.L2, out)) AppendFeetOfC(j, out);
        return true;
    });
}

void CSeamOutline::ReflectedCutCorner(CPoint P, int wP, CPoint C, int wCin, int wCout, int ext, CPoint N, int wN,
                                      const CPointList& ref, CPointList& out) const {
    OuterCorner(*this, P, wP, C, wCin, wCout, N, wN, ref, out, [&](const CJoint& j) {
        CPoint a1m, a2m, b1m, b2m, I;
        MirrorPoint2P(j.a1, P, C, a1m);
        MirrorPoint2P(j.a2, P, C, a2m);
        MirrorPoint2P(j.b1, C, N, b1m);
        MirrorPoint2P(j.b2, C, N, b2m);
        if (IntersectLinesPt(a1m, a2m, b1m, b2m, I) != 1 || I == C) return false;
        const CPoint I1 = Mirror(I, j.inEdge), I2 = Mirror(I, j.outEdge);
        const double ci = Len(static_cast<double>(C.x) - I.x, static_cast<double>(C.y) - I.y);
        const double tx = C.x + (static_cast<double>(C.x) - I.x) * ext / ci;
        const double ty = C.y + (static_cast<double>(C.y) - I.y) * ext / ci;
        CLine K1 = LineThrough(I1, C), K2 = LineThrough(I2, C);
        K1.c = -K1.a * tx - K1.b * ty;
        K2.c = -K2.a * tx - K2.b * ty;
        CPoint X1, X2;
        if (Cross(K1, j.L1, &X1) != 1 || Cross(K2, j.L2, &X2) != 1) return false;
        out.AddTail(X1);
        out.AddTail(CPoint(RoundClamp(tx), RoundClamp(ty)));
        out.AddTail(X2);
        return true;
    });
}

// ---- whole outlines ------------------------------------------------------------------

namespace {
// Calls corner(previous, vertex, next) for every vertex of the ring, from first on.
template <class Corner>
void ForEachCorner(const CSeamVertexList& v, int first, Corner corner) {
    const int n = static_cast<int>(v.size());
    auto at = [&](int i) -> const CSeamVertex& { return v[static_cast<std::size_t>(i % n)]; };
    for (int k = 0; k < n; ++k) corner(at(first + k - 1 + n), at(first + k), at(first + k + 1));
}

// The ring with its widths spread over the vertices between seam vertices; the
// first seam vertex, or -1 when there is no outline to build.
int SpreadWidths(const CSeamVertexList& vertices, CSeamVertexList& v) {
    if (vertices.size() < 3) return -1;
    v = vertices;
    return CSeamOutline::InterpolateWidths(v);
}
}  // namespace

void CSeamOutline::AppendMitres(const CSeamVertexList& v, int first, CPointList& out,
                                std::vector<int>* kept) const {
    const CPointList none;
    ForEachCorner(v, first, [&](const CSeamVertex& p, const CSeamVertex& c, const CSeamVertex& q) {
        const int before = out.GetCount();
        bool readsReference = false;
        MitreCornerNoting(p.Point(), p.widthAfter, c.Point(), c.widthBefore, c.widthAfter, q.Point(), q.widthBefore,
                          none, out, &readsReference);
        const int added = out.GetCount() - before;
        if (kept) kept->push_back(readsReference ? -added - 1 : added);
    });
}

namespace {
// Repeated neighbours and a closing repeat of the first point dropped.
void DropRingRepeats(std::vector<CPoint>& r) {
    r.erase(std::unique(r.begin(), r.end()), r.end());
    if (r.size() >= 2 && r.back() == r.front()) r.pop_back();
}
}  // namespace

void CSeamOutline::CleanRing(CPointList& ring) const {
    // The clean-ups run on one array; the list is written once at the end.
    std::vector<CPoint> r = PointListToVector(ring);
    DropRingRepeats(r);
    RemoveLoops(r);
    DropRingRepeats(r);
    RemoveSpikes(r);
    DropRingRepeats(r);
    ring = VectorToPointList(r);
}

void CSeamOutline::BuildSeamOutline(const CSeamVertexList& vertices, CPointList& out) const {
    BuildSeamOutline(vertices, out, true);
}

void CSeamOutline::BuildSeamOutlinePlain(const CSeamVertexList& vertices, CPointList& out) const {
    BuildSeamOutline(vertices, out, false);
}

void CSeamOutline::BuildSeamOutline(const CSeamVertexList& vertices, CPointList& out, bool keepMitres) const {
    out.RemoveAll();
    CSeamVertexList v;
    const int first = SpreadWidths(vertices, v);
    if (first < 0) return;
    // First pass: plain mitres give the reference outline the corner shapes clip
    // against (where the outgoing allowance runs, where an edge line leaves it).
    CPointList reference;
    // A mitre that did not look at the reference (every one but an inside
    // allowance's inner corner) comes out the same in the second pass: its
    // points are kept from the first, where kept[k] counts corner k's points
    // (-n - 1 for n points that are built again).
    std::vector<int> kept;
    kept.reserve(v.size());
    AppendMitres(v, first, reference, &kept);
    std::vector<CPoint> mitres = PointListToVector(reference);
    CleanRing(reference);
    if (!reference.IsEmpty()) reference.AddTail(reference.GetHead());
    std::size_t corner = 0, at = 0;
    ForEachCorner(v, first, [&](const CSeamVertex& p, const CSeamVertex& c, const CSeamVertex& q) {
        const int count = kept[corner++];
        if (keepMitres && c.cornerType == SEAM_CORNER_MITRE && count >= 0) {
            for (int i = 0; i < count; ++i) out.AddTail(mitres[at + static_cast<std::size_t>(i)]);
        } else {
            BuildCorner(p.Point(), p.widthAfter, c.Point(), c.widthBefore, c.widthAfter, c.cornerType, c.extension,
                        q.Point(), q.widthBefore, reference, out);
        }
        at += static_cast<std::size_t>(count < 0 ? -count - 1 : count);
    });
    CleanRing(out);
}

void CSeamOutline::BuildMitredOutline(const CSeamVertexList& vertices, CPointList& out) const {
    out.RemoveAll();
    CSeamVertexList v;
    const int first = SpreadWidths(vertices, v);
    if (first < 0) return;
    AppendMitres(v, first, out);
    CleanRing(out);
}

// ---- clean-ups -----------------------------------------------------------------------

namespace {
// Segments whose boxes lie apart by more than the crossing test's one-unit
// slack cannot meet (each box widened by one unit then still misses the other).
constexpr std::int64_t kSeamBoxWiden = 1;
// The near box of the sweep's tree queries (CSegmentChain::Reset): the outlines
// of a style's first frame build fastest with 3-4 (7 % less than with 8).
constexpr std::int64_t kSeamNearReach = 3;

// The crossing of A→B with C→D that cuts a loop, taken at D when the two only
// touch there or overlap.
bool OutlineLoopAt(const CPoint& A, const CPoint& B, const CPoint& C, const CPoint& D, CPoint& X) {
    const int code = IntersectSegmentsPt(A, B, C, D, X);
    if (code != 1 && code != 4 && code != 5) return false;
    if (code != 1) X = D;
    return true;
}

// The loop X, points..., as the ring that replaces the outline.
std::vector<CPoint> KeptLoop(std::vector<CPoint> loop) {
    CPointList loopList = VectorToPointList(loop);
    RemoveDuplicatePoints(loopList);
    return PointListToVector(loopList);
}

// One sweep of the loop removal over linked nodes: the segments after A→B that
// its box meets come from the box tree in scan order, and a cut relinks nodes
// instead of moving the ring. The areas are kept exactly as the cuts go. A kept
// loop replaces the ring: r then holds it and the function returns true to
// sweep it from its start.
bool SweepOutlineLoops(std::vector<CPoint>& r) {
    // The chain's arrays stay with the thread from one sweep to the next, as
    // the offset's do.
    thread_local CSegmentChain kept;
    thread_local std::vector<int> hits;
    CSegmentChain own;
    CSegmentChain& c = r.size() <= kKeptChainPoints ? kept : own;
    c.Reset(r, true, kSeamBoxWiden, kSeamNearReach);
    int i = c.Head();
    while (c.Count() > 3 && i != c.Tail()) {
        i = c.CompactIfNeeded(i);
        const int bn = c.Next(i);
        const CPoint A = c.At(i), B = c.At(bn);
        const int from = c.Next(bn);
        if (A == B || from < 0) {
            i = bn;
            continue;
        }
        // The closing segment is adjacent to the first one and is not tested there.
        const int to = i == c.Head() ? c.Prev(c.Tail()) : c.Tail();
        c.Query(A, B, c.Key(from), c.Key(to), true, hits);
        bool cut = false;
        for (int s : hits) {
            const int dn = c.SegmentEnd(s);
            const CPoint C = c.At(s), D = c.At(dn);
            CPoint X;
            if (C == D || !OutlineLoopAt(A, B, C, D, X)) continue;
            const __int128 removed = c.PathArea(i, dn);
            const __int128 loopArea =
                removed - EdgeCross(A, B) - EdgeCross(C, D) + EdgeCross(X, B) + EdgeCross(C, X);
            const __int128 mainArea = c.Area() - removed + EdgeCross(A, X) + EdgeCross(X, D);
            if (AbsArea(mainArea) < AbsArea(loopArea)) {
                std::vector<CPoint> loop{X};
                for (int n = bn;; n = c.Next(n)) {
                    loop.push_back(c.At(n));
                    if (n == s) break;
                }
                r = KeptLoop(std::move(loop));
                return true;
            }
            c.SetArea(mainArea);
            const bool insert = X != A && X != D;
            c.ReplaceBetween(i, dn, X, insert);
            if (!insert && A == D && c.Count() > 1) c.Remove(i);
            // Step back so the new joint is tested again; a step back past the
            // first point stops at it.
            i = dn != c.Head() && c.Prev(dn) != c.Head() ? c.Prev(c.Prev(dn)) : c.Head();
            cut = true;
            break;
        }
        if (!cut) i = c.Next(i);
    }
    c.PointsInto(r);
    return false;
}
}  // namespace

void CSeamOutline::RemoveOutlineLoops(CPointList& ring) {
    std::vector<CPoint> r = PointListToVector(ring);
    if (r.size() <= 3) return;
    RemoveLoops(r);
    ring = VectorToPointList(r);
}

void CSeamOutline::RemoveLoops(std::vector<CPoint>& r) {
    while (r.size() > 3 && SweepOutlineLoops(r)) {
    }
}

// The plain scan of every later segment, with the ring kept in a vector: the
// reference of the sweep.
void CSeamOutline::RemoveOutlineLoopsPlain(CPointList& list) {
    std::vector<CPoint> r = PointListToVector(list);
    if (r.size() <= 3) return;
    std::size_t i = 0;
    while (r.size() > 3 && i + 1 < r.size()) {
        const std::size_t n = r.size();
        const CPoint A = r[i], B = r[i + 1];
        if (A == B) {
            ++i;
            continue;
        }
        // The closing segment is adjacent to the first one and is not tested there.
        const std::size_t lastStart = i == 0 ? n - 2 : n - 1;
        bool cut = false;
        for (std::size_t jx = i + 2; jx <= lastStart && !cut; ++jx) {
            const CPoint Cc = r[jx], D = r[(jx + 1) % n];
            CPoint X;
            if (Cc == D || !OutlineLoopAt(A, B, Cc, D, X)) continue;
            std::vector<CPoint> loop;
            loop.push_back(X);
            loop.insert(loop.end(), r.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                        r.begin() + static_cast<std::ptrdiff_t>(jx) + 1);
            r.erase(r.begin() + static_cast<std::ptrdiff_t>(i) + 1, r.begin() + static_cast<std::ptrdiff_t>(jx) + 1);
            // The ring now runs from A to D.
            std::size_t dIndex = (i + 1) % r.size();
            if (X != A && X != D) {
                r.insert(r.begin() + static_cast<std::ptrdiff_t>(i) + 1, X);
                dIndex = (i + 2) % r.size();
            } else if (A == D && r.size() > 1) {
                r.erase(r.begin() + static_cast<std::ptrdiff_t>(i));
                dIndex = i % r.size();
            }
            if (AbsArea(TwiceSignedArea(r)) < AbsArea(TwiceSignedArea(loop))) {
                r = KeptLoop(std::move(loop));
                i = 0;
            } else {
                i = dIndex >= 2 ? dIndex - 2 : 0;
            }
            cut = true;
        }
        if (!cut) ++i;
    }
    list = VectorToPointList(r);
}

void CSeamOutline::RemoveOutlineSpikes(CPointList& list) const {
    std::vector<CPoint> r = PointListToVector(list);
    if (r.size() < 4) return;
    RemoveSpikes(r);
    list = VectorToPointList(r);
}

void CSeamOutline::RemoveSpikes(std::vector<CPoint>& r) const {
    if (r.size() < 4) return;
    // Below 3 degrees and a gap under 1 mm, a tip is a leftover of the offsets,
    // not a shape the pattern maker drew.
    const double cos3 = std::cos(0.05235987755983333);
    const double m2 = static_cast<double>(m_nUnitsPerMM) * m_nUnitsPerMM;
    std::size_t i = 0;
    while (i < r.size() && r.size() > 3) {
        const std::size_t n = r.size();
        // i < n: the neighbours without a division each.
        const std::size_t ip = i == 0 ? n - 1 : i - 1, in = i + 1 == n ? 0 : i + 1;
        const CPoint P = r[ip], V = r[i], N = r[in];
        // A tip needs an angle below 3 degrees: where the exact dot product of
        // V→P and V→N is not positive the angle is at least 90 degrees, and the
        // law of cosines below would not give a cosine anywhere near cos3 (its
        // rounding error stays under 1e-5 for any two sides of the int range),
        // so the vertex stays without a root taken. Almost every vertex of a
        // smooth outline turns this little.
        const __int128 dot =
            static_cast<__int128>(static_cast<std::int64_t>(P.x) - V.x) * (static_cast<std::int64_t>(N.x) - V.x) +
            static_cast<__int128>(static_cast<std::int64_t>(P.y) - V.y) * (static_cast<std::int64_t>(N.y) - V.y);
        if (dot <= 0) {
            ++i;
            continue;
        }
        const double a = ExactDistance(P, V), b = ExactDistance(N, V);
        if (RoundClamp(a) == 0 || RoundClamp(b) == 0) {
            ++i;
            continue;
        }
        const double pn = ExactDistance(P, N);
        const double cosV = (a * a + b * b - pn * pn) / (2.0 * a * b);
        const double k2 = std::min(a * a, b * b);
        const double h = 2.0 * k2 * (1.0 - cosV);
        if (!(cosV > cos3 && h < m2)) {
            ++i;
            continue;
        }
        auto eraseAt = [&](std::size_t at) {
            r.erase(r.begin() + static_cast<std::ptrdiff_t>(at));
            if (at < i) --i;
        };
        auto indexOfP = [&]() { return (i + r.size() - 1) % r.size(); };
        if (b < a) {
            const CPoint W(AddSat(V.x, RoundClamp((static_cast<double>(P.x) - V.x) * b / a)),
                           AddSat(V.y, RoundClamp((static_cast<double>(P.y) - V.y) * b / a)));
            eraseAt(in);
            if (W == P) {
                const std::size_t pIndex = indexOfP();
                r.erase(r.begin() + static_cast<std::ptrdiff_t>(i));
                i = pIndex < i ? pIndex : pIndex - 1;
            } else {
                r[i] = W;
            }
        } else {
            const bool wasFirst = i == 0;
            const bool dropN = N == P;
            r.erase(r.begin() + static_cast<std::ptrdiff_t>(i));
            if (dropN && r.size() > 0) {
                const std::size_t nIndex = i % r.size();
                r.erase(r.begin() + static_cast<std::ptrdiff_t>(nIndex));
                if (nIndex < i) --i;
            }
            if (r.empty()) break;
            if (wasFirst) {
                std::rotate(r.begin(), r.end() - 1, r.end());
                i = 0;
            } else {
                i = i - 1;
            }
        }
    }
}

void CSeamOutline::SmoothOutlineAt(CPointList& list, CPoint X, int limit) const {
    std::vector<CPoint> r = PointListToVector(list);
    const std::size_t n = r.size();
    if (n <= 3) return;
    const auto found = std::find(r.begin(), r.end(), X);
    if (found == r.end()) return;
    const std::size_t x = static_cast<std::size_t>(found - r.begin());
    const double cos10 = std::cos(0.17453292519944444);
    std::vector<bool> drop(n, false);
    std::size_t back = x, fwd = x;
    std::size_t pendB = x, pendF = x;
    int d = 0;
    while (d < limit) {
        const std::size_t nb = (back + n - 1) % n, nf = (fwd + 1) % n;
        // The two walks meet or cross: the sliver is used up.
        if (nb == fwd || nb == nf || nf == back) break;
        const CPoint Pt = r[nb], Nt = r[nf];
        d = PointDistance(Pt, Nt);
        bool remove = d < 2 * m_nUnitsPerMM;
        if (!remove && d < limit && Pt != X && Nt != X) {
            const double xp = ExactDistance(X, Pt), xn = ExactDistance(X, Nt), pn = ExactDistance(Pt, Nt);
            if (xp > 0.0 && xn > 0.0) remove = (xp * xp + xn * xn - pn * pn) / (2.0 * xp * xn) > cos10;
        }
        if (remove) drop[pendB] = drop[pendF] = true;
        pendB = back = nb;
        pendF = fwd = nf;
    }
    std::vector<CPoint> kept;
    for (std::size_t k = 0; k < n; ++k)
        if (!drop[k]) kept.push_back(r[k]);
    list = VectorToPointList(kept);
}
