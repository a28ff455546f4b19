// Rounding a computed value into an int, the one rule every model length,
// screen pixel and setting length is rounded by.
#pragma once

#include <cmath>

// Nearest integer, halves away from zero. A result above 2147483647 gives
// 2147483646, one below -2147483648 gives -2147483647, NaN gives -2147483647.
// Inline: every sampled and offset point goes through it, and the call cost
// more than the rounding.
inline int RoundClamp(double v) {
    const double b = v >= 0 ? v + 0.5 : v - 0.5;
    if (b > 0 && b > 2147483647.0) return 2147483646;
    if (b < 0 && b < -2147483648.0) return -2147483647;
    if (std::isnan(b)) return -2147483647;
    return static_cast<int>(b);  // in range here: truncation towards zero
}
// |v|, with INT_MIN giving INT_MAX (its absolute value has no int).
int AbsClamp(int v);
