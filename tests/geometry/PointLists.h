// Point lists the geometry tests build from brace lists, and the square most
// of them work on.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

#include <initializer_list>

inline CPointList L(std::initializer_list<CPoint> pts) { return CPointList(pts); }

// The square with corners (0, 0) and (100, 100).
inline const CPointList kSquare = L({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
