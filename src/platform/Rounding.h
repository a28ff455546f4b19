// Rounding a computed value into an int, the one rule every model length,
// screen pixel and setting length is rounded by.
#pragma once

// Nearest integer, halves away from zero. A result above 2147483647 gives
// 2147483646, one below -2147483648 gives -2147483647, NaN gives -2147483647.
int RoundClamp(double v);
// |v|, with INT_MIN giving INT_MAX (its absolute value has no int).
int AbsClamp(int v);
