// Refitting graded sections and passing edits on: the three refit modes, the
// sections of a design line, the update of lines, primitives and picked items.
#include "model/edit/ElementUpdate.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GVDart.h"
#include "model/kinds/GDrillHole.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GLengthRecord.h"
#include "platform/Rounding.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/kinds/GPatternText.h"
#include "model/kinds/GPointMark.h"
#include "model/elements/GStyle.h"
#include "model/edit/PatternGeometry.h"

#include <algorithm>
#include <cmath>

namespace {


// Rebuilds graded sections in the other sizes from their base-size shape and passes edits on to
// the elements that carry them. UpdateElementInSize finds the lines or the anchor point behind a
// primitive by its kind; UpdateLineInSize splits a line at its grading nodes, narrows the sections
// down by the picked points, detaches shared inner points and refits what remains. The refits
// write inner points only, so the section ends must be graded beforehand. In the refits a size of
// -1 stands for every size but the base.
bool Contains(const CDesignPointRun& run, const CGDPPoint* p) {
    return std::find(run.begin(), run.end(), p) != run.end();
}

// The sizes a refit of size s touches: s alone, or every size but the base.
std::vector<int> RefitSizes(const CGStyle* style, int s) {
    // With five sizes and base 2, -1 gives 0, 1, 3 and 4, while 3 gives just 3. A missing style,
    // the base size itself or an index out of range gives an empty list, so the callers' loops do
    // not run.
    std::vector<int> sizes;
    if (!style) return sizes;
    const int b = style->GetBaseSizeIndex();
    const int n = style->GetSizeCount();
    if (s == -1) {
        for (int i = 0; i < n; ++i)
            if (i != b) sizes.push_back(i);
    } else if (s >= 0 && s < n && s != b) {
        sizes.push_back(s);
    }
    return sizes;
}

// A section without a usable chord (one point at both ends, or a chord of zero
// length in both sizes) keeps its base-size shape and follows its first end:
// the inner points take their base positions moved by the first end's
// displacement. The ends themselves are the grader's and stay as they are.
void FollowFirstEnd(int i, int b, const CDesignPointRun& points) {
    const CGDPPoint* a = points.front();
    const CGDPPoint* e = points.back();
    // The first end's own grading: from (100, 50) in the base size to (120, 40) in size i gives
    // (20, -10).
    const CPoint d(a->GetPos(i).x - a->GetPos(b).x, a->GetPos(i).y - a->GetPos(b).y);
    CDesignPointRun inner;
    // Each inner point is taken once, since the offset below adds to the current position and a
    // point listed twice would move twice as far.
    for (CGDPPoint* p : points)
        if (p != a && p != e && !Contains(inner, p)) inner.push_back(p);
    // Going back to the base position first makes the result independent of what the size held
    // before, so repeated refits do not add up.
    for (CGDPPoint* p : inner) p->SetPos(i, p->GetPos(b).x, p->GetPos(b).y);
    OffsetPointsInSize(inner, i, d.x, d.y);
}

// Similar and equal-height refits share everything but the last step.
template <class Place>
void RefitByChord(int s, const CDesignPointRun& points, Place place) {
    // Fewer than three points means there is no inner point to place.
    if (points.size() < 3) return;
    CGDPPoint* a = points.front();
    CGDPPoint* e = points.back();
    const CGStyle* style = a->GetStyle();
    if (!style) return;
    const int b = style->GetBaseSizeIndex();
    for (int i : RefitSizes(style, s)) {
        const bool baseZero = a->GetPos(b) == e->GetPos(b);
        const bool sizeZero = a->GetPos(i) == e->GetPos(i);
        // Sharing one point at both ends is tested on its own, because such a section has no chord
        // in any size.
        if (a == e || (baseZero && sizeZero)) {
            FollowFirstEnd(i, b, points);
            continue;
        }
        // A chord that is a point in just one of the two sizes gives no usable angle or ratio, so
        // the inner points of this size stay as they are.
        if (baseZero || sizeZero) continue;
        CPoint t;
        double angle = 0.0, k = 1.0;
        ChordTransform(b, i, a, e, &t, &angle, &k);
        const double sine = std::sin(angle), cosine = std::cos(angle);
        const CPoint ai = a->GetPos(i), ei = e->GetPos(i);
        // Each inner point starts from its base position, is moved with the first end, turned by
        // the change of the chord's angle and then handed to place with the length ratio k. Sizes
        // are read from the base and written to i, so the order of the points does not matter.
        for (CGDPPoint* p : points) {
            if (p == a || p == e) continue;
            // In double: points at the ends of the int range must not wrap.
            CPoint q(RoundClamp(double(p->GetPos(b).x) + t.x), RoundClamp(double(p->GetPos(b).y) + t.y));
            // The shift has brought the base chord's first end onto ai, which is why ai is the
            // centre of the turn.
            RotatePointInPlace(q, ai, sine, cosine);
            const CPoint r = place(q, ai, ei, k);
            p->SetPos(i, r.x, r.y);
        }
    }
}

}  // namespace

// Compares the chord from a to b in size p with the same chord in size q. The translation is that
// of a alone. With a going from (0, 0) to (10, 0) and b from (100, 0) to (10, 200), it is (10, 0),
// the angle a quarter turn and the scale 2. The outputs are set to no change first, so they are
// valid even when an end is missing or both are the same point.
void ChordTransform(int p, int q, const CGDPPoint* a, const CGDPPoint* b, CPoint* translation, double* angle,
                    double* scale) {
    *translation = CPoint(0, 0);
    *angle = 0.0;
    *scale = 1.0;
    if (!a || !b || a == b) return;
    const CPoint ap = a->GetPos(p), bp = b->GetPos(p), aq = a->GetPos(q), bq = b->GetPos(q);
    *translation = CPoint(aq.x - ap.x, aq.y - ap.y);
    // A chord of zero length has no direction, so both sizes need a real chord before the angles
    // are compared.
    if (ap != bp && aq != bq) *angle = GetLineAngle(aq, bq) - GetLineAngle(ap, bp);
    // Only the length in p is a divisor; a chord that shrinks to a point in q gives a scale of 0.
    if (ap != bp) {
        double dp = 0.0, dq = 0.0;
        PointDistanceEx(ap, bp, dp);
        PointDistanceEx(aq, bq, dq);
        *scale = dq / dp;
    }
}

void OffsetPointsInSize(const CDesignPointRun& points, int s, int dx, int dy) {
    for (CGDPPoint* p : points) {
        if (!p || s < 0 || s >= p->GetPosCount()) continue;
        // The sum is held in range, so a large displacement cannot wrap a coordinate round.
        const CPoint q = AddClamped(p->GetPos(s), dx, dy);
        p->SetPos(s, q.x, q.y);
    }
}

// Scales the distance from the first end by k in every direction: at k = 2 a bulge 10 high over a
// chord of 100 becomes 20 high over one of 200.
void RefitSectionSimilar(int s, const CDesignPointRun& points) {
    RefitByChord(s, points, [](CPoint q, CPoint ai, CPoint, double k) { return InterpolatePoint(q, ai, k); });
}

// Stretches along the chord only, which is why the second end is needed too: at k = 2 a bulge 10
// high over a chord of 100 stays 10 high over one of 200.
void RefitSectionEqualHeight(int s, const CDesignPointRun& points) {
    RefitByChord(s, points,
                 [](CPoint q, CPoint ai, CPoint ei, double k) { return StretchPointAlongLine(q, ai, ei, k); });
}

// Works along the two axes of the work system instead of along the chord, and without a turn: each
// inner point keeps its share of the chord's width and height. In a base chord of 100 by 50, a
// point 40 by 10 from the first end has the shares 0.4 and 0.2; a size whose chord is 120 by 80
// puts it 48 by 16 from that end.
void RefitSectionProportionalXY(int s, const CDesignPointRun& points) {
    if (points.size() < 3) return;
    CGDPPoint* a = points.front();
    CGDPPoint* e = points.back();
    CGPattern* pattern = a->GetOwnerPattern();
    const CGStyle* style = a->GetStyle();
    if (!pattern || !style || style->GetSizeCount() < 2) return;
    const int b = style->GetBaseSizeIndex();
    const int n = style->GetSizeCount();
    // Offsets under 0.1 mm count as none: a chord that is horizontal to the eye
    // must not turn a rounding unit into a large factor.
    const double tol = style->GetUnitsPerMM() * 0.1;
    // At 40 units per millimetre the limit is 4, so an offset of 3 units becomes 0 and one of 4 is
    // kept.
    auto clip = [tol](int v) { return std::fabs(static_cast<double>(v)) < tol ? 0 : v; };
    // Without a base chord there is nothing to take shares of. The inner points then follow the
    // first end, even in a size where the two ends lie apart.
    if (a->GetPos(b) == e->GetPos(b)) {
        for (int i : RefitSizes(style, s)) FollowFirstEnd(i, b, points);
        return;
    }
    // The first end and the chord are worked out once per size, as every inner point needs them
    // again.
    std::vector<CPoint> head(static_cast<std::size_t>(n)), chord(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        const CPoint h = PatternToWorkPoint(pattern, a->GetPos(j).x, a->GetPos(j).y);
        const CPoint t = PatternToWorkPoint(pattern, e->GetPos(j).x, e->GetPos(j).y);
        head[static_cast<std::size_t>(j)] = h;
        chord[static_cast<std::size_t>(j)] = CPoint(clip(t.x - h.x), clip(t.y - h.y));
    }
    const CPoint hb = head[static_cast<std::size_t>(b)], cb = chord[static_cast<std::size_t>(b)];
    const std::vector<int> sizes = RefitSizes(style, s);
    for (std::size_t k = 1; k + 1 < points.size(); ++k) {
        CGDPPoint* p = points[k];
        if (p == a || p == e) continue;
        const CPoint w = PatternToWorkPoint(pattern, p->GetPos(b).x, p->GetPos(b).y);
        const int dx = clip(w.x - hb.x), dy = clip(w.y - hb.y);
        // The chord's extent is the divisor, so one that was clipped to 0 gives the share 0 and
        // the point takes the first end's coordinate on that axis.
        const double fx = (dx != 0 && cb.x != 0) ? static_cast<double>(dx) / cb.x : 0.0;
        const double fy = (dy != 0 && cb.y != 0) ? static_cast<double>(dy) / cb.y : 0.0;
        for (int i : sizes) {
            const CPoint hi = head[static_cast<std::size_t>(i)], ci = chord[static_cast<std::size_t>(i)];
            const CPoint q = AddClamped(hi, RoundClamp(ci.x * fx), RoundClamp(ci.y * fy));
            // The shares apply in work coordinates, while the design point stores pattern
            // coordinates, so the result is turned back before it is stored.
            const CPoint r = WorkToPatternPoint(pattern, q.x, q.y);
            p->SetPos(i, r.x, r.y);
        }
    }
}

void RefitSectionPoints(int s, const CDesignPointRun& points, int startBits, int endBits) {
    if (points.empty()) return;
    // A special mode needs both ends to ask for it; equal height at one end and fixed shape at the
    // other falls through to the similar refit. Where both modes are set at both ends, equal
    // height wins.
    if ((startBits & SECTION_EQUAL_HEIGHT_START) && (endBits & SECTION_EQUAL_HEIGHT_END))
        RefitSectionEqualHeight(s, points);
    else if ((startBits & SECTION_FIXED_SHAPE_START) && (endBits & SECTION_FIXED_SHAPE_END))
        RefitSectionProportionalXY(s, points);
    else
        RefitSectionSimilar(s, points);
}

namespace {

// The walk both kinds of section share: a closed ring is turned to start at
// its first grading entry and closed with it again; then a new section begins
// at every grading entry that ends a section of two or more and has more after it.
template <class Entry, class IsGrading>
int SplitIntoSections(std::vector<Entry*> entries, bool closed, IsGrading isGrading,
                      std::vector<std::vector<Entry*>>* sections) {
    // Entries 1 to 5 with grading at 2 and 4 become 2 3 4 5 1 2, which the walk below cuts into 2
    // 3 4 and 4 5 1 2. A ring without any grading entry has no place to start and returns 0 with
    // no section added.
    if (closed) {
        auto first = std::find_if(entries.begin(), entries.end(), isGrading);
        if (first == entries.end()) return 0;
        std::rotate(entries.begin(), first, entries.end());
        // With a single grading entry the whole ring becomes one section that begins and ends with
        // the same entry; the refits handle that case by following the first end.
        entries.push_back(entries.front());
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (sections->empty()) sections->emplace_back();
        sections->back().push_back(entries[i]);
        // The grading entry closes one section and opens the next. Without the size test an
        // opening entry would end its own section, and without the look ahead the last entry would
        // leave a section of one behind.
        if (sections->back().size() > 1 && isGrading(entries[i]) && i + 1 < entries.size())
            sections->push_back(std::vector<Entry*>{entries[i]});
    }
    return 1;
}

}  // namespace

// A null line gives an empty run.
CNodeRun NodesOf(const CGDPLine* line) {
    CGDCtrlPointList list;
    if (line) line->GetNodes(&list);
    CNodeRun run;
    for (auto* e : list) run.push_back(e);
    return run;
}

// The output is cleared before anything else, so a return of 0, for no line or for a closed line
// without a grading node, never leaves old sections behind.
int SplitLineSections(const CGDPLine* line, std::vector<CNodeRun>* sections) {
    sections->clear();
    if (!line) return 0;
    CGDCtrlPointList list;
    line->GetNodes(&list);
    CNodeRun nodes;
    for (auto* e : list) nodes.push_back(e);
    return SplitIntoSections(std::move(nodes), line->IsClosed() != 0,
                             [](const CGDCtrlPoint* n) { return n->m_nGrading != 0; }, sections);
}

int SplitCurveSections(const CGPCurve* curve, std::vector<CCtrlPointRun>* sections) {
    sections->clear();
    if (!curve) return 0;
    CCtrlPointList list;
    curve->CopyCtrlPoints(&list);
    CCtrlPointRun points;
    for (auto* e : list) points.push_back(e);
    // A curve is walked as a ring in every case, unlike a line, which is asked whether it is
    // closed.
    return SplitIntoSections(std::move(points), true, [](const CGPCtrlPoint* c) { return c->m_bGrading != 0; },
                             sections);
}

namespace {

// The inner point p of a line section is also a point of a curve or another
// line: those keep it, and this line (with the primitives and records that
// measure both) takes a copy, so the refit does not pull the other shape.
void DetachFromLine(CGPattern* pattern, CGDPLine* line, CGDPPoint* p, const CGPPrimitiveList& curves,
                    const CGPPrimitiveList& others, const std::vector<CGDPLine*>& lines) {
    // A point met a second time was detached already.
    if (!line->FindNodeOfPoint(p)) return;
    // Only border and seam curves and other design lines make a point shared. A text or mark that
    // uses it does not by itself cause a copy.
    bool shared = false;
    for (CGPPrimitive* c : curves) {
        auto* curve = dynamic_cast<CGPCurve*>(c);
        if (curve && curve->FindCtrlPointByPoint(p)) shared = true;
    }
    if (!shared)
        for (CGDPLine* other : lines)
            if (other->FindNodeOfPoint(p)) shared = true;
    if (!shared) return;
    CGDPPoint* copy = CloneDesignPoint(pattern, p);
    // Just the primitives that use both the line and the point change to the copy; one that uses
    // the point alone stays with the original.
    for (CGPPrimitive* prim : others)
        if (prim->UsesElement(line) && prim->UsesElement(p)) prim->ReplaceElement(p, copy);
    if (CGStyle* style = pattern->GetStyle())
        for (POSITION pos = style->GetFirstLengthRecordPosition(); pos;) {
            CGLengthRecord* r = style->GetNextLengthRecord(pos);
            if (r->RefersToElement(line) && r->RefersToElement(p)) r->ReplaceElement(p, copy);
        }
    // Once the line holds the copy, the check at the top no longer finds the old point on it.
    line->ReplaceElement(p, copy);
}

}  // namespace

// Refits the sections of one line and then tells the pattern. The order matters: picked points are
// refreshed, sections chosen, shared inner points detached, and only then are points moved. A line
// without an owner pattern, or one that cannot be split, is left unchanged.
void UpdateLineInSize(int s, CGDPLine* line, CSelItemList& items) {
    if (!line || !line->GetOwnerPattern()) return;
    CGPattern* pattern = line->GetOwnerPattern();
    std::vector<CNodeRun> sections;
    if (!SplitLineSections(line, &sections)) return;
    // The node is the lasting reference: an earlier line update with the same items may have put a
    // copy in it, so the point is read again before it is matched with the sections.
    for (CSelItem& item : items)
        if (item.m_pNode) item.m_pPoint = item.m_pNode->m_pPoint;
    CDesignPointRun moved;
    for (const CSelItem& item : items) moved.push_back(item.m_pPoint);
    KeepTouchedSections(&sections, moved, [](const CGDCtrlPoint* n) { return n->m_pPoint; });
    if (sections.empty()) return;

    // The curves help decide whether a point is shared; the others are the primitives that may be
    // moved over to the copy.
    CGPPrimitiveList curves, others;
    for (POSITION pos = pattern->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = pattern->GetNextPrimitive(pos);
        if (p->GetKind() & PK_MASK_BORDERS_AND_SEAMS) curves.AddTail(p);
        else others.AddTail(p);
    }
    std::vector<CGDPLine*> lines;
    for (POSITION pos = pattern->GetFirstCtrlPointPosition(); pos;) {
        auto* other = dynamic_cast<CGDPLine*>(pattern->GetNextCtrlPoint(pos));
        if (other && other != line) lines.push_back(other);
    }
    // The loop leaves out both ends of each run, since the refit does not move them and they may
    // stay shared with a border or another line.
    for (const CNodeRun& run : sections)
        for (std::size_t k = 1; k + 1 < run.size(); ++k)
            DetachFromLine(pattern, line, run[k]->m_pPoint, curves, others, lines);

    for (const CNodeRun& run : sections) {
        // Filled only after all detaching is done, because that exchanges the points in the nodes;
        // a run built earlier would still move the shared originals.
        CDesignPointRun points;
        for (const CGDCtrlPoint* node : run) points.push_back(node->m_pPoint);
        // The first node supplies the start bits and the last one the end bits, so a grading node
        // between two sections can ask for a different mode on each side.
        RefitSectionPoints(s, points, run.front()->m_nSectionMode, run.back()->m_nSectionMode);
    }
    line->MarkChanged(s);
    pattern->UpdateCtrlPointInSize(s, line);
}

// Chooses the way by kind. Borders and seams go to the curve update, kinds that rest on design
// lines or a point collect those here, and the rest are marked and updated directly. Collected
// lines are handled before an anchor is considered, and a listed kind that yields neither ends
// without a change.
void UpdateElementInSize(int s, CGPPrimitive* primitive, CSelItemList& items) {
    if (!primitive) return;
    CGPattern* pattern = primitive->GetPattern();
    std::vector<CGDPLine*> lines;
    CGDPPoint* anchor = nullptr;
    // A reference that is null or not a line casts to null and is dropped, so callers need no
    // check of their own.
    auto takeLine = [&](CGDPPrimitive* e) {
        if (auto* l = dynamic_cast<CGDPLine*>(e)) lines.push_back(l);
    };
    switch (primitive->GetKind()) {
    case PK_BORDER:
    case PK_INNER_BORDER:
    case PK_SEAM_LINE:
    case PK_INNER_SEAM_LINE:
        if (auto* curve = dynamic_cast<CGPCurve*>(primitive)) {
            UpdateCurveInSize(s, curve, items);
            return;
        }
        break;
    case PK_DRILL_HOLE:
    case PK_BUTTONHOLE:
        // A row of holes rests on a point or runs along a line.
        if (auto* row = dynamic_cast<CGHoleRow*>(primitive)) {
            if (auto* p = dynamic_cast<CGDPPoint*>(row->GetAnchor())) anchor = p;
            else takeLine(row->GetAnchor());
        }
        break;
    case PK_TEXT:
        if (auto* text = dynamic_cast<CGPatternText*>(primitive)) anchor = text->GetAnchor();
        break;
    case PK_POINT_MARK:
        if (auto* mark = dynamic_cast<CGPointMark*>(primitive)) anchor = mark->GetPoint();
        break;
    case PK_DART:
    case PK_SEAM_LINE_DART:
        // An inner V-dart (sub-kind 2) rests on no line of its own.
        if (auto* dart = dynamic_cast<CGDart*>(primitive)) {
            // Sub-kind 1 supplies one line, and 4, 8 and 16 up to two. Other values collect
            // nothing, and the call then ends at the anchor check.
            const int sub = dart->GetSubKind();
            if (auto* v = dynamic_cast<CGVDartBase*>(dart); v && sub == 1) {
                takeLine(v->GetDartLine());
            } else if (sub == 4 || sub == 8 || sub == 16) {
                CGDPPrimitive *first = nullptr, *second = nullptr;
                dart->GetExtraRefs(&first, &second);
                takeLine(first);
                takeLine(second);
            }
        }
        break;
    case PK_PLEAT:
    case PK_SEAM_LINE_PLEAT:
        if (auto* pleat = dynamic_cast<CGPleat*>(primitive); pleat && (pleat->GetSubKind() == 1 || pleat->GetSubKind() == 2))
            takeLine(pleat->GetPleatLine());
        break;
    case PK_ASSISTANT_CURVE:
        if (auto* a = dynamic_cast<CGAssistantCurve*>(primitive)) takeLine(a->GetLine());
        break;
    default:
        // The mark is set even for a primitive without a pattern; only the update needs one.
        primitive->SetModified(s);
        if (pattern) pattern->UpdatePrimitiveInSize(s, primitive, 1);
        return;
    }
    if (!lines.empty()) {
        // The same items serve all the lines, and each call refreshes their points from the nodes
        // first.
        for (CGDPLine* l : lines) UpdateLineInSize(s, l, items);
        return;
    }
    if (!anchor || !pattern || !pattern->GetStyle()) return;
    // A request for the base size alone ends here, before the anchor is marked as changed.
    if (s == pattern->GetStyle()->GetBaseSizeIndex()) return;
    anchor->MarkChanged(s);
    pattern->UpdateCtrlPointInSize(s, anchor);
}

void UpdatePatternInSize(int s, CGPattern* pattern) {
    if (!pattern) return;
    // The primitives are copied out first, so the updates do not run while the pattern's own list
    // is being walked.
    std::vector<CGPPrimitive*> primitives;
    for (POSITION pos = pattern->GetFirstPrimitivePosition(); pos;) primitives.push_back(pattern->GetNextPrimitive(pos));
    for (CGPPrimitive* p : primitives) {
        // A new empty list for each primitive, as the update takes it by reference and may write
        // to it.
        CSelItemList none;
        UpdateElementInSize(s, p, none);
    }
}

void UpdatePickedElement(CSelItem& item) {
    if (!item.m_pPoint) return;
    // A pick without a primitive is a point on its own: it is marked and passed on through its
    // owner pattern, with no section to refit.
    if (!item.m_pElement) {
        if (CGPattern* pattern = item.m_pPoint->GetOwnerPattern()) {
            item.m_pPoint->MarkChanged(-1);
            pattern->UpdateCtrlPointInSize(-1, item.m_pPoint);
        }
        return;
    }
    if (!item.m_pElement->GetPattern()) return;
    // The update works on a copy of the item and may exchange its point for a detached one;
    // copying it back afterwards gives the caller the point now in use.
    CSelItemList list{item};
    UpdateElementInSize(-1, item.m_pElement, list);
    item = list.front();
}
