// Buttonholes of template pieces: the records of the nine sub-kinds, their
// shapes per size and angle, the drawing order with the arcs' pixel rule on
// the screen and the plot job, hits, bounds, sizes and what the conversion
// reads of them.
#include "template/TksWriter.h"
#include "TplFixtures.h"

#include "template/TplSettings.h"
#include "template/pieces/TplPiece.h"
#include "template/pieces/TplPieceButtonHole.h"

#include "geometry/Placement.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/RecordingDC.h"
#include "common/FileWriters.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using TemplateButtonHoleTest = TemplateTest;

// Three sizes (base 1): the anchor a (0) at (1000, 2000) moving (100, 50) a
// size, a line (2) and a fixed point (1).
CTksFile HoleFile() {
    CTksFile f;
    f.mode = 2;
    f.FreePoint(1000, 2000, 1, 5, {{900, 1950}, {1000, 2000}, {1100, 2050}});
    f.FreePoint(3000, 2000);
    f.Line(0, 1);
    return f;
}

CTplPieceButtonHole* HoleAt(const CTplStyle& style, int item) {
    return static_cast<CTplPieceButtonHole*>(style.GetPieceAt(0)->Items()[static_cast<std::size_t>(item)]);
}

std::vector<CPoint> Record(CTplPieceButtonHole& hole, int size) {
    std::vector<CPoint> p(static_cast<std::size_t>(hole.GetPointCount()));
    EXPECT_TRUE(hole.GetShapePoints(size, p.data()));
    return p;
}

// An own-frame point (u, v) about (1000, 2000) at the angles the tables use:
// 90 degrees turns +x to -y of the model, 180 to -x.
CPoint At(int angle, int u, int v) {
    switch (angle) {
    case 90: return {1000 + v, 2000 - u};
    case 180: return {1000 - u, 2000 - v};
    default: return {1000 + u, 2000 + v};
    }
}

struct CHoleCase {
    const char* name;
    int subKind;
    std::vector<int> values;
    std::vector<std::pair<int, int>> frame;  // the record in the own frame
};

// Each case read at the angles 0, 90 and 180 gives its record turned.
void ExpectRecordsAtThreeAngles(const std::vector<CHoleCase>& cases) {
    for (const CHoleCase& c : cases) {
        for (const int angle : {0, 90, 180}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(angle));
            CTksFile f = HoleFile();
            f.Piece({}, 1);
            f.ButtonHoleItem(c.subKind, 0, c.values, angle);
            auto style = ReadTks(f.Bytes());
            ASSERT_TRUE(style);
            CTplPieceButtonHole* hole = HoleAt(*style, 0);
            ASSERT_EQ(hole->GetSubKind(), c.subKind);
            std::vector<CPoint> expected;
            for (const auto& [u, v] : c.frame) expected.push_back(At(angle, u, v));
            EXPECT_EQ(Record(*hole, 1), expected);
        }
    }
}

std::vector<std::string> Calls(const CRecordingDC& dc) {
    std::vector<std::string> out;
    for (const SDCCall& c : dc.GetCalls()) out.push_back(c.ToString());
    return out;
}

// The plot job's calls in the device context's words.
std::vector<std::string> AsDcCalls(const std::vector<std::string>& plot) {
    std::vector<std::string> out;
    for (std::string call : plot) {
        std::vector<std::string> words;
        std::size_t at = 0;
        while (at != std::string::npos) {
            const std::size_t next = call.find(' ', at);
            words.push_back(call.substr(at, next == std::string::npos ? next : next - at));
            at = next == std::string::npos ? next : next + 1;
        }
        if (words[0] == "Arc") {
            out.push_back("Arc " + words[1] + "," + words[2] + "," + words[3] + "," + words[4] + " " + words[5] + "," +
                          words[6] + " " + words[7] + "," + words[8]);
        } else {
            out.push_back(words[0] + " " + words[1] + "," + words[2]);
        }
    }
    return out;
}

}  // namespace

TEST_F(TemplateButtonHoleTest, RecordsOfEverySubKindReadAndWriteBack) {
    const std::vector<std::pair<int, std::vector<int>>> kinds = {
        {1, {100, 5, 20}},       {2, {10, 30, 110}},      {4, {10, 30, 150, 40, 5}}, {8, {10, 30, 110, 20, 15}},
        {16, {10, 30, 150, 20, 40}}, {32, {10, 30, 200, 20}}, {64, {100, 20}},        {128, {100, 5, 20}},
        {256, {20, 40}}};
    const int points[] = {6, 5, 9, 7, 9, 8, 2, 6, 3};
    int k = 0;
    for (const auto& [sub, values] : kinds) {
        SCOPED_TRACE(sub);
        for (const int anchor : {0, 1, -1, 2, 99}) {
            CTksFile f = HoleFile();
            f.Piece({}, 1);
            f.ButtonHoleItem(sub, anchor, values, 30.0);
            auto style = ReadTks(f.Bytes());
            ASSERT_TRUE(style);
            CTplPieceButtonHole* hole = HoleAt(*style, 0);
            EXPECT_EQ(hole->GetValues(), values);
            EXPECT_EQ(hole->GetAngle(), 30.0);
            EXPECT_EQ(hole->GetPointCount(), points[k]);
            // Only points anchor: a line or an index past the end gives none.
            const bool linked = anchor == 0 || anchor == 1;
            EXPECT_EQ(hole->GetAnchor(), linked ? style->GetPointAt(anchor) : nullptr);
            CTksBytes written;
            written.I32(1024).I32(sub).I32(linked ? anchor : -1);
            for (int v : values) written.I32(v);
            written.F64(30.0);
            CMemFile file;
            {
                CArchive ar(&file, CArchive::store);
                hole->Store(ar);
                hole->StoreShape(2, ar);
            }
            const std::vector<BYTE>& b = file.GetData();
            ASSERT_EQ(b.size(), written.bytes.size() + 8 + 8 * static_cast<std::size_t>(points[k]));
            EXPECT_EQ(std::vector<BYTE>(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(written.bytes.size())),
                      written.bytes);
            if (!linked) {
                // Kept, but referring to nothing, drawing nothing and out of the bounds.
                std::vector<CTplElement*> elements{nullptr};
                hole->GetElements(elements);
                EXPECT_TRUE(elements.empty());
                EXPECT_TRUE(hole->GetBounds(1).IsRectEmpty());
                EXPECT_TRUE(style->GetPieceAt(0)->GetBounds(1).IsRectEmpty());
                CRecordingDC dc;
                hole->Draw(1, &dc, CViewTransform());
                EXPECT_TRUE(dc.GetCalls().empty());
                double d = 0.0;
                EXPECT_FALSE(hole->HitTest(1000, 2000, 1e6, &d));
            }
        }
        ++k;
    }
}

TEST_F(TemplateButtonHoleTest, StraightAndKeyholeShapesOneToEight) {
    ExpectRecordsAtThreeAngles({
        {"1", 1, {100, 5, 20}, {{-20, 0}, {80, 0}, {-20, -2}, {-20, 2}, {80, -2}, {80, 2}}},
        // An odd width bars -2 to +2; a negative one swaps the sides.
        {"1 W -5", 1, {100, -5, 20}, {{-20, 0}, {80, 0}, {-20, 2}, {-20, -2}, {80, 2}, {80, -2}}},
        {"1 O = 0", 1, {100, 4, 0}, {{0, 0}, {100, 0}, {0, -2}, {0, 2}, {100, -2}, {100, 2}}},
        // The tangents from the tip (80, 0) touch the eyelet of 30 at (11, +-28).
        {"2", 2, {10, 30, 110}, {{0, 0}, {11, 28}, {11, -28}, {80, 0}, {10, 0}}},
        // c = 2b: the tip touches the eyelet, the joints with it.
        {"2 c = 2b", 2, {10, 30, 60}, {{0, 0}, {30, 0}, {30, 0}, {30, 0}, {10, 0}}},
        // c < 2b and b = 0 have no tangents: finite joints, the tip as computed.
        {"2 c < 2b", 2, {10, 30, 40}, {{0, 0}, {30, 0}, {30, 0}, {10, 0}, {10, 0}}},
        {"2 c = b", 2, {10, 30, 30}, {{0, 0}, {30, 0}, {30, 0}, {0, 0}, {10, 0}}},
        {"2 b = 0", 2, {0, 0, 50}, {{0, 0}, {0, 0}, {0, 0}, {50, 0}, {0, 0}}},
        // e = 5: the neck's corners at +-3, the tangent from 2.5 exactly.
        {"4", 4, {10, 30, 150, 40, 5},
         {{0, 0}, {10, 28}, {10, -28}, {80, 0}, {80, 3}, {80, -3}, {120, 3}, {120, -3}, {10, 0}}},
        {"4 k = 0", 4, {10, 30, 70, 40, 0},
         {{0, 0}, {30, 0}, {30, 0}, {0, 0}, {0, 0}, {0, 0}, {40, 0}, {40, 0}, {10, 0}}},
        {"8", 8, {10, 30, 110, 20, 15}, {{0, 0}, {11, 28}, {11, -28}, {80, 0}, {10, 0}, {65, -10}, {65, 10}}},
    });
}

TEST_F(TemplateButtonHoleTest, KeyholeSlitAndCircleShapesSixteenTo256) {
    ExpectRecordsAtThreeAngles({
        {"16", 16, {10, 30, 150, 20, 40},
         {{0, 0}, {10, 0}, {28, 10}, {28, -10}, {120, -10}, {120, 0}, {120, 10}, {120, -20}, {120, 20}}},
        // d = 2b: the joints on the eyelet's diameter, the sides to the bar's ends.
        {"16 d = 2b", 16, {10, 30, 150, 60, 40},
         {{0, 0}, {10, 0}, {0, 30}, {0, -30}, {120, -20}, {120, 0}, {120, 20}, {120, -20}, {120, 20}}},
        // d = 0: both joints on the axis.
        {"16 d = 0", 16, {10, 30, 150, 0, 40},
         {{0, 0}, {10, 0}, {30, 0}, {30, 0}, {120, 0}, {120, 0}, {120, 0}, {120, -20}, {120, 20}}},
        // An odd d: the joint rounds 10.5 to 11 while the side's end truncates to 10.
        {"16 d odd", 16, {10, 30, 150, 21, 40},
         {{0, 0}, {10, 0}, {28, 11}, {28, -10}, {120, -10}, {120, 0}, {120, 10}, {120, -20}, {120, 20}}},
        {"16 e = 0", 16, {10, 30, 150, 60, 0},
         {{0, 0}, {10, 0}, {0, 30}, {0, -30}, {120, 0}, {120, 0}, {120, 0}, {120, 0}, {120, 0}}},
        {"32", 32, {10, 30, 200, 20}, {{0, 0}, {140, 0}, {10, 0}, {28, 10}, {28, -10}, {130, 0}, {112, 10}, {112, -10}}},
        {"32 d = 2b", 32, {10, 30, 200, 60},
         {{0, 0}, {140, 0}, {10, 0}, {0, 30}, {0, -30}, {130, 0}, {140, 30}, {140, -30}}},
        {"32 b = 0", 32, {0, 0, 100, 20}, {{0, 0}, {100, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 0}, {100, 0}, {100, 0}}},
        {"64", 64, {100, 20}, {{-20, 0}, {80, 0}}},
        {"128", 128, {100, 5, 20}, {{-20, 0}, {80, 0}, {-20, -2}, {-20, 2}, {80, -2}, {80, 2}}},
        {"256", 256, {20, 40}, {{0, 0}, {20, 0}, {40, 0}}},
    });
}

TEST_F(TemplateButtonHoleTest, DrawOrderAndArcsOnTheScreenAndThePlotJob) {
    struct Case {
        const char* name;
        int subKind;
        std::vector<int> values;
        std::vector<std::string> calls;  // at one unit a pixel, angle 0
    } cases[] = {
        {"1", 1, {100, 5, 20},
         {"MoveTo 980,2000", "LineTo 1080,2000", "MoveTo 980,1998", "LineTo 980,2002", "MoveTo 1080,1998",
          "LineTo 1080,2002"}},
        {"2", 2, {10, 30, 110},
         {"MoveTo 1010,2000", "LineTo 1080,2000", "MoveTo 1011,1972", "LineTo 1080,2000", "MoveTo 1011,2028",
          "LineTo 1080,2000", "Arc 970,1970,1030,2030 1011,1972 1011,2028", "Arc 990,1990,1010,2010 1010,2000 1010,2000"}},
        // c = 2b: the side lines shrink to the joint and the eyelet is a full circle.
        {"2 c = 2b", 2, {10, 30, 60},
         {"MoveTo 1010,2000", "LineTo 1030,2000", "MoveTo 1030,2000", "LineTo 1030,2000", "MoveTo 1030,2000",
          "LineTo 1030,2000", "Arc 970,1970,1030,2030 1030,2000 1030,2000", "Arc 990,1990,1010,2010 1010,2000 1010,2000"}},
        // No hole radius: the cut line from the centre and no hole circle.
        {"2 a = 0", 2, {0, 30, 110},
         {"MoveTo 1000,2000", "LineTo 1080,2000", "MoveTo 1011,1972", "LineTo 1080,2000", "MoveTo 1011,2028",
          "LineTo 1080,2000", "Arc 970,1970,1030,2030 1011,1972 1011,2028"}},
        {"4", 4, {10, 30, 150, 40, 5},
         {"MoveTo 1010,2000", "LineTo 1080,2000", "MoveTo 1010,2028", "LineTo 1080,2003", "LineTo 1120,2003",
          "LineTo 1120,1997", "LineTo 1080,1997", "LineTo 1010,1972", "MoveTo 1080,2003", "LineTo 1080,1997",
          "Arc 970,1970,1030,2030 1010,1972 1010,2028", "Arc 990,1990,1010,2010 1010,2000 1010,2000"}},
        {"8", 8, {10, 30, 110, 20, 15},
         {"MoveTo 1010,2000", "LineTo 1080,2000", "MoveTo 1011,1972", "LineTo 1080,2000", "MoveTo 1011,2028",
          "LineTo 1080,2000", "MoveTo 1065,1990", "LineTo 1065,2010", "Arc 970,1970,1030,2030 1011,1972 1011,2028",
          "Arc 990,1990,1010,2010 1010,2000 1010,2000"}},
        {"16", 16, {10, 30, 150, 20, 40},
         {"MoveTo 1010,2000", "LineTo 1120,2000", "MoveTo 1028,1990", "LineTo 1120,1990", "MoveTo 1028,2010",
          "LineTo 1120,2010", "MoveTo 1120,1980", "LineTo 1120,2020", "Arc 990,1990,1010,2010 1028,1990 1028,1990",
          "Arc 970,1970,1030,2030 1028,1990 1028,2010"}},
        {"32", 32, {10, 30, 200, 20},
         {"MoveTo 1010,2000", "LineTo 1130,2000", "MoveTo 1028,1990", "LineTo 1112,1990", "MoveTo 1028,2010",
          "LineTo 1112,2010", "Arc 990,1990,1010,2010 1028,1990 1028,1990", "Arc 970,1970,1030,2030 1028,1990 1028,2010",
          "Arc 1130,1990,1150,2010 1130,2000 1130,2000", "Arc 1110,1970,1170,2030 1112,2010 1112,1990"}},
        {"64", 64, {100, 20}, {"MoveTo 980,2000", "LineTo 1080,2000"}},
        {"128", 128, {100, 5, 20},
         {"MoveTo 980,2000", "LineTo 1080,2000", "MoveTo 980,1998", "LineTo 1080,1998", "MoveTo 980,2002",
          "LineTo 1080,2002", "MoveTo 980,1998", "LineTo 980,2002", "MoveTo 1080,1998", "LineTo 1080,2002"}},
        {"256", 256, {20, 40}, {"Arc 980,1980,1020,2020 1020,2000 1020,2000", "Arc 960,1960,1040,2040 1040,2000 1040,2000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTksFile f = HoleFile();
        f.Piece({}, 1);
        f.ButtonHoleItem(c.subKind, 0, c.values, 0.0);
        auto style = ReadTks(f.Bytes());
        ASSERT_TRUE(style);
        CTplPieceButtonHole* hole = HoleAt(*style, 0);
        CRecordingDC dc;
        hole->Draw(1, &dc, CViewTransform());
        // No pen, brush or colour of its own.
        EXPECT_EQ(Calls(dc), c.calls);
        CRecordingPlotJob job;
        hole->Plot(1, &job, CViewTransform());
        EXPECT_EQ(AsDcCalls(job.m_calls), c.calls);
        dc.Clear();
        hole->DrawInCurrentPen(1, &dc, CViewTransform());
        EXPECT_EQ(Calls(dc), c.calls);
        // Placed without a turn: the same; with the cutter-only switch no plot.
        job.m_calls.clear();
        hole->PlotPlaced(1, &job, CViewTransform(), CPlacement());
        EXPECT_EQ(AsDcCalls(job.m_calls), c.calls);
        g_TplSettings.plotItemsOnCutterOnly = 1;
        job.m_calls.clear();
        hole->PlotPlaced(1, &job, CViewTransform(), CPlacement());
        EXPECT_TRUE(job.m_calls.empty());
        g_TplSettings.plotItemsOnCutterOnly = 0;
        // At 100 units a pixel the radii 10 to 40 round to no pixel: no arcs,
        // the straight strokes all there.
        dc.Clear();
        hole->Draw(1, &dc, CViewTransform(100.0, CPoint(0, 0)));
        std::size_t straight = 0;
        for (const std::string& call : c.calls) straight += call.rfind("Arc", 0) == 0 ? 0 : 1;
        EXPECT_EQ(dc.GetCalls().size(), straight);
        for (const SDCCall& call : dc.GetCalls()) EXPECT_NE(call.kind, SDCCall::EKind::Arc);
    }
}

TEST_F(TemplateButtonHoleTest, HitsInOrderWithTheirLimits) {
    CTksFile f = HoleFile();
    f.Piece({}, 5);
    f.ButtonHoleItem(1, 0, {100, 40, 20}, 0.0);
    f.ButtonHoleItem(2, 0, {10, 30, 110}, 0.0);
    f.ButtonHoleItem(256, 0, {50, 40}, 0.0);
    f.ButtonHoleItem(128, 0, {100, 40, 20}, 0.0);
    f.ButtonHoleItem(32, 0, {10, 30, 200, 20}, 0.0);
    auto style = ReadTks(f.Bytes());
    ASSERT_TRUE(style);
    struct Case {
        const char* name;
        int item;
        CPoint q;
        double t;
        int hits;
        double distance;
    } cases[] = {
        // The cut line (980..1080, 2000): at exactly t from it a hit.
        {"1 at t", 0, {1030, 2005}, 5.0, 1, 5.0},
        {"1 past t", 0, {1030, 2006}, 5.0, 0, 0.0},
        // The first segment within t gives the distance, not the nearest: the
        // cut line's 4 before the end bar's 1.
        {"1 first segment", 0, {1081, 2004}, 5.0, 1, std::sqrt(1.0 + 16.0)},
        // Eyelet: inside 0, strictly within b + t, not at b + t.
        {"2 inside", 1, {1005, 2000}, 1.0, 1, 0.0},
        {"2 eyelet", 1, {1000, 1966}, 5.0, 1, 4.0},
        {"2 at b + t", 1, {1000, 1965}, 5.0, 0, 0.0},
        // Inside the taper triangle, then along a side line.
        {"2 triangle", 1, {1060, 2000}, 1.0, 1, 0.0},
        {"256 disc", 2, {1030, 2000}, 1.0, 1, 0.0},
        {"256 outside", 2, {1045, 2000}, 5.0, 0, 0.0},
        {"128 area", 3, {1030, 2015}, 1.0, 1, 0.0},
        {"128 side", 3, {1030, 2023}, 5.0, 1, 3.0},
        {"32 second eyelet", 4, {1140, 1965}, 10.0, 1, 5.0},
        {"32 between", 4, {1070, 2005}, 1.0, 1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double d = -1.0;
        EXPECT_EQ(HoleAt(*style, c.item)->HitTest(c.q.x, c.q.y, c.t, &d), c.hits);
        if (c.hits) {
            EXPECT_NEAR(d, c.distance, 1e-9);
        }
    }
    // Hits test the base size's shape whatever size is on screen.
    CTplPieceButtonHole* straight = HoleAt(*style, 0);
    double d = 0.0;
    EXPECT_TRUE(straight->HitTest(1030, 2000, 0.5, &d));
    EXPECT_FALSE(straight->HitTest(1130, 2050, 0.5, &d));
    CTplElement* anchor = nullptr;
    EXPECT_TRUE(straight->HitTestElement(1000, 2000, 1.0, &anchor, &d));
    EXPECT_EQ(anchor, style->GetElementAt(0));
}

TEST_F(TemplateButtonHoleTest, BoundsWithEyeletSquaresAndSizes) {
    CTksFile f = HoleFile();
    f.Piece({}, 4);
    f.ButtonHoleItem(2, 0, {10, 30, 110}, 0.0);
    f.ButtonHoleItem(32, 0, {10, 30, 200, 20}, 0.0);
    f.ButtonHoleItem(256, 0, {50, 40}, 0.0);
    f.ButtonHoleItem(1, 0, {0, 0, 0}, 0.0);
    auto style = ReadTks(f.Bytes());
    ASSERT_TRUE(style);
    CTplPiece* piece = style->GetPieceAt(0);
    // The joints, the tip and the square of the distance p0-p2 (30); not the cut start.
    EXPECT_EQ(HoleAt(*style, 0)->GetBounds(1), CRect(970, 1970, 1081, 2031));
    // A square about each centre (30 from p0-p3 and p1-p6).
    EXPECT_EQ(HoleAt(*style, 1)->GetBounds(1), CRect(970, 1970, 1171, 2031));
    // Only the outer circle's square, though the inner one is larger.
    EXPECT_EQ(HoleAt(*style, 2)->GetBounds(1), CRect(960, 1960, 1041, 2041));
    // All points on the anchor: one unit.
    EXPECT_EQ(HoleAt(*style, 3)->GetBounds(1), CRect(1000, 2000, 1001, 2001));
    EXPECT_EQ(HoleAt(*style, 3)->GetBounds(2), CRect(1100, 2050, 1101, 2051));
    EXPECT_EQ(piece->GetBounds(1), CRect(960, 1960, 1171, 2041));
    // Turned a quarter about the anchor: the eyelet squares about the turned centres.
    EXPECT_EQ(HoleAt(*style, 1)->GetRotatedBounds(1, 1000.0, 2000.0, 1.0, 0.0), CRect(970, 1970, 1031, 2171));
    EXPECT_EQ(HoleAt(*style, 2)->GetRotatedBounds(1, 1000.0, 2000.0, 0.0, 1.0), CRect(960, 1960, 1041, 2041));

    // Sizes: a new size's record is all (0, 0) and dirty until asked; every
    // array keeps one entry a size.
    CTplPieceButtonHole* hole = HoleAt(*style, 0);
    piece->Recompute(-1);
    style->AddSize(1, "X", 4, 1);
    style->InsertSizeData(1);
    EXPECT_TRUE(hole->IsDirty(1));
    EXPECT_FALSE(hole->IsDirty(0));
    std::vector<CPoint> fresh = Record(*hole, 1);
    EXPECT_EQ(fresh[0], CPoint(1000, 2000));
    style->RemoveSize(0);
    const int sizes = style->GetSizeCount();
    for (CTplPieceItem* item : piece->Items()) {
        auto* h = static_cast<CTplPieceButtonHole*>(item);
        EXPECT_EQ(h->GetSizeSlots(), sizes);
        CPoint keep[9] = {{-7, -7}};
        EXPECT_TRUE(h->GetShapePoints(sizes - 1, keep));
        keep[0] = CPoint(-7, -7);
        EXPECT_FALSE(h->GetShapePoints(sizes, keep));
        EXPECT_EQ(keep[0], CPoint(-7, -7));
    }
    // What the conversion reads: the typed parameters and the angle.
    CTplPieceButtonHole32 copy(piece);
    copy.CopyFrom(*HoleAt(*style, 1));
    CTplPoint* anchor = nullptr;
    std::array<int, 4> values{};
    double angle = 1.0;
    copy.GetParams(anchor, values, angle);
    EXPECT_EQ(anchor, style->GetPointAt(0));
    EXPECT_EQ(values, (std::array<int, 4>{10, 30, 200, 20}));
    EXPECT_EQ(angle, 0.0);
    // A copied piece makes each sub-kind's class again.
    CTplPiece again(style.get());
    again.CopyFrom(*piece);
    ASSERT_EQ(again.GetItemCount(), 4);
    EXPECT_EQ(static_cast<CTplPieceButtonHole*>(again.Items()[1])->GetSubKind(), 32);
    EXPECT_EQ(again.GetBounds(1), piece->GetBounds(1));
}

// Writes a graded piece with every drill symbol, point marks, an assistant
// line and curve and the nine buttonholes at 30 degrees as a seed of the
// template reader's fuzz target (and for looking at it), into the
// folder given to --write-files.
VL_FILE_WRITER_F(TemplateButtonHoleTest, WriteSeedCorpus) {
    CTksFile f;
    f.mode = 2;
    const auto graded = [&f](int x, int y, int dx, int dy) {
        return f.FreePoint(x, y, 1, 5, {{x - dx, y - dy}, {x, y}, {x + dx, y + dy}});
    };
    const int c0 = graded(0, 0, 0, 0);
    const int c1 = graded(20000, 0, 1000, 0);
    const int c2 = graded(20000, 30000, 1000, 1500);
    const int c3 = graded(0, 30000, 0, 1500);
    const int l0 = f.Line(c0, c1), l1 = f.Line(c1, c2), l2 = f.Line(c2, c3), l3 = f.Line(c3, c0);
    std::vector<int> anchors;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) anchors.push_back(graded(3000 + col * 6000, 6000 + row * 6500, 300 * col, 400 * row));
    const int s0 = graded(2000, 27000, 0, 1000), s1 = graded(10000, 24000, 500, 1000), s2 = graded(18000, 27000, 1000, 1000);
    const int spline = f.Spline({s0, s1, s2});
    std::vector<int> drills;
    for (int i = 0; i < 6; ++i) drills.push_back(graded(2500 + i * 3000, 2500, 150 * i, 0));
    f.Piece({}, 1 + 6 + 2 + 1 + 1 + 9);
    f.BorderItem({{l0, c0, c1}, {l1, c1, c2}, {l2, c2, c3}, {l3, c3, c0}}, {});
    for (int symbol = 0; symbol < 6; ++symbol)
        f.DrillItem({drills[static_cast<std::size_t>(symbol)], symbol == 5 ? 7 : symbol, 1, symbol, 0, 1, 300, 800, 400,
                     30.0});
    f.PointMarkItem(20, s1);
    f.PointMarkItem(40, c2);
    f.AssistLineItem(12, 1, s0, s2);
    f.AssistCurveItem(30, 2, spline, s0, s1);
    const std::vector<std::pair<int, std::vector<int>>> holes = {
        {1, {3000, 600, 500}},   {2, {200, 600, 3000}},      {4, {200, 600, 3000, 800, 400}},
        {8, {200, 600, 3000, 800, 500}}, {16, {200, 600, 3000, 400, 800}}, {32, {200, 600, 3500, 400}},
        {64, {3000, 500}},       {128, {3000, 600, 500}},    {256, {300, 700}}};
    for (std::size_t i = 0; i < holes.size(); ++i) f.ButtonHoleItem(holes[i].first, anchors[i], holes[i].second, 30.0);
    const std::vector<BYTE> bytes = f.Bytes();
    ASSERT_TRUE(ReadTks(bytes));
    std::ofstream out(std::string(dir) + "/piece-items-123.tks", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
