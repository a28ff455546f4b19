// Drill holes, point marks and assistant lines and curves of template pieces:
// their records, the symbols and strokes on the screen and the plot job, the
// placed forms with the cutter's switches, bounds, hits, the references they
// follow through the sizes, and what the conversion reads of them.
#include "TksWriter.h"
#include "TplFixtures.h"

#include "template/TplSettings.h"
#include "template/elements/TplLine.h"
#include "template/pieces/TplPiece.h"
#include "template/pieces/TplPieceDrill.h"

#include "geometry/Placement.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/RecordingDC.h"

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
