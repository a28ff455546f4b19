// The darts of old-format pieces: the dart base's marks and bands, the shape
// bounds, and the inner V-darts read from their records (versions 104 and
// 164, three sizes) with their shapes per size, drawing, hits, outlines,
// copies, sizes inserted and rows frozen.
#include "../common/DrawnCalls.h"
#include "OldDartRecords.h"
#include "OldPieceFixture.h"

#include "legacy/items/OldPieceBorderVDarts.h"
#include "legacy/items/OldPieceInnerVDarts.h"
#include "legacy/items/OldPieceTaperedDarts.h"
#include "legacy/style/OldStyle.h"

#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// With scale 1 and no offset, the expected calls can be written in the piece's own coordinates.
const CViewTransform kUnit(1.0, CPoint(0, 0));

// Gives a plot job's recorded calls the same form as Drawn gives a device context's, so one
// expected list can serve for both.
CCalls Plotted(const CRecordingPlotJob& job) { return job.m_calls; }

}  // namespace

// ---- The dart base.

TEST(OldDartTest, MarksByKindSizeAndDevice) {
    // The expected figures are built round this point. In the first row the radius 3 gives a
    // stroke from x = 10 - 3 = 7 to 14, one past 10 + 3, because LineTo leaves out its end pixel.
    // The upright stroke is drawn as two halves starting at 19 and 21, so the centre pixel is not
    // drawn a second time.
    const CPoint at(10, 20);
    struct Row {
        const char* what;
        // The kind chooses the figure. A size of 0 falls back to a radius of 3, while kinds 4 and
        // -1 draw nothing even with a size of 50.
        int kind, size;
        CCalls drawn;
    } rows[] = {
        {"size 0 is a radius of 3", 1, 0, {"MoveTo 7 20", "LineTo 14 20", "MoveTo 10 19", "LineTo 10 16", "MoveTo 10 21", "LineTo 10 24"}},
        {"kind 3 at radius 3: ticks of 2",
         3,
         0,
         {"Arc 7 17 14 24 14 20 14 20", "MoveTo 8 20", "LineTo 12 20", "MoveTo 10 19", "LineTo 10 17", "MoveTo 10 21",
          "LineTo 10 23", "MoveTo 5 20", "LineTo 7 20", "MoveTo 14 20", "LineTo 16 20", "MoveTo 10 15", "LineTo 10 17",
          "MoveTo 10 24", "LineTo 10 26"}},
        {"kind 4 nothing", 4, 50, {}},
        {"kind -1 nothing", -1, 50, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CRecordingDC dc;
        COldPieceDart::DrawMark(&dc, kUnit, at, row.kind, row.size);
        EXPECT_EQ(Drawn(dc), row.drawn);
        // A digital cutter takes one mark call, whatever the kind.
        CRecordingPlotJob cutter;
        // With this flag the cutter gets a record even for kinds 4 and -1, which draw nothing on a
        // screen. The last number of the record stays 0 for both the sizes 0 and 50 used above.
        cutter.m_bDigitalCutter = 1;
        COldPieceDart::PlotMark(&cutter, kUnit, at, row.kind, row.size);
        EXPECT_EQ(Plotted(cutter), (CCalls{"PlotMark 10 20 " + std::to_string(row.kind) + " 0"}));
    }
}

// Feeds the same bands to the screen and to an ordinary plotter, which must give identical calls,
// and then to a digital cutter, which takes a single record instead of lines.
TEST(OldDartTest, BandsByStyle) {
    // F is the start of the band and S its end, here 40 units apart along y. The width is spread
    // half to each side, so the T of width 20 has its crossbar from x = 110 to 90 at S.
    const CPoint f(100, 100);
    const CPoint s(100, 140);
    struct Row {
        const char* what;
        CPoint second;
        // Style 3 turns on the half width against the length. With half 10 and length 40 the
        // corners are drawn back to y = 130 and an arc of radius 10 closes the end. With half 40
        // and length 20 the circle runs through (60, 100), (100, 120) and (140, 100): its radius
        // is (40 * 40 + 20 * 20) / (2 * 20) = 50 and its centre (100, 70). The boxes end one past
        // the circle, hence 151 and 121.
        int style, width;
        CCalls drawn;
    } rows[] = {
        {"style 1 T", s, 1, 20, {"MoveTo 100 100", "LineTo 100 140", "MoveTo 110 140", "LineTo 90 140"}},
        {"style 0 nothing", s, 0, 20, {}},
        {"style 6 nothing", s, 6, 20, {}},
        {"a stub at 4 units", CPoint(100, 104), 5, 20, {"MoveTo 100 100", "LineTo 100 104"}},
        {"style 3 deep: arc between the drawn-back corners",
         s,
         3,
         20,
         {"MoveTo 90 100", "LineTo 90 130", "Arc 90 120 111 141 90 130 110 130", "MoveTo 110 130", "LineTo 110 100",
          "LineTo 110 101"}},
        {"style 3 shallow: the circle through three points", CPoint(100, 120), 3, 80, {"Arc 50 20 151 121 60 100 140 100"}},
        {"style 3 of radius 1: a line", s, 3, 2, {"MoveTo 100 100", "LineTo 100 140", "LineTo 100 141"}},
        {"coinciding points: nothing", f, 1, 20, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CRecordingDC dc;
        COldPieceDart::DrawBand(&dc, kUnit, f, row.second, row.style, row.width);
        EXPECT_EQ(Drawn(dc), row.drawn);
        // The cutter flag is left unset here, so PlotBand draws line by line as DrawBand does.
        CRecordingPlotJob job;
        COldPieceDart::PlotBand(&job, kUnit, f, row.second, row.style, row.width);
        EXPECT_EQ(Plotted(job), row.drawn);
    }
    // A digital cutter: one record of the style, F, S and the four corners;
    // nothing for a band without direction.
    CRecordingPlotJob cutter;
    cutter.m_bDigitalCutter = 1;
    COldPieceDart::PlotBand(&cutter, kUnit, f, s, 4, 20);
    // F and S coincide, so this call adds nothing and the list compared below still holds the one
    // record of the call before it.
    COldPieceDart::PlotBand(&cutter, kUnit, f, f, 4, 20);
    EXPECT_EQ(Plotted(cutter), (CCalls{"PleatMark 4 100,100 100,140 90,100 110,100 110,140 90,140"}));
    CPoint corners[4];
    // A band of no length has no direction to set the width across. The 0 tells the caller that
    // the corners are not to be used.
    EXPECT_EQ(COldPieceDart::GetBandCorners(f, f, 20, corners), 0);
}

// Bounds are half-open rectangles round the shape's points, so a single point still gets a width
// and height of 1. The rotated bounds do not add that one.
TEST(OldDartTest, ShapeBounds) {
    const COldDartShape zero;
    EXPECT_EQ(zero.GetBounds(), CRect(0, 0, 1, 1));
    // The last two arguments are the sine and cosine of the turn: 0 and 1 leave the shape
    // unturned, 1 and 0 make a quarter turn. A quarter turn swaps width and height, so the dart of
    // height 1000 gets a width of 1000.
    EXPECT_EQ(zero.GetRotatedBounds(0, 0, 0.0, 1.0), CRect(0, 0, 0, 0));
    // The ten numbers are five points in the order base, apex, first leg end, mouth point, second
    // leg end. The shape tables further down use the same order.
    const COldDartShape v(0, 0, 0, 1000, -100, 0, 0, 0, 100, 0);
    EXPECT_EQ(v.GetBounds(), CRect(-100, 0, 101, 1001));
    // A quarter turn about the origin.
    EXPECT_EQ(v.GetRotatedBounds(0, 0, 1.0, 0.0).Width(), 1000);
}

// ---- Inner V-darts from their records.

namespace {

// Points 0 (0, 0), 1 (0, 1000), 2 (-100, 0), 3 (100, 0), 4 (50, 50),
// 5 (101, 1).
COldFile InnerDartFile(int version, const std::vector<COldItemRecord>& darts) {
    // The piece gets no border item, as inner darts find their shape from their points and
    // formulas alone.
    COldFile f = PieceFile(version);
    // Darts refer to elements by their position in this list. A new point therefore has to go at
    // the end, or the references in the rows would move to other points.
    f.elements = {FreePoint(version, 1, 0, 0),    FreePoint(version, 1, 0, 1000), FreePoint(version, 1, -100, 0),
                  FreePoint(version, 1, 100, 0),  FreePoint(version, 1, 50, 50),  FreePoint(version, 1, 101, 1)};
    COldPieceRecord p;
    p.items = darts;
    SetOldPieces(f, {p});
    return f;
}

// Gives an empty list when the read produced no style or no piece, so a caller's check of the
// count fails before anything is dereferenced. The pointers belong to the piece inside r, which
// has to outlive them.
std::vector<COldPieceInnerVDart*> InnerDarts(const COldRead& r) {
    return r.style && r.style->GetPieceCount() ? ItemsOf<COldPieceInnerVDart>(*r.style->GetPieceAt(0), 32)
                                                : std::vector<COldPieceInnerVDart*>{};
}

}  // namespace

// Sub-kind 2 is given by mouth centre, apex and width, 8 by two leg ends and a depth, and 32 by
// two leg ends and the apex. The three must lead to the same five points where they describe the
// same dart.
TEST(OldDartTest, InnerVDartShapesInEverySize) {
    struct Row {
        const char* what;
        int subKind;
        // Reference 99 in the last row lies beyond the six elements of the file. The record still
        // reads, and the dart keeps an all-zero shape.
        COldInnerVDartBody body;
        // One shape per size, since a formula may use a measure. The bust is 880, 920 and 960 in
        // the three sizes, so a quarter of it is 220, 230 and 240, and the leg ends lie at 110,
        // 115 and 120 on either side of the centre.
        COldDartShape sizes[3];
        // What Recompute returns, which is 0 for coinciding leg ends of sub-kind 8 and for a
        // reference to no point. GetShape returns 1 in those rows too, so its result does not tell
        // whether the dart could be computed.
        int result;
    } rows[] = {
        {"2: mouth centre, apex, width 200",
         2,
         InnerBody({0, 1}, {OldConstant(200)}),
         {{0, 0, 0, 1000, -100, 0, 0, 0, 100, 0}, {0, 0, 0, 1000, -100, 0, 0, 0, 100, 0}, {0, 0, 0, 1000, -100, 0, 0, 0, 100, 0}},
         1},
        {"2: the width from the bust in each size",
         2,
         InnerBody({0, 1}, {BustTimes(0.25)}),
         {{0, 0, 0, 1000, -110, 0, 0, 0, 110, 0}, {0, 0, 0, 1000, -115, 0, 0, 0, 115, 0}, {0, 0, 0, 1000, -120, 0, 0, 0, 120, 0}},
         1},
        {"2: mouth centre on the apex collapses",
         2,
         InnerBody({0, 0}, {OldConstant(200)}),
         {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
         1},
        {"8: leg ends, depth 1000",
         8,
         InnerBody({2, 3}, {OldConstant(1000)}),
         {{0, 0, 0, 1000, -100, 0, 0, 0, 100, 0}, {0, 0, 0, 1000, -100, 0, 0, 0, 100, 0}, {0, 0, 0, 1000, -100, 0, 0, 0, 100, 0}},
         1},
        {"8: coinciding leg ends put the apex on the first",
         8,
         InnerBody({4, 4}, {OldConstant(1000)}),
         {{50, 50, 50, 50, 50, 50, 50, 50, 50, 50}, {50, 50, 50, 50, 50, 50, 50, 50, 50, 50}, {50, 50, 50, 50, 50, 50, 50, 50, 50, 50}},
         0},
        {"8: an odd midpoint keeps its half for the apex, rounds for the mouth",
         8,
         InnerBody({2, 5}, {OldConstant(1000)}),
         {{1, 1, -4, 1000, -100, 0, 1, 1, 101, 1}, {1, 1, -4, 1000, -100, 0, 1, 1, 101, 1}, {1, 1, -4, 1000, -100, 0, 1, 1, 101, 1}},
         1},
        {"32: the bisector meets the mouth",
         32,
         InnerBody({2, 3, 1}, {}),
         {{0, 0, 0, 1000, -100, 0, 0, 0, 100, 0}, {0, 0, 0, 1000, -100, 0, 0, 0, 100, 0}, {0, 0, 0, 1000, -100, 0, 0, 0, 100, 0}},
         1},
        {"a reference of no point: nothing computed",
         2,
         InnerBody({0, 99}, {OldConstant(200)}),
         {{}, {}, {}},
         0},
    };
    for (int version : {104, 164}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.what) + " at " + std::to_string(version));
            COldRead r = ReadOld(InnerDartFile(version, {DartItem(row.subKind, row.body.Write())}));
            ASSERT_EQ(r.result, 1) << r.read.Message();
            auto darts = InnerDarts(r);
            // Must be an ASSERT, because the lines below index the first dart.
            ASSERT_EQ(darts.size(), 1u);
            EXPECT_EQ(darts[0]->GetSubKind(), row.subKind);
            for (int size = 0; size < 3; ++size) {
                COldDartShape s;
                EXPECT_EQ(darts[0]->GetShape(size, s), 1);
                // The odd midpoint row shows why the half matters. The legs (-100, 0) and (101, 1)
                // have their midpoint at (0.5, 0.5). From there a depth of 1000 across the mouth
                // ends at about (-4.5, 1000.5), stored as (-4, 1000). Starting from the rounded
                // (1, 1) instead would give y = 1001.
                EXPECT_EQ(s, row.sizes[size]) << size;
                EXPECT_EQ(darts[0]->Recompute(size), row.result);
            }
        }
    }
}

TEST(OldDartTest, InnerVDartDrawingHitsAndOutline) {
    // The last argument is the mark mode. Mode 0 draws the marks set below, whereas a stored 2
    // comes back as 1 and draws the legs alone.
    COldInnerVDartBody marked = InnerBody({0, 1}, {OldConstant(200)}, 0);
    marked.apexKind = 1;
    // The distance runs from the apex towards the mouth, so the mark sits at y = 1000 - 100 = 900.
    // Its size is left at 0 and so falls back to a radius of 3, which gives the stroke from -3 to
    // 4.
    marked.apexDistance = 100;
    marked.legKind = 4;  // draws nothing
    COldInnerVDartBody centre = InnerBody({0, 1}, {OldConstant(200)}, 2);
    // Both leg ends are the same point, which leaves the legs without a direction along which a
    // mark could be moved.
    COldInnerVDartBody lost = InnerBody({4, 4}, {OldConstant(10)}, 0);
    lost.legKind = 1;
    // Kind 9 adds no calls, so the count checked below comes from the legs and the two leg marks.
    lost.apexKind = 9;
    COldRead r = ReadOld(InnerDartFile(164, {DartItem(2, marked.Write(), 7), DartItem(2, centre.Write()),
                                             DartItem(8, lost.Write())}));
    ASSERT_EQ(r.result, 1) << r.read.Message();
    auto darts = InnerDarts(r);
    ASSERT_EQ(darts.size(), 3u);
    // The path goes from leg end to apex to leg end. The mouth is not closed by a line.
    const CCalls legs = {"MoveTo -100 0", "LineTo 0 1000", "LineTo 100 0"};
    CCalls withApexMark = legs;
    for (const char* c : {"MoveTo -3 900", "LineTo 4 900", "MoveTo 0 899", "LineTo 0 896", "MoveTo 0 901", "LineTo 0 904"})
        withApexMark.push_back(c);
    CRecordingDC dc;
    darts[0]->Draw(1, &dc, kUnit);
    EXPECT_EQ(Drawn(dc), withApexMark);
    CRecordingPlotJob job;
    darts[0]->Plot(1, &job, kUnit);
    EXPECT_EQ(Plotted(job), withApexMark);
    // A stored centre line reads as the legs alone.
    CRecordingDC legsOnly;
    darts[1]->Draw(1, &legsOnly, kUnit);
    EXPECT_EQ(Drawn(legsOnly), legs);
    COldPieceInnerVDart::CParams params;
    darts[1]->GetParams(params);
    // The record was written with mode 2, and the dart holds 1 from the reading on.
    EXPECT_EQ(params.marks.mode, 1);
    // A leg mark without a direction sits on its leg end.
    CRecordingDC onPoint;
    darts[2]->Draw(1, &onPoint, kUnit);
    const CCalls drawn = Drawn(onPoint);
    // Three calls for the legs and six for a plus on either leg end make 3 + 2 * 6 = 15. The first
    // mark starts at x = 50 - 3 = 47, directly on the point.
    ASSERT_EQ(drawn.size(), 15u);
    EXPECT_EQ(drawn[3], "MoveTo 47 50");
    // Hits: a key point within the tolerance, else inside at the tolerance.
    double d = -1.0;
    // The point is 4 below the apex (0, 1000), and that true distance is reported. The next point,
    // (0, 500), is far from the key points but inside the dart, so it reports the tolerance
    // itself. A key point closer than the tolerance thus wins over the inside of the dart.
    EXPECT_EQ(darts[0]->HitTest(CPoint(0, 1004), 10.0, &d), 1);
    EXPECT_EQ(d, 4.0);
    EXPECT_EQ(darts[0]->HitTest(CPoint(0, 500), 10.0, &d), 1);
    EXPECT_EQ(d, 10.0);
    // The distance is set back to -1 so that the check after the miss can show that HitTest leaves
    // it untouched when it returns 0.
    d = -1.0;
    EXPECT_EQ(darts[0]->HitTest(CPoint(500, 500), 10.0, &d), 0);
    EXPECT_EQ(d, -1.0);
    // The outline: kind 9, the legs with the item's id.
    CVertexList out;
    // GetOutline sets the kind as well as the list, so a start value of 0 cannot pass for the 9
    // expected.
    int kind = 0;
    EXPECT_EQ(darts[0]->GetOutline(1, 0.0, kind, out), 1);
    EXPECT_EQ(kind, 9);
    ASSERT_EQ(out.GetCount(), 3);
    std::vector<COutlineVertex> vs;
    for (const COutlineVertex& v : out) vs.push_back(v);
    EXPECT_EQ(vs[0].Point(), CPoint(-100, 0));
    EXPECT_EQ(vs[1].Point(), CPoint(0, 1000));
    EXPECT_EQ(vs[2].Point(), CPoint(100, 0));
    EXPECT_EQ(vs[1].tag, 0);
    // The field named reserved carries the id of the item, which lets a reader of the outline find
    // the dart it came from.
    EXPECT_EQ(vs[1].reserved, darts[0]->GetId());
    EXPECT_EQ(darts[0]->GetBounds(1), CRect(-100, 0, 101, 1001));
}

// Reads a record, stores the dart again and expects the same bytes. The modes are 0 and 1 because
// a 2 is held as 1 after reading and could not be compared in this way.
TEST(OldDartTest, InnerVDartStoreEqualsTheWriter) {
    COldInnerVDartBody b2 = InnerBody({0, 1}, {BustTimes(0.25)}, 0);
    // The eight mark values here and on the next line differ from one another, so two fields
    // exchanged in reading or writing show up as different bytes.
    b2.apexKind = 2, b2.apexValue = 5, b2.apexDistance = 60, b2.apexSize = 20;
    b2.legKind = 3, b2.legValue = 6, b2.legDistance = 40, b2.legSize = 10;
    COldInnerVDartBody b32 = InnerBody({2, 3, 1}, {}, 1);
    COldRead r = ReadOld(InnerDartFile(164, {DartItem(2, b2.Write()), DartItem(32, b32.Write())}));
    ASSERT_EQ(r.result, 1) << r.read.Message();
    auto darts = InnerDarts(r);
    ASSERT_EQ(darts.size(), 2u);
    for (auto [dart, body] : {std::pair{darts[0], &b2}, std::pair{darts[1], &b32}}) {
        CMemFile file;
        {
            // The archive is closed at the end of this block. A CArchive may hold bytes back until
            // then, so the file must not be compared earlier.
            CArchive ar(&file, CArchive::store);
            ASSERT_EQ(dart->Store(ar), 1);
        }
        COldBytes expected;
        // A stored dart starts with 32 and its sub-kind, both as 32-bit numbers, and the body
        // follows directly. The writer's body does not contain those two numbers, so they are
        // added here.
        expected.I32(32).I32(dart->GetSubKind()).Raw(body->Write());
        EXPECT_EQ(file.GetData(), expected.bytes);
    }
}

// ---- Border V-darts on the square (0, 0), (1000, 0), (1000, 1000),
// (0, 1000) at scale 10.

namespace {

// Points 0-3 the square's corners, 4-7 its sides; 8 (400, 0), 9 (600, 0),
// 10 (500, 0), 11 (500, 500).
COldFile SquareDartFile(int version, const std::vector<COldItemRecord>& darts, bool border = true,
                        const std::vector<std::pair<int, int>>& more = {}) {
    COldFile f = PieceFile(version);
    f.scale = 10;
    // Positions in this list are what the darts and the border refer to. The lines stand at 4 to
    // 7, each joining two of the corners 0 to 3.
    f.elements = {FreePoint(version, 1, 0, 0),      FreePoint(version, 1, 1000, 0), FreePoint(version, 1, 1000, 1000),
                  FreePoint(version, 1, 0, 1000),   LineOf(version, 0, 1),          LineOf(version, 1, 2),
                  LineOf(version, 2, 3),            LineOf(version, 3, 0),          FreePoint(version, 1, 400, 0),
                  FreePoint(version, 1, 600, 0),    FreePoint(version, 1, 500, 0),  FreePoint(version, 1, 500, 500)};
    // Extra points follow the twelve fixed elements, so the first gets index 12 and the second 13.
    for (const auto& [x, y] : more) f.elements.push_back(FreePoint(version, 1, x, y));
    COldBorderBody body;
    // Each segment names a side and then the two corners it runs between. The sides follow one
    // another, and the last ends at corner 0 where the first began, which closes the border.
    body.segments = {{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}};
    COldPieceRecord p;
    // The border goes in ahead of the darts. Without it the darts have no edge on which to place
    // their mouths, a case that some tests ask for with border set to false.
    if (border) p.items.push_back(Item(1, body.Write(version), 3));
    for (const COldItemRecord& d : darts) p.items.push_back(d);
    SetOldPieces(f, {p});
    return f;
}

// Whether the closed outline runs through the points in order, either way
// round and from any start.
bool RingRuns(const CPointList& ring, std::vector<CPoint> run) {
    // The points are copied into a vector because the search below needs access by index with
    // wrap-around. An empty outline has no starting place and gives false.
    std::vector<CPoint> places;
    for (const CPoint& p : ring) places.push_back(p);
    const std::size_t n = places.size();
    // The second pass tries the run in reverse order. Since run is passed by value, turning it
    // round does not touch the caller's points.
    for (int pass = 0; pass < 2; ++pass, std::reverse(run.begin(), run.end()))
        for (std::size_t start = 0; start < n; ++start) {
            // Counts how many points match from this start. The index is taken modulo n, so a run
            // that begins at the last vertex of the list and goes on at the first is still found.
            std::size_t k = 0;
            while (k < run.size() && places[(start + k) % n] == run[k]) ++k;
            if (k == run.size()) return true;
        }
    return false;
}

// Guards against a failed read as InnerDarts does, and its pointers likewise live only as long as
// the piece inside r.
std::vector<COldPieceBorderVDart*> BorderDarts(const COldRead& r) {
    return r.style && r.style->GetPieceCount() ? ItemsOf<COldPieceBorderVDart>(*r.style->GetPieceAt(0), 32)
                                                : std::vector<COldPieceBorderVDart*>{};
}

}  // namespace

// The sub-kinds differ in what is given: 4 has two leg ends and a depth, 1 a mouth centre, apex
// and width, 16 two leg ends and an apex, and 64 one leg end, an apex and a signed width. The leg
// ends come out ordered along the border, so exchanged references give the same shape.
TEST(OldDartTest, BorderVDartShapes) {
    struct Row {
        const char* what;
        int subKind;
        COldBorderVDartBody body;
        // Why -42: with leg ends 100 to either side and a depth of 500, half the opening angle is
        // about 11.3 degrees. Folded over a leg, the centre line meets the edge at 500 / cos(22.6
        // degrees), about 541.7 from the apex. That is 42 beyond the mouth. Fold sides 1 and 2
        // give the same point, while 0 and the unknown 7 leave it on the mouth.
        COldDartShape shape;
        // Coinciding leg ends in sub-kind 4 and an apex on the mouth centre in sub-kind 1 return
        // 0. Sub-kind 16 with its apex on a leg end still returns 1.
        int result;
    } rows[] = {
        {"4, fold side 0", 4, BorderBody({8, 9}, {OldConstant(500)}, 0), {500, 0, 500, 500, 400, 0, 500, 0, 600, 0}, 1},
        {"4, fold side 1", 4, BorderBody({8, 9}, {OldConstant(500)}, 1), {500, 0, 500, 500, 400, 0, 500, -42, 600, 0}, 1},
        {"4, fold side 2", 4, BorderBody({8, 9}, {OldConstant(500)}, 2), {500, 0, 500, 500, 400, 0, 500, -42, 600, 0}, 1},
        {"4, references exchanged", 4, BorderBody({9, 8}, {OldConstant(500)}, 1), {500, 0, 500, 500, 400, 0, 500, -42, 600, 0}, 1},
        {"4, fold side 7 folds as 0", 4, BorderBody({8, 9}, {OldConstant(500)}, 7), {500, 0, 500, 500, 400, 0, 500, 0, 600, 0}, 1},
        {"4, coinciding leg ends", 4, BorderBody({8, 8}, {OldConstant(500)}, 0), {400, 0, 400, 0, 400, 0, 400, 0, 400, 0}, 0},
        {"1, fold side 0", 1, BorderBody({10, 11}, {OldConstant(200)}, 0), {500, 0, 500, 500, 400, 0, 500, 0, 600, 0}, 1},
        {"1, fold side 1", 1, BorderBody({10, 11}, {OldConstant(200)}, 1), {500, 0, 500, 500, 400, 0, 500, -42, 600, 0}, 1},
        {"1, apex on the mouth centre collapses", 1, BorderBody({10, 10}, {OldConstant(200)}, 0), {500, 0, 500, 0, 500, 0, 500, 0, 500, 0}, 0},
        {"16, fold side 0", 16, BorderBody({8, 9, 11}, {}, 0), {500, 0, 500, 500, 400, 0, 500, 0, 600, 0}, 1},
        {"16, fold side 1: the mouth point stays", 16, BorderBody({8, 9, 11}, {}, 1), {500, 0, 500, 500, 400, 0, 500, -42, 600, 0}, 1},
        {"16, apex on a leg end", 16, BorderBody({8, 9, 8}, {}, 0), {500, 0, 400, 0, 400, 0, 400, 0, 600, 0}, 1},
        {"64, +200", 64, BorderBody({8, 11}, {OldConstant(200)}, 0), {500, 0, 500, 500, 400, 0, 500, 0, 600, 0}, 1},
        {"64, -200", 64, BorderBody({8, 11}, {OldConstant(-200)}, 0), {307, 0, 500, 500, 200, 0, 307, 0, 400, 0}, 1},
    };
    for (int version : {104, 164}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.what) + " at " + std::to_string(version));
            COldRead r = ReadOld(SquareDartFile(version, {DartItem(row.subKind, row.body.Write())}));
            ASSERT_EQ(r.result, 1) << r.read.Message();
            auto darts = BorderDarts(r);
            ASSERT_EQ(darts.size(), 1u);
            for (int size = 0; size < 3; ++size) {
                COldDartShape s;
                EXPECT_EQ(darts[0]->GetShape(size, s), 1);
                // In the row with -200 the second leg end lies at 400 - 200 = 200. The base is
                // where the bisector at the apex meets the mouth, which divides it in the ratio of
                // the legs: 583.1 and 509.9 give 200 + 200 * 583.1 / 1093 = 306.7, stored as 307.
                EXPECT_EQ(s, row.shape) << size;
                EXPECT_EQ(darts[0]->Recompute(size), row.result);
            }
        }
    }
}

TEST(OldDartTest, BorderVDartFoldsOutlinesAndFailures) {
    COldBorderVDartBody marked = BorderBody({8, 9}, {OldConstant(500)}, 1);
    marked.punch1 = 2;
    marked.length = 480;
    // Wider than 16 bits, so that the outline check below can tell the low half from the whole
    // value.
    marked.punchDistance2 = 0x12345;
    marked.punchDistance3 = 3;
    COldBorderVDartBody centre = BorderBody({8, 9, 11}, {}, 0);
    centre.markMode = 2;
    COldRead r = ReadOld(SquareDartFile(164, {DartItem(4, marked.Write(), 9), DartItem(16, centre.Write(), 10)}));
    ASSERT_EQ(r.result, 1) << r.read.Message();
    auto darts = BorderDarts(r);
    ASSERT_EQ(darts.size(), 2u);
    // The piece's folded border crosses the folded dart's mouth through its
    // fold point; the border itself keeps its four corners.
    COldRead single = ReadOld(SquareDartFile(164, {DartItem(4, marked.Write())}));
    // This piece holds one dart, whereas the two darts of the piece above share the mouth from 400
    // to 600 and would both claim the same stretch of the border.
    ASSERT_EQ(single.result, 1) << single.read.Message();
    const COldPiece* piece = single.style->GetFirstPiece();
    CPointList folded;
    piece->GetFoldedBorder(1, folded);
    // The order along the ring matters: leg end, fold point, leg end. The point (500, -42) lies
    // outside the square, as the fold adds material beyond the edge.
    EXPECT_TRUE(RingRuns(folded, {{400, 0}, {500, -42}, {600, 0}}));
    CPointList border;
    piece->GetBorderPolyline(1, border);
    EXPECT_EQ(border.GetCount(), 4);
    // The outline: kind 6, tags by the punch code and the fold side.
    CVertexList out;
    int kind = 0;
    ASSERT_EQ(darts[0]->GetOutline(1, 0.0, kind, out), 1);
    EXPECT_EQ(kind, 6);
    std::vector<COutlineVertex> vs;
    for (const COutlineVertex& v : out) vs.push_back(v);
    ASSERT_EQ(vs.size(), 4u);
    EXPECT_EQ(vs[0].tag, 514);
    EXPECT_EQ(vs[1].tag, 5);
    EXPECT_EQ(vs[2].tag, 2);
    // The fourth vertex is not a place on the piece but a carrier of mark values: x holds the
    // length and y packs two distances. The low 16 bits of the second distance, 0x2345, go below
    // and the third distance, 3, goes above them, giving 0x32345.
    EXPECT_EQ(vs[3].tag, 361);
    EXPECT_EQ(vs[3].x, 480);
    EXPECT_EQ(vs[3].y, 0x2345 | (3 << 16));
    EXPECT_EQ(vs[0].reserved, darts[0]->GetId());
    EXPECT_EQ(vs[3].reserved, 0);
    // Sub-kind 16 names its drafting points; a stored mark mode 2 reads 1.
    ASSERT_EQ(darts[1]->GetOutline(1, 0.0, kind, out), 1);
    // The vector is filled by hand and has to be emptied, while out is passed again as it is.
    // Finding the new dart's tag first shows that GetOutline replaces the list's former contents.
    vs.clear();
    for (const COutlineVertex& v : out) vs.push_back(v);
    EXPECT_EQ(vs[0].tag, 1026);
    // For sub-kind 16 the first three vertices carry the ids of leg end, apex and leg end, in that
    // order. The dart's own id moves to the fourth, which carried 0 for sub-kind 4.
    EXPECT_EQ(vs[0].reserved, r.style->GetElementAt(8)->GetId());
    EXPECT_EQ(vs[1].reserved, r.style->GetElementAt(11)->GetId());
    EXPECT_EQ(vs[2].reserved, r.style->GetElementAt(9)->GetId());
    EXPECT_EQ(vs[3].reserved, darts[1]->GetId());
    EXPECT_EQ(darts[1]->GetValues().markMode, 1);
    // A hit inside the quadrilateral is at the tolerance.
    double d = -1.0;
    EXPECT_EQ(darts[0]->HitTest(CPoint(500, 200), 10.0, &d), 1);
    EXPECT_EQ(d, 10.0);
    // The fold point counts towards the bounds, so the top is -42 rather than the edge at 0. Right
    // and bottom are again one past the outermost points.
    EXPECT_EQ(darts[0]->GetBounds(1), CRect(400, -42, 601, 501));
    // No border item: result 0, the shape unplaced and nothing read off an
    // empty outline.
    COldRead bare = ReadOld(SquareDartFile(164, {DartItem(4, marked.Write()), DartItem(64, BorderBody({8, 11}, {OldConstant(200)}, 1).Write()),
                                                 DartItem(1, BorderBody({10, 11}, {OldConstant(200)}, 0).Write())},
                                           false));
    // The read itself succeeds. That the darts cannot be placed shows in Recompute alone.
    ASSERT_EQ(bare.result, 1) << bare.read.Message();
    auto lone = BorderDarts(bare);
    ASSERT_EQ(lone.size(), 3u);
    for (COldPieceBorderVDart* dart : lone) {
        COldDartShape s;
        EXPECT_EQ(dart->GetShape(1, s), 1);
        EXPECT_EQ(dart->Recompute(1), 0);
    }
    COldDartShape s;
    lone[2]->GetShape(1, s);
    // Sub-kind 1 finds its leg ends by going half the width along the border from the mouth
    // centre. With no border both stay on the centre (500, 0), although mouth centre and apex are
    // still taken from the points.
    EXPECT_EQ(s, COldDartShape(500, 0, 500, 500, 500, 0, 500, 0, 500, 0));
}

// ---- The fuzz target's seeds: a graded square piece with a dart of every
// sub-kind, at the oldest and the newest layout.
// VL_WRITE_OLD_SEEDS=1 writes them again.


TEST(OldDartTest, FuzzSeedsAreCurrent) {
    for (int version : {104, 164}) {
        const std::string name = "darts-" + std::to_string(version);
        SCOPED_TRACE(name);
        const std::vector<BYTE> bytes = DartSeed(version).Write();
        COldRead r = ReadOldBytes(bytes);
        ASSERT_EQ(r.result, 1) << r.read.Message();
        // Makes sure the seed really holds its darts before the bytes are compared, since a seed
        // that reads as an almost empty piece would be of little use.
        EXPECT_EQ(ItemsOf<COldPieceDart>(*r.style->GetFirstPiece(), 32).size(), 11u);
        // Any change to DartSeed or to the record writers alters these bytes, and the check then
        // fails until the stored seeds are written again.
        EXPECT_EQ(StoredOldSeed(VL_FUZZ_SEEDS, name, bytes), bytes);
    }
}

// ---- What every V-dart does alike, one row a sub-kind: a size inserted,
// a row frozen, a copy into another style, hidden points handed back.

TEST(OldDartTest, EveryVDartKeepsSizesRowsCopiesAndHiddenPoints) {
    struct Row {
        int subKind;
        // Held as bytes because border and inner darts have different body types, which could not
        // share one field.
        std::vector<BYTE> body;
        // Also the result expected from FreezeMeasure. Sub-kinds 16 and 32 have no formula, so
        // there is nothing in them to freeze.
        int usesBust;
    } rows[] = {
        {1, BorderBody({10, 11}, {BustTimes(0.2)}, 1).Write(), 1},
        {4, BorderBody({8, 9}, {BustTimes(0.5)}, 2).Write(), 1},
        {16, BorderBody({8, 9, 11}, {}, 1).Write(), 0},
        {64, BorderBody({8, 11}, {BustTimes(0.2)}, 0).Write(), 1},
        {2, InnerBody({10, 11}, {BustTimes(0.2)}).Write(), 1},
        {8, InnerBody({8, 9}, {BustTimes(0.5)}).Write(), 1},
        {32, InnerBody({8, 9, 11}, {}).Write(), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.subKind);
        // Kept so that it can be read twice. Two styles from the same file have matching element
        // indices, on which the check of the copy relies.
        const COldFile file = SquareDartFile(164, {DartItem(row.subKind, row.body)});
        COldRead r = ReadOld(file);
        ASSERT_EQ(r.result, 1) << r.read.Message();
        auto darts = ItemsOf<COldShapedDart>(*r.style->GetFirstPiece(), 32);
        ASSERT_EQ(darts.size(), 1u);
        COldShapedDart* dart = darts[0];
        COldDartShape before[3];
        for (int s = 0; s < 3; ++s) dart->GetShape(s, before[s]);
        // The sizes' shapes differ with the bust, where a formula uses it.
        if (row.usesBust) {
            // Without this check the later comparisons could pass on shapes that never depended on
            // the size at all.
            EXPECT_NE(before[0], before[2]);
        }

        // A copy into another style takes the points at the same indices and
        // computes the same shapes there.
        COldRead other = ReadOld(file);
        ASSERT_EQ(other.result, 1);
        COldPiece* target = other.style->GetFirstPiece();
        // The copy is made for the target piece but held here. It is declared after other, so it
        // is destroyed before the style whose points it refers to.
        std::unique_ptr<COldPieceDart> copy(NewOldPieceDart(target, row.subKind));
        ASSERT_TRUE(copy);
        copy->CopyFrom(*dart);
        std::vector<COldElement*> mine, theirs;
        dart->GetElements(mine);
        copy->GetElements(theirs);
        // Checked first, because the loop below uses the length of one list to index the other.
        ASSERT_EQ(mine.size(), theirs.size());
        for (std::size_t i = 0; i < mine.size(); ++i)
            EXPECT_EQ(theirs[i], other.style->GetElementAt(r.style->GetElementIndex(mine[i])));
        for (int s = 0; s < 3; ++s) {
            COldDartShape c;
            // NewOldPieceDart hands out the base type. The cast holds for the sub-kinds of this
            // table, as the same dart was found above as a COldShapedDart.
            static_cast<COldShapedDart*>(copy.get())->GetShape(s, c);
            EXPECT_EQ(c, before[s]) << s;
        }

        // A size put in front keeps the later shapes as they were and is
        // worked out at its first request.
        dart->InsertSize(0);
        // Has to be asked before GetShape, which computes the size and clears the flag, as the
        // check further down shows.
        EXPECT_EQ(dart->IsDirty(0), 1);
        for (int s = 0; s < 3; ++s) {
            // Old size s has moved to s + 1. Its flag must still be 0, otherwise GetShape would
            // compute the shape again instead of returning the kept one.
            EXPECT_EQ(dart->IsDirty(s + 1), 0);
            COldDartShape kept;
            dart->GetShape(s + 1, kept);
            EXPECT_EQ(kept, before[s]);
        }
        COldDartShape fresh;
        EXPECT_EQ(dart->GetShape(0, fresh), 1);
        // The size was inserted in the dart alone and the style still has three. Index 0 therefore
        // still finds the first size's bust, and the fresh shape equals the old first one.
        EXPECT_EQ(fresh, before[0]);
        EXPECT_EQ(dart->IsDirty(0), 0);
        // Brings the dart back to the three sizes of its style before the measure is frozen.
        dart->RemoveSize(0);

        // Freezing the bust row keeps the base size's value in every size,
        // whatever the row becomes.
        EXPECT_EQ(dart->FreezeMeasure(0), row.usesBust);
        // Far from the real values, so a formula still tied to the row would show at once: half of
        // 2000 would make a depth of 1000.
        for (int s = 0; s < 3; ++s) r.style->GetMeasureAt(0)->SetValue(s, 2000);
        // 0 means that the dart does not depend on the row any more, or never did in the case of
        // sub-kinds 16 and 32.
        EXPECT_EQ(dart->OnMeasureChanged(0), 0);
        // Marks the sizes dirty together. Without it the shapes kept from before would be returned
        // and the frozen formula would not be put to use.
        dart->MarkDirty(-1);
        for (int s = 0; s < 3; ++s) {
            COldDartShape frozen;
            dart->GetShape(s, frozen);
            // Size 1 is the base size here. For sub-kind 4 its bust of 920 gives a depth of 460,
            // which now holds in the other sizes as well. Darts without a formula keep the shape
            // of their own size.
            EXPECT_EQ(frozen, before[row.usesBust ? 1 : s]) << s;
        }
    }
}

TEST(OldDartTest, AHiddenPointHeldByTwoDartsGoesOnceAfterBoth) {
    COldFile f = SquareDartFile(164, {});
    // Point 12, hidden, is the apex of both darts.
    COldDraftedPointBody apex;
    // The flag decides the outcome: a hidden point goes with the last dart that uses it, while the
    // shown points 8 and 9 remain in the drawing.
    apex.visible = 0;
    apex.x = 500;
    apex.y = 500;
    f.elements.push_back(COldElementRecord{0, 0, 1, 1, apex.Write(164, 1)});
    COldPieceRecord p;
    COldBorderBody body;
    body.segments = {{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}};
    p.items = {Item(1, body.Write(164), 3), DartItem(16, BorderBody({8, 9, 12}, {}, 0).Write()),
               DartItem(32, InnerBody({8, 9, 12}, {}).Write())};
    // Puts this piece in place of the one SquareDartFile set up, which had the border and no
    // darts.
    SetOldPieces(f, {p});
    COldRead r = ReadOld(f);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    COldElement* hidden = r.style->GetElementAt(12);
    ASSERT_TRUE(hidden);
    COldPiece* piece = r.style->GetFirstPiece();
    auto darts = ItemsOf<COldPieceDart>(*piece, 32);
    ASSERT_EQ(darts.size(), 2u);
    const int elements = r.style->GetElementCount();
    piece->DeleteItem(darts[0]);
    // The second dart still refers to the point, so deleting the first must not take it away.
    EXPECT_TRUE(r.style->FindElementPosition(hidden));
    piece->DeleteItem(darts[1]);
    // From here on hidden serves as an address to look up and must not be dereferenced, since its
    // element has left the style.
    EXPECT_FALSE(r.style->FindElementPosition(hidden));
    // The shown leg ends stay.
    EXPECT_EQ(r.style->GetElementCount(), elements - 1);
}

// ---- Tapered and diamond darts.

namespace {

// The square file with 12 (500, 250) and 13 (0, 500) added.
COldFile QuadDartFile(const std::vector<COldItemRecord>& darts, bool border = true) {
    return SquareDartFile(164, darts, border, {{500, 250}, {0, 500}});
}

COldQuadDartBody QuadBody(std::vector<int> points, int w1, int w2, std::vector<int> values) {
    COldQuadDartBody b;
    b.points = std::move(points);
    // The first width belongs to the mouth or end and the second to the waist. Widths 200 and 100
    // put the corners 100 and the waist sides 50 away from the centre.
    b.formulas = {OldConstant(w1), OldConstant(w2)};
    b.values = std::move(values);
    return b;
}

std::vector<int> TaperedValues(int foldSide, int mode = 0) {
    // A tapered dart's record has fifteen values with the fold side first and the mark mode
    // second. The diamond's thirteen and the inner tapered dart's nine start with the mark mode,
    // as they have no fold side.
    std::vector<int> v(15, 0);
    v[0] = foldSide;
    v[1] = mode;
    return v;
}

}  // namespace

TEST(OldDartTest, TaperedAndDiamondShapes) {
    struct Row {
        const char* what;
        int subKind;
        COldQuadDartBody body;
        // Eight points: end or mouth centre, waist, tip, first corner, first waist side, second
        // corner, second waist side and cap point. A width of 0 puts both corners of the diamond
        // on its end.
        COldQuadDartShape shape;
    } rows[] = {
        {"diamond closed at its end",
         512,
         QuadBody({0, 13, 3}, 0, 200, std::vector<int>(13, 0)),
         {{0, 0}, {0, 500}, {0, 1000}, {0, 0}, {-100, 500}, {0, 0}, {100, 500}, {0, 0}}},
        {"diamond open at its end",
         512,
         QuadBody({0, 13, 3}, 100, 200, std::vector<int>(13, 0)),
         {{0, 0}, {0, 500}, {0, 1000}, {-50, 0}, {-100, 500}, {50, 0}, {100, 500}, {0, 0}}},
        {"tapered on a straight edge, corners between vertices",
         256,
         QuadBody({10, 12, 11}, 200, 100, TaperedValues(0)),
         {{500, 0}, {500, 250}, {500, 500}, {400, 0}, {450, 250}, {600, 0}, {550, 250}, {500, 0}}},
        {"tapered, tip on the mouth centre: corners there",
         256,
         QuadBody({10, 12, 10}, 200, 100, TaperedValues(0)),
         {{500, 0}, {500, 250}, {500, 0}, {500, 0}, {550, 250}, {500, 0}, {450, 250}, {500, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        COldRead r = ReadOld(QuadDartFile({DartItem(row.subKind, row.body.Write())}));
        ASSERT_EQ(r.result, 1) << r.read.Message();
        auto darts = ItemsOf<COldQuadDart>(*r.style->GetFirstPiece(), 32);
        ASSERT_EQ(darts.size(), 1u);
        for (int size = 0; size < 3; ++size) {
            COldQuadDartShape s;
            EXPECT_EQ(darts[0]->GetShape(size, s), 1);
            EXPECT_EQ(s, row.shape) << size;
        }
    }
}

TEST(OldDartTest, TaperedFoldsAndDiamondDraws) {
    COldRead r = ReadOld(QuadDartFile({DartItem(256, QuadBody({10, 12, 11}, 200, 100, TaperedValues(0, 2)).Write())}));
    ASSERT_EQ(r.result, 1) << r.read.Message();
    const COldPiece* piece = r.style->GetFirstPiece();
    auto tapered = ItemsOf<COldPieceTaperedDart>(*piece, 32);
    ASSERT_EQ(tapered.size(), 1u);
    EXPECT_EQ(tapered[0]->GetValues()[1], 1);  // a stored mark mode 2
    // The mouth stretch of the edge becomes corner, mouth centre, corner.
    CPointList folded;
    piece->GetFoldedBorder(1, folded);
    // With fold side 0 the cap point is the mouth centre itself, so the folded border runs
    // straight on through (500, 0).
    EXPECT_TRUE(RingRuns(folded, {{400, 0}, {500, 0}, {600, 0}}));
    COldQuadDartShape outer;
    EXPECT_EQ(tapered[0]->GetOuterShape(1, outer), 0);
    // The corners at 400 and 600 are the widest part and the tip at 500 the deepest, with one
    // added on the right and at the bottom.
    EXPECT_EQ(tapered[0]->GetBounds(1), CRect(400, 0, 601, 501));
    CPointList points;
    tapered[0]->GetDartPoints(1, points);
    EXPECT_EQ(points.GetCount(), 6);
    CRecordingDC nothing;
    tapered[0]->Draw(1, &nothing, kUnit);
    // In mark mode 1 this dart adds no calls of its own.
    EXPECT_TRUE(Drawn(nothing).empty());
    // No border: the side corners stay, result 0.
    COldRead bare = ReadOld(QuadDartFile({DartItem(256, QuadBody({10, 12, 11}, 200, 100, TaperedValues(1)).Write())}, false));
    ASSERT_EQ(bare.result, 1) << bare.read.Message();
    auto lone = ItemsOf<COldPieceTaperedDart>(*bare.style->GetFirstPiece(), 32);
    COldQuadDartShape s;
    lone[0]->GetShape(1, s);
    // The corner is set straight out from the mouth centre, 500 - 200 / 2 = 400. This differs from
    // the border V-dart of sub-kind 1, whose leg ends fall together on the centre when there is no
    // border.
    EXPECT_EQ(s.LegEnd1, CPoint(400, 0));
    // Fold side 1 would move the cap point off the mouth, but with no border to fold against it
    // stays on the mouth centre.
    EXPECT_EQ(s.CapPoint, CPoint(500, 0));
    EXPECT_EQ(lone[0]->Recompute(1), 0);

    // The diamond: its outline open at the end, then the tip mark in mode 0.
    std::vector<int> marks(13, 0);
    marks[1] = 1;    // tip mark: a plus
    marks[3] = 100;  // 100 from the tip towards the end
    marks[5] = 4;    // waist marks: nothing drawn
    marks[9] = 7;    // end marks: nothing drawn
    std::vector<int> plain(13, 0);
    // A stored mode of 2 is taken as 1, so this dart is drawn without marks.
    plain[0] = 2;
    COldRead d = ReadOld(QuadDartFile({DartItem(512, QuadBody({0, 13, 3}, 100, 200, marks).Write(), 5),
                                       DartItem(512, QuadBody({0, 13, 3}, 100, 200, plain).Write())}));
    ASSERT_EQ(d.result, 1) << d.read.Message();
    auto diamonds = ItemsOf<COldPieceDiamondDart>(*d.style->GetFirstPiece(), 32);
    ASSERT_EQ(diamonds.size(), 2u);
    // Goes from one end corner over waist side, tip and waist side to the other end corner. The
    // end between (50, 0) and (-50, 0) is left open.
    const CCalls outline = {"MoveTo -50 0", "LineTo -100 500", "LineTo 0 1000", "LineTo 100 500", "LineTo 50 0"};
    CCalls marked = outline;
    // The mark lies 100 from the tip (0, 1000) towards the end, at y = 900, with the fallback
    // radius of 3.
    for (const char* c : {"MoveTo -3 900", "LineTo 4 900", "MoveTo 0 899", "LineTo 0 896", "MoveTo 0 901", "LineTo 0 904"})
        marked.push_back(c);
    CRecordingDC dc;
    diamonds[0]->Draw(1, &dc, kUnit);
    EXPECT_EQ(Drawn(dc), marked);
    CRecordingPlotJob job;
    diamonds[0]->Plot(1, &job, kUnit);
    EXPECT_EQ(Plotted(job), marked);
    CRecordingDC only;
    diamonds[1]->Draw(1, &only, kUnit);
    EXPECT_EQ(Drawn(only), outline);
    CVertexList out;
    int kind = 0;
    ASSERT_EQ(diamonds[0]->GetOutline(1, 0.0, kind, out), 1);
    EXPECT_EQ(kind, 9);
    EXPECT_EQ(out.GetCount(), 5);
    EXPECT_EQ(out.GetHead().reserved, diamonds[0]->GetId());
    // Inside the outline, away from every point: the tolerance.
    double dist = -1.0;
    // At y = 300 the sides are 50 + 50 * 300 / 500 = 80 from the middle, so (0, 300) is well
    // inside.
    EXPECT_EQ(diamonds[0]->HitTest(CPoint(0, 300), 10.0, &dist), 1);
    EXPECT_EQ(dist, 10.0);
    // The record as the writer lays it out.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        diamonds[0]->Store(ar);
    }
    COldBytes expected;
    expected.I32(32).I32(512).Raw(QuadBody({0, 13, 3}, 100, 200, marks).Write());
    EXPECT_EQ(file.GetData(), expected.bytes);
}

// ---- Inner tapered darts: tips 0 (0, 0) and 3 (0, 1000).

TEST(OldDartTest, InnerTaperedDartShapesDrawingAndOutline) {
    struct Row {
        const char* what;
        std::vector<int> points;
        std::vector<std::pair<int, int>> more;
        // The order is first tip, guide, second tip and the two sides. In the second row the guide
        // is 400 from the second tip and about 1077 from the first. The waist therefore lies 1000
        // * 400 / 1477, about 271, from the second tip, at y = 729. A guide equally far from both
        // tips gives the middle, 500.
        COldInnerTaperedDartShape shape;
    } rows[] = {
        {"guide on the perpendicular bisector: the waist halfway", {0, 12, 3}, {{300, 500}},
         {0, 0, 300, 500, 0, 1000, -100, 500, 100, 500}},
        {"the waist a / (a + b) from the second tip", {0, 12, 3}, {{400, 1000}},
         {0, 0, 400, 1000, 0, 1000, -100, 729, 100, 729}},
        {"all three on one point: sides on it", {12, 12, 12}, {{50, 50}}, {50, 50, 50, 50, 50, 50, 50, 50, 50, 50}},
        {"guide on the second tip: sides on the waist", {0, 3, 3}, {}, {0, 0, 0, 1000, 0, 1000, 0, 1000, 0, 1000}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        COldQuadDartBody body;
        body.points = row.points;
        // A single width is enough, since both ends of this dart are points and it opens at the
        // waist alone.
        body.formulas = {OldConstant(200)};
        body.values.assign(9, 0);
        COldRead r = ReadOld(SquareDartFile(164, {DartItem(128, body.Write())}, true, row.more));
        ASSERT_EQ(r.result, 1) << r.read.Message();
        auto darts = ItemsOf<COldPieceInnerTaperedDart>(*r.style->GetFirstPiece(), 32);
        ASSERT_EQ(darts.size(), 1u);
        for (int size = 0; size < 3; ++size) {
            COldInnerTaperedDartShape s;
            EXPECT_EQ(darts[0]->GetShape(size, s), 1);
            EXPECT_EQ(s, row.shape) << size;
        }
    }
    // Drawn: both sides, the centre line with its end pixel, the tip marks.
    COldQuadDartBody marked;
    marked.points = {0, 12, 3};
    marked.formulas = {OldConstant(200)};
    // Mode 0, then a plus of kind 1 set 100 in from the tips, and kind 4 for the waist, which
    // draws nothing. The last two values, 30 and 20, are not drawn but reappear in the outline.
    marked.values = {0, 1, 0, 100, 0, 4, 0, 30, 20};
    COldQuadDartBody lined = marked;
    lined.values[0] = 2;
    COldRead r = ReadOld(SquareDartFile(164, {DartItem(128, marked.Write(), 6), DartItem(128, lined.Write())}, true,
                                        {{300, 500}}));
    ASSERT_EQ(r.result, 1) << r.read.Message();
    auto darts = ItemsOf<COldPieceInnerTaperedDart>(*r.style->GetFirstPiece(), 32);
    ASSERT_EQ(darts.size(), 2u);
    // The two sides are drawn separately, both from the first tip to the second. The extra step to
    // (0, 1001) ends the centre line and covers the pixel that LineTo leaves out.
    const CCalls outline = {"MoveTo 0 0",    "LineTo -100 500", "LineTo 0 1000", "MoveTo 0 0", "LineTo 100 500",
                            "LineTo 0 1000", "MoveTo 0 0",      "LineTo 0 1000", "LineTo 0 1001"};
    CCalls withMarks = outline;
    // One plus for each tip, moved inwards along the centre line: 1000 - 100 = 900 and 0 + 100 =
    // 100.
    for (const char* c : {"MoveTo -3 900", "LineTo 4 900", "MoveTo 0 899", "LineTo 0 896", "MoveTo 0 901", "LineTo 0 904",
                          "MoveTo -3 100", "LineTo 4 100", "MoveTo 0 99", "LineTo 0 96", "MoveTo 0 101", "LineTo 0 104"})
        withMarks.push_back(c);
    CRecordingDC dc;
    darts[0]->Draw(1, &dc, kUnit);
    EXPECT_EQ(Drawn(dc), withMarks);
    CRecordingPlotJob job;
    darts[0]->Plot(1, &job, kUnit);
    EXPECT_EQ(Plotted(job), withMarks);
    // A stored mode 2 reads 1: the outline and centre line alone.
    CRecordingDC plain;
    darts[1]->Draw(1, &plain, kUnit);
    EXPECT_EQ(Drawn(plain), outline);
    EXPECT_EQ(darts[1]->GetValues()[0], 1);
    CVertexList out;
    int kind = 0;
    ASSERT_EQ(darts[0]->GetOutline(1, 0.0, kind, out), 1);
    EXPECT_EQ(kind, 29);
    std::vector<int> tags;
    for (const COutlineVertex& v : out) tags.push_back(v.tag);
    // Five vertices for the points of the dart are followed by two that carry values. The last
    // one's x and y are the 30 and 20 of the record.
    EXPECT_EQ(tags, (std::vector<int>{256, 512, 768, 1024, 1282, 361, 361}));
    EXPECT_EQ(out.GetTail().x, 30);
    EXPECT_EQ(out.GetTail().y, 20);
    EXPECT_EQ(out.GetTail().reserved, darts[0]->GetId());
    ASSERT_EQ(darts[1]->GetOutline(1, 0.0, kind, out), 1);
    // In mode 1 the list ends with another tag, so a reader must go by the tags and not by a fixed
    // position.
    EXPECT_EQ(out.GetTail().tag, 105);
    double d = -1.0;
    EXPECT_EQ(darts[0]->HitTest(CPoint(20, 300), 5.0, &d), 1);
    EXPECT_EQ(d, 5.0);
}

// ---- What the conversion reads, against a hand-written two-size record.

TEST(OldDartTest, ConversionReadsParamsAndShapesPerSize) {
    COldFile f = SquareDartFile(164, {});
    // Sizes, base and measures have to be changed together, because a measure needs one value for
    // each size.
    f.sizes = {{"S", 1}, {"M", 2}};
    f.base = 0;
    f.measures = {{"Bust", {880, 920}}};
    // The leg ends are given in reverse on purpose: the parameters must keep the order 9, 8,
    // whereas the shape has the end at 400 first.
    COldBorderVDartBody b = BorderBody({9, 8}, {BustTimes(0.5)}, 2);
    b.markMode = 0;
    b.punch1 = 3, b.extra1 = 11, b.length = 420, b.punchDistance1 = 12, b.punch2 = 1, b.extra2 = 13, b.punch3 = 2;
    b.punchDistance2 = 14, b.punchDistance3 = 15;
    COldPieceRecord p;
    COldBorderBody body;
    body.segments = {{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}};
    p.items = {Item(1, body.Write(164), 3), DartItem(4, b.Write(), 7)};
    SetOldPieces(f, {p});
    COldRead r = ReadOld(f);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    auto darts = ItemsOf<COldPieceBorderVDart>(*r.style->GetFirstPiece(), 32);
    ASSERT_EQ(darts.size(), 1u);
    EXPECT_EQ(darts[0]->GetSubKind(), 4);
    COldPieceBorderVDart::CParams params;
    darts[0]->GetParams(params);
    // The references in record order (not as the orientation ordered them).
    ASSERT_EQ(params.points.size(), 2u);
    EXPECT_EQ(params.points[0], r.style->GetElementAt(9));
    EXPECT_EQ(params.points[1], r.style->GetElementAt(8));
    ASSERT_EQ(params.formulas.size(), 1u);
    // Half of 880 is 440 and half of 920 is 460. The same numbers are the depths of the two
    // expected shapes.
    EXPECT_EQ(params.formulas[0].Evaluate(0), 440);
    EXPECT_EQ(params.formulas[0].Evaluate(1), 460);
    // The values come in the order fold side, mark mode, first punch with its extra value, length
    // and distance, second punch with its extra value, third punch, and then the last two
    // distances. The record sets them by name, so an exchanged field would show here.
    EXPECT_EQ(params.values, (COldBorderDartValues{2, 0, 3, 11, 420, 12, 1, 13, 2, 14, 15}));
    // The shapes, size by size: the apex at the depth of that size.
    const COldDartShape expected[2] = {{500, 0, 500, 440, 400, 0, 500, -42, 600, 0}, {500, 0, 500, 460, 400, 0, 500, -42, 600, 0}};
    for (int size = 0; size < 2; ++size) {
        COldDartShape s;
        ASSERT_EQ(darts[0]->GetShape(size, s), 1);
        EXPECT_EQ(s.Base, expected[size].Base) << size;
        EXPECT_EQ(s.Apex, expected[size].Apex) << size;
        EXPECT_EQ(s.LegEnd1, expected[size].LegEnd1) << size;
        EXPECT_EQ(s.LegEnd2, expected[size].LegEnd2) << size;
    }
}

TEST(OldDartTest, DrawRotatedTurnsAboutThePieceCentre) {
    // A quarter turn: every drawn point of the inner V-dart and of the
    // diamond turns about the integer centre of the piece's base-size bounds.
    COldQuadDartBody diamond;
    // Elements of InnerDartFile: (-100, 0), (50, 50) and (101, 1). They do not lie symmetrically,
    // so a turn in the wrong direction gives different calls.
    diamond.points = {2, 4, 5};
    diamond.formulas = {OldConstant(0), OldConstant(40)};
    diamond.values.assign(13, 0);
    diamond.values[0] = 1;  // outline only
    COldRead r = ReadOld(InnerDartFile(164, {DartItem(2, InnerBody({0, 1}, {OldConstant(200)}).Write()),
                                             DartItem(512, diamond.Write())}));
    ASSERT_EQ(r.result, 1) << r.read.Message();
    COldPiece* piece = r.style->GetPieceAt(0);
    const auto darts = ItemsOf<COldPieceDart>(*piece, 32);
    ASSERT_EQ(darts.size(), 2u);
    const CRect b = piece->GetBounds(r.style->GetBaseSizeIndex());
    // Integer division, as the turn is made about whole coordinates. A centre with a half in it
    // would move the expected points by a pixel.
    const CPoint c((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    // Minus a quarter turn: (x, y) goes to (cx + (y - cy), cy - (x - cx)).
    const auto turned = [c](const std::string& call) {
        // Splits a call at its first two spaces into a name and two numbers. This suits MoveTo and
        // LineTo but not an Arc with its eight numbers, so the darts drawn here must consist of
        // lines.
        const std::size_t a = call.find(' ');
        const std::size_t bsp = call.find(' ', a + 1);
        const int x = std::stoi(call.substr(a + 1, bsp - a - 1));
        const int y = std::stoi(call.substr(bsp + 1));
        // For a centre at (0, 0) the point (10, 0) goes to (0, -10).
        return call.substr(0, a) + " " + std::to_string(c.x + (y - c.y)) + " " + std::to_string(c.y - (x - c.x));
    };
    for (COldPieceDart* dart : darts) {
        SCOPED_TRACE(dart->GetSubKind());
        // The second dart would otherwise start with the rotation left on the piece by the first.
        piece->SetRotation(0.0);
        CRecordingDC plain;
        dart->Draw(1, &plain, kUnit);
        CCalls expected;
        for (const std::string& call : Drawn(plain)) expected.push_back(turned(call));
        // Two empty lists would compare as equal, so the dart has to have drawn something.
        ASSERT_FALSE(expected.empty());
        piece->SetRotation(1.5707963267948966);
        CRecordingDC rotated;
        dart->DrawRotated(1, &rotated, kUnit);
        EXPECT_EQ(Drawn(rotated), expected);
        // Unturned, DrawRotated draws as Draw does.
        piece->SetRotation(0.0);
        CRecordingDC still;
        dart->DrawRotated(1, &still, kUnit);
        EXPECT_EQ(Drawn(still), Drawn(plain));
    }
}

TEST(OldDartTest, ValuesSetAndReadWithoutTheRecord) {
    COldRead r = ReadOld(QuadDartFile({DartItem(4, BorderBody({9, 8}, {OldConstant(300)}, 1).Write(), 7),
                                       DartItem(256, QuadBody({10, 12, 11}, 200, 100, TaperedValues(0)).Write(), 8)}));
    ASSERT_EQ(r.result, 1) << r.read.Message();
    COldPiece* piece = r.style->GetFirstPiece();
    COldPieceBorderVDart* vdart = nullptr;
    COldPieceTaperedDart* tapered = nullptr;
    for (COldPieceDart* d : ItemsOf<COldPieceDart>(*piece, 32)) {
        // The first dart of either type is kept. The pointers start as null and the check after
        // the loop stops the test if one was not found.
        if (!vdart) vdart = dynamic_cast<COldPieceBorderVDart*>(d);
        if (!tapered) tapered = dynamic_cast<COldPieceTaperedDart*>(d);
    }
    ASSERT_TRUE(vdart && tapered);
    // The references in record order.
    std::vector<COldPoint*> points;
    vdart->GetPoints(points);
    EXPECT_EQ(points, (std::vector<COldPoint*>{OldPointAt(r.style.get(), 9), OldPointAt(r.style.get(), 8)}));
    // The same vector is passed again without being cleared, so the comparison also shows that
    // GetPoints replaces what was in it.
    tapered->GetPoints(points);
    EXPECT_EQ(points, (std::vector<COldPoint*>{OldPointAt(r.style.get(), 10), OldPointAt(r.style.get(), 12),
                                               OldPointAt(r.style.get(), 11)}));
    // SetValues dirties every size and the next shape takes the new depth.
    for (int s = 0; s < 3; ++s) vdart->Recompute(s);
    std::vector<COldFormula> formulas;
    COldBorderDartValues values;
    vdart->GetValues(formulas, values);
    ASSERT_EQ(formulas.size(), 1u);
    EXPECT_EQ(formulas[0].Evaluate(0), 300);
    EXPECT_EQ(values.foldSide, 1);
    // Changes the depth from 300 to 500 in a copy of the formula. The dart does not see it until
    // SetValues is called.
    formulas[0].SetAll(r.style.get(), {}, 500, 1.0, 1.0, 0);
    values.punch1 = 3;
    vdart->SetValues(formulas, values);
    // The sizes were computed just before, which clears their flags, so a 1 here comes from
    // SetValues.
    for (int s = 0; s < 3; ++s) EXPECT_EQ(vdart->IsDirty(s), 1) << s;
    COldDartShape shape;
    // Asking for size 1 computes it and clears its flag. The check after SetMarkValues depends on
    // this, which is why it looks at size 1.
    vdart->GetShape(1, shape);
    EXPECT_EQ(shape.Apex, CPoint(500, 500));
    EXPECT_EQ(vdart->GetValues().punch1, 3);
    // The mark values alone: no size dirtied, the fold side kept.
    values.foldSide = 2;
    values.length = 77;
    // Takes over the length but ignores the changed fold side: a fold side alters the shape, and
    // this call leaves the computed shapes valid.
    vdart->SetMarkValues(values);
    EXPECT_EQ(vdart->IsDirty(1), 0);
    EXPECT_EQ(vdart->GetValues().foldSide, 1);
    EXPECT_EQ(vdart->GetValues().length, 77);
    // The tapered dart's values hold its fold side: setting them dirties.
    tapered->Recompute(1);
    std::vector<int> row;
    // The list still holds the V-dart's one formula and comes back with the tapered dart's two.
    tapered->GetValues(formulas, row);
    ASSERT_EQ(formulas.size(), 2u);
    EXPECT_EQ(formulas[0].Evaluate(1), 200);
    ASSERT_EQ(row.size(), 15u);
    row[0] = 2;
    tapered->SetMarkValues(row);
    // Unlike the V-dart, this dart has its fold side in the same row as its mark values, so
    // SetMarkValues changes the shape as well and has to mark it dirty.
    EXPECT_EQ(tapered->IsDirty(1), 1);
    EXPECT_EQ(tapered->GetFoldSide(), 2);
}
