// The pleat tool's constructions: the pleat lines ordered and turned before
// the dialog, and after OK the through pleats (the piece opened at every line
// in every size, the part beyond each line turned onto the line's mirror) or
// the one-sided pleats (the border marked where the pleat edges meet it), each
// pleat bound to four design points and the pleat line's design line.
#include "tools/pleats/Pleat.h"

#include "geometry/PleatPreview.h"
#include "geometry/PointInPolygon.h"
#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/edit/HolesOnSplitLines.h"
#include "model/kinds/GBoxPleat.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GKnifePleat.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPattern.h"
#include "tooldialogs/PleatAttr.h"
#include "settings/ViewSettings.h"
#include "tools/darts/SmoothDartPleat.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace {

constexpr COLORREF kNewPointColour = 0xFFFFFF;
constexpr int kCursorSmooth = 850;

double Dist(CPoint a, CPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// Where p falls along the polyline, as the arc length to its nearest foot.
double ArcParameter(const CPointList& polyline, CPoint p) {
    const std::vector<CPoint> v = PointListToVector(polyline);
    double best = DBL_MAX, at = 0.0, run = 0.0;
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
        const double dx = double(v[i + 1].x) - v[i].x, dy = double(v[i + 1].y) - v[i].y;
        const double len = std::hypot(dx, dy);
        double t = len > 0 ? ((p.x - double(v[i].x)) * dx + (p.y - double(v[i].y)) * dy) / (len * len) : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const double d = std::hypot(v[i].x + t * dx - p.x, v[i].y + t * dy - p.y);
        if (d < best) best = d, at = run + t * len;
        run += len;
    }
    return at;
}

CGDPPoint* NewPoint(CGPattern* piece, CPoint at) {
    auto* point = new CGDPPoint(piece, kNewPointColour, 1);
    point->SetPos(-1, at.x, at.y);
    piece->AddCtrlPoint(point);
    return point;
}

CGPCtrlPoint* NewBorderCtrlPoint(CGPCurve* border, int grading, CGDPPoint* point, int type) {
    auto* cp = new CGPCtrlPoint(border);
    cp->m_nType = type;
    cp->m_bGrading = grading;
    cp->m_pPoint = point;
    return cp;
}

// Where a point lies on the border in a size: the control point there (within
// the tolerance), else the control point it follows along its segment.
struct CBorderSpot {
    CGPCtrlPoint* at = nullptr;
    CGPCtrlPoint* before = nullptr;
    CPoint hit{0, 0};
};

bool LocateOnBorder(CGPCurve* border, int size, CPoint p, double tol, CBorderSpot* out) {
    CGPCtrlPoint *start = nullptr, *end = nullptr;
    double d = 0.0;
    int type = 0;
    CCtrlPointList segment;
    *out = CBorderSpot();
    if (!border->PickSegment(size, p.x, p.y, tol, &start, &end, &out->hit, &d, &type, &segment) || !start) return false;
    CPointList polyline;
    border->BuildSegmentPolyline(type, size, segment, &polyline);
    const double here = ArcParameter(polyline, out->hit);
    out->before = start;
    for (CGPCtrlPoint* cp : segment) {
        if (!cp->m_pPoint) continue;
        const CPoint q = cp->m_pPoint->GetPos(size);
        if (Dist(q, out->hit) <= tol) {
            out->at = cp;
            break;
        }
        if (cp != end && ArcParameter(polyline, q) < here) out->before = cp;
    }
    return true;
}

// Where the ray from `from` through p meets the circle of the border's arc
// segment at p (p on the border's polyline within the tolerance in the
// size), the meeting nearest p; p itself off an arc. The polyline's points
// lie on chords, inside the arc by up to the sampling's flatness; arcs through
// such a point, which the arc is cut into, would bend away from the old one.
CPoint OntoBorderArc(CGPCurve* border, int size, CPoint from, CPoint p, double tol) {
    bool arcs = false;
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos && !arcs;)
        arcs = border->GetNextCtrlPoint(pos)->m_nType == CPT_ARC;
    if (!arcs) return p;
    CGPCtrlPoint *start = nullptr, *end = nullptr;
    CPoint hit;
    double d = 0.0;
    int type = 0;
    CCtrlPointList segment;
    if (!border->PickSegment(size, p.x, p.y, tol, &start, &end, &hit, &d, &type, &segment) || type != SEG_ARC ||
        segment.GetCount() != 3)
        return p;
    std::vector<CPoint> at;
    for (const CGPCtrlPoint* cp : segment)
        if (cp->m_pPoint) at.push_back(cp->m_pPoint->GetPos(size));
    CPoint centre;
    int radius = 0;
    if (at.size() != 3 || !CircleFrom3Points(at[0], at[1], at[2], centre, radius)) return p;
    const double r = std::abs(double(radius));
    double ux = double(p.x) - from.x, uy = double(p.y) - from.y;
    double len = std::hypot(ux, uy);
    if (len < 1.0) {  // no direction: straight out from the centre
        ux = double(p.x) - centre.x, uy = double(p.y) - centre.y, len = std::hypot(ux, uy);
        if (len < 1.0) return p;
    }
    ux /= len, uy /= len;
    // p + t u on the circle: t^2 + 2 b t + c = 0.
    const double wx = double(p.x) - centre.x, wy = double(p.y) - centre.y;
    const double bHalf = ux * wx + uy * wy, c = wx * wx + wy * wy - r * r, disc = bHalf * bHalf - c;
    if (disc < 0) return p;
    const double t1 = -bHalf - std::sqrt(disc), t2 = -bHalf + std::sqrt(disc);
    const double t = std::abs(t1) < std::abs(t2) ? t1 : t2;
    // No farther than a chord of the sampling can lie inside the arc.
    if (std::abs(t) > tol + r * (1.0 - std::cos(0.035))) return p;
    return CPoint(static_cast<int>(std::lround(p.x + t * ux)), static_cast<int>(std::lround(p.y + t * uy)));
}

// The ends of a pleat line that lie on an arc of the border moved along the
// line onto the arc's circle, in every size.
void EndsOntoBorderArcs(CGPattern* piece, CGPCurve* border, CGDPLine* line, double tol) {
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    if (nodes.GetCount() < 2) return;
    bool moved = false;
    for (const bool head : {true, false}) {
        CGDPPoint* point = (head ? nodes.GetHead() : nodes.GetTail())->m_pPoint;
        if (!point) continue;
        bool here = false;
        for (int s = 0; s < piece->GetSizeListCount() && s < line->GetPolylineSlotCount(); ++s) {
            CPointList polyline;
            line->BuildSizePolyline(s, &polyline);
            if (polyline.GetCount() < 2) continue;
            const CPoint p = point->GetPos(s);
            const CPoint from = head ? polyline.GetAt(polyline.FindIndex(1))
                                     : polyline.GetAt(polyline.FindIndex(polyline.GetCount() - 2));
            const CPoint q = OntoBorderArc(border, s, from, p, tol);
            if (q == p) continue;
            point->SetPos(s, q.x, q.y);
            here = true;
        }
        if (here) piece->UpdateCtrlPoint(point);
        moved = moved || here;
    }
    if (moved) line->MarkChanged(-1);
}

// A pair of border points of types 32 then 64 (in border order) at a spot: the
// control point there takes the role given and becomes a grading point; the
// other is new. Returns the design points of the type-32 and type-64 points.
std::pair<CGDPPoint*, CGDPPoint*> InsertOpeningPair(CGPCurve* border, const CBorderSpot& spot, int existingIs32,
                                                    int notify) {
    CGPattern* piece = border->GetPattern();
    if (spot.at) {
        spot.at->m_bGrading = 1;
        CGDPPoint* other = NewPoint(piece, spot.hit);
        POSITION pos = border->FindCtrlPoint(spot.at);
        if (existingIs32) {
            spot.at->m_nType = CPT_OPENING_FIRST;
            border->InsertCtrlPointAfter(pos, NewBorderCtrlPoint(border, 1, other, CPT_OPENING_SECOND), notify);
            return {spot.at->m_pPoint, other};
        }
        spot.at->m_nType = CPT_OPENING_SECOND;
        border->InsertCtrlPointBefore(pos, NewBorderCtrlPoint(border, 1, other, CPT_OPENING_FIRST), notify);
        return {other, spot.at->m_pPoint};
    }
    CGDPPoint* first = NewPoint(piece, spot.hit);
    CGDPPoint* second = NewPoint(piece, spot.hit);
    POSITION pos = border->FindCtrlPoint(spot.before);
    pos = border->InsertCtrlPointAfter(pos, NewBorderCtrlPoint(border, 1, first, CPT_OPENING_FIRST), notify);
    border->InsertCtrlPointAfter(pos, NewBorderCtrlPoint(border, 1, second, CPT_OPENING_SECOND), notify);
    return {first, second};
}

// One border point of a type at a spot: the control point there, retyped, or a new one.
CGDPPoint* InsertOpeningPoint(CGPCurve* border, const CBorderSpot& spot, int type, int notify) {
    if (spot.at) {
        spot.at->m_nType = type;
        spot.at->m_bGrading = 1;
        return spot.at->m_pPoint;
    }
    CGDPPoint* point = NewPoint(border->GetPattern(), spot.hit);
    border->InsertCtrlPointAfter(border->FindCtrlPoint(spot.before), NewBorderCtrlPoint(border, 1, point, type), notify);
    return point;
}

CPointList BorderPolylineClosed(CGPCurve* border, int size) {
    CPointList out;
    border->GetPolyline(size, &out);
    if (out.GetCount() > 1 && out.GetHead() != out.GetTail()) out.AddTail(CPoint(out.GetHead()));
    return out;
}

// The line's nodes moved in every size so that its fixed end lands on the
// first point and its other end on the second (turned and scaled); the end
// nodes then stand on those points and their former points go when unused.
void FitLineBetweenPoints(CGDPLine* line, int fixedAtHead, CGDPPoint* first, CGDPPoint* second, int sizes) {
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    if (nodes.GetCount() < 2) return;
    CGDCtrlPoint* fixedNode = fixedAtHead ? nodes.GetHead() : nodes.GetTail();
    CGDCtrlPoint* otherNode = fixedAtHead ? nodes.GetTail() : nodes.GetHead();
    std::vector<CGDPPoint*> moved;
    for (CGDCtrlPoint* node : nodes)
        for (CGDPPoint* p : {node->m_pPoint, node->m_pStartTangent, node->m_pEndTangent})
            if (p && p != first && p != second && std::find(moved.begin(), moved.end(), p) == moved.end())
                moved.push_back(p);
    for (int s = 0; s < sizes; ++s) {
        const CPoint S = fixedNode->m_pPoint->GetPos(s), E = otherNode->m_pPoint->GetPos(s);
        const CPoint P1 = first->GetPos(s), P2 = second->GetPos(s);
        const CPoint shift(P1.x - S.x, P1.y - S.y);
        CPointList in;
        for (CGDPPoint* p : moved) in.AddTail(CPoint(p->GetPos(s).x + shift.x, p->GetPos(s).y + shift.y));
        CPointList out;
        MapPolylineSimilar(P1, CPoint(E.x + shift.x, E.y + shift.y), P2, in, out);
        POSITION pos = out.GetHeadPosition();
        for (CGDPPoint* p : moved) {
            const CPoint q = out.GetNext(pos);
            p->SetPos(s, q.x, q.y);
        }
    }
    CGDPPoint* oldFixed = fixedNode->m_pPoint;
    CGDPPoint* oldOther = otherNode->m_pPoint;
    fixedNode->m_pPoint = first;
    otherNode->m_pPoint = second;
    line->SetNodes(nodes);
    CGPattern* piece = line->GetOwnerPattern();
    for (CGDPPoint* old : {oldFixed, oldOther})
        if (piece && old != first && old != second && !piece->IsCtrlPointUsed(old)) piece->DeleteCtrlPoint(old);
    line->MarkChanged(-1);
}

// The border points to be inserted at cuts split a smooth or arc segment
// into segments of their own, which no longer follow the old curve near the
// cut. Each cut that falls inside such a segment becomes a corner there at
// once (the opening point that takes it over is then found exactly), and
// each stretch between cuts gets the points its new segment needs: a spline
// stretch the extra smooth points that keep it within 0.1 mm of the old curve
// (every point of its polyline where the fit fails), an arc stretch without the
// arc's own middle point the point farthest from its chord as its arc point.
// A border that is one closed spline or one circle is cut the same way, its
// stretches taken one after another round it; a circle's own points become
// corners, so that each of its stretches is an arc of its own.
// A stretch inside an opening (between cuts 2i and 2i+1 the shorter way round
// the border, when pairs is set; the opening may reach over a segment's end)
// is left alone: the pleat folds it away. The new points are graded
// along the border as it was, then put in after the control point before
// them along their segment. A cut is found on the border's polyline (`on`);
// on an arc its corner goes where the cut meets the arc itself (`at`).
struct CBorderCut {
    CPoint on, at;
};
void AddShapePointsAtCuts(CGPCurve* border, int size, const std::vector<CBorderCut>& cuts, int upm, double tol,
                          int notify, bool pairs = false) {
    // The openings along the closed border: where each starts and how long it is.
    const CPointList ring = pairs ? BorderPolylineClosed(border, size) : CPointList();
    const double ringLength = pairs ? ExactPolylineLength(ring) : 0.0;
    std::vector<std::pair<double, double>> openings;
    for (std::size_t i = 0; pairs && i + 1 < cuts.size(); i += 2) {
        const double a = ArcParameter(ring, cuts[i].on), b = ArcParameter(ring, cuts[i + 1].on);
        const double lo = std::min(a, b), hi = std::max(a, b);
        if (hi - lo <= ringLength / 2) openings.emplace_back(lo, hi - lo);
        else openings.emplace_back(hi, ringLength - (hi - lo));
    }
    // A stretch is judged by its middle.
    const auto inOpening = [&](const CPointList& part) {
        if (openings.empty() || part.GetCount() < 2) return false;
        const std::vector<CPoint> v = PointListToVector(part);
        const CPoint m = v.size() > 2 ? v[v.size() / 2]
                                      : CPoint((v.front().x + v.back().x) / 2, (v.front().y + v.back().y) / 2);
        const double t = ArcParameter(ring, m);
        for (const auto& [from, length] : openings) {
            double d = t - from;
            if (d < 0) d += ringLength;
            if (d > 0 && d < length) return true;
        }
        return false;
    };
    CGPattern* piece = border->GetPattern();
    struct CutSegment {
        int type = 0;
        CPointList polyline;
        std::vector<CGPCtrlPoint*> points;  // its control points but the last
        std::vector<CPoint> old;
        std::vector<CBorderCut> cuts;  // on: the hit on the segment's polyline
    };
    // By the segment's first control point: one entry however many of its
    // stretches are cut.
    std::map<CGPCtrlPoint*, CutSegment> segments;
    for (const CBorderCut& cut : cuts) {
        CGPCtrlPoint *start = nullptr, *end = nullptr;
        CPoint hit;
        double d = 0.0;
        int type = 0;
        CCtrlPointList segment;
        if (!border->PickSegment(size, cut.on.x, cut.on.y, tol, &start, &end, &hit, &d, &type, &segment) || !start)
            continue;
        if (type != SEG_SPLINE && type != SEG_SPLINE_NATURAL && type != SEG_CLOSED_SPLINE && type != SEG_ARC &&
            type != SEG_CIRCLE)
            continue;
        if (segment.GetCount() < 2 || !segment.GetHead()->m_pPoint || !segment.GetTail()->m_pPoint) continue;
        // On the segment's own end it cuts nothing.
        if (Dist(hit, segment.GetHead()->m_pPoint->GetPos(size)) <= tol ||
            Dist(hit, segment.GetTail()->m_pPoint->GetPos(size)) <= tol)
            continue;
        auto& entry = segments[segment.GetHead()];
        if (entry.polyline.IsEmpty()) {
            entry.type = type;
            border->BuildSegmentPolyline(type, size, segment, &entry.polyline);
            // A closed segment (one closed spline or circle) has no last point of its own.
            const bool closed = type == SEG_CLOSED_SPLINE || type == SEG_CIRCLE;
            for (POSITION pos = segment.GetHeadPosition(); pos;) {
                CGPCtrlPoint* cp = segment.GetNext(pos);
                if (!cp->m_pPoint) continue;
                entry.old.push_back(cp->m_pPoint->GetPos(size));
                if (pos || closed) entry.points.push_back(cp);
            }
        }
        entry.cuts.push_back({hit, type == SEG_ARC ? cut.at : hit});
    }
    struct NewPointAt {
        CGPCtrlPoint* after = nullptr;  // filled in once the points are placed
        double along = 0.0;
        CGDPPoint* point = nullptr;
        int type = 0, grading = 0;
    };
    std::vector<std::pair<CutSegment*, std::vector<NewPointAt>>> inserts;
    for (auto& [start, entry] : segments) {
        const CPointList& polyline = entry.polyline;
        std::vector<CBorderCut> at = entry.cuts;
        std::stable_sort(at.begin(), at.end(), [&](const CBorderCut& a, const CBorderCut& b) {
            return ArcParameter(polyline, a.on) < ArcParameter(polyline, b.on);
        });
        const std::vector<CPoint>& old = entry.old;
        const auto isOld = [&](CPoint k) {
            return std::any_of(old.begin(), old.end(), [&](CPoint o) { return Dist(o, k) <= tol; });
        };
        std::vector<std::pair<CPoint, int>> added;  // position, control-point type
        // A circle cut open becomes arcs, each between two corners: its own
        // points become corners where they stand (on the circle), and every
        // stretch between them and the cuts gets an arc point of its own.
        const bool circle = entry.type == SEG_CIRCLE;
        if (circle) {
            for (std::size_t i = 1; i < old.size(); ++i) at.push_back({old[i], old[i]});
            std::stable_sort(at.begin(), at.end(), [&](const CBorderCut& a, const CBorderCut& b) {
                return ArcParameter(polyline, a.on) < ArcParameter(polyline, b.on);
            });
        }
        std::vector<CPoint> ends{polyline.GetHead()};
        for (const CBorderCut& c : at)
            if (Dist(c.on, ends.back()) > tol) {
                ends.push_back(c.on);
                if (!isOld(c.on)) added.emplace_back(c.at, CPT_STRAIGHT);
            }
        ends.push_back(polyline.GetTail());
        // A closed segment ends where it starts: its stretches are taken one
        // after another along it.
        CPointList rest = polyline;
        const bool closed = entry.type == SEG_CLOSED_SPLINE || circle;
        for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
            CPointList part;
            if (!closed) {
                ExtractOpenPart(upm, polyline, ends[i].x, ends[i].y, ends[i + 1].x, ends[i + 1].y, part);
            } else if (i + 2 < ends.size()) {
                CPointList after;
                if (!PolylineSplitAtPoint(upm, rest, ends[i + 1].x, ends[i + 1].y, part, after)) continue;
                rest = after;
            } else {
                part = rest;
            }
            RemoveDuplicatePointsOpen(part);
            if (inOpening(part)) continue;
            const auto inside = [&](CPoint k) { return Dist(k, part.GetHead()) > tol && Dist(k, part.GetTail()) > tol; };
            if (circle || entry.type == SEG_ARC) {
                // The arc's middle point still bends the stretch it lies in
                // (a circle's points are corners now).
                if (!circle && old.size() == 3 && inside(old[1])) {
                    std::vector<CPoint> on;
                    FilterPointsOnPolyline(upm, part, {old[1]}, &on);
                    if (!on.empty()) continue;
                }
                CPointList keys;
                keys.AddTail(part.GetHead());
                keys.AddTail(part.GetTail());
                if (part.GetCount() < 3 || !InsertFarthestKeyPoint(part, keys) || keys.GetCount() != 3) continue;
                const CPoint middle = keys.GetAt(keys.FindIndex(1));
                if (inside(middle)) added.emplace_back(middle, CPT_ARC);
                continue;
            }
            if (part.GetCount() < 3) continue;
            std::vector<CPoint> on;
            FilterPointsOnPolyline(upm, part, old, &on);
            CPointList keys;
            keys.AddTail(part.GetHead());
            for (const CPoint& k : on)
                if (inside(k)) keys.AddTail(k);
            keys.AddTail(part.GetTail());
            // Where no fit is found (a stretch of three points has too few to
            // fit), every point of the stretch stays, so it keeps its shape.
            if (!FitSplineKeyPointsEx(upm, part, keys, 0.05 * upm, 0.1 * upm, 0, CPoint(), 0, CPoint(), 0, 0))
                keys = part;
            for (POSITION pos = keys.GetHeadPosition(); pos;) {
                const CPoint k = keys.GetNext(pos);
                if (inside(k) && !isOld(k)) added.emplace_back(k, CPT_CURVE);
            }
        }
        std::vector<NewPointAt> points;
        for (const auto& [k, type] : added) {
            NewPointAt p;
            p.along = ArcParameter(polyline, k);
            p.type = type;
            p.grading = type == CPT_STRAIGHT ? 1 : 0;
            p.point = NewPoint(piece, k);
            points.push_back(p);
        }
        std::sort(points.begin(), points.end(), [](const NewPointAt& a, const NewPointAt& b) { return a.along < b.along; });
        if (!points.empty()) inserts.emplace_back(&entry, std::move(points));
    }
    if (inserts.empty()) return;
    // Graded while every segment is still the old curve.
    for (auto& [entry, points] : inserts)
        for (NewPointAt& p : points) border->GradePointAlongCurve(size, p.point);
    for (auto& [entry, points] : inserts) {
        if (entry->type == SEG_CIRCLE)
            for (CGPCtrlPoint* cp : entry->points) cp->m_nType = CPT_CORNER;
        std::vector<std::pair<double, CGPCtrlPoint*>> placed;
        for (CGPCtrlPoint* cp : entry->points) placed.emplace_back(ArcParameter(entry->polyline, cp->m_pPoint->GetPos(size)), cp);
        placed.front().first = 0.0;
        for (NewPointAt& p : points) {
            // The nearest point before it along the segment, old or new.
            CGPCtrlPoint* after = placed.front().second;
            double best = -1.0;
            for (const auto& [along, cp] : placed)
                if (along <= p.along && along > best) best = along, after = cp;
            CGPCtrlPoint* cp = NewBorderCtrlPoint(border, p.grading, p.point, p.type);
            border->InsertCtrlPointAfter(border->FindCtrlPoint(after), cp, notify);
            placed.emplace_back(p.along, cp);
        }
    }
    border->SetModified(-1);
}

// The design points of the piece's inner borders and grain lines that no
// control point of the border stands on.
std::set<const CGDPPoint*> PointsThatStay(CGPattern* piece, CGPCurve* border) {
    std::set<const CGDPPoint*> out;
    auto curvePoints = [](CGPCurve* curve, std::set<const CGDPPoint*>& to) {
        for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
            const CGPCtrlPoint* cp = curve->GetNextCtrlPoint(pos);
            for (const CGDPPoint* p : {cp->m_pPoint, cp->m_pStartTangent, cp->m_pEndTangent})
                if (p) to.insert(p);
        }
    };
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* item = piece->GetNextPrimitive(pos);
        if (item->GetKind() == PK_INNER_BORDER) {
            if (auto* curve = dynamic_cast<CGPCurve*>(item)) curvePoints(curve, out);
        } else if (auto* grain = dynamic_cast<CGGrainLine*>(item)) {
            CGDPPoint *a = nullptr, *b = nullptr;
            grain->GetEnds(&a, &b);
            for (const CGDPPoint* p : {a, b})
                if (p) out.insert(p);
        }
    }
    std::set<const CGDPPoint*> onBorder;
    if (border) curvePoints(border, onBorder);
    for (const CGDPPoint* p : onBorder) out.erase(p);
    return out;
}

// The four design points' positions in a size.
void SetPositions(int size, const std::array<CGDPPoint*, 4>& points, const CPoint (&at)[4]) {
    for (int i = 0; i < 4; ++i) points[i]->SetPos(size, at[i].x, at[i].y);
}

}  // namespace

void CTPleat::ReverseLine(CGDPLine* line) { ::ReverseLine(line); }

void CTPleat::OrderPleatLines() {
    std::vector<CPointList> lines;
    for (const CGAssistantCurve* curve : m_PleatLines) lines.push_back(LinePolyline(curve, m_nSize));
    const std::vector<int> order = ::OrderPleatLines(lines, m_FixedPick.m_pt);
    std::vector<CGAssistantCurve*> ordered;
    std::vector<CPointList> orderedLines;
    for (int i : order) {
        ordered.push_back(m_PleatLines[static_cast<std::size_t>(i)]);
        orderedLines.push_back(lines[static_cast<std::size_t>(i)]);
    }
    const std::vector<bool> against = LinesAgainstFirst(orderedLines);
    for (std::size_t i = 0; i < ordered.size(); ++i)
        if (against[i]) ReverseLine(ordered[i]->GetLine());
    m_PleatLines = ordered;
    if (!m_PleatLines.empty()) m_bUpperFirst = IsUpperAtHead(LinePolyline(m_PleatLines[0], m_nSize), m_FixedPick.m_pt);
}

void CTPleat::StartLinesOnBorder() {
    for (CGAssistantCurve* curve : m_PleatLines) {
        const CPointList line = LinePolyline(curve, m_nSize);
        if (line.GetCount() > 1 && !IsOnBorder(line.GetHead().x, line.GetHead().y)) ReverseLine(curve->GetLine());
    }
    m_bUpperFirst = 1;
}

int CTPleat::FindBorderPointAt(CGPCurve* border, int size, int x, int y, CGPCtrlPoint** out) const {
    *out = nullptr;
    if (!border) return 0;
    const double tol = BorderTolerance();
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) {
        CGPCtrlPoint* cp = border->GetNextCtrlPoint(pos);
        if (cp->m_pPoint && size >= 0 && size < cp->m_pPoint->GetPosCount() &&
            Dist(cp->m_pPoint->GetPos(size), CPoint(x, y)) <= tol) {
            *out = cp;
            return 1;
        }
    }
    return 0;
}

void CTPleat::DetachLineEnds() {
    if (!m_pBorder) return;
    const int base = StyleBaseSize();
    for (CGAssistantCurve* curve : m_PleatLines) {
        CGDPLine* line = curve->GetLine();
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        for (CGDCtrlPoint* node : nodes) {
            if (m_pBorder->FindCtrlPointByPoint(node->m_pPoint)) {
                // The line and the border no longer share the point.
                CGDPPoint* own = new CGDPPoint(m_pPattern, kNewPointColour, 1);
                for (int s = 0; s < m_pPattern->GetSizeListCount(); ++s) {
                    const CPoint p = node->m_pPoint->GetPos(s);
                    own->SetPos(s, p.x, p.y);
                }
                m_pPattern->AddCtrlPoint(own);
                node->m_pPoint = own;
                continue;
            }
            const CPoint at = node->m_pPoint->GetPos(base);
            CGPCtrlPoint* cp = nullptr;
            if (FindBorderPointAt(m_pBorder, base, at.x, at.y, &cp) && cp->m_pPoint->GetPos(base) != at) {
                for (int s = 0; s < m_pPattern->GetSizeListCount(); ++s) {
                    const CPoint p = cp->m_pPoint->GetPos(s);
                    node->m_pPoint->SetPos(s, p.x, p.y);
                }
                m_pPattern->UpdateCtrlPoint(node->m_pPoint);
            }
        }
        line->SetNodes(nodes);
        line->MarkChanged(-1);
    }
}

void CTPleat::BuildThroughPleats() {
    CGStyle* style = GetStyle();
    CGPattern* piece = m_pPattern;
    CGPCurve* border = m_pBorder;
    if (!style || !piece || !border || !m_pPleatAttr) return;
    const int s0 = m_nSize;
    const int sizes = style->GetSizeCount();
    const int upm = StyleUnitsPerMM();
    const double tol = BorderTolerance();
    const std::size_t n = m_PleatLines.size();
    const int notify = GetSeamLineFlag(border);
    DetachLineEnds();

    // The lines' ends, upper end first, in every size.
    auto lineIn = [&](std::size_t k, int s) {
        CPointList line = LinePolyline(m_PleatLines[k], s);
        if (!m_bUpperFirst) {
            CPointList turned;
            for (POSITION p = line.GetTailPosition(); p;) turned.AddTail(line.GetPrev(p));
            line = turned;
        }
        return line;
    };
    // The fixed point in every size: carried with the first line's upper end.
    const CPoint fixed0 = m_FixedPick.m_pt;
    const CPoint upper0 = lineIn(0, s0).GetHead();
    auto fixedIn = [&](int s) {
        const CPoint u = lineIn(0, s).GetHead();
        return CPoint(fixed0.x + u.x - upper0.x, fixed0.y + u.y - upper0.y);
    };

    // The sides of the piece beyond each line in the picking size, and which
    // way along the border the pleats open.
    const CPointList outline = BorderPolylineClosed(border, s0);
    std::vector<CPointList> farOutlines(n);
    for (std::size_t k = 0; k < n; ++k) {
        CPointList line = LinePolyline(m_PleatLines[k], s0), far, near;
        int forwardFar = 1;
        if (!ThroughPleatFarPart(upm, outline, line, fixed0, far, near, &forwardFar)) {
            // A line end off the border: nothing is built.
            Reset();
            RollBack();
            Redraw();
            return;
        }
        for (POSITION p = line.GetTailPosition(); p;) far.AddTail(line.GetPrev(p));
        farOutlines[k] = far;
        // The far part follows the border from the line's first point.
        if (k == 0) m_bOpensForward = forwardFar == m_bUpperFirst ? 1 : 0;
    }

    // Every end found on the border first: nothing is built otherwise.
    for (std::size_t k = 0; k < n; ++k) {
        const CPointList line = lineIn(k, s0);
        CBorderSpot spot;
        if (!LocateOnBorder(border, s0, line.GetHead(), tol, &spot) ||
            !LocateOnBorder(border, s0, line.GetTail(), tol, &spot)) {
            Reset();
            RollBack();
            Redraw();
            return;
        }
    }
    // Smooth and arc border segments keep their shape where the ends cut
    // them; ends on an arc go onto it first, in every size.
    std::vector<CBorderCut> ends;
    for (std::size_t k = 0; k < n; ++k) {
        const CPointList line = lineIn(k, s0);
        ends.push_back({line.GetHead(), line.GetHead()});
        ends.push_back({line.GetTail(), line.GetTail()});
    }
    for (CGAssistantCurve* curve : m_PleatLines) EndsOntoBorderArcs(piece, border, curve->GetLine(), tol);
    for (std::size_t k = 0; k < n; ++k) {
        const CPointList line = lineIn(k, s0);
        ends[2 * k].at = line.GetHead();
        ends[2 * k + 1].at = line.GetTail();
    }
    AddShapePointsAtCuts(border, s0, ends, upm, tol, notify);
    // The four design points of every pleat: type 32 and 64 at each end.
    std::vector<std::array<CGDPPoint*, 4>> D(n);
    std::set<const CGDPPrimitive*> pleatPoints;
    for (std::size_t k = n; k-- > 0;) {
        const CPointList line = lineIn(k, s0);
        CBorderSpot atU, atL;
        LocateOnBorder(border, s0, line.GetHead(), tol, &atU);
        const auto u = InsertOpeningPair(border, atU, m_bOpensForward, notify);
        LocateOnBorder(border, s0, line.GetTail(), tol, &atL);
        const auto l = InsertOpeningPair(border, atL, !m_bOpensForward, notify);
        // The type-32 point at U, the type-64 at L, the type-64 at U, the type-32 at L.
        D[k] = {u.first, l.second, u.second, l.first};
        for (CGDPPoint* p : D[k]) pleatPoints.insert(p);
    }

    // Assistant lines across pleat lines are split there: each part moves
    // with its side, judged by its middle.
    const std::map<CGDPPoint*, CPoint> judgedAt = SplitCrossingLines(s0);

    // Inner borders and grain lines stay where they are; a point of theirs
    // the border stands on moves with the border.
    const std::set<const CGDPPoint*> stays = PointsThatStay(piece, border);
    // The design points each line's motion carries: those beyond it, off the line.
    std::vector<std::vector<CGDPPoint*>> regions(n);
    for (std::size_t k = 0; k < n; ++k) {
        const CPointList line = LinePolyline(m_PleatLines[k], s0);
        for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;) {
            auto* point = dynamic_cast<CGDPPoint*>(piece->GetNextCtrlPoint(pos));
            if (!point || pleatPoints.count(point) || stays.count(point)) continue;
            const auto judged = judgedAt.find(point);
            const CPoint p = judged != judgedAt.end() ? judged->second : point->GetPos(s0);
            if (DistanceToPolyline(p.x, p.y, line) <= tol) continue;
            if (IsPointInPolygonOrOn(p.x, p.y, farOutlines[k])) regions[k].push_back(point);
        }
    }

    // Every size: the pleat edges, their points, and the parts opened from
    // the farthest pleat to the nearest.
    for (int s = 0; s < sizes; ++s) {
        std::vector<PleatEdges> edges(n);
        const auto half = [s](const std::vector<int>& v) {
            return s < static_cast<int>(v.size()) ? PleatHalfAmount(v[static_cast<std::size_t>(s)]) : 0;
        };
        const int c = half(m_TopAmounts), d = half(m_BottomAmounts);
        for (std::size_t k = 0; k < n; ++k)
            ComputeThroughEdge(upm, LinePolyline(m_PleatLines[k], s), m_bUpperFirst, c, d, fixedIn(s), edges[k]);
        // The positions before any motion: of the regions' points, then the pleats'.
        std::vector<std::vector<CPoint>> regionAt(n);
        for (std::size_t k = 0; k < n; ++k)
            for (CGDPPoint* p : regions[k]) regionAt[k].push_back(p->GetPos(s));
        for (std::size_t k = 0; k < n; ++k) {
            const std::vector<CPoint> e = PointListToVector(edges[k].points);
            if (e.size() < 4) continue;
            const CPoint lineSide[4] = {e[0], e[1], e[2], e[3]};
            const CPoint mirrorSide[4] = {e[2], e[3], e[0], e[1]};
            SetPositions(s, D[k], m_bOpensForward ? lineSide : mirrorSide);
        }
        for (std::size_t k = n; k-- > 0;) {
            const PleatMotion motion = RigidMotion(edges[k].sideA, edges[k].sideB);
            auto move = [&](CGDPPoint* p) {
                CPointList one{p->GetPos(s)};
                ApplyPleatMotion(motion, one, one);
                p->SetPos(s, one.GetHead().x, one.GetHead().y);
            };
            for (CGDPPoint* p : regions[k]) move(p);
            for (std::size_t j = k + 1; j < n; ++j)
                for (CGDPPoint* p : D[j]) move(p);
        }
    }

    // The pleats, bound to their points and the lines' design lines.
    std::vector<CGPPrimitive*> pleats;
    for (std::size_t k = n; k-- > 0;) {
        CGDPLine* line = m_PleatLines[k]->GetLine();
        FitLineBetweenPoints(line, m_bUpperFirst, D[k][0], D[k][1], sizes);
        CPleatParams params;
        params.firstBorder = border;
        params.secondBorder = border;
        params.lineStart1 = D[k][0];
        params.lineEnd1 = D[k][1];
        params.lineStart2 = D[k][2];
        params.lineEnd2 = D[k][3];
        params.pleatLine = line;
        params.lengths = m_PleatLengths;
        params.lengths.resize(static_cast<std::size_t>(sizes), 0);
        params.foldToOtherSide = m_pPleatAttr->m_bFoldOver;
        params.hidden = 1 - m_pPleatAttr->m_nEffect;
        CGPleat* pleat = nullptr;
        if (m_pPleatAttr->m_nType == CPleatAttr::kBox) pleat = new CGBoxPleat(piece, 0);
        else pleat = new CGKnifePleat(piece, 0);
        pleat->SetParams(params);
        pleats.push_back(pleat);
    }
    FinishPleats(pleats);
}

namespace {
// A design line's polyline in a size, as an assistant curve shows it.
CPointList LineInSize(CGDPLine* line, int size) {
    CPointList out;
    if (line && size >= 0 && size < line->GetPolylineSlotCount()) line->BuildSizePolyline(size, &out);
    return out;
}
}  // namespace

std::map<CGDPPoint*, CPoint> CTPleat::SplitCrossingLines(int size) {
    std::map<CGDPPoint*, CPoint> judgedAt;
    CGPattern* piece = m_pPattern;
    const double tol = BorderTolerance();
    const int upm = StyleUnitsPerMM();
    // The lines that may cross: the other assistant curves' lines, and the
    // lines drill holes and buttonholes run along (with the curve that shows
    // the line, if any), each once.
    std::set<const CGDPLine*> pleatLines;
    for (const CGAssistantCurve* pleatLine : m_PleatLines) pleatLines.insert(pleatLine->GetLine());
    std::vector<std::pair<CGDPLine*, CGAssistantCurve*>> crossing;
    std::vector<CGHoleRow*> rows;
    auto addLine = [&](CGDPLine* line, CGAssistantCurve* curve) {
        if (!line || pleatLines.count(line)) return;
        for (auto& entry : crossing)
            if (entry.first == line) {
                if (!entry.second) entry.second = curve;
                return;
            }
        crossing.emplace_back(line, curve);
    };
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* item = piece->GetNextPrimitive(pos);
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(item)) {
            if (std::find(m_PleatLines.begin(), m_PleatLines.end(), curve) == m_PleatLines.end())
                addLine(curve->GetLine(), curve);
        } else if (auto* row = dynamic_cast<CGHoleRow*>(item)) {
            if (auto* line = dynamic_cast<CGDPLine*>(row->GetAnchor())) {
                rows.push_back(row);
                addLine(line, nullptr);
            }
        }
    }
    for (const auto& [source, curve] : crossing) {
        const CPointList polyline = LineInSize(source, size);
        if (polyline.GetCount() < 2) continue;
        // A closed line has no ends: it is cut at every crossing, its part
        // across the closing point kept as one.
        const bool closed = polyline.GetHead() == polyline.GetTail();
        // Where it crosses the pleat lines, in its own order; a line only
        // touching one with an end stays whole.
        std::vector<std::pair<double, CPoint>> cuts;
        for (const CGAssistantCurve* pleatLine : m_PleatLines) {
            CPointList hits;
            IntersectPolylinesPlain(polyline, LinePolyline(pleatLine, size), hits);
            for (const CPoint& hit : hits)
                if (closed || (Dist(hit, polyline.GetHead()) > tol && Dist(hit, polyline.GetTail()) > tol))
                    cuts.emplace_back(ArcParameter(polyline, hit), hit);
        }
        std::sort(cuts.begin(), cuts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<CPoint> ends;
        if (!closed) ends.push_back(polyline.GetHead());
        for (const auto& cut : cuts)
            if (ends.empty() || Dist(cut.second, ends.back()) > tol) ends.push_back(cut.second);
        if (closed && ends.size() > 1 && Dist(ends.front(), ends.back()) <= tol) ends.pop_back();
        // A line not cut (one touching a pleat line with an end, a closed
        // line crossed once) stays whole and goes with one side, judged by
        // the point half way along it.
        if (closed ? ends.size() < 2 : cuts.empty()) {
            const CPoint halfway = PointHalfwayAlong(polyline);
            CGDCtrlPointList nodes;
            source->GetNodes(&nodes);
            for (CGDCtrlPoint* node : nodes)
                for (CGDPPoint* point : {node->m_pPoint, node->m_pStartTangent, node->m_pEndTangent})
                    if (point && !judgedAt.count(point)) judgedAt[point] = halfway;
            continue;
        }
        if (closed) ends.push_back(ends.front());
        else ends.push_back(polyline.GetTail());
        std::set<CGDPPoint*> taken;
        std::vector<CGDPLine*> made;
        for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
            CPointList part;
            if (closed) ExtractClosedPartForward(upm, polyline, ends[i].x, ends[i].y, ends[i + 1].x, ends[i + 1].y, part);
            else ExtractOpenPart(upm, polyline, ends[i].x, ends[i].y, ends[i + 1].x, ends[i + 1].y, part);
            if (part.GetCount() < 2) continue;
            CGDPLine* line = NewLineFromPart(size, source, part, false);
            if (!line) continue;
            // A part is shown in the sizes its curve was shown in.
            if (curve) {
                auto* shown = new CGAssistantCurve(piece, line);
                piece->AddPrimitive(shown);
                for (int s = 0; s < piece->GetSizeListCount(); ++s)
                    if (piece->IsInSize(s, curve)) piece->AddToSize(s, shown);
            }
            made.push_back(line);
            const std::vector<CPoint> v = PointListToVector(part);
            const CPoint middle = v.size() > 2 ? v[v.size() / 2]
                                               : CPoint((v.front().x + v.back().x) / 2, (v.front().y + v.back().y) / 2);
            // A point the parts share (at a cut) is given a copy for each
            // later part, so that each side carries its own end.
            CGDCtrlPointList nodes;
            line->GetNodes(&nodes);
            for (CGDCtrlPoint* node : nodes) {
                for (CGDPPoint** slot : {&node->m_pPoint, &node->m_pStartTangent, &node->m_pEndTangent}) {
                    CGDPPoint* point = *slot;
                    if (!point) continue;
                    if (taken.count(point) || judgedAt.count(point)) {
                        auto* own = new CGDPPoint(piece, kNewPointColour, 0);
                        for (int s = 0; s < piece->GetSizeListCount(); ++s) {
                            const CPoint at = point->GetPos(s);
                            own->SetPos(s, at.x, at.y);
                        }
                        piece->AddCtrlPoint(own);
                        *slot = own;
                        point = own;
                    }
                    judgedAt[point] = middle;
                }
            }
            line->SetNodes(nodes);
            for (CGDCtrlPoint* node : nodes) taken.insert(node->m_pPoint);
            line->MarkChanged(-1);
        }
        // The holes along the line go onto its parts, a row per part that
        // keeps holes; the source rows and curve go.
        std::vector<CGPPrimitive*> split;
        for (CGHoleRow*& row : rows) {
            if (!row || row->GetAnchor() != source) continue;
            if (auto* drill = dynamic_cast<CGDrillHole*>(row)) SplitDrillHoleOverLines(drill, made, &split);
            else if (auto* button = dynamic_cast<CGButtonHole*>(row)) SplitButtonHoleOverLines(button, made, &split);
            piece->DeletePrimitive(-1, row);
            row = nullptr;
        }
        if (curve) piece->DeletePrimitive(-1, curve);
    }
    return judgedAt;
}

void CTPleat::OneSidedPoints(int size, const CPointList& border, const CPointList& line, int c, int d,
                             CPoint out[4], CPoint onBorder[2]) const {
    PleatEdges edges;
    ComputeOneSidedEdge(line, m_pPleatAttr ? m_pPleatAttr->m_nLineOption : 0, c, d, edges);
    const std::vector<CPoint> e = PointListToVector(edges.points);
    for (int i = 0; i < 4; ++i) out[i] = i < static_cast<int>(e.size()) ? e[static_cast<std::size_t>(i)] : line.GetHead();
    // The edges' border ends: where the edge, from its inner end, meets the border.
    for (int i : {0, 2}) {
        CPointList hits;
        IntersectRayPolyline(out[i + 1].x, out[i + 1].y, out[i].x, out[i].y, border, hits);
        int dist = 0;
        if (hits.IsEmpty()) out[i] = NearestPointInList(out[i].x, out[i].y, border, dist);
        else out[i] = NearestPointInList(out[i].x, out[i].y, hits, dist);
        if (onBorder) onBorder[i / 2] = out[i];
        if (m_pBorder) out[i] = OntoBorderArc(m_pBorder, size, out[i + 1], out[i], BorderTolerance());
    }
}

void CTPleat::BuildOneSidedPleats() {
    CGStyle* style = GetStyle();
    CGPattern* piece = m_pPattern;
    CGPCurve* border = m_pBorder;
    if (!style || !piece || !border || !m_pPleatAttr) return;
    const int s0 = m_nSize;
    const int sizes = style->GetSizeCount();
    const double tol = BorderTolerance();
    const int notify = GetSeamLineFlag(border);
    DetachLineEnds();
    const auto half = [](const std::vector<int>& v, int s) {
        return s < static_cast<int>(v.size()) ? PleatHalfAmount(v[static_cast<std::size_t>(s)]) : 0;
    };
    // Smooth and arc border segments keep their shape outside the openings.
    std::vector<CBorderCut> cuts;
    for (CGAssistantCurve* curve : m_PleatLines) {
        CPoint at[4], on[2];
        OneSidedPoints(s0, BorderPolylineClosed(border, s0), LinePolyline(curve, s0), half(m_TopAmounts, s0),
                       half(m_BottomAmounts, s0), at, on);
        cuts.push_back({on[0], at[0]});
        cuts.push_back({on[1], at[2]});
    }
    AddShapePointsAtCuts(border, s0, cuts, StyleUnitsPerMM(), tol, notify, true);
    // Per pleat: border point (type 32), inner point, border point (type 64), inner point.
    std::vector<std::array<CGDPPoint*, 4>> D;
    for (CGAssistantCurve* curve : m_PleatLines) {
        CPoint at[4];
        OneSidedPoints(s0, BorderPolylineClosed(border, s0), LinePolyline(curve, s0), half(m_TopAmounts, s0),
                       half(m_BottomAmounts, s0), at);
        std::array<CGDPPoint*, 4> points{};
        CBorderSpot spot;
        CBorderSpot other;
        if (!LocateOnBorder(border, s0, at[0], tol, &spot) || !LocateOnBorder(border, s0, at[2], tol, &other)) {
            // An edge that meets no border: nothing is built.
            Reset();
            RollBack();
            Redraw();
            return;
        }
        // Both spots are found on the border as it was: the first point, a
        // corner, changes the curve the second lies on.
        const CPointList outline = BorderPolylineClosed(border, s0);
        const bool secondAfterFirst = ArcParameter(outline, at[2]) > ArcParameter(outline, at[0]);
        points[0] = InsertOpeningPoint(border, spot, CPT_OPENING_FIRST, notify);
        points[1] = NewPoint(piece, at[1]);
        // The first point's control point is never the second's; in one
        // stretch the second follows the first when it lies beyond it.
        CGPCtrlPoint* first = border->FindCtrlPointByPoint(points[0]);
        if (other.at && other.at->m_pPoint == points[0]) {
            other.before = other.at;
            other.at = nullptr;
        } else if (!other.at && !spot.at && other.before == spot.before && secondAfterFirst && first) {
            other.before = first;
        }
        points[2] = InsertOpeningPoint(border, other, CPT_OPENING_SECOND, notify);
        points[3] = NewPoint(piece, at[3]);
        D.push_back(points);
    }
    border->SetModified(-1);
    for (int s = 0; s < sizes; ++s) {
        const CPointList outline = BorderPolylineClosed(border, s);
        for (std::size_t k = 0; k < m_PleatLines.size(); ++k) {
            CPoint at[4];
            OneSidedPoints(s, outline, LinePolyline(m_PleatLines[k], s), half(m_TopAmounts, s),
                           half(m_BottomAmounts, s), at);
            SetPositions(s, D[k], at);
        }
    }
    std::vector<CGPPrimitive*> pleats;
    for (std::size_t k = 0; k < m_PleatLines.size(); ++k) {
        CGDPLine* line = m_PleatLines[k]->GetLine();
        FitLineBetweenPoints(line, 1, D[k][0], D[k][1], sizes);
        CPleatParams params;
        params.firstBorder = border;
        params.lineStart1 = D[k][0];
        params.lineEnd1 = D[k][1];
        params.lineStart2 = D[k][2];
        params.lineEnd2 = D[k][3];
        params.pleatLine = line;
        params.foldToOtherSide = m_pPleatAttr->m_bFoldOver;
        params.hidden = 1 - m_pPleatAttr->m_nEffect;
        CGPleat* pleat = nullptr;
        if (m_pPleatAttr->m_nType == CPleatAttr::kBox) pleat = new CGBoxPleat(piece, 1);
        else pleat = new CGKnifePleat(piece, 1);
        pleat->SetParamsUniform(params, 0);
        pleats.push_back(pleat);
    }
    FinishPleats(pleats);
}

void CTPleat::FinishPleats(const std::vector<CGPPrimitive*>& pleats, bool handOver) {
    CGPattern* piece = m_pPattern;
    CGPCurve* border = m_pBorder;
    for (CGPPrimitive* primitive : pleats) {
        auto* pleat = static_cast<CGPleat*>(primitive);
        pleat->SetNotches(m_pPleatAttr->m_nNotchCommand, m_pPleatAttr->m_nNotchType, m_pPleatAttr->m_nNotchDepth,
                          m_pPleatAttr->m_nNotchWidth);
        pleat->SetLineAttributes(m_pPleatAttr->m_nSlashSpacing, m_pPleatAttr->m_nSlashCount,
                                 m_pPleatAttr->m_nSlashStart);
        piece->AddPrimitive(pleat);
        piece->AddToSize(-1, pleat);
        pleat->SetModified(-1);
    }
    // The assistant curves go; their design lines stay as the pleats' lines.
    for (CGAssistantCurve* curve : m_PleatLines) piece->DeletePrimitive(-1, curve);
    m_PleatLines.clear();
    CCtrlPointList copy;
    border->CopyCtrlPoints(&copy);
    border->SetCtrlPoints(copy, GetSeamLineFlag(border));
    border->SetModified(-1);
    piece->MarkChanged(-1);
    delete m_pPleatAttr;
    m_pPleatAttr = nullptr;
    if (handOver) HandToSmoothTool(pleats);
    else Reset();
    Redraw();
}

void CTPleat::HandToSmoothTool(const std::vector<CGPPrimitive*>& pleats) {
    CGPattern* piece = m_pPattern;
    const int size = m_nSize;
    auto* smooth = dynamic_cast<CTSmoothDartPleat*>(g_ToolHost ? FindSubTool(CTSmoothDartPleat::kClassName) : nullptr);
    Reset();
    if (!smooth || !g_ToolHost) return;
    g_ToolHost->HandOverTo(smooth, kCursorSmooth);
    smooth->SetOwner(this);
    smooth->SetPiece(piece, size);
    smooth->BeginSmoothing(pleats);
}

void CTPleat::InitAmountsFromPoints() {
    CGStyle* style = GetStyle();
    if (!style || m_Points.size() != 4) return;
    const int s0 = m_nSize;
    auto pos = [&](std::size_t i, int s) { return m_Points[i].GetDesignPoint()->GetPos(s); };
    // The upper pair in border order: the shorter way round from the first to
    // the second matches their distance.
    if (m_Points[0].m_pCtrlPoint && m_Points[1].m_pCtrlPoint) {
        const CPointList outline = BorderPolylineClosed(m_pBorder, s0);
        const CPoint a = pos(0, s0), b = pos(1, s0);
        CPointList forward, backward;
        if (ExtractClosedPartForward(StyleUnitsPerMM(), outline, a.x, a.y, b.x, b.y, forward) &&
            ExtractClosedPartBackward(StyleUnitsPerMM(), outline, a.x, a.y, b.x, b.y, backward) &&
            ExactPolylineLength(backward) < ExactPolylineLength(forward))
            std::swap(m_Points[0], m_Points[1]);
    }
    // The lower pair uncrossed: p0-p3 and p1-p2 are the pleat's sides; sides
    // on one line that overlap or join count as crossed too.
    if (m_Points[2].GetDesignPoint() != m_Points[3].GetDesignPoint() &&
        SegmentsMeet(pos(0, s0), pos(3, s0), pos(1, s0), pos(2, s0)))
        std::swap(m_Points[2], m_Points[3]);
    const int sizes = style->GetSizeCount();
    CGDPPoint* third = m_Points[2].GetDesignPoint();
    if (third != m_Points[3].GetDesignPoint()) {
        // Both sides as long as the first: the third point slides along its side.
        for (int s = 0; s < sizes; ++s) {
            const CPoint p0 = pos(0, s), p1 = pos(1, s), p2 = pos(2, s), p3 = pos(3, s);
            const double side = Dist(p0, p3), other = Dist(p1, p2);
            if (other <= 0.0) continue;
            const double k = side / other;
            third->SetPos(s, static_cast<int>(std::lround(p1.x + k * (p2.x - p1.x))),
                          static_cast<int>(std::lround(p1.y + k * (p2.y - p1.y))));
        }
        m_pPattern->UpdateCtrlPoint(third);
    }
    m_TopAmounts.assign(static_cast<std::size_t>(sizes), 0);
    m_BottomAmounts = m_TopAmounts;
    m_PleatLengths = m_TopAmounts;
    for (int s = 0; s < sizes; ++s) {
        const auto i = static_cast<std::size_t>(s);
        m_TopAmounts[i] = static_cast<int>(std::lround(Dist(pos(0, s), pos(1, s))));
        m_BottomAmounts[i] = static_cast<int>(std::lround(Dist(pos(2, s), pos(3, s))));
        m_PleatLengths[i] = static_cast<int>(std::lround(Dist(pos(3, s), pos(0, s))));
    }
}

void CTPleat::BuildPleatFromPoints() {
    CGStyle* style = GetStyle();
    CGPattern* piece = m_pPattern;
    CGPCurve* border = m_pBorder;
    if (!style || !piece || !border || !m_pPleatAttr || m_Points.size() != 4) return;
    const int through = m_nSegmentMode == kThrough;
    const int types[4] = {CPT_OPENING_FIRST, CPT_OPENING_SECOND, CPT_OPENING_FIRST, CPT_OPENING_SECOND};
    for (std::size_t i = 0; i < (through ? 4u : 2u); ++i)
        if (CGPCtrlPoint* cp = m_Points[i].m_pCtrlPoint) {
            cp->m_nType = types[i];
            cp->m_bGrading = 1;
        }
    CGDPPoint* d[4] = {m_Points[0].GetDesignPoint(), m_Points[3].GetDesignPoint(), m_Points[1].GetDesignPoint(),
                       m_Points[2].GetDesignPoint()};
    // The pleat line: an assistant curve drawn from the first point to the
    // fourth (within the pick radius) is taken and its curve goes; else a new line.
    const double tol = g_PickRadius * style->GetViewScale();
    CGDPLine* line = nullptr;
    CGAssistantCurve* drawn = nullptr;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos && !line;) {
        auto* curve = dynamic_cast<CGAssistantCurve*>(piece->GetNextPrimitive(pos));
        CGDPLine* candidate = curve && !curve->IsTemporary() ? curve->GetLine() : nullptr;
        if (!candidate || candidate->GetNodeCount() < 2) continue;
        CGDCtrlPointList nodes;
        candidate->GetNodes(&nodes);
        const CPoint a = nodes.GetHead()->m_pPoint->GetPos(m_nSize), b = nodes.GetTail()->m_pPoint->GetPos(m_nSize);
        const CPoint p0 = d[0]->GetPos(m_nSize), p3 = d[1]->GetPos(m_nSize);
        if ((a == p0 && Dist(b, p3) <= tol) || (b == p0 && Dist(a, p3) <= tol)) line = candidate, drawn = curve;
    }
    if (!line) {
        line = new CGDPLine(piece, kNewPointColour, 1);
        CGDCtrlPointList nodes;
        for (CGDPPoint* p : {d[0], d[1]}) {
            auto* node = new CGDCtrlPoint();
            node->m_pPoint = p;
            node->m_nType = NODE_CORNER;
            nodes.AddTail(node);
        }
        line->SetNodes(nodes);
        piece->AddCtrlPoint(line);
    }
    CPleatParams params;
    params.firstBorder = border;
    params.secondBorder = through ? border : nullptr;
    params.lineStart1 = d[0];
    params.lineEnd1 = d[1];
    params.lineStart2 = d[2];
    params.lineEnd2 = d[3];
    params.pleatLine = line;
    params.lengths = m_PleatLengths;
    params.lengths.resize(static_cast<std::size_t>(style->GetSizeCount()), 0);
    params.foldToOtherSide = m_pPleatAttr->m_bFoldOver;
    params.hidden = 1 - m_pPleatAttr->m_nEffect;
    CGPleat* pleat = nullptr;
    if (m_pPleatAttr->m_nType == CPleatAttr::kBox) pleat = new CGBoxPleat(piece, through ? 0 : 1);
    else pleat = new CGKnifePleat(piece, through ? 0 : 1);
    pleat->SetParams(params);
    // The border points inside each opening go: the outline holds the pleat.
    auto removeBetween = [&](CGPCtrlPoint* from, CGPCtrlPoint* to) {
        if (!from || !to) return;
        std::vector<CGPCtrlPoint*> inside;
        CGPCtrlPoint* walk = from;
        for (border->GetNextCtrlPointWrapped(walk, &walk); walk && walk != to && walk != from;
             border->GetNextCtrlPointWrapped(walk, &walk))
            inside.push_back(walk);
        if (walk != to) return;
        for (CGPCtrlPoint* cp : inside) border->RemoveCtrlPoint(cp);
    };
    removeBetween(m_Points[0].m_pCtrlPoint, m_Points[1].m_pCtrlPoint);
    if (through) removeBetween(m_Points[2].m_pCtrlPoint, m_Points[3].m_pCtrlPoint);
    std::vector<CGAssistantCurve*> drawnLines;
    if (drawn) {
        drawnLines.push_back(drawn);
        // The construction lines drafted inside a pleat that was drawn with
        // its line go with that line's curve: the pleat now draws its own.
        CPointList quad;
        for (CGDPPoint* p : {d[0], d[1], d[3], d[2], d[0]}) quad.AddTail(p->GetPos(m_nSize));
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
            auto* curve = dynamic_cast<CGAssistantCurve*>(piece->GetNextPrimitive(pos));
            if (!curve || curve == drawn || curve->IsTemporary() || !piece->IsInSize(m_nSize, curve)) continue;
            const CPointList polyline = LinePolyline(curve, m_nSize);
            bool inside = false;
            for (POSITION at = polyline.GetHeadPosition(); at && !inside;) {
                const CPoint q = polyline.GetNext(at);
                inside = IsPointInPolygonOrOn(q.x, q.y, quad) != 0;
            }
            CPointList hits;
            for (POSITION at = quad.GetHeadPosition(); at && !inside;) {
                const CPoint a = quad.GetNext(at);
                if (!at) break;
                const CPoint b = quad.GetAt(at);
                inside = IntersectSegmentPolyline(a.x, a.y, b.x, b.y, polyline, hits) > 0;
            }
            if (inside) drawnLines.push_back(curve);
        }
    }
    m_PleatLines = drawnLines;
    FinishPleats({pleat}, false);
}
