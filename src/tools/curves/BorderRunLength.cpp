// The segments of a border in one size, each with its polyline and length,
// and the positions of the border's points along it.
#include "tools/curves/BorderRunLength.h"

#include "model/elements/GDPPoint.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace curve_adjust {

namespace {

// Cuts a border into corner-to-corner segments, holds each as a polyline in one size, and answers
// distance questions from running totals. The constructor builds all segments; Refresh rebuilds
// the ones flagged as moving, and both end in Sum, which renews the start offsets and the
// perimeter. Along turns a point into a distance from the border's start, and Forward and Shorter
// work from two such distances. The lengths are stored, so after points move Refresh must run
// before a query.
double Distance(CPoint a, CPoint b) { return std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y); }

// How far along the polyline the point nearest p lies.
double AlongPolyline(const std::vector<CPoint>& polyline, CPoint p) {
    double best = std::numeric_limits<double>::max(), bestAlong = 0.0, along = 0.0;
    for (std::size_t i = 0; i < polyline.size(); ++i) {
        const CPoint a = polyline[i];
        // A vertex equal to p ends the search at once, so on a closed polyline the first vertex
        // yields 0, not the full length.
        if (a == p) return along;
        if (i + 1 == polyline.size()) break;
        const CPoint b = polyline[i + 1];
        const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
        const double span = std::hypot(dx, dy);
        // t is where p falls on the span, 0 at a and 1 at b; a zero-length span takes 0 to avoid
        // dividing by zero. For (0,0), (10,0), (10,10) and p (12,4), the first span clamps to t 1
        // at distance 4.47, the second has t 0.4 at distance 2, so the result is 10 + 4 = 14.
        double t = span > 0.0 ? ((static_cast<double>(p.x) - a.x) * dx + (static_cast<double>(p.y) - a.y) * dy) /
                                    (span * span)
                              : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const double d = std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
        if (d < best) {
            best = d;
            bestAlong = along + t * span;
        }
        along += span;
    }
    return bestAlong;
}

}  // namespace

CBorderRunLength::CBorderRunLength(const CGPCurve& curve, int size, const std::vector<CGDPPoint*>& moving)
    : m_Curve(curve), m_nSize(size) {
    POSITION stop = nullptr;
    POSITION pos = curve.FindFirstCorner(&stop);
    CCtrlPointList nodes;
    for (int type; (type = curve.GetNextSegment(stop, &pos, &nodes)) != 0;) {
        CSegment& segment = m_Segments.emplace_back();
        segment.nodes = nodes;
        segment.type = type;
        for (const CGPCtrlPoint* node : nodes) {
            segment.points.push_back(node->m_pPoint);
            if (std::find(moving.begin(), moving.end(), node->m_pPoint) != moving.end()) segment.moves = true;
        }
        Build(segment);
    }
    Sum();
}

void CBorderRunLength::Build(CSegment& segment) {
    CPointList polyline;
    m_Curve.BuildSegmentPolyline(segment.type, m_nSize, segment.nodes, &polyline);
    segment.polyline.clear();
    for (const CPoint& p : polyline) segment.polyline.push_back(p);
    segment.length = 0.0;
    for (std::size_t i = 1; i < segment.polyline.size(); ++i)
        segment.length += Distance(segment.polyline[i - 1], segment.polyline[i]);
}

void CBorderRunLength::Sum() {
    m_Starts.clear();
    m_dPerimeter = 0.0;
    for (const CSegment& segment : m_Segments) {
        // Lengths 30, 50 and 20 give starts 0, 30 and 80 and a perimeter of 100.
        m_Starts.push_back(m_dPerimeter);
        m_dPerimeter += segment.length;
    }
}

void CBorderRunLength::Refresh() {
    for (CSegment& segment : m_Segments)
        if (segment.moves) Build(segment);
    Sum();
}

double CBorderRunLength::Along(const CGDPPoint* point) const {
    for (std::size_t k = 0; k < m_Segments.size(); ++k) {
        const CSegment& segment = m_Segments[k];
        // A corner shared by two segments counts in the first that lists it.
        if (std::find(segment.points.begin(), segment.points.end(), point) == segment.points.end()) continue;
        if (m_nSize < 0 || m_nSize >= point->GetPosCount()) return -1.0;
        return m_Starts[k] + AlongPolyline(segment.polyline, point->GetPos(m_nSize));
    }
    return -1.0;
}

double CBorderRunLength::Forward(const CGDPPoint* a, const CGDPPoint* b) const {
    // With perimeter 100, a at 80 and b at 10, the walk passes the border's start: 100 - 70 = 30.
    // The same point twice gives 0.
    const double from = Along(a), to = Along(b);
    if (from < 0.0 || to < 0.0) return -1.0;
    // The first segment's start is also the last one's end.
    return to >= from ? to - from : m_dPerimeter - (from - to);
}

double CBorderRunLength::Shorter(const CGDPPoint* a, const CGDPPoint* b) const {
    const double forward = Forward(a, b);
    if (forward < 0.0) return 0.0;
    // Rounding could push the other way slightly below zero, hence the floor.
    return std::min(forward, std::max(m_dPerimeter - forward, 0.0));
}

}  // namespace curve_adjust
