#include "output/PlotRecording.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {
int ClampRecordedInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }
}  // namespace

void CPlotRecording::Grow(int x, int y, long long margin) {
    const CRect box(ClampRecordedInt(x - margin), ClampRecordedInt(y - margin), ClampRecordedInt(x + margin),
                    ClampRecordedInt(y + margin));
    if (m_bounds.left > m_bounds.right) {
        m_bounds = box;
        return;
    }
    m_bounds.left = std::min(m_bounds.left, box.left);
    m_bounds.top = std::min(m_bounds.top, box.top);
    m_bounds.right = std::max(m_bounds.right, box.right);
    m_bounds.bottom = std::max(m_bounds.bottom, box.bottom);
}

std::size_t CPlotRecording::AddPoints(const CPoint* points, int count) {
    const std::size_t first = m_points.size();
    for (int i = 0; i < count; ++i) {
        m_points.push_back(points[i]);
        Grow(points[i].x, points[i].y);
    }
    return first;
}

bool CPlotRecording::Touches(const CRect& tile) const {
    if (m_bUnanchored) return true;
    if (m_bounds.left > m_bounds.right) return false;
    return m_bounds.left <= tile.right && tile.left <= m_bounds.right && m_bounds.top <= tile.bottom &&
           tile.top <= m_bounds.bottom;
}

void CPlotRecording::SetPen(int pen, int lineType, double widthMM, double patternMM) {
    Add({EOp::Pen, pen, lineType, 0, 0, widthMM, patternMM});
}
void CPlotRecording::SetKnife(int pen, int lineType, double widthMM, double patternMM) {
    Add({EOp::Knife, pen, lineType, 0, 0, widthMM, patternMM});
}
void CPlotRecording::SetTool2(int pen, int lineType, double widthMM, double patternMM) {
    Add({EOp::Tool2, pen, lineType, 0, 0, widthMM, patternMM});
}
void CPlotRecording::SetPenColor(int pen, COLORREF colour) {
    Add({EOp::PenColor, pen, static_cast<int>(colour)});
}
void CPlotRecording::SetFont(const LOGFONT& font) {
    m_nFontHeight = font.lfHeight == INT_MIN ? INT_MAX : std::abs(font.lfHeight);
    COp op{EOp::Font};
    op.text = m_fonts.size();
    m_fonts.push_back(font);
    Add(op);
}
CSize CPlotRecording::GetTextExtent(const std::string& text, int height, int* lineCount) {
    return m_answers.GetTextExtent(text, height, lineCount);
}
void CPlotRecording::TextOut(int x, int y, const std::string& text) {
    // Any turn of any line of the text stays within its length in character
    // heights of the anchor.
    Grow(x, y, static_cast<long long>(m_nFontHeight) * (static_cast<long long>(text.size()) + 2));
    COp op{EOp::Text, x, y};
    op.text = m_texts.size();
    m_texts.push_back(text);
    Add(op);
}
void CPlotRecording::AddAnchor(const COp& op) {
    m_nLastAnchor = m_nLastShape = m_ops.size();
    Add(op);
}
void CPlotRecording::MoveTo(int x, int y) { AddAnchor({EOp::Move, x, y}); }
void CPlotRecording::LineTo(int x, int y) {
    Grow(x, y);
    // The segment starts where the pen stands: at the end of the stroke
    // before, or of a text drawn since (inside the text's box). Every other
    // stroke ends inside the box already; a group whose first stroke is a
    // line goes on from where an earlier group left the pen, which no box of
    // its own holds.
    if (m_nLastAnchor == SIZE_MAX)
        m_bUnanchored = true;
    else if (m_ops[m_nLastShape].op == EOp::Move)
        Grow(m_ops[m_nLastShape].a, m_ops[m_nLastShape].b);
    m_nLastShape = m_ops.size();
    Add({EOp::Line, x, y});
}
void CPlotRecording::AddPointStroke(EOp kind, const CPoint* points, int count) {
    if (!points || count <= 0) return;
    COp op{kind};
    op.first = AddPoints(points, count);
    op.count = static_cast<std::size_t>(count);
    AddAnchor(op);
}
void CPlotRecording::Polyline(const CPoint* points, int count) { AddPointStroke(EOp::Polyline, points, count); }
void CPlotRecording::Polygon(const CPoint* points, int count) { AddPointStroke(EOp::Polygon, points, count); }
void CPlotRecording::Circle(int x, int y, int radius) {
    const long long r = std::llabs(static_cast<long long>(radius)) + 1;
    Grow(x, y, r);
    AddAnchor({EOp::Circle, x, y, radius});
}
void CPlotRecording::Rectangle(int left, int top, int right, int bottom) {
    Grow(left, top);
    Grow(right, bottom);
    AddAnchor({EOp::Rectangle, left, top, right, bottom});
}
void CPlotRecording::Ellipse(int left, int top, int right, int bottom) {
    // A circle about the box's centre with half its width as radius: its
    // height may exceed the box's.
    const long long cx = (static_cast<long long>(left) + right) / 2, cy = (static_cast<long long>(top) + bottom) / 2;
    const long long r = std::llabs(static_cast<long long>(right) - left) / 2 + 2;
    Grow(ClampRecordedInt(cx), ClampRecordedInt(cy), r);
    AddAnchor({EOp::Ellipse, left, top, right, bottom});
}
void CPlotRecording::Arc(int left, int top, int right, int bottom, int startX, int startY, int endX, int endY) {
    const long long cx = (static_cast<long long>(left) + right) / 2, cy = (static_cast<long long>(top) + bottom) / 2;
    const long long r = std::llabs(static_cast<long long>(right) - left) / 2 + 2;
    Grow(ClampRecordedInt(cx), ClampRecordedInt(cy), r);
    COp op{EOp::Arc, left, top, right, bottom};
    op.first = m_points.size();
    m_points.push_back(CPoint(startX, startY));
    m_points.push_back(CPoint(endX, endY));
    op.count = 2;
    AddAnchor(op);
}
void CPlotRecording::PlotMark(int x, int y, int kind, int value) { Add({EOp::Mark, x, y, kind, value}); }
void CPlotRecording::PleatMark(int value, const CPoint (&points)[6]) {
    COp op{EOp::Pleat, value};
    op.first = m_points.size();
    m_points.insert(m_points.end(), points, points + 6);
    op.count = 6;
    Add(op);
}
void CPlotRecording::DriverText(int x, int y, const std::string& text) {
    COp op{EOp::DriverText, x, y};
    op.text = m_texts.size();
    m_texts.push_back(text);
    Add(op);
}
void CPlotRecording::PauseAt(int x, int y) { Add({EOp::Pause, x, y}); }
void CPlotRecording::BeginPiece(int number) { Add({EOp::BeginPiece, number}); }
void CPlotRecording::EndPiece() { Add({EOp::EndPiece}); }

void CPlotRecording::Replay(CPlotJob& job, bool strokes) const {
    // Off the page: the strokes from the last one that places the pen itself
    // on, without the texts (they cost the most, and every line played
    // instead lies in the box all the same).
    const std::size_t firstKept = m_nLastAnchor == SIZE_MAX ? 0 : m_nLastAnchor;
    for (std::size_t i = 0; i < m_ops.size(); ++i) {
        const COp& o = m_ops[i];
        const CPoint* pts = m_points.data() + o.first;
        const int n = static_cast<int>(o.count);
        switch (o.op) {
        case EOp::Pen: job.SetPen(o.a, o.b, o.x, o.y); continue;
        case EOp::Knife: job.SetKnife(o.a, o.b, o.x, o.y); continue;
        case EOp::Tool2: job.SetTool2(o.a, o.b, o.x, o.y); continue;
        case EOp::PenColor: job.SetPenColor(o.a, static_cast<COLORREF>(o.b)); continue;
        case EOp::Font: job.SetFont(m_fonts[o.text]); continue;
        case EOp::Mark: job.PlotMark(o.a, o.b, o.c, o.d); continue;
        case EOp::Pleat: {
            CPoint six[6];
            std::copy(pts, pts + 6, six);
            job.PleatMark(o.a, six);
            continue;
        }
        case EOp::DriverText: job.DriverText(o.a, o.b, m_texts[o.text]); continue;
        case EOp::Pause: job.PauseAt(o.a, o.b); continue;
        case EOp::BeginPiece: job.BeginPiece(o.a); continue;
        case EOp::EndPiece: job.EndPiece(); continue;
        default: break;
        }
        if (!strokes && (m_nLastShape == SIZE_MAX || o.op == EOp::Text || i < firstKept || i > m_nLastShape)) continue;
        switch (o.op) {
        case EOp::Text: job.TextOut(o.a, o.b, m_texts[o.text]); break;
        case EOp::Move: job.MoveTo(o.a, o.b); break;
        case EOp::Line: job.LineTo(o.a, o.b); break;
        case EOp::Polyline: job.Polyline(pts, n); break;
        case EOp::Polygon: job.Polygon(pts, n); break;
        case EOp::Circle: job.Circle(o.a, o.b, o.c); break;
        case EOp::Rectangle: job.Rectangle(o.a, o.b, o.c, o.d); break;
        case EOp::Ellipse: job.Ellipse(o.a, o.b, o.c, o.d); break;
        case EOp::Arc: job.Arc(o.a, o.b, o.c, o.d, pts[0].x, pts[0].y, pts[1].x, pts[1].y); break;
        default: break;
        }
    }
}
