// The camera recognition against OpenCV on the same pixels in one run: C1
// (a 4000 x 3000 JPEG 85 of a 1000 x 750 mm locating frame, two pieces,
// perspective, blur, noise, falling light) decoded once by the photo
// window's loader. Ours: the camera chain (marks, meshes, edges, tracing,
// vectorising), its outlines taken to millimetres through the locating
// correction from corner A. The peer: grey, Otsu threshold, external
// contours without approximation, approxPolyDP at 1.5 pixels, its two
// largest polygons taken to millimetres through the generator's true
// homography (which the peer is given: it locates no frame). Counters: the
// worst Hausdorff distance and area error of the two pieces against their
// known outlines (mm, %), and the vertex counts.
#include "digitize/OutlineMeasures.h"
#include "digitize/SyntheticPhoto.h"
#include "digitize/photo/OPRWnd.h"
#include "digitize/photo/PhotoConvert.h"
#include "digitize/photo/recognition/Recognition.h"
#include "platform/AppFolders.h"
#include "platform/TempDir.h"
#include "settings/Settings.h"
#include "settings/ToolSettings.h"

#include <benchmark/benchmark.h>

#include <QtGui/QGuiApplication>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace {

struct CPhotograph {
    CPhotograph() {
        static int argc = 1;
        static char name[] = "recognition_peer_bench";
        static char* argv[] = {name, nullptr};
        static QGuiApplication app(argc, argv);
        SetDefaultSettings();
        SetDataRootOverride(dir.Path(""));
        g_PhotoOption1 = 1;
        g_PhotoOption3 = g_PhotoOption4 = 4;
        g_PhotoValue1 = 1000;
        g_PhotoValue2 = 750;
        scene = synth::CameraFrame();
        SavePicture(dir.Path("c1.jpg"), synth::Render(scene), nullptr, PICTURE_JPEG, 85);
        COPRWnd wnd;
        wnd.LoadPhotoFile(dir.Path("c1.jpg"));
        picture = *wnd.m_pWorkPicture;
        // The same pixels as the peer's 8-bit BGR matrix.
        bgr = cv::Mat(picture.GetHeight(), picture.GetWidth(), CV_8UC3);
        for (int y = 0; y < picture.GetHeight(); ++y) {
            auto* row = bgr.ptr<cv::Vec3b>(y);
            for (int x = 0; x < picture.GetWidth(); ++x) {
                const COLORREF c = picture.GetPixel(x, y);
                row[x] = cv::Vec3b(GetBValue(c), GetGValue(c), GetRValue(c));
            }
        }
        // The sheet map's inverse: picture pixels to sheet millimetres.
        const synth::SheetMap m = synth::MapOf(scene);
        const double* h = m.square.h;
        const cv::Matx33d forward(h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7], h[8]);
        inverse = forward.inv();
        sheetW = m.w, sheetH = m.h;
    }
    synth::Pt ToSheet(double x, double y) const {
        const cv::Vec3d u = inverse * cv::Vec3d(x, y, 1);
        return {u[0] / u[2] * sheetW, u[1] / u[2] * sheetH};
    }
    CTempDir dir;
    synth::Scene scene;
    COPRImage picture;
    cv::Mat bgr;
    cv::Matx33d inverse;
    double sheetW = 1, sheetH = 1;
};

CPhotograph& Photo() {
    static CPhotograph p;
    return p;
}

// The worst Hausdorff distance and area error (%) of the known pieces, each
// against the nearest found polygon, and the found polygons' vertices.
void Compare(benchmark::State& state, const std::vector<synth::Poly>& found, int vertices) {
    double worstH = 0, worstArea = 0;
    for (const synth::Piece& piece : Photo().scene.pieces) {
        double best = 1e300;
        const synth::Poly* match = nullptr;
        for (const synth::Poly& f : found) {
            const double h = synth::Hausdorff(f, piece.outline);
            if (h < best) best = h, match = &f;
        }
        worstH = std::max(worstH, best);
        if (match)
            worstArea = std::max(worstArea, std::abs(synth::Area(*match) / synth::Area(piece.outline) - 1) * 100);
    }
    state.counters["hausdorff_mm"] = worstH;
    state.counters["area_error_pct"] = worstArea;
    state.counters["vertices"] = vertices;
    state.counters["pieces"] = static_cast<double>(found.size());
}

void BM_OursC1(benchmark::State& state) {
    const CPhotograph& photo = Photo();  // made before the first timed run
    std::vector<synth::Poly> found;
    int vertices = 0;
    for (auto _ : state) {
        COPRRecognition run;
        run.picture = photo.picture;
        run.ground = photo.scene.ground;
        run.camera = true;
        run.frameSettings = COPRFrameSettings::Current();
        if (!RunRecognitionChain(run)) state.SkipWithError("not recognised");
        state.PauseTiming();
        found.clear();
        vertices = 0;
        double px = 0, py = 0;
        FramePixelsPerMM(run.frame, run.frameSettings, px, py);
        for (int i = 0; i < run.outlines.GetSize(); ++i) {
            CPointListArray one;
            one.Add(run.outlines[i]);
            COPRVertexListArray v;
            PointListsToVertexLists(one, v);
            ApplyLocatingCorrection(run.frame.source, run.frame.target, v);
            synth::Poly mm;
            for (const COPRVertex& p : v[0]) mm.push_back({50 + (p.X - run.frame.a.x) / px, 50 + (p.Y - run.frame.a.y) / py});
            found.push_back(std::move(mm));
            vertices += run.outlineVertices[i].GetCount();
        }
        state.ResumeTiming();
    }
    Compare(state, found, vertices);
}
BENCHMARK(BM_OursC1)->Unit(benchmark::kMillisecond);

void BM_OpenCvC1(benchmark::State& state) {
    const CPhotograph& photo = Photo();
    std::vector<synth::Poly> found;
    int vertices = 0;
    for (auto _ : state) {
        cv::Mat grey, binary;
        cv::cvtColor(photo.bgr, grey, cv::COLOR_BGR2GRAY);
        cv::threshold(grey, binary, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
        std::vector<std::vector<cv::Point>> contours;
        cv::findContours(binary, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
        std::vector<std::vector<cv::Point>> polygons(contours.size());
        for (std::size_t i = 0; i < contours.size(); ++i) cv::approxPolyDP(contours[i], polygons[i], 1.5, true);
        state.PauseTiming();
        // The pieces are the two largest shapes (the marks are small).
        std::sort(polygons.begin(), polygons.end(), [](const auto& a, const auto& b) {
            return cv::contourArea(a) > cv::contourArea(b);
        });
        found.clear();
        vertices = 0;
        for (std::size_t i = 0; i < polygons.size() && i < 2; ++i) {
            synth::Poly mm;
            for (const cv::Point& p : polygons[i]) mm.push_back(photo.ToSheet(p.x + 0.5, p.y + 0.5));
            found.push_back(std::move(mm));
            vertices += static_cast<int>(polygons[i].size());
        }
        state.ResumeTiming();
    }
    Compare(state, found, vertices);
}
BENCHMARK(BM_OpenCvC1)->Unit(benchmark::kMillisecond);

}  // namespace
