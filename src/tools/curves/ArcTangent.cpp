// Tangents to arcs.
#include "tools/curves/ArcTangent.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/ViewSettings.h"

#include <cmath>
#include <limits>

namespace {
// Draws a straight line touching an arc or circle in two clicks: point to arc, arc to point, or
// arc to arc. OnMouseMove does the geometry on every move: it keeps the arc under the cursor in
// slot 0 before the first click and in slot 1 after it, then leaves the chosen tangent in
// m_tangent, or leaves that empty. Clicks rerun OnMouseMove first, so they act on the current
// position. The first click freezes pick, piece and size; the second passes a two-point m_tangent
// to Finish, or starts over when there is none. The circle helpers work on full circles, and
// IsOnArc then filters their touching points.
constexpr int kCursorArcTangent = 692;
// A COLORREF holds red in its low byte, so this is pure red, not blue.
constexpr COLORREF kTangentRed = 0x0000FF;
// The picks a typed offset moves.
bool IsPointPick(int kind) {
    return kind == PICK_POINT || kind == PICK_CROSSING || kind == PICK_DIVISION;
}

CGDPLine* TangentPickedLine(const CPickInfo& pick) {
    return pick.m_Line1.m_pLine;
}

// The point c + (p - c) turned so that p - c has the cosine and sine given,
// then scaled to the length r of d.
CPoint TangentTurnedAbout(CPoint c, CPoint p, double cosA, double sinA, double fraction) {
    const double dx = static_cast<double>(p.x) - c.x, dy = static_cast<double>(p.y) - c.y;
    // The turn keeps the distance from c, and the fraction then sets it: with fraction r / d a
    // point at distance d lands at distance r. Both steps work on whole coordinates, so the result
    // can be slightly off the circle.
    const CPoint turned(RoundClamp(c.x + (dx * cosA - dy * sinA)), RoundClamp(c.y + (dx * sinA + dy * cosA)));
    return PointAtFraction(c.x, c.y, turned.x, turned.y, fraction);
}

// The vertex of the list nearest the point, the first of equals; the point itself for an empty list.
CPoint NearestVertexOfList(CPoint p, const CPointList& list) {
    CPoint best = p;
    double bestDistance = std::numeric_limits<double>::max();
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CPoint q = list.GetNext(pos);
        // Compares the floating-point distance, so two vertices whose distances differ by less
        // than a unit are still told apart.
        double exact = 0.0;
        PointDistanceEx(p, q, exact);
        if (exact < bestDistance) {
            bestDistance = exact;
            best = q;
        }
    }
    return best;
}
}  // namespace

CTArcTangent::CTArcTangent() {
    CTArcTangent::Reset();
}

void CTArcTangent::ClearArc(int index) {
    m_arcNodes[index].RemoveAll();
    m_arcPolyline[index].RemoveAll();
}

// Also the way back to the first click after a finish, a cancel or a failed second pick. m_nStep
// is not set here but left to the base Reset. With m_nSize at -1 CircleOfArc refuses, so no
// tangent can come from a stale size.
void CTArcTangent::Reset() {
    CTKSTool::Reset();
    m_nSize = -1;
    m_pPiece = nullptr;
    m_pickFirst.Clear();
    ClearArc(0);
    ClearArc(1);
    m_tangent.RemoveAll();
}

// Gives -1 for no polylines; on a tie the earlier one wins, because only a strictly smaller
// distance replaces the best.
int CTArcTangent::NearestPolylineIndex(CPoint point, const std::vector<CPointList>& polylines) {
    int best = -1;
    double bestDistance = 0.0;
    for (std::size_t i = 0; i < polylines.size(); ++i) {
        const double d = PointToPolylineDistance(point, polylines[i]);
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

// Finds the arc or circle segment of the line at the point. Both outputs are emptied first, so
// empty nodes mean "no arc here", which OnMouseMove and OnLButtonDown rely on. The nodes handed
// out are the line's own control points, not copies.
void CTArcTangent::FindArcAt(int size, CPoint point, CGDPLine* line, CGDCtrlPointList* nodes, CPointList* polyline) {
    nodes->RemoveAll();
    polyline->RemoveAll();
    if (!line) return;
    int single = 0;
    // A line of one segment type needs no search by distance: its nodes and polyline are taken
    // whole, or nothing if it is neither arc nor circle.
    if (line->GetSingleSegmentType(&single)) {
        if (single != SEG_ARC && single != SEG_CIRCLE) return;
        for (POSITION pos = line->GetFirstNodePosition(); pos;) nodes->AddTail(line->GetNextNode(pos));
        line->BuildSizePolyline(size, polyline);
        return;
    }
    std::vector<CGDPLine::CSegment> segments = line->GetSegments();
    std::vector<CPointList> polylines(segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i)
        line->BuildSegment(segments[i].type, size, segments[i].nodes, &polylines[i]);
    // In a mixed line the segment nearest the point decides. If that one is straight or a curve,
    // nothing is returned, even when another segment of the line is an arc.
    const int nearest = NearestPolylineIndex(point, polylines);
    if (nearest < 0) return;
    const CGDPLine::CSegment& segment = segments[static_cast<std::size_t>(nearest)];
    if (segment.type != SEG_ARC && segment.type != SEG_CIRCLE) return;
    for (CGDCtrlPoint* node : segment.nodes) nodes->AddTail(node);
    *polyline = polylines[static_cast<std::size_t>(nearest)];
}

// The circle through the three nodes at the given size. Fails for any other node count, a node
// without a point, a size outside the point's positions, or when no circle fits the three points.
// The radius is made positive, as the callers compare it with distances.
bool CTArcTangent::CircleOfArc(int size, const CGDCtrlPointList& nodes, CPoint* centre, int* radius) {
    if (nodes.GetCount() != 3) return false;
    CPoint p[3];
    int i = 0;
    for (CGDCtrlPoint* node : nodes) {
        if (!node->m_pPoint || size < 0 || size >= node->m_pPoint->GetPosCount()) return false;
        p[i++] = node->m_pPoint->GetPos(size);
    }
    int r = 0;
    if (!CircleFrom3Points(p[0], p[1], p[2], *centre, r)) return false;
    *radius = std::abs(r);
    return true;
}

// The touching points on the circle, seen from p. The angle at the centre between p and a touching
// point has cosine r / d. With c (0,0), r 30 and p (50,0) the cosine is 0.6 and the sine 0.8: p
// turns to (30,40), is scaled by 0.6 to (18,24), and the mirror image is (18,-24).
std::vector<CPoint> CTArcTangent::TangentsFromPoint(CPoint c, int r, CPoint p) {
    const int d = PointDistance(c, p);
    // A point inside the circle has no tangent, and d = 0 would divide by zero. For a point on the
    // circle both results fall on p itself; Finish makes no line of that.
    if (d < r || d == 0) return {};
    const double cosA = static_cast<double>(r) / d, sinA = std::sqrt(std::max(0.0, 1.0 - cosA * cosA));
    const CPoint t = TangentTurnedAbout(c, p, cosA, sinA, cosA);
    return {t, MirrorPoint(c, p, t)};
}

// Returns a flat list of point pairs, the point on circle 1 before the one on circle 2 whichever
// is larger; TangentBetweenArcs steps through it by two and depends on that order. Outer tangents
// come first, then inner ones: at most four pairs.
std::vector<CPoint> CTArcTangent::TangentsOfTwoCircles(CPoint c1, int r1, CPoint c2, int r2) {
    // The larger circle leads; on equal radii the second.
    const bool firstLarger = r1 > r2;
    const CPoint cb = firstLarger ? c1 : c2, cs = firstLarger ? c2 : c1;
    const int big = firstLarger ? r1 : r2, small = firstLarger ? r2 : r1;
    const int d = PointDistance(cb, cs);
    // The same circle twice, or one inside the other, has no tangent.
    if (d == 0 || big - small > d) return {};
    std::vector<CPoint> out;
    auto add = [&](CPoint onBig, CPoint onSmall) {
        if (firstLarger) {
            out.push_back(onBig);
            out.push_back(onSmall);
        } else {
            out.push_back(onSmall);
            out.push_back(onBig);
        }
    };
    // One tangent and its mirror image in the line of centres. For outer tangents both radii point
    // the same way (sign 1, cosine from the difference of the radii), for inner ones opposite ways
    // (sign -1, cosine from their sum). Example for inner: centres (0,0) and (100,0), radii 50 and
    // 30, cosine 0.8. a is (80,60) and b (20,-60), so the line touches at (40,30) and (76,-18).
    auto pairs = [&](int sum, int sign) {
        const double cosA = static_cast<double>(sum) / d, sinA = std::sqrt(std::max(0.0, 1.0 - cosA * cosA));
        const CPoint a = TangentTurnedAbout(cb, cs, cosA, sinA, 1.0);
        const CPoint b(RoundClamp(cs.x + sign * (static_cast<double>(a.x) - cb.x)),
                       RoundClamp(cs.y + sign * (static_cast<double>(a.y) - cb.y)));
        const CPoint onBig = PointAtFraction(cb.x, cb.y, a.x, a.y, static_cast<double>(big) / d);
        const CPoint onSmall = PointAtFraction(cs.x, cs.y, b.x, b.y, static_cast<double>(small) / d);
        add(onBig, onSmall);
        add(MirrorPoint(cb, cs, onBig), MirrorPoint(cb, cs, onSmall));
    };
    pairs(big - small, 1);
    // Inner tangents need circles that lie apart. When they just touch, the cosine would be 1 and
    // both points would fall together, so the test is strict. The sum is taken in 64 bits so it
    // cannot overflow.
    if (static_cast<long long>(big) + small < d) pairs(big + small, -1);
    return out;
}

// Reflects p in the line through a and b by going twice the way to the foot of the perpendicular.
// With a equal to b there is no line, and p comes back unchanged.
CPoint CTArcTangent::MirrorPoint(CPoint a, CPoint b, CPoint p) {
    if (a == b) return p;
    CPoint foot;
    FootOnLinePts(a, b, p, foot);
    return CPoint(RoundClamp(2.0 * foot.x - p.x), RoundClamp(2.0 * foot.y - p.y));
}

// Expects t on the circle through the nodes. If the first node is a NODE_ARC, any such t is
// accepted; otherwise the chord between the end nodes decides.
bool CTArcTangent::IsOnArc(int size, const CGDCtrlPointList& nodes, CPoint t) {
    if (nodes.GetCount() != 3) return false;
    if (nodes.GetHead()->m_nType == NODE_ARC) return true;
    CPoint p[3];
    int i = 0;
    for (CGDCtrlPoint* node : nodes) {
        if (!node->m_pPoint || size < 0 || size >= node->m_pPoint->GetPosCount()) return false;
        p[i++] = node->m_pPoint->GetPos(size);
    }
    const CPoint a = p[0], m = p[1], b = p[2];
    // A line from the middle node parallel to the chord never crosses it, so t lies on the same
    // side as the middle node, on the arc.
    if (AreParallel(m, t, a, b)) return true;
    CPoint x;
    IntersectLinesRef(a, b, m, t, x);
    const double along = SegmentParameter(x, a, b);
    // Crossing strictly between the ends means t is beyond the chord. With a (-50,0), m (0,50), b
    // (50,0), the point (30,-40) crosses at about (17,0), parameter 0.67, and is refused; (30,40)
    // crosses at (150,0), parameter 2, and is accepted. The ends themselves count as on the arc.
    return !(along > 0.0 && along < 1.0);
}

// Of two usable touching points the one nearer the first pick wins, the second on a tie. The
// result runs from the arc to the point, whichever was picked first, so the order of m_tangent
// does not tell the order of the clicks.
void CTArcTangent::TangentFromPoint(int size, const CGDCtrlPointList& nodes, const CPickInfo& pick) {
    m_tangent.RemoveAll();
    CPoint c;
    int r = 0;
    if (!CircleOfArc(size, nodes, &c, &r)) return;
    const CPoint p = pick.m_pt;
    std::vector<CPoint> touching;
    for (const CPoint& t : TangentsFromPoint(c, r, p))
        if (IsOnArc(size, nodes, t)) touching.push_back(t);
    if (touching.empty()) return;
    CPoint t = touching[0];
    if (touching.size() > 1 && PointDistance(touching[1], m_pickFirst.m_pt) <= PointDistance(touching[0], m_pickFirst.m_pt))
        t = touching[1];
    m_tangent = CPointList{t, p};
}

// Keeps the pair with the smallest total distance from the first pick to its arc's end and from
// the cursor to the other end. Where the user points on each arc thus chooses among up to four
// tangents. A pair with either end off its arc is skipped, and m_tangent stays empty if none is
// left.
void CTArcTangent::TangentBetweenArcs(int size, const CGDCtrlPointList& first, const CGDCtrlPointList& second) {
    m_tangent.RemoveAll();
    CPoint c1, c2;
    int r1 = 0, r2 = 0;
    if (!CircleOfArc(size, first, &c1, &r1) || !CircleOfArc(size, second, &c2, &r2)) return;
    const std::vector<CPoint> candidates = TangentsOfTwoCircles(c1, r1, c2, r2);
    const CPoint here = m_PickState.m_Pick.m_pt;
    long long best = -1;
    for (std::size_t i = 0; i + 1 < candidates.size(); i += 2) {
        const CPoint a = candidates[i], b = candidates[i + 1];
        if (!IsOnArc(size, first, a) || !IsOnArc(size, second, b)) continue;
        const long long sum = static_cast<long long>(PointDistance(m_pickFirst.m_pt, a)) + PointDistance(here, b);
        if (best < 0 || sum < best) {
            best = sum;
            m_tangent = CPointList{a, b};
        }
    }
}

int CTArcTangent::OnMouseMove(UINT flags, CPoint pt) {
    CPickState& state = m_PickState;
    state.Reset();
    SetCursorId(kCursorArcTangent);
    // After the first click picking stays in the area of that pick: pieces if it had a piece,
    // drafting otherwise.
    if (m_nStep == 0) state.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
    else state.m_nKindMask = m_pPiece ? PICK_AREA_PIECES : PICK_AREA_DRAFTING;
    state.m_nDetailMask = PD_DEFAULT;
    const int result = CTKSTool::OnMouseMove(flags, pt);
    // Cleared on every move, so a position without a solution cannot leave an older tangent for
    // the next click to finish.
    m_tangent.RemoveAll();
    const CPickInfo& pick = state.m_Pick;
    if (m_nStep == 0) {
        ClearArc(0);
        if (IsOnLinePick(pick.m_nKind))
            FindArcAt(pick.m_nSize, pick.m_pt, TangentPickedLine(pick), &m_arcNodes[0], &m_arcPolyline[0]);
    } else {
        ClearArc(1);
        // The first pick's size: a pick in another piece than the first has no tangent.
        const bool samePlace = pick.m_pPiece == m_pPiece;
        const bool firstIsArc = m_arcNodes[0].GetCount() == 3;
        if (!samePlace) {
        } else if (pick.m_nKind == PICK_FREE || pick.m_nKind == PICK_POINT || pick.m_nKind == PICK_CROSSING) {
            if (firstIsArc) TangentFromPoint(m_nSize, m_arcNodes[0], pick);
        } else if (IsOnLinePick(pick.m_nKind)) {
            // Uses the size of the first pick, not of this one, so both arcs are measured at the
            // same size.
            FindArcAt(m_nSize, pick.m_pt, TangentPickedLine(pick), &m_arcNodes[1], &m_arcPolyline[1]);
            const bool secondIsArc = m_arcNodes[1].GetCount() == 3;
            if (firstIsArc && secondIsArc) {
                TangentBetweenArcs(m_nSize, m_arcNodes[0], m_arcNodes[1]);
                // When no common tangent touches both arcs, the cursor's position on the second
                // line serves as a plain point for a tangent to the first arc.
                if (m_tangent.IsEmpty()) TangentFromPoint(m_nSize, m_arcNodes[0], pick);
            } else if (m_arcNodes[0].IsEmpty() && secondIsArc) {
                // The first pick was not on an arc, so its stored position is the point from which
                // the second arc is touched.
                TangentFromPoint(m_nSize, m_arcNodes[1], m_pickFirst);
            }
        }
    }
    RedrawToolGraphics();
    return result;
}

int CTArcTangent::OnLButtonDown(UINT flags, CPoint pt) {
    // Brings the pick, arcs and tangent up to the click position before they are used. The pick
    // below is a reference, so it also shows later changes to the state.
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    // Enter over a point: the typed offset (or the offset dialog) moves it,
    // as for any tool; an offset that leaves the model's range is refused.
    if (m_bEnterHeld && IsPointPick(pick.m_nKind)) {
        if (!CTKSTool::OnLButtonDown(flags, pt) || !InModelRange(m_PickState.m_Pick.m_pt)) {
            // A refused offset before the first click resets the tool. After it the first pick is
            // kept, and the second is worked out again from the mouse position.
            if (m_nStep == 0) Reset();
            else OnMouseMove(flags, pt);
            RedrawToolGraphics();
            return 1;
        }
        // The tangent from OnMouseMove belongs to the point before the offset, so it is computed
        // anew for the moved one.
        if (m_nStep == 1 && m_arcNodes[0].GetCount() == 3) TangentFromPoint(m_nSize, m_arcNodes[0], m_PickState.m_Pick);
    }
    if (m_nStep == 0) {
        // A plain line asks for a position along it; an arc is taken as it is.
        const bool take = !(IsOnLinePick(pick.m_nKind) && m_arcNodes[0].IsEmpty()) || CTKSTool::OnLButtonDown(flags, pt);
        // With nothing under the click the tool stays at its first step.
        if (take && m_PickState.m_Pick.m_nKind != PICK_NONE) {
            m_nStep = 1;
            m_pickFirst = m_PickState.m_Pick;
            m_pPiece = m_pickFirst.m_pPiece;
            m_nSize = m_pickFirst.m_nSize;
        }
    } else if (m_tangent.GetCount() == 2) {
        Finish();
        return 1;
    } else {
        // A second click without a tangent drops the first pick too.
        Reset();
    }
    RedrawToolGraphics();
    return 1;
}

int CTArcTangent::OnRButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // The base handles the right button only before the first click; later it is swallowed.
    const int result = m_nStep == 0 ? CTKSTool::OnRButtonDown(flags, pt) : 1;
    RedrawToolGraphics();
    return result;
}

void CTArcTangent::Cancel() {
    Reset();
    RedrawToolGraphics();
}

// There is just one step to take back, so undoing equals starting over.
int CTArcTangent::UndoStep() {
    Reset();
    RedrawToolGraphics();
    return 1;
}

// Needs both ends in m_tangent; OnLButtonDown checks the count before calling.
void CTArcTangent::Finish() {
    CPoint ends[2] = {m_tangent.GetHead(), m_tangent.GetTail()};
    // Each end nearer an arc's polyline goes onto its nearest vertex, so the
    // line meets the arc as drawn.
    for (int i = 0; i < 2; ++i) {
        if (m_arcNodes[i].GetCount() != 3 || m_arcPolyline[i].IsEmpty()) continue;
        // The end is found by distance, since an arc's slot number does not say which end of
        // m_tangent lies on it. On a tie the second end is moved.
        const int end = PointToPolylineDistance(ends[0], m_arcPolyline[i]) < PointToPolylineDistance(ends[1], m_arcPolyline[i]) ? 0 : 1;
        ends[end] = NearestVertexOfList(ends[end], m_arcPolyline[i]);
    }
    CGStyle* style = m_pPiece ? m_pPiece->GetStyle() : GetStyle();
    // A tangent from a point on the circle has no length: no line is made.
    if (style && !(ends[0] == ends[1])) {
        // Saved before the points, as finding or making them may already change the model. The
        // ends are compared after snapping, so a line that shrank to nothing leaves no undo step.
        SaveUndo();
        CGDPPoint* a = FindOrMakePoint(m_nSize, m_pPiece, ends[0]);
        CGDPPoint* b = FindOrMakePoint(m_nSize, m_pPiece, ends[1]);
        // The tangent keeps the type a new line starts with (0, solid), not
        // the current one.
        if (CGDPLine* line = AddStraightLine(m_pPiece, a, b, 1)) line->SetLineType(0);
    }
    CTKSTool::Finish();
    // Comes after everything that reads the piece, size and ends, because it clears them.
    Reset();
    Redraw();
}

void CTArcTangent::Draw(CDC* dc) {
    const float width = ToolLineWidth();
    const CPickInfo& pick = m_PickState.m_Pick;
    auto dot = [&](CGPattern* piece, CPoint p) { DrawDotMark(piece, dc, p.x, p.y, kTangentRed, g_PointDotSize); };
    if (m_nStep == 0) {
        if (m_bPosDlgOpen) CTKSTool::Draw(dc);
        if (pick.m_nKind == PICK_POINT || pick.m_nKind == PICK_CROSSING || pick.m_nKind == PICK_DIVISION)
            dot(pick.m_pPiece, pick.m_pt);
        else if (IsOnLinePick(pick.m_nKind) && !m_arcPolyline[0].IsEmpty())
            DrawPointList(pick.m_pPiece, dc, m_arcPolyline[0], 0, width, kTangentRed);
        return;
    }
    if (m_pickFirst.m_nKind == PICK_FREE || m_pickFirst.m_nKind == PICK_POINT) dot(m_pPiece, m_pickFirst.m_pt);
    if (pick.m_nKind == PICK_POINT || pick.m_nKind == PICK_CROSSING) dot(m_pPiece, pick.m_pt);
    for (const CPointList& arc : m_arcPolyline)
        if (!arc.IsEmpty()) DrawPointList(m_pPiece, dc, arc, 0, width, kTangentRed);
    // Without a tangent, a line from the first pick to the cursor is shown as long as neither pick
    // is on an arc. With an arc but no tangent no line is drawn, which tells the user that a click
    // here would make none.
    if (!m_tangent.IsEmpty())
        DrawPointList(m_pPiece, dc, m_tangent, 0, width, kTangentRed);
    else if (m_arcNodes[0].IsEmpty() && m_arcNodes[1].IsEmpty())
        DrawPointList(m_pPiece, dc, CPointList{m_pickFirst.m_pt, pick.m_pt}, 0, width, kTangentRed);
}
