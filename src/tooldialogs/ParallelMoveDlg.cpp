// The parallel adjust and parallel move dialogs.
#include "tooldialogs/ParallelMoveDlg.h"

#include "model/piece/GPattern.h"
#include "tooldialogs/DialogText.h"

#include <climits>
#include <cstdlib>

namespace {
// The entry's size in the stored delta's direction; a negative entry turns it round.
int AlongDelta(int entry, int delta) {
    // The size of INT_MIN does not fit in int, so it is capped at INT_MAX.
    const int size = entry == INT_MIN ? INT_MAX : std::abs(entry);
    const bool forwards = delta >= 0;
    // With a delta of -50, an entry of 30 gives -30 and an entry of -30 gives 30. A delta of 0
    // counts as forwards.
    return (entry >= 0) == forwards ? size : -size;
}
}  // namespace

void CParallelAdjustDlg::DoDataExchange(CDataExchange* pDX) {
    CCalcCursorDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ADJUST_DX, m_strDx);
    DDX_Text(pDX, IDC_ADJUST_DY, m_strDy);
    DDX_Check(pDX, IDC_ADJUST_INNER, m_bMoveInner);
}

BOOL CParallelAdjustDlg::OnInitDialog() {
    const BOOL result = CCalcCursorDlg::OnInitDialog();
    EnableDlgItem(IDC_ADJUST_INNER, !m_bLockInner);
    m_nDeltaX = m_ptEnd.x - m_ptStart.x;
    m_nDeltaY = m_ptEnd.y - m_ptStart.y;
    if (m_pPiece) {
        // The deltas are kept along the piece's shown axes, because OnChangeDelta takes the
        // direction of each typed size from them.
        const CPoint shown = m_pPiece->RotatePoint(m_nDeltaX, m_nDeltaY);
        m_nDeltaX = shown.x;
        m_nDeltaY = shown.y;
    }
    m_strDx = DialogLengthText(std::abs(m_nDeltaX));
    m_strDy = DialogLengthText(std::abs(m_nDeltaY));
    UpdateData(FALSE);
    return result;
}

// The stored deltas are not updated here, so a negative entry does not flip the direction for the
// next edit.
void CParallelAdjustDlg::OnChangeDelta() {
    UpdateData(TRUE);
    CPoint move(AlongDelta(DialogTextLength(m_strDx), m_nDeltaX), AlongDelta(DialogTextLength(m_strDy), m_nDeltaY));
    // The entries run along the shown axes, so the move is turned back before it is added to the
    // start point.
    if (m_pPiece) move = m_pPiece->UnrotatePoint(move.x, move.y);
    // The sum is formed in 64 bits and then held within int, so a huge entry stops at the limit
    // instead of wrapping.
    const long long x = static_cast<long long>(m_ptStart.x) + move.x, y = static_cast<long long>(m_ptStart.y) + move.y;
    const auto clamp = [](long long v) { return static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v); };
    if (m_pOwner) m_pOwner->PlacePickPoint(CPoint(clamp(x), clamp(y)));
}

void CParallelMoveDlg::DoDataExchange(CDataExchange* pDX) {
    CCalcCursorDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MOVE_AMOUNT_VALUE, m_strValue);
}

BOOL CParallelMoveDlg::OnInitDialog() {
    m_strValue = DialogLengthText(m_nValue);
    UpdateData(FALSE);
    return CCalcCursorDlg::OnInitDialog();
}

// Each edit goes to the owner at once, while OnOK only refreshes m_nValue and does not notify the
// owner again.
void CParallelMoveDlg::OnChangeValue() {
    UpdateData(TRUE);
    m_nValue = DialogTextLength(m_strValue);
    if (m_pOwner) m_pOwner->SetMoveAmount(m_nValue);
}

void CParallelMoveDlg::OnOK() {
    UpdateData(TRUE);
    m_nValue = DialogTextLength(m_strValue);
    CCalcCursorDlg::OnOK();
}
