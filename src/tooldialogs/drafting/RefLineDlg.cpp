// The reference-line dialog.
#include "tooldialogs/drafting/RefLineDlg.h"

#include "model/elements/GDPRefLine.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/RadioGroup.h"

#include <array>
#include <cmath>

namespace {
constexpr double kHalfTurnRadians = 3.14159265359;
constexpr std::array<int, 3> kDirectionRadios = {IDC_REF_LINE_HORIZONTAL, IDC_REF_LINE_VERTICAL, IDC_REF_LINE_ANGLED};
}  // namespace

double CRefLineDlg::FoldDegrees(double degrees) {
    if (!std::isfinite(degrees)) return 0.0;
    // One remainder, where stepping by 180 would never end on a huge value.
    double folded = std::fmod(degrees, 180.0);
    // The remainder keeps the sign of its input: -30 stays -30 here and becomes 150.
    if (folded < 0.0) folded += 180.0;
    // A tiny negative remainder plus 180 can round to exactly 180, which must fold to 0 to stay
    // below the upper bound.
    return folded >= 180.0 ? 0.0 : folded;
}

void CRefLineDlg::DoDataExchange(CDataExchange* pDX) {
    CCalcCursorDlg::DoDataExchange(pDX);
    ExchangeRadioGroup(pDX, kDirectionRadios, m_nDirection);
    DDX_Text(pDX, IDC_REF_LINE_ANGLE, m_strAngle);
    DDX_Text(pDX, IDC_REF_LINE_DISTANCE, m_strDistance);
}

BOOL CRefLineDlg::OnInitDialog() {
    // A missing line, or an orientation other than 2 and 3, opens as horizontal.
    m_nDirection = 0;
    if (m_pLine) {
        switch (m_pLine->GetOrientation()) {
        case 2: m_nDirection = 1; break;
        case 3:
            m_nDirection = 2;
            // The mirrored y axis turns the angle round: a stored 30 degrees shows as 150, and
            // OnOK turns 150 back into 30. A stored 0 shows as 180.
            m_strAngle = DialogNumberText(180.0 - FoldDegrees(m_pLine->GetAngle() / kHalfTurnRadians * 180.0), 6);
            break;
        default: break;
        }
    }
    UpdateData(FALSE);
    const BOOL focus = CCalcCursorDlg::OnInitDialog();
    EnableDlgItem(IDC_REF_LINE_ANGLE, m_nDirection == 2);
    return focus;
}

void CRefLineDlg::OnDirection() {
    UpdateData(TRUE);
    EnableDlgItem(IDC_REF_LINE_ANGLE, m_nDirection == 2);
}

void CRefLineDlg::OnOK() {
    UpdateData(TRUE);
    // With no radio chosen the kind is horizontal; otherwise the radio index 0 to 2 becomes the
    // kind 1 to 3.
    m_nKind = m_nDirection < 0 ? 1 : m_nDirection + 1;
    m_nDistance = DialogTextLength(m_strDistance);
    // Horizontal and vertical lines hand back 0, whatever the angle box holds.
    m_dAngle = 0.0;
    // Texts read without the locale; one that is no number counts as 0.
    if (m_nKind == 3) m_dAngle = (180.0 - FoldDegrees(DialogTextNumber(m_strAngle))) / 180.0 * kHalfTurnRadians;
    CCalcCursorDlg::OnOK();
}
