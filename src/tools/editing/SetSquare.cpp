// The set square's steps: the reference, the base point, the end along the
// perpendicular or the parallel with its snaps, and the line made on OK.
#include "tools/editing/SetSquare.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/LengthDlg.h"

#include <cmath>
#include <cstdlib>

namespace {
// Without a style the fallback is 100 units per millimetre. The callers derive their limits from
// this value: a whole millimetre for a second reference point, half of one for the foot snap and a
// tenth for the shortest reference or typed length.
int SquareUnitsPerMM() {
    CGStyle* style = CTKSTool::GetStyle();
    return style ? style->GetUnitsPerMM() : 100;
}

// The perpendicular (or the parallel) to the line p1 p2 through c, as a x + b y + c = 0.
struct CSquareLine {
    double a = 0.0, b = 0.0, c = 0.0;
};
CSquareLine SquareLineThrough(CPoint p1, CPoint p2, CPoint c, bool perpendicular) {
    // k is needed only by the call; both results get a new constant term from c, so the line
    // passes through c wherever the reference lies.
    double a = 0.0, b = 0.0, k = 0.0;
    GetLineCoefficients(p1, p2, a, b, k);
    // Swapping a and b with one sign changed turns the normal by a right angle. With a = 0, b = 1
    // and c = (30, 40) the perpendicular is {1, 0, -30}, that is x = 30, and the parallel below is
    // {0, 1, -40}, that is y = 40.
    if (perpendicular) return {b, -a, a * c.y - b * c.x};
    return {a, b, -(a * c.x + b * c.y)};
}

// The line of an on-line pick in the pick's size without repeated points.
void PickedLineCourse(const CPickInfo& pick, CPointList* out) {
    CPointList course;
    if (pick.m_Line1.m_pLine) pick.m_Line1.m_pLine->BuildSizePolyline(pick.m_nSize, &course);
    else course = pick.m_Line1.m_Polyline;
    out->RemoveAll();
    // Only neighbours are compared. (0,0), (0,0), (50,0) becomes two points, so StraightLineEnds
    // still takes such a line as a whole.
    for (const CPoint& p : course)
        if (out->GetCount() == 0 || out->GetTail() != p) out->AddTail(p);
}

// A typed length: its size in model units, or -1 when it is beyond what a design holds.
long long SquareTypedLength(const std::string& typed) {
    // The sign is dropped, so -250 counts as 250 and a negative result can only mean a refused
    // length. Callers must test for it before they use the value.
    const long long v = std::llabs(static_cast<long long>(StrictTextLength(typed)));
    return v > kModelValueLimit ? -1 : v;
}

// The crossed line's polyline in a size, in its piece's frame.
void SquareCrossedPolyline(const CLineRef& line, int size, CPointList* out) {
    // Cleared first, so a reference with neither a line nor a CGPCurve gives an empty list, which
    // GradeNewLine skips.
    out->RemoveAll();
    if (line.m_pLine) line.m_pLine->BuildSizePolyline(size, out);
    else if (auto* curve = dynamic_cast<CGPCurve*>(line.m_pCurve)) curve->GetPolyline(size, out);
}
}  // namespace

CTSetsqure::CTSetsqure() {
    // A virtual call from a constructor would not reach a derived override anyway; the qualified
    // name makes that plain.
    CTSetsqure::Reset();
}

// Clearing m_RefStartPick also changes what RefPiece() and RefSize() return, so a caller that
// still needs the piece must read it before resetting, as Finish does.
void CTSetsqure::Reset() {
    CTKSTool::Reset();
    m_RefStartPick.Clear();
    m_RefEndPick.Clear();
    m_BasePick.Clear();
    m_EndPick.Clear();
    m_ptRefStart = m_ptRefEnd = CPoint(0, 0);
    m_bBaseOnRef = 0;
    m_nEndSnap = 0;
    m_bPerpendicular = 1;
    m_bLengthDlgOpen = 0;
}

void CTSetsqure::Cancel() {
    CTKSTool::Cancel();
    Reset();
    RedrawToolGraphics();
}

int CTSetsqure::UndoStep() {
    // From the end step only the base is given up and the reference stays; the next move works out
    // m_bBaseOnRef again. At the earlier steps the whole construction is cancelled.
    if (m_nStep >= 3) {
        m_BasePick.Clear();
        m_bBaseOnRef = 0;
        m_nEndSnap = 0;
        --m_nStep;
        RedrawToolGraphics();
        return 0;
    }
    Cancel();
    return 1;
}

// The reference, base and end are all kept in this one frame, the piece's or the design's. A view
// position has to pass through here before it is compared with them.
CPoint CTSetsqure::ToFrame(CPoint pt) const {
    if (CGPattern* piece = RefPiece()) return piece->ScreenToPattern(pt.x, pt.y);
    CGStyle* style = GetStyle();
    return style ? style->ScreenToModel(pt) : pt;
}

// The pick radius is scaled by the view so that it can be compared with distances in the frame.
// Without a style the tolerance is zero.
double CTSetsqure::Tolerance() const {
    CGStyle* style = GetStyle();
    return style ? g_PickRadius * style->GetViewScale() : 0.0;
}

CPoint CTSetsqure::NearerRefEnd(CPoint p) const {
    return PointDistance(p, m_ptRefStart) <= PointDistance(p, m_ptRefEnd) ? m_ptRefStart : m_ptRefEnd;
}

bool CTSetsqure::StraightLineEnds(const CPickInfo& pick, CPoint* start, CPoint* end) {
    CPointList course;
    PickedLineCourse(pick, &course);
    // The number of points decides, not the shape: three points along one straight line are
    // refused too. On refusal the output points stay untouched, and either pointer may be null.
    if (course.GetCount() != 2) return false;
    if (start) *start = course.GetHead();
    if (end) *end = course.GetTail();
    return true;
}

// Call this before narrowing m_nDetailMask, as the second-reference, base and end steps do,
// because it sets the mask anew.
void CTSetsqure::FilterToReference() {
    m_PickState.Reset();
    m_PickState.SetPieceFilter(RefPiece());
    m_PickState.m_nSizeFilter = RefSize();
    m_PickState.m_nDetailMask = PD_POINT | PD_ON_LINE | PD_CROSSING | PD_DIVISION;
}

// ---- moves.

int CTSetsqure::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorSetSquare);
    // While a dialog runs, only its own placements move the pick.
    if ((m_bPosDlgOpen || m_bLengthDlgOpen) && !m_bPlacing) return 1;
    if (m_bPlacing && m_nStep < 2) {
        // The point-position dialog of a reference point on a line moves that pick alone.
        m_PickState.m_Pick.m_pt = m_ptPlaced;
        RedrawToolGraphics();
        return 1;
    }
    int result = 0;
    switch (m_nStep) {
    case 0: result = PickReference(flags, pt); break;
    case 1: result = PickSecondReference(flags, pt); break;
    case 2: result = PickBase(flags, pt); break;
    default: result = PickEnd(flags, pt); break;
    }
    if (m_nStep >= 2) {
        // Cleared on every move, so the typed text follows the cursor instead of piling up. A
        // typed 250 is shown as " D=250".
        ClearCursorTexts();
        if (!m_strTyped.empty()) {
            CGStyle* style = GetStyle();
            const CPoint at = style ? style->ScreenToModel(pt) : pt;
            CCursorText text(at, " D=" + m_strTyped);
            text.m_bHighlight = 1;
            AddCursorText(at.x, at.y, text);
        }
    }
    RedrawToolGraphics();
    return result;
}

int CTSetsqure::PickReference(UINT flags, CPoint pt) {
    m_PickState.Reset();
    m_PickState.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
    m_PickState.m_nDetailMask = PD_POINT | PD_ON_LINE | PD_CROSSING | PD_DIVISION;
    int result = CTKSTool::OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    if (IsOnLinePick(pick.m_nKind) && !StraightLineEnds(pick, nullptr, nullptr)) {
        // Only a straight two-point line is taken as a whole; on others a point is picked.
        m_PickState.m_nDetailMask = PD_POINT | PD_CROSSING | PD_DIVISION;
        // This second pass replaces the first result. Since pick is a reference to
        // m_PickState.m_Pick, the click handler sees the new pick as well.
        result = CTKSTool::OnMouseMove(flags, pt);
    }
    return result;
}

int CTSetsqure::PickSecondReference(UINT flags, CPoint pt) {
    FilterToReference();
    int result = CTKSTool::OnMouseMove(flags, pt);
    if (!result) {
        // A free point is only the second choice, tried when no point, line, crossing or division
        // of the reference's piece and size answers.
        m_PickState.m_nDetailMask = PD_FREE;
        result = CTKSTool::OnMouseMove(flags, pt);
    }
    // Stored even when the point is about to be refused, because Draw shows the reference up to
    // it. The 0 returned for a short distance also stops OnLButtonUp, so releasing a plain click
    // on the first point does not take a second one; at 100 units per millimetre a distance of 99
    // is still refused.
    m_ptRefEnd = m_PickState.m_Pick.m_pt;
    // A second point within a millimetre of the first is no reference.
    if (PointDistance(m_ptRefStart, m_ptRefEnd) < SquareUnitsPerMM()) return 0;
    return result;
}

int CTSetsqure::PickBase(UINT flags, CPoint pt) {
    CPickInfo& pick = m_PickState.m_Pick;
    if (m_bPlacing) {
        // The point-position dialog moves the base along the reference.
        pick.m_pt = m_ptPlaced;
        pick.m_nKind = PICK_FREE;
        pick.m_pPiece = RefPiece();
        return 1;
    }
    // Cleared only after the placing branch: a base moved by the dialog is still on the reference,
    // and GradeNewLine relies on the flag.
    m_bBaseOnRef = 0;
    FilterToReference();
    // A real pick goes before the foot on the reference. The flag then stays 0, so neither the
    // position dialog nor a typed distance applies.
    if (CTKSTool::OnMouseMove(flags, pt)) return 1;
    const CPoint cursor = ToFrame(pt);
    CPoint foot;
    double distance = 0.0;
    if (NearestPointOnSegment(m_ptRefStart.x, m_ptRefStart.y, m_ptRefEnd.x, m_ptRefEnd.y, Tolerance(), cursor.x,
                              cursor.y, foot, distance)) {
        // The foot belongs to no picked element, so the pick is filled in by hand with the
        // reference's piece and size.
        pick.Clear();
        pick.m_nKind = PICK_FREE;
        pick.m_pPiece = RefPiece();
        pick.m_nSize = RefSize();
        pick.m_pt = foot;
        m_bBaseOnRef = 1;
        return 1;
    }
    m_PickState.m_nDetailMask = PD_FREE;
    return CTKSTool::OnMouseMove(flags | MK_CONTROL, pt);
}

int CTSetsqure::PickEnd(UINT flags, CPoint pt) {
    m_nEndSnap = 0;
    const CPoint c = m_BasePick.m_pt;
    const CPoint q = m_bPlacing ? m_ptPlaced : ToFrame(pt);
    // The length dialog places the end exactly: no snapping then.
    const bool free = m_bPlacing || (flags & MK_CONTROL) != 0;
    const CSquareLine perpendicular = SquareLineThrough(m_ptRefStart, m_ptRefEnd, c, true);
    const CSquareLine parallel = SquareLineThrough(m_ptRefStart, m_ptRefEnd, c, false);
    // The cursor chooses the direction, and a tie goes to the perpendicular. With a horizontal
    // reference and the base at (0,0), a cursor at (30,80) is 80 from the parallel and 30 from the
    // perpendicular, so the end is (0,80); at (80,30) the parallel wins and the end is (80,0).
    m_bPerpendicular = DistanceToLine(q.x, q.y, parallel.a, parallel.b, parallel.c) <
                               DistanceToLine(q.x, q.y, perpendicular.a, perpendicular.b, perpendicular.c)
                           ? 0
                           : 1;
    const CSquareLine& work = m_bPerpendicular ? perpendicular : parallel;
    CPoint f;
    // Even a position placed by the dialog is projected, so the end cannot leave the working line.
    FootOnLinePt(q, work.a, work.b, work.c, f);
    CPoint end = f;
    CPickInfo crossing;
    if (!free) {
        const double tolerance = Tolerance();
        // The parallel has no single foot on the reference, so this snap exists for the
        // perpendicular alone.
        if (m_bPerpendicular) {
            double a = 0.0, b = 0.0, k = 0.0;
            GetLineCoefficients(m_ptRefStart, m_ptRefEnd, a, b, k);
            CPoint g;
            FootOnLinePt(c, a, b, k, g);
            // The base must be more than half a millimetre off the reference. Nearer than that,
            // the foot would practically be the base and the line would have no length.
            if (PointDistance(f, g) <= tolerance && PointDistance(g, c) * 2 > SquareUnitsPerMM()) {
                end = g;
                m_nEndSnap = 1;
            }
        }
        // The foot on the reference goes before a crossing; other lines are searched only when it
        // did not snap.
        if (m_nEndSnap == 0) {
            FilterToReference();
            m_PickState.m_nDetailMask = PD_ON_LINE;
            if (CTKSTool::OnMouseMove(flags, pt) && IsOnLinePick(m_PickState.m_Pick.m_nKind)) {
                // The whole square line: the crossing may lie a little beyond the cursor's foot.
                CPointList crossings;
                IntersectLinePolyline(work.a, work.b, work.c, m_PickState.m_Pick.m_Line1.m_Polyline, crossings);
                if (crossings.GetCount() > 0) {
                    int ignored = 0;
                    const CPoint nearest = NearestPointInList(f.x, f.y, crossings, ignored);
                    double exact = 0.0;
                    PointDistanceEx(nearest, f, exact);
                    if (exact <= tolerance) {
                        crossing = m_PickState.m_Pick;
                        end = nearest;
                        m_nEndSnap = 2;
                    }
                }
            }
        }
    }
    CPickInfo& pick = m_PickState.m_Pick;
    // A crossing keeps its whole pick because GradeNewLine needs the crossed line in the other
    // sizes. Otherwise the search above may have left a pick that was not used, so it is cleared
    // and rebuilt as a free point.
    if (m_nEndSnap == 2) {
        pick = crossing;
    } else {
        pick.Clear();
        pick.m_nKind = PICK_FREE;
        pick.m_pPiece = RefPiece();
        pick.m_nSize = RefSize();
    }
    pick.m_pt = end;
    return 1;
}

// ---- clicks.

int CTSetsqure::OnLButtonDown(UINT flags, CPoint pt) {
    // The move runs first, so the pick, the snap and the direction belong to the clicked position
    // and not to an earlier one.
    if (!OnMouseMove(flags, pt)) return 0;
    CPickInfo& pick = m_PickState.m_Pick;
    switch (m_nStep) {
    case 0:
        if (IsOnLinePick(pick.m_nKind)) {
            m_RefStartPick = pick;
            // A whole line gives both ends at once and skips step 1. m_RefEndPick stays cleared,
            // which is how GradeNewLine recognises this case.
            StraightLineEnds(pick, &m_ptRefStart, &m_ptRefEnd);
            m_nStep = 2;
            m_PickState.Reset();
        } else if (CTKSTool::OnLButtonDown(flags, pt)) {
            m_RefStartPick = m_PickState.m_Pick;
            // Both ends start at the same point; the moves of step 1 then pull the second one
            // along.
            m_ptRefStart = m_ptRefEnd = m_RefStartPick.m_pt;
            m_nStep = 1;
            m_PickState.Reset();
        }
        break;
    case 1: TakeSecondReference(); break;
    case 2: ClickBase(flags, pt); break;
    default: ClickEnd(); break;
    }
    // A reference shorter than a tenth of a millimetre is refused.
    if (m_nStep == 2 && PointDistance(m_ptRefStart, m_ptRefEnd) < SquareUnitsPerMM() / 10) Reset();
    RedrawToolGraphics();
    return 1;
}

// Both callers have just run OnMouseMove, so m_PickState already holds the second point, and no
// real click position is passed on.
void CTSetsqure::TakeSecondReference() {
    if (!CTKSTool::OnLButtonDown(0, CPoint(0, 0))) return;
    m_RefEndPick = m_PickState.m_Pick;
    m_ptRefEnd = m_RefEndPick.m_pt;
    m_nStep = 2;
    m_PickState.Reset();
}

int CTSetsqure::OnLButtonUp(UINT flags, CPoint pt) {
    if (!OnMouseMove(flags, pt)) return 0;
    // Only a release at step 1 counts. After a whole line or a second click the step is already 2,
    // and the release does nothing more than a move.
    if (m_nStep == 1) {
        TakeSecondReference();
        RedrawToolGraphics();
    }
    return 1;
}

int CTSetsqure::RunBasePositionDialog(CPoint nearEnd) {
    CPointPositionDlg dlg(this);
    dlg.m_Line.AddTail(m_ptRefStart);
    dlg.m_Line.AddTail(m_ptRefEnd);
    dlg.m_ptPoint = m_PickState.m_Pick.m_pt;
    dlg.m_ptRefEnd = nearEnd;
    return dlg.DoModal();
}

int CTSetsqure::RunEndLengthDialog(CPoint start, CPoint end) {
    return CLengthDlg::Run(this, start, end);
}

void CTSetsqure::ClickBase(UINT flags, CPoint pt) {
    CPickInfo& pick = m_PickState.m_Pick;
    bool taken = false;
    if (m_bBaseOnRef && m_strTyped.empty()) {
        // The flag makes OnMouseMove ignore ordinary mouse moves while the dialog is open, so only
        // positions set by the dialog change the base. It must be cleared as soon as the dialog
        // returns.
        m_bPosDlgOpen = 1;
        const int answer = RunBasePositionDialog(NearerRefEnd(pick.m_pt));
        m_bPosDlgOpen = 0;
        if (answer != IDOK) {
            Reset();
            return;
        }
        pick.m_nKind = PICK_FREE;
        taken = true;
    } else if (m_bBaseOnRef) {
        // A typed distance from the nearer end; beyond the far end the reference goes straight on.
        const long long length = SquareTypedLength(m_strTyped);
        // Cleared before the checks, so a refused entry is not applied again by the next click.
        m_strTyped.clear();
        const CPoint from = NearerRefEnd(pick.m_pt);
        const CPoint to = from == m_ptRefStart ? m_ptRefEnd : m_ptRefStart;
        // With the reference from (0,0) to (1000,0), a cursor near (900,0) and a length of 250,
        // the distance runs from (1000,0) and the base is (750,0). A refused length or position
        // leaves the reference and the step as they are.
        const CPoint at = PointTowards(from, to, static_cast<double>(length));
        if (length < 0 || !InModelRange(at)) return;
        pick.m_pt = at;
        pick.m_nKind = PICK_FREE;
        taken = true;
    } else {
        taken = CTKSTool::OnLButtonDown(flags, pt) != 0;
    }
    if (!taken) return;
    m_BasePick = m_PickState.m_Pick;
    m_BasePick.m_pPiece = RefPiece();
    m_EndPick = m_BasePick;
    m_nStep = 3;
    m_PickState.Reset();
    // The step is already 3 here, so this move runs PickEnd and fills the pick just reset; Draw
    // takes the end of the working line from it.
    OnMouseMove(flags, pt);
}

void CTSetsqure::ClickEnd() {
    m_EndPick = m_PickState.m_Pick;
    // A snapped end is already fixed, so no length is asked for and a typed one is not applied.
    if (m_nEndSnap != 0) {
        m_nStep = 4;
        Finish();
        return;
    }
    const CPoint c = m_BasePick.m_pt;
    const CPoint d = m_EndPick.m_pt;
    bool accepted = false;
    if (m_strTyped.empty()) {
        if (d != c) {
            m_bLengthDlgOpen = 1;
            const int answer = RunEndLengthDialog(c, d);
            m_bLengthDlgOpen = 0;
            if (answer == IDOK) {
                // Read again because the dialog moves the end through m_PickState after the copy
                // made on entry.
                m_EndPick = m_PickState.m_Pick;
                accepted = m_EndPick.m_pt != c;
            }
        }
    } else {
        const long long length = SquareTypedLength(m_strTyped);
        m_strTyped.clear();
        // Without a direction or a positive length the end stays at d, and the test further down
        // then refuses it.
        const CPoint at = d != c && length > 0 ? PointTowards(c, d, static_cast<double>(length)) : d;
        // An end beyond what a design holds is refused; the step stays.
        if (length < 0 || !InModelRange(at)) return;
        // A typed length needs a direction: an end apart from the base.
        if (length * 10 > SquareUnitsPerMM() && d != c) {
            m_EndPick.m_pt = at;
            accepted = true;
        }
    }
    if (!accepted) {
        Reset();
        return;
    }
    m_EndPick.m_nKind = PICK_FREE;
    m_nStep = 4;
    Finish();
}

int CTSetsqure::OnConfirm() {
    if ((m_nStep == 2 && m_bBaseOnRef) || (m_nStep == 3 && m_nEndSnap == 0))
        OnLButtonDown(0, g_ToolHost ? g_ToolHost->GetCursorPos() : CPoint(0, 0));
    // The base class gets the confirmation in every case, also when the click above has just
    // finished the line.
    return CTKSTool::OnConfirm();
}

// ---- the line.

void CTSetsqure::Finish() {
    CGStyle* style = GetStyle();
    CGPattern* piece = RefPiece();
    const CPoint d = m_EndPick.m_pt;
    // No line of zero length, and none beyond what a design holds.
    if (!style || d == m_BasePick.m_pt || !InModelRange(d)) {
        Reset();
        RedrawToolGraphics();
        return;
    }
    // Saved before the points are made and added, so that undo covers them together with the line.
    SaveUndo();
    m_BasePick.m_pPiece = piece;
    m_EndPick.m_pPiece = piece;
    CGDPPoint* base = m_BasePick.MakePoint();
    auto* end = piece ? new CGDPPoint(piece, g_LineColor, 0) : new CGDPPoint(style, g_LineColor, 0);
    // Set before grading, because GradeNewLine leaves out the sizes it cannot work out and those
    // keep what they have here.
    end->SetPos(-1, d.x, d.y);
    if (piece) piece->AddCtrlPoint(end);
    else style->AddCtrlPoint(end);
    // Both points are placed in the other sizes before the line is made from them. Without a piece
    // there is no grading.
    if (piece && base) GradeNewLine(base, end);
    if (CGDPLine* line = AddStraightLine(piece, base, end, 0)) line->Invalidate();
    CTKSTool::Finish();
    Reset();
    Redraw();
}

void CTSetsqure::GradeBaseOnReference(const std::vector<CPoint>& refStart, const std::vector<CPoint>& refEnd,
                                      int size, CGDPPoint* base) {
    double ac = 0.0, ab = 0.0;
    PointDistanceEx(refStart[size], base->GetPos(size), ac);
    PointDistanceEx(refStart[size], refEnd[size], ab);
    if (ab <= 0.0) return;
    // With a reference of 1000 and the base 250 from its start, t is 0.25; in a size where the
    // reference measures 1200 the base goes 300 from the start. A zero length was turned away
    // above, as it would divide by zero.
    const double t = ac / ab;
    for (int m = 0; m < static_cast<int>(refStart.size()); ++m) {
        if (m == size) continue;
        double length = 0.0;
        PointDistanceEx(refStart[m], refEnd[m], length);
        const CPoint p = PointTowards(refStart[m], refEnd[m], t * length);
        base->SetPos(m, p.x, p.y);
    }
}

void CTSetsqure::GradeNewLine(CGDPPoint* base, CGDPPoint* end) {
    CGStyle* style = GetStyle();
    CGPattern* piece = RefPiece();
    // A reference taken as a whole line has no second pick: nothing is placed size by size.
    if (!style || !piece || m_RefEndPick.m_nKind == PICK_NONE || m_RefEndPick.m_pPiece != piece) return;
    // The reference's positions in every size, read without making points.
    const std::vector<CPoint> a = GetPickSizePositions(m_RefStartPick);
    const std::vector<CPoint> b = GetPickSizePositions(m_RefEndPick);
    const int sizes = style->GetSizeCount();
    const int s = RefSize();
    // The loops index both lists by size, so they must cover every size, and the working size must
    // be a valid index.
    if (static_cast<int>(a.size()) < sizes || static_cast<int>(b.size()) < sizes || s < 0 || s >= sizes) return;
    // The base has to come first: the loop below starts each size's line from the base position in
    // that size.
    if (m_bBaseOnRef) GradeBaseOnReference(a, b, s, base);
    const CPoint c = m_BasePick.m_pt, d = m_EndPick.m_pt;
    double length = 0.0;
    PointDistanceEx(c, d, length);
    for (int m = 0; m < sizes; ++m) {
        // The working size keeps what the user placed, and a reference with equal ends gives no
        // direction.
        if (m == s || a[m] == b[m]) continue;
        const CPoint cm = base->GetPos(m);
        const CSquareLine work = SquareLineThrough(a[m], b[m], cm, m_bPerpendicular != 0);
        CPoint at = d;
        if (m_nEndSnap == 0) {
            CPoint foot;
            FootOnLinePt(d, work.a, work.b, work.c, foot);
            // The foot of d only gives the side; the length is that of the working size. With a
            // horizontal reference, a line from (0,0) to (0,500) and this size's base at (0,20),
            // the foot is (0,500) and the end becomes (0,520).
            at = PointTowards(cm, foot, length);
        } else if (m_nEndSnap == 1) {
            double ra = 0.0, rb = 0.0, rc = 0.0;
            GetLineCoefficients(a[m], b[m], ra, rb, rc);
            FootOnLinePt(cm, ra, rb, rc, at);
        } else {
            CPointList polyline, crossings;
            // The crossed line is read in this size, so the end stays on it even where its shape
            // differs. If there is no crossing, the end keeps its earlier position.
            SquareCrossedPolyline(m_EndPick.m_Line1, m, &polyline);
            if (polyline.GetCount() < 2) continue;
            IntersectLinePolyline(work.a, work.b, work.c, polyline, crossings);
            if (crossings.GetCount() == 0) continue;
            int ignored = 0;
            // A curve may cross the square line several times; the crossing nearest to the working
            // size's end is taken.
            at = crossings.GetCount() == 1 ? crossings.GetHead() : NearestPointInList(d.x, d.y, crossings, ignored);
        }
        end->SetPos(m, at.x, at.y);
    }
}

// ---- drawing.

void CTSetsqure::Draw(CDC* dc) {
    const float width = ToolLineWidth();
    const CPickInfo& pick = m_PickState.m_Pick;
    CGPattern* piece = RefPiece();
    // Records whether CTKSTool::Draw has run; the cursor texts are drawn separately at the end
    // only when it has not.
    bool baseDrawn = false;
    if (m_nStep == 0) {
        CPointList candidate;
        if (IsOnLinePick(pick.m_nKind)) PickedLineCourse(pick, &candidate);
        if (candidate.GetCount() == 2) {
            // The pick's own piece is used because RefPiece() is not set until the reference has
            // been clicked.
            DrawPointList(pick.m_pPiece, dc, candidate, 0, width, g_MarkColor1);
        } else {
            CTKSTool::Draw(dc);
            baseDrawn = true;
        }
    } else {
        CPointList reference;
        reference.AddTail(m_ptRefStart);
        reference.AddTail(m_ptRefEnd);
        DrawPointList(piece, dc, reference, 0, width, g_MarkColor1);
        if (m_nStep == 1) {
            CTKSTool::Draw(dc);
            baseDrawn = true;
        }
    }
    if (m_nStep == 2) {
        if (m_bBaseOnRef) {
            // Marks the end from which the position dialog and a typed distance measure.
            const CPoint end = NearerRefEnd(pick.m_pt);
            DrawPointMark(piece, dc, end.x, end.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
            DrawXMark(piece, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointMarkSize2);
        } else {
            CTKSTool::Draw(dc);
            baseDrawn = true;
        }
    } else if (m_nStep >= 3) {
        CPointList working;
        working.AddTail(m_BasePick.m_pt);
        // The current pick is used because m_EndPick does not follow the cursor; it changes only
        // on clicks.
        working.AddTail(pick.m_pt);
        DrawPointList(piece, dc, working, 0, width, g_MarkColor1);
        if (m_nEndSnap == 2) DrawPointList(piece, dc, pick.m_Line1.m_Polyline, 0, width, g_MarkColor1);
    }
    if (!baseDrawn) DrawCursorTexts(dc);
}
