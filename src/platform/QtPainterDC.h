// The QPainter device context: draws on a QImage (the screen's back buffer,
// previews, tests) or on any QPaintDevice such as a printer, with GDI's pixel
// rules in MM_TEXT (aliased, integer pixels, last pixel of a line left out).
// Also the installer of the Qt drawing layer (text metrics, memory DCs).
#pragma once

#include "platform/Dc.h"
#include "platform/GdiRaster.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cstdint>
#include <memory>

class QPaintDevice;

class CQtPainterDC : public CDC {
public:
    // A raster image, measured like the screen (dpi pixels per inch).
    explicit CQtPainterDC(QImage* image, int dpi = 96);
    // Any paint device; printing makes IsPrinting true.
    CQtPainterDC(QPaintDevice* device, bool printing);
    ~CQtPainterDC() override;

    BOOL LineTo(int x, int y) override;
    BOOL Polyline(const CPoint* points, int count) override;
    BOOL Polygon(const CPoint* points, int count) override;
    BOOL Ellipse(int left, int top, int right, int bottom) override;
    BOOL TextOut(int x, int y, std::string_view utf8) override;
    CPoint MoveTo(int x, int y) override;
    int SetMapMode(int mode) override;
    // R2_XORPEN draws source XOR destination on an image; elsewhere it copies.
    int SetROP2(int mode) override;
    BOOL DrawFocusRect(const CRect& rect) override;
    BOOL BitBlt(int x, int y, int w, int h, const CPixelImage& src, int sx, int sy, DWORD rop) override;
    BOOL StretchBlt(int x, int y, int w, int h, const CPixelImage& src, int sx, int sy, int sw, int sh,
                    DWORD rop) override;
    using CDC::MoveTo;
    using CDC::LineTo;
    using CDC::Ellipse;

    // Ends painting; the device then holds everything drawn and later
    // drawing calls do nothing.
    void End();
    // Drawing clipped to a rectangle of device pixels (a print's printable
    // area); an empty rectangle takes the clip away.
    void SetDeviceClip(const CRect& pixels);

protected:
    CQtPainterDC();
    void Begin(QPaintDevice* device);
    const CTextMetrics& TextMetrics() const override;
    // Called after every drawing call (the memory DC copies into its bitmap).
    virtual void AfterDrawing() {}

private:
    bool PixelRules() const;
    bool ThinPen() const;
    void ApplyTransform();
    void PlotThinSegment(CPoint a, CPoint b, QList<QRect>& on, QList<QRect>& off);
    void PlotThinChain(const CPoint* points, int count, bool closed);
    void PlotPixels(const QList<QRect>& on, const QList<QRect>& off);
    void StrokeThick(const QPolygonF& path, bool closed);
    void FillSpans(const std::vector<SRasterSpan>& spans, COLORREF colour);

    QPaintDevice* m_pDevice = nullptr;
    QImage* m_pImage = nullptr;  // the device when it is an image
    std::unique_ptr<QPainter> m_pPainter;
    CRect m_rcDevice;
    std::int64_t m_nStylePos = 0;  // dash position, carried along connected lines
    std::vector<SRasterPixel> m_pixels;  // scratch of the line rasterizer
};

// Installs the Qt drawing layer: the font-based text metrics as the screen's
// and the raster backend of memory DCs. Call once a QGuiApplication exists.
void InstallQtDrawing();
