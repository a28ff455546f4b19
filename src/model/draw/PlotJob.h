// CPlotJob: the plot job every element and primitive plots itself through, as
// the model sees it. The printing code derives the real job (pages, tiles,
// drivers) from it; CRecordingPlotJob records the calls for tests.
#pragma once

#include "platform/Types.h"

#include <string>
#include <vector>

// The pass of the running plot: 0 plain, 2 the drawing pass on a plotter with
// a knife, 1 the cutting pass.
extern int g_PlotPass;

class CPlotJob {
public:
    virtual ~CPlotJob() = default;

    // Tools: a drawing pen (kind 0), the knife (1), the second cutting tool (2).
    // Widths and pattern lengths in millimetres.
    virtual void SetPen(int pen, int lineType, double widthMM, double patternMM) = 0;
    virtual void SetKnife(int pen, int lineType, double widthMM, double patternMM) = 0;
    virtual void SetTool2(int pen, int lineType, double widthMM, double patternMM) = 0;
    // Pens 0 to 99; other numbers are ignored.
    virtual void SetPenColor(int pen, COLORREF colour) = 0;
    virtual void SetFont(const LOGFONT& font) = 0;
    // Width of the widest line and total height of a text at that height; the
    // line count out (CR, LF or CR LF end a line).
    virtual CSize GetTextExtent(const std::string& text, int height, int* lineCount) = 0;
    virtual void TextOut(int x, int y, const std::string& text) = 0;
    // Page units.
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    virtual void Polyline(const CPoint* points, int count) = 0;
    virtual void Polygon(const CPoint* points, int count) = 0;
    virtual void Circle(int x, int y, int radius) = 0;
    virtual int HasCutter() const = 0;
    virtual int UsesStrokeFonts() const = 0;
    virtual double GetUnitsPerMM() const = 0;

    // The closed outline left-top, left-bottom, right-bottom, right-top.
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    // A circle about the box's centre with half its width as radius.
    virtual void Ellipse(int left, int top, int right, int bottom) = 0;
    // From the direction of the start point to that of the end point, angles
    // decreasing; equal points give a full circle.
    virtual void Arc(int left, int top, int right, int bottom, int startX, int startY, int endX, int endY) = 0;
    // Machine operations of cutters, passed on unclipped: a tool mark (drill
    // hole, notch), a pleat by its six points, text the machine writes itself,
    // a stop at a point, and the bracket of one piece.
    virtual void PlotMark(int x, int y, int kind, int value) = 0;
    virtual void PleatMark(int value, const CPoint (&points)[6]) = 0;
    virtual void DriverText(int x, int y, const std::string& text) = 0;
    virtual void PauseAt(int x, int y) = 0;
    virtual void BeginPiece(int number) = 0;
    virtual void EndPiece() = 0;
    // A cutter that takes marks and pleats as machine operations (RS-274-D).
    virtual int IsDigitalCutter() const = 0;
    virtual int IsSinglePen() const = 0;
    virtual std::string GetDialect() const = 0;
    // The pen last given to the device (not the one requested).
    virtual int GetCurrentPen() const = 0;
};

// Records every call as one line of text ("SetPen 1 0 0.35 3", "MoveTo 1 2",
// "Polyline 0,0 10,0") and the polylines as point lists. Text extents are
// fixed: 0.6 of the height per character of the longest line.
class CRecordingPlotJob : public CPlotJob {
public:
    void SetPen(int pen, int lineType, double widthMM, double patternMM) override;
    void SetKnife(int pen, int lineType, double widthMM, double patternMM) override;
    void SetTool2(int pen, int lineType, double widthMM, double patternMM) override;
    void SetPenColor(int pen, COLORREF colour) override;
    void SetFont(const LOGFONT& font) override;
    CSize GetTextExtent(const std::string& text, int height, int* lineCount) override;
    void TextOut(int x, int y, const std::string& text) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Polyline(const CPoint* points, int count) override;
    void Polygon(const CPoint* points, int count) override;
    void Circle(int x, int y, int radius) override;
    int HasCutter() const override { return m_bHasCutter; }
    int UsesStrokeFonts() const override { return 1; }
    double GetUnitsPerMM() const override { return 40.0; }
    void Rectangle(int left, int top, int right, int bottom) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void Arc(int left, int top, int right, int bottom, int startX, int startY, int endX, int endY) override;
    void PlotMark(int x, int y, int kind, int value) override;
    void PleatMark(int value, const CPoint (&points)[6]) override;
    void DriverText(int x, int y, const std::string& text) override;
    void PauseAt(int x, int y) override;
    void BeginPiece(int number) override;
    void EndPiece() override;
    int IsDigitalCutter() const override { return m_bDigitalCutter; }
    int IsSinglePen() const override { return 0; }
    std::string GetDialect() const override { return {}; }
    int GetCurrentPen() const override { return m_nCurrentPen; }

    std::vector<std::string> m_calls;
    std::vector<std::vector<CPoint>> m_polylines;
    int m_bHasCutter = 0;
    int m_bDigitalCutter = 0;
    int m_nCurrentPen = -1;

private:
    void Tool(const char* name, int pen, int lineType, double widthMM, double patternMM);
};
