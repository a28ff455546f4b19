// The rectangle size dialog: lengths along the shown axes, the second corner
// placed on the tool as the user types.
#include "tooldialogs/RectSizeDlg.h"

#include "model/piece/GPattern.h"
#include "tooldialogs/DialogText.h"

#include <cstdlib>

namespace {
// A corner along the view's axes: turned by the piece's placement angle.
CPoint ShownCorner(const CGPattern* piece, CPoint p) {
    return piece ? piece->RotatePoint(p.x, p.y) : p;
}
}  // namespace

void CRectSizeDlg::DoDataExchange(CDataExchange* pDX) {
    CCalcCursorDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_RECT_WIDTH, m_strWidth);
    DDX_Text(pDX, IDC_RECT_HEIGHT, m_strHeight);
}

BOOL CRectSizeDlg::OnInitDialog() {
    const CPoint a = ShownCorner(m_pPiece, m_ptFirst), b = ShownCorner(m_pPiece, m_ptSecond);
    m_strWidth = DialogLengthText(std::abs(b.x - a.x));
    m_strHeight = DialogLengthText(std::abs(b.y - a.y));
    UpdateData(FALSE);
    return CCalcCursorDlg::OnInitDialog();
}

void CRectSizeDlg::OnChangeSize() {
    UpdateData(TRUE);
    int w = DialogTextLength(m_strWidth), h = DialogTextLength(m_strHeight);
    const CPoint a = ShownCorner(m_pPiece, m_ptFirst), b = ShownCorner(m_pPiece, m_ptSecond);
    // The shape keeps the direction in which it was dragged.
    if (b.x < a.x) w = -w;
    if (b.y < a.y) h = -h;
    CPoint corner(a.x + w, a.y + h);
    if (m_pPiece) corner = m_pPiece->UnrotatePoint(corner.x, corner.y);
    if (m_pTool) m_pTool->PlacePickPoint(corner);
}

void CRectSizeDlg::OnOK() {
    UpdateData(TRUE);
    CCalcCursorDlg::OnOK();
}
