// The angle-line dialog and the end of an angle line on a target line.
#include "tooldialogs/curves/AngleLineDlg.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/RectMapping.h"
#include "model/CurrentUnits.h"
#include "model/file/StoredForm.h"
#include "platform/NumberText.h"
#include "tooldialogs/DialogText.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr double kDegreesPi = 3.14159265359;

std::string AngleText(double degrees) {
    return FixedText(std::isfinite(degrees) ? degrees : 0.0, 2);
}
}  // namespace

// The -1 in `best` marks that nothing has been measured yet, so an empty list leaves *out
// untouched. AngleLineEndOnTarget relies on that to keep its preset end.
bool NearestOfPoints(const CPointList& points, CPoint p, CPoint* out) {
    double best = -1.0;
    for (const CPoint& c : points) {
        double d = 0.0;
        PointDistanceEx(c, p, d);
        if (best < 0.0 || d < best) {
            best = d;
            *out = c;
        }
    }
    return best >= 0.0;
}

bool VertexOneMmFromEnd(const CPointList& polyline, bool fromFirst, int u, CPoint* out) {
    if (polyline.GetCount() < 2) return false;
    const CPoint from = fromFirst ? polyline.GetHead() : polyline.GetTail();
    // The sign gives the direction of travel: at 100 units per mm it is 100 from the first point
    // and -100 from the last.
    const double distance = fromFirst ? u : -u;
    const bool closed = polyline.GetHead() == polyline.GetTail();
    return (closed ? VertexAtDistanceOnClosed(polyline, from.x, from.y, distance, *out)
                   : VertexAtDistanceOnOpen(polyline, from.x, from.y, distance, *out)) != 0;
}

// Tries real crossings first, then the extended first end, then the last one. *end is preset to
// the start, so each path that finds nothing returns a line of no length.
int AngleLineEndOnTarget(CPoint a, CPoint p, const CPointList& target, CPoint near, int u, CPoint* end) {
    *end = a;
    if (target.GetCount() < 2) return 0;
    CPointList found, crossings;
    IntersectRayPolyline(a.x, a.y, p.x, p.y, target, found);
    for (const CPoint& c : found)
        if (!(c == a)) crossings.AddTail(c);
    // A real crossing extends neither end, hence 0.
    if (NearestOfPoints(crossings, near, end)) return 0;
    const bool straight = IsNearlyStraight(target, 2.0 * u) != 0;
    CPoint v, x;
    if (VertexOneMmFromEnd(target, true, u, &v)) {
        const CPoint f = target.GetHead();
        const int code = straight ? IntersectRays(a, p, f, v, x) : IntersectRays(a, p, v, f, x);
        if (code == 1) {
            *end = x;
            return 1;
        }
        // Code 2 ends the search at once; the last end is tried only after other results.
        if (code == 2) return 0;
    }
    if (VertexOneMmFromEnd(target, false, u, &v)) {
        const CPoint l = target.GetTail();
        const int code = straight ? IntersectRays(a, p, l, v, x) : IntersectRays(a, p, v, l, x);
        if (code == 1) {
            *end = x;
            return 2;
        }
    }
    return 0;
}

void CAngleLineDlg::DoDataExchange(CDataExchange* pDX) {
    CCalcCursorDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ANGLE_LINE_LENGTH, m_strLength);
    DDX_Text(pDX, IDC_ANGLE_LINE_ANGLE, m_strAngle);
    DDX_Check(pDX, IDC_ANGLE_LINE_REVERSE, m_bReverse);
}

// Turns the click into the angle shown. With a difference of 90 degrees, no reverse and the start
// on a line, 360 - 90 gives 270, which is above 178 and so shows as 90 with m_bFlipped set.
// Recalculate needs that flag to get back to 270.
BOOL CAngleLineDlg::OnInitDialog() {
    const int reverse = m_pOwner ? m_pOwner->GetReverseAngle() : m_bReverse;
    double angle = LineAngleDiff(m_ptStart, m_ptReference, m_ptStart, m_ptCursor) / kDegreesPi * 180.0;
    if (!reverse) angle = 360.0 - angle;
    if (m_pOwner && m_pOwner->IsStartOnLine() && angle > 178.0) {
        angle = 360.0 - angle;
        m_bFlipped = 1;
    }
    m_strLength = DialogLengthText(PointDistance(m_ptStart, m_ptCursor));
    m_strAngle = AngleText(angle);
    m_bReverse = reverse;
    UpdateData(FALSE);
    // The texts just set are changes too: the tool gets the end they give,
    // and the reverse check follows the length, before the first key.
    Recalculate();
    const bool toTarget = m_Target.GetCount() > 1;
    // The target decides the length: only the angle is typed.
    EnableDlgItem(IDC_ANGLE_LINE_LENGTH, !toTarget);
    if (CDialogSite* site = GetSite()) site->SetFocus(toTarget ? IDC_ANGLE_LINE_ANGLE : IDC_ANGLE_LINE_LENGTH, true);
    CCalcCursorDlg::OnInitDialog();
    // FALSE keeps the focus set above, by the usual dialog convention.
    return FALSE;
}

// Undoes the display steps of OnInitDialog in turn (flip, then reverse), turns the reference point
// about the start by the result, and uses the turned point as a direction only. The end's distance
// comes from the typed length or from the target.
void CAngleLineDlg::Recalculate() {
    UpdateData(TRUE);
    // Read without the locale; a text that is no finite number counts as 0.
    double t = StrictTextNumber(m_strAngle);
    if (m_pOwner && m_pOwner->IsStartOnLine() && m_bFlipped) t = 360.0 - t;
    if (m_bReverse) t = 360.0 - t;
    // Whole turns are removed while the sign stays: 725 becomes 5, and -450 becomes -90.
    if (t > 360.0) t -= 360.0 * std::trunc(t / 360.0);
    if (t < -360.0) t += 360.0 * std::trunc(t / -360.0);
    const double r = -t / 180.0 * kDegreesPi;
    CPoint p = m_ptReference;
    RotatePointInPlace(p, m_ptStart, std::sin(r), std::cos(r));
    int extended = 0;
    int length = 0;
    if (m_Target.GetCount() < 2) {
        length = DialogTextLength(m_strLength);
        // A length beyond the model's range gives no line.
        if (length > kModelValueLimit || length < -kModelValueLimit) length = 0;
        p = PointTowards(m_ptStart, p, length);
    } else {
        extended = AngleLineEndOnTarget(m_ptStart, p, m_Target, m_ptCursor, GetCurrentUnitsPerMM(), &p);
        length = PointDistance(m_ptStart, p);
        // With a target the length is a result, so it is written back to its greyed field.
        m_strLength = DialogLengthText(length);
        UpdateData(FALSE);
    }
    EnableDlgItem(IDC_ANGLE_LINE_REVERSE, length != 0);
    if (m_pOwner) m_pOwner->SetDialogEnd(p, extended);
}

// Changes the sense of counting without moving the line: 30 becomes 330, and Recalculate with
// reverse on takes 360 - 330 and is back at 30. The owner is told first, so it holds the new sense
// when the end arrives.
void CAngleLineDlg::OnReverse() {
    UpdateData(TRUE);
    if (m_pOwner) m_pOwner->SetReverseAngle(m_bReverse);
    m_strAngle = AngleText(360.0 - StrictTextNumber(m_strAngle));
    UpdateData(FALSE);
    // The same line, now counted the other way.
    Recalculate();
}

void CAngleLineDlg::OnOK() {
    UpdateData(TRUE);
    CCalcCursorDlg::OnOK();
}
