/*
 * Edits one set of notch attributes in members that the opener fills, and on request spreads part
 * of it over a whole style. Initialisation turns model values into texts and zero-based indexes,
 * and OnOK turns them back before anything uses them. From there the values go two ways:
 * ApplyToStyle writes the shared ones into the style before the dialog closes, while Edited merges
 * the full set into a single notch for the opener. Handlers pull the controls into the members
 * before they push them back, since a push overwrites every field.
 */
#include "tooldialogs/NotchAttrDlg.h"

#include "geometry/TextMeasure.h"
#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDartPleat.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GPattern.h"
#include "platform/NumberText.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/RadioGroup.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr int kNotchTypeCount = 5;

}  // namespace

// INT_MIN has no positive counterpart in int, so its size is held at INT_MAX instead of
// overflowing in std::abs.
int NotchAbsLength(int v) { return v == INT_MIN ? INT_MAX : std::abs(v); }

// A precision of 1 to 10000 in powers of ten gives 0 to 4 decimals, and other values give 2. At
// precision 100, 12.5 reads "12.5" rather than "12.50"; an angle that is not finite reads "0".
std::string NotchAngleText(double angle, int precision) {
    int decimals = 2;
    switch (precision) {
    case 1: decimals = 0; break;
    case 10: decimals = 1; break;
    case 100: decimals = 2; break;
    case 1000: decimals = 3; break;
    case 10000: decimals = 4; break;
    default: break;
    }
    std::string text = FixedText(std::isfinite(angle) ? angle : 0.0, decimals);
    TrimTrailingZeros(text);
    // A small negative angle such as -0.001 rounds to minus zero, which is shown without its sign.
    return text == "-0" ? "0" : text;
}

void CNotchAttrDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_CBIndex(pDX, IDC_NATTR_TYPE, m_nTypeIndex);
    DDX_Text(pDX, IDC_NATTR_DEPTH, m_strDepth);
    DDX_Text(pDX, IDC_NATTR_WIDTH, m_strWidth);
    DDX_Text(pDX, IDC_NATTR_ANGLE, m_dAngle);
    ExchangeRadioGroup<2>(pDX, {IDC_NATTR_CUT, IDC_NATTR_DRAW_ONLY}, m_nCutRadio);
    DDX_Check(pDX, IDC_NATTR_ALIGN_X, m_bAlignX);
    DDX_Check(pDX, IDC_NATTR_ALIGN_Y, m_bAlignY);
    DDX_Text(pDX, IDC_NATTR_MATCH_NUMBER, m_nMatchNumber);
    DDX_Check(pDX, IDC_NATTR_ALL_NOTCHES, m_bAllNotches);
}

BOOL CNotchAttrDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_nType == -1) m_nType = 1;
    if (m_nCutMode == -1) m_nCutMode = 0;
    m_nDepth = NotchAbsLength(m_nDepth);
    m_nWidth = NotchAbsLength(m_nWidth);
    m_strDepth = LengthToTextCurrent(m_nDepth);
    m_strWidth = LengthToTextCurrent(m_nWidth);
    // The dialog holds the angle as shown.
    m_dAngle = DialogTextNumber(NotchAngleText(m_dAngle, g_LengthPrecision));
    // Types 1 to 5 map to list rows 0 to 4. Another type selects no row, and OnOK then leaves
    // m_nType as it was.
    m_nTypeIndex = m_nType >= 1 && m_nType <= kNotchTypeCount ? m_nType - 1 : -1;
    m_nCutRadio = m_nCutMode == 0 || m_nCutMode == 1 ? m_nCutMode : -1;
    EnableDlgItem(IDC_NATTR_ANGLE, !m_bAngleLocked);
    UpdateData(FALSE);
    MatchRule();
    return TRUE;
}

// Writes every control from the members, so the caller must have read pending input first or it is
// lost.
void CNotchAttrDlg::MatchRule() {
    if (m_nMatchNumber == 0) m_bAlignX = m_bAlignY = 0;
    EnableDlgItem(IDC_NATTR_ALIGN_X, m_nMatchNumber != 0);
    EnableDlgItem(IDC_NATTR_ALIGN_Y, m_nMatchNumber != 0);
    UpdateData(FALSE);
}

void CNotchAttrDlg::OnMatchNumberChanged() {
    // Text that is no number yet leaves the stripes as they are.
    if (!UpdateData(TRUE)) return;
    MatchRule();
}

void CNotchAttrDlg::OnAllNotches() {
    if (!UpdateData(TRUE)) return;
    // The angle is not among the values ApplyToStyle writes, so editing it is switched off while
    // all notches are chosen.
    EnableDlgItem(IDC_NATTR_ANGLE, !m_bAllNotches && !m_bAngleLocked);
    UpdateData(FALSE);
}

void CNotchAttrDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // An infinite or NaN angle keeps the dialog open, before any other member is converted.
    if (!std::isfinite(m_dAngle)) return;
    m_nDepth = NotchAbsLength(TextToLengthCurrent(m_strDepth));
    m_nWidth = NotchAbsLength(TextToLengthCurrent(m_strWidth));
    if (m_nTypeIndex >= 0 && m_nTypeIndex < kNotchTypeCount) m_nType = m_nTypeIndex + 1;
    if (m_nCutRadio == 0 || m_nCutRadio == 1) m_nCutMode = m_nCutRadio;
    if (m_nMatchNumber == 0) m_bAlignX = m_bAlignY = 0;
    // Runs after the type, lengths and cut mode are final, because the walk copies them straight
    // from the members.
    if (m_bAllNotches) ApplyToStyle();
    EndDialog(IDOK);
}

void CNotchAttrDlg::ApplyToStyle() {
    CGStyle* style = m_pStyle ? m_pStyle : GetCurrentStyle();
    if (!style) return;
    // Called once, ahead of the first write, so that it sees the style unchanged; without a style
    // it is not called at all.
    if (m_fnBeforeChange) m_fnBeforeChange();
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        for (int i = 0; i < piece->GetPrimitiveCount(); ++i) {
            CGPPrimitive* primitive = piece->GetPrimitiveAt(i);
            if (auto* notch = dynamic_cast<CGNotchBase*>(primitive)) {
                // Starting from the notch's own attributes preserves its angle, match number and
                // stripes, which are not assigned below.
                CNotchAttributes a = notch->GetNotchAttributes();
                a.type = m_nType;
                a.depth = m_nDepth;
                a.width = m_nWidth;
                a.output = m_nCutMode;
                notch->SetNotchAttributes(a);
                notch->SetModified(-1);
            } else if (auto* dart = dynamic_cast<CGBorderDart*>(primitive);
                       dart && (dart->GetSubKind() == DART_V || dart->GetSubKind() == DART_TAPERED)) {
                // The notch pairs at the legs of V and tapered darts and of
                // pleats are notches of the style too.
                dart->SetNotches(m_nCutMode, m_nType, m_nDepth, m_nWidth);
                dart->SetModified(-1);
            } else if (auto* pleat = dynamic_cast<CGPleat*>(primitive)) {
                pleat->SetNotches(m_nCutMode, m_nType, m_nDepth, m_nWidth);
                pleat->SetModified(-1);
            } else if (auto* line = dynamic_cast<CGAssistantCurve*>(primitive); line && line->HasEndNotches()) {
                // Only lines that already have end notches reach this point; the walk does not add
                // notches to others. Parameters not assigned here keep their values.
                CAssistantNotchParams n = line->GetNotchParams();
                n.output = m_nCutMode;
                n.type = m_nType;
                n.depth = m_nDepth;
                n.width = m_nWidth;
                line->SetNotchParams(n);
                line->SetModified(-1);
            }
        }
    }
    if (m_fnRedraw) m_fnRedraw();
}

// Leaves the dialog and the argument unchanged, so an opener can call it for several notches in
// turn. Attributes not assigned here come through from the argument.
CNotchAttributes CNotchAttrDlg::Edited(const CNotchAttributes& was) const {
    CNotchAttributes next = was;
    next.type = m_nType;
    next.depth = m_nDepth;
    next.width = m_nWidth;
    next.angle = m_dAngle;
    next.output = m_nCutMode;
    next.matchNumber = m_nMatchNumber;
    // A notch outside every matching group lines up with no stripes.
    next.matchX = m_nMatchNumber != 0 ? m_bAlignX : 0;
    next.matchY = m_nMatchNumber != 0 ? m_bAlignY : 0;
    return next;
}
