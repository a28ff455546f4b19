// A line met with the segments of a polyline one after the other, for the
// scans that walk the polyline in their own way (a list, or runs of an
// array). Each end's side of the line is worked out once and serves both its
// segments.
#pragma once

#include "geometry/PointsLines.h"
#include "platform/Lists.h"

#include <cmath>

class CLineCrossingScan {
public:
    // The line A·x + B·y + C = 0.
    CLineCrossingScan(double a, double b, double c) : m_a(a), m_b(b), m_c(c), m_margin(4.0 * std::hypot(a, b)) {}

    double Side(double x, double y) const { return m_a * x + m_b * y + m_c; }
    // How far to one side both ends of a segment lie when it is passed by.
    double Margin() const { return m_margin; }

    // The first end of the next segment.
    void From(CPoint s) {
        m_s = s;
        m_ds = Side(s.x, s.y);
    }
    // The segment from the last end to e: its crossing (code 1) appended to
    // found. A segment wholly on one side of the line, more than four units
    // from it, meets the line beyond its ends by at least that much: further
    // than the one-unit slack and the rounding of the crossing can reach.
    void To(CPoint e, CPointList& found) {
        const double de = Side(e.x, e.y);
        if (!((m_ds > m_margin && de > m_margin) || (m_ds < -m_margin && de < -m_margin))) {
            CPoint x;
            if (IntersectLineSegmentPt(m_a, m_b, m_c, m_s, e, x) == 1) found.AddTail(x);
        }
        m_s = e;
        m_ds = de;
    }

private:
    double m_a;
    double m_b;
    double m_c;
    double m_margin;
    CPoint m_s;
    double m_ds = 0.0;
};
