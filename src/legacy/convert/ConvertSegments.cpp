// The control points of one border segment, by the kind of its element:
// straight lines, splines (whole, or a part refitted through key points),
// polylines and polygons, arcs and circles. Design points are shared through
// the piece's point list, control points through the border's list.
#include "legacy/convert/ConvertSegment.h"
#include "legacy/convert/ConvertSource.h"
#include "legacy/convert/StyleConverter.h"

#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"

#include <algorithm>
#include <cmath>

namespace {

// The key-point fit's passes (at most one per 10 mm of the part and one per
// sample) each compare every sample with the whole spline, so its time grows
// with the cube of the samples. The samples it is given: every k-th one (the
// ends and the seed key points always), k the least that keeps passes x
// samples^2 within a bound of a fraction of a second: a long part in many
// samples is fitted on a sparser sample. The spline each pass builds has as
// many points as the part is long, so a part longer than any garment's (a
// damaged or hostile file) keeps its seed key points instead of holding the
// open for minutes.
constexpr double kMostFitComparisons = 1e7;
constexpr double kLongestFittedPartMM = 20000.0;

CPointList FitSamples(const CPointList& samples, const CPointList& seeds, double passesByLength) {
    const auto cost = [&](long long k) {
        const double n = std::ceil(static_cast<double>(samples.GetCount()) / static_cast<double>(k));
        return std::min(n, passesByLength) * n * n;
    };
    long long k = 1;
    while (cost(k) > kMostFitComparisons && k < samples.GetCount()) ++k;
    if (k == 1) return samples;
    CPointList thinned;
    long long index = 0;
    for (POSITION pos = samples.GetHeadPosition(); pos; ++index) {
        const CPoint p = samples.GetNext(pos);
        if (index % k == 0 || !pos || seeds.Find(p)) thinned.AddTail(p);
    }
    return thinned;
}

double LengthOf(const CPointList& list) {
    double exact = 0.0;
    if (list.GetCount() >= 2) PolylineLengthEx(list, exact);
    return exact;
}

CPoint AtDistance(const CPointList& list, double distance) {
    CPoint out(0, 0);
    if (list.IsEmpty()) return out;
    out = list.GetHead();
    POSITION a = nullptr, b = nullptr, c = nullptr;
    if (list.GetCount() >= 2) PointAtDistanceFromEnds(list, distance, out, a, b, c);
    return out;
}

}  // namespace

void CStyleConverter::ConvertSegment(CGPCurve* border, double scale, const CSegmentInput& in, CGDPPointVector& points,
                                     const CBorderJoin* joined, std::vector<CGPCtrlPoint*>& segment) {
    segment.clear();
    CGPattern* piece = border->GetPattern();
    const int n = m_pStyle->GetSizeCount();
    const int b = m_pStyle->GetBaseSizeIndex() >= 0 && m_pStyle->GetBaseSizeIndex() < n ? m_pStyle->GetBaseSizeIndex() : 0;
    if (n == 0 || static_cast<int>(in.polylines.size()) < n) return;
    const CPointList& base = in.polylines[static_cast<std::size_t>(b)];
    const double t = in.sourceScale > 0 ? in.sourceScale : 1;

    auto add = [&](int type, int grading, CGDPPoint* d) {
        if (!d) return;
        segment.push_back(FindOrAddCtrlPoint(joined, border, type, d, nullptr, nullptr, grading, 0));
    };
    auto convert = [&](const CSegmentPoint& p) -> CGDPPoint* { return p.id ? in.convert(p) : nullptr; };
    auto headFix = [&]() {
        if (segment.empty()) return;
        for (CGPCtrlPoint* c : {segment.front(), segment.back()}) {
            c->m_nType = CPT_STRAIGHT;
            c->m_bGrading = 1;
        }
    };
    auto at = [&](const CSegmentPoint& p) { return p.positions[static_cast<std::size_t>(b)]; };
    // A new design point at a base-size position, placed alike in every size
    // until the caller sets the other sizes.
    auto newPoint = [&](CPoint p) {
        const CPoint placed = Place(p, scale);
        auto* d = new CGDPPoint(piece, RGB(255, 255, 255), 0);
        d->SetPos(-1, placed.x, placed.y);
        points.push_back(d);
        return d;
    };
    auto setOther = [&](CGDPPoint* d, int size, CPoint p) {
        const CPoint placed = Place(p, scale);
        d->SetPos(size, placed.x, placed.y);
    };
    // The defining points that are vertices of the base-size part, completed
    // by A and B where they are not its ends: where they lie elsewhere than
    // the part's first and last vertex, or than the first and last point
    // found, or (an assistant curve's polyline, which keeps the points its
    // item names) where they are other points than those found.
    enum class EEnds { kVertices, kFoundPlaces, kFoundPoints };
    auto keyPoints = [&](EEnds ends) {
        std::vector<const CSegmentPoint*> q;
        for (const CSegmentPoint& p : in.points) {
            if (!p.id) continue;
            if (base.Find(at(p))) q.push_back(&p);
        }
        if (q.empty()) {
            q = {&in.a, &in.b};
            return q;
        }
        const CSegmentPoint* first = q.front();
        const CSegmentPoint* last = q.back();
        if (ends == EEnds::kFoundPoints) {
            if (in.a.id != first->id) q.insert(q.begin(), &in.a);
            if (in.b.id != last->id) q.push_back(&in.b);
            return q;
        }
        const bool vertices = ends == EEnds::kVertices;
        if (at(in.a) != (vertices ? base.GetHead() : at(*first))) q.insert(q.begin(), &in.a);
        if (at(in.b) != (vertices ? base.GetTail() : at(*last))) q.push_back(&in.b);
        return q;
    };
    // The three-point form: A, the part's middle in every size, B.
    auto threePoint = [&]() {
        add(CPT_STRAIGHT, 1, convert(in.a));
        CGDPPoint* middle = newPoint(AtDistance(base, LengthOf(base) / 2.0));
        for (int i = 0; i < n; ++i) {
            if (i == b) continue;
            const CPointList& s = in.polylines[static_cast<std::size_t>(i)];
            setOther(middle, i, AtDistance(s, LengthOf(s) / 2.0));
        }
        add(CPT_ARC, 1, middle);
        add(CPT_STRAIGHT, 1, convert(in.b));
    };

    if (!in.a.id || !in.b.id) return;
    if (in.kind == 2) {
        add(CPT_STRAIGHT, 1, convert(in.a));
        add(CPT_STRAIGHT, 1, convert(in.b));
        return;
    }
    const bool closedKind = in.subKind == kClosedSpline || in.subKind == kCircle3 || in.subKind == kPolygon ||
                            in.subKind == kCircleCentre;
    const bool whole = closedKind ? in.a.id == in.b.id
                                  : (in.first == in.a.id && in.last == in.b.id) ||
                                        (in.first == in.b.id && in.last == in.a.id);
    switch (in.subKind) {
    case kOpenSpline:
    case kClosedSpline:
        if (whole && in.subKind == kOpenSpline) {
            const int type = !in.hasEndConditions || in.natural ? CPT_FREE_CURVE : CPT_CURVE;
            for (const CSegmentPoint& p : in.points) add(type, 0, convert(p));
            headFix();
            if (!segment.empty() && in.hasEndConditions) {
                if (in.startFlag && in.start.id) segment.front()->m_pStartTangent = convert(in.start);
                if (in.endFlag && in.end.id) segment.back()->m_pEndTangent = convert(in.end);
            }
        } else if (whole) {
            for (const CSegmentPoint& p : in.points) add(CPT_CURVE, 0, convert(p));
        } else {
            const std::vector<const CSegmentPoint*> q = keyPoints(in.assist ? EEnds::kVertices : EEnds::kFoundPlaces);
            // The older files' natural spline nodes belong to a border's part
            // (and a whole curve); an assistant curve's part of a spline is
            // refitted into plain spline nodes from either source.
            const int partType = in.oldSpline && !in.assist && in.subKind == kOpenSpline ? CPT_FREE_CURVE : CPT_CURVE;
            CPointList keys;
            for (const CSegmentPoint* p : q) keys.AddTail(at(*p));
            const double length = LengthOf(base);
            if (length <= kLongestFittedPartMM * t)
                FitSplineKeyPointsEx(static_cast<int>(t), FitSamples(base, keys, length / (10.0 * t)), keys, 0.05 * t,
                                     0.1 * t, 0, CPoint(0, 0), 0, CPoint(0, 0), partType == CPT_FREE_CURVE ? 1 : 0, 1);
            const double total = LengthOf(base);
            for (POSITION pos = keys.GetHeadPosition(); pos;) {
                const CPoint k = keys.GetNext(pos);
                CGDPPoint* d = nullptr;
                for (const CSegmentPoint* p : q)
                    if (at(*p) == k) {
                        d = convert(*p);
                        break;
                    }
                if (!d) {
                    d = newPoint(k);
                    CPointList head;
                    PolylineStartToPoint(static_cast<int>(t), base, k.x, k.y, head);
                    // A part of length 0 at the base size puts its new points at the start.
                    const double share = total > 0.0 ? LengthOf(head) / total : 0.0;
                    for (int i = 0; i < n; ++i) {
                        if (i == b) continue;
                        const CPointList& s = in.polylines[static_cast<std::size_t>(i)];
                        setOther(d, i, AtDistance(s, LengthOf(s) * share));
                    }
                }
                add(partType, 0, d);
            }
            headFix();
        }
        break;
    case kPolyline:
    case kPolygon:
        if (whole) {
            for (const CSegmentPoint& p : in.points) add(CPT_STRAIGHT, 0, convert(p));
        } else {
            const EEnds ends = in.assist ? EEnds::kFoundPoints
                                         : in.subKind == kPolygon ? EEnds::kVertices : EEnds::kFoundPlaces;
            for (const CSegmentPoint* p : keyPoints(ends)) add(CPT_STRAIGHT, 0, convert(*p));
        }
        headFix();
        break;
    case kArc3:
        if (!whole) {
            threePoint();
            break;
        }
        for (std::size_t k = 0; k < in.points.size(); ++k)
            add(k == 1 ? CPT_ARC : CPT_STRAIGHT, 1, convert(in.points[k]));
        break;
    case kCircle3:
        if (!whole) {
            threePoint();
            break;
        }
        for (const CSegmentPoint& p : in.points) add(CPT_ARC, 1, convert(p));
        break;
    case kArcCentre: threePoint(); break;
    case kCircleCentre: {
        if (!whole) {
            threePoint();
            break;
        }
        add(CPT_ARC, 1, convert(in.a));
        // A third and two thirds of the way round from A, in every size.
        for (int third = 1; third <= 2; ++third) {
            std::vector<CPoint> at(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) {
                const CPointList& s = in.polylines[static_cast<std::size_t>(i)];
                double perimeter = 0.0;
                if (s.GetCount() >= 2) PolygonPerimeterEx(s, perimeter);
                const CPoint from = in.a.positions[static_cast<std::size_t>(i)];
                at[static_cast<std::size_t>(i)] = from;
                if (s.GetCount() >= 2)
                    PointAtDistanceOnClosed(s, from.x, from.y, perimeter * third / 3.0, at[static_cast<std::size_t>(i)]);
            }
            CGDPPoint* d = newPoint(at[static_cast<std::size_t>(b)]);
            for (int i = 0; i < n; ++i)
                if (i != b) setOther(d, i, at[static_cast<std::size_t>(i)]);
            add(CPT_ARC, 1, d);
        }
        break;
    }
    default: break;
    }
}
