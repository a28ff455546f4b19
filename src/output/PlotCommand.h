// The plot command's work without the windows: given the style, the plot
// dialog's choices and the extents the view computes, it shows the chosen
// sizes, lays out the plot, runs the job page by page with every element
// plotting itself, and puts every switch and shown flag back on every path.
// Failures come back as text for the caller to show; this code shows nothing.
#pragma once

#include "output/DevicePlotJob.h"

#include <functional>
#include <string>
#include <vector>

class CGStyle;
class CGPattern;

struct CPlotCommandInput {
    CGStyle* style = nullptr;
    bool overlap = false;  // "各码重叠": the sizes of a piece over each other
    double scale = 1.0;
    std::vector<int> chosenSizes;  // one flag per size
    bool toPlotFolder = true;
    std::string name;  // the document's title, or the path to write
    CPlotSettings settings;
    int textScript = 1;  // the script group of the texts (CPlotRequest::m_nTextScript)
    // The extents in model units once the chosen sizes are shown: the drafting
    // (empty when it is hidden) and the shown pieces over the shown sizes.
    std::function<CRect()> draftingBounds;
    std::function<CRect()> piecesBounds;
    // Replaces the plot file of the job (tests); null writes the hand-over file.
    CPlotOutput* output = nullptr;
    // Off: every page plays every element group in full, as a plot without
    // the page culling would (tests compare the two).
    bool cullPages = true;
};

struct CPlotCommandResult {
    bool plotted = false;
    int pages = 0;
    std::string path;   // the plot file
    std::string error;  // for the user; empty when nothing went wrong
    // The settings name no driver this program has (a fresh profile's
    // default among them): the caller can offer the plotter setup.
    bool unknownDriver = false;
    // ... because no plotter was ever chosen (no settings file yet).
    bool noPlotterChosen = false;
};

CPlotCommandResult RunPlotCommand(const CPlotCommandInput& input);

constexpr UINT IDS_PLOT_WRITTEN = 58012;  // %1 the plot file, %2 its pages

// What the user is told of a plot that was made: where its file went.
std::string PlotWrittenText(const CPlotCommandResult& result);

constexpr UINT IDS_PLOT_CHOOSE_PLOTTER = 58020;

// What the user is told of a plot refused for its driver: the refusal, then
// the question whether to open the plotter setup now. When no plotter was
// ever chosen there is nothing to refuse: the question alone.
std::string PlotChoosePlotterText(const CPlotCommandResult& result);

// The one size whose grain line a piece plots when the sizes lie over each
// other, or -1 (every size).
int ChooseGrainLineSize(const CGStyle* style, const CGPattern* piece, bool overlap);
