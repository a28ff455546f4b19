// What darts and pleats draw and plot alike: lines in the piece's placement,
// the plot tools, the leg notches with their six points and five shapes, and
// the drill marks of the darts.
#include "model/kinds/GDartPleat.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/ViewDraw.h"
#include "model/draw/PlotHelpers.h"
#include "model/draw/PlotJob.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GPattern.h"
#include "settings/PlotSettings.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
float ScreenWidth() { return g_LineThickness + 1.0f; }
// The setting counts ten-thousandths of a millimetre: 3500 gives 0.35.
double PlotWidthMM() { return g_PlotLineWidth / 10000.0; }

CPointList Stroke(CPoint a, CPoint b) { return CPointList{a, b}; }

// The polylines of a notch shape from its six turned points M, B, K2, K1, C1,
// C2; scale is model units per output unit (pixel or plotter unit).
std::vector<CPointList> NotchStrokes(const CLegNotch& notch, const CPoint p[6], double scale) {
    // M and B are the ends of the stem, mouth and bottom. K2 and K1 are the corners level with the
    // mouth, C1 and C2 those level with the bottom. An unknown type yields no strokes, and U
    // leaves the switch because its form depends on how deep it is against its width.
    const CPoint &M = p[0], &B = p[1], &K2 = p[2], &K1 = p[3], &C1 = p[4], &C2 = p[5];
    switch (notch.type) {
    case LEG_NOTCH_T: return {Stroke(M, B), Stroke(C1, C2)};
    case LEG_NOTCH_V: return {CPointList{K2, B, K1}};
    case LEG_NOTCH_I: return {Stroke(M, B)};
    case LEG_NOTCH_BOX: return {CPointList{K2, C2, C1, K1}};
    case LEG_NOTCH_U: break;
    default: return {};
    }
    // The depth is measured between the turned points, whose coordinates are already rounded,
    // rather than taken from notch.depth, so the arc fits the corners it is joined to.
    const double depth = std::hypot(static_cast<double>(B.x) - M.x, static_cast<double>(B.y) - M.y);
    const int d = RoundClamp(depth / scale);
    const int h = RoundClamp(notch.width / 2.0 / scale);
    const double tol = 0.2 * scale;
    // Below two output units of half width a curve could not be told from a stroke. With a width
    // of 4 and a scale of 4, h is at most 1 and the notch becomes a single line.
    if (h < 2) return {Stroke(M, B)};
    CPointList arc;
    if (d >= h) {
        // A slot with straight sides and a round bottom: the bottom corners
        // move half the width towards the mouth and an arc joins them through B.
        const double f = notch.width / 2.0 / depth;
        // K1 minus C1 runs from the bottom to the mouth and is as long as the depth, so f scales
        // it to half the width. With depth 100 and width 60, f is 0.3 and both corners move 30
        // towards the mouth. Here d is at least h, which is at least 2, so the division by depth
        // has no zero to meet.
        const double nx = (static_cast<double>(K1.x) - C1.x) * f, ny = (static_cast<double>(K1.y) - C1.y) * f;
        const CPoint C2n = PlusRounded(C2, nx, ny), C1n = PlusRounded(C1, nx, ny);
        ArcPolylineThrough3Points(C2n.x, C2n.y, B.x, B.y, C1n.x, C1n.y, arc, tol);
        return {arc, Stroke(K2, C2n), Stroke(K1, C1n)};
    }
    int cx = 0, cy = 0, r = 0;
    // A notch shallower than half its width has no room for straight sides, so one flat arc runs
    // from mouth corner to mouth corner through B. The centre and radius serve just as the test
    // that such a circle exists; without one the V through the same points stands in.
    if (CircleFrom3Points(K2, B, K1, cx, cy, r)) {
        ArcPolylineThrough3Points(K2.x, K2.y, B.x, B.y, K1.x, K1.y, arc, tol);
        return {arc};
    }
    return {CPointList{K2, B, K1}};
}

// Turns the array in place, which is why the drawing and plotting callers first copy the six
// points they are given.
void TurnAll(CPoint p[6], const CPlacement& placement) {
    for (int i = 0; i < 6; ++i) p[i] = placement.Turn(p[i]);
}

// The drill symbol's cross half-length and whether a circle goes with it; a
// command outside 0 to 4 draws the cross of a draw-only hole.
double DrillCross(int command, int radius, int u, bool* circle) {
    *circle = command == DRILL_MAKE || command == DRILL_M43 || command == DRILL_M44 || command == DRILL_M45;
    // u is model units per millimetre. A made hole gets half its radius up to a limit of 2 mm, and
    // the two branches meet at 4 mm: with u = 100, radius 300 gives 150 and radius 400 gives 200.
    // M44 and M45 reach 3 mm beyond the circle, while M43 ends on it.
    switch (command) {
    case DRILL_MAKE: return radius < 4.0 * u ? radius / 2.0 : 2.0 * u;
    case DRILL_M44:
    case DRILL_M45: return radius + 3.0 * u;
    default: return radius;
    }
}

// The two ends of the cross's first stroke in model units (along F to T),
// false when F equals T.
bool CrossEnds(CPoint drill, CPoint from, CPoint to, double half, CPoint* a, CPoint* b) {
    // Widening to double before the subtraction keeps points that are far apart from overflowing
    // an int. The same is done wherever a direction is taken in these files.
    const double dx = static_cast<double>(to.x) - from.x, dy = static_cast<double>(to.y) - from.y;
    const double len = std::hypot(dx, dy);
    if (!(len > 0.0)) return false;
    const double ex = dx / len * half, ey = dy / len * half;
    *a = AddClamped(drill, ex, ey);
    *b = AddClamped(drill, -ex, -ey);
    return true;
}
}  // namespace

// ---- lines and tools ---------------------------------------------------------------

void DesignLinePolyline(CGDPLine* line, int size, CPointList* out) {
    // Clearing first means a null line leaves an empty list and not the caller's old points.
    out->RemoveAll();
    if (line) line->BuildSizePolyline(size, out);
}

CPoint HalfWay(CPoint a, CPoint b) {
    CPoint m;
    Midpoint(a.x, a.y, b.x, b.y, m);
    return m;
}

// The lists are tried in the order given and the first one within tolerance wins, even if a later
// one is closer. Both output pointers are optional and stay untouched when the result is 0.
int HitTestLists(std::initializer_list<const CPointList*> lists, int x, int y, double tol, CPoint* nearest,
                 double* distance) {
    for (const CPointList* list : lists) {
        CPoint snapped;
        double d = 0.0;
        POSITION s = nullptr, v = nullptr, e = nullptr;
        if (!LocateOnPolyline(*list, tol, x, y, snapped, d, s, v, e)) continue;
        if (nearest) *nearest = CPoint(x, y);
        if (distance) *distance = d;
        return 1;
    }
    return 0;
}

// The offset is rounded before it is added, so two points given the same offset move by the same
// whole amount, as the two bottom corners of a U notch do.
CPoint PlusRounded(CPoint p, double dx, double dy) { return AddClamped(p, RoundClamp(dx), RoundClamp(dy)); }

// Moves from by length in the direction of a to b, which need not pass through from. From (0,0)
// along (0,0) to (30,40) with length 10 gives (6,8); a negative length goes the other way. If a
// equals b, the result is from itself and false.
bool OffsetAlong(CPoint from, CPoint a, CPoint b, double length, CPoint* out) {
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double len = std::hypot(dx, dy);
    if (!(len > 0.0)) {
        *out = from;
        return false;
    }
    *out = PlusRounded(from, dx / len * length, dy / len * length);
    return true;
}

// The coefficients mean something once on is set, so the drawing and plotting functions here test
// on before they mirror.
CPoint CMirrorLine::Mirror(CPoint p) const {
    CPoint out = p;
    MirrorPointPt(p, a, b, c, out);
    return out;
}

CPointList CMirrorLine::Mirror(const CPointList& list) const {
    CPointList out;
    MirrorPointList(list, a, b, c, out);
    return out;
}

// The axis is taken per size, since its two points can lie elsewhere in each. With no axis, a size
// that either point lacks, or two equal points, the line comes back without on being set, and
// callers then handle the single copy.
CMirrorLine PieceMirrorLine(const CGPattern* piece, int size) {
    CMirrorLine m;
    if (!piece || !piece->HasSymmetryAxis()) return m;
    CGDPPoint *pa = nullptr, *pb = nullptr;
    piece->GetSymmetryAxis(&pa, &pb);
    if (size < 0 || size >= pa->GetPosCount() || size >= pb->GetPosCount()) return m;
    const CPoint A = pa->GetPos(size), B = pb->GetPos(size);
    if (A == B) return m;
    LineCoefficients(A, B, m.a, m.b, m.c);
    m.on = true;
    return m;
}

// Takes the line in the piece's own coordinates; the placement is applied by the drawing call.
// PlotItemLine has to turn the list itself, because its plot call receives just the transform.
void DrawItemLine(const CItemView& view, const CPointList& model, int style) {
    if (model.GetCount() < 2) return;
    DrawPointListRotated(view.dc, model, style, ScreenWidth(), view.colour, view.placement, view.transform);
}

void PlotItemLine(const CItemPlot& plot, const CPointList& model) {
    if (model.GetCount() < 2) return;
    PlotPointList(plot.job, plot.placement.Turn(model), plot.transform);
}

void SelectItemPen(const CItemPlot& plot) { SelectItemPenType(plot, 0, 3.0); }

void SelectItemKnife(const CItemPlot& plot) { plot.job->SetKnife(2, 0, PlotWidthMM(), 3.0); }

// Sets up pen 1 and then its colour. The choice stays in force for what is plotted next, so a
// caller that switches to a dashed type must switch back.
void SelectItemPenType(const CItemPlot& plot, int lineType, double patternMM) {
    plot.job->SetPen(1, lineType, PlotWidthMM(), patternMM);
    plot.job->SetPenColor(1, plot.colour);
}

// ---- leg notches -----------------------------------------------------------------

bool LegNotchPoints(const CLegNotch& notch, CPoint mouth, CPoint inward, CPoint out[6]) {
    // With mouth (0,0), inward (0,500), depth 100 and width 60: B is (0,100), C1 (30,100), C2
    // (-30,100), K2 (-30,0) and K1 (30,0). The result is false, with out unwritten, when inward
    // equals mouth or the depth rounds to nothing.
    const double vx = static_cast<double>(inward.x) - mouth.x, vy = static_cast<double>(inward.y) - mouth.y;
    const double len = std::hypot(vx, vy);
    if (!(len > 0.0)) return false;
    const CPoint B = PlusRounded(mouth, vx / len * notch.depth, vy / len * notch.depth);
    // The direction is taken again from the rounded B back to the mouth, so the width is laid
    // square to the stem that is really drawn. On a very short notch rounding can tilt that stem
    // noticeably.
    const double wx = static_cast<double>(mouth.x) - B.x, wy = static_cast<double>(mouth.y) - B.y;
    const double w = std::hypot(wx, wy);
    if (!(w > 0.0)) return false;
    const double q = notch.width * wx / 2.0 / w, p = notch.width * wy / 2.0 / w;
    const CPoint C1 = AddClamped(B, -p, q), C2 = AddClamped(B, p, -q);
    out[0] = mouth;
    out[1] = B;
    out[2] = AddClamped(C2, wx, wy);
    out[3] = AddClamped(C1, wx, wy);
    out[4] = C1;
    out[5] = C2;
    return true;
}

void DrawNotchShape(const CItemView& view, int style, const CLegNotch& notch, const CPoint points[6]) {
    CPoint p[6] = {points[0], points[1], points[2], points[3], points[4], points[5]};
    TurnAll(p, view.placement);
    // The points are already turned, so this uses the call without a placement; the rotated one
    // would turn them twice. The scale makes the arcs as fine as the current zoom needs.
    for (const CPointList& line : NotchStrokes(notch, p, view.transform.Scale()))
        DrawPointList(view.dc, line, style, ScreenWidth(), view.colour, view.transform);
}

void PlotNotchShape(const CItemPlot& plot, const CLegNotch& notch, const CPoint points[6]) {
    CPoint p[6] = {points[0], points[1], points[2], points[3], points[4], points[5]};
    TurnAll(p, plot.placement);
    for (const CPointList& line : NotchStrokes(notch, p, plot.transform.Scale()))
        PlotPointList(plot.job, line, plot.transform);
}

void DrawLegNotch(const CItemView& view, int style, const CLegNotch& notch, CPoint mouth, CPoint inward,
                  const CMirrorLine& mirror) {
    CPoint p[6];
    if (!LegNotchPoints(notch, mouth, inward, p)) return;
    DrawNotchShape(view, style, notch, p);
    if (!mirror.on) return;
    // Mirroring the six finished points carries depth and width along. The two sides change
    // places, which does not show because each shape is symmetric about its stem.
    for (CPoint& q : p) q = mirror.Mirror(q);
    DrawNotchShape(view, style, notch, p);
}

void PlotLegNotch(const CItemPlot& plot, const CLegNotch& notch, CPoint mouth, CPoint inward,
                  const CMirrorLine& mirror) {
    // A draw-only notch appears on the screen but is left out of the plot.
    if (notch.command == LEG_NOTCH_DRAW_ONLY) return;
    CPoint p[6];
    if (!LegNotchPoints(notch, mouth, inward, p)) return;
    PlotNotchShape(plot, notch, p);
    // The mirrored notch is plotted just when symmetric pieces are plotted whole, whereas
    // DrawLegNotch shows it whenever the piece has a usable axis.
    if (!mirror.on || !g_PlotSymmetricWhole) return;
    for (CPoint& q : p) q = mirror.Mirror(q);
    PlotNotchShape(plot, notch, p);
}

// ---- drill marks -------------------------------------------------------------------

namespace {
// The drill point and the ends of the cross's first stroke of each copy of a
// drill mark: the mark itself and, when asked, its mirror image. A copy whose
// direction has no length (F equals T) is left out.
struct CDrillCopy {
    CPoint drill, a, b;
};

std::vector<CDrillCopy> DrillCopies(CPoint drill, CPoint from, CPoint to, double half, const CMirrorLine& mirror,
                                    bool mirrored) {
    std::vector<CDrillCopy> copies;
    // The second pass mirrors the direction points together with the drill point, so the cross of
    // the copy is a true mirror image. As callers loop over the result, a copy left out here loses
    // its circle as well as its cross.
    for (int copy = 0; copy < (mirrored && mirror.on ? 2 : 1); ++copy) {
        if (copy == 1) {
            drill = mirror.Mirror(drill);
            from = mirror.Mirror(from);
            to = mirror.Mirror(to);
        }
        CDrillCopy c{drill, {}, {}};
        if (CrossEnds(drill, from, to, half, &c.a, &c.b)) copies.push_back(c);
    }
    return copies;
}
}  // namespace

void CGDart::DrawDrillMark(const CItemView& view, CPoint drill, CPoint from, CPoint to, int command, int radius,
                           const CMirrorLine& mirror) const {
    if (m_nProcessMode == DART_PROCESS_NONE) return;
    bool circle = false;
    const double half = DrillCross(command, radius, UnitsPerMM(), &circle);
    for (const CDrillCopy& c : DrillCopies(drill, from, to, half, mirror, true)) {
        if (circle) {
            // The radius is divided by model units per pixel and held to at least 2 pixels: radius
            // 300 at scale 200 would be 1.5 and is drawn as 2.0.
            const CDPoint centre = view.transform.ModelToScreenD(c.drill, view.placement);
            DrawCircle(view.dc, centre, std::max(radius / view.transform.Scale(), 2.0), 0, ScreenWidth(),
                       view.colour, 0);
        }
        const CPointList stroke = Stroke(view.placement.Turn(c.a), view.placement.Turn(c.b));
        DrawPointList(view.dc, stroke, 0, ScreenWidth(), view.colour, view.transform);
        CPoint mid;
        Midpoint(stroke.GetHead().x, stroke.GetHead().y, stroke.GetTail().x, stroke.GetTail().y, mid);
        CPointList across;
        // Sine 1 and cosine 0 make a quarter turn about the stroke's middle, giving the second arm
        // of the cross. The stroke has been turned by the placement already, so the copy needs no
        // further turning.
        RotatePointList(stroke, mid, 1.0, 0.0, across);
        DrawPointList(view.dc, across, 0, ScreenWidth(), view.colour, view.transform);
    }
}

void CGDart::PlotDrillMark(const CItemPlot& plot, CPoint drill, CPoint from, CPoint to, int command, int radius,
                           const CMirrorLine& mirror) const {
    if (m_nProcessMode == DART_PROCESS_NONE) return;
    bool circle = false;
    const double half = DrillCross(command, radius, UnitsPerMM(), &circle);
    // Applies placement and transform together, so everything below works in plotter units.
    const auto toPage = [&](CPoint p) { return plot.transform.ModelToScreen(p, plot.placement); };
    for (const CDrillCopy& c : DrillCopies(drill, from, to, half, mirror, g_PlotSymmetricWhole != 0)) {
        const CPoint d = toPage(c.drill);
        // At least 2 mm on the plotter, however small the hole.
        if (circle) plot.job->Circle(d.x, d.y, std::max(RoundClamp(radius / plot.transform.Scale()), RoundClamp(2.0 * plot.job->GetUnitsPerMM())));
        CPoint pa = toPage(c.a), pb = toPage(c.b);
        plot.job->MoveTo(pa.x, pa.y);
        plot.job->LineTo(pb.x, pb.y);
        // The first arm must be plotted before this point, because the turn overwrites its two
        // ends with those of the second arm.
        RotatePointInPlace(pa, d, 1.0, 0.0);
        RotatePointInPlace(pb, d, 1.0, 0.0);
        plot.job->MoveTo(pa.x, pa.y);
        plot.job->LineTo(pb.x, pb.y);
    }
}
