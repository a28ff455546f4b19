// Plot order optimisation. With the plot settings' "optimise plot order" on,
// the plot job queues each page tile's strokes per pen and flushes them here
// at the page's end: dense polylines thinned by the plot quality, the strokes
// of a text kept together, groups of the same pen merged, paths that meet
// end to end joined, small marks that cross a closed outline folded into it,
// the paths of each pen ordered by nearest start, then everything written to
// the driver with one pen selection per group.
#pragma once

#include "output/PlotDriver.h"

#include <vector>

// A pen as the job requests it.
struct CPlotPen {
    int pen = 0, lineType = 0;
    double width = 0, pattern = 0;
    int tool = 0;  // 0 pen, 1 knife, 2 second tool
    bool operator==(const CPlotPen&) const = default;
};

struct CStrokePath {
    int strokeKind = 1;  // 1 an ordinary stroke, 0 a stroke of a text
    int closed = 0;
    CRect bounds{0, 0, 0, 0};
    CPoint first{0, 0}, last{0, 0};  // for a text run, last is the run's end
    std::vector<CStrokePath> children;  // the further strokes of a text run
    std::vector<CPoint> points;         // driver coordinates

    // Moves to the first point and draws through the rest, then the children.
    void Output(CPlotDriver& driver) const;
};

struct CStrokeGroup {
    CPlotPen pen;
    bool hasColour = false;
    COLORREF colour = 0;
    std::vector<CStrokePath> paths;
};

struct CPlotOrderSettings {
    double unitsPerMM = 40.0;
    int quality = 4;  // 0 coarse to 4 best
    bool singlePen = false;
    bool digitalCutter = false;
};

namespace PlotOrder {
// Drops the points that lie within `tolerance` of the line kept; segments
// over 5 mm stay whole.
std::vector<CPoint> SimplifyPath(const std::vector<CPoint>& points, double tolerance, double unitsPerMM);
double PointSegmentDistance(CPoint p, CPoint a, CPoint b);
bool IntersectSegments(CPoint p1, CPoint p2, CPoint p3, CPoint p4, CPoint* x);

void SimplifyQueuedPaths(std::vector<CStrokeGroup>& groups, const CPlotOrderSettings& settings);
void PrepareQueuedPaths(std::vector<CStrokeGroup>& groups, const CPlotOrderSettings& settings);
void MergeSmallCrossingPaths(std::vector<CStrokeGroup>& groups, const CPlotOrderSettings& settings);
void OrderPathsNearest(std::vector<CStrokeGroup>& groups);
void OutputQueuedPaths(const std::vector<CStrokeGroup>& groups, CPlotDriver& driver);
// All of it in order, as the page's end runs it; a digital cutter gets only
// the thinning.
void Flush(std::vector<CStrokeGroup>& groups, const CPlotOrderSettings& settings, CPlotDriver& driver);
}  // namespace PlotOrder
