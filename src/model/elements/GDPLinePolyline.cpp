// The per-size polyline of a design line: the segment walk over the node
// types, the segment builders, the per-size cache and the queries along it.
#include "model/elements/GDPLine.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/elements/SegmentPolyline.h"

#include <cfloat>
#include <cmath>

namespace {
// Sampled curves stay within 0.05 mm of the true curve.
constexpr double kFlatnessMM = 0.05;

// A type is tested in two separate ways, this bit and equality with NODE_CORNER, so a value that
// meets neither test is possible and the walk in GetNextSegment has a branch for it.
bool IsNonCorner(int type) { return (type & NODE_NON_CORNER) != 0; }

// How the whole node list classifies: every node curve, arc or corner.
struct CNodeMix {
    // The flags start true and are only ever cleared, so an empty node list counts as all three
    // kinds at once.
    bool allCurve = true, allArc = true, allCorner = true;
};

CNodeMix Classify(const CGDCtrlPointList& nodes) {
    CNodeMix mix;
    for (const CGDCtrlPoint* node : nodes) {
        if (node->m_nType != NODE_CURVE && node->m_nType != NODE_CURVE_NATURAL) mix.allCurve = false;
        if (node->m_nType != NODE_ARC) mix.allArc = false;
        if (node->m_nType != NODE_CORNER) mix.allCorner = false;
    }
    return mix;
}
}  // namespace

int CGDPLine::UnitsPerMM() const {
    const CGStyle* style = GetStyle();
    return style ? style->GetUnitsPerMM() : CGStyle::kDefaultUnitsPerMM;
}

// The result is in model units: at 100 units per millimetre the tolerance is 5 units.
double CGDPLine::Flatness() const { return UnitsPerMM() * kFlatnessMM; }

// ---- segment walk ------------------------------------------------------------------

POSITION CGDPLine::GetFirstSegmentStart(POSITION* stop) const {
    *stop = nullptr;
    POSITION head = m_nodes.GetHeadPosition();
    // For an open line a non-null stop only tells GetNextSegment to walk piece by piece; the end
    // of the walk is found from the tail. An empty open line gives null for both.
    if (!m_bClosed) {
        *stop = head;
        return head;
    }
    const CNodeMix mix = Classify(m_nodes);
    // Leaving stop null on a closed line means that the whole node list is one segment, which
    // GetNextSegment then hands out in a single call.
    if (mix.allCurve || mix.allArc || mix.allCorner) return head;
    // Starting with the tail as the previous node makes the closing pair, last node to first, the
    // first one examined.
    POSITION prev = m_nodes.GetTailPosition();
    for (POSITION pos = head; pos; prev = pos, pos = CGDCtrlPointList::NextPosition(pos)) {
        const int type = m_nodes.GetAt(pos)->m_nType;
        const int prevType = m_nodes.GetAt(prev)->m_nType;
        // Both tests choose the corner of a corner/non-corner pair, so no curved run is cut in its
        // middle. For closed nodes corner A, curve B, curve C, corner D the walk starts at A,
        // giving the segments A B C D and then D A.
        if (IsNonCorner(type) && prevType == NODE_CORNER) {
            *stop = prev;
            return prev;
        }
        if (type == NODE_CORNER && IsNonCorner(prevType)) {
            *stop = pos;
            return pos;
        }
    }
    return head;
}

// Takes one segment from the walk and moves pos to the node where the next one starts, or to null
// after the last. Neighbouring segments share their border node. A return of 0 means that nothing
// was left, so no segment type may have the value 0.
int CGDPLine::GetNextSegment(POSITION stop, POSITION* pos, CGDCtrlPointList* nodes) const {
    nodes->RemoveAll();
    if (!*pos) return 0;
    if (!stop) {
        nodes->AddTail(m_nodes);
        *pos = nullptr;
        const CNodeMix mix = Classify(m_nodes);
        return mix.allCurve ? SEG_CLOSED_SPLINE : mix.allArc ? SEG_CIRCLE : SEG_POLYGON;
    }
    POSITION tail = m_nodes.GetTailPosition();
    CGDCtrlPoint* prev = m_nodes.GetAt(*pos);
    nodes->AddTail(prev);
    bool hasCurve = false, hasNatural = false, ended = false, wrapped = false;
    int arcs = 0;
    // Called for non-corner nodes as they join the run, never for the node the run began with. The
    // tallies decide the segment type after the loop.
    const auto count = [&](const CGDCtrlPoint* n) {
        hasCurve = true;
        if (n->m_nType == NODE_CURVE_NATURAL) hasNatural = true;
        if (n->m_nType == NODE_ARC) ++arcs;
    };
    for (;;) {
        POSITION next = CGDCtrlPointList::NextPosition(*pos);
        if (!next && !m_bClosed) {
            // An open line's walk ends at its last node; wrapping round to the
            // first node would cut the same segments again for ever.
            *pos = nullptr;
            break;
        }
        if (!next) {
            wrapped = true;
            next = m_nodes.GetHeadPosition();
        }
        CGDCtrlPoint* node = m_nodes.GetAt(next);
        const bool prevCorner = prev->m_nType == NODE_CORNER;
        const bool nodeCorner = node->m_nType == NODE_CORNER;
        // Successive corners gather in one straight run, so a segment of this kind can hold many
        // nodes.
        if (prevCorner && nodeCorner) {
            nodes->AddTail(node);
            *pos = next;
        } else if (prevCorner && IsNonCorner(node->m_nType)) {
            // A straight run stops before the curved node without consuming it, and pos stays on
            // the last corner. With corners A and B followed by curve C, this call yields A B and
            // the next one begins again at B.
            if (nodes->GetCount() > 1) {
                ended = true;  // the next segment begins at this corner
            } else {
                nodes->AddTail(node);
                *pos = next;
                count(node);
            }
        } else if (IsNonCorner(prev->m_nType) && nodeCorner) {
            // The closing corner belongs to this curved run and, through pos, also starts the next
            // segment.
            nodes->AddTail(node);
            *pos = next;
            ended = true;
        } else if (IsNonCorner(prev->m_nType) && IsNonCorner(node->m_nType)) {
            nodes->AddTail(node);
            *pos = next;
            count(node);
        } else {
            // An unknown type value ends the run; a run that has only begun
            // takes the node along, so that every call moves the walk on.
            if (nodes->GetCount() == 1) {
                nodes->AddTail(node);
                *pos = next;
            }
            ended = true;
        }
        if (ended) {
            // Without this reset a run that ends exactly on the last node, or back at stop on a
            // closed line, would be followed by a further call that starts there again.
            if ((m_bClosed && *pos == stop) || (!m_bClosed && *pos == tail)) *pos = nullptr;
            break;
        }
        // A run of corners that comes back to stop has no change of kind to end it, so the closed
        // walk finishes here.
        if ((m_bClosed && *pos == stop) || (!m_bClosed && wrapped)) {
            *pos = nullptr;
            break;
        }
        prev = node;
    }
    // Two nodes make a straight segment whatever their types. Beyond that, exactly one counted arc
    // node gives an arc, as in corner, arc, corner; with two arc nodes the run is treated as a
    // spline. One natural curve node makes the whole run natural.
    if (nodes->GetCount() == 2) return SEG_STRAIGHT;
    if (arcs == 1) return SEG_ARC;
    if (hasCurve && hasNatural) return SEG_SPLINE_NATURAL;
    if (hasCurve) return SEG_SPLINE;
    return SEG_STRAIGHT;
}

// The segments are worked out afresh from the nodes on each call. The node list is copied into
// each entry because GetNextSegment empties and refills the same list.
std::vector<CGDPLine::CSegment> CGDPLine::GetSegments() const {
    std::vector<CSegment> segments;
    POSITION stop = nullptr;
    POSITION pos = GetFirstSegmentStart(&stop);
    CGDCtrlPointList nodes;
    for (int type; (type = GetNextSegment(stop, &pos, &nodes)) != 0;) segments.push_back({type, nodes});
    return segments;
}

int CGDPLine::GetSingleSegmentType(int* type) const {
    const std::vector<CSegment> segments = GetSegments();
    // An empty line has no segments and fails here as well; type is then left unwritten.
    if (segments.size() != 1) return FALSE;
    *type = segments.front().type;
    return TRUE;
}

// ---- segment builders ---------------------------------------------------------------

void CGDPLine::BuildSegment(int type, int size, const CGDCtrlPointList& nodes, CPointList* out) const {
    out->RemoveAll();
    CPointList positions;
    // Nodes with no point, or with no position for this size, are left out, so the segment is
    // built through the remaining ones.
    for (const CGDCtrlPoint* node : nodes)
        if (node->m_pPoint && size >= 0 && size < node->m_pPoint->GetPosCount())
            positions.AddTail(node->m_pPoint->GetPos(size));
    // This also covers an empty node list, for which GetHead and GetTail below would have no
    // element to return.
    if (positions.IsEmpty()) return;
    // An arc or circle whose points have no circle through them gives nothing
    // (nor does a closed line of one or two arc nodes).
    if (!SegmentPolylineFromPositions(type, positions, nodes.GetHead()->m_pStartTangent,
                                      nodes.GetTail()->m_pEndTangent, size, Flatness(), *out))
        out->RemoveAll();
}

// ---- per-size cache -----------------------------------------------------------------------

int CGDPLine::BuildSizePolyline(int size, CPointList* out) {
    // An unknown size is not reported as a failure: the caller gets an empty polyline and TRUE.
    if (size < 0 || size >= static_cast<int>(m_polylines.size())) {
        out->RemoveAll();
        return TRUE;
    }
    CPointList& cached = m_polylines[static_cast<std::size_t>(size)];
    // The cached copy counts only while the size's changed flag is clear, so any edit that affects
    // the shape has to set that flag.
    if (!IsChanged(size)) {
        *out = cached;
        return TRUE;
    }
    out->RemoveAll();
    for (const CSegment& segment : GetSegments()) {
        CPointList part;
        BuildSegment(segment.type, size, segment.nodes, &part);
        out->AddTail(part);
    }
    // Each segment starts on the node where the previous one ended, so plain joining repeats the
    // point at every joint.
    RemoveDuplicatePointsOpen(*out);
    cached = *out;
    ClearChanged(size);
    const CGStyle* style = GetStyle();
    // The stored rectangle follows the base size alone; rebuilding another size leaves it and the
    // screen flag as they are.
    if (style && size == style->GetBaseSizeIndex()) {
        m_rcBase = BoundingRectOfPoints(*out);
        // A null rectangle must stay null: inflating it would turn an empty line into a small box
        // around the origin.
        if (!m_rcBase.IsRectNull()) m_rcBase.InflateRect(1, 1);
        m_bScreenValid = 0;
    }
    // The decoration is derived from the plain polyline, so it is renewed in the same step. The
    // size was checked against m_polylines only, which requires both vectors to have the same
    // length.
    CPointList& deco = m_decorations[static_cast<std::size_t>(size)];
    if (m_nDecoStyle != 1) BuildDecoration(size, *out, &deco);
    else deco.RemoveAll();
    return TRUE;
}

// Returns the decoration of the line, not its plain polyline; with decoration style 1 the result
// is therefore empty.
void CGDPLine::GetSizePolyline(int size, CPointList* out) {
    out->RemoveAll();
    if (size < 0 || size >= static_cast<int>(m_decorations.size())) return;
    // The build is called for its side effect of refreshing m_decorations; the plain polyline it
    // returns is dropped.
    if (IsChanged(size)) {
        CPointList plain;
        BuildSizePolyline(size, &plain);
    }
    *out = m_decorations[static_cast<std::size_t>(size)];
}

// ---- queries -------------------------------------------------------------------------------

int CGDPLine::HitTest(int x, int y, double radius, int size, CPoint* nearest, double* distance) {
    // The bounds, grown by the radius, turn away distant points before the polyline is fetched and
    // searched.
    CRect rc = GetBounds(size);
    const int grow = RoundClamp(radius);
    rc.InflateRect(grow, grow);
    if (!rc.PtInRect(CPoint(x, y))) return FALSE;
    CPointList poly;
    BuildSizePolyline(size, &poly);
    CPoint snapped;
    double d = 0.0;
    POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
    if (!LocateOnPolyline(poly, radius, x, y, snapped, d, segStart, vertex, segEnd)) return FALSE;
    if (nearest) *nearest = snapped;
    if (distance) *distance = d;
    return TRUE;
}

// The earliest of equal candidates wins; a candidate exactly at the tolerance
// is found.
int CGDPLine::FindNearestNode(int x, int y, double tol, int size, CGDCtrlPoint** node,
                              double* distance) const {
    // The extra 1 lets a node exactly at the tolerance pass the strict comparison below. It also
    // admits slightly too much, which the final root test removes: with tol 5.5 the limit is
    // 31.25, so a squared distance of 31 gets in, but its root of about 5.57 is rejected.
    double best = tol * tol + 1.0;
    CGDCtrlPoint* found = nullptr;
    for (CGDCtrlPoint* n : m_nodes) {
        if (!n->m_pPoint || size < 0 || size >= n->m_pPoint->GetPosCount()) continue;
        const CPoint p = n->m_pPoint->GetPos(size);
        const double dx = static_cast<double>(p.x) - x, dy = static_cast<double>(p.y) - y;
        const double d2 = dx * dx + dy * dy;
        if (d2 < best) {
            best = d2;
            found = n;
        }
    }
    if (!found || std::sqrt(best) > tol) return FALSE;
    *node = found;
    if (distance) *distance = std::sqrt(best);
    return TRUE;
}

int CGDPLine::FindNearestHandle(int x, int y, double tol, int size, CGDPPoint** handle,
                                CGDCtrlPoint** node, double* distance) const {
    double best = tol * tol + 1.0;
    CGDCtrlPoint* foundNode = nullptr;
    CGDPPoint* foundHandle = nullptr;
    for (CGDCtrlPoint* n : m_nodes) {
        // The start handle is tried before the end handle, so it wins when both are equally near.
        // Handles are often absent, and such a null is skipped.
        for (CGDPPoint* h : {n->m_pStartTangent, n->m_pEndTangent}) {
            if (!h || size < 0 || size >= h->GetPosCount()) continue;
            const CPoint p = h->GetPos(size);
            const double dx = static_cast<double>(p.x) - x, dy = static_cast<double>(p.y) - y;
            const double d2 = dx * dx + dy * dy;
            if (d2 < best) {
                best = d2;
                foundNode = n;
                foundHandle = h;
            }
        }
    }
    if (!foundNode || std::sqrt(best) > tol) return FALSE;
    *handle = foundHandle;
    *node = foundNode;
    if (distance) *distance = std::sqrt(best);
    return TRUE;
}

int CGDPLine::GetLengthBetween(int size, const CGDPPoint* a, const CGDPPoint* b, int forward) {
    if (!a || !b || size < 0 || size >= a->GetPosCount() || size >= b->GetPosCount()) return 0;
    const CPoint pa = a->GetPos(size), pb = b->GetPos(size);
    CPointList poly, part;
    BuildSizePolyline(size, &poly);
    const int units = UnitsPerMM();
    if (!m_bClosed) {
        const CGDPPoint* first = m_nodes.IsEmpty() ? nullptr : m_nodes.GetHead()->m_pPoint;
        const CGDPPoint* last = m_nodes.IsEmpty() ? nullptr : m_nodes.GetTail()->m_pPoint;
        // When an open line begins and ends on the same point object and both arguments are that
        // object, the whole line is measured instead of a stretch from a point to itself. The test
        // compares objects, so two different points at the same place do not count. Copying from
        // tail to head does not alter the length.
        if (first && first == last && first == a && a == b) {
            for (POSITION p = poly.GetTailPosition(); p;) part.AddTail(poly.GetPrev(p));
        } else {
            ExtractOpenPart(units, poly, pa.x, pa.y, pb.x, pb.y, part);
        }
    } else if (forward) {
        ExtractClosedPartForward(units, poly, pa.x, pa.y, pb.x, pb.y, part);
    } else {
        ExtractClosedPartBackward(units, poly, pa.x, pa.y, pb.x, pb.y, part);
    }
    // If no stretch could be cut out, the straight distance between the two points is used: (0,0)
    // and (300,400) give 500.
    if (part.IsEmpty()) {
        part.AddTail(pa);
        part.AddTail(pb);
    }
    return PolylineLength(part);
}

// ---- nodes around a hit ------------------------------------------------------------------

namespace {
// Grading a point along a line locates it within 0.01 mm.
constexpr double kGradeToleranceMM = 0.01;
}  // namespace

// Finds the hit on the polyline, then the nodes on either side of it, by following the node
// positions along the vertices. The outputs are written only on success, and onNode is null when
// the hit lies between nodes.
int CGDPLine::HitSegmentNodes(int size, double tol, int x, int y, CPoint* point, double* distance,
                              POSITION* start, POSITION* onNode, POSITION* end) {
    std::vector<POSITION> nodePos;
    std::vector<CPoint> at;
    for (POSITION pos = m_nodes.GetHeadPosition(); pos; pos = CGDCtrlPointList::NextPosition(pos)) {
        const CGDPPoint* p = m_nodes.GetAt(pos)->m_pPoint;
        // One node without a position at this size fails the whole query, since the walk below
        // needs a position for each node.
        if (!p || size < 0 || size >= p->GetPosCount()) return FALSE;
        nodePos.push_back(pos);
        at.push_back(p->GetPos(size));
    }
    const int count = static_cast<int>(at.size());
    if (count == 0) return FALSE;
    CPointList poly;
    BuildSizePolyline(size, &poly);
    CPoint snapped;
    double d = 0.0;
    POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
    int located = 0;
    if (m_bClosed && poly.GetCount() > 1 && poly.GetHead() == poly.GetTail()) {
        // The repeated closing point is removed from the local copy only; the cached polyline
        // keeps it. This has to come before the search, whose results are positions within this
        // list.
        poly.RemoveTail();
        located = LocateOnClosedPolyline(poly, tol, x, y, snapped, d, segStart, vertex, segEnd);
    } else {
        located = LocateOnPolyline(poly, tol, x, y, snapped, d, segStart, vertex, segEnd);
    }
    if (!located || !segStart) return FALSE;
    // Walk nodes and vertices together; coincident nodes are passed one by one,
    // and the bound on steps keeps a line of one repeated point finite.
    int k = 0;
    while (k < count && !(at[static_cast<std::size_t>(k)] == poly.GetHead())) ++k;
    // The polyline of a closed line can begin at a node other than the first, because the segment
    // walk may start further on. The search above finds that node; if none matches, the walk
    // begins at node 0.
    if (k == count) k = 0;
    int startNode = k;
    int steps = 0;
    for (POSITION v = poly.GetHeadPosition(); v; v = CPointList::NextPosition(v)) {
        // After this loop startNode is the last node passed and k the next one expected. For nodes
        // A, B, C and vertices A, p, q, B, C, a hit between q and B stops at q with startNode on A
        // and k on B.
        while (steps < count && at[static_cast<std::size_t>(k)] == poly.GetAt(v)) {
            startNode = k;
            k = (k + 1) % count;
            ++steps;
        }
        // The test comes after the inner loop so that a node lying on segStart itself is already
        // counted as passed.
        if (v == segStart) break;
    }
    int on = -1;
    // Being on a vertex is not enough, since most vertices of a sampled curve are no nodes; the
    // position must also equal that of the node passed or the node ahead.
    if (vertex) {
        if (at[static_cast<std::size_t>(startNode)] == snapped) on = startNode;
        else if (at[static_cast<std::size_t>(k)] == snapped) on = k;
    }
    int endNode = (startNode + 1) % count;
    // Nodes lying on the start node are skipped so that the pair spans a real stretch. The counter
    // ends the loop when all nodes coincide.
    for (int i = 0; i < count && at[static_cast<std::size_t>(endNode)] == at[static_cast<std::size_t>(startNode)]; ++i)
        endNode = (endNode + 1) % count;
    if (on < 0) {
        for (int i = 0; i < count; ++i) {
            const int next = (startNode + 1) % count;
            if (next == endNode || !(at[static_cast<std::size_t>(next)] == at[static_cast<std::size_t>(startNode)])) break;
            startNode = next;
        }
    }
    if (point) *point = snapped;
    if (distance) *distance = d;
    *start = nodePos[static_cast<std::size_t>(startNode)];
    *onNode = on >= 0 ? nodePos[static_cast<std::size_t>(on)] : nullptr;
    *end = nodePos[static_cast<std::size_t>(endNode)];
    return TRUE;
}

int CGDPLine::HitTestNodes(int size, double tol, int x, int y, CPoint* point, double* distance,
                           CGDCtrlPoint** start, CGDCtrlPoint** onNode, CGDCtrlPoint** end) {
    POSITION s = nullptr, o = nullptr, e = nullptr;
    if (!HitSegmentNodes(size, tol, x, y, point, distance, &s, &o, &e)) return FALSE;
    *start = m_nodes.GetAt(s);
    *onNode = o ? m_nodes.GetAt(o) : nullptr;
    *end = m_nodes.GetAt(e);
    return TRUE;
}

int CGDPLine::HitTestSegment(int size, int x, int y, double tol, CGDCtrlPoint** start, CGDCtrlPoint** end,
                             CPoint* point, double* distance, int* segmentType,
                             CGDCtrlPointList* segmentNodes) {
    if (!HitTest(x, y, tol, size, nullptr, nullptr)) return FALSE;
    // Starting one above the tolerance lets a hit exactly at the tolerance win. As later segments
    // must be strictly nearer, a hit on a shared corner is credited to the earlier segment.
    double best = tol + 1.0;
    int bestType = 0;
    CGDCtrlPointList bestNodes;
    CPointList bestPoly;
    CPoint bestPoint;
    // The segments are built separately here because the cached polyline joins them all and no
    // longer tells which one a vertex came from.
    for (const CSegment& segment : GetSegments()) {
        const int type = segment.type;
        CPointList poly;
        BuildSegment(type, size, segment.nodes, &poly);
        CPoint snapped;
        double d = 0.0;
        POSITION a = nullptr, v = nullptr, b = nullptr;
        const bool whole = type == SEG_CLOSED_SPLINE || type == SEG_POLYGON || type == SEG_CIRCLE;
        const int hit = whole ? LocateOnClosedPolyline(poly, tol, x, y, snapped, d, a, v, b)
                              : LocateOnPolyline(poly, tol, x, y, snapped, d, a, v, b);
        if (hit && d < best) {
            best = d;
            bestType = type;
            bestNodes = segment.nodes;
            bestPoly = poly;
            bestPoint = snapped;
            // A hit inside an edge is added as a vertex, so that the walk below meets it and stops
            // between the right nodes. The place is looked up by value because position a belongs
            // to poly, not to its copy.
            if (!v && a) bestPoly.InsertAfter(bestPoly.Find(poly.GetAt(a)), snapped);
        }
    }
    if (bestType == 0) return FALSE;
    // Walk the segment's nodes and its polyline together to the hit.
    std::vector<CGDCtrlPoint*> segNodes;
    for (CGDCtrlPoint* node : bestNodes) segNodes.push_back(node);
    const int n = static_cast<int>(segNodes.size());
    int passed = 0;
    int k = 0;
    for (const CPoint& v : bestPoly) {
        const CGDCtrlPoint* node = k < n ? segNodes[static_cast<std::size_t>(k)] : nullptr;
        // Each vertex can pass one node at most, and nodes are matched strictly in order. The node
        // is counted before the stop test, so a hit right on a node reports that node as the
        // start.
        if (node && node->m_pPoint && node->m_pPoint->GetPos(size) == v) passed = k++;
        if (v == bestPoint) break;
    }
    *start = segNodes[static_cast<std::size_t>(passed)];
    *end = segNodes[static_cast<std::size_t>((passed + 1) % n)];
    if (point) *point = bestPoint;
    if (distance) *distance = best;
    if (segmentType) *segmentType = bestType;
    if (segmentNodes) *segmentNodes = bestNodes;
    return TRUE;
}

// ---- grading along the line -----------------------------------------------------------------


void CGDPLine::GradePointAlong(int size, CGDPPoint* point) {
    if (!point || size < 0 || size >= point->GetPosCount()) return;
    const int units = UnitsPerMM();
    const CPoint p = point->GetPos(size);
    CPoint snapped;
    CGDCtrlPoint *start = nullptr, *on = nullptr, *end = nullptr;
    // At 100 units per millimetre the tolerance is 1 unit; a point further from the line keeps its
    // positions in all sizes.
    if (!HitTestNodes(size, units * kGradeToleranceMM, p.x, p.y, &snapped, nullptr, &start, &on, &end)) return;
    const int sizes = point->GetPosCount();
    // A point on a node takes over that node's position in the other sizes, which needs no
    // measuring along the line.
    if (on) {
        for (int t = 0; t < sizes; ++t)
            if (t != size && t < on->m_pPoint->GetPosCount()) {
                const CPoint q = on->m_pPoint->GetPos(t);
                point->SetPos(t, q.x, q.y);
            }
        return;
    }
    // Cuts out the stretch between the two found nodes as it runs in size t. Both nodes' points
    // need a position for that size too, as only the graded size was checked during the hit test.
    const auto part = [&](int t, CPointList* out) {
        CPointList poly;
        BuildSizePolyline(t, &poly);
        const CPoint a = start->m_pPoint->GetPos(t), b = end->m_pPoint->GetPos(t);
        if (m_bClosed) ExtractClosedPartCCW(units, poly, a.x, a.y, b.x, b.y, *out);
        else ExtractOpenPart(units, poly, a.x, a.y, b.x, b.y, *out);
    };
    CPointList here, toPoint;
    part(size, &here);
    const double length = ExactPolylineLength(here);
    // The length is a divisor below, so a stretch shorter than one unit leaves the point ungraded.
    if (length < 1.0 || !PolylineStartToPoint(units, here, snapped.x, snapped.y, toPoint)) return;
    // The share of the stretch is what stays constant between sizes: a point 50 units along a
    // stretch of 200 has ratio 0.25 and lands 80 units along one of 320.
    const double ratio = ExactPolylineLength(toPoint) / length;
    for (int t = 0; t < sizes; ++t) {
        // The size graded from is left exactly as given and is not moved to the snapped position.
        if (t == size) continue;
        CPointList there;
        part(t, &there);
        if (there.IsEmpty()) continue;
        CPoint out;
        const CPoint first = there.GetHead();
        if (PointAtDistanceOnOpen(units, there, first.x, first.y, ExactPolylineLength(there) * ratio, out))
            point->SetPos(t, out.x, out.y);
    }
}
