#include "platform/Rounding.h"

#include <climits>
#include <cmath>

int RoundClamp(double v) {
    const double b = v >= 0 ? v + 0.5 : v - 0.5;
    if (b > 0 && b > 2147483647.0) return 2147483646;
    if (b < 0 && b < -2147483648.0) return -2147483647;
    if (std::isnan(b)) return -2147483647;
    return static_cast<int>(b);  // in range here: truncation towards zero
}

int AbsClamp(int v) { return v < 0 ? (v == INT_MIN ? INT_MAX : -v) : v; }
