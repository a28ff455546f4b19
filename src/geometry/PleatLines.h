// The lines of a knife pleat in one size, as the pieces of both old formats
// lay them: points 0 and 1 the centre (fold) line, 2 -> 3 and 4 -> 5 the two
// pleat lines from their start ends, 6 and 7 the fold peaks at the start and
// end, where the outline folded over along a pleat line meets the centre line.
// Stateless; every computed point is rounded with RoundClamp.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

class COutlineIndex;

// The shape points, by name.
enum EKnifePleatPoint { kPleatA, kPleatB, kPleatA1, kPleatB1, kPleatA2, kPleatB2, kPleatMA, kPleatMB };

// The middle of two points, each coordinate rounded.
CPoint PleatMid(CPoint a, CPoint b);
// An angle difference brought within one (format-sized) full turn of 0.
double PleatTurnNormalised(double k);
// The turn from the pleat line F-G to the outline walked `distance` from F
// (forwards for a positive one); false when the outline cannot be walked
// from F.
bool PleatFoldTurn(const CPointList& outline, CPoint f, CPoint g, double distance, double& k);
// Within 10 degrees of running straight on along the pleat line.
bool PleatTurnFlat(double k);
// The peak on the centre line A-B: G turned about F by k, its line from F met
// with A-B; `none` when they do not meet in one point.
CPoint PleatPeak(CPoint f, CPoint g, double k, CPoint a, CPoint b, CPoint none);

// The two pleat lines half the widths either side of the centre line A-B,
// the first on its left-hand normal; 0 for A and B at one place (no
// direction).
int PleatLinesCentred(CPoint (&p)[8], double wa, double wb);
// The other line laid from a line A-B that stays (the first for positive
// widths, the second for negative ones), the widths away along one direction
// from both ends so that the centre line is square to it; A and B become the
// middles. 0 for no direction or ends further apart than the line is long.
int PleatLinesByStayingLine(CPoint (&p)[8], int wa, int wb);

// The peaks of a pleat open at both ends on the outline it opens on; the
// fold side (non-zero: about the second line) picks the line, and the
// outline is probed one scale along it from each end. Nearly along the
// outline, or no outline to probe: the middles of the openings.
void PleatFoldPoints(const CPointList& outline, double scale, int foldSide, const CPoint (&p)[8], CPoint& ma,
                     CPoint& mb);
// The peak of an opening at A only, the same way from the start end alone.
CPoint PleatPeakAtA(const CPointList& outline, int scale, int foldSide, const CPoint (&p)[8]);

// The opening ends A1 and A2 made vertices of the (open) outline, each after
// the segment it lies within 5 units of unless it is a vertex already; then
// true when the counter-clockwise run from A1 to A2 is the longer one (the
// caller exchanges its two sides whole); runs that cannot be taken count 0.
// The vertices it added (null where it added none) go into `inserted`, so a
// caller working on a shared copy can take them out again.
bool PleatOpeningOnOutline(int scale, CPointList& outline, CPoint a1, CPoint a2, POSITION (&inserted)[2]);

// The moved point carried along the line from `from` through it onto the
// closed outline, to the crossing nearest to it on its side of `from` (per
// axis, a zero difference counting with the positive side); ok becomes 0
// when the line meets the outline only on the other side, and stays when it
// meets it nowhere. Nothing happens once ok is 0.
void PleatEndOntoOutline(CPoint from, CPoint& moved, const CPointList& closedOutline, int& ok);
// The same on an indexed outline, taken as closed.
void PleatEndOntoOutline(CPoint from, CPoint& moved, const COutlineIndex& outline, int& ok);

// A box pleat's peaks (points 6-9 of A, B, A1, B1, A2, B2, M1, N1, M2, N2):
// at each side line's end the outline's direction beyond it, mirrored across
// the side line and met with the middle line; the middle of the end and its
// centre point where the outline runs within 10 degrees of the side line (or
// cannot be walked from the end); kept where the lines do not meet. The end
// ones only when the pleat opens there (atB).
void BoxPleatPeaks(const CPointList& outline, double scale, bool atB, CPoint (&p)[10]);

// A box pleat's side lines and middle lines from its centre line A-B: the
// sides lean by c (the arccos of a quarter of the width difference over the
// length), the first by the widths' magnitudes, the second by their signed
// values, each half its width from A and B; the middle lines halve each side.
void BoxPleatLines(CPoint (&p)[10], int wa, int wb, double c);
