// The automatic arrangement's packer: the bounding boxes of the pieces laid
// out in columns of a band as high as the plotter paper is wide, largest
// first, with a second phase that fills the holes left to the right of short
// boxes. Stateless functions over box lists; no window, no style.
#pragma once

#include "platform/Types.h"

#include <vector>

struct CArrangeBox {
    CRect m_rect;          // normalised: top < bottom
    int m_nIndex = 0;      // the piece's place among the shown pieces
    double m_dArea = 0.0;  // width x height as last computed
    int m_bTall = 0;       // taller than wide when made; never recomputed
    int m_bTurned = 0;     // turned a quarter turn by the packer

    int Width() const { return m_rect.right - m_rect.left; }
    int Height() const { return m_rect.bottom - m_rect.top; }
};
using CArrangeBoxList = std::vector<CArrangeBox>;
// Corner points kept in pairs (a, b), a with the larger y: a hole to the right
// of a placed box from the pair's x to the column's right edge, b.y to a.y.
using CCornerList = std::vector<CPoint>;

CArrangeBoxList MakeBoxes(const std::vector<CRect>& rects);
// Every side moved out by d (in by a negative d); areas recomputed.
void GrowBoxes(CArrangeBoxList& boxes, int d);
// Largest area first; equal areas keep their order.
void SortBoxesByArea(CArrangeBoxList& boxes);
// The old height as width and the old width as height, about the same centre.
CRect TurnBox(const CRect& r);
// Reduces the holes of a closed column whose right edge is c; true when the
// corner list changed.
bool MergeHoles(CCornerList& corners, const CArrangeBoxList& remaining, int c);
void RestoreBoxOrder(CArrangeBoxList& boxes);
// Packs the boxes into the band of strip width s (y from 0 down to -(s + g))
// with gap g between them; turning lets the packer turn boxes a quarter turn.
// On return the list holds the same boxes in their first order.
void PackBoxes(int s, int g, CArrangeBoxList& boxes, BOOL turning);
