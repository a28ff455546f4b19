// Fuzz target of the early pieces' graded-curve model: the bytes build an
// early block of 1-4 sizes and up to three pieces through the node operations
// (any codes, positions, parameter words, kinds 0-29), then every operation of
// the model runs on them: caches, hit tests, finders, grading, splits, notches
// on the outline, the pieces' geometry, area and perimeter, the record's copy;
// the reader's helpers (marks, path ways, the ray split, the dart snap, the
// piece copy with its partner link) on what the bytes built;
// every kind drawn, plotted and measured; every seam corner type at a vertex;
// the outline attachment, the upgrade into a container and the block's stores in both forms.
// The target aborts when a walk leaves a ring inconsistent with its count.
#include "EarlyBlockReadBack.h"
#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyClone.h"
#include "legacy/early/EarlyCorner.h"
#include "legacy/early/EarlyCutLine.h"
#include "legacy/early/EarlyCurveHelpers.h"
#include "legacy/early/EarlyDisplay.h"
#include "legacy/early/EarlyGrading.h"
#include "legacy/early/EarlyKinds.h"
#include "legacy/early/EarlyPiece.h"
#include "legacy/early/EarlyTransformer.h"
#include "legacy/style/OldStyle.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/RecordingDC.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A cursor over the fuzzer's bytes, which it points at without owning. Builders and exercises
// share one cursor by reference, so what a byte means depends on every read before it: a read
// added in the middle shifts the meaning of all later bytes, and saved inputs then build something
// else.
class CBytes {
public:
    CBytes(const uint8_t* d, size_t n) : m_d(d), m_n(n) {}
    // Cannot wrap below zero, as m_at moves on only while it is less than m_n.
    size_t Left() const { return m_n - m_at; }
    // Past the end it gives 0 instead of failing, so a short input still runs to the last call. A
    // test like "Byte() & 1" is then false, but one like "Byte() < 40" is true.
    uint8_t Byte() { return m_at < m_n ? m_d[m_at++] : 0; }
    int Int() {
        uint32_t v = 0;
        // Lowest byte first: 01 02 00 00 gives 513. The value is put together unsigned so that a
        // set top bit does not shift into the sign of an int.
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
        return static_cast<int>(v);
    }
    // A position: mostly small, sometimes any 32-bit value.
    int Coord() {
        // Selectors below 16 (16 of 256) take a full 32-bit value. The others scale one signed
        // byte by 1 to 40: selector 50 and byte 0xFE give -2 * 11 = -22, so the small positions
        // lie between -5120 and 5080.
        const uint8_t sel = Byte();
        if (sel < 16) return Int();
        return static_cast<int>(static_cast<int8_t>(Byte())) * (1 + sel % 40);
    }

private:
    const uint8_t* m_d;
    size_t m_n;
    size_t m_at = 0;
};

// Holds a curve to its node count: an empty curve has no head, and any other is a closed ring
// whose back links mirror its forward links. Called after operations that add, move or remove
// nodes, so that damage shows near its cause.
void CheckRing(const COldEarlyCurve& c) {
    const COldCurveNode* p = c.GetHead();
    if (c.GetNodeCount() == 0) {
        if (p) std::abort();
        return;
    }
    if (!p) std::abort();
    // The count ends the walk, not the return to the head, so a ring that does not close cannot
    // loop for ever.
    for (int i = 0; i < c.GetNodeCount(); ++i, p = p->next)
        if (p->next->previous != p) std::abort();
    // Three nodes under a count of four end on the second node, not on the head, and abort here.
    if (p != c.GetHead()) std::abort();
}

// Builds a node's kind word: the code in the low byte, a parameter byte from bit 8 and, for an odd
// selector, another from bit 18. Selector 16 picks kCodes[1], so with parameter 5 the word is
// 0x501. Selectors from 240 up take any byte as the code, including ones outside the table.
int NodeWord(CBytes& in) {
    static const int kCodes[] = {0, 1, 2, 3, 4, 5, 6, 64, 100, 101, 102, 103, 104, 105, 128};
    const uint8_t sel = in.Byte();
    int code = sel < 240 ? kCodes[sel % 15] : in.Byte();
    return code | (static_cast<int>(in.Byte()) << 8) | (sel & 1 ? static_cast<int>(in.Byte()) << 18 : 0);
}

// Lays out up to 23 points, each followed by its copies for the other sizes. It stops once fewer
// than four bytes are left, so a spent input does not pad the curve with points at zero.
void FillCurve(CBytes& in, COldEarlyCurve& c, int sizes) {
    const int runs = in.Byte() % 24;
    for (int r = 0; r < runs && in.Left() >= 4; ++r) {
        const int word = NodeWord(in);
        const int x = in.Coord(), y = in.Coord();
        c.NewTail(x, y, word, 0);
        const int code = word & 0xFF;
        // Only these codes get size copies by default: in a block of four sizes such a point takes
        // four nodes, itself and three copies, while a point of another code stands alone.
        const bool run = code < 64 || code == 100 || code == 101;
        // Copies mostly as laid out; sometimes short or long.
        int copies = run ? sizes - 1 : 0;
        // For 20 of the 256 byte values the number of copies is 0 to 4 whatever the sizes and the
        // code, so a run need not match the block's size count.
        if (in.Byte() < 20) copies = in.Byte() % 5;
        for (int s = 0; s < copies && in.Left() > 0; ++s) {
            const int dx = static_cast<int8_t>(in.Byte());
            // One signed byte shifts a copy along one axis only: 5 moves it 5 in x, -5 moves it -5
            // in y, and 0 leaves it on its point. The sum is made in 64 bits and clamped, as the
            // point itself may lie at the edge of the int range.
            const long long cx = static_cast<long long>(x) + (dx > 0 ? dx : 0);
            const long long cy = static_cast<long long>(y) + (dx < 0 ? dx : 0);
            // A copy keeps the parameter bits of its point and has the code replaced by
            // kOldSizeCopy.
            c.NewTail(static_cast<int>(std::clamp(cx, -2147483647LL, 2147483647LL)),
                      static_cast<int>(std::clamp(cy, -2147483647LL, 2147483647LL)), kOldSizeCopy | (word & ~0xFF), 0);
        }
    }
}

// Runs the model's operations on one piece, in an order that matters: many of them change the
// piece, and each later one works on what the earlier ones left. Most results are dropped; the
// checks are CheckRing, a few traps and whatever the calls themselves trip over.
void Exercise(COldEarlyPiece& piece, CBytes& in) {
    // Used as a divisor and as an array length below; the entry point adds at least one size
    // before any piece is exercised.
    const int n = EarlySizeCount();
    const COldEarlySize* s0 = g_EarlyBlock.GetFirstSize();
    const COldEarlySize* last = g_EarlyBlock.GetLastSize();
    COldEarlyCurve* outlineCurve = nullptr;
    piece.FindCurve(0, &outlineCurve);
    // Null when the piece has no curve of kind 0 or that curve is not a closed one, so each use
    // below tests it first.
    auto* outline = dynamic_cast<COldEarlyClosedCurve*>(outlineCurve);
    const int px = in.Coord(), py = in.Coord();
    COldEarlyCurve* c = piece.GetFirstCurve();
    for (int i = 0; i < piece.GetCurveCount() && c; ++i, c = c->next) {
        CheckRing(*c);
        COldCurveNode* node = nullptr;
        int hx = 0, hy = 0, a = 0, b = 0, d = 0, e = 0;
        c->FindNearNode(px, py, 2, &node, 1);
        // In a ring the node before the head is the tail, so this range spans the whole curve. An
        // empty curve passes null for both ends.
        c->FindNearNodeInRange(px, py, 2, c->GetHead(), c->GetHead() ? c->GetHead()->previous : nullptr, &node, 0);
        c->FindPointAt(px, py);
        c->FindPointFrom(px, py, c->GetHead());
        c->FindPointInRange(px, py, c->GetHead(), c->GetHead() ? c->GetHead()->previous : nullptr);
        c->GetBounds(1, &a, &b, &d, &e);
        c->GetSizeBounds(last, &a, &b, &d, &e);
        // The casts test for base classes as well as single kinds, so one curve can go through
        // several of these blocks in a pass.
        if (auto* sm = dynamic_cast<COldEarlySmoothCurve*>(c)) {
            sm->RebuildCache();
            COldCurveNode* head = sm->GetCacheHead(last);
            sm->CacheNodeAfter(last, head);
            sm->CacheNodeBefore(last, head);
            if (c->GetHead()) sm->CacheNodeOfPoint(s0, c->GetHead());
            sm->PrevCorner(c->GetHead());
            sm->NextCorner(c->GetHead());
        }
        if (auto* cl = dynamic_cast<COldEarlyClosedCurve*>(c)) {
            cl->HitCache(last, px, py, 1, &node, &hx, &hy);
            cl->HitPoint(px, py, 1, &node, &hx, &hy);
            cl->NearestCacheNode(s0, px, py, &node);
        }
        if (auto* op = dynamic_cast<COldEarlyOpenCurve*>(c)) {
            op->HitPoint(px, py, 1, &node, &hx, &hy);
            op->NextCornerClamped(c->GetHead());
            op->PrevCornerClamped(c->GetHead());
        }
        // SplitPointsPerSize and WriteBackPerSize get a bare pointer with no length, so the array
        // must have one list for each size of the block.
        std::vector<COldNodeList> lists(static_cast<std::size_t>(n));
        SplitPointsPerSize(lists.data(), *c);
        WriteBackPerSize(lists.data(), *c, c->GetHead());
        for (auto& l : lists) l.DeleteAll();
        GradeFollowingPoints(*c);
        // Steps that change the curve often hang on an input byte, so that the calls after them
        // are reached both with and without the change.
        if (in.Byte() & 1) GradeFirstThreePoints(*c);
        if (auto* k9 = dynamic_cast<COldEarlyCurve9*>(c)) k9->Reverse();
        if (auto* k6 = dynamic_cast<COldEarlyCurve6*>(c)) {
            COldNodeList pos;
            // MoveLegPoint is given one position per size, hence n nodes.
            for (int s = 0; s < n; ++s) pos.NewTail(in.Coord(), in.Coord(), 0, 0);
            if (c->GetHead() && c->GetHead()->IsPoint()) k6->MoveLegPoint(pos, c->GetHead());
            pos.DeleteAll();
            if (in.Byte() & 1) k6->BuildOnOutline(piece, in.Coord(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int());
            outlineCurve = nullptr;
            // BuildOnOutline was handed the piece itself, so the outline is looked up again
            // instead of being used through the pointer taken before the call.
            piece.FindCurve(0, &outlineCurve);
            outline = dynamic_cast<COldEarlyClosedCurve*>(outlineCurve);
        }
        if (c->GetKind() == 13 && outline) c->ValidateOutlineLinks(outline);
        c->CountReferenceNotchPoints();
        if (c->GetHead()) c->IsBetween(c->GetHead(), c->NextPoint(c->GetHead()), c->PrevPoint(c->GetHead()));
        if (auto* sm = dynamic_cast<COldEarlySmoothCurve*>(c)) {
            sm->NearestOutlinePoint(px, py, in.Byte() % n, &node);
            if (c->GetHead() && c->GetHead()->IsPoint() && (in.Byte() & 1)) sm->InsertMidPointAfter(c->GetHead());
        }
        if (auto* cl = dynamic_cast<COldEarlyClosedCurve*>(c)) {
            cl->PointAside(last, px, py, in.Byte(), in.Int() % 3600, &hx, &hy);
            cl->HitBetween(s0, px, py, 1, cl->GetCacheHead(s0), cl->GetCacheHead(s0) ? cl->GetCacheHead(s0)->previous : nullptr, &hx, &hy);
            cl->ContainsPoint(px, py);
        }
        if (in.Byte() & 1) c->RemoveCoincidentPoints();
        // Runs for 40 of the 256 byte values, and the removal below for 30, so the points usually
        // survive for the drawing. On a spent input the byte is 0 and both run.
        if (in.Byte() < 40 && c->GetHead()) c->RemoveIntermediatePoints(c->NextPoint(c->GetHead()));
        if (in.Byte() < 30 && c->GetHead()) c->RemovePoint(c->PrevPoint(c->GetHead()));
        // The ring is checked again here because the calls since the first check graded, inserted
        // and removed nodes.
        CheckRing(*c);
        {
            CRecordingDC dc;
            CRecordingPlotJob job;
            // The first argument runs from 1 to 256 and so is never zero.
            const CViewTransform view(1 + in.Byte(), CPoint(in.Coord(), in.Coord()));
            c->Draw(dc, view, &piece);
            c->DrawAlt(dc, view, &piece);
            c->Plot(job, view, &piece);
            c->DrawBaseSelected(dc, 1 + in.Byte());
            c->DrawBaseErase(dc, 1 + in.Byte());
            if (auto* k0 = dynamic_cast<COldEarlyCurve0*>(c))
                k0->DrawFirstSize(dc, view, static_cast<COldEarlyCurve0::EFirstSizeFill>(in.Byte() % 3));
        }
        if (c->GetHead()) {
            int type = 0, high = 0, low = 0;
            COldCurveNode* at = in.Byte() & 1 ? c->GetHead() : c->NextPoint(c->GetHead());
            GetEarlyNodeMarkValues(*c, at, &type, &high, &low);
            IsForwardPathShorter(*c, c->GetHead(), c->PrevPoint(at));
            COldCurveNode *s = nullptr, *e = nullptr;
            FindEarlyCurveSpanBack(*c, at, &s, &e);
        }
        if (auto* k26 = dynamic_cast<COldEarlyCurve26*>(c)) {
            // A damaged block's arrays need not hold one entry per size.
            if (in.Byte() < 40)
                for (auto& arr : k26->arrays) arr.resize(in.Byte() % 6, in.Int());
            k26->wordA = in.Int();
            k26->RebuildDisplayList();
            int a = 0, b = 0, d = 0, e = 0;
            k26->GetBounds(1, &a, &b, &d, &e);
            const std::vector<CPoint> shown = k26->GetDisplayPoints();
            // The point form of the display list must have one entry for each node of the list it
            // is made from.
            if (static_cast<int>(shown.size()) != k26->DisplayList().count) __builtin_trap();
            k26->DisplayNodeToPoint(k26->DisplayList().head);
            COldCurveNode* hit = nullptr;
            k26->HitDisplayList(px, py, in.Byte() / 8.0, &hit, &hx, &hy);
            CRecordingDC dc;
            k26->DrawDisplayList(dc, CViewTransform(1 + in.Byte(), CPoint(in.Coord(), in.Coord())),
                                 static_cast<COldEarlyCurve26::EDisplayForm>(in.Byte() % 3));
            // The drawing must leave the device context in the plain copy mode, or whatever is
            // drawn next on it would be combined with the background.
            if (dc.GetROP2() != R2_COPYPEN) __builtin_trap();
        }
        if (auto* k0 = dynamic_cast<COldEarlyCurve0*>(c)) {
            // Positions along the outline by every mode, from and to points
            // of this curve and of another.
            static const int kModes[] = {0, 0x100, 0x200, 0x300, 0x400, 0x500, 0x600};
            // Both points may be null or the same: an empty curve has neither, and a curve with a
            // single point can give that point twice.
            COldCurveNode* pa = c->GetHead();
            COldCurveNode* pb = pa ? c->NextPoint(pa) : nullptr;
            COldEarlyCurve* other = c->next ? c->next : c;
            const COldEarlySize* size = EarlySizeAt(in.Byte() % n);
            const int mode = kModes[in.Byte() % 7];
            int ox = 0, oy = 0, f = 0, t = 0, s = 0;
            k0->PointAlongOutline(in.Int(), in.Int(), mode, pa, pb, size, &ox, &oy);
            k0->PointAlongOutlineFrom(in.Int(), in.Int(), mode, pb, size, &ox, &oy);
            k0->PointAtDistance(in.Int(), in.Byte() % 4, px, py, pa, size, &ox, &oy);
            // The fraction runs from -2.56 to 2.54, so it falls before the start and past the end
            // of the stretch as well as within it.
            k0->PointAtFraction(static_cast<int8_t>(in.Byte()) / 50.0, px, py, pa, pb, size, &ox, &oy);
            COldCurveNode* seg = size ? k0->GetCacheHead(size) : nullptr;
            k0->MeasureAlongOutline(px, py, seg, seg ? seg->next : nullptr, mode, &f, &t, &s);
            k0->MeasurePointAt(px, py, in.Coord(), in.Coord(), mode, size, &f, &t, &s);
            if (other->GetHead()) {
                k0->MeasurePoint(other->GetHead(), *other, size, &f, &t, &s);
                k0->MeasureReferencedNode(other->GetHead(), *other, size, &f, &t);
            }
            k0->MeasureAlongFrom(px, py, seg, seg, seg ? seg->previous : nullptr, in.Byte() % 4, &f, &t);
        }
        if (auto* k28 = dynamic_cast<COldEarlyCurve28*>(c)) {
            // A type of 0 to 5, with bit 256 added for odd bytes. The two kinds below are any of 0
            // to 29, whether or not the piece holds such curves.
            k28->type = in.Byte() % 6 + (in.Byte() & 1 ? 256 : 0);
            k28->firstKind = in.Byte() % 30;
            k28->secondKind = in.Byte() % 30;
            k28->Measure(in.Byte() % n, piece);
        }
        if (auto* k3 = dynamic_cast<COldEarlyCurve3*>(c)) {
            // Zero, single bits up to 256, and 3 for two bits at once. The modulus below is the
            // table's length, so a new entry needs both changed.
            static const int kStyles[] = {0, 1, 2, 4, 8, 16, 32, 64, 128, 256, 3};
            k3->style = kStyles[in.Byte() % 11];
            k3->barLength = in.Coord();
            k3->tackLength = in.Coord();
            k3->width = in.Coord();
            k3->innerRadius = in.Coord();
            k3->eyeRadius = in.Coord();
            CRecordingPlotJob job;
            k3->Plot(job, CViewTransform(1 + in.Byte(), CPoint(0, 0)), &piece);
        }
        // The copy is freed at once while its source lives on, so a node shared by the two would
        // be freed twice.
        std::unique_ptr<COldEarlyCurve> copy(CloneEarlyCurve(*c));
    }
    // The reader's helpers: a ray split of the outline, the darts snapped
    // onto it, a copy of the piece with its partner curves linked.
    if (outline && (in.Byte() & 1)) {
        // Two nodes on the stack, in no ring, that only carry the two positions for the split.
        COldCurveNode a, b;
        a.x = in.Coord();
        a.y = in.Coord();
        b.x = in.Coord();
        b.y = in.Coord();
        SplitEarlyOutlineAtRay(*outline, &a, &b);
        CheckRing(*outline);
    }
    if (in.Byte() & 1) SnapEarlyDartsToOutline(piece);
    {
        // A curve is taken out of the copy before it is freed, which tries the links between
        // partner curves on a piece that has lost one of them.
        std::unique_ptr<COldEarlyPiece> copy(CloneEarlyPiece(piece, in.Byte() % 3));
        if (copy->GetFirstCurve()) copy->RemoveCurve(copy->GetFirstCurve());
    }
    piece.ComputeBounds(1);
    piece.HasNegativeParameter();
    piece.RemoveRepeatedLines();
    piece.FixSizeCopies();
    piece.SnapLineEnds();
    piece.RemoveDetachedKind28();
    piece.AssignOutlineIds();
    if (in.Byte() & 1) piece.AddCornerNotches();
    piece.EnsureMarkerPoint();
    piece.AddMarkerAngle(static_cast<int8_t>(in.Byte()) / 10.0, in.Byte() % n);
    {
        int hx = 0, hy = 0;
        piece.CountMarkedHolePoints(&hx, &hy);
    }
    // Skips a piece with a single curve that links to itself, as a crossing needs two different
    // curves.
    if (piece.GetFirstCurve() && piece.GetFirstCurve()->next != piece.GetFirstCurve()) {
        COldCurveCrossing crossing;
        crossing.FindCrossings(&piece, *piece.GetFirstCurve(), *piece.GetFirstCurve()->next);
        crossing.FindCrossingPoints(*piece.GetFirstCurve(), *piece.GetFirstCurve()->next);
    }
    // The last argument runs from -1 to 4, while size indexes end at 3 at most, so values on both
    // sides of the valid range are tried.
    piece.Rotate(px, py, static_cast<int8_t>(in.Byte()) / 20.0, in.Byte() % 3, static_cast<int>(in.Byte() % 6) - 1);
    piece.FlipHorizontal(in.Coord());
    piece.FlipVertical(in.Coord());
    piece.MirrorAboutLine(in.Coord(), in.Coord(), in.Coord(), in.Coord());
    piece.Translate(in.Coord(), in.Coord(), static_cast<int>(in.Byte() % 6) - 1, in.Byte() & 1);
    piece.NormaliseDirection(in.Byte() & 1);
    piece.GetArea(last, 0);
    piece.GetPerimeter(s0, 1);
    // GetPerimeters gets only the pointer, so the array must have room for every size.
    std::vector<int> perimeters(static_cast<std::size_t>(n));
    piece.GetPerimeters(perimeters.data(), 0);
    piece.CountCodedPoints(in.Byte() % 4);
    COldEarlyCurve* found = nullptr;
    COldCurveNode* node = nullptr;
    int hx = 0, hy = 0;
    piece.FindNodeNear(px, py, -1, 3, &found, &node);
    piece.FindNearestOnLines(px, py, 3, &found, &node, &hx, &hy);
    piece.FindNodeAt(px, py, &found);
    if (outline && outline->GetHead() && (in.Byte() & 1))
        piece.SetOutlineNodeKind(outline->NextPoint(outline->GetHead()), NodeWord(in));
    piece.ComputeBounds(0);
    piece.RebuildDerivedCurves(in.Byte() & 1);
    // The mark builders once more on the cut line just built (the rebuild
    // ran them only with its full flag).
    const int s = in.Byte() & 1;
    piece.BuildDartCutMarks(s);
    piece.BuildLineCutMarks(s);
    piece.BuildSegmentCutMarks(s);
    piece.BuildNotchCutMarks(s);
    piece.ComputeBounds(1);
    // Taking things off: a dart, a kind-7 run, a stretch of the outline
    // cleared and one deleted, between points the bytes choose.
    if (piece.FindCurve(6, &found) && (in.Byte() & 1)) piece.RemoveDart(found);
    if (piece.FindCurve(7, &found) && found->GetHead() && (in.Byte() & 1)) {
        COldCurveNode* start = found->GetHead();
        // Up to seven steps; the links form a ring, so on a short curve the walk wraps round
        // instead of running off the end.
        for (int i = in.Byte() % 8; i > 0; --i) start = start->next;
        piece.RemoveKind7Run(found, start);
    }
    // The outline is looked up afresh, since the rebuild and the removals above worked on the
    // whole piece.
    outlineCurve = nullptr;
    piece.FindCurve(0, &outlineCurve);
    if (auto* o = dynamic_cast<COldEarlyClosedCurve*>(outlineCurve); o && o->GetHead()) {
        // Picks a point 0 to 15 steps after the head. The two picks are independent, so the span
        // may be a single point or run past the head.
        const auto pick = [&]() {
            COldCurveNode* p = o->GetHead();
            for (int i = in.Byte() % 16; i > 0; --i) p = o->NextPoint(p);
            return p;
        };
        COldCurveNode* from = pick();
        COldCurveNode* to = pick();
        piece.ClearOutlineSpan(o, from, to, in.Byte() & 1 ? kWidenAlways : kWidenOverInnerAnchors);
        if (in.Byte() & 1) piece.DeleteOutlineSpan(o, from, to);
        CheckRing(*o);
    }
    piece.ComputeBounds(1);
    // The whole piece drawn, in detail with its labels and marks, and its outline.
    {
        CRecordingDC dc(1024, 768, 96, in.Byte() & 1);
        const CViewTransform view(1 + in.Byte(), CPoint(in.Coord(), in.Coord()));
        // These display settings are globals shared by all drawing; SetEarlyDisplayDefaults below
        // puts them back so that they do not leak into the next piece.
        g_EarlySeamLabels = in.Byte() & 1;
        g_EarlyExtraDrawing = in.Byte() & 1;
        g_EarlySeamLabelFont.lfHeight = in.Int() % 100000;
        piece.Draw(dc, view);
        piece.DrawDetailed(dc, view);
        piece.DrawOutline(dc, view);
        piece.DrawMarks(dc, 1 + in.Byte());
        piece.EraseMarks(dc, 1 + in.Byte());
        SetEarlyDisplayDefaults();
    }
    // The transformer's queries on each curve, then the piece scaled (plainly
    // or along turned axes) and its inner items clipped to the outline.
    COldEarlyPieceTransformer transformer;
    {
        COldEarlyCurve* c = piece.GetFirstCurve();
        for (int k = 0; k < piece.GetCurveCount() && c; ++k, c = c->next) {
            COldCurveNode *a = nullptr, *b = nullptr, *d = nullptr, *e = nullptr;
            int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            transformer.CountCrossings(&piece, *c, in.Coord(), in.Coord(), in.Coord(), in.Coord(), in.Coord(), in.Coord(),
                                       &a, &b, &d, &e, &x1, &y1, &x2, &y2);
            transformer.FindCrossedSegment(&piece, *c, in.Coord(), in.Coord(), in.Coord(), in.Coord(), &a, &b, &x1, &y1);
            CPoint at;
            transformer.PointAtDistance(*c, in.Coord(), in.Coord(), in.Int() / 16.0, &at);
        }
    }
    // Factors from 1/128 to 2, never zero; byte 127 gives exactly 1.
    const double f1 = (in.Byte() + 1) / 128.0, f2 = (in.Byte() + 1) / 128.0;
    if (in.Byte() & 1) transformer.ScaleXY(piece, f1, f2);
    else transformer.ScaleAlongAxis(piece, f1, f2, in.Coord(), in.Coord(), in.Int() / 1000.0);
    piece.ClipHoles();
    piece.ClipButtonholes();
    piece.ClipDrillHoles();
    piece.ClipCircles();
    piece.ClipTexts();
    piece.ClipLines();
    COldEarlyCurve* left = piece.GetFirstCurve();
    // Scaling and clipping may drop or move nodes in any curve, so every ring of the piece is
    // checked once more.
    for (int k = 0; k < piece.GetCurveCount() && left; ++k, left = left->next) CheckRing(*left);
    piece.ComputeBounds(1);
}

// Rectangles from the bytes packed into a strip: each placed once, in the
// strip's columns from its start.
void ExercisePacking(CBytes& in) {
    std::vector<CRect> rects;
    for (int i = in.Byte() % 24; i > 0; --i) {
        // A side is either 0 to 255 or a remainder that keeps its sign, so zero and negative sizes
        // also reach the packing.
        const int w = in.Byte() % 2 ? in.Int() % 100000 : in.Byte(), h = in.Byte() % 2 ? in.Int() % 100000 : in.Byte();
        rects.emplace_back(0, 0, w, h);
    }
    const std::size_t n = rects.size();
    COldEarlyPieceTransformer().PackRectangles(in.Int() % 200000, in.Byte(), in.Coord(), in.Coord(), rects, in.Byte() & 1);
    if (rects.size() != n) __builtin_trap();
}

// The cut line's loop removal on a polygon from the bytes: the indexed form
// must give the plain scan's result.
void ExerciseLoops(CBytes& in) {
    const int count = in.Byte() % 48;
    std::vector<CEarlySlot> poly;
    for (int i = 0; i < count && in.Left() > 0; ++i) {
        // Mostly a step from the last entry, so that segments cross often.
        auto next = [&](int last) {
            // An odd byte gives a free position, an even one a step of -128 to 127 from the last.
            // The sum is made in 64 bits and clamped, so a step past the largest int stays at it.
            const long long v = in.Byte() & 1 ? in.Coord() : static_cast<long long>(last) + static_cast<int8_t>(in.Byte());
            return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
        };
        const int x = next(poly.empty() ? 0 : poly.back().x);
        const int y = next(poly.empty() ? 0 : poly.back().y);
        poly.push_back({0, x, y, false});
    }
    // Copied before the first call, because both forms rewrite the polygon they are given and must
    // start from the same one.
    std::vector<CEarlySlot> plain = poly;
    RemoveEarlyCutLoops(poly, static_cast<int>(poly.size()));
    RemoveEarlyCutLoopsPlain(plain, static_cast<int>(plain.size()));
    // Only the positions are compared, not the other fields of the slots.
    for (std::size_t i = 0; i < poly.size(); ++i)
        if (poly[i].x != plain[i].x || poly[i].y != plain[i].y) __builtin_trap();
}

// Every corner type at a vertex from the bytes, over a ring of its slots.
void ExerciseCorners(CBytes& in) {
    for (int round = 0; round < 4 && in.Left() > 0; ++round) {
        CEarlyCorner k;
        k.type = in.Byte() % 24;
        k.p = CPoint(in.Coord(), in.Coord());
        k.v = CPoint(in.Coord(), in.Coord());
        k.n = CPoint(in.Coord(), in.Coord());
        k.a = in.Coord();
        k.b = in.Coord();
        k.extension = in.Int() & 0xFFFF;
        // The corner's own extra slots plus 1 to 3, and the ring gets two more: with 2 extra slots
        // and a remainder of 0, slots is 3 and the ring holds 5.
        const int slots = EarlyCornerExtraSlots(k.type) + 1 + in.Byte() % 3;
        std::vector<CEarlySlot> ring(static_cast<std::size_t>(slots) + 2, CEarlySlot{in.Byte() % 4, k.v.x, k.v.y, true});
        const int c = in.Byte() % static_cast<int>(ring.size());
        const int f = in.Byte() % static_cast<int>(ring.size());
        // On a result of 2 the vertex is built again as a plain one, with a slot added after c.
        // Inserting moves the later indexes up: with c = 2 and f = 4 the new slot is at 3, and f
        // becomes 5.
        if (BuildEarlyCorner(k, ring, c, f, in.Byte() & 1) == 2) {
            ring.insert(ring.begin() + (c + 1) % static_cast<long>(ring.size()), CEarlySlot{0, k.v.x, k.v.y, true});
            BuildEarlyPlainVertex(k, ring, c, f > c ? f + 1 : f);
        }
    }
}

}  // namespace

// Builds a block in the global g_EarlyBlock, exercises its pieces one by one, then attaches,
// upgrades and stores the block as a whole. The block and the display settings outlive a call, so
// they are reset at the start and one input cannot affect the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CBytes in(data, size);
    SetEarlyDisplayDefaults();
    g_EarlyBlock.Reset();
    COldStyle style;
    // Declared after the style, so it is destroyed first and does not outlast the style it points
    // to.
    COldStyleGuard guard(&style);
    const int sizes = 1 + in.Byte() % 4;
    // One to four sizes, added before anything else because curves, caches and grading all work
    // per size. The last argument is 1 for three out of four byte values.
    for (int i = 0; i < sizes; ++i)
        g_EarlyBlock.AddTailSize(new COldEarlySize("", static_cast<int8_t>(in.Byte()), 0.0, in.Int(), in.Byte() & 3 ? 1 : 0));
    g_EarlyBlock.SetUnitsPerMM(1 + in.Byte() % 200);
    // The order is allocated and sorted only after the last size has been added, so that it covers
    // them all.
    g_EarlyBlock.AllocateSizeOrder();
    g_EarlyBlock.SortSizes();
    const int pieces = 1 + in.Byte() % 3;
    // Ends early when the bytes run out, so the block may hold no piece at all; the upgrade
    // further down tests for that.
    for (int p = 0; p < pieces && in.Left() > 0; ++p) {
        auto* piece = new COldEarlyPiece();
        const int curves = in.Byte() % 8;
        for (int k = 0; k < curves && in.Left() > 0; ++k) {
            // Kinds are drawn freely, so a piece may have several curves of one kind, or no
            // outline.
            COldEarlyCurve* c = NewEarlyCurve(in.Byte() % 30);
            FillCurve(in, *c, sizes);
            piece->AddCurve(c);
        }
        g_EarlyBlock.AddTailPiece(piece);
    }
    for (int p = 0; p < g_EarlyBlock.Pieces().count; ++p) Exercise(*g_EarlyBlock.GetPieceAt(p), in);
    ExerciseCorners(in);
    ExerciseLoops(in);
    ExercisePacking(in);
    g_EarlyBlock.StoreLineStyles();
    g_EarlyBlock.MoveLineStyles();
    g_EarlyBlock.AttachToOutlines(in.Byte() & 1);
    for (int p = 0; p < g_EarlyBlock.Pieces().count; ++p) {
        COldEarlyCurve* c = g_EarlyBlock.GetPieceAt(p)->GetFirstCurve();
        // Attaching works on the nodes of all pieces, so each ring is checked again.
        for (int k = 0; k < g_EarlyBlock.GetPieceAt(p)->GetCurveCount() && c; ++k, c = c->next) CheckRing(*c);
    }
    g_EarlyBlock.IsGraded();
    // An early file's last steps: tied to the outlines, upgraded into the
    // container (pleat lines first made assistant lines), stored.
    if (g_EarlyBlock.AttachToOutlines(in.Byte() & 1) && g_EarlyBlock.Pieces().count > 0) {
        style.UpgradeEarlyPieces();
        // The converted items answer as a read piece's do.
        for (POSITION pos = style.GetFirstPiecePosition(); pos;) {
            COldPiece* piece = style.GetNextPiece(pos);
            // A converted piece must have its item cache filled for every item, with none left out
            // or counted twice.
            if (piece->GetCachedItemCount() != piece->GetItemCount()) std::abort();
            for (int s = 0; s < style.GetSizeCount(); ++s) {
                piece->GetBounds(s);
                CPointList folded;
                piece->GetFoldedBorder(s, folded);
                piece->GetArea(s, 0);
                piece->GetPerimeter(s, 0);
            }
        }
        // The upgrade must give one container piece for each early piece.
        if (style.GetPieceCount() != g_EarlyBlock.Pieces().count) std::abort();
        // Stored before the read-back further down, which reads into g_EarlyBlock and so replaces
        // the block that was built here.
        const std::vector<BYTE> block = early_fuzz::StoreBlock(style);
        {
            // The archive is declared after the memory file, so it closes first and can still
            // flush into it. The bytes are dropped: only the storing is tried.
            CMemFile out;
            CArchive ar(&out, CArchive::store);
            style.StoreEarlyFile(ar);
        }
        // The block's store read back: what the operations built may be refused.
        early_fuzz::CheckBlockReadsBack(block, false);
    }
    {
        // Copies whatever g_EarlyBlock holds by now: the built block, the one read back, or an
        // empty one after a refused read. The copy is destroyed before the reset below, so the two
        // must not share what they own.
        COldEarlyBlock copy;
        copy.CopyFromCurrent();
    }
    g_EarlyBlock.Reset();
    return 0;
}
