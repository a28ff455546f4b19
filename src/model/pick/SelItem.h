// CSelItem: one item of a selection as the model's updates see it: the picked
// design point and what it was picked on (a primitive, a curve's control point,
// a design line's node). The selection tool keeps lists of them.
#pragma once

#include <vector>

class CGDPPoint;
class CGDPPrimitive;
class CGPPrimitive;
class CGPCtrlPoint;
class CGDCtrlPoint;

struct CSelItem {
    CGDPPoint* m_pPoint = nullptr;          // the picked design point
    CGPPrimitive* m_pPrimitive = nullptr;   // none for a drafting-area or lone point
    CGPCtrlPoint* m_pCtrlPoint = nullptr;   // for an item on a curve
    CGDCtrlPoint* m_pNode = nullptr;        // for an item on a design line
    CGDPPrimitive* m_pElement = nullptr;    // the design line of an assistant-line end
    int m_nSize = -1;                       // -1: none
};

using CSelItemList = std::vector<CSelItem>;
