// The border-replacement tool: assistant lines picked by clicks and bands,
// joined into one run; the right click replaces the part of the border on
// the far side of the run from the click by the run's points.
#include "tools/curves/ReplaceCurve.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PolylineIntersect.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDartPleat.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "model/piece/GSeamParam.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cfloat>
#include <deque>

namespace {

// Shown while m_bKeep is set, when the border run that gets replaced stays behind as a line; the
// other cursor stands for dropping it.
constexpr int kCursorKeep = 967;
constexpr int kCursorDrop = 891;
constexpr UINT kPromptPickLines = 38025;
// Asked in Replace when an end of the symmetry axis is among the points to be removed; any answer
// but Yes leaves the piece as it was.
constexpr UINT kAskRemoveSymmetry = 20333;
// Of lines whose gaps to the run differ by less than this (model units),
// the one picked first joins first.
constexpr double kJoinSlack = 5.0;

using Points = std::vector<CPoint>;

CPointList ToList(const Points& points) {
    CPointList out;
    for (CPoint p : points) out.AddTail(p);
    return out;
}

Points FromList(const CPointList& list) {
    Points out;
    out.reserve(static_cast<std::size_t>(list.GetCount()));
    for (CPoint p : list) out.push_back(p);
    return out;
}

double Distance(CPoint a, CPoint b) {
    double d = 0.0;
    PointDistanceEx(a, b, d);
    return d;
}

// Makes the last point equal the first. An empty list, a single point or an already closed ring
// stays as it is, so calling it twice adds nothing.
void CloseRing(Points& ring) {
    if (!ring.empty() && ring.back() != ring.front()) ring.push_back(ring.front());
}

// The result shares the line's point and handle objects rather than copying them. Walking a line
// backward enters a node by its former exit handle, hence the exchange.
CBorderRunNode RunNodeOf(const CGDCtrlPoint* node, bool reversed) {
    CBorderRunNode out;
    out.m_pPoint = node->m_pPoint;
    out.m_pStartTangent = reversed ? node->m_pEndTangent : node->m_pStartTangent;
    out.m_pEndTangent = reversed ? node->m_pStartTangent : node->m_pEndTangent;
    out.m_nType = node->m_nType;
    out.m_nGrading = node->m_nGrading;
    return out;
}

// A line's nodes and polyline in a size, reversed when asked (handles exchanged).
struct CLinePart {
    std::vector<CBorderRunNode> nodes;
    Points points;
};
// Nodes and points are turned round together, so the front of both lists is the same end of the
// line. JoinLineRun relies on this when it drops one entry from each.
CLinePart LinePart(CGDPLine* line, int size, bool reversed) {
    CLinePart out;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) out.nodes.push_back(RunNodeOf(line->GetNextNode(pos), reversed));
    CPointList poly;
    line->BuildSizePolyline(size, &poly);
    out.points = FromList(poly);
    if (reversed) {
        std::reverse(out.nodes.begin(), out.nodes.end());
        std::reverse(out.points.begin(), out.points.end());
    }
    return out;
}

// Node types of a border point: the straight, curve and arc types carry
// over, anything else is a plain point.
int MapNodeType(int type) { return type == 1 || type == 2 || type == 4 || type == 8 ? type : 0; }

// Compares line objects by identity and gives null when no assistant curve of the piece carries
// the line.
CGAssistantCurve* FindAssistantOfLine(CGPattern* piece, const CGDPLine* line) {
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(piece->GetNextPrimitive(pos)); curve && curve->GetLine() == line)
            return curve;
    return nullptr;
}

// Where the run meets the border and which control points it replaces.
struct CReplacedArc {
    // Stays null until both run ends have been found on the border; Replace then changes neither
    // border nor lines.
    CGPCurve* border = nullptr;
    // In the border's own forward order, whichever way the new run goes in. The pairing of ends by
    // forward depends on it.
    std::vector<CGPCtrlPoint*> removed;
    // Used when no control point is removed because both run ends fall within one segment: the run
    // is inserted before this point.
    CGPCtrlPoint* anchor = nullptr;
    int forward = 0;  // 1: the run goes in in its own order
};

std::vector<CGPCtrlPoint*> CtrlPointsOf(const CGPCurve* border) {
    std::vector<CGPCtrlPoint*> out;
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) out.push_back(border->GetNextCtrlPoint(pos));
    return out;
}

int IndexOf(const std::vector<CGPCtrlPoint*>& points, const CGPCtrlPoint* point) {
    const auto it = std::find(points.begin(), points.end(), point);
    return it == points.end() ? -1 : static_cast<int>(it - points.begin());
}

// The border's points from index a forward to b, both included (wrapping);
// atLeastOneStep walks round the whole ring when a equals b.
std::vector<CGPCtrlPoint*> Run(const std::vector<CGPCtrlPoint*>& points, int a, int b, bool atLeastOneStep) {
    // With five points, a = 3 and b = 1 give 3, 4, 0, 1. With a = b = 2 the result is just 2, or
    // 2, 3, 4, 0, 1, 2 when a step is forced. Both indices must lie in the ring: a is read at
    // once, and the loop ends by meeting b.
    std::vector<CGPCtrlPoint*> out;
    const int n = static_cast<int>(points.size());
    int i = a;
    out.push_back(points[static_cast<std::size_t>(i)]);
    if (i == b && !atLeastOneStep) return out;
    do {
        i = (i + 1) % n;
        out.push_back(points[static_cast<std::size_t>(i)]);
    } while (i != b);
    return out;
}

Points ExtractBackward(int scale, const Points& outline, CPoint a, CPoint b) {
    CPointList part;
    ExtractClosedPartBackward(scale, ToList(outline), a.x, a.y, b.x, b.y, part);
    return FromList(part);
}

Points ExtractThrough(int scale, const Points& outline, CPoint a, CPoint through, CPoint b) {
    CPointList part;
    ExtractClosedPartThrough(scale, ToList(outline), a.x, a.y, through.x, through.y, b.x, b.y, part);
    return FromList(part);
}

// Two or fewer points have no interior, so the result is empty; FindReplacedArc takes that as a
// sign to try the other direction.
Points WithoutEnds(const Points& points) {
    return points.size() <= 2 ? Points() : Points(points.begin() + 1, points.end() - 1);
}

// Finds the run's ends on the border and splits the border's control points there into L1 (from A
// forward to B) and L2 (from B forward to A). Each part is closed with the run into a polygon, and
// the polygon holding the click tells which part stays. The early returns leave removed empty and
// anchor null, so nothing gets replaced.
CReplacedArc FindReplacedArc(CGPattern* piece, int size, const Points& run, CPoint clicked, double radius) {
    CReplacedArc out;
    if (run.size() < 2) return out;
    CGPPrimitive* found = nullptr;
    if (!piece->FindInSize(size, PK_BORDER, &found)) return out;
    auto* border = dynamic_cast<CGPCurve*>(found);
    if (!border || border->GetCtrlPointCount() < 2) return out;
    const CPoint A = run.front(), B = run.back();
    CPoint FA, FB;
    double d = 0.0;
    CGPCtrlPoint *startA = nullptr, *atA = nullptr, *endA = nullptr;
    CGPCtrlPoint *startB = nullptr, *atB = nullptr, *endB = nullptr;
    // Both ends must lie within radius of the border. FA and FB are the places hit on it; atA and
    // atB are set when a hit falls on a control point, otherwise the start and end points give the
    // segment around it.
    if (!border->PickSegmentEx(size, radius, A.x, A.y, &FA, &d, &startA, &atA, &endA) ||
        !border->PickSegmentEx(size, radius, B.x, B.y, &FB, &d, &startB, &atB, &endB))
        return out;
    out.border = border;
    // Off a control point, A takes the next point and B the previous one, so L1 holds just the
    // points between them. In a ring of six with A between 1 and 2 and B between 4 and 5, PA is 2,
    // PB is 4 and L1 is 2, 3, 4.
    CGPCtrlPoint* PA = atA ? atA : endA;
    CGPCtrlPoint* PB = atB ? atB : startB;
    const std::vector<CGPCtrlPoint*> ring = CtrlPointsOf(border);
    const int ia = IndexOf(ring, PA), ib = IndexOf(ring, PB);
    if (ia < 0 || ib < 0) return out;
    const std::vector<CGPCtrlPoint*> L1 = Run(ring, ia, ib, false);
    // The walk from PB to PA includes both, though they belong to L1 unless the run ends exactly
    // on them. In the example of six, 4, 5, 0, 1, 2 loses its last and first entries and leaves 5,
    // 0, 1. An end that does sit on a control point stays in both runs.
    std::vector<CGPCtrlPoint*> L2 = Run(ring, ib, ia, true);
    if (!atA) L2.pop_back();
    if (!atB && !L2.empty()) L2.erase(L2.begin());

    const Points P = FromList(border->PolylineRef(size));
    const int scale = piece->GetStyle() ? piece->GetStyle()->GetUnitsPerMM() : 100;
    auto position = [size](const CGPCtrlPoint* cp) { return cp->m_pPoint ? cp->m_pPoint->GetPos(size) : CPoint(); };
    Points poly1, poly2;
    // These are the cases where a part may have no control point of its own strictly between the
    // run's ends, so there is nothing to steer ExtractThrough along it. With both ends on control
    // points, for instance, a part of size 2 is just those two ends.
    const bool special = L1.size() == 1 || L2.size() == 1 || (atA && atB && (L1.size() == 2 || L2.size() == 2)) ||
                         (!atA && !atB && (L1.empty() || L2.empty()));
    if (special) {
        if (!atA && !atB) out.anchor = endA;
        // The run closed by a straight chord stands for the short part. The other ring is the
        // border's interior points from A to B followed by the run from B back to A; if that
        // direction yields no interior points, the border is taken from B to A and the run follows
        // in its own order.
        poly1 = run;
        poly2 = WithoutEnds(ExtractBackward(scale, P, FA, FB));
        if (!poly2.empty()) {
            poly2.insert(poly2.end(), run.rbegin(), run.rend());
        } else {
            poly2 = WithoutEnds(ExtractBackward(scale, P, FB, FA));
            poly2.insert(poly2.end(), run.begin(), run.end());
        }
        // Further down poly1 is read as L1's side and poly2 as L2's, so the rings change places
        // when L2 is the one with fewer than three points.
        if (L2.size() < 3) std::swap(poly1, poly2);
    } else {
        // One control point from each part tells ExtractThrough which way round to go. It must not
        // coincide with A or B: an end that is off the control points offers its neighbours, and
        // with both ends on control points index 1 is the first one past the end. The test for
        // special guarantees that index 1 exists.
        CGPCtrlPoint *sample1 = nullptr, *sample2 = nullptr;
        if (!atA) {
            sample1 = L1.front();
            sample2 = L2.back();
        } else if (!atB) {
            sample1 = L1.back();
            sample2 = L2.front();
        } else {
            sample1 = L1[1];
            sample2 = L2[1];
        }
        poly1 = ExtractThrough(scale, P, FA, position(sample1), FB);
        poly2 = ExtractThrough(scale, P, FA, position(sample2), FB);
        // Both border parts go from FA to FB, so the run has to lead back from B to A for the ring
        // not to cross itself. The end of poly1 shows which end of the run it has reached, and the
        // same order serves poly2. The run's ends are left out because the border parts already
        // end there.
        Points inner = WithoutEnds(run);
        if (!poly1.empty() && Distance(poly1.back(), run.back()) < Distance(poly1.back(), run.front()))
            std::reverse(inner.begin(), inner.end());
        poly1.insert(poly1.end(), inner.begin(), inner.end());
        poly2.insert(poly2.end(), inner.begin(), inner.end());
    }
    CloseRing(poly1);
    CloseRing(poly2);

    // Any result but -1 counts as a hit, and poly1 is tried first. A click outside both rings is
    // moved to the nearest place on the border, and that place decides.
    int side = 0;
    if (PointInPolygon(clicked, ToList(poly1)) != -1) side = 1;
    else if (PointInPolygon(clicked, ToList(poly2)) != -1) side = 2;
    else {
        CPoint nearest = clicked;
        double dist = 0.0;
        NearestPointOnPolyline(ToList(P), clicked, nearest, dist);
        side = PointInPolygon(nearest, ToList(poly1)) != -1 ? 1 : 2;
    }
    // The run on the click's side stays.
    out.removed = side == 1 ? L2 : L1;
    // L1 leads from A to B like the run itself, so replacing it keeps the run's order; L2 leads
    // from B to A and needs the run reversed.
    out.forward = side == 1 ? 0 : 1;
    // With no point removed, the part's direction says nothing about the run, so distance decides.
    // The run goes in before the anchor, and its end nearest the anchor must therefore come last:
    // if that is the front, the run is reversed.
    if (out.removed.empty() && out.anchor) {
        const CPoint at = position(out.anchor);
        out.forward = Distance(at, run.front()) < Distance(at, run.back()) ? 0 : 1;
    }
    return out;
}

// The new control points belong to the caller until InsertIntoBorder puts them in or deletes them.
// They refer to the same points and handles as the picked lines' nodes.
std::vector<CGPCtrlPoint*> MakeBorderPoints(const std::vector<CBorderRunNode>& chain, CGPCurve* border) {
    std::vector<CGPCtrlPoint*> out;
    for (const CBorderRunNode& node : chain) {
        auto* cp = new CGPCtrlPoint(border);
        cp->m_pPoint = node.m_pPoint;
        cp->m_nType = MapNodeType(node.m_nType);
        cp->m_bGrading = node.m_nGrading;
        cp->m_pStartTangent = node.m_pStartTangent;
        cp->m_pEndTangent = node.m_pEndTangent;
        out.push_back(cp);
    }
    // Both ends now join other parts of the border, so a straight type there becomes a corner;
    // curve and arc types stay. A single point is left alone.
    if (out.size() >= 2) {
        for (CGPCtrlPoint* end : {out.front(), out.back()})
            if (end->m_nType == CPT_STRAIGHT) end->m_nType = CPT_CORNER;
    }
    return out;
}

// The new end points continue the seam allowance found where the removed
// run's end points were.
void SetEndAllowances(const std::vector<CGPCtrlPoint*>& added, const std::vector<CGPCtrlPoint*>& removed, int forward,
                      CGPCurve* border, int size, double radius) {
    // Must run before InsertIntoBorder, since it measures the allowance on the border as it is, at
    // the places of the points about to be removed.
    if (added.size() < 2 || removed.empty() || !border->HasSeamAllowance()) return;
    // The added points are in run order and the removed ones in border order, so forward decides
    // which ends correspond. With forward 0 the first added point takes over from the last removed
    // one.
    const std::pair<CGPCtrlPoint*, CGPCtrlPoint*> pairs[] = {
        {added.front(), forward ? removed.front() : removed.back()},
        {added.back(), forward ? removed.back() : removed.front()}};
    for (const auto& [to, from] : pairs) {
        if (!from->m_pPoint) continue;
        const CPoint at = from->m_pPoint->GetPos(size);
        CPoint hit;
        double d = 0.0;
        POSITION s = nullptr, a = nullptr, e = nullptr;
        // An end whose old place cannot be found on the border within the radius gets no allowance
        // from here.
        if (!border->PickSegmentPositions(size, radius, at.x, at.y, &hit, &d, &s, &a, &e)) continue;
        int before = 0, after = 0, corner = 0, extension = 0;
        border->GetSeamAllowanceAtPoint(size, hit.x, hit.y, &before, &after, &corner, &extension);
        if (!to->m_pSeam) to->m_pSeam = new CGSeamAllowance();
        to->m_pSeam->m_pOwner = to;
        to->m_pSeam->m_nWidthBefore = before;
        to->m_pSeam->m_nWidthAfter = after;
        to->m_pSeam->m_nCornerType = corner;
        to->m_pSeam->m_nExtension = extension;
    }
}

// Compares positions in the base size only. A control point without a point matches nothing.
bool SamePlace(const CGPCtrlPoint* a, const CGPCtrlPoint* b, int base) {
    return a->m_pPoint && b->m_pPoint && a->m_pPoint->GetPos(base) == b->m_pPoint->GetPos(base);
}

// The removed run with the new run's ends added where it does not reach them.
std::vector<CGPCtrlPoint*> ExtendKeptPoints(std::vector<CGPCtrlPoint*> kept, const std::vector<CGPCtrlPoint*>& added,
                                            int forward, int base) {
    // Example: a run going forward whose ends lie within segments, with 2, 3, 4 removed, gives
    // first, 2, 3, 4, last. If 2 already lies at the first end, that end is not added again.
    if (added.size() < 2) return kept;
    CGPCtrlPoint* first = added.front();
    CGPCtrlPoint* last = added.back();
    // With nothing removed, the border between the run's ends is a stretch without control points,
    // so the two ends alone describe it.
    if (kept.empty()) return {first, last};
    // A single point can be at either end of the run, so both are tried; if it matches neither, it
    // goes between them.
    if (kept.size() == 1) {
        if (SamePlace(kept[0], first, base)) kept.push_back(last);
        else if (SamePlace(kept[0], last, base)) kept.push_back(first);
        else {
            kept.insert(kept.begin(), first);
            kept.push_back(last);
        }
        return kept;
    }
    // The kept points are in border order, so forward tells which end of the new run belongs at
    // their front.
    CGPCtrlPoint* head = forward ? first : last;
    CGPCtrlPoint* tail = forward ? last : first;
    const bool headThere = SamePlace(kept.front(), head, base);
    const bool tailThere = SamePlace(kept.back(), tail, base);
    if (!headThere) kept.insert(kept.begin(), head);
    if (!tailThere) kept.push_back(tail);
    return kept;
}

CGDCtrlPointList MakeKeptNodes(const std::vector<CGPCtrlPoint*>& kept) {
    CGDCtrlPointList nodes;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const CGPCtrlPoint* cp = kept[i];
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = cp->m_pPoint;
        const bool end = i == 0 || i + 1 == kept.size();
        // The ends are corners whatever they were on the border. Between them both curve kinds
        // become one curve type, arcs stay arcs and the rest are corners.
        node->m_nType = end                                              ? NODE_CORNER
                        : (cp->m_nType == CPT_CURVE || cp->m_nType == CPT_FREE_CURVE) ? NODE_CURVE
                        : cp->m_nType == CPT_ARC                                       ? NODE_ARC
                                                                                       : NODE_CORNER;
        // The kept line's ends are where it meets the border: grading points.
        node->m_nGrading = end ? 1 : cp->m_bGrading;
        nodes.AddTail(node);
    }
    return nodes;
}

// Tests for the same point object, not the same position, so another point at the same place does
// not count. A null point, such as an empty slot, is never a removed one.
bool IsRemovedPoint(const CGDPPrimitive* point, const std::vector<CGPCtrlPoint*>& removed) {
    if (!point) return false;
    return std::any_of(removed.begin(), removed.end(), [point](const CGPCtrlPoint* cp) { return cp->m_pPoint == point; });
}

// The listed element of a slot (positions keep their meaning).
const CGDPPrimitive* SlotElement(const CGDPPrimitiveList& slots, int i) {
    const POSITION pos = slots.FindIndex(i);
    return pos ? slots.GetAt(pos) : nullptr;
}

// The notches, V and tapered darts and knife and box pleats on the removed points.
void DeleteAttachedItems(CGPattern* piece, CGPCurve* border, const std::vector<CGPCtrlPoint*>& removed) {
    // Items are collected first and deleted after the walk, because deleting while iterating would
    // pull the current position out of the list.
    std::vector<CGPPrimitive*> doomed;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* item = piece->GetNextPrimitive(pos);
        const int kind = item->GetKind();
        bool remove = false;
        if (kind == PK_DART) {
            auto* dart = dynamic_cast<CGBorderDart*>(item);
            const int sub = item->GetSubKind();
            // Only darts on this border with these two sub kinds are candidates; slots 0 and 1 are
            // compared with the removed points, and one match is enough.
            if (dart && dart->GetBorder() == border && (sub == 1 || sub == 4)) {
                CGDPPrimitiveList slots;
                item->GetElements(&slots);
                remove = IsRemovedPoint(SlotElement(slots, 0), removed) || IsRemovedPoint(SlotElement(slots, 1), removed);
            }
        } else if (kind == PK_PLEAT) {
            auto* pleat = dynamic_cast<CGPleat*>(item);
            const int sub = item->GetSubKind();
            if (pleat && (sub == 1 || sub == 2)) {
                // A pleat can refer to two borders: slots 0 and 2 are checked against the first, 1
                // and 3 against the second. The second pair counts only when GetParam() is 0.
                CGPCurve *first = nullptr, *second = nullptr;
                pleat->GetBorders(&first, &second);
                CGDPPrimitiveList slots;
                item->GetElements(&slots);
                if (first == border)
                    remove = IsRemovedPoint(SlotElement(slots, 0), removed) || IsRemovedPoint(SlotElement(slots, 2), removed);
                if (!remove && pleat->GetParam() == 0 && second == border)
                    remove = IsRemovedPoint(SlotElement(slots, 1), removed) || IsRemovedPoint(SlotElement(slots, 3), removed);
            }
        }
        if (remove) doomed.push_back(item);
    }
    for (CGPPrimitive* item : doomed) {
        // The mark has to come before the deletion, while the item can still be asked for its
        // points.
        CTKSTool::MarkDartPleatPoints(item);
        piece->DeletePrimitive(-1, item);
    }
    // Notches on the removed points go with the points (CGPCurve::RemoveCtrlPoint).
}

// A stitch record at an end of the removed run moves to the new run's end.
void CarryStitchRecords(const std::vector<CGPCtrlPoint*>& removed, const std::vector<CGPCtrlPoint*>& added, int forward) {
    // Must run while the removed points still exist. Since they are in border order, forward picks
    // the new end that takes the place of their start and the one that takes the place of their
    // finish.
    if (added.empty()) return;
    CGPCtrlPoint* startEnd = forward ? added.front() : added.back();
    CGPCtrlPoint* finishEnd = forward ? added.back() : added.front();
    // The first removed point with an enabled forward record supplies the start end. The copy
    // keeps just the forward half and gets its new owner; an end that already has a record keeps
    // it. The search stops at that point either way.
    for (CGPCtrlPoint* cp : removed) {
        if (!cp->m_pStitch || !cp->m_pStitch->m_forward.m_bEnabled) continue;
        if (!startEnd->m_pStitch) {
            startEnd->m_pStitch = new CGSeamParam(*cp->m_pStitch);
            startEnd->m_pStitch->m_backward.m_bEnabled = 0;
            startEnd->m_pStitch->m_pOwner = startEnd;
        }
        break;
    }
    // The mirror of the loop above: searched from the back, for an enabled backward record, and
    // copied to the finish end with its forward half switched off.
    for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
        CGPCtrlPoint* cp = *it;
        if (!cp->m_pStitch || !cp->m_pStitch->m_backward.m_bEnabled) continue;
        if (!finishEnd->m_pStitch) {
            finishEnd->m_pStitch = new CGSeamParam(*cp->m_pStitch);
            finishEnd->m_pStitch->m_forward.m_bEnabled = 0;
            finishEnd->m_pStitch->m_pOwner = finishEnd;
        }
        break;
    }
}

// Puts the new points in first and takes the old ones out last. The insertion position can belong
// to a point that is itself removed, as when the removed run covers the whole ring, so removing
// first could leave nothing to insert before.
void InsertIntoBorder(CGPattern* piece, CGPCurve* border, const std::vector<CGPCtrlPoint*>& removed,
                      const std::vector<CGPCtrlPoint*>& added, int forward, CGPCtrlPoint* anchor) {
    CGPCtrlPoint* before = anchor;
    // The run goes in front of the point that follows the last removed one, wrapping past the end
    // of the ring. With nothing removed, the anchor is that point.
    if (!removed.empty()) border->GetNextCtrlPointWrapped(removed.back(), &before);
    const POSITION at = before ? border->FindCtrlPoint(before) : nullptr;
    // Without a place to insert, the new control points have no other owner and are deleted here;
    // the border keeps its old points.
    if (!at) {
        for (CGPCtrlPoint* cp : added) delete cp;
        return;
    }
    // For added points a, b, c and a following point X, this gives a, b, c, X; the other branch
    // gives c, b, a, X.
    if (forward) {
        for (CGPCtrlPoint* cp : added) border->InsertCtrlPointBefore(at, cp, 0);
    } else {
        // Each before the last one put in: the run goes in reversed.
        POSITION next = at;
        for (CGPCtrlPoint* cp : added) next = border->InsertCtrlPointBefore(next, cp, 0);
    }
    // Attached items and stitch records are found through the removed points, so both steps come
    // before those points leave the border.
    DeleteAttachedItems(piece, border, removed);
    CarryStitchRecords(removed, added, forward);
    for (CGPCtrlPoint* cp : removed) border->RemoveCtrlPoint(cp);
}

}  // namespace

CTAssistantCurveToBorder::CTAssistantCurveToBorder() { CTAssistantCurveToBorder::Reset(); }

// The keep or drop choice in m_bKeep is not set here, while the picked lines, their piece and size
// are forgotten.
void CTAssistantCurveToBorder::Reset() {
    CTKSTool::Reset();
    m_Lines.clear();
    m_Chain.clear();
    m_pPiece = nullptr;
    m_nSize = -1;
    m_bShiftHeld = 0;
}

int CTAssistantCurveToBorder::OnShiftDown() {
    // The key repeats while held down, so the choice flips on the first press only, until
    // OnShiftUp clears the flag. The move at the old cursor place shows the new cursor at once.
    if (!m_bShiftHeld) m_bKeep = !m_bKeep;
    OnMouseMove(0, m_ptCursor);
    m_bShiftHeld = 1;
    return 1;
}

int CTAssistantCurveToBorder::OnShiftUp() {
    m_bShiftHeld = 0;
    return 1;
}

int CTAssistantCurveToBorder::OnMouseMove(UINT flags, CPoint pt) {
    m_ptCursor = pt;
    SetCursorId(m_bKeep ? kCursorKeep : kCursorDrop);
    // The masks and the filter must be set before the base class does the picking. Once a line is
    // taken, picks are held to its piece, as the run replaces part of a single border.
    CPickState& state = m_PickState;
    state.Reset();
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nDetailMask = PD_FREE | PD_ON_LINE;
    if (!m_Lines.empty()) state.SetPieceFilter(m_pPiece);
    const int found = CTKSTool::OnMouseMove(flags, pt);
    if (m_bBoxPick) m_ptBoxEnd = pt;
    SetPrompt(m_Lines.empty() ? kIdlePromptId : kPromptPickLines);
    RedrawToolGraphics();
    return found;
}

void CTAssistantCurveToBorder::AddLine(CGDPLine* line) {
    // A line picked twice is kept once, at its first place. The order matters: JoinLineRun starts
    // from the first line and prefers earlier ones among near equals.
    if (std::find(m_Lines.begin(), m_Lines.end(), line) == m_Lines.end()) m_Lines.push_back(line);
}

int CTAssistantCurveToBorder::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    // A click on nothing opens a selection band, which OnLButtonUp closes.
    if (pick.m_nKind == PICK_FREE) {
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
        return 1;
    }
    if ((pick.m_nKind == PICK_ON_LINE || pick.m_nKind == PICK_ON_LINE_RATIO) && pick.m_pPiece &&
        pick.m_Line1.m_pLine) {
        // The first line fixes the piece and size for the whole run.
        if (m_Lines.empty()) {
            m_pPiece = pick.m_pPiece;
            m_nSize = pick.m_nSize;
        }
        AddLine(pick.m_Line1.m_pLine);
        // Picks again so that the filter and prompt follow the new selection. The pick reference
        // now shows the new result, so it must not be read for the clicked line after this.
        OnMouseMove(flags, pt);
        return 1;
    }
    return 0;
}

int CTAssistantCurveToBorder::OnLButtonUp(UINT flags, CPoint pt) {
    // Brings the band's contents up to date while m_bBoxPick is still set; they are collected
    // before the lists are cleared, and the last move then shows the plain cursor state.
    OnMouseMove(flags, pt);
    if (!m_bBoxPick) return 0;
    const int added = CollectBandLines();
    m_bBoxPick = 0;
    m_BoxElements.clear();
    m_BoxPrimitives.clear();
    m_BoxPrimitiveSizes.clear();
    OnMouseMove(flags, pt);
    return added;
}

int CTAssistantCurveToBorder::CollectBandLines() {
    int added = 0;
    for (std::size_t i = 0; i < m_BoxPrimitives.size(); ++i) {
        auto* curve = dynamic_cast<CGAssistantCurve*>(m_BoxPrimitives[i]);
        if (!curve || !curve->GetLine()) continue;
        const int size = i < m_BoxPrimitiveSizes.size() ? m_BoxPrimitiveSizes[i] : -1;
        // If no line was picked before, the first curve caught settles the piece and size, and
        // curves of another piece or size in the same band are passed over.
        if (!m_pPiece) {
            m_pPiece = curve->GetPattern();
            m_nSize = size;
        } else if (curve->GetPattern() != m_pPiece || size != m_nSize) {
            continue;
        }
        const std::size_t before = m_Lines.size();
        AddLine(curve->GetLine());
        if (m_Lines.size() != before) added = 1;
    }
    return added;
}

int CTAssistantCurveToBorder::OnRButtonDown(UINT flags, CPoint pt) {
    // Refreshes the pick at the click, which Replace later reads to decide the side of the border
    // that stays.
    OnMouseMove(flags, pt);
    if (m_Lines.empty()) return CTKSTool::OnRButtonDown(flags, pt);
    Finish();
    return 0;
}

void CTAssistantCurveToBorder::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

int CTAssistantCurveToBorder::UndoStep() {
    // There is no going back line by line: an undo step does the same as Cancel.
    Cancel();
    return 1;
}

void CTAssistantCurveToBorder::JoinLines(CPointList* polyline) { JoinLineRun(m_nSize, m_Lines, &m_Chain, polyline); }

void JoinLineRun(int size, const std::vector<CGDPLine*>& lines, std::vector<CBorderRunNode>* chain,
                 CPointList* polyline) {
    // Grows the run from the first line, which also sets its direction, by attaching one remaining
    // line per pass to either end. The polyline may be null when just the nodes are wanted. If the
    // first line has no polyline, the chain holds its nodes alone.
    chain->clear();
    if (polyline) polyline->RemoveAll();
    if (lines.empty()) return;
    CLinePart first = LinePart(lines.front(), size, false);
    std::deque<CBorderRunNode> nodes(first.nodes.begin(), first.nodes.end());
    std::deque<CPoint> points(first.points.begin(), first.points.end());
    std::vector<CGDPLine*> left(lines.begin() + 1, lines.end());
    while (!left.empty() && !points.empty()) {
        // The smallest gap between a run end and an end of any line left.
        double smallest = DBL_MAX;
        // Holds one entry per remaining line, in the same order, so that an index into parts is
        // also an index into left.
        std::vector<CLinePart> parts;
        for (CGDPLine* line : left) {
            parts.push_back(LinePart(line, size, false));
            const Points& p = parts.back().points;
            if (p.empty()) continue;
            for (CPoint runEnd : {points.front(), points.back()})
                for (CPoint lineEnd : {p.front(), p.back()}) smallest = std::min(smallest, Distance(runEnd, lineEnd));
        }
        // With gaps of 2, 6 and 30 the limit is 7, so a line at 6 picked before the one at 2 joins
        // first, while the one at 30 waits for a later pass. The slack also lets the closest line
        // pass the strict comparisons.
        const double tol = smallest + kJoinSlack;
        std::size_t joined = 0;
        for (; joined < left.size(); ++joined) {
            const Points& p = parts[joined].points;
            if (p.empty()) continue;
            enum { kNone, kEndStart, kEndEnd, kStartEnd, kStartStart } how = kNone;
            // The run's back is tried before its front. Each case names the run's end, then the
            // line's end.
            if (Distance(points.back(), p.front()) < tol) how = kEndStart;
            else if (Distance(points.back(), p.back()) < tol) how = kEndEnd;
            else if (Distance(points.front(), p.back()) < tol) how = kStartEnd;
            else if (Distance(points.front(), p.front()) < tol) how = kStartStart;
            if (how == kNone) continue;
            // The line is turned round when its joining end would otherwise face away from the
            // run: back to back or front to front.
            const bool reversed = how == kEndEnd || how == kStartStart;
            const CLinePart part = LinePart(left[joined], size, reversed);
            // The line's joining end is dropped only where it meets the run:
            // across a gap the run goes straight from end to end and keeps both.
            if (how == kEndStart || how == kEndEnd) {
                // The dropped entry is the line's first node and first point, the run's own end
                // being kept. Without nodes there is nothing to skip, and stepping past the start
                // would leave the list.
                const bool meets = !part.nodes.empty() && Distance(points.back(), part.points.front()) < kJoinSlack;
                const std::ptrdiff_t skip = meets ? 1 : 0;
                nodes.insert(nodes.end(), part.nodes.begin() + skip, part.nodes.end());
                points.insert(points.end(), part.points.begin() + skip, part.points.end());
            } else {
                const bool meets = !part.nodes.empty() && Distance(points.front(), part.points.back()) < kJoinSlack;
                const std::ptrdiff_t skip = meets ? 1 : 0;
                nodes.insert(nodes.begin(), part.nodes.begin(), part.nodes.end() - skip);
                points.insert(points.begin(), part.points.begin(), part.points.end() - skip);
            }
            break;
        }
        // A line without a polyline joins nothing: it is left out.
        if (joined == left.size()) joined = 0;
        // Exactly one line leaves the list in each pass, joined or not, which is what ends the
        // loop.
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(joined));
    }
    chain->assign(nodes.begin(), nodes.end());
    if (polyline) {
        for (CPoint p : points) polyline->AddTail(p);
    }
}

void CTAssistantCurveToBorder::Finish() {
    // Must come before the base class finishes and Reset clears the picked lines. The tool resets
    // even when the user answers No in Replace.
    if (!m_Lines.empty() && m_pPiece) Replace();
    CTKSTool::Finish();
    Reset();
    g_PatternSelection.SyncListBox();
    Redraw();
}

void CTAssistantCurveToBorder::Replace() {
    CGPattern* piece = m_pPiece;
    CGStyle* style = GetStyle();
    const int size = m_nSize;
    JoinLines(nullptr);
    // One position per node of the joined run, not the points of its curves; FindReplacedArc works
    // with this coarser outline.
    Points run;
    for (const CBorderRunNode& node : m_Chain) run.push_back(node.m_pPoint ? node.m_pPoint->GetPos(size) : CPoint());

    // The clicked point in the piece's own coordinates.
    const CPickInfo& pick = m_PickState.m_Pick;
    CPoint clicked = pick.m_pt;
    if (!pick.m_pPiece) clicked = WorkToPatternPoint(piece, pick.m_pt.x, pick.m_pt.y);
    else if (pick.m_pPiece != piece) {
        // Two pieces have no common coordinates of their own, so the point goes through the work
        // area.
        const CPoint work = PatternToWorkPoint(pick.m_pPiece, pick.m_pt.x, pick.m_pt.y);
        clicked = WorkToPatternPoint(piece, work.x, work.y);
    }
    const double radius = g_PickRadius * (style ? style->GetViewScale() : 1.0);
    CReplacedArc arc = FindReplacedArc(piece, size, run, clicked, radius);

    bool saved = false;
    // The question comes before anything is saved or changed, so a No leaves no undo step. After a
    // Yes the undo state is saved before the axis is cleared, and saved prevents a second step for
    // the same action.
    if (!arc.removed.empty() && piece->HasSymmetryAxis()) {
        CGDPPoint *a = nullptr, *b = nullptr;
        piece->GetSymmetryAxis(&a, &b);
        if (IsRemovedPoint(a, arc.removed) || IsRemovedPoint(b, arc.removed)) {
            if (VLMessageBox(LoadResString(kAskRemoveSymmetry), MB_YESNO | MB_ICONERROR) != IDYES) return;
            SaveUndo();
            saved = true;
            piece->SetSymmetryAxis(nullptr, nullptr);
            piece->MarkChanged(-1);
        }
    }
    // The step is recorded even when nothing further changes.
    if (!saved) SaveUndo();

    CGPCurve* border = arc.border;
    if (border && (!arc.removed.empty() || arc.anchor)) {
        // From here the order matters: the allowances and the kept line are both taken from the
        // removed points, which InsertIntoBorder then removes from the border.
        std::vector<CGPCtrlPoint*> added = MakeBorderPoints(m_Chain, border);
        SetEndAllowances(added, arc.removed, arc.forward, border, size, radius);
        if (m_bKeep) {
            const int base = style ? style->GetBaseSizeIndex() : 0;
            CGDCtrlPointList nodes = MakeKeptNodes(ExtendKeptPoints(arc.removed, added, arc.forward, base));
            // The run the border gives up stays as a piece line of its own:
            // white and plain, not in the drawing settings.
            CGDPLine* kept = AddLineOnNodes(piece, nodes, 0, 1);
            kept->SetColor(0xFFFFFF);
            kept->SetLineType(0);
        }
        InsertIntoBorder(piece, border, arc.removed, added, arc.forward, arc.anchor);
        border->SetModified(-1);
        // The picked lines have become border, so their assistant curves go, after their nodes
        // have been used for the new control points.
        for (CGDPLine* line : m_Lines)
            if (CGAssistantCurve* curve = FindAssistantOfLine(piece, line)) piece->DeletePrimitive(-1, curve);
    }
    // Reached whenever both run ends were found on the border, even if no point was replaced: the
    // border is set again from a copy of its current points.
    if (border) {
        CCtrlPointList points;
        border->CopyCtrlPoints(&points);
        border->SetCtrlPoints(points, GetSeamLineFlag(border));
    }
}

void CTAssistantCurveToBorder::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!style) return;
    const float width = ToolLineWidth();
    auto drawLine = [&](CGPattern* piece, CGDPLine* line, int size) {
        CPointList poly;
        line->BuildSizePolyline(size, &poly);
        DrawPointList(piece, dc, poly, 0, width, g_MarkColor1);
    };
    // What a band or the cursor would take shows in the base size, whatever
    // size it was caught in: only assistant curves are ever taken.
    const int base = style->GetBaseSizeIndex();
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_bBoxPick) {
        for (CGPPrimitive* primitive : m_BoxPrimitives)
            if (auto* curve = dynamic_cast<CGAssistantCurve*>(primitive); curve && curve->GetLine())
                drawLine(curve->GetPattern(), curve->GetLine(), base);
        DrawBoxOutline(dc, BoxOutlineWidth(), g_MarkColor1);
    } else if (IsOnLinePick(pick.m_nKind) && pick.m_pPiece && pick.m_Line1.m_pLine) {
        drawLine(pick.m_pPiece, pick.m_Line1.m_pLine, base);
    }
    if (!m_pPiece) return;
    // Lines already picked are drawn in the size they were picked in, unlike the previews above.
    for (CGDPLine* line : m_Lines) drawLine(m_pPiece, line, m_nSize);
}
