// Positions along an early outline in one size, by the positioning modes of
// the early marks (0 and 0x300 proportional between two references, 0x100
// and 0x400 a distance from the first, 0x200 and 0x500 from the second), and
// such positions measured back. Lengths run along the size's polyline cache:
// forward by its next links, backward by its previous links; every walk ends
// after one round of the list.
#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyKinds.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Each difference is taken in double, so nodes at opposite ends of the int range cannot overflow
// before hypot sees them.
double NodeGap(const COldCurveNode* a, const COldCurveNode* b) {
    return std::hypot(double(b->x) - a->x, double(b->y) - a->y);
}
double GapTo(const COldCurveNode* a, int x, int y) { return std::hypot(double(x) - a->x, double(y) - a->y); }
bool IsGradedAnchor(const COldCurveNode* n) { return n->Code() == kOldGradedCorner || n->Code() == kOldGradedSmooth; }

// The length from one cache node to another along the links (0 when they are
// the same node unless a full round is asked for).
double LengthAlong(const COldCurveNode* from, const COldCurveNode* to, bool forward, bool round, int limit) {
    double sum = 0;
    const COldCurveNode* p = from;
    // The i == 0 term lets a round walk leave its start when from and to are one node; meeting
    // that node again then ends it. If to is never met, the limit ends the walk and the sum is the
    // length of limit steps.
    for (int i = 0; i < limit && p && (p != to || (round && i == 0)); ++i) {
        const COldCurveNode* q = forward ? p->next : p->previous;
        sum += NodeGap(p, q);
        p = q;
    }
    return sum;
}

// The length walked from a node up to and including the first node that
// stops the walk, and that node.
template <class Stop>
double LengthToFirst(const COldCurveNode* from, bool forward, int limit, Stop stop, const COldCurveNode** reached) {
    double sum = 0;
    const COldCurveNode* p = from;
    // The start is not tested before the first step, so a start that would itself stop the walk is
    // left behind. If nothing stops it, reached is the node where the limit ran out.
    for (int i = 0; i < limit && p; ++i) {
        const COldCurveNode* q = forward ? p->next : p->previous;
        sum += NodeGap(p, q);
        p = q;
        if (stop(p)) break;
    }
    *reached = p;
    return sum;
}

// The point d along the cache from n: forward for d > 0, backward for d < 0.
void WalkDistance(const COldCurveNode* n, int d, int limit, int* x, int* y) {
    // Without a start node *x and *y keep the caller's values.
    if (!n) return;
    const bool forward = d > 0;
    const double target = std::fabs(double(d));
    double sum = 0;
    const COldCurveNode* p = n;
    const COldCurveNode* before = n;
    for (int i = 0; i < limit && sum < target; ++i) {
        before = p;
        p = forward ? p->next : p->previous;
        sum += NodeGap(before, p);
    }
    // A node reached less than one unit past the target is taken as it is, without interpolating.
    // A walk that ran out of steps short of the target ends on its last node, and d = 0 gives the
    // place of n itself.
    if (d == 0 || std::trunc(sum) == target || sum < target) {
        *x = p->x;
        *y = p->y;
        return;
    }
    // Back from the node reached towards the one before it.
    const double seg = NodeGap(before, p);
    // For nodes at (0,0) and (100,0) and d = 30, sum is 100 and t is 0.7, so x becomes 100 - 100 *
    // 0.7 = 30.
    const double t = seg > 0 ? (sum - target) / seg : 0;
    *x = RoundClamp(p->x + (double(before->x) - p->x) * t);
    *y = RoundClamp(p->y + (double(before->y) - p->y) * t);
}

}  // namespace

// The largest node count among the sizes' caches, so one cap allows a full round in any size.
// Without caches it is 0 and the walks stay at their start.
int COldEarlyCurve0::CacheLimit() const {
    int limit = 0;
    for (int i = 0; i < m_nCacheSizes; ++i) limit = std::max(limit, m_cache[static_cast<std::size_t>(i)].count);
    return limit;
}

// Goes from the point through its run node for this size to the cache node. A null point or a size
// with a negative index gives null, which the callers test for.
COldCurveNode* COldEarlyCurve0::CacheNodeInSize(COldCurveNode* point, const COldEarlySize* size) const {
    const int si = EarlySizeIndex(size);
    if (!point || si < 0) return nullptr;
    return CacheNodeOfPoint(size, RunNode(point, si));
}

void COldEarlyCurve0::PlaceAlong(int a, int b, int mode, COldCurveNode* ca, COldCurveNode* cb, double length,
                                 int* x, int* y) const {
    const int limit = CacheLimit();
    int distance = a;
    // The length is rounded before it is shared out: length 1000.4 with a = 1 and b = 3 gives 1000
    // * 1 / 4 = 250 from A. The sum is formed in double, so a + b cannot overflow.
    if (mode == 0 || mode == 0x300) {
        const double sum = double(a) + b;
        distance = sum == 0 ? 0 : RoundClamp(double(RoundClamp(length)) * a / sum);  // decided: a + b = 0 stays at A
    }
    switch (mode) {
    case 0:
    case 0x100:
    case 0x300:
    case 0x400: WalkDistance(ca, distance, limit, x, y); break;
    case 0x200:
    // A positive b leads backward from B, hence the negation. INT32_MIN has no positive
    // counterpart, so it becomes the largest int.
    case 0x500: WalkDistance(cb, b == INT32_MIN ? INT32_MAX : -b, limit, x, y); break;
    default: break;
    }
}

void COldEarlyCurve0::PointAlongOutline(int a, int b, int mode, COldCurveNode* pointA, COldCurveNode* pointB,
                                        const COldEarlySize* size, int* x, int* y) const {
    COldCurveNode* ca = CacheNodeInSize(pointA, size);
    COldCurveNode* cb = CacheNodeInSize(pointB, size);
    if (!ca || !cb) return;
    // Only the proportional modes use the length, so the other modes skip the walk. When A and B
    // share a cache node, the length is the whole round, not 0.
    const double length = mode == 0 || mode == 0x300 ? LengthAlong(ca, cb, true, true, CacheLimit()) : 0;
    PlaceAlong(a, b, mode, ca, cb, length, x, y);
}

void COldEarlyCurve0::PointAlongOutlineFrom(int a, int b, int mode, COldCurveNode* point, const COldEarlySize* size,
                                            int* x, int* y) const {
    COldCurveNode* cp = CacheNodeInSize(point, size);
    if (!cp) return;
    double length = 0;
    const COldCurveNode* reached = nullptr;
    // With no second reference given, the next graded anchor ahead bounds the proportion here;
    // mode 0x300 below stops sooner, at the next node that is not an intermediate one.
    if (mode == 0) length = LengthToFirst(cp, true, CacheLimit(), IsGradedAnchor, &reached);
    if (mode == 0x300)
        length = LengthToFirst(
            cp, true, CacheLimit(), [](const COldCurveNode* n) { return n->Code() != kOldIntermediate; }, &reached);
    // The same node stands for both references, so modes 0x200 and 0x500 measure b back from the
    // point itself.
    PlaceAlong(a, b, mode, cp, cp, length, x, y);
}

// The mode chooses which way to walk from the reference and whether the span ends at a graded
// anchor or at the next point. The position is then measured from both ends of that span so that
// fromStart + toEnd equals span, short of clamping. A null node or an unknown mode leaves the
// outputs untouched.
void COldEarlyCurve0::MeasureAlongOutline(int x, int y, COldCurveNode* segmentNode, COldCurveNode* referenceNode,
                                          int mode, int* fromStart, int* toEnd, int* span) const {
    if (!segmentNode || !referenceNode) return;
    const int limit = CacheLimit();
    bool forward = true;
    bool toAnchor = true;
    switch (mode) {
    case 0:
    case 0x100: break;
    case 0x200: forward = false; break;
    case 0x300:
    case 0x400: toAnchor = false; break;
    case 0x500:
        forward = false;
        toAnchor = false;
        break;
    default: return;
    }
    const COldCurveNode* reached = nullptr;
    const double walked =
        toAnchor ? LengthToFirst(referenceNode, forward, limit, IsGradedAnchor, &reached)
                 : LengthToFirst(referenceNode, forward, limit, [](const COldCurveNode* n) { return n->IsPoint(); },
                                 &reached);
    const int s = RoundClamp(walked);
    // A backward walk ends at the span's start, so the ends are swapped to keep both measurements
    // in the outline's forward sense.
    const COldCurveNode* start = forward ? referenceNode : reached;
    const COldCurveNode* end = forward ? reached : referenceNode;
    const double offset = GapTo(segmentNode, x, y);
    int f = RoundClamp(LengthAlong(start, segmentNode, true, false, limit) + offset);
    int t = RoundClamp(LengthAlong(end, segmentNode, false, false, limit) - offset);
    // Differences of lengths far out of range clamp rather than wrap.
    if (f <= s) t = RoundClamp(double(s) - f);
    else if (t < f) f = RoundClamp(double(s) - t);
    else t = RoundClamp(double(s) - f);
    *span = s;
    *fromStart = f;
    *toEnd = t;
}

void COldEarlyCurve0::MeasurePoint(COldCurveNode* node, const COldEarlyCurve& curve, const COldEarlySize* size,
                                   int* fromStart, int* toEnd, int* span) const {
    const int si = EarlySizeIndex(size);
    if (!node || si < 0) return;
    COldCurveNode* following = curve.NextPoint(curve.NextPoint(node));
    if (!following) return;
    // The node just before the second point after this one carries the reference: its coordinates
    // find the point on this outline, and the high byte of its kindWord is the mode.
    const COldCurveNode* marker = following->previous;
    COldCurveNode* ref = FindPointAt(marker->x, marker->y);
    const int mode = marker->kindWord & 0xFF00;
    const COldCurveNode* copy = RunNode(node, si);
    COldCurveNode* seg = nullptr;
    if (!ref || !copy || !NearestCacheNode(size, copy->x, copy->y, &seg)) return;
    MeasureAlongOutline(copy->x, copy->y, seg, CacheNodeInSize(ref, size), mode, fromStart, toEnd, span);
}

void COldEarlyCurve0::MeasurePointAt(int x, int y, int refX, int refY, int mode, const COldEarlySize* size,
                                     int* fromStart, int* toEnd, int* span) const {
    COldCurveNode* seg = nullptr;
    if (!NearestCacheNode(size, x, y, &seg)) return;
    // A reference place without a cache node arrives as null, and the outputs then stay as they
    // were.
    MeasureAlongOutline(x, y, seg, FindCacheNodeAt(size, refX, refY), mode, fromStart, toEnd, span);
}

void COldEarlyCurve0::PointAtDistance(int distance, int type, int x, int y, COldCurveNode* point,
                                      const COldEarlySize* size, int* ox, int* oy) const {
    // For these types the given place is the result if the point has no cache node; other types
    // then leave the outputs alone.
    if (type == 0 || type == 3) {
        *ox = x;
        *oy = y;
    }
    // Only the size of the distance counts. INT32_MIN is caught first because abs cannot represent
    // its result.
    const int d = distance == INT32_MIN ? INT32_MAX : std::abs(distance);
    COldCurveNode* cp = CacheNodeInSize(point, size);
    if (!cp) return;
    const int limit = CacheLimit();
    int fx = *ox, fy = *oy;
    WalkDistance(cp, d, limit, &fx, &fy);
    *ox = fx;
    *oy = fy;
    if (type != 1) return;
    int bx = fx, by = fy;
    WalkDistance(cp, -d, limit, &bx, &by);
    // Type 1 also tries the way back and keeps whichever end lies nearer to (x, y) in a straight
    // line; a tie keeps the forward one.
    if (std::hypot(double(bx) - x, double(by) - y) < std::hypot(double(fx) - x, double(fy) - y)) {
        *ox = bx;
        *oy = by;
    }
}

void COldEarlyCurve0::PointAtFraction(double fraction, int x, int y, COldCurveNode* pointA, COldCurveNode* pointB,
                                      const COldEarlySize* size, int* ox, int* oy) const {
    COldCurveNode* ca = CacheNodeInSize(pointA, size);
    COldCurveNode* cb = CacheNodeInSize(pointB, size);
    if (!ca || !cb) {
        *ox = x;
        *oy = y;
        return;
    }
    const double length = LengthAlong(ca, cb, true, true, CacheLimit());
    // Type 2 walks forward only, matching the direction in which the length was measured. The
    // fraction's sign is dropped, and one above 1 leads past B.
    PointAtDistance(EarlyTrunc(std::fabs(fraction) * length), 2, x, y, pointA, size, ox, oy);
}

int COldEarlyCurve0::MeasureReferencedNode(COldCurveNode* node, const COldEarlyCurve& curve,
                                           const COldEarlySize* size, int* d1, int* d2) const {
    const int type = node ? (node->kindWord >> 12) & 0xF : 0;
    // Other types have no reference to measure from, so two zeros count as success. The returns of
    // 0 further down leave d1 and d2 unwritten.
    if (type != 1 && type != 2) {
        *d1 = *d2 = 0;
        return 1;
    }
    const int si = EarlySizeIndex(size);
    COldCurveNode* following = curve.NextPoint(node);
    if (si < 0 || !following) return 0;
    // References are kept as coordinates in the nodes just before the next point: type 1 uses the
    // last one, type 2 the last two with the first reference ahead of the second.
    const COldCurveNode* last = following->previous;
    COldCurveNode* ref2 = nullptr;
    COldCurveNode* ref1 = FindPointAt(last->x, last->y);
    if (type == 2) {
        ref2 = ref1;
        ref1 = FindPointAt(last->previous->x, last->previous->y);
        if (!ref2) return 0;
    }
    if (!ref1) return 0;
    const COldCurveNode* copy = RunNode(node, si);
    COldCurveNode* c1 = CacheNodeInSize(ref1, size);
    COldCurveNode* c2 = ref2 ? CacheNodeInSize(ref2, size) : nullptr;
    if (!copy || !c1) return 0;
    COldCurveNode* seg = nullptr;
    int hx = 0, hy = 0;
    const int hit = HitCache(size, copy->x, copy->y, 1.0, &seg, &hx, &hy);
    // Type 2 goes on even off the outline, because d2 is the length between the references and
    // does not need the segment. A type 1 point off the outline gets its straight distance
    // instead.
    if (hit || type == 2) return MeasureAlongFrom(copy->x, copy->y, hit ? seg : nullptr, c1, c2, type, d1, d2);
    *d1 = RoundClamp(GapTo(c1, copy->x, copy->y));
    *d2 = 0;
    return 1;
}

int COldEarlyCurve0::MeasureAlongFrom(int x, int y, COldCurveNode* segmentNode, COldCurveNode* ref1,
                                      COldCurveNode* ref2, int type, int* d1, int* d2) const {
    *d1 = *d2 = 0;
    if ((type != 1 && type != 2) || !ref1) return 1;
    const int limit = CacheLimit();
    if (!segmentNode) {
        *d1 = RoundClamp(GapTo(ref1, x, y));
    } else {
        const double offset = GapTo(segmentNode, x, y);
        double d = LengthAlong(segmentNode, ref1, false, false, limit) + offset;
        // Type 1 takes the shorter way round. With the reference 50 ahead of the segment node, an
        // offset of 20 and a round of 400, back is 350 + 20 = 370 and ahead is 50 - 20 = 30, so d1
        // is 30. The absolute value covers a reference on the segment node itself, where the
        // forward length is 0.
        if (type == 1) d = std::min(d, std::fabs(LengthAlong(segmentNode, ref1, true, false, limit) - offset));
        *d1 = RoundClamp(d);
    }
    if (type == 2 && ref2) *d2 = RoundClamp(LengthAlong(ref1, ref2, true, false, limit));
    return 1;
}
