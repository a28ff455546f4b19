/*
 * Gives the curve kinds their own behaviour (bounds, display list, measuring), makes curves from
 * stored kind numbers, and fits a V-dart to the outline of its piece. A point is a run of one node
 * per size, size 0 first, so code that moves a point walks the whole run. The dart code changes
 * the outline in stages; after each one it grades the outline, rebuilds its cache and relinks the
 * notches against a copy taken before the change. Measuring along a curve reads that cache, so it
 * must be up to date.
 */
#include "legacy/early/EarlyKinds.h"

#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyDisplay.h"
#include "legacy/early/EarlyMath.h"
#include "geometry/PointsLines.h"
#include "legacy/early/EarlyClone.h"
#include "legacy/early/EarlyGrading.h"
#include "legacy/early/EarlyPiece.h"
#include "legacy/entities/OldHelpers.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>

namespace {


// Sets the values from which widening starts. A caller that widens by nothing hands these values
// back, which is how a curve without extent reports itself.
void StartBounds(int* minX, int* maxX, int* minY, int* maxY) {
    *minX = *minY = kEarlyMinStart;
    *maxX = *maxY = kEarlyMaxStart;
}

}  // namespace

// Moves one leg of the dart to the given positions, one per size, and shifts the tip by as much as
// the midpoint between the legs moved. With legs (0,0) and (100,0) and tip (50,80), moving the
// first leg to (20,10) takes the midpoint from (50,0) to (60,5) and the tip to (60,85).
void COldEarlyCurve6::MoveLegPoint(const COldNodeList& positions, COldCurveNode* leg) {
    if (!leg || positions.IsEmpty()) return;
    COldCurveNode* after = NextPoint(leg);
    COldCurveNode* tip = nullptr;
    COldCurveNode* other = nullptr;
    // Code 5 marks the tip. If it does not follow the leg, the leg is the second one, and the tip
    // and the other leg are found going backwards.
    if (after && after->Code() == 5) {
        tip = after;
        other = NextPoint(tip);
    } else {
        tip = PrevPoint(leg);
        other = PrevPoint(tip);
    }
    if (!tip || !other) return;
    const int n = EarlySizeCount();
    const COldCurveNode* pos = positions.head;
    for (int i = 0; i < n && pos; ++i, pos = pos->next) {
        COldCurveNode* l = RunNode(leg, i);
        COldCurveNode* o = RunNode(other, i);
        COldCurveNode* t = RunNode(tip, i);
        // The old midpoint has to be taken before the leg's node is overwritten.
        const int oldMx = RoundClamp((double(l->x) + o->x) / 2), oldMy = RoundClamp((double(l->y) + o->y) / 2);
        l->x = pos->x;
        l->y = pos->y;
        const int newMx = RoundClamp((double(l->x) + o->x) / 2), newMy = RoundClamp((double(l->y) + o->y) / 2);
        t->x = RoundClamp(double(t->x) + newMx - oldMx);
        t->y = RoundClamp(double(t->y) + newMy - oldMy);
    }
}

void COldEarlyCurve9::Reverse() { ReversePoints(false); }

void COldEarlyCurve10::CircleBounds(int skipSize, int shownSizes, int* minX, int* maxX, int* minY, int* maxY) const {
    StartBounds(minX, maxX, minY, maxY);
    COldCurveNode* p = m_nodes.head;
    for (int i = 0; i < m_nodes.count && p; ++i, p = p->next) {
        if (!p->IsPoint()) continue;
        // The radius run: the next value node after the centre.
        COldCurveNode* r = p->next;
        for (int k = 0; k < m_nodes.count && r->Code() != kOldValueNode; ++k) r = r->next;
        // A centre with no value node anywhere in the list has no radius and adds nothing. The
        // search may run round the ring, hence its limit by the node count.
        if (r->Code() != kOldValueNode) continue;
        WidenCentre(p, r, 0, skipSize, shownSizes, minX, maxX, minY, maxY);
    }
}
void COldEarlyCurve10::GetSizeBounds(const COldEarlySize* size, int* a, int* b, int* c, int* d) const {
    // Every size but the given one (all of them when it is not in the list).
    const int index = EarlySizeIndex(size);
    // The size count is one past the last index, so it matches no size and nothing is left out.
    CircleBounds(index < 0 ? EarlySizeCount() : index, 1, a, b, c, d);
}
void COldEarlyCurve10::GetBounds(int shownSizes, int* a, int* b, int* c, int* d) const {
    CircleBounds(-1, shownSizes, a, b, c, d);
}

COldEarlyCurve11::COldEarlyCurve11(COldEarlyCurve* previous, COldEarlyCurve* next)
    : COldEarlyCurve(11, previous, next), font(g_EarlyTextFont) {
    // Each curve has its own copy of the font with the height scaled to the current units; a
    // height of 80 at 20 units gives 40. Dividing by 40.0 keeps the fraction until the final
    // truncation.
    font.lfHeight = EarlyTrunc(EarlyUnits() * (g_EarlyTextFont.lfHeight / 40.0));
}

void COldEarlyCurve11::GetBounds(int, int* minX, int* maxX, int* minY, int* maxY) const {
    // This kind never widens the bounds, whatever its nodes hold.
    StartBounds(minX, maxX, minY, maxY);
}

COldEarlyCurve26::COldEarlyCurve26(COldEarlyCurve* previous, COldEarlyCurve* next)
    : COldEarlyCurve(26, previous, next) {
    // One zeroed entry per size, as many as there are when the curve is made. A negative count is
    // cut to 0, since the cast would turn it into a huge length.
    for (auto& a : arrays) a.assign(static_cast<std::size_t>(std::max(0, EarlySizeCount())), 0);
}

COldEarlyCurve26::~COldEarlyCurve26() { m_display.DeleteAll(); }

void COldEarlyCurve26::BuildDisplayList() {
    m_display.DeleteAll();
    m_hasDisplayList = false;
    if (EarlySizeCount() < 1) return;
    m_hasDisplayList = true;
    COldCurveNode* p = m_nodes.head;
    // Only points are copied, so the display list holds the size-0 line without size copies or
    // parameter nodes. These are nodes of its own, which the destructor deletes.
    for (int i = 0; i < m_nodes.count && p; ++i, p = p->next)
        if (p->IsPoint()) m_display.NewTail(p->x, p->y, p->kindWord, 0);
}

void COldEarlyCurve26::RebuildDisplayList() {
    // The list is made anew each time because the fill inserts spline nodes into it; filling the
    // old list again would treat them as part of the line.
    BuildDisplayList();
    FillEarlySplineRuns(&m_display);
}

void COldEarlyCurve26::GetBounds(int, int* minX, int* maxX, int* minY, int* maxY) const {
    // Without a display list to show, the outputs stay as the caller set them, so they must hold
    // valid values beforehand. The bounds come from the display list and follow a change of the
    // nodes only after it is rebuilt.
    if (!m_hasDisplayList || !g_EarlyShowSmooth || m_display.IsEmpty()) return;
    StartBounds(minX, maxX, minY, maxY);
    const COldCurveNode* p = m_display.head;
    for (int i = 0; i < m_display.count && p; ++i, p = p->next) EarlyWiden(p->x, p->y, minX, maxX, minY, maxY);
    // Room for the curve's marks left of and above its points.
    *minX = RoundClamp(double(*minX) - 900);
    *minY = RoundClamp(double(*minY) - 300);
}

// Types 1, 2 and 3 give the horizontal, vertical and direct distance of the two points, type 4 the
// length along a curve. The same types plus 256 measure alike. Anything else, or a size index out
// of range, gives 0.
double COldEarlyCurve28::Measure(int sizeIndex, const COldEarlyPiece& piece) const {
    const int n = EarlySizeCount();
    COldCurveNode* n1 = m_nodes.head;
    if (!n1 || m_nodes.count < 2 || sizeIndex < 0 || sizeIndex >= n) return 0;
    COldCurveNode* n2 = n1->next;
    const int t = type;
    if ((t >= 1 && t <= 3) || (t >= 257 && t <= 259)) {
        const COldCurveNode* a = n1;
        const COldCurveNode* b = n2;
        COldCurveNode* p1 = piece.FindPointOfKind(n1->x, n1->y, firstKind, nullptr);
        COldCurveNode* p2 = piece.FindPointOfKind(n2->x, n2->y, secondKind, nullptr);
        // The curve's own nodes only record where the points are. When both points are found,
        // their nodes for the wanted size are used; otherwise the recorded positions serve, and
        // the result is the same for every size.
        if (p1 && p2) {
            a = RunNode(p1, sizeIndex);
            b = RunNode(p2, sizeIndex);
        }
        const double dx = double(b->x) - a->x, dy = double(b->y) - a->y;
        // Drops the 256, so 258 is measured like 2. For (10,20) and (40,60) the three types give
        // 30, 40 and 50.
        switch (t & 0xFF) {
            case 1: return std::fabs(dx);
            case 2: return std::fabs(dy);
            default: return std::hypot(dx, dy);
        }
    }
    if (t != 4 && t != 260) return 0;
    const COldEarlySize* size = g_EarlyBlock.Sizes().At(sizeIndex);
    COldEarlyCurve* c = piece.GetFirstCurve();
    for (int i = 0; i < piece.GetCurveCount() && c; ++i, c = c->next) {
        if (c->GetKind() != firstKind) continue;
        auto* smooth = dynamic_cast<COldEarlySmoothCurve*>(c);
        COldCurveNode* p1 = c->FindPointAt(n1->x, n1->y);
        COldCurveNode* p2 = c->FindPointAt(n2->x, n2->y);
        // Several curves may have this kind; the first smooth one with points at both positions is
        // measured.
        if (!smooth || !p1 || !p2) continue;
        COldCurveNode* from = smooth->CacheNodeOfPoint(size, RunNode(p1, sizeIndex));
        COldCurveNode* to = smooth->CacheNodeOfPoint(size, RunNode(p2, sizeIndex));
        if (!from || !to) return 0;
        double length = 0;
        const COldCurveNode* q = from;
        // The walk goes forward only, so on a closed curve exchanging the two points measures the
        // other part of it. The cache count bounds the walk if the second node is not met.
        for (int k = 0; k < smooth->GetCacheCount(size) && q != to; ++k, q = q->next)
            length += std::sqrt(EarlyDist2(q->x, q->y, q->next->x, q->next->y));
        return length;
    }
    return 0;
}

namespace {

COldEarlyCurve* MakeEarlyCurve(int blockKind, COldEarlyCurve* previous, COldEarlyCurve* next) {
    // Kinds 14, 15 and 16 share the classes of 8, 9 and 10. An unknown number gives null, which
    // the caller has to expect.
    switch (blockKind) {
        case 0: return new COldEarlyCurve0(previous, next);
        case 1: return new COldEarlyCurve1(previous, next);
        case 2: return new COldEarlyCurve2(previous, next);
        case 3: return new COldEarlyCurve3(previous, next);
        case 4: return new COldEarlyCurve4(previous, next);
        case 5: return new COldEarlyCurve5(previous, next);
        case 6: return new COldEarlyCurve6(previous, next);
        case 7: return new COldEarlyCurve7(previous, next);
        case 8: case 14: return new COldEarlyCurve8(previous, next);
        case 9: case 15: return new COldEarlyCurve9(previous, next);
        case 10: case 16: return new COldEarlyCurve10(previous, next);
        case 11: return new COldEarlyCurve11(previous, next);
        case 12: return new COldEarlyCurve12(previous, next);
        case 13: return new COldEarlyCurve13(previous, next);
        case 17: return new COldEarlyCurve17(previous, next);
        case 18: return new COldEarlyCurve18(previous, next);
        case 19: return new COldEarlyCurve19(previous, next);
        case 20: return new COldEarlyCurve20(previous, next);
        case 21: return new COldEarlyCurve21(previous, next);
        case 22: return new COldEarlyCurve22(previous, next);
        case 23: return new COldEarlyCurve23(previous, next);
        case 24: return new COldEarlyCurve24(previous, next);
        case 25: return new COldEarlyCurve25(previous, next);
        case 26: return new COldEarlyCurve26(previous, next);
        case 27: return new COldEarlyCurve27(previous, next);
        case 28: return new COldEarlyCurve28(previous, next);
        case 29: return new COldEarlyCurve29(previous, next);
        default: return nullptr;
    }
}

}  // namespace

COldEarlyCurve* NewEarlyCurve(int blockKind, COldEarlyCurve* previous, COldEarlyCurve* next) {
    COldEarlyCurve* made = MakeEarlyCurve(blockKind, previous, next);
    // Keeps the number as it was given, since the class alone cannot tell 14 from 8, 15 from 9 or
    // 16 from 10.
    if (made) made->storedKind = blockKind;
    return made;
}

// ---- the V-dart on the outline ------------------------------------------------------------

namespace {

// The outline point at a leg's position that carries the dart mark 0x800.
COldCurveNode* MarkedOutlinePoint(COldEarlyPiece& piece, const COldEarlyCurve& outline, int x, int y) {
    // Several outline points can lie at one position, so the search goes on from each to the next
    // there until one carries the mark. Null means that none does.
    COldCurveNode* p = piece.FindPointOfKind(x, y, 0, nullptr);
    for (int i = 0; i < outline.GetNodeCount() && p; ++i) {
        if (p->kindWord & 0x800) return p;
        COldCurveNode* next = outline.FindPointFrom(x, y, p);
        if (!next || next == p) break;
        p = next;
    }
    return p && (p->kindWord & 0x800) ? p : nullptr;
}

// Turns a smooth point into a corner without changing how it is graded: the following point 1
// becomes 2, the graded point 3 becomes 0. Corners stay as they are.
void ToCorner(COldCurveNode* p) {
    if (p->Code() == 1) p->SetCode(2);
    else if (p->Code() == 3) p->SetCode(0);
}

// Grade, recache and keep the notches on the changed outline (a copy of the
// outline before the change is what they were linked to).
void RefreshOutline(COldEarlyPiece& piece, COldEarlyClosedCurve& outline, COldEarlyCurve* before) {
    // Grading comes first because the cache has to be built from the final positions, and the
    // notches are relinked to the finished outline. The function owns the copy: it frees its nodes
    // and deletes it, so the caller must not use it afterwards.
    GradeFollowingPoints(outline);
    outline.RebuildCache();
    COldEarlyCurve* notches = nullptr;
    if (piece.FindCurve(13, &notches)) {
        notches->RelinkToOutline(&outline, dynamic_cast<COldEarlyClosedCurve*>(before), 0);
        if (notches->GetNodeCount() <= 0) piece.RemoveCurve(notches);
    }
    if (before) FreeEarlyCurveNodes(*before);
    delete before;
}

}  // namespace

void COldEarlyCurve6::BuildOnOutline(COldEarlyPiece& piece, int depth, int param, int w1, int w2, int legCode,
                                     int flags) {
    // Rebuilds the dart from the two marked outline points under its legs: a new tip, a single
    // fold point between the legs, and the dart's nodes rewritten in place. All the early returns
    // come before the first change, so a dart that cannot be built leaves the outline as it was.
    const int n = EarlySizeCount();
    COldEarlyCurve* outlineCurve = nullptr;
    COldCurveNode* leg1 = GetHead();
    if (n < 1 || !leg1 || !leg1->IsPoint() || !piece.FindCurve(0, &outlineCurve)) return;
    auto* outline = dynamic_cast<COldEarlyClosedCurve*>(outlineCurve);
    COldCurveNode* leg2 = PrevPoint(leg1);
    COldCurveNode* oldTip = NextPoint(leg1);
    // The points run from the first leg over the tip to the second leg, which lies just before the
    // head in the ring. Fewer than three distinct points are no dart.
    if (!outline || leg2 == leg1 || oldTip == leg1 || oldTip == leg2) return;
    COldCurveNode* l1 = MarkedOutlinePoint(piece, *outline, leg1->x, leg1->y);
    COldCurveNode* l2 = MarkedOutlinePoint(piece, *outline, leg2->x, leg2->y);
    if (!l1 || !l2 || l1 == l2) return;

    // The new tip: at depth from the legs' midpoint towards the old tip.
    const double mx = static_cast<double>((static_cast<long long>(l1->x) + l2->x) / 2);
    const double my = static_cast<double>((static_cast<long long>(l1->y) + l2->y) / 2);
    const double dx = oldTip->x - mx, dy = oldTip->y - my, d = std::hypot(dx, dy);
    // With legs (0,0) and (100,0), old tip (50,80) and depth 60 the new tip is (50,60). An old tip
    // exactly on the midpoint gives no direction, so the tip is put there instead of dividing by
    // zero.
    const int tipX = d == 0 ? RoundClamp(mx) : RoundClamp(mx + EarlyTrunc(dx / d * depth));
    const int tipY = d == 0 ? RoundClamp(my) : RoundClamp(my + EarlyTrunc(dy / d * depth));
    // What the outline held between the legs goes, with what hangs on it, so
    // that the fold point below is the only point between them.
    if (COldCurveNode* inside = outline->NextPoint(l1); inside && inside != l2) {
        // The span deletion takes off the darts marked on its points; one of them
        // at a corner leg of this dart would take this dart with it.
        COldCurveNode* last = outline->PrevPoint(l2);
        COldCurveNode* p = inside;
        for (int k = 0; k < outline->GetNodeCount() && p && p != l2; ++k, p = outline->NextPoint(p)) {
            const COldCurveNode* own = GetHead();
            for (int i = 0; i < GetNodeCount() && own && (p->kindWord & 0x800); ++i, own = own->next)
                if (own->Code() == kOldFollowingCorner && own->x == p->x && own->y == p->y) return;
            if (p == last) break;
        }
        piece.DeleteOutlineSpan(outline, inside, last);
    }

    COldEarlyCurve* before = CloneEarlyCurve(*outline);
    // The curve nodes beside the legs go and both legs become corners, so the outline can turn
    // sharply where the dart opens.
    outline->RemoveIntermediatePoints(l1);
    outline->RemoveIntermediatePoints(l2);
    ToCorner(l1);
    ToCorner(l2);
    RefreshOutline(piece, *outline, before);

    // The fold point.
    const CPoint midRounded(RoundClamp((double(l1->x) + l2->x) / 2), RoundClamp((double(l1->y) + l2->y) / 2));
    // The midpoint between the legs stays the fold point when neither side flag is set or no
    // intersection is found below. If both flags are set, the first leg wins, as the loop ends
    // after one side.
    CPoint fold = midRounded;
    const double u = EarlyUnits();
    for (int side = 0; side < 2; ++side) {
        if (!(flags & (side == 0 ? 0x100 : 0x200))) continue;
        COldCurveNode* legPoint = side == 0 ? l1 : l2;
        COldCurveNode* p = legPoint;
        double sum = 0;
        for (int i = 0; i < outline->GetNodeCount() && sum < 2 * u; ++i) {
            // Walks along the outline away from the dart, backwards from the first leg and
            // forwards from the second, for at least 2 * u where there is enough line, so that one
            // very short segment does not decide the direction.
            COldCurveNode* q = side == 0 ? outline->PrevNode(p) : outline->NextNode(p);
            if (q == p) break;
            sum += std::hypot(double(q->x) - p->x, double(q->y) - p->y);
            p = q;
        }
        const CPoint lp(legPoint->x, legPoint->y);
        // The line from leg to tip is turned round the leg by the angle between it and the outline
        // outside the dart. The fold point is where the turned line meets the line from the tip to
        // the midpoint.
        const double turn = LineAngle(lp, CPoint(p->x, p->y)) - LineAngle(lp, CPoint(tipX, tipY));
        int tx = 0, ty = 0;
        OldRotatePoint(tipX, tipY, lp.x, lp.y, std::sin(turn), std::cos(turn), &tx, &ty);
        int fx = 0, fy = 0;
        const int r = OldIntersectSegments(lp.x, lp.y, tx, ty, tipX, tipY, midRounded.x, midRounded.y, &fx, &fy);
        if (r == 1 || r == 2) fold = CPoint(fx, fy);
        break;
    }
    // A fresh copy is needed because RefreshOutline deleted the first one and the outline has
    // changed since.
    before = CloneEarlyCurve(*outline);
    COldCurveNode* made = outline->NewBefore(l2, fold.x, fold.y, kOldFollowingCorner, 0);
    // Each size starts at the same position; the point has a following code, so its grading is
    // left to RefreshOutline.
    for (int s = 1; s < n; ++s) outline->NewBefore(l2, fold.x, fold.y, kOldSizeCopy, 0);
    (void)made;
    RefreshOutline(piece, *outline, before);

    // Legs on the outline points, the tip graded with the first leg.
    COldCurveNode* a = leg1;
    COldCurveNode* src = l1;
    for (int s = 0; s < n; ++s, a = a->next, src = src->next) {
        a->x = src->x;
        a->y = src->y;
        // The upper byte of legCode is kept and the code is set to 2, so 0x0301 becomes 0x0302.
        a->kindWord = s == 0 ? (legCode & 0xFF00) | 2 : kOldSizeCopy;
    }
    COldCurveNode* t = oldTip;
    src = l1;
    for (int s = 0; s < n; ++s, t = t->next, src = src->next) {
        // The tip moves in each size by as much as the first leg does: leg positions 0, -4, -8 in
        // x with the tip at 50 give 50, 46, 42.
        t->x = RoundClamp(tipX + (double(src->x) - l1->x));
        t->y = RoundClamp(tipY + (double(src->y) - l1->y));
        t->kindWord = s == 0 ? 5 : kOldSizeCopy;
    }
    COldCurveNode* b = leg2;
    src = l2;
    for (int s = 0; s < n; ++s, b = b->next, src = src->next) {
        b->x = src->x;
        b->y = src->y;
        b->kindWord = s == 0 ? (legCode & 0xFF00) | 2 : kOldSizeCopy;
    }
    // The parameter node before the head; one is made when the dart has none.
    COldCurveNode* pn = GetHead()->previous;
    // In the ring the node before the head is the tail, so a parameter node added at the tail is
    // found here the next time.
    if (pn->IsPoint() || pn->Code() == kOldSizeCopy) pn = NewTail(0, 0, 105, 0);
    pn->x = param;
    // w1 goes into the low half and w2 into the high half: 300 and 200 give 0x00C8012C. The mask
    // keeps a negative w1 from overwriting w2.
    pn->y = static_cast<int>((static_cast<unsigned>(w2) << 16) | (static_cast<unsigned>(w1) & 0xFFFFu));
    pn->kindWord = (flags & 0x700) | 105;
    // Comes last because it works on the legs and the tip just written.
    if (flags & 0x400) GradeFirstThreePoints(*this);
}
