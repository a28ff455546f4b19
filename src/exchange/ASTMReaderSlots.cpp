// One-slot size blocks of the AAMA/ASTM import: a size block of a many-size
// file is built in a piece of a style of one size and merged into its
// sample from there. Its elements then hold one size's positions, bounds,
// outlines and marks instead of every size's, which they would only carry
// until the merge drops them: at 256 sizes that room was most of the
// import's allocations. The merge does to the piece what the merge of the
// block read into the piece does (AssembleSizeBlock), step for step, so the
// style comes out the same (but that no node of a merged-away inner line is
// left as a point of no element, as the whole-block merge's one clean-up can
// leave it); a block it would not take whole throws COneSlotMiss and the file
// is read again with every block in every size.
#include "exchange/ASTMReader.h"
#include "exchange/ASTMReaderLists.h"
#include "exchange/OneSlotBlocks.h"

#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GBorder.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"

#include <vector>

using namespace astm;

namespace {

// A drill hole's anchor when it is a point of the piece, else null.
CGDPPoint* AnchorPoint(CGPPrimitive* hole) {
    return dynamic_cast<CGDPPoint*>(static_cast<CGDrillHole*>(hole)->GetAnchor());
}

}  // namespace

void CASTMReader::MergeWaitingBlock(CGPattern* piece, int s) {
    if (CGPattern* block = m_pSlotBlocks->Take(piece, s)) MergeSlotBlock(piece, s, block);
    else AssembleSizeBlock(piece, s);
}

void CASTMReader::MergeSlotBlock(CGPattern* piece, int s, CGPattern* block) {
    const int base = m_nSampleSize;
    const std::vector<CGPPrimitive*> other = SizeElements(block, 0);
    // Everything the block made is listed in its size, or it would stay.
    if (static_cast<int>(other.size()) != block->GetPrimitiveCount()) throw COneSlotMiss{};
    if (other.empty()) {
        // Nothing to merge: size s stays empty, as the block left it.
        if (block->GetCtrlPointCount() != 0) throw COneSlotMiss{};
        DropSlotBlock(block);
        ++m_nSlotBlocksMerged;
        return;
    }
    if (s == base) throw COneSlotMiss{};
    std::size_t taken = 0;
    const std::vector<CGPPrimitive*> sample = SizeElements(piece, base);
    // The border: its points' positions in size s; it heads size s.
    const auto b0 = OfKind(sample, PK_BORDER), bs = OfKind(other, PK_BORDER);
    if (b0.empty() || bs.size() != 1) throw COneSlotMiss{};
    if (!MergeBorder(static_cast<CGPCurve*>(bs[0]), static_cast<CGPCurve*>(b0[0]), s, 0)) throw COneSlotMiss{};
    static_cast<CGPCurve*>(b0[0])->SetModifiedInPiece(s);
    piece->AddToSizeHead(s, b0[0]);
    ++taken;
    // The grain line: the block's ends, or the sample's where the block has none.
    const auto g0 = OfKind(sample, PK_GRAIN_LINE), gs = OfKind(other, PK_GRAIN_LINE);
    if (gs.size() > 1 || (g0.empty() && !gs.empty())) throw COneSlotMiss{};
    if (!g0.empty()) {
        CGDPPoint *a0 = nullptr, *e0 = nullptr;
        static_cast<CGGrainLine*>(g0[0])->GetEnds(&a0, &e0);
        if (!gs.empty()) {
            CGDPPoint *as = nullptr, *es = nullptr;
            static_cast<CGGrainLine*>(gs[0])->GetEnds(&as, &es);
            if (a0 && as) a0->SetPos(s, as->GetPos(0).x, as->GetPos(0).y);
            if (e0 && es) e0->SetPos(s, es->GetPos(0).x, es->GetPos(0).y);
            if (!piece->IsInSize(s, g0[0])) piece->AddToSizeHead(s, g0[0]);
            g0[0]->Rebuild(s);
            ++taken;
        } else {
            if (a0) a0->SetPos(s, a0->GetPos(base).x, a0->GetPos(base).y);
            if (e0) e0->SetPos(s, e0->GetPos(base).x, e0->GetPos(base).y);
        }
    }
    // Inner lines, two-node lines first, then the others, paired in order.
    for (int pass = 0; pass < 2; ++pass) {
        const auto c0 = InnerLinesOfPass(sample, pass), cs = InnerLinesOfPass(other, pass);
        if (cs.size() > c0.size()) throw COneSlotMiss{};
        for (std::size_t k = 0; k < cs.size(); ++k) {
            if (!MergeInnerLine(static_cast<CGAssistantCurve*>(cs[k]), static_cast<CGAssistantCurve*>(c0[k]), s, 0))
                throw COneSlotMiss{};
            if (!piece->IsInSize(s, c0[k])) piece->AddToSizeHead(s, c0[k]);
            c0[k]->Rebuild(s);
            ++taken;
        }
    }
    // Drill holes, paired in order.
    const auto d0 = OfKind(sample, PK_DRILL_HOLE), ds = OfKind(other, PK_DRILL_HOLE);
    if (ds.size() > d0.size()) throw COneSlotMiss{};
    for (std::size_t k = 0; k < ds.size(); ++k) {
        CGDPPoint* a0 = AnchorPoint(d0[k]);
        CGDPPoint* as = AnchorPoint(ds[k]);
        if (a0 && as) a0->SetPos(s, as->GetPos(0).x, as->GetPos(0).y);
        if (!piece->IsInSize(s, d0[k])) piece->AddToSizeHead(s, d0[k]);
        d0[k]->Rebuild(s);
        ++taken;
    }
    // The block's notches go; the sample's sit on the merged border.
    taken += OfKind(other, PK_NOTCH).size();
    for (CGPPrimitive* p : OfKind(sample, PK_NOTCH))
        if (!piece->IsInSize(s, p)) piece->AddToSize(s, p);
    // Texts and anything else would stay in size s.
    if (taken != other.size()) throw COneSlotMiss{};
    DropSlotBlock(block);
    ++m_nSlotBlocksMerged;
}

CASTMReader::CImportMarkKeys CASTMReader::MarkKeysOf(CGPPrimitive* p) {
    CImportMarkKeys keys;
    keys.primitive = p;
    if (p->GetKind() & PK_MASK_BORDERS) {
        for (CGPCtrlPoint* cp : CtrlPointsOf(static_cast<CGPCurve*>(p))) keys.rules.push_back(cp);
    } else if (p->GetKind() == PK_ASSISTANT_CURVE) {
        for (CGDCtrlPoint* node : NodesOf(p)) keys.rules.push_back(node);
        keys.line = static_cast<const CGAssistantCurve*>(p);
    } else if (p->GetKind() == PK_NOTCH) {
        keys.notch = static_cast<const CGNotch*>(p);
    }
    return keys;
}

void CASTMReader::ForgetMarks(const CImportMarkKeys& keys) {
    for (const void* key : keys.rules) m_RuleOf.erase(key);
    if (keys.line) m_SeamTargets.erase(keys.line);
    if (keys.notch) {
        m_NotchAngleGiven.erase(keys.notch);
        m_NotchFileAngle.erase(keys.notch);
    }
}

void CASTMReader::DropSlotBlock(CGPattern* block) {
    // The import marks of what goes, so that none is found again by an
    // element made later at the same address.
    for (CGPPrimitive* p : PrimitivesOf(block)) ForgetMarks(MarkKeysOf(p));
    m_pSlotBlocks->Drop(block);
}
