// The assembly of per-size blocks into graded pieces, the followers of their
// grading points, and the last steps every imported piece goes through.
#include "exchange/ASTMReader.h"
#include "exchange/WaitingSizeBlocks.h"
#include "exchange/OneSlotBlocks.h"
#include "exchange/ASTMReaderLists.h"

#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GBorder.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "platform/ResourceStrings.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <set>
#include <unordered_set>
#include <vector>

using namespace astm;

namespace {

// Pairs the marked items of two lists in order: each marked item of the
// first takes, in size, its partner's position in fromSize.
template <class Item, class Marked>
void PairMarkedInOrder(const std::vector<Item*>& to, const std::vector<Item*>& from, int size, int fromSize,
                       Marked marked) {
    // When only one side is marked, the other side steps on until it reaches a marked item too.
    // With first list (marked, plain, marked) and second (marked, marked), 0 pairs with 0, the
    // plain item is skipped, and 2 pairs with 1. Unmarked items keep their positions.
    std::size_t i = 0, j = 0;
    while (i < to.size() && j < from.size()) {
        const bool a = marked(to[i]), b = marked(from[j]);
        if (a && b) {
            const CPoint at = from[j]->m_pPoint->GetPos(fromSize);
            to[i]->m_pPoint->SetPos(size, at.x, at.y);
            ++i, ++j;
        } else if (!a && !b) {
            ++i, ++j;
        } else if (b) {
            ++i;
        } else {
            ++j;
        }
    }
}

// Each item of the first list takes, in size, the fromSize position of the
// item at the same place in the second (lists of the same length).
template <class Item>
void CopyPositionsInOrder(const std::vector<Item*>& to, const std::vector<Item*>& from, int size, int fromSize) {
    for (std::size_t i = 0; i < to.size() && i < from.size(); ++i) {
        const CPoint at = from[i]->m_pPoint->GetPos(fromSize);
        to[i]->m_pPoint->SetPos(size, at.x, at.y);
    }
}

}  // namespace

// Gives the sample's border b0 the positions of bs for one size, trying grading points, then turn
// points, then all points one to one. Both lists are paired from their first point, so they must
// start at the same place and run the same way. The return value 0 means nothing was written.
int CASTMReader::MergeBorder(CGPCurve* bs, CGPCurve* b0, int size, int fromSize) {
    const std::vector<CGPCtrlPoint*> l0 = CtrlPointsOf(b0), ls = CtrlPointsOf(bs);
    auto grading = [](CGPCtrlPoint* p) { return p->m_bGrading != 0; };
    auto turn = [](CGPCtrlPoint* p) { return p->m_nType == CPT_STRAIGHT || p->m_nType == CPT_CORNER; };
    int g0 = 0, gs = 0, t0 = 0, ts = 0;
    for (CGPCtrlPoint* p : l0) g0 += grading(p), t0 += turn(p);
    for (CGPCtrlPoint* p : ls) gs += grading(p), ts += turn(p);
    // Without g0 > 0 two borders with no grading points would match as 0 == 0, and success would
    // be reported with nothing paired.
    if (g0 > 0 && g0 == gs) {
        PairMarkedInOrder(l0, ls, size, fromSize, grading);
        return 1;
    }
    if (t0 >= 2 && gs == 0 && t0 == ts) {
        PairMarkedInOrder(l0, ls, size, fromSize, turn);
        // The points between the turns got no position for this size. Marking the turns as grading
        // points lets FollowGradingPoints move the others along later. If all points are turns,
        // each already has its own position and no mark is needed.
        if (g0 == 0 && t0 < static_cast<int>(l0.size()))
            for (CGPCtrlPoint* p : l0)
                if (turn(p)) p->m_bGrading = 1;
        return 1;
    }
    if (l0.size() == ls.size()) {
        CopyPositionsInOrder(l0, ls, size, fromSize);
        return 1;
    }
    return 0;
}

// Works like MergeBorder without the turn point step: equal numbers of grading nodes are paired,
// otherwise equal numbers of nodes. On 0 the line of the other size stays a separate element.
int CASTMReader::MergeInnerLine(CGAssistantCurve* cs, CGAssistantCurve* c0, int size, int fromSize) {
    const std::vector<CGDCtrlPoint*> n0 = NodesOf(c0), ns = NodesOf(cs);
    auto grading = [](CGDCtrlPoint* p) { return p->m_nGrading != 0; };
    int g0 = 0, gs = 0;
    for (CGDCtrlPoint* p : n0) g0 += grading(p);
    for (CGDCtrlPoint* p : ns) gs += grading(p);
    if (g0 > 0 && g0 == gs) {
        PairMarkedInOrder(n0, ns, size, fromSize, grading);
        return 1;
    }
    if (n0.size() == ns.size()) {
        CopyPositionsInOrder(n0, ns, size, fromSize);
        return 1;
    }
    return 0;
}

// A size whose block was merged as it was read already shares the sample's border, and
// AssembleSizeBlock passes over it. The filling comes last because it looks for sizes that are
// still empty or without a border.
void CASTMReader::AssembleSizeBlocks(CGPattern* piece) {
    const int sizes = m_pStyle->GetSizeCount();
    for (int s = 0; s < sizes; ++s) AssembleSizeBlock(piece, s);
    FillMissingSizes(piece);
}

// True only for an ungraded style of two or more sizes in which no pair of name and size occurs
// twice. Two blocks FRONT in size 38 make it false, while FRONT in 38 and in 40 do not.
bool CASTMReader::BlocksMergeAsRead() const {
    if (m_bGraded || m_SizeList.size() < 2) return false;
    // A block goes to the first piece of its name whose size it has not read
    // yet, or to the last block's piece when the size repeats: with every
    // name and size listed once no block returns to a merged size.
    std::set<std::pair<std::string, std::string>> seen;
    for (int i = 0; i < m_nBlockCount; ++i) {
        const std::size_t b = static_cast<std::size_t>(i);
        // A block without a listed name or size cannot be shown to be unique, so merging early is
        // ruled out.
        if (b >= m_BlockNames.size() || b >= m_BlockSizes.size()) return false;
        if (!seen.insert({m_BlockNames[b], m_BlockSizes[b]}).second) return false;
    }
    return true;
}

// A block of 400 points and 20 elements in a style of 10 sizes weighs (400 + 20 + 1) * 10 = 4210.
// The 1 gives even an empty block some weight, and the casts come first so that the sum and
// product are not formed in int.
unsigned long long CASTMReader::BlockCells() const {
    return (static_cast<unsigned long long>(m_nPointsInBlock) + static_cast<unsigned long long>(m_nElementsInBlock) + 1) *
           static_cast<unsigned long long>(m_pStyle->GetSizeCount());
}

// Sizes can arrive before the sample they merge into. The sample's block releases those that
// waited, a block arriving after the sample merges at once, and any other waits. Only the waiting
// case can return false, passing on the answer of Wait.
bool CASTMReader::FinishBlockAsRead(CWaitingSizeBlocks* waiting) {
    CGPattern* piece = m_pBlockOwner;
    CGPattern* block = m_pPiece;  // the piece itself, or the block's one-slot piece
    const int size = m_nSize, base = m_nSampleSize;
    // The default grain line of this size only: the merge gives the sample's
    // grain line this size's ends, as the whole-piece grain line would have.
    if (m_bDefaultGrain) block->CreateGrainline(0.0, 0.618, m_nSlot);
    // The block's points are classified before the merge pairs them.
    for (CGPPrimitive* p : SizeElements(block, m_nSlot)) ClassifyPrimitivePoints(p);
    if (size == base) {
        // The blocks that waited for the sample merge with one clean-up: one
        // a deletion walked every waiting block's elements each time.
        const CElementCleanUpBatch batch(piece);
        // The batch lives to the end of this branch and so spans all the merges; narrowing its
        // scope would bring back a clean-up for each deletion.
        for (int s : waiting->Release(piece)) MergeWaitingBlock(piece, s);
    } else if (piece->GetSizeElementCount(base) != 0) {
        if (block != piece) MergeSlotBlock(piece, size, block);
        else AssembleSizeBlock(piece, size);
    } else {
        // The one-slot block is handed over as well, because Release gives back only size numbers
        // and the merge needs the block for its size.
        if (block != piece) m_pSlotBlocks->Wait(piece, size, block);
        return waiting->Wait(piece, size, BlockCells());
    }
    return true;
}

// Makes size s share the sample's elements: each pair copies its positions for s into the sample's
// element, then s drops its own and lists the sample's. The border comes first, and if it cannot
// be merged the whole size stays as it was read.
void CASTMReader::AssembleSizeBlock(CGPattern* piece, int s) {
    const int base = m_nSampleSize;
    if (s == base || piece->GetSizeElementCount(s) == 0) return;
    const std::vector<CGPPrimitive*> sample = SizeElements(piece, base);
    // Deleting from size s may take the items that sat on what went, so
    // the list of s is taken again after every deletion step.
    std::vector<CGPPrimitive*> other = SizeElements(piece, s);
    const auto b0 = OfKind(sample, PK_BORDER), bs = OfKind(other, PK_BORDER);
    // The same border in both lists means this size is already merged, which makes a second call
    // harmless.
    if (b0.empty() || bs.empty() || b0[0] == bs[0]) return;
    if (!MergeBorder(static_cast<CGPCurve*>(bs[0]), static_cast<CGPCurve*>(b0[0]), s, s)) return;
    // What the merge may take with it: the elements of size s alone.
    std::vector<CImportMarkKeys> going;
    // The keys are collected while the elements still exist. An element listed in another size as
    // well would outlive the deletions in s, so only those listed once are noted.
    for (CGPPrimitive* p : other)
        if (piece->CountSizeListings(p) == 1) going.push_back(MarkKeysOf(p));
    // Built when first asked for: building every merged size here held the
    // outlines of all sizes of all pieces at once.
    static_cast<CGPCurve*>(b0[0])->SetModifiedInPiece(s);
    // The positions must have been copied by now, since this takes away the border they came from.
    piece->DeletePrimitive(s, bs[0]);
    piece->AddToSizeHead(s, b0[0]);
    other = SizeElements(piece, s);
    // Grain lines.
    const auto g0 = OfKind(sample, PK_GRAIN_LINE), gs = OfKind(other, PK_GRAIN_LINE);
    // Where both sizes have a grain line, the sample's takes the ends of the other for s before
    // that one is deleted.
    if (!g0.empty() && !gs.empty() && g0[0] != gs[0]) {
        CGDPPoint *a0 = nullptr, *e0 = nullptr, *as = nullptr, *es = nullptr;
        static_cast<CGGrainLine*>(g0[0])->GetEnds(&a0, &e0);
        static_cast<CGGrainLine*>(gs[0])->GetEnds(&as, &es);
        if (a0 && as) a0->SetPos(s, as->GetPos(s).x, as->GetPos(s).y);
        if (e0 && es) e0->SetPos(s, es->GetPos(s).x, es->GetPos(s).y);
        piece->DeletePrimitive(s, gs[0]);
        if (!piece->IsInSize(s, g0[0])) piece->AddToSizeHead(s, g0[0]);
        g0[0]->Rebuild(s);
    } else if (!g0.empty() && gs.empty()) {
        CGDPPoint *a0 = nullptr, *e0 = nullptr;
        static_cast<CGGrainLine*>(g0[0])->GetEnds(&a0, &e0);
        // With no grain line of its own, s repeats the sample's ends at their base positions.
        if (a0) a0->SetPos(s, a0->GetPos(base).x, a0->GetPos(base).y);
        if (e0) e0->SetPos(s, e0->GetPos(base).x, e0->GetPos(base).y);
    } else if (g0.empty() && !gs.empty()) {
        CGDPPoint *as = nullptr, *es = nullptr;
        static_cast<CGGrainLine*>(gs[0])->GetEnds(&as, &es);
        if (as) as->SetPos(base, as->GetPos(s).x, as->GetPos(s).y);
        if (es) es->SetPos(base, es->GetPos(s).x, es->GetPos(s).y);
        piece->AddToSizeHead(base, gs[0]);
        gs[0]->Rebuild(s);
        piece->RemoveFromSize(s, gs[0]);
    }
    other = SizeElements(piece, s);
    // What size s lists, kept up to date below: membership tests stay O(1).
    std::unordered_set<const CGPPrimitive*> inS(other.begin(), other.end());
    // Inner lines, two-node lines first, then the others, paired in order.
    for (int pass = 0; pass < 2; ++pass) {
        // The lines of s are listed anew in each pass because the first pass deletes some of them.
        // The sample's list can be reused, as it was taken before the merge.
        const auto c0 = InnerLinesOfPass(sample, pass), cs = InnerLinesOfPass(SizeElements(piece, s), pass);
        for (std::size_t k = 0; k < c0.size() && k < cs.size(); ++k) {
            // Meeting the same line in both lists ends the pass, as from here on the lists are
            // shared.
            if (c0[k] == cs[k]) break;
            if (!inS.count(cs[k])) continue;
            // A pair that does not match is left alone and the next pair is still tried. The line
            // of s then remains its own.
            if (MergeInnerLine(static_cast<CGAssistantCurve*>(cs[k]), static_cast<CGAssistantCurve*>(c0[k]), s, s)) {
                inS.erase(cs[k]);
                piece->DeletePrimitive(s, cs[k]);
                // insert reports whether the line is new to s, so the same line is not listed
                // twice.
                if (inS.insert(c0[k]).second) piece->AddToSizeHead(s, c0[k]);
                c0[k]->Rebuild(s);
            }
        }
    }
    // Drill holes.
    const auto d0 = OfKind(sample, PK_DRILL_HOLE), ds = OfKind(SizeElements(piece, s), PK_DRILL_HOLE);
    // Holes are paired by their place in the lists, as far as the shorter one reaches. With three
    // in the sample and two in s, the third is not added to s.
    for (std::size_t k = 0; k < d0.size() && k < ds.size(); ++k) {
        if (d0[k] == ds[k]) break;
        auto* a0 = dynamic_cast<CGDPPoint*>(static_cast<CGDrillHole*>(d0[k])->GetAnchor());
        auto* as = dynamic_cast<CGDPPoint*>(static_cast<CGDrillHole*>(ds[k])->GetAnchor());
        if (a0 && as) a0->SetPos(s, as->GetPos(s).x, as->GetPos(s).y);
        inS.erase(ds[k]);
        piece->DeletePrimitive(s, ds[k]);
        if (inS.insert(d0[k]).second) piece->AddToSizeHead(s, d0[k]);
        d0[k]->Rebuild(s);
    }
    // Notches sit on the merged border by their placement.
    const std::vector<CGPPrimitive*> baseNow = SizeElements(piece, base);
    const std::unordered_set<const CGPPrimitive*> inBase(baseNow.begin(), baseNow.end());
    // Notches copy no positions: those found only in s are deleted, and the sample's are then
    // listed in s instead.
    for (CGPPrimitive* p : OfKind(SizeElements(piece, s), PK_NOTCH))
        if (!inBase.count(p)) piece->DeletePrimitive(s, p);
    // Read again after the deletions, so a notch counts as present only if s still lists it.
    const std::vector<CGPPrimitive*> sNow = SizeElements(piece, s);
    const std::unordered_set<const CGPPrimitive*> inSNow(sNow.begin(), sNow.end());
    for (CGPPrimitive* p : OfKind(baseNow, PK_NOTCH))
        if (!inSNow.count(p)) piece->AddToSize(s, p);
    // The marks of what went go with it; a line that went leaves no point
    // of its own behind (one clean-up takes the line but keeps its nodes).
    std::unordered_set<const CGPPrimitive*> standing;
    // An element that was noted before the merge and is not found here has gone. Its pointer is
    // used only as a key for the lookup, since the object behind it may no longer exist.
    for (CGPPrimitive* p : PrimitivesOf(piece)) standing.insert(p);
    bool lineWent = false;
    for (const CImportMarkKeys& keys : going) {
        if (standing.count(keys.primitive)) continue;
        ForgetMarks(keys);
        lineWent = lineWent || keys.line;
    }
    // Runs once after all marks are dealt with, and only if a line went.
    if (lineWent) piece->CleanUpElementsUntilSettled();
}

// The sample is completed first, from a neighbouring size, because every other size is then
// completed from the sample. An empty size takes all the elements; one that has elements but no
// border takes only the border.
void CASTMReader::FillMissingSizes(CGPattern* piece) {
    const int n = m_pStyle->GetSizeCount();
    const int base = m_nSampleSize;
    if (n < 2) return;
    // The next larger index is preferred: with 5 sizes, base 2 takes 3, while base 4 has none
    // above it and takes 3. The test for n < 2 above guarantees that a neighbour exists.
    const int neighbour = base == 0 ? 1 : base == n - 1 ? n - 2 : base + 1;
    auto firstBorder = [&](int size) -> CGPPrimitive* {
        for (CGPPrimitive* p : SizeElements(piece, size))
            if (p->GetKind() == PK_BORDER) return p;
        return nullptr;
    };
    if (piece->GetSizeElementCount(base) == 0) {
        for (CGPPrimitive* p : SizeElements(piece, neighbour)) CSizeBlockTexts::TakeListing(piece, base, neighbour, p);
    } else if (!firstBorder(base)) {
        if (CGPPrimitive* b = firstBorder(neighbour)) piece->AddToSize(base, b);
    }
    for (int i = 0; i < n; ++i) {
        if (i == base) continue;
        if (piece->GetSizeElementCount(i) == 0) {
            for (CGPPrimitive* p : SizeElements(piece, base)) CSizeBlockTexts::TakeListing(piece, i, base, p);
        } else if (!firstBorder(i)) {
            if (CGPPrimitive* b = firstBorder(base)) piece->AddToSize(i, b);
        }
    }
}

// Moves the points between two grading points q and r in each size but the sample, starting from
// their sample positions. The two ends must already have their positions for every size, and they
// are not moved here. Fewer than three points leave nothing in between.
void CASTMReader::FollowRun(const std::vector<CGDPPoint*>& run) {
    if (run.size() < 3) return;
    CGDPPoint* q = run.front();
    CGDPPoint* r = run.back();
    const int b = m_nSampleSize;
    for (int s = 0; s < m_pStyle->GetSizeCount(); ++s) {
        if (s == b) continue;
        const CPoint qb = q->GetPos(b), qs = q->GetPos(s), rb = r->GetPos(b), rs = r->GetPos(s);
        // Ends that coincide in both sizes give no direction or length to compare, so the run is
        // only shifted. If they coincide in just one of the sizes, neither branch applies and the
        // points keep their positions.
        if (q == r || (qb == rb && qs == rs)) {
            // In doubles, as every shift below: a piece held at twice the range
            // is graded near the int limit.
            const double dx = static_cast<double>(qs.x) - qb.x, dy = static_cast<double>(qs.y) - qb.y;
            for (std::size_t i = 1; i + 1 < run.size(); ++i) {
                const CPoint at = AddClamped(run[i]->GetPos(b), dx, dy);
                run[i]->SetPos(s, at.x, at.y);
            }
        } else if (qs != rs && qb != rb) {
            // Shift, turn and scale map the sample's chord onto the chord of this size. For q
            // (0,0) to (10,0) and r (100,0) to (10,200), the turn is 90 degrees and k is 2. The
            // point (50,0) shifts to (60,0), turns to (10,50) and scales to (10,100), again the
            // middle of the chord.
            const double phi = GetLineAngle(qs, rs) - GetLineAngle(qb, rb);
            double ls = 0.0, lb = 0.0;
            PointDistanceEx(qs, rs, ls);
            PointDistanceEx(qb, rb, lb);
            const double k = lb > 0.0 ? ls / lb : 1.0;
            for (std::size_t i = 1; i + 1 < run.size(); ++i) {
                const CPoint v = run[i]->GetPos(b);
                CPoint a = AddClamped(v, static_cast<double>(qs.x) - qb.x, static_cast<double>(qs.y) - qb.y);
                RotatePointInPlace(a, qs, std::sin(phi), std::cos(phi));
                // Q(s) + k (A - Q(s)): InterpolatePoint(p1, p2, t) is p2 + t (p1 - p2).
                const CPoint at = InterpolatePoint(a, qs, k);
                run[i]->SetPos(s, at.x, at.y);
            }
        }
    }
}

// Cuts borders and inner lines into runs between grading points and hands each to FollowRun.
// Elements listed in fewer than two sizes are left out, as they keep the points read for their own
// size.
void CASTMReader::FollowGradingPoints(CGPattern* piece) {
    const int sizes = m_pStyle->GetSizeCount();
    if (sizes < 2) return;
    // How many sizes list each primitive, in one pass over the lists.
    std::unordered_map<const CGPPrimitive*, int> listed;
    for (int s = 0; s < sizes; ++s)
        for (CGPPrimitive* p : SizeElements(piece, s)) ++listed[p];
    for (CGPPrimitive* p : PrimitivesOf(piece)) {
        if (listed[p] < 2) continue;
        if (p->GetKind() == PK_BORDER) {
            const std::vector<CGPCtrlPoint*> ring = CtrlPointsOf(static_cast<CGPCurve*>(p));
            const std::size_t n = ring.size();
            std::size_t start = n;
            for (std::size_t i = 0; i < n; ++i)
                if (ring[i]->m_bGrading) {
                    start = i;
                    break;
                }
            // Without a grading point there is nothing to follow, so the border keeps its
            // positions.
            if (n < 2 || start == n) continue;
            std::vector<CGDPPoint*> run = {ring[start]->m_pPoint};
            // k runs up to n inclusive, so the walk ends at the starting point and closes the last
            // run. With 6 points graded at 1 and 4, the runs are 1-2-3-4 and 4-5-0-1. With a
            // single grading point, one run starts and ends on it and is merely shifted.
            for (std::size_t k = 1; k <= n; ++k) {
                CGPCtrlPoint* c = ring[(start + k) % n];
                run.push_back(c->m_pPoint);
                if (c->m_bGrading) {
                    FollowRun(run);
                    run = {c->m_pPoint};
                }
            }
        } else if (p->GetKind() == PK_ASSISTANT_CURVE) {
            const std::vector<CGDCtrlPoint*> nodes = NodesOf(p);
            bool any = false;
            for (CGDCtrlPoint* node : nodes) any = any || node->m_nGrading;
            if (nodes.size() < 2 || !any) continue;
            const bool closed = static_cast<CGAssistantCurve*>(p)->GetLine()->IsClosed() != 0;
            // The run begins at the first node whether graded or not, so that node acts as an
            // anchor with the position it already has in each size.
            std::vector<CGDPPoint*> run = {nodes.front()->m_pPoint};
            for (std::size_t i = 1; i < nodes.size(); ++i) {
                run.push_back(nodes[i]->m_pPoint);
                const bool last = i + 1 == nodes.size();
                if (nodes[i]->m_nGrading || last) {
                    // On a closed line the last stretch leads back to the first node. Adding it
                    // makes that node the anchor, and the ungraded last node moves with the
                    // others.
                    if (last && closed && !nodes[i]->m_nGrading) run.push_back(nodes.front()->m_pPoint);
                    FollowRun(run);
                    run = {nodes[i]->m_pPoint};
                }
            }
        }
    }
}

// Resets hole match numbers and inner line styles to 0. Finish calls it once grading or assembly
// is over, so neither step may rely on these values afterwards.
void CASTMReader::ClearImportMarks(CGPattern* piece) {
    for (CGPPrimitive* p : PrimitivesOf(piece)) {
        if (p->GetKind() == PK_DRILL_HOLE) {
            auto* hole = static_cast<CGDrillHole*>(p);
            CGDrillAttr attributes = hole->GetAttributes();
            if (attributes.m_nMatchNumber != 0) {
                attributes.m_nMatchNumber = 0;
                hole->SetAttributes(attributes);
            }
        } else if (p->GetKind() == PK_ASSISTANT_CURVE) {
            static_cast<CGAssistantCurve*>(p)->SetLineStyle(0);
        }
    }
}

// Turns a notch angle from the file into one relative to the direction in which the notch would
// point at angle 0. A notch with no given angle, or with no curve to sit on, gets 0.
// m_NotchAngleGiven must still be filled at this point.
void CASTMReader::CorrectNotchAngles(CGPattern* piece) {
    const int b = m_pStyle->GetBaseSizeIndex();
    CPoint s1, s2;
    bool axis = false;
    if (piece->HasSymmetryAxis() && piece->GetSymmetryAxisAt(b, &s1, &s2) && s1 != s2) axis = true;
    for (CGPPrimitive* p : PrimitivesOf(piece)) {
        if (p->GetKind() != PK_NOTCH) continue;
        auto* notch = static_cast<CGNotch*>(p);
        CNotchAttributes attributes = notch->GetNotchAttributes();
        const auto given = m_NotchAngleGiven.find(notch);
        if (given != m_NotchAngleGiven.end() && given->second && notch->GetCurve()) {
            CGPCurve* curve = notch->GetCurve();
            // The outline is built only when asked for, so the curve is marked modified before its
            // polyline is fetched.
            curve->SetModifiedInPiece(b);
            CPointList outline;
            curve->GetPolyline(b, &outline);
            const CPoint at = notch->LocateOnCurve(b);
            CPoint r;
            bool haveR = true;
            // A notch on one end of the symmetry axis points along the axis toward the other end,
            // so the outline is not consulted.
            if (axis && at == s1) r = s2;
            else if (axis && at == s2) r = s1;
            else {
                if (!outline.IsEmpty() && outline.GetTail() != outline.GetHead()) outline.AddTail(outline.GetHead());
                haveR = notch->TipPoint(outline, at, 0.0, &r);
            }
            // If both points coincide there is no direction to measure, and the angle stays as
            // read.
            if (haveR && r != at) {
                // The angle d is measured from a horizontal line through the notch and is in
                // radians. A given angle of 30 with d at 90 degrees yields 360 - 30 - 90 = 240.
                const double d = LineAngleDiff(at, CPoint(at.x + 2 * m_nUnitsPerMM, at.y), at, r);
                // Within one turn, keeping its sign.
                attributes.angle = std::fmod(360.0 - attributes.angle - d * 180.0 / kPi, 360.0);
            }
        } else {
            attributes.angle = 0.0;
        }
        notch->SetNotchAttributes(attributes);
        notch->SetModified(b);
    }
}

// Turns the piece's placement, not its points, until the grain line of the base size lies on the
// nearest multiple of 90 degrees. A piece without a grain line, or with one of no length, is left
// alone.
void CASTMReader::SquareGrainLine(CGPattern* piece) {
    const int b = m_pStyle->GetBaseSizeIndex();
    CGPPrimitive* found = nullptr;
    if (!piece->FindInSize(b, PK_GRAIN_LINE, &found) || !found) return;
    CGDPPoint *e1 = nullptr, *e2 = nullptr;
    static_cast<CGGrainLine*>(found)->GetEnds(&e1, &e2);
    if (!e1 || !e2) return;
    const CPoint p1 = e1->GetPos(b), p2 = e2->GetPos(b);
    if (p1 == p2) return;
    const double theta = piece->GetRotation() + GetLineAngle(p1, p2);
    const double d = theta * 180.0 / kPi;
    // A grain line standing at 92.5 degrees gives k = 1 and so a turn of -2.5 degrees. Anything
    // within a thousandth of a degree counts as square already.
    const int k = RoundClamp(d / 90.0);
    if (std::fabs(90.0 * k - d) <= 0.001) return;
    const double delta = 90.0 * k * kPi / 180.0 - theta;
    const CPoint screen = piece->PatternToScreen(p1.x, p1.y);
    const double scale = m_pStyle->GetViewScale();
    const CPoint w(RoundClamp(screen.x * scale), RoundClamp(screen.y * scale));
    int shown = 0;
    CPoint offset, centre;
    double angle = 0.0;
    piece->GetPlacement(&shown, &offset, &centre, &angle);
    // The piece now turns about p1, and the offset follows from where p1 stands at present: p1
    // (500,200) shown at (620,180) gives (-120,20). Of the old placement only the shown flag is
    // carried over.
    piece->SetPlacement(shown, CPoint(RoundClamp(static_cast<double>(p1.x) - w.x), RoundClamp(static_cast<double>(p1.y) - w.y)), p1, piece->GetRotation() + delta);
}

void CASTMReader::RebuildPiece(CGPattern* piece) {
    for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;) piece->GetNextCtrlPoint(pos)->MarkChanged(-1);
    MarkImportedPieceChanged(piece);
}

void CASTMReader::LeaveOutFlatPieces() {
    if (m_FlatOutlinePieces.empty()) return;
    // Collected first and deleted in a second loop, because deleting inside the walk could take
    // away the entry that pos relies on.
    std::vector<CGPattern*> flat;
    for (POSITION pos = m_pStyle->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = m_pStyle->GetNextPattern(pos);
        if (m_FlatOutlinePieces.count(piece->m_strName)) flat.push_back(piece);
    }
    for (CGPattern* piece : flat) {
        // The warning and the erase both use the piece, so they come before its deletion.
        m_warnings.push_back(FormatResString(IDS_ASTM_FLAT_OUTLINE, {piece->m_strName}));
        m_PieceBlock.erase(piece);
        m_pStyle->DeletePattern(piece);
    }
}

void CASTMReader::WarnOfRuleFile() {
    // Only the base size was asked for: the rules are not used at all.
    if (m_bBaseSizeOnly) return;
    const std::string& name = m_strRuleFileName;
    switch (m_eRuleFile) {
    case ERuleFile::kNotLooked:
        return;
    case ERuleFile::kMissing: {
        // A file that names no rule table and whose points carry no rule
        // number, or whose table text is empty, is simply ungraded.
        if (m_bRuleFileNamed || (m_bRuleNumbersRead && !m_bNoRuleTable))
            m_warnings.push_back(FormatResString(IDS_ASTM_RULES_MISSING, {name}));
        return;
    }
    case ERuleFile::kEmpty:
        m_warnings.push_back(FormatResString(IDS_ASTM_RULES_EMPTY, {name}));
        return;
    case ERuleFile::kNoRules:
        m_warnings.push_back(FormatResString(IDS_ASTM_RULES_NONE, {name}));
        return;
    case ERuleFile::kBadHeader: {
        std::vector<std::string> values = {name, std::to_string(m_RuleHeaderFault.line)};
        // The fault's own values follow the file name and line number, so the texts chosen by id
        // must expect them in that order.
        values.insert(values.end(), m_RuleHeaderFault.values.begin(), m_RuleHeaderFault.values.end());
        m_warnings.push_back(FormatResString(m_RuleHeaderFault.id, values));
        return;
    }
    case ERuleFile::kRead:
        // A negative m_nLastWholeRule means not one rule was read whole, which is reported like a
        // file without rules. Otherwise the message carries the last whole rule and the number of
        // points left without one, such as 12 and 3. A table that was not cut and served every
        // point gives no warning.
        if (m_nLastWholeRule < 0 && (m_bLastRuleCut || m_nPointsWithoutRule > 0)) {
            m_warnings.push_back(FormatResString(IDS_ASTM_RULES_NONE, {name}));
        } else if (m_bLastRuleCut || m_nPointsWithoutRule > 0) {
            m_warnings.push_back(FormatResString(IDS_ASTM_RULES_CUT, {name, std::to_string(m_nLastWholeRule),
                                                                      std::to_string(m_nPointsWithoutRule)}));
        }
        return;
    }
}

// The order matters: flat pieces go before any work is spent on them, points are classified before
// grading or merging uses their marks, and the marks are cleared only after that. An empty style
// is refused both after the flat pieces go and after those without a border go.
void CASTMReader::Finish() {
    LeaveOutFlatPieces();
    if (m_pStyle->GetPatternListCount() == 0) Refuse(46253, 0);
    std::vector<CGPattern*> pieces;
    // Listed after the flat pieces are gone, so no pointer here is stale. Walking this copy also
    // lets the last loop delete pieces from the style as it goes.
    for (POSITION pos = m_pStyle->GetFirstPatternPosition(); pos;) pieces.push_back(m_pStyle->GetNextPattern(pos));
    // Blocks merged as read were classified before their merge.
    if (!m_bMergedAsRead)
        for (CGPattern* piece : pieces) ClassifyPiecePoints(piece);
    if (m_bGraded) {
        if (m_bBaseSizeOnly) {
            for (CGPattern* piece : pieces) CopySampleSizeOfPiece(piece);
        } else {
            IgnoreGradeReferenceLines();
            for (CGPattern* piece : pieces) {
                // A piece with no recorded block is graded as block 0.
                const auto block = m_PieceBlock.find(piece);
                GradePiece(piece, block == m_PieceBlock.end() ? 0 : block->second);
            }
        }
    } else if (m_pStyle->GetSizeCount() > 1) {
        for (CGPattern* piece : pieces) AssembleSizeBlocks(piece);
        m_bMergedSizes = true;
    }
    WarnOfRuleFile();
    for (CGPattern* piece : pieces) ClearImportMarks(piece);
    m_RuleOf.clear();
    for (CGPattern* piece : pieces) CorrectNotchAngles(piece);
    // The keys are notch pointers, so the map is emptied before the loop below starts deleting
    // pieces.
    m_NotchAngleGiven.clear();
    const int b = m_nSampleSize;
    for (CGPattern* piece : pieces) {
        if (piece->IsShadow()) continue;
        CGPPrimitive* border = nullptr;
        if (piece->FindInSize(b, PK_BORDER, &border) && border) {
            // Points between grading points are moved before the piece is rebuilt, so the rebuild
            // works from their final positions.
            if (m_bMergedSizes) FollowGradingPoints(piece);
            SquareGrainLine(piece);
            if (m_bSeamAllowance) RecogniseSeamAllowance(piece);
            RebuildPiece(piece);
        } else {
            // The name is read for the warning before the piece is deleted.
            m_warnings.push_back(piece->m_strName + LoadResString(20272));
            m_pStyle->DeletePattern(piece);
        }
    }
    if (m_pStyle->GetPatternListCount() == 0) Refuse(46253, 0);
}
