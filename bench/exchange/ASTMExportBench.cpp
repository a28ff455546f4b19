// The AAMA/ASTM export of a 40-piece, 12-size style: wavy graded borders of
// 120 points with seam allowances, four notches, a grain line and a drill hole
// each. Timed apart: the conversion of the copy, the cut lines (every border's
// seam outline and the other geometry the writer reads, in every size), and
// the writing of the bytes (bytes per second
// given); and the whole export to a temporary file. Argument: the mode (1 the
// base size with the rule file, 2 every size as blocks). The peak resident size
// of the export (BM_ASTMExportPeak, also at 160 pieces in 48 sizes) beside the
// same export made whole in memory and written afterwards: targets 60 MiB at
// 40 x 12 and 250 MiB at 160 x 48 in mode 2.
#include "common/BenchStyleParts.h"
#include "common/PeakMemory.h"

#include "exchange/ASTMExporter.h"
#include "model/ModelSettings.h"
#include "model/file/StoredForm.h"
#include "model/elements/GLengthRecord.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GGrainLine.h"
#include "platform/MessageReporter.h"
#include "settings/Settings.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {
constexpr int kExportSizes = 12;
constexpr int kExportPieces = 40;

std::unique_ptr<CGStyle> MakeExportStyle(int pieces = kExportPieces, int sizes = kExportSizes) {
    SetDefaultSettings();
    ResetModelSettings();
    auto style = std::make_unique<CGStyle>("", "bench", "", "", "", 112, 100);
    for (int s = 0; s < sizes; ++s) style->InsertSize(s, "S" + std::to_string(s), 0, 1, "", s == sizes / 2);
    style->SetBaseSize(sizes / 2);
    for (int k = 0; k < pieces; ++k) {
        const CPoint centre(6000 + (k % 8) * 12000, 6000 + (k / 8) * 12000);
        CGBorder* border = BenchBorderPiece(style.get(), sizes, 120, 5000, centre);
        CGPattern* piece = style->GetPatternByIndex(k);
        piece->m_strName = "P" + std::to_string(k);
        CGDPPoint* corner = border->GetCtrlPointByIndex(0)->m_pPoint;
        for (int n = 0; n < 4; ++n) {
            auto* notch = new CGNotch(piece, border, corner, 3000 + 6000 * n, 1, 0);
            CNotchAttributes a;
            a.type = 1 + n % 5;
            a.depth = 500;
            a.width = 200;
            notch->SetNotchAttributes(a);
            piece->AddPrimitive(notch);
            piece->AddToSize(-1, notch);
        }
        CGDPPoint* g1 = BenchPoint(piece, sizes, centre.x, centre.y - 3000);
        CGDPPoint* g2 = BenchPoint(piece, sizes, centre.x, centre.y + 3000);
        auto* grain = new CGGrainLine(piece, g1, g2);
        piece->AddPrimitive(grain);
        piece->AddToSize(-1, grain);
        auto* hole = new CGDrillHole(piece, BenchPoint(piece, sizes, centre.x + 1000, centre.y), CGDrillAttr{});
        piece->AddPrimitive(hole);
        piece->AddToSize(-1, hole);
    }
    return style;
}

std::unique_ptr<CGStyle> CopyOf(CGStyle* style) {
    auto copy = std::make_unique<CGStyle>();
    copy->CopyFrom(style);
    return copy;
}

// A copy converted by an exporter of the benchmark's mode.
std::unique_ptr<CGStyle> ConvertedCopy(CGStyle* style, const benchmark::State& state, CASTMExporter* exporter) {
    auto copy = CopyOf(style);
    exporter->m_nMode = static_cast<int>(state.range(0));
    exporter->Convert(copy.get(), "bench.dxf");
    return copy;
}

// Every size's geometry that the writer reads: the borders' polylines and
// seam outlines (the cut lines), the notches' shapes and the pieces' bounds.
void RebuildCutLines(CGStyle* style) {
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        for (int s = 0; s < style->GetSizeCount(); ++s) {
            benchmark::DoNotOptimize(piece->GetSizeBounds(s));
            for (POSITION p = piece->GetFirstInSize(s); p;) {
                CGPPrimitive* primitive = piece->GetNextInSize(s, p);
                if (primitive->GetKind() == PK_BORDER) {
                    auto* border = static_cast<CGPCurve*>(primitive);
                    benchmark::DoNotOptimize(border->SeamPolylineRef(s).GetCount());
                    benchmark::DoNotOptimize(border->PolylineRef(s).GetCount());
                } else if (primitive->GetKind() == PK_NOTCH) {
                    CGNotchGeometryList shapes;
                    static_cast<CGNotchBase*>(primitive)->GetGeometry(s, &shapes);
                    static_cast<CGNotchBase*>(primitive)->GetCutLineGeometry(s, &shapes);
                }
            }
        }
    }
}

void BM_ASTMConvert(benchmark::State& state) {
    auto style = MakeExportStyle();
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = CopyOf(style.get());
        CASTMExporter exporter;
        exporter.m_nMode = static_cast<int>(state.range(0));
        state.ResumeTiming();
        exporter.Convert(copy.get(), "bench.dxf");
    }
}
BENCHMARK(BM_ASTMConvert)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ASTMCutLines(benchmark::State& state) {
    auto style = MakeExportStyle();
    for (auto _ : state) {
        state.PauseTiming();
        CASTMExporter exporter;
        auto copy = ConvertedCopy(style.get(), state, &exporter);
        state.ResumeTiming();
        RebuildCutLines(copy.get());
    }
}
BENCHMARK(BM_ASTMCutLines)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ASTMWrite(benchmark::State& state) {
    auto style = MakeExportStyle();
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CASTMExporter exporter;
        auto copy = ConvertedCopy(style.get(), state, &exporter);
        RebuildCutLines(copy.get());
        state.ResumeTiming();
        exporter.Write(0);
        bytes += exporter.DxfBytes().size() + exporter.RuleBytes().size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ASTMWrite)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The line writer alone: a polyline of 100000 vertices and its points.
void BM_ASTMWriterLines(benchmark::State& state) {
    std::vector<CFilePoint> points;
    for (int i = 0; i < 100000; ++i) points.push_back({i * 0.37f, -i * 0.11f});
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out;
        CASTMWriter writer(&out, false);
        writer.Polyline(84, points.data(), points.size(), true);
        for (const CFilePoint& p : points) writer.Point(2, p);
        bytes += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ASTMWriterLines)->Unit(benchmark::kMillisecond);

// The whole command after the dialogs: copy, convert, write, save.
void BM_ASTMExportWhole(benchmark::State& state) {
    auto style = MakeExportStyle();
    const std::string path = (std::filesystem::temp_directory_path() / "vl-astm-bench.dxf").string();
    for (auto _ : state) {
        auto copy = CopyOf(style.get());
        CASTMExporter exporter;
        exporter.m_nMode = static_cast<int>(state.range(0));
        exporter.Export(copy.get(), path, 0, GetMessageReporter());
    }
    // The digest of the files the last export wrote, in two 32-bit counters:
    // a change that should leave the export as it was shows the same figures.
    unsigned long long digest = 0;
    for (const std::string& written : {path, CASTMExporter::RulePath(path)}) {
        std::ifstream in(written, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        digest = digest * 1099511628211ULL ^
                 StoredDigest(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
    }
    state.counters["digest_hi"] = static_cast<double>(digest >> 32);
    state.counters["digest_lo"] = static_cast<double>(digest & 0xFFFFFFFFULL);
    std::filesystem::remove(path);
    std::filesystem::remove(CASTMExporter::RulePath(path));
}
BENCHMARK(BM_ASTMExportWhole)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The peak resident size of one export (copy, convert, write, save) with the
// style and the program already in memory (before_MB). Args: mode, pieces,
// sizes, and 1 for the export as the program makes it, its DXF bytes going to
// the file piece by piece, or 0 for the same bytes made whole in memory and
// written afterwards (the peer: what holding the output costs).
void BM_ASTMExportPeak(benchmark::State& state) {
    auto style = MakeExportStyle(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    const std::string path = (std::filesystem::temp_directory_path() / "vl-astm-peak-bench.dxf").string();
    double peak = 0, before = 0, bytes = 0;
    for (auto _ : state) {
        const CScopedPeakMemory memory;
        {
            auto copy = CopyOf(style.get());
            CASTMExporter exporter;
            exporter.m_nMode = static_cast<int>(state.range(0));
            if (state.range(3) != 0) {
                exporter.Export(copy.get(), path, 0, GetMessageReporter());
            } else {
                exporter.Prepare(copy.get(), 0, path);
                std::ofstream out(path, std::ios::binary | std::ios::trunc);
                out.write(exporter.DxfBytes().data(), static_cast<std::streamsize>(exporter.DxfBytes().size()));
            }
        }
        peak = std::max(peak, memory.PeakMB());
        before = memory.BeforeMB();
        bytes = static_cast<double>(std::filesystem::file_size(path));
    }
    state.counters["peak_rss_MB"] = peak;
    state.counters["before_MB"] = before;
    state.counters["file_MB"] = bytes / 1048576.0;
    std::filesystem::remove(path);
    std::filesystem::remove(CASTMExporter::RulePath(path));
}
// The same export of the style with a length record over two pieces'
// borders, which keeps the pieces from converting on several threads: arg 4
// 1 converts each piece as it is written, one after another (as the program
// does), 0 the whole copy first (as before). Wall time and peak resident
// size; run each alone for the peak.
void BM_ASTMExportRecordsPeak(benchmark::State& state) {
    auto style = MakeExportStyle(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    {
        auto* record = new CGLengthRecord(style.get());
        CGLengthItemList items;
        for (int k = 0; k < 2; ++k) {
            CGPPrimitive* border = nullptr;
            style->GetPatternByIndex(k)->FindInSize(style->GetBaseSizeIndex(), PK_BORDER, &border);
            auto* curve = static_cast<CGPCurve*>(border);
            items.AddTail(new CGLengthItem(record, 1, curve->GetCtrlPointByIndex(0)->m_pPoint,
                                           curve->GetCtrlPointByIndex(1)->m_pPoint));
        }
        record->SetItems(items);
        style->AddLengthRecord(record);
    }
    const std::string path = (std::filesystem::temp_directory_path() / "vl-astm-records-bench.dxf").string();
    double peak = 0, before = 0;
    for (auto _ : state) {
        const CScopedPeakMemory memory;
        {
            auto copy = CopyOf(style.get());
            CASTMExporter exporter;
            exporter.m_nMode = static_cast<int>(state.range(0));
            exporter.m_bConvertInOrder = static_cast<int>(state.range(3));
            exporter.Export(copy.get(), path, 0, GetMessageReporter());
        }
        peak = std::max(peak, memory.PeakMB());
        before = memory.BeforeMB();
    }
    state.counters["peak_rss_MB"] = peak;
    state.counters["before_MB"] = before;
    std::filesystem::remove(path);
    std::filesystem::remove(CASTMExporter::RulePath(path));
}
BENCHMARK(BM_ASTMExportRecordsPeak)
    ->Args({2, 40, 12, 0})
    ->Args({2, 40, 12, 1})
    ->Args({2, 160, 48, 0})
    ->Args({2, 160, 48, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ASTMExportPeak)
    ->Args({2, 40, 12, 0})
    ->Args({2, 40, 12, 1})
    ->Args({2, 160, 48, 0})
    ->Args({2, 160, 48, 1})
    ->Args({1, 160, 48, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
}  // namespace
