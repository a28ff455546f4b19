// The steps that bring an early piece as stored into the form the model
// expects: point runs expanded, parameter codes in the current numbering,
// degenerate points and loops removed, packed parameter pairs, assistant-line
// ends with their reference nodes; and the record's steps after all pieces.
#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyCurveHelpers.h"
#include "legacy/early/EarlyGrading.h"
#include "legacy/early/EarlyKinds.h"
#include "legacy/early/EarlyMath.h"
#include "legacy/early/EarlyPiece.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr int kOutlineMarks = 0x800 | 0x1000;
// A fixed reference node at an assistant line's end.
constexpr int kEndNode = 104;

bool IsSmooth(int code) { return code == kOldFollowingSmooth || code == kOldGradedSmooth; }
bool IsAnchor(int code) { return code == kOldGradedCorner || code == kOldGradedSmooth; }
double Dist(const COldCurveNode* a, const COldCurveNode* b) { return std::sqrt(EarlyDist2(a->x, a->y, b->x, b->y)); }

// Sub-codes 1-9 of files with one node per point, and 2-9 of the others.
constexpr int kShortCodes[10] = {0, 6, 7, 8, 9, 10, 11, 15, 16, 17};

int Low(int v) { return v & 0xFFFF; }
int WithHigh(int low, int high) { return static_cast<int>((static_cast<unsigned>(high) << 16) | (low & 0xFFFF)); }

}  // namespace

// ---- TidyCurves ---------------------------------------------------------------------------------

int COldEarlyCurve::TidyPoints() {
    if (m_nodes.count <= 0) return 0;
    if (!m_nodes.head->IsPoint()) {
        COldCurveNode* np = NextPoint(m_nodes.head);
        if (np && np->IsPoint()) m_nodes.head = np;
    }
    const double u = EarlyUnits();
    const int steps = m_nodes.count;
    // The points at each position, kept as points go: the loop search runs
    // only where a position repeats, and the point count needs no walk.
    std::unordered_map<std::uint64_t, int> at;
    auto key = [](const COldCurveNode* n) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(n->x)) << 32) | static_cast<std::uint32_t>(n->y);
    };
    int points = 0;
    {
        COldCurveNode* n = m_nodes.head;
        for (int i = 0; i < m_nodes.count; ++i, n = n->next)
            if (n->IsPoint()) {
                ++points;
                ++at[key(n)];
            }
    }
    auto removePoint = [&](COldCurveNode* n) {
        --points;
        --at[key(n)];
        RemovePoint(n);
    };
    COldCurveNode* cur = m_nodes.head;
    for (int step = 0; step < steps && m_nodes.count > 0 && points > 3; ++step) {
        COldCurveNode* p = cur;
        if (!p->IsPoint()) {
            cur = p->next;
            continue;
        }
        COldCurveNode* prev = PrevPoint(p);
        COldCurveNode* next = NextPoint(p);
        const double d1 = Dist(p, prev), d2 = Dist(p, next);
        const double e1 = IsSmooth(p->Code()) ? d1 : 0, e2 = IsSmooth(p->Code()) ? d2 : 0;
        // A loop: the path comes back to P's position at another point.
        COldCurveNode* q = nullptr;
        COldCurveNode* w = next;
        for (int k = 0; at[key(p)] > 1 && k < m_nodes.count && w && w != p; ++k, w = NextPoint(w))
            if (w->x == p->x && w->y == p->y) {
                q = w;
                break;
            }
        if (q) {
            const bool smooth = IsSmooth(p->Code()) && IsSmooth(q->Code());
            const bool anchor = IsAnchor(p->Code()) || IsAnchor(q->Code());
            p->SetCode(anchor ? (smooth ? kOldGradedSmooth : kOldGradedCorner)
                              : (smooth ? kOldFollowingSmooth : kOldFollowingCorner));
            double forward = 0, backward = 0;
            const int limit = m_nodes.count;
            int k = 0;
            for (COldCurveNode* w = p; w != q && k < limit; ++k) {
                COldCurveNode* n = NextPoint(w);
                forward += Dist(w, n);
                w = n;
            }
            k = 0;
            for (COldCurveNode* w = p; w != q && k < limit; ++k) {
                COldCurveNode* n = PrevPoint(w);
                backward += Dist(w, n);
                w = n;
            }
            // The shorter way goes (the backward way on a tie); P stays.
            std::vector<COldCurveNode*> gone;
            if (backward <= forward) {
                for (COldCurveNode* w = q; w != p && static_cast<int>(gone.size()) < limit; w = NextPoint(w))
                    gone.push_back(w);
            } else {
                for (COldCurveNode* w = next; static_cast<int>(gone.size()) < limit; w = NextPoint(w)) {
                    gone.push_back(w);
                    if (w == q) break;
                }
            }
            for (COldCurveNode* g : gone) removePoint(g);
            cur = p;  // P is looked at again
            continue;
        }
        const bool far = p->x > 500000000 || p->y > 500000000 || e1 > 5000000.0 || e2 > 5000000.0;
        // A point with seam parameters or an attachment mark stays.
        auto keeps = [this](COldCurveNode* n) {
            COldCurveNode* after = NextPoint(n);
            return (n->kindWord & kOutlineMarks) != 0 || (after && after->previous->Code() == kOldParameterNode);
        };
        COldCurveNode* removeP = nullptr;
        if (far) {
            removeP = p;
        } else if (d1 < u || d2 < u) {
            COldCurveNode* o = d1 < u ? (p == m_nodes.head ? nullptr : prev) : (next == m_nodes.head ? nullptr : next);
            if (o && o != p) {
                const bool corner = p->Code() == kOldGradedCorner || p->Code() == kOldFollowingCorner;
                if (corner && IsSmooth(o->Code())) {
                    if (!keeps(o)) removePoint(o);
                } else if (!keeps(p)) {
                    removeP = p;
                }
            }
        }
        if (removeP) {
            COldCurveNode* before = removeP->previous;
            const bool lastRun = before == removeP;
            removePoint(removeP);
            if (lastRun || m_nodes.count <= 0) break;
            cur = before->next;
            continue;
        }
        cur = p->next;
    }
    return 1;
}

void COldEarlyPiece::TidyCurves() {
    COldEarlyCurve* c = m_curves.head;
    for (int i = 0; i < m_curves.count && c; ++i, c = c->next) {
        const int k = c->GetKind();
        // Open lines stay as they are.
        if (k == 0 || k == 8 || k == 21) c->TidyPoints();
    }
}

// ---- Parameter codes ------------------------------------------------------------------------------

namespace {
// The point runs of files with one node per point: copies made (expand) and
// the parameter sub-codes of that format translated, a second parameter node
// folded into the first's high half and further ones dropped.
void ExpandCurveRuns(COldEarlyCurve* c, bool expand) {
    const int n = EarlySizeCount();
    const int nodes = c->GetNodeCount();
    COldCurveNode* p = c->GetHead();
    for (int j = 0; j < nodes && p; ++j) {
        COldCurveNode* after = p->next;
        if (p->IsPoint()) {
            if (expand)
                for (int s = 1; s < n; ++s) c->NewAfter(p, p->x, p->y, kOldSizeCopy, p->pointId);
        } else if (p->Code() == kOldParameterNode) {
            p->kindWord = kOldParameterNode;
            const int sub = Low(p->y);
            if (sub >= 1 && sub <= 9) {
                p->y = kShortCodes[sub];
            } else if (sub >= 10 && sub <= 15) {
                COldCurveNode* second = p->next;
                const bool paired = second != p && second->Code() == kOldParameterNode;
                p->y = WithHigh(sub + (sub <= 11 ? 3 : 6), paired ? Low(second->x) : 0);
                if (paired) {
                    if (second == after) after = second->next;
                    c->RemoveNode(second);
                    ++j;
                }
            }
            // Every further parameter node directly after goes.
            while (after != p && after->Code() == kOldParameterNode && j + 1 < nodes) {
                COldCurveNode* drop = after;
                after = after->next;
                c->RemoveNode(drop);
                ++j;
            }
        }
        p = after;
    }
}
}  // namespace

void COldEarlyPiece::ExpandPointRuns() {
    COldEarlyCurve* c = m_curves.head;
    for (int i = 0; i < m_curves.count && c; ++i, c = c->next) {
        const int k = c->GetKind();
        if ((k >= 0 && k <= 10) || (k >= 13 && k <= 16) || (k >= 21 && k <= 25) || k == 29) ExpandCurveRuns(c, true);
    }
}

void COldEarlyPiece::TranslateOutlineParameterCodes() {
    COldEarlyCurve* outline = nullptr;
    if (FindCurve(0, &outline)) ExpandCurveRuns(outline, false);
}

namespace {
void TranslateOutlineCodes(COldEarlyCurve* outline) {
    if (!outline) return;
    COldCurveNode* p = outline->GetHead();
    for (int i = 0; i < outline->GetNodeCount() && p; ++i, p = p->next) {
        if (p->Code() != kOldParameterNode) continue;
        const int sub = Low(p->y);
        if (sub >= 2 && sub <= 9) p->y = kShortCodes[sub];
        else if (sub >= 10 && sub <= 15) p->y = WithHigh(sub + (sub <= 11 ? 3 : 6), p->y >> 16);
        else p->y = 6;
    }
}
}  // namespace

void COldEarlyPiece::TranslateParameterCodes() {
    COldEarlyCurve* outline = nullptr;
    if (FindCurve(0, &outline)) TranslateOutlineCodes(outline);
}

void COldEarlyPiece::PackParameterPairs() {
    COldEarlyCurve* outline = nullptr;
    if (g_EarlyBlock.version >= 106 || !FindCurve(0, &outline)) return;
    const int count = outline->GetNodeCount();
    COldCurveNode* p = outline->GetHead();
    for (int i = 0; i < count && p; ++i, p = p->next) {
        if (p->Code() != kOldParameterNode) continue;
        COldCurveNode* before = p->previous;
        for (int k = 0; k < count && before != p && before->Code() != kOldParameterNode; ++k) before = before->previous;
        p->x = WithHigh(Low(p->x), Low(before->x));
    }
}

// ---- Assistant-line ends ----------------------------------------------------------------------

void COldEarlyPiece::NormaliseLineEnds() {
    COldEarlyCurve* outline = nullptr;
    FindCurve(0, &outline);
    COldCurveNode* oh = outline ? outline->GetHead() : nullptr;
    COldCurveNode* oh2 = oh ? outline->NextPoint(oh) : nullptr;
    COldEarlyCurve* c = m_curves.head;
    for (int i = 0; i < m_curves.count && c; ++i, c = c->next) {
        if (c->GetKind() != 8 && c->GetKind() != 9) continue;
        COldCurveNode* head = c->GetHead();
        COldCurveNode* p = head;
        const int steps = c->GetNodeCount();
        for (int s = 0; s < steps && p; ++s) {
            COldCurveNode* next = c->NextPoint(p);
            const int style = (p->kindWord >> 12) & 0xF;
            if (style <= 2) {
                // The code-104 nodes standing directly before the next point.
                std::vector<COldCurveNode*> ends;
                for (COldCurveNode* q = next->previous;
                     q != p && q->Code() == kEndNode && static_cast<int>(ends.size()) < steps; q = q->previous)
                    ends.push_back(q);
                const std::size_t keep = static_cast<std::size_t>(style);
                for (std::size_t k = keep; k < ends.size(); ++k) c->RemoveNode(ends[k]);
                // Missing ones stand at the outline's head (two missing: its
                // head and the point after it).
                std::vector<const COldCurveNode*> at;
                if (ends.size() < keep) at.assign(keep - ends.size(), oh);
                if (at.size() == 2) at[1] = oh2;
                for (const COldCurveNode* a : at) c->NewBefore(next, a ? a->x : 0, a ? a->y : 0, kEndNode, 0);
            }
            if (next == head || next == p) break;
            p = next;
        }
    }
}

// ---- The record's steps ----------------------------------------------------------------------------

void COldEarlyBlock::FlagDetachedKind7() {
    COldEarlyPiece* piece = m_pieces.head;
    for (int i = 0; i < m_pieces.count && piece; ++i, piece = piece->next) {
        COldEarlyCurve* outline = nullptr;
        piece->FindCurve(0, &outline);
        COldEarlyCurve* c = piece->GetFirstCurve();
        for (int k = 0; k < piece->GetCurveCount() && c; ++k, c = c->next) {
            auto* seven = dynamic_cast<COldEarlyCurve7*>(c);
            if (!seven) continue;
            seven->baseFlag = 0;
            COldCurveNode* head = c->GetHead();
            COldCurveNode* p = head;
            for (int s = 0; s < c->GetNodeCount() && p; ++s) {
                // Without an outline no point lies on it.
                if (p->Code() == 4 && (!outline || !outline->FindPointAt(p->x, p->y))) {
                    seven->baseFlag = 1;
                    break;
                }
                COldCurveNode* n = c->NextPoint(p);
                if (n == head || n == p) break;
                p = n;
            }
        }
    }
}

void COldEarlyBlock::MoveLineStyles() {
    COldEarlyPiece* piece = m_pieces.head;
    for (int i = 0; i < m_pieces.count && piece; ++i, piece = piece->next) {
        COldEarlyCurve* c = piece->GetFirstCurve();
        for (int k = 0; k < piece->GetCurveCount() && c; ++k, c = c->next) {
            if ((c->GetKind() != 8 && c->GetKind() != 9) || !c->GetHead()) continue;
            COldCurveNode* h = c->GetHead();
            c->styleWord = (c->styleWord & ~0xF) | ((h->extraValue >> 16) & 0xF);
            h->extraValue &= ~0xF0000;
        }
    }
}

void COldEarlyBlock::StoreLineStyles() {
    for (const TEarlyRing<COldEarlyPiece>* list : {&m_pieces, &m_partners}) {
        COldEarlyPiece* piece = list->head;
        for (int i = 0; i < list->count && piece; ++i, piece = piece->next) {
            COldEarlyCurve* c = piece->GetFirstCurve();
            for (int k = 0; k < piece->GetCurveCount() && c; ++k, c = c->next) {
                if ((c->GetKind() != 8 && c->GetKind() != 9) || !c->GetHead()) continue;
                COldCurveNode* h = c->GetHead();
                h->extraValue = (h->extraValue & 0xFFFF) | ((c->styleWord & 0xF) << 16);
            }
        }
    }
}

namespace {

void DemoteToCorner(COldCurveNode* p) {
    if (p->Code() == kOldFollowingSmooth) p->SetCode(kOldFollowingCorner);
    else if (p->Code() == kOldGradedSmooth) p->SetCode(kOldGradedCorner);
}

// A new outline point (kind word, N-1 copies) at one position before `at`.
void InsertOutlinePointBefore(COldEarlyCurve& outline, COldCurveNode* at, int x, int y, int kindWord) {
    const int n = EarlySizeCount();
    for (int i = 0; i < n; ++i) outline.NewBefore(at, x, y, i == 0 ? kindWord : kOldSizeCopy, 0);
}

// The outline point that ends the segment of the first size's cache passing
// within 2 mm of (x, y), or null: a point put before it lies inside that segment.
COldCurveNode* PointEndingSegmentNear(const COldEarlyClosedCurve& outline, int x, int y) {
    COldCurveNode* seg = nullptr;
    int hx = 0, hy = 0;
    const COldEarlySize* first = EarlySizeAt(0);
    return outline.HitCache(first, x, y, 2.0, &seg, &hx, &hy) && seg ? outline.CacheNodeAfter(first, seg) : nullptr;
}

// The points of a T-marked curve on the outline: an outline point there is
// marked, else one within 2 mm of the outline becomes a marked outline point
// inside the segment it is near: before the point that ends that segment.
// (HitPoint's point is that end on a smooth run, where "before the point after
// it" would put the new point beyond the segment and fold the outline.)
void AttachSegmentPoints(const COldEarlyCurve& marks, COldEarlyClosedCurve& outline) {
    constexpr int kSegmentMark = 0x1000;
    COldCurveNode* head = marks.GetHead();
    COldCurveNode* p = head;
    for (int i = 0; i < marks.GetNodeCount() && p; ++i) {
        if (p->IsPoint()) {
            if (COldCurveNode* q = outline.FindPointAt(p->x, p->y)) {
                q->kindWord |= kSegmentMark;
                DemoteToCorner(q);
            } else {
                if (COldCurveNode* end = PointEndingSegmentNear(outline, p->x, p->y)) {
                    InsertOutlinePointBefore(outline, end, p->x, p->y, kSegmentMark | kOldFollowingCorner);
                    outline.RebuildCache();
                }
            }
        }
        COldCurveNode* next = marks.NextPoint(p);
        if (!next || next == head || next == p) break;
        p = next;
    }
}

// A V-dart's end tied to the outline. An outline point at the end takes the
// dart mark, and it and the point before it become corners. Else an end within
// 2 mm of the outline gets a marked point of its own there, inside the segment
// it is near (as the T-marks), each size at the end's own position. Else the
// outline is cut by the line from the end towards the tip: the crossing becomes
// the marked point and the dart's end moves onto it in every size.
void AttachDartEnd(COldEarlyClosedCurve& outline, COldCurveNode* end, const COldCurveNode* tip, bool first) {
    constexpr int kDartEndMark = 0x800;
    const int n = EarlySizeCount();
    if (COldCurveNode* on = outline.FindPointAt(end->x, end->y)) {
        on->kindWord |= kDartEndMark;
        DemoteToCorner(on);
        if (COldCurveNode* before = outline.PrevPoint(on)) DemoteToCorner(before);
        return;
    }
    if (COldCurveNode* after = PointEndingSegmentNear(outline, end->x, end->y)) {
        for (int s = 0; s < n; ++s) {
            const COldCurveNode* at = COldEarlyCurve::RunNode(end, s);
            if (!at) at = end;
            outline.NewBefore(after, at->x, at->y, s == 0 ? (kDartEndMark | kOldFollowingCorner) : kOldSizeCopy, 0);
        }
        DemoteToCorner(after);
        outline.RebuildCache();
        return;
    }
    COldCurveNode* cut = SplitEarlyOutlineAtRay(outline, end, tip);
    if (!cut) return;
    cut->kindWord |= kDartEndMark;
    if (COldCurveNode* neighbour = first ? outline.NextPoint(cut) : outline.PrevPoint(cut)) DemoteToCorner(neighbour);
    for (int s = 0; s < n; ++s) {
        COldCurveNode* to = COldEarlyCurve::RunNode(end, s);
        const COldCurveNode* from = COldEarlyCurve::RunNode(cut, s);
        if (!to || !from) break;
        to->x = from->x;
        to->y = from->y;
    }
    outline.RebuildCache();
}

// Kinds 6 and 24: three points, the middle one the tip. Where both ends lie on
// outline points and the outline runs the long way round from the first to
// the third, the ends swap in every size, so the dart opens along the short way.
void AttachVDart(COldEarlyCurve& dart, COldEarlyClosedCurve& outline) {
    COldCurveNode* p1 = dart.GetHead();
    for (int i = 0; i < dart.GetNodeCount() && p1 && !p1->IsPoint(); ++i) p1 = p1->next;
    COldCurveNode* p2 = p1 && p1->IsPoint() ? dart.NextPoint(p1) : nullptr;
    COldCurveNode* p3 = p2 ? dart.NextPoint(p2) : nullptr;
    if (!p3 || p2 == p1 || p3 == p1 || p3 == p2) return;
    COldCurveNode* a = outline.FindPointAt(p1->x, p1->y);
    COldCurveNode* b = outline.FindPointAt(p3->x, p3->y);
    if (a && b && !IsForwardPathShorter(outline, a, b)) {
        for (int s = 0; s < EarlySizeCount(); ++s) {
            COldCurveNode* u = COldEarlyCurve::RunNode(p1, s);
            COldCurveNode* v = COldEarlyCurve::RunNode(p3, s);
            if (!u || !v) break;
            std::swap(u->x, v->x);
            std::swap(u->y, v->y);
        }
    }
    AttachDartEnd(outline, p1, p2, true);
    AttachDartEnd(outline, p3, p2, false);
}

// Where a notch's reference node belongs: on the outline point HitPoint finds
// for its first point within 2 mm, else on the outline's head.
CPoint NotchReferenceAt(const COldEarlyClosedCurve& outline, const COldCurveNode* a) {
    COldCurveNode* hit = nullptr;
    int hx = 0, hy = 0;
    if (outline.HitPoint(a->x, a->y, 2.0, &hit, &hx, &hy) && hit) return CPoint(hit->x, hit->y);
    return CPoint(outline.GetHead()->x, outline.GetHead()->y);
}

// Calls visit(A, B, C, D) for every notch of a notch curve: A's run, B's
// run, then the single nodes C and D.
template <class Visit>
void ForEachNotch(const COldEarlyCurve& notches, Visit visit) {
    const int n = EarlySizeCount();
    COldCurveNode* start = notches.GetHead();
    for (int i = 0; i < notches.GetNodeCount() && start && !start->IsPoint(); ++i) start = start->next;
    if (!start || !start->IsPoint()) return;
    COldCurveNode* a = start;
    for (int guard = 0; guard < notches.GetNodeCount(); ++guard) {
        COldCurveNode* b = notches.NextPoint(a);
        COldCurveNode* c = b && b != a ? COldEarlyCurve::RunNode(b, n) : nullptr;
        COldCurveNode* d = c ? c->next : nullptr;
        if (!d || c == start || d == start) return;
        visit(a, b, c, d);
        a = d->next;
        if (a == start || !a->IsPoint()) return;
    }
}

}  // namespace

int COldEarlyBlock::AttachToOutlines(int allPieces) {
    const int n = EarlySizeCount();
    std::vector<COldEarlyPiece*> pieces;
    COldEarlyPiece* piece = m_pieces.head;
    for (int i = 0; i < m_pieces.count && piece; ++i, piece = piece->next) pieces.push_back(piece);
    for (COldEarlyPiece* pc : pieces) {
        if (!allPieces && pc->markerWord == 0) continue;
        COldEarlyCurve* found = nullptr;
        auto* outline = pc->FindCurve(0, &found) ? dynamic_cast<COldEarlyClosedCurve*>(found) : nullptr;
        if (!outline || !outline->GetHead()) {
            RemovePiece(pc);
            continue;
        }
        std::vector<COldEarlyCurve*> curves;
        COldEarlyCurve* c = pc->GetFirstCurve();
        for (int k = 0; k < pc->GetCurveCount() && c; ++k, c = c->next) curves.push_back(c);
        COldEarlyCurve* drills = nullptr;
        COldEarlyCurve* notches = nullptr;
        for (COldEarlyCurve* curve : curves) {
            switch (curve->GetKind()) {
            case 2:
                if (!drills) {
                    drills = curve;
                    break;
                }
                {
                    COldCurveNode* p = curve->GetHead();
                    for (int k = 0; k < curve->GetNodeCount() && p; ++k, p = p->next)
                        drills->NewTail(p->x, p->y, p->kindWord, p->pointId);
                }
                pc->RemoveCurve(curve);
                break;
            case 6:
            case 24: AttachVDart(*curve, *outline); break;
            case 7:
            case 25: AttachSegmentPoints(*curve, *outline); break;
            case 13:
            case 23:
                if (!notches) {
                    notches = curve;
                    ForEachNotch(*curve, [&](COldCurveNode* a, COldCurveNode*, COldCurveNode*, COldCurveNode* d) {
                        if (outline->FindPointAt(d->x, d->y)) return;
                        const CPoint at = NotchReferenceAt(*outline, a);
                        d->x = at.x;
                        d->y = at.y;
                    });
                    break;
                }
                ForEachNotch(*curve, [&](COldCurveNode* a, COldCurveNode* b, COldCurveNode* cNode, COldCurveNode* d) {
                    for (COldCurveNode* run : {a, b})
                        for (int s = 0; s < n; ++s) {
                            const COldCurveNode* q = COldEarlyCurve::RunNode(run, s);
                            notches->NewTail(q->x, q->y, q->kindWord, q->pointId);
                        }
                    notches->NewTail(cNode->x, cNode->y, cNode->kindWord, cNode->pointId);
                    const CPoint at =
                        outline->FindPointAt(d->x, d->y) ? CPoint(d->x, d->y) : NotchReferenceAt(*outline, a);
                    notches->NewTail(at.x, at.y, d->kindWord, a->pointId);
                });
                pc->RemoveCurve(curve);
                break;
            default: break;
            }
        }
    }
    return m_pieces.count > 0 && m_sizes.count > 0 ? 1 : 0;
}

// ---- Assistant lines graded from the outline and from each other --------------------------------

namespace {

bool IsAssistantLine(const COldEarlyCurve* c) { return c->GetKind() == 8 || c->GetKind() == 9; }
// A graded anchor that takes its grading from the outline.
bool TakesOutlineGrading(const COldCurveNode* p) { return IsAnchor(p->Code()) && ((p->kindWord >> 12) & 0xF) == 3; }

// Copies sizes 1..N-1 of from's run into to's run; true when anything moved.
bool CopyRun(const COldCurveNode* from, COldCurveNode* to, int n) {
    bool changed = false;
    for (int i = 1; i < n; ++i) {
        const COldCurveNode* f = COldEarlyCurve::RunNode(const_cast<COldCurveNode*>(from), i);
        COldCurveNode* t = COldEarlyCurve::RunNode(to, i);
        changed |= t->x != f->x || t->y != f->y;
        t->x = f->x;
        t->y = f->y;
    }
    return changed;
}

bool IsUngraded(COldCurveNode* p, int n) {
    for (int i = 1; i < n; ++i) {
        const COldCurveNode* c = COldEarlyCurve::RunNode(p, i);
        if (c->x != p->x || c->y != p->y) return false;
    }
    return true;
}

void Regrade(COldEarlyCurve& line) {
    GradeFollowingPoints(line);
    if (auto* s = dynamic_cast<COldEarlySmoothCurve*>(&line)) s->RebuildCache();
}

// Each point of a curve once, from the head by NextPoint.
template <class Fn>
void EachPoint(COldEarlyCurve& c, Fn&& fn) {
    COldCurveNode* head = c.GetHead();
    if (!head || !head->IsPoint()) return;
    COldCurveNode* p = head;
    for (int i = 0; i < c.GetNodeCount(); ++i) {
        fn(p);
        COldCurveNode* next = c.NextPoint(p);
        if (next == head || next == p) break;
        p = next;
    }
}

}  // namespace

void COldEarlyPiece::PropagateLineGrading(COldEarlyCurve* line, COldCurveNode* point) {
    const int n = EarlySizeCount();
    COldEarlyCurve* c = m_curves.head;
    for (int i = 0; i < m_curves.count && c; ++i, c = c->next) {
        if (c == line || !IsAssistantLine(c)) continue;
        bool changed = false;
        EachPoint(*c, [&](COldCurveNode* q) {
            if (TakesOutlineGrading(q) && q->x == point->x && q->y == point->y) changed |= CopyRun(point, q, n);
        });
        if (changed) Regrade(*c);
    }
}

void COldEarlyPiece::GradeLinesFromOutline() {
    const int n = EarlySizeCount();
    if (n <= 1) return;
    COldEarlyCurve* found = nullptr;
    auto* outline = FindCurve(0, &found) ? dynamic_cast<COldEarlyClosedCurve*>(found) : nullptr;
    COldEarlyCurve* line = m_curves.head;
    for (int i = 0; i < m_curves.count && line; ++i, line = line->next) {
        if (!IsAssistantLine(line)) continue;
        bool changed = false;
        EachPoint(*line, [&](COldCurveNode* p) {
            if (!TakesOutlineGrading(p)) return;
            COldEarlyCurve* on = nullptr;
            if (COldCurveNode* same = FindPointOfKind(p->x, p->y, 0, &on)) {
                changed |= CopyRun(same, p, n);
                return;
            }
            COldCurveNode* s = nullptr;
            int fx = 0, fy = 0;
            if (!outline || !outline->HitPoint(p->x, p->y, 2.0, &s, &fx, &fy) || !s) return;
            COldCurveNode* e = outline->NextPoint(s);
            const double se = std::hypot(double(e->x) - s->x, double(e->y) - s->y);
            const double t = se == 0 ? 0 : std::hypot(double(fx) - s->x, double(fy) - s->y) / se;
            const bool corners = (s->Code() & 1) == 0 && (e->Code() & 1) == 0;
            for (int k = 1; k < n; ++k) {
                const COldCurveNode* si = COldEarlyCurve::RunNode(s, k);
                const COldCurveNode* ei = COldEarlyCurve::RunNode(e, k);
                COldCurveNode* pi = COldEarlyCurve::RunNode(p, k);
                int x = 0, y = 0;
                if (corners) {
                    x = EarlyTrunc(si->x + double(EarlyTrunc(t * (double(ei->x) - si->x))));
                    y = EarlyTrunc(si->y + double(EarlyTrunc(t * (double(ei->y) - si->y))));
                } else {
                    const double dsx = double(si->x) - s->x, dsy = double(si->y) - s->y;
                    const double dex = double(ei->x) - e->x, dey = double(ei->y) - e->y;
                    x = EarlyTrunc(p->x + dsx + EarlyTrunc(t * (dex - dsx)));
                    y = EarlyTrunc(p->y + dsy + EarlyTrunc(t * (dey - dsy)));
                }
                changed |= pi->x != x || pi->y != y;
                pi->x = x;
                pi->y = y;
            }
        });
        if (!changed) continue;
        Regrade(*line);
        EachPoint(*line, [&](COldCurveNode* p) { PropagateLineGrading(line, p); });
    }
}

void COldEarlyPiece::ShareLineGrading() {
    const int n = EarlySizeCount();
    if (n <= 1) return;
    COldEarlyCurve* line = m_curves.head;
    for (int i = 0; i < m_curves.count && line; ++i, line = line->next) {
        if (!IsAssistantLine(line)) continue;
        bool changed = false;
        EachPoint(*line, [&](COldCurveNode* p) {
            if (!TakesOutlineGrading(p) || !IsUngraded(p, n)) return;
            COldEarlyCurve* other = m_curves.head;
            for (int k = 0; k < m_curves.count && other; ++k, other = other->next) {
                if (other == line || !IsAssistantLine(other)) continue;
                COldCurveNode* q = other->GetHead();
                for (int j = 0; j < other->GetNodeCount() && q; ++j, q = q->next)
                    if (q->IsPoint() && q->x == p->x && q->y == p->y && !IsUngraded(q, n)) {
                        changed |= CopyRun(q, p, n);
                        return;
                    }
            }
        });
        if (changed) Regrade(*line);
    }
}
