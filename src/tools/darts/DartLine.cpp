// The dart cap tool (see DartLine.h).
#include "tools/darts/DartLine.h"

#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/ViewSettings.h"
#include "tools/ToolCatalog.h"

#include <algorithm>

// The picks point to elements and pieces of the style, so they are dropped together with the base
// tool's state. A call made while m_bResetting is set leaves them alone.
void CTDartLine::Reset() {
    if (m_bResetting) return;
    CTKSTool::Reset();
    for (CPickInfo* pick : {&m_EdgePickA, &m_LegPickA, &m_LegPickB, &m_EdgePickB}) pick->Clear();
}

// Gives the drafting line itself, or the line inside a piece's assistant curve. Null for another
// kind of element or host is what the callers use to reject a pick.
CGDPLine* CTDartLine::LineOf(const CPickInfo& pick) {
    if (pick.m_nKind == PICK_ELEMENT) return dynamic_cast<CGDPLine*>(pick.m_pElement);
    auto* curve = dynamic_cast<CGAssistantCurve*>(pick.m_pHost);
    return curve ? curve->GetLine() : nullptr;
}

int CTDartLine::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kDartLineCursor);
    CPickState& state = m_PickState;
    // The filters have to be set before the base class handles the move, because its search fills
    // state.m_Pick under them.
    state.Reset();
    state.m_nElementKinds = DP_LINE;
    state.m_nPieceKinds = PK_ASSISTANT_CURVE;
    state.m_nDetailMask = PD_ELEMENT | PD_PIECE_ELEMENT;
    state.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
    if (m_nStep > 0) {
        // The later lines come from the area of the first: the drafting, or
        // that one piece.
        if (m_EdgePickA.m_nKind == PICK_ELEMENT) {
            state.m_nKindMask = PICK_AREA_DRAFTING;
            state.m_nDetailMask = PD_ELEMENT;
        } else {
            state.m_nDetailMask = PD_PIECE_ELEMENT;
            // All four lines must share one coordinate system, and the new lines get a single
            // owner, taken from the first line.
            state.SetPieceFilter(m_EdgePickA.m_pPiece);
        }
    }
    const int found = CTKSTool::OnMouseMove(flags, pt);
    const CPickInfo& pick = state.m_Pick;
    // The kind filters alone do not ensure a usable line, so a hit without one is cleared. The
    // return value is still the base search's result; whether something can be picked is told by
    // m_Pick.
    if (!(pick.m_nKind == PICK_ELEMENT || pick.m_nKind == PICK_PIECE_ELEMENT) || !LineOf(pick)) state.m_Pick.Clear();
    SetPrompt(m_nStep < 2 ? kPromptDartLineFirstSide : kPromptDartLineOtherSide);
    RedrawToolGraphics();
    return found;
}

int CTDartLine::OnLButtonDown(UINT flags, CPoint pt) {
    // Searches again at the click position, so the click takes what lies under it and not what the
    // last move found.
    OnMouseMove(flags, pt);
    // Taken as a copy, since the next mouse move resets the pick state.
    const CPickInfo pick = m_PickState.m_Pick;
    if (pick.m_nKind != PICK_ELEMENT && pick.m_nKind != PICK_PIECE_ELEMENT) return 0;
    // The order of clicks is outline and leg of side A, then leg and outline of side B. Finish
    // relies on it when it passes the lines to BuildCapPieces.
    CPickInfo* slots[] = {&m_EdgePickA, &m_LegPickA, &m_LegPickB, &m_EdgePickB};
    if (m_nStep < 0 || m_nStep > 3) return 0;
    *slots[m_nStep] = pick;
    // The fourth pick builds the cap at once. Finish also resets the tool, so the prompt below is
    // not reached.
    if (++m_nStep == 4) {
        Finish();
        return 1;
    }
    SetPrompt(m_nStep < 2 ? kPromptDartLineFirstSide : kPromptDartLineOtherSide);
    Redraw();
    return 1;
}

void CTDartLine::Cancel() { CTKSTool::Cancel(); }

int CTDartLine::UndoStep() {
    // One step back abandons the whole construction.
    Cancel();
    return 1;
}

// Finds where a leg meets the outline (x) and a second point on the leg (s); together they give
// the leg's direction there. A real crossing is preferred; otherwise the leg is extended straight
// from its ends. u is the number of units per mm.
int CTDartLine::FindLegMeeting(const CPointList& curve, const CPointList& leg, int u, CPoint* x, CPoint* s) {
    if (curve.GetCount() < 2 || leg.GetCount() < 2) return 0;
    const CPoint first = leg.GetHead(), last = leg.GetTail();
    CPointList crossings;
    if (IntersectPolylines(curve, leg, crossings) && !crossings.IsEmpty()) {
        *x = crossings.GetHead();
        // s is taken 2 mm from x towards the leg's far end. With u 10 and a leg from (0,0) to
        // (0,500), a crossing at (0,490) is nearer the last point, so the step is -20 and s is
        // (0,470); a crossing at (0,10) gives (0,30).
        const bool nearLast = PointDistance(*x, last) < PointDistance(*x, first);
        return PointAtDistanceOnOpen(u, leg, x->x, x->y, nearLast ? -2.0 * u : 2.0 * u, *s) ? 1 : 0;
    }
    CPoint p1 = first, p2 = last;
    CPointList h, l;
    // The ray runs from a point 2 mm inside the leg out through its end, and so follows the leg's
    // direction at that end. If that point cannot be found or equals the end, this end yields no
    // hit.
    if (PointAtDistanceOnOpen(u, leg, first.x, first.y, 2.0 * u, p1) && p1 != first)
        IntersectRayPolyline(p1.x, p1.y, first.x, first.y, curve, h);
    if (PointAtDistanceOnOpen(u, leg, last.x, last.y, -2.0 * u, p2) && p2 != last)
        IntersectRayPolyline(p2.x, p2.y, last.x, last.y, curve, l);
    int dh = 0, dl = 0;
    const CPoint nh = h.IsEmpty() ? CPoint() : NearestPointInList(first.x, first.y, h, dh);
    const CPoint nl = l.IsEmpty() ? CPoint() : NearestPointInList(last.x, last.y, l, dl);
    // The end with the smaller gap to the outline wins, and a tie goes to the leg's first point.
    if (!h.IsEmpty() && (l.IsEmpty() || PointDistance(nh, first) <= PointDistance(nl, last))) {
        *x = nh;
        *s = p1;
        return 1;
    }
    if (!l.IsEmpty()) {
        *x = nl;
        *s = p2;
        return 1;
    }
    return 0;
}

// Builds both halves of the cap from outline and leg of side A (a, b) and of side B (d, c). k1
// runs from x1 to the tip t, and k2, its mirror image, from x2 to the tip.
int CTDartLine::BuildCapPieces(const CPointList& a, const CPointList& b, const CPointList& c, const CPointList& d,
                               int u, CPointList* k1, CPointList* k2) {
    CPoint x1, s1, x2, s2;
    if (!FindLegMeeting(a, b, u, &x1, &s1) || !FindLegMeeting(d, c, u, &x2, &s2)) return 0;
    // The outline as it lies with the dart folded over towards side A.
    CPointList folded;
    MirrorPointList2P(a, x1, s1, folded);
    const CPoint m(RoundClamp((x1.x + x2.x) / 2.0), RoundClamp((x1.y + x2.y) / 2.0));
    CPoint r = x2;
    // A quarter turn of x2 about the middle m makes the line from m to r the mouth's axis. With x1
    // (0,0) and x2 (200,0), m is (100,0) and the axis is the line x = 100.
    RotatePointInPlace(r, m, 1.0, 0.0);
    CPointList hits;
    if (!IntersectLine2PPolyline(m.x, m.y, r.x, r.y, folded, hits) || hits.IsEmpty()) {
        CPoint at;
        hits.RemoveAll();
        // The folded outline may stop short of the axis. Its start is extended first, then its
        // end, and the new point is added to the list so that ExtractOpenPart can find t on it.
        if (ExtendStartToLine2P(m.x, m.y, r.x, r.y, folded, 1.0 * u, at)) {
            folded.AddHead(at);
            hits.AddTail(at);
        } else if (ExtendEndToLine2P(m.x, m.y, r.x, r.y, folded, 1.0 * u, at)) {
            folded.AddTail(at);
            hits.AddTail(at);
        }
    }
    if (hits.IsEmpty()) return 0;
    const CPoint t = hits.GetHead();
    k1->RemoveAll();
    if (!ExtractOpenPart(u, folded, x1.x, x1.y, t.x, t.y, *k1) || k1->IsEmpty()) return 0;
    MirrorPointList2P(*k1, m, r, *k2);
    if (k2->IsEmpty()) return 0;
    // Rounding m can shift the mirrored start: with x1 at 0 and x2 at 201, m falls on 100 or 101
    // and the start on 200 or 202. Such a small gap is closed by moving the start, a gap of 0.1 mm
    // or more by adding x2 in front, so k2 begins exactly on x2.
    double gap = 0.0;
    PointDistanceEx(k2->GetHead(), x2, gap);
    if (gap >= 0.1 * u) k2->AddHead(x2);
    else k2->GetHead() = x2;
    return 1;
}

CGDPLine* CTDartLine::MakeCapLine(const CGDPLine* source, std::vector<CGDPPoint*>& reusable,
                                  const CPointList& polyline) {
    CGStyle* style = GetStyle();
    if (!style || !source || polyline.GetCount() < 2) return nullptr;
    const int u = style->GetUnitsPerMM();
    const int base = style->GetBaseSizeIndex();
    CPointList keys;
    // Both ends are set as keys before the fit, so that it has the cap's ends to start from. If
    // the fit fails, the whole polyline serves as keys.
    keys.AddTail(polyline.GetHead());
    keys.AddTail(polyline.GetTail());
    if (!FitSplineKeyPointsEx(u, polyline, keys, 0.05 * u, 0.1 * u, 0, CPoint(), 0, CPoint(), 0, 0)) keys = polyline;
    RemoveDuplicatePointsOpen(keys);
    if (keys.GetCount() < 2) return nullptr;
    CGPattern* piece = source->GetOwnerPattern();
    CGDCtrlPointList nodes;
    for (CPoint key : keys) {
        // An existing point is reused when its base size position equals the key exactly. The cap
        // then hangs on the outline's own points and moves with them; a difference of one unit
        // makes a new point.
        auto it = std::find_if(reusable.begin(), reusable.end(), [&](const CGDPPoint* p) {
            return base < p->GetPosCount() && p->GetPos(base) == key;
        });
        CGDPPoint* point = it != reusable.end() ? *it : nullptr;
        if (!point) {
            point = piece ? new CGDPPoint(piece, g_LineColor, 0) : new CGDPPoint(style, g_LineColor, 0);
            point->SetPos(-1, key.x, key.y);
            if (piece) piece->AddCtrlPoint(point);
            else style->AddCtrlPoint(point);
            // New points join the list too, so the second half can end on the tip point made for
            // the first.
            reusable.push_back(point);
        }
        auto* node = new CGDCtrlPoint();
        node->m_nType = NODE_CURVE;
        node->m_pPoint = point;
        nodes.AddTail(node);
    }
    // The ends become corners, while the nodes between them stay curve nodes and keep the cap
    // smooth.
    nodes.GetHead()->m_nType = NODE_CORNER;
    nodes.GetTail()->m_nType = NODE_CORNER;
    auto* line = piece ? new CGDPLine(piece, source->GetColor(), source->IsVisible())
                       : new CGDPLine(style, source->GetColor(), source->IsVisible());
    if (piece) piece->AddCtrlPoint(line);
    else style->AddCtrlPoint(line);
    line->SetNodes(nodes);
    line->SetLineType(source->GetLineType());
    line->SetLineWidth(source->GetLineWidth());
    int decoration = 0, variant = 0, height = 0, step = 0;
    source->GetDecoration(&decoration, &variant, &height, &step);
    line->SetDecoration(decoration, variant, height, step);
    // Marked last, when nodes, line type, width and decoration are in place.
    line->MarkChanged(-1);
    return line;
}

void CTDartLine::Finish() {
    CGStyle* style = GetStyle();
    CGDPLine* lineA = LineOf(m_EdgePickA);
    CGDPLine* lineB = LineOf(m_LegPickA);
    CGDPLine* lineC = LineOf(m_LegPickB);
    CGDPLine* lineD = LineOf(m_EdgePickB);
    // If a line is missing or the halves cannot be built, the style stays unchanged, but the tool
    // is still reset below.
    if (style && lineA && lineB && lineC && lineD) {
        auto polyline = [](CGDPLine* line, const CPickInfo& pick) {
            CPointList list;
            // Each line is taken in the size it was picked in.
            line->BuildSizePolyline(pick.m_nSize, &list);
            return list;
        };
        CPointList k1, k2;
        if (BuildCapPieces(polyline(lineA, m_EdgePickA), polyline(lineB, m_LegPickA), polyline(lineC, m_LegPickB),
                           polyline(lineD, m_EdgePickB), style->GetUnitsPerMM(), &k1, &k2)) {
            // Saved after the geometry has succeeded and before the first point is created, so a
            // failed construction leaves no undo entry.
            SaveUndo();
            std::vector<CGDPPoint*> reusable;
            // The search in MakeCapLine takes the first match, so where both outlines have a node
            // in the same place, line D's point is used.
            for (CGDPLine* line : {lineD, lineA}) {
                CGDCtrlPointList nodes;
                line->GetNodes(&nodes);
                for (const CGDCtrlPoint* n : nodes)
                    if (n->m_pPoint) reusable.push_back(n->m_pPoint);
            }
            auto* pieceCurve = m_EdgePickA.m_nKind == PICK_ELEMENT ? nullptr
                                                                   : dynamic_cast<CGAssistantCurve*>(m_EdgePickA.m_pHost);
            for (const CPointList* piece : {&k1, &k2}) {
                CGDPLine* made = MakeCapLine(lineA, reusable, *piece);
                if (made && pieceCurve && m_EdgePickA.m_pPiece) {
                    // On a piece the bare line is not enough: it is wrapped in an assistant curve,
                    // which is added to the piece and then to its sizes. Drafting lines skip this
                    // because pieceCurve is null.
                    auto* curve = new CGAssistantCurve(m_EdgePickA.m_pPiece, made);
                    m_EdgePickA.m_pPiece->AddPrimitive(curve);
                    AddToAllSizes(curve);
                }
            }
        }
    }
    CTKSTool::Finish();
    Reset();
    Redraw();
}

void CTDartLine::Draw(CDC* dc) {
    // Each line picked so far by its own drawing (its line type and
    // decoration): a drafting line in the base size, an assistant curve at its
    // piece's place.
    for (const CPickInfo* pick : {&m_EdgePickA, &m_LegPickA, &m_LegPickB, &m_EdgePickB}) {
        // Slots not filled yet are passed over, as are picks that no longer give a line.
        if (pick->m_nKind == PICK_NONE || !LineOf(*pick)) continue;
        if (pick->m_nKind == PICK_ELEMENT) HighlightDraftElement(dc, pick->m_pElement, g_MarkColor1);
        else HighlightPrimitive(dc, pick->m_pHost, pick->m_nSize, false, g_MarkColor1);
    }
    CTKSTool::Draw(dc);
}
