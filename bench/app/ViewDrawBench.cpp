// Redraw of the design view's style: 100 pieces (40-point wavy borders with
// seam allowances, a grain line each) in 20 sizes and 500 drafting lines, all
// in a 1280 x 900 window, through OpenGL (the screen with smooth curves) and
// through the GDI path into an image. Needs an X display (xvfb-run).
#include "app/DesignView.h"
#include "app/KeptFrame.h"
#include "app/StyleDrawing.h"
#include "app/TiledFrame.h"

#include "app/AppTestSupport.h"

#include "common/BenchReopen.h"
#include "common/BenchStyleParts.h"
#include "common/GlFixture.h"
#include "common/QtTestApp.h"
#include "geometry/GLRecord.h"
#include "geometry/ViewDraw.h"
#include "model/piece/GGrainLine.h"
#include "model/ModelSettings.h"
#include "model/file/StyleFile.h"
#include "platform/HeapSettings.h"
#include "platform/QtPainterDC.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>

#include <sys/resource.h>

namespace {
// As the program sets its heap, before any thread starts.
[[maybe_unused]] const bool g_heapSet = (SetHeapForLargeDocuments(), true);
constexpr int kSizes = 20;
constexpr int kPieces = 100;
constexpr int kLines = 500;
constexpr int kWidth = 1280;
constexpr int kHeight = 900;
const CRect kClient(0, 0, kWidth - 1, kHeight - 1);

// A drafting line's middle point and the line (the 250th), and a piece's
// border (the 55th), for the local changes.
CGDPPoint* g_pDraftingPoint = nullptr;
CGDPLine* g_pDraftingLine = nullptr;
CGBorder* g_pPieceBorder = nullptr;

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
        CGDPLine* line = BenchLine(style.get(), last, mid, end);
        if (i == 250) {
            g_pDraftingPoint = mid;
            g_pDraftingLine = line;
        }
        last = end;
    }
    for (int k = 0; k < kPieces; ++k) {
        const CPoint centre(15000 + (k % 10) * 30000, 20000 + (k / 10) * 30000);
        CGBorder* border = BenchPlacedBorderPiece(style.get(), kSizes, 40, 12000, centre);
        if (k == 55) g_pPieceBorder = border;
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
// this thread while the workers draw their bands from it as it comes, joined
// into the kept frame, which is drawn, then the band. Reports the mean time a
// frame of each stage (record_ms: until the recording ends; tiles_ms: from
// there until the last band is drawn; join_ms), of each worker (tileN_ms, and its own thread's time tileN_cpu), the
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
    auto t1 = t0;
    bool drawn = false;
    {
        // As the view draws it: the bands drawn while the frame is recorded.
        const CGLRecording recording(record);
        drawn = tiled.DrawWhileRecorded(record, kWidth, kHeight, ClearColour(), rgba, [&] {
            DrawStyleInView(&style, nullptr, style.GetViewport(), kClient);
            t1 = Clock::now();
        });
    }
    if (!drawn) return false;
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
    state.counters["vertices"] = static_cast<double>(record.Vertices());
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

// The same zoom steps drawn as bands on worker threads (arguments: the
// workers, the bands each), as the view draws them: record_ms is the
// recording on this thread (the screen forms made again), tiles_ms the bands.
void BM_ZoomedViewFrameTiledOpenGL(benchmark::State& state) {
    CGStyle& style = SharedStyle();
    const CViewTransform home = style.GetViewport();
    TiledFrame(state, [&](int step) {
        style.SetViewport(CViewTransform(home.Scale() * ((step + 1) % 2 ? 1.1 : 1.0), home.Origin()));
    });
    style.SetViewport(home);
}
BENCHMARK(BM_ZoomedViewFrameTiledOpenGL)
    ->ArgsProduct({{1, 4, 8}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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

// The first frame after an open as the view draws it in bands. warm false:
// the workers start within the frame (their displays, contexts and
// framebuffers); warm true: they were started when the view was made, as the
// view starts them (ready, their first frame drawn, before the open; target
// 200 ms). Argument: the workers. buildFirst: the outlines built whole
// before the frame (as the view did), not while it is recorded. drawnBefore:
// the workers drew a frame of the style before the open (their renderer's
// memory grown to a frame of this size; not so in the view).
void FirstTiledFrameAfterOpen(benchmark::State& state, bool warm, bool buildFirst = false, bool drawnBefore = false) {
    CGStyle& source = SharedStyle();
    for (int s = 0; s < kSizes; ++s) source.GetSize(s)->SetShown(true);
    const std::vector<BYTE> saved = WriteStyleBytes(source, 1);
    CGlTestContext& gl = SharedGl();
    if (!gl.Create(kWidth, kHeight)) {
        state.SkipWithError(gl.Error());
        return;
    }
    bool drawn = true;
    std::unique_ptr<CTiledGlFrame> tiled;
    STiledStages stages;
    double build = 0, vertices = 0, read = 0;
    TimeAfterEachRead(
        state,
        [&] {
            tiled = std::make_unique<CTiledGlFrame>(static_cast<int>(state.range(0)));
            if (warm) {
                tiled->Warm(kWidth, kHeight);
                drawn = tiled->WaitUntilReady() && drawn;
                if (drawnBefore) {
                    CGLFrameRecord r;
                    CKeptGlFrame k;
                    std::vector<unsigned char> px;
                    STiledStages st;
                    DrawTiled(source, *tiled, r, k, px, st);
                    k.Release();
                }
            }
            CReadResult result;
            const auto r0 = std::chrono::steady_clock::now();
            std::unique_ptr<CGStyle> opened = ReadStyleBytes(saved, &result);
            read += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - r0).count();
            return opened;
        },
        [&](CGStyle& opened) {
            CGLFrameRecord record;
            CKeptGlFrame kept;
            std::vector<unsigned char> rgba;
            const auto t0 = std::chrono::steady_clock::now();
            if (buildFirst) BuildDrawnOutlines(&opened);
            build += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            drawn = DrawTiled(opened, *tiled, record, kept, rgba, stages) && drawn;
            vertices = static_cast<double>(record.Vertices());
            kept.Release();
        });
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["vertices"] = vertices;
    for (std::size_t i = 0; i < stages.perTile.size(); ++i)
        state.counters["tile" + std::to_string(i) + "_ms"] = stages.perTile[i] / n;
    state.counters["build_ms"] = build / n;
    // The read before the frame, not timed.
    state.counters["read_ms"] = read / n;
    state.counters["record_ms"] = stages.record / n;
    state.counters["tiles_ms"] = stages.tiles / n;
    state.counters["join_ms"] = stages.join / n;
    tiled.reset();
    if (!drawn) state.SkipWithError("no tile contexts");
}
void BM_FirstFrameAfterOpenAllSizesTiledOpenGL(benchmark::State& state) { FirstTiledFrameAfterOpen(state, false); }
BENCHMARK(BM_FirstFrameAfterOpenAllSizesTiledOpenGL)->Arg(2)->Arg(4)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_FirstFrameAfterOpenAllSizesWarmTiledOpenGL(benchmark::State& state) { FirstTiledFrameAfterOpen(state, true); }
BENCHMARK(BM_FirstFrameAfterOpenAllSizesWarmTiledOpenGL)
    ->Arg(2)
    ->Arg(4)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FirstFrameAfterOpenAllSizesWarmTiledBuiltFirstOpenGL(benchmark::State& state) {
    FirstTiledFrameAfterOpen(state, true, true);
}
BENCHMARK(BM_FirstFrameAfterOpenAllSizesWarmTiledBuiltFirstOpenGL)
    ->Arg(2)
    ->Arg(4)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FirstFrameAfterOpenAllSizesWarmDrawnTiledOpenGL(benchmark::State& state) {
    FirstTiledFrameAfterOpen(state, true, false, true);
}
BENCHMARK(BM_FirstFrameAfterOpenAllSizesWarmDrawnTiledOpenGL)
    ->Arg(2)
    ->Arg(4)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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

// ---- The design view itself: its frames through its own code ------------------------

// The view's OpenGL format, set before the application object is made.
const bool g_viewFormatSet = (SetDesignViewSurfaceFormat(), true);

// The repaint the move asked for, as the event loop runs it.
void PaintNow(CDesignView& view) {
    view.update();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// A shown design view of kWidth x kHeight on the bench style, all sizes
// shown, its first frame drawn; null (the bench skipped) without one.
struct SBenchView {
    std::unique_ptr<CShownStyleDocument> doc;
    std::unique_ptr<CDesignViewArea> area;
    CDesignView* view = nullptr;
};

SBenchView MakeBenchView(benchmark::State& state, int tiles, int margin) {
    (void)g_viewFormatSet;
    EnsureQtApplication();
    CGStyle& style = SharedStyle();
    for (int s = 0; s < kSizes; ++s) style.GetSize(s)->SetShown(1);
    SBenchView v;
    v.doc = std::make_unique<CShownStyleDocument>(&style);
    v.area = std::make_unique<CDesignViewArea>(v.doc.get());
    v.view = v.area->View();
    v.area->resize(kWidth, kHeight);
    v.area->show();
    QElapsedTimer waited;
    waited.start();
    while (!v.view->isValid() && waited.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    // The view itself kWidth x kHeight, whatever the area puts beside it.
    v.area->resize(2 * kWidth - v.view->width(), 2 * kHeight - v.view->height());
    QApplication::processEvents();
    if (!v.view->isValid() || v.view->width() != kWidth || v.view->height() != kHeight) {
        state.SkipWithError("no design view of the bench's size (is DISPLAY set? run under xvfb-run)");
        v.view = nullptr;
        return v;
    }
    v.view->SetFrameTiles(tiles);
    v.view->SetFrameMargin(margin);
    v.view->RedrawFromNothing();
    PaintNow(*v.view);
    return v;
}

// Pixels where the view's picture differs from its frame drawn from nothing there.
long DifferingFromNothing(CDesignView& view) {
    const QImage shown = view.grabFramebuffer();
    view.RedrawFromNothing();
    const QImage full = view.grabFramebuffer();
    return DifferingPixels(full, shown, 0, nullptr);
}

struct SFrameTimes {
    std::vector<double> all, drawn, kept;
    int unpainted = 0;
    void Report(benchmark::State& state) const {
        auto mean = [](const std::vector<double>& v) {
            return v.empty() ? 0.0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
        };
        std::vector<double> sorted = all;
        std::sort(sorted.begin(), sorted.end());
        state.counters["mean_ms"] = mean(all);
        state.counters["median_ms"] = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
        state.counters["drawn_ms"] = mean(drawn);
        state.counters["kept_ms"] = mean(kept);
        state.counters["drawn_frames"] = static_cast<double>(drawn.size());
        if (unpainted) state.SkipWithError("a frame was not painted");
    }
};

// One repaint of the view after `move`, timed, sorted by whether it drew the style.
template <class Move>
void TimedRepaint(CDesignView& view, Move move, SFrameTimes& times) {
    const int before = view.GetFullFrameCount();
    const auto t0 = std::chrono::steady_clock::now();
    const int paints = view.GetPaintCount();
    move();
    PaintNow(view);
    if (view.GetPaintCount() == paints) times.unpainted++;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    times.all.push_back(ms);
    (view.GetFullFrameCount() != before ? times.drawn : times.kept).push_back(ms);
}

// The timed repaints after `move`, reported with the process's time on all
// threads and `differing`; the view back at `home` afterwards.
template <class Move>
void TimedMoves(benchmark::State& state, CDesignView& view, Move move, long differing, const CViewTransform& home) {
    SFrameTimes times;
    const double cpuBefore = ProcessCpuMs();
    for (auto _ : state) TimedRepaint(view, move, times);
    times.Report(state);
    state.counters["process_cpu_ms"] = (ProcessCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
    state.counters["differing"] = static_cast<double>(differing);
    view.SetScaleAndOrigin(home.Scale(), home.Origin().x, home.Origin().y, FALSE);
}

// The view panned by one pixel a frame, on in one direction as a scroll bar's
// arrow moves it (through SetScaleAndOrigin, the pieces with it), so that
// frames crossing the anchored frame's margin are among them. Arguments: the
// tiles, the margin. Reports the mean and median frame, the frames that drew
// the style (`drawn_ms`, crossings) and those that showed the kept frame
// (`kept_ms`), and `differing`: pixels where a panned picture differs from the
// view's frame from nothing there, summed over positions inside a margin and
// just past one (taken before the timed frames).
void BM_PannedViewFrame(benchmark::State& state) {
    SBenchView v = MakeBenchView(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!v.view) return;
    CDesignView& view = *v.view;
    CGStyle& style = SharedStyle();
    const CViewTransform home = style.GetViewport();
    const int pixel = static_cast<int>(home.Scale());
    int x = home.Origin().x;
    auto pan = [&] {
        x += pixel;
        view.SetScaleAndOrigin(home.Scale(), x, home.Origin().y, FALSE);
    };
    long differing = 0;
    for (int i = 1; i <= 2 * static_cast<int>(state.range(1)) + 3; ++i) {
        pan();
        PaintNow(view);
        if (i % 37 == 0 || i == state.range(1) / 2 + 1) differing += DifferingFromNothing(view);
    }
    TimedMoves(state, view, pan, differing, home);
}
BENCHMARK(BM_PannedViewFrame)
    ->ArgsProduct({{1, 4}, {64, 128, 256}})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Without a margin every pan draws the frame anew, as before the anchor.
BENCHMARK(BM_PannedViewFrame)->ArgsProduct({{1, 4}, {0}})->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

// A full frame of the view (the kept frame dropped, as after a change of
// settings): the whole frame, anchored where the renderer draws on the CPU.
// Arguments: the tiles, the margin (0: the frame the view's size).
void BM_ChangedViewFrame(benchmark::State& state) {
    SBenchView v = MakeBenchView(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!v.view) return;
    CDesignView& view = *v.view;
    SFrameTimes times;
    for (auto _ : state) TimedRepaint(view, [&] { view.RedrawFromNothing(); }, times);
    times.Report(state);
}
BENCHMARK(BM_ChangedViewFrame)
    ->ArgsProduct({{1, 4}, {0, 64, 128, 256}})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Zoom steps of the shown view (in by a tenth about the window's centre and
// out again, as the keypad zooms), every one a whole frame at a new scale.
// Arguments: the tiles, the margin, the threads that make the pieces' screen
// forms before the frame (1: the drawing makes them, as before). Reports the
// mean and median step and
// `differing`: pixels where a zoomed picture differs from the view's frame
// from nothing there, summed over the steps before the timed ones.
void BM_ZoomedViewFrame(benchmark::State& state) {
    SBenchView v = MakeBenchView(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!v.view) return;
    SetScreenFormThreads(static_cast<unsigned>(state.range(2)));
    CDesignView& view = *v.view;
    CGStyle& style = SharedStyle();
    const CViewTransform home = style.GetViewport();
    int step = 0;
    auto zoom = [&] {
        const double scale = home.Scale() * (++step % 2 ? 1.1 : 1.0);
        const CPoint centre(kWidth / 2, kHeight / 2);
        const CPoint m = home.ScreenToModel(centre);
        view.SetScaleAndOrigin(scale, m.x - RoundClamp(centre.x * scale), m.y - RoundClamp(centre.y * scale), FALSE);
    };
    long differing = 0;
    for (int i = 0; i < 4; ++i) {
        zoom();
        PaintNow(view);
        differing += DifferingFromNothing(view);
    }
    TimedMoves(state, view, zoom, differing, home);
    SetScreenFormThreads(0);
}
BENCHMARK(BM_ZoomedViewFrame)
    ->ArgsProduct({{1, 4}, {0, CFrameAnchor::kMargin}, {4, 1}})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A frame of the view after a local change, drawn only where its record
// differs from the kept frame's: one point of a piece's border moved (its
// outline, seam outline and marks in every size), or a drafting line's middle
// point moved, back and forth by `kNudge` units. Arguments: which (0 the
// piece's point, 1 the drafting point), the tiles. Reports the mean and median
// frame, `part_frames` (frames drawn in part), `damage_px` (the mean part's
// pixels) and `differing` (pixels against the view's frame from nothing, after
// one change, taken before the timed frames).
constexpr int kNudge = 400;

void BM_LocalChangeViewFrame(benchmark::State& state) {
    SBenchView v = MakeBenchView(state, static_cast<int>(state.range(1)), CFrameAnchor::kMargin);
    if (!v.view) return;
    CDesignView& view = *v.view;
    CGStyle& style = SharedStyle();
    const bool drafting = state.range(0) == 1;
    CGDPPoint* point = drafting ? g_pDraftingPoint : g_pPieceBorder->GetCtrlPointByIndex(3)->m_pPoint;
    CGPattern* piece = g_pPieceBorder->GetPattern();
    int sign = 1;
    auto nudge = [&] {
        for (int s = 0; s < kSizes; ++s) {
            const CPoint at = point->GetPos(s);
            point->SetPos(s, at.x + sign * kNudge, at.y + sign * kNudge);
        }
        sign = -sign;
        if (drafting) {
            style.UpdateCtrlPoint(point);
            g_pDraftingLine->Invalidate();
        } else {
            piece->UpdateCtrlPoint(point);
            g_pPieceBorder->SetModified(-1);
        }
        view.InvalidateView();
    };
    nudge();
    PaintNow(view);
    const long differing = DifferingFromNothing(view);
    PaintNow(view);
    SFrameTimes times;
    int parts = 0;
    double damage = 0;
    for (auto _ : state) {
        TimedRepaint(view, nudge, times);
        if (view.GetLastFramePart() == CDesignView::kDrewPart) {
            ++parts;
            const CGLFrameRecord::STile& d = view.GetLastDamage();
            damage += static_cast<double>(d.right - d.left + 1) * (d.bottom - d.top + 1);
        }
    }
    if (sign < 0) nudge();
    times.Report(state);
    state.counters["part_frames"] = parts;
    state.counters["damage_px"] = parts ? damage / parts : 0.0;
    state.counters["differing"] = static_cast<double>(differing);
}
BENCHMARK(BM_LocalChangeViewFrame)
    ->ArgsProduct({{0, 1}, {1, 4}})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
}  // namespace
