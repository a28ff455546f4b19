// A whole early piece drawn on a recording device: the order of its curves,
// the base-size outline alone, the detailed drawing's point marks and its
// seam-width labels.
#include "EarlyFixtures.h"

#include "geometry/ViewTransform.h"
#include "legacy/early/EarlyKinds.h"
#include "platform/RecordingDC.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <string>

namespace {

class EarlyPieceDrawTest : public CEarlyFixture {
protected:
    void SetUp() override {
        CEarlyFixture::SetUp();
        g_LengthUnit = 3;
        g_LengthPrecision = 1;
    }
    static std::vector<const SDCCall*> Calls(const CRecordingDC& dc, SDCCall::EKind kind) {
        std::vector<const SDCCall*> out;
        for (const SDCCall& c : dc.GetCalls())
            if (c.kind == kind) out.push_back(&c);
        return out;
    }
    // A square outline of the given side from (0, 0), its cache built.
    template <class T>
    static T* Square(COldEarlyPiece& piece, int from, int side) {
        auto* c = AddTo(piece, new T());
        AddRuns(*c, {{0, {{from, from}}}, {0, {{from + side, from}}}, {0, {{from + side, from + side}}}, {0, {{from, from + side}}}});
        c->RebuildCache();
        return c;
    }
    const CViewTransform view{10.0, CPoint(0, 0)};
};

// The outline is drawn after every other curve, wherever it stands in the
// chain; a piece without curves draws nothing.
TEST_F(EarlyPieceDrawTest, DrawPutsTheOutlineOnTop) {
    MakeSizes(1);
    COldEarlyPiece empty;
    CRecordingDC dc;
    empty.Draw(dc, view);
    EXPECT_EQ(dc.DumpDrawing(), "");
    COldEarlyPiece piece;
    Square<COldEarlyCurve0>(piece, 0, 1000);
    Square<COldEarlyCurve8>(piece, 200, 600);
    piece.Draw(dc, view);
    const auto polygons = Calls(dc, SDCCall::EKind::Polygon);
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0]->points[0], CPoint(20, 20));  // the contour
    EXPECT_EQ(polygons[1]->points[0], CPoint(0, 0));    // then the outline
    // The detailed form draws the curves' alternative drawings (the contour's is empty), then the outline.
    CRecordingDC detailed;
    piece.DrawDetailed(detailed, view);
    EXPECT_EQ(detailed.DumpDrawing(), "Polygon 0,0 100,0 100,100 0,100\n");
}

// Only the base size's points and the intermediate points, once round and back to the start.
TEST_F(EarlyPieceDrawTest, DrawOutlineDrawsTheBaseSizeOnly) {
    MakeSizes(3);
    COldEarlyPiece piece;
    CRecordingDC dc;
    piece.DrawOutline(dc, view);
    EXPECT_EQ(dc.DumpDrawing(), "");
    auto* outline = AddTo(piece, new COldEarlyCurve0());
    AddRuns(*outline, {{0, {{0, 0}, {-100, 0}, {-200, 0}}}, {0, {{1000, 0}, {1100, 0}, {1200, 0}}}});
    outline->NewTail(1000, 500, kOldIntermediate, 0);
    outline->NewTail(77, 77, kOldParameterNode, 0);
    AddRun(*outline, {0, {{0, 1000}, {0, 1100}, {0, 1200}}});
    piece.DrawOutline(dc, view);
    EXPECT_EQ(dc.DumpDrawing(), "MoveTo 0,0\nLineTo 100,0\nLineTo 100,50\nLineTo 0,100\nLineTo 0,0\n");
}

// A point with a mark value gets a stem, a red disc and a green bar (lying
// for 1, standing for 2); a cut-line point's mark is not drawn, nor any
// mark when printing.
TEST_F(EarlyPieceDrawTest, DetailedDrawingMarksMarkedPoints) {
    MakeSizes(1);
    COldEarlyPiece piece;
    auto* outline = Square<COldEarlyCurve0>(piece, 0, 1000);
    outline->GetHead()->extraValue = 0x301;                    // mark 1
    outline->NextPoint(outline->GetHead())->extraValue = 2;     // mark 2
    auto* cut = Square<COldEarlyCurve12>(piece, 0, 1000);
    cut->GetHead()->extraValue = 1;
    g_EarlyShowDerived = 0;
    CRecordingDC dc;
    piece.DrawDetailed(dc, view);
    const auto ellipses = Calls(dc, SDCCall::EKind::Ellipse);
    ASSERT_EQ(ellipses.size(), 4u);  // a filled disc and its outline per mark
    EXPECT_EQ(ellipses[0]->points, (std::vector<CPoint>{{3, -17}, {17, -3}}));
    const auto bars = Calls(dc, SDCCall::EKind::Polygon);
    std::vector<std::vector<CPoint>> barPoints;
    for (const SDCCall* b : bars)
        if (b->points.size() == 4 && b->points[0] != CPoint(0, 0)) barPoints.push_back(b->points);
    ASSERT_EQ(barPoints.size(), 2u);
    EXPECT_EQ(barPoints[0], (std::vector<CPoint>{{4, -12}, {15, -12}, {15, -8}, {4, -8}}));
    EXPECT_EQ(barPoints[1], (std::vector<CPoint>{{108, -16}, {112, -16}, {112, -5}, {108, -5}}));
    const auto brushes = Calls(dc, SDCCall::EKind::SelectBrush);
    EXPECT_TRUE(std::any_of(brushes.begin(), brushes.end(), [](const SDCCall* b) { return !b->null && b->colour == RGB(255, 0, 0); }));
    EXPECT_TRUE(std::any_of(brushes.begin(), brushes.end(), [](const SDCCall* b) { return !b->null && b->colour == RGB(0, 255, 0); }));
    // The stem from the point up to the right.
    const std::string dump = dc.DumpDrawing();
    EXPECT_NE(dump.find("MoveTo 0,0\nLineTo 10,-10"), std::string::npos) << dump;
    CRecordingDC printer(1024, 768, 96, true);
    piece.DrawDetailed(printer, view);
    EXPECT_TRUE(Calls(printer, SDCCall::EKind::Ellipse).empty());
}

// Seam-width labels along the outline, in the first shown size, when both
// switches are on: one value for equal widths, two with " ~ " between.
TEST_F(EarlyPieceDrawTest, SeamLabelsNameTheWidthsOfEachStretch) {
    MakeSizes(2, 0);  // size 0 hidden: the labels stand in size 1
    g_EarlyBlock.SetUnitsPerMM(100);
    struct {
        const char* name;
        std::vector<std::pair<int, int>> params;  // (after point index, x word)
        std::vector<std::string> texts;
        CPoint firstAt;
    } rows[] = {
        // The stretch from point 0 to point 1 (size 1: 0,0 -> 2000,0); h = min(1200 - 100, 500), d = 850.
        {"one width", {{0, Widths(1200, 1200)}}, {"12mm"}, CPoint(100, -85)},
        {"two widths", {{0, Widths(1000, 0)}, {2, Widths(800, 1400)}}, {"10 ~ 14mm", "8 ~ 0mm"}, CPoint(100, -85)},
        {"negative width: no offset", {{0, Widths(-300, -300)}}, {"-3mm"}, CPoint(100, 0)},
    };
    for (const auto& r : rows) {
        COldEarlyPiece piece;
        auto* outline = AddTo(piece, new COldEarlyCurve0());
        const std::vector<CEarlyPointSpec> pts = {{0, {{0, 0}, {0, 0}}}, {0, {{1000, 0}, {2000, 0}}},
                                                  {0, {{1000, 1000}, {2000, 2000}}}, {0, {{0, 1000}, {0, 2000}}}};
        for (std::size_t i = 0; i < pts.size(); ++i) {
            AddRun(*outline, pts[i]);
            for (const auto& p : r.params)
                if (p.first == static_cast<int>(i)) outline->NewTail(p.second, 0, kOldParameterNode, 0);
        }
        outline->RebuildCache();
        Square<COldEarlyCurve12>(piece, 0, 1000);
        g_EarlySeamLabelFont.lfHeight = 500;
        CRecordingDC off;
        piece.DrawDetailed(off, view);
        EXPECT_TRUE(Calls(off, SDCCall::EKind::TextOut).empty()) << r.name;  // the switch is off
        g_EarlySeamLabels = 1;
        CRecordingDC dc;
        piece.DrawDetailed(dc, view);
        const auto texts = Calls(dc, SDCCall::EKind::TextOut);
        ASSERT_EQ(texts.size(), r.texts.size()) << r.name;
        for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i]->text, r.texts[i]) << r.name;
        EXPECT_EQ(texts[0]->points[0], r.firstAt) << r.name;
        const auto colours = Calls(dc, SDCCall::EKind::SetTextColor);
        ASSERT_FALSE(colours.empty());
        EXPECT_EQ(colours[0]->colour, 0x1000u) << r.name;
        const auto fonts = Calls(dc, SDCCall::EKind::SelectFont);
        ASSERT_FALSE(fonts.empty());
        EXPECT_EQ(fonts[0]->font.lfEscapement, 0) << r.name;
        EXPECT_EQ(fonts[0]->font.lfHeight, r.texts[0] == "-3mm" ? 20 : 50) << r.name;
        // Without the derived lines shown: no labels.
        g_EarlyShowDerived = 0;
        CRecordingDC hidden;
        piece.DrawDetailed(hidden, view);
        EXPECT_TRUE(Calls(hidden, SDCCall::EKind::TextOut).empty()) << r.name;
        g_EarlyShowDerived = 1;
        g_EarlySeamLabels = 0;
    }
}

}  // namespace
