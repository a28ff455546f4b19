// Cubic splines through points, their solvers, the parabola through three points
// and the key-point fitting of sampled outlines.
#include "geometry/Splines.h"

#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/RectMapping.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <list>
#include <set>
#include <vector>

namespace {

// The sampler never inserts closer than half a unit: finer tolerances sample as 0.5.
constexpr double kMinSplineTolerance = 0.5;
// Far beyond any drawn curve; only stops a sampler that numerical trouble keeps
// inserting, it never binds on a real curve.
constexpr std::size_t kMaxSamplesPerSegment = 1u << 20;




// The cubic of one spline segment in one coordinate: p(t) = p0 + m·t + c2·t² + c3·t³.
struct CCubic {
    double p0 = 0, m = 0, c2 = 0, c3 = 0;
    CCubic(double a, double b, double ma, double mb, double h) : p0(a), m(ma) {
        c2 = 3.0 * (b - a) / (h * h) - (2.0 * ma + mb) / h;
        c3 = (ma + mb) / (h * h) + 2.0 * (a - b) / (h * h * h);
    }
    double At(double t) const { return p0 + t * (m + t * (c2 + t * c3)); }
};

struct CSample {
    double x, y, t;
    bool knot = false;
};

// The step of the sampler on the chord a→b: the parameters where the curve's
// tangent runs parallel to the chord (the higher first), each inserted after a
// when it lies inside (a, b) and at least tol from the line through a and b.
// insert(p) puts p after a; the lower root is tried against the same chord and
// goes in after a too, so the records stay in parameter order. Whether any went in.
template <class Insert>
bool RefineChord(const CSample& a, const CSample& b, const CCubic& cx, const CCubic& cy, double tol,
                 const Insert& insert) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double chord = std::sqrt(dx * dx + dy * dy);
    auto tryInsert = [&](double t, double lo, double hi) -> bool {
        if (!(lo < t && t < hi)) return false;
        const CSample p{cx.At(t), cy.At(t), t};
        const double dist = IsNegligible(chord) ? 0.0 : std::fabs(dy * (p.x - a.x) - dx * (p.y - a.y)) / chord;
        if (dist < tol || (p.x == a.x && p.y == a.y) || (p.x == b.x && p.y == b.y)) return false;
        return insert(p);
    };
    // The tangent runs parallel to the chord where A·t² + B·t + C = 0.
    const double qa = 3.0 * (cx.c3 * dy - cy.c3 * dx);
    const double qb = 2.0 * (cx.c2 * dy - cy.c2 * dx);
    const double qc = cx.m * dy - cy.m * dx;
    bool any = false;
    if (IsNegligible(qa) && IsNegligible(qb) && IsNegligible(qc)) {
        any = false;
    } else if (IsNegligible(qa)) {
        if (!IsNegligible(qb)) any = tryInsert(-qc / qb, a.t, b.t);
    } else {
        const double disc = qb * qb - 4.0 * qa * qc;
        if (!(disc + 1.0 < 1.0)) {
            const double s = std::sqrt(disc < 0.0 ? 0.0 : disc);
            double tHi = (-qb + s) / (2.0 * qa), tLo = (-qb - s) / (2.0 * qa);
            if (tHi < tLo) std::swap(tHi, tLo);
            const double lo = a.t, hi = b.t;
            any = tryInsert(tHi, lo, hi);
            if (tLo != tHi && tryInsert(tLo, lo, hi)) any = true;
        }
    }
    return any;
}

// Samples one segment from samples.back() to end, inserting where the curve
// leaves the chord by at least tol; end goes on the samples last. The records
// still ahead of the current one wait on a stack, the next one on top: an
// insertion after the current record is a push, a step on a pop, so the
// samples come out in the order a linked list refined in place holds them,
// without a node a sample.
void SampleSegment(std::vector<CSample>& samples, std::vector<CSample>& ahead, const CSample& end,
                   const CCubic& cx, const CCubic& cy, double tol, std::size_t maxInserts) {
    ahead.clear();
    ahead.push_back(end);
    std::size_t inserted = 0;
    auto insert = [&](const CSample& p) {
        ahead.push_back(p);
        ++inserted;
        return true;
    };
    while (!ahead.empty() && inserted < maxInserts) {
        // Copies: the stack may move while the chord is refined.
        const CSample a = samples.back(), b = ahead.back();
        if (!RefineChord(a, b, cx, cy, tol, insert)) {
            samples.push_back(b);
            ahead.pop_back();
        }
    }
    samples.insert(samples.end(), ahead.rbegin(), ahead.rend());
}

// The sampler as first built, refining a linked list in place: the reference
// the stack above is held to (SplineSamplesThroughPlain).
void SampleSegmentPlain(std::list<CSample>& samples, std::list<CSample>::iterator a, const CCubic& cx,
                        const CCubic& cy, double tol, std::size_t maxInserts) {
    const auto last = std::prev(samples.end());
    std::size_t inserted = 0;
    while (a != last && inserted < maxInserts) {
        const auto b = std::next(a);
        auto insert = [&](const CSample& p) {
            samples.insert(std::next(a), p);
            ++inserted;
            return true;
        };
        if (!RefineChord(*a, *b, cx, cy, tol, insert)) a = std::next(a);
    }
}

}  // namespace

// ---------------------------------------------------------------- solvers

int SolveTridiagonal(CTriRow* rows, int n, double* r) {
    if (rows == nullptr || r == nullptr || n < 1) return 0;
    for (int i = 0; i + 1 < n; ++i) {
        if (IsNegligible(rows[i].d)) return 0;
        rows[i].u /= rows[i].d;
        r[i] /= rows[i].d;
        rows[i + 1].d -= rows[i].l * rows[i].u;
        r[i + 1] -= rows[i].l * r[i];
    }
    if (IsNegligible(rows[n - 1].d)) return 0;
    r[n - 1] /= rows[n - 1].d;
    for (int i = n - 2; i >= 0; --i) r[i] -= rows[i].u * r[i + 1];
    return 1;
}

int SolveCyclicTridiagonal(CCyclicRow* rows, int n, double* r) {
    if (rows == nullptr || r == nullptr || n < 3) return 0;
    CCyclicRow* w = rows;
    for (int i = 0; i <= n - 4; ++i) {
        if (IsNegligible(w[i].d)) return 0;
        w[i].u /= w[i].d;
        w[i].e /= w[i].d;
        r[i] /= w[i].d;
        w[i + 1].d -= w[i].l * w[i].u;
        w[i + 1].e -= w[i].l * w[i].e;
        r[i + 1] -= w[i].l * r[i];
    }
    const int a = n - 3, b = n - 2, c = n - 1;
    if (IsNegligible(w[a].d)) return 0;
    w[a].u /= w[a].d;
    w[a].e /= w[a].d;
    r[a] /= w[a].d;
    w[b].d -= w[a].l * w[a].u;
    w[b].u -= w[a].l * w[a].e;  // for row n-2 the last column is its upper neighbour
    r[b] -= w[a].l * r[a];
    if (IsNegligible(w[b].d)) return 0;
    w[b].u /= w[b].d;
    r[b] /= w[b].d;
    w[c].d -= w[b].l * w[b].u;
    r[c] -= w[b].l * r[b];
    // Back: x(i) = r(i) - e(i)·x(n-1).
    w[a].e -= w[a].u * w[b].u;
    r[a] -= w[a].u * r[b];
    for (int i = n - 4; i >= 0; --i) {
        w[i].e -= w[i].u * w[i + 1].e;
        r[i] -= w[i].u * r[i + 1];
    }
    // The corner term through x(0).
    w[c].d -= w[b].e * w[0].e;
    if (IsNegligible(w[c].d)) return 0;
    const double xLast = (r[c] - w[b].e * r[0]) / w[c].d;
    r[c] = xLast;
    r[b] -= w[b].u * xLast;
    for (int i = n - 3; i >= 0; --i) r[i] -= w[i].e * xLast;
    return 1;
}

// ---------------------------------------------------------------- splines

namespace {

// End derivatives per coordinate for an open spline; false when the solver fails.
bool OpenDerivatives(const std::vector<CPoint>& p, const std::vector<double>& h, bool useStart, CPoint t0,
                     bool useEnd, CPoint t1, bool natural, std::vector<double>& mx, std::vector<double>& my) {
    const int n = static_cast<int>(p.size());
    auto coord = [&](const CPoint& q, bool x) { return x ? static_cast<double>(q.x) : static_cast<double>(q.y); };
    for (int pass = 0; pass < 2; ++pass) {
        const bool x = pass == 1;  // y first, then x
        std::vector<CTriRow> rows(static_cast<std::size_t>(n));
        std::vector<double> r(static_cast<std::size_t>(n));
        for (int i = 1; i + 1 < n; ++i) {
            const double lambda = h[i] / (h[i - 1] + h[i]), mu = 1.0 - lambda;
            rows[i].d = 2.0;
            rows[i].u = mu;
            rows[i - 1].l = lambda;
            r[i] = 3.0 * (lambda * (coord(p[i], x) - coord(p[i - 1], x)) / h[i - 1] +
                          mu * (coord(p[i + 1], x) - coord(p[i], x)) / h[i]);
        }
        rows[0].d = 2.0;
        rows[n - 1].d = 2.0;
        const double first = (coord(p[1], x) - coord(p[0], x)) / h[0];
        const double last = (coord(p[n - 1], x) - coord(p[n - 2], x)) / h[n - 2];
        if (useStart) {
            const double len = ExactDistance(t0, p[0]);
            rows[0].u = 0.0;
            r[0] = 2.0 * (coord(p[0], x) - coord(t0, x)) / len;
        } else if (natural) {
            rows[0].u = 1.0;
            r[0] = 3.0 * first;
        } else {
            rows[0].u = 2.0;
            r[0] = 4.0 * first;
        }
        if (useEnd) {
            const double len = ExactDistance(p[n - 1], t1);
            rows[n - 2].l = 0.0;
            r[n - 1] = 2.0 * (coord(t1, x) - coord(p[n - 1], x)) / len;
        } else if (natural) {
            rows[n - 2].l = 1.0;
            r[n - 1] = 3.0 * last;
        } else {
            rows[n - 2].l = 2.0;
            r[n - 1] = 4.0 * last;
        }
        if (!SolveTridiagonal(rows.data(), n, r.data())) return false;
        (x ? mx : my) = r;
    }
    return true;
}

// Derivatives of a closed spline: n - 1 unknowns, the last knot repeats the first.
bool ClosedDerivatives(const std::vector<CPoint>& p, const std::vector<double>& h, std::vector<double>& mx,
                       std::vector<double>& my) {
    const int n = static_cast<int>(p.size()), m = n - 1;
    auto coord = [&](const CPoint& q, bool x) { return x ? static_cast<double>(q.x) : static_cast<double>(q.y); };
    for (int pass = 0; pass < 2; ++pass) {
        const bool x = pass == 1;
        std::vector<CCyclicRow> rows(static_cast<std::size_t>(m));
        std::vector<double> r(static_cast<std::size_t>(m));
        for (int i = 0; i < m; ++i) {
            const double hPrev = i == 0 ? h[n - 2] : h[i - 1];
            const CPoint& prev = i == 0 ? p[n - 2] : p[i - 1];
            const double lambda = h[i] / (hPrev + h[i]), mu = 1.0 - lambda;
            r[i] = 3.0 * (lambda * (coord(p[i], x) - coord(prev, x)) / hPrev +
                          mu * (coord(p[i + 1], x) - coord(p[i], x)) / h[i]);
            rows[i].d = 2.0;
            if (i == 0) {
                rows[0].u = mu;
                rows[0].e = lambda;  // m(-1) is the last unknown
            } else if (i < m - 1) {
                rows[i - 1].l = lambda;
                rows[i].u = mu;
            } else {
                rows[i - 1].l = lambda;
                rows[m - 2].e = mu;  // the last equation's coefficient of m(0)
            }
        }
        if (!SolveCyclicTridiagonal(rows.data(), m, r.data())) return false;
        r.push_back(r[0]);
        (x ? mx : my) = r;
    }
    return true;
}


// The samples of every span through the knots p with derivatives mx, my, each
// span refined within tol (raised to half a unit); the knots are marked.
void SampleSpans(const std::vector<CPoint>& p, const std::vector<double>& h, const std::vector<double>& mx,
                 const std::vector<double>& my, double tol, std::vector<CSample>& samples,
                 std::size_t maxPerSpan = kMaxSamplesPerSegment) {
    const int n = static_cast<int>(p.size());
    const double sampleTol = tol < kMinSplineTolerance ? kMinSplineTolerance : tol;
    // The stack stays with the thread: a sampled curve makes no allocation
    // for it once the first curves have grown it.
    thread_local std::vector<CSample> ahead;
    samples.clear();
    samples.reserve(static_cast<std::size_t>(4 * n));
    samples.push_back({static_cast<double>(p[0].x), static_cast<double>(p[0].y), 0.0, true});
    for (int i = 0; i + 1 < n; ++i) {
        samples.back().t = 0.0;
        const CSample end{static_cast<double>(p[i + 1].x), static_cast<double>(p[i + 1].y), h[i], true};
        const CCubic cx(p[i].x, p[i + 1].x, mx[i], mx[i + 1], h[i]);
        const CCubic cy(p[i].y, p[i + 1].y, my[i], my[i + 1], h[i]);
        SampleSegment(samples, ahead, end, cx, cy, sampleTol, maxPerSpan);
    }
}

// SampleSpans refining a linked list, as first built.
std::list<CSample> SampleSpansPlain(const std::vector<CPoint>& p, const std::vector<double>& h,
                                    const std::vector<double>& mx, const std::vector<double>& my, double tol,
                                    std::size_t maxPerSpan) {
    const int n = static_cast<int>(p.size());
    const double sampleTol = tol < kMinSplineTolerance ? kMinSplineTolerance : tol;
    std::list<CSample> samples;
    samples.push_back({static_cast<double>(p[0].x), static_cast<double>(p[0].y), 0.0, true});
    for (int i = 0; i + 1 < n; ++i) {
        auto start = std::prev(samples.end());
        start->t = 0.0;
        samples.push_back({static_cast<double>(p[i + 1].x), static_cast<double>(p[i + 1].y), h[i], true});
        const CCubic cx(p[i].x, p[i + 1].x, mx[i], mx[i + 1], h[i]);
        const CCubic cy(p[i].y, p[i + 1].y, my[i], my[i + 1], h[i]);
        SampleSegmentPlain(samples, start, cx, cy, sampleTol, maxPerSpan);
    }
    return samples;
}

// The chords and the derivatives of the spline through p; false when there
// are too few points, a chord without length or no solution.
bool Derivatives(const std::vector<CPoint>& p, int closed, bool useStart, CPoint t0, bool useEnd, CPoint t1,
                 bool natural, std::vector<double>& h, std::vector<double>& mx, std::vector<double>& my) {
    const int n = static_cast<int>(p.size());
    if (closed ? n < 4 : n < 3) return false;
    for (int i = 0; i + 1 < n; ++i) {
        h.push_back(ExactDistance(p[i], p[i + 1]));
        if (IsNegligible(h.back())) return false;
    }
    return closed ? ClosedDerivatives(p, h, mx, my) : OpenDerivatives(p, h, useStart, t0, useEnd, t1, natural, mx, my);
}

}  // namespace

int SplineThroughPointsEx(const CPointList& in, int closed, double tol, CPointList& out, int startTangent,
                          CPoint startPoint, int endTangent, CPoint endPoint, int natural) {
    std::vector<CPoint> p;
    for (const CPoint& q : in)
        if (p.empty() || !(p.back() == q)) p.push_back(q);
    const bool useStart = startTangent && !p.empty() && !(startPoint == p.front());
    const bool useEnd = endTangent && !p.empty() && !(endPoint == p.back());
    std::vector<double> h, mx, my;
    if (!Derivatives(p, closed, useStart, startPoint, useEnd, endPoint, natural != 0, h, mx, my)) {
        CPointList copy(in);
        out.Swap(copy);
        return 0;
    }
    thread_local std::vector<CSample> samples;
    SampleSpans(p, h, mx, my, tol, samples);
    CPointList result;
    for (const CSample& s : samples) result.AddTail(CPoint(RoundClamp(s.x), RoundClamp(s.y)));
    RemoveDuplicatePointsOpen(result);
    if (closed && !result.IsEmpty()) result.RemoveTail();
    out.Swap(result);
    return 1;
}

int SplineThroughPoints(const CPointList& in, int closed, double tol, CPointList& out, int natural) {
    return SplineThroughPointsEx(in, closed, tol, out, 0, CPoint(0, 0), 0, CPoint(0, 0), natural);
}

int MakeSplineThroughPoints(const CPointList& in, int closed, double tol, CPointList& out, int natural) {
    return SplineThroughPoints(in, closed, tol, out, natural);
}

int MakeSplineThroughPointsEx(const CPointList& in, int closed, double tol, CPointList& out, int startTangent,
                              CPoint startPoint, int endTangent, CPoint endPoint, int natural) {
    return SplineThroughPointsEx(in, closed, tol, out, startTangent, startPoint, endTangent, endPoint, natural);
}

// ---------------------------------------------------------------- parabola

CPoint QuadBezierPoint(CDPoint p0, CDPoint q, CDPoint p2, double t) {
    const double a = (1 - t) * (1 - t), b = 2 * t * (1 - t), c = t * t;
    return CPoint(RoundClamp(a * p0.x + b * q.x + c * p2.x), RoundClamp(a * p0.y + b * q.y + c * p2.y));
}

double QuadBezierParallelParam(CDPoint p0, CDPoint q, CDPoint p2, CPoint s, CPoint e) {
    const double dx = static_cast<double>(e.x) - s.x, dy = static_cast<double>(e.y) - s.y;
    const double k = (p0.y - 2 * q.y + p2.y) * dx - (p0.x - 2 * q.x + p2.x) * dy;
    if (std::fabs(k) <= kSmallestNormal) return -1.0;
    return ((q.x - p0.x) * dy - (q.y - p0.y) * dx) / k;
}

int SampleParabolaThrough3Points(const CPointList& in, double tol, CPointList& out) {
    CPointList result(in);
    if (in.GetCount() >= 3) {
        POSITION pos = in.GetHeadPosition();
        const CPoint a = in.GetNext(pos), b = in.GetNext(pos), c = in.GetNext(pos);
        const CDPoint p0(a.x, a.y), p2(c.x, c.y);
        const CDPoint m((p0.x + p2.x) / 2, (p0.y + p2.y) / 2);
        const CDPoint q(2.0 * b.x - m.x, 2.0 * b.y - m.y);
        if (std::hypot(m.x - q.x, m.y - q.y) > tol) {
            // Rounded samples can make a segment's parallel point fall outside it, and
            // a tolerance of 0 never settles: the insertions are bounded by the length
            // of the control polygon in units, more than any sampling needs.
            const double bound = std::hypot(q.x - p0.x, q.y - p0.y) + std::hypot(p2.x - q.x, p2.y - q.y) + 16.0;
            const std::size_t maxInserts = bound < 1e7 ? static_cast<std::size_t>(bound) : 10000000u;
            std::size_t inserts = 0;
            POSITION sPos = result.GetHeadPosition();
            while (sPos && CPointList::NextPosition(sPos) && inserts < maxInserts) {
                const CPoint s = result.GetAt(sPos), e = result.GetAt(CPointList::NextPosition(sPos));
                bool inserted = false;
                if (!(s == e)) {
                    const double t = QuadBezierParallelParam(p0, q, p2, s, e);
                    if (t >= 0.0 && t <= 1.0) {
                        const CPoint bp = QuadBezierPoint(p0, q, p2, t);
                        CPoint foot;
                        FootOnLine2P(bp, s, e, foot);
                        // A parallel point whose foot falls outside the segment comes from
                        // rounding (on the parabola it lies between the segment's ends);
                        // inserting it would zigzag, so it ends the refinement there.
                        if (ExactDistance(bp, foot) >= tol && !(bp == s) && !(bp == e) &&
                            IsPointInBox(foot.x, foot.y, s.x, s.y, e.x, e.y)) {
                            result.InsertAfter(sPos, bp);
                            inserted = true;
                            ++inserts;
                        }
                    }
                }
                if (!inserted) sPos = CPointList::NextPosition(sPos);
            }
        }
    }
    out.Swap(result);
    return 1;
}

// ---------------------------------------------------------------- deviation

namespace {

// The normal line of A at index k, built from the points about 1 mm (s) away on
// either side.
void NormalAt(int s, const std::vector<CPoint>& a, std::size_t k, double& la, double& lb, double& lc) {
    const CPoint p = a[k];
    std::size_t ip = k, in = k;
    while (ip > 0) {
        --ip;
        if (SquaredDistance(a[ip], p) >= s) break;
    }
    while (in + 1 < a.size()) {
        ++in;
        if (SquaredDistance(a[in], p) >= s) break;
    }
    const CPoint qp = a[ip], qn = a[in];
    const double vbx = static_cast<double>(qp.x) - p.x, vby = static_cast<double>(qp.y) - p.y;
    const double vfx = static_cast<double>(qn.x) - p.x, vfy = static_cast<double>(qn.y) - p.y;
    if (qp == p) {
        GetLineCoefficients(p, CPoint(RoundClamp(p.x - vfy), RoundClamp(p.y + vfx)), la, lb, lc);
        return;
    }
    if (qn == p) {
        GetLineCoefficients(p, CPoint(RoundClamp(p.x - vby), RoundClamp(p.y + vbx)), la, lb, lc);
        return;
    }
    const double lenB = std::sqrt(vbx * vbx + vby * vby), lenF = std::sqrt(vfx * vfx + vfy * vfy);
    CPoint back = qp, fore = qn;
    double length = lenF;
    if (lenB < lenF) {
        back = CPoint(RoundClamp(p.x + vbx * lenF / lenB), RoundClamp(p.y + vby * lenF / lenB));
    } else {
        fore = CPoint(RoundClamp(p.x + vfx * lenB / lenF), RoundClamp(p.y + vfy * lenB / lenF));
        length = lenB;
    }
    CPointList three;
    three.AddTail(back);
    three.AddTail(p);
    three.AddTail(fore);
    if (!NormalLineOnPolyline(s, three, p.x, p.y, length, la, lb, lc)) GetLineCoefficients(p, p, la, lb, lc);
}

// Squared deviation of p from B along the normal line (la, lb, lc).
double DeviationAlongNormal(const CPoint& p, const std::vector<CPoint>& b, double la, double lb, double lc) {
    double best = SquaredDistance(b[0], p);
    if (b[0] == p) return 0.0;
    for (std::size_t k = 0; k + 1 < b.size(); ++k) {
        best = std::min(best, SquaredDistance(b[k + 1], p));
        CPoint x;
        const int code = IntersectLineSegmentPt(la, lb, lc, b[k], b[k + 1], x);
        if (code == 1) {
            best = std::min(best, SquaredDistance(x, p));
        } else if (code == 3) {
            if (b[k] == p || b[k + 1] == p) best = 0.0;
            break;
        }
    }
    return best;
}

}  // namespace

CPoint MaxNormalDeviation(int s, const CPointList& a, const CPointList& b, double& dev) {
    dev = 0.0;
    if (a.IsEmpty()) return CPoint();
    const std::vector<CPoint> va = PointListToVector(a), vb = PointListToVector(b);
    CPoint bestPoint = va[0];
    if (vb.empty()) return bestPoint;
    double best = 0.0;
    for (std::size_t k = 0; k < va.size(); ++k) {
        double la, lb, lc;
        NormalAt(s, va, k, la, lb, lc);
        const double d = DeviationAlongNormal(va[k], vb, la, lb, lc);
        if (d > best) {
            best = d;
            bestPoint = va[k];
        }
    }
    dev = std::sqrt(best);
    return bestPoint;
}

// ---------------------------------------------------------------- key points to samples

namespace {

// Consecutive runs of a polyline between consecutive keys, found by point
// equality, each search going on from where the previous run ended. start[i] is
// the index in the polyline of run i's first point.
struct CRuns {
    std::vector<CPointList> runs;
    std::vector<std::size_t> start;
};

CRuns SplitAtKeys(const std::vector<CPoint>& line, const std::vector<CPoint>& keys) {
    CRuns r;
    std::size_t pos = 0;
    for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
        CPointList run;
        std::size_t i = pos;
        while (i < line.size() && !(line[i] == keys[k])) ++i;
        r.start.push_back(i);
        std::size_t j = i;
        for (; j < line.size(); ++j) {
            run.AddTail(line[j]);
            if (j > i && line[j] == keys[k + 1]) break;
        }
        pos = j < line.size() ? j : line.size();
        r.runs.push_back(std::move(run));
    }
    return r;
}

// The most keys one fit adds: an outline that needs more is noise (a damaged
// curve), and each key costs a pass over all samples.
constexpr int kMaxFitPasses = 250;

CPointList OpenSpline(const CPointList& keys) {
    CPointList spl;
    SplineThroughPoints(keys, 0, kMinSplineTolerance, spl, 1);
    return spl;
}

// One pass over the runs of the samples against the runs of the spline; inserts
// the worst point before its following key. Returns the worst deviation found.
double InsertWorstSample(int s, const CPointList& samples, const CPointList& spl, double tol, CPointList& keys) {
    const std::vector<CPoint> vk = PointListToVector(keys);
    const CRuns rs = SplitAtKeys(PointListToVector(samples), vk), rp = SplitAtKeys(PointListToVector(spl), vk);
    double worst = 0.0;
    CPoint worstPoint;
    std::size_t before = 0;
    for (std::size_t k = 0; k + 1 < vk.size(); ++k) {
        double d;
        const CPoint p = MaxNormalDeviation(s, rs.runs[k], rp.runs[k], d);
        if (d > worst && PointDistance(p, vk[k]) > tol && PointDistance(p, vk[k + 1]) > tol) {
            worst = d;
            worstPoint = p;
            before = k + 1;
        }
    }
    if (worst > tol) keys.InsertBefore(keys.FindIndex(static_cast<int>(before)), worstPoint);
    return worst;
}

// Puts the first sample in front of the keys and the last at their end unless
// they are there already; empty keys become the two ends.
void BracketKeys(const CPoint& first, const CPoint& last, CPointList& keys) {
    if (keys.IsEmpty()) {
        keys.AddTail(first);
        keys.AddTail(last);
        return;
    }
    if (!(keys.GetHead() == first)) keys.AddHead(first);
    if (!(keys.GetTail() == last)) keys.AddTail(last);
}

}  // namespace

int FitKeyPointsToSamples(int s, const CPointList& samples, double tol, CPointList& keys) {
    CPointList work(samples);
    if (work.GetCount() < 3) return 0;
    BracketKeys(work.GetHead(), work.GetTail(), keys);
    double deviation = tol + 1.0;
    if (keys.GetCount() >= 3) MaxNormalDeviation(s, work, OpenSpline(keys), deviation);
    // Phase 1: the worst sample of the worst run becomes a key. Every pass adds a
    // key, so the samples' count bounds the passes, and so does kMaxFitPasses.
    for (int pass = 0; deviation > tol && pass <= work.GetCount() && pass < kMaxFitPasses; ++pass)
        deviation = InsertWorstSample(s, work, OpenSpline(keys), tol, keys);
    // Phase 2: the spline's points against the samples; the middle of the worst
    // run (by length) becomes a key, and a sample when it is none yet.
    const int passes = keys.GetCount() < 4 ? 7 - keys.GetCount() : 3;
    CPointList spl = OpenSpline(keys);
    MaxNormalDeviation(s, spl, work, deviation);
    for (int pass = 0; deviation > tol && pass < passes; ++pass) {
        const std::vector<CPoint> vk = PointListToVector(keys), vs = PointListToVector(work);
        const CRuns rp = SplitAtKeys(PointListToVector(spl), vk), rs = SplitAtKeys(vs, vk);
        deviation = 0.0;
        CPoint candidate;
        std::size_t before = 0;
        bool intoSamples = false;
        std::size_t sampleAfter = 0;
        for (std::size_t k = 0; k + 1 < vk.size(); ++k) {
            double d;
            MaxNormalDeviation(s, rp.runs[k], rs.runs[k], d);
            if (d <= deviation) continue;
            const CPointList& run = rs.runs[k];
            double length;
            PolylineLengthEx(run, length);
            CPoint mid = run.IsEmpty() ? vk[k] : run.GetHead();
            POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
            const int found = PointAtDistanceFromEnds(run, length / 2.0, mid, segStart, vertex, segEnd);
            candidate = mid;
            before = k + 1;
            intoSamples = found && vertex == nullptr && segStart != nullptr;
            if (intoSamples) sampleAfter = rs.start[k] + static_cast<std::size_t>(run.IndexOf(segStart));
            deviation = d;
        }
        if (deviation > tol) {
            keys.InsertBefore(keys.FindIndex(static_cast<int>(before)), candidate);
            if (intoSamples) work.InsertAfter(work.FindIndex(static_cast<int>(sampleAfter)), candidate);
        }
        spl = OpenSpline(keys);
        MaxNormalDeviation(s, spl, work, deviation);
    }
    return 1;
}

int FitClosedKeyPointsToSamples(int s, const CPointList& samples, double tol, CPointList& keys) {
    if (samples.GetCount() < 3) return 0;
    CPointList work(samples);
    if (keys.GetCount() < 3) {
        CPointList ends;
        ends.AddTail(work.GetHead());
        ends.AddTail(work.GetTail());
        double d;
        const CPoint p = MaxNormalDeviation(s, work, ends, d);
        if (keys.IsEmpty()) keys.AddTail(p);
        else keys.InsertAfter(keys.GetHeadPosition(), p);
    }
    work.AddTail(work.GetHead());
    BracketKeys(work.GetHead(), work.GetTail(), keys);
    double deviation = tol + 1.0;
    for (int pass = 0; deviation > tol && pass <= work.GetCount() && pass < kMaxFitPasses; ++pass) {
        CPointList spl;
        SplineThroughPoints(keys, 1, kMinSplineTolerance, spl, 1);
        if (!spl.IsEmpty()) spl.AddTail(spl.GetHead());
        deviation = InsertWorstSample(s, work, spl, tol, keys);
    }
    if (keys.GetCount() >= 2) keys.RemoveTail();
    return 1;
}

// ---------------------------------------------------------------- key points of vertex lists

namespace {

bool IsKeyTag(int tag) { return tag == 1 || tag == 3; }

// Inserts every key point that is not the current vertex as a new tag-1 vertex in
// front of it; keys left over go at the end.
void MergeKeys(const CPointList& keys, CVertexList& out) {
    POSITION v = out.GetHeadPosition();
    for (const CPoint& k : keys) {
        if (v && out.GetAt(v).Point() == k) {
            v = CVertexList::NextPosition(v);
            continue;
        }
        const COutlineVertex added(k.x, k.y, 1);
        if (v) out.InsertBefore(v, added);
        else out.AddTail(added);
    }
}

// Drops every vertex whose point equals its predecessor's.
void DropRepeatedVertices(CVertexList& list) {
    POSITION pos = list.GetHeadPosition();
    if (!pos) return;
    CPoint prev = list.GetNext(pos).Point();
    while (pos) {
        POSITION cur = pos;
        const CPoint p = list.GetNext(pos).Point();
        if (p == prev) list.RemoveAt(cur);
        else prev = p;
    }
}

// A list of fewer than 3 vertices is its own key list, with its ends tagged 0.
void CopyWithPlainEnds(const CVertexList& in, CVertexList& out) {
    CVertexList result(in);
    if (!result.IsEmpty()) {
        result.GetHead().tag = 0;
        result.GetTail().tag = 0;
    }
    out.Swap(result);
}

CPointList VertexPoints(const CVertexList& list) {
    CPointList pts;
    for (const COutlineVertex& v : list) pts.AddTail(v.Point());
    return pts;
}

// The kept vertices' points are the starting keys and all input vertices the
// samples; the keys found are merged into the kept vertices.
// The fit compares every sample with the spline, once per key it adds: its
// work grows with the square of the samples. An outline of more samples than
// this (a damaged curve of outside data runs to tens of thousands) is fitted
// to every n-th of them; the kept points and both ends always stay samples,
// and one kept at more points than this gets none added.
constexpr int kMaxFitSamples = 1000;
constexpr int kMaxFitExtentMM = 100000;

CPointList ThinnedSamples(const CPointList& samples, const CPointList& keys) {
    const int count = samples.GetCount();
    if (count <= kMaxFitSamples) return samples;
    const std::set<std::pair<int, int>> kept = [&] {
        std::set<std::pair<int, int>> set;
        for (const CPoint& k : keys) set.emplace(k.x, k.y);
        return set;
    }();
    const int step = (count + kMaxFitSamples - 1) / kMaxFitSamples;
    CPointList thinned;
    int i = 0;
    for (const CPoint& p : samples) {
        if (i % step == 0 || i == count - 1 || kept.count({p.x, p.y})) thinned.AddTail(p);
        ++i;
    }
    return thinned;
}

void FitAndMerge(int s, const CVertexList& in, double tol, CVertexList& kept,
                 int (*fit)(int, const CPointList&, double, CPointList&)) {
    DropRepeatedVertices(kept);
    CPointList keys = VertexPoints(kept), samples = VertexPoints(in);
    RemoveDuplicatePointsOpen(samples);
    // A curve kept at more points than that needs no more of them; one beyond
    // a hundred metres is damaged, and the spline through it would run to
    // millions of points.
    if (keys.GetCount() > kMaxFitSamples) return;
    const double far = double(std::max(s, 1)) * kMaxFitExtentMM;
    for (const CPoint& p : samples) {
        if (std::fabs(double(p.x)) <= far && std::fabs(double(p.y)) <= far) continue;
        // A closed outline still gets the three points a closed spline needs.
        if (fit == FitClosedKeyPointsToSamples && kept.GetCount() < 3 && in.GetCount() >= 3) {
            const int n = in.GetCount();
            CVertexList three;
            int i = 0;
            for (const COutlineVertex& v : in) {
                if (IsKeyTag(v.tag)) three.AddTail(v);
                else if (i == 0 || i == n / 3 || i == 2 * n / 3) three.AddTail(COutlineVertex(v.x, v.y, 1));
                ++i;
            }
            kept.Swap(three);
        }
        return;
    }
    fit(s, ThinnedSamples(samples, keys), tol, keys);
    MergeKeys(keys, kept);
}

}  // namespace

int FitCurveKeyPoints(int s, const CVertexList& in, double tol, CVertexList& out) {
    if (in.GetCount() < 3) {
        CopyWithPlainEnds(in, out);
        return 1;
    }
    CVertexList result;
    for (POSITION p = in.GetHeadPosition(); p != in.GetTailPosition(); p = CVertexList::NextPosition(p))
        if (IsKeyTag(in.GetAt(p).tag)) result.AddTail(in.GetAt(p));
    COutlineVertex first = in.GetHead(), last = in.GetTail();
    first.tag = 0;
    last.tag = 0;
    result.AddHead(first);
    result.AddTail(last);
    FitAndMerge(s, in, tol, result, FitKeyPointsToSamples);
    out.Swap(result);
    return 1;
}

int FitClosedCurveKeyPoints(int s, const CVertexList& in, double tol, CVertexList& out) {
    if (in.GetCount() < 3) {
        CopyWithPlainEnds(in, out);
        return 1;
    }
    CVertexList result;
    for (const COutlineVertex& v : in)
        if (IsKeyTag(v.tag)) result.AddTail(v);
    FitAndMerge(s, in, tol, result, FitClosedKeyPointsToSamples);
    out.Swap(result);
    return 1;
}

namespace {
// The natural spline's samples through p by one of the two samplers (a
// function of h, mx, my giving the samples in order) into out and knot.
template <class Sampler>
int SamplesThroughBy(const std::vector<CPoint>& p, int closed, std::vector<CDPoint>& out, std::vector<char>& knot,
                     const Sampler& sample) {
    out.clear();
    knot.clear();
    std::vector<double> h, mx, my;
    if (!Derivatives(p, closed, false, CPoint(0, 0), false, CPoint(0, 0), true, h, mx, my)) return 0;
    for (const CSample& s : sample(h, mx, my)) {
        out.push_back(CDPoint(s.x, s.y));
        knot.push_back(s.knot ? 1 : 0);
    }
    return 1;
}
}  // namespace

int SplineSamplesThrough(const std::vector<CPoint>& p, int closed, double tol, std::vector<CDPoint>& out,
                         std::vector<char>& knot, std::size_t maxPerSpan) {
    return SamplesThroughBy(p, closed, out, knot, [&](const auto& h, const auto& mx, const auto& my) {
        std::vector<CSample> samples;
        SampleSpans(p, h, mx, my, tol, samples, maxPerSpan);
        return samples;
    });
}

int SplineSamplesThroughPlain(const std::vector<CPoint>& p, int closed, double tol, std::vector<CDPoint>& out,
                              std::vector<char>& knot, std::size_t maxPerSpan) {
    return SamplesThroughBy(p, closed, out, knot, [&](const auto& h, const auto& mx, const auto& my) {
        return SampleSpansPlain(p, h, mx, my, tol, maxPerSpan);
    });
}
