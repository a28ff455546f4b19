// A dart or pleat opened on a border that has a seam-line copy (the spread of
// a cap): the copy opens with it as the exchange opens a curve for an item,
// where the item's sides meet the copy, and takes the item's seam-line
// counterpart there.
#include "tools/cutting/SeamToBorder.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/SeamLineCarry.h"
#include "tools/SeamLineFollow.h"

#include <cmath>
#include <complex>

namespace {

// The item's two sides in the size, each from its end on the border inwards:
// a V dart's legs, a knife pleat's two pleat lines.
bool SidesOf(CGPPrimitive* item, int size, CPointList* first, CPointList* second, CPoint* firstEnd, CPoint* secondEnd) {
    if (auto* dart = dynamic_cast<CGVDart*>(item)) {
        const CGVDartShape shape = dart->GetSizeShape(size);
        *first = shape.leg1;
        *second = shape.leg2;
        *firstEnd = shape.legStartPoint;
        *secondEnd = shape.legEndPoint;
    } else if (auto* pleat = dynamic_cast<CGKnifePleat*>(item)) {
        const CGKnifePleatShape shape = pleat->GetSizeShape(size);
        *first = shape.A;
        *second = shape.B;
        *firstEnd = shape.P1;
        *secondEnd = shape.P3;
    } else {
        return false;
    }
    for (auto [side, end] : {std::pair{first, *firstEnd}, std::pair{second, *secondEnd}}) {
        if (side->GetCount() < 2) return false;
        if (PointDistance(side->GetTail(), end) < PointDistance(side->GetHead(), end)) ReversePointList(*side, *side);
    }
    return true;
}

// Where a side meets the copy: carried on outwards when the copy lies outside
// the border, else where it first crosses the copy on its way in.
bool MeetOf(const CPointList& copy, CPointList side, int unitsPerMM, CPoint* meet) {
    const CPoint head = side.GetHead();
    ExtendLegToOutline(copy, side, unitsPerMM);
    if (side.GetCount() < 2 || side.GetHead() == head) return false;
    *meet = side.GetHead();
    return true;
}

// Where the points of a line go when its first end moves from `from` to `to`
// and its last stays at `fixed`: turned and scaled about the last.
CPoint Mapped(CPoint p, CPoint from, CPoint to, CPoint fixed) {
    const std::complex<double> b(fixed.x, fixed.y), a(from.x - fixed.x, from.y - fixed.y),
        c(to.x - fixed.x, to.y - fixed.y);
    if (std::abs(a) == 0.0) return p;
    const std::complex<double> q = b + (std::complex<double>(p.x, p.y) - b) * (c / a);
    return CPoint(static_cast<int>(std::lround(q.real())), static_cast<int>(std::lround(q.imag())));
}

// A copy of the line that starts on `start` instead of the line's first
// point, its last point shared, its inner points carried with the first end
// in every size.
CGDPLine* LineFrom(CGPattern* piece, CGDPLine* line, CGDPPoint* start, int sizes) {
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    if (nodes.GetCount() < 2) return nullptr;
    CGDPPoint* first = nodes.GetHead()->m_pPoint;
    CGDPPoint* last = nodes.GetTail()->m_pPoint;
    if (!first || !last) return nullptr;
    auto carried = [&](CGDPPoint* p) -> CGDPPoint* {
        if (!p) return nullptr;
        auto* copy = new CGDPPoint(piece, p->GetColor(), 0);
        for (int s = 0; s < sizes && s < p->GetPosCount(); ++s) {
            const CPoint at = Mapped(p->GetPos(s), first->GetPos(s), start->GetPos(s), last->GetPos(s));
            copy->SetPos(s, at.x, at.y);
        }
        piece->AddCtrlPoint(copy);
        return copy;
    };
    auto* made = new CGDPLine(piece, line->GetColor(), line->IsVisible());
    CGDCtrlPointList copies;
    for (POSITION pos = nodes.GetHeadPosition(); pos;) {
        const CGDCtrlPoint* node = nodes.GetNext(pos);
        auto* copy = new CGDCtrlPoint();
        copy->m_nType = node->m_nType;
        copy->m_nGrading = node->m_nGrading;
        copy->m_nSectionMode = node->m_nSectionMode;
        copy->m_pPoint = node == nodes.GetHead() ? start : node == nodes.GetTail() ? last : carried(node->m_pPoint);
        copy->m_pStartTangent = carried(node->m_pStartTangent);
        copy->m_pEndTangent = carried(node->m_pEndTangent);
        copies.AddTail(copy);
    }
    made->SetNodes(copies);
    made->SetLineType(line->GetLineType());
    piece->AddCtrlPoint(made);
    made->MarkChanged(-1);
    return made;
}

// The item's two sides start on the points instead, its line (along the
// first side) with them.
template <class Params, class Item>
void StartSidesOn(Item* item, CGDPPoint* Params::*first, CGDPPoint* Params::*second, CGDPLine* Params::*line,
                  CGDPPoint* const points[2], int sizes) {
    Params params;
    item->GetParams(&params);
    params.*first = points[0];
    params.*second = points[1];
    if (params.*line) params.*line = LineFrom(item->GetPattern(), params.*line, points[0], sizes);
    item->SetParams(params);
}

}  // namespace

bool CTSeamToBorder::OpenSeamLineCopy(CGPPrimitive* item) {
    CGPattern* piece = item ? item->GetPattern() : nullptr;
    const CGStyle* style = piece ? piece->GetStyle() : nullptr;
    if (!style || !IsFollowingItem(item) || !(item->GetKind() & (PK_DART | PK_PLEAT))) return false;
    CGPCurve* border = nullptr;
    if (auto* dart = dynamic_cast<CGVDart*>(item)) border = dart->GetBorder();
    if (auto* pleat = dynamic_cast<CGKnifePleat*>(item)) {
        CGPCurve* second = nullptr;
        pleat->GetBorders(&border, &second);
    }
    auto* copy = dynamic_cast<CGSeamLineBase*>(border ? SeamLineCopyOf(border) : nullptr);
    if (!copy) return false;
    const int n = style->GetSizeCount();
    const int b = style->GetBaseSizeIndex();
    const int u = style->GetUnitsPerMM();

    // Where each side meets the copy in every size; a size where a side
    // misses it takes the base size's meeting moved with the side's end.
    std::vector<CPoint> meets[2], ends[2];
    std::vector<bool> found[2];
    for (int s = 0; s < n; ++s) {
        CPointList sides[2];
        CPoint end[2];
        const bool has = SidesOf(item, s, &sides[0], &sides[1], &end[0], &end[1]);
        CPointList outline;
        copy->GetPolyline(s, &outline);
        for (int k = 0; k < 2; ++k) {
            CPoint meet;
            found[k].push_back(has && MeetOf(outline, sides[k], u, &meet));
            meets[k].push_back(meet);
            ends[k].push_back(end[k]);
        }
    }
    const std::size_t bk = static_cast<std::size_t>(b);
    if (!found[0][bk] || !found[1][bk]) return false;
    CGDPPoint* points[2] = {};
    for (int k = 0; k < 2; ++k) {
        points[k] = new CGDPPoint(piece, g_LineColor, 0);
        piece->AddCtrlPoint(points[k]);
        for (int s = 0; s < n; ++s) {
            const std::size_t i = static_cast<std::size_t>(s);
            const CPoint at = found[k][i] ? meets[k][i] : meets[k][bk] + (ends[k][i] - ends[k][bk]);
            points[k]->SetPos(s, at.x, at.y);
        }
    }

    // The copy opens there as the exchange opens the cut line for a pleat.
    copy->EnsureRebuilt(b);
    FitFoldPair(copy, points[0], points[1], meets[0][bk], meets[1][bk]);
    CGPCtrlPoint* at[2] = {copy->FindCtrlPointByPoint(points[0]), copy->FindCtrlPointByPoint(points[1])};
    if (!at[0] || !at[1]) {
        for (CGPCtrlPoint* cp : at)
            if (cp) copy->RemoveCtrlPoint(cp);
        for (CGDPPoint* p : points) piece->DeleteCtrlPoint(p);
        RebuildSizes(copy, -1);
        return false;
    }
    // What the copy ran through inside the opening goes, with the
    // seam-line notches standing on it.
    CGPCtrlPoint* opens = at[0]->m_nType == CPT_OPENING_FIRST ? at[0] : at[1];
    const std::vector<CGPCtrlPoint*> across = CtrlPointsForward(opens, opens == at[0] ? at[1] : at[0]);
    CGDPPrimitiveList gone;
    for (std::size_t i = 1; i + 1 < across.size(); ++i) {
        CGPCtrlPoint* cp = across[i];
        if (cp->m_pPoint && border->FindCtrlPointByPoint(cp->m_pPoint)) continue;
        if (cp->m_pPoint) gone.AddTail(cp->m_pPoint);
        copy->RemoveCtrlPoint(cp);
    }
    if (!gone.IsEmpty()) {
        for (CGPPrimitive* p : SeamLineNotchesOn(piece, gone)) piece->DeletePrimitive(-1, p);
        piece->DeleteUnusedCtrlPoints(&gone);
    }
    RebuildSizes(copy, -1);

    // The counterpart: placed as the item, its sides starting on the copy.
    CGPPrimitive* counterpart = MakeCounterpart(item, copy);
    if (auto* dart = dynamic_cast<CGVDartBase*>(counterpart))
        StartSidesOn<CVDartParams>(dart, &CVDartParams::legStart, &CVDartParams::legEnd, &CVDartParams::dartLine, points,
                                   n);
    else if (auto* pleat = dynamic_cast<CGPleat*>(counterpart))
        StartSidesOn<CPleatParams>(pleat, &CPleatParams::lineStart1, &CPleatParams::lineStart2, &CPleatParams::pleatLine,
                                   points, n);
    LinkCounterparts(item, counterpart, copy->GetFlag());
    counterpart->SetModified(-1);
    piece->UpdatePrimitive(copy, 1);
    return true;
}
