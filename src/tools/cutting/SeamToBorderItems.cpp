// The darts on an exchanged border, and the pairing of every border item with
// its seam-line counterpart when the two curves swap roles again.
#include "tools/cutting/SeamToBorder.h"

#include "geometry/Distances.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GBoxPleat.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/DartAttributes.h"

#include <algorithm>
#include <cmath>

namespace {

// The kinds are tested as bits here, so one mask picks out notches, darts and pleats of the seam
// line; MakeCounterpart also reads from it which way an item is to be turned.
constexpr int kSeamLineItems = PK_SEAM_LINE_NOTCH | PK_SEAM_LINE_DART | PK_SEAM_LINE_PLEAT;

// True for border darts and for their seam-line counterparts alike, so a caller that wants one
// side has to test the kind as well, as CollectBorderDarts does. Darts of any other sub-kind do
// not follow an exchange.
bool IsEdgeDart(const CGPPrimitive* p) {
    return (p->GetKind() == PK_DART || p->GetKind() == PK_SEAM_LINE_DART) &&
           (p->GetSubKind() == DART_V || p->GetSubKind() == DART_TAPERED);
}

// A knife or box pleat that opens on one curve only, or runs through the
// piece from that curve back to it: the whole of it follows that curve.
bool IsEdgePleat(const CGPPrimitive* p) {
    if ((p->GetKind() != PK_PLEAT && p->GetKind() != PK_SEAM_LINE_PLEAT) ||
        (p->GetSubKind() != PLEAT_KNIFE && p->GetSubKind() != PLEAT_BOX))
        return false;
    CGPCurve *first = nullptr, *second = nullptr;
    static_cast<const CGPleat*>(p)->GetBorders(&first, &second);
    // A pleat from curve A to a different curve B fails here and is left out of the exchange; one
    // with no second curve, or with A at both ends, passes.
    return !second || second == first;
}

// The curve a notch, an edge dart or an edge pleat sits on; null for anything else.
CGPCurve* EdgeCurveOf(const CGPPrimitive* p) {
    if (p->GetKind() == PK_NOTCH || p->GetKind() == PK_SEAM_LINE_NOTCH)
        return static_cast<const CGNotchBase*>(p)->GetCurve();
    if (IsEdgeDart(p)) return static_cast<const CGBorderDart*>(p)->GetBorder();
    if (IsEdgePleat(p)) {
        CGPCurve *first = nullptr, *second = nullptr;
        static_cast<const CGPleat*>(p)->GetBorders(&first, &second);
        // IsEdgePleat has already ruled out a different second curve, so the first one stands for
        // the whole pleat.
        return first;
    }
    return nullptr;
}

// The border item a seam-line item was made from.
CGPPrimitive* SourceOf(const CGPPrimitive* p) {
    // The seam-line classes are asked one by one, each through its own GetSource; a border item
    // matches none of them and gives null.
    if (auto* notch = dynamic_cast<const CGSeamLineNotch*>(p)) return notch->GetSource();
    if (auto* dart = dynamic_cast<const CGSeamLineVDart*>(p)) return dart->GetSource();
    if (auto* dart = dynamic_cast<const CGSeamLineTaperedDart*>(p)) return dart->GetSource();
    if (auto* pleat = dynamic_cast<const CGSeamLineKnifePleat*>(p)) return pleat->GetSource();
    if (auto* pleat = dynamic_cast<const CGSeamLineBoxPleat*>(p)) return pleat->GetSource();
    return nullptr;
}

// A dart of the given class on the curve with the source's points, lines and values.
template <class Dart, class Base, class Params>
CGBorderDart* DartLike(CGPattern* piece, const CGPPrimitive* source, CGPCurve* curve) {
    // The params are taken over whole and just the border is exchanged, so the new dart is given
    // the same design points and lines as the source, not copies. The static_cast is unchecked:
    // the caller must have matched Base to the item's sub-kind, as DartCounterpart does.
    Params params;
    static_cast<const Base*>(source)->GetParams(&params);
    params.border = curve;
    auto* dart = new Dart(piece);
    dart->SetParams(params);
    CopyBorderDartAttributes(*static_cast<const CGBorderDart*>(source), dart);
    CTSeamToBorder::AddItemToPiece(piece, dart);
    return dart;
}

// The seam-line counterpart of a border dart, or the border dart of a seam-line one.
CGBorderDart* DartCounterpart(CGPattern* piece, const CGPPrimitive* item, CGPCurve* curve, bool toSeamLine) {
    // The sub-kind picks the params class, and anything that is not DART_V is treated as tapered,
    // so the item must have passed IsEdgeDart first.
    if (item->GetSubKind() == DART_V)
        return toSeamLine ? DartLike<CGSeamLineVDart, CGVDartBase, CVDartParams>(piece, item, curve)
                          : DartLike<CGVDart, CGVDartBase, CVDartParams>(piece, item, curve);
    return toSeamLine ? DartLike<CGSeamLineTaperedDart, CGTaperedDartBase, CTaperedDartParams>(piece, item, curve)
                      : DartLike<CGTaperedDart, CGTaperedDartBase, CTaperedDartParams>(piece, item, curve);
}

// Also hands back the number of polyline points, by which FitDart tells a bent line (more than 2)
// from a straight one. A null line is measured as an empty polyline with a count of 0.
double LinePolylineLength(CGDPLine* line, int size, int* count) {
    CPointList polyline;
    if (line) line->BuildSizePolyline(size, &polyline);
    *count = static_cast<int>(polyline.GetCount());
    return ExactPolylineLength(polyline);
}

}  // namespace

bool CTSeamToBorder::IsFollowingItem(const CGPPrimitive* item) {
    return item->GetKind() == PK_NOTCH || item->GetKind() == PK_SEAM_LINE_NOTCH || IsEdgeDart(item) ||
           IsEdgePleat(item);
}

// The class of the seam-line item decides the branch, and a null seam item does nothing. A null
// border item, or one of another class, still sets the seam item's source, to null, and then no
// partner is set on the border side.
void CTSeamToBorder::LinkCounterparts(CGPPrimitive* borderItem, CGPPrimitive* seamItem, int flag) {
    if (auto* s = dynamic_cast<CGSeamLineNotch*>(seamItem)) {
        auto* b = dynamic_cast<CGNotch*>(borderItem);
        s->SetSource(b, flag);
        if (b) b->SetSeamLinePartner(s);
    } else if (auto* s = dynamic_cast<CGSeamLineVDart*>(seamItem)) {
        auto* b = dynamic_cast<CGVDart*>(borderItem);
        s->SetSources(b, flag);
        if (b) b->SetSeamLinePartner(s);
    } else if (auto* s = dynamic_cast<CGSeamLineTaperedDart*>(seamItem)) {
        auto* b = dynamic_cast<CGTaperedDart*>(borderItem);
        s->SetSources(b, flag);
        if (b) b->SetSeamLinePartner(s);
    } else if (auto* s = dynamic_cast<CGSeamLineKnifePleat*>(seamItem)) {
        auto* b = dynamic_cast<CGKnifePleat*>(borderItem);
        s->SetSources(b, flag);
        if (b) b->SetSeamLinePartner(s);
    } else if (auto* s = dynamic_cast<CGSeamLineBoxPleat*>(seamItem)) {
        auto* b = dynamic_cast<CGBoxPleat*>(borderItem);
        s->SetSources(b, flag);
        if (b) b->SetSeamLinePartner(s);
    }
}


// Fills two lists of equal length in which index i is one pair: border item in oldItems, seam-line
// item in newItems, null where a side is missing. For a border notch N1 with seam copy S1, a lone
// seam notch S2 and a lone border notch N3 the lists are {N1, null, N3} and {S1, S2, null}.
void CTSeamToBorder::CollectEdgeItems(CGPattern* piece, std::vector<CGPPrimitive*>* oldItems,
                                      std::vector<CGPPrimitive*>* newItems) {
    oldItems->clear();
    newItems->clear();
    const int b = piece->GetStyle()->GetBaseSizeIndex();
    for (POSITION pos = piece->GetFirstInSize(b); pos;) {
        CGPPrimitive* p = piece->GetNextInSize(b, pos);
        // m_pSeamLine must be set, as must m_pBorder below: EdgeCurveOf gives null for a dart or
        // pleat that follows no curve, and a null member would match it.
        if (!(p->GetKind() & kSeamLineItems) || EdgeCurveOf(p) != m_pSeamLine) continue;
        if (std::find(newItems->begin(), newItems->end(), p) != newItems->end()) continue;
        CGPPrimitive* source = SourceOf(p);
        newItems->push_back(p);
        // A source that has gone to another curve does not count as a partner; the seam item is
        // then kept with a null on the border side.
        oldItems->push_back(source && EdgeCurveOf(source) == m_pBorder ? source : nullptr);
    }
    for (POSITION pos = piece->GetFirstInSize(b); pos;) {
        CGPPrimitive* p = piece->GetNextInSize(b, pos);
        if (!(p->GetKind() & (PK_NOTCH | PK_DART | PK_PLEAT)) || EdgeCurveOf(p) != m_pBorder) continue;
        // Skips the border items paired in the first pass as well as repeats, so no border item is
        // rebuilt twice.
        if (std::find(oldItems->begin(), oldItems->end(), p) != oldItems->end()) continue;
        oldItems->push_back(p);
        newItems->push_back(nullptr);
    }
}

// The direction follows from the item's own kind, so the curve passed must be of the opposite
// role: a seam line for a border item, a border for a seam-line item. The piece is taken from the
// curve, which therefore must not be null. Items that do not follow an exchange give null.
CGPPrimitive* CTSeamToBorder::MakeCounterpart(CGPPrimitive* item, CGPCurve* curve) {
    CGPattern* piece = curve->GetPattern();
    const bool toSeamLine = !(item->GetKind() & kSeamLineItems);
    if (item->GetKind() & (PK_NOTCH | PK_SEAM_LINE_NOTCH)) {
        CGNotchBase* made = toSeamLine ? static_cast<CGNotchBase*>(new CGSeamLineNotch(piece)) : new CGNotch(piece);
        PlaceNotchLike(made, static_cast<CGNotchBase*>(item), curve);
        AddItemToPiece(piece, made);
        return made;
    }
    if (IsEdgeDart(item)) return DartCounterpart(piece, item, curve, toSeamLine);
    if (IsEdgePleat(item)) return PleatCounterpart(static_cast<const CGPleat*>(item), curve, toSeamLine);
    return nullptr;
}

// The roles cross over: each old border item is made again on the new seam line, and each old
// seam-line item on the new border. The two lists must be parallel, as CollectEdgeItems fills
// them.
void CTSeamToBorder::RebuildEdgeItems(CGPCurve* newBorder, CGSeamLineBase* newSeam,
                                      const std::vector<CGPPrimitive*>& oldItems,
                                      const std::vector<CGPPrimitive*>& newItems, int flag) {
    for (std::size_t i = 0; i < oldItems.size() && i < newItems.size(); ++i) {
        CGPPrimitive* p = oldItems[i];
        CGPPrimitive* q = newItems[i];
        CGPPrimitive* s = p ? MakeCounterpart(p, newSeam) : nullptr;
        CGPPrimitive* r = q ? MakeCounterpart(q, newBorder) : nullptr;
        // A pair without a seam-line item gives r as null, and s is linked with no source. A pair
        // without a border item gives no s, so r stays on the new border unlinked.
        if (s) LinkCounterparts(r, s, flag);
    }
}

// Both vectors of an entry get one element per size, even where the legs are not found, so that
// the size index can be used on them directly. FitDart relies on this and skips the sizes marked
// false.
std::vector<CTSeamToBorder::COldDart> CTSeamToBorder::CollectBorderDarts(CGPattern* piece, CGPCurve* border) {
    std::vector<COldDart> out;
    const CGStyle* style = piece->GetStyle();
    const int n = style->GetSizeCount();
    for (POSITION pos = piece->GetFirstInSize(style->GetBaseSizeIndex()); pos;) {
        CGPPrimitive* p = piece->GetNextInSize(style->GetBaseSizeIndex(), pos);
        if (p->GetKind() != PK_DART || !IsEdgeDart(p) || EdgeCurveOf(p) != border) continue;
        COldDart entry;
        entry.dart = static_cast<CGBorderDart*>(p);
        for (int s = 0; s < n; ++s) {
            std::pair<CPoint, CPoint> legs;
            bool found = false;
            if (auto* v = dynamic_cast<CGVDart*>(p)) {
                const CGVDartShape cut = v->GetSizeCutShape(s);
                // An empty leg in the cut shape means that the dart has no usable meeting in this
                // size, and the points stored with it must not be read.
                found = !cut.leg1.IsEmpty();
                legs = {cut.legStartPoint, cut.legEndPoint};
            } else if (auto* t = dynamic_cast<CGTaperedDart*>(p)) {
                const CGTaperedDartShape cut = t->GetSizeCutShape(s);
                found = !cut.l1.IsEmpty();
                legs = {cut.p1, cut.p2};
            }
            entry.found.push_back(found);
            entry.legs.push_back(legs);
        }
        out.push_back(std::move(entry));
    }
    return out;
}

// The nodes go through CopyDesignPoint like the dart's own points, and FitDart finds out which end
// of the line is at the mouth by comparing these pointers. A null line, for a dart without one,
// stays null.
CGDPLine* CTSeamToBorder::CopyDesignLine(CGPattern* piece, CGDPLine* line) {
    if (!line) return nullptr;
    auto* copy = new CGDPLine(piece, line->GetColor(), line->IsVisible());
    CGDCtrlPointList nodes;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) nodes.AddTail(CopyLineNode(piece, line->GetNextNode(pos)));
    copy->SetNodes(nodes);
    piece->AddCtrlPoint(copy);
    return copy;
}

CGDCtrlPoint* CTSeamToBorder::CopyLineNode(CGPattern* piece, const CGDCtrlPoint* node) {
    auto* copy = new CGDCtrlPoint();
    copy->m_nType = node->m_nType;
    copy->m_nSectionMode = node->m_nSectionMode;
    copy->m_pPoint = CopyDesignPoint(piece, node->m_pPoint);
    return copy;
}

// Must run before the point is moved, because the corner takes over the point's present place in
// every size. Whether a corner is needed is decided in the base size alone.
bool CTSeamToBorder::KeepCornerAt(CGPCurve* cut, CGDPPoint* point, CPoint meet, bool before) {
    CGPattern* piece = cut->GetPattern();
    const CGStyle* style = cut->GetStyle();
    const int n = style->GetSizeCount();
    const int b = style->GetBaseSizeIndex();
    const double near = 0.1 * style->GetUnitsPerMM();
    CGPCtrlPoint* at = cut->FindCtrlPointByPoint(point);
    // The limit is a tenth of a millimetre. With 100 units per mm it is 10 units: a meeting 6 and
    // 8 units away lies at distance 10 and adds nothing, one 30 and 40 away lies at 50 and goes
    // on.
    if (!at || std::hypot(double(meet.x) - point->GetPos(b).x, double(meet.y) - point->GetPos(b).y) <= near)
        return false;
    CPoint hit;
    double distance = 0;
    CGPCtrlPoint *start = nullptr, *onPoint = nullptr, *end = nullptr;
    if (!cut->PickSegmentEx(b, near, meet.x, meet.y, &hit, &distance, &start, &onPoint, &end)) return false;
    // The meeting has to lie on the segment that leaves the control point (before) or the one that
    // arrives at it. On any other segment, moving the point there would make the outline cross
    // over its neighbours.
    if ((before ? start : end) != at) return false;
    auto* corner = new CGDPPoint(piece, g_LineColor, 1);
    piece->AddCtrlPoint(corner);
    for (int s = 0; s < n; ++s) corner->SetPos(s, point->GetPos(s).x, point->GetPos(s).y);
    auto* cp = new CGPCtrlPoint(cut);
    cp->m_pPoint = corner;
    cp->m_nType = CPT_STRAIGHT;
    // The corner stands where the point stood, so it takes over that point's grading setting.
    cp->m_bGrading = at->m_bGrading;
    cp->m_nFlagA = 1;
    cp->m_nFlagB = 0;
    // The corner goes on the side away from the meeting. With before, a point at (0,0), the next
    // at (100,0) and the meeting at (20,0), the line runs corner (0,0), point (20,0), next (100,0)
    // once the caller has moved the point; the opposite order would double back.
    POSITION pos = cut->FindCtrlPoint(at);
    if (before)
        cut->InsertCtrlPointBefore(pos, cp, 0);
    else
        cut->InsertCtrlPointAfter(pos, cp, 0);
    return true;
}

// Works on copies throughout, so the old dart keeps its points and can still serve as the model
// for the seam-line counterpart at the end. Just one of v and t is filled, depending on isV.
void CTSeamToBorder::FitDart(CGPCurve* cut, const COldDart& old, CGSeamLineBase* seam) {
    CGPattern* piece = cut->GetPattern();
    const CGStyle* style = cut->GetStyle();
    const int n = style->GetSizeCount();
    const int b = style->GetBaseSizeIndex();
    const bool isV = old.dart->GetSubKind() == DART_V;

    // The copy's points: the border points are the cut line's own copies.
    CVDartParams v;
    CTaperedDartParams t;
    CGDPPoint* oldP = nullptr;
    CGDPPoint* oldQ = nullptr;
    CGDPLine* oldLine = nullptr;
    if (isV) {
        static_cast<CGVDartBase*>(old.dart)->GetParams(&v);
        // The old pointers are kept before the params are overwritten with copies; the bend below
        // needs the old line and the old mouth place.
        oldP = v.legStart;
        oldQ = v.legEnd;
        oldLine = v.dartLine;
        v.legStart = CopyDesignPoint(piece, v.legStart);
        v.legEnd = CopyDesignPoint(piece, v.legEnd);
        v.apex = CopyDesignPoint(piece, v.apex);
        v.dartLine = CopyDesignLine(piece, v.dartLine);
    } else {
        static_cast<CGTaperedDartBase*>(old.dart)->GetParams(&t);
        oldP = t.mouthStart;
        oldQ = t.mouthEnd;
        // The upper line runs from the mouth: it is the one the cut line lengthens.
        oldLine = t.upperLine;
        t.mouthStart = CopyDesignPoint(piece, t.mouthStart);
        t.mouthEnd = CopyDesignPoint(piece, t.mouthEnd);
        t.waistPoint = CopyDesignPoint(piece, t.waistPoint);
        t.tipPoint = CopyDesignPoint(piece, t.tipPoint);
        t.upperLine = CopyDesignLine(piece, t.upperLine);
        t.lowerLine = CopyDesignLine(piece, t.lowerLine);
    }
    CGDPPoint* P = isV ? v.legStart : t.mouthStart;
    CGDPPoint* Q = isV ? v.legEnd : t.mouthEnd;
    CGDPLine* line = isV ? v.dartLine : t.upperLine;
    bool lineFromP = false;
    if (line) {
        POSITION first = line->GetFirstNodePosition();
        // A comparison of pointers: it holds because the line's first node and the leg point are
        // expected to be one and the same copied design point.
        lineFromP = first && line->GetNextNode(first)->m_pPoint == P;
    }

    const std::size_t bk = static_cast<std::size_t>(b);
    // Without a meeting in the base size nothing is moved and no corner is added; the dart is
    // still copied, at the places its copied points have.
    if (bk < old.found.size() && old.found[bk]) {
        // Where a leg meets the cut line away from the leg point, the cut line
        // keeps a corner at the point's place and the leg point moves out.
        KeepCornerAt(cut, P, old.legs[bk].first, true);
        KeepCornerAt(cut, Q, old.legs[bk].second, false);
        // P and Q are also the design points of the cut line's control points, so moving them
        // moves the outline along with the dart. A size without a meeting keeps its copied place.
        for (int s = 0; s < n; ++s) {
            const std::size_t k = static_cast<std::size_t>(s);
            if (k >= old.found.size() || !old.found[k]) continue;
            P->SetPos(s, old.legs[k].first.x, old.legs[k].first.y);
            Q->SetPos(s, old.legs[k].second.x, old.legs[k].second.y);
        }
        // The cut line has to be built again here, since its points have just moved.
        RebuildSizes(cut, -1);

        // A bent leg keeps its bend: the line gets a corner where the old leg
        // left the sewing line, and runs straight on to the cut line.
        int oldCount = 0, newCount = 0;
        // The old line still hangs on the old points, so it gives the length before the move. The
        // copy's end has moved with P or Q and must be marked changed before it is measured.
        const double oldLength = LinePolylineLength(oldLine, b, &oldCount);
        if (line) line->MarkChanged(-1);
        const double newLength = LinePolylineLength(line, b, &newCount);
        // A straight leg has 2 polyline points and simply stretches, so it needs no bend; neither
        // does a leg that became shorter or kept its length.
        if (line && newLength > oldLength && oldCount > 2) {
            // Whichever leg point the old line is tied to gives the bend its place, read from the
            // old point because the copy has already moved.
            CGDPPoint* from = oldLine->FindNodeOfPoint(oldP) ? oldP : oldQ;
            auto* bend = new CGDPPoint(piece, g_LineColor, 1);
            piece->AddCtrlPoint(bend);
            for (int s = 0; s < n; ++s) bend->SetPos(s, from->GetPos(s).x, from->GetPos(s).y);
            auto* node = new CGDCtrlPoint();
            node->m_nType = NODE_CORNER;
            node->m_pPoint = bend;
            CGDCtrlPointList nodes;
            for (POSITION pos = line->GetFirstNodePosition(); pos;) nodes.AddTail(line->GetNextNode(pos));
            // The bend goes next to the mouth end. A line P, M, apex becomes P, bend, M, apex: a
            // new stretch from P to the bend, then the old course.
            if (lineFromP)
                nodes.InsertAfter(nodes.GetHeadPosition(), node);
            else
                nodes.InsertBefore(nodes.GetTailPosition(), node);
            line->SetNodes(nodes);
            line->MarkChanged(-1);
        }
    }

    CGBorderDart* copy = nullptr;
    if (isV) {
        v.border = cut;
        auto* made = new CGVDart(piece);
        made->SetParams(v);
        copy = made;
    } else {
        t.border = cut;
        auto* made = new CGTaperedDart(piece);
        made->SetParams(t);
        copy = made;
    }
    CopyBorderDartAttributes(*old.dart, copy);
    AddItemToPiece(piece, copy);
    // The two lists grow together, so the same index names the old dart and its replacement.
    m_OldItems.push_back(old.dart);
    m_NewItems.push_back(copy);
    // Made from the old dart, not from the copy, whose points have moved out to the cut line; this
    // is what keeps the old placement on the seam line. The old dart must therefore still exist at
    // this point.
    CGPPrimitive* counterpart = MakeCounterpart(old.dart, seam);
    LinkCounterparts(copy, counterpart, 0);
}
