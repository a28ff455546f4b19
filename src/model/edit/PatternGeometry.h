// Piece geometry services the tools share: conversions between a piece's own
// coordinates and the work area, copies of design points, list lookups,
// shrinkage, grain-line regeneration and dart re-centring.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

class CGPattern;
class CGDPPoint;

// A piece point into the work area (the piece turned by its placement and
// moved by its offset and the view); without a piece the point itself.
CPoint PatternToWorkPoint(const CGPattern* pattern, int x, int y);
// The inverse; the round trip may differ by one unit on a turned piece.
CPoint WorkToPatternPoint(const CGPattern* pattern, int x, int y);
// A new design point with the point's colour and visibility: appended to the
// piece with its position in every size, or without a piece to the point's
// style at its base position in every size. NULL for no point.
CGDPPoint* CloneDesignPoint(CGPattern* pattern, const CGDPPoint* point);
// 0-based index of the first point equal to (x, y); -1 when absent.
int PointListIndexOf(int x, int y, const CPointList& list);

// Fabric shrinkage: every free design point of the piece (the grain line's
// ends excepted) is moved so that distances along the grain line, from the
// middle of the points' box, scale by (1 - oldX) / (1 - newX) and across it by
// (1 - oldY) / (1 - newY); then the new values are stored. A piece without a
// grain line or free points, or a shrinkage of 100 % or more (or not a
// number), old or new, is left as it is.
void ApplyShrinkage(CGPattern* pattern, double newY, double newX);
CPoint ShrinkPointAlongGrain(CPoint p, CPoint g1, CPoint g2, double oldY, double oldX, double newY, double newX);

class CGPPrimitive;
class CGStyle;
// 1 when the primitive is in the element list of every size.
int IsInEverySize(const CGPattern* pattern, const CGPPrimitive* primitive);
// The number of elements of size s whose kind equals the code.
int CountKindInSize(const CGPattern* pattern, int size, int kind);
// Pieces that are not shadows, in the style's list order. With wrap the search
// goes on from the other end for at most one round, so the piece itself may
// come back; NULL when there is none or the piece is not in the list.
CGPattern* FirstRealPattern(const CGStyle* style);
CGPattern* NextRealPattern(const CGPattern* pattern, int wrap);
CGPattern* PrevRealPattern(const CGPattern* pattern, int wrap);

// A new grain line for the piece: along the present grain line's direction,
// else across the border's work-area box in the default direction of the
// settings (which also gives the piece's arrow type). Its end points stand
// where the base size has them in every size. A piece without a border in the
// base size is left as it is.
void RegenerateGrainline(CGPattern* pattern);

// Puts a dart's dependent point back in the middle, in one size: the apex of
// V darts and the tip of tapered and diamond darts at the middle of the first
// two points, the second tip of an inner tapered dart onto the first. Only
// darts on a piece (kind 64); the dart is marked changed in that size.
void RecentreDartPoint(int size, CGPPrimitive* dart);

// A new design point of the target piece (colour 0, visible, not yet in its
// element list) at the point's position in each size carried from the source
// piece's frame through the work area into the target's, rounded once.
// Without a source the positions are taken as work-area positions.
CGDPPoint* CopyPointToPiece(CGPattern* target, const CGPattern* source, const CGDPPoint* point);

class CGNotchBase;
class CGDrillHole;
// The notch and drill settings on a new notch or drill hole: the notch gets
// the default type, depth, width, angle and output and no plaid matching; the
// drill hole the default operation and radius and keeps its plaid matching.
// Setting lengths are converted to the units of the item's style.
void ApplyNotchDefaults(CGNotchBase* notch);
void ApplyDrillDefaults(CGDrillHole* hole);
