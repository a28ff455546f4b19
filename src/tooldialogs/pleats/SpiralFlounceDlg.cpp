/*
 * Keeps the count, the two amounts and the tightness in step between the owner's record, the texts
 * and the sliders. Edits and arrows go through SetCount or SetAmount, sliders through
 * TakeSliderPosition; these limit the value, and UpdatePreview then passes the record to the owner
 * by reference. In the two rolled forms, what the owner left in the record is shown afterwards.
 * Slider state sits in arrays indexed by slot, in the order of the ids in kSflSliders.
 */
#include "tooldialogs/pleats/SpiralFlounceDlg.h"

#include "model/CurrentUnits.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/pleats/FlounceLengthDlg.h"
#include "tooldialogs/RadioGroup.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

enum : int { kSflCount = 0, kSflUpper = 1, kSflLower = 2, kSflTight = 3 };
constexpr std::array<int, 4> kSflSliders = {IDC_SFL_COUNT_SLIDER, IDC_SFL_UPPER_SLIDER, IDC_SFL_LOWER_SLIDER,
                                         IDC_SFL_TIGHTNESS};

int SflSlot(int id) {
    for (std::size_t i = 0; i < kSflSliders.size(); ++i)
        if (kSflSliders[i] == id) return static_cast<int>(i);
    return -1;
}

// Adds in 64 bits and stops at INT_MAX, so a range grown from a huge amount cannot wrap to a
// negative maximum.
int SflGrown(long long value, long long by) { return static_cast<int>(std::min<long long>(value + by, INT_MAX)); }

}  // namespace

CSpiralFlounceDlg::CSpiralFlounceDlg(CSpiralFlounceOwner* owner) : CDialog(IDD_SPIRAL_FLOUNCE), m_pOwner(owner) {}

void CSpiralFlounceDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_SFL_COUNT, m_nCount);
    DDX_Text(pDX, IDC_SFL_UPPER, m_strUpper);
    DDX_Text(pDX, IDC_SFL_LOWER, m_strLower);
    ExchangeRadioGroup(pDX, std::array<int, 3>{IDC_SFL_SPIRAL1, IDC_SFL_SPIRAL2, IDC_SFL_SPIRAL3}, m_nSpiral);
    DDX_Check(pDX, IDC_SFL_SMOOTH, m_bSmooth);
    DDX_Check(pDX, IDC_SFL_MAKE_PIECE, m_bMakePiece);
    // The sliders are exchanged as numbers, so UpdateData(TRUE) also reloads their positions. The
    // tightness has no edit; its slider is its sole control.
    for (std::size_t i = 0; i < kSflSliders.size(); ++i) DDX_Text(pDX, kSflSliders[i], m_nSliderPos[i]);
}

int CSpiralFlounceDlg::SliderMax(int sliderId) const {
    const int slot = SflSlot(sliderId);
    return slot < 0 ? 0 : m_nSliderMax[slot];
}

int CSpiralFlounceDlg::SliderPos(int sliderId) const {
    const int slot = SflSlot(sliderId);
    return slot < 0 ? 0 : m_nSliderPos[slot];
}

void CSpiralFlounceDlg::EnableBySpiralForm() {
    // With no form chosen yet the controls stay as they are.
    if (m_nSpiral < 0 || m_nSpiral > 2) return;
    for (int id : {IDC_SFL_COUNT, IDC_SFL_COUNT_SPIN, IDC_SFL_COUNT_SLIDER, IDC_SFL_UPPER, IDC_SFL_UPPER_SPIN,
                   IDC_SFL_UPPER_SLIDER, IDC_SFL_LOWER, IDC_SFL_LOWER_SPIN, IDC_SFL_LOWER_SLIDER, IDC_SFL_TIGHTNESS})
        EnableDlgItem(id, m_nSpiral == 2);
}

// Opening resets the record to fixed starting values, so anything a caller put in m_Params
// beforehand is lost.
BOOL CSpiralFlounceDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const int u = GetCurrentUnitsPerMM();
    m_nCount = m_Params.nCount = 20;
    m_Params.nUpperAmount = m_Params.nLowerAmount = 0;
    m_strUpper = m_strLower = "0";
    m_nSpiral = m_Params.nSpiral = 2;
    m_bSmooth = m_Params.bSmooth = 1;
    m_bMakePiece = 0;
    m_Params.nTightness = 0;
    EnableBySpiralForm();
    m_nSliderMin[kSflCount] = 1;
    m_nSliderMax[kSflCount] = 100;
    m_nSliderMax[kSflUpper] = m_nSliderMax[kSflLower] = 500 * u;
    m_nSliderMax[kSflTight] = 100;
    m_nSliderPos[kSflCount] = m_nCount;
    m_nSliderPos[kSflUpper] = m_nSliderPos[kSflLower] = 0;
    m_nSliderPos[kSflTight] = 0;
    UpdateData(FALSE);
    // Comes after the refill, which would drop the selection. UpdatePreview does not refill on the
    // third form, and returning FALSE keeps the system from moving the focus.
    FocusCount();
    UpdatePreview();
    return FALSE;
}

void CSpiralFlounceDlg::FocusCount() {
    // The typed amounts' form starts on the count, ready to be typed over.
    if (m_nSpiral != 2) return;
    if (CDialogSite* site = GetSite()) site->SetFocus(IDC_SFL_COUNT, true);
}

void CSpiralFlounceDlg::UpdatePreview() {
    if (m_pOwner) m_pOwner->PreviewFoldFlounce(m_Params);
    // Only the rolled forms read the record back; on the third form the texts stay as typed.
    if (m_Params.nSpiral == 0 || m_Params.nSpiral == 1) {
        m_strUpper = DialogLengthText(m_Params.nUpperAmount);
        m_strLower = DialogLengthText(m_Params.nLowerAmount);
        m_nCount = m_Params.nCount;
        UpdateData(FALSE);
    }
}

void CSpiralFlounceDlg::SetCount(int count) {
    // 0 becomes 1 and 5000 becomes 1000. A count at the slider's end moves that end on: 100 makes
    // the maximum 200.
    m_nCount = std::clamp(count, 1, kMaxFlounceCuts);
    if (m_nCount >= m_nSliderMax[kSflCount]) m_nSliderMax[kSflCount] = m_nCount + 100;
    m_nSliderPos[kSflCount] = m_nCount;
    UpdateData(FALSE);
    m_Params.nCount = m_nCount;
    UpdatePreview();
}

void CSpiralFlounceDlg::OnChangeCount() {
    // A count that is no whole number is refused by the data exchange.
    if (!UpdateData(TRUE)) return;
    SetCount(m_nCount);
}

// The caller sets the text first, since the refill shows it unchanged. At 100 units per mm, a
// value of 60000 passes the opening maximum of 50000 and moves it to 70000.
void CSpiralFlounceDlg::SetAmount(int slot, int value) {
    value = std::max(value, 0);
    (slot == kSflUpper ? m_Params.nUpperAmount : m_Params.nLowerAmount) = value;
    if (value >= m_nSliderMax[slot]) m_nSliderMax[slot] = SflGrown(value, 100LL * GetCurrentUnitsPerMM());
    m_nSliderPos[slot] = value;
    UpdateData(FALSE);
    UpdatePreview();
}

void CSpiralFlounceDlg::OnChangeUpper() {
    UpdateData(TRUE);
    SetAmount(kSflUpper, TypedLengthOrZero(m_strUpper));
}

void CSpiralFlounceDlg::OnChangeLower() {
    UpdateData(TRUE);
    SetAmount(kSflLower, TypedLengthOrZero(m_strLower));
}

void CSpiralFlounceDlg::OnSpin(int spinId, int delta) {
    const int sign = delta < 0 ? 1 : delta > 0 ? -1 : 0;
    if (spinId == IDC_SFL_COUNT_SPIN) {
        // Picks up a count typed but not yet taken, so the step starts from it; an amount steps
        // from the record instead.
        UpdateData(TRUE);
        SetCount(m_nCount + sign);
        return;
    }
    const int slot = spinId == IDC_SFL_UPPER_SPIN ? kSflUpper : spinId == IDC_SFL_LOWER_SPIN ? kSflLower : -1;
    if (slot < 0) return;
    int& value = slot == kSflUpper ? m_Params.nUpperAmount : m_Params.nLowerAmount;
    const long long next = static_cast<long long>(value) + sign * CFlounceLengthDlg::SpinStep(GetCurrentUnitsPerMM());
    // A step past 0 stops there: 5 less a step of 10 gives 0. The text is formed before SetAmount,
    // which only displays it.
    const int stepped = static_cast<int>(std::clamp<long long>(next, 0, INT_MAX / 2));
    (slot == kSflUpper ? m_strUpper : m_strLower) = DialogLengthText(stepped);
    SetAmount(slot, stepped);
}

// Changes members only; the callers refill the controls and preview.
int CSpiralFlounceDlg::TakeSliderPosition(int sliderId, int position) {
    const int slot = SflSlot(sliderId);
    if (slot < 0) return slot;
    position = std::clamp(position, m_nSliderMin[slot], m_nSliderMax[slot]);
    // A grown range must not carry the count past what a typed count may be.
    if (slot == kSflCount) position = std::min(position, kMaxFlounceCuts);
    m_nSliderPos[slot] = position;
    switch (slot) {
    case kSflCount: m_nCount = m_Params.nCount = position; break;
    case kSflUpper:
    case kSflLower:
        (slot == kSflUpper ? m_strUpper : m_strLower) = DialogLengthText(position);
        (slot == kSflUpper ? m_Params.nUpperAmount : m_Params.nLowerAmount) = position;
        break;
    default: m_Params.nTightness = position; break;
    }
    return slot;
}

void CSpiralFlounceDlg::OnSlider(int sliderId, int position) {
    if (TakeSliderPosition(sliderId, position) < 0) return;
    UpdateData(FALSE);
    UpdatePreview();
}

void CSpiralFlounceDlg::OnSliderReleased(int sliderId, int position) {
    const int slot = TakeSliderPosition(sliderId, position);
    if (slot < 0) return;
    // Let go at its end, the count's or an amount's slider gets room to go
    // on; while it is dragged its range stays put.
    const int at = m_nSliderPos[slot];
    // Compares the limited position, so the count's range stops growing: let go at 1000 with a
    // maximum of 1000 it becomes 1100, an end the count, held to 1000, does not reach. The
    // tightness keeps its range of 0 to 100.
    if (at >= m_nSliderMax[slot]) {
        if (slot == kSflCount) m_nSliderMax[slot] = at + 100;
        else if (slot != kSflTight) m_nSliderMax[slot] = SflGrown(at, 100LL * GetCurrentUnitsPerMM());
    }
    UpdateData(FALSE);
    UpdatePreview();
}

// m_Params.nSpiral holds the previous form until after the comparison, so picking the third form
// while it is already in force keeps the typed amounts. Coming from a rolled form, the zeroing
// clears what the owner wrote back.
void CSpiralFlounceDlg::OnSpiral() {
    UpdateData(TRUE);
    EnableBySpiralForm();
    // Coming back to the typed amounts starts them at 0.
    if (m_nSpiral == 2 && m_Params.nSpiral != 2) {
        m_Params.nUpperAmount = m_Params.nLowerAmount = 0;
        m_strUpper = m_strLower = "0";
        m_nSliderPos[kSflUpper] = m_nSliderPos[kSflLower] = 0;
    }
    UpdateData(FALSE);
    FocusCount();
    m_Params.nSpiral = m_nSpiral;
    UpdatePreview();
}

void CSpiralFlounceDlg::OnSmooth() {
    UpdateData(TRUE);
    m_Params.bSmooth = m_bSmooth;
    UpdatePreview();
}
