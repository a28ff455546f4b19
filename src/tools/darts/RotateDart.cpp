/*
 * Runs the turning of a dart as a step machine on m_nStep: step 0 takes the line, steps 1 to 3
 * take the centre and the line's mouth end, and step 4 follows the mouse. Mouse moves fill
 * m_PickState, and a click runs the move handler first and then acts on that pick. SetUp turns the
 * picks into m_Turn, which the preview, the dialog, Finish and Draw then share. While m_pNested is
 * set, mouse, key, cancel, undo and draw calls go to that tool instead. SetUp makes sure an undo
 * entry exists before it edits the piece, so Cancel and Reset can take back a half-done turn
 * through TakeBack.
 */
#include "tools/darts/RotateDart.h"

#include "geometry/Distances.h"
#include "geometry/PointListOps.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Dialog.h"
#include "settings/ViewSettings.h"
#include "tools/ToolCatalog.h"
#include "tools/curves/Curve.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace rotatetool {

// The line prompt belongs to step 0, the centre prompt to steps 1 to 3 and the shift prompt to
// step 4.
constexpr UINT kPromptLine = 40120;
constexpr UINT kPromptCentre = 40121;
constexpr UINT kPromptShift = 40122;


// Null when the line has no nodes; callers compare the result by pointer to tell which end they
// hold.
CGDCtrlPoint* FirstNode(const CGDPLine* line) {
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    return nodes.IsEmpty() ? nullptr : nodes.GetHead();
}
CGDCtrlPoint* LastNode(const CGDPLine* line) {
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    return nodes.IsEmpty() ? nullptr : nodes.GetTail();
}

// Joins the side's segments in list order and drops a point equal to the one before it, so a joint
// shared by two segments counts once: (0,0)-(10,0) and (10,0)-(10,5) give three points and length
// 15. The joined polyline is a result too: SetUp measures the probes against it.
double SideLength(int size, const rotdart::CSideList& side, CPointList* joined) {
    joined->RemoveAll();
    for (const CLineRef& e : side) {
        if (!e.m_pLine) continue;
        CPointList poly;
        e.m_pLine->BuildSizePolyline(size, &poly);
        for (CPoint p : poly)
            if (joined->IsEmpty() || !(joined->GetTail() == p)) joined->AddTail(p);
    }
    double length = 0.0;
    PolylineLengthEx(*joined, length);
    return length;
}

// A curve's polyline in a size, closed when it has more than two points.
CPointList ClosedOutline(CGPCurve* curve, int size) {
    // The closing point goes onto this local list, not onto the curve's own polyline.
    CPointList outline = curve->PolylineRef(size);
    if (outline.GetCount() > 2 && !(outline.GetHead() == outline.GetTail())) outline.AddTail(outline.GetHead());
    return outline;
}

// Membership is tested by asking for the part from the outline's start to the point; the part
// itself is thrown away.
bool OnOutline(int u, const CPointList& outline, CPoint p) {
    CPointList part;
    return PolylineStartToPoint(u, outline, p.x, p.y, part) != 0;
}

// Where a line's end goes on an outline: the end itself when it lies on it;
// else the crossing nearest the end of the ray running on 1 mm past it, else
// of the line itself; the end itself when there is none.
CPoint EndOnOutline(int u, const CPointList& outline, const CPointList& line, bool atStart, CPoint end) {
    // Lists too short to give a direction or a crossing also return the end unchanged, so a caller
    // that needs it on the outline must test the result, as SnapEnds does.
    if (outline.GetCount() < 2 || line.GetCount() < 2 || OnOutline(u, outline, end)) return end;
    // The direction on past the end: from the line's first point at least
    // 1 mm back from it (whole units, so a short step would bend the ray).
    std::vector<CPoint> points;
    for (CPoint p : line) points.push_back(p);
    // After this the wanted end is last in either case, and the walk below can go backwards from
    // it.
    if (atStart) std::reverse(points.begin(), points.end());
    CPoint back = points.front();
    // With u = 100 and the end at (1000,0), a point at (950,0) is passed over and one at (900,0)
    // is taken, which puts the ray's second point at (1100,0). When no point is far enough away,
    // the walk stops on the line's other end.
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        back = *it;
        if (ExactDistance(back, end) >= u) break;
    }
    CPointList hits;
    // If the point found coincides with the end there is no direction, and only the line's own
    // crossings are tried.
    if (!(back == end)) {
        const CPoint beyond(2 * end.x - back.x, 2 * end.y - back.y);
        IntersectRayPolyline(end.x, end.y, beyond.x, beyond.y, outline, hits);
    }
    // This serves a line that runs past the outline: the ray leads away from it, but the line has
    // already crossed it.
    if (hits.IsEmpty()) IntersectPolylines(line, outline, hits);
    CPoint best = end;
    // A negative value means no hit has been taken yet, so the first hit is accepted at any
    // distance.
    double nearest = -1.0;
    for (CPoint h : hits) {
        const double d = ExactDistance(h, end);
        if (nearest < 0.0 || d < nearest) {
            nearest = d;
            best = h;
        }
    }
    return best;
}

}  // namespace rotatetool

using namespace rotatetool;

// Both ends go to SnapEnds in one call, so if one of them is beyond the limit neither moves.
void CTRotateDart::SnapLineEndsToBorder(double limit) {
    CGDPLine* line = Line();
    CGPattern* piece = Piece();
    CGPPrimitive* border = nullptr;
    if (!line || !piece || !piece->FindInSize(m_nWorkSize, PK_BORDER, &border)) return;
    SnapEnds(static_cast<CGPCurve*>(border), {FirstNode(line), LastNode(line)}, limit);
}

// Accepts only the line's first or last node. The target is the curve of the first centre when
// there is one, which need not be the border, and otherwise the border.
void CTRotateDart::SnapLineEndToCurve(CGDCtrlPoint* node, double limit) {
    CGDPLine* line = Line();
    CGPattern* piece = Piece();
    if (!line || !piece || !node || (node != FirstNode(line) && node != LastNode(line))) return;
    CGPCurve* curve = m_pCentre1 ? m_pCentre1->m_pCurve : nullptr;
    CGPPrimitive* border = nullptr;
    if (!curve && piece->FindInSize(m_nWorkSize, PK_BORDER, &border)) curve = static_cast<CGPCurve*>(border);
    if (curve) SnapEnds(curve, {node}, limit);
}

// Works in two passes: all new places are computed first and written only when every end has
// passed its checks. An early return therefore leaves the line untouched, and the second end is
// measured on a line whose first end has not moved yet.
void CTRotateDart::SnapEnds(CGPCurve* curve, const std::vector<CGDCtrlPoint*>& ends, double limit) {
    CGDPLine* line = Line();
    CGPattern* piece = Piece();
    const int w = m_nWorkSize, u = StyleUnitsPerMM();
    const int sizes = piece->GetStyle() ? piece->GetStyle()->GetSizeCount() : 1;
    if (w < 0 || w >= sizes) return;
    CGDCtrlPoint* first = FirstNode(line);
    // Per end, its new place in every size and whether that lies on the size's outline.
    struct CEnd {
        // Both vectors are indexed by size and hold one entry for each size of the style.
        CGDPPoint* point;
        std::vector<CPoint> at;
        std::vector<bool> on;
    };
    std::vector<CEnd> moves;
    for (CGDCtrlPoint* node : ends) {
        if (!node || !node->m_pPoint) return;
        CEnd e{node->m_pPoint, std::vector<CPoint>(sizes), std::vector<bool>(sizes, false)};
        // A size for which the point has no position keeps its false flag, and the write pass
        // below skips it.
        for (int i = 0; i < sizes && i < node->m_pPoint->GetPosCount(); ++i) {
            const CPointList outline = ClosedOutline(curve, i);
            CPointList poly;
            line->BuildSizePolyline(i, &poly);
            e.at[i] = EndOnOutline(u, outline, poly, node == first, node->m_pPoint->GetPos(i));
            e.on[i] = OnOutline(u, outline, e.at[i]);
        }
        if (w >= e.point->GetPosCount()) return;
        // The distance is checked in the working size only, and a limit of zero or less turns the
        // check off.
        if (limit > 0.0 && ExactDistance(e.at[w], e.point->GetPos(w)) > limit) return;
        moves.push_back(std::move(e));
    }
    for (const CEnd& e : moves) {
        // The working size is set first because the grading call starts from it. The places found
        // per size are written after that, so they win wherever they lie on that size's outline;
        // the other sizes keep what the grading left.
        e.point->SetPos(w, e.at[w].x, e.at[w].y);
        curve->GradePointAlongCurve(w, e.point);
        for (int i = 0; i < sizes && i < e.point->GetPosCount(); ++i)
            if (i != w && e.on[i]) e.point->SetPos(i, e.at[i].x, e.at[i].y);
    }
    piece->UpdateCtrlPoint(line);
}

CTRotateDart::CTRotateDart() { CTRotateDart::Reset(); }

// The member is cleared and the owner link cut before the nested tool is reset, so nothing it does
// while resetting can be forwarded to it or reported back here.
void CTRotateDart::ResetNested() {
    if (CTKSTool* nested = m_pNested) {
        m_pNested = nullptr;
        nested->SetOwner(nullptr);
        nested->Reset();
    }
}

void CTRotateDart::TakeBack() {
    // An entry pushed on a style that has since been replaced went with it.
    const int pushed = m_bUndoPushed;
    // The style pointer is only compared with the current style, never followed, so it may outlive
    // its style. Both fields are cleared before the rollback, so a Reset arriving during it finds
    // nothing left to take back.
    CGStyle* on = m_pUndoStyle;
    m_bUndoPushed = 0;
    m_pUndoStyle = nullptr;
    if (pushed && on && GetStyle() == on) RollBack();
}

void CTRotateDart::Reset() {
    // Stops a reset that is entered again while one is running.
    if (m_bResetting) return;
    ResetNested();
    // A turn left unfinished (a tool switch) goes back as Cancel takes it.
    TakeBack();
    m_nWorkSize = -1;
    m_pAssistant = nullptr;
    m_pCentre1 = m_pCentre2 = nullptr;
    m_bShiftDown = 0;
    m_bShiftUp = 1;
    m_ProbeMinus = m_ProbePlus = CPoint(0, 0);
    m_Turn = rotdart::CRotation();
    CTKSTool::Reset();
}

// Line and piece are looked up through m_pAssistant at each call and not stored, so clearing that
// one pointer makes both null.
CGDPLine* CTRotateDart::Line() const { return m_pAssistant ? m_pAssistant->GetLine() : nullptr; }
CGPattern* CTRotateDart::Piece() const { return m_pAssistant ? m_pAssistant->GetPattern() : nullptr; }

// ---- keys.

int CTRotateDart::OnShiftDown() {
    if (m_pNested) return m_pNested->OnShiftDown();
    m_bShiftUp = 0;
    if (m_nStep != 4 || m_bShiftDown) return 0;
    // One swap a press: held keys repeat.
    m_bShiftDown = 1;
    // The side numbers are 1 and 2, so 3 minus the number swaps them.
    m_Turn.m_nRotating = 3 - m_Turn.m_nRotating;
    // The current probe is one of the two, at distance 0 from itself, so choosing the one farther
    // away switches to the other.
    m_Turn.m_FixedProbe = ExactDistance(m_ProbeMinus, m_Turn.m_FixedProbe) > ExactDistance(m_ProbePlus, m_Turn.m_FixedProbe)
                              ? m_ProbeMinus
                              : m_ProbePlus;
    // Replays the last mouse position so that the preview shows the other side turning at once.
    OnMouseMove(0, m_ptMouse);
    // The move carried no Shift: the key is still down until it comes up.
    m_bShiftDown = 1;
    m_bShiftUp = 0;
    return 1;
}

// Releasing Shift does not swap the sides back; it only makes the next press count.
int CTRotateDart::OnShiftUp() {
    if (m_pNested) return m_pNested->OnShiftUp();
    m_bShiftDown = 0;
    if (m_nStep != 4 || m_bShiftUp) return 0;
    m_bShiftUp = 1;
    return 1;
}

// The remaining keys have no meaning of their own here: they go to the nested tool, or to the base
// class when there is none.
int CTRotateDart::OnEnterDown() { return m_pNested ? m_pNested->OnEnterDown() : CTKSTool::OnEnterDown(); }
int CTRotateDart::OnEnterUp() { return m_pNested ? m_pNested->OnEnterUp() : CTKSTool::OnEnterUp(); }
int CTRotateDart::OnDigitDown(char digit) {
    return m_pNested ? m_pNested->OnDigitDown(digit) : CTKSTool::OnDigitDown(digit);
}
int CTRotateDart::OnCharDown(char c) { return m_pNested ? m_pNested->OnCharDown(c) : CTKSTool::OnCharDown(c); }
int CTRotateDart::OnBackspaceDown() {
    return m_pNested ? m_pNested->OnBackspaceDown() : CTKSTool::OnBackspaceDown();
}

// ---- picks.

CGDCtrlPoint* CTRotateDart::PickLineEnd(CPoint pt) const {
    const CGDPLine* line = Line();
    const CGStyle* style = GetStyle();
    if (!line || !style || !Piece()) return nullptr;
    const CPoint at = Piece()->ScreenToPattern(pt.x, pt.y);
    // The pick radius is multiplied by the view scale because distances are measured in pattern
    // coordinates. If both ends are within reach, the first node is returned.
    const double radius = style->GetViewScale() * g_PickRadius;
    for (CGDCtrlPoint* node : {FirstNode(line), LastNode(line)})
        if (node && node->m_pPoint && ExactDistance(node->m_pPoint->GetPos(m_nWorkSize), at) <= radius) return node;
    return nullptr;
}

// The limit shrinks to each hit, so the nearest point wins, and of two equally near the later one.
// The skip argument lets the second centre's pick pass over the first centre.
CGPCtrlPoint* CTRotateDart::PickCtrlPoint(const CGPCurve* curve, CPoint pt, const CGPCtrlPoint* skip) const {
    const CGStyle* style = GetStyle();
    if (!curve || !style || !curve->GetPattern()) return nullptr;
    const CPoint at = curve->GetPattern()->ScreenToPattern(pt.x, pt.y);
    double best = style->GetViewScale() * g_PickRadius;
    CGPCtrlPoint* found = nullptr;
    for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
        CGPCtrlPoint* cp = curve->GetNextCtrlPoint(pos);
        if (cp == skip || !cp->m_pPoint) continue;
        const double d = ExactDistance(cp->m_pPoint->GetPos(m_nWorkSize), at);
        if (d <= best) {
            best = d;
            found = cp;
        }
    }
    return found;
}

int CTRotateDart::OnMouseMove(UINT flags, CPoint pt) {
    if (m_pNested) return m_pNested->OnMouseMove(flags, pt);
    SetCursorId(kCursorRotateDart);
    m_ptMouse = pt;
    // The style's base size is taken once and kept until Reset; later picks, the snap limit and
    // the set-up are all measured in this size.
    if (m_nWorkSize < 0) m_nWorkSize = StyleBaseSize();
    if (m_nStep == 4) {
        // Taking the Shift state from the mouse flags means a key release that never reached the
        // tool cannot block the next swap.
        m_bShiftDown = (flags & MK_SHIFT) ? 1 : 0;
        m_bShiftUp = m_bShiftDown ? 0 : 1;
    }
    CPickState& state = m_PickState;
    CPickInfo& pick = state.m_Pick;
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nSizeFilter = m_nWorkSize;
    // Any piece until the line is chosen, then the line's.
    state.m_pPieceFilter = Piece();
    int found = 0;
    switch (m_nStep) {
    case 0:
        // Assistant lines are tried first and the border only when none was usable, so a line
        // close to the border wins over it.
        state.m_nDetailMask = PD_PIECE_ELEMENT;
        state.m_nPieceKinds = PK_ASSISTANT_CURVE;
        found = CTKSTool::OnMouseMove(flags, pt);
        if (pick.m_nKind == PICK_PIECE_ELEMENT) {
            auto* curve = dynamic_cast<CGAssistantCurve*>(pick.m_pHost);
            // A closed line cannot open a dart.
            if (!curve || !curve->GetLine() || curve->GetLine()->IsClosed()) pick.Clear();
        }
        if (pick.m_nKind == PICK_NONE) {
            state.m_nDetailMask = PD_BORDER_GRADING | PD_BORDER_OTHER | PD_ON_LINE | PD_DIVISION;
            state.m_nPieceKinds = PK_BORDER;
            found = CTKSTool::OnMouseMove(flags, pt);
            if (pick.m_nKind == PICK_CTRL_POINT && !pick.m_Elem.m_pCtrlPoint) pick.Clear();
        }
        SetPrompt(kPromptLine);
        break;
    case 1:
    case 2:
    case 3: {
        // The line's ends are tested before control points, so an end lying on a border point is
        // taken as the end. In step 3 nothing but an end can be picked.
        pick.Clear();
        if (CGDCtrlPoint* end = PickLineEnd(pt)) {
            pick.SetCtrlPoint(Piece(), m_nWorkSize, m_pAssistant, nullptr, end);
        } else if (m_nStep == 1) {
            CGPPrimitive* border = nullptr;
            if (Piece() && Piece()->FindInSize(m_nWorkSize, PK_BORDER, &border) && border)
                if (CGPCtrlPoint* cp = PickCtrlPoint(static_cast<CGPCurve*>(border), pt, nullptr))
                    pick.SetCtrlPoint(Piece(), m_nWorkSize, border, cp, nullptr);
        } else if (m_nStep == 2 && m_pCentre1) {
            // The second centre is looked for on the first centre's curve alone, since the sides
            // are cut from a single curve.
            if (CGPCtrlPoint* cp = PickCtrlPoint(m_pCentre1->m_pCurve, pt, m_pCentre1))
                pick.SetCtrlPoint(Piece(), m_nWorkSize, m_pCentre1->m_pCurve, cp, nullptr);
        }
        found = pick.m_nKind != PICK_NONE;
        SetPrompt(kPromptCentre);
        break;
    }
    case 4: {
        const CPoint at = Piece() ? Piece()->ScreenToPattern(pt.x, pt.y) : CPoint(0, 0);
        pick.Clear();
        pick.m_nKind = PICK_FREE;
        pick.m_pPiece = Piece();
        pick.m_nSize = m_nWorkSize;
        pick.m_pt = at;
        m_Turn.PreviewRotation(at);
        found = 1;
        SetPrompt(kPromptShift);
        break;
    }
    default: break;
    }
    RedrawToolGraphics();
    return found;
}

// ---- clicks.

int CTRotateDart::OnLButtonDown(UINT flags, CPoint pt) {
    if (m_pNested) return m_pNested->OnLButtonDown(flags, pt);
    // The pick is redone at the click position, so the click never acts on a pick left from an
    // earlier move.
    OnMouseMove(flags, pt);
    CPickInfo& pick = m_PickState.m_Pick;
    // At most one of these matters to a step: a node means an end of the line, a control point
    // means a centre.
    CGDCtrlPoint* end = pick.m_nKind == PICK_CTRL_POINT ? pick.m_Elem.m_pNode : nullptr;
    CGPCtrlPoint* point = pick.m_nKind == PICK_CTRL_POINT ? pick.m_Elem.m_pCtrlPoint : nullptr;
    switch (m_nStep) {
    case 0:
        if (pick.m_nKind == PICK_PIECE_ELEMENT) {
            m_pAssistant = dynamic_cast<CGAssistantCurve*>(pick.m_pHost);
            m_nStep = 1;
        } else if (pick.m_nKind == PICK_CTRL_POINT || pick.m_nKind == PICK_ON_LINE ||
                   pick.m_nKind == PICK_ON_LINE_RATIO || pick.m_nKind == PICK_DIVISION) {
            // The line drawn from the border, by the line tool inside this one.
            if (!CTKSTool::OnLButtonDown(flags, pt)) {
                Reset();
                break;
            }
            // The step stays 0 while the nested tool runs; OnHelperResult accepts its curve only
            // in that step.
            m_pNested = StartNestedLineTool(this, pick, pick.m_pPiece, flags, pt);
            if (!m_pNested) Reset();
        }
        break;
    case 1:
        // An end clicked before any centre selects mode 1, in which the dart turns about the line
        // itself.
        if (end) SetUpFromLineEnd(end);
        else if (point) {
            m_pCentre1 = point;
            m_nStep = 2;
        }
        break;
    case 2:
        if (end) {
            SetUpOneCentre(end);
        } else if (point && point != m_pCentre1) {
            m_pCentre2 = point;
            // When one end is clearly nearer the outline it is taken as the mouth without another
            // click; otherwise step 3 waits for the user to name it.
            if (CGDCtrlPoint* mouth = FindMouthEnd()) SetUpTwoCentres(mouth);
            else m_nStep = 3;
        }
        break;
    case 3:
        if (end) SetUpTwoCentres(end);
        break;
    case 4: {
        // The dart has opened when a side's mouth moved 5 mm.
        const double opened = 5.0 * StyleUnitsPerMM();
        bool moved = false;
        for (const rotdart::CSideList* side : {&m_Turn.m_SideA, &m_Turn.m_SideB}) {
            const CGDCtrlPoint* mouth = m_Turn.MouthNode(*side);
            if (!mouth || side->empty() || side->front().m_Polyline.IsEmpty() || side->back().m_Polyline.IsEmpty())
                continue;
            // The polylines kept in the side list are compared with the node's present position.
            // The mouth's old place is whichever end of the side lies nearer M. With 100 units to
            // the millimetre, a mouth now 499 units away does not count as opened and one 500 away
            // does.
            const CPoint first = side->front().m_Polyline.GetHead(), last = side->back().m_Polyline.GetTail();
            const CPoint before = ExactDistance(first, m_Turn.m_M) <= ExactDistance(last, m_Turn.m_M) ? first : last;
            if (ExactDistance(mouth->m_pPoint->GetPos(m_nWorkSize), before) >= opened) moved = true;
        }
        // A click before the dart has opened far enough changes nothing, and the turning goes on.
        if (moved) Finish();
        break;
    }
    default: break;
    }
    Redraw();
    return 1;
}

int CTRotateDart::OnLButtonUp(UINT flags, CPoint pt) { return m_pNested ? m_pNested->OnLButtonUp(flags, pt) : 1; }
int CTRotateDart::OnRButtonUp(UINT flags, CPoint pt) { return m_pNested ? m_pNested->OnRButtonUp(flags, pt) : 1; }

int CTRotateDart::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_pNested) return m_pNested->OnRButtonDown(flags, pt);
    // Once a line is chosen the right button is swallowed, so the base class cannot act on it in
    // the middle of an operation.
    if (m_nStep >= 1) return 1;
    return CTKSTool::OnRButtonDown(flags, pt);
}

void CTRotateDart::OnHelperResult(void* result) {
    // The line tool hands in the assistant curve it made, untyped: it counts
    // only as an assistant curve of a piece of the style.
    CGAssistantCurve* curve = m_pNested && m_nStep == 0 ? HandedAssistantCurve(GetStyle(), result) : nullptr;
    // Must follow the check above, which needs m_pNested still set.
    ResetNested();
    if (!curve) {
        Reset();
        Redraw();
        return;
    }
    m_pAssistant = curve;
    // The line tool's entry covers the whole operation.
    m_bUndoPushed = 1;
    m_pUndoStyle = GetStyle();
    m_nStep = 1;
    OnMouseMove(0, m_ptMouse);
}

// ---- the set-ups.

CGDCtrlPoint* CTRotateDart::FindMouthEnd() const {
    const CGDPLine* line = Line();
    if (!line || !m_pCentre1 || !m_pCentre2 || m_pCentre1 == m_pCentre2 || m_pCentre1->m_pCurve != m_pCentre2->m_pCurve)
        return nullptr;
    const CPointList outline = ClosedOutline(m_pCentre1->m_pCurve, m_nWorkSize);
    CGDCtrlPoint *first = FirstNode(line), *last = LastNode(line);
    const CPoint a = first->m_pPoint->GetPos(m_nWorkSize), b = last->m_pPoint->GetPos(m_nWorkSize);
    const double da = DistanceToPolyline(a.x, a.y, outline), db = DistanceToPolyline(b.x, b.y, outline);
    // With 100 units to the millimetre, ends 0 and 300 units from the outline differ by less than
    // 500, so neither is chosen; ends 0 and 800 away give the first.
    if (std::abs(da - db) < 5.0 * StyleUnitsPerMM()) return nullptr;
    return da < db ? first : last;
}

bool CTRotateDart::SetUpFromLineEnd(CGDCtrlPoint* end) { return SetUp(1, end); }
bool CTRotateDart::SetUpOneCentre(CGDCtrlPoint* end) { return SetUp(2, end); }
bool CTRotateDart::SetUpTwoCentres(CGDCtrlPoint* end) { return SetUp(3, end); }

// Mode 1 works from a line end alone, mode 2 from one centre and the end, mode 3 from two centres
// and the end. The order is undo entry, snapping, re-splitting, collecting the sides and choosing
// the turning side. Every failure goes through Cancel, which resets the tool, so the picks are
// gone when this returns false.
bool CTRotateDart::SetUp(int mode, CGDCtrlPoint* end) {
    CGDPLine* line = Line();
    CGPattern* piece = Piece();
    const bool inputs = line && piece && end && end->m_pPoint && (mode == 1 || m_pCentre1) && (mode != 3 || m_pCentre2);
    if (!inputs) {
        Cancel();
        return false;
    }
    // Comes before the snapping, which already changes the line; an entry from the line tool is
    // reused.
    if (!m_bUndoPushed) {
        SaveUndo();
        m_bUndoPushed = 1;
        m_pUndoStyle = GetStyle();
    }
    const int w = m_nWorkSize;
    // Ends a little off the outline are drawn onto it first.
    if (mode == 1) SnapLineEndsToBorder(50.0 * StyleUnitsPerMM());
    else SnapLineEndToCurve(end, 50.0 * StyleUnitsPerMM());
    // Positions are read only now because the snapping may have moved them. F is the end farther
    // from the click, the dart's apex, and M is the other end: with s = (0,0), e = (0,800) and a
    // click on s, F is e and M is s.
    CGDCtrlPoint *first = FirstNode(line), *last = LastNode(line);
    const CPoint s = first->m_pPoint->GetPos(w), e = last->m_pPoint->GetPos(w), k = end->m_pPoint->GetPos(w);
    const CPoint f = ExactDistance(s, k) > ExactDistance(e, k) ? s : e;
    const CPoint m = ExactDistance(s, f) > ExactDistance(e, f) ? s : e;
    CGPCurve* curve = nullptr;
    if (mode == 1) {
        CGPPrimitive* border = nullptr;
        if (piece->FindInSize(w, PK_BORDER, &border)) curve = static_cast<CGPCurve*>(border);
    } else {
        curve = m_pCentre1->m_pCurve;
    }
    if (!curve) {
        Cancel();
        return false;
    }
    const int u = StyleUnitsPerMM();
    if (mode == 3) {
        // The clicked end lies on the outline's part from the first centre
        // forward to the second, or on the part back round, and then the
        // centres swap; each piece either side of it holds two points.
        const CPointList outline = ClosedOutline(curve, w);
        const auto between = [&](CPoint from, CPoint to) {
            CPointList part, before, after;
            if (!ExtractClosedPartCCW(u, outline, from.x, from.y, to.x, to.y, part)) return false;
            if (!PolylineStartToPoint(u, part, k.x, k.y, before) || !PolylinePointToEnd(u, part, k.x, k.y, after))
                return false;
            // If the clicked end coincides with a centre, one piece shrinks to a single point here
            // and the order is refused.
            RemoveDuplicatePointsOpen(before);
            RemoveDuplicatePointsOpen(after);
            return before.GetCount() >= 2 && after.GetCount() >= 2;
        };
        const CPoint c1 = m_pCentre1->m_pPoint->GetPos(w), c2 = m_pCentre2->m_pPoint->GetPos(w);
        if (!between(c1, c2)) {
            if (!between(c2, c1)) {
                Cancel();
                return false;
            }
            // After the swap the way from the first centre through the clicked end to the second
            // runs in the direction the sides are collected in.
            std::swap(m_pCentre1, m_pCentre2);
        }
    }
    std::vector<CGDPPoint*> splits;
    if (mode == 1) splits = {first->m_pPoint, last->m_pPoint};
    else if (mode == 2) splits = {m_pCentre1->m_pPoint, end->m_pPoint};
    else splits = {m_pCentre1->m_pPoint, end->m_pPoint, m_pCentre2->m_pPoint};
    // From here on the returned curve is used in place of the old one; its segments begin and end
    // at the split points, so the sides can be gathered as whole lines.
    CGPCurve* resplit = rotdart::ResplitCurve(w, curve, splits);
    if (!resplit) {
        Cancel();
        return false;
    }
    rotdart::CRotation& turn = m_Turn;
    turn = rotdart::CRotation();
    turn.m_nWorkSize = w;
    turn.m_nSizes = piece->GetStyle() ? piece->GetStyle()->GetSizeCount() : 1;
    turn.m_nUnits = u;
    turn.m_nMode = mode;
    turn.m_pLine = line;
    turn.m_pAssistant = m_pAssistant;
    // Finds the node that belongs to position M, since M was worked out from coordinates.
    turn.m_pClickedEnd = ExactDistance(s, m) <= ExactDistance(e, m) ? first : last;
    turn.m_S = s;
    turn.m_E = e;
    turn.m_F = f;
    turn.m_M = m;
    // The two sides run from c1 to kk and from kk to c2. Mode 1 goes from the line's start to its
    // end and back round, mode 2 from the centre to the clicked end and back to the centre. In
    // mode 3 the outline beyond the two centres belongs to neither side.
    const CPoint c1 = mode == 1 ? s : m_pCentre1->m_pPoint->GetPos(w);
    const CPoint kk = mode == 1 ? e : k;
    const CPoint c2 = mode == 3 ? m_pCentre2->m_pPoint->GetPos(w) : c1;
    rotdart::CollectSideSegments(w, resplit, c1, kk, &turn.m_SideA);
    rotdart::CollectSideSegments(w, resplit, kk, c2, &turn.m_SideB);
    if (turn.m_SideA.empty() || turn.m_SideB.empty()) {
        Cancel();
        return false;
    }
    CPointList polyA, polyB;
    const double lengthA = SideLength(w, turn.m_SideA, &polyA), lengthB = SideLength(w, turn.m_SideB, &polyB);
    CPointList outline = resplit->PolylineRef(w);
    // The probes lie 1 mm either way along the outline from the clicked end, one on each side of
    // the mouth.
    PointAtDistanceOnClosed(outline, k.x, k.y, -1.0 * u, m_ProbeMinus);
    PointAtDistanceOnClosed(outline, k.x, k.y, 1.0 * u, m_ProbePlus);
    const CPointList& fixed = lengthA >= lengthB ? polyA : polyB;
    // The longer side stays and the shorter one turns; at equal length side B turns. Lengths 3000
    // and 1200 give 2, side B.
    turn.m_nRotating = lengthA >= lengthB ? 2 : 1;
    const double dm = DistanceToPolyline(m_ProbeMinus.x, m_ProbeMinus.y, fixed),
                 dp = DistanceToPolyline(m_ProbePlus.x, m_ProbePlus.y, fixed);
    turn.m_FixedProbe = dm < dp ? m_ProbeMinus : m_ProbePlus;
    // Set last, so the handlers for step 4 never meet a half-filled m_Turn.
    m_nStep = 4;
    return true;
}

// ---- the dialog and the finish.

void CTRotateDart::ApplyDartWidths(std::vector<int>& widths, std::vector<int>& depths) {
    // Called while the dialog is open; the redraw shows the edited widths behind it.
    m_Turn.ApplyDartWidths(widths, depths);
    RedrawToolGraphics();
}

void CTRotateDart::PropagateBaseWidth(int size, std::vector<int>& widths) { m_Turn.PropagateBaseWidth(size, widths); }

void CTRotateDart::Finish() {
    // The grading comes before the sizes are read, so the dialog starts from the graded turn.
    m_Turn.GradeRotation();
    std::vector<int> widths, depths;
    m_Turn.GetDartSizes(&widths, &depths);
    CRotateDartDlg dlg(this);
    dlg.m_W = widths;
    dlg.m_D = depths;
    SetPrompt(kIdlePromptId);
    if (dlg.DoModal() != IDOK) {
        Cancel();
        return;
    }
    const double t = 0.1 * StyleUnitsPerMM();
    int unusable = 0;
    for (std::size_t i = 0; i < dlg.m_W.size() && i < dlg.m_D.size(); ++i) {
        dlg.m_W[i] = std::abs(dlg.m_W[i]);
        dlg.m_D[i] = std::abs(dlg.m_D[i]);
        // A size under 0.1 mm in width or depth is counted, not refused. With three sizes and one
        // at zero the dart is still made; only when all are too small, or the list is empty, is
        // the operation cancelled.
        if (dlg.m_W[i] < t || dlg.m_D[i] < t) ++unusable;
    }
    if (unusable >= static_cast<int>(dlg.m_W.size())) {
        Cancel();
        return;
    }
    CGVDartBase* dart = m_Turn.CommitDart(dlg.m_D, dlg.m_nDrillApex);
    if (!dart) {
        Cancel();
        return;
    }
    dart->SetParam(dlg.m_nHandling);
    dart->SetFoldDirection(dlg.m_nOverlap);
    dart->SetPunch(dlg.m_nDrillOperation, dlg.m_nDrillRadius);
    dart->SetNotches(dlg.m_nNotchCommand, dlg.m_nNotchType, dlg.m_nNotchDepth, dlg.m_nNotchWidth);
    dart->SetDrillDistance(dlg.m_nDrillApex);
    // The entry stays: it is the operation's undo.
    m_bUndoPushed = 0;
    m_pUndoStyle = nullptr;
    m_pAssistant = nullptr;
    CTKSTool::Finish();
    Reset();
    Redraw();
}

void CTRotateDart::Cancel() {
    if (m_pNested) {
        // This tool's own state is left alone here; a nested tool's end is handled in
        // OnHelperResult.
        m_pNested->Cancel();
        return;
    }
    TakeBack();
    Reset();
    Redraw();
}

// Undo takes back the whole operation, not just the latest pick.
int CTRotateDart::UndoStep() {
    if (m_pNested) return m_pNested->UndoStep();
    Cancel();
    return 1;
}

int CTRotateDart::CanUndoStep() { return m_pNested ? m_pNested->CanUndoStep() : m_nStep != 0; }

void CTRotateDart::Draw(CDC* dc) {
    if (m_pNested) {
        m_pNested->Draw(dc);
        return;
    }
    CGPattern* piece = Piece();
    const CGStyle* style = GetStyle();
    if (!piece || !style) {
        CTKSTool::Draw(dc);
        return;
    }
    const float width = ToolLineWidth();
    // Before the turn starts only the line and the chosen centres are marked; the sides exist from
    // step 4 on.
    if (m_nStep < 4) {
        CPointList poly;
        if (CGDPLine* line = Line()) line->BuildSizePolyline(m_nWorkSize, &poly);
        DrawPointList(piece, dc, poly, 0, width, g_MarkColor1);
        const CPlacement placement = piece->GetPlacement();
        for (const CGPCtrlPoint* cp : {m_pCentre1, m_pCentre2})
            if (cp) cp->Draw(dc, m_nWorkSize, placement, g_MarkColor1, style->GetViewport());
        CTKSTool::Draw(dc);
        return;
    }
    CPointList line;
    if (CGDPLine* assistant = Line()) assistant->BuildSizePolyline(m_nWorkSize, &line);
    for (const rotdart::CSideList* side : {&m_Turn.m_SideA, &m_Turn.m_SideB}) {
        for (const CLineRef& e : *side) {
            CPointList poly;
            if (e.m_pLine) e.m_pLine->BuildSizePolyline(m_nWorkSize, &poly);
            DrawPointList(piece, dc, poly, 0, width, g_MarkColor1);
        }
        // Both legs from the apex: the assistant line turned and scaled about
        // the apex onto each side's mouth, so a curved line shows curved legs.
        const CGDCtrlPoint* mouth = m_Turn.MouthNode(*side);
        if (!mouth || !mouth->m_pPoint || line.GetCount() < 2) continue;
        CPointList leg;
        // F stays in place and M goes to the mouth. With F = (0,0), M = (0,100) and the mouth at
        // (200,0), the line is turned a quarter and doubled, so its point (0,50) is drawn at
        // (100,0).
        MapPolylineSimilar(m_Turn.m_F, m_Turn.m_M, mouth->m_pPoint->GetPos(m_nWorkSize), line, leg);
        DrawPointList(piece, dc, leg, 0, width, g_MarkColor1);
    }
}
