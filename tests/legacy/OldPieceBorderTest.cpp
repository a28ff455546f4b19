// The outline of old-format pieces: the border record and its marks by
// version, the joining of the segments into one anticlockwise outline, the
// per-size cache, the piece's questions about its outline, and the hand-back
// of hidden points when a piece or an item goes.
#include "OldPieceFixture.h"

#include "legacy/pieces/OldPieceBorder.h"
#include "legacy/pieces/OldPieceShapes.h"

#include "geometry/Distances.h"
#include "geometry/ViewTransform.h"
#include "platform/RecordingDC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

std::vector<CPoint> Places(const CPointList& list) { return ListToVector(list); }

// A file whose first elements are free points at the places, then the
// extra elements, and one piece whose first item is the border.
COldFile BorderFile(int v, const std::vector<CPoint>& places, const std::vector<COldElementRecord>& extra,
                    const COldBorderBody& border) {
    COldFile f = PieceFile(v);
    for (const CPoint& p : places) f.elements.push_back(FreePoint(v, 1, p.x, p.y));
    for (const COldElementRecord& e : extra) f.elements.push_back(e);
    COldPieceRecord p;
    p.items = {Item(1, border.Write(v), 3), Item(4, ReferenceDrillBody(0).Write(v), 4)};
    SetOldPieces(f, {p});
    return f;
}

COldPieceBorder* BorderOf(const COldRead& r) {
    return ItemsOf<COldPieceBorder>(*r.style->GetFirstPiece(), 1).at(0);
}

TEST(OldPieceBorderTest, JoinsTheSegmentsIntoOneAnticlockwiseOutline) {
    const CPoint a(0, 0), b(1000, 0), c(1000, 1000), d(0, 1000);
    // Elements 0-4 points, 5 on: lines by their two point indices.
    struct Row {
        const char* what;
        std::vector<CPoint> places;
        std::vector<std::pair<int, int>> lines;  // elements 5, 6, ...
        std::vector<std::array<int, 3>> segments;
        std::vector<CPoint> outline;
        int reversed;
    } rows[] = {
        {"triangle", {a, b, d}, {{0, 1}, {1, 2}, {2, 0}}, {{5, 0, 1}, {6, 1, 2}, {7, 2, 0}}, {a, b, d}, 0},
        {"clockwise triangle turned, its first point kept", {a, d, b}, {{0, 1}, {1, 2}, {2, 0}},
         {{5, 0, 1}, {6, 1, 2}, {7, 2, 0}}, {a, b, d}, 1},
        {"second segment given backwards", {a, b, d}, {{0, 1}, {1, 2}, {2, 0}}, {{5, 0, 1}, {6, 2, 1}, {7, 2, 0}},
         {a, b, d}, 0},
        {"second sharing only the first's start goes in front", {a, b, d}, {{0, 1}, {0, 2}, {1, 2}},
         {{5, 0, 1}, {6, 0, 2}, {7, 1, 2}}, {b, d, a}, 0},
        {"a later segment joins at its nearer end", {a, b, c, CPoint(0, 1000), CPoint(1000, 1005)},
         {{0, 1}, {1, 2}, {3, 4}, {3, 0}}, {{5, 0, 1}, {6, 1, 2}, {7, 3, 4}, {8, 3, 0}},
         {a, b, c, CPoint(1000, 1005), d}, 0},
        {"a tie keeps the segment's own order at the tail", {a, b, c, CPoint(900, 1100), CPoint(1100, 1100)},
         {{0, 1}, {1, 2}, {3, 4}}, {{5, 0, 1}, {6, 1, 2}, {7, 3, 4}}, {a, b, c, CPoint(900, 1100), CPoint(1100, 1100)},
         0},
        {"empty segments first and later are skipped", {a, b, d}, {{0, 1}, {1, 2}, {2, 0}},
         {{-1, 0, 1}, {5, 0, 1}, {6, 1, 2}, {5, -1, 1}, {7, 2, 0}}, {a, b, d}, 0},
        {"a segment naming a point as its element is empty", {a, b, d}, {{0, 1}, {1, 2}, {2, 0}},
         {{0, 0, 1}, {5, 0, 1}, {6, 1, 2}, {7, 2, 0}}, {a, b, d}, 0},
        {"ends naming lines are none: the segment is empty", {a, b, d}, {{0, 1}, {1, 2}, {2, 0}},
         {{5, 0, 1}, {6, 6, 2}, {6, 1, 2}, {7, 2, 7}, {7, 2, 0}}, {a, b, d}, 0},
        {"nothing resolves: no outline", {a, b}, {}, {{-1, 0, 1}, {7, 0, 1}}, {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<COldElementRecord> lines;
        for (const auto& [e1, e2] : row.lines) lines.push_back(LineOf(164, e1, e2));
        std::vector<CPoint> places = row.places;
        while (places.size() < 5) places.push_back(CPoint(5000, 5000));
        COldBorderBody body;
        body.segments = row.segments;
        COldRead r = ReadOld(BorderFile(164, places, lines, body));
        ASSERT_EQ(r.result, 1) << r.read.Message();
        COldPieceBorder* border = BorderOf(r);
        CPointList outline;
        for (int size = 0; size < 3; ++size) {
            border->GetPolyline(size, outline);
            EXPECT_EQ(Places(outline), row.outline) << size;
        }
        EXPECT_EQ(border->IsReversed(), row.reversed);
        CPointList fromPiece;
        r.style->GetFirstPiece()->GetBorderPolyline(1, fromPiece);
        EXPECT_EQ(Places(fromPiece), row.outline);
        EXPECT_EQ(border->GetBounds(1), row.outline.empty() ? CRect() : BoundingRectOfPoints(outline));
    }
}

// A closed curve is followed forwards past its first point; an open one
// through its points, ending exactly at the segment's points.
TEST(OldPieceBorderTest, SegmentsFollowCurves) {
    const CPoint a(0, 0), b(1000, 0), c(1000, 1000), d(0, 1000);
    // 0-3 the square's corners; 4 a polygon through 0-3; 5 a polyline 0-3;
    // 6 the line 3-0; 7 the line 2-0.
    const std::vector<COldElementRecord> extra = {CurveOf(6, {0, 1, 2, 3}, 0, 0), CurveOf(5, {0, 1, 2, 3}, 0, 3),
                                                  LineOf(164, 3, 0), LineOf(164, 2, 0)};
    struct Row {
        const char* what;
        std::vector<std::array<int, 3>> segments;
        std::vector<CPoint> outline;
    } rows[] = {
        {"polygon from 2 forwards round to 1, then the line", {{4, 2, 1}, {7, 1, 2}}, {c, d, a, b}},
        {"polyline from 0 to 3, closed by the line", {{5, 0, 3}, {6, 3, 0}}, {a, b, c, d}},
        {"polyline part 0 to 2, closed by the line", {{5, 0, 2}, {7, 2, 0}}, {a, b, c}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        COldBorderBody body;
        body.segments = row.segments;
        COldRead r = ReadOld(BorderFile(164, {a, b, c, d}, extra, body));
        ASSERT_EQ(r.result, 1) << r.read.Message();
        CPointList outline;
        BorderOf(r)->GetPolyline(1, outline);
        EXPECT_EQ(Places(outline), row.outline);
    }
}

// A corner whose place cannot be worked out (a damaged file's ratio point
// that measures from itself) still gives its stretches: they run through the
// place the point reports.
TEST(OldPieceBorderTest, StretchesRunThroughAPlaceThatFailed) {
    const CPoint a(100, 0), c(1000, 1000), d(0, 1000);
    COldFile f = PieceFile(164);
    f.elements = {FreePoint(164, 1, a.x, a.y), FailingPoint(1, 2), FreePoint(164, 1, c.x, c.y),
                  FreePoint(164, 1, d.x, d.y), LineOf(164, 0, 1), LineOf(164, 1, 2), LineOf(164, 2, 3),
                  LineOf(164, 3, 0)};
    COldBorderBody body;
    body.segments = {{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}};
    COldPieceRecord p;
    p.items = {Item(1, body.Write(164), 3), Item(4, ReferenceDrillBody(0).Write(164), 4)};
    SetOldPieces(f, {p});
    COldRead r = ReadOld(f);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    // The first stretch asks the corner first: the asking that fails.
    CPointList outline;
    BorderOf(r)->GetPolyline(1, outline);
    const CPoint b = ReportedPlace(OldPointAt(r.style.get(), 1), 1);
    EXPECT_EQ(Places(outline), (std::vector<CPoint>{a, b, c, d}));
}

TEST(OldPieceBorderTest, MarksByVersion) {
    struct Mark {
        int arriving, leaving, corner, length;
    };
    struct Row {
        int version;
        std::vector<COldBorderMark> stored;
        std::vector<Mark> read;
    } rows[] = {
        // One width a mark before 106: arriving is the leaving width before.
        {105, {{0, 0, 10, 1}, {1, 0, 20, 1}, {2, 0, 30, 1}}, {{30, 10, 1, 0}, {10, 20, 1, 0}, {20, 30, 1, 0}}},
        // A corner 8 before 106 takes the arriving width it has then: 0.
        {105, {{0, 0, 10, 8}, {1, 0, 20, 1}}, {{20, 10, 12, 0}, {10, 20, 1, 0}}},
        {106, {{0, 7, 10, 8}, {1, 3, 40, 9}}, {{7, 10, 12, 7}, {3, 40, 12, 40}}},
        // Corners 10 and 11 carry their length in any version, others from 117.
        {110, {{0, 1, 2, 10, 44}, {1, 3, 4, 5, 55}, {2, 5, 6, 11, 66}}, {{1, 2, 10, 44}, {3, 4, 5, 0}, {5, 6, 11, 66}}},
        {117, {{0, 1, 2, 5, 55}, {1, 3, 4, 1, 0}}, {{1, 2, 5, 55}, {3, 4, 1, 0}}},
        // A mark's point naming a line is none; the values still read.
        {164, {{3, 1, 2, 1, 0}, {1, 3, 4, 1, 0}}, {{1, 2, 1, 0}, {3, 4, 1, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "v" << row.version << " " << row.stored.size());
        const std::vector<COldElementRecord> lines = {LineOf(row.version, 0, 1), LineOf(row.version, 1, 2),
                                                      LineOf(row.version, 2, 0)};
        COldBorderBody body;
        body.segments = {{3, 0, 1}, {4, 1, 2}, {5, 2, 0}};
        body.marks = row.stored;
        COldRead r = ReadOld(BorderFile(row.version, {{0, 0}, {1000, 0}, {0, 1000}}, lines, body));
        ASSERT_EQ(r.result, 1) << r.read.Message();
        COldPieceBorder* border = BorderOf(r);
        ASSERT_EQ(border->GetOuterCount(), static_cast<int>(row.read.size()));
        int i = 0;
        for (POSITION pos = border->GetFirstOuterPosition(); pos; ++i) {
            COldPoint* point = nullptr;
            int arriving = 0, leaving = 0, corner = 0, length = 0;
            border->GetNextOuter(pos)->Get(point, arriving, leaving, corner, length);
            const Mark& m = row.read[static_cast<std::size_t>(i)];
            EXPECT_EQ(point, OldPointAt(r.style.get(), row.stored[static_cast<std::size_t>(i)].point)) << i;
            EXPECT_EQ(arriving, m.arriving) << i;
            EXPECT_EQ(leaving, m.leaving) << i;
            EXPECT_EQ(corner, m.corner) << i;
            EXPECT_EQ(length, m.length) << i;
        }
        // The outline after the marks read whole.
        CPointList outline;
        border->GetPolyline(0, outline);
        EXPECT_EQ(outline.GetCount(), 3);
    }
}

TEST(OldPieceBorderTest, TheSignsOfTheSeamAllowance) {
    struct Row {
        std::vector<std::pair<int, int>> widths;  // arriving, leaving
        int negative, mixed;
    } rows[] = {
        {{{0, 0}, {5, -3}}, 1, 1},
        {{{0, 0}, {4, 4}, {-2, -2}}, 0, 1},
        {{{3, 3}, {0, 0}, {7, 2}}, 0, 0},
        {{{0, -1}, {0, 0}}, 1, 0},
        {{}, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.widths.size());
        COldBorderBody body;
        body.segments = {{3, 0, 1}, {4, 1, 2}, {5, 2, 0}};
        int point = 0;
        for (const auto& [arriving, leaving] : row.widths) body.marks.push_back({point++ % 3, arriving, leaving, 1, 0});
        COldRead r = ReadOld(BorderFile(164, {{0, 0}, {1000, 0}, {0, 1000}},
                                        {LineOf(164, 0, 1), LineOf(164, 1, 2), LineOf(164, 2, 0)}, body));
        ASSERT_EQ(r.result, 1) << r.read.Message();
        const COldPiece* piece = r.style->GetFirstPiece();
        EXPECT_EQ(piece->IsOuterOffsetNegative(), row.negative);
        EXPECT_EQ(piece->HasMixedOuterOffsets(), row.mixed);
    }
    // Without a border the piece answers 0 to every outline question.
    COldFile f = PieceFile(164);
    f.elements = {FreePoint(164, 1, 0, 0)};
    COldPieceRecord p;
    SetOldPieces(f, {p});
    COldRead r = ReadOld(f);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    const COldPiece* piece = r.style->GetFirstPiece();
    CPointList outline;
    piece->GetFoldedBorder(1, outline);
    EXPECT_TRUE(outline.IsEmpty());
    EXPECT_EQ(piece->GetArea(1, 0), 0.0);
    EXPECT_EQ(piece->GetPerimeter(1, 0), 0);
    EXPECT_EQ(piece->ContainsPoint(1, 0, 0), 0);
    EXPECT_EQ(piece->IsOuterOffsetNegative(), 0);
    EXPECT_EQ(piece->HitTestBorder(CPoint(0, 0), 10.0, nullptr, nullptr, nullptr, nullptr), 0);
}

// Sizes are built on demand, once, and follow the points into every size.
TEST(OldPieceBorderTest, TheOutlineIsCachedPerSize) {
    COldFile f = PieceFile(164, 2);
    // Point 1 moves 100 a size; 3-5 the triangle's lines; 6 a spare point.
    f.elements = {FreePoint(164, 2, 0, 0), FreePoint(164, 2, 1000, 0, 100), FreePoint(164, 2, 0, 1000),
                  LineOf(164, 0, 1),       LineOf(164, 1, 2),               LineOf(164, 2, 0),
                  FreePoint(164, 2, 0, 2000)};
    COldBorderBody body;
    body.segments = {{3, 0, 1}, {4, 1, 2}, {5, 2, 0}};
    COldPieceRecord p;
    p.items = {Item(1, body.Write(164), 3), Item(4, ReferenceDrillBody(0).Write(164), 4)};
    SetOldPieces(f, {p});
    COldRead r = ReadOld(f);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    COldPieceBorder* border = BorderOf(r);
    CPointList outline;
    for (int size = 0; size < 3; ++size) {
        border->GetPolyline(size, outline);
        EXPECT_EQ(Places(outline), std::vector<CPoint>({{0, 0}, {900 + 100 * size, 0}, {0, 1000}})) << size;
        EXPECT_EQ(border->IsDirty(size), 0);
    }
    // Replacing a point the border uses makes every size stale; the next
    // request builds the new outline.
    border->ReplaceElement(r.style->GetElementAt(2), r.style->GetElementAt(6));
    EXPECT_EQ(border->IsDirty(0), 1);
    border->GetPolyline(1, outline);
    EXPECT_EQ(Places(outline), std::vector<CPoint>({{0, 0}, {1000, 0}, {0, 2000}}));
    EXPECT_EQ(border->IsDirty(0), 1);
    // A size added is stale and empty until asked; one removed takes its outline.
    border->InsertSize(1);
    EXPECT_EQ(border->IsDirty(1), 1);
    border->RemoveSize(1);
    border->GetPolyline(1, outline);
    EXPECT_EQ(outline.GetCount(), 3);
    border->GetPolyline(7, outline);
    EXPECT_TRUE(outline.IsEmpty());
    CPointList outer;
    outer.AddTail(CPoint(1, 1));
    border->GetOuterPolyline(1, outer);
    EXPECT_TRUE(outer.IsEmpty());
}

// A 1000 x 1000 square outline (elements 0-3 its corners, 4-7 its lines),
// and the reference drill in its middle.
COldRead SquarePiece() {
    COldFile f = PieceFile(164);
    f.scale = 100;
    f.elements = {FreePoint(164, 1, 0, 0),    FreePoint(164, 1, 1000, 0), FreePoint(164, 1, 1000, 1000),
                  FreePoint(164, 1, 0, 1000), LineOf(164, 0, 1),          LineOf(164, 1, 2),
                  LineOf(164, 2, 3),          LineOf(164, 3, 0)};
    COldBorderBody body;
    body.segments = {{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}};
    COldPieceRecord p;
    p.items = {Item(1, body.Write(164), 3)};
    SetOldPieces(f, {p});
    return ReadOld(f);
}

// The piece's outline questions on a 1000 x 1000 square.
TEST(OldPieceBorderTest, AreaPerimeterAndContainment) {
    COldRead r = SquarePiece();
    ASSERT_EQ(r.result, 1) << r.read.Message();
    const COldPiece* piece = r.style->GetFirstPiece();
    EXPECT_EQ(piece->GetArea(1, 0), 1000000.0);
    EXPECT_EQ(piece->GetArea(1, 1), 1000000.0);
    EXPECT_EQ(piece->GetPerimeter(1, 0), 4000);
    EXPECT_EQ(piece->ContainsPoint(1, 500, 500), 1);
    EXPECT_EQ(piece->ContainsPoint(1, 1000, 500), 1);
    EXPECT_EQ(piece->ContainsPoint(1, 1010, 500), 0);
    CPointList folded, pleated;
    piece->GetFoldedBorder(1, folded);
    piece->GetBorderWithPleats(1, pleated);
    EXPECT_EQ(folded.GetCount(), 4);
    EXPECT_EQ(Places(folded), Places(pleated));
    // Without a grain line the reference drill sits in the middle of the
    // outline's base-size bounds (0, 0, 1001, 1001), truncated.
    const auto drills = ItemsOf<COldPieceDrill>(*piece, 4);
    ASSERT_EQ(drills.size(), 1u);
    COldPoint* point = nullptr;
    drills[0]->GetPoint(point);
    CPoint at;
    ASSERT_TRUE(OldPositionOf(point, 1, at));
    EXPECT_EQ(at, CPoint(500, 500));
    EXPECT_EQ(piece->GetBounds(1), CRect(0, 0, 1001, 1001));
}

TEST(OldPieceBorderTest, CountsAreCheckedAgainstTheBytesLeft) {
    struct Row {
        int version;
        std::optional<int> segments, marks;
    } rows[] = {{164, 0x7FFFFFF, std::nullopt}, {164, std::nullopt, 0x7FFFFFF}, {105, std::nullopt, 0x7FFFFFF}};
    for (const Row& row : rows) {
        COldBorderBody body;
        body.segmentCount = row.segments;
        body.markCount = row.marks;
        COldRead r = ReadOld(BorderFile(row.version, {{0, 0}}, {}, body));
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.read.Message(), "This old design file is damaged or incomplete and cannot be read.");
    }
    // Negative counts read as none.
    COldBorderBody none;
    none.segmentCount = -5;
    none.markCount = -1;
    COldRead r = ReadOld(BorderFile(164, {{0, 0}}, {}, none));
    ASSERT_EQ(r.result, 1) << r.read.Message();
    EXPECT_EQ(BorderOf(r)->GetSegmentCount(), 0);
}

// Store writes the border first, whatever its place in the list; a copy into
// another style maps every reference by index and writes the same.
TEST(OldPieceBorderTest, StoreAndCopyEqualTheHandWrittenRecord) {
    COldFile f = PieceFile(164);
    f.elements = {FreePoint(164, 1, 0, 0), FreePoint(164, 1, 1000, 0), FreePoint(164, 1, 0, 1000),
                  LineOf(164, 0, 1),       LineOf(164, 1, 2),          LineOf(164, 2, 0)};
    COldBorderBody body;
    body.segments = {{3, 0, 1}, {4, 1, 2}, {5, 2, 0}};
    body.marks = {{0, 5, 6, 10, 20}, {2, -1, -2, 1, 0}};
    COldPieceRecord p;
    const COldItemRecord drill = Item(4, ReferenceDrillBody(0).Write(164), 4);
    const COldItemRecord border = Item(1, body.Write(164), 3);
    p.items = {drill, border};
    SetOldPieces(f, {p});
    COldBytes expected;
    COldPieceRecord head = p;
    head.items.clear();
    head.itemCount = 2;
    head.Write(expected, 164);
    for (const COldItemRecord& item : {border, drill})
        expected.I32(item.id).I32(item.aux).I32(item.kind).Raw(item.body);

    COldRead r = ReadOld(f);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    auto stored = [](const COldPiece& piece) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            piece.Store(ar);
        }
        return file.GetData();
    };
    EXPECT_EQ(stored(*r.style->GetFirstPiece()), expected.bytes);
    COldRead other = ReadOld(f);
    COldPiece copy(other.style.get());
    copy.CopyFrom(*r.style->GetFirstPiece());
    EXPECT_EQ(stored(copy), expected.bytes);
    CPointList outline;
    copy.GetBorderPolyline(1, outline);
    EXPECT_EQ(outline.GetCount(), 3);
    std::vector<COldElement*> elements;
    ItemsOf<COldPieceBorder>(copy, 1)[0]->GetElements(elements);
    ASSERT_EQ(elements.size(), 11u);
    EXPECT_EQ(elements[0], other.style->GetElementAt(3));
    EXPECT_EQ(elements[10], other.style->GetElementAt(2));
}

TEST(OldPieceBorderTest, GrainLinesArePlacedAcrossTheOutline) {
    const double pi = std::acos(-1.0);
    struct Row {
        const char* what;
        CPoint a, b;
        double angle;  // used when a and b are both (-1, -1)
        CPoint e1, e2;
    } rows[] = {
        {"vertical", {0, 0}, {0, 10}, 0.0, {500, 200}, {500, 800}},
        {"horizontal, the ends in the direction's order", {7, 7}, {-3, 7}, 0.0, {800, 500}, {200, 500}},
        {"diagonal, 0.6 of the chord", {0, 0}, {10, 10}, 0.0, {200, 200}, {800, 800}},
        {"no direction runs along x", {5, 5}, {5, 5}, 0.0, {200, 500}, {800, 500}},
        {"at a right angle", {-1, -1}, {-1, -1}, pi / 2, {500, 200}, {500, 800}},
        {"at no angle", {-1, -1}, {-1, -1}, 0.0, {200, 500}, {800, 500}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        COldRead r = SquarePiece();
        ASSERT_EQ(r.result, 1) << r.read.Message();
        COldPiece* piece = r.style->GetFirstPiece();
        if (row.a == CPoint(-1, -1)) piece->PlaceGrainLineAtAngle(row.angle);
        else piece->PlaceGrainLine(row.a, row.b);
        // Placed twice: still one grain line.
        if (row.a == CPoint(-1, -1)) piece->PlaceGrainLineAtAngle(row.angle);
        else piece->PlaceGrainLine(row.a, row.b);
        const auto grains = ItemsOf<COldPieceGrainLine>(*piece, 2);
        ASSERT_EQ(grains.size(), 1u);
        for (int size = 0; size < 3; ++size) {
            CPoint e1, e2;
            grains[0]->GetEnds(size, e1, e2);
            EXPECT_EQ(e1, row.e1) << size;
            EXPECT_EQ(e2, row.e2) << size;
        }
    }
    // A small piece: the grain line is 0.6 of 10 x the scale (100) long, past its outline.
    COldFile f = PieceFile(164);
    f.scale = 100;
    f.elements = {FreePoint(164, 1, 0, 0), FreePoint(164, 1, 200, 0), FreePoint(164, 1, 0, 200),
                  LineOf(164, 0, 1),       LineOf(164, 1, 2),         LineOf(164, 2, 0)};
    COldBorderBody body;
    body.segments = {{3, 0, 1}, {4, 1, 2}, {5, 2, 0}};
    COldPieceRecord p;
    p.items = {Item(1, body.Write(164), 3), Item(4, ReferenceDrillBody(0).Write(164), 4)};
    SetOldPieces(f, {p});
    COldRead r = ReadOld(f);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    COldPiece* piece = r.style->GetFirstPiece();
    const CRect bounds = piece->GetBounds(1);
    piece->PlaceGrainLine(CPoint(0, 0), CPoint(0, 1));
    CPoint e1, e2;
    ItemsOf<COldPieceGrainLine>(*piece, 2).at(0)->GetEnds(1, e1, e2);
    EXPECT_EQ(e2.y - e1.y, 600);
    EXPECT_EQ(e1.x, OldMiddle(bounds.left, bounds.right));
}

// An item that notes where the piece sends its placed output.
class CPlacedItem : public COldPieceItem {
public:
    CPlacedItem(COldPiece* piece, int kind, std::vector<std::string>& calls)
        : COldPieceItem(piece, kind), m_calls(calls) {}
    void DrawPlaced(int size, CDC*, const CViewTransform& view) override { Note("draw", size, view); }
    void PlotPlaced(int size, CPlotJob*, const CViewTransform& view) override { Note("plot", size, view); }
    CRect GetBounds(int) override { return CRect(); }

private:
    void Note(const char* what, int size, const CViewTransform& view) {
        m_calls.push_back(std::string(what) + " " + std::to_string(GetKind()) + " " + std::to_string(size) + " " +
                          std::to_string(view.Origin().x) + "," + std::to_string(view.Origin().y));
    }
    std::vector<std::string>& m_calls;
};

TEST(OldPieceBorderTest, PlacedOutputGoesToThePieceInItsWorkAreaPlace) {
    COldFile f = PieceFile(164, 2);
    f.scale = 100;
    // The anchor moves 100 along x a size; the square's corners stay.
    f.elements = {FreePoint(164, 2, 0, 0),    FreePoint(164, 2, 1000, 0), FreePoint(164, 2, 1000, 1000),
                  FreePoint(164, 2, 0, 1000), LineOf(164, 0, 1),          LineOf(164, 1, 2),
                  LineOf(164, 2, 3),          LineOf(164, 3, 0),          FreePoint(164, 2, 500, 500, 100)};
    COldBorderBody body;
    body.segments = {{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}};
    COldPieceRecord p;
    p.anchor = 8;
    p.items = {Item(1, body.Write(164), 3), Item(4, ReferenceDrillBody(0).Write(164), 4)};
    SetOldPieces(f, {p});
    COldRead r = ReadOld(f);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    COldPiece* piece = r.style->GetFirstPiece();
    std::vector<std::string> calls;
    // Rows: the border is first in the list but comes last.
    for (int kind : {COldPieceItem::kGrainLine, COldPieceItem::kDart, COldPieceItem::kAssistLine})
        piece->AddItem(new CPlacedItem(piece, kind, calls));
    auto* border = ItemsOf<COldPieceItem>(*piece, 1).at(0);
    piece->RemoveItem(border);
    piece->AddItemHead(border);
    piece->AddItemHead(new CPlacedItem(piece, COldPieceItem::kBorder, calls));
    piece->SetPlacementOffset(CPoint(30, 40));
    // A half turn about the middle (500, 500): the anchor's offset of +100
    // along x in size 2 becomes -100.
    piece->SetRotation(std::acos(-1.0));
    const CViewTransform view(2.0, CPoint(1000, 2000));
    piece->DrawPlaced(2, nullptr, view);
    piece->PlotPlaced(2, nullptr, view);
    EXPECT_EQ(calls, std::vector<std::string>({"draw 2 2 970,1960", "draw 32 2 870,1960", "draw 256 2 870,1960",
                                               "draw 1 2 870,1960", "plot 32 2 870,1960", "plot 1 2 870,1960"}));
    EXPECT_EQ(piece->GetPlacedAnchorOffset(1), CPoint(0, 0));
    EXPECT_EQ(piece->GetAnchorOffset(2), CPoint(100, 0));
}

// Drawn turned, a drill lies where the half-turned piece puts its point:
// as the drill drawn plainly at the turned place (a cross and a circle are
// the same figure both ways round; the rectangle is formed in model units).
std::vector<std::pair<int, std::vector<CPoint>>> Strokes(const CRecordingDC& dc) {
    std::vector<std::pair<int, std::vector<CPoint>>> out;
    for (const SDCCall& call : dc.GetCalls()) out.emplace_back(static_cast<int>(call.kind), call.points);
    return out;
}

TEST(OldPieceBorderTest, DrillsDrawnInTheTurnedPiece) {
    COldRead r = SquarePiece();
    ASSERT_EQ(r.result, 1) << r.read.Message();
    COldPiece* piece = r.style->GetFirstPiece();
    auto* at = new COldPointFree(r.style.get(), 0, 700, 400);
    auto* turned = new COldPointFree(r.style.get(), 0, 300, 600);
    r.style->AddElement(at);
    r.style->AddElement(turned);
    const CViewTransform view(2.0, CPoint(100, 100));
    for (const int type : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(type);
        COldDrillValues v;
        v.type = type;
        v.radius = 20;
        v.width = 40;
        v.height = 80;
        COldPieceDrill drill(piece, at, v);
        COldPieceDrill plain(piece, turned, v);
        piece->SetRotation(0.0);
        CRecordingDC unturned, expected, got;
        drill.DrawRotated(1, &unturned, view);
        drill.Draw(1, &expected, view);
        EXPECT_EQ(Strokes(unturned), Strokes(expected));
        piece->SetRotation(std::acos(-1.0));
        drill.DrawRotated(1, &got, view);
        CRecordingDC there;
        plain.Draw(1, &there, view);
        ASSERT_EQ(got.GetCalls().size(), there.GetCalls().size());
        if (type != 4) {
            EXPECT_EQ(Strokes(got), Strokes(there));
        }
        ASSERT_FALSE(got.GetCalls().empty());
        // The rectangle's corners all lie about the turned place.
        if (type == 4)
            for (const CPoint& p : got.GetCalls()[0].points) {
                EXPECT_EQ(std::abs(p.x - 100), 10) << p.x;
                EXPECT_EQ(std::abs(p.y - 250), 20) << p.y;
            }
    }
}

// The drafting lines and curves learn which spans the piece's items run along.
TEST(OldPieceBorderTest, ItemsTellTheirLinesAndCurvesTheSpansTheyUse) {
    COldFile f = PieceFile(164);
    // 0-3 points; 4 the line 0-1, 5 the line 1-2, 6 a polyline 2-3-0, 7 the line 2-3.
    f.elements = {FreePoint(164, 1, 0, 0),    FreePoint(164, 1, 1000, 0), FreePoint(164, 1, 1000, 1000),
                  FreePoint(164, 1, 0, 1000), LineOf(164, 0, 1),          LineOf(164, 1, 2),
                  CurveOf(5, {2, 3, 0}, 2, 0), LineOf(164, 2, 3)};
    COldBorderBody body;
    // A line segment from a point to itself uses no span.
    body.segments = {{4, 0, 1}, {5, 1, 2}, {6, 2, 0}, {4, 1, 1}};
    COldBytes line, curve;
    line.U16(3).I32(1).I32(3).I32(2);  // the line 2-3, given backwards
    curve.U16(3).I32(1).I32(6).I32(3).I32(0);
    COldPieceRecord p;
    p.items = {Item(1, body.Write(164), 3), Item(256, line.bytes, 5), Item(512, curve.bytes, 6),
               Item(4, ReferenceDrillBody(0).Write(164), 4)};
    SetOldPieces(f, {p});
    COldRead r = ReadOld(f);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    r.style->GetFirstPiece()->MarkUsedSpans();
    auto pair = [&](int a, int b) { return std::vector<COldPoint*>({OldPointAt(r.style.get(), a), OldPointAt(r.style.get(), b)}); };
    auto pairs = [](const CList<COldPoint*>& list) { return ListToVector(list); };
    EXPECT_EQ(pairs(OldLineAt(r.style.get(), 4)->SegmentPoints()), pair(0, 1));
    EXPECT_EQ(pairs(OldLineAt(r.style.get(), 5)->SegmentPoints()), pair(1, 2));
    std::vector<COldPoint*> onCurve = pair(2, 0);
    const std::vector<COldPoint*> fromAssist = pair(3, 0);
    onCurve.insert(onCurve.end(), fromAssist.begin(), fromAssist.end());
    EXPECT_EQ(pairs(OldCurveAt(r.style.get(), 6)->PartPairs()), onCurve);
    EXPECT_EQ(pairs(OldLineAt(r.style.get(), 7)->SegmentPoints()), pair(3, 2));
}

// ---- Outline points and seam-allowance marks.

// A(0, 0), E(50, 0), B(1000, 0), C(1000, 1000), D(0, 1000), G(0, 60) at
// elements 0-5, X(5000, 5000) off the outline at 6; the lines AE, EB, BC,
// CD, DG, GA at 7-12 and the outline along them; marks as given.
struct CMarkFixture {
    enum { A, E, B, C, D, G, X };
    COldRead r;
    COldPieceBorder* border = nullptr;
    explicit CMarkFixture(const std::vector<COldBorderMark>& marks, bool mirrored = false) {
        const int s = mirrored ? -1 : 1;
        std::vector<CPoint> places = {{0, 0}, {50, 0}, {1000, 0}, {1000, s * 1000}, {0, s * 1000}, {0, s * 60},
                                      {5000, 5000}};
        std::vector<COldElementRecord> lines;
        for (const auto& [a, b] : std::vector<std::pair<int, int>>{{A, E}, {E, B}, {B, C}, {C, D}, {D, G}, {G, A}})
            lines.push_back(LineOf(164, a, b));
        COldBorderBody body;
        body.segments = {{7, A, E}, {8, E, B}, {9, B, C}, {10, C, D}, {11, D, G}, {12, G, A}};
        body.marks = marks;
        r = ReadOld(BorderFile(164, places, lines, body));
        border = r.result == 1 ? BorderOf(r) : nullptr;
    }
    COldPoint* P(int i) const { return OldPointAt(r.style.get(), i); }
    COldOuterSegment* Mark(int point, int arriving = 5, int leaving = 5) {
        return new COldOuterSegment(border, P(point), arriving, leaving, 1, 0);
    }
    // The marks' points, as element indices.
    std::vector<int> MarkPoints() const {
        std::vector<int> out;
        for (POSITION pos = border->GetFirstOuterPosition(); pos;)
            out.push_back(r.style->GetElementIndex(border->GetNextOuter(pos)->GetPoint()));
        return out;
    }
    std::vector<int> OutlinePoints() const {
        std::vector<COldPoint*> points;
        border->GetOutlinePoints(points);
        std::vector<int> out;
        for (const COldPoint* p : points) out.push_back(r.style->GetElementIndex(p));
        return out;
    }
};

// Points 0-4 at the places, a curve of the sub-kind through 0, 1, 2 at 5,
// the lines 2-3, 3-4, 4-0 at 6-8; the outline along the curve from start to
// end, then the lines.
COldRead CurveAndLines(int mode, int subKind, const std::vector<CPoint>& places, int start, int end) {
    COldFile f = PieceFile(164, mode);
    for (const CPoint& p : places) f.elements.push_back(FreePoint(164, mode, p.x, p.y));
    f.elements.push_back(CurveOf(subKind, {0, 1, 2}, 0, 2));
    for (const auto& [a, b] : {std::pair(2, 3), std::pair(3, 4), std::pair(4, 0)})
        f.elements.push_back(LineOf(164, a, b));
    COldBorderBody body;
    body.segments = {{5, start, end}, {6, 2, 3}, {7, 3, 4}, {8, 4, 0}};
    COldPieceRecord p;
    p.items = {Item(1, body.Write(164), 3), Item(4, ReferenceDrillBody(0).Write(164), 4)};
    SetOldPieces(f, {p});
    return ReadOld(f);
}

TEST(OldPieceBorderTest, OutlinePointsInOutlineOrder) {
    using F = CMarkFixture;
    CMarkFixture plain({});
    ASSERT_NE(plain.border, nullptr);
    EXPECT_EQ(plain.OutlinePoints(), std::vector<int>({F::A, F::E, F::B, F::C, F::D, F::G}));
    // Drawn clockwise the outline is turned, and its points with it.
    CMarkFixture mirrored({}, true);
    ASSERT_NE(mirrored.border, nullptr);
    EXPECT_EQ(mirrored.OutlinePoints(), std::vector<int>({F::A, F::G, F::D, F::C, F::B, F::E}));
    EXPECT_EQ(mirrored.border->IsReversed(), 1);

    // A polyline through A, E, B walked backwards from B to A, then the
    // lines round: the curve's own points come in, in outline order.
    COldRead r = CurveAndLines(1, 5, {{0, 0}, {50, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 2, 0);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    std::vector<COldPoint*> points;
    BorderOf(r)->GetOutlinePoints(points);
    std::vector<int> indices;
    for (const COldPoint* q : points) indices.push_back(r.style->GetElementIndex(q));
    EXPECT_EQ(indices, std::vector<int>({0, 1, 2, 3, 4}));
    CPointList outline;
    BorderOf(r)->GetPolyline(1, outline);
    EXPECT_EQ(Places(outline).front(), CPoint(0, 0));
}

TEST(OldPieceBorderTest, AddOuterRangeTakesTheMarksOver) {
    using F = CMarkFixture;
    struct Row {
        const char* what;
        std::vector<int> before;  // points of the marks read
        int a, b;                 // points of the new marks; a == b: one mark
        int widths;               // of the new marks
        std::vector<int> after;
    } rows[] = {
        {"one mark without widths leaves none", {F::B, F::D}, F::A, F::A, 0, {}},
        {"one mark with widths is the only one", {F::B, F::D}, F::A, F::A, 5, {F::A}},
        {"the marks between go, one beyond stays", {F::E, F::B, F::D}, F::A, F::C, 5, {F::C, F::D, F::A}},
        {"a and b next to each other within the scale both stay", {F::C, F::D}, F::A, F::E, 5,
         {F::E, F::C, F::D, F::A}},
        {"a mark nearer than the scale beside a goes", {F::C, F::G}, F::A, F::B, 5, {F::B, F::C, F::A}},
        {"a and b alone on the outline", {}, F::B, F::D, 5, {F::B, F::D}},
        {"a point off the outline joins at the tail, nothing removed", {F::C, F::D}, F::X, F::A, 5,
         {F::C, F::D, F::X, F::A}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<COldBorderMark> marks;
        for (int point : row.before) marks.push_back({point, 1, 1, 1, 0});
        CMarkFixture fx(marks);
        ASSERT_NE(fx.border, nullptr);
        COldOuterSegment* a = fx.Mark(row.a, row.widths, row.widths);
        COldOuterSegment* b = row.a == row.b ? a : fx.Mark(row.b, row.widths, row.widths);
        fx.border->AddOuterRange(a, b);
        EXPECT_EQ(fx.MarkPoints(), row.after);
    }
}

// A chain of marks taken at once ends as the same chain taken pair by pair:
// marks read before, marks near each other (within the scale) and a point
// off the outline among them.
TEST(OldPieceBorderTest, AddOuterRangesIsTheChainPairByPair) {
    using F = CMarkFixture;
    const std::vector<std::vector<int>> chains = {
        {F::A}, {F::A, F::E, F::B}, {F::A, F::E, F::B, F::C, F::D, F::G}, {F::C, F::X, F::A}, {F::G, F::A, F::E}};
    for (const auto& chain : chains) {
        std::vector<int> got[2];
        for (int batched = 0; batched < 2; ++batched) {
            CMarkFixture fx({{F::B, 1, 1, 1, 0}, {F::D, 2, 2, 1, 0}});
            ASSERT_NE(fx.border, nullptr);
            std::vector<COldOuterSegment*> marks;
            for (int point : chain) marks.push_back(fx.Mark(point, 3, 4));
            if (batched) {
                fx.border->AddOuterRanges(marks);
            } else {
                if (marks.size() == 1) fx.border->AddOuterRange(marks[0], marks[0]);
                for (std::size_t i = 0; i + 1 < marks.size(); ++i) fx.border->AddOuterRange(marks[i], marks[i + 1]);
            }
            got[batched] = fx.MarkPoints();
        }
        EXPECT_EQ(got[1], got[0]);
        EXPECT_FALSE(got[0].empty());
    }
}

TEST(OldPieceBorderTest, OneMarkAndTheAllowanceBetweenMarks) {
    using F = CMarkFixture;
    CMarkFixture fx({{F::B, 1, 1, 1, 0}, {F::C, 2, 2, 1, 0}, {F::D, 3, 3, 1, 0}});
    ASSERT_NE(fx.border, nullptr);
    // The mark after B's stood at C: replaced.
    COldOuterSegment* s = fx.Mark(F::C, 7, 8);
    fx.border->SetOuterMark(s);
    EXPECT_EQ(fx.MarkPoints(), std::vector<int>({F::B, F::C, F::D}));
    int arriving = 0, leaving = 0, corner = 0, length = 0;
    ASSERT_EQ(fx.border->GetSeamAllowanceAt(fx.P(F::C), arriving, leaving, corner, length), 1);
    EXPECT_EQ(arriving, 7);
    EXPECT_EQ(leaving, 8);

    // Between A (leaving 10) and C (arriving 50), along A-E-B-C of 2000.
    CMarkFixture between({{F::A, 0, 10, 3, 9}, {F::C, 50, 0, 1, 0}});
    ASSERT_NE(between.border, nullptr);
    struct Row {
        int point, result, width, corner;
    } rows[] = {{F::E, 1, 11, 1}, {F::B, 1, 30, 1}, {F::A, 1, 0, 3}, {F::X, 0, -1, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.point);
        arriving = leaving = corner = length = -1;
        EXPECT_EQ(between.border->GetSeamAllowanceAt(between.P(row.point), arriving, leaving, corner, length),
                  row.result);
        EXPECT_EQ(arriving, row.width);
        EXPECT_EQ(corner, row.corner);
    }
    // No marks at all: none anywhere on the outline.
    CMarkFixture none({});
    ASSERT_NE(none.border, nullptr);
    EXPECT_EQ(none.border->GetSeamAllowanceAt(none.P(F::B), arriving, leaving, corner, length), 1);
    EXPECT_EQ(arriving, 0);
    EXPECT_EQ(leaving, 0);
    EXPECT_EQ(corner, 1);
}

TEST(OldPieceBorderTest, PicksAlongTheOutline) {
    using F = CMarkFixture;
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        CMarkFixture fx({}, mirrored);
        ASSERT_NE(fx.border, nullptr);
        const int y = mirrored ? -500 : 500;
        COldElement* first = nullptr;
        COldElement* second = nullptr;
        CPoint foot;
        double distance = -1.0;
        ASSERT_EQ(fx.border->HitTestSegment(CPoint(1004, y), 10.0, &first, &second, &foot, &distance), 1);
        // Leading point first along the (anticlockwise) outline.
        EXPECT_EQ(first, fx.P(mirrored ? F::C : F::B));
        EXPECT_EQ(second, fx.P(mirrored ? F::B : F::C));
        EXPECT_EQ(foot, CPoint(1000, y));
        EXPECT_EQ(distance, 4.0);
        EXPECT_EQ(fx.border->HitTestSegment(CPoint(1020, y), 10.0, &first, &second, &foot, &distance), 0);
        COldElement* point = nullptr;
        ASSERT_EQ(fx.border->HitTestElement(CPoint(1003, mirrored ? -1004 : 1004), 10.0, &point, &distance), 1);
        EXPECT_EQ(point, fx.P(F::C));
        // The piece picks the border through its items.
        COldPieceItem* item = nullptr;
        EXPECT_EQ(fx.r.style->GetFirstPiece()->HitTestSegment(CPoint(1004, y), 10.0, -1, &first, &second, &item,
                                                              &foot, &distance),
                  1);
        EXPECT_EQ(item, fx.border);
    }
}

// The outline as early-piece vertices: the corners, curve points and marks
// tagged as the early records hold them.
TEST(OldPieceBorderTest, TheTaggedVertexOutline) {
    auto tags = [](const CVertexList& list) {
        std::vector<int> out;
        for (const COutlineVertex& v : list) out.push_back(v.tag);
        return out;
    };
    // Lines round the square, marks at B (widths clamped, corner 10 with its
    // length) and D.
    {
        COldBorderBody body;
        body.segments = {{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}};
        body.marks = {{1, 40000, -5, 10, 77}, {3, 1, 2, 1, 0}};
        COldRead r = ReadOld(BorderFile(164, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}},
                                        {LineOf(164, 0, 1), LineOf(164, 1, 2), LineOf(164, 2, 3), LineOf(164, 3, 0)},
                                        body));
        ASSERT_EQ(r.result, 1) << r.read.Message();
        CVertexList out;
        out.AddTail(COutlineVertex(9, 9, 9));
        int type = -1;
        // Another size than the base adds nothing.
        EXPECT_EQ(BorderOf(r)->GetOutline(0, 10.0, type, out), 1);
        EXPECT_EQ(out.GetCount(), 1);
        ASSERT_EQ(BorderOf(r)->GetOutline(1, 10.0, type, out), 1);
        EXPECT_EQ(type, 0);
        EXPECT_EQ(tags(out), std::vector<int>({0, 0, 128, 128, 0, 0, 128}));
        const std::vector<COutlineVertex> v = ListToVector(out);
        EXPECT_EQ(v[2].x, static_cast<std::int32_t>((32767u << 16) | 0xFFFBu));
        EXPECT_EQ(v[2].y, 10);
        EXPECT_EQ(v[3].x, 77);
        EXPECT_EQ(v[6].x, (1 << 16) | 2);
        EXPECT_EQ(v[1].reserved, r.style->GetElementAt(1)->GetId());
        EXPECT_EQ(v[2].reserved, 0);
    }
    // Curves: a polyline's inner point is a corner (2); a spline's is a key
    // point, 3 in mode 1 (where every point is one).
    struct Row {
        int subKind, mode, middleTag;
    } rows[] = {{5, 1, 2}, {5, 2, 2}, {1, 2, 1}, {1, 1, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.subKind << " mode " << row.mode);
        COldRead r =
            CurveAndLines(row.mode, row.subKind, {{0, 0}, {1000, 200}, {2000, 0}, {2000, 1000}, {0, 1000}}, 0, 2);
        ASSERT_EQ(r.result, 1) << r.read.Message();
        CVertexList out;
        int type = -1;
        ASSERT_EQ(BorderOf(r)->GetOutline(1, 10.0, type, out), 1);
        const std::vector<COutlineVertex> v = ListToVector(out);
        auto tagAt = [&v](CPoint at) {
            for (const COutlineVertex& x : v)
                if (x.Point() == at) return x.tag;
            return -1;
        };
        EXPECT_EQ(tagAt({0, 0}), 0);
        EXPECT_EQ(tagAt({1000, 200}), row.middleTag);
        EXPECT_EQ(tagAt({2000, 0}), 0);
        EXPECT_EQ(tagAt({2000, 1000}), 0);
        for (const COutlineVertex& x : v) EXPECT_NE(x.tag, -1);
        if (row.subKind == 5) {
            EXPECT_EQ(tags(out), std::vector<int>({0, 2, 0, 0, 0}));
        }
    }
}

// ---- Hidden points.

// An item holding points it made for itself (the dart and pleat items do).
class CHidingItem : public COldPieceItem {
public:
    CHidingItem(COldPiece* piece, std::vector<COldPoint*> points)
        : COldPieceItem(piece, kPointMark), m_points(std::move(points)) {}
    void GetHiddenPoints(std::vector<COldPoint*>& out) const override {
        out.insert(out.end(), m_points.begin(), m_points.end());
    }
    int UsesElement(const COldElement* e) const override {
        return std::find(m_points.begin(), m_points.end(), e) != m_points.end() ? 1 : 0;
    }

private:
    std::vector<COldPoint*> m_points;
};

struct CHiddenFixture {
    COldRead r;
    COldPoint* hidden[3] = {};
    CHiddenFixture() {
        COldFile f = PieceFile(164);
        // 0, 1 shown points; 2 the line between them.
        f.elements = {FreePoint(164, 1, 0, 0), FreePoint(164, 1, 1000, 0), LineOf(164, 0, 1)};
        r = ReadOld(f);
        for (COldPoint*& p : hidden) {
            p = new COldPointFree(r.style.get(), 0, 10, 10);
            p->SetVisibleFlag(0);
            r.style->AddElement(p);
        }
    }
    COldPiece* NewPiece() {
        auto* piece = new COldPiece(r.style.get());
        r.style->AddPiece(piece);
        return piece;
    }
    int Has(const COldElement* e) const { return r.style->FindElementPosition(e) ? 1 : 0; }
};

TEST(OldPieceBorderTest, HiddenPointsGoBackWithTheirPiece) {
    CHiddenFixture fx;
    COldPoint* shown = static_cast<COldPoint*>(fx.r.style->GetElementAt(0));
    COldPiece* piece = fx.NewPiece();
    // Named twice, by two items: asked once.
    piece->AddItem(new CHidingItem(piece, {fx.hidden[0], shown, fx.hidden[0]}));
    piece->AddItem(new CHidingItem(piece, {fx.hidden[0], fx.hidden[1]}));
    // Another piece still uses hidden point 1.
    COldPiece* other = fx.NewPiece();
    other->AddItem(new CHidingItem(other, {fx.hidden[1]}));
    const int before = fx.r.style->GetElementCount();
    fx.r.style->DeletePieceAt(0);
    EXPECT_EQ(fx.Has(fx.hidden[0]), 0);
    EXPECT_EQ(fx.Has(fx.hidden[1]), 1);
    EXPECT_EQ(fx.Has(shown), 1);
    EXPECT_EQ(fx.r.style->GetElementCount(), before - 1);
    // The last user gone, it goes too; the line's end stays, visible or not.
    shown->SetVisibleFlag(0);
    other->AddItem(new CHidingItem(other, {shown}));
    fx.r.style->DeletePieceAt(0);
    EXPECT_EQ(fx.Has(fx.hidden[1]), 0);
    EXPECT_EQ(fx.Has(shown), 1);
    EXPECT_EQ(fx.Has(fx.hidden[2]), 1);
}

TEST(OldPieceBorderTest, AnItemDeletedAloneLeavesPointsItsPieceStillUses) {
    CHiddenFixture fx;
    COldPiece* piece = fx.NewPiece();
    auto* first = new CHidingItem(piece, {fx.hidden[0], fx.hidden[1]});
    auto* second = new CHidingItem(piece, {fx.hidden[1]});
    piece->AddItem(first);
    piece->AddItem(second);
    // The anchor keeps its point too.
    piece->SetAnchorElement(fx.hidden[2]);
    piece->AddItem(new CHidingItem(piece, {fx.hidden[2]}));
    piece->DeleteItem(first);
    EXPECT_EQ(fx.Has(fx.hidden[0]), 0);
    EXPECT_EQ(fx.Has(fx.hidden[1]), 1);
    piece->DeleteItem(second);
    EXPECT_EQ(fx.Has(fx.hidden[1]), 0);
    EXPECT_EQ(fx.Has(fx.hidden[2]), 1);
    EXPECT_EQ(piece->GetItemCount(), 1);
    // Clearing the style takes pieces and elements apart without handing
    // back one by one.
    fx.r.style->Clear();
    EXPECT_EQ(fx.r.style->GetElementCount(), 0);
}

}  // namespace
