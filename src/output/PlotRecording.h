// CPlotRecording: the calls of one element group (a piece in one size, the
// drafting) recorded once in plot coordinates, with the box they draw in, so
// that a plot of many pages lays every element out once and each page
// replays only what reaches its tile.
//
// Questions the elements ask while they plot (text extents, the cutter kind,
// units) go to the real job. A replay that is told the group lies off the
// page passes on the pen, colour and font requests and the machine
// operations (marks, pleats, machine texts, stops, piece brackets, which a
// cutter takes whatever the tile), and leaves out the strokes, which the
// job's clipping would have dropped anyway, all but the last few: from the
// last stroke that places the pen itself (a move, a polyline, a circle, ...)
// on to the last stroke, with the lines between (not the texts). They lie in
// the group's box, so they are clipped away too, and leave the pen where the
// group's last stroke other than a text leaves it; a line played alone would
// run from where an earlier group left the pen, across the page.
#pragma once

#include "model/draw/PlotJob.h"

#include <cstdint>
#include <string>
#include <vector>

class CPlotRecording : public CPlotJob {
public:
    explicit CPlotRecording(CPlotJob& answers) : m_answers(answers) {}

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
    int HasCutter() const override { return m_answers.HasCutter(); }
    int UsesStrokeFonts() const override { return m_answers.UsesStrokeFonts(); }
    double GetUnitsPerMM() const override { return m_answers.GetUnitsPerMM(); }
    void Rectangle(int left, int top, int right, int bottom) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void Arc(int left, int top, int right, int bottom, int startX, int startY, int endX, int endY) override;
    void PlotMark(int x, int y, int kind, int value) override;
    void PleatMark(int value, const CPoint (&points)[6]) override;
    void DriverText(int x, int y, const std::string& text) override;
    void PauseAt(int x, int y) override;
    void BeginPiece(int number) override;
    void EndPiece() override;
    int IsDigitalCutter() const override { return m_answers.IsDigitalCutter(); }
    int IsSinglePen() const override { return m_answers.IsSinglePen(); }
    std::string GetDialect() const override { return m_answers.GetDialect(); }
    int GetCurrentPen() const override { return m_answers.GetCurrentPen(); }

    // The box of every stroke and text in plot coordinates; empty (left >
    // right) when the group draws nothing.
    const CRect& Bounds() const { return m_bounds; }
    // Whether the group's strokes may touch `tile` (plot coordinates, edges
    // included).
    bool Touches(const CRect& tile) const;
    // Plays the calls into `job`: all of them, or without the strokes when
    // `strokes` is false.
    void Replay(CPlotJob& job, bool strokes) const;

private:
    enum class EOp {
        Pen, Knife, Tool2, PenColor, Font, Text, Move, Line, Polyline, Polygon, Circle, Rectangle, Ellipse, Arc,
        Mark, Pleat, DriverText, Pause, BeginPiece, EndPiece
    };
    struct COp {
        EOp op;
        int a = 0, b = 0, c = 0, d = 0;
        double x = 0.0, y = 0.0;
        std::size_t first = 0, count = 0;  // points in m_points
        std::size_t text = 0;              // index in m_texts or m_fonts
    };
    void Add(const COp& op) { m_ops.push_back(op); }
    void Grow(int x, int y, long long margin = 0);
    std::size_t AddPoints(const CPoint* points, int count);
    void AddPointStroke(EOp kind, const CPoint* points, int count);
    void AddAnchor(const COp& op);

    CPlotJob& m_answers;
    std::vector<COp> m_ops;
    std::vector<CPoint> m_points;
    std::vector<std::string> m_texts;
    std::vector<LOGFONT> m_fonts;
    int m_nFontHeight = 0;
    CRect m_bounds{1, 1, 0, 0};
    bool m_bUnanchored = false;
    // The last stroke that starts where it says (not a line or a text, which
    // go on from where the pen is), and the last stroke that is not a text.
    std::size_t m_nLastAnchor = SIZE_MAX;
    std::size_t m_nLastShape = SIZE_MAX;
};
