// Cutting a piece along one of its design lines that runs from one border
// point to another: the border from the line's end forward to its start,
// closed by the line, is what stays.
#include "tools/pieceops/CutAlongLine.h"

#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/Offsets.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "model/edit/NodeEditing.h"
#include "model/elements/GDPLine.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GCraftPicture.h"
#include "model/kinds/GDartPleat.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GPatternText.h"
#include "model/kinds/GPointMark.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GSeamAllowance.h"
#include "model/piece/GSeamParam.h"
#include "settings/SettingUnits.h"
#include "settings/ToolSettings.h"
#include "tools/TKSTool.h"
#include "tools/pieceops/PieceJoin.h"
#include "tools/pieceops/SymmetryHelpers.h"
#include "tools/pieceops/SymmetryOps.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Null when the base size has no border, or when what stands there as border is not a CGPCurve;
// the caller then gives up before changing anything.
CGPCurve* BaseBorderOf(CGPattern* piece) {
    CGPPrimitive* found = nullptr;
    if (!piece->FindInSize(symops::BaseOf(piece), PK_BORDER, &found)) return nullptr;
    return dynamic_cast<CGPCurve*>(found);
}

// Takes the first node, or walks the whole list and returns the last one. A line without nodes
// gives null, so callers check the node count before using the result.
CGDCtrlPoint* EndNode(const CGDPLine* line, bool last) {
    CGDCtrlPoint* node = nullptr;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) {
        node = line->GetNextNode(pos);
        if (!last) break;
    }
    return node;
}

// Tangent handles count as well as the nodes' own points: a border point whose design point serves
// the line in any of the three roles is one the line depends on.
bool LineUses(const CGDPLine* line, const CGDPPoint* p) {
    for (POSITION pos = line->GetFirstNodePosition(); pos;) {
        const CGDCtrlPoint* node = line->GetNextNode(pos);
        if (node->m_pPoint == p || node->m_pStartTangent == p || node->m_pEndTangent == p) return true;
    }
    return false;
}

// Of two coincident border points, the one that can go.
CGPCtrlPoint* WhichToDrop(CGPCtrlPoint* x, CGPCtrlPoint* y) {
    // Opening ends and arc points carry a role that a plain point lacks, so against a plain point
    // they stay.
    const auto special = [](const CGPCtrlPoint* c) {
        return c->m_nType == CPT_OPENING_FIRST || c->m_nType == CPT_OPENING_SECOND || c->m_nType == CPT_ARC;
    };
    // The tests run from the costliest loss to the least. A point with a seam or stitch record
    // outranks everything below, and when both have one, X stays because it is asked first.
    if (x->m_pSeam || x->m_pStitch) return y;
    if (y->m_pSeam || y->m_pStitch) return x;
    if (special(x)) return y;
    if (special(y)) return x;
    // When exactly one of the two has the flag at 1, that one goes. CutPieceAlongLine sets this
    // flag on the points it makes from the line's inner nodes.
    if ((x->m_nFlagA == 1) != (y->m_nFlagA == 1)) return x->m_nFlagA == 1 ? x : y;
    // The graded point stays, as dropping it would lose its movement between sizes.
    if ((x->m_bGrading != 0) != (y->m_bGrading != 0)) return x->m_bGrading ? y : x;
    // X stays as a corner against a non-corner, or as a straight point against anything but a
    // corner. In the remaining cases X goes, so of two corners Y is the one left.
    if ((x->m_nType == CPT_CORNER && y->m_nType != CPT_CORNER) || (x->m_nType == CPT_STRAIGHT && y->m_nType != CPT_CORNER))
        return y;
    return x;
}

// The polyline crosses the line from a to b's polylines properly: split at
// the first crossing, both parts are longer than 1 mm.
bool CrossesProperly(int u, const CPointList& cut, const CPointList& leg) {
    CPointList crossings;
    if (cut.GetCount() < 2 || leg.GetCount() < 2 || !IntersectPolylines(cut, leg, crossings) || crossings.IsEmpty())
        return false;
    // Only the head of the crossing list is judged. A leg that merely starts or ends on the cut
    // near the cut's own end leaves a part of a millimetre or less and does not count as crossed.
    const CPoint x = crossings.GetHead();
    CPointList before, after;
    return PolylineStartToPoint(u, cut, x.x, x.y, before) && PolylinePointToEnd(u, cut, x.x, x.y, after) &&
           PolylineLength(before) > u && PolylineLength(after) > u;
}

// A V dart's legs (its line and the line mirrored about its centre line) or
// a pleat's two fold lines, in the size.
std::vector<CPointList> LegsOf(int size, CGPPrimitive* item) {
    // An empty result means the item is never taken as crossed; that is what an incomplete V dart
    // and any kind not handled here get.
    std::vector<CPointList> legs;
    if (auto* v = dynamic_cast<CGVDartBase*>(item)) {
        CVDartParams p;
        v->GetParams(&p);
        if (!p.dartLine || !p.legStart || !p.legEnd || !p.apex) return legs;
        CPointList leg, mirrored;
        p.dartLine->BuildSizePolyline(size, &leg);
        const CPoint a = p.legStart->GetPos(size), b = p.legEnd->GetPos(size);
        // The mirror axis runs from the middle of the mouth to the apex. With mouth ends (0,0) and
        // (100,0) and the apex at (50,80), the axis is x = 50, and a leg from (0,0) to the apex
        // mirrors to one from (100,0).
        const CPoint m((a.x + b.x) / 2, (a.y + b.y) / 2);
        MirrorPointList2P(leg, m, p.apex->GetPos(size), mirrored);
        legs.push_back(leg);
        legs.push_back(mirrored);
    } else if (auto* inner = dynamic_cast<CGInnerVDart*>(item)) {
        const CGVDartShape shape = inner->GetSizeShape(size);
        legs = {shape.leg1, shape.leg2};
    } else if (auto* tapered = dynamic_cast<CGTaperedDartBase*>(item)) {
        const CGTaperedDartShape shape = tapered->GetSizeShape(size);
        legs = {shape.l1, shape.l2, shape.l3, shape.l4};
    } else if (auto* diamond = dynamic_cast<CGDiamondDart*>(item)) {
        const CGTaperedDartShape shape = diamond->GetSizeShape(size);
        legs = {shape.l1, shape.l2, shape.l3, shape.l4};
    } else if (auto* innerTapered = dynamic_cast<CGInnerTaperedDart*>(item)) {
        const CGInnerDartShape shape = innerTapered->GetSizeShape(size);
        legs = {shape.firstSide, shape.mirroredFirstSide, shape.secondSide, shape.mirroredSecondSide};
    } else if (auto* pleat = dynamic_cast<CGPleat*>(item)) {
        CPleatParams p;
        pleat->GetParams(&p);
        for (auto [from, to] : {std::pair{p.lineStart1, p.lineEnd1}, std::pair{p.lineStart2, p.lineEnd2}}) {
            // A fold line lacking one of its ends is skipped on its own; the other can still be
            // tested.
            if (!from || !to) continue;
            CPointList leg;
            leg.AddTail(from->GetPos(size));
            leg.AddTail(to->GetPos(size));
            legs.push_back(leg);
        }
    }
    return legs;
}

// The lookup goes from the design point to the border point standing on it, then to the kept list.
// A null point, or one that is not on the border, counts as not kept.
bool Contains(const std::vector<CGPCtrlPoint*>& kept, const CGPCurve* border, const CGDPPoint* at) {
    const CGPCtrlPoint* c = at ? border->FindCtrlPointByPoint(at) : nullptr;
    return c && std::find(kept.begin(), kept.end(), c) != kept.end();
}

// Only a result of 1 counts as inside here, which is stricter than the test for texts and marks in
// CutPieceAlongLine, where only -1 sends them away.
bool Inside(CPoint p, const CPointList& outline) { return PointInPolygon(p, outline) == 1; }

// Whether a dart or pleat stays once only the kept border points remain.
bool ItemSurvives(int size, CGPPrimitive* item, CGPCurve* border, const std::vector<CGPCtrlPoint*>& kept,
                  const CPointList& outline) {
    // Outlines repeat their first point at the end, so four points is the least that encloses an
    // area: a triangle plus its closing point.
    if (kept.empty() || outline.GetCount() < 4) return false;
    if (auto* v = dynamic_cast<CGVDartBase*>(item)) {
        CVDartParams p;
        v->GetParams(&p);
        // A dart open at the border needs both mouth ends there; its apex is not asked about,
        // since crossing legs are dealt with before this test.
        return Contains(kept, border, p.legStart) && Contains(kept, border, p.legEnd);
    }
    if (auto* pleat = dynamic_cast<CGPleat*>(item)) {
        CPleatParams p;
        pleat->GetParams(&p);
        // The pleat must belong to this border, and both fold lines must start on kept points.
        // Where the lines end is not tested.
        return p.firstBorder == border && Contains(kept, border, p.lineStart1) && Contains(kept, border, p.lineStart2);
    }
    if (auto* tapered = dynamic_cast<CGTaperedDartBase*>(item)) {
        CTaperedDartParams p;
        tapered->GetParams(&p);
        return Contains(kept, border, p.mouthStart) && Contains(kept, border, p.mouthEnd);
    }
    // Inner darts stay while their middle lies inside.
    const auto middle = [size](const CGDPPoint* a, const CGDPPoint* b) {
        // Averaged in doubles, so the half units survive until the single rounding just before the
        // polygon test.
        const CPoint p = a->GetPos(size), q = b->GetPos(size);
        return CDPoint((p.x + q.x) / 2.0, (p.y + q.y) / 2.0);
    };
    const auto inside = [&](CDPoint p) {
        return Inside(CPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))), outline);
    };
    if (auto* inner = dynamic_cast<CGInnerVDart*>(item)) {
        CInnerVDartParams p;
        inner->GetParams(&p);
        // An inner dart lacking one of its points has no middle to test and is left in place.
        if (!p.legStart || !p.legEnd || !p.apex) return true;
        const CDPoint m = middle(p.legStart, p.legEnd);
        const CPoint t = p.apex->GetPos(size);
        // The tested point lies halfway from the middle of the mouth to the apex. Mouth ends (0,0)
        // and (20,0) with the apex at (10,40) give (10,20), well within the dart rather than on
        // its edge.
        return inside(CDPoint((m.x + t.x) / 2.0, (m.y + t.y) / 2.0));
    }
    if (auto* diamond = dynamic_cast<CGDiamondDart*>(item)) {
        CDiamondDartParams p;
        diamond->GetParams(&p);
        if (!p.mouthStart || !p.mouthEnd || !p.waistPoint || !p.tipPoint) return true;
        // The foot of the waist on the centre line.
        const CDPoint m = middle(p.mouthStart, p.mouthEnd);
        const CPoint t = p.tipPoint->GetPos(size), w = p.waistPoint->GetPos(size);
        // Here length is the squared length of the centre line, so f is the waist's projection as
        // a fraction of that line. With the middle at (0,0), the tip at (0,100) and the waist at
        // (30,40), f is 4000 / 10000 = 0.4 and the foot is (0,40). A centre line of no length
        // gives f = 0, which tests the middle of the mouth itself.
        const double dx = t.x - m.x, dy = t.y - m.y, length = dx * dx + dy * dy;
        const double f = length > 0.0 ? ((w.x - m.x) * dx + (w.y - m.y) * dy) / length : 0.0;
        return inside(CDPoint(m.x + f * dx, m.y + f * dy));
    }
    if (auto* innerTapered = dynamic_cast<CGInnerTaperedDart*>(item)) {
        CInnerTaperedDartParams p;
        innerTapered->GetParams(&p);
        return !p.firstTip || !p.secondTip || inside(middle(p.firstTip, p.secondTip));
    }
    return true;
}

}  // namespace

// Sorts the picture's parts into kept and dropped, and writes back only when something changed.
// The cut and the outline must be in the same size, with the outline closed. The picture may be
// deleted here, so the caller must not use it afterwards.
void ClipCraftPicture(CGCraftPicture* picture, const CPointList& cut, const CPointList& outline) {
    CGPattern* piece = picture ? picture->GetPattern() : nullptr;
    if (!piece || cut.GetCount() < 2 || outline.GetCount() < 4) return;
    const int u = symops::UnitsOf(piece);
    CGPicturePartValues parts, kept;
    picture->GetPartValues(&parts);
    bool changed = false;
    for (CGPicturePart& part : parts) {
        CGCraftPicture* owner = nullptr;
        int kind = 0, lineType = 0, width = 0, startTangent = 0, endTangent = 0;
        CPointList points, poly, crossings;
        part.Get(&owner, &kind, &lineType, &width, &points, &startTangent, &endTangent);
        part.GetOutline(&poly);
        // A point has no length to be cut, so its position alone decides.
        if (kind == PICTURE_POINT) {
            if (!points.IsEmpty() && Inside(points.GetHead(), outline)) kept.push_back(part);
            else changed = true;
            continue;
        }
        // A part the cut does not meet lies wholly on one side, so one point on it is enough to
        // tell which. The point at half its length along the line is used; a part with fewer than
        // two outline points has none and is dropped.
        if (poly.GetCount() < 2 || !IntersectPolylines(poly, cut, crossings) || crossings.IsEmpty()) {
            CPoint middle;
            if (poly.GetCount() >= 2 && PointAtDistanceFromPos(poly, poly.GetHeadPosition(), PolylineLength(poly) / 2.0, middle) &&
                Inside(middle, outline))
                kept.push_back(part);
            else changed = true;
            continue;
        }
        // A part the cut runs across keeps its first piece inside.
        changed = true;
        CPointListArray pieces;
        ClipPolylineByOutline(u, poly, outline, pieces);
        // The part met the cut but left nothing usable inside, so it goes. Otherwise only the
        // first clipped piece goes on, and any further ones are lost.
        if (pieces.GetSize() == 0 || pieces[0].GetCount() < 2) continue;
        const CPointList& inside = pieces[0];
        CPointList keys;
        int madeKind = PICTURE_POLYLINE;
        // Straight-sided parts take the clipped points as they are. A closed polyline comes out
        // open, because the cut has broken its ring.
        if (kind == PICTURE_POLYLINE || kind == PICTURE_CLOSED_POLYLINE) {
            keys = inside;
        } else {
            // Every other kind becomes an open spline, refitted from the two ends of the clipped
            // piece with tolerances scaled to the style's units. If the fit fails, all the clipped
            // points serve as key points, so the shape is kept at the price of more points.
            madeKind = PICTURE_OPEN_SPLINE;
            keys.AddTail(inside.GetHead());
            keys.AddTail(inside.GetTail());
            if (!FitSplineKeyPointsEx(u, inside, keys, 0.05 * u, 0.1 * u, 0, CPoint(), 0, CPoint(), 0, 0)) keys = inside;
        }
        // Owner, line type and width carry over, while both tangent values are set to 0: the old
        // ones were set for the uncut part's ends.
        part.Set(owner, madeKind, lineType, width, keys, 0, 0);
        kept.push_back(part);
    }
    // With no part left, the picture itself goes instead of staying as an empty item.
    if (kept.empty()) piece->DeletePrimitive(-1, picture);
    else if (changed) picture->SetPartValues(kept);
}

// The points strictly between P and G are about to leave the border, so the stitch settings of
// runs reaching into that stretch are moved onto P and G. Existing settings at the two ends are
// not overwritten.
void CarryPointParamsToCutEnds(CGPCurve* border, CGPCtrlPoint* p, CGPCtrlPoint* g) {
    if (!border || !p || !g || p == g) return;
    // The stretch from P forward to G, both included.
    std::vector<CGPCtrlPoint*> stretch{p};
    // The size check bounds the walk to one round of the border, so a ring that never reaches G
    // still ends; the test after the loop then rejects it.
    for (CGPCtrlPoint* c = p; stretch.size() <= static_cast<std::size_t>(border->GetCtrlPointCount());) {
        border->GetNextCtrlPointWrapped(c, &c);
        if (!c || c == p) return;
        stretch.push_back(c);
        if (c == g) break;
    }
    if (stretch.size() < 2 || stretch.back() != g) return;
    const auto recordOf = [](CGPCtrlPoint* at) {
        // A record is made only when there is something to copy, so a point without stitching does
        // not gain an empty one. The new record points back to its border point.
        if (!at->m_pStitch) {
            at->m_pStitch = new CGSeamParam();
            at->m_pStitch->m_pOwner = at;
        }
        return at->m_pStitch;
    };
    // The run ending on the stretch's first record ends at P.
    for (std::size_t i = 1; i < stretch.size() && stretch[i] != g; ++i) {
        if (p->m_pStitch && p->m_pStitch->m_backward.m_bEnabled) break;
        const CGSeamParam* from = stretch[i]->m_pStitch;
        if (!from) continue;
        if (!from->m_backward.m_bEnabled || from->m_forward.m_nLength < 0) break;
        // Copied field by field, unlike the forward group further down, so whatever else P's
        // backward group holds stays as it was.
        CGStitchGroup& to = recordOf(p)->m_backward;
        to.m_bEnabled = 1;
        to.m_bKeepEnds = from->m_backward.m_bKeepEnds;
        to.m_nDistanceA = from->m_backward.m_nDistanceA;
        to.m_nDistanceB = from->m_backward.m_nDistanceB;
        to.m_nDistanceC = from->m_backward.m_nDistanceC;
        break;
    }
    // The run starting on the stretch's last record starts at G.
    for (std::size_t i = stretch.size() - 1; i-- > 1;) {
        if (g->m_pStitch && g->m_pStitch->m_forward.m_bEnabled) break;
        const CGSeamParam* from = stretch[i]->m_pStitch;
        if (!from) continue;
        // Only an enabled forward group whose length is exactly 0 is carried over; any other value
        // leaves G untouched.
        if (!from->m_forward.m_bEnabled || from->m_forward.m_nLength != 0) break;
        recordOf(g)->m_forward = from->m_forward;
        break;
    }
}

void MergeCloseBorderPoints(CGPCurve* border, const CGDPLine* line) {
    if (!border || !line) return;
    const int base = symops::BaseOf(border), u = symops::UnitsOf(border);
    // Each removal changes the neighbours, so the point list is gathered afresh and the search
    // starts over until a full pass removes nothing.
    for (bool removed = true; removed;) {
        removed = false;
        std::vector<CGPCtrlPoint*> points;
        for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) points.push_back(border->GetNextCtrlPoint(pos));
        // A border of three points is the smallest that still encloses an area, so merging stops
        // there even if two of them are close.
        if (points.size() <= 3) return;
        // The first point is repeated at the end so that the pair across the border's start is
        // compared too.
        points.push_back(points.front());
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            CGPCtrlPoint *x = points[i], *y = points[i + 1];
            double d = 0.0;
            PointDistanceEx(symops::PosOf(x, base), symops::PosOf(y, base), d);
            // Points up to a tenth of a millimetre apart in the base size count as one. At 100
            // units per millimetre, a gap of 10 units merges and 11 does not.
            if (d > 0.1 * u) continue;
            const bool usesX = LineUses(line, x->m_pPoint), usesY = LineUses(line, y->m_pPoint);
            // When the line uses just one of the two, the other goes, whatever records it carries:
            // losing the line's own end would detach it from the border. Only otherwise do the
            // points' own properties decide.
            CGPCtrlPoint* drop = usesX && !usesY ? y : usesY && !usesX ? x : WhichToDrop(x, y);
            // An opening end is not removed; reaching one ends the merging altogether, not just
            // for this pair.
            if (drop->m_nType == CPT_OPENING_FIRST || drop->m_nType == CPT_OPENING_SECOND) return;
            border->RemoveCtrlPoint(drop);
            removed = true;
            break;
        }
    }
}

bool CutPieceAlongLine(CGPattern* piece, CGDPLine* line) {
    if (!piece || !line || !piece->GetStyle() || line->GetNodeCount() < 2) return false;
    CGPCurve* border = BaseBorderOf(piece);
    if (!border) return false;
    CGDPPoint* first = EndNode(line, false)->m_pPoint;
    CGDPPoint* last = EndNode(line, true)->m_pPoint;
    // P stands where the line starts and G where it ends. The kept border runs forward from G to P
    // and the line leads from P back to G, so the two together form one ring in a single
    // direction. Reversing the line's nodes would keep the other side.
    CGPCtrlPoint* p = first ? border->FindCtrlPointByPoint(first) : nullptr;
    CGPCtrlPoint* g = last ? border->FindCtrlPointByPoint(last) : nullptr;
    if (!p || !g || p == g) return false;
    int single = 0;
    const bool isSingle = border->GetSingleSegmentType(&single) != 0;
    // A border that is one single segment can be cut only when it is a polygon, whose points can
    // be turned into corners further down. Other single shapes have no place to split.
    if (isSingle && single != SEG_POLYGON) return false;
    if (!isSingle) {
        // Both ends must be segment ends already.
        bool gStarts = false, pEnds = false;
        for (const symops::CBorderSegment& s : symops::BorderSegments(border, symops::BaseOf(piece))) {
            gStarts = gStarts || s.points.GetHead() == g;
            pEnds = pEnds || s.points.GetTail() == p;
        }
        if (!gStarts || !pEnds) return false;
    }

    CGStyle* style = piece->GetStyle();
    const int base = style->GetBaseSizeIndex(), u = style->GetUnitsPerMM(), sizes = style->GetSizeCount();
    // The piece drops design elements nothing uses whenever a primitive goes:
    // a curve along the line holds it (and its points) until the border does.
    auto* holder = new CGAssistantCurve(piece, line);
    piece->AddPrimitive(holder);
    piece->MarkChanged(-1);
    // Merging must come before the segments and kept points are collected below, as those hold
    // pointers to border points that a removal would leave dangling.
    MergeCloseBorderPoints(border, line);
    if (CTKSTool::GetSeamLineFlag(border)) piece->RemoveAttachedItems(border);
    if (piece->HasSymmetryAxis()) {
        CGDPPoint *axisA = nullptr, *axisB = nullptr;
        piece->GetSymmetryAxis(&axisA, &axisB);
        CGPCtrlPoint* a = border->FindCtrlPointByPoint(axisA);
        CGPCtrlPoint* b = border->FindCtrlPointByPoint(axisB);
        if (a && b) {
            // Walks the border between the two axis ends. If the line's end G lies there, the axis
            // start moves to it; if its start P does, the axis end moves to it. On a border A, x,
            // G, y, B with P beyond B, the axis shrinks to G-B, the part on the kept border.
            for (CGPCtrlPoint* c = a; c;) {
                border->GetNextCtrlPointWrapped(c, &c);
                if (!c || c == a || c == b) break;
                if (c->m_pPoint == last) axisA = last;
                if (c->m_pPoint == first) axisB = first;
            }
            piece->SetSymmetryAxis(axisA, axisB);
        } else {
            // An axis end that is no longer a border point leaves nothing to shorten, so the axis
            // is dropped.
            piece->SetSymmetryAxis(nullptr, nullptr);
        }
    }
    // In a polygon nothing marks P and G as segment ends. Making them and their neighbours corners
    // lets the split below begin a segment at G and end one at P.
    if (isSingle)
        for (CGPCtrlPoint* end : {p, g}) {
            CGPCtrlPoint *prev = nullptr, *next = nullptr;
            border->GetPrevCtrlPointWrapped(end, &prev);
            border->GetNextCtrlPointWrapped(end, &next);
            for (CGPCtrlPoint* c : {prev, end, next})
                if (c) c->m_nType = CPT_CORNER;
        }
    const std::vector<symops::CBorderSegment> segments = symops::BorderSegments(border, base);
    int iG = -1, iP = -1;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (iG < 0 && segments[i].points.GetHead() == g) iG = static_cast<int>(i);
        if (iP < 0 && segments[i].points.GetTail() == p) iP = static_cast<int>(i);
    }
    if (iG < 0 || iP < 0) return false;
    if (border->HasSeamAllowance() || p->m_pSeam || g->m_pSeam) {
        symops::GiveSeamRecord(p, border, p->m_pPoint);
        symops::GiveSeamRecord(g, border, g->m_pPoint);
        // The width after P and the width before G belong to the two ends of the same new edge. If
        // they differ by a millimetre or more, both take the automatic seam amount: 10 mm and 15
        // mm are replaced, 10 mm and 10.5 mm stay.
        if (std::abs(p->m_pSeam->m_nWidthAfter - g->m_pSeam->m_nWidthBefore) >= u) {
            const int width = SettingToUnits(g_AutoSeamAmount, u);
            g->m_pSeam->m_nWidthBefore = width;
            p->m_pSeam->m_nWidthAfter = width;
        }
    }
    border->SetModified(-1);
    const int count = static_cast<int>(segments.size());
    std::vector<int> keptSegments;
    // Goes round the ring, wrapping past the last segment. With five segments, iG = 3 and iP = 1,
    // it keeps 3, 4, 0, 1 and leaves out 2. The size check stops the loop should P never be met.
    for (int i = iG;; i = (i + 1) % count) {
        keptSegments.push_back(i);
        if (i == iP || static_cast<int>(keptSegments.size()) > count) break;
    }
    std::vector<CPointList> outlines(static_cast<std::size_t>(sizes));
    for (int s = 0; s < sizes; ++s) {
        CPointList& outline = outlines[static_cast<std::size_t>(s)];
        // The line goes in first, from P to G, and the kept segments follow from G to P, so each
        // polyline starts where the last one ended. The shared ends appear twice and are removed
        // before the ring is closed.
        line->BuildSizePolyline(s, &outline);
        for (int i : keptSegments) {
            const symops::CBorderSegment& seg = segments[static_cast<std::size_t>(i)];
            CPointList poly;
            border->BuildSegmentPolyline(seg.type, s, seg.points, &poly);
            outline.AddTail(poly);
        }
        RemoveDuplicatePointsOpen(outline);
        if (!outline.IsEmpty() && outline.GetTail() != outline.GetHead()) outline.AddTail(outline.GetHead());
    }
    const CPointList& outline = outlines[static_cast<std::size_t>(base)];
    CPointList cut;
    line->BuildSizePolyline(base, &cut);

    // Darts and pleats the cut runs across become lines.
    std::vector<CGPPrimitive*> crossed;
    // The crossed items are only collected here and converted afterwards, so the list being walked
    // does not change underneath the loop.
    for (POSITION pos = piece->GetFirstInSize(base); pos;) {
        CGPPrimitive* item = piece->GetNextInSize(base, pos);
        if (item->GetKind() != PK_DART && item->GetKind() != PK_PLEAT) continue;
        for (const CPointList& leg : LegsOf(base, item))
            if (CrossesProperly(u, cut, leg)) {
                crossed.push_back(item);
                break;
            }
    }
    for (CGPPrimitive* item : crossed) {
        if (auto* dart = dynamic_cast<CGDart*>(item)) DartToAssistantLines(dart);
        else if (auto* pleat = dynamic_cast<CGPleat*>(item)) PleatToAssistantLines(pleat);
    }
    piece->MarkChanged(-1);
    piece->RebuildLinks();

    std::vector<CGDPLine*> lines;
    // Gathered after the conversion, so any design lines the darts and pleats turned into are
    // trimmed as well. The cutting line itself is left out.
    for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;)
        if (auto* other = dynamic_cast<CGDPLine*>(piece->GetNextCtrlPoint(pos)); other && other != line)
            lines.push_back(other);
    for (CGDPLine* other : lines)
        if (piece->FindCtrlPoint(other)) TrimDesignLineAtCut(base, other, line, outline);
    PrunePointHoles(piece, outlines);

    std::vector<CGPCtrlPoint*> kept;
    for (int i : keptSegments)
        for (CGPCtrlPoint* c : segments[static_cast<std::size_t>(i)].points)
            if (std::find(kept.begin(), kept.end(), c) == kept.end()) kept.push_back(c);

    std::vector<CGPPrimitive*> gone;
    std::vector<CGCraftPicture*> pictures;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* item = piece->GetNextPrimitive(pos);
        CGDPPoint* at = nullptr;
        if (auto* text = dynamic_cast<CGPatternText*>(item)) at = text->GetAnchor();
        else if (auto* mark = dynamic_cast<CGPointMark*>(item)) at = mark->GetPoint();
        // Only a result of -1 removes the item, so a text or mark that is not clearly outside
        // stays. Its base size position decides for every size.
        if (at && PointInPolygon(at->GetPos(base), outline) == -1) gone.push_back(item);
        const int kind = item->GetKind();
        if ((kind == PK_DART || kind == PK_PLEAT) && !ItemSurvives(base, item, border, kept, outline))
            gone.push_back(item);
        if (auto* picture = dynamic_cast<CGCraftPicture*>(item)) pictures.push_back(picture);
    }
    // Deleted only after the walk over the primitives has ended; the pictures wait as well, since
    // clipping one may delete it.
    for (CGPPrimitive* item : gone) piece->DeletePrimitive(-1, item);
    for (CGCraftPicture* picture : pictures) ClipCraftPicture(picture, cut, outline);

    // The kept arc runs from G to P; the line's inner nodes close it.
    g->m_pEndTangent = EndNode(line, true)->m_pEndTangent;
    p->m_pStartTangent = EndNode(line, false)->m_pStartTangent;
    std::vector<CGNotchBase*> notches;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
        if (auto* notch = dynamic_cast<CGNotchBase*>(piece->GetNextPrimitive(pos));
            notch && notch->GetKind() == PK_NOTCH && notch->GetCurve() == border)
            notches.push_back(notch);
    for (CGNotchBase* notch : notches) ReplaceNotchOnKeptArc(base, notch, kept);
    CCtrlPointList next;
    for (CGPCtrlPoint* c : kept) next.AddTail(c);
    int index = 0;
    const int nodes = line->GetNodeCount();
    for (POSITION pos = line->GetFirstNodePosition(); pos; ++index) {
        const CGDCtrlPoint* node = line->GetNextNode(pos);
        // P and G already stand for the line's end nodes. A line of four nodes adds nodes 1 and 2
        // after P, and the ring then closes onto G.
        if (index == 0 || index == nodes - 1) continue;
        auto* c = new CGPCtrlPoint(border);
        // The line's node types are translated into border point types; a type not listed here
        // gives 0.
        c->m_nType = node->m_nType == NODE_CORNER           ? CPT_STRAIGHT
                     : node->m_nType == 2 || node->m_nType == 4 ? CPT_CURVE
                     : node->m_nType == 8                       ? CPT_ARC
                                                                : 0;
        // The new border point shares the line's design points and handles instead of making
        // copies, so the edge keeps the line's shape and these points stay in use once the line is
        // gone.
        c->m_pPoint = node->m_pPoint;
        c->m_pStartTangent = node->m_pStartTangent;
        c->m_pEndTangent = node->m_pEndTangent;
        c->m_bGrading = node->m_nGrading;
        c->m_nFlagA = 1;
        next.AddTail(c);
    }
    // Must run before the border gets its new points: it walks the old stretch from P to G, which
    // is no longer there afterwards.
    CarryPointParamsToCutEnds(border, p, g);
    std::vector<CGPCtrlPoint*> newPoints;
    for (CGPCtrlPoint* c : next) newPoints.push_back(c);
    TrimQuiltingAtCut(base, border, newPoints, line, outline);
    border->SetCtrlPoints(next, 0);
    if (piece->HasSymmetryAxis()) {
        CGDPPoint *axisA = nullptr, *axisB = nullptr;
        piece->GetSymmetryAxis(&axisA, &axisB);
        // The shortened axis is checked against the finished border, and dropped unless both its
        // ends are on it.
        if (!border->FindCtrlPointByPoint(axisA) || !border->FindCtrlPointByPoint(axisB))
            piece->SetSymmetryAxis(nullptr, nullptr);
    }
    border->MakeCounterClockwise();
    // Safe to let go only now that the border itself uses the line's points; deleted earlier, it
    // could take them along.
    piece->DeletePrimitive(-1, holder);
    piece->RebuildLinks();
    // A line nothing else used went with the holder; what still depends on
    // it (a chord's assistant curve) goes now, and the line with it.
    CGPPrimitiveList dependants;
    // The line may already have gone with the holder, so it is looked up before it is used; if it
    // is gone, the list stays empty.
    if (piece->FindCtrlPoint(line)) line->GetDependants3(&dependants);
    if (!dependants.IsEmpty()) {
        std::vector<CGPPrimitive*> users;
        for (CGPPrimitive* item : dependants) users.push_back(item);
        for (CGPPrimitive* item : users)
            if (piece->FindPrimitive(item)) piece->DeletePrimitive(-1, item);
    }
    piece->MarkChanged(-1);
    CTKSTool::Redraw();
    return true;
}
