// What the items keeping one computed shape per size share: the arrays kept
// in step with the sizes, the shape of a size worked out when it is dirty,
// and bounds over the seam-line and cut-line shapes.
#pragma once

#include "template/TplStyle.h"
#include "template/pieces/TplPieceItem.h"

#include "platform/Rounding.h"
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

// The computed shape of a size, into the array when the size is in it.
template <class Shape>
void KeepShape(std::vector<Shape>& shapes, int size, const Shape& s) {
    if (size >= 0 && size < static_cast<int>(shapes.size())) shapes[static_cast<std::size_t>(size)] = s;
}

// What an item asks of its style, with the defaults of an item without one.
inline int StyleSizeCount(const CTplPieceItem& item) {
    return item.GetStyle() ? item.GetStyle()->GetSizeCount() : 0;
}
inline int StyleScale(const CTplPieceItem& item) { return item.GetStyle() ? item.GetStyle()->GetScale() : 100; }
inline int StyleBaseSize(const CTplPieceItem& item) {
    return item.GetStyle() ? item.GetStyle()->GetBaseSizeIndex() : 0;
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

// The same for the shapes turned about (cx, cy).
template <class Shape, class Item>
CRect SeamAndCutTurnedBounds(Item& item, int size, double cx, double cy, double sine, double cosine) {
    const int x = RoundClamp(cx);
    const int y = RoundClamp(cy);
    CRect r(0, 0, 0, 0);
    Shape s;
    if (item.GetShape(size, s)) r = s.GetRotatedBounds(x, y, sine, cosine);
    if (item.GetOuterShape(size, s)) r.UnionRect(CRect(r), s.GetRotatedBounds(x, y, sine, cosine));
    return r;
}
