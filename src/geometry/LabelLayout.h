// The layout rules that the dimension labels of the drafting templates and of
// the oldest design format share: the sideways shift of a measured stretch,
// and an angle label's radius and the middle angle its text stands at. The
// labels keep their own text measures and placements (they differ).
#pragma once

#include "platform/Types.h"

// The shift that moves the stretch from -> to sideways by |distance|: to the
// right of from -> to (the normal (dy, -dx)) for a distance of 0 or more, to
// the left for a negative one; none for a stretch shorter than one unit.
CSize LabelSideShift(const CPoint& from, const CPoint& to, int distance);
// The radius of an angle label whose shorter arm is that long: its distance
// while it fits, else 20 mm at the scale when that fits, else half the arm
// and one unit.
int LabelAngleRadius(int distance, int shorterArm, int scale);
// The middle of the arc between the arms' angles (radians, 0 to a full turn)
// that the direction flag chooses, within a full turn.
double LabelMiddleAngle(double a1, double a2, int direction);
