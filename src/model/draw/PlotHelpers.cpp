// The point-mark symbol and polylines through the plot job.
#include "model/draw/PlotHelpers.h"

#include "geometry/PointsLines.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "settings/Settings.h"
#include "settings/PlotSettings.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {
// Turns model geometry into page coordinates through the view and hands it to the plot job as
// moves, lines, polylines and polygons. The point mark is built from a ring of eight ray ends,
// computed once at full size for the star and its outer octagon and again at half size for the
// inner one. The list calls convert the whole list into a page buffer before the job sees any of
// it. The two dash functions need no job: they read global settings and convert them to
// millimetres.
std::vector<CPoint> ToPage(const CPointList& points, const CViewTransform& view) {
    std::vector<CPoint> page;
    page.reserve(static_cast<std::size_t>(points.GetCount()));
    for (const CPoint& p : points) page.push_back(view.ModelToScreen(p));
    return page;
}

void Octagon(CPlotJob* job, const CPoint ring[8]) {
    job->MoveTo(ring[0].x, ring[0].y);
    for (int i = 1; i < 8; ++i) job->LineTo(ring[i].x, ring[i].y);
    job->LineTo(ring[0].x, ring[0].y);
}

// The eight ray ends in octagon order: L, LT, T, RT, R, RB, B, LB.
void RayEnds(int x, int y, double size, const CViewTransform& view, CPoint ring[8]) {
    const int r = RoundClamp(size);
    // The constant is a quarter of pi, so a size of 100 gives r = 100 and d = 71 and the diagonal
    // ends lie on the same circle as the straight ones.
    const int d = RoundClamp(size * std::sin(0.7853981633975));
    const CPoint model[8] = {{x - r, y}, {x - d, y - d}, {x, y - r}, {x + d, y - d},
                             {x + r, y}, {x + d, y + d}, {x, y + r}, {x - d, y + d}};
    for (int i = 0; i < 8; ++i) ring[i] = view.ModelToScreen(model[i]);
}
}  // namespace

void PlotPointMarkSymbol(CPlotJob* job, int x, int y, double size, const CViewTransform& view) {
    if (!job) return;
    CPoint ring[8];
    RayEnds(x, y, size, view, ring);
    // Rays L-R, T-B, LT-RB, RT-LB.
    for (const auto& [a, b] : {std::pair{0, 4}, std::pair{2, 6}, std::pair{1, 5}, std::pair{3, 7}}) {
        // Opposite ends are four places apart in the ring, so each pair is one ray through the
        // centre.
        job->MoveTo(ring[a].x, ring[a].y);
        job->LineTo(ring[b].x, ring[b].y);
    }
    Octagon(job, ring);
    RayEnds(x, y, size / 2.0, view, ring);
    Octagon(job, ring);
}

void PlotPointList(CPlotJob* job, const CPointList& points, const CViewTransform& view) {
    if (!job || points.IsEmpty()) return;
    const std::vector<CPoint> page = ToPage(points, view);
    job->Polyline(page.data(), static_cast<int>(page.size()));
}

void PlotClosedPointList(CPlotJob* job, const CPointList& points, const CViewTransform& view) {
    if (!job || points.IsEmpty()) return;
    const std::vector<CPoint> page = ToPage(points, view);
    job->Polygon(page.data(), static_cast<int>(page.size()));
}

double PlotPatternLengthMM(int lineType) {
    double m = 3.0;
    if (lineType == 1) m = g_PlotDashLength1 / 10000.0;
    if (lineType == 2) m = g_PlotDashLength2 / 10000.0;
    if (lineType == 3) m = g_PlotDashLength3 / 10000.0;
    // A setting of 25000 gives 2.5 mm; one of 5000 gives 0.5 and is raised to 1.0, as is zero or a
    // negative one.
    return m < 1.0 ? 1.0 : m;
}

double GetPlotDashLength(int lineStyle) {
    switch (lineStyle) {
    case 1: return g_PlotStyleDashLength1 / 100.0;
    case 2: return g_PlotStyleDashLength2 / 100.0;
    case 3: return g_PlotStyleDashLength3 / 100.0;
    default: return 2.0;
    }
}
