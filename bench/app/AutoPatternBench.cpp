// The automatic pattern making dialog without its window, on the template
// benches' 5,000-point template given 40 measurements, with a style of 20
// sizes (12 of them the template's by name): a slider step (the cell
// written and the preview worked out at its size; target under 30 ms); a
// rule library of 100 sizes x 200 rules applied to the table (under 5 ms);
// and OK with the style's sizes brought in line and the template re-based
// (under 200 ms).
#include "../common/ChainTemplate.h"
#include "sizes/SrlWriter.h"

#include "data/ui/AutoPatternDlg.h"
#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "platform/RecordingReporter.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"
#include "template/TplSettings.h"
#include "template/TplStyle.h"
#include "template/points/TplPoint.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kMeasures = 40;
constexpr int kStyleSizes = 20;

class CBenchDocument : public CModelDocument {
public:
    void PushUndo() override {}
    CGStyle* GetStyle() const override { return style; }
    CGStyle* style = nullptr;
};

void Write(const std::filesystem::path& path, const std::vector<BYTE>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The template, a rule library and a style, written once into a folder of
// this process; the folder goes when the program ends.
struct CBenchFiles {
    CBenchFiles() {
        SetDefaultSettings();
        SetTemplateDefaults();
        g_LengthUnit = 3;
        g_LengthPrecision = 10;
        folder = std::filesystem::temp_directory_path() / ("auto_pattern_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        CTksFile tks = ChainTemplateFile();
        for (int m = 1; m < kMeasures; ++m) {
            std::vector<int> values;
            for (int s = 0; s < 12; ++s) values.push_back(30000 + 100 * m + 500 * s);
            tks.measures.push_back({"M" + std::to_string(m), values});
        }
        Write(folder / "chain.tks", tks.Bytes());
        CSrlFile srl;
        for (int s = 0; s < 100; ++s) srl.sizes.push_back("S" + std::to_string(s));
        srl.rules.push_back("Bust");
        for (int r = 1; r < 200; ++r) srl.rules.push_back("M" + std::to_string(r));
        for (int s = 0; s < 100; ++s) {
            std::vector<std::string> row;
            for (int r = 0; r < 200; ++r) row.push_back(std::to_string(30 + r % 50 + s / 4));
            srl.values.push_back(row);
        }
        Write(folder / "chart.srl", srl.Bytes());
    }
    ~CBenchFiles() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

const CBenchFiles& Files() {
    static const CBenchFiles files;
    return files;
}

std::unique_ptr<CGStyle> TwentySizeStyle() {
    auto style = std::make_unique<CGStyle>();
    for (int i = 0; i < kStyleSizes; ++i) style->InsertSize(i, "S" + std::to_string(i), 0, 1, "", 0);
    while (style->GetSizeCount() > kStyleSizes) style->RemoveSize(kStyleSizes);
    style->SetBaseSize(5);
    return style;
}

// The dialog with the template loaded on a fresh style; the preview works out
// every point at the preview size, as the preview window draws it.
struct CBenchDialog {
    CBenchDialog() : style(TwentySizeStyle()) {
        doc.style = style.get();
        dlg = std::make_unique<CAutoPatternDlg>(&doc, style.get());
        loaded = dlg->LoadTemplate((Files().folder / "chain").string());
        dlg->SetRedrawHook([this] {
            CTplStyle* t = dlg->GetTemplate();
            if (!t) return;
            CPoint p;
            for (int i = 0; i < t->GetElementCount(); ++i)
                if (CTplPoint* point = t->GetPointAt(i)) point->GetPosition(dlg->GetPreviewSize(), p);
        });
    }
    CBenchDocument doc;
    std::unique_ptr<CGStyle> style;
    std::unique_ptr<CAutoPatternDlg> dlg;
    bool loaded = false;
    bool Loaded(benchmark::State& state) const {
        if (!loaded) state.SkipWithError("the template did not load");
        return loaded;
    }
};

void BM_AutoPatternSliderStep(benchmark::State& state) {
    Files();
    CRecordingReporter reporter;
    CBenchDialog b;
    if (!b.Loaded(state)) return;
    b.dlg->m_grid.SetCurrentCell(1, 3);
    b.dlg->m_grid.SetCurrentCell(1, 2);
    int step = 0;
    for (auto _ : state) b.dlg->OnSliderMoved(step++ % 2 ? 5 : -5);
}
BENCHMARK(BM_AutoPatternSliderStep)->Unit(benchmark::kMillisecond);

void BM_AutoPatternRuleLibrary(benchmark::State& state) {
    Files();
    CRecordingReporter reporter;
    CBenchDialog b;
    if (!b.Loaded(state)) return;
    const std::string path = (Files().folder / "chart.srl").string();
    for (auto _ : state)
        if (!b.dlg->ApplyRuleLibrary(path)) {
            state.SkipWithError("the rule library did not apply");
            break;
        }
}
BENCHMARK(BM_AutoPatternRuleLibrary)->Unit(benchmark::kMillisecond);

// OK on a fresh dialog each time: a size appended after the base, so the
// style's sizes change and the template is re-based.
void BM_AutoPatternOk(benchmark::State& state) {
    Files();
    CRecordingReporter reporter;
    for (auto _ : state) {
        state.PauseTiming();
        auto b = std::make_unique<CBenchDialog>();
        b->dlg->m_grid.SetCurrentCell(0, 6);
        b->dlg->OnGridCommand(ID_SIZE_APPEND);
        b->dlg->m_grid.SetCurrentCell(0, 7);
        b->dlg->m_grid.OnInPlaceText("S5+");
        b->dlg->m_grid.SetCurrentCell(1, 1);
        state.ResumeTiming();
        b->dlg->OnOK();
        state.PauseTiming();
        if (!b->dlg->IsEnded() || b->style->GetSizeCount() != kStyleSizes + 1) {
            state.SkipWithError("OK did not end the dialog with the new size");
            break;
        }
        b.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AutoPatternOk)->Unit(benchmark::kMillisecond);

}  // namespace
