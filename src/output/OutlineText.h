// Outline text of the plot: the glyph outlines of an installed font (the one
// fontconfig matches for the face name) built into closed polylines in plot
// coordinates, which the plot job draws as strokes. The font is taken at a
// cell height of 1000 and scaled to the text's height; curves are flattened
// in six steps, every contour simplified with a tolerance of 5 font units.
#pragma once

#include "platform/Types.h"

#include <string>
#include <string_view>
#include <vector>

struct CGlyphContour {
    std::vector<CPoint> points;  // closed: the last point repeats the first
};

class CGlyphOutlineText {
public:
    // The contours of `text` (bytes of the code page `codePage`, an iconv
    // name) placed at (x, y) in `font`'s height and escapement. False, with
    // nothing built, when the font cannot be found or a glyph cannot be had.
    static bool Build(int x, int y, std::string_view text, const LOGFONT& font, const char* codePage,
                      std::vector<CGlyphContour>* contours);
};

// A quadratic piece from p0 through the control point p1 to p2 in seven
// points (t = 0, 1/6, ..., 1), then p2; repeated points dropped.
std::vector<CPoint> FlattenQSpline(double x0, double y0, double x1, double y1, double x2, double y2);

// Half away from zero; a value beyond +-5e75 (or not a number) gives 1.
int RoundOutline(double value);

// The text in reverse character order, for the locales that plot outline
// text from right to left (Syrian Arabic); any other locale keeps it.
bool OutlineTextReverses(std::string_view locale);
std::string ReverseCharacters(std::string_view utf8);
