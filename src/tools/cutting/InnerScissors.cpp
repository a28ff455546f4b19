// The inner-contour tool: the three working modes (choosing a piece, its
// assistant lines, structure lines over it), the inner border made straight
// from whole assistant lines or, for parts of them, through hidden drafting
// copies, and the filled contour.
#include "tools/cutting/InnerScissors.h"

#include "geometry/PointListOps.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/ToolCatalog.h"
#include "tools/cutting/ContourLines.h"
#include "tools/cutting/PieceBuilder.h"

#include <algorithm>

namespace {

// Node types outside these four give 0, so a caller gets a defined value for an unknown node too.
int CtrlTypeOfNode(int nodeType) {
    switch (nodeType) {
    case NODE_CORNER: return CPT_CORNER;
    case NODE_CURVE: return CPT_CURVE;
    case NODE_CURVE_NATURAL: return CPT_FREE_CURVE;
    case NODE_ARC: return CPT_ARC;
    default: return 0;
    }
}

}  // namespace

void CTInnerScissors::Reset() {
    m_nWorkMode = kModeChoosing;
    m_PieceOutline.RemoveAll();
    CTScissors_R::Reset();
}

// Clicking a line twice leaves the picks as they were. The contour is searched again after either
// change, because the fill and the right click work from the last one found. A null line changes
// nothing.
void CTInnerScissors::ToggleLine(CGDPLine* line) {
    if (!line) return;
    const auto it = std::find(m_PickedLines.begin(), m_PickedLines.end(), line);
    if (it != m_PickedLines.end()) m_PickedLines.erase(it);
    else m_PickedLines.push_back(line);
    FindContour();
}

bool CTInnerScissors::EnterStructureMode() {
    CGPPrimitive* found = nullptr;
    // The mode and the outline change only once a border has been found in the base size. On false
    // both are as before, and the callers decide whether to reset.
    if (!m_LastPiece || !m_LastPiece->FindInSize(StyleBaseSize(), PK_BORDER, &found)) return false;
    auto* border = dynamic_cast<CGPCurve*>(found);
    if (!border) return false;
    m_PieceOutline.RemoveAll();
    border->GetPolyline(StyleBaseSize(), &m_PieceOutline);
    if (!m_PieceOutline.IsEmpty() && m_PieceOutline.GetTail() != m_PieceOutline.GetHead())
        m_PieceOutline.AddTail(m_PieceOutline.GetHead());
    m_nWorkMode = kModeStructure;
    return true;
}

// The filters must match the working mode before the base handles the move, because the button
// handlers call this first and then read m_Pick for their own point.
int CTInnerScissors::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorInnerScissors);
    m_ptLastMouse = pt;
    CPickState& state = m_PickState;
    state.m_nSizeFilter = StyleBaseSize();
    // Cleared on each move, since assistant mode limits picking to one piece and that limit must
    // not last into the other modes.
    state.m_pPieceFilter = nullptr;
    switch (m_nWorkMode) {
    case kModeStructure:
        state.m_nKindMask = PICK_AREA_DRAFTING;
        state.m_nDetailMask = PD_ELEMENT;
        state.m_nElementKinds = 2;
        break;
    case kModeAssistant:
        state.m_nKindMask = PICK_AREA_PIECES;
        state.m_nDetailMask = PD_PIECE_ELEMENT;
        state.m_nPieceKinds = PK_ASSISTANT_CURVE;
        state.m_pPieceFilter = m_LastPiece;
        break;
    default:
        state.m_nKindMask = PICK_AREA_PIECES;
        // Here a free spot inside a piece counts as well as an assistant line: OnLButtonDown takes
        // it as the choice of that piece.
        state.m_nDetailMask = PD_PIECE_ELEMENT | PD_FREE;
        state.m_nPieceKinds = PK_ASSISTANT_CURVE;
        break;
    }
    const int found = CTKSTool::OnMouseMove(flags, pt);
    SetPrompt(kPromptInnerScissors);
    RedrawToolGraphics();
    return found;
}

int CTInnerScissors::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo pick = m_PickState.m_Pick;
    // A box already begun keeps its first corner, so a second press does not move it.
    auto startBox = [&] {
        if (m_bBoxPick) return;
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
    };
    auto* assistant = pick.m_nKind == PICK_PIECE_ELEMENT ? dynamic_cast<CGAssistantCurve*>(pick.m_pHost) : nullptr;
    switch (m_nWorkMode) {
    case kModeStructure:
        if (auto* line = pick.m_nKind == PICK_ELEMENT ? dynamic_cast<CGDPLine*>(pick.m_pElement) : nullptr)
            ToggleLine(line);
        else startBox();
        // With no box begun and no line left, for example after a click that dropped the last
        // picked line, there is nothing to work on and the tool goes back to choosing.
        if (!m_bBoxPick && m_PickedLines.empty()) Reset();
        break;
    case kModeAssistant:
        if (assistant) ToggleLine(assistant->GetLine());
        else startBox();
        if (!m_bBoxPick && m_PickedLines.empty()) Reset();
        break;
    default:
        // The first assistant line picked also fixes the piece: from the next move on, only that
        // piece's assistant lines can be hit.
        if (assistant && assistant->GetLine()) {
            m_PickedLines.push_back(assistant->GetLine());
            FindContour();
            m_LastPiece = assistant->GetPattern();
            m_nWorkMode = kModeAssistant;
        } else if (pick.m_nKind == PICK_FREE && pick.m_pPiece && !m_bBoxPick) {
            // The press chooses the piece and starts a box at once. If it is released with no line
            // picked, OnLButtonUp turns to structure lines instead.
            startBox();
            m_LastPiece = pick.m_pPiece;
            m_nWorkMode = kModeAssistant;
        }
        break;
    }
    RedrawToolGraphics();
    return 1;
}

int CTInnerScissors::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    bool appended = false;
    // Unlike a click, a box only adds: a line already picked stays picked. Elements that are not
    // lines arrive here as null and are passed over.
    auto add = [&](CGDPLine* line) {
        if (!line || std::find(m_PickedLines.begin(), m_PickedLines.end(), line) != m_PickedLines.end()) return;
        m_PickedLines.push_back(line);
        appended = true;
    };
    if (m_bBoxPick && m_nWorkMode == kModeStructure) {
        for (CGDPPrimitive* element : m_BoxElements) add(dynamic_cast<CGDPLine*>(element));
    } else if (m_bBoxPick && m_nWorkMode == kModeAssistant) {
        // Lines of other pieces in the box are left out, because the inner border is built in a
        // single piece, the owner of the contour's first line.
        for (CGPPrimitive* primitive : m_BoxPrimitives)
            if (auto* assistant = dynamic_cast<CGAssistantCurve*>(primitive);
                assistant && assistant->GetPattern() == m_LastPiece)
                add(assistant->GetLine());
    }
    // One search after the whole box, not one per line.
    if (appended) {
        FindContour();
    } else if (m_PickedLines.empty() && m_bBoxPick) {
        // A click on the piece without dragging: its structure lines.
        if (!EnterStructureMode()) Reset();
    }
    m_bBoxPick = 0;
    RedrawToolGraphics();
    return 1;
}

int CTInnerScissors::OnRButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    CGStyle* style = GetStyle();
    switch (m_nWorkMode) {
    case kModeStructure:
        if (!m_ContourParts.empty()) {
            MakePiece(flags, 2);
            Finish();
            return 1;
        }
        Reset();
        CTKSTool::OnRButtonDown(flags, pt);
        break;
    case kModeAssistant:
        // Without a closed contour there is nothing to build, so the picks are dropped and the
        // click goes on to the base tool.
        if (m_ContourParts.empty() || !style) {
            Reset();
            CTKSTool::OnRButtonDown(flags, pt);
            break;
        }
        {
            CContourParts contour = m_ContourParts;
            if (contourlines::UsesWholeLines(contour, style->GetUnitsPerMM())) {
                SaveUndo();
                MakeInnerBorderFromLines(contour);
            } else {
                // One entry before the hidden copies exist, so that undo
                // gives the style without them.
                SaveUndo();
                // Kept apart from the member because the contour is searched again on the copies
                // below, while the original lines are still needed for the deletion at the end.
                const CContourParts original = m_ContourParts;
                const CContourParts copies = contourlines::CopyLinesToDrafting(style, original);
                // The copies take the place of the picks, so that the new search and MakePiece
                // work on drafting lines instead of the piece's own assistant lines.
                m_PickedLines.clear();
                for (const CLineRef& copy : copies) m_PickedLines.push_back(copy.m_pLine);
                FindContour();
                MakePiece(flags, 2, 0);
                // Both sets are deleted after MakePiece, which still needs the copies as the
                // source of its contour.
                contourlines::DeleteContourLines(style, original);
                contourlines::DeleteContourLines(style, copies);
            }
        }
        Finish();
        return 1;
    default: {
        // A right click with no piece chosen takes the one under the cursor. If there is none
        // either, the tool resets and the click goes to the base.
        if (!m_LastPiece) m_LastPiece = m_PickState.m_Pick.m_pPiece;
        if (m_LastPiece) {
            if (!EnterStructureMode()) {
                Reset();
                return 0;
            }
            g_PatternSelection.SelectOnly(m_LastPiece);
            if (g_ToolHost) g_ToolHost->RedrawBars();
        } else {
            Reset();
        }
        if (!m_LastPiece && m_PickedLines.empty()) CTKSTool::OnRButtonDown(flags, pt);
        break;
    }
    }
    m_bBoxPick = 0;
    RedrawToolGraphics();
    return 1;
}

void CTInnerScissors::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

void CTInnerScissors::Finish() {
    CTKSTool::Finish();
    Reset();
    Redraw();
}

// Takes back one thing at a time: an open box first, then the last picked line. With neither, the
// whole tool resets.
int CTInnerScissors::UndoStep() {
    if (m_bBoxPick) {
        m_bBoxPick = 0;
    } else if (m_PickedLines.empty()) {
        Reset();
    } else {
        m_PickedLines.pop_back();
        FindContour();
    }
    // The last move is played again so that the pick filters and the hover fit the mode and picks
    // left after the step.
    OnMouseMove(0, m_ptLastMouse);
    return 1;
}

int CTInnerScissors::CanUndoStep() { return m_nStep > 0 || m_bBoxPick || !m_PickedLines.empty() ? 1 : 0; }

void CTInnerScissors::MakeInnerBorderFromLines(const CContourParts& contour) {
    CGStyle* style = GetStyle();
    // The first part's line decides the piece. Without a line there, or a line without an owner
    // piece, nothing is changed.
    CGPattern* piece = !contour.empty() && contour.front().m_pLine ? contour.front().m_pLine->GetOwnerPattern() : nullptr;
    if (!style || !piece) return;
    const int s = style->GetBaseSizeIndex();
    auto* inner = new CGInnerBorder(piece);
    piece->AddPrimitive(inner);
    piece->AddToSize(-1, inner);
    std::vector<CCtrlPointList> lists;
    for (const CLineRef& part : contour) {
        if (!part.m_pLine) continue;
        CGDCtrlPointList nodes;
        part.m_pLine->GetNodes(&nodes);
        std::vector<CGDCtrlPoint*> run;
        // Nodes without a design point are left out, since the end positions compared below are
        // read from those points.
        for (CGDCtrlPoint* node : nodes)
            if (node && node->m_pPoint) run.push_back(node);
        if (run.empty()) continue;
        const CPoint a = run.front()->m_pPoint->GetPos(s), b = run.back()->m_pPoint->GetPos(s);
        const CPoint h = part.m_Polyline.IsEmpty() ? a : part.m_Polyline.GetHead();
        // The line runs against the loop: its nodes taken backwards, each
        // node's tangents changing places.
        const bool reversed = ExactDistance(h, b) < ExactDistance(h, a);
        if (reversed) std::reverse(run.begin(), run.end());
        CCtrlPointList list;
        for (CGDCtrlPoint* node : run) {
            auto* cp = new CGPCtrlPoint(inner);
            cp->m_nType = CtrlTypeOfNode(node->m_nType);
            // The design point itself is shared, not copied, so the border has the line's
            // positions in the other sizes as well as in the base size.
            cp->m_pPoint = node->m_pPoint;
            cp->m_pStartTangent = reversed ? node->m_pEndTangent : node->m_pStartTangent;
            cp->m_pEndTangent = reversed ? node->m_pStartTangent : node->m_pEndTangent;
            cp->m_bGrading = node->m_nGrading;
            cp->m_nFlagB = node->m_nSectionMode;
            list.AddTail(cp);
        }
        lists.push_back(list);
    }
    CCtrlPointList joined;
    // Neighbouring lists meet in the same place, so the join drops the second point of each
    // meeting and keeps its tangents.
    piece::JoinCtrlPoints(lists, &joined, style->GetUnitsPerMM());
    inner->SetCtrlPoints(joined, GetSeamLineFlag(inner) ? 1 : 0);
    for (int size = 0; size < style->GetSizeCount(); ++size) inner->Rebuild(size);
    inner->MakeCounterClockwise();
    // Last, because the nodes and points used above are read from these lines.
    contourlines::DeleteContourLines(style, contour);
}

void CTInnerScissors::Draw(CDC* dc) {
    const float width = g_LineThickness + 1.0f;
    const int base = StyleBaseSize();
    // The box itself is drawn by the base.
    if (m_bBoxPick) {
        for (CGDPPrimitive* element : m_BoxElements) HighlightDraftElement(dc, element, g_MarkColor1);
        for (CGPPrimitive* primitive : m_BoxPrimitives) HighlightPrimitive(dc, primitive, base, false, g_MarkColor1);
    }
    // Assistant lines lie in their piece's frame and are drawn through it. Structure lines already
    // lie in the drafting's frame and need no piece.
    CGPattern* frame = m_nWorkMode == kModeAssistant ? m_LastPiece : nullptr;
    for (CGDPLine* line : m_PickedLines) {
        CPointList polyline;
        line->BuildSizePolyline(base, &polyline);
        DrawPointList(frame, dc, polyline, 0, width, g_MarkColor1);
    }
    // Four points are the smallest closed outline: three corners and the first one again.
    if (m_nWorkMode == kModeStructure && m_LastPiece && m_PieceOutline.GetCount() >= 4)
        DrawPointList(nullptr, dc, m_PieceOutline, 0, width, g_MarkColor3);
    CTKSTool::Draw(dc);
}

void CTInnerScissors::DrawContourFill(CDC* dc) {
    // The outline repeats its first point, so three points or fewer enclose no area.
    if (m_ContourOutline.GetCount() <= 3) return;
    CPointList shown;
    // A contour of assistant lines is in the piece's coordinates and is moved point by point to
    // where the piece is shown.
    if (m_nWorkMode == kModeAssistant && m_LastPiece) {
        for (const CPoint& p : m_ContourOutline) shown.AddTail(PatternToWorkPoint(m_LastPiece, p.x, p.y));
    } else {
        shown = m_ContourOutline;
    }
    DrawFilledPointList(nullptr, dc, shown, 0, ToolLineWidth(), g_MarkColor3, g_MarkColor4);
}
