/*
 * Computes, hit-tests, draws and records three darts with a waist: one on the outline, a diamond
 * inside the piece and an inner one with a tip at either end. Recompute reads three reference
 * points, sets side points across the dart's line by formula widths and passes the shape to
 * EndRecompute. The other methods read it back through GetShape. The outline dart also fits its
 * mouth to a local copy of the border and can splice itself into the border it is given; the inner
 * two ignore the border.
 */
#include "legacy/items/OldPieceTaperedDarts.h"

#include "legacy/pieces/OldPiece.h"
#include "legacy/style/OldStyle.h"

#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"

#include <typeinfo>
#include <utility>

// ---- What both share.

int COldQuadDart::GetOutline(int size, double, int& typeCode, CVertexList& out) {
    out.RemoveAll();
    typeCode = 9;
    COldQuadDartShape s;
    GetShape(size, s);
    // The points run down one leg and up the other as an open path; the mouth side is not
    // recorded.
    for (const CPoint& p : {s.LegEnd1, s.Bend1, s.Apex, s.Bend2, s.LegEnd2}) {
        COutlineVertex v(p.x, p.y, 0);
        v.reserved = GetId();
        out.AddTail(v);
    }
    return 1;
}

namespace {

// The corners a width apart across the line from the base point to the tip;
// both on the base point when the two coincide (the width is then not asked).
void SideCorners(CPoint base, CPoint tip, const COldFormula& width, int size, CPoint& first, CPoint& second) {
    if (base == tip) {
        first = second = base;
        return;
    }
    // With the base at (0,0), the tip at (0,100) and a width of 20, the corners lie 20 apart on
    // the line y = 0.
    MouthEnds(base, tip, width.Evaluate(size), first, second);
}

}  // namespace

// ---- The tapered dart on the outline.

COldPieceTaperedDart::COldPieceTaperedDart(COldPiece* piece)
    : COldQuadDart(piece, kTapered, 15, 1), m_aOuterShapes(static_cast<std::size_t>(GetSizeSlots())) {}

// The outer array and the base's sizes must grow at the same index, or the shapes after it would
// belong to the wrong size. RemoveSize keeps the same rule.
void COldPieceTaperedDart::InsertSize(int index) {
    OldInsertAt(m_aOuterShapes, index, COldQuadDartShape());
    COldQuadDart::InsertSize(index);
}

void COldPieceTaperedDart::RemoveSize(int index) {
    OldRemoveAt(m_aOuterShapes, index);
    COldQuadDart::RemoveSize(index);
}

int COldPieceTaperedDart::Recompute(int size) {
    std::vector<CPoint> at;
    int ok = BeginRecompute(size, at);
    if (ok < 0) return 0;
    CPointList border;
    if (const COldPiece* piece = GetPiece()) piece->GetBorderPolyline(size, border);
    // Without a border the side corners stay where the widths put them.
    if (border.GetCount() < 3) ok = 0;
    const CPoint mouth = at[0];
    const CPoint waist = at[1];
    const CPoint tip = at[2];
    const int scale = GetStyle() ? GetStyle()->GetScale() : 100;
    CPoint k1;
    CPoint k2;
    SideCorners(mouth, tip, m_frame.formulas[0], size, k1, k2);
    // With the mouth on the tip there is no leg direction to follow, so the corners stay together
    // and go straight to the snapping below.
    if (mouth != tip && ok) {
        // The mouth corners go onto the border along the legs from the tip.
        CPointList closed(border);
        // Closing the copy lets a leg meet the edge between last and first point; the original
        // list stays open for the snapping.
        closed.AddTail(CPoint(closed.GetHead()));
        MoveOntoClosed(tip, k1, closed, ok);
        MoveOntoClosed(tip, k2, closed, ok);
    }
    CPoint v1;
    CPoint v2;
    SideCorners(waist, tip, m_frame.formulas[1], size, v1, v2);
    // Without a border the fold point stays on the mouth reference.
    CPoint fold = mouth;
    // This asks for a border, not for ok: after a failed position or a leg that missed, the
    // corners are still snapped and ordered, while the shape keeps its failed flag.
    if (border.GetCount() >= 3) {
        SnapIntoOutline(border, k1);
        SnapIntoOutline(border, k2);
        // The mouth is the shorter part of the border between the corners.
        if (ForwardRunLonger(scale, border, k1, k2, false)) {
            std::swap(k1, k2);
            // The waist corners change places together with the mouth corners. Otherwise a leg
            // would start on one side and bend on the other.
            std::swap(v1, v2);
        }
        fold = CapOnCentreLine(border, scale, GetFoldSide(), mouth, tip, k1, v1, k2, v2);
    }
    return EndRecompute(size, COldQuadDartShape(mouth, waist, tip, k1, v1, k2, v2, fold), ok);
}

int COldPieceTaperedDart::HitTest(CPoint p, double tolerance, double* distance) {
    // Hits are tested on the style's base size alone, so without a style nothing can be hit.
    const COldStyle* style = GetStyle();
    COldQuadDartShape s;
    if (!style || !GetShape(style->GetBaseSizeIndex(), s)) return 0;
    // The first list holds the points that can be hit themselves, the second the closed ring for
    // the inside test. The ring must keep its order round the dart, or its edges would cross.
    return HitKeysOrInside(p.x, p.y, tolerance, distance,
                           {s.MouthPoint, s.BendPoint, s.Apex, s.LegEnd1, s.Bend1, s.LegEnd2, s.Bend2, s.CapPoint},
                           {s.LegEnd1, s.CapPoint, s.LegEnd2, s.Bend2, s.Apex, s.Bend1});
}

void COldPieceTaperedDart::GetDartPoints(int size, CPointList& out) {
    out.RemoveAll();
    COldQuadDartShape s;
    if (!GetShape(size, s)) return;
    for (const CPoint& p : {s.LegEnd1, s.CapPoint, s.LegEnd2, s.Bend2, s.Apex, s.Bend1}) out.AddTail(p);
}

void COldPieceTaperedDart::FoldIntoBorder(int size, CPointList& border) {
    COldQuadDartShape s;
    // Just the mouth is spliced in; waist and apex do not alter the border. With no shape the
    // border stays as it was given.
    if (GetShape(size, s))
        SpliceMouth(GetStyle() ? GetStyle()->GetScale() : 100, border, s.LegEnd1, s.CapPoint, s.LegEnd2);
}

// ---- The diamond dart inside the piece.

int COldPieceDiamondDart::Recompute(int size) {
    std::vector<CPoint> at;
    const int ok = BeginRecompute(size, at);
    if (ok < 0) return 0;
    const CPoint end = at[0];
    const CPoint waist = at[1];
    const CPoint tip = at[2];
    CPoint e1;
    CPoint e2;
    CPoint w1;
    CPoint w2;
    SideCorners(end, tip, m_frame.formulas[0], size, e1, e2);
    // Both widths are set across a line to the same tip, from the end and from the waist. If the
    // waist lies off the line from end to tip, the two pairs are therefore not parallel.
    SideCorners(waist, tip, m_frame.formulas[1], size, w1, w2);
    // The end point also fills the cap's place, as this dart has no border to fold against.
    return EndRecompute(size, COldQuadDartShape(end, waist, tip, e1, w1, e2, w2, end), ok);
}

int COldPieceDiamondDart::HitTest(CPoint p, double tolerance, double* distance) {
    const COldStyle* style = GetStyle();
    COldQuadDartShape s;
    if (!style || !GetShape(style->GetBaseSizeIndex(), s)) return 0;
    // The cap is left out of the key points because it equals the mouth point, which takes its
    // place in the ring.
    return HitKeysOrInside(p.x, p.y, tolerance, distance,
                           {s.MouthPoint, s.BendPoint, s.Apex, s.LegEnd1, s.Bend1, s.LegEnd2, s.Bend2},
                           {s.LegEnd1, s.MouthPoint, s.LegEnd2, s.Bend2, s.Apex, s.Bend1});
}

namespace {

// Values: mode; tip kind, value, distance, size; waist ...; end ...
template <class Device>
void DiamondStrokes(Device* device, const CViewTransform& view, const COldQuadDartShape& s, const std::vector<int>& v) {
    // The marks read up to index 12, so in mode 0 the list must hold at least thirteen values.
    if (!device) return;
    bool first = true;
    for (const CPoint& p : {s.LegEnd1, s.Bend1, s.Apex, s.Bend2, s.LegEnd2}) {
        const CPoint q = view.ModelToScreen(p);
        if (first) device->MoveTo(q.x, q.y);
        else device->LineTo(q.x, q.y);
        first = false;
    }
    // Any nonzero mode draws the outline without marks.
    if (v[0] != 0) return;
    OldDartMark(device, view, OldTowards(s.Apex, s.MouthPoint, v[3]), v[1], v[4]);
    // Paired marks move towards each other. Leg ends at (0,0) and (40,0) with a distance of 5 put
    // them at (5,0) and (35,0).
    OldDartMark(device, view, OldTowards(s.LegEnd1, s.LegEnd2, v[11]), v[9], v[12]);
    OldDartMark(device, view, OldTowards(s.LegEnd2, s.LegEnd1, v[11]), v[9], v[12]);
    OldDartMark(device, view, OldTowards(s.Bend1, s.Bend2, v[7]), v[5], v[8]);
    OldDartMark(device, view, OldTowards(s.Bend2, s.Bend1, v[7]), v[5], v[8]);
}

}  // namespace

void COldPieceDiamondDart::Draw(int size, CDC* dc, const CViewTransform& view) {
    COldQuadDartShape s;
    if (GetShape(size, s)) DiamondStrokes(dc, view, s, m_values);
}

void COldPieceDiamondDart::Plot(int size, CPlotJob* job, const CViewTransform& view) {
    COldQuadDartShape s;
    if (GetShape(size, s)) DiamondStrokes(job, view, s, m_values);
}

void COldPieceDiamondDart::DrawRotated(int size, CDC* dc, const CViewTransform& view) {
    COldQuadDartShape s;
    if (!GetShape(size, s)) return;
    // The turn is applied to the local copy, so later requests still get model coordinates. The
    // cap point is not turned, since the strokes do not read it.
    if (const COldPiece* piece = GetPiece())
        for (CPoint* p : {&s.MouthPoint, &s.BendPoint, &s.Apex, &s.LegEnd1, &s.Bend1, &s.LegEnd2, &s.Bend2})
            *p = piece->TurnIntoPlacement(*p);
    DiamondStrokes(dc, view, s, m_values);
}

// ---- The inner tapered dart.

int COldPieceInnerTaperedDart::Recompute(int size) {
    std::vector<CPoint> at;
    const int ok = BeginRecompute(size, at);
    if (ok < 0) return 0;
    const CPoint p = at[0];
    const CPoint g = at[1];
    const CPoint q = at[2];
    // If no waist can be found, both side points stay on the guide point.
    CPoint a = g;
    CPoint b = g;
    // The waist is kept in double until the side points are set, so it is not rounded twice; it is
    // rounded by itself just in the fallback.
    double x = 0.0;
    double y = 0.0;
    // A guide point on the second tip puts the waist there with no way to
    // stand across: both side points sit on the waist.
    if (InnerTaperedWaist(p, g, q, x, y) && !SidesTowards(x, y, q, m_frame.formulas[0].Evaluate(size), a, b))
        a = b = CPoint(RoundClamp(x), RoundClamp(y));
    return EndRecompute(size, COldInnerTaperedDartShape(p.x, p.y, g.x, g.y, q.x, q.y, a.x, a.y, b.x, b.y), ok);
}

int COldPieceInnerTaperedDart::HitTest(CPoint p, double tolerance, double* distance) {
    const COldStyle* style = GetStyle();
    COldInnerTaperedDartShape s;
    if (!style || !GetShape(style->GetBaseSizeIndex(), s)) return 0;
    // The ring alternates sides and tips, which makes a four-cornered figure. The guide point can
    // be hit but is not a corner of it.
    return HitKeysOrInside(p.x, p.y, tolerance, distance, {s.Tip1, s.Guide, s.Tip2, s.Side1, s.Side2},
                           {s.Side1, s.Tip1, s.Side2, s.Tip2});
}

namespace {

// Values: mode; tip kind, value, distance, size; side kind, value, distance, size.
template <class Device>
void InnerTaperedStrokes(Device* device, const CViewTransform& view, const COldInnerTaperedDartShape& s,
                         const std::vector<int>& v) {
    // Mode 0 reads up to index 8, so nine values are needed.
    if (!device) return;
    const CPoint t1 = view.ModelToScreen(s.Tip1);
    const CPoint t2 = view.ModelToScreen(s.Tip2);
    // Either side is its own stroke from the first tip to the second, so the pen returns to the
    // first tip in between.
    for (const CPoint& side : {s.Side1, s.Side2}) {
        const CPoint q = view.ModelToScreen(side);
        device->MoveTo(t1.x, t1.y);
        device->LineTo(q.x, q.y);
        device->LineTo(t2.x, t2.y);
    }
    // The centre line, its end pixel set.
    device->MoveTo(t1.x, t1.y);
    device->LineTo(t2.x, t2.y);
    // A GDI line stops short of its last point, so one more unit is drawn to set it. Adding in
    // double and clamping keeps the largest coordinate from overflowing.
    device->LineTo(t2.x, RoundClamp(static_cast<double>(t2.y) + 1.0));
    if (v[0] == 0) {
        // The tips share one mark kind, distance and size, and so do the sides; the marks of a
        // pair move towards each other.
        OldDartMark(device, view, OldTowards(s.Tip2, s.Tip1, v[3]), v[1], v[4]);
        OldDartMark(device, view, OldTowards(s.Tip1, s.Tip2, v[3]), v[1], v[4]);
        OldDartMark(device, view, OldTowards(s.Side1, s.Side2, v[7]), v[5], v[8]);
        OldDartMark(device, view, OldTowards(s.Side2, s.Side1, v[7]), v[5], v[8]);
    } else if (v[0] == 2) {
        const CPoint b = view.ModelToScreen(s.Side2);
        device->MoveTo(b.x, b.y);
        device->LineTo(t2.x, t2.y);
    }
}

}  // namespace

void COldPieceInnerTaperedDart::Draw(int size, CDC* dc, const CViewTransform& view) {
    COldInnerTaperedDartShape s;
    if (GetShape(size, s)) InnerTaperedStrokes(dc, view, s, m_values);
}

void COldPieceInnerTaperedDart::Plot(int size, CPlotJob* job, const CViewTransform& view) {
    COldInnerTaperedDartShape s;
    if (GetShape(size, s)) InnerTaperedStrokes(job, view, s, m_values);
}

void COldPieceInnerTaperedDart::DrawRotated(int size, CDC* dc, const CViewTransform& view) {
    COldInnerTaperedDartShape s;
    if (!GetShape(size, s)) return;
    if (const COldPiece* piece = GetPiece())
        for (CPoint* p : {&s.Tip1, &s.Guide, &s.Tip2, &s.Side1, &s.Side2}) *p = piece->TurnIntoPlacement(*p);
    InnerTaperedStrokes(dc, view, s, m_values);
}

int COldPieceInnerTaperedDart::GetOutline(int size, double, int& typeCode, CVertexList& out) {
    out.RemoveAll();
    typeCode = 29;
    COldInnerTaperedDartShape s;
    GetShape(size, s);
    // Mode 0 adds 256 to the tag of the two value records, 105 + 256 = 361.
    const int markTag = m_values[0] == 0 ? 361 : 105;
    // Seven records in fixed order: the ring of tips and sides, the guide point, then distance and
    // size of the tip marks and of the side marks in the coordinate slots. The first four tags
    // rise by 256, and the guide's is 5 * 256 + 2 = 1282.
    const COutlineVertex records[7] = {{s.Tip1.x, s.Tip1.y, 256},  {s.Side1.x, s.Side1.y, 512},
                                       {s.Tip2.x, s.Tip2.y, 768},  {s.Side2.x, s.Side2.y, 1024},
                                       {s.Guide.x, s.Guide.y, 1282}, {m_values[3], m_values[4], markTag},
                                       {m_values[7], m_values[8], markTag}};
    // Taken by value because the table is const and the id has to be filled in before the record
    // is added.
    for (COutlineVertex r : records) {
        r.reserved = GetId();
        out.AddTail(r);
    }
    return 1;
}
