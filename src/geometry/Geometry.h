// All of the geometry and drawing helpers in one include: the integer point
// and polyline functions, the view transforms and drawing, the length units.
#pragma once

#include "geometry/GeomConst.h"
#include "geometry/PointsLines.h"
#include "geometry/Distances.h"
#include "geometry/LengthUnits.h"
#include "geometry/PolylineLocate.h"
#include "geometry/TextMeasure.h"
#include "geometry/ViewDraw.h"
#include "geometry/MarkerText.h"
