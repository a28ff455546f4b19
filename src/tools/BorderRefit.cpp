// Old border control points taking the places of new ones that coincide.
#include "tools/BorderRefit.h"

#include "geometry/Distances.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GPCtrlPoint.h"

#include <algorithm>

std::vector<CBorderSegmentAt> BorderSegmentsAt(CGPCurve* border, int size) {
    std::vector<CBorderSegmentAt> out;
    POSITION stop = nullptr;
    POSITION pos = border ? border->FindFirstCorner(&stop) : nullptr;
    if (!stop) return out;
    CCtrlPointList points;
    for (int type; (type = border->GetNextSegment(stop, &pos, &points)) != 0;) {
        CBorderSegmentAt segment;
        segment.points = points;
        segment.type = type;
        border->BuildSegmentPolyline(type, size, points, &segment.polyline);
        out.push_back(segment);
    }
    return out;
}

POSITION FindNearCtrlPoint(int size, const CGPCtrlPoint* old, const CCtrlPointList& list, double tolerance) {
    if (!old || !old->m_pPoint) return nullptr;
    const CPoint at = old->m_pPoint->GetPos(size);
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        const CGPCtrlPoint* cp = list.GetNext(pos);
        if (!cp || !cp->m_pPoint) continue;
        double exact = 0.0;
        PointDistanceEx(cp->m_pPoint->GetPos(size), at, exact);
        if (exact < tolerance) return here;
    }
    return nullptr;
}

void ReuseCtrlPoints(int size, const CCtrlPointList& old, CCtrlPointList& fresh, double tolerance,
                     std::vector<CGDPPoint*>* freed) {
    std::vector<CGDPPoint*> oldPoints;
    for (const CGPCtrlPoint* o : old)
        if (o) oldPoints.push_back(o->m_pPoint);
    for (CGPCtrlPoint* o : old) {
        if (!o || fresh.Find(o)) continue;
        const POSITION pos = FindNearCtrlPoint(size, o, fresh, tolerance);
        if (!pos) continue;
        CGPCtrlPoint* replaced = fresh.GetAt(pos);
        // An old control point never gives way here: only new ones do.
        if (old.Find(replaced)) continue;
        fresh.SetAt(pos, o);
        if (freed && replaced->m_pPoint &&
            std::find(oldPoints.begin(), oldPoints.end(), replaced->m_pPoint) == oldPoints.end())
            freed->push_back(replaced->m_pPoint);
        delete replaced;
    }
}
