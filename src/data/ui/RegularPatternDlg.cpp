/*
 * Turns typed measurements into a new piece of the current style. The chosen shape decides which
 * fields are enabled, and OK converts the texts of that shape to model units, checks them, calls
 * the before-change callback and builds the piece. The builder attaches the piece and its border
 * first and then adds the points, so each point has its owner from the start. A refusal also
 * closes the dialog with IDOK, so a caller learns whether a piece was made from GetMadePiece.
 */
#include "data/ui/RegularPatternDlg.h"

#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "platform/ResourceStrings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/RadioGroup.h"

#include <cstdlib>
#include <vector>

CGPattern* MakeRegularPiece(CGStyle* style, int shape, int height, int width, int radius) {
    auto* piece = new CGPattern(style);
    style->AddPattern(piece);
    auto* border = new CGBorder(piece);
    piece->AddPrimitive(border);
    piece->AddToSize(-1, border);
    std::vector<CPoint> corners;
    int type = CPT_CORNER;
    if (shape == 0) {
        corners = {{0, 0}, {width, 0}, {width, height}, {0, height}};
    } else {
        // Three points at one distance from (0, 0) fix the circle: a radius of 500 gives (500, 0),
        // (0, 500) and (-500, 0).
        corners = {{radius, 0}, {0, radius}, {-radius, 0}};
        type = CPT_ARC;
    }
    CCtrlPointList points;
    for (const CPoint& at : corners) {
        auto* node = new CGPCtrlPoint(border);
        node->m_nType = type;
        node->m_bGrading = 1;
        auto* point = new CGDPPoint(piece, g_LineColor, 1);
        node->m_pPoint = point;
        piece->AddCtrlPoint(point);
        point->SetPos(-1, at.x, at.y);
        points.AddTail(node);
    }
    // The border takes the points once all have their positions, and the grain line is regenerated
    // after that, when the outline is complete.
    border->SetCtrlPoints(points, 0);
    RegenerateGrainline(piece);
    return piece;
}

void CRegularPatternDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    ExchangeRadioGroup(pDX, std::array<int, 2>{IDC_REGULAR_RECTANGLE, IDC_REGULAR_CIRCLE}, m_nShape);
    // A negative index, as with no radio checked, becomes the rectangle.
    if (m_nShape < 0) m_nShape = 0;
    DDX_Text(pDX, IDC_REGULAR_HEIGHT, m_strHeight);
    DDX_Text(pDX, IDC_REGULAR_WIDTH, m_strWidth);
    DDX_Text(pDX, IDC_REGULAR_RADIUS, m_strRadius);
}

BOOL CRegularPatternDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_nShape = 0;
    m_strHeight = m_strWidth = m_strRadius = "0";
    UpdateData(FALSE);
    ShowShape();
    // By the MFC convention FALSE means that the focus was already set, here by ShowShape.
    return FALSE;
}

void CRegularPatternDlg::ShowShape() {
    const bool circle = m_nShape == 1;
    EnableDlgItem(IDC_REGULAR_HEIGHT, !circle);
    EnableDlgItem(IDC_REGULAR_WIDTH, !circle);
    EnableDlgItem(IDC_REGULAR_RADIUS, circle);
    if (CDialogSite* site = GetSite()) site->SetFocus(circle ? IDC_REGULAR_RADIUS : IDC_REGULAR_HEIGHT, true);
}

void CRegularPatternDlg::OnShape() {
    // Has to come first, because ShowShape goes by the m_nShape read here.
    UpdateData(TRUE);
    ShowShape();
    UpdateData(FALSE);
}

void CRegularPatternDlg::OnOK() {
    UpdateData(TRUE);
    CGStyle* style = GetCurrentStyle();
    if (!style) {
        EndDialog(IDOK);
        return;
    }
    const long long u = style->GetUnitsPerMM();
    // The sign is dropped, so -50 counts as 50. Widening first keeps the negation of the lowest
    // int from overflowing.
    auto length = [](const std::string& text) { return std::llabs(static_cast<long long>(TextToLengthCurrent(text))); };
    std::vector<long long> lengths;
    // The order matters below: entry 0 is the radius or the height, and entry 1, the width, exists
    // only for a rectangle.
    if (m_nShape == 1) lengths = {length(m_strRadius)};
    else lengths = {length(m_strHeight), length(m_strWidth)};
    // A piece of less than a millimetre, or one whose points a design file
    // could not hold, is refused with a word why; the style stays unchanged.
    for (long long v : lengths) {
        // Both values are in model units: at 1000 units a millimetre, 999 is refused and 1000
        // passes.
        if (v < u) {
            VLMessageBox(LoadResString(IDS_REGULAR_TOO_SMALL), MB_OK | MB_ICONWARNING);
            EndDialog(IDOK);
            return;
        }
        if (v > kModelValueLimit) {
            VLMessageBox(LoadResString(IDS_REGULAR_TOO_LARGE), MB_OK | MB_ICONWARNING);
            EndDialog(IDOK);
            return;
        }
    }
    // Called after the checks, so a refused length leaves no undo entry.
    if (m_fnBeforeChange) m_fnBeforeChange();
    // The undo entry may have replaced nothing, but the style is read again.
    style = GetCurrentStyle();
    if (!style) {
        EndDialog(IDOK);
        return;
    }
    const int first = static_cast<int>(lengths[0]);
    m_pMade = m_nShape == 1 ? MakeRegularPiece(style, 1, 0, 0, first)
                            : MakeRegularPiece(style, 0, first, static_cast<int>(lengths[1]), 0);
    EndDialog(IDOK);
}
