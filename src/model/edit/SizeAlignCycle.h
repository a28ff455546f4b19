// The quick size alignment at the selected points: each stroke stacks a
// piece's sizes a step further through a short cycle and the last step brings
// back the stacking the piece had before the first stroke. With one point the
// cycle is X and Y, Y only, X only, back; with two points of one piece it is
// along their line, back. The piece's two grain-line reference points travel
// with the sizes, so their drift since the start of the cycle is exactly what
// the cycle has applied, and that drift is what the last step undoes.
#pragma once

#include "model/pick/SelItem.h"
#include "platform/Types.h"

#include <functional>
#include <vector>

class CGDPPoint;
class CGPattern;
class CGStyle;

// Whether a reference point of the piece is used by one of its design lines or
// primitives (the alignment and reference fields themselves not counted).
void GetUsedRefPoints(const CGPattern* piece, int* firstUsed, int* secondUsed);

class CSizeAlignCycle {
public:
    // One stroke on the selected items (in selection order); pushUndo runs
    // once before the first change. False when nothing was done.
    bool Stroke(const CSelItemList& items, const std::function<void()>& pushUndo);
    // Forgets the cycle: the next stroke starts a new one. Called whenever the
    // style is replaced, since a point of a freed style must never count as
    // the same point again.
    void Clear();
    int NextStep() const { return m_nStep; }

private:
    CGStyle* m_pStyle = nullptr;
    CGDPPoint* m_pPointA = nullptr;
    CGDPPoint* m_pPointB = nullptr;
    std::vector<CPoint> m_ref1, m_ref2;  // the reference points per size at the start
    int m_nStep = 0;
};
