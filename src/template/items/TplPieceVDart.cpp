/*
 * Draws, plots, cuts, hit-tests and stores V-darts from one stored shape per size, both for darts
 * on the outline and for darts inside the piece. Screen and plotter share templates over the
 * device type, so a CDC and a CPlotJob get the same strokes. A shape is fetched by size through
 * GetShape or GetOuterShape; placed output turns it by the placement before the view maps it to
 * the device. The outline dart keeps two parallel arrays, drafted shapes and shapes on the outer
 * outline, and placed output chooses between them by the sign of the outer offset.
 */
#include "template/items/TplPieceVDart.h"

#include "template/TplSettings.h"
#include "template/items/TplItemPoints.h"
#include "template/items/TplItemShapes.h"
#include "template/TplStyle.h"
#include "template/pieces/TplPiece.h"

#include "geometry/Distances.h"
#include "geometry/Placement.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PolylineParts.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>

namespace {

// The five points are turned together and before any mark is derived, so notch depths and drill
// distances are measured on the placed dart.
CTplDartShape Turned(const CTplDartShape& s, const CPlacement& placement) {
    CTplDartShape t;
    t.Base = placement.Turn(s.Base);
    t.Apex = placement.Turn(s.Apex);
    t.LegEnd1 = placement.Turn(s.LegEnd1);
    t.FoldPoint = placement.Turn(s.FoldPoint);
    t.LegEnd2 = placement.Turn(s.LegEnd2);
    return t;
}


// Takes model points and maps them itself, so callers can measure in model units. Device needs
// nothing but MoveTo and LineTo here.
template <class Device>
void Segment(Device* device, const CViewTransform& view, CPoint a, CPoint b) {
    const CPoint sa = view.ModelToScreen(a);
    const CPoint sb = view.ModelToScreen(b);
    device->MoveTo(sa.x, sa.y);
    device->LineTo(sb.x, sb.y);
}

// One MoveTo and two LineTo calls keep the stroke joined at b; two separate segments would lift
// the pen at the apex or fold point.
template <class Device>
void Path(Device* device, const CViewTransform& view, CPoint a, CPoint b, CPoint c) {
    const CPoint sa = view.ModelToScreen(a);
    const CPoint sb = view.ModelToScreen(b);
    const CPoint sc = view.ModelToScreen(c);
    device->MoveTo(sa.x, sa.y);
    device->LineTo(sb.x, sb.y);
    device->LineTo(sc.x, sc.y);
}

// What the dart on the outline draws with, and the points it works out.
struct CBorderDartFigures {
    // Borrowed, so the figures must not outlive the dart; the drawing methods create them as
    // locals.
    const CTplPieceBorderVDart& dart;

    // The notch of the leg ending at P runs to Q, its depth towards the apex.
    CPoint NotchTip(const CTplDartShape& s, CPoint p) const {
        // Preset to P because the result of PointAlong is not checked: should it leave q alone,
        // the notch simply has no depth.
        CPoint q = p;
        PointAlong(p, s.Apex, dart.m_nNotchDepth, q);
        return q;
    }
    // Measured from the apex: with the apex at (0, 0), the base at (0, 100) and a distance of 20,
    // the mark sits at (0, 20). On a 0 result e must not be used.
    int EndPoint(const CTplDartShape& s, CPoint& e) const {
        return PointAlong(s.Apex, s.Base, dart.m_nEndMarkDistance, e);
    }
    template <class Device>
    void LegNotch(Device* device, const CViewTransform& view, const CTplDartShape& s, CPoint p, int type) const {
        DartNotch(device, view, p, NotchTip(s, p), type, dart.m_nNotchWidth);
    }
    template <class Device>
    void LegNotches(Device* device, const CViewTransform& view, const CTplDartShape& s, int type) const {
        LegNotch(device, view, s, s.LegEnd1, type);
        LegNotch(device, view, s, s.LegEnd2, type);
    }
    // A long leg shows only its notch and a piece of the notch's depth at the
    // apex; a short one runs from the notch tip to the apex.
    template <class Device>
    void LegPiece(Device* device, const CViewTransform& view, const CTplDartShape& s, CPoint p) const {
        // The casts come before the subtraction, so the difference of far-apart coordinates is
        // taken in double and cannot overflow.
        const double length = std::hypot(static_cast<double>(s.Apex.x) - p.x, static_cast<double>(s.Apex.y) - p.y);
        const double depth = dart.m_nNotchDepth;
        // On a leg of 100, a depth of 60 gives 120 >= 100 and one line of 40 from the notch tip to
        // the apex. A depth of 30 takes the branch below and draws the last 30 before the apex,
        // leaving a gap of 40 after the notch. A depth of 100 or more draws nothing, as the notch
        // already covers the leg.
        if (2.0 * depth >= length) {
            if (depth < length) Segment(device, view, NotchTip(s, p), s.Apex);
            return;
        }
        CPoint from;
        if (PointAlong(s.Apex, p, dart.m_nNotchDepth, from)) Segment(device, view, from, s.Apex);
    }
    template <class Device>
    void EndMark(Device* device, const CViewTransform& view, const CTplDartShape& s, bool line) const {
        CPoint e;
        if (!EndPoint(s, e)) return;
        // A mark of 1 passes both tests undrawn. The centre line ends at e, not at the apex: with
        // the fold point 100 from the apex on the base line and a distance of 20, it is 80 long.
        if (dart.m_nEndMark == 0) DartDrill(device, view, e, dart.m_nDrillSymbol, dart.m_nDrillRadius);
        if (dart.m_nEndMark == 2 && line) Segment(device, view, s.FoldPoint, e);
    }
    // The legs on the seam-line shape: in full, or per leg its notch (when
    // asked) and the leg piece.
    template <class Device>
    void Legs(Device* device, const CViewTransform& view, const CTplDartShape& s, bool notches) const {
        // Full legs win over the notches argument: no seam-line notch is drawn in that case, even
        // when the caller asks for it.
        if (g_TplSettings.dartLegsFull) {
            Path(device, view, s.LegEnd1, s.Apex, s.LegEnd2);
            return;
        }
        for (CPoint p : {s.LegEnd1, s.LegEnd2}) {
            if (notches) LegNotch(device, view, s, p, dart.m_nNotchType);
            LegPiece(device, view, s, p);
        }
    }
};

template <class Device>
void DrawBorderDart(CTplPieceBorderVDart& dart, int size, Device* device, const CViewTransform& view) {
    if (!device) return;
    const CBorderDartFigures fig{dart};
    CTplPiece* piece = dart.GetPiece();
    const int outer = piece && piece->HasOuterOutline();
    CTplDartShape s;
    // The same s is filled twice, first with the outer shape and further down with the seam-line
    // one, so whatever needs the outer shape has to be drawn before the second fetch.
    if (outer && dart.GetOuterShape(size, s)) {
        fig.LegNotches(device, view, s, dart.m_nNotchType);
        if (dart.m_nEndMark == 2) fig.EndMark(device, view, s, true);
    }
    if (!dart.GetShape(size, s)) return;
    Path(device, view, s.LegEnd1, s.FoldPoint, s.LegEnd2);
    fig.Legs(device, view, s, true);
    // A drill mark belongs on the seam-line shape with or without an outer outline. The centre
    // line is drawn here only when there is no outer outline, since otherwise the block above
    // deals with it from the outer fold point; drawing it in both places would double it.
    if (dart.m_nEndMark == 0 || !outer) fig.EndMark(device, view, s, true);
}

// Takes the shape from the caller instead of a size, so that placed output can hand in a turned
// copy.
template <class Device>
void DrawInnerDart(const CTplPieceInnerVDart& dart, const CTplDartShape& s, Device* device, const CViewTransform& view) {
    if (!device) return;
    Path(device, view, s.LegEnd1, s.Apex, s.LegEnd2);
    if (dart.m_nEndMark == 0) {
        CPoint at;
        if (PointAlong(s.Apex, s.Base, dart.m_nApexDrillDistance, at))
            DartDrill(device, view, at, dart.m_nApexDrillSymbol, dart.m_nApexDrillRadius);
        // The leg drills are set in from the leg ends towards the fold point, across the mouth,
        // not along the legs.
        for (CPoint p : {s.LegEnd1, s.LegEnd2})
            if (PointAlong(p, s.FoldPoint, dart.m_nLegDrillDistance, at))
                DartDrill(device, view, at, dart.m_nLegDrillSymbol, dart.m_nLegDrillRadius);
    }
    // Unlike on the outline dart, the centre line runs the whole way to the apex.
    if (dart.m_nEndMark == 2) Segment(device, view, s.FoldPoint, s.Apex);
}

// The nearest of the five points within the tolerance, else the inside of
// the dart polygon at the tolerance itself.
BOOL HitShape(const CTplDartShape& s, int x, int y, double tolerance, double* distance) {
    // The base point can be hit as a key point but is no corner of the polygon. The corners go
    // round the dart in order; swapping two of them would make its sides cross and change what
    // counts as inside.
    return HitKeysOrInside(x, y, tolerance, distance, {s.LegEnd1, s.FoldPoint, s.LegEnd2, s.Base, s.Apex},
                           {s.LegEnd1, s.FoldPoint, s.LegEnd2, s.Apex});
}

// Both StoreShape methods write their points through here, so this order is part of both records:
// first leg end, second leg end, apex. The base and fold points are left out.
void WriteLegs(CArchive& ar, const CTplDartShape& s) {
    ar << static_cast<int>(s.LegEnd1.x) << static_cast<int>(s.LegEnd1.y) << static_cast<int>(s.LegEnd2.x)
       << static_cast<int>(s.LegEnd2.y) << static_cast<int>(s.Apex.x) << static_cast<int>(s.Apex.y);
}

}  // namespace

// ---- On the outline.

CTplPieceBorderVDart::CTplPieceBorderVDart(CTplPiece* piece, int subKind)
    : CTplPieceDart(piece, subKind),
      m_aShapes(static_cast<std::size_t>(GetSizeSlots())),
      m_aOuterShapes(static_cast<std::size_t>(GetSizeSlots())) {}

BOOL CTplPieceBorderVDart::GetShape(int size, CTplDartShape& out) { return ShapeOfSize(*this, m_aShapes, size, out); }

BOOL CTplPieceBorderVDart::GetOuterShape(int size, CTplDartShape& out) {
    if (!GetPiece() || !GetPiece()->HasOuterOutline()) return 0;
    return ShapeOfSize(*this, m_aOuterShapes, size, out);
}

// Both arrays take the same index, so a size has the same slot in each. The base class follows
// once the shapes have moved.
void CTplPieceBorderVDart::InsertSize(int index) {
    InsertShapeAt(m_aShapes, index);
    InsertShapeAt(m_aOuterShapes, index);
    CTplPieceItem::InsertSize(index);
}

// The slot goes from both arrays for the same reason; removing it from one would pair later sizes
// with the wrong outer shape.
void CTplPieceBorderVDart::RemoveSize(int index) {
    RemoveShapeAt(m_aShapes, index);
    RemoveShapeAt(m_aOuterShapes, index);
    CTplPieceItem::RemoveSize(index);
}

CRect CTplPieceBorderVDart::GetBounds(int size) { return SeamAndCutBounds<CTplDartShape>(*this, size); }

CRect CTplPieceBorderVDart::GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) {
    return SeamAndCutTurnedBounds<CTplDartShape>(*this, size, cx, cy, sine, cosine);
}

// Tests the base size of the style, whatever size is on display. Without a shape there is no hit
// and distance is left unwritten.
BOOL CTplPieceBorderVDart::HitTest(int x, int y, double tolerance, double* distance) {
    CTplDartShape s;
    return GetShape(StyleBaseSize(*this), s) ? HitShape(s, x, y, tolerance, distance) : 0;
}

void CTplPieceBorderVDart::Draw(int size, CDC* dc, const CViewTransform& view) { DrawBorderDart(*this, size, dc, view); }

void CTplPieceBorderVDart::Plot(int size, CPlotJob* job, const CViewTransform& view) {
    DrawBorderDart(*this, size, job, view);
}

void CTplPieceBorderVDart::PlacedShapes(int size, CTplDartShape& outermost, CTplDartShape& seam) {
    // Whatever the two calls leave: a failed call keeps (0, 0) points.
    CTplDartShape drafted;
    GetShape(size, drafted);
    outermost = drafted;
    seam = drafted;
    if (!GetPiece() || !GetPiece()->HasOuterOutline()) return;
    CTplDartShape outer;
    GetOuterShape(size, outer);
    // A negative offset swaps the roles: the drafted shape stays outermost and the outer-outline
    // shape serves as the seam one.
    if (GetPiece()->IsOuterOffsetNegative()) {
        seam = outer;
    } else {
        outermost = outer;
    }
}

void CTplPieceBorderVDart::DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) {
    if (!dc) return;
    CTplDartShape o;
    CTplDartShape n;
    PlacedShapes(size, o, n);
    o = Turned(o, placement);
    n = Turned(n, placement);
    const CBorderDartFigures fig{*this};
    fig.LegNotches(dc, view, o, TplOuterNotchType(m_nNotchType));
    fig.EndMark(dc, view, o, true);
    // Seam notches need an outer outline as well as both settings. Without one the two shapes are
    // equal, and the notches would land on those just drawn.
    fig.Legs(dc, view, n, GetPiece() && GetPiece()->HasOuterOutline() && g_TplSettings.showSeamLine && g_TplSettings.markSeamLine);
}

void CTplPieceBorderVDart::PlotPlaced(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) {
    if (!job) return;
    job->SetPen(job->GetCurrentPen(), 0, g_TplSettings.plotPenWidth / 100.0, 3.0);
    CTplDartShape o;
    CTplDartShape n;
    PlacedShapes(size, o, n);
    o = Turned(o, placement);
    n = Turned(n, placement);
    const CBorderDartFigures fig{*this};
    // With plotItemsOnCutterOnly off, notches, end mark and legs are plotted on any job. With it
    // on, a job with a cutter gets the end mark and legs here and its outermost notches from
    // CutPlot; a job without one gets nothing.
    const bool plotted = job->HasCutter() || !g_TplSettings.plotItemsOnCutterOnly;
    if (!g_TplSettings.plotItemsOnCutterOnly) fig.LegNotches(job, view, o, TplOuterNotchType(m_nNotchType));
    if (!plotted) return;
    fig.EndMark(job, view, o, true);
    fig.Legs(job, view, n, GetPiece() && GetPiece()->HasOuterOutline() && g_TplSettings.showSeamLine && g_TplSettings.markSeamLine);
}

void CTplPieceBorderVDart::CutPlot(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) {
    if (!job) return;
    CTplDartShape s;
    // Picks the same shape that PlacedShapes calls outermost, so cut notches fall where plotted
    // ones would.
    if (GetPiece() && GetPiece()->HasOuterOutline() && !GetPiece()->IsOuterOffsetNegative()) {
        GetOuterShape(size, s);
    } else {
        GetShape(size, s);
    }
    // The exact opposite of the notch condition in PlotPlaced, so an outermost notch is either
    // plotted or cut, not both.
    if (!g_TplSettings.plotItemsOnCutterOnly) return;
    s = Turned(s, placement);
    job->SetKnife(1, 0, g_TplSettings.plotPenWidth / 100.0, 3.0);
    const CBorderDartFigures fig{*this};
    fig.LegNotches(job, view, s, TplOuterNotchType(m_nNotchType));
}

BOOL CTplPieceBorderVDart::StoreShape(int size, CArchive& ar) {
    CTplDartShape s;
    const CTplPiece* piece = GetPiece();
    // The drafted shape is stored when there is no piece or outer outline, or when the offset is
    // negative and negativeOuterIsCut is off. In the remaining cases the outer shape is stored.
    const bool drafted = !piece || !piece->HasOuterOutline() ||
                         (piece->IsOuterOffsetNegative() && !g_TplSettings.negativeOuterIsCut);
    if (drafted) {
        GetShape(size, s);
    } else {
        GetOuterShape(size, s);
    }
    // The inner dart writes 32 in this place, and the fields after the points differ accordingly.
    ar << static_cast<int>(kDart) << 16;
    WriteLegs(ar, s);
    // Follows the order of the fields in the class, leaving out m_nFoldSide. The reserved fields
    // are written too, so those behind them keep their position in the record.
    ar << m_nEndMark << m_nDrillSymbol << m_nReserved1 << m_nEndMarkDistance << m_nDrillRadius << m_nNotchOption
       << m_nReserved2 << m_nNotchType << m_nNotchDepth << m_nNotchWidth;
    return 1;
}

void CTplPieceBorderVDart::GetPolygon(int size, CPointList& out) {
    // Emptied before the shape is fetched, so a size without a shape yields an empty list and not
    // the caller's old points.
    out.RemoveAll();
    CTplDartShape s;
    if (!GetShape(size, s)) return;
    for (const CPoint& p : {s.LegEnd1, s.FoldPoint, s.LegEnd2, s.Apex}) out.AddTail(p);
}

namespace {

// The mouth alone goes into the outline; the apex plays no part.
void FoldShape(const CTplDartShape& s, int scale, CPointList& outline) {
    SpliceMouth(scale, outline, s.LegEnd1, s.FoldPoint, s.LegEnd2);
}

}  // namespace

void CTplPieceBorderVDart::FoldIntoOutline(int size, CPointList& outline) {
    CTplDartShape s;
    // Without a shape the outline stays as it was. A dart without a style folds at scale 100.
    if (GetShape(size, s)) FoldShape(s, GetStyle() ? GetStyle()->GetScale() : 100, outline);
}

void CTplPieceBorderVDart::FoldIntoOuterOutline(int size, CPointList& outline) {
    CTplDartShape s;
    // GetOuterShape gives 0 for a piece without an outer outline, which leaves the list untouched
    // here too.
    if (GetOuterShape(size, s)) FoldShape(s, GetStyle() ? GetStyle()->GetScale() : 100, outline);
}

// ---- Inside the piece.

CTplPieceInnerVDart::CTplPieceInnerVDart(CTplPiece* piece, int subKind)
    : CTplPieceDart(piece, subKind), m_aShapes(static_cast<std::size_t>(GetSizeSlots())) {}

BOOL CTplPieceInnerVDart::GetShape(int size, CTplDartShape& out) { return ShapeOfSize(*this, m_aShapes, size, out); }

void CTplPieceInnerVDart::InsertSize(int index) {
    InsertShapeAt(m_aShapes, index);
    CTplPieceItem::InsertSize(index);
}

void CTplPieceInnerVDart::RemoveSize(int index) {
    RemoveShapeAt(m_aShapes, index);
    CTplPieceItem::RemoveSize(index);
}

CRect CTplPieceInnerVDart::GetBounds(int size) {
    CTplDartShape s;
    // A missing shape gives an empty rectangle at the origin, so a caller joining bounds has to
    // allow for that.
    return GetShape(size, s) ? s.GetBounds() : CRect(0, 0, 0, 0);
}

CRect CTplPieceInnerVDart::GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) {
    CTplDartShape s;
    return GetShape(size, s) ? s.GetRotatedBounds(RoundClamp(cx), RoundClamp(cy), sine, cosine) : CRect(0, 0, 0, 0);
}

BOOL CTplPieceInnerVDart::HitTest(int x, int y, double tolerance, double* distance) {
    CTplDartShape s;
    return GetShape(StyleBaseSize(*this), s) ? HitShape(s, x, y, tolerance, distance) : 0;
}

void CTplPieceInnerVDart::Draw(int size, CDC* dc, const CViewTransform& view) {
    CTplDartShape s;
    if (GetShape(size, s)) DrawInnerDart(*this, s, dc, view);
}

void CTplPieceInnerVDart::Plot(int size, CPlotJob* job, const CViewTransform& view) {
    CTplDartShape s;
    if (GetShape(size, s)) DrawInnerDart(*this, s, job, view);
}

void CTplPieceInnerVDart::DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) {
    CTplDartShape s;
    // Turns a copy; the stored shape stays unplaced and can serve the next placement.
    if (GetShape(size, s)) DrawInnerDart(*this, Turned(s, placement), dc, view);
}

void CTplPieceInnerVDart::PlotPlaced(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) {
    // The same rule as the plotted flag of the outline dart, applied up front because this dart
    // has no notches to treat separately.
    if (!job || (!job->HasCutter() && g_TplSettings.plotItemsOnCutterOnly)) return;
    CTplDartShape s;
    if (GetShape(size, s)) DrawInnerDart(*this, Turned(s, placement), job, view);
}

BOOL CTplPieceInnerVDart::StoreShape(int size, CArchive& ar) {
    CTplDartShape s;
    GetShape(size, s);
    ar << static_cast<int>(kDart) << 32;
    WriteLegs(ar, s);
    ar << m_nEndMark << m_nApexDrillSymbol << m_nReserved1 << m_nApexDrillDistance << m_nApexDrillRadius
       << m_nLegDrillSymbol << m_nReserved2 << m_nLegDrillDistance << m_nLegDrillRadius;
    return 1;
}
