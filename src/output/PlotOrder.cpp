// Plot order optimisation: the passes of a page's flush.
#include "output/PlotOrder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

double Distance(CPoint a, CPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

long long Manhattan(CPoint a, CPoint b) { return std::llabs(static_cast<long long>(a.x) - b.x) + std::llabs(static_cast<long long>(a.y) - b.y); }

bool InRange(double v, int a, int b) { return v >= std::min(a, b) && v <= std::max(a, b); }

CRect Union(const CRect& a, const CRect& b) {
    return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

bool Overlap(const CRect& a, const CRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

void SetEnds(CStrokePath& p) {
    p.first = p.points.front();
    p.last = p.points.back();
    p.closed = p.first == p.last;
    CRect r(p.first.x, p.first.y, p.first.x, p.first.y);
    for (CPoint q : p.points) r = Union(r, CRect(q.x, q.y, q.x, q.y));
    p.bounds = r;
}

// A text run's anchor: its strokes stay as the text drew them, and joining
// or folding it would lose its children.
bool IsTextRun(const CStrokePath& p) { return p.strokeKind == 0; }

bool IsSmall(const CStrokePath& p, double limit) {
    return p.bounds.right - p.bounds.left <= limit && p.bounds.bottom - p.bounds.top <= limit;
}

bool SamePen(const CStrokeGroup& e, const CStrokeGroup& g, bool singlePen) {
    // A pen group never joins a knife group, single pen or not: the knife
    // would cut what the pen was to draw.
    if (e.pen.tool != g.pen.tool) return false;
    if (singlePen) return e.pen.lineType == g.pen.lineType && e.pen.pattern == g.pen.pattern;
    return e.pen == g.pen && e.hasColour == g.hasColour && e.colour == g.colour;
}

// Joins a into b when their ends meet; false when they do not.
bool JoinInto(const CStrokePath& a, CStrokePath& b) {
    const auto& pa = a.points;
    const auto& pb = b.points;
    std::vector<CPoint> joined;
    if (a.first == b.first) {
        joined.assign(pa.rbegin(), pa.rend() - 1);
        joined.insert(joined.end(), pb.begin(), pb.end());
    } else if (a.first == b.last) {
        joined.assign(pb.begin(), pb.end() - 1);
        joined.insert(joined.end(), pa.begin(), pa.end());
    } else if (a.last == b.first) {
        joined.assign(pa.begin(), pa.end() - 1);
        joined.insert(joined.end(), pb.begin(), pb.end());
    } else if (a.last == b.last) {
        joined.assign(pa.begin(), pa.end() - 1);
        joined.insert(joined.end(), pb.rbegin(), pb.rend());
    } else {
        return false;
    }
    b.points = std::move(joined);
    SetEnds(b);  // the joined points' bounds are the union of both
    return true;
}

}  // namespace

void CStrokePath::Output(CPlotDriver& driver) const {
    if (points.size() > 1) {
        driver.MoveTo(points[0].x, points[0].y);
        for (std::size_t i = 1; i < points.size(); ++i) driver.LineTo(points[i].x, points[i].y);
    }
    for (const CStrokePath& child : children) child.Output(driver);
}

double PlotOrder::PointSegmentDistance(CPoint p, CPoint a, CPoint b) {
    double d = std::min(Distance(p, a), Distance(p, b));
    if (a == b) return d;
    const double la = double(b.y) - a.y, lb = double(a.x) - b.x;
    const double lc = -la * a.x - lb * a.y;
    const double den = la * la + lb * lb;
    const double signedDistance = (la * p.x + lb * p.y + lc) / std::sqrt(den);
    const double line = std::fabs(signedDistance);
    if (line < d) {
        // The foot of the perpendicular from p.
        const double fx = p.x - la * signedDistance / std::sqrt(den);
        const double fy = p.y - lb * signedDistance / std::sqrt(den);
        if (InRange(fx, a.x, b.x) && InRange(fy, a.y, b.y)) d = line;
    }
    return d;
}

std::vector<CPoint> PlotOrder::SimplifyPath(const std::vector<CPoint>& p, double t, double unitsPerMM) {
    const std::size_t n = p.size();
    if (n <= 2) return p;
    const double g = 5 * unitsPerMM;
    std::vector<CPoint> out{p[0]};
    std::size_t a = 0, s = 0;
    CPoint anchor = p[0];
    for (;;) {
        ++s;
        const CPoint r = p[s], q = p[s - 1];
        if (std::fabs(double(r.x) - q.x) + std::fabs(double(r.y) - q.y) > g) {
            if (s != a + 1) out.push_back(q);
            out.push_back(r);
            a = s;
            anchor = r;
            if (s == n - 1) return out;
            continue;
        }
        bool fails = false;
        for (std::size_t k = a + 1; k < s && !fails; ++k) fails = PointSegmentDistance(p[k], anchor, r) > t;
        if (fails) {
            out.push_back(q);
            a = s - 1;
            anchor = q;
            s = a;
            continue;
        }
        if (s == n - 1) {
            out.push_back(r);
            return out;
        }
    }
}

bool PlotOrder::IntersectSegments(CPoint p1, CPoint p2, CPoint p3, CPoint p4, CPoint* x) {
    if (p1 == p2 || p3 == p4) return false;
    const CRect b1(std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::max(p1.x, p2.x), std::max(p1.y, p2.y));
    const CRect b2(std::min(p3.x, p4.x), std::min(p3.y, p4.y), std::max(p3.x, p4.x), std::max(p3.y, p4.y));
    if (!Overlap(b1, b2)) return false;
    const double d = (double(p2.y) - p1.y) * (double(p3.x) - p4.x) - (double(p4.y) - p3.y) * (double(p1.x) - p2.x);
    if (d == 0) return false;
    const double c1 = double(p3.y) * p4.x - double(p3.x) * p4.y;
    const double c2 = double(p1.y) * p2.x - double(p1.x) * p2.y;
    const CPoint r(CPlotDriver::Round(((double(p1.x) - p2.x) * c1 - (double(p3.x) - p4.x) * c2) / d),
                   CPlotDriver::Round(-((double(p2.y) - p1.y) * c1 - (double(p4.y) - p3.y) * c2) / d));
    if (!InRange(r.x, p1.x, p2.x) || !InRange(r.y, p1.y, p2.y) || !InRange(r.x, p3.x, p4.x) ||
        !InRange(r.y, p3.y, p4.y))
        return false;
    *x = r;
    return true;
}

void PlotOrder::SimplifyQueuedPaths(std::vector<CStrokeGroup>& groups, const CPlotOrderSettings& settings) {
    static const double kTolerance[] = {0.5, 0.3, 0.15, 0.075};
    const double q = settings.quality >= 0 && settings.quality < 4 ? kTolerance[settings.quality] : 0.025;
    const double t = settings.unitsPerMM * q;
    if (!(t > 0.025)) return;
    for (CStrokeGroup& g : groups)
        for (CStrokePath& p : g.paths)
            if (p.strokeKind == 1) p.points = SimplifyPath(p.points, t, settings.unitsPerMM);
}

void PlotOrder::PrepareQueuedPaths(std::vector<CStrokeGroup>& groups, const CPlotOrderSettings& settings) {
    for (CStrokeGroup& g : groups) {
        std::erase_if(g.paths, [](const CStrokePath& p) { return p.points.size() < 2; });
        for (CStrokePath& p : g.paths) SetEnds(p);
        // Text runs: the strokes of one text become the children of its first.
        std::vector<CStrokePath> kept;
        bool inRun = false;
        for (CStrokePath& p : g.paths) {
            if (!IsTextRun(p)) {
                inRun = false;
                kept.push_back(std::move(p));
            } else if (inRun) {
                kept.back().last = p.last;
                kept.back().children.push_back(std::move(p));
            } else {
                inRun = true;
                p.closed = 0;
                kept.push_back(std::move(p));
            }
        }
        g.paths = std::move(kept);
    }
    for (std::size_t gi = 0; gi < groups.size(); ++gi) {
        if (groups[gi].pen.tool != 0) continue;
        for (std::size_t ei = 0; ei < gi; ++ei) {
            if (!SamePen(groups[ei], groups[gi], settings.singlePen)) continue;
            auto& into = groups[ei].paths;
            std::move(groups[gi].paths.begin(), groups[gi].paths.end(), std::back_inserter(into));
            groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(gi));
            --gi;
            break;
        }
    }
    for (CStrokeGroup& g : groups) {
        if (g.pen.tool != 0) continue;
        auto& paths = g.paths;
        for (std::size_t i = paths.size(); i-- > 1;) {
            if (IsTextRun(paths[i])) continue;
            for (std::size_t j = i; j-- > 0;) {
                if (IsTextRun(paths[j]) || !JoinInto(paths[i], paths[j])) continue;
                paths.erase(paths.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
}

void PlotOrder::MergeSmallCrossingPaths(std::vector<CStrokeGroup>& groups, const CPlotOrderSettings& settings) {
    const double m = 12 * settings.unitsPerMM;
    for (CStrokeGroup& g : groups) {
        if (g.pen.tool != 0) continue;
        auto& paths = g.paths;
        for (std::size_t ri = paths.size(); ri-- > 0;) {
            const CStrokePath& r = paths[ri];
            if (IsTextRun(r) || !IsSmall(r, m)) continue;
            for (std::size_t si = 0; si < paths.size(); ++si) {
                CStrokePath& s = paths[si];
                if (si == ri || IsTextRun(s) || !s.closed || IsSmall(s, m) || !Overlap(s.bounds, r.bounds)) continue;
                std::size_t j = 0, k = 0;
                CPoint x;
                bool found = false;
                for (j = 0; j + 1 < s.points.size() && !found; ++j)
                    for (k = 0; k + 1 < r.points.size() && !found; ++k)
                        found = IntersectSegments(s.points[j], s.points[j + 1], r.points[k], r.points[k + 1], &x);
                if (!found) continue;
                --j;
                --k;
                // Off the outline at the crossing, to the small path's start,
                // along all of it, back to the crossing and on.
                const auto& rp = r.points;
                std::vector<CPoint> folded(s.points.begin(), s.points.begin() + static_cast<std::ptrdiff_t>(j + 1));
                folded.push_back(x);
                for (std::size_t i = k + 1; i-- > 0;) folded.push_back(rp[i]);
                for (std::size_t i = 1; i < rp.size(); ++i) folded.push_back(rp[i]);
                for (std::size_t i = rp.size() - 1; i-- > k + 1;) folded.push_back(rp[i]);
                folded.push_back(x);
                folded.insert(folded.end(), s.points.begin() + static_cast<std::ptrdiff_t>(j + 1), s.points.end());
                s.points = std::move(folded);
                s.bounds = Union(s.bounds, r.bounds);
                paths.erase(paths.begin() + static_cast<std::ptrdiff_t>(ri));
                break;
            }
        }
    }
}

void PlotOrder::OrderPathsNearest(std::vector<CStrokeGroup>& groups) {
    CPoint current(0, 0);
    for (CStrokeGroup& g : groups) {
        if (g.pen.tool != 0) continue;
        std::vector<CStrokePath> ordered;
        auto& left = g.paths;
        while (!left.empty()) {
            std::size_t best = 0, bestPoint = 0;
            long long bestDistance = -1;
            auto consider = [&](std::size_t path, std::size_t point, CPoint p) {
                const long long d = Manhattan(p, current);
                if (bestDistance < 0 || d < bestDistance) {
                    bestDistance = d;
                    best = path;
                    bestPoint = point;
                }
            };
            for (std::size_t i = 0; i < left.size(); ++i) {
                const CStrokePath& p = left[i];
                if (p.closed) {
                    for (std::size_t k = 0; k < p.points.size(); ++k) consider(i, k, p.points[k]);
                } else {
                    consider(i, 0, p.points.front());
                    if (p.strokeKind == 1) consider(i, p.points.size() - 1, p.points.back());
                }
            }
            CStrokePath w = std::move(left[best]);
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(best));
            if (w.strokeKind == 1) {
                if (w.closed && bestPoint != 0) {
                    std::vector<CPoint> rotated(w.points.begin() + static_cast<std::ptrdiff_t>(bestPoint), w.points.end());
                    rotated.insert(rotated.end(), w.points.begin() + 1,
                                   w.points.begin() + static_cast<std::ptrdiff_t>(bestPoint) + 1);
                    w.points = std::move(rotated);
                } else if (!w.closed && bestPoint != 0) {
                    std::reverse(w.points.begin(), w.points.end());
                }
                w.first = w.points.front();
                w.last = w.points.back();
                current = w.last;
            } else {
                current = w.last;
            }
            ordered.push_back(std::move(w));
        }
        g.paths = std::move(ordered);
    }
}

void PlotOrder::OutputQueuedPaths(const std::vector<CStrokeGroup>& groups, CPlotDriver& driver) {
    for (const CStrokeGroup& g : groups) {
        const CPlotPen& p = g.pen;
        if (p.tool == 1 || p.tool == 2) {
            driver.SelectKnife(p.pen, p.lineType, p.width, p.pattern);
        } else {
            driver.SelectPen(p.pen, p.lineType, p.width, p.pattern);
            if (g.hasColour) driver.SetPenColor(p.pen, g.colour);
        }
        for (const CStrokePath& path : g.paths) path.Output(driver);
    }
}

void PlotOrder::Flush(std::vector<CStrokeGroup>& groups, const CPlotOrderSettings& settings, CPlotDriver& driver) {
    SimplifyQueuedPaths(groups, settings);
    if (!settings.digitalCutter) {
        PrepareQueuedPaths(groups, settings);
        MergeSmallCrossingPaths(groups, settings);
        OrderPathsNearest(groups);
    }
    OutputQueuedPaths(groups, driver);
}
