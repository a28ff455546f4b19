// The plot command on the benchmark style: 100 pieces of 120 points with seam
// allowances in a 10 x 10 grid, 5 sizes plotted apart, HPGL_VL on a 1600 mm
// roll, written through the hand-over file into a temporary plot folder.
#include "common/BenchStyleParts.h"
#include "common/RollPlot.h"

#include "model/ModelSettings.h"
#include "model/elements/GSize.h"
#include "output/CutterDrivers.h"
#include "output/PlotCommand.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {
constexpr int kPlotSizes = 5;
constexpr int kGrid = 10;
constexpr int kSpacing = 12000;  // 120 mm between piece centres
constexpr int kRadius = 5000;

// FNV-1a over a file's bytes, 32 bits so that the counter's double holds it
// exactly: a change meant only to speed the plot must leave it unchanged.
std::uint32_t FileDigest(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::uint32_t h = 2166136261u;
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
        h ^= static_cast<unsigned char>(*it);
        h *= 16777619u;
    }
    return h;
}

std::unique_ptr<CGStyle> MakePlotStyle() {
    SetDefaultSettings();
    ResetModelSettings();
    auto style = std::make_unique<CGStyle>("", "bench", "", "", "", 112, 100);
    for (int s = 0; s < kPlotSizes; ++s) style->InsertSize(s, "S" + std::to_string(s), 0, 1, "", s == 2);
    style->SetBaseSize(2);
    for (int k = 0; k < kGrid * kGrid; ++k) {
        const CPoint centre(kSpacing / 2 + (k % kGrid) * kSpacing, kSpacing / 2 + (k / kGrid) * kSpacing);
        BenchBorderPiece(style.get(), kPlotSizes, 120, kRadius, centre);
        CPoint offset, pivot;
        double angle = 0;
        int shown = 0;
        CGPattern* piece = style->GetPatternByIndex(k);
        piece->GetPlacement(&shown, &offset, &pivot, &angle);
        piece->SetPlacement(1, offset, pivot, angle);
    }
    return style;
}

// The first argument 1 plots the seam allowance amounts as the defaults do; 0
// leaves their text layout out, which shows the job's and the driver's own
// share. The second 1 lets each page replay only the pieces on it; 0 replays
// every piece on every page, as a plot without the culling would. The third
// 1 turns the plot order optimisation on.
void BM_PlotStyleApart(benchmark::State& state) {
    auto style = MakePlotStyle();
    g_ShowSeamAmount = static_cast<int>(state.range(0));
    g_ShowPieces = 1;
    g_ShowDrafting = 0;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vl-plot-bench";
    std::filesystem::create_directories(folder);
    CPlotCommandInput in;
    in.style = style.get();
    in.chosenSizes.assign(kPlotSizes, 1);
    in.name = "bench";
    in.settings.m_strDriverName = "HPGL_VL";
    in.settings.m_nPaperWidth = 1600;
    in.settings.m_nPaperLength = -1;
    in.settings.m_strOutputFolder = folder.string() + "/";
    in.piecesBounds = [] { return CRect(0, 0, kGrid * kSpacing, kGrid * kSpacing); };
    in.cullPages = state.range(1) != 0;
    in.settings.m_nOptimiseOrder = static_cast<int>(state.range(2));
    int pages = 0;
    std::uintmax_t bytes = 0;
    std::uint32_t digest = 0;
    for (auto _ : state) {
        const CPlotCommandResult r = RunPlotCommand(in);
        if (!r.plotted) {
            state.SkipWithError(r.error.c_str());
            break;
        }
        pages = r.pages;
        bytes = std::filesystem::file_size(r.path);
        state.PauseTiming();
        digest = FileDigest(r.path);
        std::filesystem::remove(r.path);
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["digest"] = digest;
    state.counters["per_page"] = benchmark::Counter(static_cast<double>(pages) * state.iterations(),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PlotStyleApart)->ArgsProduct({{1, 0}, {1, 0}, {0, 1}})->Unit(benchmark::kMillisecond);

// VL_RS274D's shared-line removal on 200 pieces of 120 points in a 20 x 10
// grid, each sharing its sides with its neighbours (squares of 100 mm, 30
// points a side).
void BM_SharedLineRemoval(benchmark::State& state) {
    constexpr int kSide = 1000, kPerSide = 30;
    std::vector<std::unique_ptr<CCutPiece>> pieces;
    auto makePieces = [&] {
        pieces.clear();
        for (int k = 0; k < 200; ++k) {
            auto piece = std::make_unique<CCutPiece>();
            piece->number = k + 1;
            const int x0 = (k % 20) * kSide, y0 = (k / 20) * kSide;
            const CPoint corners[] = {{x0, y0}, {x0 + kSide, y0}, {x0 + kSide, y0 + kSide}, {x0, y0 + kSide}};
            CPoint last = corners[0];
            for (int side = 0; side < 4; ++side) {
                const CPoint a = corners[side], b = corners[(side + 1) % 4];
                for (int i = 0; i < kPerSide; ++i) {
                    CCutStep step;
                    step.x = a.x + (b.x - a.x) * i / kPerSide;
                    step.y = a.y + (b.y - a.y) * i / kPerSide;
                    step.kind = side == 0 && i == 0 ? CCutStep::kMove : CCutStep::kCut;
                    step.previous = last;
                    last = CPoint(step.x, step.y);
                    piece->steps.push_back(step);
                }
            }
            CCutStep close;
            close.x = x0;
            close.y = y0;
            close.kind = CCutStep::kCut;
            close.previous = last;
            piece->steps.push_back(close);
            piece->End();
            pieces.push_back(std::move(piece));
        }
    };
    for (auto _ : state) {
        state.PauseTiming();
        makePieces();
        state.ResumeTiming();
        CPlotDriver_VL_RS274D::RemoveSharedLines(pieces);
    }
}
BENCHMARK(BM_SharedLineRemoval)->Unit(benchmark::kMillisecond);

// 5,000 Chinese characters of stroke text (100 lines of 50 different ones,
// 10 mm high) through the job into HPGL_VL, order optimisation off. The first
// job reads the fonts; later ones share them.
void BM_ChineseStrokeText(benchmark::State& state) {
    std::vector<std::string> lines;
    for (int line = 0; line < 100; ++line) {
        std::string gbk;
        for (int i = 0; i < 50; ++i) {
            const int k = line * 50 + i;  // the first 5,000 of the 3,755 + 3,008 hanzi
            gbk += static_cast<char>(0xB0 + k / 94);
            gbk += static_cast<char>(0xA1 + k % 94);
        }
        lines.push_back(GbkToUtf8(gbk));
    }
    const CPlotSettings settings = RollPlotSettings("HPGL_VL");
    const CPlotRequest request = PlotRequestOf(600, 1200, "text");
    LOGFONT font{};
    font.lfHeight = -400;
    // The bytes are counted and digested, not kept: the plot file's writing is
    // not the text's cost.
    struct CCountingOutput : CPlotOutput {
        void Write(std::string_view bytes) override {
            m_nBytes += bytes.size();
            for (const char c : bytes) m_nDigest = (m_nDigest ^ static_cast<unsigned char>(c)) * 16777619u;
        }
        std::size_t m_nBytes = 0;
        std::uint32_t m_nDigest = 2166136261u;  // FNV-1a, as FileDigest
    };
    for (auto _ : state) {
        CCountingOutput out;
        CDevicePlotJob job(settings, request, &out);
        job.SetFont(font);
        job.BeginPage(1);
        for (int line = 0; line < 100; ++line) job.TextOut(400, 400 + line * 480, lines[static_cast<std::size_t>(line)]);
        job.EndPage();
        benchmark::DoNotOptimize(out.m_nBytes);
        state.counters["bytes"] = static_cast<double>(out.m_nBytes);
        state.counters["digest"] = out.m_nDigest;
    }
}
BENCHMARK(BM_ChineseStrokeText)->Unit(benchmark::kMillisecond);
}  // namespace

