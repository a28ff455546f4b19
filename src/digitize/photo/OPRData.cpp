/*
 * Turns lists of recognised vertices into drawable geometry: polylines with splined curves, notch
 * marks and grain arrow heads. BuildPolyline collects vertices into runs and sends the curved ones
 * through AppendSpline. The notch functions share one frame: NotchNormalPoint finds the place on
 * the outline and its bisector there, NotchDirection turns that bisector by an angle, and
 * NotchAngleTowards measures such an angle back from a cursor. The last two functions convert
 * between point and vertex lists. Nothing is kept between calls.
 */
#include "digitize/photo/OPRData.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/Splines.h"

#include <cmath>

namespace {

void AppendSpline(const CPointList& run, CPointList& out) {
    CPointList spline;
    MakeSplineThroughPointsEx(run, 0, 0.05, spline, 0, CPoint(), 0, CPoint(), 0);
    out.AddTail(spline);
}

}  // namespace

// Corner A, corner B, knot K, corner C gives a straight run A-B, a spline over B, K, C and a last
// run of C alone. Joints such as B and C are therefore written twice, which the duplicate removal
// at the end takes out.
void BuildPolyline(const COPRVertexList& vertices, int closed, CPointList& out) {
    out.RemoveAll();
    if (vertices.IsEmpty()) return;
    COPRVertexList w = vertices;
    // Repeats the first vertex at the end, in a copy, so that the closing side is built like the
    // others, curved or straight.
    if (closed && w.GetTail().Point() != w.GetHead().Point()) w.AddTail(w.GetHead());
    CPointList run;
    bool inCurve = false;
    for (POSITION pos = w.GetHeadPosition(); pos;) {
        const COPRVertex& v = w.GetAt(pos);
        if (v.kind == 0) {
            run.AddTail(v.Point());
            if (inCurve) {
                AppendSpline(run, out);
                // The corner ending the curve also begins the next run; it is copied out before
                // the list is emptied.
                const CPoint last = run.GetTail();
                run.RemoveAll();
                run.AddTail(last);
                inCurve = false;
            }
        } else if (!inCurve) {
            inCurve = true;
            // Straight points before a knot go out first, and their last one stays as the start of
            // the spline. With a single point waiting there is no straight part to write, so the
            // knot simply joins it.
            if (run.GetCount() > 1) {
                out.AddTail(run);
                const CPoint last = run.GetTail();
                run.RemoveAll();
                run.AddTail(last);
                continue;  // this knot again, now inside the curve
            }
            run.AddTail(v.Point());
        } else {
            run.AddTail(v.Point());
        }
        w.GetNext(pos);
    }
    if (inCurve)
        AppendSpline(run, out);
    else
        out.AddTail(run);
    if (closed)
        RemoveDuplicatePoints(out);
    else
        RemoveDuplicatePointsOpen(out);
}

CPoint NotchNormalPoint(const CPointList& outline, const CPoint& p, CPoint& h) {
    h = p;
    if (outline.IsEmpty()) return p;
    // The outline is at most as far from p as its first vertex, so this distance is a wide enough
    // search limit.
    double tol = 0;
    PointDistanceEx(p, outline.GetHead(), tol);
    double dist = 0;
    POSITION s = nullptr, v = nullptr, e = nullptr;
    LocateOnClosedPolyline(outline, tol, p.x, p.y, h, dist, s, v, e);
    CPoint f = h, b = h;
    VertexAtDistanceOnClosed(outline, h.x, h.y, 1.0, f);
    VertexAtDistanceOnClosed(outline, h.x, h.y, -1.0, b);
    // Half the angle between the points just ahead and just behind gives the bisector. On a
    // straight side the angle is 180 degrees, so f is turned by 90.
    const double t = LineAngleDiff(h, f, h, b);
    int bx = f.x, by = f.y;
    RotatePoint(f.x, f.y, h.x, h.y, std::sin(t / 2), std::cos(t / 2), bx, by);
    return CPoint(bx, by);
}

void NotchDirection(const CPointList& outline, double angle, const CPoint& p, CPoint& d) {
    d = p;
    if (outline.IsEmpty()) return;
    CPoint h;
    const CPoint normal = NotchNormalPoint(outline, p, h);
    const int bx = normal.x, by = normal.y;
    const double a = angle * 3.14159265359 / 180;
    int rx = bx, ry = by;
    RotatePoint(bx, by, h.x, h.y, std::sin(a), std::cos(a), rx, ry);
    d = PointTowards(h, CPoint(rx, ry), 30.0);
}

// With p at (0, 0) and d at (30, 0), m is (15, 0) and the cross stroke runs through p between (0,
// 15) and (0, -15).
void BuildNotchMark(const CPoint& d, const CPoint& p, CPointList& out) {
    out.RemoveAll();
    double len = 0;
    PointDistanceEx(d, p, len);
    const CPoint m = PointTowards(p, d, len / 2);
    int x1 = m.x, y1 = m.y, x2 = m.x, y2 = m.y;
    RotatePoint(m.x, m.y, p.x, p.y, std::sin(1.5707963267949), std::cos(1.5707963267949), x1, y1);
    RotatePoint(m.x, m.y, p.x, p.y, std::sin(-1.5707963267949), std::cos(-1.5707963267949), x2, y2);
    out.AddTail(CPoint(x1, y1));
    out.AddTail(CPoint(x2, y2));
    out.AddTail(d);
    out.AddTail(p);
}

void BuildGrainArrowHeads(const CPoint& a, const CPoint& b, CPointList& atA, CPointList& atB) {
    double len = 0;
    PointDistanceEx(a, b, len);
    const auto head = [len](const CPoint& end, const CPoint& other, CPointList& out) {
        out.RemoveAll();
        // A grain line without length has no direction, so both heads stay empty.
        if (len <= 0) return;
        const CPoint m = PointTowards(end, other, len / 6.0);
        constexpr double kQuarter = 0.7853981633975;
        int x1 = m.x, y1 = m.y, x2 = m.x, y2 = m.y;
        RotatePoint(m.x, m.y, end.x, end.y, std::sin(kQuarter), std::cos(kQuarter), x1, y1);
        RotatePoint(m.x, m.y, end.x, end.y, std::sin(-kQuarter), std::cos(-kQuarter), x2, y2);
        out.AddTail(CPoint(x1, y1));
        out.AddTail(end);
        out.AddTail(CPoint(x2, y2));
    };
    head(a, b, atA);
    head(b, a, atB);
}

void PointListsToVertexLists(const CPointListArray& in, COPRVertexListArray& out) {
    out.RemoveAll();
    for (int i = 0; i < in.GetSize(); ++i) {
        COPRVertexList list;
        const int n = in[i].GetCount();
        int k = 0;
        for (const CPoint& p : in[i]) {
            COPRVertex v;
            v.x = p.x;
            v.y = p.y;
            // A list of one point gets that point fixed. The kind stays 0, so each vertex made
            // here is a corner.
            v.fixed = k == 0 || k == n - 1 ? 1 : 0;
            list.AddTail(v);
            ++k;
        }
        out.Add(std::move(list));
    }
}

void VertexListsToPointLists(const COPRVertexListArray& in, CPointListArray& out) {
    out.RemoveAll();
    for (int i = 0; i < in.GetSize(); ++i) {
        CPointList list;
        for (const COPRVertex& v : in[i]) list.AddTail(v.Point());
        out.Add(std::move(list));
    }
}

double NotchAngleTowards(const CPointList& outline, const CPoint& p, const CPoint& cursor) {
    CPoint h;
    const CPoint normal = NotchNormalPoint(outline, p, h);
    return LineAngleDiff(h, normal, h, cursor) * 180 / 3.14159265359;
}
