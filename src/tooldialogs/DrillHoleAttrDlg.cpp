/*
 * Edits a drill hole's output command, radius and matching, and can spread the first two over a
 * whole style. The opener sets the members, runs the dialog and reads them back with
 * GetAttributes. While the dialog is open the typed radius lives in m_strRadius; only OnOK turns
 * it into m_nRadius, so GetAttributes gives the old radius until then. Holes of the style are
 * written directly in OnOK, before the dialog closes.
 */
#include "tooldialogs/DrillHoleAttrDlg.h"

#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "settings/ToolSettings.h"
#include "tooldialogs/NotchAttrDlg.h"
#include "tooldialogs/RadioGroup.h"

namespace {

constexpr int kDrawOnly = 1;
// A drill hole of radius 0 is drawn 5 mm wide.
constexpr int kZeroRadiusMM = 5;

}  // namespace

CDrillHoleAttrDlg::CDrillHoleAttrDlg() : CDialog(IDD_DRILL_ATTR) {
    m_nCommand = g_DrillCommand == kDrawOnly ? 0 : g_DrillCommand;
    m_nRadius = SettingToUnits(g_DrillRadius);
}

void CDrillHoleAttrDlg::SetAttributes(const CGDrillAttr& a) {
    m_nCommand = a.m_nOperation;
    m_nRadius = a.m_nRadius;
    m_nMatchNumber = a.m_nMatchNumber;
    m_bMatchX = a.m_bMatchX;
    m_bMatchY = a.m_bMatchY;
}

CGDrillAttr CDrillHoleAttrDlg::GetAttributes() const {
    CGDrillAttr a;
    a.m_nOperation = m_nCommand;
    a.m_nRadius = m_nRadius;
    a.m_nMatchNumber = m_nMatchNumber;
    a.m_bMatchX = m_bMatchX;
    a.m_bMatchY = m_bMatchY;
    return a;
}

void CDrillHoleAttrDlg::DoDataExchange(CDataExchange* pDX) {
    ExchangeRadioGroup<5>(pDX, {IDC_DATTR_COMMAND, IDC_DATTR_DRAW_ONLY, IDC_DATTR_M43, IDC_DATTR_M44, IDC_DATTR_M45},
                          m_nCommand);
    DDX_Text(pDX, IDC_DATTR_RADIUS, m_strRadius);
    DDX_Check(pDX, IDC_DATTR_ALL_DRILLS, m_bAllDrills);
    DDX_Check(pDX, IDC_DATTR_MATCH_X, m_bMatchX);
    DDX_Check(pDX, IDC_DATTR_MATCH_Y, m_bMatchY);
    DDX_Text(pDX, IDC_DATTR_MATCH_NUMBER, m_nMatchNumber);
}

BOOL CDrillHoleAttrDlg::OnInitDialog() {
    m_strRadius = LengthToTextCurrent(m_nRadius);
    CDialog::OnInitDialog();
    UpdateData(FALSE);
    // The stripes open as the matching switch says; a number sets them.
    // Without matching the number stays as the opener gave it, shown greyed.
    m_bMatchX = m_bMatchY = m_bMatchingEnabled ? 1 : 0;
    for (int id : {IDC_DATTR_MATCH_NUMBER, IDC_DATTR_MATCH_X, IDC_DATTR_MATCH_Y}) EnableDlgItem(id, m_bMatchingEnabled != 0);
    UpdateData(FALSE);
    // Runs after the stripes were ticked above, because a match number of 0 must untick them
    // again.
    NumberRule();
    return TRUE;
}

void CDrillHoleAttrDlg::NumberRule() {
    // Going from 3 to 0 unticks both stripes; typing 3 again enables them but leaves them
    // unticked.
    if (m_nMatchNumber == 0) m_bMatchX = m_bMatchY = 0;
    const bool on = m_nMatchNumber != 0 && m_bMatchingEnabled;
    EnableDlgItem(IDC_DATTR_MATCH_X, on);
    EnableDlgItem(IDC_DATTR_MATCH_Y, on);
    UpdateData(FALSE);
}

void CDrillHoleAttrDlg::OnMatchNumberChanged() {
    if (!UpdateData(TRUE)) return;
    NumberRule();
}

void CDrillHoleAttrDlg::OnOK() {
    // A failed read leaves the dialog open with no hole touched.
    if (!UpdateData(TRUE)) return;
    m_nRadius = NotchAbsLength(TextToLengthCurrent(m_strRadius));
    m_nMatchNumber = NotchAbsLength(m_nMatchNumber);
    if (m_nRadius == 0) {
        const CGStyle* style = m_pStyle ? m_pStyle : GetCurrentStyle();
        // At 100 units per millimetre, also assumed when no style gives a positive scale, a radius
        // of 0 becomes 5 * 100 = 500 units.
        m_nRadius = kZeroRadiusMM * (style && style->GetUnitsPerMM() > 0 ? style->GetUnitsPerMM() : 100);
    }
    if (m_bAllDrills) {
        CGStyle* style = m_pStyle ? m_pStyle : GetCurrentStyle();
        // Called once for the whole walk, even if the style turns out to hold no drill holes.
        if (style && m_fnBeforeChange) m_fnBeforeChange();
        for (POSITION pos = style ? style->GetFirstPatternPosition() : nullptr; pos;) {
            CGPattern* piece = style->GetNextPattern(pos);
            if (piece->IsShadow()) continue;
            for (int i = 0; i < piece->GetPrimitiveCount(); ++i) {
                auto* drill = dynamic_cast<CGDrillHole*>(piece->GetPrimitiveAt(i));
                if (!drill) continue;
                // Starting from the hole's own record keeps its match number and stripes; only
                // command and radius are replaced.
                CGDrillAttr a = drill->GetAttributes();
                a.m_nOperation = m_nCommand;
                a.m_nRadius = m_nRadius;
                drill->SetAttributes(a);
                drill->SetModified(-1);
                m_bStyleChanged = 1;
            }
        }
    }
    EndDialog(IDOK);
}
