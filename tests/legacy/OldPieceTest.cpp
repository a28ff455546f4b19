// Old-format pieces: the piece record by version, its items (grain lines and
// drills), the reference drill, refusals of item kinds, Store against the
// hand-written record, bounds, labels and the per-size caches.
#include "OldPieceFixture.h"

#include "legacy/pieces/OldPiece.h"
#include "legacy/pieces/OldPieceAssist.h"
#include "legacy/pieces/OldPieceButtonHole.h"
#include "legacy/pieces/OldPieceMarks.h"
#include "legacy/pieces/OldPieceShapes.h"

#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/RecordingDC.h"

#include <gtest/gtest.h>


namespace {

// The same record is written at eight versions and read back, so what differs between rows comes
// from the layout alone. A number or area that a layout lacks must come back as a fixed default:
// the area is 0 at 152 and 12.5 at 153. Expected values that are not set here, such as "Front", 11
// or id 40, are what the fixture's record holds by default.
TEST(OldPieceTest, ReadsThePieceRecordByVersion) {
    struct Row {
        int version;
        int freshIds;      // piece and items take fresh ids, aux 0
        int numbers[4];    // stored numbers 1-4 read back
        double area;
        // Written as "2@3" in every row. The rows up to 161 expect just the part before the "@",
        // those from 162 the whole text.
        const char* countText;
    } rows[] = {
        {149, 1, {0, 0, 1, 1}, 0.0, "2"},   {150, 0, {0, 0, 1, 1}, 0.0, "2"},
        {152, 0, {5, 6, 1, 1}, 0.0, "2"},   {153, 0, {5, 6, 1, 1}, 12.5, "2"},
        {159, 0, {5, 6, 0, 1}, 12.5, "2"},  {161, 0, {5, 6, 0, 0}, 12.5, "2"},
        {162, 0, {5, 6, 0, 0}, 12.5, "2@3"}, {164, 0, {5, 6, 0, 0}, 12.5, "2@3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "v" << row.version);
        COldFile f = PieceFile(row.version);
        // The piece's anchor and the drill both name element 0, so this point has to be there.
        f.elements = {FreePoint(row.version, 1, 100, 200)};
        COldPieceRecord p;
        p.countText = "2@3";
        p.anchor = 0;
        p.attr2 = 7;  // outside 0-3: read as 2
        COldDrillBody drill = ReferenceDrillBody(0);
        // The drill is of type 8, which keeps the reader from adding one of its own; the counts at
        // the end of the loop rely on that. Id 77 is there to tell a kept id from a fresh one.
        p.items = {Item(4, drill.Write(row.version), 77)};
        SetOldPieces(f, {p});
        COldRead r = ReadOld(f);
        // A failed read must stop the test here, because the lines below follow pointers into the
        // style.
        ASSERT_EQ(r.result, 1) << r.read.Message();
        ASSERT_EQ(r.style->GetPieceCount(), 1);
        const COldPiece* piece = r.style->GetFirstPiece();
        // Which id a fresh one gets is not fixed by the test, so only the difference from the
        // stored id is checked.
        if (row.freshIds) {
            EXPECT_NE(piece->GetId(), 40);
            EXPECT_NE(ItemsOf<COldPieceItem>(*piece, 4)[0]->GetId(), 77);
        } else {
            EXPECT_EQ(piece->GetId(), 40);
            EXPECT_EQ(ItemsOf<COldPieceItem>(*piece, 4)[0]->GetId(), 77);
        }
        // The third number goes from 1 to 0 between the rows 153 and 159, the fourth between 159
        // and 161; the first two are 0 until the row 152 brings the stored 5 and 6.
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(piece->GetStoredNumber(n), row.numbers[n - 1]) << n;
        // The fractions used in this record (12.5, 1.5, 2.5, 0.75) have exact binary forms, so
        // comparing doubles for equality holds.
        EXPECT_EQ(piece->GetCachedArea(), row.area);
        EXPECT_EQ(piece->GetCountText(), row.countText);
        EXPECT_EQ(piece->GetText1(), "Front");
        EXPECT_EQ(piece->GetText2(), "Body");
        EXPECT_EQ(piece->GetText3(), "Note");
        EXPECT_EQ(piece->GetMaterials(), "Shell");
        double sx = 0, sy = 0;
        piece->GetShrinkage(sx, sy);
        EXPECT_EQ(sx, 1.5);
        EXPECT_EQ(sy, 2.5);
        EXPECT_EQ(piece->GetAttr1(), 11);
        EXPECT_EQ(piece->GetAttr2(), 2);
        EXPECT_EQ(piece->GetAttr3(), 13);
        EXPECT_EQ(piece->GetAttr4(), 14);
        EXPECT_EQ(piece->GetAttr5(), 0.75);
        EXPECT_EQ(piece->GetAttr6(), 16);
        EXPECT_EQ(piece->GetAnchorElement(), r.style->GetElementAt(0));
        // It had its reference drill: nothing added.
        EXPECT_EQ(piece->GetItemCount(), 1);
        // An added drill would also bring a point of its own as a further element, so the element
        // count has to stay at one too.
        EXPECT_EQ(r.style->GetElementCount(), 1);
    }
}

// The middle is taken in whole numbers and loses its fraction: the ends (-3, 10) and (10, 21) give
// 7 / 2 = 3 and 31 / 2 = 15. With no grain line the point goes to the origin.
TEST(OldPieceTest, AddsOneReferenceDrillAtTheGrainLineMiddle) {
    struct Row {
        const char* what;
        std::vector<COldItemRecord> items;
        CPoint at;  // of the added point; (-1, -1): none added
    } rows[] = {
        {"grain line", {Item(2, COldGrainLineBody{-3, 10, 10, 21}.Write(164))}, {3, 15}},
        {"no grain line", {}, {0, 0}},
        {"a type-8 drill already", {Item(4, ReferenceDrillBody(0).Write(164))}, {-1, -1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        COldFile f = PieceFile(164);
        f.elements = {FreePoint(164, 1, 100, 200)};
        COldPieceRecord p;
        p.items = row.items;
        // The table's grain line was made without per-size ends. Its body is written again here
        // with one pair for each of the style's three sizes, as the 164 layout is given in the
        // other tests. The fixed ends must stay the same as in the table, since the expected
        // middle is worked out from them.
        for (COldItemRecord& item : p.items)
            if (item.kind == 2) {
                COldGrainLineBody g{-3, 10, 10, 21};
                g.perSize.assign(3, {{-3, 10}, {10, 21}});
                item.body = g.Write(164);
            }
        SetOldPieces(f, {p});
        COldRead r = ReadOld(f);
        ASSERT_EQ(r.result, 1) << r.read.Message();
        const COldPiece* piece = r.style->GetFirstPiece();
        const auto drills = ItemsOf<COldPieceDrill>(*piece, 4);
        // One drill is expected in every row, whether it was read or added; a second one in the
        // last row would mean that the stored type-8 drill was not recognised.
        ASSERT_EQ(drills.size(), 1u);
        EXPECT_EQ(drills[0]->GetType(), 8);
        // Testing x alone is enough as a marker, as no real middle in the table has x = -1. The
        // drill found is then the stored one, on the point that was already there.
        if (row.at.x == -1) {
            EXPECT_EQ(r.style->GetElementCount(), 1);
            continue;
        }
        // The added drill does not reuse the file's point: it gets a new one, appended after
        // element 0, and so found at index 1.
        ASSERT_EQ(r.style->GetElementCount(), 2);
        COldPoint* point = nullptr;
        COldDrillValues v;
        drills[0]->GetParams(point, v);
        EXPECT_EQ(point, r.style->GetElementAt(1));
        CPoint at;
        // Size 1 is the base size of the fixture's style.
        ASSERT_TRUE(point->GetPosition(1, at));
        EXPECT_EQ(at, row.at);
        EXPECT_EQ(v, (COldDrillValues{8, 0, 0, 0, 0, 200, 200, 200, 0.0}));
        // Never picked, though it lies right there.
        EXPECT_EQ(piece->HitTest(at, 50, COldPieceItem::kDrill, nullptr, nullptr), 0);
    }
}

// A kind is refused by itself or for its sub-kind: 64 is the pleat, but 64 is not one of its
// sub-kinds, and a buttonhole's sub-kind is a single power of two, which 3 is not. Pieces and
// items are counted from 1 in the text.
TEST(OldPieceTest, RefusesItemsItCannotRead) {
    const std::string unknown = "This old design file is damaged: item 2 of piece 1 is of the unknown kind ";
    struct Row {
        int kind, subKind;
        std::string message;
    } rows[] = {
        {2048, 0, unknown + "2048 (sub-kind 0)."},
        {1024, 3, unknown + "1024 (sub-kind 3)."},
        {32, 1024, unknown + "32 (sub-kind 1024)."},
        {64, 64, unknown + "64 (sub-kind 64)."},
        {0, 0, unknown + "0 (sub-kind 0)."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        COldFile f = PieceFile(164);
        f.elements = {FreePoint(164, 1, 0, 0)};
        COldPieceRecord p;
        // The readable drill comes first, which makes the bad record item 2 of the message. The 64
        // zero bytes give the bad item a body, so that the refusal is for its kind and not for a
        // lack of data.
        p.items = {Item(4, ReferenceDrillBody(0).Write(164)), Item(row.kind, std::vector<BYTE>(64, 0), 0, row.subKind)};
        SetOldPieces(f, {p});
        COldRead r = ReadOld(f);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.read.Message(), row.message);
    }
}

// The count in the record claims more than the one item that follows it. 0x7FFFFFF0 lies just
// below the largest signed 32-bit number, so multiplying it by an item's size would overflow; 40
// is a modest count that the data still cannot fill. Both must end in the same refusal.
TEST(OldPieceTest, CountsAreCheckedBeforeAnythingIsMade) {
    const std::string damaged = "This old design file is damaged or incomplete and cannot be read.";
    struct Row {
        const char* what;
        int itemCount;
        int grainSizes;  // per-size ends written
        std::string message;
    } rows[] = {
        {"item bomb", 0x7FFFFFF0, 3, damaged},
        {"items past the end", 40, 3, damaged},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        COldFile f = PieceFile(164);
        COldPieceRecord p;
        COldGrainLineBody g;
        g.perSize.assign(static_cast<std::size_t>(row.grainSizes), {{0, 0}, {0, 1000}});
        p.items = {Item(2, g.Write(164))};
        // This count is written in place of the real number of items, which is 1.
        p.itemCount = row.itemCount;
        SetOldPieces(f, {p});
        // What else the file would hold is emptied, so that the 40 claimed items cannot be filled
        // from other bytes.
        f.block = {};
        f.trailing.clear();
        COldRead r = ReadOld(f);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.read.Message(), row.message);
    }
}

// The limit is on the product: 200 sizes times 1,000 items would make 200,000 per-size cells,
// although neither number is large by itself. The refusal has to come before a piece reaches the
// style.
TEST(OldPieceTest, SizesTimesItemsAreChargedAgainstTheCellLimits) {
    // 200 sizes x 1,000 items: more cells a byte than any style holds.
    COldFile f = PieceFile(164);
    f.sizes.clear();
    for (int i = 0; i < 200; ++i) f.sizes.push_back({"S", i});
    // Measures hold one value per size, so with 200 sizes they are dropped instead of being
    // filled.
    f.measures.clear();
    COldPieceRecord p;
    p.itemCount = 1000;
    SetOldPieces(f, {p});
    // Twelve bytes for each claimed item, the length of an id, an aux and a kind. With them the
    // count is covered by data, and the refusal must come from the cell limit instead of the end
    // of the file.
    f.pieceBytes.resize(f.pieceBytes.size() + 1000 * 12, 0);
    COldRead r = ReadOld(f);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.read.messageId, 46102u) << r.read.Message();
    EXPECT_EQ(r.style->GetPieceCount(), 0);
}

// The two points move by 10 from size to size, while the fixed ends are (1, 2) and (3, 4), so the
// result shows which source was used. Only from 122 is the line bound to its points: in size 0 the
// first end is then at 100 - 10 = 90.
TEST(OldPieceTest, GrainLinesByVersionAndSize) {
    struct Row {
        int version;
        int bound;
        CPoint size0[2];  // ends in size 0
    } rows[] = {
        {120, 0, {{1, 2}, {3, 4}}},
        // Per-size ends read, but a dirty size is rebuilt from the fixed ends.
        {121, 0, {{1, 2}, {3, 4}}},
        {122, 1, {{90, 200}, {290, 400}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "v" << row.version);
        COldFile f = PieceFile(row.version, 2);
        f.elements = {FreePoint(row.version, 2, 100, 200, 10), FreePoint(row.version, 2, 300, 400, 10)};
        COldGrainLineBody g{1, 2, 3, 4, 0, 1};
        // These ends match neither the fixed ends nor the points, so a size that took them over
        // without being rebuilt would show up.
        g.perSize.assign(3, {{7, 7}, {8, 8}});
        COldPieceRecord p;
        p.items = {Item(2, g.Write(row.version)), Item(4, ReferenceDrillBody(0).Write(row.version))};
        SetOldPieces(f, {p});
        COldRead r = ReadOld(f);
        ASSERT_EQ(r.result, 1) << r.read.Message();
        auto* grain = ItemsOf<COldPieceGrainLine>(*r.style->GetFirstPiece(), 2)[0];
        EXPECT_EQ(grain->IsBound(), row.bound);
        CPoint a, b;
        grain->GetEnds(0, a, b);
        EXPECT_EQ(a, row.size0[0]);
        EXPECT_EQ(b, row.size0[1]);
        // The rest is about letting go of the points, which needs a line that is bound to begin
        // with.
        if (!row.bound) continue;
        grain->GetEnds(2, a, b);
        EXPECT_EQ(a, CPoint(110, 200));
        // Aimed at a graded size: unbound, the fixed ends the base-size places.
        grain->SetEndsAtSize(2, 0, 0, 5, 5);
        EXPECT_EQ(grain->IsBound(), 0);
        grain->GetBaseEnds(a, b);
        EXPECT_EQ(a, CPoint(100, 200));
        EXPECT_EQ(b, CPoint(300, 400));
        grain->GetEnds(2, a, b);
        EXPECT_EQ(b, CPoint(5, 5));
        // Size 1 is the base size, where the new place goes into the fixed ends themselves. This
        // step builds on the line having been unbound above.
        grain->SetEndsAtSize(1, 1, 1, 9, 9);
        grain->GetBaseEnds(a, b);
        EXPECT_EQ(b, CPoint(9, 9));
    }
}

// The first half covers what older drill records lack: the width is read from 111 and is 100
// before that, the angle is read from 112 and is 0 before that. The second half builds drills
// directly on a piece and compares their bounds and figures, which depend on the type.
TEST(OldPieceTest, DrillsByVersionBoundsAndFigures) {
    for (int v : {110, 111, 112}) {
        SCOPED_TRACE(v);
        COldFile f = PieceFile(v);
        f.elements = {FreePoint(v, 1, 100, 100)};
        COldDrillBody d;
        d.point = 0;
        d.type = 4;
        d.angle = 30;
        COldPieceRecord p;
        p.items = {Item(4, d.Write(v)), Item(4, ReferenceDrillBody(0).Write(v))};
        SetOldPieces(f, {p});
        COldRead r = ReadOld(f);
        ASSERT_EQ(r.result, 1) << r.read.Message();
        COldPoint* point = nullptr;
        COldDrillValues values;
        ItemsOf<COldPieceDrill>(*r.style->GetFirstPiece(), 4)[0]->GetParams(point, values);
        // The 300 is not set above: it is the width the fixture's record has by default.
        EXPECT_EQ(values.width, v >= 111 ? 300 : 100);
        EXPECT_EQ(values.angle, v >= 112 ? 30.0 : 0.0);
    }

    COldFile f = PieceFile(164);
    f.elements = {FreePoint(164, 1, 100, 100)};
    COldRead r = ReadOld(f);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    // This piece is made by hand on the style that was read, so no file record is needed for the
    // drills below.
    COldPiece piece(r.style.get());
    auto* point = OldPointAt(r.style.get(), 0);
    struct Row {
        COldDrillValues v;
        // Right and bottom lie one past the figure: radius 10 round (100, 100) gives 90 to 111.
        // Type 3 has arms that reach half a radius further, 15 units, which gives 85 to 116. Type
        // 5 has just the unit rectangle, and type 8 has bounds although it draws nothing.
        CRect bounds;
        const char* drawn;  // at 10 units a pixel: at (10, 10), the radius raised to 3
    } rows[] = {
        // The circle, the cross inside it and the four arms beyond it.
        {{3, 0, 0, 0, 0, 10}, {85, 85, 116, 116},
         "Arc 7,7,14,14 14,10 14,10\nMoveTo 8,10\nLineTo 12,10\nMoveTo 10,9\nLineTo 10,7\nMoveTo 10,11\n"
         "LineTo 10,13\nMoveTo 5,10\nLineTo 7,10\nMoveTo 14,10\nLineTo 16,10\nMoveTo 10,5\nLineTo 10,7\n"
         "MoveTo 10,14\nLineTo 10,16\n"},
        {{5, 0, 0, 0, 0, 10}, {0, 0, 1, 1}, ""},
        {{8, 0, 0, 0, 0, 10}, {90, 90, 111, 111}, ""},
        {{0, 0, 0, 0, 0, 10}, {90, 90, 111, 111}, "Arc 7,7,14,14 14,10 14,10\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.v.type);
        COldPieceDrill drill(&piece, point, row.v);
        EXPECT_EQ(drill.GetBounds(1), row.bounds);
        CRecordingDC dc;
        // At 10 units a pixel the point (100, 100) lands on (10, 10) and the radius of 10 units
        // shrinks to one pixel. Raised to 3, it gives the arc's box from 7 to 14, again one past
        // the end.
        drill.Draw(1, &dc, CViewTransform(10.0, CPoint(0, 0)));
        EXPECT_EQ(dc.DumpDrawing(), row.drawn);
        if (row.v.type == 0) {
            // A radius of one pixel is drawn with three.
            ASSERT_EQ(dc.GetCalls()[0].points.size(), 4u);
            EXPECT_EQ(dc.GetCalls()[0].points[0], CPoint(7, 7));
            CRecordingPlotJob job;
            drill.Plot(1, &job, CViewTransform(10.0, CPoint(0, 0)));
            // Plotting raises the small radius in the same way as drawing, here to a circle of 3
            // round (10, 10).
            EXPECT_EQ(job.m_calls, std::vector<std::string>({"Circle 10 10 3"}));
        }
    }
    // Type 4, attribute 1 = 2, attribute 2 = 5, flag 1: bits 10, 13, 16, 18, 20.
    COldPieceDrill packed(&piece, point, {4, 2, 5, 1, 0, 10});
    // The 5 is 4 + 1 and gives two bits; the type 4, the attribute 2 and the flag give one each.
    // That makes five separate bits, so fields that overlapped would change the word.
    EXPECT_EQ(packed.PackedWord(), (1 << 10) | (1 << 13) | (1 << 16) | (1 << 18) | (1 << 20));
    CVertexList out;
    int type = 0;
    packed.GetOutline(1, 0.0, type, out);
    EXPECT_EQ(type, 2);
    ASSERT_EQ(out.GetCount(), 3);
    // The outline's first vertex carries the id of the drill's point, which ties the figure back
    // to its element.
    EXPECT_EQ(out.GetHead().reserved, point->GetId());
}

// The three marks cover a graded point, no point at all (index -1) and a point that is the same in
// every size. The reference drill stands on element 1 at (5, 5), so its bounds cannot be mistaken
// for those of the marks.
TEST(OldPieceTest, PointMarksShowTheirPoint) {
    COldFile f = PieceFile(164, 2);
    f.elements = {FreePoint(164, 2, 100, 200, 10), FreePoint(164, 2, 5, 5)};
    COldPieceRecord p;
    auto mark = [](int color, int index) {
        COldBytes b;
        b.U16(color).I32(index);
        return Item(128, b.bytes);
    };
    p.items = {mark(7, 0), mark(3, -1), mark(4, 1), Item(4, ReferenceDrillBody(1).Write(164))};
    SetOldPieces(f, {p});
    COldRead r = ReadOld(f);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    COldPiece* piece = r.style->GetFirstPiece();
    const auto marks = ItemsOf<COldPiecePointMark>(*piece, 128);
    ASSERT_EQ(marks.size(), 3u);
    COldPoint* point = nullptr;
    marks[1]->GetPoint(point);
    EXPECT_EQ(point, nullptr);
    // The list starts with an element in it, so the check shows that GetElements empties what it
    // is given even when the mark has no point.
    std::vector<COldElement*> refs{r.style->GetElementAt(0)};
    marks[1]->GetElements(refs);
    EXPECT_TRUE(refs.empty());
    EXPECT_EQ(marks[0]->GetColor(), 7);
    EXPECT_EQ(marks[0]->GetBounds(1), CRect(100, 200, 101, 201));
    // The mark follows its point into size 2: x is 100 + 10 = 110, and the rectangle is one unit
    // wide and high.
    EXPECT_EQ(marks[0]->GetBounds(2), CRect(110, 200, 111, 201));
    CVertexList out;
    int type = 0;
    marks[0]->GetOutline(2, 0.0, type, out);
    EXPECT_EQ(type, 9);
    ASSERT_EQ(out.GetCount(), 2);
    // A single place is given as an outline of two equal vertices.
    EXPECT_EQ(out.GetHead(), out.GetTail());
    EXPECT_EQ(out.GetHead().Point(), CPoint(110, 200));
    COldPieceItem* found = nullptr;
    EXPECT_EQ(piece->FindPointMark(r.style->GetElementAt(1), found), 1);
    EXPECT_EQ(found, marks[2]);
    // Marks stay out of the piece's bounds: only the reference drill counts.
    EXPECT_EQ(piece->GetBounds(1), CRect(-45, -45, 56, 56));

    // A copy refers to the element at the same index of its own style.
    COldRead other = ReadOld(f);
    COldPiece copy(other.style.get());
    copy.CopyFrom(*piece);
    ASSERT_EQ(ItemsOf<COldPiecePointMark>(copy, 128).size(), 3u);
    ItemsOf<COldPiecePointMark>(copy, 128)[0]->GetPoint(point);
    EXPECT_EQ(point, other.style->GetElementAt(0));
}

// The box depends on the font's metrics, so width and height are measured once on the first text
// and the other expectations are built from them. The escapement counts tenths of a degree: 900 is
// a quarter turn.
TEST(OldPieceTest, TextsMeasureTheirBoxAndPlotLineByLine) {
    COldFile f = PieceFile(164);
    f.elements = {FreePoint(164, 1, 0, 0)};
    COldPieceRecord p;
    p.items = {Item(8, TextBody(1000, 2000, "FRONT", 0)), Item(8, TextBody(1000, 2000, "FRONT", 900)),
               Item(8, TextBody(1000, 2000, "FRONT\r\nCUT 2", 0)),
               Item(8, TextBody(0, 0, "X", 0, std::string(40, 'F'))), Item(4, ReferenceDrillBody(0).Write(164))};
    SetOldPieces(f, {p});
    COldRead r = ReadOld(f);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    const COldPiece* piece = r.style->GetFirstPiece();
    const auto texts = ItemsOf<COldPieceText>(*piece, 8);
    ASSERT_EQ(texts.size(), 4u);
    CPoint w, h, o;
    texts[0]->GetCorners(w, h, o);
    const int width = w.x - 1000, height = h.y - 2000;
    // A box without extent would let the comparisons below pass without proving anything.
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    EXPECT_EQ(w, CPoint(1000 + width, 2000));
    EXPECT_EQ(o, CPoint(1000 + width, 2000 + height));
    // Turned by 90 degrees the box stands up from the position.
    texts[1]->GetCorners(w, h, o);
    // The quarter turn takes the width (width, 0) to (0, -width) and the height (0, height) to
    // (height, 0), with y growing downwards. The last corner is the position plus both.
    EXPECT_EQ(w, CPoint(1000, 2000 - width));
    EXPECT_EQ(h, CPoint(1000 + height, 2000));
    EXPECT_EQ(o, CPoint(1000 + height, 2000 - width));
    CPoint w2, h2, o2;
    texts[2]->GetCorners(w2, h2, o2);
    // The line break makes two lines, so the box is twice as high as that of the single line.
    EXPECT_EQ(h2.y - 2000, 2 * height);
    // The same in every size; a hit on the edge, none just outside (the
    // outline counts 3 units wide).
    EXPECT_EQ(texts[0]->GetBounds(0), texts[0]->GetBounds(2));
    EXPECT_EQ(texts[0]->GetBounds(0), CRect(1000, 2000, 1000 + width, 2000 + height));
    // Starting from 1 shows that the hit really writes its distance of 0.
    double d = 1.0;
    EXPECT_EQ(texts[0]->HitTest(CPoint(1000 + width, 2000 + height / 2), 0.0, &d), 1);
    EXPECT_EQ(d, 0.0);
    // This place is 4 units right of the edge, one more than the 3 that count, and it misses even
    // with 1000 as the second argument.
    EXPECT_EQ(texts[0]->HitTest(CPoint(1004 + width, 2000 + height / 2), 1000.0, &d), 0);
    // A long face name is cut to the field's 31 bytes.
    CPoint at;
    std::string text;
    LOGFONT font;
    texts[3]->GetParams(at, text, font);
    // LOGFONT's face name holds 32 characters with the closing zero, which leaves 31 of the 40
    // bytes in the record.
    EXPECT_EQ(font.FaceName(), std::string(31, 'F'));
    // Texts stay out of the piece's bounds.
    EXPECT_EQ(piece->GetBounds(1), CRect(-50, -50, 51, 51));

    CRecordingPlotJob job;
    texts[2]->Plot(1, &job, CViewTransform(10.0, CPoint(0, 0)));
    std::vector<std::string> outs;
    // Other calls that the job records are passed over; what counts is one TextOut for each of the
    // two lines. The first starts at the text's position (1000, 2000) divided by 10.
    for (const std::string& call : job.m_calls)
        if (call.rfind("TextOut", 0) == 0) outs.push_back(call);
    ASSERT_EQ(outs.size(), 2u);
    EXPECT_EQ(outs[0].rfind("TextOut 100 200", 0), 0u) << outs[0];
    CRecordingDC dc;
    texts[0]->Draw(1, &dc, CViewTransform());
    // A text's Draw leaves the device context untouched, in contrast to Plot above.
    EXPECT_TRUE(dc.GetCalls().empty());
}

// Puts the tags of an outline in list order, so that a whole run can be compared in one
// expectation.
std::vector<int> Tags(const CVertexList& list) {
    std::vector<int> tags;
    for (const COutlineVertex& v : list) tags.push_back(v.tag);
    return tags;
}

TEST(OldPieceTest, AssistantLinesAndCurves) {
    COldFile f = PieceFile(164);
    // 0-3 a square's corners, 4 a point off everything; 5 a polyline through
    // 0-3, 6 a polygon through 0-3.
    f.elements = {FreePoint(164, 1, 0, 0),    FreePoint(164, 1, 1000, 0), FreePoint(164, 1, 1000, 1000),
                  FreePoint(164, 1, 0, 1000), FreePoint(164, 1, 5000, 5000), CurveOf(5, {0, 1, 2, 3}, 0, 3),
                  CurveOf(6, {0, 1, 2, 3}, 0, 0)};
    COldPieceRecord p;
    // The four curves are, in order: the polyline from its first to its last point, the polyline
    // with both ends on the far point 4, the polygon from point 0 back to itself, and one whose
    // curve reference names point 4.
    p.items = {Item(256, AssistBody(12, 2, {0, 2})),       Item(512, AssistBody(3, 1, {5, 0, 3})),
               Item(512, AssistBody(3, 1, {5, 4, 4})),     Item(512, AssistBody(3, 1, {6, 0, 0})),
               Item(512, AssistBody(3, 1, {4, 0, 3})),     Item(4, ReferenceDrillBody(4).Write(164))};
    SetOldPieces(f, {p});
    COldRead r = ReadOld(f);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    COldPiece* piece = r.style->GetFirstPiece();
    auto* line = ItemsOf<COldPieceAssistLine>(*piece, 256)[0];
    const auto curves = ItemsOf<COldPieceAssistCurve>(*piece, 512);
    ASSERT_EQ(curves.size(), 4u);
    EXPECT_EQ(line->GetColor(), 12);
    EXPECT_EQ(line->GetPenStyle(), 2);
    // A line's rectangle ends on its points, while a curve's, further down, ends one past them at
    // 1001.
    EXPECT_EQ(line->GetBounds(1), CRect(0, 0, 1000, 1000));
    CVertexList out;
    int type = 0;
    line->GetOutline(1, 0.0, type, out);
    EXPECT_EQ(type, 9);
    ASSERT_EQ(out.GetCount(), 2);
    EXPECT_EQ(out.GetTail().reserved, r.style->GetElementAt(2)->GetId());

    // The polyline's whole run: tags 0 2 2 0, the exact ends' point ids at
    // the base size only.
    CPointList part;
    curves[0]->GetPolyline(1, part);
    ASSERT_EQ(part.GetCount(), 4);
    curves[0]->GetOutline(1, 0.0, type, out);
    EXPECT_EQ(type, 9);
    EXPECT_EQ(Tags(out), std::vector<int>({0, 2, 2, 0}));
    EXPECT_EQ(out.GetHead().reserved, r.style->GetElementAt(0)->GetId());
    curves[0]->GetOutline(0, 0.0, type, out);
    // In a size other than the base the ends carry 0 instead of a point's id.
    EXPECT_EQ(out.GetHead().reserved, 0);
    EXPECT_EQ(curves[0]->GetBounds(1), CRect(0, 0, 1001, 1001));
    // Points off an open curve: exactly the straight segment between them.
    part.RemoveAll();
    curves[1]->GetPolyline(1, part);
    EXPECT_EQ(part.GetCount(), 2);
    EXPECT_EQ(part.GetHead(), CPoint(5000, 5000));
    // The polygon from its point round to itself: type 8, the closing point once.
    curves[2]->GetOutline(1, 0.0, type, out);
    EXPECT_EQ(type, 8);
    EXPECT_EQ(Tags(out), std::vector<int>({0, 2, 2, 0}));
    EXPECT_NE(out.GetHead().Point(), out.GetTail().Point());
    // A curve reference naming a point: none, and nothing computed or hit.
    COldCurve* on = nullptr;
    COldPoint* a = nullptr;
    COldPoint* b = nullptr;
    curves[3]->GetRefs(on, a, b);
    EXPECT_EQ(on, nullptr);
    part.RemoveAll();
    curves[3]->GetPolyline(1, part);
    EXPECT_TRUE(part.IsEmpty());
    EXPECT_EQ(curves[3]->GetBounds(1), CRect());
    // The place asked for is that of the first point the item refers to, and still there is no hit
    // without a curve.
    EXPECT_EQ(curves[3]->HitTest(CPoint(0, 0), 100.0, nullptr), 0);

    COldPieceItem* found = nullptr;
    // The line is stored from element 0 to 2 and asked for from 2 to 0: for a line the order of
    // the ends does not matter. The same holds for the open curve below, stored from 0 to 3 and
    // asked for from 3 to 0.
    EXPECT_EQ(piece->FindAssistLine(r.style->GetElementAt(2), r.style->GetElementAt(0), found), 1);
    EXPECT_EQ(found, line);
    EXPECT_EQ(piece->FindAssistCurve(r.style->GetElementAt(5), r.style->GetElementAt(3), r.style->GetElementAt(0),
                                     found), 1);
    EXPECT_EQ(found, curves[0]);
    // On a closed curve only the stored order matches.
    EXPECT_EQ(piece->FindAssistCurve(r.style->GetElementAt(6), r.style->GetElementAt(0), r.style->GetElementAt(0),
                                     found), 1);
    EXPECT_EQ(piece->FindAssistCurve(r.style->GetElementAt(6), r.style->GetElementAt(0), r.style->GetElementAt(3),
                                     found), 0);
    // Assistant items stay out of the piece's bounds.
    EXPECT_EQ(piece->GetBounds(1), CRect(4950, 4950, 5051, 5051));

    // Drawn with their own pen; only DrawRotated clears a curve's flags.
    CRecordingDC dc;
    curves[0]->Draw(1, &dc, CViewTransform(10.0, CPoint(0, 0)));
    // The flag must still be set after plain drawing, even though the curve has been worked out
    // several times by now.
    EXPECT_EQ(curves[0]->IsDirty(1), 1);
    curves[0]->DrawRotated(1, &dc, CViewTransform(10.0, CPoint(0, 0)));
    EXPECT_EQ(curves[0]->IsDirty(1), 0);
    std::size_t polylines = 0;
    for (const SDCCall& call : dc.GetCalls())
        if (call.kind == SDCCall::EKind::Polyline) {
            ++polylines;
            EXPECT_EQ(call.points.size(), 4u);
        }
    // One polyline from each of the two ways of drawing, both recorded on the same context.
    EXPECT_EQ(polylines, 2u);
    // The style gets the new size first, then the slots for it are inserted. Every slot of the
    // curve is dirty afterwards, even the one whose flag DrawRotated had just cleared; a grain
    // line keeps its clean sizes in the same case.
    r.style->AddSize(1, "X", 0, r.style->GetBaseSizeIndex());
    r.style->InsertSizeData(1);
    EXPECT_EQ(curves[0]->GetSizeSlots(), 4);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(curves[0]->IsDirty(s), 1) << s;
}

// A buttonhole's record: anchor index, its parameters, the angle.
// An assistant line or curve whose point cannot be worked out is still drawn,
// bounded and hit: through the place the point reports.
TEST(OldPieceTest, AssistantLinesRunThroughAPlaceThatFailed) {
    COldFile f = PieceFile(164);
    // Element 1 is a ratio point that names itself as its first point and so cannot be worked out.
    // The assistant line ends on it and the assistant curve starts from it.
    f.elements = {FreePoint(164, 1, 0, 0), FailingPoint(1, 2), FreePoint(164, 1, 1000, 1000),
                  FreePoint(164, 1, 0, 1000), CurveOf(5, {0, 2, 3}, 0, 3)};
    COldPieceRecord p;
    p.items = {Item(256, AssistBody(12, 0, {0, 1})), Item(512, AssistBody(3, 0, {4, 1, 3})),
               Item(4, ReferenceDrillBody(0).Write(164))};
    SetOldPieces(f, {p});
    COldRead r = ReadOld(f);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    COldPiece* piece = r.style->GetFirstPiece();
    auto* line = ItemsOf<COldPieceAssistLine>(*piece, 256).at(0);
    // The line's bounds ask the point first: the asking that fails.
    const CRect bounds = line->GetBounds(1);
    const CPoint reported = ReportedPlace(OldPointAt(r.style.get(), 1), 1);
    // The rectangle spans the origin and the reported place. Taking the smaller and larger
    // coordinate keeps the expectation right whichever side of the origin that place is on.
    EXPECT_EQ(bounds, CRect(std::min(0, reported.x), std::min(0, reported.y), std::max(0, reported.x),
                            std::max(0, reported.y)));
    CRecordingDC dc;
    // Marking every size dirty makes the drawing ask the point afresh, so that it meets the
    // failure itself instead of finding the result of the earlier asking. The same is done before
    // the curve below.
    OldPointAt(r.style.get(), 1)->MarkDirty(-1);
    // At a scale of 1 the pixels equal the units, so the reported place can be looked for in the
    // dump as it is.
    line->Draw(1, &dc, CViewTransform(1.0, CPoint()));
    EXPECT_NE(dc.DumpDrawing().find("LineTo " + std::to_string(reported.x) + "," + std::to_string(reported.y)),
              std::string::npos)
        << dc.DumpDrawing();
    // The curve's part from the failing point to its last point: the place
    // reported, then the curve's run to its end.
    auto* curve = ItemsOf<COldPieceAssistCurve>(*piece, 512).at(0);
    CPointList part;
    OldPointAt(r.style.get(), 1)->MarkDirty(-1);
    curve->GetPolyline(1, part);
    ASSERT_FALSE(part.IsEmpty());
    EXPECT_EQ(part.GetTail(), CPoint(0, 1000));
}

TEST(OldPieceTest, ButtonHolesReadTheirRecordBySubKind) {
    struct Row {
        int subKind;
        std::vector<int> params;
        // Four bytes for the anchor, four for each parameter and eight for the angle: three
        // parameters give 4 + 12 + 8 = 24, five give 32.
        std::size_t bytes;
    } rows[] = {
        {1, {300, 60, 20}, 24},          {2, {20, 60, 400}, 24},   {4, {20, 60, 400, 100, 40}, 32},
        {8, {20, 60, 400, 80, 50}, 32},  {16, {20, 60, 400, 40, 30}, 32}, {32, {20, 60, 500, 40}, 28},
        {64, {300, 20}, 20},             {128, {300, 60, 20}, 24}, {256, {30, 60}, 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.subKind);
        COldFile f = PieceFile(164);
        f.elements = {FreePoint(164, 1, 500, 600)};
        const std::vector<BYTE> body = ButtonHoleBody(0, row.params, 90.0);
        EXPECT_EQ(body.size(), row.bytes);
        COldPieceRecord p;
        // The drill after it reads right only when the record's length is.
        p.items = {Item(1024, body, 5, row.subKind), Item(4, ReferenceDrillBody(0).Write(164), 6)};
        SetOldPieces(f, {p});
        COldRead r = ReadOld(f);
        ASSERT_EQ(r.result, 1) << r.read.Message();
        const COldPiece* piece = r.style->GetFirstPiece();
        ASSERT_EQ(piece->GetItemCount(), 2);
        const auto holes = ItemsOf<COldPieceButtonHole>(*piece, 1024);
        ASSERT_EQ(holes.size(), 1u);
        EXPECT_EQ(holes[0]->GetSubKind(), row.subKind);
        COldPoint* anchor = nullptr;
        std::vector<int> params;
        double angle = 0.0;
        holes[0]->GetParams(anchor, params, angle);
        EXPECT_EQ(anchor, r.style->GetElementAt(0));
        EXPECT_EQ(params, row.params);
        EXPECT_EQ(angle, 90.0);
        EXPECT_EQ(ItemsOf<COldPieceDrill>(*piece, 4)[0]->GetType(), 8);
        CMemFile file;
        {
            // The archive must be gone before the file's data is compared, because it may hold
            // bytes back until it is closed; hence the inner block.
            CArchive ar(&file, CArchive::store);
            holes[0]->Store(ar);
        }
        COldBytes expected;
        // An item by itself stores its kind, sub-kind and body. Its id and aux are not part of
        // this: in the piece's record they stand ahead of the kind.
        expected.I32(1024).I32(row.subKind).Raw(body);
        EXPECT_EQ(file.GetData(), expected.bytes);
        // Its shape counts in the piece's bounds.
        const CRect hole = holes[0]->GetBounds(1);
        EXPECT_FALSE(hole.IsRectEmpty());
        CRect both;
        both.UnionRect(hole, ItemsOf<COldPieceDrill>(*piece, 4)[0]->GetBounds(1));
        // The piece's rectangle must be exactly the union of its two items, so a buttonhole that
        // was left out or counted too large would fail here.
        EXPECT_EQ(r.style->GetFirstPiece()->GetBounds(1), both);
    }
}

// The expected bytes are put together by the fixture's own writer, not by the classes under test,
// so a mistake shared by reading and storing would still be seen.
TEST(OldPieceTest, StoreEqualsTheHandWrittenRecord) {
    COldFile f = PieceFile(164);
    f.elements = {FreePoint(164, 1, 100, 200), FreePoint(164, 1, 300, 400)};
    COldPieceRecord p;
    p.countText = "2@3";
    p.materials = "Shell@Lining";
    p.anchor = 1;
    COldGrainLineBody g{1, 2, 3, 4};
    g.perSize.assign(3, {{1, 2}, {3, 4}});
    COldDrillBody d;
    d.point = 0;
    d.angle = 12.5;
    p.items = {Item(2, g.Write(164), 21), Item(4, d.Write(164), 22), Item(4, ReferenceDrillBody(1).Write(164), 23)};
    // An aux other than 0 on one item shows that the value is kept through reading and storing.
    p.items[1].aux = 9;
    SetOldPieces(f, {p});
    // Store writes the newest layout: the same head, then each item as id,
    // aux, kind and body.
    COldBytes expected;
    COldPieceRecord head = p;
    head.items.clear();
    // With the items taken out, the count has to be given by hand, or the head would not announce
    // the three items appended after it.
    head.itemCount = 3;
    head.Write(expected, 164);
    for (const COldItemRecord& item : p.items) expected.I32(item.id).I32(item.aux).I32(item.kind).Raw(item.body);

    COldRead r = ReadOld(f);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        r.style->GetFirstPiece()->Store(ar);
    }
    EXPECT_EQ(file.GetData(), expected.bytes);

    // A copy into another style of the same elements reads back the same.
    COldRead other = ReadOld(f);
    COldPiece copy(other.style.get());
    copy.CopyFrom(*r.style->GetFirstPiece());
    // The anchor too is found by index in the style that the copy belongs to.
    EXPECT_EQ(copy.GetAnchorElement(), other.style->GetElementAt(1));
    CMemFile copied;
    {
        CArchive ar(&copied, CArchive::store);
        copy.Store(ar);
    }
    // Equal bytes mean that the copy keeps the item ids and aux values as well, and that its
    // references still give the same indices.
    EXPECT_EQ(copied.GetData(), expected.bytes);
}

TEST(OldPieceTest, FormatsLabels) {
    COldFile f = PieceFile(164);
    COldRead r = ReadOld(f);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    COldPiece piece(r.style.get());
    piece.SetText1("Front");
    piece.SetText2("Body");
    // The label's date comes from this replaceable source, so the expected text does not depend on
    // the day of the run. Month and day appear without leading zeros.
    COldPiece::SetDateSource([](int& y, int& m, int& d) { y = 2024, m = 3, d = 7; });
    // Codes that are not known, and a lone "&" at the end, stay in the text as they are. Materials
    // and counts are split at "@" and paired in order: "Shell@Lining" with "2@3" gives "Shell X
    // 2,Lining X 3 ", and "&N" then adds nothing. A material without a count, like C with "1@2",
    // keeps its "X" with nothing after it.
    struct Row {
        const char* materials;
        const char* counts;
        const char* pattern;
        const char* expected;
    } rows[] = {
        {"", "1", "&P-&s", "Front-M"},
        {"", "1", "&x", "&x"},
        {"", "1", "A&", "A&"},
        {"", "1", "plain", "plain"},
        {"", "1", "&D|&r", "2024-3-7 |"},
        {"Shell", "2", "&M&N", "Shell X 2"},
        {"Shell@Lining", "2@3", "&M;&N", "Shell X 2,Lining X 3 ;"},
        {"A@B@C", "1@2", "&M", "A X 1,B X 2,C X  "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pattern);
        // The piece is used again for each row, so both texts are set every time, or a row would
        // see those of the one before.
        piece.SetMaterials(row.materials);
        piece.SetCountText(row.counts);
        EXPECT_EQ(piece.FormatLabel(1, row.pattern), row.expected);
    }
    // The source is shared by all pieces, not held by this one, so it has to be put back for the
    // tests that run later.
    COldPiece::SetDateSource({});
}

// The reference drill at the origin gives -50 to 51, the other drill round (100, 100) gives 90 to
// 111. In size 2 its point is 10 further right, which moves the right side to 121 and leaves the
// bottom alone.
TEST(OldPieceTest, SizesBoundsAndDirtyFlags) {
    COldFile f = PieceFile(164, 2);
    f.elements = {FreePoint(164, 2, 100, 100, 10), FreePoint(164, 2, 0, 0), FreePoint(164, 2, 0, 500)};
    COldPieceRecord p;
    COldGrainLineBody g{0, 0, 10, 0, 1, 2};
    g.perSize.assign(3, {{0, 0}, {10, 0}});
    COldDrillBody d;
    d.point = 0;
    d.radius = 10;
    p.items = {Item(2, g.Write(164)), Item(4, d.Write(164)), Item(4, ReferenceDrillBody(1).Write(164))};
    SetOldPieces(f, {p});
    COldRead r = ReadOld(f);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    COldPiece* piece = r.style->GetFirstPiece();
    // Grain lines stay out of the bounds; the reference drill counts; the
    // drill follows its point into size 2.
    EXPECT_EQ(piece->GetBounds(1), CRect(-50, -50, 111, 111));
    EXPECT_EQ(piece->GetBounds(2), CRect(-50, -50, 121, 111));

    auto* grain = ItemsOf<COldPieceGrainLine>(*piece, 2)[0];
    CPoint a, b;
    // Asking for the ends works a size out and clears its flag, so after this loop no size is
    // dirty; -1 asks about all sizes at once.
    for (int s = 0; s < 3; ++s) grain->GetEnds(s, a, b);
    EXPECT_EQ(grain->IsDirty(-1), 0);
    EXPECT_EQ(grain->GetBounds(1), CRect(0, 0, 1, 501));
    // The new size goes in at index 1 and the old sizes 1 and 2 move up to 2 and 3. Only the new
    // slot is dirty: the flags must move along with their sizes.
    r.style->AddSize(1, "X", 0, r.style->GetBaseSizeIndex());
    r.style->InsertSizeData(1);
    ASSERT_EQ(grain->GetSizeSlots(), 4);
    EXPECT_EQ(grain->IsDirty(0), 0);
    EXPECT_EQ(grain->IsDirty(1), 1);
    EXPECT_EQ(grain->IsDirty(2), 0);
    // Removing size 0 shifts the slots down again, so the dirty one is now at 0. Unlike adding,
    // this takes a single call for the style and its items.
    r.style->RemoveSize(0);
    ASSERT_EQ(grain->GetSizeSlots(), 3);
    EXPECT_EQ(grain->IsDirty(0), 1);
    EXPECT_EQ(grain->IsDirty(1), 0);
    EXPECT_EQ(piece->IsDirty(0), 1);
    // Asking for the dirty size works it out from the bound points, of which the second lies at
    // (0, 500).
    grain->GetEnds(0, a, b);
    EXPECT_EQ(b, CPoint(0, 500));

    // The item base: bounds (0, 0, 1, 1); no sizes, nothing dirty.
    COldStyle empty("", "", "", "", "", OldTestFont(), 162, 1, 100);
    COldPiece bare(&empty);
    COldPieceItem item(&bare, COldPieceItem::kNotch);
    EXPECT_EQ(item.GetBounds(0), CRect(0, 0, 1, 1));
    EXPECT_EQ(item.IsDirty(-1), 0);
    item.RecomputeSizes(-1);
    EXPECT_EQ(bare.GetBounds(0), CRect());
}

// The fuzz seeds of the piece records: a piece of every kind read here in
// five sizes (bound and fixed grain lines, every drill figure, point marks
// with and without a point, turned and empty texts, assistant lines and
// curves (open, closed, a wrong kind), buttonholes of every sub-kind, an
// anchor),
// an oldest-layout piece, and one refused by an item of an unknown kind.
// VL_WRITE_OLD_SEEDS=1 writes them again.
COldFile PieceSeed(int version, int refused) {
    COldFile f = PieceFile(version, 2);
    f.sizes.clear();
    for (int i = 0; i < 5; ++i) f.sizes.push_back({"S" + std::to_string(i), i});
    f.base = 2;
    // The measures need one value for each of the five sizes, or the file would not agree with its
    // own size list.
    for (COldMeasureRecord& m : f.measures) m.values.assign(5, 900);
    f.elements = {FreePoint(version, 2, 0, 0, 40, 5), FreePoint(version, 2, 0, 4000, 40, 5),
                  FreePoint(version, 2, 2000, 2000, 0, 5)};
    // CurveOf writes the 164 layout, so the older seeds go without curves. The element indices
    // further down therefore mean different things in different versions.
    if (version >= 164) f.elements.push_back(CurveOf(5, {0, 1, 2}, 0, 2));
    if (version >= 164) f.elements.push_back(CurveOf(6, {0, 1, 2}, 0, 0));
    COldPieceRecord p;
    p.anchor = 0;
    p.materials = "Shell@Lining";
    p.countText = "2@1";
    COldGrainLineBody bound{0, 0, 0, 4000, 0, 1};
    bound.perSize.assign(5, {{0, 0}, {0, 4000}});
    COldGrainLineBody fixed{100, 100, 100, 900, -1, -1};
    // References of -1 leave this line on its own ends, while it carries the same per-size ends as
    // the bound one.
    fixed.perSize = bound.perSize;
    p.items = {Item(2, bound.Write(version), 3), Item(2, fixed.Write(version), 4)};
    // The outline, second in the list: lines round the three points (and a
    // polyline part from 164), marks of every corner rule.
    const int lines = static_cast<int>(f.elements.size());
    for (const auto& [a, b] : {std::pair(0, 1), std::pair(1, 2), std::pair(2, 0)})
        f.elements.push_back(LineOf(version, a, b));
    COldBorderBody border;
    border.segments = {{lines, 0, 1}, {lines + 1, 1, 2}, {lines + 2, 2, 0}};
    if (version >= 164) border.segments.push_back({3, 0, 2});
    border.marks = {{0, 10, 20, 10, 30}, {1, -5, 5, 8, 0}, {2, 0, 7, 9, 0}};
    p.items.insert(p.items.begin() + 1, Item(1, border.Write(version), 5));
    // None of these drills is of type 8, so the reader has to add the reference drill and its
    // point to this piece.
    for (int type = 0; type <= 5; ++type) {
        COldDrillBody d;
        d.point = type % 3;
        d.type = type;
        d.radius = 30 + 10 * type;
        d.angle = 15.0 * type;
        p.items.push_back(Item(4, d.Write(version), 10 + type));
    }
    // Index 2 is a point and -1 is none. Index 7 is a wrong reference: at 164 it names the last
    // border line, while in the older versions, with six elements, it lies past the end.
    for (int index : {2, -1, 7}) {
        COldBytes mark;
        mark.U16(5).I32(index);
        p.items.push_back(Item(128, mark.bytes, 30));
    }
    p.items.push_back(Item(8, TextBody(500, 500, "FRONT\r\n&P", 450), 31));
    p.items.push_back(Item(256, AssistBody(3, 2, {0, 2}), 33));
    // There is no element 9 in any version of the seed (at most eight, 0 to 7), so this line has
    // one end without a point.
    p.items.push_back(Item(256, AssistBody(3, 2, {0, 9}), 34));
    if (version >= 164)
        for (const std::vector<int>& refs : std::vector<std::vector<int>>{{3, 0, 2}, {3, 2, 0}, {4, 0, 0}, {4, 1, 2}, {0, 0, 1}})
            p.items.push_back(Item(512, AssistBody(4, 1, refs), 35));
    p.items.push_back(Item(8, TextBody(0, 0, "", 0), 32));
    for (int sub = 1; sub <= 256; sub *= 2) {
        // The number of parameters is asked from the class that reads them, because the body's
        // length depends on the sub-kind and a wrong length would shift every item after it.
        std::vector<int> params(static_cast<std::size_t>(COldPieceButtonHole::ParamCount(sub)), 40);
        p.items.push_back(Item(1024, ButtonHoleBody(sub % 3, params, 30.0), 50, sub));
    }
    // The unknown kind comes last, so the refusal happens when the other items of this piece have
    // already been read.
    if (refused) p.items.push_back(Item(4096, std::vector<BYTE>(16, 0), 99));
    COldPieceRecord plain;
    plain.items.clear();
    // The second piece has no items, which gives the seeds a piece on default values as well.
    SetOldPieces(f, {p, plain});
    return f;
}

// The bytes are built anew on each run and compared with the stored seeds, so a change in the
// fixture's record writers fails here until the seeds are written again.
TEST(OldPieceTest, FuzzSeedsAreCurrent) {
    struct Seed {
        const char* name;
        int version;
        int refused;
    } seeds[] = {{"pieces-164", 164, 0}, {"pieces-149", 149, 0}, {"pieces-121", 121, 0}, {"pieces-refused-164", 164, 1}};
    for (const Seed& seed : seeds) {
        SCOPED_TRACE(seed.name);
        const std::vector<BYTE> bytes = PieceSeed(seed.version, seed.refused).Write();
        COldRead r = ReadOldBytes(bytes);
        // The refused seed must fail to read, or it would no longer cover the refusal it is kept
        // for.
        EXPECT_EQ(r.result, seed.refused ? 0 : 1) << r.read.Message();
        if (!seed.refused) {
            EXPECT_EQ(r.style->GetPieceCount(), 2);
        }
        EXPECT_EQ(StoredOldSeed(VL_FUZZ_SEEDS, seed.name, bytes), bytes);
    }
}

// Every prefix of the pieces seed and every byte of it flipped: each
// read either succeeds, its items answering in every size, or is refused
// with a text; nothing is left in load-index mode.
TEST(OldPieceTest, EveryPrefixAndFlippedPieceByte) {
    const COldFile f = PieceSeed(164, 0);
    const std::vector<BYTE> bytes = f.Write();
    auto check = [](const std::vector<BYTE>& b, const char* how, std::size_t at) {
        SCOPED_TRACE(testing::Message() << how << " " << at);
        COldRead r = ReadOldBytes(b);
        // Checked before the result is looked at, so that it holds for refused files as well as
        // for those that were read.
        EXPECT_EQ(r.style->IsLoadIndexMode(), 0);
        if (r.result != 1) {
            EXPECT_TRUE(r.read.HasMessage());
            return;
        }
        const CViewTransform view(10.0, CPoint(0, 0));
        for (POSITION pos = r.style->GetFirstPiecePosition(); pos;) {
            COldPiece* piece = r.style->GetNextPiece(pos);
            for (int s = 0; s < r.style->GetSizeCount(); ++s) {
                // The results are not compared: for damaged input it is enough that bounds,
                // drawing and plotting come back in every size.
                piece->GetBounds(s);
                CRecordingDC dc;
                CRecordingPlotJob job;
                piece->Draw(s, &dc, view);
                piece->Plot(s, &job, view);
            }
        }
    };
    // Starts with the empty file and stops one byte short of the whole.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) check(std::vector<BYTE>(bytes.begin(), bytes.begin() + cut), "cut", cut);
    // From the version on: a first word naming no old file is the caller's to tell.
    for (std::size_t at = 4; at < bytes.size(); ++at) {
        std::vector<BYTE> b = bytes;
        // One bit changes at a time, on a fresh copy: the lowest at odd places and the highest at
        // even ones. A byte thus moves by 1 or by 128, which gives slightly wrong values as well
        // as wildly wrong ones.
        b[at] ^= static_cast<BYTE>(at % 2 ? 0x01 : 0x80);
        check(b, "flip", at);
    }
}

}  // namespace
