// Builders of the synthetic styles the benchmarks share: a graded design point,
// a three-node curve line, added to a style or a piece, and a piece with a wavy
// graded border carrying seam allowances.
#pragma once

#include "model/piece/GBorder.h"
#include "model/piece/GGrainLine.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GVDart.h"

#include <cmath>

// A point graded by 50 units in x and 30 in y per size.
template <class Owner>
CGDPPoint* BenchPoint(Owner* owner, int sizes, int x, int y) {
    auto* p = new CGDPPoint(owner, 0, 1);
    for (int s = 0; s < sizes; ++s) p->SetPos(s, x + 50 * s, y + 30 * s);
    owner->AddCtrlPoint(p);
    return p;
}

// A line through the points, every node of one type.
template <class Owner, class Points>
CGDPLine* BenchNodeLine(Owner* owner, const Points& points, int nodeType) {
    auto* line = new CGDPLine(owner, 0, 1);
    CGDCtrlPointList nodes;
    for (CGDPPoint* p : points) {
        auto* n = new CGDCtrlPoint();
        n->m_pPoint = p;
        n->m_nType = nodeType;
        nodes.AddTail(n);
    }
    line->SetNodes(nodes);
    owner->AddCtrlPoint(line);
    return line;
}

// A curve line through three points.
template <class Owner>
CGDPLine* BenchLine(Owner* owner, CGDPPoint* a, CGDPPoint* b, CGDPPoint* c) {
    CGDPPoint* const points[] = {a, b, c};
    return BenchNodeLine(owner, points, NODE_CURVE);
}

// A V-dart on two leg points of the border, its dart line straight from the
// leg start to the apex, in every size.
inline CGVDart* BenchVDart(CGPCurve* border, CGDPPoint* legStart, CGDPPoint* legEnd, CGDPPoint* apex) {
    CGPattern* piece = border->GetPattern();
    CGDPPoint* const ends[] = {legStart, apex};
    auto* dart = new CGVDart(piece);
    dart->SetParams(CVDartParams{border, legStart, legEnd, apex, BenchNodeLine(piece, ends, NODE_CORNER), 1500});
    piece->AddPrimitive(dart);
    piece->AddToSize(-1, dart);
    return dart;
}

// A new piece of the style whose border is a wavy closed outline of n points
// about a circle, graded 0.5 % a size about the middle size: spline runs between
// corners on every tenth point, each corner drawn out to a tip of about 100
// degrees. Every fifth point carries a seam record of 10 mm: a mitre on the
// curves, and at the corners the shaped corner types in turn (extension 15 mm).
// Shaped corners are only made where a piece has a real corner; on a nearly
// straight or reflex bend their shapes would notch or cut across the outline.
inline CGBorder* BenchBorderPiece(CGStyle* style, int sizes, int n, int radius, CPoint centre) {
    auto* piece = new CGPattern(style);
    style->AddPattern(piece);
    auto* border = new CGBorder(piece);
    piece->AddPrimitive(border);
    piece->AddToSize(-1, border);
    const int u = style->GetUnitsPerMM();
    // The order puts varied shapes on the first corners of small pieces.
    static constexpr int kCornerTypes[] = {1, 4, 7, 12, 2, 6, 9, 10, 13, 3, 5, 8, 11};
    const double step = 2.0 * 3.14159265358979 / n;
    for (int i = 0; i < n; ++i) {
        const bool corner = i % 10 == 0;
        const double a = step * i;
        double r = radius * (1.0 + 0.08 * std::sin(7.0 * a));
        // Out by 0.8 of the spacing of the points: a tip of about 100 degrees.
        if (corner) r += 0.8 * radius * step;
        auto* point = new CGDPPoint(piece, 0, 0);
        for (int s = 0; s < sizes; ++s) {
            const double g = 1.0 + 0.005 * (s - sizes / 2);
            point->SetPos(s, centre.x + static_cast<int>(r * g * std::cos(a)),
                          centre.y + static_cast<int>(r * g * std::sin(a)));
        }
        piece->AddCtrlPoint(point);
        auto* c = new CGPCtrlPoint(border);
        c->m_nType = corner ? CPT_CORNER : CPT_CURVE;
        c->m_pPoint = point;
        if (i % 5 == 0)
            c->m_pSeam = new CGSeamAllowance(c, 10 * u, 10 * u, corner ? kCornerTypes[(i / 10) % 13] : 1, 15 * u,
                                             nullptr);
        border->AddCtrlPointTail(c, 0);
    }
    border->SetModified(-1);
    return border;
}

// A wavy bordered piece (as above) with a horizontal grain line of 120 mm
// through its centre, placed in the work area.
inline CGBorder* BenchPlacedBorderPiece(CGStyle* style, int sizes, int n, int radius, CPoint centre) {
    CGBorder* border = BenchBorderPiece(style, sizes, n, radius, centre);
    CGPattern* piece = border->GetPattern();
    CGDPPoint* a = BenchPoint(piece, sizes, centre.x - 6000, centre.y);
    CGDPPoint* b = BenchPoint(piece, sizes, centre.x + 6000, centre.y);
    auto* grain = new CGGrainLine(piece, a, b);
    piece->AddPrimitive(grain);
    piece->AddToSize(-1, grain);
    piece->SetPlacement(1, CPoint(0, 0), CPoint(0, 0), 0.0);
    return border;
}
