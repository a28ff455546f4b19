// A piece's closed outline of one size kept for meeting lines with it: the
// points in an array, run after run of consecutive segments under one box.
// Items lay many lines across the same long outline in every size; a line
// passes most of the runs far off, and those are passed over as a whole
// instead of segment by segment down the list.
#pragma once

#include "platform/Lists.h"

#include <vector>

class CTplLineCrossings {
public:
    CTplLineCrossings() = default;
    // The outline as the piece keeps it, without its first point repeated.
    explicit CTplLineCrossings(const CPointList& outline);

    // The same points and order as IntersectLine2PPolyline(x1, y1, x2, y2,
    // outline closed by its first point, out).
    int CrossLine(int x1, int y1, int x2, int y2, CPointList& out) const;

private:
    struct CRun {
        double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    };
    std::vector<CPoint> m_points;  // closed: the first point again at the end
    std::vector<CRun> m_runs;      // run k: segments k * kRun to k * kRun + kRun - 1
};
