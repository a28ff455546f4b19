// The rectangle size dialog: lengths along the shown axes, the second corner
// placed on the tool as the user types.
#include "tooldialogs/RectSizeDlg.h"

#include "model/piece/GPattern.h"
#include "tooldialogs/DialogText.h"

#include "platform/Rounding.h"

#include <cstdlib>

namespace {
// A corner along the view's axes: turned by the piece's placement angle.
CPoint ShownCorner(const CGPattern* piece, CPoint p) {
    return piece ? piece->RotatePoint(p.x, p.y) : p;
}
}  // namespace

CPoint DraggedCorner(const CGPattern* piece, CPoint first, CPoint second, int width, int height) {
    const CPoint a = ShownCorner(piece, first), b = ShownCorner(piece, second);
    // The shape keeps the direction in which it was dragged.
    const double w = b.x < a.x ? -double(width) : width, h = b.y < a.y ? -double(height) : height;
    CPoint corner(RoundClamp(double(a.x) + w), RoundClamp(double(a.y) + h));
    if (piece) corner = piece->UnrotatePoint(corner.x, corner.y);
    return corner;
}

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
    const CPoint corner =
        DraggedCorner(m_pPiece, m_ptFirst, m_ptSecond, DialogTextLength(m_strWidth), DialogTextLength(m_strHeight));
    if (m_pTool) m_pTool->PlacePickPoint(corner);
}

void CRectSizeDlg::OnOK() {
    UpdateData(TRUE);
    CCalcCursorDlg::OnOK();
}
