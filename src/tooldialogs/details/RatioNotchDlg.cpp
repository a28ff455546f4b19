/*
 * Places notches on a piece curve between two control points and keeps them in step with the
 * controls while the dialog is open. NewNotch creates each one and records it in m_Live. Changing
 * the mode or the number of parts deletes and recreates them, while the other edits change the
 * live ones, mostly by reading a placement, altering part of it and setting it again. m_Ratios
 * holds one unsigned fraction per size, the grid shows these, and Stored adds the sign that tells
 * the reference end. TakeUndo has to run before the piece is changed.
 */
#include "tooldialogs/details/RatioNotchDlg.h"

#include "geometry/LengthUnits.h"
#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/ResourceStrings.h"
#include "settings/ToolSettings.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/NotchAttrDlg.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/GridWnd.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// NaN and infinity become 0, because a NaN would pass straight through the std::min cap in
// MakeRatioNotch.
double FiniteAbs(double v) {
    return std::isfinite(v) ? std::fabs(v) : 0.0;
}

// Follows point, curve, piece and style; a missing link gives 0, which leaves m_Ratios empty and
// the size loops idle.
int SizeCount(const CGPCtrlPoint* point) {
    const CGPattern* piece = point && point->GetCurve() ? point->GetCurve()->GetPattern() : nullptr;
    const CGStyle* style = piece ? piece->GetStyle() : nullptr;
    return style ? style->GetSizeCount() : 0;
}

constexpr int kRatioColumn = 2;
constexpr UINT IDS_RATIO_COLUMN = 22015;

}  // namespace

CRatioNotchDlg::CRatioNotchDlg() : CSizeGridDialog(IDD_RATIO_NOTCH) {}

// m_pGrid is cleared before the grid closes, so a grid callback during closing fails the handlers'
// comparison with m_pGrid.
CRatioNotchDlg::~CRatioNotchDlg() {
    m_pGrid = nullptr;
    CloseGrid();
}

BOOL CRatioNotchDlg::OnInitDialog() {
    CSizeGridDialog::OnInitDialog();
    m_Live.clear();
    // m_pFirst must be set before the dialog opens, since its style decides how many ratios there
    // are.
    m_Ratios.assign(static_cast<std::size_t>(SizeCount(m_pFirst)), 0.0);
    m_nSpacing = std::abs(m_nSpacing);
    m_strSpacing = LengthToTextCurrent(m_nSpacing);
    m_bMultiple = m_nPerPosition != 1;
    BuildGrid();
    FillGrid();
    UpdateData(FALSE);
    EnableControls();
    if (m_nMode == 1) {
        MakeEqualNotches();
        FocusEdit(IDC_RATIO_NOTCH_PARTS);
        // FALSE tells the dialog framework that the focus was already set; TRUE would let it
        // choose the control and undo FocusEdit.
        return FALSE;
    }
    MakeRatioNotch();
    return TRUE;
}

void CRatioNotchDlg::FocusEdit(int id) {
    // All selected, so that what is typed replaces the number shown.
    if (CDialogSite* site = GetSite()) site->SetFocus(id, true);
}

// m_nMode is not exchanged, and the spacing travels only as text: m_nSpacing changes when
// OnSpacingChanged parses it, not on every UpdateData.
void CRatioNotchDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_RATIO_NOTCH_PARTS, m_nParts);
    DDX_Check(pDX, IDC_RATIO_NOTCH_MULTIPLE, m_bMultiple);
    DDX_Text(pDX, IDC_RATIO_NOTCH_COUNT, m_nPerPosition);
    DDX_Text(pDX, IDC_RATIO_NOTCH_SPACING, m_strSpacing);
    DDX_Check(pDX, IDC_RATIO_NOTCH_ONE_WAY, m_bOneWay);
}

void CRatioNotchDlg::Repaint() const {
    if (m_fnRepaint) m_fnRepaint();
}

void CRatioNotchDlg::EnableControls() {
    EnableDlgItem(IDC_RATIO_NOTCH_PARTS, m_nMode == 1);
    EnableDlgItem(IDC_RATIO_NOTCH_OTHER_END, m_nMode == 0);
    EnableDlgItem(IDC_RATIO_NOTCH_GRID, m_nMode == 0);
    for (int id : {IDC_RATIO_NOTCH_COUNT, IDC_RATIO_NOTCH_SPACING, IDC_RATIO_NOTCH_ONE_WAY})
        EnableDlgItem(id, m_bMultiple != 0);
}

void CRatioNotchDlg::BuildGrid() {
    CGStyle* style = GetCurrentStyle();
    // The grid is created on the first call only; later calls reuse it and just clear its rows.
    if (!m_pGrid) m_pGrid = AdoptNewGrid<CGridWnd>(this);
    m_pGrid->DeleteAllRows();
    if (!style || style->GetSizeCount() <= 0) return;
    SetUpSizeValueColumnGrid(m_pGrid, *style, LoadResString(IDS_RATIO_COLUMN));
}

void CRatioNotchDlg::FillGrid() {
    const CGStyle* style = GetCurrentStyle();
    if (!m_pGrid || !style) return;
    for (int g = 0; g < style->GetGroupCount() && g + 1 < m_pGrid->GetRowCount(); ++g)
        for (int line = 0; line < style->GetSizeCountInGroup(g); ++line) {
            const auto k = static_cast<std::size_t>(style->GetGroupFirstSize(g) + line);
            // The loops follow the current style but m_Ratios was sized from the first point's
            // style, so the index is checked.
            if (k < m_Ratios.size()) m_pGrid->SetCellText(g + 1, kRatioColumn, line, RatioCellText(m_Ratios[k]));
        }
    GridChanged();
    Repaint();
}

// Uses the same cell-to-size mapping as FillGrid; a size without a cell keeps its old ratio.
void CRatioNotchDlg::ReadGrid() {
    const CGStyle* style = GetCurrentStyle();
    if (!m_pGrid || !style) return;
    for (int g = 0; g < style->GetGroupCount() && g + 1 < m_pGrid->GetRowCount(); ++g)
        for (int line = 0; line < style->GetSizeCountInGroup(g); ++line) {
            const auto k = static_cast<std::size_t>(style->GetGroupFirstSize(g) + line);
            if (k < m_Ratios.size()) m_Ratios[k] = ParseFractionText(m_pGrid->GetCellText(g + 1, kRatioColumn, line));
        }
}

// The flag limits the dialog to one undo entry however many changes follow, and a caller that sets
// it beforehand suppresses the entry.
void CRatioNotchDlg::TakeUndo() {
    if (m_bUndoTaken) return;
    if (m_fnPushUndo) m_fnPushUndo();
    m_bUndoTaken = 1;
}

// The sign carries the reference end: 0.25 stays 0.25 from the first point and becomes -0.25 from
// the second. Since -0.0 compares equal to 0, a zero from the second point becomes the tiny
// -DBL_MIN, which still tests as negative.
double CRatioNotchDlg::Stored(double fraction) const {
    if (m_pReference == m_pFirst) return fraction;
    // A zero from the second point keeps its sign.
    return fraction == 0.0 ? -DBL_MIN : -fraction;
}

void CRatioNotchDlg::DeleteLive() {
    for (CGNotch* notch : m_Live)
        if (CGPattern* piece = notch->GetPattern()) piece->DeletePrimitive(-1, notch);
    // Emptied so that no later handler reaches a notch already removed from its piece.
    m_Live.clear();
}

// Callers check both points first; they are dereferenced here untested, and the first must lie on
// a curve that belongs to a piece.
CGNotch* CRatioNotchDlg::NewNotch(double ratio) {
    CGPCurve* curve = m_pFirst->GetCurve();
    CGPattern* piece = curve->GetPattern();
    int count = std::abs(m_nPerPosition), spacing = std::abs(m_nSpacing);
    // Several notches need both a count and a spacing: count 3 with spacing 0 makes a single
    // notch. Only the local copies change, so the dialog keeps what was entered.
    if (count <= 1 || spacing == 0) count = 1, spacing = 0;
    auto* notch = new CGNotch(piece, curve, m_pFirst->m_pPoint, m_pSecond->m_pPoint, ratio, count, spacing);
    piece->AddPrimitive(notch);
    // The notch joins only those sizes in which its curve is present.
    for (int s = 0; s < SizeCount(m_pFirst); ++s)
        if (piece->IsInSize(s, curve)) piece->AddToSize(s, notch);
    notch->SetNotchAttributes(m_Attributes);
    notch->SetModified(-1);
    m_Live.push_back(notch);
    return notch;
}

void CRatioNotchDlg::MakeEqualNotches() {
    // n parts need n - 1 notches: 4 parts give ratios 0.25, 0.5 and 0.75. A negative entry counts
    // by its size.
    const int n = std::abs(m_nParts);
    // The view shows the notches as the count leaves them, also none.
    if (n <= 1) {
        DeleteLive();
        Repaint();
        return;
    }
    // An unchanged count leaves the notches alone. This looks only at how many there are, so
    // OnModeClicked must delete first: otherwise the single ratio notch would pass for a division
    // into 2 parts.
    if (static_cast<int>(m_Live.size()) == n - 1) return;
    DeleteLive();
    if (!m_pFirst || !m_pSecond || m_pFirst == m_pSecond || !m_pFirst->m_pPoint || !m_pSecond->m_pPoint) return;
    TakeUndo();
    const double step = 1.0 / n;
    // These ratios skip Stored, so they run from the first point whichever reference is chosen.
    for (int i = 1; i < n; ++i) NewNotch(i * step);
    Repaint();
}

void CRatioNotchDlg::MakeRatioNotch() {
    DeleteLive();
    // The reference must be one of the two ends, because Stored takes anything but m_pFirst to be
    // the second point.
    if (!m_pFirst || !m_pSecond || m_pFirst == m_pSecond || !m_pFirst->m_pPoint || !m_pSecond->m_pPoint ||
        (m_pReference != m_pFirst && m_pReference != m_pSecond))
        return;
    TakeUndo();
    // NewNotch takes a single ratio, so the notch starts at 0 and is placed again below with one
    // ratio per size.
    CGNotch* notch = NewNotch(0.0);
    CNotchPlacement p;
    notch->GetPlacement(&p);
    p.ratios.resize(m_Ratios.size(), 0.0);
    // The fraction is capped before it gets its sign: 1.4 is stored as 1.0, or as -1.0 from the
    // second point.
    for (std::size_t s = 0; s < p.ratios.size(); ++s) p.ratios[s] = Stored(std::min(FiniteAbs(m_Ratios[s]), 1.0));
    notch->SetByPosition(p.curve, p.pointA, p.pointB, p.ratios, p.count, p.spacing, p.oneWay);
    notch->SetModified(-1);
}

// m_nMode must already hold the new mode, as UpdateData does not read it.
void CRatioNotchDlg::OnModeClicked() {
    UpdateData(TRUE);
    DeleteLive();
    EnableControls();
    if (m_nMode == 0) MakeRatioNotch();
    else MakeEqualNotches();
    UpdateData(FALSE);
    if (m_nMode == 1) FocusEdit(IDC_RATIO_NOTCH_PARTS);
    Repaint();
}

void CRatioNotchDlg::OnPartsChanged() {
    UpdateData(TRUE);
    if (m_nMode == 1) MakeEqualNotches();
}

void CRatioNotchDlg::SetSizeRatio(int size, double ratio) {
    if (size < 0 || size >= static_cast<int>(m_Ratios.size())) return;
    const double v = FiniteAbs(ratio);
    m_Ratios[static_cast<std::size_t>(size)] = v;
    for (CGNotch* notch : m_Live) {
        CNotchPlacement p;
        notch->GetPlacement(&p);
        // A placement with no entry for this size is left as it is, although m_Ratios has already
        // taken the value.
        if (size >= static_cast<int>(p.ratios.size())) continue;
        p.ratios[static_cast<std::size_t>(size)] = Stored(v);
        notch->SetByPosition(p.curve, p.pointA, p.pointB, p.ratios, p.count, p.spacing, p.oneWay);
    }
}

void CRatioNotchDlg::OnGridTextChanged(CGridWnd* grid) {
    const CGStyle* style = GetCurrentStyle();
    int row = -1, col = -1, line = -1;
    // Row 0 lies above the group rows. Without live notches the edit is ignored and m_Ratios stays
    // unchanged.
    if (grid != m_pGrid || m_Live.empty() || !style || !m_pGrid->GetCurrentCell(&row, &col, &line) || row < 1) return;
    // A plain decimal number: what follows a slash is not read here.
    const std::string text = m_pGrid->GetCellText(row, col, line);
    SetSizeRatio(style->GetGroupFirstSize(row - 1) + line, DialogTextNumber(text));
    Repaint();
}

void CRatioNotchDlg::OnGridRangeInput(CGridWnd* grid, int row, int col, int line) {
    if (grid != m_pGrid || m_Live.empty()) return;
    m_pGrid->SetCurrentCell(row, col, line);
    ReadGrid();
    // A range input can change many cells, so every size is pushed to the notches, not just the
    // current cell's.
    for (int s = 0; s < static_cast<int>(m_Ratios.size()); ++s) SetSizeRatio(s, m_Ratios[static_cast<std::size_t>(s)]);
    m_pGrid->HideInPlace();
    GridChanged();
    Repaint();
}

// Replaces only count and spacing, by the same rule as NewNotch; curve, points, ratios and
// direction go back as read.
void CRatioNotchDlg::ApplyMultiple() {
    int count = std::abs(m_nPerPosition), spacing = std::abs(m_nSpacing);
    if (count <= 1 || spacing == 0) count = 1, spacing = 0;
    for (CGNotch* notch : m_Live) {
        CNotchPlacement p;
        notch->GetPlacement(&p);
        notch->SetByPosition(p.curve, p.pointA, p.pointB, p.ratios, count, spacing, p.oneWay);
        notch->SetModified(-1);
    }
}

void CRatioNotchDlg::OnMultipleClicked() {
    UpdateData(TRUE);
    if (m_bMultiple) {
        // Ticking the box means at least two: 1 becomes 2, and 5 stays 5. With a spacing of 0
        // ApplyMultiple still places single notches.
        m_nPerPosition = std::max(2, m_nPerPosition);
        m_nSpacing = std::abs(m_nSpacing);
    } else {
        m_nPerPosition = 1;
        g_NotchOption = 1;
    }
    UpdateData(FALSE);
    EnableControls();
    if (m_bMultiple) FocusEdit(IDC_RATIO_NOTCH_COUNT);
    ApplyMultiple();
    Repaint();
}

void CRatioNotchDlg::OnCountChanged() {
    UpdateData(TRUE);
    // An entry of 0 becomes 1 and -3 becomes 3; the corrected number is written back to the edit
    // below.
    m_nPerPosition = std::max(1, std::abs(m_nPerPosition));
    g_NotchOption = m_nPerPosition;
    ApplyMultiple();
    UpdateData(FALSE);
    Repaint();
}

void CRatioNotchDlg::OnSpacingChanged() {
    UpdateData(TRUE);
    // The text is not written back, so the edit stays as typed while the notches follow.
    m_nSpacing = std::abs(TextToLengthCurrent(m_strSpacing));
    g_DoubleNotchSpacing = UnitsToSetting(m_nSpacing);
    ApplyMultiple();
    Repaint();
}

void CRatioNotchDlg::OnOneWayClicked() {
    UpdateData(TRUE);
    for (CGNotch* notch : m_Live) {
        notch->SetOneWayGroup(m_bOneWay);
        notch->SetModified(-1);
    }
    Repaint();
}

// Type, depth, width, angle and cut mode start from the shared defaults, the match values from
// m_Attributes. On Cancel neither is written here, though the hooks may already have taken the
// undo entry.
void CRatioNotchDlg::OnNotchAttributes() {
    CNotchAttrDlg dlg;
    dlg.m_nType = g_NotchType;
    dlg.m_nDepth = SettingToUnits(g_NotchDepth);
    dlg.m_nWidth = SettingToUnits(g_NotchWidth);
    dlg.m_dAngle = g_NotchAngle;
    dlg.m_nCutMode = g_NotchCommand;
    dlg.m_nMatchNumber = m_Attributes.matchNumber;
    dlg.m_bAlignX = m_Attributes.matchX;
    dlg.m_bAlignY = m_Attributes.matchY;
    // "All notches" changes the style: the dialog's entry goes first.
    dlg.m_fnBeforeChange = [this] { TakeUndo(); };
    dlg.m_fnRedraw = [this] { Repaint(); };
    if (dlg.DoModal() != IDOK) return;
    g_NotchType = dlg.m_nType;
    g_NotchDepth = UnitsToSetting(dlg.m_nDepth);
    g_NotchWidth = UnitsToSetting(dlg.m_nWidth);
    g_NotchAngle = dlg.m_dAngle;
    g_NotchCommand = dlg.m_nCutMode;
    m_Attributes = dlg.Edited(m_Attributes);
    for (CGNotch* notch : m_Live) {
        notch->SetNotchAttributes(m_Attributes);
        notch->SetModified(-1);
    }
    Repaint();
}

void CRatioNotchDlg::OnOtherReference() {
    if (m_nMode != 0) return;
    m_pReference = m_pReference == m_pFirst ? m_pSecond : m_pFirst;
    const bool fromFirst = m_pReference == m_pFirst;
    for (std::size_t i = 0; i < m_Live.size(); ++i) {
        CNotchPlacement p;
        m_Live[i]->GetPlacement(&p);
        for (double& r : p.ratios) {
            const double v = FiniteAbs(r);
            // The notch stays in place while its fraction is counted from the other end: 0.25 from
            // the first point becomes -0.75 from the second, and switching back gives 1 - 0.75 =
            // 0.25.
            r = fromFirst ? 1.0 - v : v - 1.0;
        }
        m_Live[i]->SetByPosition(p.curve, p.pointA, p.pointB, p.ratios, p.count, p.spacing, p.oneWay);
        if (i == 0)
            for (std::size_t s = 0; s < p.ratios.size() && s < m_Ratios.size(); ++s) m_Ratios[s] = FiniteAbs(p.ratios[s]);
    }
    FillGrid();
}

// m_Live is left alone, which is what keeps the notches on the piece.
void CRatioNotchDlg::OnOK() {
    m_pGrid = nullptr;
    CloseGrid();
    EndDialog(IDOK);
}

void CRatioNotchDlg::OnCancel() {
    DeleteLive();
    m_pGrid = nullptr;
    CloseGrid();
    EndDialog(IDCANCEL);
}
