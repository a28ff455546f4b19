// The geometry of a pleat in one size: the lines that touch the circles of the
// half amounts at the two ends of a pleat line, the pleat's two edges and its
// fold line, the rigid motion that opens a piece at a through pleat, and the
// crossing tests the pleat tool shares. Stateless free functions on integer
// model units; every computed point is rounded with RoundClamp.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

// Half of a pleat amount, rounded: a pleat of amount w spreads each end by w / 2
// on either side of the touching line.
int PleatHalfAmount(int amount);

// The reflection of x about the line l1-l2 (2 · foot - x); x itself when l1 and
// l2 coincide.
CPoint ReflectPoint(const CPoint& l1, const CPoint& l2, const CPoint& x);

// The touching points of the common tangents of the circles (a, ra) and (b, rb),
// the point on a first in each pair: the two outer tangents, then, when the
// circles lie apart, the two inner ones. When one circle holds the other, or the
// centres coincide, nothing is produced and out is left unchanged.
void CommonTangentPoints(const CPoint& a, int ra, const CPoint& b, int rb, CPointList& out);

// The two points where the lines from e touch the circle (c, r); out is emptied
// first and stays empty when e lies inside the circle.
void TangentPointsFromPoint(const CPoint& c, int r, const CPoint& e, CPointList& out);

// The two lines t1-t2 and t3-t4 at distance a from p and b from q (negative
// amounts count as 0), as four points t1 t2 t3 t4 with t1, t3 belonging to p.
// Both amounts 0 give p, q, p, q. 0 with out emptied when no such lines exist
// (one circle holds the other, or p and q coincide).
int TwoCircleEdgePoints(const CPoint& p, const CPoint& q, int a, int b, CPointList& out);

// The two edges and the fold line of one pleat, with its four points in order:
// the first edge's upper and lower point, the second edge's upper and lower point.
struct PleatEdges {
    CPointList sideA;
    CPointList sideB;
    CPointList fold;
    CPointList points;
};

// A through pleat on the pleat line (upper end first when upperFirst, else the
// last point is the upper end) with half amounts c at the upper and d at the
// lower end: the first edge is the line, the second its mirror image about the
// touching line farther from the fixed point, and the fold line runs between
// them with a point every millimetre (unitsPerMm model units). Zero amounts at
// both ends give a pleat of no width whose edges and fold equal the line. 0
// when the edges cannot be formed: the edges and the fold then all equal the
// line (no width in that size).
int ComputeThroughEdge(int unitsPerMm, const CPointList& line, int upperFirst, int c, int d,
                       const CPoint& fixedPoint, PleatEdges& out);

// A one-sided pleat on a pleat line that starts on the border (its first point)
// with half amounts c at the first and d at the last point. Shape 1 folds to one
// side, 2 to the other, 0 to both sides with the pleat line in the middle. The
// side lines bend the same way as the line. No fold line is formed. 0 when the
// edges cannot be formed: points p, q, p, q, side A the line, side B empty.
int ComputeOneSidedEdge(const CPointList& line, int shape, int c, int d, PleatEdges& out);

// The midpoints of two edges from their first points to their last, one every
// millimetre of arc length while both edges reach that far; the ends' midpoints
// alone when both edges are straight. out is emptied; it stays empty when either
// edge has fewer than two points.
void BuildFoldLine(int unitsPerMm, const CPointList& a, const CPointList& b, CPointList& out);

// The motion that carries polyline a onto polyline b: first moved by shift, then
// turned about centre. The identity for polylines of fewer than two points or
// ends that coincide.
struct PleatMotion {
    CPoint shift{0, 0};
    CPoint centre{0, 0};
    double sine = 0.0;
    double cosine = 1.0;
};
PleatMotion RigidMotion(const CPointList& a, const CPointList& b);
// in moved by the motion; out may be in itself.
void ApplyPleatMotion(const PleatMotion& motion, const CPointList& in, CPointList& out);

// 1 unless the line through l1 and l2 crosses the segment s1-s2 within its extent.
int LineMissesSegment(const CPoint& s1, const CPoint& s2, const CPoint& l1, const CPoint& l2);
// 1 unless the segment crosses one of the polyline's segments inside both; 1 for
// a polyline of fewer than two points.
int SegmentMissesPolyline(const CPoint& s1, const CPoint& s2, const CPointList& polyline);

#include <vector>

// The order of through-pleat lines from the fixed point outwards: the line
// farthest from it last, then the others by how closely they follow that line,
// the closest next to it. Indices into lines; fewer than two lines keep theirs.
std::vector<int> OrderPleatLines(const std::vector<CPointList>& lines, const CPoint& fixedPoint);
// Per line, whether it runs against the first line (turned by more than a
// quarter turn from its direction, first point to last) and must be reversed
// to run alike; never the first line itself.
std::vector<bool> LinesAgainstFirst(const std::vector<CPointList>& lines);
// 1 when the line's first point is nearer the fixed point than its last: the
// upper amount then belongs to the first point.
int IsUpperAtHead(const CPointList& line, const CPoint& fixedPoint);

// The fixed point of through pleats from the right-click point `click`: the
// pleat lines' ends located on the closed border within tol (the lines taken
// as turned alike); one line splits the border into two parts, and the part
// whose outline (closed by its chord) holds the click, else the nearer one, is
// the fixed side; with more lines the fixed side is the nearer of the two
// border stretches between a first and a last end next to each other. The
// point lies on that part at 1/100 of its length from its end nearer the
// click. Any other case (an end off the border, no two such stretches) keeps
// the click. scale: model units per millimetre.
CPoint PlaceThroughFixedPoint(const CPointList& border, const std::vector<CPointList>& lines, CPoint click,
                              double tol, int scale);
