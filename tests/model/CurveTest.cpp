// Piece curves: the cut line and its corners, the segment walk, stitch lines,
// seam records along the curve and the stored forms of the four curve kinds.
#include "ModelFixtures.h"

#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/TextMeasure.h"
#include "model/file/StyleFile.h"
#include "model/piece/GBorder.h"
#include "model/kinds/GVDart.h"
#include "model/kinds/GDartPleat.h"
#include "model/kinds/GNotchBase.h"
#include "model/elements/GGradeDataLabel.h"
#include "model/piece/GSeamAllowance.h"
#include "model/piece/GSeamParam.h"
#include "model/piece/PieceLocalMarks.h"
#include "model/piece/SeamCorners.h"
#include "model/piece/SeamOutline.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/RecordingDC.h"
#include "platform/File.h"
#include "common/LoopShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {
constexpr int kU = 10;  // units per millimetre of the outline tests

std::vector<CPoint> Points(const CPointList& list) {
    std::vector<CPoint> v;
    for (const CPoint& p : list) v.push_back(p);
    return v;
}

CSeamVertexList Ring(const std::vector<CPoint>& pts, int width) {
    CSeamVertexList v;
    for (const CPoint& p : pts) v.push_back(CSeamVertex{p.x, p.y, 1, width, width, 0});
    return v;
}
}  // namespace

TEST(SeamOutlineTest, SquareWithTenMillimetresGetsMitredCorners) {
    const CSeamOutline builder(kU, nullptr);
    CPointList out;
    builder.BuildSeamOutline(Ring({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 100), out);
    // Counter-clockwise, so the allowance lies outside; each mitre is 14.1 mm out.
    EXPECT_EQ(Points(out), (std::vector<CPoint>{{-100, -100}, {1100, -100}, {1100, 1100}, {-100, 1100}}));
}

// A joint takes its incoming offset from the corner before it when that
// corner went out along the same segment with the same widths. An outline must
// not depend on what was built before it: each ring built after rings that
// share its segments with other widths (and after its own reversal) equals
// the ring built first on a thread of its own.
TEST(SeamOutlineTest, OutlineDoesNotDependOnTheOutlinesBuiltBeforeIt) {
    const CSeamOutline builder(kU, nullptr);
    std::mt19937 rng(77);
    std::vector<CSeamVertexList> rings;
    for (int round = 0; round < 30; ++round) {
        std::vector<CPoint> pts;
        const int n = 4 + static_cast<int>(rng() % 12);
        for (int k = 0; k < n; ++k) {
            const double a = 6.2832 * k / n, r = 2000.0 + static_cast<double>(rng() % 1500);
            pts.push_back(CPoint(static_cast<int>(r * std::cos(a)), static_cast<int>(r * std::sin(a))));
        }
        CSeamVertexList v = Ring(pts, 50 + static_cast<int>(rng() % 100));
        // Some seam vertices with widths of their own: stretches of varying width.
        for (CSeamVertex& x : v)
            if (rng() % 3 == 0) x.widthBefore = x.widthAfter = static_cast<int>(rng() % 200) - 60;
        rings.push_back(v);
        for (CSeamVertex& x : v) x.widthBefore = x.widthAfter = x.widthAfter + 1;  // same segments, other widths
        rings.push_back(v);
        std::reverse(v.begin(), v.end());
        rings.push_back(v);
    }
    std::vector<std::vector<CPoint>> alone(rings.size());
    for (std::size_t i = 0; i < rings.size(); ++i) {
        std::thread([&, i] {
            CPointList out;
            builder.BuildSeamOutline(rings[i], out);
            alone[i] = Points(out);
        }).join();
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t k = 0; k < rings.size(); ++k) {
            const std::size_t i = pass == 0 ? k : rings.size() - 1 - k;
            CPointList out;
            builder.BuildSeamOutline(rings[i], out);
            ASSERT_EQ(Points(out), alone[i]) << "ring " << i << " pass " << pass;
        }
    }
}

TEST(SeamOutlineTest, WidthChangesLinearlyWithTheLength) {
    // 10 mm after S, 20 mm before E, 300 mm apart: a point 100 mm along gets
    // 13.33 mm whatever the number of points before it.
    CSeamVertexList v = {{0, 0, 1, 0, 100, 0}, {300, 0, -1, 0, 0, 0}, {1000, 0, -1, 0, 0, 0},
                         {3000, 0, 1, 200, 200, 0}, {3000, 3000, -1, 0, 0, 0}};
    CSeamOutline::InterpolateWidths(v);
    EXPECT_EQ(v[2].widthBefore, 133);
    EXPECT_EQ(v[2].widthAfter, 133);
    EXPECT_EQ(v[2].cornerType, 1);
    EXPECT_EQ(v[1].widthAfter, 110);
    // Equal ends: no rounding drift on the way back to S.
    EXPECT_EQ(v[4].widthBefore, RoundClamp(200 + (0 - 200) * 3000.0 / (3000.0 + 3000.0 * std::sqrt(2.0))));
    // A stretch whose points all lie on one spot keeps its start's width.
    CSeamVertexList same = {{5, 5, 1, 0, 40, 0}, {5, 5, -1, 0, 0, 0}, {5, 5, 1, 90, 0, 0}};
    CSeamOutline::InterpolateWidths(same);
    EXPECT_EQ(same[1].widthBefore, 40);
}

TEST(SeamOutlineTest, RightAngleCornerTypesGiveTheirPoints) {
    // Incoming edge up the y axis, outgoing edge to -x: a left turn, allowance
    // 10 mm on the outside (+x, +y).
    const CSeamOutline builder(kU, nullptr);
    const CPoint P(0, -1000), C(0, 0), N(-1000, 0);
    const CPointList none;
    struct Case {
        const char* name;
        int type;
        int ext;
        std::vector<CPoint> expected;
    } cases[] = {
        {"mitre", 1, 0, {{100, 100}}},
        {"hem at end", 2, 0, {{100, 100}, {0, 100}}},
        {"hem at start", 3, 0, {{100, 0}, {100, 100}}},
        {"square at end without a reference outline", 4, 0, {{100, 100}}},
        {"square at start without a reference outline", 5, 0, {{100, 100}}},
        {"extended square at end 15 mm", 6, 150, {{100, 150}, {0, 150}, {0, 100}}},
        {"extended square at start 15 mm", 7, 150, {{100, 0}, {150, 0}, {150, 100}}},
        {"edge lines", 11, 0, {{100, 0}, {0, 100}}},
        {"stepped at end 15 mm", 8, 150, {{100, 150}, {0, 150}, {0, 100}}},
        {"stepped at start 15 mm", 9, 150, {{100, 0}, {150, 0}, {150, 100}}},
        {"bisector cut 5 mm", 12, 50, {{100, -30}, {-30, 100}}},
        {"reflected cut 5 mm", 13, 50, {{100, -29}, {35, 35}, {-29, 100}}},
        {"perpendicular", 10, 0, {{100, 0}, {0, 100}}},
        {"no shape", 14, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPointList out;
        builder.BuildCorner(P, 100, C, 100, 100, c.type, c.ext, N, 100, none, out);
        EXPECT_EQ(Points(out), c.expected);
    }
}

TEST(SeamOutlineTest, NearlyStraightCornerTurningEitherWay) {
    const CSeamOutline builder(kU, nullptr);
    const CPointList none;
    const CPoint P(-1000, 0), C(0, 0);
    for (int type : {2, 8, 12, 13}) {
        SCOPED_TRACE(type);
        // Turning left by under 3 degrees: the allowances end square at C.
        CPointList left;
        builder.BuildCorner(P, 100, C, 100, 100, type, 150, CPoint(1000, 50), 100, none, left);
        CPoint a1, a2, b1, b2, foot1, foot2;
        CSeamOutline::ComputeOffsetSegments(P, 100, C, 100, 100, CPoint(1000, 50), 100, &a1, &a2, &b1, &b2);
        FootOnLine2P(C, a1, a2, foot1);
        FootOnLine2P(C, b1, b2, foot2);
        EXPECT_EQ(Points(left), (std::vector<CPoint>{foot1, foot2}));
        // Turning right the allowance is on the inside of the turn: the mitre,
        // which here is the single crossing of the offset lines.
        CPointList right;
        builder.BuildCorner(P, 100, C, 100, 100, type, 150, CPoint(1000, -50), 100, none, right);
        EXPECT_EQ(Points(right), (std::vector<CPoint>{{-5, -100}}));
    }
}

TEST(SeamOutlineTest, SharpCornerMitreIsCutOffAndReflexCornerLoopIsRemoved) {
    const CSeamOutline builder(kU, nullptr);
    const CPointList none;
    // 10 degrees between the edges: the mitre would reach about 115 mm, so it
    // is cut off square at 60 mm.
    CPointList sharp;
    const double a = 10.0 * 3.14159265358979 / 180.0;
    builder.MitreCorner(CPoint(-RoundClamp(1000 * std::cos(a)), RoundClamp(1000 * std::sin(a))), 100, CPoint(0, 0),
                        100, 100, CPoint(-1000, 0), 100, none, sharp);
    ASSERT_EQ(sharp.GetCount(), 2);
    // An L-shaped border: the reflex corner's overlap is cut back to the crossing.
    CPointList out;
    builder.BuildSeamOutline(Ring({{0, 0}, {2000, 0}, {2000, 1000}, {1000, 1000}, {1000, 2000}, {0, 2000}}, 100),
                             out);
    EXPECT_EQ(Points(out), (std::vector<CPoint>{{-100, -100}, {2100, -100}, {2100, 1100}, {1100, 1100},
                                                {1100, 2100}, {-100, 2100}}));
}

TEST(SeamOutlineTest, HemAtReflexCornerIsMitred) {
    // A hem folds an allowance back along an edge; at a reflex corner the fold
    // line carried on runs across the piece, so the hem would cut the outline
    // off along a chord through the piece. Such a corner takes the mitre, as
    // every other shaped corner does.
    const CSeamOutline builder(kU, nullptr);
    const std::vector<CPoint> mitred = {{-100, -100}, {2100, -100}, {2100, 1100}, {1100, 1100},
                                        {1100, 2100}, {-100, 2100}};
    for (int type : {2, 3}) {
        SCOPED_TRACE(type);
        // A hem needs a reference outline to reach for: give it a long piece.
        CSeamVertexList ring = Ring({{0, 0}, {2000, 0}, {2000, 1000}, {1000, 1000}, {1000, 2000}, {0, 2000}}, 100);
        ring[3].cornerType = type;
        CPointList out;
        builder.BuildSeamOutline(ring, out);
        EXPECT_EQ(Points(out), mitred);
        // The same hem at an outer corner of the same piece keeps its shape.
        ring[3].cornerType = 1;
        ring[2].cornerType = type;
        builder.BuildSeamOutline(ring, out);
        EXPECT_NE(Points(out), mitred);
    }
}

// The second pass keeps the first pass's mitres where they did not look at the
// reference outline; the outline must come out as when every corner is built
// again. Rings of curve-like points (outer and inner corners, inside and
// outside allowances, allowances ending at a point, every corner type, repeated
// points), with and without the curve's own polyline.
TEST(SeamOutlineTest, KeptMitresGiveTheOutlineOfCornersBuiltAgain) {
    std::uint32_t seed = 12345;
    auto next = [&](int lo, int hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
    };
    struct SCase {
        const char* name;
        int points, lobes, every, widthLo, widthHi;
        bool own, repeats;
    };
    const SCase cases[] = {
        {"outside, wavy", 160, 7, 20, 20, 150, false, false},
        {"inside, wavy", 160, 7, 20, -150, -20, false, false},
        {"both signs", 200, 9, 10, -150, 150, false, false},
        {"both signs, own polyline", 200, 9, 10, -150, 150, true, false},
        {"ending at points, own polyline", 120, 5, 6, -120, 0, true, false},
        {"repeated points", 150, 6, 8, -100, 100, true, true},
        {"deep lobes, sparse", 60, 11, 15, -200, 200, true, false},
        {"star, inside, every point", 24, 6, 1, -400, -50, false, false},
        {"star, both signs, every point", 30, 5, 1, -300, 300, true, false},
        {"star, inside, every other point", 40, 10, 2, -500, -100, true, false},
        {"inside wider than the bends", 400, 20, 25, -4000, -1500, false, false},
        {"both signs wider than the bends", 400, 20, 25, -4000, 4000, true, false},
    };
    int differing = 0, built = 0;
    for (const SCase& c : cases) {
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(testing::Message() << c.name << " round " << round);
            CSeamVertexList ring;
            CPointList own;
            const double depth = 0.15 + 0.1 * round;
            for (int i = 0; i < c.points; ++i) {
                const double a = 2.0 * kPi * i / c.points;
                // Few points a lobe make a star of sharp inner and outer corners.
                const double r = 20000.0 * (1.0 + depth * std::sin(c.lobes * a)) + next(-40, 40) +
                                 (c.points < 4 * c.lobes + 8 && i % 2 ? -6000.0 : 0.0);
                CSeamVertex v{static_cast<int>(std::lround(r * std::cos(a))), static_cast<int>(std::lround(r * std::sin(a))),
                              SEAM_CORNER_NONE, 0, 0, 0};
                if (i % c.every == 0) {
                    v.cornerType = i == 0 ? SEAM_CORNER_MITRE : next(SEAM_CORNER_MITRE, SEAM_CORNER_REFLECTED_CUT);
                    v.widthBefore = next(c.widthLo, c.widthHi);
                    v.widthAfter = next(0, 3) == 0 ? 0 : next(c.widthLo, c.widthHi);
                    v.extension = next(0, 300);
                }
                ring.push_back(v);
                own.AddTail(v.Point());
                if (c.repeats && next(0, 9) == 0) {
                    CSeamVertex again = v;
                    again.cornerType = SEAM_CORNER_NONE;
                    ring.push_back(again);
                }
            }
            const CSeamOutline builder(kU, c.own ? &own : nullptr);
            CPointList kept, plain, mitred;
            builder.BuildSeamOutline(ring, kept);
            builder.BuildSeamOutlinePlain(ring, plain);
            builder.BuildMitredOutline(ring, mitred);
            EXPECT_EQ(Points(kept), Points(plain));
            EXPECT_FALSE(plain.IsEmpty());
            ++built;
            if (Points(plain) != Points(mitred)) ++differing;
        }
    }
    // The corner shapes and the reference they clip against change most of
    // these outlines: the comparison is not between two plain mitre walks.
    EXPECT_GT(differing, built / 2);
}

// ---- curves in a piece -------------------------------------------------------------

class CurveTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_style.reset(MakeStyle({"A", "A"}, 0));
        m_piece = new CGPattern(m_style.get());
        m_style->AddPattern(m_piece);
    }
    CGPCtrlPoint* Add(CGPCurve* curve, int x, int y, int type) { return AddCurvePoint(m_piece, curve, x, y, type); }
    CGBorder* Square(int side, int type = 16) {
        return BorderIn(m_piece, {CPoint(0, 0), CPoint(side, 0), CPoint(side, side), CPoint(0, side)}, type);
    }
    // A border of the piece through the corners, in every size.
    static CGBorder* BorderIn(CGPattern* piece, std::initializer_list<CPoint> corners, int type = 16) {
        auto* border = new CGBorder(piece);
        piece->AddPrimitive(border);
        piece->AddToSize(-1, border);
        for (CPoint p : corners) AddCurvePoint(piece, border, p.x, p.y, type);
        border->SetModified(-1);
        return border;
    }
    // A 100 mm square whose seam runs from 10 mm at the first corner to 15 mm
    // at the third, and back at 0.
    CGBorder* SquareWithSeamStretch() {
        CGBorder* border = Square(100 * U());
        CGPCtrlPoint* p0 = border->GetCtrlPointByIndex(0);
        CGPCtrlPoint* p2 = border->GetCtrlPointByIndex(2);
        p0->m_pSeam = new CGSeamAllowance(p0, 0, 10 * U(), 1, 0, nullptr);
        p2->m_pSeam = new CGSeamAllowance(p2, 15 * U(), 0, 1, 0, nullptr);
        border->SetModified(-1);
        return border;
    }
    int U() const { return m_style->GetUnitsPerMM(); }
    std::unique_ptr<CGStyle> m_style;
    CGPattern* m_piece = nullptr;
};

TEST_F(CurveTest, SegmentWalkFollowsThePointTypes) {
    struct Case {
        const char* name;
        std::vector<int> types;
        std::vector<std::pair<int, std::vector<int>>> segments;  // type, point indices
    } cases[] = {
        {"16,1,1,2,2,1", {16, 1, 1, 2, 2, 1}, {{8, {0, 1, 2}}, {1, {2, 3, 4, 5}}, {8, {5, 0}}}},
        {"1,8,1,2,1", {1, 8, 1, 2, 1}, {{32, {0, 1, 2}}, {1, {2, 3, 4}}, {8, {4, 0}}}},
        {"rectangle", {16, 16, 16, 16}, {{8, {0, 1}}, {8, {1, 2}}, {8, {2, 3}}, {8, {3, 0}}}},
        {"three arc points", {8, 8, 8}, {{64, {0, 1, 2}}}},
        {"straight points only", {1, 1, 1, 1}, {{16, {0, 1, 2, 3}}}},
        {"two arc points are a spline", {16, 8, 8, 16}, {{1, {0, 1, 2, 3}}, {8, {3, 0}}}},
        {"dart opening", {16, 32, 64, 16}, {{8, {0, 1}}, {8, {1, 2}}, {8, {2, 3}}, {8, {3, 0}}}},
    };
    const CPoint at[] = {{0, 0}, {1000, 0}, {2000, 0}, {2000, 1000}, {1000, 1500}, {0, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGBorder curve(m_piece);
        std::vector<CGPCtrlPoint*> points;
        for (std::size_t i = 0; i < c.types.size(); ++i) points.push_back(Add(&curve, at[i].x, at[i].y, c.types[i]));
        POSITION stop = nullptr;
        POSITION pos = curve.FindFirstCorner(&stop);
        CCtrlPointList segment;
        std::vector<std::pair<int, std::vector<int>>> got;
        for (int t; (t = curve.GetNextSegment(stop, &pos, &segment)) != 0;) {
            std::vector<int> idx;
            for (CGPCtrlPoint* p : segment) idx.push_back(curve.GetCtrlPointIndex(p));
            got.push_back({t, idx});
        }
        EXPECT_EQ(got, c.segments);
    }
}

TEST_F(CurveTest, ArcSegmentWithTooFewPointsBuildsNothing) {
    CGBorder curve(m_piece);
    CCtrlPointList two;
    two.AddTail(Add(&curve, 0, 0, 8));
    two.AddTail(Add(&curve, 1000, 0, 8));
    CPointList out;
    curve.BuildSegmentPolyline(SEG_CIRCLE, 0, two, &out);
    EXPECT_TRUE(out.IsEmpty());
    curve.BuildSegmentPolyline(SEG_ARC, 0, two, &out);
    EXPECT_TRUE(out.IsEmpty());
}

TEST_F(CurveTest, ArcSegmentOfPointsInARowKeepsThePoints) {
    // No circle runs through three points in a row: a piece's arc stands as the
    // points themselves (a circle's closed), where a design line draws nothing.
    CGBorder curve(m_piece);
    CCtrlPointList row;
    for (int x : {0, 500, 1000}) row.AddTail(Add(&curve, x, 0, 8));
    CPointList out;
    curve.BuildSegmentPolyline(SEG_ARC, 0, row, &out);
    EXPECT_EQ(Points(out), (std::vector<CPoint>{{0, 0}, {500, 0}, {1000, 0}}));
    curve.BuildSegmentPolyline(SEG_CIRCLE, 0, row, &out);
    EXPECT_EQ(Points(out), (std::vector<CPoint>{{0, 0}, {500, 0}, {1000, 0}, {0, 0}}));
}

TEST_F(CurveTest, RebuildPlacesSeamRecordsAndBuildsTheCutLine) {
    CGBorder* border = Square(100 * U());
    CGPCtrlPoint* first = border->GetCtrlPointByIndex(0);
    border->SetSeamAllowanceWhole(new CGSeamAllowance(first, 10 * U(), 10 * U(), 1, 0, nullptr));
    CPointList poly, seam;
    border->GetPolyline(1, &poly);
    border->GetSeamPolyline(1, &seam);
    EXPECT_EQ(poly.GetCount(), 4);
    EXPECT_TRUE(border->HasSeamAllowance());
    EXPECT_EQ(Points(seam), (std::vector<CPoint>{{-1000, -1000}, {11000, -1000}, {11000, 11000}, {-1000, 11000}}));
    int before = 0, after = 0, corner = 0, ext = 0;
    ASSERT_TRUE(border->GetSeamAllowanceAtPoint(0, 5000, 0, &before, &after, &corner, &ext));
    EXPECT_EQ(before, 1000);
    EXPECT_EQ(corner, 1);
    // Linked corners of types 4 and 5 measure to this curve's own cut line.
    CGSeamAllowance* record = first->m_pSeam;
    record->m_nCornerType = 4;
    EXPECT_EQ(border->ComputeLinkedExtension(0, record), 10 * U());
    record->m_nCornerType = 5;
    EXPECT_EQ(border->ComputeLinkedExtension(0, record), 10 * U());
    record->m_nCornerType = 3;
    EXPECT_EQ(border->ComputeLinkedExtension(0, record), 0);
}

TEST_F(CurveTest, ReleasingARecordClearsEveryLinkToIt) {
    CGBorder* a = Square(100 * U());
    CGBorder* b = Square(50 * U());
    CGPCtrlPoint* target = a->GetCtrlPointByIndex(1);
    target->m_pSeam = new CGSeamAllowance(target, 100, 100, 6, 0, nullptr);  // not type 4 or 5
    CGPCtrlPoint* linking = b->GetCtrlPointByIndex(2);
    linking->m_pSeam = new CGSeamAllowance(linking, 100, 100, 7, 0, target->m_pSeam);
    a->RemoveCtrlPoint(target);
    // The link would otherwise point into a deleted record.
    EXPECT_EQ(linking->m_pSeam->m_pLink, nullptr);
}

TEST_F(CurveTest, SeamRangeReleasesOnlyTheRunBetweenItsEnds) {
    auto* curve = new CGBorder(m_piece);
    m_piece->AddPrimitive(curve);
    std::vector<CGPCtrlPoint*> p;
    for (int i = 0; i < 8; ++i) p.push_back(Add(curve, 100 * i, i % 2 ? 100 : 0, 16));
    for (int i : {1, 3, 7}) p[i]->m_pSeam = new CGSeamAllowance(p[i], 10, 10, 1, 0, nullptr);
    curve->SetSeamAllowanceRange(new CGSeamAllowance(p[2], 5, 5, 1, 0, nullptr),
                                 new CGSeamAllowance(p[5], 5, 5, 1, 0, nullptr));
    std::vector<int> holders;
    for (int i = 0; i < 8; ++i)
        if (p[i]->m_pSeam) holders.push_back(i);
    EXPECT_EQ(holders, (std::vector<int>{1, 2, 5, 7}));
    int before = 0, after = 0, corner = 0, ext = 0;
    p[3]->m_pSeam = nullptr;
    ASSERT_TRUE(curve->GetSeamAllowanceAt(p[3]->m_pPoint, &before, &after, &corner, &ext));
    EXPECT_EQ(before, 5);
    EXPECT_EQ(after, 5);
}

// A border that comes back to its first design point at its last control
// point: the values set at the last one are what either control point, and
// the design point itself, read back (the seam tool preloads its dialog from
// the design point and writes those values back on OK).
TEST_F(CurveTest, SeamValuesAtARepeatedDesignPointReadBackFromEitherControlPoint) {
    CGBorder* border = Square(100 * U());
    CGPCtrlPoint* head = border->GetCtrlPointByIndex(0);
    border->GetCtrlPointByIndex(1)->m_pSeam = new CGSeamAllowance(border->GetCtrlPointByIndex(1), 3, 4, 1, 0, nullptr);
    auto* tail = new CGPCtrlPoint(border);
    tail->m_nType = head->m_nType;
    tail->m_pPoint = head->m_pPoint;
    border->AddCtrlPointTail(tail, 0);
    head->m_pSeam = new CGSeamAllowance(head, 1, 2, 1, 0, nullptr);
    border->SetSeamAllowanceAtPoint(new CGSeamAllowance(tail, 10, 20, 2, 5, nullptr));
    EXPECT_EQ(tail->m_pSeam->m_pOwner, tail);
    ASSERT_NE(head->m_pSeam, nullptr);
    EXPECT_EQ(head->m_pSeam->m_pOwner, head);  // one owner per record
    for (const CGSeamAllowance* s : {head->m_pSeam, tail->m_pSeam}) {
        EXPECT_EQ(s->m_nWidthBefore, 10);
        EXPECT_EQ(s->m_nWidthAfter, 20);
        EXPECT_EQ(s->m_nCornerType, 2);
        EXPECT_EQ(s->m_nExtension, 5);
    }
    int before = 0, after = 0, corner = 0, ext = 0;
    ASSERT_TRUE(border->GetSeamAllowanceAt(head->m_pPoint, &before, &after, &corner, &ext));
    EXPECT_EQ(std::vector<int>({before, after, corner, ext}), std::vector<int>({10, 20, 2, 5}));
}

namespace {
// Distance of p from the nearest side of the square [0, side]².
int InsetOf(CPoint p, int side) { return std::min({p.x, p.y, side - p.x, side - p.y}); }

// A stitch record on the first control point whose forward group, enabled
// with length 0, runs the lines round the whole border.
CGStitchGroup& RingStitch(CGBorder* border) {
    CGPCtrlPoint* a = border->GetCtrlPointByIndex(0);
    int values[20] = {};
    a->m_pStitch = new CGSeamParam(a, values);
    CGStitchGroup& g = a->m_pStitch->m_forward;
    g.m_bEnabled = 1;
    return g;
}
}  // namespace

TEST_F(CurveTest, ClosedStitchLinesOfTypes8192And32WithAZigzag) {
    const int side = 200 * U();
    CGBorder* border = Square(side);
    CGStitchGroup& g = RingStitch(border);
    g.m_nLineType = 8192;
    g.m_nDistanceA = 5 * U();
    g.m_nDistanceB = 3 * U();
    g.m_nDistanceC = 3 * U();
    border->SetModified(-1);
    CGPolyPartList lines;
    border->GetStitchLines(0, &lines);
    ASSERT_EQ(lines.GetCount(), 3);
    const int insets[] = {5 * U(), 8 * U(), 11 * U()};
    int i = 0;
    for (const CGPolyPart& line : lines) {
        SCOPED_TRACE(i);
        EXPECT_EQ(line.m_nType, 0);
        for (const CPoint& p : line.m_points) EXPECT_EQ(InsetOf(p, side), insets[i]);
        ++i;
    }
    // Two solid lines and a zigzag centred between them.
    g.m_nLineType = 32;
    g.m_nPatternType = 2;
    g.m_nPatternLength = 10 * U();
    g.m_nPatternHeight = 2 * U();
    border->SetModified(-1);
    border->GetStitchLines(0, &lines);
    ASSERT_EQ(lines.GetCount(), 3);
    const CGPolyPart zigzag = lines.GetTail();
    EXPECT_EQ(zigzag.m_nType, 0);
    // Along the straight sides the zigzag swings 1 mm either side of 6.5 mm.
    int within = 0, lowest = side;
    for (const CPoint& p : zigzag.m_points) {
        const int inset = InsetOf(p, side);
        lowest = std::min(lowest, inset);
        if (inset >= RoundClamp(5.5 * U()) - 2 && inset <= RoundClamp(7.5 * U()) + 2) ++within;
    }
    EXPECT_GT(lowest, 5 * U());
    EXPECT_GE(within * 10, zigzag.m_points.GetCount() * 9);
    EXPECT_GT(zigzag.m_points.GetCount(), 4 * 20);
    // Codes a record must not carry are reset by the rebuild and stay so.
    g.m_nLineType = 3;
    g.m_nPatternType = 5;
    border->SetModified(-1);
    border->EnsureRebuilt(0);
    EXPECT_EQ(g.m_nLineType, 0);
    EXPECT_EQ(g.m_nPatternType, 0);
}

// A closed two-line ring read from a file centres its pattern at A + B / 2
// with B's sign: a negative B moves the pattern back towards the edge, and
// past it to the outside.
TEST_F(CurveTest, ClosedStitchPatternBetweenTwoLinesKeepsTheSignOfB) {
    const int side = 200 * U();
    const struct {
        int b;       // mm
        int centre;  // mm inside the edge
    } cases[] = {{6, 8}, {-6, 2}, {-20, -5}, {-30, -10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.b);
        // A piece of its own for each case, the last of the style.
        m_piece = new CGPattern(m_style.get());
        m_style->AddPattern(m_piece);
        CGBorder* border = Square(side);
        CGStitchGroup& g = RingStitch(border);
        g.m_nLineType = 32;
        g.m_nPatternType = 2;
        g.m_nDistanceA = 5 * U();
        g.m_nDistanceB = c.b * U();
        g.m_nPatternLength = 10 * U();
        g.m_nPatternHeight = 2 * U();
        CReadResult code;
        std::unique_ptr<CGStyle> read = ReadStyleBytes(WriteStyleBytes(*m_style, 1), &code);
        ASSERT_TRUE(read) << code.code;
        auto* readBorder =
            dynamic_cast<CGPCurve*>(read->GetPatternAt(read->GetPatternCount() - 1)->GetPrimitiveAt(0));
        ASSERT_TRUE(readBorder);
        CGPolyPartList lines;
        readBorder->GetStitchLines(0, &lines);
        ASSERT_EQ(lines.GetCount(), 3);
        const CGPolyPart zigzag = lines.GetTail();
        // Along the straight sides the zigzag swings 1 mm either side of its centre.
        int within = 0;
        for (const CPoint& p : zigzag.m_points) {
            const int inset = InsetOf(p, side);
            if (inset >= (c.centre - 1) * U() - 2 && inset <= (c.centre + 1) * U() + 2) ++within;
        }
        EXPECT_GE(within * 10, zigzag.m_points.GetCount() * 9);
        EXPECT_GT(zigzag.m_points.GetCount(), 4 * 20);
    }
}

// A line type past the table's last code (a damaged file's) patterns along
// the first ring, not the second.
TEST_F(CurveTest, ClosedStitchPatternOfAnUnknownLineTypeFollowsTheFirstRing) {
    const int side = 200 * U();
    CGBorder* border = Square(side);
    CGStitchGroup& g = RingStitch(border);
    g.m_nLineType = 16384;
    g.m_nPatternType = 2;
    g.m_nDistanceA = 5 * U();
    g.m_nDistanceB = 6 * U();
    g.m_nPatternLength = 10 * U();
    g.m_nPatternHeight = 2 * U();
    CGPolyPartList lines;
    border->GetStitchLines(0, &lines);
    ASSERT_FALSE(lines.IsEmpty());
    const CGPolyPart zigzag = lines.GetTail();
    int within = 0;
    for (const CPoint& p : zigzag.m_points) {
        const int inset = InsetOf(p, side);
        if (inset >= 4 * U() - 2 && inset <= 6 * U() + 2) ++within;
    }
    EXPECT_GE(within * 10, zigzag.m_points.GetCount() * 9);
    EXPECT_GT(zigzag.m_points.GetCount(), 4 * 20);
}

TEST(StitchPatternTest, ZigzagUnitAndShortTail) {
    CPointList unit;
    CGPCurve::StitchPatternUnit(10, 2, 1, CPoint(0, 0), CPoint(100, 0), 20.0, 100.0, &unit);
    EXPECT_EQ(Points(unit), (std::vector<CPoint>{{0, 0}, {25, -10}, {50, 0}, {75, 10}, {100, 0}}));
    CPointList base = {{0, 0}, {250, 0}}, out;
    CGPCurve::StitchPattern(10, 2, 1, 100, 20, base, &out);
    EXPECT_EQ(out.GetHead(), CPoint(0, 0));
    EXPECT_EQ(out.GetTail(), CPoint(250, 0));  // the last unit is cut square at the base's end
    CGPCurve::StitchPattern(10, 2, 1, 0, 20, base, &out);
    EXPECT_TRUE(out.IsEmpty());
}

// Scallops bulge away from the edge: inwards on a line inside the piece,
// outwards on one outside it, on every side of the ring.
TEST_F(CurveTest, StitchScallopsBulgeAwayFromTheEdgeOnBothSides) {
    const int side = 200 * U();
    CGBorder* border = Square(side);
    CGStitchGroup& g = RingStitch(border);
    g.m_nLineType = 1;
    g.m_nPatternType = 8;
    g.m_nPatternLength = 10 * U();
    g.m_nPatternHeight = 2 * U();
    for (const int sign : {1, -1}) {
        SCOPED_TRACE(sign > 0 ? "inside" : "outside");
        g.m_nDistanceA = sign * 5 * U();
        border->SetModified(-1);
        CGPolyPartList lines;
        border->GetStitchLines(0, &lines);
        ASSERT_EQ(lines.GetCount(), 2);
        // Away from the edge is a larger inset inside, a smaller one outside;
        // only the points along the straight sides, clear of the corners.
        int nearer = 0, bulging = 0, along = 0;
        for (const CPoint& p : lines.GetTail().m_points) {
            const int x = std::clamp(p.x, 0, side), y = std::clamp(p.y, 0, side);
            const bool inCorner = (std::min(x, side - x) < 15 * U()) && (std::min(y, side - y) < 15 * U());
            if (inCorner) continue;
            ++along;
            const int away = sign * InsetOf(p, side);  // distance from the edge, positive away from it
            if (away < 5 * U() - 2) ++nearer;
            if (away > RoundClamp(6.5 * U())) ++bulging;
            EXPECT_LE(away, 7 * U() + 2) << p.x << "," << p.y;
        }
        EXPECT_GT(along, 4 * 10);
        EXPECT_EQ(nearer, 0) << "no scallop turns towards the edge";
        EXPECT_GT(bulging * 5, along) << "the scallops stand out from their base line";
    }
}

// ---- stored forms ----------------------------------------------------------------------

class CurveStoreTest : public CurveTest {
protected:
    std::vector<BYTE> StoreCurve(CGPCurve* curve) {
        m_piece->NumberCtrlPoints();
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            curve->Store(ar);
        }
        m_piece->ClearCtrlPointNumbers();
        return file.Detach();
    }
    // The single-size body of size 0 as the ints it holds.
    static std::vector<int> SingleSizeInts(CGPPrimitive* p, int mirrored) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            p->StoreSize(0, ar, mirrored);
        }
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        std::vector<int> v(static_cast<std::size_t>(file.GetLength() / 4));
        for (int& x : v) ar >> x;
        return v;
    }
    // Reads a body after its kind code into a new curve of the piece.
    template <class T>
    T* LoadCurve(std::vector<BYTE> bytes, int version) {
        m_style->SetVersion(version);
        CMemFile file(std::move(bytes));
        CArchive ar(&file, CArchive::load);
        int kind = 0;
        ar >> kind;
        auto* curve = new T(m_piece);
        EXPECT_EQ(kind, curve->GetKind());
        curve->Load(ar);
        m_piece->AddPrimitive(curve);
        curve->ResolveRefs();
        m_style->SetVersion(CGStyle::kCurrentVersion);
        return curve;
    }
};

TEST_F(CurveStoreTest, EachKindRoundTrips) {
    CGBorder* border = Square(1000);
    auto* line = new CGSeamLine(m_piece);
    m_piece->AddPrimitive(line);
    line->SetBorder(border, 1);
    border->SetSeamLinePartner(line);
    CGPCtrlPoint* p0 = border->GetCtrlPointByIndex(0);
    p0->m_bGrading = 1;
    p0->m_nFlagB = 3;
    p0->m_pStartTangent = border->GetCtrlPointByIndex(1)->m_pPoint;
    p0->m_pSeam = new CGSeamAllowance(p0, 10, 20, 6, 30, nullptr);
    int values[20];
    for (int i = 0; i < 20; ++i) values[i] = i;
    p0->m_pStitch = new CGSeamParam(p0, values);
    p0->m_pGradeLabel = new CGGradeDataLabel(p0, CPoint(7, -8));
    CGPCtrlPoint* p2 = border->GetCtrlPointByIndex(2);
    p2->m_pSeam = new CGSeamAllowance(p2, 1, 1, 7, 0, p0->m_pSeam);

    auto* loaded = LoadCurve<CGBorder>(StoreCurve(border), CGStyle::kCurrentVersion);
    ASSERT_EQ(loaded->GetCtrlPointCount(), 4);
    const CGPCtrlPoint* q0 = loaded->GetCtrlPointByIndex(0);
    EXPECT_EQ(q0->m_pPoint, p0->m_pPoint);
    EXPECT_EQ(q0->m_pStartTangent, p0->m_pStartTangent);
    EXPECT_EQ(q0->m_bGrading, 1);
    EXPECT_EQ(q0->m_nFlagB, 3);
    EXPECT_EQ(q0->m_pSeam->m_nWidthAfter, 20);
    EXPECT_EQ(q0->m_pSeam->m_nExtension, 30);
    EXPECT_EQ(q0->m_pSeam->m_pLink, nullptr);
    EXPECT_EQ(q0->m_pStitch->m_forward, p0->m_pStitch->m_forward);
    EXPECT_EQ(q0->m_pGradeLabel->GetOffset(), CPoint(7, -8));
    EXPECT_EQ(loaded->GetSeamLinePartner(), line);
    // The stored link names the record of the original curve.
    EXPECT_EQ(loaded->GetCtrlPointByIndex(2)->m_pSeam->m_pLink, p0->m_pSeam);

    auto* loadedLine = LoadCurve<CGSeamLine>(StoreCurve(line), CGStyle::kCurrentVersion);
    EXPECT_EQ(loadedLine->GetBorder(), border);
    EXPECT_EQ(loadedLine->GetFlag(), 1);

    auto* inner = new CGInnerBorder(m_piece);
    m_piece->AddPrimitive(inner);
    Add(inner, 10, 10, 16);
    auto* loadedInner = LoadCurve<CGInnerBorder>(StoreCurve(inner), CGStyle::kCurrentVersion);
    EXPECT_EQ(loadedInner->GetCtrlPointCount(), 1);
    EXPECT_EQ(loadedInner->GetSeamLinePartner(), nullptr);

    auto* innerLine = new CGInnerSeamLine(m_piece);
    m_piece->AddPrimitive(innerLine);
    innerLine->SetBorder(inner, 0);
    auto* loadedInnerLine = LoadCurve<CGInnerSeamLine>(StoreCurve(innerLine), CGStyle::kCurrentVersion);
    EXPECT_EQ(loadedInnerLine->GetBorder(), inner);
    EXPECT_EQ(loadedInnerLine->GetCtrlPointCount(), 0);
}

namespace {
// Hand-built bodies of older versions.
std::vector<BYTE> Bytes(const std::vector<int>& ints) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        for (int v : ints) ar << v;
    }
    return file.Detach();
}
}  // namespace

TEST_F(CurveStoreTest, OldVersionsReadTheirShorterBodies) {
    AddPiecePoint(m_piece, 0, 0);
    // Version 108: fifteen stitch ints; a negative forward length turns into an
    // enabled backward group. Version 103: no partner index after the points.
    const std::vector<int> v108 = {1, 1,                               // kind, one control point
                                   16, 0, -1, -1, 0, 1, 0,             // type, point, tangents, flags
                                   0,                                  // no seam record
                                   1, 0, 1, 5, 6, 7,                   // stitch: backward enabled, keep, A B C
                                   1, 0, 32, 2, 11, 12, 13, 40, 50, -120,  // forward group
                                   -1};                                // partner
    auto* border = LoadCurve<CGBorder>(Bytes(v108), 108);
    const CGSeamParam* r = border->GetCtrlPointByIndex(0)->m_pStitch;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_backward.m_bEnabled, 1);
    EXPECT_EQ(r->m_backward.m_nLength, 120);
    EXPECT_EQ(r->m_backward.m_nLineType, 32);
    EXPECT_EQ(r->m_backward.m_nPatternType, 2);
    EXPECT_EQ(r->m_backward.m_nPatternLength, 40);
    EXPECT_EQ(r->m_backward.m_nDistanceC, 7);
    EXPECT_EQ(border->GetCtrlPointByIndex(0)->m_pGradeLabel, nullptr);

    // Version 103 with two points: no grade-label flag and no partner index.
    const std::vector<int> v103 = {1, 2, 16, 0, -1, -1, 0, 1, 0, 0, 0, 16, 0, -1, -1, 1, 1, 0, 0, 0, 99};
    m_style->SetVersion(103);
    CMemFile file(Bytes(v103));
    CArchive ar(&file, CArchive::load);
    int kind = 0;
    ar >> kind;
    CGBorder old(m_piece);
    old.Load(ar);
    EXPECT_EQ(old.GetCtrlPointCount(), 2);
    EXPECT_EQ(old.GetCtrlPointByIndex(1)->m_bGrading, 1);
    int next = 0;
    ar >> next;
    EXPECT_EQ(next, 99);  // the body ended where the old layout ends
    m_style->SetVersion(CGStyle::kCurrentVersion);
}

TEST_F(CurveStoreTest, DamagedReferencesResolveToNothing) {
    CGBorder* border = Square(1000);
    CGPCtrlPoint* p = border->GetCtrlPointByIndex(0);
    // A link naming a primitive that is not a curve, and a partner index out of range.
    auto* other = new CGNotch(m_piece, border, nullptr, 0, 1, 0);
    m_piece->AddPrimitive(other);
    p->m_pSeam = new CGSeamAllowance(p, 1, 1, 6, 0, nullptr);
    p->m_pSeam->m_nLinkPieceIndex = 0;
    p->m_pSeam->m_nLinkPrimitiveIndex = m_piece->GetPrimitiveIndex(other);
    p->m_pSeam->m_nLinkPointIndex = 0;
    p->ResolveRefs();
    EXPECT_EQ(p->m_pSeam->m_pLink, nullptr);
    const std::vector<int> body = {1, 0, 5};
    auto* loaded = LoadCurve<CGBorder>(Bytes(body), CGStyle::kCurrentVersion);
    EXPECT_EQ(loaded->GetSeamLinePartner(), nullptr);
    // A control-point count the file cannot hold is refused before anything is made.
    CMemFile file(Bytes({1000000}));
    CArchive ar(&file, CArchive::load);
    CGBorder refused(m_piece);
    EXPECT_THROW(refused.Load(ar), CArchiveException);
    EXPECT_EQ(refused.GetCtrlPointCount(), 0);
}

// ---- roles, output, measuring, records --------------------------------------------


TEST_F(CurveTest, DrawAndPlotFlagsFollowThePairAndThePass) {
    CGBorder* border = Square(1000);
    auto* line = new CGSeamLine(m_piece);
    m_piece->AddPrimitive(line);
    border->SetSeamLinePartner(line);
    line->SetBorder(border, 1);
    EXPECT_EQ(border->GetDrawFlags(), 4 | 16);
    EXPECT_EQ(line->GetDrawFlags(), 2);
    line->SetBorder(border, 0);
    EXPECT_EQ(border->GetDrawFlags(), 2 | 16);
    EXPECT_EQ(line->GetDrawFlags(), 4 | 16);
    auto* inner = new CGInnerBorder(m_piece);
    auto* innerLine = new CGInnerSeamLine(m_piece);
    m_piece->AddPrimitive(inner);
    m_piece->AddPrimitive(innerLine);
    inner->SetSeamLinePartner(innerLine);
    innerLine->SetBorder(inner, 0);
    EXPECT_EQ(inner->GetDrawFlags(), 2);

    CGBorder* plain = Square(500);
    plain->EnsureRebuilt(0);
    g_PlotCutOutline = 1;
    g_PlotPass = 1;
    EXPECT_EQ(plain->GetPlotFlags(), 8);
    g_PlotCutOutline = 0;
    EXPECT_EQ(plain->GetPlotFlags(), 0);
    g_PlotPass = 0;
    EXPECT_EQ(plain->GetPlotFlags(), 0x80 | 0x10);
}

// A seam-line copy read with a flag other than 0 or 1 plots as one holding
// the cut line, and so does its border, in either pass and with either tool.
TEST_F(CurveTest, ASeamCopysStoredFlagBeyondOnePlotsAsSet) {
    CGBorder* border = Square(1000);
    border->SetSeamAllowanceWhole(new CGSeamAllowance(border->GetCtrlPointByIndex(0), 100, 100, 1, 0, nullptr));
    auto* line = new CGSeamLine(m_piece);
    m_piece->AddPrimitive(line);
    m_piece->AddToSize(-1, line);
    for (CPoint p : {CPoint(-100, -100), CPoint(1100, -100), CPoint(1100, 1100), CPoint(-100, 1100)})
        Add(line, p.x, p.y, 16);
    border->SetSeamLinePartner(line);
    // The plot flags of the read border and copy, for every pass and tool.
    auto plotFlags = [&](int flag) {
        line->SetBorder(border, flag);
        // The writer sets the seam side from the built outlines.
        line->EnsureRebuilt(0);
        border->EnsureRebuilt(0);
        CReadResult code;
        std::unique_ptr<CGStyle> read = ReadStyleBytes(WriteStyleBytes(*m_style, 1), &code);
        std::vector<int> out;
        if (!read) {
            ADD_FAILURE() << code.code;
            return out;
        }
        CGPattern* piece = read->GetPatternAt(0);
        // The plot sets each curve's seam side from the built outlines.
        for (int i = 0; i < 2; ++i)
            if (auto* curve = dynamic_cast<CGPCurve*>(piece->GetPrimitiveAt(i))) curve->EnsureRebuilt(0);
        piece->RefreshSeamSides();
        for (int pass : {0, 1})
            for (int knife : {0, 1}) {
                g_PlotPass = pass;
                g_PlotCutOutline = knife;
                for (int i = 0; i < 2; ++i) {
                    auto* curve = dynamic_cast<CGPCurve*>(piece->GetPrimitiveAt(i));
                    out.push_back(curve ? curve->GetPlotFlags() : -1);
                }
            }
        g_PlotPass = 0;
        g_PlotCutOutline = 0;
        return out;
    };
    const std::vector<int> set = plotFlags(1);
    EXPECT_NE(set, plotFlags(0));
    for (int damaged : {2, -1, 0x7FFFFFFF}) EXPECT_EQ(plotFlags(damaged), set) << damaged;
}

TEST_F(CurveTest, DrawingUsesSolidNetAndDottedSeamOutlines) {
    CGBorder* border = Square(1000);
    CGPCtrlPoint* p0 = border->GetCtrlPointByIndex(0);
    border->SetSeamAllowanceWhole(new CGSeamAllowance(p0, 100, 100, 1, 0, nullptr));
    CRecordingDC dc;
    border->DrawWithColor(&dc, CPlacement(), 0, RGB(1, 2, 3), CViewTransform(10.0, CPoint()));
    std::vector<int> styles;
    for (const SDCCall& call : dc.GetCalls())
        if (call.kind == SDCCall::EKind::SelectPen) styles.push_back(call.value);
    EXPECT_NE(std::find(styles.begin(), styles.end(), 0), styles.end());
    EXPECT_NE(std::find(styles.begin(), styles.end(), 2), styles.end());

    CRecordingPlotJob job;
    border->PlotWithColor(&job, CPlacement(), 0, RGB(1, 2, 3), CViewTransform(1.0, CPoint()));
    // The seam outline with the pen (not cutting) and the net line in the inner type.
    ASSERT_FALSE(job.m_polylines.empty());
    for (const auto& poly : job.m_polylines) EXPECT_EQ(poly.front(), poly.back());
}

TEST_F(CurveTest, MeasuringAndGradingAlongTheCurve) {
    // Size 1 is the square of size 0 grown to twice its side.
    auto* border = new CGBorder(m_piece);
    m_piece->AddPrimitive(border);
    m_piece->AddToSize(-1, border);
    std::vector<CGPCtrlPoint*> p;
    for (CPoint c : {CPoint(0, 0), CPoint(1000, 0), CPoint(1000, 1000), CPoint(0, 1000)}) {
        CGPCtrlPoint* cp = Add(border, c.x, c.y, 16);
        cp->m_pPoint->SetPos(1, 2 * c.x, 2 * c.y);
        p.push_back(cp);
    }
    border->SetModified(-1);
    int total = 0;
    EXPECT_EQ(border->MeasureAlongCurve(0, 500, 0, p[0]->m_pPoint, p[2]->m_pPoint, &total), 500);
    EXPECT_EQ(total, 2000);
    EXPECT_EQ(border->MeasureAlongCurve(0, 1000, 400, p[0]->m_pPoint, p[0]->m_pPoint, &total), 1400);
    EXPECT_EQ(total, 4000);
    // A point just off the path is measured from the start of the segment it
    // is located on, to the point itself; off a corner that is the segment
    // leaving the corner (the last segment at the path's end).
    const struct {
        CPoint at;
        int partial;
    } offPath[] = {{{500, 3}, 500}, {{-3, -4}, 5}, {{1005, -5}, 1007}, {{700, -2}, 700}, {{1003, 1004}, 2004}};
    for (const auto& c : offPath) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        EXPECT_EQ(border->MeasureAlongCurve(0, c.at.x, c.at.y, p[0]->m_pPoint, p[2]->m_pPoint, &total), c.partial);
        EXPECT_EQ(total, 2000);
    }
    CGDPPoint* on = AddPiecePoint(m_piece, 300, 0);
    border->GradePointAlongCurve(0, on);
    EXPECT_EQ(on->GetPos(1), CPoint(600, 0));
    EXPECT_EQ(on->GetPos(0), CPoint(300, 0));
    // Graded unevenly (only the second corner moves in size 1), a point keeps
    // its share of the stretch between the control points about it, not of
    // the whole outline: a quarter of the side from (1000, 0) to (1000, 1000)
    // is a quarter of the slant from (2000, 0) to (1000, 1000).
    p[1]->m_pPoint->SetPos(1, 2000, 0);
    p[2]->m_pPoint->SetPos(1, 1000, 1000);
    p[3]->m_pPoint->SetPos(1, 0, 1000);
    border->SetModified(-1);
    for (const auto& [at, expected] : {std::pair{CPoint(300, 0), CPoint(600, 0)}, std::pair{CPoint(1000, 250), CPoint(1750, 250)},
                                       std::pair{CPoint(1000, 1000), CPoint(1000, 1000)}}) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        CGDPPoint* graded = AddPiecePoint(m_piece, at.x, at.y);
        border->GradePointAlongCurve(0, graded);
        EXPECT_EQ(graded->GetPos(1), expected);
        EXPECT_EQ(graded->GetPos(0), at);
    }
}

TEST_F(CurveTest, WholeSeamOnASymmetricPieceLeavesTheFoldFree) {
    CGBorder* border = Square(1000);
    CGPCtrlPoint* a = border->GetCtrlPointByIndex(3);
    CGPCtrlPoint* b = border->GetCtrlPointByIndex(0);
    m_piece->SetSymmetryAxis(a->m_pPoint, b->m_pPoint);
    CGPCtrlPoint* owner = border->GetCtrlPointByIndex(1);
    border->SetSeamAllowanceWhole(new CGSeamAllowance(owner, 10, 12, 3, 0, nullptr));
    ASSERT_NE(a->m_pSeam, nullptr);
    ASSERT_NE(b->m_pSeam, nullptr);
    EXPECT_EQ(a->m_pSeam->m_nWidthBefore, 10);
    EXPECT_EQ(a->m_pSeam->m_nWidthAfter, 0);
    EXPECT_EQ(b->m_pSeam->m_nWidthBefore, 0);
    EXPECT_EQ(b->m_pSeam->m_nWidthAfter, 12);
    EXPECT_EQ(owner->m_pSeam->m_nCornerType, 3);
    // The unfolded outline holds both halves, mirrored about the axis x = 0.
    CPointList unfolded;
    border->GetUnfoldedPolyline(0, &unfolded);
    const CRect extent = PointListExtent(unfolded);
    EXPECT_EQ(extent.left, -1000);
    EXPECT_EQ(extent.right, 1001);
    // Zero widths release every record.
    border->SetSeamAllowanceWhole(new CGSeamAllowance(owner, 0, 0, 1, 0, nullptr));
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) EXPECT_EQ(border->GetNextCtrlPoint(pos)->m_pSeam, nullptr);
}

TEST_F(CurveTest, RemovingAStitchPointUpdatesItsPartners) {
    CGBorder* border = Square(1000);
    int values[20] = {};
    std::vector<CGPCtrlPoint*> p;
    for (int i = 0; i < 3; ++i) {
        p.push_back(border->GetCtrlPointByIndex(i));
        p[i]->m_pStitch = new CGSeamParam(p[i], values);
    }
    p[0]->m_pStitch->m_forward.m_bEnabled = 1;  // length 0: up to the next record
    p[1]->m_pStitch->m_backward.m_bEnabled = 1;
    p[1]->m_pStitch->m_forward.m_bEnabled = 1;
    border->RemoveCtrlPoint(p[0]);
    ASSERT_NE(p[1]->m_pStitch, nullptr);
    EXPECT_EQ(p[1]->m_pStitch->m_backward.m_bEnabled, 0);
    p[1]->m_pStitch->m_forward.m_bEnabled = 0;
    p[1]->m_pStitch->m_forward.m_nLength = 0;
    p[1]->m_pStitch->m_forward.m_bEnabled = 1;
    // The next stitch point has no forward line: its record goes.
    border->RemoveCtrlPoint(p[1]);
    EXPECT_EQ(p[2]->m_pStitch, nullptr);
}

TEST_F(CurveTest, PicksHitTestsAndTurningCounterClockwise) {
    CGBorder* border = Square(1000);
    CGDPPrimitive* element = nullptr;
    double d = 0.0;
    EXPECT_FALSE(border->HitTestPoint(0, 1000, 50, 50.0, &element, &d));
    EXPECT_TRUE(border->PickCtrlPoint(0, 1000, 50, 50.0, &element, &d));
    EXPECT_EQ(element, border->GetCtrlPointByIndex(1)->m_pPoint);
    CPoint hit;
    EXPECT_TRUE(border->HitTest(0, 0, 500, 1.0, &hit, &d));  // on the closing side
    g_ShowGradePoints = g_ShowNonGradePoints = 0;
    CGPCtrlPoint* point = nullptr;
    EXPECT_FALSE(border->PickCtrlPointByGrading(0, 1000, 50, 50.0, &point, &d, 1, 1));
    EXPECT_TRUE(border->PickCtrlPoint(0, 1000, 50, 50.0, &element, &d));  // corners always show

    auto* clockwise = new CGBorder(m_piece);
    m_piece->AddPrimitive(clockwise);
    std::vector<CGPCtrlPoint*> p;
    for (CPoint c : {CPoint(0, 0), CPoint(0, 1000), CPoint(1000, 1000), CPoint(1000, 0)})
        p.push_back(Add(clockwise, c.x, c.y, 16));
    p[1]->m_pStartTangent = p[2]->m_pPoint;
    clockwise->MakeCounterClockwise();
    std::vector<CGPCtrlPoint*> order;
    for (POSITION pos = clockwise->GetFirstCtrlPointPosition(); pos;) order.push_back(clockwise->GetNextCtrlPoint(pos));
    EXPECT_EQ(order, (std::vector<CGPCtrlPoint*>{p[0], p[3], p[2], p[1]}));
    EXPECT_EQ(p[1]->m_pEndTangent, p[2]->m_pPoint);
    EXPECT_EQ(p[1]->m_pStartTangent, nullptr);
}

TEST_F(CurveTest, AppendedSizeStartsAsACopyMarkedChanged) {
    CGBorder* border = Square(1000);
    border->EnsureRebuilt(1);
    border->InsertSize(2);
    EXPECT_TRUE(border->IsBoundsStale(2));
    CPointList poly;
    border->GetPolyline(2, &poly);
    EXPECT_EQ(poly.GetCount(), 0);  // the points have no third size: nothing to build
}

TEST_F(CurveTest, StitchLineBetweenTwoPointsTapers) {
    CGBorder* border = Square(200 * U());
    CGPCtrlPoint* a = border->GetCtrlPointByIndex(0);
    CGPCtrlPoint* b = border->GetCtrlPointByIndex(1);
    int values[20] = {};
    a->m_pStitch = new CGSeamParam(a, values);
    b->m_pStitch = new CGSeamParam(b, values);
    CGStitchGroup& f = a->m_pStitch->m_forward;
    f.m_bEnabled = 1;
    f.m_nLineType = 1;
    f.m_nDistanceA = 5 * U();
    f.m_bKeepEnds = 1;
    CGStitchGroup& back = b->m_pStitch->m_backward;
    back.m_bEnabled = 1;
    back.m_nLineType = 1;
    back.m_nDistanceA = 10 * U();
    border->SetModified(-1);
    CGPolyPartList lines;
    border->GetStitchLines(0, &lines);
    ASSERT_EQ(lines.GetCount(), 1);
    const CGPolyPart& line = lines.GetHead();
    EXPECT_EQ(line.m_pElement1, a);
    EXPECT_EQ(line.m_pElement2, b);
    EXPECT_EQ(line.m_points.GetHead().y, 5 * U());
    EXPECT_EQ(line.m_points.GetTail().y, 10 * U());
    // Without the second point's backward group no line is drawn between them.
    back.m_bEnabled = 0;
    border->SetModified(-1);
    border->GetStitchLines(0, &lines);
    EXPECT_EQ(lines.GetCount(), 0);
}

TEST_F(CurveTest, SeamValueTextsShowTheWidthsOfEachStretch) {
    CGBorder* border = SquareWithSeamStretch();
    g_LengthUnit = 3;  // mm
    CRecordingPlotJob job;
    border->PlotWithColor(&job, CPlacement(), 0, RGB(1, 2, 3), CViewTransform(1.0, CPoint()));
    std::vector<std::string> texts;
    for (const std::string& call : job.m_calls)
        if (call.rfind("TextOut", 0) == 0) texts.push_back(call);
    // One stretch from 10 to 15 mm; the way back from 0 to 0 has no text.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(" ~ "), std::string::npos);
    EXPECT_NE(texts[0].find("15"), std::string::npos);
}

// The drawn texts are laid out once for a view and reused by repaints: a
// changed unit, a changed width or a changed view must still show at once.
TEST_F(CurveTest, DrawnSeamValueTextsFollowSettingsWidthsAndView) {
    CGBorder* border = SquareWithSeamStretch();
    CGPCtrlPoint* p2 = border->GetCtrlPointByIndex(2);
    g_ShowSeamAmount = 1;
    g_LengthUnit = 3;  // mm
    auto drawn = [&](double scale) {
        CRecordingDC dc;
        border->DrawWithColor(&dc, CPlacement(), 0, RGB(1, 2, 3), CViewTransform(scale, CPoint()));
        std::vector<std::pair<std::string, CPoint>> texts;
        for (const SDCCall& call : dc.GetCalls())
            if (call.kind == SDCCall::EKind::TextOut) texts.emplace_back(call.text, call.points.at(0));
        return texts;
    };
    const auto first = drawn(1.0);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(drawn(1.0), first);  // a repaint draws the same
    g_LengthUnit = 2;               // cm
    const auto inCm = drawn(1.0);
    ASSERT_EQ(inCm.size(), 1u);
    EXPECT_NE(inCm[0].first, first[0].first);
    EXPECT_NE(inCm[0].first.find("1.5"), std::string::npos);
    p2->m_pSeam->m_nWidthBefore = 20 * U();
    border->SetModified(-1);
    const auto wider = drawn(1.0);
    ASSERT_EQ(wider.size(), 1u);
    EXPECT_NE(wider[0].first.find("2"), std::string::npos);
    EXPECT_NE(wider[0].first, inCm[0].first);
    // Another scale moves the text on the screen.
    const auto zoomed = drawn(2.0);
    ASSERT_EQ(zoomed.size(), 1u);
    EXPECT_NE(zoomed[0].second, wider[0].second);
}

// The drawn texts are kept per size from a curve's first draw on; a copied
// piece starts without them. Sizes added or removed before or after that
// first draw must each still draw their own texts.
TEST_F(CurveTest, DrawnSeamValueTextsFollowSizesAddedAndRemoved) {
    CGBorder* border = SquareWithSeamStretch();
    auto* copy = new CGPattern(m_style.get(), CGPattern::CopyTarget{});
    m_piece->NumberCtrlPoints();
    copy->CopyFrom(m_piece);
    m_piece->ClearCtrlPointNumbers();
    for (POSITION pos = copy->GetFirstPrimitivePosition(); pos;) copy->GetNextPrimitive(pos)->ResolveRefs();
    m_style->AddPattern(copy);
    POSITION first = copy->GetFirstPrimitivePosition();
    auto* copied = dynamic_cast<CGBorder*>(copy->GetNextPrimitive(first));
    ASSERT_NE(copied, nullptr);
    g_ShowSeamAmount = 1;
    g_LengthUnit = 3;  // mm
    auto drawn = [&](CGBorder* curve, int size) {
        CRecordingDC dc;
        curve->DrawWithColor(&dc, CPlacement(), size, RGB(1, 2, 3), CViewTransform(1.0, CPoint()));
        std::vector<std::pair<std::string, CPoint>> texts;
        for (const SDCCall& call : dc.GetCalls())
            if (call.kind == SDCCall::EKind::TextOut) texts.emplace_back(call.text, call.points.at(0));
        return texts;
    };
    const auto expected = drawn(border, 0);
    ASSERT_EQ(expected.size(), 1u);
    auto expectEverySize = [&](int sizes) {
        for (int s = 0; s < sizes; ++s)
            for (CGBorder* curve : {border, copied}) {
                SCOPED_TRACE(testing::Message() << "size " << s << (curve == border ? " original" : " copy"));
                EXPECT_EQ(drawn(curve, s), expected);
            }
    };
    m_style->InsertSize(2, "C", RGB(0, 0, 0), 1, "", 0);  // the copy has not drawn yet
    expectEverySize(3);
    m_style->InsertSize(0, "D", RGB(0, 0, 0), 1, "", 0);  // both have drawn
    expectEverySize(4);
    m_style->RemoveSize(1);
    m_style->RemoveSize(0);
    expectEverySize(2);
}

TEST_F(CurveTest, GradeLabelLaysOutItsArrowsAndSteps) {
    CGBorder* border = Square(1000);
    CGPCtrlPoint* p = border->GetCtrlPointByIndex(1);
    p->m_pPoint->SetPos(1, 1000 + 2 * U(), 0);  // grows 2 mm along x, not at all along y
    p->m_pGradeLabel = new CGGradeDataLabel(p, CPoint(50, 50));
    CGGradeDataLabel& label = *p->m_pGradeLabel;
    EXPECT_TRUE(label.GetRect(CPlacement()).IsRectEmpty());  // not laid out yet
    g_LengthUnit = 3;
    CRecordingPlotJob job;
    label.Plot(&job, CPlacement(), RGB(9, 9, 9), CViewTransform(1.0, CPoint()));
    ASSERT_EQ(label.m_xTexts.size(), 1u);
    EXPECT_EQ(label.m_xTexts[0], "2");
    EXPECT_EQ(label.m_ptAnchor, CPoint(1050, 50));
    // The x arrow points towards the growing sizes, 16 mm long on plots.
    EXPECT_EQ(label.m_xArrow[1], CPoint(1050 + 16 * U(), 50));
    EXPECT_FALSE(label.GetRect(CPlacement()).IsRectEmpty());
    double d = 0.0;
    EXPECT_TRUE(label.HitTest(1050 + 5 * U(), 52, 5.0, &d));
    EXPECT_EQ(d, 2.0);
    // On screen only in the base size and while labels are shown.
    g_ShowGradeNotes = 1;
    CRecordingDC dc;
    p->Draw(&dc, 1, CPlacement(), RGB(9, 9, 9), CViewTransform(1.0, CPoint()));
    const std::size_t markOnly = dc.GetCalls().size();
    dc.Clear();
    p->Draw(&dc, 0, CPlacement(), RGB(9, 9, 9), CViewTransform(1.0, CPoint()));
    EXPECT_GT(dc.GetCalls().size(), markOnly);
}

TEST_F(CurveStoreTest, SingleSizeBodies) {
    CGBorder* border = Square(1000);
    auto* line = new CGSeamLine(m_piece);
    m_piece->AddPrimitive(line);
    const auto ints = [](CGPPrimitive* p, int mirrored) { return SingleSizeInts(p, mirrored); };
    // Kind, no fold, no second outline, the outline once, no stitch lines.
    EXPECT_EQ(ints(border, 0), (std::vector<int>{1, 0, 0, 4, 0, 0, 1000, 0, 1000, 1000, 0, 1000, 0}));
    EXPECT_TRUE(ints(border, 1).empty());
    EXPECT_EQ(ints(line, 0), (std::vector<int>{1}));
}

// A symmetric piece writes its border once, unfolded, with the two ends of the
// fold line where the axis crosses its first outline (the cut line once the
// seam sides are known); the mirrored pass writes nothing for the border, and
// a border the axis does not cross has no fold.
TEST_F(CurveStoreTest, SymmetricBorderWritesItsFoldLine) {
    const auto ints = [](CGPPrimitive* p, int mirrored) { return SingleSizeInts(p, mirrored); };
    CGBorder* border = Square(1000);
    m_piece->SetSymmetryAxis(border->GetCtrlPointByIndex(3)->m_pPoint, border->GetCtrlPointByIndex(0)->m_pPoint);
    // Kind, fold, its ends, no second outline, the unfolded outline, no stitch lines.
    EXPECT_EQ(ints(border, 0), (std::vector<int>{1, 1, 0, 0, 0, 1000, 0, 6, 0, 0, 1000, 0, 1000, 1000, 0, 1000,
                                                 -1000, 1000, -1000, 0, 0}));
    EXPECT_TRUE(ints(border, 1).empty());

    border->SetSeamAllowanceWhole(new CGSeamAllowance(border->GetCtrlPointByIndex(1), 100, 100, 1, 0, nullptr));
    border->SetSeamSideFlags();
    EXPECT_EQ(ints(border, 0), (std::vector<int>{1, 1, 0, -100, 0, 1100, 1, 6, 0, -100, 1100, -100, 1100, 1100, 0,
                                                 1100, -1100, 1100, -1100, -100, 6, 0, 0, 1000, 0, 1000, 1000, 0,
                                                 1000, -1000, 1000, -1000, 0, 0}));

    SetUp();
    auto* apart = new CGBorder(m_piece);
    m_piece->AddPrimitive(apart);
    m_piece->AddToSize(-1, apart);
    for (CPoint p : {CPoint(10, 0), CPoint(1000, 0), CPoint(1000, 1000), CPoint(10, 1000)}) Add(apart, p.x, p.y, 16);
    apart->SetModified(-1);
    m_piece->SetSymmetryAxis(AddPiecePoint(m_piece, 0, 1000), AddPiecePoint(m_piece, 0, 0));
    EXPECT_EQ(ints(apart, 0), (std::vector<int>{1, 0, 0, 4, 10, 0, 1000, 0, 1000, 1000, 10, 1000, 0}));
}

TEST(SeamOutlineCleanUpTest, SpikesNecksAndSlivers) {
    const CSeamOutline builder(kU, nullptr);
    // A 1-degree tip whose shorter arm ends within 1 mm of the longer arm goes;
    // with a gap of 2 mm it stays.
    for (const auto& [shortArm, removed] : {std::pair{500.0, true}, std::pair{1146.0, false}}) {
        SCOPED_TRACE(shortArm);
        const CPoint P(0, 0), V(1500, 1500);
        const double back = std::atan2(-1500.0, -1500.0) + 3.14159265358979 / 180.0;
        const CPoint N(V.x + RoundClamp(shortArm * std::cos(back)), V.y + RoundClamp(shortArm * std::sin(back)));
        CPointList ring = {P, V, N, CPoint(3000, 0)};
        builder.RemoveOutlineSpikes(ring);
        EXPECT_EQ(ring.GetCount(), removed ? 3 : 4);
    }
    // Two rings joined at a crossing: the smaller loop is cut away.
    CPointList figure = {{0, 0}, {1000, 0}, {1000, 1000}, {1500, 1500}, {1600, 1400}, {900, 1100}, {0, 1000}};
    CSeamOutline::RemoveOutlineLoops(figure);
    EXPECT_EQ(Points(figure),
              (std::vector<CPoint>{{0, 0}, {1000, 0}, {1000, 1000}, {1250, 1250}, {900, 1100}, {0, 1000}}));
    // Slivers: nothing changes when X is not on the ring or the ring is too small.
    CPointList small = {{0, 0}, {10, 0}, {0, 10}};
    builder.SmoothOutlineAt(small, CPoint(0, 0), 80);
    EXPECT_EQ(small.GetCount(), 3);
    CPointList square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    builder.SmoothOutlineAt(square, CPoint(5, 5), 80);
    EXPECT_EQ(square.GetCount(), 4);
}

namespace {
// The tip removal as first built, a root taken at every vertex: the reference
// the outline's clean-up is held to.
int AddSatPlain(int c, int d) {
    const long long sum = static_cast<long long>(c) + d;
    return static_cast<int>(std::clamp<long long>(sum, -2147483647LL, 2147483646LL));
}

void RemoveSpikesPlain(std::vector<CPoint>& r, int unitsPerMM) {
    if (r.size() < 4) return;
    // Below 3 degrees and a gap under 1 mm, a tip is a leftover of the offsets,
    // not a shape the pattern maker drew.
    const double cos3 = std::cos(0.05235987755983333);
    const double m2 = static_cast<double>(unitsPerMM) * unitsPerMM;
    std::size_t i = 0;
    while (i < r.size() && r.size() > 3) {
        const std::size_t n = r.size();
        const std::size_t ip = (i + n - 1) % n, in = (i + 1) % n;
        const CPoint P = r[ip], V = r[i], N = r[in];
        const double a = ExactDistance(P, V), b = ExactDistance(N, V);
        if (RoundClamp(a) == 0 || RoundClamp(b) == 0) {
            ++i;
            continue;
        }
        const double pn = ExactDistance(P, N);
        const double cosV = (a * a + b * b - pn * pn) / (2.0 * a * b);
        const double k2 = std::min(a * a, b * b);
        const double h = 2.0 * k2 * (1.0 - cosV);
        if (!(cosV > cos3 && h < m2)) {
            ++i;
            continue;
        }
        auto eraseAt = [&](std::size_t at) {
            r.erase(r.begin() + static_cast<std::ptrdiff_t>(at));
            if (at < i) --i;
        };
        auto indexOfP = [&]() { return (i + r.size() - 1) % r.size(); };
        if (b < a) {
            const CPoint W(AddSatPlain(V.x, RoundClamp((static_cast<double>(P.x) - V.x) * b / a)),
                           AddSatPlain(V.y, RoundClamp((static_cast<double>(P.y) - V.y) * b / a)));
            eraseAt(in);
            if (W == P) {
                const std::size_t pIndex = indexOfP();
                r.erase(r.begin() + static_cast<std::ptrdiff_t>(i));
                i = pIndex < i ? pIndex : pIndex - 1;
            } else {
                r[i] = W;
            }
        } else {
            const bool wasFirst = i == 0;
            const bool dropN = N == P;
            r.erase(r.begin() + static_cast<std::ptrdiff_t>(i));
            if (dropN && r.size() > 0) {
                const std::size_t nIndex = i % r.size();
                r.erase(r.begin() + static_cast<std::ptrdiff_t>(nIndex));
                if (nIndex < i) --i;
            }
            if (r.empty()) break;
            if (wasFirst) {
                std::rotate(r.begin(), r.end() - 1, r.end());
                i = 0;
            } else {
                i = i - 1;
            }
        }
    }
}
}  // namespace

// The clean-up passes over vertices whose arms do not close to an acute angle
// without taking a root; every ring must come out point for point as the plain
// loop leaves it: rings of tips at 0-5 degrees with arms of half a unit to the
// int range, arms doubling back on themselves, right angles (a dot product of
// exactly 0), repeated points and smooth outlines.
TEST(SeamOutlineCleanUpTest, TipRemovalEqualsThePlainLoopPointForPoint) {
    const CSeamOutline builder(kU, nullptr);
    std::mt19937 rng(2718);
    auto rnd = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    int changed = 0;
    for (int round = 0; round < 400; ++round) {
        const int kind = round % 5;
        const int scale = kind == 4 ? 1000000000 : kind == 3 ? 3 : 20000;
        std::vector<CPoint> ring;
        CPoint at(rnd(-scale / 2, scale / 2), rnd(-scale / 2, scale / 2));
        const int n = rnd(4, 40);
        for (int k = 0; k < n; ++k) {
            ring.push_back(at);
            const int step = rnd(0, 5);
            if (step == 0 && !ring.empty()) {
                // A tip: out and back at a small angle, arms of their own lengths.
                const double dir = rnd(0, 6283) / 1000.0, turn = rnd(0, 90) / 1000.0 * (rnd(0, 1) ? 1 : -1);
                const double out = rnd(1, std::max(2, scale / 20)), back = rnd(1, std::max(2, scale / 20));
                const CPoint tip(AddSatPlain(at.x, RoundClamp(out * std::cos(dir))),
                                 AddSatPlain(at.y, RoundClamp(out * std::sin(dir))));
                ring.push_back(tip);
                at = CPoint(AddSatPlain(tip.x, RoundClamp(back * std::cos(dir + 3.14159265358979 + turn))),
                            AddSatPlain(tip.y, RoundClamp(back * std::sin(dir + 3.14159265358979 + turn))));
            } else if (step == 1) {
                at = CPoint(AddSatPlain(at.x, rnd(-1, 1) * rnd(0, scale / 10 + 1)), at.y);  // axis steps: right angles
            } else if (step == 2) {
                // stays: a repeated point
            } else {
                at = CPoint(AddSatPlain(at.x, rnd(-scale / 10 - 1, scale / 10 + 1)),
                            AddSatPlain(at.y, rnd(-scale / 10 - 1, scale / 10 + 1)));
            }
        }
        CPointList list;
        for (const CPoint& p : ring) list.AddTail(p);
        std::vector<CPoint> plain = ring;
        RemoveSpikesPlain(plain, kU);
        builder.RemoveOutlineSpikes(list);
        std::vector<CPoint> fast;
        for (const CPoint& p : list) fast.push_back(p);
        ASSERT_EQ(fast, plain) << "round " << round;
        if (plain != ring) ++changed;
    }
    // The rings must have tips the clean-up takes off, or the comparison says little.
    EXPECT_GT(changed, 40);
}

TEST_F(CurveTest, DartsOnTheBorderAreFoldedInAndMarkItChanged) {
    CGBorder* border = Square(10000);
    // A V dart 4 mm wide and 30 mm deep on the first side, folded towards its
    // first leg: the edge beyond that leg, out to where the mirrored centre
    // line meets it, comes back mirrored as a cap 0.26 mm high.
    CGDPPoint* p1 = AddPiecePoint(m_piece, 4800, 0);
    CGDPPoint* apex = AddPiecePoint(m_piece, 5000, 3000);
    auto* line = new CGDPLine(m_piece, 0, 1);
    CGDCtrlPointList nodes;
    nodes.AddTail(Node(p1, NODE_CORNER));
    nodes.AddTail(Node(apex, NODE_CORNER));
    line->SetNodes(nodes);
    m_piece->AddCtrlPoint(line);
    auto* dart = new CGVDart(m_piece);
    dart->SetParams(CVDartParams{border, p1, AddPiecePoint(m_piece, 5200, 0), apex, line, 1500});
    m_piece->AddPrimitive(dart);
    m_piece->AddToSize(-1, dart);
    CPointList poly;
    border->GetPolyline(0, &poly);
    EXPECT_EQ(Points(poly), (std::vector<CPoint>{{0, 0}, {4800, 0}, {4999, -26}, {5200, 0}, {10000, 0}, {10000, 10000},
                                                 {0, 10000}}));
    // The typed points are the outline before the dart is worked in.
    CKindPointList typed;
    border->GetTypedPoints(0, &typed);
    EXPECT_EQ(typed.GetCount(), 4);
    border->EnsureRebuilt(1);
    m_piece->UpdatePrimitiveInSize(1, dart, 0);
    EXPECT_TRUE(border->IsBoundsStale(1));
    EXPECT_FALSE(border->IsBoundsStale(0));
}

TEST_F(CurveTest, ListCopyCloneAndScale) {
    CGBorder* border = Square(1000);
    CGPCtrlPoint* keep = border->GetCtrlPointByIndex(1);
    keep->m_pSeam = new CGSeamAllowance(keep, 7, -7, 5, 3, nullptr);
    // Shared points stay with their records; the others are removed.
    CCtrlPointList shared = {border->GetCtrlPointByIndex(0), keep, border->GetCtrlPointByIndex(2)};
    border->SetCtrlPoints(shared, 0);
    EXPECT_EQ(border->GetCtrlPointCount(), 3);
    ASSERT_NE(keep->m_pSeam, nullptr);
    border->Scale(0.5);
    EXPECT_EQ(keep->m_pSeam->m_nWidthBefore, 4);  // halves away from zero
    EXPECT_EQ(keep->m_pSeam->m_nWidthAfter, -4);
    EXPECT_EQ(keep->m_pSeam->m_nCornerType, 5);

    auto* line = new CGSeamLine(m_piece);
    m_piece->AddPrimitive(line);
    line->SetBorder(border, 1);
    border->SetSeamLinePartner(line);
    auto* lineClone = dynamic_cast<CGSeamLine*>(line->Clone(nullptr, nullptr, 0));
    ASSERT_NE(lineClone, nullptr);
    EXPECT_EQ(lineClone->GetBorder(), border);
    EXPECT_EQ(lineClone->GetFlag(), 1);
    auto* borderClone = dynamic_cast<CGBorder*>(border->Clone(nullptr, nullptr, 0));
    ASSERT_NE(borderClone, nullptr);
    EXPECT_EQ(borderClone->GetSeamLinePartner(), nullptr);
    EXPECT_EQ(borderClone->GetCtrlPointByIndex(1)->m_pPoint, keep->m_pPoint);  // flag 0: same design points
    EXPECT_EQ(borderClone->GetCtrlPointByIndex(1)->m_pSeam->m_nWidthBefore, 4);

    CGBorder copy(m_piece);
    Add(&copy, 5, 5, 16);
    copy.CopyFrom(border);
    EXPECT_EQ(copy.GetCtrlPointCount(), 4);
}

TEST_F(CurveTest, PickingAStretchOfTheOutline) {
    CGBorder* border = Square(1000);
    CGPCtrlPoint *start = nullptr, *atEnd = nullptr, *end = nullptr;
    CPoint hit;
    double d = 0.0;
    ASSERT_TRUE(border->PickSegmentEx(0, 5.0, 500, 3, &hit, &d, &start, &atEnd, &end));
    EXPECT_EQ(start, border->GetCtrlPointByIndex(0));
    EXPECT_EQ(end, border->GetCtrlPointByIndex(1));
    EXPECT_EQ(atEnd, nullptr);
    EXPECT_EQ(hit, CPoint(500, 0));
    // A hit on a control point belongs to the stretch that ends there.
    ASSERT_TRUE(border->PickSegmentEx(0, 5.0, 1000, 0, &hit, &d, &start, &atEnd, &end));
    EXPECT_EQ(atEnd, border->GetCtrlPointByIndex(1));
    EXPECT_FALSE(border->PickSegmentEx(0, 5.0, 500, 500, &hit, &d, &start, &atEnd, &end));
    int type = 0;
    EXPECT_FALSE(border->GetSingleSegmentType(&type));
    // Straight points make the whole ring one segment; the stretch is still found.
    CGBorder* ring = Square(1000, 1);
    ASSERT_TRUE(ring->PickSegmentEx(0, 5.0, 1003, 500, &hit, &d, &start, &atEnd, &end));
    EXPECT_EQ(start, ring->GetCtrlPointByIndex(1));
    EXPECT_EQ(end, ring->GetCtrlPointByIndex(2));
    EXPECT_EQ(hit, CPoint(1000, 500));
    EXPECT_FALSE(ring->PickSegmentEx(0, 5.0, 500, 500, &hit, &d, &start, &atEnd, &end));
}

TEST_F(CurveTest, LinkedCurvesOfTwoPiecesMarkEachOtherOnce) {
    CGBorder* a = Square(1000);
    auto* other = new CGPattern(m_style.get());
    m_style->AddPattern(other);
    auto* b = new CGBorder(other);
    other->AddPrimitive(b);
    for (CPoint p : {CPoint(0, 0), CPoint(500, 0), CPoint(500, 500)}) {
        auto* c = new CGPCtrlPoint(b);
        c->m_nType = 16;
        c->m_pPoint = AddPiecePoint(other, p.x, p.y);
        b->AddCtrlPointTail(c, 0);
    }
    CGPCtrlPoint* pa = a->GetCtrlPointByIndex(0);
    CGPCtrlPoint* pb = b->GetCtrlPointByIndex(0);
    pa->m_pSeam = new CGSeamAllowance(pa, 10, 10, 4, 0, nullptr);
    pb->m_pSeam = new CGSeamAllowance(pb, 10, 10, 6, 0, pa->m_pSeam);
    pa->m_pSeam->m_pLink = pb->m_pSeam;
    a->EnsureRebuilt(0);
    b->EnsureRebuilt(0);
    a->SetModified(0);  // would never end if the early return were missing
    EXPECT_TRUE(b->IsBoundsStale(0));
    EXPECT_TRUE(a->IsBoundsStale(0));

    // Within a piece-local scope (an import's) the mark stays in its piece;
    // once the scope ends the linked curve is marked along again.
    a->EnsureRebuilt(0);
    b->EnsureRebuilt(0);
    ASSERT_FALSE(b->IsBoundsStale(0));
    {
        const CPieceLocalCurveMarks local;
        a->SetModified(0);
    }
    EXPECT_TRUE(a->IsBoundsStale(0));
    EXPECT_FALSE(b->IsBoundsStale(0));
    a->EnsureRebuilt(0);
    a->SetModified(0);
    EXPECT_TRUE(b->IsBoundsStale(0));
}

// A record of a cut corner that a file links to a square corner keeps its
// own extension: the cut line uses it and a save writes it back.
TEST_F(CurveTest, ALinkedCutCornerKeepsItsExtensionThroughRebuildAndSave) {
    CGBorder* a = Square(1000);
    auto* other = new CGPattern(m_style.get());
    m_style->AddPattern(other);
    CGBorder* b = BorderIn(other, {CPoint(0, 0), CPoint(5000, 0), CPoint(5000, 3000), CPoint(0, 3000)});
    CGPCtrlPoint* pa = a->GetCtrlPointByIndex(0);
    CGPCtrlPoint* pb = b->GetCtrlPointByIndex(1);
    pa->m_pSeam = new CGSeamAllowance(pa, 100, 100, SEAM_CORNER_SQUARE_AT_END, 0, nullptr);
    // Read b's record and seam outline back from the file.
    auto readBack = [&](const std::vector<BYTE>& bytes, int* extension, std::vector<CPoint>* seam) {
        CReadResult code;
        std::unique_ptr<CGStyle> read = ReadStyleBytes(bytes, &code);
        ASSERT_TRUE(read) << code.code;
        auto* curve = dynamic_cast<CGPCurve*>(read->GetPatternAt(1)->GetPrimitiveAt(0));
        ASSERT_TRUE(curve);
        CPointList outline;
        curve->GetSeamPolyline(0, &outline);
        *seam = Points(outline);
        *extension = curve->GetCtrlPointByIndex(1)->m_pSeam->m_nExtension;
        // Saved again after the rebuild, the record keeps its extension.
        CReadResult again;
        std::unique_ptr<CGStyle> reread = ReadStyleBytes(WriteStyleBytes(*read, 1), &again);
        ASSERT_TRUE(reread) << again.code;
        *extension = std::min(*extension, dynamic_cast<CGPCurve*>(reread->GetPatternAt(1)->GetPrimitiveAt(0))
                                              ->GetCtrlPointByIndex(1)->m_pSeam->m_nExtension);
    };
    for (const int corner : {SEAM_CORNER_BISECTOR_CUT, SEAM_CORNER_REFLECTED_CUT}) {
        SCOPED_TRACE(corner);
        delete pb->m_pSeam;
        pb->m_pSeam = new CGSeamAllowance(pb, 300, 300, corner, 500, nullptr);
        b->SetModified(-1);
        int plainExtension = 0, linkedExtension = 0;
        std::vector<CPoint> plainSeam, linkedSeam;
        readBack(WriteStyleBytes(*m_style, 1), &plainExtension, &plainSeam);
        pb->m_pSeam->m_pLink = pa->m_pSeam;
        b->SetModified(-1);
        readBack(WriteStyleBytes(*m_style, 1), &linkedExtension, &linkedSeam);
        EXPECT_EQ(plainExtension, 500);
        EXPECT_EQ(linkedExtension, 500);
        EXPECT_EQ(linkedSeam, plainSeam);
        b->EnsureRebuilt(0);
        EXPECT_EQ(pb->m_pSeam->m_nExtension, 500);
    }
}

TEST_F(CurveTest, CurvedRunsPassThroughTheirPoints) {
    const CPoint at[] = {{0, 0}, {1000, 200}, {2000, 0}, {2000, 1500}, {0, 1500}};
    auto build = [&](std::vector<int> types) {
        auto* curve = new CGBorder(m_piece);
        m_piece->AddPrimitive(curve);
        for (std::size_t i = 0; i < types.size(); ++i) Add(curve, at[i].x, at[i].y, types[i]);
        curve->SetModified(-1);
        CPointList poly;
        curve->GetPolyline(0, &poly);
        return Points(poly);
    };
    for (const auto& types : {std::vector<int>{16, 2, 16, 16, 16}, std::vector<int>{2, 2, 2, 2, 2}}) {
        const std::vector<CPoint> poly = build(types);
        EXPECT_GT(poly.size(), 5u);
        for (const CPoint& p : at) EXPECT_NE(std::find(poly.begin(), poly.end(), p), poly.end());
        EXPECT_NE(poly.front(), poly.back());  // closed without repeating the first point
    }
    // Free (natural) ends shape the run differently from parabolic ones.
    EXPECT_NE(build({16, 2, 2, 16, 16}), build({16, 4, 2, 16, 16}));
}

// The polyline built alone for a stale size is the one the full build
// gives, and it leaves the size stale and uncached (the seams not built);
// a built size answers from its cache.
TEST_F(CurveTest, ADraftedPolylineIsTheBuiltOneWithoutBuildingTheSize) {
    const CPoint at[] = {{0, 0}, {1000, 200}, {2000, 0}, {2000, 1500}, {0, 1500}};
    for (const auto& types : {std::vector<int>{16, 16, 16, 16, 16}, std::vector<int>{16, 2, 16, 16, 16},
                              std::vector<int>{2, 2, 2, 2, 2}}) {
        auto* curve = new CGBorder(m_piece);
        m_piece->AddPrimitive(curve);
        m_piece->AddToSize(-1, curve);
        for (std::size_t i = 0; i < types.size(); ++i) Add(curve, at[i].x, at[i].y, types[i]);
        CGPCtrlPoint* p0 = curve->GetCtrlPointByIndex(0);
        p0->m_pSeam = new CGSeamAllowance(p0, 10 * U(), 10 * U(), 1, 0, nullptr);
        curve->SetModified(-1);
        CPointList drafted;
        curve->GetDraftedPolyline(0, &drafted);
        EXPECT_TRUE(curve->IsBoundsStale(0)) << "nothing was built";
        CPointList built;
        curve->GetPolyline(0, &built);
        EXPECT_FALSE(curve->IsBoundsStale(0));
        EXPECT_EQ(Points(drafted), Points(built));
        CPointList cached;
        curve->GetDraftedPolyline(0, &cached);
        EXPECT_EQ(Points(cached), Points(built));
    }
}

TEST(SeamOutlineCleanUpTest, BoxTestKeepsTheLoopScanResult) {
    // Wobbly rings that cross themselves in many places.
    unsigned seed = 7;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, static_cast<int>((seed >> 8) % 2001) - 1000; };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        CPointList ring;
        for (int i = 0; i < 30; ++i) {
            const double a = 2.0 * 3.14159265358979 * i / 30;
            ring.AddTail(CPoint(RoundClamp(3000 * std::cos(a)) + next(), RoundClamp(3000 * std::sin(a)) + next()));
        }
        CPointList plain = ring;
        CSeamOutline::RemoveOutlineLoops(ring);
        CSeamOutline::RemoveOutlineLoopsPlain(plain);
        EXPECT_EQ(Points(ring), Points(plain));
    }
}

// Curls, figure-eights, spirals and random rings: the sweep over linked nodes
// cuts the plain scan's loops, in its order, whatever the ring.
TEST(SeamOutlineCleanUpTest, SweepKeepsTheLoopScanResultOnCurlsAndEights) {
    int cut = 0;
    for (const CLoopShape& shape : MakeLoopShapes(1217, 80)) {
        SCOPED_TRACE(shape.kind);
        CPointList ring = LoopShapeList(shape.points, false), plain = ring;
        CSeamOutline::RemoveOutlineLoops(ring);
        CSeamOutline::RemoveOutlineLoopsPlain(plain);
        ASSERT_EQ(Points(ring), Points(plain));
        if (ring.GetCount() < static_cast<int>(shape.points.size())) ++cut;
    }
    EXPECT_GT(cut, 200);  // the shapes do make loops
}

TEST_F(CurveTest, HalfPlottedSymmetricPieceGetsFoldMarksInOneSize) {
    CGBorder* border = Square(100 * U());
    m_piece->SetSymmetryAxis(border->GetCtrlPointByIndex(3)->m_pPoint, border->GetCtrlPointByIndex(0)->m_pPoint);
    border->SetModified(-1);
    g_PlotSymmetricWhole = 0;
    g_PlotFoldMarksOneSize = 1;
    auto arcs = [&](int size, int pass) {
        g_PlotPass = pass;
        CRecordingPlotJob job;
        border->PlotWithColor(&job, CPlacement(), size, 0, CViewTransform(1.0, CPoint()));
        int open = 0;
        for (const auto& poly : job.m_polylines) open += poly.front() != poly.back() ? 1 : 0;
        return open;
    };
    EXPECT_EQ(arcs(0, 0), 2);  // the base size is shown: two half circles on the axis
    // Half circles of 5 and 3.5 mm about the axis' midpoint, on the piece's side.
    CRecordingPlotJob job;
    border->PlotWithColor(&job, CPlacement(), 0, 0, CViewTransform(1.0, CPoint()));
    std::vector<double> radii;
    for (const auto& poly : job.m_polylines) {
        if (poly.front() == poly.back()) continue;
        double lo = 1e9, hi = 0.0;
        for (const CPoint& p : poly) {
            EXPECT_GE(p.x, 0);
            const double r = std::hypot(p.x, p.y - 50.0 * U());
            lo = std::min(lo, r), hi = std::max(hi, r);
        }
        EXPECT_NEAR(lo, hi, 0.1 * U());
        EXPECT_GT(poly.size(), 8u);
        radii.push_back(hi / U());
    }
    ASSERT_EQ(radii.size(), 2u);
    EXPECT_NEAR(radii[0], 5.0, 0.05);
    EXPECT_NEAR(radii[1], 3.5, 0.05);
    EXPECT_EQ(arcs(1, 0), 0);
    EXPECT_EQ(arcs(0, 1), 0);  // never while cutting
    g_PlotPass = 0;
}

TEST_F(CurveTest, BackwardStitchLineRunsItsLengthBackToThePoint) {
    CGBorder* border = Square(200 * U());
    CGPCtrlPoint* a = border->GetCtrlPointByIndex(1);  // (200 mm, 0)
    int values[20] = {};
    a->m_pStitch = new CGSeamParam(a, values);
    CGStitchGroup& back = a->m_pStitch->m_backward;
    back.m_bEnabled = 1;
    back.m_bKeepEnds = 1;
    back.m_nLineType = 1;
    back.m_nDistanceA = 5 * U();
    back.m_nLength = 50 * U();
    border->SetModified(-1);
    CGPolyPartList lines;
    border->GetStitchLines(0, &lines);
    ASSERT_EQ(lines.GetCount(), 1);
    const CPointList& line = lines.GetHead().m_points;
    EXPECT_EQ(line.GetHead(), CPoint(150 * U(), 5 * U()));
    EXPECT_EQ(line.GetTail(), CPoint(200 * U(), 5 * U()));
    EXPECT_EQ(lines.GetHead().m_pElement2, nullptr);  // over a length: no end point
}

// A seam width label on the screen stands in its allowance band clear of the
// corners: no part of its box near a corner (its mark, the neighbouring cut
// line), past the cut line (a seam width from the outline) or inside the
// piece. A 24 x 42 cm block turned to each angle, its seam set at one corner
// only (the stretch runs round the whole outline and its middle is the
// opposite corner) or at every corner.
TEST_F(CurveTest, SeamValueLabelsStandClearOfCornersAndTheCutLine) {
    const double scale = 40.0;  // 0.4 mm a pixel: the block fills a view
    const CViewTransform view(scale, CPoint(-300 * U(), -300 * U()));
    // Along its edge a label keeps a seam width and a mark's size from each
    // corner: where the neighbouring cut line meets its own, and the corner
    // mark.
    const double markPx = g_PointMarkSize3;
    for (const int degrees : {0, 30, 90, 135, 180, 200, 270, 315}) {
        for (const int widthMM : {5, 10, 20}) {
            for (const bool everyCorner : {false, true}) {
                SCOPED_TRACE(testing::Message() << degrees << " degrees, " << widthMM << " mm, "
                                                << (everyCorner ? "every corner" : "one corner"));
                SetUp();
                g_ShowSeamAmount = 1;
                g_LengthUnit = 2;  // cm: "1cm"
                const double a = degrees * kPi / 180.0;
                auto* border = new CGBorder(m_piece);
                m_piece->AddPrimitive(border);
                m_piece->AddToSize(-1, border);
                std::vector<CDPoint> net;  // on the screen
                for (const CPoint c : {CPoint(0, 0), CPoint(240 * U(), 0), CPoint(240 * U(), 420 * U()), CPoint(0, 420 * U())}) {
                    const CPoint turned(RoundClamp(c.x * std::cos(a) - c.y * std::sin(a)),
                                        RoundClamp(c.x * std::sin(a) + c.y * std::cos(a)));
                    CGPCtrlPoint* p = Add(border, turned.x, turned.y, 16);
                    if (everyCorner || net.empty()) {
                        p->m_pSeam = new CGSeamAllowance(p, widthMM * U(), widthMM * U(), 1, 0, nullptr);
                    }
                    net.push_back(view.ModelToScreenD(turned));
                }
                border->SetModified(-1);
                CRecordingDC dc;
                border->DrawWithColor(&dc, CPlacement(), 0, RGB(1, 2, 3), view);
                const double bandPx = widthMM * U() / scale, clearPx = bandPx + markPx;
                auto inside = [&](double x, double y) {
                    bool in = false;
                    for (std::size_t i = 0, j = net.size() - 1; i < net.size(); j = i++) {
                        if ((net[i].y > y) != (net[j].y > y) &&
                            x < (net[j].x - net[i].x) * (y - net[i].y) / (net[j].y - net[i].y) + net[i].x) {
                            in = !in;
                        }
                    }
                    return in;
                };
                auto fromOutline = [&](double x, double y) {
                    double nearest = 1e300;
                    for (std::size_t i = 0; i < net.size(); ++i) {
                        const CDPoint p = net[i], q = net[(i + 1) % net.size()];
                        const double dx = q.x - p.x, dy = q.y - p.y;
                        const double t = std::clamp(((x - p.x) * dx + (y - p.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
                        nearest = std::min(nearest, std::hypot(x - p.x - t * dx, y - p.y - t * dy));
                    }
                    return nearest;
                };
                int labels = 0;
                LOGFONT selected;
                for (const SDCCall& call : dc.GetCalls()) {
                    if (call.kind == SDCCall::EKind::SelectFont) selected = call.font;
                    if (call.kind != SDCCall::EKind::TextOut) continue;
                    ++labels;
                    EXPECT_EQ(call.text, std::to_string(widthMM / 10) + (widthMM % 10 ? "." + std::to_string(widthMM % 10) : "") + "cm");
                    CRecordingDC measure;
                    CFont font;
                    font.CreateFontIndirect(&selected);
                    measure.SelectObject(&font);
                    const CSize extent = measure.GetTextExtent(call.text);
                    const double e = selected.lfEscapement / 1800.0 * kPi;
                    const CDPoint along(std::cos(e), -std::sin(e)), down(std::sin(e), std::cos(e));
                    const CPoint at = call.points.at(0);
                    for (int i = 0; i <= 8; ++i) {
                        for (int k = 0; k <= 4; ++k) {
                            const double u = extent.cx * i / 8.0, v = extent.cy * k / 4.0;
                            const double x = at.x + along.x * u + down.x * v, y = at.y + along.y * u + down.y * v;
                            EXPECT_FALSE(inside(x, y)) << call.ToString() << " covers the piece at " << x << "," << y;
                            EXPECT_LT(fromOutline(x, y), bandPx) << call.ToString() << " crosses the cut line at " << x << "," << y;
                            for (const CDPoint& c : net) {
                                EXPECT_GT(std::hypot(x - c.x, y - c.y), clearPx)
                                    << call.ToString() << " comes near the corner at " << c.x << "," << c.y;
                            }
                        }
                    }
                }
                EXPECT_EQ(labels, everyCorner ? 4 : 1);
            }
        }
    }
}

// The seam width texts read upright at every angle of the piece: each side of
// a square, turned with the piece, writes its text with an escapement within
// a quarter turn of level (a side running right to left writes it the other
// way round), and the text stays beside its side, in the allowance.
TEST_F(CurveTest, SeamValueTextsReadUprightAtEveryAngle) {
    CGBorder* border = Square(100 * U());
    for (int i = 0; i < 4; ++i) {
        CGPCtrlPoint* p = border->GetCtrlPointByIndex(i);
        p->m_pSeam = new CGSeamAllowance(p, 10 * U(), 10 * U(), 1, 0, nullptr);
    }
    border->SetModified(-1);
    g_LengthUnit = 3;  // mm
    const CViewTransform view(1.0, CPoint());
    for (int degrees : {0, 30, 90, 135, 180, 225, 270, 300, 350}) {
        SCOPED_TRACE(degrees);
        m_piece->SetPlacement(1, CPoint(), CPoint(50 * U(), 50 * U()), degrees * 3.14159265358979 / 180.0);
        const CPlacement placement = m_piece->GetPlacement();
        CRecordingPlotJob job;
        border->PlotWithColor(&job, placement, 0, RGB(1, 2, 3), view);
        // The square as plotted, to measure where each text lies.
        std::vector<CPoint> corners;
        for (CPoint c : {CPoint(0, 0), CPoint(100 * U(), 0), CPoint(100 * U(), 100 * U()), CPoint(0, 100 * U())})
            corners.push_back(view.ModelToScreen(c, placement));
        int texts = 0;
        for (const std::string& call : job.m_calls) {
            if (call.rfind("SetFont ", 0) == 0) {
                const int escapement = std::stoi(call.substr(call.rfind(' ') + 1));
                const int level = ((escapement % 3600) + 3600) % 3600;  // 0 .. 3599
                EXPECT_TRUE(level <= 900 || level > 2700) << call;
            } else if (call.rfind("TextOut ", 0) == 0) {
                ++texts;
                int x = 0, y = 0;
                ASSERT_EQ(std::sscanf(call.c_str(), "TextOut %d %d", &x, &y), 2) << call;
                double nearest = 1e18;
                int leftOf = 0;
                for (std::size_t k = 0; k < corners.size(); ++k) {
                    const CPoint a = corners[k], b = corners[(k + 1) % corners.size()];
                    const double dx = b.x - a.x, dy = b.y - a.y, px = x - a.x, py = y - a.y;
                    const double t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0, 1.0);
                    nearest = std::min(nearest, std::hypot(px - t * dx, py - t * dy));
                    leftOf += dx * py - dy * px > 0 ? 1 : -1;
                }
                // In the 10 mm allowance, outside the square (the seam lies outward).
                EXPECT_NE(std::abs(leftOf), 4) << call << " lies inside the piece";
                EXPECT_LT(nearest, 10.5 * U()) << call;
            }
        }
        EXPECT_EQ(texts, 4);
    }
}

// ---- the drawn and plotted lines, each by its geometry -------------------------------

namespace {
struct SDrawnLine {
    int style = -1;  // the pen style it was drawn with (device context) or "SetPen ..." (plot)
    std::string tool;
    int width = 0, height = 0;  // its extent
};
SDrawnLine Extent(const std::vector<CPoint>& pts) {
    SDrawnLine line;
    if (pts.empty()) return line;
    int x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (const CPoint& p : pts) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    line.width = x1 - x0;
    line.height = y1 - y0;
    return line;
}
// Each polyline drawn, with the pen selected for it.
std::vector<SDrawnLine> DrawnLines(const CRecordingDC& dc) {
    std::vector<SDrawnLine> out;
    int style = -1;
    for (const SDCCall& call : dc.GetCalls()) {
        if (call.kind == SDCCall::EKind::SelectPen) style = call.value;
        if (call.kind != SDCCall::EKind::Polyline) continue;
        SDrawnLine line = Extent(call.points);
        line.style = style;
        out.push_back(line);
    }
    return out;
}
// Each polyline plotted, with the tool set last before it.
std::vector<SDrawnLine> PlottedLines(const CRecordingPlotJob& job) {
    std::vector<SDrawnLine> out;
    std::string tool;
    std::size_t next = 0;
    for (const std::string& call : job.m_calls) {
        if (call.rfind("SetPen ", 0) == 0 || call.rfind("SetKnife ", 0) == 0) tool = call;
        if (call.rfind("Polyline", 0) != 0) continue;
        SDrawnLine line = Extent(job.m_polylines.at(next++));
        line.tool = tool;
        out.push_back(line);
    }
    return out;
}
std::vector<std::string> PlottedTexts(const CRecordingPlotJob& job) {
    std::vector<std::string> texts;
    for (const std::string& call : job.m_calls)
        if (call.rfind("TextOut", 0) == 0) texts.push_back(call.substr(call.find(' ', call.find(' ', 8) + 1) + 1));
    return texts;
}
}  // namespace

// The net line of a border is solid, a seam line's dotted, and every seam
// outline dotted: each line told apart by its size on the screen.
TEST_F(CurveTest, EachOutlineIsDrawnInItsRolesPenStyle) {
    g_ShowSeamLines = 1;
    CGBorder* border = Square(1000);
    border->SetSeamAllowanceWhole(new CGSeamAllowance(border->GetCtrlPointByIndex(0), 100, 100, 1, 0, nullptr));
    CRecordingDC dc;
    border->DrawWithColor(&dc, CPlacement(), 0, RGB(1, 2, 3), CViewTransform(10.0, CPoint()));
    std::vector<SDrawnLine> lines = DrawnLines(dc);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].width, 100);  // the net line, 100 mm at 10 units a pixel
    EXPECT_EQ(lines[0].style, 0);
    EXPECT_EQ(lines[1].width, 120);  // the seam outline, 10 mm out all round
    EXPECT_EQ(lines[1].style, 2);

    // A seam line as the cut line of a border without an allowance of its own.
    CGBorder* net = Square(2000);
    auto* line = new CGSeamLine(m_piece);
    m_piece->AddPrimitive(line);
    m_piece->AddToSize(-1, line);
    for (CPoint p : {CPoint(-300, -300), CPoint(2300, -300), CPoint(2300, 2300), CPoint(-300, 2300)})
        Add(line, p.x, p.y, 16);
    line->SetModified(-1);
    net->SetSeamLinePartner(line);
    line->SetBorder(net, 1);
    for (CGPCurve* curve : {static_cast<CGPCurve*>(net), static_cast<CGPCurve*>(line)}) {
        dc.Clear();
        curve->DrawWithColor(&dc, CPlacement(), 0, RGB(1, 2, 3), CViewTransform(10.0, CPoint()));
        lines = DrawnLines(dc);
        ASSERT_EQ(lines.size(), 1u);
        SCOPED_TRACE(curve == net ? "border" : "seam line");
        EXPECT_EQ(lines[0].width, curve == net ? 200 : 260);
        EXPECT_EQ(lines[0].style, curve == net ? 0 : 2);
    }
}

// An inner border's allowance lies inside its outline: its texts give the
// widths with the opposite sign, drawn and plotted alike.
TEST_F(CurveTest, InnerBorderSeamTextsShowTheWidthsNegated) {
    g_ShowSeamLines = 1;
    g_ShowSeamAmount = 1;
    g_LengthUnit = 3;  // mm
    auto texts = [&](CGBorderBase* curve) {
        CGPCtrlPoint* p0 = curve->GetCtrlPointByIndex(0);
        CGPCtrlPoint* p2 = curve->GetCtrlPointByIndex(2);
        p0->m_pSeam = new CGSeamAllowance(p0, 0, 10 * U(), 1, 0, nullptr);
        p2->m_pSeam = new CGSeamAllowance(p2, 15 * U(), 0, 1, 0, nullptr);
        curve->SetModified(-1);
        CRecordingPlotJob job;
        curve->PlotWithColor(&job, CPlacement(), 0, RGB(1, 2, 3), CViewTransform(1.0, CPoint()));
        CRecordingDC dc;
        curve->DrawWithColor(&dc, CPlacement(), 0, RGB(1, 2, 3), CViewTransform(1.0, CPoint()));
        std::vector<std::string> drawn;
        for (const SDCCall& call : dc.GetCalls())
            if (call.kind == SDCCall::EKind::TextOut) drawn.push_back(call.text);
        EXPECT_EQ(drawn, PlottedTexts(job));
        return PlottedTexts(job);
    };
    CGBorder* border = Square(100 * U());
    EXPECT_EQ(texts(border), std::vector<std::string>{"10 ~ 15mm"});
    auto* inner = new CGInnerBorder(m_piece);
    m_piece->AddPrimitive(inner);
    m_piece->AddToSize(-1, inner);
    for (CPoint p : {CPoint(0, 0), CPoint(50 * U(), 0), CPoint(50 * U(), 50 * U()), CPoint(0, 50 * U())})
        Add(inner, p.x + 20 * U(), p.y + 20 * U(), 16);
    EXPECT_EQ(texts(inner), std::vector<std::string>{"-10 ~ -15mm"});
}

// The plotted lines take the outer or the inner line type by their role, and
// the dash length of the type they take: each line told apart by its size.
TEST_F(CurveTest, PlottedOutlinesTakeTheirRolesLineTypeAndDashLength) {
    g_ShowSeamLines = 1;
    g_PlotPass = 0;
    g_PlotCutOutline = 0;
    g_PlotSeamOutline = 1;
    g_PlotOuterLineType = 1;
    g_PlotInnerLineStyle = 0;
    g_PlotDashLength1 = 50000;  // 5 mm
    const std::string outer = "SetPen 1 1 0.35 5", inner = "SetPen 1 0 0.35 3";
    auto plotted = [](CGPCurve* curve) {
        CRecordingPlotJob job;
        curve->PlotWithColor(&job, CPlacement(), 0, RGB(1, 2, 3), CViewTransform(10.0, CPoint()));
        return PlottedLines(job);
    };
    // A border without an allowance: its net line in the inner type.
    CGBorder* plain = Square(1000);
    std::vector<SDrawnLine> lines = plotted(plain);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].tool, inner);
    // With an allowance outside: the seam outline in the outer type, the net
    // line in the inner type. Turned inside (negative widths), the net line
    // is the cut line and takes the outer type, the seam outline the inner.
    auto withAllowance = [&](CGBorder* border, int width) {
        border->SetSeamAllowanceWhole(new CGSeamAllowance(border->GetCtrlPointByIndex(0), width, width, 1, 0, nullptr));
        border->SetModified(-1);
        border->EnsureRebuilt(0);
        m_piece->RefreshSeamSides();
        return plotted(border);
    };
    lines = withAllowance(plain, 100);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].width, 120);
    EXPECT_EQ(lines[0].tool, outer);
    EXPECT_EQ(lines[1].width, 100);
    EXPECT_EQ(lines[1].tool, inner);
    lines = withAllowance(Square(1000), -100);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].width, 80);
    EXPECT_EQ(lines[0].tool, inner);
    EXPECT_EQ(lines[1].width, 100);
    EXPECT_EQ(lines[1].tool, outer);

    // Dash lengths: the setting's when the type is dashed, 3 mm when solid,
    // never below 1 mm; stitch lines by their own type.
    struct Case {
        int outerType, dash1;
        std::string seam;
    };
    for (const Case& c : {Case{1, 50000, outer}, Case{1, 5000, "SetPen 1 1 0.35 1"}, Case{0, 50000, "SetPen 1 0 0.35 3"}}) {
        SCOPED_TRACE(c.seam);
        g_PlotOuterLineType = c.outerType;
        g_PlotDashLength1 = c.dash1;
        lines = plotted(plain);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].tool, c.seam);
    }
    g_PlotInnerLineStyle = 1;
    g_PlotDashLength1 = 40000;
    lines = plotted(plain);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].tool, "SetPen 1 1 0.35 4");
    // A stitch line's code says which of its lines are solid (code 1) or dashed (code 2).
    for (int type : {1, 2}) {
        CGBorder* stitched = Square(2000);
        CGPCtrlPoint* a = stitched->GetCtrlPointByIndex(0);
        CGPCtrlPoint* b = stitched->GetCtrlPointByIndex(1);
        int values[20] = {};
        a->m_pStitch = new CGSeamParam(a, values);
        b->m_pStitch = new CGSeamParam(b, values);
        for (CGStitchGroup* g : {&a->m_pStitch->m_forward, &b->m_pStitch->m_backward}) {
            g->m_bEnabled = 1;
            g->m_nLineType = type;
            g->m_nDistanceA = 50;
        }
        stitched->SetModified(-1);
        lines = plotted(stitched);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].width, 200);  // along the first side, 5 mm in
        EXPECT_EQ(lines[0].height, 0);
        EXPECT_EQ(lines[0].tool, type == 1 ? "SetPen 1 0 0.35 3" : "SetPen 1 1 0.35 4");
    }
}

// The screen forms kept for repaints follow the turn of the piece and its
// centre: a repaint draws the same, another centre or another angle draws
// the outline where that turn puts it.
TEST_F(CurveTest, KeptScreenFormsFollowTheTurnAndItsCentre) {
    CGBorder* border = Square(1000);
    const CViewTransform view(10.0, CPoint());
    auto drawn = [&](const CPlacement& placement) {
        CRecordingDC dc;
        border->DrawWithColor(&dc, placement, 0, RGB(1, 2, 3), view);
        for (const SDCCall& call : dc.GetCalls())
            if (call.kind == SDCCall::EKind::Polyline) return call.points;
        return std::vector<CPoint>{};
    };
    auto expected = [&](const CPlacement& placement) {
        std::vector<CPoint> out;
        for (CPoint p : {CPoint(0, 0), CPoint(1000, 0), CPoint(1000, 1000), CPoint(0, 1000)}) {
            const CPoint q = placement.Turn(p);
            out.emplace_back(q.x / 10, q.y / 10);
        }
        out.push_back(out.front());
        return out;
    };
    const CPlacement plain;
    EXPECT_EQ(drawn(plain), expected(plain));
    EXPECT_EQ(drawn(plain), expected(plain));  // a repaint
    const CPlacement aboutOrigin(CPoint(), CPoint(0, 0), 1.0, 0.0);
    const CPlacement aboutCorner(CPoint(), CPoint(1000, 0), 1.0, 0.0);
    const CPlacement halfTurn(CPoint(), CPoint(1000, 0), 0.0, -1.0);
    for (const CPlacement& p : {aboutOrigin, aboutCorner, halfTurn, aboutCorner, plain}) {
        SCOPED_TRACE(testing::Message() << "centre " << p.Centre().x << "," << p.Centre().y);
        EXPECT_EQ(drawn(p), expected(p));
    }
}

// The grade label's arrows stand square to the work area on a turned piece:
// its texts read the same way, each beside its arrow's tip, on screen and on
// paper (a text turned with the piece's angle the other way stood across its
// arrow, away from the box its bound and hit test use).
TEST_F(CurveTest, GradeLabelTextsStandBesideTheirArrowsOnATurnedPiece) {
    CGBorder* border = Square(1000);
    CGPCtrlPoint* p = border->GetCtrlPointByIndex(1);
    p->m_pPoint->SetPos(1, 1000 + 2 * U(), 0);  // grows 2 mm along x
    p->m_pGradeLabel = new CGGradeDataLabel(p, CPoint(50, 50));
    g_LengthUnit = 3;
    g_ShowGradeNotes = 1;
    // Within a unit of the tip: the middle of the text's left side, or of its
    // right side when its arrow points back.
    auto besideTip = [](CPoint tip, CPoint at, int width, int height) {
        const CPoint left(at.x, at.y + height / 2), right(at.x + width, at.y + height / 2);
        return (std::abs(left.x - tip.x) <= 1 && std::abs(left.y - tip.y) <= 1) ||
               (std::abs(right.x - tip.x) <= 1 && std::abs(right.y - tip.y) <= 1);
    };
    for (double angle : {0.0, kPi / 2, kPi / 6, kPi, 4.0}) {
        SCOPED_TRACE(angle);
        m_piece->SetPlacement(1, CPoint(0, 0), CPoint(500, 500), angle);
        const CPlacement placement = m_piece->GetPlacement();
        CRecordingDC dc;
        border->DrawWithColor(&dc, placement, 0, RGB(9, 9, 9), CViewTransform(1.0, CPoint()));
        std::vector<CPoint> shaft;
        LOGFONT font{};
        int texts = 0;
        for (const SDCCall& call : dc.GetCalls()) {
            if (call.kind == SDCCall::EKind::Polyline) shaft = call.points;
            if (call.kind == SDCCall::EKind::SelectFont) font = call.font;
            if (call.kind != SDCCall::EKind::TextOut) continue;
            ++texts;
            EXPECT_EQ(font.lfEscapement % 3600, 0) << call.text;
            ASSERT_GE(shaft.size(), 3u);
            const CPoint tip = shaft[shaft.size() - 2];  // the last pixel is drawn by one more below
            const CSize size = TextSizeWithFont(font, call.text);
            EXPECT_TRUE(besideTip(tip, call.points.at(0), size.cx, font.lfHeight))
                << call.text << " at " << call.points[0].x << "," << call.points[0].y << ", tip " << tip.x << ","
                << tip.y;
        }
        EXPECT_EQ(texts, 2);
        CRecordingPlotJob job;
        p->m_pGradeLabel->Plot(&job, placement, RGB(9, 9, 9), CViewTransform(1.0, CPoint()));
        std::size_t polyline = 0;
        int height = 0, escapement = -1, plotted = 0;
        CPoint tip;
        for (const std::string& call : job.m_calls) {
            int x = 0, y = 0;
            char text[16] = {};
            if (call.rfind("Polyline", 0) == 0) {
                const std::vector<CPoint>& points = job.m_polylines.at(polyline++);
                if (points.size() == 2) tip = points.back();  // a shaft, not a head
            } else if (std::sscanf(call.c_str(), "SetFont %d %d", &height, &escapement) == 2) {
                EXPECT_EQ(escapement % 3600, 0);
            } else if (std::sscanf(call.c_str(), "TextOut %d %d %15s", &x, &y, text) == 3) {
                ++plotted;
                // The shafts come first, x then y; the texts after them in the same order.
                const std::vector<CPoint>& shaftOf = job.m_polylines.at(plotted == 1 ? 0 : 2);
                tip = shaftOf.back();
                const int width = static_cast<int>(std::lround(0.6 * height * std::strlen(text)));
                EXPECT_TRUE(besideTip(tip, CPoint(x, y), width, height)) << call;
            }
        }
        EXPECT_EQ(plotted, 2);
    }
}
