/*
 * Keeps the nodes of a curve in a ring and offers the insertion, removal, search, bounds and
 * reversal that work on it. A point is followed directly by its copies for the further sizes, so
 * RunNode reaches a size by counting links, and whatever moves or deletes a point has to treat
 * that run as one. COldNodeList does the bare linking and owns the nodes; COldEarlyCurve adds the
 * point-id rule and the walks that depend on the curve's kind. The walks are bounded by the node
 * count, since a ring has no end, and the size-dependent ones step through the sizes of
 * g_EarlyBlock in parallel.
 */
#include "legacy/early/EarlyCurve.h"

#include "legacy/early/EarlyBlock.h"
#include "legacy/style/OldStyle.h"
#include "legacy/early/EarlyMath.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Truncates towards zero, 2.9 to 2 and -2.9 to -2, and clamps first because converting a double
// outside the int range is undefined. The limits lie one inside the range, so neither the largest
// nor the smallest int comes back and the result can be negated. NaN gives the lower limit.
int EarlyTrunc(double v) {
    if (std::isnan(v)) return -2147483647;
    if (v >= 2147483647.0) return 2147483646;
    if (v <= -2147483648.0) return -2147483647;
    return static_cast<int>(v);
}

namespace {



COldCurveNode* MakeNode(int x, int y, int kindWord, int id) {
    auto* n = new COldCurveNode();
    n->x = x;
    n->y = y;
    n->kindWord = kindWord;
    n->pointId = id;
    return n;
}

}  // namespace

// ---- COldNodeList -------------------------------------------------------------

void COldNodeList::DeleteNodes() {
    COldCurveNode* p = head;
    // Opening the ring at its tail makes the walk end on null instead of returning to a deleted
    // head should the count be too large. Head and count are not reset here, so the list cannot be
    // used again until they are.
    if (p && p->previous) p->previous->next = nullptr;
    for (int i = 0; i < count && p; ++i) {
        COldCurveNode* n = p->next;
        delete p;
        p = n;
    }
}

// Positions count from 1, with start itself as 1; 0 means the node was not met within one round.
int COldNodeList::IndexFrom(COldCurveNode* start, COldCurveNode* node) const {
    COldCurveNode* p = start;
    for (int i = 0; i < count && p; ++i, p = p->next)
        if (p == node) return i + 1;
    return 0;
}

COldCurveNode* COldNodeList::NewHead(int x, int y, int kindWord, int id) {
    COldCurveNode* n = MakeNode(x, y, kindWord, id);
    AddHead(n);
    return n;
}
COldCurveNode* COldNodeList::NewTail(int x, int y, int kindWord, int id) {
    COldCurveNode* n = MakeNode(x, y, kindWord, id);
    AddTail(n);
    return n;
}
COldCurveNode* COldNodeList::NewBefore(COldCurveNode* position, int x, int y, int kindWord, int id) {
    // A null position is accepted only for an empty list. Testing before the node is made means a
    // refused call allocates nothing.
    if (!position && !IsEmpty()) return nullptr;
    return InsertBefore(position, MakeNode(x, y, kindWord, id));
}
COldCurveNode* COldNodeList::NewAfter(COldCurveNode* position, int x, int y, int kindWord, int id) {
    if (!position && !IsEmpty()) return nullptr;
    return InsertAfter(position, MakeNode(x, y, kindWord, id));
}
COldCurveNode* COldNodeList::InsertBefore(COldCurveNode* position, COldCurveNode* node) {
    // On refusal the node is neither linked nor deleted and stays with the caller.
    if (!position && !IsEmpty()) return nullptr;
    LinkBefore(position, node);
    return node;
}
COldCurveNode* COldNodeList::InsertAfter(COldCurveNode* position, COldCurveNode* node) {
    if (!position && !IsEmpty()) return nullptr;
    LinkAfter(position, node);
    return node;
}
// Returns the head as it stands after the removal, not the removed node, which is gone; RemoveTail
// does the same with the tail.
COldCurveNode* COldNodeList::RemoveHead() {
    if (IsEmpty()) return nullptr;
    COldCurveNode* h = head;
    Unlink(h);
    delete h;
    return head;
}
COldCurveNode* COldNodeList::RemoveTail() {
    if (IsEmpty()) return nullptr;
    COldCurveNode* t = Tail();
    Unlink(t);
    delete t;
    return Tail();
}
COldCurveNode* COldNodeList::RemoveAt(COldCurveNode* node) {
    if (IsEmpty() || !node) return nullptr;
    COldCurveNode* after = Unlink(node);
    delete node;
    return after;
}

COldCurveNode* COldNodeList::FindExact(int x, int y, int kindWord) const {
    // The whole kind word has to match, not just its code; the three searches below accept a class
    // of codes instead.
    COldCurveNode* p = head;
    for (int i = 0; i < count && p; ++i, p = p->next)
        if (EarlyNodeAt(p, x, y) && p->kindWord == kindWord) return p;
    return nullptr;
}
COldCurveNode* COldNodeList::FindPoint(int x, int y) const {
    COldCurveNode* p = head;
    for (int i = 0; i < count && p; ++i, p = p->next)
        if (EarlyNodeAt(p, x, y) && p->IsPoint()) return p;
    return nullptr;
}
COldCurveNode* COldNodeList::FindSmooth(int x, int y) const {
    COldCurveNode* p = head;
    for (int i = 0; i < count && p; ++i, p = p->next)
        if (EarlyNodeAt(p, x, y) && (p->Code() == 1 || p->Code() == 3)) return p;
    return nullptr;
}
COldCurveNode* COldNodeList::FindCorner(int x, int y) const {
    COldCurveNode* p = head;
    for (int i = 0; i < count && p; ++i, p = p->next)
        if (EarlyNodeAt(p, x, y) && (p->Code() == 0 || p->Code() == 2)) return p;
    return nullptr;
}

// ---- COldEarlyCurve -----------------------------------------------------------

COldEarlyCurve::COldEarlyCurve(int kind, COldEarlyCurve* previous, COldEarlyCurve* next)
    : previous(previous), next(next), storedKind(kind), m_nKind(kind) {}

COldEarlyCurve::~COldEarlyCurve() { m_nodes.DeleteAll(); }

void COldEarlyCurve::Draw(CDC&, const CViewTransform&, COldEarlyPiece*) {}
void COldEarlyCurve::DrawAlt(CDC&, const CViewTransform&, COldEarlyPiece*) {}
void COldEarlyCurve::Plot(CPlotJob&, const CViewTransform&, COldEarlyPiece*) {}
void COldEarlyCurve::DrawBaseSelected(CDC&, double) {}
void COldEarlyCurve::DrawBaseErase(CDC&, double) {}

// Gives a new id only to a point that arrives with id 0, so ids that were read or copied survive.
// Kinds 12 and 17 to 20 keep the 0, and so does any point added while no style is loaded. The
// curve's own insertion methods come through here; those of COldNodeList do not.
void COldEarlyCurve::ApplyIdRule(COldCurveNode* node) const {
    if (!node->IsPoint() || node->pointId != 0) return;
    if (m_nKind == 12 || (m_nKind >= 17 && m_nKind <= 20)) return;
    if (g_OldStyle) node->pointId = g_OldStyle->NewElementId();
}

COldCurveNode* COldEarlyCurve::NewHead(int x, int y, int kindWord, int pointId) {
    COldCurveNode* n = MakeNode(x, y, kindWord, pointId);
    AddHead(n);
    return n;
}
void COldEarlyCurve::AddHead(COldCurveNode* node) {
    ApplyIdRule(node);
    m_nodes.AddHead(node);
}
COldCurveNode* COldEarlyCurve::NewTail(int x, int y, int kindWord, int pointId) {
    COldCurveNode* n = MakeNode(x, y, kindWord, pointId);
    AddTail(n);
    return n;
}
void COldEarlyCurve::AddTail(COldCurveNode* node) {
    ApplyIdRule(node);
    m_nodes.AddTail(node);
}
COldCurveNode* COldEarlyCurve::NewBefore(COldCurveNode* position, int x, int y, int kindWord, int pointId) {
    COldCurveNode* n = MakeNode(x, y, kindWord, pointId);
    InsertBefore(position, n);
    return n;
}
void COldEarlyCurve::InsertBefore(COldCurveNode* position, COldCurveNode* node) {
    ApplyIdRule(node);
    m_nodes.LinkBefore(position, node);
}
COldCurveNode* COldEarlyCurve::NewAfter(COldCurveNode* position, int x, int y, int kindWord, int pointId) {
    COldCurveNode* n = MakeNode(x, y, kindWord, pointId);
    InsertAfter(position, n);
    return n;
}
void COldEarlyCurve::InsertAfter(COldCurveNode* position, COldCurveNode* node) {
    ApplyIdRule(node);
    m_nodes.LinkAfter(position, node);
}

// Takes out this one node only. Used on a point it leaves the size copies behind, which then
// follow the preceding run; RemovePoint takes the whole run.
COldCurveNode* COldEarlyCurve::RemoveNode(COldCurveNode* node) {
    if (m_nodes.count <= 0 || !node) return nullptr;
    COldCurveNode* after = m_nodes.Unlink(node);
    delete node;
    return after;
}

COldCurveNode* COldEarlyCurve::RemovePoint(COldCurveNode* node) {
    if (m_nodes.count <= 0 || !node) return nullptr;
    if (node == m_nodes.head) {
        COldCurveNode* np = NextPoint(node);
        // The head moves before anything is deleted, while the links are still whole. If no other
        // point exists, the node before it becomes head for the time being.
        m_nodes.head = np == node ? node->previous : np;
    }
    COldCurveNode* before = node->previous;
    // Deletes the point and then the size copies behind it. With 5 sizes that is 5 nodes, so a
    // ring of 15 drops to 10. Until the neighbours are joined below, before->next still refers to
    // deleted memory, so nothing may walk the ring inside this loop.
    COldCurveNode* p = node;
    bool headGone = false;
    do {
        COldCurveNode* after = p->next;
        if (p == m_nodes.head) headGone = true;
        delete p;
        if (--m_nodes.count <= 0) {
            m_nodes.Init();
            return nullptr;
        }
        p = after;
    } while (p->Code() == kOldSizeCopy);
    // The provisional head may itself have been one of the deleted copies; the first surviving
    // node then takes over.
    if (headGone) m_nodes.head = p;
    before->next = p;
    p->previous = before;
    return p;
}

void COldEarlyCurve::RemoveIntermediatePoints(COldCurveNode* node) {
    if (!node || m_nodes.count <= 0) return;
    // The intermediate points forward from the previous point up to the node
    // and backward from the next point; gathered first, so no walk steps on a
    // removed node (removing one leaves the others as they are).
    std::vector<COldCurveNode*> gone;
    for (int side = 0; side < 2; ++side) {
        COldCurveNode* p = side == 0 ? PrevPoint(node) : NextPoint(node);
        for (int steps = 0; p && p != node && steps < m_nodes.count; ++steps) {
            // When both neighbours are the same point, as in a ring of two points, the two passes
            // start on the same node. The search keeps it from being listed, and so deleted,
            // twice.
            if (p->Code() == kOldIntermediate && std::find(gone.begin(), gone.end(), p) == gone.end())
                gone.push_back(p);
            COldCurveNode* n = side == 0 ? NextNode(p) : PrevNode(p);
            if (n == p) break;
            p = n;
        }
    }
    for (COldCurveNode* p : gone) RemovePoint(p);
}

// Answers the node itself when the ring has no other point, and null only for null input. Callers
// detect a lone point by comparing the result with what they passed in.
COldCurveNode* COldEarlyCurve::NextPoint(COldCurveNode* node) const {
    if (!node) return nullptr;
    COldCurveNode* p = node->next;
    for (int i = 0; i < m_nodes.count && p && p != node; ++i, p = p->next)
        if (p->IsPoint()) return p;
    return node;
}
COldCurveNode* COldEarlyCurve::PrevPoint(COldCurveNode* node) const {
    if (!node) return nullptr;
    COldCurveNode* p = node->previous;
    for (int i = 0; i < m_nodes.count && p && p != node; ++i, p = p->previous)
        if (p->IsPoint()) return p;
    return node;
}
COldCurveNode* COldEarlyCurve::NextNode(COldCurveNode* node) const {
    if (!node) return nullptr;
    COldCurveNode* p = node->next;
    // Size copies and parameter nodes are passed over, so unlike NextPoint this also stops on
    // other nodes that are not points.
    for (int i = 0; i < m_nodes.count && p && p != node; ++i, p = p->next)
        if (p->Code() != kOldSizeCopy && p->Code() != kOldParameterNode) return p;
    return node;
}
COldCurveNode* COldEarlyCurve::PrevNode(COldCurveNode* node) const {
    if (!node) return nullptr;
    COldCurveNode* p = node->previous;
    for (int i = 0; i < m_nodes.count && p && p != node; ++i, p = p->previous)
        if (p->Code() != kOldSizeCopy && p->Code() != kOldParameterNode) return p;
    return node;
}

// Index 0 is the point, index 3 the third node behind it. Nothing checks that the run is that
// long: with copies missing, the count would run on into the next point's nodes.
COldCurveNode* COldEarlyCurve::RunNode(COldCurveNode* point, int sizeIndex) {
    COldCurveNode* p = point;
    for (int i = 0; i < sizeIndex && p; ++i) p = p->next;
    return p;
}

void COldEarlyCurve::GetSizeBounds(const COldEarlySize*, int*, int*, int*, int*) const {}
void COldEarlyCurve::GetBounds(int, int*, int*, int*, int*) const {}

CRect COldEarlyCurve::GetBoundsRect() const {
    // A kind that does not override GetBounds leaves these start values untouched, and they come
    // back as the rectangle.
    int minX = kEarlyMinStart, maxX = kEarlyMaxStart, minY = kEarlyMinStart, maxY = kEarlyMaxStart;
    GetBounds(1, &minX, &maxX, &minY, &maxY);
    return CRect(minX, minY, maxX, maxY);
}

void COldEarlyCurve::NodeSizeBounds(int sizeIndex, bool allButIt, int* minX, int* maxX, int* minY,
                                    int* maxY) const {
    *minX = *minY = kEarlyMinStart;
    *maxX = *maxY = kEarlyMaxStart;
    const int n = EarlySizeCount();
    COldCurveNode* p = m_nodes.head;
    for (int i = 0; i < m_nodes.count && p; ++i, p = p->next) {
        if (!p->IsPoint()) continue;
        for (int s = 0; s < n; ++s) {
            // Either the one size counts or all sizes but that one. With 4 sizes and index 2,
            // allButIt takes in 0, 1 and 3.
            if (allButIt ? s == sizeIndex : s != sizeIndex) continue;
            const COldCurveNode* q = RunNode(p, s);
            EarlyWiden(q->x, q->y, minX, maxX, minY, maxY);
        }
    }
}

void COldEarlyCurve::NodeBounds(int shownSizes, int* minX, int* maxX, int* minY, int* maxY) const {
    *minX = *minY = kEarlyMinStart;
    *maxX = *maxY = kEarlyMaxStart;
    const int n = EarlySizeCount();
    COldCurveNode* p = m_nodes.head;
    for (int i = 0; i < m_nodes.count && p; ++i, p = p->next) {
        if (!p->IsPoint()) continue;
        // The first size counts whether or not it is shown; the flag only adds the further sizes
        // that are.
        EarlyWiden(p->x, p->y, minX, maxX, minY, maxY);
        if (!shownSizes) continue;
        const COldEarlySize* size = g_EarlyBlock.GetFirstSize();
        for (int s = 1; s < n && size; ++s) {
            // The size moves on before it is tested, so that it matches s: at s = 1 it is the
            // second size.
            size = size->next;
            if (!size || !size->shown) continue;
            const COldCurveNode* q = RunNode(p, s);
            EarlyWiden(q->x, q->y, minX, maxX, minY, maxY);
        }
    }
}

void COldEarlyCurve::WidenCentre(COldCurveNode* centre, COldCurveNode* radiusRun, double radius, int skipSize,
                                 int shownSizes, int* minX, int* maxX, int* minY, int* maxY) {
    const int n = EarlySizeCount();
    const COldEarlySize* size = g_EarlyBlock.GetFirstSize();
    // The size pointer advances in the loop head, so it stays in step with s even when a size is
    // skipped.
    for (int s = 0; s < n; ++s, size = size ? size->next : nullptr) {
        // A skipSize of 0 or more leaves out just that size, shown or not. A negative one takes
        // the first size and, if shownSizes is set, the further shown ones.
        const bool skip = skipSize >= 0 ? s == skipSize : s > 0 && (!shownSizes || !size || !size->shown);
        if (skip) continue;
        const COldCurveNode* c = RunNode(centre, s);
        // With a radius run, each size reads its own radius from the x of its node.
        const double r = radiusRun ? RunNode(radiusRun, s)->x : radius;
        // Two opposite corners of the square round the circle are enough: centre (100, 50) with
        // radius 20 widens by (80, 30) and (120, 70). The limits are only widened, never reset, so
        // the caller sets them up first.
        EarlyWiden(RoundClamp(c->x - r), RoundClamp(c->y - r), minX, maxX, minY, maxY);
        EarlyWiden(RoundClamp(c->x + r), RoundClamp(c->y + r), minX, maxX, minY, maxY);
    }
}

void COldEarlyCurve13Base::GetSizeBounds(const COldEarlySize* size, int* a, int* b, int* c, int* d) const {
    NodeSizeBounds(EarlySizeIndex(size), false, a, b, c, d);
}
void COldEarlyCurve13Base::GetBounds(int f, int* a, int* b, int* c, int* d) const { NodeBounds(f, a, b, c, d); }
void COldEarlyCurve6Base::GetSizeBounds(const COldEarlySize* size, int* a, int* b, int* c, int* d) const {
    // This class passes true where the other three pass false: its size bounds cover the sizes
    // other than the given one.
    NodeSizeBounds(EarlySizeIndex(size), true, a, b, c, d);
}
void COldEarlyCurve6Base::GetBounds(int f, int* a, int* b, int* c, int* d) const { NodeBounds(f, a, b, c, d); }
void COldEarlyCurve7Base::GetSizeBounds(const COldEarlySize* size, int* a, int* b, int* c, int* d) const {
    NodeSizeBounds(EarlySizeIndex(size), false, a, b, c, d);
}
void COldEarlyCurve7Base::GetBounds(int f, int* a, int* b, int* c, int* d) const { NodeBounds(f, a, b, c, d); }
void COldEarlyCurve5Base::GetSizeBounds(const COldEarlySize* size, int* a, int* b, int* c, int* d) const {
    NodeSizeBounds(EarlySizeIndex(size), false, a, b, c, d);
}
void COldEarlyCurve5Base::GetBounds(int f, int* a, int* b, int* c, int* d) const { NodeBounds(f, a, b, c, d); }

int COldEarlyCurve::GetPointCount() const {
    int points = 0;
    COldCurveNode* p = m_nodes.head;
    for (int i = 0; i < m_nodes.count && p; ++i, p = p->next)
        if (p->IsPoint()) ++points;
    return points;
}

// The near-node walk from first for at most the node count, ending before
// last (when given); best holds the squared distance of the result.
COldCurveNode* COldEarlyCurve::NearWalk(int x, int y, double tolerance, COldCurveNode* first, COldCurveNode* last,
                                        int shownOnly, double* best) const {
    *best = EarlySq(EarlyUnits() * (tolerance + 1));
    COldCurveNode* result = nullptr;
    const COldEarlySize* current = nullptr;
    COldCurveNode* p = first;
    for (int i = 0; i < m_nodes.count && p && p != last; ++i, p = p->next) {
        // The current size follows the walk: a point sets it to the first size and each size copy
        // moves it on by one. Hidden sizes are passed over, a hidden first size included.
        if (shownOnly) {
            if (p->IsPoint())
                current = g_EarlyBlock.GetFirstSize();
            else if (p->Code() == kOldSizeCopy && current)
                current = current->next;
            if (current && !current->shown) continue;
        }
        // This comes after the size has been moved on, so a node left out here still counts as a
        // step in its run.
        if (m_nKind == 2 && p->Code() <= kOldSizeCopy && ((p->kindWord >> 8) & 0xF) == 8) continue;
        if (!(p->IsPoint() || (shownOnly && p->Code() == kOldSizeCopy))) continue;
        const double d = EarlyDist2(p->x, p->y, x, y);
        // The strict comparison keeps the earlier of two equally near nodes.
        if (d < *best) {
            *best = d;
            result = p;
        }
    }
    return result;
}

int COldEarlyCurve::FindNearNode(int x, int y, double tolerance, COldCurveNode** out, int shownOnly) const {
    double best = 0;
    COldCurveNode* result = NearWalk(x, y, tolerance, m_nodes.head, nullptr, shownOnly, &best);
    // The walk starts with a limit one unit of tolerance wider, so that a node exactly at the
    // tolerance can still win its strict comparison; the real limit is applied here. With
    // tolerance 2 and 100 units, the walk admits nodes nearer than 300, but only those up to 200
    // are accepted.
    if (!result || best > EarlySq(EarlyUnits() * tolerance)) return 0;
    if (out) *out = result;
    return 1;
}

int COldEarlyCurve::FindNearNodeInRange(int x, int y, double tolerance, COldCurveNode* first, COldCurveNode* last,
                                        COldCurveNode** out, int shownOnly) const {
    if (!first) return 0;
    double best = 0;
    COldCurveNode* result = NearWalk(x, y, tolerance, first, last, shownOnly, &best);
    // The walk stops before last, so last is compared on its own. Without the second check of
    // FindNearNode, the wider limit of tolerance + 1 holds here.
    if (last && last->IsPoint() && EarlyDist2(last->x, last->y, x, y) < best) result = last;
    if (!result) return 0;
    if (out) *out = result;
    return 1;
}

COldCurveNode* COldEarlyCurve::FindPointAt(int x, int y) const {
    // Curves of kind 11 never give a match, in this search or the five that follow.
    if (m_nKind == 11) return nullptr;
    COldCurveNode* p = m_nodes.head;
    for (int i = 0; i < m_nodes.count && p; ++i, p = p->next)
        if (p->IsPoint() && EarlyNodeAt(p, x, y)) return p;
    return nullptr;
}
COldCurveNode* COldEarlyCurve::FindNodeExact(int x, int y, int kindWord) const {
    if (m_nKind == 11) return nullptr;
    COldCurveNode* p = m_nodes.head;
    for (int i = 0; i < m_nodes.count && p; ++i, p = p->next)
        if (p->kindWord == kindWord && EarlyNodeAt(p, x, y)) return p;
    return nullptr;
}
COldCurveNode* COldEarlyCurve::FindPointInRange(int x, int y, COldCurveNode* first, COldCurveNode* last) const {
    if (m_nKind == 11 || !first) return nullptr;
    COldCurveNode* p = first;
    for (int i = 0; i <= m_nodes.count; ++i) {
        // The first node is compared even if it is not a point; after it only points are visited.
        // The last one is included, and a null or unreachable last means one full round.
        if (EarlyNodeAt(p, x, y)) return p;
        if (p == last) break;
        COldCurveNode* n = NextPoint(p);
        if (n == p || n == first) break;
        p = n;
    }
    return nullptr;
}
COldCurveNode* COldEarlyCurve::FindNodeInRange(int x, int y, int kindWord, COldCurveNode* first,
                                               COldCurveNode* last) const {
    if (m_nKind == 11 || !first) return nullptr;
    COldCurveNode* p = first;
    for (int i = 0; i <= m_nodes.count; ++i) {
        if (EarlyNodeAt(p, x, y) && p->kindWord == kindWord) return p;
        if (p == last) break;
        COldCurveNode* n = NextPoint(p);
        if (n == p || n == first) break;
        p = n;
    }
    return nullptr;
}
COldCurveNode* COldEarlyCurve::FindNodeFrom(int x, int y, int code, COldCurveNode* start) const {
    if (m_nKind == 11 || !start) return nullptr;
    // Starts at the next point but covers a full round, so start itself is still compared, after
    // the nodes from the next point onwards.
    COldCurveNode* p = NextPoint(start);
    for (int i = 0; i < m_nodes.count && p; ++i, p = p->next)
        if (p->Code() == code && EarlyNodeAt(p, x, y)) return p;
    return nullptr;
}
COldCurveNode* COldEarlyCurve::FindPointFrom(int x, int y, COldCurveNode* start) const {
    if (m_nKind == 11 || !start) return nullptr;
    COldCurveNode* p = NextPoint(start);
    for (int i = 0; i < m_nodes.count && p; ++i, p = p->next)
        if (p->IsPoint() && EarlyNodeAt(p, x, y)) return p;
    return nullptr;
}

void COldEarlyCurve::RemoveCoincidentPoints() {
    COldCurveNode* a = m_nodes.head;
    if (!a) return;
    if (!a->IsPoint()) a = NextPoint(a);
    if (!a || !a->IsPoint()) return;
    // Every removal shortens the curve, so the walk is bounded by the node count.
    for (int guard = m_nodes.count + 1; guard > 0 && m_nodes.count > 0; --guard) {
        COldCurveNode* b = NextPoint(a);
        if (!b || b == a) return;
        // Noted before the removal, because RemovePoint may move the head.
        const bool endsAtHead = b == m_nodes.head;
        if (EarlyNodeAt(a, b->x, b->y)) {
            // Of two coincident points a smooth first one goes; otherwise the second goes. So a
            // smooth point followed by a corner at the same place leaves the corner, which is then
            // compared with the next point. Only the points' own positions are compared, not those
            // of their size copies.
            const bool first = a->Code() == 1 || a->Code() == 3;
            COldCurveNode* gone = first ? a : b;
            COldCurveNode* stays = first ? b : a;
            RemovePoint(gone);
            a = stays;
            // The removed point was the head, so the round is complete. If the first one went
            // instead, the walk goes on from the head and the guard bounds it.
            if (endsAtHead && !first) return;
            continue;
        }
        if (endsAtHead) return;
        a = b;
    }
}

void COldEarlyCurve::ReversePoints(bool keepHead) {
    if (m_nodes.count <= 1 || !m_nodes.head) return;
    // Groups: a point and the non-point nodes after it (nodes before the first
    // point of the head stay with the head's group).
    std::vector<std::vector<COldCurveNode*>> groups;
    COldCurveNode* p = m_nodes.head;
    for (int i = 0; i < m_nodes.count && p; ++i, p = p->next) {
        // Moving whole groups keeps the size copies behind their point in size order, as RunNode
        // requires.
        if (groups.empty() || p->IsPoint()) groups.emplace_back();
        groups.back().push_back(p);
    }
    if (groups.size() < 2) return;
    std::vector<COldCurveNode*> order;
    order.reserve(static_cast<std::size_t>(m_nodes.count));
    auto take = [&](const std::vector<COldCurveNode*>& g) { order.insert(order.end(), g.begin(), g.end()); };
    if (keepHead) take(groups[0]);
    // The test sees g before it is decremented, so the unsigned index cannot wrap. Four groups 0,
    // 1, 2, 3 become 3, 2, 1, 0, or 0, 3, 2, 1 when the head is kept.
    for (std::size_t g = groups.size(); g-- > (keepHead ? 1u : 0u);) take(groups[g]);
    const std::size_t n = order.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The same nodes are relinked, so pointers to them stay valid; the remainder joins the
        // last node to the first and closes the ring.
        order[i]->next = order[(i + 1) % n];
        order[(i + 1) % n]->previous = order[i];
    }
    m_nodes.head = order[0];
    m_nodes.count = static_cast<int>(n);
}
