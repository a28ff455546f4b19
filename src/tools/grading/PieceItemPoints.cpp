#include "tools/grading/PieceItemPoints.h"

#include "geometry/Distances.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GPPrimitive.h"

CPointList HoleRowPositions(CGPPrimitive* row, int size) {
    CPointList out;
    if (!row || size < 0 || size >= row->GetSizeSlotCount()) return out;
    // The counts are read from the placed holes: a row marked changed is
    // placed again first.
    if (row->IsBoundsStale(size)) row->Rebuild(size);
    if (row->GetKind() == PK_DRILL_HOLE) {
        auto* hole = static_cast<CGDrillHole*>(row);
        for (int i = 0; i < hole->GetHoleCount(size); ++i) {
            CPoint at;
            CGDrillAttr attributes;
            if (hole->GetHole(size, i, &at, &attributes)) out.AddTail(at);
        }
    } else if (row->GetKind() == PK_BUTTONHOLE) {
        auto* hole = static_cast<CGButtonHole*>(row);
        for (int i = 0; i < hole->GetHoleCount(size); ++i) {
            CGButtonHoleAttr attributes;
            if (hole->GetHoleAttributes(size, i, &attributes)) out.AddTail(attributes.GetPosition());
        }
    }
    return out;
}

CPointList NotchRecordPoints(CGNotchBase* notch, int size) {
    CPointList out;
    CGNotchGeometryList records;
    notch->GetGeometry(size, &records);
    for (POSITION pos = records.GetHeadPosition(); pos;) out.AddTail(records.GetNext(pos).m_Base);
    return out;
}

int NearestIndex(const CPointList& points, CPoint p) {
    int best = -1, i = 0;
    int bestDistance = 0;
    for (POSITION pos = points.GetHeadPosition(); pos; ++i) {
        const int d = PointDistance(points.GetNext(pos), p);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

std::vector<CPoint> IndexedPositions(int sizes, int index, const std::function<CPointList(int)>& points,
                                     const std::function<CPoint(int)>& fallback) {
    std::vector<CPoint> out;
    for (int s = 0; s < sizes; ++s) {
        const CPointList list = points(s);
        POSITION at = index >= 0 ? list.FindIndex(index) : nullptr;
        out.push_back(at ? list.GetAt(at) : fallback(s));
    }
    return out;
}
