// The plot command's work.
#include "output/PlotCommand.h"

#include "platform/ResourceStrings.h"

#include "model/draw/PlotJob.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/pick/StylePick.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPattern.h"
#include "output/PlotRecording.h"
#include "platform/Rounding.h"
#include "settings/PlotSettings.h"
#include "settings/ViewSettings.h"

#include <cmath>
#include <memory>

namespace {
// Takes a plot from the chosen sizes to finished pages in fixed stages: show the sizes, measure
// the extents, open the job, record the drafting and the pieces, then replay the recordings page
// by page. Global switches such as g_PlotPass, g_LabelSize and g_ShowSeamAmount steer the plotting
// and are set before the recordings they are meant for, so the order of statements matters. A
// guard made before the first change restores them. Refusals leave early with a text in the
// result, and plotted becomes true only at the very end.
constexpr int kGrainLineKind = 4;
constexpr UINT IDS_PLOT_NOTHING = 62700;

// Puts back every value the plot changes, whichever way the command ends.
class CPlotSwitchGuard {
public:
    explicit CPlotSwitchGuard(CGStyle* style) : m_pStyle(style) {
        for (int i = 0; i < style->GetSizeCount(); ++i) m_shown.push_back(style->GetSize(i)->IsShown());
    }
    ~CPlotSwitchGuard() {
        for (std::size_t i = 0; i < m_shown.size(); ++i) m_pStyle->GetSize(static_cast<int>(i))->SetShown(m_shown[i]);
        g_ShowSeamAmount = m_nSeamAmount;
        g_PlotCutOutline = m_nCutOutline;
        g_ShowGradeNotes = m_nGradeNotes;
        g_LabelSize = m_nLabelSize;
        g_PlotPass = m_nPlotPass;
    }
    CPlotSwitchGuard(const CPlotSwitchGuard&) = delete;
    CPlotSwitchGuard& operator=(const CPlotSwitchGuard&) = delete;

private:
    CGStyle* m_pStyle;
    std::vector<int> m_shown;
    int m_nSeamAmount = g_ShowSeamAmount;
    int m_nCutOutline = g_PlotCutOutline;
    int m_nGradeNotes = g_ShowGradeNotes;
    int m_nLabelSize = g_LabelSize;
    int m_nPlotPass = g_PlotPass;
};

CGPPrimitive* GrainLineInSize(const CGPattern* piece, int size) {
    CGPPrimitive* found = nullptr;
    return piece->FindInSize(size, kGrainLineKind, &found) ? found : nullptr;
}
}  // namespace

// A size is returned only when one grain line serves the sizes: the base size if shown, else the
// nearest shown above it, else the nearest below. With base 2 and sizes 0, 1 and 4 shown the
// result is 4; with only 0 and 1 shown it is 1.
int ChooseGrainLineSize(const CGStyle* style, const CGPattern* piece, bool overlap) {
    if (!overlap) return -1;
    const int n = style->GetSizeCount(), base = style->GetBaseSizeIndex();
    CGPPrimitive* first = GrainLineInSize(piece, 0);
    // Compares by identity: sizes without a grain line are passed over, but a second object, or
    // one that appears while size 0 has none, means separate grain lines.
    for (int k = 1; k < n; ++k)
        if (GrainLineInSize(piece, k) && GrainLineInSize(piece, k) != first) return -1;
    // A graded grain line would be plotted once in a place that fits one size only.
    if (auto* grain = dynamic_cast<CGGrainLine*>(GrainLineInSize(piece, base))) {
        CGDPPoint *a = nullptr, *b = nullptr;
        grain->GetEnds(&a, &b);
        for (int k = 0; k < n; ++k)
            if ((a && a->GetPos(k) != a->GetPos(0)) || (b && b->GetPos(k) != b->GetPos(0))) return -1;
    }
    auto shown = [style](int k) { return style->GetSize(k)->IsShown() != 0; };
    if (base >= 0 && base < n && shown(base)) return base;
    for (int k = base + 1; k < n; ++k)
        if (shown(k)) return k;
    for (int k = base - 1; k >= 0; --k)
        if (shown(k)) return k;
    return -1;
}

CPlotCommandResult RunPlotCommand(const CPlotCommandInput& in) {
    CPlotCommandResult result;
    CGStyle* style = in.style;
    if (!style) return result;
    CPlotSwitchGuard guard(style);
    const int n = style->GetSizeCount();
    int shownCount = 0;
    for (int k = 0; k < n; ++k) {
        // Sizes past the end of the flags count as not chosen, and the && reduces any flag to 0 or
        // 1, so shownCount counts sizes.
        const int chosen = k < static_cast<int>(in.chosenSizes.size()) && in.chosenSizes[static_cast<std::size_t>(k)];
        style->GetSize(k)->SetShown(chosen);
        shownCount += chosen;
    }
    CRect X = g_ShowDrafting && in.draftingBounds ? in.draftingBounds() : CRect();
    CRect Q;
    if (g_ShowPieces && in.piecesBounds) {
        for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
            CGPattern* piece = style->GetNextPattern(pos);
            // Only the cached extents: marking the elements changed would
            // rebuild every outline of the style for each plot.
            if (piece && piece->IsShown() && !piece->IsShadow()) piece->MarkBoundsChanged(-1);
        }
        Q = in.piecesBounds();
        // As the work area's extent and its paper band: an empty side adds
        // nothing (no pieces must not pull the plot to the model's origin).
        X.UnionRect(X, Q);
        // Side by side, each further shown size needs one more width of the pieces: 500 units in
        // three sizes adds 1000. plotSize shifts its columns by the same step.
        if (!in.overlap && shownCount > 1) X.right += Q.Width() * (shownCount - 1);
    }
    const int u = style->GetUnitsPerMM();
    // Nothing drafted or shown in the work area: not a plot too small.
    if (X.IsRectNull()) {
        result.error = LoadResString(IDS_PLOT_NOTHING);
        return result;
    }
    // Tested before the margin is added: with 100 units per millimetre a width of 95 is refused,
    // though 10 more on each side would lift it to 115.
    if (X.Width() < u || X.Height() < u) {
        result.error = PlotJobErrorText(EPlotJobError::TooSmall);
        return result;
    }
    const int grow = static_cast<int>(std::lround(u / 10.0));
    X = CRect(X.left - grow, X.top - grow, X.right + grow, X.bottom + grow);
    const double s = in.scale;
    CPlotRequest request;
    request.m_dExtentX = X.Width() / static_cast<double>(u) * s;
    request.m_dExtentY = X.Height() / static_cast<double>(u) * s;
    request.m_bToPlotFolder = in.toPlotFolder;
    request.m_strName = in.name;
    request.m_nTextScript = in.textScript;
    request.m_dFixedLengthMM = g_PlotFixedSegment / 10000.0;
    request.m_dCutLengthMM = g_PlotCutSegment / 10000.0;
    request.m_dPerforationMM = g_PlotDashLength2 / 10000.0;
    CDevicePlotJob job(in.settings, request, in.output);
    if (job.GetError() != EPlotJobError::None) {
        result.error = job.GetErrorText();
        result.unknownDriver = job.GetError() == EPlotJobError::UnknownDriver;
        result.noPlotterChosen = result.unknownDriver && !in.settings.m_bDriverChosen;
        return result;
    }
    // Model units per plotter unit: with 100 model units and 40 plotter units per millimetre at
    // scale 0.5, 100 / 40 / 0.5 gives 5.
    const double f = u / job.GetUnitsPerMM() / s;
    const int base = style->GetBaseSizeIndex();
    const int seamAmount = g_ShowSeamAmount;
    const bool severalSizes = in.overlap && n > 1;
    if (severalSizes) g_PlotCutOutline = 0;
    if (!job.IsDigitalCutter() && !job.HasCutter()) g_PlotCutOutline = 0;
    if (!severalSizes) g_ShowGradeNotes = 0;
    // Read after the lines that may clear g_PlotCutOutline; a digital cutter gets the cut pass
    // whatever that switch says.
    const bool cutPass = job.IsDigitalCutter() || (g_PlotCutOutline && job.HasCutter());
    std::vector<CGPattern*> pieces;
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        if (piece && piece->IsShown() && !piece->IsShadow()) pieces.push_back(piece);
    }
    // Every element lays itself out once, into a recording per group (the
    // drafting, a piece in one size); each page replays the groups that reach
    // its tile and only the pen requests and machine operations of the rest.
    std::vector<std::unique_ptr<CPlotRecording>> groups;
    // Plots at once into the new recording, so the switches count as they stand at this call, not
    // at replay. The order of calls is the order of replay.
    auto record = [&](auto plot) {
        groups.push_back(std::make_unique<CPlotRecording>(job));
        plot(*groups.back());
    };
    // 2 marks the first round when a second round with 1 follows; 0 means there is just one round.
    g_PlotPass = cutPass ? 2 : 0;
    if (g_ShowDrafting)
        record([&](CPlotJob& into) { PlotDesign(style, &into, CViewTransform(f, CPoint(X.left, X.top))); });
    if (g_ShowPieces) {
        // A piece lies in the work area at its turned points less its offset,
        // counted from the view's origin (as its bounds are): the plot's
        // origin for it moves by the same amount.
        const CPoint viewOrigin = style->GetViewOrigin();
        auto plotSize = [&](CGPattern* piece, int k, int column) {
            // Moving the origin left moves the size right: with X.left at -10 and Q 500 wide,
            // column 2 starts from -1010.
            const int x = in.overlap ? X.left : X.left - Q.Width() * column;
            const CPoint offset = piece->GetPlacement().Offset();
            const CPoint origin(RoundClamp(static_cast<double>(x) + offset.x - viewOrigin.x),
                                RoundClamp(static_cast<double>(X.top) + offset.y - viewOrigin.y));
            // When sizes overlap, only the base size keeps the seam amount setting. It is assigned
            // for each size because the one before may have left 0.
            g_ShowSeamAmount = k == base || !in.overlap ? seamAmount : 0;
            record([&](CPlotJob& into) { piece->PlotSizeElements(&into, k, CViewTransform(f, origin)); });
        };
        for (CGPattern* piece : pieces) {
            piece->RefreshSeamSides();
            g_LabelSize = ChooseGrainLineSize(style, piece, in.overlap);
            // c counts shown sizes only, so sizes 1 and 3 take columns 0 and 1 with no gap for
            // size 2.
            for (int k = 0, c = 0; k < n; ++k)
                if (style->GetSize(k)->IsShown()) plotSize(piece, k, c++);
        }
        // Kept out of the piece loop so that the cut recordings of all pieces replay after the
        // whole first round on each page. c advances once per shown size, which gives the same
        // columns as above.
        if (cutPass) {
            g_PlotPass = 1;
            for (int k = 0, c = 0; k < n; ++k) {
                if (!style->GetSize(k)->IsShown()) continue;
                for (CGPattern* piece : pieces) plotSize(piece, k, c);
                ++c;
            }
        }
    }
    for (int page = 0; page < job.GetPageCount(); ++page) {
        job.BeginPage(1);
        const CRect tile = job.GetPageInPlot();
        for (const auto& group : groups) group->Replay(job, !in.cullPages || group->Touches(tile));
        job.EndPage();
    }
    // The page loop does not stop on a failure; an error from it surfaces here, before plotted is
    // set.
    if (job.GetError() != EPlotJobError::None) {
        result.error = job.GetErrorText();
        return result;
    }
    result.plotted = true;
    result.pages = job.GetPageCount();
    result.path = job.GetOutputPath();
    return result;
}

std::string PlotChoosePlotterText(const CPlotCommandResult& result) {
    if (result.noPlotterChosen) return LoadResString(IDS_PLOT_CHOOSE_PLOTTER);
    return result.error + "\n\n" + LoadResString(IDS_PLOT_CHOOSE_PLOTTER);
}

std::string PlotWrittenText(const CPlotCommandResult& result) {
    return FormatResString(IDS_PLOT_WRITTEN, {result.path, std::to_string(result.pages)});
}
