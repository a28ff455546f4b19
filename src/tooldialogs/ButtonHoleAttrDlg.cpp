/*
 * Lets the user edit a buttonhole's type, its lengths and its angle, with each acceptable edit
 * written to the buttonhole at once. InitShape loads the members from the buttonhole, or from
 * remembered settings when there is none, and ShowShape then keeps a copy for Cancel. Edits run
 * from the controls through UpdateData into texts, then through ReadValue or ReadAngle into
 * numbers, and on to Apply. OK checks the values and remembers them for the next time; Cancel
 * applies the saved copy.
 */
#include "tooldialogs/ButtonHoleAttrDlg.h"

#include "geometry/GeomConst.h"
#include "geometry/TextMeasure.h"
#include "model/CurrentUnits.h"
#include "model/kinds/GButtonHole.h"
#include "model/piece/GPattern.h"
#include "platform/MessageReporter.h"
#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"
#include "settings/ToolSettings.h"
#include "tooldialogs/DialogText.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kButtonHoleTypes = 9;
// Indexed by type: how many of the five values that type uses, counted from the first. Type 6 uses
// two, so only V1 and V2 are checked for it.
constexpr int kShownValues[kButtonHoleTypes] = {3, 3, 5, 5, 5, 4, 2, 3, 2};

// Six decimals with the trailing zeros taken off; an angle that is not finite reads as 0.
std::string ButtonHoleAngleText(double angle) {
    std::string text = FixedText(std::isfinite(angle) ? angle : 0.0, 6);
    TrimTrailingZeros(text);
    return text;
}

// The angle as the edit shows it: whole turns taken off, so a buttonhole
// dragged along +X (held as 360) reads 0. The angle held is not changed.
double ShownTurn(double angle) {
    // fmod keeps the sign, so -90 stays -90 while 720 gives 0. The tolerance below is half a unit
    // of the sixth decimal: 359.9999999 would print as 360 and is shown as 0 instead.
    if (!std::isfinite(angle)) return 0.0;
    const double turned = std::fmod(angle, 360.0);
    // A hair short of a whole turn, as the text would round it, is one too.
    return std::fabs(std::fabs(turned) - 360.0) < 5e-7 ? 0.0 : turned;
}

// A type without a preset row of its own falls back to row 0.
const int* PresetsOf(int type) {
    return g_DrillPresets[type >= 0 && type < kDrillPresetRows ? type : 0];
}

}  // namespace

// An unknown type has no values, which empties the checking loops and makes ButtonHoleValuesFit
// answer false.
int ButtonHoleValueCount(int type) {
    return type >= 0 && type < kButtonHoleTypes ? kShownValues[type] : 0;
}

// Decides whether values can be applied while the user is still editing. No used value may be
// negative, though 0 passes, and some types also need V1 to have room for the others: type 2 with
// V2 = 30 and V3 = 20 needs V1 of at least 80.
bool ButtonHoleValuesFit(int type, const std::array<int, 5>& v) {
    for (int i = 0; i < ButtonHoleValueCount(type); ++i)
        if (v[static_cast<std::size_t>(i)] < 0) return false;
    // Taken as long long so that doubling a large value cannot overflow.
    const long long v1 = v[0], v2 = v[1], v3 = v[2];
    switch (type) {
    case 1:
    case 3: return v1 >= 2 * v2;
    case 2: return v1 >= 2 * v2 + v3;
    case 6:
    case 8: return v1 >= v2;
    case 7: return v1 >= v3;
    default: return ButtonHoleValueCount(type) > 0;
    }
}

// Returns the index of a failing value, or -1 if there is none, in which case aboveZero is left as
// it was. The loop does not stop at a failure, so with several the last one is reported, and
// aboveZero belongs to that one. For type 4 the mask 0b10001 demands that V1 and V5 be above 0.
int ButtonHoleValueFailure(int type, const std::array<int, 5>& v, bool* aboveZero) {
    // Which values must be above 0 (bit i: Vi+1); the rest shown must not be negative.
    int above = 0;
    switch (type) {
    case 0:
    case 7: above = 0b00011; break;
    case 4: above = 0b10001; break;
    default: above = 0b00001; break;
    }
    int failed = -1;
    for (int i = 0; i < ButtonHoleValueCount(type); ++i) {
        const bool mustBeAbove = (above >> i) & 1;
        const int value = v[static_cast<std::size_t>(i)];
        if (mustBeAbove ? value <= 0 : value < 0) {
            failed = i;
            if (aboveZero) *aboveZero = mustBeAbove;
        }
    }
    return failed;
}

// The dialog hands itself to the shape part as owner, through which that part reaches the
// controls. The values start from preset row 0 and are filled again in InitShape.
CButtonHoleAttrDlg::CButtonHoleAttrDlg(UINT id) : CDialog(id), CButtonHoleShape(static_cast<CDialog&>(*this)) {
    m_dAngle = std::isfinite(g_DrillDlgNumber) ? g_DrillDlgNumber : 0.0;
    const int* presets = PresetsOf(0);
    for (std::size_t i = 0; i < m_Values.size(); ++i) m_Values[i] = presets[i];
}

// Only the type and the texts pass between controls and members here; the numbers in m_Values
// follow when ReadValue parses a text.
void CButtonHoleShape::ExchangeShape(CDataExchange* pDX) {
    DDX_CBIndex(pDX, IDC_BHATTR_TYPE, m_nType);
    for (std::size_t i = 0; i < kButtonHoleValueEdits.size(); ++i) DDX_Text(pDX, kButtonHoleValueEdits[i], m_strValues[i]);
    DDX_Text(pDX, IDC_BHATTR_ANGLE, m_strAngle);
}

void CButtonHoleAttrDlg::DoDataExchange(CDataExchange* pDX) {
    ExchangeShape(pDX);
    DDX_Check(pDX, IDC_BHATTR_FIXED_ANGLE, m_bFixedAngle);
}

// Sets numbers and texts together so that they agree. The controls change only when the caller
// then runs UpdateData(FALSE).
void CButtonHoleShape::ValuesOfType(int type) {
    const int* presets = PresetsOf(type);
    for (std::size_t i = 0; i < m_Values.size(); ++i) {
        m_Values[i] = presets[i];
        m_strValues[i] = LengthToTextCurrent(m_Values[i], kSettingUnitsPerMM);
    }
}

void CButtonHoleShape::InitShape() {
    // A type of -1 takes the remembered one. The range check comes second because it must cover
    // the remembered value as well.
    if (m_nType == -1) m_nType = g_DrillDlgValue;
    if (m_nType < 0 || m_nType >= kButtonHoleTypes) m_nType = 0;
    double shown = m_dAngle;
    m_dPieceRotation = 0.0;
    if (m_pButtonHole) {
        int type = 0, d[5] = {};
        double angle = 0.0;
        CPoint points[10];
        int stale = 0;
        m_pButtonHole->GetAttributes().GetAll(&type, &angle, &d[0], &d[1], &d[2], &d[3], &d[4], points, &stale);
        m_dAngle = std::isfinite(angle) ? angle : 0.0;
        // Turned from radians into degrees with the sign reversed: a piece rotation of pi/2 gives
        // -90. A buttonhole held at 30 then shows as -60, unless its angle is fixed.
        if (const CGPattern* piece = m_pButtonHole->GetPattern()) m_dPieceRotation = -piece->GetRotation() * 180.0 / kPi;
        shown = m_bFixedAngle ? m_dAngle : m_dAngle + m_dPieceRotation;
        for (std::size_t i = 0; i < m_Values.size(); ++i) m_Values[i] = UnitsToSetting(d[i]);
        m_nType = type >= 0 && type < kButtonHoleTypes ? type : 0;
    } else {
        ValuesOfType(m_nType);
        shown = m_dAngle;
    }
    // The full angle and the text made from it are both kept, so that ReadAngle can tell an
    // untouched edit from a changed one.
    m_dShownAngle = shown;
    m_strAngle = ButtonHoleAngleText(ShownTurn(shown));
    m_strShownAngle = m_strAngle;
    for (std::size_t i = 0; i < m_Values.size(); ++i) m_strValues[i] = LengthToTextCurrent(m_Values[i], kSettingUnitsPerMM);
}

void CButtonHoleShape::ShowShape() {
    LayOut();
    m_nSavedType = m_nType;
    m_SavedValues = m_Values;
    m_bSavedFixedAngle = m_bFixedAngle;
    // Takes the piece's rotation off again, so the saved angle is the buttonhole's own and
    // RestoreShape can apply it directly.
    m_dSavedAngle = m_bFixedAngle ? m_dShownAngle : m_dShownAngle - m_dPieceRotation;
}

BOOL CButtonHoleAttrDlg::OnInitDialog() {
    // The members must be filled before the controls are written from them, and before ShowShape
    // saves them for Cancel.
    InitShape();
    CDialog::OnInitDialog();
    EnableDlgItem(IDC_BHATTR_FIXED_ANGLE, m_bFixedAngleEnabled != 0);
    ShowShape();
    UpdateData(FALSE);
    return TRUE;
}

void CButtonHoleShape::LayOut() {
    // An edit and its picture are shown or hidden together.
    for (std::size_t i = 0; i < kButtonHoleValueEdits.size(); ++i) {
        m_Owner.ShowDlgItem(kButtonHoleValueEdits[i], IsValueShown(static_cast<int>(i)));
        m_Owner.ShowDlgItem(kButtonHoleValuePictures[i], IsValueShown(static_cast<int>(i)));
    }
}

void CButtonHoleShape::Apply() {
    // Without a buttonhole the dialog only sets the values remembered on OK, so there is nothing
    // to write to.
    if (!m_pButtonHole) return;
    CGButtonHoleAttr a;
    a.SetValues(m_nType, m_dAngle, SettingToUnits(m_Values[0]), SettingToUnits(m_Values[1]), SettingToUnits(m_Values[2]),
                SettingToUnits(m_Values[3]), SettingToUnits(m_Values[4]));
    m_pButtonHole->SetAttributes(a);
    m_pButtonHole->SetExtraValue(m_bFixedAngle);
    m_pButtonHole->SetModified(-1);
    // The change shows at once, not at the next repaint of its own.
    RedrawView();
}

void CButtonHoleShape::OnTypeChanged() {
    if (!m_Owner.UpdateData(TRUE)) return;
    if (m_nType < 0 || m_nType >= kButtonHoleTypes) m_nType = 0;
    LayOut();
    // A type brings its own remembered values, not the ones on screen.
    ValuesOfType(m_nType);
    // Applied without a call to ButtonHoleValuesFit, as the values come from the presets and not
    // from typing.
    Apply();
    m_Owner.UpdateData(FALSE);
}

void CButtonHoleShape::ReadValue(int index) {
    const auto i = static_cast<std::size_t>(index);
    // Parses the text in the current units and converts the length to the setting units that
    // m_Values holds.
    m_Values[i] = UnitsToSetting(TextToLengthCurrent(m_strValues[i]));
}

void CButtonHoleShape::OnValueChanged(int index) {
    if (index < 0 || index >= 5 || !m_Owner.UpdateData(TRUE)) return;
    // Reads only the edited value; the others keep their numbers and are not rounded through their
    // texts. A value that does not fit yet is simply not applied, since the user may still be
    // typing.
    ReadValue(index);
    if (ButtonHoleValuesFit(m_nType, m_Values)) Apply();
}

// Unlike OnValueChanged, this reports values that do not fit, because the edit is finished. The
// focus goes back to the edit that was left.
void CButtonHoleShape::OnValueLeft(int index) {
    if (m_bReporting || index < 0 || index >= 5 || !m_Owner.UpdateData(TRUE)) return;
    ReadValue(index);
    if (ButtonHoleValuesFit(m_nType, m_Values)) {
        Apply();
        return;
    }
    // The message box takes the focus: that must not report a second time.
    m_bReporting = 1;
    VLMessageBox(LoadResString(IDS_BHATTR_BAD_INPUT), MB_OK | MB_ICONWARNING);
    if (CDialogSite* site = m_Owner.GetSite()) site->SetFocus(kButtonHoleValueEdits[static_cast<std::size_t>(index)], true);
    m_bReporting = 0;
}

void CButtonHoleShape::ReadAngle() {
    // An angle left as it was shown keeps the buttonhole's own (360 stays 360).
    m_dAngle = m_strAngle == m_strShownAngle ? m_dShownAngle : DialogTextNumber(m_strAngle);
    // Shown relative to the piece unless it follows the line.
    if (!m_bFixedAngle) m_dAngle -= m_dPieceRotation;
}

void CButtonHoleShape::OnAngleChanged() {
    if (!m_Owner.UpdateData(TRUE)) return;
    ReadAngle();
    Apply();
}

bool CButtonHoleShape::AcceptShape() {
    // Works on the texts already in the members, so the caller must have run UpdateData(TRUE)
    // before. All five values are read, including those the type does not use.
    ReadAngle();
    for (int i = 0; i < 5; ++i) ReadValue(i);
    bool aboveZero = false;
    const int failed = ButtonHoleValueFailure(m_nType, m_Values, &aboveZero);
    if (failed >= 0) {
        // Captioned with the program's title.
        VLMessageBox(LoadResString(aboveZero ? IDS_BHATTR_ABOVE_ZERO : IDS_BHATTR_NOT_NEGATIVE), MB_OK | MB_ICONSTOP);
        if (CDialogSite* site = m_Owner.GetSite()) site->SetFocus(kButtonHoleValueEdits[static_cast<std::size_t>(failed)], true);
        return false;
    }
    // Reached only once the values have passed, so a refused OK leaves the remembered type, angle
    // and presets as they were. The presets are kept per type.
    g_DrillDlgValue = m_nType;
    g_DrillDlgNumber = m_dAngle;
    for (std::size_t i = 0; i < m_Values.size(); ++i) g_DrillPresets[m_nType][i] = m_Values[i];
    return true;
}

void CButtonHoleShape::RestoreShape() {
    // Edits reach the buttonhole while the dialog is open, so Cancel has to write the saved state
    // back; without a buttonhole nothing was changed.
    if (!m_pButtonHole) return;
    m_nType = m_nSavedType;
    m_dAngle = m_dSavedAngle;
    m_Values = m_SavedValues;
    m_bFixedAngle = m_bSavedFixedAngle;
    Apply();
}

void CButtonHoleAttrDlg::OnOK() {
    // AcceptShape reports a bad value itself and moves the focus there; the dialog then stays
    // open.
    if (!UpdateData(TRUE) || !AcceptShape()) return;
    EndDialog(IDOK);
}

void CButtonHoleAttrDlg::OnCancel() {
    RestoreShape();
    EndDialog(IDCANCEL);
}
