// The piece's questions about its outline, answered through its border item:
// the outline per size, the darts and pleats folded into it, area,
// perimeter, containment and the signs of the seam allowance.
#include "legacy/pieces/OldPiece.h"

#include "legacy/pieces/OldPieceBorder.h"
#include "legacy/items/OldPieceDart.h"
#include "legacy/pieces/OldPiecePleat.h"
#include "legacy/pieces/OldPieceShapes.h"
#include "legacy/style/OldStyle.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "platform/Rounding.h"

#include <algorithm>

#include <cmath>

// Finds the piece's border item and forwards outline questions to it, answering with an empty list
// or zero where the piece has no border. The folded outline starts from the border's polyline,
// which darts and pleats then edit in item order; area, perimeter and the grain line work on that
// result. The grain line is cut from a long line through the middle of the base size's bounds, and
// its ends are written to every size. Deleting an item gathers its hidden points first and offers
// them back to the style once the item is gone.
COldPieceBorder* COldPiece::Border() const {
    COldPieceItem* item = nullptr;
    return FindItem(COldPieceItem::kBorder, item) ? static_cast<COldPieceBorder*>(item) : nullptr;
}

// Without a border item, out stays as the caller passed it and is not emptied.
void COldPiece::GetBorderPolyline(int size, CPointList& out) const {
    if (COldPieceBorder* border = Border()) border->GetPolyline(size, out);
}

const CPointList& COldPiece::BorderPolylineAt(int size) const {
    static const CPointList none;
    COldPieceBorder* border = Border();
    return border ? border->PolylineAt(size) : none;
}

// The list behind the empty index is static too, so it lasts as long as the index built on it.
const COutlineIndex& COldPiece::BorderIndexAt(int size) const {
    static const CPointList none;
    static const COutlineIndex empty(none);
    COldPieceBorder* border = Border();
    return border ? border->IndexAt(size) : empty;
}

// Each dart or pleat edits the list as the items before it left it, so the order of m_lstItems
// matters.
void COldPiece::GetFoldedBorder(int size, CPointList& out) const {
    GetBorderPolyline(size, out);
    // By kind first: most items are neither.
    for (COldPieceItem* item : m_lstItems) {
        if (item->GetKind() == COldPieceItem::kDart) {
            if (auto* dart = dynamic_cast<COldPieceDart*>(item)) dart->FoldIntoBorder(size, out);
        } else if (item->GetKind() == COldPieceItem::kPleat) {
            if (auto* pleat = dynamic_cast<COldPiecePleat*>(item)) pleat->FoldIntoBorder(size, out);
        }
    }
}

void COldPiece::GetBorderWithPleats(int size, CPointList& out) const {
    GetBorderPolyline(size, out);
    for (COldPieceItem* item : m_lstItems)
        if (item->GetKind() == COldPieceItem::kPleat)
            if (auto* pleat = dynamic_cast<COldPiecePleat*>(item)) pleat->FoldIntoBorder(size, out);
}

double COldPiece::GetArea(int size, int outer) const {
    CPointList poly;
    // A request for the outer outline falls back to the folded border when the piece has none.
    if (outer && HasOuterOutline()) GetFoldedOuter(size, poly);
    else GetFoldedBorder(size, poly);
    return std::fabs(PolygonArea(poly));
}

int COldPiece::GetPerimeter(int size, int outer) const {
    CPointList poly;
    if (outer && HasOuterOutline()) GetFoldedOuter(size, poly);
    else GetFoldedBorder(size, poly);
    // Closed by its first point, the sides summed in doubles, rounded once.
    return PolygonPerimeter(poly);
}

int COldPiece::ContainsPoint(int size, int x, int y) const {
    COldPieceBorder* border = Border();
    return border ? border->ContainsPoint(size, CPoint(x, y)) : 0;
}

int COldPiece::HitTestBorder(CPoint p, double tolerance, COldElement** first, COldElement** second, CPoint* foot,
                             double* distance) const {
    COldPieceBorder* border = Border();
    COldElement* element = nullptr;
    COldElement* reference = nullptr;
    CPoint at;
    double d = 0.0;
    // Results land in locals first, so a miss leaves the caller's variables untouched; on a hit,
    // null outputs are skipped.
    if (!border || !border->HitTestSegments(p.x, p.y, tolerance, element, reference, at, d)) return 0;
    if (first) *first = element;
    if (second) *second = reference;
    if (foot) *foot = at;
    if (distance) *distance = d;
    return 1;
}

int COldPiece::IsOuterOffsetNegative() const {
    COldPieceBorder* border = Border();
    return border ? border->IsOuterOffsetNegative() : 0;
}

int COldPiece::HasMixedOuterOffsets() const {
    COldPieceBorder* border = Border();
    return border ? border->HasMixedOuterOffsets() : 0;
}

// ---- Grain line placement.

void COldPiece::PlaceGrainLine(CPoint a, CPoint b) {
    // Only the direction from a to b counts, not where they lie: the line is centred again on the
    // base size's bounds.
    if (!m_pStyle) return;
    const int base = m_pStyle->GetBaseSizeIndex();
    const CRect r = GetBounds(base);
    const CPoint c(OldMiddle(r.left, r.right), OldMiddle(r.top, r.bottom));
    // In doubles: a damaged file's bounds may span more than an int.
    const double reach = std::hypot(static_cast<double>(r.right) - r.left, static_cast<double>(r.bottom) - r.top) / 2.0 + 100.0;
    double dx = static_cast<double>(b.x) - a.x;
    double dy = static_cast<double>(b.y) - a.y;
    double length = std::hypot(dx, dy);
    const bool directed = RoundClamp(length) > 0;
    // No direction: along x, as the long line then runs (the shortening
    // below would divide by the zero length).
    if (!directed) {
        dx = 1.0;
        dy = 0.0;
        length = 1.0;
    }
    // Moves a point k units along (dx, dy), backwards for a negative k: with dx 3, dy 4, length 5
    // and k 10 the step is (6, 8).
    auto along = [&](CPoint from, double k) {
        return CPoint(OldClampSum(from.x, RoundClamp(k / length * dx)), OldClampSum(from.y, RoundClamp(k / length * dy)));
    };
    // The ends must lie beyond the bounds to cross the whole outline. For bounds of 600 by 800 the
    // half diagonal is 500, so reach is 600 either way from the centre.
    const CPoint far1 = directed ? along(c, -reach) : CPoint(OldClampSum(c.x, -1000), c.y);
    const CPoint far2 = directed ? along(c, reach) : CPoint(OldClampSum(c.x, 1000), c.y);
    CPointList outline;
    GetFoldedBorder(base, outline);
    // The first point is repeated at the end so that the closing side is cut as well.
    if (!outline.IsEmpty()) outline.AddTail(CPoint(outline.GetHead()));
    CPointList hits;
    IntersectLine2PPolyline(far1.x, far1.y, far2.x, far2.y, outline, hits);
    CPoint e1 = far1, e2 = far2;
    if (!hits.IsEmpty()) {
        e1 = e2 = hits.GetHead();
        // All hits of a vertical line share one x, so they are ordered by y. On a concave outline
        // with four crossings, the two outermost are kept.
        const bool vertical = directed && a.x == b.x;
        for (const CPoint& h : hits) {
            if (vertical ? h.y < e1.y : h.x < e1.x) e1 = h;
            if (vertical ? h.y > e2.y : h.x > e2.x) e2 = h;
        }
        // The lower limit keeps the line visible when the hits coincide: at scale 100 the chord
        // counts as at least 1000. The line takes 0.3 of it either side of the middle, so a chord
        // of 2000 gives a line of 1200.
        const double chord = std::max(std::hypot(static_cast<double>(e2.x) - e1.x, static_cast<double>(e2.y) - e1.y),
                                      10.0 * m_pStyle->GetScale());
        const CPoint m(RoundClamp((static_cast<double>(e1.x) + e2.x) / 2.0),
                       RoundClamp((static_cast<double>(e1.y) + e2.y) / 2.0));
        e1 = along(m, -0.3 * chord);
        e2 = along(m, 0.3 * chord);
    }
    COldPieceGrainLine* grain = GrainLine();
    if (!grain) {
        grain = new COldPieceGrainLine(this, e1.x, e1.y, e2.x, e2.y);
        AddItem(grain);
    }
    // An existing grain line loses its separate ends per size here, since every size gets those of
    // the base size.
    for (int size = 0; size < m_pStyle->GetSizeCount(); ++size) grain->SetEndsAtSize(size, e1.x, e1.y, e2.x, e2.y);
}

void COldPiece::PlaceGrainLineAtAngle(double angle) {
    // The angle is in radians. The second point is set 100 scale units away so that rounding to
    // whole coordinates hardly turns the direction.
    if (!m_pStyle) return;
    const CRect r = GetBounds(m_pStyle->GetBaseSizeIndex());
    const CPoint a(r.left, r.bottom);
    const double k = 100.0 * m_pStyle->GetScale();
    PlaceGrainLine(a, CPoint(OldClampSum(a.x, RoundClamp(std::cos(angle) * k)),
                             OldClampSum(a.y, RoundClamp(std::sin(angle) * k))));
}

// ---- Hidden points.

void COldPiece::DeleteItem(COldPieceItem* item) {
    if (!item) return;
    std::vector<COldPoint*> hidden;
    // The points are asked for while the item still exists, and handed back only after its
    // removal, because UsesElement would otherwise still find them in use by it.
    item->GetHiddenPoints(hidden);
    RemoveItem(item);
    delete item;
    HandBackHiddenPoints(hidden);
}

void COldPiece::HandBackHiddenPoints(const std::vector<COldPoint*>& points) const {
    if (!m_pStyle || m_pStyle->IsClearing()) return;
    std::vector<COldPoint*> done;
    for (COldPoint* p : points) {
        // A point named twice may be gone after its first turn: asked once.
        if (!p || std::find(done.begin(), done.end(), p) != done.end()) continue;
        done.push_back(p);
        // The lookup in the style comes first, so p is dereferenced only while the style still
        // lists it.
        if (!m_pStyle->FindElementPosition(p) || p->IsVisible()) continue;
        // The style asks its elements, dimensions and listed pieces; this
        // piece answers for its remaining items and its anchor itself.
        if (UsesElement(p) || UsesAnchorElement(p)) continue;
        m_pStyle->RemoveElementExcept(nullptr, p);
    }
}
