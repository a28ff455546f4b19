// The craft picture frame turned by a corner on every move (target under
// 5 ms a move): a group of 50 drafting lines of 100 nodes (5,000 points) and
// 50 texts, mapped again through the frame each time.
#include "common/BenchToolStyle.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPText.h"
#include "tools/details/PicLib.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Times a rotating drag of the picture frame on a tool that is filled directly instead of through
// mouse input. The constructor puts the elements into a style, stores each one in the tool next to
// its original polyline or text data, prepares the frame and starts a drag at corner 2. The
// benchmark then feeds TrackHandle points on a circle round the frame's centre. The parallel lists
// must stay in step, as entry i of the originals belongs to element i.
struct CPicLibBench {
    CPicLibBench() {
        ResetModelSettings();
        style = new CGStyle("", "bench", "", "", "", CGStyle::kCurrentVersion, 100);
        for (int s = 0; s < 5; ++s) style->InsertSize(s, "S" + std::to_string(s), 0, 1, "", 0);
        style->SetBaseSize(2);
        style->SetViewport(CViewTransform(100.0, CPoint(0, 0)));
        doc.m_pStyle = style;
        SetModelDocument(&doc);
        const int base = style->GetBaseSizeIndex();
        for (int l = 0; l < 50; ++l) {
            auto* line = new CGDPLine(style, 0, 1);
            CGDCtrlPointList nodes;
            for (int i = 0; i < 100; ++i) {
                auto* point = new CGDPPoint(style, 0, 1);
                // Lines lie 1,000 units apart and share one wave of at most 300 units, so they run
                // parallel and never meet.
                point->SetPos(-1, i * 500, l * 1000 + static_cast<int>(300 * std::sin(i * 0.2)));
                style->AddCtrlPoint(point);
                auto* node = new CGDCtrlPoint();
                node->m_pPoint = point;
                node->m_nType = NODE_CORNER;
                nodes.AddTail(node);
            }
            line->SetNodes(nodes);
            style->AddCtrlPoint(line);
            CPointList polyline;
            line->BuildSizePolyline(base, &polyline);
            tool.m_drElements.push_back(line);
            tool.m_origPolylines.Add(polyline);
        }
        for (int t = 0; t < 50; ++t) {
            auto* text = new CGDPText(style, 0, 1);
            LOGFONT font;
            font.lfHeight = 400;
            text->SetTextAttributes(CPoint(t * 1000, 52000), "Logo", font);
            style->AddCtrlPoint(text);
            CPoint at;
            std::string string;
            // Position, string and font are read back from the element, so the stored originals
            // are what it reports and not what was passed in.
            text->GetTextAttributes(&at, &string, &font);
            tool.m_drTexts.push_back(text);
            tool.m_origTextPositions.push_back(at);
            tool.m_origTexts.push_back(string);
            tool.m_origTextFonts.push_back(font);
        }
        tool.m_sizeIndex = base;
        tool.PrepareFrame();
        tool.m_nStep = 1;
        tool.m_hoverHandle = PICLIB_ROTATE;
        tool.StartDrag(tool.m_corners[2]);
    }
    ~CPicLibBench() {
        // The tool still holds pointers to the style's lines and texts, so it is reset before the
        // style is deleted.
        tool.Reset();
        SetModelDocument(nullptr);
        delete style;
    }
    CPicLibBench(const CPicLibBench&) = delete;
    CPicLibBench& operator=(const CPicLibBench&) = delete;

    CGStyle* style = nullptr;
    CBenchDocument doc;
    CTPicLib tool;
};

void BM_PicLibApplyFrame(benchmark::State& state) {
    CPicLibBench bench;
    const CPoint centre = bench.tool.m_centre;
    const double r = std::hypot(bench.tool.m_corners[2].x - centre.x, bench.tool.m_corners[2].y - centre.y);
    int step = 0;
    for (auto _ : state) {
        // The angle grows by 0.01 radian a move, about 628 moves for a full circle, so consecutive
        // moves aim at different angles.
        const double a = 0.01 * ++step;
        bench.tool.TrackHandle(0, CPoint(centre.x + static_cast<int>(r * std::cos(a)),
                                         centre.y + static_cast<int>(r * std::sin(a))));
        benchmark::DoNotOptimize(bench.tool.m_curPolylines[0].GetHead());
    }
    int points = 0;
    for (const CPointList& p : bench.tool.m_origPolylines) points += p.GetCount();
    state.counters["points"] = points;
    state.counters["texts"] = static_cast<double>(bench.tool.m_drTexts.size());
}
BENCHMARK(BM_PicLibApplyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
