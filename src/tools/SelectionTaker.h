// A tool that can start from a selection another tool made: the pen hands its
// drafting elements or piece contents over this way, without knowing the tool.
#pragma once

#include "platform/Types.h"

#include <vector>

class CGDPPrimitive;
class CGPPrimitive;

class CSelectionTaker {
public:
    virtual ~CSelectionTaker() = default;
    // The lists are taken as the tool's selection and the click that ended
    // the other tool's selecting is replayed; sizes run parallel to primitives.
    virtual void TakeSelection(const std::vector<CGDPPrimitive*>& elements,
                               const std::vector<CGPPrimitive*>& primitives, const std::vector<int>& sizes,
                               UINT flags, CPoint pt) = 0;
};
