// The spread of a sleeve cap at five assistant lines in every size (target
// under 100 ms): a cap of 2,000 corner points in 20 sizes, the base size
// opened as the dialog previews it, the other sizes built, opened by 10 mm
// and the whole written back as V-darts.
#include "common/BenchToolStyle.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPattern.h"
#include "tools/darts/SpreadDartPiece.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Times SpreadAtLines on a generated sleeve cap. MakeCapPiece builds the piece and returns the
// pointers the tool needs; the benchmark then puts the tool in the state the dialog would leave,
// with the base size already opened, and starts the clock only for the final call. Each pass needs
// its own piece, while the style, the tool and the dialog values are shared by all passes.
constexpr int kSizes = 20;
constexpr int kCapPoints = 2000;

// Plain pointers that own nothing. They hold only until the next pass deletes the patterns of the
// style.
struct CCapPiece {
    CGPattern* piece = nullptr;
    CGBorder* border = nullptr;
    CGPCtrlPoint* first = nullptr;
    CGPCtrlPoint* last = nullptr;
    std::vector<CGDPLine*> lines;
};

CGDPPoint* GradedPoint(CGPattern* piece, CPoint at, int base) {
    auto* p = new CGDPPoint(piece, 0, 0);
    for (int s = 0; s < kSizes; ++s) {
        // Each size is one percent larger or smaller than its neighbour, scaled about the origin;
        // the base size keeps the given position. Five sizes above the base, x = 40000 becomes
        // 42000.
        const double k = 1.0 + 0.01 * (s - base);
        p->SetPos(s, static_cast<int>(std::lround(at.x * k)), static_cast<int>(std::lround(at.y * k)));
    }
    piece->AddCtrlPoint(p);
    return p;
}

// A 400 mm cap rising 100 mm over a 300 mm deep piece, five lines from it.
CCapPiece MakeCapPiece(CGStyle* style) {
    CCapPiece out;
    const int base = style->GetBaseSizeIndex();
    out.piece = new CGPattern(style);
    style->AddPattern(out.piece);
    out.border = new CGBorder(out.piece);
    out.piece->AddPrimitive(out.border);
    out.piece->AddToSize(-1, out.border);
    auto add = [&](CPoint at) {
        auto* cp = new CGPCtrlPoint(out.border);
        cp->m_nType = CPT_CORNER;
        cp->m_bGrading = 1;
        cp->m_pPoint = GradedPoint(out.piece, at, base);
        out.border->AddCtrlPointTail(cp, 0);
        return cp;
    };
    std::vector<CPoint> cap;
    for (int i = 0; i < kCapPoints; ++i) {
        // Runs from 0 to 1 inclusive, so the half sine starts at (0, 0) and ends at (40000, 0).
        // The points lie about 20 units apart in x, so no two coincide.
        const double t = static_cast<double>(i) / (kCapPoints - 1);
        cap.emplace_back(static_cast<int>(std::lround(40000 * t)),
                         static_cast<int>(std::lround(10000 * std::sin(3.14159265358979 * t))));
    }
    for (std::size_t i = 0; i < cap.size(); ++i) {
        CGPCtrlPoint* cp = add(cap[i]);
        if (i == 0) out.first = cp;
        if (i + 1 == cap.size()) out.last = cp;
    }
    add({40000, -30000});
    add({0, -30000});
    out.border->SetModified(-1);
    for (int k = 1; k <= 5; ++k) {
        // Picks the cap points 333, 666, 999, 1332 and 1665, which leaves both cap ends without a
        // line.
        const CPoint head = cap[static_cast<std::size_t>(k * (kCapPoints - 1) / 6)];
        auto* line = new CGDPLine(out.piece, 0, 0);
        CGDCtrlPointList nodes;
        for (CPoint at : {head, CPoint(head.x, -20000)}) {
            auto* node = new CGDCtrlPoint();
            // A point of its own at the cap point's position. The same grading keeps the head on
            // the cap in every size.
            node->m_pPoint = GradedPoint(out.piece, at, base);
            node->m_nType = NODE_CORNER;
            nodes.AddTail(node);
        }
        out.piece->AddCtrlPoint(line);
        line->SetNodes(nodes);
        auto* assist = new CGAssistantCurve(out.piece, line);
        out.piece->AddPrimitive(assist);
        out.piece->AddToSize(-1, assist);
        out.lines.push_back(line);
    }
    return out;
}

void BM_SpreadAtLines(benchmark::State& state) {
    CSizesBenchStyle bench(kSizes);
    CGStyle* style = bench.style;
    CTPTNSpreadDart tool;
    CInsertDartLineDlg dlg(&tool);
    dlg.m_nCount = 5;
    dlg.m_nEvenLength = 1000;
    // One width for each of the five lines, 1000 units or 10 mm each. This count, m_nCount, the
    // lines of MakeCapPiece and the check on WorkingCount have to change together.
    dlg.m_Lengths.assign(5, 1000);
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh piece every time: the spread rewrites it.
        while (style->GetPatternCount() > 0) style->DeletePatternAt(0);
        CCapPiece cap = MakeCapPiece(style);
        tool.Reset();
        // The ends and lines from the last pass belonged to a deleted piece, so all of them are
        // set again before the tool uses them.
        tool.m_CapStart = cap.first;
        tool.m_CapEnd = cap.last;
        tool.m_SpreadLines = cap.lines;
        CPointList outline;
        cap.border->GetPolyline(style->GetBaseSizeIndex(), &outline);
        tool.m_Outline.RemoveAll();
        for (const CPoint& p : outline) {
            tool.m_Outline.AddTail(p);
            // Stops after the cap's end, so the two lower corners stay out of the outline. The
            // match is exact, which works because the end is itself a corner of the border.
            if (p == cap.last->m_pPoint->GetPos(style->GetBaseSizeIndex())) break;
        }
        tool.BuildLineElements(style->GetBaseSizeIndex(), tool.m_Outline, tool.m_SpreadLines, &tool.m_UndoPushed,
                               tool.m_Template);
        tool.SpreadAmounts(0, dlg.m_Lengths, {}, 0, 0, 0);
        // With fewer openings the timed call would have less to do and its time would mislead, so
        // the benchmark ends with an error instead.
        if (tool.WorkingCount() != 5) {
            state.SkipWithError("the base size did not open");
            return;
        }
        state.ResumeTiming();
        if (!tool.SpreadAtLines(dlg)) {
            state.SkipWithError("the spread failed");
            return;
        }
    }
    tool.Reset();
}
BENCHMARK(BM_SpreadAtLines)->Unit(benchmark::kMillisecond);

}  // namespace
