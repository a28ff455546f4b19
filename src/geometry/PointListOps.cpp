// Small point-list operations shared by the drafting tools and the key-point fitting.
#include "geometry/PointListOps.h"

#include "geometry/PointsLines.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>

int FindPointIndexInArray(int x, int y, const CPoint* points, int count) {
    if (points == nullptr) return -1;
    for (int i = 0; i < count; ++i)
        if (points[i].x == x && points[i].y == y) return i;
    return -1;
}

void AppendPointsReversed(CPointList& target, const CPointList& source) {
    // AddHead of a whole list walks it from its tail, which is exactly this
    // operation; it also copies first when the source is the target.
    target.AddHead(source);
}

std::vector<CPoint> PointListToVector(const CPointList& list) {
    std::vector<CPoint> v;
    v.reserve(static_cast<std::size_t>(list.GetCount()));
    for (const CPoint& p : list) v.push_back(p);
    return v;
}

CPointList VectorToPointList(const std::vector<CPoint>& points) {
    CPointList list;
    for (const CPoint& p : points) list.AddTail(p);
    return list;
}


namespace {
// Free point k follows the similarity that carries source[j] to target[j]
// (and source[l] to target[l] when the pair has a length).
struct CPairMap {
    CPoint from, to;
    double scale = 1.0, sine = 0.0, cosine = 1.0;
    CPoint Apply(const CPoint& p) const {
        const double dx = static_cast<double>(p.x) - from.x, dy = static_cast<double>(p.y) - from.y;
        // The turned and scaled offset is rounded before it is added to the target anchor. With
        // from (0, 0), to (10, 10), scale 2, sine 1 and cosine 0, the point (3, 0) has the offset
        // (0, 6) and lands on (10, 16).
        return AddClamped(to, RoundClamp(scale * (dx * cosine - dy * sine)),
                          RoundClamp(scale * (dx * sine + dy * cosine)));
    }
};

CPairMap PairMap(const CPoint& s1, const CPoint& s2, const CPoint& t1, const CPoint& t2) {
    CPairMap m{s1, t1};
    const double length = ExactDistance(s1, s2);
    // Two equal source points leave the defaults of scale 1 and no turn, so the map is a plain
    // shift from s1 to t1. This also keeps the length from being a zero divisor below.
    if (length == 0.0) return m;
    m.scale = ExactDistance(t1, t2) / length;
    const double theta = LineAngle(t1, t2) - LineAngle(s1, s2);
    // The angle difference may be negative or exceed half a turn; it needs no wrapping because
    // only its sine and cosine are used.
    m.sine = std::sin(theta);
    m.cosine = std::cos(theta);
    return m;
}
}  // namespace

void InterpolateFreePoints(const std::vector<CPoint>& source, std::vector<CPoint>& target,
                           const std::vector<int>& fixed) {
    const std::size_t n = std::min({source.size(), target.size(), fixed.size()});
    if (n < 2) return;
    std::vector<std::size_t> known;
    for (std::size_t k = 0; k < n; ++k)
        if (fixed[k] == 0) known.push_back(k);
    if (known.empty()) return;
    const auto place = [&](const CPairMap& m, std::size_t first, std::size_t last) {
        // Known points are skipped, so the target entries that later PairMap calls read as anchors
        // stay as the caller set them.
        for (std::size_t k = first; k <= last; ++k)
            if (fixed[k] != 0) target[k] = m.Apply(source[k]);
    };
    if (known.size() == 1) {
        const std::size_t j = known[0];
        // Passing the one known point twice makes the length 0, which selects the pure shift in
        // PairMap.
        place(PairMap(source[j], source[j], target[j], target[j]), 0, n - 1);
        return;
    }
    for (std::size_t i = 0; i + 1 < known.size(); ++i) {
        const std::size_t j = known[i], l = known[i + 1];
        // Ranges of successive pairs share only a known point, which place skips, so no free point
        // is mapped twice. With n = 6 and known points 1, 3 and 4, the first pair covers 0 to 3
        // and the second 3 to 5.
        const std::size_t first = i == 0 ? 0 : j;
        const std::size_t last = i + 2 == known.size() ? n - 1 : l;
        place(PairMap(source[j], source[l], target[j], target[l]), first, last);
    }
}

void RedistributeAroundAnchors(const std::vector<CPoint>& oldPts, const std::vector<unsigned>& flags,
                               std::vector<CPoint>& newPts) {
    const std::size_t n = std::min({oldPts.size(), flags.size(), newPts.size()});
    if (n < 2) return;
    std::vector<std::size_t> anchors;
    for (std::size_t k = 0; k < n; ++k)
        if (flags[k] == 0) anchors.push_back(k);
    if (anchors.empty()) return;
    const auto moved = [](CPoint p, long long dx, long long dy) {
        // The sum is formed in 64 bits and then limited to plus or minus 2147483647, so it fits an
        // int again.
        const auto c = [](long long v) { return static_cast<int>(std::clamp<long long>(v, -2147483647LL, 2147483647LL)); };
        return CPoint(c(p.x + dx), c(p.y + dy));
    };
    if (anchors.size() == 1) {
        const std::size_t a = anchors[0];
        const long long dx = static_cast<long long>(newPts[a].x) - oldPts[a].x;
        const long long dy = static_cast<long long>(newPts[a].y) - oldPts[a].y;
        for (std::size_t j = 0; j < n; ++j) newPts[j] = moved(oldPts[j], dx, dy);
        return;
    }
    std::size_t start = 0;
    std::size_t a = anchors[0];
    for (std::size_t i = 1; i < anchors.size(); ++i) {
        const std::size_t b = anchors[i];
        const std::size_t end = i + 1 == anchors.size() ? n - 1 : b;
        if (b - a > 1) {
            const double oldLen = std::hypot(static_cast<double>(oldPts[b].x) - oldPts[a].x,
                                             static_cast<double>(oldPts[b].y) - oldPts[a].y);
            const double newLen = std::hypot(static_cast<double>(newPts[b].x) - newPts[a].x,
                                             static_cast<double>(newPts[b].y) - newPts[a].y);
            for (std::size_t j = start; j <= end; ++j) {
                // The new positions of both anchors are read again for each follower of the pair,
                // so they must not be overwritten in this loop.
                if (j == a || j == b) continue;
                if (oldLen <= 0.0) {
                    // No chord to carry: the points move with the first anchor.
                    newPts[j] = moved(oldPts[j], static_cast<long long>(newPts[a].x) - oldPts[a].x,
                                      static_cast<long long>(newPts[a].y) - oldPts[a].y);
                    continue;
                }
                const double theta = GetLineAngle(newPts[a], newPts[b]) - GetLineAngle(oldPts[a], oldPts[b]);
                const double k = newLen / oldLen;
                const double ux = static_cast<double>(oldPts[j].x) - oldPts[a].x;
                const double uy = static_cast<double>(oldPts[j].y) - oldPts[a].y;
                // The old offset from anchor a is turned by theta, scaled by k and set down at the
                // anchor's new place. If a chord (0, 0) to (10, 0) becomes (0, 0) to (0, 20),
                // theta is a quarter turn and k is 2, so (5, 0) goes to (0, 10).
                newPts[j] = moved(newPts[a], RoundClamp(k * (ux * std::cos(theta) - uy * std::sin(theta))),
                                  RoundClamp(k * (ux * std::sin(theta) + uy * std::cos(theta))));
            }
        }
        // This advances even when the pair moved nothing, so a later pair does not pick up
        // followers that lie before its own first anchor.
        start = end;
        a = b;
    }
}
