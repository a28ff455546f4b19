// Clearing grading piece-wide (notches placed by distance or position regain
// their base value), deleting elements by kind or corner notches, and
// separating borders from assistant lines.
#include "model/edit/PatternClearing.h"

#include "model/kinds/GAssistantCurve.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GLengthRecord.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"
#include "model/edit/PatternGeometry.h"

#include <algorithm>
#include <vector>

namespace {


// A sorted snapshot of borrowed pointers, so the callers can replace elements in loops without
// holding a position in the piece's own lists. It must be gathered again once primitives or lines
// have been deleted.
struct CPieceParts {
    std::vector<CGPPrimitive*> curves, others;
    std::vector<CGAssistantCurve*> assistants;
    std::vector<CGDPLine*> assistantLines, otherLines;
    std::vector<CGLengthRecord*> records;
};

CPieceParts Gather(CGPattern* pattern) {
    CPieceParts parts;
    for (POSITION pos = pattern->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = pattern->GetNextPrimitive(pos);
        // The kind test comes first, so a primitive matching the mask lands in curves alone, and
        // others receives what is neither in the mask nor an assistant curve.
        if (p->GetKind() & PK_MASK_BORDERS_AND_SEAMS) parts.curves.push_back(p);
        else if (auto* a = dynamic_cast<CGAssistantCurve*>(p)) {
            parts.assistants.push_back(a);
            if (a->GetLine()) parts.assistantLines.push_back(a->GetLine());
        } else {
            parts.others.push_back(p);
        }
    }
    // This pass needs assistantLines complete, since a line counts as other only when no assistant
    // curve of the piece stands on it.
    for (POSITION pos = pattern->GetFirstCtrlPointPosition(); pos;)
        if (auto* l = dynamic_cast<CGDPLine*>(pattern->GetNextCtrlPoint(pos));
            l && std::ranges::find(parts.assistantLines, l) == parts.assistantLines.end())
            parts.otherLines.push_back(l);
    if (CGStyle* style = pattern->GetStyle())
        for (POSITION pos = style->GetFirstLengthRecordPosition(); pos;) parts.records.push_back(style->GetNextLengthRecord(pos));
    return parts;
}

// Size -1 addresses every size. Both base coordinates are read before the call, so the write
// cannot disturb its own source.
void ToBase(CGDPPoint* p, int b) { p->SetPos(-1, p->GetPos(b).x, p->GetPos(b).y); }

// A notch placed by distance or by position takes its base-size value in every
// size and is placed again on the same curve and points; a corner notch has
// nothing graded.
void NotchToBase(CGNotchBase* notch, int b) {
    CNotchPlacement pl;
    notch->GetPlacement(&pl);
    const auto at = static_cast<std::size_t>(b);
    // The bound test also rejects a negative base index, which becomes a huge unsigned value. With
    // distances 10, 12, 15 and base index 1, the list becomes 12, 12, 12.
    if (pl.mode == NOTCH_BY_DISTANCE && at < pl.distances.size()) {
        std::fill(pl.distances.begin(), pl.distances.end(), pl.distances[at]);
        notch->SetByDistance(pl.curve, pl.pointA, pl.distances, pl.count, pl.spacing, pl.oneWay);
    } else if (pl.mode == NOTCH_BY_RATIO && at < pl.ratios.size()) {
        std::fill(pl.ratios.begin(), pl.ratios.end(), pl.ratios[at]);
        notch->SetByPosition(pl.curve, pl.pointA, pl.pointB, pl.ratios, pl.count, pl.spacing, pl.oneWay);
    }
}

// Removes from size s (every size for -1) the elements doomed says so of;
// the piece deletes an element once it is in no size.
template <class Doomed>
void DeleteFromSizes(CGPattern* pattern, int size, Doomed doomed) {
    if (!pattern || !pattern->GetStyle()) return;
    const int n = pattern->GetStyle()->GetSizeCount();
    // One loop serves both cases: -1 runs from 0 through the last size, while a given size such as
    // 2 runs once, because s == size fails on the next step. A size at or beyond the count does
    // nothing.
    for (int s = size == -1 ? 0 : size; s < n && (size == -1 || s == size); ++s) {
        // The matches are collected before any is deleted, because deleting during the walk could
        // invalidate the position it continues from.
        std::vector<CGPPrimitive*> found;
        for (POSITION pos = pattern->GetFirstInSize(s); pos;) {
            CGPPrimitive* p = pattern->GetNextInSize(s, pos);
            if (doomed(p)) found.push_back(p);
        }
        for (CGPPrimitive* p : found) pattern->DeletePrimitive(s, p);
    }
}

// The kind is checked besides the cast, so a class derived from the notch base but with another
// kind is not treated as a corner notch.
bool IsCornerNotch(CGPPrimitive* p) {
    auto* notch = dynamic_cast<CGNotchBase*>(p);
    return p->GetKind() == PK_NOTCH && notch && notch->GetPlacementMode() == NOTCH_AT_CTRL_POINT;
}

CGDPPoint* CopyWithAttr(CGPattern* pattern, CGDPPoint* p) {
    CGDPPoint* n = CloneDesignPoint(pattern, p);
    if (n) n->SetAttrValue(p->GetAttrValue());
    return n;
}

}  // namespace

void ClearPieceGrading(CGPattern* pattern) {
    if (!pattern || !pattern->GetStyle()) return;
    pattern->NumberCtrlPoints();
    pattern->RebuildLinks();
    pattern->RelinkPrimitives();
    const int b = pattern->GetStyle()->GetBaseSizeIndex();
    // The piece's list holds lines as well as points; the cast picks out the points, and lines are
    // reached through the points they stand on.
    for (POSITION pos = pattern->GetFirstCtrlPointPosition(); pos;)
        if (auto* p = dynamic_cast<CGDPPoint*>(pattern->GetNextCtrlPoint(pos))) ToBase(p, b);
    std::vector<CGNotchBase*> notches;
    for (POSITION pos = pattern->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = pattern->GetNextPrimitive(pos);
        if (auto* notch = dynamic_cast<CGNotchBase*>(p); notch && p->GetKind() == PK_NOTCH) notches.push_back(notch);
    }
    // The notches follow the points, so each is placed again when its reference points already
    // have their base positions.
    for (CGNotchBase* notch : notches) NotchToBase(notch, b);
    pattern->MarkChanged(-1);
    pattern->UpdateViewCache(-1);
}

// Points shared with borders or other lines are split first: those users move to a copy, and the
// assistant lines keep the original. Resetting the originals then leaves the grading of borders
// and other lines alone.
void ClearAssistantLineGrading(CGPattern* pattern) {
    if (!pattern || !pattern->GetStyle()) return;
    const int b = pattern->GetStyle()->GetBaseSizeIndex();
    const CPieceParts parts = Gather(pattern);
    std::vector<CGDPPoint*> points;
    for (CGDPLine* l : parts.assistantLines) {
        // Tangent points are gathered along with the node points because they have positions per
        // size too. Each point is listed once even when nodes or lines share it, otherwise a later
        // round would split it again.
        CGDCtrlPointList nodes;
        l->GetNodes(&nodes);
        for (const CGDCtrlPoint* n : nodes)
            for (CGDPPoint* p : {n->m_pPoint, n->m_pStartTangent, n->m_pEndTangent})
                if (p && std::ranges::find(points, p) == points.end()) points.push_back(p);
    }
    for (CGDPPoint* p : points) {
        std::vector<CGPPrimitive*> curves;
        for (CGPPrimitive* c : parts.curves)
            if (c->UsesElement(p)) curves.push_back(c);
        std::vector<CGDPLine*> lines;
        for (CGDPLine* l : parts.otherLines)
            if (l->UsesElement(p)) lines.push_back(l);
        if (curves.empty() && lines.empty()) continue;  // only assistant lines use it
        // One copy serves all curves and lines found for this point, so those that met in the
        // original still meet in the copy.
        CGDPPoint* copy = CopyWithAttr(pattern, p);
        // Whatever rests on the curve is switched before the curve itself, while both still refer
        // to p. Requiring the curve and the point together leaves alone primitives that use p
        // without this curve.
        for (CGPPrimitive* x : curves) {
            for (CGPPrimitive* o : parts.others)
                if (o->UsesPrimitive(x) && o->UsesElement(p)) o->ReplaceElement(p, copy);
            for (CGAssistantCurve* a : parts.assistants)
                if (a->UsesPrimitive(x) && a->UsesElement(p)) a->ReplaceElement(p, copy);
            for (CGLengthRecord* r : parts.records)
                if (r->RefersToPrimitive(x) && r->RefersToElement(p)) {
                    r->ReplaceElement(p, copy);
                    r->Recalculate();
                }
            x->ReplaceElement(p, copy);
        }
        // The same for design lines, which are elements rather than primitives, so the tests ask
        // for the line with UsesElement and RefersToElement.
        for (CGDPLine* l : lines) {
            for (CGPPrimitive* o : parts.others)
                if (o->UsesElement(l) && o->UsesElement(p)) o->ReplaceElement(p, copy);
            for (CGLengthRecord* r : parts.records)
                if (r->RefersToElement(l) && r->RefersToElement(p)) {
                    r->ReplaceElement(p, copy);
                    r->Recalculate();
                }
            l->ReplaceElement(p, copy);
        }
    }
    // This has to wait for the split above; done earlier, it would flatten the borders and other
    // lines that still shared these points.
    for (CGDPPoint* p : points) ToBase(p, b);
    CGDPPrimitiveList changed;
    for (CGAssistantCurve* a : parts.assistants) {
        // Default ends replace both end settings entirely, whereas SeparateBorderAndAssistantLines
        // clears just the primitive in each and keeps the rest.
        a->SetParams(CAssistantEnd{}, CAssistantEnd{});
        if (CGDPLine* l = a->GetLine()) {
            l->MarkChanged(-1);
            changed.AddTail(l);
        }
    }
    for (CGDPPoint* p : points) changed.AddTail(p);
    // Lines and points are handed over in one call after all positions are final, so the piece
    // does not update from a half-reset state.
    pattern->UpdateCtrlPoints(-1, changed);
}

void DeletePieceElementsOfKind(CGPattern* pattern, int size, int mask) {
    // A primitive matches when it shares at least one bit with the mask, so kinds can be combined
    // with |.
    DeleteFromSizes(pattern, size, [mask](CGPPrimitive* p) { return (p->GetKind() & mask) != 0; });
}

void DeleteCornerNotches(CGPattern* pattern, int size) { DeleteFromSizes(pattern, size, IsCornerNotch); }

// Here too the border curve takes the copy and the assistant line keeps the original point, so the
// line's nodes need no change. Unlike ClearAssistantLineGrading, no position is altered.
void SeparateBorderAndAssistantLines(CGPattern* pattern) {
    if (!pattern) return;
    const CPieceParts parts = Gather(pattern);
    // Primitives of these kinds resting on the curve follow it to the copied point; other kinds
    // keep the original.
    constexpr int kResting = PK_NOTCH | PK_DART | PK_PLEAT | PK_QUILT_LINES | PK_SEAM_LINE_NOTCH | PK_SEAM_LINE_DART |
                             PK_SEAM_LINE_PLEAT;
    for (CGAssistantCurve* a : parts.assistants) {
        if (CGDPLine* line = a->GetLine()) {
            CGDCtrlPointList nodes;
            line->GetNodes(&nodes);
            for (const CGDCtrlPoint* node : nodes) {
                CGDPPoint* p = node->m_pPoint;
                // A null node point fails the test for every curve, so the search reaches the end
                // and the node is skipped.
                auto c = std::find_if(parts.curves.begin(), parts.curves.end(), [p](CGPPrimitive* x) {
                    auto* curve = dynamic_cast<CGPCurve*>(x);
                    return p && curve && curve->FindCtrlPointByPoint(p);
                });
                if (c == parts.curves.end()) continue;
                CGDPPoint* copy = CloneDesignPoint(pattern, p);
                for (CGPPrimitive* o : parts.others)
                    if ((o->GetKind() & kResting) && o->UsesPrimitive(*c) && o->UsesElement(p)) o->ReplaceElement(p, copy);
                for (CGLengthRecord* r : parts.records)
                    if (r->RefersToPrimitive(*c) && r->RefersToElement(p)) r->ReplaceElement(p, copy);
                (*c)->ReplaceElement(p, copy);
            }
        }
        // This runs even for an assistant curve without a line. Reading the ends first and writing
        // them back preserves their other settings.
        CAssistantEnd start, end;
        a->GetParams(&start, &end);
        start.m_pPrimitive = nullptr;
        end.m_pPrimitive = nullptr;
        a->SetParams(start, end);
    }
}
