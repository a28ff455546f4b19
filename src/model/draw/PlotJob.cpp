// The plot pass and the recording plot job of the tests.
#include "model/draw/PlotJob.h"

#include "platform/NumberText.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

// Holds the global plot pass and a plot job that draws nothing: its calls are turned into lines of
// text, appended to m_calls in the order they arrive, so that a plot can be compared as strings.
// Polylines and polygons are also kept as point lists in m_polylines. The three tool calls share
// one formatter, and the calls with plain integer arguments mostly share another. Measuring a text
// records nothing and works from character counts alone.
int g_PlotPass = 0;

namespace {
std::string Number(double v) { return GeneralText(v); }

// Each point brings its own leading space, so callers append the result directly to the call's
// name; a count of 0 adds nothing.
std::string PointsText(const CPoint* points, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += " " + std::to_string(points[i].x) + "," + std::to_string(points[i].y);
    return s;
}
}  // namespace

// The three tool calls differ only in the name passed here, so a change of the format reaches all
// of them at once.
void CRecordingPlotJob::Tool(const char* name, int pen, int lineType, double widthMM, double patternMM) {
    m_calls.push_back(std::string(name) + " " + std::to_string(pen) + " " + std::to_string(lineType) + " " +
                      Number(widthMM) + " " + Number(patternMM));
}

void CRecordingPlotJob::SetPen(int pen, int lineType, double widthMM, double patternMM) {
    Tool("SetPen", pen, lineType, widthMM, patternMM);
}

void CRecordingPlotJob::SetKnife(int pen, int lineType, double widthMM, double patternMM) {
    Tool("SetKnife", pen, lineType, widthMM, patternMM);
}

void CRecordingPlotJob::SetTool2(int pen, int lineType, double widthMM, double patternMM) {
    Tool("SetTool2", pen, lineType, widthMM, patternMM);
}

void CRecordingPlotJob::SetPenColor(int pen, COLORREF colour) {
    // Checked before anything is written, so an ignored pen leaves no line in m_calls.
    if (pen < 0 || pen > 99) return;
    char buf[48];
    // A COLORREF keeps red in its lowest byte, so pure red is written as 0x0000FF.
    std::snprintf(buf, sizeof buf, "SetPenColor %d 0x%06X", pen, static_cast<unsigned>(colour));
    m_calls.push_back(buf);
}

void CRecordingPlotJob::SetFont(const LOGFONT& font) {
    m_calls.push_back("SetFont " + std::to_string(font.lfHeight) + " " + std::to_string(font.lfEscapement));
}

// Finds the longest line and the number of lines in one pass. "AB", CR LF, "CDE" at height 10
// gives two lines with a longest of 3, so 18 by 20. An empty text still counts as one line and
// measures 0 by one height.
CSize CRecordingPlotJob::GetTextExtent(const std::string& text, int height, int* lineCount) {
    int lines = 1, longest = 0, current = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // Steps over the LF of a CR LF pair so that the pair ends one line, not two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            ++lines;
            current = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            // Only bytes that do not continue a UTF-8 character get here, so a letter stored in
            // two bytes counts once.
            longest = std::max(longest, ++current);
        }
    }
    if (lineCount) *lineCount = lines;
    // In doubles, cut toward zero and held in range: a damaged file's text may be tall and long.
    const auto held = [](double v) { return static_cast<LONG>(std::clamp(v, -2147483648.0, 2147483647.0)); };
    return CSize(held(static_cast<double>(longest) * height * 0.6), held(static_cast<double>(lines) * height));
}

void CRecordingPlotJob::TextOut(int x, int y, const std::string& text) {
    m_calls.push_back("TextOut " + std::to_string(x) + " " + std::to_string(y) + " " + text);
}

void CRecordingPlotJob::MoveTo(int x, int y) {
    m_calls.push_back("MoveTo " + std::to_string(x) + " " + std::to_string(y));
}

void CRecordingPlotJob::LineTo(int x, int y) {
    m_calls.push_back("LineTo " + std::to_string(x) + " " + std::to_string(y));
}

void CRecordingPlotJob::Polyline(const CPoint* points, int count) {
    m_calls.push_back("Polyline" + PointsText(points, count));
    // The points are copied, so the record stays valid after the caller's buffer is gone.
    m_polylines.emplace_back(points, points + count);
}

void CRecordingPlotJob::Polygon(const CPoint* points, int count) {
    m_calls.push_back("Polygon" + PointsText(points, count));
    // Kept as given, without a closing point; only the text in m_calls tells a polygon from a
    // polyline.
    m_polylines.emplace_back(points, points + count);
}

void CRecordingPlotJob::Circle(int x, int y, int radius) {
    m_calls.push_back("Circle " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(radius));
}

namespace {
// Puts a space before each value, as PointsText does before each point, so the call's name needs
// none after it.
std::string RecordedInts(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += " " + std::to_string(v);
    return s;
}
}  // namespace

void CRecordingPlotJob::Rectangle(int left, int top, int right, int bottom) {
    m_calls.push_back("Rectangle" + RecordedInts({left, top, right, bottom}));
}

void CRecordingPlotJob::Ellipse(int left, int top, int right, int bottom) {
    m_calls.push_back("Ellipse" + RecordedInts({left, top, right, bottom}));
}

void CRecordingPlotJob::Arc(int left, int top, int right, int bottom, int startX, int startY, int endX, int endY) {
    m_calls.push_back("Arc" + RecordedInts({left, top, right, bottom, startX, startY, endX, endY}));
}

void CRecordingPlotJob::PlotMark(int x, int y, int kind, int value) {
    m_calls.push_back("PlotMark" + RecordedInts({x, y, kind, value}));
}

// The parameter is a reference to an array of exactly six points, so the fixed count below cannot
// run past its end.
void CRecordingPlotJob::PleatMark(int value, const CPoint (&points)[6]) {
    m_calls.push_back("PleatMark " + std::to_string(value) + PointsText(points, 6));
}

void CRecordingPlotJob::DriverText(int x, int y, const std::string& text) {
    m_calls.push_back("DriverText" + RecordedInts({x, y}) + " " + text);
}

void CRecordingPlotJob::PauseAt(int x, int y) { m_calls.push_back("PauseAt" + RecordedInts({x, y})); }
void CRecordingPlotJob::BeginPiece(int number) { m_calls.push_back("BeginPiece" + RecordedInts({number})); }
void CRecordingPlotJob::EndPiece() { m_calls.push_back("EndPiece"); }
