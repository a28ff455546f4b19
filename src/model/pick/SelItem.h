// CSelItem: one selected point of a piece with what holds it (a piece element,
// a curve's control point, a design line's node or the line) and the size it
// was picked in. The selection tool keeps lists of them, the box pick collects
// them, and the model's updates take them. Two items stand for the same
// selected point when their m_pPoint is equal. An item points into the style
// and owns nothing.
#pragma once

#include <vector>

class CGDPPoint;
class CGDPLine;
class CGPPrimitive;
class CGPCtrlPoint;
class CGDCtrlPoint;

struct CSelItem {
    CGDPPoint* m_pPoint = nullptr;         // the selected design point
    CGPPrimitive* m_pElement = nullptr;    // the piece element holding it; none for a lone point
    CGPCtrlPoint* m_pCtrlPoint = nullptr;  // when it is a border's or inner border's control point
    CGDCtrlPoint* m_pNode = nullptr;       // when it is a node of a design line
    CGDPLine* m_pLine = nullptr;           // the line of that node, or the line a hole row rests on
    int m_nSize = -1;                      // -1: none

    void Clear() { *this = CSelItem(); }
    // The grading flag of the control point, else of the node, else 0.
    int IsGradePoint() const;
};

using CSelItemList = std::vector<CSelItem>;
