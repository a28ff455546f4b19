// Small queries and edits of early curves, pieces and the record that the
// reader, the derived curves and the pleat conversion share.
#include "geometry/PointsLines.h"
#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyGrading.h"
#include "legacy/early/EarlyKinds.h"
#include "legacy/early/EarlyMath.h"
#include "legacy/early/EarlyPiece.h"
#include "legacy/entities/OldHelpers.h"
#include "legacy/style/OldStyle.h"
#include "platform/Rounding.h"

#include <cmath>

// ---- curves ------------------------------------------------------------------------------

int COldEarlySmoothCurve::NearestOutlinePoint(int x, int y, int k, COldCurveNode** out) const {
    // Measures to the segments of size k's cached line and truncates the smallest distance. A
    // missing or empty cache gives 2147483647 and leaves *out untouched, so a caller must test the
    // result before using the point.
    const COldNodeList* list = CacheList(k);
    if (!list || list->IsEmpty()) return 2147483647;
    double best = 2147483647.0;
    COldCurveNode* kept = nullptr;
    COldCurveNode* a = list->head;
    for (int i = 0; i < list->count && a; ++i, a = a->next) {
        COldCurveNode* b = a->next;
        int fx = 0, fy = 0;
        double d = OldDistanceToLine(x, y, a->x, a->y, b->x, b->y, &fx, &fy);
        // The foot of the perpendicular counts only inside the segment's box; otherwise the nearer
        // end decides. For (0,0)-(10,0) and the point (13,4) the foot (13,0) is outside, so the
        // distance is 5, to (10,0), not 4. A segment of zero length takes the same way.
        const bool inside = fx >= std::min(a->x, b->x) && fx <= std::max(a->x, b->x) && fy >= std::min(a->y, b->y) &&
                            fy <= std::max(a->y, b->y);
        if (!inside || (a->x == b->x && a->y == b->y))
            d = std::min(std::sqrt(EarlyDist2(x, y, a->x, a->y)), std::sqrt(EarlyDist2(x, y, b->x, b->y)));
        if (d < best) {
            best = d;
            kept = b;
        }
    }
    if (kept && out) {
        // A cache node is no outline point. The segment's end node is led back to the outline
        // point before it, and the next point after that one is handed out, or null when there is
        // none before.
        COldCurveNode* point = CacheNodeBefore(EarlySizeAt(k), kept);
        *out = point ? NextPoint(point) : nullptr;
    }
    return EarlyTrunc(best);
}

namespace {

// Makes a new point halfway, by node count, along the size-0 cache between two neighbouring
// points. It returns null and inserts nothing when either has no cache node or when no
// intermediate node lies between them.
COldCurveNode* MidPoint(COldEarlySmoothCurve& curve, COldCurveNode* from, COldCurveNode* to, COldCurveNode* before) {
    const COldEarlySize* s0 = g_EarlyBlock.GetFirstSize();
    COldCurveNode* a = curve.CacheNodeOfPoint(s0, from);
    COldCurveNode* b = curve.CacheNodeOfPoint(s0, to);
    const COldNodeList* list = curve.CacheList(0);
    if (!a || !b || !list) return nullptr;
    int steps = 0;
    for (COldCurveNode* p = a; p != b && steps <= list->count; p = p->next) ++steps;
    // One step means the two points are joined by a straight chord with nothing to pick. More
    // steps than the list has nodes means the walk never reached the second point.
    if (steps <= 1 || steps > list->count) return nullptr;
    COldCurveNode* mid = a;
    // The step count is halved upwards: 5 steps take the third node after a, 2 steps take the
    // first.
    for (int i = 0; i < (steps + 1) / 2; ++i) mid = mid->next;
    if (mid->Code() != kOldIntermediate) return nullptr;
    const int x = mid->x, y = mid->y;
    // A point is a run of one node per size, the size-0 node first and its size copies behind it.
    // All are put in before the same node, which keeps them in that order, and all start at the
    // same position.
    COldCurveNode* made = curve.NewBefore(before, x, y, kOldFollowingSmooth, 0);
    for (int s = 1; s < EarlySizeCount(); ++s) curve.NewBefore(before, x, y, kOldSizeCopy, 0);
    return made;
}

}  // namespace

COldCurveNode* COldEarlySmoothCurve::InsertMidPointBefore(COldCurveNode* point) {
    if (!point) return nullptr;
    return MidPoint(*this, PrevPoint(point), point, point);
}
COldCurveNode* COldEarlySmoothCurve::InsertMidPointAfter(COldCurveNode* point) {
    if (!point) return nullptr;
    // The new point always goes in before the later of its two neighbours, so here the next point
    // serves both as the end of the stretch and as the place of insertion.
    COldCurveNode* next = NextPoint(point);
    return MidPoint(*this, point, next, next);
}

// Tells whether a is met before c when walking forward from b. On a ring of points 1, 2, 3, 4 with
// b = 4 and c = 2, point 1 gives 1 and point 3 gives 0. Equal arguments give 1, and so does a walk
// that meets neither.
int COldEarlyCurve::IsBetween(COldCurveNode* a, COldCurveNode* b, COldCurveNode* c) const {
    if (a == b || b == c || a == c) return 1;
    COldCurveNode* p = b;
    for (int i = 0; i <= m_nodes.count && p; ++i) {
        p = NextPoint(p);
        if (p == c) return 0;
        if (p == a) return 1;
        if (p == b) break;
    }
    return 1;
}

int COldEarlyCurve::CountReferenceNotchPoints() const {
    // Only these three kinds are counted; any other gives 0. A point counts when its code is 1 and
    // bits 8 to 11 of its kind word hold 9 or more: 9 counts, 8 does not.
    if (m_nKind != 13 && m_nKind != 18 && m_nKind != 23) return 0;
    int count = 0;
    COldCurveNode* p = m_nodes.head;
    for (int i = 0; i < m_nodes.count && p; ++i, p = p->next)
        if (p->Code() == 1 && ((p->kindWord >> 8) & 0xF) > 8) ++count;
    return count;
}

// ---- pieces ------------------------------------------------------------------------------

int COldEarlyPiece::HasNegativeParameter() const {
    // Looks at the curve of kind 0 alone. Each parameter node packs two signed 16-bit values into
    // x, so the halves are tested apart: 0xFFFF0005 holds 5 and -1 and gives 1, while 0x00018000
    // is positive as a whole but its low half is negative.
    COldEarlyCurve* outline = nullptr;
    if (!FindCurve(0, &outline)) return 0;
    const COldCurveNode* p = outline->GetHead();
    for (int i = 0; i < outline->GetNodeCount() && p; ++i, p = p->next) {
        if (p->kindWord != kOldParameterNode) continue;
        const auto low = static_cast<std::int16_t>(p->x & 0xFFFF);
        const auto high = static_cast<std::int16_t>((static_cast<unsigned>(p->x) >> 16) & 0xFFFF);
        if (low < 0 || high < 0) return 1;
    }
    return 0;
}

// Keeps the first of several equal curves of kind 8 or 9 and removes the others, returning how
// many went. Equal means the same kind, the same node count and each node within 2 units in x and
// y, compared in stored order.
int COldEarlyPiece::RemoveRepeatedLines() {
    if (m_curves.count == 0) return 0;
    int removed = 0;
    COldEarlyCurve* a = m_curves.head;
    for (int i = 0; i < m_curves.count && a; ++i, a = a->next) {
        if (a->GetKind() != 8 && a->GetKind() != 9) continue;
        for (COldEarlyCurve* b = a->next; b && b != a && m_curves.count > 1;) {
            bool same = b->GetKind() == a->GetKind() && b->GetNodeCount() == a->GetNodeCount();
            const COldCurveNode* p = a->GetHead();
            const COldCurveNode* q = b->GetHead();
            for (int k = 0; same && k < a->GetNodeCount() && p && q; ++k, p = p->next, q = q->next)
                same = std::fabs(double(p->x) - q->x) <= 2 && std::fabs(double(p->y) - q->y) <= 2;
            if (same) {
                // The neighbour is taken before the removal because b must not be read afterwards;
                // its next link then leads to the curve that followed b.
                COldEarlyCurve* before = b->previous;
                RemoveCurve(b);
                ++removed;
                b = before->next;
            } else {
                b = b->next;
            }
        }
    }
    return removed;
}

int COldEarlyPiece::CountMarkedHolePoints(int* x, int* y) const {
    int count = 0;
    COldEarlyCurve* c = m_curves.head;
    for (int i = 0; i < m_curves.count && c; ++i, c = c->next) {
        if (c->GetKind() != 2 || !c->GetHead()) continue;
        COldCurveNode* p = c->GetHead();
        for (int k = 0; k < c->GetNodeCount() && p; ++k) {
            // The low twelve bits must be exactly 0x800, so the mark with another code, such as
            // 0x801, does not count. With several marked points x and y hold the last one; with
            // none they keep the caller's values.
            if (p->IsPoint() && (p->kindWord & 0xFFF) == 0x800) {
                ++count;
                *x = p->x;
                *y = p->y;
            }
            p = c->NextPoint(p);
            if (p == c->GetHead()) break;
        }
    }
    return count;
}

int COldEarlyPiece::HitCurves(int x, int y, int kind, double t, COldEarlyCurve* start, COldEarlyCurve** outCurve,
                              COldCurveNode** outNode) const {
    // The search runs from start to the end of the list and stops on coming back to the head, so
    // curves before start are not tried. The out pointers are written only on a hit.
    COldEarlyCurve* c = start ? start : m_curves.head;
    for (int i = 0; i < m_curves.count && c; ++i) {
        const int k = c->GetKind();
        // Kind -1 asks for every kind except 11, 12 and 17 to 20, which are hit only when named.
        const bool part = kind == k || (kind == -1 && k != 11 && k != 12 && !(k >= 17 && k <= 20));
        COldCurveNode* node = nullptr;
        // A hit on a curve of kind 2 is dropped when the node carries 8 in bits 8 to 11, and the
        // search goes on with the next curve.
        if (part && c->FindNearNode(x, y, t, &node, 0) && !(k == 2 && ((node->kindWord >> 8) & 0xF) == 8)) {
            if (outCurve) *outCurve = c;
            if (outNode) *outNode = node;
            return 1;
        }
        c = c->next;
        if (c == m_curves.head) break;
    }
    return 0;
}

int COldEarlyPiece::FindPointById(int id, int kind, COldEarlyCurve** outCurve, COldCurveNode** outPoint,
                                  COldEarlyCurve* start) const {
    // Ids 0 and 1 mark points that have no id of their own yet (AssignOutlineIds replaces them),
    // so searching for them would give an arbitrary point.
    if (id == 0 || id == 1 || m_curves.count == 0) return 0;
    COldEarlyCurve* c = start ? start : m_curves.head;
    for (int i = 0; i < m_curves.count && c; ++i, c = c->next) {
        const int k = c->GetKind();
        // Kinds 2 and 4 stand in for each other here: asking for either one also searches curves
        // of the other.
        if (!(kind == -1 || kind == k || (kind == 2 && k == 4) || (kind == 4 && k == 2)) || !c->GetHead()) continue;
        COldCurveNode* p = c->GetHead()->IsPoint() ? c->GetHead() : c->NextPoint(c->GetHead());
        for (int j = 0; j < c->GetPointCount() && p; ++j, p = c->NextPoint(p))
            if (p->pointId == id) {
                if (outCurve) *outCurve = c;
                if (outPoint) *outPoint = p;
                return 1;
            }
    }
    return 0;
}

// Pulls both ends of the curves of kinds 8 and 9 onto the outline when they lie within 3 units of
// it. An outline node is preferred to a place on the line between nodes, because a node has its
// own position in every size.
void COldEarlyPiece::SnapLineEnds() {
    const int n = EarlySizeCount();
    COldEarlyCurve* outlineCurve = nullptr;
    if (n < 1 || !FindCurve(0, &outlineCurve)) return;
    auto* outline = dynamic_cast<COldEarlyClosedCurve*>(outlineCurve);
    COldEarlyCurve* c = m_curves.head;
    for (int i = 0; i < m_curves.count && c; ++i, c = c->next) {
        if ((c->GetKind() != 8 && c->GetKind() != 9) || !c->GetHead()) continue;
        // The point before the head is the last one, since the points run in a ring.
        COldCurveNode* ends[2] = {c->GetHead(), c->PrevPoint(c->GetHead())};
        for (COldCurveNode* end : ends) {
            COldEarlyCurve* hitCurve = nullptr;
            COldCurveNode* hit = nullptr;
            int hx = 0, hy = 0;
            if (FindNodeNear(end->x, end->y, 0, 3, &hitCurve, &hit)) {
                COldCurveNode* q = end;
                // Each size of the end takes the position of the same size of the outline node, so
                // the end follows the outline's grading exactly.
                for (int s = 0; s < n; ++s, q = q->next, hit = hit->next) {
                    q->x = hit->x;
                    q->y = hit->y;
                }
            } else if (outline && outline->HitPoint(end->x, end->y, 3, &hit, &hx, &hy)) {
                // The shift is measured on size 0 and before the loop, whose first pass already
                // moves the end itself. An end at (100,50) hit at (102,49) shifts by (2,-1), and a
                // size copy at (110,55) goes to (112,54), so the end keeps its own grading.
                const double dx = EarlyTrunc(double(hx) - end->x), dy = EarlyTrunc(double(hy) - end->y);
                COldCurveNode* q = end;
                for (int s = 0; s < n; ++s, q = q->next) {
                    q->x = RoundClamp(q->x + dx);
                    q->y = RoundClamp(q->y + dy);
                }
            }
        }
    }
}

void COldEarlyPiece::RemoveDetachedKind28() {
    COldEarlyCurve* c = m_curves.head;
    // The count is fixed before the loop and the next curve is read first, because removals shrink
    // the list while it is walked.
    for (int i = 0, total = m_curves.count; i < total && c && m_curves.count > 0; ++i) {
        COldEarlyCurve* next = c->next;
        if (c->GetKind() == 28 && c->GetHead()) {
            auto* m = static_cast<COldEarlyCurve28*>(c);
            const COldCurveNode* a = c->GetHead();
            const COldCurveNode* b = a->next;
            // The two nodes name their points by position only, so a point that was moved or
            // deleted is no longer found there. Losing either one removes the curve.
            if (!FindPointOfKind(a->x, a->y, m->firstKind, nullptr) || !FindPointOfKind(b->x, b->y, m->secondKind, nullptr))
                RemoveCurve(c);
        }
        c = next;
    }
}

int COldEarlyPiece::FixSizeCopies() {
    const int n = EarlySizeCount();
    // Holds the surplus (positive) or lack (negative) of the last wrong run met, 0 when none was.
    // With five sizes, a point followed by three copies gives -1 and one followed by six gives 2.
    int difference = 0;
    COldEarlyCurve* c = m_curves.head;
    for (int i = 0; i < m_curves.count && c; ++i, c = c->next) {
        const int k = c->GetKind();
        if (!(k == 0 || k == 2 || k == 8 || k == 9 || k == 10 || k == 13) || !c->GetHead()) continue;
        COldCurveNode* p = c->GetHead();
        for (int j = 0, total = c->GetNodeCount(); j < total && p && c->GetNodeCount() > 0; ++j) {
            if (!p->IsPoint()) {
                p = p->next;
                continue;
            }
            int copies = 0;
            COldCurveNode* q = p->next;
            for (; q != p && q->Code() == kOldSizeCopy && copies <= c->GetNodeCount(); q = q->next) ++copies;
            if (copies != n - 1) difference = copies + 1 - n;
            COldCurveNode* last = p;
            // Steps to the last copy that stays. Surplus copies are the ones behind it, and
            // missing ones are added behind it at its position, so the copies already graded keep
            // their places.
            for (int s = 0; s < copies && s < n - 1; ++s) last = last->next;
            for (int s = n - 1; s < copies; ++s) c->RemoveNode(last->next);
            for (int s = copies; s < n - 1; ++s) last = c->NewAfter(last, last->x, last->y, kOldSizeCopy, 0);
            j += std::max(copies, n - 1);
            p = last->next;
            if (p == c->GetHead()) break;
        }
    }
    return difference;
}

void COldEarlyPiece::AssignOutlineIds() {
    COldEarlyCurve* c = nullptr;
    // The curve of kind 21 is preferred, and kind 0 is used only when the piece has none. Points
    // that already have an id keep it, so whatever refers to them still finds them.
    if (!FindCurve(21, &c) && !FindCurve(0, &c)) return;
    COldCurveNode* p = c->GetHead();
    for (int i = 0; i < c->GetNodeCount() && p; ++i, p = p->next)
        if (p->IsPoint() && (p->pointId == 0 || p->pointId == 1) && g_OldStyle) p->pointId = g_OldStyle->NewElementId();
}

void COldEarlyPiece::UnlinkCurve(COldEarlyCurve* curve) {
    // A curve that is not in this piece's list is left alone, so its links are not touched.
    if (curve && m_curves.IndexOf(curve) >= 0) m_curves.Unlink(curve);
}

// Puts a pair of notches on every outline corner of code 0 that is not nearly straight. It does
// nothing unless the piece has a curve of kind 12. The notch curve of kind 13 is made when missing
// and removed again if it ends up empty.
void COldEarlyPiece::AddCornerNotches() {
    COldEarlyCurve* cut = nullptr;
    COldEarlyCurve* outlineCurve = nullptr;
    if (!FindCurve(12, &cut) || !FindCurve(0, &outlineCurve)) return;
    auto* outline = dynamic_cast<COldEarlyClosedCurve*>(outlineCurve);
    const int n = EarlySizeCount();
    if (!outline || n < 1 || !outline->GetHead()) return;
    COldEarlyCurve* notches = nullptr;
    if (!FindCurve(13, &notches)) {
        notches = new COldEarlyCurve13();
        AddCurve(notches);
    }
    outline->RebuildCache();
    const double u = EarlyUnits();
    COldCurveNode* start = outline->GetHead()->IsPoint() ? outline->GetHead() : outline->NextPoint(outline->GetHead());
    COldCurveNode* cpt = start;
    for (int i = 0; i < outline->GetNodeCount() && cpt && cpt->IsPoint(); ++i) {
        if (cpt->Code() == 0) {
            const CPoint c(cpt->x, cpt->y);
            const COldCurveNode* prev = outline->PrevPoint(cpt);
            const COldCurveNode* next = outline->NextPoint(cpt);
            // The angle between the two sides at the corner, brought into one turn by the two
            // lines below so that the test for a straight corner (170 to 190 degrees) works
            // whichever side comes first.
            double t = LineAngle(c, CPoint(prev->x, prev->y)) - LineAngle(c, CPoint(next->x, next->y));
            if (t > 6.28318530718) t -= 6.28318530718;
            if (t < 0) t += 6.28318530718;
            const double deg = t / 3.14159265359 * 180;
            if (!(deg >= 170 && deg <= 190)) {
                // Half the corner's angle in tenths of a degree: a right angle gives about 450.
                // Used with both signs below, it sets the pair's two directions.
                const int h = EarlyTrunc(t / 3.14159265359 * 180 * 10 / 2);
                // Notches already at this corner go first, so that calling again does not pile
                // them up. What is removed is one group as written below: the corner point, the
                // point aside, and the two single nodes after them.
                for (COldCurveNode* old = notches->FindNodeExact(c.x, c.y, 0); old;
                     old = notches->FindNodeExact(c.x, c.y, 0)) {
                    COldCurveNode* after = notches->RemovePoint(old);
                    if (after && after->IsPoint()) after = notches->RemovePoint(after);
                    for (int k = 0; k < 2 && after && notches->GetNodeCount() > 0; ++k) after = notches->RemoveNode(after);
                    if (notches->GetNodeCount() <= 0) break;
                }
                // One group per sign: a run of N nodes on the corner, a run of N aside from it,
                // then two single nodes. With five sizes that makes 12 nodes a notch. The removal
                // above relies on this order.
                for (const int angle : {h, -h}) {
                    COldCurveNode* q = cpt;
                    for (int s = 0; s < n; ++s, q = q->next)
                        notches->NewTail(q->x, q->y, s == 0 ? 0 : kOldSizeCopy, s == 0 ? cpt->pointId : 0);
                    q = cpt;
                    for (int s = 0; s < n; ++s, q = q->next) {
                        // The aside position is worked out for each size from that size's own
                        // corner, so the notches follow the grading.
                        int ax = q->x, ay = q->y;
                        outline->PointAside(EarlySizeAt(s), q->x, q->y, RoundClamp(u * 5), angle, &ax, &ay);
                        notches->NewTail(ax, ay, s == 0 ? 0x101 : (kOldSizeCopy | 0x100), 0);
                    }
                    notches->NewTail(OldRoundHalfAway(u * 3.5), angle, 102, 0);
                    notches->NewTail(c.x, c.y, 872, cpt->pointId);
                }
            }
        }
        cpt = outline->NextPoint(cpt);
        if (cpt == start) break;
    }
    if (notches->GetNodeCount() <= 0) RemoveCurve(notches);
    // Runs once, after the notch list is final and possibly removed.
    RebuildDerivedCurves(1);
}

void COldEarlyPiece::EnsureMarkerPoint() {
    const int n = EarlySizeCount();
    // The marker is known only by this value in the x of its value node. AddMarkerAngle computes
    // it the same way, so the two must change together.
    const int v = EarlyTrunc(EarlyUnits() / 10.0);
    COldEarlyCurve* circles = nullptr;
    if (!FindCurve(10, &circles)) {
        circles = new COldEarlyCurve10();
        AddCurve(circles);
    }
    const COldCurveNode* p = circles->GetHead();
    for (int i = 0; i < circles->GetNodeCount() && p; ++i, p = p->next)
        if (p->kindWord == kOldValueNode && p->x == v) return;
    // The centre of the piece's bounds. The sums are made in double because two large coordinates
    // could overflow an int.
    const int cx = RoundClamp((double(minX) + maxX) / 2), cy = RoundClamp((double(minY) + maxY) / 2);
    for (int s = 0; s < n; ++s) circles->NewTail(cx, cy, s == 0 ? 0 : kOldSizeCopy, 0);
    // The value run starts with 0 in y, where AddMarkerAngle later adds its angles, one node per
    // size.
    for (int s = 0; s < n; ++s) circles->NewTail(v, 0, s == 0 ? kOldValueNode : kOldSizeCopy, 0);
}

void COldEarlyPiece::AddMarkerAngle(double angle, int k) {
    // Radians become hundredths of a degree, folded to at most half a turn either way so that they
    // fit 16 bits: a quarter turn gives 9000, three quarters give 27000 - 36000 = -9000.
    double h = angle * 18000 / 3.14159265359;
    if (angle > 3.14159265359) h -= 36000;
    if (angle < -3.14159265359) h += 36000;
    const auto a = static_cast<std::int16_t>(EarlyTrunc(h));
    // Turns of up to 0.02 degrees are dropped.
    if (std::abs(static_cast<int>(a)) <= 2) return;
    COldEarlyCurve* circles = nullptr;
    if (!FindCurve(10, &circles)) return;
    const int v = EarlyTrunc(EarlyUnits() / 10.0);
    COldCurveNode* p = circles->GetHead();
    for (int i = 0; i < circles->GetNodeCount() && p; ++i, p = p->next)
        if (p->Code() == kOldValueNode && p->x == v) {
            // The value node found is size 0's; k steps lead to the node of size k.
            for (int s = 0; s < k; ++s) p = p->next;
            // Only the low half of y holds the angle. Adding -9000 to 0x00011194 (low half 4500)
            // gives 0x0001EE6C (low half -4500): the borrow is cut off and the upper half stays.
            const auto low = static_cast<std::uint16_t>((static_cast<unsigned>(p->y) & 0xFFFF) + static_cast<std::uint16_t>(a));
            p->y = static_cast<int>((static_cast<unsigned>(p->y) & 0xFFFF0000u) | low);
            return;
        }
}

// ---- the record ----------------------------------------------------------------------------

int COldEarlyBlock::FindPieceById(int id, COldEarlyPiece** out) const {
    COldEarlyPiece* p = m_pieces.head;
    for (int i = 0; i < m_pieces.count && p; ++i, p = p->next)
        if (p->identifier == id) {
            if (out) *out = p;
            return 1;
        }
    return 0;
}

int COldEarlyBlock::FindPointById(int id, COldEarlyPiece** outPiece, COldEarlyCurve** outCurve,
                                  COldCurveNode** outPoint) const {
    COldEarlyPiece* p = m_pieces.head;
    for (int i = 0; i < m_pieces.count && p; ++i, p = p->next) {
        COldEarlyCurve* c = p->GetFirstCurve();
        for (int j = 0; j < p->GetCurveCount() && c; ++j, c = c->next) {
            if (!c->GetHead()) continue;
            // The head may be a node that is no point, so the walk starts at the first real point.
            // Unlike the piece's own search, this one takes ids 0 and 1 like any other.
            COldCurveNode* q = c->GetHead()->IsPoint() ? c->GetHead() : c->NextPoint(c->GetHead());
            for (int k = 0; k < c->GetPointCount() && q; ++k, q = c->NextPoint(q))
                if (q->pointId == id) {
                    if (outPiece) *outPiece = p;
                    if (outCurve) *outCurve = c;
                    if (outPoint) *outPoint = q;
                    return 1;
                }
        }
    }
    return 0;
}

int COldEarlyBlock::IsPartnerPoint(const COldEarlyPiece* piece, const COldEarlyCurve* curve,
                                   const COldCurveNode* point) const {
    // Everything is compared by address, not by position. The piece is read only after it was
    // found among the partners, and the point only after it was met in the curve's list.
    if (!piece || m_partners.IndexOf(piece) < 0) return 0;
    const COldEarlyCurve* c = piece->GetFirstCurve();
    for (int j = 0; j < piece->GetCurveCount() && c; ++j, c = c->next) {
        if (c != curve) continue;
        const COldCurveNode* q = c->GetHead();
        for (int k = 0; k < c->GetNodeCount() && q; ++k, q = q->next)
            if (q == point && q->IsPoint()) return 1;
    }
    return 0;
}

int COldEarlyBlock::HitPartners(int x, int y, int kind, double tolerance, COldEarlyPiece* start,
                                COldEarlyPiece** outPiece, COldEarlyCurve** outCurve, COldCurveNode** outNode) const {
    COldEarlyPiece* p = start ? start : m_partners.head;
    for (int i = 0; i < m_partners.count && p; ++i) {
        int mx = x, my = y;
        // A partner is tested with its reference vector taken into account: the hit position, not
        // the piece, is converted. -2147483647 stands for a vector that was not set and counts as
        // 0.
        const int dx = p->refVecX == -2147483647 ? 0 : p->refVecX, dy = p->refVecY == -2147483647 ? 0 : p->refVecY;
        OldScaleOffsetPoint(x, y, &mx, &my, 1.0, dx, dy);
        if (p->FindNodeNear(mx, my, kind, tolerance, outCurve, outNode)) {
            if (outPiece) *outPiece = p;
            return 1;
        }
        p = p->next;
        // As in HitCurves, the search ends at the head, so partners before start are not tried.
        if (p == m_partners.head) break;
    }
    return 0;
}
