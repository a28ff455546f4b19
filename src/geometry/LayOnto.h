// The move that lays one line onto another: a translation taking a1 to b1,
// then a turn about b1 from the direction a1→a2 to b1→b2 (no turn when either
// line has zero length).
#pragma once

#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "platform/Types.h"

struct CLayOnto {
    CPoint d, c;
    double cosA = 1.0, sinA = 0.0;

    CPoint Apply(CPoint p) const {
        CPoint q(p.x + d.x, p.y + d.y);
        RotatePointInPlace(q, c, sinA, cosA);
        return q;
    }

    static CLayOnto Of(CPoint a1, CPoint a2, CPoint b1, CPoint b2) {
        CLayOnto t;
        t.d = CPoint(b1.x - a1.x, b1.y - a1.y);
        t.c = b1;
        if (!AngleCosSin(a1, a2, b1, b2, t.cosA, t.sinA)) {
            t.cosA = 1.0;
            t.sinA = 0.0;
        }
        return t;
    }
};
