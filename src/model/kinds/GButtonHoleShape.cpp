// The buttonhole shape: its nine types placed at a position and turned by the
// angle, their bounds, outlines (arcs and circles sampled within a chord
// tolerance), hit test, drawing, plotting and stored forms.
#include "model/kinds/GButtonHole.h"

#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/ViewDraw.h"
#include "model/draw/PlotHelpers.h"
#include "model/file/StoredForm.h"
#include "settings/ViewSettings.h"

#include <cmath>
#include <limits>

namespace {
// Arcs and circles are sampled so that a chord of 5 degrees' half-angle stays
// within the tolerance.
constexpr double kArcHalfStep = 0.08726646259972222;

double ChordTolerance(double r) { return r - r * std::cos(kArcHalfStep); }

bool InUnitRange(double v) { return std::isfinite(v) && v >= -1.0 && v <= 1.0; }

CPointList ListOf(std::initializer_list<CPoint> points) {
    CPointList list;
    for (const CPoint& p : points) list.AddTail(p);
    return list;
}

// The circle about the centre through the point, closed on its first point.
CPointList ClosedCircle(CPoint centre, CPoint through, double r) {
    CPointList list;
    CirclePolyline(centre.x, centre.y, through.x, through.y, list, ChordTolerance(std::fabs(r)));
    if (!list.IsEmpty()) list.AddTail(list.GetHead());
    return list;
}

// The eye arc about the centre from a through the point opposite the tip to b.
CPointList EyeArc(CPoint a, CPoint centre, CPoint tip, CPoint b, int r) {
    const double vx = static_cast<double>(centre.x) - tip.x;
    const double vy = static_cast<double>(centre.y) - tip.y;
    double n = std::sqrt(vx * vx + vy * vy);
    if (n < 1.0) n = 1.0;
    const CPoint m(centre.x + RoundClamp(r * vx / n), centre.y + RoundClamp(r * vy / n));
    CPointList list;
    ArcPolylineThrough3Points(a.x, a.y, m.x, m.y, b.x, b.y, list, ChordTolerance(std::fabs(static_cast<double>(r))));
    return list;
}

// | |p - c| - r |: the distance from p to the circle.
double CircleDistance(int x, int y, CPoint c, double r) {
    double d = 0.0;
    PointDistanceEx(CPoint(x, y), c, d);
    return std::fabs(d - r);
}

bool IsIdentityTurn(const CPlacement& placement) {
    constexpr double tiny = std::numeric_limits<double>::min();
    return std::fabs(placement.Sine()) <= tiny && std::fabs(placement.Cosine() - 1.0) <= tiny;
}
}  // namespace

void CGButtonHoleAttr::SetValues(int type, double angle, int d1, int d2, int d3, int d4, int d5) {
    m_nType = type;
    m_dAngle = angle;
    m_nD1 = d1;
    m_nD2 = d2;
    m_nD3 = d3;
    m_nD4 = d4;
    m_nD5 = d5;
    m_bPointsStale = 1;
}

void CGButtonHoleAttr::GetAll(int* type, double* angle, int* d1, int* d2, int* d3, int* d4, int* d5, CPoint* points,
                              int* stale) const {
    *type = m_nType;
    *angle = m_dAngle;
    *d1 = m_nD1;
    *d2 = m_nD2;
    *d3 = m_nD3;
    *d4 = m_nD4;
    *d5 = m_nD5;
    for (int i = 0; i < 10; ++i) points[i] = m_Points[i];
    *stale = m_bPointsStale;
}

bool CGButtonHoleAttr::HasShape() const {
    if (!std::isfinite(m_dAngle)) return false;
    const double d1 = m_nD1, d2 = m_nD2, d3 = m_nD3, d4 = m_nD4, d5 = m_nD5;
    switch (m_nType) {
    case 0:
    case 6:
    case 7:
    case 8: return true;
    case 1:
    case 3: return d1 != d2 && InUnitRange(d2 / (d1 - d2));
    case 2: {
        const double c = d1 - d2 - d3, b = d4 / 2.0, h = std::sqrt(c * c + b * b);
        return h != 0.0 && h >= d2 && InUnitRange(c / h) && InUnitRange(d2 / h);
    }
    case 4: return d2 != 0.0 && (d5 >= 2.0 * d2 || InUnitRange(d5 / 2.0 / d2));
    case 5: return d2 != 0.0 && (d3 >= 2.0 * d2 || InUnitRange(d3 / 2.0 / d2));
    default: return false;
    }
}

// The points in the shape's own frame: x along the axis from the position
// towards the tail, y across. Points a type does not use stay (0, 0).
void CGButtonHoleAttr::ShapeInOwnFrame(CPoint* p) const {
    const auto R = [](double v) { return RoundClamp(v); };
    const double d1 = m_nD1, d2 = m_nD2, d3 = m_nD3, d4 = m_nD4, d5 = m_nD5;
    const auto at = [&](int i, double x, double y) { p[i] = CPoint(R(x), R(y)); };
    switch (m_nType) {
    case 0:
        at(1, -d3, -R(d2 / 2));
        at(2, -d3, 0);
        at(3, -d3, R(d2 / 2));
        at(4, d1 - d3, -R(d2 / 2));
        at(5, d1 - d3, 0);
        at(6, d1 - d3, R(d2 / 2));
        break;
    case 1:
    case 3: {
        const double a = std::acos(d2 / (d1 - d2));
        at(1, 0, 0);
        at(2, d3, 0);
        at(3, d1 - d2, 0);
        at(4, R(d2 * std::cos(a)), -R(d2 * std::sin(a)));
        at(5, R(d2 * std::cos(a)), R(d2 * std::sin(a)));
        if (m_nType == 3) {
            const double e = d1 - d2 - d5;
            at(6, e, -R(d4 / 2));
            at(7, e, 0);
            at(8, e, -R(d4 / 2) + d4);
        }
        break;
    }
    case 2: {
        const double c = d1 - d2 - d3, b = d4 / 2.0, h = std::sqrt(c * c + b * b);
        const double a = std::acos(c / h) + std::acos(d2 / h);
        at(1, 0, 0);
        at(2, d5, 0);
        at(3, c, 0);
        at(4, R(d2 * std::cos(a)), -R(d2 * std::sin(a)));
        at(5, R(d2 * std::cos(a)), R(d2 * std::sin(a)));
        at(6, c, -R(d4 / 2));
        at(7, c, -R(d4 / 2) + d4);
        at(8, c + d3, -R(d4 / 2));
        at(9, c + d3, -R(d4 / 2) + d4);
        break;
    }
    case 4:
        at(1, 0, 0);
        at(2, d4, 0);
        at(3, d1 - d2, 0);
        at(6, d1 - d2, -R(d3 / 2));
        at(9, d1 - d2, R(d3 / 2));
        if (d5 < 2 * d2) {
            const double b = std::asin(d5 / 2 / d2);
            at(4, R(d2 * std::cos(b)), -R(d2 * std::sin(b)));
            at(5, R(d2 * std::cos(b)), R(d2 * std::sin(b)));
            at(7, d1 - d2, -R(d5 / 2));
            at(8, d1 - d2, R(d5 / 2));
        } else {
            at(4, 0, -d2);
            at(5, 0, d2);
            p[7] = p[6];
            p[8] = p[9];
        }
        break;
    case 5: {
        const double f = d1 - 2 * d2;
        at(1, 0, 0);
        at(2, d4, 0);
        at(3, f - d4, 0);
        at(4, f, 0);
        if (d3 < 2 * d2) {
            const double b = std::asin(d3 / 2 / d2);
            const double c = R(d2 * std::cos(b)), s = R(d2 * std::sin(b));
            at(5, c, s);
            at(6, c, -s);
            at(7, f - c, s);
            at(8, f - c, -s);
        } else {
            at(5, 0, d2);
            at(6, 0, -d2);
            at(7, f, d2);
            at(8, f, -d2);
        }
        break;
    }
    case 6:
        at(1, -d2, 0);
        at(2, d1 - d2, 0);
        break;
    case 7:
        at(1, -d3, 0);
        at(2, d1 - d3, 0);
        at(3, -d3, -R(d2 / 2));
        at(4, d1 - d3, -R(d2 / 2));
        at(5, -d3, R(d2 / 2));
        at(6, d1 - d3, R(d2 / 2));
        break;
    case 8:
        at(1, 0, 0);
        at(2, d2, 0);
        at(3, d1, 0);
        break;
    default: break;
    }
}

void CGButtonHoleAttr::ComputeShape(int x, int y) {
    m_Points[0] = CPoint(x, y);
    for (int i = 1; i < 10; ++i) m_Points[i] = CPoint(0, 0);
    if (HasShape()) {
        ShapeInOwnFrame(m_Points);
        const double theta = (-m_dAngle / 180.0) * kPi;
        const double sinT = std::sin(theta), cosT = std::cos(theta);
        for (int i = 1; i < 10; ++i) RotatePointInPlace(m_Points[i], CPoint(0, 0), sinT, cosT);
    }
    for (int i = 1; i < 10; ++i) m_Points[i] = AddClamped(m_Points[i], x, y);
    m_bPointsStale = 0;
}

CRect CGButtonHoleAttr::GetBounds() const {
    CPointList points;
    for (int i = 1; i < 10; ++i) points.AddTail(m_Points[i]);
    CRect rc = PointListExtent(points);
    if (!HasShape()) return rc;
    const auto square = [&](CPoint c, int half) {
        rc.UnionRect(rc, CRect(c.x - half, c.y - half, c.x + half, c.y + half));
    };
    switch (m_nType) {
    case 1:
    case 2:
    case 3:
    case 4: square(m_Points[1], m_nD1); break;
    case 5:
        square(m_Points[1], m_nD1);
        square(m_Points[4], m_nD1);
        break;
    case 6: rc.InflateRect(2, 2); break;
    case 8: rc.InflateRect(m_nD1, m_nD1); break;
    default: break;
    }
    return rc;
}

std::vector<CPointList> CGButtonHoleAttr::Outline() const {
    std::vector<CPointList> parts;
    if (!HasShape()) return parts;
    const CPoint* P = m_Points;
    switch (m_nType) {
    case 0:
        parts = {ListOf({P[1], P[3]}), ListOf({P[2], P[5]}), ListOf({P[4], P[6]})};
        break;
    case 1:
        parts = {EyeArc(P[4], P[1], P[3], P[5], m_nD2), ClosedCircle(P[1], P[2], m_nD3),
                 ListOf({P[4], P[3]}), ListOf({P[3], P[2]}), ListOf({P[5], P[3]})};
        break;
    case 2:
        parts = {EyeArc(P[4], P[1], P[3], P[5], m_nD2), ClosedCircle(P[1], P[2], m_nD5),
                 ListOf({P[4], P[6], P[8], P[9], P[7], P[5]}), ListOf({P[2], P[3]}), ListOf({P[6], P[7]})};
        break;
    case 3:
        parts = {EyeArc(P[4], P[1], P[3], P[5], m_nD2), ClosedCircle(P[1], P[2], m_nD3),
                 ListOf({P[4], P[3], P[5]}), ListOf({P[2], P[3]}), ListOf({P[6], P[8]})};
        break;
    case 4:
        parts = {EyeArc(P[4], P[1], P[3], P[5], m_nD2), ClosedCircle(P[1], P[2], m_nD4),
                 ListOf({P[4], P[7]}), ListOf({P[3], P[2]}), ListOf({P[5], P[8]}), ListOf({P[6], P[9]})};
        break;
    case 5:
        parts = {EyeArc(P[5], P[1], P[4], P[6], m_nD2), ClosedCircle(P[1], P[2], m_nD4),
                 EyeArc(P[7], P[4], P[1], P[8], m_nD2), ClosedCircle(P[4], P[3], m_nD4),
                 ListOf({P[5], P[7]}), ListOf({P[3], P[2]}), ListOf({P[6], P[8]})};
        break;
    case 6: parts = {ListOf({P[1], P[2]})}; break;
    case 7: parts = {ListOf({P[3], P[4], P[6], P[5], P[3]}), ListOf({P[1], P[2]})}; break;
    case 8: parts = {ClosedCircle(P[1], P[3], m_nD1), ClosedCircle(P[1], P[2], m_nD2)}; break;
    default: break;
    }
    return parts;
}

int CGButtonHoleAttr::HitTest(int x, int y, double tol, double* distance) const {
    if (!HasShape()) return 0;
    double best = tol + 1.0;
    const auto take = [&](double d) {
        if (d <= tol && d < best) best = d;
    };
    const CPoint* P = m_Points;
    const auto circle = [&](CPoint c, int r) { take(CircleDistance(x, y, c, r)); };
    const auto line = [&](const CPointList& part) {
        CPoint snapped;
        double d = 0.0;
        POSITION a = nullptr, b = nullptr, c = nullptr;
        if (LocateOnPolyline(part, tol, x, y, snapped, d, a, b, c)) take(d);
    };
    const int inner[] = {0, m_nD3, m_nD5, m_nD3, m_nD4};
    switch (m_nType) {
    case 0:
        line(ListOf({P[1], P[2], P[5], P[4]}));
        line(ListOf({P[3], P[2], P[5], P[6]}));
        break;
    case 5:
        for (CPoint c : {P[1], P[4]}) {
            circle(c, m_nD2);
            circle(c, m_nD4);
        }
        break;
    case 8:
        circle(P[1], m_nD1);
        circle(P[1], m_nD2);
        break;
    case 1:
    case 2:
    case 3:
    case 4:
        circle(P[1], m_nD2);
        circle(P[1], inner[m_nType]);
        break;
    default: break;
    }
    if (m_nType != 0) {
        // The straight parts as drawn: the list after the arcs and circles.
        const std::vector<CPointList> parts = Outline();
        const std::size_t curved = m_nType == 5 ? 4 : (m_nType >= 1 && m_nType <= 4) ? 2 : m_nType == 8 ? 2 : 0;
        for (std::size_t i = curved; i < parts.size(); ++i) line(parts[i]);
    }
    if (best > tol) return 0;
    if (distance) *distance = best;
    return 1;
}

namespace {
// The outline turned by the placement, then drawn once, and with mirror set
// once more mirrored about the line.
template <class Emit>
void EmitShape(const std::vector<CPointList>& outline, const CPlacement& placement, int mirror, double a, double b,
               double c, Emit emit) {
    std::vector<CPointList> parts = outline;
    if (!IsIdentityTurn(placement))
        for (CPointList& part : parts) part = placement.Turn(part);
    for (const CPointList& part : parts)
        if (!part.IsEmpty()) emit(part);
    if (!mirror) return;
    for (CPointList& part : parts) {
        if (part.IsEmpty()) continue;
        CPointList image;
        MirrorPointList(part, a, b, c, image);
        emit(image);
    }
}
}  // namespace

void CGButtonHoleAttr::DrawSymbol(CDC* dc, COLORREF colour, const CPlacement& placement, const CViewTransform& view,
                                  int mirror, double a, double b, double c) const {
    const float width = 1.0f + g_LineThickness;
    EmitShape(Outline(), placement, mirror, a, b, c,
              [&](const CPointList& part) { DrawPointList(dc, part, 0, width, colour, view); });
}

void CGButtonHoleAttr::PlotSymbol(CPlotJob* job, const CPlacement& placement, const CViewTransform& view, int mirror,
                                  double a, double b, double c) const {
    EmitShape(Outline(), placement, mirror, a, b, c,
              [&](const CPointList& part) { PlotPointList(job, part, view); });
}

int CGButtonHoleAttr::Store(CArchive& ar) const {
    ar << static_cast<int>(m_nType) << m_dAngle;
    WriteModelValues(ar, {m_nD1, m_nD2, m_nD3, m_nD4, m_nD5});
    return 1;
}

int CGButtonHoleAttr::Load(CArchive& ar) {
    const int type = ReadInt32(ar);
    const double angle = ReadFiniteDouble(ar, 0.0);
    int d[5];
    for (int& v : d) v = ReadModelValue(ar);
    SetValues(type, angle, d[0], d[1], d[2], d[3], d[4]);
    return 1;
}

int CGButtonHoleAttr::StorePoints(CArchive& ar) const {
    for (int i = 1; i < 10; ++i) WritePoint(ar, m_Points[i]);
    return 1;
}

int CGButtonHoleAttr::StoreMirroredPoints(CArchive& ar, double a, double b, double c) const {
    for (int i = 1; i < 10; ++i) {
        CPoint image;
        MirrorPointPt(m_Points[i], a, b, c, image);
        WritePoint(ar, image);
    }
    return 1;
}
