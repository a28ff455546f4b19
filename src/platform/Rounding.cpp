/*
 * Gives an int's absolute value without overflowing at INT_MIN.
 */
#include "platform/Rounding.h"

#include <climits>
#include <cmath>

int AbsClamp(int v) { return v < 0 ? (v == INT_MIN ? INT_MAX : -v) : v; }
