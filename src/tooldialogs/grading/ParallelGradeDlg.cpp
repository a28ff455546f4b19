/*
 * Collects a length per size for each of one or more lines and hands them to the owner on OK, as
 * differences from the base size. Cells are entries in one of two forms: grade steps (0), or
 * differences from the size group's base (1), where a group base itself counts from the base size.
 * ValuesOf turns entries into values and EntriesOf turns them back; OnForm chains both to switch
 * the display. m_nGridForm records the form of the cells, while m_nForm follows the radio buttons.
 */
#include "tooldialogs/grading/ParallelGradeDlg.h"

#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "platform/ResourceStrings.h"
#include "sizes/GradeSteps.h"
#include "tooldialogs/RadioGroup.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/SizeValueGrid.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kPgOneGroupStyle = 107;
constexpr int kPgGroupsStyle = 105;
constexpr int kPgTitleStyle = 108;
constexpr int kPgTitleKind = 5;
constexpr COLORREF kPgLineValue = 0xFF00;
constexpr UINT IDS_PG_SIZE_COLUMN = 20148;
constexpr int kFirstValueColumn = 2;

// The group of each size and the size that is each group's base.
struct CGroupTable {
    std::vector<int> groupOf;
    std::vector<int> groupBase;
    int base = 0;
    int baseGroup = 0;
};

CGroupTable GroupTable(const CGStyle& style) {
    CGroupTable t;
    t.groupOf.assign(static_cast<std::size_t>(std::max(0, style.GetSizeCount())), 0);
    for (int g = 0; g < style.GetGroupCount(); ++g) {
        const int first = style.GetGroupFirstSize(g);
        // Offsets count from the group's first size: first 4 and offset 1 give size 5. A negative
        // offset counts as 0.
        t.groupBase.push_back(first + std::max(0, style.GetGroupBaseOffset(g)));
        for (int p = 0; p < style.GetSizeCountInGroup(g); ++p)
            if (first + p >= 0 && first + p < static_cast<int>(t.groupOf.size()))
                t.groupOf[static_cast<std::size_t>(first + p)] = g;
    }
    t.base = std::max(0, style.GetBaseSizeIndex());
    t.baseGroup = style.GetBaseSizeGroup();
    return t;
}

int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

CParallelGradeDlg::CParallelGradeDlg() : CSizeGridDialog(IDD_PARALLEL_GRADE) {}

CParallelGradeDlg::~CParallelGradeDlg() {
    m_pGrid = nullptr;
    CloseGrid();
}

void CParallelGradeDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_PG_UNIFORM, m_bUniform);
    DDX_Check(pDX, IDC_PG_SAME_COLUMNS, m_bSameColumns);
    DDX_Check(pDX, IDC_PG_ALL_GROUPS, m_bAllGroups);
    ExchangeRadioGroup(pDX, std::array<int, 2>{IDC_PG_RELATIVE, IDC_PG_ABSOLUTE}, m_nForm);
}

BOOL CParallelGradeDlg::OnInitDialog() {
    CSizeGridDialog::OnInitDialog();
    const CGStyle* style = GetCurrentStyle();
    const int lines = LineCount();
    if (!style || style->GetSizeCount() <= 0 || lines <= 0) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_Colours.clear();
    if (m_nForm != 1) m_nForm = 0;
    m_nGridForm = m_nForm;
    ShowDlgItem(IDC_PG_ALL_GROUPS, style->GetGroupCount() > 1);
    EnableDlgItem(IDC_PG_SAME_COLUMNS, lines > 1);
    BuildGrid(lines);
    UpdateData(FALSE);
    return TRUE;
}

void CParallelGradeDlg::BuildGrid(int lines) {
    CGStyle* style = GetCurrentStyle();
    auto grid = std::make_unique<CSizeValueGrid>();
    m_pGrid = grid.get();
    AdoptGrid(std::move(grid), this);
    const int groups = std::max(1, style->GetGroupCount());
    const int columns = lines + kFirstValueColumn;
    m_pGrid->Setup(groups + 1, columns, 1, CELL_EDIT, groups == 1 ? kPgOneGroupStyle : kPgGroupsStyle, kPgTitleStyle,
                   1, 0, kPgLineValue, nullptr);
    ConfigureSizeGroupRows(m_pGrid, *style, kPgLineValue);
    for (int col = 1; col < columns; ++col) m_pGrid->SetTitleCellKind(col, kPgTitleKind);
    m_pGrid->BuildRows();
    m_pGrid->SetAutoAppendLine(0)->SetAutoAppendColumn(0)->SetAutoAppendRow(0);
    m_pGrid->SetCurrentRow(std::max(1, style->GetBaseSizeGroup() + 1));
    // A range runs down one line's column: each line keeps its own values.
    m_pGrid->EnableRangeSelect(1);
    m_pGrid->SetSingleColumnSelect(1);
    m_pGrid->SetRowCurrentLinesEditable(1);
    m_pGrid->SetCellText(0, 1, 0, LoadResString(IDS_PG_SIZE_COLUMN));
    for (int i = 0; i < lines; ++i)
        m_pGrid->SetCellText(0, ColumnOfLine(i), 0, lines == 1 ? std::string("L") : "L" + std::to_string(i + 1));
    ShowSizeGroupNames(m_pGrid, *style);
    const int width = groups == 1 ? 68 : 52;
    for (int col = 0; col < columns; ++col) m_pGrid->SetColumnWidth(col, width);
    for (int i = 0; i < lines; ++i)
        WriteColumn(ColumnOfLine(i), std::vector<int>(static_cast<std::size_t>(style->GetSizeCount()), 0));
    ShowBaseSizeLine(m_pGrid, *style, true);
    m_pGrid->RecalcLayout();
    m_pGrid->HideInPlace();
    GridChanged();
}

bool CParallelGradeDlg::CellOfSize(int size, int* row, int* line) const {
    const CGStyle* style = GetCurrentStyle();
    if (!style) return false;
    for (int g = 0; g < style->GetGroupCount(); ++g) {
        const int first = style->GetGroupFirstSize(g);
        if (size >= first && size < first + style->GetSizeCountInGroup(g)) {
            *row = g + 1;
            *line = size - first;
            return true;
        }
    }
    return false;
}

std::vector<int> CParallelGradeDlg::ReadColumn(int column) const {
    const CGStyle* style = GetCurrentStyle();
    if (!m_pGrid || !style) return {};
    return ReadSizeLengthColumn(m_pGrid, *style, column);
}

void CParallelGradeDlg::WriteColumn(int column, const std::vector<int>& values) {
    if (const CGStyle* style = GetCurrentStyle(); m_pGrid && style) ShowSizeColumn(m_pGrid, *style, column, values);
}

// The base size is the origin of both forms, so its entry is 0 in each line's column, whatever was
// typed or copied there.
void CParallelGradeDlg::ZeroBaseCells() {
    const CGStyle* style = GetCurrentStyle();
    int row = 0, line = 0;
    if (!m_pGrid || !style || !CellOfSize(std::max(0, style->GetBaseSizeIndex()), &row, &line)) return;
    for (int i = 0; i < LineCount(); ++i) m_pGrid->SetCellText(row, ColumnOfLine(i), line, "0");
}

// Values are measured from the base size, which counts as 0. An empty column, a missing style or a
// base index past the end gives the entries back unchanged.
std::vector<int> CParallelGradeDlg::ValuesOf(const std::vector<int>& entries, int form) const {
    const CGStyle* style = GetCurrentStyle();
    std::vector<int> values = entries;
    if (!style || entries.empty()) return values;
    const CGroupTable t = GroupTable(*style);
    if (t.base >= static_cast<int>(entries.size())) return values;
    if (form == 0) {
        std::vector<int> work = entries;
        work[static_cast<std::size_t>(t.base)] = 0;
        GradeStepsToValues(work, &values, style);
        return values;
    }
    values[static_cast<std::size_t>(t.base)] = 0;
    for (int gb : t.groupBase)
        if (gb != t.base && gb < static_cast<int>(values.size())) values[static_cast<std::size_t>(gb)] = entries[static_cast<std::size_t>(gb)];
    // Each size adds its group base's value; a group base is skipped, or it would be added to
    // itself. Take sizes 0 to 2 with base 1 and sizes 3 to 5 with group base 4: entries -10, 0,
    // 10, -5, 30, 5 become -10, 0, 10, 25, 30, 35.
    for (std::size_t s = 0; s < values.size(); ++s) {
        const int gb = t.groupBase[static_cast<std::size_t>(t.groupOf[s])];
        if (static_cast<int>(s) == t.base || static_cast<int>(s) == gb || gb >= static_cast<int>(values.size())) continue;
        values[s] = entries[s] + values[static_cast<std::size_t>(gb)];
    }
    return values;
}

std::vector<int> CParallelGradeDlg::EntriesOf(const std::vector<int>& values, int form) const {
    const CGStyle* style = GetCurrentStyle();
    std::vector<int> entries = values;
    if (!style || values.empty()) return entries;
    const CGroupTable t = GroupTable(*style);
    if (t.base >= static_cast<int>(values.size())) return entries;
    if (form == 0) {
        GradeValuesToSteps(values, &entries, style);
    } else {
        // Undoes form 1 of ValuesOf: values 25, 30, 35 in a group whose base is the 30, with a
        // base size value of 0, give entries -5, 30, 5. A base value other than 0 drops out of the
        // differences.
        const int baseValue = values[static_cast<std::size_t>(t.base)];
        for (std::size_t s = 0; s < values.size(); ++s) {
            const int gb = t.groupBase[static_cast<std::size_t>(t.groupOf[s])];
            if (gb >= static_cast<int>(values.size())) continue;
            entries[s] = static_cast<int>(s) == gb ? values[s] - baseValue : values[s] - values[static_cast<std::size_t>(gb)];
        }
    }
    if (t.base < static_cast<int>(entries.size())) entries[static_cast<std::size_t>(t.base)] = 0;
    return entries;
}

// Spreads the value of one cell by side and distance: form 0 repeats it as it is, form 1 scales it
// with the distance, and cells on the other side of the base get the opposite sign.
void CParallelGradeDlg::UniformFill(int row, int column, int line) {
    const CGStyle* style = GetCurrentStyle();
    if (!m_pGrid || !style || row < 1 || row > style->GetGroupCount()) return;
    const CGroupTable t = GroupTable(*style);
    const int group = row - 1;
    const int g = style->GetGroupBaseOffset(group);
    const int v = TextToLengthCurrent(m_pGrid->GetCellText(row, column, line));
    auto put = [&](int r, int l, int value) {
        // The source cell keeps its text, so rounding of the step cannot change what was typed: in
        // form 1, 10 at distance 3 gives a step of 3, the nearer cells get 3 and 6, and the cell
        // stays 10.
        if (r == row && l == line) return;
        m_pGrid->SetCellText(r, column, l, LengthToTextCurrent(value));
    };
    if (line == g) {
        // A group base: the other group bases, mirrored across the base size's group.
        const int distance = std::abs(group - t.baseGroup);
        if (distance == 0) return;
        const int side = Sign(group - t.baseGroup);
        // In form 1, 30 entered two groups away gives a step of 15: 15 one group away, 45 three
        // away, -15 one group away on the other side. m_bAllGroups plays no part here.
        const int step = v / distance;
        for (int h = 0; h < style->GetGroupCount(); ++h) {
            if (h == group || h == t.baseGroup) continue;
            const int e = std::abs(h - t.baseGroup);
            const int sameSide = Sign(h - t.baseGroup) == side ? 1 : -1;
            put(h + 1, style->GetGroupBaseOffset(h), sameSide * (m_nGridForm == 1 ? e * step : v));
        }
        return;
    }
    const int side = Sign(line - g);
    const int step = v / std::abs(line - g);
    for (int h = 0; h < style->GetGroupCount(); ++h) {
        if (h != group && !m_bAllGroups) continue;
        const int hb = style->GetGroupBaseOffset(h);
        for (int l = 0; l < style->GetSizeCountInGroup(h); ++l) {
            if (l == hb) continue;
            const int sameSide = Sign(l - hb) == side ? 1 : -1;
            put(h + 1, l, sameSide * (m_nGridForm == 1 ? std::abs(l - hb) * step : v));
        }
    }
}

void CParallelGradeDlg::CopyColumn(int row, int column) {
    const CGStyle* style = GetCurrentStyle();
    if (!m_pGrid || !style || LineCount() < 2) return;
    // Without m_bAllGroups only the row's own group is copied, but over its full length, not just
    // the edited line. The text is copied as it stands, so no unit conversion rounds it.
    for (int g = 0; g < style->GetGroupCount(); ++g) {
        if (!m_bAllGroups && g + 1 != row) continue;
        for (int l = 0; l < style->GetSizeCountInGroup(g); ++l) {
            const std::string text = m_pGrid->GetCellText(g + 1, column, l);
            for (int i = 0; i < LineCount(); ++i)
                if (ColumnOfLine(i) != column) m_pGrid->SetCellText(g + 1, ColumnOfLine(i), l, text);
        }
    }
}

void CParallelGradeDlg::OnGridTextChanged(CGridWnd* grid) {
    if (grid != m_pGrid || !m_pGrid) return;
    UpdateData(TRUE);
    int row = -1, col = -1, line = -1;
    if (!m_pGrid->GetCurrentCell(&row, &col, &line) || col < kFirstValueColumn) return;
    // The fill comes before the copy so that the copy picks up the filled cells of the row, and
    // the zeroing comes last to clear a base cell that was typed in.
    if (m_bUniform) UniformFill(row, col, line);
    if (m_bSameColumns) CopyColumn(row, col);
    ZeroBaseCells();
    GridChanged();
}

void CParallelGradeDlg::OnGridRangeInput(CGridWnd* grid, int row, int col, int line) {
    if (grid != m_pGrid || !m_pGrid) return;
    UpdateData(TRUE);
    const int last = ColumnOfLine(LineCount() - 1);
    // A column outside the lines' columns is replaced by the first value column. A range is not
    // filled uniformly, even with m_bUniform on.
    if (col < kFirstValueColumn || col > last) col = kFirstValueColumn;
    m_pGrid->SetCurrentCell(row, col, line);
    if (m_bSameColumns) CopyColumn(row, col);
    ZeroBaseCells();
    m_pGrid->HideInPlace();
    GridChanged();
}

void CParallelGradeDlg::OnUniform() {
    UpdateData(TRUE);
    int row = -1, col = -1, line = -1;
    // Only switching on acts, and it starts from the current cell; switching off leaves the cells
    // as they are.
    if (!m_bUniform || !m_pGrid || !m_pGrid->GetCurrentCell(&row, &col, &line) || col < kFirstValueColumn) return;
    UniformFill(row, col, line);
    ZeroBaseCells();
    GridChanged();
}

void CParallelGradeDlg::OnSameColumns() {
    UpdateData(TRUE);
    int row = -1, col = -1, line = -1;
    if (!m_bSameColumns || !m_pGrid || !m_pGrid->GetCurrentCell(&row, &col, &line) || col < kFirstValueColumn) return;
    CopyColumn(row, col);
    ZeroBaseCells();
    GridChanged();
}

void CParallelGradeDlg::OnForm() {
    UpdateData(TRUE);
    // If the form read is neither 0 nor 1, the one the cells are in stands.
    if (m_nForm != 0 && m_nForm != 1) m_nForm = m_nGridForm;
    if (!m_pGrid || m_nForm == m_nGridForm) return;
    m_pGrid->HideInPlace();
    for (int i = 0; i < LineCount(); ++i) {
        const int column = ColumnOfLine(i);
        // The cells have to be read by the old form, so m_nGridForm changes only after the last
        // column is rewritten.
        WriteColumn(column, EntriesOf(ValuesOf(ReadColumn(column), m_nGridForm), m_nForm));
    }
    m_nGridForm = m_nForm;
    ZeroBaseCells();
    GridChanged();
}

void CParallelGradeDlg::OnOK() {
    UpdateData(TRUE);
    const CGStyle* style = GetCurrentStyle();
    if (m_pOwner && m_pGrid && style) {
        const auto base = static_cast<std::size_t>(std::max(0, style->GetBaseSizeIndex()));
        for (int i = 0; i < LineCount(); ++i) {
            std::vector<int> values = ValuesOf(ReadColumn(ColumnOfLine(i)), m_nGridForm);
            const int baseValue = base < values.size() ? values[base] : 0;
            // Makes the base size exactly 0 for the owner and shifts the other sizes with it.
            for (int& v : values) v -= baseValue;
            m_pOwner->SetSegmentValues(i, values);
        }
        // Colours come one per size in size order, from the grid's row lines where the size has a
        // cell, so this has to happen before CloseGrid. OnCancel neither fills them nor passes
        // values to the owner.
        m_Colours.clear();
        for (int s = 0; s < style->GetSizeCount(); ++s) {
            int row = 0, line = 0;
            m_Colours.push_back(CellOfSize(s, &row, &line) ? m_pGrid->GetRowLineValue(row, line)
                                                            : style->GetSize(s)->GetColor());
        }
    }
    m_pGrid = nullptr;
    CloseGrid();
    EndDialog(IDOK);
}

void CParallelGradeDlg::OnCancel() {
    m_pGrid = nullptr;
    CloseGrid();
    EndDialog(IDCANCEL);
}
