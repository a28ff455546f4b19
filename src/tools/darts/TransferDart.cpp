// The dart transfer tool: its steps, picks, temporary graphics and the change it makes.
#include "tools/darts/TransferDart.h"

#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "platform/ResourceStrings.h"
#include "settings/ViewSettings.h"
#include "tools/darts/SmoothDartPleat.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

namespace {
// These constants pair with the steps held in m_nStep: 0 picks the lines that turn, 1 the new dart
// lines, 2 the apex or directly the closing side, 3 the closing side after an apex, 4 the other
// side. Step 5 shows the result and has no prompt of its own.
constexpr int kCursorTransferDart = 661;
constexpr UINT kPromptTransferLines = 40023;
constexpr UINT kPromptNewDartLines = 40024;
constexpr UINT kPromptStartOrApex = 40025;
constexpr UINT kPromptStartSide = 40026;
constexpr UINT kPromptEndSide = 40027;
constexpr UINT kPromptBlank = 40038;
// "等分数量=": the count of equal darts beside the cursor.
constexpr UINT kTextEqualCount = 44131;
// A typed split above this many darts is refused.
constexpr int kMaxEqualCount = 100;
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// The typed count's size, whatever its sign: a text too long for a number
// reads as the largest one either way (the most negative value has no
// positive counterpart), so it is refused as any count above the limit.
long long TypedCountSize(const std::string& typed) {
    // Text that does not start with a number reads as 0, which means no split. "-5" counts as 5.
    const long long value = std::strtoll(typed.c_str(), nullptr, 10);
    return value == LLONG_MIN ? LLONG_MAX : std::llabs(value);
}

// Gives -1 for a line that is not in the list. RemoveAt ignores that index, so the result can be
// passed on unchecked.
int IndexOf(const std::vector<CGDPLine*>& lines, const CGDPLine* line) {
    const auto it = std::find(lines.begin(), lines.end(), line);
    return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
}

// The two lists run in parallel, entry i of polys being the shape of lines[i], so both must lose
// the same index. The second check covers a shorter polyline list.
void RemoveAt(std::vector<CGDPLine*>& lines, std::vector<CPointList>& polys, int index) {
    if (index < 0 || index >= static_cast<int>(lines.size())) return;
    lines.erase(lines.begin() + index);
    if (index < static_cast<int>(polys.size())) polys.erase(polys.begin() + index);
}
}  // namespace

CTTransferDart::CTTransferDart() {
    CTTransferDart::Reset();
}

void CTTransferDart::Reset() {
    CTKSTool::Reset();
    m_TransferLines.clear();
    m_ChainLines.clear();
    m_NewDartLines.clear();
    m_TransferPolys.clear();
    m_NewDartPolys.clear();
    m_ChainPolys.clear();
    // A negative size means none is chosen yet. The next mouse move sets the base size, and
    // WorkPolyline and Finish fall back to it themselves.
    m_nWorkSize = -1;
    m_nEqualCount = 0;
    m_ptApex = CPoint(0, 0);
    m_pStartSide = m_pEndSide = nullptr;
    m_StartPoly.RemoveAll();
    m_EndPoly.RemoveAll();
    m_bFullTransfer = 1;
    m_bApexPicked = 0;
    m_bMoveDartTip = 1;
    m_Elements.clear();
    m_Preview.clear();
    // Negative tolerances are worked out again at the next mouse move, from the units then in
    // force.
    m_dFitTol = m_dMatchTol = -1.0;
    m_dDartSin = m_dDartCos = 0.0;
    m_Hover.Clear();
}

void CTTransferDart::Activate() {
    CTKSTool::Activate();
}

void CTTransferDart::Deactivate() {
    CTKSTool::Deactivate();
}

int CTTransferDart::Units() const {
    return StyleUnitsPerMM();
}

CPointList CTTransferDart::WorkPolyline(CGDPLine* line) const {
    CPointList poly;
    if (line) line->BuildSizePolyline(m_nWorkSize < 0 ? StyleBaseSize() : m_nWorkSize, &poly);
    return poly;
}

// A pick on a line that belongs to a piece gives null, so only drafting lines reach the steps.
// Callers read null as a click on nothing usable.
CGDPLine* CTTransferDart::PickedLine() const {
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind == PICK_ELEMENT) return dynamic_cast<CGDPLine*>(pick.m_pElement);
    if (IsOnLinePick(pick.m_nKind) && !pick.m_pPiece) return pick.m_Line1.m_pLine;
    return nullptr;
}

// Must follow every change of step, which is why OnMouseMove calls it each time. Points are let
// through only at step 2, the one step where a click can name the apex.
void CTTransferDart::SetFilter() {
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_DRAFTING;
    state.m_nSizeFilter = m_nWorkSize;
    state.m_nElementKinds = 2;
    switch (m_nStep) {
    case 0:
    case 1:
        state.m_nDetailMask = PD_FREE | PD_ELEMENT;
        break;
    case 2:
        state.m_nDetailMask = PD_FREE | PD_POINT | PD_ELEMENT;
        break;
    default:
        state.m_nDetailMask = PD_ELEMENT;
        break;
    }
}

int CTTransferDart::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorTransferDart);
    m_ptCursor = pt;
    m_ptBoxEnd = pt;
    if (m_nWorkSize < 0) m_nWorkSize = StyleBaseSize();
    // Both tolerances are lengths in model units: with 40 units per mm, for instance, this one is
    // 2 and the next 4.
    if (m_dFitTol < 0.0) m_dFitTol = 0.05 * Units();
    if (m_dMatchTol < 0.0) m_dMatchTol = 0.1 * Units();
    SetFilter();
    // Keys typed before the last step are thrown away, so the count can only come from what is
    // typed at step 4.
    if (m_nStep <= 3) m_strTyped.clear();
    // Until a box is being drawn its start follows the cursor, so the box opens with no extent at
    // the place of the click.
    if (!m_bBoxPick) m_ptBoxStart = pt;
    // Ctrl at the last step asks for a share of the dart; it must not stop the pick.
    if (m_nStep == 4) flags &= ~MK_CONTROL;
    const int result = CTKSTool::OnMouseMove(flags, pt);
    m_Hover = m_bBoxPick ? CPickInfo() : m_PickState.m_Pick;
    ClearCursorTexts();
    if (m_nStep == 4 && GetStyle()) {
        const CPoint at = GetStyle()->ScreenToModel(pt);
        // Typed digits show highlighted while they are still pending. Once Enter has turned them
        // into a count, the other branch shows that count plainly.
        if (m_nEqualCount == 0 && !m_strTyped.empty()) {
            CCursorText text(at, LoadResString(kTextEqualCount) + m_strTyped);
            text.m_bHighlight = 1;
            SetCursorText(at.x, at.y, text);
        } else if (m_nEqualCount > 0) {
            SetCursorText(at.x, at.y, CCursorText(at, LoadResString(kTextEqualCount) + std::to_string(m_nEqualCount).substr(0, 10)));
        }
    }
    static const UINT prompts[] = {kPromptTransferLines, kPromptNewDartLines, kPromptStartOrApex, kPromptStartSide,
                                   kPromptEndSide};
    if (m_nStep >= 0 && m_nStep <= 4) SetPrompt(prompts[m_nStep]);
    RedrawToolGraphics();
    return result;
}

// Replays the last move so that filter, prompt, hover and graphics match the state a click has
// just changed. The button flags are removed so that the replay counts as a plain move.
void CTTransferDart::RerunMove(UINT flags) {
    OnMouseMove(flags & ~(MK_LBUTTON | MK_RBUTTON), m_ptCursor);
}

// A second click on a picked line takes it out again. The polyline is stored at the pick, in the
// working size, and Draw and the later steps use that copy.
void CTTransferDart::ToggleLine(std::vector<CGDPLine*>& lines, std::vector<CPointList>& polys, CGDPLine* line) {
    const int at = IndexOf(lines, line);
    if (at >= 0) {
        RemoveAt(lines, polys, at);
        return;
    }
    lines.push_back(line);
    polys.push_back(WorkPolyline(line));
}

// Unlike a click, a box only adds: a line already picked stays picked. Elements that are not lines
// are passed over, and the box's list is emptied for the next one.
void CTTransferDart::AddBoxed(std::vector<CGDPLine*>& lines, std::vector<CPointList>& polys) {
    for (CGDPPrimitive* e : m_BoxElements) {
        auto* line = dynamic_cast<CGDPLine*>(e);
        if (!line || IndexOf(lines, line) >= 0) continue;
        lines.push_back(line);
        polys.push_back(WorkPolyline(line));
    }
    m_BoxElements.clear();
}

void CTTransferDart::SetStartSide(CGDPLine* line) {
    m_pStartSide = line;
    m_StartPoly = WorkPolyline(line);
    // The closing side cannot also be a line along which the new dart opens, so it leaves that
    // list if it was picked there.
    RemoveAt(m_NewDartLines, m_NewDartPolys, IndexOf(m_NewDartLines, line));
}

// A count already set with Enter wins over text typed after it. The text is read here only while
// the count is 0.
void CTTransferDart::TakeTypedCount() {
    if (m_nEqualCount != 0 || m_strTyped.empty()) return;
    SetCountFromTyped();
}

void CTTransferDart::SetCountFromTyped() {
    const long long typed = TypedCountSize(m_strTyped);
    m_strTyped.clear();
    // "4" and "-4" both give 4, while "1", "150" and an empty text give 0, no split. Enter with
    // nothing typed therefore clears an earlier count.
    m_nEqualCount = typed == 1 || typed > kMaxEqualCount ? 0 : static_cast<int>(typed);
}

int CTTransferDart::OnConfirm() {
    if (m_nStep == 4) {
        // Enter sets the count again from what was typed since.
        SetCountFromTyped();
        RerunMove(0);
    }
    return CTKSTool::OnConfirm();
}

int CTTransferDart::OnLButtonDown(UINT flags, CPoint pt) {
    // The move runs first so that the pick read below belongs to the point clicked, under the
    // current step's filter.
    OnMouseMove(flags, pt);
    CGDPLine* line = PickedLine();
    switch (m_nStep) {
    case 0:
    case 1:
        if (line) ToggleLine(m_nStep == 0 ? m_TransferLines : m_NewDartLines, m_nStep == 0 ? m_TransferPolys : m_NewDartPolys, line);
        else {
            // A click that hits no line starts a box, which the button's release closes and adds
            // to the list of the same step.
            m_bBoxPick = 1;
            m_ptBoxStart = m_ptBoxEnd = pt;
        }
        break;
    case 2:
        if (m_PickState.m_Pick.m_nKind == PICK_POINT && m_PickState.m_Pick.m_pPoint) {
            m_ptApex = m_PickState.m_Pick.m_pPoint->GetPos(m_nWorkSize);
            m_bApexPicked = 1;
            m_nStep = 3;
        } else if (line) {
            SetStartSide(line);
            // With a line picked straight away the apex step is skipped. The flag records that the
            // user gave no apex, and Draw then leaves out its dot at step 4.
            m_bApexPicked = 0;
            m_nStep = 4;
        }
        break;
    case 3:
        if (line) {
            SetStartSide(line);
            m_strTyped.clear();
            m_nStep = 4;
        }
        break;
    case 4:
        // Returns without the replay below, because Transfer has already replayed the move where
        // that is wanted.
        if (PickEndSide(flags, false)) return 1;
        break;
    default:
        break;
    }
    RerunMove(flags);
    return 1;
}

int CTTransferDart::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    if (m_bBoxPick && m_nStep <= 1) {
        m_bBoxPick = 0;
        if (m_nStep == 0) AddBoxed(m_TransferLines, m_TransferPolys);
        else AddBoxed(m_NewDartLines, m_NewDartPolys);
    }
    // The second move runs with the box closed, so the hover, which is blank during a box, comes
    // back at once.
    OnMouseMove(flags, pt);
    return 1;
}

int CTTransferDart::OnRButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    switch (m_nStep) {
    case 0:
        // With nothing picked yet the right click is left to the base class. Otherwise it ends the
        // picking of lines to turn.
        if (m_TransferLines.empty()) return CTKSTool::OnRButtonDown(flags, pt);
        m_bBoxPick = 0;
        m_nStep = 1;
        break;
    case 1:
        // A right click does nothing here until at least one new dart line is picked, so step 2 is
        // not reached without one this way.
        if (!m_NewDartLines.empty()) {
            m_bBoxPick = 0;
            m_nStep = 2;
        }
        break;
    case 4:
        if (PickEndSide(flags, true)) return 1;
        break;
    default:
        break;
    }
    RerunMove(flags);
    return 1;
}

int CTTransferDart::OnRButtonUp(UINT, CPoint) {
    return 1;
}

bool CTTransferDart::PickEndSide(UINT flags, bool keepTip) {
    CGDPLine* line = PickedLine();
    // The closing side cannot serve as its own opposite side. False tells the caller that nothing
    // ran, and it only replays the move.
    if (!line || line == m_pStartSide) return false;
    // Set before Transfer, which runs the whole computation in the same call.
    if (keepTip) m_bMoveDartTip = 0;
    m_pEndSide = line;
    Transfer(flags);
    return true;
}

void CTTransferDart::Transfer(UINT flags) {
    // The limit is tested before the step changes, so that a refusal can take back the end side
    // and the tip choice and leave step 4 as it was. A typed 150 stops here; a typed 1 goes on as
    // no split.
    if (m_nEqualCount == 0 && !m_strTyped.empty()) {
        const long long typed = TypedCountSize(m_strTyped);
        if (typed > kMaxEqualCount) {
            // Refused: the count is typed again, the step stays.
            m_strTyped.clear();
            m_pEndSide = nullptr;
            m_bMoveDartTip = 1;
            RerunMove(flags);
            return;
        }
    }
    // Working for the pen, the tool hands the prompt and the cursor back when it is done.
    const bool helper = GetOwner() != nullptr;
    m_EndPoly = WorkPolyline(m_pEndSide);
    // Step 5 is set before the computation so that redraws from here on, also those under the
    // dialog, show the preview instead of the picks.
    m_nStep = 5;
    TakeTypedCount();
    // On failure Compute has already reset the tool, so only the display needs refreshing.
    if (!Compute()) {
        if (!helper) RerunMove(flags);
        return;
    }
    if (flags & MK_CONTROL) {
        m_bFullTransfer = 0;
        if (RunDialog() == IDOK) Finish();
        else Reset();
    } else {
        m_bFullTransfer = 1;
        // The closing side's outer end is sent to the outer end of the other side, so the two legs
        // meet and the old dart closes wholly.
        ApplyTargetPoint(m_EndPoly.GetTail());
        Finish();
    }
    if (!helper) RerunMove(flags & ~MK_CONTROL);
}

int CTTransferDart::RunDialog() {
    CTransferDartDlg dlg(this, Units());
    dlg.m_ptApex = m_ptApex;
    dlg.m_ptStartLegEnd = m_StartPoly.GetTail();
    dlg.m_ptEndLegEnd = m_EndPoly.GetTail();
    dlg.m_ptTarget = m_EndPoly.GetTail();
    dlg.m_nMode = 0;
    // Gives the dialog a preview to open on, the full transfer. Later targets arrive through the
    // same ApplyTargetPoint, and Finish builds from the last preview made.
    ApplyTargetPoint(m_EndPoly.GetTail());
    RedrawToolGraphics();
    return dlg.DoModal();
}

void CTTransferDart::Finish() {
    CGStyle* style = GetStyle();
    // Worked out before Reset empties the preview, because the choice of redraw at the end still
    // needs it. Without a style or a preview nothing is changed and no undo entry is made.
    const bool changes = style && !m_Preview.empty();
    if (changes) {
        SaveUndo();
        const int size = m_nWorkSize < 0 ? StyleBaseSize() : m_nWorkSize;
        auto addLine = [&](const CPointList& keys, int type) {
            if (keys.GetCount() < 2) return;
            CGDCtrlPointList nodes;
            BuildCtrlPoints(size, nullptr, keys, type, &nodes);
            // Merging nodes that coincide can leave a single one, for a part whose points all fall
            // together. No line is made then, so the nodes are deleted here.
            MergeDuplicateNodes(&nodes);
            if (nodes.GetCount() < 2) {
                for (CGDCtrlPoint* n : nodes) delete n;
                return;
            }
            AddLineOnNodes(nullptr, nodes, 0, 1);
        };
        for (const CTDElement& e : m_Preview) {
            for (int i = 0; i < e.m_MovedPartKeys.GetSize(); ++i) {
                // The first part with fewer than two points ends the list: with sizes 5, 3, 0, 4
                // only the first two become lines. A part without a stored type is made straight.
                if (e.m_MovedPartKeys[i].GetCount() < 2) break;
                addLine(e.m_MovedPartKeys[i], i < static_cast<int>(e.m_PartTypes.size()) ? e.m_PartTypes[i] : SEG_STRAIGHT);
            }
            addLine(e.m_LegKeys, e.m_LegType);
            addLine(e.m_MovedLegKeys, e.m_LegType);
            for (int i = 0; i < e.m_ExtraKeys.GetSize(); ++i) {
                if (e.m_ExtraKeys[i].GetCount() < 2) break;
                addLine(e.m_ExtraKeys[i], i < static_cast<int>(e.m_ExtraTypes.size()) ? e.m_ExtraTypes[i] : SEG_STRAIGHT);
            }
        }
        // What does not turn is made again from the parts no element took.
        auto remake = [&](std::vector<CGDPLine*>& lines, std::vector<CPointList>& polys) {
            for (std::size_t i = 0; i < lines.size() && i < polys.size(); ++i)
                if (lines[i] && polys[i].GetCount() >= 2) NewLineFromPart(size, lines[i], polys[i]);
        };
        // Entries can be null for an equal split, and a line may already have gone with another
        // list, so each is looked up in the style before it is deleted.
        auto drop = [&](std::vector<CGDPLine*>& lines, std::vector<CPointList>& polys) {
            for (CGDPLine* line : lines)
                if (line && style->FindCtrlPoint(line)) style->DeleteCtrlPoint(line);
            lines.clear();
            polys.clear();
        };
        // Remaking comes before dropping because NewLineFromPart is given the old line. The new
        // dart lines are dropped without being remade; their legs were added from the preview
        // above.
        remake(m_ChainLines, m_ChainPolys);
        drop(m_ChainLines, m_ChainPolys);
        drop(m_NewDartLines, m_NewDartPolys);
        remake(m_TransferLines, m_TransferPolys);
        drop(m_TransferLines, m_TransferPolys);
        if (m_pStartSide && style->FindCtrlPoint(m_pStartSide)) style->DeleteCtrlPoint(m_pStartSide);
        const CTDElement& first = m_Preview.front();
        // After a partial transfer the first moved part starts away from where it was, so a
        // straight line ties its start to the apex. With an equal split the line runs towards the
        // apex and is left out when both points coincide.
        if (!m_bFullTransfer && first.m_MovedPartKeys.GetSize() > 0 && !first.m_MovedPartKeys[0].IsEmpty()) {
            const CPoint moved = first.m_MovedPartKeys[0].GetHead();
            if (m_nEqualCount == 0) addLine(CPointList{m_ptApex, moved}, SEG_STRAIGHT);
            else if (moved != m_ptApex) addLine(CPointList{moved, m_ptApex}, SEG_STRAIGHT);
        }
        // Searches from the back for the last element that is not active and stops there, whether
        // or not it needs a line. The line is added only when that element's leg does not start at
        // the apex.
        for (auto it = m_Preview.rbegin(); it != m_Preview.rend(); ++it) {
            if (it->m_Active) continue;
            if (!it->m_LegKeys.IsEmpty() && it->m_LegKeys.GetHead() != m_ptApex)
                addLine(CPointList{m_ptApex, it->m_LegKeys.GetHead()}, SEG_STRAIGHT);
            break;
        }
        CTKSTool::Finish();
    }
    Reset();
    SetPrompt(kPromptBlank);
    if (changes) Redraw();
    else RedrawToolGraphics();
}

void CTTransferDart::Cancel() {
    CTKSTool::Cancel();
    RedrawToolGraphics();
}

int CTTransferDart::UndoStep() {
    if (m_bBoxPick) {
        m_bBoxPick = 0;
        m_BoxElements.clear();
    } else if (m_nStep == 0) {
        if (!m_TransferLines.empty()) RemoveAt(m_TransferLines, m_TransferPolys, static_cast<int>(m_TransferLines.size()) - 1);
        else Reset();
    } else if (m_nStep == 1) {
        if (!m_NewDartLines.empty()) {
            RemoveAt(m_NewDartLines, m_NewDartPolys, static_cast<int>(m_NewDartLines.size()) - 1);
        } else {
            // With no new dart line left, the step goes back and the same call also takes off the
            // last line to turn. The recursion is one level deep, since step 0 does not call
            // again.
            m_nStep = 0;
            return UndoStep();
        }
    }
    OnMouseMove(0, m_ptCursor);
    return 1;
}

int CTTransferDart::CanUndoStep() {
    return m_nStep > 0 || m_bBoxPick || !m_TransferLines.empty() ? 1 : 0;
}

void CTTransferDart::StartFromPen(const std::vector<CGDPLine*>& transferLines, CGDPLine* newDartLine, int workSize) {
    // The size must be set before the lists are filled, because WorkPolyline builds each shape in
    // it.
    m_nWorkSize = workSize;
    m_NewDartLines.clear();
    m_NewDartPolys.clear();
    m_TransferLines.clear();
    m_TransferPolys.clear();
    if (newDartLine) {
        m_NewDartLines.push_back(newDartLine);
        m_NewDartPolys.push_back(WorkPolyline(newDartLine));
    }
    for (CGDPLine* line : transferLines) {
        // Null entries and repeats are skipped. A repeat would otherwise be turned and remade
        // twice.
        if (!line || IndexOf(m_TransferLines, line) >= 0) continue;
        m_TransferLines.push_back(line);
        m_TransferPolys.push_back(WorkPolyline(line));
    }
    // The tool starts as if the first right click had been made. If a new dart line was given, the
    // next right click leads on to the closing side.
    m_nStep = 1;
}

void CTTransferDart::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!style) return;
    const float width = ToolLineWidth();
    auto drawAll = [&](const std::vector<CPointList>& polys, COLORREF colour) {
        for (const CPointList& p : polys) DrawPointList(nullptr, dc, p, 0, width, colour);
    };
    auto hoverLine = [&](COLORREF colour) {
        if (m_Hover.m_nKind == PICK_ELEMENT) HighlightDraftElement(dc, m_Hover.m_pElement, colour);
    };
    auto apexDot = [&] { DrawDotMark(nullptr, dc, m_ptApex.x, m_ptApex.y, g_MarkColor1, g_PointDotSize); };
    switch (m_nStep) {
    case 0:
        drawAll(m_TransferPolys, g_MarkColor1);
        if (m_bBoxPick) {
            for (CGDPPrimitive* e : m_BoxElements) HighlightDraftElement(dc, e, g_MarkColor1);
            DrawBoxOutline(dc, width, g_MarkColor1);
        }
        hoverLine(g_MarkColor1);
        break;
    case 1:
        drawAll(m_TransferPolys, g_MarkColor1);
        if (m_bBoxPick) {
            for (CGDPPrimitive* e : m_BoxElements) HighlightDraftElement(dc, e, g_MarkColor2);
            DrawBoxOutline(dc, width, g_MarkColor2);
        }
        drawAll(m_NewDartPolys, g_MarkColor2);
        hoverLine(g_MarkColor2);
        break;
    case 2:
    case 3:
        drawAll(m_TransferPolys, g_MarkColor1);
        drawAll(m_NewDartPolys, g_MarkColor2);
        if (m_nStep == 3) apexDot();
        hoverLine(g_MarkColor3);
        if (m_Hover.m_nKind == PICK_POINT) {
            DrawDotMark(nullptr, dc, m_Hover.m_pt.x, m_Hover.m_pt.y, g_MarkColor1, g_PointDotSize);
            DrawXMark(nullptr, dc, m_Hover.m_pt.x, m_Hover.m_pt.y, g_MarkColor1, g_PointMarkSize2);
        }
        break;
    case 4:
        drawAll(m_TransferPolys, g_MarkColor1);
        drawAll(m_NewDartPolys, g_MarkColor2);
        if (m_bApexPicked) apexDot();
        DrawPointList(nullptr, dc, m_StartPoly, 0, width, g_MarkColor3);
        // The closing side is not highlighted under the cursor, matching PickEndSide, which
        // refuses it.
        if (m_Hover.m_nKind == PICK_ELEMENT && m_Hover.m_pElement != m_pStartSide) hoverLine(kMagenta);
        DrawCursorTexts(dc);
        break;
    case 5:
        for (const CTDElement& e : m_Preview) e.Draw(dc, 0, width, g_MarkColor1, style->GetViewport());
        apexDot();
        break;
    default:
        break;
    }
}
