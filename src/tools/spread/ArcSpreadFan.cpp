// The arc spread's fan: the frame of the two runs, the stations along the
// base, every carried element sampled at the stations' lines and laid onto
// the fan's radii.
//
// All station lines are parallel (each is the line from its copy of the fan
// centre to its base point, so they differ only by where along the base they
// stand): a point's station and a segment's crossings are found from the
// point's place along the base instead of by a search over all stations.
// The few stations beside that place are still tested one by one, so that
// the first station wins a tie as a full search would have it.
#include "tools/spread/ArcSpread.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GDPText.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_set>

namespace {

// Where a point stands along the base, in stations: the stations' lines are
// parallel, station i at i (station 0 on A).
class CStationIndex {
public:
    // Measures along the normal of the station lines, with the last station giving the scale: for
    // 11 stations over 100 units, a point 35 units across stands at 3.5. With fewer than two
    // stations, no line direction or no width the index stays invalid, and the callers go through
    // all stations instead.
    explicit CStationIndex(const CSpreadStations& stations) : m_stations(stations) {
        if (stations.size() < 2) return;
        const CSpreadStation& first = stations.front();
        const CSpreadStation& last = stations.back();
        if (first.centre == first.basePoint) return;
        const double dx = first.basePoint.x - first.centre.x, dy = first.basePoint.y - first.centre.y;
        const double len = std::hypot(dx, dy);
        m_nx = -dy / len;
        m_ny = dx / len;
        m_origin = first.basePoint;
        const double span = Across(last.basePoint);
        if (std::abs(span) < 1e-9) return;
        m_perStation = static_cast<double>(stations.size() - 1) / span;
        m_valid = true;
    }
    bool Valid() const { return m_valid; }
    // The fractional station index of the point.
    double At(CPoint p) const { return Across(p) * m_perStation; }
    // The index range [from, to] of stations whose lines may lie between the
    // two places (with a margin for rounding).
    void Range(double a, double b, int& from, int& to) const {
        // For both places at 3.5 the range is 1 to 6. Clamping comes before the cast, so a far-off
        // point cannot overflow int. The list must not be empty, which Valid covers.
        const double lo = std::min(a, b), hi = std::max(a, b);
        const double n = static_cast<double>(m_stations.size() - 1);
        from = static_cast<int>(std::clamp(std::floor(lo) - 2.0, 0.0, n));
        to = static_cast<int>(std::clamp(std::ceil(hi) + 2.0, 0.0, n));
    }

private:
    double Across(CPoint p) const { return (p.x - m_origin.x) * m_nx + (p.y - m_origin.y) * m_ny; }

    const CSpreadStations& m_stations;
    double m_nx = 0.0, m_ny = 0.0, m_perStation = 0.0;
    CPoint m_origin{0, 0};
    bool m_valid = false;
};

// The cross product over the line's length gives the distance to the endless line, not to the
// stretch between centre and base point. A station without direction would divide by zero, so
// NearestOf skips those.
double LineDistance(CPoint p, const CSpreadStation& s) {
    const double dx = s.basePoint.x - s.centre.x, dy = s.basePoint.y - s.centre.y;
    return std::abs((p.x - s.centre.x) * dy - (p.y - s.centre.y) * dx) / std::hypot(dx, dy);
}

int NearestOf(CPoint p, const CSpreadStations& stations, int from, int to) {
    int best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int i = from; i <= to; ++i) {
        const CSpreadStation& s = stations[static_cast<std::size_t>(i)];
        if (s.centre == s.basePoint) continue;
        const double d = LineDistance(p, s);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// The crossing of the station's line with p-q strictly inside the segment.
bool StationCrossing(const CSpreadStation& s, CPoint p, CPoint q, CPoint& x) {
    if (s.centre == s.basePoint || p == q) return false;
    // Both ends more than 2 units away on one side: no crossing, without
    // the exact intersection (the one test that costs).
    const double dx = s.basePoint.x - s.centre.x, dy = s.basePoint.y - s.centre.y;
    // The cross products are distances multiplied by the line's length, signed by side, so far is
    // scaled by the same length. For a length of 1000, a point 5 units off gives 5000 against
    // 2000.
    const double cp = (p.x - s.centre.x) * dy - (p.y - s.centre.y) * dx;
    const double cq = (q.x - s.centre.x) * dy - (q.y - s.centre.y) * dx;
    const double far = 2.0 * std::hypot(dx, dy);
    if ((cp > far && cq > far) || (cp < -far && cq < -far)) return false;
    if (AreParallel(s.centre, s.basePoint, p, q)) return false;
    IntersectLinesRef(s.centre, s.basePoint, p, q, x);
    // x has whole coordinates, so a crossing close to an end can round onto it. It is refused
    // here, because SampleRun adds the segment's ends as points of their own.
    if (x == p || x == q) return false;
    const double t = SegmentParameter(x, p, q);
    return t > 0.0 && t < 1.0;
}

}  // namespace

int CTArcSpread::BuildSpreadFrame(CPointList fixedRun, CPointList stretchRun, CPointList& frame, int u) {
    frame.RemoveAll();
    RemoveDuplicatePointsOpen(fixedRun);
    RemoveDuplicatePointsOpen(stretchRun);
    if (fixedRun.GetCount() < 2 || stretchRun.GetCount() < 2) return 0;
    const double t = u * 0.1;
    CPoint a = fixedRun.GetHead(), b = fixedRun.GetTail();
    double ab = 0.0;
    PointDistanceEx(a, b, ab);
    if (ab < t) return 0;
    // The base covers the stretching run's shadow.
    for (CPoint s : {stretchRun.GetHead(), stretchRun.GetTail()}) {
        CPoint foot;
        // Each end of the stretching run is dropped square onto the base line, and the base grows
        // to reach it. With a base from 0 to 100 and feet at -10 and 110, A moves to -10 and B to
        // 110. The second foot is measured against the base as already widened.
        FootOnLinePts(a, b, s, foot);
        const double at = SegmentParameter(foot, a, b);
        if (at < 0.0) a = foot;
        else if (at > 1.0) b = foot;
    }
    auto offsetOf = [&](CPoint end, double& distance) {
        CPoint foot;
        FootOnLinePts(a, b, end, foot);
        PointDistanceEx(end, foot, distance);
        return CPoint(end.x - foot.x, end.y - foot.y);
    };
    double dFirst = 0.0, dLast = 0.0;
    CPoint v = offsetOf(stretchRun.GetHead(), dFirst);
    const CPoint vLast = offsetOf(stretchRun.GetTail(), dLast);
    // The larger of the two offsets serves both ends of the frame: offsets of 40 and 60 give 60.
    // On a tie the first end's offset stays.
    if (dLast > dFirst) v = vLast;
    frame.AddTail(a);
    frame.AddTail(b);
    frame.AddTail(a + CSize(v.x, v.y));
    frame.AddTail(b + CSize(v.x, v.y));
    return 1;
}

int CTArcSpread::NearestStation(CPoint point, const CSpreadStations& stations) {
    const CStationIndex index(stations);
    if (!index.Valid()) return NearestOf(point, stations, 0, static_cast<int>(stations.size()) - 1);
    int from = 0, to = 0;
    const double at = index.At(point);
    index.Range(at, at, from, to);
    return NearestOf(point, stations, from, to);
}

void CTArcSpread::SampleRun(const CPointList& polyline, const CSpreadStations& stations, CSpreadPoints& out) {
    // New points are appended to out, so a caller that wants a fresh list clears it first. A
    // crossing is carried by its own station, a vertex by the nearest one.
    std::vector<CPoint> points;
    points.reserve(static_cast<std::size_t>(polyline.GetCount()));
    for (CPoint p : polyline) points.push_back(p);
    if (points.empty()) return;
    // Run positions of the vertices.
    std::vector<double> along(points.size(), 0.0);
    for (std::size_t i = 1; i < points.size(); ++i) {
        double d = 0.0;
        PointDistanceEx(points[i - 1], points[i], d);
        along[i] = along[i - 1] + d;
    }
    struct CRecord {
        CSpreadPoint point;
        int group, station;
        std::size_t order;
    };
    std::vector<CRecord> records;
    const CStationIndex index(stations);
    const int last = static_cast<int>(stations.size()) - 1;
    if (points.size() >= 2 && !stations.empty()) {
        for (std::size_t j = 0; j + 1 < points.size(); ++j) {
            const CPoint p = points[j], q = points[j + 1];
            int from = 0, to = last;
            // Only stations between the places of p and q can cut the segment, so the work follows
            // its width instead of the number of stations. Without a valid index all of them are
            // tried.
            if (index.Valid()) index.Range(index.At(p), index.At(q), from, to);
            for (int i = from; i <= to; ++i) {
                CPoint x;
                if (!StationCrossing(stations[static_cast<std::size_t>(i)], p, q, x)) continue;
                double d = 0.0;
                PointDistanceEx(p, x, d);
                CSpreadPoint record;
                record.point = x;
                record.station = i;
                record.runPosition = RoundClamp(along[j] + d);
                records.push_back({record, 0, i, j});
            }
        }
    }
    // The run's own points, those not already crossings (nor met before).
    auto key = [](CPoint p) {
        // The cast to 32 bits keeps a negative y from extending its sign over the half that holds
        // x: without it, y = -1 would set all 64 bits.
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32) | static_cast<std::uint32_t>(p.y);
    };
    std::unordered_set<std::uint64_t> taken;
    taken.reserve(records.size() + points.size());
    for (const CRecord& r : records) taken.insert(key(r.point.point));
    for (std::size_t j = 0; j < points.size(); ++j) {
        const CPoint p = points[j];
        // Crossings were entered first, so a vertex on the same point gives way to the crossing,
        // which knows its exact station.
        if (!taken.insert(key(p)).second) continue;
        CSpreadPoint record;
        record.point = p;
        record.station = NearestStation(p, stations);
        // A point met again later on the run keeps its first place.
        record.runPosition = RoundClamp(along[j]);
        records.push_back({record, 1, 0, j});
    }
    // In run order; at one place the crossings come first, by station.
    std::stable_sort(records.begin(), records.end(), [](const CRecord& a, const CRecord& b) {
        if (a.point.runPosition != b.point.runPosition) return a.point.runPosition < b.point.runPosition;
        if (a.group != b.group) return a.group < b.group;
        if (a.group == 0 && a.station != b.station) return a.station < b.station;
        return a.order < b.order;
    });
    for (const CRecord& r : records)
        if (out.empty() || out.back().point != r.point.point) out.push_back(r.point);
}

void CTArcSpread::SampleDraftingElement(int size, CGDPPrimitive* element, const CSpreadStations& list,
                                        CSpreadPoints& out) const {
    out.clear();
    // Fewer than two stations make no fan, so the element yields an empty list; so does an element
    // of a kind not handled below.
    if (!element || list.size() < 2) return;
    if (auto* point = dynamic_cast<CGDPPoint*>(element)) {
        CSpreadPoint record;
        record.point = point->GetPos(size);
        record.station = NearestStation(record.point, list);
        out.push_back(record);
    } else if (auto* text = dynamic_cast<CGDPText*>(element)) {
        CSpreadPoint record;
        record.point = text->GetPosition();
        record.station = NearestStation(record.point, list);
        out.push_back(record);
    } else if (auto* line = dynamic_cast<CGDPLine*>(element)) {
        CPointList polyline;
        line->BuildSizePolyline(size, &polyline);
        const bool closed = line->IsClosed() && polyline.GetCount() > 2;
        if (closed && polyline.GetTail() != polyline.GetHead()) polyline.AddTail(polyline.GetHead());
        SampleRun(polyline, list, out);
        if (closed && !out.empty()) {
            // SampleRun drops the second visit to the start, so the first sample is repeated with
            // the full length as its run position. Having the same station, it is later moved just
            // like the first, and the outline stays closed.
            CSpreadPoint repeat = out.front();
            repeat.runPosition = PolylineLength(polyline);
            out.push_back(repeat);
        }
    }
    for (CSpreadPoint& record : out) record.designElement = element;
}

void CTArcSpread::SamplePieceElement(int size, CGPPrimitive* primitive, const CSpreadStations& list,
                                     CSpreadPoints& out) const {
    out.clear();
    if (!primitive || list.size() < 2) return;
    CGDPPrimitive* held = nullptr;
    if (auto* mark = dynamic_cast<CGPointMark*>(primitive)) held = mark->GetPoint();
    else if (auto* curve = dynamic_cast<CGAssistantCurve*>(primitive)) held = curve->GetLine();
    // A primitive of another kind leaves held null, and the call then gives an empty list. Records
    // from a mark or curve carry both the held drafting element and the primitive itself.
    SampleDraftingElement(size, held, list, out);
    for (CSpreadPoint& record : out) record.element = primitive;
}

void CTArcSpread::MapSpreadPoints(CSpreadPoints& list, const CSpreadStations& all) {
    for (CSpreadPoint& record : list) {
        if (record.station < 0 || record.station >= static_cast<int>(all.size())) continue;
        const CSpreadStation& s = all[static_cast<std::size_t>(record.station)];
        // The order matters: the shift brings the station's own centre onto the fan centre, and
        // the turn about that centre then lays its line onto the radius. Points are changed in
        // place, so a second run over the same list would move them twice.
        record.point += CSize(s.shift.x, s.shift.y);
        RotatePointInPlace(record.point, s.rotationCentre, s.sine, s.cosine);
    }
}

void CTArcSpread::SampleArc(CPoint centre, CPoint start, int flag, double length, CPointList& out, int u) {
    out.RemoveAll();
    length = std::abs(length);
    if (start == centre || length == 0.0 || !std::isfinite(length)) return;
    const double e = u * 0.05;
    double r = 0.0;
    PointDistanceEx(centre, start, r);
    if (e > r) return;
    const double total = length / r;
    // A chord over this angle stands e away from the arc at its middle, since r * (1 - cos(step /
    // 2)) = e. With r = 100 mm and e = 0.05 mm the step is about 0.063 radian, a chord of about
    // 6.3 mm.
    const double step = 2.0 * std::acos(1.0 - e / r);
    if (!(step > 0.0)) return;
    // Held to a million points: a longer arc is no garment's.
    const double count = std::min(std::floor(total / step) + 1.0, 1e6);
    CPoint p = start;
    out.AddTail(p);
    // Turned from the exact start each time, so that rounding does not creep.
    for (int k = 1; k <= static_cast<int>(count); ++k) {
        const double c = std::cos(k * step), s = flag ? -std::sin(k * step) : std::sin(k * step);
        p = start;
        RotatePointInPlace(p, centre, s, c);
        out.AddTail(p);
    }
    CPoint end;
    // The loop runs one step past the length: 100 mm on a radius of 100 mm needs 15.8 steps, so 16
    // are made. The surplus is cut here, measured along the chords, so that the polyline itself
    // has the asked length.
    if (PointAtDistanceFromPos(out, out.GetHeadPosition(), length, end) && end != out.GetTail()) {
        CPointList cut;
        if (PolylineStartToPoint(u, out, end.x, end.y, cut)) {
            if (cut.GetTail() != end) cut.AddTail(end);
            out.RemoveAll();
            out.AddTail(cut);
        }
    }
}

void CTArcSpread::UpdateSpreadPreview(const CPointList& fixedRun, const CPointList& stretchRun,
                                      const CPointList& frame, int change) {
    stations.clear();
    entries.clear();
    entryParts.clear();
    partEntryCount = 0;
    const int u = std::max(1, StyleUnitsPerMM());
    if (fixedRun.GetCount() < 2 || stretchRun.GetCount() < 2 || frame.GetCount() != 4 || change < u) return;
    POSITION pos = frame.GetHeadPosition();
    const CPoint a = frame.GetNext(pos), b = frame.GetNext(pos), c = frame.GetNext(pos);
    const int f = PointDistance(a, b), g = PointDistance(a, c);
    // The base bent to radius R turns by f / R, and the stretching edge, g further out, gets the
    // length f * (R + g) / R, which is f + change. With f = 200, g = 100 and change = 50, R is 400
    // and the edge at 500 becomes 250 long.
    const int radius = RoundClamp(static_cast<double>(f) * g / change);
    // Going from A + v through A by R + g ends R beyond A, so the centre lies on the side of the
    // base away from the stretching edge.
    const CPoint o = PointTowards(c, a, static_cast<double>(radius) + g);
    double ab = 0.0;
    PointDistanceEx(a, b, ab);
    // A 200 mm base gives 401 steps and 402 stations, a little under 0.5 mm apart. The added one
    // keeps n above zero, as step divides by it.
    const int n = static_cast<int>(std::min(2.0 * f / u, 1e6)) + 1;
    const double step = ab / n;
    stations.reserve(static_cast<std::size_t>(n) + 1);
    CSpreadStation first;
    first.basePoint = a;
    first.centre = o;
    stations.push_back(first);
    for (int i = 1; i <= n; ++i) {
        CSpreadStation s;
        s.basePoint = PointTowards(a, b, i * step);
        // The centre's copy moves exactly as far as the base point, which keeps the station lines
        // parallel, as CStationIndex requires.
        s.centre = o + CSize(s.basePoint.x - a.x, s.basePoint.y - a.y);
        stations.push_back(s);
    }
    const int size = sizeIndex >= 0 ? sizeIndex : StyleBaseSize();
    if (!piece) {
        entries.emplace_back();
        SampleRun(fixedRun, stations, entries.back());
        for (CSpreadPoint& r : entries.back()) r.designElement = fixedLines.empty() ? nullptr : fixedLines.front();
        entries.emplace_back();
        SampleRun(stretchRun, stations, entries.back());
        for (CSpreadPoint& r : entries.back())
            r.designElement = stretchLines.empty() ? nullptr : stretchLines.front();
        for (CGDPLine* line : spreadLines) {
            entries.emplace_back();
            SampleDraftingElement(size, line, stations, entries.back());
        }
    } else {
        auto addPart = [&](const CLineRef& part) {
            entries.emplace_back();
            SampleRun(part.m_Polyline, stations, entries.back());
            for (CSpreadPoint& r : entries.back()) r.element = part.m_pCurve;
            // Grown with each entry so that entryParts[i] describes entries[i]; the marks and
            // curves added further down have no part.
            entryParts.resize(entries.size());
            entryParts.back() = part;
        };
        for (const CLineRef& part : fixedParts) addPart(part);
        for (const CLineRef& part : stretchParts) addPart(part);
        auto* border = fixedParts.empty() ? nullptr : dynamic_cast<CGPCurve*>(fixedParts.front().m_pCurve);
        if (border) {
            POSITION stop = nullptr;
            POSITION walk = border->FindFirstCorner(&stop);
            CCtrlPointList segment;
            for (int type; (type = border->GetNextSegment(stop, &walk, &segment)) != 0;) {
                CLineRef part;
                part.m_pCurve = border;
                part.m_nSegmentKind = type;
                for (CGPCtrlPoint* cp : segment) part.m_CtrlPoints.push_back(cp);
                // The picked parts already have entries, so the walk round the border adds only
                // the remaining ones and no part is sampled twice.
                if (part.m_CtrlPoints.size() >= 2 && IndexOfPart(part, fixedParts) < 0 &&
                    IndexOfPart(part, stretchParts) < 0) {
                    border->BuildSegmentPolyline(type, size, segment, &part.m_Polyline);
                    addPart(part);
                }
            }
        }
        entryParts.resize(entries.size());
        partEntryCount = entries.size();
        for (POSITION p = piece->GetFirstPrimitivePosition(); p;) {
            CGPPrimitive* primitive = piece->GetNextPrimitive(p);
            if (!dynamic_cast<CGPointMark*>(primitive) && !dynamic_cast<CGAssistantCurve*>(primitive)) continue;
            entries.emplace_back();
            SamplePieceElement(size, primitive, stations, entries.back());
        }
    }
    // The base bent onto the arc of radius R about O.
    const int baseLength = PointDistance(a, b);
    CPointList one, other;
    // Which turn bends the base towards B depends on how the frame lies, so both are tried and the
    // one ending nearer B is used; the other runs off to the far side of A.
    SampleArc(o, a, 1, baseLength, one, u);
    SampleArc(o, a, 0, baseLength, other, u);
    const CPointList* arc = &one;
    if (one.GetCount() == 0 ||
        (other.GetCount() > 0 && PointDistance(other.GetTail(), b) < PointDistance(one.GetTail(), b)))
        arc = &other;
    for (CSpreadStation& s : stations) {
        const int d = PointDistance(a, s.basePoint);
        CPoint q = s.basePoint;
        // q lies as far along the arc as the base point lies along the base, which is what keeps
        // the length of the non-stretching edge.
        if (arc->GetCount() >= 2) PointAtDistanceFromPosExtend(u, *arc, arc->GetHeadPosition(), d, q);
        s.shift = CPoint(o.x - s.centre.x, o.y - s.centre.y);
        s.rotationCentre = o;
        // The turn leads from the station's parallel direction to the radius through q. When no
        // angle can be found, the station is shifted without being turned.
        if (!AngleCosSin(s.centre, s.basePoint, o, q, s.cosine, s.sine)) {
            s.cosine = 1.0;
            s.sine = 0.0;
        }
    }
    // Mapping comes last: sampling needs the flat, parallel stations, and their moves are known
    // only after the loop above.
    for (CSpreadPoints& entry : entries) MapSpreadPoints(entry, stations);
}
