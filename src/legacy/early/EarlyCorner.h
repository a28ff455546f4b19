// The seam-allowance corner constructions of the early cut line: for one
// outline vertex V in one size, between the previous vertex P and the next N,
// the cut-line vertices of its corner type (0-21) written into the slots
// c … f-1 of the size's working polygon. Pure geometry on model integers;
// the walk that reserves the slots and cleans up afterwards is the cut-line
// builder's.
#pragma once

#include "platform/Types.h"

#include <vector>

// A slot of the working polygon: a point code, its position; code -1 marks it
// for removal; reserved: an extra slot the walk added (its seam record's type -1).
struct CEarlySlot {
    int code = 0;
    int x = 0;
    int y = 0;
    bool reserved = false;
};

struct CEarlyCorner {
    int type = 6;
    CPoint v, p, n;
    int a = 0;          // the width of the edge leaving V
    int b = 0;          // the width of the edge arriving at V
    int extension = 0;  // the high 16 bits of the type word as stored
};

// Extra slots the walk reserves for a type (types outside 0-21 are plain: 0).
int EarlyCornerExtraSlots(int type);

// The plain vertex (type 6, an intermediate node): 1 when written; 2 when the
// offset lines are parallel and distinct and slot c+1 is not reserved: the
// caller inserts one slot after c in every size, then calls again.
int BuildEarlyPlainVertex(const CEarlyCorner& corner, std::vector<CEarlySlot>& slots, int c, int f);

// A typed corner (0-5, 7-21; others are the plain vertex, answered as it is).
// Removal marks are made only when firstSize is set.
int BuildEarlyCorner(const CEarlyCorner& corner, std::vector<CEarlySlot>& slots, int c, int f, bool firstSize);
