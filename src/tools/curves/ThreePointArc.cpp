// The three-point arc.
#include "tools/curves/ThreePointArc.h"

#include "geometry/Distances.h"
#include "geometry/PolylineParts.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

namespace {
constexpr int kCursorArc3 = 646;
constexpr int kCursorCircle3 = 829;
constexpr UINT kPromptShiftSwitches = 40076;
constexpr int kArc3DetailMask = PD_DEFAULT | PD_DIVISION;  // points, lines, crossings and division points
constexpr int kArc3PieceKinds = 0x303;
}  // namespace

// Reset is named with its class because virtual dispatch does not reach a derived override from a
// constructor. The arc/circle choice gets its starting value from the member's initialiser, as
// Reset leaves it alone.
CT3PointArc::CT3PointArc() {
    CT3PointArc::Reset();
}

void CT3PointArc::Reset() {
    CTKSTool::Reset();
    m_pPiece = nullptr;
    // With -1 no size is fixed yet, and PickPos reads a pick in the pick's own size. The first
    // click sets it.
    m_nSize = -1;
    m_pickFirst.Clear();
    m_pickSecond.Clear();
    m_pickThird.Clear();
    m_ptMouse = CPoint(0, 0);
    // The two flags start as "key up, release already handled", so a release without a press
    // before it does nothing and returns 0.
    m_bShiftDownHandled = 0;
    m_bShiftUpHandled = 1;
}

int CT3PointArc::OnShiftDown() {
    m_bShiftUpHandled = 0;
    // The key's auto-repeat switches nothing: one switch per press.
    if (m_bShiftDownHandled) return 0;
    m_bShiftDownHandled = 1;
    m_bArc = !m_bArc;
    // The mouse move is run again at the last known place, so that cursor and preview change while
    // the mouse rests.
    OnMouseMove(0, m_ptMouse);
    return 1;
}

// The release does not switch back. It re-arms the press, and its own flag makes a repeated
// release return 0.
int CT3PointArc::OnShiftUp() {
    m_bShiftDownHandled = 0;
    if (m_bShiftUpHandled) return 0;
    m_bShiftUpHandled = 1;
    OnMouseMove(0, m_ptMouse);
    return 1;
}

// A picked point is read afresh from the point itself in the tool's size. Other picks have just
// their stored place, whatever the size.
CPoint CT3PointArc::PickPos(const CPickInfo& pick) const {
    const int size = m_nSize < 0 ? pick.m_nSize : m_nSize;
    const CGDPPoint* point = nullptr;
    if (pick.m_nKind == PICK_POINT) point = pick.m_pPoint;
    else if (pick.m_nKind == PICK_CTRL_POINT) point = pick.m_Elem.GetDesignPoint();
    else return pick.m_pt;
    // A missing point or a size outside the point's positions gives the origin instead of a read
    // out of range.
    if (!point || size < 0 || size >= point->GetPosCount()) return CPoint(0, 0);
    return point->GetPos(size);
}

int CT3PointArc::OnMouseMove(UINT flags, CPoint pt) {
    m_ptMouse = pt;
    SetCursorId(m_bArc ? kCursorArc3 : kCursorCircle3);
    SetPrompt(kPromptShiftSwitches);
    CPickState& state = m_PickState;
    state.m_nDetailMask = kArc3DetailMask;
    state.m_nPieceKinds = kArc3PieceKinds;
    state.m_nSizeFilter = m_nSize;
    int result = 0;
    if (m_nStep == 0) {
        // The pieces first; where no piece has the cursor, the drafting area.
        state.SetPieceFilter(nullptr);
        state.m_nKindMask = PICK_AREA_PIECES;
        result = CTKSTool::OnMouseMove(flags, pt);
        const CPickInfo& pick = state.m_Pick;
        if (pick.m_nKind == PICK_NONE || !pick.m_pPiece) {
            state.m_nKindMask = PICK_AREA_DRAFTING;
            result = CTKSTool::OnMouseMove(flags, pt);
        }
    } else {
        // From the second click on, picks are held to the first click's piece, null for the
        // drafting area. The area mask is not set here and stays as step 0 left it.
        state.SetPieceFilter(m_pPiece);
        result = CTKSTool::OnMouseMove(flags, pt);
    }
    RedrawToolGraphics();
    return result;
}

int CT3PointArc::OnLButtonDown(UINT flags, CPoint pt) {
    // This renews the pick at the click's own place, so the pick read below belongs to this click.
    OnMouseMove(flags, pt);
    if (!CTKSTool::OnLButtonDown(flags, pt)) return 0;
    const CPickInfo& pick = m_PickState.m_Pick;
    CGStyle* style = GetStyle();
    // 0.1 mm, not rounded: at 25 units a millimetre a distance of 2 is short of it.
    const double minimum = style ? style->GetUnitsPerMM() * 0.1 : 0.0;
    const CPoint at = PickPos(pick);
    bool taken = false;
    if (m_nStep == 0) {
        m_pickFirst = pick;
        // The first click fixes piece and size for the clicks that follow.
        m_pPiece = pick.m_pPiece;
        m_nSize = pick.m_nSize;
        m_nStep = 1;
        taken = true;
    } else if (m_nStep == 1) {
        // A click nearer than the minimum is swallowed: the step stays as it is and the handler
        // still returns 1.
        if (PointDistance(at, PickPos(m_pickFirst)) >= minimum) {
            m_pickSecond = pick;
            m_nStep = 2;
            taken = true;
        }
    } else if (m_nStep == 2) {
        if (PointDistance(at, PickPos(m_pickFirst)) >= minimum && PointDistance(at, PickPos(m_pickSecond)) >= minimum) {
            m_pickThird = pick;
            // Finish resets the tool, so nothing after it may use the picks.
            Finish();
            return 1;
        }
    }
    if (taken) {
        m_strTyped.clear();
        m_strTypedX.clear();
        m_strTypedY.clear();
        ClearCursorTexts();
    }
    RedrawToolGraphics();
    return 1;
}

int CT3PointArc::OnRButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // Once a first point is set, a right click is swallowed and does not reach the base tool.
    const int result = m_nStep == 0 ? CTKSTool::OnRButtonDown(flags, pt) : 1;
    RedrawToolGraphics();
    return result;
}

void CT3PointArc::Cancel() {
    CTKSTool::Cancel();
    RedrawToolGraphics();
}

// At step 1 everything goes, piece and size included. At step 2 just the second point goes, and
// the first keeps its piece and size.
int CT3PointArc::UndoStep() {
    int result = 0;
    if (m_nStep == 1) {
        Reset();
        result = 1;
    } else if (m_nStep == 2) {
        m_pickSecond.Clear();
        m_nStep = 1;
        result = 1;
    }
    RedrawToolGraphics();
    return result;
}

void CT3PointArc::Finish() {
    CGStyle* style = m_pPiece ? m_pPiece->GetStyle() : GetStyle();
    if (style) {
        // The undo state is saved before the points and the line are made.
        SaveUndo();
        CGDPPoint* points[3] = {m_pickFirst.MakePoint(), m_pickSecond.MakePoint(), m_pickThird.MakePoint()};
        if (points[0] && points[1] && points[2]) {
            const bool circle = !m_bArc;
            // An arc gets the types corner, arc, corner and stays open. A circle gets three arc
            // nodes and is closed, so no point of it is an end.
            const int types[3] = {circle ? NODE_ARC : NODE_CORNER, NODE_ARC, circle ? NODE_ARC : NODE_CORNER};
            const int grading[3] = {circle ? 0 : 1, 0, circle ? 0 : 1};
            AddNodeLine(m_pPiece, points, types, grading, circle ? 1 : 0, 0);
        }
    }
    // The run ends here even when a missing style or point meant that no line was added.
    CTKSTool::Finish();
    Reset();
    Redraw();
}

void CT3PointArc::PreviewPoints(CPointList* out) const {
    out->RemoveAll();
    if (m_nStep < 1) return;
    const CPoint a = PickPos(m_pickFirst), cursor = PickPos(m_PickState.m_Pick);
    if (m_nStep == 1) {
        *out = CPointList{a, cursor};
        return;
    }
    const CPoint b = PickPos(m_pickSecond);
    // With the cursor on one of the two points there are just two distinct places and no single
    // circle, so the straight band is shown.
    if (cursor == a || cursor == b) {
        *out = CPointList{a, b};
        return;
    }
    CGStyle* style = GetStyle();
    // The tolerance is 0.05 mm: 1.25 units at 25 units a millimetre, or 5 units without a style.
    const double tolerance = (style ? style->GetUnitsPerMM() : 100) * 0.05;
    if (m_bArc) {
        ArcPolylineThrough3Points(a.x, a.y, b.x, b.y, cursor.x, cursor.y, *out, tolerance);
    } else {
        CirclePolylineThrough3Points(a.x, a.y, b.x, b.y, cursor.x, cursor.y, *out, tolerance);
        // The polyline may stop short of its start, so the head is added again to close the ring.
        if (out->GetCount() > 1 && !(out->GetHead() == out->GetTail())) out->AddTail(out->GetHead());
    }
}

void CT3PointArc::Draw(CDC* dc) {
    CTKSTool::Draw(dc);
    if (m_nStep < 1) return;
    CPointList preview;
    PreviewPoints(&preview);
    DrawPointList(m_pPiece, dc, preview, 0, ToolLineWidth(), g_MarkColor1);
    for (const CPickInfo* pick : {&m_pickFirst, &m_pickSecond}) {
        if (pick == &m_pickSecond && m_nStep < 2) break;
        const CPoint p = PickPos(*pick);
        DrawDotMark(m_pPiece, dc, p.x, p.y, g_MarkColor1, g_PointDotSize);
    }
}
