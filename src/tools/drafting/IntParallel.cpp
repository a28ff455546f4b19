// Intersecting parallels: boundaries, their order along the picked line, the
// cut of each parallel between them and the lines made.
#include "tools/drafting/IntParallel.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "model/CurrentUnits.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/ResourceStrings.h"
#include "settings/CommandIds.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>

namespace {
// Makes parallels of a picked line that end on two boundary lines. Clicks lead m_nStep from 0 (the
// line, left to CTParallel) through 1 and 2 (the boundaries) to 3, where the cursor, typing or the
// dialog sets the distance. Preview and finished lines share one path: CutOffsets offsets the
// segments and joins them, TrimBetween cuts or prolongs the joined line, and for finished lines
// the result is split per segment again. FindBoundaryOrder must run after both boundaries are
// stored and before the first cut, since TrimBetween reads its flags for each parallel and size.
constexpr int kCursorIntParallel = 634;

// The point u beyond an end along the straight extension of the end segment.
bool EndExtension(int u, const CPointList& poly, bool atStart, CPoint* end, CPoint* beyond) {
    if (poly.GetCount() < 2) return false;
    *end = atStart ? poly.GetHead() : poly.GetTail();
    const POSITION from = atStart ? poly.GetHeadPosition() : poly.GetTailPosition();
    CPoint out = *end;
    // A negative distance leaves the polyline backwards from its head, a positive one forwards
    // from its tail. With u units to the millimetre, the second point lies one millimetre out.
    PointAtDistanceFromPosExtend(u, poly, from, atStart ? -static_cast<double>(u) : static_cast<double>(u), out);
    // A point that did not move gives no direction for a ray, so the callers treat this end as
    // having no extension.
    if (out == *end) return false;
    *beyond = out;
    return true;
}

// The part up to p is thrown away; what counts is whether p could be located on the polyline at
// all.
bool OnPolyline(int u, const CPointList& poly, const CPoint& p) {
    CPointList part;
    return PolylineStartToPoint(u, poly, p.x, p.y, part) != 0;
}
}  // namespace

CTIntParallel::CTIntParallel() {
    m_bSizeFollowsBase = 0;
    CTIntParallel::Reset();
}

// The base resets first so that the values set here win. Clearing m_bOrderKnown keeps a new line
// from being trimmed with the order found for the previous pair of boundaries.
void CTIntParallel::Reset() {
    CTParallel::Reset();
    m_nSpacing = -1;
    m_nCount = -1;
    m_pBoundLine1 = m_pBoundLine2 = nullptr;
    m_BoundSegment1.Clear();
    m_BoundSegment2.Clear();
    m_Bound1.RemoveAll();
    m_Bound2.RemoveAll();
    m_bFirstBoundFirst = 1;
    m_bOrderKnown = 0;
}

// True for a single segment of two points. CutOffsets relies on this to keep the parallels of a
// straight line at two points.
bool CTIntParallel::IsStraightPick() const {
    return m_Segments.size() == 1 && m_Segments[0].GetCount() == 2;
}

// Keeps only the two ends, so it may be used only where the points between them lie on one
// straight line.
void CTIntParallel::Straighten(CPointList& polyline) {
    if (polyline.GetCount() <= 2) return;
    const CPoint a = polyline.GetHead(), b = polyline.GetTail();
    polyline.RemoveAll();
    polyline.AddTail(a);
    polyline.AddTail(b);
}

// ---- moves.

int CTIntParallel::OnMouseMove(UINT flags, CPoint pt) {
    if (m_nStep == 0) {
        const int result = CTParallel::OnMouseMove(flags, pt);
        // Set after the base call, so that this tool's cursor and prompt replace whatever that
        // call chose.
        SetCursorId(kCursorIntParallel);
        SetPrompt(kIdlePromptId);
        return result;
    }
    SetCursorId(kCursorIntParallel);
    m_ptLast = pt;
    TakeRememberedValues();
    ClearCursorTexts();
    CGStyle* style = GetStyle();
    if (!style) return 0;
    int result = 0;
    m_PickState.m_nSizeFilter = m_nSize;
    if (m_nStep < 3) {
        m_PickState.m_nElementKinds = 2;
        m_PickState.m_nPieceKinds = 0x203;
        // With the line on a piece, the boundary is looked for among that piece's elements and
        // segments; without a piece, among the design elements.
        if (m_pPiece) {
            m_PickState.SetPieceFilter(m_pPiece);
            m_PickState.m_nDetailMask = PD_PIECE_ELEMENT | PD_SEGMENTS;
        } else {
            m_PickState.SetPieceFilter(nullptr);
            m_PickState.m_nDetailMask = PD_ELEMENT;
        }
        result = CTKSTool::OnMouseMove(flags, pt);
        // When no line is hit, a second pass with free picking still yields a cursor position,
        // which Draw marks with an X.
        if (!result) {
            m_PickState.m_nDetailMask = PD_FREE;
            result = CTKSTool::OnMouseMove(flags, pt);
        }
    } else {
        m_PickState.SetPieceFilter(m_pPiece);
        m_PickState.m_nDetailMask = PD_DEFAULT;
        result = CTKSTool::OnMouseMove(flags, pt);
        // Also updates m_nDistance and m_nSide, which a click then uses as they stand. Once
        // m_bDistanceFixed is set, the cursor no longer steers the distance.
        BuildIntPreview(PickReference(), !m_bDistanceFixed);
        AddDistanceText(pt);
    }
    SetPrompt(kIdlePromptId);
    RedrawToolGraphics();
    return result;
}

// ---- clicks.

bool CTIntParallel::TakeBoundary(CGDPLine** line, CLineRef* segment, CPointList* polyline) {
    const CPickInfo& pick = m_PickState.m_Pick;
    // Neither the picked line nor the first boundary may bound; a refused
    // pick leaves the boundary as it was.
    auto usable = [&](CGDPLine* l) { return l && l != m_pLine && !(m_nStep == 2 && l == m_pBoundLine1); };
    // The outputs are written only after a polyline of at least two points was built, so a failed
    // attempt changes neither the stored boundary nor the step.
    auto take = [&](CGDPLine* l, const CLineRef& ref) {
        CPointList found;
        BoundaryPolyline(m_nSize, l, ref, &found);
        if (found.GetCount() < 2) return false;
        *line = l;
        *segment = ref;
        *polyline = found;
        return true;
    };
    // The pick is read in a fixed order: a design line, then the line inside an assistant curve,
    // then a segment between control points. The first two are stored as a line, the last as a
    // segment with a null line.
    CGDPLine* designLine = pick.m_nKind == PICK_ELEMENT ? dynamic_cast<CGDPLine*>(pick.m_pElement) : nullptr;
    if (usable(designLine)) return take(designLine, CLineRef());
    CGDPLine* assistant = pick.m_pHost && pick.m_pHost->GetKind() == PK_ASSISTANT_CURVE
                              ? static_cast<CGAssistantCurve*>(pick.m_pHost)->GetLine()
                              : nullptr;
    if (usable(assistant)) return take(assistant, CLineRef());
    if (pick.m_Line1.m_CtrlPoints.size() >= 2 && !(pick.m_Line1 == m_Segment) &&
        !(m_nStep == 2 && pick.m_Line1 == m_BoundSegment1))
        return take(nullptr, pick.m_Line1);
    return false;
}

// The null line decides the case: with a line its whole course in the given size is used,
// otherwise the first part of the segment. When the segment yields nothing, out stays empty, so
// callers check for fewer than two points.
void CTIntParallel::BoundaryPolyline(int size, CGDPLine* line, const CLineRef& segment, CPointList* out) const {
    out->RemoveAll();
    if (line) {
        line->BuildSizePolyline(size, out);
        return;
    }
    std::vector<CPointList> parts;
    std::vector<int> types;
    GetCurveSegment(size, segment, &parts, &types);
    if (!parts.empty()) *out = parts.front();
}

int CTIntParallel::OnLButtonDown(UINT flags, CPoint pt) {
    int result = 0;
    if (m_nStep == 0) {
        result = CTParallel::OnLButtonDown(flags, pt);
    } else if (m_nStep == 1) {
        if (TakeBoundary(&m_pBoundLine1, &m_BoundSegment1, &m_Bound1)) {
            m_nStep = 2;
            result = 1;
        }
    } else if (m_nStep == 2) {
        if (TakeBoundary(&m_pBoundLine2, &m_BoundSegment2, &m_Bound2)) {
            m_nStep = 3;
            // Needs both boundaries, and has to precede the first preview, which already trims
            // with the order.
            FindBoundaryOrder();
            result = 1;
        }
    } else {
        const CPickInfo& pick = m_PickState.m_Pick;
        // A click on an existing point takes the distance from the preview built by the last mouse
        // move and makes one parallel, without the dialog.
        if (m_strTyped.empty() && pick.m_nKind == PICK_POINT) {
            m_nCount = 1;
            Finish();
            result = 1;
        } else if (m_strTyped.empty()) {
            // Fixed before the dialog opens, so that mouse moves no longer change the distance.
            // Cancelling drops the picked line and both boundaries as well.
            m_bDistanceFixed = 1;
            if (RunParallelDialog() == IDOK) {
                Finish();
                result = 1;
            } else {
                Reset();
            }
        } else {
            result = OnConfirm();
        }
    }
    Redraw();
    return result;
}

// Reached by confirming and by a click with typed text. Outside step 3, or when the text gives no
// distance, it returns 0 and changes no count or preview.
int CTIntParallel::OnConfirm() {
    if (m_nStep != 3 || m_strTyped.empty() || !TakeTypedDistance()) return 0;
    m_nCount = 1;
    // Follow is 0 because the distance is the typed one; the preview has to be rebuilt since the
    // last one belonged to the cursor's distance.
    BuildIntPreview(CPoint(), 0);
    Finish();
    return 1;
}

// ---- the boundaries.

void CTIntParallel::FindBoundaryOrder() {
    // The order stays unknown unless both boundaries really cross the picked line; TrimBetween
    // then has to judge by distances instead.
    m_bOrderKnown = 0;
    const CPointList line = JoinSegments(m_Segments);
    const int u = UnitsPerMM();
    auto nearest = [&](const CPointList& boundary, double* length) {
        CPointList crossings;
        if (IntersectPolylines(line, boundary, crossings) <= 0) return false;
        *length = DBL_MAX;
        // A boundary may cross the line several times; the crossing nearest the line's start
        // counts. With crossings at 450 and 120 for the first boundary and at 300 for the second,
        // the lengths are 120 and 300, so the first boundary comes first.
        for (POSITION pos = crossings.GetHeadPosition(); pos;) {
            const CPoint x = crossings.GetNext(pos);
            CPointList part;
            if (!PolylineStartToPoint(u, line, x.x, x.y, part)) continue;
            double exact = 0.0;
            PolylineLengthEx(part, exact);
            *length = std::min(*length, exact);
        }
        return *length < DBL_MAX;
    };
    double l1 = 0.0, l2 = 0.0;
    if (nearest(m_Bound1, &l1) && nearest(m_Bound2, &l2)) {
        m_bFirstBoundFirst = l1 < l2 ? 1 : 0;
        m_bOrderKnown = 1;
    }
}

// Finds where the ray from p through q meets the polyline or, failing that, the straight extension
// of one of its ends. Returns 0 and leaves out untouched when there is no such point.
int CTIntParallel::RayToPolyline(int u, CPoint p, CPoint q, const CPointList& polyline, CPoint* out) {
    CPointList poly(polyline);
    // Repeated points would leave an end segment without length, and so without a direction to
    // extend.
    RemoveDuplicatePointsOpen(poly);
    if (p == q || poly.GetCount() < 2) return 0;
    CPointList hits;
    if (IntersectRayPolyline(p.x, p.y, q.x, q.y, poly, hits) > 0) {
        const CPoint first = hits.GetHead();
        // A hit at p itself or behind it is not accepted; the search goes on with the extensions.
        if (SegmentParameter(first, p, q) > 0.0) {
            *out = first;
            return 1;
        }
    }
    double best = DBL_MAX;
    bool found = false;
    for (bool atStart : {true, false}) {
        CPoint end, beyond;
        if (!EndExtension(u, poly, atStart, &end, &beyond) || AreParallel(p, q, end, beyond)) continue;
        CPoint x = end;
        IntersectLinesRef(end, beyond, p, q, x);
        const double along = SegmentParameter(x, p, q);
        // The lines are intersected as endless ones, so the point must lie beyond the polyline's
        // end and not behind p. For p (0,0), q (10,0), end (50,20) and beyond (50,10) they meet at
        // (50,0): parameter 2 on the extension and 5 on the ray, so it is kept.
        if (SegmentParameter(x, end, beyond) <= 0.0 || along < 0.0) continue;
        if (along < best) {
            best = along;
            *out = x;
            found = true;
        }
    }
    return found ? 1 : 0;
}

// Tries a real crossing first, then the boundary's ends prolonged to the polyline or its
// extension, and last the same with the roles exchanged. The first success wins, even if another
// meeting point is nearer.
int CTIntParallel::MeetPolyline(int u, const CPointList& polyline, const CPointList& boundary, CPoint* out,
                                int reverse) {
    CPointList a(polyline), b(boundary);
    RemoveDuplicatePointsOpen(a);
    RemoveDuplicatePointsOpen(b);
    if (a.GetCount() < 2 || b.GetCount() < 2) return 0;
    CPointList crossings;
    if (IntersectPolylines(a, b, crossings) > 0) {
        *out = crossings.GetHead();
        return 1;
    }
    for (bool atStart : {true, false}) {
        CPoint end, beyond;
        if (EndExtension(u, b, atStart, &end, &beyond) && RayToPolyline(u, end, beyond, a, out)) return 1;
    }
    // The exchanged call passes reverse as 1, which ends the recursion after one turn.
    return reverse ? 0 : MeetPolyline(u, boundary, polyline, out, 1);
}

void CTIntParallel::TrimBetween(const CPointList& polyline, const CPointList& first, const CPointList& second,
                                CPointList* out) const {
    CPointList poly(polyline);
    if (poly.GetCount() < 2) {
        *out = poly;
        return;
    }
    const int u = UnitsPerMM();
    CPoint x[2];
    bool found[2] = {false, false};
    const CPointList* bounds[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        const CPointList& b = *bounds[i];
        // Without a known order it is open which end of the polyline faces which boundary, so any
        // meeting point MeetPolyline finds is taken.
        if (!m_bOrderKnown) {
            found[i] = MeetPolyline(u, poly, b, &x[i], 0) != 0;
            continue;
        }
        CPointList hits;
        if (IntersectPolylines(poly, b, hits) > 0) {
            x[i] = hits.GetHead();
            found[i] = true;
            continue;
        }
        // The boundary is prolonged to the polyline itself before the polyline is prolonged, so a
        // parallel is not lengthened where a slightly short boundary would still cut it.
        for (bool atStart : {true, false}) {
            CPoint end, beyond;
            if (!found[i] && EndExtension(u, b, atStart, &end, &beyond) &&
                IntersectRayPolyline(end.x, end.y, beyond.x, beyond.y, poly, hits) > 0) {
                x[i] = hits.GetHead();
                found[i] = true;
            }
        }
        if (found[i]) continue;
        // The polyline's own end towards this boundary: its start for the one that comes first.
        const bool comesFirst = (i == 0) == (m_bFirstBoundFirst != 0);
        CPoint end, beyond;
        if (EndExtension(u, poly, comesFirst, &end, &beyond)) found[i] = RayToPolyline(u, end, beyond, b, &x[i]) != 0;
    }
    // With one boundary out of reach the polyline is returned uncut rather than cut at one end
    // only.
    if (!found[0] || !found[1]) {
        *out = poly;
        return;
    }
    const bool on1 = OnPolyline(u, poly, x[0]), on2 = OnPolyline(u, poly, x[1]);
    CPointList result;
    auto addAtNearerEnd = [](CPointList& list, const CPoint& p) {
        if (PointDistance(p, list.GetHead()) <= PointDistance(p, list.GetTail())) {
            if (!(list.GetHead() == p)) list.AddHead(p);
        } else if (!(list.GetTail() == p)) {
            list.AddTail(p);
        }
    };
    if (on1 && on2) {
        ExtractOpenPart(u, poly, x[0].x, x[0].y, x[1].x, x[1].y, result);
    } else if (m_bOrderKnown) {
        // Start and end follow the direction of the picked line, whichever boundary was clicked
        // first. Each end is then handled alone: cut back if its point lies on the polyline,
        // otherwise prolonged to it, unless the point is that end already.
        const CPoint start = m_bFirstBoundFirst ? x[0] : x[1];
        const CPoint end = m_bFirstBoundFirst ? x[1] : x[0];
        result = poly;
        CPointList part;
        if (OnPolyline(u, result, start) && PolylinePointToEnd(u, result, start.x, start.y, part)) result.Swap(part);
        else if (!(result.GetHead() == start)) result.AddHead(start);
        if (OnPolyline(u, result, end) && PolylineStartToPoint(u, result, end.x, end.y, part)) result.Swap(part);
        else if (!(result.GetTail() == end)) result.AddTail(end);
    } else if (on1 || on2) {
        const CPoint cut = on1 ? x[0] : x[1], other = on1 ? x[1] : x[0];
        CPointList front, back;
        PolylineStartToPoint(u, poly, cut.x, cut.y, front);
        PolylinePointToEnd(u, poly, cut.x, cut.y, back);
        // The cut leaves two pieces; if both exceed one millimetre, the one whose outer end is
        // nearer the other point stays. For a line from 0 to 100 cut at 40 with the other point at
        // 130, the distances are 130 and 30, so the back piece stays and runs from 40 to 130.
        if (PolylineLength(front) > u && PolylineLength(back) > u) {
            if (PointDistance(other, front.GetHead()) < PointDistance(other, back.GetTail())) {
                front.AddHead(other);
                result = front;
            } else {
                back.AddTail(other);
                result = back;
            }
        } else {
            // The cut lies within a millimetre of an end, so there is no real choice of side: the
            // polyline stays whole and only the other point is added.
            result = poly;
            addAtNearerEnd(result, other);
        }
    } else {
        result = poly;
        addAtNearerEnd(result, x[0]);
        addAtNearerEnd(result, x[1]);
    }
    RemoveDuplicatePointsOpen(result);
    *out = result;
}

// ---- the preview and the lines.

void CTIntParallel::CutOffsets(const std::vector<CPointList>& segments, int distance, int side,
                               const CPointList& first, const CPointList& second, CPointList* whole,
                               std::vector<CPointList>* parts) const {
    std::vector<CPointList> offsets;
    // A distance that is not positive swaps the side flag, 0 for 1 and 1 for 0.
    OffsetSegments(UnitsPerMM(), distance > 0 ? side : 1 - side, distance, segments, &offsets);
    CPointList joined = JoinSegments(offsets);
    if (IsStraightPick()) Straighten(joined);
    TrimBetween(joined, first, second, whole);
    // Prolonging adds a point and leaves the old end in between: 0 to 100 prolonged to 130 has
    // three points, and this brings it back to two.
    if (IsStraightPick()) Straighten(*whole);
    if (!parts) return;
    parts->clear();
    CPointList rest(*whole);
    // A part is stored for each segment even when nothing of it is left, so that the parts keep
    // the same indexes as the segments and their types.
    for (const CPointList& segment : offsets) {
        CPointList part;
        TakeSegmentPart(IsStraightPick() ? *whole : segment, rest, &part);
        parts->push_back(part);
    }
    // The cut line's ends bound the first and last parts.
    CPointList* firstPart = nullptr;
    CPointList* lastPart = nullptr;
    for (CPointList& part : *parts)
        if (!part.IsEmpty()) {
            if (!firstPart) firstPart = &part;
            lastPart = &part;
        }
    if (firstPart && whole->GetCount() >= 2 && !(firstPart->GetHead() == whole->GetHead()))
        firstPart->AddHead(whole->GetHead());
    if (lastPart && whole->GetCount() >= 2 && !(lastPart->GetTail() == whole->GetTail()))
        lastPart->AddTail(whole->GetTail());
}

void CTIntParallel::BuildIntPreview(CPoint reference, int follow) {
    std::vector<CPointList> preview;
    // The result of BuildPreview is used only for its count; the lines shown are built anew by
    // CutOffsets from the distance and side it wrote.
    BuildPreview(UnitsPerMM(), reference, m_nCount, m_nSpacing, m_Segments, &preview, follow, &m_nDistance, &m_nSide);
    m_Preview.clear();
    if (preview.empty()) return;
    for (int i = 0; i < LinesToMake() && i < static_cast<int>(preview.size()); ++i) {
        CPointList cut;
        CutOffsets(m_Segments, DistanceOf(i), m_nSide, m_Bound1, m_Bound2, &cut, nullptr);
        m_Preview.push_back(cut);
    }
}

// Returns null when there is nothing to build from, when the distance is 0 or when a boundary has
// fewer than two points; Finish skips such a parallel and goes on.
CGDPLine* CTIntParallel::MakeIntParallel(int distance, int side) {
    CGStyle* style = GetStyle();
    if (!style || !HasPick() || m_Segments.empty() || m_Segments.size() != m_Types.size() || distance == 0 ||
        m_Bound1.GetCount() < 2 || m_Bound2.GetCount() < 2)
        return nullptr;
    CPointList whole;
    std::vector<CPointList> parts;
    CutOffsets(m_Segments, distance, side, m_Bound1, m_Bound2, &whole, &parts);
    std::vector<int> types = m_Types;
    if (parts.size() == 1 && types[0] == SEG_STRAIGHT) Straighten(parts[0]);
    return LineOnOffsets(parts, types);
}

void CTIntParallel::Finish() {
    CGStyle* style = GetStyle();
    // With neither a count nor a preview, or without a pick, the tool ends without touching undo
    // or the remembered values.
    if (!style || (m_nCount < 1 && m_Preview.empty()) || !HasPick()) {
        CTKSTool::Finish();
        Reset();
        Redraw();
        return;
    }
    // Saved before the first line is created; if none results, the step is dropped again below, so
    // that undo holds no empty step.
    SaveUndo();
    const int u = UnitsPerMM();
    const int base = style->GetBaseSizeIndex();
    const int count = LinesToMake();
    std::vector<int> sizes;
    if (m_pPiece) SizesToFill(&sizes);
    int made = 0;
    for (int i = 0; i < count; ++i) {
        const int d = DistanceOf(i);
        CGDPLine* line = MakeIntParallel(d, m_nSide);
        if (!line) continue;
        ++made;
        if (!m_pPiece) continue;
        if (sizes.size() > 1) {
            CGDCtrlPointList nodes;
            line->GetNodes(&nodes);
            CPointList baseWhole;
            std::vector<CPointList> baseParts;
            // The cut in the working boundaries is the reference for grading: GradePoint gets
            // these parts and those of the other size.
            CutOffsets(m_Segments, d, m_nSide, m_Bound1, m_Bound2, &baseWhole, &baseParts);
            for (int s = 0; s < style->GetSizeCount(); ++s) {
                if (s == base) continue;
                CPointList b1, b2;
                BoundaryPolyline(s, m_pBoundLine1, m_BoundSegment1, &b1);
                BoundaryPolyline(s, m_pBoundLine2, m_BoundSegment2, &b2);
                // A size in which a boundary has no usable course is left out, and the nodes are
                // not graded there.
                if (b1.GetCount() < 2 || b2.GetCount() < 2) continue;
                std::vector<CPointList> sizeSegments;
                SegmentsInSize(s, &sizeSegments);
                CPointList sizeWhole;
                std::vector<CPointList> sizeParts;
                // The other size gets the same distance and side, but its own segments and
                // boundaries, so the parallel's length follows the size while its spacing stays.
                CutOffsets(sizeSegments, d, m_nSide, b1, b2, &sizeWhole, &sizeParts);
                // Base and size parts are compared segment by segment, which needs equal counts.
                if (sizeParts.size() != baseParts.size()) continue;
                for (POSITION pos = nodes.GetHeadPosition(); pos;)
                    GradePoint(u, s, nodes.GetNext(pos)->m_pPoint, base, baseParts, sizeParts);
            }
        }
        AddAsAssistantCurve(m_pPiece, line, sizes);
    }
    if (!made) DropUndo();
    RememberValues(false);
    CTKSTool::Finish();
    Reset();
    Redraw();
}

// ---- drawing.

void CTIntParallel::Draw(CDC* dc) {
    if (m_nStep == 0) {
        CTParallel::Draw(dc);
        return;
    }
    const float width = ToolLineWidth();
    const CPickInfo& pick = m_PickState.m_Pick;
    // Shows the line under the cursor in the colour it will have as a boundary once clicked: the
    // second colour in step 1, the third in step 2.
    auto underCursor = [&](COLORREF colour) {
        CPointList polyline;
        PickedLinePolyline(pick, m_nSize, &polyline);
        if (polyline.GetCount() > 1) DrawPointList(m_pPiece, dc, polyline, 0, width, colour);
        else if (pick.m_nKind == PICK_FREE) DrawXMark(m_pPiece, dc, pick.m_pt.x, pick.m_pt.y, colour, g_PointMarkSize2);
    };
    if (m_nStep < 3) {
        for (const CPointList& segment : m_Segments) DrawPointList(m_pPiece, dc, segment, 0, width, g_MarkColor1);
        if (m_nStep == 2) DrawPointList(m_pPiece, dc, m_Bound1, 0, width, g_MarkColor2);
        underCursor(m_nStep == 1 ? g_MarkColor2 : g_MarkColor3);
        return;
    }
    DrawPointList(m_pPiece, dc, m_Bound1, 0, width, g_MarkColor2);
    DrawPointList(m_pPiece, dc, m_Bound2, 0, width, g_MarkColor3);
    for (const CPointList& polyline : m_Preview) DrawPointList(m_pPiece, dc, polyline, 0, width, g_MarkColor1);
    DrawPickMark(dc);
    DrawCursorTexts(dc);
}
