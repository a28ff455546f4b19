/*
 * Places a notch on the piece's outline in each size and caches the result as six points: base N0,
 * tip N1 and the corners N2 to N5. Requests go through GetShape, which recomputes a dirty size
 * from the piece's border outlines; drawing, plotting, hit tests, bounds and outline export all
 * read that shape. The shape arrays and the base class's dirty flags are indexed by the same size,
 * so sizes are inserted and removed in all of them together. Changing a point reference through
 * ReplaceElement marks all sizes dirty.
 */
#include "legacy/pieces/OldPieceNotch.h"

#include "legacy/pieces/OldPiece.h"
#include "legacy/pieces/OldPiecePleat.h"
#include "legacy/style/OldStyle.h"

#include "geometry/NotchPlace.h"
#include "geometry/OutlineIndex.h"
#include "geometry/PointBounds.h"
#include "geometry/PolylineLocate.h"
#include "model/draw/NotchBand.h"
#include "platform/Archive.h"
#include "platform/Rounding.h"

#include <cmath>

namespace {

CPoint Plus(CPoint a, CPoint d) { return CPoint(OldClampSum(a.x, d.x), OldClampSum(a.y, d.y)); }
// b - a, each coordinate clamped (a damaged file's places may lie anywhere).
CPoint Minus(CPoint b, CPoint a) {
    // Widened before the sign changes, because -2147483648 has no positive counterpart in 32 bits.
    return CPoint(OldClampSum(b.x, -static_cast<long long>(a.x)), OldClampSum(b.y, -static_cast<long long>(a.y)));
}

// A stored word moved into its bits of an outline tag, as 32-bit words wrap.
int TagBits(int value, unsigned factor, unsigned mask) {
    // The value 5 with factor 256 and mask 0xF00 gives 0x500; 18 gives 0x1200, of which 0x200
    // remains. Unsigned arithmetic makes an overflow wrap instead of being undefined.
    return static_cast<int>((static_cast<unsigned>(value) * factor) & mask);
}

// The point the distance along the closed outline from p; 0 when p is off it.
int Along(const COutlineIndex& outline, CPoint p, double distance, CPoint& out) {
    return outline.Count() >= 2 && PointAtDistanceOnClosed(outline, p.x, p.y, distance, out);
}

}  // namespace

CRect COldNotchShape::GetBounds() const { return BoundsOfPoints(points, 6); }

COldPieceNotch::COldPieceNotch(COldPiece* piece) : COldPieceItem(piece, kNotch) {
    m_aShapes.assign(static_cast<std::size_t>(OldItemSizeCount(*this)), COldNotchShape());
    m_aOuterShapes = m_aShapes;
}

COldPieceNotch::COldPieceNotch(COldPiece* piece, const COldNotchParams& params) : COldPieceNotch(piece) {
    // This constructor gives the id 0, whereas an item otherwise starts with 1.
    Set(params);
    MarkDirty(-1);
    SetId(0);
    m_nAttrF = 0;
}

void COldPieceNotch::Set(const COldNotchParams& p) {
    m_pFirst = p.first;
    m_pSecond = p.second;
    m_dRatio = p.ratio;
    m_nDistance = p.distance;
    m_nMode = p.mode;
    m_nType = p.type;
    m_nDepth = p.depth;
    m_nWidth = p.width;
    m_dAngle = p.angle;
    for (int i = 0; i < 5; ++i) m_aAttr[i] = p.attr[i];
}

void COldPieceNotch::GetParams(COldNotchParams& out) const {
    out.first = m_pFirst;
    out.second = m_pSecond;
    out.ratio = m_dRatio;
    out.distance = m_nDistance;
    out.mode = m_nMode;
    out.type = m_nType;
    out.depth = m_nDepth;
    out.width = m_nWidth;
    out.angle = m_dAngle;
    for (int i = 0; i < 5; ++i) out.attr[i] = m_aAttr[i];
}

// Answers 0 only for a size outside the array. When the recomputation fails it still answers 1 and
// hands out the shape last kept, which is a default one if none was ever computed.
int COldPieceNotch::GetShape(int size, COldNotchShape& out) {
    if (size < 0 || size >= static_cast<int>(m_aShapes.size())) return 0;
    if (IsDirty(size)) Recompute(size);
    out = m_aShapes[static_cast<std::size_t>(size)];
    return 1;
}

// Builds both indexes for this one call; a caller with many notches on one outline does better to
// pass ready indexes to the other overload.
int COldPieceNotch::ComputeOn(const CPointList& outline, const CPointList& baseOutline, int size,
                              COldNotchShape& out) const {
    return ComputeOn(COutlineIndex(outline), COutlineIndex(baseOutline), size, out);
}

int COldPieceNotch::ComputeOn(const COutlineIndex& outline, const COutlineIndex& baseOutline, int size,
                              COldNotchShape& out) const {
    if (outline.Count() < 3) return 0;
    CPoint a, b;
    // A missing point is not yet a failure: both flags go to the base search together with the
    // mode, and that search decides whether a place can be found.
    const int hasA = OldPositionOf(m_pFirst, size, a);
    const int hasB = OldPositionOf(m_pSecond, size, b);
    const int scale = OldItemScale(*this);
    CPoint n[6];
    if (!NotchBaseOnOutline(outline, scale, m_nMode, hasA, a, hasB, b, m_dRatio, m_nDistance, n[0])) return 0;
    n[1] = NotchTipFrom(outline, n[0], scale, m_nDepth, m_dAngle);
    // The cut as a vector from base to tip, used below to carry the base corners to the tip's
    // side.
    const CPoint e = Minus(n[1], n[0]);
    if (m_nType == 1) {
        // The rectangle across the cut, as wide at the base as at the tip.
        const double gx = static_cast<double>(n[0].x) - n[1].x;
        const double gy = static_cast<double>(n[0].y) - n[1].y;
        const double l = std::hypot(gx, gy);
        // Half the width along the cut's direction, turned a quarter below. With N0 (0, 0), N1 (0,
        // 60) and width 20, hx is 0 and hy is -10, so N4 is (10, 60), N5 (-10, 60), N2 (-10, 0)
        // and N3 (10, 0). A cut of no length gives zero offsets instead of a division by zero.
        const double hx = l > 0.0 ? m_nWidth / 2.0 * gx / l : 0.0;
        const double hy = l > 0.0 ? m_nWidth / 2.0 * gy / l : 0.0;
        n[4] = CPoint(RoundClamp(n[1].x - hy), RoundClamp(n[1].y + hx));
        n[5] = CPoint(RoundClamp(n[1].x + hy), RoundClamp(n[1].y - hx));
        const CPoint g = Minus(n[0], n[1]);
        n[2] = Plus(n[5], g);
        n[3] = Plus(n[4], g);
    } else {
        // From type 9 on the half width is fixed at 150 and the stored width has no say; below
        // that a width of 200 gives 100 to each side.
        const double half = m_nType >= 9 ? 150.0 : m_nWidth / 2.0;
        // Along the base size's outline; off it, along the size's own.
        CPoint probe;
        // The probe's place is thrown away; the call only tells whether N0 can be followed on the
        // base outline.
        const COutlineIndex& along = Along(baseOutline, n[0], half, probe) ? baseOutline : outline;
        // N3 lies forward along the outline and N2 backward. A step that fails leaves its corner
        // on N0, so that side of the notch closes up.
        if (!Along(along, n[0], half, n[3])) n[3] = n[0];
        if (!Along(along, n[0], -half, n[2])) n[2] = n[0];
        n[4] = Plus(n[3], e);
        n[5] = Plus(n[2], e);
    }
    // Written only once everything has succeeded, so a failed call leaves the caller's shape as it
    // was.
    for (int i = 0; i < 6; ++i) out.points[i] = n[i];
    return 1;
}

int COldPieceNotch::Recompute(int size) {
    if (size < 0 || size >= static_cast<int>(m_aShapes.size())) return 0;
    const COldPiece* piece = GetPiece();
    if (!piece) return 0;
    // The border's own cached outlines and their indexes, shared by every
    // notch of the size: the notch only reads them.
    const COutlineIndex& outline = piece->BorderIndexAt(size);
    const COutlineIndex& baseOutline = piece->BorderIndexAt(OldItemBaseSize(*this));
    COldNotchShape shape;
    // No base point: the size keeps its shape and stays dirty.
    if (!ComputeOn(outline, baseOutline, size, shape)) return 0;
    m_aShapes[static_cast<std::size_t>(size)] = shape;
    // The base call clears the dirty flag and comes last, after the new shape is stored.
    return COldPieceItem::Recompute(size);
}

namespace {

// The bands of a notch's symbol: (from, to, style) by its type.
template <class Band>
void SymbolBands(const COldNotchShape& s, int type, const Band& band) {
    const CPoint* n = s.points;
    // Types 1 to 5 give one band along the cut, with the type as its style. Types from 8 give two,
    // one on each side, with style type - 8: type 9 draws N2-N5 and N3-N4 in style 1. Other types
    // give no band.
    if (type >= 1 && type <= 5) {
        band(n[0], n[1], type);
    } else if (type >= 8) {
        band(n[2], n[5], type - 8);
        band(n[3], n[4], type - 8);
    }
}

}  // namespace

void COldPieceNotch::DrawSymbol(int size, CDC* dc, const CViewTransform& view) {
    COldNotchShape s;
    if (!dc || !GetShape(size, s)) return;
    SymbolBands(s, m_nType, [&](CPoint a, CPoint b, int style) { DrawNotch(dc, view, a, b, style, m_nWidth); });
}

void COldPieceNotch::PlotSymbol(int size, CPlotJob* job, const CViewTransform& view) {
    COldNotchShape s;
    if (!job || !GetShape(size, s)) return;
    SymbolBands(s, m_nType, [&](CPoint a, CPoint b, int style) { PlotNotch(job, view, a, b, style, m_nWidth); });
}

void COldPieceNotch::DrawSymbolRotated(int size, CDC* dc, const CViewTransform& view) {
    COldNotchShape s;
    if (!dc || !GetShape(size, s)) return;
    // Turns the local copy, so the cached shape stays in the piece's own coordinates. Without a
    // piece the symbol is drawn unturned.
    if (const COldPiece* piece = GetPiece())
        for (CPoint& p : s.points) p = piece->TurnIntoPlacement(p);
    SymbolBands(s, m_nType, [&](CPoint a, CPoint b, int style) { DrawNotch(dc, view, a, b, style, m_nWidth); });
}

int COldPieceNotch::HitTest(CPoint p, double tolerance, double* distance) {
    COldNotchShape s;
    if (!GetShape(OldItemBaseSize(*this), s)) return 0;
    const CPoint* n = s.points;
    // N0 is not a key; the quadrilateral is N2, N3, N4, N5.
    return HitKeysOrInside(p.x, p.y, tolerance, distance, {n[2], n[3], n[4], n[5], n[1]}, {n[2], n[3], n[4], n[5]});
}

void COldPieceNotch::GetElements(std::vector<COldElement*>& out) const {
    out.clear();
    if (m_pFirst) out.push_back(m_pFirst);
    if (m_pSecond) out.push_back(m_pSecond);
}

int COldPieceNotch::UsesElement(const COldElement* e) const { return e && (e == m_pFirst || e == m_pSecond) ? 1 : 0; }

void COldPieceNotch::ReplaceElement(COldElement* oldElement, COldElement* newElement) {
    int changed = OldReplaceRef(m_pFirst, oldElement, newElement);
    // Both references are always tried, as one element may serve as first and second point; a
    // short-circuiting test would leave the second pointing at the old element.
    changed |= OldReplaceRef(m_pSecond, oldElement, newElement);
    if (changed) MarkDirty(-1);
}

void COldPieceNotch::InsertSize(int index) {
    // The new entry is an empty shape; the base call adds a set dirty flag at the same index, so
    // the first request computes it.
    OldInsertAt(m_aShapes, index, COldNotchShape());
    OldInsertAt(m_aOuterShapes, index, COldNotchShape());
    COldPieceItem::InsertSize(index);
}

void COldPieceNotch::RemoveSize(int index) {
    OldRemoveAt(m_aShapes, index);
    OldRemoveAt(m_aOuterShapes, index);
    COldPieceItem::RemoveSize(index);
}

CRect COldPieceNotch::GetBounds(int size) {
    COldNotchShape s;
    return GetShape(size, s) ? s.GetBounds() : CRect();
}

CRect COldPieceNotch::GetRotatedBounds(int size, CPoint centre, double sine, double cosine) {
    const CRect b = GetBounds(size);
    const CPoint corners[] = {CPoint(b.left, b.top), CPoint(b.left, b.bottom), CPoint(b.right, b.bottom),
                              CPoint(b.right, b.top)};
    // Turns the corners of the upright bounds, not the notch's points, so the result can be larger
    // than the turned notch needs.
    return TurnedBoundsOfPoints(corners, 4, centre.x, centre.y, sine, cosine);
}

int COldPieceNotch::Load(CArchive& ar) {
    const COldStyle* style = GetStyle();
    // Without a style the version counts as 0, so the record is read in its oldest layout.
    const int v = style ? style->GetVersion() : 0;
    int first = -1, second = -1;
    ar >> first >> second;
    m_pFirst = OldPointAt(style, first);
    m_pSecond = OldPointAt(style, second);
    ar >> m_dRatio >> m_nDistance >> m_nMode >> m_nType >> m_nDepth >> m_nWidth >> m_dAngle;
    // Before 106 the angle was stored in radians.
    if (v < 106) m_dAngle = m_dAngle / 3.14159265359 * 180;
    for (int& a : m_aAttr) ar >> a;
    m_nAttrF = 0;
    if (v >= 155) ar >> m_nAttrF;
    return 1;
}

// Writes the angle in degrees and the last attribute unconditionally, which is the layout Load
// expects from version 155 on.
int COldPieceNotch::Store(CArchive& ar) {
    ar << GetKind() << ElementIndex(m_pFirst) << ElementIndex(m_pSecond) << m_dRatio << m_nDistance << m_nMode
       << m_nType << m_nDepth << m_nWidth << m_dAngle;
    for (int a : m_aAttr) ar << a;
    ar << m_nAttrF;
    return 1;
}

// Gives four vertices: base, tip, a carrier of parameters, and the base again. The list is emptied
// and the type code set even when the size has no shape and the answer is 0.
int COldPieceNotch::GetOutline(int size, double, int& typeCode, CVertexList& out) {
    out.RemoveAll();
    typeCode = 13;
    COldNotchShape s;
    if (!GetShape(size, s)) return 0;
    // The attributes share one tag: with a[0] = 3, a[1] = 2, a[3] set and the others 0 it is 0x300
    // | 0x2000 | 0x10000 = 0x12300.
    const int* a = m_aAttr;
    // The last mask is 0xFA0000 as the format has it, not 0xFC0000.
    const int tag0 = TagBits(a[0], 256, 0xF00) | TagBits(a[1], 4096, 0xF000) | (a[3] ? 0x10000 : 0) |
                     (a[4] ? 0x20000 : 0) | TagBits(a[2], 262144, 0xFA0000);
    COutlineVertex v0(s.points[0].x, s.points[0].y, tag0);
    v0.reserved = GetId();
    // The type sits above the low byte, which holds 1: type 9 gives 0x901.
    COutlineVertex v1(s.points[1].x, s.points[1].y, TagBits(m_nType, 256, 0xF00) | 1);
    v1.reserved = GetId();
    out.AddTail(v0);
    out.AddTail(v1);
    // Not a place on the piece: x carries the width and y the angle in tenths of a degree, so 45.5
    // is written as 455. Code that moves or scales the outline's vertices must leave this one
    // alone.
    out.AddTail(COutlineVertex(m_nWidth, RoundClamp(m_dAngle * 10.0), TagBits(m_nAttrF, 256, 0xFFFFFF00u) | 102));
    out.AddTail(COutlineVertex(s.points[0].x, s.points[0].y, 104));
    return 1;
}

void COldPieceNotch::CopyFrom(const COldPieceItem& other) {
    const auto* src = dynamic_cast<const COldPieceNotch*>(&other);
    if (!src) return;
    COldNotchParams p;
    src->GetParams(p);
    // The points are named by index in the source's style and looked up again in this one, so the
    // copy does not refer to another style's points.
    p.first = OldPointAt(GetStyle(), src->ElementIndex(p.first));
    p.second = OldPointAt(GetStyle(), src->ElementIndex(p.second));
    Set(p);
}

void COldPieceNotch::MarkElementsUsed() {
    for (COldPoint* p : {m_pFirst, m_pSecond})
        if (p) p->SetUsed(1);
}

void COldPieceNotch::GetHiddenPoints(std::vector<COldPoint*>& out) const { OldHiddenOf({m_pFirst, m_pSecond}, out); }

void COldPieceNotch::RegisterWithElements() {
    // The style's points learn of the piece as their referrer; the notch itself is not registered.
    for (COldPoint* p : {m_pFirst, m_pSecond})
        if (p) p->AddReferrer(GetPiece());
}
