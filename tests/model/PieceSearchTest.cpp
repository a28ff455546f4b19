// The removal cascade and the picks of a piece, as tables of cases on a small
// piece of stand-in borders and items.
#include "DesignFileFixtures.h"
#include "ModelFixtures.h"
#include "model/kinds/GAssistantCurve.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Checks, on a small piece rebuilt by the fixture, what goes with a removed primitive and which
// item or point a pick returns. Items go in through the named Add, and SizeNames turns a size's
// list back into those names, so a removal is compared as one string that covers both content and
// order. The removal test starts each case on a fresh piece, while the pick tests run their cases
// on a shared one; in the line section test the order of the cases therefore matters.
class PieceSearchTest : public CSmallPieceTest {
protected:
    // Hides the fixture's Add of the same name, so the base version has to be called with its
    // class name. Returning T* keeps the concrete type for the caller.
    template <class T>
    T* Add(T* p, const std::string& name) {
        m_names[p] = name;
        return CSmallPieceTest::Add(p);
    }
    // The names of a size's primitives in list order.
    std::string SizeNames(int size) {
        std::string out;
        for (POSITION pos = m_piece->GetFirstInSize(size); pos;) {
            CGPPrimitive* p = m_piece->GetNextInSize(size, pos);
            // An item that was not added through the named Add shows up as an empty name, because
            // operator[] inserts one instead of failing.
            out += (out.empty() ? "" : " ") + m_names[p];
        }
        return out;
    }
    std::map<const CGPPrimitive*, std::string> m_names;
};

// A border B with a notch, a V dart and a seam line on it, a second border C
// with its own notch, and an inner dart on nothing.
TEST_F(PieceSearchTest, RemovalCascade) {
    // A size of -1 removes from every size. The two lists are what sizes 0 and 1 must hold
    // afterwards, in list order.
    struct Case {
        const char* name;
        const char* target;
        int size;
        const char* size0;
        const char* size1;
        int pointsLeft;  // reference points included
    };
    // The piece holds 7 points: the five added in the loop and two it already has. Removing B
    // everywhere takes its corner, its notch point and the unused point, leaving 4. Removing only
    // the notch or the inner dart takes that item's point and the unused one, leaving 5. Removal
    // from one size, or of an item the piece does not hold, leaves all 7.
    const Case cases[] = {
        {"border from one size", "B", 0, "C notchC inner", "B notchB dart seam C notchC inner", 7},
        {"border from every size", "B", -1, "C notchC inner", "C notchC inner", 4},
        {"notch only", "notchB", -1, "B dart seam C notchC inner", "B dart seam C notchC inner", 5},
        {"inner dart", "inner", -1, "B notchB dart seam C notchC", "B notchB dart seam C notchC", 5},
        {"not in the piece", "", -1, "B notchB dart seam C notchC inner", "B notchB dart seam C notchC inner", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The map is keyed by address, so names of the previous case's items must go before new
        // items are built, possibly at the same addresses.
        m_names.clear();
        CGDPPoint* cornerB = AddPiecePoint(m_piece, 0, 0);
        CGDPPoint* cornerC = AddPiecePoint(m_piece, 5000, 0);
        CGDPPoint* notchPoint = AddPiecePoint(m_piece, 10, 0);
        CGDPPoint* innerPoint = AddPiecePoint(m_piece, 300, 300);
        CGDPPoint* unusedAxis = AddPiecePoint(m_piece, 20, 0);
        auto* b = Add(new CFakeBorder(m_piece, cornerB), "B");
        auto* notchB = Add(new CGNotch(m_piece, b, notchPoint, 0, 1, 0), "notchB");
        auto* dart = Add(new CFakeItem(PK_DART, m_piece, b), "dart");
        Add(new CFakeItem(PK_SEAM_LINE, m_piece, b), "seam");
        auto* cBorder = Add(new CFakeBorder(m_piece, cornerC), "C");
        Add(new CGNotch(m_piece, cBorder, nullptr, 0, 1, 0), "notchC");
        auto* inner = Add(new CFakeItem(PK_DART, m_piece, nullptr, innerPoint), "inner");
        // The axis shares its first point with notchB, which lets the test see the field cleared
        // when that notch is gone.
        m_piece->SetSymmetryAxis(notchPoint, nullptr);
        (void)unusedAxis;
        (void)dart;
        // Sits on border B but is never added to the piece, so asking to delete it must change
        // nothing, not even the point count.
        CGNotch stranger(m_piece, b, nullptr, 0, 1, 0);

        std::map<std::string, CGPPrimitive*> byName = {{"B", b}, {"notchB", notchB}, {"inner", inner}, {"", &stranger}};
        m_piece->DeletePrimitive(c.size, byName[c.target]);
        EXPECT_EQ(SizeNames(0), c.size0);
        EXPECT_EQ(SizeNames(1), c.size1);
        // Points only the removed items used go; a reference field that held
        // one is cleared. The unused point was never used, so the clean-up
        // takes it whenever it runs.
        EXPECT_EQ(m_piece->GetCtrlPointCount(), c.pointsLeft);
        CGDPPoint *axisA = nullptr, *axisB = nullptr;
        m_piece->GetSymmetryAxis(&axisA, &axisB);
        // The axis keeps its point as long as one of the two sizes still lists notchB, as after
        // removing B from size 0 only.
        const bool notchGone = SizeNames(0).find("notchB") == std::string::npos &&
                               SizeNames(1).find("notchB") == std::string::npos;
        EXPECT_EQ(axisA == nullptr, notchGone);
    }
}

// Two overlapping outlines cross at (1000, 500) and (500, 1000). A pick must return the crossing
// itself, not the query point, and name the earlier curve first.
TEST_F(PieceSearchTest, CurveCrossings) {
    CGDPPoint* a = AddPiecePoint(m_piece, 0, 0);
    CGDPPoint* b = AddPiecePoint(m_piece, 500, 500);
    auto* first = Add(new CFakeBorder(m_piece, a), "first");
    auto* second = Add(new CFakeBorder(m_piece, b, PK_INNER_BORDER), "second");
    struct Case {
        const char* name;
        CPoint at;
        double tol;
        bool found;
        CPoint crossing;
    };
    // The distances to the nearest crossing are 100, 50 and 200 for the first three cases, against
    // a tolerance of 150, so the third finds nothing.
    const Case cases[] = {
        {"near the right crossing", CPoint(1000, 400), 150.0, true, CPoint(1000, 500)},
        {"near the lower crossing", CPoint(450, 1000), 150.0, true, CPoint(500, 1000)},
        {"too far", CPoint(1000, 300), 150.0, false, CPoint()},
        {"outside the grown bounds", CPoint(3000, 3000), 150.0, false, CPoint()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPoint point;
        double distance = 0;
        CGPPrimitive *ca = nullptr, *cb = nullptr;
        const int found = m_piece->PickCurveCrossing(0, c.at.x, c.at.y, c.tol, &point, &distance, &ca, &cb);
        EXPECT_EQ(found != 0, c.found);
        // The output values are compared only after a hit.
        if (!c.found) continue;
        EXPECT_EQ(point, c.crossing);
        EXPECT_EQ(ca, first);
        EXPECT_EQ(cb, second);
    }
    // This variant takes the curve as a ready polyline plus its owner, and reports only the other
    // curve of the crossing.
    CPointList poly;
    first->GetPolyline(0, &poly);
    CPoint point;
    double distance = 0;
    CGPPrimitive* other = nullptr;
    ASSERT_TRUE(m_piece->PickCrossingOnCurve(0, poly, first, 1000, 400, 150.0, &point, &distance, &other));
    EXPECT_EQ(other, second);
}

// Equal distances: the later primitive wins a primitive pick.
TEST_F(PieceSearchTest, PrimitivePickAndInsideTest) {
    CGDPPoint* a = AddPiecePoint(m_piece, 0, 0);
    Add(new CFakeBorder(m_piece, a), "border");
    auto* left = Add(new CGGrainLine(m_piece, AddPiecePoint(m_piece, 100, 100), AddPiecePoint(m_piece, 100, 900)),
                     "left");
    auto* right = Add(new CGGrainLine(m_piece, AddPiecePoint(m_piece, 300, 100), AddPiecePoint(m_piece, 300, 900)),
                      "right");
    struct Case {
        const char* name;
        int x;
        CGPPrimitive* expected;
    };
    // The lines stand at x = 100 and x = 300. At 200 both are 100 away and the later one wins; at
    // 260 the distances are 160 and 40; at 600 the nearer is 300 away, beyond the tolerance of
    // 150.
    const Case cases[] = {{"nearer the left", 150, left}, {"tie", 200, right}, {"nearer the right", 260, right},
                          {"out of reach", 600, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGPPrimitive* hit = nullptr;
        CPoint point;
        double distance = 0;
        // The mask limits the pick to grain lines, so the border cannot be the answer.
        const int found = m_piece->PickPrimitive(0, c.x, 500, 150.0, PK_GRAIN_LINE, &hit, &point, &distance);
        EXPECT_EQ(found != 0, c.expected != nullptr);
        EXPECT_EQ(hit, c.expected);
    }
    EXPECT_EQ(m_piece->ContainsPoint(0, 500, 500), 1);
    EXPECT_EQ(m_piece->ContainsPoint(0, 1000, 500), 1);  // on the outline
    EXPECT_EQ(m_piece->ContainsPoint(0, 1500, 500), 0);
}

// An assistant line along y = 0 from x = 0 to 1000, crossed at x = 400 by
// another assistant line: the section around a pick runs between crossings.
TEST_F(PieceSearchTest, LineSectionBetweenCrossings) {
    CGDPLine* base = AddLine(m_piece, {AddPiecePoint(m_piece, 0, 0), AddPiecePoint(m_piece, 1000, 0)}, NODE_CORNER, 0);
    Add(new CGAssistantCurve(m_piece, base), "base");
    struct Case {
        const char* name;
        bool crossed;
        int x;
        CPoint first, last;
        double before, after;
    };
    // The uncrossed case must come first, since the crossing line stays in the piece once added.
    // For x = 700 the section runs from 400 to 1000, which gives 300 before and 300 after the
    // foot; for x = 100 it runs from 0 to 400, which gives 100 and 300.
    const Case cases[] = {
        {"no crossing: the whole line", false, 250, CPoint(0, 0), CPoint(1000, 0), 250, 750},
        {"after the crossing", true, 700, CPoint(400, 0), CPoint(1000, 0), 300, 300},
        {"before the crossing", true, 100, CPoint(0, 0), CPoint(400, 0), 100, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With only "base" named so far the count is 1, so the crossing line is added once and
        // shared by the later cases.
        if (c.crossed && m_names.size() == 1) {
            CGDPLine* cross =
                AddLine(m_piece, {AddPiecePoint(m_piece, 400, -500), AddPiecePoint(m_piece, 400, 500)}, NODE_CORNER, 0);
            Add(new CGAssistantCurve(m_piece, cross), "cross");
        }
        CPoint foot;
        CPointList section;
        double before = 0, after = 0;
        // The query lies 3 off the line, within the tolerance of 5, and the foot must come back on
        // the line at y = 0.
        ASSERT_TRUE(m_piece->GetLineSectionAt(0, base, c.x, 3, 5.0, &foot, &section, &before, &after));
        EXPECT_EQ(foot, CPoint(c.x, 0));
        ASSERT_FALSE(section.IsEmpty());
        EXPECT_EQ(section.GetHead(), c.first);
        EXPECT_EQ(section.GetTail(), c.last);
        EXPECT_DOUBLE_EQ(before, c.before);
        EXPECT_DOUBLE_EQ(after, c.after);
    }
    CPoint foot;
    CPointList section;
    double before = 0, after = 0;
    // At 50 off the line the pick fails, though x = 500 lies well within the line's length.
    EXPECT_FALSE(m_piece->GetLineSectionAt(0, base, 500, 50, 5.0, &foot, &section, &before, &after));
}

}  // namespace
