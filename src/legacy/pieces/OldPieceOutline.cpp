// The piece's questions about its outline, answered through its border item:
// the outline per size, the darts and pleats folded into it, area,
// perimeter, containment and the signs of the seam allowance.
#include "legacy/pieces/OldPiece.h"

#include "legacy/pieces/OldPieceBorder.h"
#include "legacy/pieces/OldPieceDart.h"
#include "legacy/pieces/OldPiecePleat.h"
#include "legacy/style/OldStyle.h"

#include "geometry/Distances.h"

#include <cmath>

COldPieceBorder* COldPiece::Border() const {
    COldPieceItem* item = nullptr;
    return FindItem(COldPieceItem::kBorder, item) ? static_cast<COldPieceBorder*>(item) : nullptr;
}

void COldPiece::GetBorderPolyline(int size, CPointList& out) const {
    if (COldPieceBorder* border = Border()) border->GetPolyline(size, out);
}

const CPointList& COldPiece::BorderPolylineAt(int size) const {
    static const CPointList none;
    COldPieceBorder* border = Border();
    return border ? border->PolylineAt(size) : none;
}

void COldPiece::GetFoldedBorder(int size, CPointList& out) const {
    GetBorderPolyline(size, out);
    for (COldPieceItem* item : m_lstItems) {
        if (auto* dart = dynamic_cast<COldPieceDart*>(item)) dart->FoldIntoBorder(size, out);
        else if (auto* pleat = dynamic_cast<COldPiecePleat*>(item)) pleat->FoldIntoBorder(size, out);
    }
}

void COldPiece::GetBorderWithPleats(int size, CPointList& out) const {
    GetBorderPolyline(size, out);
    for (COldPieceItem* item : m_lstItems)
        if (auto* pleat = dynamic_cast<COldPiecePleat*>(item)) pleat->FoldIntoBorder(size, out);
}

double COldPiece::GetArea(int size, int outer) const {
    CPointList poly;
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

// ---- Hidden points.

void COldPiece::DeleteItem(COldPieceItem* item) {
    if (!item) return;
    std::vector<COldPoint*> hidden;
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
        if (!m_pStyle->FindElementPosition(p) || p->IsVisible()) continue;
        // The style asks its elements, dimensions and listed pieces; this
        // piece answers for its remaining items and its anchor itself.
        if (UsesElement(p) || UsesAnchorElement(p)) continue;
        m_pStyle->RemoveElementExcept(nullptr, p);
    }
}
