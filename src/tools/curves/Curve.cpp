// The line tool: picks, the rubber band, the straight-segment mode, typed
// lengths, the two dialogs and the line it leaves in the style.
#include "tools/curves/Curve.h"

#include "tools/curves/ArcConLine.h"
#include "tools/curves/AngleLine.h"


#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/Splines.h"
#include "model/CurrentUnits.h"
#include "model/edit/ElementUpdate.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/LengthDlg.h"
#include "tooldialogs/MoveAmountDlg.h"

#include <cmath>
#include <numbers>

namespace {
constexpr int kCursorCurve = 586;
constexpr int kCursorCorner = 587;
constexpr int kCursorStraight = 624;
}  // namespace

// Construction runs the class's own Reset, so the tool begins with no points. m_bStraightMode gets
// its 0 from the member initialiser instead, because Reset leaves it alone.
CTCurve::CTCurve() {
    CTCurve::Reset();
}

// m_Picks and m_PointTypes are parallel lists and must be emptied together, along with the preview
// built from them. m_bStraightMode is deliberately outside this list: the mode chosen with the
// right button carries over from one line to the next.
void CTCurve::Reset() {
    CTKSTool::Reset();
    m_Preview.RemoveAll();
    m_Picks.clear();
    m_PointTypes.clear();
    m_bClickedSinceShift = 0;
    m_bLengthDlgOpen = 0;
    m_bOffsetDlgOpen = 0;
    m_bShiftDown = 0;
}

void CTCurve::Cancel() {
    Reset();
    // The picks and the preview were the tool's own: the style is as it was.
    RedrawToolGraphics();
}

// Points of the same area pass through unchanged. Others go through work coordinates: out of the
// pick's own piece if it has one, then into the first point's piece if that exists. A null piece
// means the drafting area, whose points count as work coordinates already.
CPoint CTCurve::InFirstFrame(const CPickInfo& pick) const {
    CGPattern* first = FirstPiece();
    if (pick.m_pPiece == first) return pick.m_pt;
    const CPoint work = pick.m_pPiece ? PatternToWorkPoint(pick.m_pPiece, pick.m_pt.x, pick.m_pt.y) : pick.m_pt;
    return first ? WorkToPatternPoint(first, work.x, work.y) : work;
}

// ---- mouse moves.

int CTCurve::OnMouseMove(UINT flags, CPoint pt) {
    CPickInfo& pick = m_PickState.m_Pick;
    int result = 0;
    // While the length dialog is open the cursor no longer steers the pick. The position comes
    // from m_ptPlaced, and the preview and texts below are still rebuilt from it.
    if (m_bLengthDlgOpen) {
        // The length dialog hands in the point in the first point's frame.
        if (m_bPlacing) pick.m_pt = m_ptPlaced;
    } else {
        SetCursorId(m_bStraightMode ? kCursorStraight : (flags & MK_SHIFT) ? kCursorCorner : kCursorCurve);
        // The 45-degree hold needs a placed first point to measure from, so the first click in
        // straight mode still uses the ordinary pick below.
        if (m_bStraightMode && m_nStep == 1) {
            result = StraightMove(pt);
        } else {
            m_PickState.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
            m_PickState.m_nDetailMask = 0x4C7;
            m_PickState.m_nPieceKinds = 0x60B;
            if (m_nStep > 0) {
                // Every point of a line is taken in its first point's area.
                m_PickState.m_pPieceFilter = nullptr;
                // The first point decides the area for the whole line: pieces if it lies on one,
                // the drafting area otherwise.
                m_PickState.m_nKindMask = FirstPiece() ? PICK_AREA_PIECES : PICK_AREA_DRAFTING;
            }
            result = CTKSTool::OnMouseMove(flags, pt);
            // When the open search finds nothing for a line on a piece, the same move is tried
            // again with the search held to the first point's piece.
            if (!result && m_nStep > 0 && FirstPiece()) {
                m_PickState.SetPieceFilter(FirstPiece());
                result = CTKSTool::OnMouseMove(flags, pt);
            }
            SnapPickToHoleAnchor(true, &pt);
        }
    }
    // The order matters: the preview is built from the final pick, and the texts then measure that
    // preview to show the length.
    BuildPreview();
    FillTexts(pt);
    // The pick, the preview and the texts are the tool's own graphics.
    RedrawToolGraphics();
    // A zero result while the length dialog is open also makes OnLButtonDown turn clicks away,
    // since it goes on only after a successful move.
    return m_bLengthDlgOpen ? 0 : result;
}

// Replaces the texts at the cursor. With a straight segment pending there is one length, the typed
// one if something was typed; otherwise the length of the preview is shown once a point is placed,
// and a distance is added when the pick lies on a line.
void CTCurve::FillTexts(CPoint pt) {
    CGStyle* style = GetStyle();
    if (!style) return;
    const CPickInfo& pick = m_PickState.m_Pick;
    const CPoint at = style->ScreenToModel(pt);
    const int upm = style->GetUnitsPerMM();
    ClearCursorTexts();
    CCursorText text;
    if (m_bStraightMode && m_nStep == 1) {
        if (m_strTyped.empty()) {
            text.SetLengthText(" L=", PolylineLength(m_Preview), upm);
        } else {
            text.m_strText = " L=" + m_strTyped;
            text.m_bHighlight = 1;
        }
        AddCursorText(at.x, at.y, text);
        return;
    }
    if (m_nStep > 0) {
        text.SetLengthText(" L=", PolylineLength(m_Preview), upm);
        AddCursorText(at.x, at.y, text);
    }
    if (pick.m_nKind == PICK_ON_LINE || pick.m_nKind == PICK_ON_LINE_RATIO) {
        CCursorText d;
        d.m_strText = " D=" + (m_strTyped.empty() ? LengthToTextCurrent(pick.m_nDistance, upm) : m_strTyped);
        d.m_bHighlight = 1;
        AddCursorText(at.x, at.y, d);
    }
}

// Holds the second point to the nearest of eight directions, judged on the screen so that a turned
// piece still gives directions that look straight to the user. The result replaces the current
// pick, as a free point or as a point on a line. Returns 0 when there is no style or no first
// point.
int CTCurve::StraightMove(CPoint pt) {
    CGStyle* style = GetStyle();
    if (!style || m_Picks.empty()) return 0;
    const CPickInfo first = m_Picks.front();
    CGPattern* piece = first.m_pPiece;
    const CPoint a = first.m_pt;
    m_PickState.Reset();
    const CPoint as = piece ? piece->PatternToScreen(a.x, a.y) : style->ModelToScreen(a);
    double angle = GetLineAngle(as, pt) * 180.0 / std::numbers::pi;
    // The angle is rounded to a multiple of 45 and the modulo folds a full turn back to zero. For
    // example 100 degrees gives 2.2, so 2 and 90 degrees; 350 gives 7.8, so 8, then 360, which
    // becomes 0.
    const int d = 45 * RoundClamp(AngleInFirstTurn(angle, 360.0) / 45.0) % 360;
    CPoint p = pt;
    if (d == 0 || d == 180) {
        p = CPoint(pt.x, as.y);
    } else if (d == 90 || d == 270) {
        p = CPoint(as.x, pt.y);
    } else {
        // The diagonal through the first point is written as x + b*y + c = 0, and the cursor drops
        // onto it at a right angle. From (100,100) with the cursor at (160,140) the direction is
        // 45 degrees, b is -1, c is 0, and the foot is (150,150).
        const double b = (d == 45 || d == 225) ? -1.0 : 1.0;
        FootOnLinePt(pt, 1.0, b, -1.0 * as.x - b * as.y, p);
    }
    const CPoint back = piece ? piece->ScreenToPattern(p.x, p.y) : style->ScreenToModel(p);
    // Only the distance is taken from the projected point. The offset is then rebuilt from the
    // exact direction, so converting through whole pixels can't tilt the segment. A distance of
    // 141 at 45 degrees gives an offset of (100,100).
    const double s = PointDistance(a, back);
    const double rad = d * std::numbers::pi / 180.0;
    CPoint offset(RoundClamp(s * std::cos(rad)), RoundClamp(s * std::sin(rad)));
    // The direction was found along the screen's axes, so on a piece the offset must be turned
    // back into the piece's own frame before it is added to the first point.
    if (piece) piece->UnrotateXY(offset.x, offset.y, &offset.x, &offset.y);
    CPoint end(a.x + offset.x, a.y + offset.y);

    // The end snaps to the nearest crossing of its ray with a line under it.
    m_PickState.SetPieceFilter(piece);
    m_PickState.m_nDetailMask = PD_ON_LINE;
    CPickInfo& pick = m_PickState.m_Pick;
    // The line search runs at the projected position, not at the raw cursor, so that a line is
    // found where the held segment really ends.
    CTKSTool::OnMouseMove(0, p);
    int kind = PICK_FREE;
    if (pick.m_nKind == PICK_ON_LINE) {
        CPointList line;
        if (pick.m_Line1.m_pLine && !pick.m_Line1.m_pCurve) pick.m_Line1.m_pLine->BuildSizePolyline(pick.m_nSize, &line);
        else line = pick.m_Line1.m_Polyline;
        CPointList crossings;
        // The picked point itself may lie off the ray, so it is not used. The crossings of the ray
        // with the line are computed and the one closest to the held end wins, which keeps the
        // segment in its direction.
        if (IntersectRayPolyline(a.x, a.y, end.x, end.y, line, crossings) > 0 && crossings.GetCount() > 0) {
            CPoint best = end;
            int bestDistance = -1;
            for (POSITION pos = crossings.GetHeadPosition(); pos;) {
                const CPoint c = crossings.GetNext(pos);
                const int dist = PointDistance(c, end);
                if (bestDistance < 0 || dist < bestDistance) {
                    bestDistance = dist;
                    best = c;
                }
            }
            end = best;
            kind = PICK_ON_LINE;
        }
    }
    // The search above has overwritten the pick, so kind, point and piece are set again here.
    // Without a crossing the kind goes back to free, which is what lets OnLButtonDown offer the
    // length dialog.
    pick.m_nKind = kind;
    pick.m_pt = end;
    pick.m_pPiece = piece;
    return 1;
}

// ---- the rubber band.

void CTCurve::BuildPreview() {
    m_Preview.RemoveAll();
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_nStep <= 1) {
        if (m_Picks.empty()) return;
        m_Preview.AddTail(m_Picks.front().m_pt);
        // The second point is left out while the pick still sits on the first, so no segment of
        // zero length is shown.
        if (m_nStep == 1 && !(pick.m_pt == m_Picks.front().m_pt && pick.m_pPiece == m_Picks.front().m_pPiece) &&
            pick.m_nKind != PICK_NONE)
            m_Preview.AddTail(InFirstFrame(pick));
        return;
    }
    CGStyle* style = GetStyle();
    // The spline tolerance is 0.05 mm in model units: at 100 units per millimetre it is 5.
    const double tol = 0.05 * (style ? style->GetUnitsPerMM() : 10);
    const CPickInfo& last = m_Picks.back();
    const bool temporary = pick.m_nKind != PICK_NONE && !(pick.m_pt == last.m_pt && pick.m_pPiece == last.m_pPiece);
    if (temporary) {
        // The cursor's pick joins the lists as a corner for the time of this call, so the loop
        // treats it like a placed point. The reference to the last pick must not be used after
        // this, since growing the vector may move its elements.
        m_Picks.push_back(pick);
        m_PointTypes.push_back(0);
    }
    CPointList run, spline;
    // A run that yields no spline adds nothing to the preview. The spline list is emptied first
    // because it is shared by all calls.
    auto flushSpline = [&] {
        spline.RemoveAll();
        if (MakeSplineThroughPoints(run, 0, tol, spline, 0) && spline.GetCount() > 0) m_Preview.AddTail(spline);
    };
    int prevType = m_PointTypes.front();
    CPoint prevPoint;
    // Gathers neighbouring points into runs, straight or smooth. With points A B C D E of types 0
    // 0 1 1 0, C closes the straight run A B and opens a new one at B; E joins that run and closes
    // it, giving one spline through B C D E.
    for (std::size_t i = 0; i < m_Picks.size(); ++i) {
        const CPoint point = InFirstFrame(m_Picks[i]);
        const int type = m_PointTypes[i];
        const int p = i == 0 ? type : prevType;
        if (run.GetCount() < 2 || p == type) {
            // Two points make a plain segment whatever their types, so a run takes its second
            // point without comparing.
            run.AddTail(point);
        } else if (p == 1 && type == 0) {
            // The corner ends the spline and belongs to it, and also starts the next run, so the
            // two parts meet there.
            run.AddTail(point);
            flushSpline();
            run.RemoveAll();
            run.AddTail(point);
        } else {
            m_Preview.AddTail(run);
            run.RemoveAll();
            // The smooth part starts at the last corner, not at the first curve point, otherwise
            // the step between them would be missing.
            run.AddTail(prevPoint);
            run.AddTail(point);
        }
        prevType = type;
        prevPoint = point;
    }
    if (run.GetCount() >= 2) {
        // A spline needs a curve point at the end of the run and at least three points; anything
        // less is drawn as straight segments.
        if (prevType == 1 && run.GetCount() >= 3) flushSpline();
        else m_Preview.AddTail(run);
    }
    // Takes the temporary point off again. This relies on m_nStep equalling the number of placed
    // points, so code that adds or removes a pick must keep the two in step.
    if (static_cast<int>(m_Picks.size()) > m_nStep) {
        m_Picks.pop_back();
        m_PointTypes.pop_back();
    }
}

// ---- clicks and keys.

int CTCurve::OnLButtonDown(UINT flags, CPoint pt) {
    // Noted before anything can fail, so that releasing Shift after a Shift-click does not also
    // toggle the last point.
    m_bClickedSinceShift = 1;
    if (!OnMouseMove(flags, pt)) return 0;
    CPickInfo& pick = m_PickState.m_Pick;
    if (!(m_bStraightMode && m_nStep == 1)) {
        // Read before the base tool handles the click, so the test further down does not depend on
        // what that call does with the typed text.
        const bool typed = !m_strTyped.empty();
        if (!CTKSTool::OnLButtonDown(flags, pt)) return 0;
        m_Picks.push_back(pick);
        m_PointTypes.push_back((flags & MK_SHIFT) ? 0 : 1);
        ++m_nStep;
        if (typed && !m_bStraightMode) {
            // The rubber band and the texts follow the typed position.
            PlacePickPoint(pick.m_pt);
        }
        Redraw();
        return 1;
    }
    if (!m_strTyped.empty()) {
        OnConfirm();
    } else if (pick.m_nKind == PICK_FREE && g_UseSizeDialog) {
        const CPoint start = m_Picks.front().m_pt;
        // The flag stays set exactly as long as the dialog runs; during that time OnMouseMove
        // takes positions from the dialog. On OK the pick is therefore read afresh, as the dialog
        // may have moved it.
        m_bLengthDlgOpen = 1;
        const int answer = RunLengthDialog(start, pick.m_pt);
        m_bLengthDlgOpen = 0;
        if (answer == IDOK) {
            FinishStraight(m_PickState.m_Pick);
        } else {
            Reset();
            Redraw();
        }
    } else if (pick.m_nKind == PICK_FREE || pick.m_nKind == PICK_ON_LINE || pick.m_nKind == PICK_ON_LINE_RATIO) {
        FinishStraight(pick);
    }
    return 1;
}

// The pick is copied into the list before Finish, whose Reset would otherwise clear the state it
// came from. The step goes up with it to match the number of points.
void CTCurve::FinishStraight(const CPickInfo& second) {
    m_Picks.push_back(second);
    m_PointTypes.assign(2, 0);
    ++m_nStep;
    Finish();
}

int CTCurve::RunLengthDialog(CPoint start, CPoint end) {
    return CLengthDlg::Run(this, start, end);
}

// The answer is stored just on OK. Moves made while the dialog is open reach m_szDialogOffset
// through MoveToPoint.
int CTCurve::RunLengthAngleDialog(CSize offset) {
    CMoveAmountDlg dlg(this, IDD_LENGTH_ANGLE);
    dlg.m_nX = offset.cx;
    dlg.m_nY = offset.cy;
    const int result = dlg.DoModal();
    if (result == IDOK) m_szDialogOffset = CSize(dlg.m_nX, dlg.m_nY);
    return result;
}

// Ends a straight segment at the typed length. The cursor supplies just the direction, so a cursor
// on the first point, or a length of zero, is refused with 0. The sign of the length is dropped.
int CTCurve::OnConfirm() {
    if (!(m_bStraightMode && m_nStep == 1) || m_Picks.empty()) return 0;
    CGStyle* style = GetStyle();
    if (!style) return 0;
    const int length = m_strTyped.empty() ? 0 : std::abs(TextToLengthCurrent(m_strTyped));
    const CPickInfo& first = m_Picks.front();
    const CPoint a = first.m_pt, c = m_PickState.m_Pick.m_pt;
    if (length <= 0 || a == c) return 0;
    CGPattern* piece = first.m_pPiece;
    const CPoint as = piece ? piece->PatternToScreen(a.x, a.y) : a;
    const CPoint cs = piece ? piece->PatternToScreen(c.x, c.y) : c;
    const double angle = RoundClamp(GetLineAngle(as, cs) * 180.0 / std::numbers::pi / 45.0) * 45.0;
    const double rad = angle * std::numbers::pi / 180.0;
    // A typed length of 500 units at 45 degrees gives an offset of (354,354) after rounding, which
    // is then turned into the piece's frame where there is one.
    CPoint offset(RoundClamp(length * std::cos(rad)), RoundClamp(length * std::sin(rad)));
    if (piece) piece->UnrotateXY(offset.x, offset.y, &offset.x, &offset.y);
    CPickInfo second = m_PickState.m_Pick;
    second.m_pt = CPoint(a.x + offset.x, a.y + offset.y);
    m_strTyped.clear();
    FinishStraight(second);
    return 1;
}

int CTCurve::OnShiftDown() {
    // A held key repeats its down message. Without this guard a repeat after a Shift-click would
    // clear the click flag, and releasing Shift would then toggle the point just placed.
    if (!m_bShiftDown) {
        if (m_nStep > 0) SetCursorId(kCursorCorner);
        m_bClickedSinceShift = 0;
        // Shift changes the kind of the next point: only the tool's graphics.
        RedrawToolGraphics();
        m_bShiftDown = 1;
    }
    return CTKSTool::OnShiftDown();
}

// Shift pressed and released without a click switches the last placed point between curve and
// corner, and the preview follows at once.
int CTCurve::OnShiftUp() {
    if (m_nStep > 0 && !m_bClickedSinceShift && !m_PointTypes.empty()) {
        m_PointTypes.back() = m_PointTypes.back() ? 0 : 1;
        BuildPreview();
    }
    m_bClickedSinceShift = 0;
    m_bShiftDown = 0;
    SetCursorId(kCursorCurve);
    // The toggled point is still the tool's own: the preview alone changed.
    RedrawToolGraphics();
    return 1;
}

// The meaning depends on the step: before the first point it is the base tool's, after one point
// it switches straight mode, and from two points on it ends the line.
int CTCurve::OnRButtonDown(UINT flags, CPoint pt) {
    m_bClickedSinceShift = 1;
    if (m_nStep == 0) return CTKSTool::OnRButtonDown(flags, pt);
    if (m_nStep == 1) {
        m_bStraightMode = !m_bStraightMode;
        m_strTyped.clear();
        m_bTypedInput = 1;
        OnMouseMove(flags, pt);
        return 1;
    }
    // The ends of a finished line are corners, whatever they were clicked as.
    m_PointTypes.front() = 0;
    m_PointTypes.back() = 0;
    if (m_nStep == 2 && m_Picks[1].m_nKind == PICK_FREE) {
        const CPoint a = m_Picks[0].m_pt, b = InFirstFrame(m_Picks[1]);
        m_Preview.RemoveAll();
        m_Preview.AddTail(a);
        m_Preview.AddTail(b);
        // The preview becomes the straight line to the pending end: the
        // tool's own graphics, the style is untouched until OK.
        RedrawToolGraphics();
        m_bOffsetDlgOpen = 1;
        // The dialog shows the offset along the view's axes.
        CSize offset(b.x - a.x, b.y - a.y);
        // The points are stored in the piece's frame, so the offset is turned for display here and
        // turned back by OffsetInPickFrame when the answer is applied.
        if (CGPattern* piece = FirstPiece()) {
            const CPoint turned = piece->RotatePoint(offset.cx, offset.cy);
            offset = CSize(turned.x, turned.y);
        }
        m_szDialogOffset = offset;
        const int answer = RunLengthAngleDialog(offset);
        m_bOffsetDlgOpen = 0;
        if (answer == IDOK) {
            const CSize inFrame = OffsetInPickFrame(m_Picks[0], m_szDialogOffset.cx, m_szDialogOffset.cy);
            // Starting from the first pick gives the new point the same piece and size. Its links
            // to a point, an element and a host are cleared, since the new position no longer
            // stands for any of them.
            CPickInfo second = m_Picks[0];
            second.m_nKind = PICK_FREE;
            second.m_pPoint = nullptr;
            second.m_pElement = nullptr;
            second.m_pHost = nullptr;
            second.m_pt = CPoint(a.x + inFrame.cx, a.y + inFrame.cy);
            m_Picks[1] = second;
            Finish();
        } else {
            // As Esc: the picks and the preview go, the style is as it was.
            Cancel();
        }
        return 1;
    }
    Finish();
    return 1;
}

int CTCurve::OnRButtonDblClk(UINT flags, CPoint pt) {
    m_bClickedSinceShift = 1;
    if (m_nStep == 1) {
        Finish();
        // The double click's first press toggled the mode; this undoes it.
        m_bStraightMode = !m_bStraightMode;
        return 1;
    }
    CTKSTool::OnRButtonDblClk(flags, pt);
    return 1;
}

// With the offset dialog open this is its live preview: the second point is recomputed from the
// first plus the given offset, so repeated calls don't add up. Otherwise the base tool handles the
// move.
void CTCurve::MoveToPoint(int dx, int dy) {
    if (!m_bOffsetDlgOpen || m_Picks.size() < 2) {
        CTKSTool::MoveToPoint(dx, dy);
        return;
    }
    m_szDialogOffset = CSize(dx, dy);
    const CSize inFrame = OffsetInPickFrame(m_Picks[0], dx, dy);
    CPickInfo second = m_Picks[0];
    second.m_nKind = PICK_FREE;
    second.m_pPoint = nullptr;
    second.m_pElement = nullptr;
    second.m_pHost = nullptr;
    second.m_pt = CPoint(m_Picks[0].m_pt.x + inFrame.cx, m_Picks[0].m_pt.y + inFrame.cy);
    m_Picks.back() = second;
    m_Preview.RemoveAll();
    m_Preview.AddTail(m_Picks[0].m_pt);
    m_Preview.AddTail(second.m_pt);
    // The dialog moves the pending point: nothing is in the style until OK.
    RedrawToolGraphics();
}

// ---- the result.

void CTCurve::Finish() {
    if (m_nStep <= 0 || m_Picks.empty()) return;
    CGStyle* style = GetStyle();
    if (!style) return;
    // Saved ahead of the first MakePoint, so that points created for the line belong to the same
    // undo step.
    SaveUndo();
    CTKSTool* owner = nullptr;
    void* result = nullptr;
    if (m_Picks.size() == 1) {
        CPickInfo& pick = m_Picks.front();
        if (CGDPPoint* point = pick.MakePoint()) {
            if (!pick.m_pPiece) {
                point->SetVisible(1);
            } else {
                CGPointMark* mark = CGPointMark::CGPointMarkWithPoint(pick.m_pPiece, point);
                pick.m_pPiece->AddPrimitive(mark);
                AddToAllSizes(mark);
            }
        }
    } else {
        CGPattern* piece = FirstPiece();
        CGDCtrlPointList nodes;
        for (std::size_t i = 0; i < m_Picks.size(); ++i) {
            CPickInfo record = m_Picks[i];
            // Only the position is carried over, because a link to a point of another area can't
            // serve as a node of this line.
            if (record.m_pPiece != piece) {
                // A point of another area lands in the first point's as a new free point.
                CPickInfo carried;
                carried.m_nKind = PICK_FREE;
                carried.m_pPiece = piece;
                carried.m_pt = InFirstFrame(record);
                carried.m_nSize = record.m_nSize;
                record = carried;
            }
            CGDPPoint* point = record.MakePoint();
            if (!point) continue;
            auto* node = new CGDCtrlPoint();
            node->m_nType = m_PointTypes[i] ? NODE_CURVE : NODE_CORNER;
            node->m_pPoint = point;
            nodes.AddTail(node);
        }
        if (nodes.IsEmpty()) {
            CTKSTool::Finish();
            Reset();
            Redraw();
            return;
        }
        nodes.GetHead()->m_nGrading = 1;
        nodes.GetTail()->m_nGrading = 1;
        CGDPLine* line = piece ? new CGDPLine(piece, g_LineColor, 0) : new CGDPLine(style, g_LineColor, 1);
        if (piece) piece->AddCtrlPoint(line);
        else style->AddCtrlPoint(line);
        // The count is tested because a single node is both head and tail. Closing depends on both
        // ends being the same design point, not merely on equal coordinates.
        if (nodes.GetCount() > 1 && nodes.GetHead()->m_pPoint == nodes.GetTail()->m_pPoint) line->SetClosed(1);
        line->SetLineType(g_LineStyle);
        line->SetLineWidth(g_LineKind);
        line->SetNodes(nodes);
        result = line;
        if (piece) {
            auto* curve = new CGAssistantCurve(piece, line);
            piece->AddPrimitive(curve);
            AddToAllSizes(curve);
            // An end is tied just to an outer or inner border of the line's own piece; a pick
            // hosted by anything else leaves that end without a primitive.
            auto borderOf = [piece](const CPickInfo& pick) -> CGPPrimitive* {
                if (pick.m_pPiece != piece || !pick.m_pHost) return nullptr;
                const int kind = pick.m_pHost->GetKind();
                return kind == PK_BORDER || kind == PK_INNER_BORDER ? pick.m_pHost : nullptr;
            };
            CGPPrimitive* startBorder = borderOf(m_Picks.front());
            CGPPrimitive* endBorder = borderOf(m_Picks.back());
            if (startBorder || endBorder) {
                CAssistantEnd start, end;
                start.m_nType = end.m_nType = TIE_FOLLOWS;
                start.m_pPrimitive = startBorder;
                end.m_pPrimitive = endBorder;
                curve->SetParams(start, end);
            }
            CSelItemList items;
            UpdateElementInSize(-1, curve, items);
            result = curve;
        }
        // The owner is taken out before the tool is cleared and called last, so it gets its result
        // when this tool is already idle and may be started again.
        owner = m_pOwner;
        m_pOwner = nullptr;
    }
    CTKSTool::Finish();
    Reset();
    Redraw();
    if (owner) owner->OnHelperResult(result);
}

// Removes the newest point with its type, keeping both lists and the step equal in length. Taking
// back the first point amounts to a cancel.
int CTCurve::UndoStep() {
    if (m_nStep > 0) {
        --m_nStep;
        if (!m_Picks.empty()) m_Picks.pop_back();
        if (!m_PointTypes.empty()) m_PointTypes.pop_back();
    }
    if (m_nStep <= 0) Cancel();
    else RedrawToolGraphics();
    return 0;
}

void CTCurve::Draw(CDC* dc) {
    if (m_nStep > 0) {
        for (const CPickInfo& pick : m_Picks)
            DrawDotMark(pick.m_pPiece, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointDotSize);
        DrawPointList(FirstPiece(), dc, m_Preview, 0, ToolLineWidth(), g_MarkColor1);
    }
    CTKSTool::Draw(dc);
}

CTCurve* StartNestedLineTool(CTKSTool* owner, const CPickInfo& first, CGPattern* piece, UINT flags, CPoint pt) {
    auto* curve = g_ToolHost ? dynamic_cast<CTCurve*>(g_ToolHost->GetToolForCommand(ID_TOOL_CURVE)) : nullptr;
    if (!curve || !piece) return nullptr;
    // Copied before the tool is deactivated, because the reference may point into state which that
    // call clears.
    const CPickInfo pick = first;
    curve->Deactivate();
    curve->Activate();
    curve->SetOwner(owner);
    curve->m_Picks.push_back(pick);
    curve->m_PointTypes.push_back(0);
    // The step must match the single pick placed here, otherwise BuildPreview would take that pick
    // for the temporary one and remove it.
    curve->m_nStep = 1;
    curve->m_PickState.m_nKindMask = PICK_AREA_PIECES;
    curve->m_PickState.m_nSizeFilter = CTKSTool::StyleBaseSize();
    curve->m_PickState.SetPieceFilter(piece);
    curve->OnMouseMove(flags, pt);
    return curve;
}

// The result is compared by address with the curves now in the style and is not dereferenced, so a
// pointer to something already deleted just finds no match.
CGAssistantCurve* HandedAssistantCurve(CGStyle* style, void* result) {
    if (!style || !result) return nullptr;
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        for (POSITION at = piece->GetFirstPrimitivePosition(); at;) {
            CGPPrimitive* item = piece->GetNextPrimitive(at);
            auto* curve = dynamic_cast<CGAssistantCurve*>(item);
            // Both addresses are compared, since a base and a derived pointer to the same object
            // can differ once they are untyped.
            if (curve && (static_cast<void*>(item) == result || static_cast<void*>(curve) == result)) return curve;
        }
    }
    return nullptr;
}
