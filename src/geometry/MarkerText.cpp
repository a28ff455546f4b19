// Marker, outline and text drawing. Markers keep their pixel size at every
// zoom. GDI objects made for a call are deselected and deleted before it
// returns; OpenGL smoothing switched off for crisp markers is switched on
// again, as the design view keeps it on while it paints.
#include "geometry/MarkerText.h"

#include "geometry/GLRecord.h"
#include "geometry/GeomConst.h"
#include "geometry/PointsLines.h"
#include "geometry/TextMeasure.h"
#include "geometry/ViewDraw.h"
#include "platform/Dc.h"

#include <GL/gl.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Two GDI strokes with a solid one-pixel pen of the colour.
void GdiStrokes(CDC* dc, COLORREF colour, const CPoint (&strokes)[2][2]) {
    CPen pen(0, 1, colour);
    CPen* old = dc->SelectObject(&pen);
    for (const auto& s : strokes) {
        dc->MoveTo(s[0]);
        dc->LineTo(s[1]);
    }
    if (old) dc->SelectObject(old);
    pen.DeleteObject();
}

void GLStrokes(COLORREF colour, const CDPoint (&strokes)[2][2]) {
    gldraw::LineWidth(1.0f);
    GLColour(colour);
    for (const auto& s : strokes) {
        gldraw::Begin(GL_LINE_STRIP);
        gldraw::Vertex(s[0].x, s[0].y);
        gldraw::Vertex(s[1].x, s[1].y);
        gldraw::End();
    }
}

// Half the edge of a square marker: (n - 1) / 2 rounded away from zero, at least 1.
int SquareHalf(int size) { return size <= 1 ? 1 : RoundClamp((size - 1) / 2.0); }

// Angle step of a sampled dot or circle by its radius in pixels.
int CircleStep(double r) { return r < 10 ? 18 : r < 20 ? 10 : 5; }

// The pixels of the small OpenGL dots. The plus of radius 1 is five points.
// The dots of radius 2 and 3 (rows of half widths 1 2 2 2 1 and 1 2 3 3 3 2 1)
// are the pixels whose centres lie in the octagon |dx|, |dy| <= r + 0.5,
// |dx| + |dy| <= r + 1.5. The projection puts integer coordinates on pixel
// centres, so every centre lies half a pixel off the edges and the polygon
// lights exactly those pixels with 8 vertices instead of 13 or 37 points: a
// software renderer pays per vertex, and a frame holds tens of thousands of dots.
void GLSmallDot(int sx, int sy, int r) {
    if (r <= 1) {
        gldraw::Begin(GL_POINTS);
        const int offsets[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const auto& o : offsets) gldraw::Vertex(sx + o[0], sy + o[1]);
        gldraw::End();
        return;
    }
    const double h = r == 2 ? 2.5 : 3.5;  // half the edge
    const double c = 1.0;                 // the cut's ends: (h, c) and (c, h)
    const double x = sx, y = sy;
    gldraw::Begin(GL_POLYGON);
    gldraw::Vertex(x + h, y - c);
    gldraw::Vertex(x + h, y + c);
    gldraw::Vertex(x + c, y + h);
    gldraw::Vertex(x - c, y + h);
    gldraw::Vertex(x - h, y + c);
    gldraw::Vertex(x - h, y - c);
    gldraw::Vertex(x - c, y - h);
    gldraw::Vertex(x + c, y - h);
    gldraw::End();
}

// The GDI rectangle outline and the OpenGL line strip through the same five corners.
void RectOutline(CDC* dc, const CRect& r, int style, float width, COLORREF colour) {
    const CPoint corners[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom},
                               {r.left, r.top}};
    if (dc) {
        CPen pen(style, GdiPenWidth(width), colour);
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(corners[0]);
        for (int i = 1; i < 5; ++i) dc->LineTo(corners[i]);
        if (old) dc->SelectObject(old);
        pen.DeleteObject();
        return;
    }
    const CGLSmoothingOff off;
    SetGLLineStipple(style);
    gldraw::LineWidth(width);
    gldraw::Begin(GL_LINE_STRIP);
    GLColour(colour);
    for (const CPoint& c : corners) gldraw::Vertex(c.x, c.y);
    gldraw::End();
    gldraw::Disable(GL_LINE_STIPPLE);
}

CRect Ordered(int x1, int y1, int x2, int y2) {
    return CRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

// The text font in pixels and the scale that restores the measured size.
struct TextFont {
    LOGFONT font;
    double s = 1.0;
    double theta = 0.0;
};

bool MakeTextFont(const LOGFONT& model, double k, TextFont& out) {
    out.font = model;
    out.font.lfHeight = RoundClamp(model.lfHeight / k);
    if (std::abs(static_cast<long long>(out.font.lfHeight)) < 2) return false;
    out.font.lfWidth = RoundClamp(model.lfWidth / k);
    const double h = std::fabs(static_cast<double>(out.font.lfHeight));
    const double w = std::fabs(static_cast<double>(out.font.lfWidth));
    // Fonts beyond about 1000 pixels are drawn at 1000 and spaced at full size.
    if (h > 1000 || w > 1000) {
        out.s = std::max(h, w) / 1000;
        out.font.lfHeight = RoundClamp(out.font.lfHeight / out.s);
        out.font.lfWidth = RoundClamp(out.font.lfWidth / out.s);
    }
    out.theta = model.lfEscapement / 1800.0 * kPi;
    return true;
}

// Line origins in model units: the lines stack along the text's turned down direction.
struct TextLayout {
    CSize size;  // pixels, restored by s
    int lines = 0;
    std::vector<CPoint> origins;
};

TextLayout LayOut(CDC* dc, const std::string& text, int x, int y, const TextFont& tf, double k) {
    TextLayout lay;
    const CSize px = MultilineTextExtent(dc, text, lay.lines);
    lay.size = CSize(RoundClamp(px.cx * tf.s), RoundClamp(px.cy * tf.s));
    CPoint end(x, RoundClamp(y + static_cast<double>(RoundClamp(lay.size.cy * k))));
    RotatePointInPlace(end, x, y, std::sin(-tf.theta), std::cos(-tf.theta));
    if (lay.lines <= 0) return lay;
    const double stepX = (static_cast<double>(end.x) - x) / lay.lines;
    const double stepY = (static_cast<double>(end.y) - y) / lay.lines;
    for (int i = 0; i < lay.lines; ++i)
        lay.origins.push_back(AddClamped(CPoint(x, y), RoundClamp(i * stepX), RoundClamp(i * stepY)));
    return lay;
}

void GdiText(CDC* dc, int x, int y, const TextFont& tf, const std::string& text, COLORREF colour,
             const CViewTransform& view) {
    CFont font;
    font.CreateFontIndirect(&tf.font);
    CFont* oldFont = dc->SelectObject(&font);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(colour);
    const TextLayout lay = LayOut(dc, text, x, y, tf, view.Scale());
    for (int i = 0; i < lay.lines; ++i) {
        const CPoint s = view.ModelToScreen(lay.origins[i]);
        dc->TextOut(s.x, s.y, GetTextLine(text, i));
    }
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColour);
    if (oldFont) dc->SelectObject(oldFont);
    font.DeleteObject();
}

// The lines drawn into a one-bit bitmap of wb x hb pixels (rows padded to 16
// bits, the most significant bit leftmost), each at its pixel in the bitmap,
// with the font selected into mem.
struct STextBits {
    std::vector<BYTE> bits;
    std::size_t widthBytes = 0;
};

STextBits RenderTextBits(CMemoryDC& mem, const std::vector<std::pair<CPoint, std::string>>& lines, int wb, int hb) {
    STextBits out;
    const std::size_t rowBytes = 2 * ((static_cast<std::size_t>(wb) + 15) / 16);
    out.bits.assign(rowBytes * static_cast<std::size_t>(hb), 0);
    CBitmap bitmap;
    if (!bitmap.CreateBitmap(wb, hb, 1, 1, out.bits.data())) {
        out.bits.clear();
        return out;
    }
    CBitmap* oldBitmap = mem.SelectObject(&bitmap);
    mem.SetBkMode(TRANSPARENT);
    for (const auto& [at, line] : lines) mem.TextOut(at.x, at.y, line);
    bitmap.GetBitmapBits(static_cast<DWORD>(out.bits.size()), out.bits.data());
    out.widthBytes = static_cast<std::size_t>(bitmap.GetWidthBytes());
    if (oldBitmap) mem.SelectObject(oldBitmap);
    bitmap.DeleteObject();
    return out;
}

// A repaint draws the same texts again, and rendering one costs far more than
// plotting it: bitmaps are kept by everything that decides their pixels (font,
// size, lines and where they stand). The store is emptied when it would pass
// a few thousand bitmaps or 16 MB, so zooming through many sizes cannot make
// it grow without bound; a bitmap that could not be made is not kept.
const STextBits& TextBits(CMemoryDC& mem, const LOGFONT& font,
                          const std::vector<std::pair<CPoint, std::string>>& lines, int wb, int hb) {
    constexpr std::size_t kKept = 4096;
    constexpr std::size_t kKeptBytes = std::size_t{16} << 20;
    thread_local std::unordered_map<std::string, STextBits> kept;
    thread_local std::size_t keptBytes = 0;
    thread_local STextBits failed;
    std::string key;
    auto add = [&key](long long v) { key += std::to_string(v) + ','; };
    for (const long long v : {static_cast<long long>(font.lfHeight), static_cast<long long>(font.lfWidth),
                              static_cast<long long>(font.lfEscapement), static_cast<long long>(font.lfOrientation),
                              static_cast<long long>(font.lfWeight), static_cast<long long>(font.lfItalic),
                              static_cast<long long>(font.lfUnderline), static_cast<long long>(font.lfStrikeOut),
                              static_cast<long long>(font.lfCharSet), static_cast<long long>(font.lfOutPrecision),
                              static_cast<long long>(font.lfClipPrecision), static_cast<long long>(font.lfQuality),
                              static_cast<long long>(font.lfPitchAndFamily), static_cast<long long>(wb),
                              static_cast<long long>(hb)})
        add(v);
    key += font.FaceName();
    for (const auto& [at, line] : lines) {
        key += '\n';
        add(at.x);
        add(at.y);
        add(static_cast<long long>(line.size()));
        key += line;
    }
    if (const auto found = kept.find(key); found != kept.end()) return found->second;
    STextBits rendered = RenderTextBits(mem, lines, wb, hb);
    if (rendered.bits.empty()) return failed;
    const std::size_t bytes = rendered.bits.size() + key.size();
    if (kept.size() >= kKept || keptBytes + bytes > kKeptBytes) {
        kept.clear();
        keptBytes = 0;
    }
    keptBytes += bytes;
    return kept.emplace(std::move(key), std::move(rendered)).first->second;
}

// Draws the lines into a one-bit bitmap of wb x hb pixels whose top-left is
// the screen pixel (left, top), mapped by the bitmap's own view (the view's
// scale, its origin the model point of that pixel), then plots every lit pixel.
void PlotTextBitmap(CMemoryDC& mem, const LOGFONT& font, const TextLayout& lay, const std::string& text,
                    COLORREF colour, const CViewTransform& bitmapView, int left, int top, int wb, int hb) {
    std::vector<std::pair<CPoint, std::string>> lines;
    for (int i = 0; i < lay.lines; ++i)
        lines.emplace_back(bitmapView.ModelToScreen(lay.origins[i]), GetTextLine(text, i));
    const STextBits& rendered = TextBits(mem, font, lines, wb, hb);
    const std::vector<BYTE>& bits = rendered.bits;
    const std::size_t widthBytes = rendered.widthBytes;
    if (bits.empty() || widthBytes == 0) return;
    // Unsmoothed, so that each lit pixel lights that pixel alone: a smoothed
    // point of size 1 also lights neighbours, which smears the text.
    const CGLSmoothingOff off;
    GLColour(colour);
    gldraw::PointSize(1.0f);
    gldraw::Begin(GL_POINTS);
    for (std::size_t r = 0; r < static_cast<std::size_t>(hb) && (r + 1) * widthBytes <= bits.size(); ++r) {
        for (std::size_t b = 0; b < widthBytes; ++b) {
            const BYTE byte = bits[r * widthBytes + b];
            for (int j = 0; j < 8 && byte; ++j) {
                const std::size_t px = 8 * b + static_cast<std::size_t>(j);
                if (px < static_cast<std::size_t>(wb) && (byte & (0x80 >> j)))
                    gldraw::Vertex(left + static_cast<int>(px), top + static_cast<int>(r));
            }
        }
    }
    gldraw::End();
}

// OpenGL has no text of its own here: the lines are drawn white on black into
// a one-bit bitmap covering the turned block (clipped to the view) and every
// lit pixel is plotted as a point.
void GLText(int x, int y, const TextFont& tf, const std::string& text, COLORREF colour, const CViewTransform& view) {
    const double k = view.Scale();
    CScreenDC screen;
    CMemoryDC mem;
    if (!mem.CreateCompatibleDC(&screen)) return;
    CFont font;
    font.CreateFontIndirect(&tf.font);
    CFont* oldFont = mem.SelectObject(&font);
    mem.SetBkColor(RGB(0, 0, 0));
    mem.SetTextColor(RGB(255, 255, 255));
    const TextLayout lay = LayOut(&mem, text, x, y, tf, k);

    // The turned block's screen box.
    const int w = RoundClamp(lay.size.cx * k);
    const int h = RoundClamp(lay.size.cy * k);
    const double sinT = std::sin(-tf.theta), cosT = std::cos(-tf.theta);
    const CPoint origin(x, y);
    const CPoint corners[4] = {origin, AddClamped(origin, 0, h), AddClamped(origin, w, 0), AddClamped(origin, w, h)};
    long long left = 0, top = 0, right = 0, bottom = 0;
    for (int i = 0; i < 4; ++i) {
        CPoint c = corners[i];
        RotatePointInPlace(c, origin, sinT, cosT);
        const CPoint s = view.ModelToScreen(c);
        if (i == 0 || s.x < left) left = s.x;
        if (i == 0 || s.y < top) top = s.y;
        if (i == 0 || s.x + 1LL > right) right = s.x + 1LL;
        if (i == 0 || s.y + 1LL > bottom) bottom = s.y + 1LL;
    }
    const long long margin = std::max({std::llabs(tf.font.lfWidth), std::llabs(tf.font.lfHeight), 10LL});
    left -= margin;
    top -= margin;
    right += margin;
    bottom += margin;

    // Clip to the view; the model point of the box's top-left moves with it.
    CPoint topLeft = view.ScreenToModel(CPoint(static_cast<int>(std::clamp<long long>(left, INT_MIN, INT_MAX)),
                                               static_cast<int>(std::clamp<long long>(top, INT_MIN, INT_MAX))));
    if (left < 0) {
        left = 0;
        topLeft.x = view.Origin().x;
    }
    if (top < 0) {
        top = 0;
        topLeft.y = view.Origin().y;
    }
    right = std::min<long long>(right, g_ViewClientRect.right);
    bottom = std::min<long long>(bottom, g_ViewClientRect.bottom);
    if (left < right && top < bottom)
        PlotTextBitmap(mem, tf.font, lay, text, colour, CViewTransform(k, topLeft), static_cast<int>(left),
                       static_cast<int>(top), static_cast<int>(right - left), static_cast<int>(bottom - top));
    if (oldFont) mem.SelectObject(oldFont);
    font.DeleteObject();
}

}  // namespace

int UprightEscapement(int escapement, bool* turned) {
    escapement %= 3600;
    if (escapement > 1800) escapement -= 3600;
    if (escapement <= -1800) escapement += 3600;
    *turned = escapement > 900 || escapement <= -900;
    if (*turned) escapement += escapement > 0 ? -1800 : 1800;
    return escapement;
}

void DrawCrossMarker(CDC* dc, int mx, int my, COLORREF colour, const CViewTransform& view, int arm,
                     int keepSmoothing) {
    const CPoint s = view.ModelToScreen(CPoint(mx, my));
    const double a = arm;
    if (dc) {
        const CPoint strokes[2][2] = {{AddClamped(s, -a, 0), AddClamped(s, a + 1, 0)},
                                      {AddClamped(s, 0, -a), AddClamped(s, 0, a + 1)}};
        GdiStrokes(dc, colour, strokes);
        return;
    }
    const double sx = s.x, sy = s.y;
    const CDPoint strokes[2][2] = {{{sx - a, sy}, {sx + a + 1, sy}}, {{sx, sy - a}, {sx, sy + a + 1}}};
    const CGLSmoothingOff off(!keepSmoothing);
    GLStrokes(colour, strokes);
}

void DrawCrossMarkerRotated(CDC* dc, int mx, int my, COLORREF colour, const CPlacement& placement,
                            const CViewTransform& view, int arm, int keepSmoothing) {
    const CPoint p = placement.Turn(CPoint(mx, my));
    DrawCrossMarker(dc, p.x, p.y, colour, view, arm, keepSmoothing);
}

void DrawDiagonalCrossMarker(CDC* dc, int mx, int my, COLORREF colour, const CViewTransform& view, int arm) {
    const double a = arm;
    if (dc) {
        const CPoint s = view.ModelToScreen(CPoint(mx, my));
        const CPoint strokes[2][2] = {{AddClamped(s, -a, -a), AddClamped(s, a + 1, a + 1)},
                                      {AddClamped(s, a, -a), AddClamped(s, -a - 1, a + 1)}};
        GdiStrokes(dc, colour, strokes);
        return;
    }
    const CDPoint s = view.ModelToScreenD(CPoint(mx, my));
    const double sx = s.x, sy = s.y;
    const CDPoint strokes[2][2] = {{{sx - a, sy - a}, {sx + a + 1, sy + a + 1}},
                                   {{sx + a, sy - a}, {sx - a - 1, sy + a + 1}}};
    const CGLSmoothingOff off;
    GLStrokes(colour, strokes);
}

void DrawDiagonalCrossMarkerRotated(CDC* dc, int mx, int my, COLORREF colour, const CPlacement& placement,
                                    const CViewTransform& view, int arm) {
    const CPoint p = placement.Turn(CPoint(mx, my));
    DrawDiagonalCrossMarker(dc, p.x, p.y, colour, view, arm);
}

void DrawDot(CDC* dc, int mx, int my, COLORREF colour, const CViewTransform& view, int radius) {
    const CPoint s = view.ModelToScreen(CPoint(mx, my));
    const double r = radius;
    if (dc) {
        CBrush brush(colour);
        CPen pen(0, 1, colour);
        CBrush* oldBrush = dc->SelectObject(&brush);
        CPen* oldPen = dc->SelectObject(&pen);
        const CPoint tl = AddClamped(s, -r, -r), br = AddClamped(s, r + 1, r + 1);
        dc->Ellipse(tl.x, tl.y, br.x, br.y);
        if (oldPen) dc->SelectObject(oldPen);
        if (oldBrush) dc->SelectObject(oldBrush);
        pen.DeleteObject();
        brush.DeleteObject();
        return;
    }
    const CGLSmoothingOff off;
    if (radius > 3) {
        const int step = CircleStep(r);
        CDPointList disc;
        for (int a = 0; a < 360; a += step) {
            const double theta = a / 180.0 * kPi;
            disc.AddTail(CDPoint(s.x + std::cos(theta) * r, s.y + std::sin(theta) * r));
        }
        FillPolygon(nullptr, disc, 0, 1.0f, colour, colour);
    } else {
        gldraw::PointSize(1.0f);
        GLColour(colour);
        GLSmallDot(s.x, s.y, radius);
    }
}

void DrawDotRotated(CDC* dc, int mx, int my, COLORREF colour, const CPlacement& placement,
                    const CViewTransform& view, int radius) {
    const CPoint p = placement.Turn(CPoint(mx, my));
    DrawDot(dc, p.x, p.y, colour, view, radius);
}

void DrawTargetMarker(CDC* dc, int mx, int my, COLORREF colour, const CViewTransform& view, int radius, int arm) {
    DrawDot(dc, mx, my, colour, view, radius);
    DrawDiagonalCrossMarker(dc, mx, my, colour, view, arm);
    DrawCrossMarker(dc, mx, my, colour, view, arm, 0);
}

void DrawTargetMarkerRotated(CDC* dc, int mx, int my, COLORREF colour, const CPlacement& placement,
                             const CViewTransform& view, int radius, int arm) {
    const CPoint p = placement.Turn(CPoint(mx, my));
    DrawTargetMarker(dc, p.x, p.y, colour, view, radius, arm);
}

namespace {

// The filled square: a model-unit square on GDI (turned with the placement
// when one is given), a wide point in OpenGL (never turned).
void SquareMarker(CDC* dc, int mx, int my, COLORREF colour, const CPlacement* placement, const CViewTransform& view,
                  int size) {
    const int half = SquareHalf(size);
    if (dc) {
        const double h = RoundClamp(half * view.Scale());
        const CPoint m(mx, my);
        const CPointList square{AddClamped(m, -h, -h), AddClamped(m, h, -h), AddClamped(m, h, h), AddClamped(m, -h, h)};
        if (placement)
            DrawFilledPointListRotated(dc, square, 0, 1.0f, colour, colour, *placement, view);
        else
            DrawFilledPointList(dc, square, 0, 1.0f, colour, colour, view);
        return;
    }
    const CDPoint s = placement ? view.ModelToScreenD(CPoint(mx, my), *placement) : view.ModelToScreenD(CPoint(mx, my));
    const CGLSmoothingOff off;
    gldraw::PointSize(static_cast<GLfloat>(2.0 * half + 1));
    GLColour(colour);
    gldraw::Begin(GL_POINTS);
    gldraw::Vertex(s.x, s.y);
    gldraw::End();
    gldraw::PointSize(1.0f);
    gldraw::LineWidth(1.0f);
}

}  // namespace

void DrawSquareMarkerUnrotated(CDC* dc, int mx, int my, COLORREF colour, const CViewTransform& view, int size) {
    SquareMarker(dc, mx, my, colour, nullptr, view, size);
}

void DrawSquareMarker(CDC* dc, int mx, int my, COLORREF colour, const CPlacement& placement,
                      const CViewTransform& view, int size) {
    SquareMarker(dc, mx, my, colour, &placement, view, size);
}

CMarkRun::~CMarkRun() {
    try {
        Flush();
    } catch (const std::bad_alloc&) {
        // The marks left are not drawn, as a drawing without memory draws nothing.
    }
}

void CMarkRun::DotRotated(int mx, int my, const CPlacement& placement, const CViewTransform& view, int radius) {
    if (m_dc || radius > 3) {
        DrawDotRotated(m_dc, mx, my, m_colour, placement, view, radius);
        return;
    }
    if (!m_dots.empty() && m_dotRadius != radius) Flush();
    m_dotRadius = radius;
    m_dots.push_back(view.ModelToScreen(placement.Turn(CPoint(mx, my))));
}

void CMarkRun::Square(int mx, int my, const CPlacement& placement, const CViewTransform& view, int size) {
    if (m_dc) {
        DrawSquareMarker(m_dc, mx, my, m_colour, placement, view, size);
        return;
    }
    const int half = SquareHalf(size);
    if (!m_squares.empty() && m_squareHalf != half) Flush();
    m_squareHalf = half;
    m_squares.push_back(view.ModelToScreenD(CPoint(mx, my), placement));
}

void CMarkRun::Flush() {
    if (m_dots.empty() && m_squares.empty()) return;
    const CGLSmoothingOff off;
    GLColour(m_colour);
    if (!m_dots.empty()) {
        gldraw::PointSize(1.0f);
        if (m_dotRadius <= 1) {
            // The plus of five points, as GLSmallDot draws it.
            gldraw::Begin(GL_POINTS);
            const int offsets[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
            for (const CPoint& d : m_dots)
                for (const auto& o : offsets) gldraw::Vertex(d.x + o[0], d.y + o[1]);
        } else {
            // The octagon's pixels as r rectangles: rows of half width r - k
            // for the 2k + 1 rows about the centre (k = 0 .. r - 1), which
            // together are the rows of half widths 1 .. r .. 1 GLSmallDot lights.
            gldraw::Begin(GL_QUADS);
            for (const CPoint& d : m_dots)
                for (int k = 0; k < m_dotRadius; ++k) {
                    const double hx = m_dotRadius - k + 0.5, hy = k + 1.5;
                    const double x = d.x, y = d.y;
                    gldraw::Vertex(x - hx, y - hy);
                    gldraw::Vertex(x + hx, y - hy);
                    gldraw::Vertex(x + hx, y + hy);
                    gldraw::Vertex(x - hx, y + hy);
                }
        }
        gldraw::End();
        m_dots.clear();
    }
    if (!m_squares.empty()) {
        gldraw::PointSize(static_cast<GLfloat>(2.0 * m_squareHalf + 1));
        gldraw::Begin(GL_POINTS);
        for (const CDPoint& s : m_squares) gldraw::Vertex(s.x, s.y);
        gldraw::End();
        gldraw::PointSize(1.0f);
        gldraw::LineWidth(1.0f);
        m_squares.clear();
    }
}

void DrawRectOutline(CDC* dc, int x1, int y1, int x2, int y2, int style, float width, COLORREF colour,
                     const CViewTransform& view) {
    const CRect m = Ordered(x1, y1, x2, y2);
    const CPoint tl = view.ModelToScreen(CPoint(m.left, m.top));
    const CPoint br = view.ModelToScreen(CPoint(m.right, m.bottom));
    RectOutline(dc, CRect(tl, br), style, width, colour);
}

void DrawRectOutlineD(CDC* dc, const CDPoint& p1, const CDPoint& p2, int style, float width, COLORREF colour) {
    RectOutline(dc, Ordered(RoundClamp(p1.x), RoundClamp(p1.y), RoundClamp(p2.x), RoundClamp(p2.y)), style, width,
                colour);
}

void DrawSquareOutline(CDC* dc, const CDPoint& centre, int size, int style, float width, COLORREF colour) {
    const int half = SquareHalf(size);
    DrawRectOutlineD(dc, CDPoint(centre.x - half, centre.y - half), CDPoint(centre.x + half, centre.y + half), style,
                     width, colour);
}

void DrawMultilineText(CDC* dc, int x, int y, LOGFONT font, const std::string& text, COLORREF colour,
                       const CViewTransform& view) {
    TextFont tf;
    if (!MakeTextFont(font, view.Scale(), tf)) return;
    if (dc)
        GdiText(dc, x, y, tf, text, colour, view);
    else
        GLText(x, y, tf, text, colour, view);
}
