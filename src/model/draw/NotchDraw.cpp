// Notch output: the shapes of the five notch types, drawing on a device
// context or the OpenGL view, plotting with the pen or knife the curve's
// roles call for, mirrored copies on symmetric pieces, hit tests, placed
// bounds and the single-size form.
#include "model/kinds/GNotchBase.h"

#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/Distances.h"
#include "geometry/Placement.h"
#include "geometry/ViewDraw.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotHelpers.h"
#include "model/draw/PlotJob.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Archive.h"
#include "settings/Settings.h"

#include <cmath>

namespace {
// The arcs of the U shape follow the circle within a fifth of a pixel.
constexpr double kArcTolerancePixels = 0.2;

CPointList Polyline(std::initializer_list<CPoint> points) {
    CPointList list;
    for (const CPoint& p : points) list.AddTail(p);
    return list;
}

// Copies the record and lets move change its six points in place; whatever else the record holds
// is carried over unchanged.
CGNotchGeometry Transformed(const CGNotchGeometry& g, auto move) {
    CGNotchGeometry out = g;
    for (CPoint* p : {&out.m_Base, &out.m_Tip, &out.m_BaseMinus, &out.m_BasePlus, &out.m_TipPlus, &out.m_TipMinus})
        move(*p);
    return out;
}

// The symmetry axis of a size as line coefficients, its points turned by the
// placement first; false for a piece without one.
bool AxisLine(const CGPattern* piece, int size, const CPlacement& placement, double* a, double* b, double* c) {
    CPoint A, B;
    if (!piece || !piece->GetSymmetryAxisAt(size, &A, &B)) return false;
    // Callers turn a record first and mirror it afterwards, so the axis has to be in the same
    // turned position. The coefficients are left untouched when the function returns false.
    LineCoefficients(placement.Turn(A), placement.Turn(B), *a, *b, *c);
    return true;
}

// The best hit of one record's outline so far: strictly nearer replaces.
bool HitRecord(int type, const CGNotchGeometry& g, int x, int y, double tol, double* best, CPoint* nearest) {
    // The value in best carries over from call to call, so a caller can run several records
    // through here and end with the nearest of them. At equal distance the earlier one stays.
    std::vector<CPointList> polylines;
    NotchHitPolylines(type, g, &polylines);
    bool found = false;
    for (const CPointList& poly : polylines) {
        // Fewer than two points make no segment to measure against.
        if (poly.GetCount() < 2) continue;
        CPoint snapped;
        double distance = 0.0;
        POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
        if (!LocateOnPolyline(poly, tol, x, y, snapped, distance, segStart, vertex, segEnd) || !(distance < *best))
            continue;
        *best = distance;
        *nearest = snapped;
        found = true;
    }
    return found;
}

// None means that the line is not plotted at all.
enum class ENotchTool { None, Pen, Knife };
}  // namespace

// ---- shapes ---------------------------------------------------------------------------

void NotchShapePolylines(int type, int width, const CGNotchGeometry& g, double unitsPerPixel,
                         std::vector<CPointList>* out) {
    // Clearing first means that an unknown type leaves an empty list, and the draw and plot loops
    // then do nothing.
    out->clear();
    switch (type) {
    case NOTCH_T:
        out->push_back(Polyline({g.m_Base, g.m_Tip}));
        out->push_back(Polyline({g.m_TipPlus, g.m_TipMinus}));
        return;
    case NOTCH_V: out->push_back(Polyline({g.m_BaseMinus, g.m_Tip, g.m_BasePlus})); return;
    case NOTCH_I: out->push_back(Polyline({g.m_Base, g.m_Tip})); return;
    case NOTCH_BOX: out->push_back(Polyline({g.m_BaseMinus, g.m_TipMinus, g.m_TipPlus, g.m_BasePlus})); return;
    case NOTCH_U: break;
    default: return;
    }
    // The U rounds its inner end; at a zoom where half its width is a pixel
    // or less it is one line.
    const double c = unitsPerPixel;
    const double depth = std::sqrt(std::pow(static_cast<double>(g.m_Tip.x) - g.m_Base.x, 2) +
                                   std::pow(static_cast<double>(g.m_Tip.y) - g.m_Base.y, 2));
    const double half = width / 2.0;
    const double tol = kArcTolerancePixels * c;
    // The form is chosen in whole pixels, but the points are computed in model units. A width of 8
    // at 4 units per pixel gives hp = 1 and a plain line; at 1 unit per pixel hp is 4 and the
    // curve appears.
    const int dp = RoundClamp(depth / c), hp = RoundClamp(half / c);
    if (hp <= 1) {
        out->push_back(Polyline({g.m_Base, g.m_Tip}));
        return;
    }
    CPointList arc;
    if (dp < hp) {
        // Shallow: one arc from corner to corner through the tip.
        CPoint centre;
        // Centre and radius serve just as a test here, since the arc is built from the three
        // points again. Points on one line, as when the tip lies on the base, make no circle and
        // are joined by straight segments instead.
        int r = 0;
        if (CircleFrom3Points(g.m_BaseMinus, g.m_Tip, g.m_BasePlus, centre, r))
            ArcPolylineThrough3Points(g.m_BaseMinus.x, g.m_BaseMinus.y, g.m_Tip.x, g.m_Tip.y, g.m_BasePlus.x,
                                      g.m_BasePlus.y, arc, tol);
        else
            arc = Polyline({g.m_BaseMinus, g.m_Tip, g.m_BasePlus});
        out->push_back(arc);
        return;
    }
    // Deep: two legs stopping half a width short of the tip, joined by a half
    // circle through the tip.
    const CPoint v(RoundClamp((static_cast<double>(g.m_BasePlus.x) - g.m_TipPlus.x) / depth * half),
                   RoundClamp((static_cast<double>(g.m_BasePlus.y) - g.m_TipPlus.y) / depth * half));
    // At this point dp is at least hp and so at least 2, which keeps depth, the divisor of v,
    // above zero. For a base at (0,0), a tip at (0,100), width 40 and plus corners at x = 20, v is
    // (0,-20). The legs then stop at y = 80, and the arc runs from (-20,80) through (0,100) to
    // (20,80).
    const CPoint q1 = AddClamped(g.m_TipMinus, v.x, v.y), q2 = AddClamped(g.m_TipPlus, v.x, v.y);
    ArcPolylineThrough3Points(q1.x, q1.y, g.m_Tip.x, g.m_Tip.y, q2.x, q2.y, arc, tol);
    out->push_back(arc);
    out->push_back(Polyline({g.m_BaseMinus, q1}));
    out->push_back(Polyline({g.m_BasePlus, q2}));
}

// Picking takes no scale and no width, so a notch is hit in the same places at each zoom. The U is
// therefore tested as its surrounding box: a click on a corner of the box counts although the
// drawn curve passes inside it.
void NotchHitPolylines(int type, const CGNotchGeometry& g, std::vector<CPointList>* out) {
    out->clear();
    switch (type) {
    case NOTCH_T:
        out->push_back(Polyline({g.m_Base, g.m_Tip}));
        out->push_back(Polyline({g.m_TipPlus, g.m_TipMinus}));
        break;
    case NOTCH_V: out->push_back(Polyline({g.m_BasePlus, g.m_Tip, g.m_BaseMinus})); break;
    case NOTCH_U:
    case NOTCH_BOX: out->push_back(Polyline({g.m_BasePlus, g.m_TipPlus, g.m_TipMinus, g.m_BaseMinus})); break;
    case NOTCH_I: out->push_back(Polyline({g.m_Base, g.m_Tip})); break;
    default: break;
    }
}

CGNotchGeometry CGNotchGeometry::Turned(const CPlacement& placement) const {
    return Transformed(*this, [&](CPoint& p) { p = placement.Turn(p); });
}

// The line a, b, c must be in the same position as the points: for a turned record, the turned
// axis. Mirroring goes through a separate point, so the source is not overwritten while it is
// read.
CGNotchGeometry CGNotchGeometry::Mirrored(double a, double b, double c) const {
    return Transformed(*this, [&](CPoint& p) {
        CPoint m;
        MirrorPointPt(p, a, b, c, m);
        p = m;
    });
}

int CGNotchGeometry::HitTest(int type, int x, int y, double tol, CPoint* nearest, double* distance) const {
    // Starting one above the tolerance lets a hit at exactly tol pass the strict comparison in
    // HitRecord. The outputs are written on a hit and keep their old values on a miss.
    double best = tol + 1;
    CPoint at;
    if (!HitRecord(type, *this, x, y, tol, &best, &at)) return 0;
    *nearest = at;
    *distance = best;
    return 1;
}

// ---- shapes of this notch ---------------------------------------------------------------

void CGNotchBase::DrawShape(CDC* dc, int penStyle, COLORREF colour, const CGNotchGeometry& g,
                            const CViewTransform& view) const {
    std::vector<CPointList> polylines;
    // The view's scale is passed as units per pixel, so it decides both the form of a U and how
    // finely its arc is divided.
    NotchShapePolylines(m_Attributes.type, m_Attributes.width, g, view.Scale(), &polylines);
    for (const CPointList& poly : polylines) DrawPointList(dc, poly, penStyle, g_LineThickness + 1.0f, colour, view);
}

// For callers that hold a record in the piece's own position. DrawWithColor turns its records
// itself, as it needs the turned one for the mirrored copy as well.
void CGNotchBase::DrawShapePlaced(CDC* dc, const CPlacement& placement, int penStyle, COLORREF colour,
                                  const CGNotchGeometry& g, const CViewTransform& view) const {
    DrawShape(dc, penStyle, colour, g.Turned(placement), view);
}

// Uses the polylines of DrawShape, so plot and screen agree in shape. It selects no tool: the
// caller must have set the knife or pen on the job before.
void CGNotchBase::PlotShape(CPlotJob* job, const CGNotchGeometry& g, const CViewTransform& view) const {
    std::vector<CPointList> polylines;
    NotchShapePolylines(m_Attributes.type, m_Attributes.width, g, view.Scale(), &polylines);
    for (const CPointList& poly : polylines) PlotPointList(job, poly, view);
}

// ---- drawing and plotting ----------------------------------------------------------------

void CGNotchBase::DrawWithColor(CDC* dc, const CPlacement& placement, int size, COLORREF colour,
                                const CViewTransform& view) {
    // The size test guards the indexing of m_Net and m_Cut below, and the curve is needed for its
    // draw flags.
    if (!HasSize(size) || !m_pCurve) return;
    // The records may be out of date after an edit, so they are rebuilt before the lists are read.
    if (IsBoundsStale(size)) Rebuild(size);
    const std::size_t s = static_cast<std::size_t>(size);
    const int flags = m_pCurve->GetDrawFlags();
    double a = 0, b = 0, c = 0;
    const bool axis = AxisLine(GetPattern(), size, placement, &a, &b, &c);
    // Each record is turned, drawn, and on a symmetric piece drawn again mirrored across the
    // turned axis.
    const auto draw = [&](const CGNotchGeometryList& records, int penStyle) {
        for (const CGNotchGeometry& g : records) {
            const CGNotchGeometry turned = g.Turned(placement);
            DrawShape(dc, penStyle, colour, turned, view);
            if (axis) DrawShape(dc, penStyle, colour, turned.Mirrored(a, b, c), view);
        }
    };
    // Solid on the outlines themselves, dotted on seam-line copies and on
    // the cut line.
    if (flags & CURVE_DRAW_POLYLINE) draw(m_Net[s], (m_pCurve->GetKind() & PK_MASK_BORDERS) ? 0 : 2);
    // The two flags are tested independently, so a curve that shows both lines gets its notches on
    // both.
    if (flags & CURVE_DRAW_SEAM_OUTLINE) draw(m_Cut[s], 2);
}

void CGNotchBase::PlotWithColor(CPlotJob* job, const CPlacement& placement, int size, COLORREF colour,
                                const CViewTransform& view) {
    if (!job || !HasSize(size) || !m_pCurve) return;
    if (IsBoundsStale(size)) Rebuild(size);
    const std::size_t s = static_cast<std::size_t>(size);
    const int flags = m_pCurve->GetPlotFlags();
    double a = 0, b = 0, c = 0;
    // On the screen the mirrored copy needs just an axis; on a plot the setting must ask for the
    // whole piece too. AxisLine stands first and fills the coefficients either way.
    const bool whole = AxisLine(GetPattern(), size, placement, &a, &b, &c) && g_PlotSymmetricWhole;
    const double width = g_PlotLineWidth / 10000.0;
    // A draw-only notch is drawn with the pen where the others are cut.
    const ENotchTool cutting = m_Attributes.output == 1 ? ENotchTool::Pen : ENotchTool::Knife;
    const auto plot = [&](const CGNotchGeometryList& records, ENotchTool tool) {
        // Leaves before a tool is selected, so that a line with nothing to plot sends no tool
        // change to the job. The range test relies on the five types being numbered without gaps
        // from NOTCH_T to NOTCH_BOX.
        if (tool == ENotchTool::None || records.IsEmpty() || m_Attributes.type < NOTCH_T || m_Attributes.type > NOTCH_BOX)
            return;
        if (tool == ENotchTool::Knife) {
            job->SetKnife(2, 0, width, 3.0);
        } else {
            // The colour is set along with the pen; the knife has none.
            job->SetPen(1, 0, width, 3.0);
            job->SetPenColor(1, colour);
        }
        for (const CGNotchGeometry& g : records) {
            const CGNotchGeometry turned = g.Turned(placement);
            PlotShape(job, turned, view);
            if (whole) PlotShape(job, turned.Mirrored(a, b, c), view);
        }
    };
    // The later condition wins.
    ENotchTool net = ENotchTool::None;
    // The order of these tests is the priority. With both the knife and the pen flag set, the
    // notch is plotted with the pen. The inner pen flag counts when g_PlotNetNotches is on;
    // otherwise the choice made before it stands.
    if (flags & CURVE_PLOT_LINE_KNIFE) net = cutting;
    if (flags & CURVE_PLOT_LINE_PEN) net = ENotchTool::Pen;
    if ((flags & CURVE_PLOT_LINE_INNER_PEN) && g_PlotNetNotches) net = ENotchTool::Pen;
    plot(m_Net[s], net);
    // The cut line chooses its tool afresh, so the net line may be penned while the cut line is
    // knifed in the same call.
    ENotchTool cut = ENotchTool::None;
    if (flags & CURVE_PLOT_SEAM_KNIFE) cut = cutting;
    if (flags & CURVE_PLOT_SEAM_PEN) cut = ENotchTool::Pen;
    if ((flags & CURVE_PLOT_SEAM_INNER_PEN) && g_PlotNetNotches) cut = ENotchTool::Pen;
    plot(m_Cut[s], cut);
}

// ---- hit tests and bounds -------------------------------------------------------------------

int CGNotchBase::HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) {
    if (!HasSize(size)) return 0;
    if (IsBoundsStale(size)) Rebuild(size);
    double best = tol + 1;
    CPoint at;
    // HitRecord must stay on the left of the || in the loop. With found first, the loop would stop
    // testing after the first hit and could miss a nearer record.
    bool found = false;
    // The cut-line copies are not picked.
    for (const CGNotchGeometry& g : m_Net[static_cast<std::size_t>(size)])
        found = HitRecord(m_Attributes.type, g, x, y, tol, &best, &at) || found;
    if (!found) return 0;
    *nearest = at;
    *distance = best;
    return 1;
}

// Reports a miss for each call and leaves the output pointers unwritten, so callers must look at
// the result before reading them.
int CGNotchBase::HitTestEx(int, int, int, double, CGDPPrimitive**, CGDPPrimitive**, CPoint*, double*) { return 0; }

int CGNotchBase::HitTestPoint(int, int, int, double, CGDPPrimitive**, double*) { return 0; }

// The box covers the net-line and the cut-line records together, each measured under the
// placement. An unknown size returns an empty box and leaves the cache alone.
CRect CGNotchBase::CalcPlacedRect(int size, const CPlacement& placement) {
    CRect rc;
    if (!HasSize(size)) return rc;
    if (IsBoundsStale(size)) Rebuild(size);
    const std::size_t s = static_cast<std::size_t>(size);
    for (const CGNotchGeometryList* list : {&m_Net[s], &m_Cut[s]}) {
        for (const CGNotchGeometry& g : *list) {
            CPointList points;
            g.ToList(&points);
            rc.UnionRect(rc, PointListExtent(points, placement));
        }
    }
    // Stored even when both lists are empty, so the cached box follows the records just read.
    SetPlacedCache(size, rc);
    return rc;
}

// ---- single-size form -----------------------------------------------------------------------

void CGNotchBase::SingleSizeLists(int size, CGNotchGeometryList* first, CGNotchGeometryList* second) {
    const std::size_t s = static_cast<std::size_t>(size);
    const CGNotchGeometryList& net = m_Net[s];
    const CGNotchGeometryList& cut = m_Cut[s];
    first->RemoveAll();
    second->RemoveAll();
    // In a pair just the net records are handed out. They go to first when both answers agree,
    // that is, an outward seam on the cut line or an inward seam on the other curve, and to second
    // when they differ.
    if (m_pCurve && m_pCurve->IsInPair()) {
        // The pair's two curves carry the two lines: the net-line records go
        // where this curve's line goes.
        const bool same = (m_pCurve->IsSeamOutward() != 0) == (m_pCurve->IsCutLineOfPair() != 0);
        (same ? first : second)->AddTail(net);
    } else if (m_pCurve && m_pCurve->HasSeamAllowance()) {
        // With an outward seam the cut records come first and the net records second; with an
        // inward one they change places.
        const bool outward = m_pCurve->IsSeamOutward() != 0;
        first->AddTail(outward ? cut : net);
        second->AddTail(outward ? net : cut);
    } else {
        // Without a seam allowance there is one line, so second stays empty.
        first->AddTail(net);
    }
}

// The order of the writes is the file format, with the base class's part first. An unknown size
// still writes the attributes and two counts of zero, so a reader finds the same layout each time.
int CGNotchBase::StoreSize(int size, CArchive& ar, int mirrored) {
    CGPPrimitive::StoreSize(size, ar, mirrored);
    const bool valid = HasSize(size);
    if (valid && IsBoundsStale(size)) Rebuild(size);
    ar << 0 << m_Attributes.type << m_Attributes.width << m_Attributes.output << m_Attributes.matchNumber
       << m_Attributes.matchX << m_Attributes.matchY;
    CGNotchGeometryList first, second;
    if (valid) SingleSizeLists(size, &first, &second);
    // The piece doubles as the switch for mirroring: it is null when no mirroring is asked for or
    // the notch has no piece, and points are then written as they are.
    const CGPattern* piece = mirrored ? GetPattern() : nullptr;
    const auto write = [&](const CPoint& p) { ar << (piece ? piece->MirrorAcrossAxis(size, p.x, p.y) : p); };
    for (const CGNotchGeometryList* list : {&first, &second}) {
        // The count goes ahead of its records so that a reader knows where the second list begins.
        // Base and tip alone are stored for each record, not the four corners.
        ar << static_cast<int>(list->GetCount());
        for (const CGNotchGeometry& g : *list) {
            write(g.m_Base);
            write(g.m_Tip);
        }
    }
    return 1;
}
