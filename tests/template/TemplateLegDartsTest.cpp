// V-darts placed by their two leg ends (a depth formula on the outline or
// inside the piece, or a third point inside), and the frame every such item
// shares: sizes, references, formulas, copies and hidden points.
#include "template/TksWriter.h"
#include "TplFixtures.h"

#include "template/TplSizes.h"
#include "template/elements/TplLine.h"
#include "template/items/TplPieceKnifePleat.h"
#include "template/items/TplPieceLegDarts.h"
#include "template/items/TplPieceTaperedDarts.h"
#include "template/items/TplPieceVDarts.h"
#include "template/pieces/TplPiece.h"
#include "template/pieces/TplPieceBorder.h"
#include "template/points/TplPoint.h"

#include "geometry/Placement.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/RecordingDC.h"
#include "common/FileWriters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace {

// Declared ahead because tests above its body call it. Asking for a size's shape computes it if it
// is still dirty, so after this call the three sizes are clean, and a dirty flag found later comes
// from the operation under test and not from the item's set-up.
void Clean(CTplPieceItem* item);

// Adds nothing to the shared fixture and only gives these tests a group name of their own. The
// helpers used without a qualifier come from the base or from the fixture headers.
class TemplateLegDartTest : public TemplateTest {};

// A square piece whose top edge lies at y = 500 - 500 s in size s (10000
// wide, down to y = 10000), with leg points at x = 4500 and 5500 on it and a
// free point at (5000, 3000).
struct CLegPiece {
    // Holds the style that the raw pointers below belong to, so a piece, point or dart taken from
    // this struct must not be used after the struct has gone. The loops that build a new one for
    // each case rely on this to start from an empty style.
    std::unique_ptr<CTplStyle> style = ThreeSizes();
    CTplPiece* piece = nullptr;
    std::vector<CTplPoint*> corners;
    CTplPoint* leg1 = nullptr;
    CTplPoint* leg2 = nullptr;
    CTplPoint* apex = nullptr;

    // Gives 500, 0 and -500 for the sizes 0, 1 and 2. As y runs down to 10000, a smaller value
    // means a taller piece. Several tests read size 1 because its top edge lies at y = 0, which
    // makes the expected coordinates plain numbers.
    static int Top(int size) { return 500 - 500 * size; }

    // The offset is added to the top edge's height in each size, so the point keeps its distance
    // from that edge while the edge is graded. A positive offset goes into the piece and a
    // negative one out of it: OnTop(4500, -5000) lies at y = -4500, -5000 and -5500 in the three
    // sizes.
    CTplPoint* OnTop(int x, int off = 0) {
        return Placed(*style, {x, Top(0) + off}, {x, Top(1) + off}, {x, Top(2) + off});
    }

    // With a cut width of 0 no outer record is made and the piece has no cut line, which makes
    // GetOuterShape fail. A positive width puts the cut line outside the seam line, at Top(size) -
    // cutWidth along the top edge. A negative one puts it inside, so -200 gives Top(size) + 200.
    explicit CLegPiece(int cutWidth = 0) {
        style->SetScale(100);
        piece = new CTplPiece(style.get());
        style->AddPieceTail(piece);
        // The corners run top left, top right, bottom right, bottom left, and this order is the
        // direction of the outline. On the top edge "forwards" therefore means growing x, and on
        // the right edge growing y. The lower two corners stay put in all sizes, so grading moves
        // the top edge and changes the length of the sides.
        corners = {OnTop(0), OnTop(10000), Placed(*style, {10000, 10000}, {10000, 10000}, {10000, 10000}),
                   Placed(*style, {0, 10000}, {0, 10000}, {0, 10000})};
        // The ring border joins the corners in their order and closes from the last to the first,
        // so the left edge is the closing side. Code that walks the polyline as an open list has
        // to add that side itself.
        CTplPieceBorder* border = AddRingBorder(*style, *piece, corners);
        if (cutWidth)
            for (CTplPoint* c : corners) border->AddOuter(c, cutWidth, cutWidth, 1, 0);
        leg1 = OnTop(4500);
        leg2 = OnTop(5500);
        // This point is not graded. Its distance from the top edge is therefore 2500, 3000 and
        // 3500 in the three sizes, while a dart placed by a depth formula keeps the same distance
        // in each of them. Expected values for apex-point darts must be worked out per size for
        // this reason.
        apex = Add<CTplPointFree>(*style, CPoint(5000, 3000));
    }
    // A null leg stands for the fixture's own leg point, so this helper cannot build a dart with a
    // missing leg. Tests that need one build a whole dart first and then replace the point by
    // null. That order also leaves a computed shape behind, against which they can compare.
    CTplPieceVDart4* AddDart(int depth, int foldSide = 0, CTplPoint* a = nullptr, CTplPoint* b = nullptr) {
        auto* dart = new CTplPieceVDart4(piece);
        CTplPieceVDart4::CParams p;
        p.legPoint1 = a ? a : leg1;
        p.legPoint2 = b ? b : leg2;
        p.depth = ConstantFormula(style.get(), depth);
        p.foldSide = foldSide;
        p.notchType = 1;
        // The notch depth and width differ so that a test can tell them apart when both are packed
        // into one vertex coordinate, as 300 | (100 << 16).
        p.notchDepth = 300;
        p.notchWidth = 100;
        dart->SetParams(p);
        piece->AddItem(dart);
        return dart;
    }
};

TEST_F(TemplateLegDartTest, DepthDartOnTheSeamAndCutLinesInEverySize) {
    CLegPiece f(1000);
    CTplPieceVDart4* dart = f.AddDart(3000);
    // Has the same two legs as the first dart with their record order exchanged. Equal shapes in
    // each size show that the first and second leg end come from the outline's direction and not
    // from the parameters.
    CTplPieceVDart4* swapped = f.AddDart(3000, 0, f.leg2, f.leg1);
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        const int top = CLegPiece::Top(size);
        CTplDartShape s;
        ASSERT_TRUE(dart->GetShape(size, s));
        EXPECT_EQ(s.Base, CPoint(5000, top));
        // With fold side 0 nothing is folded, and the fold point falls on the base. The fold tests
        // take a difference between these two points as the sign that a cap was built.
        EXPECT_EQ(s.FoldPoint, s.Base);
        EXPECT_EQ(s.Apex.x, 5000);
        // The apex lies inside the piece, the depth away from the mouth.
        EXPECT_EQ(s.Apex.y, top + 3000);
        CTplDartShape t;
        swapped->GetShape(size, t);
        EXPECT_EQ(t, s) << "the legs are ordered by the outline, not by the record";
        CTplDartShape o;
        ASSERT_TRUE(dart->GetOuterShape(size, o));
        // The legs and the mouth meet the cut line 1000 above on the lines
        // from the apex.
        EXPECT_EQ(o.Base, CPoint(5000, top - 1000));
        EXPECT_EQ(o.Apex, s.Apex);
        // Similar triangles: the apex is 3000 from the seam line and 4000 from the cut line, so
        // half the mouth grows from 500 to 500 * 4000 / 3000 = 666.7, rounded to 667. It is the
        // same in each size, because the depth is measured from the mouth, which moves with the
        // top edge.
        EXPECT_EQ(std::abs(o.LegEnd1.x - 5000), std::lround(500.0 * 4000 / 3000));
        EXPECT_EQ(o.LegEnd1.y, top - 1000);
        // The bounds take the cut line's shape where there is one, so the top is top - 1000 and
        // not the seam line. Right and bottom are exclusive in a CRect, hence the + 1 on the wider
        // leg end and on the apex at top + 3000. The choice of the smaller x avoids relying on
        // which leg is first.
        EXPECT_EQ(dart->GetBounds(size), CRect(o.LegEnd1.x < o.LegEnd2.x ? o.LegEnd1.x : o.LegEnd2.x, top - 1000,
                                               (o.LegEnd1.x < o.LegEnd2.x ? o.LegEnd2.x : o.LegEnd1.x) + 1,
                                               top + 3001));
    }
}

// A folded dart whose lines from the apex meet the cut line only behind the
// apex (leg points far off the piece): the pass over the cut line fails and
// leaves the points, but the fold is still taken on the cut line with them,
// so the cap is never left at the mouth.
TEST_F(TemplateLegDartTest, AFailedCutLinePassStillFoldsTheCap) {
    CLegPiece f(1000);
    // The legs lie at top - 5000 and the apex, 1000 deeper, at top - 4000. The cut line at top -
    // 1000 is thus on the far side of the apex, and a line drawn from the apex through a leg moves
    // away from it.
    CTplPoint* farLeft = f.OnTop(4500, -5000);
    CTplPoint* farRight = f.OnTop(5500, -5000);
    for (const int side : {1, 2}) {
        SCOPED_TRACE(side);
        CTplPieceVDart4* dart = f.AddDart(1000, side, farLeft, farRight);
        for (int size = 0; size < 3; ++size) {
            SCOPED_TRACE(size);
            CTplDartShape o;
            // The call succeeds although the pass over the cut line fails: its result says that
            // there is a cut line shape, not that each point was carried onto the cut line.
            ASSERT_TRUE(dart->GetOuterShape(size, o));
            const int top = CLegPiece::Top(size);
            EXPECT_EQ(o.Base, CPoint(5000, top - 5000)) << "the mouth stays where the pass left it";
            EXPECT_NE(o.FoldPoint, o.Base) << "the cap folded towards a leg";
            CTplDartShape s;
            ASSERT_TRUE(dart->GetShape(size, s));
            // The seam line's fold is checked too, since it is computed apart from the cut line's.
            // A failure on one line must not cost the other its cap.
            EXPECT_NE(s.FoldPoint, s.Base);
        }
    }
}

// Runs one depth dart through its ordinary, folded and degenerate inputs in size 0, where the top
// edge is at y = 500. Two failures are told apart here: coincident legs give 0 but still store a
// collapsed shape, while a missing leg gives 0 and stores nothing.
TEST_F(TemplateLegDartTest, DepthsFoldsAndFailures) {
    struct Case {
        const char* name;
        int depth;
        int foldSide;
        // The expected result of Recompute. It is kept apart from the shape checks because 0 does
        // not mean that the shape was left alone.
        int ok;
        bool sameLegs;
        bool nullLeg;
    } cases[] = {
        {"depth 0: the apex on the mouth", 0, 0, 1, false, false},
        {"negative depth: mirrored across the chord", -3000, 0, 1, false, false},
        {"fold towards the second leg", 3000, 1, 1, false, false},
        {"fold towards the first leg", 3000, 2, 1, false, false},
        {"fold side out of range acts as none", 3000, 7, 1, false, false},
        {"coincident legs", 3000, 1, 0, true, false},
        {"missing leg keeps the old shape", 3000, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLegPiece f;
        CTplPieceVDart4* dart = f.AddDart(c.depth, c.foldSide, f.leg1, c.sameLegs ? f.leg1 : f.leg2);
        CTplDartShape before;
        // Computes the shape while both legs are still there. The missing-leg case needs this:
        // without an earlier computed shape, "kept" could not be told from "never computed".
        dart->GetShape(0, before);
        if (c.nullLeg) {
            dart->ReplaceElement(f.leg2, nullptr);
            EXPECT_EQ(dart->Recompute(0), 0);
            CTplDartShape s;
            dart->GetShape(0, s);
            EXPECT_EQ(s, before);
            continue;
        }
        EXPECT_EQ(dart->Recompute(0), c.ok);
        CTplDartShape s;
        ASSERT_TRUE(dart->GetShape(0, s));
        const int top = CLegPiece::Top(0);
        if (c.sameLegs) {
            const CPoint p(4500, top);
            // All five points of the record fall on the one leg point (4500, 500). The record
            // lists base, apex, first leg end, fold point and second leg end as x, y pairs, so the
            // depth of 3000 is not applied at all when the chord has no direction.
            EXPECT_EQ(s, CTplDartShape(p.x, p.y, p.x, p.y, p.x, p.y, p.x, p.y, p.x, p.y));
            continue;
        }
        // The sign of the depth counts: with the mouth at y = 500, a depth of -3000 puts the apex
        // at y = -2500, outside the piece, and a depth of 0 leaves it on the mouth at (5000, 500).
        EXPECT_EQ(s.Apex, CPoint(5000, top + c.depth));
        if (c.foldSide == 1 || c.foldSide == 2) {
            // Side 1 folds towards the second leg and side 2 towards the first, both counted along
            // the outline. The other leg is needed as well, to tell in which direction the outline
            // leaves the mouth at the fold leg.
            const CPoint leg = c.foldSide == 1 ? s.LegEnd2 : s.LegEnd1;
            const CPoint other = c.foldSide == 1 ? s.LegEnd1 : s.LegEnd2;
            // The outline runs on away from the mouth.
            const double along = leg.x > other.x ? 1.0 : -1.0;
            // For the leg at (5500, 500) and the apex at (5000, 3500), the outline's direction (1,
            // 0) mirrored in the leg's line becomes (-35/37, -12/37). Followed from the leg end to
            // x = 5000 it rises by 500 * 12 / 35 = 171, which puts the peak near (5000, 329).
            const CPoint expected = ExpectedFold(leg, s.Apex, along, 5000);
            // One unit of play on each axis covers the rounding of points to whole coordinates. A
            // wrong fold leg or direction would be off by far more.
            EXPECT_LE(std::abs(s.FoldPoint.x - expected.x), 1);
            EXPECT_LE(std::abs(s.FoldPoint.y - expected.y), 1);
            EXPECT_LT(s.FoldPoint.y, top) << "a closed dart's peak stands out of the seam";
        } else {
            EXPECT_EQ(s.FoldPoint, s.Base);
        }
    }
}

// Compares a point just within the snapping distance with one just beyond it. Snapping serves the
// ordering of the legs, so the test checks both that the order becomes independent of the record
// and that the stored leg ends are not moved by it.
TEST_F(TemplateLegDartTest, LegPointsNearTheOutlineAreSnappedIntoIt) {
    // A leg end 3 units inside the top edge still orders the legs by the
    // outline; the leg ends themselves stay where their points are.
    for (int off : {3, 6}) {
        SCOPED_TRACE(off);
        CLegPiece f;
        CTplPoint* near = f.OnTop(5500, off);
        CTplPieceVDart4* a = f.AddDart(3000, 0, f.leg1, near);
        CTplPieceVDart4* b = f.AddDart(3000, 0, near, f.leg1);
        CTplDartShape s;
        CTplDartShape t;
        a->GetShape(1, s);
        b->GetShape(1, t);
        const std::vector<CPoint> ends = {s.LegEnd1, s.LegEnd2};
        // The ends are compared as a set, since at 6 units the order is not tied to the outline.
        // Size 1 is used, so the expected points are (4500, 0) and (5500, off), with the offset
        // still in place.
        EXPECT_TRUE(std::is_permutation(ends.begin(), ends.end(),
                                        std::vector<CPoint>{CPoint(4500, 0), CPoint(5500, off)}.begin()));
        // The order is compared at 3 units alone. At 6 units the second leg has no place on the
        // outline from which a run could be measured, so the test makes no statement about which
        // leg comes first.
        if (off == 3) {
            EXPECT_EQ(t, s);
        }
    }
}

// Gathers what the editor asks of a dart: picking with a tolerance, the vertex list with its tags,
// and the bookkeeping when a size is put in or taken out. Size 1 serves as the reference for the
// picks.
TEST_F(TemplateLegDartTest, PicksVerticesAndSizes) {
    CLegPiece f;
    CTplPieceVDart4* dart = f.AddDart(3000, 2);
    dart->m_nEndMark = 0;
    dart->m_nEndMarkDistance = 400;
    CTplDartShape s;
    dart->GetShape(1, s);
    // Reset to -1 before each pick, a value no distance can have. After a miss it must still be
    // there, which shows that HitTest writes the distance on a hit only in these cases.
    double d = -1.0;
    // Exactly the tolerance from the apex; deep inside; outside.
    EXPECT_TRUE(dart->HitTest(5000, 3000 + 20, 20.0, &d));
    EXPECT_EQ(d, 20.0);
    d = -1.0;
    // A point inside the dart but far from its key points counts as a hit and reports the
    // tolerance, here 20, as its distance. A key point nearer than the tolerance therefore gives
    // the smaller distance of the two.
    EXPECT_TRUE(dart->HitTest(5000, 1500, 20.0, &d));
    EXPECT_EQ(d, 20.0);
    d = -1.0;
    EXPECT_FALSE(dart->HitTest(5000, 3100, 20.0, &d));
    EXPECT_EQ(d, -1.0);

    int type = 0;
    CVertexList vertices;
    dart->GetOutlineVertices(0, 0, type, vertices);
    EXPECT_EQ(type, 6);
    std::vector<int> tags;
    for (POSITION p = vertices.GetHeadPosition(); p;) tags.push_back(vertices.GetNext(p).tag);
    // The tags follow the order of the vertices, so a changed order fails here even if the points
    // are right. The last entry belongs to a vertex that carries mark data in place of a position.
    EXPECT_EQ(tags, (std::vector<int>{258, 5, 2, 617}));
    // The last vertex has the end mark distance 400 as its x. Its y packs the notch: depth 300 in
    // the low half and width 100 in the high half, 300 + 100 * 65536 = 6553900. Reading it as a
    // position would stretch any bounds taken from the list.
    EXPECT_EQ(vertices.GetTail(), COutlineVertex(400, 300 | (100 << 16), 617));

    // A new size is dirty and (0, 0) until asked; a removed one shifts.
    dart->InsertSize(1);
    EXPECT_TRUE(dart->IsDirty(1));
    EXPECT_FALSE(dart->IsDirty(2));
    dart->RemoveSize(1);
    CTplDartShape again;
    dart->GetShape(1, again);
    EXPECT_EQ(again, s);
}

TEST_F(TemplateLegDartTest, WithoutACutLineAndCollapsedBounds) {
    CLegPiece f;
    CTplPieceVDart4* dart = f.AddDart(3000);
    // No cut line: the caller's record stays and the cut line is not folded.
    CTplDartShape mine(1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
    EXPECT_FALSE(dart->GetOuterShape(1, mine));
    EXPECT_EQ(mine, CTplDartShape(1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
    CPointList ring;
    ring.AddTail(CPoint(0, 0));
    ring.AddTail(CPoint(10000, 0));
    ring.AddTail(CPoint(10000, 10000));
    // With no cut line there is no mouth to replace, so the three-point ring must come back with
    // three points. The ring need not be an outline of the piece for this check.
    dart->FoldIntoOuterOutline(1, ring);
    EXPECT_EQ(ring.GetCount(), 3);
    // The seam line takes the mouth: the legs and the fold point.
    f.piece->GetBorderPolyline(1, ring);
    dart->FoldIntoOutline(1, ring);
    EXPECT_EQ(ring.GetCount(), 7);

    // Coincident legs: one point, bounds 1 x 1, turned bounds without the +1.
    CTplPieceVDart4* point = f.AddDart(3000, 0, f.leg1, f.leg1);
    // In size 1 the collapsed dart lies at (4500, 0). The exclusive right and bottom edges make
    // its bounds one unit wide and high, not empty.
    EXPECT_EQ(point->GetBounds(1), CRect(4500, 0, 4501, 1));
    const CRect turned = point->GetRotatedBounds(1, 0, 0, 0.0, 1.0);
    EXPECT_EQ(turned.left, turned.right);
    EXPECT_EQ(turned.top, turned.bottom);
}

// These darts do not touch the outline, so there is nothing to order the legs by and the sign of
// the depth alone chooses the side. Small coordinates near the origin are enough, and they need
// not lie inside the piece for the shape to be computed.
TEST_F(TemplateLegDartTest, InnerDartsByDepthAndByThreePoints) {
    CLegPiece f;
    CTplPoint* o = Add<CTplPointFree>(*f.style, CPoint(0, 0));
    CTplPoint* x = Add<CTplPointFree>(*f.style, CPoint(100, 0));
    CTplPoint* y = Add<CTplPointFree>(*f.style, CPoint(0, 100));
    CTplPoint* far = Add<CTplPointFree>(*f.style, CPoint(50, 200));
    struct Case {
        int depth;
        CPoint apex;
    } byDepth[] = {{50, {50, 50}}, {-50, {50, -50}}, {0, {50, 0}}};
    for (const Case& c : byDepth) {
        SCOPED_TRACE(c.depth);
        auto* dart = new CTplPieceInnerVDart8(f.piece);
        // The item is added before it has parameters here, while other helpers set them first.
        // Both orders are used, since SetParams is what marks the shapes for computing.
        f.piece->AddItem(dart);
        CTplPieceInnerVDart8::CParams p;
        p.legPoint1 = o;
        p.legPoint2 = x;
        p.depth = ConstantFormula(f.style.get(), c.depth);
        dart->SetParams(p);
        CTplDartShape s;
        ASSERT_TRUE(dart->GetShape(0, s));
        // The legs keep the order of the record: the first end is (0, 0), the second (100, 0).
        // Base and fold point share the middle of the chord, (50, 0), and a depth of 50 sets the
        // apex at right angles to it at (50, 50).
        EXPECT_EQ(s, CTplDartShape(50, 0, c.apex.x, c.apex.y, 0, 0, 50, 0, 100, 0));
        int type = 0;
        CVertexList vertices;
        dart->GetOutlineVertices(0, 0, type, vertices);
        EXPECT_EQ(type, 9);
        // Three vertices against four for the dart on the outline: an inner dart has no notch, and
        // so no extra vertex that carries mark data.
        EXPECT_EQ(vertices.GetCount(), 3);
    }
    // Each case names its points by element, so two roles can share one point. That is how the
    // cases with the apex on a leg end get exactly equal coordinates in every size.
    struct Three {
        const char* name;
        CTplPoint* l1;
        CTplPoint* l2;
        CTplPoint* apex;
        int ok;
        CPoint mouth;
    } byPoints[] = {
        // The bisector divides the chord as the legs' lengths, 100 : 141.
        {"right angle at the apex", o, x, y, 1, {41, 0}},
        {"equal legs", o, x, far, 1, {50, 0}},
        // The apex on the chord between the leg ends: the bisector of the
        // straight angle stands on the chord at the apex.
        {"apex between the leg ends", o, x, Add<CTplPointFree>(*f.style, CPoint(30, 0)), 1, {30, 0}},
        // An apex on a leg end: the bisector runs through it, so the mouth
        // is that leg end, whichever it is.
        {"apex on the second leg end", o, x, x, 1, {100, 0}},
        {"apex on the first leg end", o, y, o, 1, {0, 0}},
        // No chord to meet: the second leg end.
        {"leg ends together", o, o, x, 1, {0, 0}},
    };
    for (const Three& c : byPoints) {
        SCOPED_TRACE(c.name);
        auto* dart = new CTplPieceInnerVDart32(f.piece);
        f.piece->AddItem(dart);
        CTplPieceInnerVDart32::CParams p;
        p.legPoint1 = c.l1;
        p.legPoint2 = c.l2;
        p.apexPoint = c.apex;
        dart->SetParams(p);
        // The degenerate cases give 1 as well: unlike a depth dart with coincident legs, a dart of
        // three given points always finds a mouth here, if need be on a leg end.
        EXPECT_EQ(dart->Recompute(0), c.ok);
        CTplDartShape s;
        ASSERT_TRUE(dart->GetShape(0, s));
        // In the right-angled case the legs are 100 and 141.4 long, so the mouth divides the chord
        // at 100 / 241.4 = 0.414 of its length and lands on x = 41. The middle of the chord would
        // be 50, so the case tells the bisector from the midpoint.
        EXPECT_EQ(s.Base, c.mouth);
        EXPECT_EQ(s.FoldPoint, c.mouth);
        // Without formulas no measure concerns it.
        CTplMeasure* m = f.style->AddMeasure("Waist");
        EXPECT_FALSE(dart->OnMeasureChanged(m));
        EXPECT_FALSE(dart->OnMeasureRemoved(m));
    }
}

// ---- On the outline, the apex a point of its own -----------------------------------

CTplPieceVDart16* AddApexDart(CLegPiece& f, CTplPoint* l1, CTplPoint* l2, CTplPoint* apex, int foldSide = 0) {
    auto* dart = new CTplPieceVDart16(f.piece);
    CTplPieceVDart16::CParams p;
    p.legPoint1 = l1;
    p.legPoint2 = l2;
    p.apexPoint = apex;
    p.foldSide = foldSide;
    p.notchType = 1;
    dart->SetParams(p);
    f.piece->AddItem(dart);
    return dart;
}

// The dart is given one leg point, and the other end is found by walking the width along the
// outline from it, forwards for a positive width and backwards for a negative one. The item
// belongs to the fixture's piece once it is added.
CTplPieceVDart64* AddWidthDart(CLegPiece& f, CTplPoint* leg, int width, CTplPoint* apex, int foldSide = 0) {
    auto* dart = new CTplPieceVDart64(f.piece);
    CTplPieceVDart64::CParams p;
    p.legPoint = leg;
    p.apexPoint = apex;
    p.width = ConstantFormula(f.style.get(), width);
    p.foldSide = foldSide;
    dart->SetParams(p);
    f.piece->AddItem(dart);
    return dart;
}

// Where the bisector at the apex meets the chord: it divides the chord as the
// legs' lengths.
CPoint ChordByLegs(CPoint a, CPoint p1, CPoint p2) {
    const double d1 = std::hypot(p1.x - a.x, p1.y - a.y);
    const double d2 = std::hypot(p2.x - a.x, p2.y - a.y);
    const double t = d1 / (d1 + d2);
    return CPoint(static_cast<int>(std::lround(p1.x + t * (p2.x - p1.x))),
                  static_cast<int>(std::lround(p1.y + t * (p2.y - p1.y))));
}

// Allows one unit on each axis, since the tests and the code may round the same real point at
// different steps.
bool Near(CPoint a, CPoint b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

// Compares four darts that should be one: by three points in either record order, and by a width
// from either leg. As the apex is fixed while the mouth follows the top edge, the opening on the
// cut line differs by size and is worked out anew each time.
TEST_F(TemplateLegDartTest, ApexPointDartOnTheSeamAndCutLinesInEverySize) {
    CLegPiece f(1000);
    CTplPieceVDart16* dart = AddApexDart(f, f.leg1, f.leg2, f.apex);
    CTplPieceVDart16* swapped = AddApexDart(f, f.leg2, f.leg1, f.apex);
    // The same legs by a width from either end: forwards from the first,
    // backwards from the second.
    CTplPieceVDart64* forwards = AddWidthDart(f, f.leg1, 1000, f.apex);
    CTplPieceVDart64* backwards = AddWidthDart(f, f.leg2, -1000, f.apex);
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        const int top = CLegPiece::Top(size);
        CTplDartShape s;
        ASSERT_TRUE(dart->GetShape(size, s));
        // A symmetric dart: the bisector halves the chord.
        EXPECT_EQ(s.Apex, CPoint(5000, 3000));
        EXPECT_EQ(s.FoldPoint, CPoint(5000, top));
        EXPECT_EQ(s.Base, CPoint(5000, top));
        CTplDartShape t;
        swapped->GetShape(size, t);
        EXPECT_EQ(t, s) << "the legs are ordered by the outline, not by the record";
        CTplDartShape w;
        forwards->GetShape(size, w);
        EXPECT_EQ(w.LegEnd1, CPoint(4500, top)) << "the first along the outline";
        EXPECT_EQ(w.LegEnd2, CPoint(5500, top));
        EXPECT_EQ(w.FoldPoint, s.FoldPoint);
        EXPECT_EQ(w.Base, s.Base);
        CTplDartShape b;
        backwards->GetShape(size, b);
        EXPECT_EQ(b, w) << "a negative width walks back from the leg point";

        // The cut line 1000 above: legs and mouth carried along the lines
        // from the apex, the fold point on the bisector again.
        CTplDartShape o;
        ASSERT_TRUE(dart->GetOuterShape(size, o));
        EXPECT_EQ(o.Apex, s.Apex);
        EXPECT_EQ(o.Base, CPoint(5000, top - 1000));
        EXPECT_EQ(o.FoldPoint, CPoint(5000, top - 1000));
        // The half mouth of 500 grows by the ratio of the distances from the apex to the two
        // lines. For the sizes 0, 1 and 2 this gives 500 * 3500 / 2500 = 700, 500 * 4000 / 3000 =
        // 667 and 500 * 4500 / 3500 = 643.
        const double reach = 500.0 * (3000 - top + 1000) / (3000 - top);
        EXPECT_EQ(std::abs(o.LegEnd1.x - 5000), std::lround(reach));
        EXPECT_EQ(o.LegEnd1.y, top - 1000);
        CTplDartShape ow;
        ASSERT_TRUE(forwards->GetOuterShape(size, ow));
        // Here the left leg is expected as the first by its signed position, where the check
        // before it takes the absolute distance. The width dart's order along the outline was
        // already settled on the seam line.
        EXPECT_EQ(ow.LegEnd1, CPoint(5000 - static_cast<int>(std::lround(reach)), top - 1000));
        EXPECT_EQ(ow.FoldPoint, o.FoldPoint);
    }
}

TEST_F(TemplateLegDartTest, ApexPointDartCarriesEachPointOntoTheCutLineOnItsOwn) {
    // An apex above the piece and a first leg point above it: the line from
    // the apex through that leg meets the cut line (y = -500) only behind
    // the apex, so that leg end stays; the second leg end is still carried
    // onto the cut line, and the result tells the miss.
    CLegPiece f(1000);
    CTplPoint* apex = Add<CTplPointFree>(*f.style, CPoint(5000, -3000));
    CTplPoint* high = Add<CTplPointFree>(*f.style, CPoint(4500, -4000));
    CTplPieceVDart16* dart = AddApexDart(f, high, f.leg2, apex);
    // The 0 reports that one point could not be carried, but the shape is stored all the same, and
    // the next call still gives it out. A caller that drops the shape on 0 would lose the leg end
    // that was carried.
    EXPECT_EQ(dart->Recompute(0), 0);
    CTplDartShape o;
    ASSERT_TRUE(dart->GetOuterShape(0, o));
    EXPECT_EQ(o.LegEnd1, CPoint(4500, -4000));
    // On the line from (5000, -3000) through (5500, 500), at y = -500.
    EXPECT_EQ(o.LegEnd2, CPoint(5357, -500)) << o.LegEnd2.x << " " << o.LegEnd2.y;
}

// Runs the three-point dart on the outline through its normal, folded and degenerate inputs in
// size 0. The fold point and the base are checked apart: the first is where the cap or the
// bisector lies, the second where the line from the apex to it meets the outline.
TEST_F(TemplateLegDartTest, ApexPointDartFoldsAndFailures) {
    // Names which set of checks a case gets. Three of the values also change the points that are
    // built, so a new case needs both the right value here and a fitting apex in the table.
    enum Expect { kOnChord, kFolded, kApexOnLeg, kKept, kAcrossCorner, kOffOutline };
    struct Case {
        const char* name;
        CPoint apex;
        int foldSide;
        int ok;
        Expect expect;
    } cases[] = {
        {"symmetric, not folded", {5000, 3000}, 0, 1, kOnChord},
        {"leaning apex: the chord divided as the legs", {4000, 3000}, 0, 1, kOnChord},
        {"apex outside the piece", {5200, -4000}, 0, 1, kOnChord},
        {"fold side out of range acts as none", {4000, 3000}, 7, 1, kOnChord},
        {"folded towards the second leg", {5000, 3000}, 1, 1, kFolded},
        {"folded towards the first leg", {5000, 3000}, 2, 1, kFolded},
        {"apex on the first leg point", {4500, 500}, 1, 1, kApexOnLeg},
        {"missing apex keeps the old shape", {5000, 3000}, 0, 0, kKept},
        {"legs across a corner: the mouth stays on the chord", {7000, 3000}, 0, 1, kAcrossCorner},
        // Leg ends off the outline: no direction to mirror, the fold leg.
        {"no outline at the second leg", {5000, 3000}, 1, 1, kOffOutline},
        {"no outline at the first leg", {5000, 3000}, 2, 1, kOffOutline},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLegPiece f;
        CTplPoint* apex = Add<CTplPointFree>(*f.style, c.apex);
        CTplPoint* leg1 = f.leg1;
        CTplPoint* leg2 = f.leg2;
        // Uses the leg's own element and not a second point at the same place, so the distance
        // from the apex to that leg is exactly zero.
        if (c.expect == kApexOnLeg) apex = f.leg1;
        if (c.expect == kAcrossCorner) {
            // The legs lie on either side of the top right corner at (10000, 500), and the chord
            // cuts that corner off. For the apex (7000, 3000) the bisector meets it near (9488,
            // 988), which is inside the piece and not on its outline.
            leg1 = Add<CTplPointFree>(*f.style, CPoint(9000, 500));
            leg2 = Add<CTplPointFree>(*f.style, CPoint(10000, 1500));
        }
        if (c.expect == kOffOutline) {
            // The legs lie 100 units below the top edge at y = 500, far more than the snapping
            // distance of a few units. There is then no place on the outline to take a direction
            // from.
            leg1 = Add<CTplPointFree>(*f.style, CPoint(4500, 600));
            leg2 = Add<CTplPointFree>(*f.style, CPoint(5500, 600));
        }
        CTplPieceVDart16* dart = AddApexDart(f, leg1, leg2, apex, c.foldSide);
        CTplDartShape before;
        dart->GetShape(0, before);
        // The shape was computed just before, so Recompute has something to keep. Replacing the
        // apex by null marks the sizes dirty, and the call below must clear that flag although it
        // computes nothing.
        if (c.expect == kKept) dart->ReplaceElement(apex, nullptr);
        EXPECT_EQ(dart->Recompute(0), c.ok);
        // The flag is cleared in the case that fails as well. If it stayed set, each later request
        // for the shape would try the same failing computation again.
        EXPECT_FALSE(dart->IsDirty(0));
        CTplDartShape s;
        ASSERT_TRUE(dart->GetShape(0, s));
        switch (c.expect) {
        case kKept: EXPECT_EQ(s, before); break;
        case kOnChord:
            EXPECT_EQ(s.Apex, c.apex);
            EXPECT_TRUE(Near(s.FoldPoint, ChordByLegs(s.Apex, s.LegEnd1, s.LegEnd2))) << s.FoldPoint.x;
            EXPECT_EQ(s.Base, s.FoldPoint) << "the fold point lies on the outline";
            break;
        case kAcrossCorner:
            EXPECT_TRUE(Near(s.FoldPoint, ChordByLegs(s.Apex, s.LegEnd1, s.LegEnd2))) << s.FoldPoint.x;
            EXPECT_EQ(s.Base, s.FoldPoint) << "the segment to it never reaches the outline";
            break;
        case kFolded: {
            const CPoint leg = c.foldSide == 1 ? s.LegEnd2 : s.LegEnd1;
            const CPoint other = c.foldSide == 1 ? s.LegEnd1 : s.LegEnd2;
            // For the leg at (5500, 500) and the apex (5000, 3000), the direction (1, 0) mirrored
            // in the leg's line is (-24/26, -10/26). It reaches x = 5000 after rising 500 * 10 /
            // 24 = 208, so the peak is near (5000, 292).
            const CPoint expected = ExpectedFold(leg, s.Apex, leg.x > other.x ? 1.0 : -1.0, 5000);
            EXPECT_TRUE(Near(s.FoldPoint, expected)) << s.FoldPoint.x << " " << s.FoldPoint.y;
            EXPECT_LT(s.FoldPoint.y, 500) << "a closed dart's peak stands out of the seam";
            EXPECT_EQ(s.Base, CPoint(5000, 500)) << "where the segment to the peak crosses the outline";
            break;
        }
        case kOffOutline:
            EXPECT_EQ(s.FoldPoint, c.foldSide == 1 ? s.LegEnd2 : s.LegEnd1);
            EXPECT_NE(s.LegEnd1, s.LegEnd2);
            break;
        case kApexOnLeg:
            // The leg from the apex to this end has no length, so the fold point drops onto the
            // leg end itself. The base is then the middle of the chord, (4500 + 5500) / 2 = 5000,
            // and not the fold point as in the other unfolded shapes.
            EXPECT_EQ(s.FoldPoint, s.LegEnd1);
            EXPECT_EQ(s.Base, CPoint(5000, 500));
            break;
        }
    }
}

// Follows the walk along the outline in both directions, past a corner, and with no width at all.
// The second half checks what makes such a dart recompute: its width formula does, its marks do
// not, and a missing point leaves the last shape standing.
TEST_F(TemplateLegDartTest, WidthDartWalksTheOutlineBothWays) {
    struct Case {
        const char* name;
        bool fromSecond;
        int width;
        // Offsets are taken from the top edge, so one table serves all three sizes. Going back
        // 5000 from x = 4500 uses 4500 to reach the corner at x = 0 and the last 500 down the left
        // edge, which gives (0, 500). Forwards from 5500 it is 4500 to the right corner and 500
        // down.
        CPoint end1;  // in size s, y offset from the top edge
        CPoint end2;
    } cases[] = {
        {"forwards along the top edge", false, 1000, {4500, 0}, {5500, 0}},
        {"backwards from the first point", false, -1000, {3500, 0}, {4500, 0}},
        {"backwards round the corner", false, -5000, {0, 500}, {4500, 0}},
        {"forwards round the corner", true, 5000, {5500, 0}, {10000, 500}},
        {"width 0: both ends on the point", false, 0, {4500, 0}, {4500, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLegPiece f;
        CTplPieceVDart64* dart = AddWidthDart(f, c.fromSecond ? f.leg2 : f.leg1, c.width, f.apex);
        for (int size = 0; size < 3; ++size) {
            SCOPED_TRACE(size);
            const int top = CLegPiece::Top(size);
            EXPECT_EQ(dart->Recompute(size), 1);
            CTplDartShape s;
            ASSERT_TRUE(dart->GetShape(size, s));
            // The ends are listed along the outline and not from the given point outwards. For a
            // negative width the leg point is therefore the second end, as in the case that goes
            // from 4500 back to 3500.
            EXPECT_EQ(s.LegEnd1, CPoint(c.end1.x, top + c.end1.y));
            EXPECT_EQ(s.LegEnd2, CPoint(c.end2.x, top + c.end2.y));
            EXPECT_EQ(s.Apex, CPoint(5000, 3000));
            // With width 0 both ends are the same point and there is no chord to divide, so only
            // the leg ends and the apex are checked in that case.
            if (c.width != 0) {
                EXPECT_TRUE(Near(s.FoldPoint, ChordByLegs(s.Apex, s.LegEnd1, s.LegEnd2))) << s.FoldPoint.x;
            }
        }
    }

    // The width follows its formula; the marks alone leave the shapes.
    CLegPiece f;
    CTplMeasure* m = f.style->AddMeasure("Waist");
    CTplPieceVDart64* dart = AddWidthDart(f, f.leg1, 1000, f.apex);
    CTplPieceVDart64::CParams p;
    dart->GetParams(p);
    // The parameters are read back first and only the width is exchanged, for a formula in which
    // the measure occurs. Points and marks go back as they were.
    p.width = ConstantFormula(f.style.get(), 1000, m);
    dart->SetParams(p);
    Clean(dart);
    EXPECT_TRUE(dart->OnMeasureChanged(m));
    // Needed before the marks are set: the changed measure has just made the sizes dirty, and
    // without this the next check could not tell that SetMarkSettings leaves the shapes alone.
    Clean(dart);
    p.endMark = 1;
    p.foldSide = 2;
    // Two values differ from the dart's own: the end mark, which must be taken over, and the fold
    // side, which must be ignored. Taking the fold side without marking the sizes dirty would
    // leave stored shapes that no longer fit the parameters.
    dart->SetMarkSettings(p);
    EXPECT_FALSE(dart->IsDirty(-1));
    EXPECT_EQ(dart->m_nEndMark, 1);
    EXPECT_EQ(dart->m_nFoldSide, 0) << "the fold side changes the shape and is not a mark";
    // A missing leg point or apex keeps what was there.
    CTplDartShape before;
    dart->GetShape(1, before);
    // The missing point is put in after a shape has been read. The comparison then shows that
    // Recompute leaves the record untouched and does not clear it or store a half-built one.
    dart->ReplaceElement(f.apex, nullptr);
    EXPECT_EQ(dart->Recompute(1), 0);
    CTplDartShape after;
    dart->GetShape(1, after);
    EXPECT_EQ(after, before);
    // Three points, no formula: no measure concerns it.
    CTplPieceVDart16* three = AddApexDart(f, f.leg1, f.leg2, f.apex);
    Clean(three);
    EXPECT_FALSE(three->OnMeasureChanged(m));
    EXPECT_FALSE(three->OnMeasureRemoved(m));
    EXPECT_FALSE(three->IsDirty(-1));
}

// ---- Tapered darts on the outline -------------------------------------------------

// A tapered dart with its mouth centre on the top edge at x = 5000, the bend
// centre at (5000, 2500) and the apex at (5000, 5000) unless given.
CTplPieceTaperedDart* AddTaperedDart(CLegPiece& f, int mouthWidth, int bendWidth, int fold = 0,
                                     CTplPoint* bend = nullptr, CTplPoint* apex = nullptr, CTplPoint* mouth = nullptr) {
    auto* dart = new CTplPieceTaperedDart(f.piece);
    CTplPieceTaperedDart::CParams p;
    // The default mouth centre is graded with the top edge, while bend and apex stay in place. The
    // distance from mouth to bend is therefore 2000, 2500 and 3000 in the three sizes, and the
    // slope of the legs changes with it.
    p.centrePoint = mouth ? mouth : f.OnTop(5000);
    p.bendCentre = bend ? bend : Add<CTplPointFree>(*f.style, CPoint(5000, 2500));
    p.apexPoint = apex ? apex : Add<CTplPointFree>(*f.style, CPoint(5000, 5000));
    p.mouthWidth = ConstantFormula(f.style.get(), mouthWidth);
    p.bendWidth = ConstantFormula(f.style.get(), bendWidth);
    p.foldDirection = fold;
    p.notchType = 1;
    p.notchDepth = 300;
    p.notchWidth = 100;
    // The mark values all differ from one another, so a drawing or record that takes the wrong
    // field shows a wrong number. The apex mark distance of 500 is what puts the end of the centre
    // line at y = 4500.
    p.apexMarkDistance = 500;
    p.apexMarkSize = 40;
    p.bendMarkInset = 100;
    p.bendMarkSize = 30;
    dart->SetParams(p);
    f.piece->AddItem(dart);
    return dart;
}

// The length of the run forwards along the piece's outline from one point
// to the other.
int ForwardRun(CLegPiece& f, int size, CPoint from, CPoint to) {
    CPointList outline;
    f.piece->GetBorderPolyline(size, outline);
    // The run is measured between points of the polyline, so both ends are first put into it. This
    // changes the local list and the two parameters, which are copies; neither the piece nor the
    // caller's points are touched.
    SnapIntoOutline(outline, from);
    SnapIntoOutline(outline, to);
    return CcwRunLength(100, outline, from, to);
}

// Both widths may be negative, and the sign exchanges the two ends of that width. The test shows
// that only the pairing of mouth end and bend depends on the signs. Which leg is called first
// depends on the outline.
TEST_F(TemplateLegDartTest, TaperedDartOnTheSeamAndCutLinesInEverySize) {
    struct Case {
        const char* name;
        int mouth;
        int bend;
        // True when the signs of the two widths differ. The legs then cross the centre line
        // between mouth and bend, and each bend must stay with the mouth end it was computed with
        // when the legs are put in order.
        bool crossed;  // the bend computed with a leg end lies on the other side
    } cases[] = {
        {"both widths positive", 1000, 600, false},
        {"both negative: the same dart", -1000, -600, false},
        {"only the mouth negative: each bend stays with its leg", -1000, 600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLegPiece f(1000);
        CTplPieceTaperedDart* dart = AddTaperedDart(f, c.mouth, c.bend);
        for (int size = 0; size < 3; ++size) {
            SCOPED_TRACE(size);
            const int top = CLegPiece::Top(size);
            CTplQuadDartShape s;
            ASSERT_TRUE(dart->GetShape(size, s));
            EXPECT_EQ(s.MouthPoint, CPoint(5000, top));
            EXPECT_EQ(s.BendPoint, CPoint(5000, 2500));
            EXPECT_EQ(s.Apex, CPoint(5000, 5000));
            EXPECT_EQ(s.CapPoint, s.MouthPoint) << "not folded";
            // The mouth ends on the outline, the first one where the short
            // run towards the other starts.
            EXPECT_EQ(s.LegEnd1.y, top);
            EXPECT_EQ(s.LegEnd2.y, top);
            EXPECT_EQ(std::abs(s.LegEnd1.x - s.LegEnd2.x), 1000);
            // The run from the first end to the second must be the 1000 units of the mouth. With
            // the ends exchanged it would be the whole way round the piece less those 1000, so
            // this check fixes the order without naming left or right.
            EXPECT_EQ(ForwardRun(f, size, s.LegEnd1, s.LegEnd2), 1000);
            const bool sameSide = (s.LegEnd1.x < 5000) == (s.Bend1.x < 5000);
            EXPECT_EQ(sameSide, !c.crossed);
            // Half of the bend width of 600. The check is on the distance because the side depends
            // on the signs, which the comparison above it covers.
            EXPECT_EQ(std::abs(s.Bend1.x - 5000), 300);
            EXPECT_EQ(s.Bend1.x + s.Bend2.x, 10000);
            EXPECT_EQ(s.Bend1.y, 2500);

            // The cut line 1000 above: the mouth ends carried along their
            // legs, the mouth centre along the centre line; bends and apex
            // unmoved.
            CTplQuadDartShape o;
            // The mouth ends are carried along their own legs, from the bend through the leg end,
            // and not along lines from the apex as for a V-dart. The bends therefore remain where
            // they are and the legs stay straight.
            ASSERT_TRUE(dart->GetOuterShape(size, o));
            EXPECT_EQ(o.MouthPoint, CPoint(5000, top - 1000));
            EXPECT_EQ(o.CapPoint, o.MouthPoint);
            EXPECT_EQ(o.Bend1, s.Bend1);
            EXPECT_EQ(o.Bend2, s.Bend2);
            EXPECT_EQ(o.Apex, s.Apex);
            EXPECT_EQ(o.BendPoint, s.BendPoint);
            for (auto [leg, bend, at] : {std::tuple{s.LegEnd1, s.Bend1, o.LegEnd1}, {s.LegEnd2, s.Bend2, o.LegEnd2}}) {
                // The share of the leg by which it is lengthened past the mouth to climb 1000
                // more. In size 0 the leg is 2000 high, so t = 0.5: with the mouth end 4500 and
                // the bend 4700 it lands on 4500 - 0.5 * 200 = 4400. With crossed legs the bend is
                // at 5300 and the result is 4100.
                const double t = 1000.0 / (bend.y - leg.y);
                EXPECT_EQ(at, CPoint(static_cast<int>(std::lround(leg.x - t * (bend.x - leg.x))), top - 1000));
            }
            EXPECT_EQ(dart->GetBounds(size).top, top - 1000);
            EXPECT_EQ(dart->GetBounds(size).bottom, 5001);

            // The conversion takes the cut line's legs.
            const std::vector<int> shape = Words([&](CArchive& ar) { dart->StoreShape(size, ar); });
            // Two words for kind and sub-kind, ten for five points, and fourteen mark values. The
            // points run from the first leg end over its bend, the apex and the other bend to the
            // second leg end. Mouth and bend centre are left out, as they follow from the others.
            ASSERT_EQ(shape.size(), 2u + 10u + 14u);
            EXPECT_EQ(std::vector<int>(shape.begin(), shape.begin() + 12),
                      (std::vector<int>{32, 256, o.LegEnd1.x, o.LegEnd1.y, o.Bend1.x, o.Bend1.y, 5000, 5000,
                                        o.Bend2.x, o.Bend2.y, o.LegEnd2.x, o.LegEnd2.y}));
        }
    }
    // A cut line inside the seam line still gives the conversion its shape.
    CLegPiece inside(-200);
    CTplPieceTaperedDart* dart = AddTaperedDart(inside, 1000, 600);
    CTplQuadDartShape o;
    ASSERT_TRUE(dart->GetOuterShape(1, o));
    EXPECT_EQ(o.MouthPoint, CPoint(5000, CLegPiece::Top(1) + 200));
    const std::vector<int> shape = Words([&](CArchive& ar) { dart->StoreShape(1, ar); });
    // The first two words after the sub-kind are the first leg end on the cut line. They show that
    // the conversion gets the cut line's shape even when that line is the inner one.
    EXPECT_EQ(std::vector<int>(shape.begin() + 2, shape.begin() + 4), (std::vector<int>{o.LegEnd1.x, o.LegEnd1.y}));
}

// Runs the tapered dart through folds and degenerate points in size 0. Only the missing point
// makes Recompute give 0; the other odd inputs have a defined result and give 1.
TEST_F(TemplateLegDartTest, TaperedDartFoldsAndFailures) {
    // Selects the checks for a case, and for four of the values also a change to the points that
    // are built. The table itself holds just the mouth width and the fold direction.
    enum Expect { kOpen, kFolded, kClosedMouth, kApexOnMouth, kApexOnBend, kKept, kAwayFromPiece };
    struct Case {
        const char* name;
        int mouth;
        int fold;
        int ok;
        Expect expect;
    } cases[] = {
        {"width 0: both ends where the centre line meets the outline", 0, 0, 1, kClosedMouth},
        {"folded towards the second leg", 1000, 1, 1, kFolded},
        {"folded towards the first leg", 1000, 2, 1, kFolded},
        {"fold direction out of range acts as none", 1000, 7, 1, kOpen},
        {"apex on the mouth centre", 1000, 1, 1, kApexOnMouth},
        {"apex on the bend centre", 1000, 0, 1, kApexOnBend},
        {"missing apex keeps the old shape", 1000, 0, 0, kKept},
        {"mouth beyond the apex, away from the piece", 1000, 0, 0, kAwayFromPiece},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLegPiece f;
        const int top = CLegPiece::Top(0);
        CTplPoint* mouth = f.OnTop(5000);
        CTplPoint* bend = Add<CTplPointFree>(*f.style, CPoint(5000, 2500));
        CTplPoint* apex = Add<CTplPointFree>(*f.style, CPoint(5000, 5000));
        // Mouth and apex share one element, so the centre line has no length and no direction.
        // Neither the width nor the fold can be laid square to it, and both mouth ends collapse
        // onto the mouth centre.
        if (c.expect == kApexOnMouth) apex = mouth;
        if (c.expect == kApexOnBend) apex = bend;
        // The whole dart lies above the piece with the mouth farthest away: y = -5000, -4000 and
        // -3000 against a top edge at 500. Lines from the apex towards the mouth lead away from
        // the outline, so nothing can be carried onto it.
        if (c.expect == kAwayFromPiece) {
            mouth = Add<CTplPointFree>(*f.style, CPoint(5000, -5000));
            bend = Add<CTplPointFree>(*f.style, CPoint(5000, -4000));
            apex = Add<CTplPointFree>(*f.style, CPoint(5000, -3000));
        }
        CTplPieceTaperedDart* dart = AddTaperedDart(f, c.mouth, 600, c.fold, bend, apex, mouth);
        CTplQuadDartShape before;
        // Reads the shape while all three points are there, so that the case with the missing apex
        // has a stored shape to keep.
        dart->GetShape(0, before);
        if (c.expect == kKept) dart->ReplaceElement(apex, nullptr);
        EXPECT_EQ(dart->Recompute(0), c.ok);
        EXPECT_FALSE(dart->IsDirty(0));
        CTplQuadDartShape s;
        ASSERT_TRUE(dart->GetShape(0, s));
        const CPoint m(5000, top);
        switch (c.expect) {
        case kKept: EXPECT_EQ(s, before); break;
        case kOpen: EXPECT_EQ(s.CapPoint, m); break;
        case kClosedMouth:
            EXPECT_EQ(s.LegEnd1, m);
            EXPECT_EQ(s.LegEnd2, m);
            EXPECT_EQ(s.CapPoint, m);
            break;
        case kFolded: {
            // The run from the fold leg's end to the cap mirrors the outline
            // beyond that end in the leg's line to its bend.
            const CPoint leg = c.fold == 1 ? s.LegEnd2 : s.LegEnd1;
            const CPoint legBend = c.fold == 1 ? s.Bend2 : s.Bend1;
            const CPoint other = c.fold == 1 ? s.LegEnd1 : s.LegEnd2;
            // The mirror line is the leg down to its bend, not to the apex. For the end (5500,
            // 500) and the bend (5300, 2500) the direction (1, 0) becomes (-99/101, -20/101),
            // which rises 500 * 20 / 99 = 101 on the way to x = 5000. The cap is near (5000, 399).
            const CPoint expected = ExpectedFold(leg, legBend, leg.x > other.x ? 1.0 : -1.0, 5000);
            EXPECT_TRUE(Near(s.CapPoint, expected)) << s.CapPoint.x << " " << s.CapPoint.y;
            EXPECT_LT(s.CapPoint.y, top) << "a closed dart's peak stands out of the seam";
            break;
        }
        case kApexOnMouth:
            EXPECT_EQ(s.LegEnd1, m);
            EXPECT_EQ(s.LegEnd2, m);
            EXPECT_EQ(s.CapPoint, m) << "no centre line to fold onto";
            break;
        case kApexOnBend:
            // With the apex on the bend centre the dart has no length beyond the bend, so the bend
            // width of 600 is dropped and both bends fall on that centre. The mouth still has its
            // full width of 1000, as the line from mouth to apex has a direction.
            EXPECT_EQ(s.Bend1, CPoint(5000, 2500));
            EXPECT_EQ(s.Bend2, CPoint(5000, 2500));
            EXPECT_EQ(std::abs(s.LegEnd1.x - s.LegEnd2.x), 1000);
            break;
        case kAwayFromPiece:
            // The ends stay beside the mouth centre.
            EXPECT_EQ(s.LegEnd1.y, -5000);
            EXPECT_EQ(s.LegEnd1.x + s.LegEnd2.x, 10000);
            EXPECT_EQ(std::abs(s.LegEnd1.x - s.LegEnd2.x), 1000);
            break;
        }
    }
}

// A tapered dart whose apex lies far above the square, its centre line
// 500 - off right of the left edge: the first mouth end lies on the top edge,
// the second `off` units left of the left edge at y = 1000, on a line from
// the apex that passes the piece without crossing it, so that nothing
// carries it onto the outline. Within 5 units it is taken into the outline
// where it is: the legs are ordered by their runs along the outline and a
// fold at that end follows the left edge. Farther off, the outline has no
// such point: the order stays as drafted and that end cannot fold.
TEST_F(TemplateLegDartTest, TaperedMouthEndBesideTheOutlineIsTakenInWithinFiveUnits) {
    struct Case {
        // How far the mouth end lies left of the left edge. The values 3 and 6 are on either side
        // of the snapping distance of 5 units; all the other differences between the cases follow
        // from this one.
        int off;
        int fold;
        bool ordered;     // the first leg end is the one beside the left edge
        bool foldsAtOff;  // the fold leg is the one beside the left edge
        bool folds;
    } cases[] = {
        {3, 2, true, true, true},   {3, 1, true, false, true},
        {6, 1, false, true, false}, {6, 2, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "off " << c.off << " fold " << c.fold);
        CLegPiece f;
        // Half the mouth is 500, so the end on the left falls on cx - 500 = -off. The other end
        // falls on cx + 500, well inside the top edge's span, and is carried onto that edge.
        const int cx = 500 - c.off;
        CTplPoint* mouth = Add<CTplPointFree>(*f.style, CPoint(cx, 1000));
        CTplPoint* bend = Add<CTplPointFree>(*f.style, CPoint(cx, -1000));
        // The apex is so far away that the lines from it are almost upright. Over the 1500 units
        // from y = 1000 up to the top edge at -500 the line to the right end shifts by 0.75, so
        // that end is still within one unit of cx + 500.
        CTplPoint* apex = Add<CTplPointFree>(*f.style, CPoint(cx, -999000));
        CTplPieceTaperedDart* dart = AddTaperedDart(f, 1000, 600, c.fold, bend, apex, mouth);
        const CPoint beside(-c.off, 1000);
        const CPoint besideBend(cx - 300, -1000);
        for (int size = 0; size < 3; ++size) {
            SCOPED_TRACE(size);
            const int top = CLegPiece::Top(size);
            CPointList closed;
            f.piece->GetBorderPolyline(size, closed);
            // The polyline does not repeat its first point, and its closing side is the left edge,
            // the very one this test is about. Without this the crossing check would pass without
            // having looked at that edge.
            closed.AddTail(CPoint(closed.GetHead()));
            CPointList crossings;
            // Guards the fixture and not the dart. At the height of the top edge the line is still
            // about 2 to 6 units left of the piece. If it did cross, the mouth end would be
            // carried onto the outline and the cases would no longer test the snapping.
            IntersectLine2PPolyline(cx, -999000, beside.x, beside.y, closed, crossings);
            ASSERT_TRUE(crossings.IsEmpty()) << "the fixture's line must pass the piece";

            EXPECT_EQ(dart->Recompute(size), 1);
            CTplQuadDartShape s;
            ASSERT_TRUE(dart->GetShape(size, s));
            // Picks the two legs by position and no longer by their number, so that the checks
            // below read the same for the ordered and the unordered cases. Each bend is taken with
            // its own leg.
            const CPoint offEnd = c.ordered ? s.LegEnd1 : s.LegEnd2;
            const CPoint offBend = c.ordered ? s.Bend1 : s.Bend2;
            const CPoint topEnd = c.ordered ? s.LegEnd2 : s.LegEnd1;
            const CPoint topBend = c.ordered ? s.Bend2 : s.Bend1;
            EXPECT_EQ(offEnd, beside) << "neither carried nor snapped onto the edge";
            EXPECT_EQ(offBend, besideBend) << "each bend stays with its leg";
            EXPECT_EQ(topEnd.y, top);
            EXPECT_LE(std::abs(topEnd.x - (cx + 500)), 1);
            EXPECT_EQ(topBend, CPoint(cx + 300, -1000));
            if (!c.folds) {
                // Without a point on the outline there is no direction to mirror, and the cap
                // stays on the mouth centre. The other leg of the same dart can still fold, as the
                // last case of the table shows.
                EXPECT_EQ(s.CapPoint, CPoint(cx, 1000)) << "no outline to fold from at that end";
            } else if (c.foldsAtOff) {
                // The left edge runs straight up through the mouth end.
                EXPECT_TRUE(Near(s.CapPoint, ExpectedFold(offEnd, offBend, 0.0, cx, 1.0)))
                    << s.CapPoint.x << " " << s.CapPoint.y;
            } else {
                EXPECT_TRUE(Near(s.CapPoint, ExpectedFold(topEnd, topBend, 1.0, cx)))
                    << s.CapPoint.x << " " << s.CapPoint.y;
            }
        }
    }
}

// Repeats the fold check on the cut line for both fold directions. The legs have been lengthened
// by then, so the expected cap is built from the cut line's own leg ends and not from the seam
// line's cap moved outwards.
TEST_F(TemplateLegDartTest, TaperedDartFoldsOnTheCutLineToo) {
    for (int fold : {1, 2}) {
        SCOPED_TRACE(fold);
        CLegPiece f(1000);
        CTplPieceTaperedDart* dart = AddTaperedDart(f, 1000, 600, fold);
        for (int size = 0; size < 3; ++size) {
            CTplQuadDartShape o;
            ASSERT_TRUE(dart->GetOuterShape(size, o));
            // The cut line's leg ends are not put into it: the cap is still
            // built from the cut line's direction beyond the fold leg's end.
            const CPoint leg = fold == 1 ? o.LegEnd2 : o.LegEnd1;
            const CPoint legBend = fold == 1 ? o.Bend2 : o.Bend1;
            const CPoint other = fold == 1 ? o.LegEnd1 : o.LegEnd2;
            const CPoint expected = ExpectedFold(leg, legBend, leg.x > other.x ? 1.0 : -1.0, 5000);
            EXPECT_TRUE(Near(o.CapPoint, expected)) << o.CapPoint.x << " " << o.CapPoint.y;
            EXPECT_LT(o.CapPoint.y, CLegPiece::Top(size) - 1000);
            // Folded into the cut line, the cap replaces the mouth's run.
            CPointList cut;
            f.piece->GetOuterPolyline(size, cut);
            // Splices the mouth into a copy of the cut line, so the piece's own line is not
            // changed. The loop that follows looks for the cap by exact coordinates, which works
            // because the point is put in as it stands in the shape.
            dart->FoldIntoOuterOutline(size, cut);
            bool through = false;
            for (POSITION pos = cut.GetHeadPosition(); pos;) through = through || cut.GetNext(pos) == o.CapPoint;
            EXPECT_TRUE(through);
        }
    }
}

// The square with a tapered dart record: points 0-3 the corners, 4 the
// mouth centre on the top edge, 5 the bend centre, 6 the apex; a stored apex
// mark mode of 2.
CTksFile TaperedDartFile(int cutWidth = 0) {
    CTksFile f;
    f.version = 123;
    f.mode = 2;
    GradedSquareCorners(f);
    f.FreePoint(5000, 0, 0, 5, OnGradedTop(5000));
    f.FreePoint(5000, 2500, 0, 5, FixedInThreeSizes(5000, 2500));
    f.FreePoint(5000, 5000, 0, 5, FixedInThreeSizes(5000, 5000));
    GradedSquareSides(f);
    // The number is the count of items that follow: the border and three darts. It has to change
    // along with the records written below, or the reader stops early or reads past the last one.
    f.Piece({}, 4);
    std::vector<CTksFile::COuterRec> outer;
    // One record for each corner with the same width on both sides, in the same form as the
    // fixture piece uses. Without a cut width the list stays empty and the piece is written with
    // no cut line.
    if (cutWidth)
        for (int c = 0; c < 4; ++c) outer.push_back({c, cutWidth, cutWidth, 1, 0});
    f.BorderItem({{7, 0, 1}, {8, 1, 2}, {9, 2, 3}, {10, 3, 0}}, outer);
    // Kind 32 and sub-kind 256, then the three point indices. The two width formulas come next and
    // the fixed words last; a formula has its own layout, so it is written by a helper.
    f.pieces.I32(32).I32(256).I32(4).I32(5).I32(6);
    CTksFormula mouth;
    mouth.constant = 1000;
    CTksFile::FormulaInto(f.pieces, mouth);
    CTksFormula bend;
    bend.constant = 600;
    CTksFile::FormulaInto(f.pieces, bend);
    // Fifteen words, the second of which is the mark mode 2 that is expected to read back as 1.
    // The rest differ enough that two fields read in the wrong order would show in the comparison.
    for (int v : {1, 2, 3, 11, 500, 40, 2, 12, 100, 30, 9, 13, 1, 300, 100}) f.pieces.I32(v);
    // An inner tapered dart from the mouth centre to the apex, guided by the
    // bend centre, 400 wide, its stored mark mode 2 as well.
    CTksFormula width;
    width.constant = 400;
    f.pieces.I32(32).I32(128).I32(4).I32(5).I32(6);
    CTksFile::FormulaInto(f.pieces, width);
    // Nine words for the inner dart, here with the mark mode first. It has one formula and no fold
    // or notch, so its record is shorter than the one before it.
    for (int v : {2, 1, 11, 300, 40, 2, 12, 100, 30}) f.pieces.I32(v);
    // A diamond dart on the same three points and widths, mode 2 stored.
    f.pieces.I32(32).I32(512).I32(4).I32(5).I32(6);
    CTksFile::FormulaInto(f.pieces, mouth);
    CTksFile::FormulaInto(f.pieces, bend);
    // Thirteen words for the diamond dart: the mark mode is again the first, and no fold direction
    // comes before it as in the tapered dart.
    for (int v : {2, 3, 11, 500, 40, 2, 12, 100, 30, 1, 13, 77, 25}) f.pieces.I32(v);
    return f;
}

// Reads one file with all three darts and checks each in three forms: the parameters after
// reading, the record written back, and the computed shape as the conversion gets it. The order of
// the fields is tested by comparing whole word lists.
TEST_F(TemplateLegDartTest, TaperedDartRecordsReadBackAndGiveTheConversionWhatItReads) {
    auto style = ReadTks(TaperedDartFile().Bytes());
    ASSERT_TRUE(style);
    auto* dart = FirstOf<CTplPieceTaperedDart>(style->GetPieceAt(0));
    ASSERT_TRUE(dart);
    EXPECT_EQ(dart->GetKind(), 32);
    EXPECT_EQ(dart->GetSubKind(), 256);
    CTplPieceTaperedDart::CParams p;
    dart->GetParams(p);
    EXPECT_EQ(p.centrePoint, style->GetElementAt(4));
    EXPECT_EQ(p.bendCentre, style->GetElementAt(5));
    EXPECT_EQ(p.apexPoint, style->GetElementAt(6));
    EXPECT_EQ(p.mouthWidth.Evaluate(1), 1000);
    EXPECT_EQ(p.bendWidth.Evaluate(1), 600);
    EXPECT_EQ(std::vector<int>({p.foldDirection, p.apexMarkMode, p.apexMarkType, p.spare1, p.apexMarkDistance,
                                p.apexMarkSize, p.bendMarkType, p.spare3, p.bendMarkInset, p.bendMarkSize,
                                p.notchCode, p.spare2, p.notchType, p.notchDepth, p.notchWidth}),
              std::vector<int>({1, 1, 3, 11, 500, 40, 2, 12, 100, 30, 9, 13, 1, 300, 100}))
        << "a stored mode 2 reads as 1";
    const std::vector<int> stored = Words([&](CArchive& ar) { dart->Store(ar); });
    // The formulas lie between the points and the fixed words and their length is not assumed
    // here. The record is therefore checked from the front for its five leading words and from the
    // back for its last fifteen.
    EXPECT_EQ(std::vector<int>(stored.begin(), stored.begin() + 5), (std::vector<int>{32, 256, 4, 5, 6}));
    EXPECT_EQ(std::vector<int>(stored.end() - 15, stored.end()),
              (std::vector<int>{1, 1, 3, 11, 500, 40, 2, 12, 100, 30, 9, 13, 1, 300, 100}));
    std::vector<int> polygonSizes;
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        CTplQuadDartShape s;
        ASSERT_TRUE(dart->GetShape(size, s));
        // Twenty-six words: the marks follow the points without the fold direction, so there are
        // fourteen and not the fifteen of the stored record. The fold direction is the one field
        // that is dropped.
        EXPECT_EQ(Words([&](CArchive& ar) { dart->StoreShape(size, ar); }),
                  (std::vector<int>{32, 256, s.LegEnd1.x, s.LegEnd1.y, s.Bend1.x, s.Bend1.y, 5000, 5000, s.Bend2.x,
                                    s.Bend2.y, s.LegEnd2.x, s.LegEnd2.y, 1, 3, 11, 500, 40, 2, 12, 100, 30, 9, 13, 1,
                                    300, 100}));
        // The outline runs through the cap: the mouth's run replaced.
        CPointList outline;
        style->GetPieceAt(0)->GetBorderPolyline(size, outline);
        // The seam line without the fold goes straight across the mouth. Finding the cap in it
        // afterwards shows that the splice was made from the shape of the same size.
        dart->FoldIntoOutline(size, outline);
        bool through = false;
        for (POSITION pos = outline.GetHeadPosition(); pos;) through = through || outline.GetNext(pos) == s.CapPoint;
        EXPECT_TRUE(through);
    }
    auto* inner = FirstOf<CTplPieceInnerTaperedDart>(style->GetPieceAt(0));
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->GetSubKind(), 128);
    CTplPieceInnerTaperedDart::CParams q;
    inner->GetParams(q);
    EXPECT_EQ(q.tipPoint1, style->GetElementAt(4));
    EXPECT_EQ(q.guidePoint, style->GetElementAt(5));
    EXPECT_EQ(q.tipPoint2, style->GetElementAt(6));
    EXPECT_EQ(q.width.Evaluate(2), 400);
    EXPECT_EQ(std::vector<int>({q.markMode, q.tipMarkType, q.spare1, q.tipMarkDistance, q.tipMarkSize, q.sideMarkType,
                                q.spare2, q.sideMarkDistance, q.sideMarkSize}),
              std::vector<int>({1, 1, 11, 300, 40, 2, 12, 100, 30}));
    const std::vector<int> innerStored = Words([&](CArchive& ar) { inner->Store(ar); });
    EXPECT_EQ(std::vector<int>(innerStored.begin(), innerStored.begin() + 5), (std::vector<int>{32, 128, 4, 5, 6}));
    EXPECT_EQ(std::vector<int>(innerStored.end() - 9, innerStored.end()),
              (std::vector<int>{1, 1, 11, 300, 40, 2, 12, 100, 30}));
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        const int top = 500 - 500 * size;
        // Guided by a point on the centre line: widest at the guide point.
        CTplInnerTaperedDartShape t;
        ASSERT_TRUE(inner->GetShape(size, t));
        // The guide point lies on the line between the tips, so the widest place is the guide
        // point itself at y = 2500 in each size, even though the first tip moves with the top
        // edge. The sides are half of the width 400 away, at x = 4800 and 5200.
        EXPECT_EQ(t.Side1.y, 2500);
        EXPECT_EQ(std::abs(t.Side1.x - 5000), 200);
        EXPECT_EQ(Words([&](CArchive& ar) { inner->StoreShape(size, ar); }),
                  (std::vector<int>{32, 128, 5000, top, 5000, 5000, t.Side1.x, 2500, t.Side2.x, 2500, 1, 1, 11, 300,
                                    40, 2, 12, 100, 30}));
    }

    auto* diamond = FirstOf<CTplPieceDiamondDart>(style->GetPieceAt(0));
    ASSERT_TRUE(diamond);
    EXPECT_EQ(diamond->GetSubKind(), 512);
    CTplPieceDiamondDart::CParams r;
    diamond->GetParams(r);
    EXPECT_EQ(r.centrePoint, style->GetElementAt(4));
    EXPECT_EQ(r.apexPoint, style->GetElementAt(6));
    EXPECT_EQ(r.bendWidth.Evaluate(0), 600);
    const std::vector<int> marks = {1, 3, 11, 500, 40, 2, 12, 100, 30, 1, 13, 77, 25};
    EXPECT_EQ(std::vector<int>({r.apexMarkMode, r.apexMarkType, r.spare1, r.apexMarkDistance, r.apexMarkSize,
                                r.bendMarkType, r.spare2, r.bendMarkInset, r.bendMarkSize, r.mouthMarkType, r.spare3,
                                r.mouthMarkDistance, r.mouthMarkSize}),
              marks);
    const std::vector<int> diamondStored = Words([&](CArchive& ar) { diamond->Store(ar); });
    EXPECT_EQ(std::vector<int>(diamondStored.begin(), diamondStored.begin() + 5),
              (std::vector<int>{32, 512, 4, 5, 6}));
    EXPECT_EQ(std::vector<int>(diamondStored.end() - 13, diamondStored.end()), marks);
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        const int top = 500 - 500 * size;
        // The mouth of 1000 gives 4500 and 5500 and the bend of 600 gives 4700 and 5300, both
        // about x = 5000. The points run down one side to the apex and up the other. Here the
        // order of the sides is fixed, since the diamond dart does not follow the outline.
        std::vector<int> expected = {32, 512, 4500, top, 4700, 2500, 5000, 5000, 5300, 2500, 5500, top};
        expected.insert(expected.end(), marks.begin(), marks.end());
        EXPECT_EQ(Words([&](CArchive& ar) { diamond->StoreShape(size, ar); }), expected);
    }

    int type = 0;
    CVertexList vertices;
    dart->GetOutlineVertices(0, 0, type, vertices);
    EXPECT_EQ(type, 9);
    EXPECT_EQ(vertices.GetCount(), 5);
    CTplQuadDartShape s;
    // HitTest takes no size, so the shape is read for the base size, in which the picks are made.
    // With another size's shape the expected distance could be off as soon as a bend were graded.
    dart->GetShape(style->GetBaseSizeIndex(), s);
    double distance = 0.0;
    // Three units to the right of a bend: the nearest key point gives the distance, though the
    // tolerance would allow 10. The next pick lies inside the dart and far from the key points,
    // and the last one outside it.
    EXPECT_TRUE(dart->HitTest(s.Bend2.x + 3, s.Bend2.y, 10.0, &distance));
    EXPECT_DOUBLE_EQ(distance, 3.0);
    EXPECT_TRUE(dart->HitTest(5000, 4000, 10.0, &distance)) << "inside the dart";
    EXPECT_FALSE(dart->HitTest(100, 9000, 10.0, &distance));
}

// The screen points a recording touches by moves and lines.
std::vector<CPoint> StrokePoints(const CRecordingDC& dc) {
    std::vector<CPoint> out;
    for (const SDCCall& call : dc.GetCalls())
        if (call.kind == SDCCall::EKind::MoveTo || call.kind == SDCCall::EKind::LineTo) out.push_back(call.points[0]);
    return out;
}
std::size_t Count(const CRecordingDC& dc, SDCCall::EKind kind) {
    std::size_t n = 0;
    for (const SDCCall& call : dc.GetCalls()) n += call.kind == kind;
    return n;
}

// Checks the three mark modes on the screen, on a plot job, and turned with the piece. The view
// has scale 1 and no offset, so a recorded point can be compared directly with a point of the
// shape.
TEST_F(TemplateLegDartTest, TaperedDartDrawsAndPlotsItsMarksByMode) {
    const CViewTransform view(1.0, CPoint());
    struct Case {
        const char* name;
        int cutWidth;
        int mode;
        std::size_t arcs;  // the drill marks (circles)
    } cases[] = {
        {"three marks", 0, 0, 3},
        {"no marks: legs and notches", 0, 1, 0},
        {"a centre line", 0, 2, 0},
        {"a centre line on the cut line", 1000, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLegPiece f(c.cutWidth);
        CTplPieceTaperedDart* dart = AddTaperedDart(f, 1000, 600);
        CTplPieceTaperedDart::CParams p;
        dart->GetParams(p);
        p.apexMarkMode = c.mode;
        dart->SetParams(p);
        CTplQuadDartShape s;
        dart->GetShape(1, s);
        // Starts as a copy of the seam line's shape. GetOuterShape leaves the record alone when
        // there is no cut line, so the variable holds the outermost shape in either case and the
        // checks need no branch.
        CTplQuadDartShape o = s;
        dart->GetOuterShape(1, o);
        CRecordingDC dc;
        dart->Draw(1, &dc, view);
        EXPECT_EQ(Count(dc, SDCCall::EKind::Arc), c.arcs);
        const std::vector<CPoint> strokes = StrokePoints(dc);
        const auto has = [&](CPoint p) { return std::find(strokes.begin(), strokes.end(), p) != strokes.end(); };
        // The legs of the seam line, and the notches at the outermost ends.
        EXPECT_TRUE(has(s.Bend1) && has(s.Apex) && has(s.Bend2) && has(s.LegEnd1));
        EXPECT_TRUE(has(o.LegEnd2));
        // The centre line, once, from the outermost mouth centre to the point
        // 500 above the apex.
        EXPECT_EQ(std::count(strokes.begin(), strokes.end(), CPoint(5000, 4500)), c.mode == 2 ? 1 : 0);
        EXPECT_EQ(has(o.MouthPoint), c.mode == 2);
        if (c.cutWidth) {
            EXPECT_FALSE(has(s.MouthPoint)) << "not from the seam line's mouth";
        }

        // Placed: with a pen of 0.35 mm on any device, the knife pass empty.
        for (int cutter : {0, 1}) {
            // Run once without and once with a cutter, as the device decides which calls reach it.
            // The dart's lines are expected on both, and in neither case anything from the
            // separate knife pass.
            CRecordingPlotJob job;
            job.m_bHasCutter = cutter;
            dart->PlotPlaced(1, &job, view, CPlacement());
            ASSERT_FALSE(job.m_calls.empty());
            // A search from the end that may only start at position 0 asks whether the text begins
            // with the word. The pen has to be set before the first stroke, or the strokes would
            // use whatever pen the job had last.
            EXPECT_EQ(job.m_calls.front().rfind("SetPen", 0), 0u) << job.m_calls.front();
            EXPECT_NE(job.m_calls.front().find("0.35"), std::string::npos);
            EXPECT_GT(job.m_calls.size(), 5u);
            CRecordingPlotJob knife;
            knife.m_bHasCutter = cutter;
            dart->CutPlot(1, &knife, view, CPlacement());
            EXPECT_TRUE(knife.m_calls.empty());
        }
        // Placed drawing turned with the piece: the legs turn about the centre.
        const CPlacement turn = CPlacement::FromAngle(CPoint(), CPoint(5000, 5000), std::acos(0.0));
        CRecordingDC placed;
        dart->DrawPlaced(1, &placed, view, turn);
        const std::vector<CPoint> turned = StrokePoints(placed);
        EXPECT_NE(std::find(turned.begin(), turned.end(), turn.Turn(s.Bend1)), turned.end());
        EXPECT_EQ(std::count(turned.begin(), turned.end(), turn.Turn(CPoint(5000, 4500))), c.mode == 2 ? 1 : 0);
    }
}

// ---- Inner tapered darts ---------------------------------------------------------

CTplPieceInnerTaperedDart* AddInnerTapered(CLegPiece& f, CTplPoint* tip1, CTplPoint* guide, CTplPoint* tip2,
                                           int width, int markMode = 0) {
    auto* dart = new CTplPieceInnerTaperedDart(f.piece);
    CTplPieceInnerTaperedDart::CParams p;
    p.tipPoint1 = tip1;
    p.guidePoint = guide;
    p.tipPoint2 = tip2;
    p.width = ConstantFormula(f.style.get(), width);
    p.markMode = markMode;
    p.tipMarkDistance = 30;
    p.tipMarkSize = 5;
    p.sideMarkDistance = 4;
    p.sideMarkSize = 3;
    dart->SetParams(p);
    f.piece->AddItem(dart);
    return dart;
}

// The widest place divides the line between the tips as the guide point's distances to them. Only
// the direction from the guide counts, so a guide 5000 units away still gives the middle, while
// one nearer the second tip moves it there.
TEST_F(TemplateLegDartTest, InnerTaperedDartIsWidestWhereTheGuidePointsBisectorMeetsTheTips) {
    enum Guide { kAt, kOnTip1, kOnTip2, kAllOne, kMissing };
    struct Case {
        const char* name;
        CPoint tip1, guide, tip2;
        int width;
        Guide where;
        int ok;
        // For the guide (50, 150) the distances to the tips are 158.1 and 70.7, a share of 0.691,
        // which puts the widest place at y = 138. The width of 40 then gives x = -20 and 20. A
        // negative width or exchanged tips exchange the two sides.
        CPoint side1, side2;
    } cases[] = {
        {"guide equally far from both tips: the middle", {0, 0}, {100, 100}, {0, 200}, 40, kAt, 1, {-20, 100}, {20, 100}},
        {"far off the line, still the middle", {0, 0}, {-5000, 100}, {0, 200}, 40, kAt, 1, {-20, 100}, {20, 100}},
        {"guide nearer the second tip", {0, 0}, {50, 150}, {0, 200}, 40, kAt, 1, {-20, 138}, {20, 138}},
        {"width 0: both sides on the widest point", {0, 0}, {100, 100}, {0, 200}, 0, kAt, 1, {0, 100}, {0, 100}},
        {"negative width exchanges the sides", {0, 0}, {100, 100}, {0, 200}, -40, kAt, 1, {20, 100}, {-20, 100}},
        {"tips exchanged: the sides too", {0, 200}, {100, 100}, {0, 0}, 40, kAt, 1, {20, 100}, {-20, 100}},
        {"guide on the first tip: widest there", {0, 0}, {0, 0}, {0, 200}, 40, kOnTip1, 1, {-20, 0}, {20, 0}},
        {"guide on the second tip: no way across, nothing computed", {0, 0}, {0, 200}, {0, 200}, 40, kOnTip2, 0,
         {0, 0}, {0, 0}},
        {"all three at one point", {70, 70}, {70, 70}, {70, 70}, 40, kAllOne, 1, {70, 70}, {70, 70}},
        {"a missing point keeps the old shape", {0, 0}, {100, 100}, {0, 200}, 40, kMissing, 0, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLegPiece f;
        CTplPoint* tip1 = Add<CTplPointFree>(*f.style, c.tip1);
        CTplPoint* tip2 = Add<CTplPointFree>(*f.style, c.tip2);
        CTplPoint* guide = Add<CTplPointFree>(*f.style, c.guide);
        // Lets the guide be the tip's own element, so its distance to that tip is exactly zero. On
        // the first tip the share is 0 and the dart is widest there; on the second tip no shape is
        // computed, so the two ends do not behave alike.
        if (c.where == kOnTip1 || c.where == kAllOne) guide = tip1;
        if (c.where == kOnTip2) guide = tip2;
        if (c.where == kAllOne) tip2 = tip1;
        CTplPieceInnerTaperedDart* dart = AddInnerTapered(f, tip1, guide, tip2, c.width);
        // Replaced before any shape has been asked for, so what is kept is the shape of a new
        // item. Other tests read a shape first and see that one kept.
        if (c.where == kMissing) dart->ReplaceElement(guide, nullptr);
        for (int size = 0; size < 3; ++size) {
            EXPECT_EQ(dart->Recompute(size), c.ok);
            EXPECT_FALSE(dart->IsDirty(size));
            CTplInnerTaperedDartShape s;
            ASSERT_TRUE(dart->GetShape(size, s));
            if (!c.ok) {
                EXPECT_EQ(s, CTplInnerTaperedDartShape()) << "the never-computed shape stays";
                continue;
            }
            EXPECT_EQ(s.Tip1, c.tip1);
            EXPECT_EQ(s.Tip2, c.where == kAllOne ? c.tip1 : c.tip2);
            EXPECT_EQ(s.Side1, c.side1);
            EXPECT_EQ(s.Side2, c.side2);
        }
    }
}

// Checks everything around the shape: picks, bounds, vertices, the lack of any effect on the
// outline, and the exact strokes for each mark mode. The guide lies 3000 units off to the side, so
// each check shows whether it takes the guide into account.
TEST_F(TemplateLegDartTest, InnerTaperedDartPicksDrawsAndKeepsToItself) {
    CLegPiece f;
    CTplPoint* tip1 = Add<CTplPointFree>(*f.style, CPoint(0, 0));
    CTplPoint* guide = Add<CTplPointFree>(*f.style, CPoint(3000, 100));
    CTplPoint* tip2 = Add<CTplPointFree>(*f.style, CPoint(0, 200));
    CTplPieceInnerTaperedDart* dart = AddInnerTapered(f, tip1, guide, tip2, 40);
    CTplInnerTaperedDartShape s;
    ASSERT_TRUE(dart->GetShape(0, s));
    ASSERT_EQ(s.Side1, CPoint(-20, 100));

    // Picks: the guide point far outside is a key point; inside the diamond
    // away from every key point gives the tolerance itself.
    double distance = 0.0;
    // The pick is 4 across and 3 down from the guide at (3000, 100), hence the distance 5. The
    // next pick at (5, 60) is inside, where the dart is 12 wide to each side, and gets the
    // tolerance. Halfway to the guide there is nothing to hit.
    EXPECT_TRUE(dart->HitTest(3004, 103, 10.0, &distance));
    EXPECT_DOUBLE_EQ(distance, 5.0);
    EXPECT_TRUE(dart->HitTest(5, 60, 10.0, &distance));
    EXPECT_DOUBLE_EQ(distance, 10.0);
    distance = -1.0;
    EXPECT_FALSE(dart->HitTest(1500, 100, 10.0, &distance));
    EXPECT_EQ(distance, -1.0);
    // The guide widens the bounds to x = 3001, the exclusive edge beyond 3000, although no stroke
    // goes there. The vertex list below leaves it out, so the two must not be derived from each
    // other.
    EXPECT_EQ(dart->GetBounds(0), CRect(-20, 0, 3001, 201)) << "the guide point counts";
    int type = 0;
    CVertexList vertices;
    dart->GetOutlineVertices(0, 0, type, vertices);
    EXPECT_EQ(type, 8);
    std::vector<CPoint> listed;
    for (POSITION pos = vertices.GetHeadPosition(); pos;) {
        const COutlineVertex& v = vertices.GetNext(pos);
        EXPECT_EQ(v.tag, 0);
        listed.emplace_back(v.x, v.y);
    }
    EXPECT_EQ(listed, (std::vector<CPoint>{s.Tip1, s.Side1, s.Tip2, s.Side2})) << "round the dart, no guide";

    // Not part of the outline: nothing spliced, no polygon, no knife.
    CPointList outline;
    f.piece->GetBorderPolyline(0, outline);
    // The count before the call is the measure, as an inner dart must leave the outline as it is.
    // It shares the call with the darts on the outline, so the piece can run it on all its items
    // alike.
    const int points = static_cast<int>(outline.GetCount());
    dart->FoldIntoOutline(0, outline);
    EXPECT_EQ(outline.GetCount(), points);
    CRecordingPlotJob knife;
    dart->CutPlot(0, &knife, CViewTransform(1.0, CPoint()), CPlacement());
    dart->PlotPlacedDart(0, &knife, CViewTransform(1.0, CPoint()), CPlacement());
    EXPECT_TRUE(knife.m_calls.empty());

    // Drawn: both sides, the centre line with its end point set, then four
    // marks, none, or the last side once more; marks changing sides with the
    // width's sign stay on the dart.
    const CViewTransform view(1.0, CPoint());
    for (int mode : {0, 1, 2, 7}) {
        SCOPED_TRACE(mode);
        CTplPieceInnerTaperedDart::CParams p;
        dart->GetParams(p);
        p.markMode = mode;
        // Sets the marks alone, so the shape read at the start stays valid as the expected value
        // for all four modes.
        dart->SetMarkSettings(p);
        EXPECT_FALSE(dart->IsDirty(0)) << "marks do not change the shape";
        CRecordingDC dc;
        dart->Draw(0, &dc, view);
        std::vector<CPoint> strokes = StrokePoints(dc);
        // Nine points from three strokes: over one side from tip to tip, over the other side, and
        // the centre line. That one goes on to (0, 201), one unit past the tip, because a drawn
        // line leaves out its last pixel and the tip would otherwise stay open.
        const std::vector<CPoint> outlineStrokes = {s.Tip1, s.Side1, s.Tip2, s.Tip1, s.Side2, s.Tip2,
                                                    s.Tip1, s.Tip2, CPoint(0, 201)};
        ASSERT_GE(strokes.size(), outlineStrokes.size());
        EXPECT_EQ(std::vector<CPoint>(strokes.begin(), strokes.begin() + 9), outlineStrokes);
        EXPECT_EQ(Count(dc, SDCCall::EKind::Arc), mode == 0 ? 4u : 0u);
        if (mode == 0) {
            // Circles about the tip marks 30 along and the side marks 4 in.
            std::vector<CPoint> centres;
            // A circle is recorded by its bounding box, whose right and bottom edges are
            // exclusive. The centre is therefore half of left + right - 1, and in the same way for
            // y.
            for (const SDCCall& call : dc.GetCalls())
                if (call.kind == SDCCall::EKind::Arc)
                    centres.emplace_back((call.points[0].x + call.points[1].x - 1) / 2,
                                         (call.points[0].y + call.points[1].y - 1) / 2);
            // The tip marks are 30 from the tips at y = 0 and 200, and the side marks 4 inwards
            // from x = -20 and 20. The mark at the second tip comes first, which is part of what
            // is checked.
            EXPECT_EQ(centres, (std::vector<CPoint>{{0, 170}, {0, 30}, {-16, 100}, {16, 100}}));
        }
        // Mode 2 adds one move and one line for the side drawn again. Mode 7 is not a known mode
        // and behaves like the one without marks.
        EXPECT_EQ(strokes.size(), mode == 2 ? 11u : 9u);
        // Placed and plotted on a device without a cutter: the same strokes.
        CRecordingPlotJob job;
        dart->PlotPlaced(0, &job, view, CPlacement::FromAngle(CPoint(), CPoint(0, 100), std::acos(-1.0)));
        ASSERT_GE(job.m_calls.size(), 9u);
        // A half turn about (0, 100) exchanges the tips, so the first stroke starts at (0, 200)
        // and not at (0, 0). The recorded call also shows that the placement is applied before the
        // view.
        EXPECT_EQ(job.m_calls[0], "MoveTo 0 200") << "turned half round about the middle";
    }
}

// ---- Diamond darts ---------------------------------------------------------------

// The centres of the drill-mark circles a recording drew, in order.
std::vector<CPoint> CircleCentres(const CRecordingDC& dc) {
    std::vector<CPoint> centres;
    for (const SDCCall& call : dc.GetCalls())
        if (call.kind == SDCCall::EKind::Arc)
            centres.emplace_back((call.points[0].x + call.points[1].x - 1) / 2,
                                 (call.points[0].y + call.points[1].y - 1) / 2);
    return centres;
}

// The bend inset of 300 and the mouth mark distance of 77 are far apart, so the drawn marks show
// which of them is used. The mouth marks expected in the drawing test follow the 300.
CTplPieceDiamondDart* AddDiamond(CLegPiece& f, CTplPoint* centre, CTplPoint* bend, CTplPoint* apex, int mouthWidth,
                                 int bendWidth) {
    auto* dart = new CTplPieceDiamondDart(f.piece);
    CTplPieceDiamondDart::CParams p;
    p.centrePoint = centre;
    p.bendCentre = bend;
    p.apexPoint = apex;
    p.mouthWidth = ConstantFormula(f.style.get(), mouthWidth);
    p.bendWidth = ConstantFormula(f.style.get(), bendWidth);
    p.apexMarkDistance = 300;
    p.apexMarkSize = 20;
    p.bendMarkInset = 300;
    p.bendMarkSize = 20;
    p.mouthMarkSize = 20;
    p.mouthMarkDistance = 77;
    dart->SetParams(p);
    f.piece->AddItem(dart);
    return dart;
}

// Each width is laid square to the line from its own centre to the apex, half to either side. A
// mouth of 400 about (5000, 2000) gives x = 4800 and 5200, a bend of 1000 gives 4500 and 5500. The
// result does not depend on the outline or on the size.
TEST_F(TemplateLegDartTest, DiamondDartLaysEachWidthSquareToItsLineToTheApex) {
    enum Where { kApart, kCentreOnApex, kMissing };
    struct Case {
        const char* name;
        int mouth;
        int bend;
        Where where;
        int ok;
        CPoint l1, b1, l2, b2;
    } cases[] = {
        {"both widths", 400, 1000, kApart, 1, {4800, 2000}, {4500, 4000}, {5200, 2000}, {5500, 4000}},
        {"mouth 0: a closed diamond", 0, 1000, kApart, 1, {5000, 2000}, {4500, 4000}, {5000, 2000}, {5500, 4000}},
        {"bend 0: through the bend centre twice", 400, 0, kApart, 1, {4800, 2000}, {5000, 4000}, {5200, 2000},
         {5000, 4000}},
        {"negative mouth exchanges its ends", -400, 1000, kApart, 1, {5200, 2000}, {4500, 4000}, {4800, 2000},
         {5500, 4000}},
        {"centre on the apex: the ends on it", 400, 1000, kCentreOnApex, 1, {5000, 6000}, {4500, 4000},
         {5000, 6000}, {5500, 4000}},
        {"missing apex keeps the old shape", 400, 1000, kMissing, 0, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLegPiece f;
        CTplPoint* apex = Add<CTplPointFree>(*f.style, CPoint(5000, 6000));
        CTplPoint* centre = c.where == kCentreOnApex ? apex : Add<CTplPointFree>(*f.style, CPoint(5000, 2000));
        // The bend centre stays apart from the apex in all cases, so the bend width keeps its
        // direction even where the mouth centre has none. In that case only the mouth ends fall
        // together.
        CTplPoint* bend = Add<CTplPointFree>(*f.style, CPoint(5000, 4000));
        CTplPieceDiamondDart* dart = AddDiamond(f, centre, bend, apex, c.mouth, c.bend);
        if (c.where == kMissing) dart->ReplaceElement(apex, nullptr);
        for (int size = 0; size < 3; ++size) {
            EXPECT_EQ(dart->Recompute(size), c.ok);
            CTplQuadDartShape s;
            ASSERT_TRUE(dart->GetShape(size, s));
            if (!c.ok) {
                EXPECT_EQ(s, CTplQuadDartShape());
                continue;
            }
            // The record lists mouth, bend and apex, then the first leg end with its bend, the
            // second with its bend, and the cap. The cap equals the mouth centre throughout, as a
            // diamond dart has nothing to fold.
            EXPECT_EQ(s, CTplQuadDartShape(centre == apex ? CPoint(5000, 6000) : CPoint(5000, 2000),
                                           CPoint(5000, 4000), CPoint(5000, 6000), c.l1, c.b1, c.l2, c.b2,
                                           centre == apex ? CPoint(5000, 6000) : CPoint(5000, 2000)));
        }
    }
}

// The path runs from one mouth end over bend, apex and bend to the other and is left open at the
// mouth. The test compares whole lists of strokes and mark centres, so an extra closing line or a
// mark in another order fails.
TEST_F(TemplateLegDartTest, DiamondDartDrawsItsOpenPathAndMarksOnEveryDevice) {
    CLegPiece f;
    CTplPoint* apex = Add<CTplPointFree>(*f.style, CPoint(5000, 6000));
    CTplPoint* centre = Add<CTplPointFree>(*f.style, CPoint(5000, 2000));
    CTplPoint* bend = Add<CTplPointFree>(*f.style, CPoint(5000, 4000));
    CTplPieceDiamondDart* dart = AddDiamond(f, centre, bend, apex, 400, 1000);
    const CViewTransform view(1.0, CPoint());
    const std::vector<CPoint> path = {{4800, 2000}, {4500, 4000}, {5000, 6000}, {5500, 4000}, {5200, 2000}};
    struct Case {
        const char* name;
        int mode;
        int apexType;
        // Apex mark: 300 back from y = 6000, so 5700. Bend marks: 4500 + 300 = 4800 and 5500 - 300
        // = 5200. The same inset on the mouth gives 4800 + 300 = 5100 and 5200 - 300 = 4900, past
        // each other.
        std::vector<CPoint> marks;
    } cases[] = {
        // The inset of 300 passes the middle of the 400 mouth line: its two
        // marks change sides.
        {"five marks", 0, 0, {{5000, 5700}, {5100, 2000}, {4900, 2000}, {4800, 4000}, {5200, 4000}}},
        {"an apex type out of range draws no apex mark", 0, 4, {{5100, 2000}, {4900, 2000}, {4800, 4000}, {5200, 4000}}},
        {"no marks", 1, 0, {}},
    };
    // Computes the three sizes before the loop, so the clean flag checked in each case shows that
    // setting the marks did not ask for a new shape.
    Clean(dart);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTplPieceDiamondDart::CParams p;
        dart->GetParams(p);
        p.apexMarkMode = c.mode;
        p.apexMarkType = c.apexType;
        dart->SetMarkSettings(p);
        EXPECT_FALSE(dart->IsDirty(0));
        CRecordingDC dc;
        dart->Draw(0, &dc, view);
        EXPECT_EQ(StrokePoints(dc), path) << "open: nothing back to the first leg end";
        EXPECT_EQ(CircleCentres(dc), c.marks);
        // Placed and plotted without a cutter: the same, turned with the piece.
        const CPlacement turn = CPlacement::FromAngle(CPoint(), CPoint(5000, 4000), std::acos(-1.0));
        CRecordingDC placed;
        dart->DrawPlaced(0, &placed, view, turn);
        EXPECT_EQ(StrokePoints(placed).front(), CPoint(5200, 6000));
        CRecordingPlotJob job;
        dart->PlotPlaced(0, &job, view, turn);
        ASSERT_FALSE(job.m_calls.empty());
        EXPECT_EQ(job.m_calls.front(), "MoveTo 5200 6000");
    }
    // Inside the piece only: no polygon, no splice, no knife.
    CPointList outline;
    f.piece->GetBorderPolyline(0, outline);
    const int points = static_cast<int>(outline.GetCount());
    dart->FoldIntoOutline(0, outline);
    EXPECT_EQ(outline.GetCount(), points);
    CRecordingPlotJob knife;
    dart->CutPlot(0, &knife, view, CPlacement());
    EXPECT_TRUE(knife.m_calls.empty());
    double distance = 0.0;
    // Halfway between bend centre and apex, 1000 units from either, so the distance reported is
    // the tolerance of 10. The pick after it is 3 and 4 units from the bend centre and gets its
    // true distance of 5.
    EXPECT_TRUE(dart->HitTest(5000, 5000, 10.0, &distance));
    EXPECT_DOUBLE_EQ(distance, 10.0) << "inside, away from every key point";
    EXPECT_TRUE(dart->HitTest(5003, 4004, 10.0, &distance));
    EXPECT_DOUBLE_EQ(distance, 5.0) << "the bend centre is a key point";
    EXPECT_EQ(dart->GetBounds(0), CRect(4500, 2000, 5501, 6001));
    int type = 0;
    CVertexList vertices;
    dart->GetOutlineVertices(0, 0, type, vertices);
    EXPECT_EQ(type, 9);
    std::vector<CPoint> listed;
    for (POSITION pos = vertices.GetHeadPosition(); pos;) listed.push_back(vertices.GetNext(pos).Point());
    // The vertex list has the five points of the drawn path and in the same order, so here too
    // nothing leads back to the start.
    EXPECT_EQ(listed, path);
}

// ---- The frame, for every class placed by leg points ----------------------------

struct CFrameCase {
    const char* name;
    // Gives a new item that has not been added to the piece: the caller either adds it or deletes
    // it. Either point may be null, and so may the measure, in which case the formula is a plain
    // constant.
    std::function<CTplPieceItem*(CLegPiece&, CTplPoint* a, CTplPoint* b, CTplMeasure* m)> make;
    // How many formulas the class has. The tests only ask whether it is zero, that is, whether a
    // change of the measure can concern the item at all.
    int formulas;
};


// A dart on the two leg points, 3000 deep by the measure's formula.
template <class Dart>
CTplPieceItem* FrameByDepth(CLegPiece& f, CTplPoint* a, CTplPoint* b, CTplMeasure* m) {
    auto* d = new Dart(f.piece);
    typename Dart::CParams p;
    p.legPoint1 = a;
    p.legPoint2 = b;
    p.depth = ConstantFormula(f.style.get(), 3000, m);
    d->SetParams(p);
    return d;
}

// A dart on the two leg points with its apex at the free point.
template <class Dart>
CTplPieceItem* FrameByApex(CLegPiece& f, CTplPoint* a, CTplPoint* b, CTplMeasure*) {
    auto* d = new Dart(f.piece);
    typename Dart::CParams p;
    p.legPoint1 = a;
    p.legPoint2 = b;
    p.apexPoint = f.apex;
    d->SetParams(p);
    return d;
}

// A pleat from the first point towards the second, 1000 wide at the first
// (the measure's formula) and 600 at the second.
template <class Pleat>
CTplPieceItem* FramePleat(CLegPiece& f, CTplPoint* a, CTplPoint* b, CTplMeasure* m) {
    auto* pleat = new Pleat(f.piece);
    typename Pleat::CParams p;
    p.pointA = a;
    p.pointB = b;
    // Only the first width depends on the measure. The second is a plain constant, so a class that
    // asked just its last formula about a change would be caught.
    p.widthA = ConstantFormula(f.style.get(), 1000, m);
    p.widthB = ConstantFormula(f.style.get(), 600);
    p.notchType = 2;
    p.notchDepth = 300;
    p.notchWidth = 100;
    pleat->SetParams(p);
    return pleat;
}

// A new class placed by points joins the shared tests by an entry here. It also needs a branch in
// ShapeOf, since otherwise its shapes are never asked for and its sizes would remain dirty.
std::vector<CFrameCase> AllFrameCases() {
    return {
        {"outline V-dart by depth", FrameByDepth<CTplPieceVDart4>, 1},
        {"inner V-dart by depth", FrameByDepth<CTplPieceInnerVDart8>, 1},
        {"outline V-dart by an apex point", FrameByApex<CTplPieceVDart16>, 0},
        {"outline V-dart by a width",
         [](CLegPiece& f, CTplPoint* a, CTplPoint* b, CTplMeasure* m) -> CTplPieceItem* {
             auto* d = new CTplPieceVDart64(f.piece);
             CTplPieceVDart64::CParams p;
             // This dart has a single leg point, so the second point serves as its apex. The tests
             // need both points to be in use, because they replace either of them and look for the
             // effect.
             p.legPoint = a;
             p.apexPoint = b;
             p.width = ConstantFormula(f.style.get(), 1000, m);
             d->SetParams(p);
             return d;
         },
         1},
        {"inner V-dart by three points", FrameByApex<CTplPieceInnerVDart32>, 0},
        {"knife pleat", FramePleat<CTplPieceKnifePleat1>, 2},
        {"knife pleat ending inside", FramePleat<CTplPieceKnifePleat2>, 2},
        {"knife pleat by a staying line", FramePleat<CTplPieceKnifePleat4>, 2},
        {"knife pleat by a staying line ending inside", FramePleat<CTplPieceKnifePleat8>, 2},
        {"box pleat", FramePleat<CTplPieceBoxPleat16>, 2},
        {"box pleat ending inside", FramePleat<CTplPieceBoxPleat32>, 2},
        {"inner tapered dart",
         [](CLegPiece& f, CTplPoint* a, CTplPoint* b, CTplMeasure* m) -> CTplPieceItem* {
             auto* d = new CTplPieceInnerTaperedDart(f.piece);
             CTplPieceInnerTaperedDart::CParams p;
             p.tipPoint1 = a;
             p.guidePoint = f.apex;
             p.tipPoint2 = b;
             p.width = ConstantFormula(f.style.get(), 1000, m);
             d->SetParams(p);
             return d;
         },
         1},
        {"diamond dart",
         [](CLegPiece& f, CTplPoint* a, CTplPoint* b, CTplMeasure* m) -> CTplPieceItem* {
             auto* d = new CTplPieceDiamondDart(f.piece);
             CTplPieceDiamondDart::CParams p;
             p.centrePoint = a;
             p.bendCentre = f.apex;
             p.apexPoint = b;
             p.mouthWidth = ConstantFormula(f.style.get(), 1000);
             // The measure sits in the second formula here, while the tapered dart has it in the
             // first. Between them the two entries show that each position of a formula is asked.
             p.bendWidth = ConstantFormula(f.style.get(), 600, m);
             d->SetParams(p);
             return d;
         },
         2},
        {"tapered dart",
         [](CLegPiece& f, CTplPoint* a, CTplPoint* b, CTplMeasure* m) -> CTplPieceItem* {
             auto* d = new CTplPieceTaperedDart(f.piece);
             CTplPieceTaperedDart::CParams p;
             p.centrePoint = a;
             p.bendCentre = f.apex;
             p.apexPoint = b;
             p.mouthWidth = ConstantFormula(f.style.get(), 1000, m);
             p.bendWidth = ConstantFormula(f.style.get(), 600);
             d->SetParams(p);
             return d;
         },
         2},
    };
}

// Every class's shape of a size as its points, so that one comparison serves
// darts and pleats alike.
std::vector<CPoint> ShapeOf(CTplPieceItem* item, int size) {
    std::vector<CPoint> out;
    CTplDartShape d;
    if (auto* b = dynamic_cast<CTplPieceBorderVDart*>(item)) b->GetShape(size, d);
    if (auto* i = dynamic_cast<CTplPieceInnerVDart*>(item)) i->GetShape(size, d);
    // Both V-dart families fill the same record above, so they share this one line. The fixed
    // order of the points matters only in that it is the same on each call.
    if (dynamic_cast<CTplPieceDart*>(item)) out = {d.Base, d.Apex, d.LegEnd1, d.FoldPoint, d.LegEnd2};
    if (auto* t = dynamic_cast<CTplPieceInnerTaperedDart*>(item)) {
        CTplInnerTaperedDartShape q;
        t->GetShape(size, q);
        out = {q.Tip1, q.Guide, q.Tip2, q.Side1, q.Side2};
    }
    if (auto* t = dynamic_cast<CTplPieceDiamondDart*>(item)) {
        CTplQuadDartShape q;
        t->GetShape(size, q);
        out = {q.MouthPoint, q.BendPoint, q.Apex, q.LegEnd1, q.Bend1, q.LegEnd2, q.Bend2, q.CapPoint};
    }
    if (auto* t = dynamic_cast<CTplPieceTaperedDart*>(item)) {
        CTplQuadDartShape q;
        t->GetShape(size, q);
        out = {q.MouthPoint, q.BendPoint, q.Apex, q.LegEnd1, q.Bend1, q.LegEnd2, q.Bend2, q.CapPoint};
    }
    // A knife pleat is read through the class shared by its variants and has eight points, a box
    // pleat ten. The counts must match the shape's own, as GetPoint is called by index.
    if (auto* k = dynamic_cast<CTplKnifePleat*>(item)) {
        CTplPleatShape s;
        k->GetShape(size, s);
        for (int i = 0; i < 8; ++i) out.push_back(s.GetPoint(i));
    }
    if (auto* x = dynamic_cast<CTplPieceBoxPleat16*>(item)) {
        CTplBoxPleatShape s;
        x->GetShape(size, s);
        for (int i = 0; i < 10; ++i) out.push_back(s.GetPoint(i));
    }
    return out;
}

void Clean(CTplPieceItem* item) {
    // Covers the three sizes of the fixture style. While a test has an extra size inserted this
    // would miss the last one, so the tests remove it again before they call this.
    for (int size = 0; size < 3; ++size) ShapeOf(item, size);
}

// Takes each class through the same life: sizes in and out, measures changed and removed,
// references listed and replaced. The steps build on one another, and the calls to Clean between
// them separate the effect of one from the next.
TEST_F(TemplateLegDartTest, TheFrameOfEveryClass) {
    for (const CFrameCase& c : AllFrameCases()) {
        SCOPED_TRACE(c.name);
        CLegPiece f;
        CTplMeasure* used = f.style->AddMeasure("Bust");
        CTplMeasure* unused = f.style->AddMeasure("Hip");
        CTplPieceItem* item = c.make(f, f.leg1, f.leg2, used);
        f.piece->AddItem(item);

        // Sizes: an inserted one is computed on first use, a removed one
        // leaves nothing behind.
        Clean(item);
        // Taken from the last size, the one whose index shifts when a size is inserted before it.
        // Equality after the removal shows that its shape went up and came back with its index.
        const std::vector<CPoint> large = ShapeOf(item, 2);
        item->InsertSize(1);
        EXPECT_TRUE(item->IsDirty(1));
        EXPECT_FALSE(item->IsDirty(2));
        item->RemoveSize(1);
        EXPECT_EQ(ShapeOf(item, 2), large);

        // Formulas: a changed term dirties, an unused one does not; a removed
        // one freezes without dirtying.
        Clean(item);
        EXPECT_FALSE(item->OnMeasureChanged(unused));
        EXPECT_FALSE(item->IsDirty(-1));
        // The return value and the dirty flag are checked together, as the caller goes by the
        // first and the next drawing by the second. Items without formulas must give 0 and stay
        // clean.
        EXPECT_EQ(item->OnMeasureChanged(used), c.formulas ? 1 : 0);
        EXPECT_EQ(item->IsDirty(0) != 0, c.formulas != 0);
        Clean(item);
        // Removing a measure freezes its present value into the formula. The result is the same
        // number as before, so the shapes remain valid and must not be marked for computing.
        EXPECT_EQ(item->OnMeasureRemoved(used), c.formulas ? 1 : 0);
        EXPECT_FALSE(item->IsDirty(-1));

        // References: in order, null ones skipped, null never referred to.
        std::vector<CTplElement*> refs;
        item->GetElements(refs);
        EXPECT_EQ(refs.front(), f.leg1);
        EXPECT_FALSE(item->RefersTo(nullptr));
        item->ReplaceElement(f.corners[0], f.corners[1]);
        EXPECT_FALSE(item->IsDirty(-1)) << "an element it does not use changes nothing";
        // Empties the slot of the second point. From here on the item is incomplete, and the list
        // of elements has to skip the slot and not hand out a null.
        item->ReplaceElement(f.leg2, nullptr);
        EXPECT_TRUE(item->IsDirty(0));
        item->GetElements(refs);
        EXPECT_EQ(std::count(refs.begin(), refs.end(), nullptr), 0);
        EXPECT_FALSE(item->RefersTo(nullptr));
        // Both legs on one element: both replaced at once.
        item->ReplaceElement(nullptr, f.leg1);
        Clean(item);
        // Both slots hold the old element and both must change in the one call. Stopping after the
        // first match would leave a reference to a point that the style may be about to delete.
        item->ReplaceElement(f.leg1, f.leg2);
        EXPECT_TRUE(item->IsDirty(0) && item->IsDirty(2));
        EXPECT_FALSE(item->RefersTo(f.leg1));
        EXPECT_TRUE(item->RefersTo(f.leg2));
    }
}

// The fields of the darts on the outline and inside, distinct for each k
// (the end mark 0 or 1, as a record keeps it).
template <class P>
void OutlineFields(P& p, int k) {
    p.foldSide = k % 3;
    p.endMark = k % 2;
    p.drillSymbol = 3 + k;
    p.reserved1 = 11 + k;
    p.endMarkDistance = 500 + k;
    p.drillRadius = 40 + k;
    p.notchOption = 9 + k;
    p.reserved2 = 12 + k;
    p.notchType = 1 + k % 2;
    p.notchDepth = 300 + k;
    p.notchWidth = 100 + k;
}
template <class P>
void InnerFields(P& p, int k) {
    p.endMark = k % 2;
    p.apexDrillSymbol = 13 + k;
    p.reserved1 = 600 + k;
    p.apexDrillDistance = 30 + k;
    p.apexDrillRadius = 2 + k;
    p.legDrillSymbol = 14 + k;
    p.reserved2 = 100 + k;
    p.legDrillDistance = 20 + k;
    p.legDrillRadius = 7 + k;
}

// One class's parameters of variant k: its points in order, its formulas and
// its fields.
template <class Dart>
using CMakeParams = std::function<typename Dart::CParams(CLegPiece&, const std::vector<CTplPoint*>&, int k)>;

template <class Dart>
typename Dart::CParams WithPoints(typename Dart::CParams p, const std::vector<CTplPoint*>& points) {
    const std::vector<CTplPoint**> slots = p.Points();
    for (std::size_t i = 0; i < slots.size(); ++i) *slots[i] = points[i];
    return p;
}

template <class Dart>
std::vector<int> StoredWords(Dart& dart) {
    return Words([&](CArchive& ar) { dart.Store(ar); });
}

template <class Dart>
std::vector<CTplPoint*> PointsOf(typename Dart::CParams p) {
    std::vector<CTplPoint*> out;
    for (CTplPoint** slot : p.Points()) out.push_back(*slot);
    return out;
}

// What every dart's access operations do: the constructor with every value
// is SetParams; the settings set keep the points and dirty every size, read
// give no points; the record stores and reads back.
template <class Dart>
void ExpectAccessOperations(const CMakeParams<Dart>& make,
                            const std::function<void(Dart&, const typename Dart::CParams&)>& setSettings,
                            const std::function<void(const Dart&, typename Dart::CParams&)>& getSettings,
                            const std::function<std::vector<CTplPoint*>(const Dart&)>& pointReferences,
                            const std::function<CTplPieceItem*(CTplPiece*, int)>& makeEmpty) {
    CLegPiece f;
    CTplPoint* other = f.OnTop(3000);
    const std::vector<CTplPoint*> points = {f.leg1, f.leg2, f.apex};
    // In each position this list has a point different from the one in the first list. If the
    // settings carried their points into the dart, the comparison of the point references would
    // show it in whichever slot it happened.
    const std::vector<CTplPoint*> others = {other, f.apex, f.leg1};
    const typename Dart::CParams first = make(f, points, 0);
    const typename Dart::CParams second = make(f, others, 1);

    auto* dart = new Dart(f.piece, first);
    f.piece->AddItem(dart);
    // A local item that is never added to the piece, so it is destroyed at the end of the
    // function. The one made with new is added and must not be deleted here.
    Dart bySetting(f.piece);
    bySetting.SetParams(first);
    const std::vector<int> firstWords = StoredWords(*dart);
    EXPECT_EQ(firstWords, StoredWords(bySetting));
    EXPECT_EQ(pointReferences(*dart), PointsOf<Dart>(first));

    // The record read back into an empty item of the sub-kind.
    CMemFile file;
    {
        // The inner block ends the archive's life before the file's buffer is taken. An archive
        // writes through a buffer of its own, and bytes still in it would be missing from the
        // file.
        CArchive out(&file, CArchive::store);
        dart->Store(out);
    }
    CMemFile back(file.Detach());
    CArchive in(&back, CArchive::load);
    int kind = 0, subKind = 0;
    in >> kind >> subKind;
    std::unique_ptr<CTplPieceItem> read(makeEmpty(f.piece, subKind));
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->Load(in));
    // The read position has to be exactly the end of the file. A field that is stored but not
    // loaded would leave bytes over, and in a whole file those would be taken for the start of the
    // next item.
    EXPECT_EQ(back.GetPosition(), back.GetLength());
    EXPECT_EQ(Words([&](CArchive& ar) { read->Store(ar); }), firstWords);

    // The other variant's settings: the points stay, every size is redone.
    Clean(dart);
    setSettings(*dart, second);
    for (int size = 0; size < 3; ++size) EXPECT_TRUE(dart->IsDirty(size)) << size;
    EXPECT_EQ(pointReferences(*dart), PointsOf<Dart>(first));
    // Built from the second variant's values and the first one's points, which is exactly what the
    // dart should hold now. The points are put into a copy of the parameters, so the second
    // variant itself keeps its own.
    Dart expected(f.piece, WithPoints<Dart>(second, PointsOf<Dart>(first)));
    EXPECT_EQ(StoredWords(*dart), StoredWords(expected));

    // Filled beforehand with points and with the values of variant 0. The call has to clear the
    // points and overwrite the values with those of variant 1; an empty record would not show
    // whether it touches them.
    typename Dart::CParams settings = make(f, others, 0);
    getSettings(*dart, settings);
    for (CTplPoint* p : PointsOf<Dart>(settings)) EXPECT_EQ(p, nullptr);
    // Closes the circle: the settings read out, joined with the dart's points, make a dart with
    // the same record. A value that is set but not given back would differ here.
    Dart again(f.piece, WithPoints<Dart>(settings, PointsOf<Dart>(first)));
    EXPECT_EQ(StoredWords(again), StoredWords(expected));
}

template <class Dart>
void ExpectFramedAccess(const CMakeParams<Dart>& make) {
    ExpectAccessOperations<Dart>(
        make, [](Dart& d, const typename Dart::CParams& p) { d.SetSettings(p); },
        [](const Dart& d, typename Dart::CParams& p) { d.GetSettings(p); },
        [](const Dart& d) {
            typename Dart::CParams p;
            d.GetParams(p);
            std::vector<CTplPoint*> refs = PointsOf<Dart>(p);
            // Sized by the number of point slots in the parameters, so the result can be compared
            // directly with the points the dart was built with.
            std::vector<CTplPoint*> out(refs.size());
            // The calls take two or three references depending on the class. The choice has to be
            // made while compiling, since the branch with the wrong number of arguments would not
            // compile for that class. A new class with two points must be named in one of the
            // first two branches.
            if constexpr (std::is_same_v<Dart, CTplPieceVDart4> || std::is_same_v<Dart, CTplPieceInnerVDart8>) {
                d.GetPointReferences(out[0], out[1]);
            } else if constexpr (std::is_same_v<Dart, CTplPieceVDart64>) {
                d.GetPointReferences(out[0], out[1]);
            } else {
                d.GetPointReferences(out[0], out[1], out[2]);
            }
            return out;
        },
        [](CTplPiece* piece, int subKind) { return MakeLegDart(piece, subKind); });
}

TEST_F(TemplateLegDartTest, EveryDartSetsAndGivesItsSettingsApartFromItsPoints) {
    using P = const std::vector<CTplPoint*>&;
    {
        SCOPED_TRACE("outline V-dart by depth");
        ExpectFramedAccess<CTplPieceVDart4>([](CLegPiece& f, P pts, int k) {
            CTplPieceVDart4::CParams p;
            // The formula's constant changes with the variant too, 3000 or 3100. A dart that took
            // over the fields but kept its old formula would therefore store different words.
            p.depth = ConstantFormula(f.style.get(), 3000 + 100 * k);
            OutlineFields(p, k);
            return WithPoints<CTplPieceVDart4>(p, pts);
        });
    }
    {
        SCOPED_TRACE("inner V-dart by depth");
        ExpectFramedAccess<CTplPieceInnerVDart8>([](CLegPiece& f, P pts, int k) {
            CTplPieceInnerVDart8::CParams p;
            p.depth = ConstantFormula(f.style.get(), 3000 + 100 * k);
            InnerFields(p, k);
            return WithPoints<CTplPieceInnerVDart8>(p, pts);
        });
    }
    {
        SCOPED_TRACE("inner V-dart by three points");
        ExpectFramedAccess<CTplPieceInnerVDart32>([](CLegPiece&, P pts, int k) {
            CTplPieceInnerVDart32::CParams p;
            InnerFields(p, k);
            return WithPoints<CTplPieceInnerVDart32>(p, pts);
        });
    }
    {
        SCOPED_TRACE("outline V-dart by an apex point");
        ExpectFramedAccess<CTplPieceVDart16>([](CLegPiece&, P pts, int k) {
            CTplPieceVDart16::CParams p;
            OutlineFields(p, k);
            return WithPoints<CTplPieceVDart16>(p, pts);
        });
    }
    {
        SCOPED_TRACE("outline V-dart by a width");
        ExpectFramedAccess<CTplPieceVDart64>([](CLegPiece& f, P pts, int k) {
            CTplPieceVDart64::CParams p;
            // Gives 1000 and 700, both positive, as the sign would change the direction of the
            // walk. The access test compares records and parameters, not shapes.
            p.width = ConstantFormula(f.style.get(), 1000 - 300 * k);
            OutlineFields(p, k);
            return WithPoints<CTplPieceVDart64>(p, pts);
        });
    }
    {
        SCOPED_TRACE("inner tapered dart");
        ExpectFramedAccess<CTplPieceInnerTaperedDart>([](CLegPiece& f, P pts, int k) {
            CTplPieceInnerTaperedDart::CParams p;
            p.width = ConstantFormula(f.style.get(), 1000 + 50 * k);
            p.markMode = k % 3;
            p.tipMarkType = 3 + k;
            p.spare1 = 4 + k;
            p.tipMarkDistance = 50 + k;
            p.tipMarkSize = 20 + k;
            p.sideMarkType = 5 + k;
            p.spare2 = 6 + k;
            p.sideMarkDistance = 60 + k;
            p.sideMarkSize = 30 + k;
            return WithPoints<CTplPieceInnerTaperedDart>(p, pts);
        });
    }
    {
        SCOPED_TRACE("tapered dart");
        ExpectFramedAccess<CTplPieceTaperedDart>([](CLegPiece& f, P pts, int k) {
            CTplPieceTaperedDart::CParams p;
            p.mouthWidth = ConstantFormula(f.style.get(), 1000 + 50 * k);
            p.bendWidth = ConstantFormula(f.style.get(), 600 - 50 * k);
            // Numbers the fields in a row, 1 to 15 for the first variant and 21 to 35 for the
            // second, so that no two fields of a variant are equal and an exchange of neighbours
            // shows.
            int v = 1 + 20 * k;
            for (int* field : {&p.foldDirection, &p.apexMarkMode, &p.apexMarkType, &p.spare1, &p.apexMarkDistance,
                               &p.apexMarkSize, &p.bendMarkType, &p.spare3, &p.bendMarkInset, &p.bendMarkSize,
                               &p.notchCode, &p.spare2, &p.notchType, &p.notchDepth, &p.notchWidth})
                *field = v++;
            // Puts the one field with a limited range back to 0 or 1. The numbering gave it a 2 in
            // the first variant, which is read back as 1, and the stored words before and after
            // reading would then differ.
            p.apexMarkMode = k % 2;
            return WithPoints<CTplPieceTaperedDart>(p, pts);
        });
    }
}

// The tapered dart's fields alone: its points and both widths stay.
TEST_F(TemplateLegDartTest, TheTaperedDartsFieldsAreSetAlone) {
    CLegPiece f;
    CTplPieceTaperedDart::CParams p;
    p.centrePoint = f.leg1;
    p.bendCentre = f.apex;
    p.apexPoint = f.leg2;
    p.mouthWidth = ConstantFormula(f.style.get(), 1000);
    p.bendWidth = ConstantFormula(f.style.get(), 600);
    auto* dart = new CTplPieceTaperedDart(f.piece, p);
    f.piece->AddItem(dart);
    Clean(dart);
    // Has default points and widths. They must not reach the dart: taking them over would empty
    // its three points and its two formulas, which the comparisons below would show.
    CTplPieceTaperedDart::CParams fields;
    fields.notchType = 2;
    fields.notchDepth = 250;
    fields.foldDirection = 1;
    dart->SetFields(fields);
    // These fields include the fold direction, which moves the cap, so the sizes have to be
    // computed again. SetMarkSettings on other darts leaves the fold out and for that reason keeps
    // the shapes.
    EXPECT_TRUE(dart->IsDirty(0) && dart->IsDirty(2));
    CTplPieceTaperedDart::CParams now;
    dart->GetParams(now);
    EXPECT_EQ(std::vector<CTplPoint*>({now.centrePoint, now.bendCentre, now.apexPoint}),
              std::vector<CTplPoint*>({f.leg1, f.apex, f.leg2}));
    EXPECT_EQ(now.mouthWidth.Evaluate(1), 1000);
    EXPECT_EQ(now.bendWidth.Evaluate(1), 600);
    EXPECT_EQ(std::vector<int>({now.foldDirection, now.notchType, now.notchDepth}), std::vector<int>({1, 2, 250}));
}

// The V-darts by a base point and an apex: their values apart from their
// points, the marks alone without redoing a size, and the records.
TEST_F(TemplateLegDartTest, VDartsByTheirMouthSetTheirValuesApartFromTheirPoints) {
    using P = const std::vector<CTplPoint*>&;
    // Covers the two sub-kinds of this test and gives null for others. A wrong sub-kind in the
    // stored record then fails at the check for an item and not later inside Load.
    const auto makeEmpty = [](CTplPiece* piece, int subKind) -> CTplPieceItem* {
        if (subKind == 1) return new CTplPieceVDart1(piece);
        if (subKind == 2) return new CTplPieceInnerVDart2(piece);
        return nullptr;
    };
    {
        SCOPED_TRACE("V-dart");
        ExpectAccessOperations<CTplPieceVDart1>(
            [](CLegPiece& f, P pts, int k) {
                CTplPieceVDart1::CParams p;
                p.width = ConstantFormula(f.style.get(), 800 + 100 * k);
                OutlineFields(p, k);
                return WithPoints<CTplPieceVDart1>(p, pts);
            },
            [](CTplPieceVDart1& d, const CTplPieceVDart1::CParams& p) { d.SetValues(p); },
            [](const CTplPieceVDart1& d, CTplPieceVDart1::CParams& p) { d.GetValues(p); },
            [](const CTplPieceVDart1& d) {
                // These two darts have a base and an apex, so only the first two of the three
                // points offered are used, and the list given back has to be of length two to
                // match.
                std::vector<CTplPoint*> out(2);
                d.GetPoints(out[0], out[1]);
                return out;
            },
            makeEmpty);
    }
    {
        SCOPED_TRACE("inner V-dart");
        ExpectAccessOperations<CTplPieceInnerVDart2>(
            [](CLegPiece& f, P pts, int k) {
                CTplPieceInnerVDart2::CParams p;
                p.width = ConstantFormula(f.style.get(), 800 + 100 * k);
                InnerFields(p, k);
                return WithPoints<CTplPieceInnerVDart2>(p, pts);
            },
            [](CTplPieceInnerVDart2& d, const CTplPieceInnerVDart2::CParams& p) { d.SetValues(p); },
            [](const CTplPieceInnerVDart2& d, CTplPieceInnerVDart2::CParams& p) { d.GetValues(p); },
            [](const CTplPieceInnerVDart2& d) {
                std::vector<CTplPoint*> out(2);
                d.GetPoints(out[0], out[1]);
                return out;
            },
            makeEmpty);
    }
    // The marks alone: the fold side and the shapes stay.
    CLegPiece f;
    CTplPieceVDart1::CParams p;
    p.base = f.leg1;
    p.apex = f.apex;
    p.width = ConstantFormula(f.style.get(), 800);
    OutlineFields(p, 1);
    auto* dart = new CTplPieceVDart1(f.piece, p);
    f.piece->AddItem(dart);
    Clean(dart);
    CTplPieceVDart1::CParams marks;
    // Variant 4 differs from the dart's variant 1 in the marks that are checked: the notch depth
    // is 304 and not 301, and the end mark 0 and not 1. Points and width in this record are left
    // at their defaults, and the call does not use them.
    OutlineFields(marks, 4);
    dart->SetMarks(marks);
    EXPECT_FALSE(dart->IsDirty(-1));
    CTplPieceVDart1::CParams now;
    dart->GetValues(now);
    EXPECT_EQ(now.foldSide, 1);
    EXPECT_EQ(now.notchDepth, 304);
    EXPECT_EQ(now.endMark, 0);
    // Has no points and no width at all. Setting its marks must work regardless, since it needs no
    // shape for that.
    auto* inner = new CTplPieceInnerVDart2(f.piece);
    f.piece->AddItem(inner);
    CTplPieceInnerVDart2::CParams innerMarks;
    InnerFields(innerMarks, 3);
    inner->SetMarks(innerMarks);
    CTplPieceInnerVDart2::CParams innerNow;
    inner->GetValues(innerNow);
    EXPECT_EQ(innerNow.legDrillRadius, 10);
}

// Two questions about references for each class: how a copy finds its points in another style, and
// when a hidden point is deleted. Both work on the style's element list, so each class gets a pair
// of fresh styles.
TEST_F(TemplateLegDartTest, CopiesMapByIndexAndHiddenPointsGoWithTheirItem) {
    for (const CFrameCase& c : AllFrameCases()) {
        SCOPED_TRACE(c.name);
        CLegPiece f;
        // A point at an index the other style does not have.
        CTplPoint* late = nullptr;
        // Both fixture styles start with the same elements, so the same index means the same role
        // in each. Forty more points here put the last one far past the end of the other style's
        // list.
        for (int i = 0; i < 40; ++i) late = Add<CTplPointFree>(*f.style, CPoint(i, 0));
        CTplPieceItem* item = c.make(f, f.leg1, late, nullptr);
        f.piece->AddItem(item);
        CLegPiece g;
        // Made without points, of the same class as the source. It is never added to a piece, so
        // the pointer here owns it.
        std::unique_ptr<CTplPieceItem> copy(c.make(g, nullptr, nullptr, nullptr));
        // The references are carried over by index and not by address. An address from the first
        // style would point into a style that can be deleted before the copy.
        copy->CopyFrom(*item);
        std::vector<CTplElement*> refs;
        copy->GetElements(refs);
        ASSERT_FALSE(refs.empty());
        EXPECT_EQ(refs.front(), g.leg1) << "the same index in the other style";
        EXPECT_EQ(g.style->GetElementIndex(refs.front()), f.style->GetElementIndex(f.leg1));
        EXPECT_FALSE(copy->RefersTo(g.leg2)) << "an index past the end gives none";
        copy.reset();

        // A hidden point goes with the last item using it.
        CTplPoint* hidden = Add<CTplPointFree>(*f.style, CPoint(7000, 0));
        hidden->SetVisible(0);
        // The hidden point is the second point of one item and the first of the other, so both
        // slots are tested for counting as a use. The items are removed from the piece before they
        // are deleted, and from then on the test owns them.
        CTplPieceItem* a = c.make(f, f.leg1, hidden, nullptr);
        CTplPieceItem* b = c.make(f, hidden, f.leg2, nullptr);
        f.piece->AddItem(a);
        f.piece->AddItem(b);
        f.piece->RemoveItem(a);
        delete a;
        EXPECT_GE(f.style->FindElement(hidden), 0) << "still used by the other";
        f.piece->RemoveItem(b);
        delete b;
        // By now the point itself has been deleted, so the pointer serves only as a value to look
        // for in the list and must not be followed. A negative index means that it was not found.
        EXPECT_LT(f.style->FindElement(hidden), 0);
    }
}

// ---- Records -----------------------------------------------------------------------

// The graded square of the V-dart records (points 0-3, leg points 4 and 5 on
// the top edge, the apex point 6), lines 7-10, one piece with the three
// darts, the inner ones with a stored end mark of 2.
CTksFile LegDartFile() {
    CTksFile f;
    f.version = 123;
    f.mode = 2;
    GradedSquareCorners(f);
    f.FreePoint(4500, 0, 0, 5, OnGradedTop(4500));
    f.FreePoint(5500, 0, 0, 5, OnGradedTop(5500));
    f.FreePoint(5000, 3000, 0, 5, FixedInThreeSizes(5000, 3000));
    GradedSquareSides(f);
    // Four items follow, the border and three darts, and the number has to be kept in step with
    // them.
    f.Piece({}, 4);
    f.BorderItem({{7, 0, 1}, {8, 1, 2}, {9, 2, 3}, {10, 3, 0}}, {});
    CTksFormula depth;
    depth.constant = 3000;
    // The legs are given as 5, 4, against the direction of the outline. Reading must keep this
    // order in the parameters, while the shape computed from them is free to put the legs in the
    // outline's order.
    f.VDartItem(4, 5, 4, depth, {2, 2, 3, 11, 500, 40, 9, 12, 2, 300, 100});
    depth.constant = 800;
    f.VDartItem(8, 4, 5, depth, {2, 1, 13, 600, 30, 2, 14, 100, 20});
    // This dart has no formula, so the helper for the other two does not fit and its words are
    // written one by one: kind 32, sub-kind 32, the two legs and the apex.
    f.pieces.I32(32).I32(32).I32(4).I32(5).I32(6);
    for (int v : {2, 1, 13, 600, 30, 2, 14, 100, 20}) f.pieces.I32(v);
    return f;
}

// Follows the three V-darts of the file from the record to the parameters, back to a record, and
// on to the shape for the conversion. The stored mark mode 2 becomes 1 on reading and stays 1 in
// what is written afterwards.
TEST_F(TemplateLegDartTest, RecordsReadBackAndGiveTheConversionWhatItReads) {
    auto style = ReadTks(LegDartFile().Bytes());
    ASSERT_TRUE(style);
    CTplPiece* piece = style->GetPieceAt(0);
    auto* outline = FirstOf<CTplPieceVDart4>(piece);
    auto* inner = FirstOf<CTplPieceInnerVDart8>(piece);
    auto* three = FirstOf<CTplPieceInnerVDart32>(piece);
    ASSERT_TRUE(outline && inner && three);

    CTplPieceVDart4::CParams p;
    outline->GetParams(p);
    EXPECT_EQ(p.legPoint1, style->GetElementAt(5));
    EXPECT_EQ(p.legPoint2, style->GetElementAt(4));
    EXPECT_EQ(p.depth.Evaluate(0), 3000);
    EXPECT_EQ(p.endMark, 1) << "a stored 2 reads as 1";
    EXPECT_EQ(std::vector<int>({p.foldSide, p.drillSymbol, p.reserved1, p.endMarkDistance, p.drillRadius,
                                p.notchOption, p.reserved2, p.notchType, p.notchDepth, p.notchWidth}),
              std::vector<int>({2, 3, 11, 500, 40, 9, 12, 2, 300, 100}));
    CTplPieceInnerVDart8::CParams q;
    inner->GetParams(q);
    EXPECT_EQ(q.endMark, 1);
    EXPECT_EQ(q.legDrillRadius, 20);
    CTplPieceInnerVDart32::CParams r;
    three->GetParams(r);
    EXPECT_EQ(r.apexPoint, style->GetElementAt(6));
    EXPECT_EQ(r.endMark, 1);

    // The stored records: kind, sub-kind, then what was read (2 kept as 1).
    const std::vector<int> dart4 = Words([&](CArchive& ar) { outline->Store(ar); });
    // The legs come back as 5, 4, as in the file. The formula behind them is skipped by comparing
    // the last eleven words from the end of the list.
    EXPECT_EQ(std::vector<int>(dart4.begin(), dart4.begin() + 4), (std::vector<int>{32, 4, 5, 4}));
    EXPECT_EQ(std::vector<int>(dart4.end() - 11, dart4.end()),
              (std::vector<int>{2, 1, 3, 11, 500, 40, 9, 12, 2, 300, 100}));
    EXPECT_EQ(Words([&](CArchive& ar) { three->Store(ar); }),
              (std::vector<int>{32, 32, 4, 5, 6, 1, 1, 13, 600, 30, 2, 14, 100, 20}));

    // One size's shape as the conversion reads it, in every size.
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        const int top = 500 - 500 * size;
        CTplDartShape s;
        outline->GetShape(size, s);
        const std::vector<int> shape = Words([&](CArchive& ar) { outline->StoreShape(size, ar); });
        // The sub-kind in the shape is 16 and not 4: with the apex worked out at top + 3000, a
        // depth dart is given out in the form of a dart with an apex point. The words are two for
        // the kinds, six for the points and ten marks, without the fold side.
        EXPECT_EQ(shape, (std::vector<int>{32, 16, s.LegEnd1.x, top, s.LegEnd2.x, top, 5000, top + 3000, 1, 3, 11,
                                           500, 40, 9, 12, 2, 300, 100}));
        EXPECT_EQ(Words([&](CArchive& ar) { three->StoreShape(size, ar); }),
                  (std::vector<int>{32, 32, 4500, top, 5500, top, 5000, 3000, 1, 1, 13, 600, 30, 2, 14, 100, 20}));
    }
}

// The same square and points with an apex-point dart on the leg points 5 and
// 4 and a width dart 1000 along from point 4, both with a stored end mark 2.
CTksFile ApexDartFile() {
    CTksFile f;
    f.version = 123;
    f.mode = 2;
    GradedSquareCorners(f);
    f.FreePoint(4500, 0, 0, 5, OnGradedTop(4500));
    f.FreePoint(5500, 0, 0, 5, OnGradedTop(5500));
    f.FreePoint(4000, 3000, 0, 5, FixedInThreeSizes(4000, 3000));
    GradedSquareSides(f);
    // Three items: the border and two darts. The first of these has no formula and is written word
    // by word, the second has a width and goes through the helper.
    f.Piece({}, 3);
    f.BorderItem({{7, 0, 1}, {8, 1, 2}, {9, 2, 3}, {10, 3, 0}}, {});
    f.pieces.I32(32).I32(16).I32(5).I32(4).I32(6);
    for (int v : {1, 2, 3, 11, 500, 40, 9, 12, 2, 300, 100}) f.pieces.I32(v);
    CTksFormula width;
    width.constant = 1000;
    // Here the two indices are the leg point 4 and the apex point 6, where the depth darts have
    // two legs. The helper writes them alike; their meaning comes from the sub-kind 64.
    f.VDartItem(64, 4, 6, width, {2, 2, 4, 13, 600, 30, 8, 14, 3, 200, 50});
    return f;
}

// Checks the two darts with an apex point of their own from record to conversion. Both are
// expected in the same form at the end, though one was stored with three points and the other with
// two and a width.
TEST_F(TemplateLegDartTest, ApexPointRecordsReadBackAndGiveTheConversionWhatItReads) {
    auto style = ReadTks(ApexDartFile().Bytes());
    ASSERT_TRUE(style);
    CTplPiece* piece = style->GetPieceAt(0);
    auto* three = FirstOf<CTplPieceVDart16>(piece);
    auto* width = FirstOf<CTplPieceVDart64>(piece);
    ASSERT_TRUE(three && width);
    EXPECT_EQ(three->GetKind(), 32);
    EXPECT_EQ(three->GetSubKind(), 16);
    EXPECT_EQ(width->GetSubKind(), 64);

    CTplPieceVDart16::CParams p;
    three->GetParams(p);
    EXPECT_EQ(p.legPoint1, style->GetElementAt(5));
    EXPECT_EQ(p.legPoint2, style->GetElementAt(4));
    EXPECT_EQ(p.apexPoint, style->GetElementAt(6));
    EXPECT_EQ(std::vector<int>({p.foldSide, p.endMark, p.drillSymbol, p.reserved1, p.endMarkDistance, p.drillRadius,
                                p.notchOption, p.reserved2, p.notchType, p.notchDepth, p.notchWidth}),
              std::vector<int>({1, 1, 3, 11, 500, 40, 9, 12, 2, 300, 100}))
        << "a stored end mark 2 reads as 1";
    CTplPieceVDart64::CParams q;
    width->GetParams(q);
    EXPECT_EQ(q.legPoint, style->GetElementAt(4));
    EXPECT_EQ(q.apexPoint, style->GetElementAt(6));
    EXPECT_EQ(q.width.Evaluate(2), 1000);
    EXPECT_EQ(std::vector<int>({q.foldSide, q.endMark, q.notchWidth}), std::vector<int>({2, 1, 50}));

    EXPECT_EQ(Words([&](CArchive& ar) { three->Store(ar); }),
              (std::vector<int>{32, 16, 5, 4, 6, 1, 1, 3, 11, 500, 40, 9, 12, 2, 300, 100}));
    const std::vector<int> stored = Words([&](CArchive& ar) { width->Store(ar); });
    EXPECT_EQ(std::vector<int>(stored.begin(), stored.begin() + 4), (std::vector<int>{32, 64, 4, 6}));
    EXPECT_EQ(std::vector<int>(stored.end() - 11, stored.end()),
              (std::vector<int>{2, 1, 4, 13, 600, 30, 8, 14, 3, 200, 50}));

    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        const int top = 500 - 500 * size;
        CTplDartShape s;
        ASSERT_TRUE(three->GetShape(size, s));
        EXPECT_EQ(s.Apex, CPoint(4000, 3000));
        EXPECT_EQ(Words([&](CArchive& ar) { three->StoreShape(size, ar); }),
                  (std::vector<int>{32, 16, s.LegEnd1.x, top, s.LegEnd2.x, top, 4000, 3000, 1, 3, 11, 500, 40, 9, 12,
                                    2, 300, 100}));
        // The width dart gives its computed second leg at x = 5500 and takes on the sub-kind 16 of
        // the dart with three points. The conversion thus sees finished leg ends and has no
        // outline to walk.
        EXPECT_EQ(Words([&](CArchive& ar) { width->StoreShape(size, ar); }),
                  (std::vector<int>{32, 16, 4500, top, 5500, top, 4000, 3000, 1, 4, 13, 600, 30, 8, 14, 3, 200, 50}));
        // Drawn and plotted through the bases, in every size.
        CRecordingDC dc;
        // A scale of 10 in place of 1, as only the fact that something is drawn matters here.
        // Positions are compared in the tests that use a scale of 1.
        const CViewTransform view(10.0, CPoint());
        three->Draw(size, &dc, view);
        width->Draw(size, &dc, view);
        EXPECT_FALSE(dc.GetCalls().empty());
    }
}

// Writes the files built above to disk as sample input. Each is read back before it is written, so
// a change to the record helpers that makes a file unreadable stops the run and does not leave a
// broken sample.
VL_FILE_WRITER_F(TemplateLegDartTest, WriteSeedCorpus) {
    const std::vector<BYTE> bytes = LegDartFile().Bytes();
    ASSERT_TRUE(ReadTks(bytes));
    std::ofstream out(std::string(dir) + "/leg-darts-123.tks", std::ios::binary);
    // The stream wants characters and a signed length, hence the two casts. The file is opened in
    // binary mode, since a text stream could change bytes that look like line ends.
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const std::vector<BYTE> apex = ApexDartFile().Bytes();
    ASSERT_TRUE(ReadTks(apex));
    std::ofstream more(std::string(dir) + "/apex-darts-123.tks", std::ios::binary);
    more.write(reinterpret_cast<const char*>(apex.data()), static_cast<std::streamsize>(apex.size()));
    // The tapered, inner tapered and diamond darts, on a piece with a cut line.
    const std::vector<BYTE> tapered = TaperedDartFile(300).Bytes();
    ASSERT_TRUE(ReadTks(tapered));
    std::ofstream third(std::string(dir) + "/tapered-darts-123.tks", std::ios::binary);
    third.write(reinterpret_cast<const char*>(tapered.data()), static_cast<std::streamsize>(tapered.size()));
}

}  // namespace
