// Snapping, chord guides and their drawing for the adjust tools.
#include "tools/adjust/AdjustGuides.h"

#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/MoveAmountDlg.h"
#include "tools/TKSTool.h"

#include "geometry/PolylineLocate.h"

#include <cfloat>
#include <cmath>

namespace {

// Halves round away from zero, 2.5 to 3 and -2.5 to -3; a plain cast would pull points toward the
// origin.
CPoint Rounded(double x, double y) {
    return CPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

// The cast makes the division fractional: from x 0 to 100 in 3 parts, i = 1 gives 33.3, rounded to
// 33. The caller keeps parts above zero.
CPoint DivisionPoint(CPoint first, CPoint last, int i, int parts) {
    return Rounded(first.x + (last.x - first.x) * static_cast<double>(i) / parts,
                   first.y + (last.y - first.y) * static_cast<double>(i) / parts);
}

// The foot of p on the line through a along the unit direction (ux, uy).
CPoint FootOn(CPoint a, double ux, double uy, CPoint p) {
    // The signed distance from a along the line, which holds only for a direction of length 1. It
    // is not clamped, so the foot may lie beyond the chord's ends. With a at (0,0), direction
    // (0.6,0.8) and p at (10,0), t is 6 and the foot (3.6,4.8) rounds to (4,5).
    const double t = (p.x - a.x) * ux + (p.y - a.y) * uy;
    return Rounded(a.x + ux * t, a.y + uy * t);
}

}  // namespace

CGDPPoint* SnapToPiecePoints(CTKSTool& tool, CGStyle* style, CGPattern* own, CPoint cursor, int size, double tol,
                             const CGDPPoint* excluded, CPoint* target) {
    if (!style || !own) return nullptr;
    double best = DBL_MAX;
    CGDPPoint* found = nullptr;
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        if (!piece->IsShown() || piece->IsShadow()) continue;
        // Each piece has its own frame, so the cursor is converted anew for each one before the
        // search.
        const CPoint at = piece->ScreenToPattern(cursor.x, cursor.y);
        CGPPrimitive* primitive = nullptr;
        CGDPPoint* point = nullptr;
        double distance = 0.0;
        // The dragged piece is scanned without its bounds, which its moved point has made stale.
        if (!tool.PickPieceCtrlPointInPiece(piece, size, at.x, at.y, tol, nullptr, excluded, &primitive, &point,
                                            &distance, piece != own) ||
            distance >= best)
            continue;
        // A later piece must be strictly nearer to replace this one, so on a tie the first piece
        // in the style's order wins. The target is written on a hit alone and keeps its value when
        // null is returned.
        best = distance;
        found = point;
        const CPoint p = point->GetPos(size);
        const CPoint screen = piece->PatternToScreen(p.x, p.y);
        *target = piece == own ? p : own->ScreenToPattern(screen.x, screen.y);
    }
    return found;
}

bool SnapToChordDivisions(const CPointList& polyline, int parts, double tol, double unitsPerMM, CPoint* target,
                          double* height) {
    if (polyline.GetCount() < 2) return false;
    const CPoint first = polyline.GetHead(), last = polyline.GetTail();
    const double dx = last.x - first.x, dy = last.y - first.y;
    const double length = std::hypot(dx, dy);
    // Besides refusing tiny chords, this keeps the division below from a zero length, as long as
    // unitsPerMM is positive.
    if (length < unitsPerMM) return false;
    const double ux = dx / length, uy = dy / length;
    double best = DBL_MAX;
    CPoint snapped = *target;
    // The ends are not divisions: 4 parts give three candidates. With parts at 1 or less nothing
    // snaps, but the height is still measured and the result is true.
    for (int i = 1; i < parts; ++i) {
        // The distance to the perpendicular through the division point is
        // the distance along the chord.
        const CPoint d = DivisionPoint(first, last, i, parts);
        // Signed, so subtracting it moves the target onto the perpendicular and keeps its height.
        // On a chord from (0,0) to (100,0) in 4 parts with tol 5, a target at (52,30) is 2 past
        // the middle division and snaps to (50,30), with height 30.
        const double along = (target->x - d.x) * ux + (target->y - d.y) * uy;
        if (std::abs(along) < tol && std::abs(along) < best) {
            best = std::abs(along);
            snapped = Rounded(target->x - ux * along, target->y - uy * along);
        }
    }
    *target = snapped;
    // Measured after the snap, so the height belongs to the position handed back.
    const CPoint foot = FootOn(first, ux, uy, *target);
    *height = std::hypot(target->x - foot.x, target->y - foot.y);
    return true;
}

void DrawChordGuides(const CTKSTool& tool, CGPattern* piece, CDC* dc, const CPointList& polyline, CPoint held,
                     int parts, float width, COLORREF colour) {
    if (polyline.GetCount() < 2) return;
    const CPoint first = polyline.GetHead(), last = polyline.GetTail();
    CPointList chord;
    chord.AddTail(first);
    chord.AddTail(last);
    tool.DrawPointList(piece, dc, chord, 0, width, colour);
    const double length = std::hypot(last.x - first.x, last.y - first.y);
    // A closed polyline has a chord of no length and so no direction; the perpendicular is skipped
    // instead of dividing by zero.
    if (length > 0) {
        CPointList perpendicular;
        perpendicular.AddTail(held);
        perpendicular.AddTail(FootOn(first, (last.x - first.x) / length, (last.y - first.y) / length, held));
        tool.DrawPointList(piece, dc, perpendicular, 0, width, colour);
    }
    for (int i = 1; i < parts; ++i) {
        const CPoint d = DivisionPoint(first, last, i, parts);
        tool.DrawDotMark(piece, dc, d.x, d.y, colour, g_PointDotSize);
    }
}

int AskMoveAmount(CPointEntryOwner* owner, CSize start, UINT templateId) {
    CMoveAmountDlg dlg(owner, templateId);
    dlg.m_nX = start.cx;
    dlg.m_nY = start.cy;
    const int result = dlg.DoModal();
    // A result other than OK makes no closing call here, so the caller must act on the returned
    // value to undo moves already previewed.
    if (result == IDOK) owner->MoveToPoint(dlg.m_nX, dlg.m_nY);
    return result;
}

bool PointAlongPolyline(const CPointList& polyline, double distance, CPoint* out) {
    POSITION start = nullptr, vertex = nullptr, end = nullptr;
    // The call also reports positions in the list; they are dropped here, and just the point and
    // success are passed on.
    return PointAtDistanceFromEnds(polyline, distance, *out, start, vertex, end) != 0;
}
