#include "geometry/PleatPreview.h"
#include "GeometryTestPrint.h"
#include "PointLists.h"
#include "geometry/Distances.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kPreviewUnitsPerMm = 10;
const CPointList kPreviewBorder = L({{0, 0}, {900, 0}, {900, 900}, {0, 900}});

std::vector<CPoint> Starts(const std::vector<PleatLinePlace>& places) {
    std::vector<CPoint> out;
    for (const PleatLinePlace& p : places) out.push_back(p.start);
    return out;
}
std::vector<CPoint> Ends(const std::vector<PleatLinePlace>& places) {
    std::vector<CPoint> out;
    for (const PleatLinePlace& p : places) out.push_back(p.end);
    return out;
}

}  // namespace

TEST(PleatPreview, HalvedWidthsRoundTowardZero) {
    EXPECT_EQ(PleatPreviewHalfWidth(7), 3);
    EXPECT_EQ(PleatPreviewHalfWidth(-7), -3);
    EXPECT_EQ(PleatPreviewHalfWidth(8), 4);
}

// Lines at L/(n+1) steps along the segment, pointing into the piece whichever
// way the segment runs, spacing-long until a length is given.
TEST(PleatPreview, OneSidedLinesStandEvenlyAndPointIntoThePiece) {
    struct Case {
        const char* what;
        CPointList segment;
        int count, length;
        std::vector<CPoint> starts, ends;
        int spacing;
    };
    const std::vector<Case> cases = {
        {"bottom edge, normal inward", L({{0, 0}, {900, 0}}), 2, -1, {{300, 0}, {600, 0}}, {{300, 300}, {600, 300}}, 300},
        {"top edge, normal outward: the other side", L({{0, 900}, {900, 900}}), 2, -1, {{300, 900}, {600, 900}},
         {{300, 600}, {600, 600}}, 300},
        {"a length from the dialog", L({{0, 0}, {900, 0}}), 1, 150, {{450, 0}}, {{450, 150}}, 450},
        {"three lines, spacing truncated", L({{0, 0}, {900, 0}}), 3, -1, {{225, 0}, {450, 0}, {675, 0}},
         {{225, 225}, {450, 225}, {675, 225}}, 225},
        {"count 0 makes none", L({{0, 0}, {900, 0}}), 0, -1, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int spacing = -7;
        const std::vector<PleatLinePlace> places =
            OneSidedPleatLinePlaces(kPreviewUnitsPerMm, c.segment, c.count, c.length, kPreviewBorder, &spacing);
        EXPECT_EQ(Starts(places), c.starts);
        EXPECT_EQ(Ends(places), c.ends);
        EXPECT_EQ(spacing, c.spacing);
    }
}

TEST(PleatPreview, ThroughLinesPairTheUpperPointsWithTheLowerCountedFromItsEnd) {
    // The two segments run in opposite directions along the outline.
    const std::vector<PleatLinePlace> places =
        ThroughPleatLinePlaces(L({{0, 0}, {900, 0}}), L({{900, 900}, {0, 900}}), 2);
    EXPECT_EQ(Starts(places), (std::vector<CPoint>{{300, 0}, {600, 0}}));
    EXPECT_EQ(Ends(places), (std::vector<CPoint>{{300, 900}, {600, 900}}));
    EXPECT_TRUE(ThroughPleatLinePlaces(L({{0, 0}, {900, 0}}), L({{900, 900}}), 2).empty());
}

// Marks at 65 degrees from side line A, flipped by the other-side flag; a mark
// that meets no part of side line B ends at the same distance along it.
TEST(PleatPreview, KnifeMarks) {
    const CPointList a = L({{0, 0}, {0, 1000}}), b = L({{100, 0}, {100, 1000}});
    struct Case {
        int otherSide;
        std::vector<CPoint> ends;
    };
    for (const Case& c : std::vector<Case>{{0, {{100, 147}, {100, 247}, {100, 347}}},
                                           {1, {{100, 53}, {100, 153}, {100, 253}}}}) {
        SCOPED_TRACE(c.otherSide);
        const std::array<CPointList, 3> marks = KnifePleatMarks(kPreviewUnitsPerMm, a, b, 100, 100, c.otherSide);
        for (std::size_t k = 0; k < 3; ++k) {
            ASSERT_EQ(marks[k].GetCount(), 2);
            EXPECT_EQ(marks[k].GetHead(), CPoint(0, 100 + 100 * static_cast<int>(k)));
            EXPECT_NEAR(marks[k].GetTail().x, c.ends[k].x, 1);
            EXPECT_NEAR(marks[k].GetTail().y, c.ends[k].y, 1);
        }
    }
    // Side line B too short to be met: the mark ends at the same distance along it.
    const std::array<CPointList, 3> fallback = KnifePleatMarks(kPreviewUnitsPerMm, a, L({{100, 0}, {100, 20}}), 100, 100, 0);
    EXPECT_EQ(fallback[0].GetTail(), CPoint(100, 20));
    EXPECT_TRUE(KnifePleatMarks(kPreviewUnitsPerMm, a, L({{1, 1}}), 100, 100, 0)[0].IsEmpty());
}

namespace {

CRect Box(const CPointList& l) { return BoundingRectOfPoints(l); }

}  // namespace

// A square piece cut by two upright lines at x = 300 and x = 600, fixed on the
// left: equal amounts shift each part beyond a line by the full width, and a
// part beyond both lines by both widths; the fixed part stays.
TEST(PleatPreview, ThroughPreviewOpensThePartsAwayFromTheFixedPart) {
    const CPointList border = L({{0, 0}, {900, 0}, {900, 900}, {0, 900}});
    const std::vector<CPointList> lines = {L({{300, 0}, {300, 900}}), L({{600, 0}, {600, 900}})};
    const ThroughPleatPreview p =
        BuildThroughPleatPreview(kPreviewUnitsPerMm, border, lines, 1, 50, 50, CPoint(100, 450));
    ASSERT_EQ(p.regions.size(), 3u);
    ASSERT_EQ(p.pleats.size(), 2u);
    // Bounding boxes are half open: right and bottom one past the last point.
    EXPECT_EQ(Box(p.regions[0]), CRect(0, 0, 301, 901));
    EXPECT_EQ(Box(p.regions[1]), CRect(400, 0, 701, 901));
    EXPECT_EQ(Box(p.regions[2]), CRect(800, 0, 1101, 901));
    EXPECT_EQ(p.regions[1].GetCount(), 4);
    EXPECT_EQ(p.pleats[0].sideB.GetHead().x, 400);
    EXPECT_EQ(p.pleats[1].sideA.GetHead().x, 700) << "moved with the nearer pleat";
    EXPECT_EQ(p.pleats[1].sideB.GetHead().x, 800);
    // The same lines seen from the right open the other way.
    const ThroughPleatPreview q =
        BuildThroughPleatPreview(kPreviewUnitsPerMm, border, {lines[1], lines[0]}, 1, 50, 50, CPoint(800, 450));
    ASSERT_EQ(q.regions.size(), 3u);
    EXPECT_EQ(Box(q.regions[0]), CRect(600, 0, 901, 901));
    EXPECT_EQ(Box(q.regions[2]), CRect(-200, 0, 101, 901));
}

// No amount at the upper end: the part beyond the line turns about that end.
TEST(PleatPreview, ThroughPreviewTurnsAboutAnEndWithoutAmount) {
    const CPointList border = L({{0, 0}, {900, 0}, {900, 900}, {0, 900}});
    const ThroughPleatPreview p = BuildThroughPleatPreview(kPreviewUnitsPerMm, border, {L({{300, 0}, {300, 900}})}, 1,
                                                           0, 100, CPoint(100, 450));
    ASSERT_EQ(p.regions.size(), 2u);
    const std::vector<CPoint> beyond = ListToVector(p.regions[1]);
    EXPECT_NE(std::find(beyond.begin(), beyond.end(), CPoint(300, 0)), beyond.end()) << "the upper end stays";
    CPoint lower = p.pleats[0].sideB.GetTail();
    EXPECT_NEAR(lower.x, 500, 2);
    EXPECT_NE(std::find_if(beyond.begin(), beyond.end(),
                           [&](const CPoint& q) { return std::abs(q.x - lower.x) <= 1 && std::abs(q.y - lower.y) <= 1; }),
              beyond.end())
        << "the lower end opens by the full amount";
    // A line whose ends are off the border gives no preview.
    EXPECT_TRUE(BuildThroughPleatPreview(kPreviewUnitsPerMm, border, {L({{300, 100}, {300, 800}})}, 1, 0, 100,
                                         CPoint(100, 450))
                    .regions.empty());
}
