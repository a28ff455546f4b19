// Taking a control point off a border or inner border, shared by the adjust
// tool's border editing and its symmetry adjustment: which points may go and
// what goes with them.
#pragma once

class CGPattern;
class CGPCurve;
class CGPCtrlPoint;

// A point of an opening or an end of the piece's symmetry axis: neither it nor
// its tangents are taken off the curve.
bool IsPinnedBorderCtrlPoint(const CGPattern* piece, const CGPCtrlPoint* point);
// Whether a control point may leave its curve: not a point of an opening nor
// an end of the piece's symmetry axis, and the curve keeps more than three
// control points in a shape that allows it (several segments, a closed spline
// or a polygon).
bool CanRemoveBorderCtrlPoint(const CGPCurve* curve, const CGPCtrlPoint* point);
// What happens at the ends of a curve of several segments when its first or
// last control point goes.
enum class BorderEndRule {
    // Both ends lose their tangents, whichever end went.
    BothEnds,
    // The first gone: the new first becomes a straight point and loses its
    // tangents, with the last's. The last gone: the new last loses its
    // tangents, the first keeps its own.
    StraightStart,
};
// Takes it out without an undo entry: at the curve's closing join the ends
// lose their tangents by the rule; notches, darts, pleats and quilting
// standing on its point are deleted, and the point when nothing else uses it.
// False (nothing changed) when refused.
bool RemoveBorderCtrlPoint(CGPCurve* curve, CGPCtrlPoint* point, BorderEndRule rule = BorderEndRule::BothEnds);
