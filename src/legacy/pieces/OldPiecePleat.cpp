// The pleat base and the frame every old-format pleat shares: the record,
// the parameters, the per-size shapes, hits, bounds, outline vertices,
// copies and the profiles folded into the piece's border.
#include "legacy/pieces/OldPiecePleat.h"

#include "legacy/pieces/OldPiece.h"
#include "legacy/style/OldStyle.h"

#include "geometry/PolylineParts.h"
#include "geometry/OutlineIndex.h"
#include "model/draw/NotchBand.h"
#include "platform/Archive.h"
#include "platform/Rounding.h"

#include <initializer_list>

// Keeps one shape per size for a pleat, computed on demand from its two points, width formulas and
// leg values, and folds it into the piece's border. Reads pass through ShapeEntry, which
// recomputes a dirty size first: Recompute fetches the border's index, ComputeOn fills the points
// and Stored writes them to the cache. New parameters, a replaced point or a change to a measure
// or dimension in use mark every size dirty instead of computing at once. The two shape arrays
// follow the style's sizes, so sizes are inserted and removed in both together.
void OldHiddenOf(std::initializer_list<COldPoint*> points, std::vector<COldPoint*>& out) {
    for (COldPoint* p : points)
        if (p && !p->IsVisible()) out.push_back(p);
}

// An item without a style gets scale 100, no sizes and base size 0, so its shape arrays start
// empty.
int OldItemScale(const COldPieceItem& item) { return item.GetStyle() ? item.GetStyle()->GetScale() : 100; }

int OldItemSizeCount(const COldPieceItem& item) { return item.GetStyle() ? item.GetStyle()->GetSizeCount() : 0; }

int OldItemBaseSize(const COldPieceItem& item) {
    return item.GetStyle() ? item.GetStyle()->GetBaseSizeIndex() : 0;
}

// ---- The pleat base.

COldPiecePleat::COldPiecePleat(COldPiece* piece, int subKind) : COldPieceItem(piece, kPleat), m_nSubKind(subKind) {
    SetId(0);
}

namespace {

// Knife and box pleats share these values: at scale 100, three lines with spacing 300 and offset
// 600.
void HatchKey(const COldPieceItem& item, int& count, int& spacing, int& offset) {
    const double scale = OldItemScale(item);
    count = 3;
    spacing = RoundClamp(3.0 * scale);
    offset = RoundClamp(6.0 * scale);
}

}  // namespace

void COldPiecePleat::GetKnifeHatch(COldPleatShape& shape, int side, CPointList& starts, CPointList& ends) const {
    int count = 0, spacing = 0, offset = 0;
    HatchKey(*this, count, spacing, offset);
    shape.GetHatchLines(count, spacing, offset, side, starts, ends);
}

void COldPiecePleat::GetBoxHatch(COldBoxPleatShape& shape, int side, CPointList& firstStarts, CPointList& firstEnds,
                                 CPointList& secondStarts, CPointList& secondEnds) const {
    int count = 0, spacing = 0, offset = 0;
    HatchKey(*this, count, spacing, offset);
    shape.GetHatchLines(count, spacing, offset, side, firstStarts, firstEnds, secondStarts, secondEnds);
}

int COldPiecePleat::GetBandCorners(CPoint f, CPoint s, int width, CPoint corners[4]) {
    return GetNotchCorners(f, s, width, corners);
}

void COldPiecePleat::DrawBand(CDC* dc, const CViewTransform& view, CPoint f, CPoint s, int style, int width) {
    DrawNotch(dc, view, f, s, style, width);
}

void COldPiecePleat::PlotBand(CPlotJob* job, const CViewTransform& view, CPoint f, CPoint s, int style, int width) {
    PlotNotch(job, view, f, s, style, width);
}

// ---- The frame.

namespace {

// A new size's shape: every point (0, 0), its hatch to be built.
template <class Shape>
Shape ZeroShape() {
    CPoint p[Shape::kPoints] = {};
    return Shape(p);
}

// The indexes in order are not checked, so each must be below N.
template <std::size_t N>
CPointList ListOf(const CPoint (&p)[N], const std::vector<int>& order) {
    CPointList out;
    for (int i : order) out.AddTail(p[i]);
    return out;
}

// Null without a style; the callers test the result before asking a formula about it.
COldMeasure* MeasureOf(const COldPieceItem& item, int index) {
    return item.GetStyle() ? item.GetStyle()->GetMeasureAt(index) : nullptr;
}
COldDimension* DimensionOf(const COldPieceItem& item, int index) {
    return item.GetStyle() ? item.GetStyle()->GetDimensionAt(index) : nullptr;
}

}  // namespace

template <class Shape>
TOldPleatFrame<Shape>::TOldPleatFrame(COldPiece* piece, int subKind) : COldPiecePleat(piece, subKind) {
    // The zero shapes only hold the places; as every size is marked dirty, the first request for a
    // size computes it.
    m_aShapes.assign(static_cast<std::size_t>(OldItemSizeCount(*this)), ZeroShape<Shape>());
    m_aOuterShapes = m_aShapes;
    MarkDirty(-1);
}

template <class Shape>
void TOldPleatFrame<Shape>::GetParams(COldPleatParams& out) const {
    out.start = m_pStart;
    out.end = m_pEnd;
    out.startWidth = m_startWidth;
    out.endWidth = m_endWidth;
    out.foldDirection = m_nFold;
    out.legCode = m_nLegCode;
    out.reserved = m_nReserved;
    out.legType = m_nLegType;
    out.legLength = m_nLegLength;
    out.legWidth = m_nLegWidth;
}

template <class Shape>
void TOldPleatFrame<Shape>::SetParams(const COldPleatParams& in) {
    m_pStart = in.start;
    m_pEnd = in.end;
    m_startWidth = in.startWidth;
    m_endWidth = in.endWidth;
    m_nFold = in.foldDirection;
    m_nLegCode = in.legCode;
    m_nReserved = in.reserved;
    m_nLegType = in.legType;
    m_nLegLength = in.legLength;
    m_nLegWidth = in.legWidth;
    // Entries that still have a size are kept until recomputed; the arrays only grow with zero
    // shapes or lose their tail.
    m_aShapes.resize(static_cast<std::size_t>(OldItemSizeCount(*this)), ZeroShape<Shape>());
    m_aOuterShapes.resize(m_aShapes.size(), ZeroShape<Shape>());
    MarkDirty(-1);
}

template <class Shape>
void TOldPleatFrame<Shape>::SetValues(const COldPleatParams& in) {
    COldPleatParams all = in;
    // The caller's start and end are ignored: the pleat stays on its present points.
    all.start = m_pStart;
    all.end = m_pEnd;
    // The count is read before SetParams fits the arrays to the style. With 7 entries and 5 sizes,
    // SetParams cuts them to 5 and the resize below adds two zero shapes again.
    const std::size_t shapes = m_aShapes.size();
    SetParams(all);
    // Unlike SetParams, the caches keep their entries.
    m_aShapes.resize(shapes, ZeroShape<Shape>());
    m_aOuterShapes.resize(shapes, ZeroShape<Shape>());
}

template <class Shape>
Shape* TOldPleatFrame<Shape>::ShapeEntry(int size) {
    if (size < 0 || size >= static_cast<int>(m_aShapes.size())) return nullptr;
    if (IsDirty(size)) Recompute(size);
    // The pointer leads into the vector, so it must not be kept across SetParams, InsertSize or
    // RemoveSize, which can move or drop the entries.
    return &m_aShapes[static_cast<std::size_t>(size)];
}

template <class Shape>
int TOldPleatFrame<Shape>::GetShape(int size, Shape& out) {
    // A result of 1 says only that the size lies inside the array, not that ComputeOn succeeded.
    const Shape* entry = ShapeEntry(size);
    if (!entry) return 0;
    out = *entry;
    return 1;
}

template <class Shape>
int TOldPleatFrame<Shape>::Places(int size, CPoint& a, CPoint& b) const {
    // Returns 1 only when both points could be placed, but sets a and b in every case. With the
    // start at (10, 20) and no end, both become (10, 20) and the result is 0.
    a = b = CPoint();
    // The end is asked only when the start could be placed; a point that is
    // missing altogether stands at the other one's place.
    if (m_pStart) {
        if (!OldPositionOf(m_pStart, size, a)) {
            // Cleared again so that the outcome does not depend on what the failed call left in a.
            a = CPoint();
            b = a;
            return 0;
        }
        if (!m_pEnd || !OldPositionOf(m_pEnd, size, b)) {
            b = a;
            return 0;
        }
        return 1;
    }
    if (m_pEnd && OldPositionOf(m_pEnd, size, b)) a = b;
    else b = CPoint();
    return 0;
}

template <class Shape>
int TOldPleatFrame<Shape>::Stored(int size, int ok, const CPoint (&p)[Shape::kPoints]) {
    // The points are stored even when ok is 0, so a failed computation replaces the earlier shape.
    // A size outside the array is not written, yet still goes to the base class.
    if (size >= 0 && size < static_cast<int>(m_aShapes.size())) m_aShapes[static_cast<std::size_t>(size)].SetPoints(p);
    COldPieceItem::Recompute(size);
    return ok;
}

template <class Shape>
int TOldPleatFrame<Shape>::RecomputeOn(int size, const CPointList& outline) {
    // Works on the caller's outline instead of the piece's border, but writes to the same cache,
    // so later reads see this shape until the size is recomputed.
    CPoint p[Shape::kPoints] = {};
    const int ok = ComputeOn(size, COutlineIndex(outline), p);
    return Stored(size, ok, p);
}

template <class Shape>
int TOldPleatFrame<Shape>::Recompute(int size) {
    static const CPointList none;
    static const COutlineIndex empty(none);
    const COldPiece* piece = this->GetPiece();
    // Starts at zero, so a point that ComputeOn does not set is stored as (0, 0).
    CPoint p[Shape::kPoints] = {};
    // The border's index of the size, shared by the pleats and notches.
    const int ok = ComputeOn(size, piece ? piece->BorderIndexAt(size) : empty, p);
    return Stored(size, ok, p);
}

template <class Shape>
void TOldPleatFrame<Shape>::GetElements(std::vector<COldElement*>& out) const {
    out.clear();
    if (m_pStart) out.push_back(m_pStart);
    if (m_pEnd) out.push_back(m_pEnd);
}

template <class Shape>
int TOldPleatFrame<Shape>::UsesElement(const COldElement* e) const {
    // Without the test of e, a null argument would match a pleat whose start or end is not set.
    return e && (e == m_pStart || e == m_pEnd) ? 1 : 0;
}

template <class Shape>
void TOldPleatFrame<Shape>::ReplaceElement(COldElement* oldElement, COldElement* newElement) {
    int changed = OldReplaceRef(m_pStart, oldElement, newElement);
    // Both references are always tried, since one point may serve as start and end.
    changed |= OldReplaceRef(m_pEnd, oldElement, newElement);
    if (changed) MarkDirty(-1);
}

template <class Shape>
int TOldPleatFrame<Shape>::FreezeMeasure(int index) {
    // The measure is found by its index, so this must run while the measure still holds that place
    // in the style. Both formulas are checked, as each may use it.
    const COldMeasure* m = MeasureOf(*this, index);
    int any = 0;
    for (COldFormula* f : {&m_startWidth, &m_endWidth})
        if (m && f->UsesMeasure(m)) {
            f->Freeze();
            any = 1;
        }
    return any;
}

template <class Shape>
int TOldPleatFrame<Shape>::FreezeDimension(int index) {
    const COldDimension* d = DimensionOf(*this, index);
    int any = 0;
    for (COldFormula* f : {&m_startWidth, &m_endWidth})
        if (d && f->UsesDimension(d)) {
            f->Freeze();
            any = 1;
        }
    return any;
}

template <class Shape>
int TOldPleatFrame<Shape>::OnMeasureChanged(int index) {
    const COldMeasure* m = MeasureOf(*this, index);
    const int uses = m && (m_startWidth.UsesMeasure(m) || m_endWidth.UsesMeasure(m)) ? 1 : 0;
    // The shapes are only marked here and recomputed when next asked for; pleats that do not use
    // the measure keep theirs.
    if (uses) MarkDirty(-1);
    return uses;
}

template <class Shape>
int TOldPleatFrame<Shape>::OnDimensionChanged(int index) {
    const COldDimension* d = DimensionOf(*this, index);
    const int uses = d && (m_startWidth.UsesDimension(d) || m_endWidth.UsesDimension(d)) ? 1 : 0;
    if (uses) MarkDirty(-1);
    return uses;
}

template <class Shape>
void TOldPleatFrame<Shape>::InsertSize(int index) {
    // Both caches and the base class must take the new size at the same index, or the sizes behind
    // it would read their neighbour's shape. After an insertion at 2, the old entry 2 belongs to
    // size 3.
    OldInsertAt(m_aShapes, index, ZeroShape<Shape>());
    OldInsertAt(m_aOuterShapes, index, ZeroShape<Shape>());
    COldPieceItem::InsertSize(index);
}

template <class Shape>
void TOldPleatFrame<Shape>::RemoveSize(int index) {
    OldRemoveAt(m_aShapes, index);
    OldRemoveAt(m_aOuterShapes, index);
    COldPieceItem::RemoveSize(index);
}

template <class Shape>
CRect TOldPleatFrame<Shape>::GetBounds(int size) {
    // Going through ShapeEntry brings a dirty size up to date first; a size outside the array
    // gives an empty rectangle at the origin.
    const Shape* s = ShapeEntry(size);
    return s ? s->GetBounds() : CRect(0, 0, 0, 0);
}

template <class Shape>
CRect TOldPleatFrame<Shape>::GetRotatedBounds(int size, CPoint centre, double sine, double cosine) {
    const Shape* s = ShapeEntry(size);
    return s ? s->GetRotatedBounds(centre, sine, cosine) : CRect(0, 0, 0, 0);
}

template <class Shape>
int TOldPleatFrame<Shape>::Load(CArchive& ar) {
    COldStyle* style = GetStyle();
    int start = -1, end = -1;
    // Store writes the kind and sub-kind ahead of these fields, but they are not read here. From
    // the start index on, the order must match Store exactly, or every later value is misread.
    ar >> start >> end;
    m_pStart = OldPointAt(style, start);
    m_pEnd = OldPointAt(style, end);
    for (COldFormula* f : {&m_startWidth, &m_endWidth}) {
        f->Reset(style);
        f->Load(ar);
    }
    ar >> m_nFold >> m_nLegCode >> m_nReserved >> m_nLegType >> m_nLegLength >> m_nLegWidth;
    return 1;
}

template <class Shape>
int TOldPleatFrame<Shape>::Store(CArchive& ar) {
    // Points are written as indexes, not pointers, and Load looks them up again in its own style.
    ar << GetKind() << GetSubKind() << ElementIndex(m_pStart) << ElementIndex(m_pEnd);
    m_startWidth.Store(ar);
    m_endWidth.Store(ar);
    ar << m_nFold << m_nLegCode << m_nReserved << m_nLegType << m_nLegLength << m_nLegWidth;
    return 1;
}

template <class Shape>
int TOldPleatFrame<Shape>::GetOutline(int size, double, int& typeCode, CVertexList& out) {
    out.RemoveAll();
    typeCode = 7;
    Shape s;
    GetShape(size, s);
    const auto& q = s.GetPoints();
    // The pairs give both the order of the points and the tag each vertex carries, so the outline
    // need not follow the numbering of the shape's points.
    for (const auto& [i, tag] : OutlineOrder()) {
        COutlineVertex v(q[i].x, q[i].y, tag);
        // Carries the pleat's id on each vertex, so a vertex can be traced back to its item.
        v.reserved = GetId();
        out.AddTail(v);
    }
    return 1;
}

template <class Shape>
void TOldPleatFrame<Shape>::CopyFrom(const COldPieceItem& other) {
    const auto* src = dynamic_cast<const TOldPleatFrame<Shape>*>(&other);
    // The cast alone is not enough: six sub-kinds share two frame types, so pleats of different
    // sub-kinds can pass it. On a mismatch nothing is copied.
    if (!src || src->GetSubKind() != GetSubKind()) return;
    COldPleatParams p;
    src->GetParams(p);
    m_nFold = p.foldDirection;
    m_nLegCode = p.legCode;
    m_nReserved = p.reserved;
    m_nLegType = p.legType;
    m_nLegLength = p.legLength;
    m_nLegWidth = p.legWidth;
    // Formulas and points by their index in this item's style.
    m_startWidth.CopyFrom(p.startWidth, GetStyle());
    m_endWidth.CopyFrom(p.endWidth, GetStyle());
    m_pStart = OldPointAt(GetStyle(), src->ElementIndex(p.start));
    m_pEnd = OldPointAt(GetStyle(), src->ElementIndex(p.end));
}

template <class Shape>
void TOldPleatFrame<Shape>::MarkElementsUsed() {
    for (COldPoint* p : {m_pStart, m_pEnd})
        if (p) p->SetUsed(1);
}

template <class Shape>
void TOldPleatFrame<Shape>::GetHiddenPoints(std::vector<COldPoint*>& out) const {
    // A hidden point used as both start and end is listed twice; HandBackHiddenPoints skips the
    // repeat.
    OldHiddenOf({m_pStart, m_pEnd}, out);
}

template <class Shape>
void TOldPleatFrame<Shape>::RegisterWithElements() {
    // The referrer is the piece, not the pleat itself.
    for (COldPoint* p : {m_pStart, m_pEnd})
        if (p) p->AddReferrer(GetPiece());
}

template <class Shape>
void TOldPleatFrame<Shape>::FoldIntoBorder(int size, CPointList& border) {
    Shape s;
    if (!GetShape(size, s)) return;
    // Each profile replaces its section in the border as the profile before it left it.
    for (const std::vector<int>& profile : Profiles())
        ReplacePolygonSection(OldItemScale(*this), border, ListOf(s.GetPoints(), profile));
}

// The frame's methods are defined in this source, so a further shape type needs its own
// instantiation here to link.
template class TOldPleatFrame<COldPleatShape>;
template class TOldPleatFrame<COldBoxPleatShape>;

// The caller owns the new pleat and must test for null, which any other sub-kind gives, such as 3.
COldPiecePleat* NewOldPiecePleat(COldPiece* piece, int subKind) {
    switch (subKind) {
    case 1: return new COldPieceKnifePleat1(piece);
    case 2: return new COldPieceKnifePleat2(piece);
    case 4: return new COldPieceKnifePleat4(piece);
    case 8: return new COldPieceKnifePleat8(piece);
    case 16: return new COldPieceBoxPleat16(piece);
    case 32: return new COldPieceBoxPleat32(piece);
    default: return nullptr;
    }
}
