// A notch whose reference points are no longer on its curve (the curve was
// redrawn, points merged) is tied to the curve's control points again.
#pragma once

class CGNotchBase;

// Each reference point that has no control point on the notch's curve moves
// to the control point nearest to it in the base size (to the notch when the
// point is gone), the notch keeping its per-size values; every size is marked
// changed. 1 when a reference moved, 0 when nothing needed it or the curve
// has no control point.
int RelinkNotchToCurve(CGNotchBase* notch);
