// The V-dart put into a piece's border (see VDart.h).
#include "tools/darts/VDart.h"

#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GPointMark.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/SettingUnits.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/VDartDlg.h"
#include "tools/BorderRefit.h"
#include "tools/darts/DartBorderOpening.h"
#include "tools/darts/SmoothDartPleat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace {

// Turns picks on a piece's border into a V-dart. Clicks or a drag collect a dart point and an
// apex, and ConfirmDart runs the dialog, BuildLegs, CreateVDart (which cuts the border) and
// CollapseZeroSizes in that order. Two picked control points go through CreateDartOnCtrlPoints
// instead, which cuts nothing because those points already bound the opening. Both routes end in
// FinishDart, the one place where the pending undo entry is kept; a Reset before it rolls the work
// back. Positions are held per size, so the geometry is repeated for each size index.
constexpr UINT kPromptVDartDirection = 40073;


CPointList ClosedPolyline(CGPCurve* border, int size) { return ClosedBorderPolyline(border, size); }

// The closed outline of a border's segments in a size, built from its
// control points alone (no seam outline, no folds): cheap in every size. A
// border without a corner gives its own polyline.
CPointList SegmentOutline(CGPCurve* border, int size) {
    const std::vector<CBorderSegmentAt> segments = BorderSegmentsAt(border, size);
    if (segments.empty()) return ClosedPolyline(border, size);
    CPointList out;
    // Neighbouring segments share their corner, so a point equal to the one just added is skipped:
    // segments A-B and B-C give A, B, C and not A, B, B, C.
    for (const CBorderSegmentAt& segment : segments)
        for (CPoint p : segment.polyline)
            if (out.IsEmpty() || out.GetTail() != p) out.AddTail(p);
    // The ring is closed by repeating its first point, unless it already ends there; a lone point
    // is left as it is.
    if (out.GetCount() > 1 && out.GetHead() != out.GetTail()) out.AddTail(CPoint(out.GetHead()));
    return out;
}

// The distinct points a line stands on (node, then its tangent points).
std::vector<CGDPPoint*> VpLinePoints(const CGDPLine* line, bool inner) {
    // The result keeps the line's node order, so callers can read all positions into a list,
    // transform the list and write it back by walking both in step. A point shared by two nodes
    // appears once.
    std::vector<CGDPPoint*> out;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    int i = 0;
    const int n = nodes.GetCount();
    for (const CGDCtrlPoint* node : nodes) {
        const bool end = i == 0 || i == n - 1;
        ++i;
        // Leaving out an end node leaves out its tangent points too. A line A-B-C therefore gives
        // only B and B's tangent points, and a plain two-node line gives nothing.
        if (inner && end) continue;
        for (CGDPPoint* p : {node->m_pPoint, node->m_pStartTangent, node->m_pEndTangent})
            if (p && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    }
    return out;
}

// Legs and centre lines here run from the border to the apex, so the first end is the one on the
// border and the last end is the apex. A line without nodes gives null.
CGDPPoint* VpEndPoint(const CGDPLine* line, bool last) {
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    if (nodes.IsEmpty()) return nullptr;
    return last ? nodes.GetTail()->m_pPoint : nodes.GetHead()->m_pPoint;
}

// A null point or a size outside the point's positions gives the origin, which looks like any real
// position there. Where that matters the pointer has to be tested first.
CPoint VpPos(const CGDPPoint* p, int size) {
    return p && size >= 0 && size < p->GetPosCount() ? p->GetPos(size) : CPoint(0, 0);
}

// Sine of the angle from a->b to a->c.
double VpSine(const CPoint& a, const CPoint& b, const CPoint& c) {
    // The start values describe a zero angle. Callers use only the sign of the sine, which tells
    // on which side of a->b the point c lies.
    double cosA = 1.0, sinA = 0.0;
    AngleCosSin(a, b, a, c, cosA, sinA);
    return sinA;
}

// The nodes refer to the given points themselves, not to copies, so moving a or b later moves the
// line as well. The line is registered with the piece before it is returned.
CGDPLine* VpNewLine(CGPattern* piece, CGDPPoint* a, CGDPPoint* b) {
    auto* line = new CGDPLine(piece, 0, 0);
    CGDCtrlPointList nodes;
    for (CGDPPoint* p : {a, b}) {
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = p;
        node->m_nGrading = 1;
        nodes.AddTail(node);
    }
    line->SetNodes(nodes);
    piece->AddCtrlPoint(line);
    return line;
}

// Callers take a negative result to mean that the point is not on the outline.
double VpAlong(int u, const CPointList& closed, const CPoint& p) { return DistanceAlongBorder(u, closed, p); }

}  // namespace

// A virtual call in a constructor binds to this class anyway; the qualified name makes that
// visible.
CTVDart_P::CTVDart_P() { CTVDart_P::Reset(); }

// The members are cleared before the base Reset, because taking back the undo entries can remove
// the very lines and the dart they point to. The undo counter is left alone here since the base
// still needs it. The flag at the top stops a nested call from running the same cleanup again.
void CTVDart_P::Reset() {
    if (m_bResetting) return;
    m_pCentreLine = nullptr;
    m_pLegA = m_pLegB = nullptr;
    m_pBorder = nullptr;
    m_First.Clear();
    m_Second.Clear();
    m_ptDart = m_ptApex = CPoint(0, 0);
    m_Widths.clear();
    m_Depths.clear();
    m_nLegMode = 0;
    m_nHandling = 0;
    m_nOverlap = 1;
    m_bRaise = 0;
    m_bPreview = 0;
    m_BorderPoly.RemoveAll();
    m_pDialog = nullptr;
    m_pNewDart = nullptr;
    CTVDart::Reset();
}

// Gives size indices in ascending order, possibly with gaps: a border absent from size 2 of four
// gives 0, 1, 3. Without a style, piece or border the list is empty, which BuildLegs treats as
// failure.
std::vector<int> CTVDart_P::BorderSizes() const {
    std::vector<int> sizes;
    CGStyle* style = GetStyle();
    if (!style || !m_pPiece || !m_pBorder) return sizes;
    for (int s = 0; s < style->GetSizeCount(); ++s)
        if (m_pPiece->IsInSize(s, m_pBorder)) sizes.push_back(s);
    return sizes;
}

// The four members are set together because the cached outline is valid only for this border in
// this size. The hover and the preview aim against it; work in other sizes has to build its own
// outline.
void CTVDart_P::TakeBorder(CGPCurve* border, CGPattern* piece, int size) {
    m_pBorder = border;
    m_pPiece = piece;
    m_nSize = size;
    m_BorderPoly = ClosedPolyline(border, size);
}

// Points and control points have a position in each size, so a dart picked on them follows the
// grading. Other picks know only the spot that was picked and return it whatever the size.
CPoint CTVDart_P::PickPosInSize(int size, const CPickInfo& pick) const {
    if (pick.m_nKind == PICK_POINT) return VpPos(pick.m_pPoint, size);
    if (pick.m_nKind == PICK_CTRL_POINT) {
        if (pick.m_Elem.m_pCtrlPoint) return VpPos(pick.m_Elem.m_pCtrlPoint->m_pPoint, size);
        if (pick.m_Elem.m_pNode) return VpPos(pick.m_Elem.m_pNode->m_pPoint, size);
        return CPoint(0, 0);
    }
    return pick.m_pt;
}

int CTVDart_P::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kVDartCursor);
    if (m_bBoxPick) m_ptBoxEnd = pt;
    int found = 0;
    // This is a reference to the live pick, so clearing it or moving its point below also changes
    // what the click handlers and Draw see.
    CPickInfo& pick = m_PickState.m_Pick;
    switch (m_nStep) {
    case 0:
        // The order of the passes sets the priority: a later pass runs only when the earlier ones
        // found nothing.
        found = PickPass(flags, pt, PICK_AREA_PIECES, 0x3000, 0, 1, m_nSize, m_pPiece);
        if (!found) {
            found = PickPass(flags, pt, PICK_AREA_PIECES, 0x84, 0, 1, m_nSize, m_pPiece);
            // A hit on something other than the border is dropped and counted as a miss, so that
            // the last pass still gets its turn.
            if (found && !(pick.m_pHost && pick.m_pHost->GetKind() == PK_BORDER)) {
                pick.Clear();
                found = 0;
            }
        }
        if (!found) found = PickPass(flags, pt, PICK_AREA_PIECES, 0x400, 0, 512, m_nSize, m_pPiece);
        break;
    case 1:
        found = PickPass(flags, pt, PICK_AREA_PIECES, 0x3000, 0, 1, m_nSize, m_pPiece);
        if (!found) {
            found = PickPass(flags, pt, PICK_AREA_PIECES, 0xC7, 0, 0x303, m_nSize, m_pPiece);
            if (found && pick.m_nKind == PICK_FREE) {
                // A free apex lies on the border's normal at the dart point.
                m_ptApex = pick.m_pt;
                // When no normal can be found, the apex simply stays at the cursor. With a level
                // border through the dart point (0,0), a cursor at (3,40) gives the apex (0,40).
                AimAlongNormal(m_BorderPoly, m_ptDart, &m_ptApex, StyleUnitsPerMM(), 0.1 * StyleUnitsPerMM());
                pick.m_pt = m_ptApex;
            }
        }
        SetPrompt(kPromptVDart);
        break;
    case 2:
        found = PickPass(flags, pt, PICK_AREA_PIECES, 0xC3, 0, 0x303, m_nSize, m_pPiece);
        SetPrompt(kPromptVDartDirection);
        break;
    // Step 3 lands here: while the dialog of a dragged dart is open, a mouse move makes no new
    // pick and leaves the last one in place.
    default:
        return 0;
    }
    RedrawToolGraphics();
    return found;
}

// The hover runs first so that the pick belongs to this click's position. It is then copied,
// because Reset and the base click can change the live one. The result is 1 when the click moved
// the operation on.
int CTVDart_P::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const int u = StyleUnitsPerMM();
    CPickInfo pick = m_PickState.m_Pick;
    int result = 0;
    if (m_nStep == 0) {
        if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost && pick.m_pHost->GetKind() == PK_ASSISTANT_CURVE) {
            auto* curve = static_cast<CGAssistantCurve*>(pick.m_pHost);
            CGPattern* piece = curve->GetPattern();
            CGPPrimitive* border = nullptr;
            CGDPLine* line = curve->GetLine();
            if (piece && line && piece->FindInSize(pick.m_nSize, PK_BORDER, &border) && border) {
                TakeBorder(static_cast<CGPCurve*>(border), piece, pick.m_nSize);
                const CPoint s = VpPos(VpEndPoint(line, false), m_nSize), e = VpPos(VpEndPoint(line, true), m_nSize);
                // Lengths are in style units and u is the number of units per millimetre, so an
                // end counts as on the border within 0.05 mm.
                const double t = 0.05 * u;
                const double ds = DistanceToPolyline(s.x, s.y, m_BorderPoly),
                             de = DistanceToPolyline(e.x, e.y, m_BorderPoly);
                int end = -1;  // 0 the first point, 1 the last
                // With both ends on the border, the one nearer the click becomes the dart point,
                // and a tie goes to the first. A click 10 mm from the last point and 80 mm from
                // the first gives 1.
                if (ds < t && de < t) end = PointDistance(s, pick.m_pt) <= PointDistance(e, pick.m_pt) ? 0 : 1;
                else if (ds < t) end = 0;
                else if (de < t) end = 1;
                if (end >= 0) {
                    // The entry goes before the first change: the line's end
                    // snapped onto the border, its nodes turned round.
                    SaveUndo();
                    ++m_nUndoCount;
                }
                if (end >= 0 && !SnapLineEndToBorder(line, VpEndPoint(line, end == 1))) {
                    Reset();
                    end = -1;
                }
                if (end >= 0) {
                    // From here on the line must run from the border to the apex, as ConfirmDart
                    // and the leg builders read its first end as the dart point.
                    if (end == 1) ReverseLineNodes(line);
                    m_pCentreLine = line;
                    // Both positions were read before the nodes were turned round, so end still
                    // chooses between them in the old order.
                    m_ptDart = end == 0 ? s : e;
                    m_ptApex = end == 0 ? e : s;
                    ConfirmDart();
                    result = 1;
                } else {
                    Reset();
                }
            }
        } else if (pick.m_nKind == PICK_CTRL_POINT && pick.m_Elem.m_pCurve) {
            TakeBorder(dynamic_cast<CGPCurve*>(pick.m_Elem.m_pCurve), pick.m_pPiece, pick.m_nSize);
            m_First = pick;
            m_ptDart = PickPosInSize(m_nSize, pick);
            m_nStep = 1;
            result = 1;
        } else if (IsOnLinePick(pick.m_nKind) && pick.m_pHost && pick.m_pHost->GetKind() == PK_BORDER) {
            // Where on the border: a typed distance, or the position asked.
            if (CTKSTool::OnLButtonDown(flags, pt)) {
                // The base click may have changed the pick, so it is read again before anything is
                // taken from it.
                pick = m_PickState.m_Pick;
                TakeBorder(dynamic_cast<CGPCurve*>(pick.m_pHost), pick.m_pPiece, pick.m_nSize);
                m_First = pick;
                m_ptDart = pick.m_pt;
                m_nStep = 1;
                result = 1;
            } else {
                Reset();
            }
        } else if (pick.m_nKind == 32 && pick.m_pHost) {
            TakeBorder(dynamic_cast<CGPCurve*>(pick.m_pHost), pick.m_pPiece, pick.m_nSize);
            m_First = pick;
            m_ptDart = pick.m_pt;
            m_nStep = 1;
            result = 1;
        }
    } else if (m_nStep == 1) {
        // The apex as the base click gives it: a typed distance along a line,
        // the position asked, or a point moved by an offset with Enter held.
        if (pick.m_nKind != 0 && CTKSTool::OnLButtonDown(flags, pt)) pick = m_PickState.m_Pick;
        else pick.Clear();
        // An apex within 1 mm of the dart point is refused, as it gives no usable direction. The
        // step stays at 1, so the user can click again.
        if (pick.m_nKind != 0 && PointDistance(pick.m_pt, m_ptDart) > u) {
            m_Second = pick;
            // Two control points fix the whole opening, so what is still needed is a direction,
            // which the next click gives. In the other cases the second pick is the apex itself.
            if (m_First.m_nKind == PICK_CTRL_POINT && pick.m_nKind == PICK_CTRL_POINT) {
                m_nStep = 2;
            } else {
                m_ptApex = pick.m_pt;
                ConfirmDart();
            }
            result = 1;
        } else {
            m_Second.Clear();
        }
    } else if (m_nStep == 2) {
        auto apart = [&](const CPickInfo& other) {
            return PointDistance(PickPosInSize(m_nSize, other), PickPosInSize(m_nSize, pick)) >= 0.1 * u;
        };
        const int k = pick.m_nKind;
        // The direction click must lie at least 0.1 mm from both ends of the opening; otherwise it
        // is ignored and the tool goes on waiting in step 2.
        if (apart(m_First) && apart(m_Second) && (k == 1 || k == 2 || k == 16 || k == 32)) {
            CreateDartOnCtrlPoints();
            result = 1;
        }
    }
    RedrawToolGraphics();
    return result;
}

// Lets the dart be given by one drag instead of two clicks. After a plain click the button comes
// up within 1 mm of the dart point, which is not a drag, so the tool stays in step 1 and waits for
// the second click.
int CTVDart_P::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // A release ends a rubber band in every step.
    m_bBoxPick = 0;
    if (m_nStep != 1) {
        RedrawToolGraphics();
        return 0;
    }
    const CPickInfo pick = m_PickState.m_Pick;
    const int u = StyleUnitsPerMM();
    int result = 0;
    // A drag from the border point released at the apex, or from one border
    // control point to another: the two-point step.
    const bool apart = PointDistance(pick.m_pt, m_ptDart) > u;
    if ((pick.m_nKind == PICK_POINT || pick.m_nKind == 16 || pick.m_nKind == 32 || pick.m_nKind == PICK_FREE) &&
        apart) {
        m_Second = pick;
        m_ptApex = pick.m_pt;
        // The step changes before the modal dialog opens, so that Draw shows the preview without
        // the line to the cursor and the hover stops picking.
        m_nStep = 3;
        ConfirmDart();
        result = 1;
    } else if (pick.m_nKind == PICK_CTRL_POINT && m_First.m_nKind == PICK_CTRL_POINT && apart) {
        m_Second = pick;
        m_nStep = 2;
        result = 1;
    }
    RedrawToolGraphics();
    return result;
}

// First checks each size that holds the border and changes nothing if the end is on it everywhere.
// Otherwise the end is placed in the base size and the other sizes are graded from there. On 0 the
// caller resets, which also drops the undo entry it pushed.
int CTVDart_P::SnapLineEndToBorder(CGDPLine* line, CGDPPoint* end) {
    if (!line || !end || !m_pBorder) return 0;
    const int u = StyleUnitsPerMM();
    bool everywhere = true;
    for (int s : BorderSizes()) {
        const CPoint p = VpPos(end, s);
        CPointList part;
        // The split of the outline at the point serves only as a test here; the part it returns is
        // not used.
        if (!PolylineStartToPoint(u, ClosedPolyline(m_pBorder, s), p.x, p.y, part)) everywhere = false;
    }
    if (everywhere) return 1;
    // Off the border in some size: the end goes to where the line meets the
    // border in the base size (or its end segment continued outward does),
    // graded along the border into the other sizes.
    const int base = StyleBaseSize();
    const CPoint e = VpPos(end, base);
    const CPointList border = ClosedPolyline(m_pBorder, base);
    CPointList poly, hits;
    line->BuildSizePolyline(base, &poly);
    if (line->IsClosed() && poly.GetCount() > 2 && poly.GetHead() != poly.GetTail()) poly.AddTail(poly.GetHead());
    const double t = 0.5 * u;
    CPoint to;
    // Only the first crossing is considered, and it must lie within 0.5 mm of the end, so that a
    // line crossing the border elsewhere does not have its end pulled far away.
    bool found = IntersectPolylines(border, poly, hits) > 0 && PointDistance(hits.GetHead(), e) < t;
    if (found) to = hits.GetHead();
    if (!found && poly.GetCount() >= 2) {
        const bool first = end == VpEndPoint(line, false);
        POSITION pos = first ? poly.GetHeadPosition() : poly.GetTailPosition();
        if (first) poly.GetNext(pos);
        else poly.GetPrev(pos);
        const CPoint inner = poly.GetAt(pos);
        // Reflecting the neighbouring point through the end gives a target straight ahead of the
        // line: with the end at (10,0) and the neighbour at (7,0) the ray aims at (13,0). This
        // catches a line that stops just short of the border.
        const CPoint outward(2 * e.x - inner.x, 2 * e.y - inner.y);
        CPointList ray;
        found = IntersectRayPolyline(e.x, e.y, outward.x, outward.y, border, ray) > 0 &&
                PointDistance(ray.GetHead(), e) < t;
        if (found) to = ray.GetHead();
    }
    if (!found) return 0;
    // The base position has to be set first, because the grading that follows starts from it.
    end->SetPos(base, to.x, to.y);
    m_pBorder->GradePointAlongCurve(base, end);
    end->MarkChanged(-1);
    line->MarkChanged(-1);
    return 1;
}

// Replaces x by its foot on the normal and leaves it untouched when the result is false. The
// border must be closed, and the count includes the repeated first point, so a triangle with its
// four points is the smallest outline accepted.
bool CTVDart_P::AimAlongNormal(const CPointList& border, CPoint p, CPoint* x, int u, double d) {
    if (border.GetCount() <= 3) return false;
    CPoint before, after;
    // At the joint of the closed outline the part before P would be empty. The two neighbours are
    // therefore taken backwards from the tail and forwards from the head.
    if (p == border.GetHead()) {
        if (!PointAtDistanceFromPosExtend(u, border, border.GetTailPosition(), -d, before) ||
            !PointAtDistanceFromPosExtend(u, border, border.GetHeadPosition(), d, after))
            return false;
    } else {
        CPointList first, second;
        if (!PolylineStartToPoint(u, border, p.x, p.y, first) || !PolylinePointToEnd(u, border, p.x, p.y, second) ||
            first.GetCount() < 2 || second.GetCount() < 2)
            return false;
        PointAtDistanceFromPos(first, first.GetTailPosition(), -d, before);
        PointAtDistanceFromPos(second, second.GetHeadPosition(), d, after);
    }
    // Without a chord between the neighbours there is no direction to turn.
    if (before == after) return false;
    // The chord turned by a quarter turn gives the normal's direction at P.
    const CPoint normal(p.x - (after.y - before.y), p.y + (after.x - before.x));
    // With before (-1,0), after (1,0) and P (0,0) the chord is (2,0) and the second point on the
    // normal is (0,2). A point at (3,40) then moves to (0,40).
    FootOnLinePts(p, normal, *x, *x);
    return true;
}

// Runs the dialog and then the whole build. The caller must have set the border and either a
// centre line running from border to apex or both picks. Each way out other than success goes
// through Reset, which also undoes the snapping and turning of a picked line.
void CTVDart_P::ConfirmDart() {
    CGStyle* style = GetStyle();
    if (!style || !m_pPiece || !m_pBorder) {
        Reset();
        return;
    }
    const int n = style->GetSizeCount();
    m_Widths.assign(static_cast<std::size_t>(n), 0);
    m_Depths.assign(static_cast<std::size_t>(n), 0);
    CGDPPoint* a = m_pCentreLine ? VpEndPoint(m_pCentreLine, false) : nullptr;
    CGDPPoint* b = m_pCentreLine ? VpEndPoint(m_pCentreLine, true) : nullptr;
    for (int s = 0; s < n; ++s) {
        const CPoint p = m_pCentreLine ? VpPos(a, s) : PickPosInSize(s, m_First);
        const CPoint q = m_pCentreLine ? VpPos(b, s) : PickPosInSize(s, m_Second);
        // The distance from dart point to apex is offered as the depth in each size. For a picked
        // line the legs take their length from the line itself; there the entered depth matters
        // only by being zero or not.
        m_Depths[static_cast<std::size_t>(s)] = PointDistance(p, q);
    }
    CVDartDlg dlg;
    // The dialog works on the two member vectors themselves, so the preview can draw the values
    // while they are being typed.
    dlg.Setup(&m_Widths, &m_Depths, 1, g_MatchNotchValue1, g_MatchNotchValue2, g_VDartValue, m_pCentreLine, 1,
              m_pCentreLine ? 0 : 1);
    dlg.m_fnPreview = [this] { RedrawToolGraphics(); };
    // The entry goes before the first change (a picked line's took it already).
    if (m_nUndoCount == 0) {
        SaveUndo();
        ++m_nUndoCount;
    }
    SetPrompt(kIdlePromptId);
    m_bPreview = 1;
    // This points to a local object, so it is cleared as soon as the dialog returns. While it is
    // set, the preview reads the leg mode from it.
    m_pDialog = &dlg;
    const int answer = static_cast<int>(dlg.DoModal());
    m_pDialog = nullptr;
    m_bPreview = 0;
    if (answer != IDOK) {
        Reset();
        Redraw();
        return;
    }
    m_nLegMode = dlg.m_nLegMode;
    m_nHandling = dlg.m_nHandling;
    m_nOverlap = dlg.m_nOverlap;
    m_bRaise = dlg.m_bRaise;
    // The values are kept as entered, because the loop below replaces zeros and CollapseZeroSizes
    // must still know which sizes had them.
    const std::vector<int> enteredWidths = m_Widths, enteredDepths = m_Depths;
    bool any = false;
    for (std::size_t s = 0; s < m_Widths.size(); ++s) {
        int& w = m_Widths[s];
        int& d = m_Depths[s];
        w = std::abs(w);
        d = std::abs(d);
        // One size with both a width and a depth is enough to build. If there is none, the
        // operation is dropped before any leg is made.
        if (w && d) any = true;
        // Every size is built; a size entered as 0 is closed afterwards.
        if (!w) w = 10;
        if (!d) d = 30 * StyleUnitsPerMM();
    }
    // Entered widths of 200 and 0 are built as 200 and 10 units. The second size thus has a real
    // opening while the border is cut and is closed only afterwards.
    CGVDart* dart = any && BuildLegs() ? CreateVDart() : nullptr;
    if (!dart) {
        Reset();
        Redraw();
        return;
    }
    // The dialog's punch and notch values replace those that CreateVDart took from the settings.
    dart->SetPunch(dlg.m_nDrillOperation, dlg.m_nDrillRadius);
    dart->SetNotches(dlg.m_nNotchCommand, dlg.m_nNotchType, dlg.m_nNotchDepth, dlg.m_nNotchWidth);
    dart->SetDrillDistance(dlg.m_nDrillApex);
    CollapseZeroSizes(dart, enteredWidths, enteredDepths);
    FinishDart();
}

int CTVDart_P::BuildLegs() {
    m_pLegA = m_pLegB = nullptr;
    const std::vector<int> sizes = BorderSizes();
    if (sizes.empty()) return 0;
    int built = 0;
    if (m_pCentreLine) {
        built = BuildLegsAlongLine(sizes, m_pCentreLine, m_nLegMode, m_Widths);
    } else {
        // The built line is kept in the same member as a picked one, so FinishDart can clean up
        // after both in the same way. Without a picked line the leg mode is always 0, that is,
        // half the width on each side.
        m_pCentreLine = BuildCentreLine(sizes);
        if (m_pCentreLine) built = BuildLegsAlongLine(sizes, m_pCentreLine, 0, m_Widths);
    }
    // The raise moves finished legs, so it has to come after they are built and before the border
    // is cut.
    if (built && m_bRaise) AddRaise(sizes);
    return built;
}

bool CTVDart_P::LegEndAlongLine(CPoint p, CPoint q, int w, int legMode, CPoint* end) {
    CPoint o1, o2;
    // Crossing the circle about Q through P with the circle of radius w about P gives two legs of
    // equal length. With P (0,0), Q (0,100) and w 60 the candidates are about (57,18) and
    // (-57,18). A width over twice the leg length, here 200, has no crossing.
    const int count = IntersectCirclesPt(q.x, q.y, PointDistance(p, q), p.x, p.y, w, o1, o2);
    if (count <= 0) return false;
    CPoint e = o1;
    if (count >= 2) {
        const double sine = VpSine(q, p, o1);
        // The sign of the sine picks the side: mode 1 takes the positive one, the other mode the
        // negative one. A single crossing is taken as it is.
        e = legMode == 1 ? (sine > 0.0 ? o1 : o2) : (sine < 0.0 ? o1 : o2);
    }
    *end = PointTowards(p, e, w);
    return true;
}

// Both legs start as copies of the line and are then mapped size by size, so a curved line gives
// curved legs and the line itself stays unchanged. The widths must have one entry per size of the
// style, and a zero in a listed size is refused before anything is copied.
int CTVDart_P::BuildLegsAlongLine(const std::vector<int>& sizes, CGDPLine* line, int legMode,
                                  const std::vector<int>& widths) {
    CGStyle* style = GetStyle();
    if (sizes.empty() || !line || !style || static_cast<int>(widths.size()) != style->GetSizeCount()) return 0;
    for (int s : sizes)
        if (widths[static_cast<std::size_t>(s)] == 0) return 0;
    m_pLegA = CopyLine(line);
    m_pLegB = CopyLine(line);
    bool ok = m_pLegA && m_pLegB;
    for (int s : sizes) {
        if (!ok) break;
        const CPoint p = VpPos(VpEndPoint(line, false), s), q = VpPos(VpEndPoint(line, true), s);
        const int w = std::abs(widths[static_cast<std::size_t>(s)]);
        if (legMode == 0) {
            CPoint c1 = q, c2 = q;
            // The apex is turned a quarter turn each way about P and pulled in to half the width.
            // P (0,0), Q (0,100) and w 40 give (20,0) and (-20,0). The halving is in whole units,
            // so a width of 41 opens 40.
            RotatePointInPlace(c1, p, 1.0, 0.0);
            RotatePointInPlace(c2, p, -1.0, 0.0);
            c1 = PointTowards(p, c1, w / 2);
            c2 = PointTowards(p, c2, w / 2);
            // The side is decided by the sign of the sine and not by the order of rotation, so leg
            // A lies on the same side in each size.
            const bool firstToA = VpSine(q, p, c1) < 0.0;
            MapLegLine(s, q, p, firstToA ? c1 : c2, m_pLegA);
            MapLegLine(s, q, p, firstToA ? c2 : c1, m_pLegB);
            continue;
        }
        CPoint end;
        if (!LegEndAlongLine(p, q, w, legMode, &end)) {
            ok = false;
            break;
        }
        // In mode 1 the copy in leg A stays on the picked line and only leg B moves. In the other
        // mode leg B stays and leg A moves.
        if (legMode == 1) {
            MapLegLine(s, q, p, end, m_pLegB);
        } else {
            MapLegLine(s, q, p, end, m_pLegA);
            CPoint m;
            Midpoint(p.x, p.y, end.x, end.y, m);
            MirrorLegInterior(s, q, m, m_pLegA);
        }
    }
    if (!ok) {
        // The copies already belong to the piece, so after a failure in one size both are deleted
        // and the pointers cleared, which leaves no half-built leg behind.
        for (CGDPLine* leg : {m_pLegA, m_pLegB})
            if (leg && m_pPiece) m_pPiece->DeleteCtrlPoint(leg);
        m_pLegA = m_pLegB = nullptr;
        return 0;
    }
    m_pLegA->MarkChanged(-1);
    m_pLegB->MarkChanged(-1);
    return 1;
}

// Turns and scales the leg about the apex so that oldEnd lands on newEnd, in this size only. With
// the apex at (0,100), moving the end from (0,0) to (20,0) takes a node at (0,50) to (10,50).
// Tangent points go along, which keeps the shape of a curved leg.
void CTVDart_P::MapLegLine(int size, CPoint apex, CPoint oldEnd, CPoint newEnd, CGDPLine* leg) {
    if (!leg || oldEnd == newEnd) return;
    const std::vector<CGDPPoint*> points = VpLinePoints(leg, false);
    CPointList at;
    for (const CGDPPoint* p : points) at.AddTail(VpPos(p, size));
    MapPolylineSimilar(apex, oldEnd, newEnd, at, at);
    POSITION pos = at.GetHeadPosition();
    // The new positions come back in the order in which they were collected, and all of them were
    // read before the first is written.
    for (CGDPPoint* p : points) {
        const CPoint q = at.GetNext(pos);
        p->SetPos(size, q.x, q.y);
    }
}

// Reflects what lies between the leg's ends about the line from apex to mirror. The end nodes and
// their tangent points stay, and equal points are refused because they define no axis.
void CTVDart_P::MirrorLegInterior(int size, CPoint apex, CPoint mirror, CGDPLine* leg) {
    if (!leg || apex == mirror) return;
    const std::vector<CGDPPoint*> points = VpLinePoints(leg, true);
    CPointList at, out;
    for (const CGDPPoint* p : points) at.AddTail(VpPos(p, size));
    MirrorPointList2P(at, apex, mirror, out);
    POSITION pos = out.GetHeadPosition();
    for (CGDPPoint* p : points) {
        const CPoint q = out.GetNext(pos);
        p->SetPos(size, q.x, q.y);
    }
}

CGDPLine* CTVDart_P::BuildCentreLine(const std::vector<int>& sizes) {
    CGDPPoint* a = m_First.MakePoint();
    CGDPPoint* c = m_Second.MakePoint();
    if (!a || !c || !m_pPiece) return nullptr;
    const int u = StyleUnitsPerMM();
    for (int s : sizes) {
        const CPoint from = VpPos(a, s);
        CPoint to = VpPos(c, s);
        // A free apex was clicked in one size only, so it is aimed again in each size against that
        // size's own border.
        if (m_Second.m_nKind == PICK_FREE) AimAlongNormal(ClosedPolyline(m_pBorder, s), from, &to, u, 0.1 * u);
        const int depth = std::abs(m_Depths[static_cast<std::size_t>(s)]);
        if (depth == 0) return nullptr;
        // The pick gives only the direction; the distance is the depth from the dialog. From (0,0)
        // towards (0,40) with a depth of 60 the apex becomes (0,60).
        to = PointTowards(from, to, depth);
        c->SetPos(s, to.x, to.y);
    }
    return VpNewLine(m_pPiece, a, c);
}

// Moves the opening outward until its middle is as far from the apex as the leg ends were. Ends at
// (-30,0) and (30,0) with the apex at (0,40) have legs of 50, so the middle moves from (0,0) to
// (0,-10). Both ends get the same offset, which keeps the width.
void CTVDart_P::AddRaise(const std::vector<int>& sizes) {
    if (!m_pLegA || !m_pLegB || m_pLegA == m_pLegB) return;
    for (int s : sizes) {
        CPointList a, b;
        m_pLegA->BuildSizePolyline(s, &a);
        m_pLegB->BuildSizePolyline(s, &b);
        if (a.GetCount() < 2 || b.GetCount() < 2) continue;
        CPoint m;
        Midpoint(a.GetHead().x, a.GetHead().y, b.GetHead().x, b.GetHead().y, m);
        const CPoint apex = a.GetTail();
        double length = 0.0;
        PointDistanceEx(a.GetHead(), apex, length);
        const CPoint target = PointTowards(apex, m, length);
        const CSize offset(target.x - m.x, target.y - m.y);
        MapLegLine(s, apex, a.GetHead(), a.GetHead() + offset, m_pLegA);
        MapLegLine(s, b.GetTail(), b.GetHead(), b.GetHead() + offset, m_pLegB);
    }
    m_pLegA->MarkChanged(-1);
    m_pLegB->MarkChanged(-1);
}

CGVDart* CTVDart_P::CreateVDart() {
    if (!m_pLegA || !m_pLegB || !m_pPiece || !m_pBorder) return nullptr;
    CGDPPoint* a = VpEndPoint(m_pLegA, false);
    CGDPPoint* b = VpEndPoint(m_pLegB, false);
    // The dart takes its line and its apex from leg A; leg B contributes only its border end.
    CGDPPoint* apex = VpEndPoint(m_pLegA, true);
    if (!a || !b || !apex) return nullptr;
    // The border is cut before the dart exists: a dart whose ends cannot be
    // found on the border is never made.
    auto* dart = new CGVDart(m_pPiece);
    dart->SetParams(CVDartParams{m_pBorder, a, b, apex, m_pLegA, 0});
    if (!CutBorderAtDart(m_nSize, dart)) {
        // The piece does not know the dart yet, so it has to be deleted here.
        delete dart;
        return nullptr;
    }
    // The cut may have swapped the ends into border order.
    CVDartParams params;
    dart->GetParams(&params);
    m_pPiece->AddPrimitive(dart);
    m_pNewDart = dart;
    // The dart joins only the sizes that hold the border.
    for (int s : BorderSizes()) m_pPiece->AddToSize(s, dart);
    CGDCtrlPointList nodes;
    params.dartLine->GetNodes(&nodes);
    if (!nodes.IsEmpty()) {
        nodes.GetHead()->m_nGrading = 1;
        nodes.GetTail()->m_nGrading = 1;
    }
    dart->SetFoldDirection(m_nOverlap);
    dart->SetParam(m_nHandling);
    dart->SetPunch(g_DrillCommand, SettingToUnits(g_DrillRadius, StyleUnitsPerMM()));
    dart->SetNotches(g_NotchCommand, g_NotchType, SettingToUnits(g_NotchDepth, StyleUnitsPerMM()),
                     SettingToUnits(g_NotchWidth, StyleUnitsPerMM()));
    m_pBorder->SetModified(-1);
    m_pPiece->MarkChanged(-1);
    return dart;
}

// Moves the leg ends onto the border, puts them into border order and opens the border between
// them. The dart receives the changed parameters only after the cut has worked. The swap also
// exchanges m_pLegA and m_pLegB, so callers must not rely on leg data read earlier.
int CTVDart_P::CutBorderAtDart(int size, CGVDart* dart) {
    CVDartParams params;
    dart->GetParams(&params);
    if (!params.border || !params.legStart || !params.legEnd || !params.apex) return 0;
    const int u = StyleUnitsPerMM();
    const double t = 0.05 * u;
    const CPointList closed = ClosedPolyline(params.border, size);
    if (closed.GetCount() < 3) return 0;
    // Each end onto the border: where it lies, along the ray from the apex,
    // or where the leg from it to the apex crosses the border.
    auto onBorder = [&](CGDPPoint* end, int s, const CPointList& outline) {
        const CPoint p = VpPos(end, s), apex = VpPos(params.apex, s);
        // An end within 0.05 mm of the outline is left exactly where it is.
        if (DistanceToPolyline(p.x, p.y, outline) < t) return true;
        CPointList hits;
        // The ray counts only with a single hit, since several would leave the choice open. With
        // the apex at (0,50), an end at (10,0) and the border along y = -10, the end moves to
        // (12,-10).
        if (p != apex && IntersectRayPolyline(apex.x, apex.y, p.x, p.y, outline, hits) == 1 &&
            hits.GetHead() != apex) {
            end->SetPos(s, hits.GetHead().x, hits.GetHead().y);
            return true;
        }
        CPointList leg{p, apex};
        // When the ray gives no clear answer, only the stretch between end and apex is tried,
        // again accepting exactly one crossing.
        if (IntersectPolylines(leg, outline, hits) == 1) {
            end->SetPos(s, hits.GetHead().x, hits.GetHead().y);
            return true;
        }
        return false;
    };
    // Failure in the picked size stops the dart. In the other sizes below, an end that finds no
    // border just keeps its position.
    if (!onBorder(params.legStart, size, closed) || !onBorder(params.legEnd, size, closed)) return 0;
    // The other sizes' ends go onto their own borders too: the border runs
    // through the dart's points in every size, and an end left inside would
    // dent it there.
    CGPattern* owner = params.border->GetPattern();
    for (int s = 0; owner && s < params.legStart->GetPosCount(); ++s) {
        if (s == size || !owner->IsInSize(s, params.border)) continue;
        const CPointList outline = SegmentOutline(params.border, s);
        if (outline.GetCount() < 3) continue;
        onBorder(params.legStart, s, outline);
        onBorder(params.legEnd, s, outline);
    }
    const double length = ExactPolylineLength(closed);
    // Measured only now, because the ends may have moved onto the border above.
    double pa = VpAlong(u, closed, VpPos(params.legStart, size));
    double pb = VpAlong(u, closed, VpPos(params.legEnd, size));
    if (pa < 0.0 || pb < 0.0 || length <= 0.0) return 0;
    // The opening runs the short way from its first end to its second in
    // border order: the ends are taken in that order.
    if (ForwardAlongBorder(pa, pb, length) > ForwardAlongBorder(pb, pa, length)) {
        std::swap(params.legStart, params.legEnd);
        std::swap(pa, pb);
        // The legs change places together with the ends, as the dart line must be the leg that
        // starts at legStart; line and apex are then taken from the new leg A.
        std::swap(m_pLegA, m_pLegB);
        params.dartLine = m_pLegA;
        params.apex = VpEndPoint(m_pLegA, true);
    }
    if (CutSegmentsAtOpening(size, params)) {
        dart->SetParams(params);
        dart->SetModified(-1);
        return 1;
    }
    // An opening not found on the border's segments: the control points
    // inside it give way.
    if (!OpenBorderBetween(params.border, size, params.legStart, pa, params.legEnd, pb, u, 0)) return 0;
    dart->SetParams(params);
    dart->SetModified(-1);
    return 1;
}

int CTVDart_P::CutSegmentsAtOpening(int size, CVDartParams& params) {
    CGPCurve* border = params.border;
    const double t = 0.05 * StyleUnitsPerMM();
    const std::vector<CBorderSegmentAt> segments = BorderSegmentsAt(border, size);
    const CPoint a = VpPos(params.legStart, size), b = VpPos(params.legEnd, size);
    // The first segment within 0.05 mm is taken, so a point on a shared corner belongs to the one
    // listed earlier. Both ends may fall on the same segment.
    auto segmentOf = [&](CPoint p) {
        for (std::size_t i = 0; i < segments.size(); ++i)
            if (segments[i].polyline.GetCount() >= 2 && DistanceToPolyline(p.x, p.y, segments[i].polyline) < t)
                return static_cast<int>(i);
        return -1;
    };
    const int sa = segmentOf(a), sb = segmentOf(b);
    // Returning before any change lets the caller fall back to OpenBorderBetween.
    if (sa < 0 || sb < 0) return 0;
    return CutBorderAtOpening(size, border, segments, CBorderOpeningCut{sa, a, params.legStart, sb, b, params.legEnd},
                              0, 0);
}

// Closes each size whose entered width or depth was zero by moving both ends and the apex to the
// middle of the opening. It must run after the border is cut, since the cut needs ends that lie
// apart, and it needs the entered values, not those adjusted for building.
void CTVDart_P::CollapseZeroSizes(CGVDart* dart, const std::vector<int>& widths, const std::vector<int>& depths) {
    if (!dart || dart->GetSubKind() != 1) return;
    CVDartParams params;
    dart->GetParams(&params);
    if (!params.legStart || !params.legEnd || !params.apex) return;
    for (std::size_t s = 0; s < widths.size() && s < depths.size(); ++s) {
        if (widths[s] != 0 && depths[s] != 0) continue;
        const int size = static_cast<int>(s);
        CPoint m;
        const CPoint a = VpPos(params.legStart, size), b = VpPos(params.legEnd, size);
        Midpoint(a.x, a.y, b.x, b.y, m);
        for (CGDPPoint* p : {params.legStart, params.legEnd, params.apex}) p->SetPos(size, m.x, m.y);
        if (CGPattern* piece = dart->GetPattern()) piece->MarkChanged(size);
    }
    dart->SetModified(-1);
}

void CTVDart_P::AddOpeningMark() {
    if (!m_pNewDart || !m_pPiece) return;
    CVDartParams params;
    m_pNewDart->GetParams(&params);
    CGStyle* style = GetStyle();
    if (!style || !params.legStart || !params.legEnd) return;
    // The point gets a position in each size of the style, while the mark on it is added only to
    // the sizes that contain the dart. In a collapsed size the middle is the spot where the dart
    // was closed.
    auto* point = new CGDPPoint(m_pPiece, 0, 0);
    for (int s = 0; s < style->GetSizeCount(); ++s) {
        CPoint m;
        const CPoint a = VpPos(params.legStart, s), b = VpPos(params.legEnd, s);
        Midpoint(a.x, a.y, b.x, b.y, m);
        point->SetPos(s, m.x, m.y);
    }
    m_pPiece->AddCtrlPoint(point);
    auto* mark = new CGPointMark(m_pPiece);
    mark->SetPoint(point);
    m_pPiece->AddPrimitive(mark);
    for (int s = 0; s < style->GetSizeCount(); ++s)
        if (m_pPiece->IsInSize(s, m_pNewDart)) m_pPiece->AddToSize(s, mark);
}

// Ends both routes after the dart exists. The order matters: the cleanup and the mark need the
// members that Reset clears, and the undo counters must be zero before Reset, or it would take the
// new dart back.
void CTVDart_P::FinishDart() {
    // The centre line is the dart now: whatever stood on it (for a picked
    // line, its assistant curve) goes, in every size.
    if (m_pCentreLine && m_pPiece) {
        m_pPiece->RebuildLinks();
        CGPPrimitiveList onLine;
        // The dart is built on leg A, which is a copy, so it is not among the users of the centre
        // line that are deleted here. The two-control-point route has no centre line and skips
        // this.
        m_pCentreLine->GetDependants3(&onLine);
        std::vector<CGPPrimitive*> doomed;
        for (CGPPrimitive* p : onLine) doomed.push_back(p);
        m_pPiece->DeletePrimitives(doomed);
    }
    // The border's seam-line copies are made again from the cut border.
    CGPPrimitive* first = nullptr;
    if (m_pPiece && m_pPiece->FindInSize(StyleBaseSize(), PK_BORDER, &first) && first && GetSeamLineFlag(first)) {
        if (auto* border = dynamic_cast<CGPCurve*>(first)) {
            m_pPiece->RemoveAttachedItems(border);
            border->SetModified(-1);
        }
    }
    // ConfirmDart and CreateDartOnCtrlPoints pass these values to the dialog, so the next dart
    // starts with the choices made for this one.
    g_MatchNotchValue1 = m_nHandling;
    g_MatchNotchValue2 = m_nOverlap;
    g_VDartValue = m_bRaise;
    AddOpeningMark();
    // The entry stays: the dart is made.
    m_nUndoCount = 0;
    // Copied to locals because Reset clears the members, while the smoothing tool still needs them
    // afterwards.
    CGPattern* piece = m_pPiece;
    const int size = m_nSize;
    CGVDart* dart = m_pNewDart;
    auto* owner = dynamic_cast<CTVDart*>(GetOwner());
    // The owner has its own counter and rolls back by it in its own Reset, so it is cleared as
    // well.
    if (owner) owner->m_nUndoCount = 0;
    auto* smooth = dynamic_cast<CTSmoothDartPleat*>(FindSubTool(CTSmoothDartPleat::kClassName));
    Reset();
    Redraw();
    if (smooth)
        smooth->TakeOverFrom(this, [owner](CTSmoothDartPleat* tool) { owner->SetDelegate(tool); }, owner, piece, size, {dart});
}

// Two existing border control points become the ends of the opening, and the third click gives the
// apex or its direction. The width follows from the points in each size, so the width values are
// not read again after the dialog.
void CTVDart_P::CreateDartOnCtrlPoints() {
    CGStyle* style = GetStyle();
    if (!style || !m_pPiece || !m_pBorder) {
        Reset();
        return;
    }
    CGDPPoint* a = m_First.MakePoint();
    CGDPPoint* b = m_Second.MakePoint();
    const CPickInfo apexPick = m_PickState.m_Pick;
    const int u = StyleUnitsPerMM();
    if (!a || !b) {
        Reset();
        return;
    }
    // The opening runs the short way round from A to B in border order.
    const CPointList closed = ClosedPolyline(m_pBorder, m_nSize);
    const double length = ExactPolylineLength(closed);
    const double pa = VpAlong(u, closed, VpPos(a, m_nSize)), pb = VpAlong(u, closed, VpPos(b, m_nSize));
    // The order also decides on which side the normal computed below points, so it is settled
    // before any direction is taken.
    if (pa >= 0.0 && pb >= 0.0 && ForwardAlongBorder(pa, pb, length) > ForwardAlongBorder(pb, pa, length))
        std::swap(a, b);
    SaveUndo();
    ++m_nUndoCount;
    CPickInfo apex = apexPick;
    CGDPPoint* c = apex.MakePoint();
    if (!c) {
        Reset();
        return;
    }
    const int n = style->GetSizeCount();
    m_Widths.assign(static_cast<std::size_t>(n), 0);
    m_Depths.assign(static_cast<std::size_t>(n), 0);
    // Returns a point on the perpendicular through the middle of the opening and puts the middle
    // into m. For A (0,0) and B (40,0) the middle is (20,0) and the result (20,40); with the ends
    // exchanged it would be (20,-40).
    auto direction = [&](int s, CPoint* m) {
        const CPoint pa2 = VpPos(a, s), pb2 = VpPos(b, s);
        Midpoint(pa2.x, pa2.y, pb2.x, pb2.y, *m);
        return CPoint(m->x - (pb2.y - pa2.y), m->y + (pb2.x - pa2.x));
    };
    for (int s = 0; s < n; ++s) {
        CPoint m;
        const CPoint towards = direction(s, &m);
        CPoint at = VpPos(c, s);
        // Putting the apex on the perpendicular makes both legs equally long. With ends (0,0) and
        // (40,0), a click at (25,60) gives the apex (20,60), width 40 and depth 60.
        FootOnLinePts(m, towards, at, at);
        c->SetPos(s, at.x, at.y);
        m_Widths[static_cast<std::size_t>(s)] = PointDistance(VpPos(a, s), VpPos(b, s));
        m_Depths[static_cast<std::size_t>(s)] = PointDistance(m, at);
    }
    CVDartDlg dlg;
    dlg.Setup(&m_Widths, &m_Depths, 1, g_MatchNotchValue1, g_MatchNotchValue2, g_VDartValue, nullptr, 0,
              apexPick.m_nKind == PICK_FREE ? 1 : 0);
    dlg.m_bRaiseDisabled = 1;
    SetPrompt(kIdlePromptId);
    if (dlg.DoModal() != IDOK) {
        Reset();
        Redraw();
        return;
    }
    m_nHandling = dlg.m_nHandling;
    m_nOverlap = dlg.m_nOverlap;
    // Only a free apex follows the entered depth, with 10 mm used for a zero. An apex picked on
    // something keeps the position found before the dialog.
    if (apexPick.m_nKind == PICK_FREE) {
        for (int s = 0; s < n; ++s) {
            CPoint m;
            const CPoint towards = direction(s, &m);
            const int depth = std::abs(m_Depths[static_cast<std::size_t>(s)]);
            const CPoint at = PointTowards(m, towards, depth ? depth : 10 * u);
            c->SetPos(s, at.x, at.y);
        }
    }
    m_pLegA = VpNewLine(m_pPiece, a, c);
    m_pLegA->MarkChanged(-1);
    auto* dart = new CGVDart(m_pPiece);
    dart->SetParams(CVDartParams{m_pBorder, a, b, c, m_pLegA, dlg.m_nDrillApex});
    m_pPiece->AddPrimitive(dart);
    m_pNewDart = dart;
    for (int s : BorderSizes()) m_pPiece->AddToSize(s, dart);
    dart->SetFoldDirection(m_nOverlap);
    dart->SetParam(m_nHandling);
    dart->SetPunch(dlg.m_nDrillOperation, dlg.m_nDrillRadius);
    dart->SetNotches(dlg.m_nNotchCommand, dlg.m_nNotchType, dlg.m_nNotchDepth, dlg.m_nNotchWidth);
    // The two border points are marked in border order, which holds because a and b were swapped
    // above where necessary.
    if (CGPCtrlPoint* cp = m_pBorder->FindCtrlPointByPoint(a)) cp->m_nType = CPT_OPENING_FIRST;
    if (CGPCtrlPoint* cp = m_pBorder->FindCtrlPointByPoint(b)) cp->m_nType = CPT_OPENING_SECOND;
    m_pBorder->SetModified(-1);
    m_pPiece->MarkChanged(-1);
    // Has to run before FinishDart, whose Reset clears the new dart, the piece and the size used
    // here.
    RemoveLegAssistantCurves();
    FinishDart();
}

// The distance must be strictly below the tolerance at both ends. Positions are read without a
// range check, so the size must be valid for all four points.
int CTVDart_P::LineJoinsPoints(int size, const CGDPLine* line, const CGDPPoint* a, const CGDPPoint* b, double t) {
    CGDPPoint* first = VpEndPoint(line, false);
    CGDPPoint* last = VpEndPoint(line, true);
    if (!first || !last || !a || !b) return 0;
    auto near = [&](const CGDPPoint* p, const CGDPPoint* q) {
        double exact = 0.0;
        PointDistanceEx(p->GetPos(size), q->GetPos(size), exact);
        return exact < t;
    };
    return (near(first, a) && near(last, b)) || (near(last, a) && near(first, b)) ? 1 : 0;
}

void CTVDart_P::RemoveLegAssistantCurves() {
    if (!m_pNewDart || !m_pPiece || m_pNewDart->GetSubKind() != 1) return;
    CVDartParams params;
    m_pNewDart->GetParams(&params);
    const double t = 0.1 * StyleUnitsPerMM();
    m_pPiece->RebuildLinks();
    std::vector<CGPPrimitive*> doomed;
    for (POSITION pos = m_pPiece->GetFirstCtrlPointPosition(); pos;) {
        auto* line = dynamic_cast<CGDPLine*>(m_pPiece->GetNextCtrlPoint(pos));
        // The dart's own line joins the same two points and must not count as a leftover.
        if (!line || line == params.dartLine) continue;
        if (!LineJoinsPoints(m_nSize, line, params.legStart, params.apex, t) &&
            !LineJoinsPoints(m_nSize, line, params.legEnd, params.apex, t))
            continue;
        // Only a line nothing but assistant curves is built on (no length
        // record measures it) goes with its curves.
        CGLengthRecordList records;
        line->GetDependants2(&records);
        if (!records.IsEmpty()) continue;
        CGPPrimitiveList users;
        line->GetDependants3(&users);
        bool onlyCurves = true;
        for (CGPPrimitive* user : users) onlyCurves = onlyCurves && user->GetKind() == PK_ASSISTANT_CURVE;
        if (!onlyCurves) continue;
        // A curve can turn up under more than one line, and listing it once keeps it from being
        // deleted twice.
        for (CGPPrimitive* user : users)
            if (std::find(doomed.begin(), doomed.end(), user) == doomed.end()) doomed.push_back(user);
    }
    // Deleting waits until the walk over the control points is finished, so the list does not
    // change under the loop.
    for (CGPPrimitive* curve : doomed) m_pPiece->DeletePrimitive(-1, curve);
}

// Active only while ConfirmDart's dialog is open. It works out a simplified dart from the current
// entries in the picked size and changes nothing in the piece, so it can run on each redraw.
void CTVDart_P::DrawDartPreview(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!m_bPreview || !style || m_BorderPoly.IsEmpty() || m_nSize < 0 ||
        static_cast<std::size_t>(m_nSize) >= m_Widths.size() || static_cast<std::size_t>(m_nSize) >= m_Depths.size())
        return;
    const std::size_t s = static_cast<std::size_t>(m_nSize);
    const int w = std::abs(m_Widths[s]), depth = std::abs(m_Depths[s]);
    const int u = StyleUnitsPerMM();
    CPoint p = PickPosInSize(m_nSize, m_First);
    // Both legs a half width either side of P, square to P-apex, meeting at the apex.
    const auto bothLegs = [&p, w](const CPoint& apex) {
        CPoint a = apex, b = apex;
        // P is captured by reference because the centre-line case below replaces it before the
        // legs are computed. With P (0,0), apex (0,60) and width 40 the shape runs (20,0), (0,60),
        // (-20,0) or the reverse.
        RotatePointInPlace(a, p, 1.0, 0.0);
        RotatePointInPlace(b, p, -1.0, 0.0);
        return CPointList{PointTowards(p, a, w / 2), apex, PointTowards(p, b, w / 2)};
    };
    CPointList shape;
    if (m_pCentreLine) {
        // Along the centre line (or a leg line) from its border end P to the apex Q.
        p = VpPos(VpEndPoint(m_pCentreLine, false), m_nSize);
        const CPoint q = VpPos(VpEndPoint(m_pCentreLine, true), m_nSize);
        // The member receives the leg mode only after OK, so while the dialog is open the choice
        // is read from it directly.
        const int legMode = m_pDialog ? m_pDialog->m_nLegMode : m_nLegMode;
        if (legMode == 0) {
            shape = bothLegs(q);
        } else if (CPoint end; LegEndAlongLine(p, q, w, legMode, &end)) {
            shape = legMode == 1 ? CPointList{p, q, end} : CPointList{end, q, p};
        }
    } else {
        // From the dart point toward the second pick, or along the border's
        // normal there for a free second point.
        CPoint toward = PickPosInSize(m_nSize, m_Second);
        if (m_Second.m_nKind == PICK_FREE) AimAlongNormal(m_BorderPoly, p, &toward, u, u);
        const CPoint apex = PointTowards(p, toward, depth);
        // A depth of zero leaves no direction to draw along.
        if (apex == p) return;
        shape = bothLegs(apex);
    }
    // The shape stays empty when the width is too large for the leg length, and then nothing is
    // drawn.
    if (shape.GetCount() > 1) DrawPointList(m_pPiece, dc, shape, 0, ToolLineWidth(), g_MarkColor1);
}

void CTVDart_P::Draw(CDC* dc) {
    const CPickInfo& pick = m_PickState.m_Pick;
    const float width = ToolLineWidth();
    switch (m_nStep) {
    case 0:
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(pick.m_pHost); curve && curve->GetLine()) {
            CPointList polyline;
            curve->GetLine()->BuildSizePolyline(pick.m_nSize, &polyline);
            DrawPointList(curve->GetPattern(), dc, polyline, 0, width, g_MarkColor2);
        } else {
            CTKSTool::Draw(dc);
        }
        // A picked assistant line opens the dialog without leaving step 0, so its preview has to
        // be drawn here.
        DrawDartPreview(dc);
        break;
    case 1:
    case 3:
        // From the dart point to where the apex would go; a dart given by a
        // drag keeps its preview while the dialog is open.
        if (m_nStep == 1)
            DrawPointList(m_pPiece, dc, CPointList{m_ptDart, PickPosInSize(m_nSize, pick)}, 0, width, g_MarkColor1);
        CTKSTool::Draw(dc);
        DrawDartPreview(dc);
        break;
    case 2:
        // Joining first point, cursor and second point shows the two legs as they would run to the
        // clicked position.
        DrawPointList(m_pPiece, dc,
                      CPointList{PickPosInSize(m_nSize, m_First), PickPosInSize(m_nSize, pick),
                                 PickPosInSize(m_nSize, m_Second)},
                      0, width, g_MarkColor1);
        CTKSTool::Draw(dc);
        break;
    default: break;
    }
}
