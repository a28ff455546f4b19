// The piece variant's cap helpers and the spread written onto the piece: the
// cap rewritten in every size with new control points along its opened
// parts, and a V-dart or knife pleat per opening.
#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/Offsets.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/PleatSettings.h"
#include "settings/SettingUnits.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tools/SeamLineCarry.h"
#include "tools/cutting/SeamToBorder.h"
#include "tools/darts/SpreadDartCap.h"
#include "tools/darts/SpreadDartPiece.h"
#include "tools/darts/VDart.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace spread_cap {

// Null, a control point without a design point and a size out of range all give (0, 0). That can't
// be told from a real point there, so ReuseOldCtrlPoints and PinRemainderJoints test m_pPoint
// before comparing positions.
CPoint CtrlPos(const CGPCtrlPoint* point, int size) {
    const CGDPPoint* p = point ? point->m_pPoint : nullptr;
    return p && size >= 0 && size < p->GetPosCount() ? p->GetPos(size) : CPoint(0, 0);
}

// Walks the curve from its first corner and returns the segments in curve order, each with its
// kind, control points and polyline in the given size. The order matters: CollectCapSegments steps
// from one index to the next and wraps at the end.
std::vector<CLineRef> CurveSegments(CGPCurve* curve, int size) {
    std::vector<CLineRef> out;
    if (!curve) return out;
    POSITION stop = nullptr;
    POSITION pos = curve->FindFirstCorner(&stop);
    CCtrlPointList segment;
    for (int type; (type = curve->GetNextSegment(stop, &pos, &segment)) != 0;) {
        CLineRef ref;
        ref.m_pCurve = curve;
        ref.m_nSegmentKind = type;
        for (CGPCtrlPoint* cp : segment) ref.m_CtrlPoints.push_back(cp);
        curve->BuildSegmentPolyline(type, size, segment, &ref.m_Polyline);
        // A null stop is handled as a curve of one closed segment: its polyline is closed by
        // repeating the head, and the loop ends after this round. WriteSpread recognises such a
        // curve by that equal head and tail.
        if (!stop && ref.m_Polyline.GetCount() > 2 && ref.m_Polyline.GetTail() != ref.m_Polyline.GetHead())
            ref.m_Polyline.AddTail(ref.m_Polyline.GetHead());
        out.push_back(std::move(ref));
        if (!stop) break;
    }
    return out;
}

// Joins the segments into one outline without repeats. A B C and C D A become A B C D: the joint C
// is entered once and the closing A is removed.
CPointList CurvePolyline(CGPCurve* curve, int size) {
    CPointList out;
    for (const CLineRef& ref : CurveSegments(curve, size))
        for (const CPoint& p : ref.m_Polyline)
            if (out.IsEmpty() || out.GetTail() != p) out.AddTail(p);
    if (out.GetCount() > 2 && out.GetTail() == out.GetHead()) out.RemoveTail();
    return out;
}

// The result is indexed by size, so an entry is added even for a size whose part comes out empty.
// The part runs forward from a to b, hence swapping the two gives the other side of the outline.
std::vector<CPointList> CapsInSizes(CGPCurve* curve, CGPCtrlPoint* a, CGPCtrlPoint* b, int u) {
    std::vector<CPointList> caps;
    CGPattern* piece = curve ? curve->GetPattern() : nullptr;
    const int sizes = piece ? piece->GetSizeListCount() : 0;
    for (int s = 0; s < sizes; ++s) {
        CPointList cap;
        const CPoint pa = CtrlPos(a, s), pb = CtrlPos(b, s);
        ExtractClosedPartForward(u, CurvePolyline(curve, s), pa.x, pa.y, pb.x, pb.y, cap);
        RemoveDuplicatePointsOpen(cap);
        caps.push_back(cap);
    }
    return caps;
}

// Lets existing control points stand in for new ones at nearly the same base-size spot. With 100
// units per mm a distance of 9 matches and 10 does not. A new point is taken by the first old one
// that reaches it. With startFlag or endFlag off, the first or last new point takes none.
void ReuseOldCtrlPoints(const std::vector<CGPCtrlPoint*>& old, std::vector<CNewCtrl>& made, bool startFlag,
                        bool endFlag, int u, int base) {
    if (old.empty() || made.empty()) return;
    const std::size_t sizes = made.front().pos.size();
    CPointList basePositions;
    for (const CNewCtrl& c : made) basePositions.AddTail(c.pos[static_cast<std::size_t>(base)]);
    for (CGPCtrlPoint* o : old) {
        if (!o || !o->m_pPoint) continue;
        if (std::any_of(made.begin(), made.end(), [o](const CNewCtrl& c) { return c.reused == o; })) continue;
        const CPoint at = CtrlPos(o, base);
        int dist = 0;
        const CPoint near = NearestPointInList(at.x, at.y, basePositions, dist);
        if (dist >= 0.1 * u) continue;
        std::size_t k = 0;
        for (const CPoint& p : basePositions) {
            if (p == near) break;
            ++k;
        }
        if (k >= made.size() || made[k].reused) continue;
        if ((k == 0 && !startFlag) || (k + 1 == made.size() && !endFlag)) continue;
        CNewCtrl& n = made[k];
        n.reused = o;
        // An old curve or arc point under a new straight or corner type takes that type. Otherwise
        // the old type stands: an old corner stays a corner even where the new point would be a
        // curve point.
        if (n.type == CPT_STRAIGHT || n.type == CPT_CORNER) {
            if (o->m_nType == CPT_CURVE || o->m_nType == CPT_FREE_CURVE || o->m_nType == CPT_ARC) o->m_nType = n.type;
        } else if (n.type == CPT_OPENING_FIRST || n.type == CPT_OPENING_SECOND) {
            o->m_nType = n.type;
        }
        for (std::size_t s = 0; s < sizes && s < n.pos.size(); ++s) o->m_pPoint->SetPos(static_cast<int>(s), n.pos[s].x, n.pos[s].y);
    }
}

}  // namespace spread_cap

namespace {

using namespace spread_cap;

// On closed kinds the part may run across the polyline's start, so it is taken forward round the
// ring; other kinds are cut as open polylines between the two points.
CPointList PartOfSegment(int u, const CLineRef& segment, CGPCtrlPoint* from, CGPCtrlPoint* to, int size) {
    CPointList part;
    const CPoint a = CtrlPos(from, size), b = CtrlPos(to, size);
    const int type = segment.m_nSegmentKind;
    if (type == SEG_CLOSED_SPLINE || type == SEG_CIRCLE || type == SEG_POLYGON)
        ExtractClosedPartForward(u, segment.m_Polyline, a.x, a.y, b.x, b.y, part);
    else
        ExtractOpenPart(u, segment.m_Polyline, a.x, a.y, b.x, b.y, part);
    return part;
}

double ExactLength(const CPointList& list) {
    double exact = 0.0;
    PolylineLengthEx(list, exact);
    return exact;
}

// The length of the polyline from its start to a point on it.
double LengthTo(int u, const CPointList& poly, CPoint p) {
    if (poly.IsEmpty() || poly.GetHead() == p) return 0.0;
    CPointList part;
    PolylineStartToPoint(u, poly, p.x, p.y, part);
    return ExactLength(part);
}

// Three key points on an arc: a middle one for two, the nearer inner one of
// four dropped, the second and fourth of five.
void ThreePointRule(const CPointList& poly, CPointList& keys) {
    std::vector<CPoint> k;
    for (const CPoint& p : keys) k.push_back(p);
    if (k.size() == 2) {
        CPoint mid = k[0];
        // Two keys don't define an arc, so the point halfway along the polyline is added. mid
        // begins as the first key, which stands if the lookup doesn't set it.
        PointAtDistanceFromPos(poly, poly.GetHeadPosition(), ExactLength(poly) / 2, mid);
        k = {k[0], mid, k[1]};
    } else if (k.size() == 4) {
        // With gaps of 5 at the front and 8 at the back the second key goes; with equal gaps the
        // third goes. The outer two stay in either case.
        k.erase(k.begin() + (PointDistance(k[0], k[1]) < PointDistance(k[2], k[3]) ? 1 : 2));
    } else if (k.size() == 5) {
        k = {k[0], k[2], k[4]};
    }
    keys.RemoveAll();
    for (const CPoint& p : k) keys.AddTail(p);
}

// The key points of one piece of the cap by the type of the segment it lies on.
// A piece of a remainder (the curve kept before or after the cap) is an arc
// again however few points it has, and its fit keeps no earlier key list.
CPointList PieceKeys(int u, const CPointList& piece, const CLineRef& segment, int size, int* type, bool remainder) {
    // The keys begin as the piece's ends and those control points of the segment that coincide
    // exactly with points of the piece, in piece order. The piece must not be empty, since its
    // head and tail are read at once.
    CPointList keys;
    keys.AddTail(piece.GetHead());
    std::set<std::pair<int, int>> ctrl;
    for (const CGPCtrlPoint* cp : segment.m_CtrlPoints) {
        const CPoint p = CtrlPos(cp, size);
        ctrl.insert({p.x, p.y});
    }
    for (const CPoint& p : piece)
        if (ctrl.count({p.x, p.y})) keys.AddTail(p);
    keys.AddTail(piece.GetTail());
    RemoveDuplicatePointsOpen(keys);
    const int kind = segment.m_nSegmentKind;
    if ((kind == SEG_SPLINE || kind == SEG_SPLINE_NATURAL || kind == SEG_CLOSED_SPLINE) && piece.GetCount() > 3) {
        *type = CPT_CURVE;
        CPointList fitted = keys;
        // The tolerances scale with the units per mm. If the fit fails or leaves fewer than three
        // keys, the piece's own points all become keys, which costs points but keeps the shape.
        if (!FitSplineKeyPointsEx(u, piece, fitted, 0.05 * u, 0.1 * u, 0, CPoint(0, 0), 0, CPoint(0, 0), 1,
                                  remainder ? 1 : 0) ||
            fitted.GetCount() < 3)
            fitted = piece;
        return fitted;
    }
    // Outside a remainder, an arc piece of three points or fewer isn't rebuilt as an arc; like a
    // short spline it falls through to straight.
    if ((kind == SEG_ARC || kind == SEG_CIRCLE) && (remainder || piece.GetCount() > 3)) {
        *type = CPT_ARC;
        ThreePointRule(piece, keys);
        return keys;
    }
    *type = CPT_STRAIGHT;
    return keys;
}

// New control points along one part of the cap: placed on the unspread part
// of the base size piece by piece (cut at the curve's segment ends), then
// in every size at the same share of the length of the opened part.
// Lengths along a polyline from its start, for points at a share of it.
struct CArcTable {
    // cum[i] is the length from the start to pts[i], so both vectors have the same number of
    // entries and cum doesn't decrease, as the search in At needs.
    explicit CArcTable(const CPointList& list) {
        for (const CPoint& p : list) {
            if (!pts.empty()) {
                double d = 0.0;
                PointDistanceEx(pts.back(), p, d);
                cum.push_back(cum.back() + d);
            } else {
                cum.push_back(0.0);
            }
            pts.push_back(p);
        }
    }
    double Total() const { return cum.empty() ? 0.0 : cum.back(); }
    // Points (0,0), (10,0), (10,30) give lengths 0, 10, 40. A ratio of 0.5 asks for length 20,
    // upper_bound stops at index 2, and a third of that span of 30 gives (10,10). Ratios outside 0
    // to 1 give an end, an empty table (0,0).
    CPoint At(double ratio) const {
        if (pts.empty()) return CPoint(0, 0);
        if (ratio <= 0.0) return pts.front();
        if (ratio >= 1.0) return pts.back();
        const double d = ratio * Total();
        const std::size_t i = static_cast<std::size_t>(std::upper_bound(cum.begin(), cum.end(), d) - cum.begin());
        if (i == 0) return pts.front();
        if (i >= pts.size()) return pts.back();
        const double span = cum[i] - cum[i - 1];
        const double t = span > 0.0 ? (d - cum[i - 1]) / span : 0.0;
        return CPoint(static_cast<int>(std::lround(pts[i - 1].x + t * (pts[i].x - pts[i - 1].x))),
                      static_cast<int>(std::lround(pts[i - 1].y + t * (pts[i].y - pts[i - 1].y))));
    }
    std::vector<CPoint> pts;
    std::vector<double> cum;
};

// The curve's segments in the base size with their ends, and the segment a
// piece cut at those ends lies on.
struct CSegmentIndex {
    // Each segment's polyline goes into polys, short ones too, so that an index found there is
    // also an index into segments. Shared ends are entered once, and the maps keep the first
    // segment for a repeated position. segments is a reference: the vector handed in must outlive
    // the index.
    explicit CSegmentIndex(const std::vector<CLineRef>& all) : segments(all) {
        std::set<std::pair<int, int>> seen;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const CPointList& poly = all[i].m_Polyline;
            polys.Add(poly);
            if (poly.GetCount() < 2) continue;
            for (const CPoint& p : {poly.GetHead(), poly.GetTail()})
                if (seen.insert({p.x, p.y}).second) ends.AddTail(p);
            byHead.insert({{poly.GetHead().x, poly.GetHead().y}, static_cast<int>(i)});
            byTail.insert({{poly.GetTail().x, poly.GetTail().y}, static_cast<int>(i)});
        }
    }
    // A head or tail that matches a segment's end names the segment. A piece cut on both sides by
    // slashes may match neither, and one whose ends name different segments is ambiguous; both are
    // left to NearestPieceToMidpoint.
    int Find(const CPointList& piece) const {
        const auto h = byHead.find({piece.GetHead().x, piece.GetHead().y});
        const auto t = byTail.find({piece.GetTail().x, piece.GetTail().y});
        const bool hasH = h != byHead.end(), hasT = t != byTail.end();
        if (hasH && (!hasT || t->second == h->second)) return h->second;
        if (hasT && !hasH) return t->second;
        return NearestPieceToMidpoint(piece, polys);
    }
    const std::vector<CLineRef>& segments;
    CPointListArray polys;
    CPointList ends;
    std::map<std::pair<int, int>, int> byHead, byTail;
};

// A remainder keeps the curve's own path, so a joint of its pieces that is
// one of the curve's control points (a segment end, a closed curve's start)
// stays where that point is in each size; a share of the whole remainder
// would slide it along the curve wherever the sizes grade unevenly. The
// points inside a piece are then shared out between its two ends.
void PinRemainderJoints(int u, int base, const CSegmentIndex& index, const std::vector<const CPointList*>& parts,
                        const std::vector<double>& lengthOf, const std::vector<CPoint>& baseAt,
                        const std::vector<std::size_t>& bounds, std::vector<CNewCtrl>& made) {
    auto* curve = index.segments.empty() ? nullptr : dynamic_cast<CGPCurve*>(index.segments.front().m_pCurve);
    if (!curve || bounds.size() < 3) return;
    std::vector<CGPCtrlPoint*> pins(bounds.size(), nullptr);
    bool any = false;
    for (std::size_t j = 1; j + 1 < bounds.size(); ++j) {
        for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
            CGPCtrlPoint* cp = curve->GetNextCtrlPoint(pos);
            // Pieces are cut at segment ends, so a joint on a control point has exactly that
            // point's base position. A joint on none keeps a null pin and isn't moved.
            if (cp && cp->m_pPoint && CtrlPos(cp, base) == baseAt[bounds[j]]) {
                pins[j] = cp;
                any = true;
                break;
            }
        }
    }
    if (!any) return;
    for (std::size_t s = 0; s < parts.size(); ++s) {
        const CPointList& rest = *parts[s];
        if (static_cast<int>(s) == base || rest.GetCount() < 2) continue;
        std::vector<bool> moved(bounds.size(), false);
        for (std::size_t j = 1; j + 1 < bounds.size(); ++j) {
            if (!pins[j]) continue;
            const CPoint at = CtrlPos(pins[j], static_cast<int>(s));
            // On this size's remainder, strictly inside it.
            CPointList upTo, onwards;
            // A pin is used in this size just when it lies within 0.1 mm of the remainder and
            // leaves at least two points on either side. Otherwise the joint keeps the position
            // its share of length gave it.
            if (DistanceToPolyline(at.x, at.y, rest) > 0.1 * u || !PolylineStartToPoint(u, rest, at.x, at.y, upTo) ||
                upTo.GetCount() < 2 || !PolylinePointToEnd(u, rest, at.x, at.y, onwards) || onwards.GetCount() < 2)
                continue;
            made[bounds[j]].pos[s] = at;
            moved[j] = true;
        }
        for (std::size_t j = 0; j + 1 < bounds.size(); ++j) {
            // Only pieces with a moved end are shared out again. A key 25 along a base piece of
            // 100 lands a quarter of the way between the two ends' present positions, measured on
            // this size's path.
            if (!moved[j] && !moved[j + 1]) continue;
            const std::size_t a = bounds[j], b = bounds[j + 1];
            if (b <= a + 1) continue;
            CPointList piece;
            const CPoint from = made[a].pos[s], to = made[b].pos[s];
            ExtractOpenPart(u, rest, from.x, from.y, to.x, to.y, piece);
            RemoveDuplicatePointsOpen(piece);
            const double span = lengthOf[b] - lengthOf[a];
            if (piece.GetCount() < 2 || span <= 0.0) continue;
            const CArcTable along(piece);
            for (std::size_t i = a + 1; i < b; ++i) made[i].pos[s] = along.At((lengthOf[i] - lengthOf[a]) / span);
        }
    }
}

// New control points along one part of the cap: placed on the unspread part
// of the base size piece by piece (cut at the curve's segment ends), then
// in every size at the same share of the length of the opened part. Each
// opened part is its size's unspread part turned and scaled about an end,
// which keeps shares of length, so this is the point graded along that
// size's unspread part and carried with it as it opened.
void BuildPartCtrlPoints(int u, int base, const CSegmentIndex& index, const CPointList& unspread,
                         const std::vector<const CPointList*>& spreadParts, std::vector<CNewCtrl>& out,
                         bool remainder = false) {
    CPointList part = unspread;
    RemoveDuplicatePointsOpen(part);
    if (part.GetCount() < 2) return;
    CPointListArray pieces;
    SplitPolylineAtPoints(part, index.ends, pieces);
    const CArcTable along(part);
    const double total = along.Total();
    std::vector<CArcTable> opened;
    for (const CPointList* spreadPart : spreadParts) opened.emplace_back(*spreadPart);
    std::vector<CNewCtrl> made;
    std::vector<double> lengthOf;     // each new point's base length along the part
    std::vector<CPoint> baseAt;       // and its base position
    std::vector<std::size_t> bounds;  // the new points at the pieces' ends
    std::size_t walk = 0;  // keys come in order along the part
    for (CPointList piece : pieces) {
        RemoveDuplicatePointsOpen(piece);
        if (piece.GetCount() < 2) continue;
        const int at = index.Find(piece);
        if (at < 0 || at >= static_cast<int>(index.segments.size())) continue;
        int type = CPT_STRAIGHT;
        const CPointList keys =
            PieceKeys(u, piece, index.segments[static_cast<std::size_t>(at)], base, &type, remainder);
        bool first = true;
        for (const CPoint& k : keys) {
            if (first && !made.empty()) {
                // A segment end inside the part: one point, a graded corner
                // like every other end of a piece.
                made.back().type = CPT_CORNER;
                made.back().grading = 1;
                if (bounds.empty() || bounds.back() != made.size() - 1) bounds.push_back(made.size() - 1);
                first = false;
                continue;
            }
            if (first) bounds.push_back(made.size());
            first = false;
            // The search resumes at the last match instead of the start. A fitted key that isn't a
            // point of the part runs the search to the end, leaves walk where it was and has its
            // length measured separately.
            std::size_t i = walk;
            while (i < along.pts.size() && along.pts[i] != k) ++i;
            double length = 0.0;
            if (i < along.pts.size()) {
                walk = i;
                length = along.cum[i];
            } else {
                length = LengthTo(u, part, k);  // a key between the part's points
            }
            // A key at 50 on an unspread part of 200 has the ratio 0.25; in a size whose opened
            // part is 240 long it lands at 60. Adding one position per table makes pos indexable
            // by size.
            const double ratio = total > 0.0 ? length / total : 0.0;
            CNewCtrl c;
            c.type = type;
            for (const CArcTable& table : opened) c.pos.push_back(table.At(ratio));
            made.push_back(std::move(c));
            lengthOf.push_back(length);
            baseAt.push_back(k);
        }
        if (!made.empty() && (bounds.empty() || bounds.back() != made.size() - 1)) bounds.push_back(made.size() - 1);
    }
    if (made.size() < 2) return;
    // Rounding could leave the outer points slightly off, so they are set to the opened part's
    // exact ends. This comes before the pinning, which reads these ends as settled positions.
    for (std::size_t s = 0; s < spreadParts.size(); ++s) {
        if (spreadParts[s]->GetCount() < 2) continue;
        made.front().pos[s] = spreadParts[s]->GetHead();
        made.back().pos[s] = spreadParts[s]->GetTail();
    }
    if (remainder) PinRemainderJoints(u, base, index, spreadParts, lengthOf, baseAt, bounds, made);
    for (CNewCtrl* c : {&made.front(), &made.back()}) {
        c->type = CPT_CORNER;
        c->grading = 1;
    }
    out.insert(out.end(), made.begin(), made.end());
}

}  // namespace

// ---- choosing the cap.

int CTPTNSpreadDart::FindCapSegment(const CLineRef& segment, const std::vector<CLineRef>& list) {
    // Segments are compared by their two end control points in order, not by polyline. Gives -1
    // when nothing matches or the segment has fewer than two control points.
    if (segment.m_CtrlPoints.size() < 2) return -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& cps = list[i].m_CtrlPoints;
        if (cps.size() >= 2 && cps.front() == segment.m_CtrlPoints.front() &&
            cps.back() == segment.m_CtrlPoints.back())
            return static_cast<int>(i);
    }
    return -1;
}

// Starts from the first usable segment and keeps attaching one at the back or the front until a
// full scan adds none. From B-C, D-E, A-B it takes B-C, then puts A-B before it, giving A-B, B-C;
// D-E is dropped. A list of one segment or none is left as it is.
void CTPTNSpreadDart::ChainCapSegments(std::vector<CLineRef>& list) {
    if (list.size() < 2) return;
    std::vector<CLineRef> pool = list, chain;
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < pool.size(); ++i) {
            const CLineRef& s = pool[i];
            bool take = false;
            if (s.m_CtrlPoints.size() < 2) {
                pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
                joined = true;
                break;
            }
            if (chain.empty()) {
                chain.push_back(s);
                take = true;
            } else if (s.m_CtrlPoints.front() == chain.back().m_CtrlPoints.back()) {
                chain.push_back(s);
                take = true;
            } else if (s.m_CtrlPoints.back() == chain.front().m_CtrlPoints.front()) {
                chain.insert(chain.begin(), s);
                take = true;
            }
            if (take) {
                pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
                joined = true;
                break;
            }
        }
    }
    list = chain;
}

// out is empty whenever no run exists, and OnLButtonDown then waits for another second point. The
// run follows the order of CurveSegments and may wrap past the last segment to the first.
void CTPTNSpreadDart::CollectCapSegments(int size, CGPCtrlPoint* a, CGPCtrlPoint* b, std::vector<CLineRef>& out) {
    out.clear();
    CGPCurve* curve = a ? a->GetCurve() : nullptr;
    if (!curve || !b || a == b || b->GetCurve() != curve) return;
    const int u = StyleUnitsPerMM();
    const std::vector<CLineRef> segments = CurveSegments(curve, size);
    const int n = static_cast<int>(segments.size());
    auto indexIn = [](const CLineRef& s, const CGPCtrlPoint* p) {
        const auto it = std::find(s.m_CtrlPoints.begin(), s.m_CtrlPoints.end(), p);
        return it == s.m_CtrlPoints.end() ? -1 : static_cast<int>(it - s.m_CtrlPoints.begin());
    };
    int start = -1, end = -1;
    // A point on a joint belongs to two segments. The run has to start in one where a is not the
    // last point and end in one where b is not the first. With segments P-Q, Q-R, R-P, a at Q and
    // b at P, start is 1 and end is 2, giving Q-R, R-P.
    for (int i = 0; i < n && start < 0; ++i) {
        const int k = indexIn(segments[static_cast<std::size_t>(i)], a);
        if (k >= 0 && k + 1 < static_cast<int>(segments[static_cast<std::size_t>(i)].m_CtrlPoints.size())) start = i;
    }
    for (int i = n - 1; i >= 0 && end < 0; --i)
        if (indexIn(segments[static_cast<std::size_t>(i)], b) > 0) end = i;
    if (start < 0 || end < 0) return;
    auto part = [&](const CLineRef& s, int from, int to) {
        CLineRef ref = s;
        ref.m_CtrlPoints.assign(s.m_CtrlPoints.begin() + from, s.m_CtrlPoints.begin() + to + 1);
        ref.m_Polyline = PartOfSegment(u, s, ref.m_CtrlPoints.front(), ref.m_CtrlPoints.back(), size);
        out.push_back(ref);
    };
    const CLineRef& first = segments[static_cast<std::size_t>(start)];
    if (start == end && indexIn(first, a) < indexIn(first, b)) {
        part(first, indexIn(first, a), indexIn(first, b));
    } else {
        int i = start;
        // The body runs before the test so that a run can begin and end in the same segment with b
        // ahead of a: it takes the tail of the segment, goes round the others, and finishes with
        // the segment's front.
        do {
            const CLineRef& s = segments[static_cast<std::size_t>(i)];
            part(s, i == start ? indexIn(s, a) : 0, static_cast<int>(s.m_CtrlPoints.size()) - 1);
            i = (i + 1) % n;
        } while (i != end);
        const CLineRef& last = segments[static_cast<std::size_t>(end)];
        part(last, 0, indexIn(last, b));
    }
    std::vector<CGPCtrlPoint*> all;
    for (const CLineRef& ref : out)
        for (CGPCtrlPoint* cp : ref.m_CtrlPoints)
            if (all.empty() || all.back() != cp) all.push_back(cp);
    if (all.size() < 2 || all.front() != a || all.back() != b) out.clear();
}

// Gives 0 when an end is missing or the two are equal or on different curves. SaveUndo is handed
// over as a callback, and undoPushed tells OnRButtonDown afterwards whether there is anything to
// roll back.
int CTPTNSpreadDart::FitSpreadLinesToCap(CGPCtrlPoint* start, CGPCtrlPoint* end, std::vector<CGDPLine*>& lines,
                                         int* undoPushed) {
    CGPCurve* curve = start ? start->GetCurve() : nullptr;
    if (!curve || !end || start == end || end->GetCurve() != curve) return 0;
    const std::vector<CPointList> caps = spread_cap::CapsInSizes(curve, start, end, StyleUnitsPerMM());
    return spread::FitLinesToOutlines(caps, StyleBaseSize(), lines, [this] { SaveUndo(); }, undoPushed,
                                      StyleUnitsPerMM());
}

void CTPTNSpreadDart::DeleteLineUsers(CGDPLine* line) {
    CGPattern* piece = line ? line->GetOwnerPattern() : nullptr;
    if (!piece) return;
    // Collected first and deleted afterwards, because a deletion during the walk could invalidate
    // the list position.
    std::vector<CGPPrimitive*> users;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = piece->GetNextPrimitive(pos);
        if (p->UsesElement(line) && std::find(users.begin(), users.end(), p) == users.end()) users.push_back(p);
    }
    for (CGPPrimitive* p : users) piece->DeletePrimitive(-1, p);
}

// ---- the spread.

namespace {

// Every slash of the base size opened: a spread left shut builds nothing.
bool AllOpened(const CSpreadElementList& list) {
    // Legs that start at the same point mean a shut slash, with no gap for a dart or pleat to take
    // up. An empty list counts as not opened.
    for (const CSpreadElement& e : list)
        if (e.m_LeftLeg.IsEmpty() || e.m_RightLeg.IsEmpty() || e.m_LeftLeg.GetHead() == e.m_RightLeg.GetHead())
            return false;
    return !list.IsEmpty();
}

}  // namespace

// Works out the spread for all sizes before WriteSpread touches the curve, so a size that fails
// leaves its points unwritten. The checks on the curve and the base-size elements come before the
// undo entry, so a refusal there pushes none; the entry in turn precedes build.
int CTPTNSpreadDart::SpreadEverySize(int kind, int direction, int moveLines, bool endsFromParts,
                                     const SizeBuilder& build,
                                     const std::function<void(CSpreadElementList&)>& amounts) {
    CGPCurve* curve = CapCurve();
    if (!curve || !curve->GetPattern() || m_Template.IsEmpty() || m_Working.IsEmpty()) return 0;
    if (kind != spread::kSpreadSmooth && !AllOpened(m_Working)) return 0;
    if (!m_UndoPushed) {
        SaveUndo();
        m_UndoPushed = 1;
    }
    const int base = StyleBaseSize();
    const std::vector<CPointList> caps = spread_cap::CapsInSizes(curve, m_CapStart, m_CapEnd, StyleUnitsPerMM());
    const std::size_t sizes = caps.size();
    if (base < 0 || static_cast<std::size_t>(base) >= sizes) return 0;
    std::vector<CSpreadElementList> unspread(sizes), spreads(sizes);
    std::vector<CPointList> smooth(sizes), curves(sizes);
    for (std::size_t s = 0; s < sizes; ++s) {
        // The base size is as the dialog previewed it.
        if (static_cast<int>(s) == base) {
            unspread[s] = m_Template;
            spreads[s] = m_Working;
            smooth[s] = m_Samples;
            continue;
        }
        // WriteSpread pairs elements across sizes by their index, so each size must come back with
        // as many elements as the base size.
        if (!build(static_cast<int>(s), caps[s], unspread[s]) || unspread[s].GetCount() != m_Template.GetCount())
            return 0;
        spreads[s] = unspread[s];
        amounts(spreads[s]);
        if (!SpreadElements(spreads[s], kind, direction, moveLines, smooth[s], curves[s])) return 0;
    }
    WriteSpread(curve, unspread, spreads, smooth, kind, direction, endsFromParts);
    return 1;
}

// Uses the chosen lines as slashes in each size. The amounts go to the elements by position; where
// the dialog's list is shorter the even value fills in, so with two angles for three lines the
// third gets m_dEvenAngle. An angle or width is the same number in each size.
int CTPTNSpreadDart::SpreadAtLines(const CInsertDartLineDlg& dlg) {
    auto build = [&](int size, const CPointList& cap, CSpreadElementList& out) {
        // Each size orders its own copy: the elements keep the base size's order.
        std::vector<CGDPLine*> lines = m_SpreadLines;
        return BuildLineElements(size, cap, lines, &m_UndoPushed, out);
    };
    auto amounts = [&](CSpreadElementList& list) {
        std::size_t j = 0;
        for (CSpreadElement& e : list) {
            if (dlg.m_nMode == 1) {
                e.m_nWidthMode = 1;
                e.m_dAngle = j < dlg.m_Angles.size() ? dlg.m_Angles[j] : dlg.m_dEvenAngle;
            } else {
                e.m_nWidthMode = 0;
                e.m_nWidth = j < dlg.m_Lengths.size() ? dlg.m_Lengths[j] : dlg.m_nEvenLength;
            }
            ++j;
        }
    };
    return SpreadEverySize(std::clamp(dlg.m_nKind, 0, 1), dlg.m_nDirection, dlg.m_bMoveLines, false, build, amounts);
}

// Divides each size's own cap by the same count, head, tail and length and gives the elements one
// common width. With a head or tail kept off, the spread covers less than the cap, which is why
// endsFromParts is true.
int CTPTNSpreadDart::SpreadInSegment(const CInsertDartSegmentDlg& dlg) {
    auto build = [&](int, const CPointList& cap, CSpreadElementList& out) {
        return BuildEvenElements(cap, dlg.m_nCount, dlg.m_nHead, dlg.m_nTail, dlg.m_nLength, out);
    };
    auto amounts = [&](CSpreadElementList& list) {
        for (CSpreadElement& e : list) {
            e.m_nWidth = dlg.m_nAverage;
            e.m_nWidthMode = 0;
        }
    };
    return SpreadEverySize(std::clamp(dlg.m_nMode, 0, 2), 0, 1, true, build, amounts);
}

// Replaces the cap on the curve and adds the openings in a fixed order: read what is needed from
// the old curve, build the new points and those of the remainders, take over old points, swap the
// curve's list, create darts or pleats, and carry the seam-line copy last.
void CTPTNSpreadDart::WriteSpread(CGPCurve* curve, std::vector<CSpreadElementList>& unspread,
                                  std::vector<CSpreadElementList>& spreads, std::vector<CPointList>& smooth, int kind,
                                  int direction, bool endsFromParts) {
    CGPattern* piece = curve->GetPattern();
    const int u = StyleUnitsPerMM();
    const int base = StyleBaseSize();
    const std::size_t sizes = spreads.size();
    // The border's seam-line copy is carried along with the cap's pieces.
    const CSeamLineBefore seamLine = TakeSeamLineBefore(curve);
    // Taken now, as the old cap can't be read from the curve once its points have been replaced.
    const std::vector<CPointList> oldCaps = seamLine.copy ? spread_cap::CapsInSizes(curve, m_CapStart, m_CapEnd, u)
                                                          : std::vector<CPointList>();
    const std::vector<CLineRef> segments = CurveSegments(curve, base);
    const CSegmentIndex index(segments);
    // Holds pointers into the lists of spreads, which therefore must stay unchanged until the
    // openings are made. A size without the element keeps nullptr.
    std::vector<std::vector<const CSpreadElement*>> byIndex;  // [element][size]
    for (std::size_t s = 0; s < sizes; ++s) {
        std::size_t j = 0;
        for (const CSpreadElement& e : spreads[s]) {
            if (byIndex.size() <= j) byIndex.emplace_back(sizes, nullptr);
            byIndex[j++][s] = &e;
        }
    }
    std::vector<const CSpreadElement*> baseUnspread;
    for (const CSpreadElement& e : unspread[static_cast<std::size_t>(base)]) baseUnspread.push_back(&e);
    std::vector<CNewCtrl> made;
    if (kind == spread::kSpreadSmooth) {
        const CPointList& samples = smooth[static_cast<std::size_t>(base)];
        std::size_t k = 0;
        // The base size's samples set the number of points, and the k-th sample of each size
        // becomes the k-th point's position there. A size with fewer samples uses the base
        // position.
        for (const CPoint& p : samples) {
            CNewCtrl c;
            c.type = CPT_CURVE;
            for (std::size_t s = 0; s < sizes; ++s) {
                const CPointList& own = smooth[s];
                POSITION at = k < static_cast<std::size_t>(own.GetCount()) ? own.FindIndex(static_cast<int>(k)) : nullptr;
                c.pos.push_back(at ? own.GetAt(at) : p);
            }
            made.push_back(std::move(c));
            ++k;
        }
        if (made.size() >= 2)
            for (CNewCtrl* c : {&made.front(), &made.back()}) {
                c->type = CPT_CORNER;
                c->grading = 1;
            }
    } else {
        // Three openings divide the spread into four parts: the one before the first slash, then
        // the one after each slash. Taking a later BeforePiece as well would enter the part
        // between two slashes twice.
        for (std::size_t j = 0; j < byIndex.size() && j < baseUnspread.size(); ++j) {
            std::vector<const CPointList*> before, after;
            for (const CSpreadElement* e : byIndex[j]) {
                before.push_back(e ? &e->m_BeforePiece : &baseUnspread[j]->m_BeforePiece);
                after.push_back(e ? &e->m_AfterPiece : &baseUnspread[j]->m_AfterPiece);
            }
            if (j == 0) BuildPartCtrlPoints(u, base, index, baseUnspread[j]->m_BeforePiece, before, made);
            BuildPartCtrlPoints(u, base, index, baseUnspread[j]->m_AfterPiece, after, made);
        }
    }
    if (made.size() < 2) return;
    const CSpreadElementList& baseSpread = spreads[static_cast<std::size_t>(base)];
    // These tell whether a part lies before the first opening and after the last. If so, the outer
    // new point coincides with the neighbouring remainder's end, and one of the two is dropped
    // below.
    const bool startFlag = !baseSpread.IsEmpty() && baseSpread.GetHead().m_BeforePiece.GetCount() >= 2;
    const bool endFlag = !baseSpread.IsEmpty() && baseSpread.GetTail().m_AfterPiece.GetCount() >= 2;
    // New points that begin or end inside a segment (a cap begun inside
    // one, or a head or tail kept off the spread): the rest of that segment
    // gets new control points along its own path in every size.
    auto segmentOf = [&](CGPCtrlPoint* p, bool asStart) -> const CLineRef* {
        // At a joint p belongs to two segments: asStart asks for one that p doesn't end, otherwise
        // for one it doesn't begin. CollectCapSegments uses the same rule.
        for (const CLineRef& seg : segments) {
            const auto& cps = seg.m_CtrlPoints;
            if (cps.size() < 2) continue;
            const auto it = std::find(cps.begin(), cps.end(), p);
            if (it != cps.end() && (asStart ? it + 1 != cps.end() : it != cps.begin())) return &seg;
        }
        return nullptr;
    };
    // Where the new points begin and end in each size: the cap's ends, or
    // the ends of the joined unspread parts when those leave a head or a
    // tail of the cap out; the curve up to there is a remainder.
    std::vector<CPoint> capStartAt(sizes), capEndAt(sizes);
    for (std::size_t s = 0; s < sizes; ++s) {
        capStartAt[s] = CtrlPos(m_CapStart, static_cast<int>(s));
        capEndAt[s] = CtrlPos(m_CapEnd, static_cast<int>(s));
        if (!endsFromParts || unspread[s].IsEmpty()) continue;
        // The first BeforePiece and all the AfterPieces make up the covered stretch. With a head
        // of 50 kept off, its start lies 50 along the cap, and the remainder then takes in those
        // first 50.
        CPointList joined = unspread[s].GetHead().m_BeforePiece;
        for (const CSpreadElement& e : unspread[s]) joined.AddTail(e.m_AfterPiece);
        RemoveDuplicatePointsOpen(joined);
        if (joined.GetCount() < 2) continue;
        capStartAt[s] = joined.GetHead();
        capEndAt[s] = joined.GetTail();
    }
    auto positionsOf = [&](CGPCtrlPoint* p) {
        std::vector<CPoint> at(sizes);
        for (std::size_t s = 0; s < sizes; ++s) at[s] = CtrlPos(p, static_cast<int>(s));
        return at;
    };
    // All sizes or none: if the two ends coincide or the part vanishes in even one size, the
    // result is empty. The extracted parts serve both as the unspread part and as the opened ones,
    // since this stretch needs new points but is not opened.
    auto remainder = [&](const std::vector<CPoint>& fromAt, const std::vector<CPoint>& toAt) {
        std::vector<CNewCtrl> out;
        std::vector<CPointList> parts(sizes);
        for (std::size_t s = 0; s < sizes; ++s) {
            const CPoint pa = fromAt[s], pb = toAt[s];
            if (pa == pb) return std::vector<CNewCtrl>();
            ExtractClosedPartForward(u, CurvePolyline(curve, static_cast<int>(s)), pa.x, pa.y, pb.x, pb.y, parts[s]);
            RemoveDuplicatePointsOpen(parts[s]);
            if (parts[s].GetCount() < 2) return out;
        }
        std::vector<const CPointList*> own;
        for (const CPointList& part : parts) own.push_back(&part);
        BuildPartCtrlPoints(u, base, index, parts[static_cast<std::size_t>(base)], own, out, true);
        return out;
    };
    CGPCtrlPoint* from = m_CapStart;
    CGPCtrlPoint* to = m_CapEnd;
    // A curve of one closed segment (a closed spline, a circle): the whole
    // rest of it, from the cap's end round to its start, is the remainder.
    const bool round = segments.size() == 1 && segments.front().m_Polyline.GetCount() > 2 &&
                       segments.front().m_Polyline.GetHead() == segments.front().m_Polyline.GetTail();
    bool whole = false;
    if (round) {
        // The rest runs from the cap's end forward to its start, so its outer points repeat those
        // of made and are removed where the flags say so. With fewer than three points there would
        // be none between them, and whole stays false.
        std::vector<CNewCtrl> rest = remainder(capEndAt, capStartAt);
        if (rest.size() >= 3) {
            if (endFlag) rest.erase(rest.begin());
            if (startFlag) rest.pop_back();
            made.insert(made.end(), rest.begin(), rest.end());
            whole = true;
        }
    } else if (const CLineRef* seg = segmentOf(m_CapStart, true)) {
        // The lead covers the segment from its first control point to where the new points begin.
        // from moves back to that control point, so the old points in between are replaced along
        // with the cap's.
        std::vector<CNewCtrl> lead = remainder(positionsOf(seg->m_CtrlPoints.front()), capStartAt);
        if (lead.size() >= 2) {
            // Its last point is the cap's first.
            if (startFlag) lead.pop_back();
            made.insert(made.begin(), lead.begin(), lead.end());
            from = seg->m_CtrlPoints.front();
        }
    }
    if (const CLineRef* seg = round ? nullptr : segmentOf(m_CapEnd, false)) {
        // Mirrors the lead: the trail runs from the end of the new points to the segment's last
        // control point, and to moves on to that point.
        std::vector<CNewCtrl> trail = remainder(capEndAt, positionsOf(seg->m_CtrlPoints.back()));
        if (trail.size() >= 2) {
            if (endFlag) trail.erase(trail.begin());
            made.insert(made.end(), trail.begin(), trail.end());
            to = seg->m_CtrlPoints.back();
        }
    }
    // Old points where a new one falls within 0.1 mm stay, as the same objects.
    std::vector<CGPCtrlPoint*> old;
    if (whole) {
        // Every point of the curve, from the cap's start round.
        for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) old.push_back(curve->GetNextCtrlPoint(pos));
        // The curve's list may begin anywhere on the ring, so it is rotated to start at
        // m_CapStart, the order in which made runs.
        const auto at = std::find(old.begin(), old.end(), m_CapStart);
        if (at != old.end()) std::rotate(old.begin(), at, old.end());
    } else {
        old = CtrlPointsForward(from, to);
    }
    // Has to come after the remainders: it moves existing design points, and the remainders are
    // measured on the curve as it stood before.
    ReuseOldCtrlPoints(old, made, startFlag, endFlag, u, base);
    CCtrlPointList capPoints;
    for (CNewCtrl& c : made) {
        CGPCtrlPoint* cp = c.reused;
        // Points not taken over get a new design point with a position for each size, added to the
        // piece before the control point refers to it. Reused ones were placed already.
        if (!cp) {
            cp = new CGPCtrlPoint(curve);
            cp->m_nType = c.type;
            cp->m_bGrading = c.grading;
            auto* p = new CGDPPoint(piece, g_LineColor, 0);
            for (std::size_t s = 0; s < sizes; ++s) p->SetPos(static_cast<int>(s), c.pos[s].x, c.pos[s].y);
            piece->AddCtrlPoint(p);
            cp->m_pPoint = p;
        }
        capPoints.AddTail(cp);
    }
    const std::set<CGPCtrlPoint*> oldSet(old.begin(), old.end());
    CCtrlPointList all;
    // The whole new run goes in where from stood, and the other old points are left out. With the
    // list P Q R S and a run from R through S to P, the result is Q followed by the new points.
    for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
        CGPCtrlPoint* cp = curve->GetNextCtrlPoint(pos);
        if (cp == from) all.AddTail(capPoints);
        else if (!oldSet.count(cp)) all.AddTail(cp);
    }
    std::vector<CGPCtrlPoint*> dropped;
    for (CGPCtrlPoint* o : old)
        if (!capPoints.Find(o)) dropped.push_back(o);
    CGDPPrimitiveList droppedPoints;
    for (CGPCtrlPoint* o : dropped)
        if (o->m_pPoint) droppedPoints.AddTail(o->m_pPoint);
    curve->SetCtrlPoints(all, seamLine.copy ? 0 : GetSeamLineFlag(curve));
    // The design points only the dropped control points stood on go with them.
    if (!droppedPoints.IsEmpty()) piece->DeleteUnusedCtrlPoints(&droppedPoints);
    curve->SetModified(-1);
    std::vector<CGPPrimitive*> openings;
    // Follows SetCtrlPoints because PrepareOpening looks for each opening's ends among the curve's
    // present control points. A smooth spread has no openings.
    if (kind != spread::kSpreadSmooth)
        for (std::size_t j = 0; j < byIndex.size(); ++j) {
            CGPPrimitive* made = kind == spread::kSpreadDart
                                     ? static_cast<CGPPrimitive*>(CreateDart(curve, byIndex[j], direction))
                                     : CreatePleat(curve, byIndex[j], direction);
            if (made) openings.push_back(made);
        }
    curve->SetModified(-1);
    piece->UpdatePrimitiveInSize(-1, curve, 1);
    if (seamLine.copy) {
        // Each piece of the cap as it was and where it runs now, in every
        // size: the opened parts, or the whole cap onto the smooth widening.
        std::vector<std::vector<CMovedPiece>> moved(sizes);
        // Three elements yield four pairs of old and new pieces, as the BeforePiece is entered for
        // the first element alone. A smooth spread needs one pair: the old cap and the path of the
        // rewritten curve between the widening's two ends.
        for (std::size_t s = 0; s < sizes; ++s) {
            if (kind == spread::kSpreadSmooth) {
                if (s >= oldCaps.size() || smooth[s].GetCount() < 2) continue;
                const CPoint head = smooth[s].GetHead(), tail = smooth[s].GetTail();
                CPointList now;
                ExtractClosedPartForward(u, CurvePolyline(curve, static_cast<int>(s)), head.x, head.y, tail.x, tail.y,
                                         now);
                RemoveDuplicatePointsOpen(now);
                moved[s].push_back({oldCaps[s], now});
                continue;
            }
            POSITION to = spreads[s].GetHeadPosition();
            bool first = true;
            for (const CSpreadElement& e : unspread[s]) {
                if (!to) break;
                const CSpreadElement& f = spreads[s].GetNext(to);
                if (first) moved[s].push_back({e.m_BeforePiece, f.m_BeforePiece});
                moved[s].push_back({e.m_AfterPiece, f.m_AfterPiece});
                first = false;
            }
        }
        CarrySeamLineCopy(curve, seamLine, moved);
        // The copy, bridging each new opening now, opens with it.
        for (CGPPrimitive* item : openings) CTSeamToBorder::OpenSeamLineCopy(item);
    }
    piece->MarkChanged(-1);
}

// Gives each opening a line of its own. A chosen spread line is copied, so Finish can remove what
// stands on the chosen one; without one, a straight line is made between the slash's ends. A slash
// of no length gives nullptr, and BeginOpening then reports failure.
CGDPLine* CTPTNSpreadDart::MakeElementLine(CGPattern* piece, const CSpreadElement& e) {
    if (e.m_pSlashLine) {
        CGDPLine* line = CTVDart::CopyLine(e.m_pSlashLine);
        if (line) line->MarkChanged(-1);
        return line;
    }
    if (e.m_ptSlashStart == e.m_ptSlashEnd) return nullptr;
    const int sizes = piece->GetSizeListCount();
    CGDPPoint* ends[2] = {new CGDPPoint(piece, g_LineColor, 0), new CGDPPoint(piece, g_LineColor, 0)};
    for (int s = 0; s < sizes; ++s) {
        ends[0]->SetPos(s, e.m_ptSlashStart.x, e.m_ptSlashStart.y);
        ends[1]->SetPos(s, e.m_ptSlashEnd.x, e.m_ptSlashEnd.y);
    }
    for (CGDPPoint* p : ends) piece->AddCtrlPoint(p);
    return AddStraightLine(piece, ends[0], ends[1], 0);
}

namespace {

// The line fitted onto the first opened side in every size; the control
// points of the curve nearest the two sides' heads become the opening's ends.
bool PrepareOpening(CGPCurve* curve, CGDPLine* line, const std::vector<const CSpreadElement*>& element, int base,
                    CGPCtrlPoint** a, CGPCtrlPoint** b) {
    for (std::size_t s = 0; s < element.size(); ++s) {
        const CSpreadElement* e = element[s];
        if (e && e->m_LeftLeg.GetCount() > 1)
            spread::FitDesignLine(static_cast<int>(s), line, e->m_LeftLeg.GetHead(), e->m_LeftLeg.GetTail());
    }
    const CSpreadElement* e = element[static_cast<std::size_t>(base)];
    if (!e || e->m_LeftLeg.IsEmpty() || e->m_RightLeg.IsEmpty()) return false;
    CCtrlPointList points;
    curve->CopyCtrlPoints(&points);
    CPointList positions;
    for (const CGPCtrlPoint* cp : points) positions.AddTail(CtrlPos(cp, base));
    auto nearest = [&](CPoint p) -> CGPCtrlPoint* {
        int dist = 0;
        const CPoint q = NearestPointInList(p.x, p.y, positions, dist);
        POSITION at = points.GetHeadPosition();
        for (const CPoint& r : positions) {
            CGPCtrlPoint* cp = points.GetNext(at);
            if (r == q) return cp;
        }
        return nullptr;
    };
    *a = nearest(e->m_LeftLeg.GetHead());
    *b = nearest(e->m_RightLeg.GetHead());
    // Both sides of an opening need a control point of their own; when one point is nearest to
    // both, no dart or pleat is made.
    if (!*a || !*b || *a == *b) return false;
    (*a)->m_nType = CPT_OPENING_FIRST;
    (*a)->m_bGrading = 1;
    (*b)->m_nType = CPT_OPENING_SECOND;
    (*b)->m_bGrading = 1;
    // The line starts on the opening's first end.
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    // The line's first node now refers to the curve's own design point, so the border and the line
    // share their start. The node's former point is deleted if the piece has no further use for
    // it.
    if (!nodes.IsEmpty() && nodes.GetHead()->m_pPoint != (*a)->m_pPoint) {
        CGDPPoint* was = nodes.GetHead()->m_pPoint;
        nodes.GetHead()->m_pPoint = (*a)->m_pPoint;
        line->MarkChanged(-1);
        CGPattern* piece = curve->GetPattern();
        if (was && piece && !piece->IsCtrlPointUsed(was)) piece->DeleteCtrlPoint(was);
    }
    return true;
}

CGDPPoint* LastNodePoint(const CGDPLine* line) {
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    return nodes.IsEmpty() ? nullptr : nodes.GetTail()->m_pPoint;
}

}  // namespace

// Shared by both creators: makes the line, fits it, and turns two control points into the
// opening's ends. line, a and b may be used just when it returns true.
bool CTPTNSpreadDart::BeginOpening(CGPCurve* curve, const std::vector<const CSpreadElement*>& element,
                                   CGDPLine** line, CGPCtrlPoint** a, CGPCtrlPoint** b) {
    const int base = StyleBaseSize();
    CGPattern* piece = curve ? curve->GetPattern() : nullptr;
    const CSpreadElement* e = base < static_cast<int>(element.size()) ? element[static_cast<std::size_t>(base)] : nullptr;
    if (!piece || !e) return false;
    *line = MakeElementLine(piece, *e);
    return *line && PrepareOpening(curve, *line, element, base, a, b);
}

// The dart's mouth is the two design points on the curve, its tip the last node of the line.
// Returns nullptr when the opening can't be begun, and WriteSpread goes on with the next.
CGVDart* CTPTNSpreadDart::CreateDart(CGPCurve* curve, const std::vector<const CSpreadElement*>& element,
                                     int direction) {
    CGDPLine* line = nullptr;
    CGPCtrlPoint *a = nullptr, *b = nullptr;
    if (!BeginOpening(curve, element, &line, &a, &b)) return nullptr;
    CGPattern* piece = curve->GetPattern();
    const int u = StyleUnitsPerMM();
    auto* dart = new CGVDart(piece);
    piece->AddPrimitive(dart);
    piece->AddToSize(-1, dart);
    dart->SetParams(CVDartParams{curve, a->m_pPoint, b->m_pPoint, LastNodePoint(line), line,
                                 SettingToUnits(g_DartPunchTip, u)});
    dart->SetFoldDirection(direction == 0 ? 1 : 2);
    dart->SetPunch(g_DrillCommand, SettingToUnits(g_DrillRadius, u));
    dart->SetNotches(g_NotchCommand, g_NotchType, SettingToUnits(g_NotchDepth, u), SettingToUnits(g_NotchWidth, u));
    dart->SetModified(-1);
    return dart;
}

CGKnifePleat* CTPTNSpreadDart::CreatePleat(CGPCurve* curve, const std::vector<const CSpreadElement*>& element,
                                           int direction) {
    CGDPLine* line = nullptr;
    CGPCtrlPoint *a = nullptr, *b = nullptr;
    if (!BeginOpening(curve, element, &line, &a, &b)) return nullptr;
    CGPattern* piece = curve->GetPattern();
    auto* far = new CGDPPoint(piece, g_LineColor, 0);
    for (std::size_t s = 0; s < element.size(); ++s) {
        // The pleat's second line ends at the tail of the right leg in each size. A size whose
        // right leg has fewer than two points borrows the base size's element, and if the leg
        // there is empty too the slash's end is used.
        const CSpreadElement* own = element[s] && element[s]->m_RightLeg.GetCount() > 1
                                        ? element[s]
                                        : element[static_cast<std::size_t>(StyleBaseSize())];
        const CPoint p = own->m_RightLeg.IsEmpty() ? own->m_ptSlashEnd : own->m_RightLeg.GetTail();
        far->SetPos(static_cast<int>(s), p.x, p.y);
    }
    piece->AddCtrlPoint(far);
    const int u = StyleUnitsPerMM();
    auto* pleat = new CGKnifePleat(piece, 1);
    CPleatParams params;
    params.firstBorder = curve;
    params.lineStart1 = a->m_pPoint;
    params.lineEnd1 = LastNodePoint(line);
    params.lineStart2 = b->m_pPoint;
    params.lineEnd2 = far;
    params.pleatLine = line;
    params.foldToOtherSide = direction == 0 ? 1 : 0;
    // The opening is folded away under the cloth: a hidden pleat.
    params.hidden = 1;
    pleat->SetParamsUniform(params, 0);
    piece->AddPrimitive(pleat);
    piece->AddToSize(-1, pleat);
    pleat->SetNotches(g_NotchCommand, g_NotchType, SettingToUnits(g_NotchDepth, u), SettingToUnits(g_NotchWidth, u));
    // Spacing and start are lengths and are converted to the style's units; count is a plain
    // number and isn't.
    pleat->SetLineAttributes(SettingToUnits(g_PleatLineSettings.spacing, u), g_PleatLineSettings.count,
                             SettingToUnits(g_PleatLineSettings.start, u));
    pleat->SetModified(-1);
    return pleat;
}
