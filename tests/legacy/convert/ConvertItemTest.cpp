// The border-bound and shaped items of template pieces converted into
// patterns: notches of every placement mode (on corners they keep the
// template's value, elsewhere they are measured per size and land where the
// template put them) and buttonholes of every sub-kind.
#include "ConvertPieceFixtures.h"

#include "geometry/Distances.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GDPLine.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GBoxPleat.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GDartPleat.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/kinds/GNotchBase.h"
#include "platform/Rounding.h"
#include "settings/PleatSettings.h"
#include "template/items/TplPieceNotch.h"
#include "template/items/TplPieceVDart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The square with a point half way along its graded top edge (8) and one
// 1 mm inside it (9).
constexpr int kMidTop = 8;
constexpr int kOffTop = 9;
CTksFile SquareWithEdgePoints() {
    CTksFile f = Square();
    f.FreePoint(5000, 0, 1, 5, OnGradedTop(5000));
    f.FreePoint(5000, 100, 1, 5, {{5000, 600}, {5000, 100}, {5000, -400}});
    return f;
}

CGPCtrlPoint* CornerAt(const CGPattern* piece, CPoint at) {
    for (CGPCtrlPoint* cp : CtrlPoints(BorderOf(piece)))
        if (cp->m_pPoint->GetPos(1) == at) return cp;
    return nullptr;
}

TEST(ConvertTemplateNotch, EachModePlacesByTheTemplatesValueOrByMeasuringInEverySize) {
    enum Expect { kNone, kUniformDistance, kUniformRatio, kDistances, kRatios };
    struct Case {
        const char* what;
        int a, b;
        double ratio;
        int distance, mode;
        Expect expect;
        double value = 0.0;       // the uniform value
        CPoint reference = {};    // pointA's base-size position (template units)
    };
    const Case cases[] = {
        {"mode 0 on a corner", 3, -1, 0.0, 0, 0, kUniformDistance, 0, {0, 10000}},
        {"mode 3 on a corner, backwards", 1, -1, 0.0, -20, 3, kUniformDistance, -20, {10000, 0}},
        {"mode 4 from corner B", 1, 2, 0.0, 300, 4, kUniformDistance, -300, {10000, 10000}},
        {"mode 1, r below 0", 0, 1, -0.25, 0, 1, kUniformRatio, -1.25, {0, 0}},
        {"mode 1, r above 0", 0, 1, 0.25, 0, 1, kUniformRatio, 0.25, {0, 0}},
        {"mode 2, r above 0", 0, 1, 0.25, 0, 2, kUniformRatio, -0.25, {0, 0}},
        {"mode 2, r below 0", 0, 1, -0.25, 0, 2, kUniformRatio, 1.25, {0, 0}},
        {"mode 3 from the middle of an edge", kMidTop, -1, 0.0, 1000, 3, kDistances},
        {"mode 3 backwards from the middle of an edge", kMidTop, -1, 0.0, -1000, 3, kDistances},
        {"mode 0 at the middle of an edge", kMidTop, -1, 0.0, 0, 0, kDistances},
        {"mode 1 from the middle of an edge to a corner", kMidTop, 2, 0.3, 0, 1, kRatios},
        {"mode 4 from a corner with A on an edge", kMidTop, 2, 0.0, 2000, 4, kDistances},
        {"A 1 mm off the border", kOffTop, -1, 0.0, 1000, 3, kNone},
        {"mode 0 with an unused B off the border", 1, kOffTop, 0.0, 0, 0, kNone},
        {"mode 1 without B", 0, -1, 0.5, 0, 1, kNone},
        {"mode 4 without B", 0, -1, 0.0, 100, 4, kNone},
        {"mode 5", 0, 1, 0.5, 0, 5, kNone},
        {"A the reader linked to nothing", 99, -1, 0.0, 0, 0, kNone},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CTksFile f = SquareWithEdgePoints();
        f.Piece({}, 2);
        f.BorderItem({{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}}, {});
        f.NotchItem(k.a, k.b, k.ratio, k.distance, k.mode, 0.0);
        // Where the template itself puts the notch in each size.
        auto tpl = ReadTks(f.Bytes());
        ASSERT_TRUE(tpl);
        CTplPieceNotch* item = nullptr;
        for (CTplPieceItem* i : tpl->GetPieceAt(0)->Items())
            if (i->GetKind() == CTplPieceItem::kNotch) item = static_cast<CTplPieceNotch*>(i);
        ASSERT_TRUE(item);

        const CConvertedPieces c = ConvertPieces(f, {4000, 5000});
        ASSERT_EQ(c.result, 1);
        const std::vector<CGNotch*> notches = PrimitivesOf<CGNotch>(c.pieces[0]);
        if (k.expect == kNone) {
            EXPECT_TRUE(notches.empty());
            continue;
        }
        ASSERT_EQ(notches.size(), 1u);
        CGNotch* notch = notches[0];
        EXPECT_EQ(notch->IsPolylinePlacement(), 1);
        EXPECT_EQ(notch->GetCount(), 1);
        CNotchPlacement placed;
        notch->GetPlacement(&placed);
        EXPECT_EQ(placed.curve, BorderOf(c.pieces[0]));
        ASSERT_EQ(placed.distances.size(), 3u);
        ASSERT_EQ(placed.ratios.size(), 3u);
        const bool byRatio = k.expect == kUniformRatio || k.expect == kRatios;
        EXPECT_EQ(placed.mode, byRatio ? NOTCH_BY_RATIO : NOTCH_BY_DISTANCE);
        // Every notch is placed from a control point of the border (a notch
        // measured from B holds it as its first point).
        const CGPCtrlPoint* ref = nullptr;
        for (const CGPCtrlPoint* cp : CtrlPoints(BorderOf(c.pieces[0])))
            if (cp->m_pPoint == placed.pointA) ref = cp;
        EXPECT_TRUE(ref);
        if (k.expect == kUniformDistance || k.expect == kUniformRatio) {
            const CGPCtrlPoint* corner = CornerAt(c.pieces[0], k.reference + CPoint(4000, 5000));
            ASSERT_TRUE(corner);
            EXPECT_EQ(placed.pointA, corner->m_pPoint);
            for (int size = 0; size < 3; ++size) {
                if (byRatio)
                    EXPECT_DOUBLE_EQ(placed.ratios[static_cast<std::size_t>(size)], k.value) << size;
                else
                    EXPECT_EQ(placed.distances[static_cast<std::size_t>(size)], k.value) << size;
            }
        }
        // Either way the notch lands on the template's own notch point.
        for (int size = 0; size < 3; ++size) {
            SCOPED_TRACE(size);
            CTplNotchShape shape;
            ASSERT_TRUE(item->GetShape(size, shape));
            const CPoint expected = shape.points[0] + CPoint(4000, 5000);
            CGNotchGeometryList geometry;
            notch->GetGeometry(size, &geometry);
            ASSERT_EQ(geometry.GetCount(), 1);
            const CPoint base = geometry.GetHead().m_Base;
            EXPECT_LE(std::hypot(base.x - expected.x, base.y - expected.y), 2.0)
                << base.x << "," << base.y << " for " << expected.x << "," << expected.y;
        }
    }
}

// A notch measured from the middle of the top edge past a V-dart that
// opens between them still lands on the template's notch point: the notch is
// measured once the dart has folded into the outline, though it comes first
// in the template.
TEST(ConvertTemplateNotch, ANotchMeasuredPastADartLandsWhereTheTemplatePutIt) {
    CTksFile f = SquareWithEdgePoints();
    f.version = 123;
    f.FreePoint(6000, 0, 1, 5, OnGradedTop(6000));   // 10
    f.FreePoint(7000, 0, 1, 5, OnGradedTop(7000));   // 11
    f.FreePoint(6500, 3000, 1, 5, FixedInThreeSizes(6500, 3000));  // 12
    f.Piece({}, 4);
    f.BorderItem({{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}}, {});
    for (int distance : {3000, -3000}) f.NotchItem(kMidTop, -1, 0.0, distance, 3, 0.0);
    f.pieces.I32(32).I32(16).I32(10).I32(11).I32(12);
    for (int v : {1, 0, 3, 0, 500, 40, 0, 0, 2, 300, 100}) f.pieces.I32(v);
    auto tpl = ReadTks(f.Bytes());
    ASSERT_TRUE(tpl);
    std::vector<CTplPieceNotch*> items;
    for (CTplPieceItem* i : tpl->GetPieceAt(0)->Items())
        if (i->GetKind() == CTplPieceItem::kNotch) items.push_back(static_cast<CTplPieceNotch*>(i));
    const CConvertedPieces c = ConvertPieces(f);
    ASSERT_EQ(PrimitivesOf<CGDart>(c.pieces[0]).size(), 1u);
    const std::vector<CGNotch*> notches = PrimitivesOf<CGNotch>(c.pieces[0]);
    ASSERT_EQ(notches.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        for (int size = 0; size < 3; ++size) {
            SCOPED_TRACE(size);
            CTplNotchShape shape;
            ASSERT_TRUE(items[k]->GetShape(size, shape));
            CGNotchGeometryList geometry;
            notches[k]->GetGeometry(size, &geometry);
            ASSERT_EQ(geometry.GetCount(), 1);
            const CPoint base = geometry.GetHead().m_Base;
            EXPECT_LE(std::hypot(base.x - shape.points[0].x, base.y - shape.points[0].y), 2.0)
                << base.x << "," << base.y << " for " << shape.points[0].x << "," << shape.points[0].y;
        }
    }
}

TEST(ConvertTemplateNotch, AttributesPassUnchangedButLengthAndWidthScale) {
    CTksFile f = Square();
    f.scale = 200;  // half a unit per template unit
    f.Piece({}, 2);
    f.BorderItem({{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}}, {});
    f.NotchItem(1, -1, 0.0, 0, 0, 12.5, 3, 501, -201, {2, 9, 7, 1, 1});
    const CConvertedPieces c = ConvertPieces(f);
    const std::vector<CGNotch*> notches = PrimitivesOf<CGNotch>(c.pieces[0]);
    ASSERT_EQ(notches.size(), 1u);
    const CNotchAttributes a = notches[0]->GetNotchAttributes();
    EXPECT_EQ(a.type, 3);
    EXPECT_EQ(a.depth, 251);   // 250.5, halves away from zero
    EXPECT_EQ(a.width, -101);  // -100.5
    EXPECT_DOUBLE_EQ(a.angle, 12.5);
    EXPECT_EQ(a.output, 2);
    EXPECT_EQ(a.matchNumber, 7);
    EXPECT_EQ(a.matchX, 1);
    EXPECT_EQ(a.matchY, 1);
}

// Every sub-kind feeds the five dimensions in its own order; scale one half
// so that odd values show the rounding (2.5 -> 3, -2.5 -> -3).
TEST(ConvertTemplateButtonHole, EachSubKindFillsItsDimensionsInItsOrder) {
    struct Case {
        int subKind;
        std::vector<int> values;
        int type;
        int d[5];
    };
    const Case cases[] = {
        {1, {-5, 20, 41}, 0, {-3, 10, 21, 0, 0}},
        {2, {5, 20, 41}, 1, {21, 10, 3, 0, 0}},
        {4, {5, 20, 41, 60, 81}, 2, {21, 10, 30, 41, 3}},
        {8, {5, 20, 41, 60, 81}, 3, {21, 10, 3, 30, 41}},
        {16, {5, 20, 41, 60, 81}, 4, {21, 10, 41, 3, 30}},
        {32, {5, 20, 41, 60}, 5, {21, 10, 30, 3, 0}},
        {64, {5, 20}, 6, {3, 10, 0, 0, 0}},
        {128, {5, 20, 41}, 7, {3, 10, 21, 0, 0}},
        {256, {5, 20}, 8, {10, 3, 0, 0, 0}},
    };
    CTksFile f = Square();
    f.scale = 200;
    f.Piece({}, 1 + static_cast<int>(std::size(cases)) + 1);
    f.BorderItem({{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}}, {});
    for (const Case& k : cases) f.ButtonHoleItem(k.subKind, 2, k.values, 30.0);
    f.ButtonHoleItem(1, 99, {10, 10, 10}, 0.0);  // an anchor the reader linked to nothing
    const CConvertedPieces c = ConvertPieces(f, {4000, 5000});
    ASSERT_EQ(c.result, 1);
    const std::vector<CGButtonHole*> holes = PrimitivesOf<CGButtonHole>(c.pieces[0]);
    ASSERT_EQ(holes.size(), std::size(cases));
    // All on the border's own corner point, which they share.
    const CGPCtrlPoint* corner = CornerAt(c.pieces[0], {5000 + 4000, 5000 + 5000});
    ASSERT_TRUE(corner);
    for (std::size_t i = 0; i < holes.size(); ++i) {
        const Case& k = cases[i];
        SCOPED_TRACE(k.subKind);
        const CGButtonHoleAttr a = holes[i]->GetAttributes();
        EXPECT_EQ(a.m_nType, k.type);
        EXPECT_DOUBLE_EQ(a.m_dAngle, 30.0);
        const int got[5] = {a.m_nD1, a.m_nD2, a.m_nD3, a.m_nD4, a.m_nD5};
        for (int d = 0; d < 5; ++d) EXPECT_EQ(got[d], k.d[d]) << "dimension " << d + 1;
        EXPECT_EQ(holes[i]->GetAnchor(), corner->m_pPoint);
        for (int size = 0; size < 3; ++size)
            EXPECT_EQ(corner->m_pPoint->GetPos(size), CPoint(5000 + 4000, 5000 + 5000)) << size;
    }
}

// The font's width is kept as stored, but a design file holds it as a model
// length: a width beyond that range refuses the conversion instead of
// leaving a style that cannot be saved.
TEST(ConvertTemplatePiece, APieceTextWhoseWidthNoDesignFileHoldsRefusesTheConversion) {
    const struct {
        int width, expected;
    } cases[] = {{250, 1}, {-(1 << 28), 1}, {(1 << 28) + 1, 0}, {-(1 << 28) - 1, 0}};
    for (const auto& [width, expected] : cases) {
        SCOPED_TRACE(width);
        CTksFile f = Square();
        f.Piece({}, 2);
        f.BorderItem({{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}}, {});
        f.TextItem(3000, 4000, "Front", 300, 0, "Arial", width);
        EXPECT_EQ(ConvertPieces(f).result, expected);
    }
}

std::vector<CGDart*> DartsOf(const CGPattern* piece) { return PrimitivesOf<CGDart>(piece); }

int DesignPointCount(const CGPattern* piece) {
    int count = 0;
    for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;)
        if (dynamic_cast<CGDPPoint*>(piece->GetNextCtrlPoint(pos))) ++count;
    return count;
}

// Where the darts open, what they take and make, and what they refuse.
TEST(ConvertTemplateDart, EachSubKindOpensTakesAndMakesItsPoints) {
    struct Case {
        const char* what;
        int subKind;
        std::vector<int> refs;
        std::vector<int> widths;
        bool onBorder;
        int expectDarts;
        int newBorderPoints;  // control points the border gains
        int newDesignPoints;  // beside the square's corners
        int leftOut = -1;     // what the open's warning counts for the piece (-1 nothing)
    };
    const Case cases[] = {
        {"V-dart about a mouth centre", 1, {10, 11}, {1000}, true, 1, 2, 3},
        {"inner V-dart", 2, {13, 14}, {600}, false, 1, 0, 3},
        {"V-dart by depth on two edge points", 4, {8, 9}, {3000}, true, 1, 2, 3},
        {"inner V-dart by depth", 8, {13, 14}, {3000}, false, 1, 0, 3},
        {"V-dart opening at two corners", 16, {0, 1, 11}, {}, true, 1, 0, 1},
        {"inner V-dart by three points", 32, {13, 14, 11}, {}, false, 1, 0, 3},
        {"V-dart by a width", 64, {8, 11}, {1000}, true, 1, 2, 3},
        {"inner tapered dart", 128, {13, 12, 14}, {400}, false, 1, 0, 3},
        {"tapered dart", 256, {10, 12, 11}, {1000, 600}, true, 1, 2, 4},
        {"diamond dart", 512, {13, 12, 14}, {600, 1000}, false, 1, 0, 4},
        {"a leg 10 mm off the border", 16, {15, 1, 11}, {}, true, 0, 0, 0, CStyleConverter::kLeftDartOffBorder},
        {"a second leg off the border", 4, {8, 15}, {3000}, true, 0, 0, 0, CStyleConverter::kLeftDartOffBorder},
        {"an apex the reader linked to nothing",
         16,
         {0, 1, 99},
         {},
         true,
         0,
         0,
         0,
         CStyleConverter::kLeftDartWithoutReference},
        {"a made leg 10 mm off the border", 1, {15, 15}, {1000}, true, 0, 0, 0, CStyleConverter::kLeftDartOffBorder},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CTksFile f = SquareWithDartPoints();
        f.Piece({}, 2);
        f.BorderItem({{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}}, {});
        const bool inner = k.subKind == 2 || k.subKind == 8 || k.subKind == 32 || k.subKind == 128 || k.subKind == 512;
        std::vector<int> values = inner ? kInnerValues : kBorderValues;
        if (k.subKind == 256) values = {1, 0, 3, 0, 501, 41, 2, 0, 101, 31, 1, 0, 2, 301, 101};
        if (k.subKind == 512) values = {0, 5, 0, 301, 41, 1, 0, 101, 31, 0, 0, 0, 31};
        DartItem(f, k.subKind, k.refs, k.widths, values);
        auto tpl = ReadTks(f.Bytes());
        ASSERT_TRUE(tpl);
        CTplPieceItem* item = tpl->GetPieceAt(0)->Items().back();

        const CConvertedPieces c = ConvertPieces(f, {4000, 5000});
        ASSERT_EQ(c.result, 1);
        const CGPattern* piece = c.pieces[0];
        const std::vector<CGDart*> darts = DartsOf(piece);
        ASSERT_EQ(static_cast<int>(darts.size()), k.expectDarts);
        // A dart left out is counted once, for its piece by name; one made is not.
        if (k.leftOut < 0) {
            EXPECT_TRUE(c.leftOut.empty());
        } else {
            ASSERT_EQ(c.leftOut.size(), 1u);
            EXPECT_EQ(c.leftOut[0].piece, piece);
            EXPECT_EQ(c.leftOut[0].name, "Front");
            for (int kind = 0; kind < CStyleConverter::kLeftKinds; ++kind)
                EXPECT_EQ(c.leftOut[0].counts[kind], kind == k.leftOut ? 1 : 0) << kind;
        }
        const std::vector<CGPCtrlPoint*> ring = CtrlPoints(BorderOf(piece));
        EXPECT_EQ(static_cast<int>(ring.size()), 4 + k.newBorderPoints);
        // Beside the plain square's elements: the dart's new points and its
        // lines; a refused dart leaves nothing behind.
        CTksFile plain = SquareWithDartPoints();
        plain.Piece({}, 1);
        plain.BorderItem({{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}}, {});
        const CConvertedPieces without = ConvertPieces(plain, {4000, 5000});
        EXPECT_EQ(DesignPointCount(piece) - DesignPointCount(without.pieces[0]), k.newDesignPoints);
        const int lines = k.expectDarts == 0 ? 0 : (k.subKind >= 128 ? 2 : 1);
        EXPECT_EQ(piece->GetCtrlPointCount() - without.pieces[0]->GetCtrlPointCount(), k.newDesignPoints + lines);
        if (darts.empty()) continue;
        CGDart* dart = darts[0];
        const bool rightClass = k.subKind == 128   ? dynamic_cast<CGInnerTaperedDart*>(dart) != nullptr
                                : k.subKind == 256 ? dynamic_cast<CGTaperedDart*>(dart) != nullptr
                                : k.subKind == 512 ? dynamic_cast<CGDiamondDart*>(dart) != nullptr
                                : inner            ? dynamic_cast<CGInnerVDart*>(dart) != nullptr
                                                   : dynamic_cast<CGVDart*>(dart) != nullptr;
        EXPECT_TRUE(rightClass);

        // The opening's control points: the first leg type 32 just before the
        // second (type 64), both grading points, on the border's top edge
        // between corners 0 and 1 in the border's own order.
        if (k.onBorder) {
            int first = -1, second = -1;
            for (std::size_t i = 0; i < ring.size(); ++i) {
                if (ring[i]->m_nType == CPT_OPENING_FIRST) first = static_cast<int>(i);
                if (ring[i]->m_nType == CPT_OPENING_SECOND) second = static_cast<int>(i);
            }
            ASSERT_GE(first, 0);
            ASSERT_GE(second, 0);
            EXPECT_EQ(ring[static_cast<std::size_t>(first)]->m_bGrading, 1);
            EXPECT_EQ(ring[static_cast<std::size_t>(second)]->m_bGrading, 1);
            EXPECT_EQ((first + 1) % ring.size(), static_cast<std::size_t>(second));
            // Walked in the ring's order from a bottom corner, the points on
            // the top edge run one way: no leg lies out of its place.
            std::size_t start = 0;
            while (start < ring.size() && ring[start]->m_pPoint->GetPos(1).y == 5000) ++start;
            std::vector<int> xs;
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const CPoint p = ring[(start + i) % ring.size()]->m_pPoint->GetPos(1);
                if (p.y == 5000) xs.push_back(p.x);
            }
            ASSERT_EQ(static_cast<int>(xs.size()), 2 + k.newBorderPoints);
            EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()) || std::is_sorted(xs.rbegin(), xs.rend()));
            EXPECT_EQ(std::adjacent_find(xs.begin(), xs.end()), xs.end());
        }

        // The dart's design points lie where the template's shape puts them.
        CGDPPrimitiveList elements;
        dart->GetElements(&elements);
        for (int size = 0; size < 3; ++size) {
            std::vector<CPoint> shape;
            if (auto* d = dynamic_cast<CTplPieceBorderVDart*>(item)) {
                CTplDartShape s;
                ASSERT_TRUE(d->GetShape(size, s));
                shape = {s.Apex, s.LegEnd1, s.LegEnd2};
            } else if (auto* d = dynamic_cast<CTplPieceInnerVDart*>(item)) {
                CTplDartShape s;
                ASSERT_TRUE(d->GetShape(size, s));
                shape = {s.Apex, s.LegEnd1, s.LegEnd2};
            } else {
                continue;  // the tapered kinds: the corpus test covers them
            }
            for (CGDPPrimitive* e : elements) {
                const auto* point = dynamic_cast<const CGDPPoint*>(e);
                if (!point) continue;
                double nearest = 1e18;
                for (CPoint q : shape)
                    nearest = std::min(nearest, std::hypot(point->GetPos(size).x - (q.x + 4000.0),
                                                           point->GetPos(size).y - (q.y + 5000.0)));
                EXPECT_LE(nearest, 1.0) << "size " << size;
            }
        }
    }
}

// The stored values reach the dart: codes unchanged, a punch kind 4 or 5 as
// 1, lengths scaled (one half here, halves away from zero).
TEST(ConvertTemplateDart, StoredValuesReachTheDartScaledAndPunchKindsMapped) {
    for (int punch = 0; punch <= 5; ++punch) {
        SCOPED_TRACE(punch);
        CTksFile f = SquareWithDartPoints();
        f.scale = 200;
        f.Piece({}, 3);
        f.BorderItem({{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}}, {});
        std::vector<int> border = kBorderValues;
        border[2] = punch;
        DartItem(f, 16, {0, 1, 11}, {}, border);
        std::vector<int> inner = kInnerValues;
        inner[1] = punch;
        DartItem(f, 32, {13, 14, 11}, {}, inner);
        const CConvertedPieces c = ConvertPieces(f);
        const std::vector<CGDart*> darts = DartsOf(c.pieces[0]);
        ASSERT_EQ(darts.size(), 2u);
        const int expectedPunch = punch >= 4 ? 1 : punch;

        auto* vdart = dynamic_cast<CGVDart*>(darts[0]);
        ASSERT_TRUE(vdart);
        EXPECT_EQ(vdart->GetFoldDirection(), 1);
        EXPECT_EQ(vdart->GetParam(), 0);
        int command = -1, radius = -1, type = -1, depth = -1, width = -1;
        vdart->GetPunch(&command, &radius);
        EXPECT_EQ(command, expectedPunch);
        EXPECT_EQ(radius, 21);  // 20.5
        vdart->GetNotches(&command, &type, &depth, &width);
        EXPECT_EQ(command, 1);
        EXPECT_EQ(type, 2);
        EXPECT_EQ(depth, 151);  // 150.5
        EXPECT_EQ(width, 51);   // 50.5
        EXPECT_EQ(vdart->GetDrillDistance(), 251);  // 250.5
        // Opening at two corners: they keep their places and become the
        // opening, no control point is added.
        CVDartParams p;
        vdart->GetParams(&p);
        EXPECT_EQ(p.border, BorderOf(c.pieces[0]));
        const std::vector<CGPCtrlPoint*> ring = CtrlPoints(BorderOf(c.pieces[0]));
        ASSERT_EQ(ring.size(), 4u);
        EXPECT_EQ(BorderOf(c.pieces[0])->FindCtrlPointByPoint(p.legStart)->m_nType, CPT_OPENING_FIRST);
        EXPECT_EQ(BorderOf(c.pieces[0])->FindCtrlPointByPoint(p.legEnd)->m_nType, CPT_OPENING_SECOND);
        // The dart line runs from the first leg to the apex.
        ASSERT_TRUE(p.dartLine);
        EXPECT_EQ(p.dartLine->GetNodeCount(), 2);
        EXPECT_EQ(p.dartLine->GetNodeAt(p.dartLine->GetFirstNodePosition())->m_pPoint, p.legStart);

        auto* innerDart = dynamic_cast<CGInnerVDart*>(darts[1]);
        ASSERT_TRUE(innerDart);
        EXPECT_EQ(innerDart->GetParam(), 0);
        innerDart->GetPunch(&command, &radius);
        EXPECT_EQ(command, expectedPunch);
        EXPECT_EQ(radius, 21);
        CInnerVDartParams q;
        innerDart->GetParams(&q);
        EXPECT_EQ(q.tipDrillDistance, 151);
        EXPECT_EQ(q.baseDrillDistance, 51);
    }
}

// Every pleat sub-kind on the square, from (5000, 2500) to (5000, 8000)
// (points 8 and 9): its lines run out to the top edge, and for a through
// pleat to the bottom edge too.
TEST(ConvertTemplatePleat, EachSubKindOpensTheBorderWithNewPointsAndDefaultSlashLines) {
    struct Case {
        int subKind;
        bool box, through;
    };
    const Case cases[] = {{1, false, true}, {2, false, false}, {4, false, true},
                          {8, false, false}, {16, true, true},  {32, true, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.subKind);
        CTksFile f = Square();
        f.version = 123;
        f.scale = 200;  // half a unit per template unit, to show the rounding
        f.FreePoint(5000, 2500, 0, 5, FixedInThreeSizes(5000, 2500));
        f.FreePoint(5000, 8000, 0, 5, FixedInThreeSizes(5000, 8000));
        f.Piece({}, 2);
        f.BorderItem({{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}}, {});
        f.pieces.I32(64).I32(k.subKind).I32(8).I32(9);
        for (int width : {1000, k.subKind == 16 || k.subKind == 32 ? 1000 : 600}) {
            CTksFormula w;
            w.constant = width;
            CTksFile::FormulaInto(f.pieces, w);
        }
        for (int v : {1, 7, 8, 2, 301, 101}) f.pieces.I32(v);
        // Slash lines take the settings of the moment.
        const CConvertedPieces c = ConvertPieces(f, {4000, 5000}, [] { g_PleatLineSettings = {5, 20000, 30000}; });
        ASSERT_EQ(c.result, 1);
        const std::vector<CGPleat*> pleats = PrimitivesOf<CGPleat>(c.pieces[0]);
        ASSERT_EQ(pleats.size(), 1u);
        CGPleat* pleat = pleats[0];
        EXPECT_EQ(dynamic_cast<CGBoxPleat*>(pleat) != nullptr, k.box);
        EXPECT_EQ(dynamic_cast<CGKnifePleat*>(pleat) != nullptr, !k.box);
        EXPECT_EQ(pleat->GetParam(), k.through ? 0 : 1);
        CPleatParams p;
        pleat->GetParams(&p);
        const CGPCurve* border = BorderOf(c.pieces[0]);
        EXPECT_EQ(p.firstBorder, border);
        EXPECT_EQ(p.secondBorder, k.through ? border : nullptr);
        EXPECT_EQ(p.foldToOtherSide, k.box ? 0 : 1);
        EXPECT_EQ(p.hidden, 1);
        for (int size = 0; size < 3; ++size) EXPECT_EQ(pleat->GetPleatLength(size), 0) << size;
        int command = 0, type = 0, depth = 0, width = 0;
        pleat->GetNotches(&command, &type, &depth, &width);
        EXPECT_EQ(command, 7);
        EXPECT_EQ(type, 2);
        EXPECT_EQ(depth, 151);  // 150.5
        EXPECT_EQ(width, 51);   // 50.5
        int interval = 0, count = 0, start = 0;
        pleat->GetLineAttributes(&interval, &count, &start);
        EXPECT_EQ(interval, 200);  // 2 mm at 100 units per millimetre
        EXPECT_EQ(count, 5);
        EXPECT_EQ(start, 300);
        // The pleat line runs along the first line, from M2 to M3.
        const CGDPLine* line = p.pleatLine;
        ASSERT_TRUE(line);
        ASSERT_EQ(line->GetNodeCount(), 2);
        POSITION node = line->GetFirstNodePosition();
        EXPECT_EQ(line->GetNextNode(node)->m_pPoint, p.lineStart1);
        EXPECT_EQ(line->GetNextNode(node)->m_pPoint, p.lineEnd1);

        // M2 (32) and M4 (64) side by side on the top edge; M5 (32) and M3
        // (64) on the bottom edge for a through pleat; M3 and M5 stay off the
        // border otherwise.
        const std::vector<CGPCtrlPoint*> ring = CtrlPoints(border);
        EXPECT_EQ(ring.size(), k.through ? 8u : 6u);
        auto indexOf = [&](const CGDPPoint* point) {
            for (std::size_t i = 0; i < ring.size(); ++i)
                if (ring[i]->m_pPoint == point) return static_cast<int>(i);
            return -1;
        };
        const int m2 = indexOf(p.lineStart1), m3 = indexOf(p.lineEnd1), m4 = indexOf(p.lineStart2),
                  m5 = indexOf(p.lineEnd2);
        ASSERT_GE(m2, 0);
        ASSERT_GE(m4, 0);
        EXPECT_EQ(ring[static_cast<std::size_t>(m2)]->m_nType, CPT_OPENING_FIRST);
        EXPECT_EQ(ring[static_cast<std::size_t>(m4)]->m_nType, CPT_OPENING_SECOND);
        EXPECT_EQ(std::abs(m2 - m4) % (static_cast<int>(ring.size()) - 2), 1);
        if (k.through) {
            ASSERT_GE(m3, 0);
            ASSERT_GE(m5, 0);
            EXPECT_EQ(ring[static_cast<std::size_t>(m5)]->m_nType, CPT_OPENING_FIRST);
            EXPECT_EQ(ring[static_cast<std::size_t>(m3)]->m_nType, CPT_OPENING_SECOND);
            EXPECT_EQ(p.lineEnd1->GetPos(1).y, 5000 + 5000);
        } else {
            EXPECT_EQ(m3, -1);
            EXPECT_EQ(m5, -1);
        }
        for (const CGPCtrlPoint* cp : ring) EXPECT_EQ(cp->m_bGrading, 1);
        EXPECT_EQ(p.lineStart1->GetPos(1).y, 5000);
    }
}

// Assistant curves on drafting curves inside the square. Every point moves
// 200 down a size, so a point made on the curve moves alike.
std::vector<std::pair<int, int>> Shifted(int x, int y) { return {{x, y - 200}, {x, y}, {x, y + 200}}; }

CTksFile SquareWithCurvePoints() {
    CTksFile f = Square();
    for (auto [x, y] : {std::pair{2000, 5000}, {5000, 3000}, {8000, 5000}}) f.FreePoint(x, y, 1, 5, Shifted(x, y));
    CTksFormula dx, dy;
    dx.constant = 1500;
    dy.constant = 1000;
    f.OffsetPoint(8, dx, dy);  // 11
    for (auto [x, y] : {std::pair{1000, 7000}, {5000, 7000}, {9000, 7000}, {2000, 7000}, {4000, 7000}, {8000, 7000},
                        {5000, 5000}})
        f.FreePoint(x, y, 1, 5, Shifted(x, y));
    return f;
}

TEST(ConvertTemplateAssistCurve, WholeCurvesAndPartsGiveTheirNodes) {
    enum Curve { kSpline, kSplineWithTangents, kClosedSpline, kPolyline, kPolygon, kArc3, kCircle3, kArcCentre, kCircleCentre, kLine };
    struct CNode {
        int type;
        CPoint at;  // base size, template units (offset by (4000, 5000))
        int marker;
        int step = 200;  // the point's move a size
    };
    struct Case {
        const char* what;
        Curve curve;
        int start, end;
        std::vector<CNode> nodes;
        int closed;
        bool tangents = false;  // the first node's start and the last node's end tangent on 12 and 14
        bool twin = false;      // point 19 on 9 at the base size, moving 400 a size
    };
    // Points: 8 (2000, 5000), 9 (5000, 3000), 10 (8000, 5000) free; 11 (3500,
    // 4000) half way from 8 to 9, an offset point (square marker); 12 (1000,
    // 7000), 13 (5000, 7000), 14 (9000, 7000) in a row, 15 (2000, 7000), 16
    // (4000, 7000), 17 (8000, 7000) on that row; 18 (5000, 5000) a centre.
    const Case cases[] = {
        {"a whole natural spline", kSpline, 8, 10, {{1, {2000, 5000}, 0}, {4, {5000, 3000}, 0}, {1, {8000, 5000}, 0}}, 0},
        {"a whole spline from its last point", kSpline, 10, 8,
         {{1, {2000, 5000}, 0}, {4, {5000, 3000}, 0}, {1, {8000, 5000}, 0}}, 0},
        {"a whole spline with end tangents", kSplineWithTangents, 8, 10,
         {{1, {2000, 5000}, 0}, {2, {5000, 3000}, 0}, {1, {8000, 5000}, 0}}, 0, true},
        {"a whole closed spline", kClosedSpline, 8, 8,
         {{2, {2000, 5000}, 0}, {2, {5000, 3000}, 0}, {2, {8000, 5000}, 0}, {2, {2000, 5000}, 0}}, 1},
        {"a whole polygon", kPolygon, 8, 8,
         {{1, {2000, 5000}, 0}, {1, {5000, 3000}, 0}, {1, {8000, 5000}, 0}, {1, {2000, 5000}, 0}}, 1},
        {"a whole three-point arc", kArc3, 8, 10, {{1, {2000, 5000}, 1}, {8, {5000, 3000}, 1}, {1, {8000, 5000}, 1}}, 0},
        {"a whole three-point circle", kCircle3, 8, 8,
         {{8, {2000, 5000}, 1}, {8, {5000, 3000}, 1}, {8, {8000, 5000}, 1}}, 1},
        {"a polyline from a point on it", kPolyline, 11, 10,
         {{1, {3500, 4000}, 1}, {1, {5000, 3000}, 0}, {1, {8000, 5000}, 0}}, 0},
        {"a polyline whose start is its first found point", kPolyline, 9, 10,
         {{1, {5000, 3000}, 0}, {1, {8000, 5000}, 0}}, 0},
        {"a polyline from another point on its first found point keeps both", kPolyline, 19, 10,
         {{1, {5000, 3000}, 0, 400}, {1, {5000, 3000}, 0}, {1, {8000, 5000}, 0}}, 0, false, true},
        {"a part of a spline with no point of its own", kLine, 15, 16, {{1, {2000, 7000}, 1}, {1, {4000, 7000}, 1}}, 0},
        {"a part of a spline over one of its points", kLine, 15, 17,
         {{1, {2000, 7000}, 1}, {2, {5000, 7000}, 1}, {1, {8000, 7000}, 1}}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CTksFile f = SquareWithCurvePoints();
        if (k.twin) f.FreePoint(5000, 3000, 1, 5, {{5000, 2600}, {5000, 3000}, {5000, 3400}});
        int curve = 0;
        switch (k.curve) {
        case kSpline: curve = f.Spline({8, 9, 10}); break;
        case kSplineWithTangents: curve = f.Spline({8, 9, 10}, 1, {0, 1, 12, 1, 14}); break;
        case kClosedSpline: curve = f.ClosedSpline({8, 9, 10}); break;
        case kPolyline: curve = f.Polyline(5, {8, 9, 10}, 8, 10); break;
        case kPolygon: curve = f.Polyline(6, {8, 9, 10}, 8, 8); break;
        case kArc3: curve = f.RoundCurve(3, {8, 9, 10}); break;
        case kCircle3: curve = f.RoundCurve(4, {8, 9, 10}); break;
        case kArcCentre: curve = f.RoundCurve(7, {18, 8, 10}); break;
        case kCircleCentre: curve = f.RoundCurve(8, {18, 8}); break;
        case kLine: curve = f.Spline({12, 13, 14}); break;
        }
        f.Piece({}, 2);
        f.BorderItem({{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}}, {});
        f.AssistCurveItem(1, 0, curve, k.start, k.end);
        const CConvertedPieces c = ConvertPieces(f, {4000, 5000});
        ASSERT_EQ(c.result, 1);
        const std::vector<CGAssistantCurve*> assists = PrimitivesOf<CGAssistantCurve>(c.pieces[0]);
        ASSERT_EQ(assists.size(), 1u);
        const CGDPLine* line = assists[0]->GetLine();
        ASSERT_TRUE(line);
        EXPECT_EQ(line->IsClosed(), k.closed);
        EXPECT_EQ(line->GetOwnerPattern(), c.pieces[0]);
        ASSERT_EQ(line->GetNodeCount(), static_cast<int>(k.nodes.size()));
        POSITION pos = line->GetFirstNodePosition();
        for (const CNode& expected : k.nodes) {
            const CGDCtrlPoint* node = line->GetNextNode(pos);
            EXPECT_EQ(node->m_nType, expected.type);
            EXPECT_EQ(node->m_nGrading, expected.marker);
            const bool first = &expected == &k.nodes.front(), last = &expected == &k.nodes.back();
            const CGDPPoint* tangent = first ? node->m_pStartTangent : last ? node->m_pEndTangent : nullptr;
            if (k.tangents && (first || last)) {
                ASSERT_TRUE(tangent);
                EXPECT_EQ(tangent->GetPos(1), (first ? CPoint(1000, 7000) : CPoint(9000, 7000)) + CPoint(4000, 5000));
            } else {
                EXPECT_FALSE(tangent);
            }
            for (int size = 0; size < 3; ++size)
                EXPECT_EQ(node->m_pPoint->GetPos(size), expected.at + CPoint(4000, 5000 + expected.step * (size - 1)))
                    << "size " << size;
        }
    }
}

// Round curves about a centre: a whole circle gets two new nodes a third and
// two thirds of the way round, an arc one at its middle, both measured afresh
// in every size.
TEST(ConvertTemplateAssistCurve, RoundCurvesAboutACentreGetNewNodesAlongThem) {
    for (const bool circle : {true, false}) {
        SCOPED_TRACE(circle ? "circle" : "arc");
        CTksFile f = SquareWithCurvePoints();
        const int curve = circle ? f.RoundCurve(8, {18, 8}) : f.RoundCurve(7, {18, 8, 10}, 1);
        f.Piece({}, 2);
        f.BorderItem({{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}}, {});
        f.AssistCurveItem(1, 0, curve, 8, circle ? 8 : 10);
        const CConvertedPieces c = ConvertPieces(f, {4000, 5000});
        const std::vector<CGAssistantCurve*> assists = PrimitivesOf<CGAssistantCurve>(c.pieces[0]);
        ASSERT_EQ(assists.size(), 1u);
        const CGDPLine* line = assists[0]->GetLine();
        ASSERT_EQ(line->GetNodeCount(), 3);
        EXPECT_EQ(line->IsClosed(), circle ? 1 : 0);
        std::vector<const CGDCtrlPoint*> nodes;
        for (POSITION pos = line->GetFirstNodePosition(); pos;) nodes.push_back(line->GetNextNode(pos));
        const int types[2][3] = {{1, 8, 1}, {8, 8, 8}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(nodes[static_cast<std::size_t>(i)]->m_nType, types[circle][i]);
            EXPECT_EQ(nodes[static_cast<std::size_t>(i)]->m_nGrading, 1);
        }
        for (int size = 0; size < 3; ++size) {
            SCOPED_TRACE(size);
            const CPoint centre(5000 + 4000, 5000 + 5000 + 200 * (size - 1));
            const CPoint a = nodes[0]->m_pPoint->GetPos(size);
            EXPECT_EQ(a, CPoint(2000 + 4000, 5000 + 5000 + 200 * (size - 1)));
            auto distance = [](CPoint p, CPoint q) { return std::hypot(p.x - q.x, p.y - q.y); };
            // On the circle of radius 3000, a third of the way round from A
            // (a chord of 3000 * sqrt 3) or, for the half circle, half way.
            for (int i = 1; i < (circle ? 3 : 2); ++i) {
                const CPoint p = nodes[static_cast<std::size_t>(i)]->m_pPoint->GetPos(size);
                EXPECT_NEAR(distance(p, centre), 3000.0, 3.0);
                EXPECT_NEAR(distance(p, a), circle ? 3000.0 * std::sqrt(3.0) : 3000.0 * std::sqrt(2.0), 6.0);
            }
        }
    }
}

}  // namespace
