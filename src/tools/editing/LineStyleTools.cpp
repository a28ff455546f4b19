/*
 * Applies the current line settings or colour to picked lines, and switches or sets the temporary
 * flag of assistant curves. In both tools the mouse-move handler sets the pick filter and runs the
 * pick, so the button handlers call it first and then read the result. A press on a suitable
 * element fills the tool's lists and finishes at once; a press on empty space starts a box, whose
 * contents are gathered on release. Finish saves the undo entry, changes the elements and resets
 * the tool for the next pick. Nothing in the drawing changes before that, so cancelling only has
 * to drop the pick.
 */
#include "tools/editing/LineStyleTools.h"

#include "geometry/LengthUnits.h"
#include "model/elements/GDPLine.h"
#include "model/CurrentUnits.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPattern.h"
#include "settings/SettingUnits.h"
#include "settings/Settings.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"

#include <cstdlib>

namespace {

constexpr int kLeastDecoration = 1000;
// Finish tests this kind twice, once to decide whether an undo entry is due and once before
// restyling; the two tests must agree.
constexpr int kDraftLineKind = 2;

void RestyleLine(CGDPLine* line) {
    line->SetLineType(g_LineStyle);
    line->SetLineWidth(g_LineKind);
    // The first length is the height shown as H= and the second the step shown as W=. Both are
    // held in setting units, hence the conversion.
    line->SetDecoration(g_CurveShapeKind, g_CurveShapeVariant, SettingToUnits(g_SpreadLength1),
                        SettingToUnits(g_SpreadLength2));
}

// The piece is asked first and the style only when there is no piece; an element with neither
// owner is left alone.
void UpdateOwner(CGDPPrimitive* element) {
    if (CGPattern* piece = element->GetOwnerPattern()) piece->UpdateCtrlPoint(element);
    else if (CGStyle* style = element->GetOwnerStyle()) style->UpdateCtrlPoint(element);
}

}  // namespace

// ---------------------------------------------------------------- line colour and type

CTSetLineColorType::CTSetLineColorType() {
    CTSetLineColorType::Reset();
}

// Runs after a completed pick as well as at construction, so a Shift press does not carry over to
// the next pick and typing starts again with the step.
void CTSetLineColorType::Reset() {
    CTKSTool::Reset();
    m_bToggleTemporary = 0;
    m_Elements.clear();
    m_AssistCurves.clear();
    m_bTypedInput = 1;
    m_bTypingStep = 1;
    m_bColourMode = 0;
}

void CTSetLineColorType::Activate() {
    CTKSTool::Activate();
    if (g_ToolHost) g_ToolHost->ShowLineStyleCombos(true);
}

void CTSetLineColorType::Deactivate() {
    CTKSTool::Deactivate();
    if (g_ToolHost) g_ToolHost->ShowLineStyleCombos(false);
}

int CTSetLineColorType::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorLineColorType);
    SetPrompt(kPromptLineColorType);
    m_ptLast = pt;
    CPickState& state = m_PickState;
    state.Reset();
    state.m_nPromptId = static_cast<int>(kPromptLineColorType);
    // The flag narrows the pick to assistant curves on pieces, so it has to be set before this
    // handler runs; the button-down handlers do so.
    if (m_bToggleTemporary) {
        state.m_nKindMask = PICK_AREA_PIECES;
        state.m_nDetailMask = PD_PIECE_ELEMENT;
        state.m_nPieceKinds = PK_ASSISTANT_CURVE;
    } else {
        state.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
        state.m_nDetailMask = PD_ELEMENT | PD_PIECE_ELEMENT;
        state.m_nElementKinds = 3;
        state.m_nPieceKinds = PK_ASSISTANT_CURVE;
    }
    if (m_nStep == 1) m_ptBoxEnd = pt;
    const int found = CTKSTool::OnMouseMove(flags, pt);
    ClearCursorTexts();
    if (CGStyle* style = GetStyle()) {
        const CPoint at = style->ScreenToModel(pt);
        const bool typed = !m_strTyped.empty();
        CCursorText step, height;
        // The value being typed is shown as raw text and the other from its stored length: typing
        // 5 for the step gives W=5 beside the stored height.
        if (m_bTypingStep && typed) step.m_strText = " W=" + m_strTyped;
        else step.SetLengthText(" W=", g_SpreadLength2, kSettingUnitsPerMM);
        if (!m_bTypingStep && typed) height.m_strText = " H=" + m_strTyped;
        else height.SetLengthText(" H=", g_SpreadLength1, kSettingUnitsPerMM);
        // Both texts share one highlight, which is off only while the step is awaited and nothing
        // has been typed.
        step.m_bHighlight = height.m_bHighlight = (typed || !m_bTypingStep) ? 1 : 0;
        AddCursorText(at.x, at.y, step);
        AddCursorText(at.x, at.y, height);
    }
    RedrawToolGraphics();
    return found;
}

// The sign is dropped before the lower limit applies: a text converting to -500 gives 1000, one
// converting to -25000 gives 25000.
int CTSetLineColorType::TypedValue() const {
    const int u = kSettingUnitsPerMM;
    const int v = std::abs(TextToLength(m_strTyped, u, g_LengthUnit, g_FractionDefaultDenominator, g_LengthPrecision));
    return v < kLeastDecoration ? kLeastDecoration : v;
}

// Stores the value while it is still being typed, without waiting for a confirm; empty text leaves
// the stored length alone. The repeated mouse move rebuilds the texts at the cursor.
int CTSetLineColorType::RefreshTypedInput() {
    if (!m_strTyped.empty()) (m_bTypingStep ? g_SpreadLength2 : g_SpreadLength1) = TypedValue();
    OnMouseMove(0, g_ToolHost ? g_ToolHost->GetCursorPos() : m_ptLast);
    return 1;
}

int CTSetLineColorType::OnConfirm() {
    if (m_bTypingStep) g_SpreadLength2 = TypedValue();
    else g_SpreadLength1 = TypedValue();
    m_bTypingStep = m_bTypingStep ? 0 : 1;
    // Must be emptied before the refresh: the stage has already switched, so the step's text would
    // otherwise be stored as the height.
    m_strTyped.clear();
    RefreshTypedInput();
    return 1;
}

int CTSetLineColorType::ButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // A press of the other button while a box is open starts nothing new.
    if (m_nStep != 0) return 1;
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind == PICK_ELEMENT || pick.m_nKind == PICK_PIECE_ELEMENT) {
        m_Elements.clear();
        m_AssistCurves.clear();
        if (pick.m_nKind == PICK_ELEMENT && pick.m_pElement) m_Elements.push_back(pick.m_pElement);
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(pick.m_pHost)) m_AssistCurves.push_back(curve);
        Finish();
    } else {
        m_ptBoxStart = m_ptBoxEnd = pt;
        m_bBoxPick = 1;
        m_nStep = 1;
    }
    return 1;
}

int CTSetLineColorType::OnLButtonDown(UINT flags, CPoint pt) {
    if (flags & MK_SHIFT) m_bToggleTemporary = 1;
    m_bColourMode = 0;
    return ButtonDown(flags, pt);
}

int CTSetLineColorType::OnRButtonDown(UINT flags, CPoint pt) {
    m_bToggleTemporary = 0;
    m_bColourMode = 1;
    return ButtonDown(flags, pt);
}

// Returns 1 only when a box caught something and was handed to Finish; the right-button release
// relies on the 0 of an empty box to show the panel.
int CTSetLineColorType::ButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    if (!m_bBoxPick) return 0;
    if (!m_BoxElements.empty() || !m_BoxPrimitives.empty()) {
        m_Elements = m_BoxElements;
        m_AssistCurves.clear();
        for (CGPPrimitive* p : m_BoxPrimitives)
            if (auto* curve = dynamic_cast<CGAssistantCurve*>(p)) m_AssistCurves.push_back(curve);
        Finish();
        return 1;
    }
    Reset();
    Redraw();
    return 0;
}

int CTSetLineColorType::OnLButtonUp(UINT flags, CPoint pt) {
    // The mode is set again on release because a press of the other button during the box may have
    // changed it.
    if (m_bBoxPick) m_bColourMode = 0;
    ButtonUp(flags, pt);
    return 1;
}

int CTSetLineColorType::OnRButtonUp(UINT flags, CPoint pt) {
    // A right click that coloured an element opened no box, so it ends here without the panel.
    if (!m_bBoxPick) return 1;
    m_bColourMode = 1;
    // A right box that caught nothing, or a right click on empty space,
    // shows the floating tool panel.
    if (!ButtonUp(flags, pt)) {
        CTKSTool::OnRButtonDown(flags, pt);
        Redraw();
    }
    return 1;
}

void CTSetLineColorType::Finish() {
    if (m_Elements.empty() && m_AssistCurves.empty()) return;
    // The line settings change only lines: a left click on a point changes
    // nothing and leaves no entry.
    bool changes = m_bColourMode || !m_AssistCurves.empty();
    // One line is enough: a left box with two points and a line goes ahead, and the loop below
    // passes over the points.
    for (CGDPPrimitive* element : m_Elements) changes = changes || element->GetKind() == kDraftLineKind;
    if (m_bToggleTemporary) changes = !m_AssistCurves.empty();
    if (!changes) {
        Reset();
        Redraw();
        return;
    }
    SaveUndo();
    if (m_bToggleTemporary) {
        // Each curve is inverted on its own, so a box over one temporary and one permanent curve
        // swaps the two.
        for (CGAssistantCurve* curve : m_AssistCurves) curve->SetTemporary(curve->IsTemporary() ? 0 : 1);
    } else {
        for (CGDPPrimitive* element : m_Elements) {
            if (m_bColourMode) {
                element->SetColor(g_LineColor);
            } else if (auto* line = dynamic_cast<CGDPLine*>(element); line && element->GetKind() == kDraftLineKind) {
                RestyleLine(line);
                UpdateOwner(line);
            }
        }
        for (CGAssistantCurve* curve : m_AssistCurves) {
            CGDPLine* line = curve->GetLine();
            if (!line) continue;
            if (m_bColourMode) {
                line->SetColor(g_LineColor);
            } else {
                RestyleLine(line);
                // The output type belongs to the curve itself, while the other settings go to its
                // line.
                curve->SetLineStyle(g_AssistLineOutput);
            }
            if (CGPattern* piece = curve->GetPattern()) piece->UpdateCtrlPoint(line);
        }
    }
    CTKSTool::Finish();
    // Empties the element lists, so no pointers from this pick remain for the next one.
    Reset();
    Redraw();
}

void CTSetLineColorType::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

int CTSetLineColorType::UndoStep() {
    Cancel();
    return 1;
}

// ---------------------------------------------------------------- temporary assistant lines

CTSetTempAssistantCurve::CTSetTempAssistantCurve() {
    CTSetTempAssistantCurve::Reset();
}

void CTSetTempAssistantCurve::Reset() {
    CTKSTool::Reset();
    m_Curves.clear();
}

int CTSetTempAssistantCurve::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorTempAssist);
    CPickState& state = m_PickState;
    state.Reset();
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nDetailMask = PD_PIECE_ELEMENT;
    state.m_nPieceKinds = PK_ASSISTANT_CURVE;
    if (m_nStep == 1) m_ptBoxEnd = pt;
    const int found = CTKSTool::OnMouseMove(flags, pt);
    RedrawToolGraphics();
    return found;
}

int CTSetTempAssistantCurve::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    if (m_bBoxPick) return 1;
    const CPickInfo& pick = m_PickState.m_Pick;
    // A piece element that is not an assistant curve neither finishes nor starts a box.
    if (pick.m_nKind == PICK_PIECE_ELEMENT) {
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(pick.m_pHost)) {
            m_Curves = {curve};
            Finish();
        }
    } else {
        m_ptBoxStart = m_ptBoxEnd = pt;
        m_bBoxPick = 1;
        m_nStep = 1;
    }
    return 1;
}

int CTSetTempAssistantCurve::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    if (!m_bBoxPick) return 1;
    m_Curves.clear();
    for (CGPPrimitive* p : m_BoxPrimitives)
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(p)) m_Curves.push_back(curve);
    if (!m_Curves.empty()) {
        Finish();
    } else {
        Reset();
        Redraw();
    }
    return 1;
}

void CTSetTempAssistantCurve::Finish() {
    if (m_Curves.empty()) return;
    SaveUndo();
    // Sets the flag instead of inverting it, so a curve that is already temporary stays so.
    for (CGAssistantCurve* curve : m_Curves) curve->SetTemporary(1);
    CTKSTool::Finish();
    Reset();
    Redraw();
}

void CTSetTempAssistantCurve::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

int CTSetTempAssistantCurve::UndoStep() {
    Cancel();
    return 1;
}
