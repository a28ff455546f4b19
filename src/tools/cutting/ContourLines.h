// What the tools that cut along lines of a piece ask of the contour's source
// lines: whether the contour runs along whole lines, hidden drafting copies
// of them to cut from, and their removal. Stateless: the piece-lines
// scissors and the inner-contour tool share them.
#pragma once

#include "tools/cutting/ContourSearch.h"

class CGStyle;

namespace contourlines {

// 1 when every part covers its whole line (within 0.5 mm) or the contour is
// one closed line. A last part of the first part's line is joined to the
// first part first (the contour changes).
int UsesWholeLines(CContourParts& contour, int unitsPerMM);
// Hidden drafting copies of the contour's lines (each line once), with
// their base-size polylines; the copies' points hold the sources' positions
// in every size.
CContourParts CopyLinesToDrafting(CGStyle* style, const CContourParts& contour);
// The parts' lines deleted: from their piece with the assistant curves that
// rest on them, or from the drafting area.
void DeleteContourLines(CGStyle* style, const CContourParts& parts);

}  // namespace contourlines
