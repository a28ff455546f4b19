// The geometry of the merge-adjust groups: moving, laying the chain together
// along the seams, carrying it home, mirroring. Positions are integer model
// units; each move rounds, so the chain is always laid from the home position
// again rather than from where the last move left it.
#include "tools/matching/AssemblingGroup.h"

#include "geometry/Distances.h"
#include "geometry/LayOnto.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"

#include <algorithm>

namespace {

// The arrays can be empty or sized for another count, so callers ask here before indexing through
// Entry, which does no range check of its own.
bool HasEntryPerSize(const std::vector<CPointList>& array, int sizes) {
    return static_cast<int>(array.size()) == sizes;
}

CPointList& Entry(std::vector<CPointList>& array, int size) { return array[static_cast<std::size_t>(size)]; }

void MarkLine(CGDPLine* line) {
    if (line) line->MarkChanged(-1);
}

// The point `distance` along the polyline from its head (or, back from its
// tail, when fromTail), continuing straight past the end.
CPoint PointAlong(int unitsPerMM, const CPointList& polyline, double distance, bool fromTail) {
    // A distance of zero gives the end itself. Counting back from the tail the distance goes in
    // negative: on a polyline 500 units long, 100 from the tail is the point 400 from the head,
    // and 600 from the tail lies 100 units before the head.
    CPoint out = fromTail ? polyline.GetTail() : polyline.GetHead();
    POSITION start = fromTail ? polyline.GetTailPosition() : polyline.GetHeadPosition();
    PointAtDistanceFromPosExtend(unitsPerMM, polyline, start, fromTail ? -distance : distance, out);
    return out;
}

double LengthOf(const CPointList& polyline) {
    double exact = 0;
    PolylineLengthEx(polyline, exact);
    return exact;
}

}  // namespace

CGStyle* CAssemblingGroup::GetStyle() const {
    for (const CGDPLine* line : {m_pLine, m_pInSeam, m_pOutSeam})
        if (line) return line->GetStyle();
    return nullptr;
}

// Without any line set there is no style and the count is 0, which turns the loops over sizes into
// no-ops instead of failing on a null style.
int CAssemblingGroup::SizeCount() const {
    const CGStyle* style = GetStyle();
    return style ? style->GetSizeCount() : 0;
}

void CAssemblingGroup::CollectLinePoints(const CGDPLine* line, std::vector<CGDPPoint*>* points) {
    if (!line) return;
    // Lines of one group may share a point, and the handles of a node may be null. A point goes in
    // once, because ForEachShape moves whatever is listed: listed twice, it would be shifted by
    // twice the distance. The search covers the whole list, so points added for an earlier line
    // are caught as well.
    auto add = [points](CGDPPoint* p) {
        if (p && std::find(points->begin(), points->end(), p) == points->end()) points->push_back(p);
    };
    for (POSITION pos = line->GetFirstNodePosition(); pos;) {
        const CGDCtrlPoint* node = line->GetNextNode(pos);
        add(node->m_pPoint);
        add(node->m_pStartTangent);
        add(node->m_pEndTangent);
    }
}

std::vector<CGDPPoint*> CAssemblingGroup::CollectGroupPoints() const {
    std::vector<CGDPPoint*> points;
    CollectLinePoints(m_pLine, &points);
    CollectLinePoints(m_pInSeam, &points);
    CollectLinePoints(m_pOutSeam, &points);
    return points;
}

// Applies the move to every point, seam polyline and attached polyline of
// the group in each size of the argument.
template <class F>
void CAssemblingGroup::ForEachShape(int size, F&& apply) {
    // The points are gathered afresh on each call, so nodes added to or taken from the lines since
    // the last move are taken into account.
    const int sizes = SizeCount();
    if (!sizes) return;
    const std::vector<CGDPPoint*> points = CollectGroupPoints();
    for (int i = 0; i < sizes; ++i) {
        if (size != -1 && i != size) continue;
        for (CGDPPoint* point : points) {
            // A point may hold fewer positions than the style has sizes; it is left alone in the
            // sizes it lacks.
            if (i >= point->GetPosCount()) continue;
            CPoint p = point->GetPos(i);
            apply(p);
            point->SetPos(i, p.x, p.y);
        }
        auto moveList = [&apply](CPointList& list) {
            for (POSITION pos = list.GetHeadPosition(); pos;) apply(list.GetNext(pos));
        };
        // The stored seam polylines are separate copies and do not follow the seam's points by
        // themselves. They must take the same move, since AlignGroups lays the next group against
        // the stored outgoing seam, not against the line.
        if (m_pInSeam && HasEntryPerSize(m_InSeamPolylines, sizes) && Entry(m_InSeamPolylines, i).GetCount() > 1)
            moveList(Entry(m_InSeamPolylines, i));
        if (m_pOutSeam && HasEntryPerSize(m_OutSeamPolylines, sizes) && Entry(m_OutSeamPolylines, i).GetCount() > 1)
            moveList(Entry(m_OutSeamPolylines, i));
        // Attached polylines travel with the group, while the line or element they were built from
        // is not touched here.
        if (static_cast<int>(m_AttachedPolylines.size()) == sizes)
            for (CLineRef& ref : m_AttachedPolylines[static_cast<std::size_t>(i)]) moveList(ref.m_Polyline);
    }
}

void CAssemblingGroup::Translate(int size, int dx, int dy) {
    if (!dx && !dy) return;
    ForEachShape(size, [dx, dy](CPoint& p) {
        p.x += dx;
        p.y += dy;
    });
}

void CAssemblingGroup::Rotate(int size, int cx, int cy, double cosA, double sinA) {
    // The helper takes the sine before the cosine, the reverse of this class's own parameter
    // order. Swapping them would turn by the complementary angle, for example 60 degrees in place
    // of 30.
    ForEachShape(size, [cx, cy, cosA, sinA](CPoint& p) { RotatePointInPlace(p, cx, cy, sinA, cosA); });
}

// Runs the steps of AlignGroups backwards: there the group is shifted and then turned, here it is
// turned about p2 and then shifted from p2 to p0. With p0 (0,0), p1 (100,0), p2 (500,200) and p3
// (500,300), a point now at (500,300) turns to (600,200) and shifts to (100,0), which is p1.
void CAssemblingGroup::Restore(int size) {
    const int sizes = SizeCount();
    if (!HasEntryPerSize(m_AlignPoints, sizes)) return;
    for (int i = 0; i < sizes; ++i) {
        if (size != -1 && i != size) continue;
        CPointList& align = Entry(m_AlignPoints, i);
        if (align.GetCount() != 4) continue;
        POSITION pos = align.GetHeadPosition();
        const CPoint p0 = align.GetNext(pos), p1 = align.GetNext(pos), p2 = align.GetNext(pos),
                     p3 = align.GetNext(pos);
        // The points are copied out before the list is emptied. The empty entry marks the group as
        // being at home, so a second Restore does nothing; left in place, the points would carry
        // the group past home.
        align.RemoveAll();
        double cosA = 1.0, sinA = 0.0;
        // When no direction can be had from the points the turn is skipped, but the shift below
        // still brings p2 back to p0.
        if (AngleCosSin(p2, p3, p0, p1, cosA, sinA)) Rotate(i, p2.x, p2.y, cosA, sinA);
        Translate(i, p0.x - p2.x, p0.y - p2.y);
    }
    UpdateLines();
}

void CAssemblingGroup::UpdateLines() const {
    MarkLine(m_pLine);
    MarkLine(m_pInSeam);
    MarkLine(m_pOutSeam);
}

void CAssemblingGroup::TranslateRefPoints(CPointList& polyline, int dx, int dy) {
    if (polyline.IsEmpty() || (!dx && !dy)) return;
    for (POSITION pos = polyline.GetHeadPosition(); pos;) {
        CPoint& p = polyline.GetNext(pos);
        p.x += dx;
        p.y += dy;
    }
}

void CAssemblingGroup::RotateRefPoints(CPointList& polyline, int cx, int cy, double cosA, double sinA) {
    for (POSITION pos = polyline.GetHeadPosition(); pos;) RotatePointInPlace(polyline.GetNext(pos), cx, cy, sinA, cosA);
}

// Neighbours are found by address, so the pointer has to refer to an element of this vector; a
// copy of the group gives null.
CAssemblingGroup* PrevGroup(const CAssemblingGroup* group, CAssemblingGroups& groups) {
    for (std::size_t i = 1; i < groups.size(); ++i)
        if (&groups[i] == group) return &groups[i - 1];
    return nullptr;
}

CAssemblingGroup* NextGroup(const CAssemblingGroup* group, CAssemblingGroups& groups) {
    // Written as i + 1 < size() because size() - 1 would wrap around to a huge value on an empty
    // chain.
    for (std::size_t i = 0; i + 1 < groups.size(); ++i)
        if (&groups[i] == group) return &groups[i + 1];
    return nullptr;
}

// Works from the front of the chain to the back, since the outgoing seam a group is laid against
// must already be in its final place. The first group's style decides the number of sizes and the
// length of a millimetre for the whole chain. A group whose seam polylines are missing or have
// fewer than two points stays at home without alignment points, and the next group is still laid
// against it where it is.
void AlignGroups(int size, int matchAtHeads, CAssemblingGroups& groups) {
    if (groups.empty()) return;
    CGStyle* style = groups.front().GetStyle();
    if (!style) return;
    const int sizes = style->GetSizeCount();
    const int mm = style->GetUnitsPerMM();
    for (CAssemblingGroup& g : groups) {
        // With a single size given, the other sizes keep their alignment points and stay laid out
        // as they are.
        g.Restore(size);
        if (!HasEntryPerSize(g.m_AlignPoints, sizes)) g.m_AlignPoints.assign(static_cast<std::size_t>(sizes), {});
        if (!HasEntryPerSize(g.m_FlipAxes, sizes)) g.m_FlipAxes.assign(static_cast<std::size_t>(sizes), {});
        if (static_cast<int>(g.m_AttachedPolylines.size()) != sizes)
            g.m_AttachedPolylines.assign(static_cast<std::size_t>(sizes), {});
    }
    for (int i = 0; i < sizes; ++i) {
        if (size != -1 && i != size) continue;
        CAssemblingGroup& first = groups.front();
        CPointList line;
        if (first.m_pLine) first.m_pLine->BuildSizePolyline(i, &line);
        CPointList& home = Entry(first.m_AlignPoints, i);
        // The first group gets its line's head and tail twice, home and now being the same. That
        // is a move by nothing, yet it gives the entry the four points by which ToggleAttachedLine
        // recognises a group as laid out in this size.
        home.RemoveAll();
        if (!line.IsEmpty()) {
            for (const CPoint& p : {line.GetHead(), line.GetTail(), line.GetHead(), line.GetTail()}) home.AddTail(p);
        }
        for (std::size_t k = 1; k < groups.size(); ++k) {
            const CAssemblingGroup& prev = groups[k - 1];
            CAssemblingGroup& c = groups[k];
            if (!HasEntryPerSize(prev.m_OutSeamPolylines, sizes) || !HasEntryPerSize(c.m_InSeamPolylines, sizes))
                continue;
            const CPointList& out = prev.m_OutSeamPolylines[static_cast<std::size_t>(i)];
            const CPointList& in = c.m_InSeamPolylines[static_cast<std::size_t>(i)];
            if (out.GetCount() < 2 || in.GetCount() < 2) continue;
            CPoint a1, a2, b1, b2;
            // Two points a millimetre apart on each seam give both a place and a direction, enough
            // to fix the shift and the turn.
            if (matchAtHeads) {
                a1 = PointAlong(mm, in, 0, false);
                a2 = PointAlong(mm, in, mm, false);
                b1 = PointAlong(mm, out, 0, false);
                b2 = PointAlong(mm, out, mm, false);
            } else {
                // With 100 units to the millimetre, an incoming seam of 5000 and an outgoing one
                // of 4000 units, m is 4000. Then b1 is the head of the outgoing seam and b2 lies
                // 100 units before it, on the straight extension; a1 lies 1000 units in from the
                // incoming head and a2 900 units in.
                const double m = std::min(LengthOf(in), LengthOf(out));
                a1 = PointAlong(mm, in, m, true);
                a2 = PointAlong(mm, in, m + mm, true);
                b1 = PointAlong(mm, out, m, true);
                b2 = PointAlong(mm, out, m + mm, true);
            }
            const CLayOnto move = CLayOnto::Of(a1, a2, b1, b2);
            // Shift first, turn second: Restore, AttachElement and ToggleAttachedLine depend on
            // this order when they undo or repeat the move.
            c.Translate(i, move.d.x, move.d.y);
            c.Rotate(i, move.c.x, move.c.y, move.cosA, move.sinA);
            c.UpdateLines();
            // a1 and a2 were read before the move, so they describe home. Read from the seam after
            // Translate and Rotate they would equal b1 and b2 apart from rounding, and Restore
            // would have nothing to undo.
            CPointList& align = Entry(c.m_AlignPoints, i);
            align.RemoveAll();
            for (const CPoint& p : {a1, a2, b1, b2}) align.AddTail(p);
        }
    }
}

namespace {

// Mirrors about the line through h and e in one size. The axis is in home coordinates, so callers
// bring the group home first. RestoreAllGroups passes seamPolylines as false and so leaves the
// stored seams as they are.
void ReflectGroup(int size, CAssemblingGroup& g, CPoint h, CPoint e, bool seamPolylines) {
    const int sizes = g.GetStyle() ? g.GetStyle()->GetSizeCount() : 0;
    for (CGDPPoint* point : g.CollectGroupPoints()) {
        if (size >= point->GetPosCount()) continue;
        CPoint m;
        MirrorPoint2P(point->GetPos(size), h, e, m);
        point->SetPos(size, m.x, m.y);
    }
    auto reflect = [h, e](CPointList& list) {
        CPointList out;
        MirrorPointList2P(list, h, e, out);
        list = out;
    };
    if (seamPolylines) {
        // The incoming seam needs no check of its length, because MirrorGroup, which passes true,
        // has already required two points. Nothing has looked at the outgoing seam yet, so it is
        // checked here.
        if (HasEntryPerSize(g.m_InSeamPolylines, sizes)) reflect(Entry(g.m_InSeamPolylines, size));
        if (HasEntryPerSize(g.m_OutSeamPolylines, sizes) && Entry(g.m_OutSeamPolylines, size).GetCount() > 1)
            reflect(Entry(g.m_OutSeamPolylines, size));
    }
    if (static_cast<int>(g.m_AttachedPolylines.size()) == sizes)
        for (CLineRef& ref : g.m_AttachedPolylines[static_cast<std::size_t>(size)]) reflect(ref.m_Polyline);
    g.UpdateLines();
}

}  // namespace

void RestoreAllGroups(CAssemblingGroups& groups) {
    for (CAssemblingGroup& g : groups) {
        // The chain's move is undone before the mirroring, the reverse of the order in
        // FlipGroupsFrom. The axis was recorded at home, so mirroring a group that is still laid
        // out would send it elsewhere.
        g.Restore(-1);
        if (!g.m_bFlipped) continue;
        for (int i = 0; i < static_cast<int>(g.m_FlipAxes.size()); ++i) {
            const CPointList& axis = g.m_FlipAxes[static_cast<std::size_t>(i)];
            // An empty axis belongs to a size that was not mirrored, and two equal points give no
            // direction to mirror about.
            if (axis.GetCount() != 2 || axis.GetHead() == axis.GetTail()) continue;
            ReflectGroup(i, g, axis.GetHead(), axis.GetTail(), false);
        }
    }
}

// The axis is kept in m_FlipAxes so that the mirroring can be undone or repeated on attached
// shapes. Both of its points lie on the mirror line and stay in place, so a second call finds the
// same axis to within rounding. With the axis through (0,0) and (100,0), (30,40) goes to (30,-40)
// and then back.
void MirrorGroup(int size, CAssemblingGroup& group) {
    const CGStyle* style = group.GetStyle();
    if (!group.m_pInSeam || !style) return;
    const int sizes = style->GetSizeCount();
    if (!HasEntryPerSize(group.m_InSeamPolylines, sizes) || size < 0 || size >= sizes) return;
    const CPointList& in = Entry(group.m_InSeamPolylines, size);
    if (in.GetCount() < 2) return;
    const CPoint h = in.GetHead();
    const CPoint e = PointAlong(style->GetUnitsPerMM(), in, style->GetUnitsPerMM(), false);
    if (!HasEntryPerSize(group.m_FlipAxes, sizes)) group.m_FlipAxes.assign(static_cast<std::size_t>(sizes), {});
    CPointList& axis = Entry(group.m_FlipAxes, size);
    axis.RemoveAll();
    axis.AddTail(h);
    axis.AddTail(e);
    ReflectGroup(size, group, h, e, true);
}

void FlipGroupsFrom(int size, const CAssemblingGroup* group, int matchAtHeads, CAssemblingGroups& groups) {
    if (!group || groups.size() < 2 || group == &groups.front()) return;
    auto from = std::find_if(groups.begin(), groups.end(), [group](const CAssemblingGroup& g) { return &g == group; });
    if (from == groups.end()) return;
    const CGStyle* style = groups.front().GetStyle();
    const int sizes = style ? style->GetSizeCount() : 0;
    // The groups go home before mirroring so that MirrorGroup records its axes in home
    // coordinates, as RestoreAllGroups, AttachElement and HomePolyline expect.
    for (CAssemblingGroup& g : groups) g.Restore(size);
    for (int i = 0; i < sizes; ++i) {
        if (size != -1 && i != size) continue;
        for (auto it = from; it != groups.end(); ++it) MirrorGroup(i, *it);
    }
    // There is one flag for the whole group, not one per size, so it is turned over once, outside
    // the size loop. Inside it, an even number of sizes would cancel the change.
    for (auto it = from; it != groups.end(); ++it) it->m_bFlipped = !it->m_bFlipped;
    AlignGroups(size, matchAtHeads, groups);
}

int ToggleAttachedLine(int size, CGDPLine* line, CAssemblingGroups& groups) {
    if (!line || groups.empty()) return 0;
    const CGStyle* style = groups.front().GetStyle();
    // A real size index is needed; -1 for all sizes is refused here and nothing is toggled.
    if (!style || size < 0 || size >= style->GetSizeCount()) return 0;
    const auto sizes = static_cast<std::size_t>(style->GetSizeCount());
    for (CAssemblingGroup& g : groups) {
        auto at = std::find_if(g.m_AttachedRefs.begin(), g.m_AttachedRefs.end(),
                               [line](const CLineRef& ref) { return ref.m_pLine == line; });
        if (at == g.m_AttachedRefs.end()) continue;
        const auto k = at - g.m_AttachedRefs.begin();
        g.m_AttachedRefs.erase(at);
        if (g.m_AttachedPolylines.size() == sizes) {
            std::vector<CLineRef>& here = g.m_AttachedPolylines[static_cast<std::size_t>(size)];
            if (k < static_cast<std::ptrdiff_t>(here.size())) here.erase(here.begin() + k);
        }
        return 1;
    }
    const double reach = 5.0 * style->GetUnitsPerMM();
    for (CAssemblingGroup& g : groups) {
        if (!g.m_pLine || g.m_AlignPoints.size() != sizes || g.m_AttachedPolylines.size() != sizes) continue;
        const CPointList& align = g.m_AlignPoints[static_cast<std::size_t>(size)];
        if (align.GetCount() != 4) continue;
        POSITION pos = align.GetHeadPosition();
        const CPoint p0 = align.GetNext(pos), p1 = align.GetNext(pos), p2 = align.GetNext(pos), p3 = align.GetNext(pos);
        CLineRef ref;
        ref.m_pLine = line;
        line->BuildSizePolyline(size, &ref.m_Polyline);
        if (ref.m_Polyline.IsEmpty()) continue;
        // The candidate is carried by the group's move before distances are taken, because the
        // group's own line is built from points that already lie in the laid-out place. The line
        // itself stays where it is in the model.
        CAssemblingGroup::TranslateRefPoints(ref.m_Polyline, p2.x - p0.x, p2.y - p0.y);
        double cosA = 1.0, sinA = 0.0;
        if (AngleCosSin(p0, p1, p2, p3, cosA, sinA))
            CAssemblingGroup::RotateRefPoints(ref.m_Polyline, p2.x, p2.y, cosA, sinA);
        CPointList own;
        g.m_pLine->BuildSizePolyline(size, &own);
        if (own.IsEmpty()) continue;
        bool near = false;
        // Any of the four pairings of ends will do. With 100 units to the millimetre the reach is
        // 500 units, and a distance of exactly 500 is already too far.
        for (const CPoint& a : {ref.m_Polyline.GetHead(), ref.m_Polyline.GetTail()})
            for (const CPoint& b : {own.GetHead(), own.GetTail()}) near = near || PointDistance(a, b) < reach;
        if (!near) continue;
        CLineRef word;
        word.m_pLine = line;
        g.m_AttachedRefs.push_back(word);
        g.m_AttachedPolylines[static_cast<std::size_t>(size)].push_back(ref);
        return 1;
    }
    return 0;
}

// An assistant curve is recognised by its pointer alone. Several parts can be cut from one border,
// so those are compared by their end control points and their number, which tells apart two parts
// that begin at the same point.
int FindAttachedRef(const CLineRef& ref, const std::vector<CLineRef>& refs) {
    for (std::size_t i = 0; i < refs.size(); ++i) {
        const CLineRef& r = refs[i];
        if (r.m_pCurve && r.m_pCurve->GetKind() == PK_ASSISTANT_CURVE && r.m_pCurve == ref.m_pCurve)
            return static_cast<int>(i);
        if (r.m_CtrlPoints.size() > 1 && r.m_CtrlPoints.size() == ref.m_CtrlPoints.size() &&
            r.m_CtrlPoints.front() == ref.m_CtrlPoints.front() && r.m_CtrlPoints.back() == ref.m_CtrlPoints.back())
            return static_cast<int>(i);
    }
    return -1;
}

void AttachElement(const CLineRef& ref, CAssemblingGroup& group) {
    const CGStyle* style = group.GetStyle();
    CGPPrimitive* element = ref.m_pCurve;
    if (!style || !element) return;
    const int sizes = style->GetSizeCount();
    const int kind = element->GetKind();
    if (kind != PK_BORDER && kind != PK_INNER_BORDER && kind != PK_ASSISTANT_CURVE) return;
    if (static_cast<int>(group.m_AttachedPolylines.size()) != sizes)
        group.m_AttachedPolylines.assign(static_cast<std::size_t>(sizes), {});
    group.m_AttachedRefs.push_back(ref);
    CGPattern* piece = element->GetPattern();
    for (int i = 0; i < sizes; ++i) {
        CLineRef shown = ref;
        shown.m_Polyline.RemoveAll();
        // The order of the steps is fixed: build the polyline, place it in the work area with its
        // piece, mirror it, then shift and turn it. The flip axis is in home coordinates, so
        // mirroring has to come before the move along the chain.
        if (auto* assist = dynamic_cast<CGAssistantCurve*>(element)) {
            if (assist->GetLine()) assist->GetLine()->BuildSizePolyline(i, &shown.m_Polyline);
        } else if (auto* curve = dynamic_cast<CGPCurve*>(element)) {
            CCtrlPointList segment;
            for (CGPCtrlPoint* cp : ref.m_CtrlPoints) segment.AddTail(cp);
            curve->BuildSegmentPolyline(ref.m_nSegmentKind, i, segment, &shown.m_Polyline);
        }
        for (POSITION pos = shown.m_Polyline.GetHeadPosition(); pos;) {
            CPoint& p = shown.m_Polyline.GetNext(pos);
            p = PatternToWorkPoint(piece, p.x, p.y);
        }
        if (group.m_bFlipped && static_cast<int>(group.m_FlipAxes.size()) > i) {
            const CPointList& axis = Entry(group.m_FlipAxes, i);
            if (axis.GetCount() == 2 && axis.GetHead() != axis.GetTail()) {
                CPointList mirrored;
                MirrorPointList2P(shown.m_Polyline, axis.GetHead(), axis.GetTail(), mirrored);
                shown.m_Polyline = mirrored;
            }
        }
        if (static_cast<int>(group.m_AlignPoints.size()) > i && Entry(group.m_AlignPoints, i).GetCount() == 4) {
            const CPointList& align = Entry(group.m_AlignPoints, i);
            POSITION pos = align.GetHeadPosition();
            const CPoint p0 = align.GetNext(pos), p1 = align.GetNext(pos), p2 = align.GetNext(pos),
                         p3 = align.GetNext(pos);
            CAssemblingGroup::TranslateRefPoints(shown.m_Polyline, p2.x - p0.x, p2.y - p0.y);
            double cosA = 1.0, sinA = 0.0;
            if (AngleCosSin(p0, p1, p2, p3, cosA, sinA))
                CAssemblingGroup::RotateRefPoints(shown.m_Polyline, p2.x, p2.y, cosA, sinA);
        }
        // The entry is added even when its polyline came out empty. That keeps its position in
        // step with m_AttachedRefs, so ToggleAttachedElement can remove it by the same index in
        // each size.
        group.m_AttachedPolylines[static_cast<std::size_t>(i)].push_back(shown);
    }
}

int ToggleAttachedElement(const CLineRef& ref, CAssemblingGroups& groups) {
    if (!ref.m_pCurve) return 0;
    for (CAssemblingGroup& g : groups) {
        const int k = FindAttachedRef(ref, g.m_AttachedRefs);
        if (k < 0) continue;
        g.m_AttachedRefs.erase(g.m_AttachedRefs.begin() + k);
        for (std::vector<CLineRef>& shown : g.m_AttachedPolylines)
            if (k < static_cast<int>(shown.size())) shown.erase(shown.begin() + k);
        return 1;
    }
    for (auto g = groups.rbegin(); g != groups.rend(); ++g)
        if (g->m_pLine && g->m_pLine->GetOwnerPattern() == ref.m_pCurve->GetPattern()) {
            AttachElement(ref, *g);
            return 1;
        }
    return 0;
}
