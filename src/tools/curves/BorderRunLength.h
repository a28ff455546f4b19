// Lengths along a piece border between two of its points, measured in one
// size, again and again while some of the border's points move: a segment
// (corner to corner) that holds none of the moving points keeps the polyline
// it was built with, so a trial costs the moving segments only.
#pragma once

#include "model/piece/GPCurve.h"
#include "platform/Types.h"

#include <vector>

class CGDPPoint;

namespace curve_adjust {

class CBorderRunLength {
public:
    // moving: the points whose positions may change between two Refresh calls.
    CBorderRunLength(const CGPCurve& curve, int size, const std::vector<CGDPPoint*>& moving = {});

    // Builds the moving segments again from the points' positions as they stand.
    void Refresh();
    // The border's whole length.
    double Perimeter() const { return m_dPerimeter; }
    // The length from a to b walking the border in its list order; -1 when
    // either is not one of its points.
    double Forward(const CGDPPoint* a, const CGDPPoint* b) const;
    // The shorter of the two ways between a and b; 0 when either is not one of its points.
    double Shorter(const CGDPPoint* a, const CGDPPoint* b) const;

private:
    struct CSegment {
        CCtrlPointList nodes;
        int type = 0;
        std::vector<const CGDPPoint*> points;
        std::vector<CPoint> polyline;
        double length = 0.0;
        bool moves = false;
    };
    void Build(CSegment& segment);
    void Sum();
    // How far along the border (list order, from the first segment's start) the point lies; -1 when not on it.
    double Along(const CGDPPoint* point) const;

    const CGPCurve& m_Curve;
    int m_nSize;
    std::vector<CSegment> m_Segments;
    std::vector<double> m_Starts;  // the length before each segment
    double m_dPerimeter = 0.0;
};

}  // namespace curve_adjust
