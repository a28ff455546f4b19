// What the transform tools share when they copy a line: the copy on other
// points with the same look, and the move of what measured or rested on the
// old line over to the copy.
#pragma once

#include <functional>
#include <map>
#include <vector>

class CGDPLine;
class CGDPPoint;
class CGDPPrimitive;
class CGPPrimitive;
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

// Copies of a selection, drafting points and lines of the style (piece null)
// or point marks and assistant curves of one piece, on new points of the same
// owner: each point the selection uses (line nodes with their tangents) copied
// once with its positions in every size.
struct CSelectionCopy {
    std::map<CGDPPoint*, CGDPPoint*> m_points;  // source point -> its copy
    std::vector<CGDPPrimitive*> m_elements;     // in selection order
    std::vector<CGPPrimitive*> m_primitives;    // in selection order, in the sizes of their sources
};
// handOver: the copied lines take over what measured or rested on the old ones
// (the selection is about to go).
CSelectionCopy CopySelection(CGStyle* style, CGPattern* piece, const std::vector<CGDPPrimitive*>& elements,
                             const std::vector<CGPPrimitive*>& primitives, bool handOver);
// After the copied points were moved: the copies brought up to date, and with
// removeSources the selection deleted (a piece's primitives from every size).
void SettleSelectionCopy(CGStyle* style, CGPattern* piece, const CSelectionCopy& copy,
                         const std::vector<CGDPPrimitive*>& elements, const std::vector<CGPPrimitive*>& primitives,
                         bool removeSources);
