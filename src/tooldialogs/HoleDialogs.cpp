#include "tooldialogs/HoleDialogs.h"

#include "model/CurrentUnits.h"
#include "model/kinds/GDrillHole.h"
#include "tooldialogs/DrillHoleAttrDlg.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// One value for every size: the base size's shown, the typed one taken by
// all. Without controls to exchange with the members stay as they are.
void ExchangeLength(CDataExchange* pDX, int id, std::vector<int>& perSize, int base) {
    if (!pDX->Site()) return;
    std::string text = base >= 0 && base < static_cast<int>(perSize.size())
                           ? LengthToTextCurrent(perSize[static_cast<std::size_t>(base)])
                           : std::string("0");
    DDX_Text(pDX, id, text);
    if (pDX->m_bSaveAndValidate) std::fill(perSize.begin(), perSize.end(), TextToLengthCurrent(text));
}

void ExchangeCount(CDataExchange* pDX, int id, std::vector<int>& perSize, int base) {
    if (!pDX->Site()) return;
    int value = base >= 0 && base < static_cast<int>(perSize.size()) ? perSize[static_cast<std::size_t>(base)] : 0;
    DDX_Text(pDX, id, value);
    if (pDX->m_bSaveAndValidate) std::fill(perSize.begin(), perSize.end(), std::max(0, value));
}

}  // namespace

CHolePointDlg::CHolePointDlg(UINT id) : CDialog(id) {
    const bool drill = id == IDD_DRILL_POINT;
    m_idCount = drill ? 2141 : 2430;
    m_idGrouped = drill ? 2098 : 2922;
    m_idPerGroup = drill ? 2915 : 2575;
    m_idGroupSpacing = drill ? 2916 : 2923;
}

void CHolePointDlg::DoDataExchange(CDataExchange* pDX) {
    ExchangeCount(pDX, m_idCount, m_Values.counts, m_nBaseSize);
    ExchangeLength(pDX, IDC_HOLE_START_X, m_Values.startX, m_nBaseSize);
    ExchangeLength(pDX, IDC_HOLE_START_Y, m_Values.startY, m_nBaseSize);
    ExchangeLength(pDX, IDC_HOLE_OFFSET_X, m_Values.offsetX, m_nBaseSize);
    ExchangeLength(pDX, IDC_HOLE_OFFSET_Y, m_Values.offsetY, m_nBaseSize);
    DDX_Check(pDX, m_idGrouped, m_Values.grouped);
    DDX_Text(pDX, m_idPerGroup, m_Values.perGroup);
    ExchangeLength(pDX, m_idGroupSpacing, m_Values.groupSpacings, m_nBaseSize);
    DDX_Check(pDX, IDC_HOLE_LINKED, m_Values.linked);
}

CHoleLineDlg::CHoleLineDlg(UINT id) : CDialog(id) {
    const bool drill = id == IDD_DRILL_LINE;
    m_idCount = 2430;
    m_idFirst = drill ? 2079 : 2084;
    m_idLast = drill ? 2185 : 2086;
    m_idHideFirst = drill ? 2918 : 2926;
}

void CHoleLineDlg::DoDataExchange(CDataExchange* pDX) {
    ExchangeCount(pDX, m_idCount, m_Values.counts, m_nBaseSize);
    ExchangeLength(pDX, m_idFirst, m_Values.firstDistances, m_nBaseSize);
    ExchangeLength(pDX, m_idLast, m_Values.lastDistances, m_nBaseSize);
    ExchangeLength(pDX, IDC_HOLE_SPACING, m_Values.spacings, m_nBaseSize);
    DDX_Check(pDX, m_idHideFirst, m_Values.hideFirst);
    DDX_Check(pDX, IDC_HOLE_HIDE_LAST, m_Values.hideLast);
    DDX_Check(pDX, IDC_HOLE_EVENLY, m_Values.evenly);
    DDX_Check(pDX, IDC_HOLE_GROUPED_LINE, m_Values.grouped);
    DDX_Text(pDX, IDC_HOLE_GROUP_COUNT_LINE, m_Values.perGroup);
    ExchangeLength(pDX, IDC_HOLE_GROUP_SPACING_LINE, m_Values.groupSpacings, m_nBaseSize);
    if (m_bFixedAngleEnabled) DDX_Check(pDX, IDC_HOLE_FIXED_ANGLE, m_Values.fixedAngle);
}

void CHolePointValues::Fresh(int sizes) {
    const auto n = static_cast<std::size_t>(sizes > 0 ? sizes : 0);
    counts.assign(n, 1);
    for (std::vector<int>* v : {&startX, &startY, &offsetX, &offsetY, &groupSpacings}) v->assign(n, 0);
    grouped = 0;
    perGroup = 1;
    linked = 0;
}

void CHoleLineValues::Fresh(int sizes) {
    const auto n = static_cast<std::size_t>(sizes > 0 ? sizes : 0);
    counts.assign(n, 2);
    for (std::vector<int>* v : {&firstDistances, &lastDistances, &spacings, &groupSpacings}) v->assign(n, 0);
    evenly = 1;
    hideFirst = hideLast = 0;
    grouped = 0;
    perGroup = 1;
    fixedAngle = 0;
}

int RunDrillAttributes(CGHoleRow* hole, int matching) {
    auto* drill = dynamic_cast<CGDrillHole*>(hole);
    CDrillHoleAttrDlg dlg;
    if (drill) {
        dlg.m_nCommand = drill->GetAttributes().m_nOperation;
        dlg.m_nRadius = drill->GetAttributes().m_nRadius;
    }
    dlg.m_bMatchingEnabled = matching;
    if (dlg.DoModal() != IDOK) return 0;
    if (drill) {
        drill->SetAttributes(dlg.GetAttributes());
        drill->SetModified(-1);
    }
    return dlg.m_bStyleChanged;
}

void CHolePointDlg::OnDrillAttributes() {
    if (!UpdateData(TRUE)) return;
    const auto b = static_cast<std::size_t>(m_nBaseSize);
    const long long count = b < m_Values.counts.size() ? std::llabs(m_Values.counts[b]) : 1;
    const long long total = count * (m_Values.grouped ? std::llabs(static_cast<long long>(m_Values.perGroup)) : 1);
    if (RunDrillAttributes(m_pHole, total <= 1 ? 1 : 0)) m_Values.styleChanged = 1;
}

void CHoleLineDlg::OnDrillAttributes() {
    if (RunDrillAttributes(m_pHole, 0)) m_Values.styleChanged = 1;
}
