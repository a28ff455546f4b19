// The finishing steps of the TIIP reader: notch angles turned relative to the
// outline, each piece's per-size blocks merged into one graded piece point by
// point, and grading points marked where the file gave none.
#include "exchange/TIIPReader.h"
#include "exchange/WaitingSizeBlocks.h"
#include "exchange/OneSlotBlocks.h"

#include "exchange/ASTMReaderLists.h"
#include "geometry/PointInPolygon.h"
#include "model/edit/ElementUpdate.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "model/piece/OutlineBuild.h"
#include "model/piece/PieceLocalMarks.h"
#include "platform/ParallelEach.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <unordered_set>

using namespace astm;

namespace {

constexpr double kTIIPPi = 3.14159265359;

std::vector<CGPattern*> PiecesOf(CGStyle* style) {
    std::vector<CGPattern*> out;
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) out.push_back(style->GetNextPattern(pos));
    return out;
}

std::vector<CGPPrimitive*> SizeElementsOfKind(const CGPattern* piece, int size, int kind) {
    std::vector<CGPPrimitive*> out;
    for (CGPPrimitive* p : SizeElements(piece, size))
        if (p->GetKind() == kind) out.push_back(p);
    return out;
}

CGPPrimitive* FirstBorderInSize(const CGPattern* piece, int size) {
    CGPPrimitive* found = nullptr;
    return piece->FindInSize(size, PK_BORDER, &found) ? found : nullptr;
}

// The walk that pairs the marked entries of two point lists in list order:
// each marked sample entry takes, in the size, the position of its partner.
// Both lists hold the same number of marked entries; a state in which
// neither list can move on ends the walk.
template <class Item, class Marked, class Pair>
void WalkMarked(const std::vector<Item*>& sample, const std::vector<Item*>& other, Marked marked, Pair pair) {
    if (sample.empty() || other.empty()) return;
    std::size_t i = 0, j = 0;
    const std::size_t ns = sample.size(), no = other.size();
    auto nextS = [&] { return i + 1 < ns; };
    auto nextO = [&] { return j + 1 < no; };
    auto advance = [&](bool s, bool o) {
        if (s && nextS()) ++i;
        if (o && nextO()) ++j;
    };
    while (nextS() || nextO()) {
        const bool a = marked(sample[i]), b = marked(other[j]);
        if (!a && !b) {
            advance(true, true);
            while (!marked(sample[i]) && !marked(other[j]) && nextS() && nextO()) advance(true, true);
        } else if (a && b) {
            pair(sample[i], other[j]);
            advance(true, true);
        } else if (!a && nextS()) {
            advance(true, false);
        } else if (a && nextO()) {
            advance(false, true);
        } else {
            break;
        }
    }
    if (marked(sample[i]) && marked(other[j])) pair(sample[i], other[j]);
}

// The merge of two point lists, by grading flags, else by corners, else
// point by point when both are as long. byCornersNeedsNoGrading: the corner
// walk also asks the other list to hold no grading point (borders).
template <class Item, class Grading, class Corner>
int MergePointLists(const std::vector<Item*>& sample, const std::vector<Item*>& other, int size, int fromSize,
                    Grading grading, Corner corner, bool byCornersNeedsNoGrading, void (*markGrading)(Item*)) {
    int gs = 0, go = 0, cs = 0, co = 0;
    for (Item* p : sample) gs += grading(p), cs += corner(p);
    for (Item* p : other) go += grading(p), co += corner(p);
    auto take = [size, fromSize](Item* to, Item* from) {
        const CPoint at = from->m_pPoint->GetPos(fromSize);
        to->m_pPoint->SetPos(size, at.x, at.y);
    };
    if (gs >= 2 && gs == go) {
        WalkMarked(sample, other, grading, take);
        return 1;
    }
    if (cs >= 2 && cs == co && (!byCornersNeedsNoGrading || go == 0)) {
        WalkMarked(sample, other, corner, [&](Item* to, Item* from) {
            take(to, from);
            markGrading(to);
        });
        return 1;
    }
    if (sample.size() == other.size()) {
        for (std::size_t k = 0; k < sample.size(); ++k) take(sample[k], other[k]);
        return 1;
    }
    return 0;
}

void GradeCtrlPoint(CGPCtrlPoint* p) { p->m_bGrading = 1; }
void GradeNode(CGDCtrlPoint* p) { p->m_nGrading = 1; }

}  // namespace

// ---- notch angles ------------------------------------------------------------------------

// A border's outline in one size, made ready once for the angles of all its
// notches: the walks and the inside test then cost no copy of the outline.
struct CTIIPReader::CNotchOutline {
    explicit CNotchOutline(const CPointList& polyline) : walk(polyline), inside(PolygonTestRing(polyline)) {}
    CClosedWalkRing walk;
    std::vector<CPoint> inside;
};

double CTIIPReader::NotchAngleFrom(const CPointList& polyline, CPoint p, double fileAngle) const {
    return NotchAngleFrom(CNotchOutline(polyline), p, fileAngle);
}

double CTIIPReader::NotchAngleFrom(const CNotchOutline& outline, CPoint p, double fileAngle) const {
    CPoint a = p, b = p;
    outline.walk.VertexAtDistance(p.x, p.y, -m_dFactor, a);
    outline.walk.VertexAtDistance(p.x, p.y, m_dFactor, b);
    const double d = LineAngleDiff(p, a, p, b);
    CPoint c = a;
    RotatePointInPlace(c, p, std::sin(d / 2.0), std::cos(d / 2.0));
    if (PointInPolygonArray(c, outline.inside.data(), static_cast<int>(outline.inside.size())) < 0)
        RotatePointInPlace(c, p, std::sin(kTIIPPi), std::cos(kTIIPPi));
    return 360.0 - GetLineAngle(p, c) * 180.0 / kTIIPPi - fileAngle;
}

void CTIIPReader::SampleNotchAngles() {
    std::vector<CGPattern*> pieces;
    for (CGPattern* piece : PiecesOf(m_pStyle.get()))
        if (m_SampleAnglesPending.count(piece)) pieces.push_back(piece);
    m_SampleAnglesPending.clear();
    // Each piece's turn reads and builds that piece alone.
    ParallelEach(pieces.size(), ParallelThreadsFor(pieces.size(), 4, 8), [&](std::size_t k) {
        const CPieceLocalCurveMarks workerMarks;
        CorrectNotchAnglesIn(pieces[k], m_nSampleSize);
    });
}

void CTIIPReader::CorrectNotchAngles() {
    const int sizes = m_pStyle->GetSizeCount();
    for (CGPattern* piece : PiecesOf(m_pStyle.get()))
        for (int s = 0; s < sizes; ++s) CorrectNotchAnglesIn(piece, s);
}

void CTIIPReader::CorrectNotchAnglesIn(CGPattern* piece, int s) {
    auto* border = static_cast<CGPCurve*>(FirstBorderInSize(piece, s));
    if (!border) return;
    CPointList polyline;
    border->GetPolyline(s, &polyline);
    if (polyline.IsEmpty()) return;
    std::optional<CNotchOutline> outline;
    for (CGPPrimitive* p : SizeElementsOfKind(piece, s, PK_NOTCH)) {
        auto* notch = static_cast<CGNotch*>(p);
        CNotchAttributes attributes = notch->GetNotchAttributes();
        if (attributes.angle <= 0.1 && attributes.angle >= -0.1) continue;
        CNotchPlacement placement;
        notch->GetPlacement(&placement);
        CGDPPoint* at = placement.pointA ? placement.pointA : placement.pointB;
        if (!at) continue;
        if (!outline) outline.emplace(polyline);
        const double angle = NotchAngleFrom(*outline, at->GetPos(s), attributes.angle);
        attributes.angle = std::trunc(angle * 100.0) / 100.0;
        notch->SetNotchAttributes(attributes);
        notch->SetModified(s);
    }
}

// ---- the size merge ------------------------------------------------------------------------

int CTIIPReader::MergeBorder(CGPCurve* bs, CGPCurve* bi, int size, int fromSize) {
    if (!bs || !bi) return 0;
    return MergePointLists(
        CtrlPointsOf(bs), CtrlPointsOf(bi), size, fromSize, [](CGPCtrlPoint* p) { return p->m_bGrading != 0; },
        [](CGPCtrlPoint* p) { return p->m_nType == CPT_STRAIGHT; }, true, &GradeCtrlPoint);
}

int CTIIPReader::MergeInnerLine(CGAssistantCurve* as, CGAssistantCurve* ai, int size, int fromSize) {
    if (!as || !ai || !as->GetLine() || !ai->GetLine()) return 0;
    return MergePointLists(
        NodesOf(as), NodesOf(ai), size, fromSize, [](CGDCtrlPoint* p) { return p->m_nGrading != 0; },
        [](CGDCtrlPoint* p) { return p->m_nType == NODE_CORNER; }, false, &GradeNode);
}

CGPPrimitive* CTIIPReader::FindNextInnerLine(CGPattern* piece, int size, int twoNodes, CGPPrimitive* current) const {
    bool past = current == nullptr;
    for (CGPPrimitive* p : SizeElements(piece, size)) {
        if (!past) {
            past = p == current;
            continue;
        }
        if (p->GetKind() != PK_ASSISTANT_CURVE) continue;
        if ((NodesOf(p).size() == 2) == (twoNodes != 0)) return p;
    }
    return nullptr;
}

void CTIIPReader::MergeGrainLine(int size) {
    const int base = m_nSampleSize;
    CGPPrimitive *gs = nullptr, *gi = nullptr;
    m_pPiece->FindInSize(base, PK_GRAIN_LINE, &gs);
    m_pPiece->FindInSize(size, PK_GRAIN_LINE, &gi);
    auto endsOf = [](CGPPrimitive* g, CGDPPoint** a, CGDPPoint** e) {
        *a = *e = nullptr;
        static_cast<CGGrainLine*>(g)->GetEnds(a, e);
    };
    auto copy = [](CGDPPoint* to, int toSize, CGDPPoint* from, int fromSize) {
        if (!to || !from) return;
        const CPoint at = from->GetPos(fromSize);
        to->SetPos(toSize, at.x, at.y);
    };
    CGDPPoint *as = nullptr, *es = nullptr, *ai = nullptr, *ei = nullptr;
    if (gs && gi && gs != gi) {
        endsOf(gs, &as, &es);
        endsOf(gi, &ai, &ei);
        copy(as, size, ai, size);
        copy(es, size, ei, size);
        m_pPiece->DeletePrimitive(size, gi);
        if (!m_pPiece->IsInSize(size, gs)) m_pPiece->AddToSizeHead(size, gs);
        gs->SetModified(size);
    } else if (gs && !gi) {
        endsOf(gs, &as, &es);
        copy(as, size, as, base);
        copy(es, size, es, base);
        m_pPiece->AddToSizeHead(size, gs);
        gs->SetModified(size);
    } else if (gi && !gs) {
        endsOf(gi, &ai, &ei);
        copy(ai, base, ai, size);
        copy(ei, base, ei, size);
        m_pPiece->AddToSizeHead(base, gi);
        gi->SetModified(base);
    }
}

bool CTIIPReader::MergeInnerLines(int size, int twoNodes) {
    const int base = m_nSampleSize;
    bool went = false;
    CGPPrimitive* as = FindNextInnerLine(m_pPiece, base, twoNodes, nullptr);
    CGPPrimitive* ai = FindNextInnerLine(m_pPiece, size, twoNodes, nullptr);
    while (as && ai && as != ai) {
        if (MergeInnerLine(static_cast<CGAssistantCurve*>(as), static_cast<CGAssistantCurve*>(ai), size, size)) {
            CGPPrimitive* next = FindNextInnerLine(m_pPiece, size, twoNodes, ai);
            m_pPiece->DeletePrimitive(size, ai);
            went = true;
            if (!m_pPiece->IsInSize(size, as)) m_pPiece->AddToSizeHead(size, as);
            as->SetModified(size);
            // Whatever went with the old curve is not walked on.
            ai = next && m_pPiece->IsInSize(size, next) ? next : nullptr;
        } else {
            ai = FindNextInnerLine(m_pPiece, size, twoNodes, ai);
        }
        as = FindNextInnerLine(m_pPiece, base, twoNodes, as);
    }
    return went;
}

void CTIIPReader::MergeDrills(int size) {
    const int base = m_nSampleSize;
    const std::vector<CGPPrimitive*> ds = SizeElementsOfKind(m_pPiece, base, PK_DRILL_HOLE);
    const std::vector<CGPPrimitive*> di = SizeElementsOfKind(m_pPiece, size, PK_DRILL_HOLE);
    for (std::size_t k = 0; k < ds.size() && k < di.size(); ++k) {
        if (ds[k] == di[k] || m_pPiece->IsInSize(base, di[k])) break;
        auto* anchor = dynamic_cast<CGDPPoint*>(static_cast<CGDrillHole*>(ds[k])->GetAnchor());
        auto* from = dynamic_cast<CGDPPoint*>(static_cast<CGDrillHole*>(di[k])->GetAnchor());
        if (anchor && from) {
            const CPoint at = from->GetPos(size);
            anchor->SetPos(size, at.x, at.y);
        }
        m_pPiece->DeletePrimitive(size, di[k]);
        if (!m_pPiece->IsInSize(size, ds[k])) m_pPiece->AddToSizeHead(size, ds[k]);
        ds[k]->SetModified(size);
    }
}

void CTIIPReader::MergeNotches(int size) {
    const int base = m_nSampleSize;
    const std::vector<CGPPrimitive*> sample = SizeElementsOfKind(m_pPiece, base, PK_NOTCH);
    const std::unordered_set<const CGPPrimitive*> inSample(sample.begin(), sample.end());
    std::vector<CGPPrimitive*> own;
    for (CGPPrimitive* p : SizeElementsOfKind(m_pPiece, size, PK_NOTCH))
        if (!inSample.count(p)) own.push_back(p);
    m_pPiece->DeleteNotches(size, own);
    // What the size lists already, found once, not by a walk for each notch.
    std::unordered_set<const CGPPrimitive*> listed;
    for (CGPPrimitive* p : SizeElements(m_pPiece, size)) listed.insert(p);
    for (CGPPrimitive* p : sample) {
        if (!listed.count(p)) m_pPiece->AddToSize(size, p);
        p->SetModified(size);
    }
}

void CTIIPReader::AssembleSizeBlocks() {
    const int sizes = m_pStyle->GetSizeCount();
    for (CGPattern* piece : PiecesOf(m_pStyle.get())) {
        m_pPiece = piece;
        for (int i = 0; i < sizes; ++i)
            if (i != m_nSampleSize) MergeSizeBlock(i);
    }
    m_pPiece = nullptr;
}

void CTIIPReader::MergeSizeBlock(int i) {
    CGPattern* piece = m_pPiece;
    const int base = m_nSampleSize;
    // A block merged as read had its notches' angles left for now: they are
    // turned (by the block's own outline, which nothing has changed since)
    // only where the notches outlive the merge.
    const bool anglesPending = m_AnglesPending.erase({piece, i}) != 0;
    if (piece->GetSizeElementCount(i) == 0 || piece->GetSizeElementCount(base) == 0) {
        if (anglesPending) CorrectNotchAnglesIn(piece, i);
        // The size shows the sample's elements.
        for (CGPPrimitive* p : SizeElements(piece, base))
            if (!piece->IsInSize(i, p)) CSizeBlockTexts::TakeListing(piece, i, base, p);
        return;
    }
    // A size merged already shares the sample's border and is passed over.
    auto* bs = static_cast<CGPCurve*>(FirstBorderInSize(piece, base));
    auto* bi = static_cast<CGPCurve*>(FirstBorderInSize(piece, i));
    if (bs && bi && bs != bi && MergeBorder(bs, bi, i, i)) {
        piece->DeletePrimitive(i, bi);
        // An imported border links to no other piece's seam: marking it in
        // its own piece spares a walk of every piece for each merged size.
        bs->SetModifiedInPiece(i);
        if (!piece->IsInSize(i, bs)) piece->AddToSizeHead(i, bs);
    } else {
        if (anglesPending) CorrectNotchAnglesIn(piece, i);
        if (bs && !bi) {
            piece->AddToSizeHead(i, bs);
            bs->SetModifiedInPiece(i);
        }
        return;
    }
    MergeGrainLine(i);
    const bool twoNodeLineWent = MergeInnerLines(i, 1);
    const bool lineWent = MergeInnerLines(i, 0) || twoNodeLineWent;
    MergeDrills(i);
    MergeNotches(i);
    // A line that went leaves no point of its own behind (one clean-up
    // takes the line but keeps its nodes).
    if (lineWent) piece->CleanUpElementsUntilSettled();
}

bool CTIIPReader::BlocksMergeAsRead() const {
    // A block goes to the first piece of its name whose size it has not read
    // yet, or to the last block's piece when the size repeats: with every
    // name and size listed once no block returns to a piece's merged size.
    // Blocks beyond the lists are named by their number, so a listed name of
    // digits alone could meet one of them.
    std::set<std::pair<std::string, std::string>> seen;
    for (std::size_t b = 0; b < m_BlockNames.size(); ++b) {
        const std::string& name = m_BlockNames[b];
        if (name.empty() || name.find_first_not_of("0123456789") == std::string::npos) return false;
        const std::string size = b < m_BlockSizes.size() ? m_BlockSizes[b] : m_SizeList[static_cast<std::size_t>(m_nSampleSize)];
        if (!seen.insert({name, size}).second) return false;
    }
    return true;
}

unsigned long long CTIIPReader::BlockCells(int elements) const {
    return (static_cast<unsigned long long>(m_nPointsInBlock) + static_cast<unsigned long long>(elements) + 1) *
           static_cast<unsigned long long>(m_pStyle->GetSizeCount());
}

bool CTIIPReader::FinishBlockAsRead(CWaitingSizeBlocks* waiting, int elementsBefore) {
    CGPattern* piece = m_pBlockOwner;
    CGPattern* block = m_pPiece;  // the piece itself, or the block's one-slot piece
    const int size = m_nSize, base = m_nSampleSize;
    // The default grain line of this size only: the merge gives the sample's
    // grain line this size's ends, as the whole-piece grain line would have.
    if (!m_bGrainLineRead) block->CreateGrainline(0.0, 0.618, m_nSlot);
    // Another size's notches go with its border when it merges into the
    // sample's: their angles, and the outline they are taken from, would be
    // made for nothing, so they wait for the merge (MergeSizeBlock).
    // The sample's own are turned after the whole file, every piece on its
    // own core (SampleNotchAngles): nothing the merge does moves the sample
    // border's points in the sample size or changes its notches; only another
    // block read into the piece could, and ReadBlocks turns them before it.
    if (size != base) m_AnglesPending.insert({piece, size});
    else m_SampleAnglesPending.insert(piece);
    if (size == base) {
        // The blocks that waited for the sample merge with one clean-up.
        const CElementCleanUpBatch batch(piece);
        m_pPiece = piece;
        for (int s : waiting->Release(piece)) MergeWaitingBlock(piece, s);
    } else if (piece->GetSizeElementCount(base) != 0) {
        m_pPiece = piece;
        if (block != piece) MergeSlotBlock(piece, size, block);
        else MergeSizeBlock(size);
    } else {
        if (block != piece) m_pSlotBlocks->Wait(piece, size, block);
        return waiting->Wait(piece, size, BlockCells(m_nElements - elementsBefore));
    }
    return true;
}

// ---- grading points ------------------------------------------------------------------------

void CTIIPReader::ClassifyPiecePoints(CGPattern* piece) {
    for (CGPPrimitive* primitive : PrimitivesOf(piece)) {
        const int kind = primitive->GetKind();
        if (kind == 1 || kind == 2) {
            const std::vector<CGPCtrlPoint*> points = CtrlPointsOf(static_cast<CGPCurve*>(primitive));
            int graded = 0, corners = 0;
            for (CGPCtrlPoint* p : points) graded += p->m_bGrading != 0, corners += p->m_nType == CPT_STRAIGHT;
            const int all = static_cast<int>(points.size());
            if (graded == 0 && (corners < all || (corners == 4 && all == 4)))
                for (CGPCtrlPoint* p : points)
                    if (p->m_nType == CPT_STRAIGHT) p->m_bGrading = 1;
        } else if (kind == PK_ASSISTANT_CURVE) {
            const std::vector<CGDCtrlPoint*> nodes = NodesOf(primitive);
            int graded = 0, corners = 0;
            for (CGDCtrlPoint* p : nodes) graded += p->m_nGrading != 0, corners += p->m_nType == NODE_CORNER;
            if (graded == 0 && corners < static_cast<int>(nodes.size()))
                for (CGDCtrlPoint* p : nodes)
                    if (p->m_nType == NODE_CORNER) p->m_nGrading = 1;
        }
    }
}

void CTIIPReader::ClassifyGradePoints() {
    for (CGPattern* piece : PiecesOf(m_pStyle.get())) {
        ClassifyPiecePoints(piece);
        // What the next open of a saved import would drop goes now (a notch
        // that found no place on its border, a COMMENT text with an empty
        // label, with the points only they used), so the import reads back
        // as it was written.
        piece->DeleteUnresolvedPrimitives();
        piece->DeleteEmptyNotches();
        piece->DeleteBlankTexts();
    }
}

// ---- after the import ------------------------------------------------------------------------

void CTIIPReader::UpdateTIIPElements(CGPattern* piece) {
    const CGStyle* style = piece ? piece->GetStyle() : nullptr;
    if (!style || style->GetSizeCount() == 1) return;
    const int sizes = style->GetSizeCount();
    std::vector<CGPPrimitive*> shared;
    for (CGPPrimitive* p : PrimitivesOf(piece)) {
        const int kind = p->GetKind();
        if (kind != PK_BORDER && kind != PK_DRILL_HOLE && kind != PK_ASSISTANT_CURVE) continue;
        // Fewer than two listings: not in two sizes, asked of no list.
        if (piece->CountSizeListings(p) < 2) continue;
        int listed = 0;
        for (int s = 0; s < sizes && listed < 2; ++s) listed += piece->IsInSize(s, p) ? 1 : 0;
        if (listed > 1) shared.push_back(p);
    }
    CSelItemList items;
    for (CGPPrimitive* p : shared) {
        // The borders' outlines are built after the import, every piece and
        // size at once, not one curve at a time here (the command marks
        // every piece changed afterwards in any case).
        if (auto* border = p->GetKind() == PK_BORDER ? dynamic_cast<CGPCurve*>(p) : nullptr)
            UpdateCurveInSize(-1, border, items, false);
        else
            UpdateElementInSize(-1, p, items);
    }
}

void CTIIPReader::FinishStyle(CGStyle* style) {
    // The sizes came as whole outlines; what they share is fitted once
    // before the style is shown. No seam of the pieces read links to another
    // piece's.
    const CPieceLocalCurveMarks localMarks;
    const std::vector<CGPattern*> pieces = PiecesOf(style);
    // Each piece's fit touches that piece alone (its points, curves and
    // lines; the marks stay in the piece), so the pieces are fitted on every
    // core. A style with length records, which reach across pieces, or with a
    // piece whose seam follows another's is fitted on this thread.
    const bool apart = style->GetLengthRecordCount() == 0 &&
                       std::none_of(pieces.begin(), pieces.end(), [](const CGPattern* p) { return FollowsOtherPiece(p); });
    ParallelEach(pieces.size(), apart ? ParallelThreadsFor(pieces.size(), 4, 8) : 1, [&](std::size_t i) {
        const CPieceLocalCurveMarks workerMarks;
        UpdateTIIPElements(pieces[i]);
    });
    for (CGPattern* piece : pieces) {
        piece->MarkChanged(-1);
        // Also in the sizes whose lists do not hold them (a notch of one
        // size's border keeps data for every size): what the next open
        // computes, the first save writes.
        MarkImportedPieceChanged(piece);
    }
}

// ---- one-slot size blocks ------------------------------------------------------------------
// A size block of a many-size file that holds a border with its notches,
// grain lines, inner lines and drill holes is built in a piece of a style of
// one size and merged from there: its elements then hold one size's
// positions, bounds, outlines and marks instead of every size's, which they
// would carry only until the merge drops them. It merges as MergeSizeBlock
// merges it from the piece, step for step; a border or line that does not
// pair, a drill hole the sample lacks, or a sample that never comes, throws
// COneSlotMiss and the file is read again with every block in every size.

void CTIIPReader::MergeWaitingBlock(CGPattern* piece, int s) {
    if (CGPattern* block = m_pSlotBlocks->Take(piece, s)) MergeSlotBlock(piece, s, block);
    else MergeSizeBlock(s);
}

void CTIIPReader::MergeSlotBlock(CGPattern* piece, int i, CGPattern* block) {
    const int base = m_nSampleSize;
    const bool anglesPending = m_AnglesPending.erase({piece, i}) != 0;
    const std::vector<CGPPrimitive*> other = SizeElements(block, 0);
    if (static_cast<int>(other.size()) != block->GetPrimitiveCount() || i == base ||
        piece->GetSizeElementCount(base) == 0)
        throw COneSlotMiss{};
    if (other.empty()) {
        if (block->GetCtrlPointCount() != 0) throw COneSlotMiss{};
        if (anglesPending) CorrectNotchAnglesIn(piece, i);
        if (piece->GetSizeElementCount(i) == 0) {
            // Size i shows the sample's elements.
            for (CGPPrimitive* p : SizeElements(piece, base))
                if (!piece->IsInSize(i, p)) CSizeBlockTexts::TakeListing(piece, i, base, p);
        } else if (auto* bs = static_cast<CGPCurve*>(FirstBorderInSize(piece, base))) {
            // Texts alone: size i takes the sample's border beside them.
            piece->AddToSizeHead(i, bs);
            bs->SetModifiedInPiece(i);
        }
        m_pSlotBlocks->Drop(block);
        ++m_nSlotBlocksMerged;
        return;
    }
    // A border, at most one grain line, inner lines, drill holes and notches:
    // anything else would stay in size i.
    CGPPrimitive *bi = nullptr, *gi = nullptr;
    for (CGPPrimitive* p : other) {
        const int kind = p->GetKind();
        if (kind == PK_BORDER || kind == PK_GRAIN_LINE) {
            CGPPrimitive*& slot = kind == PK_BORDER ? bi : gi;
            if (slot) throw COneSlotMiss{};
            slot = p;
        } else if (kind != PK_ASSISTANT_CURVE && kind != PK_DRILL_HOLE && kind != PK_NOTCH) {
            throw COneSlotMiss{};
        }
    }
    // The border, as MergeSizeBlock takes it; the block's notches go with it.
    auto* bs = static_cast<CGPCurve*>(FirstBorderInSize(piece, base));
    if (!bs || !bi || !MergeBorder(bs, static_cast<CGPCurve*>(bi), i, 0)) throw COneSlotMiss{};
    bs->SetModifiedInPiece(i);
    if (!piece->IsInSize(i, bs)) piece->AddToSizeHead(i, bs);
    // The grain line as MergeGrainLine takes it.
    CGPPrimitive* gs = nullptr;
    piece->FindInSize(base, PK_GRAIN_LINE, &gs);
    if (gi && !gs) throw COneSlotMiss{};
    if (gs) {
        CGDPPoint *as = nullptr, *es = nullptr, *ai = nullptr, *ei = nullptr;
        static_cast<CGGrainLine*>(gs)->GetEnds(&as, &es);
        if (gi) static_cast<CGGrainLine*>(gi)->GetEnds(&ai, &ei);
        auto copy = [](CGDPPoint* to, int toSize, CGDPPoint* from, int fromSize) {
            if (!to || !from) return;
            const CPoint at = from->GetPos(fromSize);
            to->SetPos(toSize, at.x, at.y);
        };
        if (gi) {
            copy(as, i, ai, 0);
            copy(es, i, ei, 0);
            if (!piece->IsInSize(i, gs)) piece->AddToSizeHead(i, gs);
        } else {
            copy(as, i, as, base);
            copy(es, i, es, base);
            piece->AddToSizeHead(i, gs);
        }
        gs->SetModified(i);
    }
    const std::vector<CGPPrimitive*> sample = SizeElements(piece, base);
    // Inner lines as MergeInnerLines pairs them, two-node lines first: each
    // sample line in turn takes the block's next; one it cannot take, or one
    // left over, would stay.
    for (const int pass : {0, 1}) {
        const std::vector<CGPPrimitive*> c0 = InnerLinesOfPass(sample, pass), cs = InnerLinesOfPass(other, pass);
        if (cs.size() > c0.size()) throw COneSlotMiss{};
        for (std::size_t k = 0; k < cs.size(); ++k) {
            if (!MergeInnerLine(static_cast<CGAssistantCurve*>(c0[k]), static_cast<CGAssistantCurve*>(cs[k]), i, 0))
                throw COneSlotMiss{};
            if (!piece->IsInSize(i, c0[k])) piece->AddToSizeHead(i, c0[k]);
            c0[k]->SetModified(i);
        }
    }
    // Drill holes as MergeDrills pairs them, in order.
    const std::vector<CGPPrimitive*> ds = OfKind(sample, PK_DRILL_HOLE), di = OfKind(other, PK_DRILL_HOLE);
    if (di.size() > ds.size()) throw COneSlotMiss{};
    for (std::size_t k = 0; k < di.size(); ++k) {
        auto* anchor = dynamic_cast<CGDPPoint*>(static_cast<CGDrillHole*>(ds[k])->GetAnchor());
        auto* from = dynamic_cast<CGDPPoint*>(static_cast<CGDrillHole*>(di[k])->GetAnchor());
        if (anchor && from) {
            const CPoint at = from->GetPos(0);
            anchor->SetPos(i, at.x, at.y);
        }
        if (!piece->IsInSize(i, ds[k])) piece->AddToSizeHead(i, ds[k]);
        ds[k]->SetModified(i);
    }
    // The notches as MergeNotches takes them: those of a border that stays
    // in size i go, the sample's sit on the merged border.
    MergeNotches(i);
    m_pSlotBlocks->Drop(block);
    ++m_nSlotBlocksMerged;
}
