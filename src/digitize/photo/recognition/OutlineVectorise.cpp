/*
 * Turns each traced contour into a short list of vertices and a polyline built from them. For
 * pattern drawings VectoriseOutline finds corners, fits spline knots to the runs between them,
 * thins out crowded corners and starts the ring at a corner; other contours are thinned,
 * simplified and kept as lines. A vertex of kind 0 is treated as a corner, another kind as a point
 * of a curve. VectoriseScanContours works on the contours in parallel, each into its own result,
 * and appends the results in order afterwards.
 */
#include "digitize/photo/recognition/OutlineVectorise.h"

#include "digitize/photo/recognition/PolylineMeasures.h"
#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/RectMapping.h"
#include "geometry/SegmentBoxTree.h"
#include "geometry/Splines.h"
#include "platform/ParallelEach.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

constexpr double kCornerAngle = 2.6179938779916667;  // 150 degrees

COPRVertex Vertex(const CPoint& p, int kind) {
    COPRVertex v;
    v.x = p.x;
    v.y = p.y;
    v.kind = kind;
    return v;
}

std::vector<COPRVertex> ToVector(const COPRVertexList& l) { return ListToVector(l); }

COPRVertexList FromVector(const std::vector<COPRVertex>& v) {
    COPRVertexList l;
    for (const COPRVertex& x : v) l.AddTail(x);
    return l;
}

}  // namespace

CPoint PointStepsAway(const CPointList& list, const CPoint& p, bool forwards, int k) {
    const std::vector<CPoint> v = ListToVector(list);
    const long long n = static_cast<long long>(v.size());
    if (n < k) return p;
    const auto it = std::find(v.begin(), v.end(), p);
    if (it == v.end()) return p;
    const long long i = it - v.begin();
    // The double modulo brings a negative index back into the ring: 5 steps back from index 2 of 8
    // is -3, which becomes 5.
    const long long j = ((forwards ? i + k : i - k) % n + n) % n;
    return v[static_cast<std::size_t>(j)];
}

int DetectCorners(const CPointList& contour, COPRMarkedList& marked) {
    const std::vector<CPoint> v = ListToVector(contour);
    const long long n = static_cast<long long>(v.size());
    if (n == 0) return 0;
    const std::size_t base = marked.size();
    for (const CPoint& p : v) marked.push_back({p, 0});
    if (n < 10) return 0;
    // Steps count from a point's first occurrence (a trace may pass a pixel twice).
    struct Hash {
        std::size_t operator()(const CPoint& p) const {
            // The cast of y to unsigned keeps a negative y from spreading its sign over the half
            // that holds x.
            return std::hash<long long>()((static_cast<long long>(p.x) << 32) ^ static_cast<unsigned>(p.y));
        }
    };
    std::unordered_map<CPoint, long long, Hash> first;
    for (long long i = 0; i < n; ++i) first.emplace(v[static_cast<std::size_t>(i)], i);
    const auto step = [&](long long i, long long s) { return v[static_cast<std::size_t>(((i + s) % n + n) % n)]; };
    int corners = 0;
    for (long long k = 0; k < n; ++k) {
        const CPoint& p = v[static_cast<std::size_t>(k)];
        const long long i = first[p];
        if (TurnAngle(step(i, -10), p, step(i, 10)) >= kCornerAngle) continue;
        double sum = 0, a3 = 0, a4 = 0;
        for (int s = 10; s >= 1; --s) {
            const double a = TurnAngle(step(i, -s), p, step(i, s));
            sum += a;
            if (s == 3) a3 = a;
            if (s == 4) a4 = a;
        }
        // Three tests must agree: the angles at 3 and 4 steps catch a turn that is sharp close by,
        // and the mean keeps pixel noise out. One jog of 135 degrees among nine angles of 175
        // averages 171 and is no corner; a square corner averages about 90.
        if (a3 < kCornerAngle && a4 < kCornerAngle && sum / 10 < kCornerAngle) {
            marked[base + static_cast<std::size_t>(k)].corner = 1;
            ++corners;
        }
    }
    return corners;
}

namespace {

// PointToPolylineDistance of one curve asked for many points: the curve's
// segments in a box index, a query looking only at the segments whose boxes
// lie within a growing radius of the point. A segment nearer than r has its
// box within r of the point; the rounded foot may come up to a pixel nearer
// than the segment itself, so the boxes are met one pixel wider and a least
// distance within r is the least of all segments.
class CCurveDistance {
public:
    explicit CCurveDistance(const CPointList& curve)
        : m_points(ListToVector(curve)), m_tree(m_points.data(), static_cast<int>(m_points.size()), 0) {}
    double Distance(const CPoint& p) {
        const int segments = m_tree.SegmentCount();
        if (segments <= 0) return PointToPolylineDistance(p, CPointList());
        // The radius runs 4, 16, 64 and so on. For a segment 10 pixels away the first round finds
        // nothing within 4 and goes on; at 16 its distance is within the radius and is returned.
        for (std::int64_t r = 4;; r *= 4) {
            CSegBox box;
            box.minX = static_cast<std::int64_t>(p.x) - r - 1;
            box.maxX = static_cast<std::int64_t>(p.x) + r + 1;
            box.minY = static_cast<std::int64_t>(p.y) - r - 1;
            box.maxY = static_cast<std::int64_t>(p.y) + r + 1;
            m_hits.clear();
            m_tree.QueryAscending(box, 0, segments - 1, m_hits);
            double best = 1e300;
            for (int i : m_hits) {
                const std::size_t k = static_cast<std::size_t>(i);
                best = std::min(best, PointToSegmentDistanceRounded(p, m_points[k], m_points[k + 1]));
            }
            if (best <= static_cast<double>(r)) return best;
            // Once every segment has been measured the least is final whatever the radius, which
            // also ends the search for a point far away.
            if (static_cast<int>(m_hits.size()) == segments) return best;
        }
    }

private:
    // Must be declared before m_tree: members are initialised in this order, and the tree is built
    // from a pointer to these points.
    std::vector<CPoint> m_points;
    CSegmentBoxTree m_tree;
    // A buffer kept between queries, so one object serves one thread at a time.
    std::vector<int> m_hits;
};

}  // namespace

// Returns the mean distance of the run from the curve, and the place to add a knot: the point
// before the farthest one, or the first point itself. Distances 0, 1, 4, 2 give a mean of 1.75 and
// index 1. worstIndex stays -1 when every distance is zero or there is nothing to measure.
double MeanDeviationFromCurve(const CPointList& run, const CPointList& curve, CPoint& worst, int& worstIndex) {
    worstIndex = -1;
    if (run.IsEmpty() || curve.GetCount() < 2) return 0;
    CCurveDistance distance(curve);
    double sum = 0, greatest = 0;
    int i = 0;
    CPoint before = run.GetHead();
    for (const CPoint& p : run) {
        const double d = distance.Distance(p);
        if (d > greatest) {
            greatest = d;
            worst = i == 0 ? p : before;
            worstIndex = i == 0 ? 0 : i - 1;
        }
        sum += d;
        before = p;
        ++i;
    }
    return sum / static_cast<double>(run.GetCount());
}

// Returns the position of the entry that v now follows: 4 put into 0, 9 gives 0. The result is -1
// for an empty list, for a v that no entry exceeds and for a v put before the head.
int InsertSortedIndex(CList<int>& list, int v) {
    if (list.IsEmpty()) {
        list.AddTail(v);
        return -1;
    }
    int c = 0;
    for (POSITION pos = list.GetHeadPosition(); pos; ++c) {
        const POSITION here = pos;
        if (list.GetNext(pos) > v) {
            list.InsertBefore(here, v);
            return c - 1;
        }
    }
    return -1;
}

void FitSegmentKnots(const CPointList& run, CPointList& knots) {
    knots.RemoveAll();
    if (run.IsEmpty()) return;
    if (IsNearlyStraight(run, run.GetTail(), 2.5)) {
        knots.AddTail(run.GetHead());
        knots.AddTail(run.GetTail());
        return;
    }
    const std::size_t n = run.GetCount();
    knots.AddTail(run.GetHead());
    knots.AddTail(run.GetTail());
    // indices holds each knot's position in the run, entry for entry beside knots; both must grow
    // at the same place or the spline would visit the knots out of order.
    CList<int> indices;
    indices.AddTail(0);
    indices.AddTail(static_cast<int>(n) - 1);
    CPoint lastWorst(-1, -1);
    int lastIndex = -2;
    // Each round measures the run against a spline through the knots and adds one knot where it
    // strays, until the mean deviation is 1.5 or less. The number of points in the run bounds the
    // rounds.
    while (static_cast<std::size_t>(knots.GetCount()) < n) {
        CPointList curve;
        SplineThroughPointsEx(knots, 0, 0.05, curve, 0, CPoint(), 0, CPoint(), 0);
        CPoint w;
        int wi = -1;
        const double d = MeanDeviationFromCurve(run, curve, w, wi);
        if (d <= 1.5 || wi < 0) break;
        // The worst point already a knot: another round changes nothing.
        if (wi == lastIndex && w == lastWorst) break;
        // A point already used as a knot ends the fit even above 1.5, since taking it twice would
        // add nothing. Both ends are in indices from the start, so a new index falls between them.
        bool known = false;
        for (int k : indices) known = known || k == wi;
        if (known) break;
        lastWorst = w, lastIndex = wi;
        const int at = InsertSortedIndex(indices, wi);
        if (at == -1) {
            // At the head (before index 0 cannot happen) or past every index.
            knots.AddTail(w);
        } else {
            POSITION pos = knots.FindIndex(at);
            if (pos)
                knots.InsertAfter(pos, w);
            else
                knots.AddTail(w);
        }
    }
}

// Joins two corners less than 25 apart where the side into the first meets the side out of the
// second: (0, 0) to (90, 0) and (100, 100) to (100, 10) give one corner at (100, 0). q moves only
// from corner to corner, so the list must begin with one, as VectoriseOutline builds it. Merging
// stops at three vertices.
void MergeCloseCorners(COPRVertexList& list) {
    std::vector<COPRVertex> v = ToVector(list);
    if (v.size() <= 3) return;
    std::size_t q = 0;
    for (std::size_t r = 1; r < v.size(); ++r) {
        if (v[q].kind != 0 || v[r].kind != 0) continue;
        double d = 0;
        PointDistanceEx(v[q].Point(), v[r].Point(), d);
        if (d < 25 && v.size() > 3) {
            const COPRVertex& p = v[q == 0 ? v.size() - 1 : q - 1];
            const COPRVertex& n = v[r + 1 == v.size() ? 0 : r + 1];
            CPoint x;
            if (IntersectRays(p.Point(), v[q].Point(), n.Point(), v[r].Point(), x)) {
                v[r].x = x.x;
                v[r].y = x.y;
                // Erasing q moves everything after it down by one, so r steps back to stay on the
                // merged corner, which is then compared with the next.
                v.erase(v.begin() + static_cast<long>(q));
                --r;
            }
        }
        q = r;
    }
    list = FromVector(v);
}

void SnapVerticesToContour(const CPointList& contour, COPRVertexList& vertices) {
    if (vertices.IsEmpty() || contour.GetCount() <= vertices.GetCount()) return;
    for (COPRVertex& v : vertices) {
        bool on = false;
        for (const CPoint& p : contour)
            if (p == v.Point()) {
                on = true;
                break;
            }
        if (on) continue;
        int dist = 0;
        const CPoint p = NearestPointInList(v.x, v.y, contour, dist);
        v.x = p.x;
        v.y = p.y;
    }
}

int FindVertexIndex(const COPRVertexList& list, const COPRVertex& v) {
    int i = 0;
    for (const COPRVertex& x : list) {
        if (x.x == v.x && x.y == v.y) return i;
        ++i;
    }
    return -1;
}

// Keeps the sharpest corner of the group and removes the rest from list. The angles use the
// neighbours as they stood before any removal, with the vertices just outside the group for its
// two ends: 140, 95 and 130 degrees keep the second.
void CollapseCornerGroup(COPRVertexList& list, const COPRVertexList& group) {
    if (group.GetCount() < 2 || list.GetCount() < 3) return;
    const std::vector<COPRVertex> g = ToVector(group);
    std::vector<COPRVertex> v = ToVector(list);
    const int first = FindVertexIndex(list, g.front()), last = FindVertexIndex(list, g.back());
    if (first < 0 || last < 0) return;
    const COPRVertex pb = v[first == 0 ? v.size() - 1 : static_cast<std::size_t>(first - 1)];
    const COPRVertex pa = v[static_cast<std::size_t>(last) + 1 == v.size() ? 0 : static_cast<std::size_t>(last + 1)];
    std::size_t keep = 0;
    double best = 1e300;
    for (std::size_t k = 0; k < g.size(); ++k) {
        const CPoint before = k == 0 ? pb.Point() : g[k - 1].Point();
        const CPoint after = k + 1 == g.size() ? pa.Point() : g[k + 1].Point();
        const double a = TurnAngle(before, g[k].Point(), after);
        if (a < best) best = a, keep = k;
    }
    for (std::size_t k = 0; k < g.size(); ++k) {
        if (k == keep) continue;
        const int at = FindVertexIndex(list, g[k]);
        if (at >= 0) list.RemoveAt(list.FindIndex(at));
    }
}

void GroupCloseCorners(const CPointList& contour, COPRVertexList& vertices, int unitsPerMM) {
    if (contour.IsEmpty() || vertices.IsEmpty() || vertices.GetCount() > contour.GetCount()) return;
    // 1 close, 0 the part is 10 points or longer, -1 no part could be cut.
    const auto close = [&](const COPRVertex& a, const COPRVertex& b) {
        CPointList part;
        if (!ExtractClosedPartForward(unitsPerMM, contour, a.x, a.y, b.x, b.y, part)) return -1;
        return part.GetCount() < 10 ? 1 : 0;
    };
    COPRVertexList group;
    bool collecting = false;
    // The walk goes over a copy because CollapseCornerGroup removes from vertices meanwhile.
    const std::vector<COPRVertex> walk = ToVector(vertices);
    for (std::size_t i = 0; i < walk.size(); ++i) {
        const COPRVertex& v = walk[i];
        if (v.kind != 0) {
            collecting = false;
            if (group.GetCount() >= 2) CollapseCornerGroup(vertices, group);
            group.RemoveAll();
            continue;
        }
        if (!collecting) {
            collecting = true;
            group.RemoveAll();
            group.AddTail(v);
            continue;
        }
        // Only the last member is compared, so a chain of corners each under 10 points from the
        // next forms one group however long it is.
        const int c = close(group.GetTail(), v);
        if (c == 1) {
            group.AddTail(v);
            continue;
        }
        collecting = false;
        const bool collapse = group.GetCount() >= 2;
        if (collapse) CollapseCornerGroup(vertices, group);
        if (c == 0 || collapse) {
            group.RemoveAll();
            collecting = true;
            group.AddTail(v);  // V starts the next group
        } else {
            group.RemoveAll();
        }
    }
    if (vertices.GetCount() <= 3) return;
    // The list is a ring, so a group may lie across its seam. It is gathered from the first vertex
    // forwards, then backwards from the last; back stops at fwd so that no vertex joins twice.
    const std::vector<COPRVertex> v = ToVector(vertices);
    group.RemoveAll();
    group.AddTail(v.front());
    if (v.front().kind != 0) return;
    std::size_t fwd = 1;
    while (fwd < v.size() && close(group.GetTail(), v[fwd]) == 1) group.AddTail(v[fwd++]);
    for (std::size_t back = v.size() - 1; back >= fwd && back > 0; --back) {
        if (close(v[back], group.GetHead()) != 1) break;
        group.AddHead(v[back]);
    }
    if (group.GetCount() >= 2) CollapseCornerGroup(vertices, group);
}

// Drops repeats between neighbours, the last and first included, since the list is a ring. A
// corner is not lost: a curve point followed by a corner at the same place becomes that corner.
void RemoveRepeatedVertices(COPRVertexList& list) {
    if (list.GetCount() < 2) return;
    std::vector<COPRVertex> out;
    for (COPRVertex v : list) {
        if (v.kind == 0) v.fixed = 1;
        if (!out.empty() && out.back().x == v.x && out.back().y == v.y) {
            // A corner removed here leaves its corner on the vertex kept.
            if (v.kind == 0) out.back().kind = 0, out.back().fixed = 1;
            continue;
        }
        out.push_back(v);
    }
    if (out.size() >= 2 && out.back().x == out.front().x && out.back().y == out.front().y) {
        const bool corner = out.back().kind == 0;
        out.pop_back();
        if (corner) out.front().kind = 0, out.front().fixed = 1;
    }
    list = FromVector(out);
}

// Turns the ring so that its signed area is not negative, then starts it on a corner: kinds 1, 1,
// 0, 1 become 0, 1, 1, 1. The reversal comes first because it changes which vertex leads. Without
// a corner the start stays.
void NormaliseVertexOrder(COPRVertexList& list) {
    if (list.IsEmpty()) return;
    std::vector<COPRVertex> v = ToVector(list);
    if (v.size() > 2) {
        std::vector<CPoint> ring;
        for (const COPRVertex& x : v) ring.push_back(x.Point());
        if (PolygonSignedArea(ring) < 0) std::reverse(v.begin(), v.end());
    }
    if (v.front().kind != 0) {
        const auto it = std::find_if(v.begin(), v.end(), [](const COPRVertex& x) { return x.kind == 0; });
        if (it != v.end()) std::rotate(v.begin(), it, v.end());
    }
    list = FromVector(v);
}

void VectoriseOutline(CPointList contour, COPRVertexList& vertices, const COPRVectoriseSettings& settings) {
    // contour is emptied and rebuilt below, while snapping and grouping need the outline as it
    // came in.
    const CPointList reference = contour;
    RemoveDuplicatePointsOpen(contour);
    COPRMarkedList marked;
    const int m = DetectCorners(contour, marked);
    contour.RemoveAll();
    vertices.RemoveAll();
    if (m == 0) {
        for (std::size_t i = 0; i < marked.size(); ++i) {
            vertices.AddTail(Vertex(marked[i].p, i == 0 || i + 1 == marked.size() ? 0 : 1));
            contour.AddTail(marked[i].p);
        }
    } else {
        const auto emit = [&](const CPointList& run, bool inner) {
            CPointList knots;
            if (inner)
                FitSegmentKnots(run, knots);
            else
                knots = run;
            bool first = true;
            for (const CPoint& k : knots) {
                vertices.AddTail(Vertex(k, first ? 0 : 1));
                first = false;
            }
            vertices.RemoveTail();  // the closing corner starts the next run
        };
        const std::size_t n = marked.size();
        std::size_t start = 0;
        while (!marked[start].corner) ++start;
        CPointList run;
        bool inner = false;
        run.AddTail(marked[start].p);
        // The steps go up to n, so the walk returns to the starting corner and closes the last
        // run. With 12 points and corners at 3 and 9 the runs are 3 to 9 and 9 through 0 to 3; a
        // single corner gives one run back to itself.
        for (std::size_t step = 1; step <= n; ++step) {
            const COPRMarkedPoint& e = marked[(start + step) % n];
            if (!e.corner) {
                run.AddTail(e.p);
                inner = true;
                continue;
            }
            run.AddTail(e.p);
            emit(run, inner);
            run.RemoveAll();
            run.AddTail(e.p);
            inner = false;
        }
        MergeCloseCorners(vertices);
    }
    // Merging can leave corners off the contour, so the snapping follows it. Snapping can in turn
    // put two vertices on one pixel, so the repeats go after it, and the order is settled last on
    // the final list.
    SnapVerticesToContour(reference, vertices);
    if (settings.patternDrawing) {
        GroupCloseCorners(reference, vertices, settings.unitsPerMM);
        RemoveRepeatedVertices(vertices);
        NormaliseVertexOrder(vertices);
    }
}

void AppendVectorised(std::vector<COPRVectorised>& results, bool patternDrawing, COPRVertexListArray& outlineVertices,
                      CPointListArray& outlines, COPRVertexListArray& lineVertices, CPointListArray& lines) {
    for (COPRVectorised& r : results) {
        if (!r.kept) continue;
        if (patternDrawing) {
            outlineVertices.Add(std::move(r.vertices));
            outlines.Add(std::move(r.polyline));
        } else {
            lineVertices.Add(std::move(r.vertices));
            lines.Add(std::move(r.polyline));
        }
    }
}

void VectoriseEachContour(int n, int threads, const COPRProgress& progress, int from, int to,
                          const std::function<void(std::size_t)>& work) {
    if (n <= 0) return;
    const std::size_t count = static_cast<std::size_t>(n);
    // From 20 to 60 with 4 contours the reports are 20, 30, 40 and 50; the end value itself is not
    // reported.
    const double step = static_cast<double>(to - from) / n;
    // Every result is held anyway: no window holds the workers back.
    ParallelEachInOrder(count, MaskThreads(threads), count, work, [&](std::size_t i) {
        if (progress) progress(static_cast<int>(from + static_cast<double>(i) * step));
    });
}

int VectoriseScanContours(CPointListArray& contours, const COPRVectoriseSettings& settings,
                          COPRVertexListArray& outlineVertices, CPointListArray& outlines,
                          COPRVertexListArray& lineVertices, CPointListArray& lines, const COPRProgress& progress,
                          int from, int to, int threads) {
    const int n = contours.GetSize();
    outlineVertices.RemoveAll();
    outlines.RemoveAll();
    // Each contour on its own (thinned in place, vectorised into a result
    // of its own); the results are appended in contour order.
    std::vector<COPRVectorised> results(static_cast<std::size_t>(std::max(n, 0)));
    // A worker touches only its own contour and result, and results has its full size beforehand,
    // so no lock is needed. An early return leaves kept unset, which drops the contour.
    VectoriseEachContour(n, threads, progress, from, to, [&](std::size_t index) {
        CPointList& contour = contours[static_cast<int>(index)];
        COPRVectorised& r = results[index];
        if (settings.patternDrawing) {
            DecimatePolyline(contour, 2);
            RemoveSelfLoops(contour, 1);
            if (contour.GetCount() <= 100) return;
            // A sliver enclosing less than two pixels per pixel of its
            // length is the two sides of one traced line (cells a sharp
            // slanted edge leaves beside the outline), not a piece.
            double length = 0;
            for (POSITION pos = contour.GetHeadPosition(); pos;) {
                const CPoint a = contour.GetNext(pos);
                const CPoint b = pos ? contour.GetAt(pos) : contour.GetHead();
                length += std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
            }
            // A strip 300 long and 1.5 wide has an area of 450 and a length of 603; 450 is below
            // 1206, so it is dropped. A 60 x 60 square has 3600 against 480 and stays.
            if (std::abs(PolygonSignedArea(contour)) < 2 * length) return;
            VectoriseOutline(contour, r.vertices, settings);
            if (r.vertices.GetCount() <= 2) return;
            BuildPolyline(r.vertices, 1, r.polyline);
            r.kept = true;
            return;
        }
        const double px = settings.pixelsPerMMX;
        // Long lines are thinned by the scale: 24 pixels per mm gives RemoveClosePoints a distance
        // of 12, while 10 or less uses decimation by 5. Lines of 40 points or fewer are not
        // thinned.
        if (contour.GetCount() > 200) {
            if (static_cast<int>(px) <= 10)
                DecimatePolyline(contour, 5);
            else
                RemoveClosePoints(contour, static_cast<int>(px / 2));
        } else if (contour.GetCount() > 40) {
            DecimatePolyline(contour, 3);
        }
        CPointList work = contour;
        RemoveDuplicatePointsOpen(work);
        if (work.GetCount() <= 2) return;
        CPointList simple = work;
        SimplifyPolyline(simple, 1.5);
        const std::vector<CPoint> s = ListToVector(simple);
        for (std::size_t k = 0; k < s.size(); ++k) {
            COPRVertex v = Vertex(s[k], 0);
            if (k == 0 || k + 1 == s.size())
                v.fixed = 1;
            else
                v.kind = IsGentleBend(s[k - 1], s[k], s[k + 1]);
            r.vertices.AddTail(v);
        }
        SnapVerticesToContour(contour, r.vertices);
        if (r.vertices.GetCount() <= 1) return;
        BuildPolyline(r.vertices, 0, r.polyline);
        r.kept = true;
    });
    AppendVectorised(results, settings.patternDrawing, outlineVertices, outlines, lineVertices, lines);
    return settings.patternDrawing ? (outlineVertices.IsEmpty() ? 0 : 1) : (lineVertices.IsEmpty() ? 0 : 1);
}
