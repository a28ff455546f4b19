// The hole sub-tools: the dialog by the anchor's kind and the row rules.
#include "tools/adjust/ModifyHole.h"

#include "geometry/Distances.h"
#include "model/CurrentUnits.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDrillHole.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/DrillHoleAttrDlg.h"
#include "tooldialogs/HoleDialogs.h"

#include <algorithm>
#include <cstdlib>

namespace {

int HoleSizeCount() {
    CGStyle* style = CTKSTool::GetStyle();
    return style ? style->GetSizeCount() : 0;
}

template <class T>
T At(const std::vector<T>& v, int s, T fallback) {
    return s >= 0 && s < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(s)] : fallback;
}

}  // namespace

void CTModifyHole::Reset() {
    m_pHole = nullptr;
    CTKSTool::Reset();
}

int CTModifyHole::OnRButtonDown(UINT, CPoint) {
    const CPickInfo& pick = m_PickState.m_Pick;
    auto* hole = dynamic_cast<CGHoleRow*>(pick.m_pHost);
    if (!hole || hole->GetKind() != m_nKind) return 0;
    m_nSize = pick.m_nSize;
    m_pHole = hole;
    Redraw();
    const int edited = dynamic_cast<CGDPLine*>(hole->GetAnchor()) ? EditRow(hole) : EditSingle(hole);
    if (!edited) {
        // Cancelled: the style is as before the press (the entry, if any,
        // was taken back); nothing of it is touched again.
        m_pHole = nullptr;
        Reset();
        Redraw();
        return 1;
    }
    Finish();
    return 1;
}

CHoleLineValues CTModifyHole::RowValues(const CGHoleRow* hole, int sizes) {
    CHoleRowParams params;
    hole->GetParams(&params);
    CHoleLineValues v;
    v.Fresh(sizes);
    v.evenly = params.mode == HOLES_EVENLY ? 1 : 0;
    for (int s = 0; s < sizes; ++s) {
        const auto i = static_cast<std::size_t>(s);
        v.counts[i] = At(params.counts, s, 0);
        v.firstDistances[i] = At(params.firstDistances, s, 0);
        v.lastDistances[i] = At(params.lastDistances, s, 0);
        v.groupSpacings[i] = At(params.groupSpacings, s, 0);
        const std::vector<int> gaps = At(params.gaps, s, std::vector<int>{});
        v.spacings[i] = gaps.empty() ? 0 : gaps.front();
    }
    if (v.evenly) {
        v.direction = params.direction ? 1 : 0;
        v.hideFirst = params.showFirst ? 0 : 1;
        v.hideLast = params.showLast ? 0 : 1;
    } else {
        // A row at a fixed spacing runs from its start point: along the line
        // when that is the line's first node. It hides no end hole.
        const auto* line = dynamic_cast<const CGDPLine*>(params.anchor);
        const CGDCtrlPoint* head = line && line->GetNodeCount() > 0 ? line->GetNodeAt(line->GetFirstNodePosition()) : nullptr;
        v.direction = head && head->m_pPoint == params.startPoint ? 1 : 0;
        v.hideFirst = v.hideLast = 0;
    }
    // An ungrouped row keeps the fresh group size for when grouping is turned on.
    v.grouped = params.groupSize > 1 ? 1 : 0;
    if (v.grouped) v.perGroup = params.groupSize;
    return v;
}

int CTModifyHole::EditRow(CGHoleRow* hole) {
    auto* line = dynamic_cast<CGDPLine*>(hole->GetAnchor());
    const int sizes = HoleSizeCount();
    SaveUndo();
    CHoleLineDlg dlg(RowDialogId());
    dlg.m_pHole = hole;
    dlg.m_bNewRow = 0;
    dlg.m_nBaseSize = StyleBaseSize();
    for (int s = 0; s < sizes; ++s) {
        CPointList polyline;
        line->BuildSizePolyline(s, &polyline);
        dlg.m_Lengths.push_back(PolylineLength(polyline));
    }
    dlg.m_Values = RowValues(hole, sizes);
    dlg.m_fnRedraw = [] { Redraw(); };
    PrepareRowDialog(dlg, dlg.m_Values);
    if (RunDialog(dlg) != IDOK) {
        // The pushed entry is taken back: the redo list stays as it was.
        RollBack();
        return 0;
    }
    const CHoleLineValues& values = dlg.m_Values;
    const int most = values.counts.empty() ? 0 : *std::max_element(values.counts.begin(), values.counts.end());
    if (most <= 0) {
        if (CGPattern* piece = hole->GetPattern()) piece->DeletePrimitive(-1, hole);
        m_pHole = nullptr;
        return 1;
    }
    RowAccepted(values);
    ApplyRow(hole, values);
    return 1;
}

void CTModifyHole::ApplyRow(CGHoleRow* hole, const CHoleLineValues& values) { WriteHoleRow(hole, values); }

void CTModifyHole::Finish() {
    CTKSTool::Finish();
    Reset();
    Redraw();
}

void CTModifyHole::Draw(CDC* dc) {
    if (!m_pHole) return;
    HighlightPrimitive(dc, m_pHole, m_nSize, false, g_MarkColor1);
    auto* line = dynamic_cast<CGDPLine*>(m_pHole->GetAnchor());
    CGPattern* piece = m_pHole->GetPattern();
    if (!line || !piece) return;
    if (CGDPPoint* start = m_pHole->GetStartPoint()) {
        const CPoint at = start->GetPos(m_nSize);
        DrawPointMark(piece, dc, at.x, at.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
    }
    CPointList polyline;
    line->BuildSizePolyline(m_nSize, &polyline);
    DrawPointList(piece, dc, polyline, 0, g_LineThickness + 1.0f, g_MarkColor1);
}

// ---- drill holes.

CTModifyDrill::CTModifyDrill() : CTModifyHole(PK_DRILL_HOLE) { Reset(); }

UINT CTModifyDrill::RowDialogId() const { return IDD_DRILL_LINE; }

int CTModifyDrill::EditSingle(CGHoleRow* hole) {
    auto* drill = static_cast<CGDrillHole*>(hole);
    // The dialog works on a copy: the entry is pushed only when something changes.
    CDrillHoleAttrDlg dlg;
    dlg.SetAttributes(drill->GetAttributes());
    dlg.m_bMatchingEnabled = 1;
    int pushed = 0;
    dlg.m_fnBeforeChange = [&] {
        if (!pushed) pushed = SaveUndo();
    };
    if (RunDialog(dlg) != IDOK) {
        if (pushed) RollBack();
        return 0;
    }
    if (!pushed) SaveUndo();
    drill->SetAttributes(dlg.GetAttributes());
    return 1;
}

// ---- buttonholes.

CTModifyButtonHole::CTModifyButtonHole() : CTModifyHole(PK_BUTTONHOLE) { Reset(); }

UINT CTModifyButtonHole::RowDialogId() const { return IDD_BUTTONHOLE_LINE; }

void CTModifyButtonHole::PrepareRowDialog(CHoleLineDlg& dlg, CHoleLineValues& values) {
    dlg.m_bFixedAngleEnabled = 1;
    values.fixedAngle = static_cast<CGButtonHole*>(m_pHole)->GetExtraValue();
}

void CTModifyButtonHole::RowAccepted(const CHoleLineValues& values) {
    static_cast<CGButtonHole*>(m_pHole)->SetExtraValue(values.fixedAngle ? 1 : 0);
}

int CTModifyButtonHole::EditSingle(CGHoleRow* hole) {
    auto* buttonHole = static_cast<CGButtonHole*>(hole);
    // The dialog previews on the buttonhole itself: its entry comes first.
    SaveUndo();
    CButtonHoleAttrDlg dlg;
    dlg.m_pButtonHole = buttonHole;
    dlg.m_bFixedAngleEnabled = 0;
    dlg.m_bFixedAngle = 0;
    dlg.m_fnRedraw = [] { Redraw(); };
    if (RunDialog(dlg) != IDOK) {
        RollBack();
        return 0;
    }
    CGButtonHoleAttr attributes = buttonHole->GetAttributes();
    const auto& v = dlg.m_Values;
    attributes.SetValues(dlg.m_nType, dlg.m_dAngle, SettingToUnits(v[0]), SettingToUnits(v[1]), SettingToUnits(v[2]),
                         SettingToUnits(v[3]), SettingToUnits(v[4]));
    buttonHole->SetExtraValue(dlg.m_bFixedAngle);
    buttonHole->SetAttributes(attributes);
    return 1;
}
