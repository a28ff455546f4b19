#include "template/items/TplPiecePleat.h"

#include "template/TplSettings.h"
#include "template/TplStyle.h"
#include "template/items/TplPieceDart.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr double kTwoPi = 6.28318530718;
constexpr double kPi = 3.14159265359;
constexpr double kSixty = 1.0471975511966667;

double IntoRange(double a, double span) {
    if (!std::isfinite(a)) return 0.0;
    a = std::fmod(a, span);
    return a < 0.0 ? a + span : a;
}

double Length(CDPoint a, CDPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }
CDPoint D(CPoint p) { return CDPoint(p.x, p.y); }

CPointList Region(const CPoint* points, std::initializer_list<int> order) {
    CPointList out;
    for (int i : order) out.AddTail(points[i]);
    return out;
}

// Where the marks of a region start and end and how far apart they lie.
struct CMarkGrid {
    CDPoint s;
    CDPoint e;
    double step = 0.0;
    double theta = 0.0;
    bool alongX = true;
};

// The grid of marks from the start line P -> Q at the angle beta, n marks s
// apart (across them), the first f along the start line. 0 when no marks can
// be laid (an empty region, a spacing under one unit, no direction).
int SetUpGrid(const CPointList& region, CPoint p, CPoint q, double beta, int n, int s, int f, CMarkGrid& g) {
    const CRect r = BoundingRectOfPoints(region);
    if (r.IsRectEmpty() || s < 1 || n < 1) return 0;
    const double beta0 = IntoRange(beta, kTwoPi);
    const CPoint d1a(r.left, r.top), d1b(r.right, r.bottom), d2a(r.right, r.top), d2b(r.left, r.bottom);
    const auto reduce = [beta0](CPoint a, CPoint b) {
        double t = IntoRange(GetLineAngle(a, b) - beta0, kTwoPi);
        while (t >= kPi) t -= kPi;
        return t;
    };
    const double t1 = reduce(d1a, d1b);
    const double t2 = reduce(d2a, d2b);
    const bool second = std::fabs(t1 - 1.570796326795) < std::fabs(t2 - 1.570796326795);
    const double t = second ? t2 : t1;
    CPoint c = second ? d2a : d1a;
    CPoint d = second ? d2b : d1b;
    // Marks running along the diagonal have no spacing across it.
    if (!(std::sin(t) > 0.0)) return 0;
    double step = s / std::sin(t);
    const double pl = Length(D(p), D(q));
    if (!(pl > 0.0)) return 0;
    const CDPoint u((q.x - static_cast<double>(p.x)) / pl, (q.y - static_cast<double>(p.y)) / pl);
    const CDPoint m(p.x + u.x * f, p.y + u.y * f);
    const double sb = std::sin(beta);
    const double cb = std::cos(beta);
    const auto spread = [&] {
        step = Length(D(c), D(d)) / (n + 1);
        const double cd = Length(D(c), D(d));
        if (cd > 0.0)
            c = CPoint(RoundClamp(c.x + static_cast<double>(RoundClamp((d.x - static_cast<double>(c.x)) / cd * step))),
                       RoundClamp(c.y + static_cast<double>(RoundClamp((d.y - static_cast<double>(c.y)) / cd * step))));
    };
    CPoint crossing;
    if (IntersectLineSegmentPt(sb, -cb, -(sb * m.x - cb * m.y), c, d, crossing) == 1) {
        const CDPoint m2(p.x + u.x * (f + step), p.y + u.y * (f + step));
        // The line through c and d.
        const double la = static_cast<double>(d.y) - c.y;
        const double lb = static_cast<double>(c.x) - d.x;
        const double lc = -(la * c.x + lb * c.y);
        int xx = 0;
        int xy = 0;
        const bool met = IntersectLines(sb, -cb, -(sb * m2.x - cb * m2.y), la, lb, lc, xx, xy) == 1;
        if (!IsSameDirection(c, d, p, q, 0.9998476951563913)) std::swap(c, d);
        const CPoint x(xx, xy);
        if (!met || n * step > Length(D(d), D(x))) {
            spread();
        } else {
            c = x;
        }
    } else {
        spread();
    }
    g.s = D(c);
    g.e = D(d);
    g.step = step;
    g.theta = IntoRange(beta, kPi);
    g.alongX = g.theta < 0.7853981633975 || g.theta > 2.3561944901925003;
    return 1;
}

// The coefficients of the line through a point at the grid's angle.
void LineAt(const CMarkGrid& g, CDPoint at, double& a, double& b, double& c) {
    a = std::sin(g.theta);
    b = -std::cos(g.theta);
    c = -a * at.x - b * at.y;
}

// Marks from `from` on, the step along S -> E of the unshifted grid. Each
// mark line may also be handed to `seen` (its crossings with something).
void LayGrid(const CMarkGrid& g, CDPoint from, int n, const CPointList& region, CPointList& start, CPointList& end,
             std::function<bool(double, double, double)> seen) {
    const double length = Length(g.s, g.e);
    if (!(length > 0.0)) return;
    const CDPoint v((g.e.x - g.s.x) / length * g.step, (g.e.y - g.s.y) / length * g.step);
    CPointList closed = region;
    if (!closed.IsEmpty()) closed.AddTail(CPoint(closed.GetHead()));
    for (int i = 0; i < n && i * g.step < length; ++i) {
        const CDPoint at(from.x + i * v.x, from.y + i * v.y);
        double a = 0.0, b = 0.0, c = 0.0;
        LineAt(g, at, a, b, c);
        if (seen(a, b, c)) seen = [](double, double, double) { return false; };
        CPointList cuts;
        IntersectLinePolyline(a, b, c, closed, cuts);
        if (cuts.GetCount() < 2) continue;
        if (cuts.GetCount() == 2) {
            start.AddTail(CPoint(cuts.GetHead()));
            end.AddTail(CPoint(cuts.GetTail()));
            continue;
        }
        CPoint lo = cuts.GetHead();
        CPoint hi = lo;
        for (const CPoint& x : cuts) {
            const int key = g.alongX ? x.x : x.y;
            if (key < (g.alongX ? lo.x : lo.y)) lo = x;
            if (key > (g.alongX ? hi.x : hi.y)) hi = x;
        }
        start.AddTail(lo);
        end.AddTail(hi);
    }
}

const auto kNoWatch = [](double, double, double) { return false; };

void Lay(const CPointList& region, CPoint p, CPoint q, double beta, int n, int s, int f, CPointList& start,
         CPointList& end) {
    CMarkGrid g;
    if (SetUpGrid(region, p, q, beta, n, s, f, g)) LayGrid(g, g.s, n, region, start, end, std::function<bool(double, double, double)>(kNoWatch));
}

}  // namespace

// ---- Knife pleats -----------------------------------------------------------------

void CTplPleatShape::SetPoints(const int (&xy)[16]) {
    for (int i = 0; i < 8; ++i) m_points[i] = CPoint(xy[2 * i], xy[2 * i + 1]);
    m_marksStart.RemoveAll();
    m_marksEnd.RemoveAll();
    m_cache.stale = 1;
}

CRect CTplPleatShape::GetBounds() const { return BoundsOfPoints(m_points, 8); }

CRect CTplPleatShape::GetRotatedBounds(int cx, int cy, double sine, double cosine) const {
    return TurnedBoundsOfPoints(m_points, 8, cx, cy, sine, cosine);
}

void CTplPleatShape::GetMarks(int count, int spacing, int offset, int side, CPointList& start, CPointList& end) {
    start.RemoveAll();
    end.RemoveAll();
    if (spacing == 0) {
        m_marksStart.RemoveAll();
        m_marksEnd.RemoveAll();
        m_cache.count = count;
        m_cache.offset = offset;
        m_cache.spacing = 0;
        return;
    }
    if (!m_cache.Holds(count, spacing, offset, side)) {
        m_cache = CPleatMarkCache{0, spacing, count, offset, side};
        m_marksStart.RemoveAll();
        m_marksEnd.RemoveAll();
        ++m_nLayings;
        const double alpha = GetLineAngle(m_points[0], m_points[1]);
        const CPointList region = Region(m_points, {2, 6, 4, 5, 7, 3});
        if (side) {
            Lay(region, m_points[4], m_points[5], alpha + kSixty, count, spacing, offset, m_marksStart, m_marksEnd);
        } else {
            Lay(region, m_points[2], m_points[3], alpha - kSixty, count, spacing, offset, m_marksStart, m_marksEnd);
        }
    }
    start = m_marksStart;
    end = m_marksEnd;
}

// ---- Box pleats -------------------------------------------------------------------

void CTplBoxPleatShape::SetPoints(const int (&xy)[20]) {
    for (int i = 0; i < 10; ++i) m_points[i] = CPoint(xy[2 * i], xy[2 * i + 1]);
    for (CPointList* l : {&m_firstStart, &m_firstEnd, &m_secondStart, &m_secondEnd}) l->RemoveAll();
    m_cache.stale = 1;
    m_bAligned = 0;
}

CRect CTplBoxPleatShape::GetBounds() const { return BoundsOfPoints(m_points, 10); }

CRect CTplBoxPleatShape::GetRotatedBounds(int cx, int cy, double sine, double cosine) const {
    return TurnedBoundsOfPoints(m_points, 10, cx, cy, sine, cosine);
}

int CTplBoxPleatShape::GetAlignmentPoint(CPoint& out) const {
    if (m_bAligned) out = m_ptAlign;
    return m_bAligned;
}

void CTplBoxPleatShape::GetMarks(int count, int spacing, int offset, int side, CPointList& firstStart,
                                 CPointList& firstEnd, CPointList& secondStart, CPointList& secondEnd) {
    for (CPointList* l : {&firstStart, &firstEnd, &secondStart, &secondEnd}) l->RemoveAll();
    if (spacing == 0) {
        for (CPointList* l : {&m_firstStart, &m_firstEnd, &m_secondStart, &m_secondEnd}) l->RemoveAll();
        m_cache.count = count;
        m_cache.offset = offset;
        m_cache.spacing = 0;
        return;
    }
    if (!m_cache.Holds(count, spacing, offset, side)) {
        m_cache = CPleatMarkCache{0, spacing, count, offset, side};
        for (CPointList* l : {&m_firstStart, &m_firstEnd, &m_secondStart, &m_secondEnd}) l->RemoveAll();
        m_bAligned = 0;
        const double alpha = GetLineAngle(m_points[0], m_points[1]);
        // First half, watching where consecutive mark lines cross the middle line.
        const CPointList first = Region(m_points, {2, 6, 0, 1, 7, 3});
        CPointList middle;
        middle.AddTail(m_points[0]);
        middle.AddTail(m_points[1]);
        int previousOne = 0;
        const auto watch = [&](double a, double b, double c) {
            CPointList cuts;
            IntersectLinePolyline(a, b, c, middle, cuts);
            if (cuts.GetCount() == 1) {
                if (previousOne) {
                    m_ptAlign = cuts.GetHead();
                    m_bAligned = 1;
                    return true;
                }
                previousOne = 1;
            } else {
                previousOne = 0;
            }
            return false;
        };
        CMarkGrid g;
        const bool grid = side ? SetUpGrid(first, m_points[2], m_points[3], alpha - kSixty, count, spacing, offset, g)
                               : SetUpGrid(first, m_points[0], m_points[1], alpha + kSixty, count, spacing, offset, g);
        if (grid) LayGrid(g, g.s, count, first, m_firstStart, m_firstEnd, std::function<bool(double, double, double)>(watch));
        // Second half, shifted onto the alignment point.
        const CPointList second = Region(m_points, {0, 8, 4, 5, 9, 1});
        CMarkGrid h;
        const bool grid2 = side ? SetUpGrid(second, m_points[4], m_points[5], alpha + kSixty, count, spacing, offset, h)
                                : SetUpGrid(second, m_points[0], m_points[1], alpha - kSixty, count, spacing, offset, h);
        if (grid2) {
            CDPoint from = h.s;
            bool lay = true;
            if (m_bAligned) {
                double a = 0.0, b = 0.0, c = 0.0;
                LineAt(h, D(m_ptAlign), a, b, c);
                const double la = h.e.y - h.s.y;
                const double lb = h.s.x - h.e.x;
                const double lc = -(la * h.s.x + lb * h.s.y);
                double xx = 0.0, xy = 0.0;
                if (IntersectLinesD(a, b, c, la, lb, lc, xx, xy) != 1) {
                    lay = false;
                } else {
                    CDPoint w(xx - h.s.x, xy - h.s.y);
                    const double wl = std::hypot(w.x, w.y);
                    if (wl > 0.0 && h.step > 0.0) {
                        const double k = RoundClamp(wl / h.step);
                        w = CDPoint(w.x - w.x / wl * h.step * k, w.y - w.y / wl * h.step * k);
                    }
                    from = CDPoint(h.s.x + static_cast<double>(RoundClamp(w.x)), h.s.y + static_cast<double>(RoundClamp(w.y)));
                }
            }
            if (lay) LayGrid(h, from, count, second, m_secondStart, m_secondEnd, std::function<bool(double, double, double)>(kNoWatch));
        }
    }
    firstStart = m_firstStart;
    firstEnd = m_firstEnd;
    secondStart = m_secondStart;
    secondEnd = m_secondEnd;
}

// ---- The pleat base ---------------------------------------------------------------

CTplPiecePleat::CTplPiecePleat(CTplPiece* piece, int subKind) : CTplPieceItem(piece, kPleat), m_nSubKind(subKind) {}

namespace {

void MarkSettings(const CTplPieceItem& item, int& count, int& spacing, int& offset) {
    const double scale = item.GetStyle() ? item.GetStyle()->GetScale() : 100.0;
    count = g_TplSettings.pleatMarkCount;
    spacing = RoundClamp(scale * g_TplSettings.pleatMarkSpacing / 100.0);
    offset = RoundClamp(scale * g_TplSettings.pleatMarkOffset / 100.0);
}

}  // namespace

void CTplPiecePleat::GetKnifeMarks(CTplPleatShape& shape, int side, CPointList& start, CPointList& end) const {
    int count = 0, spacing = 0, offset = 0;
    MarkSettings(*this, count, spacing, offset);
    shape.GetMarks(count, spacing, offset, side, start, end);
}

void CTplPiecePleat::GetBoxMarks(CTplBoxPleatShape& shape, int side, CPointList& firstStart, CPointList& firstEnd,
                                 CPointList& secondStart, CPointList& secondEnd) const {
    int count = 0, spacing = 0, offset = 0;
    MarkSettings(*this, count, spacing, offset);
    shape.GetMarks(count, spacing, offset, side, firstStart, firstEnd, secondStart, secondEnd);
}

void CTplPiecePleat::DrawNotch(CDC* dc, const CViewTransform& view, CPoint base, CPoint tip, int type, int width) {
    CTplPieceDart::DrawLegNotch(dc, view, base, tip, type, width);
}

void CTplPiecePleat::PlotNotch(CPlotJob* job, const CViewTransform& view, CPoint base, CPoint tip, int type, int width) {
    CTplPieceDart::PlotLegNotch(job, view, base, tip, type, width);
}

int CTplPiecePleat::GetNotchCorners(CPoint base, CPoint tip, int width, CPoint corners[4]) {
    return CTplPieceDart::GetNotchCorners(base, tip, width, corners);
}
