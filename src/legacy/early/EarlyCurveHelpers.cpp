/*
 * Reads, splits and aligns node rings of early pieces. The mark lookup and the path comparison
 * only walk a curve and leave it unchanged, while the split and the dart snap edit nodes in place.
 * The split works on two lists: it searches the size 0 polyline cache for the crossing, maps the
 * hit back to a node of the curve, inserts there and rebuilds the cache. Walks over a ring are
 * bounded by a node or curve count, since a ring has no end to stop at.
 */
#include "legacy/early/EarlyCurveHelpers.h"

#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyCurve.h"
#include "legacy/early/EarlyPiece.h"
#include "legacy/entities/OldHelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool IsMark(const COldCurveNode* n) { return n && n->Code() == kOldParameterNode; }
int MarkLow(const COldCurveNode* m) { return static_cast<short>(m->x & 0xFFFF); }
// A mark packs two signed 16-bit values into x, and the cast restores the sign: x = 0x0005FFFE
// gives high 5 and low -2.
int MarkHigh(const COldCurveNode* m) { return static_cast<short>((m->x >> 16) & 0xFFFF); }
// The low half of y, except for the types that take the whole word.
int MarkType(const COldCurveNode* m) {
    const int t = m->y & 0xFFFF;
    const bool whole = t == 13 || t == 14 || (t >= 18 && t <= 21);
    return whole ? m->y : t;
}

double Chord(const COldCurveNode* a, const COldCurveNode* b) {
    if (!a || !b) return 0.0;
    return std::hypot(static_cast<double>(b->x) - a->x, static_cast<double>(b->y) - a->y);
}

// The length of the way from a to b over the main nodes; endless when b is
// not reached within the node count.
double MainPathLength(const COldEarlyCurve& curve, COldCurveNode* a, const COldCurveNode* b) {
    if (!a || !b) return std::numeric_limits<double>::infinity();
    double length = 0.0;
    COldCurveNode* p = a;
    // The target is tested after each step, so a == b would measure a full round; the caller
    // handles that case first.
    for (int i = 0; i < curve.GetNodeCount(); ++i) {
        COldCurveNode* n = curve.NextNode(p);
        if (!n || n == p) break;
        length += Chord(p, n);
        if (n == b) return length;
        p = n;
    }
    return std::numeric_limits<double>::infinity();
}

bool InBox(int x, int y, int x1, int y1, int x2, int y2) {
    return std::min(x1, x2) <= x && x <= std::max(x1, x2) && std::min(y1, y2) <= y && y <= std::max(y1, y2);
}
// At or beyond b in both axes, seen from a.
bool BeyondEnd(int x, int y, const COldCurveNode* a, const COldCurveNode* b) {
    // Together with the box test this accepts what lies from a onwards. With a = (0,0) and b =
    // (10,0), (15,0) passes here, (5,0) passes the box, and (-5,0) fails both.
    const bool inX = b->x >= a->x ? x >= b->x : x <= b->x;
    const bool inY = b->y >= a->y ? y >= b->y : y <= b->y;
    return inX && inY;
}

// The source point's size copies lent to the target's, as far as both runs
// go on with size copies.
void CopySizePositions(const COldCurveNode* from, COldCurveNode* to) {
    // Both pointers step before copying, so size 0 is left to the caller.
    for (int s = 1; s < EarlySizeCount(); ++s) {
        from = from->next;
        to = to->next;
        if (!from || !to || from->Code() != kOldSizeCopy || to->Code() != kOldSizeCopy) return;
        to->x = from->x;
        to->y = from->y;
    }
}

constexpr int kOutlineDartMark = 0x800;
constexpr double kDartSnapMM = 2.0;

// 1 when the dart end now sits on an outline point.
bool SnapEnd(const COldEarlyCurve& outline, COldCurveNode* end) {
    COldCurveNode* on = outline.FindPointAt(end->x, end->y);
    if (!on && !outline.FindNearNode(end->x, end->y, kDartSnapMM, &on, 0)) return false;
    // Or-ed in, so the code and other flags in the kind word stay.
    on->kindWord |= kOutlineDartMark;
    end->x = on->x;
    end->y = on->y;
    CopySizePositions(on, end);
    return true;
}

}  // namespace

void GetEarlyNodeMarkValues(const COldEarlyCurve& curve, COldCurveNode* node, int* type, int* high, int* low) {
    *type = 6;
    *high = *low = 0;
    if (!node) return;
    // NextNode passes over size copies and marks, so the node just before its result is this
    // point's mark if it has one.
    const COldCurveNode* main = curve.NextNode(node);
    if (main && IsMark(main->previous)) {
        *type = MarkType(main->previous);
        *high = MarkHigh(main->previous);
        *low = MarkLow(main->previous);
        return;
    }
    const int count = curve.GetNodeCount();
    double before = 0.0;
    int start = 0, end = 0;
    COldCurveNode* p = node->previous;
    for (int i = 0; i < count && p && p != node; ++i, p = p->previous) {
        if (IsMark(p)) {
            start = MarkLow(p);
            // The walk stops at the mark, before reaching the marked point, so the chord leaving
            // that point is added here.
            COldCurveNode* marked = curve.PrevPoint(p);
            before += Chord(marked, curve.NextPoint(marked));
            break;
        }
        if (p->IsPoint()) before += Chord(p, curve.NextPoint(p));
    }
    // For example, start 10, end 20, 30 units before the node and 40 in total give 10 + 10 * 30 /
    // 40 = 17.5, truncated to 17.
    double total = before;
    p = node->next;
    for (int i = 0; i < count && p && p != node; ++i, p = p->next) {
        if (IsMark(p)) {
            end = MarkHigh(p);
            break;
        }
        if (p->IsPoint()) total += Chord(curve.PrevPoint(p), p);
    }
    // Two marks with no length between them: the start value holds.
    const int value = total > 0.0 ? EarlyTrunc(start + (end - start) * before / total) : start;
    *high = *low = value;
}

int IsForwardPathShorter(const COldEarlyCurve& curve, COldCurveNode* a, COldCurveNode* b) {
    if (a == b) return 1;
    // A tie gives 1, and so do two endless ways.
    return MainPathLength(curve, a, b) <= MainPathLength(curve, b, a) ? 1 : 0;
}

COldCurveNode* SplitEarlyOutlineAtRay(COldEarlyCurve& outline, const COldCurveNode* a, const COldCurveNode* b) {
    auto* smooth = dynamic_cast<COldEarlySmoothCurve*>(&outline);
    if (!smooth || !a || !b) return nullptr;
    // An existing cache is used as it stands, so it must already match the curve's nodes.
    if (!smooth->HasCache()) smooth->RebuildCache();
    const COldEarlySize* first = g_EarlyBlock.GetFirstSize();
    const COldNodeList* list = smooth->CacheList(0);
    if (!first || !list || list->IsEmpty()) return nullptr;
    COldCurveNode* q = list->head;
    for (int i = 0; i < list->count && q && q->next; ++i, q = q->next) {
        COldCurveNode* r = q->next;
        int x = 0, y = 0;
        const int code = OldIntersectSegments(a->x, a->y, b->x, b->y, q->x, q->y, r->x, r->y, &x, &y);
        if (code != 1 && code != 2) continue;
        // A crossing behind a is refused. The first accepted segment in list order wins, even if a
        // later one crosses nearer to a.
        if (!InBox(x, y, a->x, a->y, b->x, b->y) && !BeyondEnd(x, y, a, b)) continue;
        if (!InBox(x, y, q->x, q->y, r->x, r->y)) continue;
        // The crossing goes before the next drafted point after the segment.
        COldCurveNode* key = r;
        // Spline points exist only in the cache, so the search moves on to a node that has a
        // counterpart in the curve.
        for (int k = 0; k < list->count && key && !key->IsPoint(); ++k) key = key->next;
        COldCurveNode* before = key && key->IsPoint() ? smooth->PointOfCacheNode(first, key) : nullptr;
        if (!before) return nullptr;
        COldCurveNode* made = outline.NewBefore(before, x, y, kOldFollowingCorner, 0);
        if (!made) return nullptr;
        COldCurveNode* last = made;
        // Keeps the rule of one node per size: with three sizes, the corner gets two copies, all
        // at the crossing.
        for (int s = 1; s < EarlySizeCount() && last; ++s) last = outline.NewAfter(last, x, y, kOldSizeCopy, 0);
        smooth->RebuildCache();
        return made;
    }
    return nullptr;
}

void SnapEarlyDartsToOutline(COldEarlyPiece& piece) {
    COldEarlyCurve* outline = nullptr;
    if (!piece.FindCurve(0, &outline) || !outline) return;
    COldEarlyCurve* c = piece.GetFirstCurve();
    const int curves = piece.GetCurveCount();
    for (int i = 0; i < curves && c; ++i) {
        // Taken first because c may be removed below.
        COldEarlyCurve* following = c->next;
        COldCurveNode* leg = c->GetKind() == 6 ? c->GetHead() : nullptr;
        if (leg) {
            // The other leg end is the third point, two on from the head.
            COldCurveNode* otherLeg = c->NextPoint(c->NextPoint(leg));
            if (!SnapEnd(*outline, leg) || !otherLeg || !SnapEnd(*outline, otherLeg)) {
                // Read before the removal, since afterwards no curve would be left to go on to.
                const bool last = piece.GetCurveCount() == 1;
                piece.RemoveCurve(c);
                if (last) return;
            }
        }
        c = following;
    }
}
