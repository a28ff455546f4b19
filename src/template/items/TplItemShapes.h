// What the items keeping one computed shape per size share: the arrays kept
// in step with the sizes, the shape of a size worked out when it is dirty,
// and bounds over the seam-line and cut-line shapes.
#pragma once

#include "template/pieces/TplPieceItem.h"

#include "platform/Types.h"

#include <algorithm>
#include <vector>

// A new size's shape (all points (0, 0)) at the index, clamped into the array.
template <class Shape>
void InsertShapeAt(std::vector<Shape>& shapes, int index) {
    const auto at = static_cast<std::ptrdiff_t>(std::clamp(index, 0, static_cast<int>(shapes.size())));
    shapes.insert(shapes.begin() + at, Shape());
}

template <class Shape>
void RemoveShapeAt(std::vector<Shape>& shapes, int index) {
    if (index >= 0 && index < static_cast<int>(shapes.size())) shapes.erase(shapes.begin() + index);
}

// A size's shape, recomputed first when the size is dirty; 0 outside the array.
template <class Shape>
BOOL ShapeOfSize(CTplPieceItem& item, const std::vector<Shape>& shapes, int size, Shape& out) {
    if (size < 0 || size >= static_cast<int>(shapes.size())) return 0;
    if (item.IsDirty(size)) item.Recompute(size);
    out = shapes[static_cast<std::size_t>(size)];
    return 1;
}

// The seam-line shape's bounds united with the cut-line shape's, each when
// the item gives it; (0, 0, 0, 0) for neither.
template <class Shape, class Item>
CRect SeamAndCutBounds(Item& item, int size) {
    CRect r(0, 0, 0, 0);
    Shape s;
    if (item.GetShape(size, s)) r = s.GetBounds();
    if (item.GetOuterShape(size, s)) r.UnionRect(CRect(r), s.GetBounds());
    return r;
}
