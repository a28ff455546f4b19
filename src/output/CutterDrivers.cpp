// The RS-274-D cutter drivers.
#include "output/CutterDrivers.h"

#include "output/PlotFormat.h"

#include <cmath>

CPlotDriver_TAC_RS274D::CPlotDriver_TAC_RS274D(CPlotOutput& output, const CPlotJobInfo* job) : CPlotDriver(output, job) {
    MarkNoSelection();
}

std::string CPlotDriver_TAC_RS274D::PointRecord(const char* code, CPoint p) const {
    return std::string(code) + "X" + PlotInt(p.x + m_nStartOffset) + "Y" + PlotInt(p.y) + "*";
}

void CPlotDriver_TAC_RS274D::BeginPlot(int length, int width, int startPen) {
    CPlotDriver::BeginPlot(length, width, startPen);
    Out("H1*\r\nG71*\r\n");
    m_nStartOffset = m_nEndOffset;
    m_nEndOffset += length;
}

void CPlotDriver_TAC_RS274D::NewPage(int length, int width, int startPen) {
    CPlotDriver::NewPage(length, width, startPen);
    m_nStartOffset = m_nEndOffset;
    m_nEndOffset += length;
}

void CPlotDriver_TAC_RS274D::EndPlot() {
    CPlotDriver::EndPlot();
    Out("M0*\r\n");
}

void CPlotDriver_TAC_RS274D::MoveTo(int x, int y) {
    m_ptLast = CPoint(x, y);
    Out(PointRecord("M15*", m_ptLast) + "\r\n");
}

void CPlotDriver_TAC_RS274D::LineTo(int x, int y) {
    const CPoint q(x, y);
    WritePleatsMet(q);
    Out(PointRecord("M14*", q) + "\r\n");
    m_ptLast = q;
}

void CPlotDriver_TAC_RS274D::WritePleatsMet(CPoint q) {
    if (m_pleats.empty()) return;
    const CPoint p = m_ptLast;
    std::vector<CPleatRecord> met;
    for (auto it = m_pleats.begin(); it != m_pleats.end();) {
        CPoint on;
        if (NearestPointOnSegment(it->points[0], 2.0, p, q, &on)) {
            it->points[0] = on;
            met.push_back(*it);
            it = m_pleats.erase(it);
        } else {
            ++it;
        }
    }
    const auto distance = [p](const CPleatRecord& r) {
        return std::hypot(static_cast<double>(r.points[0].x) - p.x, static_cast<double>(r.points[0].y) - p.y);
    };
    while (!met.empty()) {
        // Nearest first; of equal distances the one met later.
        std::size_t best = 0;
        for (std::size_t i = 1; i < met.size(); ++i)
            if (distance(met[i]) <= distance(met[best])) best = i;
        const CPleatRecord& r = met[best];
        Out(PointRecord("M14*", r.points[0]) + "\r\n" + PointRecord("M19*", r.points[1]) + "\r\n" +
            PointRecord("M15*", r.points[0]) + "\r\n");
        met.erase(met.begin() + static_cast<std::ptrdiff_t>(best));
    }
}

void CPlotDriver_TAC_RS274D::PlotMark(int x, int y, int kind, int) {
    const char* code = kind == 2 ? "M43*" : kind == 3 ? "M44*" : kind == 5 ? "M45*" : nullptr;
    if (code) Out(PointRecord(code, CPoint(x, y)) + "\r\n");
}

void CPlotDriver_TAC_RS274D::PleatMark(int value, const std::array<CPoint, 6>& points) {
    m_pleats.push_back({value, points});
}

void CPlotDriver_TAC_RS274D::DriverText(int x, int y, const std::string& text) {
    Out(PointRecord("M31*", CPoint(x, y)) + text + "*\r\n");
}

void CPlotDriver_TAC_RS274D::PauseAt(int x, int y) { Out(PointRecord("M15*", CPoint(x, y)) + "M01*\r\n"); }

void CPlotDriver_TAC_RS274D::BeginPiece(int number) {
    Out("N" + PlotInt(number) + "*\r\n");
    m_pleats.clear();
}

void CPlotDriver_TAC_RS274D::EndPiece() { Out(PointRecord("M15*", m_ptLast) + "\r\n"); }
