// The local shrinkage dialog: the shrinkage and scaling of each direction in
// step, held short of the pole, and the choice of the moving end.
#include "tooldialogs/transform/LocalShrinkDlg.h"

#include "geometry/LengthUnits.h"
#include "tooldialogs/RadioGroup.h"
#include "tooldialogs/transform/ShrinkageDlg.h"

#include <array>

void CLocalShrinkDlg::DoDataExchange(CDataExchange* pDX) {
    CCursorDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOCAL_WEFT, m_strWeft);
    DDX_Text(pDX, IDC_LOCAL_WARP, m_strWarp);
    DDX_Text(pDX, IDC_LOCAL_WEFT_SCALE, m_strWeftScale);
    DDX_Text(pDX, IDC_LOCAL_WARP_SCALE, m_strWarpScale);
    ExchangeRadioGroup(pDX, std::array{IDC_LOCAL_ONE_END, IDC_LOCAL_BOTH_ENDS}, m_nEnds);
}

BOOL CLocalShrinkDlg::OnInitDialog() {
    CCursorDlg::OnInitDialog();
    UpdateData(FALSE);
    // The tool presets the end that stays: the other one moves.
    OnOtherEnd();
    EnableDlgItem(IDC_LOCAL_OTHER_END, true);
    return TRUE;
}

// The typed percentage is parsed, held and converted, and both values are stored for that
// direction. The typed box keeps its text even where the value was held, so the stored shrinkage
// can differ from what the box shows.
void CLocalShrinkDlg::OnShrinkChanged(int which) {
    UpdateData(TRUE);
    const double s = HeldShrink(TypedPercent(which == SHRINK_WEFT ? m_strWeft : m_strWarp));
    const double k = ShrinkToScale(s);
    (which == SHRINK_WEFT ? m_dWeft : m_dWarp) = s;
    (which == SHRINK_WEFT ? m_dWeftScale : m_dWarpScale) = k;
    (which == SHRINK_WEFT ? m_strWeftScale : m_strWarpScale) = DoubleToText2(k * 100.0);
    UpdateData(FALSE);
}

void CLocalShrinkDlg::OnScaleChanged(int which) {
    UpdateData(TRUE);
    // Here the scaling is the value that is held and the shrinkage follows from it, the reverse of
    // OnShrinkChanged. A shrinkage of 0.05 goes to its box as 5 per cent.
    const double k = HeldScale(TypedPercent(which == SHRINK_WEFT ? m_strWeftScale : m_strWarpScale));
    const double s = ScaleToShrink(k);
    (which == SHRINK_WEFT ? m_dWeftScale : m_dWarpScale) = k;
    (which == SHRINK_WEFT ? m_dWeft : m_dWarp) = s;
    (which == SHRINK_WEFT ? m_strWeft : m_strWarp) = DoubleToText2(s * 100.0);
    UpdateData(FALSE);
}

void CLocalShrinkDlg::OnEndsClicked() {
    UpdateData(TRUE);
    // With both ends moving there is no other end to swap to, so the button is off.
    EnableDlgItem(IDC_LOCAL_OTHER_END, m_nEnds == 0);
    if (m_pOwner) m_pOwner->LocalShrinkEndsChanged();
    UpdateData(FALSE);
}

void CLocalShrinkDlg::OnOtherEnd() {
    // A moving end that is neither of the two, such as an unset one, becomes the first.
    m_pMoving = m_pMoving == m_pFirst ? m_pSecond : m_pFirst;
    if (m_pOwner) m_pOwner->LocalShrinkEndsChanged();
}

// Worked out from m_pMoving at each call, so it follows a swap at once: while the second end
// moves, the first is returned.
CGDPPoint* CLocalShrinkDlg::FixedEnd() const {
    if (m_nEnds != 0) return nullptr;
    return m_pMoving == m_pFirst ? m_pSecond : m_pFirst;
}
