/*
 * Regroups selected grade points by piece, gives ungraded users of a shared point their own copy,
 * and does the geometry that goes with an edit: straightening grain lines, picking a step's sign
 * and measuring a tangent. NormaliseSelection filters and groups, then has SplitSharedPoints
 * change each piece and rebuild that group's items. The sign and tangent functions only read the
 * model, while the splitting and grain line functions write to it. Positions are compared in work
 * coordinates for the sign, but in the points' own coordinates for grain lines and tangents.
 */
#include "sizes/GradeSelection.h"

#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GLengthRecord.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDrillHole.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <type_traits>
#include <vector>

namespace {

// A piece's curves (borders, inner borders and their seam lines), its other
// primitives and its design lines, and the style's length records.
struct CSplitParts {
    std::vector<CGPCurve*> curves;
    std::vector<CGPPrimitive*> others;
    std::vector<CGDPLine*> lines;
    std::vector<CGLengthRecord*> records;

    // The lists are gathered once, before any point is copied, and hold plain pointers into the
    // piece and its style. A curve whose kind is outside the border and seam mask goes to the
    // others, and a piece without a style simply has no records.
    explicit CSplitParts(CGPattern* piece) {
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
            CGPPrimitive* p = piece->GetNextPrimitive(pos);
            auto* curve = dynamic_cast<CGPCurve*>(p);
            if (curve && (p->GetKind() & PK_MASK_BORDERS_AND_SEAMS)) curves.push_back(curve);
            else others.push_back(p);
        }
        for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;)
            if (auto* line = dynamic_cast<CGDPLine*>(piece->GetNextCtrlPoint(pos))) lines.push_back(line);
        if (CGStyle* style = piece->GetStyle())
            for (POSITION pos = style->GetFirstLengthRecordPosition(); pos;)
                records.push_back(style->GetNextLengthRecord(pos));
    }
};

// The entries (control points or nodes) of the list that hold the point.
template <class List>
auto EntriesOfPoint(const List& list, const CGDPPoint* point) {
    // A list can hold the same point in several entries, and each of them is returned, in list
    // order.
    std::vector<std::remove_cvref_t<decltype(*list.begin())>> found;
    for (auto* entry : list)
        if (entry->m_pPoint == point) found.push_back(entry);
    return found;
}

std::vector<CGPCtrlPoint*> CtrlPointsOf(const CGPCurve* curve, const CGDPPoint* point) {
    CCtrlPointList list;
    curve->CopyCtrlPoints(&list);
    return EntriesOfPoint(list, point);
}

std::vector<CGDCtrlPoint*> NodesOf(const CGDPLine* line, const CGDPPoint* point) {
    CGDCtrlPointList list;
    line->GetNodes(&list);
    return EntriesOfPoint(list, point);
}

template <class Entry>
bool AnyUngraded(const std::vector<Entry*>& entries, int (*graded)(const Entry*)) {
    // One ungraded entry is enough. An empty list gives false, so a curve or line that does not
    // hold the point is never given a copy.
    return std::any_of(entries.begin(), entries.end(), [graded](const Entry* e) { return !graded(e); });
}

int CtrlPointGraded(const CGPCtrlPoint* cp) { return cp->m_bGrading; }
int NodeGraded(const CGDCtrlPoint* node) { return node->m_nGrading; }

// The holder (a curve, or a design line) takes a copy of p, and so do the
// primitives and records that use both the holder and p; the others keep p.
template <class Uses, class RecordRefers, class Holder>
void GiveHolderACopy(CGPattern* piece, const CSplitParts& parts, CGDPPoint* p, Holder* holder, Uses uses,
                     RecordRefers refers) {
    // Without a copy nothing has been changed yet, so returning here leaves the piece as it was.
    CGDPPoint* copy = CloneDesignPoint(piece, p);
    if (!copy) return;
    for (CGPPrimitive* other : parts.others)
        if (uses(other) && other->UsesElement(p)) other->ReplaceElement(p, copy);
    for (CGLengthRecord* record : parts.records)
        if (refers(record) && record->RefersToElement(p)) record->ReplaceElement(p, copy);
    // The holder is switched last, so the tests above see it while it still holds p.
    holder->ReplaceElement(p, copy);
}

CPoint WorkPos(const CGDPPoint* point, int size) {
    const CPoint p = point->GetPos(size);
    const CGPattern* piece = point->GetOwnerPattern();
    return piece ? PatternToWorkPoint(piece, p.x, p.y) : p;
}

// The middle of the bounding box of the entries' points (control points or
// nodes) in the size, rounded; false without one.
template <class List>
bool CentreOfPoints(const List& list, int size, CPoint* centre) {
    std::vector<CPoint> points;
    for (const auto* entry : list)
        if (entry->m_pPoint) points.push_back(WorkPos(entry->m_pPoint, size));
    if (points.empty()) return false;
    // The extremes start inverted so that the first point sets all four. The points (10,0), (20,0)
    // and (90,40) give (50,20), the middle of their box and not their mean; the sums are taken in
    // double, where two large ints cannot overflow.
    long long x0 = LLONG_MAX, y0 = LLONG_MAX, x1 = LLONG_MIN, y1 = LLONG_MIN;
    for (CPoint p : points) {
        x0 = std::min<long long>(x0, p.x), x1 = std::max<long long>(x1, p.x);
        y0 = std::min<long long>(y0, p.y), y1 = std::max<long long>(y1, p.y);
    }
    *centre = CPoint(RoundClamp((static_cast<double>(x0) + static_cast<double>(x1)) / 2),
                     RoundClamp((static_cast<double>(y0) + static_cast<double>(y1)) / 2));
    return true;
}

// The middle the automatic sign aims at, in the size: the centre of the
// item's design line of more than two nodes, else of the first border.
bool GradeMiddle(const CSelItem& item, int size, CPoint* middle) {
    const CGDPLine* line = GradeItemLine(item);
    // A line of two nodes or fewer is passed over, and the piece's first border in that size
    // decides instead.
    if (line && line->GetNodeCount() > 2) {
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        return CentreOfPoints(nodes, size, middle);
    }
    const CGPattern* piece = item.m_pPoint ? item.m_pPoint->GetOwnerPattern() : nullptr;
    CGPPrimitive* border = nullptr;
    if (!piece || !piece->FindInSize(size, PK_BORDER, &border)) return false;
    auto* curve = dynamic_cast<CGPCurve*>(border);
    if (!curve) return false;
    CCtrlPointList list;
    curve->CopyCtrlPoints(&list);
    return CentreOfPoints(list, size, middle);
}

}  // namespace

CGDPLine* GradeItemLine(const CSelItem& item) {
    CGPPrimitive* element = item.m_pElement;
    // dynamic_cast turns a null pointer into null, so an item without a primitive ends at the last
    // return.
    if (auto* assistant = dynamic_cast<CGAssistantCurve*>(element)) return assistant->GetLine();
    if (auto* holes = dynamic_cast<CGHoleRow*>(element)) return dynamic_cast<CGDPLine*>(holes->GetAnchor());
    return nullptr;
}

bool IsGradedItemUse(const CSelItem& item) {
    // A missing control point or node does not count against the item, so a lone point passes.
    return item.m_pPoint && (!item.m_pCtrlPoint || item.m_pCtrlPoint->m_bGrading) &&
           (!item.m_pNode || item.m_pNode->m_nGrading);
}

void NormaliseSelection(CSelItemList* items, int size) {
    std::vector<CGPattern*> pieces;
    std::vector<CSelItemList> groups;
    for (const CSelItem& item : *items) {
        if (!IsGradedItemUse(item)) continue;
        CGPattern* piece = item.m_pPoint->GetOwnerPattern();
        // pieces and groups run in parallel: the index found in one is used in the other. Items of
        // pieces A, B, A come out as both of A's, then B's. Points without a piece share one group
        // under the null pointer.
        const auto at = std::find(pieces.begin(), pieces.end(), piece);
        if (at == pieces.end()) {
            pieces.push_back(piece);
            groups.push_back({item});
        } else {
            groups[static_cast<std::size_t>(at - pieces.begin())].push_back(item);
        }
    }
    items->clear();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // A point of the drafting area has no piece to split it in.
        if (pieces[i]) SplitSharedPoints(pieces[i], &groups[i], size);
        items->insert(items->end(), groups[i].begin(), groups[i].end());
    }
}

void SplitSharedPoints(CGPattern* piece, CSelItemList* items, int size) {
    if (!piece || !items) return;
    const CSplitParts parts(piece);
    for (const CSelItem& item : *items) {
        // Lone points cause no splitting; they are carried over unchanged further down.
        if (!item.m_pCtrlPoint && !item.m_pNode) continue;
        CGDPPoint* p = item.m_pPoint;
        // The entries are looked up afresh for each item, so a point selected twice finds the copy
        // already in place the second time. Every curve or line with an ungraded use gets a copy
        // of its own, not one shared among them.
        for (CGPCurve* curve : parts.curves)
            if (AnyUngraded(CtrlPointsOf(curve, p), CtrlPointGraded))
                GiveHolderACopy(
                    piece, parts, p, curve, [curve](CGPPrimitive* other) { return other->UsesPrimitive(curve); },
                    [curve](CGLengthRecord* record) { return record->RefersToPrimitive(curve); });
        for (CGDPLine* line : parts.lines)
            if (AnyUngraded(NodesOf(line, p), NodeGraded))
                GiveHolderACopy(
                    piece, parts, p, line, [line](CGPPrimitive* other) { return other->UsesElement(line); },
                    [line](CGLengthRecord* record) { return record->RefersToElement(line); });
    }
    // One item per graded use of every point that had a control point or node.
    std::vector<CGDPPoint*> points;
    CSelItemList kept;
    for (const CSelItem& item : *items) {
        if (!item.m_pCtrlPoint && !item.m_pNode) {
            kept.push_back(item);
            continue;
        }
        // Each point is noted once however many items named it, which keeps the loops below from
        // listing a graded use twice. A point selected once but graded on two curves still yields
        // two items.
        if (std::find(points.begin(), points.end(), item.m_pPoint) == points.end()) points.push_back(item.m_pPoint);
    }
    for (CGDPPoint* p : points) {
        for (CGPCurve* curve : parts.curves)
            for (CGPCtrlPoint* cp : CtrlPointsOf(curve, p))
                if (cp->m_bGrading) kept.push_back(CSelItem{p, curve, cp, nullptr, nullptr, size});
        // Items made from nodes start without a primitive, since a design line is not one itself;
        // the last loop finds one that uses the line.
        for (CGDPLine* line : parts.lines)
            for (CGDCtrlPoint* node : NodesOf(line, p))
                if (node->m_nGrading) kept.push_back(CSelItem{p, nullptr, nullptr, node, line, size});
    }
    // Items of a line or a lone point take the primitive that shows them.
    items->clear();
    // The loop works on a copy of each item, because the primitive may be filled in before it is
    // stored.
    for (CSelItem item : kept) {
        if (!item.m_pElement) {
            for (CGPPrimitive* other : parts.others) {
                const bool uses = item.m_pLine ? other->UsesElement(item.m_pLine) : other->UsesElement(item.m_pPoint);
                if (uses) {
                    item.m_pElement = other;
                    break;
                }
            }
            if (!item.m_pElement) continue;
        }
        items->push_back(item);
    }
}

void KeepGrainLines(const CSelItemList& items, const CGStyle& style) {
    if (items.size() < 2) return;
    std::vector<CGGrainLine*> done;
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* grain = dynamic_cast<CGGrainLine*>(items[i].m_pElement);
        if (!grain || grain->GetKind() != PK_GRAIN_LINE || std::find(done.begin(), done.end(), grain) != done.end())
            continue;
        // Two items with the same grain line stand for its two ends. Only later items are
        // searched, so the line is handled at its first item, and the done list keeps further
        // items from handling it again.
        const bool both = std::any_of(items.begin() + static_cast<std::ptrdiff_t>(i) + 1, items.end(),
                                      [grain](const CSelItem& later) { return later.m_pElement == grain; });
        if (!both) continue;
        done.push_back(grain);
        KeepGrainLineParallel(grain, style);
    }
}

void KeepGrainLineParallel(CGGrainLine* grain, const CGStyle& style) {
    CGDPPoint *a = nullptr, *b = nullptr;
    if (!grain) return;
    grain->GetEnds(&a, &b);
    const int base = style.GetBaseSizeIndex();
    if (!a || !b || base < 0 || base >= style.GetSizeCount()) return;
    // A tenth of a millimetre in model units: 10 units at 100 units per mm.
    const double tolerance = style.GetUnitsPerMM() * 0.1;
    const CPoint a0 = a->GetPos(base), b0 = b->GetPos(base);
    for (int s = 0; s < style.GetSizeCount(); ++s) {
        if (s == base) continue;
        const CPoint as = a->GetPos(s), bs = b->GetPos(s);
        // The second end as it would be with the base size's vector hung on this size's first end.
        // With base ends (0,0) and (0,1000) and a first end at (20,5), e is (20,1005).
        const CPoint e(RoundClamp(static_cast<double>(b0.x) + as.x - a0.x),
                       RoundClamp(static_cast<double>(b0.y) + as.y - a0.y));
        CPoint foot;
        FootOnLinePts(as, e, bs, foot);
        double off = 0;
        PointDistanceEx(bs, foot, off);
        // Only the sideways distance counts, so a different length alone is left as it is.
        // Continuing the example, a second end at (25,905) is 5 units off and stays, while one at
        // (40,905) is 20 off and moves to (20,1005).
        if (off > tolerance) b->SetPos(s, e.x, e.y);
    }
}

CPoint ChooseSigns(const CSelItem& item, const CGStyle& style, int group, int line, int component, CPoint step,
                   int angleGrading, double angleDegrees) {
    if (!item.m_pPoint || group < 0 || group >= style.GetGroupCount()) return step;
    const int offset = style.GetGroupBaseOffset(group);
    const int reference = line == offset ? style.GetBaseSizeIndex() : style.GetGroupFirstSize(group) + offset;
    if (reference < 0 || reference >= style.GetSizeCount()) return step;
    CPoint middle;
    if (!GradeMiddle(item, reference, &middle)) return step;
    const CPoint p0 = WorkPos(item.m_pPoint, reference);
    // The absolute value of INT_MIN does not fit an int, so the largest int stands in for it.
    const int x = step.x == INT_MIN ? INT_MAX : std::abs(step.x);
    const int y = step.y == INT_MIN ? INT_MAX : std::abs(step.y);
    std::vector<CPoint> candidates;
    // Only the edited component changes sign; the other keeps the sign it came with. The positive
    // form is listed first and wins ties in both comparisons below.
    if (component == 1) candidates = {{x, step.y}, {-x, step.y}};
    else if (component == 2) candidates = {{step.x, y}, {step.x, -y}};
    else candidates = {{x, y}, {-x, y}, {x, -y}, {-x, -y}};
    const double radians = angleDegrees * kPi / 180;
    const double sine = angleGrading ? std::sin(-radians) : 0.0, cosine = angleGrading ? std::cos(-radians) : 1.0;
    std::vector<double> exact;
    std::vector<int> rounded;
    for (CPoint c : candidates) {
        int rx = 0, ry = 0;
        // Each candidate is applied to the point and turned about it. Without angle grading, a
        // point at (100,100), a middle at (0,0) and a step of (5,-3) in both components give
        // (95,97) as the nearest, so (-5,-3) is chosen.
        RotatePoint(RoundClamp(static_cast<double>(p0.x) + c.x), RoundClamp(static_cast<double>(p0.y) + c.y), p0.x,
                    p0.y, sine, cosine, rx, ry);
        double d = 0;
        rounded.push_back(PointDistanceEx(CPoint(rx, ry), middle, d));
        exact.push_back(d);
    }
    std::size_t chosen = 0;
    if (candidates.size() == 2) {
        // Two candidates are compared by the whole-number distance, four by the exact one.
        // Distances of 10.4 and 10.2 are therefore equal here and the positive sign stays.
        if (rounded[1] < rounded[0]) chosen = 1;
    } else {
        chosen = static_cast<std::size_t>(std::min_element(exact.begin(), exact.end()) - exact.begin());
    }
    CPoint result = candidates[chosen];
    if (angleGrading) result.y = result.y == INT_MIN ? INT_MAX : -result.y;
    return result;
}

double TangentAngle(const CSelItem& item, const CGStyle& style, bool back) {
    CGPPrimitive* element = item.m_pElement;
    if (!element || !item.m_pPoint) return 0;
    // A size outside the style's table falls back to the base size.
    const int size = item.m_nSize >= 0 && item.m_nSize < style.GetSizeCount() ? item.m_nSize : style.GetBaseSizeIndex();
    CPointList polyline;
    bool closed = false;
    const int kind = element->GetKind();
    if (kind == PK_BORDER || kind == PK_INNER_BORDER) {
        auto* curve = dynamic_cast<CGPCurve*>(element);
        if (!curve) return 0;
        curve->GetPolyline(size, &polyline);
        closed = true;
    } else if (kind == PK_GRAIN_LINE) {
        CGDPPoint *a = nullptr, *b = nullptr;
        static_cast<CGGrainLine*>(element)->GetEnds(&a, &b);
        if (!a || !b) return 0;
        polyline.AddTail(a->GetPos(size));
        polyline.AddTail(b->GetPos(size));
    } else if (CGDPLine* line = GradeItemLine(item)) {
        // Other primitives count only through their design line; with none, the polyline stays
        // empty and the result is 0.
        line->BuildSizePolyline(size, &polyline);
        closed = line->IsClosed() != 0;
    }
    if (polyline.GetCount() < 2) return 0;
    const CPoint q = item.m_pPoint->GetPos(size);
    const double mm = style.GetUnitsPerMM();
    CPoint r = q, from = q;
    if (closed) {
        PointAtDistanceOnClosed(polyline, q.x, q.y, back ? mm : -mm, r);
    } else {
        // At an open end the tangent is taken from the side that exists, turned round.
        const bool atEnd = back ? polyline.GetTail() == q : polyline.GetHead() == q;
        // At the head there is nothing before the point and at the tail nothing after it, so the
        // sign of the distance flips there. The swap that follows restores the direction: at the
        // head, r becomes the point itself and from the place 1 mm further on.
        PointAtDistanceOnOpen(style.GetUnitsPerMM(), polyline, q.x, q.y, (back != atEnd) ? mm : -mm, r);
        if (atEnd) std::swap(from, r);
    }
    // This is the direction from r to from with Y negated, so a run towards smaller Y counts as
    // positive. With r at (0,0), from at (100,0) gives 0 degrees and from at (0,-100) gives 90.
    const double degrees = std::atan2(static_cast<double>(r.y) - from.y, static_cast<double>(from.x) - r.x) * 180 / kPi;
    const CGPattern* piece = item.m_pPoint->GetOwnerPattern();
    // The piece's rotation is in radians and is converted before it is subtracted. The difference
    // is not brought back into a fixed range, so it can lie outside -180 to 180.
    return degrees - (piece ? piece->GetRotation() * 180 / kPi : 0.0);
}
