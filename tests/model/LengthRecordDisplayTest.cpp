// The display of length records: the dimension of straight items and of items
// along lines that bend back, the labels, the label box and its angle, drawing
// on a recording device context, plotting, bounds and hit tests, items of
// placed and unplaced pieces, and the whole-style outputs that take them.
#include "ModelFixtures.h"
#include "TextTestSupport.h"

#include "model/CurrentUnits.h"
#include "geometry/PointsLines.h"
#include "model/draw/PlotJob.h"
#include "model/elements/GLengthRecord.h"
#include "model/pick/StylePick.h"
#include "platform/RecordingDC.h"
#include "settings/Settings.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<CPoint> Points(const CPointList& list) {
    std::vector<CPoint> points;
    for (const CPoint& p : list) points.push_back(p);
    return points;
}



// A style of two sizes at 100 units per millimetre whose font is 3.5 mm high:
// 35 pixels at ten a millimetre, so a label character is 18 pixels (180
// units) wide and 350 high.
class RecordDisplay : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_style.reset(MakeStyle({"g", "g"}, 0));
        LOGFONT font;
        font.lfHeight = 35000;
        font.lfWeight = FW_NORMAL;
        m_style->SetFont(font);
    }
    CGLengthRecord* Record(const std::string& name, std::vector<CGLengthItem*> items) {
        auto* record = new CGLengthRecord(m_style.get());
        CGLengthItemList list;
        for (CGLengthItem* item : items) list.AddTail(item);
        record->SetItems(list);
        record->SetName(name);
        m_style->AddLengthRecord(record);
        return record;
    }
    CGLengthItem* Straight(CGLengthRecord* into, CPoint a, CPoint b, int offset) {
        auto* item = new CGLengthItem(into, 1, AddGradedPoint(m_style.get(), a.x, 0, a.y),
                                      AddGradedPoint(m_style.get(), b.x, 0, b.y));
        item->SetLayout(0.0, offset, 0, 0);
        return item;
    }
    std::unique_ptr<CGStyle> m_style;
};

// The dimension's ends lie a quarter turn from the path's ends at the
// offset's length; the middle of the path stands in it as a vertex.
TEST_F(RecordDisplay, StraightItemLiesToTheSideOfItsOffset) {
    const struct {
        int offset;
        std::vector<CPoint> dimension;
    } cases[] = {
        {1000, {{0, -1000}, {5000, -1000}, {10000, -1000}}},
        {-1000, {{0, 1000}, {5000, 1000}, {10000, 1000}}},
        {0, {{0, 0}, {5000, 0}, {10000, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        CGLengthRecord* record = Record("w", {});
        CGLengthItem* item = Straight(record, CPoint(0, 0), CPoint(10000, 0), c.offset);
        record->SetItems(CGLengthItemList{item});
        item->Recompute();
        EXPECT_FALSE(item->IsChanged());
        EXPECT_EQ(Points(item->m_dimension), c.dimension);
        EXPECT_EQ(item->m_rcExtent, CRect(0, c.dimension[0].y, 10001, c.dimension[0].y + 1));
        // The label "w" (180 x 350) is centred on the middle of the dimension.
        EXPECT_EQ(item->m_textCorners[0], CPoint(5000 - 90, c.dimension[0].y - 175));
        EXPECT_EQ(item->m_textCorners[3], CPoint(5000 + 90, c.dimension[0].y + 175));
    }
}

// A line that runs out and bends back: the middle of the path lies farther
// from the start than the end does, so the dimension is made of two halves
// meeting at a middle end R, off the middle to the offset's side; R stands
// twice in the polyline.
TEST_F(RecordDisplay, PathBendingBackGoesThroughAMiddleEnd) {
    CGDPPoint* a = AddGradedPoint(m_style.get(), 0, 0, 0);
    CGDPPoint* b = AddGradedPoint(m_style.get(), 10000, 0, 0);
    CGDPPoint* c = AddGradedPoint(m_style.get(), 10000, 0, 2000);
    CGDPPoint* d = AddGradedPoint(m_style.get(), 2000, 0, 2000);
    CGDPLine* line = AddCornerLine(m_style.get(), {a, b, c, d});
    CGLengthRecord* record = Record("u", {});
    auto* item = new CGLengthItem(record, 1, a, d, line);
    item->SetLayout(0.0, 1000, 0, 0);
    record->SetItems(CGLengthItemList{item});
    item->Recompute();
    const std::vector<CPoint> dim = Points(item->m_dimension);
    ASSERT_EQ(dim.size(), 5u);
    EXPECT_EQ(dim[0], CPoint(0, -1000));
    EXPECT_EQ(dim[1], CPoint(10707, -707));  // R: 1000 from the middle (10000, 0), half way between the turns
    EXPECT_EQ(dim[2], dim[1]);
    EXPECT_EQ(dim[4], CPoint(2000, 3000));
}

// Ends that coincide, or a path that runs out and straight back (the middle
// end R falls on the middle M), make no dimension: nothing is drawn or hit,
// and the bounds are empty.
TEST_F(RecordDisplay, NoDirectionNoDimension) {
    const struct {
        const char* name;
        std::vector<CPoint> line;  // empty: a straight item between the two ends
    } cases[] = {
        {"ends that coincide", {{500, 500}, {500, 500}}},
        {"R on M", {{500, 500}, {10500, 500}, {500, 501}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGLengthRecord* record = Record("z", {});
        CGLengthItem* item = nullptr;
        if (c.line.size() == 2 && c.line[0] == c.line[1]) {
            item = Straight(record, c.line[0], c.line[1], 1000);
        } else {
            std::vector<CGDPPoint*> nodes;
            for (const CPoint& p : c.line) nodes.push_back(AddGradedPoint(m_style.get(), p.x, 0, p.y));
            CGDPLine* line = nodes.size() == 2 ? AddCornerLine(m_style.get(), {nodes[0], nodes[1]})
                                               : AddCornerLine(m_style.get(), {nodes[0], nodes[1], nodes[2]});
            item = new CGLengthItem(record, 1, nodes.front(), nodes.back(), line);
            item->SetLayout(0.0, 1000, 0, 0);
        }
        record->SetItems(CGLengthItemList{item});
        item->Recompute();
        EXPECT_TRUE(item->m_dimension.IsEmpty());
        EXPECT_TRUE(item->GetBounds().IsRectEmpty());
        CRecordingDC dc;
        item->Draw(&dc, CViewTransform(1.0, CPoint(0, 0)));
        EXPECT_TRUE(dc.GetCalls().empty());
        EXPECT_FALSE(item->HitTestText(500, 500));
        double d = 0;
        EXPECT_FALSE(item->HitTestLine(500, 500, 1000.0, &d));
    }
}

// Three items: each label is the name and its place; every item shows the
// record's total. One item shows the name alone.
TEST_F(RecordDisplay, LabelsAndTheTotal) {
    CGLengthRecord* record = Record("hem", {});
    std::vector<CGLengthItem*> items = {Straight(record, CPoint(0, 0), CPoint(1000, 0), 100),
                                        Straight(record, CPoint(0, 100), CPoint(2000, 100), 100),
                                        Straight(record, CPoint(0, 200), CPoint(3000, 200), 100)};
    record->SetItems(CGLengthItemList{items[0], items[1], items[2]});
    const std::string total = LengthToTextCurrent(6000, 100);
    ASSERT_FALSE(total.empty());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[static_cast<std::size_t>(i)]->GetLabel(), "hem;" + std::to_string(i + 1) + "=");
        EXPECT_EQ(items[static_cast<std::size_t>(i)]->GetDisplayText(), "hem;" + std::to_string(i + 1) + "=" + total);
    }
    CGLengthRecord* single = Record("cuff", {});
    CGLengthItem* one = Straight(single, CPoint(0, 0), CPoint(2500, 0), 100);
    single->SetItems(CGLengthItemList{one});
    EXPECT_EQ(one->GetLabel(), "cuff");
    EXPECT_EQ(one->GetDisplayText(), "cuff" + LengthToTextCurrent(2500, 100));
    // The label box grows with the name.
    one->Recompute();
    EXPECT_EQ(one->m_textCorners[1].x - one->m_textCorners[0].x, 4 * 180);
}

// A text angle of 900 turns the box a quarter about its centre, and the font
// with it; the text offset moves the centre. The font's width follows its
// height on screen and on paper.
TEST_F(RecordDisplay, TextAngleAndFont) {
    LOGFONT font;
    font.lfHeight = 35000;
    font.lfWidth = 20000;
    m_style->SetFont(font);
    CGLengthRecord* record = Record("w", {});
    CGLengthItem* item = Straight(record, CPoint(0, 0), CPoint(10000, 0), 1000);
    record->SetItems(CGLengthItemList{item});
    item->SetLayout(900.0, 1000, 300, 0);
    item->Recompute();
    // Box of "w" at width 20 pixels: 200 x 350 about (5300, -1000), turned.
    const CPoint c(5300, -1000);
    EXPECT_EQ(item->m_textCorners[0], CPoint(c.x - 175, c.y + 100));
    EXPECT_EQ(item->m_textCorners[3], CPoint(c.x + 175, c.y - 100));
    CRecordingDC dc;
    item->Draw(&dc, CViewTransform(10.0, CPoint(0, 0)));
    const auto fonts = CallsOf(dc, SDCCall::EKind::SelectFont);
    ASSERT_FALSE(fonts.empty());
    EXPECT_EQ(fonts[0]->font.lfEscapement, 900);
    EXPECT_EQ(fonts[0]->font.lfHeight, 35);
    EXPECT_EQ(fonts[0]->font.lfWidth, 20);
    const auto outs = CallsOf(dc, SDCCall::EKind::TextOut);
    ASSERT_EQ(outs.size(), 1u);
    EXPECT_EQ(outs[0]->points[0], CPoint(RoundClamp(item->m_textCorners[0].x / 10.0),
                                         RoundClamp(item->m_textCorners[0].y / 10.0)));
    const auto lines = CallsOf(dc, SDCCall::EKind::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->points[0], CPoint(0, -100));
    EXPECT_EQ(lines[0]->points[2], CPoint(1000, -100));
    const auto pens = CallsOf(dc, SDCCall::EKind::SelectPen);
    ASSERT_FALSE(pens.empty());
    EXPECT_EQ(pens[0]->colour, g_AnnotationColor);
}

TEST_F(RecordDisplay, PlotsTheDimensionAndTheLabel) {
    CGLengthRecord* record = Record("w", {});
    CGLengthItem* item = Straight(record, CPoint(0, 0), CPoint(10000, 0), 1000);
    record->SetItems(CGLengthItemList{item});
    CRecordingPlotJob job;
    record->Plot(&job, CViewTransform(10.0, CPoint(0, 0)));
    char colour[32];
    std::snprintf(colour, sizeof colour, "SetPenColor 1 0x%06X", static_cast<unsigned>(g_AnnotationColor));
    const std::vector<std::string> expected = {
        "SetPen 1 0 0.35 3", colour, "Polyline 0,-100 500,-100 1000,-100", "SetFont 35 0", "SetPen 1 0 0.35 3",
        "TextOut 491 -118 w" + LengthToTextCurrent(10000, 100)};
    EXPECT_EQ(job.m_calls, expected);
}

// An item of a piece lies where the piece lies in the work area: drawn there
// while the piece is placed, plotted whether it is placed or not, bounded and
// hit there.
TEST_F(RecordDisplay, ItemOfAPieceFollowsThePlacement) {
    auto* piece = new CGPattern(m_style.get());
    m_style->AddPattern(piece);
    CGDPPoint* a = AddPiecePoint(piece, 0, 0);
    CGDPPoint* b = AddPiecePoint(piece, 10000, 0);
    CGLengthRecord* record = Record("p", {});
    auto* item = new CGLengthItem(record, 1, a, b);
    item->SetLayout(0.0, 1000, 0, 0);
    record->SetItems(CGLengthItemList{item});
    m_style->SetViewport(CViewTransform(10.0, CPoint(0, 0)));

    // Not placed: plotted, not drawn.
    piece->SetPlacement(0, CPoint(-5000, -7000), CPoint(0, 0), 0.0);
    CRecordingDC dc;
    record->Draw(&dc, CViewTransform(10.0, CPoint(0, 0)));
    EXPECT_TRUE(dc.GetCalls().empty());
    CRecordingPlotJob job;
    record->Plot(&job, CViewTransform(10.0, CPoint(0, 0)));
    EXPECT_EQ(CallsStarting(job.m_calls, "Polyline"), std::vector<std::string>{"Polyline 500,600 1000,600 1500,600"});

    // Placed and turned a quarter about the origin: (x, y) goes to (-y, x),
    // then 5000 right and 7000 down.
    piece->SetPlacement(1, CPoint(-5000, -7000), CPoint(0, 0), 3.14159265359 / 2);
    record->Draw(&dc, CViewTransform(10.0, CPoint(0, 0)));
    const auto lines = CallsOf(dc, SDCCall::EKind::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->points[0], CPoint(600, 700));
    EXPECT_EQ(lines[0]->points[2], CPoint(600, 1700));
    const auto fonts = CallsOf(dc, SDCCall::EKind::SelectFont);
    ASSERT_FALSE(fonts.empty());
    EXPECT_EQ(fonts[0]->font.lfEscapement, 2700) << "the label turns with the piece";
    // The label box about (5000, -1000) and the dimension, turned and moved.
    EXPECT_EQ(record->GetBounds(), CRect(5825, 7000, 6176, 17001));
    double d = -1;
    EXPECT_TRUE(record->HitTestLine(6000, 12000, 5.0, &d));
    EXPECT_DOUBLE_EQ(d, 0.0);
    EXPECT_FALSE(record->HitTestLine(5000, -1000, 5.0, &d)) << "not where the piece's own coordinates put it";
    EXPECT_TRUE(record->HitTestText(6000 + 175, 12000));
}

// A hidden record draws, plots, bounds and hits nothing.
TEST_F(RecordDisplay, HiddenRecordShowsNothing) {
    CGLengthRecord* record = Record("h", {});
    CGLengthItem* item = Straight(record, CPoint(0, 0), CPoint(10000, 0), 1000);
    record->SetItems(CGLengthItemList{item});
    EXPECT_FALSE(record->GetBounds().IsRectEmpty());
    record->SetShown(0);
    CRecordingDC dc;
    record->Draw(&dc, CViewTransform(1.0, CPoint(0, 0)));
    record->DrawWithColor(&dc, RGB(1, 1, 1), CViewTransform(1.0, CPoint(0, 0)));
    EXPECT_TRUE(dc.GetCalls().empty());
    CRecordingPlotJob job;
    record->Plot(&job, CViewTransform(1.0, CPoint(0, 0)));
    EXPECT_TRUE(job.m_calls.empty());
    EXPECT_TRUE(record->GetBounds().IsRectEmpty());
    double d = 0;
    EXPECT_FALSE(record->HitTestLine(5000, -1000, 10.0, &d));
    EXPECT_FALSE(record->HitTestText(5000, -1000));
}

// The line test takes the first item in order that hits, not the nearest.
TEST_F(RecordDisplay, LineTestTakesTheFirstItem) {
    CGLengthRecord* record = Record("two", {});
    CGLengthItem* far = Straight(record, CPoint(0, 0), CPoint(10000, 0), 1000);   // at y = -1000
    CGLengthItem* near = Straight(record, CPoint(0, 0), CPoint(10000, 0), 995);  // at y = -995
    record->SetItems(CGLengthItemList{far, near});
    double d = -1;
    ASSERT_TRUE(record->HitTestLine(5000, -994, 10.0, &d));
    EXPECT_DOUBLE_EQ(d, 6.0);
}

// The drafting area's output takes the shown records.
TEST_F(RecordDisplay, DraftingOutputTakesTheRecords) {
    CGLengthRecord* record = Record("w", {});
    CGLengthItem* item = Straight(record, CPoint(0, 0), CPoint(10000, 0), 1000);
    record->SetItems(CGLengthItemList{item});
    CRecordingDC dc;
    DrawDesign(m_style.get(), &dc, CViewTransform(10.0, CPoint(0, 0)));
    ASSERT_EQ(CallsOf(dc, SDCCall::EKind::Polyline).size(), 1u);
    EXPECT_EQ(CallsOf(dc, SDCCall::EKind::Polyline)[0]->points[0], CPoint(0, -100));
    CRecordingPlotJob job;
    PlotDesign(m_style.get(), &job, CViewTransform(10.0, CPoint(0, 0)));
    EXPECT_EQ(CallsStarting(job.m_calls, "Polyline"), std::vector<std::string>{"Polyline 0,-100 500,-100 1000,-100"});
    CRecordingPlotJob sizes;
    PlotSizes(m_style.get(), &sizes, CViewTransform(10.0, CPoint(0, 0)));
    EXPECT_EQ(CallsStarting(sizes.m_calls, "Polyline"), std::vector<std::string>{"Polyline 0,-100 500,-100 1000,-100"});
}

}  // namespace
