/*
 * Draws, hit-tests, bounds, stores and copies two kinds of piece item that show drafting geometry:
 * a straight segment between two points and a part of a curve. The items refer to elements of the
 * style and look up their places for the asked size on demand. The segment gets its places through
 * Ends; the curve builds its part through GetPolyline for drawing and outlines, and through
 * BoundsPart for bounds. The exception is the curve's DrawRotated, which shows a stored turned
 * part until that size is marked dirty. Records and copies carry the references as element
 * indexes, so the elements must be in the style before an item is loaded or copied into it.
 */
#include "legacy/pieces/OldPieceAssist.h"

#include "legacy/entities/OldLine.h"

#include "legacy/pieces/OldPiece.h"
#include "legacy/style/OldStyle.h"

#include "geometry/CurvePart.h"
#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/ViewTransform.h"
#include "platform/Archive.h"
#include "platform/Dc.h"

namespace {

// An item without a style works at size index 0 and, in ScaleOf, at scale 100.
int BaseOf(const COldStyle* style) { return style ? style->GetBaseSizeIndex() : 0; }

int ScaleOf(const COldStyle* style) { return style ? style->GetScale() : 100; }

// The item's own pen while it draws.
class CItemPen {
public:
    // Uses dc at once, so the drawing methods test it for null before they make one of these.
    CItemPen(CDC* dc, int style, WORD color) : m_dc(dc), m_pen(style, 1, GetOldPaletteColor(color)) {
        m_old = dc->SelectObject(&m_pen);
    }
    // Putting the old pen back here, before the members are destroyed, matters: m_pen must not be
    // deleted while it is still selected into the device context.
    ~CItemPen() { m_dc->SelectObject(m_old); }
    // A copy would select the old pen back a second time, at a moment of its own.
    CItemPen(const CItemPen&) = delete;
    CItemPen& operator=(const CItemPen&) = delete;

private:
    CDC* m_dc;
    CPen m_pen;
    CPen* m_old = nullptr;
};

void PolylineOn(CDC* dc, const CPointList& model, const CViewTransform& view) {
    // Leaves early so that Polyline is not called with zero points.
    if (model.IsEmpty()) return;
    std::vector<CPoint> screen;
    for (const CPoint& p : model) screen.push_back(view.ModelToScreen(p));
    dc->Polyline(screen.data(), static_cast<int>(screen.size()));
}

}  // namespace

// ---- Assistant line.

int COldPieceAssistLine::Ends(int size, CPoint& a, CPoint& b) const {
    // A place that cannot be reported for either point fails the pair. The second lookup is
    // skipped when the first fails, so a and b may be read only after a result of 1.
    return OldReportedPositionOf(m_pFirst, size, a) && OldReportedPositionOf(m_pSecond, size, b) ? 1 : 0;
}

void COldPieceAssistLine::MarkUsedSpans() {
    const COldStyle* style = GetStyle();
    COldElement* line = nullptr;
    // The segment needs no drafting line under it: when none joins the two points, there is
    // nothing to tell and the item still draws.
    if (!style || !m_pFirst || !m_pSecond || !style->FindLineBetween(m_pFirst, m_pSecond, line)) return;
    static_cast<COldLine*>(line)->AddSegmentPoints(m_pFirst, m_pSecond);
}

int COldPieceAssistLine::HitTest(CPoint p, double tolerance, double* distance) {
    CPoint a, b, foot;
    double d = 0.0;
    // Hits are measured at the base size, whatever size is on display.
    if (!Ends(BaseOf(GetStyle()), a, b) || !NearestPointOnSegment(a.x, a.y, b.x, b.y, tolerance, p.x, p.y, foot, d))
        return 0;
    if (distance) *distance = d;
    return 1;
}

void COldPieceAssistLine::GetElements(std::vector<COldElement*>& out) const {
    out.clear();
    // An item with the same point at both ends lists it twice; COldPiece::GetElements is where
    // repeats are dropped.
    if (m_pFirst) out.push_back(m_pFirst);
    if (m_pSecond) out.push_back(m_pSecond);
}

int COldPieceAssistLine::UsesElement(const COldElement* e) const {
    // The test of e keeps a null argument from matching a reference that is none.
    return e && (e == m_pFirst || e == m_pSecond) ? 1 : 0;
}

void COldPieceAssistLine::ReplaceElement(COldElement* oldElement, COldElement* newElement) {
    // Both replacements run before their results are combined. Written inside the || below, the
    // second would be skipped after a successful first, and an item with the old point at both
    // ends would keep one stale reference.
    const int first = OldReplaceRef(m_pFirst, oldElement, newElement);
    const int second = OldReplaceRef(m_pSecond, oldElement, newElement);
    if (first || second) MarkDirty(-1);
}

CRect COldPieceAssistLine::GetBounds(int size) {
    CPoint a, b;
    if (!Ends(size, a, b)) return CRect();
    // The ends may come in either order, so the corners are sorted per axis: (30,5) and (10,20)
    // give 10, 5, 30, 20.
    return CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

CRect COldPieceAssistLine::GetRotatedBounds(int size, CPoint centre, double sine, double cosine) {
    CPoint a, b;
    if (!Ends(size, a, b)) return CRect();
    // The ends are turned first and the box is taken afterwards. A segment from (0,0) to (10,10)
    // turned by 45 degrees gets a box about 14 long and 0 thick; turning its upright box instead
    // would give about 14 by 14.
    RotatePointInPlace(a, centre, sine, cosine);
    RotatePointInPlace(b, centre, sine, cosine);
    return CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

// Selects no pen of its own: Draw and DrawRotated set the item's pen first, while DrawHighlighted
// leaves the one the caller has selected.
void COldPieceAssistLine::Stroke(int size, CDC* dc, const CViewTransform& view, int rotated) const {
    CPoint a, b;
    if (!dc || !Ends(size, a, b)) return;
    if (rotated && GetPiece()) {
        // The turn works on model coordinates, so it comes before the view transform.
        a = GetPiece()->TurnIntoPlacement(a);
        b = GetPiece()->TurnIntoPlacement(b);
    }
    dc->MoveTo(view.ModelToScreen(a));
    dc->LineTo(view.ModelToScreen(b));
}

void COldPieceAssistLine::Draw(int size, CDC* dc, const CViewTransform& view) {
    if (!dc) return;
    CItemPen pen(dc, m_nPenStyle, m_nColor);
    Stroke(size, dc, view, 0);
}

void COldPieceAssistLine::DrawRotated(int size, CDC* dc, const CViewTransform& view) {
    if (!dc) return;
    CItemPen pen(dc, m_nPenStyle, m_nColor);
    Stroke(size, dc, view, 1);
}

void COldPieceAssistLine::DrawHighlighted(int size, CDC* dc, const CViewTransform& view) { Stroke(size, dc, view, 0); }

int COldPieceAssistLine::Load(CArchive& ar) {
    int first = -1, second = -1;
    // Store writes the kind ahead of these four values, so the kind must already have been taken
    // from the archive when this runs. The order here must match Store.
    ar >> m_nColor >> m_nPenStyle >> first >> second;
    m_pFirst = OldPointAt(GetStyle(), first);
    m_pSecond = OldPointAt(GetStyle(), second);
    return 1;
}

int COldPieceAssistLine::Store(CArchive& ar) {
    ar << GetKind() << m_nColor << m_nPenStyle << ElementIndex(m_pFirst) << ElementIndex(m_pSecond);
    return 1;
}

int COldPieceAssistLine::GetOutline(int size, double, int& typeCode, CVertexList& out) {
    out.RemoveAll();
    typeCode = 9;
    // Two vertices come out even when a reference is none; that vertex then carries the id 0.
    // Unlike the curve's outline, the point ids are given at every size.
    for (const COldPoint* p : {m_pFirst, m_pSecond}) {
        CPoint at;
        OldPositionOf(p, size, at);
        COutlineVertex v(at.x, at.y, 0);
        v.reserved = p ? p->GetId() : 0;
        out.AddTail(v);
    }
    return 1;
}

void COldPieceAssistLine::CopyFrom(const COldPieceItem& other) {
    const auto* src = dynamic_cast<const COldPieceAssistLine*>(&other);
    if (!src) return;
    m_nColor = src->m_nColor;
    m_nPenStyle = src->m_nPenStyle;
    // The reference crosses as an index: the source's style turns the pointer into a number and
    // this item's style turns it back. Copying between styles thus needs the same element order in
    // both, and the copy never points into the source's style.
    m_pFirst = OldPointAt(GetStyle(), src->ElementIndex(src->m_pFirst));
    m_pSecond = OldPointAt(GetStyle(), src->ElementIndex(src->m_pSecond));
}

void COldPieceAssistLine::MarkElementsUsed() {
    for (COldPoint* p : {m_pFirst, m_pSecond})
        if (p) p->SetUsed(1);
}

void COldPieceAssistLine::RegisterWithElements() {
    // The piece is registered as the referrer, not this item.
    for (COldPoint* p : {m_pFirst, m_pSecond})
        if (p) p->AddReferrer(GetPiece());
}

// ---- Assistant curve.

COldPieceAssistCurve::COldPieceAssistCurve(COldPiece* piece, WORD color, int penStyle)
    : COldPieceItem(piece, kAssistCurve), m_nColor(color), m_nPenStyle(penStyle) {
    ResetPlaced();
}

COldPieceAssistCurve::COldPieceAssistCurve(COldPiece* piece, WORD color, int penStyle, COldCurve* curve,
                                           COldPoint* first, COldPoint* second)
    : COldPieceAssistCurve(piece, color, penStyle) {
    SetRefs(curve, first, second);
}

void COldPieceAssistCurve::ResetPlaced() {
    // One empty list per size slot. DrawRotated checks its size against this length.
    m_aPlaced.assign(static_cast<std::size_t>(GetSizeSlots()), CPointList());
}

void COldPieceAssistCurve::SetRefs(COldCurve* curve, COldPoint* first, COldPoint* second) {
    m_pCurve = curve;
    m_pFirst = first;
    m_pSecond = second;
    // Dirty flags and emptied parts go together: a size left clean with an empty part would be
    // drawn as nothing by DrawRotated.
    MarkDirty(-1);
    ResetPlaced();
}

int COldPieceAssistCurve::GetPolyline(int size, CPointList& out) const {
    CPoint a, b;
    // Returns 1 here too and leaves out as it came, so callers pass a fresh list and judge by
    // whether it is empty.
    if (!m_pCurve || !OldReportedPositionOf(m_pFirst, size, a) || !OldReportedPositionOf(m_pSecond, size, b)) return 1;
    CPointList poly;
    m_pCurve->BuildPolyline(size, poly);
    COldElement* first = nullptr;
    COldElement* last = nullptr;
    m_pCurve->GetNaturalEnds(first, last);
    // The curve is closed when its natural ends are the same element. The two flags passed on with
    // it tell whether the part starts or ends exactly at that joint, which coordinates on a closed
    // curve leave ambiguous.
    const bool ring = first && first == last;
    CurvePartOf(m_pCurve->GetSubKind(), poly, a, b, ScaleOf(GetStyle()),
                {ring, ring && m_pFirst == first, ring && m_pSecond == first}, out);
    return 1;
}

void COldPieceAssistCurve::MarkUsedSpans() {
    if (m_pCurve) m_pCurve->AddPartPair(m_pFirst, m_pSecond);
}

int COldPieceAssistCurve::HitTest(CPoint p, double tolerance, double* distance) {
    if (!m_pCurve || !m_pFirst || !m_pSecond) return 0;
    CPointList poly;
    m_pCurve->BuildPolyline(BaseOf(GetStyle()), poly);
    CPoint at;
    double d = 0.0;
    POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
    // Of everything located, only the distance is handed on; the foot and the list positions are
    // there because the call needs them.
    if (!LocateOnPolyline(poly, tolerance, p.x, p.y, at, d, segStart, vertex, segEnd)) return 0;
    if (distance) *distance = d;
    return 1;
}

void COldPieceAssistCurve::GetElements(std::vector<COldElement*>& out) const {
    out.clear();
    if (m_pCurve) out.push_back(m_pCurve);
    if (m_pFirst) out.push_back(m_pFirst);
    if (m_pSecond) out.push_back(m_pSecond);
}

int COldPieceAssistCurve::UsesElement(const COldElement* e) const {
    return e && (e == m_pFirst || e == m_pSecond || e == m_pCurve) ? 1 : 0;
}

void COldPieceAssistCurve::ReplaceElement(COldElement* oldElement, COldElement* newElement) {
    const int first = OldReplaceRef(m_pFirst, oldElement, newElement);
    const int second = OldReplaceRef(m_pSecond, oldElement, newElement);
    const int curve = OldReplaceRef(m_pCurve, oldElement, newElement);
    if (first || second || curve) MarkDirty(-1);
}

void COldPieceAssistCurve::InsertSize(int index) {
    COldPieceItem::InsertSize(index);
    // Runs after the base class has taken the change, so that the slot count is asked for
    // afterwards. It empties every size's part, which is why all sizes are marked dirty and not
    // just the inserted one.
    ResetPlaced();
    MarkDirty(-1);
}

void COldPieceAssistCurve::RemoveSize(int index) {
    COldPieceItem::RemoveSize(index);
    ResetPlaced();
    MarkDirty(-1);
}

void COldPieceAssistCurve::BoundsPart(int size, CPointList& out) const {
    // Empties out before the references are checked, so a missing one gives an empty part and, in
    // both bounds methods, an empty rectangle.
    out.RemoveAll();
    CPoint a, b;
    if (!m_pCurve || !OldReportedPositionOf(m_pFirst, size, a) || !OldReportedPositionOf(m_pSecond, size, b)) return;
    CPointList poly;
    m_pCurve->BuildPolyline(size, poly);
    ExtractOpenPart(ScaleOf(GetStyle()), poly, a.x, a.y, b.x, b.y, out);
}

CRect COldPieceAssistCurve::GetBounds(int size) {
    CPointList part;
    BoundsPart(size, part);
    // A part without points has empty bounds.
    return part.IsEmpty() ? CRect() : PointListExtent(part);
}

CRect COldPieceAssistCurve::GetRotatedBounds(int size, CPoint centre, double sine, double cosine) {
    CPointList part;
    BoundsPart(size, part);
    if (part.IsEmpty()) return CRect();
    CPointList turned;
    RotatePointList(part, centre, sine, cosine, turned);
    return PointListExtent(turned);
}

void COldPieceAssistCurve::Draw(int size, CDC* dc, const CViewTransform& view) {
    if (!dc) return;
    CItemPen pen(dc, m_nPenStyle, m_nColor);
    DrawHighlighted(size, dc, view);
}

void COldPieceAssistCurve::DrawRotated(int size, CDC* dc, const CViewTransform& view) {
    // With 5 slots, sizes 0 to 4 pass; -1, which elsewhere stands for all sizes, draws nothing
    // here.
    if (!dc || size < 0 || size >= static_cast<int>(m_aPlaced.size())) return;
    CItemPen pen(dc, m_nPenStyle, m_nColor);
    CPointList& placed = m_aPlaced[static_cast<std::size_t>(size)];
    // The stored part includes the piece's turn, so a new rotation shows only after the size has
    // been marked dirty.
    if (IsDirty(size)) {
        Recompute(size);
        CPointList part;
        GetPolyline(size, part);
        // The points are appended below, so the part of the previous state must go first.
        placed.RemoveAll();
        for (const CPoint& p : part) placed.AddTail(GetPiece() ? GetPiece()->TurnIntoPlacement(p) : p);
        // The only place the flag is cleared: the cache is this one.
        COldPieceItem::Recompute(size);
    }
    PolylineOn(dc, placed, view);
}

void COldPieceAssistCurve::DrawHighlighted(int size, CDC* dc, const CViewTransform& view) {
    if (!dc) return;
    CPointList part;
    GetPolyline(size, part);
    PolylineOn(dc, part, view);
}

int COldPieceAssistCurve::Load(CArchive& ar) {
    int curve = -1, first = -1, second = -1;
    ar >> m_nColor >> m_nPenStyle >> curve >> first >> second;
    // Looked up as a curve while the two others are looked up as points; the index order is curve,
    // first, second, as in Store.
    m_pCurve = OldCurveAt(GetStyle(), curve);
    m_pFirst = OldPointAt(GetStyle(), first);
    m_pSecond = OldPointAt(GetStyle(), second);
    return 1;
}

int COldPieceAssistCurve::Store(CArchive& ar) {
    ar << GetKind() << m_nColor << m_nPenStyle << ElementIndex(m_pCurve) << ElementIndex(m_pFirst)
       << ElementIndex(m_pSecond);
    return 1;
}

int COldPieceAssistCurve::GetOutline(int size, double, int& typeCode, CVertexList& out) {
    out.RemoveAll();
    typeCode = 9;
    const COldStyle* style = GetStyle();
    // An incomplete item reports success with an empty outline and type code 9.
    if (!m_pCurve || !m_pFirst || !m_pSecond || !style) return 1;
    CPointList part;
    GetPolyline(size, part);
    COldElementList control;
    m_pCurve->GetControlPoints(control);
    std::vector<CPoint> controls;
    for (COldElement* e : control) {
        CPoint at;
        // Control elements that are not points, or have no place in this size, are left out, so
        // controls can be shorter than the curve's own list.
        if (e && e->GetKind() == COldElement::kPoint && static_cast<COldPoint*>(e)->GetPosition(size, at))
            controls.push_back(at);
    }
    CPoint a, b;
    OldPositionOf(m_pFirst, size, a);
    OldPositionOf(m_pSecond, size, b);
    CurvePartOutline(part, m_pCurve->GetSubKind(), m_pFirst == m_pSecond, controls, a, b, style->GetScale(), typeCode,
                     out);
    // Other sizes return with the vertices as CurvePartOutline made them.
    if (size != style->GetBaseSizeIndex()) return 1;
    // At the base size each vertex names the drafting point lying exactly there.
    for (COutlineVertex& v : out) {
        COldElement* point = nullptr;
        CPoint at;
        double d = 0.0;
        // The pick must succeed before point and at are read, and the places must then be equal.
        // With a point of id 7 at (120,40), a vertex at (120,40) gets 7 and one at (121,40) gets
        // 0.
        v.reserved = style->PickPoint(v.x, v.y, 0.0, point, at, d, -1) && point && at == v.Point() ? point->GetId() : 0;
    }
    return 1;
}

void COldPieceAssistCurve::CopyFrom(const COldPieceItem& other) {
    const auto* src = dynamic_cast<const COldPieceAssistCurve*>(&other);
    if (!src) return;
    m_nColor = src->m_nColor;
    m_nPenStyle = src->m_nPenStyle;
    // Carried over by index, as in the assistant line, with the curve resolved in this item's own
    // style.
    m_pCurve = OldCurveAt(GetStyle(), src->ElementIndex(src->m_pCurve));
    m_pFirst = OldPointAt(GetStyle(), src->ElementIndex(src->m_pFirst));
    m_pSecond = OldPointAt(GetStyle(), src->ElementIndex(src->m_pSecond));
}

void COldPieceAssistCurve::MarkElementsUsed() {
    if (m_pCurve) m_pCurve->SetUsed(1);
    for (COldPoint* p : {m_pFirst, m_pSecond})
        if (p) p->SetUsed(1);
}

void COldPieceAssistCurve::RegisterWithElements() {
    if (m_pCurve) m_pCurve->AddReferrer(GetPiece());
    for (COldPoint* p : {m_pFirst, m_pSecond})
        if (p) p->AddReferrer(GetPiece());
}
