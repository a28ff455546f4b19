// The contour search: snap, split, prune, walk, choose.
#include "tools/cutting/ContourSearch.h"

#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/Offsets.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "geometry/SegmentBoxTree.h"
#include "platform/Rounding.h"
#include "tools/cutting/CuttingShared.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>
#include <unordered_map>

namespace contour {
namespace {

// A hostile network must not hang the view: the passes that repeat until
// nothing changes stop after this many.
constexpr int kMaxPasses = 10000;
// Segments this close to parallel overlap when an end lies this near (model units).
constexpr double kParallelReach = 5.0;

double HalfMM(int u) { return 0.5 * u; }

// Rounds toward minus infinity, so that cells meet at 0 as everywhere else.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

using cutting::IsWithin;

void DropShortParts(CContourParts& parts) {
    std::erase_if(parts, [](const CLineRef& p) { return p.m_Polyline.GetCount() < 2; });
}

CPointList FromVector(const std::vector<CPoint>& points, std::size_t from, std::size_t to) {
    CPointList out;
    for (std::size_t k = from; k <= to && k < points.size(); ++k) out.AddTail(points[k]);
    return out;
}

// A piece of the source part: its references, the given points (the
// source's points are not copied only to be replaced).
CLineRef WithPoints(const CLineRef& source, CPointList points) {
    CLineRef piece;
    piece.m_pLine = source.m_pLine;
    piece.m_pCurve = source.m_pCurve;
    piece.m_CtrlPoints = source.m_CtrlPoints;
    piece.m_nSegmentKind = source.m_nSegmentKind;
    piece.m_Polyline = std::move(points);
    return piece;
}

void AddUnique(CPointList& list, CPoint p) {
    if (!list.Find(p)) list.AddTail(p);
}

// One cut of the part at its first self-crossing; false when it has none.
bool SplitOnce(const CLineRef& part, CContourParts& out, double t) {
    const std::vector<CPoint> p = ListToVector(part.m_Polyline);
    const std::size_t n = p.size();
    if (n <= 3) return false;
    // Segments whose boxes lie farther apart than the parallel reach can
    // neither cross nor overlap: the test below is skipped for them.
    const auto reach = static_cast<std::int64_t>(std::ceil(kParallelReach));
    const CSegmentBoxTree tree(p.data(), static_cast<int>(n), 0);
    std::vector<int> near;
    for (std::size_t i = 0; i + 3 < n; ++i) {
        if (p[i] == p[i + 1]) continue;
        near.clear();
        tree.QueryAscending(CSegBox::Of(p[i], p[i + 1], reach), static_cast<int>(i) + 2, static_cast<int>(n) - 2, near);
        for (const int at : near) {
            const auto j = static_cast<std::size_t>(at);
            if (p[j] == p[j + 1]) continue;
            CPoint x;
            bool found = false;
            if (AreParallel(p[i], p[i + 1], p[j], p[j + 1])) {
                // Overlapping collinear stretches meet at an end of one of them.
                const struct {
                    CPoint from, on1, on2;
                } tests[] = {{p[j], p[i], p[i + 1]}, {p[j + 1], p[i], p[i + 1]},
                             {p[i], p[j], p[j + 1]}, {p[i + 1], p[j], p[j + 1]}};
                for (const auto& test : tests) {
                    FootOnLinePts(test.on1, test.on2, test.from, x);
                    double d = 0.0;
                    PointDistanceEx(test.from, x, d);
                    if (d < kParallelReach && IsOnSegment(test.on1, test.on2, x)) {
                        found = true;
                        break;
                    }
                }
            } else {
                IntersectLinesRef(p[i], p[i + 1], p[j], p[j + 1], x);
                found = IsOnSegment(p[i], p[i + 1], x) && IsOnSegment(p[j], p[j + 1], x);
            }
            // The closing point of a closed line is no crossing.
            if (!found || (x == p[0] && x == p[n - 1])) continue;
            CPointList pieces[3] = {FromVector(p, 0, i), FromVector(p, i + 1, j), FromVector(p, j + 1, n - 1)};
            pieces[0].AddTail(x);
            pieces[1].AddHead(x);
            pieces[1].AddTail(x);
            pieces[2].AddHead(x);
            for (CPointList& points : pieces) {
                RemoveDuplicatePointsOpen(points);
                if (ExactPolylineLength(points) <= t) continue;
                out.push_back(WithPoints(part, std::move(points)));
            }
            return true;
        }
    }
    return false;
}

// The next points of the parts leaving s, each once, in the parts' order.
std::vector<CPoint> SegmentEndsAt(CPoint s, const std::vector<const CPointList*>& at) {
    std::vector<CPoint> candidates;
    auto add = [&](CPoint c) {
        if (std::find(candidates.begin(), candidates.end(), c) == candidates.end()) candidates.push_back(c);
    };
    for (const CPointList* p : at) {
        if (p->GetHead() == s) add(p->GetAt(p->FindIndex(1)));
        if (p->GetTail() == s) add(p->GetAt(p->FindIndex(p->GetCount() - 2)));
    }
    return candidates;
}

// Where a walk starts at s: the leftmost way out.
CPoint StartTurn(CPoint s, const std::vector<CPoint>& candidates) {
    CPoint best = candidates.front();
    for (std::size_t k = 1; k < candidates.size(); ++k)
        if (CrossSign(s, best, candidates[k]) == 1) best = candidates[k];
    return best;
}

// Where the walk goes on from the end of its last part: keeping left.
CPoint NextTurn(const CPointList& last, const std::vector<CPoint>& candidates) {
    const CPoint t = last.GetTail();
    const CPoint q = last.GetAt(last.FindIndex(last.GetCount() - 2));
    const CPoint ahead(RoundClamp(2.0 * t.x - q.x), RoundClamp(2.0 * t.y - q.y));
    std::vector<CPoint> left, right;
    for (CPoint c : candidates) (CrossSign(t, ahead, c) >= 0 ? left : right).push_back(c);
    return PickExtremeTurn(t, left.empty() ? right : left, 1);
}

std::uint64_t PointKey(CPoint p) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32) | static_cast<std::uint32_t>(p.y);
}

bool IsClosedLoop(const CContourParts& loop);

// The network the walks run on, kept current as parts leave it, so that a
// step and the pruning after a loop look only at the points that changed.
// The parts keep the order a plain list would give them (the parts met at a
// step go back last), since ties go to the earlier part: every part has an
// order number, renewed when it goes back. Every end point knows its parts;
// the parts wait in a heap by lowest point and order, so the walk's start
// (the lowest point, and the first part through it) is the heap's top.
class CWalkNetwork {
public:
    explicit CWalkNetwork(CContourParts parts) {
        for (CLineRef& part : parts)
            if (!part.m_Polyline.IsEmpty()) Add(std::move(part));
        for (const auto& [key, ids] : m_Ends) m_Touched.push_back(key);
        DropDangling();
    }

    std::size_t Size() const { return m_Alive; }

    // Parts with an end no other part meets removed, until none is left;
    // only the ends of removed parts are looked at again.
    void DropDangling() {
        while (!m_Touched.empty()) {
            const std::uint64_t key = m_Touched.back();
            m_Touched.pop_back();
            const auto found = m_Ends.find(key);
            if (found != m_Ends.end() && found->second.size() == 1) Remove(found->second.front());
        }
    }

    // One closed loop walked from the lowest point, keeping left; its parts
    // leave the network. Empty when the walk does not close.
    void ExtractLoop(CContourParts& loop) {
        loop.clear();
        while (m_Alive > 0) {
            CPoint s;
            if (loop.empty()) {
                s = StartOfWalk();
            } else {
                s = loop.back().m_Polyline.GetTail();
            }
            const std::vector<std::size_t> at = PartsAt(s);
            if (at.empty()) break;
            std::vector<const CPointList*> lines;
            for (std::size_t id : at) lines.push_back(&m_Parts[id].part.m_Polyline);
            const std::vector<CPoint> candidates = SegmentEndsAt(s, lines);
            const CPoint next = loop.empty() ? StartTurn(s, candidates) : NextTurn(loop.back().m_Polyline, candidates);
            bool moved = false;
            for (std::size_t id : at) {
                const CPointList& p = m_Parts[id].part.m_Polyline;
                const bool forward = !moved && p.GetHead() == s && p.GetAt(p.FindIndex(1)) == next;
                const bool backward = !moved && !forward && p.GetTail() == s &&
                                      p.GetAt(p.FindIndex(p.GetCount() - 2)) == next;
                if (!forward && !backward) {
                    GoLast(id);
                    continue;
                }
                moved = true;
                CContourParts one{m_Parts[id].part};
                Remove(id);
                if (backward) ReverseParts(one);
                loop.push_back(std::move(one.front()));
            }
            if (!moved || IsClosedLoop(loop)) break;
        }
        if (loop.empty()) return;
        if (!IsClosedLoop(loop)) loop.clear();
        else SplitPinchedLoop(loop);
    }

private:
    struct CSlot {
        CLineRef part;
        CPoint lowest;
        std::uint64_t order = 0;
        bool alive = true;
    };
    struct CWaiting {
        CPoint lowest;
        std::uint64_t order;
        std::size_t id;
    };
    struct CLater {
        bool operator()(const CWaiting& a, const CWaiting& b) const {
            if (a.lowest.y != b.lowest.y) return a.lowest.y > b.lowest.y;
            if (a.lowest.x != b.lowest.x) return a.lowest.x > b.lowest.x;
            return a.order > b.order;
        }
    };

    void Add(CLineRef part) {
        CSlot slot{std::move(part), {}, m_NextOrder++, true};
        slot.lowest = slot.part.m_Polyline.GetHead();
        for (CPoint p : slot.part.m_Polyline)
            if (p.y < slot.lowest.y || (p.y == slot.lowest.y && p.x < slot.lowest.x)) slot.lowest = p;
        const std::size_t id = m_Parts.size();
        m_Ends[PointKey(slot.part.m_Polyline.GetHead())].push_back(id);
        m_Ends[PointKey(slot.part.m_Polyline.GetTail())].push_back(id);
        m_Waiting.push({slot.lowest, slot.order, id});
        m_Parts.push_back(std::move(slot));
        ++m_Alive;
    }

    void DropEnd(CPoint end, std::size_t id) {
        const std::uint64_t key = PointKey(end);
        std::vector<std::size_t>& ids = m_Ends[key];
        ids.erase(std::find(ids.begin(), ids.end(), id));
        m_Touched.push_back(key);
    }

    void Remove(std::size_t id) {
        CSlot& slot = m_Parts[id];
        slot.alive = false;
        --m_Alive;
        DropEnd(slot.part.m_Polyline.GetHead(), id);
        DropEnd(slot.part.m_Polyline.GetTail(), id);
    }

    void GoLast(std::size_t id) {
        CSlot& slot = m_Parts[id];
        slot.order = m_NextOrder++;
        m_Waiting.push({slot.lowest, slot.order, id});
    }

    int EndsAt(CPoint p) const {
        const auto found = m_Ends.find(PointKey(p));
        return found == m_Ends.end() ? 0 : static_cast<int>(found->second.size());
    }

    // The lowest point; when no part ends there, the first part through it
    // is cut there, so that the walk can start at an end.
    CPoint StartOfWalk() {
        while (!m_Parts[m_Waiting.top().id].alive || m_Parts[m_Waiting.top().id].order != m_Waiting.top().order)
            m_Waiting.pop();
        const CPoint s = m_Waiting.top().lowest;
        if (EndsAt(s) >= 2) return s;
        const std::size_t id = m_Waiting.top().id;
        const std::vector<CPoint> p = ListToVector(m_Parts[id].part.m_Polyline);
        const auto index = static_cast<std::size_t>(std::find(p.begin(), p.end(), s) - p.begin());
        CLineRef after = WithPoints(m_Parts[id].part, FromVector(p, index, p.size() - 1));
        DropEnd(p.back(), id);
        m_Parts[id].part.m_Polyline = FromVector(p, 0, index);
        m_Ends[PointKey(s)].push_back(id);
        Add(std::move(after));
        return s;
    }

    // The parts of at least two points with an end at s, in their order.
    std::vector<std::size_t> PartsAt(CPoint s) const {
        std::vector<std::size_t> at;
        if (const auto found = m_Ends.find(PointKey(s)); found != m_Ends.end())
            for (std::size_t id : found->second)
                if (m_Parts[id].part.m_Polyline.GetCount() >= 2 && std::find(at.begin(), at.end(), id) == at.end())
                    at.push_back(id);
        std::sort(at.begin(), at.end(),
                  [this](std::size_t a, std::size_t b) { return m_Parts[a].order < m_Parts[b].order; });
        return at;
    }

    std::vector<CSlot> m_Parts;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> m_Ends;
    std::priority_queue<CWaiting, std::vector<CWaiting>, CLater> m_Waiting;
    std::vector<std::uint64_t> m_Touched;
    std::uint64_t m_NextOrder = 0;
    std::size_t m_Alive = 0;
};

bool IsClosedLoop(const CContourParts& loop) {
    return !loop.empty() && loop.front().m_Polyline.GetCount() > 0 && loop.back().m_Polyline.GetCount() > 0 &&
           loop.front().m_Polyline.GetHead() == loop.back().m_Polyline.GetTail();
}

}  // namespace

int IsOnSegment(CPoint p1, CPoint p2, CPoint x) {
    if (p1 == p2) return x == p1 ? 1 : 0;
    if (x == p1 || x == p2) return 1;
    const double t = SegmentParameter(x, p1, p2);
    return t > 0.0 && t < 1.0 ? 1 : 0;
}

void SnapPartEnds(CContourParts& parts, int unitsPerMM) {
    DropShortParts(parts);
    const double t = HalfMM(unitsPerMM);
    // Each part snaps the ends of the parts after it to its own ends. The
    // ends sit in a grid of cells at least the reach wide, so a part looks
    // only at the ends in the cells round its own; an end keeps its cell
    // up to date as it moves. End k is part k / 2's head (even) or tail.
    const auto cell = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(t)));
    auto cellOf = [cell](CPoint p, int dx, int dy) {
        const std::int64_t cx = FloorDiv(p.x, cell) + dx, cy = FloorDiv(p.y, cell) + dy;
        return (static_cast<std::uint64_t>(cx) << 32) ^ static_cast<std::uint32_t>(cy);
    };
    auto endAt = [&parts](std::size_t k) -> CPoint& {
        CPointList& list = parts[k / 2].m_Polyline;
        return k % 2 ? list.GetTail() : list.GetHead();
    };
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> grid;
    for (std::size_t k = 0; k < 2 * parts.size(); ++k) grid[cellOf(endAt(k), 0, 0)].push_back(k);
    auto moveEnd = [&](std::size_t k, CPoint to) {
        CPoint& end = endAt(k);
        if (end == to) return;
        std::erase(grid[cellOf(end, 0, 0)], k);
        end = to;
        grid[cellOf(to, 0, 0)].push_back(k);
    };
    std::vector<std::size_t> near;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        CPointList& a = parts[i].m_Polyline;
        if (IsWithin(a.GetTail(), a.GetHead(), t)) moveEnd(2 * i + 1, a.GetHead());
        const CPoint first = a.GetHead(), last = a.GetTail();
        near.clear();
        for (CPoint at : {first, last})
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (auto found = grid.find(cellOf(at, dx, dy)); found != grid.end())
                        for (std::size_t k : found->second)
                            if (k / 2 > i) near.push_back(k);
        std::sort(near.begin(), near.end());
        near.erase(std::unique(near.begin(), near.end()), near.end());
        for (std::size_t k : near) {
            CPoint end = endAt(k);
            if (IsWithin(end, first, t)) end = first;
            if (IsWithin(end, last, t)) end = last;
            moveEnd(k, end);
        }
    }
}

void SplitSelfCrossings(CLineRef part, CContourParts& out, int unitsPerMM) {
    RemoveDuplicatePointsOpen(part.m_Polyline);
    const double t = HalfMM(unitsPerMM);
    CContourParts pieces;
    if (!SplitOnce(part, pieces, t)) {
        out.push_back(std::move(part));
        return;
    }
    // The pieces may cross themselves again: split until a pass adds none.
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        CContourParts fresh;
        for (const CLineRef& piece : pieces)
            if (!SplitOnce(piece, fresh, t)) fresh.push_back(piece);
        const bool same = fresh.size() == pieces.size();
        pieces = std::move(fresh);
        if (same) break;
    }
    for (CLineRef& piece : pieces) out.push_back(std::move(piece));
}

void CutPolylineAtPoints(const CPointList& polyline, const CPointList& points, CPointListArray& out,
                         int unitsPerMM) {
    out.RemoveAll();
    out.Add(polyline);
    // A cut is located within the tolerance of a piece, so a piece whose box
    // lies farther off is passed over without the search along it.
    const double reach = LocateTolerance(unitsPerMM);
    struct CExtent {
        double left, top, right, bottom;
    };
    auto extentOf = [reach](const CPointList& piece) {
        CExtent e{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
        for (CPoint p : piece) {
            e = {std::min<double>(e.left, p.x), std::min<double>(e.top, p.y), std::max<double>(e.right, p.x),
                 std::max<double>(e.bottom, p.y)};
        }
        return CExtent{e.left - reach, e.top - reach, e.right + reach, e.bottom + reach};
    };
    std::vector<CExtent> extents{extentOf(polyline)};
    for (CPoint cut : points)
        for (int k = 0; k < out.GetSize(); ++k) {
            const CExtent& e = extents[static_cast<std::size_t>(k)];
            if (cut.x < e.left || cut.x > e.right || cut.y < e.top || cut.y > e.bottom) continue;
            // A cut at an end leaves the piece whole (a closed piece would
            // otherwise come back twice, once from each of its ends).
            if (out[k].IsEmpty() || cut == out[k].GetHead() || cut == out[k].GetTail()) continue;
            CPointList before, after;
            if (!PolylineSplitAtPoint(unitsPerMM, out[k], cut.x, cut.y, before, after)) continue;
            extents[static_cast<std::size_t>(k)] = extentOf(before);
            extents.push_back(extentOf(after));
            out[k] = std::move(before);
            out.Add(std::move(after));
            break;
        }
}

void SplitAtCrossings(CContourParts& parts, int unitsPerMM) {
    for (CLineRef& part : parts) RemoveDuplicatePointsOpen(part.m_Polyline);
    DropShortParts(parts);
    if (parts.size() <= 1) return;
    const double t = HalfMM(unitsPerMM);
    // Every cut of A by B lies within the reach of A's extent: crossings,
    // the hits of B's ends stopping short, B's ends on A. Pairs and ends
    // beyond it are skipped unseen, which keeps the search off the
    // quadratic bulk of far-apart parts.
    std::vector<CRect> extents;
    extents.reserve(parts.size());
    for (const CLineRef& part : parts) extents.push_back(BoundingRectOfPoints(part.m_Polyline));
    auto nearBox = [t](const CRect& box, CPoint p) {
        return p.x >= box.left - t && p.x <= box.right - 1 + t && p.y >= box.top - t && p.y <= box.bottom - 1 + t;
    };
    auto boxesMeet = [t](const CRect& a, const CRect& b) {
        return b.left <= a.right - 1 + t && b.right - 1 >= a.left - t && b.top <= a.bottom - 1 + t &&
               b.bottom - 1 >= a.top - t;
    };
    // Each part's points and segment tree, made once for all its meetings.
    std::vector<std::vector<CPoint>> points;
    std::vector<CSegmentBoxTree> trees;
    std::vector<CSegBox> segExtents;
    points.reserve(parts.size());
    trees.reserve(parts.size());
    for (const CLineRef& part : parts) {
        points.push_back(ListToVector(part.m_Polyline));
        trees.emplace_back(points.back().data(), static_cast<int>(points.back().size()), 0);
        CSegBox box = CSegBox::Of(points.back().front(), points.back().front());
        for (CPoint p : points.back()) box.Add(CSegBox::Of(p, p));
        segExtents.push_back(box);
    }
    std::vector<int> near;
    std::vector<CPointList> cuts(parts.size());
    for (std::size_t a = 0; a < parts.size(); ++a) {
        const CPointList& pa = parts[a].m_Polyline;
        for (std::size_t b = 0; b < parts.size(); ++b) {
            if (a == b || !boxesMeet(extents[a], extents[b])) continue;
            const CPointList& pb = parts[b].m_Polyline;
            // Only the stretch of A whose segments meet B's extent can cross B.
            CPointList hits;
            near.clear();
            trees[a].QueryAscending(segExtents[b], 0, trees[a].SegmentCount() - 1, near);
            if (!near.empty()) {
                const auto from = points[a].begin() + near.front(), to = points[a].begin() + near.back() + 2;
                IntersectPolylines(std::vector<CPoint>(from, to), points[b], trees[b], hits);
            }
            for (CPoint h : hits) AddUnique(cuts[a], h);
            // An end that stops just short of A would meet it a little further on.
            const CPoint first = pb.GetHead(), last = pb.GetTail();
            const bool firstNear = nearBox(extents[a], first), lastNear = nearBox(extents[a], last);
            auto addAhead = [&](CPoint from, CPoint end) {
                CPointList ahead;
                IntersectRayPolyline(from.x, from.y, end.x, end.y, pa, ahead);
                for (CPoint h : ahead)
                    if (IsWithin(h, end, t)) AddUnique(cuts[a], h);
            };
            if (firstNear) addAhead(pb.GetAt(pb.FindIndex(1)), first);
            if (lastNear) addAhead(pb.GetAt(pb.FindIndex(pb.GetCount() - 2)), last);
            if (firstNear) AddUnique(cuts[a], first);
            if (lastNear) AddUnique(cuts[a], last);
        }
    }
    CContourParts result;
    for (std::size_t a = 0; a < parts.size(); ++a) {
        CPointListArray pieces;
        CutPolylineAtPoints(parts[a].m_Polyline, cuts[a], pieces, unitsPerMM);
        if (pieces.GetSize() <= 1) {
            result.push_back(std::move(parts[a]));
            continue;
        }
        for (CPointList& points : pieces) {
            if (ExactPolylineLength(points) < t) continue;
            result.push_back(WithPoints(parts[a], std::move(points)));
        }
    }
    parts = std::move(result);
}

void DropDuplicateSegments(CContourParts& parts) {
    if (parts.size() <= 1) return;
    CContourParts kept, straight;
    for (CLineRef& part : parts) {
        RemoveDuplicatePointsOpen(part.m_Polyline);
        const int n = part.m_Polyline.GetCount();
        if (n > 2) kept.push_back(std::move(part));
        else if (n == 2) straight.push_back(std::move(part));
    }
    // Straight parts group by their two ends, either way round; the groups
    // keep the order of their first parts, and of equally long parts the first stays.
    struct CGroup {
        std::size_t best;
        double length;
    };
    std::vector<CGroup> groups;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> groupsByEnd;
    for (std::size_t k = 0; k < straight.size(); ++k) {
        const CPoint a = straight[k].m_Polyline.GetHead(), b = straight[k].m_Polyline.GetTail();
        const double length = ExactPolylineLength(straight[k].m_Polyline);
        std::vector<std::size_t>& atA = groupsByEnd[PointKey(a)];
        const auto same = std::find_if(atA.begin(), atA.end(), [&](std::size_t g) {
            const CPointList& first = straight[groups[g].best].m_Polyline;
            return (first.GetHead() == a && first.GetTail() == b) || (first.GetHead() == b && first.GetTail() == a);
        });
        if (same == atA.end()) {
            atA.push_back(groups.size());
            if (b != a) groupsByEnd[PointKey(b)].push_back(groups.size());
            groups.push_back({k, length});
        } else if (length > groups[*same].length) {
            groups[*same] = {k, length};
        }
    }
    for (const CGroup& group : groups) kept.push_back(std::move(straight[group.best]));
    parts = std::move(kept);
}

int CountPartEnds(CPoint point, const CContourParts& parts) {
    int count = 0;
    for (const CLineRef& part : parts) {
        if (part.m_Polyline.IsEmpty()) continue;
        count += part.m_Polyline.GetHead() == point ? 1 : 0;
        count += part.m_Polyline.GetTail() == point ? 1 : 0;
    }
    return count;
}

CPoint PickExtremeTurn(CPoint centre, const std::vector<CPoint>& candidates, int flag) {
    if (candidates.empty()) return centre;
    CPoint best = candidates.front();
    const int wanted = flag ? 1 : -1;
    for (std::size_t k = 1; k < candidates.size(); ++k)
        if (CrossSign(centre, best, candidates[k]) == wanted) best = candidates[k];
    return best;
}

void SplitPinchedLoop(CContourParts& loop) {
    if (loop.size() < 2) return;
    std::vector<CContourParts> subLoops;
    while (!loop.empty()) {
        std::size_t k = 0;
        while (k < loop.size() && CountPartEnds(loop[k].m_Polyline.GetTail(), loop) <= 2) ++k;
        if (k == loop.size()) {
            subLoops.push_back(std::move(loop));
            break;
        }
        const CPoint p = loop[k].m_Polyline.GetTail();
        std::size_t m = loop.size();
        while (m > 0 && loop[m - 1].m_Polyline.GetHead() != p) --m;
        if (m == 0 || m - 1 <= k) {
            subLoops.push_back(std::move(loop));
            break;
        }
        --m;  // the last part starting at p
        CContourParts sub(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(k) + 1);
        sub.insert(sub.end(), loop.begin() + static_cast<std::ptrdiff_t>(m), loop.end());
        subLoops.push_back(std::move(sub));
        loop = CContourParts(loop.begin() + static_cast<std::ptrdiff_t>(k) + 1,
                             loop.begin() + static_cast<std::ptrdiff_t>(m));
    }
    std::size_t best = 0;
    for (std::size_t k = 1; k < subLoops.size(); ++k)
        if (LoopArea(subLoops[k]) > LoopArea(subLoops[best])) best = k;
    loop = subLoops.empty() ? CContourParts() : std::move(subLoops[best]);
}

CPointList JoinPartPoints(const CContourParts& parts) {
    CPointList joined;
    for (const CLineRef& part : parts) joined.AddTail(part.m_Polyline);
    RemoveDuplicatePointsOpen(joined);
    return joined;
}

double LoopArea(const CContourParts& loop) {
    if (loop.empty()) return 0.0;
    return std::fabs(PolygonSignedArea(JoinPartPoints(loop)));
}

void ReverseParts(CContourParts& parts) {
    std::reverse(parts.begin(), parts.end());
    for (CLineRef& part : parts) {
        CPointList reversed;
        for (CPoint p : part.m_Polyline) reversed.AddHead(p);
        part.m_Polyline = std::move(reversed);
    }
}

}  // namespace contour

CContour FindContour(CContourParts parts, int unitsPerMM) {
    using namespace contour;
    CContour result;
    if (parts.empty()) return result;
    SnapPartEnds(parts, unitsPerMM);
    CContourParts split;
    for (CLineRef& part : parts) SplitSelfCrossings(std::move(part), split, unitsPerMM);
    parts = std::move(split);
    SnapPartEnds(parts, unitsPerMM);
    SplitAtCrossings(parts, unitsPerMM);
    SnapPartEnds(parts, unitsPerMM);
    DropDuplicateSegments(parts);
    CWalkNetwork network(std::move(parts));
    std::vector<CContourParts> loops;
    while (network.Size() > 0) {
        const std::size_t before = network.Size();
        loops.emplace_back();
        network.ExtractLoop(loops.back());
        network.DropDangling();
        // A walk that took nothing and left the network as it was would repeat itself.
        if (loops.back().empty() && network.Size() >= before) break;
    }
    std::erase_if(loops, [](const CContourParts& loop) { return !IsClosedLoop(loop); });
    if (loops.empty()) return result;
    std::size_t best = 0;
    double bestArea = LoopArea(loops[0]);
    for (std::size_t k = 1; k < loops.size(); ++k) {
        const double area = LoopArea(loops[k]);
        if (area > bestArea) {
            bestArea = area;
            best = k;
        }
    }
    result.m_Parts = std::move(loops[best]);
    result.m_Outline = JoinPartPoints(result.m_Parts);
    if (!result.m_Outline.IsEmpty() && result.m_Outline.GetTail() != result.m_Outline.GetHead())
        result.m_Outline.AddTail(result.m_Outline.GetHead());
    return result;
}
