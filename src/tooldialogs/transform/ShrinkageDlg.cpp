// The fabric shrinkage dialog: the fabrics and pieces gathered at opening,
// the rows of the chosen scope and fabric, the shrinkage and scaling edits
// kept in step, and OK handing every piece its new values.
#include "tooldialogs/transform/ShrinkageDlg.h"

#include "geometry/Distances.h"
#include "geometry/LengthUnits.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/TextMeasure.h"
#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/PieceLocalMarks.h"
#include "platform/ResourceStrings.h"
#include "platform/Rounding.h"
#include "tooldialogs/RadioGroup.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/GridWnd.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <memory>
#include <optional>

namespace {

// Edits weft and warp shrinkage for many pieces at once and applies it on OK. At opening the
// style's pieces are sorted into one list per fabric, each with a parallel list of pending weft
// and warp values. The rows on screen are copies taken from those lists for the chosen scope and
// fabric, and an edit is written to both, so pending values survive a change of scope or fabric.
// The pieces themselves keep their old values until OK, which reads the lists and not the rows.
// Throughout, weft goes with a piece's m_dShrinkageY and warp with its m_dShrinkageX.
constexpr UINT IDS_SHRINKAGE_CAPTION = 52110;
constexpr UINT IDS_ALL_FABRICS = 22042;
// The titles of columns 1 to 14.
constexpr UINT kColumnTitles[] = {20224, 20225, 22018, 22019, 22036, 22037, 20226,
                                  20228, 20227, 20229, 22040, 22041, 22038, 22039};
constexpr int kColumns = 15;
// Rows stacked, one data row: the titles across, a line per piece (the
// row-major 103 would stand the table on its side, a column per piece under
// titles cut to the grid's default width); a title row without checks or
// colour swatches.
constexpr int kGridStyle = 107;
constexpr int kTitleStyle = 111;
constexpr int kReadOnly = 5;
// Serves two purposes: the tolerance for comparing two shrinkage fractions (0.0001 is 0.01 %), and
// the distance that typed values are kept from the pole.
constexpr double kSame = 0.0001;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kChanged = RGB(255, 192, 192);


// Values are kept as fractions everywhere else, so 0.05 becomes 5 here before it is formatted.
std::string PercentText(double fraction) {
    std::string text = DoubleToText2(fraction * 100.0);
    TrimTrailingZeros(text);
    return text;
}

std::string LengthText(double length) {
    std::string text = LengthToTextCurrent(RoundClamp(length));
    TrimTrailingZeros(text);
    return text;
}

}  // namespace

bool PieceGrainEnds(CGPattern* piece, int size, CPoint* a, CPoint* b) {
    CGPPrimitive* found = nullptr;
    auto* grain = piece->FindInSize(size, PK_GRAIN_LINE, &found) ? dynamic_cast<CGGrainLine*>(found) : nullptr;
    CGDPPoint *start = nullptr, *end = nullptr;
    if (grain) grain->GetEnds(&start, &end);
    // One test covers a missing grain line, a missing end and a size beyond either end's
    // positions. The outputs are written only after it, so on false the caller's points are
    // unchanged.
    if (!start || !end || size >= start->GetPosCount() || size >= end->GetPosCount()) return false;
    *a = start->GetPos(size);
    *b = end->GetPos(size);
    return true;
}

// A shrinkage of 0.2 gives 0.2 / 0.8 = 0.25, and ScaleToShrink turns 0.25 back into 0.25 / 1.25 =
// 0.2. A shrinkage of 1 would divide by zero, so typed values pass through HeldShrink first.
double ShrinkToScale(double shrink) { return shrink / (1.0 - shrink); }
// Both 1.5 and 0.99995 come back as 0.9999, which is a scaling of about 9999. Negative shrinkage
// passes unchanged.
double HeldShrink(double s) { return s > 1.0 || std::fabs(s - 1.0) < kSame ? 1.0 - kSame : s; }
// The mirror case: -1.2 comes back as -0.9999. There is no upper bound, because a large scaling
// only brings the shrinkage closer to 1.
double HeldScale(double k) { return k < -1.0 || std::fabs(k + 1.0) < kSame ? kSame - 1.0 : k; }
double ScaleToShrink(double scale) { return scale / (1.0 + scale); }

double TypedPercent(const std::string& text) {
    const double v = ReadLeadingNumber(text);
    // The finite test has to happen here: a NaN fails both comparisons in HeldShrink and HeldScale
    // and would pass through them into the value lists.
    return std::isfinite(v) ? v / 100.0 : 0.0;
}

// A difference of exactly the tolerance still counts as near, and the sign of the tolerance has no
// effect.
int CShrinkageGroup::IsNear(double weft, double warp, double tolerance) const {
    const double t = std::fabs(tolerance);
    return std::fabs(m_dWeftShrink - weft) <= t && std::fabs(m_dWarpShrink - warp) <= t ? 1 : 0;
}

// The result is the size with the current shrinkage taken out: an extent of 1000 on a piece that
// carries 0.2 gives 800. FillGrid goes the other way and divides by 1 minus the new shrinkage.
// Both outputs are zeroed first, so each early return leaves a defined result.
void GetNetExtents(CGPattern* piece, int size, int* netWeft, int* netWarp) {
    *netWeft = *netWarp = 0;
    CGPPrimitive* found = nullptr;
    auto* border = piece->FindInSize(size, PK_BORDER, &found) ? dynamic_cast<CGPCurve*>(found) : nullptr;
    CPoint a, b;
    if (!border || !PieceGrainEnds(piece, size, &a, &b)) return;
    CPointList outline;
    border->GetPolyline(size, &outline);
    if (outline.IsEmpty()) return;
    // The scale only sets how far away the horizontal reference point lies, 10 mm from the grain
    // line's start; its direction is what counts. Without a style 100 units per mm are assumed.
    const int units = piece->GetStyle() ? piece->GetStyle()->GetUnitsPerMM() : 100;
    double cosA = 1.0, sinA = 0.0;
    // The turn from the grain line's direction to the x axis.
    if (!AngleCosSin(a, b, a, CPoint(a.x + 10 * units, a.y), cosA, sinA)) return;
    CPointList turned;
    // The sine is passed before the cosine here, the reverse of the order in the call above.
    RotatePointList(outline, a, sinA, cosA, turned);
    // Starting from the opposite limits lets the first point set all four sides. The differences
    // are then taken in double, so a very large outline cannot overflow an int.
    int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
    for (CPoint p : turned) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    *netWeft = RoundClamp((double(bottom) - top) * (1.0 - piece->m_dShrinkageY));
    *netWarp = RoundClamp((double(right) - left) * (1.0 - piece->m_dShrinkageX));
}

CShrinkageDlg::CShrinkageDlg(CShrinkageOwner* owner) : CSizeGridDialog(IDD_SHRINKAGE), m_pOwner(owner) {}

// m_pGrid only borrows the grid handed to AdoptGrid, so it is cleared before the grid is closed.
// After OK or Cancel this is a second CloseGrid.
CShrinkageDlg::~CShrinkageDlg() {
    m_pGrid = nullptr;
    CloseGrid();
}

std::string CShrinkageDlg::GetCaption() const { return LoadResString(IDS_SHRINKAGE_CAPTION); }

void CShrinkageDlg::DoDataExchange(CDataExchange* pDX) {
    CSizeGridDialog::DoDataExchange(pDX);
    ExchangeRadioGroup(pDX, std::array{IDC_SHRINKAGE_SCOPE_PICKED, IDC_SHRINKAGE_SCOPE_SHOWN, IDC_SHRINKAGE_SCOPE_ALL},
                       m_nScope);
    // The index reads as -1 while nothing is selected in the list; RebuildRows and IndexInFabric
    // both allow for that.
    DDX_CBIndex(pDX, IDC_SHRINKAGE_FABRIC, m_nFabric);
    DDX_Text(pDX, IDC_SHRINKAGE_WEFT, m_strWeft);
    DDX_Text(pDX, IDC_SHRINKAGE_WARP, m_strWarp);
    DDX_Text(pDX, IDC_SHRINKAGE_WEFT_SCALE, m_strWeftScale);
    DDX_Text(pDX, IDC_SHRINKAGE_WARP_SCALE, m_strWarpScale);
}

BOOL CShrinkageDlg::OnInitDialog() {
    CSizeGridDialog::OnInitDialog();
    // Without picked pieces the first scope would show an empty table, so the dialog starts on all
    // pieces and that choice is disabled.
    m_nScope = m_ToolPieces.empty() ? SHRINK_SCOPE_ALL : SHRINK_SCOPE_PICKED;
    if (m_ToolPieces.empty()) EnableDlgItem(IDC_SHRINKAGE_SCOPE_PICKED, false);
    CollectFabrics();
    if (CDialogSite* site = GetSite()) {
        site->ResetContent(IDC_SHRINKAGE_FABRIC);
        // The names go in unsorted, in list order, since the position in the combo box is used
        // directly as the fabric index.
        for (const std::string& name : m_FabricNames) site->AddString(IDC_SHRINKAGE_FABRIC, name);
    }
    m_nFabric = 0;
    RebuildRows();
    UpdateData(FALSE);
    return TRUE;
}

// Runs over the pieces twice: the first pass finds the names and so the number of lists, the
// second fills the lists. Without a style only fabric 0 remains, with no pieces, and nothing
// indexes the value lists.
void CShrinkageDlg::CollectFabrics() {
    // Entry 0 is the label for all fabrics, not a fabric name, which is why later searches for a
    // name start one past the beginning.
    m_FabricNames = {LoadResString(IDS_ALL_FABRICS)};
    m_FabricPieces.assign(1, {});
    CGStyle* style = GetCurrentStyle();
    if (!style) return;
    auto addName = [&](const std::string& name) {
        if (!name.empty() && std::find(m_FabricNames.begin(), m_FabricNames.end(), name) == m_FabricNames.end())
            m_FabricNames.push_back(name);
    };
    CMaterialList materials;
    style->GetMaterials(&materials);
    for (const CMaterialColor& m : materials) addName(m.m_strName);
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        // A shadow piece enters no list, so it gets no row and OK does not pass it to
        // ApplyToPiece.
        if (piece->IsShadow()) continue;
        m_FabricPieces[0].push_back(piece);
        for (const CGPieceFabric& f : piece->GetFabrics()) addName(f.m_strName);
    }
    m_FabricPieces.resize(m_FabricNames.size());
    for (CGPattern* piece : m_FabricPieces[0])
        for (const CGPieceFabric& f : piece->GetFabrics()) {
            if (f.m_strName.empty()) continue;
            const auto at = std::find(m_FabricNames.begin() + 1, m_FabricNames.end(), f.m_strName);
            m_FabricPieces[static_cast<std::size_t>(at - m_FabricNames.begin())].push_back(piece);
        }
    // Entry [f][j] belongs to piece j of fabric f. Starting from the current shrinkage means that
    // OK without an edit hands each piece the values it already has.
    m_NewWeft.assign(m_FabricPieces.size(), {});
    m_NewWarp.assign(m_FabricPieces.size(), {});
    for (std::size_t f = 0; f < m_FabricPieces.size(); ++f)
        for (CGPattern* piece : m_FabricPieces[f]) {
            m_NewWeft[f].push_back(piece->m_dShrinkageY);
            m_NewWarp[f].push_back(piece->m_dShrinkageX);
        }
    // Measured once, because FillGrid runs again after every edit while the net size depends only
    // on the outline and the current shrinkage, which stay as they are until OK.
    const int base = style->GetBaseSizeIndex();
    m_NetWeft.clear();
    m_NetWarp.clear();
    for (CGPattern* piece : m_FabricPieces[0]) {
        int weft = 0, warp = 0;
        GetNetExtents(piece, base, &weft, &warp);
        m_NetWeft.push_back(weft);
        m_NetWarp.push_back(warp);
    }
}

// Returns the first match, or -1 for a fabric out of range or a piece that is not listed. Callers
// test for -1 before they index the parallel lists.
int CShrinkageDlg::IndexInFabric(int fabric, const CGPattern* piece) const {
    if (fabric < 0 || fabric >= static_cast<int>(m_FabricPieces.size())) return -1;
    const auto& list = m_FabricPieces[static_cast<std::size_t>(fabric)];
    const auto at = std::find(list.begin(), list.end(), piece);
    return at == list.end() ? -1 : static_cast<int>(at - list.begin());
}

// Shows the pieces that are in both the scope and the fabric's list, in the list's order. The
// values come from the pending lists, so what was typed earlier for a fabric reappears when it is
// chosen again.
void CShrinkageDlg::RebuildRows() {
    m_nShownScope = m_nScope;
    std::vector<CGPattern*> scope;
    if (m_nScope == SHRINK_SCOPE_PICKED) {
        scope = m_ToolPieces;
    } else if (!m_FabricPieces.empty()) {
        for (CGPattern* piece : m_FabricPieces[0])
            if (m_nScope == SHRINK_SCOPE_ALL || piece->IsShown()) scope.push_back(piece);
    }
    m_Rows.clear();
    // An index of -1 falls back to fabric 0. The inner max keeps the upper bound from becoming -1
    // when there are no lists, since std::clamp requires that it not lie below the lower bound.
    const int f = std::clamp(m_nFabric, 0, std::max(0, static_cast<int>(m_FabricPieces.size()) - 1));
    if (!m_FabricPieces.empty()) {
        const auto& list = m_FabricPieces[static_cast<std::size_t>(f)];
        for (std::size_t j = 0; j < list.size(); ++j) {
            if (std::find(scope.begin(), scope.end(), list[j]) == scope.end()) continue;
            CRow row;
            row.m_pPiece = list[j];
            row.m_dWeft = m_NewWeft[static_cast<std::size_t>(f)][j];
            row.m_dWarp = m_NewWarp[static_cast<std::size_t>(f)][j];
            row.m_dWeftScale = ShrinkToScale(row.m_dWeft);
            row.m_dWarpScale = ShrinkToScale(row.m_dWarp);
            m_Rows.push_back(row);
        }
    }
    if (!m_pGrid) {
        auto grid = std::make_unique<CGridWnd>();
        // The raw pointer has to be taken before the move, which empties the unique_ptr.
        m_pGrid = grid.get();
        AdoptGrid(std::move(grid), this);
    }
    m_pGrid->DeleteAllRows();
    // An empty selection still gets one blank line.
    const int lines = std::max(1, static_cast<int>(m_Rows.size()));
    m_pGrid->Setup(2, kColumns, lines, CELL_EDIT, kGridStyle, kTitleStyle, 1, 0, kWhite, nullptr);
    for (int col = 0; col < kColumns; ++col) m_pGrid->SetTitleCellKind(col, kReadOnly);
    m_pGrid->BuildRows();
    m_pGrid->SetAutoAppendLine(0)->SetAutoAppendColumn(0)->SetAutoAppendRow(0);
    m_pGrid->SetColorPick(0);
    for (int col = 1; col < kColumns; ++col) m_pGrid->SetCellText(0, col, 0, LoadResString(kColumnTitles[col - 1]));
    FillGrid();
    for (int col = 2; col < kColumns; ++col) m_pGrid->SetColumnCellKind(col, kReadOnly);
    m_pGrid->EnableRangeSelect(0);
    m_pGrid->SetSingleColumnSelect(1);
    m_pGrid->SetRowCurrentLinesEditable(0);
    m_pGrid->SetCurrentRowLineEditable(1);
    // Each column as wide as its title needs.
    for (int col = 0; col < kColumns; ++col) m_pGrid->SetColumnWidth(col, TitleFitWidth(m_pGrid, col, col == 2 ? 80 : 50));
    m_pGrid->RecalcLayout();
    m_pGrid->HideInPlace();
    // The edits start blank because the rows now shown may hold different values. The callers'
    // UpdateData(FALSE) then brings the blanks to the screen.
    m_strWeft = m_strWarp = m_strWeftScale = m_strWarpScale = "";
    GridChanged();
}

void CShrinkageDlg::FillGrid() {
    if (!m_pGrid || m_pGrid->GetRowCount() < 2) return;
    bool weftDiffers = false, warpDiffers = false;
    for (std::size_t i = 0; i < m_Rows.size(); ++i) {
        const CRow& row = m_Rows[i];
        CGPattern* piece = row.m_pPiece;
        const int line = static_cast<int>(i);
        // The net sizes run parallel to fabric 0's list, whichever fabric is shown, so the index
        // is looked up there.
        const int k = IndexInFabric(0, piece);
        const double netWeft = k >= 0 ? m_NetWeft[static_cast<std::size_t>(k)] : 0.0;
        const double netWarp = k >= 0 ? m_NetWarp[static_cast<std::size_t>(k)] : 0.0;
        // A net length of 800 with a new shrinkage of 0.2 becomes 800 / 0.8 = 1000, and the last
        // columns show the gain of 200.
        const double afterWeft = netWeft / (1.0 - row.m_dWeft), afterWarp = netWarp / (1.0 - row.m_dWarp);
        const std::string texts[] = {
            std::to_string(i + 1),
            piece->m_strName,
            PercentText(piece->m_dShrinkageY),
            PercentText(piece->m_dShrinkageX),
            LengthText(netWeft),
            LengthText(netWarp),
            PercentText(row.m_dWeft),
            PercentText(row.m_dWarp),
            PercentText(row.m_dWeftScale),
            PercentText(row.m_dWarpScale),
            LengthText(afterWeft),
            LengthText(afterWarp),
            LengthText(RoundClamp(afterWeft) - netWeft),
            LengthText(RoundClamp(afterWarp) - netWarp),
        };
        // texts[0] belongs to column 1, so the order of the texts has to match kColumnTitles.
        for (int col = 1; col < kColumns; ++col) m_pGrid->SetCellText(1, col, line, texts[col - 1]);
        const bool changed = std::fabs(row.m_dWeft - piece->m_dShrinkageY) > kSame ||
                             std::fabs(row.m_dWarp - piece->m_dShrinkageX) > kSame;
        // Only a piece that already carried shrinkage is marked: going from 3 % to 5 % colours its
        // line, going from 0 to 5 % does not.
        const bool carries = std::fabs(piece->m_dShrinkageY) > kSame || std::fabs(piece->m_dShrinkageX) > kSame;
        m_pGrid->SetRowLineColors(1, line, kWhite, changed && carries ? kChanged : kWhite);
        if (i > 0) {
            const CGPattern* before = m_Rows[i - 1].m_pPiece;
            // Comparing neighbours is enough to mark the column: current values of 3 %, 3 % and 5
            // % differ at the third row.
            weftDiffers = weftDiffers || std::fabs(before->m_dShrinkageY - piece->m_dShrinkageY) > kSame;
            warpDiffers = warpDiffers || std::fabs(before->m_dShrinkageX - piece->m_dShrinkageX) > kSame;
        }
    }
    if (weftDiffers) m_pGrid->SetColumnLineColors(1, 3, kWhite, kChanged);
    if (warpDiffers) m_pGrid->SetColumnLineColors(1, 4, kWhite, kChanged);
}

// Writes one value to every shown row and to the matching pending entry, so that the table and
// what OK applies agree. An edit under a single fabric leaves the piece's entry in fabric 0 as it
// was.
void CShrinkageDlg::SetShownValues(int which, double shrink, double scale) {
    auto& lists = which == SHRINK_WEFT ? m_NewWeft : m_NewWarp;
    const int f = m_nFabric;
    for (CRow& row : m_Rows) {
        (which == SHRINK_WEFT ? row.m_dWeft : row.m_dWarp) = shrink;
        (which == SHRINK_WEFT ? row.m_dWeftScale : row.m_dWarpScale) = scale;
        const int j = IndexInFabric(f, row.m_pPiece);
        if (j >= 0) lists[static_cast<std::size_t>(f)][static_cast<std::size_t>(j)] = shrink;
    }
    // Under every fabric, each fabric's entry of a piece takes the piece's value.
    if (f == 0)
        for (std::size_t i = 1; i < m_FabricPieces.size(); ++i)
            for (std::size_t j = 0; j < m_FabricPieces[i].size(); ++j) {
                const int k = IndexInFabric(0, m_FabricPieces[i][j]);
                if (k >= 0) lists[i][j] = lists[0][static_cast<std::size_t>(k)];
            }
    FillGrid();
    GridChanged();
}

// Typing 20 gives s = 0.2 and k = 0.25, so the scaling edit shows 25. The rows get the computed
// numbers rather than the formatted text, which keeps rounding out of the stored values. The typed
// edit is not rewritten, even when its value was held below 100 %.
void CShrinkageDlg::OnShrinkChanged(int which) {
    UpdateData(TRUE);
    if (!m_pGrid || m_Rows.empty()) return;
    const double s = HeldShrink(TypedPercent(which == SHRINK_WEFT ? m_strWeft : m_strWarp));
    const double k = ShrinkToScale(s);
    (which == SHRINK_WEFT ? m_strWeftScale : m_strWarpScale) = DoubleToText2(k * 100.0);
    SetShownValues(which, s, k);
    UpdateData(FALSE);
}

// The counterpart: typing a scaling of 25 puts 20 into the shrinkage edit.
void CShrinkageDlg::OnScaleChanged(int which) {
    UpdateData(TRUE);
    if (!m_pGrid || m_Rows.empty()) return;
    const double k = HeldScale(TypedPercent(which == SHRINK_WEFT ? m_strWeftScale : m_strWarpScale));
    const double s = ScaleToShrink(k);
    (which == SHRINK_WEFT ? m_strWeft : m_strWarp) = DoubleToText2(s * 100.0);
    SetShownValues(which, s, k);
    UpdateData(FALSE);
}

void CShrinkageDlg::OnScopeClicked() {
    UpdateData(TRUE);
    // A rebuild blanks the four edits, so a click on the scope already shown must not cause one.
    if (m_nScope != m_nShownScope) RebuildRows();
    UpdateData(FALSE);
}

void CShrinkageDlg::OnFabricChanged() {
    UpdateData(TRUE);
    RebuildRows();
    UpdateData(FALSE);
}

// Goes through every piece of fabric 0, shown or not: the scope limits what an edit reaches, not
// what is applied.
void CShrinkageDlg::OnOK() {
    UpdateData(TRUE);
    if (m_pGrid && !m_FabricNames.empty() && !m_FabricPieces.empty()) {
        bool pushed = false;
        CGStyle* style = m_FabricPieces[0].empty() ? nullptr : m_FabricPieces[0].front()->GetStyle();
        // Counted before the loop, because ApplyToPiece can add pieces to the style when it splits
        // one.
        const int before = style ? style->GetPatternCount() : 0;
        // Each reshaped curve marks its own piece only; the pieces whose
        // seams link to them are marked once at the end.
        std::optional<CPieceLocalCurveMarks> localMarks(std::in_place);
        for (CGPattern* piece : m_FabricPieces[0]) {
            // The undo entry is taken once, before the first piece changes, so a single undo
            // covers them all; with no pieces none is taken.
            if (!pushed) {
                if (m_pOwner) m_pOwner->BeforeShrinkage();
                else if (CModelDocument* doc = GetModelDocument()) doc->PushUndo();
                pushed = true;
            }
            // One pair per fabric record, in record order, as ApplyToPiece expects. A record whose
            // name is not among the fabrics, such as an empty one, uses the values of fabric 0.
            std::vector<double> weft, warp;
            for (const CGPieceFabric& fabric : piece->GetFabrics()) {
                int f = 0;
                const auto at = std::find(m_FabricNames.begin() + 1, m_FabricNames.end(), fabric.m_strName);
                if (at != m_FabricNames.end()) f = static_cast<int>(at - m_FabricNames.begin());
                const int j = IndexInFabric(f, piece);
                weft.push_back(j >= 0 ? m_NewWeft[static_cast<std::size_t>(f)][static_cast<std::size_t>(j)]
                                      : piece->m_dShrinkageY);
                warp.push_back(j >= 0 ? m_NewWarp[static_cast<std::size_t>(f)][static_cast<std::size_t>(j)]
                                      : piece->m_dShrinkageX);
            }
            if (piece->GetFabrics().IsEmpty()) {
                // Cannot be -1, since the loop runs over this very list.
                const int j = IndexInFabric(0, piece);
                weft.push_back(m_NewWeft[0][static_cast<std::size_t>(j)]);
                warp.push_back(m_NewWarp[0][static_cast<std::size_t>(j)]);
            }
            ApplyToPiece(piece, weft, warp);
        }
        // Ends the piece-only marking; it has to be over before the linked curves are marked
        // below.
        localMarks.reset();
        if (style) {
            std::vector<CGPattern*> changed = m_FabricPieces[0];
            // With the copies split off, appended after the pieces there were.
            int i = 0;
            for (POSITION pos = style->GetFirstPatternPosition(); pos; ++i) {
                CGPattern* piece = style->GetNextPattern(pos);
                // With 12 pieces before the loop, positions 0 to 11 are the old ones and anything
                // from 12 on was split off.
                if (i >= before) changed.push_back(piece);
            }
            MarkSeamLinkedCurves(style, changed);
        }
    }
    m_pGrid = nullptr;
    CloseGrid();
    EndDialog(IDOK);
}

// The pending values are simply dropped; no piece has been touched yet.
void CShrinkageDlg::OnCancel() {
    m_pGrid = nullptr;
    CloseGrid();
    EndDialog(IDCANCEL);
}
