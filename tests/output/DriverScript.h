// The call sequence the driver tests share: two strips of two pages (lengths
// 100 and 60, width W) with a pen, a knife, pen -1 with line type 4, and a
// change back to line type 0.
#pragma once

#include "output/PlotDriver.h"

struct CFixedTotalLength : CPlotJobInfo {
    explicit CFixedTotalLength(int total) : m_nTotal(total) {}
    int GetTotalLength() const override { return m_nTotal; }
    int m_nTotal;
};

inline void RunTwoStrips(CPlotDriver& d, int width = 50) {
    d.SetPaperSize(100, width);
    d.SetPlotRange(0, 3);
    d.SetPageGrid(2, 2);
    d.SetPausePerPage(0);
    d.BeginPlot(100, width, 1);
    d.SelectPen(1, 1, 0.35, 2.5);
    d.MoveTo(10, 20);
    d.LineTo(30, 20);
    d.NextFrame();
    d.NewPage(60, width, 1);
    d.SelectKnife(3, 0, 0.5, 2.5);
    d.MoveTo(5, 5);
    d.LineTo(5, 15);
    d.EndPlot();
    d.BeginPlot(100, width, 1);
    d.SelectPen(-1, 4, 0.35, 2.5);
    d.MoveTo(1, 2);
    d.LineTo(3, 4);
    d.NextFrame();
    d.NewPage(60, width, 1);
    d.SelectPen(2, 0, 0.35, 2.5);
    d.MoveTo(7, 8);
    d.LineTo(9, 8);
    d.EndPlot();
}
