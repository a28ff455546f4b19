// What a piece drops when the control points of one of its borders are
// replaced: the seam-line copies and the seam-line items that sit on them.
#include "model/piece/GBorder.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/SeamLineDrop.h"

#include <utility>
#include <vector>

namespace {
constexpr int kAttachedKinds =
    PK_SEAM_LINE | PK_INNER_SEAM_LINE | PK_SEAM_LINE_NOTCH | PK_SEAM_LINE_DART | PK_SEAM_LINE_PLEAT;

// A reference to a seam-line copy stands for that copy's border.
const CGPPrimitive* StandsFor(const CGPPrimitive* p) {
    if (const auto* line = dynamic_cast<const CGSeamLine*>(p)) return line->GetBorder();
    if (const auto* line = dynamic_cast<const CGInnerSeamLine*>(p)) return line->GetBorder();
    return p;
}

SeamLineDropListener& Listener() {
    static SeamLineDropListener listener;
    return listener;
}
}  // namespace

SeamLineDropListener SetSeamLineDropListener(SeamLineDropListener listener) {
    return std::exchange(Listener(), std::move(listener));
}

void CGPattern::RemoveAttachedItems(CGPCurve* border) {
    auto* outer = dynamic_cast<CGBorder*>(border);
    auto* inner = dynamic_cast<CGInnerBorder*>(border);
    if (!(outer && outer->GetSeamLinePartner()) && !(inner && inner->GetSeamLinePartner())) return;
    for (int s = 0; s < GetSizeListCount(); ++s) {
        std::vector<CGPPrimitive*> drop;
        for (CGPPrimitive* e : SizeList(s)) {
            if (!(e->GetKind() & kAttachedKinds)) continue;
            CGPPrimitiveList refs;
            e->GetPrimitives(&refs);
            for (CGPPrimitive* r : refs)
                if (StandsFor(r) == border) {
                    drop.push_back(e);
                    break;
                }
        }
        for (CGPPrimitive* e : drop) RemoveFromSize(s, e);
    }
    std::vector<CGPPrimitive*> removed;
    std::vector<POSITION> removedAt;
    for (POSITION pos = m_primitives.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        CGPPrimitive* p = m_primitives.GetNext(pos);
        if (!(p->GetKind() & kAttachedKinds)) continue;
        bool used = false;
        for (int s = 0; s < GetSizeListCount() && !used; ++s) used = IsInSize(s, p) != 0;
        if (used) continue;
        removed.push_back(p);
        removedAt.push_back(here);
    }
    // Only what the removed copies stood on may go with them: an edit calls
    // this from the middle of its step, when the points it has just made are
    // not on the border yet and nothing marks them used.
    for (CGDPPrimitive* e : m_elements) e->SetUsed(0);
    for (CGPPrimitive* p : removed) p->MarkElementsUsed();
    std::vector<CGDPPrimitive*> standing;
    for (CGDPPrimitive* e : m_elements)
        if (e->IsUsed()) standing.push_back(e);
    for (POSITION here : removedAt) DeletePrimitiveAt(here);
    CleanUpElementsAmong(standing);
    if (outer) outer->SetSeamLinePartner(nullptr);
    if (inner) inner->SetSeamLinePartner(nullptr);
    // The removed primitives are compared by identity only from here on.
    for (CGPPrimitive* p : removed) ReplacePrimitiveRefs(p, nullptr);
    if (Listener()) Listener()(CSeamLineDrop{.m_pPiece = this, .m_strPiece = m_strName, .m_bInner = inner != nullptr});
}
