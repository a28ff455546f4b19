// What the tapered dart tool builds, on a three-size piece turned 30 degrees
// whose right side grows 5 mm a size: the defaults measured from picked
// points and the columns they fix, the dart's points in every size, the
// darts inside the piece (diamond with an opening, inner tapered without)
// with leg lines, attributes and marks, the sizes whose opening or length is
// 0 collapsed, and the refusals that make nothing.
#include "DraftFixture.h"

#include "geometry/Distances.h"
#include "geometry/TaperedDartGeometry.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GPointMark.h"
#include "tools/darts/TaperedDartBuild.h"

#include <algorithm>
#include <string>
#include <vector>

namespace taperedbuild {

class TaperedDartBuild : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_piece = Piece({{0, 0}, {40000, 0}, {40000, 60000}, {0, 60000}}, CPoint(5000, 3000), M_PI / 6, 500);
    }
    // A design point of the piece moved by `step` in x a size.
    CGDPPoint* Point(CPoint at, int step = 0) {
        auto* p = new CGDPPoint(m_piece, 0, 1);
        for (int s = 0; s < 3; ++s) p->SetPos(s, at.x + step * (s - 1), at.y);
        m_piece->AddCtrlPoint(p);
        return p;
    }
    static std::vector<CPoint> PerSize(CPoint at, int step = 0) {
        return {{at.x - step, at.y}, at, {at.x + step, at.y}};
    }
    int DesignElements() const {
        int n = 0;
        for (POSITION pos = m_piece->GetFirstCtrlPointPosition(); pos; m_piece->GetNextCtrlPoint(pos)) ++n;
        return n;
    }
    CTaperedDartChoice Choice() const {
        CTaperedDartChoice c;
        c.processMode = DART_CUT;
        c.drill = {2, 300, 200, 100, 50};
        return c;
    }
    CGPattern* m_piece = nullptr;
};

// Two picks measure D2 only; three measure along and across the axis and fix
// the columns the picks decide, in every size.
TEST_F(TaperedDartBuild, DefaultsAndTheColumnsThePicksFix) {
    const auto p = PerSize({10000, 10000}, 100), a = PerSize({10000, 30000}, 200);
    struct Case {
        const char* name;
        std::vector<CPoint> waist;
        bool fixedPoint;
        std::vector<int> d1, w2;
        std::array<int, TDART_COLUMNS> inUse;
    };
    const Case cases[] = {
        {"on the axis", {{9860, 18000}, {10000, 18000}, {10140, 18000}}, false, {8000, 8000, 8000}, {0, 0, 0}, {1, 1, 0, 0}},
        {"free beside it", PerSize({10600, 14000}, 150), false, {4000, 4000, 4000}, {1200, 1200, 1200}, {1, 1, 1, 0}},
        {"a point beside it", PerSize({10600, 14000}, 150), true, {4000, 4000, 4000}, {1200, 1200, 1200}, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CTaperedDartDims dims = MeasureDartDefaults(100, p, a, &c.waist, c.fixedPoint);
        EXPECT_EQ(dims.d2, (std::vector<int>{20000, 20000, 20000}));
        EXPECT_EQ(dims.w1, (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(dims.inUse, c.inUse);
        // Each size measures from its own positions; the base size's axis is upright.
        for (int s = 0; s < 3; ++s) {
            const auto i = static_cast<std::size_t>(s);
            const CTaperedDartMeasure m = MeasureTaperedDartInSize(100, p[i], a[i], c.waist[i]);
            EXPECT_EQ(dims.d1[i], m.d1) << s;
            EXPECT_EQ(dims.w2[i], m.onAxis ? 0 : m.w2) << s;
        }
        EXPECT_EQ(dims.d1[1], c.d1[1]);
        EXPECT_EQ(dims.w2[1], c.w2[1]);
    }
    const CTaperedDartDims two = MeasureDartDefaults(100, p, a, nullptr, false);
    EXPECT_EQ(two.d2, (std::vector<int>{PointDistance(p[0], a[0]), 20000, PointDistance(p[2], a[2])}));
    EXPECT_EQ(two.inUse, (std::array<int, TDART_COLUMNS>{1, 1, 1, 1}));
}

// The base size's W1 decides the kind; a W1 of 0 in another size still gives
// that size an opening 10 units either side; a zero D1 puts the waist 10
// units out. Each kind has two leg lines, the dialog's attributes, and marks
// at the waist (and the opening's middle) in every size.
TEST_F(TaperedDartBuild, TheBaseSizesOpeningChoosesTheKind) {
    for (int baseW1 : {0, 2000}) {
        SCOPED_TRACE(baseW1);
        CGDPPoint* p = Point({10000, 10000}, 100);
        CGDPPoint* a = Point({10000, 30000});
        CTaperedDartDims dims;
        dims.w1 = {1600, baseW1, 0};
        dims.w2 = {1000, 1200, 1400};
        dims.d1 = {8000, 0, 9000};
        dims.d2 = {20000, 20000, 20000};
        std::array<CGDPPoint*, 6> pts{};
        ASSERT_EQ(MakeDartPoints(p, a, dims, 1, &pts), 1);
        EXPECT_EQ(pts[1], p);
        EXPECT_EQ(pts[5], a);
        EXPECT_EQ(pts[0] != nullptr, baseW1 != 0);
        for (int s = 0; s < 3; ++s) {
            const auto i = static_cast<std::size_t>(s);
            const CTaperedDartPoints want =
                TaperedDartPointsInSize(p->GetPos(s), a->GetPos(s), dims.d1[i], dims.w1[i], dims.w2[i]);
            EXPECT_EQ(pts[3]->GetPos(s), want.k1) << s;
            EXPECT_EQ(pts[4]->GetPos(s), want.k2) << s;
            if (pts[0]) {
                EXPECT_EQ(pts[0]->GetPos(s), want.o1) << s;
            }
        }
        if (pts[0]) {
            EXPECT_EQ(PointDistance(pts[0]->GetPos(2), pts[2]->GetPos(2)), 20) << "W1 0: 10 units either side";
        }
        const int marksBefore = static_cast<int>(Primitives<CGPointMark>(m_piece).size());
        CGDart* dart = MakeInnerDart(m_piece, pts, Choice());
        ASSERT_NE(dart, nullptr);
        AddDartMarks(dart);
        EXPECT_EQ(dart->GetSubKind(), baseW1 ? DART_DIAMOND : DART_INNER_TAPERED);
        EXPECT_EQ(dart->GetParam(), DART_CUT);
        for (int s = 0; s < 3; ++s) EXPECT_TRUE(m_piece->IsInSize(s, dart)) << s;
        const std::vector<CGPointMark*> marks = Primitives<CGPointMark>(m_piece);
        ASSERT_EQ(static_cast<int>(marks.size()) - marksBefore, baseW1 ? 2 : 1);
        // The last mark is the waist's: on the axis at D1 (10 units for 0).
        const CGDPPoint* waist = marks.back()->GetPoint();
        EXPECT_EQ(PointDistance(waist->GetPos(1), p->GetPos(1)), 10);
        EXPECT_NEAR(PointDistance(waist->GetPos(2), p->GetPos(2)), 9000, 1);
        for (int s = 0; s < 3; ++s) EXPECT_TRUE(m_piece->IsInSize(s, marks.back())) << s;
    }
}

// Sizes whose W1 or D2 is 0 lose the dart's extent: a diamond dart meets at
// its opening's middle, an inner tapered dart (by D2 only) at the middle of
// its first point and apex; the other sizes keep their points.
TEST_F(TaperedDartBuild, EmptySizesCollapse) {
    for (int baseW1 : {0, 2000}) {
        SCOPED_TRACE(baseW1);
        CGDPPoint* p = Point({10000, 10000});
        CGDPPoint* a = Point({10000, 30000});
        CTaperedDartDims dims;
        dims.w1 = {baseW1, baseW1, 0};
        dims.w2 = {1000, 1000, 1000};
        dims.d1 = {8000, 8000, 8000};
        dims.d2 = {20000, 0, 20000};
        std::array<CGDPPoint*, 6> pts{};
        ASSERT_EQ(MakeDartPoints(p, a, dims, 1, &pts), 1);
        const CPoint k1Before = pts[3]->GetPos(0);
        CGDart* dart = MakeInnerDart(m_piece, pts, Choice());
        CollapseEmptySizes(dart, dims.w1, dims.d2);
        const CPoint middleOfAxis(10000, 20000);
        EXPECT_EQ(pts[3]->GetPos(0), k1Before) << "size 0 keeps its dart";
        if (baseW1) {
            for (int s : {1, 2}) {
                const CPoint mid(10000, 10000);  // the opening's middle is P
                for (int i : {0, 2, 3, 5}) EXPECT_EQ(pts[static_cast<std::size_t>(i)]->GetPos(s), mid) << s << " " << i;
            }
        } else {
            for (int i : {1, 3, 5}) EXPECT_EQ(pts[static_cast<std::size_t>(i)]->GetPos(1), middleOfAxis) << i;
            EXPECT_NE(pts[3]->GetPos(2), middleOfAxis) << "W1 alone does not collapse an inner tapered dart";
        }
    }
}

// Every D1 or every W2 0, a null point or arrays of the wrong length: nothing
// is made.
TEST_F(TaperedDartBuild, RefusalsMakeNothing) {
    CGDPPoint* p = Point({10000, 10000});
    CGDPPoint* a = Point({10000, 30000});
    CTaperedDartDims good;
    good.w1 = {0, 0, 0};
    good.w2 = {1000, 1000, 1000};
    good.d1 = {8000, 8000, 8000};
    good.d2 = {20000, 20000, 20000};
    std::vector<CTaperedDartDims> bad(3, good);
    bad[0].d1 = {0, 0, 0};
    bad[1].w2 = {0, 0, 0};
    bad[2].w1 = {0, 0};
    const int before = DesignElements();
    for (const CTaperedDartDims& dims : bad) {
        std::array<CGDPPoint*, 6> pts{};
        EXPECT_EQ(MakeDartPoints(p, a, dims, 1, &pts), 0);
        EXPECT_EQ(pts[3], nullptr);
    }
    std::array<CGDPPoint*, 6> pts{};
    EXPECT_EQ(MakeDartPoints(nullptr, a, good, 1, &pts), 0);
    EXPECT_EQ(MakeDartPoints(p, nullptr, good, 1, &pts), 0);
    EXPECT_EQ(DesignElements(), before);
    EXPECT_EQ(MakeInnerDart(nullptr, pts, Choice()), nullptr);
}

// The dialog's values make a dart only when one size has all of W2, D1 and
// D2: a zero in every size, in one column or spread over the columns, is
// refused with a message; a negative value counts as its length.
TEST_F(TaperedDartBuild, ValuesMakeADartOnlyWithOneWholeSize) {
    struct Case {
        const char* what;
        std::vector<int> w2, d1, d2;
        bool makes;
    };
    const Case cases[] = {
        {"all given", {1000, 1000, 1000}, {8000, 8000, 8000}, {15000, 15000, 15000}, true},
        {"W2 0 everywhere", {0, 0, 0}, {8000, 8000, 8000}, {15000, 15000, 15000}, false},
        {"a zero in each size, each in another column", {0, 1000, 1000}, {8000, 0, 8000}, {15000, 15000, 0}, false},
        {"only the last size whole", {0, 0, 1000}, {8000, 8000, 8000}, {15000, 15000, 15000}, true},
        {"negative values", {-1000, 0, 0}, {-8000, 0, 0}, {-15000, 0, 0}, true},
        {"no sizes", {}, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string problem;
        EXPECT_EQ(TaperedDartValuesMakeADart(c.w2, c.d1, c.d2, &problem), c.makes);
        EXPECT_EQ(TaperedDartValuesMakeADart(c.w2, c.d1, c.d2, nullptr), c.makes);
        if (c.makes) {
            EXPECT_TRUE(problem.empty()) << problem;
        }
    }
}

// A free apex goes D2 from P (50 mm where D2 is 0) along the border's normal
// at P, or towards where it was picked without a border; a picked point of
// its own stays; no length anywhere gives no apex.
TEST_F(TaperedDartBuild, AFreeApexFollowsTheBorderNormal) {
    const CPointList square{{0, 0}, {40000, 0}, {40000, 60000}, {0, 60000}, {0, 0}};
    const std::vector<CPointList> borders{square, square, CPointList()};
    CGDPPoint* p = Point({20000, 0});
    CGDPPoint* apex = Point({23000, 4000});
    ASSERT_EQ(PlaceApex(apex, p, &borders, {8000, 0, 9000}, false, 100), 1);
    EXPECT_EQ(apex->GetPos(0), CPoint(20000, 8000));
    EXPECT_EQ(apex->GetPos(1), CPoint(20000, 5000)) << "50 mm for a zero length";
    EXPECT_EQ(apex->GetPos(2), CPoint(23000, 4000)) << "no border in that size: left";
    ASSERT_EQ(PlaceApex(apex, p, nullptr, {5000, 5000, 5000}, false, 100), 1);
    EXPECT_EQ(apex->GetPos(2), CPoint(23000, 4000));  // 3-4-5: already 50 mm out
    EXPECT_EQ(apex->GetPos(0), CPoint(20000, 5000));
    CGDPPoint* fixed = Point({21000, 3000});
    EXPECT_EQ(PlaceApex(fixed, p, &borders, {8000, 8000, 8000}, true, 100), 1);
    EXPECT_EQ(fixed->GetPos(0), CPoint(21000, 3000));
    EXPECT_EQ(PlaceApex(apex, p, &borders, {0, 0, 0}, false, 100), 0);
}

// Assistant curves drawn along the dart's legs (either way round, within
// 0.1 mm, also along the mirrored legs) go from every size; one across the
// dart and one 0.2 mm off stay, and so do the dart's own leg lines.
TEST_F(TaperedDartBuild, AssistantCurvesAlongTheLegsGo) {
    CGDPPoint* p = Point({10000, 10000});
    CGDPPoint* a = Point({10000, 30000});
    CTaperedDartDims dims;
    dims.w1 = {2000, 2000, 2000};
    dims.w2 = {1000, 1000, 1000};
    dims.d1 = {8000, 8000, 8000};
    dims.d2 = {20000, 20000, 20000};
    std::array<CGDPPoint*, 6> pts{};
    ASSERT_EQ(MakeDartPoints(p, a, dims, 1, &pts), 1);
    ASSERT_EQ(pts[3]->GetPos(1), CPoint(9500, 18000));
    CGDart* dart = MakeInnerDart(m_piece, pts, Choice());
    CGAssistantCurve* along = AddPieceLine(m_piece, {{{9004, 10000}}, {{9500, 18000}}});
    CGAssistantCurve* mirrored = AddPieceLine(m_piece, {{{10000, 30000}}, {{10500, 18000}}});
    CGAssistantCurve* across = AddPieceLine(m_piece, {{{9000, 10000}}, {{10000, 30000}}});
    CGAssistantCurve* off = AddPieceLine(m_piece, {{{9000, 10000}}, {{9520, 18000}}});
    EXPECT_EQ(RemoveLegAssistantLines(dart, 1), 2);
    const std::vector<CGAssistantCurve*> left = Primitives<CGAssistantCurve>(m_piece);
    auto kept = [&](CGAssistantCurve* c) { return std::find(left.begin(), left.end(), c) != left.end(); };
    EXPECT_FALSE(kept(along));
    EXPECT_FALSE(kept(mirrored));
    EXPECT_TRUE(kept(across));
    EXPECT_TRUE(kept(off));
    CDiamondDartParams d;
    static_cast<CGDiamondDart*>(dart)->GetParams(&d);
    EXPECT_NE(d.upperLine, nullptr);
    EXPECT_NE(d.lowerLine, nullptr);
    EXPECT_EQ(IsLineAlongSegment(1, d.lowerLine, a->GetPos(1), pts[3]->GetPos(1), 10), 1);
    EXPECT_EQ(IsLineAlongSegment(1, nullptr, a->GetPos(1), pts[3]->GetPos(1), 10), 0);
}

}  // namespace taperedbuild
