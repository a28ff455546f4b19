// The curve-replacement tool: its first pick and the hand-over to the
// border-replacement tool.
#include "tools/curves/ReplaceCurve.h"

#include "model/elements/GStyle.h"
#include "tools/ToolCatalog.h"

namespace {

constexpr int kCursorReplaceCurve = 889;
constexpr const char* kBorderToolClass = "CTAssistantCurveToBorder";

bool IsLinePick(int kind) { return kind == PICK_ON_LINE || kind == PICK_ON_LINE_RATIO; }

}  // namespace

CTReplaceCurve::CTReplaceCurve() { CTReplaceCurve::Reset(); }

void CTReplaceCurve::Reset() {
    ReleaseHelper();
    CTKSTool::Reset();
}

CTKSTool* CTReplaceCurve::EngageBorderTool() {
    CTKSTool* tool = FindSubTool(kBorderToolClass);
    if (!tool || tool == this) return nullptr;
    tool->Deactivate();
    tool->Activate();
    tool->SetOwner(this);
    m_pHelper = tool;
    return tool;
}

int CTReplaceCurve::RefuseDrafting() {
    Reset();
    SetPrompt(kPromptNotAvailable);
    RedrawToolGraphics();
    return 0;
}

int CTReplaceCurve::OnShiftDown() { return m_pHelper ? m_pHelper->OnShiftDown() : 0; }

int CTReplaceCurve::OnShiftUp() { return m_pHelper ? m_pHelper->OnShiftUp() : 0; }

int CTReplaceCurve::OnMouseMove(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnMouseMove(flags, pt);
    SetCursorId(kCursorReplaceCurve);
    m_ptAux = pt;
    CPickState& state = m_PickState;
    state.Reset();
    state.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
    state.m_nDetailMask = PD_FREE | PD_ON_LINE;
    state.m_nElementKinds = 2;  // lines
    const int found = CTKSTool::OnMouseMove(flags, pt);
    RedrawToolGraphics();
    return found;
}

int CTReplaceCurve::OnLButtonDown(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnLButtonDown(flags, pt);
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    if (IsLinePick(pick.m_nKind)) {
        if (!pick.m_pPiece) return RefuseDrafting();
        CTKSTool* tool = EngageBorderTool();
        return tool ? tool->OnLButtonDown(flags, pt) : 0;
    }
    if (pick.m_nKind == PICK_FREE && !m_bBoxPick) {
        m_ptBoxStart = m_ptBoxEnd = pt;
        m_bBoxPick = 1;
        return 1;
    }
    return 0;
}

int CTReplaceCurve::OnLButtonUp(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnLButtonUp(flags, pt);
    if (!m_bBoxPick) return 0;
    OnMouseMove(flags, pt);
    if (!m_BoxElements.empty()) return RefuseDrafting();
    if (m_BoxPrimitives.empty()) {
        m_bBoxPick = 0;
        m_BoxPrimitives.clear();
        m_BoxPrimitiveSizes.clear();
        RedrawToolGraphics();
        return 0;
    }
    // Only piece elements: the border tool takes the band over.
    const CPoint start = m_ptBoxStart;
    m_bBoxPick = 0;
    CTKSTool* tool = EngageBorderTool();
    if (!tool) return 0;
    tool->m_ptBoxStart = start;
    tool->m_ptBoxEnd = pt;
    tool->m_bBoxPick = 1;
    return tool->OnLButtonUp(flags, pt);
}

int CTReplaceCurve::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnRButtonDown(flags, pt);
    return CTKSTool::OnRButtonDown(flags, pt);
}

int CTReplaceCurve::OnRButtonUp(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnRButtonUp(flags, pt);
    return CTKSTool::OnRButtonUp(flags, pt);
}

void CTReplaceCurve::Cancel() {
    if (m_pHelper) {
        m_pHelper->Cancel();
        return;
    }
    Reset();
    RedrawToolGraphics();
}

void CTReplaceCurve::Finish() {
    if (m_pHelper) m_pHelper->Finish();
}

int CTReplaceCurve::UndoStep() {
    if (m_pHelper) return m_pHelper->UndoStep();
    Cancel();
    return 1;
}

int CTReplaceCurve::CanUndoStep() { return m_pHelper ? m_pHelper->CanUndoStep() : 0; }

void CTReplaceCurve::Draw(CDC* dc) {
    if (m_pHelper) m_pHelper->Draw(dc);
    else CTKSTool::Draw(dc);
}

void RegisterReplaceCurveTools() {
    GetToolCatalog().SetFactory(ID_TOOL_REPLACE_CURVE, MakeTool<CTReplaceCurve>);
    GetToolCatalog().RegisterClassTool(kBorderToolClass, MakeTool<CTAssistantCurveToBorder>);
}
