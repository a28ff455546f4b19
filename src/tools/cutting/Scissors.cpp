// The scissors tool: picking, the contour, the cut and the hand-overs.
#include "tools/cutting/Scissors.h"
#include "tools/cutting/Trace.h"

#include "model/elements/GDPLine.h"
#include "model/elements/GStyle.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPattern.h"
#include "model/kinds/GAssistantCurve.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/PieceInfoDlg.h"
#include "tools/cutting/Completion.h"
#include "tools/cutting/InnerScissors.h"
#include "tools/cutting/CuttingShared.h"
#include "tools/cutting/PieceBuilder.h"
#include "tools/cutting/PieceLinesScissors.h"
#include "tools/cutting/RegionScissors.h"

#include "geometry/Offsets.h"

#include <algorithm>

namespace {

using cutting::kCursorScissors;
// Before a line is picked: free place, points, crossings, whole design
// elements, piece lines (also caught by the box); afterwards only lines and
// the free place, so that the hand-overs happen only with nothing picked.
constexpr int kDetailNothingPicked = PD_FREE | PD_POINT | PD_CROSSING | PD_ELEMENT | PD_PIECE_ELEMENT | PD_SEGMENTS;
constexpr int kDetailLinesPicked = PD_FREE | PD_ELEMENT;
constexpr int kElementLines = 2;
constexpr int kPieceLineKinds = 0x203;  // borders, inner borders, assistant curves

// The view's objects of the scissors variants, activated with this tool.
constexpr const char* kVariants[] = {"CTScissors_P", "CTScissors_M", "CTScissors_A", "CTScissors_I"};

// Null without a tool host, so callers have to test the result.
CTKSTool* ViewTool(const char* className) { return g_ToolHost ? g_ToolHost->GetToolByClass(className) : nullptr; }

// The piece builder takes a plain function and a context pointer; MakePiece passes the tool itself
// as that context.
void SaveUndoOf(void* tool) { static_cast<CTKSTool*>(tool)->SaveUndo(); }

}  // namespace

CTScissors_R::CTScissors_R() { CTScissors_R::Reset(); }

// This compares objects, not classes: another object of the completion class answers false.
bool CTScissors_R::IsCompletionWorker() const { return ViewTool("CTScissors_A") == this; }

void CTScissors_R::Reset() {
    // The helper goes first, so that input reaches this tool again. m_PieceFabrics is deliberately
    // left out of the reset, since the next cut reuses the remembered fabrics; only Deactivate
    // empties them.
    ReleaseHelper();
    m_PickedLines.clear();
    m_WorkParts.clear();
    m_ContourOutline.RemoveAll();
    m_ContourParts.clear();
    m_LastPiece = nullptr;
    CTKSTool::Reset();
}

void CTScissors_R::Activate() {
    Reset();
    // The variants derive from this class, so one of them may run this loop itself. The test
    // against this keeps it from activating itself without end.
    for (const char* name : kVariants)
        if (CTKSTool* variant = ViewTool(name); variant && variant != this) variant->Activate();
}

void CTScissors_R::Deactivate() {
    m_PieceFabrics.RemoveAll();
    Reset();
    for (const char* name : kVariants)
        if (CTKSTool* variant = ViewTool(name); variant && variant != this) variant->Deactivate();
    SetPrompt(kIdlePromptId);
}

int CTScissors_R::HandOverTo(CTKSTool* tool) {
    // A tool that became its own helper would forward each call to itself forever, so that case is
    // refused like a missing tool.
    if (!tool || tool == this) return 0;
    // The reset comes before the owner is set, so the helper starts empty and the new owner stays
    // in place.
    tool->Reset();
    tool->SetOwner(this);
    m_pHelper = tool;
    return 1;
}

int CTScissors_R::HandOverPress(const char* className, UINT flags, CPoint pt) {
    // The tool's own picks are dropped before the press is passed on. The same press then serves
    // as the helper's first, so the user need not click twice.
    Reset();
    CTKSTool* tool = FindSubTool(className);
    if (!HandOverTo(tool)) return 0;
    return tool->OnLButtonDown(flags, pt);
}

int CTScissors_R::OnMouseMove(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnMouseMove(flags, pt);
    SetCursorId(kCursorScissors);
    m_ptAux = pt;
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
    // The mask is chosen anew on each move, so taking away the last picked line makes points,
    // crossings and piece lines available again.
    state.m_nDetailMask = m_PickedLines.empty() ? kDetailNothingPicked : kDetailLinesPicked;
    state.m_nElementKinds = kElementLines;
    state.m_nPieceKinds = kPieceLineKinds;
    state.m_nSizeFilter = GetStyle() ? GetStyle()->GetBaseSizeIndex() : -1;
    state.m_pPieceFilter = nullptr;
    const int found = CTKSTool::OnMouseMove(flags, pt);
    // A hover changes only the highlight: the style's picture is kept.
    RedrawToolGraphics();
    return found;
}

int CTScissors_R::OnLButtonDown(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnLButtonDown(flags, pt);
    // The pick is refreshed at the press position first, because the last hover may have been
    // elsewhere or under another mask.
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    int result = 0;
    switch (pick.m_nKind) {
    case PICK_ELEMENT: {
        auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement);
        if (!line) break;
        // A click toggles: A, B, A leaves only B picked. The contour is searched again after
        // either change.
        auto it = std::find(m_PickedLines.begin(), m_PickedLines.end(), line);
        if (it != m_PickedLines.end()) m_PickedLines.erase(it);
        else m_PickedLines.push_back(line);
        FindContour();
        result = 1;
        break;
    }
    case PICK_FREE:
        // A press while a box is open leaves the box and its start point alone.
        if (m_bBoxPick) break;
        // With lines already picked, Shift has no effect here and the press starts an ordinary
        // box.
        if (m_PickedLines.empty() && (flags & MK_SHIFT)) return HandOverPress("CTScissors_P", flags, pt);
        m_ptBoxStart = m_ptBoxEnd = pt;
        m_ptAux = pt;
        m_bBoxPick = 1;
        result = 1;
        break;
    case PICK_POINT:
    case PICK_CROSSING: return HandOverPress("CTScissors_M", flags, pt);
    case PICK_PIECE_ELEMENT: return HandOverPress("CTScissors_I", flags, pt);
    default: break;
    }
    RedrawToolGraphics();
    return result;
}

int CTScissors_R::OnLButtonUp(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnLButtonUp(flags, pt);
    // This is tested before the move below, on what the box held at the last move. Once a drafting
    // line is picked, piece lines in the box no longer cause a hand-over.
    if (m_bBoxPick && m_PickedLines.empty() && (!m_BoxPrimitives.empty() || !m_BoxSegments.empty())) {
        // Piece lines in the box: the piece-lines variant takes the box over.
        const CPoint start = m_ptBoxStart;
        Reset();
        CTKSTool* tool = FindSubTool("CTScissors_I");
        if (!HandOverTo(tool)) return 0;
        // The box is set up after HandOverTo because that resets the helper. The same release then
        // completes the box there as if it had been drawn with that tool.
        tool->m_ptBoxStart = start;
        tool->m_bBoxPick = 1;
        return tool->OnLButtonUp(flags, pt);
    }
    OnMouseMove(flags, pt);
    int result = 0;
    if (m_bBoxPick) {
        // Unlike a click, the box only adds: a line already picked stays picked. The contour is
        // searched once after all lines are in, and not at all when nothing was added.
        bool added = false;
        for (CGDPPrimitive* element : m_BoxElements) {
            auto* line = dynamic_cast<CGDPLine*>(element);
            if (!line || std::find(m_PickedLines.begin(), m_PickedLines.end(), line) != m_PickedLines.end()) continue;
            m_PickedLines.push_back(line);
            added = true;
        }
        if (added) FindContour();
        result = 1;
    }
    m_bBoxPick = 0;
    m_BoxElements.clear();
    m_BoxPrimitives.clear();
    m_BoxSegments.clear();
    RedrawToolGraphics();
    return result;
}

int CTScissors_R::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnRButtonDown(flags, pt);
    // Only a press with neither lines nor a box goes to the completion tool. Lines without a
    // contour keep their picks, and the press still counts as handled.
    if (m_PickedLines.empty() && !m_bBoxPick) {
        CTKSTool* tool = FindSubTool("CTScissors_A");
        if (!HandOverTo(tool)) return 0;
        return tool->OnRButtonDown(flags, pt);
    }
    if (!m_ContourParts.empty()) {
        // The order matters: AddInnerLines reads the picked lines and the contour, which Reset
        // empties, and Reset also clears m_LastPiece, so the piece is stored again only
        // afterwards.
        CGPattern* piece = MakePiece(flags, 1);
        if (piece) AddInnerLines(piece);
        Reset();
        if (piece) {
            g_PatternSelection.SelectOnly(piece);
            g_PatternSelection.SyncListBox();
            m_LastPiece = piece;
            ContinueWithCompletion(piece);
        }
        if (g_ToolHost) g_ToolHost->RedrawBars();
        Redraw();
    }
    return 1;
}

int CTScissors_R::OnRButtonUp(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnRButtonUp(flags, pt);
    return 1;
}

void CTScissors_R::Cancel() {
    if (m_pHelper) {
        m_pHelper->Cancel();
        return;
    }
    // Cancelling works in two stages: the first call closes an open box and keeps the picked
    // lines, the next one drops the lines and the contour.
    if (m_bBoxPick) {
        m_bBoxPick = 0;
        OnMouseMove(0, m_ptAux);
        RedrawToolGraphics();
        return;
    }
    // The old outline is copied because Reset empties it and ContourChanged needs both states to
    // compare.
    const CPointList before = m_ContourOutline;
    Reset();
    ContourChanged(before);
    RedrawToolGraphics();
}

void CTScissors_R::Finish() {
    if (m_pHelper) m_pHelper->Finish();
}

int CTScissors_R::UndoStep() {
    if (m_pHelper) return m_pHelper->UndoStep();
    // One step at a time: with A and B picked and a box open, the first undo closes the box, the
    // second drops B and the third drops A.
    if (m_bBoxPick) {
        m_bBoxPick = 0;
    } else if (!m_PickedLines.empty()) {
        m_PickedLines.pop_back();
        FindContour();
    } else {
        Reset();
    }
    // The move is replayed at the last known position, so the highlight fits the new state without
    // the mouse moving.
    OnMouseMove(0, m_ptAux);
    return 1;
}

int CTScissors_R::CanUndoStep() {
    if (m_pHelper) return m_pHelper->CanUndoStep();
    return m_bBoxPick || !m_PickedLines.empty() ? 1 : 0;
}

void CTScissors_R::ContourChanged(const CPointList& before) {
    // The full redraw is spared when the outline stayed the same, for instance when a newly picked
    // line takes no part in it.
    if (!(before == m_ContourOutline)) Redraw();
}

void CTScissors_R::FindContour() {
    const CPointList before = m_ContourOutline;
    // Everything is emptied before the checks, so without a style or picked lines the result is an
    // empty contour and not the previous one.
    m_WorkParts.clear();
    m_ContourParts.clear();
    m_ContourOutline.RemoveAll();
    CGStyle* style = GetStyle();
    if (style && !m_PickedLines.empty()) {
        const int base = style->GetBaseSizeIndex();
        CContourParts parts;
        for (CGDPLine* line : m_PickedLines) {
            CLineRef part;
            part.m_pLine = line;
            part.m_Polyline = cutting::ClosedSizePolyline(line, base);
            parts.push_back(std::move(part));
        }
        // The leading colons reach the free search function; inside the class the plain name means
        // this method, which takes no arguments.
        CContour contour = ::FindContour(std::move(parts), style->GetUnitsPerMM());
        m_ContourParts = std::move(contour.m_Parts);
        m_ContourOutline = std::move(contour.m_Outline);
    }
    ContourChanged(before);
}

CGPattern* CTScissors_R::MakePiece(UINT flags, int mode, int pushUndo) {
    CPieceCut cut;
    cut.m_nMode = mode;
    cut.m_pTarget = m_LastPiece;
    cut.m_pFabrics = &m_PieceFabrics;
    cut.m_bMergeSameLine = m_MergeSameLine != 0;
    // Without a callback the builder has no undo entry to push through this tool, which suits a
    // caller that has already pushed one.
    cut.m_pSaveUndo = pushUndo ? SaveUndoOf : nullptr;
    cut.m_pUndoContext = this;
    CGPattern* piece = MakePieceFromContour(GetStyle(), m_ContourParts, cut);
    // On failure the selection and the piece-information option stay untouched.
    if (!piece) return nullptr;
    // The middle button held on the cut switches the piece-information question on.
    if (flags & MK_MBUTTON) g_ScissorsOption = 1;
    g_PatternSelection.SelectOnly(piece);
    g_PatternSelection.SyncListBox();
    return piece;
}

int CTScissors_R::IsContourLine(const CGDPLine* line, const CContourParts& parts) {
    if (!line) return 0;
    // Lines are compared by their source, not by shape, so a line that lends only a short stretch
    // to the contour already counts as a contour line.
    for (const CLineRef& part : parts)
        if (part.m_pLine == line) return 1;
    return 0;
}

void CTScissors_R::AddInnerLines(CGPattern* piece) {
    auto* completion = dynamic_cast<CTScissors_A*>(ViewTool("CTScissors_A"));
    CGStyle* style = GetStyle();
    if (!completion || !piece || !style) return;
    CContourParts inner;
    const int base = style->GetBaseSizeIndex();
    for (CGDPLine* line : m_PickedLines) {
        if (IsContourLine(line, m_ContourParts)) continue;
        // A closed line's part across its first point is one part, not two.
        CPointListArray pieces;
        cutting::ClipLineByOutline(style->GetUnitsPerMM(), cutting::ClosedSizePolyline(line, base), line->IsClosed(),
                                   m_ContourOutline, pieces);
        // An empty result means that no stretch of the line lies within the outline, so there is
        // nothing to carry along.
        if (pieces.IsEmpty()) continue;
        CLineRef part;
        part.m_pLine = line;
        part.m_Polyline = pieces[0];
        inner.push_back(std::move(part));
    }
    if (inner.empty()) return;
    // The completion tool serves only as a worker here. It is restarted to drop leftovers, given
    // the piece after that so the restart can't clear it, and shut down again afterwards.
    completion->Deactivate();
    completion->Activate();
    completion->m_LastPiece = piece;
    completion->AddLinesToPiece(inner, piece, 1);
    completion->Deactivate();
}

void CTScissors_R::ContinueWithCompletion(CGPattern* piece) {
    if (!piece) {
        Reset();
        return;
    }
    auto* completion = dynamic_cast<CTScissors_A*>(ViewTool("CTScissors_A"));
    // The completion tool inherits this method and must not become its own helper.
    if (!completion || completion == this) return;
    completion->Deactivate();
    completion->Activate();
    // The owner matters later: AskPieceInfo, run on the completion tool, hands the chosen fabrics
    // back through it.
    completion->SetOwner(this);
    m_pHelper = completion;
    completion->SetTargetPiece(piece);
}

void CTScissors_R::AskPieceInfo() {
    if (!m_LastPiece || !g_ScissorsOption) return;
    const int answer = RunPieceInfoDialog(m_LastPiece);
    // Without a dialog to ask with, the question stays switched on.
    if (answer < 0) return;
    // Only a cancelled dialog, answer 0, gets here and switches the question off for the following
    // cuts.
    if (answer != 1) {
        g_ScissorsOption = 0;
        return;
    }
    g_ScissorsOption = 1;
    const CGPieceFabricList& fabrics = m_LastPiece->GetFabrics();
    // Fabrics are remembered only if the first one has a name; otherwise those from an earlier cut
    // stay in force.
    if (!fabrics.IsEmpty() && !fabrics.GetHead().m_strName.empty()) {
        m_PieceFabrics = fabrics;
        // The completion asks for the scissors: their next cut takes these fabrics.
        if (auto* owner = dynamic_cast<CTScissors_R*>(GetOwner()); owner && owner != this)
            owner->m_PieceFabrics = fabrics;
    }
    // The piece list shows the new name, the view the grain line's texts.
    if (g_ToolHost) g_ToolHost->RedrawBars();
    Redraw();
}

int CTScissors_R::RunPieceInfoDialog(CGPattern* piece) {
    CPatternInfoDlg dlg(piece);
    dlg.m_PushUndo = [this] { SaveUndo(); };
    const int result = dlg.DoModal();
    // IDOK becomes 1, a negative result, meaning the dialog failed to open, becomes -1, and
    // anything else, such as IDCANCEL, becomes 0.
    return result == IDOK ? 1 : result < 0 ? -1 : 0;
}

// Without the leading colons this method would call itself endlessly.
void CTScissors_R::UpdateShownPatterns(CGStyle* style) { ::UpdateShownPatterns(style); }

void CTScissors_R::Draw(CDC* dc) {
    if (m_pHelper) {
        m_pHelper->Draw(dc);
        return;
    }
    CGStyle* style = GetStyle();
    if (!style) return;
    const int base = style->GetBaseSizeIndex();
    const float width = ToolLineWidth();
    // A picked line is lit as it is drawn (its line type, width and
    // decoration), so dashed and decorated lines stay recognisable.
    for (CGDPLine* line : m_PickedLines) line->DrawPlaced(base, dc, CPlacement(), g_MarkColor1, style->GetViewport());
    // The box is drawn to m_ptAux, which follows each move. The branch returns early, so no hover
    // highlight is drawn while a box is open.
    if (m_bBoxPick) {
        DrawPointList(nullptr, dc, cutting::BoxOutline(style->GetViewport(), m_ptBoxStart, m_ptAux), 0, width,
                      g_MarkColor1);
        for (CGDPPrimitive* element : m_BoxElements)
            if (auto* line = dynamic_cast<CGDPLine*>(element)) {
                CPointList polyline;
                line->BuildSizePolyline(base, &polyline);
                DrawPointList(nullptr, dc, polyline, 0, width, g_MarkColor1);
            }
        for (CGPPrimitive* primitive : m_BoxPrimitives)
            if (auto* curve = dynamic_cast<CGAssistantCurve*>(primitive)) {
                CPointList polyline;
                curve->GetPolyline(base, &polyline);
                DrawPointList(curve->GetPattern(), dc, polyline, 0, width, g_MarkColor1);
            }
        for (const CLineRef& segment : m_BoxSegments)
            DrawPointList(segment.m_pCurve ? segment.m_pCurve->GetPattern() : nullptr, dc, segment.m_Polyline, 0, width,
                          g_MarkColor1);
        return;
    }
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind == PICK_PIECE_ELEMENT) {
        // A pick without a host gets kind 0, which matches no case below, so nothing is lit.
        const int kind = pick.m_pHost ? pick.m_pHost->GetKind() : 0;
        if (kind == PK_BORDER || kind == PK_INNER_BORDER)
            DrawPointList(pick.m_pPiece, dc, pick.m_Line1.m_Polyline, 0, width, g_MarkColor1);
        else if (kind == PK_ASSISTANT_CURVE)
            CTKSTool::Draw(dc);
    } else if (!pick.m_pPiece) {
        CTKSTool::Draw(dc);
    }
}

void CTScissors_R::DrawContourFill(CDC* dc) {
    // The fill comes from the helper at the end of the chain. The cast gives null both without a
    // helper and for one that is no scissors tool, and then this tool's own outline is used.
    if (auto* helper = dynamic_cast<CTScissors_R*>(m_pHelper)) {
        helper->DrawContourFill(dc);
        return;
    }
    // The smallest closed outline that encloses an area is a triangle, stored as the four points
    // A, B, C, A; anything shorter or open is not filled.
    if (IsCompletionWorker() || m_ContourOutline.GetCount() < 4 ||
        m_ContourOutline.GetHead() != m_ContourOutline.GetTail())
        return;
    DrawFilledPointList(nullptr, dc, m_ContourOutline, 0, ToolLineWidth(), g_MarkColor3, g_MarkColor4);
}
