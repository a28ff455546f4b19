// The upgrade's conversion of early curves into old-format items: an early
// piece built node by node in two sizes, upgraded into an empty container, and
// what each curve kind made (items, elements, ids, positions) looked at.
#include "EarlyFixtures.h"

#include "legacy/early/EarlyKinds.h"
#include "legacy/entities/OldEntities.h"
#include "legacy/items/OldPieceBorderVDarts.h"
#include "legacy/items/OldPieceTaperedDarts.h"
#include "legacy/pieces/OldPiece.h"
#include "legacy/pieces/OldPieceAssist.h"
#include "legacy/pieces/OldPieceBorder.h"
#include "legacy/pieces/OldPieceButtonHole.h"
#include "legacy/pieces/OldPieceMarks.h"
#include "legacy/pieces/OldPieceNotch.h"
#include "legacy/pieces/OldPieceShapes.h"
#include "legacy/style/OldStyle.h"

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFixedNotchRef = 104;
// A hole's centre: shape 3, bits 12-15 5, bit 16 set, bits 18-23 9.
constexpr int kHoleWord = (3 << 8) | (5 << 12) | (1 << 16) | (9 << 18);

class EarlyConvertTest : public CEarlyFixture {
protected:
    void SetUp() override {
        CEarlyFixture::SetUp();
        MakeSizes(2);
        g_EarlyBlock.SetUnitsPerMM(100);
        g_EarlyBlock.AllocateSizeOrder();
        g_EarlyBlock.SortSizes();
    }
    void TearDown() override {
        Drop();
        CEarlyFixture::TearDown();
    }
    // The container goes while it is still g_OldStyle: its items ask it.
    void Drop() {
        m_style.reset();
        m_guard.reset();
    }

    // A point run with its own node's id.
    static COldCurveNode* Pt(COldEarlyCurve& c, int code, int x, int y, int id = 0) {
        COldCurveNode* n = AddRun(c, {code, {{x, y}}});
        n->pointId = id;
        return n;
    }
    // The square outline from (1000, 1000) to (3000, 3000), corners only, ids 11-14.
    static COldEarlyCurve* Square() {
        COldEarlyCurve* c = NewEarlyCurve(0);
        Pt(*c, 0, 1000, 1000, 11);
        Pt(*c, 2, 3000, 1000, 12);
        Pt(*c, 0, 3000, 3000, 13);
        Pt(*c, 2, 1000, 3000, 14);
        return c;
    }
    static COldEarlyPiece* AddPiece(const std::vector<COldEarlyCurve*>& curves) {
        auto* p = new COldEarlyPiece();
        for (COldEarlyCurve* c : curves) p->AddCurve(c);
        // As the reader leaves a piece: caches built, bounds over them.
        p->RefreshCurves();
        p->ComputeBounds(0);
        g_EarlyBlock.AddTailPiece(p);
        return p;
    }
    // The block upgraded into a fresh container; the piece made from `early`.
    COldPiece* Upgrade(const COldEarlyPiece* early) {
        Drop();
        m_style = std::make_unique<COldStyle>();
        m_guard = std::make_unique<COldStyleGuard>(m_style.get());
        m_style->UpgradeEarlyPieces();
        COldPiece* piece = nullptr;
        return m_style->FindPieceById(early->identifier, piece) ? piece : nullptr;
    }
    static std::vector<COldPieceItem*> Items(const COldPiece& piece, int kind) {
        std::vector<COldPieceItem*> out;
        for (POSITION pos = piece.GetFirstItemPosition(); pos;) {
            COldPieceItem* item = piece.GetNextItem(pos);
            if (item->GetKind() == kind) out.push_back(item);
        }
        return out;
    }
    static COldPieceBorder* Border(const COldPiece& piece) {
        auto items = Items(piece, COldPieceItem::kBorder);
        return items.empty() ? nullptr : static_cast<COldPieceBorder*>(items[0]);
    }
    // The point at its place in every size (the early model keeps the sizes).
    static CPoint At(const COldPoint* p) {
        CPoint a, b;
        p->GetPosition(0, a);
        p->GetPosition(1, b);
        EXPECT_EQ(a, b);
        return a;
    }
    // The border's segments: curve sub-kind, start and end positions.
    struct CSeg {
        int subKind;
        CPoint start, end;
        bool operator==(const CSeg&) const = default;
    };
    static std::vector<CSeg> Segments(COldPieceBorder& border) {
        std::vector<CSeg> out;
        for (POSITION pos = border.GetFirstSegmentPosition(); pos;) {
            COldElement* e = nullptr;
            COldPoint *s = nullptr, *t = nullptr;
            border.GetNextSegment(pos)->Get(e, s, t);
            out.push_back({e ? e->GetSubKind() : -1, s ? At(s) : CPoint(-1, -1), t ? At(t) : CPoint(-1, -1)});
        }
        return out;
    }
    // The first assistant curve's curve and ends.
    struct CAssist {
        COldCurve* curve = nullptr;
        COldPoint* start = nullptr;
        COldPoint* end = nullptr;
    };
    static CAssist AssistRefs(const COldPiece& piece) {
        CAssist out;
        auto items = Items(piece, COldPieceItem::kAssistCurve);
        if (!items.empty()) static_cast<COldPieceAssistCurve*>(items[0])->GetRefs(out.curve, out.start, out.end);
        return out;
    }
    int CountElements(int kind, int subKind) const {
        int n = 0;
        for (POSITION pos = m_style->GetFirstElementPosition(); pos;) {
            const COldElement* e = m_style->GetNextElement(pos);
            if (e->GetKind() == kind && e->GetSubKind() == subKind) ++n;
        }
        return n;
    }

    std::unique_ptr<COldStyle> m_style;
    std::unique_ptr<COldStyleGuard> m_guard;
};

// The border by its corners and smooth points: corners only give a straight
// run per side, no corner one closed spline, a smooth first point is turned
// to the first corner and the last run closes back to it.
TEST_F(EarlyConvertTest, OutlineRunsByCornersAndSmoothPoints) {
    struct Row {
        const char* name;
        std::vector<std::pair<int, CPoint>> points;  // code, early position
        std::vector<CSeg> segments;  // at the early positions
        int freePoints, followingPoints;
    };
    const std::vector<Row> rows = {
        {"four corners",
         {{0, {1000, 1000}}, {2, {3000, 1000}}, {0, {3000, 3000}}, {2, {1000, 3000}}},
         {{5, {1000, 1000}, {3000, 1000}},
          {5, {3000, 1000}, {3000, 3000}},
          {5, {3000, 3000}, {1000, 3000}},
          {5, {1000, 3000}, {1000, 1000}}},
         4, 0},
        {"no corner",
         {{3, {1000, 1000}}, {1, {3000, 1000}}, {3, {3000, 3000}}, {1, {1000, 3000}}},
         {{2, {1000, 1000}, {1000, 1000}}},
         2, 2},
        {"smooth first",
         {{3, {1000, 2000}}, {0, {1000, 1000}}, {1, {2000, 900}}, {3, {3000, 1000}}, {2, {3000, 3000}}},
         {{1, {1000, 1000}, {3000, 3000}}, {1, {3000, 3000}, {1000, 1000}}},
         4, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Drop();
        SetUp();
        COldEarlyCurve* c = NewEarlyCurve(0);
        for (const auto& [code, at] : row.points) Pt(*c, code, at.x, at.y, 0);
        COldEarlyPiece* early = AddPiece({c});
        COldPiece* piece = Upgrade(early);
        ASSERT_NE(piece, nullptr);
        COldPieceBorder* border = Border(*piece);
        ASSERT_NE(border, nullptr);
        // The left edge (a smooth outline's bulge included) lands on 0.
        std::vector<CSeg> want = row.segments;
        for (CSeg& seg : want) {
            seg.start.x -= early->minX;
            seg.end.x -= early->minX;
        }
        EXPECT_EQ(Segments(*border), want);
        EXPECT_EQ(CountElements(COldElement::kPoint, 1), row.freePoints);
        EXPECT_EQ(CountElements(COldElement::kPoint, 20), row.followingPoints);
        EXPECT_EQ(piece->GetCachedItemCount(), 1);
        EXPECT_GT(piece->GetCachedArea(), 0.0);
        EXPECT_GT(piece->GetCachedPerimeter(), 0.0);
        // Points of id-less nodes got ids of their own; the block's nodes kept 0.
        for (POSITION pos = m_style->GetFirstElementPosition(); pos;) {
            const COldElement* e = m_style->GetNextElement(pos);
            if (e->GetKind() == COldElement::kPoint) EXPECT_GT(e->GetId(), 1);
            else EXPECT_EQ(e->GetId(), 1);
        }
        COldCurveNode* n = c->GetHead();
        for (int i = 0; i < c->GetNodeCount(); ++i, n = n->next) EXPECT_EQ(n->pointId, 0);
    }
}

// A square's seam nodes: corner type 13 without extension is corner 10 and
// takes the next entry's x as its length; with extension 7 it is
// (7 << 16) | 10 without one. Area and perimeter are the square's.
TEST_F(EarlyConvertTest, SeamNodesBecomeTheBorderMarks) {
    COldEarlyCurve* c = NewEarlyCurve(0);
    Pt(*c, 0, 1000, 1000, 11);
    Pt(*c, 2, 3000, 1000, 12);
    c->NewTail(Widths(50, 30), 13, kOldParameterNode, 0);
    Pt(*c, 0, 3000, 3000, 13);
    Pt(*c, 2, 1000, 3000, 14);
    c->NewTail(Widths(-20, 40), (7 << 16) | 13, kOldParameterNode, 0);
    COldEarlyPiece* early = AddPiece({c});
    COldPiece* piece = Upgrade(early);
    ASSERT_NE(piece, nullptr);
    COldPieceBorder* border = Border(*piece);
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->GetSegmentCount(), 4);
    struct CMark {
        CPoint at;
        int arriving, leaving, corner, length;
        bool operator==(const CMark&) const = default;
    };
    std::vector<CMark> marks;
    for (POSITION pos = border->GetFirstOuterPosition(); pos;) {
        COldOuterSegment* s = border->GetNextOuter(pos);
        marks.push_back({At(s->GetPoint()), s->GetArrivingWidth(), s->GetLeavingWidth(), s->GetCornerType(),
                         s->GetCornerLength()});
    }
    const std::vector<CMark> want = {{{2000, 1000}, 30, 50, 10, 2000}, {{0, 3000}, 40, -20, (7 << 16) | 10, 0}};
    EXPECT_EQ(marks, want);
    EXPECT_EQ(piece->GetCachedArea(), 4000000.0);
    EXPECT_EQ(piece->GetCachedPerimeter(), 8000.0);
}

// Every other kind beside a square outline, one row each: what it makes, its
// values and places (shifted by dx = -1000, the same in both sizes) and the
// ids it takes from its nodes.
TEST_F(EarlyConvertTest, EachKindMakesItsItems) {
    struct Row {
        const char* name;
        std::function<COldEarlyCurve*()> build;
        std::function<void(COldPiece&)> check;
        int items;  // besides the border
    };
    const std::vector<Row> rows = {
        {"grain line",
         [] {
             COldEarlyCurve* c = NewEarlyCurve(1);
             Pt(*c, 0, 1500, 2000, 21);
             Pt(*c, 0, 2500, 2000, 22);
             return c;
         },
         [](COldPiece& piece) {
             auto* line = static_cast<COldPieceGrainLine*>(Items(piece, COldPieceItem::kGrainLine).at(0));
             COldPoint *a = nullptr, *b = nullptr;
             line->GetRefs(a, b);
             ASSERT_TRUE(a && b);
             EXPECT_EQ(At(a), CPoint(500, 2000));
             EXPECT_EQ(At(b), CPoint(1500, 2000));
             EXPECT_EQ(a->GetId(), 21);
             EXPECT_EQ(b->GetId(), 22);
             EXPECT_FALSE(a->IsVisible());
         },
         1},
        {"holes and drill holes",
         [] {
             COldEarlyCurve* c = NewEarlyCurve(2);
             Pt(*c, kHoleWord, 2000, 2000, 31);
             c->NewTail(250, 450, kOldFixedPaired, 0);
             c->NewTail(600, 700, kOldFixedPaired, 0);
             // A second group left short: nothing.
             Pt(*c, 0, 2200, 2200, 32);
             c->NewTail(250, 450, kOldFixedPaired, 0);
             return c;
         },
         [](COldPiece& piece) {
             auto drills = Items(piece, COldPieceItem::kDrill);
             ASSERT_EQ(drills.size(), 1u);
             COldPoint* p = nullptr;
             COldDrillValues v;
             static_cast<COldPieceDrill*>(drills[0])->GetParams(p, v);
             ASSERT_NE(p, nullptr);
             EXPECT_EQ(At(p), CPoint(1000, 2000));
             EXPECT_EQ(p->GetId(), 31);
             const COldDrillValues want{3, 5, 9, 1, 0, 250, 600, 700, 45.0};
             EXPECT_EQ(v, want);
         },
         1},
        {"drill holes have no angle",
         [] {
             COldEarlyCurve* c = NewEarlyCurve(4);
             Pt(*c, kHoleWord, 2000, 2000, 31);
             c->NewTail(250, 450, kOldFixedPaired, 0);
             c->NewTail(600, 700, kOldFixedPaired, 0);
             return c;
         },
         [](COldPiece& piece) {
             COldPoint* p = nullptr;
             COldDrillValues v;
             static_cast<COldPieceDrill*>(Items(piece, COldPieceItem::kDrill).at(0))->GetParams(p, v);
             EXPECT_EQ(v.angle, 0.0);
             EXPECT_EQ(v.radius, 250);
         },
         1},
        {"buttonholes by their style",
         [] {
             auto* c = static_cast<COldEarlyCurve3*>(NewEarlyCurve(3));
             c->style = 0;
             Pt(*c, 0, 1500, 1500, 41);
             Pt(*c, 0, 1500, 4500, 42);
             return static_cast<COldEarlyCurve*>(c);
         },
         [](COldPiece& piece) {
             auto* hole = static_cast<COldPieceButtonHole*>(Items(piece, COldPieceItem::kButtonHole).at(0));
             COldPoint* anchor = nullptr;
             std::vector<int> params;
             double angle = 0.0;
             hole->GetParams(anchor, params, angle);
             EXPECT_EQ(hole->GetSubKind(), 1);
             EXPECT_EQ(params, (std::vector<int>{3000, 300, 100}));
             EXPECT_NEAR(angle, 270.0, 1e-9);
             ASSERT_NE(anchor, nullptr);
             EXPECT_EQ(At(anchor), CPoint(500, 1500));
             EXPECT_EQ(anchor->GetId(), 41);
         },
         1},
        {"line marks",
         [] {
             COldEarlyCurve* c = NewEarlyCurve(5);
             Pt(*c, 0, 1200, 1200, 51);
             Pt(*c, 0, 1800, 1200, 52);
             Pt(*c, 0, 2500, 2500, 53);  // left over
             return c;
         },
         [](COldPiece& piece) {
             auto [curve, s, e] = AssistRefs(piece);
             ASSERT_TRUE(curve && s && e);
             EXPECT_EQ(curve->GetSubKind(), 5);
             EXPECT_EQ(At(s), CPoint(200, 1200));
             EXPECT_EQ(At(e), CPoint(800, 1200));
             EXPECT_EQ(e->GetId(), 52);
         },
         1},
        {"closed lines of corners are one polygon",
         [] {
             COldEarlyCurve* c = NewEarlyCurve(8);
             c->styleWord = 3;
             Pt(*c, 0, 1200, 1200, 61);
             Pt(*c, 0, 1800, 1200, 62);
             Pt(*c, 0, 1800, 1800, 63);
             return c;
         },
         [](COldPiece& piece) {
             auto [curve, s, e] = AssistRefs(piece);
             ASSERT_TRUE(curve && s);
             EXPECT_EQ(curve->GetSubKind(), 6);
             EXPECT_EQ(curve->GetLineType(), 2);
             EXPECT_EQ(s, e);
             EXPECT_EQ(s->GetId(), 61);
         },
         1},
        {"open line of two points in one place is a point mark",
         [] {
             COldEarlyCurve* c = NewEarlyCurve(9);
             c->styleWord = 1;
             Pt(*c, 0, 1500, 1500, 71);
             Pt(*c, 0, 1500, 1500, 72);
             return c;
         },
         [](COldPiece& piece) {
             EXPECT_TRUE(Items(piece, COldPieceItem::kAssistCurve).empty());
             COldPoint* p = nullptr;
             static_cast<COldPiecePointMark*>(Items(piece, COldPieceItem::kPointMark).at(0))->GetPoint(p);
             ASSERT_NE(p, nullptr);
             EXPECT_EQ(At(p), CPoint(500, 1500));
             EXPECT_EQ(p->GetId(), 71);
         },
         1},
        {"circles of 0.1 mm are dropped",
         [] {
             COldEarlyCurve* c = NewEarlyCurve(10);
             Pt(*c, 0, 2000, 2000, 81);
             c->NewTail(10, 0, kOldValueNode, 0);
             Pt(*c, 0, 2200, 2000, 82);
             c->NewTail(11, 0, kOldValueNode, 0);
             return c;
         },
         [](COldPiece& piece) {
             auto [curve, s, e] = AssistRefs(piece);
             ASSERT_TRUE(curve && s);
             EXPECT_EQ(curve->GetSubKind(), 8);
             EXPECT_EQ(s, e);
             EXPECT_EQ(At(s), CPoint(1211, 2000));
         },
         1},
        {"texts",
         [] {
             auto* c = static_cast<COldEarlyCurve11*>(NewEarlyCurve(11));
             c->x = 2000;
             c->y = 2500;
             c->SetText("Front");
             return static_cast<COldEarlyCurve*>(c);
         },
         [](COldPiece& piece) {
             CPoint at;
             std::string text;
             LOGFONT font{};
             static_cast<COldPieceText*>(Items(piece, COldPieceItem::kText).at(0))->GetParams(at, text, font);
             EXPECT_EQ(at, CPoint(1000, 2500));
             EXPECT_EQ(text, "Front");
         },
         1},
        {"an empty text makes nothing",
         [] { return NewEarlyCurve(11); },
         [](COldPiece& piece) { EXPECT_TRUE(Items(piece, COldPieceItem::kText).empty()); },
         0},
        {"a V-dart on two border points",
         [] {
             COldEarlyCurve* c = NewEarlyCurve(6);
             Pt(*c, 0, 1000, 1000, 91);
             Pt(*c, 5, 2000, 1800, 92);
             Pt(*c, 0, 3000, 1000, 93);
             c->NewTail(500, 0, (2 << 8) | kOldFixedLast, 0);
             return c;
         },
         [](COldPiece& piece) {
             auto* dart = dynamic_cast<COldPieceVDart16*>(Items(piece, COldPieceItem::kDart).at(0));
             ASSERT_NE(dart, nullptr);
             COldPieceBorderVDart::CParams p;
             dart->GetParams(p);
             ASSERT_EQ(p.points.size(), 3u);
             EXPECT_EQ(p.points[0]->GetId(), 11);  // the outline's own points
             EXPECT_EQ(p.points[1]->GetId(), 12);
             EXPECT_EQ(p.points[2]->GetId(), 92);
             EXPECT_EQ(At(p.points[2]), CPoint(1000, 1800));
             EXPECT_EQ(dart->GetId(), 92);
             EXPECT_EQ(p.values.foldSide, 2);
             EXPECT_EQ(p.values.markMode, 1);
             EXPECT_EQ(p.values.length, 500);
         },
         1},
        {"an inner tapered dart",
         [] {
             COldEarlyCurve* c = NewEarlyCurve(29);
             Pt(*c, 0, 2000, 1200, 111);  // tip
             Pt(*c, 0, 1900, 2000, 112);  // side
             Pt(*c, 0, 2000, 2800, 113);  // tip
             Pt(*c, 0, 2100, 2000, 114);  // side
             Pt(*c, 0, 2000, 2000, 115);  // guide
             Pt(*c, 0x100, 300, 0, 0);    // marks
             Pt(*c, 0, 0, 250, 0);
             return c;
         },
         [](COldPiece& piece) {
             auto* dart = dynamic_cast<COldPieceInnerTaperedDart*>(Items(piece, COldPieceItem::kDart).at(0));
             ASSERT_NE(dart, nullptr);
             COldPieceInnerTaperedDart::CParams p;
             dart->GetParams(p);
             ASSERT_EQ(p.points.size(), 3u);
             EXPECT_EQ(p.points[0]->GetId(), 111);
             EXPECT_EQ(p.points[1]->GetId(), 115);
             EXPECT_EQ(p.points[2]->GetId(), 113);
             EXPECT_EQ(At(p.points[1]), CPoint(1000, 2000));
             ASSERT_EQ(p.formulas.size(), 1u);
             EXPECT_EQ(p.formulas[0].GetConstant(), 200);
             EXPECT_EQ(p.values, (std::vector<int>{0, 0, 0, 300, 0, 0, 0, 0, 250}));
         },
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Drop();
        SetUp();
        COldEarlyPiece* early = AddPiece({Square(), row.build()});
        COldPiece* piece = Upgrade(early);
        ASSERT_NE(piece, nullptr);
        ASSERT_NE(Border(*piece), nullptr);
        EXPECT_EQ(piece->GetItemCount(), 1 + row.items);
        EXPECT_EQ(piece->GetCachedItemCount(), 1 + row.items);
        row.check(*piece);
    }
}

// Notches in groups of four: the point, a second point, (width, angle) and
// the reference point with its position code; measured along the border at
// the base size. Halfway along the side after the reference: ratio 0.5 for
// code 3, 1000 from it for code 4, 7000 from the notch round to it for code 5
// (the side before); codes above 5 and references off the border make none,
// each group still taking its id.
TEST_F(EarlyConvertTest, NotchesAreMeasuredAlongTheBorder) {
    COldEarlyCurve* c = NewEarlyCurve(13);
    const int attrs = (1 << 8) | (2 << 12) | (1 << 16) | (3 << 18);
    auto group = [&](int code, int refX, int id) {
        Pt(*c, attrs, 3000, 2000, id);                   // on the side from (3000, 1000) up
        Pt(*c, (4 << 8) | 1, 3000, 2300, 0);              // 300 away
        c->NewTail(150, 450, kOldFixedFirst, 0);          // width, angle x 10
        c->NewTail(refX, 1000, (code << 8) | kFixedNotchRef, 0);
    };
    group(3, 3000, 101);
    group(4, 3000, 102);
    group(5, 3000, 103);
    group(6, 3000, 104);
    group(3, 2500, 105);
    group(0, 3000, 106);
    COldEarlyPiece* early = AddPiece({Square(), c});
    COldPiece* piece = Upgrade(early);
    ASSERT_NE(piece, nullptr);
    struct CNotch {
        int id, mode;
        double ratio;
        int distance;
        bool operator==(const CNotch&) const = default;
    };
    std::vector<CNotch> got;
    for (COldPieceItem* item : Items(*piece, COldPieceItem::kNotch)) {
        COldNotchParams p;
        static_cast<COldPieceNotch*>(item)->GetParams(p);
        got.push_back({item->GetId(), p.mode, p.ratio, p.distance});
        EXPECT_EQ(p.type, 4);
        EXPECT_EQ(p.depth, 300);
        EXPECT_EQ(p.width, 150);
        EXPECT_EQ(p.angle, 45.0);
        EXPECT_EQ(std::vector<int>(p.attr, p.attr + 5), (std::vector<int>{1, 2, 3, 1, 0}));
    }
    const std::vector<CNotch> want = {
        {101, 1, 0.5, 0}, {102, 3, 0.0, 1000}, {103, 4, 0.0, 7000}, {106, 1, 0.5, 0}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(piece->GetItemCount(), 5);
}

// Hostile curves: every kind empty, groups left short, a dart of two points,
// a buttonhole style outside the table, positions at the int limits. The
// upgrade makes what it can and nothing else.
TEST_F(EarlyConvertTest, EmptyShortAndOutOfRangeCurvesMakeNothing) {
    std::vector<COldEarlyCurve*> curves = {Square()};
    for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 29}) curves.push_back(NewEarlyCurve(kind));
    COldEarlyCurve* grain = NewEarlyCurve(1);
    Pt(*grain, 0, 1500, 1500, 0);
    COldEarlyCurve* dart = NewEarlyCurve(6);
    Pt(*dart, 0, 1000, 1000, 0);
    Pt(*dart, 5, 1500, 1500, 0);
    auto* odd = static_cast<COldEarlyCurve3*>(NewEarlyCurve(3));
    odd->style = 3;
    Pt(*odd, 0, 1500, 1500, 0);
    Pt(*odd, 0, 1600, 1500, 0);
    COldEarlyCurve* far = NewEarlyCurve(9);
    Pt(*far, 0, INT_MAX, INT_MIN, 0);
    Pt(*far, 3, INT_MIN, INT_MAX, 0);
    Pt(*far, 0, INT_MAX, INT_MAX, 0);
    COldEarlyCurve* notch = NewEarlyCurve(13);
    Pt(*notch, 0, 3000, 2000, 0);
    notch->NewTail(0, 0, kOldFixedFirst, 0);
    for (COldEarlyCurve* extra : {grain, dart, static_cast<COldEarlyCurve*>(odd), far, notch}) curves.push_back(extra);
    COldEarlyPiece* early = AddPiece(curves);
    COldPiece* piece = Upgrade(early);
    ASSERT_NE(piece, nullptr);
    // The square's border (the empty outline makes none) and the far open
    // line (an assistant curve).
    EXPECT_EQ(piece->GetItemCount(), 2);
    EXPECT_EQ(Items(*piece, COldPieceItem::kBorder).size(), 1u);
    EXPECT_EQ(Items(*piece, COldPieceItem::kAssistCurve).size(), 1u);
}

// A piece with curves of the stored family (here a kind-22 line mark only) is
// walked from it and converts none of the first family's outline, line
// marks, darts, pleats or notches.
TEST_F(EarlyConvertTest, TheStoredFamilyReplacesTheFirst) {
    COldEarlyCurve* marks = NewEarlyCurve(5);
    Pt(*marks, 0, 1200, 1200, 0);
    Pt(*marks, 0, 1800, 1200, 0);
    COldEarlyCurve* stored = NewEarlyCurve(22);
    Pt(*stored, 0, 1300, 1300, 0);
    Pt(*stored, 0, 1700, 1300, 0);
    COldEarlyCurve* grain = NewEarlyCurve(1);
    Pt(*grain, 0, 1500, 2000, 0);
    Pt(*grain, 0, 2500, 2000, 0);
    COldEarlyPiece* early = AddPiece({Square(), marks, grain, stored});
    COldPiece* piece = Upgrade(early);
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(Items(*piece, COldPieceItem::kBorder).empty());
    EXPECT_EQ(Items(*piece, COldPieceItem::kGrainLine).size(), 1u);
    auto [curve, s, e] = AssistRefs(*piece);
    ASSERT_TRUE(s && e);
    EXPECT_EQ(piece->GetItemCount(), 2);
    EXPECT_EQ(At(e).x - At(s).x, 400);
    EXPECT_EQ(piece->GetCachedArea(), 0.0);
}

// Two pieces side by side: the first's left edge at 0, the second 30 mm past
// the first's right-most point; every item and point id of a node names what
// the early piece's node became.
TEST_F(EarlyConvertTest, PiecesAreLaidOutSideBySideAndNodesNameTheirPoints) {
    COldEarlyPiece* first = AddPiece({Square()});
    COldEarlyCurve* outline = NewEarlyCurve(0);
    Pt(*outline, 0, -500, 0, 201);
    Pt(*outline, 0, 500, 0, 202);
    Pt(*outline, 0, 0, 800, 203);
    COldEarlyPiece* second = AddPiece({outline});
    COldPiece* a = Upgrade(first);
    ASSERT_NE(a, nullptr);
    COldPiece* b = nullptr;
    ASSERT_TRUE(m_style->FindPieceById(second->identifier, b));
    EXPECT_NE(a, b);
    std::vector<CPoint> where;
    for (int id : {11, 12, 13, 14, 201, 202, 203}) {
        COldElement* e = m_style->FindPointById(id);
        ASSERT_NE(e, nullptr) << id;
        where.push_back(At(static_cast<COldPoint*>(e)));
    }
    const std::vector<CPoint> want = {{0, 1000}, {2000, 1000}, {2000, 3000}, {0, 3000},
                                      {5000, 0}, {6000, 0},    {5500, 800}};
    EXPECT_EQ(where, want);
    EXPECT_EQ(b->GetCachedArea(), 400000.0);
}

}  // namespace
