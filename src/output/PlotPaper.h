// The plotter paper as the work area shows it: the printable band across the
// paper, the page breaks along it, and the frame of one printer page around
// the drawing. Values come from "plotset.ini" (lines 3 to 6); a missing,
// short or implausible file gives an 890 mm roll.
#pragma once

#include "platform/Types.h"

#include <string>
#include <vector>

struct CPlotPaper {
    int m_nWidth = 890;   // mm across
    int m_nLength = -1;   // mm along; -1 roll paper
    int m_nMargin1 = 0;   // mm
    int m_nMargin2 = 0;
    bool operator==(const CPlotPaper&) const = default;
};

CPlotPaper ReadPlotPaper();
CPlotPaper PlotPaperFromLines(const std::vector<std::string>& lines);

// The band's upper and lower edges (model y) below an extent: the lower edge
// is the extent's bottom, the upper one a printable width above it.
void PaperBandEdges(const CRect& extent, const CPlotPaper& paper, int unitsPerMM, int* top, int* bottom);

// The x of the page breaks from the extent's left edge, one page length apart,
// inside the visible span (right of `visibleLeft`, not right of `visibleRight`).
// A page is a sheet, or 500 mm of roll paper; none when that is 1 mm or less.
std::vector<int> PageBreaks(int extentLeft, const CPlotPaper& paper, int unitsPerMM, int visibleLeft,
                            int visibleRight);

// The outline of one printer page's proportions (height / width) enclosing
// the extent from its top-left corner; empty when the page or extent is too
// small to tell.
std::vector<CPoint> PrintPageFrame(const CRect& extent, int pageWidth, int pageHeight, int unitsPerMM);
