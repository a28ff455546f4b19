#include "tooldialogs/HoleDialogs.h"

void CHolePointValues::Fresh(int sizes) {
    const auto n = static_cast<std::size_t>(sizes > 0 ? sizes : 0);
    counts.assign(n, 1);
    for (std::vector<int>* v : {&startX, &startY, &offsetX, &offsetY, &groupSpacings}) v->assign(n, 0);
    grouped = 0;
    perGroup = 1;
    linked = 0;
}

void CHoleLineValues::Fresh(int sizes) {
    const auto n = static_cast<std::size_t>(sizes > 0 ? sizes : 0);
    counts.assign(n, 2);
    for (std::vector<int>* v : {&firstDistances, &lastDistances, &spacings, &groupSpacings}) v->assign(n, 0);
    evenly = 1;
    hideFirst = hideLast = 0;
    grouped = 0;
    perGroup = 1;
    fixedAngle = 0;
}
