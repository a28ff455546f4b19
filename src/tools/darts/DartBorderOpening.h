// A dart's opening cut into a piece border: where along the border (taken
// closed, in one size) its two ends lie, which way round the opening runs,
// and the border's control points inside it giving way to the dart's ends.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

class CGDPPoint;
class CGPCurve;
class CGTaperedDartBase;

// The border's polyline in the size, closed (its first point appended when
// the last differs).
CPointList ClosedBorderPolyline(CGPCurve* border, int size);

// The length along the closed polyline from its first point to p, -1 when p
// does not lie on it.
double DistanceAlongBorder(int unitsPerMM, const CPointList& closed, const CPoint& p);

// The length forward (in border order) from `from` to `to` on a closed
// border of the given length.
double ForwardAlongBorder(double from, double to, double length);

// The control points whose points lie in the opening from `first` (at
// firstAt along the closed polyline of the size) forward to `second` (at
// secondAt), or within 0.05 mm of it, give way to two new control
// points on the dart's ends: the one where the border runs into the dart
// (type 32) on `first`, the one where it leaves it (type 64) on `second`;
// the border then starts where it leaves the dart. 0 and nothing changed
// when the border has no polyline in the size.
int OpenBorderBetween(CGPCurve* border, int size, CGDPPoint* first, double firstAt, CGDPPoint* second,
                      double secondAt, int unitsPerMM, int notify);

// The border's control points made again about a tapered dart on it, in the
// size. Each side's crossing is found segment by segment in border order:
// the first leg piece (O1 to K1), else the second (K1 to the apex), else the
// line from K1 on through O1, meeting the segment in exactly one point (the
// other side likewise with O2 and K2, K1's mirror about the dart's axis).
// There the border is cut: the parts outside the opening refitted with the
// border's own control points kept where the new ones fall on them, the
// border ending on O1 (type 32) and starting again on O2 (type 64), the
// segments between the legs gone. 1 when rebuilt (the dart marked changed in
// every size); 0 and nothing changed for a null border or dart, a missing
// point, a leg that meets no segment or an opening the cut cannot make.
int SpliceDartIntoBorder(int size, CGPCurve* border, CGTaperedDartBase* dart, int notify);
