/*
 * Implements the open, close and placement cycle that grid tool windows share, and the measurement
 * window built on it. For the latter, the tool's values pass through ShownColumns, which may turn
 * them into grade steps, and FillGrid writes them into the rows BuildGrid has laid out. Refresh
 * runs both and then takes the record button's state from the tool. Closing destroys the view and
 * its grid but not the dialog object, so the window's last place and the grade-step choice survive
 * until it is shown again.
 */
#include "tools/grading/ui/MeasureDlg.h"

#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "platform/ResourceStrings.h"
#include "sizes/GradeSteps.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/GridWnd.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kOneGroupStyle = 107;
constexpr int kGroupsStyle = 105;
constexpr int kTitleStyle = 109;
constexpr int kReadOnly = 5;
constexpr COLORREF kLineValue = 0x00FF00;
// Marks the current line in the row of the base size's group; kGroupBaseBack marks the current
// line in the other groups' rows.
constexpr COLORREF kBaseSizeBack = 0xC8FBCA;
constexpr COLORREF kGroupBaseBack = 0xB9F4F9;
constexpr COLORREF kOtherBack = 0xFFFFFF;
constexpr UINT IDS_SIZE_COLUMN = 20148;
constexpr UINT IDS_DISTANCE = 20267;
constexpr UINT IDS_HORIZONTAL = 20268;
constexpr UINT IDS_VERTICAL = 20269;
constexpr UINT IDS_ADDED = 20235;
constexpr UINT IDS_SUBTRACTED = 20236;

}  // namespace

// No grid is made here; the first Refresh or OnInitDialog builds it. The tool is held by plain
// pointer and not owned.
CMeasureDlg::CMeasureDlg(CTDistanceOfTwoPoints* tool) : CToolGridWindow(IDD_MEASURE), m_pTool(tool) {}

CMeasureDlg::~CMeasureDlg() { CloseView(); }

void CToolGridWindow::CloseView() {
    // Where the user left the window: it opens there again.
    if (CDialogSite* site = GetSite(); site && site->GetWindowScreenRect(&m_rcLast)) m_bHaveRect = true;
    // The rectangle has to be read before this, while the site still exists. With no view open
    // there is no site, and the rectangle saved earlier stays.
    DestroyWindow();
    // The grid went with its view; a later refresh keeps one of its own.
    m_pGrid = nullptr;
    CloseGrid();
    // The view's hooks go too: m_fnGridChanged holds a bare pointer to the grid widget, which
    // would dangle once the view is gone.
    m_fnHostGrid = nullptr;
    m_fnGridChanged = nullptr;
}

void CMeasureDlg::DoDataExchange(CDataExchange* pDX) { DDX_Check(pDX, IDC_MEASURE_GRADE_STEPS, m_bGradeSteps); }

BOOL CMeasureDlg::OnInitDialog() {
    CSizeGridDialog::OnInitDialog();
    // The window's view takes a new grid; the one kept headless goes.
    m_pGrid = nullptr;
    CloseGrid();
    BuildGrid();
    FillGrid();
    // Puts m_bGradeSteps into the new view's check box, so it agrees with the values just filled
    // in.
    UpdateData(FALSE);
    return TRUE;
}

void CToolGridWindow::HideToolWindow() {
    // The tool gives its work up on the next move.
    m_bShown = false;
    CloseView();
}

void CToolGridWindow::ShowToolWindow() {
    m_bShown = true;
    // The window has to be open before it is placed, since both branches below work through its
    // site.
    if (!IsModelessOpen()) CreateModeless();
    if (m_bFirstShow) {
        // The first showing is used up even when no placing function is set; later ones go by the
        // saved rectangle.
        m_bFirstShow = 0;
        if (m_fnPlaceFirst) m_fnPlaceFirst(*this);
    } else if (CDialogSite* site = GetSite(); site && m_bHaveRect) {
        site->SetWindowScreenRect(m_rcLast);
    }
}

void CMeasureDlg::Refresh() {
    // The layout is rebuilt each time because the number of added and subtracted pairs, and with
    // it the column count, can differ between measurements.
    BuildGrid();
    FillGrid();
    m_bRecordEnabled = m_pTool && m_pTool->IsRecordAllowed();
    EnableDlgItem(IDC_MEASURE_RECORD, m_bRecordEnabled);
}

void CMeasureDlg::OnGradeSteps() {
    // Brings the check box into m_bGradeSteps, which ShownColumns reads. The columns stay the
    // same, so refilling is enough.
    UpdateData(TRUE);
    FillGrid();
}

void CMeasureDlg::OnRecord() {
    // Enter reaches this through OnOK without going by the button, so the flag is tested here as
    // well.
    if (!m_pTool || !m_bRecordEnabled) return;
    // The tool repaints the view.
    m_pTool->RecordMeasurement();
    // Keeps the same measurement from being recorded twice; the next Refresh asks the tool again.
    m_bRecordEnabled = false;
    EnableDlgItem(IDC_MEASURE_RECORD, false);
    m_pTool->Reset();
}

void CMeasureDlg::BuildGrid() {
    CGStyle* style = GetCurrentStyle();
    if (!m_pGrid) {
        auto grid = std::make_unique<CGridWnd>();
        m_pGrid = grid.get();
        AdoptGrid(std::move(grid), this);
    }
    m_pGrid->DeleteAllRows();
    // Leaves the grid without rows, and FillGrid then returns early.
    if (!style || style->GetSizeCount() <= 0 || !m_pTool) return;
    const CMeasureValues& v = m_pTool->GetValues();
    const int groups = std::max(1, style->GetGroupCount());
    // Two added pairs and one subtracted give 5 + 3 = 8 columns: added in 5 and 6, subtracted in
    // 7.
    const int extra = static_cast<int>(v.m_Added.size() + v.m_Subtracted.size());
    m_pGrid->Setup(groups + 1, 5 + extra, 1, kReadOnly, groups == 1 ? kOneGroupStyle : kGroupsStyle, kTitleStyle,
                   std::max(1, style->GetBaseSizeGroup() + 1), 0, kLineValue, nullptr);
    m_pGrid->SetColumnCellKind(2, kReadOnly);
    ConfigureSizeGroupRows(m_pGrid, *style, kLineValue);
    for (int col = 0; col < 5 + extra; ++col) m_pGrid->SetTitleCellKind(col, kReadOnly);
    m_pGrid->BuildRows();
    m_pGrid->SetColorPick(0);
    m_pGrid->SetAutoAppendLine(0)->SetAutoAppendColumn(0)->SetAutoAppendRow(0);
    m_pGrid->SetCellText(0, 1, 0, LoadResString(IDS_SIZE_COLUMN));
    m_pGrid->SetCellText(0, 2, 0, LoadResString(IDS_DISTANCE));
    m_pGrid->SetCellText(0, 3, 0, LoadResString(IDS_HORIZONTAL));
    m_pGrid->SetCellText(0, 4, 0, LoadResString(IDS_VERTICAL));
    for (int k = 0; k < extra; ++k)
        m_pGrid->SetCellText(0, 5 + k, 0,
                             LoadResString(k < static_cast<int>(v.m_Added.size()) ? IDS_ADDED : IDS_SUBTRACTED));
    ShowSizeGroupNames(m_pGrid, *style);
    const int names = groups == 1 ? 68 : 52;
    // Value columns are 12 wider than the first two: 80 against 68 with one group, 64 against 52
    // with several.
    for (int col = 0; col < 5 + extra; ++col) m_pGrid->SetColumnWidth(col, col < 2 ? names : names + 12);
    m_pGrid->RecalcLayout();
    m_pGrid->HideInPlace();
}

std::vector<std::vector<int>> CMeasureDlg::ShownColumns() const {
    std::vector<std::vector<int>> columns;
    if (!m_pTool) return columns;
    const CMeasureValues& v = m_pTool->GetValues();
    // These are copies, so the step conversion below leaves the tool's own values as measured.
    columns = {v.m_Distance, v.m_Horizontal, v.m_Vertical};
    columns.insert(columns.end(), v.m_Added.begin(), v.m_Added.end());
    columns.insert(columns.end(), v.m_Subtracted.begin(), v.m_Subtracted.end());
    if (m_bGradeSteps) {
        // The base size keeps its value, every other size shows its step.
        for (std::vector<int>& column : columns) {
            std::vector<int> steps;
            GradeValuesToSteps(column, &steps, GetCurrentStyle());
            column = steps;
        }
    }
    return columns;
}

std::string CMeasureDlg::ValueText(int size, int column) const {
    const std::vector<std::vector<int>> columns = ShownColumns();
    const auto c = static_cast<std::size_t>(column - 2);
    // A column below 2 wraps to a huge index in the cast above, so it is tested on the signed
    // value. Anything outside the lists gives an empty text.
    if (column < 2 || c >= columns.size() || size < 0 || size >= static_cast<int>(columns[c].size())) return "";
    const CGStyle* style = GetCurrentStyle();
    return LengthToTextCurrent(columns[c][static_cast<std::size_t>(size)], style ? style->GetUnitsPerMM() : 100);
}

void CMeasureDlg::FillGrid() {
    CGStyle* style = GetCurrentStyle();
    if (!m_pGrid || !style || m_pGrid->GetRowCount() < 2) return;
    const std::vector<std::vector<int>> columns = ShownColumns();
    const int units = style->GetUnitsPerMM();
    const int baseRow = style->GetBaseSizeGroup() + 1;
    for (int g = 0; g < style->GetGroupCount() && g + 1 < m_pGrid->GetRowCount(); ++g) {
        const int first = style->GetGroupFirstSize(g);
        const int current = m_pGrid->GetRowCurrentLine(g + 1);
        for (int line = 0; line < style->GetSizeCountInGroup(g); ++line) {
            const auto size = static_cast<std::size_t>(first + line);
            // With the base group in row 1, the current line of row 1 gets kBaseSizeBack, that of
            // row 2 kGroupBaseBack, and other lines stay white.
            const COLORREF back = line != current ? kOtherBack : g + 1 == baseRow ? kBaseSizeBack : kGroupBaseBack;
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const int col = static_cast<int>(c) + 2;
                // A list shorter than the number of sizes leaves the cell's text alone, but the
                // cell is still coloured.
                if (size < columns[c].size()) m_pGrid->SetCellText(g + 1, col, line, LengthToTextCurrent(columns[c][size], units));
                m_pGrid->SetCellColors(g + 1, col, line, 0x000000, back);
            }
        }
    }
    GridChanged();
}
