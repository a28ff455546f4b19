// The shared state and neutral defaults of every plot driver.
#include "output/PlotDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// Remembers what was last asked of a driver, such as the selected tool, the pen colours, the page
// size and the page number, and writes nothing to the output itself. The page number advances in
// BeginPlot and NewPage but not in their cutting counterparts, and SetPlotRange resets it, so the
// range has to be set before the first page is begun. Corner angle and pattern length start as
// NaN. Snapping a point to a segment uses none of this state.
CPlotDriver::CPlotDriver(CPlotOutput& output, const CPlotJobInfo* job)
    : m_dCornerAngle(std::numeric_limits<double>::quiet_NaN()),
      m_output(output),
      m_pJob(job),
      m_dPattern(std::numeric_limits<double>::quiet_NaN()) {}

void CPlotDriver::SelectKnife(int pen, int lineType, double widthMM, double patternMM) {
    SelectPen(pen, lineType, widthMM, patternMM);
    // Set after the call because SelectPen clears the knife flag.
    m_bKnife = 1;
}

void CPlotDriver::SelectTool2(int pen, int lineType, double widthMM, double patternMM) {
    SelectKnife(pen, lineType, widthMM, patternMM);
}

void CPlotDriver::SelectPen(int pen, int lineType, double widthMM, double patternMM) {
    m_nPen = pen;
    m_nLineType = lineType;
    m_dWidth = widthMM;
    m_dPattern = patternMM;
    m_bKnife = 0;
}

void CPlotDriver::SetPenColor(int pen, COLORREF colour) {
    if (pen < 0) return;
    const auto need = static_cast<std::size_t>(pen) + 1;
    if (m_penColours.size() < need) {
        m_penColours.resize(need, 0);
        // Skipped pens stay flagged as unset, since colour 0 is a real black: pen 3 on an empty
        // table makes four entries, with 0 to 2 still unset.
        m_penColourUnset.resize(need, 1);
    }
    m_penColours[static_cast<std::size_t>(pen)] = colour;
    m_penColourUnset[static_cast<std::size_t>(pen)] = 0;
}

void CPlotDriver::BeginPlot(int length, int width, int) {
    m_nPageLength = length;
    m_nPageWidth = width;
    ++m_nPageCounter;
}

void CPlotDriver::BeginCutPlot(int length, int width, int) {
    m_nPageLength = length;
    m_nPageWidth = width;
}

void CPlotDriver::EndPlotAt(int packed) {
    // Goes through unsigned so the shift brings in no sign bits; the 16-bit casts then restore
    // negative values. 0x01F403E8 gives length 1000 and width 500.
    const auto bits = static_cast<unsigned>(packed);
    m_nPageLength = static_cast<std::int16_t>(bits & 0xFFFFu);
    m_nPageWidth = static_cast<std::int16_t>(bits >> 16);
}

void CPlotDriver::EndPlot() {}

void CPlotDriver::NewPage(int length, int width, int) {
    m_nPageLength = length;
    m_nPageWidth = width;
    ++m_nPageCounter;
}

void CPlotDriver::NewCutPage(int length, int width, int) {
    m_nPageLength = length;
    m_nPageWidth = width;
}

void CPlotDriver::NextFrameAt(int length) { m_nPageLength = length; }
void CPlotDriver::NextFrame() {}
void CPlotDriver::MoveTo(int, int) {}
void CPlotDriver::LineTo(int, int) {}
void CPlotDriver::PlotMark(int, int, int, int) {}
void CPlotDriver::PleatMark(int, const std::array<CPoint, 6>&) {}
void CPlotDriver::DriverText(int, int, const std::string&) {}
void CPlotDriver::PauseAt(int, int) {}
void CPlotDriver::BeginPiece(int) {}
void CPlotDriver::EndPiece() {}

void CPlotDriver::SetPaperSize(int length, int width) {
    m_nPageLength = length;
    m_nPageWidth = width;
}

void CPlotDriver::SetPageGrid(int pagesPerStrip, int strips) {
    m_nPagesPerStrip = pagesPerStrip;
    m_nStrips = strips;
}

void CPlotDriver::SetPlotRange(int first, int last) {
    m_nFirstPage = first;
    m_nLastPage = last;
    m_nPageCounter = first - 1;
}

bool CPlotDriver::GetPenColor(int pen, COLORREF* colour) const {
    if (pen < 1 || static_cast<std::size_t>(pen) >= m_penColours.size()) return false;
    if (m_penColourUnset[static_cast<std::size_t>(pen)]) return false;
    *colour = m_penColours[static_cast<std::size_t>(pen)];
    return true;
}

bool CPlotDriver::NearestPointOnSegment(CPoint p, double tolerance, CPoint a, CPoint b, CPoint* out) {
    if (p == a || p == b) {
        *out = p;
        return true;
    }
    auto dist2 = [](CPoint u, CPoint v) {
        const double dx = double(u.x) - v.x, dy = double(u.y) - v.y;
        return dx * dx + dy * dy;
    };
    // (dy, dx) is the segment's normal, hence the reversed dx, and dy*x + dx*y + c is 0 on the
    // line. For a (0,0), b (10,0) and p (4,3), num is -30 and den 100, so the distance is 3 and
    // the foot (4,0).
    const double dy = double(b.y) - a.y;
    const double dx = double(a.x) - b.x;
    CPoint candidate = a;
    double distance;
    if (dy == 0 && dx == 0) {
        distance = std::sqrt(dist2(p, a));
    } else {
        const double c = -(a.y * dx) - dy * a.x;
        const double den = dy * dy + dx * dx;
        const double num = c + dy * p.x + dx * p.y;
        const double lineDistance = std::sqrt(num * num / den);
        CPoint foot;
        // An upright or level segment takes its fixed coordinate as it is, since a rounding error
        // of one unit would fail the range test below.
        foot.x = a.x == b.x ? a.x : Round((p.x * dx * dx - p.y * dy * dx - dy * c) / den);
        foot.y = a.y == b.y ? a.y : Round((dy * dy * p.y - dy * dx * p.x - dx * c) / den);
        const bool inX = foot.x >= std::min(a.x, b.x) && foot.x <= std::max(a.x, b.x);
        const bool inY = foot.y >= std::min(a.y, b.y) && foot.y <= std::max(a.y, b.y);
        if (inX && inY) {
            candidate = foot;
            distance = lineDistance;
        } else if (dist2(p, a) > dist2(p, b)) {
            // The foot lies beyond the segment, so the nearer end counts: p (13,4) against b
            // (10,0) is 5 away. A tie goes to a.
            candidate = b;
            distance = std::sqrt(dist2(p, b));
        } else {
            distance = std::sqrt(dist2(p, a));
        }
    }
    if (distance > tolerance) return false;
    *out = candidate;
    return true;
}
