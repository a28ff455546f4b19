// A border dart made again elsewhere (the seam-line exchange, the curve
// replacement) keeps what the user set on the old one.
#pragma once

#include "model/kinds/GDartPleat.h"

// Process mode, fold direction, drill and leg notches from one border dart to another.
inline void CopyBorderDartAttributes(const CGBorderDart& from, CGBorderDart* to) {
    to->SetParam(from.GetParam());
    to->SetFoldDirection(from.GetFoldDirection());
    int command = 0, radius = 0;
    from.GetPunch(&command, &radius);
    to->SetPunch(command, radius);
    const CLegNotch& n = from.GetNotch();
    to->SetNotches(n.command, n.type, n.depth, n.width);
}
