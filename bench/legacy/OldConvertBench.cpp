// The oldest files' conversion, part of convert_bench: a file of content kind
// 2 in 10 sizes with 2,000 drafting elements (1,000 graded points and the
// 1,000 lines between them) and 30 early pieces, each an outline of 300
// graded points with 20 notches, 2 V-darts and 2 pleats on it:
// ConvertOldStyle on a container read beforehand (target < 300 ms), the read
// and conversion together (target < 1 s), beside the open of the design file
// the converted style saves (the ratio). The early pieces are written
// record by record into the file's early block, which the read fills
// g_EarlyBlock from.
#include "../../tests/legacy/OldRecordWriter.h"

#include "legacy/convert/StyleConverter.h"

#include "legacy/OldCurveNode.h"
#include "legacy/early/EarlyBlock.h"
#include "legacy/style/OldStyle.h"
#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"
#include "model/piece/GPattern.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSizes = 10;
constexpr int kBase = 4;

// Outline point k of piece p in size s.
CPoint OutlineAt(int p, int k, int s) {
    const double a = 2.0 * 3.14159265358979 * k / 300.0;
    return CPoint(20000 * p + static_cast<int>(8000 * std::cos(a)) + 20 * s, static_cast<int>(12000 * std::sin(a)) + 30 * s);
}

// A point's run: its own node of the kind word and a copy for every further size.
void AddRun(COldEarlyCurveRecord& c, int word, const std::function<CPoint(int)>& at) {
    for (int s = 0; s < kSizes; ++s) c.nodes.push_back({s == 0 ? word : kOldSizeCopy, at(s).x, at(s).y, 0, 0});
}

// 30 early pieces of 300 graded points (every tenth a corner), each with 20
// notches (placed three ways), 2 V-darts and 2 pleats on the outline's points.
std::vector<COldEarlyPieceRecord> EarlyPieces() {
    std::vector<COldEarlyPieceRecord> pieces(30);
    for (int p = 0; p < 30; ++p) {
        COldEarlyPieceRecord& piece = pieces[static_cast<std::size_t>(p)];
        piece.texts[0] = "P" + std::to_string(p);
        COldEarlyCurveRecord outline;
        for (int k = 0; k < 300; ++k)
            AddRun(outline, k % 10 == 0 ? kOldGradedCorner : kOldGradedSmooth, [&](int s) { return OutlineAt(p, k, s); });
        piece.curves.push_back(outline);
        COldEarlyCurveRecord notches;
        notches.kind = 13;
        for (int j = 0; j < 20; ++j) {
            const int k = 15 * j + 5;
            static constexpr int kModes[] = {0, 0x100, 0x200};
            AddRun(notches, kModes[j % 3], [&](int s) { return OutlineAt(p, k, s); });
            AddRun(notches, 0, [&](int s) { return OutlineAt(p, k, s) + CPoint(0, 300); });
            notches.nodes.push_back({102, 400, 150, 0, 0});
            const CPoint corner = OutlineAt(p, k / 10 * 10, 0);
            notches.nodes.push_back({105, corner.x, corner.y, 0, 0});
        }
        piece.curves.push_back(notches);
        for (int k : {50, 200}) {
            COldEarlyCurveRecord dart;
            dart.kind = 6;
            AddRun(dart, 0, [&](int s) { return OutlineAt(p, k, s); });
            // The apex three quarters of the way from the centre to the mouth.
            AddRun(dart, 5, [&](int s) {
                const CPoint a = OutlineAt(p, k, s), b = OutlineAt(p, k + 4, s);
                return CPoint(20000 * p + ((a.x + b.x) / 2 - 20000 * p) * 3 / 4, (a.y + b.y) / 2 * 3 / 4);
            });
            AddRun(dart, 0, [&](int s) { return OutlineAt(p, k + 4, s); });
            dart.nodes.push_back({128, 2000, 0, 0, 0});
            piece.curves.push_back(dart);
        }
        for (int k : {100, 250}) {
            COldEarlyCurveRecord pleat;
            pleat.kind = 7;
            const int words[] = {0, 1, 3, 1};
            for (int e = 0; e < 4; ++e) AddRun(pleat, words[e], [&](int s) { return OutlineAt(p, k + 2 * e, s); });
            piece.curves.push_back(pleat);
        }
    }
    return pieces;
}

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
    SetEarlyPieces(f, EarlyPieces());
    return f.Write();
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

// The notches, darts and pleats the conversion made.
int DetailsOf(const CGStyle& style) {
    int count = 0;
    for (POSITION pos = style.GetFirstPatternPosition(); pos;) {
        const CGPattern* piece = style.GetNextPattern(pos);
        for (POSITION at = piece->GetFirstPrimitivePosition(); at;) {
            const int kind = piece->GetNextPrimitive(at)->GetKind();
            count += kind == PK_NOTCH || kind == PK_DART || kind == PK_PLEAT;
        }
    }
    return count;
}

void BM_ConvertOldestWorkedOut(benchmark::State& state) {
    SetDefaultSettings();
    const std::vector<BYTE> bytes = OldestFile();
    auto old = ReadOldest(bytes);
    for (auto _ : state) {
        auto style = ConvertOldest(*old);
        if (!style) {
            state.SkipWithError("refused");
            break;
        }
        state.PauseTiming();
        state.counters["pieces"] = style->GetPatternCount();
        state.counters["drafting"] = style->GetCtrlPointCount();
        state.counters["details"] = DetailsOf(*style);
        style.reset();
        state.ResumeTiming();
    }
    g_EarlyBlock.Reset();
}
BENCHMARK(BM_ConvertOldestWorkedOut)->Unit(benchmark::kMillisecond);

void BM_ReadAndConvertOldest(benchmark::State& state) {
    SetDefaultSettings();
    const std::vector<BYTE> bytes = OldestFile();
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
