// The plotter paper in the work area.
#include "output/PlotPaper.h"

#include "output/PlotSettingsFile.h"

#include <algorithm>
#include <climits>
#include <cmath>

CPlotPaper PlotPaperFromLines(const std::vector<std::string>& lines) {
    const CPlotPaper defaults;
    if (lines.size() < 7) return defaults;
    CPlotPaper p;
    p.m_nWidth = LeadingInt(lines[3]);
    p.m_nLength = LeadingInt(lines[4]);
    p.m_nMargin1 = LeadingInt(lines[5]);
    p.m_nMargin2 = LeadingInt(lines[6]);
    // A band of no printable width would hide where pieces stick out.
    if (p.m_nWidth < 100 || static_cast<long long>(p.m_nMargin1) + p.m_nMargin2 + 100 >= p.m_nWidth) return defaults;
    return p;
}

CPlotPaper ReadPlotPaper() { return PlotPaperFromLines(ReadSettingsLines(PlotSettingsReadPath(kPlotSettingsFile))); }

void PaperBandEdges(const CRect& extent, const CPlotPaper& paper, int unitsPerMM, int* top, int* bottom) {
    *bottom = extent.bottom;
    const long long printable = static_cast<long long>(paper.m_nWidth) - paper.m_nMargin1 - paper.m_nMargin2;
    *top = static_cast<int>(std::clamp<long long>(extent.bottom - printable * unitsPerMM, INT_MIN, INT_MAX));
}

std::vector<int> PageBreaks(int extentLeft, const CPlotPaper& paper, int unitsPerMM, int visibleLeft,
                            int visibleRight) {
    std::vector<int> xs;
    const long long page = static_cast<long long>(paper.m_nLength == -1 ? 500 : paper.m_nLength) * unitsPerMM;
    if (page <= unitsPerMM) return xs;
    long long x = extentLeft;
    // Skip the pages left of the view at once: a far-off extent must not cost
    // a step per page.
    if (x < visibleLeft) x += (visibleLeft - x) / page * page;
    for (; x <= visibleRight && xs.size() < 10000; x += page)
        if (x > visibleLeft) xs.push_back(static_cast<int>(x));
    return xs;
}

std::vector<CPoint> PrintPageFrame(const CRect& extent, int pageWidth, int pageHeight, int unitsPerMM) {
    if (pageWidth < 100 || pageHeight < 100 || extent.Width() < unitsPerMM || extent.Height() < unitsPerMM) return {};
    double w = extent.Width(), h = extent.Height();
    const double r = static_cast<double>(pageHeight) / pageWidth;
    if (h / w < r)
        h = r * w;
    else
        w = h / r;
    auto clampInt = [](double v) { return static_cast<int>(std::clamp(std::round(v), -2147483647.0, 2147483646.0)); };
    const int l = extent.left, t = extent.top;
    const int right = clampInt(l + w), bottom = clampInt(t + h);
    return {CPoint(l, t), CPoint(l, bottom), CPoint(right, bottom), CPoint(right, t), CPoint(l, t)};
}
