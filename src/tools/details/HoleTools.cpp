// The drill hole and buttonhole tools' steps.
#include "tools/details/HoleTools.h"

#include "geometry/PointsLines.h"
#include "model/CurrentUnits.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"

#include <algorithm>

namespace {

// The first pass: free positions, points and crossings of pieces, and
// whole drill holes, assistant curves and buttonholes.
constexpr int kDetailHolePick = 0x443;
constexpr int kHolePieceKinds = PK_DRILL_HOLE | PK_ASSISTANT_CURVE | PK_BUTTONHOLE;

template <class Dlg>
int RunDialog(Dlg& dlg, auto* values) {
    const CGStyle* style = CTKSTool::GetStyle();
    dlg.m_nBaseSize = style ? style->GetBaseSizeIndex() : 0;
    dlg.m_Values = *values;
    const int rc = dlg.DoModal();
    *values = dlg.m_Values;
    return rc;
}

}  // namespace

// ---- both tools.

void CTHoleToolBase::Reset() {
    ReleaseHelper();
    m_SavedPick.Clear();
    m_pPiece = nullptr;
    CTKSTool::Reset();
}

void CTHoleToolBase::Cancel() {
    CTKSTool::Cancel();
    RedrawToolGraphics();
}

int CTHoleToolBase::PickForHole(UINT flags, CPoint pt, CGPattern* onlyPiece) {
    CPickState& state = m_PickState;
    const CGStyle* style = GetStyle();
    state.SetPieceFilter(onlyPiece);
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nDetailMask = kDetailHolePick;
    state.m_nPieceKinds = kHolePieceKinds;
    state.m_nSizeFilter = style ? style->GetBaseSizeIndex() : -1;
    return CTKSTool::OnMouseMove(flags, pt);
}

int CTHoleToolBase::RightClickHandOver(UINT flags, CPoint pt, int holeKind, const char* adjustClass) {
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost && pick.m_pHost->GetKind() == holeKind) {
        CTKSTool* tool = FindSubTool(adjustClass);
        int result = 0;
        if (tool && tool != this) {
            tool->m_PickState = m_PickState;
            tool->SetOwner(this);
            m_pHelper = tool;
            result = tool->OnRButtonDown(flags, pt);
        }
        Reset();
        return result;
    }
    return CTKSTool::OnRButtonDown(flags, pt);
}

void CTHoleToolBase::Draw(CDC* dc) {
    if (m_pHelper) {
        m_pHelper->Draw(dc);
        return;
    }
    CTKSTool::Draw(dc);
}

// ---- the drill hole tool.

CGDrillAttr CTDrill::DefaultAttributes() {
    CGDrillAttr a;
    a.m_nOperation = g_DrillCommand == 1 ? 0 : g_DrillCommand;
    a.m_nRadius = SettingToUnits(g_DrillRadius);
    return a;
}

int CTDrill::OnMouseMove(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnMouseMove(flags, pt);
    SetCursorId(kCursorDrill);
    const int found = PickForHole(flags, pt, nullptr);
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind == PICK_FREE && pick.m_pPiece) m_SavedPick = pick;
    RedrawToolGraphics();
    return found;
}

int CTDrill::OnLButtonDown(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnLButtonDown(flags, pt);
    OnMouseMove(flags, pt);
    m_Attributes = DefaultAttributes();
    const CPickInfo pick = m_PickState.m_Pick;
    const int made = m_Placement.Run(*this, *this, pick);
    Reset();
    return made;
}

int CTDrill::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnRButtonDown(flags, pt);
    return RightClickHandOver(flags, pt, PK_DRILL_HOLE, "CTModifyDrill");
}

CGHoleRow* CTDrill::NewHole(CGPattern* piece) {
    auto* hole = new CGDrillHole(piece);
    hole->SetAttributes(m_Attributes);
    return hole;
}

void CTDrill::TakeAttributesFrom(const CGHoleRow* hole) {
    if (auto* drill = dynamic_cast<const CGDrillHole*>(hole)) m_Attributes = drill->GetAttributes();
}

int CTDrill::RunPointDialog(CGHoleRow* hole, CPoint anchor, CHolePointValues* values) {
    CHolePointDlg dlg(IDD_DRILL_POINT);
    dlg.m_pHole = hole;
    dlg.m_ptAnchor = anchor;
    return RunDialog(dlg, values);
}

int CTDrill::RunLineDialog(CGHoleRow* hole, int direction, const std::vector<int>& lengths, CHoleLineValues* values) {
    CHoleLineDlg dlg(IDD_DRILL_LINE);
    dlg.m_pHole = hole;
    dlg.m_nDirection = direction;
    dlg.m_Lengths = lengths;
    return RunDialog(dlg, values);
}

// ---- the buttonhole tool.

CGButtonHoleAttr CTButtonHole::DefaultAttributes(double angle) {
    const int type = std::clamp(g_DrillDlgValue, 0, kDrillPresetRows - 1);
    const int* d = g_DrillPresets[type];
    CGButtonHoleAttr a;
    a.SetValues(g_DrillDlgValue, angle, SettingToUnits(d[0]), SettingToUnits(d[1]), SettingToUnits(d[2]),
                SettingToUnits(d[3]), SettingToUnits(d[4]));
    return a;
}

double CTButtonHole::DragAngle(CPoint from, CPoint to) {
    double angle = 360.0 - GetLineAngle(from, to) * 180.0 / 3.14159265359;
    while (angle > 360.0) angle -= 360.0;
    if (angle < -180.0) angle += 360.0;
    return angle;
}

void CTButtonHole::Reset() {
    m_FirstPick.Clear();
    m_bFirstPointSet = 0;
    CTHoleToolBase::Reset();
}

int CTButtonHole::OnMouseMove(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnMouseMove(flags, pt);
    SetCursorId(kCursorButtonHole);
    int found = PickForHole(flags, pt, m_bFirstPointSet ? m_FirstPick.m_pPiece : nullptr);
    // Restricted to the pressed piece the free position is found anywhere:
    // outside that piece it counts as nothing, so the press is kept.
    CPickInfo& pick = m_PickState.m_Pick;
    if (m_bFirstPointSet && pick.m_nKind == PICK_FREE && FindPieceAt(pt.x, pt.y) != m_FirstPick.m_pPiece) {
        pick.Clear();
        found = 0;
    }
    m_SavedPick = pick;
    RedrawToolGraphics();
    return found && pick.m_nKind != PICK_NONE;
}

int CTButtonHole::OnLButtonDown(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnLButtonDown(flags, pt);
    if (!OnMouseMove(flags, pt)) return 0;
    m_FirstPick = m_SavedPick;
    m_bFirstPointSet = 1;
    OnMouseMove(flags, pt);
    return 1;
}

int CTButtonHole::OnLButtonUp(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnLButtonUp(flags, pt);
    // A release over nothing keeps the press: the next press starts again.
    if (!m_bFirstPointSet || !OnMouseMove(flags, pt)) return 0;
    CPickInfo pick = m_PickState.m_Pick;
    double angle = g_DrillDlgNumber;
    m_bFixedAngle = 1;
    if (m_SavedPick.m_pt != m_FirstPick.m_pt) {
        m_bFixedAngle = 0;
        angle = DragAngle(m_FirstPick.m_pt, m_SavedPick.m_pt);
        // A dragged buttonhole sits at the press on a point of its own.
        pick = m_FirstPick;
        pick.m_nKind = PICK_FREE;
        pick.m_pHost = nullptr;
        pick.m_pPoint = nullptr;
        pick.m_pElement = nullptr;
    }
    m_Attributes = DefaultAttributes(angle);
    const int made = m_Placement.Run(*this, *this, pick);
    Reset();
    return made;
}

int CTButtonHole::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnRButtonDown(flags, pt);
    return RightClickHandOver(flags, pt, PK_BUTTONHOLE, "CTModifyButtonHole");
}

void CTButtonHole::Draw(CDC* dc) {
    CTHoleToolBase::Draw(dc);
    if (m_pHelper || !m_bFirstPointSet || !m_FirstPick.m_pPiece) return;
    CPointList rubber;
    rubber.AddTail(m_FirstPick.m_pt);
    rubber.AddTail(m_PickState.m_Pick.m_pt);
    DrawPointList(m_FirstPick.m_pPiece, dc, rubber, 0, g_LineThickness + 1.0f, g_MarkColor1);
}

CGHoleRow* CTButtonHole::NewHole(CGPattern* piece) {
    auto* hole = new CGButtonHole(piece);
    hole->SetAttributes(m_Attributes);
    return hole;
}

void CTButtonHole::TakeAttributesFrom(const CGHoleRow* hole) {
    if (auto* buttonHole = dynamic_cast<const CGButtonHole*>(hole)) m_Attributes = buttonHole->GetAttributes();
}

int CTButtonHole::RunPointDialog(CGHoleRow* hole, CPoint anchor, CHolePointValues* values) {
    static_cast<CGButtonHole*>(hole)->SetExtraValue(0);
    CHolePointDlg dlg(IDD_BUTTONHOLE_POINT);
    dlg.m_pHole = hole;
    dlg.m_ptAnchor = anchor;
    return RunDialog(dlg, values);
}

int CTButtonHole::RunLineDialog(CGHoleRow* hole, int direction, const std::vector<int>& lengths,
                                CHoleLineValues* values) {
    static_cast<CGButtonHole*>(hole)->SetExtraValue(1);
    CHoleLineDlg dlg(IDD_BUTTONHOLE_LINE);
    dlg.m_pHole = hole;
    dlg.m_nDirection = direction;
    dlg.m_Lengths = lengths;
    dlg.m_bFixedAngleEnabled = 1;
    values->fixedAngle = m_bFixedAngle;
    return RunDialog(dlg, values);
}

void CTButtonHole::OnLineAccepted(CGHoleRow* hole, const CHoleLineValues& values) {
    static_cast<CGButtonHole*>(hole)->SetExtraValue(values.fixedAngle ? 1 : 0);
}
