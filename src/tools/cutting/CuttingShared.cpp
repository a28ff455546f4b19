// The cutting family's shared geometry.
#include "tools/cutting/CuttingShared.h"

#include "geometry/Offsets.h"

namespace cutting {

void ClipLineByOutline(int unitsPerMM, CPointList polyline, bool closed, const CPointList& outline,
                       CPointListArray& parts) {
    // A closed line may come out of the clipping split at its first point. With fewer than two
    // parts, or a polyline whose ends differ, there is nothing to join.
    ClipPolylineByOutline(unitsPerMM, polyline, outline, parts);
    if (!closed || parts.GetSize() < 2 || polyline.GetCount() < 3 || polyline.GetHead() != polyline.GetTail()) return;
    const CPoint start = polyline.GetHead();
    int from = -1, to = -1;
    for (int k = 0; k < parts.GetSize(); ++k) {
        if (parts[k].GetCount() < 2) continue;
        if (from < 0 && parts[k].GetHead() == start) from = k;
        if (to < 0 && parts[k].GetTail() == start) to = k;
    }
    if (from < 0 || to < 0 || from == to) return;
    CPointList joined = parts[to];
    POSITION pos = parts[from].GetHeadPosition();
    // The shared first point is stepped over: B C S and S D E join to B C S D E, with S once.
    parts[from].GetNext(pos);
    while (pos) joined.AddTail(parts[from].GetNext(pos));
    parts[from].Swap(joined);
    parts.RemoveAt(to);
}

}  // namespace cutting
