// Synthetic scans and photographs of paper patterns with known outlines in
// millimetres, for the photo digitizing tests, benches and demonstrations.
// A scene is drawn in millimetres on a sheet and mapped onto the picture by
// a projective map (a scan: dpi / 25.4 pixels per millimetre; a photograph:
// the sheet's corners anywhere), then softened, disturbed and lit unevenly
// as a real picture would be. Independent of the code under test: it knows
// nothing of its readers, only the imaging layer's SavePicture.
#pragma once

#include "platform/Picture.h"
#include "platform/Types.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace synth {

struct Pt {
    double x = 0, y = 0;
};
using Poly = std::vector<Pt>;

// A piece on the sheet: filled (a cut paper pattern) or drawn as lines of
// the given width (a pattern drawn on paper).
struct Piece {
    Poly outline;  // mm, closed
    bool filled = true;
};

// A line of a structure drawing, open or closed.
struct Line {
    Poly points;
    bool closed = false;
};

// A locating mark: a disc, or a ring of the given inner diameter.
struct Mark {
    Pt centre;
    double diameter = 15;
    double innerDiameter = 0;  // above 0: a ring
};

struct Scene {
    double sheetWidth = 210, sheetHeight = 297;  // mm
    // The sheet's corners (top left, top right, bottom right, bottom left)
    // in picture pixels; empty: a scan at dpi.
    std::vector<Pt> corners;
    int pictureWidth = 0, pictureHeight = 0;  // a photograph's size
    int dpi = 300;
    COLORREF ground = RGB(238, 232, 220);
    COLORREF pieceColour = RGB(70, 110, 170);
    COLORREF ink = RGB(20, 20, 20);
    double lineWidth = 0.5;  // mm, drawn pieces and lines
    std::vector<Piece> pieces;
    std::vector<Line> lines;
    std::vector<Mark> marks;
    double blur = 0;        // Gaussian sigma in pixels
    double noise = 0;       // Gaussian sigma per channel
    double lightFall = 0;   // brightness falls by this share from left to right
    unsigned seed = 1;
};

// The projective map of the unit square's corners onto four points.
struct Homography {
    double h[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    Pt Map(Pt p) const {
        const double w = h[6] * p.x + h[7] * p.y + h[8];
        return {(h[0] * p.x + h[1] * p.y + h[2]) / w, (h[3] * p.x + h[4] * p.y + h[5]) / w};
    }
};

// Maps (0,0), (1,0), (1,1), (0,1) onto q[0..3] (the standard square-to-quad).
inline Homography SquareToQuad(const std::array<Pt, 4>& q) {
    const double dx1 = q[1].x - q[2].x, dx2 = q[3].x - q[2].x, dy1 = q[1].y - q[2].y, dy2 = q[3].y - q[2].y;
    const double sx = q[0].x - q[1].x + q[2].x - q[3].x, sy = q[0].y - q[1].y + q[2].y - q[3].y;
    Homography m;
    double g = 0, k = 0;
    if (sx != 0 || sy != 0) {
        const double det = dx1 * dy2 - dx2 * dy1;
        g = (sx * dy2 - dx2 * sy) / det;
        k = (dx1 * sy - sx * dy1) / det;
    }
    m.h[0] = q[1].x - q[0].x + g * q[1].x;
    m.h[1] = q[3].x - q[0].x + k * q[3].x;
    m.h[2] = q[0].x;
    m.h[3] = q[1].y - q[0].y + g * q[1].y;
    m.h[4] = q[3].y - q[0].y + k * q[3].y;
    m.h[5] = q[0].y;
    m.h[6] = g;
    m.h[7] = k;
    m.h[8] = 1;
    return m;
}

// The scene's map from sheet millimetres to picture pixels.
struct SheetMap {
    Homography square;
    double w = 1, h = 1;
    Pt operator()(Pt mm) const { return square.Map({mm.x / w, mm.y / h}); }
};

inline SheetMap MapOf(const Scene& s) {
    SheetMap m;
    m.w = s.sheetWidth;
    m.h = s.sheetHeight;
    if (s.corners.size() == 4) {
        m.square = SquareToQuad({s.corners[0], s.corners[1], s.corners[2], s.corners[3]});
    } else {
        const double k = s.dpi / 25.4;
        m.square = SquareToQuad({Pt{0, 0}, Pt{s.sheetWidth * k, 0}, Pt{s.sheetWidth * k, s.sheetHeight * k},
                                 Pt{0, s.sheetHeight * k}});
    }
    return m;
}

inline int PictureWidth(const Scene& s) {
    return s.corners.size() == 4 ? s.pictureWidth : static_cast<int>(std::lround(s.sheetWidth * s.dpi / 25.4));
}
inline int PictureHeight(const Scene& s) {
    return s.corners.size() == 4 ? s.pictureHeight : static_cast<int>(std::lround(s.sheetHeight * s.dpi / 25.4));
}

// Float RGB canvas.
struct Canvas {
    int w = 0, h = 0;
    std::vector<float> c;  // 3 per pixel
    Canvas(int width, int height, COLORREF fill) : w(width), h(height), c(static_cast<std::size_t>(width) * height * 3) {
        for (std::size_t i = 0; i < c.size(); i += 3) {
            c[i] = static_cast<float>(GetRValue(fill));
            c[i + 1] = static_cast<float>(GetGValue(fill));
            c[i + 2] = static_cast<float>(GetBValue(fill));
        }
    }
    void Put(int x, int y, COLORREF v) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        float* p = &c[(static_cast<std::size_t>(y) * w + x) * 3];
        p[0] = static_cast<float>(GetRValue(v));
        p[1] = static_cast<float>(GetGValue(v));
        p[2] = static_cast<float>(GetBValue(v));
    }
};

// Even-odd fill of a picture-space polygon, sampled at pixel centres.
inline void FillPolygon(Canvas& cv, const Poly& poly, COLORREF colour) {
    if (poly.size() < 3) return;
    double minY = poly[0].y, maxY = poly[0].y;
    for (const Pt& p : poly) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    const int y0 = std::max(0, static_cast<int>(std::floor(minY))), y1 = std::min(cv.h - 1, static_cast<int>(std::ceil(maxY)));
    std::vector<double> xs;
    for (int y = y0; y <= y1; ++y) {
        const double yc = y + 0.5;
        xs.clear();
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const Pt& a = poly[i];
            const Pt& b = poly[(i + 1) % poly.size()];
            if ((a.y <= yc) != (b.y <= yc)) xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            const int xa = std::max(0, static_cast<int>(std::ceil(xs[k] - 0.5)));
            const int xb = std::min(cv.w - 1, static_cast<int>(std::floor(xs[k + 1] - 0.5)));
            for (int x = xa; x <= xb; ++x) cv.Put(x, y, colour);
        }
    }
}

// A picture-space line of the given width (pixels), pixel centres within
// half the width of a segment.
inline void StrokePolyline(Canvas& cv, const Poly& poly, bool closed, double width, COLORREF colour) {
    const double r = std::max(0.5, width / 2);
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i + 1 < n + (closed ? 1 : 0); ++i) {
        const Pt a = poly[i], b = poly[(i + 1) % n];
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - r)));
        const int x1 = std::min(cv.w - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + r)));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - r)));
        const int y1 = std::min(cv.h - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + r)));
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double px = x + 0.5 - a.x, py = y + 0.5 - a.y;
                const double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
                const double ex = px - t * dx, ey = py - t * dy;
                if (ex * ex + ey * ey <= r * r) cv.Put(x, y, colour);
            }
    }
}

inline Poly MapPoly(const SheetMap& m, const Poly& mm) {
    Poly out;
    out.reserve(mm.size());
    for (const Pt& p : mm) out.push_back(m(p));
    return out;
}

inline Poly Circle(Pt c, double radius, int sides = 64) {
    Poly p;
    for (int k = 0; k < sides; ++k) {
        const double a = 2 * M_PI * k / sides;
        p.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
    }
    return p;
}

inline void GaussianBlur(Canvas& cv, double sigma) {
    if (sigma <= 0) return;
    const int r = static_cast<int>(std::ceil(3 * sigma));
    std::vector<float> k(2 * r + 1);
    float sum = 0;
    for (int i = -r; i <= r; ++i) sum += k[i + r] = static_cast<float>(std::exp(-i * i / (2 * sigma * sigma)));
    for (float& v : k) v /= sum;
    std::vector<float> tmp(cv.c.size());
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<float>& src = cv.c;
        for (int y = 0; y < cv.h; ++y)
            for (int x = 0; x < cv.w; ++x)
                for (int ch = 0; ch < 3; ++ch) {
                    float acc = 0;
                    for (int i = -r; i <= r; ++i) {
                        const int sx = pass == 0 ? std::clamp(x + i, 0, cv.w - 1) : x;
                        const int sy = pass == 0 ? y : std::clamp(y + i, 0, cv.h - 1);
                        acc += k[i + r] * src[(static_cast<std::size_t>(sy) * cv.w + sx) * 3 + ch];
                    }
                    tmp[(static_cast<std::size_t>(y) * cv.w + x) * 3 + ch] = acc;
                }
        cv.c.swap(tmp);
    }
}

// The scene as pixels: ground, pieces, lines, marks; then blur, light and noise.
inline CPixelImage Render(const Scene& s) {
    const SheetMap m = MapOf(s);
    Canvas cv(PictureWidth(s), PictureHeight(s), s.ground);
    // Pixels per millimetre near the sheet's centre, for line widths.
    const Pt c0 = m({s.sheetWidth / 2, s.sheetHeight / 2}), c1 = m({s.sheetWidth / 2 + 1, s.sheetHeight / 2});
    const double pxPerMM = std::hypot(c1.x - c0.x, c1.y - c0.y);
    for (const Piece& p : s.pieces) {
        const Poly poly = MapPoly(m, p.outline);
        if (p.filled)
            FillPolygon(cv, poly, s.pieceColour);
        else
            StrokePolyline(cv, poly, true, s.lineWidth * pxPerMM, s.ink);
    }
    for (const Line& l : s.lines) StrokePolyline(cv, MapPoly(m, l.points), l.closed, s.lineWidth * pxPerMM, s.ink);
    for (const Mark& k : s.marks) {
        FillPolygon(cv, MapPoly(m, Circle(k.centre, k.diameter / 2)), s.ink);
        if (k.innerDiameter > 0) FillPolygon(cv, MapPoly(m, Circle(k.centre, k.innerDiameter / 2)), s.ground);
    }
    GaussianBlur(cv, s.blur);
    std::mt19937 rng(s.seed);
    std::normal_distribution<float> noise(0.0f, static_cast<float>(s.noise));
    CPixelImage out(cv.w, cv.h);
    COLORREF* bits = out.Bits();
    for (int y = 0; y < cv.h; ++y)
        for (int x = 0; x < cv.w; ++x) {
            const float light = 1.0f - static_cast<float>(s.lightFall) * (cv.w > 1 ? float(x) / (cv.w - 1) : 0.0f);
            int v[3];
            for (int ch = 0; ch < 3; ++ch) {
                float f = cv.c[(static_cast<std::size_t>(y) * cv.w + x) * 3 + ch] * light;
                if (s.noise > 0) f += noise(rng);
                v[ch] = std::clamp(static_cast<int>(std::lround(f)), 0, 255);
            }
            bits[static_cast<std::size_t>(y) * cv.w + x] = RGB(v[0], v[1], v[2]);
        }
    return out;
}

// Grey levels of a picture (the luminance of each pixel) and their palette.
inline CPixelImage ToGrey(const CPixelImage& in) {
    CPixelImage out(in.GetWidth(), in.GetHeight());
    const std::vector<COLORREF>& src = in.Pixels();
    COLORREF* dst = out.Bits();
    for (std::size_t i = 0; i < src.size(); ++i) {
        const int g = (GetRValue(src[i]) * 299 + GetGValue(src[i]) * 587 + GetBValue(src[i]) * 114 + 500) / 1000;
        dst[i] = RGB(g, g, g);
    }
    return out;
}
inline std::vector<COLORREF> GreyPalette() {
    std::vector<COLORREF> t;
    for (int k = 0; k < 256; ++k) t.push_back(RGB(k, k, k));
    return t;
}

// ---- Known outlines, in millimetres from their own origin ----------------

inline Poly Offset(Poly p, double dx, double dy) {
    for (Pt& q : p) q.x += dx, q.y += dy;
    return p;
}

// A quadratic Bezier from a over c to b, n steps (b included, a not).
inline void AppendCurve(Poly& p, Pt a, Pt c, Pt b, int n = 24) {
    for (int k = 1; k <= n; ++k) {
        const double t = double(k) / n, u = 1 - t;
        p.push_back({u * u * a.x + 2 * u * t * c.x + t * t * b.x, u * u * a.y + 2 * u * t * c.y + t * t * b.y});
    }
}

inline Poly Rectangle(double w, double h) { return {{0, 0}, {w, 0}, {w, h}, {0, h}}; }

// A skirt panel: a waist narrower than the hem, the hem curved down.
inline Poly SkirtPanel(double waist = 70, double hem = 110, double length = 150) {
    const double inset = (hem - waist) / 2;
    Poly p = {{inset, 0}, {inset + waist, 0}, {hem, length}};
    AppendCurve(p, {hem, length}, {hem / 2, length + 12}, {0, length});
    return p;
}

// A front bodice: shoulder, armhole curve, side, waist, centre front and a
// curved neck.
inline Poly Bodice(double scale = 1.0) {
    auto s = [scale](double x, double y) { return Pt{x * scale, y * scale}; };
    Poly p = {s(0, 40)};
    AppendCurve(p, s(0, 40), s(55, 40), s(60, 0));       // neck
    p.push_back(s(160, 20));                              // shoulder
    AppendCurve(p, s(160, 20), s(140, 120), s(200, 140)); // armhole
    p.push_back(s(190, 400));                             // side
    p.push_back(s(0, 410));                               // waist
    return p;
}

// A4 scan at 300 dpi with two filled pieces (S1).
inline Scene ScanTwoPieces() {
    Scene s;
    s.pieces.push_back({Offset(Rectangle(60, 80), 25, 25), true});
    s.pieces.push_back({Offset(SkirtPanel(), 60, 120), true});
    return s;
}

// A 1000 x 750 mm locating frame, 4 x 4 divisions, discs of 15 mm, on a
// larger sheet photographed with a slight perspective (C1).
inline Scene CameraFrame(int nAB = 4, int nBC = 4, bool pieces = true) {
    Scene s;
    s.sheetWidth = 1100;
    s.sheetHeight = 850;
    s.pictureWidth = 4000;
    s.pictureHeight = 3000;
    // Perspective up to 3 %: the right side shorter than the left.
    s.corners = {{120, 90}, {3880, 140}, {3850, 2860}, {140, 2930}};
    const double ax = 50, ay = 50, ab = 1000, bc = 750;
    for (int j = 0; j < nAB; ++j) s.marks.push_back({{ax + ab * j / nAB, ay}});
    for (int i = 0; i < nBC; ++i) s.marks.push_back({{ax + ab, ay + bc * i / nBC}});
    for (int j = nAB; j > 0; --j) s.marks.push_back({{ax + ab * j / nAB, ay + bc}});
    for (int i = nBC; i > 0; --i) s.marks.push_back({{ax, ay + bc * i / nBC}});
    if (pieces) {
        s.pieces.push_back({Offset(Bodice(1.0), ax + 120, ay + 120), true});
        s.pieces.push_back({Offset(SkirtPanel(200, 300, 420), ax + 520, ay + 160), true});
    }
    s.blur = 1.2;
    s.noise = 4;
    s.lightFall = 0.2;
    return s;
}

}  // namespace synth
