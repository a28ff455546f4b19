// The oldest files' conversion, part of convert_bench: a file of content kind
// 2 in 10 sizes with 2,000 drafting elements (1,000 graded points and the
// 1,000 lines between them) and 30 early pieces, each an outline of 300
// graded points: ConvertOldStyle on a container read beforehand (target
// < 300 ms), the read and conversion together (target < 1 s), beside the
// open of the design file the converted style saves (the ratio). The early
// pieces are built node by node into the early block, as its reader will
// leave them: the reader does not read early pieces yet, so the read and
// conversion converts the drafting and the pieces already in the block.
#include "../../tests/legacy/OldRecordWriter.h"

#include "legacy/convert/StyleConverter.h"

#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyKinds.h"
#include "legacy/early/EarlyPiece.h"
#include "legacy/style/OldStyle.h"
#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSizes = 10;
constexpr int kBase = 4;

std::vector<BYTE> OldestFile() {
    COldFile f;
    f.version = 164;
    f.mode = 2;
    f.scale = 100;
    f.base = kBase;
    f.dimensions.clear();
    f.sizes.clear();
    for (int s = 0; s < kSizes; ++s) f.sizes.push_back({"S" + std::to_string(s), s + 1});
    f.measures = {{"Bust", std::vector<int>(kSizes, 900)}};
    for (int k = 0; k < 1000; ++k) {
        COldDraftedPointBody p;
        p.x = (k % 40) * 500;
        p.y = (k / 40) * 500;
        p.parametric = 0;
        // From 164 the stored pairs are y, x.
        for (int s = 0; s < kSizes; ++s) p.stored.push_back({p.y + 4 * (s - kBase), p.x + 6 * (s - kBase)});
        f.elements.push_back({static_cast<std::uint32_t>(k + 2), 0, 1, 1, p.Write(f.version, f.mode)});
    }
    for (int k = 0; k < 1000; ++k) {
        COldLineBody l;
        l.end1 = l.trim1 = k;
        l.end2 = l.trim2 = (k + 1) % 1000;
        f.elements.push_back({static_cast<std::uint32_t>(1002 + k), 0, 2, 0, l.Write(f.version)});
    }
    f.block.sizes.clear();
    for (int s = 0; s < kSizes; ++s) f.block.sizes.push_back({"S" + std::to_string(s), 0.0, 0.0, 0});
    return f.Write();
}

// 30 early pieces of 300 graded points (every tenth a corner) in the block.
void FillEarlyBlock() {
    g_EarlyBlock.Reset();
    for (int s = 0; s < kSizes; ++s)
        g_EarlyBlock.AddTailSize(new COldEarlySize("S" + std::to_string(s), s, 0.0, 0, 1));
    for (int p = 0; p < 30; ++p) {
        auto* piece = new COldEarlyPiece();
        piece->text1 = "P" + std::to_string(p);
        COldEarlyCurve* outline = NewEarlyCurve(0);
        for (int k = 0; k < 300; ++k) {
            const double a = 2.0 * 3.14159265358979 * k / 300.0;
            const int x = 20000 * p + static_cast<int>(8000 * std::cos(a));
            const int y = static_cast<int>(12000 * std::sin(a));
            for (int s = 0; s < kSizes; ++s)
                outline->NewTail(x + 20 * s, y + 30 * s, s == 0 ? (k % 10 == 0 ? kOldGradedCorner : kOldGradedSmooth)
                                                             : kOldSizeCopy,
                                 0);
        }
        piece->AddCurve(outline);
        g_EarlyBlock.AddTailPiece(piece);
    }
}

std::unique_ptr<CGStyle> NewStyle() {
    return std::make_unique<CGStyle>("", "", "", "", "", CGStyle::kCurrentVersion, CGStyle::kDefaultUnitsPerMM);
}

std::unique_ptr<COldStyle> ReadOldest(const std::vector<BYTE>& bytes) {
    auto old = std::make_unique<COldStyle>("", "", "", "", "", g_SystemDisplayFont, 162, 1, 100);
    COldStyleGuard guard(old.get());
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    int kind = 0;
    old->Read(ar, kind, nullptr);
    return old;
}

// The open's steps after the read: the conversion at the drafting's top-left.
std::unique_ptr<CGStyle> ConvertOldest(COldStyle& old) {
    COldStyleGuard guard(&old);
    auto style = NewStyle();
    const CRect r = old.GetBounds(old.GetBaseSizeIndex());
    CStyleConverter converter(style.get(), nullptr);
    if (!converter.ConvertOldStyle(&old, 2, -r.left, -r.top, 0)) return nullptr;
    style->CleanUpAfterLoad();
    return style;
}

void BM_ConvertOldestWorkedOut(benchmark::State& state) {
    SetDefaultSettings();
    const std::vector<BYTE> bytes = OldestFile();
    auto old = ReadOldest(bytes);
    FillEarlyBlock();
    for (auto _ : state) {
        auto style = ConvertOldest(*old);
        if (!style) {
            state.SkipWithError("refused");
            break;
        }
        state.PauseTiming();
        state.counters["pieces"] = style->GetPatternCount();
        state.counters["drafting"] = style->GetCtrlPointCount();
        style.reset();
        state.ResumeTiming();
    }
    g_EarlyBlock.Reset();
}
BENCHMARK(BM_ConvertOldestWorkedOut)->Unit(benchmark::kMillisecond);

void BM_ReadAndConvertOldest(benchmark::State& state) {
    SetDefaultSettings();
    const std::vector<BYTE> bytes = OldestFile();
    FillEarlyBlock();
    for (auto _ : state) {
        auto old = ReadOldest(bytes);
        benchmark::DoNotOptimize(ConvertOldest(*old));
        state.PauseTiming();
        old.reset();
        state.ResumeTiming();
    }
    g_EarlyBlock.Reset();
}
BENCHMARK(BM_ReadAndConvertOldest)->Unit(benchmark::kMillisecond);

void BM_OpenTheSavedOldestDesignFile(benchmark::State& state) {
    SetDefaultSettings();
    auto old = ReadOldest(OldestFile());
    FillEarlyBlock();
    auto style = ConvertOldest(*old);
    g_EarlyBlock.Reset();
    const std::vector<BYTE> saved = WriteStyleBytes(*style, 0);
    for (auto _ : state) {
        CReadResult result;
        benchmark::DoNotOptimize(ReadStyleBytes(saved, &result));
    }
}
BENCHMARK(BM_OpenTheSavedOldestDesignFile)->Unit(benchmark::kMillisecond);

}  // namespace
