#include "tooldialogs/curves/LineAdjustDlg.h"

#include "geometry/Distances.h"
#include "model/ModelDocument.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"
#include "platform/Clipboard.h"
#include "platform/ResourceStrings.h"
#include "platform/Rounding.h"
#include "sizes/GradeSteps.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/RadioGroup.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/SizeValueGrid.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Column titles and the paste captions.
constexpr UINT IDS_ADJUST_LENGTH = 20250;
constexpr UINT IDS_ADJUST_CHANGE = 20251;
constexpr UINT IDS_ADJUST_STEPS = 20252;
constexpr UINT IDS_ADJUST_DX = 20253;
constexpr UINT IDS_ADJUST_DY = 20254;
constexpr UINT IDS_ADJUST_DISTANCE = 20249;
constexpr UINT IDS_PASTE_STEPS = 20301;
constexpr UINT IDS_PASTE_LENGTH = 20302;
constexpr UINT IDS_PASTE_DISTANCE = 20303;
constexpr UINT IDS_PASTE_DXDY = 20304;
constexpr UINT IDS_ADJUST_SIZE_TITLE = 20148;
// The grid of a drafting line: one group's style, the line values' title
// option, the size line's colour.
constexpr int kAdjustOneGroupStyle = 107;
constexpr int kAdjustLineValueOption = 109;
constexpr COLORREF kAdjustLineValue = 65280;

constexpr std::array<int, 3> kModeIds = {IDC_ADJUST_MODE_LENGTH, IDC_ADJUST_MODE_STRAIGHT, IDC_ADJUST_MODE_OFFSET};
constexpr std::array<int, 4> kDirectionIds = {IDC_ADJUST_DIRECTION0, IDC_ADJUST_DIRECTION0 + 1,
                                              IDC_ADJUST_DIRECTION0 + 2, IDC_ADJUST_DIRECTION0 + 3};

void PutWord(std::string* out, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}
std::int32_t WordAt(const std::string& bytes, std::size_t index) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[4 * index + i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

std::vector<int> Minus(const std::vector<int>& a, const std::vector<int>& b) {
    std::vector<int> out(a.size(), 0);
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        out[i] = static_cast<int>(std::clamp<long long>(static_cast<long long>(a[i]) - b[i], -kModelValueLimit,
                                                        kModelValueLimit));
    return out;
}
std::vector<int> Plus(const std::vector<int>& a, const std::vector<int>& b) {
    std::vector<int> out(a.size(), 0);
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        out[i] = static_cast<int>(std::clamp<long long>(static_cast<long long>(a[i]) + b[i], -kModelValueLimit,
                                                        kModelValueLimit));
    return out;
}
int Abs(int v) { return v < 0 ? -v : v; }
}  // namespace

// ---- the clipboard block.

std::string MakeLineAdjustBlock(int mode, int base, const std::vector<int>& first, const std::vector<int>& second) {
    std::string out;
    PutWord(&out, mode);
    PutWord(&out, static_cast<std::int32_t>(first.size()));
    PutWord(&out, base);
    for (int v : first) PutWord(&out, v);
    if (mode == 2)
        for (std::size_t i = 0; i < first.size(); ++i) PutWord(&out, i < second.size() ? second[i] : 0);
    PutWord(&out, 0);
    if (out.size() < kLineAdjustBlockMin) out.resize(kLineAdjustBlockMin, '\0');
    return out;
}

bool ParseLineAdjustBlock(const std::string& bytes, CLineAdjustBlock* out) {
    if (bytes.size() < 12) return false;
    const std::int32_t mode = WordAt(bytes, 0), n = WordAt(bytes, 1), base = WordAt(bytes, 2);
    if (mode < 0 || mode > 2 || n < 1 || base < 0 || base >= n) return false;
    // The words the count asks for, reckoned in 64 bits before any is read.
    const std::uint64_t columns = mode == 2 ? 2 : 1;
    const std::uint64_t need = 4 * (4 + columns * static_cast<std::uint64_t>(n));
    if (static_cast<std::uint64_t>(bytes.size()) < need) return false;
    CLineAdjustBlock block;
    block.m_nMode = mode;
    block.m_nBase = base;
    for (std::int32_t i = 0; i < n; ++i) block.m_First.push_back(WordAt(bytes, 3 + static_cast<std::size_t>(i)));
    if (mode == 2)
        for (std::int32_t i = 0; i < n; ++i)
            block.m_Second.push_back(WordAt(bytes, 3 + static_cast<std::size_t>(n) + static_cast<std::size_t>(i)));
    auto beyond = [](int v) { return v > kModelValueLimit || v < -kModelValueLimit; };
    if (std::any_of(block.m_First.begin(), block.m_First.end(), beyond) ||
        std::any_of(block.m_Second.begin(), block.m_Second.end(), beyond))
        return false;
    *out = std::move(block);
    return true;
}

void MergePastedValues(const std::vector<int>& pasted, int pastedBase, int base, std::vector<int>* values) {
    const int n = static_cast<int>(pasted.size()), count = static_cast<int>(values->size());
    if (pastedBase < 0 || pastedBase >= n || base < 0 || base >= count) return;
    for (int i = 0; i <= std::min(base, pastedBase); ++i) (*values)[base - i] = pasted[pastedBase - i];
    for (int i = 1; i < std::min(count - base, n - pastedBase); ++i) (*values)[base + i] = pasted[pastedBase + i];
}

// ---- the dialog.

CGStyle* CLineAdjustDlg::Style() const { return GetCurrentStyle(); }

int CLineAdjustDlg::SizeCount() const {
    const CGStyle* style = Style();
    return style ? std::max(style->GetSizeCount(), 1) : 1;
}

int CLineAdjustDlg::BaseSize() const {
    const CGStyle* style = Style();
    return style ? std::clamp(style->GetBaseSizeIndex(), 0, SizeCount() - 1) : 0;
}

void CLineAdjustDlg::DoDataExchange(CDataExchange* pDX) {
    CCalcCursorDlg::DoDataExchange(pDX);
    int mode = m_nMode, direction = m_nDirection;
    ExchangeRadioGroup(pDX, kModeIds, mode);
    ExchangeRadioGroup(pDX, kDirectionIds, direction);
    if (mode >= 0) m_nMode = mode;
    if (direction >= 0) m_nDirection = direction;
    DDX_Check(pDX, IDC_ADJUST_GRADE_STEPS, m_bGradeSteps);
    DDX_Check(pDX, IDC_ADJUST_ALL_GROUPS, m_bAllGroups);
}

void CLineAdjustDlg::BuildRows() {
    m_Rows.clear();
    const CGStyle* style = Style();
    if (OnPiece() && style && style->GetGroupCount() > 0) {
        for (int g = 0; g < style->GetGroupCount(); ++g) {
            CRow row;
            row.m_nGroup = g;
            for (int p = 0; p < style->GetSizeCountInGroup(g); ++p) row.m_Sizes.push_back(style->GetGroupFirstSize(g) + p);
            if (row.m_Sizes.empty()) continue;
            row.m_nBaseLine = std::clamp(style->GetGroupBaseOffset(g), 0, static_cast<int>(row.m_Sizes.size()) - 1);
            m_Rows.push_back(row);
        }
    }
    if (m_Rows.empty()) m_Rows.push_back(CRow{{BaseSize()}, 0, -1});
    const std::size_t n = static_cast<std::size_t>(SizeCount());
    for (auto* v : {&m_Measured, &m_Target, &m_Increment, &m_ColA, &m_ColB}) v->assign(n, 0);
}

CLineAdjustDlg::~CLineAdjustDlg() {
    m_pGrid = nullptr;
    CloseGrid();
}

void CLineAdjustDlg::BuildGrid() {
    m_pGrid = AdoptNewGrid<CSizeValueGrid>(this);
    m_pGrid->DeleteAllRows();
    CGStyle* style = Style();
    if (!style || style->GetSizeCount() <= 0) return;
    const bool piece = OnPiece() && style->GetGroupCount() > 0;
    if (piece) {
        SetUpSizeValueColumnsGrid(m_pGrid, *style, {ColumnTitle(2), ColumnTitle(3)});
    } else {
        // A drafting line: one row, the base size, whose values every size takes.
        const CGSize* base = style->GetSize(BaseSize());
        m_pGrid->Setup(2, 4, 1, CELL_EDIT, kAdjustOneGroupStyle, kAdjustLineValueOption, 1, 0, kAdjustLineValue,
                       nullptr);
        m_pGrid->ConfigureRow(1, 1, 0, {base->GetColor()});
        m_pGrid->BuildRows();
        m_pGrid->SetAutoAppendLine(0)->SetAutoAppendColumn(0)->SetAutoAppendRow(0);
        m_pGrid->EnableRangeSelect(1);
        m_pGrid->SetRowCurrentLinesEditable(1);
        m_pGrid->SetCurrentRowLineEditable(1);
        m_pGrid->SetCellText(0, 1, 0, LoadResString(IDS_ADJUST_SIZE_TITLE));
        m_pGrid->SetCellText(1, 0, 0, base->GetGroupName());
        m_pGrid->SetCellText(1, 1, 0, base->GetName());
    }
    // A range stays in the column it starts in: lengths and changes apart.
    m_pGrid->SetSingleColumnSelect(1);
    const int width = piece && style->GetGroupCount() > 1 ? 45 : 60;
    for (int col = 0; col < 4; ++col) m_pGrid->SetColumnWidth(col, width);
    m_pGrid->RecalcLayout();
    m_pGrid->HideInPlace();
}

int CLineAdjustDlg::SizeOfGridLine(int row, int line) const {
    const CGStyle* style = Style();
    if (!m_pGrid || !style || row < 1) return -1;
    if (!(OnPiece() && style->GetGroupCount() > 0)) return row == 1 && line == 0 ? BaseSize() : -1;
    return SizeOfGroupLine(style, row, line);
}

void CLineAdjustDlg::ShowGrid() {
    CGStyle* style = Style();
    if (!m_pGrid || !style) return;
    m_pGrid->SetCellText(0, 2, 0, ColumnTitle(2));
    m_pGrid->SetCellText(0, 3, 0, ColumnTitle(3));
    m_pGrid->SetColumnCellKind(2, IsColumnReadOnly(2) ? CELL_READ_ONLY : CELL_EDIT);
    m_pGrid->SetColumnCellKind(3, CELL_EDIT);
    for (int row = 1; row < m_pGrid->GetRowCount(); ++row)
        for (int line = 0; line < m_pGrid->GetRowLines(row); ++line) {
            const int size = SizeOfGridLine(row, line);
            if (size < 0) continue;
            for (int col : {2, 3}) m_pGrid->SetCellText(row, col, line, CellText(size, col));
        }
    ShowBaseSizeLine(m_pGrid, *style, m_bGradeSteps != 0);
    GridChanged();
}

// A range input stores its text in every cell of the range at once and then
// notifies cell by cell, and each edit rewrites the columns: so every value
// cell whose text differs from what the dialog shows for it is taken, in size
// order, at the first notice; the later ones find nothing new. A refused text
// goes back to the stored value.
void CLineAdjustDlg::TakeGridEdits() {
    if (!m_pGrid) return;
    struct CTyped {
        int size, column;
        std::string text;
    };
    std::vector<CTyped> typed;
    for (int row = 1; row < m_pGrid->GetRowCount(); ++row)
        for (int line = 0; line < m_pGrid->GetRowLines(row); ++line) {
            const int size = SizeOfGridLine(row, line);
            if (size < 0) continue;
            for (int col : {2, 3})
                if (std::string text = m_pGrid->GetCellText(row, col, line); text != CellText(size, col))
                    typed.push_back({size, col, std::move(text)});
        }
    std::stable_sort(typed.begin(), typed.end(), [](const CTyped& a, const CTyped& b) { return a.size < b.size; });
    bool refused = false;
    for (const CTyped& t : typed) refused = !OnCellEdited(t.size, t.column, t.text) || refused;
    if (refused || typed.empty()) ShowGrid();
}

void CLineAdjustDlg::OnGridTextChanged(CGridWnd* grid) {
    if (grid == m_pGrid) TakeGridEdits();
}

void CLineAdjustDlg::OnGridRangeInput(CGridWnd* grid, int row, int col, int line) {
    if (grid != m_pGrid) return;
    m_pGrid->SetCurrentCell(row, col, line);
    TakeGridEdits();
    m_pGrid->HideInPlace();
    GridChanged();
}

void CLineAdjustDlg::OnGridCellChosen(CGridWnd* grid) {
    int row = -1, col = -1, line = -1;
    if (grid != m_pGrid || !m_pGrid->GetCurrentCell(&row, &col, &line)) return;
    const int size = SizeOfGridLine(row, line);
    if (size < 0 || (col != 2 && col != 3)) return;
    m_nCurSize = size;
    m_nCurColumn = col;
}

BOOL CLineAdjustDlg::OnInitDialog() {
    CCalcCursorDlg::OnInitDialog();
    BuildRows();
    BuildGrid();
    if (m_nCurSize < 0) m_nCurSize = BaseSize();
    if (!m_EndPoints.empty() && m_pOwner) {
        m_nDirection = m_pOwner->GetAdjustDirection();
        m_nMode = std::clamp(m_pOwner->GetAdjustKind(), 0, 2);
        UpdateData(FALSE);
        m_pOwner->RepaintView();
    }
    ApplyMode();
    std::vector<int> a, b;
    ReadGrid(&a, &b);
    std::fill(b.begin(), b.end(), 0);
    FillGrid(a, b);
    ShowControls();
    UpdateData(FALSE);
    return TRUE;
}

void CLineAdjustDlg::MeasureCurrent() {
    const int n = SizeCount();
    std::vector<int> current(static_cast<std::size_t>(n), 0);
    bool measured = false;
    if (m_nMode == 0 && m_pOwner) {
        measured = true;
        for (int s = 0; s < n && measured; ++s) {
            current[static_cast<std::size_t>(s)] = m_pOwner->MeasureRunLength(s);
            measured = current[static_cast<std::size_t>(s)] >= 0;
        }
    } else if (m_nMode == 1 && m_EndPoints.size() >= 2 && m_EndPoints.front() && m_EndPoints.back()) {
        const CGDPPoint* a = m_EndPoints.front();
        const CGDPPoint* b = m_EndPoints.back();
        measured = true;
        for (int s = 0; s < n; ++s) {
            if (s >= a->GetPosCount() || s >= b->GetPosCount()) continue;
            double exact = 0.0;
            PointDistanceEx(a->GetPos(s), b->GetPos(s), exact);
            current[static_cast<std::size_t>(s)] = RoundClamp(exact);
        }
    }
    if (!measured) std::fill(current.begin(), current.end(), 0);
    if (!OnPiece()) std::fill(current.begin(), current.end(), current[static_cast<std::size_t>(BaseSize())]);
    m_Measured = current;
    m_Target = current;
    m_Increment.assign(current.size(), 0);
}

void CLineAdjustDlg::ApplyMode() {
    UpdateData(TRUE);
    if (m_nMode == 0 || m_nMode == 1) {
        // The direction stays the one last used with the tool, whatever the mode.
        if (m_pOwner) m_nDirection = std::clamp(m_pOwner->GetAdjustDirection(), 0, 3);
        MeasureCurrent();
    } else {
        for (auto* v : {&m_Measured, &m_Target, &m_Increment}) std::fill(v->begin(), v->end(), 0);
    }
    FillGrid(m_Target, m_Increment);
    if (m_nMode == 0 || m_nMode == 1) RefreshSecondColumn();
    ShowControls();
}

void CLineAdjustDlg::OnMode() {
    ApplyMode();
    if (m_pOwner) {
        m_pOwner->SetAdjustKind(m_nMode);
        m_pOwner->RepaintView();
    }
    UpdateData(FALSE);
}

void CLineAdjustDlg::OnDirection() {
    UpdateData(TRUE);
    if (m_pOwner) {
        m_pOwner->SetAdjustDirection(m_nDirection);
        m_pOwner->RepaintView();
    }
}

void CLineAdjustDlg::ShowControls() {
    const bool piece = OnPiece();
    const CGStyle* style = Style();
    const bool lengths = m_nMode != 2;
    ShowDlgItem(IDC_ADJUST_GRADE_STEPS, piece);
    ShowDlgItem(IDC_ADJUST_EVEN, piece);
    ShowDlgItem(IDC_ADJUST_EQUAL, piece && !lengths);
    ShowDlgItem(IDC_ADJUST_ALL_GROUPS, piece && style && style->GetGroupCount() > 1);
    ShowDlgItem(IDC_ADJUST_DIRECTION_BOX, lengths);
    for (int i = 0; i < 4; ++i) {
        ShowDlgItem(kDirectionIds[static_cast<std::size_t>(i)], lengths);
        ShowDlgItem(IDC_ADJUST_PICTURE0 + i, lengths);
    }
    SetDlgItemText(IDC_ADJUST_PASTE, PasteCaption());
    ShowGrid();
}

std::string CLineAdjustDlg::ColumnTitle(int column) const {
    if (m_nMode == 2) return LoadResString(column == 2 ? IDS_ADJUST_DX : IDS_ADJUST_DY);
    if (column == 2) return LoadResString(m_nMode == 0 ? IDS_ADJUST_LENGTH : IDS_ADJUST_DISTANCE);
    return LoadResString(m_bGradeSteps ? IDS_ADJUST_STEPS : IDS_ADJUST_CHANGE);
}

std::string CLineAdjustDlg::PasteCaption() const {
    if (m_bGradeSteps) return LoadResString(IDS_PASTE_STEPS);
    return LoadResString(m_nMode == 0 ? IDS_PASTE_LENGTH : m_nMode == 1 ? IDS_PASTE_DISTANCE : IDS_PASTE_DXDY);
}

std::string CLineAdjustDlg::CellText(int size, int column) const {
    const std::vector<int>& values = column == 2 ? m_ColA : m_ColB;
    if (size < 0 || size >= static_cast<int>(values.size())) return std::string();
    std::string text = DialogLengthText(values[static_cast<std::size_t>(size)]);
    return text == "-0" ? "0" : text;
}

void CLineAdjustDlg::ReadGrid(std::vector<int>* a, std::vector<int>* b) const {
    *a = m_ColA;
    *b = m_ColB;
    if (!OnPiece()) {
        const std::size_t base = static_cast<std::size_t>(BaseSize());
        std::fill(a->begin(), a->end(), m_ColA[base]);
        std::fill(b->begin(), b->end(), m_ColB[base]);
    }
}

void CLineAdjustDlg::FillGrid(const std::vector<int>& a, const std::vector<int>& b) {
    m_ColA = a;
    m_ColB = b;
    m_ColA.resize(static_cast<std::size_t>(SizeCount()), 0);
    m_ColB.resize(static_cast<std::size_t>(SizeCount()), 0);
    ShowGrid();
}

std::vector<int> CLineAdjustDlg::Steps(const std::vector<int>& values) const {
    std::vector<int> steps = values;
    GradeValuesToSteps(values, &steps, Style());
    if (!steps.empty()) steps[static_cast<std::size_t>(BaseSize())] = 0;
    return steps;
}

std::vector<int> CLineAdjustDlg::Accumulate(std::vector<int> steps, int baseValue) const {
    if (steps.empty()) return steps;
    steps[static_cast<std::size_t>(BaseSize())] = baseValue;
    std::vector<int> values = steps;
    GradeStepsToValues(steps, &values, Style());
    return values;
}

void CLineAdjustDlg::RefreshSecondColumn() {
    std::vector<int> a, b;
    ReadGrid(&a, &b);
    const std::size_t base = static_cast<std::size_t>(BaseSize());
    if (m_nMode != 2) {
        if (m_bGradeSteps) {
            b = Steps(a);
        } else {
            b = Minus(a, m_Measured);
            m_Increment = b;
        }
        m_Target = a;
        FillGrid(a, b);
    } else if (m_bGradeSteps) {
        m_Target = a;
        m_Increment = b;
        FillGrid(Steps(a), Steps(b));
    } else {
        m_Target = Accumulate(a, m_Target[base]);
        m_Increment = Accumulate(b, m_Increment[base]);
        FillGrid(m_Target, m_Increment);
    }
}

void CLineAdjustDlg::OnGradeSteps() {
    UpdateData(TRUE);
    RefreshSecondColumn();
    ShowControls();
    UpdateData(FALSE);
}

int CLineAdjustDlg::OnCellEdited(int size, int column, const std::string& text) {
    if (column != 2 && column != 3) return 0;
    if (size < 0 || size >= SizeCount()) return 0;
    if (!OnPiece()) size = BaseSize();
    if (IsColumnReadOnly(column) || (!IsBaseLineEditable() && size == BaseSize())) return 0;
    const int value = StrictTextLength(text);
    if (value > kModelValueLimit || value < -kModelValueLimit) return 0;
    const std::size_t k = static_cast<std::size_t>(size);
    std::vector<int> a = m_ColA, b = m_ColB;
    (column == 2 ? a : b)[k] = value;
    if (m_nMode != 2) {
        if (m_bGradeSteps) {
            if (column == 3) a = Accumulate(b, a[static_cast<std::size_t>(BaseSize())]);
        } else if (column == 2) {
            b[k] = Minus({a[k]}, {m_Measured[k]})[0];
        } else {
            a[k] = Plus({m_Measured[k]}, {b[k]})[0];
        }
    }
    FillGrid(a, b);
    return 1;
}

void CLineAdjustDlg::GradeAction(bool even) {
    const CGStyle* style = Style();
    if (!style || !OnPiece() || (m_nCurColumn != 2 && m_nCurColumn != 3)) return;
    UpdateData(TRUE);
    int group = -1, position = -1;
    for (const CRow& row : m_Rows)
        for (std::size_t p = 0; p < row.m_Sizes.size(); ++p)
            if (row.m_Sizes[p] == m_nCurSize) {
                group = row.m_nGroup;
                position = static_cast<int>(p);
            }
    if (group < 0) return;
    auto apply = [&](std::vector<int>* array, int arrayMode) {
        if (even) DistributeGradeEvenly(array, arrayMode, group, position, m_bAllGroups, style);
        else EqualizeGroupGrade(array, arrayMode, group, position, m_bAllGroups, style);
    };
    std::vector<int> a, b;
    ReadGrid(&a, &b);
    const std::size_t base = static_cast<std::size_t>(BaseSize());
    // An offset column (mode 2) and the values it stands for.
    auto gradeOffsets = [&](std::vector<int>& column, std::vector<int>& kept) {
        if (m_bGradeSteps) {
            column[base] = kept[base];
            apply(&column, GRADE_STEPS);
            kept = Accumulate(column, column[base]);
            column[base] = 0;
        } else {
            apply(&column, GRADE_ABSOLUTE);
            kept = column;
        }
    };
    if (m_nMode == 2) {
        if (m_nCurColumn == 2) gradeOffsets(a, m_Target);
        else gradeOffsets(b, m_Increment);
    } else if (m_nCurColumn == 2) {
        apply(&a, GRADE_ABSOLUTE);
        b = Minus(a, m_Measured);
        m_Target = a;
        m_Increment = b;
    } else if (m_bGradeSteps) {
        b[base] = m_Target[base];
        apply(&b, GRADE_STEPS);
        m_Target = Accumulate(b, b[base]);
        a = m_Target;
        m_Increment = Minus(a, m_Measured);
        b[base] = 0;
    } else {
        apply(&b, GRADE_ABSOLUTE);
        a = Plus(m_Measured, b);
        m_Target = a;
        m_Increment = b;
    }
    FillGrid(a, b);
}

void CLineAdjustDlg::OnEvenGrade() { GradeAction(true); }
void CLineAdjustDlg::OnEqualSizes() { GradeAction(false); }

void CLineAdjustDlg::OnCopy() {
    std::vector<int> a, b;
    ReadGrid(&a, &b);
    GetClipboard().SetData(kLineAdjustMime, MakeLineAdjustBlock(m_nMode, BaseSize(), a, b));
}

void CLineAdjustDlg::OnPaste() {
    CLineAdjustBlock block;
    if (!GetClipboard().HasData(kLineAdjustMime) || !ParseLineAdjustBlock(GetClipboard().GetData(kLineAdjustMime), &block))
        return;
    UpdateData(TRUE);
    if (block.m_nMode != m_nMode) return;
    std::vector<int> a, b;
    ReadGrid(&a, &b);
    const int base = BaseSize();
    const int baseValue = a[static_cast<std::size_t>(base)];
    MergePastedValues(block.m_First, block.m_nBase, base, &a);
    if (m_nMode == 2) MergePastedValues(block.m_Second, block.m_nBase, base, &b);
    if (m_nMode != 2) {
        if (m_bGradeSteps) {
            // The pasted sizes keep their grade steps around the base value shown.
            a = Accumulate(Steps(a), baseValue);
            b = Steps(a);
        } else {
            b = Minus(a, m_Measured);
            m_Increment = b;
        }
        m_Target = a;
    }
    FillGrid(a, b);
}

void CLineAdjustDlg::OnOK() {
    std::vector<int> a, b;
    ReadGrid(&a, &b);
    UpdateData(TRUE);
    const std::size_t base = static_cast<std::size_t>(BaseSize());
    if (!m_bGradeSteps) {
        m_Target = a;
        m_Increment = b;
        if (m_nMode != 2)
            for (int& v : m_Target) v = Abs(v);
    } else if (m_nMode != 2) {
        m_Target = a;
        for (int& v : m_Target) v = Abs(v);
        m_Increment = Minus(m_Target, m_Measured);
    } else {
        m_Target = Accumulate(a, m_Target[base]);
        m_Increment = Accumulate(b, m_Increment[base]);
    }
    if (m_pOwner) {
        m_pOwner->SetAdjustDirection(m_nDirection);
        m_pOwner->SetAdjustKind(m_nMode);
        m_pOwner->ApplyAdjust(m_Measured, m_Target, m_Increment);
    }
    EndDialog(IDOK);
}
