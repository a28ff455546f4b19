#include "legacy/OldCurveNode.h"

COldCurveNode& COldCurveNode::Clear() {
    *this = COldCurveNode();
    return *this;
}
