// The grade-value clipboard text: what the point-grading bar puts on the
// clipboard (under the format "VLCAD_V80_GD", the window system's name for
// it too) when it copies grade values, so that they paste into another style
// or another running copy of the program.
//
// Fields, each followed by a comma: a style token, units per mm, the base size
// index, the size count s, the point count k; then per point s pairs "x,y"
// (absolute grade values, model units) and its axis angle ("%lf"). The reader
// takes hostile text: it needs at least one size and one point, a base index
// inside the sizes, units per mm above 0, counts the text can hold, integers
// in range, no more than kGradeClipMaxBytes of text, and reads in the C
// locale whatever the user's locale is.
#pragma once

#include "platform/Types.h"

#include <cstddef>
#include <string>
#include <vector>

constexpr const char* kGradeClipFormatName = "VLCAD_V80_GD";
// A copy of a thousand points in a hundred sizes takes under 2 MB.
constexpr std::size_t kGradeClipMaxBytes = 16u << 20;

struct CGradeClip {
    int m_nStyleToken = 0;
    int m_nUnitsPerMM = 100;
    int m_nBaseSize = -1;
    std::vector<std::vector<CPoint>> m_points;  // per point, one value per size
    std::vector<double> m_angles;               // per point
    bool operator==(const CGradeClip&) const = default;
};

// The text of a copy; empty when there is no point or the angles do not match.
std::string GradeClipText(const CGradeClip& clip);
// Parses the whole text; false (and *clip untouched) when any field is missing
// or out of range, or the text is longer than kGradeClipMaxBytes.
bool ParseGradeClipText(const std::string& text, CGradeClip* clip);
// Fits the lists to a style of `sizes` sizes with base `base` at `unitsPerMM`:
// padded with their last value, aligned at the base size, cut or padded to
// `sizes` values, and scaled (64-bit, halves away from zero).
void AdaptGradeClip(CGradeClip* clip, int sizes, int base, int unitsPerMM);
