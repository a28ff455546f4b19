// Moving one point of a line while the line keeps its length: the line's
// other inner points are drawn towards or pushed away from the chord between
// its ends, all by one factor, until the length is held. The fixed-length
// adjust tool and the merge adjustment share it.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

#include <vector>

class CGDPLine;
class CGDPPoint;

// Where the moved point and the inner points were when the point was taken:
// a target within 2 pixels of the moved point's origin puts every point back.
struct CKeepLengthOrigins {
    CPoint m_ptMove{0, 0};
    std::vector<CPoint> m_Inner;
};

// The design points of the line's nodes but the first and the last, each
// once, without the moved point; in node order.
std::vector<CGDPPoint*> KeepLengthInnerPoints(const CGDPLine* line, const CGDPPoint* moved);

// Moves the point to (x, y) in the size and reshapes the line there so that
// its length stays within 0.1 mm of the target (or within 1 mm when no factor
// does better); where neither holds, the move is refused and every point stays.
// 0 (nothing changed) for a missing line or point, a closed line, or ends
// that coincide in the size; else 1. The line's polylines are marked changed;
// the caller updates the moved points through their owner.
int MovePointKeepLength(int size, CGDPLine* line, CGDPPoint* point, int x, int y, double targetLength,
                        const CKeepLengthOrigins* origins = nullptr);
