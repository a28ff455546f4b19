// The fixed-length move: a bounded search for the factor by which the inner
// points' distances from the chord are scaled.
#include "tools/KeepLength.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"

#include <algorithm>
#include <cmath>

namespace {

// The outward search goes at most 20 steps of 0.1 from the factor 1, so it covers factors down to
// -1 or up to 3. The same count limits the halvings, and a bracket 0.1 wide is far below any
// useful difference long before they run out.
constexpr int kSteps = 20;
constexpr double kStep = 0.1;

struct CTrial {
    double t = 1.0;
    double d = 0.0;
    std::vector<CPoint> positions;
};

void SetPositions(int size, const std::vector<CGDPPoint*>& points, const std::vector<CPoint>& positions) {
    if (points.size() != positions.size()) return;
    for (std::size_t i = 0; i < points.size(); ++i) points[i]->SetPos(size, positions[i].x, positions[i].y);
}

// Trials write positions straight into the points, so the size is marked changed before its
// polyline is built and the length belongs to the positions just set.
double Measure(CGDPLine* line, int size) {
    line->MarkChanged(size);
    CPointList polyline;
    line->BuildSizePolyline(size, &polyline);
    return ExactPolylineLength(polyline);
}

}  // namespace

// Origins, current positions and chord feet are all matched to this list by index, so the order
// and the dropping of repeated points must stay the same between the call that stores the origins
// and the one that moves.
std::vector<CGDPPoint*> KeepLengthInnerPoints(const CGDPLine* line, const CGDPPoint* moved) {
    std::vector<CGDPPoint*> out;
    if (!line) return out;
    const int count = line->GetNodeCount();
    int i = 0;
    for (POSITION pos = line->GetFirstNodePosition(); pos; ++i) {
        const CGDCtrlPoint* node = line->GetNextNode(pos);
        if (i == 0 || i == count - 1 || !node->m_pPoint || node->m_pPoint == moved) continue;
        if (std::find(out.begin(), out.end(), node->m_pPoint) == out.end()) out.push_back(node->m_pPoint);
    }
    return out;
}

int MovePointKeepLength(int size, CGDPLine* line, CGDPPoint* point, int x, int y, double targetLength,
                        const CKeepLengthOrigins* origins) {
    if (!line || !point || line->IsClosed() || line->GetNodeCount() < 2) return 0;
    POSITION head = line->GetFirstNodePosition();
    const CGDCtrlPoint* first = line->GetNodeAt(head);
    POSITION tail = head;
    const CGDCtrlPoint* last = first;
    while (tail) last = line->GetNextNode(tail);
    if (!first->m_pPoint || !last->m_pPoint || size < 0 || size >= point->GetPosCount()) return 0;
    const CPoint a = first->m_pPoint->GetPos(size);
    const CPoint b = last->m_pPoint->GetPos(size);
    if (a == b) return 0;
    const CPoint p0 = point->GetPos(size);
    CGStyle* style = line->GetStyle();
    const int u = style ? style->GetUnitsPerMM() : 100;
    // The tolerance is 0.1 mm in model units, 10 units at 100 units per mm.
    const double tol = 0.1 * u;
    const std::vector<CGDPPoint*> inner = KeepLengthInnerPoints(line, point);

    // Stored origins are used only when they match the present inner points in number. The 2
    // pixels are turned into model units by the view scale.
    if (origins && origins->m_Inner.size() == inner.size() && style &&
        PointDistance(origins->m_ptMove, CPoint(x, y)) < 2.0 * style->GetViewScale()) {
        SetPositions(size, inner, origins->m_Inner);
        point->SetPos(size, origins->m_ptMove.x, origins->m_ptMove.y);
        line->MarkChanged(-1);
        return 1;
    }

    std::vector<CPoint> q;
    for (CGDPPoint* p : inner) q.push_back(p->GetPos(size));
    point->SetPos(size, x, y);
    line->MarkChanged(-1);
    const double d0 = Measure(line, size) - targetLength;
    if (std::abs(d0) < tol) return 1;

    // The feet are taken once from the unscaled positions, and each trial scales from there, so
    // rounding in one trial does not carry into the next.
    std::vector<CPoint> feet;
    for (CPoint p : q) {
        CPoint f;
        FootOnLinePts(a, b, p, f);
        feet.push_back(f);
    }
    // The record starts with the factor 1, so the closest trial chosen at the end can also be the
    // inner points left where they were.
    std::vector<CTrial> record{{1.0, d0, q}};
    auto trial = [&](double t) {
        CTrial r;
        r.t = t;
        for (std::size_t i = 0; i < q.size(); ++i) r.positions.push_back(PointAtFraction(feet[i].x, feet[i].y, q[i].x, q[i].y, t));
        SetPositions(size, inner, r.positions);
        r.d = Measure(line, size) - targetLength;
        record.push_back(r);
        return r.d;
    };
    // Steps from t = 1 towards a sign change, then halves the bracket.
    auto search = [&](double step) {
        double tPrev = 1.0, dPrev = d0, t = 1.0;
        bool bracket = false;
        for (int i = 0; i < kSteps; ++i) {
            t = tPrev + step;
            const double d = trial(t);
            if (std::abs(d) < tol) return true;
            if (d * dPrev < 0) {
                bracket = true;
                break;
            }
            tPrev = t;
            dPrev = d;
        }
        if (!bracket) return false;
        for (int i = 0; i < kSteps; ++i) {
            const double tm = (tPrev + t) / 2.0;
            const double d = trial(tm);
            if (std::abs(d) < tol) return true;
            // The bracket keeps a sign change between its ends. With lengths off by +30 at 0.8 and
            // -20 at 0.7, a middle result of +5 at 0.75 moves the first end there, and a negative
            // one would move the other.
            if (d * dPrev >= 0) {
                tPrev = tm;
                dPrev = d;
            } else {
                t = tm;
            }
        }
        return false;
    };
    // A line that is too long first draws its inner points towards the chord, one too short pushes
    // them away. The opposite direction is tried only when the first gives no result.
    const double step = d0 >= 0 ? -kStep : kStep;
    if (!search(step) && !search(-step)) {
        const CTrial* best = &record.front();
        for (const CTrial& r : record)
            if (std::abs(r.d) < std::abs(best->d)) best = &r;
        if (std::abs(best->d) < 1.0 * u) {
            SetPositions(size, inner, best->positions);
        } else {
            SetPositions(size, inner, q);
            point->SetPos(size, p0.x, p0.y);
        }
    }
    // The positions may have been written after the last measurement, by the closest trial or by
    // the return to the start, so the line is marked once more.
    line->MarkChanged(-1);
    return 1;
}
