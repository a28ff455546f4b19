// Darts, notches and pleats of template pieces and the pieces' output: the
// drill marks and leg notches every dart draws, the V-dart bases' drawing,
// plotting, placed output, knife pass, hits, bounds and folding, the V-darts
// placed by two points and a width in every size (seam and cut line), the
// notches' placement, direction, cut-line move and output, the outline's and
// the piece's drawing, plotting and cutting, the pleat marks, the records,
// copies and the clean-up of the hidden points items leave behind.
#include "../common/DrawnCalls.h"
#include "common/FileWriters.h"
#include "template/TksWriter.h"
#include "TplFixtures.h"

#include "template/TplSettings.h"
#include "template/elements/TplLine.h"
#include "template/items/TplPieceVDarts.h"
#include "template/pieces/TplPiece.h"
#include "template/pieces/TplPieceBorder.h"
#include "template/points/TplPoint.h"

#include "geometry/Distances.h"
#include "geometry/Placement.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/RecordingDC.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

class TemplateDartTest : public TemplateTest {};

CCalls Plotted(const CRecordingPlotJob& job) { return job.m_calls; }

// ---- The figures every dart draws --------------------------------------------------

TEST_F(TemplateDartTest, DrillMarksTakeAtLeastRadiusThreeAndOneMarkOnADigitalCutter) {
    const CViewTransform view(10.0, CPoint(0, 0));
    const CPoint at(100, 200);  // device (10, 20)
    const CCalls circle = {"Arc 7 17 14 24 14 20 14 20"};
    const CCalls cross = {"MoveTo 8 20", "LineTo 12 20", "MoveTo 10 19", "LineTo 10 17", "MoveTo 10 21", "LineTo 10 23"};
    CCalls ticks = circle;
    ticks.insert(ticks.end(), cross.begin(), cross.end());
    // f = (3 + 1) / 2: ticks two units long outside the circle.
    for (const char* s : {"MoveTo 5 20", "LineTo 7 20", "MoveTo 14 20", "LineTo 16 20", "MoveTo 10 15", "LineTo 10 17",
                          "MoveTo 10 24", "LineTo 10 26"})
        ticks.push_back(s);
    CCalls circleCross = circle;
    circleCross.insert(circleCross.end(), cross.begin(), cross.end());
    struct Case {
        int symbol;
        int radius;
        CCalls drawn;
    } cases[] = {
        {0, 10, circle},
        {1, 10, {"MoveTo 7 20", "LineTo 14 20", "MoveTo 10 19", "LineTo 10 16", "MoveTo 10 21", "LineTo 10 24"}},
        {2, 10, circleCross},
        {3, 10, ticks},
        {0, 100, {"Arc 0 10 21 31 21 20 21 20"}},
        {4, 10, {}},
        {5, 10, {}},
        {-1, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        CRecordingDC dc;
        CTplPieceDart::DrawDrillMark(&dc, view, at, c.symbol, c.radius);
        EXPECT_EQ(Drawn(dc), c.drawn);
        // The plot job takes the same strokes, the circle as a circle.
        CRecordingPlotJob job;
        CTplPieceDart::PlotDrillMark(&job, view, at, c.symbol, c.radius);
        CCalls expected = c.drawn;
        if (!expected.empty() && expected.front().rfind("Arc", 0) == 0)
            expected.front() = "Circle 10 20 " + std::string(c.radius == 100 ? "10" : "3");
        EXPECT_EQ(Plotted(job), expected);
        CRecordingPlotJob cutter;
        cutter.m_bDigitalCutter = 1;
        CTplPieceDart::PlotDrillMark(&cutter, view, at, c.symbol, c.radius);
        EXPECT_EQ(Plotted(cutter), (CCalls{"PlotMark 10 20 " + std::to_string(c.symbol) + " 0"}));
    }
}

TEST_F(TemplateDartTest, NotchCornersFormAnExactParallelogram) {
    CPoint c[4];
    ASSERT_TRUE(CTplPieceDart::GetNotchCorners(CPoint(100, 100), CPoint(100, 140), 20, c));
    EXPECT_EQ(c[0], CPoint(90, 100));   // base right
    EXPECT_EQ(c[1], CPoint(110, 100));  // base left
    EXPECT_EQ(c[2], CPoint(110, 140));  // tip left
    EXPECT_EQ(c[3], CPoint(90, 140));   // tip right
    // A slanted leg: the base corners are the tip corners moved by P - Q exactly.
    ASSERT_TRUE(CTplPieceDart::GetNotchCorners(CPoint(7, 3), CPoint(40, 61), 25, c));
    EXPECT_EQ(c[1] - c[2], CPoint(7, 3) - CPoint(40, 61));
    EXPECT_EQ(c[0] - c[3], CPoint(7, 3) - CPoint(40, 61));
    // No direction: no corners.
    EXPECT_FALSE(CTplPieceDart::GetNotchCorners(CPoint(5, 5), CPoint(5, 5), 20, c));
}

TEST_F(TemplateDartTest, LegNotchFiguresByType) {
    const CViewTransform unit(1.0, CPoint(0, 0));
    const CPoint p(100, 100);
    const CPoint deep(100, 140);
    struct Case {
        const char* name;
        CViewTransform view;
        CPoint q;
        int type;
        int width;
        CCalls drawn;
    } cases[] = {
        {"T", unit, deep, 1, 20, {"MoveTo 100 100", "LineTo 100 140", "MoveTo 110 140", "LineTo 90 140"}},
        {"V closed", unit, deep, 2, 20, {"MoveTo 110 100", "LineTo 100 140", "LineTo 90 100", "LineTo 90 101"}},
        {"U touching Q",
         unit,
         deep,
         3,
         20,
         {"MoveTo 90 100", "LineTo 90 130", "Arc 90 120 111 141 90 130 110 130", "MoveTo 110 130", "LineTo 110 100",
          "LineTo 110 101"}},
        {"I", unit, deep, 4, 20, {"MoveTo 100 100", "LineTo 100 140"}},
        {"Box", unit, deep, 5, 20, {"MoveTo 110 100", "LineTo 110 140", "LineTo 90 140", "LineTo 90 100"}},
        {"type 6", unit, deep, 6, 20, {}},
        {"stub of 4 units, any type", unit, CPoint(100, 103), 2, 20, {"MoveTo 100 100", "LineTo 100 104"}},
        {"stub upwards", unit, CPoint(97, 100), 5, 20, {"MoveTo 100 100", "LineTo 96 100"}},
        // n = 20 < r = 40: the circle through base left, Q and base right.
        {"shallow U one arc", unit, CPoint(100, 120), 3, 80, {"Arc 50 20 151 121 60 100 140 100"}},
        {"U of device radius 1 a line",
         CViewTransform(100.0, CPoint(0, 0)),
         CPoint(10000, 14000),
         3,
         200,
         {"MoveTo 100 100", "LineTo 100 140", "LineTo 100 141"}},
        {"no direction", unit, p, 1, 20, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CPoint from = c.view.Scale() == 100.0 ? CPoint(10000, 10000) : p;
        CRecordingDC dc;
        CTplPieceDart::DrawLegNotch(&dc, c.view, from, c.q, c.type, c.width);
        EXPECT_EQ(Drawn(dc), c.drawn);
        CRecordingPlotJob job;
        CTplPieceDart::PlotLegNotch(&job, c.view, from, c.q, c.type, c.width);
        EXPECT_EQ(Plotted(job), c.drawn);
    }
    // A digital cutter takes the whole notch, of any type, in one call.
    CRecordingPlotJob cutter;
    cutter.m_bDigitalCutter = 1;
    CTplPieceDart::PlotLegNotch(&cutter, unit, p, deep, 9, 20);
    EXPECT_EQ(Plotted(cutter), (CCalls{"PleatMark 9 100,100 100,140 90,100 110,100 110,140 90,140"}));
}

TEST_F(TemplateDartTest, ShapeBoundsAndTheDartBaseDefaults) {
    const CTplDartShape same(7, -3, 7, -3, 7, -3, 7, -3, 7, -3);
    EXPECT_EQ(same.GetBounds(), CRect(7, -3, 8, -2));
    EXPECT_EQ(same.GetRotatedBounds(0, 0, 0.0, 1.0), CRect(7, -3, 7, -3));
    const CTplDartShape quarter(0, 0, 100, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(quarter.GetRotatedBounds(0, 0, 1.0, 0.0), CRect(0, 0, 0, 100));
    CTplDartShape copy;
    copy.Assign(quarter);
    EXPECT_EQ(copy, quarter);

    auto style = ThreeSizes();
    CTplPiece piece(style.get());
    CTplPieceDart dart(&piece, CTplPieceDart::kTapered);
    EXPECT_EQ(dart.GetKind(), CTplPieceItem::kDart);
    EXPECT_EQ(dart.GetSubKind(), 256);
    EXPECT_EQ(dart.GetBounds(1), CRect(0, 0, 0, 0));
    EXPECT_EQ(dart.GetRotatedBounds(1, 0, 0, 0, 1), CRect(0, 0, 0, 0));
    // Not even the dirty flags: each dart class keeps its own arrays.
    dart.InsertSize(0);
    EXPECT_EQ(dart.GetSizeSlots(), 3);
}

}  // namespace

namespace {

// ---- The V-dart bases over a shape set by hand ----------------------------------

// A dart on the outline whose shapes are given; it counts its recomputes.
struct CFixedVDart : CTplPieceBorderVDart {
    explicit CFixedVDart(CTplPiece* piece) : CTplPieceBorderVDart(piece, kVDart16) {}
    BOOL Recompute(int size) override {
        ++recomputes;
        m_aShapes[static_cast<std::size_t>(size)] = shape;
        m_aOuterShapes[static_cast<std::size_t>(size)] = outer;
        return CTplPieceItem::Recompute(size);
    }
    int Shapes() const { return static_cast<int>(m_aShapes.size()); }
    CTplDartShape shape;
    CTplDartShape outer;
    int recomputes = 0;
};

// Legs at 45 degrees: L1 (0, 0) and L2 (6000, 0) to the apex (3000, 3000),
// the fold point 300 above the base point (3000, 0). Notches 1414 deep (1000
// along each axis), drawn at 10 model units a pixel.
struct CFixedDartPiece {
    std::unique_ptr<CTplStyle> style = ThreeSizes();
    CTplPiece piece{style.get()};
    CFixedVDart* dart = new CFixedVDart(&piece);
    const CViewTransform view{10.0, CPoint(0, 0)};

    CFixedDartPiece() {
        piece.AddItem(dart);
        dart->shape = CTplDartShape(3000, 0, 3000, 3000, 0, 0, 3000, -300, 6000, 0);
        dart->outer = dart->shape;
        dart->m_nNotchType = 4;
        dart->m_nNotchDepth = 1414;
        dart->m_nNotchWidth = 200;
        dart->m_nEndMark = 1;
        dart->m_nEndMarkDistance = 1000;
    }
    CCalls Draw(int size = 1) {
        CRecordingDC dc;
        dart->Draw(size, &dc, view);
        return Drawn(dc);
    }
};

const CCalls kMouth = {"MoveTo 0 0", "LineTo 300 -30", "LineTo 600 0"};
const CCalls kLegsFull = {"MoveTo 0 0", "LineTo 300 300", "LineTo 600 0"};
// Each leg: its notch (type I) and the piece at the apex.
const CCalls kLegPieces = {"MoveTo 0 0",   "LineTo 100 100", "MoveTo 200 200", "LineTo 300 300",
                           "MoveTo 600 0", "LineTo 500 100", "MoveTo 400 200", "LineTo 300 300"};

CCalls Join(std::initializer_list<CCalls> parts) {
    CCalls out;
    for (const CCalls& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(TemplateDartTest, BorderDartDrawsItsMouthLegsAndEndMark) {
    struct Case {
        const char* name;
        int legsFull;
        int depth;
        int endMark;
        CCalls drawn;
    } cases[] = {
        {"legs in full", 1, 1414, 1, Join({kMouth, kLegsFull})},
        {"notches and leg pieces", 0, 1414, 1, Join({kMouth, kLegPieces})},
        // 2D >= leg: from the notch tip (2121, 2121) to the apex.
        {"short leg from the notch tip", 0, 3000, 1,
         Join({kMouth, {"MoveTo 0 0", "LineTo 212 212", "MoveTo 212 212", "LineTo 300 300", "MoveTo 600 0",
                        "LineTo 388 212", "MoveTo 388 212", "LineTo 300 300"}})},
        // The leg (4243) not longer than the notch: the notch alone.
        {"leg within the notch", 0, 5000, 1,
         Join({kMouth, {"MoveTo 0 0", "LineTo 354 354", "MoveTo 600 0", "LineTo 246 354"}})},
        // The drill mark 1000 from the apex towards the base point.
        {"drill mark", 1, 1414, 0,
         Join({kMouth, kLegsFull, {"MoveTo 297 200", "LineTo 304 200", "MoveTo 300 199", "LineTo 300 196",
                                   "MoveTo 300 201", "LineTo 300 204"}})},
        {"centre line without an outer outline", 1, 1414, 2, Join({kMouth, kLegsFull, {"MoveTo 300 -30", "LineTo 300 200"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFixedDartPiece f;
        g_TplSettings.dartLegsFull = c.legsFull;
        f.dart->m_nNotchDepth = c.depth;
        f.dart->m_nEndMark = c.endMark;
        f.dart->m_nDrillSymbol = 1;
        f.dart->m_nDrillRadius = 10;
        EXPECT_EQ(f.Draw(), c.drawn);
        CRecordingPlotJob job;
        f.dart->Plot(1, &job, f.view);
        EXPECT_EQ(Plotted(job), c.drawn);
    }
}

TEST_F(TemplateDartTest, PlacedDartWithoutAnOuterOutlineMarksTheDraftedShape) {
    CFixedDartPiece f;
    f.dart->m_nEndMark = 2;
    f.dart->m_nNotchType = 4;
    g_TplSettings.sameNotchType = 1;
    g_TplSettings.notchType = 1;  // T on the outermost line
    CRecordingDC dc;
    f.dart->DrawPlaced(1, &dc, f.view, CPlacement());
    const CCalls tNotches = {"MoveTo 0 0", "LineTo 100 100", "MoveTo 107 93", "LineTo 93 107",
                             "MoveTo 600 0", "LineTo 500 100", "MoveTo 507 107", "LineTo 493 93"};
    // No mouth: the folded outline shows it.
    EXPECT_EQ(Drawn(dc), Join({tNotches, {"MoveTo 300 -30", "LineTo 300 200"}, kLegsFull}));

    // Turned a quarter about (3000, 0): every point turned first.
    const CPlacement turn(CPoint(0, 0), CPoint(3000, 0), 1.0, 0.0);
    g_TplSettings.sameNotchType = 0;
    f.dart->m_nEndMark = 1;
    CRecordingDC turned;
    f.dart->DrawPlaced(1, &turned, f.view, turn);
    const auto S = [&](CPoint p) {
        const CPoint t = f.view.ModelToScreen(turn.Turn(p));
        return std::to_string(t.x) + " " + std::to_string(t.y);
    };
    const CCalls calls = Drawn(turned);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(CCalls(calls.end() - 3, calls.end()),
              (CCalls{"MoveTo " + S({0, 0}), "LineTo " + S({3000, 3000}), "LineTo " + S({6000, 0})}));
}

TEST_F(TemplateDartTest, CutterOnlySwitchMovesTheNotchesToTheKnife) {
    const CCalls iNotches = {"MoveTo 0 0", "LineTo 100 100", "MoveTo 600 0", "LineTo 500 100"};
    struct Case {
        int cutterOnly;
        int hasCutter;
        CCalls plotted;
        CCalls cut;
    } cases[] = {
        {0, 0, Join({{"SetPen 3 0 0.35 3"}, iNotches, kLegsFull}), {}},
        {0, 1, Join({{"SetPen 3 0 0.35 3"}, iNotches, kLegsFull}), {}},
        {1, 0, {"SetPen 3 0 0.35 3"}, Join({{"SetKnife 1 0 0.35 3"}, iNotches})},
        {1, 1, Join({{"SetPen 3 0 0.35 3"}, kLegsFull}), Join({{"SetKnife 1 0 0.35 3"}, iNotches})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cutterOnly) + " " + std::to_string(c.hasCutter));
        CFixedDartPiece f;
        g_TplSettings.plotItemsOnCutterOnly = c.cutterOnly;
        CRecordingPlotJob job;
        job.m_bHasCutter = c.hasCutter;
        job.m_nCurrentPen = 3;
        f.dart->PlotPlaced(1, &job, f.view, CPlacement());
        EXPECT_EQ(Plotted(job), c.plotted);
        CRecordingPlotJob dartJob;
        dartJob.m_bHasCutter = c.hasCutter;
        dartJob.m_nCurrentPen = 3;
        f.dart->PlotPlacedDart(1, &dartJob, f.view, CPlacement());
        EXPECT_EQ(Plotted(dartJob), c.plotted);
        CRecordingPlotJob knife;
        knife.m_bHasCutter = c.hasCutter;
        f.dart->CutPlot(1, &knife, f.view, CPlacement());
        EXPECT_EQ(Plotted(knife), c.cut);
    }
}

TEST_F(TemplateDartTest, HitsBoundsPolygonAndSizesOfTheBase) {
    CFixedDartPiece f;
    double d = 0.0;
    // Exactly the tolerance from L1: that distance.
    EXPECT_TRUE(f.dart->HitTest(0, -50, 50.0, &d));
    EXPECT_EQ(d, 50.0);
    EXPECT_TRUE(f.dart->HitTest(2990, -290, 50.0, &d));
    EXPECT_EQ(d, 14.0);
    EXPECT_FALSE(f.dart->HitTest(0, -51, 50.0, &d));
    // Inside, far from every point: the tolerance itself.
    d = 0.0;
    EXPECT_TRUE(f.dart->HitTest(3000, 1000, 50.0, &d));
    EXPECT_EQ(d, 50.0);
    EXPECT_FALSE(f.dart->HitTest(3000, 4000, 50.0, &d));

    EXPECT_EQ(f.dart->GetBounds(1), CRect(0, -300, 6001, 3001));
    EXPECT_EQ(f.dart->GetRotatedBounds(1, 0, 0, 0.0, 1.0), CRect(0, -300, 6000, 3000));
    CPointList polygon;
    polygon.AddTail(CPoint(9, 9));
    f.dart->GetPolygon(1, polygon);
    EXPECT_EQ(Points(polygon), (std::vector<CPoint>{{0, 0}, {3000, -300}, {6000, 0}, {3000, 3000}}));

    // No outer outline: no outer shape, the output untouched.
    CTplDartShape out(1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
    const CTplDartShape before = out;
    EXPECT_FALSE(f.dart->GetOuterShape(1, out));
    EXPECT_EQ(out, before);

    // An inserted size is dirty: its shape is recomputed when asked.
    CTplDartShape s;
    ASSERT_TRUE(f.dart->GetShape(0, s));
    const int before0 = f.dart->recomputes;
    f.dart->InsertSize(0);
    EXPECT_EQ(f.dart->Shapes(), 4);
    EXPECT_EQ(f.dart->GetSizeSlots(), 4);
    EXPECT_TRUE(f.dart->IsDirty(0));
    EXPECT_FALSE(f.dart->IsDirty(1));
    ASSERT_TRUE(f.dart->GetShape(0, s));
    EXPECT_EQ(f.dart->recomputes, before0 + 1);
    EXPECT_EQ(s, f.dart->shape);
    f.dart->RemoveSize(3);
    EXPECT_EQ(f.dart->Shapes(), 3);
    EXPECT_FALSE(f.dart->GetShape(3, s));
}

}  // namespace

namespace {

// ---- V-darts placed by two points and a width ------------------------------------

// A square piece whose top edge lies at y = 500 - 500 s in size s (10000
// wide, 10000 down to y = 10000), owned by its style. The dart's base point
// sits in the middle of the top edge, its apex at (5000, 3000).
struct CDartPiece {
    std::unique_ptr<CTplStyle> style = ThreeSizes();
    CTplPiece* piece = nullptr;
    CTplPieceBorder* border = nullptr;
    std::vector<CTplPoint*> corners;
    CTplPoint* base = nullptr;
    CTplPoint* apex = nullptr;

    static int Top(int size) { return 500 - 500 * size; }

    explicit CDartPiece(int cutWidth = 0) {
        style->SetScale(100);
        piece = new CTplPiece(style.get());
        style->AddPieceTail(piece);
        const auto graded = [this](int x, bool top) {
            return top ? Placed(*style, {x, Top(0)}, {x, Top(1)}, {x, Top(2)})
                       : Placed(*style, {x, 10000}, {x, 10000}, {x, 10000});
        };
        corners = {graded(0, true), graded(10000, true), graded(10000, false), graded(0, false)};
        border = AddRingBorder(*style, *piece, corners);
        if (cutWidth)
            for (CTplPoint* c : corners) border->AddOuter(c, cutWidth, cutWidth, 1, 0);
        base = Placed(*style, {5000, Top(0)}, {5000, Top(1)}, {5000, Top(2)});
        apex = Add<CTplPointFree>(*style, CPoint(5000, 3000));
    }
    CTplPieceVDart1* AddDart(int foldSide, int width = 1000) {
        auto* dart = new CTplPieceVDart1(piece);
        CTplPieceVDart1::CParams p;
        p.base = base;
        p.apex = apex;
        p.width = ConstantFormula(style.get(), width);
        p.foldSide = foldSide;
        p.notchType = 1;
        p.notchDepth = 300;
        p.notchWidth = 100;
        dart->SetParams(p);
        piece->AddItem(dart);
        return dart;
    }
};

void ExpectNear(CPoint actual, CPoint expected, int tolerance = 1) {
    EXPECT_LE(std::abs(actual.x - expected.x), tolerance) << actual.x << "," << actual.y;
    EXPECT_LE(std::abs(actual.y - expected.y), tolerance) << actual.x << "," << actual.y;
}

// Where the three mouth points sit in an outline: 1 when they follow each
// other (either way round).
bool HoldsInARow(const std::vector<CPoint>& outline, CPoint a, CPoint f, CPoint b) {
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (outline[i] != f) continue;
        const CPoint prev = outline[(i + n - 1) % n];
        const CPoint next = outline[(i + 1) % n];
        if ((prev == a && next == b) || (prev == b && next == a)) return true;
    }
    return false;
}

TEST_F(TemplateDartTest, MouthEndsAndFoldPointOnTheSeamAndCutLinesInEverySize) {
    CDartPiece f(1000);
    CTplPieceVDart1* dart = f.AddDart(1);
    ASSERT_TRUE(f.piece->HasOuterOutline());
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        const int top = CDartPiece::Top(size);
        CTplDartShape s;
        ASSERT_TRUE(dart->GetShape(size, s));
        EXPECT_EQ(s.Base, CPoint(5000, top));
        EXPECT_EQ(s.Apex, CPoint(5000, 3000));
        const std::vector<CPoint> ends = {s.LegEnd1, s.LegEnd2};
        EXPECT_TRUE(std::is_permutation(ends.begin(), ends.end(),
                                        std::vector<CPoint>{{4500, top}, {5500, top}}.begin()));
        // The counter-clockwise run from the first leg end to the second is the
        // stretch inside the mouth.
        CPointList outline;
        f.piece->GetBorderPolyline(size, outline);
        CPointList run;
        ASSERT_TRUE(ExtractClosedPartCCW(100, outline, s.LegEnd1.x, s.LegEnd1.y, s.LegEnd2.x, s.LegEnd2.y, run));
        EXPECT_EQ(PolylineLength(run), 1000);
        // Folded towards the second leg: the peak sticks out of the outline.
        const double away = s.LegEnd2.x > 5000 ? 1.0 : -1.0;
        ExpectNear(s.FoldPoint, ExpectedFold(s.LegEnd2, s.Apex, away, 5000));
        EXPECT_LT(s.FoldPoint.y, top);
        CPointList shaped;
        f.piece->GetShapedOutline(size, shaped);
        EXPECT_TRUE(HoldsInARow(Points(shaped), s.LegEnd1, s.FoldPoint, s.LegEnd2));

        // The cut line lies 1000 further out: the points move along the legs
        // and the centre line onto it.
        const int cut = top - 1000;
        CTplDartShape o;
        ASSERT_TRUE(dart->GetOuterShape(size, o));
        EXPECT_EQ(o.Base, CPoint(5000, cut));
        EXPECT_EQ(o.Apex, s.Apex);
        const double grow = static_cast<double>(3000 - cut) / (3000 - top);
        for (const auto& [moved, drafted] : {std::pair{o.LegEnd1, s.LegEnd1}, std::pair{o.LegEnd2, s.LegEnd2}})
            ExpectNear(moved, CPoint(static_cast<int>(std::lround(5000 + (drafted.x - 5000) * grow)), cut));
        ExpectNear(o.FoldPoint, ExpectedFold(o.LegEnd2, o.Apex, away, 5000), 2);
        CPointList shapedOuter;
        f.piece->GetShapedOuterOutline(size, shapedOuter);
        EXPECT_TRUE(HoldsInARow(Points(shapedOuter), o.LegEnd1, o.FoldPoint, o.LegEnd2));
        // The folded seam line holds the dart's peak: more area than the square.
        const double square = 10000.0 * (10000 - top);
        EXPECT_GT(f.piece->GetArea(size, 0), square);
    }
}

TEST_F(TemplateDartTest, FoldSidesWidthsAndFailuresOfTheDartOnTheOutline) {
    struct Case {
        const char* name;
        int foldSide;
        int width;
        bool nullBase;
        bool apexOnBase;
        bool noOutline;
        int ok;
        // Expected at the base size (top edge y = 0).
        CPoint l1, fold, l2;
    } cases[] = {
        {"fold at the base point", 0, 1000, false, false, false, 1, {4500, 0}, {5000, 0}, {5500, 0}},
        {"fold side out of range", 7, 1000, false, false, false, 1, {4500, 0}, {5000, 0}, {5500, 0}},
        {"width 0", 0, 0, false, false, false, 1, {5000, 0}, {5000, 0}, {5000, 0}},
        {"no base point", 1, 1000, true, false, false, 0, {0, 0}, {0, 0}, {0, 0}},
        {"apex on the base", 1, 1000, false, true, false, 0, {5000, 0}, {5000, 0}, {5000, 0}},
        {"no outline", 1, 1000, false, false, true, 0, {5000, 0}, {5000, 0}, {5000, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDartPiece f;
        if (c.noOutline) {
            f.piece->RemoveItem(f.border);
            delete f.border;
        }
        CTplPieceVDart1* dart = f.AddDart(c.foldSide, c.width);
        CTplPieceVDart1::CParams p;
        dart->GetParams(p);
        if (c.nullBase) p.base = nullptr;
        if (c.apexOnBase) p.apex = f.base;
        dart->SetParams(p);
        EXPECT_EQ(dart->Recompute(1), c.ok);
        CTplDartShape s;
        ASSERT_TRUE(dart->GetShape(1, s));
        const std::vector<CPoint> ends = {s.LegEnd1, s.LegEnd2};
        EXPECT_TRUE(std::is_permutation(ends.begin(), ends.end(), std::vector<CPoint>{c.l1, c.l2}.begin()));
        EXPECT_EQ(s.FoldPoint, c.fold);
        // Fold point at the base point: the folded outline keeps the square.
        if (c.ok && c.foldSide != 1) {
            EXPECT_EQ(f.piece->GetArea(1, 0), 10000.0 * 10000.0);
        }
        // Drawing a collapsed dart is harmless.
        CRecordingDC dc;
        dart->Draw(1, &dc, CViewTransform(10.0, CPoint()));
        dart->DrawPlaced(1, &dc, CViewTransform(10.0, CPoint()), CPlacement());
    }
}

TEST_F(TemplateDartTest, InnerDartShapesAndMarks) {
    CDartPiece f;
    auto* dart = new CTplPieceInnerVDart2(f.piece);
    CTplPieceInnerVDart2::CParams p;
    p.base = f.base;
    p.apex = f.apex;
    p.width = ConstantFormula(f.style.get(), 1000);
    p.endMark = 0;
    p.apexDrillSymbol = 1;
    p.apexDrillDistance = 1000;
    p.apexDrillRadius = 30;
    p.legDrillSymbol = 4;
    p.legDrillDistance = 100;
    dart->SetParams(p);
    f.piece->AddItem(dart);
    CTplDartShape s;
    ASSERT_TRUE(dart->GetShape(1, s));
    EXPECT_EQ(s, CTplDartShape(5000, 0, 5000, 3000, 4500, 0, 5000, 0, 5500, 0));
    // Inside darts do not fold into the outline.
    CPointList shaped;
    f.piece->GetShapedOutline(1, shaped);
    EXPECT_EQ(shaped.GetCount(), 4);
    CRecordingDC dc;
    dart->Draw(1, &dc, CViewTransform(10.0, CPoint()));
    // The legs, then the apex mark 1000 towards the base point; symbol 4 draws nothing.
    EXPECT_EQ(Drawn(dc), (CCalls{"MoveTo 450 0", "LineTo 500 300", "LineTo 550 0", "MoveTo 497 200", "LineTo 504 200",
                                 "MoveTo 500 199", "LineTo 500 196", "MoveTo 500 201", "LineTo 500 204"}));
    // Base and apex at one place: five times that place.
    p.apex = f.base;
    dart->SetParams(p);
    ASSERT_TRUE(dart->GetShape(0, s));
    EXPECT_EQ(s, CTplDartShape(5000, 500, 5000, 500, 5000, 500, 5000, 500, 5000, 500));
    // The cutter-only switch: nothing plotted without a cutter.
    g_TplSettings.plotItemsOnCutterOnly = 1;
    CRecordingPlotJob job;
    dart->PlotPlaced(1, &job, CViewTransform(10.0, CPoint()), CPlacement());
    EXPECT_TRUE(job.m_calls.empty());
    job.m_bHasCutter = 1;
    dart->PlotPlaced(1, &job, CViewTransform(10.0, CPoint()), CPlacement());
    EXPECT_FALSE(job.m_calls.empty());
}

TEST_F(TemplateDartTest, ReferencesMeasuresAndCopies) {
    CDartPiece f;
    CTplPieceVDart1* dart = f.AddDart(1);
    std::vector<CTplElement*> elements;
    dart->GetElements(elements);
    EXPECT_EQ(elements, (std::vector<CTplElement*>{f.base, f.apex}));
    EXPECT_TRUE(dart->RefersTo(f.apex));
    EXPECT_FALSE(dart->RefersTo(f.corners[0]));
    CTplDartShape s;
    for (int size = 0; size < 3; ++size) dart->GetShape(size, s);
    // Neither point: the sizes stay clean.
    dart->ReplaceElement(f.corners[0], f.corners[1]);
    EXPECT_FALSE(dart->IsDirty(-1));
    // A line for a point leaves no point; every size dirty.
    CTplElement* line = nullptr;
    for (int i = 0; i < f.style->GetElementCount(); ++i)
        if (f.style->GetElementAt(i)->GetKind() == CTplElement::kLine) line = f.style->GetElementAt(i);
    dart->ReplaceElement(f.apex, line);
    EXPECT_TRUE(dart->IsDirty(0) && dart->IsDirty(2));
    CTplPieceVDart1::CParams p;
    dart->GetParams(p);
    EXPECT_EQ(p.apex, nullptr);

    // A copy into another style takes its points by index; null stays null.
    CDartPiece g;
    auto* copy = new CTplPieceVDart1(g.piece);
    g.piece->AddItem(copy);
    copy->CopyFrom(*dart);
    CTplPieceVDart1::CParams q;
    copy->GetParams(q);
    EXPECT_EQ(q.base, g.base);
    EXPECT_EQ(q.apex, nullptr);
    EXPECT_EQ(q.foldSide, 1);
    EXPECT_EQ(q.notchDepth, 300);
    EXPECT_EQ(q.width.Evaluate(1), 1000);
    EXPECT_EQ(q.width.GetStyle(), g.style.get());
    EXPECT_TRUE(copy->IsDirty(0) && copy->IsDirty(1) && copy->IsDirty(2));
}

}  // namespace

namespace {

// ---- Records, the conversion's view and the seed -----------------------------------

// A graded square (top edge at y = 500 - 500 s), the base point 4 in the
// middle of the top edge, the apex 5 at (5000, 3000), lines 6-9, one piece
// with the outline, a V-dart on it, one inside and one whose base index names
// a line.
CTksFile DartFile(int version = 123, bool darts = true) {
    CTksFile f;
    f.version = version;
    f.mode = 2;
    GradedSquareCorners(f);
    f.FreePoint(5000, 0, 0, 5, OnGradedTop(5000));
    f.FreePoint(5000, 3000, 0, 5, FixedInThreeSizes(5000, 3000));
    GradedSquareSides(f);
    if (!darts) return f;
    f.Piece({}, 4);
    f.BorderItem({{6, 0, 1}, {7, 1, 2}, {8, 2, 3}, {9, 3, 0}}, {});
    CTksFormula width;
    width.constant = 1000;
    f.VDartItem(1, 4, 5, width, {1, 2, 3, 11, 500, 40, 9, 12, 2, 300, 100});
    width.constant = 800;
    f.VDartItem(2, 4, 5, width, {2, 1, 13, 600, 30, 2, 14, 100, 20});
    f.VDartItem(2, 6, 5, width, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    return f;
}

template <class T>
T* NthOf(const CTplPiece* piece, int n) {
    for (CTplPieceItem* item : piece->Items())
        if (auto* t = dynamic_cast<T*>(item); t && n-- == 0) return t;
    return nullptr;
}

TEST_F(TemplateDartTest, RecordsReadBackAndGiveTheConversionWhatItReads) {
    auto style = ReadTks(DartFile().Bytes());
    ASSERT_TRUE(style);
    CTplPiece* piece = style->GetPieceAt(0);
    auto* outline = NthOf<CTplPieceVDart1>(piece, 0);
    auto* inner = NthOf<CTplPieceInnerVDart2>(piece, 0);
    auto* lineBased = NthOf<CTplPieceInnerVDart2>(piece, 1);
    ASSERT_TRUE(outline && inner && lineBased);
    EXPECT_EQ(outline->GetSubKind(), 1);
    EXPECT_EQ(inner->GetSubKind(), 2);

    // Sub-kind 1: every value in the conversion's order; EndMark 2 reads as 1.
    CTplPieceVDart1::CParams p;
    outline->GetParams(p);
    EXPECT_EQ(p.base, style->GetPointAt(4));
    EXPECT_EQ(p.apex, style->GetPointAt(5));
    EXPECT_EQ(p.width.Evaluate(1), 1000);
    EXPECT_EQ((std::vector<int>{p.foldSide, p.endMark, p.drillSymbol, p.reserved1, p.endMarkDistance, p.drillRadius,
                                p.notchOption, p.reserved2, p.notchType, p.notchDepth, p.notchWidth}),
              (std::vector<int>{1, 1, 3, 11, 500, 40, 9, 12, 2, 300, 100}));
    CTplPieceInnerVDart2::CParams q;
    inner->GetParams(q);
    EXPECT_EQ(q.base, style->GetPointAt(4));
    EXPECT_EQ(q.width.Evaluate(0), 800);
    EXPECT_EQ((std::vector<int>{q.endMark, q.apexDrillSymbol, q.reserved1, q.apexDrillDistance, q.apexDrillRadius,
                                q.legDrillSymbol, q.reserved2, q.legDrillDistance, q.legDrillRadius}),
              (std::vector<int>{1, 1, 13, 600, 30, 2, 14, 100, 20}));
    // A line is no point: no base, and the size fails at (0, 0).
    CTplPieceInnerVDart2::CParams none;
    lineBased->GetParams(none);
    EXPECT_EQ(none.base, nullptr);
    EXPECT_EQ(lineBased->Recompute(1), 0);

    // The leg ends of every size, as the conversion takes them.
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        const int top = CDartPiece::Top(size);
        CTplDartShape s;
        ASSERT_TRUE(outline->GetShape(size, s));
        const std::vector<CPoint> ends = {s.LegEnd1, s.LegEnd2};
        EXPECT_TRUE(std::is_permutation(ends.begin(), ends.end(), std::vector<CPoint>{{4500, top}, {5500, top}}.begin()));
        ASSERT_TRUE(inner->GetShape(size, s));
        EXPECT_EQ(s, CTplDartShape(5000, top, 5000, 3000, 4600, top, 5000, top, 5400, top));
    }
    int type = 0;
    CVertexList vertices;
    outline->GetOutlineVertices(0, 0, type, vertices);
    EXPECT_EQ(type, 6);
    ASSERT_EQ(vertices.GetCount(), 4);
    EXPECT_EQ(vertices.GetTail(), COutlineVertex(500, 300 | (100 << 16), 105 | 0x100));
    inner->GetOutlineVertices(0, 0, type, vertices);
    EXPECT_EQ(type, 9);
    EXPECT_EQ(vertices.GetHead(), COutlineVertex(4600, 0, 0));

    // Written and read again: the same values.
    for (CTplPieceItem* item : {static_cast<CTplPieceItem*>(outline), static_cast<CTplPieceItem*>(inner)}) {
        CMemFile out;
        {
            CArchive store(&out, CArchive::store);
            item->Store(store);
        }
        CMemFile in(out.GetData());
        CArchive load(&in, CArchive::load);
        int kind = 0;
        int subKind = 0;
        load >> kind >> subKind;
        std::unique_ptr<CTplPieceItem> back(CTplPiece::MakeItem(piece, kind, subKind));
        ASSERT_TRUE(back);
        ASSERT_TRUE(back->Load(load));
        if (auto* b = dynamic_cast<CTplPieceVDart1*>(back.get())) {
            CTplPieceVDart1::CParams r;
            b->GetParams(r);
            EXPECT_EQ(r.base, p.base);
            EXPECT_EQ(r.notchWidth, 100);
            EXPECT_EQ(r.width.Evaluate(1), 1000);
        } else {
            CTplPieceInnerVDart2::CParams r;
            static_cast<CTplPieceInnerVDart2*>(back.get())->GetParams(r);
            EXPECT_EQ(r.apex, q.apex);
            EXPECT_EQ(r.legDrillRadius, 20);
        }
    }

    // The flattened shape: kind, 16 or 32, legs and apex, then the marks.
    CMemFile shape;
    {
        CArchive store(&shape, CArchive::store);
        outline->StoreShape(1, store);
        inner->StoreShape(1, store);
    }
    CMemFile read(shape.GetData());
    CArchive load(&read, CArchive::load);
    std::vector<int> values(18 + 17);
    for (int& v : values) load >> v;
    CTplDartShape s;
    outline->GetShape(1, s);
    EXPECT_EQ(std::vector<int>(values.begin(), values.begin() + 8),
              (std::vector<int>{32, 16, s.LegEnd1.x, s.LegEnd1.y, s.LegEnd2.x, s.LegEnd2.y, 5000, 3000}));
    EXPECT_EQ(std::vector<int>(values.begin() + 8, values.begin() + 18),
              (std::vector<int>{1, 3, 11, 500, 40, 9, 12, 2, 300, 100}));
    EXPECT_EQ(std::vector<int>(values.begin() + 18, values.end()),
              (std::vector<int>{32, 32, 4600, 0, 5400, 0, 5000, 3000, 1, 1, 13, 600, 30, 2, 14, 100, 20}));
}

VL_FILE_WRITER_F(TemplateDartTest, WriteSeedCorpus) {
    const std::vector<BYTE> bytes = DartFile().Bytes();
    ASSERT_TRUE(ReadTks(bytes));
    std::ofstream out(std::string(dir) + "/vdarts-123.tks", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// ---- Hidden points go with their darts --------------------------------------------

TEST_F(TemplateDartTest, HiddenPointsGoWithTheLastDartUsingThem) {
    {
        // Two darts share a hidden base point; the style frees everything.
        CDartPiece f;
        f.base->SetVisible(0);
        f.AddDart(0);
        f.AddDart(1);
    }
    {
        // Deleting the pieces drops the hidden point with its last dart and
        // keeps the shown apex.
        CDartPiece f;
        f.base->SetVisible(0);
        f.AddDart(0);
        f.AddDart(1);
        CTplPoint* apex = f.apex;
        apex->SetVisible(1);
        f.style->DeleteAllPieces();
        EXPECT_LT(f.style->FindElement(f.base), 0);
        EXPECT_GE(f.style->FindElement(apex), 0);
    }
    {
        // One dart goes: the point stays while the other still uses it.
        CDartPiece f;
        f.base->SetVisible(0);
        CTplPieceVDart1* first = f.AddDart(0);
        CTplPieceVDart1* second = f.AddDart(1);
        f.piece->RemoveItem(first);
        delete first;
        ASSERT_GE(f.style->FindElement(f.base), 0);
        CTplDartShape s;
        EXPECT_TRUE(second->GetShape(1, s));
        EXPECT_EQ(s.Base, CPoint(5000, 0));
        f.piece->RemoveItem(second);
        delete second;
        EXPECT_LT(f.style->FindElement(f.base), 0);
    }
    {
        // A dart whose base and apex are one hidden point: asked for once.
        CDartPiece f;
        f.base->SetVisible(0);
        CTplPieceVDart1* dart = f.AddDart(0);
        CTplPieceVDart1::CParams p;
        dart->GetParams(p);
        p.apex = f.base;
        dart->SetParams(p);
        f.piece->RemoveItem(dart);
        delete dart;
        EXPECT_LT(f.style->FindElement(f.base), 0);
    }
    {
        // Another piece still using the point keeps it too.
        CDartPiece f;
        f.base->SetVisible(0);
        f.AddDart(0);
        auto* other = new CTplPiece(f.style.get());
        f.style->AddPieceTail(other);
        auto* dart = new CTplPieceInnerVDart2(other);
        CTplPieceInnerVDart2::CParams p;
        p.base = f.base;
        p.apex = f.apex;
        dart->SetParams(p);
        other->AddItem(dart);
        f.style->DeletePiece(f.piece);
        EXPECT_GE(f.style->FindElement(f.base), 0);
    }
}

}  // namespace

// ---- Notches ----------------------------------------------------------------------

#include "template/items/TplPieceNotch.h"

namespace {

class TemplateNotchTest : public TemplateTest {};

TEST_F(TemplateNotchTest, ShapeFiguresByType) {
    const CViewTransform unit(1.0, CPoint(0, 0));
    struct Case {
        const char* name;
        CViewTransform view;
        CPoint base, tip;
        int type, width;
        CCalls drawn;
    } cases[] = {
        {"T", unit, {100, 100}, {100, 140}, 1, 20,
         {"MoveTo 100 100", "LineTo 100 140", "MoveTo 110 140", "LineTo 100 140", "LineTo 90 140", "LineTo 90 141"}},
        {"V", unit, {100, 100}, {100, 140}, 2, 20, {"MoveTo 110 100", "LineTo 100 140", "LineTo 90 100", "LineTo 90 101"}},
        {"U", unit, {100, 100}, {100, 140}, 3, 20,
         {"MoveTo 90 100", "LineTo 90 130", "Arc 90 120 111 141 90 130 110 130", "MoveTo 110 130", "LineTo 110 100",
          "LineTo 110 101"}},
        {"I", unit, {100, 100}, {100, 140}, 4, 20, {"MoveTo 100 100", "LineTo 100 140"}},
        {"Box", unit, {100, 100}, {100, 140}, 5, 20, {"MoveTo 110 100", "LineTo 110 140", "LineTo 90 140", "LineTo 90 100"}},
        {"type 0", unit, {100, 100}, {100, 140}, 0, 20, {}},
        {"stub", unit, {100, 100}, {100, 103}, 3, 20, {"MoveTo 100 100", "LineTo 100 104"}},
        {"shallow U", unit, {100, 100}, {100, 120}, 3, 80, {"Arc 50 20 151 121 60 100 140 100"}},
        {"U under radius 2", CViewTransform(100.0, CPoint(0, 0)), {10000, 10000}, {10000, 14000}, 3, 200,
         {"MoveTo 100 100", "LineTo 100 140", "LineTo 100 141"}},
        {"zero length", unit, {100, 100}, {100, 100}, 1, 20, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CTplNotchShape shape(c.base, c.tip, c.width);
        CRecordingDC dc;
        CTplPieceNotch::DrawShape(&dc, c.view, shape, c.type);
        EXPECT_EQ(Drawn(dc), c.drawn);
        CRecordingPlotJob job;
        CTplPieceNotch::PlotShape(&job, c.view, shape, c.type);
        EXPECT_EQ(Plotted(job), c.drawn);
    }
    const CTplNotchShape shape(CPoint(100, 100), CPoint(100, 140), 20);
    EXPECT_EQ(shape, CTplNotchShape(100, 100, 100, 140, 90, 100, 110, 100, 110, 140, 90, 140));
    EXPECT_EQ(shape.GetBounds(), CRect(90, 100, 111, 141));
}

// A notch on the square of CDartPiece (top edge y = 0 at the base size),
// depth 500 and width 200.
CTplPieceNotch* AddNotch(CDartPiece& f, CTplPoint* a, CTplPoint* b, int mode, int distance, double ratio = 0.0,
                         double angle = 0.0) {
    auto* notch = new CTplPieceNotch(f.piece);
    CTplPieceNotch::CParams p;
    p.pointA = a;
    p.pointB = b;
    p.placementMode = mode;
    p.distance = distance;
    p.ratio = ratio;
    p.angle = angle;
    p.depth = 500;
    p.width = 200;
    p.notchType = 1;
    notch->SetParams(p);
    f.piece->AddItem(notch);
    return notch;
}

// +1 when the outline runs from (0, 0) to (10000, 0) along the top edge.
int TopEdgeDirection(CTplPiece* piece) {
    CPointList outline;
    piece->GetBorderPolyline(1, outline);
    const std::vector<CPoint> ring = Points(outline);
    for (std::size_t i = 0; i < ring.size(); ++i)
        if (ring[i] == CPoint(0, 0)) return ring[(i + 1) % ring.size()] == CPoint(10000, 0) ? 1 : -1;
    return 0;
}

TEST_F(TemplateNotchTest, PlacementModesAndDirections) {
    CDartPiece probe;
    const int dir = TopEdgeDirection(probe.piece);
    ASSERT_NE(dir, 0);
    struct Case {
        const char* name;
        int a, b;  // -1 none, 0-3 corners, 4 the top middle
        int mode, distance;
        double ratio, angle;
        CPoint base, tip;
        int ok;
    } cases[] = {
        {"mode 0 forward", 4, -1, 0, 1000, 0, 0, {5000 + dir * 1000, 0}, {5000 + dir * 1000, 500}, 1},
        {"mode 0 backward", 4, -1, 0, -1000, 0, 0, {5000 - dir * 1000, 0}, {5000 - dir * 1000, 500}, 1},
        {"mode 3", 4, -1, 3, 2000, 0, 0, {5000 + dir * 2000, 0}, {5000 + dir * 2000, 500}, 1},
        {"mode 4 backward from B", -1, 4, 4, 2000, 0, 0, {5000 - dir * 2000, 0}, {5000 - dir * 2000, 500}, 1},
        // Halfway along the outline from A forward to B, and back from B.
        {"mode 1", 0, 1, 1, 0, 0.5, 0, dir > 0 ? CPoint(5000, 0) : CPoint(5000, 10000),
         dir > 0 ? CPoint(5000, 500) : CPoint(5000, 9500), 1},
        {"mode 2", 0, 1, 2, 0, 0.25, 0, dir > 0 ? CPoint(7500, 0) : CPoint(10000, 2500),
         dir > 0 ? CPoint(7500, 500) : CPoint(9500, 2500), 1},
        // A corner: along the bisector into the piece.
        {"corner", 1, -1, 0, 0, 0, 0, {10000, 0}, {9646, 354}, 1},
        // Turned 30 degrees at the depth exactly.
        {"turned", 4, -1, 0, 0, 0, 30, {5000, 0}, {4750, 433}, 1},
        {"turned back", 4, -1, 0, 0, 0, -30, {5000, 0}, {5250, 433}, 1},
        {"no anchor", -1, -1, 0, 0, 0, 0, {0, 0}, {0, 0}, 0},
        {"mode 7", 4, -1, 7, 0, 0, 0, {0, 0}, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDartPiece f;
        const auto pick = [&f](int i) -> CTplPoint* { return i < 0 ? nullptr : i == 4 ? f.base : f.corners[i]; };
        CTplPieceNotch* notch = AddNotch(f, pick(c.a), pick(c.b), c.mode, c.distance, c.ratio, c.angle);
        EXPECT_EQ(notch->Recompute(1), c.ok);
        CTplNotchShape s;
        ASSERT_TRUE(notch->GetShape(1, s));
        EXPECT_EQ(s.points[0], c.base);
        EXPECT_EQ(s.points[1], c.tip);
        if (c.ok) {
            EXPECT_NEAR(std::hypot(s.points[1].x - s.points[0].x, s.points[1].y - s.points[0].y), 500.0, 0.75);
            EXPECT_EQ(s, CTplNotchShape(c.base, c.tip, 200));
        }
    }
}

TEST_F(TemplateNotchTest, TheNotchMovesOntoTheCutLineInEverySize) {
    CDartPiece f(1000);
    CTplPieceNotch* notch = AddNotch(f, f.base, nullptr, 0, 0);
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        const int top = CDartPiece::Top(size);
        CTplNotchShape s;
        CTplNotchShape o;
        ASSERT_TRUE(notch->GetShape(size, s));
        ASSERT_TRUE(notch->GetOuterShape(size, o));
        EXPECT_EQ(s.points[0], CPoint(5000, top));
        EXPECT_EQ(s.points[1], CPoint(5000, top + 500));
        // Of the two crossings the one on the notch's side, every point moved.
        CTplNotchShape moved = s;
        moved.Move(CPoint(0, -1000));
        EXPECT_EQ(o, moved);
        // The outline's knife and the bounds take both.
        EXPECT_EQ(notch->GetBounds(size), CRect(4900, top - 1000, 5101, top + 501));
    }
    EXPECT_EQ(notch->GetRotatedBounds(1, 0, 0, 0.0, 1.0), notch->GetBounds(1));
    // A quarter turn about the origin: the four corners turned.
    EXPECT_EQ(notch->GetRotatedBounds(1, 0, 0, 1.0, 0.0), CRect(-501, 4900, 1000, 5101));
    // Hits: the base is not asked; the corners and the tip are.
    double d = 0.0;
    EXPECT_TRUE(notch->HitTest(4900, -20, 20.0, &d));
    EXPECT_EQ(d, 20.0);
    EXPECT_TRUE(notch->HitTest(5000, 250, 20.0, &d));
    EXPECT_EQ(d, 20.0);  // inside, far from the corners
    EXPECT_FALSE(notch->HitTest(5000, -30, 20.0, &d));
    EXPECT_TRUE(notch->HitTest(5000, 510, 20.0, &d));
    EXPECT_EQ(d, 10.0);
}

// A cut line inside the seam line that the notch's line only touches, at
// its corner: that one meeting is the new base, in every size.
TEST_F(TemplateNotchTest, ASingleMeetingWithTheCutLineIsTheNewBase) {
    CDartPiece f(-1000);
    CTplPoint* at = Placed(*f.style, {2000, CDartPiece::Top(0)}, {2000, CDartPiece::Top(1)}, {2000, CDartPiece::Top(2)});
    // Turned 45 degrees from square to the edge: towards (1000, top + 1000).
    CTplPieceNotch* notch = AddNotch(f, at, nullptr, 0, 0, 0.0, 45.0);
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        const int top = CDartPiece::Top(size);
        CPointList cut;
        f.piece->GetOuterPolyline(size, cut);
        ASSERT_TRUE(cut.Find(CPoint(1000, top + 1000))) << "the cut line's corner";
        CTplNotchShape s;
        CTplNotchShape o;
        ASSERT_TRUE(notch->GetShape(size, s));
        ASSERT_TRUE(notch->GetOuterShape(size, o));
        EXPECT_EQ(s.points[0], CPoint(2000, top));
        EXPECT_EQ(s.points[1], CPoint(2000 - 354, top + 354));
        CTplNotchShape moved = s;
        moved.Move(CPoint(-1000, 1000));
        EXPECT_EQ(o, moved);
    }
}

TEST_F(TemplateNotchTest, OutputFollowsTheLineSettings) {
    CDartPiece f(1000);
    CTplPieceNotch* notch = AddNotch(f, f.base, nullptr, 0, 0);
    const CViewTransform view(10.0, CPoint(0, 0));
    const auto pens = [](const CRecordingDC& dc) {
        std::vector<int> styles;
        for (const SDCCall& c : dc.GetCalls())
            if (c.kind == SDCCall::EKind::SelectPen && c.width == 1) styles.push_back(c.value);
        return styles;
    };
    const auto firstMove = [](const CCalls& calls) { return calls.empty() ? std::string() : calls.front(); };
    CPen red(PS_SOLID, 2, RGB(255, 0, 0));
    {
        // The screen: the cut line's notch dotted, then the seam line's in the current pen.
        CRecordingDC dc;
        dc.SelectObject(&red);
        notch->Draw(1, &dc, view);
        EXPECT_EQ(pens(dc), (std::vector<int>{PS_DOT}));
        EXPECT_EQ(firstMove(Drawn(dc)), "MoveTo 500 -100");
        EXPECT_EQ(Drawn(dc).size(), 12u);
        for (const SDCCall& c : dc.GetCalls())
            if (c.kind == SDCCall::EKind::SelectPen) {
                EXPECT_EQ(c.colour, RGB(255, 0, 0));
            }
    }
    {
        // Printing: the cut line dotted (outer line not solid), the seam line solid.
        CRecordingDC dc(1024, 768, 96, true);
        dc.SelectObject(&red);
        notch->Draw(1, &dc, view);
        EXPECT_EQ(pens(dc), (std::vector<int>{PS_DOT, PS_SOLID}));
        g_TplSettings.markSeamLine = 0;
        CRecordingDC only(1024, 768, 96, true);
        notch->Draw(1, &only, view);
        EXPECT_EQ(Drawn(only).size(), 6u);
        g_TplSettings.markSeamLine = 1;
    }
    {
        CRecordingPlotJob job;
        job.m_nCurrentPen = 2;
        notch->Plot(1, &job, view);
        std::vector<std::string> setPens;
        for (const std::string& c : job.m_calls)
            if (c.rfind("SetPen", 0) == 0) setPens.push_back(c.substr(0, 13));
        EXPECT_EQ(setPens, (std::vector<std::string>{"SetPen 2 1 0.", "SetPen 2 0 0."}));
        EXPECT_EQ(job.m_calls[1], "MoveTo 500 -100");
    }
    {
        // Placed: the outermost with the common type when asked, the seam line with its own.
        g_TplSettings.sameNotchType = 1;
        g_TplSettings.notchType = 4;
        CRecordingDC dc;
        notch->DrawPlaced(1, &dc, view, CPlacement());
        const CCalls calls = Drawn(dc);
        ASSERT_EQ(calls.size(), 8u);
        EXPECT_EQ(CCalls(calls.begin(), calls.begin() + 2), (CCalls{"MoveTo 500 -100", "LineTo 500 -50"}));
        g_TplSettings.sameNotchType = 0;
    }
    // The cutter-only switch both ways.
    struct Case {
        int cutterOnly, hasCutter;
        std::size_t plotted, cut;
    } cases[] = {{0, 0, 13, 0}, {0, 1, 13, 0}, {1, 0, 0, 7}, {1, 1, 7, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cutterOnly) + " " + std::to_string(c.hasCutter));
        g_TplSettings.plotItemsOnCutterOnly = c.cutterOnly;
        CRecordingPlotJob job;
        job.m_bHasCutter = c.hasCutter;
        notch->PlotPlaced(1, &job, view, CPlacement());
        EXPECT_EQ(job.m_calls.size(), c.plotted);
        CRecordingPlotJob knife;
        knife.m_bHasCutter = c.hasCutter;
        notch->CutPlot(1, &knife, view, CPlacement());
        EXPECT_EQ(knife.m_calls.size(), c.cut);
        // The knife cuts the cut line's notch.
        if (c.cut) {
            EXPECT_EQ(knife.m_calls[0], "SetKnife 1 0 0.35 3");
            EXPECT_EQ(knife.m_calls[1], "MoveTo 500 -100");
        }
    }
}

void NotchItem(CTksFile& f, int a, int b, double ratio, int distance, int mode, double angle, int type = 2,
               int depth = 500, int width = 200) {
    f.NotchItem(a, b, ratio, distance, mode, angle, type, depth, width);
}

TEST_F(TemplateNotchTest, RecordsByVersionParamsVerticesAndShapes) {
    for (int version : {105, 106, 123}) {
        SCOPED_TRACE(version);
        CTksFile f = DartFile(version, false);
        f.Piece({}, 3);
        f.BorderItem({{6, 0, 1}, {7, 1, 2}, {8, 2, 3}, {9, 3, 0}}, {});
        NotchItem(f, 4, -1, 0.0, 0, 0, 3.14159265359);
        NotchItem(f, 6, 99, 0.5, -7, 1, 0.0);  // a line and a bad index: no anchors
        auto style = ReadTks(f.Bytes());
        ASSERT_TRUE(style);
        CTplPiece* piece = style->GetPieceAt(0);
        CTplPieceNotch* notch = NthOf<CTplPieceNotch>(piece, 0);
        CTplPieceNotch* none = NthOf<CTplPieceNotch>(piece, 1);
        ASSERT_TRUE(notch && none);
        CTplPieceNotch::CParams p;
        notch->GetParams(p);
        EXPECT_EQ(p.pointA, style->GetPointAt(4));
        EXPECT_EQ(p.pointB, nullptr);
        EXPECT_NEAR(p.angle, version < 106 ? 180.0 : 3.14159265359, 1e-9);
        EXPECT_EQ((std::vector<int>{p.distance, p.placementMode, p.notchType, p.depth, p.width, p.option1, p.option2,
                                    p.option3, p.option4, p.option5}),
                  (std::vector<int>{0, 0, 2, 500, 200, 3, 5, 7, 1, 0}));
        CTplPieceNotch::CParams q;
        none->GetParams(q);
        EXPECT_EQ(q.pointA, nullptr);
        EXPECT_EQ(q.pointB, nullptr);
        EXPECT_EQ(q.ratio, 0.5);
        EXPECT_EQ(none->Recompute(1), 0);
        CTplNotchShape s;
        ASSERT_TRUE(none->GetShape(1, s));
        EXPECT_EQ(s, CTplNotchShape());

        // Every size gives the conversion its six points.
        for (int size = 0; size < (version < 110 ? 1 : 3); ++size) {
            ASSERT_TRUE(notch->GetShape(size, s));
            CPoint p0, p1, p2, p3, p4, p5;
            s.GetPoints(p0, p1, p2, p3, p4, p5);
            EXPECT_EQ(p0.x, 5000);
            // 180 degrees below 106 (pointing out), else a small turn: the depth either way.
            EXPECT_NEAR(std::hypot(p1.x - p0.x, p1.y - p0.y), 500.0, 0.75);
            EXPECT_EQ(p1.y < p0.y, version < 106);
            EXPECT_EQ(std::abs(p2.x - p3.x), 200);
        }
        int type = 0;
        CVertexList vertices;
        notch->GetOutlineVertices(0, 0, type, vertices);
        EXPECT_EQ(type, 13);
        ASSERT_EQ(vertices.GetCount(), 4);
        std::vector<COutlineVertex> v;
        for (const COutlineVertex& x : vertices) v.push_back(x);
        EXPECT_EQ(v[0].tag, 0x300 | 0x5000 | 0x10000 | ((7 << 18) & 0xFA0000));
        EXPECT_EQ(v[1].tag, (2 << 8) | 1);
        EXPECT_EQ(v[2], COutlineVertex(200, static_cast<int>(std::lround(p.angle * 10)), 102));
        EXPECT_EQ(v[3].tag, 104);

        // Written and read back.
        CMemFile out;
        {
            CArchive store(&out, CArchive::store);
            notch->Store(store);
        }
        CMemFile in(out.GetData());
        CArchive load(&in, CArchive::load);
        int kind = 0;
        load >> kind;
        EXPECT_EQ(kind, 16);
        CTplPieceNotch back(piece);
        ASSERT_TRUE(back.Load(load));
        CTplPieceNotch::CParams r;
        back.GetParams(r);
        EXPECT_EQ(r.pointA, p.pointA);
        // Below 106 the degrees written read as radians again.
        if (version >= 106) {
            EXPECT_EQ(r.angle, p.angle);
        }
        EXPECT_EQ(r.option3, 7);

        // The flattened shape: kind, base, tip, type, width, options.
        CMemFile shape;
        {
            CArchive store(&shape, CArchive::store);
            notch->StoreShape(1, store);
        }
        CMemFile read(shape.GetData());
        CArchive rl(&read, CArchive::load);
        std::vector<int> values(12);
        for (int& x : values) rl >> x;
        notch->GetShape(1, s);
        EXPECT_EQ(values, (std::vector<int>{16, s.points[0].x, s.points[0].y, s.points[1].x, s.points[1].y, 2, 200, 3, 5,
                                            7, 1, 0}));
    }
}

VL_FILE_WRITER_F(TemplateNotchTest, WriteSeedCorpus) {
    for (int version : {105, 123}) {
        CTksFile f = DartFile(version, false);
        f.Piece({}, 7);
        f.BorderItem({{6, 0, 1}, {7, 1, 2}, {8, 2, 3}, {9, 3, 0}}, {{0, 300, 300, 1, 0}, {2, 200, 200, 4, 0}});
        for (int mode = 0; mode < 5; ++mode) NotchItem(f, mode == 4 ? 1 : 4, 1, 0.5, 700 * (mode - 2), mode, 0.3 * mode);
        CTksFormula width;
        width.constant = 600;
        f.VDartItem(1, 4, 5, width, {1, 0, 3, 0, 500, 40, 0, 0, 3, 300, 100});
        const std::vector<BYTE> bytes = f.Bytes();
        ASSERT_TRUE(ReadTks(bytes));
        std::ofstream out(std::string(dir) + "/notches-" + std::to_string(version) + ".tks", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

// A graded piece with every item of its kind shown: seam widths of 1000 and
// 1000 ~ 500, a V-dart on the top edge folded towards its second leg, one
// inside, and the five notch types along the other edges.
VL_FILE_WRITER_F(TemplateNotchTest, WriteOutputSeed) {
    CTksFile f = DartFile(123, false);
    f.Piece({}, 9);
    f.BorderItem({{6, 0, 1}, {7, 1, 2}, {8, 2, 3}, {9, 3, 0}},
                 {{0, 1000, 1000, 1, 0}, {1, 1000, 1000, 1, 0}, {2, 500, 500, 1, 0}, {3, 1000, 1000, 1, 0}});
    CTksFormula width;
    width.constant = 1600;
    f.VDartItem(1, 4, 5, width, {1, 0, 3, 0, 600, 60, 0, 0, 2, 400, 160});
    width.constant = 800;
    f.VDartItem(2, 2, 5, width, {0, 2, 0, 500, 60, 1, 0, 300, 40});
    // Along the outline from the bottom left corner round to the bottom right
    // one, clear of the dart.
    const double ratios[] = {0.08, 0.25, 0.4, 0.75, 0.92};
    for (int type = 1; type <= 5; ++type) NotchItem(f, 3, 2, ratios[type - 1], 0, 1, 0.0, type, 500, 300);
    f.GrainLineItem({3000, 5000}, {3000, 9000});
    const std::vector<BYTE> bytes = f.Bytes();
    ASSERT_TRUE(ReadTks(bytes));
    std::ofstream out(std::string(dir) + "/piece-output-123.tks", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(TemplateNotchTest, HiddenAnchorKeptWhileADartStillUsesIt) {
    CDartPiece f;
    f.base->SetVisible(0);
    CTplPieceNotch* notch = AddNotch(f, f.base, nullptr, 0, 0);
    f.AddDart(0);
    auto copy = std::make_unique<CTplPiece>(f.style.get());
    copy->CopyFrom(*f.piece);
    ASSERT_EQ(copy->GetItemCount(), 3);
    copy.reset();
    EXPECT_GE(f.style->FindElement(f.base), 0);
    f.piece->RemoveItem(notch);
    delete notch;
    ASSERT_GE(f.style->FindElement(f.base), 0);
    CTplDartShape s;
    EXPECT_TRUE(NthOf<CTplPieceVDart1>(f.piece, 0)->GetShape(1, s));
    // Deleting the style with the hidden point still in its piece.
}

}  // namespace

// ---- The outline's and the piece's output ------------------------------------------

#include "geometry/LengthUnits.h"
#include "geometry/ViewDraw.h"
#include "template/pieces/TplPieceGrainLine.h"

namespace {

class TemplatePieceOutputTest : public TemplateTest {};

struct CDrawn {
    std::vector<int> pens;  // styles of the width-1 pens selected
    std::vector<std::vector<CPoint>> polylines;
    std::vector<std::pair<std::string, LOGFONT>> texts;
};

CDrawn Record(const CRecordingDC& dc) {
    CDrawn out;
    LOGFONT font;
    for (const SDCCall& c : dc.GetCalls()) {
        if (c.kind == SDCCall::EKind::SelectPen && c.width == 1) out.pens.push_back(c.value);
        if (c.kind == SDCCall::EKind::Polyline) out.polylines.push_back(c.points);
        if (c.kind == SDCCall::EKind::SelectFont) font = c.font;
        if (c.kind == SDCCall::EKind::TextOut) out.texts.emplace_back(c.text, font);
    }
    return out;
}

std::vector<CPoint> DeviceSquare(int top, int scale) {
    return {{0, top / scale}, {10000 / scale, top / scale}, {10000 / scale, 10000 / scale}, {0, 10000 / scale},
            {0, top / scale}};
}

TEST_F(TemplatePieceOutputTest, PrintedOutlinesTakeTheirPensAndLabelTheirWidths) {
    g_TplSettings.font.lfHeight = 500;
    g_TplSettings.lengthUnit = 3;
    g_TplSettings.lengthPrecision = 10;
    const CViewTransform view(10.0, CPoint(0, 0));
    for (int sign : {1, -1}) {
        SCOPED_TRACE(sign);
        CDartPiece f(1000 * sign);
        CRecordingDC dc(1024, 768, 96, true);
        f.piece->Draw(1, &dc, view);
        const CDrawn d = Record(dc);
        // The cut line dotted, then the seam line solid; negative widths cut
        // along the drafted outline.
        ASSERT_EQ(d.pens.size(), 2u);
        EXPECT_EQ(d.pens[0], PS_DOT);
        EXPECT_EQ(d.pens[1], PS_SOLID);
        ASSERT_EQ(d.polylines.size(), 2u);
        EXPECT_TRUE(std::is_permutation(d.polylines[sign > 0 ? 1 : 0].begin(), d.polylines[sign > 0 ? 1 : 0].end() - 1,
                                        DeviceSquare(0, 10).begin()));
        // One label a side: one width with its unit; the height held to the
        // label font and one scale unit under the mean width.
        ASSERT_EQ(d.texts.size(), 4u);
        EXPECT_EQ(d.texts[0].first, LengthToText(1000 * sign, 100, 3, 10) + UnitSuffixText(3));
        EXPECT_EQ(d.texts[0].second.lfHeight, 50);
    }
    // Different widths on the two sides of a stretch, and a small mean.
    CDartPiece f;
    f.border->AddOuter(f.corners[0], 100, 300, 1, 0);
    f.border->AddOuter(f.corners[1], 300, 300, 1, 0);
    f.piece->MarkDirty(-1);
    std::vector<CTplPieceBorder::CWidthLabel> labels;
    f.border->GetWidthLabels(1, 10.0, nullptr, labels);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, LengthToText(300, 100, 3, 10) + UnitSuffixText(3));
    EXPECT_EQ(labels[1].text, LengthToText(300, 100, 3, 10) + " ~ " + LengthToText(100, 100, 3, 10) + UnitSuffixText(3));
    EXPECT_EQ(labels[0].font.lfHeight, 20);  // 300 less one scale unit
    EXPECT_EQ(labels[1].font.lfHeight, 10);  // a mean of 200 less one scale unit
    EXPECT_EQ(UnitSuffixText(3).empty(), false);
}

TEST_F(TemplatePieceOutputTest, ScreenPlotAndKnifeOfTheOutline) {
    CDartPiece f(1000);
    const CViewTransform view(10.0, CPoint(0, 0));
    {
        CRecordingDC dc;
        f.border->Draw(1, &dc, view);
        const CDrawn d = Record(dc);
        EXPECT_EQ(d.pens, (std::vector<int>{PS_DOT}));
        ASSERT_EQ(d.polylines.size(), 2u);
        EXPECT_EQ(d.polylines[1].size(), 5u);
    }
    {
        CRecordingPlotJob job;
        job.m_nCurrentPen = 4;
        f.border->Plot(1, &job, view);
        std::vector<std::string> pens;
        for (const std::string& c : job.m_calls)
            if (c.rfind("SetPen 4", 0) == 0) pens.push_back(c.substr(0, 10));
        EXPECT_EQ(pens, (std::vector<std::string>{"SetPen 4 1", "SetPen 4 0"}));
        EXPECT_EQ(job.m_polylines.size(), 2u);
    }
    struct Case {
        int cutterOnly, hasCutter;
        std::size_t polylines, cuts;
    } cases[] = {{0, 0, 2, 0}, {0, 1, 2, 0}, {1, 0, 0, 1}, {1, 1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cutterOnly) + " " + std::to_string(c.hasCutter));
        g_TplSettings.plotItemsOnCutterOnly = c.cutterOnly;
        CRecordingPlotJob job;
        job.m_bHasCutter = c.hasCutter;
        f.border->PlotPlaced(1, &job, view, CPlacement());
        EXPECT_EQ(job.m_polylines.size(), c.polylines);
        CRecordingPlotJob knife;
        f.border->PlotCut(1, &knife, view, CPlacement());
        EXPECT_EQ(knife.m_polylines.size(), c.cuts);
        if (c.cuts) {
            EXPECT_EQ(knife.m_calls[0], "SetKnife 1 1 0.35 3");
        }
    }
    // The width labels go out in every mode, also where the pen draws no
    // seam line: without a cutter, or with the seam line hidden.
    struct LabelCase {
        int cutterOnly, hasCutter, showSeam;
    } labelCases[] = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}};
    for (const LabelCase& c : labelCases) {
        SCOPED_TRACE(std::to_string(c.cutterOnly) + " " + std::to_string(c.hasCutter) + " " +
                     std::to_string(c.showSeam));
        g_TplSettings.plotItemsOnCutterOnly = c.cutterOnly;
        g_TplSettings.showSeamLine = c.showSeam;
        CRecordingPlotJob job;
        job.m_bHasCutter = c.hasCutter;
        f.piece->PlotPlaced(1, &job, view);
        std::size_t texts = 0;
        for (const std::string& call : job.m_calls) texts += call.rfind("TextOut", 0) == 0 ? 1 : 0;
        EXPECT_EQ(texts, 4u);
    }
    g_TplSettings.showSeamLine = 1;
    CDartPiece empty;
    empty.piece->RemoveItem(empty.border);
    delete empty.border;
    auto* none = new CTplPieceBorder(empty.piece);
    empty.piece->AddItem(none);
    EXPECT_TRUE(none->GetRotatedBounds(1, 0, 0, 0, 1).IsRectEmpty());
}

TEST_F(TemplatePieceOutputTest, HitsAtTheBaseSize) {
    CDartPiece f;
    CTplElement* a = nullptr;
    CTplElement* b = nullptr;
    CPoint foot;
    double d = 0.0;
    ASSERT_TRUE(f.border->HitTestSegment(5000, 30, 50.0, &a, &b, &foot, &d));
    EXPECT_EQ(foot, CPoint(5000, 0));
    EXPECT_EQ(d, 30.0);
    // In walking order: the walk enters the top segment where the first point sits.
    const std::vector<CTplElement*> ends = {a, b};
    EXPECT_TRUE(std::is_permutation(ends.begin(), ends.end(),
                                    std::vector<CTplElement*>{f.corners[0], f.corners[1]}.begin()));
    CTplElement* element = nullptr;
    EXPECT_TRUE(f.border->HitTestElement(10, 10, 50.0, &element, &d));
    EXPECT_EQ(element, f.corners[0]);
    // Exactly the tolerance away: no hit.
    EXPECT_FALSE(f.border->HitTestElement(30, 40, 50.0, &element, &d));
    // The drafting line under the point, where the segment runs.
    CTplElement* line = nullptr;
    CTplElement* hitElement = nullptr;
    CPoint at;
    ASSERT_TRUE(f.piece->HitTestOutline(5000, 20, 50.0, &line, &hitElement, &at, &d));
    EXPECT_EQ(line->GetKind(), CTplElement::kLine);
    EXPECT_EQ(d, 20.0);
    EXPECT_FALSE(f.piece->HitTestOutline(5000, 500, 50.0, &line, &hitElement, &at, &d));
    int pos = f.border->GetFirstSegmentPosition();
    const CTplBorderSegment* top = f.border->GetNextSegment(pos);
    EXPECT_NE(f.border->IsSegmentEnd(top, f.corners[0]), f.border->IsSegmentEnd(top, f.corners[1]));
    EXPECT_EQ(f.border->IsSegmentEnd(top, f.corners[1]) != 0, b == f.corners[1]);
}

TEST_F(TemplatePieceOutputTest, PieceDrawsItsItemsShiftedAndTheOutlineLast) {
    CDartPiece f;
    // The anchor moves by (5, -3) from the base size to size 2.
    CTplPoint* anchor = Placed(*f.style, {0, 0}, {100, 100}, {105, 97});
    f.piece->SetAnchorElement(anchor);
    CTplPieceNotch* notch = AddNotch(f, f.base, nullptr, 0, 0);
    auto* grain = new CTplPieceGrainLine(f.piece, 1000, 1000, 1000, 5000);
    f.piece->AddItem(grain);
    g_TplSettings.grainBaseSizeOnly = 0;
    // Put the outline first in the list: it is still drawn last.
    f.piece->RemoveItem(f.border);
    f.piece->AddItemHead(f.border);
    const CViewTransform view(10.0, CPoint(0, 0));
    CRecordingDC dc;
    f.piece->Draw(2, &dc, view);
    CRecordingDC expected;
    const CViewTransform shifted(10.0, CPoint(5, -3));
    notch->Draw(2, &expected, shifted);
    grain->Draw(2, &expected, view);
    f.border->Draw(2, &expected, shifted);
    EXPECT_EQ(dc.Dump(), expected.Dump());
    ASSERT_FALSE(dc.GetCalls().empty());
    EXPECT_EQ(dc.GetCalls().back().kind, SDCCall::EKind::Polyline);

    // Culling: only a printing context whose view misses the client rectangle.
    g_ViewClientRect = CRect(0, 0, 99, 99);
    const CViewTransform far(10.0, CPoint(-1000000, -1000000));
    CRecordingDC printer(1024, 768, 96, true);
    f.piece->Draw(1, &printer, far);
    EXPECT_TRUE(Drawn(printer).empty() && Record(printer).polylines.empty());
    CRecordingDC screen;
    f.piece->Draw(1, &screen, far);
    EXPECT_FALSE(Record(screen).polylines.empty());

    // The knife pass: the notch, then the cut line.
    g_TplSettings.plotItemsOnCutterOnly = 1;
    CRecordingPlotJob job;
    f.piece->CutPlot(1, &job, view);
    std::vector<std::string> knives;
    for (const std::string& c : job.m_calls)
        if (c.rfind("SetKnife", 0) == 0) knives.push_back(c);
    EXPECT_EQ(knives.size(), 2u);
    EXPECT_EQ(job.m_polylines.size(), 1u);
}

TEST_F(TemplatePieceOutputTest, GrainTextsFollowTheLineShrinkAndKeepTheMinimum) {
    CDartPiece f;
    LOGFONT font;
    font.lfHeight = 500;
    font.lfWidth = 400;
    f.style->SetFont2(font);
    const CViewTransform view(10.0, CPoint(0, 0));
    const auto drawn = [&f](const std::string& text, const CViewTransform& v, int above = 1) {
        CRecordingDC dc;
        f.piece->DrawGrainText(1, &dc, v, text, above);
        return Record(dc).texts;
    };
    // No grain line: nothing.
    EXPECT_TRUE(drawn("Front", view).empty());
    auto* grain = new CTplPieceGrainLine(f.piece, 1000, 1000, 1000, 5000);
    f.piece->AddItem(grain);
    g_TplSettings.textTrueSize = 1;
    auto texts = drawn("Front", view);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].first, "Front");
    EXPECT_EQ(texts[0].second.lfHeight, 50);
    EXPECT_EQ(texts[0].second.lfEscapement, -900);  // along the line downwards
    // Longer than the 400-pixel line: shrunk to it.
    texts = drawn("Front piece, cut two in cotton, lined", view);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_LT(texts[0].second.lfHeight, 50);
    EXPECT_GT(texts[0].second.lfHeight, 0);
    // Two lines, one step apart along the line's normal.
    texts = drawn("Front\r\nCut 2", view);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].first, "Cut 2");
    // A tiny zoom with a minimum height: the minimum, the width grown with it,
    // and a long text not shrunk under it.
    const CViewTransform tiny(1000.0, CPoint(0, 0));
    texts = drawn("Front", tiny);
    ASSERT_EQ(texts.size(), 1u);
    const LONG followed = texts[0].second.lfWidth;
    g_TplSettings.textTrueSize = 0;
    g_TplSettings.textMinHeight = 100;
    texts = drawn("Front piece, cut two in cotton, lined, and more words still", tiny);
    ASSERT_EQ(texts.size(), 1u);
    const int minimum = static_cast<int>(std::lround(96 * 1.0 / 25.4));
    EXPECT_EQ(texts[0].second.lfHeight, minimum);
    EXPECT_GT(texts[0].second.lfWidth, followed);
    // The plot job measures by its own extents and takes pen 1.
    CRecordingPlotJob job;
    f.piece->PlotGrainText(1, &job, view, "Front", 0);
    ASSERT_GE(job.m_calls.size(), 3u);
    EXPECT_EQ(job.m_calls[1], "SetPen 1 0 0.35 3");
    // Placed and not plotting grain lines: nothing.
    g_TplSettings.plotGrainLine = 0;
    CRecordingPlotJob none;
    f.piece->PlotPlacedGrainText(1, &none, view, "Front", 0);
    EXPECT_TRUE(none.m_calls.empty());
}

TEST_F(TemplatePieceOutputTest, LabelTextsExpandTheirCodes) {
    CDartPiece f;
    f.piece->SetText1("Front");
    f.piece->SetText2("Front piece");
    f.piece->SetMaterial("Wool");
    f.piece->SetCount(2);
    struct Case {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"&P-&s", "Front-L"}, {"&x stays", "&x stays"}, {"plain", "plain"}, {"ends &", "ends &"},
        {"&c/&M/&n", "Front piece/Wool/2"}, {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(f.piece->ExpandLabelText(2, c.pattern), c.expected) << c.pattern;
}

}  // namespace

// ---- Pleat shapes and marks -------------------------------------------------------

#include "template/items/TplPiecePleat.h"

namespace {

class TemplatePleatTest : public TemplateTest {};

// A knife pleat over the rectangle (0, 0)-(1000, 400): pleat lines along the
// top and bottom edges, the reference line along +x.
CTplPleatShape KnifeShape() {
    return CTplPleatShape({0, 0, 1000, 0, 0, 0, 1000, 0, 0, 400, 1000, 400, 0, 200, 1000, 200});
}

double MarkAngle(CPoint a, CPoint b) {
    double deg = std::atan2(static_cast<double>(b.y) - a.y, static_cast<double>(b.x) - a.x) * 180.0 / 3.14159265358979;
    while (deg < 0) deg += 180.0;
    while (deg >= 180.0) deg -= 180.0;
    return deg;
}

TEST_F(TemplatePleatTest, KnifeMarksAreCachedSpreadAndSlanted) {
    CTplPleatShape shape = KnifeShape();
    CPointList start;
    CPointList end;
    shape.GetMarks(3, 100, 200, 0, start, end);
    ASSERT_EQ(start.GetCount(), 3);
    ASSERT_EQ(end.GetCount(), 3);
    EXPECT_EQ(shape.GetLayings(), 1);
    const std::vector<CPoint> s = Points(start);
    const std::vector<CPoint> e = Points(end);
    for (std::size_t i = 0; i < 3; ++i) {
        // Across the region from edge to edge, 60 degrees off the reference line.
        EXPECT_TRUE((s[i].y == 0 || s[i].y == 400) && (e[i].y == 0 || e[i].y == 400) && s[i].y != e[i].y);
        EXPECT_NEAR(MarkAngle(s[i], e[i]), 120.0, 0.5);
    }
    // The start line is not met by the first mark's line: the three marks are
    // spread over the diagonal, one step in, evenly.
    EXPECT_NEAR(std::abs((s[1].x - s[0].x) - (s[2].x - s[1].x)), 0, 2);
    // Asked again: the same lists without laying them again.
    CPointList again;
    CPointList againEnd;
    shape.GetMarks(3, 100, 200, 0, again, againEnd);
    EXPECT_EQ(Points(again), s);
    EXPECT_EQ(shape.GetLayings(), 1);
    // New points force a new laying; the other side lays from the other line.
    shape.SetPoints({0, 0, 1000, 0, 0, 0, 1000, 0, 0, 400, 1000, 400, 0, 200, 1000, 200});
    shape.GetMarks(3, 100, 200, 0, again, againEnd);
    EXPECT_EQ(shape.GetLayings(), 2);
    shape.GetMarks(3, 100, 200, 1, again, againEnd);
    EXPECT_EQ(shape.GetLayings(), 3);
    ASSERT_FALSE(again.IsEmpty());
    EXPECT_NEAR(MarkAngle(again.GetHead(), againEnd.GetHead()), 60.0, 0.5);
    // Spacing 0: no marks, the cache emptied.
    shape.GetMarks(3, 0, 200, 0, again, againEnd);
    EXPECT_TRUE(again.IsEmpty() && againEnd.IsEmpty());
    // A count of 0 and an empty region lay nothing.
    shape.GetMarks(0, 100, 200, 0, again, againEnd);
    EXPECT_TRUE(again.IsEmpty());
    CTplPleatShape flat({0, 0, 0, 0, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
    flat.GetMarks(3, 100, 200, 0, again, againEnd);
    EXPECT_TRUE(again.IsEmpty());

    EXPECT_EQ(shape.GetBounds(), CRect(0, 0, 1001, 401));
    EXPECT_EQ(shape.GetRotatedBounds(0, 0, 0.0, 1.0), CRect(0, 0, 1000, 400));
}

TEST_F(TemplatePleatTest, TheBoxPleatsSecondHalfRunsThroughTheAlignmentPoint) {
    // Middle line x = 500 downwards, halves 0-500 and 500-1000.
    CTplBoxPleatShape shape({500, 0, 500, 1000, 0, 0, 0, 1000, 1000, 0, 1000, 1000, 250, 0, 250, 1000, 750, 0, 750, 1000});
    CPointList fs, fe, ss, se;
    shape.GetMarks(4, 100, 100, 0, fs, fe, ss, se);
    EXPECT_FALSE(fs.IsEmpty());
    ASSERT_FALSE(ss.IsEmpty());
    CPoint x;
    ASSERT_TRUE(shape.GetAlignmentPoint(x));
    EXPECT_EQ(x.x, 500);
    // One second-half mark meets the middle line at the alignment point.
    bool through = false;
    for (const CPointList* l : {&ss, &se})
        for (const CPoint& p : *l) through = through || (std::abs(p.x - x.x) <= 2 && std::abs(p.y - x.y) <= 2);
    EXPECT_TRUE(through);
    // The halves slant the other ways.
    EXPECT_NEAR(MarkAngle(fs.GetHead(), fe.GetHead()) + MarkAngle(ss.GetHead(), se.GetHead()), 180.0, 1.0);
}

TEST_F(TemplatePleatTest, ThePleatBaseAndTheMarkSettings) {
    CDartPiece f;
    CTplPiecePleat pleat(f.piece, 16);
    EXPECT_EQ(pleat.GetKind(), CTplPieceItem::kPleat);
    EXPECT_EQ(pleat.GetSubKind(), 16);
    EXPECT_EQ(pleat.GetBounds(1), CRect(0, 0, 0, 0));
    std::vector<CTplElement*> elements{f.base};
    pleat.GetElements(elements);
    EXPECT_TRUE(elements.empty());
    pleat.InsertSize(0);
    EXPECT_EQ(pleat.GetSizeSlots(), 3);
    // Scale 100: marks asked with count 3, spacing 300 and offset 500.
    CTplPleatShape shape({0, 0, 10000, 0, 0, 0, 10000, 0, 0, 4000, 10000, 4000, 0, 2000, 10000, 2000});
    CTplPleatShape same = shape;
    CPointList a, b, c, d;
    pleat.GetKnifeMarks(shape, 0, a, b);
    same.GetMarks(3, 300, 500, 0, c, d);
    EXPECT_EQ(Points(a), Points(c));
    EXPECT_EQ(Points(b), Points(d));
    EXPECT_EQ(a.GetCount(), 3);
    // The notch at a pleat line's end is the darts' leg notch.
    CRecordingDC mine;
    CRecordingDC legs;
    const CViewTransform unit(1.0, CPoint());
    CTplPiecePleat::DrawNotch(&mine, unit, CPoint(100, 100), CPoint(100, 140), 3, 20);
    CTplPieceDart::DrawLegNotch(&legs, unit, CPoint(100, 100), CPoint(100, 140), 3, 20);
    EXPECT_EQ(mine.Dump(), legs.Dump());
}

}  // namespace
