// The placement of a notch in a size: the corner notch at its point, or the
// walk along the curve's key points to the group's start and from there to
// each notch of the group; then each notch's tip and its copy on the cut line.
// Every walk is bounded: distances beyond a lap take the remainder of whole
// laps, and an outline without length places nothing.
#include "model/kinds/GNotchBase.h"

#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PointListOps.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/SeamCorners.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// The outlines of a size as rings: the curve's outline L (its cached list too,
// for the corner walk) and its cut line S closed by its first point. On a
// symmetric piece L and S are unfolded; a notch not found there is looked for
// on the plain outlines.
struct CNotchOutlines {
    const CPointList* list = nullptr;
    std::vector<CPoint> L, S;
    bool symmetric = false;
    std::vector<CPoint> plainL, plainS;
};

namespace {
// Corner notches get a cut-line copy only at corners sharper than this
// (the angle inside the piece from the leaving to the arriving edge).
constexpr double kCornerCopyLimit = 2.3561944901925003;  // 3/4 pi
// Cut-line copies turn away from the default direction beyond this angle
// (degrees), so that a notch standing square to the line keeps its side.
constexpr double kFlipAngle = 90.1;

// Tolerances in millimetres: notch points on the outline, the tip's search
// for its point, the bisector's reach either side, the corner snap.
constexpr double kLocateMM = 0.1;
constexpr double kTipLocateMM = 0.5;
constexpr double kBisectorReachMM = 1.5;

double Length(CPoint a, CPoint b) {
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// p + (towards - p) / |towards - p| * length; false when they coincide.
bool PointToward(CPoint p, double dx, double dy, double length, CPoint* out) {
    const double l = std::sqrt(dx * dx + dy * dy);
    if (!(l > 0.0)) return false;
    *out = AddClamped(p, dx / l * length, dy / l * length);
    return true;
}

CPoint Reflected(CPoint p, CPoint q) { return AddClamped(p, static_cast<double>(p.x) - q.x, static_cast<double>(p.y) - q.y); }

CPoint Turned(CPoint q, CPoint about, double sine) {
    int x = 0, y = 0;
    RotatePoint(q.x, q.y, about.x, about.y, sine, 0.0, x, y);
    return CPoint(x, y);
}

CPoint Mirrored(CPoint q, CPoint l1, CPoint l2) {
    CPoint out = q;
    MirrorPoint2P(q, l1, l2, out);
    return out;
}

// One step of a walk along the key points: from one entry to the next in the
// walking direction. A step between equal points, or across a dart or pleat
// opening (kind 1 to kind 2 forward, kind 2 to kind 1 backward), counts
// nothing.
struct CWalkStep {
    CPoint from, to;
    bool counted = false;
    double length = 0.0;
};

class CKeyRing {
public:
    explicit CKeyRing(std::vector<CKindPoint> keys) : m_keys(std::move(keys)) {}
    int Count() const { return static_cast<int>(m_keys.size()); }
    CPoint At(int i) const { return CPoint(m_keys[Wrap(i)].x, m_keys[Wrap(i)].y); }
    // The last entry at exactly p, or -1.
    int LastIndexOf(CPoint p) const {
        for (int i = Count() - 1; i >= 0; --i)
            if (m_keys[static_cast<std::size_t>(i)].x == p.x && m_keys[static_cast<std::size_t>(i)].y == p.y) return i;
        return -1;
    }
    CWalkStep Step(int from, bool forward) const {
        const int to = forward ? from + 1 : from - 1;
        CWalkStep s;
        s.from = At(from);
        s.to = At(to);
        const int k0 = m_keys[Wrap(from)].kind, k1 = m_keys[Wrap(to)].kind;
        const bool opening = forward ? (k0 == 1 && k1 == 2) : (k0 == 2 && k1 == 1);
        s.counted = !opening && s.from != s.to;
        s.length = s.counted ? Length(s.from, s.to) : 0.0;
        return s;
    }
    // Length of the curve from entry a forward to entry b, openings left out;
    // a to itself is a whole lap.
    double LengthBetween(int a, int b) const {
        double total = 0.0;
        for (int j = 1; j <= Count(); ++j) {
            total += Step(a + j - 1, true).length;
            if (Wrap(a + j) == static_cast<std::size_t>(b)) break;
        }
        return total;
    }

private:
    std::size_t Wrap(int i) const {
        const int n = Count();
        return static_cast<std::size_t>(((i % n) + n) % n);
    }
    std::vector<CKindPoint> m_keys;
};

// A walk of count steps, each made on demand by stepAt (j): one lap, so the
// steps are never kept.
template <class StepAt>
double WalkLength(int count, const StepAt& stepAt) {
    double total = 0.0;
    for (int j = 0; j < count; ++j) total += stepAt(j).length;
    return total;
}

// A length to reach along a walk, and which notch it places.
struct CTarget {
    double length;
    int index;
};

// Walks the steps once and places each target (ascending, each above 0)
// where the walked length first reaches it, inside a counted step. The step
// of each target comes out too.
template <class StepAt>
void PlaceAlong(int count, const StepAt& stepAt, const std::vector<CTarget>& targets, std::vector<CPoint>* points,
                std::vector<int>* steps = nullptr) {
    double total = 0.0;
    std::size_t next = 0;
    for (int j = 0; j < count && next < targets.size(); ++j) {
        const CWalkStep s = stepAt(j);
        if (!s.counted) continue;
        const double before = total;
        total += s.length;
        // The last step takes what rounding leaves a hair beyond the total.
        for (; next < targets.size() && (targets[next].length <= total || j == count - 1); ++next) {
            const double f = (targets[next].length - before) / s.length;
            (*points)[static_cast<std::size_t>(targets[next].index)] =
                AddClamped(s.from, (static_cast<double>(s.to.x) - s.from.x) * f, (static_cast<double>(s.to.y) - s.from.y) * f);
            if (steps) (*steps)[static_cast<std::size_t>(targets[next].index)] = j;
        }
    }
}

// A walked length reduced to within one lap: whole laps bring the walk back
// where it started, so a length of exactly some laps ends the lap.
double WithinLap(double length, double lap) {
    const double r = std::fmod(length, lap);
    return r > 0.0 ? r : lap;
}

std::vector<CPoint> ClosedRing(const CPointList& list) {
    std::vector<CPoint> ring = PointListToVector(list);
    if (!ring.empty()) ring.push_back(ring.front());
    return ring;
}

// As LocateOnClosedPolyline, on a ring without its closing point: an exact
// vertex first, else the nearest point of a segment within tol (the later
// segment wins ties). Out: the index of the segment's start.
bool LocateOnRing(const std::vector<CPoint>& ring, double tol, CPoint p, std::size_t* segStart) {
    const std::size_t n = ring.size();
    if (n < 3) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (ring[i] == p) {
            *segStart = i;
            return true;
        }
    }
    const double reach = std::ceil(tol);
    double best = std::numeric_limits<double>::max();
    bool found = false;
    for (std::size_t i = 0; i < n; ++i) {
        const CPoint a = ring[i], b = ring[(i + 1) % n];
        // Segments whose box lies beyond the tolerance cannot hold the point.
        if (std::min(a.x, b.x) > p.x + reach || std::max(a.x, b.x) < p.x - reach ||
            std::min(a.y, b.y) > p.y + reach || std::max(a.y, b.y) < p.y - reach)
            continue;
        CPoint q;
        double d = 0.0;
        if (NearestPointOnSegment(a.x, a.y, b.x, b.y, tol, p.x, p.y, q, d) && d <= best) {
            best = d;
            *segStart = i;
            found = true;
        }
    }
    return found;
}

// The point of the closed ring nearest to near among those where the line
// from through from ... through meets it at or ahead of from (as
// IntersectRayPolyline and NearestPointInList).
bool NearestRayHit(const std::vector<CPoint>& closed, CPoint from, CPoint through, CPoint near, CPoint* out) {
    if (from == through) return false;
    double a = 0, b = 0, c = 0;
    GetLineCoefficients(from, through, a, b, c);
    CPointList hits;
    for (std::size_t i = 0; i + 1 < closed.size(); ++i) {
        CPoint x;
        if (IntersectLineSegmentPt(a, b, c, closed[i], closed[i + 1], x) == 1 && SegmentParameter(x, from, through) >= 0.0)
            hits.AddTail(x);
    }
    if (hits.IsEmpty()) return false;
    int nearest = 0;
    *out = NearestPointInList(near.x, near.y, hits, nearest);
    return true;
}
}  // namespace

// ---- tip and corner direction ------------------------------------------------------------

bool CGNotchBase::TipPoint(const CPointList& outline, CPoint p, double angle, CPoint* tip) const {
    const std::vector<CPoint> ring = PointListToVector(outline);
    std::size_t start = 0;
    return LocateOnRing(ring, kTipLocateMM * UnitsPerMM(), p, &start) && TipOnRing(ring, start, p, angle, tip);
}

// The tip of a notch at p, which lies on the ring's segment from start.
bool CGNotchBase::TipOnRing(const std::vector<CPoint>& ring, std::size_t start, CPoint p, double angle,
                            CPoint* tip) const {
    if (!std::isfinite(angle) || ring.empty()) return false;
    const int n = static_cast<int>(ring.size());
    const auto at = [&](int i) { return ring[static_cast<std::size_t>(((i % n) + n) % n)]; };
    const double reach = kBisectorReachMM * UnitsPerMM();
    // The first vertex with at least the reach of outline between it and p;
    // one lap at most (a shorter outline has no such vertex).
    const auto reachOut = [&](int first, int step, CPoint* out) {
        double walked = Length(p, at(first));
        int i = first;
        for (int k = 0; k < n && walked < reach; ++k, i += step) walked += Length(at(i), at(i + step));
        if (walked < reach) return false;
        *out = at(i);
        return true;
    };
    CPoint b, f;
    const int s = static_cast<int>(start);
    if (!reachOut(s, -1, &b) || !reachOut(s + 1, 1, &f)) return false;
    const double half = LineAngleDiff(p, f, p, b) / 2.0;
    double bx = 0.0, by = 0.0;
    RotatePointD(f.x, f.y, p.x, p.y, std::sin(half), std::cos(half), bx, by);
    CPoint straight;
    if (!PointToward(p, bx - p.x, by - p.y, m_Attributes.depth, &straight)) return false;
    int x = 0, y = 0;
    RotatePoint(straight.x, straight.y, p.x, p.y, std::sin(angle), std::cos(angle), x, y);
    *tip = CPoint(x, y);
    return true;
}

bool CGNotchBase::CornerDirection(CPoint qb, CPoint p, CPoint qf, int cornerType, int extension, CPoint* d, CPoint* e,
                                  bool* withE) const {
    const bool back = m_bBackEdge != 0;
    *withE = false;
    switch (cornerType) {
    case SEAM_CORNER_MITRE:
    case SEAM_CORNER_EDGE_LINES: *d = Reflected(p, back ? qb : qf); return true;
    case SEAM_CORNER_HEM_AT_END: *d = back ? Reflected(p, qb) : Mirrored(qf, p, qb); return true;
    case SEAM_CORNER_HEM_AT_START: *d = back ? Mirrored(qb, p, qf) : Reflected(p, qf); return true;
    case SEAM_CORNER_SQUARE_AT_END:
    case SEAM_CORNER_EXTENDED_SQUARE_AT_END:
    case SEAM_CORNER_STEPPED_AT_END:
        if (!back) {
            *d = Turned(qb, p, 1.0);
            return true;
        }
        *d = Reflected(p, qb);
        *withE = PointToward(p, static_cast<double>(p.x) - qb.x, static_cast<double>(p.y) - qb.y, extension, e);
        return true;
    case SEAM_CORNER_SQUARE_AT_START:
    case SEAM_CORNER_EXTENDED_SQUARE_AT_START:
    case SEAM_CORNER_STEPPED_AT_START:
        if (back) {
            *d = Turned(qf, p, -1.0);
            return true;
        }
        *d = Reflected(p, qf);
        *withE = PointToward(p, static_cast<double>(p.x) - qf.x, static_cast<double>(p.y) - qf.y, extension, e);
        return true;
    case SEAM_CORNER_PERPENDICULAR:
    case SEAM_CORNER_BISECTOR_CUT: *d = back ? Turned(qb, p, 1.0) : Turned(qf, p, -1.0); return true;
    case SEAM_CORNER_REFLECTED_CUT: {
        if (extension <= 0) return false;
        const CPoint m(RoundClamp((static_cast<double>(qb.x) + qf.x) / 2.0),
                       RoundClamp((static_cast<double>(qb.y) + qf.y) / 2.0));
        *d = back ? Mirrored(m, p, qb) : Mirrored(m, p, qf);
        return true;
    }
    default: return false;  // no corner of the seam outline has another type
    }
}

CGNotchGeometry CGNotchBase::ShapePoints(const CPointList&, CPoint base, CPoint tip) const {
    return CGNotchGeometry::FromBaseAndTip(base, tip, m_Attributes.width);
}

// ---- the walk ----------------------------------------------------------------------------------

std::vector<CKindPoint> CGNotchBase::KeyPoints(int size) const {
    std::vector<CKindPoint> keys;
    if (m_bOnPolyline) {
        for (const CPoint& p : m_pCurve->PolylineRef(size)) keys.push_back(CKindPoint{p.x, p.y, 0});
    } else {
        for (const CKindPoint& k : m_pCurve->TypedPointsRef(size)) keys.push_back(k);
    }
    return keys;
}

bool CGNotchBase::StartOfGroup(int size, const std::vector<CKindPoint>& keys, int* posA, double* d,
                               bool* forward) const {
    const CKeyRing ring(keys);
    if (ring.Count() == 0 || !m_pPointA || size >= m_pPointA->GetPosCount()) return false;
    *posA = ring.LastIndexOf(m_pPointA->GetPos(size));
    if (*posA < 0 || static_cast<std::size_t>(size) >= m_Distances.size()) return false;
    const double n = m_nNotchCount;
    const double w = std::fabs(static_cast<double>(m_nSpacing));
    const bool oneWayGroup = m_nNotchCount > 1 && m_bOneWay;
    *forward = true;
    if (m_nPlacement == NOTCH_BY_RATIO) {
        if (!m_pPointB || size >= m_pPointB->GetPosCount()) return false;
        const int posB = ring.LastIndexOf(m_pPointB->GetPos(size));
        const double r = m_Ratios[static_cast<std::size_t>(size)];
        if (posB < 0 || !std::isfinite(r)) return false;
        const double lab = ring.LengthBetween(*posA, posB);
        const double group = oneWayGroup ? (n - 1) * w : (n - 1) * w / 2;
        if (r < 0)
            *d = RoundClamp((1 + r) * lab - group);
        else
            *d = RoundClamp(r * lab - (oneWayGroup ? 0.0 : group));
        return true;
    }
    if (m_nPlacement != NOTCH_BY_DISTANCE) return false;
    const double v = m_Distances[static_cast<std::size_t>(size)];
    if (oneWayGroup) {
        *d = v;
        *forward = v > 0 || (v == 0 && m_nSpacing >= 0);
        return true;
    }
    const double half = RoundClamp((n - 1) * w / 2);
    *d = v >= 0 ? v - half : v + half;
    *forward = v >= 0;
    return true;
}

CPoint CGNotchBase::LocateOnCurve(int size) const {
    const CPoint fallback = m_pPointA && size >= 0 && size < m_pPointA->GetPosCount() ? m_pPointA->GetPos(size) : CPoint();
    if (!m_pCurve || !HasSize(size) || m_nPlacement == NOTCH_AT_CTRL_POINT) return fallback;
    const std::vector<CKindPoint> keys = KeyPoints(size);
    const CKeyRing ring(keys);
    if (ring.Count() == 0) return fallback;
    const int posA = ring.LastIndexOf(fallback);
    if (posA < 0 || static_cast<std::size_t>(size) >= m_Distances.size()) return fallback;
    double d = 0.0;
    if (m_nPlacement == NOTCH_BY_RATIO) {
        const int posB = m_pPointB && size < m_pPointB->GetPosCount() ? ring.LastIndexOf(m_pPointB->GetPos(size)) : -1;
        const double r = m_Ratios[static_cast<std::size_t>(size)];
        if (posB < 0 || !std::isfinite(r)) return fallback;
        const double lab = ring.LengthBetween(posA, posB);
        d = RoundClamp(r >= 0 ? r * lab : (r + 1) * lab);
    } else if (m_nPlacement == NOTCH_BY_DISTANCE) {
        d = m_Distances[static_cast<std::size_t>(size)];
    } else {
        return fallback;
    }
    if (d == 0) return fallback;
    const bool forward = d > 0;
    const auto step = [&](int j) { return ring.Step(forward ? posA + j : posA - j, forward); };
    const double lap = WalkLength(ring.Count(), step);
    if (!(lap > 0.0)) return fallback;
    std::vector<CPoint> g(1, fallback);
    PlaceAlong(ring.Count(), step, {CTarget{WithinLap(std::fabs(d), lap), 0}}, &g);
    return g[0];
}

void CGNotchBase::PlaceGroup(int size, CNotchOutlines& o, bool inward, CGNotchGeometryList* net,
                             CGNotchGeometryList* cut) const {
    if (m_nNotchCount < 1 || m_nNotchCount > kMaxNotchCount || !std::isfinite(m_Attributes.angle)) return;
    const std::vector<CKindPoint> keys = KeyPoints(size);
    int posA = -1;
    double d = 0.0;
    bool forward = true;
    if (!StartOfGroup(size, keys, &posA, &d, &forward)) return;
    const CKeyRing ring(keys);
    const int n = ring.Count();

    // The start G, and the step of the start walk it lies on.
    CPoint g = ring.At(posA);
    int a = posA, b = posA;
    if (d != 0) {
        const bool startForward = d > 0;
        const auto step = [&](int j) { return ring.Step(startForward ? posA + j : posA - j, startForward); };
        const double lap = WalkLength(n, step);
        if (!(lap > 0.0)) return;
        std::vector<CPoint> start(1, g);
        std::vector<int> startStep(1, 0);
        PlaceAlong(n, step, {CTarget{WithinLap(std::fabs(d), lap), 0}}, &start, &startStep);
        g = start[0];
        a = startForward ? posA + startStep[0] : posA - startStep[0];
        b = startForward ? a + 1 : a - 1;
    }
    // The group walks one lap from G in its own direction: from an entry, or
    // from inside a step (the rest of it first, its beginning last).
    const bool along = d == 0 || (forward == (d > 0));
    const int ahead = along ? b : a, behind = along ? a : b;
    const auto partial = [](CPoint from, CPoint to) {
        CWalkStep s;
        s.from = from;
        s.to = to;
        s.length = Length(from, to);
        s.counted = s.length > 0.0;
        return s;
    };
    const int steps = d == 0 ? n : n + 1;
    const auto groupStep = [&](int j) {
        if (d == 0) return ring.Step(forward ? posA + j : posA - j, forward);
        if (j == 0) return partial(g, ring.At(ahead));
        if (j == n) return partial(ring.At(behind), g);
        return ring.Step(forward ? ahead + j - 1 : ahead - (j - 1), forward);
    };
    const double groupLap = WalkLength(steps, groupStep);
    if (!(groupLap > 0.0)) return;

    std::vector<CPoint> points(static_cast<std::size_t>(m_nNotchCount), g);
    std::vector<CTarget> targets;
    const double w = std::fabs(static_cast<double>(m_nSpacing));
    for (int k = 0; k < m_nNotchCount; ++k) {
        if (k * w > 0.0) {
            targets.push_back(CTarget{WithinLap(k * w, groupLap), k});
            continue;
        }
        // No length walked: the start of the first counted step, or of a
        // leading opening when a single notch stands at its point.
        for (int j = 0; j < steps; ++j) {
            const CWalkStep s = groupStep(j);
            if (s.counted || (s.from != s.to && m_nNotchCount == 1 && d == 0)) {
                points[static_cast<std::size_t>(k)] = s.from;
                break;
            }
        }
    }
    std::sort(targets.begin(), targets.end(), [](const CTarget& x, const CTarget& y) { return x.length < y.length; });
    PlaceAlong(steps, groupStep, targets, &points);

    const double u = UnitsPerMM();
    const double angle = m_Attributes.angle / 180.0 * kPi;
    double turn = std::fmod(m_Attributes.angle, 360.0);
    if (turn > 180.0) turn -= 360.0;
    if (turn < -180.0) turn += 360.0;
    const bool flip = std::fabs(turn) > kFlipAngle;
    for (const CPoint& p0 : points) {
        // Each notch point becomes a vertex of the working outline, so the
        // notches after it in the group measure their bisector from it. The
        // plain outline of a symmetric piece serves one notch at a time.
        std::vector<CPoint> plain;
        std::vector<CPoint>* L = &o.L;
        const std::vector<CPoint>* S = &o.S;
        std::size_t start = 0;
        bool found = LocateOnRing(*L, kLocateMM * u, p0, &start);
        if (!found && o.symmetric) {
            plain = o.plainL;
            L = &plain;
            S = &o.plainS;
            found = LocateOnRing(*L, kLocateMM * u, p0, &start);
        }
        if (found && (*L)[start] != p0) {
            ++start;
            L->insert(L->begin() + static_cast<std::ptrdiff_t>(start), p0);
        }
        CPoint tip;
        if (!found || !TipOnRing(*L, start, p0, angle, &tip)) continue;
        const CPointList none;
        net->AddTail(ShapePoints(none, p0, tip));
        const bool outward = (inward && !flip) || (!inward && flip);
        CPoint c;
        if (!NearestRayHit(*S, outward ? p0 : tip, outward ? tip : p0, p0, &c)) continue;
        const CPoint tip2 = AddClamped(c, static_cast<double>(tip.x) - p0.x, static_cast<double>(tip.y) - p0.y);
        cut->AddTail(ShapePoints(none, c, tip2));
    }
}

void CGNotchBase::PlaceCornerNotch(int size, CNotchOutlines& o, bool inward, CGNotchGeometryList* net,
                                   CGNotchGeometryList* cut) const {
    if (!m_pPointA || size >= m_pPointA->GetPosCount()) return;
    const int u = UnitsPerMM();
    const CPoint p = m_pPointA->GetPos(size);
    CPoint qb, qf;
    // A point off the outline has no edges to follow: no notch.
    if (!PointAtDistanceOnClosed(*o.list, p.x, p.y, -u, qb) || !PointAtDistanceOnClosed(*o.list, p.x, p.y, u, qf))
        return;
    const CPoint q = m_bBackEdge ? qb : qf;
    CPoint tip;
    if (!PointToward(p, static_cast<double>(q.x) - p.x, static_cast<double>(q.y) - p.y, m_Attributes.depth, &tip))
        return;
    const CPointList none;
    net->AddTail(ShapePoints(none, p, tip));
    if (!m_pCurve->HasSeamAllowance() || inward || !(LineAngleDiff(p, qf, p, qb) < kCornerCopyLimit)) return;
    int before = 0, after = 0, corner = SEAM_CORNER_MITRE, extension = 0;
    m_pCurve->GetSeamAllowanceAt(m_pPointA, &before, &after, &corner, &extension);
    CPoint d, e;
    bool withE = false;
    if (!CornerDirection(qb, p, qf, corner, extension, &d, &e, &withE)) return;
    CPoint c;
    double distance = 0.0;
    POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
    CPointList cutLine;
    if (withE)
        for (const CPoint& q : o.S) cutLine.AddTail(q);
    if (!(withE && LocateOnPolyline(cutLine, u, e.x, e.y, c, distance, segStart, vertex, segEnd)) &&
        !NearestRayHit(o.S, p, d, p, &c))
        return;
    const CPoint axisEnd = PointDistance(p, c) > u / 10 ? c : d;
    CPoint tip2;
    if (!PointToward(c, static_cast<double>(p.x) - axisEnd.x, static_cast<double>(p.y) - axisEnd.y,
                     m_Attributes.depth, &tip2))
        return;
    cut->AddTail(ShapePoints(none, c, tip2));
}

void CGNotchBase::Rebuild(int size) {
    CGNotchGeometryList net, cut;
    if (HasSize(size) && m_pCurve && m_pPointA) {
        CNotchOutlines o;
        const CGPattern* piece = GetPattern();
        o.symmetric = piece && piece->HasSymmetryAxis();
        if (o.symmetric) {
            o.plainL = PointListToVector(m_pCurve->PolylineRef(size));
            o.plainS = ClosedRing(m_pCurve->SeamPolylineRef(size));
            o.S = ClosedRing(m_pCurve->UnfoldedSeamPolylineRef(size));
            o.list = &m_pCurve->UnfoldedPolylineRef(size);
        } else {
            o.S = ClosedRing(m_pCurve->SeamPolylineRef(size));
            o.list = &m_pCurve->PolylineRef(size);
        }
        o.L = PointListToVector(*o.list);
        const bool inward = m_pCurve->HasInwardSeam() != 0;
        if (m_nPlacement == NOTCH_AT_CTRL_POINT)
            PlaceCornerNotch(size, o, inward, &net, &cut);
        else
            PlaceGroup(size, o, inward, &net, &cut);
    }
    SetSizeGeometry(size, net, cut);
}
