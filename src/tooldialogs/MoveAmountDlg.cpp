// The move-amount and offset dialogs.
#include "tooldialogs/MoveAmountDlg.h"

#include "geometry/GeomConst.h"
#include "geometry/PointsLines.h"
#include "platform/Rounding.h"
#include "tooldialogs/DialogText.h"

#include <cmath>
#include <cstdlib>

void CMoveAmountDlg::DoDataExchange(CDataExchange* pDX) {
    CCalcCursorDlg::DoDataExchange(pDX);
    if (HasXY()) {
        DDX_Text(pDX, IDC_MOVE_X, m_strX);
        DDX_Text(pDX, IDC_MOVE_Y, m_strY);
    }
    if (HasDistance()) {
        DDX_Text(pDX, IDC_MOVE_DISTANCE, m_strDistance);
        DDX_Text(pDX, IDC_MOVE_ANGLE, m_strAngle);
    }
}

// Y is shown negated, so an m_nY of -40 appears as a positive 40; ReadXY turns the sign back.
void CMoveAmountDlg::FillXY() {
    m_strX = DialogLengthText(m_nX);
    m_strY = DialogLengthText(-m_nY);
}

// Rebuilds both texts from m_nX and m_nY. For 30 and -40 the distance is 50 and the angle about
// 53.13 degrees.
void CMoveAmountDlg::FillDistanceAngle() {
    const double dx = m_nX, dy = -static_cast<double>(m_nY);
    m_strDistance = DialogLengthText(RoundClamp(std::sqrt(dx * dx + dy * dy)));
    // Degrees on the shown values; pi as the drafting code takes it.
    const double radians = LineAngle(CPoint(0, 0), CPoint(m_nX, -m_nY));
    m_strAngle = DialogNumberText(radians * 180.0 / kPi, 6);
}

BOOL CMoveAmountDlg::OnInitDialog() {
    if (HasXY()) FillXY();
    if (HasDistance()) FillDistanceAngle();
    UpdateData(FALSE);
    return CCalcCursorDlg::OnInitDialog();
}

void CMoveAmountDlg::ReadXY() {
    m_nX = DialogTextLength(m_strX);
    m_nY = -DialogTextLength(m_strY);
}

void CMoveAmountDlg::Notify() {
    if (m_pOwner) m_pOwner->MoveToPoint(m_nX, m_nY);
}

void CMoveAmountDlg::OnChangeXY() {
    UpdateData(TRUE);
    ReadXY();
    // Only the other pair of texts is rewritten, so the X and Y being typed are not reformatted
    // under the user.
    if (HasDistance()) FillDistanceAngle();
    UpdateData(FALSE);
    Notify();
}

void CMoveAmountDlg::OnChangeDistanceAngle() {
    UpdateData(TRUE);
    // Degrees become radians, and the sine is negated for the model's y: 100 units at 90 degrees
    // give m_nX 0 and m_nY -100.
    const double a = DialogTextNumber(m_strAngle) / 180.0 * kPi;
    const double d = DialogTextLength(m_strDistance);
    m_nX = RoundClamp(std::cos(a) * d);
    m_nY = RoundClamp(-(std::sin(a) * d));
    if (HasXY()) FillXY();
    UpdateData(FALSE);
    Notify();
}

void CMoveAmountDlg::OnOK() {
    // The values handed back are the ones the texts show at the display precision.
    if (HasXY()) {
        UpdateData(TRUE);
        ReadXY();
    }
    // Without X and Y fields nothing is reread, and the values of the last change stand.
    CCalcCursorDlg::OnOK();
}

BOOL COffsetPointDlg::OnInitDialog() {
    // Members keep the signed offset while the texts get sizes. The parent's OnInitDialog is
    // bypassed because FillXY would show signs.
    m_nX = m_ptB.x - m_ptA.x;
    m_nY = m_ptB.y - m_ptA.y;
    m_strX = DialogLengthText(std::abs(m_nX));
    m_strY = DialogLengthText(std::abs(m_nY));
    UpdateData(FALSE);
    return CCalcCursorDlg::OnInitDialog();
}

void COffsetPointDlg::ReadXY() {
    // Sizes only: the direction from A to B gives the sign; a typed minus
    // stands where the direction is positive.
    m_nX = DialogTextLength(m_strX);
    m_nY = DialogTextLength(m_strY);
    // With A.x 100 and B.x 40, typing 25 or -25 both give -25.
    if (m_ptA.x > m_ptB.x) m_nX = -std::abs(m_nX);
    if (m_ptA.y > m_ptB.y) m_nY = -std::abs(m_nY);
}

BOOL CMoveAmountExDlg::OnInitDialog() {
    if (m_bNoInnerElements) EnableDlgItem(IDC_MOVE_INNER, false);
    return CMoveAmountDlg::OnInitDialog();
}

void CMoveAmountExDlg::OnOK() {
    // The inherited exchange does not cover this check box, so it is read directly; without a site
    // that exchanges data, m_bMoveInner keeps its value.
    if (GetSite() && GetSite()->ExchangesData()) m_bMoveInner = IsDlgButtonChecked(IDC_MOVE_INNER) != 0;
    CMoveAmountDlg::OnOK();
}
