// All of the geometry and drawing helpers in one include: the integer point
// and polyline functions, the view transforms and drawing, the length units.
#pragma once

#include "geometry/GeomConst.h"
#include "geometry/PointsLines.h"
#include "geometry/Distances.h"
#include "geometry/LengthUnits.h"
#include "geometry/PolylineLocate.h"
#include "geometry/TextMeasure.h"
#include "geometry/Placement.h"
#include "geometry/ViewTransform.h"
#include "geometry/ViewDraw.h"
#include "geometry/MarkerText.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "geometry/Offsets.h"
#include "geometry/PointListOps.h"
#include "geometry/OutlineVertex.h"
#include "geometry/Splines.h"
#include "geometry/KeyPoints.h"
