// Craft pictures: the outline of each part kind, transforms, scaling, the hit
// test inside the bounds, drawing and plotting with the mirrored half, and
// copies of the parts.
#include "HoleFixtures.h"
#include "model/draw/PlotJob.h"
#include "platform/RecordingDC.h"
#include "settings/PlotSettings.h"

#include <functional>

namespace {

using CraftPictures = HoleTest;

// Builds a list in the order given, so the points of each case can be written inline in braces.
CPointList Points(std::initializer_list<CPoint> points) {
    CPointList list;
    for (const CPoint& p : points) list.AddTail(p);
    return list;
}

// Copies the points into a vector so that a whole outline can be compared in one check, order and
// count included.
std::vector<CPoint> Vector(const CPointList& list) {
    std::vector<CPoint> out;
    for (const CPoint& p : list) out.push_back(p);
    return out;
}

// Each row gives the constructor arguments of one part and a check on the outline it must produce.
// The loop at the end then holds every row to the same rules for bounds, change flag and drawing.
TEST_F(CraftPictures, OutlineOfEachKind) {
    const CPointList open = Points({CPoint(0, 0), CPoint(1000, 500), CPoint(2000, 0), CPoint(3000, 800)});
    const CPointList square = Points({CPoint(0, 0), CPoint(1000, 0), CPoint(1000, 1000), CPoint(0, 1000)});
    // The square with its first point repeated at the end is both an input and the expected
    // result: a closed polyline ends on its first point once, whether or not the input already
    // did.
    CPointList squareClosed = square;
    squareClosed.AddTail(CPoint(0, 0));
    struct Case {
        const char* name;
        int kind;
        CPointList points;
        int startTangent, endTangent;
        std::function<void(const CPointList&)> check;
    } cases[] = {
        {"point", PICTURE_POINT, Points({CPoint(5, 6)}), 0, 0,
         [](const CPointList& o) { EXPECT_EQ(Vector(o), std::vector<CPoint>{CPoint(5, 6)}); }},
        {"polyline", PICTURE_POLYLINE, open, 0, 0, [&](const CPointList& o) { EXPECT_EQ(Vector(o), Vector(open)); }},
        {"closed polyline", PICTURE_CLOSED_POLYLINE, square, 0, 0,
         [&](const CPointList& o) { EXPECT_EQ(Vector(o), Vector(squareClosed)); }},
        {"closed polyline already closed", PICTURE_CLOSED_POLYLINE, squareClosed, 0, 0,
         [&](const CPointList& o) { EXPECT_EQ(Vector(o), Vector(squareClosed)); }},
        {"open spline", PICTURE_OPEN_SPLINE, open, 0, 0,
         [&](const CPointList& o) {
             // A spline adds points between the given ones, so only the growth in count and the
             // two ends are checked, not the exact curve.
             EXPECT_GT(o.GetCount(), open.GetCount());
             EXPECT_EQ(o.GetHead(), CPoint(0, 0));
             EXPECT_EQ(o.GetTail(), CPoint(3000, 800));
         }},
        {"open spline between its tangent points", PICTURE_OPEN_SPLINE, open, 1, 1,
         [&](const CPointList& o) {
             // With one tangent point at each end, the first and last of the four points no longer
             // belong to the outline, which runs from the second point to the third.
             EXPECT_EQ(o.GetHead(), CPoint(1000, 500));
             EXPECT_EQ(o.GetTail(), CPoint(2000, 0));
         }},
        {"tangent points leaving one point", PICTURE_OPEN_SPLINE,
         Points({CPoint(0, 0), CPoint(10, 10), CPoint(20, 0)}), 1, 1,
         [](const CPointList& o) { EXPECT_EQ(Vector(o), std::vector<CPoint>{CPoint(10, 10)}); }},
        {"tangent points leaving nothing", PICTURE_OPEN_SPLINE, Points({CPoint(0, 0), CPoint(20, 0)}), 1, 1,
         [](const CPointList& o) { EXPECT_TRUE(o.IsEmpty()); }},
        {"closed spline", PICTURE_CLOSED_SPLINE, square, 0, 0,
         [](const CPointList& o) {
             // Four corners must give more than eight points, so the sides are really curved; the
             // repeated first point alone would only make five.
             EXPECT_GT(o.GetCount(), 8);
             EXPECT_EQ(o.GetHead(), o.GetTail());
         }},
        {"closed spline given closed", PICTURE_CLOSED_SPLINE, squareClosed, 0, 0,
         [](const CPointList& o) {
             EXPECT_EQ(o.GetHead(), o.GetTail());
             // If the repeated first point of the input were kept as a point of its own, the
             // outline would start with two equal points.
             auto second = o.GetHeadPosition();
             o.GetNext(second);
             EXPECT_NE(o.GetAt(second), o.GetHead()) << "no second copy of the first point";
         }},
        {"unknown kind", 7, open, 0, 0, [](const CPointList& o) { EXPECT_TRUE(o.IsEmpty()); }},
    };
    auto* picture = Add(new CGCraftPicture(m_piece));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The part is built directly with the picture as its owner and is not put in the picture's
        // list, so each case tests a single part.
        CGPicturePart part(picture, c.kind, 0, 1, c.points, c.startTangent, c.endTangent);
        CPointList outline;
        part.GetOutline(&outline);
        c.check(outline);
        // Working out the outline must not mark the part as changed.
        EXPECT_EQ(part.IsChanged(), 0);
        if (outline.IsEmpty()) {
            EXPECT_TRUE(part.GetBounds().IsRectEmpty());
        }
        // A fresh recorder for each case, so the dump holds this part's output alone. Something
        // must be drawn exactly when the outline has points, which includes the single dot of a
        // point part.
        CRecordingDC dc;
        part.Draw(&dc, 0, CPlacement(), CViewTransform(), 0, 0, 0, 0);
        EXPECT_EQ(dc.DumpDrawing().empty(), outline.IsEmpty());
    }
}

// A part with an empty outline takes no part in the picture's bounds.
TEST_F(CraftPictures, BoundsAndHitTest) {
    auto* picture = Add(new CGCraftPicture(m_piece));
    CGPicturePartList parts;
    parts.AddTail(new CGPicturePart(picture, PICTURE_POLYLINE, 0, 1, Points({CPoint(0, 0), CPoint(1000, 0),
                                                                              CPoint(1000, 1000)}), 0, 0));
    // Kind 9 has no outline. If its stored point were counted all the same, the bounds would reach
    // out to -5000.
    parts.AddTail(new CGPicturePart(picture, 9, 0, 1, Points({CPoint(-5000, -5000)}), 0, 0));
    picture->SetParts(parts);
    // The right and bottom edges lie one past the largest coordinate: 1000 gives 1001.
    EXPECT_EQ(picture->GetBounds(1), CRect(0, 0, 1001, 1001));
    CPoint hit;
    double d = -1.0;
    EXPECT_EQ(picture->HitTest(1, 500, 3, 5.0, &hit, &d), 1);
    // The hit comes back as the tested point, not as its foot (500, 0) on the line; the distance
    // of 3 is returned separately.
    EXPECT_EQ(hit, CPoint(500, 3));
    EXPECT_DOUBLE_EQ(d, 3.0);
    EXPECT_EQ(picture->HitTest(1, 500, -3, 5.0, &hit, &d), 0) << "outside the bounds, however close";
    // A closing side from (1000, 1000) back to (0, 0) would pass exactly through this point, so
    // the miss also shows that an open polyline is not closed for the hit test.
    EXPECT_EQ(picture->HitTest(1, 500, 500, 5.0, &hit, &d), 0);
}

TEST_F(CraftPictures, TransformAndScale) {
    auto* picture = Add(new CGCraftPicture(m_piece));
    CGPicturePartValues values(1);
    // The values name no owner; after SetPartValues the parts read back must name the picture.
    values[0].Set(nullptr, PICTURE_POLYLINE, 1, 2, Points({CPoint(110, 220), CPoint(90, 180)}), 0, 0);
    picture->SetPartValues(values);
    // Only x is stretched, about the centre (100, 200): the offset (10, 20) of the first point
    // becomes (20, 20), which gives (120, 220).
    picture->Transform(CPoint(100, 200), 0.0, 1.0, 2.0, 1.0, CPoint(0, 0));
    CGPicturePartValues got;
    picture->GetPartValues(&got);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Vector(got[0].GetPoints()), (std::vector<CPoint>{CPoint(120, 220), CPoint(80, 180)}));
    EXPECT_EQ(got[0].GetOwner(), picture);
    picture->Transform(CPoint(100, 200), 1.0, 0.0, 1.0, 1.0, CPoint(5, 5));  // a quarter turn, then moved
    picture->GetPartValues(&got);
    // The turn takes an offset (x, y) to (-y, x): (20, 20) becomes (-20, 20), hence (80, 220), and
    // the move by (5, 5) comes last, giving (85, 225).
    EXPECT_EQ(Vector(got[0].GetPoints()), (std::vector<CPoint>{CPoint(85, 225), CPoint(125, 185)}));
    picture->Scale(0.5);
    picture->GetPartValues(&got);
    // Scaling is about the origin, and halves round up here: 85 becomes 42.5 and then 43, 225
    // becomes 112.5 and then 113.
    EXPECT_EQ(Vector(got[0].GetPoints()), (std::vector<CPoint>{CPoint(43, 113), CPoint(63, 93)}));
    EXPECT_EQ(picture->GetBounds(0), CRect(43, 93, 64, 114));
}

// Kind 0 shows a dot and plots the point-mark star; a symmetric piece shows
// the mirrored copy always, plots it only when plotted whole.
TEST_F(CraftPictures, DrawAndPlotWithTheMirroredHalf) {
    m_piece->SetSymmetryAxis(m_square[0], m_square[1]);  // y = 20000
    auto* picture = Add(new CGCraftPicture(m_piece));
    CGPicturePartList parts;
    parts.AddTail(new CGPicturePart(picture, PICTURE_POINT, 0, 1, Points({CPoint(100, 100)}), 0, 0));
    parts.AddTail(new CGPicturePart(picture, PICTURE_POLYLINE, 2, 3, Points({CPoint(0, 0), CPoint(1000, 0)}), 0, 0));
    picture->SetParts(parts);
    CRecordingDC dc;
    picture->DrawWithColor(&dc, CPlacement(), 0, RGB(1, 2, 3), CViewTransform());
    const std::string drawn = dc.DumpDrawing();
    EXPECT_NE(drawn.find("Polyline 0,0 1000,0"), std::string::npos) << drawn;
    // The mirror line is y = 20000, so the line at y = 0 reappears at y = 40000.
    EXPECT_NE(drawn.find("Polyline 0,40000 1000,40000"), std::string::npos) << drawn;
    for (int whole : {0, 1}) {
        g_PlotSymmetricWhole = whole;
        CRecordingPlotJob job;
        picture->PlotWithColor(&job, CPlacement(), 0, RGB(1, 2, 3), CViewTransform());
        // The line as a polyline; the star as six strokes (four across its
        // eight rays, two octagons).
        EXPECT_EQ(job.m_polylines.size(), whole ? 2u : 1u);
        // The star is drawn stroke by stroke, each starting with a MoveTo, while the line part is
        // recorded as a polyline; counting them apart shows that both parts are mirrored, 6
        // strokes becoming 12.
        const auto rays = std::count_if(job.m_calls.begin(), job.m_calls.end(),
                                        [](const std::string& call) { return call.rfind("MoveTo", 0) == 0; });
        EXPECT_EQ(rays, whole ? 12 : 6);
        EXPECT_EQ(job.m_calls.front().rfind("SetPen 1 0 ", 0), 0u) << "plotted parts are solid";
    }
    // The setting is global and the last pass leaves it at 1, so it is put back for the tests that
    // follow.
    g_PlotSymmetricWhole = 0;
}

TEST_F(CraftPictures, CopiesTakeTheValuesAndKeepTheirOwner) {
    auto* picture = Add(new CGCraftPicture(m_piece));
    CGPicturePartList parts;
    parts.AddTail(new CGPicturePart(picture, PICTURE_OPEN_SPLINE, 1, 2,
                                    Points({CPoint(0, 0), CPoint(10, 10), CPoint(20, 0), CPoint(30, 30)}), 1, 0));
    picture->SetParts(parts);
    auto* clone = static_cast<CGCraftPicture*>(picture->Clone(nullptr, nullptr, 0));
    ASSERT_TRUE(clone);
    // Clone itself adds the copy to the piece, right after the original at index 0.
    EXPECT_EQ(m_piece->GetPrimitiveIndex(clone), 1);
    CGPicturePartList cloned;
    clone->GetParts(&cloned);
    ASSERT_EQ(cloned.GetCount(), 1);
    EXPECT_EQ(cloned.GetHead()->GetOwner(), clone);
    // The copy must hold a part of its own, not share the original's.
    EXPECT_NE(cloned.GetHead(), parts.GetHead());
    CGCraftPicture* owner = nullptr;
    int kind = 0, type = 0, width = 0, start = 0, end = 0;
    CPointList points;
    cloned.GetHead()->Get(&owner, &kind, &type, &width, &points, &start, &end);
    EXPECT_EQ((std::vector<int>{kind, type, width, start, end}), (std::vector<int>{1, 1, 2, 1, 0}));
    // All four stored points are copied, including the leading tangent point that the outline
    // leaves out.
    EXPECT_EQ(points.GetCount(), 4);
}

}  // namespace
