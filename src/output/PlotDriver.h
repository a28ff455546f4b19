// CPlotDriver: the base of the plotter and cutter languages. The plot job does
// all geometry (plotter units, correction, orientation, clipping, pen changes);
// a driver only turns the job's calls into the bytes of the plot file. The base
// keeps the state every driver shares and gives each operation a neutral
// default; a concrete driver overrides what its language needs.
#pragma once

#include "output/PlotOutput.h"
#include "platform/Types.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

// What a driver may ask of the job that owns it.
class CPlotJobInfo {
public:
    virtual ~CPlotJobInfo() = default;
    // TL: the plot's length along the paper in plotter units, right margin included.
    virtual int GetTotalLength() const = 0;
};

class CPlotDriver {
public:
    // Both are borrowed for the driver's life; the driver never closes the output.
    CPlotDriver(CPlotOutput& output, const CPlotJobInfo* job);
    virtual ~CPlotDriver() = default;
    CPlotDriver(const CPlotDriver&) = delete;
    CPlotDriver& operator=(const CPlotDriver&) = delete;

    virtual bool IsDigitalCutter() const { return false; }
    virtual std::string GetDialect() const { return {}; }
    virtual bool IsSinglePen() const { return false; }
    virtual bool HasCutter() const { return false; }
    // Widths and pattern lengths in millimetres.
    virtual void SelectKnife(int pen, int lineType, double widthMM, double patternMM);
    virtual void SelectTool2(int pen, int lineType, double widthMM, double patternMM);
    virtual void SelectPen(int pen, int lineType, double widthMM, double patternMM);
    virtual void SetPenColor(int pen, COLORREF colour);
    virtual void BeginPlot(int length, int width, int startPen);
    virtual void BeginCutPlot(int length, int width, int startPen);
    // The value is a packed point: low 16 bits the length, high 16 bits the width.
    virtual void EndPlotAt(int packed);
    virtual void EndPlot();
    virtual void NewPage(int length, int width, int startPen);
    virtual void NewCutPage(int length, int width, int startPen);
    virtual void NextFrameAt(int length);
    virtual void NextFrame();
    virtual void MoveTo(int x, int y);
    virtual void LineTo(int x, int y);
    virtual void PlotMark(int x, int y, int kind, int value);
    virtual void PleatMark(int value, const std::array<CPoint, 6>& points);
    virtual double GetUnitsPerMM() const { return 0.0; }
    virtual void DriverText(int x, int y, const std::string& text);
    virtual void PauseAt(int x, int y);
    virtual void BeginPiece(int number);
    virtual void EndPiece();

    void SetPaperSize(int length, int width);
    void SetPageGrid(int pagesPerStrip, int strips);
    // Also sets the page counter to first - 1, so the first page begun is `first`.
    void SetPlotRange(int first, int last);
    void SetPausePerPage(int pause) { m_nPausePerPage = pause; }
    // False for pen 0, pens past the table and pens never given a colour.
    bool GetPenColor(int pen, COLORREF* colour) const;
    bool IsKnifeSelected() const { return m_bKnife != 0; }
    int GetCurrentPen() const { return m_nPen; }
    int GetLineType() const { return m_nLineType; }
    double GetPenWidth() const { return m_dWidth; }
    double GetPatternLength() const { return m_dPattern; }
    int GetPageCounter() const { return m_nPageCounter; }
    int GetPageLength() const { return m_nPageLength; }
    int GetPageWidth() const { return m_nPageWidth; }
    void SetCornerAngle(double radians) { m_dCornerAngle = radians; }
    void SetStateFlag(int flag) { m_nStateFlag = flag; }
    int GetStateFlag() const { return m_nStateFlag; }

    // Halves away from zero, clamped to the int range; NaN gives the low clamp.
    // Kept apart from RoundClamp, whose clamps differ.
    static int Round(double v);
    // Snaps `p` onto the segment a-b when it lies within `tolerance`; otherwise
    // false and `out` untouched.
    static bool NearestPointOnSegment(CPoint p, double tolerance, CPoint a, CPoint b, CPoint* out);

protected:
    void Out(std::string_view text) { m_output.Write(text); }
    // Every concrete driver starts with no pen, line type or width selected, so
    // that the first selection counts as a change.
    void MarkNoSelection() {
        m_nLineType = -1;
        m_nPen = -1;
        m_dWidth = -1.0;
    }
    bool IsFirstPage() const { return m_nPageCounter == m_nFirstPage; }
    bool IsLastPage() const { return m_nPageCounter == m_nLastPage; }

    // No request matches a value not yet set: NaN compares unequal to everything.
    double m_dCornerAngle;
    CPlotOutput& m_output;
    const CPlotJobInfo* m_pJob;
    int m_nLineType = -1;
    int m_nPen = 0;
    double m_dWidth = -1.0;
    double m_dPattern;
    int m_nStateFlag = 0;
    int m_nPageLength = 0;
    int m_nPageWidth = 0;
    int m_nPageCounter = -1;
    int m_nPagesPerStrip = 0;
    int m_nStrips = 0;
    int m_nFirstPage = 0;
    int m_nLastPage = 0;
    int m_nPausePerPage = 0;
    std::vector<COLORREF> m_penColours;
    std::vector<char> m_penColourUnset;
    int m_bKnife = 0;
    CPoint m_ptPrevious{-1, -1};
    CPoint m_ptLastPosition{0, 0};
};

// Inline: the job rounds every point of a plot through it.
inline int CPlotDriver::Round(double v) {
    if (std::isnan(v)) return std::numeric_limits<int>::min();
    const double r = v >= 0 ? v + 0.5 : v - 0.5;
    if (r > 2147483647.0) return std::numeric_limits<int>::max();
    if (r < -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}
