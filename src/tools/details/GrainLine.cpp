// The grain line tool's steps, its 45-degree turn and its fit to the border.
#include "tools/details/GrainLine.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/RotateGrainDlg.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr int kDetailPiecePoints = 0xF043;
// Share of the border-to-border span that a fitted grain line covers: a span of 1000 units gives a
// line of 618.
constexpr double kGrainFraction = 0.618;

// Index of the base size in the current style, or 0 while there is no style, so callers can use it
// as an index without testing.
int BaseSize() {
    const CGStyle* style = CTKSTool::GetStyle();
    return style ? style->GetBaseSizeIndex() : 0;
}

// Both ends take the same positions in every size.
void SetEndsEverywhere(CGGrainLine* grain, CPoint a, CPoint b) {
    CGDPPoint *p1 = nullptr, *p2 = nullptr;
    grain->GetEnds(&p1, &p2);
    // Nothing is written unless both ends exist, so a line never gets one new end and one old one.
    if (!p1 || !p2) return;
    p1->SetPos(-1, a.x, a.y);
    p2->SetPos(-1, b.x, b.y);
    grain->SetModified(-1);
    if (CGPattern* piece = grain->GetPattern()) {
        piece->UpdateCtrlPoint(p1);
        piece->UpdateCtrlPoint(p2);
    }
}

// Halves round away from zero instead of being cut off as integer division would do: coordinates 3
// and 4 give 4, and -3 and -4 give -4.
CPoint RoundedMidpoint(CPoint a, CPoint b) {
    return CPoint(static_cast<int>(std::lround((a.x + b.x) / 2.0)), static_cast<int>(std::lround((a.y + b.y) / 2.0)));
}

}  // namespace

void CTGrainLine::Reset() {
    CTKSTool::Reset();
    m_nStep = kIdle;
    m_pPiece = nullptr;
    m_pDragEnd = nullptr;
    m_nHitSize = -1;
}

// Leaves the current step. The two steps that wait for a second position have pushed an undo entry
// at their first click without finishing the edit, so that entry is rolled back. A drag or move
// has already changed the ends, and its entry stays.
void CTGrainLine::Cancel() {
    // Read before Reset, which sets the step back to idle.
    const bool unfinished = m_nStep == kTextPosition || m_nStep == kSecondPoint;
    Reset();
    if (unfinished) RollBack();
    Redraw();
}

void CTGrainLine::Deactivate() {
    Cancel();
    CTKSTool::Deactivate();
}

void CTGrainLine::Finish() {
    CTKSTool::Finish();
    Reset();
    Redraw();
}

int CTGrainLine::OnShiftDown() {
    SetCursorId(kCursorGrainLineText);
    return 1;
}

int CTGrainLine::OnShiftUp() {
    SetCursorId(kCursorGrainLine);
    return 1;
}

// Looks in the base size alone: a piece whose grain line is absent there counts as having none,
// and a null piece gives null. Callers test the result.
CGGrainLine* CTGrainLine::GrainLineOf(const CGPattern* piece) {
    CGPPrimitive* found = nullptr;
    if (!piece || !piece->FindInSize(BaseSize(), PK_GRAIN_LINE, &found)) return nullptr;
    return dynamic_cast<CGGrainLine*>(found);
}

// Lets the edit go on without a question when both shrinkages are within 0.0001 of zero. Otherwise
// the user must confirm, and No is the default button, so pressing Enter declines.
bool CTGrainLine::ShrinkageAllows(const CGPattern* piece) {
    if (std::fabs(piece->m_dShrinkageX) <= 0.0001 && std::fabs(piece->m_dShrinkageY) <= 0.0001) return true;
    return VLMessageBox(LoadResString(IDS_ASK_GRAIN_SHRINKAGE), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

// Fills the pick state for the current step and returns nonzero when there is something to act on.
// The idle step can come back empty; the two steps waiting for a second position fall back to a
// free point and so always succeed. Other steps return 0.
int CTGrainLine::PickForStep(UINT flags, CPoint pt) {
    CPickState& state = m_PickState;
    state.Reset();
    const int b = BaseSize();
    if (m_nStep == kIdle) {
        state.m_nKindMask = PICK_AREA_PIECES;
        state.m_nDetailMask = PD_PIECE_ELEMENT;
        state.m_nPieceKinds = PK_GRAIN_LINE;
        state.m_nSizeFilter = b;
        // The two grain line searches run without the Ctrl flag; the search for piece points below
        // gets the flags as they came.
        const UINT noCtrl = flags & ~MK_CONTROL;
        int found = CTKSTool::OnMouseMove(noCtrl, pt);
        // The base size is tried first, so where grain lines of several sizes lie close together
        // the base one wins. Size -1 then widens the search to the other sizes.
        if (!found) {
            state.m_nSizeFilter = -1;
            found = CTKSTool::OnMouseMove(noCtrl, pt);
        }
        if (!found) {
            state.m_nDetailMask = kDetailPiecePoints;
            state.m_nSizeFilter = b;
            found = CTKSTool::OnMouseMove(flags, pt);
        }
        return found;
    }
    if (m_nStep == kTextPosition || m_nStep == kSecondPoint) {
        // The second position has to belong to the piece of the first click, so other pieces are
        // filtered out.
        state.SetPieceFilter(m_pPiece);
        state.m_nDetailMask = kDetailPiecePoints;
        state.m_nSizeFilter = -1;
        int found = CTKSTool::OnMouseMove(flags, pt);
        CPickInfo& pick = state.m_Pick;
        // With nothing to snap to, the bare cursor position becomes the pick, in the piece's own
        // coordinates and in the base size.
        if (!found || pick.m_nKind == PICK_NONE) {
            pick.Clear();
            pick.m_nKind = PICK_FREE;
            pick.m_nSize = b;
            pick.m_pt = m_pPiece->ScreenToPattern(pt.x, pt.y);
            pick.m_pPiece = m_pPiece;
            found = 1;
        }
        // Draw reads these members, so the preview follows the cursor before the click.
        if (m_nStep == kTextPosition) m_ptTextEnd = pick.m_pt;
        else m_SecondPick = pick;
        return found;
    }
    return 0;
}

// Shifts both ends by the same offset, which keeps the line's length and direction in each size it
// touches.
void CTGrainLine::MoveEnds(CSize offset) {
    CGGrainLine* grain = GrainLineOf(m_pPiece);
    if (!grain) return;
    CGDPPoint *p1 = nullptr, *p2 = nullptr;
    grain->GetEnds(&p1, &p2);
    const CGStyle* style = GetStyle();
    // Dragging the base size carries the other sizes along, unless matching is limited to one
    // size. Dragging a line of another size moves that size alone.
    const bool everySize = !g_MatchOneSize && m_nHitSize == BaseSize();
    for (CGDPPoint* p : {p1, p2}) {
        if (!p) continue;
        for (int s = 0; style && s < style->GetSizeCount() && s < p->GetPosCount(); ++s) {
            if (!everySize && s != m_nHitSize) continue;
            const CPoint q = p->GetPos(s);
            p->SetPos(s, q.x + offset.cx, q.y + offset.cy);
        }
        m_pPiece->UpdateCtrlPoint(p);
    }
}

int CTGrainLine::OnMouseMove(UINT flags, CPoint pt) {
    int found = 0;
    // During a drag or a move this edits the piece directly on each mouse move; no picking takes
    // place and 0 is returned.
    if (m_nStep == kDragEnd && m_pPiece && m_pDragEnd) {
        CPoint foot;
        // The cursor is projected onto the line's original course, stored when the drag began, so
        // the end slides along it and the direction does not change.
        FootOnLinePt(m_pPiece->ScreenToPattern(pt.x, pt.y), m_dLineA, m_dLineB, m_dLineC, foot);
        if (!g_MatchOneSize && m_nHitSize == BaseSize()) {
            // The grading stays: every size moves as the base size does.
            MovePoint(m_pDragEnd, m_nHitSize, foot.x, foot.y);
        } else {
            m_pDragEnd->SetPos(m_nHitSize, foot.x, foot.y);
        }
        m_pPiece->UpdateCtrlPoint(m_pDragEnd);
        Redraw();
    } else if (m_nStep == kMoveLine && m_pPiece) {
        const CPoint c = m_pPiece->ScreenToPattern(pt.x, pt.y);
        MoveEnds(CSize(c.x - m_ptLastCursor.x, c.y - m_ptLastCursor.y));
        // The offset is measured from the previous mouse position, so this must be updated after
        // each move or the earlier shifts would be added again.
        m_ptLastCursor = c;
        Redraw();
    } else {
        found = PickForStep(flags, pt);
    }
    SetPrompt(m_nStep == kSecondPoint ? IDS_PROMPT_GRAIN_LINE_SECOND : IDS_PROMPT_GRAIN_LINE);
    SetCursorId((flags & MK_SHIFT) ? kCursorGrainLineText : kCursorGrainLine);
    RedrawToolGraphics();
    return found;
}

int CTGrainLine::OnLButtonDown(UINT flags, CPoint pt) {
    // The second click ends a drag or move. The ends already stand where the last mouse move put
    // them, and the undo entry of the first click covers the whole gesture.
    if (m_nStep == kDragEnd || m_nStep == kMoveLine) {
        Reset();
        Redraw();
        return 1;
    }
    // Picks afresh at the click position, so the step does not depend on an earlier mouse move
    // having passed there.
    if (!OnMouseMove(flags, pt)) return 0;
    const CPickInfo pick = m_PickState.m_Pick;
    if (m_nStep == kIdle) {
        if (!pick.m_pPiece) return 0;
        // Pushed before anything changes. The later clicks of the same gesture add no entry of
        // their own.
        SaveUndo();
        m_pPiece = pick.m_pPiece;
        const CPoint cursor = m_pPiece->ScreenToPattern(pt.x, pt.y);
        if (flags & MK_SHIFT) {
            m_ptTextStart = m_ptTextEnd = cursor;
            m_nStep = kTextPosition;
        } else if (pick.m_nKind == PICK_PIECE_ELEMENT && dynamic_cast<CGGrainLine*>(pick.m_pHost)) {
            auto* grain = static_cast<CGGrainLine*>(pick.m_pHost);
            CGDPPoint *p1 = nullptr, *p2 = nullptr;
            grain->GetEnds(&p1, &p2);
            m_nHitSize = pick.m_nSize;
            const CPoint a = p1->GetPos(m_nHitSize), b = p2->GetPos(m_nHitSize);
            const double d1 = std::hypot(double(a.x - cursor.x), double(a.y - cursor.y));
            const double d2 = std::hypot(double(b.x - cursor.x), double(b.y - cursor.y));
            // The pick radius is scaled by the view to match the distances above, which are in
            // piece coordinates.
            const double tol = GetStyle()->GetViewScale() * g_PickRadius;
            // The nearer end within the tolerance is dragged; equal distances
            // drag the second.
            if (d1 < d2 && d1 < tol) m_pDragEnd = p1;
            else if (d2 <= d1 && d2 < tol) m_pDragEnd = p2;
            if (m_pDragEnd) {
                m_nStep = kDragEnd;
                // The line is fixed from both ends before either one moves; the mouse-move step
                // projects onto it.
                GetLineCoefficients(a, b, m_dLineA, m_dLineB, m_dLineC);
            } else {
                m_nStep = kMoveLine;
                m_ptLastCursor = cursor;
            }
        } else {
            // The question comes after the undo entry was pushed, so a No has to take that entry
            // back.
            if (!ShrinkageAllows(m_pPiece)) {
                Reset();
                RollBack();
                return 1;
            }
            // Both picks start equal, so the preview has zero length until the mouse moves.
            m_FirstPick = m_SecondPick = pick;
            m_nStep = kSecondPoint;
        }
    } else if (m_nStep == kSecondPoint) {
        m_SecondPick = pick;
        CGPattern* piece = m_pPiece;
        piece->CreateGrainlineAlong(m_FirstPick.m_pt.x, m_FirstPick.m_pt.y, m_SecondPick.m_pt.x, m_SecondPick.m_pt.y,
                                    kGrainFraction);
        // The new line's base size positions are copied to the other sizes, so it starts without
        // grading.
        if (CGGrainLine* grain = GrainLineOf(piece)) {
            CGDPPoint *p1 = nullptr, *p2 = nullptr;
            grain->GetEnds(&p1, &p2);
            if (p1 && p2) SetEndsEverywhere(grain, p1->GetPos(BaseSize()), p2->GetPos(BaseSize()));
        }
        Reset();
    } else if (m_nStep == kTextPosition) {
        m_ptTextEnd = m_pPiece->ScreenToPattern(pt.x, pt.y);
        const int u = GetStyle()->GetUnitsPerMM();
        CGGrainLine* grain = GrainLineOf(m_pPiece);
        // The text line must be longer than 1 mm after rounding. With 100 units per mm, a distance
        // of 100.4 rounds to 100 and is ignored, while 100.6 rounds to 101 and is taken.
        if (grain && std::lround(std::hypot(double(m_ptTextEnd.x - m_ptTextStart.x),
                                            double(m_ptTextEnd.y - m_ptTextStart.y))) > u) {
            CGDPPoint *first = nullptr, *second = nullptr;
            grain->GetEndRefs(&first, &second);
            // Existing reference points are moved in place; a new pair is made if either is
            // missing.
            if (first && second) {
                first->SetPos(-1, m_ptTextStart.x, m_ptTextStart.y);
                second->SetPos(-1, m_ptTextEnd.x, m_ptTextEnd.y);
                m_pPiece->UpdateCtrlPoint(first);
                m_pPiece->UpdateCtrlPoint(second);
            } else {
                CPickInfo free;
                free.m_nKind = PICK_FREE;
                free.m_pPiece = m_pPiece;
                free.m_nSize = BaseSize();
                free.m_pt = m_ptTextStart;
                first = free.MakePoint();
                free.m_pt = m_ptTextEnd;
                second = free.MakePoint();
            }
            grain->SetEndRefs(first, second);
            grain->SetModified(-1);
        }
        Reset();
    }
    Redraw();
    return 1;
}

// Right click with a grain line: while a second point is awaited it opens the rotation dialog,
// with Shift it switches the text direction, and otherwise it turns the line by the 45-degree rule
// and refits it.
int CTGrainLine::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_nStep == kDragEnd || m_nStep == kMoveLine || m_nStep == kTextPosition) return 0;
    if (!OnMouseMove(flags, pt) || !m_PickState.m_Pick.m_pPiece) {
        CTKSTool::OnRButtonDown(flags, pt);
        return 0;
    }
    CGPattern* piece = m_PickState.m_Pick.m_pPiece;
    // A new line's entry was pushed at its first point.
    if (m_nStep != kSecondPoint) SaveUndo();
    CGGrainLine* grain = GrainLineOf(piece);
    bool changed = grain != nullptr;
    // The new line begun with the left click is dropped here, and the grain line the piece already
    // has is turned instead.
    if (m_nStep == kSecondPoint) {
        changed = grain && RotateByDialog(grain);
    } else if (flags & MK_SHIFT) {
        if (grain) {
            grain->SetTextAcross(!grain->GetTextAcross());
            // Switching the direction also removes the text's reference points.
            grain->SetEndRefs(nullptr, nullptr);
            grain->SetModified(-1);
        }
    } else if (grain && (changed = ShrinkageAllows(piece))) {
        TurnGrainLine45(grain);
        FitGrainLineToBorder(grain);
        grain->SetModified(-1);
    }
    // The tool lets go of its piece pointers before the model may be rolled back.
    Reset();
    // Nothing changed (no grain line, No, the dialog cancelled): no empty step.
    if (!changed) RollBack();
    Redraw();
    return 1;
}

// Turns the line about its middle by the dialog's angle, in radians, then refits it to the border.
// False means nothing was changed, and the caller then rolls back.
bool CTGrainLine::RotateByDialog(CGGrainLine* grain) {
    CRotateGrainDlg dlg;
    if (dlg.DoModal() != IDOK) return false;
    CGDPPoint *e1 = nullptr, *e2 = nullptr;
    grain->GetEnds(&e1, &e2);
    if (!e1 || !e2) return false;
    const int b = BaseSize();
    const CPoint p1 = e1->GetPos(b), p2 = e2->GetPos(b);
    const double length = std::lround(std::hypot(double(p2.x - p1.x), double(p2.y - p1.y)));
    const CPoint m = RoundedMidpoint(p1, p2);
    const double a = LineAngle(p1, p2) + dlg.m_dAngle;
    const CPoint q(p1.x + static_cast<int>(std::lround(std::cos(a) * length)),
                   p1.y + static_cast<int>(std::lround(std::sin(a) * length)));
    const CPoint m2 = RoundedMidpoint(p1, q);
    // The far end is first turned about p1, then both ends are shifted to bring the middle back.
    // For (0,0)-(100,0) and a quarter turn, q is (0,100), the middle went from (50,0) to (0,50),
    // and the shift (50,-50) gives (50,-50)-(50,50).
    const CSize d(m.x - m2.x, m.y - m2.y);
    SetEndsEverywhere(grain, p1 + d, q + d);
    FitGrainLineToBorder(grain);
    return true;
}

// A line lying on none of the four directions snaps to the nearest one; a line already on one
// turns by 45 degrees. Repeated right clicks therefore step through the directions.
void CTGrainLine::TurnGrainLine45(CGGrainLine* grain) {
    CGPattern* piece = grain->GetPattern();
    CGDPPoint *e1 = nullptr, *e2 = nullptr;
    grain->GetEnds(&e1, &e2);
    if (!piece || !e1 || !e2) return;
    const int b = BaseSize();
    const int u = piece->GetStyle()->GetUnitsPerMM();
    // A tenth of a millimetre, which absorbs the rounding of coordinates when testing whether the
    // line already lies on a direction.
    const double tol = 0.1 * u;
    const CPlacement placement = piece->GetPlacement();
    // The directions are judged as the piece is placed, not in its own coordinates, so a rotated
    // piece still gets a line straight or diagonal in the view. The result is converted back at
    // the end.
    CPoint p1 = placement.Apply(e1->GetPos(b));
    const CPoint p2w = placement.Apply(e2->GetPos(b));
    const CPoint m = RoundedMidpoint(p1, p2w);
    // The two diagonals, the X axis and the Y axis through the middle.
    const CPoint directions[4] = {{m.x + u, m.y - u}, {m.x + u, m.y}, {m.x + u, m.y + u}, {m.x, m.y + u}};
    int along = -1, nearest = 0;
    double best = DBL_MAX;
    CPoint feet[4];
    for (int i = 0; i < 4; ++i) {
        FootOnLinePts(m, directions[i], p1, feet[i]);
        const double d = std::hypot(double(feet[i].x - p1.x), double(feet[i].y - p1.y));
        if (d < tol && along < 0) along = i;
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    // With the middle at (0,0) and p1 at (1000,200), the X axis is nearest at distance 200, so p1
    // becomes (1000,0). The next turn finds it on the axis and rotates it to a diagonal.
    if (along >= 0) RotatePointInPlace(p1, m, std::sin(M_PI / 4), std::cos(M_PI / 4));
    else p1 = feet[nearest];
    // Mirroring p1 through the middle keeps the middle in place and the ends in line with it.
    const CPoint p2(2 * m.x - p1.x, 2 * m.y - p1.y);
    SetEndsEverywhere(grain, placement.Invert(p1), placement.Invert(p2));
}

// Centres the line between its outermost crossings with the base size border and sets its length
// from their distance. The direction stays; without a border or two crossings the line is left as
// it was.
void CTGrainLine::FitGrainLineToBorder(CGGrainLine* grain) {
    CGPattern* piece = grain->GetPattern();
    CGDPPoint *e1 = nullptr, *e2 = nullptr;
    grain->GetEnds(&e1, &e2);
    CGPPrimitive* found = nullptr;
    if (!piece || !e1 || !e2 || !piece->FindInSize(BaseSize(), PK_BORDER, &found)) return;
    auto* border = dynamic_cast<CGPCurve*>(found);
    if (!border) return;
    const int b = BaseSize();
    CPointList outline;
    border->GetPolyline(b, &outline);
    // The outline is closed, since a crossing on the stretch from last to first point would
    // otherwise be missed.
    if (outline.GetCount() > 0 && outline.GetTail() != outline.GetHead()) outline.AddTail(outline.GetHead());
    const CPoint p1 = e1->GetPos(b), p2 = e2->GetPos(b);
    CPointList crossings;
    // Coinciding ends give no direction to intersect along.
    if (outline.GetCount() <= 2 || p1 == p2) return;
    IntersectLine2PPolyline(p1.x, p1.y, p2.x, p2.y, outline, crossings);
    if (crossings.GetCount() <= 1) return;
    CPoint s = crossings.GetHead(), e = s;
    double lo = DBL_MAX, hi = -DBL_MAX;
    for (POSITION pos = crossings.GetHeadPosition(); pos;) {
        const CPoint c = crossings.GetNext(pos);
        // The parameter grows from p1 towards p2, so s ends up on p1's side and the line keeps its
        // orientation. Crossings in between, as on a concave border, are ignored.
        const double t = SegmentParameter(c, p1, p2);
        if (t < lo) {
            lo = t;
            s = c;
        }
        if (t > hi) {
            hi = t;
            e = c;
        }
    }
    // Crossings 1000 apart give a half length of 309, so the ends lie 191 and 809 from the first
    // crossing.
    const double half = std::hypot(double(e.x - s.x), double(e.y - s.y)) * kGrainFraction / 2.0;
    const CPoint m = RoundedMidpoint(s, e);
    SetEndsEverywhere(grain, PointTowards(m, s, half), PointTowards(m, e, half));
}

// The ends being dragged are already in the model, so the grain line itself is highlighted; the
// other two steps have nothing there yet and draw a segment from the stored positions.
void CTGrainLine::Draw(CDC* dc) {
    const float width = g_LineThickness + 1.0f;
    if ((m_nStep == kDragEnd || m_nStep == kMoveLine) && m_pPiece) {
        if (CGGrainLine* grain = GrainLineOf(m_pPiece)) HighlightPrimitive(dc, grain, BaseSize(), false, g_MarkColor1);
    } else if (m_nStep == kTextPosition && m_pPiece) {
        CPointList segment;
        segment.AddTail(m_ptTextStart);
        segment.AddTail(m_ptTextEnd);
        DrawPointList(m_pPiece, dc, segment, 0, width, g_MarkColor2);
    } else if (m_nStep == kSecondPoint && m_pPiece) {
        CPointList segment;
        segment.AddTail(m_FirstPick.m_pt);
        segment.AddTail(m_SecondPick.m_pt);
        DrawPointList(m_pPiece, dc, segment, 0, width, g_MarkColor1);
    }
    CTKSTool::Draw(dc);
}
