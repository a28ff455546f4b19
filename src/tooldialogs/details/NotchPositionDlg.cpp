/*
 * Edits where one or more notches sit on their curves, per size, either as ratios between two
 * points or as distances from one point. The first notch fills shared arrays of absolute values,
 * steps and ratios; these pass through the grid and are written back to the notches, each of which
 * keeps its own curve and points. The arrays hold magnitudes, and the side measured from is put
 * back as a sign on writing. Edits reach the notches while the dialog is open, so OK has little
 * left to do: it turns tiny distances into 0 and, if asked, has the owner anchor the notches on
 * control points. With a single notch in apply mode, OK reads the notch again and leaves the
 * dialog open.
 */
#include "tooldialogs/details/NotchPositionDlg.h"

#include "geometry/LengthUnits.h"
#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/edit/NotchRelink.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/ResourceStrings.h"
#include "settings/ToolSettings.h"
#include "sizes/GradeSteps.h"
#include "tooldialogs/NotchAttrDlg.h"
#include "tooldialogs/RadioGroup.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/SizeValueGrid.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Distances this short are no distance: OK puts the notch on its reference.
constexpr int kNposZeroDistance = 5;

// A ratio as shown: three decimals, trailing zeros trimmed.
double ReadRatio(const std::string& text) {
    // A result that is not finite reads 0 and the rest is held between -1 and 1, so 1.7 becomes 1.
    // The sign is kept here; the callers drop it.
    const double r = ParseFractionText(text);
    return std::isfinite(r) ? std::clamp(r, -1.0, 1.0) : 0.0;
}

// A ratio's stored form from its absolute value and the side measured from.
double SidedRatio(double magnitude, bool fromFront) {
    // The sign tells the side: 0.25 is stored as 0.25 from the front and as -0.25 from the back. A
    // zero from the back becomes -DBL_MIN, the smallest normal negative number, so that it still
    // compares below 0 and the side is not lost.
    const double r = std::min(std::fabs(magnitude), 1.0);
    if (fromFront) return r;
    return r == 0.0 ? -DBL_MIN : -r;
}

// The notch placed again by its own ratios or distances with the group given;
// false (nothing done) for a notch at a control point.
bool PlaceNotchAgain(CGNotchBase* notch, const CNotchPlacement& p, int count, int spacing) {
    // The points and the per-size values come from the placement passed in, so a caller changes
    // only what it altered in that copy beforehand. A caller that must also handle notches at
    // control points has to check the result, as OnMultiple does.
    if (p.mode == NOTCH_BY_RATIO) notch->SetByPosition(p.curve, p.pointA, p.pointB, p.ratios, count, spacing, p.oneWay);
    else if (p.mode == NOTCH_BY_DISTANCE) notch->SetByDistance(p.curve, p.pointA, p.distances, count, spacing, p.oneWay);
    else return false;
    notch->SetModified(-1);
    return true;
}

}  // namespace

CNotchPositionDlg::CNotchPositionDlg() : CSizeGridDialog(IDD_NOTCH_POSITION) {}

CNotchPositionDlg::~CNotchPositionDlg() {
    // With the pointer cleared first, a grid callback that arrives while the grid is closing fails
    // the comparison with m_pGrid and does nothing.
    m_pGrid = nullptr;
    CloseGrid();
}

void CNotchPositionDlg::DoDataExchange(CDataExchange* pDX) {
    ExchangeRadioGroup<3>(pDX, {IDC_NPOS_RATIO, IDC_NPOS_FROM_FRONT, IDC_NPOS_FROM_BACK}, m_nPositioning);
    DDX_Check(pDX, IDC_NPOS_BY_GRADE_POINTS, m_bByGradePoints);
    DDX_Check(pDX, IDC_NPOS_MAKE_CTRL_POINTS, m_bMakeCtrlPoints);
    DDX_Check(pDX, IDC_NPOS_CTRL_POINTS_GRADE, m_bCtrlPointsGrade);
    DDX_Check(pDX, IDC_NPOS_GRADE_STEPS, m_bGradeSteps);
    DDX_Check(pDX, IDC_NPOS_ALL_GROUPS, m_bAllGroups);
    DDX_Check(pDX, IDC_NPOS_MULTIPLE, m_bMultiple);
    DDX_Check(pDX, IDC_NPOS_ONE_WAY, m_bOneWay);
    DDX_Text(pDX, IDC_NPOS_COUNT, m_nCount);
    DDX_Text(pDX, IDC_NPOS_SPACING, m_strSpacing);
}

CGStyle* CNotchPositionDlg::Style() const {
    // The notches' own style goes before the current one, so that the size count and base size fit
    // the notches' arrays even if another style is current.
    if (!m_Notches.empty() && m_Notches.front()->GetPattern() && m_Notches.front()->GetPattern()->GetStyle())
        return m_Notches.front()->GetPattern()->GetStyle();
    return GetCurrentStyle();
}

int CNotchPositionDlg::SizeCount() const {
    const CGStyle* style = Style();
    return style ? std::max(0, style->GetSizeCount()) : 0;
}

int CNotchPositionDlg::BaseSize() const {
    const CGStyle* style = Style();
    // A base index outside the sizes is pulled in: 7 in a style of 5 sizes gives 4. Without sizes
    // the result is still 0, which is no valid index into an empty array, so TakeFirstNotch
    // compares it with the size count first.
    return style ? std::clamp(style->GetBaseSizeIndex(), 0, std::max(0, SizeCount() - 1)) : 0;
}

void CNotchPositionDlg::TakeUndo() {
    // Only the first call with the flag clear pushes an entry, which makes a series of edits one
    // undo step. It has to be called before the notches are changed, or the entry would already
    // contain the change.
    if (m_bUndoTaken) return;
    if (m_pOwner) m_pOwner->PushNotchUndo();
    m_bUndoTaken = 1;
}

void CNotchPositionDlg::Repaint() {
    if (m_pOwner) m_pOwner->RepaintView();
}

UINT CNotchPositionDlg::OkTextId() const {
    // The same condition makes OnOK keep the dialog open, so the button's text and its effect have
    // to change together.
    return m_Notches.size() == 1 && m_bApplyMode ? IDS_NPOS_APPLY : IDS_NPOS_OK;
}

std::string CNotchPositionDlg::OkText() const { return LoadResString(OkTextId()); }

void CNotchPositionDlg::CloseWindow() {
    m_pGrid = nullptr;
    CloseGrid();
    DestroyWindow();
    m_fnHostGrid = nullptr;
    m_fnGridChanged = nullptr;
    // The notches and control points are only referred to, so a closed dialog lets go of them.
    // With the list empty, Initialise returns early until new notches are set.
    m_Notches.clear();
    m_Signs.clear();
    m_pFront = m_pBack = m_pCurrent = nullptr;
}

void CNotchPositionDlg::Present() {
    // A new window gets its contents through OnInitDialog, while one already open has to be
    // initialised here to show the present selection.
    if (!IsModelessOpen()) {
        CreateModeless();
        return;
    }
    Initialise();
    if (CDialogSite* site = GetSite()) {
        site->ActivateWindow();
        site->SetFocus(IDC_NPOS_GRID, true);
    }
}

BOOL CNotchPositionDlg::OnInitDialog() {
    CSizeGridDialog::OnInitDialog();
    Initialise();
    return TRUE;
}

void CNotchPositionDlg::TakeFirstNotch() {
    if (m_Notches.empty()) return;
    CNotchPlacement p;
    m_Notches.front()->GetPlacement(&p);
    const std::size_t sizes = static_cast<std::size_t>(SizeCount());
    const std::size_t b = static_cast<std::size_t>(BaseSize());
    // The placement's arrays may be shorter than the style's size count, and the one for the
    // unused mode may be empty. Both are padded so that the loop below can index them by size.
    p.distances.resize(sizes, 0);
    p.ratios.resize(sizes, 0.0);
    CGPCtrlPoint* a = p.curve ? p.curve->FindCtrlPointByPoint(p.pointA) : nullptr;
    // A notch at a control point enters neither branch and leaves the positioning and the
    // reference points as they were.
    if (p.mode == NOTCH_BY_DISTANCE) {
        // The base size decides the side for the radio buttons: a base distance of -120 shows as
        // from the back, while 0 counts as from the front.
        m_nPositioning = b < sizes && p.distances[b] < 0 ? NPOS_FROM_BACK : NPOS_FROM_FRONT;
        m_pFront = m_pCurrent = a;
        m_pBack = nullptr;
        m_bByGradePoints = a && a->m_bGrading;
    } else if (p.mode == NOTCH_BY_RATIO) {
        m_nPositioning = NPOS_RATIO;
        m_pFront = a;
        m_pBack = p.curve ? p.curve->FindCtrlPointByPoint(p.pointB) : nullptr;
        m_bByGradePoints = (m_pFront && m_pFront->m_bGrading) || (m_pBack && m_pBack->m_bGrading);
        // The sign bit is tested and not the value, so a zero ratio stored as -DBL_MIN still
        // selects the back point.
        m_pCurrent = b < sizes && std::signbit(p.ratios[b]) ? m_pBack : m_pFront;
    }
    m_Values.assign(sizes, 0);
    m_Ratios.assign(sizes, 0.0);
    for (std::size_t s = 0; s < sizes; ++s) {
        m_Values[s] = NotchAbsLength(p.distances[s]);
        m_Ratios[s] = std::isfinite(p.ratios[s]) ? std::fabs(p.ratios[s]) : 0.0;
    }
    GradeValuesToSteps(m_Values, &m_Steps, Style());
    m_Steps.resize(sizes, 0);
    if (b < sizes) m_Steps[b] = 0;
}

void CNotchPositionDlg::Initialise() {
    if (m_Notches.empty() || !m_pOwner) return;
    CGStyle* style = Style();
    ShowDlgItem(IDC_NPOS_ALL_GROUPS, style && style->GetGroupCount() > 1);
    CGNotchBase* first = m_Notches.front();
    CNotchPlacement p;
    first->GetPlacement(&p);
    // The placement is lost when a point it refers to is no longer a control point of its curve.
    // Relinking comes before TakeFirstNotch, which looks up the same points, and the local copy is
    // read again because relinking changes the notch.
    const bool lost = p.curve && ((p.mode != NOTCH_AT_CTRL_POINT && !p.curve->FindCtrlPointByPoint(p.pointA)) ||
                                  (p.mode == NOTCH_BY_RATIO && !p.curve->FindCtrlPointByPoint(p.pointB)));
    if (lost && RelinkNotchToCurve(first)) first->GetPlacement(&p);
    TakeFirstNotch();
    EnableDlgItem(IDC_NPOS_OTHER_REFERENCE, p.mode == NOTCH_BY_RATIO);
    m_nCount = p.count;
    m_bOneWay = p.oneWay;
    m_strSpacing = LengthToTextCurrent(p.spacing);
    m_nSpacing = NotchAbsLength(p.spacing);
    const bool multiple = p.count > 1;
    // A single notch has no group of its own to show, so the fields offer the saved spacing and
    // direction as the start for a later switch to several notches.
    if (!multiple) {
        m_bOneWay = g_MultiNotchOneWay;
        m_nSpacing = NotchAbsLength(SettingToUnits(g_DoubleNotchSpacing));
        m_strSpacing = LengthToTextCurrent(SettingToUnits(g_DoubleNotchSpacing));
    }
    m_bMultiple = multiple ? 1 : 0;
    for (int id : {IDC_NPOS_COUNT, IDC_NPOS_SPACING, IDC_NPOS_ONE_WAY}) EnableDlgItem(id, multiple);
    BuildGrid();
    // Ratios have no step form. The flag has to be cleared before FillGrid, and UpdateData at the
    // end then shows the check as off.
    if (IsRatio()) m_bGradeSteps = 0;
    SetDlgItemText(IDOK, OkText());
    // Several notches share only the values; how each is positioned and from which point stays its
    // own. This has to follow the earlier enabling of the other-reference button, which looks at
    // the first notch alone.
    if (m_Notches.size() > 1)
        for (int id : {IDC_NPOS_RATIO, IDC_NPOS_FROM_FRONT, IDC_NPOS_FROM_BACK, IDC_NPOS_BY_GRADE_POINTS,
                       IDC_NPOS_CHANGE_REFERENCE, IDC_NPOS_OTHER_REFERENCE})
            EnableDlgItem(id, false);
    FillGrid();
    m_bMakeCtrlPoints = g_NotchDlgValue ? 1 : 0;
    m_bCtrlPointsGrade = g_NotchDlgValue2 ? 1 : 0;
    EnableDlgItem(IDC_NPOS_CTRL_POINTS_GRADE, m_bMakeCtrlPoints != 0);
    RebuildSigns();
    UpdateData(FALSE);
}

void CNotchPositionDlg::RebuildSigns() {
    m_Signs.clear();
    for (CGNotchBase* notch : m_Notches) {
        CNotchPlacement p;
        notch->GetPlacement(&p);
        // Codes per size: 2 for a positive distance, 1 for a negative one, 0 for zero or for a
        // notch not placed by distance. Distances 30, 0, -12 give 2, 0, 1.
        CNotchSizeSigns signs{notch, std::vector<int>(static_cast<std::size_t>(SizeCount()), 0)};
        if (p.mode == NOTCH_BY_DISTANCE)
            for (std::size_t s = 0; s < signs.codes.size() && s < p.distances.size(); ++s)
                signs.codes[s] = p.distances[s] > 0 ? 2 : p.distances[s] < 0 ? 1 : 0;
        // Grid edits do not rebuild the codes, so a size measured from the back that is typed as 0
        // and then as 25 is still written as -25.
        m_Signs.push_back(std::move(signs));
    }
}

void CNotchPositionDlg::TitleColumn() {
    if (m_pGrid) m_pGrid->SetCellText(0, 2, 0, LoadResString(IsRatio() ? IDS_NPOS_RATIO_TITLE : IDS_NPOS_DISTANCE_TITLE));
}

void CNotchPositionDlg::BuildGrid() {
    CGStyle* style = Style();
    if (!m_pGrid) m_pGrid = AdoptNewGrid<CSizeValueGrid>(this);
    // The grid object is kept and only its rows are rebuilt. Without a style or sizes it stays
    // empty.
    m_pGrid->DeleteAllRows();
    if (!style || style->GetSizeCount() <= 0) return;
    SetUpSizeValueColumnGrid(m_pGrid, *style, "");
    // A dragged range stays in the value column.
    m_pGrid->SetSingleColumnSelect(1);
    TitleColumn();
}

void CNotchPositionDlg::ShowBaseLine() {
    if (const CGStyle* style = Style()) ShowBaseSizeLine(m_pGrid, *style, m_bGradeSteps && !IsRatio());
}

void CNotchPositionDlg::FillGrid() {
    CGStyle* style = Style();
    if (!m_pGrid || !style) return;
    for (int g = 0; g < style->GetGroupCount() && g + 1 < m_pGrid->GetRowCount(); ++g) {
        const int firstSize = style->GetGroupFirstSize(g);
        for (int line = 0; line < style->GetSizeCountInGroup(g); ++line) {
            const std::size_t k = static_cast<std::size_t>(firstSize + line);
            const std::string shown = m_pGrid->GetCellText(g + 1, 2, line);
            if (IsRatio()) {
                if (k >= m_Ratios.size()) continue;
                // A cell is rewritten only when it is clearly off, so that rounding does not
                // replace what was typed. With 0.5 stored, a shown 0.505 stays and 0.52 is
                // replaced.
                if (shown.empty() || std::fabs(ParseFractionText(shown) - m_Ratios[k]) > 0.01)
                    m_pGrid->SetCellText(g + 1, 2, line, RatioCellText(m_Ratios[k]));
            } else {
                const std::vector<int>& from = m_bGradeSteps ? m_Steps : m_Values;
                if (k >= from.size()) continue;
                // The comparison is made in model units, so a text that reads back to the same
                // length keeps the form in which it was typed.
                if (shown.empty() || TextToLengthCurrent(shown) != from[k])
                    m_pGrid->SetCellText(g + 1, 2, line, LengthToTextCurrent(from[k]));
            }
        }
    }
    ShowBaseLine();
    GridChanged();
}

void CNotchPositionDlg::ReadGrid() {
    CGStyle* style = Style();
    if (!m_pGrid || !style) return;
    const std::size_t sizes = static_cast<std::size_t>(SizeCount());
    m_Values.resize(sizes, 0);
    m_Steps.resize(sizes, 0);
    m_Ratios.resize(sizes, 0.0);
    for (int g = 0; g < style->GetGroupCount() && g + 1 < m_pGrid->GetRowCount(); ++g) {
        const int firstSize = style->GetGroupFirstSize(g);
        for (int line = 0; line < style->GetSizeCountInGroup(g); ++line) {
            const std::size_t k = static_cast<std::size_t>(firstSize + line);
            if (k >= sizes) continue;
            const std::string text = m_pGrid->GetCellText(g + 1, 2, line);
            if (IsRatio()) m_Ratios[k] = std::fabs(ReadRatio(text));
            else if (m_bGradeSteps) m_Steps[k] = TextToLengthCurrent(text);
            else m_Values[k] = TextToLengthCurrent(text);
        }
    }
    // Ratios have no steps, so the conversions below concern lengths only.
    if (IsRatio()) return;
    const std::size_t b = static_cast<std::size_t>(BaseSize());
    if (m_bGradeSteps) {
        // The base size's step is normally 0 and carries no length. It borrows the absolute base
        // value for the conversion, which needs a starting point, and is reset to 0 afterwards.
        // Whatever the grid showed in the base line is thereby ignored.
        m_Steps[b] = m_Values[b];
        GradeStepsToValues(m_Steps, &m_Values, style);
    } else {
        GradeValuesToSteps(m_Values, &m_Steps, style);
    }
    m_Steps.resize(sizes, 0);
    m_Steps[b] = 0;
}

void CNotchPositionDlg::WriteNotches() {
    const std::size_t sizes = static_cast<std::size_t>(SizeCount());
    // One side, that of the current reference point, holds for all notches by ratio. By distance,
    // each notch takes its own sign for each size from the codes.
    const bool fromFront = m_pCurrent == m_pFront;
    for (CGNotchBase* notch : m_Notches) {
        CNotchPlacement p;
        notch->GetPlacement(&p);
        // Notches whose mode differs from the one shown are passed over, since the shown numbers
        // mean nothing for them.
        if (IsRatio() && p.mode == NOTCH_BY_RATIO) {
            p.ratios.resize(sizes, 0.0);
            for (std::size_t s = 0; s < sizes && s < m_Ratios.size(); ++s) p.ratios[s] = SidedRatio(m_Ratios[s], fromFront);
            PlaceNotchAgain(notch, p, p.count, p.spacing);
        } else if (!IsRatio() && p.mode == NOTCH_BY_DISTANCE) {
            const CNotchSizeSigns* signs = SignsOf(notch);
            if (!signs) continue;
            p.distances.resize(sizes, 0);
            for (std::size_t s = 0; s < sizes && s < m_Values.size(); ++s) {
                const int v = NotchAbsLength(m_Values[s]);
                // Only code 1 gives a minus sign, so a size that stood at 0 when the codes were
                // taken counts as measured from the front.
                p.distances[s] = s < signs->codes.size() && signs->codes[s] == 1 ? -v : v;
            }
            PlaceNotchAgain(notch, p, p.count, p.spacing);
        }
    }
}

void CNotchPositionDlg::OnGridTextChanged(CGridWnd* grid) {
    if (grid != m_pGrid || m_Notches.empty()) return;
    int row = -1, col = -1, line = -1;
    CGStyle* style = Style();
    // Row 0 is the title row, so only an edit from row 1 on belongs to a size.
    if (!m_pGrid->GetCurrentCell(&row, &col, &line) || row < 1 || !style) return;
    const int k = style->GetGroupFirstSize(row - 1) + line;
    if (k < 0 || k >= SizeCount()) return;
    const auto kk = static_cast<std::size_t>(k);
    const std::string text = m_pGrid->GetCellText(row, col, line);
    if (IsRatio()) {
        const double r = ReadRatio(text);
        m_Ratios.resize(static_cast<std::size_t>(SizeCount()), 0.0);
        m_Ratios[kk] = std::fabs(r);
        const bool fromFront = m_pCurrent == m_pFront;
        // Only this size of each notch by ratio changes.
        for (CGNotchBase* notch : m_Notches) {
            CNotchPlacement p;
            notch->GetPlacement(&p);
            if (p.mode != NOTCH_BY_RATIO || kk >= p.ratios.size()) continue;
            p.ratios[kk] = SidedRatio(r, fromFront);
            PlaceNotchAgain(notch, p, p.count, p.spacing);
        }
    } else {
        const int length = TextToLengthCurrent(text);
        const std::size_t b = static_cast<std::size_t>(BaseSize());
        if (m_bGradeSteps) {
            m_Steps[kk] = length;
            // This also overwrites a step just typed for the base size, so the base length cannot
            // be changed while steps are shown.
            m_Steps[b] = m_Values[b];
            GradeStepsToValues(m_Steps, &m_Values, style);
            m_Steps[b] = 0;
        } else {
            m_Values[kk] = length;
            GradeValuesToSteps(m_Values, &m_Steps, style);
            m_Steps[b] = 0;
        }
        TakeUndo();
        // All sizes are written and not just the edited one, because a changed step can move the
        // absolute values of other sizes as well.
        WriteNotches();
    }
    FillGrid();
    Repaint();
}

void CNotchPositionDlg::OnGridRangeInput(CGridWnd* grid, int row, int col, int line) {
    if (grid != m_pGrid || m_Notches.empty()) return;
    m_pGrid->SetCurrentCell(row, col, line);
    // A range operation may have written many cells, so the whole grid is read again and not just
    // the current cell.
    ReadGrid();
    WriteNotches();
    m_pGrid->HideInPlace();
    GridChanged();
    Repaint();
}

void CNotchPositionDlg::GradeColumn(bool even) {
    int row = -1, col = -1, line = -1;
    CGStyle* style = Style();
    // The cell being edited names the group and line that the grading starts from, so without an
    // open cell editor nothing happens.
    if (!m_pGrid || !style || !m_pGrid->IsEditing() || !m_pGrid->GetCurrentCell(&row, &col, &line) || row < 1) return;
    // With two sizes there is a single step, which is even already.
    if (even && SizeCount() <= 2) return;
    UpdateData(TRUE);
    ReadGrid();
    const int group = row - 1;
    const std::size_t b = static_cast<std::size_t>(BaseSize());
    if (IsRatio()) {
        if (even) DistributeGradeEvenlyDbl(&m_Ratios, GRADE_ABSOLUTE, group, line, m_bAllGroups, style);
        else EqualizeGroupGradeDbl(&m_Ratios, GRADE_ABSOLUTE, group, line, m_bAllGroups, style);
    } else if (m_bGradeSteps) {
        // The base entry lends its absolute value to the step array for the grading and the
        // conversion, as in ReadGrid, and goes back to 0 below.
        m_Steps[b] = m_Values[b];
        if (even) DistributeGradeEvenly(&m_Steps, GRADE_STEPS, group, line, m_bAllGroups, style);
        else EqualizeGroupGrade(&m_Steps, GRADE_STEPS, group, line, m_bAllGroups, style);
        GradeStepsToValues(m_Steps, &m_Values, style);
    } else {
        if (even) DistributeGradeEvenly(&m_Values, GRADE_ABSOLUTE, group, line, m_bAllGroups, style);
        else EqualizeGroupGrade(&m_Values, GRADE_ABSOLUTE, group, line, m_bAllGroups, style);
        GradeValuesToSteps(m_Values, &m_Steps, style);
    }
    m_Steps.resize(static_cast<std::size_t>(SizeCount()), 0);
    m_Steps[b] = 0;
    WriteNotches();
    m_pGrid->HideInPlace();
    Repaint();
    FillGrid();
}

void CNotchPositionDlg::OnEqualSizes() { GradeColumn(false); }

void CNotchPositionDlg::OnEvenGrade() { GradeColumn(true); }

void CNotchPositionDlg::OnGradeSteps() {
    UpdateData(TRUE);
    if (IsRatio()) {
        // The check is taken back at once, as ratios are shown in absolute form only.
        m_bGradeSteps = 0;
        UpdateData(FALSE);
        return;
    }
    if (m_pGrid) m_pGrid->HideInPlace();
    // Values and steps are both kept up to date, so switching only changes which array is shown
    // and leaves the notches alone.
    FillGrid();
}

void CNotchPositionDlg::OnMultiple() {
    UpdateData(TRUE);
    const int spacing = NotchAbsLength(TextToLengthCurrent(m_strSpacing));
    if (m_bMultiple) {
        // Switching on gives at least two notches, so 1 becomes 2 and -4 becomes 4. Switching off
        // brings 5 down to 1.
        m_nCount = std::max(std::abs(m_nCount), 2);
        SetDlgItemInt(IDC_NPOS_COUNT, m_nCount);
        if (CDialogSite* site = GetSite()) site->SetFocus(IDC_NPOS_COUNT, true);
    } else {
        m_nCount = std::min(std::abs(m_nCount), 1);
        g_NotchOption = 1;
    }
    for (int id : {IDC_NPOS_COUNT, IDC_NPOS_SPACING, IDC_NPOS_ONE_WAY}) EnableDlgItem(id, m_bMultiple != 0);
    TakeUndo();
    // Without spacing the notches of a group would fall on the same spot, so a single one is
    // placed.
    const int count = spacing == 0 ? 1 : std::max(1, m_nCount);
    for (CGNotchBase* notch : m_Notches) {
        CNotchPlacement p;
        notch->GetPlacement(&p);
        if (!PlaceNotchAgain(notch, p, count, spacing)) {
            // A notch at a control point has no ratios or distances to be placed by, so it is set
            // on its point again and takes no count or spacing.
            notch->SetAtCtrlPoint(p.curve, p.backEdge, p.pointA);
            notch->SetModified(-1);
        }
    }
    m_nSpacing = spacing;
    UpdateData(FALSE);
    Repaint();
}

void CNotchPositionDlg::OnCountChanged() {
    if (!UpdateData(TRUE)) return;
    const int count = std::abs(m_nCount);
    // A count of 0, as can occur while a number is being typed, leaves the notches and the saved
    // count alone.
    if (count == 0) return;
    g_NotchOption = count;
    const int typed = TextToLengthCurrent(m_strSpacing);
    m_nSpacing = NotchAbsLength(typed);
    for (CGNotchBase* notch : m_Notches) {
        CNotchPlacement p;
        notch->GetPlacement(&p);
        // The result is not needed here: notches at control points simply stay unchanged.
        PlaceNotchAgain(notch, p, typed == 0 ? 1 : count, typed);
    }
    Repaint();
}

void CNotchPositionDlg::OnSpacingChanged() {
    if (!UpdateData(TRUE)) return;
    // The spacing is saved first; OnCountChanged then reads the controls again and places the
    // notches with it.
    if (m_nCount != 0) g_DoubleNotchSpacing = UnitsToSetting(TextToLengthCurrent(m_strSpacing));
    OnCountChanged();
}

void CNotchPositionDlg::OnOneWay() {
    UpdateData(TRUE);
    for (CGNotchBase* notch : m_Notches) {
        notch->SetOneWayGroup(m_bOneWay);
        notch->SetModified(-1);
    }
    Repaint();
}

void CNotchPositionDlg::OnOtherReference() {
    if (m_Notches.empty()) return;
    TakeUndo();
    for (CGNotchBase* notch : m_Notches) {
        CNotchPlacement p;
        notch->GetPlacement(&p);
        if (p.mode != NOTCH_BY_RATIO) continue;
        for (double& r : p.ratios) {
            if (!std::isfinite(r)) r = 0.0;
            // Measures the same spot from the other point: 0.25 from the front becomes -0.75 from
            // the back, and -0.75 becomes 0.25 again. A back ratio of -DBL_MIN becomes 1, the far
            // end as seen from the front.
            r = std::signbit(r) ? std::max(r, -1.0) + 1.0 : std::min(r, 1.0) - 1.0;
        }
        PlaceNotchAgain(notch, p, p.count, p.spacing);
    }
    // Reading the first notch again also switches m_pCurrent to the other point, from which later
    // ratio edits take their sign.
    TakeFirstNotch();
    TitleColumn();
    if (m_pGrid) m_pGrid->HideInPlace();
    FillGrid();
    UpdateData(FALSE);
    Repaint();
}

void CNotchPositionDlg::OnChangeReference() {
    if (m_pOwner) m_pOwner->AskForReferencePoint();
}

void CNotchPositionDlg::OnMakeCtrlPoints() {
    UpdateData(TRUE);
    EnableDlgItem(IDC_NPOS_CTRL_POINTS_GRADE, m_bMakeCtrlPoints != 0);
}

void CNotchPositionDlg::OnAttributes() {
    if (m_Notches.empty()) return;
    CGNotchBase* first = m_Notches.front();
    const CNotchAttributes a = first->GetNotchAttributes();
    CNotchAttrDlg dlg;
    dlg.m_nType = a.type;
    dlg.m_nDepth = a.depth;
    dlg.m_nWidth = a.width;
    dlg.m_dAngle = a.angle;
    dlg.m_nCutMode = a.output;
    // At a control point the angle is not open to editing. The first notch decides this for the
    // whole selection.
    dlg.m_bAngleLocked = first->GetPlacementMode() == NOTCH_AT_CTRL_POINT;
    // "All notches" changes the style at OK: the dialog's entry goes first.
    dlg.m_fnBeforeChange = [this] { TakeUndo(); };
    dlg.m_fnRedraw = [this] { Repaint(); };
    if (dlg.DoModal() == IDOK) {
        TakeUndo();
        CNotchPlacement head;
        first->GetPlacement(&head);
        // Without a match number every notch lines up with the stripes the
        // shown notch does.
        const CNotchAttributes shown = first->GetNotchAttributes();
        for (CGNotchBase* notch : m_Notches) {
            CNotchPlacement p;
            notch->GetPlacement(&p);
            // Every notch by ratio or distance takes over the first notch's count and spacing but
            // keeps its own position.
            PlaceNotchAgain(notch, p, head.count, head.spacing);
            // The dialog's values are merged into each notch's own attributes, so the notches need
            // not end up identical.
            CNotchAttributes next = dlg.Edited(notch->GetNotchAttributes());
            if (next.matchNumber == 0) {
                next.matchX = shown.matchX;
                next.matchY = shown.matchY;
            }
            notch->SetNotchAttributes(next);
            notch->SetModified(-1);
        }
        g_NotchType = dlg.m_nType;
        g_NotchWidth = UnitsToSetting(dlg.m_nWidth);
        g_NotchDepth = UnitsToSetting(dlg.m_nDepth);
        g_NotchAngle = dlg.m_dAngle;
        g_NotchCommand = dlg.m_nCutMode;
    }
    Repaint();
}

void CNotchPositionDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    g_NotchOption = m_nCount;
    for (CGNotchBase* notch : m_Notches) {
        CNotchPlacement p;
        notch->GetPlacement(&p);
        if (p.mode != NOTCH_BY_DISTANCE) continue;
        bool shortened = false;
        // Distances of 5 or less on either side become 0: 5 and -3 do, 6 stays. The widening to
        // long long keeps abs defined for the smallest int.
        for (int& d : p.distances)
            if (d != 0 && std::abs(static_cast<long long>(d)) <= kNposZeroDistance) d = 0, shortened = true;
        if (!shortened) continue;
        TakeUndo();
        PlaceNotchAgain(notch, p, p.count, p.spacing);
    }
    g_NotchDlgValue = m_bMakeCtrlPoints;
    g_NotchDlgValue2 = m_bCtrlPointsGrade;
    if (m_pOwner && !m_Notches.empty() && m_bMakeCtrlPoints) {
        TakeUndo();
        m_pOwner->AnchorNotchesOnCtrlPoints(m_Notches, m_bCtrlPointsGrade);
    }
    if (m_bApplyMode && m_Notches.size() == 1) {
        if (m_pGrid) m_pGrid->HideInPlace();
        // Anchoring may have changed how the notch is placed, so the controls, grid and signs are
        // all loaded again for the next edit.
        Initialise();
        Repaint();
        return;
    }
    m_pGrid = nullptr;
    CloseGrid();
    EndDialog(IDOK);
}

void CNotchPositionDlg::OnCancel() {
    // In apply mode the dialog is not closed here; the owner is asked to restart the tool instead.
    if (m_bApplyMode && m_Notches.size() == 1) {
        if (m_pOwner) m_pOwner->RestartTool();
        Repaint();
        return;
    }
    m_pGrid = nullptr;
    CloseGrid();
    EndDialog(IDCANCEL);
}
