// Readable failure messages for the platform's point and rectangle types.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

#include <ostream>

// GoogleTest finds these overloads by argument-dependent lookup when it prints a compared value,
// so they must stay in the namespace of their types.
inline void PrintTo(const CPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const CDPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const CRect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline void PrintTo(const CPointList& l, std::ostream* os) {
    *os << "{";
    // Each point brings its own leading space, so an empty list prints as "{ }".
    for (const CPoint& p : l) *os << " (" << p.x << ", " << p.y << ")";
    *os << " }";
}
