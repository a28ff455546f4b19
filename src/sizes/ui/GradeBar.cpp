/*
 * Shows how the selected grade points move from size to size, as dX and dY in a grid, and writes
 * edits back to the points. RefreshFromSelection carries data to the grid: it rebuilds the rows if
 * they no longer fit the style, then labels and fills them. EditPoints carries data back: it
 * pushes an undo step, lets a callback change a point's values, applies them and refreshes. Grid
 * row 0 holds the titles and row g + 1 holds size group g. A collapsed row shows one line and
 * keeps the others aside, so code must translate between grid lines and places in the group.
 */
#include "sizes/ui/GradeBar.h"
#include "tooldialogs/SizeGridDialog.h"

#include "geometry/LengthUnits.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDrillHole.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCurve.h"
#include "model/pick/SelItem.h"
#include "platform/ResourceStrings.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "sizes/GradeBarValues.h"
#include "sizes/GradeClipText.h"
#include "sizes/ui/GradeBarGrid.h"
#include "sizes/GradeSelection.h"
#include "tools/select/SelectTool.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/GridRow.h"
#include "widgets/grid/GridWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kGradeBarOneGroupStyle = 107;
constexpr int kGradeBarGroupsStyle = 105;
constexpr int kGradeBarTitleStyle = 108;
constexpr COLORREF kGradeBarLineColor = RGB(0, 255, 0);
constexpr int kGradeTitleKind = 5;
constexpr int kOneGroupColumnWidth = 68;
constexpr int kGroupsColumnWidth = 52;
constexpr CSize kGradeBarGridSize{220, 300};

// From entry 'start' one step at a time (forwards or backwards), wrapping at
// the ends when asked: the first graded entry, -1 at an open end or on coming
// back to an entry of the start's point.
template <class Entry, class IsGraded>
int NextGradedEntry(const std::vector<Entry*>& entries, int start, bool forward, bool wrap, const CGDPPoint* point,
                    IsGraded graded) {
    const int count = static_cast<int>(entries.size());
    int i = start;
    // The walk is limited to one round, so it also ends in a closed list without a graded entry.
    for (int steps = 0; steps < count; ++steps) {
        i += forward ? 1 : -1;
        if (i < 0 || i >= count) {
            if (!wrap) return -1;
            // With 5 entries, a step back from 0 gives -1 and (-1 + 5) % 5 = 4; a step forward
            // from 4 gives 5 and 10 % 5 = 0.
            i = (i + count) % count;
        }
        // Compared by point and before the graded test: a second entry that shares the start's
        // point ends the walk instead of being offered as the next point.
        if (entries[i]->m_pPoint == point) return -1;
        if (graded(entries[i])) return i;
    }
    return -1;
}

int IsGradedCtrlPoint(const CGPCtrlPoint* point) { return point->m_bGrading; }
int IsGradedNode(const CGDCtrlPoint* node) { return node->m_nGrading; }

template <class Entry>
int IndexOfEntry(const std::vector<Entry*>& entries, const Entry* entry) {
    const auto at = std::find(entries.begin(), entries.end(), entry);
    return at == entries.end() ? -1 : static_cast<int>(at - entries.begin());
}

// The grade item after 'item' in the direction; false when there is none.
bool FindSteppedGradeItem(const CSelItem& item, bool forward, CSelItem* found) {
    CGPPrimitive* element = item.m_pElement;
    if (!element || !item.m_pPoint) return false;
    *found = CSelItem{nullptr, element, nullptr, nullptr, nullptr, item.m_nSize};
    // The kind of element decides the walk. Borders go through their control points and wrap, a
    // grain line swaps its two ends, and the rest go through the nodes of a line, wrapping if it
    // is closed. *found has been overwritten by now, so it holds no point when the walk fails.
    const int kind = element->GetKind();
    if (kind == PK_BORDER || kind == PK_INNER_BORDER) {
        auto* curve = dynamic_cast<CGPCurve*>(element);
        // The control point must belong to the selected point, otherwise the walk would start from
        // a different place on the border.
        if (!curve || !item.m_pCtrlPoint || item.m_pCtrlPoint->m_pPoint != item.m_pPoint) return false;
        CCtrlPointList list;
        curve->CopyCtrlPoints(&list);
        const std::vector<CGPCtrlPoint*> points = ListToVector(list);
        const int start = IndexOfEntry(points, static_cast<const CGPCtrlPoint*>(item.m_pCtrlPoint));
        const int next = start < 0 ? -1 : NextGradedEntry(points, start, forward, true, item.m_pPoint, IsGradedCtrlPoint);
        if (next < 0) return false;
        found->m_pPoint = points[next]->m_pPoint;
        found->m_pCtrlPoint = points[next];
        return true;
    }
    if (kind == PK_GRAIN_LINE) {
        CGDPPoint *start = nullptr, *end = nullptr;
        static_cast<CGGrainLine*>(element)->GetEnds(&start, &end);
        // With two ends, forward and backward lead to the same place.
        found->m_pPoint = item.m_pPoint == start ? end : start;
        return found->m_pPoint != nullptr;
    }
    CGDPLine* line = GradeItemLine(item);
    if (!line || !item.m_pNode || item.m_pNode->m_pPoint != item.m_pPoint) return false;
    CGDCtrlPointList list;
    line->GetNodes(&list);
    const std::vector<CGDCtrlPoint*> nodes = ListToVector(list);
    const int start = IndexOfEntry(nodes, static_cast<const CGDCtrlPoint*>(item.m_pNode));
    const int next =
        start < 0 ? -1 : NextGradedEntry(nodes, start, forward, line->IsClosed() != 0, item.m_pPoint, IsGradedNode);
    if (next < 0) return false;
    found->m_pPoint = nodes[next]->m_pPoint;
    found->m_pNode = nodes[next];
    found->m_pLine = line;
    return true;
}

}  // namespace

// Goes through GridWindowGone so that m_pGrid points to a grid from the start, before a window
// exists.
CGradeBar::CGradeBar(CGradeBarHost* host) : m_pHost(host) { GridWindowGone(); }

CGradeBar::~CGradeBar() {
    // Another bar may have registered itself since, and its link must stay.
    if (GetGradeBarLink() == this) SetGradeBarLink(nullptr);
}

// Gives the bar a fresh grid of its own, so m_pGrid is usable again after the one given away by
// TakeGrid is gone. The change callback is dropped too and has to be set anew for the next window.
void CGradeBar::GridWindowGone() {
    m_fnChanged = nullptr;
    m_ownedGrid = std::make_unique<CGradeBarGrid>(this);
    m_pGrid = m_ownedGrid.get();
    m_pGrid->SetOwner(this);
    m_pGrid->SetClientSize(kGradeBarGridSize);
}

std::string CGradeBar::GetCellText(int row, int col, int line) const { return m_pGrid->GetCellText(row, col, line); }

// Hands over ownership, but m_pGrid keeps pointing to the same grid and the bar goes on using it.
// GridWindowGone must therefore be called when the new owner destroys the grid, or m_pGrid
// dangles.
std::unique_ptr<CGridWnd> CGradeBar::TakeGrid() { return std::move(m_ownedGrid); }

void CGradeBar::Changed() const {
    if (m_fnChanged) m_fnChanged();
}

void CGradeBar::BuildGrid() {
    const CGStyle* style = m_pHost->GetStyle();
    if (!style || style->GetGroupCount() <= 0) return;
    const int groups = style->GetGroupCount();
    // Widths the user dragged survive a rebuild; a first grid takes the defaults.
    std::vector<int> widths;
    // The widths must be read before DeleteAllRows throws the title cells away. GetCell is asked
    // for columns 1 to 4 here, while SetColumnWidth below takes 0 to 3.
    if (const CGridRow* titles = m_pGrid->GetRow(0); titles && m_pGrid->GetColumnCount() >= 4)
        for (int col = 0; col < 4; ++col)
            if (const CGridCell* cell = titles->GetCell(col + 1, 1)) widths.push_back(cell->GetRect().Width());
    // One missing cell is enough to fall back to the default for the four columns: 68 with a
    // single group, 52 with several.
    if (widths.size() != 4) widths.assign(4, groups == 1 ? kOneGroupColumnWidth : kGroupsColumnWidth);
    m_pGrid->DeleteAllRows();
    m_pGrid->EnableRangeSelect(1);
    m_pGrid->SetRowCurrentLinesEditable(1);
    m_pGrid->SetSingleColumnSelect(1);
    m_pGrid->SetCurrentRowLineEditable(1);
    m_pGrid->SetCheckToggle(1)->SetColorPick(1);
    m_pGrid->SetRowCollapse(1);
    // One title row plus one row per group. The highlighted row is the base size's group: group 2
    // gives row 3, and a base group of -1 gives max(1, 0) = 1, so the title row is not
    // highlighted.
    m_pGrid->Setup(groups + 1, 4, 1, CELL_EDIT, groups == 1 ? kGradeBarOneGroupStyle : kGradeBarGroupsStyle,
                   kGradeBarTitleStyle, std::max(1, style->GetBaseSizeGroup() + 1), 0, kGradeBarLineColor, nullptr);
    ConfigureSizeGroupRows(m_pGrid, *style, kGradeBarLineColor);
    m_pGrid->SetTitleCellKind(2, kGradeTitleKind);
    m_pGrid->SetTitleCellKind(3, kGradeTitleKind);
    // The row shapes and title kinds are set before this call; widths and texts follow once the
    // rows exist.
    m_pGrid->BuildRows();
    for (int col = 0; col < 4; ++col) m_pGrid->SetColumnWidth(col, widths[static_cast<std::size_t>(col)]);
    m_pGrid->RecalcLayout();
    m_pGrid->SetCellText(0, 1, 0, LoadResString(IDS_GRADE_SIZE_TITLE));
    m_pGrid->SetCellText(0, 2, 0, "dX");
    m_pGrid->SetCellText(0, 3, 0, "dY");
    ShowSizeGroupNames(m_pGrid, *style);
    // The rows are new, so the collapsed switch starts off again. The copied lists hold one value
    // per size of the earlier layout and are dropped with it; the next Paste then falls back to
    // the clipboard, which ReadGradeClipboard fits to the current size count.
    m_bGroupBasesOnly = 0;
    ClearCopyBuffer();
}

// Compares what the grid shows with the style: the number of groups, the base group, then per
// group its name, number of sizes, base size and size names. A difference in one of them makes
// RefreshFromSelection build the grid again. Without a style there is nothing to build from, hence
// false.
bool CGradeBar::NeedsRebuild() const {
    const CGStyle* style = m_pHost->GetStyle();
    if (!style) return false;
    if (m_pGrid->GetRowCount() != style->GetGroupCount() + 1 ||
        m_pGrid->GetHighlightRow() != style->GetBaseSizeGroup() + 1)
        return true;
    for (int g = 0; g < style->GetGroupCount(); ++g) {
        const int first = style->GetGroupFirstSize(g);
        // A collapsed row keeps its lines aside, the group base's in sight.
        const CGridRow* row = m_pGrid->GetRow(g + 1);
        int lines = m_pGrid->GetRowLineCount(g + 1), current = m_pGrid->GetRowCurrentLine(g + 1);
        // Reads the counts of the open row, since the collapsed one has a single line and would
        // look changed.
        if (row && row->GetExpandState() == 2) row->GetSavedCounts(nullptr, &lines, &current);
        if (m_pGrid->GetCellText(g + 1, 0, 0) != style->GetSize(first)->GetGroupName() ||
            lines != style->GetSizeCountInGroup(g) || current != style->GetGroupBaseOffset(g))
            return true;
        for (int p = 0; p < style->GetSizeCountInGroup(g); ++p) {
            std::string label;
            // A label needs only to begin with the size's name, because SetSizeLabels may put more
            // behind it, such as "M - M" for size M.
            if (!GetValueText(g + 1, 1, p, &label) || label.rfind(style->GetSize(first + p)->GetName(), 0) != 0)
                return true;
        }
    }
    return false;
}

int CGradeBar::GroupLineOf(int row, int line) const {
    const CGridRow* r = m_pGrid->GetRow(row);
    if (!r || row < 1 || line < 0) return -1;
    if (r->GetExpandState() != 2) return line;
    int kept = -1;
    r->GetSavedCounts(nullptr, nullptr, &kept);
    return line == 0 ? kept : -1;
}

int CGradeBar::SizeOfLine(int row, int line) const {
    const CGStyle* style = m_pHost->GetStyle();
    const int p = GroupLineOf(row, line);
    if (!style || row < 1 || row > style->GetGroupCount()) return -1;
    return p >= 0 && p < style->GetSizeCountInGroup(row - 1) ? style->GetGroupFirstSize(row - 1) + p : -1;
}

// groupLine is a place within the group, not a grid line, so callers need not know whether the row
// is collapsed. The line in sight is read from its cell and the others from the texts the row
// keeps aside.
bool CGradeBar::GetValueText(int row, int col, int groupLine, std::string* text) const {
    const CGridRow* r = m_pGrid->GetRow(row);
    if (!r || groupLine < 0) return false;
    if (r->GetExpandState() == 2 && GroupLineOf(row, 0) != groupLine)
        return r->GetSavedCell(col, groupLine, text, nullptr, nullptr) != 0;
    const int line = r->GetExpandState() == 2 ? 0 : groupLine;
    if (!m_pGrid->IsValidCell(row, col, line)) return false;
    *text = m_pGrid->GetCellText(row, col, line);
    return true;
}

// The writing counterpart of GetValueText: groupLine is the place in the group, size the
// style-wide index that supplies the colour and the shown mark. An index outside the style writes
// nothing.
void CGradeBar::SetValueLine(int row, int groupLine, const std::string& x, const std::string& y, int size) {
    CGridRow* r = m_pGrid->GetRow(row);
    const CGStyle* style = m_pHost->GetStyle();
    const CGSize* s = style && size >= 0 && size < style->GetSizeCount() ? style->GetSize(size) : nullptr;
    if (!r || !s) return;
    if (r->GetExpandState() == 2 && GroupLineOf(row, 0) != groupLine) {
        // The shown mark and the colour belong to the line, so they are passed once, with column
        // 2; column 3 passes -1 for both.
        r->SetSavedCell(2, groupLine, x, s->IsShown() ? 1 : 0, s->GetColor());
        r->SetSavedCell(3, groupLine, y, -1, static_cast<COLORREF>(-1));
        return;
    }
    const int line = r->GetExpandState() == 2 ? 0 : groupLine;
    m_pGrid->SetCellText(row, 2, line, x);
    m_pGrid->SetCellText(row, 3, line, y);
    m_pGrid->SetRowLineValue(row, line, s->GetColor());
    m_pGrid->SetCheck(row, line, s->IsShown());
}

void CGradeBar::SetSizeLabels() {
    const CGStyle* style = m_pHost->GetStyle();
    // In an open grid there is one line per size plus the title line, so 8 sizes need 9 lines;
    // another total means the grid does not match the style yet. With collapsed rows the total is
    // smaller by nature and is not compared.
    if (!style || (!m_bGroupBasesOnly && m_pGrid->GetTotalLineCount() != style->GetSizeCount() + 1)) return;
    const std::vector<std::string> labels = GradeSizeLabels(*style, GradeBarMode(), g_SizeNamesByGradeType);
    const int base = style->GetBaseSizeIndex();
    for (int row = 1; row < m_pGrid->GetRowCount() && row <= style->GetGroupCount(); ++row) {
        CGridRow* r = m_pGrid->GetRow(row);
        const int first = style->GetGroupFirstSize(row - 1), kept = GroupLineOf(row, 0);
        for (int p = 0; p < style->GetSizeCountInGroup(row - 1); ++p) {
            const std::string& label = labels[static_cast<std::size_t>(first + p)];
            // Three places can hold a label: the cell of an open row, the texts kept aside by a
            // collapsed row, and the one cell a collapsed row still shows.
            if (r->GetExpandState() != 2) {
                m_pGrid->SetCellText(row, 1, p, label);
            } else if (p != kept) {
                r->SetSavedCell(1, p, label, -1, static_cast<COLORREF>(-1));
            } else if (g_SizeNamesByGradeType && GradeBarMode() == GRADE_ABSOLUTE_MODE && first + p == base) {
                // A collapsed base group names the base as what it is measured from.
                m_pGrid->SetCellText(row, 1, 0, label + " - " + label);
            } else {
                m_pGrid->SetCellText(row, 1, 0, label);
            }
        }
    }
}

void CGradeBar::FillGrid(const std::vector<CPoint>& values) {
    const CGStyle* style = m_pHost->GetStyle();
    if (!style) return;
    // The texts are indexed by size across the groups, as first + p is below. A list shorter than
    // the style leaves the remaining lines untouched.
    const auto texts = GradeValueTexts(values, GradeBarMode(), m_bAngleGrading, StyleSizeUnits(*style));
    for (int row = 1; row < m_pGrid->GetRowCount() && row <= style->GetGroupCount(); ++row) {
        const int first = style->GetGroupFirstSize(row - 1);
        for (int p = 0; p < style->GetSizeCountInGroup(row - 1); ++p)
            if (first + p < static_cast<int>(texts.size()))
                SetValueLine(row, p, texts[static_cast<std::size_t>(first + p)].first,
                             texts[static_cast<std::size_t>(first + p)].second, first + p);
    }
}

// Collects the values row by row, which is the order of the sizes in the style, so the index in
// the result is the size index. The result is empty when a cell cannot be read or the count
// differs from the style's; callers must check its size before they index it.
std::vector<CPoint> CGradeBar::ReadGrid() const {
    std::vector<CPoint> values;
    const CGStyle* style = m_pHost->GetStyle();
    if (!style) return values;
    const CSizeUnits units = StyleSizeUnits(*style);
    for (int row = 1; row < m_pGrid->GetRowCount(); ++row) {
        // A collapsed row: its group base in sight, the other sizes kept aside.
        const CGridRow* r = m_pGrid->GetRow(row);
        int lines = m_pGrid->GetRowLineCount(row);
        if (r && r->GetExpandState() == 2) r->GetSavedCounts(nullptr, &lines, nullptr);
        for (int p = 0; p < lines; ++p) {
            std::string x, y;
            if (!GetValueText(row, 2, p, &x) || !GetValueText(row, 3, p, &y)) return {};
            CPoint v(SizeTextLength(x, units), SizeTextLength(y, units));
            // This mode shows the steps with opposite signs, so both are turned back: a shown 5
            // and -3 are read as -5 and 3. The Y axis is still the shown one and is flipped by the
            // callers.
            if (GradeBarMode() == GRADE_SMALL_TO_LARGE) v = CPoint(-v.x, -v.y);
            values.push_back(v);
        }
    }
    if (static_cast<int>(values.size()) != style->GetSizeCount()) values.clear();
    return values;
}

const CGStyle* CGradeBar::GetBarStyle() const { return m_pHost->GetStyle(); }

int CGradeBar::IsEditableCell(int row, int col, int line, int mode) const {
    const CGStyle* style = m_pHost->GetStyle();
    CTSelect* select = SelectTool();
    if (!style || !select || !m_bShowing || select->CountGradePoints() < 1) return 0;
    if (row < 1 || row >= m_pGrid->GetRowCount() || (col != 2 && col != 3) || !m_pGrid->IsValidCell(row, col, line))
        return 0;
    return IsEditableGradeLine(*style, mode, row - 1, GroupLineOf(row, line)) ? 1 : 0;
}

int CGradeBar::AllSameGrade(const std::vector<CGDPPoint*>& points) const {
    const CGStyle* style = m_pHost->GetStyle();
    if (!style) return 1;
    return SameGradeOffsets(std::vector<const CGDPPoint*>(points.begin(), points.end()), *style, m_bAngleGrading) ? 1
                                                                                                                 : 0;
}

// Returns 1 only if a row really changed. OnCommand relies on this to leave the switch alone when
// nothing could be collapsed, as with a single group.
int CGradeBar::CollapseAllGroups() {
    const CGStyle* style = m_pHost->GetStyle();
    if (!style || style->GetGroupCount() < 2) return 0;
    // The in-place editor is put away before the lines under it move.
    m_pGrid->HideInPlace();
    int collapsed = 0;
    for (int row = 1; row < m_pGrid->GetRowCount(); ++row) {
        if (!m_pGrid->CollapseRow(row)) continue;
        ++collapsed;
        // The line left in sight decides: if its box is ticked, the row's box is ticked as well.
        if (CGridRow* r = m_pGrid->GetRow(row); r->GetLineCheck(0)) r->SetRowCheck(1);
    }
    m_pGrid->RecalcLayout();
    Changed();
    return collapsed > 0 ? 1 : 0;
}

int CGradeBar::ExpandAllGroups() {
    const CGStyle* style = m_pHost->GetStyle();
    if (!style || style->GetGroupCount() < 2) return 0;
    m_pGrid->HideInPlace();
    int expanded = 0;
    for (int row = 1; row < m_pGrid->GetRowCount(); ++row) expanded += m_pGrid->ExpandRow(row) ? 1 : 0;
    m_pGrid->RecalcLayout();
    Changed();
    return expanded > 0 ? 1 : 0;
}

void CGradeBar::OnRowLayoutChanged(int row, int state) {
    // The switch is on while at least one row is collapsed. Collapsing sets it at once; opening
    // has to look through the other rows, so opening one of three collapsed groups leaves it on.
    // It must be right before SetSizeLabels below, which uses it to decide whether to compare line
    // counts.
    if (state == 2) {
        if (CGridRow* r = m_pGrid->GetRow(row); r && r->GetLineCheck(0)) r->SetRowCheck(1);
        m_bGroupBasesOnly = 1;
    } else {
        m_bGroupBasesOnly = 0;
        for (int other = 1; other < m_pGrid->GetRowCount(); ++other)
            if (const CGridRow* r = m_pGrid->GetRow(other); r && r->GetExpandState() == 2) m_bGroupBasesOnly = 1;
    }
    // The line in sight changes what it stands for: its label follows.
    SetSizeLabels();
}

void CGradeBar::OnGridRangeInput(CGridWnd* grid, int row, int col, int line) {
    if (grid != m_pGrid || !m_pHost->GetStyle()) return;
    // Input over a range can reach lines that take none in the current mode. Their value cells are
    // put back to "0", so they add no offset when the grid is read.
    for (int r = 1; r < m_pGrid->GetRowCount(); ++r)
        for (int l = 0; l < m_pGrid->GetRowLineCount(r); ++l)
            for (int c : {2, 3})
                if (!IsEditableCell(r, c, l, GradeBarMode())) m_pGrid->SetCellText(r, c, l, "0");
    m_pGrid->SetCurrentCellFields({row, col, line});
    m_pGrid->HideInPlace();
    Changed();
}

void CGradeBar::OnGridTextEditing(CGridWnd* grid) {
    int row = -1, col = -1, line = -1;
    if (grid != m_pGrid || !m_pGrid->GetCurrentCell(&row, &col, &line)) return;
    // Collects what was typed since the last refresh: 8 for dX, 16 for dY, and 24 once both were
    // touched. OnGridEnter picks the command from it and RefreshFromSelection clears it.
    if (IsEditableCell(row, col, line, GradeBarMode())) m_nTypedComponents |= col == 2 ? 8 : 16;
}

// Returns 1 when the key was used and 0 when the current cell takes no input. The caller may pass
// run to route the command its own way; otherwise OnCommand handles it directly.
int CGradeBar::OnGridEnter(const std::function<void(UINT)>& run) {
    int row = -1, col = -1, line = -1;
    if (!m_pGrid->GetCurrentCell(&row, &col, &line) || !IsEditableCell(row, col, line, GradeBarMode())) return 0;
    // The edit ends before the command runs, because ApplyTypedValues reads the texts of the
    // cells.
    m_pGrid->OnEditEnd();
    if (const int typed = m_nTypedComponents) {
        // 8 and 16 stand for one column alone; the combined 24 falls through to the command for
        // both.
        const UINT id = typed == 8 ? ID_GRADE_TYPED_X : typed == 16 ? ID_GRADE_TYPED_Y : ID_GRADE_TYPED_XY;
        if (run) run(id);
        else OnCommand(id);
    }
    // The refresh after the edit may have moved the current cell away.
    m_pGrid->SetCurrentCellFields({row, col, line});
    auto* grid = dynamic_cast<CGradeBarGrid*>(m_pGrid);
    // Asked again after the command, whose refresh may have rebuilt the grid or changed what can
    // be edited. At the last line, where no move down is possible, the editor closes.
    if (!IsEditableCell(row, col, line, GradeBarMode()) || !grid || !grid->MoveDownNoWrap()) m_pGrid->HideInPlace();
    Changed();
    return 1;
}

int CGradeBar::OnGridEscape() {
    if (!m_pGrid->IsEditing() || !m_bShowing) return 0;
    m_pGrid->HideInPlace();
    // Fills the cells again from the points, which discards the typed text and the pending
    // components with it.
    RefreshFromSelection(0);
    return 1;
}

std::vector<CGDPPoint*> CGradeBar::GradePoints() const {
    std::vector<CGDPPoint*> points;
    CTSelect* select = SelectTool();
    if (!select) return points;
    CSelItemList items;
    select->GetGradeItems(&items);
    // A point reached through several items is listed once, at its first place. The order matters:
    // CopyGradeValues stores its lists in it, and Paste hands them out one after another.
    for (const CSelItem& item : items)
        if (item.m_pPoint && std::find(points.begin(), points.end(), item.m_pPoint) == points.end())
            points.push_back(item.m_pPoint);
    return points;
}

// The angle is read from the text of the bar, not from a point. RefreshFromSelection overwrites
// that text, so an edit must fetch the angle before it refreshes.
double CGradeBar::Angle() const { return ReadLeadingNumber(m_strAngle); }

// Shows the first grade point's values; m_bSameValues tells whether the other selected points
// agree with it. The grid is rebuilt before it is labelled and filled, since both steps rely on
// rows that match the style. Without a style nothing is changed.
void CGradeBar::RefreshFromSelection(int rebuild) {
    const CGStyle* style = m_pHost->GetStyle();
    if (!style) return;
    if (rebuild || NeedsRebuild()) BuildGrid();
    SetSizeLabels();
    // The grid shows the points' own values again: nothing typed is pending.
    m_nTypedComponents = 0;
    m_strAngle = "0";
    m_dLastAngle = 0;
    m_pGrid->HideInPlace();
    const std::vector<CGDPPoint*> points = GradePoints();
    m_bShowing = !points.empty();
    m_bSameValues = AllSameGrade(points);
    if (!m_bShowing) {
        m_pGrid->SetCurrentCellFields({0, 0, 0});
        // With no point selected the values become empty texts, not zeros, while colours and shown
        // marks are still brought up to date.
        for (int row = 1; row < m_pGrid->GetRowCount() && row <= style->GetGroupCount(); ++row)
            for (int p = 0; p < style->GetSizeCountInGroup(row - 1); ++p)
                SetValueLine(row, p, std::string(), std::string(), style->GetGroupFirstSize(row - 1) + p);
    } else {
        m_strAngle = DoubleToText2(points.front()->GetAttrValue());
        std::vector<CPoint> values;
        if (ComputeGradeValues(points.front(), *style, GradeBarMode(), m_bAngleGrading, points.front()->GetAttrValue(),
                               &values))
            FillGrid(values);
    }
    Changed();
    m_pHost->RefreshLengthComparison();
    FollowTangentAxis();
}

void CGradeBar::ClearSelection() {
    if (CTSelect* select = SelectTool()) select->ClearSelection();
    RefreshFromSelection(0);
}

// A stored option outside the known modes counts as absolute, so callers need no range check of
// their own.
int GradeBarMode() {
    return g_GradeBarOption >= GRADE_RELATIVE && g_GradeBarOption <= GRADE_SMALL_TO_LARGE ? g_GradeBarOption
                                                                                            : GRADE_ABSOLUTE_MODE;
}

// Changes how values are shown and typed, not the points; the refresh computes the grid again for
// the new mode. Other numbers are ignored.
void CGradeBar::SetMode(int mode) {
    if (mode < 0 || mode > 2) return;
    g_GradeBarOption = mode;
    RefreshFromSelection(0);
}

// The common path for edits of the points' values. change receives a point's values, one per size
// in the given mode, and alters them in place; a negative mode means the bar's own. Points whose
// values cannot be computed are passed over.
void CGradeBar::EditPoints(const std::function<void(const CSelItem&, std::vector<CPoint>&)>& change, int steps,
                           int mode) {
    CGStyle* style = m_pHost->GetStyle();
    CTSelect* select = SelectTool();
    CSelItemList items;
    if (select) select->GetGradeItems(&items);
    // Checked before PushUndo, so a command without a target leaves no empty undo step.
    if (!m_bShowing || !style || items.empty()) return;
    m_pHost->PushUndo();
    if (steps & kEditNormalise) {
        // The points are written through the normalised items: shared points
        // split off and one item per graded use.
        NormaliseToolSelection();
        // Normalising replaces the tool's selection, so the items fetched above may no longer
        // match it and are fetched again.
        select->GetGradeItems(&items);
    }
    const double angle = Angle();
    if (mode < 0) mode = GradeBarMode();
    // A point selected through two of its uses is written once.
    std::vector<const CGDPPoint*> done;
    for (const CSelItem& item : items) {
        if (!IsGradedItemUse(item) || std::find(done.begin(), done.end(), item.m_pPoint) != done.end()) continue;
        // Marked before the values are computed, so a second item of the same point is skipped
        // even when the computation fails.
        done.push_back(item.m_pPoint);
        std::vector<CPoint> values;
        if (!ComputeGradeValues(item.m_pPoint, *style, mode, m_bAngleGrading, angle, &values)) continue;
        change(item, values);
        ApplyGradeValues(item.m_pPoint, *style, mode, m_bAngleGrading, angle, values);
    }
    // These steps need the final positions, so they come after the loop; the refresh comes last
    // and shows the result of them all.
    if (steps & kEditTangentCheck) CheckTangentAxis(items);
    KeepGrainLines(items, *style);
    if (select) select->RegradeSelection();
    RefreshFromSelection(0);
    m_pHost->RedrawView();
}

void CGradeBar::NormaliseToolSelection() {
    CTSelect* select = SelectTool();
    const CGStyle* style = m_pHost->GetStyle();
    if (!select || !style) return;
    // Works on a copy of the selection and hands it back as a whole, so the tool's own list is not
    // changed while it is being walked.
    CSelItemList items = select->GetSelection();
    NormaliseSelection(&items, style->GetBaseSizeIndex());
    select->SetSelection(std::move(items));
}

// Switches the tangent option off once the angle no longer lies along the tangent of the first
// item. Both directions count: with tangents at 30 and 210, an angle of 30.5 keeps the option and
// 35 clears g_GradeBarOption2. It matters only for grading by angle.
void CGradeBar::CheckTangentAxis(const CSelItemList& items) const {
    const CGStyle* style = m_pHost->GetStyle();
    if (!m_bAngleGrading || !g_GradeBarOption2 || items.empty() || !style) return;
    const double angle = Angle();
    if (std::fabs(angle - TangentAngle(items.front(), *style, false)) > 1.0 &&
        std::fabs(angle - TangentAngle(items.front(), *style, true)) > 1.0)
        g_GradeBarOption2 = 0;
}

void CGradeBar::ModifyGroupValues(int op) {
    const CGStyle* style = m_pHost->GetStyle();
    if (!style) return;
    int row = -1, col = -1, line = -1;
    m_pGrid->GetCurrentCell(&row, &col, &line);
    // The current cell chooses the group, unless the switch for all groups is on or the cell lies
    // in no group row.
    const bool everyGroup = g_GradeAllGroups || row <= 0 || row > style->GetGroupCount();
    const int first = everyGroup ? 0 : style->GetGroupFirstSize(row - 1);
    // With groups of 4 and 3 sizes, row 2 gives first = 4 and count = 3, so sizes 4 to 6 change.
    const int count = everyGroup ? style->GetSizeCount() : style->GetSizeCountInGroup(row - 1);
    EditPoints(
        [&](const CSelItem&, std::vector<CPoint>& values) {
            for (int i = first; i < first + count && i < static_cast<int>(values.size()); ++i) {
                CPoint& v = values[static_cast<std::size_t>(i)];
                switch (op) {
                case 1: v.x = -v.x; break;
                case 2: v.y = -v.y; break;
                case 3: v = CPoint(-v.x, -v.y); break;
                case 4: v.x = 0; break;
                case 5: v.y = 0; break;
                default: break;
                }
            }
        },
        kEditNormalise);
}

bool CGradeBar::ReferenceCell(int* group, int* line) const {
    const CGStyle* style = m_pHost->GetStyle();
    if (!style) return false;
    const int mode = GradeBarMode();
    int row = -1, col = -1, cell = -1;
    m_pGrid->GetCurrentCell(&row, &col, &cell);
    if (col >= 2 && IsEditableCell(row, col, cell, mode)) {
        // A collapsed row's line stands for its group base.
        *group = row - 1;
        *line = GroupLineOf(row, cell);
        return true;
    }
    // Otherwise the first value line of the grid that takes input: a
    // collapsed row offers only its group base, never a size it hides.
    const auto* grid = dynamic_cast<const CGradeBarGrid*>(m_pGrid);
    if (!grid) return false;
    std::vector<CGradeCellRef> cells;
    grid->GetValueCells(&cells);
    for (const CGradeCellRef& at : cells)
        if (at.editable) {
            *group = at.row - 1;
            *line = GroupLineOf(at.row, at.line);
            return *line >= 0;
        }
    return false;
}

void CGradeBar::ApplyTypedValues(int component) {
    const CGStyle* style = m_pHost->GetStyle();
    if (!style) return;
    // Read before EditPoints starts, because its refresh fills the grid again and the typed texts
    // would be lost.
    std::vector<CPoint> typed = ReadGrid();
    // The shown Y back into the internal form.
    if (!m_bAngleGrading)
        for (CPoint& v : typed) v.y = -v.y;
    // With automatic signs the typed sizes keep their magnitudes and take
    // the signs equal steps from the reference cell would give.
    int group = -1, line = -1;
    const bool autoSign = g_AutoGradeSign && ReferenceCell(&group, &line);
    // The typed codes 8, 16 and 32 become 1, 2 and 4, the codes for X, Y and both that
    // ApplyEqualSteps also passes on.
    const int steps = component == 8 ? 1 : component == 16 ? 2 : 4;
    EditPoints(
        [&](const CSelItem& item, std::vector<CPoint>& values) {
            // Also catches the empty list that ReadGrid returns for a grid it cannot use, and so
            // protects the index into typed below.
            if (typed.size() != values.size()) return;
            if (!autoSign) {
                for (std::size_t i = 0; i < values.size(); ++i) {
                    // The masks join a column's own bit with the one for both: 40 = 8 + 32 and 48
                    // = 16 + 32. A component of 32 therefore passes both tests, 8 only this one
                    // and 16 only the next.
                    if (component & 40) values[i].x = typed[i].x;
                    if (component & 48) values[i].y = typed[i].y;
                }
                return;
            }
            const CPoint reference = typed[static_cast<std::size_t>(style->GetGroupFirstSize(group) + line)];
            // Runs first to give the values their signs; KeepTypedMagnitudes then brings back the
            // typed sizes. In the other order the equal steps would overwrite them.
            SetEqualSteps(&values, *style, GradeBarMode(), group, line, steps, reference, g_GradeAllGroups,
                          SignChooser(item, group, line, steps));
            KeepTypedMagnitudes(&values, typed, *style, line == style->GetGroupBaseOffset(group), steps);
        },
        kEditNormalise | kEditTangentCheck);
}

// Takes the one value in the reference cell and lets SetEqualSteps derive the other sizes from it;
// the other typed cells are not used. Without a cell that takes input nothing happens.
void CGradeBar::ApplyEqualSteps(int component) {
    const CGStyle* style = m_pHost->GetStyle();
    if (!style || !m_bShowing) return;
    int group = -1, line = -1;
    if (!ReferenceCell(&group, &line)) return;
    const std::vector<CPoint> read = ReadGrid();
    const std::size_t at = static_cast<std::size_t>(style->GetGroupFirstSize(group) + line);
    if (at >= read.size()) return;
    // The typed value in the internal form.
    const CPoint typed(read[at].x, m_bAngleGrading ? read[at].y : -read[at].y);
    EditPoints(
        [&](const CSelItem& item, std::vector<CPoint>& values) {
            // A point of the drafting area keeps its values.
            if (!item.m_pPoint->GetOwnerPattern()) return;
            SetEqualSteps(&values, *style, GradeBarMode(), group, line, component, typed, g_GradeAllGroups,
                          SignChooser(item, group, line, component));
        },
        kEditNormalise | kEditTangentCheck);
}

// Returns an empty function when automatic signs are off. Otherwise the item, the angle and the
// grading kind are captured by value, so later changes to the bar do not reach it; the style is
// held by pointer and must outlive the function.
CGradeStepSigns CGradeBar::SignChooser(const CSelItem& item, int group, int line, int component) const {
    const CGStyle* style = m_pHost->GetStyle();
    if (!g_AutoGradeSign || !style) return nullptr;
    const double angle = Angle();
    const int angleGrading = m_bAngleGrading;
    return [item, style, group, line, component, angle, angleGrading](CPoint step) {
        return ChooseSigns(item, *style, group, line, component, step, angleGrading, angle);
    };
}

// The two lists run in parallel, one angle per point, and are emptied together.
void CGradeBar::ClearCopyBuffer() {
    m_arrCopyPoints.clear();
    m_arrCopyAngles.clear();
}

void CGradeBar::CopyGradeValues() {
    const CGStyle* style = m_pHost->GetStyle();
    if (!style) return;
    // Emptied before the points are looked at, so copying without a selection leaves the bar with
    // no copy. The clipboard keeps its text in that case.
    ClearCopyBuffer();
    const std::vector<CGDPPoint*> points = GradePoints();
    if (points.empty()) {
        RefreshFromSelection(0);
        return;
    }
    const std::size_t sizes = static_cast<std::size_t>(style->GetSizeCount());
    const double angle = Angle();
    for (CGDPPoint* point : points) {
        std::vector<CPoint> values;
        // A point outside the pieces copies zeros: each later list still
        // belongs to the point selected in its place.
        if (point->GetOwnerPattern() &&
            ComputeGradeValues(point, *style, GRADE_ABSOLUTE_MODE, m_bAngleGrading, angle, &values) &&
            values.size() == sizes) {
            m_arrCopyPoints.push_back(std::move(values));
            m_arrCopyAngles.push_back(point->GetAttrValue());
        } else {
            m_arrCopyPoints.emplace_back(sizes, CPoint(0, 0));
            m_arrCopyAngles.push_back(0);
        }
    }
    // The units and the base size travel with the values, because the text may be pasted into a
    // style with other units, another base or another number of sizes.
    CGradeClip clip;
    clip.m_nUnitsPerMM = style->GetUnitsPerMM();
    clip.m_nBaseSize = style->GetBaseSizeIndex();
    clip.m_points = m_arrCopyPoints;
    clip.m_angles = m_arrCopyAngles;
    m_pHost->SetClipboardText(kGradeClipFormatName, GradeClipText(clip));
    m_pHost->RedrawView();
}

bool CGradeBar::ReadGradeClipboard() {
    const CGStyle* style = m_pHost->GetStyle();
    CGradeClip clip;
    // A text that cannot be parsed returns here, before the lists are touched.
    if (!style || !ParseGradeClipText(m_pHost->GetClipboardText(kGradeClipFormatName), &clip)) return false;
    AdaptGradeClip(&clip, style->GetSizeCount(), style->GetBaseSizeIndex(), style->GetUnitsPerMM());
    m_arrCopyPoints = std::move(clip.m_points);
    m_arrCopyAngles = std::move(clip.m_angles);
    return !m_arrCopyPoints.empty();
}

// The clipboard is asked for the format alone and its text is not parsed, so Paste may still find
// nothing to use.
bool CGradeBar::CanPaste() const {
    return m_pHost->HasClipboardText(kGradeClipFormatName) ||
           (!m_arrCopyPoints.empty() && m_arrCopyPoints.size() == m_arrCopyAngles.size());
}

void CGradeBar::Paste(int components) {
    CGStyle* style = m_pHost->GetStyle();
    CTSelect* select = SelectTool();
    // Bit 1 stands for X and bit 2 for Y, so 3 pastes both and a value without these bits does
    // nothing.
    if (!style || !(components & 3) || !select || select->CountGradePoints() < 1) return;
    // The bar's own copy first. An empty one takes the clipboard's text, so
    // that later pastes use the copy; an unreadable text pastes nothing.
    if (m_arrCopyPoints.empty() && !ReadGradeClipboard()) return;
    const int base = style->GetBaseSizeIndex();
    // Counts the points served so far. With 2 copied lists and 4 points inside pieces, they take
    // lists 0, 1, 1 and 1. The lists are not empty at this point, so size() - 1 cannot wrap
    // around.
    std::size_t next = 0;
    // Pasted values are absolute: the points are edited in absolute mode.
    EditPoints(
        [&](const CSelItem& item, std::vector<CPoint>& values) {
            // A point outside the pieces takes nothing and uses up no list.
            if (!item.m_pPoint->GetOwnerPattern()) return;
            // Later points than lists take the last list.
            const std::vector<CPoint>& source = m_arrCopyPoints[std::min(next++, m_arrCopyPoints.size() - 1)];
            // A list made for another number of sizes leaves this point as it is, but still counts
            // as used.
            if (source.size() != values.size()) return;
            for (std::size_t i = 0; i < values.size(); ++i) {
                // The base size stays where it is whatever the source holds there.
                const CPoint from = static_cast<int>(i) == base ? CPoint(0, 0) : source[i];
                if (components & 1) values[i].x = from.x;
                if (components & 2) values[i].y = from.y;
            }
        },
        kEditTangentCheck, GRADE_ABSOLUTE_MODE);
}

// The numbers passed on are the codes of the called methods: 1, 2 and 3 as bits for Paste, an
// operation for ModifyGroupValues, 8, 16 and 32 for typed values, 1, 2 and 4 for equal steps.
// Other ids are ignored.
void CGradeBar::OnCommand(UINT id) {
    switch (id) {
    case ID_GRADE_COPY: CopyGradeValues(); return;
    case ID_GRADE_PREV_POINT: PrevGradePoint(); return;
    case ID_GRADE_NEXT_POINT: NextGradePoint(); return;
    case ID_GRADE_PASTE_XY: Paste(3); return;
    case ID_GRADE_PASTE_X: Paste(1); return;
    case ID_GRADE_PASTE_Y: Paste(2); return;
    case ID_GRADE_NEGATE_X: ModifyGroupValues(1); return;
    case ID_GRADE_NEGATE_Y: ModifyGroupValues(2); return;
    case ID_GRADE_NEGATE_XY: ModifyGroupValues(3); return;
    case ID_GRADE_ZERO_X: ModifyGroupValues(4); return;
    case ID_GRADE_ZERO_Y: ModifyGroupValues(5); return;
    case ID_GRADE_TYPED_X: ApplyTypedValues(8); return;
    case ID_GRADE_TYPED_Y: ApplyTypedValues(16); return;
    case ID_GRADE_TYPED_XY: ApplyTypedValues(32); return;
    case ID_GRADE_EQUAL_X: ApplyEqualSteps(1); return;
    case ID_GRADE_EQUAL_Y: ApplyEqualSteps(2); return;
    case ID_GRADE_EQUAL_XY: ApplyEqualSteps(4); return;
    case ID_GRADE_LABELS_BY_TYPE:
        g_SizeNamesByGradeType = !g_SizeNamesByGradeType;
        RefreshFromSelection(0);
        return;
    // This switch and the next affect later edits only, so the grid needs no refresh.
    case ID_GRADE_ALL_GROUPS: g_GradeAllGroups = !g_GradeAllGroups; return;
    case ID_GRADE_AUTO_SIGN: g_AutoGradeSign = !g_AutoGradeSign; return;
    case ID_GRADE_BASES_ONLY: {
        // The switch flips only when the grid could follow it.
        const int target = m_bGroupBasesOnly ? 0 : 1;
        if (target ? CollapseAllGroups() : ExpandAllGroups()) m_bGroupBasesOnly = target;
        m_pGrid->HideInPlace();
        Changed();
        return;
    }
    case ID_GRADE_ANGLE: ToggleAngleGrading(); return;
    case ID_GRADE_AXIS_MENU: OnAxisMenu(); return;
    case ID_AXIS_FRONT_TANGENT:
    case ID_AXIS_BACK_TANGENT:
    case ID_AXIS_CLOCKWISE:
    case ID_AXIS_ANTICLOCKWISE: OnAxisCommand(id); return;
    default: return;
    }
}

// A step needs one definite start, so it is refused when no grade point or more than one is
// selected.
bool CGradeBar::StepStartItem(CSelItem* item) const {
    CTSelect* select = SelectTool();
    return m_bShowing && select && select->CountGradePoints() == 1 && select->GetFirstGradeItem(item) &&
           item->m_pPoint;
}

bool CGradeBar::CanStepGradePoint(bool forward) const {
    CSelItem item;
    if (!StepStartItem(&item)) return false;
    // A lone point or any kind not walked below: the one grade point is enough.
    if (!item.m_pElement) return true;
    const int kind = item.m_pElement->GetKind();
    if (kind == PK_BORDER || kind == PK_INNER_BORDER) {
        auto* curve = dynamic_cast<CGPCurve*>(item.m_pElement);
        if (!curve) return false;
        CCtrlPointList list;
        curve->CopyCtrlPoints(&list);
        const std::vector<CGPCtrlPoint*> points = ListToVector(list);
        // Two are needed: the selected point and one to go to. A border wraps around, so the
        // direction makes no difference.
        return std::count_if(points.begin(), points.end(), IsGradedCtrlPoint) >= 2;
    }
    if (kind != PK_DRILL_HOLE && kind != PK_BUTTONHOLE && kind != PK_ASSISTANT_CURVE) return true;
    CGDPLine* line = GradeItemLine(item);
    if (!line) return false;
    // A closed line wraps as a border does, so counting its graded nodes is enough here as well.
    if (line->IsClosed()) {
        CGDCtrlPointList list;
        line->GetNodes(&list);
        const std::vector<CGDCtrlPoint*> nodes = ListToVector(list);
        return std::count_if(nodes.begin(), nodes.end(), IsGradedNode) >= 2;
    }
    // An open line: another grade node must follow in the direction.
    CSelItem found;
    return FindSteppedGradeItem(item, forward, &found);
}

void CGradeBar::StepGradePoint(bool forward) {
    CSelItem item, found;
    // The target is found before the selection is cleared, so a failed step leaves the selection
    // in place.
    if (!StepStartItem(&item) || !FindSteppedGradeItem(item, forward, &found)) return;
    CTSelect* select = SelectTool();
    select->ClearSelection();
    select->AddItem(found);
    RefreshFromSelection(0);
    m_pHost->RedrawView();
}

bool CGradeBar::IsCommandEnabled(UINT id) const {
    const CGStyle* style = m_pHost->GetStyle();
    // With a single size there is no other size to grade, so commands that change values need at
    // least two.
    const bool holdsPoint = style && style->GetSizeCount() > 1 && m_bShowing;
    switch (id) {
    case ID_GRADE_COPY: return m_bShowing;
    case ID_GRADE_PREV_POINT: return CanStepGradePoint(false);
    case ID_GRADE_NEXT_POINT: return CanStepGradePoint(true);
    case ID_GRADE_PASTE_XY:
    case ID_GRADE_PASTE_X:
    case ID_GRADE_PASTE_Y: return holdsPoint && CanPaste();
    case ID_GRADE_LABELS_BY_TYPE:
    case ID_GRADE_ALL_GROUPS:
    case ID_GRADE_AUTO_SIGN:
    case ID_GRADE_BASES_ONLY:
    case ID_GRADE_ANGLE: return true;
    case ID_GRADE_AXIS_MENU: return SelectTool() && !SelectTool()->GetSelection().empty();
    // Covers the commands that negate, zero, type or equalise values, and ids not named above.
    default: return holdsPoint;
    }
}

bool CGradeBar::IsCommandChecked(UINT id) const {
    switch (id) {
    case ID_GRADE_LABELS_BY_TYPE: return g_SizeNamesByGradeType != 0;
    case ID_GRADE_ALL_GROUPS: return g_GradeAllGroups != 0;
    case ID_GRADE_AUTO_SIGN: return g_AutoGradeSign != 0;
    case ID_GRADE_ANGLE: return m_bAngleGrading != 0;
    case ID_GRADE_BASES_ONLY: return m_bGroupBasesOnly != 0;
    default: return false;
    }
}

void CGradeBar::OnGridCheckChanged(CGridWnd* grid, int row, int line, int state) {
    CGStyle* style = m_pHost->GetStyle();
    // In a collapsed row the line stands for the group base, which SizeOfLine resolves; the title
    // row gives -1 and is left out below.
    const int size = SizeOfLine(row, line);
    if (grid != m_pGrid || !style || size < 0) return;
    style->GetSize(size)->SetShown(state);
    m_pHost->RedrawView();
}

void CGradeBar::OnGridLineColorChosen(CGridWnd* grid, int row, int line, COLORREF colour) {
    CGStyle* style = m_pHost->GetStyle();
    const int size = SizeOfLine(row, line);
    if (grid != m_pGrid || !style || size < 0) return;
    // A colour is an undo step; a shown box is not.
    m_pHost->PushUndo();
    // Set after PushUndo, so the undo step still holds the earlier colour.
    style->GetSize(size)->SetColor(colour);
    m_pHost->RedrawView();
}
