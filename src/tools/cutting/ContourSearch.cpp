// The contour search: snap, split, prune, walk, choose.
#include "tools/cutting/ContourSearch.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "platform/Rounding.h"
#include "tools/cutting/CuttingShared.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (p[i] == p[i + 1]) continue;
        const std::int64_t left = std::min(p[i].x, p[i + 1].x) - reach, right = std::max(p[i].x, p[i + 1].x) + reach;
        const std::int64_t top = std::min(p[i].y, p[i + 1].y) - reach, bottom = std::max(p[i].y, p[i + 1].y) + reach;
        for (std::size_t j = i + 2; j + 1 < n; ++j) {
            if (p[j] == p[j + 1]) continue;
            if (std::max(p[j].x, p[j + 1].x) < left || std::min(p[j].x, p[j + 1].x) > right ||
                std::max(p[j].y, p[j + 1].y) < top || std::min(p[j].y, p[j + 1].y) > bottom)
                continue;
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
                CLineRef piece = part;
                piece.m_Polyline = std::move(points);
                out.push_back(std::move(piece));
            }
            return true;
        }
    }
    return false;
}

std::vector<CPoint> SegmentEndsAt(CPoint s, const CContourParts& parts) {
    std::vector<CPoint> candidates;
    auto add = [&](CPoint c) {
        if (std::find(candidates.begin(), candidates.end(), c) == candidates.end()) candidates.push_back(c);
    };
    for (const CLineRef& part : parts) {
        const CPointList& p = part.m_Polyline;
        if (p.GetCount() < 2) continue;
        if (p.GetHead() == s) add(p.GetAt(p.FindIndex(1)));
        if (p.GetTail() == s) add(p.GetAt(p.FindIndex(p.GetCount() - 2)));
    }
    return candidates;
}

// The part leaving s through n, turned to start at s; parts keeps the rest.
bool MovePartToLoop(CPoint s, CPoint n, CContourParts& parts, CContourParts& loop) {
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        const CPointList& p = it->m_Polyline;
        if (p.GetCount() < 2) continue;
        const bool forward = p.GetHead() == s && p.GetAt(p.FindIndex(1)) == n;
        const bool backward = p.GetTail() == s && p.GetAt(p.FindIndex(p.GetCount() - 2)) == n;
        if (!forward && !backward) continue;
        CLineRef part = std::move(*it);
        parts.erase(it);
        if (!forward) {
            CContourParts one{std::move(part)};
            ReverseParts(one);
            part = std::move(one.front());
        }
        loop.push_back(std::move(part));
        return true;
    }
    return false;
}

CContourParts TakePartsAtPoint(CPoint s, CContourParts& parts) {
    CContourParts at;
    for (auto it = parts.begin(); it != parts.end();) {
        const CPointList& p = it->m_Polyline;
        if (p.GetCount() >= 2 && (p.GetHead() == s || p.GetTail() == s)) {
            at.push_back(std::move(*it));
            it = parts.erase(it);
        } else {
            ++it;
        }
    }
    return at;
}

CPoint LowestPoint(const CContourParts& parts) {
    CPoint best;
    bool any = false;
    for (const CLineRef& part : parts)
        for (CPoint p : part.m_Polyline)
            if (!any || p.y < best.y || (p.y == best.y && p.x < best.x)) {
                best = p;
                any = true;
            }
    return best;
}

// A lowest point inside a part becomes an end of two parts, where a walk can start.
void CutAtInnerPoint(CPoint s, CContourParts& parts) {
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const std::vector<CPoint> p = ListToVector(parts[k].m_Polyline);
        auto at = std::find(p.begin(), p.end(), s);
        if (at == p.end()) continue;
        const std::size_t index = static_cast<std::size_t>(at - p.begin());
        CLineRef after = parts[k];
        after.m_Polyline = FromVector(p, index, p.size() - 1);
        parts[k].m_Polyline = FromVector(p, 0, index);
        parts.push_back(std::move(after));
        return;
    }
}

void StartLoop(CPoint s, CContourParts& at, CContourParts& loop) {
    const std::vector<CPoint> candidates = SegmentEndsAt(s, at);
    if (candidates.empty()) return;
    CPoint best = candidates.front();
    for (std::size_t k = 1; k < candidates.size(); ++k)
        if (CrossSign(s, best, candidates[k]) == 1) best = candidates[k];
    MovePartToLoop(s, best, at, loop);
}

void ContinueLoop(CContourParts& at, CContourParts& loop) {
    const CPointList& last = loop.back().m_Polyline;
    const CPoint t = last.GetTail();
    const CPoint q = last.GetAt(last.FindIndex(last.GetCount() - 2));
    const CPoint ahead(RoundClamp(2.0 * t.x - q.x), RoundClamp(2.0 * t.y - q.y));
    std::vector<CPoint> left, right;
    for (CPoint c : SegmentEndsAt(t, at)) (CrossSign(t, ahead, c) >= 0 ? left : right).push_back(c);
    const CPoint next = PickExtremeTurn(t, left.empty() ? right : left, 1);
    MovePartToLoop(t, next, at, loop);
}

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
    for (CPoint cut : points)
        for (int k = 0; k < out.GetSize(); ++k) {
            // A cut at an end leaves the piece whole (a closed piece would
            // otherwise come back twice, once from each of its ends).
            if (out[k].IsEmpty() || cut == out[k].GetHead() || cut == out[k].GetTail()) continue;
            CPointList before, after;
            if (!PolylineStartToPoint(unitsPerMM, out[k], cut.x, cut.y, before) ||
                !PolylinePointToEnd(unitsPerMM, out[k], cut.x, cut.y, after))
                continue;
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
    std::vector<CPointList> cuts(parts.size());
    for (std::size_t a = 0; a < parts.size(); ++a) {
        const CPointList& pa = parts[a].m_Polyline;
        for (std::size_t b = 0; b < parts.size(); ++b) {
            if (a == b || !boxesMeet(extents[a], extents[b])) continue;
            const CPointList& pb = parts[b].m_Polyline;
            CPointList hits;
            IntersectPolylines(pa, pb, hits);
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
            CLineRef piece = parts[a];
            piece.m_Polyline = std::move(points);
            result.push_back(std::move(piece));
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
    while (!straight.empty()) {
        const CPoint a = straight.front().m_Polyline.GetHead(), b = straight.front().m_Polyline.GetTail();
        std::size_t best = 0;
        double bestLength = ExactPolylineLength(straight.front().m_Polyline);
        CContourParts rest;
        std::vector<std::size_t> group{0};
        for (std::size_t k = 1; k < straight.size(); ++k) {
            const CPoint c = straight[k].m_Polyline.GetHead(), d = straight[k].m_Polyline.GetTail();
            if ((c == a && d == b) || (c == b && d == a)) group.push_back(k);
        }
        for (std::size_t k : group) {
            const double length = ExactPolylineLength(straight[k].m_Polyline);
            if (length > bestLength) {
                bestLength = length;
                best = k;
            }
        }
        kept.push_back(straight[best]);
        for (std::size_t k = 0; k < straight.size(); ++k)
            if (std::find(group.begin(), group.end(), k) == group.end()) rest.push_back(std::move(straight[k]));
        straight = std::move(rest);
    }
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

int DropDanglingParts(CContourParts& parts) {
    // The ends at every point counted once for the pass (CountPartEnds for
    // each end of each part would make a pass quadratic in the parts).
    const auto key = [](CPoint p) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32) | static_cast<std::uint32_t>(p.y);
    };
    std::unordered_map<std::uint64_t, int> ends;
    ends.reserve(2 * parts.size());
    for (const CLineRef& part : parts) {
        if (part.m_Polyline.IsEmpty()) continue;
        ++ends[key(part.m_Polyline.GetHead())];
        ++ends[key(part.m_Polyline.GetTail())];
    }
    CContourParts kept;
    kept.reserve(parts.size());
    for (CLineRef& part : parts)
        if (!part.m_Polyline.IsEmpty() && ends[key(part.m_Polyline.GetHead())] >= 2 &&
            ends[key(part.m_Polyline.GetTail())] >= 2)
            kept.push_back(std::move(part));
    const int removed = kept.size() != parts.size() ? 1 : 0;
    parts = std::move(kept);
    return removed;
}

CPoint PickExtremeTurn(CPoint centre, const std::vector<CPoint>& candidates, int flag) {
    if (candidates.empty()) return centre;
    CPoint best = candidates.front();
    const int wanted = flag ? 1 : -1;
    for (std::size_t k = 1; k < candidates.size(); ++k)
        if (CrossSign(centre, best, candidates[k]) == wanted) best = candidates[k];
    return best;
}

void ExtractLoop(CContourParts& parts, CContourParts& loop) {
    loop.clear();
    while (!parts.empty()) {
        CContourParts at;
        if (loop.empty()) {
            const CPoint s = LowestPoint(parts);
            if (CountPartEnds(s, parts) < 2) CutAtInnerPoint(s, parts);
            at = TakePartsAtPoint(s, parts);
            if (at.empty()) break;
            StartLoop(s, at, loop);
        } else {
            at = TakePartsAtPoint(loop.back().m_Polyline.GetTail(), parts);
            if (at.empty()) break;
            const std::size_t before = loop.size();
            ContinueLoop(at, loop);
            if (loop.size() == before) {
                for (CLineRef& part : at) parts.push_back(std::move(part));
                break;
            }
        }
        for (CLineRef& part : at) parts.push_back(std::move(part));
        if (IsClosedLoop(loop)) break;
    }
    if (loop.empty()) return;
    if (!IsClosedLoop(loop)) loop.clear();
    else SplitPinchedLoop(loop);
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
    for (int pass = 0; pass < kMaxPasses && DropDanglingParts(parts); ++pass) {
    }
    std::vector<CContourParts> loops;
    while (!parts.empty()) {
        const std::size_t before = parts.size();
        loops.emplace_back();
        ExtractLoop(parts, loops.back());
        for (int pass = 0; pass < kMaxPasses && DropDanglingParts(parts); ++pass) {
        }
        // A walk that took nothing and left the network as it was would repeat itself.
        if (loops.back().empty() && parts.size() >= before) break;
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
