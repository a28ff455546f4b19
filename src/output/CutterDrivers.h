// The digital cutting table drivers: RS-274-D records, each a letter code with
// its parameters closed by "*". The knife moves up to a point ("M15"), cuts
// along ("M14"), and marks, texts and piece numbers are records of their own.
// The job gives these drivers one page as long as the plot and a second,
// cutting pass of every piece.
#pragma once

#include "output/PlotDriver.h"

#include <array>
#include <vector>

// "TAC_RS274D": the reference dialect, one record group a line.
class CPlotDriver_TAC_RS274D : public CPlotDriver {
public:
    CPlotDriver_TAC_RS274D(CPlotOutput& output, const CPlotJobInfo* job);
    bool IsDigitalCutter() const override { return true; }
    std::string GetDialect() const override { return "TAC"; }
    double GetUnitsPerMM() const override { return 10.0; }
    // The knife is the machine's only tool: pen requests change nothing.
    void SelectKnife(int, int, double, double) override {}
    void SelectPen(int, int, double, double) override {}
    void SetPenColor(int, COLORREF) override {}
    void BeginPlot(int length, int width, int startPen) override;
    void NewPage(int length, int width, int startPen) override;
    void EndPlot() override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void PlotMark(int x, int y, int kind, int value) override;
    void PleatMark(int value, const std::array<CPoint, 6>& points) override;
    void DriverText(int x, int y, const std::string& text) override;
    void PauseAt(int x, int y) override;
    void BeginPiece(int number) override;
    void EndPiece() override;

private:
    struct CPleatRecord {
        int value;
        std::array<CPoint, 6> points;
    };
    // "<code>X%dY%d*" with the page's start offset added to x.
    std::string PointRecord(const char* code, CPoint p) const;
    // The pleats the cut from the last position to q passes within 2 units
    // of, nearest first, each written once.
    void WritePleatsMet(CPoint q);

    long long m_nStartOffset = 0;
    long long m_nEndOffset = 0;
    CPoint m_ptLast{0, 0};
    std::vector<CPleatRecord> m_pleats;  // of the current piece
};
