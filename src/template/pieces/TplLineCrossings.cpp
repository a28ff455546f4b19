/*
 * Meets a straight line with a closed outline, first testing whole runs of segments by their boxes
 * and scanning only the runs the line may touch. The constructor copies and closes the outline and
 * boxes the runs once; CrossLine only reads them, so one object serves many lines. A run does not
 * store where it starts: its index times kRun gives that in both places.
 */
#include "template/pieces/TplLineCrossings.h"

#include "geometry/LineCrossingScan.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"

#include <algorithm>

namespace {

constexpr std::size_t kRun = 32;

}  // namespace

CTplLineCrossings::CTplLineCrossings(const CPointList& outline) {
    if (outline.IsEmpty()) return;
    m_points.reserve(static_cast<std::size_t>(outline.GetCount()) + 1);
    for (const CPoint& p : outline) m_points.push_back(p);
    m_points.push_back(m_points.front());
    const std::size_t segments = m_points.size() - 1;
    for (std::size_t first = 0; first < segments; first += kRun) {
        const std::size_t last = std::min(first + kRun, segments);
        CRun r;
        r.minX = r.maxX = m_points[first].x;
        r.minY = r.maxY = m_points[first].y;
        // The end point of the run's last segment belongs in the box too, though the next run
        // starts with it. With 70 segments the runs begin at 0, 32 and 64, and the last covers
        // six.
        for (std::size_t i = first + 1; i <= last; ++i) {
            r.minX = std::min(r.minX, static_cast<double>(m_points[i].x));
            r.maxX = std::max(r.maxX, static_cast<double>(m_points[i].x));
            r.minY = std::min(r.minY, static_cast<double>(m_points[i].y));
            r.maxY = std::max(r.maxY, static_cast<double>(m_points[i].y));
        }
        m_runs.push_back(r);
    }
}

int CTplLineCrossings::CrossLine(int x1, int y1, int x2, int y2, CPointList& out) const {
    double a, b, c;
    GetLineCoefficients(x1, y1, x2, y2, a, b, c);
    CPointList found;
    CLineCrossingScan scan(a, b, c);
    // A run is passed over only when its whole box lies twice as far to one
    // side as a segment must to be passed by: every segment in it would be
    // passed by as well, with room to spare for the rounding of the corner
    // values.
    const double runMargin = 2.0 * scan.Margin();
    const auto side = [&](double x, double y) { return scan.Side(x, y); };
    if (m_points.size() >= 2) {
        const std::size_t segments = m_points.size() - 1;
        for (std::size_t k = 0; k < m_runs.size(); ++k) {
            const CRun& r = m_runs[k];
            const double d[] = {side(r.minX, r.minY), side(r.maxX, r.minY), side(r.minX, r.maxY),
                                side(r.maxX, r.maxY)};
            if (std::all_of(std::begin(d), std::end(d), [&](double v) { return v > runMargin; }) ||
                std::all_of(std::begin(d), std::end(d), [&](double v) { return v < -runMargin; }))
                continue;
            const std::size_t first = k * kRun;
            const std::size_t last = std::min(first + kRun, segments);
            // The scan restarts at the run's own first point, since the run before may have been
            // passed over.
            scan.From(m_points[first]);
            for (std::size_t i = first + 1; i <= last; ++i) scan.To(m_points[i], found);
        }
    }
    // A line through a corner can meet both segments that share it.
    RemoveDuplicatePoints(found);
    out.RemoveAll();
    out.AddTail(found);
    return out.GetCount();
}
