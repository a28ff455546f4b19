// What a piece drops when one of its curves changes: the seam-line items of a
// border whose control points were replaced, and the notches, quilting lines
// and assistant-curve ends that used a removed control point.
#include "model/GAssistantCurve.h"
#include "model/GBorder.h"
#include "model/GDPPoint.h"
#include "model/GPCurve.h"
#include "model/GPattern.h"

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
}  // namespace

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
    for (POSITION pos = m_primitives.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        CGPPrimitive* p = m_primitives.GetNext(pos);
        if (!(p->GetKind() & kAttachedKinds)) continue;
        bool used = false;
        for (int s = 0; s < GetSizeListCount() && !used; ++s) used = IsInSize(s, p) != 0;
        if (used) continue;
        removed.push_back(p);
        m_primitives.DeleteAt(here);
    }
    CleanUpElements();
    if (outer) outer->SetSeamLinePartner(nullptr);
    if (inner) inner->SetSeamLinePartner(nullptr);
    // The removed primitives are compared by identity only from here on.
    for (CGPPrimitive* p : removed) ReplacePrimitiveRefs(p, nullptr);
}

void CGPattern::DeletePrimitivesUsing(int kind, const CGPCtrlPoint* node) {
    const CGDPPoint* point = node ? node->m_pPoint : nullptr;
    if (!point) return;
    // A deletion may take further primitives with it: start again each time.
    for (bool again = true; again;) {
        again = false;
        for (CGPPrimitive* p : m_primitives) {
            if (p->GetKind() == kind && p->UsesElement(point)) {
                DeletePrimitive(-1, p);
                again = true;
                break;
            }
        }
    }
}

void CGPattern::DeleteNotchesUsing(const CGPCtrlPoint* node) { DeletePrimitivesUsing(PK_NOTCH, node); }

void CGPattern::DeleteQuiltLinesUsing(const CGPCtrlPoint* node) { DeletePrimitivesUsing(PK_QUILT_LINES, node); }

void CGPattern::ClearAssistantEndNotchesAt(const CGPCtrlPoint* node) {
    const CGDPPoint* point = node ? node->m_pPoint : nullptr;
    if (!point) return;
    for (CGPPrimitive* p : m_primitives) {
        auto* curve = dynamic_cast<CGAssistantCurve*>(p);
        if (!curve || !curve->UsesElement(point)) continue;
        CAssistantEnd ends[2];
        curve->GetParams(&ends[0], &ends[1]);
        bool reset = false;
        for (CAssistantEnd& end : ends) {
            if ((end.m_nType & 12) && end.m_pPrimitive == node->GetCurve() &&
                (end.m_pElement1 == point || end.m_pElement2 == point)) {
                end = CAssistantEnd();
                reset = true;
            }
        }
        if (reset) curve->SetParams(ends[0], ends[1]);
    }
}
