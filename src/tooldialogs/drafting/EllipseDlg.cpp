// The ellipse dialog.
#include "tooldialogs/drafting/EllipseDlg.h"

#include "geometry/Distances.h"
#include "model/piece/GPattern.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/RectSizeDlg.h"

#include <cstdlib>

void CEllipseDlg::DoDataExchange(CDataExchange* pDX) {
    CCalcCursorDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ELLIPSE_FIRST, m_strFirst);
    DDX_Text(pDX, IDC_ELLIPSE_SECOND, m_strSecond);
}

BOOL CEllipseDlg::OnInitDialog() {
    int a = 0, b = 0;
    if (m_bBoxMode) {
        // With a piece, both corners are turned by RotatePoint first, so the box is measured along
        // the turned axes. Corners (10,40) and (70,15) after turning give 60 and 25.
        const CPoint p = m_pPiece ? m_pPiece->RotatePoint(m_ptFirst.x, m_ptFirst.y) : m_ptFirst;
        const CPoint q = m_pPiece ? m_pPiece->RotatePoint(m_ptSecond.x, m_ptSecond.y) : m_ptSecond;
        a = std::abs(q.x - p.x);
        b = std::abs(q.y - p.y);
    } else {
        // Only the first axis is known from the two points; the second starts at 0.
        a = PointDistance(m_ptSecond, m_ptFirst);
    }
    m_strFirst = DialogLengthText(a);
    m_strSecond = DialogLengthText(b);
    UpdateData(FALSE);
    EnableDlgItem(IDC_ELLIPSE_FIRST, m_bBoxMode != 0);
    return CCalcCursorDlg::OnInitDialog();
}

void CEllipseDlg::ApplyValues() {
    UpdateData(TRUE);
    const int a = DialogTextLength(m_strFirst), b = DialogTextLength(m_strSecond);
    // Axis mode hands on the second length alone, since the first edit is disabled.
    if (!m_bBoxMode) {
        if (m_pAxis) m_pAxis->SetSecondAxis(b);
        return;
    }
    // The two lengths are turned back into a corner point, which the tool takes like a picked one.
    if (m_pTool) m_pTool->PlacePickPoint(DraggedCorner(m_pPiece, m_ptFirst, m_ptSecond, a, b));
}

void CEllipseDlg::OnOK() {
    UpdateData(TRUE);
    CCalcCursorDlg::OnOK();
}
