// Builders of the synthetic styles the benchmarks share: a graded design point
// and a three-node curve line, added to a style or a piece.
#pragma once

#include "model/GDPLine.h"
#include "model/GDPPoint.h"

// A point graded by 50 units in x and 30 in y per size.
template <class Owner>
CGDPPoint* BenchPoint(Owner* owner, int sizes, int x, int y) {
    auto* p = new CGDPPoint(owner, 0, 1);
    for (int s = 0; s < sizes; ++s) p->SetPos(s, x + 50 * s, y + 30 * s);
    owner->AddCtrlPoint(p);
    return p;
}

// A curve line through three points.
template <class Owner>
void BenchLine(Owner* owner, CGDPPoint* a, CGDPPoint* b, CGDPPoint* c) {
    auto* line = new CGDPLine(owner, 0, 1);
    CGDCtrlPointList nodes;
    for (CGDPPoint* p : {a, b, c}) {
        auto* n = new CGDCtrlPoint();
        n->m_pPoint = p;
        n->m_nType = NODE_CURVE;
        nodes.AddTail(n);
    }
    line->SetNodes(nodes);
    owner->AddCtrlPoint(line);
}
