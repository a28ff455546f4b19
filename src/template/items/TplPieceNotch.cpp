/*
 * Works out a notch on a piece's outline, size by size, and outputs it to the screen, a printer, a
 * plotter or a knife. Recompute places the base on the drafted outline, takes the tip from depth
 * and angle, builds the six-point shape and, where the piece has an outer outline, slides a copy
 * along the notch's own line onto it. Both results sit in caches with one slot per size, which
 * have to grow and shrink with the size list. The output methods fetch the shapes through
 * OutputShapes and end in ShapeStrokes, one template for both device kinds. A negative outer
 * offset swaps which of the two notches counts as the outermost.
 */
#include "template/items/TplPieceNotch.h"

#include "template/TplSettings.h"
#include "template/TplStyle.h"
#include "template/items/TplItemPoints.h"
#include "template/items/TplItemShapes.h"
#include "model/draw/NotchStrokes.h"
#include "template/items/TplPieceDart.h"
#include "template/pieces/TplPiece.h"
#include "template/points/TplPoint.h"

#include "geometry/Distances.h"
#include "geometry/NotchPlace.h"
#include "geometry/Placement.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotHelpers.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

// ---- The shape ----------------------------------------------------------------------

CTplNotchShape::CTplNotchShape(CPoint base, CPoint tip, int width) {
    // The order of the six points is relied on by the drawing and hit code: 0 base, 1 tip, 2 and 3
    // the corners at the base, 4 and 5 those at the tip, with 3-4 and 5-2 as the sides.
    points[0] = base;
    points[1] = tip;
    CPoint corners[4];
    CTplPieceDart::GetNotchCorners(base, tip, width, corners);
    for (int i = 0; i < 4; ++i) points[2 + i] = corners[i];
}

void CTplNotchShape::GetPoints(CPoint& p0, CPoint& p1, CPoint& p2, CPoint& p3, CPoint& p4, CPoint& p5) const {
    p0 = points[0];
    p1 = points[1];
    p2 = points[2];
    p3 = points[3];
    p4 = points[4];
    p5 = points[5];
}

CRect CTplNotchShape::GetBounds() const { return BoundsOfPoints(points, 6); }

// A pure shift, so depth, width and direction stay as they were; MoveOntoOuter depends on that.
void CTplNotchShape::Move(CPoint by) {
    for (CPoint& p : points) p = notch_strokes::Sum(p, by);
}

// ---- Output of one shape ------------------------------------------------------------

namespace {

using notch_strokes::Close;
using notch_strokes::LineTo;
using notch_strokes::MoveTo;

// A template because CDC and CPlotJob go through the same notch_strokes calls; a change to a
// figure here shows on both. An unknown type draws nothing.
template <class Device>
void ShapeStrokes(Device* device, const CViewTransform& view, const CTplNotchShape& shape, int type) {
    if (!device) return;
    const CPoint* p = shape.points;
    // When Stub reports that it has dealt with the notch, the figures below are skipped.
    if (notch_strokes::Stub(device, view, p[0], p[1])) return;
    CPoint s[6];
    for (int i = 0; i < 6; ++i) s[i] = view.ModelToScreen(p[i]);
    const double scale = view.Scale();
    switch (type) {
    // A T: the stem from base to tip, then the bar across the tip from corner 4 to corner 5.
    case 1:
        MoveTo(device, s[0]);
        LineTo(device, s[1]);
        MoveTo(device, s[4]);
        LineTo(device, s[1]);
        LineTo(device, s[5]);
        Close(device, s[5]);
        break;
    // A V with its mouth at the base corners; the corners at the tip are not used.
    case 2: notch_strokes::VFigure(device, s[3], s[1], s[2]); break;
    // A U with a round end. Depth and half width are measured in model units and divided by the
    // scale to choose a figure by its size on the device: a plain line for a radius under 2, a
    // single arc when the notch is shallower than the radius, else two legs and an arc.
    case 3: {
        const double depth = std::hypot(static_cast<double>(p[1].x) - p[0].x, static_cast<double>(p[1].y) - p[0].y);
        const double half = std::hypot(static_cast<double>(p[3].x) - p[2].x, static_cast<double>(p[3].y) - p[2].y) / 2.0;
        const int n = RoundClamp(depth / scale);
        const int r = RoundClamp(half / scale);
        if (r < 2) {
            MoveTo(device, s[0]);
            LineTo(device, s[1]);
            Close(device, s[1]);
        } else if (n < r) {
            // Too shallow for legs, so one arc runs from corner to corner through the tip; if no
            // such arc can be drawn, a V takes its place.
            if (!notch_strokes::ArcThrough(device, view, p[3], p[1], p[2])) notch_strokes::VFigure(device, s[3], s[1], s[2]);
        } else {
            // Half the width back along the notch: the round end touches the tip.
            const double wx = (static_cast<double>(p[3].x) - p[4].x) / depth * half;
            // Dividing by depth is sound here because this branch needs n >= r >= 2, so depth is
            // above zero. With depth 50 and width 20 the legs stop 40 from the base and an arc of
            // radius 10 reaches the tip at 50.
            const double wy = (static_cast<double>(p[3].y) - p[4].y) / depth * half;
            const CPoint shift(RoundClamp(wx / scale), RoundClamp(wy / scale));
            const CPoint s5 = notch_strokes::Sum(s[5], shift);
            const CPoint s4 = notch_strokes::Sum(s[4], shift);
            const CPoint centre(RoundClamp((static_cast<double>(p[4].x) + p[5].x) / 2.0 + wx),
                                RoundClamp((static_cast<double>(p[4].y) + p[5].y) / 2.0 + wy));
            MoveTo(device, s[2]);
            LineTo(device, s5);
            notch_strokes::ArcAbout(device, view.ModelToScreen(centre), r, s5, s4);
            MoveTo(device, s4);
            LineTo(device, s[3]);
            Close(device, s[3]);
        }
        break;
    }
    case 4:
        MoveTo(device, s[0]);
        LineTo(device, s[1]);
        break;
    // A box left open at the base, where the outline runs: up one side, across the tip and down
    // the other.
    case 5:
        MoveTo(device, s[3]);
        LineTo(device, s[4]);
        LineTo(device, s[5]);
        LineTo(device, s[2]);
        break;
    default: break;
    }
}

// Turns a copy, so the cached shape stays in the piece's own coordinates for the next placement.
CTplNotchShape Turned(const CTplNotchShape& shape, const CPlacement& placement) {
    CTplNotchShape t;
    for (int i = 0; i < 6; ++i) t.points[i] = placement.Turn(shape.points[i]);
    return t;
}

// One shape with a pen of width 1 in the current pen's colour.
void DrawWithPen(CDC* dc, const CViewTransform& view, const CTplNotchShape& shape, int type, bool solid) {
    // Width 1 matters for the dotted case: GDI honours PS_DOT only for pens no wider than that.
    CPen pen(solid ? PS_SOLID : PS_DOT, 1, notch_strokes::CurrentColour(dc));
    CPen* old = dc->SelectObject(&pen);
    CTplPieceNotch::DrawShape(dc, view, shape, type);
    // The old pen goes back before the local one is destroyed, since a GDI pen must not be deleted
    // while it is selected.
    dc->SelectObject(old);
}

// Keeps the job's current pen number and changes just line style, width and dash length. The width
// setting is in hundredths: 25 gives 0.25.
void PlotWithPen(CPlotJob* job, const CViewTransform& view, const CTplNotchShape& shape, int type, bool solid) {
    job->SetPen(job->GetCurrentPen(), solid ? 0 : 1, g_TplSettings.plotPenWidth / 100.0,
                solid ? 3.0 : GetPlotDashLength(1));
    CTplPieceNotch::PlotShape(job, view, shape, type);
}

// The seam line's notch is output on paper only if the seam line is both shown and marked; the
// screen branch of Draw does not ask this.
bool SeamMarked() { return g_TplSettings.showSeamLine && g_TplSettings.markSeamLine; }

}  // namespace

void CTplPieceNotch::DrawShape(CDC* dc, const CViewTransform& view, const CTplNotchShape& shape, int type) {
    ShapeStrokes(dc, view, shape, type);
}

void CTplPieceNotch::PlotShape(CPlotJob* job, const CViewTransform& view, const CTplNotchShape& shape, int type) {
    ShapeStrokes(job, view, shape, type);
}

// ---- The item -----------------------------------------------------------------------

CTplPieceNotch::CTplPieceNotch(CTplPiece* piece)
    : CTplPieceItem(piece, kNotch),
      m_aShapes(static_cast<std::size_t>(GetSizeSlots())),
      m_aOuterShapes(static_cast<std::size_t>(GetSizeSlots())) {
    // Nothing has been computed yet, so the freshly sized caches start out dirty.
    MarkDirty(-1);
}

CTplPieceNotch::~CTplPieceNotch() {
    m_aShapes.clear();
    m_aOuterShapes.clear();
    // The members are cleared before the points are dropped, so this notch no longer answers
    // RefersTo for them while DropHiddenPoints runs.
    CTplPoint* a = m_pPointA;
    CTplPoint* b = m_pPointB;
    m_pPointA = nullptr;
    m_pPointB = nullptr;
    DropHiddenPoints(GetPiece(), GetStyle(), {a, b});
}

void CTplPieceNotch::GetParams(CParams& out) const {
    out.pointA = m_pPointA;
    out.pointB = m_pPointB;
    out.ratio = m_dRatio;
    out.distance = m_nDistance;
    out.placementMode = m_nPlacementMode;
    out.notchType = m_nNotchType;
    out.depth = m_nDepth;
    out.width = m_nWidth;
    out.angle = m_dAngle;
    out.option1 = m_nOption1;
    out.option2 = m_nOption2;
    out.option3 = m_nOption3;
    out.option4 = m_nOption4;
    out.option5 = m_nOption5;
}

// Takes the values as they come, without range checks, and sets the point pointers without
// registering with the points; RegisterWithElements does that. Both cached shapes depend on these
// values, hence the dirty mark at the end.
void CTplPieceNotch::SetParams(const CParams& in) {
    m_pPointA = in.pointA;
    m_pPointB = in.pointB;
    m_dRatio = in.ratio;
    m_nDistance = in.distance;
    m_nPlacementMode = in.placementMode;
    m_nNotchType = in.notchType;
    m_nDepth = in.depth;
    m_nWidth = in.width;
    m_dAngle = in.angle;
    m_nOption1 = in.option1;
    m_nOption2 = in.option2;
    m_nOption3 = in.option3;
    m_nOption4 = in.option4;
    m_nOption5 = in.option5;
    MarkDirty(-1);
}

BOOL CTplPieceNotch::GetShape(int size, CTplNotchShape& out) { return ShapeOfSize(*this, m_aShapes, size, out); }

BOOL CTplPieceNotch::GetOuterShape(int size, CTplNotchShape& out) {
    // The outer cache has slots even for a piece without an outer outline, but Recompute does not
    // fill them then, so they must not be handed out.
    if (!GetPiece() || !GetPiece()->HasOuterOutline()) return 0;
    return ShapeOfSize(*this, m_aOuterShapes, size, out);
}

// A point that is unset or has no position at this size is not a failure here: it is passed on as
// a flag, and NotchBaseOnOutline decides with the placement mode whether a base can still be
// found. Without a style the scale counts as 100.
int CTplPieceNotch::PlaceBase(int size, const CPointList& outline, CPoint& base) const {
    CPoint a;
    CPoint b;
    const int hasA = m_pPointA && m_pPointA->GetPosition(size, a);
    const int hasB = m_pPointB && m_pPointB->GetPosition(size, b);
    return NotchBaseOnOutline(outline, GetStyle() ? GetStyle()->GetScale() : 100, m_nPlacementMode, hasA, a, hasB, b,
                              m_dRatio, m_nDistance, base);
}

// The angle is passed in degrees, the unit Load converts old records to.
CPoint CTplPieceNotch::TipFrom(const CPointList& outline, CPoint base) const {
    return NotchTipFrom(outline, base, GetStyle() ? GetStyle()->GetScale() : 100, m_nDepth, m_dAngle);
}

// Slides the shape along the line through base and tip until its base lies on the outer outline.
// Returns 0 and leaves the shape untouched if the line has no direction or no acceptable crossing
// exists.
int CTplPieceNotch::MoveOntoOuter(int size, CTplNotchShape& shape) const {
    const CTplPiece* piece = GetPiece();
    const CPoint p = shape.points[0];
    const CPoint t = shape.points[1];
    if (p == t) return 0;
    const std::vector<CPoint> ring = PointListToVector(piece->OuterPolylineAt(size));
    const std::size_t n = ring.size();
    if (n < 2) return 0;
    // The line against every segment of the closed outer outline in order,
    // the closing one last; a segment with both ends strictly on one side of
    // the line cannot meet it. A crossing met twice counts once.
    CPointList crossings;
    const double lx = static_cast<double>(t.x) - p.x;
    const double ly = static_cast<double>(t.y) - p.y;
    // The sign of the cross product tells the side of the line. With p (0, 0) and t (0, 10), the
    // point (5, 3) gives -50 and so -1, while (-5, 3) gives 1; their product is negative, so the
    // segment between them is examined. A point on the line gives 0, which also passes.
    const auto side = [&](CPoint q) {
        const double c = lx * (static_cast<double>(q.y) - p.y) - ly * (static_cast<double>(q.x) - p.x);
        return c > 0.0 ? 1 : c < 0.0 ? -1 : 0;
    };
    int aSide = side(ring[0]);
    for (std::size_t i = 0; i < n; ++i) {
        const CPoint a = ring[i];
        // The modulo joins the last vertex to the first, which closes the ring.
        const CPoint b = ring[(i + 1) % n];
        const int bSide = side(b);
        const int meets = aSide * bSide <= 0;
        // Carried over before the continue below, so the next segment starts with the right side
        // even when this one is skipped.
        aSide = bSide;
        int cx = 0;
        int cy = 0;
        if (!meets || IntersectLine2PSegment(p.x, p.y, t.x, t.y, a.x, a.y, b.x, b.y, cx, cy) != 1) continue;
        const CPoint c(cx, cy);
        bool seen = false;
        for (const CPoint& k : crossings) seen = seen || k == c;
        if (!seen) crossings.AddTail(c);
    }
    if (crossings.IsEmpty()) return 0;
    CPoint found;
    // A lone crossing is taken without any check of direction or distance.
    if (crossings.GetCount() == 1) {
        found = crossings.GetHead();
    } else {
        // With several crossings, those on the wrong side of the base are dropped first. With
        // mixed offsets no single side is right, so distance alone decides.
        const bool filter = !piece->HasMixedOffsets();
        const bool negative = piece->IsOuterOffsetNegative() != 0;
        const double a0 = GetLineAngle(p, t);
        double best = DBL_MAX;
        bool any = false;
        for (const CPoint& s : crossings) {
            if (filter) {
                // For a positive offset the crossing should lie behind the base, so the way from
                // it to the tip must match the notch's direction. With base (0, 0) and tip (0,
                // 50), a crossing at (0, -100) stays and one at (0, 400) goes. For a negative
                // offset the way from base to crossing is compared instead, so (0, 100) stays and
                // (0, -300) goes.
                const double direction = negative ? GetLineAngle(p, s) : GetLineAngle(s, t);
                double g = std::fabs(direction - a0);
                while (g > 6.28318530718) g -= 6.28318530718;
                // The two bounds allow about 9 degrees either way, the second covering differences
                // just short of a full turn. The slack absorbs the rounding of crossings to whole
                // units.
                if (g >= 0.1570796326795 && g <= 6.1261056745005) continue;
            }
            const double dx = static_cast<double>(s.x) - p.x;
            const double dy = static_cast<double>(s.y) - p.y;
            const double d = dx * dx + dy * dy;
            // Squared distance is enough for comparing. On a tie the crossing met first along the
            // ring wins.
            if (d < best) {
                best = d;
                found = s;
                any = true;
            }
        }
        if (!any) return 0;
    }
    shape.Move(CPoint(RoundClamp(static_cast<double>(found.x) - p.x), RoundClamp(static_cast<double>(found.y) - p.y)));
    // Set outright, so the base sits exactly on the crossing even if the shift was clamped.
    shape.points[0] = found;
    return 1;
}

BOOL CTplPieceNotch::Recompute(int size) {
    CTplPiece* piece = GetPiece();
    // A static empty list, so the reference below has something lasting to bind to when there is
    // no piece.
    static const CPointList none;
    const CPointList& outline = piece ? piece->BorderPolylineAt(size) : none;
    CPoint base;
    // Without an outline or a place on it the size keeps a (0, 0) shape.
    int ok = outline.GetCount() >= 3 && PlaceBase(size, outline, base);
    CTplNotchShape shape;
    if (ok) shape = CTplNotchShape(base, TipFrom(outline, base), m_nWidth);
    // A size outside the cache is computed but not stored; the return value still tells whether a
    // place was found.
    if (size >= 0 && size < static_cast<int>(m_aShapes.size())) {
        m_aShapes[static_cast<std::size_t>(size)] = shape;
        // A copy is moved, because the drafted shape has to stay on the seam line in its own slot.
        CTplNotchShape moved = shape;
        if (ok && piece->HasOuterOutline() && MoveOntoOuter(size, moved))
            m_aOuterShapes[static_cast<std::size_t>(size)] = moved;
    }
    CTplPieceItem::Recompute(size);
    return ok;
}

// Both caches shift at the same index as the base class's data; leaving one out would pair later
// sizes with the wrong shapes.
void CTplPieceNotch::InsertSize(int index) {
    InsertShapeAt(m_aShapes, index);
    InsertShapeAt(m_aOuterShapes, index);
    CTplPieceItem::InsertSize(index);
}

void CTplPieceNotch::RemoveSize(int index) {
    RemoveShapeAt(m_aShapes, index);
    RemoveShapeAt(m_aOuterShapes, index);
    CTplPieceItem::RemoveSize(index);
}

CRect CTplPieceNotch::GetBounds(int size) { return SeamAndCutBounds<CTplNotchShape>(*this, size); }

CRect CTplPieceNotch::GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) {
    // The corners of the upright box are turned, not the notch's own points, so the result can be
    // larger than the tightest box: a 100 by 100 box turned by 45 degrees becomes about 141 by
    // 141.
    const CRect b = GetBounds(size);
    const CPoint corners[] = {CPoint(b.left, b.top), CPoint(b.left, b.bottom), CPoint(b.right, b.bottom),
                              CPoint(b.right, b.top)};
    return TurnedBoundsOfPoints(corners, 4, RoundClamp(cx), RoundClamp(cy), sine, cosine);
}

// Tests the drafted notch of the base size only, whatever other sizes are displayed.
BOOL CTplPieceNotch::HitTest(int x, int y, double tolerance, double* distance) {
    CTplNotchShape s;
    if (!GetShape(GetStyle() ? GetStyle()->GetBaseSizeIndex() : 0, s)) return 0;
    int best = INT_MAX;
    // The four corners and the tip count as handles; the base point is left out.
    for (int i : {2, 3, 4, 5, 1}) best = std::min(best, PointDistance(x, y, s.points[i].x, s.points[i].y));
    if (best <= tolerance) {
        if (distance) *distance = best;
        return 1;
    }
    const CPointList quad{s.points[2], s.points[3], s.points[4], s.points[5]};
    if (!IsPointInPolygonOrOn(x, y, quad)) return 0;
    // A hit inside the body reports the full tolerance, so it ranks behind a closer hit on a
    // corner. With tolerance 5, a click 3 from a corner gives 3, and one in the middle, 20 from
    // every corner, gives 5.
    if (distance) *distance = tolerance;
    return 1;
}

// All or nothing: if the piece has an outer outline but its notch is unavailable, the drafted one
// is not output either. Without an outer outline, outer is left as it was, so callers check
// HasOuterOutline before using it.
int CTplPieceNotch::OutputShapes(int size, CTplNotchShape& drafted, CTplNotchShape& outer) {
    if (!GetShape(size, drafted)) return 0;
    if (GetPiece() && GetPiece()->HasOuterOutline() && !GetOuterShape(size, outer)) return 0;
    return 1;
}

// Used by the placed output and the knife for the outermost notch; Draw and Plot keep the notch's
// own type for both lines.
int CTplPieceNotch::OuterType() const { return TplOuterNotchType(m_nNotchType); }

void CTplPieceNotch::Draw(int size, CDC* dc, const CViewTransform& view) {
    CTplNotchShape drafted;
    CTplNotchShape outer;
    if (!dc || !OutputShapes(size, drafted, outer)) return;
    const CTplPiece* piece = GetPiece();
    const bool hasOuter = piece && piece->HasOuterOutline();
    if (!dc->IsPrinting()) {
        // The screen: the cut line's notch dotted, the seam line's as drawn.
        if (hasOuter && g_TplSettings.showOuterLine) DrawWithPen(dc, view, outer, m_nNotchType, false);
        DrawShape(dc, view, drafted, m_nNotchType);
        return;
    }
    if (!hasOuter) {
        // The one notch stands for both lines here, so it is solid if either the outer line or a
        // shown seam line is solid.
        DrawWithPen(dc, view, drafted, m_nNotchType,
                    g_TplSettings.outerLineSolid || (g_TplSettings.showSeamLine && g_TplSettings.seamLineSolid));
        return;
    }
    // With a negative offset the outer outline lies inside the drafted one. The drafted notch is
    // then the outermost, so it follows the outer line's settings and the other follows the seam
    // line's.
    const bool negative = piece->IsOuterOffsetNegative() != 0;
    if (g_TplSettings.showOuterLine)
        DrawWithPen(dc, view, negative ? drafted : outer, m_nNotchType, g_TplSettings.outerLineSolid != 0);
    if (SeamMarked()) DrawWithPen(dc, view, negative ? outer : drafted, m_nNotchType, g_TplSettings.seamLineSolid != 0);
}

// Follows the same rules as the printing branch of Draw, with the job's pen in place of a GDI pen.
void CTplPieceNotch::Plot(int size, CPlotJob* job, const CViewTransform& view) {
    CTplNotchShape drafted;
    CTplNotchShape outer;
    if (!job || !OutputShapes(size, drafted, outer)) return;
    const CTplPiece* piece = GetPiece();
    if (!piece || !piece->HasOuterOutline()) {
        PlotWithPen(job, view, drafted, m_nNotchType,
                    g_TplSettings.outerLineSolid || (g_TplSettings.showSeamLine && g_TplSettings.seamLineSolid));
        return;
    }
    const bool negative = piece->IsOuterOffsetNegative() != 0;
    if (g_TplSettings.showOuterLine)
        PlotWithPen(job, view, negative ? drafted : outer, m_nNotchType, g_TplSettings.outerLineSolid != 0);
    if (SeamMarked()) PlotWithPen(job, view, negative ? outer : drafted, m_nNotchType, g_TplSettings.seamLineSolid != 0);
}

// Unlike Draw, this uses one solid pen for both notches and outputs the outermost one whatever
// showOuterLine says.
void CTplPieceNotch::DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) {
    CTplNotchShape drafted;
    CTplNotchShape outer;
    if (!dc || !OutputShapes(size, drafted, outer)) return;
    CPen pen(PS_SOLID, 1, notch_strokes::CurrentColour(dc));
    CPen* old = dc->SelectObject(&pen);
    const CTplPiece* piece = GetPiece();
    if (!piece || !piece->HasOuterOutline()) {
        DrawShape(dc, view, Turned(drafted, placement), OuterType());
    } else {
        const bool negative = piece->IsOuterOffsetNegative() != 0;
        DrawShape(dc, view, Turned(negative ? drafted : outer, placement), OuterType());
        if (SeamMarked()) DrawShape(dc, view, Turned(negative ? outer : drafted, placement), m_nNotchType);
    }
    dc->SelectObject(old);
}

// Shares the work with CutPlot through plotItemsOnCutterOnly. With the setting off, the pen draws
// everything and CutPlot does nothing; with it on, CutPlot takes the outermost notch and the pen
// is left with at most the seam line's.
void CTplPieceNotch::PlotPlaced(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) {
    CTplNotchShape drafted;
    CTplNotchShape outer;
    if (!job || !OutputShapes(size, drafted, outer)) return;
    const CTplPiece* piece = GetPiece();
    const bool hasOuter = piece && piece->HasOuterOutline();
    const bool negative = hasOuter && piece->IsOuterOffsetNegative();
    const auto pen = [job] { job->SetPen(job->GetCurrentPen(), 0, g_TplSettings.plotPenWidth / 100.0, 3.0); };
    if (!g_TplSettings.plotItemsOnCutterOnly) {
        pen();
        if (!hasOuter) {
            PlotShape(job, view, Turned(drafted, placement), OuterType());
            return;
        }
        PlotShape(job, view, Turned(negative ? drafted : outer, placement), OuterType());
        if (SeamMarked()) PlotShape(job, view, Turned(negative ? outer : drafted, placement), m_nNotchType);
        return;
    }
    // The knife cuts the outermost notch; the pen marks only the seam line.
    if (!hasOuter || !job->HasCutter() || !SeamMarked()) return;
    pen();
    PlotShape(job, view, Turned(negative ? outer : drafted, placement), m_nNotchType);
}

void CTplPieceNotch::CutPlot(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) {
    CTplNotchShape drafted;
    CTplNotchShape outer;
    if (!job || !g_TplSettings.plotItemsOnCutterOnly || !OutputShapes(size, drafted, outer)) return;
    job->SetKnife(1, 0, g_TplSettings.plotPenWidth / 100.0, 3.0);
    const CTplPiece* piece = GetPiece();
    // Picks the outermost notch: the outer one for a positive offset, the drafted one for a
    // negative offset or when there is no outer outline.
    const bool cutOuter = piece && piece->HasOuterOutline() && !piece->IsOuterOffsetNegative();
    PlotShape(job, view, Turned(cutOuter ? outer : drafted, placement), OuterType());
}

// Unset points are left out, so the list holds no nulls; a point used as both A and B is listed
// twice.
void CTplPieceNotch::GetElements(std::vector<CTplElement*>& out) const {
    out.clear();
    if (m_pPointA) out.push_back(m_pPointA);
    if (m_pPointB) out.push_back(m_pPointB);
}

BOOL CTplPieceNotch::RefersTo(const CTplElement* e) const {
    // The null test comes first, as a null argument would otherwise match an unset point.
    return e && (e == static_cast<const CTplElement*>(m_pPointA) || e == static_cast<const CTplElement*>(m_pPointB));
}

void CTplPieceNotch::ReplaceElement(CTplElement* oldElement, CTplElement* newElement) {
    if (!RefersTo(oldElement)) return;
    // References keep their kind: another kind leaves none.
    CTplPoint* point = AsPoint(newElement);
    // Both members are tested separately, since one element may serve as A and B at once.
    if (static_cast<CTplElement*>(m_pPointA) == oldElement) m_pPointA = point;
    if (static_cast<CTplElement*>(m_pPointB) == oldElement) m_pPointB = point;
    MarkDirty(-1);
}

// Reads in the order Store writes, but starts after the kind number, which must have been consumed
// by then. Points are stored as indices into the style, so the style's points have to be in place
// before this runs.
BOOL CTplPieceNotch::Load(CArchive& ar) {
    int a = -1;
    int b = -1;
    ar >> a >> b;
    CTplStyle* style = GetStyle();
    m_pPointA = style ? style->GetPointAt(a) : nullptr;
    m_pPointB = style ? style->GetPointAt(b) : nullptr;
    ar >> m_dRatio >> m_nDistance >> m_nPlacementMode >> m_nNotchType >> m_nDepth >> m_nWidth >> m_dAngle;
    ar >> m_nOption1 >> m_nOption2 >> m_nOption3 >> m_nOption4 >> m_nOption5;
    // Older templates store the angle in radians.
    if (style && style->GetVersion() < 106) m_dAngle = m_dAngle / 3.14159265359 * 180.0;
    MarkDirty(-1);
    return 1;
}

// The kind number leads the record; fields added or reordered here need the same change in Load.
BOOL CTplPieceNotch::Store(CArchive& ar) {
    const CTplStyle* style = GetStyle();
    ar << static_cast<int>(kNotch) << PointIndex(style, m_pPointA) << PointIndex(style, m_pPointB);
    ar << m_dRatio << m_nDistance << m_nPlacementMode << m_nNotchType << m_nDepth << m_nWidth << m_dAngle;
    ar << m_nOption1 << m_nOption2 << m_nOption3 << m_nOption4 << m_nOption5;
    return 1;
}

BOOL CTplPieceNotch::StoreShape(int size, CArchive& ar) {
    const CTplPiece* piece = GetPiece();
    // The drafted notch is written if there is no outer outline, or if the offset is negative and
    // the settings do not make the negative outline the cut line; otherwise the outer one is.
    const bool drafted = !piece || !piece->HasOuterOutline() ||
                         (piece->IsOuterOffsetNegative() && !g_TplSettings.negativeOuterIsCut);
    CTplNotchShape s;
    if (drafted) {
        GetShape(size, s);
    } else {
        GetOuterShape(size, s);
    }
    // Base, tip and width are enough to rebuild the corners, and depth and angle follow from the
    // first two, so none of those are written.
    ar << static_cast<int>(kNotch) << static_cast<int>(s.points[0].x) << static_cast<int>(s.points[0].y)
       << static_cast<int>(s.points[1].x) << static_cast<int>(s.points[1].y);
    ar << m_nNotchType << m_nWidth << m_nOption1 << m_nOption2 << m_nOption3 << m_nOption4 << m_nOption5;
    return 1;
}

int CTplPieceNotch::GetOutlineVertices(double, double, int& typeCode, CVertexList& out) {
    out.RemoveAll();
    typeCode = 13;
    CTplNotchShape s;
    GetShape(GetStyle() ? GetStyle()->GetBaseSizeIndex() : 0, s);
    // Shifting as unsigned avoids trouble with negative values, and the mask keeps a large value
    // out of its neighbour's bits: option 1 at 3 gives 0x300, and 19 also gives 0x300.
    const auto bits = [](int v, int shift, unsigned mask) {
        return static_cast<std::int32_t>((static_cast<std::uint32_t>(v) << shift) & mask);
    };
    const std::int32_t options = bits(m_nOption1, 8, 0xF00) | bits(m_nOption2, 12, 0xF000) |
                                 (m_nOption4 ? 0x10000 : 0) | (m_nOption5 ? 0x20000 : 0) |
                                 bits(m_nOption3, 18, 0xFA0000);
    out.AddTail(COutlineVertex(s.points[0].x, s.points[0].y, options));
    // The type takes three bits above the low byte, so type 3 gives 0x301.
    out.AddTail(COutlineVertex(s.points[1].x, s.points[1].y, bits(m_nNotchType, 8, 0x700) | 1));
    // Not a position: x carries the width and y the angle in tenths of a degree, so 12.5 becomes
    // 125.
    out.AddTail(COutlineVertex(m_nWidth, RoundClamp(m_dAngle * 10.0), 102));
    out.AddTail(COutlineVertex(s.points[0].x, s.points[0].y, 104));
    return 1;
}

void CTplPieceNotch::CopyFrom(const CTplPieceItem& other) {
    // A different kind of item is ignored and this notch stays unchanged.
    const auto* n = dynamic_cast<const CTplPieceNotch*>(&other);
    if (!n) return;
    CParams p;
    n->GetParams(p);
    // The other notch's points belong to its own style, so they are mapped to this style before
    // SetParams takes them. Cached shapes are not copied; they are computed afresh here.
    p.pointA = MapPoint(p.pointA, n->GetStyle(), GetStyle());
    p.pointB = MapPoint(p.pointB, n->GetStyle(), GetStyle());
    SetParams(p);
}

void CTplPieceNotch::MarkElementsUsed() {
    if (m_pPointA) m_pPointA->SetUsed(1);
    if (m_pPointB) m_pPointB->SetUsed(1);
}

// The piece, not the notch, is recorded as the referrer. SetParams, Load, CopyFrom and
// ReplaceElement only set the pointers, so registration is a step of its own.
void CTplPieceNotch::RegisterWithElements() {
    if (m_pPointA) m_pPointA->AddReferrer(GetPiece());
    if (m_pPointB) m_pPointB->AddReferrer(GetPiece());
}
