// The take-in dart tool: the dart line brought onto the width line, the legs
// for the width, the width line cut at them, the cap previewed and folded,
// the take-in lines adjusted folded and turned back, the cap lines made.
#include "tools/darts/ShrinkDart.h"

#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/Offsets.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/CurrentUnits.h"
#include "model/edit/NodeEditing.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"
#include "platform/ResourceStrings.h"
#include "settings/ViewSettings.h"
#include "tools/ToolCatalog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

// OnMouseMove chooses among these four through its kPrompts table, which is indexed by the step
// number; a change to the steps has to be matched there.
constexpr UINT kPromptWidthLine = 40019;
constexpr UINT kPromptDartLine = 40020;
constexpr UINT kPromptCap = 40021;
constexpr UINT kPromptAdjust = 40022;
// "W", the width's label beside the cursor.
constexpr UINT kTextWidth = 22007;

// Model units in one millimetre. The helpers receive it as u, so a bare u in a comparison is a
// tolerance of 1 mm and 0.1 * u is a tenth of that.
int Units() { return CTKSTool::StyleUnitsPerMM(); }
int Base() { return CTKSTool::StyleBaseSize(); }

// A null line gives an empty list, which callers catch by asking for at least two points.
CPointList PolylineOf(CGDPLine* line, int size) {
    CPointList out;
    if (line) line->BuildSizePolyline(size, &out);
    return out;
}

// A point 1 mm outside the polyline, on the extension of its first or last stretch. The result
// starts out as the end itself, so LegMeetsPart and CheckDartLine compare it with that end and
// give up when there is no direction to extend in. The list must not be empty.
CPoint Beyond(int u, const CPointList& list, bool atStart) {
    CPoint out = atStart ? list.GetHead() : list.GetTail();
    PointAtDistanceFromPosExtend(u, list, atStart ? list.GetHeadPosition() : list.GetTailPosition(), atStart ? -u : u,
                                 out);
    return out;
}

// The parts of a polyline at a point on it, with their lengths.
bool SplitAt(int u, const CPointList& poly, CPoint at, double* first, double* second, CPointList* a = nullptr,
             CPointList* b = nullptr) {
    // The lengths and the optional halves are written only when the point lies on the polyline;
    // after a false return the caller's values are unchanged. The first half runs from the
    // polyline's start to the point, the second from the point to its end.
    CPointList before, after;
    if (!PolylineSplitAtPoint(u, poly, at.x, at.y, before, after)) return false;
    PolylineLengthEx(before, *first);
    PolylineLengthEx(after, *second);
    if (a) *a = before;
    if (b) *b = after;
    return true;
}

// Callers test for an empty list first, since there would be no nearest point to return.
CPoint NearestOf(CPoint to, const CPointList& list) {
    int distance = 0;
    return NearestPointInList(to.x, to.y, list, distance);
}

// Where a leg meets its part: the crossing nearest the leg's start, else the
// nearest crossing of the ray back from its start.
bool LegMeetsPart(int u, const CPointList& leg, const CPointList& part, CPoint* at) {
    // A leg starts on the perpendicular to the dart line, not on the width line itself, so on a
    // curved width line it can begin short of its part. A direct crossing is therefore tried
    // first, and only then the straight extension past the leg's start.
    CPointList hits;
    if (IntersectPolylines(leg, part, hits) && !hits.IsEmpty()) {
        *at = NearestOf(leg.GetHead(), hits);
        return true;
    }
    const CPoint start = leg.GetHead(), back = Beyond(u, leg, true);
    hits.RemoveAll();
    if (back == start || !IntersectRayPolyline(start.x, start.y, back.x, back.y, part, hits) || hits.IsEmpty())
        return false;
    *at = NearestOf(start, hits);
    return true;
}

bool Crosses(const CPointList& a, const CPointList& b) {
    CPointList hits;
    return IntersectPolylines(a, b, hits) && !hits.IsEmpty();
}

// The distinct design points of a line: each node's point, then its tangents.
std::vector<CGDPPoint*> LinePoints(const CGDPLine* line) {
    // A point used by two nodes, or as a point and a handle, is listed once. TransformLine depends
    // on this: a point listed twice would be turned or shifted twice.
    std::vector<CGDPPoint*> out;
    if (!line) return out;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    for (POSITION pos = nodes.GetHeadPosition(); pos;) {
        CGDCtrlPoint* n = nodes.GetNext(pos);
        for (CGDPPoint* p : {n->m_pPoint, n->m_pStartTangent, n->m_pEndTangent})
            if (p && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    }
    return out;
}

// Every point of the line moved by f from its base position, in every size.
template <class F>
void TransformLine(CGDPLine* line, F f) {
    // The new position is worked out from the base size and written with size -1, so afterwards
    // the point has the same place in all sizes and any difference it had between them is gone.
    if (!line) return;
    const int base = Base();
    for (CGDPPoint* p : LinePoints(line)) {
        const CPoint q = f(p->GetPos(base));
        p->SetPos(-1, q.x, q.y);
    }
    line->MarkChanged(-1);
}

void RotateLine(CGDPLine* line, CPoint centre, double angle) {
    const double s = std::sin(angle), c = std::cos(angle);
    TransformLine(line, [&](CPoint p) {
        RotatePointInPlace(p, centre, s, c);
        return p;
    });
}

void TranslateLine(CGDPLine* line, CSize offset) {
    // With no shift the line is left untouched, so its points aren't rewritten and it isn't marked
    // as changed.
    if (offset == CSize(0, 0)) return;
    TransformLine(line, [&](CPoint p) { return CPoint(p.x + offset.cx, p.y + offset.cy); });
}

void MirrorLine(CGDPLine* line, CPoint a, CPoint b) {
    TransformLine(line, [&](CPoint p) {
        CPoint out;
        MirrorPoint2P(p, a, b, out);
        return out;
    });
}

CPoint Rotated(CPoint p, CPoint centre, double angle) {
    RotatePointInPlace(p, centre, std::sin(angle), std::cos(angle));
    return p;
}

// A deep copy in the style: new points at the base positions in every size.
CGDPLine* CopyLine(CGDPLine* line) {
    CGStyle* style = CTKSTool::GetStyle();
    if (!style || !line) return nullptr;
    const int base = style->GetBaseSizeIndex();
    // The points are cloned first and the nodes afterwards through this table, so a point shared
    // by several nodes of the original becomes one shared point in the copy too.
    std::vector<std::pair<CGDPPoint*, CGDPPoint*>> clones;
    for (CGDPPoint* p : LinePoints(line)) {
        auto* copy = new CGDPPoint(style, p->GetColor(), 0);
        const CPoint at = p->GetPos(base);
        copy->SetPos(-1, at.x, at.y);
        style->AddCtrlPoint(copy);
        clones.emplace_back(p, copy);
    }
    const auto cloneOf = [&](CGDPPoint* p) -> CGDPPoint* {
        for (const auto& [from, to] : clones)
            if (from == p) return to;
        // This also answers for a null tangent: LinePoints leaves nulls out, so a node without a
        // handle gets a copy without one.
        return nullptr;
    };
    CGDCtrlPointList nodes, copies;
    line->GetNodes(&nodes);
    for (POSITION pos = nodes.GetHeadPosition(); pos;) {
        const CGDCtrlPoint* n = nodes.GetNext(pos);
        auto* c = new CGDCtrlPoint();
        c->m_nType = n->m_nType;
        c->m_nGrading = n->m_nGrading;
        c->m_nSectionMode = n->m_nSectionMode;
        c->m_pPoint = cloneOf(n->m_pPoint);
        c->m_pStartTangent = cloneOf(n->m_pStartTangent);
        c->m_pEndTangent = cloneOf(n->m_pEndTangent);
        copies.AddTail(c);
    }
    // The copy takes type, width, decoration and closedness from the original but not its
    // visibility. CommitDartCap relies on that when it copies parts it has just hidden.
    auto* copy = new CGDPLine(style, line->GetColor(), 1);
    style->AddCtrlPoint(copy);
    copy->SetLineType(line->GetLineType());
    copy->SetLineWidth(line->GetLineWidth());
    int decoration = 0, variant = 0, height = 0, step = 0;
    line->GetDecoration(&decoration, &variant, &height, &step);
    copy->SetDecoration(decoration, variant, height, step);
    copy->SetNodes(copies);
    copy->SetClosed(line->IsClosed());
    copy->MarkChanged(-1);
    return copy;
}

// The local list holds pointers to nodes, so the node returned is still usable once the list is
// gone. It is null for a line without nodes.
CGDCtrlPoint* EndNode(const CGDPLine* line, bool first) {
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    return nodes.IsEmpty() ? nullptr : first ? nodes.GetHead() : nodes.GetTail();
}
CGDPPoint* EndPoint(const CGDPLine* line, bool first) {
    CGDCtrlPoint* n = line ? EndNode(line, first) : nullptr;
    return n ? n->m_pPoint : nullptr;
}
// Relinks the end node to another design point instead of moving the old one. Two lines given the
// same point this way stay joined when it moves. The node's tangents and the point it used before
// are left as they are.
void SetEndPoint(CGDPLine* line, bool first, CGDPPoint* point) {
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    if (nodes.IsEmpty()) return;
    (first ? nodes.GetHead() : nodes.GetTail())->m_pPoint = point;
    line->SetNodes(nodes);
    line->MarkChanged(-1);
}

// Nodes of the line whose points lie within tol of one of the candidates
// (base positions, nearest) take that candidate, each at most once.
void ShareMatchingPoints(CGDPLine* line, const std::vector<CGDPPoint*>& candidates, double tol,
                         std::set<CGDPPoint*>* taken) {
    // Nodes are served in line order, each taking the nearest candidate still free and strictly
    // closer than tol. The caller owns the taken set and passes the same one for both take-in
    // lines, so a width line point given to the first is not given to the second as well. Only the
    // nodes' main points are replaced, not their tangents.
    const int base = Base();
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    bool changed = false;
    for (POSITION pos = nodes.GetHeadPosition(); pos;) {
        CGDCtrlPoint* n = nodes.GetNext(pos);
        if (!n->m_pPoint) continue;
        CGDPPoint* best = nullptr;
        double bestDistance = tol;
        for (CGDPPoint* c : candidates) {
            if (taken->count(c)) continue;
            const double d = ExactDistance(c->GetPos(base), n->m_pPoint->GetPos(base));
            if (d < bestDistance) best = c, bestDistance = d;
        }
        if (!best) continue;
        taken->insert(best);
        n->m_pPoint = best;
        changed = true;
    }
    if (changed) {
        line->SetNodes(nodes);
        line->MarkChanged(-1);
    }
}

// One leg: a copy of the dart line mapped about its apex so that its start
// lands on p, sharing the dart line's apex point.
CGDPLine* CreateDartLeg(CGDPLine* dart, CPoint p) {
    // Expects the dart line to run from the mouth to the apex, as CheckDartLine leaves it; the
    // other way round the leg would be turned about the mouth.
    const int base = Base();
    CGDPPoint* s = EndPoint(dart, true);
    CGDPPoint* t = EndPoint(dart, false);
    if (!s || !t) return nullptr;
    CGDPLine* leg = CopyLine(dart);
    if (!leg) return nullptr;
    const CPoint o = t->GetPos(base), r = s->GetPos(base);
    // The turn and the scale that carry the old start r to p about the apex o are applied to each
    // point. With o at (0, 0), r at (0, 1000) and p at (100, 1000), the line turns by about 5.7
    // degrees and grows by a factor of about 1.005. If the mapping yields nothing, the point stays
    // where it was.
    TransformLine(leg, [&](CPoint q) {
        CPointList in, out;
        in.AddTail(q);
        MapPolylineSimilar(o, r, p, in, out);
        return out.IsEmpty() ? q : out.GetHead();
    });
    // Both legs now end on the dart line's own apex point, so they share one apex and can't drift
    // apart there.
    SetEndPoint(leg, false, t);
    return leg;
}

// One part of the width line, from its start to the leg (first) or from the
// leg to its end, ending on the leg's first point.
CGDPLine* CreateWidthPart(CGDPLine* width, CGDPLine* leg, bool first) {
    // Depends on the leg being finished, because the cut is found from the leg's own polyline and
    // the part is then tied to the leg's first point.
    const int base = Base(), u = Units();
    const CPointList pw = PolylineOf(width, base), pg = PolylineOf(leg, base);
    CPoint x;
    if (pg.GetCount() < 2 || !LegMeetsPart(u, pg, pw, &x)) return nullptr;
    double a = 0.0, b = 0.0;
    CPointList before, after;
    // Both pieces must be at least 1 mm long, so a leg that meets the width line almost at one of
    // its ends gives no part and the take-in is abandoned.
    if (!SplitAt(u, pw, x, &a, &b, &before, &after) || a < u || b < u) return nullptr;
    CGDPLine* part = CTKSTool::NewLineFromPart(base, width, first ? before : after, false);
    if (!part) return nullptr;
    const std::vector<CGDPPoint*> own = LinePoints(width);
    std::set<CGDPPoint*> taken;
    // Nodes within 1 mm of one of the width line's points use that point itself instead of a new
    // one at nearly the same place.
    ShareMatchingPoints(part, own, u, &taken);
    // The part was cut at the crossing x, but its end node now takes the leg's start. The two can
    // lie apart where the width line is curved, and this is what closes the corner between leg and
    // part.
    SetEndPoint(part, !first, EndPoint(leg, true));
    part->SetLineType(width->GetLineType());
    part->SetLineWidth(width->GetLineWidth());
    int style = 0, variant = 0, height = 0, step = 0;
    width->GetDecoration(&style, &variant, &height, &step);
    part->SetDecoration(style, variant, height, step);
    // Nodes within 10 mm of the cut end go, unless they stand on the width line's own points.
    CGDCtrlPointList nodes;
    part->GetNodes(&nodes);
    const auto ownUntaken = [&](CPoint q) {
        for (CGDPPoint* p : own)
            if (!taken.count(p) && p->GetPos(base) == q) return true;
        return false;
    };
    // Distances are measured from the cut end as it stands after taking the leg's start, so this
    // has to follow SetEndPoint. The loop works away from the cut and stops at the first neighbour
    // to be kept: with neighbours 4 mm and 12 mm away, the first goes and the second ends the
    // loop. Two nodes remain in any case.
    while (nodes.GetCount() > 2) {
        CGDCtrlPoint* cut = first ? nodes.GetTail() : nodes.GetHead();
        POSITION neighbourPos = first ? nodes.GetTailPosition() : nodes.GetHeadPosition();
        // GetPrev and GetNext are called for their side effect of stepping neighbourPos from the
        // end to the node beside it; more than two nodes guarantee there is one.
        if (first) nodes.GetPrev(neighbourPos);
        else nodes.GetNext(neighbourPos);
        CGDCtrlPoint* neighbour = nodes.GetAt(neighbourPos);
        const CPoint q = neighbour->m_pPoint->GetPos(base);
        if (ownUntaken(q) || ExactDistance(q, cut->m_pPoint->GetPos(base)) >= 10.0 * u) break;
        // Only the node is deleted. SetNodes below must then hand the shortened list back, or the
        // line would still refer to it.
        nodes.RemoveAt(neighbourPos);
        delete neighbour;
    }
    part->SetNodes(nodes);
    part->MarkChanged(-1);
    return part;
}

// A new curve line in the style through the points.
CGDPLine* LineFromPoints(const CPointList& points, const CGDPLine* like) {
    CGStyle* style = CTKSTool::GetStyle();
    if (!style || points.GetCount() < 2) return nullptr;
    CGDCtrlPointList nodes;
    for (POSITION pos = points.GetHeadPosition(); pos;) {
        const CPoint q = points.GetNext(pos);
        auto* p = new CGDPPoint(style, g_LineColor, 0);
        p->SetPos(-1, q.x, q.y);
        style->AddCtrlPoint(p);
        auto* n = new CGDCtrlPoint();
        n->m_pPoint = p;
        n->m_nType = NODE_CURVE;
        nodes.AddTail(n);
    }
    // The two ends become graded corners while the points between stay curve nodes. At least two
    // points were required above, so these are two different nodes.
    for (CGDCtrlPoint* end : {nodes.GetHead(), nodes.GetTail()}) {
        end->m_nType = NODE_CORNER;
        end->m_nGrading = 1;
    }
    auto* line = new CGDPLine(style, like ? like->GetColor() : g_LineColor, 1);
    style->AddCtrlPoint(line);
    if (like) {
        line->SetLineType(like->GetLineType());
        line->SetLineWidth(like->GetLineWidth());
        int decoration = 0, variant = 0, height = 0, step = 0;
        like->GetDecoration(&decoration, &variant, &height, &step);
        line->SetDecoration(decoration, variant, height, step);
    }
    line->SetNodes(nodes);
    line->MarkChanged(-1);
    return line;
}

}  // namespace

// Builds the two legs without touching the model, so Draw can call it again for each width tried
// in the dialog. The dart line must start on the width line and end at the apex. The sign of w is
// ignored and zero fails; on failure both legs come back empty.
bool ComputeDartLegs(int u, const CPointList& pw, const CPointList& pd, int w, CPointList* legA, CPointList* legB) {
    legA->RemoveAll();
    legB->RemoveAll();
    if (pw.GetCount() < 2 || pd.GetCount() < 2 || w == 0) return false;
    const double half = std::abs(static_cast<double>(w)) / 2.0;
    const CPoint s = pd.GetHead(), t = pd.GetTail(), e = Beyond(u, pd, true);
    // The legs' starts lie half the width to either side of s, square to the dart line's direction
    // there. For a dart line from (0, 1000) to (0, 0) and a width of 200, they are (-100, 1000)
    // and (100, 1000), and each leg is the dart line turned about (0, 0) to reach one of them.
    const CPoint l = PointTowards(s, Rotated(e, s, M_PI / 2), half);
    const CPoint r = PointTowards(s, Rotated(e, s, -M_PI / 2), half);
    double a = 0.0, b = 0.0;
    CPointList pa, pb;
    // The mouth must divide the width line into pieces of at least 1 mm, since each leg needs a
    // piece of its own to meet.
    if (!SplitAt(u, pw, s, &a, &b, &pa, &pb) || a < u || b < u) return false;
    CPointList cl, cr;
    MapPolylineSimilar(t, s, l, pd, cl);
    MapPolylineSimilar(t, s, r, pd, cr);
    // Leg A must be the one on the width line's starting side, but which side the left leg falls
    // on depends on the direction the width line was drawn in. A real crossing decides first and
    // an extended one only if there is none; the right leg gets what is left.
    bool leftIsA = false;
    if (Crosses(cl, pa)) {
        leftIsA = true;
    } else if (Crosses(cl, pb)) {
        leftIsA = false;
    } else {
        CPoint x;
        if (LegMeetsPart(u, cl, pa, &x)) leftIsA = true;
        else if (LegMeetsPart(u, cl, pb, &x)) leftIsA = false;
        else return false;
    }
    *legA = leftIsA ? cl : cr;
    *legB = leftIsA ? cr : cl;
    // The choice above looked at one leg only, so each leg is now checked against its own part. A
    // crossing less than 1 mm from either end of the part fails: on a 50 mm part, one at 49.5 mm
    // leaves 0.5 mm and both legs are cleared.
    for (const auto& [leg, part] : {std::pair{legA, &pa}, std::pair{legB, &pb}}) {
        CPoint x;
        double first = 0.0, second = 0.0;
        if (!LegMeetsPart(u, *leg, *part, &x) || !SplitAt(u, *part, x, &first, &second) || first < u ||
            second < u) {
            legA->RemoveAll();
            legB->RemoveAll();
            return false;
        }
    }
    return true;
}

// ---- the tool.

void CTShrinkDart::Reset() {
    // Noted before the fields are cleared. The style is compared as well, so that an entry pushed
    // in one style is not rolled back in another.
    const bool pending = m_bUndoPushed && GetStyle() == m_pUndoStyle;
    // The hidden width parts of a finished take-in leave the style.
    if (!pending && m_pPartA && m_pUndoStyle == nullptr && GetStyle())
        for (CGDPLine* part : {m_pPartA, m_pPartB})
            if (part && !part->IsVisible()) GetStyle()->DeleteCtrlPoint(part);
    // All pointers to elements go before RollBack below, because it takes away the lines this
    // take-in created and nothing may refer to them afterwards.
    m_pWidthLine = m_pDartLine = nullptr;
    m_pPartA = m_pPartB = m_pLegA = m_pLegB = m_pTakeInA = m_pTakeInB = nullptr;
    m_pMoving = nullptr;
    m_pHitLine = nullptr;
    m_nSize = -1;
    m_nWidth = 0;
    m_nFoldSide = 0;
    for (CPointList* list :
         {&m_WidthPoly, &m_DartPoly, &m_LegAPoly, &m_LegBPoly, &m_PartAPoly, &m_PartBPoly, &m_CapA, &m_CapB})
        list->RemoveAll();
    m_pDialog = nullptr;
    m_bUndoPushed = 0;
    m_pUndoStyle = nullptr;
    // An abandoned take-in leaves the style as it was.
    if (pending) RollBack();
    CTKSTool::Reset();
}

// Restores the style but, unlike Reset, keeps the picked lines, the width and the step.
void CTShrinkDart::TakeBack() {
    if (m_bUndoPushed && GetStyle() == m_pUndoStyle) RollBack();
    m_bUndoPushed = 0;
    m_pUndoStyle = nullptr;
    // With m_pUndoStyle now null, a part pointer left here would look to Reset like the remains of
    // a finished take-in, and it would try to delete an element that the rollback has already
    // removed.
    m_pPartA = m_pPartB = nullptr;
}

void CTShrinkDart::TakeWidthLine(CGDPLine* line, int size) {
    m_pWidthLine = line;
    m_nSize = size;
    m_WidthPoly = PolylineOf(line, size);
    m_nStep = 1;
}

// The button and confirm handlers call this first or last to bring the pick and preview up to
// date. The steps are 0 for the width line, 1 for the dart line, 2 while the width dialog is open,
// 3 for choosing the cap's side, 4 for adjusting the take-in lines and 5 while a point follows the
// cursor.
int CTShrinkDart::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorShrinkDart);
    m_ptMouse = pt;
    if (m_nSize < 0) m_nSize = StyleBaseSize();
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_DRAFTING;
    state.m_nSizeFilter = m_nSize;
    state.m_pPieceFilter = nullptr;
    CPickInfo& pick = state.m_Pick;
    int found = 0;
    if (m_nStep <= 1) {
        state.m_nDetailMask = PD_ELEMENT;
        state.m_nElementKinds = 2;
        found = CTKSTool::OnMouseMove(flags, pt);
        ClearCursorTexts();
        const CPoint at = GetStyle() ? GetStyle()->ScreenToModel(pt) : pt;
        // An accepted width owns the label. Typed text is shown, highlighted, only while no width
        // has been accepted.
        if (m_nWidth >= 1) {
            SetCursorText(at.x, at.y, CCursorText(at, LoadResString(kTextWidth) + " = " + LengthToTextCurrent(m_nWidth)));
        } else if (!m_strTyped.empty()) {
            CCursorText text(at, LoadResString(kTextWidth) + " = " + m_strTyped);
            text.m_bHighlight = 1;
            SetCursorText(at.x, at.y, text);
        }
    } else if (m_nStep >= 3) {
        state.m_nDetailMask = PD_FREE;
        found = CTKSTool::OnMouseMove(flags, pt);
        // This has to be a copy: HitTakeInLine clears the shared pick before it searches, and the
        // second call still needs the position.
        const CPoint at = pick.m_pt;
        if (m_nStep == 3) {
            PreviewDartCap(at);
        } else if (m_nStep == 4) {
            m_pHitLine = nullptr;
            // Line A is tried first, so where the folded lines meet at the dart top the hit is
            // reported on A. MoveTakeInPoint moves both tops whichever of them was picked.
            if (HitTakeInLine(at.x, at.y, m_pTakeInA)) m_pHitLine = m_pTakeInA;
            else if (HitTakeInLine(at.x, at.y, m_pTakeInB)) m_pHitLine = m_pTakeInB;
            // The outer ends of the take-in lines stay.
            if (pick.m_nKind == PICK_POINT &&
                (pick.m_pPoint == EndPoint(m_pTakeInA, true) || pick.m_pPoint == EndPoint(m_pTakeInB, false))) {
                pick.Clear();
                m_pHitLine = nullptr;
            }
            found = pick.m_nKind != PICK_NONE;
        } else {
            MoveTakeInPoint(at.x, at.y);
        }
    }
    static constexpr UINT kPrompts[] = {kPromptWidthLine, kPromptDartLine, kIdlePromptId, kPromptCap, kPromptAdjust,
                                        kIdlePromptId};
    SetPrompt(kPrompts[std::clamp(m_nStep, 0, 5)]);
    // In step 5 the mouse moves design points, so the whole drawing must be repainted; in the
    // other steps only the tool's own graphics change.
    if (m_nStep == 5) Redraw();
    else RedrawToolGraphics();
    return found;
}

int CTShrinkDart::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    CPickInfo& pick = m_PickState.m_Pick;
    // Null for anything but a design line, so in steps 0 and 1 a press on another kind of element
    // starts a box just as a press on empty ground does.
    auto* picked = pick.m_nKind == PICK_ELEMENT ? dynamic_cast<CGDPLine*>(pick.m_pElement) : nullptr;
    const auto startBox = [&] {
        if (m_bBoxPick) return;
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
    };
    switch (m_nStep) {
    case 0:
        if (picked) TakeWidthLine(picked, m_nSize);
        else startBox();
        break;
    case 1:
        // Pressing the width line again does nothing: it can't serve as its own dart line, and it
        // doesn't start a box either.
        if (picked && picked != m_pWidthLine) {
            m_pDartLine = picked;
            StartTakeIn();
        } else if (!picked) {
            startBox();
        }
        break;
    case 3:
        // The side to fold was settled by the OnMouseMove call at the top, which ran
        // PreviewDartCap for this very position.
        CommitDartCap();
        m_nStep = 4;
        break;
    case 4:
        if (pick.m_nKind == PICK_POINT && pick.m_pPoint) {
            m_pMoving = pick.m_pPoint;
            m_nStep = 5;
        } else if ((pick.m_nKind == PICK_ON_LINE || pick.m_nKind == PICK_ON_LINE_RATIO) && m_pHitLine) {
            // A press on a line between its nodes inserts a point there and picks it up at once,
            // so the next mouse move already drags it.
            CGDCtrlPoint* node = nullptr;
            if (InsertPointOnLine(m_nSize, m_pHitLine, pick.m_pt.x, pick.m_pt.y, &node) && node) {
                m_pMoving = node->m_pPoint;
                m_nStep = 5;
            }
        }
        OnMouseMove(flags, pt);
        break;
    case 5:
        // The second press lets the point go. The step returns to 4 before OnMouseMove runs, so
        // that call searches for a new hit instead of moving the point again.
        m_pMoving = nullptr;
        m_nStep = 4;
        OnMouseMove(flags, pt);
        break;
    default: break;
    }
    Redraw();
    return 1;
}

int CTShrinkDart::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // Without a box there is nothing to take: lines are picked on the press, and a point being
    // moved is let go by the next press.
    if (!m_bBoxPick) return 1;
    // The first line of the box that is not the width line.
    CGDPLine* boxed = nullptr;
    for (CGDPPrimitive* e : m_BoxElements)
        if (auto* line = dynamic_cast<CGDPLine*>(e); line && line != m_pWidthLine) {
            boxed = line;
            break;
        }
    ClearBoxPick();
    if (boxed && m_nStep == 0) {
        TakeWidthLine(boxed, m_nSize);
    } else if (boxed && m_nStep == 1) {
        m_pDartLine = boxed;
        StartTakeIn();
    }
    Redraw();
    return 1;
}

int CTShrinkDart::OnConfirm() {
    int result = 0;
    if (m_nStep <= 1) {
        const int w = TextToLengthCurrent(m_strTyped);
        // Widened before abs because the most negative int has no positive counterpart. Zero and
        // values over the limit are refused, and a negative entry counts as its absolute value:
        // -20 gives 20.
        if (w != 0 && std::abs(static_cast<long long>(w)) <= kModelValueLimit) {
            m_nWidth = std::abs(w);
            result = 1;
        }
        // The text is dropped even when it was refused, so the next entry starts empty. The return
        // value tells the two cases apart.
        m_strTyped.clear();
    }
    OnMouseMove(0, m_ptMouse);
    return result;
}

void CTShrinkDart::StartTakeIn() {
    // Text typed but not confirmed still counts, so picking the dart line right after typing
    // doesn't bring up the dialog.
    if (m_nWidth < 1 && !m_strTyped.empty()) {
        const int w = TextToLengthCurrent(m_strTyped);
        if (std::abs(static_cast<long long>(w)) <= kModelValueLimit) m_nWidth = std::abs(w);
    }
    m_strTyped.clear();
    // The entry covers the dart line's moved end or new direction too.
    if (!m_bUndoPushed) {
        // Pushed before CheckDartLine because that can move or reverse the dart line. From here on
        // each failure goes through Reset, which rolls back to this entry.
        SaveUndo();
        m_bUndoPushed = 1;
        m_pUndoStyle = GetStyle();
    }
    if (!CheckDartLine(m_nSize, m_pWidthLine, m_pDartLine)) {
        Reset();
        return;
    }
    // Read only now, since CheckDartLine may have changed the dart line's direction or one of its
    // ends.
    m_WidthPoly = PolylineOf(m_pWidthLine, m_nSize);
    m_DartPoly = PolylineOf(m_pDartLine, m_nSize);
    const int u = Units();
    int width = m_nWidth;
    if (width < 1) {
        m_nStep = 2;
        // While the dialog runs, step 2 and m_pDialog let Draw show the legs for the length being
        // entered. The dialog is a local object, so the pointer is cleared as soon as it returns.
        CDartWidthPreviewDlg dlg([] { RedrawToolGraphics(); });
        m_pDialog = &dlg;
        const int answer = RunWidthDialog(dlg);
        m_pDialog = nullptr;
        width = std::abs(dlg.m_nLength);
        if (answer != IDOK || width == 0) {
            Reset();
            return;
        }
    }
    // ApplyTakeIn may fail after some of its lines are already in the style; the rollback in Reset
    // removes those too.
    if (!ComputeDartLegs(u, m_WidthPoly, m_DartPoly, width, &m_LegAPoly, &m_LegBPoly) || !ApplyTakeIn()) {
        Reset();
        return;
    }
    m_nStep = 3;
}

bool CTShrinkDart::ApplyTakeIn() {
    const int base = StyleBaseSize();
    // The legs come first because each width part is cut by its leg and ends on the leg's first
    // point.
    m_pLegA = CreateDartLeg(m_pDartLine, m_LegAPoly.GetHead());
    m_pLegB = CreateDartLeg(m_pDartLine, m_LegBPoly.GetHead());
    if (!m_pLegA || !m_pLegB) return false;
    m_pPartA = CreateWidthPart(m_pWidthLine, m_pLegA, true);
    m_pPartB = CreateWidthPart(m_pWidthLine, m_pLegB, false);
    if (!m_pPartA || !m_pPartB) return false;
    // Read again from the new lines: their ends now sit on shared points and nodes near the cuts
    // may be gone, so the polylines computed for the preview no longer match exactly.
    m_LegAPoly = PolylineOf(m_pLegA, base);
    m_LegBPoly = PolylineOf(m_pLegB, base);
    m_PartAPoly = PolylineOf(m_pPartA, base);
    m_PartBPoly = PolylineOf(m_pPartB, base);
    // Hidden, not deleted: FinishTakeIn still takes over the width line's points, and Finish
    // deletes both lines at the end.
    m_pWidthLine->SetVisible(0);
    m_pDartLine->SetVisible(0);
    Redraw();
    return true;
}

// Makes the dart line start on the width line, more than 1 mm from its ends in the cases where an
// end already lies on it. Tried in order: its start is on the line, its end is on it and the line
// is reversed, the lines cross, or an extended end reaches the line. Returns 0 if none applies;
// the line is changed only on the paths that return 1.
int CTShrinkDart::CheckDartLine(int size, CGDPLine* widthLine, CGDPLine* dartLine) {
    if (!widthLine || !dartLine || widthLine == dartLine) return 0;
    const int u = Units();
    const CPointList pw = PolylineOf(widthLine, size), pd = PolylineOf(dartLine, size);
    if (pw.GetCount() < 2 || pd.GetCount() < 2) return 0;
    double a = 0.0, b = 0.0;
    if (SplitAt(u, pw, pd.GetHead(), &a, &b)) return a > u && b > u;
    if (SplitAt(u, pw, pd.GetTail(), &a, &b)) {
        if (!(a > u && b > u)) return 0;
        ReverseDesignLine(dartLine);
        dartLine->MarkChanged(-1);
        return 1;
    }
    // Moves the chosen end to x in all sizes. If that was the last point, the line is reversed
    // afterwards, so the mouth comes first as the leg construction expects.
    const auto moveEnd = [&](bool first, CPoint x) {
        CGDPPoint* end = EndPoint(dartLine, first);
        if (!end) return 0;
        end->SetPos(-1, x.x, x.y);
        if (!first) ReverseDesignLine(dartLine);
        dartLine->MarkChanged(-1);
        return 1;
    };
    CPointList hits;
    if (IntersectPolylines(pw, pd, hits) && !hits.IsEmpty()) {
        // With several crossings, the one nearest the width line's start is used.
        const CPoint x = NearestOf(pw.GetHead(), hits);
        if (!SplitAt(u, pw, x, &a, &b) || a < u || b < u) return 0;
        // The end nearer the crossing is pulled onto it, which removes the overshoot. For a dart
        // line from (0, -20) to (0, 500) crossing at (0, 0), the first point lies 20 away against
        // 500 and is the one moved.
        const bool first = ExactDistance(pd.GetHead(), x) < ExactDistance(pd.GetTail(), x);
        return moveEnd(first, x);
    }
    // The start is extended first. If it reaches the width line too close to one of that line's
    // ends, the check fails there and then without trying the other end.
    for (const bool first : {true, false}) {
        const CPoint from = first ? pd.GetHead() : pd.GetTail(), beyond = Beyond(u, pd, first);
        hits.RemoveAll();
        if (from == beyond || !IntersectRayPolyline(from.x, from.y, beyond.x, beyond.y, pw, hits) || hits.IsEmpty())
            continue;
        const CPoint x = NearestOf(from, hits);
        if (!SplitAt(u, pw, x, &a, &b) || !(a > u && b > u)) return 0;
        return moveEnd(first, x);
    }
    return 0;
}

void CTShrinkDart::PreviewDartCap(CPoint pick) {
    m_CapA.RemoveAll();
    m_CapB.RemoveAll();
    if (m_PartAPoly.IsEmpty() || m_PartBPoly.IsEmpty() || m_LegAPoly.IsEmpty() || m_LegBPoly.IsEmpty()) return;
    const int u = Units();
    const CPoint cutA = CutA(), cutB = CutB();
    // The fold goes to the side whose cut is nearer the cursor; an exact tie gives side B.
    m_nFoldSide = ExactDistance(pick, cutA) < ExactDistance(pick, cutB) ? 0 : 1;
    CPointList q;
    // The list must run outwards from the cut, because the cap is measured from there. Part A ends
    // at its cut and is therefore reversed; part B already starts at it.
    if (m_nFoldSide == 0)
        for (POSITION pos = m_PartAPoly.GetTailPosition(); pos;) q.AddTail(m_PartAPoly.GetPrev(pos));
    else q = m_PartBPoly;
    const CPointList& fold = m_nFoldSide == 0 ? m_LegAPoly : m_LegBPoly;
    CPoint m;
    // The line through m and n is the perpendicular bisector of the two cuts, on which both cap
    // halves meet. With cuts at (-100, 0) and (100, 0) it is the line x = 0.
    Midpoint(cutA.x, cutA.y, cutB.x, cutB.y, m);
    const CPoint n = Rotated(cutB, m, M_PI / 2);
    // Mirroring the part in the fold leg, extended past its start, shows where the cloth beside
    // the leg comes to lie when folded over.
    const CPoint f0 = fold.GetHead(), f1 = Beyond(u, fold, true);
    CPointList mirrored;
    for (POSITION pos = q.GetHeadPosition(); pos;) {
        CPoint out;
        MirrorPoint2P(q.GetNext(pos), f0, f1, out);
        mirrored.AddTail(out);
    }
    CPointList cap, hits;
    // The cap half is the mirrored part from the cut to the bisector. If several crossings exist,
    // the one nearest the middle of the mouth counts.
    if (IntersectLine2PPolyline(m.x, m.y, n.x, n.y, mirrored, hits) && !hits.IsEmpty()) {
        const CPoint x = NearestOf(m, hits);
        PolylineStartToPoint(u, mirrored, x.x, x.y, cap);
    } else if (mirrored.GetCount() >= 2) {
        const CPoint last = mirrored.GetTail(), next = Beyond(u, mirrored, false);
        // The mirrored part is too short to reach the bisector, so its last stretch is extended.
        // The cross product is close to zero when the two directions are nearly parallel; then no
        // cap is made and both lists stay empty.
        const double cross = double(next.x - last.x) * (n.y - m.y) - double(next.y - last.y) * (n.x - m.x);
        CPoint x;
        if (std::fabs(cross) >= 1.0 && IntersectLinesPt(last, next, m, n, x)) {
            cap = mirrored;
            cap.AddTail(x);
        }
    }
    if (cap.IsEmpty()) return;
    // The second half is the first reflected in the bisector, so they meet whatever shape the part
    // has. A half from (-100, 0) to (0, -30) gives one from (100, 0) to (0, -30).
    CPointList other;
    for (POSITION pos = cap.GetHeadPosition(); pos;) {
        CPoint out;
        MirrorPoint2P(cap.GetNext(pos), m, n, out);
        other.AddTail(out);
    }
    m_CapA = m_nFoldSide == 0 ? cap : other;
    m_CapB = m_nFoldSide == 0 ? other : cap;
}

void CTShrinkDart::CommitDartCap() {
    if (!m_pPartA || !m_pPartB) return;
    // The parts stay hidden in the style while visible copies of them are folded and edited; Reset
    // deletes the parts once the take-in is finished.
    m_pPartA->SetVisible(0);
    m_pPartB->SetVisible(0);
    m_pTakeInA = CopyLine(m_pPartA);
    m_pTakeInB = CopyLine(m_pPartB);
    const int base = StyleBaseSize();
    const CPoint apex = Apex(), cutA = CutA(), cutB = CutB();
    if (m_nFoldSide == 0) {
        // Line A stays and B is turned about the apex until its leg lies along leg A, closing the
        // dart so that the width line can be adjusted in one run.
        RotateLine(m_pTakeInB, apex, LineAngleDiff(apex, cutB, apex, cutA));
        const CPoint a = EndPoint(m_pTakeInA, false)->GetPos(base), b = EndPoint(m_pTakeInB, true)->GetPos(base);
        // The turn matches directions, not lengths. With cuts 1000 and 1010 from the apex, 10
        // would remain between the ends; this shift closes it. FinishTakeIn has to undo both
        // movements in reverse order.
        TranslateLine(m_pTakeInB, CSize(a.x - b.x, a.y - b.y));
    } else {
        RotateLine(m_pTakeInA, apex, LineAngleDiff(apex, cutA, apex, cutB));
        const CPoint a = EndPoint(m_pTakeInA, false)->GetPos(base), b = EndPoint(m_pTakeInB, true)->GetPos(base);
        TranslateLine(m_pTakeInA, CSize(b.x - a.x, b.y - a.y));
    }
    Redraw();
}

int CTShrinkDart::HitTakeInLine(int x, int y, CGDPLine* line) {
    CPickInfo& pick = m_PickState.m_Pick;
    pick.Clear();
    CGStyle* style = GetStyle();
    if (!line || !style) return 0;
    // Scaled by the view, so the catching distance looks the same on screen at any zoom.
    const double tol = g_PickRadius * style->GetViewScale();
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    // Nodes are searched before the line itself, so a press near a node picks that node up instead
    // of inserting another beside it. The first node in line order within reach wins, even if a
    // later one is closer.
    for (POSITION pos = nodes.GetHeadPosition(); pos;) {
        CGDCtrlPoint* n = nodes.GetNext(pos);
        if (!n->m_pPoint) continue;
        const CPoint q = n->m_pPoint->GetPos(m_nSize);
        if (ExactDistance(q, CPoint(x, y)) < tol) {
            pick.m_nKind = PICK_POINT;
            pick.m_pPoint = n->m_pPoint;
            pick.m_pt = q;
            pick.m_nSize = m_nSize;
            pick.m_pElement = line;
            return 1;
        }
    }
    CPoint hit;
    double distance = 0.0;
    CGDCtrlPoint *start = nullptr, *on = nullptr, *end = nullptr;
    if (line->HitTestNodes(m_nSize, tol, x, y, &hit, &distance, &start, &on, &end)) {
        pick.m_nKind = PICK_ON_LINE;
        pick.m_pt = hit;
        pick.m_nSize = m_nSize;
        pick.m_pElement = line;
        return 1;
    }
    return 0;
}

void CTShrinkDart::MoveTakeInPoint(int x, int y) {
    if (!m_pTakeInA || !m_pTakeInB || !m_pMoving) return;
    CGDPPoint* topA = EndPoint(m_pTakeInA, false);
    CGDPPoint* topB = EndPoint(m_pTakeInB, true);
    // A point other than the dart top goes freely to the cursor, taking the same place in all
    // sizes.
    if (m_pMoving != topA && m_pMoving != topB) {
        m_pMoving->SetPos(-1, x, y);
    } else {
        // The dart top slides only along the fold leg.
        const CPointList& fold = m_nFoldSide == 0 ? m_LegAPoly : m_LegBPoly;
        CPoint foot;
        FootOnLinePts(fold.GetHead(), Beyond(Units(), fold, true), CPoint(x, y), foot);
        // The two lines have separate top points, so both are set to the same foot; otherwise the
        // folded lines would come apart at the leg.
        topA->SetPos(-1, foot.x, foot.y);
        topB->SetPos(-1, foot.x, foot.y);
    }
    m_pTakeInA->MarkChanged(-1);
    m_pTakeInB->MarkChanged(-1);
}

void CTShrinkDart::RemoveTakeInPoint(CGDPLine* line, CGDPPoint* point) {
    // The end points carry the joints to the leg and to the rest of the drawing, so a request to
    // remove one is ignored.
    if (!line || !point || point == EndPoint(line, true) || point == EndPoint(line, false)) return;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    bool changed = false;
    // If the point is a handle, only the handle is taken off its node and the node stays. The
    // search for a node of its own runs only when no handle matched.
    for (POSITION pos = nodes.GetHeadPosition(); pos && !changed;) {
        CGDCtrlPoint* n = nodes.GetNext(pos);
        if (n->m_pStartTangent == point) n->m_pStartTangent = nullptr, changed = true;
        else if (n->m_pEndTangent == point) n->m_pEndTangent = nullptr, changed = true;
    }
    if (!changed && !line->IsClosed() && nodes.GetCount() > 2)
        for (POSITION pos = nodes.GetHeadPosition(); pos;) {
            // GetNext moves pos on, so the node's own position is kept for RemoveAt.
            POSITION here = pos;
            CGDCtrlPoint* n = nodes.GetNext(pos);
            if (n->m_pPoint != point) continue;
            nodes.RemoveAt(here);
            delete n;
            for (CGDCtrlPoint* end : {nodes.GetHead(), nodes.GetTail()}) {
                end->m_nType = NODE_CORNER;
                end->m_nGrading = 1;
            }
            changed = true;
            break;
        }
    if (!changed) return;
    line->SetNodes(nodes);
    line->MarkChanged(-1);
}

int CTShrinkDart::OnShiftDown() {
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_nStep == 4 && pick.m_nKind == PICK_POINT && m_pHitLine) {
        CGDCtrlPointList nodes;
        m_pHitLine->GetNodes(&nodes);
        for (POSITION pos = nodes.GetHeadPosition(); pos;)
            if (CGDCtrlPoint* n = nodes.GetNext(pos); n->m_pPoint == pick.m_pPoint) {
                ToggleNodeCorner(n, m_pHitLine, 0);
                break;
            }
        Redraw();
    }
    return 1;
}

int CTShrinkDart::OnDeleteDown() {
    // Shares the removal code of the right button, but only with a point picked: a right press
    // elsewhere in this step finishes the take-in, which the delete key must not do.
    if (m_nStep == 4 && m_PickState.m_Pick.m_nKind == PICK_POINT) OnRButtonDown(0, m_ptMouse);
    return 1;
}

int CTShrinkDart::OnRButtonDown(UINT flags, CPoint pt) {
    // A right press while a box is being dragged belongs to the box, not to the panel.
    if (m_nStep == 0) return m_bBoxPick ? 1 : CTKSTool::OnRButtonDown(flags, pt);
    if (m_nStep == 3) {
        CommitDartCap();
        m_nStep = 4;
    } else if (m_nStep == 4) {
        // This handler uses the pick left by the last mouse move. On an inner point it removes the
        // point, on an end point it does nothing, and away from points it finishes the take-in.
        CPickInfo& pick = m_PickState.m_Pick;
        if (pick.m_nKind == PICK_POINT) {
            if (m_pHitLine && pick.m_pPoint != EndPoint(m_pHitLine, true) &&
                pick.m_pPoint != EndPoint(m_pHitLine, false)) {
                RemoveTakeInPoint(m_pHitLine, pick.m_pPoint);
                pick.Clear();
                OnMouseMove(flags, pt);
            }
        } else {
            FinishTakeIn();
            Finish();
            return 1;
        }
    }
    Redraw();
    return 1;
}

void CTShrinkDart::FinishTakeIn() {
    const int base = StyleBaseSize(), u = Units();
    const CPoint apex = Apex(), cutA = CutA(), cutB = CutB();
    // Opens the fold. CommitDartCap turned and then shifted, so the shift is taken back first and
    // the turn second; the other order would leave the line displaced.
    if (m_nFoldSide == 0) {
        const double theta = LineAngleDiff(apex, cutB, apex, cutA);
        const CPoint turned = Rotated(cutB, apex, theta);
        // The shift is worked out again from the cuts, not from the lines' ends, because the dart
        // top may have been slid along the leg meanwhile. If the turned cut is at (0, 1010) and
        // cut A at (0, 1000), the fold shifted by -10 and this adds 10.
        TranslateLine(m_pTakeInB, CSize(turned.x - cutA.x, turned.y - cutA.y));
        RotateLine(m_pTakeInB, apex, -theta);
    } else {
        const double theta = LineAngleDiff(apex, cutA, apex, cutB);
        const CPoint turned = Rotated(cutA, apex, theta);
        TranslateLine(m_pTakeInA, CSize(turned.x - cutB.x, turned.y - cutB.y));
        RotateLine(m_pTakeInA, apex, -theta);
    }
    // Points at the width line's own are the old points, grading and all.
    const std::vector<CGDPPoint*> own = LinePoints(m_pWidthLine);
    std::set<CGDPPoint*> taken;
    ShareMatchingPoints(m_pTakeInA, own, 0.1 * u, &taken);
    ShareMatchingPoints(m_pTakeInB, own, 0.1 * u, &taken);
    // Must follow the sharing above, which can give a take-in line a different end point. The legs
    // then start on the adjusted dart tops.
    SetEndPoint(m_pLegA, true, EndPoint(m_pTakeInA, false));
    SetEndPoint(m_pLegB, true, EndPoint(m_pTakeInB, true));
    m_PartAPoly = PolylineOf(m_pTakeInA, m_nSize);
    m_PartBPoly = PolylineOf(m_pTakeInB, m_nSize);
    m_LegAPoly = PolylineOf(m_pLegA, m_nSize);
    m_LegBPoly = PolylineOf(m_pLegB, m_nSize);
    // The cap is recomputed for the adjusted lines. Passing the fold side's own cut as the pick,
    // at distance zero, keeps the side that was chosen earlier.
    PreviewDartCap(m_nFoldSide == 0 ? CutA() : CutB());
    // Without a cap the opened lines and legs stand as they are, and the caller still completes
    // the operation.
    if (m_CapA.GetCount() < 2) return;
    CPoint m;
    Midpoint(CutA().x, CutA().y, CutB().x, CutB().y, m);
    const CPoint n = Rotated(CutA(), m, M_PI / 2);
    CPointList keys;
    if (!FitSplineKeyPointsEx(u, m_CapA, keys, 0.05 * u, 0.1 * u, 0, CPoint(), 0, CPoint(), 0, 0)) {
        // If no spline fits, points are spread evenly about 10 mm or more apart. A cap of 37 mm
        // gives three parts, with inner points near 12.3 and 24.7 mm. Under 20 mm the loop adds
        // none and the cap is a line between its two ends.
        keys.RemoveAll();
        double length = 0.0;
        PolylineLengthEx(m_CapA, length);
        const int parts = static_cast<int>(length / (10.0 * u));
        keys.AddTail(m_CapA.GetHead());
        for (int i = 1; i < parts; ++i) {
            CPoint at;
            PointAtDistanceFromPos(m_CapA, m_CapA.GetHeadPosition(), length * i / parts, at);
            keys.AddTail(at);
        }
        keys.AddTail(m_CapA.GetTail());
        RemoveDuplicatePointsOpen(keys);
    }
    CGDPLine* cap1 = LineFromPoints(keys, m_pTakeInA);
    CGDPLine* cap2 = cap1 ? CopyLine(cap1) : nullptr;
    if (!cap1 || !cap2) return;
    // The second cap line is a mirrored copy, not a second fit, so the two halves have matching
    // nodes.
    MirrorLine(cap2, m, n);
    // Gives the cap the take-in line's own end point when one of its ends is within 1 mm, so cap
    // and width line stay joined at the mouth.
    const auto tie = [&](CGDPLine* cap, CGDPPoint* to) {
        if (!to) return;
        for (const bool first : {true, false})
            if (ExactDistance(EndPoint(cap, first)->GetPos(base), to->GetPos(base)) < u) {
                SetEndPoint(cap, first, to);
                return;
            }
    };
    tie(cap1, EndPoint(m_pTakeInA, false));
    tie(cap2, EndPoint(m_pTakeInB, true));
    // The halves also meet on the bisector. The four pairings of their ends are tried, and the
    // first within 1 mm makes them share one point there.
    for (const auto& [second, first] : {std::pair{true, true}, {false, true}, {true, false}, {false, false}}) {
        CGDPPoint* p2 = EndPoint(cap2, second);
        CGDPPoint* p1 = EndPoint(cap1, first);
        if (p1 && p2 && ExactDistance(p1->GetPos(base), p2->GetPos(base)) < u) {
            SetEndPoint(cap2, second, p1);
            break;
        }
    }
}

void CTShrinkDart::Finish() {
    CGStyle* style = GetStyle();
    // The legs and take-in lines are the result and stay in the style; only the tool's pointers to
    // them are dropped. The part pointers are kept on purpose: with m_pUndoStyle null, they tell
    // Reset to delete the hidden parts.
    m_pLegA = m_pLegB = m_pTakeInA = m_pTakeInB = nullptr;
    // The finished take-in keeps its entry.
    m_bUndoPushed = 0;
    m_pUndoStyle = nullptr;
    if (style) {
        if (m_pWidthLine) style->DeleteCtrlPoint(m_pWidthLine);
        if (m_pDartLine) style->DeleteCtrlPoint(m_pDartLine);
    }
    m_pWidthLine = m_pDartLine = nullptr;
    CTKSTool::Finish();
    Reset();
    Redraw();
}

void CTShrinkDart::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

int CTShrinkDart::UndoStep() {
    // Undo during the tool gives up the whole take-in, not just its latest step.
    Cancel();
    return 1;
}

void CTShrinkDart::Draw(CDC* dc) {
    const float width = ToolLineWidth();
    const auto lines = [&](std::initializer_list<const CPointList*> lists, COLORREF colour) {
        for (const CPointList* l : lists)
            if (l->GetCount() > 1) DrawPointList(nullptr, dc, *l, 0, width, colour);
    };
    if (m_nStep <= 1) {
        lines({&m_WidthPoly, &m_DartPoly}, g_MarkColor1);
        if (m_bBoxPick) {
            DrawBoxOutline(dc, width, g_MarkColor1);
            for (CGDPPrimitive* e : m_BoxElements) HighlightDraftElement(dc, e);
            DrawCursorTexts(dc);
            return;
        }
        CTKSTool::Draw(dc);
        return;
    }
    if (m_nStep == 2) {
        // The legs are computed afresh for the length now in the dialog. A length that gives no
        // valid legs simply draws none.
        if (m_pDialog) {
            CPointList a, b;
            if (ComputeDartLegs(Units(), m_WidthPoly, m_DartPoly, m_pDialog->m_nLength, &a, &b))
                lines({&a, &b}, g_MarkColor3);
        }
        lines({&m_WidthPoly, &m_DartPoly}, g_MarkColor1);
        return;
    }
    if (m_nStep == 3) {
        lines({&m_PartAPoly, &m_PartBPoly, &m_LegAPoly, &m_LegBPoly}, g_MarkColor1);
        lines({&m_CapA, &m_CapB}, g_MarkColor3);
        return;
    }
    lines({&m_LegAPoly, &m_LegBPoly}, g_MarkColor1);
    // Taken from the lines at each repaint, because their points may just have been moved and no
    // stored polyline follows them.
    const CPointList a = PolylineOf(m_pTakeInA, m_nSize), b = PolylineOf(m_pTakeInB, m_nSize);
    // The take-in lines with their nodes and handles, as they are adjusted.
    if (CGStyle* style = GetStyle())
        for (CGDPLine* line : {m_pTakeInA, m_pTakeInB})
            if (line) line->DrawPlacedWithNodes(m_nSize, dc, CPlacement(), g_MarkColor1, style->GetViewport());
    // The folded line also where it lies open, as the finish will turn it back.
    const CPoint apex = Apex(), cutA = CutA(), cutB = CutB();
    const bool sideA = m_nFoldSide == 0;
    // The same shift and back turn as in FinishTakeIn, applied to polyline points instead of the
    // line. The two must be changed together, or the preview would no longer show where the line
    // ends up.
    const double theta = sideA ? LineAngleDiff(apex, cutB, apex, cutA) : LineAngleDiff(apex, cutA, apex, cutB);
    const CPoint turned = Rotated(sideA ? cutB : cutA, apex, theta), to = sideA ? cutA : cutB;
    CPointList open;
    for (POSITION pos = (sideA ? b : a).GetHeadPosition(); pos;) {
        const CPoint q = (sideA ? b : a).GetNext(pos);
        open.AddTail(Rotated(CPoint(q.x + turned.x - to.x, q.y + turned.y - to.y), apex, -theta));
    }
    lines({&open}, g_MarkColor3);
    const CPointList& fold = sideA ? m_LegAPoly : m_LegBPoly;
    if (CGDPPoint* top = EndPoint(m_pTakeInA, false); top && !fold.IsEmpty()) {
        // Joins the dart top's present place to the start of the fold leg, showing how far it has
        // been slid along that leg.
        CPointList band;
        band.AddTail(top->GetPos(m_nSize));
        band.AddTail(fold.GetHead());
        DrawPointList(nullptr, dc, band, 2, width, g_MarkColor1);
    }
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind == PICK_POINT || IsOnLinePick(pick.m_nKind))
        DrawXMark(nullptr, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointMarkSize2);
}
