// The plot command's work on a small style of rectangular pieces graded in
// width over three sizes.
#include "output/PlotCommand.h"
#include "output/PlotPaper.h"
#include "output/PlotSettingsFile.h"

#include "../../bench/common/BenchStyleParts.h"
#include "Hp2xxRun.h"
#include "../common/CornerPiece.h"

#include "model/ModelSettings.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GPatternText.h"
#include "model/piece/GBorder.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPPrimitive.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "model/draw/PlotJob.h"
#include "platform/ResourceStrings.h"
#include "platform/TempDir.h"
#include "settings/PlotSettings.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {
// Sizes 100, 120 and 140 mm wide by 50 mm; base size 1; units of 0.01 mm.
struct CRectangleStyle {
    std::unique_ptr<CGStyle> style;
    CGPattern* piece = nullptr;

    CRectangleStyle() {
        ResetModelSettings();
        style = std::make_unique<CGStyle>("", "plot", "", "", "", CGStyle::kCurrentVersion, 100);
        for (int s = 0; s < 3; ++s) style->InsertSize(s, "S" + std::to_string(s), RGB(0, 0, 0), 1, "", 0);
        style->SetBaseSize(1);
        piece = AddCornerPiece(style.get(), [](int corner, int size) {
            const int widths[3] = {10000, 12000, 14000};
            const CPoint corners[4] = {{0, 0}, {0, 5000}, {1, 5000}, {1, 0}};
            return CPoint(corners[corner].x * widths[size], corners[corner].y);
        });
        piece->SetPlacement(1, CPoint(0, 0), CPoint(0, 0), 0.0);
    }
};

// The command changes and restores program-wide switches: every test starts
// and ends with the defaults.
class PlotCommand : public ::testing::Test {
protected:
    void SetUp() override { SetDefaultSettings(); }
    void TearDown() override { SetDefaultSettings(); }
};

CPlotCommandInput Input(CGStyle* style, const char* driver) {
    CPlotCommandInput in;
    in.style = style;
    in.chosenSizes = {1, 1, 1};
    in.name = "plot";
    in.settings.m_strDriverName = driver;
    in.settings.m_strOutputFolder = "/nonexistent/";
    in.draftingBounds = [] { return CRect(); };
    in.piecesBounds = [] { return CRect(0, 0, 14000, 5000); };
    return in;
}
}  // namespace

TEST_F(PlotCommand, SizesApartSpanThreePieceWidths) {
    CRectangleStyle s;
    g_ShowPieces = 1;
    g_ShowDrafting = 0;
    CStringPlotOutput out;
    CPlotCommandInput in = Input(s.style.get(), "HPGL_VL");
    in.output = &out;
    const CPlotCommandResult r = RunPlotCommand(in);
    ASSERT_TRUE(r.plotted) << r.error;
    EXPECT_EQ(r.pages, 1);
    // hp2xx measures what the file draws: 3 x 140 mm by 50 mm, 40 units a mm.
    CTempDir dir;
    dir.WriteFile("plot.plt", out.m_bytes);
    const std::string command = std::string(HP2XX) + " -t -m eps -f '" + dir.Path("o.eps") + "' '" +
                                dir.Path("plot.plt") + "' > '" + dir.Path("log") + "' 2>&1 < /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string log = dir.ReadFile("log");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(log, m, std::regex(R"(Coordinate range: \((-?\d+), (-?\d+)\) \.\.\. \((-?\d+), (-?\d+)\))")))
        << log;
    const int width = std::stoi(m[3]) - std::stoi(m[1]), height = std::stoi(m[4]) - std::stoi(m[2]);
    EXPECT_NEAR(width, 3 * 140 * 40, 1) << log;
    EXPECT_NEAR(height, 50 * 40, 1) << log;
}

TEST_F(PlotCommand, RestoresSwitchesAndShownSizesOnEveryPath) {
    CRectangleStyle s;
    s.style->GetSize(0)->SetShown(0);
    g_ShowPieces = 1;
    g_ShowSeamAmount = 1;
    g_ShowGradeNotes = 1;
    g_PlotCutOutline = 1;
    g_LabelSize = -1;
    struct Case {
        const char* name;
        const char* driver;
        CRect pieces;
        bool plotted;
        const char* error;  // as the English texts give it
    } cases[] = {
        {"plotted", "HPGL_ASC_137A", CRect(0, 0, 14000, 5000), true, ""},
        {"unknown driver", "HPGL_VL_MF", CRect(0, 0, 14000, 5000), false, "Unknown plotter driver: \"HPGL_VL_MF\""},
        {"under a millimetre: no job", "HPGL_VL", CRect(0, 0, 40, 5000), false,  // 2 x 0.4 mm
         "The plot area is too small!"},
        {"nothing drafted or shown: no job", "HPGL_VL", CRect(), false,
         "There is nothing to plot: the work area shows no drafting and no pieces."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStringPlotOutput out;
        CPlotCommandInput in = Input(s.style.get(), c.driver);
        in.output = &out;
        in.chosenSizes = {1, 0, 1};
        in.piecesBounds = [&c] { return c.pieces; };
        const CPlotCommandResult r = RunPlotCommand(in);
        EXPECT_EQ(r.plotted, c.plotted) << r.error;
        EXPECT_EQ(r.error, c.error);
        if (!c.plotted) {
            EXPECT_EQ(out.m_bytes, "");
        }
        EXPECT_EQ(s.style->GetSize(0)->IsShown(), 0);
        EXPECT_EQ(s.style->GetSize(1)->IsShown(), 1);
        EXPECT_EQ(s.style->GetSize(2)->IsShown(), 1);
        EXPECT_EQ(g_ShowSeamAmount, 1);
        EXPECT_EQ(g_ShowGradeNotes, 1);
        EXPECT_EQ(g_PlotCutOutline, 1);
        EXPECT_EQ(g_LabelSize, -1);
    }
}

TEST_F(PlotCommand, GrainLineSizeWhenSizesOverlap) {
    CRectangleStyle s;
    EXPECT_EQ(ChooseGrainLineSize(s.style.get(), s.piece, false), -1);
    // No grain line passes both tests: the base size when shown, else the
    // nearest shown size above it, else below.
    EXPECT_EQ(ChooseGrainLineSize(s.style.get(), s.piece, true), 1);
    s.style->GetSize(1)->SetShown(0);
    EXPECT_EQ(ChooseGrainLineSize(s.style.get(), s.piece, true), 2);
    s.style->GetSize(2)->SetShown(0);
    EXPECT_EQ(ChooseGrainLineSize(s.style.get(), s.piece, true), 0);
}

TEST_F(PlotCommand, RefusedDriverAsksForAPlotterAndNamesOnlyAChosenOne) {
    // A fresh profile has no settings file: no plotter was chosen, so the
    // user is asked the plain question without a driver name never picked. A
    // file that names a driver this program lacks still says which.
    CRectangleStyle s;
    g_ShowPieces = 1;
    g_ShowDrafting = 0;
    std::vector<std::string> lines(kPlotSettingsLines, "0");
    lines[2] = "HPGL_GONE";
    const std::string question = LoadResString(IDS_PLOT_CHOOSE_PLOTTER);
    ASSERT_FALSE(question.empty());
    struct Case {
        const char* name;
        CPlotSettings settings;
        bool noPlotterChosen;
        const char* driverShown;  // in the message, or null
    } cases[] = {
        {"no settings file", PlotSettingsFromLines({}), true, nullptr},
        {"a short settings file", PlotSettingsFromLines({"a", "b"}), true, nullptr},
        {"a chosen driver that is missing", PlotSettingsFromLines(lines), false, "HPGL_GONE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStringPlotOutput out;
        CPlotCommandInput in = Input(s.style.get(), "");
        in.settings = c.settings;
        in.settings.m_strOutputFolder = "/nonexistent/";
        in.output = &out;
        const CPlotCommandResult r = RunPlotCommand(in);
        EXPECT_FALSE(r.plotted);
        EXPECT_TRUE(r.unknownDriver);
        EXPECT_EQ(r.noPlotterChosen, c.noPlotterChosen);
        const std::string text = PlotChoosePlotterText(r);
        if (c.driverShown) {
            EXPECT_NE(text.find(c.driverShown), std::string::npos) << text;
            EXPECT_NE(text.find(r.error), std::string::npos) << text;
            EXPECT_TRUE(text.ends_with(question)) << text;
        } else {
            EXPECT_EQ(text, question);
        }
    }
}

TEST_F(PlotCommand, KnifePlotterCutsOnlyWhenSizesLieApart) {
    // A plotter with a knife runs the cutting pass when the outline is cut,
    // unless several sizes lie over each other (one cut could not serve them all).
    CRectangleStyle s;
    g_ShowPieces = 1;
    g_ShowDrafting = 0;
    auto plotted = [&s](bool overlap, int cutOutline) {
        g_PlotCutOutline = cutOutline;
        CStringPlotOutput out;
        CPlotCommandInput in = Input(s.style.get(), "HPGL_ASC_137A");
        in.output = &out;
        in.overlap = overlap;
        EXPECT_TRUE(RunPlotCommand(in).plotted);
        EXPECT_EQ(g_PlotCutOutline, cutOutline);
        return out.m_bytes.size();
    };
    EXPECT_EQ(plotted(true, 1), plotted(true, 0));
    EXPECT_GT(plotted(false, 1), plotted(false, 0));
}

// Records, each time the command plots it, the size, whether seam amounts are
// shown and the pass; it plots as a drill hole does, in every pass, one tool
// mark per size.
class CPlotProbe : public CGPPrimitive {
public:
    explicit CPlotProbe(CGPattern* owner) : CGPPrimitive(PK_DRILL_HOLE, owner) {}
    void Plot(CPlotJob* job, const CPlacement&, int size, const CViewTransform&) override {
        m_plots.push_back(std::to_string(size) + (g_ShowSeamAmount ? "+" : "-") + "/" + std::to_string(g_PlotPass));
        job->PlotMark(100 * (size + 1), 100, 2, 0);
    }
    std::vector<std::string> m_plots;
};

CPlotProbe* AddProbe(CGPattern* piece) {
    auto* probe = new CPlotProbe(piece);
    piece->AddPrimitive(probe);
    piece->AddToSize(-1, probe);
    return probe;
}

// A digital cutter gets one page as long as the plot, on which every piece
// comes twice: drawn, then cut.
TEST_F(PlotCommand, DigitalCutterGetsEveryPieceTwicePerPage) {
    CRectangleStyle s;
    CPlotProbe* probe = AddProbe(s.piece);
    g_ShowPieces = 1;
    g_ShowDrafting = 0;
    g_ShowSeamAmount = 0;
    CStringPlotOutput out;
    CPlotCommandInput in = Input(s.style.get(), "TAC_RS274D");
    in.output = &out;
    in.settings.m_nPaperLength = 100;  // a cutter's page is as long as the plot whatever is set
    const CPlotCommandResult r = RunPlotCommand(in);
    ASSERT_TRUE(r.plotted) << r.error;
    EXPECT_EQ(r.pages, 1);
    EXPECT_EQ(probe->m_plots, (std::vector<std::string>{"0-/2", "1-/2", "2-/2", "0-/1", "1-/1", "2-/1"}));
    // On the page every size's mark comes twice, and the outline once (cut).
    std::map<std::string, int> marks;
    int cuts = 0;
    std::istringstream lines(out.m_bytes);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("M43*", 0) == 0) ++marks[line];
        if (line.rfind("M14*", 0) == 0) ++cuts;
    }
    ASSERT_EQ(marks.size(), 3u) << out.m_bytes;
    for (const auto& [line, count] : marks) EXPECT_EQ(count, 2) << line;
    EXPECT_EQ(cuts, 3 * 4);
    EXPECT_EQ(out.m_bytes.rfind("H1*\r\nG71*\r\n", 0), 0u);
    EXPECT_EQ(out.m_bytes.substr(out.m_bytes.size() - 5), "M0*\r\n");
}

// Sizes over each other on a knife plotter: no cutting pass, and seam amounts
// only on the base size; apart, every size shows its own and is cut.
TEST_F(PlotCommand, OverlappingSizesShowSeamAmountsOnTheBaseSizeOnly) {
    CRectangleStyle s;
    CPlotProbe* probe = AddProbe(s.piece);
    g_ShowPieces = 1;
    g_ShowDrafting = 0;
    g_ShowSeamAmount = 1;
    g_PlotCutOutline = 1;
    const struct {
        bool overlap;
        std::vector<std::string> plots;
    } cases[] = {
        {true, {"0-/0", "1+/0", "2-/0"}},
        {false, {"0+/2", "1+/2", "2+/2", "0+/1", "1+/1", "2+/1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overlap ? "over each other" : "apart");
        probe->m_plots.clear();
        CStringPlotOutput out;
        CPlotCommandInput in = Input(s.style.get(), "HPGL_ASC_137A");
        in.output = &out;
        in.overlap = c.overlap;
        ASSERT_TRUE(RunPlotCommand(in).plotted);
        EXPECT_EQ(probe->m_plots, c.plots);
        EXPECT_EQ(g_ShowSeamAmount, 1);
        EXPECT_EQ(g_PlotCutOutline, 1);
    }
}

// Each page replays only the element groups that reach it: the bytes must be
// those of a plot where every page plays every group, on every kind of
// driver, with the cutting pass, with the sizes apart or over each other, and
// with the plot order optimised. A 3 x 3 grid of graded pieces with seam
// allowances on narrow paper gives strips and pages with pieces across their
// edges and pages with none.
TEST_F(PlotCommand, PagesThatSkipDistantPiecesPlotTheSameBytes) {
    constexpr int kSizes = 3, kGrid = 3, kSpacing = 12000, kRadius = 5000;
    auto style = std::make_unique<CGStyle>("", "pages", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int s = 0; s < kSizes; ++s) style->InsertSize(s, "S" + std::to_string(s), RGB(0, 0, 0), 1, "", 0);
    style->SetBaseSize(1);
    for (int k = 0; k < kGrid * kGrid; ++k) {
        const CPoint centre(kSpacing / 2 + (k % kGrid) * kSpacing, kSpacing / 2 + (k / kGrid) * kSpacing);
        BenchBorderPiece(style.get(), kSizes, 40, kRadius, centre);
        style->GetPatternByIndex(k)->SetPlacement(1, CPoint(0, 0), CPoint(0, 0), 0.0);
    }
    g_ShowPieces = 1;
    g_ShowDrafting = 0;
    g_ShowSeamAmount = 1;
    const struct {
        const char* driver;
        bool overlap;
        int optimise;
        int cutOutline;
    } cases[] = {
        {"HPGL_VL", false, 0, 0},      {"HPGL_VL", true, 1, 0},     {"HPGL_ASC_137A", false, 0, 1},
        {"HPGL_ASC_137A", true, 1, 1}, {"HPGL/2", false, 0, 0},     {"DMPL_SB", false, 1, 0},
        {"HPGL_MUTOH", false, 0, 1},   {"HPGL_GRAPHTEC_NEW", false, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.driver) + (c.overlap ? " overlapping" : " apart"));
        auto plot = [&](bool cull, int* pages) {
            g_PlotCutOutline = c.cutOutline;
            CStringPlotOutput out;
            CPlotCommandInput in = Input(style.get(), c.driver);
            in.chosenSizes = {1, 1, 1};
            in.overlap = c.overlap;
            in.output = &out;
            in.cullPages = cull;
            in.settings.m_nPaperWidth = 150;
            in.settings.m_nPaperLength = 250;
            in.settings.m_nOptimiseOrder = c.optimise;
            in.piecesBounds = [] { return CRect(0, 0, kGrid * kSpacing, kGrid * kSpacing); };
            const CPlotCommandResult r = RunPlotCommand(in);
            EXPECT_TRUE(r.plotted) << r.error;
            *pages = r.pages;
            return out.m_bytes;
        };
        int culledPages = 0, fullPages = 0;
        const std::string culled = plot(true, &culledPages), full = plot(false, &fullPages);
        EXPECT_EQ(culledPages, fullPages);
        EXPECT_GE(culledPages, 6);
        EXPECT_FALSE(culled.empty());
        EXPECT_TRUE(culled == full) << culled.size() << " bytes against " << full.size();
    }
}

namespace {
// A piece whose border is the box in every size, placed with `offset`
// turned by `angle` about the box's top-left corner.
CGPattern* AddBoxPiece(CGStyle* style, const CRect& box, CPoint offset, double angle) {
    const CPoint corners[4] = {box.TopLeft(), CPoint(box.left, box.bottom), box.BottomRight(), CPoint(box.right, box.top)};
    CGPattern* piece = AddCornerPiece(style, [&corners](int corner, int) { return corners[corner]; });
    piece->SetPlacement(1, offset, box.TopLeft(), angle);
    return piece;
}

// A drafting line between two hidden points (a shown point would add its mark).
void AddDraftingLine(CGStyle* style, CPoint a, CPoint b) {
    CGDCtrlPointList nodes;
    for (const CPoint& at : {a, b}) {
        auto* p = new CGDPPoint(style, 0, 0);
        for (int s = 0; s < style->GetSizeCount(); ++s) p->SetPos(s, at.x, at.y);
        style->AddCtrlPoint(p);
        auto* n = new CGDCtrlPoint();
        n->m_pPoint = p;
        nodes.AddTail(n);
    }
    auto* line = new CGDPLine(style, 0, 1);
    line->SetNodes(nodes);
    style->AddCtrlPoint(line);
}
}  // namespace

// What the plot puts on each page is what the work area's paper band shows in
// that page's cell: the band's pages start at the drawing's left edge, 500 mm
// of roll apiece, its strips run up from the drawing's bottom one printable
// width each. hp2xx reads each page; its range (40 units a mm, y up from the
// cell's lower edge) must be the drawn boxes clipped to the cell.
TEST_F(PlotCommand, PagesHoldWhatThePaperBandShowsInTheirCells) {
    constexpr int u = 100, mm = u;  // model units a millimetre
    const struct Case {
        const char* name;
        std::vector<CRect> lines;  // drafting lines, corner to corner
        struct Piece {
            CRect box;
            CPoint offset;
            double angle;
        };
        std::vector<Piece> pieces;
        CPoint viewOrigin;
        std::vector<CRect> drawn;  // in the work area: what the plot must show
    } cases[] = {
        {"drafting at 0", {{0, 0, 200 * mm, 100 * mm}}, {}, {}, {{0, 0, 200 * mm, 100 * mm}}},
        {"drafting at 300 mm",
         {{300 * mm, 20 * mm, 600 * mm, 120 * mm}},
         {},
         {},
         {{300 * mm, 20 * mm, 600 * mm, 120 * mm}}},
        // Turned a quarter about its top-left corner: 50 mm across, 100 mm down,
        // then moved by the view origin less the offset.
        {"piece turned",
         {},
         {{{0, 0, 100 * mm, 50 * mm}, CPoint(-200 * mm, 0), 1.5707963267948966}},
         CPoint(70 * mm, 30 * mm),
         {{220 * mm, 30 * mm, 270 * mm, 130 * mm}}},
        {"two pieces across a page break",
         {},
         {{{0, 0, 100 * mm, 50 * mm}, CPoint(0, 0), 0.0}, {{450 * mm, 0, 550 * mm, 80 * mm}, CPoint(0, 0), 0.0}},
         {},
         {{0, 0, 100 * mm, 50 * mm}, {450 * mm, 0, 550 * mm, 80 * mm}}},
        {"piece wider than the roll",
         {},
         {{{0, 0, 100 * mm, 400 * mm}, CPoint(0, 0), 0.0}},
         {},
         {{0, 0, 100 * mm, 400 * mm}}},
    };
    const CPlotPaper paper{300, -1, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto style = std::make_unique<CGStyle>("", "band", "", "", "", CGStyle::kCurrentVersion, u);
        style->InsertSize(0, "M", RGB(0, 0, 0), 1, "", 0);
        style->SetBaseSize(0);
        style->SetViewOriginValue(c.viewOrigin);
        for (const CRect& l : c.lines) AddDraftingLine(style.get(), l.TopLeft(), l.BottomRight());
        for (const auto& p : c.pieces) AddBoxPiece(style.get(), p.box, p.offset, p.angle);
        g_ShowDrafting = 1;
        g_ShowPieces = 1;
        g_ShowSeamAmount = 0;
        auto pieces = [&style] {
            CRect r;
            for (int i = 0; i < style->GetPatternCount(); ++i)
                r.UnionRect(r, style->GetPatternByIndex(i)->GetPlacedBounds(0));
            return r;
        };
        CRect extent;
        extent.UnionRect(style->GetDesignBounds(0), pieces());
        int bandTop = 0, bandBottom = 0;
        PaperBandEdges(extent, paper, u, &bandTop, &bandBottom);
        const int strip = bandBottom - bandTop, page = 500 * mm;

        CStringPlotOutput out;
        CPlotCommandInput in = Input(style.get(), "HPGL_VL");
        in.output = &out;
        in.chosenSizes = {1};
        in.settings.m_nPaperWidth = paper.m_nWidth;
        in.settings.m_nPaperLength = paper.m_nLength;
        in.settings.m_nJoinMarkSpacing = 0;
        in.draftingBounds = [&style] { return style->GetDesignBounds(0); };
        in.piecesBounds = pieces;
        const CPlotCommandResult r = RunPlotCommand(in);
        ASSERT_TRUE(r.plotted) << r.error;

        // The cells of the band that something reaches, in page order (strip
        // by strip, pages along each).
        const int columns = (extent.Width() + page - 1) / page, rows = (extent.Height() + strip - 1) / strip;
        EXPECT_EQ(r.pages, columns * rows);
        CTempDir dir;
        dir.WriteFile("plot.plt", out.m_bytes);
        for (int row = 0, index = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column, ++index) {
                SCOPED_TRACE("page " + std::to_string(index + 1));
                const CRect cell(extent.left + column * page, bandBottom - (row + 1) * strip,
                                 extent.left + (column + 1) * page, bandBottom - row * strip);
                CRect shown;
                for (const CRect& d : c.drawn) {
                    CRect clipped;
                    // Closed boxes: a box that only touches the cell still draws on it.
                    if (d.left <= cell.right && d.right >= cell.left && d.top <= cell.bottom && d.bottom >= cell.top)
                        clipped = CRect(std::max(d.left, cell.left), std::max(d.top, cell.top),
                                        std::min(d.right, cell.right), std::min(d.bottom, cell.bottom));
                    if (!clipped.IsRectNull())
                        shown = shown.IsRectNull() ? clipped : CRect(std::min(shown.left, clipped.left),
                                                                     std::min(shown.top, clipped.top),
                                                                     std::max(shown.right, clipped.right),
                                                                     std::max(shown.bottom, clipped.bottom));
                }
                std::vector<CRange> ranges;
                ASSERT_EQ(RunHp2xx(dir, dir.Path("plot.plt"), index + 1, false, &ranges), 0)
                    << dir.ReadFile("hp2xx.log");
                ASSERT_EQ(ranges.size(), 1u) << dir.ReadFile("hp2xx.log");
                // 40 plotter units a millimetre; the plot's 0.1 mm margin and
                // the rounding allow 5 units.
                auto plotter = [](int modelUnits) { return modelUnits * 40 / u; };
                EXPECT_NEAR(ranges[0].x0, plotter(shown.left - cell.left), 5);
                EXPECT_NEAR(ranges[0].x1, plotter(shown.right - cell.left), 5);
                EXPECT_NEAR(ranges[0].y0, plotter(cell.bottom - shown.bottom), 5);
                EXPECT_NEAR(ranges[0].y1, plotter(cell.bottom - shown.top), 5);
            }
    }
}

namespace {
// The strokes of an HPGL file: each pen-down run with the line type it was
// drawn in ("LT;" solid, else the text after "LT"), in plotter units.
struct CStroke {
    std::string lineType;
    std::vector<CPoint> points;
};

std::vector<CStroke> HpglStrokes(const std::string& bytes) {
    std::vector<CStroke> strokes;
    std::string lineType;
    CPoint at;
    bool down = false;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t end = std::min(bytes.find(';', i), bytes.size());
        const std::string command = bytes.substr(i, end - i);
        i = end + 1;
        if (command.size() < 2) continue;
        const std::string name = command.substr(0, 2), args = command.substr(2);
        if (name == "LT") {
            lineType = args;
            continue;
        }
        if (name != "PU" && name != "PD") continue;
        std::vector<int> numbers;
        std::stringstream in(args);
        for (std::string n; std::getline(in, n, ',');)
            if (!n.empty()) numbers.push_back(std::stoi(n));
        if (name == "PD" && !down) strokes.push_back({lineType, {at}});
        down = name == "PD";
        for (std::size_t k = 0; k + 1 < numbers.size(); k += 2) {
            at = CPoint(numbers[k], numbers[k + 1]);
            if (down) strokes.back().points.push_back(at);
        }
    }
    return strokes;
}

CRect StrokeBox(const CStroke& s) {
    CRect box(s.points[0], s.points[0]);
    for (const CPoint& p : s.points)
        box = CRect(std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
                    std::max(box.bottom, p.y));
    return box;
}
}  // namespace

// What the plot holds besides the piece's own outline follows the switches:
// the drafting lines while the work area shows them, the cut line dashed or
// solid as the print and plot page says, the net outline only when asked.
TEST_F(PlotCommand, DraftingLinesAndTheCutLineFollowThePlotSettings) {
    constexpr int mm = 100;
    auto style = std::make_unique<CGStyle>("", "contents", "", "", "", CGStyle::kCurrentVersion, mm);
    style->InsertSize(0, "M", RGB(0, 0, 0), 1, "", 0);
    style->SetBaseSize(0);
    AddDraftingLine(style.get(), CPoint(0, 0), CPoint(200 * mm, 0));
    // 100 x 50 mm, clockwise on the sheet, so the 10 mm seam lies outside.
    const CPoint corners[4] = {{0, 0}, {100 * mm, 0}, {100 * mm, 50 * mm}, {0, 50 * mm}};
    CGPattern* piece = AddCornerPiece(style.get(), [&corners](int corner, int) { return corners[corner]; });
    piece->SetPlacement(1, CPoint(-300 * mm, -100 * mm), CPoint(0, 0), 0.0);
    auto* border = static_cast<CGPCurve*>(piece->GetPrimitiveAt(0));
    border->SetSeamAllowanceWhole(new CGSeamAllowance(border->GetCtrlPointByIndex(0), 10 * mm, 10 * mm, 1, 0, nullptr));
    border->SetModified(-1);
    // Plotter units (40 a mm) of each outline's box.
    const CSize drafting(200 * 40, 0), cut(120 * 40, 70 * 40), net(100 * 40, 50 * 40);
    struct Case {
        int showDrafting, dashed, netOutline;
    };
    for (const Case c : {Case{1, 1, 1}, Case{0, 1, 1}, Case{1, 0, 1}, Case{0, 0, 0}, Case{1, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << "drafting " << c.showDrafting << ", dashed " << c.dashed << ", net "
                                        << c.netOutline);
        g_ShowDrafting = c.showDrafting;
        g_ShowPieces = 1;
        g_PlotOuterLineType = c.dashed;
        g_PlotSeamOutline = c.netOutline;
        CStringPlotOutput out;
        CPlotCommandInput in = Input(style.get(), "HPGL_VL");
        in.output = &out;
        in.chosenSizes = {1};
        in.draftingBounds = [&style] { return style->GetDesignBounds(0); };
        in.piecesBounds = [&] { return piece->GetPlacedBounds(0); };
        ASSERT_TRUE(RunPlotCommand(in).plotted);
        std::map<std::string, std::vector<std::string>> found;  // box size -> line types
        for (const CStroke& s : HpglStrokes(out.m_bytes)) {
            const CRect b = StrokeBox(s);
            found[std::to_string(b.Width()) + "x" + std::to_string(b.Height())].push_back(s.lineType);
        }
        auto key = [](CSize z) { return std::to_string(z.cx) + "x" + std::to_string(z.cy); };
        EXPECT_EQ(found.count(key(drafting)), c.showDrafting ? 1u : 0u);
        ASSERT_EQ(found[key(cut)].size(), 1u) << out.m_bytes;
        // "LT;" and no "LT" draw solid; "LT2,..." dashes.
        EXPECT_EQ(!found[key(cut)][0].empty(), c.dashed != 0) << found[key(cut)][0];
        EXPECT_EQ(found.count(key(net)), c.netOutline ? 1u : 0u) << out.m_bytes;
        if (c.netOutline) {
            EXPECT_EQ(found[key(net)][0], "") << "the net outline stays solid";
        }
    }
}

namespace {
// A piece 300 x 200 mm named "BACK" in three equal sizes: a text, the border,
// then a grain line with its labels (the piece's name), so that each size's
// copy ends with a text and its last line is a grain line chevron's.
CGPattern* AddLabelledPiece(CGStyle* style) {
    const int sizes = style->GetSizeCount();
    auto* piece = new CGPattern(style);
    style->AddPattern(piece);
    piece->m_strName = "BACK";
    auto point = [piece, sizes](int x, int y) {
        auto* p = new CGDPPoint(piece, 0, 1);
        for (int s = 0; s < sizes; ++s) p->SetPos(s, x, y);
        piece->AddCtrlPoint(p);
        return p;
    };
    auto add = [piece](CGPPrimitive* p) {
        piece->AddPrimitive(p);
        piece->AddToSize(-1, p);
    };
    LOGFONT font{};
    font.lfHeight = 1000;
    add(CGPatternText::CGPatternTextFromParams(piece, point(4000, 10000), font, "FRONT"));
    auto* border = new CGBorder(piece);
    add(border);
    for (const CPoint& at : {CPoint(0, 0), CPoint(0, 20000), CPoint(30000, 20000), CPoint(30000, 0)}) {
        auto* c = new CGPCtrlPoint(border);
        c->m_nType = CPT_CORNER;
        c->m_pPoint = point(at.x, at.y);
        border->AddCtrlPointTail(c, 0);
    }
    border->SetModified(-1);
    add(new CGGrainLine(piece, point(5000, 15000), point(25000, 15000)));
    piece->SetPlacement(1, CPoint(0, 0), CPoint(0, 0), 0.0);
    return piece;
}

// The HPGL commands of a plot file, without their ";".
std::vector<std::string> HpglCommands(const std::string& bytes) {
    std::vector<std::string> commands;
    std::stringstream in(bytes);
    for (std::string c; std::getline(in, c, ';');)
        if (!c.empty()) commands.push_back(c);
    return commands;
}
}  // namespace

// The sizes apart on 500 mm pages of a 1600 mm roll: the M copy crosses the
// page break, the L copy lies on the second page only. A page that skips a
// copy must not draw the copy's last line from where the copy before left the
// pen (a 185 mm cut from the end of a text to the page's edge): for every
// driver the plot file is the one every page playing every copy in full
// writes, and on HPGL_SB every stroke after a pen or line type selection
// starts with a pen-up move.
TEST_F(PlotCommand, ACopyOffThePageDrawsNoLineFromTheCopyBefore) {
    auto style = std::make_unique<CGStyle>("", "stray", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int s = 0; s < 3; ++s) style->InsertSize(s, std::string(1, "SML"[s]), RGB(0, 0, 0), 1, "", 0);
    style->SetBaseSize(1);
    AddLabelledPiece(style.get());
    g_ShowPieces = 1;
    g_ShowDrafting = 0;
    g_GrainLineShowInfo = 1;
    g_PlotInnerLineStyle = 1;  // the border dashed: the grain line selects the solid pen again
    for (const std::string& driver : KnownPlotDriverNames()) {
        SCOPED_TRACE(driver);
        auto plot = [&](bool cull, int* pages) {
            CStringPlotOutput out;
            CPlotCommandInput in = Input(style.get(), driver.c_str());
            in.output = &out;
            in.cullPages = cull;
            in.settings.m_nPaperWidth = 1600;
            in.piecesBounds = [] { return CRect(0, 0, 30000, 20000); };
            const CPlotCommandResult r = RunPlotCommand(in);
            EXPECT_TRUE(r.plotted) << r.error;
            *pages = r.pages;
            return out.m_bytes;
        };
        int pages = 0, fullPages = 0;
        const std::string culled = plot(true, &pages), full = plot(false, &fullPages);
        EXPECT_FALSE(culled.empty());
        EXPECT_TRUE(culled == full) << culled.size() << " bytes against " << full.size();
        if (driver != "HPGL_SB") continue;
        EXPECT_EQ(pages, 2);
        const std::vector<std::string> commands = HpglCommands(culled);
        bool selected = false;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const std::string& c = commands[i];
            if (c.rfind("SP", 0) == 0 || c.rfind("LT", 0) == 0) selected = true;
            if (c.rfind("PD", 0) == 0) {
                EXPECT_FALSE(selected) << "command " << i << ": " << c;
            }
            if (c.rfind("PU", 0) == 0 || c.rfind("PD", 0) == 0) selected = false;
        }
    }
}
