/*
 * Turns clicks and dragged windows into a choice between two helper tools, then passes mouse,
 * drawing and undo-step events on to the one chosen. While no helper is engaged, a mouse move runs
 * a series of picking passes and leaves the hit in m_PickState; a press, or the release of a
 * window, engages the matching variant and replays the same event on it. Reset releases the helper
 * and empties the shared lists, which is how Cancel and Finish end the work. The spreading methods
 * hold no logic of their own: they call into the spread namespace and add the style's units and
 * base size where those are needed.
 */
#include "tools/darts/SpreadDart.h"

#include "geometry/Distances.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPPrimitive.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

#include <cstdlib>

namespace {

constexpr UINT kPromptSpreadDart = 40057;
// A smaller window is no selection rectangle yet.
constexpr int kSdMinBoxPixels = 4;


}  // namespace

// During construction a virtual call cannot reach a derived class, so a variant's own Reset does
// not run here; the qualified name makes that plain.
CTSpreadDart::CTSpreadDart() { CTSpreadDart::Reset(); }

void CTSpreadDart::Reset() {
    // While m_bResetting is set the call does nothing, so a Reset reached from within another one
    // cannot release the helper again.
    if (m_bResetting) return;
    ReleaseHelper();
    m_nMode = 0;
    m_Outline.RemoveAll();
    m_Variants.clear();
    m_Template.RemoveAll();
    m_Working.RemoveAll();
    m_Samples.RemoveAll();
    m_Curve.RemoveAll();
    CTKSTool::Reset();
}

CTSpreadDart* CTSpreadDart::Engage(const char* className) {
    auto* variant = dynamic_cast<CTSpreadDart*>(FindSubTool(className));
    // dynamic_cast yields null for a null pointer as well as for a tool of another type. The tool
    // itself is refused too: as its own helper it would make the event methods that forward to
    // Variant() call themselves without end.
    if (!variant || variant == this) return nullptr;
    variant->Deactivate();
    variant->Activate();
    variant->SetOwner(this);
    // Installed last, so Variant() returns the new helper only once it is activated and has its
    // owner.
    SetHelper(variant);
    return variant;
}

int CTSpreadDart::PickPass(UINT flags, CPoint pt, int kinds, int detail, int elementKinds, int pieceKinds) {
    CPickState& state = m_PickState;
    state.m_nKindMask = kinds;
    state.m_nDetailMask = detail;
    state.m_nElementKinds = elementKinds;
    state.m_nPieceKinds = pieceKinds;
    state.m_nSizeFilter = StyleBaseSize();
    state.m_pPieceFilter = nullptr;
    // The qualified call runs the base class's picking with the masks just set; an unqualified one
    // would land in an override of OnMouseMove and come back here.
    const int found = CTKSTool::OnMouseMove(flags, pt);
    // A miss empties the pick, so that Draw and OnLButtonDown cannot act on the hit of an earlier
    // pass or move.
    if (!found) state.m_Pick.Clear();
    return found;
}

int CTSpreadDart::OnMouseMove(UINT flags, CPoint pt) {
    if (Variant()) return Variant()->OnMouseMove(flags, pt);
    SetCursorId(kSpreadDartCursor);
    SetPrompt(kPromptSpreadDart);
    // Pass A: drafting lines; pass E: piece curves and their segments.
    auto passA = [&] { return PickPass(flags, pt, PICK_AREA_DRAFTING, 0x200, 2, 0); };
    auto passE = [&] { return PickPass(flags, pt, PICK_AREA_PIECES, 0xC00, 0, 1); };
    int found = 0;
    // The first pass with a hit ends the search, so the order is the priority. An open window
    // tries only passA and passE; otherwise passes with other detail masks go first and win over a
    // line or curve under the same cursor. Drafting is tried before pieces in both cases.
    if (m_bBoxPick) {
        found = passA();
        if (!found) found = passE();
    } else {
        found = PickPass(flags, pt, PICK_AREA_DRAFTING, 0x42, 2, 0);
        if (!found) found = PickPass(flags, pt, PICK_AREA_PIECES, 0x3000, 0, 1);
        if (!found && (!g_ShowGradePoints || !g_ShowNonGradePoints)) {
            // With points hidden on screen a border's design point stands for its control point.
            found = PickPass(flags, pt, PICK_AREA_PIECES, 2, 0, 1);
            CPickInfo& pick = m_PickState.m_Pick;
            if (found && pick.m_pPoint && pick.m_pHost) {
                // The pick is rewritten to look like a control point hit. Filling in the piece
                // matters beyond the drawing, because OnLButtonDown chooses the variant by it.
                pick.m_nKind = PICK_CTRL_POINT;
                pick.m_pPiece = pick.m_pHost->GetPattern();
                // Positions are indexed by size: base size 3 needs at least 4 of them. With fewer,
                // the pick keeps the position it came with.
                if (StyleBaseSize() < pick.m_pPoint->GetPosCount()) pick.m_pt = pick.m_pPoint->GetPos(StyleBaseSize());
            } else if (found) {
                // A hit without both point and host cannot be turned into a control point, so it
                // counts as a miss and the line and curve passes below still get their turn.
                pick.Clear();
                found = 0;
            }
        }
        if (!found) found = passA();
        if (!found) found = passE();
    }
    RedrawToolGraphics();
    return found;
}

int CTSpreadDart::OnLButtonDown(UINT flags, CPoint pt) {
    if (Variant()) return Variant()->OnLButtonDown(flags, pt);
    // A press while a window is still open is taken as its closing corner.
    if (m_bBoxPick) return OnLButtonUp(flags, pt);
    if (OnMouseMove(flags, pt)) {
        // The variant receives the very click that engaged it, so one click both chooses the tool
        // and makes its first step.
        CTSpreadDart* variant = Engage(m_PickState.m_Pick.m_pPiece ? kSpreadPieceClass : kSpreadDesignClass);
        RedrawToolGraphics();
        return variant ? variant->OnLButtonDown(flags, pt) : 0;
    }
    m_bBoxPick = 1;
    // Both corners start on the same pixel; the window has no extent until the mouse moves.
    m_ptBoxStart = m_ptBoxEnd = pt;
    RedrawToolGraphics();
    return 1;
}

int CTSpreadDart::OnLButtonUp(UINT flags, CPoint pt) {
    if (Variant()) return Variant()->OnLButtonUp(flags, pt);
    OnMouseMove(flags, pt);
    int lines = 0;
    for (CGDPPrimitive* e : m_BoxElements)
        if (dynamic_cast<CGDPLine*>(e)) ++lines;
    // Counts and start corner are taken before ClearBoxPick, since the choice below is made after
    // the window has ended.
    const int curves = static_cast<int>(m_BoxSegments.size());
    const bool selecting = m_bBoxPick != 0;
    const CPoint start = m_ptBoxStart;
    ClearBoxPick();
    RedrawToolGraphics();
    if (!selecting || lines + curves == 0) return 0;
    // Drafting lines take precedence: a window over one line and five piece curves engages the
    // drafting variant.
    CTSpreadDart* variant = Engage(lines > 0 ? kSpreadDesignClass : kSpreadPieceClass);
    if (!variant) return 0;
    // The variant is given an open window with the same start corner, so its own OnLButtonUp
    // collects the elements again by its own picking rules.
    variant->m_bBoxPick = 1;
    variant->m_ptBoxStart = start;
    return variant->OnLButtonUp(flags, pt);
}

int CTSpreadDart::OnRButtonDown(UINT flags, CPoint pt) {
    if (Variant()) return Variant()->OnRButtonDown(flags, pt);
    // With a window open the right button is swallowed and the window stays.
    if (m_bBoxPick) return 1;
    return CTKSTool::OnRButtonDown(flags, pt);
}

int CTSpreadDart::OnRButtonUp(UINT flags, CPoint pt) {
    if (Variant()) return Variant()->OnRButtonUp(flags, pt);
    return 1;
}

void CTSpreadDart::Cancel() {
    // Reset releases the helper, so cancelling here ends an engaged variant as well and not just
    // its current step.
    Reset();
    RedrawToolGraphics();
}

void CTSpreadDart::Finish() {
    Reset();
    CTKSTool::Finish();
    RedrawToolGraphics();
}

int CTSpreadDart::UndoStep() {
    if (Variant()) return Variant()->UndoStep();
    // Without a variant there are no steps to go back through, so undoing drops whatever has been
    // started.
    Cancel();
    return 1;
}

int CTSpreadDart::CanUndoStep() { return Variant() ? Variant()->CanUndoStep() : 0; }

void CTSpreadDart::Draw(CDC* dc) {
    if (Variant()) {
        Variant()->Draw(dc);
        return;
    }
    const float width = ToolLineWidth();
    if (m_bBoxPick) {
        // Strictly more than 4 pixels: a drag of 4 shows no outline, one of 5 does. The collected
        // elements below are highlighted whatever the size.
        if (PointDistance(m_ptBoxStart, m_ptBoxEnd) > kSdMinBoxPixels) DrawBoxOutline(dc, width, g_MarkColor1);
        if (!m_BoxElements.empty()) {
            for (CGDPPrimitive* e : m_BoxElements) HighlightDraftElement(dc, e, g_MarkColor1);
        } else if (!m_BoxSegments.empty()) {
            // Only the runs of the first collected curve.
            const CGPPrimitive* curve = m_BoxSegments.front().m_pCurve;
            for (const CLineRef& ref : m_BoxSegments)
                if (ref.m_pCurve == curve)
                    DrawPointList(curve ? curve->GetPattern() : nullptr, dc, ref.m_Polyline, 0, width, g_MarkColor1);
        }
        return;
    }
    const CPickInfo& pick = m_PickState.m_Pick;
    switch (pick.m_nKind) {
    case PICK_PIECE_ELEMENT:
        DrawPointList(pick.m_pPiece, dc, pick.m_Line1.m_Polyline, 0, width, g_MarkColor1);
        break;
    case PICK_ELEMENT:
        HighlightDraftElement(dc, pick.m_pElement, g_MarkColor1);
        break;
    case PICK_POINT:
    case 16:
    case PICK_CTRL_POINT:
        CTKSTool::Draw(dc);
        break;
    default:
        break;
    }
}

// This and the following services only forward; StyleUnitsPerMM is read at each call, so results
// follow the style that is current then.
int CTSpreadDart::SpreadElements(CSpreadElementList& elements, int kind, int fold, int reform, CPointList& samples,
                                 CPointList& curve) const {
    return spread::SpreadElements(elements, kind, fold, reform, samples, curve, StyleUnitsPerMM());
}

int CTSpreadDart::WidthFromAngle(const CSpreadElement& element, double angle) const {
    return spread::WidthFromAngle(element, angle);
}

void CTSpreadDart::FormDartLegs(CSpreadElementList& elements, int reform) const {
    spread::FormDartLegs(elements, reform);
}

void CTSpreadDart::BuildFoldCaps(CSpreadElementList& elements, int fold, int reform) const {
    spread::BuildFoldCaps(elements, fold, reform, StyleUnitsPerMM());
}

void CTSpreadDart::BuildPleatLines(CSpreadElementList& elements, int fold, int count, int start, int spacing) const {
    spread::BuildPleatLines(elements, fold, count, start, spacing, StyleUnitsPerMM());
}

void CTSpreadDart::ReapplyFinish(const CSpreadElementList& templ, CSpreadElementList& working, int kind, int fold,
                                 int reform) const {
    spread::ReapplyFinish(templ, working, kind, fold, reform, StyleUnitsPerMM());
}

double CTSpreadDart::OpeningAngle(const CSpreadElement& element) const { return spread::OpeningAngle(element); }

int CTSpreadDart::BuildEvenElements(const CPointList& outline, int count, int headDistance, int tailDistance,
                                    int length, CSpreadElementList& out) const {
    return spread::BuildEvenElements(outline, count, headDistance, tailDistance, length, out, StyleUnitsPerMM(),
                                     StyleBaseSize());
}

int CTSpreadDart::BuildLineElements(int size, const CPointList& outline, std::vector<CGDPLine*>& lines,
                                    int* undoPushed, CSpreadElementList& out) {
    // Unlike the other services this one is not const: it passes a callback through which the
    // spread code can save this tool's undo entry, with undoPushed to keep track of it.
    return spread::BuildLineElements(size, outline, lines, [this] { SaveUndo(); }, undoPushed, out,
                                     StyleUnitsPerMM(), StyleBaseSize());
}

void CTSpreadDart::FitDesignLine(int size, CGDPLine* line, CPoint head, CPoint tail) const {
    spread::FitDesignLine(size, line, head, tail);
}

void CTSpreadDart::FitPickedCurves(CSpreadElementList& elements) const { spread::FitPickedCurves(elements); }

void CTSpreadDart::DrawElement(CGPattern* piece, CDC* dc, const CSpreadElement& e, COLORREF colour) const {
    const float width = ToolLineWidth();
    auto draw = [&](const CPointList& list) {
        // Lists of fewer than two points are skipped, so callers may pass parts that were not
        // filled for the chosen finish.
        if (list.GetCount() >= 2) DrawPointList(piece, dc, list, 0, width, colour);
    };
    draw(e.m_BeforePiece);
    draw(e.m_AfterPiece);
    // One of three forms is drawn, the most complete first: both legs, else the slash line
    // element, else the bare start and end. A single usable leg is not enough, and a slash of no
    // length draws nothing.
    if (e.m_LeftLeg.GetCount() >= 2 && e.m_RightLeg.GetCount() >= 2) {
        draw(e.m_LeftLeg);
        draw(e.m_RightLeg);
    } else if (e.m_pSlashLine) {
        // The slash line by its own drawing, in its type and width.
        if (CGStyle* style = GetStyle()) {
            // Without a piece the line belongs to the drafting, so the default placement and the
            // style's viewport apply in place of the piece's.
            const CPlacement placement = piece ? piece->GetPlacement() : CPlacement();
            const CViewTransform view = piece ? piece->GetPlacedView(style->GetViewScale()) : style->GetViewport();
            e.m_pSlashLine->DrawPlaced(e.m_nSize, dc, placement, colour, view);
        }
    } else if (e.m_ptSlashStart != e.m_ptSlashEnd) {
        draw(CPointList{e.m_ptSlashStart, e.m_ptSlashEnd});
    }
    if (e.m_LeftCap.GetCount() >= 2 && e.m_RightCap.GetCount() >= 2) {
        draw(e.m_LeftCap);
        draw(e.m_RightCap);
    }
    // Knife and box parts are both run through without asking which finish was chosen; the empty
    // ones fall out in draw.
    for (const CPointList* list : {&e.m_Knife.A, &e.m_Knife.B, &e.m_Knife.C, &e.m_Box.C, &e.m_Box.A, &e.m_Box.B,
                                   &e.m_Box.D, &e.m_Box.E, &e.m_Box.F, &e.m_Box.G})
        draw(*list);
    for (const CSlashList* slashes : {&e.m_Knife.slashes, &e.m_Box.slashes1, &e.m_Box.slashes2})
        for (const CSlash& s : *slashes) draw(CPointList{s.from, s.to});
}
