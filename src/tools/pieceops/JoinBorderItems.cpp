// Border items that follow a border cut down to its kept arc: notches are
// re-anchored or deleted, darts and pleats whose legs leave go, whole-border
// quilting ranges become the arc.
#include "tools/pieceops/PieceJoin.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GCurveRange.h"
#include "model/kinds/GDartPleat.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GQuiltLines.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamParam.h"

#include <algorithm>

namespace {

int UnitsOf(const CGPCurve* border) {
    const CGPattern* piece = border ? border->GetPattern() : nullptr;
    const CGStyle* style = piece ? piece->GetStyle() : nullptr;
    return style ? style->GetUnitsPerMM() : CGStyle::kDefaultUnitsPerMM;
}

int SizeCountOf(const CGPCurve* border) {
    const CGPattern* piece = border ? border->GetPattern() : nullptr;
    const CGStyle* style = piece ? piece->GetStyle() : nullptr;
    return style ? style->GetSizeCount() : 0;
}

bool InArc(const CKeptArc& kept, const CGDPPoint* point) {
    return point && std::any_of(kept.begin(), kept.end(), [&](const CGPCtrlPoint* c) { return c->m_pPoint == point; });
}

// The border's control point on the design point, or null.
CGPCtrlPoint* CtrlPointOf(CGPCurve* border, const CGDPPoint* point) {
    return point ? border->FindCtrlPointByPoint(point) : nullptr;
}

// The border's polyline in the size from one design point forward to another.
bool PartBetween(int size, CGPCurve* border, const CGDPPoint* from, const CGDPPoint* to, CPointList* out) {
    if (!from || !to) return false;
    CPointList outline;
    border->GetPolyline(size, &outline);
    const CPoint a = from->GetPos(size), b = to->GetPos(size);
    out->RemoveAll();
    return ExtractClosedPartCCW(UnitsOf(border), outline, a.x, a.y, b.x, b.y, *out) != 0;
}

// Whether the point splits the polyline, with both parts when it does.
bool SplitAt(int scale, const CPointList& poly, CPoint at, CPointList* before, CPointList* after) {
    return PolylineStartToPoint(scale, poly, at.x, at.y, *before) && PolylinePointToEnd(scale, poly, at.x, at.y, *after);
}

void DeleteEverywhere(CGPattern* piece, CGPPrimitive* primitive) { piece->DeletePrimitive(-1, primitive); }

}  // namespace

bool KeptPolyline(int size, CGPCurve* border, const CKeptArc& kept, CPointList* out) {
    if (kept.size() < 2) return false;
    return PartBetween(size, border, kept.front()->m_pPoint, kept.back()->m_pPoint, out);
}

int LengthAlongBorder(int size, CGPCurve* border, const CPointList& polyline) {
    const int scale = UnitsOf(border);
    std::vector<CPointList> pieces{polyline};
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) {
        const CGPCtrlPoint* c = border->GetNextCtrlPoint(pos);
        if (!c->m_pPoint || (c->m_nType != CPT_OPENING_FIRST && c->m_nType != CPT_OPENING_SECOND)) continue;
        const CPoint at = c->m_pPoint->GetPos(size);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            CPointList before, after;
            if (!SplitAt(scale, pieces[i], at, &before, &after)) continue;
            // An opening's first leg ends a stretch, its second starts one:
            // what lies between them is the dart's mouth, not the outline.
            if (c->m_nType == CPT_OPENING_FIRST) {
                pieces[i] = before;
                pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(i) + 1, after);
            } else {
                pieces[i] = after;
            }
            break;
        }
    }
    long long total = 0;
    for (const CPointList& p : pieces) total += PolylineLength(p);
    return static_cast<int>(std::min<long long>(total, 2147483647LL));
}

void ReplaceNotchOnKeptArc(int size, CGNotchBase* notch, const CKeptArc& kept) {
    CGPattern* piece = notch ? notch->GetPattern() : nullptr;
    CGPCurve* border = notch ? notch->GetCurve() : nullptr;
    if (!piece || !border || kept.size() < 2) return;
    CNotchPlacement placement;
    notch->GetPlacement(&placement);
    if (placement.mode == NOTCH_AT_CTRL_POINT) {
        if (!InArc(kept, placement.pointA)) DeleteEverywhere(piece, notch);
        return;
    }
    const int scale = UnitsOf(border);
    CPointList arc;
    const bool haveArc = KeptPolyline(size, border, kept, &arc);
    CPointList before, after;
    const bool onArc = haveArc && SplitAt(scale, arc, notch->LocateOnCurve(size), &before, &after);
    const int sizes = SizeCountOf(border);
    CGDPPoint* head = kept.front()->m_pPoint;
    CGDPPoint* tail = kept.back()->m_pPoint;

    if (placement.mode == NOTCH_BY_DISTANCE) {
        if (arc.GetCount() < 2) return;
        if (!onArc) {
            DeleteEverywhere(piece, notch);
            return;
        }
        if (InArc(kept, placement.pointA)) return;
        const bool fromHead = PolylineLength(before) < PolylineLength(after);
        std::vector<int> distances(static_cast<std::size_t>(sizes), 0);
        for (int s = 0; s < sizes; ++s) {
            CPointList sizeArc, toNotch, fromNotch;
            if (!KeptPolyline(s, border, kept, &sizeArc) ||
                !SplitAt(scale, sizeArc, notch->LocateOnCurve(s), &toNotch, &fromNotch))
                continue;
            distances[static_cast<std::size_t>(s)] =
                fromHead ? LengthAlongBorder(s, border, toNotch) : -LengthAlongBorder(s, border, fromNotch);
        }
        notch->SetByDistance(border, fromHead ? head : tail, distances, placement.count, placement.spacing,
                             placement.oneWay);
        notch->SetModified(-1);
        return;
    }

    // By ratio between two references.
    CGDPPoint* r1 = placement.pointA;
    CGDPPoint* r2 = placement.pointB;
    const bool keep1 = InArc(kept, r1), keep2 = InArc(kept, r2);
    if (!onArc || (!keep1 && !keep2)) {
        DeleteEverywhere(piece, notch);
        return;
    }
    if (keep1 && keep2) return;
    // A reference replaced by the arc end it already is the other side of
    // would leave the notch between one point and itself.
    if ((r1 == tail && !keep2) || (!keep1 && r2 == head) || (r1 == tail && r2 == head)) {
        DeleteEverywhere(piece, notch);
        return;
    }
    if (!keep1) r1 = head;
    if (!keep2) r2 = tail;
    std::vector<double> ratios(static_cast<std::size_t>(sizes), keep1 ? 0.0 : 1.0);
    for (int s = 0; s < sizes; ++s) {
        CPointList part, toNotch, fromNotch;
        if (!PartBetween(s, border, r1, r2, &part) ||
            !SplitAt(scale, part, notch->LocateOnCurve(s), &toNotch, &fromNotch))
            continue;
        const int whole = LengthAlongBorder(s, border, part);
        if (whole <= 0) continue;
        ratios[static_cast<std::size_t>(s)] =
            keep1 ? static_cast<double>(LengthAlongBorder(s, border, toNotch)) / whole
                  : -static_cast<double>(LengthAlongBorder(s, border, fromNotch)) / whole;
    }
    notch->SetByPosition(border, r1, r2, ratios, placement.count, placement.spacing, placement.oneWay);
    notch->SetModified(-1);
}

void UpdateBorderItems(int size, CGPCurve* border, const CKeptArc& kept) {
    CGPattern* piece = border ? border->GetPattern() : nullptr;
    if (!piece || kept.size() < 2) return;
    std::vector<CGPPrimitive*> items;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) items.push_back(piece->GetNextPrimitive(pos));
    // A leg whose control point is on this border but off the arc takes its item.
    const auto legOff = [&](CGPCurve* on, CGPPrimitive* item) {
        if (on != border) return false;
        CGDPPrimitiveList elements;
        item->GetElements(&elements);
        for (CGDPPrimitive* e : elements) {
            auto* point = dynamic_cast<CGDPPoint*>(e);
            if (CtrlPointOf(border, point) && !InArc(kept, point)) return true;
        }
        return false;
    };
    for (CGPPrimitive* item : items) {
        if (!piece->FindPrimitive(item)) continue;  // gone with an earlier one
        if (auto* notch = dynamic_cast<CGNotchBase*>(item); notch && item->GetKind() == PK_NOTCH) {
            if (notch->GetCurve() == border) ReplaceNotchOnKeptArc(size, notch, kept);
        } else if (auto* dart = dynamic_cast<CGBorderDart*>(item); dart && item->GetKind() == PK_DART) {
            if (legOff(dart->GetBorder(), dart)) DeleteEverywhere(piece, dart);
        } else if (auto* pleat = dynamic_cast<CGPleat*>(item); pleat && item->GetKind() == PK_PLEAT) {
            CGPCurve *first = nullptr, *second = nullptr;
            pleat->GetBorders(&first, &second);
            if (legOff(first, pleat) || legOff(second, pleat)) DeleteEverywhere(piece, pleat);
        }
    }
}

void UpdateQuiltRanges(CGPCurve* border, const CKeptArc& kept) {
    CGPattern* piece = border ? border->GetPattern() : nullptr;
    if (!piece || kept.size() < 2) return;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        auto* quilt = dynamic_cast<CGQuiltLines*>(piece->GetNextPrimitive(pos));
        if (!quilt || quilt->GetRangeCount() != 1) continue;
        CGCurveRangeList ranges;
        quilt->GetRanges(&ranges);
        CGCurveRange* range = ranges.front();
        if (range->m_pCurve != border || !range->m_pStart || range->m_pStart != range->m_pEnd) continue;
        range->m_pStart = kept.front()->m_pPoint;
        range->m_pEnd = kept.back()->m_pPoint;
        quilt->SetModified(-1);
    }
}

void CarrySeamParamsToEnds(CGPCurve* border, const CKeptArc& kept) {
    if (!border || kept.size() < 2) return;
    std::vector<CGPCtrlPoint*> points;
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) points.push_back(border->GetNextCtrlPoint(pos));
    CGPCtrlPoint* head = kept.front();
    CGPCtrlPoint* tail = kept.back();
    const auto setRecord = [](CGPCtrlPoint* p, const CGSeamParam& values) {
        if (!p->m_pStitch) p->m_pStitch = new CGSeamParam();
        *p->m_pStitch = values;
        p->m_pStitch->m_pOwner = p;
    };
    const auto dropRecord = [](CGPCtrlPoint* p) {
        delete p->m_pStitch;
        p->m_pStitch = nullptr;
    };
    std::vector<CGPCtrlPoint*> withRecord;
    for (CGPCtrlPoint* p : points)
        if (p->m_pStitch) withRecord.push_back(p);
    // A run to the next record from the only record goes round the whole
    // border; cut open, it runs from the head to the tail.
    if (withRecord.size() == 1 && withRecord.front()->m_pStitch->m_forward.m_nLength == 0) {
        const CGSeamParam values = *withRecord.front()->m_pStitch;
        dropRecord(withRecord.front());
        setRecord(head, values);
        head->m_pStitch->m_backward.m_bEnabled = 0;
        head->m_pStitch->m_forward.m_bEnabled = 1;
        setRecord(tail, values);
        tail->m_pStitch->m_forward.m_bEnabled = 0;
        tail->m_pStitch->m_backward.m_bEnabled = 1;
        border->SetModified(-1);
        return;
    }
    const int n = static_cast<int>(points.size());
    const auto indexOf = [&](const CGPCtrlPoint* p) {
        return static_cast<int>(std::find(points.begin(), points.end(), p) - points.begin());
    };
    // The first point with a record from the end over the part that goes,
    // up to and including the arc's other end.
    const auto firstRecord = [&](CGPCtrlPoint* from, CGPCtrlPoint* to, int step) -> CGPCtrlPoint* {
        const int i0 = indexOf(from);
        for (int k = 1; i0 < n && k < n; ++k) {
            CGPCtrlPoint* p = points[static_cast<std::size_t>(((i0 + step * k) % n + n) % n)];
            if (p->m_pStitch) return p;
            if (p == to) break;
        }
        return nullptr;
    };
    if (!head->m_pStitch || head->m_pStitch->m_backward.m_bEnabled) {
        const CGPCtrlPoint* from = firstRecord(head, tail, -1);
        if (from && from->m_pStitch->m_forward.m_bEnabled && from->m_pStitch->m_forward.m_nLength == 0)
            setRecord(head, *from->m_pStitch);
        if (head->m_pStitch) {
            head->m_pStitch->m_backward.m_bEnabled = 0;
            if (!head->m_pStitch->m_forward.m_bEnabled) dropRecord(head);
        }
    }
    if (!tail->m_pStitch || tail->m_pStitch->m_forward.m_bEnabled) {
        const CGPCtrlPoint* from = firstRecord(tail, head, 1);
        if (from && from->m_pStitch->m_backward.m_bEnabled && from->m_pStitch->m_forward.m_nLength == 0)
            setRecord(tail, *from->m_pStitch);
        if (tail->m_pStitch) {
            tail->m_pStitch->m_forward.m_bEnabled = 0;
            if (!tail->m_pStitch->m_backward.m_bEnabled) dropRecord(tail);
        }
    }
    border->SetModified(-1);
}
