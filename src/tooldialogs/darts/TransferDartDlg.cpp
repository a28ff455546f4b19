/*
 * Turns a typed share of a dart into a target point for the closing leg's end. OnInitDialog
 * derives the width, the distance and the ratio from the points, so these must be set before the
 * dialog opens. After that OnValueChanged reads the edit chosen by m_nMode, rewrites the other
 * one, moves m_ptTarget and hands it to the owner.
 */
#include "tooldialogs/darts/TransferDartDlg.h"

#include "geometry/Distances.h"
#include "geometry/LengthUnits.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/TextMeasure.h"
#include "platform/NumberText.h"
#include "settings/ViewSettings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {
// The number at the start of the text, read the same in every locale; a text
// that is no finite number reads as 0.
double ReadNumber(const std::string& text) {
    // std::from_chars skips no blanks and takes no plus sign, so both are stepped over first.
    std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return 0.0;
    if (text[start] == '+') ++start;
    double value = 0.0;
    // Text after the number is ignored: "12.5 %" reads as 12.5.
    const auto [end, ec] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    (void)end;
    // std::from_chars also accepts "inf" and "nan", which must not reach the geometry.
    if (ec != std::errc() || !std::isfinite(value)) return 0.0;
    return value;
}
}  // namespace

std::string CTransferDartDlg::PercentText(double ratio) {
    std::string text = FixedText(ratio * 100.0, 2);
    TrimTrailingZeros(text);
    return text;
}

std::string CTransferDartDlg::LengthText(int length) const {
    std::string text = LengthToText(length, m_nUnitsPerMM, g_LengthUnit, g_LengthPrecision);
    TrimTrailingZeros(text);
    return text;
}

void CTransferDartDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_TRANSFER_DART_WIDTH, m_strDartWidth);
    DDX_Text(pDX, IDC_TRANSFER_DART_DISTANCE, m_strDistance);
    DDX_Text(pDX, IDC_TRANSFER_DART_RATIO, m_strRatio);
}

void CTransferDartDlg::EnableModeEdits(bool focus) {
    const bool byRatio = m_nMode == 0;
    EnableDlgItem(IDC_TRANSFER_DART_RATIO, byRatio);
    EnableDlgItem(IDC_TRANSFER_DART_DISTANCE, !byRatio);
    CheckDlgButton(IDC_TRANSFER_DART_BY_RATIO, byRatio ? 1 : 0);
    CheckDlgButton(IDC_TRANSFER_DART_BY_DISTANCE, byRatio ? 0 : 1);
    if (focus && GetSite()) GetSite()->SetFocus(byRatio ? IDC_TRANSFER_DART_RATIO : IDC_TRANSFER_DART_DISTANCE, true);
}

BOOL CTransferDartDlg::OnInitDialog() {
    m_nDartWidth = PointDistance(m_ptStartLegEnd, m_ptEndLegEnd);
    m_strDartWidth = LengthText(m_nDartWidth);
    EnableDlgItem(IDC_TRANSFER_DART_WIDTH, false);
    EnableModeEdits(false);
    if (m_ptTarget == m_ptEndLegEnd) {
        m_nTransferWidth = m_nDartWidth;
        m_strDistance = m_strDartWidth;
        m_dRatio = 1.0;
    } else {
        m_nTransferWidth = PointDistance(m_ptStartLegEnd, m_ptTarget);
        m_strDistance = LengthText(m_nTransferWidth);
        // A dart of no width counts as moved whole, which avoids a division by zero. A target 150
        // away in a dart 600 wide gives 0.25.
        m_dRatio = m_nDartWidth > 0 ? static_cast<double>(m_nTransferWidth) / m_nDartWidth : 1.0;
    }
    m_strRatio = PercentText(m_dRatio);
    CDialog::OnInitDialog();
    return TRUE;
}

// The exchange does not carry the mode, so m_nMode must already hold the new one here.
void CTransferDartDlg::OnModeChanged() {
    UpdateData(TRUE);
    EnableModeEdits(true);
    UpdateData(FALSE);
}

void CTransferDartDlg::OnValueChanged() {
    UpdateData(TRUE);
    CPoint chord = m_ptEndLegEnd;
    if (m_nMode == 0) {
        // The sign is dropped: "-30" gives 0.3. A ratio above 1 is cut to 1 below, while the typed
        // text stays as it is.
        m_dRatio = std::fabs(ReadNumber(m_strRatio)) / 100.0;
        chord = PointAtFraction(m_ptStartLegEnd.x, m_ptStartLegEnd.y, m_ptEndLegEnd.x, m_ptEndLegEnd.y, m_dRatio);
        if (m_dRatio > 1.0) {
            m_dRatio = 1.0;
            chord = m_ptEndLegEnd;
        }
        m_nTransferWidth = PointDistance(m_ptStartLegEnd, chord);
        m_strDistance = LengthText(m_nTransferWidth);
    } else {
        m_nTransferWidth = std::abs(TextToLength(m_strDistance, m_nUnitsPerMM, g_LengthUnit,
                                                 g_FractionDefaultDenominator, g_LengthPrecision));
        m_dRatio = m_nDartWidth > 0 ? static_cast<double>(m_nTransferWidth) / m_nDartWidth : 1.0;
        // The distance is capped at the dart's width: 900 typed for a width of 600 becomes 600,
        // ratio 1.
        if (m_nTransferWidth >= m_nDartWidth) {
            m_nTransferWidth = m_nDartWidth;
            m_dRatio = 1.0;
        }
        m_strRatio = PercentText(m_dRatio);
        chord = PointAtFraction(m_ptStartLegEnd.x, m_ptStartLegEnd.y, m_ptEndLegEnd.x, m_ptEndLegEnd.y, m_dRatio);
    }
    // The cast truncates, so 0.999 gives 0 and only a full ratio gives 1. A full transfer takes
    // the leg's end itself, free of rounding from a rotation.
    if (m_nTransferWidth == m_nDartWidth || static_cast<int>(m_dRatio) == 1) {
        m_ptTarget = m_ptEndLegEnd;
    } else {
        // A share keeps the closing leg's length from the apex, on the ray through the chord point.
        double c = 1.0, s = 0.0;
        // The cosine comes out first here, but RotatePointInPlace takes the sine first.
        AngleCosSin(m_ptApex, m_ptStartLegEnd, m_ptApex, chord, c, s);
        m_ptTarget = m_ptStartLegEnd;
        RotatePointInPlace(m_ptTarget, m_ptApex, s, c);
    }
    UpdateData(FALSE);
    if (m_pOwner) {
        m_pOwner->ApplyTargetPoint(m_ptTarget);
        m_pOwner->RedrawPreview();
    }
}
