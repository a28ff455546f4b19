// Offsets, loop removal, clipping by an outline, outline overlap and point helpers.
#include "geometry/Offsets.h"

#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "geometry/SegmentBoxTree.h"
#include "geometry/SegmentChain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Offset ends closer than 5 units (squared gap below 25) are joined at their midpoint.
constexpr double kJoinGapSquared = 25.0;
// Offset segments meeting at an angle below 5 degrees (a turn sharper than 175
// degrees) are joined at the midpoint of their gap, not at a far-off crossing.
const double kCosFiveDegrees = std::cos(0.08726646259972222);





// The angle at x between x→a and x→b lies below 5 degrees (law of cosines).
bool NarrowerThanFiveDegrees(const CPoint& x, const CPoint& a, const CPoint& b) {
    const double la = SquaredDistance(x, a), lb = SquaredDistance(x, b), lab = SquaredDistance(a, b);
    if (la == 0.0 || lb == 0.0) return false;
    return (la + lb - lab) / (2.0 * std::sqrt(la) * std::sqrt(lb)) > kCosFiveDegrees;
}

// X lies on the segment: it is one of its ends or its parameter lies in [0, 1].
bool OnSegment(const CPoint& x, const CPoint& a, const CPoint& b) {
    if (x == a || x == b) return true;
    const double t = SegmentParameter(x, a, b);
    return t >= 0.0 && t <= 1.0;
}

}  // namespace

// ---------------------------------------------------------------- point helpers

CPoint PointAtFraction(int x1, int y1, int x2, int y2, double t) {
    return CPoint(RoundClamp(x1 + (static_cast<double>(x2) - x1) * t),
                  RoundClamp(y1 + t * (static_cast<double>(y2) - y1)));
}

void PointTowardAtDistance(const CPoint& p1, const CPoint& p2, double d, CPoint& out) {
    out = p1 == p2 ? p1 : PointAtFraction(p1.x, p1.y, p2.x, p2.y, d / ExactDistance(p1, p2));
}

CPoint PointTowards(const CPoint& p1, const CPoint& p2, double d) {
    CPoint out;
    PointTowardAtDistance(p1, p2, d, out);
    return out;
}

void Midpoint(int x1, int y1, int x2, int y2, CPoint& out) {
    out = CPoint(RoundClamp((static_cast<double>(x1) + x2) / 2.0), RoundClamp((static_cast<double>(y1) + y2) / 2.0));
}

void IntersectLinesRef(const CPoint& p1, const CPoint& p2, const CPoint& q1, const CPoint& q2, CPoint& out) {
    using I = __int128;
    const I dpx = static_cast<I>(p2.x) - p1.x, dpy = static_cast<I>(p2.y) - p1.y;
    const I dqx = static_cast<I>(q2.x) - q1.x, dqy = static_cast<I>(q2.y) - q1.y;
    const I det = dqx * dpy - dpx * dqy;
    if (det == 0) return;
    const I nx = dqx * (p1.x * dpy + dpx * q1.y) - dpx * (dqx * p1.y + q1.x * dqy);
    const I ny = dpy * (dqy * p1.x + dqx * q1.y) - dqy * (dpx * p1.y + dpy * q1.x);
    const long double d = static_cast<long double>(det);
    out = CPoint(RoundClamp(static_cast<double>(static_cast<long double>(nx) / d)),
                 RoundClamp(static_cast<double>(static_cast<long double>(ny) / d)));
}

int AngleCosSin(const CPoint& p1, const CPoint& p2, const CPoint& q1, const CPoint& q2, double& cosA, double& sinA) {
    const double vx = static_cast<double>(p2.x) - p1.x, vy = static_cast<double>(p2.y) - p1.y;
    const double wx = static_cast<double>(q2.x) - q1.x, wy = static_cast<double>(q2.y) - q1.y;
    const double lv = std::sqrt(vx * vx + vy * vy), lw = std::sqrt(wx * wx + wy * wy);
    if (lv == 0.0 || lw == 0.0) return 0;
    cosA = (vx * wx + vy * wy) / (lv * lw);
    sinA = (vx * wy - vy * wx) / (lv * lw);
    return 1;
}

double ProjectionParameter(CPoint p, CPoint a, CPoint b) {
    if (p == a) return kNoDistance;
    if (p == b) return 0.0;
    if (a == b) return 1.0;
    const double ax = static_cast<double>(a.x) - p.x, ay = static_cast<double>(a.y) - p.y;
    const double bx = static_cast<double>(b.x) - p.x, by = static_cast<double>(b.y) - p.y;
    return (bx * ax + by * ay) / (ax * ax + ay * ay);
}

int NearestPointOnPolyline(const CPointList& poly, const CPoint& p, CPoint& out, double& dist) {
    if (poly.IsEmpty()) return 0;
    if (poly.GetCount() == 1) {
        out = poly.GetHead();
        return 1;
    }
    double best = kNoDistance;
    CPoint bestPoint = poly.GetHead();
    POSITION pos = poly.GetHeadPosition();
    CPoint s = poly.GetNext(pos);
    while (pos) {
        const CPoint e = poly.GetNext(pos);
        CPoint candidate = s;
        if (!(s == e)) {
            CPoint f;
            FootOnLinePts(s, e, p, f);
            const double t = SegmentParameter(f, s, e);
            if (t <= 0.0 || t >= 1.0) candidate = ExactDistance(p, s) < ExactDistance(p, e) ? s : e;
            else candidate = f;
        }
        const double d = ExactDistance(p, candidate);
        if (d < best) {
            best = d;
            bestPoint = candidate;
        }
        s = e;
    }
    out = bestPoint;
    dist = best;
    return 1;
}

namespace {

// The point at half the polyline's exact length from its first point.
CPoint HalfwayAlong(const CPointList& poly) {
    if (poly.IsEmpty()) return CPoint();
    double length;
    PolylineLengthEx(poly, length);
    CPoint m = poly.GetHead();
    PointAtDistanceFromPos(poly, poly.GetHeadPosition(), length / 2.0, m);
    return m;
}

}  // namespace

int NearestPieceToMidpoint(const CPointList& poly, const CPointListArray& pieces) {
    if (pieces.IsEmpty()) return -1;
    if (pieces.GetSize() == 1) return 0;
    const CPoint m = HalfwayAlong(poly);
    int best = 0;
    double bestDist = kNoDistance;
    for (int i = 0; i < pieces.GetSize(); ++i) {
        const double d = PointToPolylineDistance(m, pieces[i]);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

void TransferPointsByLengthRatio(int scale, const CPointList& a, const CPointList& keys, const CPointList& b,
                                 CPointList& out) {
    CPointList target(b);
    RemoveDuplicatePointsOpen(target);
    CPointList result;
    if (a.GetCount() < 2 || keys.GetCount() < 2 || target.GetCount() < 2) {
        out.Swap(target);
        return;
    }
    double la, lb;
    PolylineLengthEx(a, la);
    PolylineLengthEx(target, lb);
    POSITION pos = CPointList::NextPosition(keys.GetHeadPosition());
    for (; pos && pos != keys.GetTailPosition(); pos = CPointList::NextPosition(pos)) {
        const CPoint k = keys.GetAt(pos);
        CPoint carried = k;
        CPointList part;
        double lk;
        if (la > 0.0 && PolylineStartToPoint(scale, a, k.x, k.y, part)) {
            PolylineLengthEx(part, lk);
            CPoint at;
            if (PointAtDistanceFromPos(target, target.GetHeadPosition(), lb * lk / la, at)) carried = at;
        }
        result.AddTail(carried);
    }
    result.AddHead(target.GetHead());
    result.AddTail(target.GetTail());
    out.Swap(result);
}

void AppendPointLists(const CPointListArray& source, CPointListArray& target) {
    if (&source == &target) {
        const CPointListArray copy = source;
        AppendPointLists(copy, target);
        return;
    }
    for (const CPointList& l : source) target.Add(l);
}

int PointListToArray(const CPointList& poly, std::unique_ptr<CPoint[]>& array, int& count) {
    if (poly.IsEmpty()) return 0;
    count = poly.GetCount();
    array = std::make_unique<CPoint[]>(static_cast<std::size_t>(count));
    int i = 0;
    for (const CPoint& p : poly) array[static_cast<std::size_t>(i++)] = p;
    return 1;
}

double ThousandthOfSpan(int a, int b) { return (static_cast<double>(b) - a) / 1000.0; }

// ---------------------------------------------------------------- outline overlap

int PolygonsOverlap(const CPointList& a, const CPointList& b) {
    if (a.IsEmpty() || b.IsEmpty()) return 0;
    const CRect ea = PointListExtent(a), eb = PointListExtent(b);
    if (std::max(ea.left, eb.left) > std::min(ea.right, eb.right) ||
        std::max(ea.top, eb.top) > std::min(ea.bottom, eb.bottom))
        return 0;
    const std::vector<CPoint> va = PointListToVector(a), vb = PointListToVector(b);
    CSegBox extentB;
    extentB.minX = eb.left;
    extentB.minY = eb.top;
    extentB.maxX = static_cast<std::int64_t>(eb.right) - 1;
    extentB.maxY = static_cast<std::int64_t>(eb.bottom) - 1;
    const std::size_t na = va.size(), nb = vb.size();
    for (std::size_t i = 0; i < na; ++i) {
        const CPoint& a0 = va[i];
        const CPoint& a1 = va[(i + 1) % na];
        if (a0 == a1) continue;
        const CSegBox boxA = CSegBox::Of(a0, a1);
        if (!boxA.Meets(extentB)) continue;
        for (std::size_t j = 0; j < nb; ++j) {
            const CPoint& b0 = vb[j];
            const CPoint& b1 = vb[(j + 1) % nb];
            if (b0 == b1 || !boxA.Meets(CSegBox::Of(b0, b1))) continue;
            if (SegmentsMeet(a0, a1, b0, b1)) return 1;
        }
    }
    for (const CPoint& p : va)
        if (IsPointInPolygonOrOn(p.x, p.y, b)) return 1;
    for (const CPoint& p : vb)
        if (IsPointInPolygonOrOn(p.x, p.y, a)) return 1;
    return 0;
}

// ---------------------------------------------------------------- offsets

namespace {

// Coordinates and widths below this bound keep every sum of the offset of a
// segment inside the int range.
constexpr double kOffsetFastBound = 536870912.0;  // 2^29

bool WithinOffsetBound(const CPoint& p) {
    return p.x > -kOffsetFastBound && p.x < kOffsetFastBound && p.y > -kOffsetFastBound && p.y < kOffsetFastBound;
}

// Nearest integer, halves away from zero, for a value well inside the int range
// (where the clamping rounding of the general case changes nothing).
int RoundInRange(double v) { return static_cast<int>(v >= 0 ? v + 0.5 : v - 0.5); }

// OffsetSegment for a segment a→b of length len > 0 whose ends and widths lie
// within kOffsetFastBound, formed with the same operations in the same order so
// that the points are the same: the quarter turn of b about a (and of a about b)
// is exact in integers, and both turned vectors share the segment's length.
void OffsetSegmentInRange(const CPoint& a, const CPoint& b, double len, double w1, double w2, int side,
                          CPoint& aOut, CPoint& bOut) {
    const std::int64_t dx = static_cast<std::int64_t>(b.x) - a.x, dy = static_cast<std::int64_t>(b.y) - a.y;
    // The offset direction, the same from either end.
    const double ox = static_cast<double>(side == 0 ? -dy : dy), oy = static_cast<double>(side == 0 ? dx : -dx);
    const double ta = std::fabs(w1) / len, tb = std::fabs(w2) / len;
    aOut = CPoint(RoundInRange(a.x + ox * ta), RoundInRange(a.y + ta * oy));
    bOut = CPoint(RoundInRange(b.x + ox * tb), RoundInRange(b.y + tb * oy));
}

// The general route, for any coordinates: the ends turned about each other by
// a quarter turn, then moved the widths along them.
void OffsetSegmentTurned(CPoint a, CPoint b, double w1, double w2, int side, CPoint& aOut, CPoint& bOut) {
    w1 = std::fabs(w1);
    w2 = std::fabs(w2);
    const double turn = side == 0 ? 1.0 : -1.0;  // sine of +90 or -90 degrees
    CPoint a1 = b, b1 = a;
    RotatePointInPlace(a1, a, turn, 0.0);
    RotatePointInPlace(b1, b, -turn, 0.0);
    aOut = PointTowards(a, a1, w1);
    bOut = PointTowards(b, b1, w2);
}

// OffsetSegment for a caller that knows the segment's length (ExactDistance).
void OffsetSegmentOfLength(const CPoint& a, const CPoint& b, double len, double w1, double w2, int side,
                           CPoint& aOut, CPoint& bOut) {
    if (a == b) {
        aOut = a;
        bOut = b;
    } else if (len > 0.0 && WithinOffsetBound(a) && WithinOffsetBound(b) && std::fabs(w1) < kOffsetFastBound &&
               std::fabs(w2) < kOffsetFastBound) {
        OffsetSegmentInRange(a, b, len, w1, w2, side, aOut, bOut);
    } else {
        OffsetSegmentTurned(a, b, w1, w2, side, aOut, bOut);
    }
}

}  // namespace

void OffsetSegment(CPoint a, CPoint b, double w1, double w2, int side, CPoint* aOut, CPoint* bOut) {
    CPoint ra, rb;
    OffsetSegmentOfLength(a, b, ExactDistance(a, b), w1, w2, side, ra, rb);
    if (aOut) *aOut = ra;
    if (bOut) *bOut = rb;
}

void OffsetSegmentPlain(CPoint a, CPoint b, double w1, double w2, int side, CPoint* aOut, CPoint* bOut) {
    CPoint ra = a, rb = b;
    if (a != b) OffsetSegmentTurned(a, b, w1, w2, side, ra, rb);
    if (aOut) *aOut = ra;
    if (bOut) *bOut = rb;
}

namespace {

// Joins the end of one offset segment (s0, e0) to the start of the next (s1, e1).
void JoinOffsetSegments(const CPoint& s0, CPoint& e0, CPoint& s1, const CPoint& e1) {
    CPoint x;
    if (SquaredDistance(e0, s1) < kJoinGapSquared) {
        Midpoint(e0.x, e0.y, s1.x, s1.y, x);
    } else {
        if (s0 == e0 || s1 == e1 || AreParallel(s0, e0, s1, e1)) return;
        IntersectLinesRef(s0, e0, s1, e1, x);
        const double t = SegmentParameter(x, s0, e0), u = SegmentParameter(x, s1, e1);
        if (!(t > 0.0 && u < 1.0)) return;
        if (NarrowerThanFiveDegrees(x, s0, e1)) Midpoint(e0.x, e0.y, s1.x, s1.y, x);
    }
    e0 = x;
    s1 = x;
}

// The closing join of a closed offset: from the last segment (sl, el) to the first (sf, ef).
void JoinClosingSegments(const CPoint& sl, CPoint& el, CPoint& sf, const CPoint& ef) {
    CPoint x;
    if (SquaredDistance(el, sf) < kJoinGapSquared) {
        Midpoint(el.x, el.y, sf.x, sf.y, x);
    } else {
        if (sl == el || sf == ef || AreParallel(sl, el, sf, ef)) return;
        IntersectLinesRef(sf, ef, sl, el, x);
        const double t = SegmentParameter(x, sf, ef), u = SegmentParameter(x, sl, el);
        if (!((x == sf || t < 0.0) && (x == el || u > 1.0))) return;
        if (NarrowerThanFiveDegrees(x, ef, sl)) Midpoint(el.x, el.y, sf.x, sf.y, x);
    }
    el = x;
    sf = x;
}

}  // namespace

namespace {
void RemoveLoopsSwept(std::vector<CPoint>& v, int closed);
// The arrays an offset keeps on its thread from one call to the next serve
// outlines up to as many points as a kept chain.
constexpr std::size_t kKeptScratchPoints = kKeptChainPoints;
}  // namespace

void OffsetPolylineTapered(CPointList& poly, double w0, double w1, int side, CPointList& out, double closeTol) {
    RemoveDuplicatePointsOpen(poly);
    if (poly.GetCount() <= 1) {
        CPointList copy(poly);
        out.Swap(copy);
        return;
    }
    // The points and the offset go through arrays the thread keeps from one
    // call to the next: a long outline's offset then asks the allocator for
    // nothing large, which would also make it sweep up the list nodes freed
    // before.
    thread_local std::vector<CPoint> keptPoints, keptOffsets;
    std::vector<CPoint>& v = keptPoints;
    std::vector<CPoint>& off = keptOffsets;
    v.clear();
    for (const CPoint& p : poly) v.push_back(p);
    const bool closed = v.front() == v.back() || SquaredDistance(v.front(), v.back()) < closeTol * closeTol;
    // The length only sets how the width changes: with equal widths any
    // positive length gives the same widths.
    double length = 1.0;
    if (w1 != w0) PolylineLengthEx(poly, length);
    // Two offset points per segment; the width grows linearly with the walked length.
    off.clear();
    off.reserve(2 * v.size());
    double walked = 0.0, width = w0;
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
        const CPoint& p = v[i];
        const CPoint& q = v[i + 1];
        const double dx = static_cast<double>(p.x) - q.x, dy = static_cast<double>(p.y) - q.y;
        const double segment = std::sqrt(dx * dx + dy * dy);  // ExactDistance(p, q)
        walked += segment;
        const double widthAtEnd = w0 + walked * (w1 - w0) / length;
        CPoint a, b;
        OffsetSegmentOfLength(p, q, segment, width, widthAtEnd, side, a, b);
        off.push_back(a);
        off.push_back(b);
        width = widthAtEnd;
    }
    const std::size_t segments = off.size() / 2;
    for (std::size_t k = 0; k + 1 < segments; ++k)
        JoinOffsetSegments(off[2 * k], off[2 * k + 1], off[2 * k + 2], off[2 * k + 3]);
    if (closed && segments >= 2)
        JoinClosingSegments(off[2 * segments - 2], off[2 * segments - 1], off[0], off[1]);
    RemoveLoopsSwept(off, closed ? 1 : 0);
    CPointList result = VectorToPointList(off);
    out.Swap(result);
    if (off.capacity() > 2 * kKeptScratchPoints) {
        std::vector<CPoint>().swap(v);
        std::vector<CPoint>().swap(off);
    }
}

// ---------------------------------------------------------------- loop removal

namespace {

// Whether the segments a0→a1 and b0→b1 cross on both; x gets the crossing. At
// the meeting point of a closed outline's two ends (ends set when the pair is
// the first and the last segment) the outline makes no loop.
bool SegmentsFormLoop(const CPoint& a0, const CPoint& a1, const CPoint& b0, const CPoint& b1, bool ends,
                      const CPoint& front, const CPoint& back, CPoint& x) {
    if (AreParallel(a0, a1, b0, b1)) return false;
    x = a0;
    IntersectLinesRef(a0, a1, b0, b1, x);
    if (ends && x == front && x == back) return false;
    return OnSegment(x, a0, a1) && OnSegment(x, b0, b1);
}

// The first pair of the plain search: segment i (v[i]→v[i+1]) from the start,
// segment j - 1 (v[j-1]→v[j]) from the end down.
bool FindLoopPlain(const std::vector<CPoint>& v, std::size_t& fi, std::size_t& fj, CPoint& fx) {
    const std::size_t n = v.size();
    for (std::size_t i = 0; i + 3 < n; ++i)
        for (std::size_t j = n - 1; j >= i + 3; --j)
            if (SegmentsFormLoop(v[i], v[i + 1], v[j - 1], v[j], i == 0 && j == n - 1, v.front(), v.back(), fx)) {
                fi = i;
                fj = j;
                return true;
            }
    return false;
}

// The plain search from the start after every cut, kept as the reference.
void RemoveLoopsPlain(CPointList& poly, int closed) {
    RemoveDuplicatePointsOpen(poly);
    std::vector<CPoint> v = PointListToVector(poly);
    // Each cut leaves fewer points or a different loop; the bound only stops a
    // search that would go round in circles on degenerate input.
    const std::size_t maxCuts = v.size();
    for (std::size_t cut = 0; cut < maxCuts && v.size() > 3; ++cut) {
        std::size_t i = 0, j = 0;
        CPoint x;
        if (!FindLoopPlain(v, i, j, x)) break;
        std::vector<CPoint> main(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        main.push_back(x);
        main.insert(main.end(), v.begin() + static_cast<std::ptrdiff_t>(j), v.end());
        if (closed) {
            std::vector<CPoint> loop{x};
            loop.insert(loop.end(), v.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                        v.begin() + static_cast<std::ptrdiff_t>(j));
            loop.push_back(x);
            if (AbsArea(TwiceSignedArea(loop)) > AbsArea(TwiceSignedArea(main))) main.swap(loop);
        }
        CPointList next = VectorToPointList(main);
        RemoveDuplicatePointsOpen(next);
        v = PointListToVector(next);
    }
    CPointList result = VectorToPointList(v);
    poly.Swap(result);
}

// One sweep of the same search over linked nodes. Every segment before the
// sweep's place crosses none after it, so after a cut only the (at most two)
// segments the cut made can cross an earlier one: those pairs are checked
// first, in the plain search's order, and the sweep goes on from the cut. The
// cuts, and so the result, are the plain search's. A kept loop replaces the
// outline: v then holds it and the function returns true to start over on it.
bool SweepLoops(std::vector<CPoint>& v, int closed, std::size_t& cutsLeft) {
    // The chain's arrays stay with the thread from one sweep to the next.
    thread_local CSegmentChain kept;
    CSegmentChain own;
    CSegmentChain& c = v.size() <= kKeptScratchPoints ? kept : own;
    c.Reset(v, false, 1);
    std::vector<int> hits, earlier, made;
    int resume = c.Head();
    auto formsLoop = [&](int i, int s, CPoint& x) {
        return SegmentsFormLoop(c.At(i), c.At(c.Next(i)), c.At(s), c.At(c.Next(s)),
                                i == c.Head() && c.Next(s) == c.Tail(), c.At(c.Head()), c.At(c.Tail()), x);
    };
    auto byKey = [&](int p, int q) { return c.Key(p) < c.Key(q); };
    while (c.Count() > 3 && cutsLeft > 0) {
        int fi = -1, fs = -1;
        CPoint x;
        if (!made.empty() && resume != c.Head()) {
            earlier.clear();
            for (int s : made) {
                c.Query(c.At(s), c.At(c.Next(s)), c.Key(c.Head()), c.Key(c.Prev(resume)), true, hits);
                earlier.insert(earlier.end(), hits.begin(), hits.end());
            }
            std::sort(earlier.begin(), earlier.end(), byKey);
            earlier.erase(std::unique(earlier.begin(), earlier.end()), earlier.end());
            // The later of the made segments first, as the plain search runs j down.
            std::sort(made.begin(), made.end(), [&](int p, int q) { return byKey(q, p); });
            for (int i : earlier) {
                const int afterNext = c.Next(c.Next(i));
                for (int s : made)
                    if (c.Key(s) >= c.Key(afterNext) && formsLoop(i, s, x)) {
                        fi = i;
                        fs = s;
                        break;
                    }
                if (fi >= 0) break;
            }
        }
        for (int i = fi >= 0 ? -1 : resume; i >= 0 && fi < 0; i = c.Next(i)) {
            const int n1 = c.Next(i), n2 = n1 >= 0 ? c.Next(n1) : -1;
            if (n2 < 0 || c.Next(n2) < 0) break;
            c.Query(c.At(i), c.At(n1), c.Key(n2), c.Key(c.Prev(c.Tail())), false, hits);
            for (int s : hits)
                if (formsLoop(i, s, x)) {
                    fi = i;
                    fs = s;
                    break;
                }
        }
        if (fi < 0) break;
        --cutsLeft;
        const int j = c.Next(fs);
        const CPoint a = c.At(fi), b = c.At(j);
        if (closed) {
            const int first = c.Next(fi);
            const __int128 removed = c.PathArea(fi, j);
            const __int128 loopArea = removed - EdgeCross(a, c.At(first)) - EdgeCross(c.At(fs), b) +
                                      EdgeCross(x, c.At(first)) + EdgeCross(c.At(fs), x);
            const __int128 mainArea = c.Area() - removed + EdgeCross(a, x) + EdgeCross(x, b);
            if (AbsArea(loopArea) > AbsArea(mainArea)) {
                std::vector<CPoint> loop{x};
                for (int n = first; n != j; n = c.Next(n)) loop.push_back(c.At(n));
                loop.push_back(x);
                CPointList kept = VectorToPointList(loop);
                RemoveDuplicatePointsOpen(kept);
                v = PointListToVector(kept);
                return true;
            }
            c.SetArea(mainArea);
        }
        const bool insert = !(x == a);
        c.ReplaceBetween(fi, j, x, insert);
        if (b == (insert ? x : a)) c.Remove(j);
        resume = c.CompactIfNeeded(fi);
        made.assign(1, resume);
        if (insert && c.Next(c.Next(resume)) >= 0) made.push_back(c.Next(resume));
        if (c.Next(resume) < 0) made.clear();
    }
    c.PointsInto(v);
    return false;
}

// The sweep over a polyline in a vector, its repeated points dropped first as
// RemoveDuplicatePointsOpen drops them.
void RemoveLoopsSwept(std::vector<CPoint>& v, int closed) {
    v.erase(std::unique(v.begin(), v.end()), v.end());
    if (v.size() == 2 && v.front() == v.back()) v.pop_back();
    std::size_t cutsLeft = v.size();
    while (v.size() > 3 && SweepLoops(v, closed, cutsLeft)) {
    }
}

}  // namespace

void RemoveSelfLoops(CPointList& poly, int closed) {
    std::vector<CPoint> v = PointListToVector(poly);
    RemoveLoopsSwept(v, closed);
    CPointList result = VectorToPointList(v);
    poly.Swap(result);
}

void RemoveSelfLoopsPlain(CPointList& poly, int closed) { RemoveLoopsPlain(poly, closed); }

// ---------------------------------------------------------------- clipping by an outline

void ClipPolylineByOutline(int scale, CPointList& poly, const CPointList& outline, CPointListArray& pieces) {
    pieces.RemoveAll();
    RemoveDuplicatePointsOpen(poly);
    CPointList ring(outline);
    if (!ring.IsEmpty() && !(ring.GetTail() == ring.GetHead())) ring.AddTail(ring.GetHead());
    RemoveDuplicatePointsOpen(ring);
    if (ring.GetCount() <= 3 || poly.IsEmpty()) return;
    const std::vector<CPoint> o = PointListToVector(ring);
    pieces.Add(poly);
    CPointList crossings;
    IntersectPolylines(poly, ring, crossings);
    for (const CPoint& x : crossings) {
        for (int k = 0; k < pieces.GetSize(); ++k) {
            CPointList start, end;
            PolylineStartToPoint(scale, pieces[k], x.x, x.y, start);
            PolylinePointToEnd(scale, pieces[k], x.x, x.y, end);
            if (start.GetCount() > 1 && end.GetCount() > 1) {
                pieces[k].Swap(start);
                pieces.Add(end);
                break;
            }
        }
    }
    // Drop the pieces whose middle is not strictly inside. Only a polyline of
    // one point gives a one-point piece (a split leaves two points or more on
    // each side); it has no middle to judge and is kept as it is.
    for (bool removed = true; removed;) {
        removed = false;
        for (int k = 0; k < pieces.GetSize(); ++k) {
            const CPointList& piece = pieces[k];
            if (piece.GetCount() < 2) continue;
            CPoint m;
            if (piece.GetCount() == 2) Midpoint(piece.GetHead().x, piece.GetHead().y, piece.GetTail().x,
                                                piece.GetTail().y, m);
            else m = HalfwayAlong(piece);
            if (PointInPolygonArray(m, o.data(), static_cast<int>(o.size())) != 1) {
                pieces.RemoveAt(k);
                removed = true;
                break;
            }
        }
    }
}
