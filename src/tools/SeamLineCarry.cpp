/*
 * Keeps a border's seam-line copy in place when an edit reshapes part of that border.
 * TakeSeamLineBefore has to run before the edit, because the two later steps measure against the
 * polylines it holds: CarrySeamLineCopy shifts and turns the copy's own points,
 * RebuildSeamLineStretch replaces a stretch of them with new ones. Both first check that the held
 * copy is still the border's. The geometry runs on CPath, where a position is a length along the
 * path: FootOn turns a point into such a length and PointAt turns it back.
 */
#include "tools/SeamLineCarry.h"

#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPPrimitive.h"
#include "model/piece/GPattern.h"
#include "tools/SeamLineFollow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace {

// A polyline in doubles with the length run so far at each vertex.
struct CPath {
    // Entry i of each belongs to vertex i. PathOf leaves no two neighbouring vertices equal, so
    // run climbs strictly from 0.
    std::vector<double> x, y, run;
    double Length() const { return run.empty() ? 0.0 : run.back(); }
};

// Dropping repeated neighbours keeps segments without length out of later divisions: (0,0), (0,0),
// (30,40) leaves two vertices with run 0 and 50. Closing repeats the first vertex at the end.
CPath PathOf(const CPointList& list, bool closed) {
    CPath p;
    for (const CPoint& q : list) {
        if (!p.x.empty() && p.x.back() == q.x && p.y.back() == q.y) continue;
        p.x.push_back(q.x);
        p.y.push_back(q.y);
    }
    if (closed && p.x.size() > 2 && (p.x.front() != p.x.back() || p.y.front() != p.y.back())) {
        p.x.push_back(p.x.front());
        p.y.push_back(p.y.front());
    }
    double at = 0.0;
    for (std::size_t i = 0; i < p.x.size(); ++i) {
        if (i) at += std::hypot(p.x[i] - p.x[i - 1], p.y[i] - p.y[i - 1]);
        p.run.push_back(at);
    }
    return p;
}

struct CFoot {
    double distance = std::numeric_limits<double>::max();
    double along = 0.0;
};

// Only a strictly smaller distance replaces the best, so on a tie the earlier segment wins: a
// point on the first vertex of a closed path gets along 0, not the full length. An empty path
// returns the default foot, which loses to any real one.
CFoot FootOn(const CPath& p, double x, double y) {
    CFoot best;
    if (p.x.size() == 1) best = {std::hypot(x - p.x[0], y - p.y[0]), 0.0};
    for (std::size_t i = 1; i < p.x.size(); ++i) {
        const double dx = p.x[i] - p.x[i - 1], dy = p.y[i] - p.y[i - 1], l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(((x - p.x[i - 1]) * dx + (y - p.y[i - 1]) * dy) / l2, 0.0, 1.0) : 0.0;
        const double d = std::hypot(p.x[i - 1] + t * dx - x, p.y[i - 1] + t * dy - y);
        if (d < best.distance) best = {d, p.run[i - 1] + t * (p.run[i] - p.run[i - 1])};
    }
    return best;
}

// The segment that holds `along`, as the index of its end vertex.
std::size_t SegmentAt(const CPath& p, double along) {
    // A length that falls on a vertex gives the segment ending there: with run 0, 10, 30, a length
    // of 10 gives 1 and 10.5 gives 2. The path needs at least two vertices, which the callers
    // check first.
    std::size_t i = 1;
    while (i + 1 < p.x.size() && p.run[i] < along) ++i;
    return i;
}

// Leaves x and y untouched on an empty path, so callers set them beforehand. A length past either
// end gives the end vertex.
void PointAt(const CPath& p, double along, double* x, double* y) {
    if (p.x.empty()) return;
    if (p.x.size() == 1) {
        *x = p.x[0];
        *y = p.y[0];
        return;
    }
    const std::size_t i = SegmentAt(p, along);
    const double l = p.run[i] - p.run[i - 1];
    const double t = l > 0 ? std::clamp((along - p.run[i - 1]) / l, 0.0, 1.0) : 0.0;
    *x = p.x[i - 1] + t * (p.x[i] - p.x[i - 1]);
    *y = p.y[i - 1] + t * (p.y[i] - p.y[i - 1]);
}

double DirectionAt(const CPath& p, double along) {
    if (p.x.size() < 2) return 0.0;
    const std::size_t i = SegmentAt(p, along);
    return std::atan2(p.y[i] - p.y[i - 1], p.x[i] - p.x[i - 1]);
}

// The part of a closed path from `start` along it for `length`.
CPath PartOf(const CPath& closed, double start, double length) {
    const double total = closed.Length();
    CPointList part;
    auto add = [&](double along) {
        double x = 0, y = 0;
        PointAt(closed, std::fmod(along, total), &x, &y);
        part.AddTail(CPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))));
    };
    add(start);
    // Two laps, because the part may run over the path's start: with total 100, start 80 and
    // length 40 it ends at 120, and the vertex at 10 is met on the second lap as 110. The closing
    // vertex and the next lap's first are one spot, and PathOf drops the repeat.
    for (int lap = 0; lap < 2; ++lap)
        for (std::size_t i = 0; i < closed.x.size(); ++i) {
            const double at = closed.run[i] + lap * total;
            if (at > start && at < start + length) add(at);
        }
    add(start + length);
    return PathOf(part, false);
}

// Shoelace sum, begun at the last point so that the closing side counts whether or not the list
// repeats its first point. The sign gives the winding.
double SignedArea(const CPointList& list) {
    double a = 0.0;
    const CPoint* prev = list.IsEmpty() ? nullptr : &list.GetTail();
    for (const CPoint& q : list) {
        a += double(prev->x) * q.y - double(q.x) * prev->y;
        prev = &q;
    }
    return a / 2;
}

}  // namespace

// Both points are looked up before the walk, so it is bound to reach b. In a ring of p0 to p4, a =
// p3 and b = p1 give p3, p4, p0, p1.
std::vector<CGPCtrlPoint*> CtrlPointsForward(CGPCtrlPoint* a, CGPCtrlPoint* b) {
    std::vector<CGPCtrlPoint*> out;
    CGPCurve* curve = a ? a->GetCurve() : nullptr;
    if (!curve || !b || a == b || b->GetCurve() != curve) return out;
    std::vector<CGPCtrlPoint*> all;
    for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) all.push_back(curve->GetNextCtrlPoint(pos));
    const auto ia = std::find(all.begin(), all.end(), a);
    if (ia == all.end() || std::find(all.begin(), all.end(), b) == all.end()) return out;
    for (std::size_t i = static_cast<std::size_t>(ia - all.begin()), n = 0; n < all.size(); ++n, i = (i + 1) % all.size()) {
        out.push_back(all[i]);
        if (all[i] == b) break;
    }
    return out;
}

// A border without a pattern or style also comes back with a null copy, and that null makes the
// later steps refuse.
CSeamLineBefore TakeSeamLineBefore(CGPCurve* border) {
    CSeamLineBefore before;
    CGPCurve* copy = SeamLineCopyOf(border);
    const CGStyle* style = copy && border->GetPattern() ? border->GetPattern()->GetStyle() : nullptr;
    if (!style) return before;
    before.copy = copy;
    for (int s = 0; s < style->GetSizeCount(); ++s) {
        CPointList outline, line;
        border->GetPolyline(s, &outline);
        copy->GetPolyline(s, &line);
        before.border.push_back(std::move(outline));
        before.line.push_back(std::move(line));
    }
    return before;
}

// Starts from the copy's points as they stand, so they must not have moved since the capture. Each
// size is solved by itself, as a point may lie beside a moved piece in one size and not in
// another. True is also returned when no point had to move.
bool CarrySeamLineCopy(CGPCurve* border, const CSeamLineBefore& before,
                       const std::vector<std::vector<CMovedPiece>>& moved) {
    CGPattern* piece = border ? border->GetPattern() : nullptr;
    if (!piece || !before.copy || SeamLineCopyOf(border) != before.copy) return false;
    CGPCurve* copy = before.copy;
    const std::size_t sizes = std::min(before.border.size(), moved.size());
    std::vector<CPath> outlines;
    std::vector<std::vector<std::pair<CPath, CPath>>> pieces(sizes);
    for (std::size_t s = 0; s < sizes; ++s) {
        outlines.push_back(PathOf(before.border[s], true));
        for (const CMovedPiece& m : moved[s]) pieces[s].emplace_back(PathOf(m.from, false), PathOf(m.to, false));
    }
    // onBorder is read after the edit. seen keeps a point used by two control points from being
    // moved a second time, from its new place.
    std::set<const CGDPPoint*> onBorder, seen;
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) onBorder.insert(border->GetNextCtrlPoint(pos)->m_pPoint);
    CGDPPrimitiveList list;
    for (POSITION pos = copy->GetFirstCtrlPointPosition(); pos;) {
        CGDPPoint* p = copy->GetNextCtrlPoint(pos)->m_pPoint;
        // A point the border shares has moved with it already.
        if (!p || onBorder.count(p) || !seen.insert(p).second) continue;
        for (std::size_t s = 0; s < sizes && static_cast<int>(s) < p->GetPosCount(); ++s) {
            if (pieces[s].empty()) continue;
            const CPoint q = p->GetPos(static_cast<int>(s));
            // Decides whether the point belongs to a piece at all: with 40 here, a piece at 40.6
            // takes the point and one at 41.5 does not, as the test below allows 1.0 of slack.
            const double nearest = FootOn(outlines[s], q.x, q.y).distance;
            const std::pair<CPath, CPath>* best = nullptr;
            CFoot foot;
            for (const auto& pair : pieces[s]) {
                const CFoot f = FootOn(pair.first, q.x, q.y);
                if (f.distance < foot.distance) {
                    foot = f;
                    best = &pair;
                }
            }
            // Beside the part of the border that stayed.
            if (!best || best->second.x.empty() || foot.distance > nearest + 1.0) continue;
            const CPath& from = best->first;
            const CPath& to = best->second;
            // The new piece may differ in length, so the place is kept as a share: a foot at 50 of
            // 200 is 0.25 and lands at 75 on a piece of 300.
            const double share = from.Length() > 0 ? foot.along / from.Length() : 0.0;
            double fx = 0, fy = 0, tx = 0, ty = 0;
            PointAt(from, foot.along, &fx, &fy);
            PointAt(to, share * to.Length(), &tx, &ty);
            double ox = q.x - fx, oy = q.y - fy;
            // Near an end that stayed, the corner there is shared with the
            // border that stayed: the turn fades out towards that end.
            const double reach = std::hypot(ox, oy);
            // With an offset of 10 and an end that stayed 4 away along the piece, the weight
            // becomes 0.4; from 10 onwards the turn is full. If both ends stayed, the smaller
            // weight counts.
            double weight = 1.0;
            if (reach > 0) {
                // Neither subtraction wraps: a best piece is found only if its from has a vertex,
                // and an empty to was skipped above.
                const std::size_t last = from.x.size() - 1, lastTo = to.x.size() - 1;
                if (from.x[0] == to.x[0] && from.y[0] == to.y[0]) weight = std::min(weight, foot.along / reach);
                if (from.x[last] == to.x[lastTo] && from.y[last] == to.y[lastTo])
                    weight = std::min(weight, (from.Length() - foot.along) / reach);
            }
            if (weight > 0) {
                double turn = DirectionAt(to, share * to.Length()) - DirectionAt(from, foot.along);
                // Takes the short way round before weighting. From 170 to -170 degrees the plain
                // difference is -340, which becomes 20, so half weight turns by 10 and not by
                // -170.
                turn = weight * std::remainder(turn, 2 * M_PI);
                const double c = std::cos(turn), sn = std::sin(turn);
                const double rx = ox * c - oy * sn, ry = ox * sn + oy * c;
                ox = rx;
                oy = ry;
            }
            p->SetPos(static_cast<int>(s), static_cast<int>(std::lround(tx + ox)), static_cast<int>(std::lround(ty + oy)));
        }
        list.AddTail(p);
    }
    copy->SetModified(-1);
    if (!list.IsEmpty()) piece->UpdateCtrlPointsAllSizes(list);
    piece->UpdatePrimitive(copy, 1);
    return true;
}

// The break keeps a notch that uses two of the points from being listed twice. Callers delete from
// the result, not while the piece's primitives are being walked.
std::vector<CGPPrimitive*> SeamLineNotchesOn(CGPattern* piece, const CGDPPrimitiveList& points) {
    std::vector<CGPPrimitive*> out;
    if (!piece || points.IsEmpty()) return out;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* item = piece->GetNextPrimitive(pos);
        if (item->GetKind() != PK_SEAM_LINE_NOTCH) continue;
        for (CGDPPrimitive* p : points)
            if (item->UsesElement(p)) {
                out.push_back(item);
                break;
            }
    }
    return out;
}

// Up to the filled place table this only reads, and each false return lies in that part; once the
// first new control point is made it runs through to the end. a and b must still lie where the old
// outline ran, since their feet on it mark out the old stretch.
bool RebuildSeamLineStretch(CGPCurve* border, const CSeamLineBefore& before, CGPCtrlPoint* a, CGPCtrlPoint* b,
                            const std::vector<std::vector<CPoint>>& sources,
                            const std::vector<std::vector<bool>>& has) {
    CGPattern* piece = border ? border->GetPattern() : nullptr;
    const CGStyle* style = piece ? piece->GetStyle() : nullptr;
    if (!style || !before.copy || SeamLineCopyOf(border) != before.copy || !a || !b || a == b) return false;
    CGPCurve* copy = before.copy;
    const std::size_t sizes = before.border.size();
    const int base = style->GetBaseSizeIndex();
    if (base < 0 || static_cast<std::size_t>(base) >= sizes) return false;
    // The new stretch, a forward to b.
    if (a->GetCurve() != border) return false;
    const std::vector<CGPCtrlPoint*> run = CtrlPointsForward(a, b);
    std::vector<CGPCtrlPoint*> ring;
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) ring.push_back(border->GetNextCtrlPoint(pos));
    if (run.size() < 2 || sources.size() != run.size() || has.size() != run.size()) return false;
    for (const CGPCtrlPoint* c : run)
        if (!c->m_pPoint || c->m_pPoint->GetPosCount() < static_cast<int>(sizes)) return false;

    // Which of the copy's points stood beside the old stretch, in the base size.
    const CPath old = PathOf(before.border[static_cast<std::size_t>(base)], true);
    const double total = old.Length();
    if (total <= 0) return false;
    const CPoint pa = a->m_pPoint->GetPos(base), pb = b->m_pPoint->GetPos(base);
    const double la = FootOn(old, pa.x, pa.y).along, lb = FootOn(old, pb.x, pb.y).along;
    // Wraps a stretch that crosses the outline's start: la 900, lb 100 and total 1000 give 200.
    const double stretch = std::fmod(lb - la + total, total);
    const CPath oldStretch = PartOf(old, la, stretch);
    std::set<const CGDPPoint*> onBorder;
    for (const CGPCtrlPoint* c : ring) onBorder.insert(c->m_pPoint);
    std::vector<CGPCtrlPoint*> points;
    for (POSITION pos = copy->GetFirstCtrlPointPosition(); pos;) points.push_back(copy->GetNextCtrlPoint(pos));
    std::vector<bool> goes(points.size());
    std::vector<double> from(points.size());  // along the old border from a
    int last = -1;                            // the kept point last before a
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CGDPPoint* p = points[i]->m_pPoint;
        if (!p || p->GetPosCount() <= base) return false;
        const CPoint q = p->GetPos(base);
        const CFoot foot = FootOn(old, q.x, q.y);
        from[i] = std::fmod(foot.along - la + total, total);
        // As near the stretch as anything (a point beside its end corner too).
        goes[i] = !onBorder.count(p) && FootOn(oldStretch, q.x, q.y).distance <= foot.distance + 1.0;
        // The kept point farthest along from a is the last one passed before the outline comes
        // round to a again: of kept points at 300, 700 and 950, the one at 950. The new run is
        // joined to it, so without a kept point the rebuild is refused.
        if (!goes[i] && (last < 0 || from[i] > from[static_cast<std::size_t>(last)])) last = static_cast<int>(i);
    }
    if (last < 0) return false;

    // The copy's distance from the border at each new point, in every size.
    const double side = std::fabs(SignedArea(before.line[static_cast<std::size_t>(base)])) >
                                std::fabs(SignedArea(before.border[static_cast<std::size_t>(base)]))
                            ? 1.0
                            : -1.0;
    // Indexed by place in run, then by size. Whether the copy lies outside or inside is decided
    // once, in the base size, by which outline encloses more.
    std::vector<std::vector<CPoint>> place(run.size(), std::vector<CPoint>(sizes));
    for (std::size_t s = 0; s < sizes; ++s) {
        const CPath line = PathOf(before.line[s], true);
        auto known = [&](std::size_t i) { return s < has[i].size() && has[i][s] && s < sources[i].size(); };
        auto distanceAt = [&](std::size_t i) { return FootOn(line, sources[i][s].x, sources[i][s].y).distance; };
        std::vector<double> walked(run.size(), 0.0);
        for (std::size_t i = 1; i < run.size(); ++i) {
            const CPoint p = run[i]->m_pPoint->GetPos(static_cast<int>(s));
            const CPoint q = run[i - 1]->m_pPoint->GetPos(static_cast<int>(s));
            walked[i] = walked[i - 1] + std::hypot(double(p.x) - q.x, double(p.y) - q.y);
        }
        // A point without a source takes its share between the nearest that have one.
        std::vector<double> distance(run.size(), 0.0);
        for (std::size_t i = 0; i < run.size(); ++i) {
            if (known(i)) {
                distance[i] = distanceAt(i);
                continue;
            }
            // Either search can stop at an end of the run without meeting a source, so known is
            // asked again afterwards.
            std::size_t lo = i, hi = i;
            while (lo > 0 && !known(lo)) --lo;
            while (hi + 1 < run.size() && !known(hi)) ++hi;
            const bool low = known(lo), high = known(hi);
            if (!low && !high) return false;
            if (!low || !high) {
                distance[i] = distanceAt(low ? lo : hi);
                continue;
            }
            // With walked 0, 30, 100 and distances 10 and 20 at the ends, the middle point gets 10
            // + 0.3 * 10 = 13.
            const double span = walked[hi] - walked[lo];
            const double t = span > 0 ? (walked[i] - walked[lo]) / span : 0.5;
            distance[i] = distanceAt(lo) + t * (distanceAt(hi) - distanceAt(lo));
        }
        // Off the new border along the bisector of its two sides at the point.
        CPointList now;
        border->GetPolyline(static_cast<int>(s), &now);
        const CPath path = PathOf(now, true);
        if (path.x.size() < 3) return false;
        const double turn = SignedArea(now) >= 0 ? 1.0 : -1.0;
        const std::size_t n = path.x.size() - 1;  // the closing vertex repeats the first
        for (std::size_t i = 0; i < run.size(); ++i) {
            const CPoint p = run[i]->m_pPoint->GetPos(static_cast<int>(s));
            std::size_t v = 0;
            double d = std::numeric_limits<double>::max();
            for (std::size_t k = 0; k < n; ++k)
                if (const double e = std::hypot(path.x[k] - p.x, path.y[k] - p.y); e < d) {
                    d = e;
                    v = k;
                }
            // Wraps within the n different vertices; stepping onto the closing one would give a
            // side without length.
            const std::size_t prev = (v + n - 1) % n, next = (v + 1) % n;
            double ix = path.x[v] - path.x[prev], iy = path.y[v] - path.y[prev];
            double ox = path.x[next] - path.x[v], oy = path.y[next] - path.y[v];
            const double li = std::hypot(ix, iy), lo = std::hypot(ox, oy);
            if (li <= 0 || lo <= 0) return false;
            ix /= li;
            iy /= li;
            ox /= lo;
            oy /= lo;
            // Outward normals of the sides before and after.
            const double nx = turn * (iy + oy), ny = -turn * (ix + ox);
            const double m2 = nx * nx + ny * ny;
            // Sets the point at the full distance from both sides, like a mitred corner. Straight
            // on, m2 is 4 and the scale 0.5, so the offset equals the distance; at a right angle
            // m2 is 2 and the scale 1, so a distance of 10 moves it 10 away from each side. In
            // sharp turns the fixed 8 holds the offset to four times the distance, where 2 / m2
            // would grow without limit.
            const double scale = m2 > 0.25 ? 2.0 / m2 : 8.0;
            const double off = side * distance[i] * scale;
            place[i][s] = CPoint(static_cast<int>(std::lround(p.x + off * nx)), static_cast<int>(std::lround(p.y + off * ny)));
        }
    }

    // The copy's new ring: the run where the stretch's points were.
    COLORREF colour = points[static_cast<std::size_t>(last)]->m_pPoint->GetColor();
    std::vector<CGPCtrlPoint*> made;
    for (std::size_t i = 0; i < run.size(); ++i) {
        auto* cp = new CGPCtrlPoint(copy);
        cp->m_nType = run[i]->m_nType;
        cp->m_bGrading = run[i]->m_bGrading;
        auto* p = new CGDPPoint(piece, colour, 0);
        for (std::size_t s = 0; s < sizes; ++s) p->SetPos(static_cast<int>(s), place[i][s].x, place[i][s].y);
        piece->AddCtrlPoint(p);
        cp->m_pPoint = p;
        made.push_back(cp);
    }
    // The run goes from a to b in the border's direction. A copy that winds the other way meets it
    // from b to a, so the run is reversed and put before the last kept point instead of after it.
    const bool sameWay = (SignedArea(before.line[static_cast<std::size_t>(base)]) >= 0) ==
                         (SignedArea(before.border[static_cast<std::size_t>(base)]) >= 0);
    if (!sameWay) std::reverse(made.begin(), made.end());
    CCtrlPointList list;
    CGDPPrimitiveList gone;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!sameWay && static_cast<int>(i) == last)
            for (CGPCtrlPoint* c : made) list.AddTail(c);
        if (goes[i]) {
            if (points[i]->m_pPoint) gone.AddTail(points[i]->m_pPoint);
        } else {
            list.AddTail(points[i]);
        }
        if (sameWay && static_cast<int>(i) == last)
            for (CGPCtrlPoint* c : made) list.AddTail(c);
    }
    // Seam-line notches standing on a point that goes.
    const std::vector<CGPPrimitive*> notches = SeamLineNotchesOn(piece, gone);
    // The copy takes its new list before the clean-up, so that it no longer holds the old points
    // when unused ones are deleted.
    copy->SetCtrlPoints(list, 0);
    // A point a notch stands on stays until the notch goes, which cleans it up.
    if (!gone.IsEmpty()) piece->DeleteUnusedCtrlPoints(&gone);
    for (CGPPrimitive* item : notches) piece->DeletePrimitive(-1, item);
    copy->SetModified(-1);
    piece->UpdatePrimitive(copy, 1);
    return true;
}
