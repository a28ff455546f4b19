#include "tooldialogs/matching/SewUpDlg.h"

#include "model/CurrentUnits.h"
#include "settings/SewUpSettings.h"
#include "tooldialogs/DialogText.h"

#include <cstdlib>

CSewUpDlg::CSewUpDlg() : CCalcCursorDlg(IDD_SEW_UP) {
    m_nSkipRange = 10 * GetCurrentUnitsPerMM();
    m_strSkipRange = DialogLengthText(m_nSkipRange);
    m_bReturnToStart = g_SewUpReturnToStart;
}

void CSewUpDlg::Show() {
    if (IsModelessOpen()) UpdateData(FALSE);
    else CreateModeless();
}

void CSewUpDlg::Reset() {
    m_pTool = nullptr;
    m_strLength = m_strWalkingOffset = m_strFixedOffset = "0";
    m_nWalkLength = m_nWalkingOffset = m_nFixedOffset = 0;
    m_ptWalkingMarker = m_ptFixedMarker = CPoint(0, 0);
    m_bFlip = 0;
    if (GetSite()) UpdateData(FALSE);
}

void CSewUpDlg::ShowWalkLength(int length) {
    m_nWalkLength = std::abs(length);
    m_strLength = DialogLengthText(length);
    UpdateData(FALSE);
}

void CSewUpDlg::RefreshMarkers() {
    OnChangeWalkingOffset();
    OnChangeFixedOffset();
}

void CSewUpDlg::OnChangeLength() {
    if (!IsReady()) return;
    UpdateData(TRUE);
    m_nWalkLength = std::abs(TypedLengthOrZero(m_strLength));
    m_pTool->SetWalkedLength(m_nWalkLength);
    RefreshMarkers();
    m_pTool->SetWalkDistance(m_nWalkLength);
    m_pTool->FollowMouse();
    UpdateData(FALSE);
}

void CSewUpDlg::OnChangeWalkingOffset() {
    if (!IsReady()) return;
    UpdateData(TRUE);
    m_nWalkingOffset = TypedLengthOrZero(m_strWalkingOffset);
    long long at = static_cast<long long>(m_nWalkLength) + m_nWalkingOffset;
    m_ptWalkingMarker = m_pTool->WalkingContactPoint();
    if (at == 0) return;
    // Behind the start point the walking piece's outline comes round again.
    const int whole = m_pTool->WalkingSeamLength();
    if (at < 0 && whole > 0) at += (-at + whole - 1) / whole * whole;
    CPoint p;
    if (at >= 0 && m_pTool->GetWalkingPointAt(static_cast<int>(at), &p)) m_ptWalkingMarker = p;
    m_pTool->RepaintView();
    UpdateData(FALSE);
}

void CSewUpDlg::OnChangeFixedOffset() {
    if (!IsReady()) return;
    UpdateData(TRUE);
    m_nFixedOffset = TypedLengthOrZero(m_strFixedOffset);
    const long long at = static_cast<long long>(m_nWalkLength) + m_nFixedOffset;
    m_ptFixedMarker = m_pTool->FixedContactPoint();
    // The fixed chain has no seam behind its start: such an offset counts as none.
    if (at < 0 || m_nFixedOffset == 0) {
        m_nFixedOffset = 0;
        return;
    }
    CPoint p;
    if (m_pTool->GetChainPointAt(static_cast<int>(at), &p)) m_ptFixedMarker = p;
    m_pTool->RepaintView();
    UpdateData(FALSE);
}

void CSewUpDlg::OnChangeSkipRange() {
    if (!IsReady()) return;
    UpdateData(TRUE);
    m_nSkipRange = std::abs(TypedLengthOrZero(m_strSkipRange));
    UpdateData(FALSE);
}

void CSewUpDlg::OnAddNotches() {
    if (IsReady()) m_pTool->AddNotchPair();
}

void CSewUpDlg::OnAutoSkip() {
    if (!IsReady()) return;
    UpdateData(TRUE);
    EnableDlgItem(IDC_SEW_UP_SKIP_RANGE, m_bAutoSkip != 0);
    UpdateData(FALSE);
}

void CSewUpDlg::OnReturnToStart() {
    if (!IsReady()) return;
    UpdateData(TRUE);
    RememberSewUpReturnToStart(m_bReturnToStart);
    UpdateData(FALSE);
}

void CSewUpDlg::OnFlip() {
    if (!IsReady()) return;
    UpdateData(TRUE);
    m_pTool->FlipWalkingPiece();
    UpdateData(FALSE);
}

BOOL CSewUpDlg::OnInitDialog() {
    CCalcCursorDlg::OnInitDialog();
    // The tool resets the dialog before a walk opens it; a window opened
    // again during the walk shows the values as they are.
    EnableDlgItem(IDC_SEW_UP_SKIP_RANGE, m_bAutoSkip != 0);
    UpdateData(FALSE);
    return TRUE;
}

void CSewUpDlg::OnCancel() {
    if (!m_pTool) return;
    CSewUpOwner* tool = m_pTool;
    tool->CancelWalk();
    tool->RepaintView();
}

void CSewUpDlg::DoDataExchange(CDataExchange* pDX) {
    CCalcCursorDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SEW_UP_LENGTH, m_strLength);
    DDX_Text(pDX, IDC_SEW_UP_WALKING_OFFSET, m_strWalkingOffset);
    DDX_Text(pDX, IDC_SEW_UP_FIXED_OFFSET, m_strFixedOffset);
    DDX_Text(pDX, IDC_SEW_UP_SKIP_RANGE, m_strSkipRange);
    DDX_Check(pDX, IDC_SEW_UP_AUTO_SKIP, m_bAutoSkip);
    DDX_Check(pDX, IDC_SEW_UP_RETURN, m_bReturnToStart);
    DDX_Check(pDX, IDC_SEW_UP_FLIP, m_bFlip);
    DDX_Check(pDX, IDC_SEW_UP_DOUBLE_NOTCH, m_bDoubleNotch);
}
