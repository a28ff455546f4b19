/*
 * Moves the points between two anchors so that each size's run follows its own anchors, and turns
 * key points into drawable spline nodes. Grading copies one span of the curve's node ring into a
 * list per size, moves the nodes inside those lists, then walks the ring again from the same start
 * node to put the positions back. The two walks have to step over the same points in the same
 * order, because list entries are matched to curve nodes by position only. The spline half works
 * on a plain node list: it finds runs, has spline nodes built from each run's key points and
 * inserts them between the existing nodes. A thread-local memo, when one is alive, lets equal runs
 * reuse the nodes built before.
 */
#include "legacy/early/EarlyGrading.h"

#include "geometry/PointsLines.h"
#include "geometry/Splines.h"
#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyMath.h"
#include "legacy/entities/OldHelpers.h"
#include "platform/Rounding.h"

#include <cmath>
#include <memory>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Nodes with these four codes keep their place in grading, even in the middle of a run that moves.
bool IsMovable(int c) { return c != 101 && c != 102 && c != 103 && c != 128; }
// Code 3 ends a span here, while the cache tests further down count it as a smooth point, so the
// two sets of tests are not interchangeable.
bool IsAnchor(const COldCurveNode* n) { return n->Code() == 0 || n->Code() == 3; }
bool IsFollowing(const COldCurveNode* n) { return n->Code() == 1 || n->Code() == 2 || n->Code() == 100; }

void Append(COldNodeList& list, int x, int y, int kindWord) { list.NewTail(x, y, kindWord, 0); }

// The split walk from first: up to (and including) last, or once around when
// `last` is none; `lastRun` takes the whole run of the last node.
int SplitWalk(COldNodeList* lists, const COldEarlyCurve& curve, COldCurveNode* first, COldCurveNode* last,
              bool pairs) {
    // The lists are appended to and not cleared, and the caller has to supply one per size.
    const int n = EarlySizeCount();
    if (n < 1 || curve.GetKind() == 11 || !first) return 0;
    int points = 0;
    COldCurveNode* p = first;
    int steps = 0;
    const int limit = curve.GetNodeCount();
    bool started = false;
    // Steps count curve nodes, not points: a run code uses up n of them at once. The bound ends
    // the walk even when `last` is not met on the ring.
    while (steps < limit + 1) {
        if (started && last == nullptr && p == first) break;
        started = true;
        const int code = p->Code();
        const bool atLast = p == last;
        int advance = 1;
        if (EarlyIsRunCode(code)) {
            for (int i = 0; i < n; ++i) {
                const COldCurveNode* q = COldEarlyCurve::RunNode(p, i);
                Append(lists[i], q->x, q->y, p->kindWord);
            }
            ++points;
            advance = n;
        } else if (pairs && code == kOldFixedPaired) {
            // The node after a 103 goes with it: one node per size, moving on
            // while the current node is a size copy or the 103 itself.
            COldCurveNode* partner = p->next;
            // Entries take their kind word from the partner, so the code of the 103 itself does
            // not decide how they are treated later.
            COldCurveNode* cur = p;
            for (int i = 0; i < n; ++i) {
                Append(lists[i], cur->x, cur->y, partner->kindWord);
                if (cur->Code() == kOldSizeCopy || cur->Code() == kOldFixedPaired) {
                    cur = cur->next;
                    ++steps;
                }
            }
            points += 2;
            p = cur;
            ++steps;
            if (atLast) break;
            continue;
        } else if (EarlyIsFixedCode(code)) {
            // A fixed node has one position for all sizes, so each list gets the same copy and the
            // lists stay equally long.
            for (int i = 0; i < n; ++i) Append(lists[i], p->x, p->y, p->kindWord);
            ++points;
        }
        if (atLast) break;
        // For a run code this jumps over the size copies too, which were already read through
        // RunNode. Codes that are neither run nor fixed add nothing and are passed one at a time.
        for (int i = 0; i < advance; ++i) p = p->next;
        steps += advance;
    }
    return points;
}

// Both results go to locals first and are stored together. The centre must be passed as values
// that do not change while a set of nodes is turned.
void RotateAbout(COldCurveNode* n, int cx, int cy, double s, double c) {
    int x = 0, y = 0;
    OldRotatePoint(n->x, n->y, cx, cy, s, c, &x, &y);
    n->x = x;
    n->y = y;
}

// A chord-frame fraction; an axis without extent gives 0.
double Fraction(double num, double den) { return den == 0 ? 0.0 : std::fabs(num / den); }

}  // namespace

// Covers the whole curve from its head and is the one split that takes a 103 together with the
// node after it. Returns 0 and leaves the lists alone when there are no sizes, the kind is 11 or
// the curve has no head.
int SplitPointsPerSize(COldNodeList* lists, const COldEarlyCurve& curve) {
    return SplitWalk(lists, curve, curve.GetHead(), nullptr, true);
}

int SplitRangePerSize(COldNodeList* lists, const COldEarlyCurve& curve, COldCurveNode* first, COldCurveNode* last) {
    return SplitWalk(lists, curve, first, last, false);
}

// The closing case yields the anchor twice, as first and as last entry. GradeRun relies on that to
// see that both ends coincide.
int SplitRunPerSize(COldNodeList* lists, const COldEarlyCurve& curve, COldCurveNode* first, COldCurveNode* last) {
    if (first && first == last) {
        // A run that starts and ends at the one anchor goes once around and
        // closes on the anchor again.
        int points = SplitWalk(lists, curve, first, nullptr, false);
        if (points > 0) points += SplitWalk(lists, curve, first, first, false);
        return points;
    }
    return SplitWalk(lists, curve, first, last, false);
}

// The lists must come from a split of the same curve that began at `first`, since entries are
// paired with nodes purely by walking order. With anchor A and points B and C in a closed run, the
// lists hold A B C A, and the second A is written over the first.
void WriteBackPerSize(COldNodeList* lists, COldEarlyCurve& curve, COldCurveNode* first) {
    const int n = EarlySizeCount();
    if (n < 1 || curve.GetKind() == 11 || !first || lists[0].IsEmpty()) return;
    std::vector<COldCurveNode*> cursor(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) cursor[static_cast<std::size_t>(i)] = lists[i].head;
    COldCurveNode* p = first;
    // The allowance exceeds one trip round the ring because a closed run comes back to its anchor
    // for the last entry.
    const int limit = curve.GetNodeCount() + lists[0].count + 1;
    for (int steps = 0; steps < limit;) {
        const int code = p->Code();
        int advance = 1;
        if (EarlyIsRunCode(code) || EarlyIsFixedCode(code)) {
            if (EarlyIsRunCode(code)) {
                for (int i = 0; i < n; ++i) {
                    COldCurveNode* q = COldEarlyCurve::RunNode(p, i);
                    const COldCurveNode* c = cursor[static_cast<std::size_t>(i)];
                    if (!c) return;
                    q->x = c->x;
                    q->y = c->y;
                }
                advance = n;
            } else {
                // One node stands for all sizes here, so size 0's entry is the one stored.
                p->x = cursor[0]->x;
                p->y = cursor[0]->y;
            }
            bool back = false;
            // All cursors move on, even after a fixed node that used only the first, or the sizes
            // would fall out of step. The lists are rings, so size 0's cursor reaching its head
            // again means that the last entry has been written.
            for (int i = 0; i < n; ++i) {
                COldCurveNode*& c = cursor[static_cast<std::size_t>(i)];
                if (c) c = c->next;
                if (i == 0 && c == lists[0].head) back = true;
            }
            if (back) return;
        }
        for (int i = 0; i < advance; ++i) p = p->next;
        steps += advance;
    }
}

namespace {

bool IsBackFollowing(const COldCurveNode* n) { return n->Code() == 1 || n->Code() == 2; }

// The span walk in one direction: the first anchor from start, the first
// following point after it (remembering the last anchor passed), the first
// anchor after that point. Every loop ends by the node count.
int SpanWalk(const COldEarlyCurve& curve, COldCurveNode* start, bool forward, bool (*following)(const COldCurveNode*),
             COldCurveNode** runStart, COldCurveNode** runEnd) {
    const int count = curve.GetNodeCount();
    if (!start || count <= 0) return 0;
    const auto step = [&](COldCurveNode* n) { return forward ? curve.NextNode(n) : curve.PrevNode(n); };
    COldCurveNode* a = start;
    // With codes 0, 0, 1, 1, 3 from the first node, the span found starts at the second 0 and ends
    // at the 3: anchors directly followed by another anchor are passed over.
    int i = 0;
    for (; i <= count && !IsAnchor(a); ++i) {
        a = step(a);
        // Back at the start without an anchor means the ring has none, so there is no span. The
        // outputs are left untouched on each return of 0.
        if (a == start) return 0;
    }
    if (!IsAnchor(a)) return 0;
    COldCurveNode* s = a;
    COldCurveNode* p = step(a);
    for (i = 0; i <= count && !following(p); ++i) {
        if (p == a) return 0;
        if (IsAnchor(p)) s = p;
        p = step(p);
    }
    if (!following(p)) return 0;
    COldCurveNode* e = step(p);
    for (i = 0; i <= count && e != s && !IsAnchor(e); ++i) e = step(e);
    // With a single anchor on the ring the search ends where it began, and the span closes on its
    // own start.
    if (!IsAnchor(e)) e = s;
    *runStart = s;
    *runEnd = e;
    return 1;
}

}  // namespace

// Code 100 counts as a following point in this direction but not in the backward search, so the
// two can settle on different spans for the same curve.
int FindEarlyCurveSpan(const COldEarlyCurve& curve, COldCurveNode* start, COldCurveNode** runStart,
                       COldCurveNode** runEnd) {
    return SpanWalk(curve, start, true, IsFollowing, runStart, runEnd);
}

// Start and end are named in walking order: going backward, the run's start lies after its end on
// the ring.
int FindEarlyCurveSpanBack(const COldEarlyCurve& curve, COldCurveNode* start, COldCurveNode** runStart,
                           COldCurveNode** runEnd) {
    return SpanWalk(curve, start, false, IsBackFollowing, runStart, runEnd);
}

// Sizes from 1 up are derived from size 0, and offsets[i] is the distance of size i's start anchor
// from size 0's. Size 0 itself leaves with the positions it came with. A list of one node has
// nothing between anchors and is left alone.
void GradeRun(COldNodeList* lists, const CEarlyOffset* offsets) {
    const int n = EarlySizeCount();
    if (n < 1 || lists[0].count <= 1) return;
    // Counterparts are paired by index, so the shortest list limits how far all of them are read.
    int len = lists[0].count;
    for (int i = 1; i < n; ++i) len = std::min(len, lists[i].count);
    if (len <= 1) return;
    // Counterparts by index: nodes[i][k] is the k-th node of size i.
    std::vector<std::vector<COldCurveNode*>> nodes(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto& v = nodes[static_cast<std::size_t>(i)];
        COldCurveNode* p = lists[i].head;
        for (int k = 0; k < len; ++k, p = p->next) v.push_back(p);
    }
    auto node = [&](int i, int k) { return nodes[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)]; };
    // These point at live nodes: once the run is turned level further down, e0 gives the turned
    // end, while `coincide` keeps the answer from before.
    COldCurveNode* s0 = node(0, 0);
    COldCurveNode* e0 = node(0, len - 1);
    const bool coincide = s0->x == e0->x && s0->y == e0->y;

    // Every node of size i whose own code is movable: its size-0 node plus o.
    auto shiftAll = [&](int i, const CEarlyOffset& o) {
        for (int k = 0; k < len; ++k) {
            COldCurveNode* q = node(i, k);
            if (!IsMovable(q->Code())) continue;
            q->x = RoundClamp(node(0, k)->x + o.x);
            q->y = RoundClamp(node(0, k)->y + o.y);
        }
    };
    // Movability is asked of the size-0 node here. The distances arrive as values worked out
    // before the call, so rewriting the end node inside the loop does not disturb them.
    auto followEnd = [&](int i, double dx, double dy) {
        for (int k = 0; k < len; ++k) {
            const COldCurveNode* h = node(0, k);
            if (!IsMovable(h->Code())) continue;
            node(i, k)->x = RoundClamp(h->x + dx);
            node(i, k)->y = RoundClamp(h->y + dy);
        }
    };

    // Either end having one of these kind-word bits selects the chord method for the run;
    // otherwise each size is turned and scaled about its end anchor.
    const bool chord = ((s0->kindWord | e0->kindWord) & 0x300) != 0;
    if (!chord) {
        for (int i = 1; i < n; ++i) {
            const CEarlyOffset& o = offsets[i];
            if (coincide) {
                shiftAll(i, o);
                continue;
            }
            COldCurveNode* si = node(i, 0);
            COldCurveNode* ei = node(i, len - 1);
            // Size 0's shape is first laid onto this size's end anchor. The start then generally
            // misses its own place, and the turn and scale below bring it there.
            followEnd(i, double(ei->x) - e0->x, double(ei->y) - e0->y);
            const CPoint t(RoundClamp(s0->x + static_cast<double>(RoundClamp(o.x))),
                           RoundClamp(s0->y + static_cast<double>(RoundClamp(o.y))));
            if (si->x == ei->x && si->y == ei->y) {
                // The end anchor sits on the start anchor in this size: there
                // is no frame to turn, so the run moves by the start's offset.
                shiftAll(i, o);
                continue;
            }
            const CPoint e(ei->x, ei->y), s(si->x, si->y);
            const double turn = LineAngle(e, t) - LineAngle(e, s);
            // Take a start at 0, an end at 100, the size's end at 120 and a start offset of -30,
            // all on one horizontal line. The shifted start is 20 and its target -30, so the scale
            // is 150 / 100 = 1.5. A point at 50 was shifted to 70, lies -50 from the end, becomes
            // -75 and lands at 45.
            const double scale = std::hypot(double(t.x) - e.x, double(t.y) - e.y) /
                                 std::hypot(double(s.x) - e.x, double(s.y) - e.y);
            si->x = t.x;
            si->y = t.y;
            const double c = std::cos(turn), sn = std::sin(turn);
            // Both ends are left out: the start has just been set to its target and the end is the
            // centre of the turn.
            for (int k = 1; k < len - 1; ++k) {
                if (!IsMovable(node(0, k)->Code())) continue;
                COldCurveNode* q = node(i, k);
                const double vx = double(q->x) - e.x, vy = double(q->y) - e.y;
                q->x = RoundClamp(e.x + static_cast<double>(EarlyTrunc(scale * (vx * c - vy * sn))));
                q->y = RoundClamp(e.y + static_cast<double>(EarlyTrunc(scale * (vx * sn + vy * c))));
            }
        }
        return;
    }

    // Within 0.01 radians of an axis the chord counts as level or upright and the run is worked on
    // unturned. Otherwise it is turned level about size 0's start, so that the fractions below are
    // measured along the chord.
    const double a = LineAngle(CPoint(s0->x, s0->y), CPoint(e0->x, e0->y));
    const bool tilted = std::fabs(a) > 0.01 && std::fabs(a - 3.14159265359) > 0.01 &&
                        std::fabs(a - 1.570796326795) > 0.01 && std::fabs(a - 4.7123889803850005) > 0.01 &&
                        std::fabs(a - 6.28318530718) > 0.01;
    const int sx = s0->x, sy = s0->y;
    std::vector<std::vector<CPoint>> copies;
    if (tilted) {
        copies.resize(static_cast<std::size_t>(n));
        // Exact positions are kept before turning, because rotating integer points there and back
        // need not return them to the same place.
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < len; ++k)
                copies[static_cast<std::size_t>(i)].push_back(CPoint(node(i, k)->x, node(i, k)->y));
        const double s = std::sin(-a), c = std::cos(-a);
        for (int k = 1; k < len; ++k) RotateAbout(node(0, k), sx, sy, s, c);
        // Only the ends of the other sizes need turning; their inner nodes are computed afresh
        // from size 0 below.
        for (int i = 1; i < n; ++i) RotateAbout(node(i, len - 1), sx, sy, s, c);
    }
    for (int i = 1; i < n; ++i) {
        double ox = offsets[i].x, oy = offsets[i].y;
        if (tilted) {
            int rx = 0, ry = 0;
            // The offset is turned as a point placed at the start plus the offset, then reduced to
            // a distance again, so it is in the same frame as the turned nodes.
            OldRotatePoint(EarlyTrunc(sx + ox), EarlyTrunc(sy + oy), sx, sy, std::sin(-a), std::cos(-a), &rx, &ry);
            ox = static_cast<double>(rx) - sx;
            oy = static_cast<double>(ry) - sy;
        }
        if (coincide) {
            shiftAll(i, offsets[i]);
            continue;
        }
        COldCurveNode* ei = node(i, len - 1);
        const double dx = double(ei->x) - e0->x, dy = double(ei->y) - e0->y;
        followEnd(i, dx, dy);
        node(i, 0)->x = RoundClamp(sx + static_cast<double>(RoundClamp(ox)));
        node(i, 0)->y = RoundClamp(sy + static_cast<double>(RoundClamp(oy)));
        const double ex = double(e0->x) - sx, ey = double(e0->y) - sy;
        for (int k = 1; k < len - 1; ++k) {
            const COldCurveNode* h = node(0, k);
            if (!IsMovable(h->Code())) continue;
            const double hx = double(h->x) - sx, hy = double(h->y) - sy;
            // An extent of 40 or less along one axis is too short to divide by, so the other axis
            // supplies the fraction. On a level chord ey is 0 and both fractions come from hx /
            // ex.
            const double fx = std::fabs(ex) > 40 ? Fraction(hx, ex) : Fraction(hy, ey);
            const double fy = std::fabs(ey) > 40 ? Fraction(hy, ey) : Fraction(hx, ex);
            COldCurveNode* q = node(i, k);
            // The shift blends from the start's offset at fraction 0 to the end's at fraction 1.
            // With ex 200, hx 50, ox 4 and dx 12, the fraction is 0.25 and the point moves by 4 +
            // 0.25 * 8 = 6.
            q->x = EarlyTrunc(h->x + ox + fx * (dx - ox));
            q->y = EarlyTrunc(h->y + oy + fy * (dy - oy));
        }
    }
    if (tilted) {
        const double s = std::sin(a), c = std::cos(a);
        // Index 0 is skipped because the centre of the turn is size 0's start; the starts are set
        // from the unturned offsets just after.
        for (int i = 1; i < n; ++i)
            for (int k = 1; k < len; ++k) RotateAbout(node(i, k), sx, sy, s, c);
        for (int k = 1; k < len; ++k) {
            const CPoint& p = copies[0][static_cast<std::size_t>(k)];
            node(0, k)->x = p.x;
            node(0, k)->y = p.y;
        }
        for (int i = 1; i < n; ++i) {
            node(i, 0)->x = RoundClamp(sx + offsets[i].x);
            node(i, 0)->y = RoundClamp(sy + offsets[i].y);
            // The end anchors are given, not computed, so they get back their saved positions
            // without rounding drift.
            const CPoint& p = copies[static_cast<std::size_t>(i)][static_cast<std::size_t>(len - 1)];
            node(i, len - 1)->x = p.x;
            node(i, len - 1)->y = p.y;
        }
    }
}

namespace {

// Split, offsets from the start, grade, write back, free.
void GradeSpan(COldEarlyCurve& curve, COldCurveNode* s, COldCurveNode* e) {
    // At least one size is required, which both callers check before they get here, since
    // offsets[0] is written unconditionally.
    const int n = EarlySizeCount();
    auto lists = std::make_unique<COldNodeList[]>(static_cast<std::size_t>(n));
    SplitRunPerSize(lists.get(), curve, s, e);
    std::vector<CEarlyOffset> offsets(static_cast<std::size_t>(n));
    offsets[0] = {double(s->x), double(s->y)};
    for (int i = 1; i < n; ++i) {
        // The offsets are read from the curve itself before the write-back changes it.
        const COldCurveNode* q = COldEarlyCurve::RunNode(s, i);
        offsets[static_cast<std::size_t>(i)] = {double(q->x) - s->x, double(q->y) - s->y};
    }
    GradeRun(lists.get(), offsets.data());
    WriteBackPerSize(lists.get(), curve, s);
    // The list nodes are copies, so freeing them leaves the curve's own nodes intact.
    for (int i = 0; i < n; ++i) lists[static_cast<std::size_t>(i)].DeleteAll();
}

}  // namespace

// Spans are graded one after another round the ring, each search beginning at the previous span's
// end, so neighbouring spans share an anchor. Kinds other than the five tested are left as they
// are.
void GradeFollowingPoints(COldEarlyCurve& curve) {
    const int kind = curve.GetKind();
    if (kind != 0 && kind != 8 && kind != 9 && kind != 14 && kind != 15) return;
    const int n = EarlySizeCount();
    if (n < 1 || curve.GetNodeCount() <= 0) return;
    COldCurveNode* s = nullptr;
    COldCurveNode* e = nullptr;
    if (!FindEarlyCurveSpan(curve, curve.GetHead(), &s, &e)) {
        // Without any span, a curve whose next point is an anchor stays as it is. In the other
        // case the sizes are collapsed: each point's size copies take the position of the node
        // they follow.
        const COldCurveNode* firstPoint = curve.NextPoint(curve.GetHead());
        if (firstPoint && IsAnchor(firstPoint)) return;
        COldCurveNode* p = curve.GetHead();
        for (int i = 0; i < curve.GetNodeCount() && p; ++i, p = p->next) {
            if (!(p->IsPoint() || p->Code() == kOldIntermediate)) continue;
            COldCurveNode* q = p->next;
            for (int k = 1; k < n && q && q->Code() == kOldSizeCopy; ++k, q = q->next) {
                q->x = p->x;
                q->y = p->y;
            }
        }
        return;
    }
    COldCurveNode* firstStart = s;
    for (int guard = 0; guard <= curve.GetNodeCount(); ++guard) {
        GradeSpan(curve, s, e);
        COldCurveNode* ns = nullptr;
        COldCurveNode* ne = nullptr;
        // Coming back to the first start, as this span's end or as the next span's start, means
        // that the ring is done. The guard bounds the loop by the node count if that never
        // happens.
        if (e == firstStart || !FindEarlyCurveSpan(curve, e, &ns, &ne) || ns == firstStart) break;
        s = ns;
        e = ne;
    }
}

// Treats the head and the second point after it as the two ends of a span, whatever their codes
// are.
void GradeFirstThreePoints(COldEarlyCurve& curve) {
    if (EarlySizeCount() < 1 || !curve.GetHead()) return;
    COldCurveNode* h = curve.GetHead();
    COldCurveNode* third = curve.NextPoint(curve.NextPoint(h));
    GradeSpan(curve, h, third);
}

namespace {
// In these lists codes 0 and 2 break the spline and codes 1 and 3 are passed through smoothly.
bool IsCacheCorner(const COldCurveNode* n) { return n->Code() == 0 || n->Code() == 2; }
bool IsCacheSmooth(const COldCurveNode* n) { return n->Code() == 1 || n->Code() == 3; }
}  // namespace

// Expects a circular list. A list without corners is reported as one run from head to head. With
// codes 0, 0, 1, 1, 2 the run goes from the second 0 to the 2, and 0 is returned when no corner
// has a smooth point after it.
int FindEarlyCurveSpanAlt(const COldNodeList& list, COldCurveNode* start, COldCurveNode** runStart,
                          COldCurveNode** runEnd) {
    if (list.IsEmpty() || !start) return 0;
    COldCurveNode* c = start;
    int i = 0;
    for (; i < list.count && !IsCacheCorner(c); ++i) c = c->next;
    if (!IsCacheCorner(c)) {
        *runStart = *runEnd = list.head;
        return 1;
    }
    // A corner followed by a smooth point starts a run to the next corner.
    COldCurveNode* first = c;
    COldCurveNode* q = c;
    for (int guard = 0; guard < list.count; ++guard) {
        COldCurveNode* p = q->next;
        if (IsCacheCorner(q) && IsCacheSmooth(p)) {
            // With only one corner in the ring this comes back to q, so the run starts and ends at
            // that corner.
            for (int k = 0; k < list.count && !IsCacheCorner(p); ++k) p = p->next;
            *runStart = q;
            *runEnd = p;
            return 1;
        }
        q = p;
        if (q == first) break;
    }
    return 0;
}

namespace {

// Far more than a drawn span needs (a 10 cm span of 5 cm radius takes about 20
// at 1/20 mm); a damaged block's curve billions of units long stops there.
constexpr std::size_t kMaxSplinePointsPerSpan = 1000;

COldCurveNode* NewKeyNode(int kindWord, int x, int y) {
    auto* n = new COldCurveNode();
    n->kindWord = kindWord;
    n->x = x;
    n->y = y;
    return n;
}

}  // namespace

namespace {
// One per thread, so memos on different threads do not see each other's runs. Null means that each
// run is built anew.
thread_local CEarlySplineMemo* t_splineMemo = nullptr;

// Equal hashes do no harm: the map compares the whole key vectors before it treats two runs as the
// same.
struct CRunKeyHash {
    std::size_t operator()(const std::vector<int>& v) const noexcept {
        std::size_t h = 1469598103934665603ull;
        for (int x : v) h = (h ^ static_cast<std::uint32_t>(x)) * 1099511628211ull;
        return h;
    }
};
}  // namespace

struct CEarlySplineMemo::CRuns {
    // Key: closed, the tolerance's bits, then kind word, x, y of each key point.
    std::unordered_map<std::vector<int>, std::vector<CEarlyKeyPoint>, CRunKeyHash> made;
};

// Memos nest like a stack: the new one remembers the one in force and starts empty. They have to
// be destroyed in reverse order on the thread that made them, or the pointer would be put back to
// the wrong memo.
CEarlySplineMemo::CEarlySplineMemo() : m_outer(t_splineMemo), m_runs(std::make_unique<CRuns>()) {
    t_splineMemo = this;
}
CEarlySplineMemo::~CEarlySplineMemo() { t_splineMemo = m_outer; }

void FillEarlySplineRuns(COldNodeList* list) {
    if (!list || list->count <= 2) return;
    COldCurveNode* s = nullptr;
    COldCurveNode* e = nullptr;
    if (!FindEarlyCurveSpanAlt(*list, list->head, &s, &e)) return;
    COldCurveNode* firstStart = s;
    // Each run's spline nodes go in before the cursor; runs follow from each
    // run's end until the first run's start comes round again (at most one
    // run for each node the list held before any was inserted).
    const int runs = list->count;
    std::unordered_set<const COldCurveNode*> done;
    for (int guard = 0; guard < runs; ++guard) {
        std::vector<CEarlyKeyPoint> keys;
        keys.reserve(static_cast<std::size_t>(list->count) + 1);
        COldCurveNode* p = s;
        // The test on k lets a run that closes on its start pass the first node, so the start is
        // listed both first and last.
        for (int k = 0; k <= list->count; ++k) {
            keys.push_back({p->kindWord, p->x, p->y});
            if (k > 0 && p == e) break;
            p = p->next;
        }
        // Only a smooth start makes a closed spline. A run that begins and ends at a single corner
        // stays open, with a break at that corner.
        const int closed = s == e && (s->Code() == 1 || s->Code() == 3) ? 1 : 0;
        COldCurveNode* cursor = s;
        std::vector<CEarlyKeyPoint>* kept = nullptr;
        if (t_splineMemo) {
            const double units = GetEarlyUnitsPerMM();
            int bits[2] = {0, 0};
            static_assert(sizeof(bits) == sizeof(units));
            std::memcpy(bits, &units, sizeof(units));
            std::vector<int> key;
            key.reserve(3 * keys.size() + 3);
            // The units per millimetre belong in the key because the build below is called with
            // tolerance 0 and derives its spacing from them. Their bits are compared, not a
            // rounded value.
            key.insert(key.end(), {closed, bits[0], bits[1]});
            for (const CEarlyKeyPoint& k : keys) key.insert(key.end(), {k.kindWord, k.x, k.y});
            auto [at, fresh] = t_splineMemo->m_runs->made.try_emplace(std::move(key));
            if (!fresh) {
                // The same run as before: its nodes again, as the spline gave them.
                for (const CEarlyKeyPoint& n : at->second) {
                    // A key node moves the cursor past its counterpart in the list, and spline
                    // nodes go in before the cursor. For A, i, i, B, the A moves the cursor to B
                    // and both i nodes land between A and B.
                    if (n.kindWord != kOldIntermediate) {
                        cursor = cursor->next;
                    } else {
                        auto* node = new COldCurveNode();
                        node->kindWord = n.kindWord;
                        node->x = n.x;
                        node->y = n.y;
                        list->InsertBefore(cursor, node);
                    }
                }
            } else {
                // Nothing else is added to the map before this entry is filled, and rehashing
                // would not move the element anyway.
                kept = &at->second;
            }
        }
        int made = 0;
        COldCurveNode* chain = nullptr;
        if (!t_splineMemo || kept) {
            chain = BuildEarlySplineNodes(keys.data(), static_cast<int>(keys.size()), 0, closed, &made);
            if (kept) {
                kept->reserve(static_cast<std::size_t>(made));
                for (const COldCurveNode* n = chain; n && kept->size() < static_cast<std::size_t>(made); n = n->next)
                    kept->push_back({n->kindWord, n->x, n->y});
            }
        }
        for (int k = 0; k < made && chain; ++k) {
            // The successor is read first, because the node is then either deleted or relinked
            // into the list.
            COldCurveNode* n = chain;
            chain = chain->next;
            // Every node but the spline's own stands for a node of the run.
            if (n->kindWord != kOldIntermediate) {
                cursor = cursor->next;
                delete n;
            } else {
                n->previous = n->next = nullptr;
                list->InsertBefore(cursor, n);
            }
        }
        while (chain) {
            COldCurveNode* n = chain;
            chain = chain->next;
            delete n;
        }
        COldCurveNode* ns = nullptr;
        COldCurveNode* ne = nullptr;
        // Each run once: the search from a run's end passes over corners that
        // spline points follow now and may come to a run done before.
        done.insert(s);
        // A run that ends on its own start covers the whole ring, so there is nothing further to
        // search.
        if (s == e || e == firstStart || !FindEarlyCurveSpanAlt(*list, e, &ns, &ne) || done.count(ns)) break;
        s = ns;
        e = ne;
    }
}

// The caller owns the returned chain. It contains each input point once, in order and with its
// kind word, which is what lets FillEarlySplineRuns move its cursor by counting key nodes.
COldCurveNode* BuildEarlySplineNodes(const CEarlyKeyPoint* points, int count, int tolerance, int closed,
                                     int* outCount) {
    COldCurveNode* head = nullptr;
    COldCurveNode* tail = nullptr;
    int made = 0;
    const auto append = [&](COldCurveNode* n) {
        (tail ? tail->next : head) = n;
        n->previous = tail;
        tail = n;
        ++made;
    };
    // The distinct key points (a point equal to the one before it repeats it),
    // and after how many input points each of them stands.
    std::vector<CPoint> keys;
    // For inputs P, P, Q, R the keys are P, Q, R and the first inputs 0, 2, 3. The knot at P then
    // emits inputs 0 and 1, and the one at R runs up to the count, 4.
    std::vector<int> firstInput;
    for (int i = 0; i < count; ++i) {
        const CPoint p(points[i].x, points[i].y);
        if (!keys.empty() && keys.back() == p) continue;
        keys.push_back(p);
        firstInput.push_back(i);
    }
    std::vector<CDPoint> samples;
    std::vector<char> knot;
    const int k = static_cast<int>(keys.size());
    const double tol = tolerance > 0 ? tolerance : GetEarlyUnitsPerMM() / 20;
    // A closed run lists its start twice, so three keys there are only two places, A, B, A, and no
    // spline is tried. An open run can do with three. Failing that, or if sampling fails, the
    // input points come back unchanged.
    const bool spline = k > 3 || (k == 3 && !closed);
    if (!spline || !SplineSamplesThrough(keys, closed, tol, samples, knot, kMaxSplinePointsPerSpan)) {
        for (int i = 0; i < count; ++i) append(NewKeyNode(points[i].kindWord, points[i].x, points[i].y));
        if (outCount) *outCount = made;
        return head;
    }
    int key = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (knot[i]) {
            // The key point itself, then the input points that repeated it.
            const int from = key < k ? firstInput[static_cast<std::size_t>(key)] : count;
            const int to = key + 1 < k ? firstInput[static_cast<std::size_t>(key) + 1] : count;
            for (int j = from; j < to; ++j) append(NewKeyNode(points[j].kindWord, points[j].x, points[j].y));
            ++key;
            continue;
        }
        const int x = OldRoundHalfAway(samples[i].x), y = OldRoundHalfAway(samples[i].y);
        // A spline point that rounds onto the node before it is left out.
        if (tail && tail->x == x && tail->y == y) continue;
        append(NewKeyNode(kOldIntermediate, x, y));
    }
    if (outCount) *outCount = made;
    return head;
}
