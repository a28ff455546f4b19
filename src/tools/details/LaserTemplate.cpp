/*
 * Lets the user choose a stretch of a piece's border or an assistant line and lay a laser template
 * along it, or edit an existing template with the right button. The mouse handlers first run
 * OnMouseMove, which refills the shared pick for the cursor position, and then act on that pick.
 * At step 0 a click between points goes straight to Finish, while a click on a point stores the
 * start and moves to step 1, where a second point completes the path. The path is held either as a
 * curve with control points or as a line with nodes, and picking works in the base size.
 */
#include "tools/details/LaserTemplate.h"

#include "geometry/PointListOps.h"
#include "geometry/PolylineIntersect.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GCurveRange.h"
#include "model/kinds/GLaserTemplate.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Dialog.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/details/LaserTemplateDlg.h"
#include "tools/ToolCatalog.h"
#include "tools/details/DetailsTools.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr int kCursorLaser = 998;
constexpr UINT kPromptLaser = 40130;

// The outline a path element is picked on in a size: a border's closed (its
// first point again at the end), an assistant line's closed when the line is.
void PathPolyline(CGPPrimitive* element, int size, CPointList* out) {
    // Emptied first, so an element of neither type leaves an empty list, which PickPathInPiece
    // skips because it wants two points or more.
    out->RemoveAll();
    bool closed = true;
    if (auto* curve = dynamic_cast<CGPCurve*>(element)) {
        curve->GetPolyline(size, out);
    } else if (auto* assist = dynamic_cast<CGAssistantCurve*>(element); assist && assist->GetLine()) {
        assist->GetLine()->BuildSizePolyline(size, out);
        closed = assist->GetLine()->IsClosed() != 0;
    }
    // Without the repeated first point the distance test would miss the closing side: a square
    // given as 4 points becomes 5. A list that already ends where it began is left alone, and so
    // is one of two points, which has no area to close.
    if (closed && out->GetCount() > 2 && out->GetHead() != out->GetTail()) out->AddTail(out->GetHead());
}

// Whether the design point lies within the radius of the cursor in the size.
bool WithinRadius(const CGDPPoint* p, int size, CPoint at, double radius) {
    // A null point counts as not near, so callers may pass a control point's m_pPoint unchecked.
    // The comparison is strict, so a radius of 0 matches nothing, not even a point exactly under
    // the cursor.
    return p && ExactDistance(p->GetPos(size), at) < radius;
}

// Checks the kind and the actual type together. PickPathInPiece relies on this: what passes is
// either a CGPCurve or an assistant curve that has a line, so it can cast and use GetLine()
// without further tests.
bool IsPathElement(const CGPPrimitive* p) {
    const int kind = p->GetKind();
    if (kind == PK_BORDER || kind == PK_INNER_BORDER) return dynamic_cast<const CGPCurve*>(p) != nullptr;
    if (kind == PK_ASSISTANT_CURVE) {
        const auto* assist = dynamic_cast<const CGAssistantCurve*>(p);
        return assist && assist->GetLine();
    }
    return false;
}

}  // namespace

// The qualified name spells out that this class's Reset runs, since a virtual call in a
// constructor would not reach an override further down.
CTLaserTemplate::CTLaserTemplate() { CTLaserTemplate::Reset(); }

// Forgets the path without deleting anything; the pointers refer to elements of the piece and are
// only borrowed while picking.
void CTLaserTemplate::Reset() {
    m_pPiece = nullptr;
    m_pPathCurve = nullptr;
    m_pPathStartPoint = m_pPathEndPoint = nullptr;
    m_pPathLine = nullptr;
    m_pPathStartNode = m_pPathEndNode = nullptr;
    m_bDialogOpen = 0;
    CTKSTool::Reset();
}

// The reach for path picks, scaled by the view so that it follows the zoom. With no style it is 0,
// which makes WithinRadius fail for every point.
double CTLaserTemplate::Tolerance() const {
    const CGStyle* style = GetStyle();
    return style ? style->GetViewScale() * g_PickRadius : 0.0;
}

// Gate for the picks of step 0. The base size must be shown because distances are measured on its
// outlines. Callers use GetStyle() unchecked after a true result, so the null test on the style
// must stay here.
bool CTLaserTemplate::CanPick(UINT flags) const {
    const CGStyle* style = GetStyle();
    if (!style || (flags & MK_CONTROL) || !g_ShowPieces) return false;
    const CGSize* base = style->GetSize(style->GetBaseSizeIndex());
    return base && base->IsShown();
}

// ---- picks.

int CTLaserTemplate::PickPathInPieces(UINT flags, CPoint pt) {
    if (!CanPick(flags)) return 0;
    CGStyle* style = GetStyle();
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        if (!piece->IsShown() || piece->IsShadow()) continue;
        if (PickPathInPiece(piece, piece->ScreenToPattern(pt.x, pt.y))) return 1;
    }
    return 0;
}

// Works in two passes: first the nearest outline within reach, then a closer look at that element
// alone. A control point beats the segment around it, so a click near a corner starts a two-point
// path instead of taking the whole segment.
int CTLaserTemplate::PickPathInPiece(CGPattern* piece, CPoint at) {
    const int base = StyleBaseSize();
    const double tol = Tolerance();
    CGPPrimitive* chosen = nullptr;
    CPointList chosenPoly;
    double best = std::numeric_limits<double>::max();
    for (POSITION pos = piece->GetFirstInSize(base); pos;) {
        CGPPrimitive* p = piece->GetNextInSize(base, pos);
        if (!IsPathElement(p)) continue;
        CPointList poly;
        PathPolyline(p, base, &poly);
        if (poly.GetCount() < 2) continue;
        const double d = DistanceToPolyline(at.x, at.y, poly);
        // Ties keep the earlier element. With a reach of 10 and distances 8, 5 and 5, the second
        // element is chosen.
        if (d <= tol && d < best) {
            best = d;
            chosen = p;
            chosenPoly = poly;
        }
    }
    if (!chosen) return 0;
    CPickInfo& pick = m_PickState.m_Pick;
    // The pick is filled in before it is known whether the closer look succeeds, so the failing
    // exits below clear it again; otherwise a piece and host would remain with no hit.
    pick.Clear();
    pick.m_pPiece = piece;
    pick.m_nSize = base;
    pick.m_pHost = chosen;
    pick.m_Line1.m_pCurve = chosen;
    const auto near = [&](const CGDPPoint* p) { return WithinRadius(p, base, at, tol); };
    if (auto* curve = dynamic_cast<CGPCurve*>(chosen)) {
        // Takes the first point within reach in list order, not the nearest one.
        for (POSITION c = curve->GetFirstCtrlPointPosition(); c;) {
            CGPCtrlPoint* cp = curve->GetNextCtrlPoint(c);
            if (!cp->m_pPoint || !near(cp->m_pPoint)) continue;
            pick.SetCtrlPoint(piece, base, curve, cp, nullptr);
            pick.m_Line1.m_pCurve = curve;
            // With a point picked, the whole outline is kept for Draw to highlight, as the end of
            // the path is still open.
            pick.m_Line1.m_Polyline = chosenPoly;
            return 1;
        }
        CGPCtrlPoint *start = nullptr, *end = nullptr;
        CPoint hit;
        double d = 0.0;
        int type = 0;
        CCtrlPointList segment;
        if (!curve->PickSegment(base, at.x, at.y, tol, &start, &end, &hit, &d, &type, &segment)) {
            pick.Clear();
            return 0;
        }
        pick.m_nKind = PICK_PIECE_ELEMENT;
        pick.m_pt = hit;
        pick.m_Line1.m_nSegmentKind = type;
        // The order matters: OnLButtonDown takes the first and last entries as the ends of the
        // path.
        for (CGPCtrlPoint* cp : segment) pick.m_Line1.m_CtrlPoints.push_back(cp);
        curve->BuildSegmentPolyline(type, base, segment, &pick.m_Line1.m_Polyline);
        return 1;
    }
    CGDPLine* line = static_cast<CGAssistantCurve*>(chosen)->GetLine();
    pick.m_Line1.m_pLine = line;
    for (POSITION n = line->GetFirstNodePosition(); n;) {
        CGDCtrlPoint* node = line->GetNextNode(n);
        if (!node->m_pPoint || !near(node->m_pPoint)) continue;
        pick.SetCtrlPoint(piece, base, chosen, nullptr, node);
        pick.m_Line1.m_pCurve = chosen;
        // OnLButtonDown reads the path's line from here when a node is picked; without it the
        // click would not start a path.
        pick.m_Line1.m_pLine = line;
        pick.m_Line1.m_Polyline = chosenPoly;
        return 1;
    }
    CGDCtrlPoint *start = nullptr, *end = nullptr;
    CPoint hit;
    double d = 0.0;
    int type = 0;
    CGDCtrlPointList nodes;
    // Both end nodes are required as well as the hit, because their positions are read below to
    // cut out the segment.
    if (!line->HitTestSegment(base, at.x, at.y, tol, &start, &end, &hit, &d, &type, &nodes) || !start || !end) {
        pick.Clear();
        return 0;
    }
    pick.m_nKind = PICK_PIECE_ELEMENT;
    pick.m_pt = hit;
    pick.m_Line1.m_nSegmentKind = type;
    CPointList full;
    line->BuildSizePolyline(base, &full);
    const CPoint a = start->m_pPoint->GetPos(base), b = end->m_pPoint->GetPos(base);
    // If the part between the two nodes can't be cut out, the whole line is highlighted and the
    // pick still counts.
    if (!ExtractOpenPart(StyleUnitsPerMM(), full, a.x, a.y, b.x, b.y, pick.m_Line1.m_Polyline))
        pick.m_Line1.m_Polyline = full;
    return 1;
}

int CTLaserTemplate::PickTemplateInPieces(UINT flags, CPoint pt) {
    if (!CanPick(flags)) return 0;
    CGStyle* style = GetStyle();
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        if (!piece->IsShown() || piece->IsShadow()) continue;
        if (PickTemplateInPiece(piece, piece->ScreenToPattern(pt.x, pt.y))) return 1;
    }
    return 0;
}

int CTLaserTemplate::PickTemplateInPiece(CGPattern* piece, CPoint at) {
    const int base = StyleBaseSize();
    // The radius in millimetres of the model, not in pixels.
    const double tol = static_cast<double>(StyleUnitsPerMM()) * g_PickRadius;
    // The first template within reach wins. Unlike Tolerance(), this reach ignores the view scale:
    // at 100 units per millimetre and a radius of 3 it would be 300 units at any zoom.
    for (POSITION pos = piece->GetFirstInSize(base); pos;) {
        CGPPrimitive* p = piece->GetNextInSize(base, pos);
        auto* laser = dynamic_cast<CGLaserTemplate*>(p);
        CPoint nearest;
        double d = 0.0;
        if (!laser || !laser->HitTest(base, at.x, at.y, tol, &nearest, &d)) continue;
        CPickInfo& pick = m_PickState.m_Pick;
        pick.Clear();
        pick.m_nKind = PICK_PIECE_ELEMENT;
        pick.m_pPiece = piece;
        pick.m_nSize = base;
        pick.m_pt = nearest;
        pick.m_pHost = laser;
        pick.m_Line1.m_pCurve = laser;
        laser->GetOutline(base, &pick.m_Line1.m_Polyline);
        return 1;
    }
    return 0;
}

// Looks for the second point only on the element that holds the first. When nothing is near, the
// pick stays as OnMouseMove cleared it, and the click that follows does nothing.
void CTLaserTemplate::PickPathEnd(CPoint pt) {
    if (!m_pPiece) return;
    const int base = StyleBaseSize();
    const double tol = Tolerance();
    const CPoint at = m_pPiece->ScreenToPattern(pt.x, pt.y);
    const auto near = [&](const CGDPPoint* p) { return WithinRadius(p, base, at, tol); };
    CPickInfo& pick = m_PickState.m_Pick;
    if (m_pPathCurve) {
        for (POSITION c = m_pPathCurve->GetFirstCtrlPointPosition(); c;) {
            CGPCtrlPoint* cp = m_pPathCurve->GetNextCtrlPoint(c);
            // The start point is passed over, so it can't also be picked as the end. OnLButtonUp
            // depends on this to tell a plain click from a drag.
            if (cp == m_pPathStartPoint || !near(cp->m_pPoint)) continue;
            pick.SetCtrlPoint(m_pPiece, base, m_pPathCurve, cp, nullptr);
            return;
        }
    } else if (m_pPathLine) {
        for (POSITION n = m_pPathLine->GetFirstNodePosition(); n;) {
            CGDCtrlPoint* node = m_pPathLine->GetNextNode(n);
            if (node == m_pPathStartNode || !near(node->m_pPoint)) continue;
            pick.SetCtrlPoint(m_pPiece, base, nullptr, nullptr, node);
            return;
        }
    }
}

// ---- the mouse.

int CTLaserTemplate::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorLaser);
    m_ptMouse = pt;
    m_PickState.m_Pick.Clear();
    if (m_nStep == 0) {
        // Path elements come first; a template is tried only where no path element is within
        // reach.
        if (!PickPathInPieces(flags, pt)) PickTemplateInPieces(flags, pt);
    } else if (!(flags & MK_CONTROL)) {
        PickPathEnd(pt);
    }
    SetPrompt(kPromptLaser);
    RedrawToolGraphics();
    return m_PickState.m_Pick.m_nKind != PICK_NONE ? 1 : 0;
}

int CTLaserTemplate::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // A copy, so the branches below keep working on this pick whatever happens to m_PickState
    // while Finish runs its dialog.
    const CPickInfo pick = m_PickState.m_Pick;
    int result = 0;
    if (m_nStep == 0 && pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost &&
        pick.m_pHost->GetKind() != PK_LASER_TEMPLATE) {
        m_pPiece = pick.m_pPiece;
        // Curve and line are alternatives, so both are emptied before one is set; a leftover curve
        // would take precedence in Finish.
        m_pPathCurve = nullptr;
        m_pPathStartPoint = m_pPathEndPoint = nullptr;
        m_pPathLine = nullptr;
        m_pPathStartNode = m_pPathEndNode = nullptr;
        if (auto* curve = dynamic_cast<CGPCurve*>(pick.m_pHost)) {
            const std::vector<CGPCtrlPoint*>& segment = pick.m_Line1.m_CtrlPoints;
            // A segment of fewer than two control points leaves the path empty, and Finish then
            // just resets the tool without showing the dialog.
            if (segment.size() > 1) {
                m_pPathCurve = curve;
                const int kind = pick.m_Line1.m_nSegmentKind;
                // A whole closed ring runs from its first point round to it.
                const bool ring = kind == SEG_CLOSED_SPLINE || kind == SEG_POLYGON || kind == SEG_CIRCLE;
                m_pPathStartPoint = segment.front();
                // For control points A, B, C, D an open segment gives the path A to D, and a ring
                // gives A to A.
                m_pPathEndPoint = ring ? segment.front() : segment.back();
            }
        } else if (CGDPLine* line = pick.m_Line1.m_pLine) {
            POSITION first = line->GetFirstNodePosition();
            CGDCtrlPoint* head = line->GetNextNode(first);
            CGDCtrlPoint* tail = head;
            // Walks to the last node, since a click between nodes takes the whole assistant line.
            // Nodes N1, N2, N3 give N1 to N3 when the line is open and N1 to N1 when it is closed.
            for (POSITION n = line->GetFirstNodePosition(); n;) tail = line->GetNextNode(n);
            m_pPathLine = line;
            m_pPathStartNode = head;
            m_pPathEndNode = line->IsClosed() ? head : tail;
        }
        Finish();
        result = 1;
    } else if (m_nStep == 0 && pick.m_nKind == PICK_CTRL_POINT) {
        m_pPiece = pick.m_pPiece;
        if (pick.m_Elem.m_pCtrlPoint) {
            m_pPathCurve = dynamic_cast<CGPCurve*>(pick.m_pHost);
            m_pPathStartPoint = m_pPathCurve ? pick.m_Elem.m_pCtrlPoint : nullptr;
        } else if (pick.m_Elem.m_pNode) {
            m_pPathLine = pick.m_Line1.m_pLine;
            m_pPathStartNode = m_pPathLine ? pick.m_Elem.m_pNode : nullptr;
        }
        // Step 1 begins only if a start was really stored. A host that is not a CGPCurve, or a
        // node without its line, leaves the tool at step 0.
        if (m_pPathStartPoint || m_pPathStartNode) {
            m_nStep = 1;
            result = 1;
        }
    } else if (m_nStep == 1 && pick.m_nKind == PICK_CTRL_POINT) {
        // The end must be of the same sort as the start, a control point on a curve or a node on a
        // line.
        if (m_pPathCurve && m_pPathStartPoint && pick.m_Elem.m_pCtrlPoint) m_pPathEndPoint = pick.m_Elem.m_pCtrlPoint;
        else if (m_pPathLine && m_pPathStartNode && pick.m_Elem.m_pNode) m_pPathEndNode = pick.m_Elem.m_pNode;
        Finish();
        result = 1;
    }
    Redraw();
    return result;
}

// Supports both click-click and drag. Releasing on the start point picks nothing, because
// PickPathEnd skips it, so the tool stays at step 1 and waits for a second click.
int CTLaserTemplate::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // A drag from the first point released on the second takes the stretch.
    if (m_nStep == 1 && m_PickState.m_Pick.m_nKind == PICK_CTRL_POINT) return OnLButtonDown(flags, pt);
    return 0;
}

int CTLaserTemplate::OnRButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // Once a start point is set, the right button does nothing here.
    if (m_nStep != 0) return 0;
    const CPickInfo pick = m_PickState.m_Pick;
    if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost && pick.m_pHost->GetKind() == PK_LASER_TEMPLATE) {
        EditTemplate(static_cast<CGLaserTemplate*>(pick.m_pHost));
        return 1;
    }
    if (pick.m_nKind == PICK_CTRL_POINT) return 1;
    // Only a click on empty space reaches the base class; one on a control point is consumed, and
    // one on another path element returns 0.
    if (pick.m_nKind == PICK_NONE) return CTKSTool::OnRButtonDown(flags, pt);
    return 0;
}

// Changes only the three measures; the ranges are read and handed back as they were, so the
// template keeps its path.
void CTLaserTemplate::EditTemplate(CGLaserTemplate* laser) {
    CGCurveRangeList ranges;
    int width = 0, start = 0, end = 0;
    laser->GetParams(&ranges, &width, &start, &end);
    CLaserTemplateDlg dlg;
    dlg.m_nWidth = width;
    dlg.m_nStartLength = start;
    dlg.m_nEndLength = end;
    m_bDialogOpen = 1;
    // A width of 0 is treated like a cancel, whereas the start and end lengths may be 0.
    const bool ok = dlg.DoModal() == IDOK && dlg.m_nWidth != 0;
    m_bDialogOpen = 0;
    if (!ok) return;
    // Saved after the dialog, so cancelling adds no undo state, and before SetParams, so the state
    // saved is the old one.
    SaveUndo();
    // Signs are dropped: a width entered as -5 is stored as 5.
    laser->SetParams(ranges, std::abs(dlg.m_nWidth), std::abs(dlg.m_nStartLength), std::abs(dlg.m_nEndLength));
    laser->SetModified(-1);
    if (CGPattern* piece = laser->GetPattern()) piece->MarkChanged(-1);
    Redraw();
}

// ---- the finish and the ways out.

void CTLaserTemplate::Finish() {
    const bool onCurve = m_pPathCurve && m_pPathStartPoint && m_pPathEndPoint;
    const bool onLine = m_pPathLine && m_pPathStartNode && m_pPathEndNode;
    if ((onCurve || onLine) && m_pPiece) {
        Redraw();
        // While this is set Draw leaves out the rubber line, which would otherwise trail to the
        // last mouse position behind the dialog. Reset clears it again.
        m_bDialogOpen = 1;
        CLaserTemplateDlg dlg;
        dlg.TakeSettings();
        if (dlg.DoModal() == IDOK && dlg.m_nWidth != 0) {
            SaveUndo();
            CGCurveRangeList ranges;
            // A range names either a curve or a line, with null for the other, and its ends are
            // the design points themselves, not the control points or nodes.
            if (onCurve)
                ranges.push_back(new CGCurveRange(m_pPathCurve, nullptr, m_pPathStartPoint->m_pPoint, m_pPathEndPoint->m_pPoint));
            else
                ranges.push_back(new CGCurveRange(nullptr, m_pPathLine, m_pPathStartNode->m_pPoint, m_pPathEndNode->m_pPoint));
            auto* laser = new CGLaserTemplate(m_pPiece);
            // The template joins the piece before its parameters are set, and the piece is marked
            // changed last, when the template is complete.
            m_pPiece->AddPrimitive(laser);
            m_pPiece->AddToSize(-1, laser);
            laser->SetParams(ranges, std::abs(dlg.m_nWidth), std::abs(dlg.m_nStartLength), std::abs(dlg.m_nEndLength));
            m_pPiece->MarkChanged(-1);
        }
    }
    // Has to come after the template is built, since it drops the path pointers used above.
    Reset();
    CTKSTool::Finish();
    Redraw();
}

void CTLaserTemplate::Cancel() {
    Reset();
    Redraw();
}

// Gives up the path as a whole: with one stored point at most between clicks, there is no smaller
// step to go back to.
int CTLaserTemplate::UndoStep() {
    Cancel();
    return 1;
}

// ---- drawing.

void CTLaserTemplate::Draw(CDC* dc) {
    const CGStyle* style = GetStyle();
    const CPickInfo& pick = m_PickState.m_Pick;
    if (!style) return;
    const int base = StyleBaseSize();
    const CViewTransform view = style->GetViewport();
    if (m_nStep == 0) {
        CGPattern* piece = pick.m_pPiece;
        if (!piece) return;
        const CPlacement placement = piece->GetPlacement();
        if (pick.m_nKind == PICK_PIECE_ELEMENT) {
            // A line needs two points; with a shorter list the element draws itself instead.
            if (pick.m_Line1.m_Polyline.GetCount() >= 2)
                DrawPointList(piece, dc, pick.m_Line1.m_Polyline, 0, ToolLineWidth(), g_MarkColor1);
            else if (pick.m_pHost)
                pick.m_pHost->DrawWithColor(dc, placement, base, g_MarkColor1, view);
        } else if (pick.m_nKind == PICK_CTRL_POINT) {
            if (pick.m_Elem.m_pCtrlPoint) pick.m_Elem.m_pCtrlPoint->Draw(dc, base, placement, g_MarkColor1, view);
            else if (pick.m_Elem.m_pNode) pick.m_Elem.m_pNode->Draw(dc, base, placement, g_MarkColor1, view);
            if (pick.m_Line1.m_Polyline.GetCount() >= 2)
                DrawPointList(piece, dc, pick.m_Line1.m_Polyline, 0, ToolLineWidth(), g_MarkColor1);
        }
        return;
    }
    if (!m_pPiece) return;
    const CPlacement placement = m_pPiece->GetPlacement();
    if (m_pPathStartPoint) m_pPathStartPoint->Draw(dc, base, placement, g_MarkColor1, view);
    if (m_pPathStartNode) m_pPathStartNode->Draw(dc, base, placement, g_MarkColor1, view);
    const CGDPPoint* start = m_pPathStartPoint ? m_pPathStartPoint->m_pPoint
                                               : m_pPathStartNode ? m_pPathStartNode->m_pPoint : nullptr;
    if (!start) return;
    const CPoint a = start->GetPos(base);
    if (pick.m_nKind == PICK_CTRL_POINT && pick.m_pElement) {
        if (pick.m_Elem.m_pCtrlPoint) pick.m_Elem.m_pCtrlPoint->Draw(dc, base, placement, g_MarkColor1, view);
        else if (pick.m_Elem.m_pNode) pick.m_Elem.m_pNode->Draw(dc, base, placement, g_MarkColor1, view);
        const CPoint b = pick.m_pt;
        CPointList full, part;
        bool closed = true;
        if (m_pPathCurve) {
            m_pPathCurve->GetPolyline(base, &full);
        } else {
            // The line can be used unchecked: a start exists at this point, and OnLButtonDown
            // stores one only along with its curve or line, so without a curve there is a line.
            m_pPathLine->BuildSizePolyline(base, &full);
            closed = m_pPathLine->IsClosed() != 0;
        }
        const int u = StyleUnitsPerMM();
        // Two points on a closed outline are joined by two stretches, so the cut there needs a
        // direction, while an open line has just one stretch between them. If the cut fails, only
        // the two points are shown.
        if (closed ? ExtractClosedPartCCW(u, full, a.x, a.y, b.x, b.y, part) : ExtractOpenPart(u, full, a.x, a.y, b.x, b.y, part))
            DrawPointList(m_pPiece, dc, part, 0, ToolLineWidth(), g_MarkColor1);
    } else if (!m_bDialogOpen) {
        // The stored mouse position is in screen coordinates and is converted on each draw, so the
        // rubber line ends at the cursor in the piece's own coordinates.
        CPointList rubber{a, m_pPiece->ScreenToPattern(m_ptMouse.x, m_ptMouse.y)};
        DrawPointList(m_pPiece, dc, rubber, 2, ToolLineWidth(), g_MarkColor1);
    }
}
