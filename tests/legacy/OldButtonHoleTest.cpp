// The buttonhole symbols of old-format pieces: each sub-kind's points per
// size, its bounds, strokes and hits, and the per-size cache.
#include "OldPieceFixture.h"

#include "legacy/pieces/OldPieceButtonHole.h"

#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/RecordingDC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A style of three sizes with free points at (1000, 1000), (0, 0) and, from
// one size to the next 100 further along x, (500, 500); and a piece.
struct CHoleFixture {
    COldRead r;
    std::unique_ptr<COldPiece> piece;
    CHoleFixture() {
        COldFile f = PieceFile(164, 2);
        f.elements = {FreePoint(164, 2, 1000, 1000), FreePoint(164, 2, 0, 0), FreePoint(164, 2, 500, 500, 100)};
        r = ReadOld(f);
        piece = std::make_unique<COldPiece>(r.style.get());
    }
    COldPoint* P(int i) const { return OldPointAt(r.style.get(), i); }
    std::unique_ptr<COldPieceButtonHole> Hole(int subKind, int anchor, std::vector<int> params, double angle) {
        auto hole = std::make_unique<COldPieceButtonHole>(piece.get(), subKind, P(anchor));
        hole->SetParams(params, angle);
        return hole;
    }
};

std::vector<CPoint> ShapeOf(COldPieceButtonHole& hole, int size) {
    CButtonHoleRecord r{};
    if (!hole.GetShape(size, r)) return {};
    return std::vector<CPoint>(r.begin(), r.begin() + hole.GetPointCount());
}

TEST(OldButtonHoleTest, PointsPerSubKind) {
    struct Row {
        const char* what;
        int subKind, anchor;
        std::vector<int> params;
        double angle;
        std::vector<CPoint> points;
    } rows[] = {
        {"keyhole", 2, 0, {30, 100, 300}, 0.0,
         {{1000, 1000}, {1050, 1087}, {1050, 913}, {1200, 1000}, {1030, 1000}}},
        {"keyhole turned by minus 90 degrees", 2, 0, {30, 100, 300}, 90.0,
         {{1000, 1000}, {1087, 950}, {913, 950}, {1000, 800}, {1000, 970}}},
        {"slit with bars, half of 5 is 2", 1, 1, {200, 5, 20}, 0.0,
         {{-20, 0}, {180, 0}, {-20, -2}, {-20, 2}, {180, -2}, {180, 2}}},
        {"a negative width swaps the bar ends", 1, 1, {200, -5, 20}, 0.0,
         {{-20, 0}, {180, 0}, {-20, 2}, {-20, -2}, {180, 2}, {180, -2}}},
        {"plain slit", 64, 1, {200, 20}, 0.0, {{-20, 0}, {180, 0}}},
        {"eyelet", 256, 1, {30, 60}, 0.0, {{0, 0}, {30, 0}, {60, 0}}},
        // An odd neck width rounds away from zero: 41 gives 21 either side.
        {"neck", 4, 1, {20, 60, 400, 100, 41}, 0.0,
         {{0, 0}, {10, 59}, {10, -59}, {240, 0}, {240, 21}, {240, -21}, {340, 21}, {340, -21}, {20, 0}}},
        {"parallel neck at exactly the eye's width", 16, 1, {20, 60, 400, 120, 30}, 0.0,
         {{0, 0}, {20, 0}, {0, 60}, {0, -60}, {340, -15}, {340, 0}, {340, 15}, {340, -15}, {340, 15}}},
        {"two eyes at exactly the eye's width", 32, 1, {20, 60, 500, 120}, 0.0,
         {{0, 0}, {380, 0}, {20, 0}, {0, 60}, {0, -60}, {360, 0}, {380, 60}, {380, -60}}},
        // Damaged lengths (the tip inside the eye) give finite joints.
        {"tip inside the eye", 2, 1, {30, 100, 150}, 0.0, {{0, 0}, {100, 0}, {100, 0}, {50, 0}, {30, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CHoleFixture fx;
        auto hole = fx.Hole(row.subKind, row.anchor, row.params, row.angle);
        EXPECT_EQ(ShapeOf(*hole, 1), row.points);
    }
}

// An anchor whose place cannot be worked out still carries its buttonhole:
// the shape stands at the place the point reports.
TEST(OldButtonHoleTest, AnAnchorThatFailsCarriesTheShapeAtItsReportedPlace) {
    COldFile f = PieceFile(164, 2);
    f.elements = {FailingPoint(0, 1), FreePoint(164, 2, 1000, 1000), FreePoint(164, 2, 0, 0)};
    COldRead r = ReadOld(f);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    auto piece = std::make_unique<COldPiece>(r.style.get());
    for (const int subKind : {1, 4, 64}) {
        SCOPED_TRACE(subKind);
        const std::vector<int> params = subKind == 1 ? std::vector<int>{100, 20, 30} :
                                        subKind == 4 ? std::vector<int>{100, 20, 30, 40, 50} :
                                                       std::vector<int>{100, 20};
        COldPieceButtonHole failing(piece.get(), subKind, OldPointAt(r.style.get(), 0));
        COldPieceButtonHole placed(piece.get(), subKind, OldPointAt(r.style.get(), 2));
        failing.SetParams(params, 30.0);
        placed.SetParams(params, 30.0);
        // The anchor's first asking after reading is the shape's, and fails.
        OldPointAt(r.style.get(), 0)->MarkDirty(-1);
        const std::vector<CPoint> shape = ShapeOf(failing, 1);
        // A free point at the place reported, for the shape to compare with.
        const CPoint reported = ReportedPlace(OldPointAt(r.style.get(), 0), 1);
        OldPointAt(r.style.get(), 2)->SetPosition(reported.x, reported.y);
        OldPointAt(r.style.get(), 2)->MarkDirty(-1);
        ASSERT_FALSE(shape.empty());
        EXPECT_EQ(shape, ShapeOf(placed, 1));
    }
}

TEST(OldButtonHoleTest, BoundsStrokesAndHits) {
    CHoleFixture fx;
    auto keyhole = fx.Hole(2, 0, {30, 100, 300}, 0.0);
    // Ta, Tb, Q and the eye square P +- |P Tb| (100).
    EXPECT_EQ(keyhole->GetBounds(1), CRect(900, 900, 1201, 1101));
    // Turned a quarter about the anchor the same square stands.
    EXPECT_EQ(keyhole->GetRotatedBounds(1, CPoint(1000, 1000), 1.0, 0.0), CRect(900, 900, 1101, 1201));
    CRecordingDC dc;
    keyhole->Draw(1, &dc, CViewTransform(10.0, CPoint(0, 0)));
    // F-Q, Tb-Q and Ta-Q, the eye's arc about P from Tb to Ta, the inner
    // circle about P: at 10 units a pixel F (103, 100), Q (120, 100), Tb
    // (105, 91), Ta (105, 109), radii 10 and 3.
    EXPECT_EQ(dc.DumpDrawing(), "MoveTo 103,100\nLineTo 120,100\nMoveTo 105,91\nLineTo 120,100\nMoveTo 105,109\n"
                                "LineTo 120,100\nArc 90,90,110,110 105,91 105,109\nArc 97,97,103,103 103,100 103,100\n");
    CRecordingPlotJob job;
    keyhole->Plot(1, &job, CViewTransform(10.0, CPoint(0, 0)));
    EXPECT_EQ(job.m_calls.front(), "MoveTo 103 100");
    // A radius that rounds to nothing in output units is left out; an eyelet
    // is then nothing at all.
    CRecordingDC coarse;
    keyhole->Draw(1, &coarse, CViewTransform(100.0, CPoint(0, 0)));
    EXPECT_EQ(coarse.DumpDrawing(), "MoveTo 10,10\nLineTo 12,10\nMoveTo 11,9\nLineTo 12,10\nMoveTo 11,11\n"
                                    "LineTo 12,10\nArc 9,9,11,11 11,9 11,11\n");
    auto eyelet = fx.Hole(256, 1, {30, 40}, 0.0);
    CRecordingDC none;
    eyelet->Draw(1, &none, CViewTransform(100.0, CPoint(0, 0)));
    EXPECT_TRUE(none.GetCalls().empty());

    struct Hit {
        int subKind;
        std::vector<int> params;
        CPoint at;
        int hit;
        double distance;
    } hits[] = {
        {256, {30, 60}, {70, 0}, 1, 10.0},   // outside the outer circle by 10
        {256, {30, 60}, {20, 0}, 1, 0.0},    // inside it
        {256, {30, 60}, {75, 0}, 0, -1.0},   // 15 is not below the tolerance
        {128, {200, 40, 20}, {50, 10}, 1, 0.0},  // inside the rectangle
        {128, {200, 40, 20}, {50, 31}, 1, 11.0},  // beside its long side
        {1, {200, 40, 20}, {50, 5}, 1, 5.0},  // the slit is nearest
        {64, {200, 20}, {300, 0}, 0, -1.0},
    };
    for (const Hit& h : hits) {
        SCOPED_TRACE(testing::Message() << h.subKind << " " << h.at.x << "," << h.at.y);
        auto hole = fx.Hole(h.subKind, 1, h.params, 0.0);
        double d = -1.0;
        EXPECT_EQ(hole->HitTest(h.at, 12.0, &d), h.hit);
        EXPECT_EQ(d, h.distance);
    }
    // Without an anchor: no shape, nothing drawn or hit.
    COldPieceButtonHole bare(fx.piece.get(), 2);
    bare.SetParams({30, 100, 300}, 0.0);
    CButtonHoleRecord r{};
    EXPECT_EQ(bare.GetShape(1, r), 0);
    EXPECT_EQ(bare.GetBounds(1), CRect());
    double d = -1.0;
    EXPECT_EQ(bare.HitTest(CPoint(0, 0), 1e6, &d), 0);
}

TEST(OldButtonHoleTest, ShapesFollowTheSizesAndTheirCache) {
    CHoleFixture fx;
    auto hole = fx.Hole(64, 2, {200, 20}, 0.0);
    for (int size = 0; size < 3; ++size) {
        const int x = 400 + 100 * size;
        EXPECT_EQ(ShapeOf(*hole, size), std::vector<CPoint>({{x - 20, 500}, {x + 180, 500}})) << size;
        EXPECT_EQ(hole->IsDirty(size), 0);
    }
    CButtonHoleRecord r{};
    EXPECT_EQ(hole->GetShape(3, r), 0);
    // A size added is dirty with a zero record; the others keep theirs.
    hole->InsertSize(1);
    EXPECT_EQ(hole->GetSizeSlots(), 4);
    EXPECT_EQ(hole->IsDirty(1), 1);
    EXPECT_EQ(hole->IsDirty(0), 0);
    EXPECT_EQ(hole->IsDirty(2), 0);
    EXPECT_EQ(ShapeOf(*hole, 2), std::vector<CPoint>({{480, 500}, {680, 500}}));
    hole->RemoveSize(0);
    EXPECT_EQ(hole->GetSizeSlots(), 3);
    EXPECT_EQ(ShapeOf(*hole, 1), std::vector<CPoint>({{480, 500}, {680, 500}}));
    // A new angle marks every size dirty.
    hole->SetAngle(180.0);
    EXPECT_EQ(hole->IsDirty(1), 1);
    EXPECT_EQ(ShapeOf(*hole, 2), std::vector<CPoint>({{620, 500}, {420, 500}}));
    // Turned with the piece: drawn where the half-turned piece puts it.
    fx.piece->SetRotation(std::acos(-1.0));
    CRecordingDC turned;
    hole->DrawRotated(2, &turned, CViewTransform());
    ASSERT_FALSE(turned.GetCalls().empty());
}

}  // namespace
