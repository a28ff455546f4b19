/*
 * Offsets border segments and assistant curves in the sizes other than the base and fits their
 * design points to the new shapes. SplitIntoSegments cuts a primitive into records with one
 * polyline and one distance per size; GradeBorder and GradeCurve then offset the flagged records,
 * make neighbouring ends meet and write the result back through UpdateSegmentPoints. The polylines
 * are working shapes: nothing moves in the model until that last step. The base size is the
 * reference throughout, and its polylines are neither offset nor joined. ReattachCurveEnds belongs
 * after GradeBorder, as it lets other curves follow the moved border.
 */
#include "tools/grading/ParallelGradeGeometry.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "model/edit/ElementUpdate.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GLengthRecord.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "tools/SeamLineFollow.h"
#include "tools/TKSTool.h"
#include "tools/grading/PointCopies.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace {

// For these kinds the polyline returns to its first point, so the last design point is an inner
// point and not the end of the shape.
bool IsClosedKind(int type) { return type == SEG_CLOSED_SPLINE || type == SEG_POLYGON || type == SEG_CIRCLE; }

CGPattern* PieceOf(const CParallelGradeSegment& segment) {
    if (segment.m_pBorder) return segment.m_pBorder->GetPattern();
    return segment.m_pCurve ? segment.m_pCurve->GetPattern() : nullptr;
}

CGStyle* StyleOf(const CGPattern* piece) { return piece ? piece->GetStyle() : nullptr; }

// Falls back to 100 when there is no style or its value is not positive, so the tolerances and
// step lengths derived from it are never zero.
int UnitsOf(const CGStyle* style) { return style && style->GetUnitsPerMM() > 0 ? style->GetUnitsPerMM() : 100; }

double Length(const CPointList& list) {
    double exact = 0.0;
    PolylineLengthEx(list, exact);
    return exact;
}

// Converting to double before subtracting keeps distant integer coordinates from overflowing.
double Distance(CPoint a, CPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// The point at a distance from the start of the list (clamped to its length).
CPoint AtLength(const CPointList& list, double at) {
    CPoint out = list.GetHead();
    POSITION a = nullptr, v = nullptr, e = nullptr;
    PointAtDistanceFromEnds(list, std::clamp(at, 0.0, Length(list)), out, a, v, e);
    return out;
}

// Needs at least one candidate; of equally near points the first one wins.
CPoint NearestTo(const CPointList& candidates, CPoint to) {
    CPoint best = candidates.GetHead();
    for (const CPoint& p : candidates)
        if (Distance(p, to) < Distance(best, to)) best = p;
    return best;
}

// The design points of the segment, first to last.
std::vector<CGDPPoint*> SegmentPoints(const CParallelGradeSegment& segment) {
    // Null points are kept, so that index j here means the same control point or node as in
    // GradingFlag.
    std::vector<CGDPPoint*> out;
    if (segment.m_pBorder)
        for (CGPCtrlPoint* cp : segment.m_CtrlPoints) out.push_back(cp->m_pPoint);
    else
        for (CGDCtrlPoint* node : segment.m_Nodes) out.push_back(node->m_pPoint);
    return out;
}

int GradingFlag(const CParallelGradeSegment& segment, std::size_t j) {
    if (segment.m_pBorder) return j < segment.m_CtrlPoints.size() ? segment.m_CtrlPoints[j]->m_bGrading : 0;
    return j < segment.m_Nodes.size() ? segment.m_Nodes[j]->m_nGrading : 0;
}

// Compares exactly, without a tolerance.
bool IsVertexOf(const CPointList& list, CPoint p) {
    for (const CPoint& q : list)
        if (q == p) return true;
    return false;
}

// The size's shape offset from the base shape by the size's distance (0: the base shape).
void OffsetSegment(CParallelGradeSegment& segment, int size, int base, double tolerance) {
    // The sign selects the side and the absolute value the width: -300 offsets by 300 with side
    // flag 0. Both ends get the same width, so the result is parallel and not tapered.
    const int d = segment.m_Distances[static_cast<std::size_t>(size)];
    CPointList& shape = segment.m_Polylines[static_cast<std::size_t>(size)];
    // A graded record with distance 0 in a size takes the base shape there, which replaces
    // whatever difference that size had before.
    if (d == 0) {
        BuildSegmentShape(segment, base, &shape);
        return;
    }
    // Offsets start from a copy of the base polyline, so each size is measured from the base and
    // not from its own earlier shape.
    CPointList work = segment.m_Polylines[static_cast<std::size_t>(base)];
    OffsetPolylineTapered(work, std::abs(d), std::abs(d), d > 0 ? 1 : 0, shape, tolerance);
}

bool IsGraded(const CParallelGradeSegments& segments, std::size_t i) { return segments[i].m_bGraded != 0; }

// Whether the record or a neighbour (wrapping round only when asked) is graded.
bool IsChanged(const CParallelGradeSegments& segments, std::size_t i, bool wrap) {
    // Neighbours count because joining may trim or extend them although they have no distance of
    // their own. With wrap and four records, record 0 looks back to (0 + 4 - 1) % 4 = 3.
    const std::size_t m = segments.size();
    if (IsGraded(segments, i)) return true;
    if ((wrap || i > 0) && IsGraded(segments, (i + m - 1) % m)) return true;
    return (wrap || i + 1 < m) && IsGraded(segments, (i + 1) % m);
}

// Joins every record to its neighbours in every size but the base, pass
// after pass until nothing changes; at most 2 x records + 2 passes, so that a
// join that keeps moving an end cannot run on. A size whose ends stay apart
// keeps its shapes.
void JoinAll(CParallelGradeSegments& segments, int sizes, int base, int u, bool wrap) {
    const std::size_t m = segments.size();
    // A lone record has no neighbour to meet.
    if (m < 2) return;
    // Four records allow 10 passes. Joining one end can shift a shape that was already joined at
    // its other end, so a single pass may not be enough.
    const std::size_t maxPasses = 2 * m + 2;
    for (int s = 0; s < sizes; ++s) {
        if (s == base) continue;
        const auto k = static_cast<std::size_t>(s);
        for (std::size_t pass = 0; pass < maxPasses; ++pass) {
            int changed = 0;
            for (std::size_t i = 0; i < m; ++i) {
                if (wrap || i > 0)
                    changed |= JoinSegmentEnds(segments[(i + m - 1) % m].m_Polylines[k], segments[i].m_Polylines[k], u);
                if (wrap || i + 1 < m)
                    changed |= JoinSegmentEnds(segments[i].m_Polylines[k], segments[(i + 1) % m].m_Polylines[k], u);
            }
            // Ends that meet report no change, so a size normally leaves the loop here and not at
            // the limit.
            if (!changed) break;
        }
    }
}

void OffsetAll(CParallelGradeSegments& segments, int sizes, int base, int u) {
    for (CParallelGradeSegment& segment : segments) {
        // Distances stored in a record that is not flagged have no effect.
        if (!segment.m_bGraded) continue;
        // The tolerance is a tenth of a millimetre, the same gap that JoinSegmentEnds accepts as
        // closed.
        for (int s = 0; s < sizes; ++s)
            if (s != base) OffsetSegment(segment, s, base, u * 0.1);
    }
}

// The direction of the bisector of the corner of the base shape at p.
bool CornerBisector(const CPointList& shape, CPoint p, int u, CPoint* towards) {
    CPoint a1, a2;
    // Samples the shape one millimetre before and after p, extending it past its ends if needed.
    // Without both samples there is no bisector.
    if (!PointAtDistanceOnOpenExtend(u, shape, p.x, p.y, -u, a1)) return false;
    if (!PointAtDistanceOnOpenExtend(u, shape, p.x, p.y, u, a2)) return false;
    const double l1 = Distance(a1, p), l2 = Distance(a2, p);
    if (l1 <= 0.0 || l2 <= 0.0) return false;
    // Adding the two unit vectors gives the bisector. With p = (0, 0), samples (100, 0) and (0,
    // 100) and u = 100 the sum is (1, 1), and scaled to length 100 the result rounds to (71, 71).
    double bx = (a1.x - p.x) / l1 + (a2.x - p.x) / l2, by = (a1.y - p.y) / l1 + (a2.y - p.y) / l2;
    // A straight run: the bisector is the normal.
    if (std::hypot(bx, by) < 1e-9) {
        bx = -(a2.y - p.y) / l2;
        by = (a2.x - p.x) / l2;
    }
    const double scale = u / std::hypot(bx, by);
    *towards = CPoint(static_cast<int>(std::lround(p.x + bx * scale)), static_cast<int>(std::lround(p.y + by * scale)));
    // The caller draws a line through p and this point, so the two have to differ after rounding.
    return *towards != p;
}

// Keeps each inner design point at its share of the segment's length. A point 30 along a base
// shape of 120 has fraction 0.25 and lands 50 along a new shape of 200.
void UpdateProportional(const CParallelGradeSegment& segment, const std::vector<CGDPPoint*>& points, int sizes,
                        int base, int u) {
    CPointList b;
    BuildSegmentShape(segment, base, &b);
    const double total = Length(b);
    const bool closed = IsClosedKind(segment.m_nType);
    std::vector<double> fraction(points.size(), 0.0);
    for (std::size_t j = 0; j < points.size(); ++j) {
        const CPoint p = points[j]->GetPos(base);
        CPointList part;
        if (total > 0.0 && PolylineStartToPoint(u, b, p.x, p.y, part)) fraction[j] = Length(part) / total;
    }
    for (int s = 0; s < sizes; ++s) {
        if (s == base) continue;
        CPointList n = segment.m_Polylines[static_cast<std::size_t>(s)];
        RemoveDuplicatePointsOpen(n);
        // A size without a usable shape keeps its point positions.
        if (n.GetCount() < 2) continue;
        const double length = Length(n);
        for (std::size_t j = 0; j < points.size(); ++j) {
            CPoint at;
            // The ends are copied from the shape and not measured, so segments that were joined
            // share the same end coordinates.
            if (j == 0) {
                at = n.GetHead();
            } else if (j + 1 == points.size() && !closed) {
                // A closed shape ends where it starts: its last point is an
                // inner point like the others.
                at = n.GetTail();
            } else {
                // In a record that only borders on a graded one, an inner point with its own
                // grading stays put if it still lies on a vertex of the shape; the others are
                // spread again.
                if (!segment.m_bGraded && GradingFlag(segment, j) && IsVertexOf(n, points[j]->GetPos(s))) continue;
                at = AtLength(n, fraction[j] * length);
            }
            points[j]->SetPos(s, at.x, at.y);
        }
    }
}

// Places the corners of straight-sided segments. Equal offsets on both sides move a corner along
// its bisector, so the new corner is sought where the bisector of the base corner meets the new
// shape. Proportional lengths would miss it, as the sides do not grow at the same rate.
void UpdateCorners(const CParallelGradeSegment& segment, const std::vector<CGDPPoint*>& points, int sizes, int base,
                   int u) {
    const CPointList& bs = segment.m_Polylines[static_cast<std::size_t>(base)];
    const bool closed = IsClosedKind(segment.m_nType);
    const std::size_t k = points.size();
    for (int s = 0; s < sizes; ++s) {
        if (s == base) continue;
        CPointList n = segment.m_Polylines[static_cast<std::size_t>(s)];
        RemoveDuplicatePointsOpen(n);
        if (n.GetCount() < 2 || bs.GetCount() < 2) continue;
        std::vector<CPoint> placed(k);
        std::vector<bool> done(k, false);
        // Relies on at least two points, which UpdateSegmentPoints has checked. The first point is
        // placed in each case, which the search for a placed neighbour below depends on.
        placed[0] = n.GetHead();
        done[0] = true;
        if (!closed) {
            placed[k - 1] = n.GetTail();
            done[k - 1] = true;
        }
        for (std::size_t j = 1; j < k; ++j) {
            if (done[j]) continue;
            const CPoint p = points[j]->GetPos(base);
            CPoint towards;
            CPointList hits;
            // The bisector may cross the shape more than once, so the crossing nearest the base
            // corner is taken.
            if (CornerBisector(bs, p, u, &towards) && IntersectLine2PPolyline(p.x, p.y, towards.x, towards.y, n, hits) > 0 &&
                !hits.IsEmpty()) {
                placed[j] = NearestTo(hits, p);
                done[j] = true;
            }
        }
        // An inner point whose bisector misses the shape goes to its place
        // between its nearest placed neighbours.
        for (std::size_t j = 1; j < k; ++j) {
            if (done[j]) continue;
            // The walk back ends at point 0 at the latest. On a closed shape the walk forward may
            // run off the end; the polyline's tail, where the shape closes, then serves as the
            // second neighbour.
            std::size_t j0 = j - 1, j1 = j + 1;
            while (j0 > 0 && !done[j0]) --j0;
            while (j1 < k && !done[j1]) ++j1;
            const CPoint endBase = j1 < k ? points[j1]->GetPos(base) : bs.GetTail();
            const CPoint endNew = j1 < k ? placed[j1] : n.GetTail();
            const CPoint a = points[j0]->GetPos(base), p = points[j]->GetPos(base);
            CPointList basePart, before, newPart;
            // If one of the parts cannot be cut out, the point stays unplaced and keeps its
            // position in this size.
            if (!ExtractOpenPart(u, bs, a.x, a.y, endBase.x, endBase.y, basePart) ||
                !PolylineStartToPoint(u, basePart, p.x, p.y, before) ||
                !ExtractOpenPart(u, n, placed[j0].x, placed[j0].y, endNew.x, endNew.y, newPart))
                continue;
            const double whole = Length(basePart);
            // A corner 40 along a base part of 100 goes 60 along a new part of 150. A base part
            // without length puts it at the start. Once placed, it serves as a neighbour for the
            // next point.
            placed[j] = AtLength(newPart, whole > 0.0 ? Length(before) / whole * Length(newPart) : 0.0);
            done[j] = true;
        }
        for (std::size_t j = 0; j < k; ++j)
            if (done[j]) points[j]->SetPos(s, placed[j].x, placed[j].y);
    }
}

// The base-size polylines of the changed records (graded or beside a graded one).
std::vector<CPointList> ChangedShapes(const CParallelGradeSegments& segments, int base) {
    std::vector<CPointList> out;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        // Wraps round because the records come from a border, whose last segment meets its first.
        if (!IsChanged(segments, i, true)) continue;
        const CPointList& shape = segments[i].m_Polylines[static_cast<std::size_t>(base)];
        if (shape.GetCount() >= 2) out.push_back(shape);
    }
    return out;
}

}  // namespace

void BuildSegmentShape(const CParallelGradeSegment& segment, int size, CPointList* out) {
    // Cleared first, so a record with neither a border nor a curve line yields an empty shape.
    out->RemoveAll();
    if (segment.m_pBorder) {
        CCtrlPointList points;
        for (CGPCtrlPoint* cp : segment.m_CtrlPoints) points.AddTail(cp);
        segment.m_pBorder->BuildSegmentPolyline(segment.m_nType, size, points, out);
    } else if (segment.m_pCurve && segment.m_pCurve->GetLine()) {
        CGDCtrlPointList nodes;
        for (CGDCtrlPoint* node : segment.m_Nodes) nodes.AddTail(node);
        segment.m_pCurve->GetLine()->BuildSegment(segment.m_nType, size, nodes, out);
    }
    // The closing edge is added if it is missing, so that lengths and offsets include it. The
    // comparison with the head keeps it from being added twice.
    if (IsClosedKind(segment.m_nType) && out->GetCount() > 2 && out->GetHead() != out->GetTail())
        out->AddTail(out->GetHead());
}

// Cuts a border at its corners, or a curve's line at its segment ends, and measures each piece in
// each size. A null primitive, or one without a piece and style, leaves the output empty.
void SplitIntoSegments(CGPPrimitive* primitive, CParallelGradeSegments* out) {
    out->clear();
    CGStyle* style = StyleOf(primitive ? primitive->GetPattern() : nullptr);
    if (!style) return;
    auto* border = dynamic_cast<CGPCurve*>(primitive);
    auto* curve = dynamic_cast<CGAssistantCurve*>(primitive);
    if (border && (border->GetKind() & PK_MASK_BORDERS)) {
        auto add = [&](const CCtrlPointList& points, int type) {
            CParallelGradeSegment segment;
            segment.m_pBorder = border;
            for (CGPCtrlPoint* cp : points) segment.m_CtrlPoints.push_back(cp);
            segment.m_nType = type;
            out->push_back(std::move(segment));
        };
        int single = 0;
        // A shape that forms a single segment has no corner to start from, so it becomes one
        // record holding its whole point list.
        if (border->GetSingleSegmentType(&single)) {
            CCtrlPointList all;
            border->CopyCtrlPoints(&all);
            add(all, single);
        } else {
            POSITION stop = nullptr;
            POSITION pos = border->FindFirstCorner(&stop);
            CCtrlPointList points;
            // Each call fills the list and moves pos on; type 0 ends the walk.
            for (int type; (type = border->GetNextSegment(stop, &pos, &points)) != 0;) add(points, type);
        }
    } else if (curve && curve->GetLine()) {
        CGDPLine* line = curve->GetLine();
        auto add = [&](const CGDCtrlPointList& nodes, int type) {
            CParallelGradeSegment segment;
            segment.m_pCurve = curve;
            for (CGDCtrlPoint* node : nodes) segment.m_Nodes.push_back(node);
            segment.m_nType = type;
            // Curves are picked whole, so their records are flagged at once; border records wait
            // until PrepareGrading matches them with a pick.
            segment.m_bGraded = 1;
            out->push_back(std::move(segment));
        };
        int single = 0;
        if (line->GetSingleSegmentType(&single)) {
            CGDCtrlPointList all;
            line->GetNodes(&all);
            add(all, single);
        } else {
            POSITION stop = nullptr;
            POSITION pos = line->GetFirstSegmentStart(&stop);
            CGDCtrlPointList nodes;
            for (int type; (type = line->GetNextSegment(stop, &pos, &nodes)) != 0;) add(nodes, type);
        }
    }
    const int sizes = style->GetSizeCount();
    for (CParallelGradeSegment& segment : *out) {
        segment.m_Polylines.resize(static_cast<std::size_t>(sizes));
        // Taken before grading moves a point. Records that are not offset go into the joining with
        // these shapes.
        for (int s = 0; s < sizes; ++s) BuildSegmentShape(segment, s, &segment.m_Polylines[static_cast<std::size_t>(s)]);
        // Distances start at 0 in each size until SetSegmentValues fills them in.
        segment.m_Distances.assign(static_cast<std::size_t>(sizes), 0);
    }
}

// Makes the tail of a meet the head of b and returns 1 if either list changed. Four cases are
// tried in order: the lists cross and both are trimmed, a is extended onto b, b is extended back
// onto a, or both are extended to a common point. If none applies, the ends stay apart and 0 is
// returned.
int JoinSegmentEnds(CPointList& a, CPointList& b, int u) {
    // Ends that meet already (most of a border's) cost no clean-up.
    if (a.GetCount() >= 2 && b.GetCount() >= 2 && Distance(a.GetTail(), b.GetHead()) < u * 0.1) return 0;
    // Repeated points at an end would leave no direction to extend along. Removing them can
    // shorten a list, so the counts and the gap are checked again.
    RemoveDuplicatePointsOpen(a);
    RemoveDuplicatePointsOpen(b);
    if (a.GetCount() < 2 || b.GetCount() < 2) return 0;
    const CPoint ea = a.GetTail(), sb = b.GetHead();
    if (Distance(ea, sb) < u * 0.1) return 0;
    CPoint fa, fb;
    // fa lies one millimetre beyond the tail of a and fb one millimetre before the head of b,
    // which gives the directions in which the two ends continue straight.
    PointAtDistanceFromPosExtend(u, a, a.GetTailPosition(), u, fa);
    PointAtDistanceFromPosExtend(u, b, b.GetHeadPosition(), -u, fb);
    CPointList hits;
    if (IntersectPolylines(a, b, hits) > 0 && !hits.IsEmpty()) {
        // Of several crossings the one nearest a's tail is used, so as little as possible is cut
        // from that end.
        const CPoint x = NearestTo(hits, ea);
        CPointList a2, b2;
        // The parts are cut into new lists and assigned only if both succeed, so a failed cut
        // leaves a and b intact for the next case.
        if (PolylineStartToPoint(u, a, x.x, x.y, a2) && PolylinePointToEnd(u, b, x.x, x.y, b2) && a2.GetCount() >= 2 &&
            b2.GetCount() >= 2) {
            a = a2;
            b = b2;
            return 1;
        }
    }
    hits.RemoveAll();
    // Here a stops short of b: the straight continuation of a hits b, a gains the hit as its new
    // tail, and b loses what lies before it.
    if (fa != ea && IntersectRayPolyline(ea.x, ea.y, fa.x, fa.y, b, hits) > 0 && !hits.IsEmpty()) {
        const CPoint x = NearestTo(hits, ea);
        CPointList b2;
        if (PolylinePointToEnd(u, b, x.x, x.y, b2) && b2.GetCount() >= 2) {
            if (x != ea) a.AddTail(x);
            b = b2;
            return 1;
        }
    }
    hits.RemoveAll();
    // The mirrored case, in which b is carried backwards onto a and a loses what lies after the
    // hit.
    if (fb != sb && IntersectRayPolyline(sb.x, sb.y, fb.x, fb.y, a, hits) > 0 && !hits.IsEmpty()) {
        const CPoint x = NearestTo(hits, sb);
        CPointList a2;
        if (PolylineStartToPoint(u, a, x.x, x.y, a2) && a2.GetCount() >= 2) {
            a = a2;
            if (x != sb) b.AddHead(x);
            return 1;
        }
    }
    // Both ends continued straight meet ahead of both.
    const double dax = double(fa.x) - ea.x, day = double(fa.y) - ea.y;
    // Solves ea + ta * da = sb + tb * db. With ea = (0, 0), da = (100, 0), sb = (300, 200) and db
    // = (0, -100), den is -10000, ta is 3 and tb is 2, so both ends meet at (300, 0).
    const double dbx = double(fb.x) - sb.x, dby = double(fb.y) - sb.y;
    const double den = dax * dby - day * dbx;
    // Parallel directions have no single meeting point.
    if (std::abs(den) < 1e-9) return 0;
    const double ta = ((double(sb.x) - ea.x) * dby - (double(sb.y) - ea.y) * dbx) / den;
    const double tb = ((double(sb.x) - ea.x) * day - (double(sb.y) - ea.y) * dax) / den;
    if (!(ta > 0.0 && tb > 0.0)) return 0;
    const double xx = ea.x + ta * dax, xy = ea.y + ta * day;
    // Nearly parallel ends meet very far away; the limit also keeps the rounded coordinates within
    // the range of int.
    if (std::abs(xx) > 1e9 || std::abs(xy) > 1e9) return 0;
    const CPoint x(static_cast<int>(std::lround(xx)), static_cast<int>(std::lround(xy)));
    if (x != ea) a.AddTail(x);
    if (x != sb) b.AddHead(x);
    return 1;
}

// Writes the record's polylines back to its design points in the sizes other than the base.
// Offsetting and joining must be finished by then, since the first point, and on open shapes the
// last, are set to the ends of the polyline.
void UpdateSegmentPoints(const CParallelGradeSegment& segment) {
    if (!segment.m_pBorder && !segment.m_pCurve) return;
    if (segment.m_CtrlPoints.size() < 2 && segment.m_Nodes.size() < 2) return;
    CGStyle* style = StyleOf(PieceOf(segment));
    if (!style) return;
    const std::vector<CGDPPoint*> points = SegmentPoints(segment);
    // A single missing design point leaves the whole record as it is, as the helpers use each
    // entry without checking it.
    if (std::find(points.begin(), points.end(), nullptr) != points.end()) return;
    const int sizes = std::min<int>(style->GetSizeCount(), static_cast<int>(segment.m_Polylines.size()));
    const int base = style->GetBaseSizeIndex();
    if (base < 0 || base >= sizes) return;
    // Straight-sided kinds have corners to follow; the other kinds have none, so their points are
    // spread by length.
    if (segment.m_nType == SEG_STRAIGHT || segment.m_nType == SEG_POLYGON)
        UpdateCorners(segment, points, sizes, base, UnitsOf(style));
    else
        UpdateProportional(segment, points, sizes, base, UnitsOf(style));
}

namespace {

// A copy the other users switch to is a fresh point: shown and white, not in
// the look of the point it was taken from.
void LookFresh(CGDPPoint* copy) {
    copy->SetColor(RGB(255, 255, 255));
    copy->SetVisible(1);
}

}  // namespace

void GradeBorder(CGPCurve* border, CParallelGradeSegments& segments) {
    CGPattern* piece = border ? border->GetPattern() : nullptr;
    CGStyle* style = StyleOf(piece);
    if (!style || segments.empty()) return;
    const int u = UnitsOf(style), sizes = style->GetSizeCount(), base = style->GetBaseSizeIndex();
    // Lines that merely pass through the border's points keep their shapes.
    std::vector<CGPPrimitive*> primitives;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) primitives.push_back(piece->GetNextPrimitive(pos));
    // Tangent points are included, and each point is listed once, so that one used by several
    // control points is handed over a single time.
    std::vector<CGDPPoint*> shared;
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) {
        const CGPCtrlPoint* cp = border->GetNextCtrlPoint(pos);
        for (CGDPPoint* p : {cp->m_pPoint, cp->m_pStartTangent, cp->m_pEndTangent})
            if (p && std::find(shared.begin(), shared.end(), p) == shared.end()) shared.push_back(p);
    }
    const std::vector<CGDPLine*> lines = PieceLines(piece);
    // Must happen before the points move, or the passing lines would move with them.
    for (CGDPPoint* p : shared)
        if (CGDPPoint* copy = GivePassingLinesOwnCopy(piece, p, lines, primitives)) LookFresh(copy);
    // Grading moves the border's points in the other sizes: its seam-line copy
    // follows them there rather than being dropped.
    CSeamLineFollower seamLine;
    // Captures the seam line while the border still has its old shape; Follow comes last, once the
    // border has been updated.
    seamLine.Capture(border);
    OffsetAll(segments, sizes, base, u);
    // A border is a closed loop, so its last segment is joined to its first as well.
    JoinAll(segments, sizes, base, u, true);
    // Neighbours of graded records are written too, because joining may have trimmed or extended
    // them.
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (IsChanged(segments, i, true)) UpdateSegmentPoints(segments[i]);
    if (seamLine.NotifyFlag(border)) piece->RemoveAttachedItems(border);
    border->SetModified(-1);
    piece->UpdatePrimitive(border, 1);
    seamLine.Follow();
}

void GradeCurve(CGAssistantCurve* curve, CParallelGradeSegments& segments) {
    CGPattern* piece = curve ? curve->GetPattern() : nullptr;
    CGStyle* style = StyleOf(piece);
    CGDPLine* line = curve ? curve->GetLine() : nullptr;
    if (!style || !line || segments.empty()) return;
    const int u = UnitsOf(style), sizes = style->GetSizeCount(), base = style->GetBaseSizeIndex();
    // The line's points become this curve's alone: every other user takes a
    // copy. A point nothing else uses is not copied.
    std::vector<CGDPPoint*> own;
    // Lists each node point and tangent point once, so that no point is copied twice in the loop
    // below.
    for (POSITION pos = line->GetFirstNodePosition(); pos;) {
        const CGDCtrlPoint* node = line->GetNextNode(pos);
        for (CGDPPoint* p : {node->m_pPoint, node->m_pStartTangent, node->m_pEndTangent})
            if (p && std::find(own.begin(), own.end(), p) == own.end()) own.push_back(p);
    }
    for (CGDPPoint* p : own) {
        CGDPPoint* copy = CloneDesignPoint(piece, p);
        LookFresh(copy);
        // The piece first switches from p to the copy, then the line and the curve take p back. In
        // the end this curve holds the original and the other users hold the copy.
        piece->ReplaceCtrlPoint(p, copy);
        line->ReplaceElement(copy, p);
        curve->ReplaceElement(copy, p);
        // With no other user the copy is left without a purpose and is deleted.
        if (!piece->IsCtrlPointUsed(copy)) piece->DeleteCtrlPoint(copy);
    }
    OffsetAll(segments, sizes, base, u);
    const bool closed = line->IsClosed() != 0;
    // The free ends of an open curve have nothing to meet, so first and last record are joined
    // only on a closed line.
    JoinAll(segments, sizes, base, u, closed);
    if (segments.size() == 1) UpdateSegmentPoints(segments.front());
    else
        for (std::size_t i = 0; i < segments.size(); ++i)
            if (IsChanged(segments, i, closed)) UpdateSegmentPoints(segments[i]);
    line->MarkChanged(-1);
    piece->UpdateCtrlPointInSize(-1, line);
    // Length records that refer to this line hold values from before the grading and are worked
    // out again after the points have moved.
    for (POSITION pos = style->GetFirstLengthRecordPosition(); pos;)
        if (CGLengthRecord* record = style->GetNextLengthRecord(pos); record->RefersToElement(line))
            record->Recalculate();
}

// Lets assistant curves that end on a changed part of the border follow it in the other sizes. The
// border's own points must have been moved first.
void ReattachCurveEnds(CGPCurve* border, const CParallelGradeSegments& segments,
                       const std::vector<CGAssistantCurve*>& graded) {
    CGPattern* piece = border ? border->GetPattern() : nullptr;
    CGStyle* style = StyleOf(piece);
    if (!style || segments.empty()) return;
    const int base = style->GetBaseSizeIndex(), u = UnitsOf(style);
    std::vector<CGAssistantCurve*> candidates;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        auto* curve = dynamic_cast<CGAssistantCurve*>(piece->GetNextPrimitive(pos));
        // Curves graded in the same run are left out, because GradeCurve offsets them as a whole.
        if (curve && curve->GetLine() && piece->IsInSize(base, curve) &&
            std::find(graded.begin(), graded.end(), curve) == graded.end())
            candidates.push_back(curve);
    }
    if (candidates.empty()) return;
    // Contact is tested in the base size, where grading moves nothing, so a curve end still lies
    // where it touched the border before.
    const std::vector<CPointList> shapes = ChangedShapes(segments, base);
    // A border point has to match a vertex exactly, while a tied end may lie anywhere along the
    // shape.
    auto onShapes = [&](CPoint p, bool asVertex) {
        for (const CPointList& shape : shapes) {
            CPointList part;
            if (asVertex ? IsVertexOf(shape, p) : PolylineStartToPoint(u, shape, p.x, p.y, part) != 0) return true;
        }
        return false;
    };
    for (CGAssistantCurve* curve : candidates) {
        CGDPLine* line = curve->GetLine();
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        if (nodes.GetCount() < 2) continue;
        CAssistantEnd first, last;
        curve->GetParams(&first, &last);
        CSelItemList items;
        for (const bool atStart : {true, false}) {
            CGDCtrlPoint* node = atStart ? nodes.GetHead() : nodes.GetTail();
            CGDPPoint* point = node->m_pPoint;
            // The base position is read next, so a point that does not hold one is passed over.
            if (!point || point->GetPosCount() <= base) continue;
            const CPoint p = point->GetPos(base);
            const CAssistantEnd& end = atStart ? first : last;
            // An end follows in two cases: its design point is also a control point of this
            // border, or the end is tied to this border. In both it must touch a changed segment;
            // ends on other segments stay where they are.
            const bool onBorderPoint = border->FindCtrlPointByPoint(point) && onShapes(p, true);
            const bool tied = end.m_pPrimitive == border && onShapes(p, false);
            if (!onBorderPoint && !tied) continue;
            // A curve that starts and ends in the same design point would otherwise have it graded
            // twice.
            if (std::any_of(items.begin(), items.end(), [&](const CSelItem& item) { return item.m_pPoint == point; }))
                continue;
            border->GradePointAlongCurve(base, point);
            items.push_back(CSelItem{point, curve, nullptr, node, line, base});
        }
        // Both ends go into one update, so the curve is rebuilt once with its two ends already in
        // place.
        if (!items.empty()) UpdateElementInSize(-1, curve, items);
    }
}
