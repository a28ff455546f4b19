/*
 * Moves a grade point in the other sizes so that an angle measured in the base size is restored
 * there; the base size is read and never moved. The one-click tool takes a border corner and finds
 * the previous and next grade points itself, then lets FitPointToAngle solve each size. The
 * three-click tools collect the point to move, the vertex and the other end, in that order, within
 * one piece. The third click calls Complete, which leads to the shared Finish; that computes the
 * base angle and asks PlacePointInSize for each position, by a typed distance or along a work-area
 * axis.
 */
#include "tools/grading/EqualAngleGrade.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "model/edit/ElementUpdate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/grading/DistanceDlg.h"
#include "tools/grading/PieceItemPoints.h"

#include <cmath>

namespace {

constexpr double kAnglePi = 3.14159265359;
constexpr double kAngleMatch = 0.00017453292519944446;  // 0.01 degree

// The click, Finish and Draw all use this test, so a mark appears only on points that a click
// would accept.
bool IsAngleCorner(const CGPCtrlPoint* cp) {
    return cp && cp->m_bGrading && (cp->m_nType == CPT_CORNER || cp->m_nType == CPT_STRAIGHT);
}

CPoint Turned(CPoint p, CPoint centre, double sinA, double cosA) {
    RotatePointInPlace(p, centre, sinA, cosA);
    return p;
}

// The pick of a grade point as a selection item.
CSelItem ItemOfPick(const CPickInfo& pick) {
    CSelItem item;
    item.m_pElement = pick.m_Elem.m_pCurve;
    item.m_nSize = pick.m_nSize;
    if (pick.m_Elem.m_pCtrlPoint) {
        item.m_pCtrlPoint = pick.m_Elem.m_pCtrlPoint;
        item.m_pPoint = item.m_pCtrlPoint->m_pPoint;
    } else if (pick.m_Elem.m_pNode) {
        item.m_pNode = pick.m_Elem.m_pNode;
        item.m_pPoint = item.m_pNode->m_pPoint;
        auto* curve = dynamic_cast<CGAssistantCurve*>(pick.m_Elem.m_pCurve);
        item.m_pLine = curve ? curve->GetLine() : nullptr;
    }
    return item;
}

}  // namespace

// Keeps the segment from the previous point in its base direction and finds where on it the base
// angle is met. False means no new position: the angle already fits, the triangle cannot close, or
// the lines do not cross. The caller then leaves that size alone.
bool FitPointToAngle(CPoint p0, CPoint a0, CPoint b0, CPoint pi, CPoint ai, CPoint bi, CPoint* out) {
    const double alpha = LineAngleDiff(p0, b0, p0, a0);
    if (std::abs(LineAngleDiff(pi, bi, pi, ai) - alpha) <= kAngleMatch) return false;
    // The base corner carried along with the previous point, so the line from ai to q has the
    // direction of a0 to p0.
    const CPoint q(p0.x + (ai.x - a0.x), p0.y + (ai.y - a0.y));
    const double delta = LineAngleDiff(ai, q, ai, bi);
    // The third angle of the triangle, the one at bi. With a base angle of 90 degrees and 30
    // degrees at ai, 60 remain, and turning ai about bi by that much gives the line on which the
    // corner must lie.
    const double epsilon = kAnglePi - delta - alpha;
    if (epsilon < 0.0) return false;
    const CPoint r = Turned(ai, bi, std::sin(epsilon), std::cos(epsilon));
    return IntersectLinesPt(q, ai, r, bi, *out) == 1;
}

// ---- the one-click tool.

CGPCtrlPoint* CTEqualAngleGrade::PrevGradePoint(const CGPCurve* curve, const CGPCtrlPoint* point) {
    // Walks round from the point and stops short of it, so a curve without another grade point
    // gives null. Adding n keeps the index from going negative: with n = 6 and at = 1, k = 3 gives
    // 4.
    const int n = curve ? curve->GetCtrlPointCount() : 0;
    const int at = curve ? curve->GetCtrlPointIndex(point) : -1;
    for (int k = 1; at >= 0 && k < n; ++k)
        if (CGPCtrlPoint* cp = curve->GetCtrlPointByIndex((at - k + n) % n); cp->m_bGrading) return cp;
    return nullptr;
}

CGPCtrlPoint* CTEqualAngleGrade::NextGradePoint(const CGPCurve* curve, const CGPCtrlPoint* point) {
    const int n = curve ? curve->GetCtrlPointCount() : 0;
    const int at = curve ? curve->GetCtrlPointIndex(point) : -1;
    for (int k = 1; at >= 0 && k < n; ++k)
        if (CGPCtrlPoint* cp = curve->GetCtrlPointByIndex((at + k) % n); cp->m_bGrading) return cp;
    return nullptr;
}

int CTEqualAngleGrade::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(IDC_CURSOR_EQUAL_ANGLE);
    CGStyle* style = GetStyle();
    m_PickState.m_nKindMask = PICK_AREA_PIECES;
    m_PickState.m_nSizeFilter = style ? style->GetBaseSizeIndex() : 0;
    m_PickState.m_nDetailMask = PD_BORDER_GRADING;
    m_PickState.m_nPieceKinds = PK_MASK_BORDERS;
    m_PickState.m_pPieceFilter = nullptr;
    const int found = CTKSTool::OnMouseMove(flags, pt);
    SetPrompt(IDS_PROMPT_EQUAL_ANGLE);
    RedrawToolGraphics();
    return found;
}

int CTEqualAngleGrade::OnLButtonDown(UINT flags, CPoint pt) {
    const int found = OnMouseMove(flags, pt);
    // OnMouseMove has just refreshed the pick at the click position, and Finish reads it from
    // there. A grade point that is no corner is reported as found but changes nothing.
    if (found && IsAngleCorner(m_PickState.m_Pick.m_Elem.m_pCtrlPoint)) Finish();
    Redraw();
    return found;
}

void CTEqualAngleGrade::Cancel() {
    Reset();
    Redraw();
}

void CTEqualAngleGrade::Finish() {
    CGStyle* style = GetStyle();
    const CPickInfo pick = m_PickState.m_Pick;
    CGPCtrlPoint* p = pick.m_Elem.m_pCtrlPoint;
    CGPCurve* curve = p ? p->GetCurve() : nullptr;
    CGPattern* piece = curve ? curve->GetPattern() : nullptr;
    CGPCtrlPoint* a = curve ? PrevGradePoint(curve, p) : nullptr;
    CGPCtrlPoint* b = curve ? NextGradePoint(curve, p) : nullptr;
    // With only one other grade point on the curve, previous and next are the same point and
    // enclose no angle. The tests come before SaveUndo, so a refused click leaves no undo entry.
    if (!style || !IsAngleCorner(p) || !piece || !a || !b || a == b || a == p || b == p || !p->m_pPoint ||
        !a->m_pPoint || !b->m_pPoint) {
        Reset();
        return;
    }
    SaveUndo();
    const int base = style->GetBaseSizeIndex();
    CGDPPoint *point = p->m_pPoint, *prev = a->m_pPoint, *next = b->m_pPoint;
    const CPoint p0 = point->GetPos(base), a0 = prev->GetPos(base), b0 = next->GetPos(base);
    for (int i = 0; i < style->GetSizeCount(); ++i) {
        if (i == base) continue;
        CPoint at;
        if (FitPointToAngle(p0, a0, b0, point->GetPos(i), prev->GetPos(i), next->GetPos(i), &at))
            point->SetPos(i, at.x, at.y);
    }
    // The updates follow the loop, so they run once and on the finished positions of all sizes.
    point->MarkChanged(-1);
    piece->UpdateCtrlPointInSize(-1, point);
    CSelItem item;
    item.m_pPoint = point;
    item.m_pElement = curve;
    item.m_pCtrlPoint = p;
    UpdatePickedElement(item);
    Reset();
    Redraw();
}

namespace {
// The hovered grade point by its own mark (a control point's or a node's),
// in the size given, placed as its piece is.
void DrawPickedPoint(CDC* dc, CGStyle* style, const CPickInfo& pick, int size) {
    DrawOwnPointMark(dc, style, pick.m_pPiece, pick.m_Elem.m_pCtrlPoint, pick.m_Elem.m_pNode, size, g_MarkColor1);
}
}  // namespace

void CTEqualAngleGrade::Draw(CDC* dc) {
    const CPickInfo& pick = m_PickState.m_Pick;
    if (!IsAngleCorner(pick.m_Elem.m_pCtrlPoint) || !pick.m_pPiece) return;
    DrawPickedPoint(dc, GetStyle(), pick, pick.m_nSize);
}

// ---- the three-click tools.

void CTEqualAngleThreePoints::Reset() {
    CTKSTool::Reset();
    for (CSelItem& item : m_Items) item.Clear();
    m_pPiece = nullptr;
}

int CTEqualAngleThreePoints::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(CursorId());
    CGStyle* style = GetStyle();
    if (m_bBoxPick) m_ptBoxEnd = pt;
    m_PickState.m_nKindMask = PICK_AREA_PIECES;
    m_PickState.m_nSizeFilter = style ? style->GetBaseSizeIndex() : 0;
    m_PickState.m_nDetailMask = PD_FREE | PD_BORDER_GRADING | PD_ASSIST_GRADING;
    m_PickState.m_nPieceKinds = int(PK_MASK_BORDERS) | int(PK_ASSISTANT_CURVE);
    // The first click is free to choose a piece; after it only that piece is searched.
    m_PickState.m_pPieceFilter = m_nStep > 0 ? m_pPiece : nullptr;
    int found = CTKSTool::OnMouseMove(flags, pt);
    // A second pass over the drafting area lets a click on empty space there count as free too. It
    // overwrites the filter, which is why the filter is set afresh on each move.
    if (!found) {
        m_PickState.m_nKindMask = PICK_AREA_DRAFTING;
        m_PickState.m_nDetailMask = PD_FREE;
        m_PickState.m_pPieceFilter = nullptr;
        found = CTKSTool::OnMouseMove(flags, pt);
    }
    static constexpr UINT kPrompts[3] = {IDS_PROMPT_EQUAL_ANGLE_END, IDS_PROMPT_EQUAL_ANGLE_VERTEX,
                                         IDS_PROMPT_EQUAL_ANGLE_OTHER};
    SetPrompt(kPrompts[std::clamp(m_nStep, 0, 2)]);
    RedrawToolGraphics();
    return found;
}

int CTEqualAngleThreePoints::OnLButtonDown(UINT flags, CPoint pt) {
    const int found = OnMouseMove(flags, pt);
    const CPickInfo pick = m_PickState.m_Pick;
    // A click on empty space starts a box and leaves the step and the points picked so far as they
    // are.
    if (pick.m_nKind == PICK_FREE) {
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
    } else if (found && pick.m_nKind == PICK_CTRL_POINT && pick.m_pPiece && pick.m_Elem.IsGradePoint()) {
        if (m_nStep == 0) {
            m_pPiece = pick.m_pPiece;
            m_Items[0] = ItemOfPick(pick);
            m_nStep = 1;
        } else if (pick.m_pPiece == m_pPiece) {
            // The step is 1 or 2 here and serves as the index: the vertex goes to slot 1, the
            // other end to slot 2. Only then are the three items that Finish needs complete.
            m_Items[m_nStep] = ItemOfPick(pick);
            if (m_nStep == 1) m_nStep = 2;
            else Complete();
        }
    }
    Redraw();
    return found;
}

int CTEqualAngleThreePoints::OnLButtonUp(UINT flags, CPoint pt) {
    if (!m_bBoxPick) return CTKSTool::OnLButtonUp(flags, pt);
    // A box takes nothing here: it only ends.
    ClearBoxPick();
    RedrawToolGraphics();
    return 1;
}

void CTEqualAngleThreePoints::Cancel() {
    Reset();
    Redraw();
}

void CTEqualAngleThreePoints::Finish() {
    CGStyle* style = GetStyle();
    CGDPPoint *point = m_Items[0].m_pPoint, *vertex = m_Items[1].m_pPoint, *end = m_Items[2].m_pPoint;
    if (!style || !m_pPiece || !point || !vertex || !end) {
        Reset();
        return;
    }
    const int base = style->GetBaseSizeIndex();
    const CPoint p0 = point->GetPos(base), v0 = vertex->GetPos(base), e0 = end->GetPos(base);
    if (p0 == v0 && p0 == e0) {
        Reset();
        return;
    }
    // The turn about the vertex that brings the direction of the end onto that of the point. Sine
    // and cosine are taken once, because the same turn is applied in every other size.
    const double alpha = LineAngleDiff(v0, e0, v0, p0);
    const double sinA = std::sin(alpha), cosA = std::cos(alpha);
    SaveUndo();
    for (int i = 0; i < style->GetSizeCount(); ++i) {
        if (i == base) continue;
        const CPoint pi = point->GetPos(i);
        // Where all three points coincide there is no direction to turn, so the size is left as it
        // is.
        if (pi == vertex->GetPos(i) && pi == end->GetPos(i)) continue;
        CPoint at;
        if (PlacePointInSize(i, sinA, cosA, &at)) point->SetPos(i, at.x, at.y);
    }
    point->MarkChanged(-1);
    CSelItem item = m_Items[0];
    UpdatePickedElement(item);
    m_pPiece->UpdateCtrlPointInSize(-1, point);
    Reset();
    Redraw();
}

void CTEqualAngleThreePoints::Draw(CDC* dc) {
    const CPickInfo& pick = m_PickState.m_Pick;
    CGStyle* style = GetStyle();
    if (!style) return;
    if (pick.m_nKind == PICK_CTRL_POINT && pick.m_pPiece && (m_nStep > 0 || pick.m_Elem.IsGradePoint()))
        DrawPickedPoint(dc, style, pick, style->GetBaseSizeIndex());
    if (!m_pPiece) return;
    for (int i = 0; i < m_nStep && i < 2; ++i)
        if (const CGDPPoint* p = m_Items[i].m_pPoint) {
            const CPoint at = p->GetPos(style->GetBaseSizeIndex());
            DrawSquareMark(m_pPiece, dc, at.x, at.y, g_MarkColor1, g_PointMarkSize3);
        }
}

// ---- Extend: the distance dialog.

void CTEqualAngleGrade_Extend::Reset() {
    CTEqualAngleThreePoints::Reset();
    m_Distances.clear();
}

// Offers the present lengths from vertex to point, so confirming them unchanged alters the angle
// but not the length. A missing style or point gives an empty list.
std::vector<int> CTEqualAngleGrade_Extend::FillDistances() const {
    std::vector<int> out;
    CGStyle* style = GetStyle();
    const CGDPPoint *point = m_Items[0].m_pPoint, *vertex = m_Items[1].m_pPoint;
    if (!style || !point || !vertex) return out;
    for (int i = 0; i < style->GetSizeCount(); ++i) out.push_back(PointDistance(point->GetPos(i), vertex->GetPos(i)));
    return out;
}

void CTEqualAngleGrade_Extend::Complete() {
    CDistanceDlg dlg;
    dlg.m_Values = FillDistances();
    if (dlg.DoModal() == IDOK) {
        // Must be stored before Finish, whose loop reads it through PlacePointInSize. The Reset
        // below also covers a cancelled dialog, in which case no point has moved.
        m_Distances = dlg.m_Values;
        Finish();
    }
    Reset();
}

bool CTEqualAngleGrade_Extend::PlacePointInSize(int size, double sinA, double cosA, CPoint* out) const {
    // A size without an entry in the list is reported as not placed and keeps its position.
    if (size < 0 || size >= static_cast<int>(m_Distances.size())) return false;
    const CPoint vi = m_Items[1].m_pPoint->GetPos(size), ei = m_Items[2].m_pPoint->GetPos(size);
    // Measured from the vertex along the turned direction of the end: with a quarter turn, the end
    // at (100, 0) from the vertex and d = 40, the point lands 40 units out at right angles. Zero
    // puts it on the vertex itself.
    const int d = m_Distances[static_cast<std::size_t>(size)];
    *out = d == 0 ? vi : PointTowards(vi, Turned(ei, vi, sinA, cosA), d);
    return true;
}

// ---- XY: along one work-area axis.

void CTEqualAngleGrade_XY::Reset() {
    // The chosen axis is not reset, so it carries over to the next grading.
    CTEqualAngleThreePoints::Reset();
    m_bShiftHeld = 0;
}

int CTEqualAngleGrade_XY::OnShiftDown() {
    // A held key can report itself repeatedly; the flag makes one press switch the axis once. The
    // hover is then run again at the last mouse position, without waiting for the mouse to move.
    if (!m_bShiftHeld) {
        m_bAlongX = m_bAlongX ? 0 : 1;
        OnMouseMove(0, m_ptLast);
    }
    m_bShiftHeld = 1;
    return 1;
}

int CTEqualAngleGrade_XY::OnShiftUp() {
    m_bShiftHeld = 0;
    return 1;
}

int CTEqualAngleGrade_XY::OnMouseMove(UINT flags, CPoint pt) {
    m_ptLast = pt;
    return CTEqualAngleThreePoints::OnMouseMove(flags, pt);
}

void CTEqualAngleGrade_XY::Complete() {
    Finish();
    Reset();
}

// Relies on Finish having checked the piece and the three points, which are used here without a
// test.
bool CTEqualAngleGrade_XY::PlacePointInSize(int size, double sinA, double cosA, CPoint* out) const {
    const int u = StyleUnitsPerMM();
    // The work-area axis expressed in the piece's own frame, so the point moves straight on screen
    // even when the piece lies turned. The vector is a millimetre long because integer coordinates
    // would round a very short one to a wrong direction.
    const CPoint w = m_bAlongX ? m_pPiece->UnrotatePoint(u, 0) : m_pPiece->UnrotatePoint(0, u);
    const CPoint pi = m_Items[0].m_pPoint->GetPos(size), vi = m_Items[1].m_pPoint->GetPos(size),
                 ei = m_Items[2].m_pPoint->GetPos(size);
    const CPoint t(pi.x + w.x, pi.y + w.y);
    // Slides the point along the axis to the turned line: with pi = (50, 20), the vertex at (0,
    // 0), a 45 degree line and the x axis, it lands on (20, 20). Without a single crossing it
    // stays where it is, and the result is still true.
    if (IntersectLinesPt(pi, t, vi, Turned(ei, vi, sinA, cosA), *out) != 1) *out = pi;
    return true;
}
