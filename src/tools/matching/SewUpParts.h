// Point-list look-ups the walk-and-compare tool's sources share.
#pragma once

#include "platform/Lists.h"

namespace sewup {

inline bool SamePoint(CPoint a, CPoint b) { return a.x == b.x && a.y == b.y; }

// Compares exactly, without tolerance; an empty list holds nothing.
inline bool Holds(const CPointList& list, CPoint p) {
    for (POSITION pos = list.GetHeadPosition(); pos;)
        if (SamePoint(list.GetNext(pos), p)) return true;
    return false;
}

// Head and Tail need a list with at least one point; callers make sure of that beforehand.
inline CPoint Head(const CPointList& list) { return list.GetHead(); }
inline CPoint Tail(const CPointList& list) { return list.GetTail(); }

}  // namespace sewup
