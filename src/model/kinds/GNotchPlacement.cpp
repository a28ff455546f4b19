// The placement of a notch in a size: the corner notch at its point, or the
// walk along the curve's key points to the group's start and from there to
// each notch of the group; then each notch's tip and its copy on the cut line.
// Every walk is bounded: distances beyond a lap take the remainder of whole
// laps, and an outline without length places nothing.
#include "model/kinds/GNotchBase.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"

#include <cmath>
#include <vector>

struct CNotchOutlines {
    CPointList L;  // the curve's outline; notch points are inserted into this copy
    CPointList S;  // its cut line, closed by its first point
    // On a symmetric piece L and S are unfolded; a notch not found there is
    // looked for on the plain outlines.
    bool symmetric = false;
    CPointList plainL, plainS;
};

namespace {
constexpr double kPi = 3.14159265359;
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
// nothing; end is the length walked once the step is done.
struct CWalkStep {
    CPoint from, to;
    bool counted = false;
    double length = 0.0;
    double end = 0.0;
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
        s.length = Length(s.from, s.to);
        s.counted = !opening && s.from != s.to;
        if (!s.counted) s.length = 0.0;
        return s;
    }
    // The steps of one lap from an entry, n of them (at most one lap).
    std::vector<CWalkStep> Lap(int start, bool forward, int n) const {
        std::vector<CWalkStep> steps;
        steps.reserve(static_cast<std::size_t>(n));
        for (int j = 0; j < n; ++j) steps.push_back(Step(forward ? start + j : start - j, forward));
        return steps;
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

void Accumulate(std::vector<CWalkStep>& steps) {
    double total = 0.0;
    for (CWalkStep& s : steps) {
        total += s.length;
        s.end = total;
    }
}

// Where the walked length first reaches target (> 0): inside the first
// counted step whose end reaches it. Returns the step's index.
std::size_t StepReaching(const std::vector<CWalkStep>& steps, double target, CPoint* at) {
    std::size_t lo = 0, hi = steps.size() - 1;
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (steps[mid].end >= target)
            hi = mid;
        else
            lo = mid + 1;
    }
    const CWalkStep& s = steps[lo];
    const double into = target - (s.end - s.length);
    const double f = s.length > 0.0 ? into / s.length : 0.0;
    *at = AddClamped(s.from, (static_cast<double>(s.to.x) - s.from.x) * f, (static_cast<double>(s.to.y) - s.from.y) * f);
    return lo;
}

// A walked length reduced to within one lap: whole laps bring the walk back
// where it started, so a length of exactly some laps ends the lap.
double WithinLap(double length, double lap) {
    const double r = std::fmod(length, lap);
    return r > 0.0 ? r : lap;
}
}  // namespace

// ---- tip and corner direction ------------------------------------------------------------

bool CGNotchBase::TipPoint(const CPointList& outline, CPoint p, double angle, CPoint* tip) const {
    const double u = UnitsPerMM();
    CPoint snapped;
    double distance = 0.0;
    POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
    if (!std::isfinite(angle) ||
        !LocateOnClosedPolyline(outline, kTipLocateMM * u, p.x, p.y, snapped, distance, segStart, vertex, segEnd))
        return false;
    std::vector<CPoint> ring;
    int start = 0;
    for (POSITION pos = outline.GetHeadPosition(); pos;) {
        if (pos == segStart) start = static_cast<int>(ring.size());
        ring.push_back(outline.GetNext(pos));
    }
    const int n = static_cast<int>(ring.size());
    const auto at = [&](int i) { return ring[static_cast<std::size_t>(((i % n) + n) % n)]; };
    const double reach = kBisectorReachMM * u;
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
    if (!reachOut(start, -1, &b) || !reachOut(start + 1, 1, &f)) return false;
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
    case 1:
    case 11: *d = Reflected(p, back ? qb : qf); return true;
    case 2: *d = back ? Reflected(p, qb) : Mirrored(qf, p, qb); return true;
    case 3: *d = back ? Mirrored(qb, p, qf) : Reflected(p, qf); return true;
    case 4:
    case 6:
    case 8:
        if (!back) {
            *d = Turned(qb, p, 1.0);
            return true;
        }
        *d = Reflected(p, qb);
        *withE = PointToward(p, static_cast<double>(p.x) - qb.x, static_cast<double>(p.y) - qb.y, extension, e);
        return true;
    case 5:
    case 7:
    case 9:
        if (back) {
            *d = Turned(qf, p, -1.0);
            return true;
        }
        *d = Reflected(p, qf);
        *withE = PointToward(p, static_cast<double>(p.x) - qf.x, static_cast<double>(p.y) - qf.y, extension, e);
        return true;
    case 10:
    case 12: *d = back ? Turned(qb, p, 1.0) : Turned(qf, p, -1.0); return true;
    case 13: {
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
        CPointList poly;
        m_pCurve->GetPolyline(size, &poly);
        for (const CPoint& p : poly) keys.push_back(CKindPoint{p.x, p.y, 0});
    } else {
        CKindPointList typed;
        m_pCurve->GetTypedPoints(size, &typed);
        for (const CKindPoint& k : typed) keys.push_back(k);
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
    std::vector<CWalkStep> steps = ring.Lap(posA, d >= 0, ring.Count());
    Accumulate(steps);
    const double lap = steps.back().end;
    if (!(lap > 0.0)) return fallback;
    CPoint g;
    StepReaching(steps, WithinLap(std::fabs(d), lap), &g);
    return g;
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

    // The group walks one lap from its start G, in its own direction.
    std::vector<CWalkStep> group;
    CPoint g = ring.At(posA);
    if (d == 0) {
        group = ring.Lap(posA, forward, n);
    } else {
        const bool startForward = d > 0;
        std::vector<CWalkStep> steps = ring.Lap(posA, startForward, n);
        Accumulate(steps);
        const double lap = steps.back().end;
        if (!(lap > 0.0)) return;
        const std::size_t k = StepReaching(steps, WithinLap(std::fabs(d), lap), &g);
        // G lies on the step from entry a to entry b of the start walk.
        const int a = startForward ? posA + static_cast<int>(k) : posA - static_cast<int>(k);
        const int b = startForward ? a + 1 : a - 1;
        const bool along = forward == startForward;
        const int ahead = along ? b : a, behind = along ? a : b;
        const auto partial = [](CPoint from, CPoint to) {
            CWalkStep s;
            s.from = from;
            s.to = to;
            s.length = Length(from, to);
            s.counted = s.length > 0.0;
            return s;
        };
        group.push_back(partial(g, ring.At(ahead)));
        std::vector<CWalkStep> rest = ring.Lap(ahead, forward, n - 1);
        group.insert(group.end(), rest.begin(), rest.end());
        group.push_back(partial(ring.At(behind), g));
    }
    Accumulate(group);
    const double groupLap = group.back().end;
    if (!(groupLap > 0.0)) return;

    std::vector<CPoint> points;
    const double w = std::fabs(static_cast<double>(m_nSpacing));
    for (int k = 0; k < m_nNotchCount; ++k) {
        const double t = k * w;
        CPoint p;
        if (t > 0.0) {
            StepReaching(group, WithinLap(t, groupLap), &p);
        } else {
            // No length walked: the start of the first counted step, or of a
            // leading opening when a single notch stands at its point.
            std::size_t i = 0;
            while (i < group.size() && !group[i].counted && (group[i].from == group[i].to || !(m_nNotchCount == 1 && d == 0)))
                ++i;
            p = i < group.size() ? group[i].from : g;
        }
        points.push_back(p);
    }

    const double u = UnitsPerMM();
    const double angle = m_Attributes.angle / 180.0 * kPi;
    double a = std::fmod(m_Attributes.angle, 360.0);
    if (a > 180.0) a -= 360.0;
    if (a < -180.0) a += 360.0;
    const bool flip = std::fabs(a) > kFlipAngle;
    for (const CPoint& p0 : points) {
        CPointList* L = &o.L;
        CPointList* S = &o.S;
        CPoint snapped;
        double distance = 0.0;
        POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
        bool found = LocateOnClosedPolyline(*L, kLocateMM * u, p0.x, p0.y, snapped, distance, segStart, vertex, segEnd);
        if (!found && o.symmetric) {
            L = &o.plainL;
            S = &o.plainS;
            found = LocateOnClosedPolyline(*L, kLocateMM * u, p0.x, p0.y, snapped, distance, segStart, vertex, segEnd);
        }
        if (!found) continue;
        if (!vertex) L->InsertAfter(segStart, p0);
        CPoint tip;
        if (!TipPoint(*L, p0, angle, &tip)) continue;
        net->AddTail(ShapePoints(*L, p0, tip));
        if (tip == p0) continue;
        const bool outward = (inward && !flip) || (!inward && flip);
        const CPoint from = outward ? p0 : tip, through = outward ? tip : p0;
        CPointList hits;
        if (!IntersectRayPolyline(from.x, from.y, through.x, through.y, *S, hits)) continue;
        int nearest = 0;
        const CPoint c = NearestPointInList(p0.x, p0.y, hits, nearest);
        const CPoint tip2 = AddClamped(c, static_cast<double>(tip.x) - p0.x, static_cast<double>(tip.y) - p0.y);
        cut->AddTail(ShapePoints(*S, c, tip2));
    }
}

void CGNotchBase::PlaceCornerNotch(int size, CNotchOutlines& o, bool inward, CGNotchGeometryList* net,
                                   CGNotchGeometryList* cut) const {
    if (!m_pPointA || size >= m_pPointA->GetPosCount()) return;
    const int u = UnitsPerMM();
    const CPoint p = m_pPointA->GetPos(size);
    CPoint qb, qf;
    // A point off the outline has no edges to follow: no notch.
    if (!PointAtDistanceOnClosed(o.L, p.x, p.y, -u, qb) || !PointAtDistanceOnClosed(o.L, p.x, p.y, u, qf)) return;
    const CPoint q = m_bBackEdge ? qb : qf;
    CPoint tip;
    if (!PointToward(p, static_cast<double>(q.x) - p.x, static_cast<double>(q.y) - p.y, m_Attributes.depth, &tip))
        return;
    net->AddTail(ShapePoints(o.L, p, tip));
    if (!m_pCurve->HasSeamAllowance() || inward || !(LineAngleDiff(p, qf, p, qb) < kCornerCopyLimit)) return;
    int before = 0, after = 0, corner = 1, extension = 0;
    m_pCurve->GetSeamAllowanceAt(m_pPointA, &before, &after, &corner, &extension);
    CPoint d, e;
    bool withE = false;
    if (!CornerDirection(qb, p, qf, corner, extension, &d, &e, &withE)) return;
    CPoint c;
    double distance = 0.0;
    POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
    if (!(withE && LocateOnPolyline(o.S, u, e.x, e.y, c, distance, segStart, vertex, segEnd))) {
        CPointList hits;
        if (!IntersectRayPolyline(p.x, p.y, d.x, d.y, o.S, hits)) return;
        int nearest = 0;
        c = NearestPointInList(p.x, p.y, hits, nearest);
    }
    const CPoint axisEnd = PointDistance(p, c) > u / 10 ? c : d;
    CPoint tip2;
    if (!PointToward(c, static_cast<double>(p.x) - axisEnd.x, static_cast<double>(p.y) - axisEnd.y,
                     m_Attributes.depth, &tip2))
        return;
    cut->AddTail(ShapePoints(o.S, c, tip2));
}

void CGNotchBase::Rebuild(int size) {
    CGNotchGeometryList net, cut;
    if (HasSize(size) && m_pCurve && m_pPointA) {
        CNotchOutlines o;
        const CGPattern* piece = GetPattern();
        o.symmetric = piece && piece->HasSymmetryAxis();
        if (o.symmetric) {
            m_pCurve->GetUnfoldedPolyline(size, &o.L);
            m_pCurve->GetUnfoldedSeamPolyline(size, &o.S);
            m_pCurve->GetPolyline(size, &o.plainL);
            m_pCurve->GetSeamPolyline(size, &o.plainS);
            if (!o.plainS.IsEmpty()) o.plainS.AddTail(o.plainS.GetHead());
        } else {
            m_pCurve->GetPolyline(size, &o.L);
            m_pCurve->GetSeamPolyline(size, &o.S);
        }
        if (!o.S.IsEmpty()) o.S.AddTail(o.S.GetHead());
        const bool inward = m_pCurve->HasInwardSeam() != 0;
        if (m_nPlacement == NOTCH_AT_CTRL_POINT)
            PlaceCornerNotch(size, o, inward, &net, &cut);
        else
            PlaceGroup(size, o, inward, &net, &cut);
    }
    SetSizeGeometry(size, net, cut);
}
