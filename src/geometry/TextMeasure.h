// Text helpers for texts placed in the drawing: measuring multi-line texts on
// a device context and in model units, splitting into lines, trimming number
// texts and line breaks. A line break is one CR or LF, or two of them in a row
// in any combination; a text ending in a break has no empty last line after
// it. Texts are UTF-8.
#pragma once

#include "platform/Types.h"

#include <string>

class CDC;

// (widest line, tallest line height x line count) in the DC's selected font;
// lines out. No character extra is counted after a line's last character.
CSize MultilineTextExtent(CDC* dc, const std::string& text, int& lines);
CSize TextExtentOf(CDC* dc, const std::string& text);
// The size in model units of a text in a font whose height and width are in
// model units, measured on the screen DC at scale model units per pixel. The
// box's other corners out, turned by the font's escapement about the origin:
// up = origin + (0, cy), right = origin + (cx, 0), far = origin + (cx, cy).
CSize MeasureTextWithFont(LOGFONT font, const std::string& text, CPoint origin, CPoint& up, CPoint& right,
                          CPoint& far, double scale);
// The same with the box on the -y side: down = origin + (0, -cy).
CSize MeasureTextWithFontBelow(LOGFONT font, const std::string& text, CPoint& down, CPoint origin, CPoint& far,
                               CPoint& right, double scale);
// Pixel size on the screen DC, the font unturned.
CSize TextSizeWithFont(LOGFONT font, const std::string& text);

// The number of lines; 0 for an empty text.
int CountTextLines(const std::string& text);
// Line index (from 0) without its break; empty when there is no such line.
std::string GetTextLine(const std::string& text, int index);
// 1.500 becomes 1.5, 2.000 becomes 2, 0.0 becomes 0; a text without "." stays.
void TrimTrailingZeros(std::string& text);
// Copies without the CR and LF characters at the start (the end).
std::string TrimLeadingNewlines(const std::string& text);
std::string TrimTrailingNewlines(const std::string& text);

// The escapement of a text that turns with a piece placed at the rotation
// (radians; a positive rotation turns +x towards +y, against the sense of an
// escapement), brought into 0..3599 tenths of a degree.
LONG EscapementOnPlacedPiece(double escapement, double rotation);
