#include "platform/PlaceBeside.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// One axis: the window's extent is size, the bounds run from low to high.
// Sums are taken in 64 bits and the result clamped, so far-out points move
// the window to the int limits instead of wrapping round.
LONG PlaceOnAxis(std::int64_t at, std::int64_t size, std::int64_t low, std::int64_t high, std::int64_t gap) {
    const std::int64_t centre = (low + high) / 2;
    std::int64_t start = 0;
    if (at < centre) {
        start = at + gap;
        if (start + size > high) start = high - size;
    } else {
        start = at - gap - size;
        if (start < low) start = low;
    }
    return static_cast<LONG>(std::clamp<std::int64_t>(start, std::numeric_limits<LONG>::min(),
                                                      std::numeric_limits<LONG>::max()));
}

}  // namespace

CPoint PlaceWindowBeside(const CSize& window, const CPoint& at, const CRect& bounds, int gap) {
    return CPoint(PlaceOnAxis(at.x, window.cx, bounds.left, bounds.right, gap),
                  PlaceOnAxis(at.y, window.cy, bounds.top, bounds.bottom, gap));
}
