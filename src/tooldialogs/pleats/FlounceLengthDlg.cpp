#include "tooldialogs/pleats/FlounceLengthDlg.h"

#include "model/CurrentUnits.h"
#include "platform/Rounding.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/RadioGroup.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

enum : int { kFlenWidth = 0, kFlenInner = 1, kFlenOuter = 2, kFlenDiameter = 3, kFlenAngle = 4 };

constexpr std::array<int, 5> kFlenSliders = {IDC_FLEN_WIDTH_SLIDER, IDC_FLEN_INNER_SLIDER, IDC_FLEN_OUTER_SLIDER,
                                         IDC_FLEN_DIAMETER_SLIDER, IDC_FLEN_START_ANGLE};
// The sliders' first ranges, in millimetres (the angle's in degrees).
constexpr std::array<int, 5> kFlenRangeMM = {500, 2000, 2000, 500, 360};

int FlenSlot(int id) {
    for (std::size_t i = 0; i < kFlenSliders.size(); ++i)
        if (kFlenSliders[i] == id) return static_cast<int>(i);
    return -1;
}

int FlenUnits() { return GetCurrentUnitsPerMM(); }

}  // namespace

CFlounceLengthDlg::CFlounceLengthDlg(CFlounceLengthOwner* owner) : CDialog(IDD_FLOUNCE_LENGTH), m_pOwner(owner) {}

void CFlounceLengthDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_FLEN_WIDTH, m_strWidth);
    DDX_Text(pDX, IDC_FLEN_INNER, m_strInner);
    DDX_Text(pDX, IDC_FLEN_OUTER, m_strOuter);
    DDX_Text(pDX, IDC_FLEN_DIAMETER, m_strDiameter);
    ExchangeRadioGroup(pDX, std::array<int, 2>{IDC_FLEN_INNER_MODE, IDC_FLEN_OUTER_MODE}, m_nLengthMode);
    ExchangeRadioGroup(pDX, std::array<int, 2>{IDC_FLEN_SPIRAL1, IDC_FLEN_SPIRAL2}, m_nSpiral);
    DDX_Check(pDX, IDC_FLEN_MAKE_PIECE, m_bMakePiece);
    for (std::size_t i = 0; i < kFlenSliders.size(); ++i) DDX_Text(pDX, kFlenSliders[i], m_nSliderPos[i]);
}

int CFlounceLengthDlg::SpinStep(int u) {
    switch (g_LengthUnit) {
    case 0:
    case 1:
        return static_cast<int>(25.4 * u);
    case 4:
        return RoundClamp(100.0 / 3.0 * u);
    default:
        return 10 * u;
    }
}

int CFlounceLengthDlg::SliderMax(int sliderId) const {
    const int slot = FlenSlot(sliderId);
    return slot < 0 ? 0 : m_nSliderMax[slot];
}

int CFlounceLengthDlg::SliderPos(int sliderId) const {
    const int slot = FlenSlot(sliderId);
    return slot < 0 ? 0 : m_nSliderPos[slot];
}

void CFlounceLengthDlg::EnableLengthControls() {
    for (int id : {IDC_FLEN_INNER, IDC_FLEN_INNER_SPIN, IDC_FLEN_INNER_SLIDER}) EnableDlgItem(id, m_nLengthMode == 0);
    for (int id : {IDC_FLEN_OUTER, IDC_FLEN_OUTER_SPIN, IDC_FLEN_OUTER_SLIDER}) EnableDlgItem(id, m_nLengthMode == 1);
}

void CFlounceLengthDlg::EnableSpiralControls() {
    for (int id : {IDC_FLEN_DIAMETER, IDC_FLEN_DIAMETER_SPIN, IDC_FLEN_DIAMETER_SLIDER})
        EnableDlgItem(id, m_nSpiral == 0);
    EnableDlgItem(IDC_FLEN_START_ANGLE, m_nSpiral == 1);
}

BOOL CFlounceLengthDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const int u = FlenUnits();
    m_strWidth = m_strInner = m_strOuter = m_strDiameter = "0";
    m_nLengthMode = 0;
    m_nSpiral = 0;
    m_bMakePiece = 0;
    EnableLengthControls();
    EnableSpiralControls();
    for (std::size_t i = 0; i < kFlenSliders.size(); ++i) {
        m_nSliderPos[i] = 0;
        m_nSliderMax[i] = i == kFlenAngle ? kFlenRangeMM[i] : kFlenRangeMM[i] * u;
    }
    // Five, five and fifty of whatever unit is set.
    m_strWidth = m_strDiameter = "5";
    m_strInner = "50";
    m_Params.nWidth = TypedLengthOrZero(m_strWidth);
    m_Params.nInnerDiameter = TypedLengthOrZero(m_strDiameter);
    m_Params.nInnerLength = TypedLengthOrZero(m_strInner);
    Follow(kFlenWidth, m_Params.nWidth);
    Follow(kFlenDiameter, m_Params.nInnerDiameter);
    Follow(kFlenInner, m_Params.nInnerLength);
    UpdateData(FALSE);
    Recompute();
    return TRUE;
}

void CFlounceLengthDlg::Follow(int slot, int value) {
    if (slot != kFlenAngle && value >= m_nSliderMax[slot]) {
        const long long grown = static_cast<long long>(value) + 100LL * FlenUnits();
        m_nSliderMax[slot] = static_cast<int>(std::min<long long>(grown, INT_MAX));
    }
    m_nSliderPos[slot] = value;
}

void CFlounceLengthDlg::Recompute() {
    m_Params.nSpiral = m_nSpiral;
    m_Params.nLengthMode = m_nLengthMode;
    if (m_pOwner) m_pOwner->PreviewRoundFlounce(m_Params);
    if (m_nLengthMode == 0) {
        m_strOuter = DialogLengthText(m_Params.nOuterLength);
        Follow(kFlenOuter, m_Params.nOuterLength);
    } else if (m_nLengthMode == 1) {
        m_strInner = DialogLengthText(m_Params.nInnerLength);
        Follow(kFlenInner, m_Params.nInnerLength);
    }
    UpdateData(FALSE);
}

void CFlounceLengthDlg::OnChangeWidth() {
    UpdateData(TRUE);
    m_Params.nWidth = TypedLengthOrZero(m_strWidth);
    Follow(kFlenWidth, m_Params.nWidth);
    UpdateData(FALSE);
    Recompute();
}

void CFlounceLengthDlg::OnChangeInner() {
    UpdateData(TRUE);
    m_Params.nInnerLength = TypedLengthOrZero(m_strInner);
    Follow(kFlenInner, m_Params.nInnerLength);
    UpdateData(FALSE);
    Recompute();
}

void CFlounceLengthDlg::OnChangeOuter() {
    UpdateData(TRUE);
    m_Params.nOuterLength = TypedLengthOrZero(m_strOuter);
    Follow(kFlenOuter, m_Params.nOuterLength);
    UpdateData(FALSE);
    Recompute();
}

void CFlounceLengthDlg::OnChangeDiameter() {
    UpdateData(TRUE);
    m_Params.nInnerDiameter = TypedLengthOrZero(m_strDiameter);
    Follow(kFlenDiameter, m_Params.nInnerDiameter);
    UpdateData(FALSE);
    Recompute();
}

void CFlounceLengthDlg::OnSpin(int spinId, int delta) {
    int* value = nullptr;
    std::string* text = nullptr;
    int slot = 0;
    switch (spinId) {
    case IDC_FLEN_WIDTH_SPIN: value = &m_Params.nWidth, text = &m_strWidth, slot = kFlenWidth; break;
    case IDC_FLEN_INNER_SPIN: value = &m_Params.nInnerLength, text = &m_strInner, slot = kFlenInner; break;
    case IDC_FLEN_OUTER_SPIN: value = &m_Params.nOuterLength, text = &m_strOuter, slot = kFlenOuter; break;
    case IDC_FLEN_DIAMETER_SPIN: value = &m_Params.nInnerDiameter, text = &m_strDiameter, slot = kFlenDiameter; break;
    default: return;
    }
    UpdateData(TRUE);
    const long long step = SpinStep(FlenUnits());
    long long next = static_cast<long long>(*value) + (delta < 0 ? step : delta > 0 ? -step : 0);
    *value = static_cast<int>(std::clamp<long long>(next, 0, INT_MAX / 2));
    *text = DialogLengthText(*value);
    Follow(slot, *value);
    UpdateData(FALSE);
    Recompute();
}

int CFlounceLengthDlg::TakeSliderPosition(int sliderId, int position) {
    const int slot = FlenSlot(sliderId);
    if (slot < 0) return slot;
    position = std::clamp(position, 0, m_nSliderMax[slot]);
    m_nSliderPos[slot] = position;
    switch (slot) {
    case kFlenWidth: m_Params.nWidth = position, m_strWidth = DialogLengthText(position); break;
    case kFlenInner: m_Params.nInnerLength = position, m_strInner = DialogLengthText(position); break;
    case kFlenOuter: m_Params.nOuterLength = position, m_strOuter = DialogLengthText(position); break;
    case kFlenDiameter: m_Params.nInnerDiameter = position, m_strDiameter = DialogLengthText(position); break;
    default: m_Params.nStartAngle = position; break;
    }
    return slot;
}

void CFlounceLengthDlg::OnSlider(int sliderId, int position) {
    if (TakeSliderPosition(sliderId, position) < 0) return;
    UpdateData(FALSE);
    Recompute();
}

void CFlounceLengthDlg::OnSliderReleased(int sliderId, int position) {
    const int slot = TakeSliderPosition(sliderId, position);
    if (slot < 0) return;
    // A slider let go at its end has room to go on; while it is dragged the
    // range stays put, so the handle does not run away under the mouse.
    if (slot != kFlenAngle && m_nSliderPos[slot] == m_nSliderMax[slot]) Follow(slot, m_nSliderPos[slot]);
    UpdateData(FALSE);
    Recompute();
}

void CFlounceLengthDlg::FocusEdit(int id) {
    if (CDialogSite* site = GetSite()) site->SetFocus(id, true);
}

void CFlounceLengthDlg::OnLengthMode() {
    UpdateData(TRUE);
    EnableLengthControls();
    UpdateData(FALSE);
    // The length now given is the one to type.
    if (m_nLengthMode == 0) FocusEdit(IDC_FLEN_INNER);
    else if (m_nLengthMode == 1) FocusEdit(IDC_FLEN_OUTER);
}

void CFlounceLengthDlg::OnSpiral() {
    UpdateData(TRUE);
    EnableSpiralControls();
    Recompute();
    if (m_nSpiral == 0) FocusEdit(IDC_FLEN_DIAMETER);
}

void CFlounceLengthDlg::OnMakePiece() {
    UpdateData(TRUE);
    UpdateData(FALSE);
}
