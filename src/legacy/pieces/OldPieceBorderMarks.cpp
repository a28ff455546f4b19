// The outline's drafting points in outline order, and what stands on them:
// the seam-allowance marks set by range or one by one, the allowance at any
// point between marks, and the picks along the outline.
#include "legacy/pieces/OldPieceBorder.h"

#include "legacy/entities/OldCurve.h"
#include "legacy/pieces/OldPiece.h"
#include "legacy/style/OldStyle.h"

#include "geometry/Distances.h"
#include "geometry/OutlineJoin.h"
#include "geometry/OutlineTags.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// Drops OldPositionOf's result, so a point without a position at this size can't be told from one
// that has it. Code that must know the difference calls OldPositionOf itself, as Nearer does.
CPoint PlaceOf(const COldPoint* p, int size) {
    CPoint at;
    OldPositionOf(p, size, at);
    return at;
}

// Both points at the base size, squared distance below d x d.
bool Nearer(const COldPoint* p, const COldPoint* q, int base, long long d) {
    // A point with no position at the base size counts as not near, so its mark is kept. The
    // comparison is strict: with d = 100, an offset of 60 by 80 gives 10000 < 10000, which is
    // false.
    CPoint a, b;
    if (!OldPositionOf(p, base, a) || !OldPositionOf(q, base, b)) return false;
    // Widened before subtracting, so coordinates at opposite ends of the int range can't overflow.
    const long long dx = static_cast<long long>(a.x) - b.x;
    const long long dy = static_cast<long long>(a.y) - b.y;
    // Squares of int differences fit in doubles exactly enough to compare.
    return static_cast<double>(dx) * dx + static_cast<double>(dy) * dy < static_cast<double>(d) * d;
}

// Null is ignored, and a point already at the front isn't put there twice. A point further along
// the list is still inserted and then stands in it twice.
void PutFirst(std::vector<COldPoint*>& l, COldPoint* p) {
    if (p && (l.empty() || l.front() != p)) l.insert(l.begin(), p);
}
void PutLast(std::vector<COldPoint*>& l, COldPoint* p) {
    if (p && (l.empty() || l.back() != p)) l.push_back(p);
}

// Gives the first place of p, or -1. Where an outline holds a point twice, the last place needs a
// search from the back, as TakeOuterRange does for b.
int IndexOf(const std::vector<COldPoint*>& r, const COldPoint* p) {
    const auto at = std::find(r.begin(), r.end(), p);
    return at == r.end() ? -1 : static_cast<int>(at - r.begin());
}

}  // namespace

int COldPieceBorder::BaseSize() const {
    const COldStyle* style = GetStyle();
    return style ? style->GetBaseSizeIndex() : 0;
}

// Each segment gives a short list of points, the join chains these lists by their nearest ends,
// and the chain is then cleared of repeats and turned if needed. Every mark method takes its idea
// of the next and previous point from this order.
void COldPieceBorder::GetOutlinePoints(std::vector<COldPoint*>& out) {
    out.clear();
    const int base = BaseSize();
    // The base outline first: its turn decides the order.
    CPointList outline;
    // The list filled here is not read again in this method. The call stands first because
    // m_aReversed is consulted at the end.
    GetPolyline(base, outline);
    auto distance = [base](COldPoint* p, COldPoint* q) { return PointDistance(PlaceOf(p, base), PlaceOf(q, base)); };
    TOutlineJoin<COldPoint*, decltype(distance)> join(distance);
    for (const COldBorderSegment* seg : m_lstSegments) {
        COldElement* element = nullptr;
        COldPoint* start = nullptr;
        COldPoint* end = nullptr;
        seg->Get(element, start, end);
        std::vector<COldPoint*> l;
        if (element && element->GetKind() == COldElement::kCurve) {
            CPointList poly;
            seg->GetPolyline(base, poly);
            COldElementList controls;
            static_cast<const COldCurve*>(element)->GetControlPoints(controls);
            for (COldElement* e : controls) {
                auto* p = dynamic_cast<COldPoint*>(e);
                CPoint at;
                // Only control points that coincide with a vertex of this segment's own stretch
                // belong to it. A curve may reach beyond the part the border uses.
                if (p && OldPositionOf(p, base, at) && poly.Find(at)) l.push_back(p);
            }
            if (l.empty()) {
                l = {start, end};
            } else if (l.size() == 1) {
                // One point alone gives no direction, so it is set between the segment's ends
                // before the order along the stretch is decided.
                PutFirst(l, start);
                PutLast(l, end);
            }
            // Along the stretch: the first vertex at one of its ends decides.
            for (const CPoint& v : poly) {
                if (l.front() && PlaceOf(l.front(), base) == v) break;
                if (l.back() && PlaceOf(l.back(), base) == v) {
                    std::reverse(l.begin(), l.end());
                    break;
                }
            }
            // The segment's start and end are stored without regard to the way the stretch runs.
            // Whichever lies nearer the stretch's first vertex goes in front, and on a tie it is
            // the start.
            const CPoint first = poly.IsEmpty() ? CPoint() : poly.GetHead();
            if (PointDistance(PlaceOf(start, base), first) <= PointDistance(PlaceOf(end, base), first)) {
                PutFirst(l, start);
                PutLast(l, end);
            } else {
                PutFirst(l, end);
                PutLast(l, start);
            }
        } else {
            l = {start, end};
        }
        // Nulls go before the join, whose distance function takes the position of the points it is
        // handed.
        l.erase(std::remove(l.begin(), l.end(), nullptr), l.end());
        CList<COldPoint*> list;
        for (COldPoint* p : l) list.AddTail(p);
        // The second list joins by the ends the list has now.
        join.Add(list, l.empty() ? nullptr : l.front(), l.empty() ? nullptr : l.back());
    }
    // Neighbouring segments share an end, so a joined A B B C C A becomes A B C: equal neighbours
    // collapse here and the closing repeat of the first point is popped below.
    for (COldPoint* p : join.Joined())
        if (out.empty() || out.back() != p) out.push_back(p);
    if (out.size() > 1 && out.back() == out.front()) out.pop_back();
    const auto at = static_cast<std::size_t>(base);
    // The first point stays first and only the rest turns round: A B C D becomes A D C B. Sizes
    // beyond the array count as not reversed.
    if (at < m_aReversed.size() && m_aReversed[at] && out.size() > 1) std::reverse(out.begin() + 1, out.end());
}

COldOuterSegment* COldPieceBorder::MarkAt(const COldPoint* point) const {
    if (!point) return nullptr;
    for (COldOuterSegment* m : m_lstOuter)
        if (m->GetPoint() == point) return m;
    return nullptr;
}

std::vector<COldPoint*> COldPieceBorder::MarkedOutlinePoints(std::initializer_list<const COldOuterSegment*> extra) {
    std::vector<COldPoint*> r;
    GetOutlinePoints(r);
    return MarkedOf(std::move(r), extra);
}

// Keeps the outline points that carry a mark, in outline order, since remove_if doesn't reorder
// what it keeps. The marks in extra count as if they were in the list, which lets callers take a
// mark out first and still find its point. Entries of extra must not be null.
std::vector<COldPoint*> COldPieceBorder::MarkedOf(std::vector<COldPoint*> r,
                                                  std::initializer_list<const COldOuterSegment*> extra) const {
    // The marked points sorted once, so a long outline with a mark at every
    // point is not walked mark by mark.
    std::vector<const COldPoint*> marked;
    marked.reserve(static_cast<std::size_t>(m_lstOuter.GetCount()) + extra.size());
    for (const COldOuterSegment* m : m_lstOuter)
        if (m->GetPoint()) marked.push_back(m->GetPoint());
    for (const COldOuterSegment* m : extra) marked.push_back(m->GetPoint());
    // std::less gives a total order even for pointers to unrelated objects, which a plain <
    // doesn't promise. The search below must use the same order as this sort.
    std::sort(marked.begin(), marked.end(), std::less<const COldPoint*>());
    r.erase(std::remove_if(r.begin(), r.end(),
                           [&](const COldPoint* p) {
                               return !std::binary_search(marked.begin(), marked.end(), p,
                                                          std::less<const COldPoint*>());
                           }),
            r.end());
    return r;
}

// The border goes first, so that the other items are recomputed against its new state.
void COldPieceBorder::RecomputeWithPiece() {
    RecomputeSizes(-1);
    RecomputeOtherItems();
}

void COldPieceBorder::RecomputeOtherItems() {
    COldPiece* piece = GetPiece();
    if (!piece) return;
    for (POSITION pos = piece->GetFirstItemPosition(); pos;) {
        COldPieceItem* item = piece->GetNextItem(pos);
        if (item != this) item->RecomputeSizes(-1);
    }
}

// Takes ownership of both marks. They may be one and the same, and TakeOuterRange may delete
// marks, including a itself when a == b and both its widths are 0, so callers shouldn't use them
// afterwards without looking them up.
void COldPieceBorder::AddOuterRange(COldOuterSegment* a, COldOuterSegment* b) {
    if (!a || !b) return;
    std::vector<COldPoint*> outline;
    GetOutlinePoints(outline);
    TakeOuterRange(a, b, outline);
    RecomputeWithPiece();
}

void COldPieceBorder::AddOuterRanges(const std::vector<COldOuterSegment*>& marks) {
    // A null anywhere rejects the whole chain before anything changes, so a chain is never applied
    // halfway.
    if (marks.empty() || std::find(marks.begin(), marks.end(), nullptr) != marks.end()) return;
    // The marks change neither the outline nor its points: one look at them
    // serves the whole chain, and the outline stays as it is. The piece's
    // other items, which may stand on the allowances, are recomputed once.
    std::vector<COldPoint*> outline;
    GetOutlinePoints(outline);
    // A single mark is passed as both ends and takes the a == b path. Marks A, B, C are taken as
    // the ranges A to B and B to C.
    if (marks.size() == 1) TakeOuterRange(marks[0], marks[0], outline);
    for (std::size_t i = 0; i + 1 < marks.size(); ++i) TakeOuterRange(marks[i], marks[i + 1], outline);
    RecomputeOtherItems();
}

// Rebuilds m_lstOuter so that a and b stand next to each other, with no mark left between them
// going forwards from a to b. The work is done on the local vector marks, and marks that lose
// their place are collected in dropped. Each path ends in finish, which refills the list and
// deletes the dropped ones, so the member list has to be empty when finish runs.
void COldPieceBorder::TakeOuterRange(COldOuterSegment* a, COldOuterSegment* b, const std::vector<COldPoint*>& outline) {
    // Taken over afresh: out of the list while the rest is decided.
    std::vector<COldOuterSegment*> marks;
    for (COldOuterSegment* m : m_lstOuter)
        if (m != a && m != b) marks.push_back(m);
    m_lstOuter.RemoveAll();
    std::vector<COldOuterSegment*> dropped;
    auto finish = [&] {
        for (COldOuterSegment* m : marks) m_lstOuter.AddTail(m);
        for (COldOuterSegment* m : dropped) delete m;
    };
    // One mark for the whole outline: all the others go, and the mark itself is kept only if it
    // has some width. With both widths 0 it is deleted too, leaving no marks at all.
    if (a == b) {
        dropped = marks;
        marks.clear();
        if (a->GetArrivingWidth() != 0 || a->GetLeavingWidth() != 0) marks.push_back(a);
        else dropped.push_back(a);
        finish();
        return;
    }
    // The list's marks are back in for the marking; a and b are not in it.
    for (COldOuterSegment* m : marks) m_lstOuter.AddTail(m);
    std::vector<COldPoint*> r = MarkedOf(outline, {a, b});
    // Emptied again once MarkedOf has read it, or finish would add the same marks a second time.
    m_lstOuter.RemoveAll();
    const int ia = IndexOf(r, a->GetPoint());
    int ib = -1;
    // Searched from the back, while a was searched from the front: a point may stand in the
    // outline twice, and the range then runs from a's first place to b's last.
    for (int i = static_cast<int>(r.size()) - 1; i >= 0 && ib < 0; --i)
        if (r[static_cast<std::size_t>(i)] == b->GetPoint()) ib = i;
    if (ia < 0 || ib < 0) {
        // Off the outline: kept at the tail, nothing else decided.
        marks.push_back(a);
        marks.push_back(b);
        finish();
        return;
    }
    // The points strictly between a's and b's, forwards and wrapping, go.
    {
        std::vector<COldPoint*> kept;
        const int n = static_cast<int>(r.size());
        std::vector<char> drop(static_cast<std::size_t>(n), 0);
        // Example with five points, a at 3 and b at 1: places 4 and 0 are dropped, and 1, 2, 3
        // stay. The test against ia ends the loop after one lap when both marks stand on the same
        // place.
        for (int i = (ia + 1) % n; i != ib && i != ia; i = (i + 1) % n) drop[static_cast<std::size_t>(i)] = 1;
        for (int i = 0; i < n; ++i)
            if (!drop[static_cast<std::size_t>(i)]) kept.push_back(r[static_cast<std::size_t>(i)]);
        r = kept;
    }
    // Only the points of a and b are left, so no other mark has a place and the two make up the
    // whole list.
    if (r.size() == 2) {
        dropped = marks;
        marks = {a, b};
        finish();
        return;
    }
    // The places have shifted now that points were dropped, so both are looked up again before
    // their outer neighbours are taken.
    const int na = IndexOf(r, a->GetPoint());
    int nb = -1;
    for (int i = static_cast<int>(r.size()) - 1; i >= 0 && nb < 0; --i)
        if (r[static_cast<std::size_t>(i)] == b->GetPoint()) nb = i;
    const int count = static_cast<int>(r.size());
    const COldPoint* p = r[static_cast<std::size_t>((na + count - 1) % count)];
    const COldPoint* nPoint = r[static_cast<std::size_t>((nb + 1) % count)];
    // The places in the list of the marks just before a and just after b, or -1 where there is
    // none. Both can be the same mark, when a single one is left outside the range.
    int mp = -1, mn = -1;
    for (int i = 0; i < static_cast<int>(marks.size()) && (mp < 0 || mn < 0); ++i) {
        if (mp < 0 && marks[static_cast<std::size_t>(i)]->GetPoint() == p) mp = i;
        if (mn < 0 && marks[static_cast<std::size_t>(i)]->GetPoint() == nPoint) mn = i;
    }
    // The marks strictly between mp and mn go.
    const int m = static_cast<int>(marks.size());
    std::vector<char> gone(static_cast<std::size_t>(m), 0);
    if (mp >= 0 && mn >= 0) {
        // The list is treated as a ring. If mp equals mn the loop runs a full lap and every mark
        // but that one goes. With just one neighbour known, the marks on its side up to the end of
        // the list go instead.
        for (int i = (mp + 1) % m; i != mn; i = (i + 1) % m) gone[static_cast<std::size_t>(i)] = 1;
    } else if (mp >= 0) {
        for (int i = mp + 1; i < m; ++i) gone[static_cast<std::size_t>(i)] = 1;
    } else if (mn >= 0) {
        for (int i = 0; i < mn; ++i) gone[static_cast<std::size_t>(i)] = 1;
    }
    const COldOuterSegment* before = mp >= 0 ? marks[static_cast<std::size_t>(mp)] : nullptr;
    const COldOuterSegment* after = mn >= 0 ? marks[static_cast<std::size_t>(mn)] : nullptr;
    std::vector<COldOuterSegment*> next;
    for (int i = 0; i < m; ++i) {
        COldOuterSegment* x = marks[static_cast<std::size_t>(i)];
        if (gone[static_cast<std::size_t>(i)]) dropped.push_back(x);
        else next.push_back(x);
    }
    // With no mark before, a goes to the front; with none after, b goes to the back. If one mark X
    // is both neighbours, the result is b X a, which read as a ring still has b following a.
    auto at = std::find(next.begin(), next.end(), before);
    next.insert(at == next.end() ? next.begin() : at + 1, a);
    at = std::find(next.begin(), next.end(), after);
    next.insert(at == next.end() ? next.end() : at, b);
    // Marks nearer than the scale to a's or b's point go, walking away from
    // each both ways until a farther one.
    const COldStyle* style = GetStyle();
    const long long d = style ? style->GetScale() : 100;
    const int base = BaseSize();
    for (const COldOuterSegment* centre : {a, b})
        for (const int step : {-1, 1}) {
            // Size and place are taken afresh for each of the four walks, because the walk before
            // may have removed marks.
            const int size = static_cast<int>(next.size());
            const int from = static_cast<int>(std::find(next.begin(), next.end(), centre) - next.begin());
            std::vector<COldOuterSegment*> near;
            for (int k = 1; k < size; ++k) {
                // The second % keeps the index from going negative: from 0, one step back among 4
                // marks is (-1 + 4) % 4 = 3. The marks a and b are stepped over and don't end the
                // walk.
                COldOuterSegment* x = next[static_cast<std::size_t>(((from + step * k) % size + size) % size)];
                if (x == a || x == b) continue;
                if (!Nearer(x->GetPoint(), centre->GetPoint(), base, d)) break;
                near.push_back(x);
            }
            // Erased only after the walk, since erasing during it would shift the indices it
            // counts with.
            for (COldOuterSegment* x : near) {
                next.erase(std::find(next.begin(), next.end(), x));
                dropped.push_back(x);
            }
        }
    marks = next;
    finish();
}

// Takes ownership of s and puts it in the list behind the mark that precedes it along the outline.
// With marks at A and C on an outline A B C, a mark for B lands between them. A mark already
// standing at the point is deleted and replaced.
void COldPieceBorder::SetOuterMark(COldOuterSegment* s) {
    if (!s) return;
    // Out of the list first, so that s isn't found as its own predecessor or deleted as the mark
    // it replaces. MarkedOutlinePoints still counts its point through extra.
    if (POSITION pos = m_lstOuter.Find(s)) m_lstOuter.RemoveAt(pos);
    const std::vector<COldPoint*> r = MarkedOutlinePoints({s});
    const int is = IndexOf(r, s->GetPoint());
    // A point off the outline has no neighbours to go by, so the mark is kept at the tail.
    if (is < 0) {
        m_lstOuter.AddTail(s);
    } else if (r.size() == 1) {
        while (!m_lstOuter.IsEmpty()) delete m_lstOuter.RemoveHead();
        m_lstOuter.AddTail(s);
    } else {
        const int n = static_cast<int>(r.size());
        // Wraps at the start: for place 0 of 3 the predecessor is place 2.
        const COldPoint* p = r[static_cast<std::size_t>((is + n - 1) % n)];
        POSITION mp = nullptr;
        for (POSITION pos = m_lstOuter.GetHeadPosition(); pos && !mp; m_lstOuter.GetNext(pos))
            if (m_lstOuter.GetAt(pos)->GetPoint() == p) mp = pos;
        if (!mp) {
            m_lstOuter.AddHead(s);
        } else {
            POSITION next = mp;
            m_lstOuter.GetNext(next);
            // The list is a ring too, so the mark after the tail is the head. If mp is the only
            // mark, next comes back to mp and the test below leaves it alone.
            if (!next) next = m_lstOuter.GetHeadPosition();
            // The mark that stood at the point is replaced.
            if (next != mp && m_lstOuter.GetAt(next)->GetPoint() == s->GetPoint()) {
                delete m_lstOuter.GetAt(next);
                m_lstOuter.RemoveAt(next);
            }
            m_lstOuter.InsertAfter(mp, s);
        }
    }
    RecomputeWithPiece();
}

// Returns 0, with the outputs untouched, when the point isn't on the outline. With no mark at all
// it returns 1 with zero widths and corner type 1. A point with its own mark gets that mark's
// values; any other point gets one width, interpolated by length along the base outline between
// the marks on either side, for both arriving and leaving.
int COldPieceBorder::GetSeamAllowanceAt(const COldPoint* point, int& arriving, int& leaving, int& cornerType,
                                        int& cornerLength) {
    std::vector<COldPoint*> r;
    GetOutlinePoints(r);
    const int ip = IndexOf(r, point);
    if (ip < 0) return 0;
    const int n = static_cast<int>(r.size());
    const COldOuterSegment* mp = nullptr;
    // Walks backwards starting at the point itself, so a mark standing there is found first.
    for (int k = 0; k < n && !mp; ++k) mp = MarkAt(r[static_cast<std::size_t>((ip - k + n) % n)]);
    arriving = leaving = 0;
    cornerType = 1;
    cornerLength = 0;
    if (!mp) return 1;
    if (mp->GetPoint() == point) {
        COldPoint* at = nullptr;
        mp->Get(at, arriving, leaving, cornerType, cornerLength);
        return 1;
    }
    const COldOuterSegment* mn = nullptr;
    // Can't end without a mark: k runs through the whole ring, which includes mp's point. If there
    // is just one mark, mn is mp, and the width changes over a full lap from its leaving to its
    // arriving width.
    for (int k = 1; k <= n && !mn; ++k) mn = MarkAt(r[static_cast<std::size_t>((ip + k) % n)]);
    // Along the base outline from mp's point to mn's, wrapping once.
    const int base = BaseSize();
    CPointList outline;
    GetPolyline(base, outline);
    const std::vector<CPoint> v = ListToVector(outline);
    const CPoint from = PlaceOf(mp->GetPoint(), base), to = PlaceOf(mn->GetPoint(), base),
                 here = PlaceOf(point, base);
    const auto start = std::find(v.begin(), v.end(), from);
    double total = 0.0, upTo = -1.0;
    if (start != v.end()) {
        const std::size_t s = static_cast<std::size_t>(start - v.begin());
        // The modulo brings in the closing edge from the last vertex to the first. The end is
        // tested after the edge is added, so from == to measures the whole lap and not zero.
        for (std::size_t k = 1; k <= v.size(); ++k) {
            const CPoint& a = v[(s + k - 1) % v.size()];
            const CPoint& b = v[(s + k) % v.size()];
            total += std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
            if (upTo < 0.0 && b == here) upTo = total;
            if (b == to) break;
        }
    }
    // A walk that never reached the point, or of no length, keeps mp's width.
    const double share = upTo >= 0.0 && total > 0.0 ? upTo / total : 0.0;
    const double span = static_cast<double>(mn->GetArrivingWidth()) - mp->GetLeavingWidth();
    // Leaving 100 at mp and arriving 200 at mn, a quarter of the way along: share 0.25, span 100,
    // so 25 + 100 = 125. The share is rounded before mp's width is added.
    arriving = leaving = RoundClamp(static_cast<double>(RoundClamp(share * span)) + mp->GetLeavingWidth());
    return 1;
}

// Finds the segment nearest to p at the base size and reports its two ends in outline order, first
// the one met first. Returns 0 with the outputs untouched when nothing is within tolerance; each
// output may be null.
int COldPieceBorder::HitTestSegment(CPoint p, double tolerance, COldElement** first, COldElement** second,
                                    CPoint* foot, double* distance) {
    const int base = BaseSize();
    CPointList outline;
    GetPolyline(base, outline);
    const COldBorderSegment* hit = nullptr;
    COldPoint* trailingOfHit = nullptr;
    COldPoint* trailing = nullptr;
    CPoint at;
    double best = 0.0;
    int index = 0;
    for (const COldBorderSegment* seg : m_lstSegments) {
        COldElement* element = nullptr;
        COldPoint* s = nullptr;
        COldPoint* e = nullptr;
        seg->Get(element, s, e);
        // Follows which end the chain of segments leaves by, since a segment may be stored
        // backwards. After (A, B) a segment (C, B) doesn't start at B, so it leaves by C. This
        // must run for missed segments as well, hence its place before the continue.
        trailing = index++ == 0 || s == trailing ? e : s;
        COldPoint* s2 = nullptr;
        COldPoint* e2 = nullptr;
        CPoint here;
        double d = 0.0;
        // Strictly nearer wins, so the earlier segment keeps a tie.
        if (!seg->LocateOnSegment(p.x, p.y, tolerance, base, s2, e2, here, d) || (hit && !(d < best))) continue;
        hit = seg;
        trailingOfHit = trailing;
        at = here;
        best = d;
    }
    if (!hit) return 0;
    COldElement* element = nullptr;
    COldPoint* s = nullptr;
    COldPoint* e = nullptr;
    hit->Get(element, s, e);
    COldPoint* other = trailingOfHit == e ? s : e;
    COldPoint* last = trailingOfHit;
    const auto b = static_cast<std::size_t>(base);
    // On a reversed outline the segments are passed the other way, so the two ends change places.
    if (b < m_aReversed.size() && m_aReversed[b]) std::swap(other, last);
    if (first) *first = other;
    if (second) *second = last;
    if (foot) *foot = at;
    if (distance) *distance = best;
    return 1;
}

// Picks among the segments' end points only; control points in the middle of a curve aren't found
// here.
int COldPieceBorder::HitTestElement(CPoint p, double tolerance, COldElement** point, double* distance) {
    const int base = BaseSize();
    COldPoint* found = nullptr;
    double best = 0.0;
    for (const COldBorderSegment* seg : m_lstSegments) {
        COldPoint* q = nullptr;
        double d = 0.0;
        if (!seg->PickEndPoint(p.x, p.y, tolerance, base, q, d) || (found && !(d < best))) continue;
        found = q;
        best = d;
    }
    if (!found) return 0;
    if (point) *point = found;
    if (distance) *distance = best;
    return 1;
}

// ---- The tagged vertex outline.

int COldPieceBorder::GetOutline(int size, double tolerance, int& typeCode, CVertexList& out) {
    const COldStyle* style = GetStyle();
    COldPiece* piece = GetPiece();
    const int base = BaseSize();
    if (!style || !piece || size != base) return 1;
    typeCode = 0;
    out.RemoveAll();
    CPointList folded;
    piece->GetFoldedBorder(base, folded);
    std::vector<COutlineVertex> v;
    // -1 means not tagged yet; none is left by the time the runs are fitted.
    for (const CPoint& p : folded) v.emplace_back(p.x, p.y, -1);
    const int everyEnd = style->GetMode() == 1;
    const double run = 80.0 * style->GetScale();
    // The ids of the drafting points lying exactly at vertices.
    std::vector<const COldPoint*> named;
    // Overwrites whatever tag the vertex has, unlike the control points below. In mode 1 every
    // vertex at the place gets it, otherwise just the first.
    auto tagEnd = [&](const COldPoint* p) {
        CPoint at;
        if (!OldPositionOf(p, base, at)) return;
        named.push_back(p);
        for (COutlineVertex& x : v)
            if (x.Point() == at) {
                x.tag = 0;
                if (!everyEnd) return;
            }
    };
    for (const COldBorderSegment* seg : m_lstSegments) {
        COldElement* element = nullptr;
        COldPoint* s = nullptr;
        COldPoint* e = nullptr;
        seg->Get(element, s, e);
        if (!element) continue;
        if (element->GetKind() == COldElement::kLine) {
            tagEnd(s);
            tagEnd(e);
            continue;
        }
        const auto* curve = static_cast<const COldCurve*>(element);
        const int sub = curve->GetSubKind();
        const bool angular = sub == 5 || sub == 6;
        COldElementList controls;
        curve->GetControlPoints(controls);
        for (COldElement* c : controls) {
            const auto* p = dynamic_cast<const COldPoint*>(c);
            CPoint at;
            if (!p || !OldPositionOf(p, base, at)) continue;
            named.push_back(p);
            const int tag = angular ? 2 : everyEnd && p->IsOutlineKeyPoint() ? 3 : 1;
            for (COutlineVertex& x : v)
                if (x.Point() == at && (x.tag == -1 || x.tag == 100)) {
                    x.tag = tag;
                    break;
                }
        }
        // Tagged after the control points, so an end that is also a control point finishes with 0.
        // A closed curve used whole has no real ends and keeps its control tags.
        if (!(curve->IsClosed() && s == e)) {
            tagEnd(s);
            tagEnd(e);
        }
        CPointList stretch;
        seg->GetPolyline(base, stretch);
        for (const CPoint& q : stretch) {
            // Only untagged vertices are looked at, which keeps the ends and control points from
            // the steps above.
            const auto hit = std::find_if(v.begin(), v.end(), [q](const COutlineVertex& x) {
                return x.tag == -1 && x.Point() == q;
            });
            if (hit == v.end()) continue;
            if (angular) {
                hit->tag = 2;
                continue;
            }
            // Along a smooth curve a vertex becomes a key point once the run
            // since the last fixed vertex grows long.
            const std::size_t n = v.size();
            const auto i = static_cast<std::size_t>(hit - v.begin());
            double length = 0.0;
            // Adds up edge lengths backwards from the vertex, round the ring if need be, until a
            // vertex whose tag is neither -1 nor 100. With a scale of 100 the run is 8000: a
            // length of exactly 8000 still gives 100, a longer one gives 1, and later walks then
            // stop at this vertex.
            for (std::size_t k = 1; k < n; ++k) {
                const COutlineVertex& a = v[(i + n - k + 1) % n];
                const COutlineVertex& b = v[(i + n - k) % n];
                length += std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
                if (b.tag != -1 && b.tag != 100) break;
            }
            hit->tag = length <= run ? 100 : 1;
        }
    }
    // Vertices that no segment reached.
    for (COutlineVertex& x : v)
        if (x.tag == -1) x.tag = 2;
    std::vector<COutlineVertex> r = FitCurvedRuns(v, style->GetScale(), tolerance);
    // Ids are matched by position on the fitted list, since FitCurvedRuns hands back a new one.
    // Where several points share a place, the first one named gives the id.
    for (COutlineVertex& x : r)
        for (const COldPoint* p : named)
            if (PlaceOf(p, base) == x.Point()) {
                x.reserved = p->GetId();
                break;
            }
    for (const COldOuterSegment* m : m_lstOuter) {
        CPoint at;
        if (OldPositionOf(m->GetPoint(), base, at))
            InsertMarkVertices(r, at, m->GetArrivingWidth(), m->GetLeavingWidth(), m->GetCornerType(),
                               m->GetCornerLength());
    }
    for (const COutlineVertex& x : r) out.AddTail(x);
    return 1;
}
