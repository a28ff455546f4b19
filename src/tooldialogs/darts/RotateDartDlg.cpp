/*
 * Edits a dart's width and depth for each size, together with two radio choices that start from
 * the settings. A typed width runs through Apply, where the tool re-opens the dart and rewrites
 * the depths, and FillGrid then shows the result. A typed depth is only stored. A new width for
 * the base size makes a second round, so that the other sizes follow it. The radio choices are
 * read back only on OK.
 */
#include "tooldialogs/darts/RotateDartDlg.h"

#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "platform/ResourceStrings.h"
#include "settings/ToolSettings.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/RadioGroup.h"
#include "tooldialogs/VDartDlg.h"
#include "widgets/grid/SizeValueGrid.h"

#include <array>

namespace {

constexpr int kWidthColumn = 2;
constexpr int kDepthColumn = 3;
constexpr int kColumnWidth = 48;

// A stored value outside 0 to 2 becomes -1, which selects no radio button.
int ChoiceOf(int value) { return value >= 0 && value <= 2 ? value : -1; }

}  // namespace

CRotateDartDlg::CRotateDartDlg(CRotateDartOwner* tool)
    : CSizeGridDialog(IDD_ROTATE_DART),
      m_pTool(tool),
      m_nHandling(g_MatchNotchValue1),
      m_nOverlap(g_MatchNotchValue2) {}

CRotateDartDlg::~CRotateDartDlg() {
    m_pGrid = nullptr;
    CloseGrid();
}

void CRotateDartDlg::DoDataExchange(CDataExchange* pDX) {
    // The order of the ids gives the values: drill is 0, none is 1 and cut is 2.
    ExchangeRadioGroup(pDX, std::array{IDC_VDART_HANDLE_DRILL, IDC_VDART_HANDLE_NONE, IDC_VDART_HANDLE_CUT},
                       m_nHandlingChoice);
    ExchangeRadioGroup(pDX, std::array{IDC_VDART_OVERLAP_NONE, IDC_VDART_OVERLAP_CW, IDC_VDART_OVERLAP_ACW},
                       m_nOverlapChoice);
}

BOOL CRotateDartDlg::OnInitDialog() {
    CSizeGridDialog::OnInitDialog();
    m_nHandlingChoice = ChoiceOf(m_nHandling);
    m_nOverlapChoice = ChoiceOf(m_nOverlap);
    const CGStyle* style = GetCurrentStyle();
    m_pGrid = AdoptNewGrid<CSizeValueGrid>(this);
    m_pGrid->DeleteAllRows();
    if (style && style->GetSizeCount() > 0) {
        const auto sizes = static_cast<std::size_t>(style->GetSizeCount());
        // Only an empty vector is filled with zeros; one the tool has set keeps its length, so
        // later code checks the index against the size.
        if (m_W.empty()) m_W.assign(sizes, 0);
        if (m_D.empty()) m_D.assign(sizes, 0);
        SetUpSizeValueColumnsGrid(m_pGrid, *style, {LoadResString(IDS_VDART_WIDTH), LoadResString(IDS_VDART_DEPTH)});
        // Four narrow columns, whatever the number of size groups; a title
        // that needs more widens its column.
        for (int col = 0; col < 4; ++col) m_pGrid->SetColumnWidth(col, TitleFitWidth(m_pGrid, col, kColumnWidth));
        m_pGrid->RecalcLayout();
        m_pGrid->SetSingleColumnSelect(1);
        FillGrid();
    }
    // Runs even without a style, so the radio buttons show their choices although the grid stays
    // empty.
    UpdateData(FALSE);
    return TRUE;
}

void CRotateDartDlg::FillGrid() {
    const CGStyle* style = GetCurrentStyle();
    if (!m_pGrid || !style || m_W.empty() || m_D.empty()) return;
    for (int g = 0; g < style->GetGroupCount() && g + 1 < m_pGrid->GetRowCount(); ++g)
        for (int line = 0; line < style->GetSizeCountInGroup(g); ++line) {
            const auto k = static_cast<std::size_t>(style->GetGroupFirstSize(g) + line);
            for (auto [column, values] : {std::pair{kWidthColumn, &m_W}, std::pair{kDepthColumn, &m_D}}) {
                if (k >= values->size()) continue;
                // A value typed in another form (a fraction, say) keeps its text.
                const std::string text = m_pGrid->GetCellText(g + 1, column, line);
                // The text is compared by its parsed value, not its spelling, so a fraction that
                // reads as the stored width stays as typed. An empty cell is written even when the
                // value is 0.
                if (!text.empty() && TypedLengthOrZero(text) == (*values)[k]) continue;
                m_pGrid->SetCellText(g + 1, column, line, LengthToTextCurrent((*values)[k]));
            }
        }
    GridChanged();
}

void CRotateDartDlg::ReadGrid() {
    const CGStyle* style = GetCurrentStyle();
    if (!m_pGrid || !style) return;
    m_W = ReadSizeLengthColumn(m_pGrid, *style, kWidthColumn);
    m_D = ReadSizeLengthColumn(m_pGrid, *style, kDepthColumn);
}

void CRotateDartDlg::Apply() {
    if (m_pTool) m_pTool->ApplyDartWidths(m_W, m_D);
    // The tool writes the new depths into m_D by reference, so the grid must be filled after the
    // call, not before.
    FillGrid();
}

void CRotateDartDlg::OnGridTextChanged(CGridWnd* grid) {
    const CGStyle* style = GetCurrentStyle();
    int row = -1, col = -1, line = -1;
    if (grid != m_pGrid || !m_pGrid || !style || !m_pGrid->GetCurrentCell(&row, &col, &line)) return;
    const int size = SizeOfGroupLine(style, row, line);
    if (size < 0) return;
    const auto k = static_cast<std::size_t>(size);
    const int typed = TypedLengthOrZero(m_pGrid->GetCellText(row, col, line));
    if (col == kDepthColumn) {
        // No Apply here: the depth stays in m_D until a later width edit lets the tool write every
        // depth anew.
        if (k < m_D.size()) m_D[k] = typed;
        return;
    }
    if (col != kWidthColumn || k >= m_W.size()) return;
    m_W[k] = typed;
    Apply();
    // The first Apply has to come before this, because the other widths derive from the turn that
    // the re-opened base size now has. With base size 2, typing in its cell opens size 2,
    // PropagateBaseWidth then rewrites the other entries of m_W, and the second Apply opens those
    // sizes.
    if (size == style->GetBaseSizeIndex() && m_pTool) {
        m_pTool->PropagateBaseWidth(size, m_W);
        Apply();
    }
}

void CRotateDartDlg::OnGridRangeInput(CGridWnd* grid, int row, int col, int line) {
    if (grid != m_pGrid || !m_pGrid) return;
    m_pGrid->SetCurrentCell(row, col, line);
    // Both columns replace m_W and m_D as they stand in the cells; the base size does not set the
    // other widths on this path.
    ReadGrid();
    m_pGrid->HideInPlace();
    Apply();
}

void CRotateDartDlg::Close(int result) {
    m_pGrid = nullptr;
    CloseGrid();
    EndDialog(result);
}

void CRotateDartDlg::OnOK() {
    // The radio buttons are read before the dialog closes. A choice of -1 leaves the member alone:
    // a stored 5 selects no button and is still 5 after OK unless the user picks one.
    UpdateData(TRUE);
    if (m_nHandlingChoice >= 0) m_nHandling = m_nHandlingChoice;
    if (m_nOverlapChoice >= 0) m_nOverlap = m_nOverlapChoice;
    Close(IDOK);
}

// The radio buttons are not read, so m_nHandling and m_nOverlap keep their values, while m_W and
// m_D still hold the edits made.
void CRotateDartDlg::OnCancel() { Close(IDCANCEL); }
