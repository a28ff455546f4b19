// A plot on a 1600 mm roll in the plot's own orientation, given straight to
// the plot job: what the text benchmark and the plot tests start from.
#pragma once

#include "output/DevicePlotJob.h"

inline CPlotSettings RollPlotSettings(const char* driver) {
    CPlotSettings settings;
    settings.m_strDriverName = driver;
    settings.m_nPaperWidth = 1600;
    settings.m_nPaperLength = -1;
    settings.m_nOrientation = 1;
    return settings;
}

// A request of x by y mm named `name`.
inline CPlotRequest PlotRequestOf(double x, double y, const char* name) {
    CPlotRequest request;
    request.m_dExtentX = x;
    request.m_dExtentY = y;
    request.m_strName = name;
    return request;
}
