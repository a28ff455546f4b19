/*
 * Turns a typed angle or width into a new target point for the reference point's rotation about
 * the centre, and hands it to the owner. OnInitDialog must run first: it takes the sine, whose
 * sign later decides which way a typed angle turns, from the opening target. Each edit starts
 * again from the reference point, so edits do not add up.
 */
#include "tooldialogs/transform/RotateDlg.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "platform/NumberText.h"
#include "tooldialogs/DialogText.h"

#include <cmath>
#include <cstdlib>

namespace {
// pi as every conversion of this dialog takes it.
constexpr double kDialogPi = 3.14159265359;

std::string AngleText(double degrees) { return FixedText(degrees, 3); }
}  // namespace

void CRotateDlg::DoDataExchange(CDataExchange* pDX) {
    CCalcCursorDlg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_ROTATE_BY_ANGLE, m_bByAngle);
    DDX_Check(pDX, IDC_ROTATE_BY_WIDTH, m_bByWidth);
    DDX_Text(pDX, IDC_ROTATE_ANGLE, m_strAngle);
    DDX_Text(pDX, IDC_ROTATE_WIDTH, m_strWidth);
}

void CRotateDlg::SetAngleText(double sine, double cosine) {
    // Rounding can push a sine slightly above 1, where asin would give NaN.
    double degrees = std::asin(std::min(1.0, std::fabs(sine))) * 180.0 / kDialogPi;
    if (cosine < 0) degrees = 180.0 - degrees;
    m_dAngle = degrees;
    m_strAngle = AngleText(degrees);
}

BOOL CRotateDlg::OnInitDialog() {
    const BOOL result = CCalcCursorDlg::OnInitDialog();
    AngleCosSin(m_ptCentre, m_ptReference, m_ptCentre, m_ptTarget, m_dCosine, m_dSine);
    SetAngleText(m_dSine, m_dCosine);
    m_strWidth = DialogLengthText(PointDistance(m_ptReference, m_ptTarget));
    // Read back from its text, so the number agrees with what the box shows.
    m_nWidth = DialogTextLength(m_strWidth);
    m_ptLastTarget = m_ptTarget;
    m_bByAngle = m_nMode == 0;
    m_bByWidth = m_nMode == 1;
    UpdateData(FALSE);
    EnableByMode();
    return result;
}

void CRotateDlg::EnableByMode() {
    CDialogSite* site = GetSite();
    if (!site || (m_nMode != 0 && m_nMode != 1)) return;
    site->EnableControl(IDC_ROTATE_ANGLE, m_nMode == 0);
    site->EnableControl(IDC_ROTATE_WIDTH, m_nMode == 1);
    site->SetFocus(m_nMode == 0 ? IDC_ROTATE_ANGLE : IDC_ROTATE_WIDTH, true);
}

void CRotateDlg::OnModeChanged() {
    UpdateData(TRUE);
    m_nMode = m_bByWidth ? 1 : 0;
    // The values go in first: writing an edit's text takes its selection away.
    UpdateData(FALSE);
    EnableByMode();
}

void CRotateDlg::Hand(CPoint target) {
    m_ptLastTarget = target;
    if (m_pOwner) m_pOwner->OnDialogEndPoint(target.x, target.y);
}

void CRotateDlg::OnChangeAngle() {
    UpdateData(TRUE);
    const double typed = DialogTextNumber(m_strAngle);
    // Text that gives no finite number changes neither the width nor the preview.
    if (!std::isfinite(typed)) return;
    // A positive angle turns the way the tool's rotation turns.
    const double size = std::fabs(typed);
    // With a negative m_dSine, a typed 30 turns by -30 and a typed -30 by 30.
    const double turn = ((typed > 0) == (m_dSine > 0)) ? size : -size;
    const double radians = turn * kDialogPi / 180.0;
    CPoint target = m_ptReference;
    RotatePointInPlace(target, m_ptCentre, std::sin(radians), std::cos(radians));
    m_nWidth = PointDistance(m_ptReference, target);
    m_strWidth = DialogLengthText(m_nWidth);
    Hand(target);
    UpdateData(FALSE);
}

void CRotateDlg::OnChangeWidth() {
    UpdateData(TRUE);
    m_nWidth = std::abs(DialogTextLength(m_strWidth));
    const int radius = PointDistance(m_ptCentre, m_ptReference);
    // The target stays the opening one when the circles do not meet, as with a radius of 100 and a
    // width of 250, since no chord is longer than 200.
    CPoint a, b, target = m_ptTarget;
    const int found = IntersectCirclesPt(m_ptCentre.x, m_ptCentre.y, radius, m_ptReference.x, m_ptReference.y,
                                         m_nWidth, a, b);
    if (found == 1) {
        target = a;
    } else if (found >= 2) {
        double da = 0, db = 0;
        PointDistanceEx(a, m_ptTarget, da);
        PointDistanceEx(b, m_ptTarget, db);
        // The crossings lie on either side of the line from centre to reference; the one nearer
        // the opening target is taken, and a tie goes to the first.
        target = db < da ? b : a;
    }
    double cosine = 1.0, sine = 0.0;
    // Locals take the result, so m_dSine keeps the opening direction for OnChangeAngle.
    AngleCosSin(m_ptCentre, m_ptReference, m_ptCentre, target, cosine, sine);
    SetAngleText(sine, cosine);
    Hand(target);
    UpdateData(FALSE);
}
