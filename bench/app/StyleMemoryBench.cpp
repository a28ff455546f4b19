// The memory a large style holds in the program, and what it keeps once a
// small style has replaced it. A style of 120 pieces of 300 border points
// (seam allowances, a grain line each) in 10 sizes, all shown, is saved and
// opened through the document, shown in a 1280 x 900 design view (its first
// frame drawn as the view draws it: outlines built, kept frame, records), then
// edited 30 times as a tool does (an undo entry pushed first, a point moved,
// the frame drawn, the step's backup written), filling the undo list; then a
// small style (one piece, one size) is opened in its place. Counters (MB):
// open_MB after the first frame, edited_MB after the edits, peak_MB (the
// process's peak; open_peak_MB, edited_peak_MB and undone_peak_MB the peak
// so far after the first frame, the edits and the Undo's frame, so that the
// stage that sets it shows), replaced_MB (resident after the small style's first
// frame), heap_MB (what the allocator has handed out then, in use),
// undo_entries and undo_MB (their saved forms) after the edits, and times in
// ms: open_ms (the open and its first frame, outlines built), edit_ms (an
// edit's mean: its undo push, move, frame and backup started), undo_ms (one
// Undo after them, its frame drawn). Arguments: the edits (30, or 0 for the
// style alone), the band workers (0 the view's default, 1 none: every frame
// in the view's own context), so that the parts can be told apart. Needs an X display (xvfb-run); run alone
// (--benchmark_filter) for the peak to be its own.
#include "app/DesignView.h"
#include "app/document/DesignDoc.h"
#include "app/document/DesignFileCodec.h"
#include "app/document/DocumentHost.h"

#include "common/BenchStyleParts.h"
#include "common/PeakMemory.h"
#include "common/QtTestApp.h"
#include "model/ModelSettings.h"
#include "platform/AppFolders.h"
#include "platform/HeapSettings.h"
#include "settings/FileSettings.h"
#include "settings/Settings.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <malloc.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {
constexpr int kSizes = 10;
constexpr int kPieces = 120;
constexpr int kPoints = 300;
constexpr int kWidth = 1280;
constexpr int kHeight = 900;

CDesignFileCodec g_codec;
// As the program sets its heap, before any thread starts.
[[maybe_unused]] const bool g_heapSet = (SetHeapForLargeDocuments(), true);

// The large style: pieces in a 12 x 10 grid, 30 cm apart, all placed in the
// work area, every size shown.
std::unique_ptr<CGStyle> MakeLargeStyle() {
    auto style = std::make_unique<CGStyle>("", "large", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int s = 0; s < kSizes; ++s)
        style->InsertSize(s, "S" + std::to_string(s), RGB(20 * s, 255 - 20 * s, 40), 1, "", 0);
    style->SetBaseSize(kSizes / 2);
    for (int k = 0; k < kPieces; ++k) {
        const CPoint centre(15000 + (k % 12) * 30000, 15000 + (k / 12) * 30000);
        CGBorder* border = BenchPlacedBorderPiece(style.get(), kSizes, kPoints, 12000, centre);
        border->GetPattern()->m_strName = "piece " + std::to_string(k);
    }
    style->SetViewport(CViewTransform(300.0, CPoint(-10000, -5000)));
    return style;
}

// The small style: one piece of 40 points in one size.
std::unique_ptr<CGStyle> MakeSmallStyle() {
    auto style = std::make_unique<CGStyle>("", "small", "", "", "", CGStyle::kCurrentVersion, 100);
    style->InsertSize(0, "M", RGB(0, 0, 0), 1, "", 0);
    style->SetBaseSize(0);
    CGBorder* border = BenchBorderPiece(style.get(), 1, 40, 12000, CPoint(15000, 15000));
    border->GetPattern()->SetPlacement(1, CPoint(0, 0), CPoint(0, 0), 0.0);
    style->SetViewport(CViewTransform(100.0, CPoint(0, 0)));
    return style;
}

// What the frame does for the document on an open and an undo: the view
// lets go of the replaced style and takes the new one up.
class CBenchHost : public CDocumentHost {
public:
    CDesignView* m_pView = nullptr;
    void ReactivateTool() override {
        if (m_pView) m_pView->ReactivateTool();
    }
    void ResetAfterOpen() override {
        if (m_pView) m_pView->ResetAfterOpen();
    }
};

const bool g_viewFormatSet = (SetDesignViewSurfaceFormat(), true);

void PaintNow(CDesignView& view) {
    view.update();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

double ResidentMB() { return ProcessStatusMB("VmRSS:"); }

double HeapInUseMB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / 1048576.0;
}

bool Save(CGStyle* style, const std::string& path) {
    std::string failure;
    return WriteStyleFile(&g_codec, style, path, 1, &failure) > 0;
}

void BM_LargeStyleThenSmall(benchmark::State& state) {
    (void)g_viewFormatSet;
    EnsureQtApplication();
    SetDefaultSettings();
    ResetModelSettings();
    SetStyleCodec(&g_codec);
    char folder[] = "/tmp/vl-style-memory-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    SetDataRootOverride(folder);
    std::filesystem::create_directories(std::string(folder) + "/Backup");
    const std::string large = std::string(folder) + "/large.gtz";
    const std::string small = std::string(folder) + "/small.gtz";
    if (!Save(MakeLargeStyle().get(), large) || !Save(MakeSmallStyle().get(), small)) {
        state.SkipWithError("the styles could not be saved");
        return;
    }
    malloc_trim(0);
    for (auto _ : state) {
        CScopedPeakMemory peak;
        CBenchHost host;
        CDesignDoc doc;
        doc.SetHost(&host);
        doc.New();
        auto area = std::make_unique<CDesignViewArea>(&doc);
        CDesignView& view = *area->View();
        host.m_pView = &view;
        area->resize(kWidth, kHeight);
        area->show();
        QElapsedTimer waited;
        waited.start();
        while (!view.isValid() && waited.elapsed() < 10000) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(5);
        }
        if (!view.isValid()) {
            state.SkipWithError("no design view (is DISPLAY set? run under xvfb-run)");
            break;
        }
        if (state.range(1) > 0) view.SetFrameTiles(static_cast<int>(state.range(1)));
        PaintNow(view);
        state.counters["start_MB"] = ResidentMB();
        QElapsedTimer opened;
        opened.start();
        if (doc.Open(large) <= 0) {
            state.SkipWithError("the large style did not open");
            break;
        }
        CGStyle* style = doc.GetStyle();
        for (int s = 0; s < style->GetSizeCount(); ++s) style->GetSize(s)->SetShown(1);
        view.RedrawFromNothing();
        PaintNow(view);
        state.counters["open_ms"] = static_cast<double>(opened.elapsed());
        state.counters["open_MB"] = ResidentMB();
        state.counters["open_peak_MB"] = peak.PeakMB();

        QElapsedTimer edits;
        edits.start();
        for (int e = 0; e < state.range(0); ++e) {
            doc.PushUndo();
            // The undo entry replaced nothing: the style is still the same object.
            CGPattern* piece = nullptr;
            int k = 0;
            for (POSITION pos = doc.GetStyle()->GetFirstPatternPosition(); pos; ++k) {
                CGPattern* p = doc.GetStyle()->GetNextPattern(pos);
                if (k == (e * 7) % kPieces) piece = p;
            }
            auto* border = static_cast<CGBorder*>(piece->GetPrimitiveAt(0));
            CGDPPoint* point = border->GetCtrlPointByIndex(5 + e % 100)->m_pPoint;
            for (int s = 0; s < kSizes; ++s) {
                const CPoint at = point->GetPos(s);
                point->SetPos(s, at.x + 300, at.y + 200);
            }
            piece->UpdateCtrlPoint(point);
            border->SetModified(-1);
            view.InvalidateView();
            PaintNow(view);
            doc.BackupAfterChange();
        }
        if (state.range(0) > 0)
            state.counters["edit_ms"] = static_cast<double>(edits.elapsed()) / static_cast<double>(state.range(0));
        doc.WaitForBackups();
        state.counters["undo_entries"] = doc.GetUndoList().GetCount();
        state.counters["undo_MB"] = static_cast<double>(doc.GetUndoList().GetSavedBytes()) / 1048576.0;
        state.counters["edited_MB"] = ResidentMB();
        state.counters["edited_peak_MB"] = peak.PeakMB();
        if (state.range(0) > 0) {
            // One Undo: the newest entry read back and its first frame drawn.
            QElapsedTimer undo;
            undo.start();
            doc.Undo();
            view.RedrawFromNothing();
            PaintNow(view);
            state.counters["undo_ms"] = static_cast<double>(undo.elapsed());
            state.counters["undone_peak_MB"] = peak.PeakMB();
        }

        if (doc.Open(small) <= 0) {
            state.SkipWithError("the small style did not open");
            break;
        }
        PaintNow(view);
        doc.WaitForBackups();
        state.counters["peak_MB"] = peak.PeakMB();
        state.counters["replaced_MB"] = ResidentMB();
        state.counters["heap_MB"] = HeapInUseMB();
        host.m_pView = nullptr;
    }
    SetDataRootOverride({});
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LargeStyleThenSmall)->Args({30, 0})->Args({0, 0})->Args({30, 1})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
