// Moving references between lines and onto nodes, and the nearest hole,
// buttonhole and drawn notch queries.
#include "model/edit/ReferenceEditing.h"

#include "geometry/Distances.h"
#include "geometry/RectMapping.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GButtonHole.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/kinds/GDrillHole.h"
#include "model/elements/GLengthRecord.h"
#include "model/piece/GPCurve.h"
#include "model/elements/GStyle.h"
#include "model/edit/PatternGeometry.h"

#include <vector>

namespace {

std::vector<CGDPPoint*> NodePoints(const CGDPLine* line) {
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    std::vector<CGDPPoint*> points;
    for (const CGDCtrlPoint* n : nodes) points.push_back(n->m_pPoint);
    return points;
}

std::vector<CGDPPoint*> CtrlPointPoints(const CGPCurve* curve) {
    CCtrlPointList list;
    curve->CopyCtrlPoints(&list);
    std::vector<CGDPPoint*> points;
    for (const CGPCtrlPoint* p : list) points.push_back(p->m_pPoint);
    return points;
}

// The candidate whose position in the size is nearest the point's (the first
// of equally near ones); NULL when there is none to compare.
CGDPPoint* NearestOf(const std::vector<CGDPPoint*>& candidates, const CGDPPoint* point, int size) {
    if (!point || size < 0 || size >= point->GetPosCount()) return nullptr;
    CPointList positions;
    std::vector<CGDPPoint*> listed;
    for (CGDPPoint* c : candidates) {
        if (!c || size >= c->GetPosCount()) continue;
        positions.AddTail(c->GetPos(size));
        listed.push_back(c);
    }
    if (listed.empty()) return nullptr;
    const CPoint at = point->GetPos(size);
    int distance = 0;
    const CPoint nearest = NearestPointInList(at.x, at.y, positions, distance);
    const int i = PointListIndexOf(nearest.x, nearest.y, positions);
    return i < 0 ? nullptr : listed[static_cast<std::size_t>(i)];
}

int BaseSizeOf(const CGStyle* style) { return style ? style->GetBaseSizeIndex() : -1; }

// The start and end point of a row on a line that are not points of the line
// move to its nearest nodes. Absent references stay absent.
void SnapRowRefs(CGHoleRow* row) {
    auto* line = dynamic_cast<CGDPLine*>(row->GetAnchor());
    if (!line) return;
    CGDPPoint *start = nullptr, *end = nullptr;
    row->GetRefs(&start, &end);
    const bool startOn = !start || line->UsesElement(start);
    const bool endOn = !end || line->UsesElement(end);
    if (startOn && endOn) return;
    const std::vector<CGDPPoint*> nodes = NodePoints(line);
    const int base = BaseSizeOf(row->GetStyle());
    // Both targets first: replacing one reference must not move the other.
    CGDPPoint* newStart = startOn ? start : NearestOf(nodes, start, base);
    CGDPPoint* newEnd = endOn ? end : NearestOf(nodes, end, base);
    CHoleRowParams params;
    row->GetParams(&params);
    if (newStart) params.startPoint = newStart;
    if (newEnd) params.endPoint = newEnd;
    row->SetParams(params);
}

}  // namespace

void SnapButtonholeRefsToNodes(CGButtonHole* buttonhole) {
    if (buttonhole) SnapRowRefs(buttonhole);
}

void SnapDrillRefsToNodes(CGDrillHole* hole) {
    if (hole) SnapRowRefs(hole);
}

void ReplacePrimitiveLine(CGPPrimitive* primitive, CGDPPrimitive* oldElement, CGDPPrimitive* newElement) {
    if (!primitive || !oldElement || !newElement) return;
    if (auto* hole = dynamic_cast<CGHoleRow*>(primitive)) {
        if (hole->GetAnchor() != oldElement) return;
        hole->ReplaceElement(oldElement, newElement);
        SnapRowRefs(hole);
    } else if (auto* curve = dynamic_cast<CGAssistantCurve*>(primitive)) {
        // An assistant curve wraps a design line and nothing else.
        auto* line = dynamic_cast<CGDPLine*>(newElement);
        if (line && curve->GetLine() == oldElement) curve->SetLine(line);
    }
}

void SnapNotchRefsToCtrlPoints(CGNotchBase* notch) {
    if (!notch) return;
    CNotchPlacement p;
    notch->GetPlacement(&p);
    if (!p.curve || !p.pointA) return;
    const std::vector<CGDPPoint*> points = CtrlPointPoints(p.curve);
    const int base = BaseSizeOf(notch->GetStyle());
    CGDPPoint* a = NearestOf(points, p.pointA, base);
    if (!a) a = p.pointA;
    CGDPPoint* b = p.pointB;
    if (p.mode == NOTCH_BY_RATIO && b)
        if (CGDPPoint* nearest = NearestOf(points, b, base)) b = nearest;
    switch (p.mode) {
    case NOTCH_BY_DISTANCE: notch->SetByDistance(p.curve, a, p.distances, p.count, p.spacing, p.oneWay); break;
    case NOTCH_BY_RATIO: notch->SetByPosition(p.curve, a, b, p.ratios, p.count, p.spacing, p.oneWay); break;
    case NOTCH_AT_CTRL_POINT: notch->SetAtCtrlPoint(p.curve, p.backEdge, a); break;
    default: break;
    }
}

void SnapLengthItemsToNodes(CGLengthRecord* record) {
    if (!record) return;
    const int base = BaseSizeOf(record->GetStyle());
    CGLengthItemList items;
    record->GetItems(&items);
    for (CGLengthItem* item : items) {
        // An item with an end missing measures nothing: it is left as it is.
        if (!item->GetStart() || !item->GetEnd()) continue;
        std::vector<CGDPPoint*> candidates;
        if (auto* line = dynamic_cast<CGDPLine*>(item->GetLine())) candidates = NodePoints(line);
        else if (auto* curve = dynamic_cast<CGPCurve*>(item->GetCurve())) candidates = CtrlPointPoints(curve);
        else continue;
        const auto snapped = [&](CGDPPrimitive* end) -> CGDPPrimitive* {
            CGDPPoint* nearest = NearestOf(candidates, dynamic_cast<CGDPPoint*>(end), base);
            return nearest ? nearest : end;
        };
        CGDPPrimitive* start = snapped(item->GetStart());
        CGDPPrimitive* end = snapped(item->GetEnd());
        if (start != item->GetStart() || end != item->GetEnd()) item->SetEnds(start, end);
    }
}

void ReplaceLengthItemLine(CGLengthRecord* record, CGDPLine* oldLine, CGDPLine* newLine) {
    if (!record || !oldLine || !newLine) return;
    CGLengthItemList items;
    record->GetItems(&items);
    bool any = false;
    for (CGLengthItem* item : items) {
        if (item->GetLine() != oldLine) continue;
        item->SetLine(newLine);
        any = true;
    }
    if (any) SnapLengthItemsToNodes(record);
}

namespace {

// 1 and index 0 for a row on a point, 0 for anything but a point or a line;
// -1 for a line, where the caller searches.
int AnchorAnswer(const CGHoleRow* row, int* index) {
    const CGDPPrimitive* anchor = row->GetAnchor();
    if (!anchor) return 0;
    if (anchor->GetKind() == DP_POINT) {
        *index = 0;
        return 1;
    }
    return anchor->GetKind() == DP_LINE ? -1 : 0;
}

// Index of the position nearest (x, y); the earlier of equally near ones.
template <class Next>
int NearestPosition(int x, int y, Next next, int index) {
    double best = 0.0;
    CPoint at;
    for (int i = 0; next(i, &at); ++i) {
        double d = 0.0;
        PointDistanceEx(at, CPoint(x, y), d);
        if (i == 0 || d < best) {
            best = d;
            index = i;
        }
    }
    return index;
}

}  // namespace

int NearestButtonholeIndex(int size, int x, int y, CGButtonHole* buttonhole, int* index) {
    if (!index) return 0;
    *index = -1;
    if (!buttonhole) return 0;
    const int answer = AnchorAnswer(buttonhole, index);
    if (answer >= 0) return answer;
    CGButtonHoleAttrList holes;
    buttonhole->GetHoles(size, &holes);
    POSITION pos = holes.GetHeadPosition();
    *index = NearestPosition(
        x, y,
        [&](int, CPoint* at) {
            if (!pos) return false;
            *at = holes.GetNext(pos).GetPosition();
            return true;
        },
        -1);
    return 1;
}

int NearestDrillHoleIndex(int size, int x, int y, CGDrillHole* hole, int* index) {
    if (!index) return 0;
    *index = -1;
    if (!hole) return 0;
    const int answer = AnchorAnswer(hole, index);
    if (answer >= 0) return answer;
    // Reading the holes one by one rebuilds a size marked changed first, so
    // the count is never that of an earlier placement.
    *index = NearestPosition(
        x, y, [&](int i, CPoint* at) { return hole->GetHole(size, i, at, nullptr) != 0; }, 0);
    return 1;
}

int PickNotchGeometry(int size, int x, int y, CGNotchBase* notch, int* index, CGNotchGeometry* geometry) {
    if (!notch || !index || !geometry) return 0;
    CGNotchGeometryList drawn;
    notch->GetGeometry(size, &drawn);
    if (drawn.GetCount() == 1) {
        *index = 0;
        *geometry = drawn.GetHead();
        return 0;
    }
    int i = 0;
    for (const CGNotchGeometry& g : drawn) {
        if (g.GetExtent().PtInRect(CPoint(x, y))) {
            *index = i;
            *geometry = g;
        }
        ++i;
    }
    return 1;
}
