// Numbers as text, independent of the process locale. Qt sets LC_NUMERIC from
// the environment, so printf would write "2,5" under a decimal-comma locale;
// the program's own readers (std::from_chars), its files and the plotters take
// only a decimal point.
#pragma once

#include <string>

// printf's "%*.*f": `precision` digits after the point, padded with spaces on
// the left to `width`; "inf" and "nan" as printf spells them.
std::string FixedText(double v, int precision = 6, int width = 0);
// FixedText without trailing zeros and without a bare point: "2.5", "3".
std::string TrimmedFixedText(double v, int precision = 6);
// printf's "%g".
std::string GeneralText(double v);
