// Small shared helpers of the early model's walks.
#pragma once

#include "legacy/OldCurveNode.h"

inline double EarlySq(double v) { return v * v; }
inline double EarlyDist2(double ax, double ay, double bx, double by) { return EarlySq(ax - bx) + EarlySq(ay - by); }
// A point run (its own node, then one copy per further size) and a fixed node.
inline bool EarlyIsRunCode(int c) { return (c >= 0 && c <= 6) || c == kOldIntermediate || c == kOldValueNode; }
inline bool EarlyIsFixedCode(int c) { return c >= kOldFixedFirst && c <= kOldFixedLast; }
inline bool EarlyNodeAt(const COldCurveNode* n, int x, int y) { return n->x == x && n->y == y; }

// The node of size i of a point's run (the point itself for 0); none when
// the run of size copies is shorter.
inline COldCurveNode* EarlySizeNode(COldCurveNode* point, int sizeIndex) {
    COldCurveNode* p = point;
    for (int i = 0; i < sizeIndex && p; ++i) {
        p = p->next;
        if (!p || p == point || p->Code() != kOldSizeCopy) return nullptr;
    }
    return p;
}

#include <algorithm>

inline void EarlyWiden(int x, int y, int* minX, int* maxX, int* minY, int* maxY) {
    *minX = std::min(*minX, x);
    *maxX = std::max(*maxX, x);
    *minY = std::min(*minY, y);
    *maxY = std::max(*maxY, y);
}
