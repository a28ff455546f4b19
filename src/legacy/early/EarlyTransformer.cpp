// The early-piece transformer: the shrinkage scaling of whole pieces and its
// turned form, crossings and distances along a curve's polyline, and the
// packing of rectangles into a strip.
//
// The scaling moves each kind's own positions only (a hole keeps its radius
// and size nodes, a circle its radius run, the derived kinds are built again
// afterwards); marks that sit on outline points follow those points rather
// than being scaled themselves, so they stay on the outline exactly.
#include "legacy/early/EarlyTransformer.h"

#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyClone.h"
#include "legacy/early/EarlyGrading.h"
#include "legacy/early/EarlyKinds.h"
#include "legacy/early/EarlyMath.h"
#include "legacy/early/EarlyPiece.h"
#include "legacy/entities/OldHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <unordered_set>

namespace {

using CPositionMap = std::function<CPoint(int x, int y)>;

void MapNode(COldCurveNode* n, const CPositionMap& map) {
    const CPoint p = map(n->x, n->y);
    n->x = p.x;
    n->y = p.y;
}

// A point's own node and up to N-1 size copies after it (the run ends at a
// node that is no copy).
void MapRun(COldCurveNode* point, int nodeCount, const CPositionMap& map) {
    MapNode(point, map);
    // The run is held to the curve's own node count, so a curve with fewer nodes than there are
    // sizes is not walked round more than once. With 4 sizes at most three copies follow the
    // point.
    const int n = std::min(EarlySizeCount(), nodeCount);
    COldCurveNode* c = point->next;
    for (int i = 1; i < n && c && c != point && c->Code() == kOldSizeCopy; ++i, c = c->next) MapNode(c, map);
}

// Moves what a curve owns by its kind. Positions that depend on the outline are left for
// FollowOutline, which needs the outline mapped and graded first.
void MapCurve(COldEarlyCurve& curve, const CPositionMap& map) {
    const int count = curve.GetNodeCount();
    COldCurveNode* head = curve.GetHead();
    switch (curve.GetKind()) {
    case 0: case 8: case 9: case 14: case 15: {
        COldCurveNode* p = head;
        for (int i = 0; i < count && p; ++i, p = p->next) {
            // Size copies are reached through MapRun from their own point; mapping them here as
            // well would scale them twice.
            if (!p->IsPoint()) continue;
            // Only graded points take their size copies along. For the others just the own node
            // moves, and Transform calls GradeFollowingPoints on these same five kinds afterwards.
            if (p->Code() == kOldGradedCorner || p->Code() == kOldGradedSmooth) MapRun(p, count, map);
            else MapNode(p, map);
        }
        return;
    }
    case 1: case 28: case 29: {
        COldCurveNode* p = head;
        for (int i = 0; i < count && p; ++i, p = p->next) MapNode(p, map);
        return;
    }
    case 5: case 22: case 6: case 24: {
        // Only the second point is mapped, with its run. Nodes that sit on a marked outline point
        // get their places from FollowPoint instead.
        COldCurveNode* p = head ? curve.NextPoint(head) : nullptr;
        // Kinds 5 and 22 must have code 0 at that point, kinds 6 and 24 code 5; with another code
        // the curve is left as it is.
        const int code = curve.GetKind() == 5 || curve.GetKind() == 22 ? 0 : 5;
        if (p && p->Code() == code) MapRun(p, count, map);
        return;
    }
    case 11:
        // The position of this kind is held in the curve's own x and y, not in a node.
        if (auto* text = dynamic_cast<COldEarlyCurve11*>(&curve)) {
            const CPoint q = map(text->x, text->y);
            text->x = q.x;
            text->y = q.y;
        }
        return;
    case 26:
        if (auto* smooth = dynamic_cast<COldEarlyCurve26*>(&curve)) {
            // The extra node is not a member of the ring, so the walk below would miss it. The
            // display list is rebuilt last, once all these nodes have moved.
            if (smooth->extraNode) MapNode(smooth->extraNode.get(), map);
            COldCurveNode* p = head;
            for (int i = 0; i < count && p; ++i, p = p->next) MapNode(p, map);
            smooth->RebuildDisplayList();
        }
        return;
    case 27:
        // Only the head moves; the nodes after it keep their numbers.
        if (head) MapNode(head, map);
        return;
    // Nothing is mapped here. Kinds 7 and 25 follow the outline's marks in FollowOutline, and 13
    // and 23 are relinked there.
    case 7: case 12: case 13: case 17: case 18: case 19: case 20: case 23: case 25:
        return;
    // Kind 21 comes here too: each point takes its size copies along whatever its code, which is
    // why Transform only rebuilds its cache and does not grade it.
    default: {
        COldCurveNode* p = head;
        for (int i = 0; i < count && p; ++i, p = p->next)
            if (p->IsPoint()) MapRun(p, count, map);
        return;
    }
    }
}

// A mark's nodes at the outline point's old place take its places in every
// size, each node once.
void FollowPoint(COldEarlyPiece& piece, COldCurveNode* outlinePoint, CPoint old, int kind, int code,
                 std::unordered_set<const COldCurveNode*>& moved) {
    // At least one size is taken, so the mark's own node moves even when the block holds no sizes.
    const int n = std::max(1, EarlySizeCount());
    COldEarlyCurve* c = piece.GetFirstCurve();
    for (int i = 0; i < piece.GetCurveCount() && c; ++i, c = c->next) {
        if (c->GetKind() != kind) continue;
        COldCurveNode* p = c->GetHead();
        for (int j = 0; j < c->GetNodeCount() && p; ++j, p = p->next) {
            // The set guards against a second pull. If a point moves from 100 to 90 and its
            // neighbour stood at 90 before, a mark already carried to 90 would otherwise match the
            // neighbour's old place and be carried on with it.
            if (!EarlyNodeAt(p, old.x, old.y) || moved.count(p)) continue;
            if (code < 0 ? !p->IsPoint() : p->Code() != code) continue;
            moved.insert(p);
            for (int s = 0; s < n; ++s) {
                COldCurveNode* to = EarlySizeNode(p, s);
                const COldCurveNode* from = EarlySizeNode(outlinePoint, s);
                // The run stops at the first size that either side lacks; the sizes before it have
                // already been copied.
                if (!to || !from) break;
                to->x = from->x;
                to->y = from->y;
            }
        }
    }
}

// Ties a bit in an outline point's kindWord to the curve kind, and the node code in it, that has
// to follow the point.
struct CFollowRule {
    int mark;
    int kind;
    int code;  // below 0: any point
};

// Walks the scaled outline and its copy from before in step; marks of the
// rules' kinds that sat on a marked point follow it; then the notch curve is
// linked to the outline again (and goes when it is left empty).
void FollowOutline(COldEarlyPiece& piece, const COldEarlyCurve& outline, const COldEarlyCurve& before,
                   const CFollowRule (&rules)[3], int notchKind) {
    for (const CFollowRule& rule : rules) {
        COldEarlyCurve* any = nullptr;
        if (!piece.FindCurve(rule.kind, &any)) continue;
        // Each rule starts with an empty set, as each looks at another kind of curve.
        std::unordered_set<const COldCurveNode*> moved;
        COldCurveNode* p = outline.GetHead();
        const COldCurveNode* o = before.GetHead();
        // Walking in step pairs each node with its own old place only because the copy holds the
        // nodes in the same order. The smaller count ends the walk if the two differ.
        const int count = std::min(outline.GetNodeCount(), before.GetNodeCount());
        for (int i = 0; i < count && p && o; ++i, p = p->next, o = o->next)
            if (p->IsPoint() && (p->kindWord & rule.mark)) FollowPoint(piece, p, CPoint(o->x, o->y), rule.kind, rule.code, moved);
    }
    COldEarlyCurve* notches = nullptr;
    if (!piece.FindCurve(notchKind, &notches)) return;
    notches->RelinkToOutline(dynamic_cast<const COldEarlyClosedCurve*>(&outline),
                             dynamic_cast<const COldEarlyClosedCurve*>(&before), 1);
    if (notches->GetNodeCount() <= 0) piece.RemoveCurve(notches);
}

// Returns a copy the caller owns and must hand to Release, or null when the piece has no curve of
// the kind.
COldEarlyCurve* CopyOf(const COldEarlyPiece& piece, int kind) {
    COldEarlyCurve* c = nullptr;
    return piece.FindCurve(kind, &c) ? CloneEarlyCurve(*c, 0) : nullptr;
}

// Takes null, since CopyOf may return it. The nodes are freed before the curve, in a call of their
// own.
void Release(COldEarlyCurve* c) {
    if (!c) return;
    FreeEarlyCurveNodes(*c);
    delete c;
}

// Runs in a fixed order: copy the outlines, map every curve, grade and rebuild caches, let the
// marks follow, then rebuild the derived curves and bounds from the result.
void Transform(COldEarlyPiece& e, const CPositionMap& map) {
    // The copies must be taken before anything moves: they are the only record of the old places
    // by which FollowPoint finds the marks.
    COldEarlyCurve* before0 = CopyOf(e, 0);
    COldEarlyCurve* before21 = CopyOf(e, 21);
    COldEarlyCurve* c = e.GetFirstCurve();
    for (int i = 0; i < e.GetCurveCount() && c; ++i, c = c->next) MapCurve(*c, map);
    c = e.GetFirstCurve();
    for (int i = 0; i < e.GetCurveCount() && c; ++i, c = c->next) {
        const int k = c->GetKind();
        auto* smooth = dynamic_cast<COldEarlySmoothCurve*>(c);
        if (k == 0 || k == 8 || k == 9 || k == 14 || k == 15) {
            GradeFollowingPoints(*c);
            if (smooth) smooth->RebuildCache();
        } else if (k == 21 && smooth) {
            smooth->RebuildCache();
        }
    }
    // Done after the grading, because FollowPoint copies the outline's node of every size and
    // those must be final by then.
    COldEarlyCurve* outline = nullptr;
    if (before0 && e.FindCurve(0, &outline))
        FollowOutline(e, *outline, *before0, {{0x1000, 7, -1}, {0x2000, 5, kOldGradedCorner}, {0x800, 6, kOldFollowingCorner}}, 13);
    COldEarlyCurve* stored = nullptr;
    if (before21 && e.FindCurve(21, &stored))
        FollowOutline(e, *stored, *before21, {{0x1000, 25, -1}, {0x2000, 22, kOldGradedCorner}, {0x800, 24, kOldFollowingCorner}}, 23);
    Release(before21);
    Release(before0);
    e.RebuildDerivedCurves(1);
    e.ComputeBounds(1);
    const CPoint ref = map(e.refX, e.refY);
    e.refX = ref.x;
    e.refY = ref.y;
    // The vector is mapped like a position, while the track sides are not mapped but shifted by
    // its change. Left and right get the same shift, so the track keeps its width unless a side is
    // held at the int limit.
    const CPoint vec = map(e.refVecX, e.refVecY);
    // An unset vector lies at the int limits: the change is held in the int range.
    auto change = [](int from, int to) {
        // The difference is taken in 64 bits, as two ints far apart would overflow before the
        // clamp could act.
        return static_cast<int>(std::clamp<long long>(static_cast<long long>(from) - to, -2147483647LL, 2147483647LL));
    };
    const int dx = change(e.refVecX, vec.x), dy = change(e.refVecY, vec.y);
    e.refVecX = vec.x;
    e.refVecY = vec.y;
    e.trackLeft = OldClampedAdd(e.trackLeft, dx);
    e.trackRight = OldClampedAdd(e.trackRight, dx);
    e.trackTop = OldClampedAdd(e.trackTop, dy);
    e.trackBottom = OldClampedAdd(e.trackBottom, dy);
}

// Crossings of the segment (x1, y1)-(x2, y2) with (x3, y3)-(x4, y4) that lie on both.
bool Crosses(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int* x, int* y) {
    return OldIntersectSegments(x1, y1, x2, y2, x3, y3, x4, y4, x, y) == 1;
}

// Tested per axis, so a step of (1, 1) still counts as the same place. CountCrossings uses it to
// merge hits that differ only by rounding.
bool Within1(CPoint a, CPoint b) {
    return std::abs(static_cast<long long>(a.x) - b.x) <= 1 && std::abs(static_cast<long long>(a.y) - b.y) <= 1;
}

}  // namespace

namespace {

// A positive percentage shrinks and a negative one stretches by the inverse: 5 gives 0.95, -5
// gives 100 / 95, about 1.053. Zero, and anything from 100 or -100 outwards, gives 1.
double ShrinkageFactor(double p) {
    if (p > 0 && p < 100) return 1 - p / 100;
    if (p < 0 && p > -100) return 100 / (100 + p);
    return 1.0;
}

}  // namespace

bool EarlyShrinkageFactors(const COldEarlyPiece& piece, double* fx, double* fy) {
    const double a = piece.shrinkage1, b = piece.shrinkage2;
    *fx = *fy = 1.0;
    // Written with negated comparisons so that a NaN also counts as no shrinkage. On false both
    // factors have already been set to 1.
    if (!(std::fabs(a) > 0.01) && !(std::fabs(b) > 0.01)) return false;
    const double fa = ShrinkageFactor(a), fb = ShrinkageFactor(b);
    // Without a usable kind-1 curve the first shrinkage acts along x.
    bool alongY = false;
    COldEarlyCurve* grain = nullptr;
    if (piece.FindCurve(1, &grain) && grain->GetHead()) {
        COldCurveNode* n1 = grain->GetHead();
        COldCurveNode* n2 = grain->NextPoint(n1);
        // When the head's code is a size copy's or higher, the point after n2 is compared with n2
        // instead.
        if (n1->Code() >= kOldSizeCopy && n2) n1 = grain->NextPoint(n2);
        // A y difference of up to 2 still counts as lying along x. Above that the factors swap:
        // shrinkages 5 and 0 then give fx = 1 and fy = 0.95.
        alongY = n1 && n2 && std::abs(static_cast<long long>(n1->y) - n2->y) > 2;
    }
    *fx = alongY ? fb : fa;
    *fy = alongY ? fa : fb;
    return true;
}

void COldPackRect::MoveTo(int x, int y, bool turned) {
    // Both lengths are read before any side is written, as they depend on the old sides. A 30 x 10
    // rectangle turned at (5, 5) ends at right 15, bottom 35.
    const int w = turned ? Height() : Width(), h = turned ? Width() : Height();
    left = x;
    top = y;
    right = OldClampedAdd(x, w);
    bottom = OldClampedAdd(y, h);
}

void COldEarlyPieceTransformer::ScaleXY(COldEarlyPiece& piece, double fx, double fy) {
    // Scales about the coordinate origin, so the piece's position changes along with its size.
    Transform(piece, [fx, fy](int x, int y) { return CPoint(EarlyTrunc(fx * x), EarlyTrunc(fy * y)); });
}

COldEarlyPiece& COldEarlyPieceTransformer::ScaleAlongAxis(COldEarlyPiece& piece, double f1, double f2, int cx, int cy,
                                                          double angle) {
    const double s = std::sin(angle), c = std::cos(angle);
    Transform(piece, [=](int x, int y) {
        int rx = 0, ry = 0;
        // Turned by the negative sine first and by the positive one after scaling, so f1 acts
        // along the first turned axis and f2 along the second. With both factors 1 a point returns
        // to its place but for rounding.
        RotatePoint(x, y, cx, cy, -s, c, rx, ry);
        const int sx = EarlyTrunc(f1 * rx), sy = EarlyTrunc(f2 * ry);
        RotatePoint(sx, sy, cx, cy, s, c, rx, ry);
        return CPoint(rx, ry);
    });
    return piece;
}

// Returns 0 to 3, where 3 means three or more. Only the first two crossings are written out;
// outputs for crossings that were not found stay untouched.
int COldEarlyPieceTransformer::CountCrossings(COldEarlyPiece*, COldEarlyCurve& curve, int ox, int oy, int dx1, int dy1,
                                              int dx2, int dy2, COldCurveNode** firstStart, COldCurveNode** firstEnd,
                                              COldCurveNode** secondStart, COldCurveNode** secondEnd, int* x1, int* y1,
                                              int* x2, int* y2) {
    auto* smooth = dynamic_cast<COldEarlySmoothCurve*>(&curve);
    const COldNodeList* list = smooth ? smooth->CacheList(0) : nullptr;
    if (!list || list->count < 2) return 0;
    const COldEarlySize* size = g_EarlyBlock.GetFirstSize();
    const int ax = OldClampedAdd(ox, dx1), ay = OldClampedAdd(oy, dy1);
    const int bx = OldClampedAdd(ox, dx2), by = OldClampedAdd(oy, dy2);
    // An intermediate cache node has no curve point of its own, so the start takes the nearest one
    // before it and the end, below, the nearest one after.
    auto startPoint = [&](COldCurveNode* c) {
        return c->Code() == kOldIntermediate ? smooth->CacheNodeBefore(size, c) : smooth->PointOfCacheNode(size, c);
    };
    auto endPoint = [&](COldCurveNode* c) {
        return c->Code() == kOldIntermediate ? smooth->CacheNodeAfter(size, c) : smooth->PointOfCacheNode(size, c);
    };
    int counted = 0;
    CPoint first, second;
    COldCurveNode* a = list->head;
    for (int i = 0; i < list->count && a && counted < 3; ++i, a = a->next) {
        // The ring leads from the last node back to the head, so the closing segment is tested as
        // well.
        COldCurveNode* b = a->next;
        int cx = 0, cy = 0;
        if (!b || !Crosses(a->x, a->y, b->x, b->y, ax, ay, bx, by, &cx, &cy)) continue;
        const CPoint at(cx, cy);
        if (counted == 0) {
            first = at;
            *x1 = cx;
            *y1 = cy;
            *firstStart = startPoint(a);
            *firstEnd = endPoint(b);
            ++counted;
        } else if (counted == 1) {
            // A line through a node shared by two segments hits both. Hits at (50, 20) and (51,
            // 20) count once.
            if (Within1(at, first)) continue;
            second = at;
            *x2 = cx;
            *y2 = cy;
            *secondStart = startPoint(a);
            *secondEnd = endPoint(b);
            ++counted;
        } else if (!Within1(at, first) && !Within1(at, second)) {
            ++counted;
        }
    }
    return counted;
}

// Walks the curve's own nodes rather than the cache and stops at the first crossing in node order.
// The outputs are written only when it returns 1.
int COldEarlyPieceTransformer::FindCrossedSegment(COldEarlyPiece*, COldEarlyCurve& curve, int x1, int y1, int x2,
                                                  int y2, COldCurveNode** start, COldCurveNode** end, int* x, int* y) {
    COldCurveNode* head = curve.GetHead();
    COldCurveNode* a = head;
    for (int i = 0; i < curve.GetNodeCount() && a; ++i) {
        COldCurveNode* b = curve.NextNode(a);
        if (!b) break;
        int cx = 0, cy = 0;
        if (Crosses(a->x, a->y, b->x, b->y, x1, y1, x2, y2, &cx, &cy)) {
            *start = a->IsPoint() ? a : curve.PrevPoint(a);
            *end = b->IsPoint() ? b : curve.NextPoint(b);
            *x = cx;
            *y = cy;
            return 1;
        }
        // The closing segment has just been tested, so the walk ends here instead of starting a
        // second lap.
        if (b == head) break;
        a = b;
    }
    return 0;
}

int COldEarlyPieceTransformer::PointAtDistance(COldEarlyCurve& curve, int x, int y, double distance, CPoint* out) {
    auto* smooth = dynamic_cast<COldEarlySmoothCurve*>(&curve);
    const COldNodeList* list = smooth ? smooth->CacheList(0) : nullptr;
    if (!list || list->count < 1) return 0;
    CPointList points;
    const COldCurveNode* p = list->head;
    for (int i = 0; i < list->count && p; ++i, p = p->next) points.AddTail(CPoint(p->x, p->y));
    CPoint at;
    const int r = PointAtDistanceOnClosed(points, x, y, distance, at);
    // The point is written whatever the result, so callers have to check the return value first.
    // Without a cache polyline, out is not touched.
    if (out) *out = at;
    return r;
}

namespace {

// Rows from the area's top-left corner: each rectangle in list order that
// fits the row's remaining width and the area's remaining height goes there
// (turned when only that fits and turning is allowed).
void FillArea(int ax0, int ay0, int ax1, int ay1, int gap, bool rotate, std::vector<COldPackRect>& remaining,
              std::vector<COldPackRect>& placed) {
    const int fullWidth = ax1 - ax0;
    int rowX = ax0, rowY = ay0, width = fullWidth, height = ay1 - ay0, tallest = 0;
    if (fullWidth < 1 || height < 1) return;
    // The next row starts below the tallest rectangle of this one plus the gap. The height left
    // may fall to 0 or less, which ends the loop.
    auto newRow = [&] {
        rowY = OldClampedAdd(rowY, OldClampedAdd(tallest, gap));
        height = ay1 - rowY;
        rowX = ax0;
        width = fullWidth;
        tallest = 0;
    };
    // One pass over the list: a rectangle passed over is not tried again in a later row of this
    // area, but stays in remaining for the next area or column.
    for (auto it = remaining.begin(); it != remaining.end() && height > 0;) {
        const int w = it->Width(), h = it->Height();
        const bool plain = w >= 1 && w <= width && h <= height;
        const bool turned = !plain && rotate && h >= 1 && h <= width && w <= height;
        if (!plain && !turned) {
            ++it;
            continue;
        }
        it->MoveTo(rowX, rowY, turned);
        const int used = turned ? h : w;
        tallest = std::max(tallest, turned ? w : h);
        rowX = OldClampedAdd(rowX, OldClampedAdd(used, gap));
        // The gap can take the width below 0. In an area 100 wide with gap 2, a 60 x 20 and a 38 x
        // 30 leave 38 and then -2, and the next row starts 32 lower.
        width -= used + gap;
        placed.push_back(*it);
        it = remaining.erase(it);
        if (turned ? width < 0 : width < 1) newRow();
    }
}

}  // namespace

void COldEarlyPieceTransformer::PackRectangles(int height, int gap, int x0, int y0, std::vector<CRect>& rects,
                                               int rotate) {
    std::vector<COldPackRect> remaining, placed;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const CRect& r = rects[i];
        // The index remembers the caller's order, which the packing mixes up.
        remaining.emplace_back(r.left, r.top, r.right, r.bottom, static_cast<int>(i));
    }
    rects.clear();
    const int bottom = OldClampedAdd(y0, height);
    int columnX = x0, y = y0, left = height;
    std::vector<COldPackRect> column;
    // Fills the room left in the finished column before moving on: first the area under its last
    // rectangle, then the strip to the right of each narrower one. FillArea takes what it places
    // out of remaining.
    auto closeColumn = [&] {
        if (column.empty()) return;
        // The front is the widest because rectangles are picked by falling width; it sets the
        // column's width, so the loop below starts at 1.
        const COldPackRect& widest = column.front();
        const COldPackRect& last = column.back();
        FillArea(last.left, OldClampedAdd(last.bottom, gap), widest.right, bottom, gap, rotate != 0, remaining, placed);
        for (std::size_t i = 1; i < column.size(); ++i)
            FillArea(OldClampedAdd(column[i].right, gap), column[i].top, widest.right, column[i].bottom, gap,
                     rotate != 0, remaining, placed);
        columnX = OldClampedAdd(columnX, OldClampedAdd(widest.Width(), gap));
        y = y0;
        left = height;
        column.clear();
    };
    while (!remaining.empty()) {
        auto widest = remaining.begin();
        // The strict comparison keeps the earliest of equally wide rectangles.
        for (auto it = remaining.begin(); it != remaining.end(); ++it)
            if (it->Width() > widest->Width()) widest = it;
        // The gap below is counted in: with 100 high and gap 5, a rectangle 60 high leaves 35, and
        // one 40 high then gives -10 and closes the column.
        const long long after = static_cast<long long>(left) - widest->Height() - gap;
        // A rectangle taller than the strip stands alone rather than never being placed.
        if (after <= 0 && !column.empty()) {
            // Closing may erase from remaining and so invalidate the iterator; the search starts
            // afresh. The column is empty then, so the next pass is sure to place one.
            closeColumn();
            continue;
        }
        widest->MoveTo(columnX, y, false);
        left = static_cast<int>(std::max<long long>(after, 0));
        y = OldClampedAdd(y, OldClampedAdd(widest->Height(), gap));
        // Copies are kept, since the erase below shifts the elements of remaining.
        column.push_back(*widest);
        placed.push_back(*widest);
        remaining.erase(widest);
        if (after <= 0) closeColumn();
    }
    closeColumn();
    // Back in the caller's order, so that each result stands at the index of its input; a turned
    // rectangle comes back with width and height swapped.
    std::sort(placed.begin(), placed.end(), [](const COldPackRect& a, const COldPackRect& b) { return a.index < b.index; });
    for (const COldPackRect& r : placed) rects.emplace_back(r.left, r.top, r.right, r.bottom);
}
