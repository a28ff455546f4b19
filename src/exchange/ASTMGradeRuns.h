// The runs between grading points of a list of control points or line nodes:
// the design points inside each run get their places in every size from the
// movement of the run's two ends. The walk does not wrap.
#pragma once

#include "model/edit/ElementUpdate.h"

template <class List, class IsGrading, class Bits>
void GradeGradingRuns(const List& points, IsGrading isGrading, Bits bits) {
    CDesignPointRun run;
    int startBits = 0;
    for (const auto* point : points) {
        if (!isGrading(point)) {
            if (!run.empty()) run.push_back(point->m_pPoint);
            continue;
        }
        if (!run.empty()) {
            run.push_back(point->m_pPoint);
            if (run.size() > 2) RefitSectionPoints(-1, run, startBits, bits(point));
        }
        run.assign(1, point->m_pPoint);
        startBits = bits(point);
    }
}
