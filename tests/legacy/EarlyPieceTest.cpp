// The early piece's geometric operations, orientation, area and perimeter,
// the curve kinds' own fields and operations, notches on an outline and the
// record's copy.
#include "EarlyFixtures.h"

#include "legacy/early/EarlyClone.h"
#include "legacy/early/EarlyKinds.h"
#include "legacy/style/OldStyle.h"

#include <cmath>

namespace {

using XY = std::pair<int, int>;
constexpr double kPi = 3.14159265359;

class EarlyPieceTest : public CEarlyFixture {
protected:
    // A 1000-unit square outline, counter-clockwise in y-up terms from (0, 0).
    static COldEarlyClosedCurve* Square(COldEarlyPiece& piece, bool clockwise = false) {
        auto* outline = new COldEarlyCurve0();
        std::vector<CEarlyPointSpec> pts = {{0, {{0, 0}}}, {0, {{1000, 0}}}, {0, {{1000, 1000}}}, {0, {{0, 1000}}}};
        if (clockwise) std::swap(pts[1], pts[3]);
        AddRuns(*outline, pts);
        COldEarlyCurve* c = outline;
        piece.AddCurve(c);
        outline->RebuildCache();
        return outline;
    }
    static COldEarlyCurve11* Text(COldEarlyPiece& piece, int angle) {
        auto* t = new COldEarlyCurve11();
        t->font.lfEscapement = t->font.lfOrientation = angle;
        COldEarlyCurve* c = t;
        piece.AddCurve(c);
        return t;
    }
};

TEST_F(EarlyPieceTest, RotationWrapsAndTextAnglesTurn) {
    MakeSizes(1);
    struct {
        double start, turn, want;
    } wraps[] = {{kPi, 3 * kPi / 2, kPi / 2}, {-7 * kPi / 4, -kPi / 2, -kPi / 4}};
    for (const auto& w : wraps) {
        COldEarlyPiece piece;
        piece.rotation = static_cast<float>(w.start);
        piece.Rotate(0, 0, w.turn, 0, -1);
        EXPECT_NEAR(piece.rotation, w.want, 1e-5);
    }
    COldEarlyPiece piece;
    COldEarlyCurve11* text = Text(piece, 100);
    piece.Rotate(0, 0, kPi / 2, 0, -1);
    EXPECT_EQ(text->font.lfEscapement, 2800);
    EXPECT_EQ(text->font.lfOrientation, 2800);
    text->font.lfEscapement = 100;
    piece.FlipHorizontal(0);
    EXPECT_EQ(text->font.lfEscapement, 1700);
    text->font.lfEscapement = 100;
    piece.FlipVertical(0);
    EXPECT_EQ(text->font.lfEscapement, 3500);
    EXPECT_EQ(piece.flipHorizontal + piece.flipVertical, 2);
}

// A size-specific rotation turns only that size's node of every run and
// nothing of the grain line, smooth curves, point curves, fixed nodes or texts.
TEST_F(EarlyPieceTest, SizeSpecificRotationAndTranslateFilter) {
    MakeSizes(3);
    COldEarlyPiece piece;
    auto* line = new COldEarlyCurve9();
    AddRuns(*line, {{0x1000, {{100, 0}}}});  // an end with one reference node
    line->NewTail(100, 0, 104, 0);
    auto* grain = new COldEarlyCurve1();
    AddRuns(*grain, {{0, {{100, 0}}}});
    COldEarlyCurve* c1 = line;
    COldEarlyCurve* c2 = grain;
    piece.AddCurve(c1);
    piece.AddCurve(c2);
    piece.Rotate(0, 0, kPi / 2, 0, 2);
    EXPECT_EQ(RunOf(*line, 0), (std::vector<XY>{{100, 0}, {100, 0}, {0, 100}}));
    EXPECT_EQ(XY(line->GetHead()->previous->x, line->GetHead()->previous->y), XY(100, 0));
    EXPECT_EQ(RunOf(*grain, 0), (std::vector<XY>{{100, 0}, {100, 0}, {100, 0}}));
    EXPECT_EQ(piece.rotation, 0.0f);

    struct {
        int kind;
        bool movesInner;
    } kinds[] = {{0, false}, {1, false}, {2, true}, {5, false}, {8, true}, {10, true}, {13, false}, {21, false},
                 {27, false}, {28, false}, {29, true}};
    for (const auto& k : kinds) {
        COldEarlyPiece p;
        COldEarlyCurve* c = NewEarlyCurve(k.kind);
        c->NewTail(10, 10, 0, 0);
        c->NewTail(10, 10, kOldSizeCopy, 0);
        c->NewTail(10, 10, kOldSizeCopy, 0);
        p.AddCurve(c);
        p.Translate(5, -5, -1, 0);
        EXPECT_EQ(c->GetHead()->x == 15, k.movesInner) << k.kind;
        p.Translate(5, -5, -1, 1);
        EXPECT_EQ(c->GetHead()->x, k.movesInner ? 20 : 15) << k.kind;
    }
}

TEST_F(EarlyPieceTest, NormaliseDirectionTestsReversesAndRestores) {
    MakeSizes(2);
    COldEarlyPiece piece;
    COldEarlyClosedCurve* outline = Square(piece);
    // Parameter nodes after the second and the fourth point, corner codes 1 and 8.
    outline->NewAfter(outline->NextPoint(outline->GetHead())->next, 11, 1, kOldParameterNode, 0);
    outline->NewTail(22, 8, kOldParameterNode, 0);
    auto order = [&] {
        std::vector<int> v;
        COldCurveNode* p = outline->GetHead();
        for (int i = 0; i < outline->GetNodeCount(); ++i, p = p->next)
            v.push_back(p->Code() == kOldParameterNode ? 10000 + p->x * 100 + (p->y & 0xFFFF) : p->x + p->y / 10);
        return v;
    };
    const auto before = order();
    // The square runs (0,0) -> (1000,0): the expected direction, so no change.
    piece.NormaliseDirection(1);
    EXPECT_EQ(order(), before);
    piece.NormaliseDirection(0);
    // Head stays; points reversed with their copies and parameter nodes after them.
    EXPECT_EQ(RunOf(*outline, 1), (std::vector<XY>{{0, 1000}, {0, 1000}}));
    // Each parameter node took the x of the one after it (22 <-> 11); codes 8 -> 7, 1 -> 4.
    EXPECT_EQ(order(), (std::vector<int>{0, 0, 100, 100, 11107, 1100, 1100, 1000, 1000, 12204}));
    piece.NormaliseDirection(1);  // now the other way round: reversed back
    EXPECT_EQ(order(), before);
}

TEST_F(EarlyPieceTest, AreaPerimeterAndCodedPoints) {
    MakeSizes(2);
    COldEarlyPiece empty;
    EXPECT_EQ(empty.GetArea(EarlySizeAt(0), 0), 0.0);
    EXPECT_EQ(empty.GetPerimeter(EarlySizeAt(0), 1), 0);
    COldEarlyPiece piece;
    Square(piece);
    EXPECT_DOUBLE_EQ(std::fabs(piece.GetArea(EarlySizeAt(1), 0)), 1e6);
    EXPECT_EQ(piece.GetPerimeter(EarlySizeAt(0), 0), 4000);
    int perimeters[2] = {0, 0};
    piece.GetPerimeters(perimeters, 1);
    EXPECT_EQ(perimeters[1], 4000);
    // Kind 13: the first point of every pair, wrapping around an odd count.
    auto* notches = new COldEarlyCurve13();
    AddRuns(*notches, {{5 << 18, {{0, 0}}}, {5 << 18, {{1, 0}}}, {5 << 18, {{2, 0}}}});
    auto* holes = new COldEarlyCurve2();
    AddRuns(*holes, {{5 << 18, {{0, 0}}}, {0, {{1, 0}}}});
    COldEarlyCurve* a = notches;
    COldEarlyCurve* b = holes;
    piece.AddCurve(a);
    piece.AddCurve(b);
    EXPECT_EQ(piece.CountCodedPoints(5), 4);
}

TEST_F(EarlyPieceTest, KindsOwnFieldsReverseAndCircleBounds) {
    MakeSizes(3);
    for (int k = 0; k <= 29; ++k) {
        std::unique_ptr<COldEarlyCurve> c(NewEarlyCurve(k));
        if (k >= 14 && k <= 16) {
            EXPECT_EQ(c->GetKind(), k - 6);
            continue;
        }
        ASSERT_TRUE(c) << k;
        EXPECT_EQ(c->GetKind(), k);
    }
    EXPECT_EQ(NewEarlyCurve(30), nullptr);
    COldEarlyCurve11 text;
    EXPECT_EQ(text.font.lfHeight, 500);  // 100 units x 200 / 40
    EXPECT_EQ(text.font.lfWeight, 700);
    EXPECT_EQ(text.NewTail(1, 1, 0, 0), nullptr);
    EXPECT_EQ(text.GetNodeCount(), 0);

    COldEarlyCurve9 line;
    AddRuns(line, {{0, {{0, 0}, {1, 1}, {2, 2}}}, {1, {{10, 0}, {11, 1}, {12, 2}}}, {0, {{20, 0}, {21, 1}, {22, 2}}}});
    line.Reverse();
    EXPECT_EQ(RunOf(line, 0), (std::vector<XY>{{20, 0}, {21, 1}, {22, 2}}));
    EXPECT_EQ(RunOf(line, 1), (std::vector<XY>{{10, 0}, {11, 1}, {12, 2}}));
    EXPECT_EQ(RunOf(line, 2), (std::vector<XY>{{0, 0}, {1, 1}, {2, 2}}));

    COldEarlyCurve10 circles;
    AddRuns(circles, {{0, {{0, 0}, {100, 0}, {0, 500}}}, {kOldValueNode, {{10, 0}, {20, 0}, {30, 0}}}});
    int a = 0, b = 0, c = 0, d = 0;
    circles.GetBounds(1, &a, &b, &c, &d);
    EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({-30, 120, -20, 530}));
    circles.GetSizeBounds(EarlySizeAt(2), &a, &b, &c, &d);
    EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({-10, 120, -20, 20}));

    // A copy keeps ids, nodes and the kind's own fields.
    COldEarlyCurve3 holes;
    holes.style = 8;
    holes.eyeRadius = 40;
    AddRuns(holes, {{0, {{5, 5}}}});
    holes.GetHead()->pointId = 9;
    std::unique_ptr<COldEarlyCurve> copy(CloneEarlyCurve(holes));
    EXPECT_EQ(static_cast<COldEarlyCurve3*>(copy.get())->eyeRadius, 40);
    EXPECT_EQ(static_cast<COldEarlyCurve3*>(copy.get())->style, 8);
    EXPECT_EQ(copy->GetHead()->pointId, 9);
    EXPECT_EQ(copy->GetNodeCount(), 3);
}

// Kinds 14-16 copy as the reader makes them (8-10); the node modes keep the
// ids, number every node 1, or let the copy number its points anew.
TEST_F(EarlyPieceTest, CloneModesAndKinds) {
    MakeSizes(2);
    COldEarlyCurve cut(14);
    AddRuns(cut, {{0, {{0, 0}, {0, 5}}}, {1, {{100, 0}, {100, 5}}}});
    COldCurveNode* first = cut.GetHead();
    first->pointId = 7;
    first->extraValue = 33;
    cut.NextPoint(first)->pointId = 8;
    std::unique_ptr<COldEarlyCurve> same(CloneEarlyCurve(cut));
    ASSERT_TRUE(same);
    EXPECT_EQ(same->GetKind(), 8);
    ASSERT_EQ(same->GetNodeCount(), 4);
    EXPECT_EQ(same->GetHead()->pointId, 7);
    EXPECT_EQ(same->GetHead()->extraValue, 33);
    EXPECT_EQ(same->NextPoint(same->GetHead())->pointId, 8);
    EXPECT_EQ(RunOf(*same, 1), RunOf(cut, 1));
    std::unique_ptr<COldEarlyCurve> ones(CloneEarlyCurve(cut, 1));
    const COldCurveNode* n = ones->GetHead();
    for (int i = 0; i < ones->GetNodeCount(); ++i, n = n->next) EXPECT_EQ(n->pointId, 1) << i;
    EXPECT_EQ(ones->GetHead()->extraValue, 33);
    std::unique_ptr<COldEarlyCurve> fresh(CloneEarlyCurve(cut, 2));
    EXPECT_EQ(fresh->GetNodeCount(), 4);
    EXPECT_EQ(RunOf(*fresh, 1), RunOf(cut, 1));
    COldEarlyCurve outside(30);
    EXPECT_EQ(CloneEarlyCurve(outside), nullptr);
}

// A read starts from an empty block: pieces and their partner copies freed,
// 100 units per millimetre, version 122.
TEST_F(EarlyPieceTest, ResetEarlyBlockFreesPiecesAndPartners) {
    MakeSizes(2);
    g_EarlyBlock.SetUnitsPerMM(40);
    g_EarlyBlock.version = 150;
    g_EarlyBlock.texts[0] = "Order 7";
    auto* piece = new COldEarlyPiece();
    COldEarlyCurve* outline = new COldEarlyCurve0();
    outline->NewTail(0, 0, 0, 0);
    piece->AddCurve(outline);
    g_EarlyBlock.AddTailPiece(piece);
    auto* partner = CloneEarlyPiece(*piece);
    g_EarlyBlock.AddTailPartner(partner);
    piece->partner = partner;
    ResetEarlyBlock();
    EXPECT_EQ(g_EarlyBlock.IsPieceListEmpty(), 1);
    EXPECT_EQ(g_EarlyBlock.IsPartnerListEmpty(), 1);
    EXPECT_EQ(g_EarlyBlock.GetUnitsPerMM(), 100);
    EXPECT_EQ(g_EarlyBlock.version, 122);
    EXPECT_EQ(g_EarlyBlock.texts[0], "");
    EXPECT_EQ(EarlySizeCount(), 0);
}

TEST_F(EarlyPieceTest, MoveLegPointMovesTheTipByTheMidpoint) {
    MakeSizes(2);
    COldEarlyCurve6 dart;
    AddRuns(dart, {{0, {{0, 0}, {0, 0}}}, {5, {{50, 100}, {50, 100}}}, {0, {{100, 0}, {100, 0}}}});
    COldNodeList positions;
    positions.NewTail(-20, 0, 0, 0);
    positions.NewTail(-40, 10, 0, 0);
    dart.MoveLegPoint(positions, dart.GetHead());
    EXPECT_EQ(RunOf(dart, 0), (std::vector<XY>{{-20, 0}, {-40, 10}}));
    EXPECT_EQ(RunOf(dart, 1), (std::vector<XY>{{40, 100}, {30, 105}}));
    positions.DeleteAll();
}

// Notches 0.5 mm or more off the outline go, the walk restarts; one near the
// outline is retargeted with reference mode 3.
TEST_F(EarlyPieceTest, ValidateOutlineLinksRetargetsAndRemoves) {
    MakeSizes(1);
    COldEarlyPiece piece;
    COldEarlyClosedCurve* outline = Square(piece);
    COldEarlyCurve13 notches;
    auto element = [&](XY p, XY ref, int refWord) {
        AddRuns(notches, {{0, {p}}, {0, {{p.first, p.second - 50}}}});
        notches.NewTail(0, 0, 102, 0);
        notches.NewTail(ref.first, ref.second, refWord, 0);
    };
    element({500, 0}, {1000, 0}, 0x1568);   // on the outline, reference at a point: unchanged
    element({500, 80}, {0, 0}, 0x1568);     // 0.8 mm off: removed
    element({1000, 30}, {7, 7}, 0x1568);    // on the outline, reference nowhere: retargeted
    EXPECT_EQ(notches.ValidateOutlineLinks(outline), 1);
    EXPECT_EQ(notches.GetNodeCount(), 8);
    const COldCurveNode* ref = notches.GetHead()->previous;
    EXPECT_EQ(XY(ref->x, ref->y), XY(1000, 0));
    EXPECT_EQ(ref->kindWord, 0x0368);
    EXPECT_EQ(notches.GetHead()->next->next->next->kindWord, 0x1568);
    // Not whole elements: the walk stops.
    COldEarlyCurve13 broken;
    AddRuns(broken, {{0, {{500, 900}}}});
    EXPECT_EQ(broken.ValidateOutlineLinks(outline), 0);
    EXPECT_EQ(broken.GetNodeCount(), 1);
}

TEST_F(EarlyPieceTest, CopyFromCurrentClonesPiecesPartnersAndSizes) {
    COldStyle style;
    COldStyleGuard guard(&style);
    MakeSizes(2);
    auto* piece = new COldEarlyPiece();
    Square(*piece);
    piece->text1 = "front";
    g_EarlyBlock.AddTailPiece(piece);
    auto* partner = new COldEarlyPiece();
    partner->identifier = piece->identifier;
    g_EarlyBlock.AddTailPartner(partner);
    {
        COldEarlyBlock copy;
        copy.CopyFromCurrent();
        ASSERT_EQ(copy.Pieces().count, 1);
        EXPECT_EQ(copy.GetPieceAt(0)->text1, "front");
        EXPECT_EQ(copy.GetPieceAt(0)->GetCurveCount(), 1);
        EXPECT_EQ(copy.GetSizeCount(), 2);
        ASSERT_EQ(copy.Partners().count, 1);
        EXPECT_EQ(copy.GetPieceAt(0)->partner, copy.GetLastPartner());
        EXPECT_EQ(copy.GetLastPartner()->partner, copy.GetPieceAt(0));
        // Refreshing every piece's curves rebuilds their caches.
        copy.RefreshAllCurves();
        auto* copied = static_cast<COldEarlySmoothCurve*>(copy.GetPieceAt(0)->GetFirstCurve());
        EXPECT_TRUE(copied->HasCache());
        COldEarlyBlock other;
        other.TakeOver(&copy);
        EXPECT_EQ(copy.Pieces().count, 0);
        EXPECT_EQ(other.Pieces().count, 1);
    }  // both records free what they hold: ASan reports leaks and double frees
}

}  // namespace

namespace {

class EarlyHelpersTest : public CEarlyFixture {};

TEST_F(EarlyHelpersTest, CurveQueries) {
    MakeSizes(1);
    COldEarlyCurve0 outline;
    AddRuns(outline, {{0, {{0, 0}}}, {0, {{1000, 0}}}, {0, {{1000, 1000}}}, {0, {{0, 1000}}}});
    outline.BuildCache();
    COldCurveNode* out = nullptr;
    // Exactly on a cache node: distance 0 and the point after that node's segment.
    EXPECT_EQ(outline.NearestOutlinePoint(1000, 0, 0, &out), 0);
    EXPECT_EQ(XY(out->x, out->y), XY(1000, 0));
    EXPECT_EQ(outline.NearestOutlinePoint(500, 37, 0, &out), 37);
    EXPECT_EQ(XY(out->x, out->y), XY(1000, 0));
    COldCurveNode* a = outline.GetHead();
    COldCurveNode* c = outline.NextPoint(outline.NextPoint(a));
    EXPECT_EQ(outline.IsBetween(a, a, c), 1);
    EXPECT_EQ(outline.IsBetween(c, a, outline.NextPoint(a)), 0);
    EXPECT_EQ(outline.IsBetween(outline.NextPoint(a), a, c), 1);
    // No intermediate cache node between neighbours: nothing inserted.
    EXPECT_EQ(outline.InsertMidPointAfter(a), nullptr);
    COldEarlyCurve13 notches;
    AddRuns(notches, {{0x901, {{0, 0}}}, {0x801, {{0, 0}}}, {0x900, {{0, 0}}}});
    EXPECT_EQ(notches.CountReferenceNotchPoints(), 1);
}

TEST_F(EarlyHelpersTest, PieceQueriesAndEdits) {
    COldStyle style;
    COldStyleGuard guard(&style);
    MakeSizes(3);
    COldEarlyPiece piece;
    EXPECT_EQ(piece.HasNegativeParameter(), 0);
    auto* outline = new COldEarlyCurve0();
    AddRuns(*outline, {{0, {{0, 0}}}, {0, {{1000, 0}}}, {0, {{1000, 1000}}}});
    COldCurveNode* param = outline->NewTail(0x7FFF, 0, 0x10000 | kOldParameterNode, 0);
    COldEarlyCurve* c = outline;
    piece.AddCurve(c);
    EXPECT_EQ(piece.HasNegativeParameter(), 0);  // higher bits besides 128: not a parameter word
    param->kindWord = kOldParameterNode;
    param->x = 0x8000;
    EXPECT_EQ(piece.HasNegativeParameter(), 1);

    // Repeated assistant lines: within 2 units goes, 3 units apart stays.
    for (int shift : {0, 2, 3}) {
        COldEarlyCurve* line = new COldEarlyCurve9();
        AddRuns(*line, {{0, {{10 + shift, 10}}}, {0, {{500, 500 - shift}}}});
        piece.AddCurve(line);
    }
    EXPECT_EQ(piece.RemoveRepeatedLines(), 1);
    EXPECT_EQ(piece.GetCurveCount(), 3);

    // A run with one copy short and one with a copy too many.
    auto* holes = new COldEarlyCurve2();
    holes->NewTail(1, 1, 0x800, 0);
    holes->NewTail(2, 2, kOldSizeCopy, 0);
    holes->NewTail(5, 5, 0, 0);
    for (int s = 0; s < 3; ++s) holes->NewTail(6, 6, kOldSizeCopy, 0);
    c = holes;
    piece.AddCurve(c);
    EXPECT_NE(piece.FixSizeCopies(), 0);
    EXPECT_EQ(holes->GetNodeCount(), 6);
    EXPECT_EQ(RunOf(*holes, 0), (std::vector<XY>{{1, 1}, {2, 2}, {2, 2}}));
    EXPECT_EQ(RunOf(*holes, 1), (std::vector<XY>{{5, 5}, {6, 6}, {6, 6}}));
    EXPECT_EQ(piece.FixSizeCopies(), 0);
    int mx = 0, my = 0;
    EXPECT_EQ(piece.CountMarkedHolePoints(&mx, &my), 1);
    EXPECT_EQ(XY(mx, my), XY(1, 1));

    COldEarlyCurve* found = nullptr;
    COldCurveNode* point = nullptr;
    const int id = outline->NextPoint(outline->GetHead())->pointId;
    EXPECT_EQ(piece.FindPointById(id, 0, &found, &point, nullptr), 1);
    EXPECT_EQ(point, outline->NextPoint(outline->GetHead()));
    EXPECT_EQ(piece.FindPointById(1, -1, &found, &point, nullptr), 0);
    EXPECT_EQ(piece.HitCurves(1000, 5, -1, 0.5, nullptr, &found, &point), 1);
    EXPECT_EQ(found, outline);

    piece.ComputeBounds(1);
    piece.EnsureMarkerPoint();
    piece.EnsureMarkerPoint();  // only once
    COldEarlyCurve* circles = nullptr;
    ASSERT_EQ(piece.FindCurve(10, &circles), 1);
    EXPECT_EQ(circles->GetNodeCount(), 6);
    piece.AddMarkerAngle(3.14159265359 / 2, 1);
    EXPECT_EQ(circles->GetHead()->next->next->next->next->y, 9000);
    const CRect tracked = piece.GetTrackedRect();
    EXPECT_EQ(tracked.right, piece.trackRight + 1);

    piece.UnlinkCurve(circles);
    EXPECT_EQ(piece.FindCurve(10, &found), 0);
    delete circles;
}

TEST_F(EarlyHelpersTest, RecordFindsPiecesAndPointsById) {
    COldStyle style;
    COldStyleGuard guard(&style);
    MakeSizes(1);
    auto* piece = new COldEarlyPiece();
    COldEarlyCurve* line = new COldEarlyCurve9();
    AddRuns(*line, {{0, {{10, 10}}}, {0, {{500, 500}}}});
    piece->AddCurve(line);
    g_EarlyBlock.AddTailPiece(piece);
    COldEarlyPiece* p = nullptr;
    EXPECT_EQ(g_EarlyBlock.FindPieceById(piece->identifier, &p), 1);
    EXPECT_EQ(p, piece);
    EXPECT_EQ(g_EarlyBlock.FindPieceById(piece->identifier + 100, &p), 0);
    COldEarlyCurve* c = nullptr;
    COldCurveNode* point = nullptr;
    EXPECT_EQ(g_EarlyBlock.FindPointById(line->PrevPoint(line->GetHead())->pointId, &p, &c, &point), 1);
    EXPECT_EQ(XY(point->x, point->y), XY(500, 500));
    EXPECT_EQ(g_EarlyBlock.IsPartnerPoint(piece, line, point), 0);
}

}  // namespace

namespace {

class EarlyDartTest : public CEarlyFixture {
protected:
    // The piece's outline from the runs, cached, and the dart (200, 0), tip
    // (400, 300), (600, 0) after it in the chain.
    static COldEarlyCurve6* OutlineAndDart(COldEarlyPiece& piece, COldEarlyCurve0*& outline,
                                           const std::vector<CEarlyPointSpec>& runs) {
        outline = new COldEarlyCurve0();
        AddRuns(*outline, runs);
        COldEarlyCurve* c = outline;
        piece.AddCurve(c);
        outline->RebuildCache();
        auto* dart = new COldEarlyCurve6();
        AddRuns(*dart, {{0, {{200, 0}}}, {5, {{400, 300}}}, {0, {{600, 0}}}});
        c = dart;
        piece.AddCurve(c);
        return dart;
    }
};

TEST_F(EarlyDartTest, BuildOnOutlineSetsLegsTipFoldAndParameters) {
    for (int flags : {0, 0x100, 0x200, 0x400 | 0x100}) {
        g_EarlyBlock.Reset();
        MakeSizes(2);
        COldEarlyPiece piece;
        COldEarlyCurve0* outline = nullptr;
        COldEarlyCurve6* dart = OutlineAndDart(
            piece, outline,
            {{0, {{0, 0}, {0, 0}}}, {0x801, {{200, 0}, {210, 0}}}, {0x803, {{600, 0}, {620, 0}}},
             {0, {{800, 0}, {840, 0}}}, {0, {{800, 800}, {840, 840}}}, {0, {{0, 800}, {0, 840}}}});
        dart->BuildOnOutline(piece, 200, 7, 3, -2, 0x1200, flags);
        // The first leg's outline point now follows its graded neighbours (a corner of code 2).
        EXPECT_EQ(RunOf(*dart, 0), (std::vector<XY>{{200, 0}, {207, 0}})) << flags;
        EXPECT_EQ(dart->GetHead()->kindWord, 0x1202);
        // With 0x400 the three points are graded as one run, in the chord frame
        // (the leg word's 0x200): x blends from the start's 7 to the end's 20 at 0.5.
        const XY tip1 = flags & 0x400 ? XY(413, 200) : XY(407, 200);
        EXPECT_EQ(RunOf(*dart, 1), (std::vector<XY>{{400, 200}, tip1})) << flags;
        EXPECT_EQ(RunOf(*dart, 2), (std::vector<XY>{{600, 0}, {620, 0}}));
        const COldCurveNode* pn = dart->GetHead()->previous;
        EXPECT_EQ(pn->kindWord, (flags & 0x700) | 105);
        EXPECT_EQ(pn->x, 7);
        EXPECT_EQ(pn->y, static_cast<int>(0xFFFE0003u));
        // The legs' outline points became corners, and the fold point sits between them.
        COldCurveNode* l1 = outline->FindPointAt(200, 0);
        EXPECT_EQ(l1->Code(), 2);
        EXPECT_EQ(outline->FindPointAt(600, 0)->Code(), 0);
        EXPECT_EQ(outline->NextPoint(l1)->Code(), 2);
        EXPECT_EQ(XY(outline->NextPoint(l1)->x, outline->NextPoint(l1)->y), XY(400, 0));
    }
    // Without marked outline points nothing changes.
    g_EarlyBlock.Reset();
    MakeSizes(1);
    COldEarlyPiece piece;
    auto* outline = new COldEarlyCurve0();
    AddRuns(*outline, {{0, {{0, 0}}}, {0, {{200, 0}}}, {0, {{600, 0}}}});
    COldEarlyCurve* c = outline;
    piece.AddCurve(c);
    COldEarlyCurve6 dart;
    AddRuns(dart, {{0, {{200, 0}}}, {5, {{400, 300}}}, {0, {{600, 0}}}});
    dart.BuildOnOutline(piece, 200, 7, 3, 2, 0, 0);
    EXPECT_EQ(RunOf(dart, 1), (std::vector<XY>{{400, 300}}));
    EXPECT_EQ(dart.GetNodeCount(), 3);
}

// The outline's points between the legs go before the fold point goes in, and
// what hangs on them goes with them: the fold point is the only point left
// between the legs.
TEST_F(EarlyDartTest, BuildOnOutlineTakesOffTheOutlineBetweenItsLegs) {
    MakeSizes(2);
    COldEarlyPiece piece;
    COldEarlyCurve0* outline = nullptr;
    COldEarlyCurve6* dart = OutlineAndDart(
        piece, outline,
        {{0, {{0, 0}, {0, 0}}}, {0x801, {{200, 0}, {210, 0}}}, {0, {{300, -50}, {310, -50}}},
         {0, {{500, -60}, {510, -60}}}, {0x803, {{600, 0}, {620, 0}}}, {0, {{800, 0}, {840, 0}}},
         {0, {{800, 800}, {840, 840}}}, {0, {{0, 800}, {0, 840}}}});
    dart->BuildOnOutline(piece, 200, 7, 3, 2, 0, 0);
    COldCurveNode* l1 = outline->FindPointAt(200, 0);
    ASSERT_NE(l1, nullptr);
    const COldCurveNode* fold = outline->NextPoint(l1);
    EXPECT_EQ(XY(fold->x, fold->y), XY(400, 0));
    EXPECT_EQ(fold->Code(), 2);
    EXPECT_EQ(outline->NextPoint(const_cast<COldCurveNode*>(fold)), outline->FindPointAt(600, 0));
    EXPECT_EQ(outline->FindPointAt(300, -50), nullptr);
    EXPECT_EQ(outline->FindPointAt(500, -60), nullptr);
    EXPECT_EQ(outline->GetPointCount(), 7);
    // The dart itself stays, on the two corners (the first graded between its anchors).
    EXPECT_EQ(RunOf(*dart, 0), (std::vector<XY>{{200, 0}, {207, 0}}));
    EXPECT_EQ(RunOf(*dart, 2), (std::vector<XY>{{600, 0}, {620, 0}}));
}

// ---- Normalisation of pieces as read ----------------------------------------------------------

class EarlyNormaliseTest : public EarlyPieceTest {
protected:
    static std::vector<XY> Points(const COldEarlyCurve& c) {
        std::vector<XY> out;
        const COldCurveNode* p = c.GetHead();
        for (int i = 0; i < c.GetNodeCount(); ++i, p = p->next)
            if (p->IsPoint()) out.emplace_back(p->x, p->y);
        return out;
    }
    static std::vector<int> Words(const COldEarlyCurve& c) {
        std::vector<int> out;
        const COldCurveNode* p = c.GetHead();
        for (int i = 0; i < c.GetNodeCount(); ++i, p = p->next) out.push_back(p->kindWord);
        return out;
    }
    static COldEarlyCurve0* Outline(COldEarlyPiece& piece, const std::vector<CEarlyPointSpec>& pts) {
        auto* outline = new COldEarlyCurve0();
        AddRuns(*outline, pts);
        COldEarlyCurve* c = outline;
        piece.AddCurve(c);
        return outline;
    }
};

TEST_F(EarlyNormaliseTest, TidyRemovesLoopsTheShorterWayAndCloseNeighbours) {
    MakeSizes(2);
    g_EarlyBlock.SetUnitsPerMM(100);
    struct {
        const char* what;
        std::vector<CEarlyPointSpec> points;
        std::vector<XY> after;
    } cases[] = {
        {"backward way shorter", {{0, {{0, 0}}}, {0, {{10000, 0}}}, {0, {{10000, 5000}}}, {0, {{0, 0}}}, {0, {{-3000, 0}}}},
         {{0, 0}, {10000, 0}, {10000, 5000}}},
        {"forward way shorter", {{0, {{0, 0}}}, {0, {{3000, 0}}}, {0, {{0, 0}}}, {0, {{0, 10000}}}, {0, {{10000, 10000}}}},
         {{0, 0}, {0, 10000}, {10000, 10000}}},
        {"a tie takes the backward way", {{0, {{0, 0}}}, {0, {{3000, 0}}}, {0, {{0, 0}}}, {0, {{-3000, 0}}}},
         {{0, 0}, {3000, 0}}},
        {"a corner loses its smooth neighbour within 1 mm",
         {{0, {{0, 0}}}, {1, {{50, 0}}}, {0, {{10000, 0}}}, {0, {{10000, 10000}}}, {0, {{0, 10000}}}},
         {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}},
        {"a marked neighbour stays", {{0, {{0, 0}}}, {0x801, {{50, 0}}}, {0, {{10000, 0}}}, {0, {{10000, 10000}}}, {0, {{0, 10000}}}},
         {{0, 0}, {50, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}},
        {"a smooth point goes for a close corner",
         {{1, {{0, 0}}}, {0, {{50, 0}}}, {0, {{10000, 0}}}, {0, {{10000, 10000}}}, {0, {{0, 10000}}}},
         {{50, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}},
        {"far points go", {{0, {{0, 0}}}, {0, {{600000000, 0}}}, {0, {{10000, 0}}}, {0, {{10000, 10000}}}, {0, {{0, 10000}}}},
         {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}},
        {"three points stay", {{0, {{0, 0}}}, {1, {{10, 0}}}, {0, {{0, 10}}}}, {{0, 0}, {10, 0}, {0, 10}}},
    };
    for (const auto& c : cases) {
        COldEarlyPiece piece;
        COldEarlyCurve0* outline = Outline(piece, c.points);
        piece.TidyCurves();
        EXPECT_EQ(Points(*outline), c.after) << c.what;
        EXPECT_EQ(outline->GetNodeCount(), 2 * static_cast<int>(c.after.size())) << c.what;  // copies went with their points
    }
    // A point with seam parameters stays under the 1 mm rule (its plain
    // neighbour goes instead); open lines are not tidied.
    COldEarlyPiece piece;
    COldEarlyCurve0* outline = Outline(piece, {{0, {{0, 0}}}, {2, {{50, 0}}}});
    outline->NewTail(0x000A000A, 6, kOldParameterNode, 0);
    AddRuns(*outline, {{0, {{10000, 0}}}, {0, {{10000, 10000}}}, {0, {{0, 10000}}}});
    auto* line = new COldEarlyCurve9();
    AddRuns(*line, {{0, {{0, 0}}}, {0, {{20, 0}}}, {0, {{5000, 0}}}, {0, {{6000, 0}}}});
    COldEarlyCurve* added = line;
    piece.AddCurve(added);
    piece.TidyCurves();
    EXPECT_EQ(Points(*outline), (std::vector<XY>{{50, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}));
    EXPECT_EQ(Points(*line).size(), 4u);
}

TEST_F(EarlyNormaliseTest, ParameterCodesExpandedAndTranslated) {
    MakeSizes(3);
    COldEarlyPiece piece;
    auto* outline = new COldEarlyCurve0();
    outline->NewTail(0, 0, 0, 0);
    outline->NewTail(0x00140014, 10, kOldParameterNode | 0x300, 0);  // 10 with a second node
    outline->NewTail(0x00070005, 0, kOldParameterNode, 0);
    outline->NewTail(1, 1, kOldParameterNode, 0);                      // a further one: dropped
    outline->NewTail(1000, 0, 1, 0);
    outline->NewTail(0, 3, kOldParameterNode, 0);                      // 3: 8
    outline->NewTail(1000, 1000, 0, 0);
    COldEarlyCurve* added = outline;
    piece.AddCurve(added);
    piece.ExpandPointRuns();
    EXPECT_EQ(Words(*outline), (std::vector<int>{0, 64, 64, 128, 1, 64, 64, 128, 0, 64, 64}));
    COldCurveNode* param = outline->GetHead()->next->next->next;
    EXPECT_EQ(param->y, (5 << 16) | 13);
    EXPECT_EQ(param->next->next->next->next->y, 8);
    EXPECT_EQ(RunOf(*outline, 1), (std::vector<XY>{{1000, 0}, {1000, 0}, {1000, 0}}));
    // The same translation on the outline alone makes no copies.
    {
        COldEarlyPiece alone;
        auto* o = new COldEarlyCurve0();
        o->NewTail(0, 0, 0, 0);
        o->NewTail(0x00140014, 11, kOldParameterNode | 0x300, 0);
        o->NewTail(0x00070009, 0, kOldParameterNode, 0);
        o->NewTail(1000, 0, 0, 0);
        COldEarlyCurve* c = o;
        alone.AddCurve(c);
        alone.TranslateOutlineParameterCodes();
        EXPECT_EQ(Words(*o), (std::vector<int>{0, 128, 0}));
        EXPECT_EQ(o->GetHead()->next->y, (9 << 16) | 14);
    }

    // The other early files: the outline's codes alone.
    struct {
        int y;
        int translated;
    } codes[] = {{1, 6}, {2, 7}, {9, 17}, {10, 13}, {(7 << 16) | 12, (7 << 16) | 18}, {15, 21}, {0, 6}, {16, 6},
                 {(3 << 16) | 40, 6}};
    COldEarlyPiece other;
    auto* o2 = new COldEarlyCurve0();
    for (const auto& c : codes) {
        o2->NewTail(0, 0, 0, 0);
        o2->NewTail(0, c.y, kOldParameterNode, 0);
    }
    added = o2;
    other.AddCurve(added);
    other.TranslateParameterCodes();
    COldCurveNode* p = o2->GetHead()->next;
    for (const auto& c : codes) {
        EXPECT_EQ(p->y, c.translated) << c.y;
        p = p->next->next;
    }
}

TEST_F(EarlyNormaliseTest, ParameterPairsPackBelowVersion106Only) {
    MakeSizes(1);
    for (int version : {105, 106}) {
        g_EarlyBlock.version = version;
        COldEarlyPiece piece;
        COldEarlyCurve0* outline = Outline(piece, {{0, {{0, 0}}}});
        outline->NewTail(3, 6, kOldParameterNode, 0);
        AddRuns(*outline, {{0, {{1000, 0}}}});
        outline->NewTail(4, 6, kOldParameterNode, 0);
        piece.PackParameterPairs();
        const COldCurveNode* first = outline->GetHead()->next;
        if (version == 105) {
            EXPECT_EQ(first->x, (4 << 16) | 3);  // the nearest one before it, round the ring
            EXPECT_EQ(first->next->next->x, (3 << 16) | 4);
        } else {
            EXPECT_EQ(first->x, 3);
        }
    }
}

TEST_F(EarlyNormaliseTest, LineEndsTakeTheirReferenceNodes) {
    MakeSizes(1);
    COldEarlyPiece piece;
    Square(piece);
    auto* line = new COldEarlyCurve9();
    line->NewTail(0, 0, 0x1000, 0);  // style 1, none: one at the outline's head
    line->NewTail(500, 0, 0x2000, 0);  // style 2, one: one more
    line->NewTail(9, 9, 104, 0);
    line->NewTail(800, 0, 0x2000, 0);  // style 2, none: the head and the point after it
    line->NewTail(900, 0, 0, 0);     // style 0: its two go
    line->NewTail(1, 1, 104, 0);
    line->NewTail(2, 2, 104, 0);
    COldEarlyCurve* added = line;
    piece.AddCurve(added);
    piece.NormaliseLineEnds();
    std::vector<std::vector<int>> nodes;
    const COldCurveNode* p = line->GetHead();
    for (int i = 0; i < line->GetNodeCount(); ++i, p = p->next) nodes.push_back({p->kindWord, p->x, p->y});
    EXPECT_EQ(nodes, (std::vector<std::vector<int>>{{0x1000, 0, 0},
                                                    {104, 0, 0},
                                                    {0x2000, 500, 0},
                                                    {104, 9, 9},
                                                    {104, 0, 0},
                                                    {0x2000, 800, 0},
                                                    {104, 0, 0},
                                                    {104, 1000, 0},
                                                    {0, 900, 0}}));
}

TEST_F(EarlyNormaliseTest, RecordStepsFlagDetachedPleatsAndMoveLineStyles) {
    MakeSizes(1);
    auto* piece = new COldEarlyPiece();
    Square(*piece);
    auto* on = new COldEarlyCurve7();
    AddRuns(*on, {{4, {{1000, 0}}}, {0, {{500, 500}}}});
    auto* off = new COldEarlyCurve7();
    AddRuns(*off, {{0, {{1000, 0}}}, {4, {{500, 500}}}});
    auto* contour = new COldEarlyCurve8();
    AddRuns(*contour, {{0, {{0, 0}}}, {0, {{10, 0}}}, {0, {{10, 10}}}});
    contour->GetHead()->extraValue = 0x50012;
    contour->styleWord = 0x30;
    for (COldEarlyCurve* c : {static_cast<COldEarlyCurve*>(on), static_cast<COldEarlyCurve*>(off),
                              static_cast<COldEarlyCurve*>(contour)})
        piece->AddCurve(c);
    g_EarlyBlock.AddTailPiece(piece);
    g_EarlyBlock.FlagDetachedKind7();
    EXPECT_EQ(on->baseFlag, 0);
    EXPECT_EQ(off->baseFlag, 1);
    g_EarlyBlock.MoveLineStyles();
    EXPECT_EQ(contour->styleWord, 0x35);
    EXPECT_EQ(contour->GetHead()->extraValue, 0x12);
}

TEST_F(EarlyNormaliseTest, LineStylesStoredBackIntoBothLists) {
    MakeSizes(1);
    std::vector<COldEarlyCurve9*> lines;
    for (int list = 0; list < 2; ++list) {
        auto* piece = new COldEarlyPiece();
        auto* line = new COldEarlyCurve9();
        AddRuns(*line, {{0, {{0, 0}}}, {0, {{10, 0}}}});
        line->GetHead()->extraValue = 0x7FF12345;
        line->styleWord = 0x3A;
        COldEarlyCurve* c = line;
        piece->AddCurve(c);
        lines.push_back(line);
        if (list == 0) g_EarlyBlock.AddTailPiece(piece);
        else g_EarlyBlock.AddTailPartner(piece);
    }
    g_EarlyBlock.StoreLineStyles();
    for (COldEarlyCurve9* line : lines) EXPECT_EQ(line->GetHead()->extraValue, 0xA2345);
    // Moved back (the pieces only): the style word keeps its value.
    g_EarlyBlock.MoveLineStyles();
    EXPECT_EQ(lines[0]->styleWord, 0x3A);
    EXPECT_EQ(lines[0]->GetHead()->extraValue, 0x2345);
    EXPECT_EQ(lines[1]->GetHead()->extraValue, 0xA2345);
}

TEST_F(EarlyNormaliseTest, AttachToOutlinesMergesAndMarks) {
    MakeSizes(2);
    g_EarlyBlock.SetUnitsPerMM(100);
    auto* piece = new COldEarlyPiece();
    COldEarlyCurve0* outline = Outline(*piece, {{0, {{0, 0}}}, {3, {{1000, 0}}}, {1, {{1000, 1000}}}, {0, {{0, 1000}}}});
    outline->RebuildCache();
    auto add = [&](COldEarlyCurve* c) { piece->AddCurve(c); };
    auto* drills = new COldEarlyCurve2();
    AddRuns(*drills, {{0, {{100, 100}}}});
    auto* moreDrills = new COldEarlyCurve2();
    AddRuns(*moreDrills, {{0, {{200, 200}}}});
    // Notches: A's run, B's run, C, D. The first curve's D lies on no outline
    // point: it moves to the point HitPoint finds for A; the second curve's
    // notch is appended, its D placed the same way with A's id.
    auto notchCurve = [&](XY a, XY b, XY d) {
        auto* n = new COldEarlyCurve13();
        AddRuns(*n, {{0, {a}}, {2, {b}}});
        n->NewTail(1, 2, 103, 0);
        n->NewTail(d.first, d.second, 104, 0);
        n->GetHead()->pointId = 41;
        return n;
    };
    auto* notches = notchCurve({300, 5}, {300, 200}, {77, 77});
    auto* moreNotches = notchCurve({995, 600}, {800, 600}, {0, 1000});
    // T-marks: one point on an outline point, one 0.1 mm off an edge.
    auto* marks = new COldEarlyCurve7();
    AddRuns(*marks, {{0, {{1000, 0}}}, {0, {{500, 10}}}});
    for (COldEarlyCurve* c : std::initializer_list<COldEarlyCurve*>{drills, moreDrills, notches, moreNotches, marks}) add(c);
    g_EarlyBlock.AddTailPiece(piece);
    auto* bare = new COldEarlyPiece();
    g_EarlyBlock.AddTailPiece(bare);

    // Only marked pieces with the flag clear: nothing happens.
    EXPECT_EQ(g_EarlyBlock.AttachToOutlines(0), 1);
    EXPECT_EQ(g_EarlyBlock.Pieces().count, 2);
    EXPECT_EQ(piece->GetCurveCount(), 6);

    EXPECT_EQ(g_EarlyBlock.AttachToOutlines(1), 1);
    EXPECT_EQ(g_EarlyBlock.Pieces().count, 1) << "the piece without outline goes";
    EXPECT_EQ(piece->GetCurveCount(), 4);
    EXPECT_EQ(Points(*drills), (std::vector<XY>{{100, 100}, {200, 200}}));
    EXPECT_EQ(drills->GetNodeCount(), 4);
    std::vector<std::pair<XY, int>> got;
    const COldCurveNode* p = notches->GetHead();
    for (int i = 0; i < notches->GetNodeCount(); ++i, p = p->next) got.push_back({{p->x, p->y}, p->pointId});
    EXPECT_EQ(got, (std::vector<std::pair<XY, int>>{{{300, 5}, 41}, {{300, 5}, 0}, {{300, 200}, 0}, {{300, 200}, 0},
                                                    {{1, 2}, 0}, {{0, 0}, 0},
                                                    {{995, 600}, 41}, {{995, 600}, 0}, {{800, 600}, 0}, {{800, 600}, 0},
                                                    {{1, 2}, 0}, {{0, 1000}, 41}}));
    // The outline point at the mark: marked and demoted; the near one a new
    // marked point (and its copy) before the edge's end.
    EXPECT_EQ(Points(*outline), (std::vector<XY>{{0, 0}, {500, 10}, {1000, 0}, {1000, 1000}, {0, 1000}}));
    COldCurveNode* inserted = outline->NextPoint(outline->GetHead());
    EXPECT_EQ(inserted->kindWord, 0x1002);
    EXPECT_EQ(inserted->next->kindWord, kOldSizeCopy);
    EXPECT_EQ(outline->NextPoint(inserted)->kindWord, 0x1000);

    // A block left without pieces fails.
    auto* onlyBare = new COldEarlyPiece();
    g_EarlyBlock.RemovePiece(piece);
    g_EarlyBlock.AddTailPiece(onlyBare);
    EXPECT_EQ(g_EarlyBlock.AttachToOutlines(1), 0);
}

TEST_F(EarlyNormaliseTest, LineAnchorsTakeTheOutlineGrading) {
    MakeSizes(2);
    g_EarlyBlock.SetUnitsPerMM(100);
    // A style-3 anchor halfway along the outline's bottom edge, whose end
    // moves in size 1: between corners it follows the edge's graded ends,
    // else it keeps its place and moves by the grading interpolated along the
    // cache, whose smooth run holds the spline's points (the half of 9 then
    // rounds away from 0 both ways).
    struct {
        int endMove;
        int endCode;
        int moved;
    } cases[] = {{9, 0, 4}, {-9, 0, -5}, {9, 1, 5}, {-9, 1, -5}};
    for (const auto& c : cases) {
        COldEarlyPiece piece;
        COldEarlyCurve0* outline = Outline(piece, {{0, {{0, 0}}},
                                                   {c.endCode, {{1000, 0}, {1000 + c.endMove, 0}}},
                                                   {0, {{1000, 1000}}},
                                                   {0, {{0, 1000}}}});
        outline->RebuildCache();
        auto* line = new COldEarlyCurve9();
        AddRuns(*line, {{0x3000, {{500, 0}}}, {0x3000, {{1000, 0}}}, {0, {{500, 3000}}}});
        COldEarlyCurve* added = line;
        piece.AddCurve(added);
        piece.GradeLinesFromOutline();
        EXPECT_EQ(RunOf(*line, 0)[1], XY(500 + c.moved, 0)) << c.endMove << " " << c.endCode;
        EXPECT_EQ(RunOf(*line, 1)[1], XY(1000 + c.endMove, 0));  // on an outline point: its grading
        EXPECT_EQ(RunOf(*line, 2)[1], XY(500, 3000));            // not style 3
    }
    // An ungraded style-3 anchor shares a graded point of another line at its place.
    COldEarlyPiece piece;
    auto* graded = new COldEarlyCurve9();
    AddRuns(*graded, {{0, {{0, 5000}}}, {0, {{500, 3000}, {510, 3020}}}});
    auto* ungraded = new COldEarlyCurve9();
    AddRuns(*ungraded, {{0x3000, {{500, 3000}}}, {0, {{900, 3000}}}});
    for (COldEarlyCurve* c : {static_cast<COldEarlyCurve*>(graded), static_cast<COldEarlyCurve*>(ungraded)})
        piece.AddCurve(c);
    piece.ShareLineGrading();
    EXPECT_EQ(RunOf(*ungraded, 0), (std::vector<XY>{{500, 3000}, {510, 3020}}));
    // With one size neither step does anything.
    g_EarlyBlock.Reset();
    MakeSizes(1);
    COldEarlyPiece lone;
    auto* l = new COldEarlyCurve9();
    AddRuns(*l, {{0x3000, {{500, 0}}}, {0, {{900, 0}}}});
    COldEarlyCurve* added = l;
    lone.AddCurve(added);
    lone.GradeLinesFromOutline();
    lone.ShareLineGrading();
    EXPECT_EQ(l->GetNodeCount(), 2);
}

}  // namespace

namespace {

// Taking darts, kind-7 runs and stretches of the outline off a piece in two
// sizes: what hangs on them goes, moves or loses its mark.
class EarlySpanTest : public CEarlyFixture {
protected:
    // A 1000-unit square with points along its bottom edge at 300 (a dart
    // leg), 500 (a kind-7 pair) and 700 (a two-point line).
    COldEarlyClosedCurve* Outline(COldEarlyPiece& piece) {
        auto* outline = new COldEarlyCurve0();
        AddRuns(*outline, {{0, {{0, 0}}},
                           {0x800 | kOldFollowingCorner, {{300, 0}}},
                           {0x1000 | kOldFollowingSmooth, {{500, 0}}},
                           {0x2000 | kOldFollowingCorner, {{700, 0}}},
                           {0, {{1000, 0}}},
                           {0, {{1000, 1000}}},
                           {0, {{0, 1000}}}});
        COldEarlyCurve* c = outline;
        piece.AddCurve(c);
        outline->RebuildCache();
        return outline;
    }
    static COldEarlyCurve* Add(COldEarlyPiece& piece, int kind, const std::vector<CEarlyPointSpec>& points) {
        COldEarlyCurve* c = NewEarlyCurve(kind);
        AddRuns(*c, points);
        piece.AddCurve(c);
        return c;
    }
    static COldCurveNode* PointAt(const COldEarlyCurve& c, int x, int y) { return c.FindPointAt(x, y); }
    static std::vector<XY> Points(const COldEarlyCurve& c) {
        std::vector<XY> out;
        COldCurveNode* p = c.GetHead();
        for (int i = 0; i < c.GetPointCount(); ++i, p = c.NextPoint(p)) out.emplace_back(p->x, p->y);
        return out;
    }
    static int Count(const COldEarlyPiece& piece, int kind) {
        int n = 0;
        COldEarlyCurve* c = piece.GetFirstCurve();
        for (int i = 0; i < piece.GetCurveCount(); ++i, c = c->next) n += c->GetKind() == kind;
        return n;
    }
};

TEST_F(EarlySpanTest, ADartGoesAndItsLegsLoseTheMarkUnlessAnotherDartMeetsThem) {
    MakeSizes(2);
    COldEarlyPiece piece;
    COldEarlyClosedCurve* outline = Outline(piece);
    PointAt(*outline, 700, 0)->kindWord |= 0x800;
    PointAt(*outline, 1000, 0)->kindWord |= 0x800;
    COldEarlyCurve* first = Add(piece, 6, {{2, {{300, 0}}}, {5, {{500, 300}}}, {2, {{700, 0}}}});
    Add(piece, 6, {{2, {{700, 0}}}, {5, {{850, 300}}}, {2, {{1000, 0}}}});
    piece.RemoveDart(first);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(Count(piece, 6), 1);
    EXPECT_EQ(PointAt(*outline, 300, 0)->kindWord & 0x800, 0);
    EXPECT_EQ(PointAt(*outline, 700, 0)->kindWord & 0x800, 0x800);  // the other dart's leg
    EXPECT_EQ(PointAt(*outline, 1000, 0)->kindWord & 0x800, 0x800);
}

TEST_F(EarlySpanTest, AKind7RunGoesFromItsCornerToItsEndPair) {
    MakeSizes(2);
    COldEarlyPiece piece;
    COldEarlyClosedCurve* outline = Outline(piece);
    for (int x : {0, 1000}) PointAt(*outline, x, 0)->kindWord |= 0x1000;
    COldEarlyCurve* k7 = Add(piece, 7,
                             {{0, {{0, 0}}}, {1, {{0, 50}}},       // the run's corner pair
                              {1, {{500, 0}}}, {1, {{500, 50}}},   // from here
                              {3, {{1000, 0}}}, {1, {{1000, 50}}},  // the run's end pair
                              {0, {{1000, 1000}}}, {1, {{950, 1000}}}});
    piece.RemoveKind7Run(k7, PointAt(*k7, 500, 0));
    ASSERT_NE(k7, nullptr);
    EXPECT_EQ(Points(*k7), (std::vector<XY>{{1000, 1000}, {950, 1000}}));
    for (int x : {0, 500, 1000}) EXPECT_EQ(PointAt(*outline, x, 0)->kindWord & 0x1000, 0) << x;
    // The last pair: the curve goes with it and the reference becomes none.
    PointAt(*outline, 1000, 1000)->kindWord |= 0x1000;
    piece.RemoveKind7Run(k7, k7->GetHead());
    EXPECT_EQ(k7, nullptr);
    EXPECT_EQ(Count(piece, 7), 0);
    EXPECT_EQ(PointAt(*outline, 1000, 1000)->kindWord & 0x1000, 0);
}

TEST_F(EarlySpanTest, DeletingAStretchRepairsWhatHangsOnIt) {
    MakeSizes(2);
    COldEarlyPiece piece;
    COldEarlyClosedCurve* outline = Outline(piece);
    Add(piece, 6, {{2, {{300, 0}}}, {5, {{400, 300}}}, {2, {{200, 0}}}});
    Add(piece, 7, {{0, {{500, 0}}}, {3, {{500, 60}}}});
    COldEarlyCurve* twoPoint = Add(piece, 5, {{0, {{700, 0}}}, {0, {{700, 300}}}});
    // Assistant lines hanging on the stretch by mode 1 (to the next kept
    // point), mode 2 (to the one before when its reference pair goes on) and 3 (removed).
    COldEarlyCurve* toNext = Add(piece, 9, {{0x1000, {{300, 0}}}});
    toNext->NewTail(300, 0, 104, 0);
    AddRun(*toNext, {0, {{300, 400}}});
    COldEarlyCurve* toPrev = Add(piece, 9, {{0x2000, {{500, 0}}}});
    toPrev->NewTail(500, 0, 104, 0);
    toPrev->NewTail(500, 0, 104, 0);
    AddRun(*toPrev, {0, {{500, 400}}});
    COldEarlyCurve* dropped = Add(piece, 8, {{0x3000, {{700, 0}}}});
    dropped->NewTail(700, 0, 104, 0);
    AddRuns(*dropped, {{0, {{700, 400}}}, {0, {{600, 400}}}});
    // Notches: one starting on the kept right edge, referred to a deleted
    // point (moved onto the outline), one starting on the deleted stretch.
    COldEarlyCurve* notches = Add(piece, 13, {{0, {{1000, 500}}}, {0, {{950, 500}}}});
    notches->NewTail(0, 0, 102, 0);
    notches->NewTail(300, 0, 0x100 | 104, 0);
    AddRuns(*notches, {{0, {{400, 0}}}, {0, {{400, 50}}}});
    notches->NewTail(0, 0, 102, 0);
    notches->NewTail(500, 0, 0x100 | 104, 0);

    piece.DeleteOutlineSpan(outline, PointAt(*outline, 300, 0), PointAt(*outline, 700, 0));
    EXPECT_EQ(Points(*outline), (std::vector<XY>{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}));
    EXPECT_EQ(outline->GetNodeCount(), 8);  // every point with its size copy
    EXPECT_EQ(Count(piece, 6), 0);
    EXPECT_EQ(Count(piece, 7), 0);
    EXPECT_EQ(Count(piece, 5), 1);  // handed on, kept
    EXPECT_EQ(Points(*twoPoint).front(), XY(700, 0));
    COldCurveNode* ref = toNext->GetHead()->next->next;
    EXPECT_EQ(XY(ref->x, ref->y), XY(1000, 0));
    ref = toPrev->GetHead()->next->next;
    EXPECT_EQ(XY(ref->x, ref->y), XY(0, 0));
    EXPECT_EQ(dropped->GetNodeCount(), 6);  // its reference node gone
    EXPECT_EQ(dropped->FindNodeExact(700, 0, 104), nullptr);
    // The first notch's reference moved onto the kept outline at a point of it;
    // the second, on the deleted stretch, was handed on and re-linked.
    ASSERT_EQ(Count(piece, 13), 1);
    const COldCurveNode* first = notches->GetHead()->next->next->next->next->next;
    EXPECT_EQ(first->Code(), 104);
    EXPECT_NE(outline->FindPointAt(first->x, first->y), nullptr);
    EXPECT_NE(XY(first->x, first->y), XY(300, 0));
    EXPECT_EQ(notches->GetNodeCount(), 12);
}

TEST_F(EarlySpanTest, DeletingTheWholeOutlineLeavesItEmpty) {
    MakeSizes(2);
    COldEarlyPiece piece;
    COldEarlyClosedCurve* outline = Outline(piece);
    piece.DeleteOutlineSpan(outline, outline->GetHead(), outline->PrevPoint(outline->GetHead()));
    EXPECT_EQ(outline->GetNodeCount(), 0);
    // A stretch of one point between two others.
    COldEarlyPiece other;
    COldEarlyClosedCurve* o = Outline(other);
    other.DeleteOutlineSpan(o, PointAt(*o, 500, 0), PointAt(*o, 500, 0));
    EXPECT_EQ(o->GetPointCount(), 6);
    EXPECT_EQ(PointAt(*o, 500, 0), nullptr);
}

TEST_F(EarlySpanTest, ClearingAStretchKeepsItsPoints) {
    for (EEarlySpanWidening widening : {kWidenAlways, kWidenOverInnerAnchors}) {
        SCOPED_TRACE(widening);
        g_EarlyBlock.Reset();
        MakeSizes(2);
        COldEarlyPiece piece;
        COldEarlyClosedCurve* outline = Outline(piece);
        Add(piece, 6, {{2, {{300, 0}}}, {5, {{400, 300}}}, {2, {{200, 0}}}});
        Add(piece, 7, {{0, {{500, 0}}}, {3, {{500, 60}}}});
        Add(piece, 5, {{0, {{700, 0}}}, {0, {{700, 300}}}});
        // From the dart leg to the two-point line: no anchor inside, so only
        // the always-widening form reaches out to (0, 0) and (1000, 0).
        piece.ClearOutlineSpan(outline, PointAt(*outline, 300, 0), PointAt(*outline, 700, 0), widening);
        EXPECT_EQ(outline->GetPointCount(), 7);
        EXPECT_EQ(Count(piece, 6), 0);
        EXPECT_EQ(Count(piece, 7), 0);
        EXPECT_EQ(Count(piece, 5), 1);
        EXPECT_EQ(PointAt(*outline, 300, 0)->kindWord & 0x800, 0);
        EXPECT_EQ(PointAt(*outline, 500, 0)->kindWord & 0x1000, 0);
        EXPECT_EQ(PointAt(*outline, 700, 0)->kindWord & 0x2000, 0);
    }
}

}  // namespace
