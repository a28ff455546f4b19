// The parallel move of border parts: the choice, the runs, the offset with
// its joins to the neighbours, and the write-back into the curves.
#include "tools/adjust/ParallelMove.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/edit/ElementUpdate.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tools/SeamLineFollow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace {

// Step 0 picks border parts (or the free cursor for a band); kinds 1 and 2.
constexpr int kMoveChooseDetail = PD_FREE | PD_ON_LINE | PD_SEGMENTS;
constexpr int kMoveChooseKinds = PK_MASK_BORDERS;
// A moved part shorter than this at an end gets no new point there.
constexpr int kMoveEndPointMM = 10;

// Reads the design point without a null check, so a control point whose m_pPoint may be empty has
// to be tested first, as PartInBand does.
CPoint BasePos(const CGPCtrlPoint* cp) { return cp->m_pPoint->GetPos(CTKSTool::StyleBaseSize()); }

// The curve's polyline in the base size from one control point forward to
// another, wrapping; empty when they are not on it.
CPointList PartBetween(CGPCurve* curve, const CGPCtrlPoint* from, const CGPCtrlPoint* to) {
    // Both ends are looked up by their base-size coordinates, not by their place in the control
    // point list. That lets the extraction run forward past the outline's start. A failed
    // extraction clears whatever was written to the part, so callers need to test only the point
    // count.
    CPointList outline, part;
    curve->GetPolyline(CTKSTool::StyleBaseSize(), &outline);
    const CPoint a = BasePos(from), b = BasePos(to);
    if (!ExtractClosedPartForward(CTKSTool::StyleUnitsPerMM(), outline, a.x, a.y, b.x, b.y, part)) part.RemoveAll();
    return part;
}

// The intersection nearest the point, or the only one.
CPoint NearestOf(const CPointList& points, CPoint to) {
    // The distance written to d is thrown away. The callers check for an empty list first, since
    // nothing here handles one.
    int d = 0;
    return NearestPointInList(to.x, to.y, points, d);
}

// A copy of the control point on a new visible design point with its
// positions in every size, on the same curve (not inserted), ungraded.
CGPCtrlPoint* CopyCtrlPointAt(const CGPCtrlPoint* cp) {
    // The copy stays outside the curve's list until the caller inserts it, because only the caller
    // knows on which side of the original it belongs.
    CGPCurve* curve = cp->GetCurve();
    CGPattern* piece = curve->GetPattern();
    auto* point = new CGDPPoint(piece, g_LineColor, 1);
    // Taking over each size's position, not just the base one, leaves the copy standing exactly
    // where the original stood when the original is moved afterwards.
    for (int s = 0; s < cp->m_pPoint->GetPosCount(); ++s) {
        const CPoint p = cp->m_pPoint->GetPos(s);
        point->SetPos(s, p.x, p.y);
    }
    piece->AddCtrlPoint(point);
    auto* copy = new CGPCtrlPoint(curve);
    // Types 32 and 64 become 16 on the copy, while other types are taken over as they are.
    copy->m_nType = (cp->m_nType == 32 || cp->m_nType == 64) ? 16 : cp->m_nType;
    copy->m_bGrading = 0;
    copy->m_pPoint = point;
    return copy;
}

}  // namespace

// Walks the segments from the first corner and compares control points by address. A point in the
// middle of a segment is neither head nor tail and gives false. The output is emptied first, so it
// never keeps an older segment after a failure.
bool SegmentAtJunction(CGPCurve* curve, const CGPCtrlPoint* point, bool preceding, CCtrlPointList* out) {
    out->RemoveAll();
    if (!curve) return false;
    POSITION stop = nullptr;
    POSITION walk = curve->FindFirstCorner(&stop);
    for (CCtrlPointList segment; curve->GetNextSegment(stop, &walk, &segment);) {
        if (segment.IsEmpty()) continue;
        if ((preceding ? segment.GetTail() : segment.GetHead()) == point) {
            *out = segment;
            return true;
        }
    }
    return false;
}

// The run lists belong together: index i in m_Runs, m_RunPolylines, m_Preceding, m_Following,
// m_MovedRuns and m_Previews means the same run. They therefore have to be cleared together.
void CTParallelMove_P::Reset() {
    CTKSTool::Reset();
    m_Selection.clear();
    m_Runs.clear();
    m_Previews.clear();
    m_MovedRuns.clear();
    m_Preceding.clear();
    m_Following.clear();
    m_RunPolylines.clear();
    m_bDialogOpen = 0;
    m_nDistance = 0;
}

int CTParallelMove_P::RunDialog(CDialog& dlg) { return static_cast<int>(dlg.DoModal()); }

bool CTParallelMove_P::PartInBand(const CLineRef& part, CPoint a, CPoint b) {
    auto* curve = dynamic_cast<CGPCurve*>(part.m_pCurve);
    if (!curve || part.m_CtrlPoints.size() < 2 || !curve->GetPattern()) return false;
    // The view points are brought into the piece's own coordinates, because the control points are
    // compared there.
    const CPoint pa = curve->GetPattern()->ScreenToPattern(a.x, a.y), pb = curve->GetPattern()->ScreenToPattern(b.x, b.y);
    for (const CGPCtrlPoint* cp : part.m_CtrlPoints) {
        if (!cp->m_pPoint) return false;
        const CPoint p = BasePos(cp);
        // The box may have been drawn in any direction, so its limits are sorted for each axis.
        // Corners at (100, 50) and (20, 90) accept x from 20 to 100 and y from 50 to 90.
        if (p.x < std::min(pa.x, pb.x) || p.x > std::max(pa.x, pb.x) || p.y < std::min(pa.y, pb.y) ||
            p.y > std::max(pa.y, pb.y))
            return false;
    }
    return true;
}

namespace {

// Parts are the same when they run over the same control points of one curve.
bool SamePart(const CLineRef& a, const CLineRef& b) {
    return a.m_pCurve == b.m_pCurve && a.m_CtrlPoints == b.m_CtrlPoints;
}

// Removal does not look at mayJoin: a part that is already chosen is dropped even when it could
// not be added. For a box this means that a chosen part among the box's segments leaves the choice
// without lying fully inside, while an unchosen one must pass PartInBand.
void Toggle(std::vector<CLineRef>* selection, const CLineRef& part, bool mayJoin) {
    auto at = std::find_if(selection->begin(), selection->end(), [&](const CLineRef& p) { return SamePart(p, part); });
    if (at != selection->end()) selection->erase(at);
    else if (mayJoin) selection->push_back(part);
}

}  // namespace

int CTParallelMove_P::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorParallelMove);
    CPickState& state = m_PickState;
    int found = 0;
    // Overwrites the masks of the shared pick state, which is why step 0 sets its own masks again
    // on every move.
    auto freePick = [&] {
        state.m_nKindMask = PICK_AREA_DRAFTING;
        state.m_nDetailMask = PD_FREE;
        return CTKSTool::OnMouseMove(flags, pt);
    };
    if (m_nStep == 0) {
        state.m_nKindMask = PICK_AREA_PIECES;
        state.m_nSizeFilter = StyleBaseSize();
        state.m_nDetailMask = kMoveChooseDetail;
        state.m_nPieceKinds = kMoveChooseKinds;
        state.m_pPieceFilter = nullptr;
        found = CTKSTool::OnMouseMove(flags, pt);
        // The free pick is what lets a click on empty ground start a box. While a box is open it
        // is not tried, so a miss stays a miss.
        if (!m_bBoxPick && (!found || state.m_Pick.m_nKind == PICK_NONE)) found = freePick();
        SetPrompt(IDS_PROMPT_PARALLEL_MOVE);
    } else {
        found = freePick();
        // While the distance dialog is open the typed value rules. Without this test a mouse move
        // would replace it with the cursor's distance.
        if (!m_bDialogOpen) DistanceFromCursor(state.m_Pick);
        SetPrompt(kIdlePromptId);
    }
    RedrawToolGraphics();
    return found;
}

int CTParallelMove_P::OnLButtonDown(UINT flags, CPoint pt) {
    // Running the move first brings the pick, and in step 1 also the distance and the moved runs,
    // up to this very click.
    const int found = OnMouseMove(flags, pt);
    if (m_nStep == 1) {
        if (!g_UseSizeDialog) {
            Finish();
            return found;
        }
        // The flag has to be up before the modal loop starts and down after it, since OnMouseMove
        // reads it in between.
        m_bDialogOpen = 1;
        CParallelMoveDlg dlg(this);
        dlg.m_nValue = m_nDistance;
        const int answer = RunDialog(dlg);
        m_bDialogOpen = 0;
        // Distances of -1, 0 and 1 count as no move, just like a cancelled dialog: the runs and
        // the choice are dropped and no undo entry is made. A value of 2 or -2 goes through.
        if (answer != IDOK || std::abs(dlg.m_nValue) <= 1) {
            Reset();
            Redraw();
        } else {
            // Applied once more for the accepted value, because WriteBack uses what ApplyDistance
            // left in m_MovedRuns and not the number itself.
            ApplyDistance(dlg.m_nValue);
            Finish();
        }
        return found;
    }
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_bBoxPick) return found;
    if (pick.m_nKind == PICK_FREE) {
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
    } else if (IsOnLinePick(pick.m_nKind) && !pick.m_Line1.m_CtrlPoints.empty()) {
        Toggle(&m_Selection, pick.m_Line1, true);
    }
    RedrawToolGraphics();
    return found;
}

int CTParallelMove_P::OnLButtonUp(UINT, CPoint pt) {
    if (m_nStep != 0 || !m_bBoxPick) return 1;
    m_ptBoxEnd = pt;
    // Toggling works per part, so one box can add some parts and drop others.
    for (const CLineRef& part : m_BoxSegments) Toggle(&m_Selection, part, PartInBand(part, m_ptBoxStart, m_ptBoxEnd));
    ClearBoxPick();
    RedrawToolGraphics();
    return 1;
}

int CTParallelMove_P::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_nStep != 0) return 0;
    // With nothing chosen there is nothing to move, and the click is left to the base class.
    if (m_Selection.empty()) return CTKSTool::OnRButtonDown(flags, pt);
    BuildRuns();
    m_nStep = 1;
    Redraw();
    return 1;
}

// Empties m_Selection while sorting it by piece. Parts in the order A1, B1, A2 give the groups
// {A1, A2} and {B1}. Each outer pass takes at least its own front part, so the loop ends.
void CTParallelMove_P::BuildRuns() {
    while (!m_Selection.empty()) {
        const CGPattern* piece = m_Selection.front().m_pCurve->GetPattern();
        std::vector<CLineRef> group;
        for (auto it = m_Selection.begin(); it != m_Selection.end();) {
            if (it->m_pCurve->GetPattern() == piece) {
                group.push_back(*it);
                it = m_Selection.erase(it);
            } else {
                ++it;
            }
        }
        JoinParts(group);
    }
    // Starts both result lists as unmoved copies. This gives them one entry per run, which
    // ApplyDistance needs for indexing, and a run that never moves still equals its original,
    // which WriteBack takes as nothing to do.
    m_Previews = m_MovedRuns = m_RunPolylines;
}

void CTParallelMove_P::JoinParts(std::vector<CLineRef> group) {
    // Appends one entry to each of the four lists, even when a neighbour is missing. Skipping the
    // empty one would shift the indices of later runs. A run with an empty neighbour does not
    // move, because JoinPolylines refuses a list of fewer than two points.
    auto close = [&](const std::vector<CGPCtrlPoint*>& run) {
        auto* curve = run.front()->GetCurve();
        m_Runs.push_back(run);
        m_RunPolylines.push_back(PartBetween(curve, run.front(), run.back()));
        CCtrlPointList segment;
        m_Preceding.push_back(SegmentAtJunction(curve, run.front(), true, &segment)
                                  ? PartBetween(curve, segment.GetHead(), segment.GetTail())
                                  : CPointList());
        m_Following.push_back(SegmentAtJunction(curve, run.back(), false, &segment)
                                  ? PartBetween(curve, segment.GetHead(), segment.GetTail())
                                  : CPointList());
    };
    while (!group.empty()) {
        std::vector<CGPCtrlPoint*> run = group.front().m_CtrlPoints;
        group.erase(group.begin());
        // Grows the run by one part per pass and starts again, since each join gives the run a new
        // end and the erase ends the use of the iterator. Starting from C-D with A-B and B-C left,
        // the first pass makes B-C-D and the second A-B-C-D, whatever order the parts were chosen
        // in.
        for (bool grown = true; grown && !group.empty();) {
            grown = false;
            for (auto it = group.begin(); it != group.end(); ++it) {
                if (it->m_pCurve != run.front()->GetCurve() || it->m_CtrlPoints.back() != run.front()) continue;
                std::vector<CGPCtrlPoint*> joined = it->m_CtrlPoints;
                // The first point of the run is skipped, because it is the same control point as
                // the last one of the part put before it.
                joined.insert(joined.end(), run.begin() + 1, run.end());
                run = joined;
                group.erase(it);
                grown = true;
                break;
            }
            // The loop below tries the other end of the run only when nothing fitted in front.
            if (grown) continue;
            for (auto it = group.begin(); it != group.end(); ++it) {
                if (it->m_pCurve != run.front()->GetCurve() || it->m_CtrlPoints.front() != run.back()) continue;
                run.insert(run.end(), it->m_CtrlPoints.begin() + 1, it->m_CtrlPoints.end());
                group.erase(it);
                grown = true;
                break;
            }
        }
        close(run);
    }
}

void CTParallelMove_P::DistanceFromCursor(const CPickInfo& pick) {
    double best = -1.0;
    int side = 1;
    for (std::size_t i = 0; i < m_Runs.size(); ++i) {
        if (m_RunPolylines[i].GetCount() < 2) continue;
        const CGPattern* piece = m_Runs[i].front()->m_pPoint->GetOwnerPattern();
        // The pick is in work coordinates while the run's polyline is in those of its piece, so
        // the point is converted separately for each run.
        const CPoint p = piece ? WorkToPatternPoint(piece, pick.m_pt.x, pick.m_pt.y) : pick.m_pt;
        const double d = DistanceToPolyline(p.x, p.y, m_RunPolylines[i]);
        // A negative best means that no run has been measured yet. The nearest run also decides
        // the side, and that one signed distance then moves all runs.
        if (best < 0.0 || d < best) {
            best = d;
            side = IsOnClockwiseSideOfPolyline(p.x, p.y, m_RunPolylines[i]);
        }
    }
    if (best < 0.0) return;
    // The cast cuts towards zero on both sides: 7.9 becomes 7 and -7.9 becomes -7.
    m_nDistance = static_cast<int>(side ? best : -best);
    ApplyDistance(m_nDistance);
}

int CTParallelMove_P::JoinPolylines(int u, CPointList& a, CPointList& b) {
    if (a.GetCount() < 2 || b.GetCount() < 2) return 0;
    CPointList crossings;
    // Where the lines cross, both are cut back to the crossing that stands first in the list. With
    // a from (0,0) to (10,0) and b from (6,-5) to (6,5), a then ends at (6,0) and b starts there.
    if (IntersectPolylines(a, b, crossings) && !crossings.IsEmpty()) {
        const CPoint x = crossings.GetHead();
        CPointList na, nb;
        // The cuts go into separate lists and are taken over only when both succeed, so a
        // half-done cut cannot leave a and b apart.
        if (ExtractOpenPart(u, a, a.GetHead().x, a.GetHead().y, x.x, x.y, na) &&
            ExtractOpenPart(u, b, x.x, x.y, b.GetTail().x, b.GetTail().y, nb)) {
            a = na;
            b = nb;
            return 1;
        }
    }
    CPoint v, w;
    const CPoint aEnd = a.GetTail(), bStart = b.GetHead();
    // Takes the end directions from a point u units, one millimetre, inside each line. The
    // comparisons with the end below keep a ray from being built on two equal points.
    VertexAtDistanceOnOpen(a, aEnd.x, aEnd.y, -u, v);
    VertexAtDistanceOnOpen(b, bStart.x, bStart.y, u, w);
    CPointList hits;
    // Carries a straight on beyond its end. With a from (0,0) to (4,0) and b from (6,-5) to (6,5),
    // a is extended to (6,0) and b loses what lay before that point.
    if (v != aEnd && IntersectRayPolyline(v.x, v.y, aEnd.x, aEnd.y, b, hits) && !hits.IsEmpty()) {
        const CPoint x = hits.GetHead();
        CPointList nb;
        if (ExtractOpenPart(u, b, x.x, x.y, b.GetTail().x, b.GetTail().y, nb)) {
            a.AddTail(x);
            b = nb;
            return 2;
        }
    }
    // The list is used a second time, and hits of the first ray must not pass for hits of the
    // second.
    hits.RemoveAll();
    if (w != bStart && IntersectRayPolyline(w.x, w.y, bStart.x, bStart.y, a, hits) && !hits.IsEmpty()) {
        const CPoint x = hits.GetHead();
        CPointList na;
        if (ExtractOpenPart(u, a, a.GetHead().x, a.GetHead().y, x.x, x.y, na)) {
            a = na;
            b.AddHead(x);
            return 3;
        }
    }
    CPoint x;
    // Neither line reaches the other, so both are extended. With a from (0,0) to (4,0) and b from
    // (6,2) to (6,8), the corner (6,0) is added to both.
    if (v != aEnd && w != bStart && IntersectRays(v, aEnd, w, bStart, x)) {
        a.AddTail(x);
        b.AddHead(x);
        return 4;
    }
    return 0;
}

// The offset is worked out from the untouched run polyline each time, so repeated calls while the
// mouse moves do not add up: 5 followed by 8 gives 8, not 13.
void CTParallelMove_P::ApplyDistance(int distance) {
    const int u = StyleUnitsPerMM();
    for (std::size_t i = 0; i < m_Runs.size(); ++i) {
        if (m_Runs[i].size() < 2 || m_RunPolylines[i].GetCount() < 2) continue;
        CPointList source = m_RunPolylines[i], offset;
        const double width = std::fabs(static_cast<double>(distance));
        OffsetPolylineTapered(source, width, width, distance > 0 ? 1 : 0, offset, 0.0);
        // JoinPolylines changes its arguments, so the neighbours are copied. The stored ones are
        // needed unchanged for the next distance and for WriteBack.
        CPointList before = m_Preceding[i], after = m_Following[i];
        // The first join settles the start of the offset and the second its end. If either fails,
        // this run keeps the result of the last distance that worked.
        if (!JoinPolylines(u, before, offset) || !JoinPolylines(u, offset, after)) continue;
        m_MovedRuns[i] = offset;
        // Strings neighbour, run and neighbour together for drawing. The first point of each later
        // piece is left out, because the join made it equal to the last point already there.
        CPointList preview = before;
        for (POSITION pos = offset.GetHeadPosition(), first = pos; pos;) {
            const POSITION at = pos;
            const CPoint p = offset.GetNext(pos);
            if (at != first) preview.AddTail(p);
        }
        for (POSITION pos = after.GetHeadPosition(), first = pos; pos;) {
            const POSITION at = pos;
            const CPoint p = after.GetNext(pos);
            if (at != first) preview.AddTail(p);
        }
        m_Previews[i] = preview;
    }
    RedrawToolGraphics();
}

void CTParallelMove_P::AdjustNeighbour(CGPCtrlPoint* c, bool preceding, const CPointList& n, const CPointList& m) {
    if (n.GetCount() < 2 || m.GetCount() < 2) return;
    // t is the new junction, and f is the neighbour's far end, which stays in place.
    const CPoint t = preceding ? m.GetHead() : m.GetTail();
    const CPoint f = preceding ? n.GetHead() : n.GetTail();
    CGPCurve* curve = c->GetCurve();
    const int b = StyleBaseSize(), u = StyleUnitsPerMM();
    CCtrlPointList segment;
    if (!SegmentAtJunction(curve, c, preceding, &segment)) return;
    auto moveC = [&] { MovePoint(c->m_pPoint, b, t.x, t.y); };
    // A neighbour without inner points is just its two ends, so moving the junction is enough.
    if (segment.GetCount() == 2) {
        moveC();
        return;
    }
    CPointList part;
    if (ExtractOpenPart(u, n, f.x, f.y, t.x, t.y, part)) {
        // The neighbour now ends short of its old end: its points beyond the
        // new junction go.
        moveC();
        std::vector<CGPCtrlPoint*> beyond;
        for (POSITION pos = segment.GetHeadPosition(); pos;) {
            CGPCtrlPoint* cp = segment.GetNext(pos);
            if (cp == segment.GetHead() || cp == segment.GetTail()) continue;
            const CPoint p = BasePos(cp);
            // Points farther than 0.05 mm from the shortened line lie on the stretch that was cut
            // away. The small margin keeps those that are off it merely by rounding.
            if (DistanceToPolyline(p.x, p.y, part) > 0.05 * u) beyond.push_back(cp);
        }
        for (CGPCtrlPoint* cp : beyond) curve->RemoveCtrlPoint(cp);
        return;
    }
    // The neighbour no longer reaches: it keeps its old end and grows by a
    // straight piece to the new junction.
    CGPCtrlPoint* copy = CopyCtrlPointAt(c);
    const POSITION at = curve->FindCtrlPoint(c);
    // The copy goes on the neighbour's side of the junction, so the order along the curve is
    // neighbour, old end, new junction, run.
    if (preceding) curve->InsertCtrlPointBefore(at, copy, 0);
    else curve->InsertCtrlPointAfter(at, copy, 0);
    // Moved last: the copy above has to be taken while the junction is still in its old place.
    moveC();
}

void CTParallelMove_P::PlaceRunPoints(const std::vector<CGPCtrlPoint*>& run, const CPointList& r, const CPointList& m) {
    // A run of two points has nothing between its ends, and AdjustNeighbour has placed those
    // already.
    if (run.size() <= 2 || r.GetCount() < 2 || m.GetCount() < 2) return;
    CGPCurve* curve = run.front()->GetCurve();
    const int b = StyleBaseSize(), u = StyleUnitsPerMM();
    const int least = kMoveEndPointMM * u;
    // A new ungraded point where the moved part passes the old end square
    // to the old part, when the moved part runs on 10 mm or more beyond it.
    auto endPoint = [&](bool start) {
        const CPoint end = start ? r.GetHead() : r.GetTail();
        CPoint v;
        if (!VertexAtDistanceOnOpen(r, end.x, end.y, start ? u : -u, v) || v == end) return;
        // Turns the inner point a quarter round the old end, which makes the line through both the
        // perpendicular of the old part there.
        RotatePointInPlace(v, end, 1.0, 0.0);
        CPointList hits;
        if (!IntersectLine2PPolyline(end.x, end.y, v.x, v.y, m, hits) || hits.IsEmpty()) return;
        const CPoint x = NearestOf(hits, end);
        const CPoint from = start ? m.GetHead() : x, to = start ? x : m.GetTail();
        // The stretch between the moved run's end and the foot must be longer than the limit. One
        // of exactly that length gets no point.
        if (PolylineLengthBetween(u, from.x, from.y, to.x, to.y, m) <= least) return;
        CGPCtrlPoint* cp = start ? run.front() : run.back();
        CGPCtrlPoint* copy = CopyCtrlPointAt(cp);
        copy->m_pPoint->SetPos(-1, x.x, x.y);
        const POSITION at = curve->FindCtrlPoint(cp);
        if (start) curve->InsertCtrlPointAfter(at, copy, 0);
        else curve->InsertCtrlPointBefore(at, copy, 0);
    };
    endPoint(true);
    endPoint(false);
    // Points to remove are collected and taken off the curve after the loop, once each even if
    // marked twice.
    std::set<CGPCtrlPoint*> removed;
    CGPCtrlPoint* previous = nullptr;
    int previousLength = 0;
    for (std::size_t i = 1; i + 1 < run.size(); ++i) {
        CGPCtrlPoint* cp = run[i];
        const CPoint p = BasePos(cp);
        double a = 0.0, bb = 0.0, c = 0.0;
        CPointList hits;
        // Each inner point travels along the perpendicular of the old run through its place. One
        // whose perpendicular misses the moved run has no place there and goes.
        if (!NormalLineOnPolyline(u, r, p.x, p.y, u, a, bb, c) || !IntersectLinePolyline(a, bb, c, m, hits) ||
            hits.IsEmpty()) {
            removed.insert(cp);
            continue;
        }
        const CPoint x = NearestOf(hits, p);
        const int length = PolylineLengthBetween(u, m.GetHead().x, m.GetHead().y, x.x, x.y, m);
        // The distances along the moved run must not fall from one point to the next. With lengths
        // 30, 50 and 40, the point at 50 goes if it is ungraded; if it is a grading point, the one
        // at 40 goes instead.
        if (previous && length < previousLength) {
            // The points would fold back: a grading point keeps its place.
            removed.insert(previous->m_bGrading ? cp : previous);
        }
        previous = cp;
        previousLength = length;
        // Points without a grade get just their base-size position here. Their other sizes follow
        // from the grading points in WriteBack's refit.
        if (cp->m_bGrading) MovePoint(cp->m_pPoint, b, x.x, x.y);
        else cp->m_pPoint->SetPos(b, x.x, x.y);
    }
    for (CGPCtrlPoint* cp : removed) curve->RemoveCtrlPoint(cp);
}

void CTParallelMove_P::WriteBack(std::size_t i) {
    const CPointList& moved = m_MovedRuns[i];
    const CPointList& original = m_RunPolylines[i];
    if (moved.GetCount() < 2 || (moved.GetHead() == original.GetHead() && moved.GetTail() == original.GetTail()))
        return;
    const std::vector<CGPCtrlPoint*>& run = m_Runs[i];
    CGPCurve* curve = run.front()->GetCurve();
    CGPattern* piece = curve->GetPattern();
    // The border's seam-line copy moves with it rather than being dropped.
    CSeamLineFollower copy;
    // Taken before the first edit, so that the follower knows the border as it was.
    copy.Capture(curve);
    AdjustNeighbour(run.front(), true, m_Preceding[i], moved);
    AdjustNeighbour(run.back(), false, m_Following[i], moved);
    // The run's design points, taken before points of it may be removed.
    CDesignPointRun points;
    for (CGPCtrlPoint* cp : run) points.push_back(cp->m_pPoint);
    PlaceRunPoints(run, original, moved);
    // Leaves out the design points that PlaceRunPoints took off the curve, so the refit works on
    // points the curve still has.
    CDesignPointRun kept;
    for (CGDPPoint* p : points)
        if (curve->FindCtrlPointByPoint(p)) kept.push_back(p);
    RefitAroundGradingPoints(curve, kept);
    CGDPPrimitiveList list;
    for (CGDPPoint* p : kept) list.AddTail(p);
    piece->UpdateCtrlPointsAllSizes(list);
    curve->Rebuild(StyleBaseSize());
    curve->SetModified(-1);
    CCtrlPointList all;
    curve->CopyCtrlPoints(&all);
    curve->SetCtrlPoints(all, copy.NotifyFlag(curve));
    // Follows last, when the curve has its final points and shape.
    copy.Follow();
}

void CTParallelMove_P::Finish() {
    // The entry is saved before the first run is written, so one undo takes back all runs
    // together.
    SaveUndo();
    for (std::size_t i = 0; i < m_Runs.size(); ++i) WriteBack(i);
    CTKSTool::Finish();
    Reset();
    Redraw();
}

void CTParallelMove_P::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

void CTParallelMove_P::Draw(CDC* dc) {
    CTKSTool::Draw(dc);
    const float width = ToolLineWidth();
    if (m_nStep == 0) {
        for (const CLineRef& part : m_Selection)
            DrawPointList(part.m_pCurve->GetPattern(), dc, part.m_Polyline, 0, width, g_MarkColor1);
    } else {
        // The previews include the neighbours, so the outline is seen closed while the run moves.
        for (std::size_t i = 0; i < m_Runs.size(); ++i)
            DrawPointList(m_Runs[i].front()->GetCurve()->GetPattern(), dc, m_Previews[i], 0, width, g_MarkColor1);
    }
}
