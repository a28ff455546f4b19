/*
 * Shows the dart's old and new width for each size in a grid and passes each edit straight on to
 * the tool. The tool fills the public vectors before the dialog runs; opening fits them to the
 * style's size count and writes them into the cells. A single edit updates one entry of
 * m_NewWidths, while range input reads the whole column again, and both end in Apply. Closing
 * releases the grid before the dialog ends.
 */
#include "tooldialogs/darts/MergeDartsDlg.h"

#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "platform/ResourceStrings.h"
#include "tooldialogs/DialogText.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/SizeValueGrid.h"

#include <algorithm>

namespace {

constexpr int kOldColumn = 2;
constexpr int kNewColumn = 3;
constexpr COLORREF kOldWidthBack = RGB(192, 192, 192);

}  // namespace

CMergeDartsDlg::CMergeDartsDlg(CDartWidthsOwner* tool) : CSizeGridDialog(IDD_MERGE_DARTS), m_pTool(tool) {}

CMergeDartsDlg::~CMergeDartsDlg() {
    // The pointer is cleared before the grid is closed, so a notification sent during the teardown
    // fails the handlers' test against m_pGrid and is ignored.
    m_pGrid = nullptr;
    CloseGrid();
}

bool CMergeDartsDlg::Shows(int size) const {
    return std::find(m_Sizes.begin(), m_Sizes.end(), size) != m_Sizes.end();
}

BOOL CMergeDartsDlg::OnInitDialog() {
    CSizeGridDialog::OnInitDialog();
    const CGStyle* style = GetCurrentStyle();
    m_pGrid = AdoptNewGrid<CSizeValueGrid>(this);
    if (!style || style->GetSizeCount() <= 0) return TRUE;
    const auto sizes = static_cast<std::size_t>(style->GetSizeCount());
    // Widths the tool has set are kept; resize only adds zeros for missing sizes or drops entries
    // beyond the style's count.
    m_OldWidths.resize(sizes, 0);
    m_NewWidths.resize(sizes, 0);
    SetUpSizeValueColumnsGrid(m_pGrid, *style,
                              {LoadResString(IDS_MERGE_DARTS_OLD_WIDTH), LoadResString(IDS_MERGE_DARTS_NEW_WIDTH)});
    m_pGrid->SetSingleColumnSelect(1);
    m_pGrid->SetColumnCellKind(kOldColumn, CELL_READ_ONLY);
    for (int row = 1; row < m_pGrid->GetRowCount(); ++row)
        m_pGrid->SetColumnLineColors(row, kOldColumn, RGB(0, 0, 0), kOldWidthBack);
    FillWidths();
    return TRUE;
}

void CMergeDartsDlg::FillWidths() {
    const CGStyle* style = GetCurrentStyle();
    if (!m_pGrid || !style) return;
    for (int g = 0; g < style->GetGroupCount() && g + 1 < m_pGrid->GetRowCount(); ++g)
        for (int line = 0; line < style->GetSizeCountInGroup(g); ++line) {
            const int size = style->GetGroupFirstSize(g) + line;
            const auto k = static_cast<std::size_t>(size);
            const bool shown = Shows(size) && k < m_OldWidths.size() && k < m_NewWidths.size();
            m_pGrid->SetCellText(g + 1, kOldColumn, line, shown ? DialogLengthText(m_OldWidths[k]) : std::string());
            m_pGrid->SetCellText(g + 1, kNewColumn, line, shown ? DialogLengthText(m_NewWidths[k]) : std::string());
        }
    GridChanged();
}

void CMergeDartsDlg::ReadNewWidths() {
    const CGStyle* style = GetCurrentStyle();
    if (!m_pGrid || !style) return;
    m_NewWidths = ReadSizeLengthColumn(m_pGrid, *style, kNewColumn);
}

void CMergeDartsDlg::Apply() {
    // The vector goes by reference, so corrections made by the tool land in m_NewWidths itself;
    // the cells are not rewritten here.
    if (m_pTool) m_pTool->ApplyDartWidths(m_NewWidths);
}

void CMergeDartsDlg::OnGridTextChanged(CGridWnd* grid) {
    const CGStyle* style = GetCurrentStyle();
    int row = -1, col = -1, line = -1;
    if (grid != m_pGrid || !m_pGrid || !style || !m_pGrid->GetCurrentCell(&row, &col, &line)) return;
    // Row 0 holds the titles and group g sits in row g + 1, hence the row - 1 below.
    if (col != kNewColumn || row < 1 || row > style->GetGroupCount() || line < 0 ||
        line >= style->GetSizeCountInGroup(row - 1))
        return;
    const auto k = static_cast<std::size_t>(style->GetGroupFirstSize(row - 1) + line);
    if (k >= m_NewWidths.size()) return;
    m_NewWidths[k] = TypedLengthOrZero(m_pGrid->GetCellText(row, col, line));
    Apply();
}

void CMergeDartsDlg::OnGridInput(CGridWnd* grid, int row, int col, int line) {
    if (grid != m_pGrid || !m_pGrid) return;
    m_pGrid->SetCurrentCell(row, col, line);
    // The column is read before the in-place editor is hidden, and the tool is called last, once
    // for the whole range.
    ReadNewWidths();
    m_pGrid->HideInPlace();
    Apply();
}

void CMergeDartsDlg::CloseDialogGrid(int result) {
    m_pGrid = nullptr;
    CloseGrid();
    EndDialog(result);
}

void CMergeDartsDlg::OnOK() { CloseDialogGrid(IDOK); }

void CMergeDartsDlg::OnCancel() { CloseDialogGrid(IDCANCEL); }
