// The photo window: loading a 4000 x 3000 JPEG photograph (decode, scratch
// file, hostile BMP read, display copy), the paint at fit zoom into a
// 1600 x 900 view with two outlines of 400 vertices, and the thinning of a
// 4000 x 3000 mask of lines 6 pixels wide.
#include "digitize/SyntheticPhoto.h"
#include "digitize/photo/OPRData.h"
#include "digitize/photo/OPRImage.h"
#include "digitize/photo/OPRWnd.h"
#include "platform/AppFolders.h"
#include "platform/QtPainterDC.h"
#include "platform/TempDir.h"
#include "settings/Settings.h"

#include <benchmark/benchmark.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The camera scene of the recognition tests, drawn once for every bench.
struct CPhotoFixture {
    CPhotoFixture() {
        SetDefaultSettings();
        SetDataRootOverride(dir.Path(""));
        path = dir.Path("c1.jpg");
        SavePicture(path, synth::Render(synth::CameraFrame()), nullptr, PICTURE_JPEG, 85);
    }
    CTempDir dir;
    std::string path;
};

CPhotoFixture& Fixture() {
    static CPhotoFixture fixture;
    return fixture;
}

QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "photo_window_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

void BM_LoadPhotoFile4000x3000Jpeg(benchmark::State& state) {
    App();
    const std::string& path = Fixture().path;
    COPRWnd wnd;
    for (auto _ : state) {
        wnd.LoadPhotoFile(path);
        benchmark::DoNotOptimize(wnd.m_PictureWidth);
    }
    if (wnd.m_PictureWidth != 4000) state.SkipWithError("the photograph did not load");
}
BENCHMARK(BM_LoadPhotoFile4000x3000Jpeg)->Unit(benchmark::kMillisecond);

COPRVertexList Ellipse(double cx, double cy, double rx, double ry, int n) {
    COPRVertexList v;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * M_PI * k / n;
        COPRVertex p;
        p.x = static_cast<int>(cx + rx * std::cos(a));
        p.y = static_cast<int>(cy + ry * std::sin(a));
        p.fixed = k % 25 == 0;
        v.AddTail(p);
    }
    return v;
}

void BM_PaintAtFitZoom1600x900(benchmark::State& state) {
    App();
    COPRWnd wnd;
    wnd.LoadPhotoFile(Fixture().path);
    // Arg 0: the picture alone; 1: with the outlines and their vertex marks.
    if (state.range(0))
    for (const COPRVertexList& v : {Ellipse(1200, 1200, 600, 800, 400), Ellipse(2800, 1500, 500, 900, 400)}) {
        CPointList line;
        BuildPolyline(v, 1, line);
        wnd.m_OutlineVertices.Add(v);
        wnd.m_Outlines.Add(std::move(line));
    }
    const CSize client(1600, 900);
    wnd.SetZoom(wnd.FitZoomFor(client));
    QImage image(1600, 900, QImage::Format_RGB32);
    for (auto _ : state) {
        CQtPainterDC dc(&image);
        wnd.Draw(dc, client, 0, 0);
        benchmark::ClobberMemory();
    }
    if (wnd.m_PictureWidth != 4000) state.SkipWithError("the photograph did not load");
}
BENCHMARK(BM_PaintAtFitZoom1600x900)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ThinMask4000x3000(benchmark::State& state) {
    const int w = 4000, h = 3000;
    std::vector<std::vector<int>> rows(h, std::vector<int>(w, 0));
    std::vector<int*> mask(h);
    for (auto _ : state) {
        state.PauseTiming();
        // A grid of lines 6 pixels wide every 100 pixels, and a circle.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const double r = std::hypot(x - 2000.0, y - 1500.0);
                rows[y][x] = (x % 100 < 6 || y % 100 < 6 || std::abs(r - 1000.0) < 3) && x > 50 && y > 50 &&
                             x < w - 50 && y < h - 50;
            }
            mask[y] = rows[y].data();
        }
        state.ResumeTiming();
        ThinMask(mask.data(), w, h);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ThinMask4000x3000)->Unit(benchmark::kMillisecond);

}  // namespace
