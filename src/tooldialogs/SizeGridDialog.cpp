/*
 * Fills and reads the grids that show one value per size, and manages who owns such a grid. Row 0
 * holds the titles and row g + 1 size group g, with one line per size, so most functions here turn
 * a group and a position into a row and a line. Setting up runs in a fixed order: Setup, the line
 * counts and colours of the rows, BuildRows, then texts and check boxes. The dialog owns its grid
 * until a host hook takes it over; from then on it only watches it.
 */
#include "tooldialogs/SizeGridDialog.h"

#include "model/CurrentUnits.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"
#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"
#include "platform/TextMetrics.h"
#include "sizes/SizeStrings.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/GridRow.h"
#include "widgets/grid/GridWnd.h"
#include "widgets/grid/SizeValueGrid.h"

#include <algorithm>

namespace {

// The grid styles of the two layouts: groups as rows, or one group.
constexpr int kGroupedGridStyle = 100;
constexpr int kSingleGroupGridStyle = 102;
constexpr int kSizeGridTitleStyle = 108;
constexpr COLORREF kSizeGridLineColor = 0xFF00;
// The client size the grid lays out in until a window gives it one.
constexpr CSize kHeadlessGridSize{760, 360};

}  // namespace

CSizeGridDialog::CSizeGridDialog(UINT id) : CDialog(id) {}

// Closes the grid while the dialog's own bases still exist; the host's destructor calls CloseGrid
// again and then finds both pointers empty.
CSizeGridDialog::~CSizeGridDialog() { CloseGrid(); }

CSizeGridHost::CSizeGridHost() = default;

CSizeGridHost::~CSizeGridHost() { CloseGrid(); }

void CSizeGridHost::AdoptGrid(std::unique_ptr<CGridWnd> grid, IGridOwner* owner) {
    // Owner and size are set first, because either branch below moves the pointer away.
    grid->SetOwner(owner);
    grid->SetClientSize(kHeadlessGridSize);
    if (m_fnHostGrid) {
        std::shared_ptr<CGridWnd> hosted(std::move(grid));
        // Only a weak pointer stays here, so the hook must store the shared one: otherwise the
        // grid dies with the call, and the raw pointer AdoptNewGrid returns with it.
        m_hostedGrid = hosted;
        m_fnHostGrid(std::move(hosted));
    } else {
        m_ownedGrid = std::move(grid);
    }
}

void CSizeGridHost::CloseGrid() {
    // A hosted grid may outlive the dialog, so its owner is cleared to keep it from calling into a
    // destroyed object. An owned grid is simply deleted.
    if (std::shared_ptr<CGridWnd> hosted = m_hostedGrid.lock()) hosted->SetOwner(nullptr);
    m_hostedGrid.reset();
    m_ownedGrid.reset();
}

void CSizeGridHost::GridChanged() const {
    if (m_fnGridChanged) m_fnGridChanged();
}

void CSizeGridHost::ChoicesChanged() const {
    if (m_fnChoicesChanged) m_fnChoicesChanged();
}

void ShowSizeTableInGrid(CGridWnd* grid, const CSizeTableData& t, bool grouped) {
    // An empty table still gets one data row below the title row, which also keeps the clamp on
    // the next line valid. With three groups and base row 2, rows is 4 and highlight 3; a base row
    // of -1 gives highlight 1.
    const int rows = std::max<int>(1, static_cast<int>(t.m_rows.size())) + 1;
    const int highlight = std::clamp(t.m_nBaseRow + 1, 1, rows - 1);
    grid->Setup(rows, static_cast<int>(t.m_titles.size()) + 2, 1, CELL_EDIT,
                grouped ? kGroupedGridStyle : kSingleGroupGridStyle, kSizeGridTitleStyle, highlight, 0,
                kSizeGridLineColor, nullptr);
    for (std::size_t r = 0; r < t.m_rows.size() && static_cast<int>(r) + 1 < rows; ++r) {
        const CSizeTableRow& row = t.m_rows[r];
        std::vector<COLORREF> colours;
        for (const CSizeTableLine& line : row.m_lines) colours.push_back(line.m_crColor);
        // A group without sizes gets one line in the new-line colour. This also keeps the upper
        // bound of the clamp below at 0 or more, as std::clamp requires.
        if (colours.empty()) colours.push_back(kNewSizeLineColor);
        grid->ConfigureRow(static_cast<int>(r) + 1, static_cast<int>(colours.size()),
                           std::clamp(row.m_nBaseLine, 0, static_cast<int>(colours.size()) - 1), colours);
    }
    grid->BuildRows();
    grid->RecalcLayout();
    grid->SetCellText(0, 0, 0, LoadResString(IDS_GROUP_NAME_TITLE));
    grid->SetCellText(0, 1, 0, LoadResString(IDS_SIZE_NAME_TITLE));
    for (std::size_t k = 0; k < t.m_titles.size(); ++k) grid->SetCellText(0, static_cast<int>(k) + 2, 0, t.m_titles[k]);
    // The title row runs down the left with one width for all its titles: as
    // wide as the widest needs ("Group name" is wider than the line width in
    // English). Setting it sets the width of new lines too, so the size lines
    // get theirs back (in this layout the column width is that of new cells).
    const int lineWidth = grid->GetColumnWidth();
    int titleWidth = lineWidth;
    // The running width is passed in as the minimum, so the result is the widest title and never
    // less than the line width.
    for (int col = 0; col < grid->GetColumnCount(); ++col) titleWidth = TitleFitWidth(grid, col, titleWidth);
    if (titleWidth > lineWidth) {
        grid->SetRowLineWidth(0, titleWidth);
        grid->SetColumnWidth(0, lineWidth);
    }
    for (std::size_t r = 0; r < t.m_rows.size() && static_cast<int>(r) + 1 < rows; ++r) {
        const int row = static_cast<int>(r) + 1;
        grid->SetCellText(row, 0, 0, t.m_rows[r].m_strName);
        for (std::size_t l = 0; l < t.m_rows[r].m_lines.size(); ++l) {
            const CSizeTableLine& line = t.m_rows[r].m_lines[l];
            const int at = static_cast<int>(l);
            grid->SetCellText(row, 1, at, line.m_strName);
            grid->SetCheck(row, at, line.m_nShown);
            // Values beyond the last title are dropped, and a line with fewer values leaves its
            // remaining cells untouched.
            for (std::size_t k = 0; k < line.m_values.size() && k < t.m_titles.size(); ++k)
                grid->SetCellText(row, static_cast<int>(k) + 2, at, line.m_values[k]);
        }
    }
}

// Belongs between the grid's Setup and BuildRows, and the grid must have a row for every group,
// because the row number is not checked here.
void ConfigureSizeGroupRows(CGridWnd* grid, const CGStyle& style, COLORREF emptyColour) {
    for (int g = 0; g < style.GetGroupCount(); ++g) {
        std::vector<COLORREF> colours;
        for (int p = 0; p < style.GetSizeCountInGroup(g); ++p)
            colours.push_back(style.GetSize(style.GetGroupFirstSize(g) + p)->GetColor());
        if (colours.empty()) colours.push_back(emptyColour);
        grid->ConfigureRow(g + 1, static_cast<int>(colours.size()),
                           std::clamp(style.GetGroupBaseOffset(g), 0, static_cast<int>(colours.size()) - 1), colours);
    }
}

int SizeOfGroupLine(const CGStyle* style, int row, int line) {
    if (!style || row < 1 || row > style->GetGroupCount() || line < 0 || line >= style->GetSizeCountInGroup(row - 1))
        return -1;
    return style->GetGroupFirstSize(row - 1) + line;
}

void ShowSizeGroupNames(CGridWnd* grid, const CGStyle& style) {
    for (int g = 0; g < style.GetGroupCount(); ++g) {
        const int first = style.GetGroupFirstSize(g);
        // The group's name is read from its first size.
        grid->SetCellText(g + 1, 0, 0, style.GetSize(first)->GetGroupName());
        for (int p = 0; p < style.GetSizeCountInGroup(g); ++p) {
            grid->SetCellText(g + 1, 1, p, style.GetSize(first + p)->GetName());
            grid->SetCheck(g + 1, p, style.GetSize(first + p)->IsShown());
        }
    }
}

int CellFitWidth(const CGridWnd* grid, int row, int col, int line, int minimum) {
    // Room either side of the text so that it does not touch the cell's border.
    constexpr int kTitleMargin = 6;
    const CGridRow* cells = grid ? grid->GetRow(row) : nullptr;
    // CGridRow::GetCell is asked with column and line one higher than CGridWnd counts them.
    // Whatever is absent on the way, be it grid, row, cell, font or text, leaves the minimum.
    const CGridCell* cell = cells ? cells->GetCell(col + 1, line + 1) : nullptr;
    if (!cell || !cell->GetFont() || cell->GetText().empty()) return minimum;
    const LONG text = GetScreenTextMetrics().GetTextExtent(*cell->GetFont(), cell->GetText()).cx;
    // The margin counts on both sides: a text 60 wide needs 72, so a minimum of 52 grows to 72
    // while one of 80 stays.
    return std::max(minimum, static_cast<int>(text) + 2 * kTitleMargin);
}

int TitleFitWidth(const CGridWnd* grid, int column, int minimum) { return CellFitWidth(grid, 0, column, 0, minimum); }

void ShowBaseSizeLine(CSizeValueGrid* grid, const CGStyle& style, bool gradeSteps) {
    if (!grid || grid->GetRowCount() < 2) return;
    // A style whose base group is -1 falls back to the first data row. The line is the row's
    // current one, so this relies on the current line still being the base line.
    const int row = std::max(1, style.GetBaseSizeGroup() + 1);
    const int line = grid->GetRowCurrentLine(row);
    grid->SetBaseLineEditable(gradeSteps ? 0 : 1);
    grid->SetCurrentRowLineEditable(gradeSteps ? 0 : 1);
    grid->SetRowLineColors(row, line, RGB(0, 0, 0), gradeSteps ? RGB(192, 192, 192) : RGB(255, 255, 255));
}

void ShowSizeColumn(CGridWnd* grid, const CGStyle& style, int column, const std::vector<int>& values) {
    for (int g = 0; g < style.GetGroupCount() && g + 1 < grid->GetRowCount(); ++g) {
        const int first = style.GetGroupFirstSize(g);
        // A list shorter than the sizes is allowed: the cells without a value keep their text.
        for (int p = 0; p < style.GetSizeCountInGroup(g); ++p)
            if (first + p < static_cast<int>(values.size()))
                grid->SetCellText(g + 1, column, p, LengthToTextCurrent(values[static_cast<std::size_t>(first + p)]));
    }
}

std::vector<int> ReadSizeLengthColumn(const CGridWnd* grid, const CGStyle& style, int column) {
    // The result has one entry for each size, whatever the grid holds; a size whose group has no
    // row stays 0.
    std::vector<int> out(static_cast<std::size_t>(std::max(0, style.GetSizeCount())), 0);
    for (int g = 0; g < style.GetGroupCount() && g + 1 < grid->GetRowCount(); ++g) {
        const int first = style.GetGroupFirstSize(g);
        for (int p = 0; p < style.GetSizeCountInGroup(g); ++p) {
            if (first + p >= static_cast<int>(out.size())) continue;
            const int v = TextToLengthCurrent(grid->GetCellText(g + 1, column, p));
            // The limit itself is still accepted; a value beyond it on either side becomes 0, not
            // the limit.
            out[static_cast<std::size_t>(first + p)] = v > kModelValueLimit || v < -kModelValueLimit ? 0 : v;
        }
    }
    return out;
}

// 0.5 becomes "0.500" and then "0.5"; 2 becomes "2.000", "2." and then "2". Zeros are stripped
// only when there is a point, so that a whole number keeps its own.
std::string RatioCellText(double r) {
    std::string text = FixedText(r, 3);
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    // A small negative such as -0.0001 rounds to "-0.000", which the stripping turns into "-0".
    return text == "-0" ? "0" : text;
}

void SetUpSizeValueColumnGrid(CGridWnd* grid, const CGStyle& style, const std::string& valueTitle) {
    SetUpSizeValueColumnsGrid(grid, style, {valueTitle});
}

void SetUpSizeValueColumnsGrid(CGridWnd* grid, const CGStyle& style, const std::vector<std::string>& valueTitles) {
    constexpr int kOneGroupStyle = 107, kGroupsStyle = 105, kTitleOption = 109, kTitleKind = 5;
    constexpr COLORREF kLineValue = 0xFF00;
    constexpr UINT IDS_SIZE_COLUMN = 20148;
    // A style without groups is laid out like one with a single group: one data row, which
    // ConfigureSizeGroupRows then leaves alone.
    const int groups = std::max(1, style.GetGroupCount());
    const int columns = 2 + static_cast<int>(valueTitles.size());
    grid->Setup(groups + 1, columns, 1, CELL_EDIT, groups == 1 ? kOneGroupStyle : kGroupsStyle, kTitleOption,
                std::max(1, style.GetBaseSizeGroup() + 1), 0, kLineValue, nullptr);
    ConfigureSizeGroupRows(grid, style, kLineValue);
    for (int col = 2; col < columns; ++col) grid->SetTitleCellKind(col, kTitleKind);
    grid->BuildRows();
    grid->SetAutoAppendLine(0)->SetAutoAppendColumn(0)->SetAutoAppendRow(0);
    grid->SetCellText(0, 1, 0, LoadResString(IDS_SIZE_COLUMN));
    for (int col = 2; col < columns; ++col)
        grid->SetCellText(0, col, 0, valueTitles[static_cast<std::size_t>(col - 2)]);
    ShowSizeGroupNames(grid, style);
    for (int col = 0; col < columns; ++col) grid->SetColumnWidth(col, groups == 1 ? 68 : 52);
    grid->EnableRangeSelect(1);
    grid->SetRowCurrentLinesEditable(1);
    grid->SetCurrentRowLineEditable(1);
    grid->RecalcLayout();
    grid->HideInPlace();
}
