/*
 * Works out where pleat lines and marks fall on a piece and how the piece looks once its through
 * pleats are opened. Line places come from dividing a border stretch evenly, and marks from
 * crossing one pleat side with the other. For the opened piece, each line splits the border into a
 * far and a near part as seen from a fixed point, the parts are cut down to strips between
 * neighbouring lines, and the strips are moved apart pleat by pleat. The lines must be ordered
 * outwards from the fixed point.
 */
#include "geometry/PleatPreview.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"

#include <cmath>

namespace {

constexpr double kMarkAngle = 1.134464;  // 65 degrees

// The polyline's direction at p: the vertex at least one millimetre further on,
// turned about p by the angle of the given sine and cosine. 0 when p is not on
// the polyline or nothing follows it.
int TurnedDirection(int unitsPerMm, const CPointList& poly, const CPoint& p, double sine, double cosine,
                    CPoint& out) {
    CPoint v;
    VertexAtDistanceOnOpen(poly, p.x, p.y, unitsPerMm, v);
    // A point equal to p has no direction to turn, so out is left unset and the caller has to fall
    // back.
    if (v == p) return 0;
    RotatePointInPlace(v, p, sine, cosine);
    out = v;
    return 1;
}

}  // namespace

std::vector<PleatLinePlace> OneSidedPleatLinePlaces(int unitsPerMm, const CPointList& segment, int count, int length,
                                                    const CPointList& border, int* spacingOut) {
    std::vector<PleatLinePlace> places;
    // Dividing by count + 1 leaves the same gap before the first line and after the last: 1000
    // units and 3 lines give places at 250, 500 and 750.
    const double spacing = count > 0 ? ExactPolylineLength(segment) / (count + 1) : 0.0;
    // A negative length asks for lines as long as their spacing. Only this and the reported
    // spacing are cut to whole units; the places use the exact value, so no error builds up.
    const int r = length < 0 ? static_cast<int>(spacing) : length;
    if (spacingOut) *spacingOut = static_cast<int>(spacing);
    if (segment.GetCount() < 2) return places;
    for (int i = 1; i <= count; ++i) {
        CPoint q, normal;
        // A place that cannot be found is skipped, so the result may hold fewer than count
        // entries.
        if (!PointAtDistanceFromPos(segment, segment.GetHeadPosition(), i * spacing, q)) continue;
        if (!TurnedDirection(unitsPerMm, segment, q, 1.0, 0.0, normal)) continue;
        CPoint a = q, b = q;
        // Sine 1 and cosine 0 made normal a quarter turn from the segment, so the line through q
        // meets the circle about q at two opposite points, one on each side of the segment.
        IntersectLine2PCirclePt(q, normal, q.x, q.y, r, a, b);
        // The side is judged one millimetre from the segment rather than at a, because a long line
        // may run out across the far side of the piece although it starts inward.
        const CPoint probe = PointTowards(q, a, unitsPerMm);
        places.push_back({q, IsPointInPolygonOrOn(probe.x, probe.y, border) ? a : b});
    }
    return places;
}

std::vector<PleatLinePlace> ThroughPleatLinePlaces(const CPointList& upper, const CPointList& lower, int count) {
    std::vector<PleatLinePlace> places;
    if (count <= 0 || upper.GetCount() < 2 || lower.GetCount() < 2) return places;
    const double s1 = ExactPolylineLength(upper) / (count + 1), s2 = ExactPolylineLength(lower) / (count + 1);
    std::vector<CPoint> starts, ends;
    for (int i = 1; i <= count; ++i) {
        CPoint p;
        if (PointAtDistanceFromPos(upper, upper.GetHeadPosition(), i * s1, p)) starts.push_back(p);
        // The lower stretch is walked back from its tail, so pairs do not cross when the two
        // stretches run in opposite senses, as they do along one border. With lengths 900 and 600
        // and two lines, 300 from the upper head pairs with 200 before the lower tail.
        if (PointAtDistanceFromPos(lower, lower.GetTailPosition(), -i * s2, p)) ends.push_back(p);
    }
    for (std::size_t i = 0; i < starts.size() && i < ends.size(); ++i) places.push_back({starts[i], ends[i]});
    return places;
}

std::array<CPointList, 3> KnifePleatMarks(int unitsPerMm, const CPointList& sideA, const CPointList& sideB,
                                          int startOffset, int spacing, int otherSide) {
    std::array<CPointList, 3> marks;
    if (sideA.GetCount() < 2 || sideB.GetCount() < 2) return marks;
    const double angle = otherSide ? kMarkAngle : -kMarkAngle;
    for (int k = 0; k < 3; ++k) {
        // An offset of 50 and a spacing of 100 put the marks at 50, 150 and 250 along side A.
        const double d = startOffset + static_cast<double>(k) * spacing;
        CPoint r, direction, end;
        PointAtDistanceFromPos(sideA, sideA.GetHeadPosition(), d, r);
        CPointList hits;
        if (TurnedDirection(unitsPerMm, sideA, r, std::sin(angle), std::cos(angle), direction) &&
            IntersectLine2PPolyline(r.x, r.y, direction.x, direction.y, sideB, hits) > 0) {
            end = hits.GetHead();
        } else {
            // With no slanted crossing the mark joins equal distances on both sides, which relies
            // on the two sides starting at the same end of the pleat.
            PointAtDistanceFromPos(sideB, sideB.GetHeadPosition(), d, end);
        }
        marks[static_cast<std::size_t>(k)].AddTail(r);
        marks[static_cast<std::size_t>(k)].AddTail(end);
    }
    return marks;
}

int ThroughPleatFarPart(int unitsPerMm, const CPointList& border, const CPointList& line, const CPoint& fixedPoint,
                        CPointList& far, CPointList& near, int* forwardIsFar) {
    const CPoint a = line.GetHead(), b = line.GetTail();
    CPointList forward, backward;
    if (!ExtractClosedPartForward(unitsPerMm, border, a.x, a.y, b.x, b.y, forward) ||
        !ExtractClosedPartBackward(unitsPerMm, border, a.x, a.y, b.x, b.y, backward))
        return 0;
    // A part whose middle the fixed point sees across the line lies beyond it.
    const std::vector<CPoint> f = ListToVector(forward);
    // The middle is taken by point count, not by length. A forward part of two points is just the
    // straight run between the line's ends, so it is never the far one. Only the forward part is
    // tested; the backward part takes the other role.
    const bool forwardFar = f.size() > 2 && !LineMissesSegment(fixedPoint, f[f.size() / 2], a, b);
    far = forwardFar ? forward : backward;
    near = forwardFar ? backward : forward;
    if (forwardIsFar) *forwardIsFar = forwardFar ? 1 : 0;
    return 1;
}

namespace {

int FarBorderPart(int unitsPerMm, const CPointList& border, const CPointList& line, const CPoint& fixedPoint,
                  CPointList& far, CPointList& near) {
    return ThroughPleatFarPart(unitsPerMm, border, line, fixedPoint, far, near, nullptr);
}

// The open polyline closed back to its first point along the line, walked from
// the line's last point to its first.
CPointList ClosedByLine(CPointList part, const CPointList& line) {
    // Both border parts run from the line's first point to its last, so walking the line backwards
    // closes the loop. The shared end points then appear twice, which the next step clears up.
    for (POSITION p = line.GetTailPosition(); p;) part.AddTail(line.GetPrev(p));
    RemoveDuplicatePoints(part);
    return part;
}

// The part beyond `line` with the stretch beyond `farther` cut off along it.
CPointList BetweenLines(int unitsPerMm, const CPointList& far, const CPointList& farther) {
    const CPoint head = far.GetHead();
    CPointList toA, toB;
    ExtractOpenPart(unitsPerMm, far, head.x, head.y, farther.GetHead().x, farther.GetHead().y, toA);
    ExtractOpenPart(unitsPerMm, far, head.x, head.y, farther.GetTail().x, farther.GetTail().y, toB);
    // The end of the farther line met first along the part starts the cut.
    const bool aFirst = ExactPolylineLength(toA) <= ExactPolylineLength(toB);
    CPointList out = aFirst ? toA : toB;
    if (aFirst) {
        for (const CPoint& p : farther) out.AddTail(p);
    } else {
        for (POSITION p = farther.GetTailPosition(); p;) out.AddTail(farther.GetPrev(p));
    }
    // The border is taken up again at the farther line's other end, so the stretch between its two
    // ends is replaced by the line itself.
    const CPoint resume = aFirst ? farther.GetTail() : farther.GetHead();
    CPointList rest;
    ExtractOpenPart(unitsPerMm, far, resume.x, resume.y, far.GetTail().x, far.GetTail().y, rest);
    for (const CPoint& p : rest) out.AddTail(p);
    RemoveDuplicatePointsOpen(out);
    return out;
}

}  // namespace

ThroughPleatPreview BuildThroughPleatPreview(int unitsPerMm, const CPointList& border,
                                             const std::vector<CPointList>& lines, int upperFirst, int c, int d,
                                             const CPoint& fixedPoint) {
    ThroughPleatPreview preview;
    const std::size_t n = lines.size();
    if (n == 0) return preview;
    std::vector<CPointList> far(n), near(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Leaving here returns an empty preview, since no region or pleat has been stored yet.
        if (lines[i].GetCount() < 2 || !FarBorderPart(unitsPerMm, border, lines[i], fixedPoint, far[i], near[i]))
            return preview;
    }
    // Region 0 holds the near part of the first line and is never moved. Region i + 1 lies just
    // beyond line i, so n lines give n + 1 regions.
    preview.regions.push_back(ClosedByLine(near[0], lines[0]));
    for (std::size_t i = 0; i < n; ++i)
        preview.regions.push_back(ClosedByLine(i + 1 < n ? BetweenLines(unitsPerMm, far[i], lines[i + 1]) : far[i],
                                               lines[i]));
    preview.pleats.resize(n);
    // The outermost pleat comes first because each motion is worked out from a line still in its
    // flat place. Taking pleat h later carries everything beyond it, already opened, along as one
    // body; with three lines the last region gets the motions of pleats 2, 1 and 0 in that order.
    // Testing before the decrement lets the unsigned index stop after 0.
    for (std::size_t h = n; h-- > 0;) {
        ComputeThroughEdge(unitsPerMm, lines[h], upperFirst, c, d, fixedPoint, preview.pleats[h]);
        const PleatMotion motion = RigidMotion(preview.pleats[h].sideA, preview.pleats[h].sideB);
        for (std::size_t l = h + 1; l <= n; ++l) ApplyPleatMotion(motion, preview.regions[l], preview.regions[l]);
        // Pleats already laid further out move with their regions, all four lists together, so
        // they stay on the region edges.
        for (std::size_t l = h + 1; l < n; ++l) {
            PleatEdges& e = preview.pleats[l];
            for (CPointList* p : {&e.sideA, &e.sideB, &e.fold, &e.points}) ApplyPleatMotion(motion, *p, *p);
        }
    }
    return preview;
}
