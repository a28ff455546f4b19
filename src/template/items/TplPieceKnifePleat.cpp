/*
 * Computes, draws, plots, stores and folds the pleats laid between two drafting points, knife and
 * box alike. Reading the shape of a dirty size starts Recompute, which lays the lines from two
 * points and two widths, brings their ends onto the seam outline and then carries them on to the
 * cut outline. Seam and cut shapes are kept per size in two arrays, from which drawing, folding,
 * hit testing and storing read. A failed calculation still leaves a shape, its lines collapsed
 * onto the two points. The variants differ in how the lines are laid and whether the pleat opens
 * at B.
 */
#include "template/items/TplPieceKnifePleat.h"

#include "template/TplSettings.h"
#include "template/TplStyle.h"
#include "template/items/TplItemPoints.h"
#include "template/items/TplItemShapes.h"
#include "template/items/TplPieceVDarts.h"
#include "template/pieces/TplLineCrossings.h"
#include "template/pieces/TplPiece.h"
#include "template/points/TplPoint.h"

#include "geometry/Placement.h"
#include "geometry/PleatLines.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"

#include <cfloat>
#include <cmath>
#include <utility>

namespace {

// These number the points both in the working arrays and in the stored shape: even numbers lie on
// the A side, odd ones on the B side. A new order here would change the meaning of each read by
// index.
enum { kA, kB, kA1, kB1, kA2, kB2, kMA, kMB };

// Point i goes to xy[2i] and xy[2i + 1], so kA2, which is 4, lands in xy[8] and xy[9]. PointsOf
// undoes this.
CTplPleatShape ShapeOf(const CPoint (&p)[8]) {
    int xy[16];
    for (int i = 0; i < 8; ++i) {
        xy[2 * i] = p[i].x;
        xy[2 * i + 1] = p[i].y;
    }
    return CTplPleatShape(xy);
}

void PointsOf(const CTplPleatShape& s, CPoint (&p)[8]) {
    for (int i = 0; i < 8; ++i) p[i] = s.GetPoint(i);
}

// Both ends of the pair onto the closed outline along their line, each to the
// crossing nearest to it, looked up from the pair as it was.
void PairOntoOutline(CPoint& x, CPoint& y, const CTplLineCrossings& outline, int& ok) {
    // A line that does not cross the outline leaves both points and ok as they were. With ok
    // already 0 nothing moves either.
    CPointList crossings;
    if (outline.CrossLine(y.x, y.y, x.x, x.y, crossings) < 1 || crossings.IsEmpty()) return;
    // The copies keep both searches on the original line: x may have moved by the time y is looked
    // up, and y must still be sought from where x was.
    const CPoint x0 = x;
    const CPoint y0 = y;
    CPoint found;
    if (ok) {
        ok = NearestPointTowards(y0.x, y0.y, x0.x, x0.y, crossings, found) ? 1 : 0;
        if (ok) x = found;
    }
    if (ok) {
        ok = NearestPointTowards(x0.x, x0.y, y0.x, y0.y, crossings, found) ? 1 : 0;
        if (ok) y = found;
    }
}

// With move false the point a is ignored and the stroke goes on from where the last one ended,
// which is how a profile of several points becomes one run.
void Line(CDC* dc, CPoint a, CPoint b, bool move) {
    if (move) {
        dc->MoveTo(a.x, a.y);
    }
    dc->LineTo(b.x, b.y);
}
// The CDC and CPlotJob overloads of Line and Notch let the output templates further down be
// written once for both devices.
void Line(CPlotJob* job, CPoint a, CPoint b, bool move) {
    if (move) {
        job->MoveTo(a.x, a.y);
    }
    job->LineTo(b.x, b.y);
}
void Notch(CDC* dc, const CViewTransform& view, CPoint p, CPoint q, int type, int width) {
    CTplPiecePleat::DrawNotch(dc, view, p, q, type, width);
}
void Notch(CPlotJob* job, const CViewTransform& view, CPoint p, CPoint q, int type, int width) {
    CTplPiecePleat::PlotNotch(job, view, p, q, type, width);
}

// The end of a notch at P pointing towards Q, the depth long; P for no direction.
CPoint NotchEnd(CPoint p, CPoint q, int depth) {
    // For P (0, 0), Q (30, 40) and depth 10 the length is 50 and the end is (6, 8). The depth is
    // not limited by the distance, so a notch deeper than 50 here would reach beyond Q.
    const double dx = static_cast<double>(q.x) - p.x;
    const double dy = static_cast<double>(q.y) - p.y;
    const double length = std::hypot(dx, dy);
    if (!(length > DBL_MIN)) return p;
    return CPoint(RoundClamp(p.x + static_cast<double>(RoundClamp(depth * dx / length))),
                  RoundClamp(p.y + static_cast<double>(RoundClamp(depth * dy / length))));
}

// The opening ends A1 and A2 snapped into the (closed) outline, its closing
// point dropped, and the lines exchanged whole so that the shorter
// counter-clockwise run from A1 to A2 is the opening.
void OpeningAtA(int scale, CPointList& outline, CPoint (&p)[8]) {
    // The outline must come in closed, as LaidLines leaves it: the tail taken off is the repeated
    // head, and on an open outline a real corner would go instead. It stays open afterwards.
    outline.RemoveTail();
    SnapIntoOutline(outline, p[kA1]);
    SnapIntoOutline(outline, p[kA2]);
    // Both ends of a line change places together; exchanging the A ends alone would make the two
    // lines cross.
    if (CcwRunLonger(scale, outline, p[kA1], p[kA2])) {
        std::swap(p[kA1], p[kA2]);
        std::swap(p[kB1], p[kB2]);
    }
}

// The outer outline of a size, closed; ok 0 when it has under three points.
void ClosedOuter(CTplPiece& piece, int size, CPointList& outer, int& ok) {
    // ok is lowered here but never raised, so an earlier failure survives the call. The closing
    // point is added even to an outline that is too short.
    piece.GetOuterPolyline(size, outer);
    if (outer.GetCount() < 3) ok = 0;
    outer.AddTail(CPoint(outer.IsEmpty() ? CPoint() : outer.GetHead()));
}


// Without a style the answers are base size 0, scale 100 and no sizes. The shape arrays made from
// that count are empty, and GetShape then answers 0.
int BaseSizeOf(const CTplPieceItem& item) { return item.GetStyle() ? item.GetStyle()->GetBaseSizeIndex() : 0; }
int ScaleOf(const CTplPieceItem& item) { return item.GetStyle() ? item.GetStyle()->GetScale() : 100; }
int SizeCountOf(const CTplPieceItem& item) { return item.GetStyle() ? item.GetStyle()->GetSizeCount() : 0; }

}  // namespace

// ---- Between two points ----------------------------------------------------------

template <class Shape>
CTplPleatBetweenPoints<Shape>::CTplPleatBetweenPoints(CTplPiece* piece, int subKind)
    : CTplFramedItem(piece, subKind, 2, 2) {
    // Both arrays run index for index with the sizes of the style. The two points and two formulas
    // asked of the frame are the ones read as [0] and [1] from here on.
    m_aShapes.resize(static_cast<std::size_t>(SizeCountOf(*this)));
    m_aOuterShapes.resize(static_cast<std::size_t>(SizeCountOf(*this)));
    MarkDirty(-1);
}

// The points go out as plain pointers to points of this item's style. An item of another style has
// to map them, as CopyFrom does.
template <class Shape>
void CTplPleatBetweenPoints<Shape>::GetParams(CParams& out) const {
    out.pointA = m_frame.points[0];
    out.pointB = m_frame.points[1];
    out.widthA = m_frame.formulas[0];
    out.widthB = m_frame.formulas[1];
    out.foldSide = m_nFoldSide;
    out.notchCode = m_nNotchCode;
    out.spareValue = m_nSpareValue;
    out.notchType = m_nNotchType;
    out.notchDepth = m_nNotchDepth;
    out.notchWidth = m_nNotchWidth;
}

// Shapes already held survive the resize but are not relied on: every size is marked dirty, so the
// next reading works its shape out anew from the parameters set here.
template <class Shape>
void CTplPleatBetweenPoints<Shape>::SetParams(const CParams& in) {
    m_frame.points[0] = in.pointA;
    m_frame.points[1] = in.pointB;
    m_frame.formulas[0] = in.widthA;
    m_frame.formulas[1] = in.widthB;
    m_nFoldSide = in.foldSide;
    m_nNotchCode = in.notchCode;
    m_nSpareValue = in.spareValue;
    m_nNotchType = in.notchType;
    m_nNotchDepth = in.notchDepth;
    m_nNotchWidth = in.notchWidth;
    m_aShapes.resize(static_cast<std::size_t>(SizeCountOf(*this)));
    m_aOuterShapes.resize(static_cast<std::size_t>(SizeCountOf(*this)));
    MarkDirty(-1);
}

// The reading may change the item: a dirty size is recomputed first, which fills the seam and the
// cut array together.
template <class Shape>
BOOL CTplPleatBetweenPoints<Shape>::GetShape(int size, Shape& out) {
    return ShapeOfSize(*this, m_aShapes, size, out);
}

// Answers 0 when the piece has no cut outline, and callers take that as the sign to do without or
// to use the seam shape. The test is needed because Recompute does not write the cut array in that
// case, so a slot could hold an old or blank shape.
template <class Shape>
BOOL CTplPleatBetweenPoints<Shape>::GetOuterShape(int size, Shape& out) {
    if (!GetPiece() || !GetPiece()->HasOuterOutline()) return 0;
    return ShapeOfSize(*this, m_aOuterShapes, size, out);
}

// Both arrays must shift at the same index as the sizes of the base; otherwise a size would read
// its neighbour's shape.
template <class Shape>
void CTplPleatBetweenPoints<Shape>::InsertSize(int index) {
    InsertShapeAt(m_aShapes, index);
    InsertShapeAt(m_aOuterShapes, index);
    CTplPieceItem::InsertSize(index);
}

// An index outside the arrays removes no shape, whereas InsertSize clamps such an index to the
// nearest end.
template <class Shape>
void CTplPleatBetweenPoints<Shape>::RemoveSize(int index) {
    RemoveShapeAt(m_aShapes, index);
    RemoveShapeAt(m_aOuterShapes, index);
    CTplPieceItem::RemoveSize(index);
}

template <class Shape>
CRect CTplPleatBetweenPoints<Shape>::GetBounds(int size) {
    return SeamAndCutBounds<Shape>(*this, size);
}

// The centre is rounded once, before either shape is turned, so that both turn about the same
// whole-unit point. Without any shape the result is the empty rectangle.
template <class Shape>
CRect CTplPleatBetweenPoints<Shape>::GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) {
    CRect r(0, 0, 0, 0);
    Shape s;
    const int x = RoundClamp(cx);
    const int y = RoundClamp(cy);
    if (GetShape(size, s)) r = s.GetRotatedBounds(x, y, sine, cosine);
    if (GetOuterShape(size, s)) r.UnionRect(CRect(r), s.GetRotatedBounds(x, y, sine, cosine));
    return r;
}

// Reads in the order in which Store writes, but starts after the kind and sub-kind, so the archive
// must already stand behind those two. A field added to one method has to be added at the same
// place in the other. Shapes are not in the archive; marking all sizes dirty has them worked out
// again.
template <class Shape>
BOOL CTplPleatBetweenPoints<Shape>::Load(CArchive& ar) {
    m_frame.Load(ar, GetStyle());
    ar >> m_nFoldSide >> m_nNotchCode >> m_nSpareValue >> m_nNotchType >> m_nNotchDepth >> m_nNotchWidth;
    MarkDirty(-1);
    return 1;
}

template <class Shape>
BOOL CTplPleatBetweenPoints<Shape>::Store(CArchive& ar) {
    ar << static_cast<int>(kPleat) << GetSubKind();
    m_frame.Store(ar, GetStyle());
    ar << m_nFoldSide << m_nNotchCode << m_nSpareValue << m_nNotchType << m_nNotchDepth << m_nNotchWidth;
    return 1;
}

template <class Shape>
void CTplPleatBetweenPoints<Shape>::CopyFrom(const CTplPieceItem& other) {
    const auto* o = dynamic_cast<const CTplPleatBetweenPoints<Shape>*>(&other);
    // The cast alone cannot tell the knife pleats 1, 2, 4 and 8 apart, as they share one template
    // instance. Comparing the sub-kinds does, and a mismatch copies nothing.
    if (!o || o->GetSubKind() != GetSubKind()) return;
    CParams p;
    o->GetParams(p);
    // SetParams takes over the other item's point pointers unchanged, and the frame copy then
    // replaces them by the points at the same index in this style. In the opposite order the
    // mapped points would be overwritten by foreign ones.
    SetParams(p);
    m_frame.CopyFrom(o->m_frame, o->GetStyle(), GetStyle());
}

// The flag outer picks the array and splice the profile, three points for a knife pleat or five
// for a box pleat. If there is no shape, the outline is left as it came.
template <class Shape>
void CTplPleatBetweenPoints<Shape>::FoldShapeInto(int size, bool outer, bool opensAtB, CPointList& outline,
                                                  CSplice splice) {
    Shape s;
    if (outer ? GetOuterShape(size, s) : GetShape(size, s)) splice(s, ScaleOf(*this), opensAtB, outline);
}

// The order of the entries becomes the order of the vertices, each entry pairing a point index
// with its tag. The shape is that of the base size on the seam line, and the answer is 1 in every
// case.
template <class Shape>
int CTplPleatBetweenPoints<Shape>::ShapeVertices(std::initializer_list<std::pair<int, int>> entries, int& typeCode,
                                                 CVertexList& out) {
    out.RemoveAll();
    typeCode = 7;
    Shape s;
    GetShape(BaseSizeOf(*this), s);
    for (const auto& [i, tag] : entries) out.AddTail(COutlineVertex(s.GetPoint(i).x, s.GetPoint(i).y, tag));
    return 1;
}

// The member bodies stand in this source file, so other sources can link just the shapes
// instantiated here. A further shape type needs a line of its own.
template class CTplPleatBetweenPoints<CTplPleatShape>;
template class CTplPleatBetweenPoints<CTplBoxPleatShape>;

// ---- Knife pleat ------------------------------------------------------------------

CTplPieceKnifePleat1::CTplPieceKnifePleat1(CTplPiece* piece) : CTplKnifePleat(piece, 1) {}

// This pleat keeps the default LayLines, so its lines come from PleatLinesCentred.
BOOL CTplPieceKnifePleat1::Recompute(int size) { return RecomputeOpenAtBothEnds(size); }

// ---- Knife pleat by a line that stays ----------------------------------------------

CTplPieceKnifePleat4::CTplPieceKnifePleat4(CTplPiece* piece) : CTplKnifePleat(piece, 4) {}

// The steps are those of sub-kind 1. The difference lies in LayLines below, which LaidLines calls
// for the positions of the two lines.
BOOL CTplPieceKnifePleat4::Recompute(int size) { return RecomputeOpenAtBothEnds(size); }

int CTplPieceKnifePleat4::LayLines(CPoint (&p)[8], int wa, int wb) const { return PleatLinesByStayingLine(p, wa, wb); }

// ---- Knife pleat by a line that stays, ending inside ---------------------------------

CTplPieceKnifePleat8::CTplPieceKnifePleat8(CTplPiece* piece) : CTplKnifePleat(piece, 8) {}

BOOL CTplPieceKnifePleat8::Recompute(int size) { return RecomputeOpenAtA(size); }

int CTplPieceKnifePleat8::LayLines(CPoint (&p)[8], int wa, int wb) const { return PleatLinesByStayingLine(p, wa, wb); }

void CTplPieceKnifePleat8::FoldIntoBorder(int size, CPointList& outline) {
    // The opening at A is folded first; the chord is then spliced into the outline that results,
    // not into the original one.
    CTplKnifePleat::FoldIntoBorder(size, outline);
    SpliceInnerChord(size, false, outline);
}

void CTplPieceKnifePleat8::FoldIntoOuterBorder(int size, CPointList& outline) {
    CTplKnifePleat::FoldIntoOuterBorder(size, outline);
    SpliceInnerChord(size, true, outline);
}

void CTplPieceKnifePleat8::SpliceInnerChord(int size, bool outer, CPointList& outline) {
    // The chord between the inner ends, where it meets the (cut) outline.
    CTplPleatShape s;
    if (!(outer ? GetOuterShape(size, s) : GetShape(size, s))) return;
    CPointList chord;
    // MB holds the same point as B, because RecomputeOpenAtA sets it so. The chord therefore runs
    // from one inner end through the given inner point to the other.
    for (int i : {static_cast<int>(kB2), static_cast<int>(kMB), static_cast<int>(kB1)}) chord.AddTail(s.GetPoint(i));
    ReplacePolygonSection(ScaleOf(*this), outline, chord);
}


int CTplKnifePleat::LayLines(CPoint (&p)[8], int wa, int wb) const { return PleatLinesCentred(p, wa, wb); }

int CTplKnifePleat::LaidLines(int size, CPointList& outline, CPoint (&p)[8]) const {
    if (CTplPiece* piece = GetPiece()) piece->GetBorderPolyline(size, outline);
    std::vector<CPoint> at;
    const int ok = m_frame.Positions(size, at);
    // A and B are set before the result is tested, since on failure the callers collapse all lines
    // onto these two points.
    p[kA] = at[0];
    p[kB] = at[1];
    if (!ok || !LayLines(p, m_frame.formulas[0].Evaluate(size), m_frame.formulas[1].Evaluate(size))) return 0;
    // Fewer than three points enclose no area; an item without a piece also ends here, its outline
    // being empty. The closing point is added on success alone, which is why OpeningAtA may run
    // only after a result of 1.
    if (outline.GetCount() < 3) return 0;
    outline.AddTail(CPoint(outline.GetHead()));
    return 1;
}

BOOL CTplKnifePleat::RecomputeOpenAtBothEnds(int size) {
    CTplPiece* piece = GetPiece();
    CPointList outline;
    CPoint p[8];
    int ok = LaidLines(size, outline, p);
    if (ok) {
        // The A ends move first, and the B ends are then sought from the A ends where they now
        // lie. ok passes through all four calls and decides between the full shape and the
        // collapsed one.
        MoveOntoOutline(p[kB1], p[kA1], SeamCrossingsOf(piece, size), ok);
        MoveOntoOutline(p[kB2], p[kA2], SeamCrossingsOf(piece, size), ok);
        MoveOntoOutline(p[kA1], p[kB1], SeamCrossingsOf(piece, size), ok);
        MoveOntoOutline(p[kA2], p[kB2], SeamCrossingsOf(piece, size), ok);
    }
    if (ok) {
        OpeningAtA(ScaleOf(*this), outline, p);
        PleatFoldPoints(outline, ScaleOf(*this), m_nFoldSide, p, p[kMA], p[kMB]);
    } else {
        // Each A point falls on A and each B point on B, so what remains is a single line between
        // the two given points, which can still be drawn and hit.
        p[kA1] = p[kA2] = p[kMA] = p[kA];
        p[kB1] = p[kB2] = p[kMB] = p[kB];
    }
    if (size >= 0 && size < static_cast<int>(m_aShapes.size())) m_aShapes[static_cast<std::size_t>(size)] = ShapeOf(p);
    // The seam shape is stored by now, so p can be used again: the cut shape starts from the seam
    // lines and takes their ends to the cut outline, the centre line included. If ok is 0 the
    // pairs stay where they are, and the result is stored all the same.
    if (piece && piece->HasOuterOutline()) {
        CPointList outer;
        ClosedOuter(*piece, size, outer, ok);
        PairOntoOutline(p[kA1], p[kB1], piece->OuterCrossings(size), ok);
        PairOntoOutline(p[kA], p[kB], piece->OuterCrossings(size), ok);
        PairOntoOutline(p[kA2], p[kB2], piece->OuterCrossings(size), ok);
        PleatFoldPoints(outer, ScaleOf(*this), m_nFoldSide, p, p[kMA], p[kMB]);
        if (size >= 0 && size < static_cast<int>(m_aOuterShapes.size()))
            m_aOuterShapes[static_cast<std::size_t>(size)] = ShapeOf(p);
    }
    CTplPieceItem::Recompute(size);
    return ok;
}

BOOL CTplKnifePleat::HitTest(int x, int y, double tolerance, double* distance) {
    CTplPleatShape s;
    if (!GetShape(BaseSizeOf(*this), s)) return 0;
    CPoint p[8];
    PointsOf(s, p);
    // The polygon goes A1, MA, A2 and returns by B2, MB, B1. With the B side listed in the same
    // direction as the A side its edges would cross, and the inside test would cover the wrong
    // area. The seam shape is tested, not the cut one.
    return HitKeysOrInside(x, y, tolerance, distance, {p[kA1], p[kB1], p[kA2], p[kB2], p[kMA], p[kMB], p[kA], p[kB]},
                           {p[kA1], p[kMA], p[kA2], p[kB2], p[kMB], p[kB1]});
}

namespace {

// The lines, marks and notches of a knife pleat, each point turned by the
// placement and taken to the screen.
template <class Device>
struct CKnifeFigures {
    Device* device;
    const CViewTransform& view;
    const CPlacement& placement;
    bool opensAtB;

    // The placement turns model points, so it has to come before the view.
    CPoint S(CPoint p) const { return view.ModelToScreen(placement.Turn(p)); }
    void Lines(const CTplPleatShape& s) const {
        CPoint p[8];
        PointsOf(s, p);
        Line(device, S(p[kA1]), S(p[kMA]), true);
        Line(device, S(p[kMA]), S(p[kA2]), false);
        if (opensAtB) {
            Line(device, S(p[kB1]), S(p[kMB]), true);
            Line(device, S(p[kMB]), S(p[kB2]), false);
        }
        Line(device, S(p[kA1]), S(p[kB1]), true);
        Line(device, S(p[kA2]), S(p[kB2]), true);
    }
    void Marks(const CPointList& start, const CPointList& end) const {
        // Starts and ends are paired by position, and the walk stops with the shorter list.
        POSITION a = start.GetHeadPosition();
        POSITION b = end.GetHeadPosition();
        while (a && b) Line(device, S(start.GetNext(a)), S(end.GetNext(b)), true);
    }
    void Notches(const CTplPleatShape& s, int type, int depth, int width) const {
        CPoint p[8];
        PointsOf(s, p);
        // Both A ends come first, so the break at the first B end leaves two notches on a pleat
        // that ends inside.
        const std::pair<int, int> order[] = {{kA1, kB1}, {kA2, kB2}, {kB1, kA1}, {kB2, kA2}};
        for (const auto& [from, to] : order) {
            if (!opensAtB && (from == kB1 || from == kB2)) break;
            // Base and tip are turned but stay in model units, because Notch is given the view as
            // well. Points taken through S would have the view applied twice.
            const CPoint base = placement.Turn(p[from]);
            const CPoint tip = placement.Turn(NotchEnd(p[from], p[to], depth));
            Notch(device, view, base, tip, type, width);
        }
    }
};

}  // namespace

template <class Device>
void CTplKnifePleat::Output(int size, Device* device, const CViewTransform& view) {
    if (!device) return;
    const CPlacement none;
    const CKnifeFigures<Device> fig{device, view, none, OpensAtB()};
    CTplPleatShape cut;
    const bool outer = GetOuterShape(size, cut) != 0;
    // A pleat open at both ends draws its notches first, one ending inside
    // last.
    if (outer && OpensAtB()) fig.Notches(cut, m_nNotchType, m_nNotchDepth, m_nNotchWidth);
    CTplPleatShape s;
    // GetShape checks the range and refreshes a dirty size; the direct read of m_aShapes below
    // relies on both.
    if (GetShape(size, s)) {
        fig.Lines(s);
        CPointList start;
        CPointList end;
        // The marks come from the cached record, so they stay cached with it.
        GetKnifeMarks(m_aShapes[static_cast<std::size_t>(size)], m_nFoldSide, start, end);
        fig.Marks(start, end);
    }
    if (outer && !OpensAtB()) fig.Notches(cut, m_nNotchType, m_nNotchDepth, m_nNotchWidth);
}

template <class Device>
void CTplKnifePleat::OutputPlaced(int size, Device* device, const CViewTransform& view,
                                  const CPlacement& placement) {
    if (!device) return;
    const CKnifeFigures<Device> fig{device, view, placement, OpensAtB()};
    CTplPiece* piece = GetPiece();
    const bool outer = piece && piece->HasOuterOutline();
    const bool inside = outer && piece->IsOuterOffsetNegative();
    CTplPleatShape drafted;
    if (!GetShape(size, drafted)) return;
    // Starting as a copy of the seam shape, cut holds usable points even when no cut shape is
    // fetched.
    CTplPleatShape cut = drafted;
    if (outer) GetOuterShape(size, cut);
    // Notches go on the outermost line and the pleat lines on the innermost. A cut line outside
    // the seam gets the notches while the seam shape gives the lines; a negative offset reverses
    // this; without a cut line both use the seam shape.
    fig.Notches(outer && !inside ? cut : drafted, TplOuterNotchType(m_nNotchType), m_nNotchDepth, m_nNotchWidth);
    fig.Lines(inside ? cut : drafted);
    CPointList start;
    CPointList end;
    GetKnifeMarks(m_aShapes[static_cast<std::size_t>(size)], m_nFoldSide, start, end);
    fig.Marks(start, end);
}

void CTplKnifePleat::Draw(int size, CDC* dc, const CViewTransform& view) { Output(size, dc, view); }
void CTplKnifePleat::Plot(int size, CPlotJob* job, const CViewTransform& view) { Output(size, job, view); }

void CTplKnifePleat::DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) {
    OutputPlaced(size, dc, view, placement);
}

void CTplKnifePleat::PlotPlacedPleat(int size, CPlotJob* job, const CViewTransform& view,
                                     const CPlacement& placement) {
    OutputPlaced(size, job, view, placement);
}

BOOL CTplKnifePleat::StoreShape(int size, CArchive& ar) {
    CTplPleatShape s;
    if (!GetOuterShape(size, s)) GetShape(size, s);
    // The record says whether the pleat opens at B, as 1 or 2, and not its sub-kind, so a pleat
    // laid by a staying line is written like a centred one. The centre line and the fold points
    // are left out.
    ar << static_cast<int>(kPleat) << (OpensAtB() ? 1 : 2);
    for (int i : {static_cast<int>(kA1), static_cast<int>(kB1), static_cast<int>(kA2), static_cast<int>(kB2)})
        ar << s.GetPoint(i).x << s.GetPoint(i).y;
    ar << m_nNotchCode << m_nSpareValue << m_nNotchType << m_nNotchDepth << m_nNotchWidth;
    return 1;
}

namespace {

// The openings of the pleat spliced into the outline, each over the shorter
// run between its ends.
void FoldOpenings(const CTplPleatShape& s, int scale, bool atB, CPointList& outline) {
    CPoint p[8];
    PointsOf(s, p);
    CPointList a;
    for (CPoint q : {p[kA1], p[kMA], p[kA2]}) a.AddTail(q);
    ReplacePolygonSection(scale, outline, a);
    if (!atB) return;
    // The B side runs from B2 back to B1, so that both runs go round the pleat in the same sense.
    CPointList b;
    for (CPoint q : {p[kB2], p[kMB], p[kB1]}) b.AddTail(q);
    ReplacePolygonSection(scale, outline, b);
}

}  // namespace

void CTplKnifePleat::FoldIntoBorder(int size, CPointList& outline) {
    FoldShapeInto(size, false, OpensAtB(), outline, FoldOpenings);
}

void CTplKnifePleat::FoldIntoOuterBorder(int size, CPointList& outline) {
    FoldShapeInto(size, true, OpensAtB(), outline, FoldOpenings);
}

int CTplKnifePleat::GetOutlineVertices(double, double, int& typeCode, CVertexList& out) {
    return ShapeVertices({{kA1, 0}, {kB1, 4}, {kMA, 1}, {kMB, 4}, {kA2, 3}, {kB2, 4}}, typeCode, out);
}

// ---- Knife pleat ending inside ----------------------------------------------------

CTplPieceKnifePleat2::CTplPieceKnifePleat2(CTplPiece* piece) : CTplKnifePleat(piece, 2) {}

BOOL CTplPieceKnifePleat2::Recompute(int size) { return RecomputeOpenAtA(size); }

BOOL CTplKnifePleat::RecomputeOpenAtA(int size) {
    CTplPiece* piece = GetPiece();
    CPointList outline;
    CPoint p[8];
    int ok = LaidLines(size, outline, p);
    // Only the opening ends go onto the outline; the inner ends stay.
    if (ok) {
        MoveOntoOutline(p[kB1], p[kA1], SeamCrossingsOf(piece, size), ok);
        MoveOntoOutline(p[kB2], p[kA2], SeamCrossingsOf(piece, size), ok);
    }
    const int scale = ScaleOf(*this);
    if (ok) {
        OpeningAtA(scale, outline, p);
        p[kMA] = PleatPeakAtA(outline, scale, m_nFoldSide, p);
    } else {
        p[kA1] = p[kA2] = p[kMA] = p[kA];
        p[kB1] = p[kB2] = p[kB];
    }
    // The inner end has no fold, so MB is simply B, whether the lines were found or not. The
    // polygon in HitTest and the inner chord of sub-kind 8 read it.
    p[kMB] = p[kB];
    if (size >= 0 && size < static_cast<int>(m_aShapes.size())) m_aShapes[static_cast<std::size_t>(size)] = ShapeOf(p);
    if (piece && piece->HasOuterOutline()) {
        CPointList outer;
        ClosedOuter(*piece, size, outer, ok);
        // The first point of each call is the fixed inner end, the second the one brought to the
        // cut outline. B stays put, so MB needs no new value and just the peak at A is worked out
        // again.
        MoveOntoOutline(p[kB1], p[kA1], piece->OuterCrossings(size), ok);
        MoveOntoOutline(p[kB], p[kA], piece->OuterCrossings(size), ok);
        MoveOntoOutline(p[kB2], p[kA2], piece->OuterCrossings(size), ok);
        p[kMA] = PleatPeakAtA(outer, scale, m_nFoldSide, p);
        if (size >= 0 && size < static_cast<int>(m_aOuterShapes.size()))
            m_aOuterShapes[static_cast<std::size_t>(size)] = ShapeOf(p);
    }
    CTplPieceItem::Recompute(size);
    return ok;
}

// ---- Box pleat --------------------------------------------------------------------

namespace {

// As with the knife pleat, even numbers are on the A side and odd ones on the B side, and the
// stored shape uses the same ten positions.
enum { kCA, kCB, kFA1, kFB1, kFA2, kFB2, kPA1, kPB1, kPA2, kPB2 };

CTplBoxPleatShape BoxOf(const CPoint (&p)[10]) {
    int xy[20];
    for (int i = 0; i < 10; ++i) {
        xy[2 * i] = p[i].x;
        xy[2 * i + 1] = p[i].y;
    }
    return CTplBoxPleatShape(xy);
}

void PointsOf(const CTplBoxPleatShape& s, CPoint (&p)[10]) {
    for (int i = 0; i < 10; ++i) p[i] = s.GetPoint(i);
}

// Each opened side gets five points, the centre standing between the two peaks, where a knife
// pleat puts in three.
void SpliceProfiles(const CTplBoxPleatShape& s, int scale, bool atB, CPointList& outline) {
    CPoint p[10];
    PointsOf(s, p);
    CPointList a;
    for (int i : {kFA1, kPA1, kCA, kPA2, kFA2}) a.AddTail(p[i]);
    ReplacePolygonSection(scale, outline, a);
    if (!atB) return;
    CPointList b;
    for (int i : {kFB2, kPB2, kCB, kPB1, kFB1}) b.AddTail(p[i]);
    ReplacePolygonSection(scale, outline, b);
}

}  // namespace

// The sub-kind is a parameter here, while the knife pleat constructors fix their own.
CTplPieceBoxPleat16::CTplPieceBoxPleat16(CTplPiece* piece, int subKind) : CTplPleatBetweenPoints(piece, subKind) {}

BOOL CTplPieceBoxPleat16::Recompute(int size) {
    CTplPiece* piece = GetPiece();
    const double scale = ScaleOf(*this);
    CPointList outline;
    if (piece) piece->GetBorderPolyline(size, outline);
    std::vector<CPoint> at;
    int ok = m_frame.Positions(size, at);
    CPoint p[10];
    p[kCA] = at[0];
    p[kCB] = at[1];
    const double length = std::hypot(static_cast<double>(p[kCB].x) - p[kCA].x, static_cast<double>(p[kCB].y) - p[kCA].y);
    const int w1 = m_frame.formulas[0].Evaluate(size);
    const int w2 = m_frame.formulas[1].Evaluate(size);
    // Widths 400 and 200 at a distance of 100 give 200 / 4 / 100 = 0.5, an angle of 60 degrees. At
    // a distance of 40 the ratio is 1.25, for which no angle exists. Coincident centres get 2.0,
    // which avoids a division by zero and fails the same test.
    const double ratio = length > DBL_MIN ? std::fabs(static_cast<double>(w1) - w2) / 4.0 / length : 2.0;
    // Centres at one place, or widths too far apart for the distance, leave
    // the fold lines undefined; so does an outline of fewer than three points.
    if (ratio > 1.0 || outline.GetCount() < 3) ok = 0;
    if (ok) {
        BoxPleatLines(p, w1, w2, std::acos(ratio));
        outline.AddTail(CPoint(outline.GetHead()));
        // The second point of a pair is the one that moves, and the A end of each line goes before
        // its B end. The centre line is absent, so in the seam shape the centres stay on the given
        // points.
        const std::pair<int, int> ends[] = {{kFB1, kFA1}, {kFA1, kFB1}, {kFB2, kFA2}, {kFA2, kFB2},
                                            {kPB1, kPA1}, {kPA1, kPB1}, {kPB2, kPA2}, {kPA2, kPB2}};
        // Ending inside, only the A ends go onto the outline.
        for (const auto& [from, end] : ends)
            if (OpensAtB() || from == kFB1 || from == kFB2 || from == kPB1 || from == kPB2)
                MoveOntoOutline(p[from], p[end], SeamCrossingsOf(piece, size), ok);
    }
    if (ok) {
        outline.RemoveTail();
        SnapIntoOutline(outline, p[kFA1]);
        SnapIntoOutline(outline, p[kFA2]);
        const int s = ScaleOf(*this);
        // All four pairs are exchanged or none, which keeps the lines numbered 1 together at both
        // ends. The peaks are computed afterwards from the final order.
        if (CcwRunLonger(s, outline, p[kFA1], p[kFA2])) {
            std::swap(p[kFA1], p[kFA2]);
            std::swap(p[kFB1], p[kFB2]);
            std::swap(p[kPA1], p[kPA2]);
            std::swap(p[kPB1], p[kPB2]);
        }
        BoxPleatPeaks(outline, scale, OpensAtB(), p);
    } else {
        // All lines fall onto the centre line, so the shape stays defined although the pleat could
        // not be laid.
        p[kFA1] = p[kPA1] = p[kPA2] = p[kFA2] = p[kCA];
        p[kFB1] = p[kPB1] = p[kPB2] = p[kFB2] = p[kCB];
    }
    if (size >= 0 && size < static_cast<int>(m_aShapes.size())) m_aShapes[static_cast<std::size_t>(size)] = BoxOf(p);
    if (piece && piece->HasOuterOutline()) {
        CPointList outer;
        ClosedOuter(*piece, size, outer, ok);
        // On the cut outline the centre line moves along with the others, unlike on the seam
        // outline.
        const std::pair<int, int> lines[] = {{kFA1, kFB1}, {kPA1, kPB1}, {kCA, kCB}, {kPA2, kPB2}, {kFA2, kFB2}};
        for (const auto& [aSide, bSide] : lines) {
            // A pleat open at both ends has both ends of a line moved at once; one ending inside
            // keeps its B end and moves the A end.
            if (OpensAtB()) {
                PairOntoOutline(p[aSide], p[bSide], piece->OuterCrossings(size), ok);
            } else {
                MoveOntoOutline(p[bSide], p[aSide], piece->OuterCrossings(size), ok);
            }
        }
        BoxPleatPeaks(outer, scale, OpensAtB(), p);
        if (size >= 0 && size < static_cast<int>(m_aOuterShapes.size()))
            m_aOuterShapes[static_cast<std::size_t>(size)] = BoxOf(p);
    }
    CTplPieceItem::Recompute(size);
    return ok;
}

BOOL CTplPieceBoxPleat16::HitTest(int x, int y, double tolerance, double* distance) {
    CTplBoxPleatShape s;
    if (!GetShape(BaseSizeOf(*this), s)) return 0;
    CPoint p[10];
    PointsOf(s, p);
    // All ten points count as keys. The polygon takes the A profile forwards and the B profile
    // backwards, so it closes without crossing itself.
    return HitKeysOrInside(x, y, tolerance, distance, {p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9]},
                           {p[kFA1], p[kPA1], p[kCA], p[kPA2], p[kFA2], p[kFB2], p[kPB2], p[kCB], p[kPB1], p[kFB1]});
}

template <class Device>
void CTplPieceBoxPleat16::Output(int size, Device* device, const CViewTransform& view, const CPlacement* placed) {
    if (!device) return;
    // A null placement means plain output, which uses a default one; the pointer itself is asked
    // again below to tell the two kinds of output apart.
    const CPlacement turn = placed ? *placed : CPlacement();
    const auto screen = [&](CPoint q) { return view.ModelToScreen(turn.Turn(q)); };
    CTplPiece* piece = GetPiece();
    const bool outer = piece && piece->HasOuterOutline();
    const bool inside = outer && piece->IsOuterOffsetNegative();
    CTplBoxPleatShape drafted;
    // Besides fetching the shape this confirms the range of size, on which the direct read of
    // m_aShapes for the marks depends.
    if (!GetShape(size, drafted)) return;
    CTplBoxPleatShape cut = drafted;
    if (outer) GetOuterShape(size, cut);
    // Plain output notches only on a cut line; placed output always, on the
    // outermost line (with the common type when asked). A pleat ending inside
    // notches only at A, and in plain output last.
    const int type = placed ? TplOuterNotchType(m_nNotchType) : m_nNotchType;
    // Held in a lambda because the notches run either before or after the lines, depending on the
    // flag last.
    const auto notch = [&] {
        CPoint p[10];
        PointsOf(placed && inside ? drafted : (outer ? cut : drafted), p);
        const std::pair<int, int> notches[] = {{kFA1, kFB1}, {kCA, kCB}, {kFA2, kFB2},
                                               {kFB1, kFA1}, {kCB, kCA}, {kFB2, kFA2}};
        for (const auto& [from, to] : notches) {
            if (!OpensAtB() && (from == kFB1 || from == kCB || from == kFB2)) break;
            Notch(device, view, turn.Turn(p[from]), turn.Turn(NotchEnd(p[from], p[to], m_nNotchDepth)), type,
                  m_nNotchWidth);
        }
    };
    const bool notches = outer || placed;
    // Just one case draws the notches after the lines: plain output of a pleat that ends inside.
    const bool last = !OpensAtB() && !placed;
    if (notches && !last) notch();
    CPoint p[10];
    // The profiles and lines follow the cut shape in one case, placed output with a negative
    // offset, where the cut line is the inner one.
    PointsOf(placed && inside ? cut : drafted, p);
    for (const auto& profile : {std::initializer_list<int>{kFA1, kPA1, kCA, kPA2, kFA2},
                                std::initializer_list<int>{kFB1, kPB1, kCB, kPB2, kFB2}}) {
        // The B profile is recognised by its first index and left out when the pleat does not open
        // there.
        if (!OpensAtB() && *profile.begin() == kFB1) break;
        bool first = true;
        for (int i : profile) {
            const CPoint q = screen(p[i]);
            if (first) {
                device->MoveTo(q.x, q.y);
            } else {
                device->LineTo(q.x, q.y);
            }
            first = false;
        }
    }
    for (const auto& [a, b] : {std::pair<int, int>{kFA1, kFB1}, {kCA, kCB}, {kFA2, kFB2}})
        Line(device, screen(p[a]), screen(p[b]), true);
    // There are two sets of marks, each with its own lists of starts and ends, walked in step.
    CPointList s1, e1, s2, e2;
    GetBoxMarks(m_aShapes[static_cast<std::size_t>(size)], m_nFoldSide, s1, e1, s2, e2);
    for (const auto& [st, en] : {std::pair<const CPointList*, const CPointList*>{&s1, &e1}, {&s2, &e2}}) {
        POSITION a = st->GetHeadPosition();
        POSITION b = en->GetHeadPosition();
        while (a && b) Line(device, screen(st->GetNext(a)), screen(en->GetNext(b)), true);
    }
    if (notches && last) notch();
}

void CTplPieceBoxPleat16::Draw(int size, CDC* dc, const CViewTransform& view) { Output(size, dc, view, nullptr); }
void CTplPieceBoxPleat16::Plot(int size, CPlotJob* job, const CViewTransform& view) { Output(size, job, view, nullptr); }

void CTplPieceBoxPleat16::DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) {
    Output(size, dc, view, &placement);
}

void CTplPieceBoxPleat16::PlotPlacedPleat(int size, CPlotJob* job, const CViewTransform& view,
                                          const CPlacement& placement) {
    Output(size, job, view, &placement);
}

BOOL CTplPieceBoxPleat16::StoreShape(int size, CArchive& ar) {
    CTplBoxPleatShape s;
    if (!GetOuterShape(size, s)) GetShape(size, s);
    ar << static_cast<int>(kPleat) << GetSubKind();
    // The ends of three lines are written, the centre one in the middle, and the peaks are left
    // out. The real sub-kind goes in front, so 16 and 32 remain distinct in the record.
    for (int i : {kFA1, kFB1, kCA, kCB, kFA2, kFB2}) ar << s.GetPoint(i).x << s.GetPoint(i).y;
    ar << m_nNotchCode << m_nSpareValue << m_nNotchType << m_nNotchDepth << m_nNotchWidth;
    return 1;
}

void CTplPieceBoxPleat16::FoldIntoBorder(int size, CPointList& outline) {
    FoldShapeInto(size, false, OpensAtB(), outline, SpliceProfiles);
}

void CTplPieceBoxPleat16::FoldIntoOuterBorder(int size, CPointList& outline) {
    FoldShapeInto(size, true, OpensAtB(), outline, SpliceProfiles);
}

// The vertices run across the pleat from one edge line to the other, each A point followed by its
// B point. The three inner A points share the tag 1.
int CTplPieceBoxPleat16::GetOutlineVertices(double, double, int& typeCode, CVertexList& out) {
    return ShapeVertices({{kFA1, 0}, {kFB1, 4}, {kPA1, 1}, {kPB1, 4}, {kCA, 1},
                          {kCB, 4}, {kPA2, 1}, {kPB2, 4}, {kFA2, 3}, {kFB2, 4}},
                         typeCode, out);
}

// Each sub-kind is a single bit, so values such as 0 or 3 give nullptr, which the caller has to
// test for. The new item is returned as a raw pointer and still needs its points and widths, from
// Load, SetParams or CopyFrom.
CTplPieceItem* MakePleat(CTplPiece* piece, int subKind) {
    switch (subKind) {
    case 1: return new CTplPieceKnifePleat1(piece);
    case 2: return new CTplPieceKnifePleat2(piece);
    case 4: return new CTplPieceKnifePleat4(piece);
    case 8: return new CTplPieceKnifePleat8(piece);
    case 16: return new CTplPieceBoxPleat16(piece);
    case 32: return new CTplPieceBoxPleat32(piece);
    default: return nullptr;
    }
}
