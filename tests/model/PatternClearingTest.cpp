// Piece-wide clearing: grading of the whole piece, grading of the assistant
// lines with shared points copied for the border, elements of a kind, and
// separating borders from assistant lines.
#include "ModelFixtures.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GBorder.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GPatternText.h"
#include "model/edit/PatternClearing.h"
#include "model/edit/PatternGeometry.h"

namespace {

// A piece in three sizes, the middle one the base, whose border and assistant line meet in
// m_shared, while m_own is used by the line alone. Clearing the line's grading must copy the first
// point for the border and may change the second in place, so the tests compare what becomes of
// the two.
class PatternClearing : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_style = MakeStyle({"g", "g", "g"}, 1);
        m_piece = new CGPattern(m_style);
        m_style->AddPattern(m_piece);
        m_shared = GradedPiecePoint(0, 0);
        m_own = GradedPiecePoint(500, 500);
        // A square border whose first corner the assistant line starts on.
        m_border = new CGBorder(m_piece);
        m_piece->AddPrimitive(m_border);
        m_piece->AddToSize(-1, m_border);
        // The corner at (0, 0) takes m_shared and the other three get points of their own, so
        // index 0 is the one corner with a point in common with the assistant line.
        for (CPoint at : {CPoint(0, 0), CPoint(2000, 0), CPoint(2000, 2000), CPoint(0, 2000)}) {
            auto* c = new CGPCtrlPoint(m_border);
            c->m_nType = CPT_CORNER;
            c->m_bGrading = 1;
            c->m_pPoint = at == CPoint(0, 0) ? m_shared : GradedPiecePoint(at.x, at.y);
            m_border->AddCtrlPointTail(c, 0);
        }
        m_line = new CGDPLine(m_piece, 0, 1);
        m_piece->AddCtrlPoint(m_line);
        CGDCtrlPointList nodes;
        nodes.AddTail(Node(m_shared, NODE_CORNER));
        nodes.AddTail(Node(m_own, NODE_CORNER));
        m_line->SetNodes(nodes);
        m_assistant = new CGAssistantCurve(m_piece, m_line);
        // The start follows the border with type 2 and the end keeps the defaults. The tests read
        // the start back to see whether the link to the border was dropped.
        m_assistant->SetParams(CAssistantEnd{2, m_border, nullptr, nullptr}, CAssistantEnd{});
        m_piece->AddPrimitive(m_assistant);
        m_piece->AddToSize(-1, m_assistant);
    }
    void TearDown() override { delete m_style; }
    // Looked up in the border at each call, so after an operation has swapped the point this gives
    // the new one, while m_shared still names the old.
    CGDPPoint* Corner() const { return m_border->GetCtrlPointByIndex(0)->m_pPoint; }
    // The base size stands exactly at (x, y) and the others lie one step to either side: (500,
    // 500) becomes (400, 450), (500, 500), (600, 550) in sizes 0 to 2.
    CGDPPoint* GradedPiecePoint(int x, int y) {
        CGDPPoint* p = AddPiecePoint(m_piece, x, y);
        for (int s = 0; s < 3; ++s) p->SetPos(s, x + (s - 1) * 100, y + (s - 1) * 50);
        return p;
    }
    CGStyle* m_style = nullptr;
    CGPattern* m_piece = nullptr;
    CGDPPoint *m_shared = nullptr, *m_own = nullptr;
    CGBorder* m_border = nullptr;
    CGDPLine* m_line = nullptr;
    CGAssistantCurve* m_assistant = nullptr;
};

TEST_F(PatternClearing, WholePieceLosesItsGrading) {
    ClearPieceGrading(m_piece);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(m_shared->GetPos(s), CPoint(0, 0));
        EXPECT_EQ(m_own->GetPos(s), CPoint(500, 500));
    }
}

TEST_F(PatternClearing, AssistantLinesClearedBorderKeepsItsShape) {
    const int before = m_piece->GetCtrlPointCount();
    ClearAssistantLineGrading(m_piece);
    EXPECT_EQ(m_shared->GetPos(0), CPoint(0, 0));
    EXPECT_EQ(m_own->GetPos(2), CPoint(500, 500));
    // The border now stands on a copy that kept the grading; the point used by
    // the assistant line alone was cleared without one.
    EXPECT_NE(Corner(), m_shared);
    // The graded place of size 0: (0, 0) plus (0 - 1) * (100, 50).
    EXPECT_EQ(Corner()->GetPos(0), CPoint(-100, -50));
    EXPECT_EQ(m_piece->GetCtrlPointCount(), before + 1);
    CAssistantEnd start, end;
    m_assistant->GetParams(&start, &end);
    // Clearing turns the start from type 2 into type 1 as well as dropping the border, whereas
    // separating alone leaves the type.
    EXPECT_EQ(start.m_nType, 1);
    EXPECT_EQ(start.m_pPrimitive, nullptr);
}

TEST_F(PatternClearing, SeparatingGivesTheBorderItsOwnPoint) {
    SeparateBorderAndAssistantLines(m_piece);
    EXPECT_NE(Corner(), m_shared);
    // The original point stays with the assistant line, so it is the border that changes to a
    // copy.
    EXPECT_TRUE(m_line->FindNodeOfPoint(m_shared));
    EXPECT_EQ(Corner()->GetPos(2), m_shared->GetPos(2));
    CAssistantEnd start, end;
    m_assistant->GetParams(&start, &end);
    EXPECT_EQ(start.m_nType, 2) << "the follow mode stays";
    EXPECT_EQ(start.m_pPrimitive, nullptr);
}

TEST_F(PatternClearing, ElementsOfAKind) {
    LOGFONT font{};
    CGPatternText* text = CGPatternText::CGPatternTextFromParams(m_piece, m_own, font, "front");
    m_piece->AddPrimitive(text);
    m_piece->AddToSize(-1, text);
    const int count = m_piece->GetPrimitiveCount();
    // Taking the text out of size 0 leaves it in sizes 1 and 2, so the piece keeps the primitive;
    // size -1 takes it out everywhere and the count falls.
    DeletePieceElementsOfKind(m_piece, 0, PK_TEXT);
    EXPECT_EQ(m_piece->GetPrimitiveCount(), count) << "still in the other sizes";
    DeletePieceElementsOfKind(m_piece, -1, PK_TEXT);
    EXPECT_EQ(m_piece->GetPrimitiveCount(), count - 1);
}

// Notches of the three placements on the border.
class NotchClearing : public PatternClearing {
protected:
    // The base SetUp has to run first, since the notches are placed on its border and its points.
    void SetUp() override {
        PatternClearing::SetUp();
        m_byDistance = AddNotch();
        // One distance for each size. The base value is the middle one, 200, which is what
        // clearing must spread to the others.
        m_byDistance->SetByDistance(m_border, m_shared, {100, 200, 300}, 1, 0, 0);
        m_byPosition = AddNotch();
        m_byPosition->SetByPosition(m_border, m_shared, m_border->GetCtrlPointByIndex(1)->m_pPoint, {0.25, 0.5, 0.75},
                                    2, 300, 1);
        m_corner = AddNotch();
        m_corner->SetAtCtrlPoint(m_border, 0, m_border->GetCtrlPointByIndex(2)->m_pPoint);
    }
    CGNotch* AddNotch() {
        auto* notch = new CGNotch(m_piece);
        m_piece->AddPrimitive(notch);
        m_piece->AddToSize(-1, notch);
        return notch;
    }
    CGNotch *m_byDistance = nullptr, *m_byPosition = nullptr, *m_corner = nullptr;
};

TEST_F(NotchClearing, GradedNotchesTakeTheirBaseValue) {
    // Read before the clearing, to show afterwards that a notch standing on a control point, which
    // has no value per size, keeps its point.
    CNotchPlacement corner;
    m_corner->GetPlacement(&corner);
    ClearPieceGrading(m_piece);
    CNotchPlacement pl;
    m_byDistance->GetPlacement(&pl);
    EXPECT_EQ(pl.mode, NOTCH_BY_DISTANCE);
    EXPECT_EQ(pl.distances, (std::vector<int>{200, 200, 200}));
    EXPECT_EQ(pl.curve, m_border);
    EXPECT_EQ(pl.pointA, m_shared);
    m_byPosition->GetPlacement(&pl);
    EXPECT_EQ(pl.mode, NOTCH_BY_RATIO);
    EXPECT_EQ(pl.ratios, (std::vector<double>{0.5, 0.5, 0.5}));
    EXPECT_EQ(pl.count, 2);
    EXPECT_EQ(pl.spacing, 300);
    EXPECT_EQ(pl.oneWay, 1);
    m_corner->GetPlacement(&pl);
    EXPECT_EQ(pl.mode, NOTCH_AT_CTRL_POINT);
    EXPECT_EQ(pl.pointA, corner.pointA);
}

TEST_F(NotchClearing, OnlyCornerNotchesAreDeleted) {
    const int count = m_piece->GetPrimitiveCount();
    DeleteCornerNotches(m_piece, 2);
    EXPECT_EQ(m_piece->GetPrimitiveCount(), count) << "still in sizes 0 and 1";
    // Three notches stood in size 2 and the corner notch left it, so those placed by distance and
    // by ratio remain.
    EXPECT_EQ(CountKindInSize(m_piece, 2, PK_NOTCH), 2);
    DeleteCornerNotches(m_piece, -1);
    EXPECT_EQ(m_piece->GetPrimitiveCount(), count - 1);
    EXPECT_EQ(CountKindInSize(m_piece, 0, PK_NOTCH), 2);
}

}  // namespace
