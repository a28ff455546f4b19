// The contour search: snap, split, prune, walk, choose.
//
// The steps work on parts whose points sit in plain arrays (a part knows the
// caller's part it came from, whose references its pieces carry); only the
// chosen contour's parts become point lists again. The steps' list forms in
// the header convert on the way in and out.
#include "tools/cutting/ContourSearch.h"

#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/Offsets.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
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
using CPoints = std::vector<CPoint>;

// A part while the search works on it: the index of the caller's part it
// came from and its points.
struct CWork {
    std::size_t source = 0;
    CPoints p;
};
using CWorks = std::vector<CWork>;

CWorks ToWork(const CContourParts& parts) {
    CWorks work;
    work.reserve(parts.size());
    for (std::size_t k = 0; k < parts.size(); ++k) work.push_back({k, ListToVector(parts[k].m_Polyline)});
    return work;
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

CPointList ToList(const CPoints& points, bool reversed = false) {
    CPointList list;
    if (reversed) {
        for (auto p = points.rbegin(); p != points.rend(); ++p) list.AddTail(*p);
    } else {
        for (CPoint p : points) list.AddTail(p);
    }
    return list;
}

CContourParts FromWork(const CWorks& work, const CContourParts& sources) {
    CContourParts parts;
    parts.reserve(work.size());
    for (const CWork& w : work) parts.push_back(WithPoints(sources[w.source], ToList(w.p)));
    return parts;
}

// Runs a step on the parts' arrays and gives the list form back.
template <class Step>
void OnWork(CContourParts& parts, Step step) {
    CWorks work = ToWork(parts);
    step(work);
    parts = FromWork(work, parts);
}

// Repeated neighbours dropped.
void DropRepeats(CPoints& p) { p.erase(std::unique(p.begin(), p.end()), p.end()); }

void DropShortParts(CWorks& parts) {
    std::erase_if(parts, [](const CWork& w) { return w.p.size() < 2; });
}

void AddUnique(CPoints& points, CPoint p) {
    if (std::find(points.begin(), points.end(), p) == points.end()) points.push_back(p);
}

CSegBox ExtentOf(const CPoints& p) {
    CSegBox box = CSegBox::Of(p.front(), p.front());
    for (CPoint q : p) box.Add(CSegBox::Of(q, q));
    return box;
}

void SnapEnds(CWorks& parts, int unitsPerMM) {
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
        CPoints& p = parts[k / 2].p;
        return k % 2 ? p.back() : p.front();
    };
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> grid;
    grid.reserve(2 * parts.size());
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
        const CPoints& a = parts[i].p;
        if (IsWithin(a.back(), a.front(), t)) moveEnd(2 * i + 1, a.front());
        const CPoint first = a.front(), last = a.back();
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

// One cut of the part at its first self-crossing; false when it has none.
bool SplitOnce(const CWork& part, CWorks& out, double t) {
    const CPoints& p = part.p;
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
            CPoints pieces[3] = {CPoints(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(i) + 1),
                                 CPoints{x}, CPoints{x}};
            pieces[0].push_back(x);
            pieces[1].insert(pieces[1].end(), p.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                             p.begin() + static_cast<std::ptrdiff_t>(j) + 1);
            pieces[1].push_back(x);
            pieces[2].insert(pieces[2].end(), p.begin() + static_cast<std::ptrdiff_t>(j) + 1, p.end());
            for (CPoints& points : pieces) {
                DropRepeats(points);
                if (ExactPolylineLength(points) <= t) continue;
                out.push_back({part.source, std::move(points)});
            }
            return true;
        }
    }
    return false;
}

void SplitSelf(CWork part, CWorks& out, int unitsPerMM) {
    DropRepeats(part.p);
    const double t = HalfMM(unitsPerMM);
    CWorks pieces;
    if (!SplitOnce(part, pieces, t)) {
        out.push_back(std::move(part));
        return;
    }
    // The pieces may cross themselves again: split until a pass adds none.
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        CWorks fresh;
        for (CWork& piece : pieces)
            if (!SplitOnce(piece, fresh, t)) fresh.push_back(std::move(piece));
        const bool same = fresh.size() == pieces.size();
        pieces = std::move(fresh);
        if (same) break;
    }
    for (CWork& piece : pieces) out.push_back(std::move(piece));
}

// Where a cut lies on a polyline: at vertex `seg` (along 0) or inside
// segment `seg`, `along` from its start, at the point `at`.
struct CCutPlace {
    int seg = 0;
    double along = 0.0;
    CPoint at;
    bool vertex = true;
    bool operator<(const CCutPlace& o) const { return seg != o.seg ? seg < o.seg : along < o.along; }
};

// The cut located within tol on the polyline whose segment tree is given: an
// equal vertex first (the first one), else the nearest point of a segment (of
// equally near ones the later), which is a vertex when it equals one.
bool LocateCut(const CPoints& p, const CSegmentBoxTree& tree, double tol, CPoint cut, std::vector<int>& near,
               CCutPlace& place) {
    near.clear();
    const std::int64_t reach = RoundClamp(tol) + 1;
    tree.QueryAscending(CSegBox::Of(cut, cut, reach), 0, tree.SegmentCount() - 1, near);
    auto firstVertexAt = [&](CPoint q) {
        for (const int j : near) {
            if (p[static_cast<std::size_t>(j)] == q) return j;
            if (p[static_cast<std::size_t>(j) + 1] == q) return j + 1;
        }
        return -1;
    };
    int vertex = firstVertexAt(cut);
    CPoint snapped = cut;
    int bestSeg = -1;
    if (vertex < 0) {
        double best = HUGE_VAL;
        for (const int j : near) {
            const CPoint a = p[static_cast<std::size_t>(j)], b = p[static_cast<std::size_t>(j) + 1];
            CPoint q;
            double d = 0.0;
            if (NearestPointOnSegment(a.x, a.y, b.x, b.y, tol, cut.x, cut.y, q, d) && d <= best) {
                best = d;
                snapped = q;
                bestSeg = j;
            }
        }
        if (bestSeg < 0 || best > tol) return false;
        vertex = firstVertexAt(snapped);
    }
    if (vertex >= 0) {
        place = {vertex, 0.0, snapped, true};
    } else {
        double along = 0.0;
        PointDistanceEx(p[static_cast<std::size_t>(bestSeg)], snapped, along);
        place = {bestSeg, along, snapped, false};
    }
    return true;
}

// The polyline cut at the cuts, taken in order: each cut splits the piece it
// falls inside (a cut at a piece's end splits nothing), the first piece keeps
// its place and the second goes last. Every cut is located once on the whole
// polyline and the pieces are built in one walk at the end.
void CutAtPoints(const CPoints& p, const CSegmentBoxTree& tree, const CPoints& cuts, int unitsPerMM,
                 std::vector<CPoints>& out) {
    out.clear();
    if (p.size() < 2) {
        out.push_back(p);
        return;
    }
    const double tol = LocateTolerance(unitsPerMM);
    struct CRange {
        CCutPlace from, to;
    };
    std::vector<CRange> ranges{{{0, 0.0, p.front(), true}, {static_cast<int>(p.size()) - 1, 0.0, p.back(), true}}};
    std::vector<int> near;
    for (CPoint cut : cuts) {
        CCutPlace place;
        if (!LocateCut(p, tree, tol, cut, near, place)) continue;
        for (std::size_t k = 0; k < ranges.size(); ++k) {
            if (!(ranges[k].from < place) || !(place < ranges[k].to)) continue;
            const CCutPlace to = ranges[k].to;
            ranges[k].to = place;
            ranges.push_back({place, to});
            break;
        }
    }
    for (const CRange& r : ranges) {
        CPoints piece{r.from.at};
        piece.insert(piece.end(), p.begin() + r.from.seg + 1, p.begin() + r.to.seg + 1);
        if (!r.to.vertex) piece.push_back(r.to.at);
        DropRepeats(piece);
        out.push_back(std::move(piece));
    }
}

void SplitCrossings(CWorks& parts, int unitsPerMM) {
    for (CWork& part : parts) DropRepeats(part.p);
    DropShortParts(parts);
    if (parts.size() <= 1) return;
    const double t = HalfMM(unitsPerMM);
    const auto reach = static_cast<std::int64_t>(std::ceil(t));
    // Every cut of A by B lies within the reach of A's extent: crossings,
    // the hits of B's ends stopping short, B's ends on A. Pairs and ends
    // beyond it are skipped unseen, which keeps the search off the
    // quadratic bulk of far-apart parts.
    std::vector<CSegBox> extents;
    std::vector<CSegmentBoxTree> trees;
    extents.reserve(parts.size());
    trees.reserve(parts.size());
    for (const CWork& part : parts) {
        extents.push_back(ExtentOf(part.p));
        trees.emplace_back(part.p.data(), static_cast<int>(part.p.size()), 0);
    }
    auto nearBox = [t](const CSegBox& box, CPoint p) {
        return p.x >= box.minX - t && p.x <= box.maxX + t && p.y >= box.minY - t && p.y <= box.maxY + t;
    };
    auto boxesMeet = [t](const CSegBox& a, const CSegBox& b) {
        return b.minX <= a.maxX + t && b.maxX >= a.minX - t && b.minY <= a.maxY + t && b.maxY >= a.minY - t;
    };
    std::vector<int> near;
    std::vector<CPoints> cuts(parts.size());
    CPointList hits;
    for (std::size_t a = 0; a < parts.size(); ++a) {
        const CPoints& pa = parts[a].p;
        for (std::size_t b = 0; b < parts.size(); ++b) {
            if (a == b || !boxesMeet(extents[a], extents[b])) continue;
            const CPoints& pb = parts[b].p;
            // Only the stretch of A whose segments meet B's extent can cross B.
            hits.RemoveAll();
            near.clear();
            trees[a].QueryAscending(extents[b], 0, trees[a].SegmentCount() - 1, near);
            if (!near.empty()) {
                const auto from = pa.begin() + near.front(), to = pa.begin() + near.back() + 2;
                IntersectPolylines(CPoints(from, to), pb, trees[b], hits);
            }
            for (CPoint h : hits) AddUnique(cuts[a], h);
            // An end that stops just short of A would meet it a little
            // further on: only A's segments near the end can give such a hit.
            const CPoint first = pb.front(), last = pb.back();
            const bool firstNear = nearBox(extents[a], first), lastNear = nearBox(extents[a], last);
            auto addAhead = [&](CPoint from, CPoint end) {
                double la, lb, lc;
                GetLineCoefficients(from, end, la, lb, lc);
                near.clear();
                trees[a].QueryAscending(CSegBox::Of(end, end, reach + 1), 0, trees[a].SegmentCount() - 1, near);
                for (const int j : near) {
                    CPoint h;
                    if (IntersectLineSegmentPt(la, lb, lc, pa[static_cast<std::size_t>(j)],
                                               pa[static_cast<std::size_t>(j) + 1], h) == 1 &&
                        SegmentParameter(h, from, end) >= 0.0 && IsWithin(h, end, t))
                        AddUnique(cuts[a], h);
                }
            };
            if (firstNear) addAhead(pb[1], first);
            if (lastNear) addAhead(pb[pb.size() - 2], last);
            if (firstNear) AddUnique(cuts[a], first);
            if (lastNear) AddUnique(cuts[a], last);
        }
    }
    CWorks result;
    std::vector<CPoints> pieces;
    for (std::size_t a = 0; a < parts.size(); ++a) {
        CutAtPoints(parts[a].p, trees[a], cuts[a], unitsPerMM, pieces);
        if (pieces.size() <= 1) {
            result.push_back(std::move(parts[a]));
            continue;
        }
        for (CPoints& points : pieces) {
            if (ExactPolylineLength(points) < t) continue;
            result.push_back({parts[a].source, std::move(points)});
        }
    }
    parts = std::move(result);
}

std::uint64_t PointKey(CPoint p) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32) | static_cast<std::uint32_t>(p.y);
}

void DropDuplicates(CWorks& parts) {
    if (parts.size() <= 1) return;
    CWorks kept, straight;
    for (CWork& part : parts) {
        DropRepeats(part.p);
        const std::size_t n = part.p.size();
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
    groupsByEnd.reserve(2 * straight.size());
    for (std::size_t k = 0; k < straight.size(); ++k) {
        const CPoint a = straight[k].p.front(), b = straight[k].p.back();
        const double length = ExactPolylineLength(straight[k].p);
        std::vector<std::size_t>& atA = groupsByEnd[PointKey(a)];
        const auto same = std::find_if(atA.begin(), atA.end(), [&](std::size_t g) {
            const CPoints& first = straight[groups[g].best].p;
            return (first.front() == a && first.back() == b) || (first.front() == b && first.back() == a);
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

// A loop's parts as the walk took them: parts of the network, each forwards
// or backwards.
struct CStep {
    std::size_t id;
    bool backward;
};
using CLoop = std::vector<CStep>;

// The next points of the parts leaving s, each once, in the parts' order.
template <class Parts>
std::vector<CPoint> SegmentEndsAt(CPoint s, const std::vector<std::size_t>& at, const Parts& parts) {
    std::vector<CPoint> candidates;
    for (std::size_t id : at) {
        const CPoints& p = parts[id].work.p;
        if (p.front() == s) AddUnique(candidates, p[1]);
        if (p.back() == s) AddUnique(candidates, p[p.size() - 2]);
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

// Where the walk goes on from t, reached from q: keeping left.
CPoint NextTurn(CPoint q, CPoint t, const std::vector<CPoint>& candidates) {
    const CPoint ahead(RoundClamp(2.0 * t.x - q.x), RoundClamp(2.0 * t.y - q.y));
    std::vector<CPoint> left, right;
    for (CPoint c : candidates) (CrossSign(t, ahead, c) >= 0 ? left : right).push_back(c);
    return PickExtremeTurn(t, left.empty() ? right : left, 1);
}

// A loop that passes a point twice split there; the largest piece stays.
// head(k) and tail(k) are the ends of the loop's k-th element as walked.
template <class Loop, class Head, class Tail, class Area>
void SplitPinched(Loop& loop, Head head, Tail tail, Area area) {
    if (loop.size() < 2) return;
    auto endsAt = [&](CPoint point, const Loop& in) {
        int count = 0;
        for (const auto& e : in) count += (head(e) == point ? 1 : 0) + (tail(e) == point ? 1 : 0);
        return count;
    };
    std::vector<Loop> subLoops;
    while (!loop.empty()) {
        std::size_t k = 0;
        while (k < loop.size() && endsAt(tail(loop[k]), loop) <= 2) ++k;
        if (k == loop.size()) {
            subLoops.push_back(std::move(loop));
            break;
        }
        const CPoint p = tail(loop[k]);
        std::size_t m = loop.size();
        while (m > 0 && head(loop[m - 1]) != p) --m;
        if (m == 0 || m - 1 <= k) {
            subLoops.push_back(std::move(loop));
            break;
        }
        --m;  // the last element starting at p
        Loop sub(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(k) + 1);
        sub.insert(sub.end(), loop.begin() + static_cast<std::ptrdiff_t>(m), loop.end());
        subLoops.push_back(std::move(sub));
        loop = Loop(loop.begin() + static_cast<std::ptrdiff_t>(k) + 1, loop.begin() + static_cast<std::ptrdiff_t>(m));
    }
    std::size_t best = 0;
    for (std::size_t k = 1; k < subLoops.size(); ++k)
        if (area(subLoops[k]) > area(subLoops[best])) best = k;
    loop = subLoops.empty() ? Loop() : std::move(subLoops[best]);
}

// The network the walks run on, kept current as parts leave it, so that a
// step and the pruning after a loop look only at the points that changed.
// The parts keep the order a plain list would give them (the parts met at a
// step go back last), since ties go to the earlier part: every part has an
// order number, renewed when it goes back. Every end point knows its parts;
// the parts wait in a heap by lowest point and order, so the walk's start
// (the lowest point, and the first part through it) is the heap's top.
// Parts that left keep their points, for the loops that took them.
class CWalkNetwork {
public:
    explicit CWalkNetwork(CWorks parts) {
        m_Parts.reserve(parts.size() + parts.size() / 4);
        m_Ends.reserve(2 * parts.size());
        for (CWork& part : parts)
            if (!part.p.empty()) Add(std::move(part));
        for (const auto& [key, ids] : m_Ends) m_Touched.push_back(key);
        DropDangling();
    }

    std::size_t Size() const { return m_Alive; }
    const CWork& Part(std::size_t id) const { return m_Parts[id].work; }
    CPoint Head(const CStep& s) const {
        const CPoints& p = m_Parts[s.id].work.p;
        return s.backward ? p.back() : p.front();
    }
    CPoint Tail(const CStep& s) const {
        const CPoints& p = m_Parts[s.id].work.p;
        return s.backward ? p.front() : p.back();
    }
    // The loop's points joined, repeated neighbours dropped.
    CPoints Joined(const CLoop& loop) const {
        CPoints joined;
        for (const CStep& s : loop) {
            const CPoints& p = m_Parts[s.id].work.p;
            if (s.backward) joined.insert(joined.end(), p.rbegin(), p.rend());
            else joined.insert(joined.end(), p.begin(), p.end());
        }
        DropRepeats(joined);
        return joined;
    }
    double Area(const CLoop& loop) const { return loop.empty() ? 0.0 : std::fabs(PolygonSignedArea(Joined(loop))); }
    bool IsClosed(const CLoop& loop) const { return !loop.empty() && Head(loop.front()) == Tail(loop.back()); }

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
    void ExtractLoop(CLoop& loop) {
        loop.clear();
        std::vector<std::size_t> at;
        while (m_Alive > 0) {
            const CPoint s = loop.empty() ? StartOfWalk() : Tail(loop.back());
            PartsAt(s, at);
            if (at.empty()) break;
            const std::vector<CPoint> candidates = SegmentEndsAt(s, at, m_Parts);
            CPoint next;
            if (loop.empty()) {
                next = StartTurn(s, candidates);
            } else {
                const CPoints& last = m_Parts[loop.back().id].work.p;
                next = NextTurn(loop.back().backward ? last[1] : last[last.size() - 2], s, candidates);
            }
            bool moved = false;
            for (std::size_t id : at) {
                const CPoints& p = m_Parts[id].work.p;
                const bool forward = !moved && p.front() == s && p[1] == next;
                const bool backward = !moved && !forward && p.back() == s && p[p.size() - 2] == next;
                if (!forward && !backward) {
                    GoLast(id);
                    continue;
                }
                moved = true;
                Remove(id);
                loop.push_back({id, backward});
            }
            if (!moved || IsClosed(loop)) break;
        }
        if (loop.empty()) return;
        if (!IsClosed(loop)) {
            loop.clear();
            return;
        }
        SplitPinched(
            loop, [this](const CStep& s) { return Head(s); }, [this](const CStep& s) { return Tail(s); },
            [this](const CLoop& l) { return Area(l); });
    }

private:
    struct CSlot {
        CWork work;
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

    void Add(CWork part) {
        CSlot slot{std::move(part), {}, m_NextOrder++, true};
        slot.lowest = slot.work.p.front();
        for (CPoint p : slot.work.p)
            if (p.y < slot.lowest.y || (p.y == slot.lowest.y && p.x < slot.lowest.x)) slot.lowest = p;
        const std::size_t id = m_Parts.size();
        m_Ends[PointKey(slot.work.p.front())].push_back(id);
        m_Ends[PointKey(slot.work.p.back())].push_back(id);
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
        DropEnd(slot.work.p.front(), id);
        DropEnd(slot.work.p.back(), id);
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
        CPoints& p = m_Parts[id].work.p;
        const auto index = std::find(p.begin(), p.end(), s) - p.begin();
        CWork after{m_Parts[id].work.source, CPoints(p.begin() + index, p.end())};
        DropEnd(p.back(), id);
        p.erase(p.begin() + index + 1, p.end());
        m_Ends[PointKey(s)].push_back(id);
        Add(std::move(after));
        return s;
    }

    // The parts of at least two points with an end at s, in their order.
    void PartsAt(CPoint s, std::vector<std::size_t>& at) const {
        at.clear();
        if (const auto found = m_Ends.find(PointKey(s)); found != m_Ends.end())
            for (std::size_t id : found->second)
                if (m_Parts[id].work.p.size() >= 2 && std::find(at.begin(), at.end(), id) == at.end())
                    at.push_back(id);
        std::sort(at.begin(), at.end(),
                  [this](std::size_t a, std::size_t b) { return m_Parts[a].order < m_Parts[b].order; });
    }

    std::vector<CSlot> m_Parts;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> m_Ends;
    std::priority_queue<CWaiting, std::vector<CWaiting>, CLater> m_Waiting;
    std::vector<std::uint64_t> m_Touched;
    std::uint64_t m_NextOrder = 0;
    std::size_t m_Alive = 0;
};

CPoint HeadOf(const CLineRef& part) { return part.m_Polyline.GetHead(); }
CPoint TailOf(const CLineRef& part) { return part.m_Polyline.GetTail(); }

}  // namespace

int IsOnSegment(CPoint p1, CPoint p2, CPoint x) {
    if (p1 == p2) return x == p1 ? 1 : 0;
    if (x == p1 || x == p2) return 1;
    const double t = SegmentParameter(x, p1, p2);
    return t > 0.0 && t < 1.0 ? 1 : 0;
}

void SnapPartEnds(CContourParts& parts, int unitsPerMM) {
    OnWork(parts, [unitsPerMM](CWorks& work) { SnapEnds(work, unitsPerMM); });
}

void SplitSelfCrossings(CLineRef part, CContourParts& out, int unitsPerMM) {
    const CContourParts source{std::move(part)};
    CWorks pieces;
    SplitSelf(ToWork(source).front(), pieces, unitsPerMM);
    for (CLineRef& piece : FromWork(pieces, source)) out.push_back(std::move(piece));
}

void SplitAtCrossings(CContourParts& parts, int unitsPerMM) {
    OnWork(parts, [unitsPerMM](CWorks& work) { SplitCrossings(work, unitsPerMM); });
}

void CutPolylineAtPoints(const CPointList& polyline, const CPointList& points, CPointListArray& out,
                         int unitsPerMM) {
    const CPoints p = ListToVector(polyline);
    const CSegmentBoxTree tree(p.data(), static_cast<int>(p.size()), 0);
    std::vector<CPoints> pieces;
    CutAtPoints(p, tree, ListToVector(points), unitsPerMM, pieces);
    out.RemoveAll();
    for (const CPoints& piece : pieces) out.Add(ToList(piece));
}

void DropDuplicateSegments(CContourParts& parts) { OnWork(parts, DropDuplicates); }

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

void SplitPinchedLoop(CContourParts& loop) { SplitPinched(loop, HeadOf, TailOf, LoopArea); }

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
    CWorks work = ToWork(parts);
    SnapEnds(work, unitsPerMM);
    CWorks split;
    for (CWork& part : work) SplitSelf(std::move(part), split, unitsPerMM);
    work = std::move(split);
    SnapEnds(work, unitsPerMM);
    SplitCrossings(work, unitsPerMM);
    SnapEnds(work, unitsPerMM);
    DropDuplicates(work);
    CWalkNetwork network(std::move(work));
    std::vector<CLoop> loops;
    while (network.Size() > 0) {
        const std::size_t before = network.Size();
        loops.emplace_back();
        network.ExtractLoop(loops.back());
        network.DropDangling();
        // A walk that took nothing and left the network as it was would repeat itself.
        if (loops.back().empty() && network.Size() >= before) break;
    }
    std::erase_if(loops, [&network](const CLoop& loop) { return !network.IsClosed(loop); });
    if (loops.empty()) return result;
    std::size_t best = 0;
    double bestArea = network.Area(loops[0]);
    for (std::size_t k = 1; k < loops.size(); ++k) {
        const double area = network.Area(loops[k]);
        if (area > bestArea) {
            bestArea = area;
            best = k;
        }
    }
    for (const CStep& step : loops[best]) {
        const CWork& part = network.Part(step.id);
        result.m_Parts.push_back(WithPoints(parts[part.source], ToList(part.p, step.backward)));
    }
    result.m_Outline = JoinPartPoints(result.m_Parts);
    if (!result.m_Outline.IsEmpty() && result.m_Outline.GetTail() != result.m_Outline.GetHead())
        result.m_Outline.AddTail(result.m_Outline.GetHead());
    return result;
}
