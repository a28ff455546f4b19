// The geometry of a dart transfer: the apex, the outline walked from the
// closing side, the elements cut from it at the new dart lines, the lines
// carried along, and the turn to a target point. Nothing here changes the style.
#include "tools/darts/TransferDart.h"

#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {
double Distance(CPoint a, CPoint b) {
    double d = 0.0;
    PointDistanceEx(a, b, d);
    return d;
}

// Leaves the argument untouched, so the member polylines can be reversed for a comparison or a
// walk without changing the originals.
CPointList Reversed(const CPointList& list) {
    CPointList out;
    ReversePointList(list, out);
    return out;
}

// Reverses the list when its last point is nearer the point than its first.
void OrientFrom(CPointList& list, CPoint from) {
    // Equal distances keep the order, so a closed list, whose two ends coincide, is not turned,
    // and calling this twice with the same point changes nothing more. The count test keeps empty
    // and one-point lists away from the end points.
    if (list.GetCount() > 1 && Distance(list.GetTail(), from) < Distance(list.GetHead(), from))
        ReversePointList(list, list);
}

double Length(const CPointList& list) {
    double exact = 0.0;
    PolylineLengthEx(list, exact);
    return exact;
}

// The point a distance along the list from its first point (negative: back from its last).
bool PointAlong(const CPointList& list, double distance, CPoint* out) {
    // A list of fewer than two points has no length to measure along: the result is false and out
    // keeps what the caller put there. The three positions are by-products that nobody here needs.
    POSITION a = nullptr, v = nullptr, e = nullptr;
    return list.GetCount() > 1 && PointAtDistanceFromEnds(list, distance, *out, a, v, e);
}

// Callers use the sign of the result to tell on which side of the direction p1 to p2 the direction
// q1 to q2 points.
double Sine(CPoint p1, CPoint p2, CPoint q1, CPoint q2) {
    double c = 0.0, s = 0.0;
    AngleCosSin(p1, p2, q1, q2, c, s);
    return s;
}

// A null line counts as not single. The type is written on success alone, and callers that want
// just the answer pass null for it.
bool IsSingleSegment(const CGDPLine* line, int* type) {
    int t = 0;
    if (!line || !line->GetSingleSegmentType(&t)) return false;
    if (type) *type = t;
    return true;
}

// An index out of range is ignored. The line and polyline vectors run in parallel, so every call
// on one of them has to be matched by a call with the same index on the other.
template <class T>
void EraseAt(std::vector<T>& list, int index) {
    if (index >= 0 && index < static_cast<int>(list.size())) list.erase(list.begin() + index);
}
}  // namespace

// Afterwards both sides run from the apex outward: the head is the end nearer the apex and the
// tail the outer end. The outline walk, the dart angle and IsOnMovingSide all depend on this
// direction.
void CTTransferDart::OrientSides() {
    OrientFrom(m_StartPoly, m_ptApex);
    OrientFrom(m_EndPoly, m_ptApex);
}

// The steps build on each other: the apex gives the sides their direction, the sides give the
// outline walk its two ends, and the elements are cut from the walked outline. A negative
// tolerance or size means not set yet, so values chosen beforehand are kept.
bool CTTransferDart::Compute() {
    if (m_dFitTol < 0.0) m_dFitTol = 0.05 * Units();
    if (m_dMatchTol < 0.0) m_dMatchTol = 0.1 * Units();
    if (m_nWorkSize < 0) m_nWorkSize = StyleBaseSize();
    bool ok = m_StartPoly.GetCount() > 1 && m_EndPoly.GetCount() > 1;
    if (ok && !m_bApexPicked) {
        const CPoint s0 = m_StartPoly.GetHead(), s1 = m_StartPoly.GetTail();
        const CPoint e0 = m_EndPoly.GetHead(), e1 = m_EndPoly.GetTail();
        CPointList hits;
        // A shared end point beats a crossing. With a start side from (0,0) to (0,100) and an end
        // side from (50,100) to (0,0), s0 equals e1 and the apex is (0,0). Sides that share no end
        // use their first intersection, and without one there is no dart.
        if (s0 == e0 || s0 == e1) m_ptApex = s0;
        else if (s1 == e0 || s1 == e1) m_ptApex = s1;
        else if (IntersectPolylines(m_StartPoly, m_EndPoly, hits) > 0) m_ptApex = hits.GetHead();
        else ok = false;
    }
    if (ok) {
        OrientSides();
        ok = BuildOutlineChain() && BuildDartElements();
    }
    // The two build steps move lines between the member lists as they go, so a failure halfway
    // leaves lists that no longer belong together. Reset drops them rather than letting a later
    // call go on from there.
    if (!ok) {
        Reset();
        return false;
    }
    m_Preview = m_Elements;
    return true;
}

// ---- the outline.

bool CTTransferDart::BuildOutlineChain() {
    m_ChainLines.clear();
    m_ChainPolys.clear();
    // The dart's own sides and the new dart lines may be among the lines to transfer, but must not
    // be walked as outline. A null line or one that is not listed is ignored.
    auto takeOut = [&](CGDPLine* line) {
        const auto it = std::find(m_TransferLines.begin(), m_TransferLines.end(), line);
        if (!line || it == m_TransferLines.end()) return;
        const int at = static_cast<int>(it - m_TransferLines.begin());
        EraseAt(m_TransferLines, at);
        EraseAt(m_TransferPolys, at);
    };
    for (CGDPLine* line : m_NewDartLines) takeOut(line);
    takeOut(m_pStartSide);
    takeOut(m_pEndSide);
    if (m_TransferLines.empty()) return false;
    // Compute has already done this; a second call turns nothing, and it keeps the tails below the
    // outer ends whoever calls this method.
    OrientSides();
    const CPoint s = m_StartPoly.GetTail(), e = m_EndPoly.GetTail();
    // The sign of m_dDartSin records which way the dart turns from the start side to the end side.
    // IsOnMovingSide multiplies by it, so its tests hold for both senses.
    AngleCosSin(m_ptApex, s, m_ptApex, e, m_dDartCos, m_dDartSin);
    CPointList walkNeg, walkPos;
    // At a fork the outline could go on along several lines. Both walks start at s but take
    // opposite turns there, and the one enclosing the larger area is kept. Without forks they are
    // identical, and the tie goes to the positive walk.
    const std::vector<int> neg = WalkOutline(s, e, false, &walkNeg);
    const std::vector<int> pos = WalkOutline(s, e, true, &walkPos);
    const std::vector<int>* taken = nullptr;
    if (!neg.empty() && !pos.empty()) taken = ChainArea(neg, s) > ChainArea(pos, s) ? &neg : &pos;
    else if (!neg.empty()) taken = &neg;
    else if (!pos.empty()) taken = &pos;
    if (!taken) return false;
    CPoint previous = s;
    // Each stored polyline is a copy turned to start where the one before ended, so m_ChainPolys
    // runs without a break in direction from the start side onward. BuildDartElements relies on
    // this when it orders dart lines by distance from a line's start.
    for (int index : *taken) {
        CPointList poly = m_TransferPolys[static_cast<std::size_t>(index)];
        OrientFrom(poly, previous);
        previous = poly.GetTail();
        m_ChainLines.push_back(m_TransferLines[static_cast<std::size_t>(index)]);
        m_ChainPolys.push_back(poly);
    }
    std::vector<int> order = *taken;
    // Sorted from high to low, so erasing one entry does not shift those still to go: a walk of 3,
    // 0, 2 is erased as 3, 2, 0.
    std::sort(order.rbegin(), order.rend());
    for (int index : order) {
        EraseAt(m_TransferLines, index);
        EraseAt(m_TransferPolys, index);
    }
    return !m_ChainLines.empty();
}

// Returns indices into m_TransferLines in walking order, or an empty vector when no line starts
// near s. The walk stops once its end is within one Units() of e, or when no remaining line
// continues it. Nothing is removed from the member lists, so both senses can be tried on the same
// lines.
std::vector<int> CTTransferDart::WalkOutline(CPoint s, CPoint e, bool positive, CPointList* walk) const {
    const double mm = Units();
    std::vector<int> candidates;
    for (int i = 0; i < static_cast<int>(m_TransferPolys.size()); ++i)
        if (m_TransferPolys[static_cast<std::size_t>(i)].GetCount() > 0) candidates.push_back(i);
    auto poly = [&](int i) -> const CPointList& { return m_TransferPolys[static_cast<std::size_t>(i)]; };
    std::vector<int> lines;
    walk->RemoveAll();
    int first = -1;
    bool reverse = false;
    // Exact contact with s is looked for among all candidates before the tolerance search below,
    // so a line that merely passes close by cannot win over one that really starts there.
    for (int i : candidates)
        if (poly(i).GetHead() == s || poly(i).GetTail() == s) {
            first = i;
            reverse = poly(i).GetHead() != s;
            break;
        }
    if (first < 0)
        for (int i : candidates) {
            // The head is tested first, so a short line with both ends within reach of s keeps its
            // own direction.
            if (Distance(poly(i).GetHead(), s) < mm) first = i;
            else if (Distance(poly(i).GetTail(), s) < mm) first = i, reverse = true;
            if (first >= 0) break;
        }
    if (first < 0) return {};
    *walk = reverse ? Reversed(poly(first)) : poly(first);
    lines.push_back(first);
    std::erase(candidates, first);
    while (!candidates.empty()) {
        const CPoint c = walk->GetTail();
        if (Distance(c, e) < mm) break;
        std::vector<int> collected;
        for (int i : candidates)
            if (Distance(poly(i).GetHead(), c) < mm || Distance(poly(i).GetTail(), c) < mm) collected.push_back(i);
        if (collected.empty()) break;
        const int next = ChooseNextLine(*walk, collected, positive);
        if (next < 0) break;
        CPointList part = poly(next);
        // The new part is turned to leave from the current end, which makes its far end the next
        // place to search from. The joint is then present twice, as in (5,5) followed by (5,5),
        // (9,5), and the duplicate is removed.
        OrientFrom(part, c);
        walk->AddTail(part);
        RemoveDuplicatePointsOpen(*walk);
        lines.push_back(next);
        // Each line is used once at most, which also guarantees that the loop ends on an outline
        // that closes on itself.
        std::erase(candidates, next);
    }
    if (walk->GetCount() < 2) return {};
    return lines;
}

// Picks the line that turns furthest to the wanted side as seen from the walk's end. A single
// candidate is taken without looking at its direction.
int CTTransferDart::ChooseNextLine(const CPointList& walk, const std::vector<int>& collected, bool positive) const {
    if (collected.size() == 1) return collected.front();
    const double mm = Units();
    const CPoint c = walk.GetTail();
    CPoint f = c;
    PointAtDistanceFromPosExtend(Units(), walk, walk.GetTailPosition(), mm, f);
    struct CProbe {
        int line;
        CPoint at;
    };
    std::vector<CProbe> above, below, level;
    for (int i : collected) {
        const CPointList& p = m_TransferPolys[static_cast<std::size_t>(i)];
        CPoint probe = p.GetHead();
        // The probe lies one Units() into the line from whichever end is nearer c, so that it
        // shows the direction in which the line leaves c. The negative distance measures back from
        // the last point.
        const bool fromFirst = Distance(p.GetHead(), c) <= Distance(p.GetTail(), c);
        PointAlong(p, fromFirst ? mm : -mm, &probe);
        const double s = Sine(c, f, c, probe);
        (s > 0.0 ? above : s < 0.0 ? below : level).push_back({i, probe});
    }
    // The wanted side is used if it has any line, the other side if not. Lines straight along the
    // reference direction join either group, so they can still be chosen when nothing else is
    // there.
    std::vector<CProbe> group = positive ? (!above.empty() ? above : below) : (!below.empty() ? below : above);
    group.insert(group.end(), level.begin(), level.end());
    if (group.empty()) return -1;
    // Pairwise knock-out. Take directions at 20, 50 and 30 degrees, counted in the sense of
    // positive sine. The positive walk drops 20 against 50, then 30 against 50, and keeps 50; the
    // negative walk drops 50, then 30, and keeps 20.
    while (group.size() > 1) {
        const double t = Sine(c, group[0].at, c, group[1].at);
        const bool dropSecond = positive ? !(t > 0.0) : t > 0.0;
        group.erase(group.begin() + (dropSecond ? 1 : 0));
    }
    return group.front().line;
}

// Joins the lines in walking order, turning each to start where the last one ended; unturned parts
// would make the ring cross itself and falsify the area. The absolute value lets walks of opposite
// orientation be compared.
double CTTransferDart::ChainArea(const std::vector<int>& lines, CPoint s) const {
    CPointList ring;
    CPoint reached = s;
    for (int i : lines) {
        CPointList part = m_TransferPolys[static_cast<std::size_t>(i)];
        OrientFrom(part, reached);
        if (part.IsEmpty()) continue;
        reached = part.GetTail();
        ring.AddTail(part);
    }
    RemoveDuplicatePointsOpen(ring);
    return std::fabs(PolygonSignedArea(ring));
}

// ---- the elements.

bool CTTransferDart::BuildDartElements() {
    // Runs from the back so that erasing does not skip an entry, and removes every occurrence of
    // the line. A null argument does nothing.
    auto dropDart = [&](CGDPLine* line) {
        for (std::size_t i = m_NewDartLines.size(); line && i-- > 0;)
            if (m_NewDartLines[i] == line) {
                EraseAt(m_NewDartLines, static_cast<int>(i));
                EraseAt(m_NewDartPolys, static_cast<int>(i));
            }
    };
    dropDart(m_pStartSide);
    dropDart(m_pEndSide);
    if (m_ChainLines.empty() || m_NewDartLines.empty()) return false;
    const double match = m_dMatchTol;
    // Equal division works from exactly one given dart line and adds the ones between it and the
    // start side's outer end.
    if (m_nEqualCount > 0) {
        if (m_NewDartLines.size() != 1) return false;
        const CPointList& dart = m_NewDartPolys.front();
        const CPointList& l = m_StartPoly;
        CPointList r;
        // The outline line that ends exactly on the dart line is reversed, so that r, like the
        // start side l, is measured outward from the dart.
        for (const CPointList& chain : m_ChainPolys)
            if (!chain.IsEmpty() && !dart.IsEmpty() && (chain.GetTail() == dart.GetTail() || chain.GetTail() == dart.GetHead())) {
                r = Reversed(chain);
                break;
            }
        if (r.IsEmpty()) return false;
        const double ll = Length(l), lr = Length(r);
        // Joins points at equal fractions of both lengths. With a count of 4, a start side of 200
        // and an outline line of 120, the added lines join 50 to 30, 100 to 60 and 150 to 90.
        // Together with the given line that makes four.
        for (int i = 1; i < m_nEqualCount; ++i) {
            CPoint p, q;
            if (!PointAlong(l, ll * i / m_nEqualCount, &p) || !PointAlong(r, lr * i / m_nEqualCount, &q)) continue;
            // A null entry stands for a line with no element in the style; BuildDartElement gives
            // it a straight leg.
            m_NewDartLines.push_back(nullptr);
            m_NewDartPolys.push_back(CPointList{p, q});
        }
    }
    // Which outline line each new dart line ends on; every dart polyline then ends there.
    std::vector<int> touched;
    for (CPointList& dart : m_NewDartPolys) {
        int found = -1;
        for (int c = 0; dart.GetCount() >= 2 && c < static_cast<int>(m_ChainPolys.size()) && found < 0; ++c) {
            const CPointList& chain = m_ChainPolys[static_cast<std::size_t>(c)];
            if (PointToPolylineDistance(dart.GetHead(), chain) < match) {
                ReversePointList(dart, dart);
                found = c;
            } else if (PointToPolylineDistance(dart.GetTail(), chain) < match) {
                found = c;
            }
        }
        touched.push_back(found);
    }
    // Dart lines that reach no outline line cannot cut an element. The three lists are erased
    // together, from the back, to keep their indices matched.
    for (int i = static_cast<int>(touched.size()); i-- > 0;)
        if (touched[static_cast<std::size_t>(i)] < 0) {
            EraseAt(touched, i);
            EraseAt(m_NewDartLines, i);
            EraseAt(m_NewDartPolys, i);
        }
    if (m_NewDartLines.empty()) return false;
    const int last = *std::max_element(touched.begin(), touched.end());
    // Outline beyond the last cut belongs to no element's edge. These lines go back among the
    // lines to transfer, where they are handed out or left in place like any other.
    for (int c = static_cast<int>(m_ChainLines.size()) - 1; c > last; --c) {
        m_TransferLines.push_back(m_ChainLines[static_cast<std::size_t>(c)]);
        m_TransferPolys.push_back(m_ChainPolys[static_cast<std::size_t>(c)]);
        EraseAt(m_ChainLines, c);
        EraseAt(m_ChainPolys, c);
    }
    m_Elements.clear();
    for (;;) {
        int p = -1;
        for (int t : touched)
            if (t >= 0 && (p < 0 || t < p)) p = t;
        if (p < 0) break;
        const CPointList& chain = m_ChainPolys[static_cast<std::size_t>(p)];
        std::vector<int> same;
        for (int i = 0; i < static_cast<int>(touched.size()); ++i)
            if (touched[static_cast<std::size_t>(i)] == p) same.push_back(i);
        int chosen = same.front();
        if (same.size() > 1) {
            // The one nearest the start of the outline line; lines that lie at its
            // very start (no positive distance) can never be chosen and are dropped,
            // so that the loop ends.
            chosen = -1;
            double best = DBL_MAX;
            for (int i : same) {
                const CPoint end = m_NewDartPolys[static_cast<std::size_t>(i)].GetTail();
                CPointList head;
                if (!PolylineStartToPoint(Units(), chain, end.x, end.y, head)) continue;
                const double d = Length(head);
                if (d > 0.0 && d < best) best = d, chosen = i;
            }
            if (chosen < 0) {
                for (int i : same) touched[static_cast<std::size_t>(i)] = -1;
                continue;
            }
        }
        // Dart lines that coincide within tolerance count as one. If 0 and 2 lie on each other and
        // 2 is chosen, g becomes 0, one element is built, and both are retired below.
        int g = chosen;
        for (int i = 0; i < static_cast<int>(m_NewDartPolys.size()); ++i)
            if (MaxDeviationFrom(m_NewDartPolys[static_cast<std::size_t>(i)], m_NewDartPolys[static_cast<std::size_t>(chosen)]) < match) {
                g = i;
                break;
            }
        CTDElement element;
        if (BuildDartElement(p, g, &element)) m_Elements.push_back(element);
        // Cleared whether or not an element came out, so every pass retires at least one dart line
        // and the loop ends.
        touched[static_cast<std::size_t>(g)] = -1;
        touched[static_cast<std::size_t>(chosen)] = -1;
    }
    if (m_Elements.empty()) return false;
    // In a plain transfer an element is inactive when its leg begins within tolerance of the start
    // side. With equal division all elements are active, since the added legs begin on that side
    // by construction.
    for (CTDElement& e : m_Elements)
        e.m_Active = m_nEqualCount > 0 || e.m_LegCurve.IsEmpty() ||
                             PointToPolylineDistance(e.m_LegCurve.GetHead(), m_StartPoly) >= match
                         ? 1
                         : 0;
    // The polyline is passed by reference and comes back shortened or empty, depending on how much
    // of it the elements took. Indices are gathered in rising order so that they can be erased
    // from the back afterwards.
    std::vector<int> untaken;
    for (int i = 0; i < static_cast<int>(m_TransferLines.size()); ++i)
        if (!DistributeTransferLine(m_TransferPolys[static_cast<std::size_t>(i)], m_TransferLines[static_cast<std::size_t>(i)]))
            untaken.push_back(i);
    // Lines no element takes stay as they are.
    for (auto it = untaken.rbegin(); it != untaken.rend(); ++it) {
        EraseAt(m_TransferLines, *it);
        EraseAt(m_TransferPolys, *it);
    }
    return true;
}

// Cuts the element between the previous cut and dart line b, which ends on outline line a. Its
// edge is all that remains of the lines before a plus the front of a; the rest of a stays in
// m_ChainPolys as the start of the next element.
bool CTTransferDart::BuildDartElement(int a, int b, CTDElement* element) {
    element->Clear();
    CPointList& chain = m_ChainPolys[static_cast<std::size_t>(a)];
    const CPointList& dart = m_NewDartPolys[static_cast<std::size_t>(b)];
    if (dart.IsEmpty()) return false;
    const CPoint e = dart.GetTail();
    CPointList before, after;
    // Both halves are worked out before any outline is consumed, so a point that cannot be located
    // leaves the chain as it was.
    if (!PolylineStartToPoint(Units(), chain, e.x, e.y, before) || !PolylinePointToEnd(Units(), chain, e.x, e.y, after))
        return false;
    auto addOutline = [&](CGDPLine* line, const CPointList& poly) {
        for (CPiece& piece : PiecesOf(line, poly)) {
            element->m_PartCurves.Add(piece.curve);
            element->m_PartKeys.Add(piece.keys);
            element->m_PartTypes.push_back(piece.type);
        }
    };
    for (int c = 0; c < a; ++c) {
        CPointList& poly = m_ChainPolys[static_cast<std::size_t>(c)];
        if (poly.GetCount() < 2) continue;
        addOutline(m_ChainLines[static_cast<std::size_t>(c)], poly);
        // Emptied once handed over, so the next element skips these lines instead of taking them
        // twice.
        poly.RemoveAll();
    }
    if (before.GetCount() >= 2) addOutline(m_ChainLines[static_cast<std::size_t>(a)], before);
    // A remainder of fewer than two points is stored as an empty list, which later passes skip.
    chain = after.GetCount() >= 2 ? after : CPointList();
    CGDPLine* dartLine = m_NewDartLines[static_cast<std::size_t>(b)];
    element->m_LegCurve = dart;
    if (!dartLine) {
        element->m_LegKeys = dart;
        element->m_LegType = SEG_STRAIGHT;
    } else {
        if (!IsSingleSegment(dartLine, nullptr)) return false;
        CPiece piece;
        if (RefitPiece(dartLine, dart, &piece)) {
            element->m_LegKeys = piece.keys;
            element->m_LegType = piece.type;
        } else {
            element->m_LegKeys = dart;
            element->m_LegType = SEG_STRAIGHT;
        }
    }
    // The moved set starts equal to the unmoved one, so an element that has not been turned
    // previews at its original place.
    element->m_MovedLegCurve = element->m_LegCurve;
    element->m_MovedLegKeys = element->m_LegKeys;
    element->m_MovedPartCurves = element->m_PartCurves;
    element->m_MovedPartKeys = element->m_PartKeys;
    return true;
}

// The result has at least one piece: if neither refit succeeds, the polyline itself becomes one
// straight-type piece with all its points as keys.
std::vector<CTTransferDart::CPiece> CTTransferDart::PiecesOf(CGDPLine* line, const CPointList& poly) const {
    std::vector<CPiece> pieces;
    CPiece one;
    if (IsSingleSegment(line, nullptr) ? RefitPiece(line, poly, &one) : SplitAndRefit(line, poly, &pieces)) {
        if (pieces.empty()) pieces.push_back(one);
        return pieces;
    }
    one.curve = one.keys = poly;
    one.type = SEG_STRAIGHT;
    return {one};
}

void CTTransferDart::RefitByKind(CGDPLine* line, int kind, const CPointList& poly, const CPointList& keys,
                                 CPiece* piece) const {
    (void)line;
    piece->curve = poly;
    switch (kind) {
    case SEG_SPLINE:
    case SEG_SPLINE_NATURAL:
    case SEG_CLOSED_SPLINE: {
        // The existing keys supply the starting key points for the fit. If the fit fails, every
        // point of the polyline becomes a key, which keeps the shape at the cost of many keys. All
        // three spline kinds come out as a plain spline, since the part may be just a stretch of
        // the line.
        CPointList samples = poly, start;
        FilterPolylinePoints(samples, keys, &start);
        if (!FitSplineKeyPointsEx(Units(), poly, start, m_dFitTol, m_dMatchTol, 0, CPoint(), 0, CPoint(), 1, 0))
            start = poly;
        piece->keys = start;
        piece->type = SEG_SPLINE;
        break;
    }
    case SEG_ARC:
    case SEG_CIRCLE: {
        // An arc is given by its two ends and the point farthest from them. With two points, or
        // when no such point is found, the part is kept as straight. A circle also ends up here as
        // an arc.
        CPointList arc{poly.GetHead(), poly.GetTail()};
        if (poly.GetCount() > 2 && InsertFarthestKeyPoint(poly, arc)) {
            piece->keys = arc;
            piece->type = SEG_ARC;
        } else {
            piece->keys = poly;
            piece->type = SEG_STRAIGHT;
        }
        break;
    }
    default:
        piece->keys = poly;
        piece->type = SEG_STRAIGHT;
        break;
    }
}

// Fails for fewer than two points or a line of several segments, and leaves the choice of a
// substitute to the caller.
bool CTTransferDart::RefitPiece(CGDPLine* line, const CPointList& poly, CPiece* piece) const {
    int kind = 0;
    if (poly.GetCount() < 2 || !IsSingleSegment(line, &kind)) return false;
    piece->curve = poly;
    if (poly.GetCount() == 2) {
        piece->keys = poly;
        piece->type = SEG_STRAIGHT;
        return true;
    }
    CPointList own, nodesAt;
    line->BuildSizePolyline(m_nWorkSize, &own);
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    CtrlPointsToPoints(m_nWorkSize, nodes, &nodesAt);
    // An uncut line keeps its own nodes and type instead of being fitted anew. The ends must match
    // exactly as well as the shape within tolerance, because the nodes are valid for the full line
    // alone. If a closed line matches both ways, forward wins.
    if (!own.IsEmpty() && MaxDeviationFrom(own, poly) < m_dMatchTol) {
        const bool forward = poly.GetHead() == own.GetHead() && poly.GetTail() == own.GetTail();
        const bool backward = poly.GetHead() == own.GetTail() && poly.GetTail() == own.GetHead();
        if (forward || backward) {
            piece->keys = forward ? nodesAt : Reversed(nodesAt);
            piece->type = kind;
            return true;
        }
    }
    RefitByKind(line, kind, poly, nodesAt, piece);
    return true;
}

// Handles lines of several segments: the part is cut again at the segment boundaries, and each
// piece is refitted with the type of the segment it lies on.
bool CTTransferDart::SplitAndRefit(CGDPLine* line, const CPointList& poly, std::vector<CPiece>* pieces) const {
    pieces->clear();
    if (poly.GetCount() < 2 || !line || IsSingleSegment(line, nullptr)) return false;
    if (poly.GetCount() == 2) {
        pieces->push_back({poly, poly, SEG_STRAIGHT});
        return true;
    }
    CPointListArray segPolys;
    std::vector<CPointList> segKeys;
    std::vector<int> segTypes;
    CPointList bounds;
    for (const CGDPLine::CSegment& segment : line->GetSegments()) {
        CPointList p, k;
        line->BuildSegment(segment.type, m_nWorkSize, segment.nodes, &p);
        CtrlPointsToPoints(m_nWorkSize, segment.nodes, &k);
        // Skipped before anything is stored, so segPolys, segKeys and segTypes stay parallel and
        // one index serves all three.
        if (p.IsEmpty()) continue;
        // The first head plus every tail: three segments give four boundary points.
        if (bounds.IsEmpty()) bounds.AddTail(p.GetHead());
        bounds.AddTail(p.GetTail());
        segPolys.Add(p);
        segKeys.push_back(k);
        segTypes.push_back(segment.type);
    }
    // The cuts: the polyline's vertices that are segment boundaries, in its order.
    CPointList cuts;
    int index = 0;
    for (const CPoint& p : poly) {
        // The ends are included even when they lie inside a segment. For boundaries A, B, C, D and
        // a part from X, between A and B, to D, the cuts are X, B, C, D. X to B is then refitted,
        // while B to C and C to D can keep their keys.
        if (index == 0 || index == poly.GetCount() - 1 || bounds.Find(p)) cuts.AddTail(p);
        ++index;
    }
    CPointListArray parts;
    SplitPolylineAtPoints(poly, cuts, parts);
    for (int i = 0; i < parts.GetSize(); ++i) {
        const CPointList& part = parts[i];
        if (part.GetCount() < 2) continue;
        const int s = FindNearestPolyline(part, segPolys);
        CPiece piece;
        if (s < 0) {
            piece = {part, part, SEG_STRAIGHT};
        } else {
            const CPointList& seg = segPolys[s];
            const bool forward = part.GetHead() == seg.GetHead() && part.GetTail() == seg.GetTail();
            const bool backward = part.GetHead() == seg.GetTail() && part.GetTail() == seg.GetHead();
            // A piece that covers a whole segment takes over its curve, keys and type, reversed
            // where it runs the other way.
            if (MaxDeviationFrom(part, seg) < m_dMatchTol && (forward || backward)) {
                piece.curve = forward ? seg : Reversed(seg);
                piece.keys = forward ? segKeys[static_cast<std::size_t>(s)] : Reversed(segKeys[static_cast<std::size_t>(s)]);
                piece.type = segTypes[static_cast<std::size_t>(s)];
            } else {
                RefitByKind(line, segTypes[static_cast<std::size_t>(s)], part, bounds, &piece);
            }
        }
        pieces->push_back(piece);
    }
    return !pieces->empty();
}

// ---- the lines carried along.

bool CTTransferDart::IsOnMovingSide(const CPointList& part, CPoint a, CPoint b) const {
    if (part.GetCount() < 2 || a == b || m_EndPoly.GetCount() < 2) return false;
    CPoint m;
    if (!PointAlong(part, Length(part) / 2.0, &m)) return false;
    // The midpoint must lie on the turning side of a to b and on the opposite side of the end
    // side. With a dart sine of 0.5, sines of 0.3 and -0.2 give 0.15 and -0.1 and pass; with -0.5
    // both signs must be reversed. A dart sine of zero passes nothing.
    return Sine(a, b, a, m) * m_dDartSin > 0.0 &&
           Sine(m_EndPoly.GetHead(), m_EndPoly.GetTail(), m_EndPoly.GetHead(), m) * m_dDartSin < 0.0;
}

// Tries three ways in turn: cutting the line at the legs, a crossing of the gap between a leg and
// the apex, and the position of its midpoint. False means no element took any of it.
bool CTTransferDart::DistributeTransferLine(CPointList& poly, CGDPLine* line) {
    const double match = m_dMatchTol;
    auto give = [&](CTDElement& e, const CPointList& part) {
        for (CPiece& piece : PiecesOf(line, part)) {
            e.m_ExtraCurves.Add(piece.curve);
            e.m_ExtraKeys.Add(piece.keys);
            e.m_ExtraTypes.push_back(piece.type);
        }
    };
    int receiver = -1;
    for (int i = 0; i < static_cast<int>(m_Elements.size()) && poly.GetCount() >= 2; ++i) {
        CTDElement& e = m_Elements[static_cast<std::size_t>(i)];
        CPointList hits;
        IntersectPolylines(poly, e.m_LegCurve, hits);
        bool cut = false;
        CPoint x;
        // A hit near either end of the line is mere contact and would cut off a sliver, so the
        // first hit clear of both ends is used.
        for (const CPoint& h : hits)
            if (Distance(h, poly.GetHead()) > match && Distance(h, poly.GetTail()) > match) {
                x = h;
                cut = true;
                break;
            }
        if (!cut) continue;
        CPointList before, after, legPart;
        if (!PolylineStartToPoint(Units(), poly, x.x, x.y, before) || !PolylinePointToEnd(Units(), poly, x.x, x.y, after) ||
            !PolylineStartToPoint(Units(), e.m_LegCurve, x.x, x.y, legPart))
            continue;
        // The side is judged by the leg's direction at the crossing, which matters for bent legs.
        // A leg (0,0), (0,10), (5,20) crossed at (0,4) gives a as (0,0) and b as (0,4).
        const CPointList& ref = legPart.GetCount() >= 2 ? legPart : e.m_LegCurve;
        if (ref.GetCount() < 2) continue;
        const CPoint a = ref.GetAt(ref.FindIndex(ref.GetCount() - 2)), b = ref.GetTail();
        if (IsOnMovingSide(before, a, b)) {
            give(e, before);
            // What is left goes on to the legs of the following elements, so one line can be
            // shared out among several of them.
            poly = after;
            receiver = i;
        } else if (IsOnMovingSide(after, a, b)) {
            give(e, after);
            poly = before;
            receiver = i;
        }
    }
    if (receiver >= 0) {
        // The remainder beyond the last cut belongs to the element after the last receiver. If
        // that was the final element, the remainder stays in poly and does not move.
        if (poly.GetCount() >= 2 && receiver + 1 < static_cast<int>(m_Elements.size())) {
            give(m_Elements[static_cast<std::size_t>(receiver + 1)], poly);
            poly.RemoveAll();
        }
        return true;
    }
    for (CTDElement& e : m_Elements) {
        // A leg that starts away from the apex leaves a gap no leg covers; a line crossing that
        // gap goes whole to this element.
        if (e.m_LegCurve.IsEmpty() || e.m_LegCurve.GetHead() == m_ptApex) continue;
        CPointList hits;
        const CPoint f = e.m_LegCurve.GetHead();
        if (IntersectSegmentPolyline(f.x, f.y, m_ptApex.x, m_ptApex.y, poly, hits) > 0) {
            give(e, poly);
            poly.RemoveAll();
            return true;
        }
    }
    for (CTDElement& e : m_Elements) {
        if (e.m_LegCurve.GetCount() < 2) continue;
        if (IsOnMovingSide(poly, e.m_LegCurve.GetHead(), e.m_LegCurve.GetTail())) {
            give(e, poly);
            poly.RemoveAll();
            return true;
        }
    }
    return false;
}

// ---- the turn.

void CTTransferDart::ApplyTargetPoint(CPoint target) {
    if (m_Elements.empty() || m_StartPoly.IsEmpty()) return;
    CPoint q = Distance(m_StartPoly.GetTail(), m_ptApex) > Distance(m_StartPoly.GetHead(), m_ptApex) ? m_StartPoly.GetTail()
                                                                                                   : m_StartPoly.GetHead();
    // Starts again from the unturned elements, so repeated calls while the target moves do not add
    // up. The early return below therefore shows them unturned, as no angle exists when two of the
    // points coincide.
    m_Preview = m_Elements;
    const int n = static_cast<int>(m_Preview.size());
    if (n <= 0 || m_ptApex == q || m_ptApex == target || q == target) return;
    std::vector<CPoint> steps;
    // Divides the way from q to the target into n equal steps. With three elements, q at (0,0) and
    // the target at (90,0), they are (30,0), (60,0) and (90,0).
    for (int k = 1; k < n; ++k)
        steps.push_back(PointAtFraction(q.x, q.y, target.x, target.y, static_cast<double>(k) / n));
    steps.push_back(target);
    std::size_t next = 0;
    // The last element gets the first step, and each turn also carries all elements before it.
    // With three elements, number 2 turns by one step, number 1 by two and number 0 by all three,
    // so the opening is spread between them.
    for (int l = n - 1; l >= 0; --l) {
        const CPoint p = steps[next++];
        double c = 1.0, s = 0.0;
        AngleCosSin(m_ptApex, q, m_ptApex, p, c, s);
        m_Preview[static_cast<std::size_t>(l)].Rotate(m_ptApex, s, c, 0);
        for (int k = l - 1; k >= 0; --k) m_Preview[static_cast<std::size_t>(k)].Rotate(m_ptApex, s, c, 1);
        // The next angle is measured from the step just reached; measuring from the old point
        // would count the earlier turn again.
        q = p;
    }
    for (CTDElement& e : m_Preview) e.FitMovedLeg(m_bMoveDartTip);
    CTDElement& first = m_Preview.front();
    // A turn about the apex keeps the distance to it, so the corner may miss the target. With the
    // apex at (0,0), a corner at (100,0) and a target at (0,90), one element's corner lands on
    // (0,100), and its first key is then set to (0,90) before rebuilding.
    if (first.m_MovedPartKeys.GetSize() > 0 && !first.m_MovedPartKeys[0].IsEmpty()) {
        first.m_MovedPartKeys[0].GetHead() = target;
        first.Rebuild();
    }
}
