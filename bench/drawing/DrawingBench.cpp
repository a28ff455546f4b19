// Text measuring through the Qt metrics (the multi-line helpers measure one
// character at a time) and drawing on the QPainter device context.
#include "platform/GdiRaster.h"
#include "platform/QtPainterDC.h"
#include "platform/QtTextMetrics.h"

#include <benchmark/benchmark.h>

#include <QtGui/QGuiApplication>

namespace {

// Measures the extent of one character, a polyline and a text painted through CQtPainterDC on an
// 800 x 600 image, and the bare rasterising of the same polyline's points into a list. The
// painting and measuring benches call App() first, because Qt's fonts need the application object;
// the rasteriser does without it. Images, pens, fonts and points are made before the timed loops.
QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "drawing_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

LOGFONT Font(LONG height, const char* face) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.SetFaceName(face);
    return lf;
}

void BM_TextExtentOneCharacter(benchmark::State& state) {
    App();
    const LOGFONT lf = Font(static_cast<LONG>(state.range(0)), "宋体");
    for (auto _ : state) benchmark::DoNotOptimize(CQtTextMetrics::Instance().GetTextExtent(lf, "中"));
}
// By the sign rule of lfHeight, -12 asks for a character height and 16 for a cell height.
BENCHMARK(BM_TextExtentOneCharacter)->Arg(-12)->Arg(16);

void BM_PolylineOnImage(benchmark::State& state) {
    App();
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    CQtPainterDC dc(&image);
    CPen pen(static_cast<int>(state.range(0)), 1, RGB(0, 0, 0));
    dc.SelectObject(&pen);
    std::vector<CPoint> pts;
    // y climbs by 37 and wraps at 600: point 16 lies at 592, point 17 at 29.
    for (int i = 0; i < 200; ++i) pts.emplace_back(i * 4, (i * 37) % 600);
    for (auto _ : state) dc.Polyline(pts.data(), static_cast<int>(pts.size()));
    // The pen, declared after dc, is destroyed before it, so it is deselected first.
    dc.SelectStockObject(BLACK_PEN);
}
BENCHMARK(BM_PolylineOnImage)->Arg(PS_SOLID)->Arg(PS_DOT);

void BM_TextOutOnImage(benchmark::State& state) {
    App();
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    CQtPainterDC dc(&image);
    CFont font;
    const LOGFONT lf = Font(-12, "宋体");
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    for (auto _ : state) dc.TextOut(100, 100, "前片 M 码");
    dc.SelectStockObject(SYSTEM_FONT);
}
BENCHMARK(BM_TextOutOnImage);

}  // namespace

namespace {

void BM_RasterizeSegments(benchmark::State& state) {
    std::vector<CPoint> pts;
    for (int i = 0; i < 200; ++i) pts.emplace_back(i * 4, (i * 37) % 600);
    std::vector<SRasterPixel> pixels;
    for (auto _ : state) {
        // Clearing keeps the capacity, so later passes need not grow the list again.
        pixels.clear();
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) RasterizeLine(pts[i], pts[i + 1], CRect(0, 0, 800, 600), pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["pixels"] = static_cast<double>(pixels.size());
}
BENCHMARK(BM_RasterizeSegments);

}  // namespace
