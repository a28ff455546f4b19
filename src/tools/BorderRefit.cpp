// Old border control points taking the places of new ones that coincide.
#include "tools/BorderRefit.h"

#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/TKSTool.h"

#include <algorithm>

namespace {

// The length along the polyline from its first point to p; -1 off it.
double AlongPolyline(int unitsPerMM, const CPointList& polyline, const CPoint& p) {
    CPointList part;
    if (!PolylineStartToPoint(unitsPerMM, polyline, p.x, p.y, part)) return -1.0;
    return ExactPolylineLength(part);
}

int UnitsPerMMOf(const CGPCurve* border) {
    const CGPattern* piece = border ? border->GetPattern() : nullptr;
    const CGStyle* style = piece ? piece->GetStyle() : nullptr;
    return style ? style->GetUnitsPerMM() : 0;
}

}  // namespace

std::vector<CBorderSegmentAt> BorderSegmentsAt(CGPCurve* border, int size) {
    std::vector<CBorderSegmentAt> out;
    POSITION stop = nullptr;
    POSITION pos = border ? border->FindFirstCorner(&stop) : nullptr;
    CCtrlPointList points;
    for (int type; pos && (type = border->GetNextSegment(stop, &pos, &points)) != 0;) {
        CBorderSegmentAt segment;
        segment.points = points;
        segment.type = type;
        border->BuildSegmentPolyline(type, size, points, &segment.polyline);
        // A ring without a corner runs back to its first point.
        CPointList& line = segment.polyline;
        if (!stop && line.GetCount() > 1 && line.GetHead() != line.GetTail()) line.AddTail(CPoint(line.GetHead()));
        out.push_back(segment);
    }
    return out;
}

int FitPartKeyPoints(int unitsPerMM, const CPointList& part, const CPointList& positions, int segmentType,
                     CPointList* keys, int keepNoHistory) {
    const int u = unitsPerMM;
    keys->RemoveAll();
    CPointList samples = part;
    RemoveDuplicatePointsOpen(samples);
    if (samples.GetCount() <= 2) {
        *keys = samples;
        return SEG_STRAIGHT;
    }
    if (positions.GetCount() > 1 && positions.GetHead() == samples.GetHead() &&
        positions.GetTail() == samples.GetTail()) {
        *keys = positions;
        return segmentType;
    }
    CTKSTool::FilterPolylinePoints(samples, positions, keys);
    switch (segmentType) {
    case SEG_SPLINE:
    case SEG_SPLINE_NATURAL:
    case SEG_CLOSED_SPLINE:
        if (!FitSplineKeyPointsEx(u, samples, *keys, 0.05 * u, 0.1 * u, 0, CPoint(), 0, CPoint(), 0, keepNoHistory))
            *keys = samples;
        return SEG_SPLINE;
    case SEG_ARC:
    case SEG_CIRCLE:
        while (keys->GetCount() > 3) keys->RemoveAt(keys->FindIndex(1));
        while (keys->GetCount() < 3 && InsertFarthestKeyPoint(samples, *keys)) {
        }
        if (keys->GetCount() == 3) return SEG_ARC;
        *keys = samples;
        return SEG_STRAIGHT;
    case SEG_STRAIGHT:
    case SEG_POLYGON: *keys = samples; return SEG_STRAIGHT;
    default: return SEG_STRAIGHT;
    }
}

int MakePartCtrlPoints(int size, CGPCurve* border, const CCtrlPointList& segment, int segmentType, CPointList part,
                       CCtrlPointList* out, int keepNoHistory) {
    out->RemoveAll();
    RemoveDuplicatePointsOpen(part);
    const int u = UnitsPerMMOf(border);
    double length = 0.0;
    PolylineLengthEx(part, length);
    CGPattern* piece = border ? border->GetPattern() : nullptr;
    if (!piece || u <= 0 || segment.GetCount() <= 1 || part.GetCount() <= 1 || length < 0.1 * u) return 0;
    CPointList positions, keys;
    for (const CGPCtrlPoint* cp : segment)
        if (cp->m_pPoint) positions.AddTail(cp->m_pPoint->GetPos(size));
    const int type = FitPartKeyPoints(u, part, positions, segmentType, &keys, keepNoHistory);
    const int count = keys.GetCount();
    int i = 0;
    for (CPoint k : keys) {
        auto* point = new CGDPPoint(piece, g_LineColor, 0);
        point->SetPos(-1, k.x, k.y);
        piece->AddCtrlPoint(point);
        // Placed in the size, graded along the border as it was.
        border->GradePointAlongCurve(size, point);
        point->SetPos(size, k.x, k.y);
        // A new control point is a straight point until its run says otherwise.
        auto* cp = new CGPCtrlPoint(border);
        cp->m_pPoint = point;
        cp->m_nType = CPT_STRAIGHT;
        const bool end = i == 0 || i == count - 1;
        switch (type) {
        case SEG_SPLINE:
        case SEG_SPLINE_NATURAL:
        case SEG_CLOSED_SPLINE:
            if (i > 0) cp->m_nType = CPT_CURVE;
            cp->m_bGrading = end ? 1 : 0;
            break;
        case SEG_STRAIGHT:
        case SEG_POLYGON: cp->m_bGrading = 1; break;
        case SEG_ARC:
            if (count == 3) {
                if (i == 1) cp->m_nType = CPT_ARC;
                cp->m_bGrading = end ? 1 : 0;
            }
            break;
        case SEG_CIRCLE:
            if (count == 3) cp->m_nType = CPT_ARC;
            break;
        default: break;
        }
        out->AddTail(cp);
        ++i;
    }
    return out->GetCount();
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

int CutBorderAtOpening(int size, CGPCurve* border, const std::vector<CBorderSegmentAt>& segments,
                       const CBorderOpeningCut& cut, int keepNoHistory, int notify) {
    CGPattern* piece = border ? border->GetPattern() : nullptr;
    const int u = UnitsPerMMOf(border);
    const int n = static_cast<int>(segments.size());
    if (!piece || u <= 0 || !cut.into || !cut.out || cut.first < 0 || cut.first >= n || cut.second < 0 ||
        cut.second >= n)
        return 0;
    const CBorderSegmentAt& segA = segments[static_cast<std::size_t>(cut.first)];
    const CBorderSegmentAt& segB = segments[static_cast<std::size_t>(cut.second)];
    // Within one segment the opening runs forward; only a border of one
    // segment may have it run over the segment's start.
    bool wraps = false;
    if (cut.first == cut.second) {
        const double a = AlongPolyline(u, segA.polyline, cut.firstAt);
        const double b = AlongPolyline(u, segA.polyline, cut.secondAt);
        wraps = a >= 0.0 && b >= 0.0 && b < a;
        if (wraps && n > 1) return 0;
    }
    std::vector<CGDPPoint*> freed;
    auto refit = [&](const CBorderSegmentAt& s, const CPointList& part, CCtrlPointList* out) {
        MakePartCtrlPoints(size, border, s.points, s.type, part, out, keepNoHistory);
        ReuseCtrlPoints(size, s.points, *out, 0.1 * u, &freed);
    };
    auto own = [&](CGPCtrlPoint* cp) { return segA.points.Find(cp) || segB.points.Find(cp); };
    CCtrlPointList listA, listB;
    if (wraps) {
        // The opening holds the segment's start: what is left runs from
        // where the border leaves the dart on to where it runs into it.
        CPointList fromOut, part;
        PolylinePointToEnd(u, segA.polyline, cut.secondAt.x, cut.secondAt.y, fromOut);
        PolylineStartToPoint(u, fromOut, cut.firstAt.x, cut.firstAt.y, part);
        refit(segA, part, &listB);
    } else {
        CPointList partA, partB;
        PolylineStartToPoint(u, segA.polyline, cut.firstAt.x, cut.firstAt.y, partA);
        PolylinePointToEnd(u, segB.polyline, cut.secondAt.x, cut.secondAt.y, partB);
        refit(segA, partA, &listA);
        refit(segB, partB, &listB);
        if (listA.IsEmpty()) listA.AddTail(segA.points.GetHead());
        if (listB.IsEmpty()) listB.AddTail(segB.points.GetTail());
    }
    CCtrlPointList& intoList = wraps ? listB : listA;
    // An opening with no border left outside it, or whose two ends fall on
    // one control point, is no cut: what was made goes again.
    if (listB.IsEmpty() || intoList.GetTail() == listB.GetHead()) {
        for (const CCtrlPointList* list : {&listA, &listB})
            for (CGPCtrlPoint* cp : *list)
                if (!own(cp)) {
                    if (cp->m_pPoint) freed.push_back(cp->m_pPoint);
                    delete cp;
                }
        for (CGDPPoint* p : freed) piece->DeleteCtrlPointIfUnused(nullptr, p);
        return 0;
    }
    // The opening's ends stand on the dart's own points.
    // An own control point that carries an end now leaves its design point
    // behind: that goes where nothing else stands on it.
    auto takeEnd = [&](CGPCtrlPoint* cp, CGDPPoint* point, int type) {
        if (cp->m_pPoint && cp->m_pPoint != point) freed.push_back(cp->m_pPoint);
        cp->m_pPoint = point;
        cp->m_nType = type;
        cp->m_bGrading = 1;
    };
    takeEnd(intoList.GetTail(), cut.into, CPT_OPENING_FIRST);
    takeEnd(listB.GetHead(), cut.out, CPT_OPENING_SECOND);
    auto between = [&](int i) {
        if (cut.first == cut.second) return false;
        for (int k = (cut.first + 1) % n; k != cut.second; k = (k + 1) % n)
            if (k == i) return true;
        return false;
    };
    CCtrlPointList points;
    auto append = [&](const CCtrlPointList& list) {
        for (CGPCtrlPoint* cp : list)
            if (!points.Find(cp)) points.AddTail(cp);
    };
    if (wraps) {
        append(listB);
    } else {
        for (int i = 0; i < n; ++i) {
            if (i == cut.first) {
                append(listA);
                if (cut.first == cut.second) append(listB);
            } else if (i == cut.second) {
                append(listB);
            } else if (!between(i)) {
                append(segments[static_cast<std::size_t>(i)].points);
            }
        }
    }
    // The control points the cut leaves out go with what hangs on them, and
    // their design points where nothing else stands on them: a corner the
    // opening took away leaves no point behind.
    CCtrlPointList before;
    border->CopyCtrlPoints(&before);
    for (CGPCtrlPoint* cp : before)
        if (!points.Find(cp) && cp->m_pPoint) freed.push_back(cp->m_pPoint);
    border->SetCtrlPoints(points, notify);
    for (CGDPPoint* p : freed)
        if (p != cut.into && p != cut.out) piece->DeleteCtrlPointIfUnused(nullptr, p);
    border->SetModified(-1);
    return 1;
}
