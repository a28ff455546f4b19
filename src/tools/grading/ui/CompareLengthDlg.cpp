/*
 * Lays out one comparison as a grid and keeps the record button in step with it. Refill is the
 * path from data to screen: BuildGrid makes a title row and one row per size group, then FillGrid
 * asks m_Comparison for its table and writes one line per size. FillGrid writes into rows that
 * BuildGrid has made, so the two run in that order. The radio and record handlers work on
 * m_Comparison first and then settle m_bRecordEnabled, which guards OnRecord. The grid can live
 * without a view: the constructor builds one, and OnInitDialog replaces it when the window opens.
 */
#include "tools/grading/ui/CompareLengthDlg.h"

#include "model/ModelDocument.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "platform/ResourceStrings.h"
#include "platform/Rounding.h"
#include "widgets/grid/ColumnWidths.h"
#include "widgets/grid/GridWnd.h"

#include <algorithm>

namespace {

constexpr int kCLOneGroupStyle = 107;
constexpr int kCLGroupsStyle = 105;
constexpr int kCLTitleStyle = 109;
constexpr int kCLReadOnly = 5;
// Columns 0 to 6 are the same for any comparison: L, DL and DDL stand in 2 to 4 and the two sums
// in 5 and 6, so the first compared item falls in column 7.
constexpr int kCLFixedColumns = 7;
constexpr COLORREF kCLLineValue = 0x00FF00;
// Back colours of L, DL and DDL (as COLORREF, red in the low byte).
constexpr COLORREF kCLLBack = 0xB5C1FD;
constexpr COLORREF kCLDLBack = 0xC8FBCA;
constexpr COLORREF kCLDDLBack = 0xB9F4F9;
constexpr COLORREF kCLOtherBack = 0xFFFFFF;
constexpr UINT IDS_SIZE_COLUMN_CL = 20148;
constexpr UINT IDS_SUM_PLUS_CL = 20233;
constexpr UINT IDS_SUM_MINUS_CL = 20234;
constexpr UINT IDS_PLUS_CL = 20235;
constexpr UINT IDS_MINUS_CL = 20236;
constexpr UINT IDS_MODE_TITLES_CL = 20237;  // L, DL, DDL; then X...; then Y...

// A plain function pointer, so a maker cannot carry captured state.
std::unique_ptr<ICompareLengthWindow> (*g_MakeWindow_CL)() = nullptr;

}  // namespace

std::unique_ptr<ICompareLengthWindow> MakeCompareLengthWindow() { return g_MakeWindow_CL ? g_MakeWindow_CL() : nullptr; }

void SetCompareLengthWindowMaker(std::unique_ptr<ICompareLengthWindow> (*maker)()) { g_MakeWindow_CL = maker; }

CCompareLengthDlg::CCompareLengthDlg() : CToolGridWindow(IDD_COMPARE_LENGTH) {
    m_Comparison.Clear(GetCurrentStyle());
    BuildGrid();
}

// The grid was given this object as its owner, so it is closed here while the object is still
// whole.
CCompareLengthDlg::~CCompareLengthDlg() { CloseView(); }

void CCompareLengthDlg::DoDataExchange(CDataExchange*) {}

BOOL CCompareLengthDlg::OnInitDialog() {
    CSizeGridDialog::OnInitDialog();
    // Cleared so that BuildGrid, reached through Refill, makes a new grid instead of writing to
    // the one CloseGrid drops.
    m_pGrid = nullptr;
    CloseGrid();
    Refill();
    return TRUE;
}

void CCompareLengthDlg::OnClear() {
    ResetTable();
    if (m_pTool) m_pTool->Reset();
}

void CCompareLengthDlg::OnModeRadio() {
    m_Comparison.SetMeasure(m_nModeRadio);
    // Runs before the flag is worked out below, so the value set here stands over one that a
    // FillGrid during the update may leave.
    Update(m_Comparison.GetStyle());
    // A change of extent offers recording in length mode only, until the
    // next measurement.
    m_bRecordEnabled = m_nModeRadio == MEASURE_LENGTH && !m_Comparison.IsEmpty() && m_Comparison.IsRecordable();
    EnableDlgItem(IDC_COMPARE_LENGTH_RECORD, m_bRecordEnabled);
}

void CCompareLengthDlg::OnRecord() {
    if (!m_bRecordEnabled) return;
    // When this returns false the button stays enabled; the tool is reset and redrawn in either
    // case.
    if (m_Comparison.RecordToStyle()) {
        m_bRecordEnabled = false;
        EnableDlgItem(IDC_COMPARE_LENGTH_RECORD, false);
    }
    if (m_pTool) {
        m_pTool->Reset();
        m_pTool->Redraw();
    }
}

void CCompareLengthDlg::Refill() {
    BuildGrid();
    FillGrid();
    // Cleared only after BuildGrid has read it: while set, it makes that rebuild drop the dragged
    // column widths.
    m_bTableCleared = false;
}

void CCompareLengthDlg::SetModeTitles() {
    // The title ids run in threes, one group per measure. Measure 1 with k = 2 gives 20237 + 3 * 1
    // + 2 = 20242, shown in column 4. The clamp keeps the id inside the nine titles.
    const int mode = std::clamp(m_Comparison.GetMeasure(), 0, 2);
    for (int k = 0; k < 3; ++k)
        m_pGrid->SetCellText(0, 2 + k, 0, LoadResString(IDS_MODE_TITLES_CL + static_cast<UINT>(3 * mode + k)));
}

void CCompareLengthDlg::BuildGrid() {
    CGStyle* style = m_Comparison.GetStyle();
    if (!m_pGrid) {
        auto grid = std::make_unique<CGridWnd>();
        m_pGrid = grid.get();
        AdoptGrid(std::move(grid), this);
    }
    // Until the comparison is emptied the columns keep the widths the user
    // dragged them to; a column of a new item comes at the usual width.
    const std::vector<int> kept = m_bTableCleared ? std::vector<int>() : TitleColumnWidths(*m_pGrid);
    // The widths have to be read before the rows go. Without a style or sizes the grid then stays
    // without rows, which FillGrid detects by the row count.
    m_pGrid->DeleteAllRows();
    if (!style || style->GetSizeCount() <= 0) return;
    const int groups = std::max(1, style->GetGroupCount());
    const int plus = m_Comparison.Plus().Count(), minus = m_Comparison.Minus().Count();
    // Two added lengths and one subtracted give 7 + 2 + 1 = 10 columns, the added ones in 7 and 8
    // and the subtracted one in 9.
    const int columns = kCLFixedColumns + plus + minus;
    // The base group's row is its index plus one because of the title row; the lower bound of 1
    // keeps it off that title row.
    m_pGrid->Setup(groups + 1, columns, 1, kCLReadOnly, groups == 1 ? kCLOneGroupStyle : kCLGroupsStyle, kCLTitleStyle,
                   std::max(1, style->GetBaseSizeGroup() + 1), 0, kCLLineValue, nullptr);
    m_pGrid->SetColumnCellKind(2, kCLReadOnly);
    ConfigureSizeGroupRows(m_pGrid, *style, kCLLineValue);
    for (int col = 0; col < columns; ++col) m_pGrid->SetTitleCellKind(col, kCLReadOnly);
    m_pGrid->BuildRows();
    m_pGrid->SetColorPick(0);
    m_pGrid->SetAutoAppendLine(0)->SetAutoAppendColumn(0)->SetAutoAppendRow(0);
    m_pGrid->SetCellText(0, 1, 0, LoadResString(IDS_SIZE_COLUMN_CL));
    SetModeTitles();
    m_pGrid->SetCellText(0, 5, 0, LoadResString(IDS_SUM_PLUS_CL));
    m_pGrid->SetCellText(0, 6, 0, LoadResString(IDS_SUM_MINUS_CL));
    for (int k = 0; k < plus + minus; ++k)
        m_pGrid->SetCellText(0, kCLFixedColumns + k, 0, LoadResString(k < plus ? IDS_PLUS_CL : IDS_MINUS_CL));
    ShowSizeGroupNames(m_pGrid, *style);
    ColourColumns();
    const int width = groups == 1 ? 68 : 52;
    // The usual width goes on every column first; RestoreColumnWidths then lays the kept widths
    // over it, so the order matters.
    for (int col = 0; col < columns; ++col) m_pGrid->SetColumnWidth(col, width);
    RestoreColumnWidths(m_pGrid, kept);
    m_pGrid->RecalcLayout();
    m_pGrid->HideInPlace();
}

// Every line of every data row, values or not: L, its step and the step's
// step on their own grounds, the rest white, all in black.
void CCompareLengthDlg::ColourColumns() {
    const int columns = m_pGrid->GetColumnCount();
    for (int row = 1; row < m_pGrid->GetRowCount(); ++row)
        for (int line = 0; line < m_pGrid->GetRowLineCount(row); ++line)
            for (int col = 2; col < columns; ++col) {
                const COLORREF back = col == 2 ? kCLLBack : col == 3 ? kCLDLBack : col == 4 ? kCLDDLBack : kCLOtherBack;
                m_pGrid->SetCellColors(row, col, line, 0x000000, back);
            }
}

std::string CCompareLengthDlg::GetCellText(int row, int col, int line) const {
    // m_pGrid is null from CloseView until the next BuildGrid, and the text is empty then.
    return m_pGrid ? m_pGrid->GetCellText(row, col, line) : std::string();
}

void CCompareLengthDlg::FillGrid() {
    CGStyle* style = m_Comparison.GetStyle();
    if (!m_pGrid || !style || m_pGrid->GetRowCount() < 2) return;
    const std::vector<CLengthSizeValues> table = m_Comparison.ComputeTable();
    const int units = style->GetUnitsPerMM();
    for (int g = 0; g < style->GetGroupCount() && g + 1 < m_pGrid->GetRowCount(); ++g) {
        const int first = style->GetGroupFirstSize(g);
        for (int line = 0; line < style->GetSizeCountInGroup(g); ++line) {
            const auto s = static_cast<std::size_t>(first + line);
            std::vector<std::string> texts;
            if (s < table.size()) {
                const CLengthSizeValues& v = table[s];
                // The order has to match the titles set in BuildGrid, with added items before
                // subtracted ones; texts[0] lands in column 2. A size past the end of the table
                // leaves texts empty and its cells unwritten.
                texts = {CompareValueText(RoundClamp(v.m_dL), units), CompareValueText(RoundClamp(v.m_dDL), units),
                         CompareValueText(RoundClamp(v.m_dDDL), units), CompareValueText(v.m_nPlusSum, units),
                         CompareValueText(v.m_nMinusSum, units)};
                for (int item : v.m_Items) texts.push_back(CompareValueText(item, units));
            }
            for (std::size_t c = 0; c < texts.size(); ++c)
                m_pGrid->SetCellText(g + 1, static_cast<int>(c) + 2, line, texts[c]);
        }
    }
    ColourColumns();
    // Recording follows the last measurement, in whichever extent it was
    // taken: the record keeps the items, not the extent.
    m_bRecordEnabled = !table.empty() && m_Comparison.IsRecordable() && !m_Comparison.IsRecorded();
    EnableDlgItem(IDC_COMPARE_LENGTH_RECORD, m_bRecordEnabled);
    // Comes after the last text and colour, so a view following the grid picks up the finished
    // state.
    GridChanged();
}
