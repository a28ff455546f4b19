// Redraw of the design view's style: 100 pieces (40-point wavy borders with
// seam allowances, a grain line each) in 20 sizes and 500 drafting lines, all
// in a 1280 x 900 window, through OpenGL (the screen with smooth curves) and
// through the GDI path into an image. Needs an X display (xvfb-run).
#include "app/KeptFrame.h"
#include "app/StyleDrawing.h"
#include "app/TiledFrame.h"

#include "common/BenchReopen.h"
#include "common/BenchStyleParts.h"
#include "common/GlFixture.h"
#include "common/QtTestApp.h"
#include "geometry/GLRecord.h"
#include "geometry/ViewDraw.h"
#include "model/piece/GGrainLine.h"
#include "model/ModelSettings.h"
#include "model/file/StyleFile.h"
#include "platform/QtPainterDC.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include <sys/resource.h>

namespace {
constexpr int kSizes = 20;
constexpr int kPieces = 100;
constexpr int kLines = 500;
constexpr int kWidth = 1280;
constexpr int kHeight = 900;
const CRect kClient(0, 0, kWidth - 1, kHeight - 1);

std::unique_ptr<CGStyle> MakeStyle() {
    SetDefaultSettings();
    ResetModelSettings();
    // The view records its client area; texts are clipped to it.
    g_ViewClientRect = kClient;
    auto style = std::make_unique<CGStyle>("", "bench", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int s = 0; s < kSizes; ++s)
        style->InsertSize(s, "S" + std::to_string(s), RGB(12 * s, 255 - 12 * s, 40), 1, "", 0);
    style->SetBaseSize(kSizes / 2);
    // Drafting lines along the top, pieces in a 10 x 10 grid below, 30 cm apart.
    CGDPPoint* last = BenchPoint(style.get(), kSizes, 0, 0);
    for (int i = 0; i < kLines; ++i) {
        CGDPPoint* mid = BenchPoint(style.get(), kSizes, i * 600 + 300, 700);
        CGDPPoint* end = BenchPoint(style.get(), kSizes, i * 600 + 600, (i % 7) * 100);
        BenchLine(style.get(), last, mid, end);
        last = end;
    }
    for (int k = 0; k < kPieces; ++k) {
        const CPoint centre(15000 + (k % 10) * 30000, 20000 + (k / 10) * 30000);
        CGBorder* border = BenchBorderPiece(style.get(), kSizes, 40, 12000, centre);
        CGPattern* piece = border->GetPattern();
        CGDPPoint* a = BenchPoint(piece, kSizes, centre.x - 6000, centre.y);
        CGDPPoint* b = BenchPoint(piece, kSizes, centre.x + 6000, centre.y);
        auto* grain = new CGGrainLine(piece, a, b);
        piece->AddPrimitive(grain);
        piece->AddToSize(-1, grain);
        piece->SetPlacement(1, CPoint(0, 0), CPoint(0, 0), 0.0);
    }
    // The whole style in the window: 300,000 x 310,000 units at 250 units a pixel.
    style->SetViewport(CViewTransform(250.0, CPoint(-10000, -5000)));
    return style;
}

CGStyle& SharedStyle() {
    static std::unique_ptr<CGStyle> style = MakeStyle();
    return *style;
}

// Kept to the end of the process: Qt's statics go before function statics.
CGlTestContext& SharedGl() {
    static CGlTestContext* gl = new CGlTestContext;
    return *gl;
}

// The process's time on every thread, the renderer's own threads included.
double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void DrawGl(CGlTestContext& gl, CGStyle& style) {
    gl.Clear(g_ViewBackColor);
    DrawStyleInView(&style, nullptr, style.GetViewport(), kClient);
    glFinish();
}

// One frame as the view draws it with smooth curves: clear, the style, finish.
void RedrawOpenGL(benchmark::State& state, bool allSizes) {
    CGStyle& style = SharedStyle();
    for (int s = 0; s < kSizes; ++s) style.GetSize(s)->SetShown(allSizes || s == style.GetBaseSizeIndex());
    CGlTestContext& gl = SharedGl();
    if (!gl.Create(kWidth, kHeight)) {
        state.SkipWithError(gl.Error());
        return;
    }
    DrawGl(gl, style);  // the first frame builds the caches
    for (auto _ : state) DrawGl(gl, style);
}

void BM_RedrawAllSizesOpenGL(benchmark::State& state) { RedrawOpenGL(state, true); }
BENCHMARK(BM_RedrawAllSizesOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RedrawBaseSizeOpenGL(benchmark::State& state) { RedrawOpenGL(state, false); }
BENCHMARK(BM_RedrawBaseSizeOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();

// A repaint where only a tool's rubber band moved: the kept frame of all sizes
// drawn again, then the band at its new place (dc null: through OpenGL).
void DrawBand(CDC* dc, int step) {
    const CViewTransform view(1.0, CPoint(0, 0));
    CPointList band;
    const int x = 200 + step % 800, y = 150 + step % 600;
    for (const CPoint& p : {CPoint(100, 100), CPoint(x, 100), CPoint(x, y), CPoint(100, y), CPoint(100, 100)})
        band.AddTail(p);
    DrawPointList(dc, band, 1, 1.0f, RGB(200, 0, 200), view);
}

// The context with every size drawn once (the caches built); null when none can be made.
CGlTestContext* AllSizesDrawnOnce(benchmark::State& state) {
    CGStyle& style = SharedStyle();
    for (int s = 0; s < kSizes; ++s) style.GetSize(s)->SetShown(1);
    CGlTestContext& gl = SharedGl();
    if (!gl.Create(kWidth, kHeight)) {
        state.SkipWithError(gl.Error());
        return nullptr;
    }
    DrawGl(gl, style);
    return &gl;
}

void BM_KeptFrameWithBandOpenGL(benchmark::State& state) {
    CGStyle& style = SharedStyle();
    CGlTestContext* gl = AllSizesDrawnOnce(state);
    if (!gl) return;
    CKeptGlFrame kept;
    const CKeptFrameKey key = MakeKeptFrameKey(&style, style.GetViewport(), kWidth, kHeight, nullptr, {});
    kept.Capture(key, kWidth, kHeight);
    int step = 0;
    for (auto _ : state) {
        // The key is made and compared every repaint, as the view does.
        if (!kept.IsValidFor(MakeKeptFrameKey(&style, style.GetViewport(), kWidth, kHeight, nullptr, {}))) {
            state.SkipWithError("the kept frame's key changed");
            break;
        }
        kept.Draw();
        DrawBand(nullptr, step++);
        glFinish();
    }
    kept.Release();
}
BENCHMARK(BM_KeptFrameWithBandOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame where something changed: the full redraw, its capture and the band.
void BM_ChangedFrameWithBandOpenGL(benchmark::State& state) {
    CGStyle& style = SharedStyle();
    CGlTestContext* gl = AllSizesDrawnOnce(state);
    if (!gl) return;
    CKeptGlFrame kept;
    int step = 0;
    const double cpuBefore = ProcessCpuMs();
    for (auto _ : state) {
        gl->Clear(g_ViewBackColor);
        DrawStyleInView(&style, nullptr, style.GetViewport(), kClient);
        kept.Capture(MakeKeptFrameKey(&style, style.GetViewport(), kWidth, kHeight, nullptr, {}), kWidth, kHeight);
        DrawBand(nullptr, step++);
        glFinish();
    }
    state.counters["process_cpu_ms"] = (ProcessCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
    kept.Release();
}
BENCHMARK(BM_ChangedFrameWithBandOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frame drawn as screen tiles on the workers' contexts (arguments: the
// workers, the bands a worker), as the view draws a full frame: recorded on
// this thread, drawn as bands, joined into the kept frame, which is drawn, then
// the band. Reports the mean time a frame of each stage (record_ms, tiles_ms,
// join_ms), of each worker (tileN_ms, and its own thread's time tileN_cpu), the
// time of every thread of the process (process_cpu_ms), and the pixels where
// the joined frame differs from the frame drawn in this context (`differing`,
// taken before the timed frames).
long DifferingPixels(const QImage& was, const QImage& now, int dx, long* within2);

struct STiledStages {
    double record = 0, tiles = 0, join = 0;
    std::vector<double> perTile, cpuPerTile;
};

std::array<float, 4> ClearColour() {
    return {GetRValue(g_ViewBackColor) / 255.0f, GetGValue(g_ViewBackColor) / 255.0f,
            GetBValue(g_ViewBackColor) / 255.0f, 1.0f};
}

bool DrawTiled(CGStyle& style, CTiledGlFrame& tiled, CGLFrameRecord& record, CKeptGlFrame& kept,
               std::vector<unsigned char>& rgba, STiledStages& stages) {
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    const auto t0 = Clock::now();
    {
        const CGLRecording recording(record);
        DrawStyleInView(&style, nullptr, style.GetViewport(), kClient);
    }
    const auto t1 = Clock::now();
    if (!tiled.Draw(record, kWidth, kHeight, ClearColour(), rgba)) return false;
    const auto t2 = Clock::now();
    kept.CaptureImage(MakeKeptFrameKey(&style, style.GetViewport(), kWidth, kHeight, nullptr, {}), kWidth, kHeight,
                      rgba.data());
    kept.Draw();
    glFinish();
    const auto t3 = Clock::now();
    stages.record += ms(t1 - t0);
    stages.tiles += ms(t2 - t1);
    stages.join += ms(t3 - t2);
    stages.perTile.resize(tiled.MsPerTile().size());
    stages.cpuPerTile.resize(tiled.MsPerTile().size());
    for (std::size_t i = 0; i < stages.perTile.size(); ++i) {
        stages.perTile[i] += tiled.MsPerTile()[i];
        stages.cpuPerTile[i] += tiled.CpuMsPerTile()[i];
    }
    return true;
}

// A frame drawn as tiles, after `move` (called before each frame).
template <class Move>
void TiledFrame(benchmark::State& state, Move move) {
    CGStyle& style = SharedStyle();
    CGlTestContext* gl = AllSizesDrawnOnce(state);
    if (!gl) return;
    CTiledGlFrame tiled(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    CGLFrameRecord record;
    CKeptGlFrame kept;
    std::vector<unsigned char> rgba;
    STiledStages stages;
    DrawGl(*gl, style);
    const QImage direct = gl->ReadPixels();
    gl->Clear(RGB(0, 0, 0));
    if (!DrawTiled(style, tiled, record, kept, rgba, stages)) {
        state.SkipWithError("no tile contexts");
        return;
    }
    state.counters["differing"] = static_cast<double>(DifferingPixels(direct, gl->ReadPixels(), 0, nullptr));
    stages = STiledStages();
    int step = 0;
    const double cpuBefore = ProcessCpuMs();
    for (auto _ : state) {
        move(step);
        DrawTiled(style, tiled, record, kept, rgba, stages);
        DrawBand(nullptr, step++);
        glFinish();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["process_cpu_ms"] = (ProcessCpuMs() - cpuBefore) / n;
    state.counters["record_ms"] = stages.record / n;
    state.counters["tiles_ms"] = stages.tiles / n;
    state.counters["join_ms"] = stages.join / n;
    for (std::size_t i = 0; i < stages.perTile.size(); ++i)
        state.counters["tile" + std::to_string(i) + "_ms"] = stages.perTile[i] / n;
    for (std::size_t i = 0; i < stages.cpuPerTile.size(); ++i)
        state.counters["tile" + std::to_string(i) + "_cpu"] = stages.cpuPerTile[i] / n;
    state.counters["primitives"] = static_cast<double>(record.Primitives());
    std::size_t drawn = 0;
    for (std::size_t d : tiled.DrawnPerTile()) drawn += d;
    state.counters["drawn_in_tiles"] = static_cast<double>(drawn);
    kept.Release();
}

// The view's origin moved across to x, the pieces with it as the view moves them.
void MoveViewAcrossTo(CGStyle& style, int x) {
    const CViewTransform view = style.GetViewport();
    const CPoint o = view.Origin();
    style.SetViewport(CViewTransform(view.Scale(), CPoint(x, o.y)));
    style.ShiftPiecePlacements(x - o.x, 0);
}

// A frame after the view moved by a pixel, the pieces with it as the view
// moves them: the screen forms made for the last origin serve, moved.
void BM_MovedViewFrameOpenGL(benchmark::State& state) {
    CGStyle& style = SharedStyle();
    CGlTestContext* gl = AllSizesDrawnOnce(state);
    if (!gl) return;
    const CViewTransform home = style.GetViewport();
    const int pixel = static_cast<int>(home.Scale());
    int step = 0;
    for (auto _ : state) {
        MoveViewAcrossTo(style, home.Origin().x + (++step % 2) * pixel);
        DrawGl(*gl, style);
    }
    MoveViewAcrossTo(style, home.Origin().x);
}
BENCHMARK(BM_MovedViewFrameOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChangedFrameTiledOpenGL(benchmark::State& state) {
    TiledFrame(state, [](int) {});
}
BENCHMARK(BM_ChangedFrameTiledOpenGL)
    ->ArgsProduct({{1, 2, 3, 4, 5, 6, 8}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_MovedViewFrameTiledOpenGL(benchmark::State& state) {
    CGStyle& style = SharedStyle();
    const CViewTransform home = style.GetViewport();
    const int pixel = static_cast<int>(home.Scale());
    TiledFrame(state, [&](int step) { MoveViewAcrossTo(style, home.Origin().x + ((step + 1) % 2) * pixel); });
    MoveViewAcrossTo(style, home.Origin().x);
}
BENCHMARK(BM_MovedViewFrameTiledOpenGL)
    ->ArgsProduct({{1, 2, 3, 4, 5, 6, 8}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Whether a pan could show the kept frame moved by the pixels the view moved.
// After a few frames to settle, a frame, the frame one pixel further (the
// pieces with the view) and the first frame again: reports the pixels where the
// moved frame differs from the first moved by that pixel (`moved`, and how
// many of them by at most two levels in every channel: `moved_within_2`), and
// the pixels where the first frame drawn again differs from itself
// (`repeated`). The time is of no interest.
long DifferingPixels(const QImage& was, const QImage& now, int dx, long* within2) {
    long differing = 0;
    if (within2) *within2 = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (x + dx < 0 || x + dx >= kWidth) continue;
            const QRgb a = was.pixel(x + dx, y), b = now.pixel(x, y);
            if (a == b) continue;
            ++differing;
            if (within2)
                *within2 += std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
                            std::abs(qBlue(a) - qBlue(b)) <= 2;
        }
    return differing;
}

void BM_MovedKeptFramePixelsOpenGL(benchmark::State& state) {
    CGStyle& style = SharedStyle();
    CGlTestContext* gl = AllSizesDrawnOnce(state);
    if (!gl) return;
    const CViewTransform home = style.GetViewport();
    const int pixel = static_cast<int>(home.Scale());
    long moved = 0, within2 = 0, repeated = 0;
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i) DrawGl(*gl, style);
        const QImage first = gl->ReadPixels();
        MoveViewAcrossTo(style, home.Origin().x + pixel);
        DrawGl(*gl, style);
        const QImage after = gl->ReadPixels();
        MoveViewAcrossTo(style, home.Origin().x);
        DrawGl(*gl, style);
        const QImage again = gl->ReadPixels();
        // The picture moved one pixel to the left: column x now shows what x + 1 showed.
        moved = DifferingPixels(first, after, 1, &within2);
        repeated = DifferingPixels(first, again, 0, nullptr);
    }
    state.counters["moved"] = static_cast<double>(moved);
    state.counters["moved_within_2"] = static_cast<double>(within2);
    state.counters["repeated"] = static_cast<double>(repeated);
}
BENCHMARK(BM_MovedKeptFramePixelsOpenGL)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame after a zoom step about the origin (in and out by a tenth in turn):
// every screen form is made again at the new scale, with its strips.
void BM_ZoomedViewFrameOpenGL(benchmark::State& state) {
    CGStyle& style = SharedStyle();
    CGlTestContext* gl = AllSizesDrawnOnce(state);
    if (!gl) return;
    const CViewTransform home = style.GetViewport();
    int step = 0;
    for (auto _ : state) {
        style.SetViewport(CViewTransform(home.Scale() * (++step % 2 ? 1.1 : 1.0), home.Origin()));
        DrawGl(*gl, style);
    }
    style.SetViewport(home);
}
BENCHMARK(BM_ZoomedViewFrameOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first frame after opening the style, saved with every size shown (or
// the base size alone): the read leaves every outline to build, and the frame
// builds what it draws. The read itself is not timed.
// buildOnly: the outlines the frame would build, and no frame.
void FirstFrameAfterOpen(benchmark::State& state, bool allSizes, bool buildOnly = false) {
    CGStyle& source = SharedStyle();
    for (int s = 0; s < kSizes; ++s) source.GetSize(s)->SetShown(allSizes || s == source.GetBaseSizeIndex());
    const std::vector<BYTE> saved = WriteStyleBytes(source, 1);
    CGlTestContext& gl = SharedGl();
    if (!gl.Create(kWidth, kHeight)) {
        state.SkipWithError(gl.Error());
        return;
    }
    TimeAfterEachOpen(state, saved, [&](CGStyle& opened) {
        if (buildOnly) BuildDrawnOutlines(&opened);
        else DrawGl(gl, opened);
    });
}

// The first frame after an open as the view draws it in bands: the workers
// start within the frame (their displays, contexts and framebuffers), as on
// the program's first frame. Argument: the workers.
void BM_FirstFrameAfterOpenAllSizesTiledOpenGL(benchmark::State& state) {
    CGStyle& source = SharedStyle();
    for (int s = 0; s < kSizes; ++s) source.GetSize(s)->SetShown(true);
    const std::vector<BYTE> saved = WriteStyleBytes(source, 1);
    CGlTestContext& gl = SharedGl();
    if (!gl.Create(kWidth, kHeight)) {
        state.SkipWithError(gl.Error());
        return;
    }
    bool drawn = true;
    TimeAfterEachOpen(state, saved, [&](CGStyle& opened) {
        CTiledGlFrame tiled(static_cast<int>(state.range(0)));
        CGLFrameRecord record;
        CKeptGlFrame kept;
        std::vector<unsigned char> rgba;
        STiledStages stages;
        drawn = DrawTiled(opened, tiled, record, kept, rgba, stages) && drawn;
        kept.Release();
    });
    if (!drawn) state.SkipWithError("no tile contexts");
}
BENCHMARK(BM_FirstFrameAfterOpenAllSizesTiledOpenGL)->Arg(2)->Arg(4)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstFrameAfterOpenAllSizesOpenGL(benchmark::State& state) { FirstFrameAfterOpen(state, true); }
BENCHMARK(BM_FirstFrameAfterOpenAllSizesOpenGL)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstFrameAfterOpenBaseSizeOpenGL(benchmark::State& state) { FirstFrameAfterOpen(state, false); }
BENCHMARK(BM_FirstFrameAfterOpenBaseSizeOpenGL)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstFrameAfterOpenAllSizesBuildOnly(benchmark::State& state) { FirstFrameAfterOpen(state, true, true); }
BENCHMARK(BM_FirstFrameAfterOpenAllSizesBuildOnly)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The screen without smooth curves: the same frame into the back-buffer image.
void DrawGdiFrame(CGStyle& style, QImage& image) {
    image.fill(Qt::white);
    CQtPainterDC dc(&image);
    DrawStyleInView(&style, &dc, style.GetViewport(), kClient);
    dc.End();
}

void BM_RedrawAllSizesGdi(benchmark::State& state) {
    CGStyle& style = SharedStyle();
    for (int s = 0; s < kSizes; ++s) style.GetSize(s)->SetShown(1);
    EnsureQtApplication();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    DrawGdiFrame(style, image);  // the first frame builds the caches, as for OpenGL
    for (auto _ : state) DrawGdiFrame(style, image);
}
BENCHMARK(BM_RedrawAllSizesGdi)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame where something changed on the screen without smooth curves: the
// full redraw into the back buffer, its copy kept, then the band on top.
void BM_ChangedFrameWithBandGdi(benchmark::State& state) {
    CGStyle& style = SharedStyle();
    for (int s = 0; s < kSizes; ++s) style.GetSize(s)->SetShown(1);
    EnsureQtApplication();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    DrawGdiFrame(style, image);
    CKeptImageFrame kept;
    int step = 0;
    for (auto _ : state) {
        DrawGdiFrame(style, image);
        kept.Capture(MakeKeptFrameKey(&style, style.GetViewport(), kWidth, kHeight, nullptr, {}), image);
        CQtPainterDC dc(&image);
        DrawBand(&dc, step++);
        dc.End();
    }
}
BENCHMARK(BM_ChangedFrameWithBandGdi)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
