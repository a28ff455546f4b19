// The outline of old-format pieces: the border record and its marks by
// version, the joining of the segments into one anticlockwise outline, the
// per-size cache, the piece's questions about its outline, and the hand-back
// of hidden points when a piece or an item goes.
#include "OldPieceFixture.h"

#include "legacy/pieces/OldPieceBorder.h"
#include "legacy/pieces/OldPieceShapes.h"

#include "geometry/Distances.h"

#include <gtest/gtest.h>

#include <memory>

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
            EXPECT_EQ(point, r.style->GetElementAt(row.stored[static_cast<std::size_t>(i)].point)) << i;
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

// The piece's outline questions on a 1000 x 1000 square.
TEST(OldPieceBorderTest, AreaPerimeterAndContainment) {
    COldFile f = PieceFile(164);
    f.elements = {FreePoint(164, 1, 0, 0),    FreePoint(164, 1, 1000, 0), FreePoint(164, 1, 1000, 1000),
                  FreePoint(164, 1, 0, 1000), LineOf(164, 0, 1),          LineOf(164, 1, 2),
                  LineOf(164, 2, 3),          LineOf(164, 3, 0)};
    COldBorderBody body;
    body.segments = {{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}};
    COldPieceRecord p;
    p.items = {Item(1, body.Write(164), 3)};
    SetOldPieces(f, {p});
    COldRead r = ReadOld(f);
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
