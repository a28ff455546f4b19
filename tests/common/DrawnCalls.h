// A recording device context's moves, lines and arcs in the plot job's
// words, so that one expectation serves the screen and the plotter.
#pragma once

#include "platform/RecordingDC.h"

#include <string>
#include <vector>

using CCalls = std::vector<std::string>;

inline CCalls Drawn(const CRecordingDC& dc) {
    CCalls out;
    for (const SDCCall& c : dc.GetCalls()) {
        std::string s;
        switch (c.kind) {
        case SDCCall::EKind::MoveTo: s = "MoveTo"; break;
        case SDCCall::EKind::LineTo: s = "LineTo"; break;
        case SDCCall::EKind::Arc: s = "Arc"; break;
        default: continue;
        }
        for (const CPoint& p : c.points) s += " " + std::to_string(p.x) + " " + std::to_string(p.y);
        out.push_back(s);
    }
    return out;
}
