// The loop removal of the early cut line's working polygons, open to the
// tests and the bench: the indexed form the rebuild uses and the plain scan
// of every pair it is held equal to.
#pragma once

#include "legacy/early/EarlyCorner.h"

#include <vector>

// One size's polygon (its first n entries, a ring): wherever two segments
// cross or overlap, the smaller of the two loops collapses onto the crossing
// (a tie collapses the loop after the first segment). A segment box tree
// leaves out the pairs whose boxes, widened by the unit the crossing test
// allows beyond a segment, are apart; the result is the plain scan's.
void RemoveEarlyCutLoops(std::vector<CEarlySlot>& poly, int n);
// Every pair in order, kept as the reference of RemoveEarlyCutLoops.
void RemoveEarlyCutLoopsPlain(std::vector<CEarlySlot>& poly, int n);
