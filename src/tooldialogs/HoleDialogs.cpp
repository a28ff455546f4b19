#include "tooldialogs/HoleDialogs.h"

#include "model/CurrentUnits.h"
#include "model/kinds/GButtonHole.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/kinds/GDrillHole.h"
#include "model/piece/GPattern.h"
#include "platform/ResourceStrings.h"
#include "platform/Text.h"
#include "tooldialogs/ButtonHoleAttrDlg.h"
#include "tooldialogs/DrillHoleAttrDlg.h"
#include "tooldialogs/PerSizeValuesDlg.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <utility>

namespace {

// One value for every size: the base size's shown, the typed one taken by
// all. Values that differ between sizes are edited in the per-size grid
// only: the edit is greyed and what it holds is not taken. Without controls
// to exchange with the members stay as they are.
bool AllSizesEqual(const std::vector<int>& perSize) {
    return std::all_of(perSize.begin(), perSize.end(), [&](int v) { return v == perSize.front(); });
}

// INT_MIN has no size in int: it is held to INT_MAX.
int Magnitude(int v) { return v == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : std::abs(v); }

std::vector<int> Magnitudes(std::vector<int> values) {
    for (int& v : values) v = Magnitude(v);
    return values;
}

bool AllZero(const std::vector<int>& perSize) {
    return std::all_of(perSize.begin(), perSize.end(), [](int v) { return v == 0; });
}

void ExchangeLength(CDataExchange* pDX, int id, std::vector<int>& perSize, int base) {
    if (!pDX->Site()) return;
    std::string text = base >= 0 && base < static_cast<int>(perSize.size())
                           ? LengthToTextCurrent(perSize[static_cast<std::size_t>(base)])
                           : std::string("0");
    DDX_Text(pDX, id, text);
    if (pDX->m_bSaveAndValidate && AllSizesEqual(perSize)) std::fill(perSize.begin(), perSize.end(), TextToLengthCurrent(text));
}

// A count or group size box reads its leading integer: a text that is not a
// number counts as 0, with no message while typing or at OK.
void ExchangeInteger(CDataExchange* pDX, int id, int& value) {
    if (!pDX->Site()) return;
    std::string text = std::to_string(value);
    DDX_Text(pDX, id, text);
    if (pDX->m_bSaveAndValidate) value = LeadingInt(text);
}

void ExchangeCount(CDataExchange* pDX, int id, std::vector<int>& perSize, int base) {
    if (!pDX->Site()) return;
    int value = base >= 0 && base < static_cast<int>(perSize.size()) ? perSize[static_cast<std::size_t>(base)] : 0;
    ExchangeInteger(pDX, id, value);
    // A count typed with a minus sign counts by its size.
    if (pDX->m_bSaveAndValidate && AllSizesEqual(perSize)) std::fill(perSize.begin(), perSize.end(), Magnitude(value));
}

constexpr UINT IDS_COLUMN_START_X = 20315;
constexpr UINT IDS_COLUMN_START_Y = 20316;
constexpr UINT IDS_COLUMN_STEP_X = 20317;
constexpr UINT IDS_COLUMN_STEP_Y = 20318;

// The per-size grid over the columns; after OK each column replaces its
// array, made absolute unless it holds X or Y offsets from a point, whose
// sign is their direction. 1 on OK.
int RunPerSizeValues(CGHoleRow* hole, CPoint reference, const std::vector<std::pair<UINT, std::vector<int>*>>& columns,
                     const std::function<void()>& redraw) {
    CPerSizeValuesDlg dlg;
    dlg.m_pPrimitive = hole;
    dlg.m_ptReference = reference;
    dlg.m_fnRedraw = redraw;
    for (const auto& [title, values] : columns) {
        dlg.m_Titles.push_back(LoadResString(title));
        dlg.m_Inputs.push_back(*values);
    }
    if (dlg.DoModal() != IDOK) return 0;
    for (std::size_t i = 0; i < columns.size() && i < dlg.m_Results.size(); ++i) {
        const UINT title = columns[i].first;
        const bool offset = title == IDS_COLUMN_START_X || title == IDS_COLUMN_START_Y || title == IDS_COLUMN_STEP_X ||
                            title == IDS_COLUMN_STEP_Y;
        *columns[i].second = offset ? dlg.m_Results[i] : Magnitudes(dlg.m_Results[i]);
    }
    return 1;
}

constexpr UINT IDS_COLUMN_IN_GROUP = 20319;
constexpr UINT IDS_COLUMN_FIRST = 20320;
constexpr UINT IDS_COLUMN_LAST = 20321;
constexpr UINT IDS_COLUMN_SPACING = 20322;
constexpr UINT IDS_COLUMN_GROUP_SPACING = 20323;

}  // namespace

CHolePointDlg::CHolePointDlg(UINT id) : CDialog(id), CButtonHoleShape(static_cast<CDialog&>(*this)) {
    const bool drill = id == IDD_DRILL_POINT;
    m_bShape = drill ? 0 : 1;
    m_idCount = drill ? 2141 : 2430;
    m_idGrouped = drill ? 2098 : 2922;
    m_idPerGroup = drill ? 2915 : 2575;
    m_idGroupSpacing = drill ? 2916 : 2923;
}

void CHolePointDlg::DoDataExchange(CDataExchange* pDX) {
    if (m_bShape) ExchangeShape(pDX);
    ExchangeCount(pDX, m_idCount, m_Values.counts, m_nBaseSize);
    ExchangeLength(pDX, IDC_HOLE_START_X, m_Values.startX, m_nBaseSize);
    ExchangeLength(pDX, IDC_HOLE_START_Y, m_Values.startY, m_nBaseSize);
    ExchangeLength(pDX, IDC_HOLE_OFFSET_X, m_Values.offsetX, m_nBaseSize);
    ExchangeLength(pDX, IDC_HOLE_OFFSET_Y, m_Values.offsetY, m_nBaseSize);
    DDX_Check(pDX, m_idGrouped, m_Values.grouped);
    ExchangeInteger(pDX, m_idPerGroup, m_Values.perGroup);
    ExchangeLength(pDX, m_idGroupSpacing, m_Values.groupSpacings, m_nBaseSize);
    DDX_Check(pDX, IDC_HOLE_LINKED, m_Values.linked);
}

CHoleLineDlg::CHoleLineDlg(UINT id) : CDialog(id), CButtonHoleShape(static_cast<CDialog&>(*this)) {
    const bool drill = id == IDD_DRILL_LINE;
    m_bShape = drill ? 0 : 1;
    m_idCount = 2430;
    m_idFirst = drill ? 2079 : 2084;
    m_idLast = drill ? 2185 : 2086;
    m_idHideFirst = drill ? 2918 : 2926;
}

void CHoleLineDlg::DoDataExchange(CDataExchange* pDX) {
    if (m_bShape) ExchangeShape(pDX);
    ExchangeCount(pDX, m_idCount, m_Values.counts, m_nBaseSize);
    ExchangeLength(pDX, m_idFirst, m_Values.firstDistances, m_nBaseSize);
    ExchangeLength(pDX, m_idLast, m_Values.lastDistances, m_nBaseSize);
    ExchangeLength(pDX, IDC_HOLE_SPACING, m_Values.spacings, m_nBaseSize);
    DDX_Check(pDX, m_idHideFirst, m_Values.hideFirst);
    DDX_Check(pDX, IDC_HOLE_HIDE_LAST, m_Values.hideLast);
    DDX_Check(pDX, IDC_HOLE_EVENLY, m_Values.evenly);
    DDX_Check(pDX, IDC_HOLE_GROUPED_LINE, m_Values.grouped);
    ExchangeInteger(pDX, IDC_HOLE_GROUP_COUNT_LINE, m_Values.perGroup);
    ExchangeLength(pDX, IDC_HOLE_GROUP_SPACING_LINE, m_Values.groupSpacings, m_nBaseSize);
    if (m_bFixedAngleEnabled) DDX_Check(pDX, IDC_HOLE_FIXED_ANGLE, m_Values.fixedAngle);
    // The shape's angle is shown relative to the line while it follows it.
    m_bFixedAngle = m_Values.fixedAngle;
}

void CHolePointValues::Fresh(int sizes) {
    const auto n = static_cast<std::size_t>(sizes > 0 ? sizes : 0);
    counts.assign(n, 1);
    for (std::vector<int>* v : {&startX, &startY, &offsetX, &offsetY, &groupSpacings}) v->assign(n, 0);
    grouped = 0;
    perGroup = 2;
    linked = 0;
}

bool CHoleLineValues::CanHideFirst() const { return evenly && AllZero(firstDistances); }

bool CHoleLineValues::CanHideLast() const { return evenly && AllZero(lastDistances); }

void WriteHoleRow(CGHoleRow* hole, const CHoleLineValues& v) {
    if (!hole) return;
    CHoleRowParams params;
    hole->GetParams(&params);
    if (!dynamic_cast<CGDPLine*>(params.anchor)) return;
    const std::size_t sizes = params.counts.size();
    const auto sized = [sizes](std::vector<int> values) {
        values = Magnitudes(std::move(values));
        values.resize(sizes, 0);
        return values;
    };
    params.mode = v.evenly ? HOLES_EVENLY : HOLES_BY_SPACING;
    params.direction = v.direction ? 1 : 0;
    params.counts = sized(v.counts);
    params.firstDistances = sized(v.firstDistances);
    params.lastDistances = sized(v.lastDistances);
    params.groupSpacings = sized(v.groupSpacings);
    params.groupSize = v.grouped ? std::max(1, Magnitude(v.perGroup)) : 1;
    // A count typed beyond what a row places is held to it.
    const long long most = kMaxHolesPerSize / params.groupSize;
    for (int& c : params.counts) c = static_cast<int>(std::min<long long>(c, most));
    // An end hole that cannot be hidden is shown, whatever its check held.
    params.showFirst = v.CanHideFirst() && v.hideFirst ? 0 : 1;
    params.showLast = v.CanHideLast() && v.hideLast ? 0 : 1;
    params.gaps.assign(sizes, {});
    if (params.mode == HOLES_BY_SPACING) {
        const std::vector<int> spacings = sized(v.spacings);
        for (std::size_t s = 0; s < sizes; ++s) {
            int& count = params.counts[s];
            // A spacing of 0 puts one hole, not several at one place.
            if (spacings[s] == 0 && count > 1) count = 1;
            if (count > 1) params.gaps[s].assign(static_cast<std::size_t>(count - 1), spacings[s]);
        }
    }
    hole->SetParams(params);
    hole->SetModified(-1);
}

void CHoleLineValues::Fresh(int sizes) {
    const auto n = static_cast<std::size_t>(sizes > 0 ? sizes : 0);
    counts.assign(n, 2);
    for (std::vector<int>* v : {&firstDistances, &lastDistances, &spacings, &groupSpacings}) v->assign(n, 0);
    evenly = 1;
    hideFirst = hideLast = 0;
    grouped = 0;
    perGroup = 2;
    fixedAngle = 0;
}

int RunDrillAttributes(CGHoleRow* hole, int matching, const std::function<void()>& redraw) {
    auto* drill = dynamic_cast<CGDrillHole*>(hole);
    CDrillHoleAttrDlg dlg;
    // All five values go in, as they all come back at OK: a match number or
    // stripe typed on an earlier visit is not lost to the defaults.
    if (drill) dlg.SetAttributes(drill->GetAttributes());
    dlg.m_bMatchingEnabled = matching;
    if (dlg.DoModal() != IDOK) return 0;
    if (drill) {
        drill->SetAttributes(dlg.GetAttributes());
        drill->SetModified(-1);
    }
    if (redraw) redraw();
    return dlg.m_bStyleChanged;
}

void CHolePointDlg::OnDrillAttributes() {
    if (!UpdateData(TRUE)) return;
    const auto b = static_cast<std::size_t>(m_nBaseSize);
    const long long count = b < m_Values.counts.size() ? std::llabs(m_Values.counts[b]) : 1;
    const long long total = count * (m_Values.grouped ? std::llabs(static_cast<long long>(m_Values.perGroup)) : 1);
    if (RunDrillAttributes(m_pHole, total <= 1 ? 1 : 0, m_fnRedraw)) m_Values.styleChanged = 1;
}

void CHoleLineDlg::OnDrillAttributes() {
    if (RunDrillAttributes(m_pHole, 0, m_fnRedraw)) m_Values.styleChanged = 1;
}

void CHolePointDlg::OnPerSizeValues() {
    if (!UpdateData(TRUE)) return;
    CHolePointValues& v = m_Values;
    std::vector<std::pair<UINT, std::vector<int>*>> columns{
        {v.grouped ? IDS_HOLE_COUNT_GROUPS : IDS_HOLE_COUNT_UNGROUPED, &v.counts},
                                                            {IDS_COLUMN_START_X, &v.startX},
                                                            {IDS_COLUMN_START_Y, &v.startY},
                                                            {IDS_COLUMN_STEP_X, &v.offsetX},
                                                            {IDS_COLUMN_STEP_Y, &v.offsetY}};
    if (v.grouped) columns.push_back({IDS_COLUMN_IN_GROUP, &v.groupSpacings});
    if (RunPerSizeValues(m_pHole, m_ptAnchor, columns, m_fnRedraw)) {
        // Counts set per size offer the link afresh: ticked, whatever it was.
        m_bLinkedOffered = 0;
        OfferLinked();
        UpdateData(FALSE);
        EnableEdits();
    }
}

void CHoleLineDlg::OnPerSizeValues() {
    if (!UpdateData(TRUE)) return;
    CHoleLineValues& v = m_Values;
    std::vector<std::pair<UINT, std::vector<int>*>> columns{
        {v.grouped ? IDS_HOLE_COUNT_GROUPS : IDS_HOLE_COUNT_UNGROUPED, &v.counts},
                                                            {IDS_COLUMN_FIRST, &v.firstDistances}};
    if (v.evenly) columns.push_back({IDS_COLUMN_LAST, &v.lastDistances});
    else columns.push_back({v.grouped ? IDS_COLUMN_GROUP_SPACING : IDS_COLUMN_SPACING, &v.spacings});
    if (v.grouped) columns.push_back({IDS_COLUMN_IN_GROUP, &v.groupSpacings});
    if (RunPerSizeValues(m_pHole, CPoint(0, 0), columns, m_fnRedraw)) {
        UpdateData(FALSE);
        EnableEdits();
        ShowEqualSpacing();
        WriteHoleRow(m_pHole, m_Values);
        RedrawView();
    }
}

namespace {

// A buttonhole form closes only on a shape its checks take.
bool ShapeAccepted(CDialog& dlg, CButtonHoleShape& shape, int hasShape) {
    return !hasShape || (dlg.UpdateData(TRUE) && shape.AcceptShape());
}

}  // namespace

BOOL CHolePointDlg::OnInitDialog() {
    if (m_bShape) {
        m_pButtonHole = dynamic_cast<CGButtonHole*>(m_pHole);
        InitShape();
    }
    CDialog::OnInitDialog();
    OfferLinked();
    EnableEdits();
    UpdateData(FALSE);
    if (m_bShape) ShowShape();
    return TRUE;
}

void CHolePointDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    CHolePointValues& v = m_Values;
    v.counts = Magnitudes(v.counts);
    // Holes with no step between them stand at one spot: one hole.
    if (AllZero(v.offsetX) && AllZero(v.offsetY) && !AllZero(v.counts)) std::fill(v.counts.begin(), v.counts.end(), 1);
    v.perGroup = Magnitude(v.perGroup);
    v.groupSpacings = Magnitudes(v.groupSpacings);
    if (v.perGroup < 2 || AllZero(v.groupSpacings)) v.grouped = 0;
    UpdateData(FALSE);
    if (ShapeAccepted(*this, *this, m_bShape)) CDialog::OnOK();
}

void CHolePointDlg::OfferLinked() {
    const auto b = static_cast<std::size_t>(m_nBaseSize);
    const long long count = b < m_Values.counts.size() ? Magnitude(m_Values.counts[b]) : 0;
    const long long total = count * (m_Values.grouped ? Magnitude(m_Values.perGroup) : 1);
    const bool offered = !AllSizesEqual(m_Values.counts) || total > 1;
    if (offered && !m_bLinkedOffered) m_Values.linked = 1;
    if (!offered) m_Values.linked = 0;
    m_bLinkedOffered = offered ? 1 : 0;
    EnableDlgItem(IDC_HOLE_LINKED, offered);
}

void CHolePointDlg::OnCountChanged() {
    if (!UpdateData(TRUE)) return;
    OfferLinked();
    EnableEdits();
    // Only the link box shows the change: the texts stay as they are typed.
    CheckDlgButton(IDC_HOLE_LINKED, m_Values.linked ? 1 : 0);
}

void CHolePointDlg::OnStartChanged() {
    if (!UpdateData(TRUE)) return;
    auto* anchor = m_pHole ? dynamic_cast<CGDPPoint*>(m_pHole->GetAnchor()) : nullptr;
    CGPattern* piece = m_pHole ? m_pHole->GetPattern() : nullptr;
    const auto b = static_cast<std::size_t>(m_nBaseSize);
    if (!anchor || !piece || b >= m_Values.startX.size() || b >= m_Values.startY.size()) return;
    // The offsets are along the work area's axes: turned back into the piece.
    const CPoint d = piece->UnrotatePoint(m_Values.startX[b], -m_Values.startY[b]);
    anchor->SetPos(m_nBaseSize, m_ptAnchor.x + d.x, m_ptAnchor.y + d.y);
    piece->UpdateCtrlPoint(anchor);
    m_pHole->SetModified(-1);
    RedrawView();
}

void CHolePointDlg::OnCancel() {
    if (m_bShape) RestoreShape();
    CDialog::OnCancel();
}

void CHolePointDlg::EnableEdits() {
    const std::pair<int, const std::vector<int>*> edits[] = {
        {m_idCount, &m_Values.counts},         {IDC_HOLE_START_X, &m_Values.startX}, {IDC_HOLE_START_Y, &m_Values.startY},
        {IDC_HOLE_OFFSET_X, &m_Values.offsetX}, {IDC_HOLE_OFFSET_Y, &m_Values.offsetY},
        {m_idGroupSpacing, &m_Values.groupSpacings}};
    for (const auto& [id, values] : edits) EnableDlgItem(id, AllSizesEqual(*values));
    // The group's size and spacing count only in groups.
    EnableDlgItem(m_idPerGroup, m_Values.grouped != 0);
    if (!m_Values.grouped) EnableDlgItem(m_idGroupSpacing, false);
    // One hole has no step to the next.
    const auto b = static_cast<std::size_t>(m_nBaseSize);
    const bool several = !AllSizesEqual(m_Values.counts) || (b < m_Values.counts.size() && m_Values.counts[b] > 1);
    if (!several) {
        EnableDlgItem(IDC_HOLE_OFFSET_X, false);
        EnableDlgItem(IDC_HOLE_OFFSET_Y, false);
    }
}

BOOL CHoleLineDlg::OnInitDialog() {
    if (m_bShape) {
        m_pButtonHole = dynamic_cast<CGButtonHole*>(m_pHole);
        m_bFixedAngle = m_Values.fixedAngle;
        InitShape();
    }
    CDialog::OnInitDialog();
    EnableEdits();
    ShowEqualSpacing();
    if (m_bShape) ShowShape();
    // A row being made shows the dialog's first values at once (its group
    // spacing among them).
    if (m_bNewRow) {
        WriteHoleRow(m_pHole, m_Values);
        RedrawView();
    }
    return TRUE;
}

void CHoleLineDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    CHoleLineValues& v = m_Values;
    // A group size of 0 counts as 1, and groups of one are no groups.
    v.perGroup = v.perGroup == 0 ? 1 : Magnitude(v.perGroup);
    if (v.perGroup == 1) v.grouped = 0;
    if (!v.CanHideFirst()) v.hideFirst = 0;
    if (!v.CanHideLast()) v.hideLast = 0;
    for (std::vector<int>* a : {&v.counts, &v.firstDistances, &v.lastDistances, &v.spacings, &v.groupSpacings})
        *a = Magnitudes(*a);
    UpdateData(FALSE);
    if (ShapeAccepted(*this, *this, m_bShape)) CDialog::OnOK();
}

void CHoleLineDlg::OnCancel() {
    if (m_bShape) RestoreShape();
    CDialog::OnCancel();
}

int CHoleLineDlg::ComputeEqualSpacing(int size) const {
    const auto at = [size](const std::vector<int>& v) {
        return size >= 0 && size < static_cast<int>(v.size()) ? static_cast<long long>(v[static_cast<std::size_t>(size)])
                                                              : 0LL;
    };
    const long long length = at(m_Lengths);
    const long long n = at(m_Values.counts);
    long long rest = length - at(m_Values.firstDistances) - at(m_Values.lastDistances);
    if (m_Values.grouped) {
        const long long g = m_Values.perGroup == 0 ? 1 : std::llabs(m_Values.perGroup);
        rest -= n * (g - 1) * at(m_Values.groupSpacings);
    }
    if (rest < 0) return 0;
    return static_cast<int>(n >= 2 ? rest / (n - 1) : length);
}

void CHoleLineDlg::ShowEqualSpacing() {
    if (m_Values.evenly) SetDlgItemText(IDC_HOLE_SPACING, LengthToTextCurrent(ComputeEqualSpacing(m_nBaseSize)));
}

void CHoleLineDlg::OnValuesChanged() {
    // The shown spacing is read too: with the division off it becomes the
    // fixed spacing of every size that had one value.
    if (!UpdateData(TRUE)) return;
    EnableEdits();
    ShowEqualSpacing();
    // The row shows what is typed while the dialog is open.
    WriteHoleRow(m_pHole, m_Values);
    RedrawView();
}

void CHoleLineDlg::EnableEdits() {
    const CHoleLineValues& v = m_Values;
    EnableDlgItem(m_idCount, AllSizesEqual(v.counts));
    EnableDlgItem(m_idFirst, AllSizesEqual(v.firstDistances));
    // Dividing evenly the spacing follows from the rest; at a fixed spacing
    // the row runs from its first distance, so its last one has no say.
    EnableDlgItem(m_idLast, v.evenly && AllSizesEqual(v.lastDistances));
    EnableDlgItem(IDC_HOLE_SPACING, !v.evenly && AllSizesEqual(v.spacings));
    // The group's size and spacing count only in groups.
    EnableDlgItem(IDC_HOLE_GROUP_COUNT_LINE, v.grouped != 0);
    EnableDlgItem(IDC_HOLE_GROUP_SPACING_LINE, v.grouped && AllSizesEqual(v.groupSpacings));
    EnableDlgItem(m_idHideFirst, v.CanHideFirst());
    EnableDlgItem(IDC_HOLE_HIDE_LAST, v.CanHideLast());
}
