// The designed-pleat spread's layout: fold lines oriented and joined, spread
// lines fitted and sorted, the region cut into strips, the side the cuts open
// to, and the operation elements handed to the strips (see PleatSpread.h).
#include "tools/pleats/PleatSpread.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "platform/Rounding.h"
#include "tools/TKSTool.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Gives (0, 0) for a line without nodes, a node without a point and a size the point holds no
// position for. The nodes are read afresh on each call, so a line reversed in between gives its
// new ends.
CPoint NodePos(const CGDPLine* line, bool last, int size) {
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    if (nodes.IsEmpty()) return CPoint(0, 0);
    const CGDPPoint* p = last ? nodes.GetTail()->m_pPoint : nodes.GetHead()->m_pPoint;
    return p && size >= 0 && size < p->GetPosCount() ? p->GetPos(size) : CPoint(0, 0);
}

// A null line gives an empty polyline, so callers test the point count and need no null check of
// their own.
CPointList LinePolyline(CGDPLine* line, int size) {
    CPointList out;
    if (line) line->BuildSizePolyline(size, &out);
    return out;
}

double ExactLength(const CPointList& list) { return ExactPolylineLength(list); }

// The limit itself does not count as near. With 40 units per mm a limit of 0.1 mm is 4 units:
// points 3 units apart are near, points 4 units apart are not.
bool Near(const CPoint& a, const CPoint& b, double limit) {
    double d = 0.0;
    PointDistanceEx(a, b, d);
    return d < limit;
}

// The two parts of an edge at a point on it (both empty when it is not on it).
void SplitAt(int u, const CPointList& edge, const CPoint& at, CPointList* before, CPointList* after) {
    // A failure of either call empties both parts, so a point off the edge leaves two lengths of
    // 0. SortSpreadLines relies on this to turn down a line that misses an edge.
    before->RemoveAll();
    after->RemoveAll();
    if (!PolylineStartToPoint(u, edge, at.x, at.y, *before) || !PolylinePointToEnd(u, edge, at.x, at.y, *after)) {
        before->RemoveAll();
        after->RemoveAll();
    }
}

// The nearest hit of the ray from `from` through `through` on the edge, when
// it lies closer than the limit.
bool CatchOnEdge(const CPoint& from, const CPoint& through, const CPointList& edge, double limit, CPoint* hit) {
    // Two equal points give the ray no direction.
    if (from == through) return false;
    CPointList hits;
    if (IntersectRayPolyline(from.x, from.y, through.x, through.y, edge, hits) <= 0 || hits.IsEmpty()) return false;
    int distance = 0;
    // A bent edge can be hit several times, and only the hit nearest to the start of the ray is
    // held against the limit. The output is written on success alone.
    const CPoint nearest = NearestPointInList(from.x, from.y, hits, distance);
    if (PointDistance(nearest, from) >= limit) return false;
    *hit = nearest;
    return true;
}

// The perpendicular distance from p to the line through a and b (to a when
// they coincide).
double LineDistance(const CPoint& p, const CPoint& a, const CPoint& b) {
    CPoint foot;
    FootOnLinePts(a, b, p, foot);
    double d = 0.0;
    PointDistanceEx(p, foot, d);
    return d;
}

}  // namespace

void CDesignPleatStrip::Clear() {
    m_UpperPart.Clear();
    m_LowerPart.Clear();
    m_CutLine.Clear();
    m_FoldedCopies.clear();
    m_OperationParts.clear();
    m_UpperEnd = m_LowerEnd = CPoint(0, 0);
}

// Only the polylines held in the strip move, not the model lines its references point to. A move
// made after the pleat shapes or folded copies are built leaves those at the old place.
void CDesignPleatStrip::Offset(int dx, int dy) {
    if (dx == 0 && dy == 0) return;
    auto move = [&](CPointList& list) {
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            CPoint& p = list.GetNext(pos);
            p.x += dx;
            p.y += dy;
        }
    };
    move(m_UpperPart.m_Polyline);
    move(m_LowerPart.m_Polyline);
    move(m_CutLine.m_Polyline);
    for (CPleatOperationPart& part : m_OperationParts) move(part.m_Polyline);
    m_UpperEnd.x += dx;
    m_UpperEnd.y += dy;
    m_LowerEnd.x += dx;
    m_LowerEnd.y += dy;
}

// The sine and cosine must belong to one angle. All lists and both ends are turned with the same
// pair about the same centre, so pieces that share a point still share it afterwards.
void CDesignPleatStrip::Rotate(const CPoint& centre, double sine, double cosine) {
    auto turn = [&](CPointList& list) {
        for (POSITION pos = list.GetHeadPosition(); pos;) RotatePointInPlace(list.GetNext(pos), centre, sine, cosine);
    };
    turn(m_UpperPart.m_Polyline);
    turn(m_LowerPart.m_Polyline);
    turn(m_CutLine.m_Polyline);
    for (CPleatOperationPart& part : m_OperationParts) turn(part.m_Polyline);
    RotatePointInPlace(m_UpperEnd, centre, sine, cosine);
    RotatePointInPlace(m_LowerEnd, centre, sine, cosine);
}

namespace designpleat {

CGDPPoint* EndPoint(const CGDPLine* line, bool last) {
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    if (nodes.IsEmpty()) return nullptr;
    return last ? nodes.GetTail()->m_pPoint : nodes.GetHead()->m_pPoint;
}


int OrientFoldLines(std::vector<CLineRef>& lines, int size) {
    int reversed = 0;
    const CGDPLine* previous = nullptr;
    for (CLineRef& ref : lines) {
        CGDPLine* line = ref.m_pLine;
        if (!line) continue;
        // From the second line on, the reference is the end of the line before, read after that
        // line may have been reversed. The first line uses its stored fixed end; without one it is
        // measured from its own head, so its tail can never be nearer and it keeps its direction.
        // Null entries are skipped without breaking the chain.
        CPoint reference = previous ? NodePos(previous, true, size)
                                    : (ref.m_Polyline.IsEmpty() ? NodePos(line, false, size) : ref.m_Polyline.GetHead());
        const CPoint head = NodePos(line, false, size), tail = NodePos(line, true, size);
        // If the line before ends at (100, 0) and this one runs from (200, 0) to (100, 0), the
        // tail is 0 away and the head 100, so it is reversed. Equal distances leave the line as it
        // is.
        if (PointDistance(tail, reference) < PointDistance(head, reference)) {
            // This turns the line in the model itself; the polyline stored in the entry is not
            // rebuilt.
            ReverseLine(line);
            reversed = 1;
        }
        previous = line;
    }
    return reversed;
}

void JoinFoldLines(int size, const std::vector<CLineRef>& lines, CPointList* out) {
    out->RemoveAll();
    for (const CLineRef& ref : lines) {
        // The polylines are built from the lines and not taken from the entries, so the turns made
        // by OrientFoldLines take effect. It has to run first.
        const CPointList polyline = LinePolyline(ref.m_pLine, size);
        for (POSITION pos = polyline.GetHeadPosition(); pos;) out->AddTail(polyline.GetNext(pos));
    }
    // Neighbouring lines share their joint, which is therefore added twice. Where two lines leave
    // a gap, the joined polyline crosses it with a straight segment.
    RemoveDuplicatePointsOpen(*out);
}

// Here and below, u is the number of model units per mm. The line in the model is changed, and an
// edge under two points leaves it untouched.
void SnapSpreadLine(int size, CGDPLine* line, const CPointList& upper, const CPointList& lower, int u) {
    if (!line || upper.GetCount() < 2 || lower.GetCount() < 2) return;
    const double catchLimit = 10.0 * u;
    auto moveEnd = [&](bool last, const CPoint& to) {
        if (CGDPPoint* p = EndPoint(line, last)) p->SetPos(-1, to.x, to.y);
        line->Invalidate();
    };
    // Each end continued along its own segment onto each edge, within 10 mm.
    for (bool last : {false, true}) {
        for (const CPointList* edge : {&upper, &lower}) {
            // Built again for each edge, because the end may just have been moved onto the edge
            // before.
            const CPointList p = LinePolyline(line, size);
            if (p.GetCount() < 2) return;
            CPoint beyond;
            // The helper point lies 1 mm beyond the end, reached with a positive distance from the
            // tail and a negative one from the head. The ray through it runs outwards, so an edge
            // lying behind the end is left to the crossing step below.
            if (last) PointAtDistanceFromPosExtend(u, p, p.GetTailPosition(), u, beyond);
            else PointAtDistanceFromPosExtend(u, p, p.GetHeadPosition(), -u, beyond);
            const CPoint end = last ? p.GetTail() : p.GetHead();
            CPoint hit;
            if (CatchOnEdge(end, beyond, *edge, catchLimit, &hit)) moveEnd(last, hit);
        }
    }
    // A line running across an edge ends on it: the nearer end moves there.
    for (const CPointList* edge : {&upper, &lower}) {
        const CPointList p = LinePolyline(line, size);
        CPointList hits;
        if (p.GetCount() < 2 || IntersectPolylines(p, *edge, hits) <= 0 || hits.IsEmpty()) continue;
        // Only the first crossing counts. With the head 3 mm and the tail 50 mm from it, the head
        // moves there; at equal distances the tail moves.
        const CPoint c = hits.GetHead();
        moveEnd(!(PointDistance(p.GetHead(), c) < PointDistance(p.GetTail(), c)), c);
    }
    const CPointList p = LinePolyline(line, size);
    if (p.GetCount() < 2) return;
    CPointList a, b;
    // Both parts must be found for a point to count as on the edge. The lists a and b only take
    // the output and are not read.
    auto on = [&](const CPointList& edge, const CPoint& at) {
        return PolylineStartToPoint(u, edge, at.x, at.y, a) && PolylinePointToEnd(u, edge, at.x, at.y, b);
    };
    // The line is turned only when both ends are found on the opposite edges; in any other case it
    // keeps its direction.
    if (on(lower, p.GetHead()) && on(upper, p.GetTail())) ReverseLine(line);
}

int IndexOfMinimum(const std::vector<double>& values) {
    if (values.empty()) return 0;
    // Of several equal values the first one wins.
    return static_cast<int>(std::min_element(values.begin(), values.end()) - values.begin());
}

// Takes each line's head to be its upper end and its tail its lower end, so SnapSpreadLine must
// have turned the lines before.
int SortSpreadLines(int size, std::vector<CGDPLine*>& lines, const CPointList& upper, const CPointList& lower, int u) {
    std::vector<double> upperKeys, lowerKeys;
    for (CGDPLine* line : lines) {
        const CPointList p = LinePolyline(line, size);
        if (p.GetCount() < 2) return 0;
        CPointList before, after;
        double key[2] = {0.0, 0.0};
        int i = 0;
        for (const auto& [edge, at] : {std::pair{&upper, p.GetHead()}, std::pair{&lower, p.GetTail()}}) {
            SplitAt(u, *edge, at, &before, &after);
            double lb = 0.0, la = 0.0;
            PolylineLengthEx(before, lb);
            PolylineLengthEx(after, la);
            // An end off the edge gives two lengths of 0 and fails here. An end right at the start
            // or finish of an edge passes, since the other part still has its length.
            if (lb < u && la < u) return 0;
            // The key is the distance along the edge from its fixed side to the line's end, so
            // bends in the edge do not upset the order.
            key[i++] = lb;
        }
        upperKeys.push_back(key[0]);
        lowerKeys.push_back(key[1]);
    }
    std::vector<CGDPLine*> sorted;
    while (!upperKeys.empty()) {
        // With upper keys 100 and 300 and lower keys 250 and 120, the first line leads on the
        // upper edge and the second on the lower one: i is 0, j is 1, and the lines cross.
        const int i = IndexOfMinimum(upperKeys), j = IndexOfMinimum(lowerKeys);
        // The first line along one edge is not the first along the other: two cross.
        if (i != j) return 0;
        sorted.push_back(lines[static_cast<std::size_t>(i)]);
        // The line and its two keys leave together, so one index keeps meaning the same line in
        // all three lists.
        lines.erase(lines.begin() + i);
        upperKeys.erase(upperKeys.begin() + i);
        lowerKeys.erase(lowerKeys.begin() + i);
    }
    lines = sorted;
    return 1;
}

// The lines must be sorted and must reach both edges, since each cut is looked up in what the cuts
// before it left of the edges.
std::vector<CDesignPleatStrip> MakeStripsFromSpreadLines(int size, const std::vector<CGDPLine*>& lines,
                                                         const CPointList& upper, const CPointList& lower, int u) {
    std::vector<CDesignPleatStrip> strips;
    CPointList restUpper = upper, restLower = lower;
    auto cut = [&](CPointList& rest, const CPoint& at, CPointList* part) {
        part->RemoveAll();
        if (rest.GetCount() < 2) {
            rest.RemoveAll();
            return;
        }
        CPointList after;
        PolylineStartToPoint(u, rest, at.x, at.y, *part);
        PolylinePointToEnd(u, rest, at.x, at.y, after);
        // The rest now starts at this cut, so the next strip's piece begins where this one ends.
        rest = after;
    };
    for (CGDPLine* line : lines) {
        CDesignPleatStrip strip;
        const CPointList p = LinePolyline(line, size);
        // A line without a polyline makes no strip, so there can be fewer strips than lines plus
        // one.
        if (p.IsEmpty()) continue;
        cut(restUpper, p.GetHead(), &strip.m_UpperPart.m_Polyline);
        cut(restLower, p.GetTail(), &strip.m_LowerPart.m_Polyline);
        strip.m_CutLine.m_pLine = line;
        strip.m_CutLine.m_Polyline = p;
        strip.m_UpperEnd = p.GetHead();
        strip.m_LowerEnd = p.GetTail();
        strips.push_back(strip);
    }
    CDesignPleatStrip last;
    last.m_UpperPart.m_Polyline = restUpper;
    last.m_LowerPart.m_Polyline = restLower;
    // The last strip has no cut of its own, so its ends are put where the rest of each edge
    // begins, which is on the last cut. For a used-up edge the end of the previous strip's piece
    // stands in.
    auto endOf = [&](const CPointList& rest, bool upperSide) {
        if (!rest.IsEmpty()) return rest.GetHead();
        if (strips.empty()) return CPoint(0, 0);
        const CPointList& previous =
            upperSide ? strips.back().m_UpperPart.m_Polyline : strips.back().m_LowerPart.m_Polyline;
        return previous.IsEmpty() ? CPoint(0, 0) : previous.GetTail();
    };
    last.m_UpperEnd = endOf(restUpper, true);
    last.m_LowerEnd = endOf(restLower, false);
    strips.push_back(last);
    return strips;
}

std::vector<CDesignPleatStrip> MakeStrips(int count, CPointList& upper, CPointList& lower, int u) {
    count = std::max(count, 1);
    std::vector<CDesignPleatStrip> strips;
    // The steps are fixed before the loop because the edges shrink with each cut. For a count of
    // 2, an upper edge of 900 and a lower one of 600 give steps of 300 and 200, and three strips.
    const double su = ExactLength(upper) / (count + 1), sl = ExactLength(lower) / (count + 1);
    // The cut's end and the strip's piece: where no point lies at the
    // distance (an edge under two points) the cut ends at the edge's first
    // point, or (0, 0) for an empty edge, and the piece is empty.
    auto cut = [&](CPointList& edge, double step, CPointList* part) {
        part->RemoveAll();
        if (edge.GetCount() < 2) return edge.IsEmpty() ? CPoint(0, 0) : edge.GetHead();
        CPoint at;
        // The step is measured from the head of what is left, so the same step serves for every
        // cut.
        PointAtDistanceFromPos(edge, edge.GetHeadPosition(), step, at);
        CPointList after;
        PolylineStartToPoint(u, edge, at.x, at.y, *part);
        PolylinePointToEnd(u, edge, at.x, at.y, after);
        edge = after;
        return at;
    };
    for (int i = 0; i < count; ++i) {
        CDesignPleatStrip strip;
        const CPoint x = cut(upper, su, &strip.m_UpperPart.m_Polyline);
        const CPoint y = cut(lower, sl, &strip.m_LowerPart.m_Polyline);
        strip.m_CutLine.m_Polyline = CPointList{x, y};
        strip.m_UpperEnd = x;
        strip.m_LowerEnd = y;
        strips.push_back(strip);
    }
    CDesignPleatStrip last;
    last.m_UpperPart.m_Polyline = upper;
    last.m_LowerPart.m_Polyline = lower;
    // Here the last strip's ends lie at the far ends of the edges, while MakeStripsFromSpreadLines
    // puts them on the last cut.
    last.m_UpperEnd = upper.IsEmpty() ? CPoint(0, 0) : upper.GetTail();
    last.m_LowerEnd = lower.IsEmpty() ? CPoint(0, 0) : lower.GetTail();
    strips.push_back(last);
    return strips;
}

int SideFlag(const std::vector<CDesignPleatStrip>& strips, const CPointList& upper, const CPointList& lower) {
    for (const CDesignPleatStrip& strip : strips) {
        const CPoint a = strip.m_UpperEnd, b = strip.m_LowerEnd;
        for (const CPointList* edge : {&upper, &lower}) {
            if (edge->GetCount() < 2) continue;
            const CPoint h = edge->GetHead(), t = edge->GetTail();
            // A cut parallel to the chord gives no usable side, so the other edge or the next
            // strip is tried. When none decides, the answer is 0.
            if (AreParallel(a, b, h, t)) continue;
            // Measured towards the edge's first point; where that is an end of
            // the cut, towards its last point, read the other way.
            const bool atEnd = h == a || h == b;
            const CPoint towards = atEnd ? t : h;
            // The direction from a needs a second point different from a.
            if (towards == a) continue;
            double cosA = 1.0, sinA = 0.0;
            AngleCosSin(a, b, a, towards, cosA, sinA);
            const bool negative = sinA < 0.0;
            // The last point lies on the opposite side of the cut from the first one, so its sign
            // is read the other way round to give the same answer.
            return (atEnd ? !negative : negative) ? 1 : 0;
        }
    }
    return 0;
}

CPoint StripCentre(const CDesignPleatStrip& strip) {
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    auto add = [&](const CPoint& p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    };
    for (const CPointList* list : {&strip.m_UpperPart.m_Polyline, &strip.m_LowerPart.m_Polyline, &strip.m_CutLine.m_Polyline})
        for (POSITION pos = list->GetHeadPosition(); pos;) add(list->GetNext(pos));
    // Both ends are always added, so the box has real limits even when all three lists are empty.
    add(strip.m_UpperEnd);
    add(strip.m_LowerEnd);
    // The sum is formed in double, as two large int coordinates could overflow.
    return CPoint(RoundClamp((static_cast<double>(minX) + maxX) / 2.0), RoundClamp((static_cast<double>(minY) + maxY) / 2.0));
}

namespace {

// A list's extent widened by a few units: a point or a polyline outside it
// can neither cross the list nor lie on it (the point-in-outline test counts
// 3 units as on the outline), so the costly tests are left out for them.
// Many strips make that the common case.
CRect WideExtent(const CPointList& list) {
    CRect box = BoundingRectOfPoints(list);
    // The margin also gives a straight horizontal or vertical line an area; IntersectRect reports
    // no overlap for an empty rectangle.
    box.InflateRect(4, 4);
    return box;
}

bool ExtentsMeet(const CRect& a, const CRect& b) {
    CRect both;
    return both.IntersectRect(a, b);
}

}  // namespace

std::vector<CPointList> SplitByCurves(const CPointList& polyline, const std::vector<CPointList>& curves, int u) {
    std::vector<CPointList> pieces{polyline};
    // Runs parallel to the pieces: the extent at an index belongs to the piece at that index, so
    // both lists must change together.
    std::vector<CRect> extents{WideExtent(polyline)};
    for (const CPointList& curve : curves) {
        const CRect curveExtent = WideExtent(curve);
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            CPointList& piece = pieces[k];
            if (!ExtentsMeet(extents[k], curveExtent)) continue;
            CPointList hits;
            if (IntersectPolylines(piece, curve, hits) <= 0 || hits.IsEmpty()) continue;
            const CPoint at = hits.GetHead();
            CPointList before, after;
            PolylineStartToPoint(u, piece, at.x, at.y, before);
            PolylinePointToEnd(u, piece, at.x, at.y, after);
            // A cut that would leave a part of 1 mm or less is dropped, and the piece stays whole.
            if (PolylineLength(before) > u && PolylineLength(after) > u) {
                // The near part takes the old place and the far part goes to the end, so pieces
                // need not follow the line's order. Cuts at 70 and then at 30 on a length of 100
                // give 0-30, 70-100, 30-70. The reference to the piece must not be used after the
                // push_back, which may move the vector's contents.
                piece = before;
                extents[k] = WideExtent(before);
                extents.push_back(WideExtent(after));
                pieces.push_back(std::move(after));
            }
            // The curve is finished after the first piece it hits, even when that cut was dropped
            // as too short.
            break;
        }
    }
    return pieces;
}

namespace {

int TouchesStrip(CPointList polyline, const CDesignPleatStrip& strip, bool first, int u) {
    RemoveDuplicatePointsOpen(polyline);
    if (polyline.GetCount() < 2) return 0;
    const double limit = 0.1 * u;
    const CPoint ends[2] = {polyline.GetHead(), polyline.GetTail()};
    auto touches = [&](const CPoint& p) { return Near(ends[0], p, limit) || Near(ends[1], p, limit); };
    // The first strip is tested at the starts of its edge pieces and the last at their far ends,
    // the outer corners of the region.
    for (const CPointList* part : {&strip.m_UpperPart.m_Polyline, &strip.m_LowerPart.m_Polyline})
        if (part->GetCount() >= 2 && touches(first ? part->GetHead() : part->GetTail())) return 1;
    // Lines the strip already carries count too, at either end, so a chain of lines follows its
    // first member if the elements come in that order. Design points are passed over, having one
    // point only.
    for (const CPleatOperationPart& part : strip.m_OperationParts)
        if (part.m_Polyline.GetCount() >= 2 && (touches(part.m_Polyline.GetHead()) || touches(part.m_Polyline.GetTail())))
            return 1;
    return 0;
}

// The strip's outline as a first test of what lies in it.
CPointList StripOutline(const std::vector<CDesignPleatStrip>& strips, std::size_t i) {
    const CDesignPleatStrip& s = strips[i];
    CPointList out;
    // An empty outline makes the caller's inside test answer -1.
    if (s.m_UpperPart.m_Polyline.IsEmpty() && s.m_LowerPart.m_Polyline.IsEmpty()) return out;
    auto append = [&](const CPointList& list) {
        for (POSITION pos = list.GetHeadPosition(); pos;) out.AddTail(list.GetNext(pos));
    };
    if (s.m_UpperPart.m_Polyline.GetCount() >= 2) append(s.m_UpperPart.m_Polyline);
    else out.AddTail(s.m_UpperEnd);
    if (s.m_CutLine.m_Polyline.GetCount() >= 2) append(s.m_CutLine.m_Polyline);
    else if (i > 0 && strips[i - 1].m_CutLine.m_Polyline.GetCount() >= 2) append(strips[i - 1].m_CutLine.m_Polyline);
    if (s.m_LowerPart.m_Polyline.GetCount() >= 2) append(s.m_LowerPart.m_Polyline);
    else out.AddTail(s.m_LowerEnd);
    RemoveDuplicatePointsOpen(out);
    // The head is copied first, so the list is not handed a reference to its own element while it
    // grows.
    if (out.GetCount() > 1 && out.GetHead() != out.GetTail()) out.AddTail(CPoint(out.GetHead()));
    return out;
}

}  // namespace

int TouchesFirstStrip(CPointList polyline, const CDesignPleatStrip& strip, int u) {
    return TouchesStrip(std::move(polyline), strip, true, u);
}

int TouchesLastStrip(CPointList polyline, const CDesignPleatStrip& strip, int u) {
    return TouchesStrip(std::move(polyline), strip, false, u);
}

void AssignOperationLines(std::vector<CDesignPleatStrip>& strips, const std::vector<CGDPPrimitive*>& elements,
                          const CPointList& upperEdge, const CPointList& lowerEdge, int size, int u) {
    if (strips.empty() || elements.empty()) return;
    std::vector<CPoint> centres;
    std::vector<CPointList> outlines;
    std::vector<CRect> extents;
    for (std::size_t i = 0; i < strips.size(); ++i) {
        centres.push_back(StripCentre(strips[i]));
        outlines.push_back(StripOutline(strips, i));
        extents.push_back(WideExtent(outlines.back()));
    }
    // PointInPolygon's answer for the strip's outline, -1 at once outside its extent.
    auto inOutline = [&](const CPoint& q, std::size_t i) {
        if (outlines[i].GetCount() < 3 || !extents[i].PtInRect(q)) return -1;
        return PointInPolygon(q, outlines[i]);
    };
    // The two edges come before the cuts, so a line is divided at the region's border first.
    std::vector<CPointList> curves{upperEdge, lowerEdge};
    for (const CDesignPleatStrip& s : strips)
        if (s.m_CutLine.m_Polyline.GetCount() >= 2) curves.push_back(s.m_CutLine.m_Polyline);
    CDesignPleatStrip& first = strips.front();
    CDesignPleatStrip& last = strips.back();
    // A place inside no outline goes by the side of the strip's own cut, else
    // to the nearer end strip.
    auto bySide = [&](const CPoint& q) -> CDesignPleatStrip& {
        for (std::size_t i = 0; i < strips.size(); ++i) {
            const CDesignPleatStrip& s = strips[i];
            if (SameSideOfLine(q.x, q.y, centres[i].x, centres[i].y, s.m_UpperEnd.x, s.m_UpperEnd.y, s.m_LowerEnd.x,
                               s.m_LowerEnd.y))
                return strips[i];
        }
        return LineDistance(q, first.m_UpperEnd, first.m_LowerEnd) < LineDistance(q, last.m_UpperEnd, last.m_LowerEnd)
                   ? first
                   : last;
    };
    struct CPending {
        CGDPPrimitive* element;
        CPointList piece;
    };
    std::vector<CPending> pending;
    for (CGDPPrimitive* element : elements) {
        if (!element) continue;
        if (auto* point = dynamic_cast<CGDPPoint*>(element)) {
            // A point without a position in this size is left out.
            if (size < 0 || size >= point->GetPosCount()) continue;
            const CPoint q = point->GetPos(size);
            CDesignPleatStrip* to = nullptr;
            // An answer of 0 is enough for a design point, while line pieces below need exactly 1.
            // The first strip that accepts wins, so each point goes to one strip only.
            for (std::size_t i = 0; i < strips.size() && !to; ++i)
                if (inOutline(q, i) >= 0) to = &strips[i];
            if (!to) to = &bySide(q);
            to->m_OperationParts.push_back({element, CPointList{q}});
        } else if (auto* line = dynamic_cast<CGDPLine*>(element)) {
            const CPointList p = LinePolyline(line, size);
            const std::vector<CPointList> pieces = SplitByCurves(p, curves, u);
            // An uncut line that starts from an outer corner, or from a line already taken, goes
            // whole to the end strip, even if it lies outside the region.
            if (pieces.size() == 1 && TouchesFirstStrip(p, first, u)) {
                first.m_OperationParts.push_back({element, p});
            } else if (pieces.size() == 1 && TouchesLastStrip(p, last, u)) {
                last.m_OperationParts.push_back({element, p});
            } else {
                // Pieces wait until all elements have been seen. Added at once, they would count
                // in the touch tests of later lines and could draw these into an end strip.
                for (const CPointList& piece : pieces)
                    if (piece.GetCount() >= 2) pending.push_back({element, piece});
            }
        }
    }
    const double limit = 0.1 * u;
    for (const CPending& item : pending) {
        const CPoint h = item.piece.GetHead(), t = item.piece.GetTail();
        CPoint m;
        // The middle of the piece decides, because its ends may lie on a cut that two strips
        // share. A piece 80 long is tested at 40.
        PointAtDistanceFromPos(item.piece, item.piece.GetHeadPosition(), ExactLength(item.piece) / 2.0, m);
        auto endNear = [&](const CPoint& p) { return Near(h, p, limit) || Near(t, p, limit); };
        CDesignPleatStrip* to = nullptr;
        for (std::size_t i = 0; i < strips.size() && !to; ++i)
            if (inOutline(m, i) == 1) to = &strips[i];
        const CPointList& fu = first.m_UpperPart.m_Polyline;
        const CPointList& fl = first.m_LowerPart.m_Polyline;
        const CPointList& lu = last.m_UpperPart.m_Polyline;
        const CPointList& ll = last.m_LowerPart.m_Polyline;
        // These tests run only when no outline holds the middle: first the region's corners on the
        // fixed side, then those on the far side, and last the side of the cuts, which always
        // yields a strip.
        if (!to && fu.GetCount() >= 2 && endNear(fu.GetHead())) to = &first;
        if (!to && fl.GetCount() >= 2 && endNear(fl.GetHead())) to = &first;
        if (!to && lu.GetCount() >= 2 && endNear(lu.GetTail())) to = &last;
        if (!to && ll.GetCount() >= 2 && endNear(ll.GetTail())) to = &last;
        if (!to) to = &bySide(m);
        to->m_OperationParts.push_back({item.element, item.piece});
    }
}

}  // namespace designpleat
