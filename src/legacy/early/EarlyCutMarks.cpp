// The inner marks of an early piece carried out to its new cut line, size by
// size: V-dart legs (kind 19), straight lines (17), the ends of T-marked
// segments (20) and notches (18). Each mark is extended from the outline until
// it meets the cut line's polyline of the size, no further than three seam
// widths; the first three also put their crossing into the cut line as a new
// point (0x800, 0x2000, 0x1000 beside code 2). A mark that misses the cut line
// in one size makes nothing, so the result curves always hold a run per size.
#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyKinds.h"
#include "legacy/early/EarlyPiece.h"
#include "legacy/early/EarlySegmentIndex.h"
#include "legacy/entities/OldHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kCutDartMark = 0x800;
constexpr int kCutSegmentMark = 0x1000;
constexpr int kCutLineMark = 0x2000;
constexpr int kCutNotchReference = 104;

bool MarkInRange(int q, int r, int t) { return (r <= q && q <= t) || (r >= q && q >= t); }
// Q between R and T in x and in y.
bool MarkBetween(CPoint q, CPoint r, CPoint t) { return MarkInRange(q.x, r.x, t.x) && MarkInRange(q.y, r.y, t.y); }

CPoint CutMarkAt(const COldCurveNode* n) { return CPoint(n->x, n->y); }

// Where a mark's segment A-B may meet the cut line, by the allowance's side s.
enum class EMarkRule { kDart, kLine, kSegment };
bool MarkAccepts(EMarkRule rule, int s, CPoint a, CPoint b, CPoint x) {
    switch (rule) {
    case EMarkRule::kDart: return s ? MarkBetween(b, a, x) : MarkBetween(a, b, x) || MarkBetween(x, b, a);
    case EMarkRule::kLine: return s ? MarkBetween(a, b, x) : MarkBetween(b, a, x) || MarkBetween(x, a, b);
    case EMarkRule::kSegment: return s ? MarkBetween(a, b, x) : MarkBetween(x, a, b);
    }
    return false;
}

struct CMarkCrossing {
    bool found = false;
    CPoint x;
    double dist = 0;
    COldCurveNode* segStart = nullptr;
    COldCurveNode* segEnd = nullptr;
};

// The nearest accepted crossing of A-B with the cut line's polyline of one
// size (the first of equally near ones), within 3w of the reference point.
// With an index of that size's segments only the ones near the reference are
// measured; the answer is the same.
CMarkCrossing FindMarkCrossing(const COldEarlyClosedCurve& cut, int size, CPoint a, CPoint b, CPoint ref, double w,
                               int s, EMarkRule rule, const COldEarlySegmentIndex* index = nullptr) {
    CMarkCrossing best;
    const COldNodeList* list = cut.CacheList(size);
    if (!list || !list->head) return best;
    // An accepted crossing lies in the segment's box and within 3w of the
    // reference: segments whose box is farther off are passed over unmeasured.
    const double reach = 3 * w + 1;
    auto measure = [&](COldCurveNode* p) {
        const COldCurveNode* q = p->next;
        if (ref.x + reach < std::min(p->x, q->x) || ref.x - reach > std::max(p->x, q->x) ||
            ref.y + reach < std::min(p->y, q->y) || ref.y - reach > std::max(p->y, q->y))
            return;
        int x = 0, y = 0;
        const int r = OldIntersectSegments(a.x, a.y, b.x, b.y, p->x, p->y, q->x, q->y, &x, &y);
        if (r != 1 && r != 2) return;
        const CPoint X(x, y);
        if (!MarkAccepts(rule, s, a, b, X) || !MarkBetween(X, CutMarkAt(p), CutMarkAt(q))) return;
        const double dist = std::hypot(double(ref.x) - x, double(ref.y) - y);
        if (3 * w < dist) return;
        if (!best.found || dist < best.dist) best = {true, X, dist, p, p->next};
    };
    if (index && !index->Empty()) {
        thread_local std::vector<int> near;
        index->Near(ref.x - reach, ref.x + reach, ref.y - reach, ref.y + reach, near);
        for (int k : near) measure(index->Start(k));
        return best;
    }
    COldCurveNode* p = list->head;
    for (int i = 0; i < list->count; ++i, p = p->next) measure(p);
    return best;
}

// |a| of the first seam parameter node walking back from a node of the
// outline (its own node not counted); 0 when there is none.
double MarkWidthBackFrom(const COldEarlyCurve& outline, const COldCurveNode* from) {
    if (!from) return 0;
    const COldCurveNode* p = from;
    for (int i = 0; i < outline.GetNodeCount(); ++i) {
        p = p->previous;
        if (p->Code() == kOldParameterNode) return std::abs(static_cast<short>(p->x & 0xFFFF));
    }
    return 0;
}

// The width at a reference position: from the outline point there, else from its head.
double MarkWidthAtOutlinePoint(const COldEarlyCurve& outline, CPoint at) {
    const COldCurveNode* p = outline.FindPointAt(at.x, at.y);
    return MarkWidthBackFrom(outline, p ? p : outline.GetHead());
}

// The crossing in every size, or none when one size has none; the first
// size's segment start through seg.
bool MarkCrossAllSizes(const COldEarlyClosedCurve& cut, COldCurveNode* a, COldCurveNode* b, bool refIsA, double w, int s,
                   EMarkRule rule, std::vector<CPoint>& xs, COldCurveNode** seg) {
    const int n = EarlySizeCount();
    xs.clear();
    for (int i = 0; i < n; ++i) {
        const COldCurveNode* ai = COldEarlyCurve::RunNode(a, i);
        const COldCurveNode* bi = COldEarlyCurve::RunNode(b, i);
        if (!ai || !bi) return false;
        const CMarkCrossing c = FindMarkCrossing(cut, i, CutMarkAt(ai), CutMarkAt(bi), refIsA ? CutMarkAt(ai) : CutMarkAt(bi), w, s, rule);
        if (!c.found) return false;
        xs.push_back(c.x);
        if (i == 0) *seg = c.segStart;
    }
    return true;
}

// The crossing as a cut-line point (code 2 with the mark's flag) and its
// size copies, before the point that follows the first size's segment.
void InsertCutMark(COldEarlyClosedCurve& cut, COldCurveNode* segStart, const std::vector<CPoint>& xs, int flag,
                   int id) {
    COldCurveNode* pos = cut.CacheNodeAfter(EarlySizeAt(0), segStart);
    if (!pos || xs.empty()) return;
    cut.NewBefore(pos, xs[0].x, xs[0].y, kOldFollowingCorner | flag, id);
    for (std::size_t i = 1; i < xs.size(); ++i) cut.NewBefore(pos, xs[i].x, xs[i].y, kOldSizeCopy, 0);
    cut.RebuildCache();
}

// The curves of one kind as the chain holds them now (new ones come after).
std::vector<COldEarlyCurve*> MarkCurvesOf(const COldEarlyPiece& piece, int kind) {
    std::vector<COldEarlyCurve*> out;
    COldEarlyCurve* c = piece.GetFirstCurve();
    for (int i = 0; i < piece.GetCurveCount() && c; ++i, c = c->next)
        if (c->GetKind() == kind) out.push_back(c);
    return out;
}

void AppendMarkRun(COldEarlyCurve& r, const std::vector<CPoint>& xs, int kindWord, int id) {
    for (std::size_t i = 0; i < xs.size(); ++i)
        r.NewTail(xs[i].x, xs[i].y, i == 0 ? kindWord : kOldSizeCopy, i == 0 ? id : 0);
}

template <class T>
void KeepMark(COldEarlyPiece& piece, std::unique_ptr<T>& r) {
    COldEarlyCurve* c = r.release();
    piece.AddCurve(c);
}

}  // namespace

bool COldEarlyPiece::CutMarkBases(COldEarlyClosedCurve** outline, COldEarlyClosedCurve** cut) const {
    COldEarlyCurve* o = nullptr;
    COldEarlyCurve* k = nullptr;
    if (EarlySizeCount() < 1 || !FindCurve(0, &o) || !FindCurve(12, &k)) return false;
    *outline = dynamic_cast<COldEarlyClosedCurve*>(o);
    *cut = dynamic_cast<COldEarlyClosedCurve*>(k);
    return *outline && *cut && (*outline)->GetHead() && (*cut)->GetHead();
}

void COldEarlyPiece::BuildDartCutMarks(int s) {
    COldEarlyClosedCurve *outline = nullptr, *cut = nullptr;
    if (!CutMarkBases(&outline, &cut)) return;
    const int n = EarlySizeCount();
    for (COldEarlyCurve* dart : MarkCurvesOf(*this, 6)) {
        COldCurveNode* p1 = dart->GetHead();
        COldCurveNode* p2 = p1 ? dart->NextPoint(p1) : nullptr;
        COldCurveNode* p3 = p2 ? dart->NextPoint(p2) : nullptr;
        if (!p2 || !p3 || p2 == p1 || p3 == p1 || p3 == p2) continue;
        auto r = std::make_unique<COldEarlyCurve19>();
        bool reached = true;
        for (COldCurveNode* end : {p1, p3}) {
            std::vector<CPoint> xs;
            COldCurveNode* seg = nullptr;
            const double w = MarkWidthAtOutlinePoint(*outline, CutMarkAt(end));
            if (!MarkCrossAllSizes(*cut, p2, end, false, w, s, EMarkRule::kDart, xs, &seg)) {
                reached = false;  // a first leg's mark stays in the cut line
                break;
            }
            AppendMarkRun(*r, xs, end->kindWord, end->pointId);
            InsertCutMark(*cut, seg, xs, kCutDartMark, end->pointId);
        }
        if (!reached) continue;
        // Crossing, tip, crossing: the tip's run goes before the second crossing.
        COldCurveNode* second = r->NextPoint(r->GetHead());
        for (int i = 0; i < n; ++i) {
            const COldCurveNode* t = COldEarlyCurve::RunNode(p2, i);
            r->NewBefore(second, t->x, t->y, t->kindWord, t->pointId);
        }
        const COldCurveNode* last = p1->previous;
        r->NewTail(last->x, last->y, last->kindWord, 0);
        if (r->GetNodeCount() == 3 * n + 1) KeepMark(*this, r);
    }
}

void COldEarlyPiece::BuildLineCutMarks(int s) {
    COldEarlyClosedCurve *outline = nullptr, *cut = nullptr;
    if (!CutMarkBases(&outline, &cut)) return;
    const int n = EarlySizeCount();
    for (COldEarlyCurve* line : MarkCurvesOf(*this, 5)) {
        COldCurveNode* a = line->GetHead();
        COldCurveNode* b = a ? line->NextPoint(a) : nullptr;
        if (!b || b == a) continue;
        std::vector<CPoint> xs;
        COldCurveNode* seg = nullptr;
        const double w = MarkWidthAtOutlinePoint(*outline, CutMarkAt(a));
        if (!MarkCrossAllSizes(*cut, a, b, true, w, s, EMarkRule::kLine, xs, &seg)) continue;
        auto r = std::make_unique<COldEarlyCurve17>();
        AppendMarkRun(*r, xs, kOldGradedCorner, 0);
        for (int i = 0; i < n; ++i) {
            const COldCurveNode* bi = COldEarlyCurve::RunNode(b, i);
            r->NewTail(bi->x, bi->y, i == 0 ? kOldGradedCorner : kOldSizeCopy, bi->pointId);
        }
        if (r->GetNodeCount() != 2 * n) continue;
        KeepMark(*this, r);
        InsertCutMark(*cut, seg, xs, kCutLineMark, 0);
    }
}

void COldEarlyPiece::BuildSegmentCutMarks(int s) {
    COldEarlyClosedCurve *outline = nullptr, *cut = nullptr;
    if (!CutMarkBases(&outline, &cut)) return;
    const int n = EarlySizeCount();
    for (COldEarlyCurve* marked : MarkCurvesOf(*this, 7)) {
        COldCurveNode* start = marked->GetHead();
        for (int i = 0; i < marked->GetNodeCount() && start && (start->Code() == 4 || start->Code() == kOldSizeCopy);
             ++i)
            start = start->next;
        if (!start || start->Code() == 4 || start->Code() == kOldSizeCopy) continue;
        auto r = std::make_unique<COldEarlyCurve20>();
        bool reached = true;
        COldCurveNode* a = start;
        for (int guard = 0; guard < marked->GetNodeCount() && reached; ++guard) {
            COldCurveNode* b = marked->NextPoint(a);
            if (!b || b == a) {
                reached = false;
                break;
            }
            // Beyond the first end, then beyond the second.
            for (int pass = 0; pass < 2 && reached; ++pass) {
                COldCurveNode* from = pass == 0 ? a : b;
                COldCurveNode* toward = pass == 0 ? b : marked->PrevPoint(b);
                std::vector<CPoint> xs;
                COldCurveNode* seg = nullptr;
                const double w = MarkWidthAtOutlinePoint(*outline, CutMarkAt(from));
                if (!toward || !MarkCrossAllSizes(*cut, from, toward, true, w, s, EMarkRule::kSegment, xs, &seg)) {
                    reached = false;
                    break;
                }
                AppendMarkRun(*r, xs, from->kindWord, from->pointId);
                InsertCutMark(*cut, seg, xs, kCutSegmentMark, from->pointId);
            }
            a = marked->NextPoint(b);
            if (!a || a == start) break;
        }
        // Decided: a curve without a segment makes no empty kind-20 curve.
        if (reached && r->GetNodeCount() > 0 && r->GetNodeCount() % (2 * n) == 0) KeepMark(*this, r);
    }
}

void COldEarlyPiece::BuildNotchCutMarks(int s) {
    COldEarlyClosedCurve *outline = nullptr, *cut = nullptr;
    if (!CutMarkBases(&outline, &cut)) return;
    COldEarlyCurve* notches = nullptr;
    if (!FindCurve(13, &notches) || !notches->GetHead()) return;
    const int n = EarlySizeCount();
    const int count = notches->GetNodeCount();
    COldCurveNode* start = notches->GetHead();
    for (int i = 0; i < count && start->Code() != kOldGradedCorner; ++i) start = start->next;
    if (start->Code() != kOldGradedCorner) return;
    const COldNodeList* firstCache = cut->CacheList(0);
    // The cut line stays as it is while the notches are carried out to it.
    std::vector<COldEarlySegmentIndex> segments;
    segments.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) segments.emplace_back(cut->CacheList(i));
    const COldEarlyPointHits outlineHits(*outline);
    auto r = std::make_unique<COldEarlyCurve18>();
    COldCurveNode* a = start;
    for (int guard = 0; guard < count; ++guard) {
        COldCurveNode* b = notches->NextPoint(a);
        if (!b || b == a) break;
        COldCurveNode* t = COldEarlyCurve::RunNode(b, n);  // the trailing node after B's run
        if (!t) break;
        const COldCurveNode* d = t->next;
        const int before = r->GetNodeCount();
        COldCurveNode* hit = nullptr;
        int hx = 0, hy = 0;
        const double u = EarlyUnits();
        const double w = u > 0 && outlineHits.HitPoint(a->x, a->y, 5.0 / u, &hit, &hx, &hy) && hit
                             ? MarkWidthBackFrom(*outline, outline->NextPoint(hit))
                             : 0;
        COldCurveNode *c1 = nullptr, *c2 = nullptr, *segEnd = nullptr;
        CPoint last;
        int added = 0;
        for (int i = 0; i < n; ++i) {
            const COldCurveNode* ai = COldEarlyCurve::RunNode(a, i);
            const COldCurveNode* bi = COldEarlyCurve::RunNode(b, i);
            const CMarkCrossing x = FindMarkCrossing(*cut, i, CutMarkAt(ai), CutMarkAt(bi), CutMarkAt(ai), w, s, EMarkRule::kLine,
                                                     &segments[static_cast<std::size_t>(i)]);
            if (!x.found) continue;
            last = x.x;
            const double dx = double(x.x.x) - ai->x, dy = double(x.x.y) - ai->y;
            const int bx = EarlyTrunc(bi->x + dx), by = EarlyTrunc(bi->y + dy);
            if (i == 0) {
                c1 = r->NewTail(x.x.x, x.x.y, a->kindWord, a->pointId);
                c2 = c1 ? r->NewAfter(c1, bx, by, b->kindWord, b->pointId) : nullptr;
                added = 2;
                segEnd = x.segEnd;
            } else if (added == 2 * i && c1 && c2) {
                const int id = c1->pointId;
                c1 = r->NewAfter(c1, x.x.x, x.x.y, (a->kindWord & ~0xFF) | kOldSizeCopy, id);
                c2 = r->NewAfter(c2, bx, by, (b->kindWord & ~0xFF) | kOldSizeCopy, id);
                added += 2;
            }
        }
        if (added == 2 * n && segEnd && firstCache) {
            r->NewTail(t->x, t->y, t->kindWord, t->pointId);
            int mode = (d->kindWord >> 8) & 0xFF;
            const int limit = firstCache->count;
            auto graded = [](const COldCurveNode* q) { return q->Code() == 0 || q->Code() == 3; };
            auto overIntermediate = [limit](const COldCurveNode* q, bool forward) {
                for (int k = 0; k < limit && q->Code() == kOldIntermediate; ++k) q = forward ? q->next : q->previous;
                return q;
            };
            // The graded cut-line point before (forward: at or after) q0; none: the
            // point there, and the mode says it is not graded.
            auto gradedFrom = [&](const COldCurveNode* q, bool forward) {
                if (graded(q)) return q;
                const COldCurveNode* p = q;
                for (int k = 0; k < limit; ++k) {
                    p = forward ? p->next : p->previous;
                    if (p == q) break;
                    if (graded(p)) return p;
                }
                mode += 3;
                return overIntermediate(q, forward);
            };
            CPoint ref = last;
            switch (mode) {
            case 0:
            case 1: ref = CutMarkAt(gradedFrom(segEnd->previous, false)); break;
            case 2: ref = CutMarkAt(gradedFrom(segEnd, true)); break;
            case 3:
            case 4: ref = CutMarkAt(overIntermediate(segEnd->previous, false)); break;
            case 5: ref = CutMarkAt(overIntermediate(segEnd, true)); break;
            default: break;
            }
            r->NewTail(ref.x, ref.y, kCutNotchReference | ((mode & 0xFF) << 8), 0);
        }
        if (r->GetNodeCount() - before != 2 * n + 2)
            while (r->GetNodeCount() > before) r->RemoveNode(r->GetHead()->previous);
        a = notches->NextPoint(t);
        if (!a || a == start || !a->IsPoint()) break;
    }
    if (r->GetNodeCount() > 0) KeepMark(*this, r);
}
