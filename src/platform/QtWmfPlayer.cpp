// Windows metafiles through libwmf: its player scans the records for the
// picture's bounds and plays them onto a true-colour image of its gd layer,
// from which the pixels are copied. libwmf frees what it allocated on its
// API object when that is destroyed, a damaged file's leftovers too, but not
// the image of its gd layer, which the caller owns and which is freed here
// as the layer's own gd allocated it (plain malloc).
#include "platform/QtPictureDrawings.h"

#include <libwmf/api.h>
#include <libwmf/ipa.h>
#include <libwmf/gd.h>
#include <libwmf/gd/gd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

constexpr double kWmfDotsPerInch = 96.0;

// The gd layer's true-colour pixel: 7 bits of transparency (0 opaque), then RGB.
COLORREF GdPixelOnWhite(int p) {
    const unsigned transparency = (static_cast<unsigned>(p) >> 24) & 0x7F;
    const unsigned a = 255 - (transparency * 255 + 63) / 127;
    auto mix = [a](unsigned c) { return static_cast<BYTE>((c * a + 255 * (255 - a) + 127) / 255); };
    return RGB(mix((p >> 16) & 0xFF), mix((p >> 8) & 0xFF), mix(p & 0xFF));
}

// The true-colour image the gd layer made: its pixel block, its row table,
// the scratch lists of its polygons and line styles, the clip rectangles a
// clip record set, the image itself.
void FreeGdImage(void* image) {
    auto* im = static_cast<gdImage*>(image);
    if (!im) return;
    if (im->_tpixels) {
        std::free(im->_tpixels);
    } else if (im->tpixels) {
        for (int y = 0; y < im->sy; ++y) std::free(im->tpixels[y]);
    }
    std::free(im->tpixels);
    if (im->pixels)
        for (int y = 0; y < im->sy; ++y) std::free(im->pixels[y]);
    std::free(im->pixels);
    std::free(im->polyInts);
    std::free(im->style);
    if (im->clip) std::free(im->clip->list);
    std::free(im->clip);
    std::free(im);
}

class CWmfApi {
public:
    CWmfApi() {
        wmfAPI_Options options{};
        options.function = wmf_gd_function;
        const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        if (wmf_api_create(&m_api, flags, &options) != wmf_E_None && m_api) {
            wmf_api_destroy(m_api);
            m_api = nullptr;
        }
    }
    ~CWmfApi() {
        if (!m_api) return;
        void* image = WMF_GD_GetData(m_api)->gd_image;
        wmf_api_destroy(m_api);
        FreeGdImage(image);
    }
    CWmfApi(const CWmfApi&) = delete;
    CWmfApi& operator=(const CWmfApi&) = delete;
    wmfAPI* Get() const { return m_api; }

private:
    wmfAPI* m_api = nullptr;
};

// libwmf takes the header's largest record size and object count as they
// stand and allocates by them: checked here first against the file, with
// every record walked to the end-of-file record, none longer than the
// header's largest nor than the bytes left. Its gd layer draws a pen or a
// font by its size in pixels, at a cost that grows with its square: pens and
// fonts larger than the smallest extent the file sets (its frame, its window
// extents), which cover the whole picture anyway, are cut down to it in the
// copy handed to libwmf; the budget below cuts them further, to the drawn
// picture's size.
bool WmfCheckedCopy(const BYTE* data, std::size_t size, std::vector<BYTE>* copy) {
    auto u16 = [data](std::size_t at) { return static_cast<std::size_t>(data[at] | (data[at + 1] << 8)); };
    auto s16 = [&](std::size_t at) { return static_cast<int>(static_cast<std::int16_t>(u16(at))); };
    auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
    constexpr std::size_t kPlaceable = 22, kHeader = 18;
    constexpr std::size_t kSetWindowExt = 0x020C, kCreatePen = 0x02FA, kCreateFont = 0x02FB;
    if (size < kHeader) return false;
    const bool placeable = u32(0) == 0x9AC6CDD7u;
    std::size_t at = placeable ? kPlaceable : 0;
    if (size < at || size - at < kHeader) return false;
    const std::size_t type = u16(at), headerWords = u16(at + 2), largest = u32(at + 12);
    if ((type != 1 && type != 2) || headerWords != 9) return false;
    at += kHeader;
    if (largest > (size - at) / 2) return false;
    int extent = placeable ? std::max(1, std::min(std::abs(s16(10) - s16(6)), std::abs(s16(12) - s16(8)))) : 32767;
    std::vector<std::size_t> sized;  // the pens' and fonts' records
    // libwmf goes on past an end-of-file record of an odd size: the walk
    // goes on too while the records stay whole, and libwmf gets no more.
    bool ended = false;
    while (size - at >= 6) {
        const std::size_t words = u32(at), function = u16(at + 4);
        if (words < 3 || words > largest || words > (size - at) / 2) {
            if (!ended) return false;
            break;
        }
        if (function == kSetWindowExt && words >= 5)
            extent = std::max(1, std::min({extent, std::abs(s16(at + 6)), std::abs(s16(at + 8))}));
        if ((function == kCreatePen || function == kCreateFont) && words >= 5) sized.push_back(at);
        ended = ended || function == 0;
        at += words * 2;
    }
    if (!ended) return false;
    copy->assign(data, data + at);
    for (std::size_t record : sized) {
        // A pen's width is its second parameter, a font's height its first.
        // A negative font height is the characters' own (the sign stays); a
        // negative pen width libwmf takes for a huge one, so pens get its size.
        const bool pen = u16(record + 4) == kCreatePen;
        const std::size_t param = record + (pen ? 8 : 6);
        const int value = s16(param);
        if (std::abs(value) <= extent && (!pen || value >= 0)) continue;
        const int cut = std::min(std::abs(value), extent) * (value < 0 && !pen ? -1 : 1);
        (*copy)[param] = static_cast<BYTE>(cut & 0xFF);
        (*copy)[param + 1] = static_cast<BYTE>((cut >> 8) & 0xFF);
    }
    return true;
}

// What the records paint, counted as they reach libwmf's gd layer: each
// drawing call of its function table goes through one of these, which adds
// the pixels the call paints (a fill what it covers on the picture, a
// polygon's also its scan, PolyRows, a pie's or chord's its triangles'
// rows, ArcRows; an outline its length times the square of the pen's width:
// the gd layer stamps the pen at every point of it) and passes the call on
// while the picture is within kMaxDrawingWork. Past it, or once the picture
// is no longer wanted (DrawingCancelled), no more is drawn and the play
// ends. The gd layer fills a rectangle or a polygon whole, however far it
// reaches past the picture: one reaching past is filled cut to the picture
// (two pixels more each way) and outlined apart, whole. A pen wider than
// twice the picture's diagonal is drawn that wide, which covers all it
// could. Coordinates are the player's points; the picture's pixels lie at
// the scale of the drawn box.
struct SWmfBudget {
    wmfFunctionReference gd{};
    wmfD_Rect box{};
    double scale = 1;  // pixels a point
    double widest = 1;  // twice the picture's diagonal, in points
    SDrawingWork spent;
};

SWmfBudget& BudgetOf(wmfAPI* api) { return *static_cast<SWmfBudget*>(api->user_data); }

// The gd layer sets each pixel by a call of its own, blended: about twice
// what Qt takes for one (measured, 4 ns a pixel of a filled rectangle), so
// its work counts twice.
bool Spend(wmfAPI* api, double pixels) { return BudgetOf(api).spent.Spend(2 * pixels); }

// The pixels the box (points) covers on the picture.
double Covered(wmfAPI* api, wmfD_Coord a, wmfD_Coord c) {
    const SWmfBudget& b = BudgetOf(api);
    const double left = std::max<double>(std::min(a.x, c.x), b.box.TL.x);
    const double right = std::min<double>(std::max(a.x, c.x), b.box.BR.x);
    const double top = std::max<double>(std::min(a.y, c.y), b.box.TL.y);
    const double bottom = std::min<double>(std::max(a.y, c.y), b.box.BR.y);
    if (!(right > left && bottom > top)) return 0;
    return (right - left) * (bottom - top) * b.scale * b.scale;
}

// The cost of an outline of so many points' length: its length times the
// square of the pen's width in pixels, nothing without a pen.
double Outline(wmfAPI* api, wmfDC* dc, double length) {
    const SWmfBudget& b = BudgetOf(api);
    if (!dc || !dc->pen || (dc->pen->lopnStyle & 0xF) == 5) return 0;
    const double pen = std::max(1.0, std::min(dc->pen->width, b.widest) * b.scale);
    return length * b.scale * pen * pen;
}

bool Fills(wmfDC* dc) { return dc && dc->brush && dc->brush->lbStyle != 1; }

double Distance(wmfD_Coord a, wmfD_Coord c) { return std::hypot(double{c.x} - a.x, double{c.y} - a.y); }

// Runs the gd layer's call with the pen cut to the widest that still shows.
template <typename Call>
void WithCutPen(wmfAPI* api, wmfDC* dc, Call call) {
    const SWmfBudget& b = BudgetOf(api);
    wmfPen* pen = dc ? dc->pen : nullptr;
    const double width = pen ? pen->width : 0, height = pen ? pen->height : 0;
    if (pen) pen->width = std::min(pen->width, b.widest), pen->height = std::min(pen->height, b.widest);
    call();
    if (pen) pen->width = width, pen->height = height;
}

// Runs the gd layer's call with only its fill (no pen) or only its outline (no brush).
template <typename Call>
void FillOnly(wmfDC* dc, Call call) {
    const U16 style = dc->pen->lopnStyle;
    dc->pen->lopnStyle = static_cast<U16>((style & ~0xFu) | 5u);
    call();
    dc->pen->lopnStyle = style;
}
template <typename Call>
void OutlineOnly(wmfDC* dc, Call call) {
    const U16 style = dc->brush->lbStyle;
    dc->brush->lbStyle = 1;
    call();
    dc->brush->lbStyle = style;
}

// The picture's box grown by two pixels each way: a fill cut to it leaves
// the picture's pixels as the whole fill would.
wmfD_Rect Grown(wmfAPI* api) {
    const SWmfBudget& b = BudgetOf(api);
    const float margin = static_cast<float>(2 / b.scale);
    wmfD_Rect r = b.box;
    r.TL.x -= margin, r.TL.y -= margin, r.BR.x += margin, r.BR.y += margin;
    return r;
}
// Whether the box of the two corners reaches past the grown picture.
bool PastThePicture(wmfAPI* api, wmfD_Coord a, wmfD_Coord c) {
    const wmfD_Rect r = Grown(api);
    return std::min(a.x, c.x) < r.TL.x || std::max(a.x, c.x) > r.BR.x || std::min(a.y, c.y) < r.TL.y ||
           std::max(a.y, c.y) > r.BR.y;
}
wmfD_Coord OnThePicture(wmfAPI* api, wmfD_Coord p) {
    const wmfD_Rect r = Grown(api);
    return {std::clamp(p.x, r.TL.x, r.BR.x), std::clamp(p.y, r.TL.y, r.BR.y)};
}
// A figure cut to the grown picture, one side of it after the other.
std::vector<wmfD_Coord> ClipToThePicture(wmfAPI* api, const wmfD_Coord* pt, unsigned count) {
    const wmfD_Rect r = Grown(api);
    std::vector<wmfD_Coord> in(pt, pt + count), out;
    for (int side = 0; side < 4 && !in.empty(); ++side) {
        auto value = [side](const wmfD_Coord& q) { return side < 2 ? q.x : q.y; };
        const float edge = side == 0 ? r.TL.x : side == 1 ? r.BR.x : side == 2 ? r.TL.y : r.BR.y;
        auto inside = [&](const wmfD_Coord& q) { return side % 2 == 0 ? value(q) >= edge : value(q) <= edge; };
        out.clear();
        for (std::size_t i = 0; i < in.size(); ++i) {
            const wmfD_Coord& a = in[i];
            const wmfD_Coord& c = in[(i + 1) % in.size()];
            if (inside(a)) out.push_back(a);
            if (inside(a) != inside(c)) {
                const double t = (double{edge} - value(a)) / (double{value(c)} - value(a));
                wmfD_Coord q{static_cast<float>(a.x + t * (double{c.x} - a.x)), static_cast<float>(a.y + t * (double{c.y} - a.y))};
                (side < 2 ? q.x : q.y) = edge;
                out.push_back(q);
            }
        }
        std::swap(in, out);
    }
    return in;
}

// The gd layer fills a pie or a chord as a triangle from its centre for
// every degree it spans, each scanned over all the rows it spans, on the
// picture or not: counted so, over the whole of the shape's height.
double ArcRows(wmfAPI* api, const wmfDrawArc_t* d) {
    const double rows = std::fabs(double{d->BR.y} - d->TL.y) * BudgetOf(api).scale + 1;
    return rows * 361 * 2;
}

void BudgetArc(wmfAPI* api, wmfDrawArc_t* d, void (*gd)(wmfAPI*, wmfDrawArc_t*), bool filled, bool triangles) {
    const double w = std::fabs(double{d->BR.x} - d->TL.x), h = std::fabs(double{d->BR.y} - d->TL.y);
    const bool fill = filled && Fills(d->dc);
    const double cost = (fill ? Covered(api, d->TL, d->BR) + (triangles ? ArcRows(api, d) : 0) : 0) +
                        Outline(api, d->dc, M_PI * (w + h) / 2);
    if (gd && Spend(api, cost)) WithCutPen(api, d->dc, [&] { gd(api, d); });
}
void BudgetPie(wmfAPI* api, wmfDrawArc_t* d) { BudgetArc(api, d, BudgetOf(api).gd.draw_pie, true, true); }
void BudgetChord(wmfAPI* api, wmfDrawArc_t* d) { BudgetArc(api, d, BudgetOf(api).gd.draw_chord, true, true); }
void BudgetArcOnly(wmfAPI* api, wmfDrawArc_t* d) { BudgetArc(api, d, BudgetOf(api).gd.draw_arc, false, false); }
void BudgetEllipse(wmfAPI* api, wmfDrawArc_t* d) { BudgetArc(api, d, BudgetOf(api).gd.draw_ellipse, true, false); }

void BudgetLine(wmfAPI* api, wmfDrawLine_t* d) {
    auto gd = BudgetOf(api).gd.draw_line;
    if (gd && Spend(api, Outline(api, d->dc, Distance(d->from, d->to)))) WithCutPen(api, d->dc, [&] { gd(api, d); });
}

double PolyLength(const wmfD_Coord* pt, unsigned count, bool closed) {
    double length = 0;
    for (unsigned i = 1; i < count; ++i) length += Distance(pt[i - 1], pt[i]);
    if (closed && count > 2) length += Distance(pt[count - 1], pt[0]);
    return length;
}
double PolyCovered(wmfAPI* api, const wmfD_Coord* pt, unsigned count) {
    if (count == 0) return 0;
    wmfD_Coord low = pt[0], high = pt[0];
    for (unsigned i = 1; i < count; ++i) {
        low.x = std::min(low.x, pt[i].x), low.y = std::min(low.y, pt[i].y);
        high.x = std::max(high.x, pt[i].x), high.y = std::max(high.y, pt[i].y);
    }
    return Covered(api, low, high);
}

// The gd layer fills a polygon row by row over its whole height (cut to
// the picture first, ClipFigures), finding each row's crossings among all of its edges and
// sorting them: the rows it spans times its edges times the sort's steps
// (the log of the edges), which a polygon of many points costs far more
// than the pixels it covers. Each of them costs it tens of times a pixel's
// fill: measured, about 30 ns a row and an edge where a pixel takes one.
double PolyRows(wmfAPI* api, double low, double high, double edges) {
    return ((high - low) * BudgetOf(api).scale + 1) * edges * (1 + std::log2(edges + 1)) * 2;
}

void BudgetPolyLine(wmfAPI* api, wmfPolyLine_t* d) {
    auto gd = BudgetOf(api).gd.poly_line;
    if (gd && Spend(api, Outline(api, d->dc, PolyLength(d->pt, d->count, false))))
        WithCutPen(api, d->dc, [&] { gd(api, d); });
}
// A polygon's figures clipped to the picture for their fill (the gd layer
// scans every row a fill spans, on the picture or not): the figures whose
// points all lie within it as they are, the others cut to it, which leaves
// every pixel of the picture inside or outside as it was (a figure cut to
// fewer than three points, which covers none of it, is left out).
struct SClippedFigures {
    std::vector<std::vector<wmfD_Coord>> cut;
    std::vector<wmfD_Coord*> pt;
    std::vector<U16> count;
    bool any = false;  // a figure reached past the picture
    bool fits = true;  // every cut figure still has a count the gd layer takes
};
SClippedFigures ClipFigures(wmfAPI* api, wmfD_Coord* const* pt, const U16* count, unsigned figures) {
    SClippedFigures out;
    out.cut.resize(figures);
    for (unsigned i = 0; i < figures; ++i) {
        const wmfD_Coord* p = pt[i];
        const unsigned n = p ? count[i] : 0;
        bool past = false;
        for (unsigned j = 0; j < n && !past; ++j) past = PastThePicture(api, p[j], p[j]);
        if (!past) {
            out.cut[i].assign(p, p + n);
        } else {
            out.any = true;
            out.cut[i] = ClipToThePicture(api, p, n);
            if (out.cut[i].size() < 3) continue;
        }
        out.fits = out.fits && out.cut[i].size() <= 0xFFFF;
        out.pt.push_back(out.cut[i].data());
        out.count.push_back(static_cast<U16>(std::min<std::size_t>(out.cut[i].size(), 0xFFFF)));
    }
    return out;
}
double FiguresRows(wmfAPI* api, const SClippedFigures& f) {
    double low = 0, high = 0, points = 0;
    for (const std::vector<wmfD_Coord>& figure : f.cut)
        for (const wmfD_Coord& q : figure) {
            low = points > 0 ? std::min<double>(low, q.y) : q.y, high = points > 0 ? std::max<double>(high, q.y) : q.y;
            ++points;
        }
    return points > 0 ? PolyRows(api, low, high, points + static_cast<double>(f.cut.size())) : 0;
}

// A filled polygon's call, counted with its cut figures' rows (a figure
// whose count the gd layer cannot take refuses the picture): played whole
// where no figure reaches past the picture, else its cut figures filled
// (Cut puts them in a copy of the call; none left, nothing is filled) and
// the whole outlined.
template <typename Call, typename Cut>
void PlayFigures(wmfAPI* api, Call* d, void (*gd)(wmfAPI*, Call*), const SClippedFigures& f, double cost, Cut cut) {
    if (!f.fits) {
        Spend(api, static_cast<double>(kMaxDrawingWork) + 1);
        return;
    }
    if (!Spend(api, cost + FiguresRows(api, f))) return;
    if (!f.any) {
        WithCutPen(api, d->dc, [&] { gd(api, d); });
        return;
    }
    Call fill = *d;
    cut(fill);
    if (!f.pt.empty()) FillOnly(d->dc, [&] { gd(api, &fill); });
    OutlineOnly(d->dc, [&] { WithCutPen(api, d->dc, [&] { gd(api, d); }); });
}

void BudgetPolygon(wmfAPI* api, wmfPolyLine_t* d) {
    auto gd = BudgetOf(api).gd.draw_polygon;
    if (!gd) return;
    const double outline = Outline(api, d->dc, PolyLength(d->pt, d->count, true));
    if (!Fills(d->dc) || d->count < 3) {
        if (Spend(api, outline)) WithCutPen(api, d->dc, [&] { gd(api, d); });
        return;
    }
    wmfD_Coord* figures[] = {d->pt};
    SClippedFigures f = ClipFigures(api, figures, &d->count, 1);
    PlayFigures(api, d, gd, f, PolyCovered(api, d->pt, d->count) + outline, [&f](wmfPolyLine_t& fill) {
        if (!f.pt.empty()) fill.pt = f.pt[0], fill.count = f.count[0];
    });
}
void BudgetPolyPolygon(wmfAPI* api, wmfPolyPoly_t* d) {
    auto gd = BudgetOf(api).gd.draw_polypolygon;
    if (!gd || !d->pt || !d->count) return;
    // Filled as one polygon of all the figures' points: the rows all of them
    // span times all their edges.
    double cost = 0;
    for (unsigned i = 0; i < d->npoly; ++i)
        if (d->pt[i])
            cost += (Fills(d->dc) ? PolyCovered(api, d->pt[i], d->count[i]) : 0) +
                    Outline(api, d->dc, PolyLength(d->pt[i], d->count[i], true));
    if (!Fills(d->dc)) {
        if (Spend(api, cost)) WithCutPen(api, d->dc, [&] { gd(api, d); });
        return;
    }
    SClippedFigures f = ClipFigures(api, d->pt, d->count, d->npoly);
    PlayFigures(api, d, gd, f, cost, [&f](wmfPolyPoly_t& fill) {
        fill.pt = f.pt.data(), fill.count = f.count.data(), fill.npoly = static_cast<U16>(f.pt.size());
    });
}
void BudgetRectangle(wmfAPI* api, wmfDrawRectangle_t* d) {
    auto gd = BudgetOf(api).gd.draw_rectangle;
    const double w = std::fabs(double{d->BR.x} - d->TL.x), h = std::fabs(double{d->BR.y} - d->TL.y);
    const double cost = (Fills(d->dc) ? Covered(api, d->TL, d->BR) : 0) + Outline(api, d->dc, 2 * (w + h));
    if (!gd || !Spend(api, cost)) return;
    if (!Fills(d->dc) || !PastThePicture(api, d->TL, d->BR)) {
        WithCutPen(api, d->dc, [&] { gd(api, d); });
        return;
    }
    // The gd layer fills every pixel of the rectangle, on the picture or
    // not (corners of a round one it does not draw): the fill takes the
    // part on the picture, the outline the whole.
    wmfDrawRectangle_t fill = *d;
    fill.TL = OnThePicture(api, d->TL), fill.BR = OnThePicture(api, d->BR);
    FillOnly(d->dc, [&] { gd(api, &fill); });
    OutlineOnly(d->dc, [&] { WithCutPen(api, d->dc, [&] { gd(api, d); }); });
}
void BudgetPixel(wmfAPI* api, wmfDrawPixel_t* d) {
    auto gd = BudgetOf(api).gd.draw_pixel;
    if (gd && Spend(api, 1)) gd(api, d);
}
// A flood may fill the whole picture.
double Picture(wmfAPI* api) { return Covered(api, BudgetOf(api).box.TL, BudgetOf(api).box.BR); }
void BudgetFloodInterior(wmfAPI* api, wmfFlood_t* d) {
    auto gd = BudgetOf(api).gd.flood_interior;
    if (gd && Spend(api, Picture(api))) gd(api, d);
}
void BudgetFloodExterior(wmfAPI* api, wmfFlood_t* d) {
    auto gd = BudgetOf(api).gd.flood_exterior;
    if (gd && Spend(api, Picture(api))) gd(api, d);
}
void BudgetRop(wmfAPI* api, wmfROP_Draw_t* d) {
    auto gd = BudgetOf(api).gd.rop_draw;
    if (gd && Spend(api, Covered(api, d->TL, d->BR))) gd(api, d);
}
// A bitmap: its cropped part at its pixels' size, at most the picture.
void BudgetBitmap(wmfAPI* api, wmfBMP_Draw_t* d) {
    auto gd = BudgetOf(api).gd.bmp_draw;
    const SWmfBudget& b = BudgetOf(api);
    const double w = d->crop.w * std::fabs(d->pixel_width) * b.scale, h = d->crop.h * std::fabs(d->pixel_height) * b.scale;
    if (gd && Spend(api, std::min(std::isfinite(w * h) ? w * h : 0.0, Picture(api)))) gd(api, d);
}
void BudgetText(wmfAPI* api, wmfDrawText_t* d) {
    auto gd = BudgetOf(api).gd.draw_text;
    if (gd && Spend(api, Covered(api, d->bbox.TL, d->bbox.BR))) gd(api, d);
}
double Rectangles(wmfAPI* api, const wmfPolyRectangle_t* d) {
    double cost = 0;
    for (unsigned i = 0; d->TL && d->BR && i < d->count; ++i) cost += Covered(api, d->TL[i], d->BR[i]);
    return cost;
}
void BudgetRegionFrame(wmfAPI* api, wmfPolyRectangle_t* d) {
    auto gd = BudgetOf(api).gd.region_frame;
    if (gd && Spend(api, Rectangles(api, d))) gd(api, d);
}
void BudgetRegionPaint(wmfAPI* api, wmfPolyRectangle_t* d) {
    auto gd = BudgetOf(api).gd.region_paint;
    if (gd && Spend(api, Rectangles(api, d))) gd(api, d);
}
// libwmf asks after each record whether to go on: not once past the bound
// or no longer wanted.
int GoOn(void* context, float) {
    SWmfBudget& budget = *static_cast<SWmfBudget*>(context);
    budget.spent.over = budget.spent.over || DrawingCancelled();
    return budget.spent.over ? 1 : 0;
}

// Each call the gd layer has goes through its counting; one it has not
// stays empty, so that libwmf plays the record its own way (a polypolygon,
// which this gd layer lacks, as one polygon of all its figures through
// draw_polygon: counted and cut there).
void InstallBudget(wmfAPI* api, SWmfBudget* budget) {
    auto* table = static_cast<wmfFunctionReference*>(api->function_reference);
    budget->gd = *table;
    api->user_data = budget;
    auto put = [](auto& entry, auto counted) { entry = entry ? counted : nullptr; };
    put(table->draw_pie, BudgetPie);
    put(table->draw_chord, BudgetChord);
    put(table->draw_arc, BudgetArcOnly);
    put(table->draw_ellipse, BudgetEllipse);
    put(table->draw_line, BudgetLine);
    put(table->poly_line, BudgetPolyLine);
    put(table->draw_polygon, BudgetPolygon);
    put(table->draw_polypolygon, BudgetPolyPolygon);
    put(table->draw_rectangle, BudgetRectangle);
    put(table->draw_pixel, BudgetPixel);
    put(table->flood_interior, BudgetFloodInterior);
    put(table->flood_exterior, BudgetFloodExterior);
    put(table->rop_draw, BudgetRop);
    put(table->bmp_draw, BudgetBitmap);
    put(table->draw_text, BudgetText);
    put(table->region_frame, BudgetRegionFrame);
    put(table->region_paint, BudgetRegionPaint);
    wmf_status_function(api, budget, GoOn);
}

}  // namespace

PictureRead PlayWmf(const BYTE* data, std::size_t size, CPixelImage* out, long long* work) {
    *work = 0;
    if (size < 18 || size > static_cast<std::size_t>(kMaxPictureFileBytes)) return PictureRead::kDamaged;
    std::vector<BYTE> bytes;
    if (!WmfCheckedCopy(data, size, &bytes)) return PictureRead::kDamaged;
    // libwmf and its gd layer keep state of their own between calls (file
    // contexts, font tables): one picture is played at a time, whichever
    // thread decodes it.
    static std::mutex played;
    const std::lock_guard<std::mutex> one(played);
    CWmfApi holder;
    wmfAPI* api = holder.Get();
    if (!api) return PictureRead::kDamaged;
    if (wmf_mem_open(api, bytes.data(), static_cast<long>(bytes.size())) != wmf_E_None) return PictureRead::kDamaged;
    wmfD_Rect bbox{};
    if (wmf_scan(api, 0, &bbox) != wmf_E_None) return PictureRead::kDamaged;
    unsigned int width = 0, height = 0;
    if (wmf_display_size(api, &width, &height, kWmfDotsPerInch, kWmfDotsPerInch) != wmf_E_None)
        return PictureRead::kDamaged;
    if (!std::isfinite(bbox.TL.x) || !std::isfinite(bbox.TL.y) || !std::isfinite(bbox.BR.x) ||
        !std::isfinite(bbox.BR.y))
        return PictureRead::kDamaged;
    if (const PictureRead allowed = CheckPictureSize(width, height, kMaxDrawnPicturePixels);
        allowed != PictureRead::kRead)
        return allowed;
    // The scan's box holds only what is drawn; a placeable file's own frame
    // is the picture's (its margins included), as the display size says.
    // The player's coordinates are points, the frame's the file's units.
    // A frame turned inside out is no picture's (libwmf then works through
    // coordinates far outside the image).
    const wmfFile file = api->File;
    if (file && file->placeable && file->pmh) {
        const wmfPlaceableMetaHeader& frame = *file->pmh;
        if (frame.Inch == 0 || frame.Right <= frame.Left || frame.Bottom <= frame.Top) return PictureRead::kDamaged;
        const float points = 72.0f / frame.Inch;
        bbox.TL.x = frame.Left * points;
        bbox.TL.y = frame.Top * points;
        bbox.BR.x = frame.Right * points;
        bbox.BR.y = frame.Bottom * points;
    }
    wmf_gd_t* device = WMF_GD_GetData(api);
    device->type = wmf_gd_image;
    device->width = width;
    device->height = height;
    device->bbox = bbox;
    SWmfBudget budget;
    budget.box = bbox;
    const double boxWidth = double{bbox.BR.x} - bbox.TL.x, boxHeight = double{bbox.BR.y} - bbox.TL.y;
    if (!(boxWidth > 0) || !(boxHeight > 0)) return PictureRead::kDamaged;
    budget.scale = std::max(width / boxWidth, height / boxHeight);
    budget.widest = 2 * std::hypot(boxWidth, boxHeight);
    InstallBudget(api, &budget);
    const wmf_error_t result = wmf_play(api, 0, &bbox);
    *work = static_cast<long long>(std::min(budget.spent.work, 9e18));
    if (budget.spent.over) return PictureRead::kTooMuchDrawing;
    if (result != wmf_E_None || !device->gd_image) return PictureRead::kDamaged;
    const int* pixels = wmf_gd_image_pixels(device->gd_image);
    if (!pixels) return PictureRead::kDamaged;
    CPixelImage image(static_cast<int>(width), static_cast<int>(height));
    COLORREF* bits = image.Bits();
    const std::size_t count = static_cast<std::size_t>(width) * height;
    for (std::size_t i = 0; i < count; ++i) bits[i] = GdPixelOnWhite(pixels[i]);
    *out = std::move(image);
    return PictureRead::kRead;
}
