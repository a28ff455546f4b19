/*
 * Keeps a front piece and its back-up copy as a linked pair inside one style, and edits or deletes
 * pieces without breaking such pairs. The link is held at both ends: the front piece stores flag 0
 * and its shadow, the shadow stores flag 1 and its front piece. Functions that make, swap or
 * remove a shadow therefore update both pieces, and do so before a piece is freed. DeepCopyPiece
 * supplies the copy and leaves adding it to the style's list to its caller.
 */
#include "model/edit/PieceShadows.h"

#include "model/elements/GDPLine.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPattern.h"

#include <algorithm>

// The source's control points are numbered for the time of the copy, which is why the piece is not
// const. References are resolved once the whole copy exists, and the index table and the numbers
// are dropped only after that.
CGPattern* DeepCopyPiece(CGStyle* owner, CGPattern* piece) {
    piece->NumberCtrlPoints();
    auto* copy = new CGPattern(owner, CGPattern::CopyTarget{});
    copy->CopyKeepingElementTable(piece);
    for (POSITION pos = copy->GetFirstPrimitivePosition(); pos;) copy->GetNextPrimitive(pos)->ResolveRefs();
    copy->ClearLoadIndexTable();
    piece->ClearCtrlPointNumbers();
    return copy;
}

// A link counts only if it leads from a front piece to a different piece that is itself a shadow;
// any other state reads as no shadow.
CGPattern* ShadowOf(const CGPattern* piece) {
    if (!piece || piece->IsShadow()) return nullptr;
    int flag = 0;
    CGPattern* linked = nullptr;
    piece->GetShadowLink(&flag, &linked);
    return linked && linked != piece && linked->IsShadow() ? linked : nullptr;
}

bool DeleteShadow(CGStyle* style, CGPattern* piece) {
    CGPattern* shadow = ShadowOf(piece);
    if (!style || !shadow) return false;
    piece->SetShadowShown(0);
    piece->SetShadowLink(0, nullptr);
    shadow->SetShadowLink(0, nullptr);
    style->DeletePattern(shadow);
    return true;
}

CGPattern* CreateShadow(CGStyle* style, CGPattern* piece) {
    if (!style || !piece || piece->IsShadow()) return nullptr;
    // A piece has room for one link, so the old shadow must go before the new link overwrites the
    // way to it.
    DeleteShadow(style, piece);
    CGPattern* shadow = DeepCopyPiece(style, piece);
    style->AddPattern(shadow);
    shadow->SetShadowLink(1, piece);
    piece->SetShadowLink(0, shadow);
    piece->SetShadowShown(1);
    int shown = 0;
    CPoint offset, centre;
    double angle = 0.0;
    shadow->GetPlacement(&shown, &offset, &centre, &angle);
    shadow->SetPlacement(0, offset, centre, angle);
    shadow->MarkChanged(-1);
    return shadow;
}

CGPattern* SwitchToShadow(CGStyle* style, CGPattern* piece) {
    CGPattern* shadow = ShadowOf(piece);
    if (!style || !shadow || !piece->IsShadowShown()) return nullptr;
    // Both list positions are looked up before the first change, so a failed lookup leaves the
    // pair as it was.
    const POSITION front = style->FindPattern(piece);
    const POSITION back = style->FindPattern(shadow);
    if (!front || !back) return nullptr;
    style->SetPatternAt(front, shadow);
    style->SetPatternAt(back, piece);

    int shown = 0;
    CPoint offset, centre;
    double angle = 0.0;
    piece->GetPlacement(&shown, &offset, &centre, &angle);
    // Linked first: a front piece passes its placement on to its shadow.
    piece->SetShadowLink(1, shadow);
    shadow->SetShadowLink(0, piece);
    // The new front piece is placed first. Whatever it passes on to its shadow is then overwritten
    // by the next call, which sets the old piece to not shown.
    shadow->SetPlacement(shown, offset, centre, angle);
    piece->SetPlacement(0, offset, centre, angle);
    // The shown state moves to the new front piece, which lets a later call switch back.
    shadow->SetShadowShown(piece->IsShadowShown());
    piece->SetShadowShown(0);
    for (int i = 0; i < CGPattern::kMemoryCount; ++i) {
        int memShown = 0;
        CPoint memOffset, memCentre;
        double memAngle = 0.0;
        piece->GetMemory(i, &memShown, &memOffset, &memCentre, &memAngle);
        shadow->SetMemory(i, memShown, memOffset, memCentre, memAngle);
        // The old piece keeps offset, centre and angle in each memory; just its shown value
        // becomes 0.
        piece->SetMemory(i, 0, memOffset, memCentre, memAngle);
    }
    return shadow;
}

// Null entries, duplicates and pieces not in the style's list are dropped, so each piece is
// deleted once. Example: given front piece A and the shadow of B, the shadow of A joins the list,
// B is unlinked and stays, and three pieces are deleted.
void DeletePiecesWithShadows(CGStyle* style, const std::vector<CGPattern*>& pieces) {
    if (!style) return;
    std::vector<CGPattern*> doomed;
    for (CGPattern* piece : pieces)
        if (piece && style->FindPattern(piece) && std::ranges::find(doomed, piece) == doomed.end())
            doomed.push_back(piece);
    // Links are settled before anything is freed.
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* other = style->GetNextPattern(pos);
        int flag = 0;
        CGPattern* linked = nullptr;
        other->GetShadowLink(&flag, &linked);
        if (!linked || std::ranges::find(doomed, linked) == doomed.end()) continue;
        if (other->IsShadow()) {
            if (std::ranges::find(doomed, other) == doomed.end()) doomed.push_back(other);
        } else if (std::ranges::find(doomed, other) == doomed.end()) {
            other->SetShadowLink(0, nullptr);
            other->SetShadowShown(0);
        }
    }
    for (CGPattern* piece : doomed) style->DeletePattern(piece);
}

void SetAssistantNodesGrading(CGPattern* piece, int grading) {
    if (!piece) return;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        auto* assistant = dynamic_cast<CGAssistantCurve*>(piece->GetNextPrimitive(pos));
        if (!assistant || !assistant->GetLine()) continue;
        CGDPLine* line = assistant->GetLine();
        for (POSITION node = line->GetFirstNodePosition(); node;) line->GetNextNode(node)->m_nGrading = grading;
        line->MarkChanged(-1);
        assistant->SetModified(-1);
    }
    piece->MarkChanged(-1);
}

void DeleteAssistantCurves(CGPattern* piece, bool temporaryOnly) {
    if (!piece) return;
    // Collected first and deleted afterwards, because deleting during the walk could remove the
    // entry the position stands on.
    std::vector<CGPPrimitive*> doomed;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        auto* assistant = dynamic_cast<CGAssistantCurve*>(piece->GetNextPrimitive(pos));
        if (assistant && (!temporaryOnly || assistant->IsTemporary())) doomed.push_back(assistant);
    }
    for (CGPPrimitive* assistant : doomed) piece->DeletePrimitive(-1, assistant);
    piece->MarkChanged(-1);
}
