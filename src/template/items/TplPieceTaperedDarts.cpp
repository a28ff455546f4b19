/*
 * Computes, draws, hit-tests and stores three darts built from three drafting points and one or
 * two width formulas: one opens on the piece's outline, two are computed without it. Recompute
 * turns points and widths into one shape per size; drawing, hit testing, folding and export then
 * read the shapes through GetShape. A change of points or widths therefore has to mark the item
 * dirty. The outline dart keeps a second shape on the cut line when the piece has one. Screen and
 * plotter share the same drawing templates, and archive fields must be read in the order they are
 * written.
 */
#include "template/items/TplPieceTaperedDarts.h"

#include "template/TplStyle.h"
#include "template/items/TplItemPoints.h"
#include "template/items/TplItemShapes.h"
#include "template/items/TplPieceVDarts.h"
#include "template/pieces/TplPiece.h"
#include "template/points/TplPoint.h"

#include "geometry/Distances.h"
#include "geometry/Placement.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"

#include <cfloat>
#include <cmath>
#include <utility>

// ---- The shape ---------------------------------------------------------------------

namespace {


// Serves a CDC and a CPlotJob alike, since both offer MoveTo and LineTo. The first point moves the
// pen and the others draw, so an empty list does nothing and a single point only moves.
template <class Device>
void Polyline(Device* device, const CViewTransform& view, std::initializer_list<CPoint> points) {
    bool first = true;
    for (const CPoint& p : points) {
        const CPoint s = view.ModelToScreen(p);
        if (first) {
            device->MoveTo(s.x, s.y);
        } else {
            device->LineTo(s.x, s.y);
        }
        first = false;
    }
}


// The figures of a tapered dart. A point with no direction to go (a
// coinciding pair) stays on its own point.
struct CTaperedFigures {
    // Held by reference, so a figures object may live only as long as its dart; the functions
    // below build one for each drawing.
    const CTplPieceTaperedDart& dart;

    // The result is preset to the starting point, which is what remains when PointAlong sets
    // nothing. Being static, it also serves the inner tapered and diamond darts, which have no
    // CTplPieceTaperedDart to build the struct from.
    static CPoint Towards(CPoint from, CPoint to, int distance) {
        CPoint out = from;
        PointAlong(from, to, distance, out);
        return out;
    }
    template <class Device>
    void Notches(Device* device, const CViewTransform& view, const CTplQuadDartShape& s) const {
        // A notch stands on the mouth end of its leg and points along the leg to the bend, so it
        // follows the sewn line and not the centre line.
        DartNotch(device, view, s.LegEnd1, Towards(s.LegEnd1, s.Bend1, dart.m_nNotchDepth), dart.m_nNotchType,
              dart.m_nNotchWidth);
        DartNotch(device, view, s.LegEnd2, Towards(s.LegEnd2, s.Bend2, dart.m_nNotchDepth), dart.m_nNotchType,
              dart.m_nNotchWidth);
    }
    // The same point carries the apex mark in mode 0 and ends the centre line in mode 2: it lies
    // on the way from the apex to the mouth centre, the mark distance away from the apex.
    CPoint CentreEnd(const CTplQuadDartShape& s) const { return Towards(s.Apex, s.MouthPoint, dart.m_nApexMarkDistance); }
    template <class Device>
    void Marks(Device* device, const CViewTransform& view, const CTplQuadDartShape& s) const {
        DartDrill(device, view, CentreEnd(s), dart.m_nApexMarkType, dart.m_nApexMarkSize);
        // The bend marks lie on the line between the two bends, each moved inwards by the inset:
        // with bends 40 apart and an inset of 5 they sit 5 and 35 from Bend1.
        DartDrill(device, view, Towards(s.Bend1, s.Bend2, dart.m_nBendMarkInset), dart.m_nBendMarkType,
              dart.m_nBendMarkSize);
        DartDrill(device, view, Towards(s.Bend2, s.Bend1, dart.m_nBendMarkInset), dart.m_nBendMarkType,
              dart.m_nBendMarkSize);
    }
    template <class Device>
    void CentreLine(Device* device, const CViewTransform& view, const CTplQuadDartShape& s) const {
        Polyline(device, view, {s.MouthPoint, CentreEnd(s)});
    }
    template <class Device>
    void Legs(Device* device, const CViewTransform& view, const CTplQuadDartShape& s) const {
        // One open path from mouth end to mouth end over the apex. The mouth is not closed, and
        // the cap point plays no part here.
        Polyline(device, view, {s.LegEnd1, s.Bend1, s.Apex, s.Bend2, s.LegEnd2});
    }
    // The marks or the centre line, as the mode asks.
    template <class Device>
    void EndMarks(Device* device, const CViewTransform& view, const CTplQuadDartShape& s) const {
        // Any other mode, such as 1, draws neither.
        if (dart.m_nApexMarkMode == 0) Marks(device, view, s);
        if (dart.m_nApexMarkMode == 2) CentreLine(device, view, s);
    }
};

// The notches and the centre line go on the cut line when the piece has one;
// the legs and the marks stay on the seam line. Without a cut line the
// notches sit at the seam line's mouth ends.
template <class Device>
void DrawTapered(CTplPieceTaperedDart& dart, int size, Device* device, const CViewTransform& view) {
    if (!device) return;
    const CTaperedFigures fig{dart};
    CTplQuadDartShape s;
    // The result is kept because s is used again: GetShape below overwrites the cut line shape
    // with the seam line one, and the later steps must still know whether the notches are done.
    const bool outer = dart.GetOuterShape(size, s) != 0;
    if (outer) {
        fig.Notches(device, view, s);
        if (dart.m_nApexMarkMode == 2) fig.CentreLine(device, view, s);
    }
    // When this fails, notches already drawn on the cut line remain and the legs are left out.
    if (!dart.GetShape(size, s)) return;
    if (!outer) fig.Notches(device, view, s);
    fig.Legs(device, view, s);
    if (dart.m_nApexMarkMode == 0) fig.Marks(device, view, s);
    // With a cut line the centre line was drawn above, so this covers only a piece without one and
    // avoids drawing it twice.
    if (dart.m_nApexMarkMode == 2 && !outer) fig.CentreLine(device, view, s);
}

// Placed output: the notches and marks on the outermost shape N, the legs on
// the seam line L (the drafted shape, or the cut-line one inside it).
void TaperedPlacedShapes(CTplPieceTaperedDart& dart, int size, const CPlacement& placement, CTplQuadDartShape& n,
                  CTplQuadDartShape& l) {
    CTplQuadDartShape drafted;
    dart.GetShape(size, drafted);
    // Both start as the drafted shape, which is the result when there is no cut line.
    n = drafted;
    l = drafted;
    CTplQuadDartShape outer;
    if (dart.GetOuterShape(size, outer)) {
        // A negative offset puts the cut line inside the seam line. The drafted shape is then the
        // outermost one and keeps the notches, while the legs take the cut line shape. With a
        // positive offset it is the other way round.
        if (dart.GetPiece()->IsOuterOffsetNegative()) {
            l = outer;
        } else {
            n = outer;
        }
    }
    // The stored shapes are not placed; only these local copies are turned, after the choice has
    // been made.
    n = n.TurnedBy(placement);
    l = l.TurnedBy(placement);
}

// Unlike DrawTapered, this puts the marks on the outermost shape together with the notches. It
// does not test the device for null: DrawPlaced and PlotPlaced do that before calling.
template <class Device>
void DrawTaperedPlaced(CTplPieceTaperedDart& dart, int size, Device* device, const CViewTransform& view,
                       const CPlacement& placement) {
    CTplQuadDartShape n;
    CTplQuadDartShape l;
    TaperedPlacedShapes(dart, size, placement, n, l);
    const CTaperedFigures fig{dart};
    fig.Notches(device, view, n);
    fig.EndMarks(device, view, n);
    fig.Legs(device, view, l);
}

}  // namespace

// ---- The tapered dart on the outline -----------------------------------------------

CTplPieceTaperedDart::CTplPieceTaperedDart(CTplPiece* piece)
    : CTplFramedItem(piece, kTapered, 3, 2),
      m_aShapes(static_cast<std::size_t>(GetSizeSlots())),
      m_aOuterShapes(static_cast<std::size_t>(GetSizeSlots())) {
    // The arrays have their length but hold only default shapes, so the item starts dirty and
    // Recompute has to fill them.
    MarkDirty(-1);
}

// The frame slots are fixed: points 0, 1 and 2 are mouth centre, bend centre and apex, formulas 0
// and 1 the mouth and bend widths. SetParams and Recompute use the same numbers, so a slot can
// only be moved in all three.
void CTplPieceTaperedDart::GetParams(CParams& out) const {
    out.centrePoint = m_frame.points[0];
    out.bendCentre = m_frame.points[1];
    out.apexPoint = m_frame.points[2];
    out.mouthWidth = m_frame.formulas[0];
    out.bendWidth = m_frame.formulas[1];
    out.foldDirection = m_nFoldDirection;
    out.apexMarkMode = m_nApexMarkMode;
    out.apexMarkType = m_nApexMarkType;
    out.spare1 = m_nSpare1;
    out.apexMarkDistance = m_nApexMarkDistance;
    out.apexMarkSize = m_nApexMarkSize;
    out.bendMarkType = m_nBendMarkType;
    out.spare3 = m_nSpare3;
    out.bendMarkInset = m_nBendMarkInset;
    out.bendMarkSize = m_nBendMarkSize;
    out.notchCode = m_nNotchCode;
    out.spare2 = m_nSpare2;
    out.notchType = m_nNotchType;
    out.notchDepth = m_nNotchDepth;
    out.notchWidth = m_nNotchWidth;
}

// Takes the fold, mark and notch settings from in but keeps the dart's own points and widths,
// which are put over the given ones before SetParams stores everything. A caller may leave those
// five members at their defaults.
void CTplPieceTaperedDart::SetFields(const CParams& in) {
    CParams now;
    GetParams(now);
    CParams p = in;
    p.centrePoint = now.centrePoint;
    p.bendCentre = now.bendCentre;
    p.apexPoint = now.apexPoint;
    p.mouthWidth = now.mouthWidth;
    p.bendWidth = now.bendWidth;
    SetParams(p);
}

void CTplPieceTaperedDart::SetParams(const CParams& in) {
    m_frame.points[0] = in.centrePoint;
    m_frame.points[1] = in.bendCentre;
    m_frame.points[2] = in.apexPoint;
    m_frame.formulas[0] = in.mouthWidth;
    m_frame.formulas[1] = in.bendWidth;
    m_nFoldDirection = in.foldDirection;
    m_nApexMarkMode = in.apexMarkMode;
    m_nApexMarkType = in.apexMarkType;
    m_nSpare1 = in.spare1;
    m_nApexMarkDistance = in.apexMarkDistance;
    m_nApexMarkSize = in.apexMarkSize;
    m_nBendMarkType = in.bendMarkType;
    m_nSpare3 = in.spare3;
    m_nBendMarkInset = in.bendMarkInset;
    m_nBendMarkSize = in.bendMarkSize;
    m_nNotchCode = in.notchCode;
    m_nSpare2 = in.spare2;
    m_nNotchType = in.notchType;
    m_nNotchDepth = in.notchDepth;
    m_nNotchWidth = in.notchWidth;
    // The style may have another number of sizes by now. Resizing keeps the shapes at hand and
    // appends default ones, which are valid only after the next Recompute.
    m_aShapes.resize(static_cast<std::size_t>(StyleSizeCount(*this)));
    m_aOuterShapes.resize(static_cast<std::size_t>(StyleSizeCount(*this)));
    MarkDirty(-1);
}

BOOL CTplPieceTaperedDart::GetShape(int size, CTplQuadDartShape& out) { return ShapeOfSize(*this, m_aShapes, size, out); }

BOOL CTplPieceTaperedDart::GetOuterShape(int size, CTplQuadDartShape& out) {
    // Recompute does not clear the outer shapes when the piece loses its outer outline, so this
    // test keeps old ones from being returned.
    if (!GetPiece() || !GetPiece()->HasOuterOutline()) return 0;
    return ShapeOfSize(*this, m_aOuterShapes, size, out);
}

// The order of steps matters: mouth ends across the centre line, then onto the outline, snapped
// into it, put in the outline's order, and only then the cap point. The cut line shape starts from
// the finished seam line ends. ok is handed through the moves without stopping the work, so once
// points and outline are at hand a shape is kept even if 0 is returned.
BOOL CTplPieceTaperedDart::Recompute(int size) {
    std::vector<CPoint> at;
    CTplPiece* piece = GetPiece();
    CPointList outline;
    if (piece) piece->GetBorderPolyline(size, outline);
    // Without the three points, or an outline to open on, nothing is
    // computed: the shapes stay.
    if (!m_frame.Positions(size, at) || outline.GetCount() < 3) {
        // The base is called on this early exit as well as on the normal path; the failure is
        // reported only by the 0.
        CTplPieceItem::Recompute(size);
        return 0;
    }
    const CPoint mouth = at[0];
    const CPoint bend = at[1];
    const CPoint apex = at[2];
    const int scale = StyleScale(*this);
    int ok = 1;
    CPoint a;
    CPoint b;
    // Half the full width to either side, across the line to the apex (both
    // on the centre when it is the apex).
    MouthEnds(mouth, apex, m_frame.formulas[0].Evaluate(size), a, b);
    // With mouth centre and apex on one point there is no line to follow onto the outline, so the
    // move is skipped.
    if (mouth != apex) {
        // The mouth ends go onto the outline along the lines from the apex.
        outline.AddTail(CPoint(outline.GetHead()));
        MoveOntoOutline(apex, a, SeamCrossingsOf(piece, size), ok);
        MoveOntoOutline(apex, b, SeamCrossingsOf(piece, size), ok);
        // The first point was repeated at the end to include the closing edge. It is removed again
        // so that the steps below do not meet a duplicate point.
        outline.RemoveTail();
    }
    CPoint c;
    CPoint d;
    // The bend ends are not moved onto the outline: only the mouth opens there, and the bend keeps
    // its full width across its own line to the apex.
    MouthEnds(bend, apex, m_frame.formulas[1].Evaluate(size), c, d);
    // Both ends go into the outline first, because the order test and the cap point below work
    // along it.
    SnapIntoOutline(outline, a);
    SnapIntoOutline(outline, b);
    // The mouth runs forwards in the outline's order from the first leg end.
    if (ForwardRunLonger(scale, outline, a, b)) {
        std::swap(a, b);
        // The bends change places with their leg ends. Swapping a and b alone would join each
        // mouth end to the opposite bend and cross the legs.
        std::swap(c, d);
    }
    // The points go in leg by leg, mouth end before bend (a, c, then b, d), the same order in
    // which the shape's constructor takes them.
    const CPoint cap = CapOnCentreLine(outline, scale, m_nFoldDirection, mouth, apex, a, c, b, d);
    KeepShape(m_aShapes, size, CTplQuadDartShape(mouth, bend, apex, a, c, b, d, cap));
    // From here a and b are moved on to the cut line, so the seam line shape has to be kept before
    // this block.
    if (piece->HasOuterOutline()) {
        CPointList outer;
        piece->GetOuterPolyline(size, outer);
        CPoint m = mouth;
        // The cap falls back to the unmoved mouth centre. It stays there when the outer polyline
        // has fewer than three points; the outer shape then repeats the seam line ends and ok
        // becomes 0.
        CPoint e = m;
        if (outer.GetCount() >= 3) {
            // Each leg end along its leg, the mouth centre along the centre
            // line; the bends and the apex stay.
            outer.AddTail(CPoint(outer.GetHead()));
            MoveOntoOutline(c, a, piece->OuterCrossings(size), ok);
            MoveOntoOutline(d, b, piece->OuterCrossings(size), ok);
            MoveOntoOutline(apex, m, piece->OuterCrossings(size), ok);
            outer.RemoveTail();
            // The cap is searched from the moved mouth centre and ends, so it belongs to the cut
            // line and is not the seam line's cap shifted.
            e = CapOnCentreLine(outer, scale, m_nFoldDirection, m, apex, a, c, b, d);
        } else {
            ok = 0;
        }
        KeepShape(m_aOuterShapes, size, CTplQuadDartShape(m, bend, apex, a, c, b, d, e));
    }
    CTplPieceItem::Recompute(size);
    return ok;
}

// Both arrays must shift at the same index as the base's own data; an array left out would pair
// the later sizes with their neighbours' shapes.
void CTplPieceTaperedDart::InsertSize(int index) {
    InsertShapeAt(m_aShapes, index);
    InsertShapeAt(m_aOuterShapes, index);
    CTplPieceItem::InsertSize(index);
}

void CTplPieceTaperedDart::RemoveSize(int index) {
    RemoveShapeAt(m_aShapes, index);
    RemoveShapeAt(m_aOuterShapes, index);
    CTplPieceItem::RemoveSize(index);
}

CRect CTplPieceTaperedDart::GetBounds(int size) { return SeamAndCutBounds<CTplQuadDartShape>(*this, size); }

CRect CTplPieceTaperedDart::GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) {
    return SeamAndCutTurnedBounds<CTplQuadDartShape>(*this, size, cx, cy, sine, cosine);
}

// Only the seam line shape of the base size can be hit. The first list gives the key points, the
// second the ring around the dart, over the cap, for a hit inside.
BOOL CTplPieceTaperedDart::HitTest(int x, int y, double tolerance, double* distance) {
    CTplQuadDartShape s;
    if (!GetShape(StyleBaseSize(*this), s)) return 0;
    return HitKeysOrInside(x, y, tolerance, distance,
                           {s.LegEnd1, s.Bend1, s.LegEnd2, s.Bend2, s.CapPoint, s.MouthPoint, s.BendPoint, s.Apex},
                           {s.LegEnd1, s.CapPoint, s.LegEnd2, s.Bend2, s.Apex, s.Bend1});
}

void CTplPieceTaperedDart::Draw(int size, CDC* dc, const CViewTransform& view) { DrawTapered(*this, size, dc, view); }

void CTplPieceTaperedDart::Plot(int size, CPlotJob* job, const CViewTransform& view) {
    DrawTapered(*this, size, job, view);
}

void CTplPieceTaperedDart::DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) {
    if (dc) DrawTaperedPlaced(*this, size, dc, view, placement);
}

void CTplPieceTaperedDart::PlotPlaced(int size, CPlotJob* job, const CViewTransform& view,
                                      const CPlacement& placement) {
    if (!job) return;
    // The pen is set here for placed output, whereas Plot draws with whatever pen the job has at
    // that moment.
    job->SetPen(job->GetCurrentPen(), 0, 0.35, 3.0);
    DrawTaperedPlaced(*this, size, job, view, placement);
}

// Store writes kind and sub-kind first, but they are not read here: the caller must already have
// taken them from the archive. The fields after the frame have to match the fold direction and
// StoreMarks one by one.
BOOL CTplPieceTaperedDart::Load(CArchive& ar) {
    m_frame.Load(ar, GetStyle());
    ar >> m_nFoldDirection >> m_nApexMarkMode >> m_nApexMarkType >> m_nSpare1 >> m_nApexMarkDistance >>
        m_nApexMarkSize >> m_nBendMarkType >> m_nSpare3 >> m_nBendMarkInset >> m_nBendMarkSize >> m_nNotchCode >>
        m_nSpare2 >> m_nNotchType >> m_nNotchDepth >> m_nNotchWidth;
    // Mode 2 does not survive a load: it becomes 1, so the dart comes back with neither centre
    // line nor drill marks.
    if (m_nApexMarkMode == 2) m_nApexMarkMode = 1;
    MarkDirty(-1);
    return 1;
}

namespace {

// Store and StoreShape share this order and Load reads it back. Adding, dropping or moving a field
// on one side only would shift every value that follows.
void StoreMarks(CArchive& ar, const CTplPieceTaperedDart& d) {
    ar << d.m_nApexMarkMode << d.m_nApexMarkType << d.m_nSpare1 << d.m_nApexMarkDistance << d.m_nApexMarkSize
       << d.m_nBendMarkType << d.m_nSpare3 << d.m_nBendMarkInset << d.m_nBendMarkSize << d.m_nNotchCode
       << d.m_nSpare2 << d.m_nNotchType << d.m_nNotchDepth << d.m_nNotchWidth;
}

// The casts choose the archive's int operator whatever integer type CPoint uses for its
// coordinates.
void StorePoint(CArchive& ar, CPoint p) { ar << static_cast<int>(p.x) << static_cast<int>(p.y); }

}  // namespace

// Writes the drafting, not the result: points and formulas through the frame, then the settings.
// The shapes are not written, which is why Load marks the item dirty.
BOOL CTplPieceTaperedDart::Store(CArchive& ar) {
    ar << static_cast<int>(kDart) << GetSubKind();
    m_frame.Store(ar, GetStyle());
    ar << m_nFoldDirection;
    StoreMarks(ar, *this);
    return 1;
}

// Writes the computed result of one size: the same two leading values as Store, then five points
// from mouth end to mouth end in place of the frame, then the marks. Fold direction and cap point
// are left out, so Load cannot read this form.
BOOL CTplPieceTaperedDart::StoreShape(int size, CArchive& ar) {
    // The cut line's shape whenever the piece has one, inside or outside.
    CTplQuadDartShape s;
    if (!GetOuterShape(size, s)) GetShape(size, s);
    ar << static_cast<int>(kDart) << GetSubKind();
    for (const CPoint& p : {s.LegEnd1, s.Bend1, s.Apex, s.Bend2, s.LegEnd2}) StorePoint(ar, p);
    StoreMarks(ar, *this);
    return 1;
}

void CTplPieceTaperedDart::CopyFrom(const CTplPieceItem& other) { CopyFramed(*this, other); }

// The ring goes over the cap from one mouth end to the other and back by way of the apex, so that
// neighbours in the list share an edge. The list is emptied first and stays empty when there is no
// shape.
void CTplPieceTaperedDart::GetPolygon(int size, CPointList& out) {
    out.RemoveAll();
    CTplQuadDartShape s;
    if (!GetShape(size, s)) return;
    for (const CPoint& p : {s.LegEnd1, s.CapPoint, s.LegEnd2, s.Bend2, s.Apex, s.Bend1}) out.AddTail(p);
}

// Counts on Recompute having put LegEnd1 before LegEnd2 in the outline's order. Without a shape
// the outline stays as it was.
void CTplPieceTaperedDart::FoldIntoOutline(int size, CPointList& outline) {
    CTplQuadDartShape s;
    if (GetShape(size, s)) SpliceMouth(StyleScale(*this), outline, s.LegEnd1, s.CapPoint, s.LegEnd2);
}

// The cut line is opened at its own mouth ends and cap. A piece without an outer outline leaves
// the list unchanged, because GetOuterShape returns 0.
void CTplPieceTaperedDart::FoldIntoOuterOutline(int size, CPointList& outline) {
    CTplQuadDartShape s;
    if (GetOuterShape(size, s)) SpliceMouth(StyleScale(*this), outline, s.LegEnd1, s.CapPoint, s.LegEnd2);
}

// Gives the seam line shape of the base size and ignores both numbers passed in. The diamond dart
// returns the same code 9 with its five points in the same order.
int CTplPieceTaperedDart::GetOutlineVertices(double, double, int& typeCode, CVertexList& out) {
    out.RemoveAll();
    CTplQuadDartShape s;
    GetShape(StyleBaseSize(*this), s);
    typeCode = 9;
    for (const CPoint& p : {s.LegEnd1, s.Bend1, s.Apex, s.Bend2, s.LegEnd2}) out.AddTail(COutlineVertex(p.x, p.y, 0));
    return 1;
}

// ---- The inner tapered dart --------------------------------------------------------


CTplPieceInnerTaperedDart::CTplPieceInnerTaperedDart(CTplPiece* piece) : CTplInnerShapeDart(piece, kInnerTapered, 3, 1) {}

// Frame points 0 and 2 are the two tips and 1 the guide point between them in the slots; there is
// a single width formula, in slot 0.
void CTplPieceInnerTaperedDart::GetParams(CParams& out) const {
    out.tipPoint1 = m_frame.points[0];
    out.guidePoint = m_frame.points[1];
    out.tipPoint2 = m_frame.points[2];
    out.width = m_frame.formulas[0];
    out.markMode = m_nMarkMode;
    out.tipMarkType = m_nTipMarkType;
    out.spare1 = m_nSpare1;
    out.tipMarkDistance = m_nTipMarkDistance;
    out.tipMarkSize = m_nTipMarkSize;
    out.sideMarkType = m_nSideMarkType;
    out.spare2 = m_nSpare2;
    out.sideMarkDistance = m_nSideMarkDistance;
    out.sideMarkSize = m_nSideMarkSize;
}

void CTplPieceInnerTaperedDart::SetParams(const CParams& in) {
    m_frame.points[0] = in.tipPoint1;
    m_frame.points[1] = in.guidePoint;
    m_frame.points[2] = in.tipPoint2;
    m_frame.formulas[0] = in.width;
    SetMarkSettings(in);
    m_aShapes.resize(static_cast<std::size_t>(StyleSizeCount(*this)));
    MarkDirty(-1);
}

// Touches neither points nor width and marks nothing dirty, because the stored shapes do not
// depend on the marks. SetParams adds the resize and the dirty mark itself.
void CTplPieceInnerTaperedDart::SetMarkSettings(const CParams& in) {
    m_nMarkMode = in.markMode;
    m_nTipMarkType = in.tipMarkType;
    m_nSpare1 = in.spare1;
    m_nTipMarkDistance = in.tipMarkDistance;
    m_nTipMarkSize = in.tipMarkSize;
    m_nSideMarkType = in.sideMarkType;
    m_nSpare2 = in.spare2;
    m_nSideMarkDistance = in.sideMarkDistance;
    m_nSideMarkSize = in.sideMarkSize;
}

BOOL CTplPieceInnerTaperedDart::Recompute(int size) {
    std::vector<CPoint> at;
    // There are three outcomes once the points are known. With a waist and a direction, the sides
    // are set and the shape kept. Without a waist, the sides stay on the guide point and that
    // shape without width is kept. With a waist but no direction, the old shape stays and 0 is
    // returned.
    int ok = m_frame.Positions(size, at);
    if (ok) {
        const CPoint p1 = at[0];
        const CPoint g = at[1];
        const CPoint p2 = at[2];
        // Preset to the guide point, because SidesTowards is not called when InnerTaperedWaist
        // finds no waist.
        CPoint side1 = g;
        CPoint side2 = g;
        double qx = 0.0;
        double qy = 0.0;
        // Widest at the second tip: no way towards it to stand across, so
        // nothing is computed.
        if (InnerTaperedWaist(p1, g, p2, qx, qy) &&
            !SidesTowards(qx, qy, p2, m_frame.formulas[0].Evaluate(size), side1, side2))
            ok = 0;
        if (ok)
            KeepShape(m_aShapes, size,
                      CTplInnerTaperedDartShape(p1.x, p1.y, g.x, g.y, p2.x, p2.y, side1.x, side1.y, side2.x, side2.y));
    }
    CTplPieceItem::Recompute(size);
    return ok;
}

// The guide point counts among the key points but not in the ring, which runs only over the tips
// and sides.
BOOL CTplPieceInnerTaperedDart::HitTest(int x, int y, double tolerance, double* distance) {
    CTplInnerTaperedDartShape s;
    if (!GetShape(StyleBaseSize(*this), s)) return 0;
    return HitKeysOrInside(x, y, tolerance, distance, {s.Side1, s.Side2, s.Tip1, s.Guide, s.Tip2},
                           {s.Side1, s.Tip1, s.Side2, s.Tip2});
}

namespace {

// The two sides, the centre line with its end point set, then the marks the
// mode asks for. A mark without a direction sits on its point.
template <class Device>
void DrawInnerTapered(const CTplPieceInnerTaperedDart& dart, const CTplInnerTaperedDartShape& s, Device* device,
                      const CViewTransform& view) {
    if (!device) return;
    Polyline(device, view, {s.Tip1, s.Side1, s.Tip2});
    Polyline(device, view, {s.Tip1, s.Side2, s.Tip2});
    Polyline(device, view, {s.Tip1, s.Tip2});
    // GDI's LineTo leaves out the last pixel of a line, so a further stroke of one unit in y sets
    // the point at Tip2. The sum is formed as a double and brought back through RoundClamp, so it
    // cannot overflow an int.
    const CPoint end = view.ModelToScreen(s.Tip2);
    device->LineTo(end.x, RoundClamp(static_cast<double>(end.y) + 1.0));
    if (dart.m_nMarkMode == 0) {
        const auto towards = CTaperedFigures::Towards;
        // Tip marks lie on the centre line and side marks on the line between the sides, each
        // measured inwards from its own end: with tips 100 apart and a distance of 10, the marks
        // sit 10 and 90 from Tip1.
        DartDrill(device, view, towards(s.Tip2, s.Tip1, dart.m_nTipMarkDistance), dart.m_nTipMarkType,
                  dart.m_nTipMarkSize);
        DartDrill(device, view, towards(s.Tip1, s.Tip2, dart.m_nTipMarkDistance), dart.m_nTipMarkType,
                  dart.m_nTipMarkSize);
        DartDrill(device, view, towards(s.Side1, s.Side2, dart.m_nSideMarkDistance), dart.m_nSideMarkType,
                  dart.m_nSideMarkSize);
        DartDrill(device, view, towards(s.Side2, s.Side1, dart.m_nSideMarkDistance), dart.m_nSideMarkType,
                  dart.m_nSideMarkSize);
    }
    if (dart.m_nMarkMode == 2) Polyline(device, view, {s.Side2, s.Tip2});
}

}  // namespace

void CTplPieceInnerTaperedDart::DrawShape(const CTplInnerTaperedDartShape& s, CDC* dc,
                                          const CViewTransform& view) const {
    DrawInnerTapered(*this, s, dc, view);
}

void CTplPieceInnerTaperedDart::PlotShape(const CTplInnerTaperedDartShape& s, CPlotJob* job,
                                          const CViewTransform& view) const {
    DrawInnerTapered(*this, s, job, view);
}

namespace {

// Store and StoreShape both write this sequence, and Load must read the nine fields in the same
// order.
void StoreInnerMarks(CArchive& ar, const CTplPieceInnerTaperedDart& d) {
    ar << d.m_nMarkMode << d.m_nTipMarkType << d.m_nSpare1 << d.m_nTipMarkDistance << d.m_nTipMarkSize
       << d.m_nSideMarkType << d.m_nSpare2 << d.m_nSideMarkDistance << d.m_nSideMarkSize;
}

}  // namespace

BOOL CTplPieceInnerTaperedDart::Load(CArchive& ar) {
    m_frame.Load(ar, GetStyle());
    ar >> m_nMarkMode >> m_nTipMarkType >> m_nSpare1 >> m_nTipMarkDistance >> m_nTipMarkSize >> m_nSideMarkType >>
        m_nSpare2 >> m_nSideMarkDistance >> m_nSideMarkSize;
    // As in the tapered dart, a stored mode 2 comes back as 1, which draws no marks.
    if (m_nMarkMode == 2) m_nMarkMode = 1;
    MarkDirty(-1);
    return 1;
}

BOOL CTplPieceInnerTaperedDart::Store(CArchive& ar) {
    ar << static_cast<int>(kDart) << GetSubKind();
    m_frame.Store(ar, GetStyle());
    StoreInnerMarks(ar, *this);
    return 1;
}

BOOL CTplPieceInnerTaperedDart::StoreShape(int size, CArchive& ar) {
    CTplInnerTaperedDartShape s;
    GetShape(size, s);
    ar << static_cast<int>(kDart) << GetSubKind();
    // The points are written in pairs, tips then sides, and not in ring order; joining them as
    // they come would not give the dart's outline.
    for (const CPoint& p : {s.Tip1, s.Tip2, s.Side1, s.Side2}) StorePoint(ar, p);
    StoreInnerMarks(ar, *this);
    return 1;
}

void CTplPieceInnerTaperedDart::CopyFrom(const CTplPieceItem& other) { CopyFramed(*this, other); }

// Code 8 goes with four points in ring order, tip and side in turn. The first point is not
// repeated at the end.
int CTplPieceInnerTaperedDart::GetOutlineVertices(double, double, int& typeCode, CVertexList& out) {
    out.RemoveAll();
    CTplInnerTaperedDartShape s;
    GetShape(StyleBaseSize(*this), s);
    typeCode = 8;
    for (const CPoint& p : {s.Tip1, s.Side1, s.Tip2, s.Side2}) out.AddTail(COutlineVertex(p.x, p.y, 0));
    return 1;
}

// ---- The diamond dart --------------------------------------------------------------

CTplPieceDiamondDart::CTplPieceDiamondDart(CTplPiece* piece) : CTplInnerShapeDart(piece, kDiamond, 3, 2) {}

// The slots are those of the tapered dart: mouth centre, bend centre, apex, then mouth and bend
// width.
void CTplPieceDiamondDart::GetParams(CParams& out) const {
    out.centrePoint = m_frame.points[0];
    out.bendCentre = m_frame.points[1];
    out.apexPoint = m_frame.points[2];
    out.mouthWidth = m_frame.formulas[0];
    out.bendWidth = m_frame.formulas[1];
    out.apexMarkMode = m_nApexMarkMode;
    out.apexMarkType = m_nApexMarkType;
    out.spare1 = m_nSpare1;
    out.apexMarkDistance = m_nApexMarkDistance;
    out.apexMarkSize = m_nApexMarkSize;
    out.bendMarkType = m_nBendMarkType;
    out.spare2 = m_nSpare2;
    out.bendMarkInset = m_nBendMarkInset;
    out.bendMarkSize = m_nBendMarkSize;
    out.mouthMarkType = m_nMouthMarkType;
    out.spare3 = m_nSpare3;
    out.mouthMarkDistance = m_nMouthMarkDistance;
    out.mouthMarkSize = m_nMouthMarkSize;
}

void CTplPieceDiamondDart::SetParams(const CParams& in) {
    m_frame.points[0] = in.centrePoint;
    m_frame.points[1] = in.bendCentre;
    m_frame.points[2] = in.apexPoint;
    m_frame.formulas[0] = in.mouthWidth;
    m_frame.formulas[1] = in.bendWidth;
    SetMarkSettings(in);
    m_aShapes.resize(static_cast<std::size_t>(StyleSizeCount(*this)));
    MarkDirty(-1);
}

// Changes only how the dart is marked, so it leaves the computed shapes valid and does not mark
// the item dirty.
void CTplPieceDiamondDart::SetMarkSettings(const CParams& in) {
    m_nApexMarkMode = in.apexMarkMode;
    m_nApexMarkType = in.apexMarkType;
    m_nSpare1 = in.spare1;
    m_nApexMarkDistance = in.apexMarkDistance;
    m_nApexMarkSize = in.apexMarkSize;
    m_nBendMarkType = in.bendMarkType;
    m_nSpare2 = in.spare2;
    m_nBendMarkInset = in.bendMarkInset;
    m_nBendMarkSize = in.bendMarkSize;
    m_nMouthMarkType = in.mouthMarkType;
    m_nSpare3 = in.spare3;
    m_nMouthMarkDistance = in.mouthMarkDistance;
    m_nMouthMarkSize = in.mouthMarkSize;
}

// Unlike the tapered dart, this one never asks the piece for its outline: the mouth ends stay
// where the width puts them, and there is neither reordering nor a cut line shape. Missing points
// keep the old shape and return 0.
BOOL CTplPieceDiamondDart::Recompute(int size) {
    std::vector<CPoint> at;
    const int ok = m_frame.Positions(size, at);
    if (ok) {
        // Each width square to the line from its centre to the apex.
        CPoint l1;
        CPoint l2;
        CPoint b1;
        CPoint b2;
        // A mouth width of 60 puts l1 and l2 30 to either side of the mouth centre.
        MouthEnds(at[0], at[2], m_frame.formulas[0].Evaluate(size), l1, l2);
        // The bend is squared to its own line to the apex, so it is parallel to the mouth only
        // when the three points lie on one line.
        MouthEnds(at[1], at[2], m_frame.formulas[1].Evaluate(size), b1, b2);
        // The last argument is the cap point. With no outline to reach, the mouth centre stands in
        // for it.
        KeepShape(m_aShapes, size, CTplQuadDartShape(at[0], at[1], at[2], l1, b1, l2, b2, at[0]));
    }
    CTplPieceItem::Recompute(size);
    return ok;
}

// The cap is not listed, since it equals MouthPoint; the ring passes through MouthPoint in its
// place.
BOOL CTplPieceDiamondDart::HitTest(int x, int y, double tolerance, double* distance) {
    CTplQuadDartShape s;
    if (!GetShape(StyleBaseSize(*this), s)) return 0;
    return HitKeysOrInside(x, y, tolerance, distance,
                           {s.LegEnd1, s.Bend1, s.LegEnd2, s.Bend2, s.MouthPoint, s.BendPoint, s.Apex},
                           {s.LegEnd1, s.MouthPoint, s.LegEnd2, s.Bend2, s.Apex, s.Bend1});
}

namespace {

// The open path of the legs, then (mode 0) the apex mark and the marks an
// inset in from both ends of the mouth and of the bend line.
template <class Device>
void DrawDiamond(const CTplPieceDiamondDart& dart, const CTplQuadDartShape& s, Device* device,
                 const CViewTransform& view) {
    if (!device) return;
    Polyline(device, view, {s.LegEnd1, s.Bend1, s.Apex, s.Bend2, s.LegEnd2});
    // The diamond has no centre line, so mode 2 ends here just like mode 1.
    if (dart.m_nApexMarkMode != 0) return;
    const auto towards = CTaperedFigures::Towards;
    const int inset = dart.m_nBendMarkInset;
    DartDrill(device, view, towards(s.Apex, s.MouthPoint, dart.m_nApexMarkDistance), dart.m_nApexMarkType,
              dart.m_nApexMarkSize);
    DartDrill(device, view, towards(s.LegEnd1, s.LegEnd2, inset), dart.m_nMouthMarkType, dart.m_nMouthMarkSize);
    DartDrill(device, view, towards(s.LegEnd2, s.LegEnd1, inset), dart.m_nMouthMarkType, dart.m_nMouthMarkSize);
    DartDrill(device, view, towards(s.Bend1, s.Bend2, inset), dart.m_nBendMarkType, dart.m_nBendMarkSize);
    DartDrill(device, view, towards(s.Bend2, s.Bend1, inset), dart.m_nBendMarkType, dart.m_nBendMarkSize);
}

// Written by Store and StoreShape and read back by Load, so all thirteen fields must keep their
// places on both sides.
void StoreDiamondMarks(CArchive& ar, const CTplPieceDiamondDart& d) {
    ar << d.m_nApexMarkMode << d.m_nApexMarkType << d.m_nSpare1 << d.m_nApexMarkDistance << d.m_nApexMarkSize
       << d.m_nBendMarkType << d.m_nSpare2 << d.m_nBendMarkInset << d.m_nBendMarkSize << d.m_nMouthMarkType
       << d.m_nSpare3 << d.m_nMouthMarkDistance << d.m_nMouthMarkSize;
}

}  // namespace

void CTplPieceDiamondDart::DrawShape(const CTplQuadDartShape& s, CDC* dc, const CViewTransform& view) const {
    DrawDiamond(*this, s, dc, view);
}

void CTplPieceDiamondDart::PlotShape(const CTplQuadDartShape& s, CPlotJob* job, const CViewTransform& view) const {
    DrawDiamond(*this, s, job, view);
}

BOOL CTplPieceDiamondDart::Load(CArchive& ar) {
    m_frame.Load(ar, GetStyle());
    ar >> m_nApexMarkMode >> m_nApexMarkType >> m_nSpare1 >> m_nApexMarkDistance >> m_nApexMarkSize >>
        m_nBendMarkType >> m_nSpare2 >> m_nBendMarkInset >> m_nBendMarkSize >> m_nMouthMarkType >> m_nSpare3 >>
        m_nMouthMarkDistance >> m_nMouthMarkSize;
    // Modes 1 and 2 look the same on this dart, so the change does not alter the drawing.
    if (m_nApexMarkMode == 2) m_nApexMarkMode = 1;
    MarkDirty(-1);
    return 1;
}

BOOL CTplPieceDiamondDart::Store(CArchive& ar) {
    ar << static_cast<int>(kDart) << GetSubKind();
    m_frame.Store(ar, GetStyle());
    StoreDiamondMarks(ar, *this);
    return 1;
}

// Writes the finished points of one size in place of the frame, in the same five-point order as
// the tapered dart. Load expects the form written by Store and cannot read this one.
BOOL CTplPieceDiamondDart::StoreShape(int size, CArchive& ar) {
    CTplQuadDartShape s;
    GetShape(size, s);
    ar << static_cast<int>(kDart) << GetSubKind();
    for (const CPoint& p : {s.LegEnd1, s.Bend1, s.Apex, s.Bend2, s.LegEnd2}) StorePoint(ar, p);
    StoreDiamondMarks(ar, *this);
    return 1;
}

void CTplPieceDiamondDart::CopyFrom(const CTplPieceItem& other) { CopyFramed(*this, other); }

// Uses the base size, with the mouth left open between the last point and the first.
int CTplPieceDiamondDart::GetOutlineVertices(double, double, int& typeCode, CVertexList& out) {
    out.RemoveAll();
    CTplQuadDartShape s;
    GetShape(StyleBaseSize(*this), s);
    typeCode = 9;
    for (const CPoint& p : {s.LegEnd1, s.Bend1, s.Apex, s.Bend2, s.LegEnd2}) out.AddTail(COutlineVertex(p.x, p.y, 0));
    return 1;
}
