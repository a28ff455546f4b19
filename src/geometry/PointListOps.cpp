// Small point-list operations shared by the drafting tools and the key-point fitting.
#include "geometry/PointListOps.h"

int FindPointIndexInArray(int x, int y, const CPoint* points, int count) {
    if (points == nullptr) return -1;
    for (int i = 0; i < count; ++i)
        if (points[i].x == x && points[i].y == y) return i;
    return -1;
}

void AppendPointsReversed(CPointList& target, const CPointList& source) {
    // AddHead of a whole list walks it from its tail, which is exactly this
    // operation; it also copies first when the source is the target.
    target.AddHead(source);
}
