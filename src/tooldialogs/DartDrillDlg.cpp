/*
 * Carries a dart's drill values through a modal dialog as text. EditDartDrillValues fills the
 * strings from the caller's record, the data exchange moves them to and from the controls, and
 * after OK they are read back into the same record. That record must be filled beforehand, since
 * an unusable entry falls back to what it holds.
 */
#include "tooldialogs/DartDrillDlg.h"

#include "model/CurrentUnits.h"
#include "model/file/StoredForm.h"
#include "tooldialogs/RadioGroup.h"


namespace {

constexpr int kDartDrillOperations = 5;

// A text that does not read as a model length leaves the value before.
int ReadDartDrillLength(const std::string& text, int before) {
    const int v = TextToLengthCurrent(text);
    // The limits themselves still pass; one unit beyond either returns before.
    return v > kModelValueLimit || v < -kModelValueLimit ? before : v;
}

}  // namespace

void CDartDrillDlg::DoDataExchange(CDataExchange* pDX) {
    ExchangeRadioGroup<kDartDrillOperations>(
        pDX, {IDC_DDRILL_DRILL, IDC_DDRILL_DRAW_ONLY, IDC_DDRILL_M43, IDC_DDRILL_M44, IDC_DDRILL_M45}, m_nOperation);
    DDX_Text(pDX, IDC_DDRILL_BASE, m_strBase);
    DDX_Text(pDX, IDC_DDRILL_TIP, m_strTip);
    DDX_Text(pDX, IDC_DDRILL_WAIST, m_strWaist);
    DDX_Text(pDX, IDC_DDRILL_RADIUS, m_strRadius);
}

void CDartDrillDlg::SetValues(const CDartDrillValues& v) {
    // An operation of 7 becomes -1 here, and GetValues then leaves the caller's 7 in place.
    m_nOperation = v.operation >= 0 && v.operation < kDartDrillOperations ? v.operation : -1;
    m_strTip = LengthToTextCurrent(v.tip);
    m_strWaist = LengthToTextCurrent(v.waist);
    m_strBase = LengthToTextCurrent(v.base);
    m_strRadius = LengthToTextCurrent(v.radius);
}

void CDartDrillDlg::GetValues(CDartDrillValues* v) const {
    if (m_nOperation >= 0 && m_nOperation < kDartDrillOperations) v->operation = m_nOperation;
    v->tip = ReadDartDrillLength(m_strTip, v->tip);
    v->waist = ReadDartDrillLength(m_strWaist, v->waist);
    v->base = ReadDartDrillLength(m_strBase, v->base);
    v->radius = ReadDartDrillLength(m_strRadius, v->radius);
}

int EditDartDrillValues(CDartDrillValues* values) {
    CDartDrillDlg dlg;
    dlg.SetValues(*values);
    if (dlg.DoModal() != IDOK) return 0;
    dlg.GetValues(values);
    return 1;
}
