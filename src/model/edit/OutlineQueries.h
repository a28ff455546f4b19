// Small queries the tools share on a piece curve (its ring of control points)
// and on an assistant curve or design line (its nodes): neighbours along the
// outline, grading flags, corner classes, new control points, and the lengths
// along the outline from two of its points to a picked place.
#pragma once

class CGPPrimitive;
class CGPCurve;
class CGAssistantCurve;
class CGDPLine;
class CGDPPoint;
class CGPCtrlPoint;
class CGDCtrlPoint;

int CountCtrlPoints(const CGPCurve* curve);
int CountGradingCtrlPoints(const CGPCurve* curve);
// The nodes with the grading flag on the assistant curve's line.
int CountGradingNodes(const CGAssistantCurve* curve);

// The queries below take a piece curve or an assistant curve; any other
// primitive answers as an empty outline. A piece curve is a closed ring; an
// assistant curve wraps only when its line is closed.
// The design point after (before) the first control point or node on the
// point; NULL when the point is not on the outline or an open end is reached.
CGDPPoint* NextOutlinePoint(const CGPPrimitive* curve, const CGDPPoint* point);
CGDPPoint* PrevOutlinePoint(const CGPPrimitive* curve, const CGDPPoint* point);
// The grading flag of the last control point or node on the point; 0 if none.
int GradingFlagOfPoint(const CGPPrimitive* curve, const CGDPPoint* point);
// 1 when a control point or node stands on the point (tangent points aside).
int OutlineUsesPoint(const CGPPrimitive* curve, const CGDPPoint* point);

CGPCtrlPoint* CtrlPointOfPoint(const CGPCurve* curve, const CGDPPoint* point);
// The first control point whose design point is at (x, y) in the size.
CGPCtrlPoint* CtrlPointAtPosition(const CGPCurve* curve, int size, int x, int y);
// The control point whose design point is nearest (x, y) in the size, when
// no farther than the tolerance (model units); the first of equals.
CGPCtrlPoint* CtrlPointNearPosition(const CGPCurve* curve, int size, int x, int y, double tol);
CGDCtrlPoint* NodeOfPoint(const CGAssistantCurve* curve, const CGDPPoint* point);

// Corner classes: 1 corner, 2 curve point, 3 arc point or a corner ending an
// arc (an arc point then a corner next to it on either side), 4 a type-16
// point when the curve has several, 6 a dart or pleat opening (control points)
// or an open end (nodes); 0 for a point not on the outline or another type.
int CornerClassOfCtrlPoint(const CGPCurve* curve, const CGPCtrlPoint* point);
int CornerClassOfNode(const CGAssistantCurve* curve, const CGDCtrlPoint* node);

// A control point of the curve on the point, not yet in its list: type 2 when
// curvePoint is set, else 1, with the grading flag given. NULL without a curve
// or a point.
CGPCtrlPoint* NewCtrlPoint(CGPCurve* curve, int grading, int curvePoint, CGDPPoint* point);

// Lengths along the outline in a size: (x, y) is located within tol (snapped
// to a vertex or onto a segment); toPoint is the length from a's point to it
// and fromPoint from it on to b's point, walking the closed outline
// counter-clockwise (an open line in whichever direction joins the two). A
// length whose two ends coincide is 0. Result 1, or 0 (both lengths 0) when
// the place or a point is not on the outline.
int LengthsToPointOnCurve(CGPCurve* curve, int size, double tol, int x, int y, const CGPCtrlPoint* a,
                          const CGPCtrlPoint* b, int* toPoint, int* fromPoint);
int LengthsToPointOnLine(CGDPLine* line, int size, double tol, int x, int y, const CGDCtrlPoint* a,
                         const CGDCtrlPoint* b, int* toPoint, int* fromPoint);
// The same after moving *a back to the nearest grading point at or before it
// and *b on to the nearest at or after it (round the ring; an open line's walk
// stops at its ends). 0 when no grading point is reached either way; *a and *b
// are changed only on success.
int LengthsBetweenGradingPointsOnCurve(CGPCurve* curve, int size, double tol, int x, int y, CGPCtrlPoint** a,
                                       CGPCtrlPoint** b, int* toPoint, int* fromPoint);
int LengthsBetweenGradingNodesOnLine(CGDPLine* line, int size, double tol, int x, int y, CGDCtrlPoint** a,
                                     CGDCtrlPoint** b, int* toPoint, int* fromPoint);
