// Joining two pieces along seams of different shape: the first piece is laid
// with A1 on B1, its join line bent a millimetre at a time to follow the other
// piece's (each strip of the piece turning with its stretch of the line), its
// border rebuilt from the bent outline, its grading carried over, and then
// it is joined along the common edge.
#include "tools/pieceops/BendJoin.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "model/edit/ElementUpdate.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPLine.h"
#include "model/kinds/GDartPleat.h"
#include "tools/pieceops/SymmetryHelpers.h"
#include "tools/pieceops/SymmetryOps.h"
#include "settings/ViewSettings.h"
#include "tools/TKSTool.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

// A point of an outline and the border control point it stands for (null for
// a plain sample).
struct COutlinePoint {
    CDPoint at;
    CGPCtrlPoint* ctrl = nullptr;
    int strip = -1;  // the strip a point put in where two strips meet turns with
};
using COutline = std::vector<COutlinePoint>;

double Distance(CDPoint a, CDPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Where the perpendicular to J1's chord through each chunk start (after the
// first) meets the rest of the piece nearest to that start, the rest gets a
// plain point twice: one turning with the strip before, one with the strip
// after. So a straight far side is cut into strips that bend with the line,
// and the rebuilt border can follow it.
template <class Projection>
void InsertStripEnds(const std::vector<CDPoint>& starts, const std::vector<double>& startProjection,
                     Projection projection, COutline& rest) {
    if (rest.size() < 2) return;
    struct CCrossing {
        std::size_t segment = 0;
        double t = 0.0, distance = -1.0;
        CDPoint at;
    };
    std::vector<CCrossing> best(starts.size());
    std::vector<double> p(rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i) p[i] = projection(rest[i].at);
    for (std::size_t i = 0; i + 1 < rest.size(); ++i) {
        const double lo = std::min(p[i], p[i + 1]), hi = std::max(p[i], p[i + 1]);
        if (hi - lo <= 0.0) continue;
        for (std::size_t k = 1; k < starts.size(); ++k) {
            const double sp = startProjection[k];
            if (sp <= lo || sp >= hi) continue;
            const double t = (sp - p[i]) / (p[i + 1] - p[i]);
            const CDPoint at(rest[i].at.x + t * (rest[i + 1].at.x - rest[i].at.x),
                             rest[i].at.y + t * (rest[i + 1].at.y - rest[i].at.y));
            const double d = Distance(at, starts[k]);
            if (best[k].distance < 0.0 || d < best[k].distance) best[k] = {i, t, d, at};
        }
    }
    std::vector<std::vector<std::pair<double, std::size_t>>> bySegment(rest.size());
    for (std::size_t k = 1; k < best.size(); ++k)
        if (best[k].distance >= 0.0) bySegment[best[k].segment].push_back({best[k].t, k});
    COutline out;
    out.reserve(rest.size() + 2 * starts.size());
    for (std::size_t i = 0; i < rest.size(); ++i) {
        out.push_back(rest[i]);
        std::sort(bySegment[i].begin(), bySegment[i].end());
        for (const auto& [t, k] : bySegment[i]) {
            // Along the rest the strips come in either order; the copy of the
            // strip met first comes first.
            const bool rising = p[i + 1] > p[i];
            const int before = static_cast<int>(k) - 1, after = static_cast<int>(k);
            out.push_back({best[k].at, nullptr, rising ? before : after});
            out.push_back({best[k].at, nullptr, rising ? after : before});
        }
    }
    rest = std::move(out);
}

COutline ToOutline(int size, const CPointList& poly, const CGPCurve* border) {
    COutline out;
    for (const CPoint& p : poly) {
        COutlinePoint o{CDPoint(p.x, p.y), nullptr};
        for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) {
            CGPCtrlPoint* c = border->GetNextCtrlPoint(pos);
            if (c->m_pPoint && c->m_pPoint->GetPos(size) == p) {
                o.ctrl = c;
                break;
            }
        }
        out.push_back(o);
    }
    return out;
}

CDPoint Turned(CDPoint p, CDPoint centre, double cosA, double sinA) {
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    return CDPoint(centre.x + dx * cosA - dy * sinA, centre.y + dx * sinA + dy * cosA);
}

// The point at distance d along the polyline, straight on past its end. Not
// rounded to whole units: a direction taken over 1 mm from two rounded points
// is off by up to 0.4 degrees, which the far side of a wide piece shows as a
// zigzag of half a millimetre.
CDPoint AlongLine(const CPointList& poly, double d) {
    if (poly.IsEmpty()) return CDPoint(0, 0);
    POSITION pos = poly.GetHeadPosition();
    CPoint a = poly.GetNext(pos);
    if (!pos) return CDPoint(a.x, a.y);
    double walked = 0.0;
    while (pos) {
        const CPoint b = poly.GetNext(pos);
        const double step = std::hypot(double(b.x) - a.x, double(b.y) - a.y);
        if (step > 0.0 && (walked + step >= d || !pos)) {
            const double f = (d - walked) / step;
            return CDPoint(a.x + f * (b.x - a.x), a.y + f * (b.y - a.y));
        }
        walked += step;
        a = b;
    }
    return CDPoint(a.x, a.y);
}

// J1 (from A1) bent to follow J2 (from B1, the same start): cut into 1 mm
// chunks by arc length, the rest of the piece into strips by the
// perpendiculars to J1's chord through the chunk starts; chunk by chunk the
// chunk and everything after it turn about its start so that it runs along
// J2 at the same distance.
void BendAlong(int u, const CPointList& j2, COutline& j1, COutline& rest) {
    if (j1.size() < 2) return;
    const CDPoint h = j1.front().at, tail = j1.back().at;
    const double chordX = tail.x - h.x, chordY = tail.y - h.y;
    const double chord = std::hypot(chordX, chordY);
    if (chord <= 0.0) return;
    // Arc length of every J1 point; the chunk of a point is its millimetre.
    std::vector<double> along(j1.size(), 0.0);
    for (std::size_t i = 1; i < j1.size(); ++i)
        along[i] = along[i - 1] + std::hypot(j1[i].at.x - j1[i - 1].at.x, j1[i].at.y - j1[i - 1].at.y);
    const double length = along.back();
    const int chunks = std::max(1, static_cast<int>(length / u) - (std::fmod(length, u) < 1e-9 ? 1 : 0));
    const auto chunkOf = [&](double t) { return std::clamp(static_cast<int>(t / u), 0, chunks - 1); };
    // Chunk starts on J1, before any turn.
    std::vector<CDPoint> starts;
    for (int k = 0; k < chunks; ++k) {
        const double t = k * double(u);
        std::size_t i = 1;
        while (i + 1 < j1.size() && along[i] < t) ++i;
        const double f = along[i] > along[i - 1] ? (t - along[i - 1]) / (along[i] - along[i - 1]) : 0.0;
        starts.push_back(CDPoint(j1[i - 1].at.x + f * (j1[i].at.x - j1[i - 1].at.x),
                                 j1[i - 1].at.y + f * (j1[i].at.y - j1[i - 1].at.y)));
    }
    std::vector<int> j1Chunk(j1.size()), restChunk;
    for (std::size_t i = 0; i < j1.size(); ++i) j1Chunk[i] = chunkOf(along[i]);
    // A strip of the rest belongs to the chunk whose start's projection on the
    // chord it follows.
    std::vector<double> startProjection;
    for (const CDPoint& s : starts) startProjection.push_back(((s.x - h.x) * chordX + (s.y - h.y) * chordY) / chord);
    const auto projection = [&](CDPoint q) { return ((q.x - h.x) * chordX + (q.y - h.y) * chordY) / chord; };
    InsertStripEnds(starts, startProjection, projection, rest);
    restChunk.assign(rest.size(), 0);
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i].strip >= 0) {
            restChunk[i] = rest[i].strip;
            continue;
        }
        const double p = projection(rest[i].at);
        int k = 0;
        while (k + 1 < chunks && startProjection[static_cast<std::size_t>(k + 1)] <= p) ++k;
        restChunk[i] = k;
    }
    for (int k = 0; k < chunks; ++k) {
        const double t = k * double(u);
        const CDPoint q = starts[static_cast<std::size_t>(k)];
        const CDPoint e = k + 1 < chunks ? starts[static_cast<std::size_t>(k + 1)] : j1.back().at;
        const CDPoint d0 = AlongLine(j2, t), d1 = AlongLine(j2, k + 1 < chunks ? t + u : length);
        const double a = std::atan2(d1.y - d0.y, d1.x - d0.x) - std::atan2(e.y - q.y, e.x - q.x);
        const double cosA = std::cos(a), sinA = std::sin(a);
        for (std::size_t i = 0; i < j1.size(); ++i)
            if (j1Chunk[i] >= k) j1[i].at = Turned(j1[i].at, q, cosA, sinA);
        for (std::size_t i = 0; i < rest.size(); ++i)
            if (restChunk[i] >= k) rest[i].at = Turned(rest[i].at, q, cosA, sinA);
        for (std::size_t s = static_cast<std::size_t>(k) + 1; s < starts.size(); ++s)
            starts[s] = Turned(starts[s], q, cosA, sinA);
    }
}

CPoint Rounded(CDPoint p) {
    return CPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
}

// Neighbours within tol become one point, keeping the control point either
// named; two different control points never merge, and a control point is
// named only once in a row.
void MergeClosePoints(COutline& outline, double tol) {
    if (outline.size() < 2) return;
    COutline out{outline.front()};
    for (std::size_t i = 1; i < outline.size(); ++i) {
        COutlinePoint p = outline[i];
        COutlinePoint& last = out.back();
        if (Distance(p.at, last.at) > tol) {
            if (p.ctrl && p.ctrl == last.ctrl) p.ctrl = nullptr;
            out.push_back(p);
        } else if (p.ctrl && last.ctrl && p.ctrl != last.ctrl) {
            out.push_back(p);
        } else {
            last = {p.at, last.ctrl ? last.ctrl : p.ctrl, -1};
        }
    }
    outline = std::move(out);
}

double RunLength(const COutline& run) {
    double length = 0.0;
    for (std::size_t i = 1; i < run.size(); ++i) length += Distance(run[i - 1].at, run[i].at);
    return length;
}

// Appends p unless it repeats the last point's place (a point naming another
// control point than the last one always goes in).
void AppendUnlessRepeated(COutline& run, const COutlinePoint& p) {
    if (!run.empty() && Rounded(run.back().at) == Rounded(p.at) && !(run.back().ctrl && run.back().ctrl != p.ctrl))
        return;
    run.push_back(p);
}

// The outline from the first point naming c1 forward, wrapping round, to the
// next point naming c2; with c1 == c2 the whole way round back to c1. Empty
// when it does not run from c1 to c2.
COutline ExtractRun(const COutline& outline, CGPCtrlPoint* c1, CGPCtrlPoint* c2) {
    COutline run;
    if (outline.size() < 2 || !c1 || !c2) return run;
    const auto first = std::find_if(outline.begin(), outline.end(), [&](const COutlinePoint& o) { return o.ctrl == c1; });
    if (first == outline.end()) return run;
    const std::size_t start = static_cast<std::size_t>(first - outline.begin()), n = outline.size();
    for (std::size_t k = 0; k <= n; ++k) {
        if (k == n && c1 != c2) break;
        const COutlinePoint& p = outline[(start + k) % n];
        AppendUnlessRepeated(run, p);
        if (k > 0 && p.ctrl == c2) break;
    }
    if (run.size() > 1 && (run.front().ctrl != c1 || run.back().ctrl != c2)) run.clear();
    return run;
}

// The run with its loops cut out; what stays keeps the control point of the
// run's point at its place.
COutline RemoveRunLoops(const COutline& run) {
    if (run.size() < 4) return run;
    CPointList poly;
    for (const COutlinePoint& o : run) poly.AddTail(Rounded(o.at));
    const bool closed = Rounded(run.front().at) == Rounded(run.back().at);
    RemoveSelfLoops(poly, closed ? 1 : 0);
    COutline out;
    for (const CPoint& q : poly) {
        const auto same = std::find_if(run.begin(), run.end(), [&](const COutlinePoint& o) { return Rounded(o.at) == q; });
        out.push_back(same != run.end() ? COutlinePoint{CDPoint(q.x, q.y), same->ctrl, -1}
                                        : COutlinePoint{CDPoint(q.x, q.y), nullptr, -1});
    }
    // A loop cut through an end would lose the control point the run stands on.
    if (out.size() < 2 || out.front().ctrl != run.front().ctrl || out.back().ctrl != run.back().ctrl) return run;
    return out;
}

// The run cut at its control points; a piece within 1 mm of its chord
// becomes its two ends. Empty unless both ends name control points.
COutline SplitAtCtrlPoints(const COutline& run, int u) {
    COutline out;
    if (run.size() < 2 || !run.front().ctrl || !run.back().ctrl) return out;
    COutline piece{run.front()};
    for (std::size_t i = 1; i < run.size(); ++i) {
        piece.push_back(run[i]);
        if (!run[i].ctrl) continue;
        if (piece.size() > 2 && std::fabs(RunLength(piece) - Distance(piece.front().at, piece.back().at)) < u)
            piece = {piece.front(), piece.back()};
        for (const COutlinePoint& p : piece) AppendUnlessRepeated(out, p);
        piece = {run[i]};
    }
    return out;
}

// The run's control points with plain points between each two, evenly
// spaced 20 to 40 mm apart.
COutline ResampleRun(const COutline& run, int u) {
    COutline out;
    if (run.size() <= 2) return out;
    std::size_t q = 0;
    while (q < run.size() && !run[q].ctrl) ++q;
    while (q < run.size()) {
        std::size_t r = q + 1;
        while (r < run.size() && !run[r].ctrl) ++r;
        out.push_back(run[q]);
        if (r >= run.size() || run[r].ctrl == run[q].ctrl) break;
        const COutline part(run.begin() + static_cast<std::ptrdiff_t>(q), run.begin() + static_cast<std::ptrdiff_t>(r) + 1);
        const double length = RunLength(part);
        const int n = static_cast<int>(length / (20.0 * u));
        std::size_t j = 1;
        double walked = 0.0;
        for (int i = 1; i < n; ++i) {
            const double d = i * length / n;
            while (j + 1 < part.size() && walked + Distance(part[j - 1].at, part[j].at) < d) {
                walked += Distance(part[j - 1].at, part[j].at);
                ++j;
            }
            const double step = Distance(part[j - 1].at, part[j].at);
            const double f = step > 0.0 ? std::clamp((d - walked) / step, 0.0, 1.0) : 0.0;
            out.push_back({CDPoint(part[j - 1].at.x + f * (part[j].at.x - part[j - 1].at.x),
                                   part[j - 1].at.y + f * (part[j].at.y - part[j - 1].at.y)),
                           nullptr, -1});
        }
        out.push_back(run[r]);
        q = r;
    }
    MergeClosePoints(out, 10.0 * u);
    return out;
}

bool IsCurvedSegment(int type) { return type == SEG_SPLINE || type == SEG_SPLINE_NATURAL || type == SEG_CLOSED_SPLINE; }

// The run's points as control points of the border in the size: those that
// name one take its place; plain ones become new ungraded points of the
// piece, at the place in every size. Types follow the segment's type.
void MakeSegmentCtrlPoints(int size, CGPCurve* border, const COutline& run, int type, CCtrlPointList& list) {
    if (!border || run.size() < 2) return;
    CGPattern* piece = border->GetPattern();
    for (std::size_t i = 0; i < run.size(); ++i) {
        const COutlinePoint& o = run[i];
        const CPoint at = Rounded(o.at);
        CGPCtrlPoint* c = o.ctrl;
        const bool made = c == nullptr;
        if (c) {
            c->m_pPoint->SetPos(size, at.x, at.y);
        } else {
            auto* point = new CGDPPoint(piece, g_LineColor, 0);
            for (int s = 0; s < point->GetPosCount(); ++s) point->SetPos(s, at.x, at.y);
            piece->AddCtrlPoint(point);
            c = new CGPCtrlPoint(border);
            c->m_pPoint = point;
            c->m_bGrading = 0;
            c->m_nType = CPT_STRAIGHT;
        }
        const bool end = i == 0 || i + 1 == run.size();
        if (!end) {
            // An arc's middle point in a run that became a spline turns smooth
            // too: an arc point among curve points makes no segment.
            if (IsCurvedSegment(type) && (made || c->m_nType == CPT_ARC)) c->m_nType = CPT_CURVE;
            else if ((type == SEG_STRAIGHT || type == SEG_POLYGON) && made) c->m_nType = CPT_STRAIGHT;
            else if (type == SEG_ARC || type == SEG_CIRCLE) c->m_nType = CPT_ARC;
        } else if (type == SEG_CIRCLE) {
            c->m_nType = CPT_ARC;
        } else if (c->m_nType != CPT_STRAIGHT && c->m_nType != CPT_CORNER && c->m_nType != CPT_OPENING_FIRST &&
                   c->m_nType != CPT_OPENING_SECOND) {
            c->m_nType = CPT_STRAIGHT;
        }
        if (!list.Find(c)) list.AddTail(c);
    }
}

COutline KeepCtrlPointRecords(const COutline& outline) {
    COutline out;
    for (const COutlinePoint& o : outline)
        if (o.ctrl) out.push_back(o);
    return out;
}

// The border's control points made anew from the bent outline (a closed
// ring) in the size, segment by segment: a straight segment stays straight
// when it still is, a segment the bend curved, and every curved one, becomes
// a smooth run of its own points and new points 20 to 40 mm apart. Points of
// a segment whose run cannot be found stay as they are.
void RebuildBorder(int size, CGPCurve* border, const COutline& outline, int u) {
    if (!border || outline.empty()) return;
    CCtrlPointList all, list;
    border->CopyCtrlPoints(&all);
    if (all.IsEmpty()) return;
    int single = 0;
    const bool whole = border->GetSingleSegmentType(&single) != 0;
    CPointList old;
    border->GetPolyline(size, &old);
    if (!old.IsEmpty()) old.AddTail(old.GetHead());
    const std::vector<symops::CBorderSegment> segments = whole ? std::vector<symops::CBorderSegment>{}
                                                               : symops::BorderSegments(border, size);
    // Every border point first takes its bent place, so that one whose
    // segment cannot be rebuilt still follows the bend.
    for (const COutlinePoint& o : outline)
        if (o.ctrl) o.ctrl->m_pPoint->SetPos(size, Rounded(o.at).x, Rounded(o.at).y);
    if (whole) {
        COutline ring = outline;
        ring.push_back(outline.front());
        COutline run = ExtractRun(outline, all.GetHead(), all.GetHead());
        if (single == SEG_POLYGON) {
            if (std::fabs(PolylineLength(old) - RunLength(ring)) >= u) run = SplitAtCtrlPoints(run, u);
            else run = KeepCtrlPointRecords(run);
        } else {
            const COutline resampled = ResampleRun(RemoveRunLoops(run), u);
            if (resampled.size() >= 2) run = resampled;
            single = SEG_SPLINE;
        }
        MakeSegmentCtrlPoints(size, border, run, single, list);
    } else {
        for (const symops::CBorderSegment& segment : segments) {
            if (segment.points.IsEmpty()) continue;
            int type = segment.type;
            const COutline run = RemoveRunLoops(ExtractRun(outline, segment.points.GetHead(), segment.points.GetTail()));
            COutline next;
            if (type == SEG_STRAIGHT || type == SEG_POLYGON) {
                next = SplitAtCtrlPoints(run, u);
                if (next.size() >= 5) {
                    next = ResampleRun(next, u);
                    type = SEG_SPLINE;
                }
            } else {
                next = ResampleRun(run, u);
                type = SEG_SPLINE;
            }
            if (next.size() < 2) {
                next = run;
                type = segment.type;
            }
            if (next.size() < 2) {
                for (CGPCtrlPoint* c : segment.points)
                    if (!list.Find(c)) list.AddTail(c);
                continue;
            }
            MakeSegmentCtrlPoints(size, border, next, type, list);
        }
    }
    if (list.GetCount() < 3) {
        // Nothing the border could take: the points made for it go again.
        for (CGPCtrlPoint* c : list)
            if (!all.Find(c)) delete c;
        return;
    }
    border->SetCtrlPoints(list, CTKSTool::GetSeamLineFlag(border) ? 1 : 0);
    border->SetModified(-1);
    if (CGPattern* piece = border->GetPattern()) piece->MarkChanged(-1);
}

// Every other size of a border point that was there before the bend keeps
// its offset from the base, turned as the piece turned there: the angle from
// A1 to the point before to A1 to the point now (A1 and A2 by their chord).
// Points the rebuild made are ungraded and left to the refit. Points without
// the grading flag are turned as well, so that a border with no grading
// points does not keep the other sizes where they were.
void RegradeBorder(int base, int sizes, CGPCtrlPoint* a1, CGPCtrlPoint* a2, CPoint oldA1,
                   const std::map<CGPCtrlPoint*, std::vector<CPoint>>& before, CGPCurve* border) {
    if (!a1 || !a2 || sizes < 2) return;
    const auto old = [&](CGPCtrlPoint* c) -> const std::vector<CPoint>* {
        const auto it = before.find(c);
        return it == before.end() || it->second.size() != static_cast<std::size_t>(sizes) ? nullptr : &it->second;
    };
    const CPoint newA1 = symops::PosOf(a1, base);
    const auto turnOf = [](CPoint fromOld, CPoint toOld, CPoint fromNew, CPoint toNew) {
        return std::atan2(double(toNew.y) - fromNew.y, double(toNew.x) - fromNew.x) -
               std::atan2(double(toOld.y) - fromOld.y, double(toOld.x) - fromOld.x);
    };
    const auto regrade = [&](CGPCtrlPoint* c, double a) {
        const std::vector<CPoint>& positions = *old(c);
        const CPoint origin = positions[static_cast<std::size_t>(base)], at = symops::PosOf(c, base);
        const double cosA = std::cos(a), sinA = std::sin(a);
        for (int s = 0; s < sizes; ++s) {
            if (s == base) continue;
            const double dx = positions[static_cast<std::size_t>(s)].x - origin.x;
            const double dy = positions[static_cast<std::size_t>(s)].y - origin.y;
            const CPoint to = Rounded(CDPoint(at.x + dx * cosA - dy * sinA, at.y + dx * sinA + dy * cosA));
            c->m_pPoint->SetPos(s, to.x, to.y);
        }
    };
    const std::vector<CPoint>* oldA2 = old(a2);
    const double chordTurn = oldA2 ? turnOf(oldA1, (*oldA2)[static_cast<std::size_t>(base)], newA1, symops::PosOf(a2, base)) : 0.0;
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) {
        CGPCtrlPoint* c = border->GetNextCtrlPoint(pos);
        if (c == a1 || c == a2 || !old(c)) continue;
        const CPoint was = (*old(c))[static_cast<std::size_t>(base)];
        regrade(c, was == oldA1 ? chordTurn : turnOf(oldA1, was, newA1, symops::PosOf(c, base)));
    }
    for (CGPCtrlPoint* c : {a1, a2})
        if (old(c)) regrade(c, chordTurn);
}

}  // namespace

bool JoinPieces(CGPCtrlPoint* a1, CGPCtrlPoint* a2, CGPCtrlPoint* b1, CGPCtrlPoint* b2, const CJoinOptions& options) {
    if (!a1 || !a2 || !b1 || !b2 || a1 == a2 || b1 == b2) return false;
    if (!a1->m_pCurve || a1->m_pCurve != a2->m_pCurve || !b1->m_pCurve || b1->m_pCurve != b2->m_pCurve) return false;
    CGPattern* p1 = symops::PieceOf(a1);
    CGPattern* p2 = symops::PieceOf(b1);
    if (!p1 || !p2 || p1 == p2 || !p1->GetStyle()) return false;
    const int base = symops::BaseOf(p1), u = symops::UnitsOf(p1), sizes = symops::SizesOf(p1);
    for (auto [x, y] : {std::pair{a1, a2}, std::pair{b1, b2}}) {
        double d = 0.0;
        PointDistanceEx(symops::PosOf(x, base), symops::PosOf(y, base), d);
        if (d < 5.0 * u) return false;
    }
    if (options.beforeChange) options.beforeChange();

    // Laid on: A1 onto B1 in the base size, every size moved alike.
    const CSize d = symops::PosOf(b1, base) - symops::PosOf(a1, base);
    for (POSITION pos = p1->GetFirstCtrlPointPosition(); pos;)
        if (auto* point = dynamic_cast<CGDPPoint*>(p1->GetNextCtrlPoint(pos)))
            for (int s = 0; s < point->GetPosCount(); ++s) point->SetPos(s, point->GetPos(s).x + d.cx, point->GetPos(s).y + d.cy);
    p1->MarkChanged(-1);
    std::vector<CGPPrimitive*> folded;
    for (POSITION pos = p1->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* item = p1->GetNextPrimitive(pos);
        if (item->GetKind() == PK_DART || item->GetKind() == PK_PLEAT) folded.push_back(item);
    }
    for (CGPPrimitive* item : folded) {
        if (!p1->FindPrimitive(item)) continue;
        if (auto* dart = dynamic_cast<CGDart*>(item)) DartToAssistantLines(dart);
        else if (auto* pleat = dynamic_cast<CGPleat*>(item)) PleatToAssistantLines(pleat);
    }

    // Every border point's positions before the bend.
    CGPCurve* border = a1->m_pCurve;
    std::map<CGPCtrlPoint*, std::vector<CPoint>> before;
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) {
        CGPCtrlPoint* c = border->GetNextCtrlPoint(pos);
        std::vector<CPoint>& positions = before[c];
        for (int s = 0; s < sizes; ++s) positions.push_back(c->m_pPoint->GetPos(s));
    }

    // The join lines, both from their first point: J1 the shorter way from A1
    // to A2, J2 from B1 to B2 the other way round its piece.
    CPointList g1, g2, f, e, j1Poly, j2Poly, restPoly;
    border->GetPolyline(base, &g1);
    b1->m_pCurve->GetPolyline(base, &g2);
    const CPoint pa1 = symops::PosOf(a1, base), pa2 = symops::PosOf(a2, base);
    const CPoint pb1 = symops::PosOf(b1, base), pb2 = symops::PosOf(b2, base);
    ExtractClosedPartCCW(u, g1, pa1.x, pa1.y, pa2.x, pa2.y, f);
    ExtractClosedPartCCW(u, g1, pa2.x, pa2.y, pa1.x, pa1.y, e);
    const bool forward = PolylineLength(f) < PolylineLength(e);
    CPointList part;
    if (forward) {
        j1Poly = f;
        restPoly = e;
        ExtractClosedPartCCW(u, g2, pb2.x, pb2.y, pb1.x, pb1.y, part);
        ReversePointList(part, j2Poly);
    } else {
        ReversePointList(e, j1Poly);
        restPoly = f;
        ExtractClosedPartCCW(u, g2, pb1.x, pb1.y, pb2.x, pb2.y, j2Poly);
    }
    COutline j1 = ToOutline(base, j1Poly, border), rest = ToOutline(base, restPoly, border);
    BendAlong(u, j2Poly, j1, rest);

    // The new outline, a ring from the rest's second point: the rest without
    // its ends (J1 has them, on the other piece's line) and J1 back to there.
    COutline outline(rest.begin() + (rest.size() > 2 ? 1 : 0), rest.end() - (rest.size() > 2 ? 1 : 0));
    if (rest.size() <= 2) outline.clear();
    if (forward) outline.insert(outline.end(), j1.begin(), j1.end());
    else outline.insert(outline.end(), j1.rbegin(), j1.rend());
    MergeClosePoints(outline, 0.1 * u);
    RebuildBorder(base, border, outline, u);
    RegradeBorder(base, sizes, a1, a2, pa1, before, border);
    UpdatePatternInSize(-1, p1);
    border->SetModified(-1);
    p1->MarkChanged(-1);
    CJoinOptions join = options;
    join.beforeChange = nullptr;
    if (!JoinPatterns(p1, a1, a2, p2, b1, b2, join)) return false;
    // The merged border's sections now run across the joints: the points
    // without grading of their own and the items resting on the border
    // follow it again in every size.
    UpdatePatternInSize(-1, p2);
    RegenerateGrainline(p2);
    p2->MarkChanged(-1);
    return true;
}
