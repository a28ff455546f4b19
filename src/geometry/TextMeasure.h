// Text helpers for texts placed in the drawing: splitting into lines,
// trimming number texts and line breaks. A line break is one CR or LF, or two
// of them in a row in any combination; a text ending in a break has no empty
// last line after it. Texts are UTF-8.
#pragma once

#include <string>

// The number of lines; 0 for an empty text.
int CountTextLines(const std::string& text);
// Line index (from 0) without its break; empty when there is no such line.
std::string GetTextLine(const std::string& text, int index);
// 1.500 becomes 1.5, 2.000 becomes 2, 0.0 becomes 0; a text without "." stays.
void TrimTrailingZeros(std::string& text);
// Copies without the CR and LF characters at the start (the end).
std::string TrimLeadingNewlines(const std::string& text);
std::string TrimTrailingNewlines(const std::string& text);
