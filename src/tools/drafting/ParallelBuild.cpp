// The parallel construction: a line as segment polylines, distances to it,
// offsets with mitred joints, the loops an offset makes cut away, new nodes
// fitted to the offset, their positions in the other sizes, and a copy's nodes
// moved onto the offset.
#include "tools/drafting/Parallel.h"

#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace {

// A turn sharper than 175 degrees is joined at the midpoint of the gap: the
// mitre of a near-hairpin would reach far beyond the line.
const double kParallelHairpinCos = -std::cos(0.08726646259972222);

// Loop cutting needs points by index, which a linked list gives only by walking; ParallelToList
// turns the result back.
std::vector<CPoint> ParallelToVector(const CPointList& list) {
    std::vector<CPoint> v;
    v.reserve(static_cast<std::size_t>(list.GetCount()));
    for (POSITION pos = list.GetHeadPosition(); pos;) v.push_back(list.GetNext(pos));
    return v;
}

CPointList ParallelToList(const std::vector<CPoint>& v) {
    CPointList list;
    for (const CPoint& p : v) list.AddTail(p);
    return list;
}

// The joint of the offset segments AB and CD: the crossing of their lines, or
// the midpoint of B and C when they run parallel or turn back on themselves.
CPoint MitreJoint(const CPoint& a, const CPoint& b, const CPoint& c, const CPoint& d) {
    // Corner example: A (0,0), B (100,0), C (110,10), D (110,100). The lines cross at (110,0),
    // beyond B and before C, and that one point then replaces both.
    CPoint joint;
    double cosA = 0.0, sinA = 0.0;
    // The angle is asked for only when the lines are not parallel. A cosine below the limit, about
    // -0.996, means CD runs almost straight back along AB, so the crossing would lie far out.
    if (AreParallel(a, b, c, d) || (AngleCosSin(a, b, c, d, cosA, sinA) && cosA < kParallelHairpinCos)) {
        Midpoint(b.x, b.y, c.x, c.y, joint);
        return joint;
    }
    // The crossing call gets B as its starting value, so the result is a point of the line even if
    // the call writes nothing.
    joint = b;
    IntersectLinesRef(a, b, c, d, joint);
    return joint;
}

// X lies on the segment: one of its ends, or strictly inside it.
bool OnParallelSegment(const CPoint& x, const CPoint& a, const CPoint& b) {
    // The ends are compared exactly before the parameter is computed, because a crossing rounded
    // to whole units often falls right on an end and the strict test below excludes 0 and 1.
    if (x == a || x == b) return true;
    const double t = SegmentParameter(x, a, b);
    return t > 0.0 && t < 1.0;
}

// The crossing of two segments' lines lying on both; false when they run parallel.
bool LoopCrossing(const CPoint& a, const CPoint& b, const CPoint& c, const CPoint& d, CPoint* x) {
    // The crossing is taken on the endless lines and then checked against both segments. The
    // output is written only on success, so a caller must not read it after false.
    if (AreParallel(a, b, c, d)) return false;
    CPoint at = a;
    IntersectLinesRef(a, b, c, d, at);
    if (!OnParallelSegment(at, a, b) || !OnParallelSegment(at, c, d)) return false;
    *x = at;
    return true;
}

// The polyline P[0..j], X, P[k+1..] with repeats of the point before dropped.
void CutOpenLoop(std::vector<CPoint>& p, std::size_t j, std::size_t k, const CPoint& x) {
    // Points j+1 to k form the loop and go. With six points, j = 1 and k = 3, what remains is P0,
    // P1, X, P4, P5. Since callers pass k of at least j + 2, two or more points leave and at most
    // one comes in, so each cut shortens the polyline.
    std::vector<CPoint> out(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(j) + 1);
    if (!(x == p[j])) out.push_back(x);
    for (std::size_t i = k + 1; i < p.size(); ++i)
        if (!(p[i] == p[i - 1])) out.push_back(p[i]);
    p.swap(out);
}

void DropRepeats(CPointList& list) {
    RemoveDuplicatePointsOpen(list);
}

// f keeps its part up to the crossings, g its part from them; without a
// crossing both ends meet at the mitre joint. atEnd: f's end meets g's start,
// else f's start meets g's end (the closing joint of a closed line).
void JoinOffsetParts(int u, CPointList& f, CPointList& g, bool atEnd) {
    // Works on the offsets of two neighbouring line segments and changes both. On the inner side
    // of a corner they cross and the surplus ends are trimmed; on the outer side they leave a gap
    // that is closed. An emptied list tells the caller that the trimming used up that segment.
    CPointList crossings;
    IntersectPolylines(f, g, crossings);
    if (crossings.IsEmpty()) {
        if (atEnd) {
            // Reads the last two points of f and the first two of g, so both lists must hold at
            // least two. GetPrev returns the tail and steps back, which is why b is fetched before
            // a.
            POSITION pos = f.GetTailPosition();
            const CPoint b = f.GetPrev(pos), a = f.GetAt(pos);
            POSITION q = g.GetHeadPosition();
            const CPoint c = g.GetNext(q), d = g.GetAt(q);
            const CPoint joint = MitreJoint(a, b, c, d);
            f.SetAt(f.GetTailPosition(), joint);
            g.SetAt(g.GetHeadPosition(), joint);
        } else {
            // The mirror case: A is f's head and D is g's tail, and these two are the points
            // replaced. There is no hairpin test here; only parallel lines fall back to the
            // midpoint.
            POSITION pos = f.GetHeadPosition();
            const CPoint a = f.GetNext(pos), b = f.GetAt(pos);
            POSITION q = g.GetTailPosition();
            const CPoint d = g.GetPrev(q), c = g.GetAt(q);
            CPoint joint;
            if (AreParallel(a, b, c, d)) Midpoint(a.x, a.y, d.x, d.y, joint);
            else {
                joint = a;
                IntersectLinesRef(a, b, c, d, joint);
            }
            f.SetAt(f.GetHeadPosition(), joint);
            g.SetAt(g.GetTailPosition(), joint);
        }
        return;
    }
    // Each crossing trims what the one before left over. When a part cannot be taken, for instance
    // because the crossing has already been trimmed away, the list stays as it is.
    for (POSITION pos = crossings.GetHeadPosition(); pos;) {
        const CPoint x = crossings.GetNext(pos);
        CPointList fPart, gPart;
        if (atEnd) {
            if (PolylineStartToPoint(u, f, x.x, x.y, fPart)) f.Swap(fPart);
            if (PolylinePointToEnd(u, g, x.x, x.y, gPart)) g.Swap(gPart);
        } else {
            if (PolylinePointToEnd(u, f, x.x, x.y, fPart)) f.Swap(fPart);
            if (PolylineStartToPoint(u, g, x.x, x.y, gPart)) g.Swap(gPart);
        }
    }
    // A single point is no segment, so it is turned into an empty list, the state OffsetSegments
    // tests for.
    if (f.GetCount() < 2) f.RemoveAll();
    if (g.GetCount() < 2) g.RemoveAll();
    if (f.IsEmpty() || g.IsEmpty()) return;
    CPoint m;
    // The two trimmed ends may differ by rounding. Setting both to their midpoint makes them
    // exactly equal, and JoinSegments relies on that: it drops a repeated joint only on exact
    // equality.
    if (atEnd) {
        Midpoint(f.GetTail().x, f.GetTail().y, g.GetHead().x, g.GetHead().y, m);
        f.SetAt(f.GetTailPosition(), m);
        g.SetAt(g.GetHeadPosition(), m);
    } else {
        Midpoint(f.GetHead().x, f.GetHead().y, g.GetTail().x, g.GetTail().y, m);
        f.SetAt(f.GetHeadPosition(), m);
        g.SetAt(g.GetTailPosition(), m);
    }
}

// A grid of segment boxes for the indexed loop search.
class CLoopGrid {
public:
    // Needs at least one point. The longer side of the bounding box is divided into about the
    // square root of n cells, so the cell count stays in the order of n. With 100 points and w =
    // 1000, h = 200, the cell is 100 units wide and the grid has 11 columns and 3 rows.
    explicit CLoopGrid(const std::vector<CPoint>& p) {
        const std::size_t n = p.size();
        CRect box(p[0].x, p[0].y, p[0].x, p[0].y);
        for (const CPoint& q : p) {
            box.left = std::min(box.left, q.x);
            box.top = std::min(box.top, q.y);
            box.right = std::max(box.right, q.x);
            box.bottom = std::max(box.bottom, q.y);
        }
        m_origin = CPoint(box.left, box.top);
        // The subtraction is done in double so that far apart coordinates cannot overflow an int.
        // The added 1 gives a level or upright line a width or height above zero.
        const double w = static_cast<double>(box.right) - box.left + 1.0;
        const double h = static_cast<double>(box.bottom) - box.top + 1.0;
        const double cells = std::max(1.0, std::sqrt(static_cast<double>(n)));
        m_cell = std::max(1.0, std::max(w, h) / cells);
        m_cols = static_cast<int>(w / m_cell) + 1;
        m_rows = static_cast<int>(h / m_cell) + 1;
        m_cells.assign(static_cast<std::size_t>(m_cols) * static_cast<std::size_t>(m_rows), {});
        // Segment i runs from point i to point i + 1 and is entered in each cell its grown box
        // touches, so one segment may stand in several cells.
        for (std::size_t i = 0; i + 1 < n; ++i) {
            int c0, r0, c1, r1;
            Span(p[i], p[i + 1], &c0, &r0, &c1, &r1);
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) m_cells[Index(c, r)].push_back(static_cast<int>(i));
        }
    }
    // The segments whose cells meet segment (a, b)'s cells, from the last down.
    void Query(const CPoint& a, const CPoint& b, std::vector<int>* out) const {
        out->clear();
        int c0, r0, c1, r1;
        Span(a, b, &c0, &r0, &c1, &r1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const auto& cell = m_cells[Index(c, r)];
                out->insert(out->end(), cell.begin(), cell.end());
            }
        // The descending order is part of the contract: RemoveLoopsOpen takes the first hit as the
        // farthest one and stops at the first index that is too near. Sorting also brings the
        // copies from several cells together, which std::unique needs.
        std::sort(out->begin(), out->end(), [](int x, int y) { return x > y; });
        out->erase(std::unique(out->begin(), out->end()), out->end());
    }

private:
    // Cells of the segment's box grown by two units (a rounded crossing stays inside).
    void Span(const CPoint& a, const CPoint& b, int* c0, int* r0, int* c1, int* r1) const {
        // The two added units can reach past the grid at its border; clamping brings such columns
        // and rows back to the outermost cells, so Index always gets a valid pair.
        auto col = [&](double x) { return std::clamp(static_cast<int>((x - m_origin.x) / m_cell), 0, m_cols - 1); };
        auto row = [&](double y) { return std::clamp(static_cast<int>((y - m_origin.y) / m_cell), 0, m_rows - 1); };
        *c0 = col(static_cast<double>(std::min(a.x, b.x)) - 2.0);
        *c1 = col(static_cast<double>(std::max(a.x, b.x)) + 2.0);
        *r0 = row(static_cast<double>(std::min(a.y, b.y)) - 2.0);
        *r1 = row(static_cast<double>(std::max(a.y, b.y)) + 2.0);
    }
    std::size_t Index(int c, int r) const {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(m_cols) + static_cast<std::size_t>(c);
    }
    // The grid stores segment indices rather than points. It is valid only for the vector it was
    // built from, so a cut in that vector calls for a new grid.
    CPoint m_origin;
    double m_cell = 1.0;
    int m_cols = 1, m_rows = 1;
    std::vector<std::vector<int>> m_cells;
};

// The first position (and index) of each point of a polyline.
class CParallelVertexIndex {
public:
    // Looks up a vertex by its exact coordinates without walking the list. The stored positions
    // belong to the given list, which must live on unchanged for as long as First is used.
    explicit CParallelVertexIndex(const CPointList& list) {
        int i = 0;
        for (POSITION pos = list.GetHeadPosition(); pos; ++i) {
            // GetNext moves pos on, so the position of the current point is kept first.
            const POSITION at = pos;
            m_first.emplace(Key(list.GetNext(pos)), std::make_pair(at, i));
        }
    }
    POSITION First(const CPoint& p) const {
        auto it = m_first.find(Key(p));
        return it == m_first.end() ? nullptr : it->second.first;
    }
    int FirstIndex(const CPoint& p) const {
        auto it = m_first.find(Key(p));
        return it == m_first.end() ? -1 : it->second.second;
    }

private:
    static unsigned long long Key(const CPoint& p) {
        // x fills the upper 32 bits and y the lower. The cast through unsigned int keeps a
        // negative y from spreading its sign bits over x: (1, -1) gives 0x00000001FFFFFFFF.
        return (static_cast<unsigned long long>(static_cast<unsigned int>(p.x)) << 32) |
               static_cast<unsigned int>(p.y);
    }
    // emplace keeps the first of equal points.
    std::unordered_map<unsigned long long, std::pair<POSITION, int>> m_first;
};

// The next node of the fitted key points: new hidden design points.
CGDPPoint* MakeNodePoint(CGStyle* style, CGPattern* piece, const CPoint& at) {
    // The point is registered with the piece if there is one, otherwise with the style.
    // MergeCoincidentNodes makes the same choice when it deletes a point, so both must be called
    // with the same piece and style.
    CGDPPoint* point = piece ? new CGDPPoint(piece, g_LineColor, 0) : new CGDPPoint(style, g_LineColor, 0);
    point->SetPos(-1, at.x, at.y);
    if (piece) piece->AddCtrlPoint(point);
    else style->AddCtrlPoint(point);
    return point;
}

// Key points of one offset segment and the type they make (1, 8 or 32).
int FitSegmentPoints(int u, const CPointList& segment, int type, CPointList* keys) {
    CPointList samples(segment);
    DropRepeats(samples);
    keys->RemoveAll();
    // Two points or fewer can only make a straight segment, whatever the source was.
    if (samples.GetCount() <= 2) {
        *keys = samples;
        return SEG_STRAIGHT;
    }
    // Both fits start from the two ends, so the ends of the offset segment are key points from the
    // outset and neighbouring segments can still meet there.
    keys->AddTail(samples.GetHead());
    keys->AddTail(samples.GetTail());
    // If the spline fit fails, each sample becomes a key point: the curve gets many nodes but
    // still passes through the offset. A closed spline comes back as an ordinary spline whose
    // first and last points lie together.
    if (type == SEG_SPLINE || type == SEG_SPLINE_NATURAL || type == SEG_CLOSED_SPLINE) {
        if (!FitSplineKeyPointsEx(u, samples, *keys, 0.05 * u, 0.1 * u, 0, CPoint(), 0, CPoint(), 0, 0) ||
            keys->GetCount() < 2)
            *keys = samples;
        return SEG_SPLINE;
    }
    if (type == SEG_ARC || type == SEG_CIRCLE) {
        // Adds the sample chosen as farthest until there are three points, the number an arc
        // needs. The call returning false ends the loop early; the segment then falls through to a
        // straight run through the samples.
        while (keys->GetCount() < 3 && InsertFarthestKeyPoint(samples, *keys)) {
        }
        if (keys->GetCount() == 3) return SEG_ARC;
    }
    *keys = samples;
    return SEG_STRAIGHT;
}

// Gives each key point a node and a design point of its own. Two neighbouring segments therefore
// both make a node at their common joint, and MergeCoincidentNodes later removes one of the pair.
void MakeSegmentNodes(CGStyle* style, CGPattern* piece, const CPointList& keys, int type, CGDCtrlPointList* nodes) {
    // Two points have no middle one to carry a curve or arc type, so both stay corners.
    if (keys.GetCount() == 2) type = SEG_STRAIGHT;
    std::vector<CGDCtrlPoint*> made;
    for (POSITION pos = keys.GetHeadPosition(); pos;) {
        auto* node = new CGDCtrlPoint();
        node->m_nType = NODE_CORNER;
        node->m_pPoint = MakeNodePoint(style, piece, keys.GetNext(pos));
        made.push_back(node);
    }
    const std::size_t n = made.size();
    if (type == SEG_SPLINE || type == SEG_SPLINE_NATURAL) {
        // Only the inner nodes become curve nodes. The ends stay corners, so the spline stops
        // there and the next segment starts fresh.
        for (std::size_t i = 1; i + 1 < n; ++i) made[i]->m_nType = NODE_CURVE;
        if (n) made.front()->m_nGrading = made.back()->m_nGrading = 1;
    } else if (type == SEG_CLOSED_SPLINE) {
        for (CGDCtrlPoint* node : made) node->m_nType = NODE_CURVE;
    } else if (type == SEG_ARC && n == 3) {
        made[1]->m_nType = NODE_ARC;
        made.front()->m_nGrading = made.back()->m_nGrading = 1;
    } else if (type == SEG_CIRCLE && n == 3) {
        for (CGDCtrlPoint* node : made) node->m_nType = NODE_ARC;
    }
    for (CGDCtrlPoint* node : made) nodes->AddTail(node);
}

// Of two neighbouring nodes closer than 0.1 mm one goes, with the design
// point made for it: nothing else uses that new point.
void MergeCoincidentNodes(int u, int size, CGStyle* style, CGPattern* piece, CGDCtrlPointList* nodes) {
    if (nodes->GetCount() < 3) return;
    // One node is removed per pass and the walk then starts again from the head, since the saved
    // positions no longer fit the changed list. A pass that removes nothing ends it.
    for (bool changed = true; changed;) {
        changed = false;
        for (POSITION pos = nodes->GetHeadPosition(); pos;) {
            POSITION firstPos = pos;
            CGDCtrlPoint* first = nodes->GetNext(pos);
            // The last node has no successor and is not compared with the first, so a closed line
            // keeps both its start node and its end node.
            if (!pos) break;
            POSITION secondPos = pos;
            CGDCtrlPoint* second = nodes->GetAt(pos);
            // u is units per millimetre: with u = 100, nodes less than 10 units apart count as
            // one. The distance is measured in the given size only.
            if (PointDistance(first->m_pPoint->GetPos(size), second->m_pPoint->GetPos(size)) >= 0.1 * u) continue;
            auto tangent = [](const CGDCtrlPoint* n) { return n->m_pStartTangent || n->m_pEndTangent; };
            auto plain = [](const CGDCtrlPoint* n) { return n->m_nType == NODE_CORNER || n->m_nType == NODE_ARC; };
            // The more significant node survives: one with a tangent first, then a corner or arc
            // node, then a graded one; on a tie the first stays. If a curve node is followed by a
            // corner, the curve node goes.
            bool dropSecond = true;
            if (tangent(first)) dropSecond = true;
            else if (tangent(second)) dropSecond = false;
            else if (plain(first)) dropSecond = true;
            else if (plain(second)) dropSecond = false;
            else if (first->m_nGrading) dropSecond = true;
            else if (second->m_nGrading) dropSecond = false;
            CGDCtrlPoint* gone = dropSecond ? second : first;
            nodes->RemoveAt(dropSecond ? secondPos : firstPos);
            // The point is read from the node before the node is deleted, because it still has to
            // be removed from its owner afterwards.
            CGDPPoint* point = gone->m_pPoint;
            delete gone;
            if (piece) piece->DeleteCtrlPoint(point);
            else if (style) style->DeleteCtrlPoint(point);
            changed = true;
            break;
        }
    }
}

}  // namespace

// ---- segments and distances.

CPointList CTParallel::JoinSegments(const std::vector<CPointList>& segments) {
    // The joint shared by two parts appears once, and empty parts add nothing. The closing point
    // of a closed line stays, because it equals the first point and not the one before it.
    CPointList whole;
    for (const CPointList& part : segments)
        for (POSITION pos = part.GetHeadPosition(); pos;) {
            const CPoint p = part.GetNext(pos);
            if (whole.IsEmpty() || !(whole.GetTail() == p)) whole.AddTail(p);
        }
    return whole;
}

void CTParallel::CopyLineLook(const CGDPLine* from, CGDPLine* to) {
    if (!from || !to) return;
    to->SetColor(from->GetColor());
    to->SetLineType(from->GetLineType());
    // Starting values for the four decoration settings, which are read from one line and handed on
    // to the other as a set.
    int decoStyle = 1, variant = 0, height = 0, step = 0;
    from->GetDecoration(&decoStyle, &variant, &height, &step);
    to->SetDecoration(decoStyle, variant, height, step);
    to->SetLineWidth(from->GetLineWidth());
}

void CTParallel::GetLineSegments(int size, CGDPLine* line, std::vector<CPointList>* segments,
                                 std::vector<int>* types) {
    // The two output lists run in step: types[i] belongs to segments[i], and BuildNodes refuses
    // lists of different length. Without a line both come back empty.
    segments->clear();
    types->clear();
    if (!line) return;
    int type = 0;
    // A line of a single segment is taken as its whole polyline, so its nodes need not be split
    // up.
    if (line->GetSingleSegmentType(&type)) {
        CPointList polyline;
        line->BuildSizePolyline(size, &polyline);
        segments->push_back(polyline);
        types->push_back(type);
        return;
    }
    for (const CGDPLine::CSegment& segment : line->GetSegments()) {
        CPointList polyline;
        line->BuildSegment(segment.type, size, segment.nodes, &polyline);
        segments->push_back(polyline);
        types->push_back(segment.type);
    }
}

void CTParallel::GetCurveSegment(int size, const CLineRef& segment, std::vector<CPointList>* segments,
                                 std::vector<int>* types) {
    segments->clear();
    types->clear();
    // A segment on something other than a CGPCurve, or one with fewer than two control points,
    // leaves both lists empty; OffsetSegments then makes nothing of it.
    auto* curve = dynamic_cast<CGPCurve*>(segment.m_pCurve);
    if (!curve || segment.m_CtrlPoints.size() < 2) return;
    CCtrlPointList points;
    for (CGPCtrlPoint* cp : segment.m_CtrlPoints) points.AddTail(cp);
    CPointList polyline;
    curve->BuildSegmentPolyline(segment.m_nSegmentKind, size, points, &polyline);
    segments->push_back(polyline);
    types->push_back(segment.m_nSegmentKind);
}

int CTParallel::FindNearestSegment(CPoint point, const CPointList& polyline, CPoint* start, CPoint* end) {
    // Works on a copy without repeats, since a segment of no length has no direction for the foot.
    // Returns 0 and leaves start and end alone if fewer than two points remain.
    CPointList clean(polyline);
    RemoveDuplicatePointsOpen(clean);
    if (clean.GetCount() < 2) return 0;
    double best = DBL_MAX;
    POSITION pos = clean.GetHeadPosition();
    CPoint a = clean.GetNext(pos);
    while (pos) {
        const CPoint b = clean.GetNext(pos);
        CPoint foot;
        FootOnLinePts(a, b, point, foot);
        const double t = SegmentParameter(foot, a, b);
        double d = 0.0;
        // The foot counts only if it falls within the segment; otherwise the nearer end decides.
        // For the point (50,30), the segment (0,0)-(100,0) gives 30, while (100,0)-(100,100) gives
        // 50, so the first wins.
        if (t >= 0.0 && t <= 1.0) {
            double exact = 0.0;
            PointDistanceEx(point, foot, exact);
            d = exact;
        } else {
            double da = 0.0, db = 0.0;
            PointDistanceEx(point, a, da);
            PointDistanceEx(point, b, db);
            d = std::min(da, db);
        }
        // The strict comparison lets the earlier of two equally near segments win, for instance at
        // a shared corner.
        if (d < best) {
            best = d;
            *start = a;
            *end = b;
        }
        a = b;
    }
    return 1;
}

int CTParallel::DistanceToLine(CPoint point, const std::vector<CPointList>& segments) {
    if (segments.empty()) return 0;
    const CPointList whole = CTParallel::JoinSegments(segments);
    CPoint a, b;
    if (!FindNearestSegment(point, whole, &a, &b)) return 0;
    CPoint foot;
    // The distance runs to the endless line through the nearest segment, not to the segment's end.
    // For the segment (0,0)-(100,0) and the point (130,40) it is 40, though the end is 50 away; an
    // offset by 40 lies on a line through the point.
    FootOnLinePts(a, b, point, foot);
    return PointDistance(point, foot);
}

// ---- offsets.

void CTParallel::OffsetSegment(CPoint p0, CPoint p1, int side, int distance, CPointList* out) {
    // Appends either two points or none, so the collected list keeps its strict start and end
    // pairs, which OffsetPolyline steps through two at a time.
    if (p0 == p1 || distance == 0) return;
    const double d = std::abs(static_cast<double>(distance));
    CPoint turned = p1;
    // P1 is turned a quarter about P0, one way for side 0 and the other way for side 1. The sign
    // of the distance plays no part here; callers express it by swapping the side.
    RotatePointInPlace(turned, p0, side == 0 ? 1.0 : -1.0, 0.0);
    const CPoint q0 = PointTowards(p0, turned, d);
    out->AddTail(q0);
    // P1 is moved by the same rounded shift as P0. The offset segment thus stays exactly parallel
    // to its source and equally long, which two separate roundings would not ensure.
    out->AddTail(CPoint(p1.x + (q0.x - p0.x), p1.y + (q0.y - p0.y)));
}

// Offsets each segment by itself, joins neighbours at their mitre and then cuts the loops that
// arise where the offset is larger than the curve allows. The output is cleared first, so a
// polyline without length or a zero distance gives an empty list.
void CTParallel::OffsetPolyline(int u, const CPointList& polyline, int side, int distance, CPointList* out) {
    out->RemoveAll();
    const int d = std::abs(distance);
    CPointList clean(polyline);
    DropRepeats(clean);
    if (clean.GetCount() < 2 || d == 0) return;
    CPointList pairs;
    POSITION pos = clean.GetHeadPosition();
    CPoint a = clean.GetNext(pos);
    while (pos) {
        const CPoint b = clean.GetNext(pos);
        OffsetSegment(a, b, side, d, &pairs);
        a = b;
    }
    if (pairs.GetCount() < 2) return;
    std::vector<CPoint> work = ParallelToVector(pairs);
    std::vector<CPoint> result{work[0], work[1]};
    // The last two entries of result are the segment built so far. For (0,0), (100,0), (100,100)
    // offset outwards by 10, the pairs are (0,-10)-(100,-10) and (110,0)-(110,100); the joint
    // (110,-10) replaces the first end and the second start. It is stored twice, and DropRepeats
    // removes the copy.
    for (std::size_t i = 2; i + 1 < work.size(); i += 2) {
        const CPoint c = work[i], dEnd = work[i + 1];
        const CPoint pa = result[result.size() - 2], pb = result.back();
        const CPoint joint = MitreJoint(pa, pb, c, dEnd);
        result.back() = joint;
        result.push_back(joint);
        result.push_back(dEnd);
    }
    CPointList joined = ParallelToList(result);
    DropRepeats(joined);
    // A loop needs two segments that are not neighbours, hence at least four points. Ends closer
    // than 0.1 mm mean a closed outline, where the loops have to be judged as a ring.
    if (joined.GetCount() > 3) {
        if (PointDistance(joined.GetHead(), joined.GetTail()) < 0.1 * u) RemoveLoopsClosed(joined);
        else RemoveLoopsOpen(joined);
    }
    out->Swap(joined);
}

void CTParallel::RemoveLoopsOpenPlain(CPointList& polyline) {
    DropRepeats(polyline);
    if (polyline.GetCount() < 4) return;
    std::vector<CPoint> p = ParallelToVector(polyline);
    for (bool cut = true; cut && p.size() >= 4;) {
        cut = false;
        const std::size_t n = p.size();
        // k comes down from the last segment, so the largest loop starting at j is cut first, with
        // the smaller ones inside it. For (0,0), (100,0), (100,50), (50,50), (50,-50), segments 0
        // and 3 cross at (50,0), leaving (0,0), (50,0), (50,-50). The lower bound of j + 2 skips
        // the neighbour and keeps the unsigned k from wrapping.
        for (std::size_t j = 0; j + 3 < n && !cut; ++j)
            for (std::size_t k = n - 2; k >= j + 2 && !cut; --k) {
                CPoint x;
                if (!LoopCrossing(p[j], p[j + 1], p[k], p[k + 1], &x)) continue;
                CutOpenLoop(p, j, k, x);
                cut = true;
            }
    }
    CPointList result = ParallelToList(p);
    polyline.Swap(result);
}

void CTParallel::RemoveLoopsOpen(CPointList& polyline) {
    DropRepeats(polyline);
    if (polyline.GetCount() < 4) return;
    std::vector<CPoint> p = ParallelToVector(polyline);
    std::vector<int> candidates;
    // The same scan as the plain form; the grid only passes over the segment
    // pairs whose boxes lie apart, which cannot cross.
    for (bool cut = true; cut && p.size() >= 4;) {
        cut = false;
        // Built anew on each round, because a cut shifts the indices of the points after it.
        const CLoopGrid grid(p);
        const std::size_t n = p.size();
        for (std::size_t j = 0; j + 3 < n && !cut; ++j) {
            grid.Query(p[j], p[j + 1], &candidates);
            for (int k : candidates) {
                // The candidates come in descending order, so once one is the neighbour of j or
                // lies before it, the rest do too.
                if (static_cast<std::size_t>(k) < j + 2) break;
                CPoint x;
                if (!LoopCrossing(p[j], p[j + 1], p[static_cast<std::size_t>(k)],
                                  p[static_cast<std::size_t>(k) + 1], &x))
                    continue;
                CutOpenLoop(p, j, static_cast<std::size_t>(k), x);
                cut = true;
                break;
            }
        }
    }
    CPointList result = ParallelToList(p);
    polyline.Swap(result);
}

void CTParallel::RemoveLoopsClosed(CPointList& polyline) {
    // Takes the points as a ring in which the last is followed by the first. For each segment AB
    // it looks for a later segment CD that crosses it, splits the ring there into two and keeps
    // the one with the larger area.
    std::vector<CPoint> v = ParallelToVector(polyline);
    std::size_t scan = 0;
    // Each cut shortens the list or replaces it by a smaller loop; the bound
    // only stops degenerate input from going round for ever.
    std::size_t budget = v.size() * v.size() + 16;
    while (v.size() > 3 && scan + 1 < v.size() && budget-- > 0) {
        const std::size_t n = v.size();
        const CPoint a = v[scan], b = v[scan + 1];
        if (a == b) {
            ++scan;
            continue;
        }
        const bool fromHead = scan == 0;
        bool crossed = false;
        std::size_t ci = scan + 2;
        for (std::size_t steps = 0; steps < n; ++steps, ++ci) {
            const std::size_t c = ci % n;
            // Keeps AB from being tested against the segment before it, which shares A and would
            // count as a crossing. For the first segment that is the one from the last point back
            // to the first; for later ones the search may include that closing segment and stops
            // after it.
            if (fromHead ? c == n - 1 : c == 0) break;
            if (c == scan || c == scan + 1) break;
            const std::size_t d = (c + 1) % n;
            if (v[c] == v[d]) continue;
            int xx = 0, xy = 0;
            const int code = IntersectSegments(a.x, a.y, b.x, b.y, v[c].x, v[c].y, v[d].x, v[d].y, xx, xy);
            if (code != 1 && code != 4 && code != 5) continue;
            // Code 1 brings a crossing of its own; for codes 4 and 5 the point D serves as the
            // crossing.
            CPoint x = code == 1 ? CPoint(xx, xy) : v[d];
            // The loop: X, then B up to C. The main list keeps every other
            // point in its own order, X standing before D.
            std::vector<CPoint> loop{x}, main;
            std::vector<bool> inLoop(n, false);
            for (std::size_t i = scan + 1;; i = (i + 1) % n) {
                loop.push_back(v[i]);
                inLoop[i] = true;
                if (i == c) break;
            }
            // dAt is the place of D in the remaining list. It is noted while the list is built,
            // because leaving out the loop and adding X both shift the indices.
            std::size_t dAt = 0;
            for (std::size_t i = 0; i < n; ++i) {
                if (inLoop[i]) continue;
                if (i == d) {
                    if (!(x == a) && !(x == v[d])) main.push_back(x);
                    dAt = main.size();
                }
                main.push_back(v[i]);
            }
            if ((x == a || x == v[d]) && a == v[d] && main.size() > 1) {
                // A and D are one point: the point before D goes.
                const std::size_t before = dAt == 0 ? main.size() - 1 : dAt - 1;
                main.erase(main.begin() + static_cast<std::ptrdiff_t>(before));
                if (before < dAt) --dAt;
            }
            if (PolygonArea(ParallelToList(main)) >= PolygonArea(ParallelToList(loop))) {
                // The list stays; the scan goes on two points before D.
                v.swap(main);
                // With X added, dAt - 2 is A, so the new segment from A to X is tested again; it
                // may cross something further on. If A stands at 4, X at 5 and D at 6, the scan
                // resumes at 4.
                scan = dAt >= 2 ? dAt - 2 : 0;
            } else {
                // The loop was the real outline and the rest the surplus. Its points have new
                // indices, so the scan begins at the start.
                CPointList clean = ParallelToList(loop);
                RemoveDuplicatePoints(clean);
                v = ParallelToVector(clean);
                scan = 0;
            }
            crossed = true;
            break;
        }
        if (!crossed) ++scan;
    }
    CPointList result = ParallelToList(v);
    polyline.Swap(result);
}

void CTParallel::OffsetSegments(int u, int side, int distance, const std::vector<CPointList>& segments,
                                std::vector<CPointList>* out) {
    out->clear();
    // Only the size of the distance counts. BuildPreview and GradeFromSegments turn a negative
    // distance into the opposite side before they call.
    const int d = std::abs(distance);
    if (segments.empty() || d == 0) return;
    // Only a line of several segments is closed here; a single closed segment has its ring treated
    // inside OffsetPolyline. Ends within 0.1 mm count as meeting.
    bool closed = false;
    if (segments.size() > 1 && !segments.back().IsEmpty() && !segments.front().IsEmpty())
        closed = PointDistance(segments.back().GetTail(), segments.front().GetHead()) < 0.1 * u;
    std::vector<CPointList> work(segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i) OffsetPolyline(u, segments[i], side, d, &work[i]);
    // f is the segment the next one is joined to, first the earliest one still standing. Segments
    // whose offset came out empty are passed over, so a joint can span them.
    int f = -1, first = -1;
    for (std::size_t i = 0; i < work.size(); ++i) {
        if (work[i].GetCount() < 2) continue;
        if (f < 0) {
            f = first = static_cast<int>(i);
            continue;
        }
        JoinOffsetParts(u, work[static_cast<std::size_t>(f)], work[i], true);
        // The joint used up f, so i takes over its role, and that of first if f held it. If only i
        // was used up, f stays and is joined to the next segment.
        if (work[static_cast<std::size_t>(f)].IsEmpty()) {
            if (f == first) first = static_cast<int>(i);
            f = static_cast<int>(i);
        } else if (!work[i].IsEmpty()) {
            f = static_cast<int>(i);
        }
    }
    // The closing joint needs two different segments, and it comes last because the joints before
    // it may have trimmed either of them.
    if (closed && first >= 0 && f > first && !work[static_cast<std::size_t>(first)].IsEmpty() &&
        !work[static_cast<std::size_t>(f)].IsEmpty())
        JoinOffsetParts(u, work[static_cast<std::size_t>(first)], work[static_cast<std::size_t>(f)], false);
    for (CPointList& entry : work) {
        DropRepeats(entry);
        if (entry.GetCount() < 2) entry.RemoveAll();
    }
    // Loops can also arise between different segments, and those show only in the joined polyline.
    CPointList whole = CTParallel::JoinSegments(work);
    if (closed) RemoveLoopsClosed(whole);
    else RemoveLoopsOpen(whole);
    out->resize(work.size());
    // The parts are cut from the front of whole one after the other, so the order of the segments
    // matters. The output has one entry per input segment, empty where nothing is left, so it
    // still matches the list of types.
    for (std::size_t i = 0; i < work.size(); ++i) TakeSegmentPart(work[i], whole, &(*out)[i]);
}

void CTParallel::TakeSegmentPart(const CPointList& segment, CPointList& whole, CPointList* part) {
    part->RemoveAll();
    if (segment.GetCount() < 2 || whole.GetCount() < 2) return;
    int h = -1;
    const CParallelVertexIndex first(whole);
    // h becomes the highest index in whole at which a point of the segment still occurs. Points
    // cut off with a loop are not found, give -1 and do not count.
    for (POSITION pos = segment.GetHeadPosition(); pos;) h = std::max(h, first.FirstIndex(segment.GetNext(pos)));
    // None of its points is left. A straight segment then takes the first two points of whole, as
    // its ends may have been replaced by loop crossings; a longer one gets nothing.
    if (h < 0) {
        if (segment.GetCount() != 2) return;
        h = 1;
    }
    int i = 0;
    for (POSITION pos = whole.GetHeadPosition(); pos && i <= h; ++i) part->AddTail(whole.GetNext(pos));
    // Removes h points and not h + 1, because the last one is also the start of the next segment.
    // With h = 4 the part gets points 0 to 4, and whole goes on from the old point 4.
    for (int k = 0; k < h && !whole.IsEmpty(); ++k) whole.RemoveHead();
    // The segment has more points than were taken, so its tail was probably cut by a loop. If the
    // next point of whole lies within 3 units of the segment, it is taken as the crossing: it ends
    // this part and starts the next.
    const bool beyond = segment.GetCount() > h + 1;
    if (beyond && whole.GetCount() >= 2) {
        POSITION pos = whole.GetHeadPosition();
        whole.GetNext(pos);
        if (PointToPolylineDistance(whole.GetAt(pos), segment) < 3.0) {
            whole.RemoveHead();
            part->AddTail(whole.GetHead());
        }
    }
    if (part->GetCount() < 2) part->RemoveAll();
    if (whole.GetCount() < 2) whole.RemoveAll();
}

void CTParallel::BuildPreview(int u, CPoint reference, int count, int spacing, const std::vector<CPointList>& segments,
                              std::vector<CPointList>* preview, int follow, int* distance, int* side) {
    preview->clear();
    if (count <= 0 || segments.empty()) return;
    std::vector<CPointList> offsets;
    if (follow) {
        *distance = DistanceToLine(reference, segments);
        // While following the pointer, the offset is built on both sides and the one nearer to the
        // reference is chosen; on a tie side 0 wins. The distance and side found are handed back
        // to the caller.
        OffsetSegments(u, 1, *distance, segments, &offsets);
        const CPointList one = CTParallel::JoinSegments(offsets);
        OffsetSegments(u, 0, *distance, segments, &offsets);
        const CPointList zero = CTParallel::JoinSegments(offsets);
        const bool hasOne = one.GetCount() >= 2, hasZero = zero.GetCount() >= 2;
        // Happens for instance when the reference lies on the line and the distance is 0. The
        // preview then stays empty and side is not changed.
        if (!hasOne && !hasZero) return;
        if (!hasOne) *side = 0;
        else if (!hasZero) *side = 1;
        else *side = PointToPolylineDistance(reference, one) < PointToPolylineDistance(reference, zero) ? 1 : 0;
        preview->push_back(*side == 1 ? one : zero);
    } else {
        OffsetSegments(u, *side, *distance, segments, &offsets);
        preview->push_back(CTParallel::JoinSegments(offsets));
    }
    if (count > 1 && spacing != 0)
        for (int i = 1; i < count; ++i) {
            // Computed in 64 bits and then clamped, so a large count or spacing cannot overflow.
            // With distance 100 and spacing -60, the second line lies at 40 on the same side and
            // the third at -20, which means 20 on the other side.
            const long long d = static_cast<long long>(i) * spacing + *distance;
            const int clamped = static_cast<int>(std::clamp<long long>(d, -1000000000LL, 1000000000LL));
            OffsetSegments(u, clamped > 0 ? *side : 1 - *side, clamped, segments, &offsets);
            // A distance of 0 gives an empty entry, so entry i of the preview still belongs to
            // line i.
            preview->push_back(CTParallel::JoinSegments(offsets));
        }
}

// ---- new lines.

void CTParallel::BuildNodes(int size, CGPattern* piece, const std::vector<CPointList>& offsets,
                            const std::vector<int>& types, CGDCtrlPointList* nodes) {
    nodes->RemoveAll();
    CGStyle* style = piece ? piece->GetStyle() : GetStyle();
    // Offsets and types are matched by index, so lists of different length are refused and the
    // nodes stay empty.
    if (offsets.empty() || offsets.size() != types.size() || !style) return;
    const int u = style->GetUnitsPerMM();
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        if (offsets[i].GetCount() < 2) continue;
        CPointList keys;
        const int type = FitSegmentPoints(u, offsets[i], types[i], &keys);
        MakeSegmentNodes(style, piece, keys, type, nodes);
    }
    // Merging waits until the nodes of all segments are there, because the pairs to be merged lie
    // where one segment ends and the next begins.
    MergeCoincidentNodes(u, size, style, piece, nodes);
    for (POSITION pos = nodes->GetHeadPosition(); pos;) {
        CGDCtrlPoint* node = nodes->GetNext(pos);
        if (node->m_nType != NODE_CORNER) continue;
        node->m_nGrading = 1;
        node->m_nSectionMode = 0;
    }
}

namespace {
// A drafting line is not a primitive of the piece itself; the assistant curve around it is.
// Returns null if the piece has no curve for this line.
CGAssistantCurve* WrappingCurve(CGPattern* piece, const CGDPLine* line) {
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(piece->GetNextPrimitive(pos)))
            if (curve->GetLine() == line) return curve;
    return nullptr;
}

void ShownSizes(CGPattern* piece, const CGPPrimitive* primitive, std::vector<int>* sizes) {
    CGStyle* style = piece->GetStyle();
    if (!style) return;
    // With a single size the base size is reported without asking the piece, even when no
    // primitive was found. With several sizes a missing primitive gives an empty list.
    if (style->GetSizeCount() == 1) {
        sizes->push_back(style->GetBaseSizeIndex());
        return;
    }
    if (!primitive) return;
    for (int s = 0; s < style->GetSizeCount(); ++s)
        if (piece->IsInSize(s, primitive)) sizes->push_back(s);
}
}  // namespace

void CTParallel::GetLineSizes(CGDPLine* line, std::vector<int>* sizes) {
    sizes->clear();
    // A line that belongs to no piece has no sizes to report, and the list stays empty.
    CGPattern* piece = line ? line->GetOwnerPattern() : nullptr;
    if (!piece) return;
    ShownSizes(piece, WrappingCurve(piece, line), sizes);
}

void CTParallel::GetCurveSizes(const CLineRef& segment, std::vector<int>* sizes) {
    sizes->clear();
    CGPattern* piece = segment.m_pCurve ? segment.m_pCurve->GetPattern() : nullptr;
    if (!piece) return;
    ShownSizes(piece, segment.m_pCurve, sizes);
}

CGAssistantCurve* CTParallel::AddAsAssistantCurve(CGPattern* piece, CGDPLine* line, const std::vector<int>& sizes) {
    if (!piece || !line) return nullptr;
    line->Invalidate();
    auto* curve = new CGAssistantCurve(piece, line);
    // The piece gets the curve first and then shows it in the listed sizes. Without a piece or a
    // line nothing is created and null is returned.
    piece->AddPrimitive(curve);
    for (int s : sizes) piece->AddToSize(s, curve);
    return curve;
}

void CTParallel::GradeFromSegments(int u, int size, const std::vector<CPointList>& baseSegments,
                                   const std::vector<CPointList>& sizeSegments, int distance, int side,
                                   const CGDCtrlPointList& nodes) {
    CGStyle* style = GetStyle();
    // The base size is left out because its positions are the ones the others are derived from.
    if (!style || size == style->GetBaseSizeIndex() || baseSegments.empty() || distance == 0 ||
        nodes.GetCount() < 2)
        return;
    // Both sizes are offset with the same side and the same distance, so the parallel keeps its
    // gap in each size and only the source line differs.
    const int s = distance > 0 ? side : 1 - side;
    std::vector<CPointList> baseOffsets, sizeOffsets;
    OffsetSegments(u, s, distance, baseSegments, &baseOffsets);
    OffsetSegments(u, s, distance, sizeSegments, &sizeOffsets);
    // Segment i of the base is compared with segment i of the size, which makes sense only with
    // equal counts.
    if (baseOffsets.empty() || sizeOffsets.empty() || baseOffsets.size() != sizeOffsets.size()) return;
    for (POSITION pos = nodes.GetHeadPosition(); pos;)
        GradePoint(u, size, nodes.GetNext(pos)->m_pPoint, style->GetBaseSizeIndex(), baseOffsets, sizeOffsets);
}

// Finds the base offset segment that carries the point and puts the point at the matching place on
// the same segment in the other size. The first segment that fits decides.
void CTParallel::GradePoint(int u, int size, CGDPPoint* point, int base, const std::vector<CPointList>& baseOffsets,
                            const std::vector<CPointList>& sizeOffsets) {
    if (!point) return;
    const CPoint p = point->GetPos(base);
    for (std::size_t i = 0; i < baseOffsets.size() && i < sizeOffsets.size(); ++i) {
        const CPointList& b = baseOffsets[i];
        const CPointList& s = sizeOffsets[i];
        if (b.GetCount() < 2) continue;
        CPoint at;
        bool found = false;
        CPointList part;
        // The ends are tested before the point is located along the segment, so a joint goes
        // exactly to the joint of the other size and not to a rounded place near it.
        if (PointDistance(p, b.GetHead()) < 0.1 * u) {
            if (s.GetCount() >= 2) at = s.GetHead();
            found = true;
        } else if (PointDistance(p, b.GetTail()) < 0.1 * u) {
            if (s.GetCount() >= 2) at = s.GetTail();
            found = true;
        } else if (PolylineStartToPoint(u, b, p.x, p.y, part)) {
            const double whole = PolylineLength(b);
            if (s.GetCount() >= 2 && whole > 0.0) {
                // The place is carried over as a share of the length: 50 units along a base
                // segment of 200 is a quarter, so on a segment of 240 the point lands at 60.
                const double fraction = PolylineLength(part) / whole;
                PointAtDistanceFromPos(s, s.GetHeadPosition(), fraction * PolylineLength(s), at);
            }
            found = true;
        }
        if (!found) continue;
        // If the segment has vanished in this size, the point keeps the position it has there.
        if (s.GetCount() >= 2) point->SetPos(size, at.x, at.y);
        return;
    }
}

// ---- copy mode.

void CTParallel::MoveCopyNodes(int size, CGDPLine* copy, int distance, int side) {
    if (!copy) return;
    copy->Invalidate();
    if (distance == 0) return;
    // A negative distance means the same offset on the other side; from here on distance is
    // positive.
    if (distance < 0) {
        distance = -distance;
        side = 1 - side;
    }
    CGStyle* style = copy->GetStyle();
    const int u = style ? style->GetUnitsPerMM() : 100;
    const double turn = side == 0 ? 1.0 : -1.0;
    const bool closed = copy->IsClosed() != 0;
    // The closed polyline has to end on its first point, or the stretch between the last and the
    // first point would be missing from the walk and from the ray crossings.
    auto closeAgain = [&](CPointList& list) {
        if (closed && !list.IsEmpty() && !(list.GetHead() == list.GetTail())) list.AddTail(list.GetHead());
    };
    // The line is captured before the first node moves. Later nodes are thus still measured
    // against the original course and not against a half-moved one.
    CPointList line;
    copy->BuildSizePolyline(size, &line);
    closeAgain(line);
    // The point square to the line at P, on the side the rotation gives.
    // A node's point is a vertex of the line as a rule: the walk then starts
    // at its first occurrence, as the located walk would, without the copy
    // of the whole polyline that locating makes.
    const CParallelVertexIndex vertices(line);
    auto squarePoint = [&](const CPoint& p, bool closedForm, CPoint* out) {
        CPoint before, after;
        if (closedForm) {
            // Takes one point a millimetre before P and one a millimetre after it along the line.
            // At a corner this averages the two directions, so the square runs along the bisector.
            PointAtDistanceOnClosed(line, p.x, p.y, -u, before);
            PointAtDistanceOnClosed(line, p.x, p.y, u, after);
        } else if (POSITION at = vertices.First(p)) {
            PointAtDistanceFromPosExtend(u, line, at, -u, before);
            PointAtDistanceFromPosExtend(u, line, at, u, after);
        } else {
            PointAtDistanceOnOpenExtend(u, line, p.x, p.y, -u, before);
            PointAtDistanceOnOpenExtend(u, line, p.x, p.y, u, after);
        }
        // Without two different points there is no direction; the caller then leaves the node
        // where it is.
        if (before == after) return false;
        CPoint m;
        Midpoint(before.x, before.y, after.x, after.y, m);
        // At a corner M does not lie on P, so the turned point must reach well past P for the
        // direction from P to be right. With u = 100 and a right angle M is about 71 units from P,
        // while the length is 1000.
        const double length = std::max<double>(PointDistance(m, p), u) * 10.0;
        CPoint q = PointTowards(m, after, length);
        RotatePointInPlace(q, m, turn, 0.0);
        *out = q;
        return true;
    };
    int arcType = 0;
    // An arc or circle is given by its few nodes, so moving each one squarely by the distance
    // already yields the parallel curve; no offset polyline is needed.
    if (copy->GetSingleSegmentType(&arcType) && (arcType == SEG_ARC || arcType == SEG_CIRCLE)) {
        for (POSITION pos = copy->GetFirstNodePosition(); pos;) {
            CGDPPoint* point = copy->GetNextNode(pos)->m_pPoint;
            const CPoint p = point->GetPos(size);
            CPoint q;
            if (!squarePoint(p, arcType == SEG_CIRCLE, &q)) continue;
            const CPoint moved = PointTowards(p, q, distance);
            point->SetPos(size, moved.x, moved.y);
        }
        copy->Invalidate();
        return;
    }
    CPointList offset;
    // The offset works on a copy, so line stays intact for squarePoint. Equal distances at both
    // ends make the taper a constant offset.
    CPointList source(line);
    OffsetPolylineTapered(source, distance, distance, side, offset, u);
    closeAgain(offset);
    // No usable offset came out, so the nodes keep their positions.
    if (offset.GetCount() < 2) {
        copy->Invalidate();
        return;
    }
    const int count = copy->GetNodeCount();
    int index = 0;
    for (POSITION pos = copy->GetFirstNodePosition(); pos; ++index) {
        CGDPPoint* point = copy->GetNextNode(pos)->m_pPoint;
        // The ends of an open line take the ends of the offset directly. A ray from there could
        // just miss the offset, which stops at that very place.
        if (!closed && index == 0) {
            point->SetPos(size, offset.GetHead().x, offset.GetHead().y);
            continue;
        }
        if (!closed && index == count - 1) {
            point->SetPos(size, offset.GetTail().x, offset.GetTail().y);
            continue;
        }
        const CPoint p = point->GetPos(size);
        CPoint q;
        if (!squarePoint(p, closed, &q)) continue;
        // The line from P through the rotated point, ahead of P.
        CPointList crossings;
        // No crossing ahead of P, for instance where a loop was cut away, leaves the node unmoved.
        if (IntersectRayPolyline(p.x, p.y, q.x, q.y, offset, crossings) <= 0) continue;
        int dist = 0;
        // The ray may meet the offset several times, as on a strongly curved line; the nearest
        // crossing belongs to the stretch beside this node.
        const CPoint nearest = NearestPointInList(p.x, p.y, crossings, dist);
        point->SetPos(size, nearest.x, nearest.y);
    }
    copy->Invalidate();
}
