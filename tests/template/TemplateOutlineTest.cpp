// The outline item of template pieces: its record read field by field, the
// joined seam line, the cut line with its corner shapes and clean-ups, the
// tagged vertices the conversion reads, and the piece's geometry built on it.
#include "template/TksWriter.h"
#include "TplFixtures.h"

#include "template/TplMessages.h"
#include "template/TplSettings.h"
#include "template/elements/TplLine.h"
#include "template/pieces/TplLineCrossings.h"
#include "template/pieces/TplPiece.h"
#include "template/pieces/TplPieceBorder.h"
#include "template/pieces/TplPieceGrainLine.h"
#include "template/points/TplPoint.h"

#include "model/file/ReadMessages.h"
#include "geometry/Distances.h"
#include "geometry/PointListOps.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/ViewTransform.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "common/FileWriters.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <random>
#include <vector>

namespace {

class TemplateOutlineTest : public TemplateTest {};

using CPts = std::vector<CPoint>;

// Points a (0,0), b (1000,0), c (1000,1000), d (0,1000) = indices 0-3, the
// lines ab, bc, cd, da = 4-7.
// Graded: each size moves the points outwards by 50 a size from the base (1).
CTksFile SquareFile(int version = 123, bool graded = false) {
    CTksFile f;
    f.version = version;
    if (graded) f.mode = 2;
    const auto point = [&f, graded](int x, int y) {
        std::vector<std::pair<int, int>> perSize;
        const int dx = x ? 1 : -1;
        const int dy = y ? 1 : -1;
        if (graded)
            for (int s = 0; s < 3; ++s) perSize.push_back({x + dx * 50 * (s - 1), y + dy * 50 * (s - 1)});
        f.FreePoint(x, y, 1, 5, perSize);
    };
    point(0, 0);
    point(1000, 0);
    point(1000, 1000);
    point(0, 1000);
    f.Line(0, 1);
    f.Line(1, 2);
    f.Line(2, 3);
    f.Line(3, 0);
    return f;
}

const std::vector<CTksFile::CSegmentRec> kSquare = {{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}};

CTplPieceBorder* BorderOf(const CTplPiece* piece) {
    CTplPieceItem* item = nullptr;
    return piece->FindItem(CTplPieceItem::kBorder, item) ? static_cast<CTplPieceBorder*>(item) : nullptr;
}

struct CEntry {
    int start, end, corner, extension;
    bool operator==(const CEntry&) const = default;
};

std::vector<CEntry> Entries(const CTplPieceBorder* b) {
    std::vector<CEntry> out;
    for (int pos = b->GetFirstOuterPosition(); pos != -1;) {
        CTplPoint* p = nullptr;
        CEntry e{};
        b->GetNextOuter(pos)->Get(p, e.start, e.end, e.corner, e.extension);
        out.push_back(e);
    }
    return out;
}

// A piece in a style of its own, built in code: points at the given places,
// lines between consecutive points round the ring, one outline item.
struct CRingPiece {
    std::unique_ptr<CTplStyle> style = ThreeSizes();
    CTplPiece piece{style.get()};
    std::vector<CTplPoint*> points;
    CTplPieceBorder* border = nullptr;

    explicit CRingPiece(const CPts& at) {
        style->SetScale(100);
        for (const CPoint& p : at) points.push_back(Add<CTplPointFree>(*style, p));
        border = AddRingBorder(*style, piece, points);
    }
    CPts Outer(int size = 1) {
        CPointList out;
        border->GetOuterPolyline(size, out);
        return Points(out);
    }
};

const CPts kSquare100 = {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}};

// An open curve whose first and last drafting points it reports.
struct CRingCurve : COpenPoly {
    using COpenPoly::COpenPoly;
    void GetFirstLastPoints(CTplPoint*& first, CTplPoint*& last) const override {
        std::vector<CTplPoint*> p;
        GetPoints(p);
        first = p.front();
        last = p.back();
    }
};

}  // namespace

TEST_F(TemplateOutlineTest, OutlineRecordsReadByVersionAndMendOldCornerTypes) {
    struct Case {
        const char* name;
        int version;
        std::vector<CTksFile::COuterRec> written;
        std::vector<CEntry> read;
    } cases[] = {
        // One width an entry: each entry starts with the width the entry before it ends with.
        {"105 widths carried", 105, {{0, 0, 10, 1, 0}, {1, 0, 20, 1, 0}, {2, 0, 30, 1, 0}},
         {{30, 10, 1, 0}, {10, 20, 1, 0}, {20, 30, 1, 0}}},
        {"8 and 9 blunted", 123, {{0, 5, 6, 8, 99}, {1, 3, 7, 9, 99}}, {{5, 6, 12, 5}, {3, 7, 12, 7}}},
        // Version 110 stores an extension only for corners 10 and 11: the next entry still reads.
        {"110 extension of 10", 110, {{0, 1, 2, 10, 44}, {1, 3, 4, 3, 55}, {2, 5, 6, 11, 66}},
         {{1, 2, 10, 44}, {3, 4, 3, 0}, {5, 6, 11, 66}}},
        // Below 106 the start width is still 0 when type 8 takes it.
        {"105 type 8", 105, {{0, 0, 9, 8, 0}, {1, 0, 4, 1, 0}}, {{4, 9, 12, 0}, {9, 4, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTksFile f = SquareFile(c.version);
        f.Piece({}, 1);
        f.BorderItem(kSquare, c.written);
        auto style = ReadTks(f.Bytes());
        ASSERT_TRUE(style);
        const CTplPieceBorder* b = BorderOf(style->GetPieceAt(0));
        ASSERT_TRUE(b);
        EXPECT_EQ(Entries(b), c.read);
        EXPECT_EQ(b->GetSegmentCount(), 4);
    }
}

TEST_F(TemplateOutlineTest, OutlineReferencesLinkByKindAndCountsAreBounded) {
    CTksFile f = SquareFile();
    f.Piece({}, 1);
    // A point as the element, a line as a point, indices past the end.
    f.BorderItem({{0, 0, 1}, {4, 5, 1}, {4, 0, 99}, {-1, -1, -1}}, {{4, 10, 10, 1, 0}, {77, 1, 1, 1, 0}});
    auto style = ReadTks(f.Bytes());
    ASSERT_TRUE(style);
    CTplPieceBorder* b = BorderOf(style->GetPieceAt(0));
    ASSERT_TRUE(b);
    int pos = b->GetFirstSegmentPosition();
    for (int i = 0; i < 4; ++i) {
        const CTplBorderSegment* seg = b->GetNextSegment(pos);
        CTplElement* e = nullptr;
        CTplPoint* s = nullptr;
        CTplPoint* t = nullptr;
        seg->Get(e, s, t);
        EXPECT_EQ(e != nullptr, i == 1 || i == 2) << i;
        EXPECT_EQ(s != nullptr, i == 0 || i == 2) << i;
        EXPECT_EQ(t != nullptr, i < 2) << i;
        CPointList q;
        seg->GetPolyline(1, q);
        EXPECT_TRUE(q.IsEmpty()) << i;  // a missing reference gives no stretch
    }
    for (int p = b->GetFirstOuterPosition(); p != -1;) EXPECT_EQ(b->GetNextOuter(p)->GetPoint(), nullptr);
    for (const CEntry& e : Entries(b)) EXPECT_EQ(e.corner, 1);
    CPointList outline;
    b->GetPolyline(1, outline);
    EXPECT_TRUE(outline.IsEmpty());

    for (const auto& [segments, entries] : {std::pair{0x7FFFFFFF, 0}, std::pair{0, 0x7FFFFFFF}}) {
        CTksFile bomb = SquareFile();
        bomb.Piece({}, 1);
        bomb.pieces.I32(1).I32(segments);
        if (segments == 0) bomb.pieces.I32(entries);
        CReadResult result;
        EXPECT_FALSE(ReadTks(bomb.Bytes(), &result));
        EXPECT_EQ(result.messageId, IDS_TPL_DAMAGED);
    }
}

TEST_F(TemplateOutlineTest, SegmentsJoinIntoOneCounterClockwiseOutline) {
    struct Case {
        const char* name;
        std::vector<CTksFile::CSegmentRec> segments;
        CPts outline;
        int reversed;
    } cases[] = {
        {"counter-clockwise", kSquare, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 0},
        {"clockwise", {{7, 0, 3}, {6, 3, 2}, {5, 2, 1}, {4, 1, 0}}, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 1},
        // The second segment meets neither end of the first: it goes in front,
        // and the later ones join at the head.
        {"second in front", {{4, 0, 1}, {7, 3, 0}, {6, 2, 3}, {5, 1, 2}}, {{1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}},
         0},
        // Stored backwards the later ones are turned to meet the end.
        {"turned segments", {{4, 0, 1}, {5, 2, 1}, {6, 3, 2}, {7, 0, 3}}, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTksFile f = SquareFile();
        f.Piece({}, 1);
        f.BorderItem(c.segments, {});
        auto style = ReadTks(f.Bytes());
        ASSERT_TRUE(style);
        CTplPieceBorder* b = BorderOf(style->GetPieceAt(0));
        CPointList outline;
        b->GetPolyline(1, outline);
        EXPECT_EQ(Points(outline), c.outline);
        EXPECT_EQ(b->IsReversed(), c.reversed);
        EXPECT_EQ(b->IsDirty(1), 0);
        EXPECT_EQ(b->IsDirty(0), 1);
        EXPECT_EQ(b->ContainsPoint(1, 500, 500), 1);
        EXPECT_EQ(b->ContainsPoint(1, 1000, 500), 1);  // on the outline
        EXPECT_EQ(b->ContainsPoint(1, 1010, 500), 0);
    }
}

TEST_F(TemplateOutlineTest, LaterSegmentsTouchingNeitherEndJoinByTheNearerEnd) {
    // c2 lies 5 units right of c: the segment c2-d touches no end exactly.
    CRingPiece ring({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    auto* c2 = Add<CTplPointFree>(*ring.style, CPoint(1005, 1000));
    CTplPieceBorder* b = new CTplPieceBorder(&ring.piece);
    ring.piece.RemoveItem(ring.border);
    delete ring.border;
    ring.piece.AddItem(b);
    auto* line = Add<CTplLine>(*ring.style, 0, 1, ring.points[3], c2);
    CTplPoint* const* p = ring.points.data();
    b->AddSegment(Add<CTplLine>(*ring.style, 0, 1, p[0], p[1]), p[0], p[1]);
    b->AddSegment(Add<CTplLine>(*ring.style, 0, 1, p[1], p[2]), p[1], p[2]);
    b->AddSegment(line, p[3], c2);  // stored from d to c2: turned round to meet c
    b->AddSegment(Add<CTplLine>(*ring.style, 0, 1, p[3], p[0]), p[3], p[0]);
    CPointList outline;
    b->GetPolyline(1, outline);
    EXPECT_EQ(Points(outline), (CPts{{0, 0}, {1000, 0}, {1000, 1000}, {1005, 1000}, {0, 1000}}));
}

TEST_F(TemplateOutlineTest, CurveSegmentsTakeTheirStretchOfTheCurve) {
    auto style = ThreeSizes();
    style->SetScale(100);
    CTplPiece piece(style.get());
    const auto at = FreePoints(*style, {{0, 0}, {500, -200}, {1000, 0}, {500, 700}});
    auto* open = Add<COpenPoly>(*style, std::vector<CTplPoint*>{at[0], at[1], at[2]});
    auto* ring = Add<CRingCurve>(*style, std::vector<CTplPoint*>{at[0], at[1], at[2], at[3], at[0]});
    auto* off1 = Add<CTplPointFree>(*style, CPoint(300, 400));
    auto* off2 = Add<CTplPointFree>(*style, CPoint(800, 500));
    CTplBorderSegment seg(nullptr);
    struct Case {
        const char* name;
        CTplElement* element;
        CTplPoint* start;
        CTplPoint* end;
        CPts stretch;
    } cases[] = {
        {"open curve end to end", open, at[0], at[2], {{0, 0}, {500, -200}, {1000, 0}}},
        {"open curve part", open, at[1], at[2], {{500, -200}, {1000, 0}}},
        // Points off the curve: a straight piece between them.
        {"points off the curve", open, off1, off2, {{300, 400}, {800, 500}}},
        // First and last drafting point the same: the whole curve.
        {"closed through one point", ring, at[0], at[0], {{0, 0}, {500, -200}, {1000, 0}, {500, 700}, {0, 0}}},
        {"from the shared point", ring, at[0], at[2], {{0, 0}, {500, -200}, {1000, 0}}},
        {"to the shared point", ring, at[2], at[0], {{1000, 0}, {500, 700}, {0, 0}}},
        {"a point is no path", at[1], at[0], at[2], {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTplPieceBorder border(&piece);
        border.AddSegment(c.element, c.start, c.end);
        CPointList q;
        int pos = 0;
        border.GetNextSegment(pos)->GetPolyline(1, q);
        EXPECT_EQ(Points(q), c.stretch);
    }
}

TEST_F(TemplateOutlineTest, OffsetTestsReadTheEntriesInOrder) {
    struct Case {
        std::vector<std::pair<int, int>> widths;  // start, end
        int negative;
        int mixed;
    } cases[] = {
        {{}, 0, 0},
        {{{0, 0}, {0, 0}}, 0, 0},
        {{{10, -5}}, 1, 1},
        {{{0, 0}, {10, 10}, {-5, -5}}, 0, 1},
        {{{0, 0}, {-10, 0}, {5, 5}}, 1, 1},
        {{{-1, -2}, {-3, 0}}, 1, 0},
    };
    for (const Case& c : cases) {
        CRingPiece ring(kSquare100);
        for (const auto& [s, e] : c.widths) ring.border->AddOuter(ring.points[0], s, e, 1, 0);
        EXPECT_EQ(ring.border->IsOuterOffsetNegative(), c.negative);
        EXPECT_EQ(ring.border->HasMixedOffsets(), c.mixed);
        EXPECT_EQ(ring.piece.IsOuterOffsetNegative(), c.negative);
        EXPECT_EQ(ring.piece.HasMixedOffsets(), c.mixed);
        EXPECT_EQ(ring.piece.HasOuterOutline(), c.widths.empty() ? 0 : 1);
    }
}

TEST_F(TemplateOutlineTest, CutLineOfAGrownSquareAndItsCornerShapes) {
    // One entry at b (10000, 0), width 1000 all round; the other corners are mitred.
    const CPoint a2(-1000, -1000), c2(11000, 11000), d2(-1000, 11000);
    struct Case {
        int corner;
        int extension;
        CPts atB;  // what stands for b's mitre (11000, -1000)
    } cases[] = {
        {1, 0, {{11000, -1000}}},
        // Folded back: the allowance mirrored over the edge it folds on.
        {2, 0, {{11000, -1000}, {11000, 0}}},
        {3, 0, {{10000, -1000}, {11000, -1000}}},
        {4, 0, {{11000, -1000}, {11000, 0}}},
        {5, 0, {{10000, -1000}, {11000, -1000}}},
        {6, 0, {{10000, -1000}, {11000, 0}}},
        {7, 0, {{10000, -1000}, {11000, 0}}},
        {10, 500, {{10500, -1000}, {10500, 0}, {11000, 0}}},
        {11, 500, {{10000, -1000}, {10000, -500}, {11000, -500}}},
        // Across the bisector 500 beyond b.
        {12, 500, {{9708, -1000}, {11000, 292}}},
        // At a right angle the two step lines are one: the step is a cut.
        {13, 300, {{9424, -1000}, {11000, 576}}},
        {14, 500, {{10500, -1000}, {10500, 0}, {11000, 0}}},
        {15, 500, {{10000, -1000}, {10000, -500}, {11000, -500}}},
        {20, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.corner);
        CRingPiece ring(kSquare100);
        ring.border->AddOuter(ring.points[1], 1000, 1000, c.corner, c.extension);
        CPts expected{a2};
        expected.insert(expected.end(), c.atB.begin(), c.atB.end());
        expected.push_back(c2);
        expected.push_back(d2);
        EXPECT_EQ(ring.Outer(), expected);
        EXPECT_EQ(ring.Outer(0), expected);  // the square is the same in every size
    }
}

TEST_F(TemplateOutlineTest, CutLineCornersAtAConcaveCorner) {
    // An L: the corner at (5000, 5000) turns right.
    const CPts l = {{0, 0}, {10000, 0}, {10000, 5000}, {5000, 5000}, {5000, 10000}, {0, 10000}};
    const auto cut = [&l](int corner, int ext) {
        CRingPiece ring(l);
        ring.border->AddOuter(ring.points[0], 1000, 1000, 1, 0);
        ring.border->AddOuter(ring.points[3], 1000, 1000, corner, ext);
        return ring.Outer();
    };
    const CPts mitred = cut(1, 0);
    EXPECT_EQ(mitred, (CPts{{-1000, -1000}, {11000, -1000}, {11000, 6000}, {6000, 6000}, {6000, 11000},
                            {-1000, 11000}}));
    // Squared corners need a convex corner. The other shapes' allowance ends
    // cross each other at a concave corner: the loop they make is cut away,
    // leaving the mitre. Prolonged edges leave a slanted cut where the
    // prolongation's end meets the next allowance line.
    struct Case {
        int corner;
        int extension;
        CPts atE;  // what stands for the mitre (6000, 6000)
    } cases[] = {
        {4, 0, {{6000, 6000}}},
        {5, 0, {{6000, 6000}}},
        {6, 0, {{6000, 6000}}},
        {7, 0, {{6000, 6000}}},
        {10, 500, {{4750, 6000}}},
        {11, 500, {{6000, 4750}}},
        {12, 500, {{6000, 6000}}},
        {13, 300, {{6000, 6000}}},
        {14, 500, {{6000, 6000}}},
        {15, 500, {{6000, 6000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.corner);
        CPts expected = {{-1000, -1000}, {11000, -1000}, {11000, 6000}};
        expected.insert(expected.end(), c.atE.begin(), c.atE.end());
        expected.push_back({6000, 11000});
        expected.push_back({-1000, 11000});
        EXPECT_EQ(cut(c.corner, c.extension), expected);
    }
    // Folded back at a concave corner: no shape to look for, but a closed line.
    for (const int corner : {2, 3}) EXPECT_GE(cut(corner, 0).size(), 4u) << corner;
}

TEST_F(TemplateOutlineTest, CutLineWidthsTaperAlongThePathAndNearPointsAreNoCorners) {
    // Entries of 0 at a and 200 at b with two outline points between them.
    CRingPiece taper({{0, 0}, {2500, 0}, {5000, 0}, {10000, 0}, {10000, 10000}, {0, 10000}});
    taper.border->AddOuter(taper.points[0], 200, 0, 1, 0);
    taper.border->AddOuter(taper.points[3], 200, 200, 1, 0);
    const CPts outer = taper.Outer();
    // The tapering edge is straight: its allowance lines are one line, and
    // each point's corner is the foot of the point on it, 50 and 100 out.
    EXPECT_EQ(outer, (CPts{{-200, 4}, {2499, -50}, {4998, -100}, {10204, -204}, {10200, 10200}, {-200, 10200}}));

    // (10000, 30) lies within half a millimetre of b: offset in the reference
    // only, the corner pass goes from b straight to c.
    CRingPiece near({{0, 0}, {10000, 0}, {10000, 30}, {10000, 10000}, {0, 10000}});
    near.border->AddOuter(near.points[0], 1000, 1000, 1, 0);
    EXPECT_EQ(near.Outer(), (CPts{{-1000, -1000}, {11000, -1000}, {11000, 11000}, {-1000, 11000}}));

    // Negative widths: the feet at each corner cross, and the loops go.
    CRingPiece inside(kSquare100);
    inside.border->AddOuter(inside.points[0], -1000, -1000, 1, 0);
    CPointList in;
    inside.border->GetOuterPolyline(1, in);
    EXPECT_DOUBLE_EQ(std::fabs(PolygonArea(in)), 8000.0 * 8000.0);
    for (const CPoint& p : in) {
        EXPECT_TRUE(p.x >= 1000 && p.x <= 9000 && p.y >= 1000 && p.y <= 9000) << p.x << "," << p.y;
    }

    // An entry off the outline gives no cut line; no entries leave it as it was.
    CRingPiece off(kSquare100);
    off.border->AddOuter(Add<CTplPointFree>(*off.style, CPoint(5, 5)), 1000, 1000, 1, 0);
    EXPECT_TRUE(off.Outer().empty());
}

TEST_F(TemplateOutlineTest, IndexedLoopSearchEqualsThePlainScan) {
    std::mt19937 random(90);
    std::uniform_int_distribution<int> coordinate(-5000, 5000);
    std::uniform_int_distribution<int> count(4, 40);
    int changed = 0;
    for (int round = 0; round < 1000; ++round) {
        CPointList ring;
        const int n = count(random);
        for (int i = 0; i < n; ++i) ring.AddTail(CPoint(coordinate(random), coordinate(random)));
        if (round % 7 == 0) ring.AddTail(CPoint(ring.GetHead()));  // a repeated point
        CPointList plain = ring;
        CPointList indexed = ring;
        CTplPieceBorder::RemoveLoopsPlain(plain);
        CTplPieceBorder::RemoveLoops(indexed);
        ASSERT_EQ(Points(indexed), Points(plain)) << round;
        CPointList smallPlain = ring;
        CPointList smallIndexed = ring;
        CTplPieceBorder::RemoveSmallLoopsPlain(smallPlain);
        CTplPieceBorder::RemoveSmallLoops(smallIndexed);
        ASSERT_EQ(Points(smallIndexed), Points(smallPlain)) << round;
        changed += plain.GetCount() != ring.GetCount() ? 1 : 0;
    }
    EXPECT_GT(changed, 900);

    // The nearest crossing of a line or ray, searched in growing squares,
    // equals the plain scan's; spread rings make the squares grow.
    std::uniform_int_distribution<int> spread(-3000000, 3000000);
    int found = 0;
    for (int round = 0; round < 1000; ++round) {
        CPointList ring;
        const int n = count(random) * (round % 3 + 1);
        auto& pick = round % 2 ? coordinate : spread;
        for (int i = 0; i < n; ++i) ring.AddTail(CPoint(pick(random), pick(random)));
        ring.AddTail(CPoint(ring.GetHead()));
        const CPoint a(pick(random), pick(random));
        const CPoint b = round % 5 ? CPoint(pick(random), pick(random)) : ring.GetHead();
        const CPoint z = round % 4 ? CPoint(pick(random), pick(random)) : a;
        for (const int ray : {0, 1}) {
            CPoint plain(-1, -1);
            CPoint indexed(-2, -2);
            const int p = CTplPieceBorder::NearestCrossing(ring, a, b, ray, z, plain, 0);
            ASSERT_EQ(CTplPieceBorder::NearestCrossing(ring, a, b, ray, z, indexed, 1), p) << round;
            if (p) {
                EXPECT_EQ(indexed, plain) << round;
            }
            found += p;
        }
    }
    EXPECT_GT(found, 1000);
}

// The outline kept for meeting lines gives what the list scan of the closed
// outline gives, point for point and in the same order: lines through
// vertices, along segments, past the outline and through one point, over
// rings of a few points to a few thousand (runs of segments passed over
// whole), with repeated points and the degenerate short outlines.
TEST_F(TemplateOutlineTest, KeptOutlineMeetsLinesAsTheListScan) {
    std::mt19937 random(94);
    std::uniform_int_distribution<int> coordinate(-5000, 5000);
    int met = 0;
    for (int round = 0; round < 400; ++round) {
        CPointList ring;
        const int n = round < 4 ? round : (round % 4 == 0 ? 2000 : 3 + round % 60);
        if (round % 4 == 0 && n > 3) {
            // A long wavy ring, as drafted outlines are.
            for (int i = 0; i < n; ++i) {
                const double t = 2.0 * std::numbers::pi * i / n;
                const double r = 4000.0 + 300.0 * std::sin(7.0 * t + round);
                ring.AddTail(CPoint(static_cast<int>(std::lround(r * std::cos(t))),
                                    static_cast<int>(std::lround(r * std::sin(t)))));
            }
        } else {
            for (int i = 0; i < n; ++i) ring.AddTail(CPoint(coordinate(random), coordinate(random)));
        }
        if (round % 5 == 1 && !ring.IsEmpty()) ring.AddTail(CPoint(ring.GetTail()));  // a repeated point
        CPointList closed = ring;
        if (!closed.IsEmpty()) closed.AddTail(CPoint(closed.GetHead()));
        const CTplLineCrossings kept(ring);
        const std::vector<CPoint> points = Points(ring);
        for (int line = 0; line < 12; ++line) {
            CPoint a(coordinate(random), coordinate(random));
            CPoint b(coordinate(random), coordinate(random));
            if (!points.empty() && line % 3 == 0) a = points[static_cast<std::size_t>(line) % points.size()];
            if (points.size() > 1 && line % 4 == 1) {  // along a segment
                a = points[0];
                b = points[1];
            }
            if (line == 11) b = a;
            CPointList plain;
            CPointList indexed;
            const int p = IntersectLine2PPolyline(a.x, a.y, b.x, b.y, closed, plain);
            ASSERT_EQ(kept.CrossLine(a.x, a.y, b.x, b.y, indexed), p) << round << " " << line;
            ASSERT_EQ(Points(indexed), Points(plain)) << round << " " << line;
            met += p;
        }
    }
    EXPECT_GT(met, 2000);
}

TEST_F(TemplateOutlineTest, LoopAndSpikeCleanUps) {
    // A bow tie: the larger half stays.
    CPointList tie = VectorToPointList({{0, 0}, {4000, 4000}, {4000, 0}, {0, 2000}});
    CTplPieceBorder::RemoveLoops(tie);
    EXPECT_LT(tie.GetCount(), 4);
    // Small loops: two real lobes both stay; an edge doubling back on itself
    // (no area) goes.
    const CPts tieRing = {{0, 0}, {4000, 4000}, {4000, 0}, {0, 4000}};
    CPointList lobes = VectorToPointList(tieRing);
    CTplPieceBorder::RemoveSmallLoops(lobes);
    EXPECT_EQ(Points(lobes), tieRing);
    CPointList back = VectorToPointList({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 400}, {0, 600}});
    CTplPieceBorder::RemoveSmallLoops(back);
    EXPECT_EQ(std::fabs(PolygonArea(back)), 1000.0 * 1000.0);
    EXPECT_LT(back.GetCount(), 6);
    // A spike: an arm that runs 50 back down the edge it came up.
    CPointList spike = VectorToPointList({{0, 0}, {1000, 0}, {1000, 500}, {1000, 450}, {1000, 1000}, {0, 1000}});
    CTplPieceBorder::RemoveSpikes(spike, 100);
    EXPECT_EQ(Points(spike), (CPts{{0, 0}, {1000, 0}, {1000, 500}, {1000, 1000}, {0, 1000}}));
    // Longer than s it stays.
    CPointList arm = VectorToPointList({{0, 0}, {1000, 0}, {1000, 500}, {1000, 300}, {1000, 1000}, {0, 1000}});
    CTplPieceBorder::RemoveSpikes(arm, 100);
    EXPECT_EQ(arm.GetCount(), 6);
}

TEST_F(TemplateOutlineTest, OutlineVerticesTagCornersAndCarrySeamPseudoVertices) {
    CRingPiece ring(kSquare100);
    ring.border->AddOuter(ring.points[1], 40000, -40000, 12, 77);
    ring.border->AddOuter(ring.points[3], 10, 20, 3, 55);
    ring.border->AddOuter(Add<CTplPointFree>(*ring.style, CPoint(5, 5)), 1, 1, 1, 0);  // matches no vertex
    int type = -1;
    CVertexList v;
    ring.border->GetOutlineVertices(10.0, type, v);
    EXPECT_EQ(type, 0);
    const auto packed = [](int s, int e) {
        return static_cast<std::int32_t>((static_cast<std::uint32_t>(s) << 16) | (static_cast<std::uint32_t>(e) & 0xFFFFu));
    };
    const std::vector<COutlineVertex> expected = {
        {0, 0, 0},
        {10000, 0, 0},
        {packed(32767, -32768), 12, 128},
        {77, 0, 128},
        {10000, 10000, 0},
        {0, 10000, 0},
        {packed(10, 20), 3, 128},
    };
    EXPECT_EQ(ListToVector(v), expected);
}

TEST_F(TemplateOutlineTest, OutlineStoreReadsBackAndShapeIsTheCutLine) {
    CTksFile f = SquareFile();
    f.Piece({}, 2);
    f.GrainLineItem({0, 0}, {0, 100});
    f.BorderItem(kSquare, {{1, 10, 10, 1, 0}, {3, 5, 6, 13, 7}});
    auto style = ReadTks(f.Bytes());
    ASSERT_TRUE(style);
    CTplPiece* piece = style->GetPieceAt(0);
    // Stored with the outline first.
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        piece->Store(ar);
    }
    CMemFile in(out.GetData());
    CArchive ar(&in, CArchive::load);
    CTplPiece back(style.get());
    ASSERT_EQ(back.Load(ar), 1);
    ASSERT_EQ(back.GetItemCount(), 2);
    EXPECT_EQ(back.Items()[0]->GetKind(), CTplPieceItem::kBorder);
    EXPECT_EQ(Entries(BorderOf(&back)), Entries(BorderOf(piece)));
    CPointList a;
    CPointList b;
    BorderOf(&back)->GetOuterPolyline(2, a);
    BorderOf(piece)->GetOuterPolyline(2, b);
    EXPECT_EQ(Points(a), Points(b));
    CTplPiece copy(style.get());
    copy.CopyFrom(*piece);
    EXPECT_EQ(Entries(BorderOf(&copy)), Entries(BorderOf(piece)));

    // The shape record: kind, count, points; the cut line unless negative
    // widths are the seam line's own.
    for (const int negative : {0, 1}) {
        CRingPiece ring(kSquare100);
        ring.border->AddOuter(ring.points[0], negative ? -1000 : 1000, negative ? -1000 : 1000, 1, 0);
        for (const int setting : {0, 1}) {
            g_TplSettings.negativeOuterIsCut = setting;
            CMemFile shape;
            {
                CArchive store(&shape, CArchive::store);
                ring.border->StoreShape(1, store);
            }
            CMemFile read(shape.GetData());
            CArchive load(&read, CArchive::load);
            int kind = 0;
            int count = 0;
            load >> kind >> count;
            EXPECT_EQ(kind, 1);
            const bool seam = negative && !setting;
            ASSERT_EQ(count, 4);
            CPointList points;
            for (int i = 0; i < count; ++i) {
                int x = 0;
                int y = 0;
                load >> x >> y;
                points.AddTail(CPoint(x, y));
            }
            const CRect expected = seam       ? CRect(0, 0, 10001, 10001)
                                   : negative ? CRect(1000, 1000, 9001, 9001)
                                              : CRect(-1000, -1000, 11001, 11001);
            EXPECT_EQ(BoundingRectOfPoints(points), expected) << negative << setting;
        }
    }
    SetTemplateDefaults();
}

// ---- the piece's geometry --------------------------------------------------------

TEST_F(TemplateOutlineTest, PieceBoundsFollowTheAnchorAndSkipGrainLines) {
    auto style = ThreeSizes();
    style->SetScale(100);
    // The anchor lies at (100, 100) in the base size and 5 right, 3 up in size 2.
    auto* anchor = GradedPoint(*style, CPoint(100, 100), CPoint(5, -3));
    const auto corners = FreePoints(*style, {{0, 0}, {1000, 0}, {1000, 500}, {0, 500}});
    CTplPiece piece(style.get());
    auto* border = new CTplPieceBorder(&piece);
    piece.AddItem(new CTplPieceGrainLine(&piece, -900, -900, 5000, 5000));
    piece.AddItem(border);
    for (std::size_t i = 0; i < 4; ++i)
        border->AddSegment(Add<CTplLine>(*style, 0, 1, corners[i], corners[(i + 1) % 4]), corners[i],
                           corners[(i + 1) % 4]);
    EXPECT_EQ(piece.GetAnchorOffset(2), CPoint(0, 0));
    EXPECT_EQ(piece.GetBounds(1), CRect(0, 0, 1001, 501));
    piece.SetAnchorElement(anchor);
    piece.MarkDirty(-1);
    EXPECT_EQ(piece.GetAnchorOffset(1), CPoint(0, 0));
    EXPECT_EQ(piece.GetAnchorOffset(2), CPoint(5, -3));
    EXPECT_EQ(piece.GetBounds(2), CRect(-5, 3, 996, 504));
    EXPECT_EQ(piece.IsBoundsDirty(2), 0);
    // Unturned, the placed bounds are the items' turned bounds.
    EXPECT_EQ(piece.GetPlacedBounds(1), border->GetRotatedBounds(1, 500, 250, 0.0, 1.0));
    // A quarter turn about the centre (500, 250) of the base-size bounds.
    piece.SetRotation(-std::numbers::pi / 2);
    EXPECT_EQ(piece.GetPlacedBounds(1), CRect(250, -250, 750, 750));
    // Only grain lines: empty.
    CTplPiece bare(style.get());
    bare.AddItem(new CTplPieceGrainLine(&bare, 0, 0, 10, 10));
    EXPECT_TRUE(bare.GetBounds(1).IsRectEmpty());
    // An item keeping the base bounds counts as (0, 0, 1, 1).
    struct CPlain : CTplPieceItem {
        using CTplPieceItem::CTplPieceItem;
    };
    bare.AddItem(new CPlain(&bare, CTplPieceItem::kDrill));
    bare.MarkDirty(-1);
    EXPECT_EQ(bare.GetBounds(1), CRect(0, 0, 1, 1));
}

TEST_F(TemplateOutlineTest, PieceAreaPerimeterAndHits) {
    CRingPiece ring({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    EXPECT_EQ(ring.piece.GetPerimeter(1, 0), 400);
    EXPECT_EQ(ring.piece.GetArea(1, 1), 10000.0);  // no entries: the seam line
    ring.border->AddOuter(ring.points[0], 10, 10, 1, 0);
    EXPECT_EQ(ring.piece.GetArea(1, 1), 120.0 * 120.0);
    EXPECT_EQ(ring.piece.GetPerimeter(1, 1), 480);
    EXPECT_EQ(ring.piece.GetArea(1, 0), 10000.0);
    EXPECT_EQ(ring.piece.ContainsPoint(1, 50, 50), 1);
    CTplPiece none(ring.style.get());
    EXPECT_EQ(none.GetArea(1, 1), 0.0);
    EXPECT_EQ(none.GetPerimeter(1, 1), 0);
    EXPECT_EQ(none.ContainsPoint(1, 0, 0), 0);
    CPointList untouched = VectorToPointList({{7, 7}});
    none.GetShapedOutline(1, untouched);
    EXPECT_EQ(Points(untouched), (CPts{{7, 7}}));

    // Hits: the earlier of two equally near grain lines wins; the mask filters.
    CTplPiece piece(ring.style.get());
    auto* first = new CTplPieceGrainLine(&piece, 0, 10, 100, 10);
    auto* second = new CTplPieceGrainLine(&piece, 0, -10, 100, -10);
    piece.AddItem(first);
    piece.AddItem(second);
    CTplPieceItem* hit = nullptr;
    double distance = -1.0;
    ASSERT_EQ(piece.HitTest(50, 0, 20.0, -1, &hit, &distance), 1);
    EXPECT_EQ(hit, first);
    EXPECT_DOUBLE_EQ(distance, 10.0);
    EXPECT_EQ(piece.HitTest(50, -8, 20.0, CTplPieceItem::kGrainLine, &hit, &distance), 1);
    EXPECT_EQ(hit, second);
    hit = nullptr;
    EXPECT_EQ(piece.HitTest(50, 0, 20.0, CTplPieceItem::kBorder, &hit, &distance), 0);
    EXPECT_EQ(hit, nullptr);
}

TEST_F(TemplateOutlineTest, GrainLineAcrossThePieceInEverySize) {
    struct Case {
        const char* name;
        CPoint a, b;
        CPoint start, end;
    } cases[] = {
        // Horizontal through the square: 0.6 of the crossing, centred.
        {"horizontal", {0, 0}, {10, 0}, {2000, 5000}, {8000, 5000}},
        {"vertical", {3, 0}, {3, 10}, {5000, 2000}, {5000, 8000}},
        // Equal points give no direction: along +x.
        {"equal points", {4, 4}, {4, 4}, {2000, 5000}, {8000, 5000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRingPiece ring(kSquare100);
        ring.piece.SetGrainLine(c.a.x, c.a.y, c.b.x, c.b.y);
        ring.piece.SetGrainLine(c.a.x, c.a.y, c.b.x, c.b.y);  // reuses the item
        ASSERT_EQ(ring.piece.GetItemCount(), 2);
        auto* g = static_cast<CTplPieceGrainLine*>(ring.piece.Items()[1]);
        for (int size = 0; size < 3; ++size) {
            CPoint s;
            CPoint e;
            g->GetEnds(size, s, e);
            EXPECT_EQ(s, c.start);
            EXPECT_EQ(e, c.end);
        }
    }
    // Across a strip 5 mm wide the line is 0.6 of 10 mm, centred on the crossing.
    CRingPiece strip({{0, 0}, {10000, 0}, {10000, 500}, {0, 500}});
    strip.piece.SetGrainLine(0, 0, 0, 1);
    auto* g = static_cast<CTplPieceGrainLine*>(strip.piece.Items()[1]);
    CPoint s;
    CPoint e;
    g->GetBaseEnds(s, e);
    EXPECT_EQ(s, CPoint(5000, -50));
    EXPECT_EQ(e, CPoint(5000, 550));
    // The fixed length caps it: 20 mm at most.
    g_TplSettings.grainLengthFixed = 1;
    g_TplSettings.grainMaxLength = 2000;
    CRingPiece capped(kSquare100);
    capped.piece.SetGrainAngle(0.0);
    static_cast<CTplPieceGrainLine*>(capped.piece.Items()[1])->GetBaseEnds(s, e);
    EXPECT_EQ(s, CPoint(4000, 5000));
    EXPECT_EQ(e, CPoint(6000, 5000));
    SetTemplateDefaults();

    // A damaged file's points at the bound of positions with widths and
    // extensions near the ends of the int range: every answer is worked out
    // without overflow (the sanitizers watch).
    const int far = kTplPositionBound;
    const int wide = 2000000000;
    CRingPiece huge({{-far, -far}, {far, -far}, {far, far}, {-far, far}});
    huge.border->AddOuter(huge.points[0], wide, wide, 2, wide);
    huge.border->AddOuter(huge.points[1], -wide, wide, 10, wide);
    huge.border->AddOuter(huge.points[2], wide, -wide, 13, -wide);
    huge.border->AddOuter(huge.points[3], wide, wide, 12, wide);
    huge.piece.SetGrainLine(0, 0, 1, 1);
    huge.piece.SetRotation(0.5);
    CPointList seam;
    huge.piece.GetBorderPolyline(1, seam);
    EXPECT_EQ(seam.GetCount(), 4);
    huge.piece.GetPlacedBounds(1);
    huge.piece.GetArea(1, 1);
    huge.piece.GetPerimeter(1, 1);
    EXPECT_EQ(huge.piece.GetPerimeter(1, 0), 8 * far);
    int type = 0;
    CVertexList vertices;
    huge.border->GetOutlineVertices(10.0, type, vertices);
    EXPECT_EQ(vertices.GetCount(), 4 + 4 + 3);  // corners, entries, extensions of 10, 12 and 13
}

TEST_F(TemplateOutlineTest, SizesAndPropagationReachTheOutline) {
    CTksFile f = SquareFile();
    f.Piece({}, 1);
    f.BorderItem(kSquare, {{0, 10, 10, 1, 0}});
    f.Piece({}, 0);
    auto style = ReadTks(f.Bytes());
    ASSERT_TRUE(style);
    CTplPiece* piece = style->GetPieceAt(0);
    CTplPieceBorder* b = BorderOf(piece);
    piece->Recompute(-1);
    piece->GetBounds(0);
    piece->GetBounds(2);
    style->AddSize(1, "X", 4, 1);
    style->InsertSizeData(1);
    EXPECT_EQ(b->GetSizeSlots(), 4);
    EXPECT_EQ(b->IsDirty(1), 1);
    EXPECT_EQ(b->IsDirty(0), 0);
    EXPECT_EQ(b->IsDirty(3), 0);
    CPointList outline;
    b->GetPolyline(1, outline);
    EXPECT_EQ(outline.GetCount(), 4);  // the new size works out its own
    style->RemoveSize(0);
    EXPECT_EQ(b->GetSizeSlots(), 3);
    EXPECT_EQ(piece->GetCacheSlots(), 3);
    EXPECT_EQ(piece->IsBoundsDirty(0), 1);  // the new size
    EXPECT_EQ(piece->IsBoundsDirty(2), 0);  // was size 2
    b->GetPolyline(2, outline);
    EXPECT_EQ(outline.GetCount(), 4);
    // The outline kept for meeting lines follows the sizes.
    CPointList crossings;
    EXPECT_EQ(piece->SeamCrossings(0).CrossLine(-10, 500, 10, 500, crossings), 2);
    EXPECT_EQ(piece->SeamCrossings(2).CrossLine(-10, 500, 10, 500, crossings), 2);

    // Moving c dirties the piece using it, and the next query shows it.
    piece->Recompute(-1);
    auto* c = static_cast<CTplPointFree*>(style->GetElementAt(2));
    c->SetDraftedPosition(1500, 1500);
    style->PropagateChange(c, 1);
    EXPECT_EQ(b->IsDirty(1), 1);
    b->GetPolyline(1, outline);
    EXPECT_EQ(Points(outline), (CPts{{0, 0}, {1000, 0}, {1500, 1500}, {0, 1000}}));
    // ... and so does the outline kept for meeting lines, built before.
    c->SetDraftedPosition(1000, 1000);
    style->PropagateChange(c, 1);
    EXPECT_EQ(piece->SeamCrossings(1).CrossLine(-10, 1250, 10, 1250, crossings), 0);
    c->SetDraftedPosition(1500, 1500);
    style->PropagateChange(c, 1);
    EXPECT_EQ(piece->SeamCrossings(1).CrossLine(-10, 1250, 10, 1250, crossings), 2);
    EXPECT_EQ(Points(crossings), (CPts{{1417, 1250}, {750, 1250}}));
    CPointList outer;
    b->GetOuterPolyline(1, outer);
    outer.AddTail(CPoint(outer.GetHead()));
    CPointList plain;
    ASSERT_EQ(IntersectLine2PPolyline(-10, 1250, 10, 1250, outer, plain), 2);
    EXPECT_EQ(piece->OuterCrossings(1).CrossLine(-10, 1250, 10, 1250, crossings), 2);
    EXPECT_EQ(Points(crossings), Points(plain)) << "the cut line 10 out";
}

// Seeds for the template reader's fuzz target: a square piece with a cut line
// of several corner shapes and a grain line, in the record forms of three versions.
VL_FILE_WRITER_F(TemplateOutlineTest, WriteSeedCorpus) {
    for (const int version : {105, 110, 123}) {
        CTksFile f = SquareFile(version, version == 123);
        CTksFile::CPieceHead h;
        h.anchor = 0;
        f.Piece(h, version == 123 ? 3 : 2);
        f.GrainLineItem({500, 100}, {500, 900});
        if (version == 123) f.TextItem(300, 400, "Front\nCut 2", 60, 0);
        if (version == 123) {
            // One to look at: a blunted, a prolonged, a stepped and a cut corner.
            f.BorderItem(kSquare, {{0, 40, 40, 12, 30}, {1, 40, 60, 10, 50}, {2, 60, 60, 13, 20}, {3, 60, 40, 6, 0}});
            f.Piece({}, 1);
            f.BorderItem({{5, 1, 2}, {6, 2, 3}, {7, 3, 0}, {4, 0, 1}}, {{0, -30, -30, 1, 0}});
        } else {
            f.BorderItem(kSquare, {{0, 10, 10, 8, 0}, {1, 20, 10, 10, 30}, {2, 0, 40, 13, 5}, {3, -10, -10, 2, 0}});
            f.Piece({}, 1);
            f.BorderItem({{5, 1, 2}, {4, 0, 1}, {6, 2, 3}, {7, 0, 3}}, {{0, 30, 30, 12, 40}});
        }
        const std::vector<BYTE> bytes = f.Bytes();
        ASSERT_TRUE(ReadTks(bytes)) << version;
        std::ofstream out(std::string(dir) + "/outline-" + std::to_string(version) + ".tks", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

TEST_F(TemplateOutlineTest, FlattenedRecordHoldsEveryItemsShapeInEverySize) {
    CTksFile f = SquareFile(123, true);
    CTksFile::CPieceHead h;
    f.Piece(h, 3);
    f.GrainLineItem({500, 100}, {500, 900});
    f.BorderItem(kSquare, {{0, 100, 100, 1, 0}});
    f.TextItem(300, 400, "F1", 60, 0);
    auto style = ReadTks(f.Bytes());
    ASSERT_TRUE(style);
    const CTplPiece* piece = style->GetPieceAt(0);
    for (const int writeCut : {1, 0}) {
        SCOPED_TRACE(writeCut);
        g_TplSettings.writeCutOutline = writeCut;
        CMemFile out;
        {
            CArchive ar(&out, CArchive::store);
            piece->StoreFlattened(ar);
        }
        CMemFile in(out.GetData());
        CArchive ar(&in, CArchive::load);
        const auto i32 = [&ar] {
            int v = 0;
            ar >> v;
            return v;
        };
        const auto f64 = [&ar] {
            double v = 0;
            ar >> v;
            return v;
        };
        const auto counted = [&] {
            const int n = i32();
            std::string s;
            for (int i = 0; i < n; ++i) {
                BYTE c = 0;
                ar >> c;
                s.push_back(static_cast<char>(c));
            }
            return s;
        };
        EXPECT_EQ(counted(), h.text1);
        EXPECT_EQ(counted(), h.text2);
        EXPECT_EQ(counted(), h.text3);
        EXPECT_EQ(i32(), h.count);
        EXPECT_EQ(counted(), h.material);
        EXPECT_EQ(f64(), h.shrinkX);
        EXPECT_EQ(f64(), h.shrinkY);
        EXPECT_EQ(i32(), h.placeFlags);
        EXPECT_EQ(i32(), h.grainDirection);
        EXPECT_EQ(i32(), h.flipAllowed);
        EXPECT_EQ(i32(), h.foldMode);
        EXPECT_EQ(f64(), h.maxTilt);
        EXPECT_EQ(i32(), h.cutLoss);
        EXPECT_EQ(i32(), 3 + writeCut);
        for (int size = 0; size < 3; ++size) {
            SCOPED_TRACE(size);
            const int grow = 50 * (size - 1);
            EXPECT_EQ(i32(), 2);
            EXPECT_EQ((CPts{{i32(), i32()}, {i32(), i32()}}), (CPts{{500, 100}, {500, 900}}));
            EXPECT_EQ(i32(), 1);
            ASSERT_EQ(i32(), 4);
            CPts cut;
            for (int i = 0; i < 4; ++i) cut.push_back({i32(), i32()});
            const int o = 100 + grow;  // the cut line 100 outside the graded square
            EXPECT_EQ(cut, (CPts{{-o, -o}, {1000 + o, -o}, {1000 + o, 1000 + o}, {-o, 1000 + o}}));
            EXPECT_EQ(i32(), 8);
            EXPECT_EQ((CPoint{i32(), i32()}), CPoint(300, 400));
            EXPECT_EQ(counted(), "F1");
            EXPECT_EQ(i32(), 60);
            for (int i = 0; i < 4; ++i) i32();
            for (int i = 0; i < 8; ++i) {
                BYTE b = 0;
                ar >> b;
                EXPECT_EQ(b, i + 1);
            }
            EXPECT_EQ(counted(), "Arial");
            if (!writeCut) continue;
            // The seam line, closed.
            EXPECT_EQ(i32(), 512);
            EXPECT_EQ(i32(), 0);
            ASSERT_EQ(i32(), 5);
            CPts seam;
            for (int i = 0; i < 5; ++i) seam.push_back({i32(), i32()});
            EXPECT_EQ(seam, (CPts{{-grow, -grow}, {1000 + grow, -grow}, {1000 + grow, 1000 + grow}, {-grow, 1000 + grow},
                                  {-grow, -grow}}));
        }
    }
    SetTemplateDefaults();
}

namespace {

// The lines a drawing of the outline printed, in order: "S" for the seam
// line (the drafted square, 1000 pixels across), "O" for the cut line, each
// with "." for a dotted pen or "-" for a solid one.
std::vector<std::string> PrintedLines(CTplPieceBorder& border) {
    CRecordingDC dc(1024, 768, 96, true);
    border.Draw(1, &dc, CViewTransform(10.0, CPoint(0, 0)));
    std::vector<std::string> lines;
    int style = PS_SOLID;
    for (const SDCCall& call : dc.GetCalls()) {
        if (call.kind == SDCCall::EKind::SelectPen) style = call.value;
        if (call.kind != SDCCall::EKind::Polyline || call.points.empty()) continue;
        int least = call.points.front().x, most = least;
        for (const CPoint& p : call.points) least = std::min(least, p.x), most = std::max(most, p.x);
        lines.push_back(std::string(most - least == 1000 ? "S" : "O") + (style == PS_DOT ? "." : "-"));
    }
    return lines;
}

}  // namespace

// Printed, the cut line takes the outer line's pen and the seam line the
// seam's: widths inside the seam make the seam line the cut, and the outer
// line is the seam line drawn again only while it is shown.
TEST_F(TemplateOutlineTest, APrintedOutlineDrawsItsCutAndSeamLinesWithTheirPens) {
    const struct {
        int width, showOuter, showSeam;
        std::vector<std::string> lines;
    } kCases[] = {
        {1000, 1, 1, {"O.", "S-"}}, {1000, 0, 1, {"S-"}},       {1000, 1, 0, {"O."}},        {1000, 0, 0, {}},
        {-1000, 1, 1, {"S.", "O-"}}, {-1000, 0, 1, {"S.", "S-"}}, {-1000, 1, 0, {"S."}},      {-1000, 0, 0, {"S."}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.showOuter) + std::to_string(c.showSeam));
        g_TplSettings.outerLineSolid = 0;
        g_TplSettings.seamLineSolid = 1;
        g_TplSettings.showOuterLine = c.showOuter;
        g_TplSettings.showSeamLine = c.showSeam;
        g_TplSettings.showSeamWidths = 0;
        CRingPiece ring(kSquare100);
        ring.border->AddOuter(ring.points[1], c.width, c.width, 1, 0);
        EXPECT_EQ(PrintedLines(*ring.border), c.lines);
    }
}
