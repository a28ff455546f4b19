// Drill holes, point marks and assistant lines and curves of template pieces:
// their records, the symbols and strokes on the screen and the plot job, the
// placed forms with the cutter's switches, bounds, hits, the references they
// follow through the sizes, and what the conversion reads of them.
#include "template/TksWriter.h"
#include "TplFixtures.h"

#include "template/TplSettings.h"
#include "template/elements/TplLine.h"
#include "template/pieces/TplPiece.h"
#include "template/pieces/TplPieceDrill.h"
#include "template/pieces/TplPieceMarks.h"

#include "geometry/Palette.h"
#include "geometry/Placement.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotHelpers.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/RecordingDC.h"
#include "common/FileWriters.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

namespace {

using TemplatePieceMarksTest = TemplateTest;

// Three sizes (base 1) and points a (0) at (1000, 2000) moving (100, 50) a
// size, b (1) at (3000, 2000) moving (200, 0), a line a-b (2), c (3) fixed at
// (2000, 4000).
CTksFile MarksFile(int version = 123) {
    CTksFile f;
    f.version = version;
    f.mode = 2;
    f.FreePoint(1000, 2000, 1, 5, {{900, 1950}, {1000, 2000}, {1100, 2050}});
    f.FreePoint(3000, 2000, 1, 5, {{2800, 2000}, {3000, 2000}, {3200, 2000}});
    f.Line(0, 1);
    f.FreePoint(2000, 4000);
    return f;
}

template <class T>
T* ItemAt(const CTplStyle& style, int piece, int item) {
    return static_cast<T*>(style.GetPieceAt(piece)->Items()[static_cast<std::size_t>(item)]);
}

std::vector<BYTE> Stored(CTplPieceItem& item, int shapeSize = -1) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        if (shapeSize < 0) {
            item.Store(ar);
        } else {
            item.StoreShape(shapeSize, ar);
        }
    }
    return file.GetData();
}

std::vector<std::string> Drawing(const CRecordingDC& dc) {
    std::vector<std::string> out;
    for (const SDCCall& c : dc.GetCalls()) out.push_back(c.ToString());
    return out;
}

}  // namespace

// ---- drill holes -----------------------------------------------------------

TEST_F(TemplatePieceMarksTest, DrillRecordsReadByVersionAndWriteBack) {
    struct Case {
        int version;
        int point;  // as stored
        CTplDrillValues expected;
        bool linked;
    } cases[] = {
        // Before 111 the rectangle is the settings' 400 x 200, before 112 the angle 0.
        {110, 0, {4, 2, 7, 1, 0, 150, 400, 200, 0.0}, true},
        {111, 1, {4, 2, 7, 1, 0, 150, 600, 300, 0.0}, true},
        {123, 3, {4, 2, 7, 1, 0, 150, 600, 300, 30.0}, true},
        // A line, -1 and an index past the end name no point.
        {123, 2, {4, 2, 7, 1, 0, 150, 600, 300, 30.0}, false},
        {123, -1, {4, 2, 7, 1, 0, 150, 600, 300, 30.0}, false},
        {123, 99, {4, 2, 7, 1, 0, 150, 600, 300, 30.0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + " point " + std::to_string(c.point));
        CTksFile f = MarksFile(c.version);
        f.Piece({}, 1);
        f.DrillItem({c.point, 4, 2, 7, 1, 0, 150, 600, 300, 30.0});
        auto style = ReadTks(f.Bytes());
        ASSERT_TRUE(style);
        auto* drill = ItemAt<CTplPieceDrill>(*style, 0, 0);
        ASSERT_EQ(drill->GetKind(), CTplPieceItem::kDrill);
        CTplPoint* point = nullptr;
        CTplDrillValues values;
        drill->GetParams(point, values);
        EXPECT_EQ(values, c.expected);
        EXPECT_EQ(point, c.linked ? style->GetPointAt(c.point) : nullptr);
        // Written back at the newest version, the point as its index (-1 for none).
        CTksBytes expected;
        expected.I32(4).I32(c.linked ? c.point : -1).I32(4).I32(2).I32(7).I32(1).I32(0).I32(150);
        expected.I32(c.expected.width).I32(c.expected.height).F64(c.expected.angle);
        EXPECT_EQ(Stored(*drill), expected.bytes);
    }
}

TEST_F(TemplatePieceMarksTest, DrillFollowsItsPointAndHandsTheConversionItsValues) {
    CTksFile f = MarksFile();
    f.Piece({}, 1);
    f.DrillItem({0, 2, 9, 3, 1, 1, 150, 600, 300, 45.0});
    auto style = ReadTks(f.Bytes());
    ASSERT_TRUE(style);
    auto* drill = ItemAt<CTplPieceDrill>(*style, 0, 0);
    const CPoint at[] = {{900, 1950}, {1000, 2000}, {1100, 2050}};
    for (int s = 0; s < 3; ++s) {
        CPoint p;
        CTplDrillValues v;
        ASSERT_TRUE(drill->GetParamsAt(s, p, v));
        EXPECT_EQ(p, at[s]);
        EXPECT_EQ(v, (CTplDrillValues{2, 9, 3, 1, 1, 150, 600, 300, 45.0}));
        // The shape record: kind, the place in the size, then the values.
        CTksBytes shape;
        shape.I32(4).Pt(at[s].x, at[s].y).I32(2).I32(9).I32(3).I32(1).I32(1).I32(150).I32(600).I32(300).F64(45.0);
        EXPECT_EQ(Stored(*drill, s), shape.bytes);
    }
    // Outline vertices: the place, (radius, angle in tenths), the rectangle;
    // the tag packs symbol, cutter value, both match flags and the number's low bits.
    int type = 0;
    CVertexList v;
    ASSERT_TRUE(drill->GetOutlineVertices(1.0, type, v));
    EXPECT_EQ(type, 2);
    const int tag = 0x200 | 0x9000 | 0x10000 | 0x20000 | (3 << 18);
    EXPECT_EQ(ListToVector(v), (std::vector<COutlineVertex>{{1000, 2000, tag}, {150, 450, tag}, {600, 300, tag}}));
    // A copy into another style binds the point by index.
    auto other = ReadTks(f.Bytes());
    CTplPieceDrill copy(other->GetPieceAt(0));
    copy.CopyFrom(*drill);
    CTplPoint* point = nullptr;
    CTplDrillValues values;
    copy.GetParams(point, values);
    EXPECT_EQ(point, other->GetPointAt(0));
    EXPECT_EQ(values.symbol, 2);
    EXPECT_EQ(values.angle, 45.0);
}

TEST_F(TemplatePieceMarksTest, DrillBoundsPerSymbolInModelUnits) {
    auto style = ThreeSizes();
    auto* p = GradedPoint(*style, CPoint(1000, 2000), CPoint(100, 50));
    CTplPiece piece(style.get());
    struct Case {
        const char* name;
        CTplDrillValues values;
        CRect expected;  // base size
    } cases[] = {
        // A tiny radius keeps its model units in the bounds (the drawing raises it).
        {"circle r 1", {0, 0, 0, 0, 0, 1, 0, 0, 0.0}, {999, 1999, 1002, 2002}},
        {"cross", {1, 0, 0, 0, 0, 50, 0, 0, 0.0}, {950, 1950, 1051, 2051}},
        {"circle and cross", {2, 0, 0, 0, 0, 50, 0, 0, 0.0}, {950, 1950, 1051, 2051}},
        // e = (50 + 1) / 2 = 25 beyond the circle.
        {"ticks", {3, 0, 0, 0, 0, 50, 0, 0, 0.0}, {925, 1925, 1076, 2076}},
        {"rectangle", {4, 0, 0, 0, 0, 50, 401, 201, 0.0}, {799, 1899, 1202, 2102}},
        {"rectangle upright", {4, 0, 0, 0, 0, 50, 400, 200, 90.0}, {900, 1800, 1101, 2201}},
        {"symbol 7", {7, 0, 0, 0, 0, 50, 400, 200, 0.0}, {0, 0, 1, 1}},
        {"symbol -1", {-1, 0, 0, 0, 0, 50, 400, 200, 0.0}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTplPieceDrill drill(&piece, p, c.values);
        EXPECT_EQ(drill.GetBounds(1), c.expected);
        // The graded size moves with the point (the other symbols stay put).
        if (c.values.symbol >= 0 && c.values.symbol <= 4) {
            CRect moved = c.expected;
            moved.OffsetRect(100, 50);
            EXPECT_EQ(drill.GetBounds(2), moved);
        }
        // No turn gives the bounds unchanged; a quarter turn about the point
        // turns the two corners.
        EXPECT_EQ(drill.GetRotatedBounds(1, 0.0, 0.0, 0.0, 1.0), c.expected);
    }
    CTplPieceDrill cross(&piece, p, {1, 0, 0, 0, 0, 50, 0, 0, 0.0});
    EXPECT_EQ(cross.GetRotatedBounds(1, 1000.0, 2000.0, 1.0, 0.0), CRect(949, 1950, 1050, 2051));
}

TEST_F(TemplatePieceMarksTest, DrillSymbolsDrawTheirStrokesOnTheScreenAndThePlotJob) {
    auto style = ThreeSizes();
    auto* p = GradedPoint(*style, CPoint(1000, 2000), CPoint(100, 50));
    CTplPiece piece(style.get());
    // Ten model units a pixel: (1000, 2000) is (100, 200); radius 20 maps to 2, raised to 3.
    const CViewTransform view(10.0, CPoint(0, 0));
    const std::vector<std::string> circle{"Arc 97,197,104,204 104,200 104,200"};
    const std::vector<std::string> inner{"MoveTo 98,200", "LineTo 102,200", "MoveTo 100,199", "LineTo 100,197",
                                         "MoveTo 100,201", "LineTo 100,203"};
    struct Case {
        const char* name;
        CTplDrillValues values;
        std::vector<std::string> dc;
        std::vector<std::string> plot;
    } cases[] = {
        {"circle", {0, 0, 0, 0, 0, 20, 0, 0, 0.0}, circle, {"Circle 100 200 3"}},
        {"cross",
         {1, 0, 0, 0, 0, 20, 0, 0, 0.0},
         {"MoveTo 97,200", "LineTo 104,200", "MoveTo 100,199", "LineTo 100,196", "MoveTo 100,201", "LineTo 100,204"},
         {"MoveTo 97 200", "LineTo 104 200", "MoveTo 100 199", "LineTo 100 196", "MoveTo 100 201", "LineTo 100 204"}},
        {"circle and cross", {2, 0, 0, 0, 0, 20, 0, 0, 0.0}, {}, {}},
        // R = 3 gives ticks of E = 2 beyond the circle.
        {"ticks", {3, 0, 0, 0, 0, 20, 0, 0, 0.0}, {}, {}},
        // 400 x 200 at 10 units a pixel: half sides 20 and 10, turned a quarter.
        {"rectangle",
         {4, 0, 0, 0, 0, 20, 400, 200, 90.0},
         {"MoveTo 110,180", "LineTo 110,220", "LineTo 90,220", "LineTo 90,180", "LineTo 110,180"},
         {"MoveTo 110 180", "LineTo 110 220", "LineTo 90 220", "LineTo 90 180", "LineTo 110 180"}},
        {"symbol 7", {7, 0, 0, 0, 0, 20, 400, 200, 0.0}, {}, {}},
    };
    cases[2].dc = circle;
    cases[2].dc.insert(cases[2].dc.end(), inner.begin(), inner.end());
    cases[3].dc = cases[2].dc;
    for (const char* tick : {"MoveTo 95,200", "LineTo 97,200", "MoveTo 104,200", "LineTo 106,200", "MoveTo 100,195",
                             "LineTo 100,197", "MoveTo 100,204", "LineTo 100,206"})
        cases[3].dc.push_back(tick);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTplPieceDrill drill(&piece, p, c.values);
        CRecordingDC dc;
        drill.Draw(1, &dc, view);
        // No pen of its own: only the strokes.
        EXPECT_EQ(Drawing(dc), c.dc);
        CRecordingPlotJob job;
        drill.Plot(1, &job, view);
        if (!c.plot.empty() || c.dc.empty()) {
            EXPECT_EQ(job.m_calls, c.plot);
        } else {
            // The plot job strokes the same lines (its circle is its own call).
            ASSERT_FALSE(job.m_calls.empty());
            EXPECT_EQ(job.m_calls.front(), "Circle 100 200 3");
            EXPECT_EQ(job.m_calls.size(), c.dc.size());
        }
    }
}

TEST_F(TemplatePieceMarksTest, DrillPlacedPlotSendsOneMarkToADigitalCutter) {
    auto style = ThreeSizes();
    auto* p = GradedPoint(*style, CPoint(1000, 2000), CPoint(100, 50));
    CTplPiece piece(style.get());
    CTplPieceDrill drill(&piece, p, {4, 6, 0, 0, 0, 20, 400, 200, 0.0});
    // A quarter turn about (1000, 0): the hole lands at (-1000, 0).
    const CPlacement quarter(CPoint(0, 0), CPoint(1000, 0), 1.0, 0.0);
    const CViewTransform view;
    CRecordingPlotJob cutter;
    cutter.m_bHasCutter = 1;
    cutter.m_bDigitalCutter = 1;
    drill.PlotPlaced(1, &cutter, view, quarter);
    EXPECT_EQ(cutter.m_calls, (std::vector<std::string>{"PlotMark -1000 0 4 6"}));
    cutter.m_calls.clear();
    drill.Plot(1, &cutter, view);
    ASSERT_FALSE(cutter.m_calls.empty());
    for (const std::string& call : cutter.m_calls) EXPECT_EQ(call.find("PlotMark"), std::string::npos);
    // Placed elsewhere the rectangle turns with the piece: 400 wide across becomes 400 high.
    CRecordingPlotJob plotter;
    drill.PlotPlaced(1, &plotter, view, quarter);
    EXPECT_EQ(plotter.m_calls, (std::vector<std::string>{"MoveTo -900 -200", "LineTo -900 200", "LineTo -1100 200",
                                                          "LineTo -1100 -200", "LineTo -900 -200"}));
    CRecordingDC dc;
    drill.DrawPlaced(1, &dc, view, quarter);
    EXPECT_EQ(Drawing(dc).front(), "MoveTo -900,-200");
    // Items plotted on cutters only: a plotter gets nothing placed, Plot is not asked.
    g_TplSettings.plotItemsOnCutterOnly = 1;
    plotter.m_calls.clear();
    drill.PlotPlaced(1, &plotter, view, quarter);
    EXPECT_TRUE(plotter.m_calls.empty());
    drill.Plot(1, &plotter, view);
    EXPECT_EQ(plotter.m_calls.size(), 5u);
    plotter.m_bHasCutter = 1;
    plotter.m_calls.clear();
    drill.PlotPlaced(1, &plotter, view, quarter);
    EXPECT_EQ(plotter.m_calls.size(), 5u);
}

TEST_F(TemplatePieceMarksTest, DrillHitsReferencesAndAMissingPoint) {
    CTksFile f = MarksFile();
    f.Piece({}, 2);
    f.DrillItem({0, 0, 0, 0, 0, 0, 50});
    f.DrillItem({-1, 0, 0, 0, 0, 0, 50});
    auto style = ReadTks(f.Bytes());
    ASSERT_TRUE(style);
    CTplPiece* piece = style->GetPieceAt(0);
    auto* drill = ItemAt<CTplPieceDrill>(*style, 0, 0);
    auto* none = ItemAt<CTplPieceDrill>(*style, 0, 1);
    // Exactly at the tolerance (3-4-5 from the base-size place) counts.
    double d = -1.0;
    EXPECT_TRUE(drill->HitTest(1003, 2004, 5.0, &d));
    EXPECT_EQ(d, 5.0);
    EXPECT_FALSE(drill->HitTest(1003, 2004, 4.9, &d));
    CTplElement* hit = nullptr;
    EXPECT_TRUE(drill->HitTestElement(1000, 2001, 2.0, &hit, &d));
    EXPECT_EQ(hit, style->GetElementAt(0));
    // Replacing an element it does not use marks nothing; its point with a
    // line leaves none and dirties every size.
    drill->RecomputeSizes(-1);
    drill->ReplaceElement(style->GetElementAt(1), style->GetElementAt(3));
    EXPECT_FALSE(drill->IsDirty(-1));
    EXPECT_TRUE(drill->RefersTo(style->GetElementAt(0)));
    // The item without a point: no hit, no strokes, empty bounds the piece
    // ignores, nothing it refers to, and -1 written back.
    EXPECT_FALSE(none->HitTest(0, 0, 1e9, &d));
    CRecordingDC dc;
    CRecordingPlotJob job;
    none->Draw(1, &dc, CViewTransform());
    none->Plot(1, &job, CViewTransform());
    job.m_bDigitalCutter = 1;
    none->PlotPlaced(1, &job, CViewTransform(), CPlacement());
    EXPECT_TRUE(dc.GetCalls().empty());
    EXPECT_TRUE(job.m_calls.empty());
    EXPECT_TRUE(none->GetBounds(1).IsRectEmpty());
    EXPECT_EQ(piece->GetBounds(1), drill->GetBounds(1));
    std::vector<CTplElement*> elements{nullptr};
    none->GetElements(elements);
    EXPECT_TRUE(elements.empty());
    EXPECT_EQ(Stored(*none)[4], 0xFF);
    drill->ReplaceElement(style->GetElementAt(0), style->GetElementAt(2));
    EXPECT_TRUE(drill->IsDirty(0) && drill->IsDirty(1) && drill->IsDirty(2));
    CTplPoint* point = nullptr;
    drill->GetPoint(point);
    EXPECT_EQ(point, nullptr);
}

// ---- point marks and assistant lines -----------------------------------------

namespace {

std::string Pen(int pen, int lineType, const char* pattern) {
    return "SetPen " + std::to_string(pen) + " " + std::to_string(lineType) + " 0.35 " + pattern;
}

std::string PenColour(int pen, int index) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "SetPenColor %d 0x%06X", pen, static_cast<unsigned>(GetPaletteColor(index)));
    return buf;
}

std::vector<std::string> Moves(std::initializer_list<std::pair<const char*, CPoint>> calls) {
    std::vector<std::string> out;
    for (const auto& [verb, p] : calls) out.push_back(std::string(verb) + " " + std::to_string(p.x) + " " + std::to_string(p.y));
    return out;
}

}  // namespace

TEST_F(TemplatePieceMarksTest, PointMarkPlotsItsStarAndHandsPenOneBack) {
    CTksFile f = MarksFile();
    f.Piece({}, 2);
    f.PointMarkItem(20, 0);
    f.PointMarkItem(300, 1);
    auto style = ReadTks(f.Bytes());
    ASSERT_TRUE(style);
    auto* mark = ItemAt<CTplPiecePointMark>(*style, 0, 0);
    EXPECT_EQ(mark->GetColor(), 20);
    CTplPoint* point = nullptr;
    mark->GetPoint(point);
    EXPECT_EQ(point, style->GetPointAt(0));
    CRecordingPlotJob job;
    job.m_nCurrentPen = 3;
    mark->Plot(1, &job, CViewTransform());
    // Scale 100: arms of 50 and diagonals of 35, then the inner octagon of 25 and 18.
    std::vector<std::string> expected{Pen(3, 0, "3"), PenColour(3, 20)};
    const auto star = Moves({{"MoveTo", {950, 2000}}, {"LineTo", {1050, 2000}}, {"MoveTo", {1000, 1950}},
                             {"LineTo", {1000, 2050}}, {"MoveTo", {965, 1965}}, {"LineTo", {1035, 2035}},
                             {"MoveTo", {1035, 1965}}, {"LineTo", {965, 2035}}, {"MoveTo", {950, 2000}},
                             {"LineTo", {965, 1965}}, {"LineTo", {1000, 1950}}, {"LineTo", {1035, 1965}},
                             {"LineTo", {1050, 2000}}, {"LineTo", {1035, 2035}}, {"LineTo", {1000, 2050}},
                             {"LineTo", {965, 2035}}, {"LineTo", {950, 2000}}, {"MoveTo", {975, 2000}},
                             {"LineTo", {982, 1982}}, {"LineTo", {1000, 1975}}, {"LineTo", {1018, 1982}},
                             {"LineTo", {1025, 2000}}, {"LineTo", {1018, 2018}}, {"LineTo", {1000, 2025}},
                             {"LineTo", {982, 2018}}, {"LineTo", {975, 2000}}});
    expected.insert(expected.end(), star.begin(), star.end());
    g_TplSettings.penColorIndex = 7;
    job.m_calls.clear();
    mark->Plot(1, &job, CViewTransform());
    expected.push_back(Pen(1, 0, "3"));
    expected.push_back(PenColour(1, 7));
    EXPECT_EQ(job.m_calls, expected);
    // Placed, only the centre turns: a quarter about (1000, 0) puts it at (-1000, 0).
    job.m_calls.clear();
    const CPlacement quarter(CPoint(0, 0), CPoint(1000, 0), 1.0, 0.0);
    mark->PlotPlaced(1, &job, CViewTransform(), quarter);
    ASSERT_GT(job.m_calls.size(), 4u);
    EXPECT_EQ(job.m_calls[2], "MoveTo -1050 0");
    EXPECT_EQ(job.m_calls[3], "LineTo -950 0");
    g_TplSettings.plotItemsOnCutterOnly = 1;
    job.m_calls.clear();
    mark->PlotPlaced(1, &job, CViewTransform(), quarter);
    EXPECT_TRUE(job.m_calls.empty());

    // On the screen a dot of two pixels in the colour; in the caller's pen without one.
    CRecordingDC dc;
    mark->Draw(2, &dc, CViewTransform(10.0, CPoint(0, 0)));
    const COLORREF colour = GetPaletteColor(20);
    ASSERT_EQ(dc.GetCalls().size(), 5u);
    EXPECT_EQ(dc.GetCalls()[0].colour, colour);
    EXPECT_EQ(dc.GetCalls()[1].colour, colour);
    EXPECT_EQ(dc.GetCalls()[2].ToString(), "Ellipse 108,203,113,208");
    dc.Clear();
    mark->DrawInCurrentPen(2, &dc, CViewTransform(10.0, CPoint(0, 0)));
    EXPECT_EQ(Drawing(dc), (std::vector<std::string>{"Ellipse 108,203,113,208"}));
    // A colour past the palette draws black.
    dc.Clear();
    ItemAt<CTplPiecePointMark>(*style, 0, 1)->Draw(1, &dc, CViewTransform());
    EXPECT_EQ(dc.GetCalls()[0].colour, COLORREF(0));
}

TEST_F(TemplatePieceMarksTest, PointMarkAndAssistLineRecordsBoundsAndReferences) {
    CTksFile f = MarksFile();
    f.Piece({}, 4);
    f.PointMarkItem(9, 3);
    f.AssistLineItem(12, 2, 0, 1);
    f.AssistLineItem(4, 1, 0, 0);
    f.AssistLineItem(4, 1, 2, 1);
    auto style = ReadTks(f.Bytes());
    ASSERT_TRUE(style);
    auto* mark = ItemAt<CTplPiecePointMark>(*style, 0, 0);
    auto* line = ItemAt<CTplPieceAssistLine>(*style, 0, 1);
    auto* same = ItemAt<CTplPieceAssistLine>(*style, 0, 2);
    auto* broken = ItemAt<CTplPieceAssistLine>(*style, 0, 3);
    CTplPoint* a = style->GetPointAt(0);
    CTplPoint* b = style->GetPointAt(1);
    // Records written back: kind, 16-bit colour, line type, indices; the line's
    // start a line is none (-1).
    CTksBytes markRec, lineRec, brokenRec;
    markRec.I32(128).I16(9).I32(3);
    lineRec.I32(256).I16(12).I32(2).I32(0).I32(1);
    brokenRec.I32(256).I16(4).I32(1).I32(-1).I32(1);
    EXPECT_EQ(Stored(*mark), markRec.bytes);
    EXPECT_EQ(Stored(*line), lineRec.bytes);
    EXPECT_EQ(Stored(*broken), brokenRec.bytes);
    // Shapes: the mark's place; the line's type and ends but not its colour.
    CTksBytes markShape, lineShape;
    markShape.I32(128).Pt(2000, 4000);
    lineShape.I32(256).I32(2).Pt(1100, 2050).Pt(3200, 2000);
    EXPECT_EQ(Stored(*mark, 0), markShape.bytes);
    EXPECT_EQ(Stored(*line, 2), lineShape.bytes);
    // The conversion reads the ends per size.
    CTplPoint* s = nullptr;
    CTplPoint* e = nullptr;
    line->GetParams(s, e);
    EXPECT_EQ(s, a);
    EXPECT_EQ(e, b);

    // Bounds: one unit at the mark; the line's two ends, not widened, and
    // none wide where both ends are one point.
    EXPECT_EQ(mark->GetBounds(1), CRect(2000, 4000, 2001, 4001));
    EXPECT_EQ(mark->GetRotatedBounds(1, 2000.0, 0.0, 1.0, 0.0), CRect(-2000, 0, -1999, 1));
    EXPECT_EQ(line->GetBounds(0), CRect(900, 1950, 2800, 2000));
    EXPECT_EQ(same->GetBounds(2), CRect(1100, 2050, 1100, 2050));
    EXPECT_EQ(line->GetRotatedBounds(1, 1000.0, 2000.0, 1.0, 0.0), CRect(1000, 2000, 1000, 4000));
    EXPECT_TRUE(broken->GetBounds(1).IsRectEmpty());
    // Neither counts in the piece's bounds.
    EXPECT_TRUE(style->GetPieceAt(0)->GetBounds(1).IsRectEmpty());

    // Hits: an end at distance 0 with no tolerance; along the line; the mark's point.
    double d = -1.0;
    EXPECT_TRUE(line->HitTest(3000, 2000, 0.0, &d));
    EXPECT_EQ(d, 0.0);
    EXPECT_TRUE(line->HitTest(2000, 2003, 3.0, &d));
    EXPECT_EQ(d, 3.0);
    EXPECT_FALSE(line->HitTest(2000, 2004, 3.0, &d));
    EXPECT_FALSE(broken->HitTest(3000, 2000, 10.0, &d));
    EXPECT_TRUE(mark->HitTest(2003, 4004, 5.0, &d));

    // Outline vertices: type 9, both at the mark; the line's two ends.
    int type = 0;
    CVertexList v;
    mark->GetOutlineVertices(1.0, type, v);
    EXPECT_EQ(type, 9);
    EXPECT_EQ(ListToVector(v), (std::vector<COutlineVertex>{{2000, 4000, 0}, {2000, 4000, 0}}));
    line->GetOutlineVertices(1.0, type, v);
    EXPECT_EQ(ListToVector(v), (std::vector<COutlineVertex>{{1000, 2000, 0}, {3000, 2000, 0}}));

    // Replacing a point used at both ends replaces both and dirties every size
    // (flags these kinds never clear themselves).
    same->CTplPieceItem::Recompute(0);
    same->CTplPieceItem::Recompute(1);
    same->CTplPieceItem::Recompute(2);
    same->ReplaceElement(a, style->GetPointAt(3));
    same->GetParams(s, e);
    EXPECT_EQ(s, style->GetPointAt(3));
    EXPECT_EQ(e, style->GetPointAt(3));
    EXPECT_TRUE(same->IsDirty(0) && same->IsDirty(1) && same->IsDirty(2));
    // Another element marks nothing; a line in a point's place leaves none.
    line->ReplaceElement(style->GetPointAt(3), a);
    line->GetParams(s, e);
    EXPECT_EQ(s, a);
    EXPECT_EQ(e, b);
    mark->ReplaceElement(style->GetPointAt(3), style->GetElementAt(2));
    mark->GetPoint(s);
    EXPECT_EQ(s, nullptr);
    EXPECT_TRUE(mark->GetBounds(1).IsRectEmpty());
}

TEST_F(TemplatePieceMarksTest, AssistLineDrawsAndPlotsInItsTypeAndColour) {
    auto style = ThreeSizes();
    auto* a = GradedPoint(*style, CPoint(1000, 2000), CPoint(100, 50));
    auto* b = GradedPoint(*style, CPoint(3000, 2000), CPoint(200, 0));
    CTplPiece piece(style.get());
    CTplPieceAssistLine line(&piece, 30, 2, a, b);
    const CViewTransform view(10.0, CPoint(0, 0));
    CRecordingDC dc;
    line.Draw(2, &dc, view);
    std::vector<std::string> calls = Drawing(dc);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(dc.GetCalls()[0].value, 2);
    EXPECT_EQ(dc.GetCalls()[0].colour, GetPaletteColor(30));
    EXPECT_EQ(calls[1], "MoveTo 110,205");
    EXPECT_EQ(calls[2], "LineTo 320,200");
    dc.Clear();
    line.DrawInCurrentPen(1, &dc, view);
    EXPECT_EQ(Drawing(dc), (std::vector<std::string>{"MoveTo 100,200", "LineTo 300,200"}));

    CRecordingPlotJob job;
    job.m_nCurrentPen = 4;
    line.Plot(1, &job, view);
    char dash[32];
    std::snprintf(dash, sizeof dash, "%g", GetPlotDashLength(2));
    EXPECT_EQ(job.m_calls, (std::vector<std::string>{Pen(4, 2, dash), PenColour(4, 30), "MoveTo 100 200",
                                                      "LineTo 300 200", Pen(1, 0, "3"), PenColour(1, 0)}));
    // Placed: both ends turned a quarter about the origin.
    job.m_calls.clear();
    const CPlacement quarter(CPoint(0, 0), CPoint(0, 0), 1.0, 0.0);
    line.PlotPlaced(1, &job, CViewTransform(), quarter);
    ASSERT_EQ(job.m_calls.size(), 6u);
    EXPECT_EQ(job.m_calls[2], "MoveTo -2000 1000");
    EXPECT_EQ(job.m_calls[3], "LineTo -2000 3000");
    dc.Clear();
    line.DrawPlaced(1, &dc, CViewTransform(), quarter);
    EXPECT_EQ(Drawing(dc)[1], "MoveTo -2000,1000");
    g_TplSettings.plotItemsOnCutterOnly = 1;
    job.m_calls.clear();
    line.PlotPlaced(1, &job, CViewTransform(), quarter);
    EXPECT_TRUE(job.m_calls.empty());
    line.Plot(1, &job, view);
    EXPECT_EQ(job.m_calls.size(), 6u);
}

TEST_F(TemplatePieceMarksTest, StretchesAndFindersFollowTheReferences) {
    CTksFile f = MarksFile();
    const int loop = f.ClosedSpline({0, 1, 3});
    const int open = f.Spline({0, 3, 1});
    f.Piece({}, 6);
    f.PointMarkItem(1, 3);
    f.AssistLineItem(1, 0, 1, 0);
    f.AssistLineItem(1, 0, 3, 1);
    f.AssistCurveItem(1, 0, loop, 0, 1);
    f.AssistCurveItem(1, 0, open, 1, 0);
    f.PointMarkItem(1, 3);
    auto style = ReadTks(f.Bytes());
    ASSERT_TRUE(style);
    CTplPiece* piece = style->GetPieceAt(0);
    CTplPoint* a = style->GetPointAt(0);
    CTplPoint* b = style->GetPointAt(1);
    CTplPoint* c = style->GetPointAt(3);
    c->SetVisible(0);
    piece->RegisterStretches();
    // The mark shows its point; the line joining a and b takes the pair (b, a)
    // as stored; the line c-b has no drafting line and adds nothing.
    EXPECT_TRUE(c->IsVisible());
    auto* ab = static_cast<CTplLine*>(style->GetElementAt(2));
    EXPECT_EQ(ab->GetSplitPairs(), (std::vector<CTplPoint*>{b, a}));
    auto* loopCurve = static_cast<CTplCurve*>(style->GetElementAt(loop));
    auto* openCurve = static_cast<CTplCurve*>(style->GetElementAt(open));
    EXPECT_EQ(loopCurve->GetPartPairs(), (std::vector<CTplElement*>{a, b}));
    EXPECT_EQ(openCurve->GetPartPairs(), (std::vector<CTplElement*>{b, a}));

    CTplPiecePointMark* mark = nullptr;
    EXPECT_TRUE(piece->FindPointMark(c, mark));
    EXPECT_EQ(mark, piece->Items()[0]);
    EXPECT_FALSE(piece->FindPointMark(a, mark));
    EXPECT_EQ(mark, nullptr);
    CTplPieceAssistLine* line = nullptr;
    for (auto [p, q] : {std::pair{a, b}, std::pair{b, a}}) {
        EXPECT_TRUE(piece->FindAssistLine(p, q, line));
        EXPECT_EQ(line, piece->Items()[1]);
    }
    EXPECT_FALSE(piece->FindAssistLine(a, c, line));
    EXPECT_EQ(line, nullptr);
    // On the closed curve only the stored order; on the open one either; not on a point.
    CTplPieceAssistCurve* curve = nullptr;
    EXPECT_TRUE(piece->FindAssistCurve(loopCurve, a, b, curve));
    EXPECT_EQ(curve, piece->Items()[3]);
    EXPECT_FALSE(piece->FindAssistCurve(loopCurve, b, a, curve));
    EXPECT_EQ(curve, nullptr);
    for (auto [p, q] : {std::pair{a, b}, std::pair{b, a}}) {
        EXPECT_TRUE(piece->FindAssistCurve(openCurve, p, q, curve));
        EXPECT_EQ(curve, piece->Items()[4]);
    }
    EXPECT_FALSE(piece->FindAssistCurve(a, a, b, curve));
    // Copied into another style, every reference is bound by index.
    auto other = ReadTks(f.Bytes());
    CTplPiece copy(other.get());
    copy.CopyFrom(*piece);
    ASSERT_EQ(copy.GetItemCount(), 6);
    EXPECT_TRUE(copy.FindAssistCurve(other->GetElementAt(loop), other->GetPointAt(0), other->GetPointAt(1), curve));
    EXPECT_TRUE(copy.FindAssistLine(other->GetPointAt(0), other->GetPointAt(1), line));
    EXPECT_TRUE(copy.FindPointMark(other->GetPointAt(3), mark));
}

// ---- assistant curves ----------------------------------------------------------

namespace {

// A square p0 (0, 0), p1 (1000, 0), p2 (1000, 1000) moving (100, 100) a size,
// p3 (0, 1000), a point off every curve (4), and curves over the square.
struct CCurveFile {
    CTksFile f;
    int polyline, polygon, loop, spline, arc, ring;
    explicit CCurveFile(int version = 123) {
        f.version = version;
        f.mode = 2;
        f.FreePoint(0, 0);
        f.FreePoint(1000, 0);
        f.FreePoint(1000, 1000, 1, 5, {{900, 900}, {1000, 1000}, {1100, 1100}});
        f.FreePoint(0, 1000);
        f.FreePoint(5000, 5000);
        polyline = f.Polyline(5, {0, 1, 2, 3}, 0, 3);
        polygon = f.Polyline(6, {0, 1, 2, 3}, 0, 0);
        loop = f.ClosedSpline({0, 1, 2, 3});
        spline = f.Spline({0, 1, 2, 3});
        arc = f.RoundCurve(3, {0, 1, 2});
        // Open, but through one point at both ends.
        ring = f.Polyline(5, {0, 1, 2, 0}, 0, 0);
    }
};

std::vector<CPoint> Part(CTplPieceAssistCurve& item, int size) {
    CPointList out;
    out.AddTail(CPoint(-7, -7));
    EXPECT_EQ(item.GetPolyline(size, out), 1);
    return Points(out);
}

}  // namespace

TEST_F(TemplatePieceMarksTest, AssistCurveTakesTheStretchOfEachCurveShape) {
    CCurveFile c;
    c.f.Piece({}, 0);
    auto style = ReadTks(c.f.Bytes());
    ASSERT_TRUE(style);
    CTplPiece* piece = style->GetPieceAt(0);
    const CPoint p0(0, 0), p1(1000, 0), p2(1000, 1000), p3(0, 1000), off(5000, 5000);
    struct Case {
        const char* name;
        int curve, start, end;
        std::vector<CPoint> expected;
    } cases[] = {
        {"polyline part", c.polyline, 0, 2, {p0, p1, p2}},
        {"polyline backwards", c.polyline, 2, 1, {p2, p1}},
        // A start off the open curve: exactly the two points.
        {"polyline off", c.polyline, 4, 2, {off, p2}},
        // Closed: forwards with wrap-around, and the whole loop from one point.
        {"polygon around", c.polygon, 1, 0, {p1, p2, p3, p0}},
        {"polygon loop", c.polygon, 2, 2, {p2, p3, p0, p1, p2}},
        {"polygon off", c.polygon, 4, 2, {}},
        // Open through one point: whole, start to a point, a point to the end.
        {"ring whole", c.ring, 0, 0, {p0, p1, p2, p0}},
        {"ring to a point", c.ring, 0, 2, {p0, p1, p2}},
        {"ring from a point", c.ring, 1, 0, {p1, p2, p0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CTplPieceAssistCurve item(piece, 0, 0, static_cast<CTplCurve*>(style->GetElementAt(k.curve)),
                                  style->GetPointAt(k.start), style->GetPointAt(k.end));
        EXPECT_EQ(Part(item, 1), k.expected);
    }
    // Splines and arcs: the ends exact, the curve between them.
    for (const auto& [name, curve, start, end] : {std::tuple{"spline", c.spline, 0, 3}, std::tuple{"arc", c.arc, 0, 2},
                                                  std::tuple{"closed spline loop", c.loop, 0, 0}}) {
        SCOPED_TRACE(name);
        CTplPieceAssistCurve item(piece, 0, 0, static_cast<CTplCurve*>(style->GetElementAt(curve)),
                                  style->GetPointAt(start), style->GetPointAt(end));
        const std::vector<CPoint> part = Part(item, 1);
        ASSERT_GT(part.size(), 4u);
        CPoint a, b;
        style->GetPointAt(start)->GetPosition(1, a);
        style->GetPointAt(end)->GetPosition(1, b);
        EXPECT_EQ(part.front(), a);
        EXPECT_EQ(part.back(), b);
    }
    // The part follows the moving point through the sizes.
    CTplPieceAssistCurve graded(piece, 0, 0, static_cast<CTplCurve*>(style->GetElementAt(c.polyline)),
                                style->GetPointAt(0), style->GetPointAt(2));
    EXPECT_EQ(Part(graded, 0), (std::vector<CPoint>{p0, p1, {900, 900}}));
    EXPECT_EQ(Part(graded, 2), (std::vector<CPoint>{p0, p1, {1100, 1100}}));
    // Hits along the whole curve, outside the part too; the bounds are the part's.
    CTplPieceAssistCurve first(piece, 0, 0, static_cast<CTplCurve*>(style->GetElementAt(c.polyline)),
                               style->GetPointAt(0), style->GetPointAt(1));
    double d = -1.0;
    EXPECT_TRUE(first.HitTest(1004, 500, 5.0, &d));
    EXPECT_EQ(d, 4.0);
    EXPECT_TRUE(first.HitTest(3, 1000, 5.0, &d));
    EXPECT_FALSE(first.HitTest(500, 500, 5.0, &d));
    const CRect bounds = first.GetBounds(1);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.top, 0);
    EXPECT_LE(bounds.bottom, 1);
    EXPECT_TRUE(graded.GetRotatedBounds(1, 0.0, 0.0, 1.0, 0.0).left <= -1000);
    // A closed curve's point off it: an empty part and empty bounds.
    CTplPieceAssistCurve lost(piece, 0, 0, static_cast<CTplCurve*>(style->GetElementAt(c.polygon)),
                              style->GetPointAt(4), style->GetPointAt(2));
    CRecordingDC dc;
    lost.Draw(1, &dc, CViewTransform());
    EXPECT_EQ(Drawing(dc).size(), 2u);  // the pen selected and put back, no polyline
}

TEST_F(TemplatePieceMarksTest, AssistCurveKeyPointsClosedAndOpen) {
    CCurveFile c;
    c.f.Piece({}, 0);
    auto style = ReadTks(c.f.Bytes());
    ASSERT_TRUE(style);
    CTplPiece* piece = style->GetPieceAt(0);
    const auto item = [&](int curve, int start, int end) {
        return std::make_unique<CTplPieceAssistCurve>(piece, 0, 0, static_cast<CTplCurve*>(style->GetElementAt(curve)),
                                                      style->GetPointAt(start), style->GetPointAt(end));
    };
    int type = 0;
    CVertexList v;
    // A polygon's loop from one point: closed (the repeated point dropped),
    // corners 0 at the ends and 2 between.
    ASSERT_TRUE(item(c.polygon, 2, 2)->GetOutlineVertices(1.0, type, v));
    EXPECT_EQ(type, 8);
    EXPECT_EQ(ListToVector(v), (std::vector<COutlineVertex>{{1000, 1000, 0}, {0, 1000, 2}, {0, 0, 2}, {1000, 0, 0}}));
    item(c.polyline, 0, 2)->GetOutlineVertices(1.0, type, v);
    EXPECT_EQ(type, 9);
    EXPECT_EQ(ListToVector(v), (std::vector<COutlineVertex>{{0, 0, 0}, {1000, 0, 2}, {1000, 1000, 0}}));
    // A closed spline's loop from one point: type 8, the first key point tagged 3.
    item(c.loop, 0, 0)->GetOutlineVertices(1.0, type, v);
    EXPECT_EQ(type, 8);
    ASSERT_FALSE(v.IsEmpty());
    EXPECT_EQ(v.GetHead(), COutlineVertex(0, 0, 3));
    // An open spline's part: type 9, its ends tagged 0.
    item(c.spline, 0, 3)->GetOutlineVertices(1.0, type, v);
    EXPECT_EQ(type, 9);
    ASSERT_GE(v.GetCount(), 2);
    EXPECT_EQ(v.GetHead(), COutlineVertex(0, 0, 0));
    EXPECT_EQ(v.GetTail(), COutlineVertex(0, 1000, 0));
    // Start and end at one point of an open spline: nothing to fit, the two ends.
    item(c.spline, 1, 1)->GetOutlineVertices(1.0, type, v);
    EXPECT_EQ(type, 9);
    EXPECT_EQ(ListToVector(v), (std::vector<COutlineVertex>{{1000, 0, 0}, {1000, 0, 0}}));
}

TEST_F(TemplatePieceMarksTest, AssistCurvePlacedCacheIsRebuiltOnlyWhenStale) {
    CCurveFile c;
    c.f.Piece({}, 1);
    c.f.AssistCurveItem(3, 1, c.polyline, 0, 2);
    auto style = ReadTks(c.f.Bytes());
    ASSERT_TRUE(style);
    CTplPiece* piece = style->GetPieceAt(0);
    auto* item = ItemAt<CTplPieceAssistCurve>(*style, 0, 0);
    const CPlacement flat;
    const CPlacement quarter(CPoint(0, 0), CPoint(0, 0), 1.0, 0.0);
    const auto placed = [&](int size, const CPlacement& placement) {
        CRecordingDC dc;
        item->DrawPlaced(size, &dc, CViewTransform(), placement);
        const std::vector<std::string> calls = Drawing(dc);
        return calls.size() == 3 ? calls[1] : std::string();
    };
    const std::string flatDrawn = "Polyline 0,0 1000,0 1000,1000";
    const std::string turnedDrawn = "Polyline 0,0 0,1000 -1000,1000";
    EXPECT_EQ(placed(1, flat), flatDrawn);
    EXPECT_FALSE(item->IsDirty(1));
    // Clean, the cache is drawn whatever the placement now says.
    EXPECT_EQ(placed(1, quarter), flatDrawn);
    // Every change makes each size stale once.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"ReplaceElement", [&] { item->ReplaceElement(style->GetPointAt(2), style->GetPointAt(2)); }},
        {"SetRefs",
         [&] { item->SetRefs(static_cast<CTplCurve*>(style->GetElementAt(c.polyline)), style->GetPointAt(0),
                             style->GetPointAt(2)); }},
        {"InsertSize",
         [&] {
             style->AddSize(1, "X", 4, 1);
             style->InsertSizeData(1);
         }},
        {"RemoveSize", [&] { style->RemoveSize(1); }},
        {"piece mark", [&] { piece->MarkDirty(-1); }},
    };
    bool turned = false;
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        for (int s = 0; s < 3; ++s) placed(s, turned ? quarter : flat);
        turned = !turned;
        change();
        const int sizes = style->GetSizeCount();
        EXPECT_EQ(item->GetSizeSlots(), sizes);
        EXPECT_NE(item->GetPlacedCache(sizes - 1), nullptr);
        EXPECT_EQ(item->GetPlacedCache(sizes), nullptr);
        for (int s = 0; s < sizes; ++s) EXPECT_TRUE(item->IsDirty(s)) << s;
        EXPECT_EQ(placed(style->GetBaseSizeIndex(), turned ? quarter : flat), turned ? turnedDrawn : flatDrawn);
    }
    // Recompute leaves the flag; the other drawings never use the cache.
    piece->MarkDirty(-1);
    item->Recompute(1);
    EXPECT_TRUE(item->IsDirty(1));
}

TEST_F(TemplatePieceMarksTest, AssistCurveRecordsPlotsAndMissingReferences) {
    CCurveFile c;
    c.f.Piece({}, 3);
    c.f.AssistCurveItem(3, 1, c.polyline, 0, 2);
    c.f.AssistCurveItem(300, 2, 0, 0, 2);  // a point in the curve's place
    c.f.AssistCurveItem(300, 2, c.polyline, 0, 2);
    auto style = ReadTks(c.f.Bytes());
    ASSERT_TRUE(style);
    auto* item = ItemAt<CTplPieceAssistCurve>(*style, 0, 0);
    auto* none = ItemAt<CTplPieceAssistCurve>(*style, 0, 1);
    auto* black = ItemAt<CTplPieceAssistCurve>(*style, 0, 2);
    CTplCurve* curve = nullptr;
    CTplPoint* a = nullptr;
    CTplPoint* b = nullptr;
    item->GetRefs(curve, a, b);
    EXPECT_EQ(curve, style->GetElementAt(c.polyline));
    EXPECT_EQ(a, style->GetPointAt(0));
    EXPECT_EQ(b, style->GetPointAt(2));
    EXPECT_EQ(item->GetColor(), 3);
    EXPECT_EQ(item->GetLineType(), 1);
    CTksBytes rec, missing, shape;
    rec.I32(512).I16(3).I32(1).I32(c.polyline).I32(0).I32(2);
    missing.I32(512).I16(300).I32(2).I32(-1).I32(0).I32(2);
    // The shape: line type and the part of the size, no colour.
    shape.I32(512).I32(1).I32(3).Pt(0, 0).Pt(1000, 0).Pt(1100, 1100);
    EXPECT_EQ(Stored(*item), rec.bytes);
    EXPECT_EQ(Stored(*none), missing.bytes);
    EXPECT_EQ(Stored(*item, 2), shape.bytes);

    CRecordingPlotJob job;
    job.m_nCurrentPen = 2;
    item->Plot(1, &job, CViewTransform(10.0, CPoint(0, 0)));
    char dash[32];
    std::snprintf(dash, sizeof dash, "%g", GetPlotDashLength(1));
    EXPECT_EQ(job.m_calls, (std::vector<std::string>{Pen(2, 1, dash), PenColour(2, 3), "Polyline 0,0 100,0 100,100",
                                                      Pen(1, 0, "3"), PenColour(1, 0)}));
    job.m_calls.clear();
    const CPlacement quarter(CPoint(0, 0), CPoint(0, 0), 1.0, 0.0);
    item->PlotPlaced(1, &job, CViewTransform(), quarter);
    EXPECT_EQ(job.m_calls[2], "Polyline 0,0 0,1000 -1000,1000");
    g_TplSettings.plotItemsOnCutterOnly = 1;
    job.m_calls.clear();
    item->PlotPlaced(1, &job, CViewTransform(), quarter);
    EXPECT_TRUE(job.m_calls.empty());
    CRecordingDC dc;
    item->Draw(1, &dc, CViewTransform());
    ASSERT_EQ(dc.GetCalls().size(), 3u);
    EXPECT_EQ(dc.GetCalls()[0].value, 1);
    EXPECT_EQ(dc.GetCalls()[0].colour, GetPaletteColor(3));
    dc.Clear();
    black->Draw(1, &dc, CViewTransform());
    EXPECT_EQ(dc.GetCalls()[0].colour, COLORREF(0));
    dc.Clear();
    item->DrawInCurrentPen(1, &dc, CViewTransform());
    EXPECT_EQ(Drawing(dc), (std::vector<std::string>{"Polyline 0,0 1000,0 1000,1000"}));

    // Without its curve the item refers to its points only, draws, plots and
    // hits nothing and stays out of the bounds.
    std::vector<CTplElement*> elements;
    none->GetElements(elements);
    EXPECT_EQ(elements, (std::vector<CTplElement*>{style->GetPointAt(0), style->GetPointAt(2)}));
    EXPECT_TRUE(none->GetBounds(1).IsRectEmpty());
    EXPECT_TRUE(Part(*none, 1).empty());
    double d = 0.0;
    EXPECT_FALSE(none->HitTest(0, 0, 100.0, &d));
    dc.Clear();
    none->DrawPlaced(1, &dc, CViewTransform(), quarter);
    none->DrawInCurrentPen(1, &dc, CViewTransform());
    EXPECT_EQ(dc.DumpDrawing(), "");
    CTksBytes emptyShape;
    emptyShape.I32(512).I32(2).I32(0);
    EXPECT_EQ(Stored(*none, 1), emptyShape.bytes);
    // Copied by index; the used marks and referrers go to curve, start, end.
    auto other = ReadTks(c.f.Bytes());
    CTplPieceAssistCurve copy(other->GetPieceAt(0), 0, 0);
    copy.CopyFrom(*item);
    copy.GetRefs(curve, a, b);
    EXPECT_EQ(curve, other->GetElementAt(c.polyline));
    EXPECT_EQ(a, other->GetPointAt(0));
    EXPECT_EQ(copy.GetColor(), 3);
}

// Writes the seeds of the template reader's fuzz target for these items into
// the folder given to --write-files.
VL_FILE_WRITER_F(TemplatePieceMarksTest, WriteSeedCorpus) {
    for (const int version : {110, 123}) {
        CCurveFile c(version);
        c.f.Line(0, 2);
        c.f.Piece({}, 16);
        for (int symbol : {0, 1, 2, 3, 4, 7})
            c.f.DrillItem({symbol % 4, symbol, 3, 1, symbol & 1, 1, 40, 300, 120, 30.0});
        c.f.PointMarkItem(20, 1);
        c.f.PointMarkItem(300, -1);
        c.f.AssistLineItem(12, 1, 0, 2);
        c.f.AssistCurveItem(3, 0, c.polyline, 0, 2);
        c.f.AssistCurveItem(4, 1, c.polygon, 2, 2);
        c.f.AssistCurveItem(5, 2, c.loop, 0, 0);
        c.f.AssistCurveItem(6, 3, c.spline, 1, 3);
        c.f.AssistCurveItem(7, 0, c.arc, 0, 2);
        c.f.AssistCurveItem(8, 0, c.ring, 0, 0);
        c.f.AssistCurveItem(9, 0, 0, 4, 1);
        const std::vector<BYTE> bytes = c.f.Bytes();
        ASSERT_TRUE(ReadTks(bytes));
        std::ofstream out(std::string(dir) + "/marks-" + std::to_string(version) + ".tks", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}
