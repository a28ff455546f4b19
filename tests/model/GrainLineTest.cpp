// The grain line (arrowheads, text fitting, stored form) and the piece-wide
// operations around it: the automatic grain line and the plotting order of a
// size under the cutting pass.
#include "DesignFileFixtures.h"
#include "ModelFixtures.h"
#include "geometry/GeomConst.h"
#include "model/draw/PlotJob.h"
#include "model/file/StyleFile.h"
#include "platform/RecordingDC.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>
#include <memory>

namespace {

class GrainLineTest : public CSmallPieceTest {
protected:
    void TearDown() override { SetGrainLabelExpander(nullptr); }
    CGGrainLine* AddGrain(CPoint a, CPoint b) {
        CGDPPoint* p1 = AddPiecePoint(m_piece, a.x, a.y);
        CGDPPoint* p2 = AddPiecePoint(m_piece, b.x, b.y);
        return Add(new CGGrainLine(m_piece, p1, p2));
    }
};

TEST_F(GrainLineTest, ArrowheadLengthByMode) {
    struct Case {
        const char* name;
        int given;
        int lineMM;
        double arrowMM;
    };
    const Case cases[] = {
        {"automatic, short line: a sixth", 0, 119, 119.0 / 6},
        {"automatic, 120 mm and longer", 0, 120, 20.0},
        {"automatic, long line", 0, 500, 20.0},
        {"given, below the full length", 1, 50, 7.5},
        {"given, full length", 1, 100, 15.0},
        {"given, longer", 1, 300, 15.0},
        {"zero length", 1, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_GrainLineFixedSize = c.given;
        const CDPoint v = GrainArrowVector(CPoint(0, 0), CPoint(0, c.lineMM * 100), 100);
        EXPECT_NEAR(std::hypot(v.x, v.y), c.arrowMM * 100, 1e-6);
        if (c.lineMM > 0) {
            EXPECT_GT(v.y, 0.0);
        }
    }
}

// After a settings change every grain line of the style is laid out again in
// every size: the texts of a three-size piece follow the new template.
TEST_F(GrainLineTest, MarkedGrainLinesAreRebuiltInEverySize) {
    m_style.reset(MakeStyle({"", "", ""}, 0));
    m_piece = new CGPattern(m_style.get());
    m_style->AddPattern(m_piece);
    SetGrainLabelExpander([](CGPattern*, const std::string& text, int) { return text; });
    g_GrainLineFont.lfHeight = 50000;
    g_GrainLineText1 = "W";
    CGGrainLine* grain = AddGrain(CPoint(0, 0), CPoint(300000, 0));
    const auto widths = [grain] {
        std::vector<int> w;
        for (int size = 0; size < 3; ++size) {
            const CGGrainLine::CTextBox& box = grain->GetUpperBox(size);
            w.push_back(box.corner[1].x - box.corner[0].x);
        }
        return w;
    };
    for (int size = 0; size < 3; ++size) grain->Rebuild(size);
    const std::vector<int> before = widths();
    ASSERT_GT(before[0], 0);
    g_GrainLineText1 = "WWWW";
    MarkGrainLinesChanged(m_style.get());
    for (int size = 0; size < 3; ++size) {
        EXPECT_TRUE(grain->IsBoundsStale(size));
        // What the drawing does with a stale line.
        if (grain->IsBoundsStale(size)) grain->Rebuild(size);
    }
    const std::vector<int> after = widths();
    for (int size = 0; size < 3; ++size) EXPECT_GT(after[std::size_t(size)], 3 * before[std::size_t(size)]);
}

// Each size keeps its own pair of text boxes when a size is put in or taken
// out in the middle: the boxes after it move along with their sizes, upper and
// lower together, and the new size starts with an empty pair.
TEST_F(GrainLineTest, TextBoxesMoveWithTheirSizes) {
    m_style.reset(MakeStyle({"", "", ""}, 0));
    m_piece = new CGPattern(m_style.get());
    m_style->AddPattern(m_piece);
    SetGrainLabelExpander([](CGPattern*, const std::string& text, int size) {
        return text + std::string(static_cast<std::size_t>(size) + 1, 'W');
    });
    g_GrainLineFont.lfHeight = 50000;
    g_GrainLineText1 = "U";
    g_GrainLineText2 = "LLLLLL";
    CGGrainLine* grain = AddGrain(CPoint(0, 0), CPoint(600000, 0));
    for (int size = 0; size < 3; ++size) grain->Rebuild(size);
    using Widths = std::pair<int, int>;
    const auto widths = [grain](int size) {
        const CGGrainLine::CTextBox& upper = grain->GetUpperBox(size);
        const CGGrainLine::CTextBox& lower = grain->GetLowerBox(size);
        return Widths(upper.corner[1].x - upper.corner[0].x, lower.corner[1].x - lower.corner[0].x);
    };
    const Widths before[3] = {widths(0), widths(1), widths(2)};
    ASSERT_GT(before[0].first, 0);
    ASSERT_LT(before[0].first, before[1].first);
    ASSERT_LT(before[1].first, before[2].first);
    ASSERT_NE(before[1].first, before[1].second);

    grain->InsertSize(1);
    EXPECT_EQ(widths(0), before[0]);
    EXPECT_EQ(widths(1), Widths(0, 0));
    EXPECT_DOUBLE_EQ(grain->GetLowerBox(1).scale, 1.0);
    EXPECT_EQ(widths(2), before[1]);
    EXPECT_EQ(widths(3), before[2]);

    grain->RemoveSize(0);
    EXPECT_EQ(widths(0), Widths(0, 0));
    EXPECT_EQ(widths(1), before[1]);
    EXPECT_EQ(widths(2), before[2]);
}

// A centred text exactly as long as the room between the arrowheads keeps its
// size; one unit longer it shrinks to the room, towards the line. Each case is
// a test of its own: the text is made wide enough for every case (a line
// shorter than 100 mm would change the arrowheads), so no case hides another.
struct RoomCase {
    const char* name;
    int extra;
    bool shrunk;
};

class GrainLineRoomTest : public GrainLineTest, public testing::WithParamInterface<RoomCase> {};

TEST_P(GrainLineRoomTest, TextShrinksOnlyWhenLongerThanTheRoom) {
    const RoomCase& c = GetParam();
    g_GrainLineFont.lfHeight = 100000;  // 10 mm
    // Lines of 100 mm and more have 15 mm arrowheads at each end.
    constexpr int kArrowheads = 3000, kShortestLine = 10000;
    std::size_t letters = 40;
    int width = 0;
    for (int tries = 0; tries < 8; ++tries, letters *= 2) {
        SetGrainLabelExpander([letters](CGPattern*, const std::string&, int) { return std::string(letters, 'W'); });
        // A probe line long enough that its text keeps its size.
        CGGrainLine* probe = AddGrain(CPoint(0, 0), CPoint(1 << 28, 0));
        probe->Rebuild(0);
        const CGGrainLine::CTextBox& wide = probe->GetUpperBox(0);
        width = wide.corner[1].x - wide.corner[0].x;
        ASSERT_GT(width, 0) << "the text measures nothing";
        EXPECT_DOUBLE_EQ(wide.scale, 1.0);
        if (width + kArrowheads + c.extra >= kShortestLine) break;
    }
    const int length = width + kArrowheads + c.extra;
    ASSERT_GE(length, kShortestLine) << "a text of " << letters << " letters is still narrower than the line";
    CGGrainLine* grain = AddGrain(CPoint(0, 0), CPoint(length, 0));
    grain->Rebuild(1);
    const CGGrainLine::CTextBox& box = grain->GetUpperBox(1);
    EXPECT_EQ(box.scale < 1.0, c.shrunk);
    if (c.shrunk) {
        EXPECT_NEAR(box.scale, (width - 1.0) / width, 1e-9);
        // The bottom edge stays on the line, centred.
        EXPECT_EQ(box.corner[2].y, 0);
        EXPECT_NEAR((box.corner[2].x + box.corner[3].x) / 2.0, length / 2.0, 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GrainLineRoomTest,
                         testing::Values(RoomCase{"RoomEqualsTheText", 0, false}, RoomCase{"OneUnitShort", -1, true}),
                         [](const testing::TestParamInfo<RoomCase>& info) { return std::string(info.param.name); });

TEST_F(GrainLineTest, CoincidentEndsShrinkTheTextToNothing) {
    SetGrainLabelExpander([](CGPattern*, const std::string&, int) { return std::string("X"); });
    CGGrainLine* grain = AddGrain(CPoint(500, 500), CPoint(500, 500));
    grain->Rebuild(0);
    EXPECT_DOUBLE_EQ(grain->GetUpperBox(0).scale, 0.0);
    grain->SetTextAcross(1);
    grain->Rebuild(0);
    EXPECT_DOUBLE_EQ(grain->GetUpperBox(0).scale, 1.0);  // across the line no fitting is done
}

// On a border 10 mm wide the grain line is 10 mm long whatever the fraction;
// a second call moves the same points; a size with its own grain line loses
// it to the common one.
TEST_F(GrainLineTest, AutomaticGrainLine) {
    CGDPPoint* corner = AddPiecePoint(m_piece, 0, 0);
    Add(new CFakeBorder(m_piece, corner));
    CGGrainLine* own = AddGrain(CPoint(1, 1), CPoint(2, 2));
    m_piece->RemoveFromSize(0, own);

    m_piece->CreateGrainline(1.570796326795, 0.5);  // along +y
    CGPPrimitive* g0 = nullptr;
    CGPPrimitive* g1 = nullptr;
    ASSERT_TRUE(m_piece->FindInSize(0, PK_GRAIN_LINE, &g0));
    ASSERT_TRUE(m_piece->FindInSize(1, PK_GRAIN_LINE, &g1));
    EXPECT_EQ(g0, g1);
    EXPECT_EQ(m_piece->FindPrimitive(own), nullptr);  // size 1's own grain line was deleted
    CGDPPoint *start = nullptr, *end = nullptr;
    static_cast<CGGrainLine*>(g0)->GetEnds(&start, &end);
    // The square is 10 mm wide: 10 mm / 0.5 of extent, half of it drawn.
    EXPECT_EQ(start->GetPos(0), CPoint(500, 0));
    EXPECT_EQ(end->GetPos(0), CPoint(500, 1000));
    EXPECT_EQ(start->GetPos(1), CPoint(500, 0));
    const int primitives = m_piece->GetPrimitiveCount();

    corner->SetPos(1, 2000, 0);
    m_piece->CreateGrainline(0.0, 0.8);  // along +x
    EXPECT_EQ(m_piece->GetPrimitiveCount(), primitives);
    // 0.8 of the 12.5 mm that 10 mm / 0.8 asks for: never shorter than 10 mm.
    EXPECT_EQ(start->GetPos(1), CPoint(2000, 500));
    EXPECT_EQ(end->GetPos(1), CPoint(3000, 500));
}

// A primitive that records when it is plotted.
class CPlotOrderItem : public CGPPrimitive {
public:
    CPlotOrderItem(int kind, int subKind, CGPattern* piece, std::vector<std::string>* log, std::string name)
        : CGPPrimitive(kind, piece), m_nSubKind(subKind), m_pLog(log), m_strName(std::move(name)) {}
    int GetSubKind() const override { return m_nSubKind; }
    void Plot(CPlotJob*, const CPlacement&, int, const CViewTransform&) override { m_pLog->push_back(m_strName); }
    int m_nSubKind;
    std::vector<std::string>* m_pLog;
    std::string m_strName;
};

TEST_F(GrainLineTest, CuttingPassPlotsInnerFeaturesFirstAndTheBorderLast) {
    std::vector<std::string> log;
    const struct {
        int kind, subKind;
        const char* name;
    } items[] = {{PK_BORDER, 0, "border"},          {PK_GRAIN_LINE, 0, "grain"}, {PK_DART, 1, "v-dart"},
                 {PK_DART, 8, "diamond"},           {PK_DRILL_HOLE, 0, "drill"}, {PK_INNER_BORDER, 0, "inner"},
                 {PK_LASER_TEMPLATE, 0, "laser"}};
    for (const auto& item : items) {
        auto* p = new CPlotOrderItem(item.kind, item.subKind, m_piece, &log, item.name);
        m_piece->AddPrimitive(p);
        m_piece->AddToSize(0, p);
    }
    CRecordingPlotJob job;
    struct Case {
        int pass;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {0, {"border", "grain", "v-dart", "diamond", "drill", "inner", "laser"}},
        {1, {"v-dart", "drill", "inner", "laser", "border"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pass);
        log.clear();
        g_PlotPass = c.pass;
        m_piece->RefreshSeamSides();
        m_piece->PlotSizeElements(&job, 0, CViewTransform(1.0, {0, 0}));
        EXPECT_EQ(log, c.order);
    }
    g_PlotPass = 0;
}

// The arrowheads by the piece's grain direction, each told by its apex and the
// side its arms run to, on the screen and in the plot alike: a 200 mm line
// with 15 mm arrowheads is 200 pixels at 100 units a pixel.
TEST_F(GrainLineTest, ArrowheadsFollowTheGrainDirectionOnScreenAndInThePlot) {
    g_GrainLineShowInfo = 0;
    g_PlotGrainLine = 1;
    CGGrainLine* grain = AddGrain(CPoint(0, 0), CPoint(20000, 0));
    const CViewTransform view(100.0, CPoint(0, 0));
    struct SHead {
        int apex, side;  // apex x, and the side (-1 left, +1 right) of its arms
        bool operator==(const SHead&) const = default;
    };
    auto head = [](const std::vector<CPoint>& p) {
        EXPECT_EQ(p.size(), 3u);
        EXPECT_EQ(p[1].y, 0);
        EXPECT_NEAR(std::hypot(p[0].x - p[1].x, p[0].y - p[1].y), 15.0, 1.0);
        EXPECT_EQ(p[0].x - p[1].x, p[2].x - p[1].x);
        EXPECT_EQ(p[0].y - p[1].y, p[1].y - p[2].y);
        return SHead{p[1].x, p[0].x > p[1].x ? 1 : -1};
    };
    auto drawn = [&](int size) {
        CRecordingDC dc;
        grain->DrawWithColor(&dc, CPlacement(), size, RGB(1, 2, 3), view);
        std::vector<SHead> heads;
        int polylines = 0;
        for (const SDCCall& call : dc.GetCalls()) {
            if (call.kind != SDCCall::EKind::Polyline) continue;
            // An open line ends with its last pixel's neighbour below, so the pixel is drawn.
            std::vector<CPoint> points = call.points;
            if (points.size() >= 2) points.pop_back();
            if (polylines++ == 0) {
                EXPECT_EQ(points.front(), CPoint(0, 0));  // the line itself
                EXPECT_EQ(points.back(), CPoint(200, 0));
            } else {
                heads.push_back(head(points));
            }
        }
        return std::make_pair(polylines, heads);
    };
    auto plotted = [&](int size) {
        CRecordingPlotJob job;
        grain->PlotWithColor(&job, CPlacement(), size, RGB(1, 2, 3), view);
        std::vector<CPoint> run;
        std::vector<std::vector<CPoint>> strokes;
        for (const std::string& call : job.m_calls) {
            int x = 0, y = 0;
            if (std::sscanf(call.c_str(), "MoveTo %d %d", &x, &y) == 2) {
                if (!run.empty()) strokes.push_back(run);
                run = {CPoint(x, y)};
            } else if (std::sscanf(call.c_str(), "LineTo %d %d", &x, &y) == 2) {
                run.emplace_back(x, y);
            }
        }
        if (!run.empty()) strokes.push_back(run);
        std::vector<SHead> heads;
        for (std::size_t i = 1; i < strokes.size(); ++i) heads.push_back(head(strokes[i]));
        return std::make_pair(static_cast<int>(strokes.size()), heads);
    };
    struct Case {
        int direction;
        std::vector<SHead> heads;
    };
    const Case cases[] = {
        {0, {{15, -1}, {185, 1}}},                      // two tips inside the ends, towards the middle
        {1, {{200, -1}}},                               // one-way: at the end point
        {2, {{0, 1}, {200, -1}}},                       // two-way: both ends, outwards
        {3, {{0, 1}, {15, 1}, {200, -1}, {185, -1}}},  // four-way: double heads at both ends
        {7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        m_piece->m_nGrainDirection = c.direction;
        const auto screen = drawn(0);
        EXPECT_EQ(screen.second, c.heads);
        EXPECT_EQ(screen.first, 1 + static_cast<int>(c.heads.size()));
        const auto plot = plotted(0);
        EXPECT_EQ(plot.second, c.heads);
    }
    // One size labelled alone: the others show no grain line; without the
    // plot option the view still shows it and the plot has none; a shadow
    // piece shows and plots none.
    m_piece->m_nGrainDirection = 2;
    g_LabelSize = 1;
    EXPECT_EQ(drawn(0).first, 0);
    EXPECT_EQ(drawn(1).first, 3);
    g_LabelSize = -1;
    g_PlotGrainLine = 0;
    EXPECT_EQ(drawn(0).first, 3);
    EXPECT_EQ(plotted(0).first, 0);
    g_PlotGrainLine = 1;
    m_piece->SetShadowFlag(1);
    EXPECT_EQ(drawn(0).first, 0);
    EXPECT_EQ(plotted(0).first, 0);
    m_piece->SetShadowFlag(0);
}

// Both texts run along the line as it was drawn and fill their boxes at
// every angle of the piece: each starts at its box's first corner as plotted,
// runs along the box's long edge to the second corner, and its line's foot
// lies on the box's short edge at the third. A line drawn right to left is
// not turned to keep its texts readable: they are written upside down.
TEST_F(GrainLineTest, TextsRunAlongTheLineAsDrawnAndFillTheirBoxes) {
    SetGrainLabelExpander([](CGPattern*, const std::string&, int) { return std::string("GRAIN"); });
    g_GrainLineFont.lfHeight = 50000;  // 5 mm
    const CViewTransform view(1.0, CPoint());
    for (const bool backwards : {false, true}) {
        CGGrainLine* grain = backwards ? AddGrain(CPoint(600000, 200000), CPoint(0, 200000))
                                       : AddGrain(CPoint(0, 0), CPoint(600000, 0));
        grain->Rebuild(0);
        for (int degrees : {0, 30, 90, 135, 180, 225, 270, 300, 350}) {
            SCOPED_TRACE(testing::Message() << (backwards ? "backwards, " : "") << degrees << " degrees");
            m_piece->SetPlacement(1, CPoint(), CPoint(300000, 100000), degrees * kPi / 180.0);
            const CPlacement placement = m_piece->GetPlacement();
            CRecordingPlotJob job;
            grain->PlotWithColor(&job, placement, 0, RGB(1, 2, 3), view);
            std::vector<std::vector<CDPoint>> boxes;
            for (const CGGrainLine::CTextBox* box : {&grain->GetUpperBox(0), &grain->GetLowerBox(0)}) {
                boxes.emplace_back();
                for (const CPoint& c : box->corner) boxes.back().push_back(view.ModelToScreenD(c, placement));
            }
            // The text's direction on the page: the line's, turned with the
            // piece (a quarter turn of the piece takes 900 off), half a turn
            // more for a line drawn right to left.
            const int expected = ((-degrees * 10 + (backwards ? 1800 : 0)) % 3600 + 3600) % 3600;
            int escapement = 0, texts = 0;
            for (const std::string& call : job.m_calls) {
                if (call.rfind("SetFont ", 0) == 0) {
                    escapement = std::stoi(call.substr(call.rfind(' ') + 1));
                    EXPECT_EQ(((escapement % 3600) + 3600) % 3600, expected) << call;
                } else if (call.rfind("TextOut ", 0) == 0) {
                    int x = 0, y = 0;
                    ASSERT_EQ(std::sscanf(call.c_str(), "TextOut %d %d", &x, &y), 2) << call;
                    const std::vector<CDPoint>& box = boxes[static_cast<std::size_t>(texts++ % 2)];
                    const double width = std::hypot(box[1].x - box[0].x, box[1].y - box[0].y);
                    const double height = std::hypot(box[2].x - box[0].x, box[2].y - box[0].y);
                    const double e = escapement / 1800.0 * kPi;
                    // Along the text, and down from its top (page y runs down).
                    const CDPoint along(std::cos(e), -std::sin(e)), down(std::sin(e), std::cos(e));
                    const auto near = [](const CDPoint& c, double px, double py) {
                        return std::hypot(c.x - px, c.y - py) < 3.0;
                    };
                    EXPECT_TRUE(near(box[0], x, y)) << call;
                    EXPECT_TRUE(near(box[1], x + along.x * width, y + along.y * width)) << call;
                    EXPECT_TRUE(near(box[2], x + down.x * height, y + down.y * height)) << call;
                }
            }
            EXPECT_EQ(texts, 2);
            // The view writes them the same way round.
            CRecordingDC dc;
            grain->DrawWithColor(&dc, placement, 0, RGB(1, 2, 3), view);
            int written = 0;
            LOGFONT font;
            for (const SDCCall& call : dc.GetCalls())
                if (call.kind == SDCCall::EKind::SelectFont) {
                    font = call.font;
                } else if (call.kind == SDCCall::EKind::TextOut) {
                    EXPECT_EQ(((font.lfEscapement % 3600) + 3600) % 3600, expected) << call.ToString();
                    ++written;
                }
            EXPECT_GE(written, 2);
        }
    }
}

// A text of two lines is plotted line by line down its box: the first line
// at the box's top-left corner, the second half way to its bottom-left.
TEST_F(GrainLineTest, PlottedLinesShareTheBoxHeight) {
    SetGrainLabelExpander([](CGPattern*, const std::string&, int) { return std::string("AB\r\nCD"); });
    g_GrainLineFont.lfHeight = 50000;  // 5 mm
    g_GrainLineShowInfo = 1;
    g_PlotGrainLine = 1;
    CGGrainLine* grain = AddGrain(CPoint(0, 0), CPoint(600000, 0));
    grain->Rebuild(0);
    CRecordingPlotJob job;
    grain->PlotWithColor(&job, CPlacement(), 0, RGB(1, 2, 3), CViewTransform(1.0, CPoint()));
    std::vector<CPoint> at;
    std::vector<std::string> lines;
    for (const std::string& call : job.m_calls) {
        int x = 0, y = 0;
        char text[8] = {};
        if (std::sscanf(call.c_str(), "TextOut %d %d %7s", &x, &y, text) == 3) {
            at.emplace_back(x, y);
            lines.emplace_back(text);
        }
    }
    ASSERT_EQ(lines, (std::vector<std::string>{"AB", "CD", "AB", "CD"}));
    for (int b = 0; b < 2; ++b) {
        SCOPED_TRACE(b == 0 ? "upper" : "lower");
        const CGGrainLine::CTextBox& box = b == 0 ? grain->GetUpperBox(0) : grain->GetLowerBox(0);
        const CPoint o = box.corner[0], h = box.corner[2];
        EXPECT_EQ(at[2 * b], o);
        EXPECT_NEAR(at[2 * b + 1].x, (o.x + h.x) / 2.0, 1.0);
        EXPECT_NEAR(at[2 * b + 1].y, (o.y + h.y) / 2.0, 1.0);
        EXPECT_GE(std::abs(h.y - o.y), 500) << "the box has a height to share";
    }
}

TEST_F(GrainLineTest, StoredFormKeepsDirectionPointsAndAcrossFlag) {
    CGGrainLine* grain = AddGrain(CPoint(0, 0), CPoint(0, 20000));
    CGDPPoint* d1 = AddPiecePoint(m_piece, 10, 10);
    CGDPPoint* d2 = AddPiecePoint(m_piece, 900, 10);
    grain->SetEndRefs(d1, d2);
    grain->SetTextAcross(1);
    CReadResult result;
    std::unique_ptr<CGStyle> read = ReadStyleBytes(WriteStyleBytes(*m_style, 1), &result);
    ASSERT_TRUE(read) << result.code;
    auto* copy = dynamic_cast<CGGrainLine*>(read->GetPatternAt(0)->GetPrimitiveAt(0));
    ASSERT_TRUE(copy);
    CGDPPoint *a = nullptr, *b = nullptr;
    copy->GetEndRefs(&a, &b);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->GetPos(0), CPoint(900, 10));
    EXPECT_EQ(copy->GetTextAcross(), 1);
}

// The stored numbers of the ends name elements of the piece: one naming a
// line, or nothing, leaves that end empty, and the direction is kept only
// with both of its points.
TEST_F(GrainLineTest, StoredEndsNamingOtherElementsAreLeftEmpty) {
    CGDPPoint* p0 = AddPiecePoint(m_piece, 0, 0);
    auto* line = new CGDPLine(m_piece, 0, 1);
    m_piece->AddCtrlPoint(line);
    CGDPPoint* p2 = AddPiecePoint(m_piece, 0, 20000);
    CGDPPoint* p3 = AddPiecePoint(m_piece, 500, 0);
    const int a = m_piece->GetCtrlPointIndex(p0), l = m_piece->GetCtrlPointIndex(line);
    const int b = m_piece->GetCtrlPointIndex(p2), d = m_piece->GetCtrlPointIndex(p3);
    const int none = m_piece->GetCtrlPointCount();
    struct Case {
        const char* name;
        int stored[4];
        CGDPPoint* expected[4];
    };
    const Case cases[] = {
        {"all points", {a, b, d, a}, {p0, p2, p3, p0}},
        {"start names a line", {l, b, -1, -1}, {nullptr, p2, nullptr, nullptr}},
        {"end names nothing", {a, none, -1, -1}, {p0, nullptr, nullptr, nullptr}},
        {"direction end names a line", {a, b, d, l}, {p0, p2, nullptr, nullptr}},
        {"direction start names nothing", {a, b, -5, d}, {p0, p2, nullptr, nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMemFile file;
        {
            CArchive out(&file, CArchive::store);
            for (int n : c.stored) out << n;
            out << 0;
            out.Close();
        }
        file.Seek(0, CFile::begin);
        CArchive in(&file, CArchive::load);
        auto grain = std::make_unique<CGGrainLine>(m_piece);
        grain->Load(in);
        grain->ResolveRefs();
        CGDPPoint* got[4] = {};
        grain->GetEnds(&got[0], &got[1]);
        grain->GetEndRefs(&got[2], &got[3]);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], c.expected[i]) << i;
    }
}

}  // namespace
