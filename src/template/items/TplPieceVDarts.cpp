/*
 * Works out the shapes of the two V-darts placed by a base point, an apex and a width, and handles
 * their parameters, records and point references. Recompute takes the two positions, sets out the
 * leg ends from the width and stores the result for one size; on the outline it also moves the leg
 * ends onto the seam line and then onto the outer outline. Setting parameters, copying and loading
 * mark the sizes dirty and leave the geometry to a later Recompute. The placing holds plain
 * pointers to points of a style, so they have to be replaced, mapped or dropped along with those
 * points.
 */
#include "template/items/TplPieceVDarts.h"

#include "template/TplStyle.h"
#include "template/items/TplItemPoints.h"
#include "template/items/TplItemShapes.h"
#include "template/items/TplPieceLegDarts.h"
#include "template/pieces/TplLineCrossings.h"
#include "template/pieces/TplPiece.h"
#include "template/points/TplPoint.h"

#include "geometry/Distances.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "platform/Archive.h"
#include "platform/Rounding.h"

#include <cfloat>
#include <cmath>
#include <utility>

// ---- The placing ----------------------------------------------------------------

void CTplDartPlacing::GetElements(std::vector<CTplElement*>& out) const {
    // Gives none, one or two entries, base first. A point serving as both base and apex is listed
    // twice.
    out.clear();
    if (base) out.push_back(base);
    if (apex) out.push_back(apex);
}

BOOL CTplDartPlacing::RefersTo(const CTplElement* e) const {
    // The test of e comes first, since a null e would otherwise match an unset base or apex.
    return e && (e == static_cast<const CTplElement*>(base) || e == static_cast<const CTplElement*>(apex)) ? 1 : 0;
}

int CTplDartPlacing::ReplaceElement(CTplElement* oldElement, CTplElement* newElement) {
    if (!RefersTo(oldElement)) return 0;
    // References keep their kind: another kind leaves none.
    CTplPoint* point = AsPoint(newElement);
    // Two independent tests, so a point used as both base and apex is replaced in both places.
    if (static_cast<CTplElement*>(base) == oldElement) base = point;
    if (static_cast<CTplElement*>(apex) == oldElement) apex = point;
    return 1;
}

void CTplDartPlacing::Load(CArchive& ar, CTplStyle* style) {
    int b = -1;
    int a = -1;
    ar >> b >> a;
    // The record names points by index, so the style must already hold its points. The width is
    // read even without a style, which keeps the archive in step for what follows.
    base = style ? style->GetPointAt(b) : nullptr;
    apex = style ? style->GetPointAt(a) : nullptr;
    width.Reset(style);
    width.Load(ar);
}

void CTplDartPlacing::Store(CArchive& ar, const CTplStyle* style) const {
    ar << PointIndex(style, base) << PointIndex(style, apex);
    width.Store(ar);
}

void CTplDartPlacing::CopyFrom(const CTplDartPlacing& other, const CTplStyle* from, CTplStyle* to) {
    base = MapPoint(other.base, from, to);
    apex = MapPoint(other.apex, from, to);
    width.CopyFrom(other.width, to);
}

void CTplDartPlacing::MarkElementsUsed() const {
    if (base) base->SetUsed(1);
    if (apex) apex->SetUsed(1);
}

void CTplDartPlacing::RegisterWithElements(CTplPiece* piece) const {
    if (base) base->AddReferrer(piece);
    if (apex) apex->AddReferrer(piece);
}

int CTplDartPlacing::Positions(int size, CPoint& a, CPoint& b) const {
    // A base without a position ends the method before b is written. If the apex fails, a is
    // already filled, and Recompute still uses it for its collapsed shape.
    if (!base || !base->GetPosition(size, a)) return 0;
    return apex && apex->GetPosition(size, b) ? 1 : 0;
}

void CTplDartPlacing::DropHiddenPoints(CTplPiece* piece, CTplStyle* style) {
    // Copied first, because the fields are cleared before the list is handed on.
    CTplPoint* a = base;
    CTplPoint* b = apex;
    // This dart no longer holds them, so only other users keep them.
    base = nullptr;
    apex = nullptr;
    ::DropHiddenPoints(piece, style, {a, b});
}

// The point moves along the line from B through it onto the closed outline,
// to the crossing nearest to it ahead of B. ok stays when the line misses.
void MoveOntoOutline(CPoint b, CPoint& point, const CTplLineCrossings& outline, int& ok) {
    // Lets calls be chained: once one has failed, the later ones leave their points alone.
    if (!ok) return;
    CPointList crossings;
    if (outline.CrossLine(b.x, b.y, point.x, point.y, crossings) < 1 || crossings.IsEmpty()) return;
    // With B at (0, 0), the point at (10, 0) and crossings at (-5, 0) and (12, 0), the point moves
    // to (12, 0). If (-5, 0) were the sole crossing, it would lie behind B and ok would drop to 0.
    ok = NearestPointTowards(b.x, b.y, point.x, point.y, crossings, point) ? 1 : 0;
}

const CTplLineCrossings& SeamCrossingsOf(const CTplPiece* piece, int size) {
    // Static because a reference is returned; a local one would be gone before the caller used it.
    static const CTplLineCrossings none;
    return piece ? piece->SeamCrossings(size) : none;
}

namespace {

// Everything through the other's parameters; the points by index and the
// width's terms mapped into this style; every size dirty.
template <class Dart>
void CopyDart(Dart& dart, const CTplPieceItem& other) {
    const auto* d = dynamic_cast<const Dart*>(&other);
    // A dart of another kind is ignored and this one stays unchanged.
    if (!d) return;
    typename Dart::CParams p;
    d->GetParams(p);
    CTplDartPlacing placing(dart.GetStyle());
    placing.CopyFrom(d->Placing(), d->GetStyle(), dart.GetStyle());
    // The parameters fetched above still point into the other dart's style, so base, apex and
    // width are exchanged for mapped ones before they are set here.
    p.base = placing.base;
    p.apex = placing.apex;
    p.width = placing.width;
    dart.SetParams(p);
}

// The width and the fields of in with the dart's own points; every size dirty.
template <class Dart>
void SetPlacedValues(Dart& dart, typename Dart::CParams in) {
    // in is a copy, so replacing its points does not show at the caller.
    in.base = dart.Placing().base;
    in.apex = dart.Placing().apex;
    dart.SetParams(in);
}

}  // namespace

// ---- On the outline ---------------------------------------------------------------

CTplPieceVDart1::CTplPieceVDart1(CTplPiece* piece) : CTplPlacedDart(piece, kVDart1) { MarkDirty(-1); }

void CTplPieceVDart1::GetParams(CParams& out) const {
    out.base = m_placing.base;
    out.apex = m_placing.apex;
    out.width = m_placing.width;
    FieldsOut(*this, out);
}

void CTplPieceVDart1::SetParams(const CParams& in) {
    m_placing.base = in.base;
    m_placing.apex = in.apex;
    m_placing.width = in.width;
    FieldsIn(*this, in);
    // Recompute skips a size beyond the arrays, so both must have a slot per size of the style
    // before the sizes are marked dirty.
    m_aShapes.resize(static_cast<std::size_t>(StyleSizeCount(*this)));
    m_aOuterShapes.resize(static_cast<std::size_t>(StyleSizeCount(*this)));
    MarkDirty(-1);
}

void CTplPieceVDart1::SetValues(const CParams& in) { SetPlacedValues(*this, in); }

void CTplPieceVDart1::SetMarks(const CParams& in) {
    // The fold side decides where the fold point lies. Putting it back means the stored shapes
    // stay valid, which is why no size is marked dirty.
    const int side = m_nFoldSide;
    FieldsIn(*this, in);
    m_nFoldSide = side;
}

void CTplPieceVDart1::GetValues(CParams& out) const { GetParamsWithoutPoints(*this, out); }

CPoint CTplPieceVDart1::FoldPoint(const CPointList& outline, CPoint a, CPoint b, CPoint l1, CPoint l2,
                                  bool outer) const {
    // Sides other than 1 and 2 fold at the base point. Where no mirrored fold is found, the seam
    // line falls back to the base point too, while the outer outline takes the far leg end: l2 for
    // side 1, l1 for side 2.
    if (m_nFoldSide != 1 && m_nFoldSide != 2) return a;
    const double scale = GetStyle() ? GetStyle()->GetScale() : 100.0;
    CPoint fold;
    if (MirroredFold(outline, scale, m_nFoldSide, a, b, l1, l2, fold)) return fold;
    return outer ? (m_nFoldSide == 1 ? l2 : l1) : a;
}

BOOL CTplPieceVDart1::Recompute(int size) {
    CTplPiece* piece = GetPiece();
    CPointList outline;
    if (piece) piece->GetBorderPolyline(size, outline);
    CPoint a;
    CPoint b;
    int ok = m_placing.Positions(size, a, b);
    // Without a direction or an outline there is no mouth to cut.
    if (a == b || outline.GetCount() < 3) ok = 0;
    CPoint l1;
    CPoint l2;
    MouthEnds(a, b, m_placing.width.Evaluate(size), l1, l2);
    outline.AddTail(CPoint(outline.IsEmpty() ? CPoint() : outline.GetHead()));
    // The leg ends slide along their own legs, so the angle at the apex stays and the mouth width
    // may change. With B at (0, 0), leg ends at (-10, 100) and (10, 100) and an outline along y =
    // 110, they move to (-11, 110) and (11, 110), a mouth of 22 instead of 20.
    MoveOntoOutline(b, l1, SeamCrossingsOf(piece, size), ok);
    MoveOntoOutline(b, l2, SeamCrossingsOf(piece, size), ok);
    CPoint f = a;
    if (ok) {
        outline.RemoveTail();
        // Both ends are snapped before the run between them is compared and the fold is sought, as
        // both steps work on this outline.
        SnapIntoOutline(outline, l1);
        SnapIntoOutline(outline, l2);
        const int scale = GetStyle() ? GetStyle()->GetScale() : 100;
        // The shorter counter-clockwise run lies inside the mouth.
        if (CcwRunLonger(scale, outline, l1, l2)) std::swap(l1, l2);
        // Has to follow the swap, because sides 1 and 2 refer to the order of the legs.
        f = FoldPoint(outline, a, b, l1, l2, false);
    } else {
        // The mouth closes to the base point, and this collapsed shape is still stored, replacing
        // the one from before.
        l1 = l2 = f = a;
    }
    if (size >= 0 && size < static_cast<int>(m_aShapes.size()))
        m_aShapes[static_cast<std::size_t>(size)] = CTplDartShape(a.x, a.y, b.x, b.y, l1.x, l1.y, f.x, f.y, l2.x, l2.y);
    // Goes on from the seam-line leg ends, already in their final order, so no second swap is
    // needed. If the seam line failed, ok is 0 and the points stay put.
    if (piece && piece->HasOuterOutline()) {
        CPointList outer;
        piece->GetOuterPolyline(size, outer);
        if (outer.GetCount() < 3) ok = 0;
        outer.AddTail(CPoint(outer.IsEmpty() ? CPoint() : outer.GetHead()));
        MoveOntoOutline(b, l1, piece->OuterCrossings(size), ok);
        // Overwrites a, which is possible because the seam-line shape has been stored by now. The
        // fold below then starts from the moved base point.
        MoveOntoOutline(b, a, piece->OuterCrossings(size), ok);
        MoveOntoOutline(b, l2, piece->OuterCrossings(size), ok);
        f = FoldPoint(outer, a, b, l1, l2, true);
        if (size >= 0 && size < static_cast<int>(m_aOuterShapes.size()))
            m_aOuterShapes[static_cast<std::size_t>(size)] =
                CTplDartShape(a.x, a.y, b.x, b.y, l1.x, l1.y, f.x, f.y, l2.x, l2.y);
    }
    // Reached on failure as well, so the base class is told about the size whatever the result.
    CTplPieceItem::Recompute(size);
    return ok;
}

// Store starts with two kind numbers that are not read here; the caller must have taken them from
// the archive before.
BOOL CTplPieceVDart1::Load(CArchive& ar) {
    m_placing.Load(ar, GetStyle());
    LoadFields(ar, *this);
    MarkDirty(-1);
    return 1;
}

BOOL CTplPieceVDart1::Store(CArchive& ar) {
    ar << static_cast<int>(kDart) << static_cast<int>(kVDart1);
    m_placing.Store(ar, GetStyle());
    StoreFields(ar, *this);
    return 1;
}

void CTplPieceVDart1::CopyFrom(const CTplPieceItem& other) { CopyDart(*this, other); }

// ---- Inside the piece -------------------------------------------------------------

CTplPieceInnerVDart2::CTplPieceInnerVDart2(CTplPiece* piece) : CTplPlacedDart(piece, kInnerVDart2) { MarkDirty(-1); }

void CTplPieceInnerVDart2::GetParams(CParams& out) const {
    out.base = m_placing.base;
    out.apex = m_placing.apex;
    out.width = m_placing.width;
    FieldsOut(*this, out);
}

void CTplPieceInnerVDart2::SetParams(const CParams& in) {
    m_placing.base = in.base;
    m_placing.apex = in.apex;
    m_placing.width = in.width;
    FieldsIn(*this, in);
    m_aShapes.resize(static_cast<std::size_t>(StyleSizeCount(*this)));
    MarkDirty(-1);
}

void CTplPieceInnerVDart2::SetValues(const CParams& in) { SetPlacedValues(*this, in); }

// There is no fold side to preserve here: the marks do not enter the stored shape, so nothing
// becomes dirty.
void CTplPieceInnerVDart2::SetMarks(const CParams& in) { FieldsIn(*this, in); }

void CTplPieceInnerVDart2::GetValues(CParams& out) const { GetParamsWithoutPoints(*this, out); }

BOOL CTplPieceInnerVDart2::Recompute(int size) {
    CPoint a;
    CPoint b;
    const int ok = m_placing.Positions(size, a, b);
    CPoint l1;
    CPoint l2;
    // Coinciding points give no direction to set the mouth across, so the width counts as 0.
    MouthEnds(a, b, a == b ? 0 : m_placing.width.Evaluate(size), l1, l2);
    // The base point is stored as the fold point too, so the leg drills are set in towards it. The
    // shape is written even when ok is 0.
    if (size >= 0 && size < static_cast<int>(m_aShapes.size()))
        m_aShapes[static_cast<std::size_t>(size)] = CTplDartShape(a.x, a.y, b.x, b.y, l1.x, l1.y, a.x, a.y, l2.x, l2.y);
    CTplPieceItem::Recompute(size);
    return ok;
}

BOOL CTplPieceInnerVDart2::Load(CArchive& ar) {
    m_placing.Load(ar, GetStyle());
    LoadFields(ar, *this);
    MarkDirty(-1);
    return 1;
}

BOOL CTplPieceInnerVDart2::Store(CArchive& ar) {
    ar << static_cast<int>(kDart) << static_cast<int>(kInnerVDart2);
    m_placing.Store(ar, GetStyle());
    StoreFields(ar, *this);
    return 1;
}

void CTplPieceInnerVDart2::CopyFrom(const CTplPieceItem& other) { CopyDart(*this, other); }

// ---- Outline vertices of the two bases -----------------------------------------

int CTplPieceBorderVDart::GetOutlineVertices(double, double, int& typeCode, CVertexList& out) {
    out.RemoveAll();
    CTplDartShape s;
    GetShape(GetStyle() ? GetStyle()->GetBaseSizeIndex() : 0, s);
    typeCode = 6;
    // 258 is 2 with 0x100 added, so drill marks are flagged on the first leg end alone.
    out.AddTail(COutlineVertex(s.LegEnd1.x, s.LegEnd1.y, m_nEndMark == 0 ? 258 : 2));
    out.AddTail(COutlineVertex(s.Apex.x, s.Apex.y, 5));
    out.AddTail(COutlineVertex(s.LegEnd2.x, s.LegEnd2.y, 2));
    const int fold = m_nFoldSide == 1 ? 0x100 : m_nFoldSide == 2 ? 0x200 : 0;
    // Depth in the low 16 bits, width above: depth 5 and width 3 give 3 * 65536 + 5 = 196613. The
    // mask keeps a negative or large depth from spilling into the width.
    const auto packed = static_cast<std::int32_t>((static_cast<std::uint32_t>(m_nNotchDepth) & 0xFFFFu) |
                                                  (static_cast<std::uint32_t>(m_nNotchWidth) << 16));
    // Not a position: x carries the mark distance and y the packed notch. The fold bits do not
    // overlap 105, so side 2 gives 105 + 512 = 617.
    out.AddTail(COutlineVertex(m_nEndMarkDistance, packed, 105 | fold));
    return 1;
}

int CTplPieceInnerVDart::GetOutlineVertices(double, double, int& typeCode, CVertexList& out) {
    out.RemoveAll();
    CTplDartShape s;
    GetShape(GetStyle() ? GetStyle()->GetBaseSizeIndex() : 0, s);
    typeCode = 9;
    // Goes from leg end to apex to leg end, so the vertices in sequence trace the two legs.
    for (const CPoint& p : {s.LegEnd1, s.Apex, s.LegEnd2}) out.AddTail(COutlineVertex(p.x, p.y, 0));
    return 1;
}
