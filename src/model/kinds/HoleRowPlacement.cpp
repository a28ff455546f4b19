// The placement of a hole row in one size: one position at an anchor point,
// or a walk along the anchor line from its start point, by spacing (gap after
// gap, forwards or backwards) or evenly between the start and the end point.
#include "model/kinds/GDrillHole.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"

namespace {
// Holes per size beyond the limit: the row places none there.
bool TooManyHoles(int count, int groupSize) {
    return static_cast<long long>(count) * static_cast<long long>(std::max(groupSize, 1)) > kMaxHolesPerSize;
}

// The point at the offset along the list from its first point; 0 past its
// end. Offset 0 is the first point even on a list of one point.
int PointAlongFromHead(const CPointList& list, double offset, CPoint& out) {
    if (list.IsEmpty()) return 0;
    if (offset == 0.0) {
        out = list.GetHead();
        return 1;
    }
    return PointAtDistanceFromPos(list, list.GetHeadPosition(), offset, out);
}

bool PointPositionAt(const CGDPPoint* point, int size, CPoint* out) {
    if (!point || size < 0 || size >= point->GetPosCount()) return false;
    *out = point->GetPos(size);
    return true;
}
}  // namespace

void CGHoleRow::PlaceRow(int size, bool withGroups, CPointList* out) const {
    out->RemoveAll();
    if (!HasSize(size)) return;
    const auto s = static_cast<std::size_t>(size);
    if (const auto* point = dynamic_cast<const CGDPPoint*>(m_Params.anchor); point && point->GetKind() == DP_POINT) {
        CPoint p;
        if (PointPositionAt(point, size, &p)) out->AddTail(p);
        return;
    }
    CPointList line;
    if (!AnchorPolyline(size, &line)) return;
    const bool closed = static_cast<const CGDPLine*>(m_Params.anchor)->IsClosed();
    if (closed)
        while (line.GetCount() > 1 && line.GetTail() == line.GetHead()) line.RemoveTail();
    if (TooManyHoles(m_Params.counts[s], m_Params.groupSize)) return;
    CPoint start;
    if (!PointPositionAt(m_Params.startPoint, size, &start)) return;
    if (m_Params.mode == HOLES_BY_SPACING) {
        WalkBySpacing(size, line, closed, start, out);
        return;
    }
    CPoint end;
    if (!PointPositionAt(m_Params.endPoint, size, &end)) return;
    WalkEvenly(size, line, closed, start, end, withGroups, out);
}

// The first hole lies the first distance from the start point; the groups
// follow at the gaps, and once the gaps run out the remaining groups fall on
// the last one placed.
void CGHoleRow::WalkBySpacing(int size, const CPointList& line, bool closed, CPoint start, CPointList* out) const {
    const auto s = static_cast<std::size_t>(size);
    const int u = UnitsPerMM();
    const bool forwards = m_Params.direction != 0;
    const double d1 = forwards ? m_Params.firstDistances[s] : -static_cast<double>(m_Params.firstDistances[s]);
    CPoint q;
    CPointList path;
    if (closed) {
        if (!PointAtDistanceOnClosed(line, start.x, start.y, d1, q)) return;
        const int ok = forwards ? ExtractClosedPartForward(u, line, q.x, q.y, start.x, start.y, path)
                                : ExtractClosedPartBackward(u, line, q.x, q.y, start.x, start.y, path);
        if (!ok) return;
    } else {
        if (!PointAtDistanceOnOpen(u, line, start.x, start.y, d1, q)) return;
        if (forwards) {
            if (!PolylinePointToEnd(u, line, q.x, q.y, path)) return;
        } else {
            CPointList head;
            if (!PolylineStartToPoint(u, line, q.x, q.y, head)) return;
            ReversePointList(head, path);
        }
    }
    const int n = m_Params.counts[s], k = m_Params.groupSize;
    const double g = m_Params.groupSpacings[s];
    const std::vector<int>& gaps = m_Params.gaps[s];
    double t = 0.0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < k; ++j) {
            CPoint hole;
            if (!PointAlongFromHead(path, t + j * g, hole)) break;
            out->AddTail(hole);
        }
        if (static_cast<std::size_t>(i) < gaps.size()) t += g * (k - 1.0) + gaps[static_cast<std::size_t>(i)];
    }
}

// The groups spread over the part between the first and the last hole, so
// that the gaps between groups are equal; a part too short for the row gets
// no hole.
void CGHoleRow::WalkEvenly(int size, const CPointList& line, bool closed, CPoint start, CPoint end,
                           bool withGroups, CPointList* out) const {
    const auto s = static_cast<std::size_t>(size);
    const int u = UnitsPerMM();
    const auto extract = [&](CPoint a, CPoint b, CPointList& part) {
        return closed ? ExtractClosedPartCCW(u, line, a.x, a.y, b.x, b.y, part)
                      : ExtractOpenPart(u, line, a.x, a.y, b.x, b.y, part);
    };
    CPointList part;
    if (!extract(start, end, part)) return;
    const int n = m_Params.counts[s], k = m_Params.groupSize;
    const long long d1 = m_Params.firstDistances[s], c = m_Params.lastDistances[s], g = m_Params.groupSpacings[s];
    double exact = 0.0;
    PolylineLengthEx(part, exact);
    const long long len = RoundClamp(exact);
    long long needed = d1 + c;
    if (withGroups) needed += (static_cast<long long>(k) - 1) * g * n;
    if (len < needed || n <= 0) return;
    CPoint hole;
    if (n == 1) {
        if (PointAtDistanceOnOpen(u, part, start.x, start.y, static_cast<double>(d1), hole)) out->AddTail(hole);
        return;
    }
    CPoint q, r;
    if (!PointAtDistanceOnOpen(u, part, start.x, start.y, static_cast<double>(d1), q)) return;
    if (!PointAtDistanceOnOpen(u, part, end.x, end.y, -static_cast<double>(c), r)) return;
    CPointList inner;
    if (!extract(q, r, inner) || inner.IsEmpty()) return;
    PolylineLengthEx(inner, exact);
    const double groupLength = static_cast<double>(g) * (k - 1.0) * n;
    const double gap = (exact - groupLength) / (n - 1);
    const CPoint head = inner.GetHead();
    for (int i = 0; i < n; ++i) {
        if ((i == 0 && !m_Params.showFirst) || (i == n - 1 && !m_Params.showLast)) continue;
        for (int j = 0; j < k; ++j) {
            const double offset = (g * (k - 1.0) + gap) * i + static_cast<double>(j) * g;
            if (offset == 0.0) {
                out->AddTail(head);
            } else if (PointAtDistanceOnOpenExtend(u, inner, head.x, head.y, offset, hole)) {
                out->AddTail(hole);
            }
        }
    }
}
