// The per-size polyline cache of the smooth curves and its hit tests.
#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyCurve.h"
#include "legacy/early/EarlyGrading.h"
#include "legacy/early/EarlyMath.h"
#include "legacy/early/EarlySegmentIndex.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "legacy/entities/OldHelpers.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Codes 0 and 2 are corners. MarkCoincidentCorners turns codes 1 and 3 into these two, so corner
// searches must test both.
bool IsCorner(const COldCurveNode* n) { return n->Code() == 0 || n->Code() == 2; }

// The first point of a curve from its head (the head itself when a point).
COldCurveNode* FirstPoint(const COldEarlyCurve& c) {
    COldCurveNode* h = c.GetHead();
    if (!h || h->IsPoint()) return h;
    COldCurveNode* p = c.NextPoint(h);
    return p && p->IsPoint() ? p : nullptr;
}

// Both the argument and the result are squared distances; the two units are added to the plain
// distance. For a best of 100 that gives (10 + 2)² = 144. VisitSegment measures to the unrounded
// foot, which may lie up to half a unit outside the segment's box, so a bare comparison with the
// best could drop a winner.
double ReachOf(double best) { return EarlySq(std::sqrt(best) + 2); }

// The best distance is squared and in coordinate units. A caller sets it to the search limit
// before the walk, and the node stays none until a segment comes at least that close.
struct CHit {
    COldCurveNode* node = nullptr;
    int x = 0;
    int y = 0;
    double best = 0;
};

// The walk of the hit tests over one cache list: closed lists add the segment
// from the last node back to the head. `nearest` is the tolerance-free form.
// One segment A-B of a hit test's walk; `reach` is the squared box distance
// beyond which a segment cannot take the hit (kept with the best distance).
void VisitSegment(COldCurveNode* a, COldCurveNode* b, int px, int py, CHit& hit, double& reach) {
    // A segment whose box lies farther off than the best distance so far (and
    // a margin for the rounding of the foot) cannot take the hit: not measured.
    const double ox = std::max({0.0, double(std::min(a->x, b->x)) - px, double(px) - std::max(a->x, b->x)});
    const double oy = std::max({0.0, double(std::min(a->y, b->y)) - py, double(py) - std::max(a->y, b->y)});
    if (ox * ox + oy * oy > reach) return;
    double d = 0;
    int cx = a->x, cy = a->y;
    // A segment without length would make the division by its squared length below a division by
    // zero, so it is measured as a single node.
    if (a->x == b->x && a->y == b->y) {
        d = EarlyDist2(px, py, a->x, a->y);
    } else {
        const double dx = static_cast<double>(b->x) - a->x, dy = static_cast<double>(b->y) - a->y;
        const double t = ((px - static_cast<double>(a->x)) * dx + (py - static_cast<double>(a->y)) * dy) /
                         (dx * dx + dy * dy);
        const double fx = a->x + t * dx, fy = a->y + t * dy;
        // On an upright or level segment the box has no width in one axis, so the foot must have
        // exactly that coordinate to pass the box test below.
        const int footX = a->x == b->x ? a->x : RoundClamp(fx);
        const int footY = a->y == b->y ? a->y : RoundClamp(fy);
        const bool inX = footX >= std::min(a->x, b->x) && footX <= std::max(a->x, b->x);
        const bool inY = footY >= std::min(a->y, b->y) && footY <= std::max(a->y, b->y);
        // For A (0,0) and B (10,0), the position (4,3) has its foot at (4,0) and a squared
        // distance of 9. The position (13,4) has its foot at x 13, outside the box, so the ends
        // are compared, 185 against 25, and B gives the distance and the place.
        if (inX && inY) {
            d = EarlyDist2(px, py, fx, fy);
            cx = footX;
            cy = footY;
        } else {
            const double da = EarlyDist2(px, py, a->x, a->y), db = EarlyDist2(px, py, b->x, b->y);
            if (da <= db) {
                d = da;
            } else {
                d = db;
                cx = b->x;
                cy = b->y;
            }
        }
    }
    // Equality counts, so of two segments equally far the later one wins. Near a node where two
    // segments meet, this gives the hit to the segment that starts there, and so to that node
    // rather than to the one before it.
    if (d <= hit.best) {
        hit.best = d;
        reach = ReachOf(d);
        // A hit is named by the node its segment starts from. The end node is named only when the
        // tested position is at it.
        hit.node = EarlyNodeAt(b, px, py) ? b : a;
        hit.x = cx;
        hit.y = cy;
    }
}

// The walk of the hit tests over one cache list: closed lists add the segment
// from the last node back to the head. `nearest` is the tolerance-free form.
void WalkSegments(const COldNodeList& list, bool closed, int px, int py, CHit& hit) {
    // The list is a ring, so the closing segment is simply one more step. A closed list of one
    // node still has one segment, of no length; an open one has none and can't be hit.
    const int segments = closed ? list.count : list.count - 1;
    double reach = ReachOf(hit.best);
    COldCurveNode* a = list.head;
    for (int i = 0; i < segments && a; ++i, a = a->next) VisitSegment(a, a->next, px, py, hit, reach);
}

// A hit within the tolerance: its node, place and answer 1.
int TakeHit(const CHit& hit, double u, double tolerance, COldCurveNode** out, int* hx, int* hy) {
    // The root of the best is in coordinate units, and dividing by the units per millimetre makes
    // it comparable with the tolerance in millimetres. A distance equal to the tolerance is no
    // hit, and on a miss the outputs keep their old values.
    if (!hit.node || !(std::sqrt(hit.best) / u < tolerance)) return 0;
    if (out) *out = hit.node;
    if (hx) *hx = hit.x;
    if (hy) *hy = hit.y;
    return 1;
}

int HitList(const COldNodeList* list, bool closed, int x, int y, double tolerance, COldCurveNode** out, int* hx,
            int* hy) {
    if (!list) return 0;
    const double u = EarlyUnits();
    CHit hit;
    // The search starts one millimetre wider than the tolerance, and TakeHit makes the exact
    // decision. With 100 units and a tolerance of 0.5 the limit is 150 units: a segment 60 units
    // away is found by the walk, then refused because 0.6 is not below 0.5.
    hit.best = EarlySq(u * (tolerance + 1));
    WalkSegments(*list, closed, x, y, hit);
    return TakeHit(hit, u, tolerance, out, hx, hy);
}

COldCurveNode* NearestInList(const COldNodeList* list, bool closed, int x, int y, COldCurveNode** out) {
    if (!list || list->IsEmpty()) return nullptr;
    CHit hit;
    // No pair of int positions reaches this limit: the coordinates differ by less than 4.3e9 in
    // each axis, which keeps the squared distance below 3.7e19.
    hit.best = 1e20;
    WalkSegments(*list, closed, x, y, hit);
    // An open list of a single node has no segment to visit, so its head is the answer.
    if (!hit.node) hit.node = list->head;
    if (out) *out = hit.node;
    return hit.node;
}

}  // namespace

int HitEarlyNodeList(const COldNodeList* list, bool closed, int x, int y, double tolerance, COldCurveNode** out,
                     int* hx, int* hy) {
    return HitList(list, closed, x, y, tolerance, out, hx, hy);
}

COldEarlySmoothCurve::~COldEarlySmoothCurve() { FreeCache(); }

void COldEarlySmoothCurve::FreeCache() {
    // The nodes are deleted while the array still holds the lists that lead to them. With the
    // array and the count both reset, CacheList answers none for every index until the next
    // BuildCache, and a second call finds nothing to do.
    for (int i = 0; i < m_nCacheSizes && m_cache; ++i) m_cache[static_cast<std::size_t>(i)].DeleteAll();
    m_cache.reset();
    m_nCacheSizes = 0;
}

// The index is checked against the size count at the time of BuildCache, not the current one.
// EarlySizeIndex gives -1 for an unknown size, which ends here as none, so callers hand its result
// on unchecked and test only the list.
COldNodeList* COldEarlySmoothCurve::CacheList(int sizeIndex) const {
    if (!m_cache || sizeIndex < 0 || sizeIndex >= m_nCacheSizes) return nullptr;
    return &m_cache[static_cast<std::size_t>(sizeIndex)];
}

// Remakes one list with the key points alone; spline points are a separate step. It needs the
// array from an earlier BuildCache and does nothing for an index without a list.
void COldEarlySmoothCurve::BuildCacheOfSize(int sizeIndex) {
    COldNodeList* list = CacheList(sizeIndex);
    if (!list) return;
    list->DeleteAll();
    COldCurveNode* start = FirstPoint(*this);
    COldCurveNode* p = start;
    for (int i = 0; i < m_nodes.count && p; ++i) {
        const COldCurveNode* q = RunNode(p, sizeIndex);
        // The position comes from the size's own node, but the kind word from the point that leads
        // the run, because the nodes behind it are marked as size copies. This way the lists of
        // all sizes carry the same codes.
        list->NewTail(q->x, q->y, p->kindWord, 0);
        p = NextPoint(p);
        if (p == start) break;
    }
}

void COldEarlySmoothCurve::BuildCache() {
    FreeCache();
    const int n = EarlySizeCount();
    if (n < 1) return;
    m_cache = std::make_unique<COldNodeList[]>(static_cast<std::size_t>(n));
    m_nCacheSizes = n;
    // Every size's positions in one walk over the points (as BuildCacheOfSize
    // walks them for one size), then each list made whole in turn, so that a
    // list's nodes lie together.
    thread_local std::vector<const COldCurveNode*> runs;
    runs.clear();
    COldCurveNode* start = FirstPoint(*this);
    COldCurveNode* p = start;
    for (int k = 0; k < m_nodes.count && p; ++k) {
        const COldCurveNode* q = p;
        // Every point adds exactly n entries, with none for a run that ends early, so that point k
        // at size i stands at k * n + i. With three sizes, point 2 at size 1 is entry 7.
        for (int i = 0; i < n; ++i, q = q ? q->next : nullptr) runs.push_back(q);
        p = NextPoint(p);
        if (p == start) break;
    }
    const std::size_t points = runs.size() / static_cast<std::size_t>(n);
    for (int i = 0; i < n; ++i) {
        COldNodeList& list = m_cache[static_cast<std::size_t>(i)];
        for (std::size_t k = 0; k < points; ++k) {
            const COldCurveNode* head = runs[k * static_cast<std::size_t>(n)];
            const COldCurveNode* q = runs[k * static_cast<std::size_t>(n) + static_cast<std::size_t>(i)];
            if (q) list.NewTail(q->x, q->y, head->kindWord, 0);
        }
    }
}

void COldEarlySmoothCurve::FillSplinePoints(int sizeIndex) { FillEarlySplineRuns(CacheList(sizeIndex)); }

void COldEarlySmoothCurve::RebuildCache() { RebuildCacheLike(nullptr); }

// Corners are marked first because BuildCache copies the kind words, and the spline fill must find
// the final codes. The other curve, when given, must not be this one: its lists are read after
// this curve's have been emptied.
void COldEarlySmoothCurve::RebuildCacheLike(const COldEarlySmoothCurve* like) {
    MarkCoincidentCorners();
    BuildCache();
    for (int i = 0; i < m_nCacheSizes; ++i) {
        COldNodeList& list = m_cache[static_cast<std::size_t>(i)];
        // None also when the other curve's cache has fewer sizes; this size is then computed in
        // the usual way.
        const COldNodeList* other = like ? like->CacheList(i) : nullptr;
        if (other && SameKeyNodes(list, *other)) {
            // The same key points give the same spline points: taken over.
            list.DeleteAll();
            const COldCurveNode* q = other->head;
            // Spline points are copied along with the keys, including their ids, which BuildCache
            // leaves at 0.
            for (int k = 0; k < other->count && q; ++k, q = q->next) list.NewTail(q->x, q->y, q->kindWord, q->pointId);
        } else if (list.count > 2) {
            FillSplinePoints(i);
        }
    }
}

// Compares the keys in order with the filled list, passing over its intermediate nodes. Keys K1 K2
// K3 match a filled K1 i i K2 i K3; a differing position or kind word, or a key too many or too
// few, makes the answer false.
bool COldEarlySmoothCurve::SameKeyNodes(const COldNodeList& keys, const COldNodeList& filled) {
    const COldCurveNode* k = keys.head;
    const COldCurveNode* f = filled.head;
    int seen = 0;
    for (int i = 0; i < filled.count && f; ++i, f = f->next) {
        if (f->Code() == kOldIntermediate) continue;
        if (seen >= keys.count || !k || k->x != f->x || k->y != f->y || k->kindWord != f->kindWord) return false;
        k = k->next;
        ++seen;
    }
    // A list of up to two keys gets no spline points, so it must hold none.
    return seen == keys.count && (keys.count > 2 || filled.count == keys.count);
}

// Works on the curve's own points, not only on the cache, and compares their base positions. Two
// neighbours in the same place both become corners: code 1 turns into 2 and code 3 into 0, while
// other codes stay.
void COldEarlySmoothCurve::MarkCoincidentCorners() {
    COldCurveNode* start = FirstPoint(*this);
    COldCurveNode* a = start;
    for (int i = 0; i < m_nodes.count && a; ++i) {
        COldCurveNode* b = NextPoint(a);
        // A curve with a single point is its own neighbour and must not be marked for coinciding
        // with itself.
        if (b == a) break;
        if (EarlyNodeAt(a, b->x, b->y)) {
            for (COldCurveNode* p : {a, b}) {
                if (p->Code() == 1) p->SetCode(2);
                else if (p->Code() == 3) p->SetCode(0);
            }
        }
        // Tested after the comparison, so the pair of last and first point is compared too, on
        // open curves as well as closed ones.
        if (b == start) break;
        a = b;
    }
}

// The one-size form of RebuildCache. It doesn't mark coincident corners, so after points have been
// moved onto each other the full rebuild is needed for the codes to follow.
void COldEarlySmoothCurve::RebuildCacheOfSize(int sizeIndex) {
    BuildCacheOfSize(sizeIndex);
    const COldNodeList* list = CacheList(sizeIndex);
    if (list && list->count > 2) FillSplinePoints(sizeIndex);
}

// Spline points are included in the count, so it is usually larger than the number of the curve's
// points. A size that is not in the list gives 0.
int COldEarlySmoothCurve::GetCacheCount(const COldEarlySize* size) const {
    const COldNodeList* list = CacheList(EarlySizeIndex(size));
    return list ? list->count : 0;
}
// The node belongs to the cache and is gone after the next rebuild or FreeCache, so callers must
// not keep it across one.
COldCurveNode* COldEarlySmoothCurve::GetCacheHead(const COldEarlySize* size) const {
    const COldNodeList* list = CacheList(EarlySizeIndex(size));
    return list ? list->head : nullptr;
}

// The first match from the head wins, and it may be a spline point. The form with a code below
// tells a key point from a spline point at the same place.
COldCurveNode* COldEarlySmoothCurve::FindCacheNodeAt(const COldEarlySize* size, int x, int y) const {
    const COldNodeList* list = CacheList(EarlySizeIndex(size));
    if (!list) return nullptr;
    COldCurveNode* p = list->head;
    for (int i = 0; i < list->count && p; ++i, p = p->next)
        if (EarlyNodeAt(p, x, y)) return p;
    return nullptr;
}
COldCurveNode* COldEarlySmoothCurve::FindCacheNode(const COldEarlySize* size, int x, int y, int code) const {
    const COldNodeList* list = CacheList(EarlySizeIndex(size));
    if (!list) return nullptr;
    COldCurveNode* p = list->head;
    for (int i = 0; i < list->count && p; ++i, p = p->next)
        if (EarlyNodeAt(p, x, y) && p->Code() == code) return p;
    return nullptr;
}

// Steps through the curve's points and the list's key nodes side by side, so the order decides and
// not the position. That keeps two points at one place apart. The node asked for must be the one
// of this size in its point's run; another node is looked up by position only.
COldCurveNode* COldEarlySmoothCurve::CacheNodeOfPoint(const COldEarlySize* size, COldCurveNode* node) const {
    const int si = EarlySizeIndex(size);
    const COldNodeList* list = CacheList(si);
    if (!list || !node) return nullptr;
    COldCurveNode* start = FirstPoint(*this);
    COldCurveNode* p = start;
    COldCurveNode* c = list->head;
    for (int i = 0; i < m_nodes.count && p && c; ++i) {
        if (RunNode(p, si) == node) {
            // A difference here means that the point has moved since the cache was built. The
            // pairing is then dropped in favour of the search by position.
            if (EarlyNodeAt(c, node->x, node->y)) return c;
            break;
        }
        p = NextPoint(p);
        if (p == start) break;
        // Moves on to the next key node. In K0 i i K1 the cursor takes three steps. The step limit
        // ends the loop in a ring that holds nothing but intermediate nodes.
        int steps = 0;
        do {
            c = c->next;
        } while (c->Code() == kOldIntermediate && ++steps < list->count);
    }
    return FindCacheNodeAt(size, node->x, node->y);
}

// The reverse of CacheNodeOfPoint, with the same paired walk. The answer is the size's node within
// the point's run, thus a size copy for the later sizes, and none when no point matches.
COldCurveNode* COldEarlySmoothCurve::PointOfCacheNode(const COldEarlySize* size, COldCurveNode* cacheNode) const {
    const int si = EarlySizeIndex(size);
    const COldNodeList* list = CacheList(si);
    if (!list || !cacheNode) return nullptr;
    COldCurveNode* start = FirstPoint(*this);
    COldCurveNode* p = start;
    COldCurveNode* c = list->head;
    while (c && c->Code() == kOldIntermediate && c != list->Tail()) c = c->next;
    for (int i = 0; i < m_nodes.count && p && c; ++i) {
        if (c == cacheNode) {
            COldCurveNode* q = RunNode(p, si);
            if (EarlyNodeAt(q, cacheNode->x, cacheNode->y)) return q;
            break;
        }
        p = NextPoint(p);
        if (p == start) break;
        int steps = 0;
        do {
            c = c->next;
        } while (c->Code() == kOldIntermediate && ++steps < list->count);
    }
    // Second try, by position alone. A spline point comes here because the paired walk stops only
    // at key nodes; it gets an answer only where it coincides with a point of the curve.
    p = start;
    for (int i = 0; i < m_nodes.count && p; ++i) {
        COldCurveNode* q = RunNode(p, si);
        if (EarlyNodeAt(q, cacheNode->x, cacheNode->y)) return q;
        p = NextPoint(p);
        if (p == start) break;
    }
    return nullptr;
}

// Takes a cache node but answers with a point of the curve: the next key node of the list is
// mapped back through PointOfCacheNode.
COldCurveNode* COldEarlySmoothCurve::CacheNodeAfter(const COldEarlySize* size, COldCurveNode* cacheNode) const {
    const COldNodeList* list = CacheList(EarlySizeIndex(size));
    if (!list || !cacheNode) return nullptr;
    COldCurveNode* c = cacheNode->next;
    for (int i = 0; i < list->count && c->Code() == kOldIntermediate; ++i) c = c->next;
    COldCurveNode* q = PointOfCacheNode(size, c);
    // For a later size the mapped node is a copy. Copies stand behind their point in the ring, so
    // PrevPoint from a copy leads to the point it belongs to, not to the one before that.
    return q && q->Code() == kOldSizeCopy ? PrevPoint(q) : q;
}
// Only the stepping through the cache is reversed. Getting from a copy to its point still goes
// backwards, as in CacheNodeAfter.
COldCurveNode* COldEarlySmoothCurve::CacheNodeBefore(const COldEarlySize* size, COldCurveNode* cacheNode) const {
    const COldNodeList* list = CacheList(EarlySizeIndex(size));
    if (!list || !cacheNode) return nullptr;
    COldCurveNode* c = cacheNode->previous;
    for (int i = 0; i < list->count && c->Code() == kOldIntermediate; ++i) c = c->previous;
    COldCurveNode* q = PointOfCacheNode(size, c);
    return q && q->Code() == kOldSizeCopy ? PrevPoint(q) : q;
}

// Looks at the other nodes first and at the given one last. A curve's only corner is thus its own
// predecessor, and a curve without corners gives none.
COldCurveNode* COldEarlySmoothCurve::PrevCorner(COldCurveNode* node) const {
    if (!node) return nullptr;
    COldCurveNode* p = node->previous;
    for (int i = 0; i < m_nodes.count && p != node; ++i, p = p->previous)
        if (IsCorner(p)) return p;
    return IsCorner(node) ? node : nullptr;
}
COldCurveNode* COldEarlySmoothCurve::NextCorner(COldCurveNode* node) const {
    if (!node) return nullptr;
    COldCurveNode* p = node->next;
    for (int i = 0; i < m_nodes.count && p != node; ++i, p = p->next)
        if (IsCorner(p)) return p;
    return IsCorner(node) ? node : nullptr;
}

void COldEarlySmoothCurve::GetSizeBounds(const COldEarlySize* size, int* minX, int* maxX, int* minY,
                                         int* maxY) const {
    const COldNodeList* list = CacheList(EarlySizeIndex(size));
    // Without a cache list the four outputs are left as they were. An empty list, by contrast,
    // sets them to the start values, with the minimum and maximum not yet meeting any node.
    if (!list) return;
    *minX = *minY = kEarlyMinStart;
    *maxX = *maxY = kEarlyMaxStart;
    COldCurveNode* p = list->head;
    for (int i = 0; i < list->count && p; ++i, p = p->next) {
        *minX = std::min(*minX, p->x);
        *maxX = std::max(*maxX, p->x);
        *minY = std::min(*minY, p->y);
        *maxY = std::max(*maxY, p->y);
    }
}

void COldEarlySmoothCurve::GetBounds(int shownSizes, int* minX, int* maxX, int* minY, int* maxY) const {
    if (!m_cache) return;
    *minX = *minY = kEarlyMinStart;
    *maxX = *maxY = kEarlyMaxStart;
    const COldEarlySize* size = g_EarlyBlock.GetFirstSize();
    for (int s = 0; s < m_nCacheSizes; ++s, size = size ? size->next : nullptr) {
        // The base size always counts, whatever its shown flag. The others count only when the
        // caller asks for shown sizes and their own flag is set; a cached size without an entry in
        // the size list is left out.
        if (s > 0 && (!shownSizes || !size || !size->shown)) continue;
        const COldNodeList& list = m_cache[static_cast<std::size_t>(s)];
        COldCurveNode* p = list.head;
        for (int i = 0; i < list.count && p; ++i, p = p->next) {
            *minX = std::min(*minX, p->x);
            *maxX = std::max(*maxX, p->x);
            *minY = std::min(*minY, p->y);
            *maxY = std::max(*maxY, p->y);
        }
    }
}

// ---- hit tests -------------------------------------------------------------------

int COldEarlySmoothCurve::HitPointOf(bool closed, int x, int y, double tolerance, COldCurveNode** out, int* hx,
                                     int* hy) const {
    COldCurveNode* hit = nullptr;
    if (!HitList(CacheList(0), closed, x, y, tolerance, &hit, hx, hy)) return 0;
    const COldNodeList* list = CacheList(0);
    // A hit on a spline point is passed on to the key node that follows. In K0 i1 i2 K1 a hit
    // between K0 and i1 gives K0, but one between i1 and i2 gives K1.
    for (int i = 0; i < list->count && hit->Code() == kOldIntermediate; ++i) hit = hit->next;
    // This can be none although the answer is 1, when the cache no longer agrees with the points,
    // so callers must test it. The reported place is the one on the polyline, not the position of
    // this point.
    if (out) *out = PointOfCacheNode(g_EarlyBlock.GetFirstSize(), hit);
    return 1;
}

COldCurveNode* COldEarlyClosedCurve::NearestCacheNode(const COldEarlySize* size, int x, int y,
                                                      COldCurveNode** out) const {
    return NearestInList(CacheList(EarlySizeIndex(size)), true, x, y, out);
}
// Answers with a node of the cache, which may be a spline point. HitPoint works on the base size
// only and answers with a point of the curve.
int COldEarlyClosedCurve::HitCache(const COldEarlySize* size, int x, int y, double tolerance, COldCurveNode** out,
                                   int* hx, int* hy) const {
    return HitList(CacheList(EarlySizeIndex(size)), true, x, y, tolerance, out, hx, hy);
}
int COldEarlyClosedCurve::HitPoint(int x, int y, double tolerance, COldCurveNode** out, int* hx, int* hy) const {
    return HitPointOf(true, x, y, tolerance, out, hx, hy);
}

// Prepares many hit tests against one curve: the segment index narrows the search, and the map
// replaces a walk over all points for each hit. Both refer to nodes of the size-0 cache, so the
// object must not be used after that cache is rebuilt.
COldEarlyPointHits::COldEarlyPointHits(const COldEarlyClosedCurve& curve)
    : m_curve(curve), m_index(curve.CacheList(0)) {
    // The curve point of each size-0 cache node as PointOfCacheNode's walk first meets it.
    const COldEarlySize* size = g_EarlyBlock.GetFirstSize();
    const int si = EarlySizeIndex(size);
    const COldNodeList* list = curve.CacheList(si);
    if (!list) return;
    COldCurveNode* start = FirstPoint(curve);
    COldCurveNode* p = start;
    COldCurveNode* c = list->head;
    while (c && c->Code() == kOldIntermediate && c != list->Tail()) c = c->next;
    for (int i = 0; i < curve.GetNodeCount() && p && c; ++i) {
        // An entry already present is kept, because PointOfCacheNode also stops at the first
        // meeting of a cache node.
        m_points.try_emplace(c, COldEarlyCurve::RunNode(p, si));
        p = curve.NextPoint(p);
        if (p == start) break;
        int steps = 0;
        do {
            c = c->next;
        } while (c->Code() == kOldIntermediate && ++steps < list->count);
    }
}

// Follows the steps of the curve's own HitPoint, but visits only the segments the index offers. As
// the later of two equally distant segments wins, the order in which the index lists them decides
// ties.
int COldEarlyPointHits::HitPoint(int x, int y, double tolerance, COldCurveNode** out, int* hx, int* hy) const {
    const COldNodeList* list = m_curve.CacheList(0);
    if (!list) return 0;
    const double u = EarlyUnits();
    CHit hit;
    hit.best = EarlySq(u * (tolerance + 1));
    double reach = ReachOf(hit.best);
    // Only segments whose box lies within the first reach can take the hit.
    const double r = std::sqrt(hit.best) + 2;
    thread_local std::vector<int> near;
    m_index.Near(x - r, x + r, y - r, y + r, near);
    for (int k : near) {
        COldCurveNode* a = m_index.Start(k);
        VisitSegment(a, a->next, x, y, hit, reach);
    }
    COldCurveNode* node = nullptr;
    if (!TakeHit(hit, u, tolerance, &node, hx, hy)) return 0;
    for (int i = 0; i < list->count && node->Code() == kOldIntermediate; ++i) node = node->next;
    if (out) {
        // The prepared point is accepted only if it still lies where its cache node does.
        // Otherwise the full search decides, position fallback included.
        const auto at = m_points.find(node);
        *out = at != m_points.end() && at->second && EarlyNodeAt(at->second, node->x, node->y)
                   ? at->second
                   : m_curve.PointOfCacheNode(g_EarlyBlock.GetFirstSize(), node);
    }
    return 1;
}

// The nodes form a ring even on an open curve, so a plain step back from the head would land on
// the last point. The clamped steps stop at the ends instead.
COldCurveNode* COldEarlyOpenCurve::PrevPointClamped(COldCurveNode* node) const {
    return node == GetHead() ? node : PrevPoint(node);
}
// The point before the head in the ring is the last point of the open curve.
COldCurveNode* COldEarlyOpenCurve::NextPointClamped(COldCurveNode* node) const {
    return node == PrevPoint(GetHead()) ? node : NextPoint(node);
}
// Leaves the given node before testing, so a corner is not its own answer unless it is the head.
// The head ends the search whether or not it is a corner.
COldCurveNode* COldEarlyOpenCurve::PrevCornerClamped(COldCurveNode* node) const {
    COldCurveNode* p = node;
    for (int i = 0; i < m_nodes.count && p && p != GetHead(); ++i) {
        p = PrevPoint(p);
        if (IsCorner(p)) break;
    }
    return p;
}
// The last point takes the part of the head here and is answered even when it is no corner.
COldCurveNode* COldEarlyOpenCurve::NextCornerClamped(COldCurveNode* node) const {
    COldCurveNode* last = PrevPoint(GetHead());
    COldCurveNode* p = node;
    for (int i = 0; i < m_nodes.count && p && p != last; ++i) {
        p = NextPoint(p);
        if (IsCorner(p)) break;
    }
    return p;
}
COldCurveNode* COldEarlyOpenCurve::NearestCacheNode(const COldEarlySize* size, int x, int y,
                                                    COldCurveNode** out) const {
    return NearestInList(CacheList(EarlySizeIndex(size)), false, x, y, out);
}
int COldEarlyOpenCurve::HitCache(const COldEarlySize* size, int x, int y, double tolerance, COldCurveNode** out,
                                 int* hx, int* hy) const {
    return HitList(CacheList(EarlySizeIndex(size)), false, x, y, tolerance, out, hx, hy);
}
int COldEarlyOpenCurve::HitPoint(int x, int y, double tolerance, COldCurveNode** out, int* hx, int* hy) const {
    return HitPointOf(false, x, y, tolerance, out, hx, hy);
}

// ---- elements on an outline --------------------------------------------------------

int COldEarlyCurve::ValidateOutlineLinks(const COldEarlyClosedCurve* outline) {
    // Checks each element's first point against the outline and keeps the element's fourth part, a
    // single node, on a point of it. Elements whose first point is off the outline are removed,
    // and the answer is their number. The outline's size-0 cache must be current, since HitPoint
    // reads it.
    if (m_nodes.count <= 0 || !m_nodes.head || !outline) return 0;
    const int n = EarlySizeCount();
    if (n < 1) return 0;
    // In millimetres, as the hit test scales it by the units per millimetre itself.
    const double tolerance = 0.5;
    int removed = 0;
    // Each removal shortens the list by 2N + 2 nodes, so restarts are bounded.
    for (bool restart = true; restart && m_nodes.count > 0;) {
        restart = false;
        COldCurveNode* e = m_nodes.head;
        for (int guard = 0; guard <= m_nodes.count; ++guard) {
            // A whole element: P's run, Q's run, two single nodes, then the next element.
            if (!e->IsPoint()) return removed;
            // N nodes on from a point, its run is over and the next point must stand there. With
            // three sizes an element is 3 + 3 + 1 + 1 = 8 nodes. At the first element of another
            // shape the check stops and leaves the rest alone.
            COldCurveNode* q = RunNode(e, n);
            if (!q->IsPoint() || NextPoint(e) != q) return removed;
            COldCurveNode* s1 = RunNode(q, n);
            COldCurveNode* r = s1->next;
            if (s1->IsPoint() || s1->Code() == kOldSizeCopy || r->IsPoint() || r->Code() == kOldSizeCopy)
                return removed;
            COldCurveNode* nextE = r->next;
            if (nextE != m_nodes.head && !nextE->IsPoint()) return removed;
            COldCurveNode* hit = nullptr;
            int hx = 0, hy = 0;
            const bool onOutline = outline->HitPoint(e->x, e->y, tolerance, &hit, &hx, &hy) != 0;
            if (outline->FindPointAt(r->x, r->y) && onOutline) {
                // unchanged
            } else if (onOutline && hit) {
                // The node is put onto the outline point named by the hit, not onto the nearest
                // place on the line, so that FindPointAt can find a point there the next time.
                r->x = hit->x;
                r->y = hit->y;
                // Only bits 8 to 15 are replaced; the code below and the bits above survive. A
                // word of 0x10105 becomes 0x10305.
                r->kindWord = (r->kindWord & ~0xFF00) | 0x300;
            } else {
                const bool wasHead = nextE == m_nodes.head;
                COldCurveNode* p = e;
                // The whole element goes, 2N + 2 nodes, each removal leading on to the next node.
                // Taking fewer would shift the layout that every later element is read by.
                for (int k = 0; k < 2 * n + 2 && p && m_nodes.count > 0; ++k) p = RemoveNode(p);
                ++removed;
                if (m_nodes.count <= 0) {
                    m_nodes.Init();
                    return removed;
                }
                (void)wasHead;
                // The removal may have taken the head, and the walk ends by comparing with it, so
                // checking begins again from the new head. Elements already put right simply pass.
                restart = true;
                break;
            }
            e = nextE;
            if (e == m_nodes.head) break;
        }
    }
    return removed;
}

// ---- polylines, containment, between, aside ---------------------------------------------

void COldEarlySmoothCurve::GetCachePolyline(const COldEarlySize* size, std::vector<CPoint>& out) const {
    // Emptied before the list is looked up, so a size without a cache gives an empty polyline
    // rather than the previous content.
    out.clear();
    const COldNodeList* list = CacheList(EarlySizeIndex(size));
    if (!list) return;
    const COldCurveNode* p = list->head;
    for (int i = 0; i < list->count && p; ++i, p = p->next) out.emplace_back(p->x, p->y);
}

// Tests against the base size's cached polyline with its spline points, so the result follows the
// curved outline and is only as current as the cache.
int COldEarlySmoothCurve::ContainsPoint(int x, int y) const {
    std::vector<CPoint> poly;
    GetCachePolyline(g_EarlyBlock.GetFirstSize(), poly);
    return PointInPolygonByRay(x, y, poly.data(), static_cast<int>(poly.size()));
}

// Goes by the order from the head, size copies included. The same node given twice counts as
// before, and so does a pair of which neither is on the curve.
int COldEarlySmoothCurve::IsBefore(const COldCurveNode* a, const COldCurveNode* b) const {
    const COldCurveNode* p = m_nodes.head;
    for (int i = 0; i < m_nodes.count && p; ++i, p = p->next) {
        if (p == a) return 1;
        if (p == b) return 0;
    }
    return 1;
}

namespace {

// The two limits must be nodes of this very list, since they are compared with the hit as
// pointers. On a closed list the range may run across the head.
int HitBetweenIn(const COldNodeList* list, bool closed, int x, int y, double tolerance, COldCurveNode* first,
                 COldCurveNode* last, int* hx, int* hy) {
    if (!first || !last || !list) return 0;
    COldCurveNode* hit = nullptr;
    int px = 0, py = 0;
    if (!HitList(list, closed, x, y, tolerance, &hit, &px, &py)) return 0;
    // The place is reported as soon as the list is hit, even when the answer turns out to be 0
    // because the hit lies outside the range.
    if (hx) *hx = px;
    if (hy) *hy = py;
    const COldCurveNode* p = first;
    // A hit is named by the start of its segment, so the last node stands for the segment beyond
    // the range and is left out. Equal limits give an empty range.
    for (int i = 0; i < list->count && p && p != last; ++i, p = p->next)
        if (p == hit) return 1;
    // On a closed list a position exactly at the last node still counts. An open list refuses it.
    return closed && hit == last && EarlyNodeAt(last, x, y) ? 1 : 0;
}

}  // namespace

int COldEarlyClosedCurve::HitBetween(const COldEarlySize* size, int x, int y, double tolerance, COldCurveNode* first,
                                     COldCurveNode* last, int* hx, int* hy) const {
    return HitBetweenIn(CacheList(EarlySizeIndex(size)), true, x, y, tolerance, first, last, hx, hy);
}
int COldEarlyOpenCurve::HitBetween(const COldEarlySize* size, int x, int y, double tolerance, COldCurveNode* first,
                                   COldCurveNode* last, int* hx, int* hy) const {
    return HitBetweenIn(CacheList(EarlySizeIndex(size)), false, x, y, tolerance, first, last, hx, hy);
}

// Finds a place at the given length beside the curve: it looks a little way back and forward along
// the size's polyline, halves the angle between the two directions, and turns the result by the
// given angle. Without a cache, or with no direction to be had, the output is the input position.
void COldEarlyClosedCurve::PointAside(const COldEarlySize* size, int x, int y, double length, int angle, int* outX,
                                      int* outY) const {
    *outX = x;
    *outY = y;
    const COldNodeList* list = CacheList(EarlySizeIndex(size));
    COldCurveNode* c = NearestCacheNode(size, x, y, nullptr);
    if (!list || !c) return;
    const double u = EarlyUnits();
    auto walk = [&](COldCurveNode* start, bool forward) {
        COldCurveNode* b = start;
        double d = std::sqrt(EarlyDist2(x, y, b->x, b->y));
        // The distance adds up along the nodes. The walk stops at a point of the curve once one
        // millimetre is covered, or at any node from five millimetres on, so that very short
        // segments don't set the direction.
        for (int i = 0; i < list->count && d < 5 * u && !(b->IsPoint() && d >= u); ++i) {
            COldCurveNode* n = forward ? b->next : b->previous;
            d += std::sqrt(EarlyDist2(b->x, b->y, n->x, n->y));
            b = n;
        }
        return b;
    };
    const COldCurveNode* b = walk(c, false);
    // The nearest node is the start of the hit segment, so the backward walk begins there and the
    // forward one at the segment's end.
    const COldCurveNode* f = walk(c->next, true);
    const CPoint p(x, y);
    const double ab = LineAngle(p, CPoint(b->x, b->y)), af = LineAngle(p, CPoint(f->x, f->y));
    const double g = af - ab;
    // Both cases give the middle of the sweep from the forward to the backward direction, so the
    // result stays on one side of the curve wherever the angles wrap. With back at 0 and forward
    // at 90 degrees the turn is 135, giving 225. With back at 90 and forward at 0 it is 45, giving
    // 45.
    double turn = g > 0 ? 3.1415926536 - g / 2 : -g / 2;
    if (turn <= -6.2831853072) turn += 6.2831853072;
    else if (turn >= 6.2831853072) turn -= 6.2831853072;
    double vx = double(f->x) - x, vy = double(f->y) - y;
    const double rx = vx * std::cos(turn) - vy * std::sin(turn), ry = vy * std::cos(turn) + vx * std::sin(turn);
    const double len = std::hypot(rx, ry);
    if (len == 0) return;
    // The length is in coordinate units; unlike a tolerance it is not scaled by the units per
    // millimetre.
    const int qx = RoundClamp(rx / len * length), qy = RoundClamp(ry / len * length);
    // The angle comes in tenths of a degree: 450 stands for 45 degrees.
    const double t = angle * 0.1 / 180 * 3.14159265359;
    *outX = RoundClamp(x + static_cast<double>(RoundClamp(qx * std::cos(t) - qy * std::sin(t))));
    *outY = RoundClamp(y + static_cast<double>(RoundClamp(qy * std::cos(t) + qx * std::sin(t))));
}

// ---- per-size polylines of the points ------------------------------------------------------

namespace {


// From first to last (both included), or once around when last is none (and
// then closed on first again); size -1 takes each node's own position.
int PolylineWalk(COldNodeList& out, const COldEarlyCurve& curve, COldCurveNode* first, COldCurveNode* last,
                 bool close, int sizeIndex) {
    // The list is appended to and not cleared, so callers can join several ranges. Curves of kind
    // 11 contribute nothing.
    if (curve.GetKind() == 11 || !first) return 0;
    const int before = out.count;
    COldCurveNode* p = first;
    COldCurveNode* firstTaken = nullptr;
    for (int i = 0; i < curve.GetNodeCount() && p; ++i) {
        const int code = p->Code();
        if (EarlyIsRunCode(code) || EarlyIsFixedCode(code)) {
            // Only nodes that lead a run have a position for each size; fixed nodes lie in the
            // same place in all of them. Sizes 0 and -1 both come down to the node's own position.
            const COldCurveNode* q = EarlyIsRunCode(code) && sizeIndex > 0 ? COldEarlyCurve::RunNode(p, sizeIndex) : p;
            out.NewTail(q->x, q->y, p->kindWord, 0);
            if (!firstTaken) firstTaken = p;
        }
        // Tested after the node has been taken, which is what includes the last node in the range.
        if (p == last) break;
        p = p->next;
        if (!last && p == first) break;
    }
    // Closes on the first node taken, which need not be the one the walk began at, and at the
    // position of the same size. The closing node is part of the returned count.
    if (close && firstTaken) {
        const COldCurveNode* q =
            EarlyIsRunCode(firstTaken->Code()) && sizeIndex > 0 ? COldEarlyCurve::RunNode(firstTaken, sizeIndex) : firstTaken;
        out.NewTail(q->x, q->y, firstTaken->kindWord, 0);
    }
    return out.count - before;
}

}  // namespace

// Goes once around from the head without repeating it, even when the curve is closed. The forms
// that start from a given node add the closing node.
int BaseSizePolyline(COldNodeList& out, const COldEarlyCurve& curve) {
    return PolylineWalk(out, curve, curve.GetHead(), nullptr, false, 0);
}
int BaseSizePolylineRange(COldNodeList& out, const COldEarlyCurve& curve, COldCurveNode* first, COldCurveNode* last) {
    return PolylineWalk(out, curve, first, last, false, 0);
}
int BaseSizePolylineFrom(COldNodeList& out, const COldEarlyCurve& curve, COldCurveNode* first) {
    return PolylineWalk(out, curve, first, nullptr, true, 0);
}
int SizePolyline(COldNodeList& out, const COldEarlyCurve& curve, int sizeIndex) {
    return PolylineWalk(out, curve, curve.GetHead(), nullptr, false, sizeIndex);
}
int SizePolylineRange(COldNodeList& out, const COldEarlyCurve& curve, COldCurveNode* first, COldCurveNode* last,
                      int sizeIndex) {
    return PolylineWalk(out, curve, first, last, false, sizeIndex);
}
int SizePolylineFrom(COldNodeList& out, const COldEarlyCurve& curve, COldCurveNode* first, int sizeIndex) {
    return PolylineWalk(out, curve, first, nullptr, true, sizeIndex);
}

// ---- crossings ------------------------------------------------------------------------------

namespace {

// One crossing, with the points of the first curve on either side of it.
struct CCross {
    COldCurveNode* a = nullptr;
    COldCurveNode* b = nullptr;
    CPoint p;
};

// Positions that differ by at most one unit in both axes are the same crossing, since rounding can
// split one in two: (10,10) and (11,11) are one, (10,10) and (12,10) are two. The difference is
// taken in double so that distant ints can't overflow.
bool Apart(CPoint p, CPoint q) { return std::abs(double(p.x) - q.x) > 1 || std::abs(double(p.y) - q.y) > 1; }

// The crossings of one segment with the first curve's node segments, up to `most`.
int SegmentCrossings(const COldEarlyCurve& first, const COldCurveNode* s, const COldCurveNode* e, int most,
                     CCross* found) {
    int count = 0;
    COldCurveNode* a = first.GetHead();
    for (int i = 0; i < first.GetNodeCount() && a && count < most; ++i) {
        COldCurveNode* b = first.NextNode(a);
        int x = 0, y = 0;
        if (OldIntersectSegments(a->x, a->y, b->x, b->y, s->x, s->y, e->x, e->y, &x, &y) == 1) {
            const CPoint p(x, y);
            bool take = true;
            // A crossing at a node shared by two segments is found on both of them and must be
            // kept once.
            for (int k = 0; k < count; ++k) take = take && Apart(p, found[k].p);
            if (take) {
                // Where a segment ends in a size copy or another node from that code upwards, the
                // neighbouring point is recorded instead: backwards for the start, forwards for
                // the end.
                found[count].a = a->Code() >= kOldSizeCopy ? first.PrevPoint(a) : a;
                found[count].b = b->Code() >= kOldSizeCopy ? first.NextPoint(b) : b;
                found[count].p = p;
                ++count;
            }
        }
        a = b;
        // The segment leading back to the head has been tested by now, so the first curve is
        // treated as closed.
        if (a == first.GetHead()) break;
    }
    return count;
}

}  // namespace

// Records at most two distinct crossings with the nodes around them. The node pairs are cleared
// first, so an unused pair is none, but the two places keep their old values; the returned count
// tells which are valid.
int COldCurveCrossing::FindCrossings(COldEarlyPiece*, const COldEarlyCurve& first, const COldEarlyCurve& second) {
    first1[0] = first1[1] = first2[0] = first2[1] = nullptr;
    second1[0] = second1[1] = second2[0] = second2[1] = nullptr;
    int result = 0;
    COldCurveNode* s = second.GetHead();
    // One segment fewer than there are nodes: the second curve is taken as open, without a segment
    // from its end back to its head.
    for (int i = 0; i < second.GetNodeCount() - 1 && s && result < 2; ++i, s = s->next) {
        CCross found[2];
        const int n = SegmentCrossings(first, s, s->next, 2, found);
        for (int k = 0; k < n && result < 2; ++k) {
            // A crossing at an inner node of the second curve turns up again on the following
            // segment and is not counted as the second one.
            if (result == 1 && !Apart(found[k].p, point1)) continue;
            COldCurveNode** f = result == 0 ? first1 : first2;
            COldCurveNode** g = result == 0 ? second1 : second2;
            f[0] = found[k].a;
            f[1] = found[k].b;
            g[0] = s;
            g[1] = s->next;
            (result == 0 ? point1 : point2) = found[k].p;
            ++result;
        }
    }
    return result;
}

// Counts rather than pairs up, and leaves the recorded nodes as they are. Different segments of
// the second curve are not compared, so a crossing at their common node counts for each. The loop
// stops once more than two are found, and the result can exceed three: two from one segment and
// three from the next give 5.
int COldCurveCrossing::FindCrossingPoints(const COldEarlyCurve& first, const COldEarlyCurve& second) {
    int result = 0;
    int recorded = 0;
    COldCurveNode* s = second.GetHead();
    for (int i = 0; i < second.GetNodeCount() - 1 && s && result <= 2; ++i, s = s->next) {
        CCross found[3];
        const int n = SegmentCrossings(first, s, s->next, 3, found);
        for (int k = 0; k < n && recorded < 2; ++k) (recorded++ == 0 ? point1 : point2) = found[k].p;
        result += n;
    }
    return result;
}

int COldCurveCrossing::HasNodeAt(const COldEarlyCurve& curve, CPoint point) {
    const COldCurveNode* p = curve.GetHead();
    for (int i = 0; i < curve.GetNodeCount() && p; ++i, p = p->next)
        if (EarlyNodeAt(p, point.x, point.y)) return 1;
    return 0;
}

// ---- spreading a point by a spread element -------------------------------------------------

namespace {

// A size without an entry has the amount 0, so the amount lists may be shorter than the size list.
int AmountOf(const std::vector<int>& amounts, int sizeIndex) {
    return sizeIndex >= 0 && static_cast<std::size_t>(sizeIndex) < amounts.size()
               ? amounts[static_cast<std::size_t>(sizeIndex)]
               : 0;
}

// Straight interpolation: for c = 25 between 0 and 100, with amounts 0 and 40, the result is 10.
// Equal limits would divide by zero and give the first amount.
double Between(double c, double c0, double c1, double a0, double a1) {
    if (c1 == c0) return a0;
    return a0 + (a1 - a0) * (c - c0) / (c1 - c0);
}

}  // namespace

// The amount for one size depends on where the position lies between the start and the end of the
// spread: by x in mode 1, by y in mode 2, otherwise by its projection onto the line from start to
// end.
int COldEarlySpread::AmountAt(int sizeIndex, CPoint at) const {
    const int a1 = AmountOf(startAmounts, sizeIndex), a2 = AmountOf(middleAmounts, sizeIndex);
    const int a3 = AmountOf(endAmounts, sizeIndex);
    if (hasMiddle ? (a1 == a2 && a2 == a3) : a1 == a3) return a1;
    // The coordinates of the point, the start, the middle and the end along the spread.
    const double ux = static_cast<double>(end.x) - start.x, uy = static_cast<double>(end.y) - start.y;
    const double length = std::sqrt(ux * ux + uy * uy);
    const auto along = [&](CPoint p) {
        if (mode == 1) return static_cast<double>(p.x);
        if (mode == 2) return static_cast<double>(p.y);
        // With start and end in one place every coordinate is 0, and the range test below then
        // gives the start amount.
        if (length == 0.0) return 0.0;
        return ((static_cast<double>(p.x) - start.x) * ux + (static_cast<double>(p.y) - start.y) * uy) / length;
    };
    double c = along(at);
    const double c1 = along(start), c3 = along(end);
    // Within five units of an end the position counts as that end and gets its full amount rather
    // than a slightly smaller or larger one.
    if (mode == 3) {
        if (std::fabs(c - c1) <= 5.0) c = c1;
        if (std::fabs(c - c3) <= 5.0) c = c3;
    }
    // In modes 1 and 2 the end may have the smaller coordinate. Positions outside the range take
    // the amount of the end they lie beyond, with nothing extrapolated.
    const bool rising = c3 >= c1;
    const double lo = rising ? c1 : c3, hi = rising ? c3 : c1;
    if (c <= lo) return rising ? a1 : a3;
    if (c >= hi) return rising ? a3 : a1;
    if (!hasMiddle) return EarlyTrunc(Between(c, c1, c3, a1, a3));
    // A middle outside the range is pulled to its nearer end, so the two parts together always
    // cover exactly the stretch from start to end.
    const double cm = std::clamp(along(middle), lo, hi);
    // For a falling spread from 100 to 0 with the middle at 60, the position 80 lies before the
    // middle, halfway in the first part. Amounts of 0 at the start and 20 in the middle give 10.
    const bool beforeMiddle = rising ? c <= cm : c >= cm;
    return EarlyTrunc(beforeMiddle ? Between(c, c1, cm, a1, a2) : Between(c, cm, c3, a2, a3));
}

namespace {

// Moves the size copies of a point and leaves the point itself, the base size, where it is. With
// fewer than two sizes there is nothing to move and the answer is 0.
int MoveBySpread(COldCurveNode* point, const COldEarlySpread& spread, const COldCurveCrossing& crossing,
                 int farSign) {
    const int n = EarlySizeCount();
    if (!point || !point->IsPoint() || n < 2) return 0;
    // The far side: beyond crossing 1 along the first curve's recorded segment.
    int sign = -farSign;
    if (crossing.first1[0] && crossing.first1[1]) {
        const double dx = static_cast<double>(crossing.first1[1]->x) - crossing.first1[0]->x;
        const double dy = static_cast<double>(crossing.first1[1]->y) - crossing.first1[0]->y;
        // Positive when the point lies past crossing 1 in the direction of the recorded segment. A
        // point exactly at the crossing, or a crossing without recorded nodes, gets the near
        // side's sign, so FindCrossings must have run for the sides to differ.
        const double beyond = (static_cast<double>(point->x) - crossing.point1.x) * dx +
                              (static_cast<double>(point->y) - crossing.point1.y) * dy;
        if (beyond > 0) sign = farSign;
    }
    // Every size's amount is read at the base position, which this function doesn't change. Using
    // a copy's own position would make the amount depend on its grading.
    const CPoint at(point->x, point->y);
    const double ux = static_cast<double>(spread.end.x) - spread.start.x;
    const double uy = static_cast<double>(spread.end.y) - spread.start.y;
    const double length = std::sqrt(ux * ux + uy * uy);
    COldCurveNode* copy = point->next;
    // Copy i directly follows its point as the i-th node and belongs to size i. A run shorter than
    // the size count ends the loop before the next point is touched.
    for (int i = 1; i < n && copy && copy->Code() == kOldSizeCopy; ++i, copy = copy->next) {
        const double amount = static_cast<double>(sign) * spread.AmountAt(i, at);
        double mx = 0.0, my = 0.0;
        if (spread.mode == 1) mx = amount;
        else if (spread.mode == 2) my = amount;
        else if (length > 0.0) mx = amount * ux / length, my = amount * uy / length;
        copy->x = EarlyTrunc(copy->x + mx);
        copy->y = EarlyTrunc(copy->y + my);
    }
    return 1;
}

}  // namespace

// Points past crossing 1 are moved against the spread, the others along it.
int COldCurveCrossing::SpreadPoint(COldCurveNode* point, const COldEarlySpread& spread) const {
    return MoveBySpread(point, spread, *this, -1);
}

// The same move with both signs reversed. As the base point stays put, side and amounts are the
// same as in SpreadPoint, so in modes 1 and 2, where whole amounts are added, it brings the copies
// back to where they were.
int COldCurveCrossing::SpreadPointBack(COldCurveNode* point, const COldEarlySpread& spread) const {
    return MoveBySpread(point, spread, *this, 1);
}
