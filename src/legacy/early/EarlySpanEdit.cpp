// Taking darts, kind-7 runs and stretches of the outline off an early piece,
// with what hangs on them: notch references, two-point lines, assistant-line
// ends and the attachment marks on the outline.
//
// Notch references and two-point lines whose reference lies on a deleted
// stretch are handed on to a step of the record that does nothing: such a
// node stays where it is and is passed once (a search finding it again goes
// on to the next), so every loop ends.
#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyClone.h"
#include "legacy/early/EarlyGrading.h"
#include "legacy/early/EarlyMath.h"
#include "legacy/early/EarlyPiece.h"

#include <unordered_set>
#include <vector>

namespace {

constexpr int kDartMark = 0x800;
constexpr int kKind7Mark = 0x1000;
constexpr int kKind5Mark = 0x2000;
constexpr int kNotchReference = 104;
constexpr int kNotchMarked = 108;

using CPassed = std::unordered_set<const COldCurveNode*>;

bool IsAnchor(const COldCurveNode* n) { return n->Code() == kOldGradedCorner || n->Code() == kOldGradedSmooth; }

// The first node of a curve of the kind at (x, y) with the code (below 0: any
// point) that was not passed yet.
COldCurveNode* FindUnpassed(const COldEarlyPiece& piece, int x, int y, int code, int kind, const CPassed& passed,
                            COldEarlyCurve** out) {
    COldEarlyCurve* c = piece.GetFirstCurve();
    for (int i = 0; i < piece.GetCurveCount() && c; ++i, c = c->next) {
        if (c->GetKind() != kind) continue;
        COldCurveNode* p = c->GetHead();
        for (int j = 0; j < c->GetNodeCount() && p; ++j, p = p->next) {
            if (!EarlyNodeAt(p, x, y) || (code < 0 ? !p->IsPoint() : p->Code() != code) || passed.count(p)) continue;
            if (out) *out = c;
            return p;
        }
    }
    return nullptr;
}

// The points from first to last walking forward (a whole lap when first is
// last; none when last is not met).
std::vector<COldCurveNode*> PointsFrom(const COldEarlyCurve& curve, COldCurveNode* first, COldCurveNode* last) {
    std::vector<COldCurveNode*> out;
    COldCurveNode* p = first;
    for (int i = 0; i < curve.GetNodeCount() && p; ++i) {
        out.push_back(p);
        if (p == last && first != last) return out;
        p = curve.NextPoint(p);
        if (p == first) break;
    }
    if (first != last) out.clear();
    return out;
}

// 1 when node is one of the curve's points.
bool IsPointOf(const COldEarlyCurve& curve, const COldCurveNode* node) {
    if (!node || !node->IsPoint()) return false;
    const COldCurveNode* p = curve.GetHead();
    for (int i = 0; i < curve.GetNodeCount() && p; ++i, p = p->next)
        if (p == node) return true;
    return false;
}

// The outline's point at (x, y) loses a mark when no curve of the kind has a
// node of the code there any more (code below 0: any point).
void ClearMarkIfUnused(COldEarlyPiece& piece, CPoint at, int kind, int code, int mark) {
    if (piece.FindNodeOfKind(at.x, at.y, code, kind, nullptr)) return;
    if (COldCurveNode* o = piece.FindPointOfKind(at.x, at.y, 0, nullptr)) o->kindWord &= ~mark;
}

// The kind-13 references of points from first to last: a reference whose notch
// starts (its point W) on the stretch `moveFrom` -> `moveTo` of the base size's
// polyline within 0.5 mm goes onto the polyline's nearest node there that is
// not an intermediate one (code 108 meanwhile, 104 again at the end); the
// others are handed on. Returns how many were moved.
int MoveNotchReferences(COldEarlyPiece& piece, const COldEarlyClosedCurve& outline,
                        const std::vector<COldCurveNode*>& range, COldCurveNode* keepFrom, COldCurveNode* keepTo,
                        COldCurveNode* skipFrom, COldCurveNode* skipTo) {
    const COldEarlySize* first = g_EarlyBlock.GetFirstSize();
    const COldNodeList* cache = outline.CacheList(0);
    CPassed passed;
    int moved = 0;
    for (COldCurveNode* v : range) {
        const CPoint at(v->x, v->y);
        COldEarlyCurve* notches = nullptr;
        for (COldCurveNode* f; (f = FindUnpassed(piece, at.x, at.y, kNotchReference, 13, passed, &notches));) {
            passed.insert(f);
            COldCurveNode* w = notches->PrevPoint(notches->PrevPoint(f));
            int hx = 0, hy = 0;
            if (!w || !cache || (skipFrom && outline.HitBetween(first, w->x, w->y, 0.5, skipFrom, skipTo, &hx, &hy)) ||
                !outline.HitBetween(first, w->x, w->y, 0.5, keepFrom, keepTo, &hx, &hy))
                continue;  // handed on
            COldCurveNode* h = nullptr;
            if (!outline.HitCache(first, w->x, w->y, 0.5, &h, &hx, &hy) || !h) continue;
            for (int i = 0; i < cache->count && h->Code() == kOldIntermediate; ++i) h = h->previous;
            // The node before the second point after W: the notch's reference node.
            COldCurveNode* ref = notches->NextPoint(notches->NextPoint(w))->previous;
            ref->x = h->x;
            ref->y = h->y;
            ref->kindWord = 0x400 | kNotchMarked;
            passed.insert(ref);
            ++moved;
        }
    }
    if (moved) {
        COldEarlyCurve* c = piece.GetFirstCurve();
        for (int i = 0; i < piece.GetCurveCount() && c; ++i, c = c->next) {
            COldCurveNode* p = c->GetHead();
            for (int j = 0; j < c->GetNodeCount() && p; ++j, p = p->next)
                if (p->Code() == kNotchMarked) p->SetCode(kNotchReference);
        }
    }
    return moved;
}

// What hangs on the points of a stretch: two-point lines at a 0x2000 mark
// (the mark cleared, the lines handed on), darts at 0x800 and kind-7 runs at
// 0x1000 taken off.
void TakeOffAttachments(COldEarlyPiece& piece, const std::vector<COldCurveNode*>& span) {
    for (COldCurveNode* v : span) {
        if (!(v->kindWord & kKind5Mark)) continue;
        v->kindWord &= ~kKind5Mark;
        // Handed on: each two-point line there is passed once.
        CPassed passed;
        while (COldCurveNode* n = FindUnpassed(piece, v->x, v->y, kOldGradedCorner, 5, passed, nullptr)) passed.insert(n);
    }
    for (COldCurveNode* v : span) {
        if (!(v->kindWord & kDartMark)) continue;
        const CPoint at(v->x, v->y);
        for (int guard = piece.GetCurveCount(); guard > 0; --guard) {
            COldEarlyCurve* dart = nullptr;
            if (!piece.FindNodeOfKind(at.x, at.y, kOldFollowingCorner, 6, &dart)) break;
            piece.RemoveDart(dart);
        }
    }
    for (COldCurveNode* v : span) {
        if (!(v->kindWord & kKind7Mark)) continue;
        const CPoint at(v->x, v->y);
        CPassed passed;
        COldEarlyCurve* k7 = nullptr;
        while (COldCurveNode* s = FindUnpassed(piece, at.x, at.y, -1, 7, passed, &k7)) {
            passed.insert(s);
            piece.RemoveKind7Run(k7, s);
        }
    }
}

}  // namespace

void COldEarlyPiece::RemoveDart(COldEarlyCurve*& dart) {
    if (!dart || !dart->GetHead()) {
        if (dart) RemoveCurve(dart);
        dart = nullptr;
        return;
    }
    COldCurveNode* p1 = dart->GetHead();
    COldCurveNode* p3 = dart->NextPoint(dart->NextPoint(p1));
    const CPoint legs[2] = {{p1->x, p1->y}, {p3->x, p3->y}};
    RemoveCurve(dart);
    dart = nullptr;
    for (const CPoint& at : legs) ClearMarkIfUnused(*this, at, 6, kOldFollowingCorner, kDartMark);
}

void COldEarlyPiece::RemoveKind7Run(COldEarlyCurve*& curve, COldCurveNode* start) {
    if (!curve || !start || curve->GetNodeCount() <= 0) return;
    // Back from the start (itself included) to the nearest code-0 node.
    COldCurveNode* p = start;
    for (int i = 0; i < curve->GetNodeCount() && p->Code() != kOldGradedCorner; ++i) p = p->previous;
    if (p->Code() != kOldGradedCorner) return;
    // Each turn takes two points off, so the walk ends.
    for (int turns = curve->GetNodeCount(); turns > 0 && p; --turns) {
        const CPoint p1(p->x, p->y);
        const bool last = p->Code() == kOldGradedSmooth;
        COldCurveNode* q = curve->NextPoint(p);
        const CPoint p2(q->x, q->y);
        COldCurveNode* after = curve->NextPoint(q);
        const bool wraps = after == p || after == q;
        curve->RemovePoint(p);
        if (q != p && curve->GetNodeCount() > 0) curve->RemovePoint(q);
        const bool empty = curve->GetNodeCount() <= 0;
        if (empty) {
            RemoveCurve(curve);
            curve = nullptr;
        }
        for (const CPoint& at : {p1, p2}) ClearMarkIfUnused(*this, at, 7, -1, kKind7Mark);
        if (empty || last || wraps) return;
        p = after;
    }
}

void COldEarlyPiece::DeleteOutlineSpan(COldEarlyCurve* outlineCurve, COldCurveNode* a, COldCurveNode* b) {
    auto* outline = dynamic_cast<COldEarlyClosedCurve*>(outlineCurve);
    if (!outline || !IsPointOf(*outline, a) || !IsPointOf(*outline, b)) return;
    COldEarlyCurve* copy = CloneEarlyCurve(*outline);
    COldCurveNode* p = outline->PrevPoint(a);
    COldCurveNode* q = outline->NextPoint(b);
    // The working range: widened to the nearest anchors of the kept stretch
    // around the span, or the whole outline from P when it has none.
    std::vector<COldCurveNode*> kept;
    if (q == p) kept.push_back(p);
    else if (q != a) kept = PointsFrom(*outline, q, p);
    bool anchors = false;
    for (COldCurveNode* k : kept) anchors = anchors || (k != q && k != p && IsAnchor(k));
    COldCurveNode* from = p;
    COldCurveNode* to = p;
    if (anchors) {
        for (int i = 0; i < outline->GetNodeCount(); ++i) {
            from = outline->PrevPoint(from);
            if (IsAnchor(from) || from == b) break;
        }
        to = q;
        for (int i = 0; i < outline->GetNodeCount(); ++i) {
            to = outline->NextPoint(to);
            if (IsAnchor(to) || to == a) break;
        }
    }
    const COldEarlySize* first = g_EarlyBlock.GetFirstSize();
    COldCurveNode* cp = outline->FindCacheNodeAt(first, p->x, p->y);
    COldCurveNode* cq = outline->FindCacheNodeAt(first, q->x, q->y);
    // Notch references over the kept part move onto it; those over the deleted part are handed on.
    if (cp && cq) MoveNotchReferences(*this, *outline, PointsFrom(*outline, from, to), cq, cp, cp, cq);
    const std::vector<COldCurveNode*> span = PointsFrom(*outline, a, b);
    TakeOffAttachments(*this, span);
    // Assistant-line ends on the span follow their attachment mode.
    for (COldCurveNode* v : span) {
        const CPoint at(v->x, v->y);
        CPassed passed;
        for (int kind : {9, 8}) {
            COldEarlyCurve* line = nullptr;
            while (COldCurveNode* f = FindUnpassed(*this, at.x, at.y, kNotchReference, kind, passed, &line)) {
                passed.insert(f);
                const int mode = (line->PrevPoint(f)->kindWord >> 12) & 0xF;
                if (mode == 1 || mode == 2) {
                    const bool toP = mode == 2 && f->next->Code() == kNotchReference;
                    f->x = toP ? p->x : q->x;
                    f->y = toP ? p->y : q->y;
                } else {
                    line->RemoveNode(f);
                }
            }
        }
    }
    // The span's points go.
    if (a == q) {
        COldCurveNode* n = outline->NextNode(p);
        for (int i = outline->GetNodeCount(); i > 0 && n && n != b && outline->GetNodeCount() > 0; --i)
            n = outline->RemovePoint(n);
        if (outline->GetNodeCount() > 0) outline->RemovePoint(b);
    } else {
        COldCurveNode* n = outline->NextNode(p);
        for (int i = outline->GetNodeCount(); i > 0 && n && n != q && n != p && outline->GetNodeCount() > 0; --i)
            n = outline->RemovePoint(n);
    }
    if (outline->GetPointCount() > 2) {
        GradeFollowingPoints(*outline);
        outline->RebuildCache();
        COldEarlyCurve* notches = nullptr;
        if (FindCurve(13, &notches)) {
            notches->RelinkToOutline(outline, dynamic_cast<const COldEarlyClosedCurve*>(copy), 3);
            if (notches->GetNodeCount() <= 0) RemoveCurve(notches);
        }
    }
    if (copy) {
        FreeEarlyCurveNodes(*copy);
        delete copy;
    }
}

void COldEarlyPiece::ClearOutlineSpan(COldEarlyCurve* outlineCurve, COldCurveNode* from, COldCurveNode* to,
                                      EEarlySpanWidening widening) {
    auto* outline = dynamic_cast<COldEarlyClosedCurve*>(outlineCurve);
    if (!outline || !IsPointOf(*outline, from) || !IsPointOf(*outline, to)) return;
    bool widen = widening == kWidenAlways;
    if (!widen)
        for (COldCurveNode* k : PointsFrom(*outline, from, to)) widen = widen || (k != from && k != to && IsAnchor(k));
    if (widen) {
        for (int i = 0; i < outline->GetNodeCount() && !IsAnchor(from); ++i) from = outline->PrevPoint(from);
        for (int i = 0; i < outline->GetNodeCount() && !IsAnchor(to); ++i) to = outline->NextPoint(to);
    }
    const COldEarlySize* first = g_EarlyBlock.GetFirstSize();
    COldCurveNode* cf = outline->FindCacheNodeAt(first, from->x, from->y);
    COldCurveNode* ct = outline->FindCacheNodeAt(first, to->x, to->y);
    const std::vector<COldCurveNode*> span = PointsFrom(*outline, from, to);
    // Notch references over the span go onto the outline's nearest place.
    if (widening == kWidenAlways || (cf && ct)) MoveNotchReferences(*this, *outline, span, cf, ct, nullptr, nullptr);
    TakeOffAttachments(*this, span);
}
