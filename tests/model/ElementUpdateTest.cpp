// The refit of graded sections after an edit: the three modes on a line of a
// piece moved in one size and in all sizes, sections without a usable chord,
// detaching shared inner points, and the primitives' update paths.
#include "ModelFixtures.h"
#include "model/edit/ElementUpdate.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GPatternText.h"
#include "model/kinds/GPointMark.h"
#include "model/edit/PatternGeometry.h"

#include <cmath>
#include <functional>

namespace {

// A piece in a three-size style (base size 1) with an open line A P1 P2 B:
// A and B are grading nodes, the base shape a flat trapezoid.
class RefitTest : public ModelTest {
protected:
    // Every point starts at the same place in all three sizes, so a test gets a graded section
    // that needs refitting just by moving an end in one of them.
    void SetUp() override {
        ModelTest::SetUp();
        m_style = MakeStyle({"g", "g", "g"}, 1);
        m_piece = new CGPattern(m_style);
        m_style->AddPattern(m_piece);
        m_a = AddPiecePoint(m_piece, 0, 0);
        m_p1 = AddPiecePoint(m_piece, 1000, 500);
        m_p2 = AddPiecePoint(m_piece, 2000, 500);
        m_b = AddPiecePoint(m_piece, 3000, 0);
        m_line = new CGDPLine(m_piece, 0, 1);
        m_piece->AddCtrlPoint(m_line);
        m_nodeA = Node(m_a, NODE_CORNER);
        m_nodeB = Node(m_b, NODE_CORNER);
        // Only the two ends carry grading, so the line has a single section from A to B. P1 and P2
        // are its inner points, the ones a refit moves.
        m_nodeA->m_nGrading = m_nodeB->m_nGrading = 1;
        CGDCtrlPointList nodes;
        for (CGDCtrlPoint* n : {m_nodeA, Node(m_p1, NODE_CURVE), Node(m_p2, NODE_CURVE), m_nodeB}) nodes.AddTail(n);
        m_line->SetNodes(nodes);
    }
    // The pointer is not reset here. A test that calls this itself must call SetUp again before it
    // ends, or the framework's own TearDown would delete the same style twice.
    void TearDown() override { delete m_style; }

    // Moves B in one size (or every size but the base) and updates the line.
    void MoveEnd(int size, CPoint to) {
        // The base size is skipped whatever is asked for: -1 moves B in sizes 0 and 2, 2 moves it
        // in size 2 only, and 1 moves nothing. B has to be moved before the update, which fits the
        // inner points to where the ends already are.
        for (int s = 0; s < 3; ++s)
            if (s != 1 && (size == -1 || size == s)) m_b->SetPos(s, to.x, to.y);
        // The item names both the point and its node on the line. That marks a section end as
        // edited; an item with an inner point and no node leads to no refit.
        CSelItemList items{CSelItem{m_b, nullptr, nullptr, m_nodeB, nullptr, size}};
        UpdateLineInSize(size, m_line, items);
    }
    // Positions are whole units while the expected values are computed in floating point, so one
    // unit of rounding is allowed on each axis.
    static void ExpectNear(CPoint got, double x, double y) {
        EXPECT_LE(std::abs(got.x - x), 1.0) << got.x << " vs " << x;
        EXPECT_LE(std::abs(got.y - y), 1.0) << got.y << " vs " << y;
    }

    CGStyle* m_style = nullptr;
    CGPattern* m_piece = nullptr;
    CGDPPoint *m_a = nullptr, *m_p1 = nullptr, *m_p2 = nullptr, *m_b = nullptr;
    CGDPLine* m_line = nullptr;
    // Kept apart from the points because the grading flag and the section mode bits are set on a
    // line's nodes, not on the design points.
    CGDCtrlPoint *m_nodeA = nullptr, *m_nodeB = nullptr;
};

// The base chord from (0, 0) to (3000, 0) becomes 6000 long, a factor of 2. Similar scales both
// directions, so (1000, 500) goes to (2000, 1000). Equal height scales along the chord only and
// keeps the 500. Fixed shape takes the x fraction 1000 / 3000 of 6000, which is 2000.
TEST_F(RefitTest, ThreeModesAfterDoublingTheChordInOneSize) {
    struct Case {
        const char* name;
        int startBits, endBits;
        CPoint p1, p2;  // expected in size 2 after B moves to (6000, 0)
    };
    const Case cases[] = {
        {"similar", 0, 0, CPoint(2000, 1000), CPoint(4000, 1000)},
        {"equal height", SECTION_EQUAL_HEIGHT_START, SECTION_EQUAL_HEIGHT_END, CPoint(2000, 500), CPoint(4000, 500)},
        // Bits for both modes: equal height is tested first.
        {"equal height wins", SECTION_EQUAL_HEIGHT_START | SECTION_FIXED_SHAPE_START,
         SECTION_EQUAL_HEIGHT_END | SECTION_FIXED_SHAPE_END, CPoint(2000, 500), CPoint(4000, 500)},
        // The base chord has no y extent: the inner points keep their x
        // fraction and take the start point's y.
        {"fixed shape", SECTION_FIXED_SHAPE_START, SECTION_FIXED_SHAPE_END, CPoint(2000, 0), CPoint(4000, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh style, since the one before left moved points and mode bits
        // behind. The fixture's last TearDown then deletes the style of the last case.
        TearDown();
        SetUp();
        // The start bits belong on the node where the section begins and the end bits on the one
        // where it ends. With no bits on either, the section is refitted as similar.
        m_nodeA->m_nSectionMode = c.startBits;
        m_nodeB->m_nSectionMode = c.endBits;
        MoveEnd(2, CPoint(6000, 0));
        EXPECT_EQ(m_p1->GetPos(2), c.p1);
        EXPECT_EQ(m_p2->GetPos(2), c.p2);
        // Size 0 was not edited and the base is never refitted.
        EXPECT_EQ(m_p1->GetPos(0), CPoint(1000, 500));
        EXPECT_EQ(m_p1->GetPos(1), CPoint(1000, 500));
        EXPECT_TRUE(m_line->IsChanged(2));
    }
}

// One call with size -1 has to refit sizes 0 and 2, each by its own chord and both from the base
// shape in size 1.
TEST_F(RefitTest, ModesInEverySizeWithATurnedChord) {
    // Size 0: B turned a quarter about A (the chord keeps its length); size 2:
    // B pulled out to 4500 and lifted to 600.
    m_b->SetPos(0, 0, 3000);
    m_b->SetPos(2, 4500, 600);
    {
        SCOPED_TRACE("similar");
        CSelItemList items{CSelItem{m_b, nullptr, nullptr, m_nodeB, nullptr, -1}};
        UpdateLineInSize(-1, m_line, items);
        // A quarter turn towards +y: (1000, 500) goes to (-500, 1000).
        EXPECT_EQ(m_p1->GetPos(0), CPoint(-500, 1000));
        EXPECT_EQ(m_p2->GetPos(0), CPoint(-500, 2000));
        // Here k * cos(a) is 4500 / 3000 = 1.5 and k * sin(a) is 600 / 3000 = 0.2, so P1 is
        // expected at (1500 - 100, 200 + 750) = (1400, 950).
        const double k = std::hypot(4500.0, 600.0) / 3000.0, a = std::atan2(600.0, 4500.0);
        ExpectNear(m_p1->GetPos(2), k * (1000 * std::cos(a) - 500 * std::sin(a)),
                   k * (1000 * std::sin(a) + 500 * std::cos(a)));
    }
    {
        SCOPED_TRACE("fixed shape");
        // The inner points still lie where the similar refit put them. That does not matter: the
        // values expected below follow from the base shape and the present ends alone.
        m_nodeA->m_nSectionMode = SECTION_FIXED_SHAPE_START;
        m_nodeB->m_nSectionMode = SECTION_FIXED_SHAPE_END;
        CSelItemList items{CSelItem{m_b, nullptr, nullptr, m_nodeB, nullptr, -1}};
        UpdateLineInSize(-1, m_line, items);
        // x fraction 1/3 of the chord's x extent, no y share (flat base chord).
        EXPECT_EQ(m_p1->GetPos(2), CPoint(1500, 0));
        // In size 0 the chord runs straight up from (0, 0) to (0, 3000). Its x extent is zero, so
        // a third of it is 0, and y is again that of the start point.
        EXPECT_EQ(m_p1->GetPos(0), CPoint(0, 0));
    }
}

TEST_F(RefitTest, BaseSizeAndUntouchedSectionsStay) {
    // B stays at (6000, 0) in size 2 for the whole test. A refit there would put P1 at (2000,
    // 1000) and P2 at (4000, 1000), so both checks would notice one.
    m_b->SetPos(2, 6000, 0);
    CSelItemList items{CSelItem{m_b, nullptr, nullptr, m_nodeB, nullptr, 1}};
    UpdateLineInSize(1, m_line, items);
    EXPECT_EQ(m_p1->GetPos(2), CPoint(1000, 500));
    // Items that are inner points touch no section end: nothing is refitted.
    CSelItemList inner{CSelItem{m_p1, nullptr, nullptr, nullptr, nullptr, 2}};
    UpdateLineInSize(2, m_line, inner);
    EXPECT_EQ(m_p2->GetPos(2), CPoint(2000, 500));
}

TEST_F(RefitTest, SectionWithoutUsableChordFollowsItsFirstEnd) {
    // A closed line with one grading node: one section from A round to A.
    m_line->SetClosed(1);
    // Without its grading B no longer ends a section and becomes an inner point, which is why it
    // is expected to move along with P1 below.
    m_nodeB->m_nGrading = 0;
    m_a->SetPos(2, 100, 50);
    CSelItemList items{CSelItem{m_a, nullptr, nullptr, m_nodeA, nullptr, 2}};
    UpdateLineInSize(2, m_line, items);
    // The section starts and ends at A, so its chord has no length and gives neither angle nor
    // scale. The inner points take over A's own shift of (100, 50) instead.
    EXPECT_EQ(m_p1->GetPos(2), CPoint(1100, 550));
    EXPECT_EQ(m_b->GetPos(2), CPoint(3100, 50));
    // Both chords of zero length: the same rule.
    CGDPPoint* q = AddPiecePoint(m_piece, 500, 500);
    CGDPPoint* e = AddPiecePoint(m_piece, 0, 0);
    e->SetPos(0, 40, 40);
    CGDPPoint* s = AddPiecePoint(m_piece, 0, 0);
    s->SetPos(0, 40, 40);
    // Both ends lie at (0, 0) in the base size and at (40, 40) in size 0, so the point between
    // them shifts from (500, 500) by (40, 40).
    RefitSectionSimilar(0, {s, q, e});
    EXPECT_EQ(q->GetPos(0), CPoint(540, 540));
    // One chord of zero length: left as it is.
    e->SetPos(0, 900, 40);
    // The chord is now 860 long in size 0 but still zero in the base size, so there is no ratio to
    // scale by. The point keeps the place the call before gave it.
    RefitSectionEqualHeight(0, {s, q, e});
    EXPECT_EQ(q->GetPos(0), CPoint(540, 540));
}

// P1 is a node of two lines here. Refitting it in place would bend the other line too, so the
// edited line has to get a point of its own first.
TEST_F(RefitTest, InnerPointSharedWithAnotherLineIsDetached) {
    auto* other = new CGDPLine(m_piece, 0, 1);
    m_piece->AddCtrlPoint(other);
    CGDPPoint* far = AddPiecePoint(m_piece, 1000, 3000);
    CGDCtrlPointList nodes;
    nodes.AddTail(Node(m_p1, NODE_CORNER));
    nodes.AddTail(Node(far, NODE_CORNER));
    other->SetNodes(nodes);
    MoveEnd(2, CPoint(6000, 0));
    // The other line keeps the point where it was in every size ...
    EXPECT_EQ(m_p1->GetPos(2), CPoint(1000, 500));
    EXPECT_TRUE(other->FindNodeOfPoint(m_p1));
    // ... while this line now stands on a refitted copy.
    EXPECT_FALSE(m_line->FindNodeOfPoint(m_p1));
    CGDCtrlPointList mine;
    m_line->GetNodes(&mine);
    // Index 1 counts from zero and is the place P1 had, so the copy must take over the same
    // position in the node order.
    CGDPPoint* copy = mine.GetAt(mine.FindIndex(1))->m_pPoint;
    EXPECT_EQ(copy->GetPos(2), CPoint(2000, 1000));
    EXPECT_EQ(copy->GetPos(1), CPoint(1000, 500));
}

TEST_F(RefitTest, ChordTransformOfDegenerateChords) {
    CPoint t;
    // The starting values differ from the expected ones, so the first checks pass only if the
    // function really writes angle and scale for a chord from a point to itself.
    double angle = 1.0, scale = 2.0;
    ChordTransform(1, 2, m_a, m_a, &t, &angle, &scale);
    EXPECT_EQ(t, CPoint(0, 0));
    EXPECT_EQ(angle, 0.0);
    EXPECT_EQ(scale, 1.0);
    m_b->SetPos(2, 0, 0);
    m_a->SetPos(2, 0, 0);
    ChordTransform(1, 2, m_a, m_b, &t, &angle, &scale);
    EXPECT_EQ(angle, 0.0);
    // The base chord is 3000 long and the one in size 2 has no length, hence 0 / 3000. This
    // differs from the case above, where both are zero and the scale is 1.
    EXPECT_EQ(scale, 0.0);
}

// The update is given the primitive and must find the line through it. Where it does, the line is
// refitted as similar, since no mode bits are set; the inner V dart is the kind that leaves its
// line alone.
TEST_F(RefitTest, ElementUpdateRefitsTheLinesAPrimitiveRestsOn) {
    struct Case {
        const char* name;
        std::function<CGPPrimitive*(CGPattern*, CGDPLine*)> make;
        bool refits;
    };
    const Case cases[] = {
        {"buttonhole row along the line",
         [](CGPattern* piece, CGDPLine* line) {
             auto* b = new CGButtonHole(piece);
             CHoleRowParams params;
             params.anchor = line;
             b->SetParams(params);
             return static_cast<CGPPrimitive*>(b);
         },
         true},
        {"V dart",
         [](CGPattern* piece, CGDPLine* line) -> CGPPrimitive* {
             auto* d = new CGVDart(piece);
             CVDartParams params;
             params.dartLine = line;
             d->SetParams(params);
             return d;
         },
         true},
        {"tapered dart on a seam line",
         [](CGPattern* piece, CGDPLine* line) -> CGPPrimitive* {
             auto* d = new CGSeamLineTaperedDart(piece);
             CTaperedDartParams params;
             params.upperLine = line;
             d->SetParams(params);
             return d;
         },
         true},
        {"inner V dart",
         [](CGPattern* piece, CGDPLine* line) -> CGPPrimitive* {
             auto* d = new CGInnerVDart(piece);
             CInnerVDartParams params;
             params.dartLine = line;
             d->SetParams(params);
             return d;
         },
         false},
        {"knife pleat",
         [](CGPattern* piece, CGDPLine* line) -> CGPPrimitive* {
             auto* p = new CGKnifePleat(piece, 0);
             CPleatParams params;
             params.pleatLine = line;
             p->SetParams(params);
             return p;
         },
         true},
        {"assistant curve",
         [](CGPattern* piece, CGDPLine* line) -> CGPPrimitive* {
             return new CGAssistantCurve(piece, line);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        CGPPrimitive* item = c.make(m_piece, m_line);
        m_piece->AddPrimitive(item);
        m_b->SetPos(2, 6000, 0);
        CSelItemList items{CSelItem{m_b, item, nullptr, m_nodeB, nullptr, 2}};
        UpdateElementInSize(2, item, items);
        EXPECT_EQ(m_p1->GetPos(2), c.refits ? CPoint(2000, 1000) : CPoint(1000, 500));
    }
}

// A kind that counts the changes it is told of.
template <class Kind>
class CCounting : public Kind {
public:
    using Kind::Kind;
    // Counts calls, not sizes, and passes each one on so that the kind still behaves as usual. One
    // update may call it more than once, so the tests only tell zero from more than zero.
    void SetModified(int size) override {
        ++m_nModified;
        Kind::SetModified(size);
    }
    int m_nModified = 0;
};

TEST_F(RefitTest, ElementUpdateOnAnAnchorPoint) {
    auto* hole = new CCounting<CGDrillHole>(m_piece, m_p1, CGDrillAttr{});
    auto* text = new CCounting<CGPatternText>(m_piece);
    text->SetTextAttributes(m_p1, {"A"}, LOGFONT{});
    auto* mark = new CCounting<CGPointMark>(m_piece);
    mark->SetPoint(m_p1);
    struct Case {
        const char* name;
        CGPPrimitive* item;
        int* modified;
    };
    const Case cases[] = {
        {"drill hole", hole, &hole->m_nModified},
        {"piece text", text, &text->m_nModified},
        {"point mark", mark, &mark->m_nModified},
    };
    // All three items stand on P1, so they are all put in the piece before the first update. The
    // counter is cleared at the start of each turn below because adding an item, or updating
    // another one on the same point, may already have raised it.
    for (const Case& c : cases) {
        m_piece->AddPrimitive(c.item);
        m_piece->AddToSize(-1, c.item);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *c.modified = 0;
        // The list can stay empty: on this path the anchor point is found through the item itself.
        CSelItemList none;
        UpdateElementInSize(1, c.item, none);
        EXPECT_EQ(*c.modified, 0) << "an anchor edited in the base size is the caller's";
        UpdateElementInSize(-1, c.item, none);
        EXPECT_GT(*c.modified, 0) << "the point's dependants follow";
    }
}

TEST(PatternGeometry, WorkAreaRoundTripAndClones) {
    ResetModelSettings();
    CGStyle* style = MakeStyle({"g", "g"}, 0);
    auto* piece = new CGPattern(style);
    style->AddPattern(piece);
    piece->SetPlacement(1, CPoint(300, -200), CPoint(50, 60), 0.0);
    const CPoint w = PatternToWorkPoint(piece, 1000, 2000);
    EXPECT_EQ(WorkToPatternPoint(piece, w.x, w.y), CPoint(1000, 2000));
    piece->SetPlacement(1, CPoint(300, -200), CPoint(50, 60), 0.7);
    const CPoint r = PatternToWorkPoint(piece, 1000, 2000);
    // With 0.7 in the placement the transformed points no longer fall on whole units, and a CPoint
    // holds nothing finer, so the way there and back may be off by one.
    const CPoint back = WorkToPatternPoint(piece, r.x, r.y);
    EXPECT_LE(std::abs(back.x - 1000), 1);
    EXPECT_LE(std::abs(back.y - 2000), 1);
    CGDPPoint* graded = AddGradedPoint(style, 100, 50, 7);
    CGDPPoint* drafted = CloneDesignPoint(nullptr, graded);
    EXPECT_EQ(drafted->GetPos(1), CPoint(100, 7)) << "a drafting-area copy takes the base position";
    CGDPPoint* inPiece = AddPiecePoint(piece, 1, 2);
    inPiece->SetPos(1, 5, 6);
    // Given a piece, the copy keeps the position of each size, here (5, 6) in size 1, and is
    // already entered in that piece; the caller does not add it.
    CGDPPoint* copy = CloneDesignPoint(piece, inPiece);
    EXPECT_EQ(copy->GetPos(1), CPoint(5, 6));
    EXPECT_EQ(piece->FindCtrlPoint(copy) != nullptr, true);
    CPointList list;
    for (CPoint p : {CPoint(1, 1), CPoint(2, 2), CPoint(1, 1)}) list.AddTail(p);
    // The point (1, 1) is in the list at 0 and at 2, and the first place counts. A point that is
    // not in the list gives -1.
    EXPECT_EQ(PointListIndexOf(1, 1, list), 0);
    EXPECT_EQ(PointListIndexOf(3, 3, list), -1);
    delete style;
}

}  // namespace

namespace {

// A grain line as the piece services see it: the two design points it names.
class CFakeGrainLine : public CGPPrimitive {
public:
    CFakeGrainLine(CGPattern* piece, CGDPPoint* a, CGDPPoint* b) : CGPPrimitive(PK_GRAIN_LINE, piece), m_a(a), m_b(b) {}
    // The list is emptied first, so a caller that reuses one ends up with exactly these two
    // points.
    void GetElements(CGDPPrimitiveList* list) override {
        list->RemoveAll();
        list->AddTail(m_a);
        list->AddTail(m_b);
    }
    CGDPPoint *m_a, *m_b;
};

class Shrinkage : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_style = MakeStyle({"g", "g"}, 0);
        m_piece = new CGPattern(m_style);
        m_style->AddPattern(m_piece);
        for (CPoint p : {CPoint(0, 0), CPoint(1000, 0), CPoint(0, 2000), CPoint(1000, 2000)})
            m_points.push_back(AddPiecePoint(m_piece, p.x, p.y));
        // The grain runs along y at x = 500. Both its points lie inside the 1000 by 2000 box of
        // the corners, so they do not shift the box centre from (500, 1000).
        CGDPPoint* g1 = AddPiecePoint(m_piece, 500, 300);
        CGDPPoint* g2 = AddPiecePoint(m_piece, 500, 1700);
        auto* grain = new CFakeGrainLine(m_piece, g1, g2);
        m_piece->AddPrimitive(grain);
        m_piece->AddToSize(-1, grain);
    }
    void TearDown() override { delete m_style; }
    CGStyle* m_style = nullptr;
    CGPattern* m_piece = nullptr;
    std::vector<CGDPPoint*> m_points;
};

TEST_F(Shrinkage, AlongTheGrainFromTheBoxCentre) {
    // The last argument acts along the grain and the one before it across. 1000 / 0.98 is 1020.4,
    // rounded to 1020, so the corners go to y = -20 and y = 2020 while x stays.
    ApplyShrinkage(m_piece, 0.0, 0.02);
    // Along y (the grain) from y = 1000: ±1000 becomes ±1000 / 0.98.
    EXPECT_EQ(m_points[0]->GetPos(1), CPoint(0, 1000 - 1020));
    EXPECT_EQ(m_points[3]->GetPos(0), CPoint(1000, 1000 + 1020));
    // The value along the grain is kept in m_dShrinkageX although the grain runs along y here; the
    // one across goes to m_dShrinkageY.
    EXPECT_DOUBLE_EQ(m_piece->m_dShrinkageX, 0.02);
    // Back to none restores the piece within rounding.
    ApplyShrinkage(m_piece, 0.0, 0.0);
    // Values replace the earlier ones rather than add to them, so zero takes the 2 percent back
    // out: 1020 * 0.98 = 999.6, which brings the corner to about 2000 again. The rounding of both
    // steps explains the tolerance.
    EXPECT_LE(std::abs(m_points[3]->GetPos(0).y - 2000), 1);
}

TEST_F(Shrinkage, UnusableValuesLeaveThePiece) {
    // Dividing by 1 - v fails for 1.0, would turn the piece over for 1.5 and would spoil each
    // coordinate for NaN. Each value is tried in both directions, and neither the points nor the
    // stored values may change.
    for (double v : {1.0, 1.5, std::nan("")}) {
        SCOPED_TRACE(v);
        ApplyShrinkage(m_piece, 0.0, v);
        ApplyShrinkage(m_piece, v, 0.0);
        EXPECT_EQ(m_points[3]->GetPos(0), CPoint(1000, 2000));
        EXPECT_EQ(m_piece->m_dShrinkageX, 0.0);
        EXPECT_EQ(m_piece->m_dShrinkageY, 0.0);
    }
    // Negative shrinkage (cloth that grows) stays allowed.
    ApplyShrinkage(m_piece, -0.05, 0.0);
    EXPECT_DOUBLE_EQ(m_piece->m_dShrinkageY, -0.05);
    // Across the grain the half width of 500 becomes 500 / 1.05, about 476, so the right edge
    // moves in from 1000 to about 976.
    EXPECT_LT(m_points[1]->GetPos(0).x, 1000);
}

}  // namespace

namespace {

TEST(PatternQueries, RealPiecesAndSizeLists) {
    ResetModelSettings();
    CGStyle* style = MakeStyle({"g", "g"}, 0);
    CGPattern* pieces[4];
    for (auto*& p : pieces) {
        p = new CGPattern(style);
        style->AddPattern(p);
    }
    // Pieces 0 and 2 become shadows, so only 1 and 3 count as real. The second argument of the
    // next and previous searches decides whether they go on round the end of the list or return
    // null there.
    pieces[0]->SetShadowFlag(1);
    pieces[2]->SetShadowFlag(1);
    EXPECT_EQ(FirstRealPattern(style), pieces[1]);
    EXPECT_EQ(NextRealPattern(pieces[1], 0), pieces[3]);
    EXPECT_EQ(NextRealPattern(pieces[3], 0), nullptr);
    EXPECT_EQ(NextRealPattern(pieces[3], 1), pieces[1]);
    EXPECT_EQ(PrevRealPattern(pieces[1], 1), pieces[3]);
    EXPECT_EQ(PrevRealPattern(pieces[1], 0), nullptr);
    pieces[3]->SetShadowFlag(1);
    // A wrapping search never returns null while the piece it starts from is real, so a loop over
    // the pieces has to stop when it meets its starting piece again.
    EXPECT_EQ(NextRealPattern(pieces[1], 1), pieces[1]) << "one round brings the piece itself back";
    auto* item = new CFakeItem(PK_TEXT, pieces[1], nullptr);
    pieces[1]->AddPrimitive(item);
    pieces[1]->AddToSize(0, item);
    // The style has two sizes and the item is in size 0 only; being added to the piece does not
    // put it in any size.
    EXPECT_EQ(IsInEverySize(pieces[1], item), 0);
    EXPECT_EQ(CountKindInSize(pieces[1], 0, PK_TEXT), 1);
    pieces[1]->AddToSize(1, item);
    EXPECT_EQ(IsInEverySize(pieces[1], item), 1);
    delete style;
}

}  // namespace
