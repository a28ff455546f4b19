// The border-bound and shaped items of template pieces converted into
// patterns: notches of every placement mode (on corners they keep the
// template's value, elsewhere they are measured per size and land where the
// template put them) and buttonholes of every sub-kind.
#include "ConvertPieceFixtures.h"

#include "geometry/Distances.h"
#include "model/elements/GDPPoint.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GNotchBase.h"
#include "platform/Rounding.h"
#include "template/items/TplPieceNotch.h"

#include <gtest/gtest.h>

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

}  // namespace
