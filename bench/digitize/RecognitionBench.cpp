// The recognition on the synthetic pictures of the tests, decoded once: the
// A4 300-dpi scans S1 (two filled pieces, PNG) and S2 (the same blurred,
// noisy and unevenly lit, JPEG 85), and the camera photograph C1 (4000 x
// 3000 JPEG 85 of a 1000 x 750 mm frame of 4 x 4 divisions, two pieces,
// perspective) and C3 (C1 grey, drawn pieces, ring marks); arg: threads (0
// every core, 1 one). Counters: the stages' shares of a run in
// milliseconds, and for C1 the process's peak memory.
#include "digitize/SyntheticPhoto.h"
#include "digitize/photo/OPRWnd.h"
#include "digitize/photo/recognition/ContourSelection.h"
#include "digitize/photo/recognition/ContourTracing.h"
#include "digitize/photo/recognition/Recognition.h"
#include "platform/AppFolders.h"
#include "platform/TempDir.h"
#include "settings/Settings.h"
#include "settings/ToolSettings.h"

#include <benchmark/benchmark.h>

#include <QtGui/QGuiApplication>

#include <chrono>

#include <sys/resource.h>

namespace {

// Times the recognition stage by stage on four pictures that one shared fixture renders, saves and
// decodes again. The first Scans() call builds them, and the benches then pick a picture by its
// index. A pass runs its stages in a fixed order, since each reads what the one before it
// produced, with a clock reading between them. The sums of those readings, divided by the number
// of passes, become the counters. The recognition benches also report an error unless the last
// pass found exactly two pieces; the ground level bench has no such check.
struct CScans {
    CScans() {
        static int argc = 1;
        static char name[] = "recognition_bench";
        static char* argv[] = {name, nullptr};
        // QGuiApplication keeps references to argc and argv, so both must live as long as it does.
        // Its construction ends before that of the fixture, so at exit it is destroyed after the
        // fixture and its pictures.
        static QGuiApplication app(argc, argv);
        SetDefaultSettings();
        SetDataRootOverride(dir.Path(""));
        synth::Scene s1 = synth::ScanTwoPieces();
        synth::Scene s2 = s1;
        s2.blur = 1.5, s2.noise = 4, s2.lightFall = 0.2;
        SavePicture(dir.Path("s1.png"), synth::Render(s1), nullptr, PICTURE_PNG, 0);
        SavePicture(dir.Path("s2.jpg"), synth::Render(s2), nullptr, PICTURE_JPEG, 85);
        const synth::Scene c1 = synth::CameraFrame();
        SavePicture(dir.Path("c1.jpg"), synth::Render(c1), nullptr, PICTURE_JPEG, 85);
        cameraGround = c1.ground;
        synth::Scene c3 = c1;
        for (synth::Piece& p : c3.pieces) p.filled = false;
        c3.lineWidth = 1.0;
        for (synth::Mark& k : c3.marks) k.innerDiameter = 9;
        const std::vector<COLORREF> greys = synth::GreyPalette();
        SavePicture(dir.Path("c3.png"), synth::ToGrey(synth::Render(c3)), &greys, PICTURE_PNG, 0);
        // The order of this list sets the indices the benches use: 0 is S1, 1 is S2, 2 is C1 and 3
        // is C3. A new name belongs at the end, or the benches would measure other pictures.
        for (const char* f : {"s1.png", "s2.jpg", "c1.jpg", "c3.png"}) {
            COPRWnd wnd;
            wnd.LoadPhotoFile(dir.Path(f));
            // The picture is stored by value because wnd ends with each turn of the loop.
            pictures.push_back(*wnd.m_pWorkPicture);
        }
        // It serves S2 as well, whose scene is a copy of S1 changed only in blur, noise and light.
        ground = s1.ground;
    }
    CTempDir dir;
    std::vector<COPRImage> pictures;
    COLORREF ground = 0;
    COLORREF cameraGround = 0;
};

// The benches call this before their timed loops, so rendering and decoding stay out of the
// measured time.
CScans& Scans() {
    static CScans scans;
    return scans;
}

void Recognise(benchmark::State& state, int which) {
    const COPRImage& picture = Scans().pictures[static_cast<std::size_t>(which)];
    double mask = 0, trace = 0, vector = 0;
    int pieces = 0;
    for (auto _ : state) {
        // A new run for each pass keeps the contours and outlines of the last one out of the count
        // of pieces. Filling it in comes before t0, so the benchmark's own time includes that work
        // but the stage counters do not.
        COPRRecognition run;
        run.picture = picture;
        run.ground = Scans().ground;
        run.threads = static_cast<int>(state.range(0));
        const auto t0 = std::chrono::steady_clock::now();
        BuildColourEdgeMask(run.picture, run.ground, nullptr, run.mask, run.threads);
        const auto t1 = std::chrono::steady_clock::now();
        // Tracing and the scan vectorising take no thread count, so the argument reaches only the
        // mask stage here.
        TraceClosedContours(run.mask, run.contours);
        const auto t2 = std::chrono::steady_clock::now();
        VectoriseScanContours(run.contours, run.settings, run.outlineVertices, run.outlines, run.lineVertices,
                              run.lines);
        const auto t3 = std::chrono::steady_clock::now();
        mask += std::chrono::duration<double, std::milli>(t1 - t0).count();
        trace += std::chrono::duration<double, std::milli>(t2 - t1).count();
        vector += std::chrono::duration<double, std::milli>(t3 - t2).count();
        pieces = run.outlineVertices.GetSize();
    }
    // A plain counter is reported as it stands, so the mean is taken by hand: 240 ms summed over 3
    // passes gives 80.
    const double n = static_cast<double>(state.iterations());
    state.counters["mask_ms"] = mask / n;
    state.counters["trace_ms"] = trace / n;
    state.counters["vectorise_ms"] = vector / n;
    state.counters["pieces"] = pieces;
    if (pieces != 2) state.SkipWithError("not the two pieces");
}

// C1 as the camera chain runs it, stage by stage.
void BM_RecogniseC1(benchmark::State& state) {
    g_PhotoOption3 = g_PhotoOption4 = 4;
    g_PhotoValue1 = 1000;
    g_PhotoValue2 = 750;
    const COPRImage& picture = Scans().pictures[2];
    double locate = 0, mask = 0, trace = 0, vector = 0;
    int pieces = 0;
    for (auto _ : state) {
        COPRRecognition run;
        run.picture = picture;
        run.ground = Scans().cameraGround;
        run.camera = true;
        run.frameSettings = COPRFrameSettings::Current();
        run.threads = static_cast<int>(state.range(0));
        const auto t0 = std::chrono::steady_clock::now();
        // This has to come first: the mask below is limited by the marks it leaves in run.frame.
        if (!LocateGridColour(run, 10, 40)) state.SkipWithError("frame not found");
        const auto t1 = std::chrono::steady_clock::now();
        // Taking the polygon falls between t1 and t2 and so counts towards mask_ms. The scans pass
        // a null pointer in its place.
        CPointList polygon = run.frame.marks;
        BuildColourEdgeMask(run.picture, run.ground, &polygon, run.mask, run.threads);
        const auto t2 = std::chrono::steady_clock::now();
        TraceContoursCamera(run.mask, run.contours);
        // Dropping the nested contours is counted in trace_ms, and it must precede the
        // vectorising, which would otherwise work on them too.
        RemoveNestedContours(run.contours);
        const auto t3 = std::chrono::steady_clock::now();
        VectoriseContoursCamera(run.contours, run.settings, run.outlineVertices, run.outlines, run.lineVertices,
                                run.lines, run.threads);
        const auto t4 = std::chrono::steady_clock::now();
        locate += std::chrono::duration<double, std::milli>(t1 - t0).count();
        mask += std::chrono::duration<double, std::milli>(t2 - t1).count();
        trace += std::chrono::duration<double, std::milli>(t3 - t2).count();
        vector += std::chrono::duration<double, std::milli>(t4 - t3).count();
        pieces = run.outlineVertices.GetSize();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["locate_ms"] = locate / n;
    state.counters["mask_ms"] = mask / n;
    state.counters["trace_ms"] = trace / n;
    state.counters["vectorise_ms"] = vector / n;
    state.counters["pieces"] = pieces;
    rusage usage{};
    // On Linux ru_maxrss is in kilobytes, so 2097152 becomes 2048 MB. It is the high-water mark of
    // the whole process, with the fixture's decoding and any earlier bench in it, so a later run
    // never shows less than an earlier one.
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (pieces != 2) state.SkipWithError("not the two pieces");
}
BENCHMARK(BM_RecogniseC1)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// C3's background mask against ground levels that follow the light, and
// (fixed_ms) against the one clicked colour as a scan's is built.
void BM_GroundLevelsC3(benchmark::State& state) {
    const COPRImage& picture = Scans().pictures[3];
    // The ground is read from the decoded picture near its corner, as a click there would give it,
    // and not from the scene. Both masks below start from this one colour.
    const COLORREF ground = picture.GetPixel(20, 20);
    const int threads = static_cast<int>(state.range(0));
    double levels = 0, mask = 0, fixed = 0;
    for (auto _ : state) {
        COPRGroundLevels estimate;
        COPRMask m;
        const auto t0 = std::chrono::steady_clock::now();
        estimate.Estimate(picture, ground, threads);
        const auto t1 = std::chrono::steady_clock::now();
        BuildBackgroundMask(picture, estimate, m, {}, 10, 50, threads);
        const auto t2 = std::chrono::steady_clock::now();
        // The other arguments match the call above, so mask_ms and fixed_ms differ by the kind of
        // ground they test against. The full price of following the light is levels_ms plus
        // mask_ms.
        BuildBackgroundMask(picture, ground, m, {}, 10, 50, threads);
        const auto t3 = std::chrono::steady_clock::now();
        levels += std::chrono::duration<double, std::milli>(t1 - t0).count();
        mask += std::chrono::duration<double, std::milli>(t2 - t1).count();
        fixed += std::chrono::duration<double, std::milli>(t3 - t2).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["levels_ms"] = levels / n;
    state.counters["mask_ms"] = mask / n;
    state.counters["fixed_ms"] = fixed / n;
}
BENCHMARK(BM_GroundLevelsC3)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RecogniseS1(benchmark::State& state) { Recognise(state, 0); }
void BM_RecogniseS2(benchmark::State& state) { Recognise(state, 1); }
BENCHMARK(BM_RecogniseS1)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecogniseS2)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
