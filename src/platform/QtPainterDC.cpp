// QPainter device contexts: GDI's pixel rules on raster devices, plain vector
// drawing under the metric mapping modes, and the one-bit memory DC.
#include "platform/QtPainterDC.h"

#include "platform/QtSysColors.h"
#include "platform/QtTextMetrics.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPaintDevice>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Logical units per inch of the metric mapping modes; 0 for MM_TEXT.
double UnitsPerInch(int mode) {
    switch (mode) {
    case MM_LOMETRIC:
    case MM_LOMETRIC_DOWN: return 254.0;
    case MM_HIMETRIC: return 2540.0;
    case MM_LOENGLISH: return 100.0;
    case MM_HIENGLISH: return 1000.0;
    case MM_TWIPS: return 1440.0;
    default: return 0.0;
    }
}

}  // namespace

CQtPainterDC::CQtPainterDC() = default;

CQtPainterDC::CQtPainterDC(QImage* image, int dpi) {
    SetDevice(image->width(), image->height(), dpi, dpi, 32, false);
    Begin(image);
}

CQtPainterDC::CQtPainterDC(QPaintDevice* device, bool printing) {
    SetDevice(device->width(), device->height(), device->logicalDpiX(), device->logicalDpiY(), 32, printing);
    Begin(device);
}

CQtPainterDC::~CQtPainterDC() { End(); }

void CQtPainterDC::Begin(QPaintDevice* device) {
    m_pDevice = device;
    m_pImage = device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    m_rcDevice = CRect(0, 0, device->width(), device->height());
    m_pPainter = std::make_unique<QPainter>(device);
    m_pPainter->setRenderHint(QPainter::Antialiasing, false);
    m_pPainter->setRenderHint(QPainter::TextAntialiasing, true);  // the font's quality decides
    ApplyTransform();
}

void CQtPainterDC::End() {
    if (m_pPainter) m_pPainter->end();
    m_pPainter.reset();
}

void CQtPainterDC::SetDeviceClip(const CRect& pixels) {
    if (!m_pPainter) return;
    if (pixels.IsRectEmpty()) {
        m_pPainter->setClipping(false);
        return;
    }
    // The clip is given in device pixels: set it without the mapping.
    const QTransform mapping = m_pPainter->worldTransform();
    m_pPainter->resetTransform();
    m_pPainter->setClipRect(QRect(pixels.left, pixels.top, pixels.Width(), pixels.Height()));
    m_pPainter->setWorldTransform(mapping);
}

const CTextMetrics& CQtPainterDC::TextMetrics() const { return CQtTextMetrics::Instance(); }

bool CQtPainterDC::PixelRules() const { return GetMapMode() == MM_TEXT; }

bool CQtPainterDC::ThinPen() const { return GetCurrentPen()->GetWidth() <= 1; }

void CQtPainterDC::ApplyTransform() {
    if (!m_pPainter) return;
    const double upi = UnitsPerInch(GetMapMode());
    QTransform t;
    const double ySign = GetMapMode() == MM_LOMETRIC_DOWN ? 1.0 : -1.0;
    if (upi > 0) t.scale(GetDeviceCaps(LOGPIXELSX) / upi, ySign * GetDeviceCaps(LOGPIXELSY) / upi);
    m_pPainter->setWorldTransform(t);
}

int CQtPainterDC::SetROP2(int mode) {
    const int old = CDC::SetROP2(mode);
    if (old && m_pPainter)
        m_pPainter->setCompositionMode(GetROP2() == R2_XORPEN && m_pImage ? QPainter::RasterOp_SourceXorDestination
                                                                          : QPainter::CompositionMode_SourceOver);
    return old;
}

int CQtPainterDC::SetMapMode(int mode) {
    const int old = CDC::SetMapMode(mode);
    ApplyTransform();
    return old;
}

CPoint CQtPainterDC::MoveTo(int x, int y) {
    m_nStylePos = 0;
    return CDC::MoveTo(x, y);
}

namespace {

// Adds a pixel, growing the last rectangle when the pixel continues it along
// its row or its column: a one-pixel line becomes a few runs, not many points.
void AddPixel(QList<QRect>& runs, int x, int y) {
    if (!runs.isEmpty()) {
        QRect& r = runs.last();
        if (r.height() == 1 && y == r.top()) {
            if (x == r.right() + 1) { r.setRight(x); return; }
            if (x == r.left() - 1) { r.setLeft(x); return; }
        }
        if (r.width() == 1 && x == r.left()) {
            if (y == r.bottom() + 1) { r.setBottom(y); return; }
            if (y == r.top() - 1) { r.setTop(y); return; }
        }
    }
    runs.append(QRect(x, y, 1, 1));
}

}  // namespace

// Writes the runs straight into a 32-bit image: the raster engine takes
// a few hundred nanoseconds per rectangle, too slow for lines made of runs.
// Pixels straight into the image; with xorPen each combined with what is
// there (the painter's own source-XOR-destination, alpha kept opaque).
static bool WriteRuns(QImage* image, const QList<QRect>& runs, COLORREF colour, bool xorPen) {
    if (!image) return false;
    const QImage::Format f = image->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QRgb value = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    uchar* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    const QRect bounds = image->rect();
    for (const QRect& run : runs) {
        const QRect r = run & bounds;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
            if (xorPen)
                for (int x = r.left(); x <= r.right(); ++x) row[x] = (row[x] ^ value) | 0xFF000000u;
            else
                for (int x = r.left(); x <= r.right(); ++x) row[x] = value;
        }
    }
    return true;
}

void CQtPainterDC::PlotPixels(const QList<QRect>& on, const QList<QRect>& off) {
    QImage* image = m_pPainter->worldTransform().isIdentity() ? m_pImage : nullptr;
    const bool xorPen = GetROP2() == R2_XORPEN;
    if (off.isEmpty() || GetBkMode() != OPAQUE || WriteRuns(image, off, GetBkColor(), xorPen))
        if (WriteRuns(image, on, GetCurrentPen()->GetColor(), xorPen)) return;
    QPainter& p = *m_pPainter;
    p.setPen(Qt::NoPen);
    if (!off.isEmpty() && GetBkMode() == OPAQUE) {
        p.setBrush(ToQColor(GetBkColor()));
        p.drawRects(off.data(), static_cast<int>(off.size()));
    }
    if (!on.isEmpty()) {
        p.setBrush(ToQColor(GetCurrentPen()->GetColor()));
        p.drawRects(on.data(), static_cast<int>(on.size()));
    }
    p.setBrush(Qt::NoBrush);
}

// One segment of a one-pixel pen: a included, b left out; the dash pattern
// runs on from the previous connected segment.
void CQtPainterDC::PlotThinSegment(CPoint a, CPoint b, QList<QRect>& on, QList<QRect>& off) {
    const int style = GetCurrentPen()->GetStyle();
    const bool solid = PenStylePattern(style).empty();
    m_pixels.clear();
    RasterizeLine(a, b, m_rcDevice, m_pixels);
    for (const SRasterPixel& px : m_pixels)
        AddPixel(solid || PenStyleOn(style, m_nStylePos + px.step) ? on : off, px.pt.x, px.pt.y);
    m_nStylePos += LineSteps(a, b);
}

// A chain of one-pixel segments through the points, drawn at once.
void CQtPainterDC::PlotThinChain(const CPoint* points, int count, bool closed) {
    QList<QRect> on, off;
    const int segments = closed ? count : count - 1;
    for (int i = 0; i < segments; ++i) PlotThinSegment(points[i], points[(i + 1) % count], on, off);
    PlotPixels(on, off);
}

// Wide pens: solid, round ends and joins, centred on the pixel centres.
void CQtPainterDC::StrokeThick(const QPolygonF& path, bool closed) {
    QPainter& p = *m_pPainter;
    QPen pen(ToQColor(GetCurrentPen()->GetColor()), GetCurrentPen()->GetWidth(), Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QPolygonF shifted = PixelRules() ? path.translated(0.5, 0.5) : path;
    if (closed) p.drawPolygon(shifted);
    else p.drawPolyline(shifted);
}

void CQtPainterDC::FillSpans(const std::vector<SRasterSpan>& spans, COLORREF colour) {
    QPainter& p = *m_pPainter;
    const QColor c = ToQColor(colour);
    for (const SRasterSpan& s : spans) p.fillRect(QRect(s.left, s.y, s.right - s.left + 1, 1), c);
}

namespace {

QPolygonF ToPolygon(const CPoint* points, int count) {
    QPolygonF poly;
    poly.reserve(count);
    for (int i = 0; i < count; ++i) poly.append(QPointF(points[i].x, points[i].y));
    return poly;
}

// A vector pen for the metric mapping modes: one device pixel up to width 1.
QPen VectorPen(const CPen& cpen) {
    QPen pen(ToQColor(cpen.GetColor()));
    if (cpen.GetWidth() <= 1) {
        pen.setCosmetic(true);
        pen.setWidth(1);
        const std::vector<int>& pattern = PenStylePattern(cpen.GetStyle());
        if (!pattern.empty()) pen.setDashPattern(QList<qreal>(pattern.begin(), pattern.end()));
    } else {
        pen.setWidth(cpen.GetWidth());
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

}  // namespace

BOOL CQtPainterDC::LineTo(int x, int y) {
    const CPoint from = m_ptCurrent;
    m_ptCurrent = CPoint(x, y);
    if (!m_pPainter) return FALSE;
    if (GetCurrentPen()->GetStyle() != PS_NULL) {
        const CPoint pts[] = {from, CPoint(x, y)};
        if (!PixelRules()) {
            m_pPainter->setPen(VectorPen(*GetCurrentPen()));
            m_pPainter->drawLine(QPointF(from.x, from.y), QPointF(x, y));
        } else if (ThinPen()) {
            PlotThinChain(pts, 2, false);
        } else {
            StrokeThick(ToPolygon(pts, 2), false);
        }
    }
    AfterDrawing();
    return TRUE;
}

BOOL CQtPainterDC::Polyline(const CPoint* points, int count) {
    if (!m_pPainter || !points || count < 2) return FALSE;
    if (GetCurrentPen()->GetStyle() != PS_NULL) {
        if (!PixelRules()) {
            m_pPainter->setPen(VectorPen(*GetCurrentPen()));
            m_pPainter->drawPolyline(ToPolygon(points, count));
        } else if (ThinPen()) {
            m_nStylePos = 0;
            PlotThinChain(points, count, false);
        } else {
            StrokeThick(ToPolygon(points, count), false);
        }
    }
    AfterDrawing();
    return TRUE;
}

BOOL CQtPainterDC::Polygon(const CPoint* points, int count) {
    if (!m_pPainter || !points || count < 2) return FALSE;
    QPainter& p = *m_pPainter;
    const QPolygonF poly = ToPolygon(points, count);
    if (!GetCurrentBrush()->IsNull()) {
        p.setPen(Qt::NoPen);
        p.setBrush(ToQColor(GetCurrentBrush()->GetColor()));
        // Aliased, Qt fills the pixels whose centres lie inside, leaving out
        // the right and bottom edges as GDI does.
        p.drawPolygon(poly, Qt::OddEvenFill);
        p.setBrush(Qt::NoBrush);
    }
    if (GetCurrentPen()->GetStyle() != PS_NULL) {
        if (!PixelRules()) {
            p.setPen(VectorPen(*GetCurrentPen()));
            p.drawPolygon(poly);
        } else if (ThinPen()) {
            m_nStylePos = 0;
            PlotThinChain(points, count, true);
        } else {
            StrokeThick(poly, true);
        }
    }
    AfterDrawing();
    return TRUE;
}

BOOL CQtPainterDC::Ellipse(int left, int top, int right, int bottom) {
    if (!m_pPainter) return FALSE;
    CRect box(left, top, right, bottom);
    box.NormalizeRect();
    QPainter& p = *m_pPainter;
    const bool fill = !GetCurrentBrush()->IsNull();
    const bool outline = GetCurrentPen()->GetStyle() != PS_NULL;
    if (!PixelRules()) {
        p.setPen(outline ? VectorPen(*GetCurrentPen()) : QPen(Qt::NoPen));
        p.setBrush(fill ? QBrush(ToQColor(GetCurrentBrush()->GetColor())) : QBrush(Qt::NoBrush));
        p.drawEllipse(QRectF(box.left, box.top, box.Width(), box.Height()));
        p.setBrush(Qt::NoBrush);
    } else if (outline && ThinPen()) {
        std::vector<CPoint> ring;
        std::vector<SRasterSpan> inside;
        EllipseOutline(box, m_rcDevice, ring, inside);
        if (fill) FillSpans(inside, GetCurrentBrush()->GetColor());
        const int style = GetCurrentPen()->GetStyle();
        QList<QRect> on, off;
        for (std::size_t i = 0; i < ring.size(); ++i)
            AddPixel(PenStyleOn(style, static_cast<std::int64_t>(i)) ? on : off, ring[i].x, ring[i].y);
        PlotPixels(on, off);
    } else {
        std::vector<SRasterSpan> spans;
        EllipseSpans(box, m_rcDevice, spans);
        if (fill) FillSpans(spans, GetCurrentBrush()->GetColor());
        if (outline && !box.IsRectEmpty()) {
            QPainterPath path;
            path.addEllipse(QRectF(box.left, box.top, box.Width() - 1, box.Height() - 1));
            StrokeThick(path.toFillPolygon(), true);
        }
    }
    AfterDrawing();
    return TRUE;
}

BOOL CQtPainterDC::TextOut(int x, int y, std::string_view utf8) {
    if (!m_pPainter) return FALSE;
    const LOGFONT& lf = GetCurrentFont()->GetLogFontRef();
    const CQtTextMetrics::SFont cached = CQtTextMetrics::Instance().Font(lf);
    QFont font = cached.font;
    if (GetTextCharacterExtra() != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, GetTextCharacterExtra());
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    QPainter& p = *m_pPainter;
    p.save();
    p.translate(x, y);
    if (!PixelRules() && GetMapMode() != MM_LOMETRIC_DOWN) p.scale(1, -1);  // y grows upwards: keep the glyphs upright
    // The escapement turns counter-clockwise as seen on the page.
    p.rotate(-lf.lfEscapement / 10.0);
    if (GetBkMode() == OPAQUE) {
        const CSize size = GetTextExtent(utf8);
        p.fillRect(QRect(0, 0, size.cx, size.cy), ToQColor(GetBkColor()));
    }
    p.setFont(font);
    p.setPen(ToQColor(GetTextColor()));
    p.drawText(QPointF(0, std::round(cached.metrics.ascent())), text);
    p.restore();
    AfterDrawing();
    return TRUE;
}

// ---- Focus rectangles and pictures -------------------------------------------

namespace {

// The source rectangle (sx, sy, sw, sh) sampled onto w x h pixels, pixel
// centres to their nearest source pixel; outside the picture white.
QImage SampleQImage(const CPixelImage& src, int sx, int sy, int sw, int sh, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    const int pw = src.GetWidth(), ph = src.GetHeight();
    const COLORREF* bits = src.Pixels().data();
    std::vector<int> columns(static_cast<std::size_t>(w));
    for (int i = 0; i < w; ++i)
        columns[static_cast<std::size_t>(i)] =
            sx + static_cast<int>((static_cast<long long>(2 * i + 1) * sw) / (2LL * w));
    for (int j = 0; j < h; ++j) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(j));
        const int y = sy + static_cast<int>((static_cast<long long>(2 * j + 1) * sh) / (2LL * h));
        if (y < 0 || y >= ph) {
            std::fill(row, row + w, 0xFFFFFFFFu);
            continue;
        }
        const COLORREF* line = bits + static_cast<std::size_t>(y) * pw;
        for (int i = 0; i < w; ++i) {
            const int x = columns[static_cast<std::size_t>(i)];
            const COLORREF c = x >= 0 && x < pw ? line[x] : RGB(255, 255, 255);
            row[i] = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
        }
    }
    return image;
}

QPainter::CompositionMode RasterMode(DWORD rop, bool raster) {
    if (raster && rop == SRCAND) return QPainter::RasterOp_SourceAndDestination;
    if (raster && rop == SRCINVERT) return QPainter::RasterOp_SourceXorDestination;
    return QPainter::CompositionMode_Source;
}

}  // namespace

BOOL CQtPainterDC::DrawFocusRect(const CRect& rect) {
    if (!m_pPainter || !m_pImage || !PixelRules() || rect.IsRectEmpty()) return FALSE;
    // Straight into the pixels: the raster engine has no one-pixel dot pattern
    // that inverts, and the image is the painter's own device.
    const QRect bounds = m_pImage->rect();
    auto invert = [&](int x, int y) {
        if (((x + y) & 1) != 0 || !bounds.contains(x, y)) return;
        m_pImage->setPixel(x, y, m_pImage->pixel(x, y) ^ 0x00FFFFFF);
    };
    for (int x = rect.left; x < rect.right; ++x) {
        invert(x, rect.top);
        if (rect.bottom - 1 > rect.top) invert(x, rect.bottom - 1);
    }
    for (int y = rect.top + 1; y < rect.bottom - 1; ++y) {
        invert(rect.left, y);
        if (rect.right - 1 > rect.left) invert(rect.right - 1, y);
    }
    AfterDrawing();
    return TRUE;
}

BOOL CQtPainterDC::BitBlt(int x, int y, int w, int h, const CPixelImage& src, int sx, int sy, DWORD rop) {
    return StretchBlt(x, y, w, h, src, sx, sy, w, h, rop);
}

BOOL CQtPainterDC::StretchBlt(int x, int y, int w, int h, const CPixelImage& src, int sx, int sy, int sw, int sh,
                              DWORD rop) {
    if (!m_pPainter || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return FALSE;
    QPainter& p = *m_pPainter;
    p.save();
    p.setCompositionMode(RasterMode(rop, m_pImage != nullptr));
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Only the part drawn is converted: a picture shrunk on the way is
    // sampled at the destination pixels (the nearest source pixel, as the
    // unsmoothed stretch takes it), an enlarged one converted over its source
    // rectangle alone.
    const long long dest = static_cast<long long>(w) * h, source = static_cast<long long>(sw) * sh;
    if (dest < source)
        p.drawImage(QPoint(x, y), SampleQImage(src, sx, sy, sw, sh, w, h));
    else
        p.drawImage(QRect(x, y, w, h), SampleQImage(src, sx, sy, sw, sh, sw, sh));
    p.restore();
    AfterDrawing();
    return TRUE;
}

// ---- The one-bit memory DC ---------------------------------------------------

namespace {

// Draws on a colour copy of the selected one-bit bitmap and writes every
// drawing back into the bitmap's bits: a colour at least half white sets a bit.
class CQtMemoryDC : public CQtPainterDC {
public:
    CQtMemoryDC() { SetMemoryDC(true); }
    ~CQtMemoryDC() override { End(); }  // before the canvas goes

    using CQtPainterDC::SelectObject;
    CBitmap* SelectObject(CBitmap* bitmap) override {
        CBitmap* old = CDC::SelectObject(bitmap);
        if (!old) return nullptr;
        End();
        m_canvas = QImage(bitmap->GetWidth(), bitmap->GetHeight(), QImage::Format_RGB32);
        for (int y = 0; y < m_canvas.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(m_canvas.scanLine(y));
            for (int x = 0; x < m_canvas.width(); ++x) row[x] = bitmap->GetPixel(x, y) ? 0xFFFFFFFFu : 0xFF000000u;
        }
        SetDevice(m_canvas.width(), m_canvas.height(), GetDeviceCaps(LOGPIXELSX), GetDeviceCaps(LOGPIXELSY), 1,
                  false);
        Begin(&m_canvas);
        return old;
    }

protected:
    void AfterDrawing() override {
        CBitmap* bitmap = GetCurrentBitmap();
        if (!bitmap || bitmap->GetWidth() != m_canvas.width() || bitmap->GetHeight() != m_canvas.height()) return;
        for (int y = 0; y < m_canvas.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(m_canvas.constScanLine(y));
            for (int x = 0; x < m_canvas.width(); ++x)
                bitmap->SetPixel(x, y, qRed(row[x]) + qGreen(row[x]) + qBlue(row[x]) >= 384);
        }
    }

private:
    QImage m_canvas;
};

std::unique_ptr<CDC> MakeQtMemoryDC() { return std::make_unique<CQtMemoryDC>(); }

}  // namespace

void InstallQtDrawing() {
    SetScreenTextMetrics(&CQtTextMetrics::Instance());
    InstallQtSysColors();
    CMemoryDC::SetFactory(&MakeQtMemoryDC);
}
