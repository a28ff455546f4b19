// What the transform tools share when they copy a line: the copy on other
// points with the same look, and the move of what measured or rested on the
// old line over to the copy.
#pragma once

#include <functional>

class CGDPLine;
class CGDPPoint;
class CGPattern;
class CGStyle;

// A new line of the piece (or of the style for null) with the line's colour,
// nodes (their points given by pointFor: main point and tangents), closed
// flag, line type, width and decoration, marked changed in every size.
CGDPLine* CopyLineOnPoints(CGStyle* style, CGPattern* piece, const CGDPLine* line, int visible,
                           const std::function<CGDPPoint*(CGDPPoint*)>& pointFor);
// The length records that measure the old line measure the new one and are
// recalculated; drill holes, buttonholes and assistant curves resting on it
// rest on the new one.
void HandOverLineDependants(CGDPLine* oldLine, CGDPLine* newLine);
// Closed flag, line type, width and decoration.
void CopyLineLook(const CGDPLine* from, CGDPLine* to);
