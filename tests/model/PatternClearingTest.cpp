// Piece-wide clearing: grading of the whole piece, grading of the assistant
// lines with shared points copied for the border, elements of a kind, and
// separating borders from assistant lines.
#include "ModelFixtures.h"
#include "model/GAssistantCurve.h"
#include "model/GBorder.h"
#include "model/PatternClearing.h"

namespace {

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
        m_assistant = CGAssistantCurve::CGAssistantCurveWithLine(m_piece, m_line);
        m_assistant->SetParams(CAssistantEnd{2, m_border, nullptr, nullptr}, CAssistantEnd{});
        m_piece->AddPrimitive(m_assistant);
        m_piece->AddToSize(-1, m_assistant);
    }
    void TearDown() override { delete m_style; }
    CGDPPoint* Corner() const { return m_border->GetCtrlPointByIndex(0)->m_pPoint; }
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
    EXPECT_EQ(Corner()->GetPos(0), CPoint(-100, -50));
    EXPECT_EQ(m_piece->GetCtrlPointCount(), before + 1);
    CAssistantEnd start, end;
    m_assistant->GetParams(&start, &end);
    EXPECT_EQ(start.m_nType, 1);
    EXPECT_EQ(start.m_pPrimitive, nullptr);
}

TEST_F(PatternClearing, SeparatingGivesTheBorderItsOwnPoint) {
    SeparateBorderAndAssistantLines(m_piece);
    EXPECT_NE(Corner(), m_shared);
    EXPECT_TRUE(m_line->FindNodeOfPoint(m_shared));
    EXPECT_EQ(Corner()->GetPos(2), m_shared->GetPos(2));
    CAssistantEnd start, end;
    m_assistant->GetParams(&start, &end);
    EXPECT_EQ(start.m_nType, 2) << "the follow mode stays";
    EXPECT_EQ(start.m_pPrimitive, nullptr);
}

TEST_F(PatternClearing, ElementsOfAKind) {
    auto* text = new CFakeItem(PK_TEXT, m_piece, nullptr);
    m_piece->AddPrimitive(text);
    m_piece->AddToSize(-1, text);
    const int count = m_piece->GetPrimitiveCount();
    DeletePieceElementsOfKind(m_piece, 0, PK_TEXT);
    EXPECT_EQ(m_piece->GetPrimitiveCount(), count) << "still in the other sizes";
    DeletePieceElementsOfKind(m_piece, -1, PK_TEXT);
    EXPECT_EQ(m_piece->GetPrimitiveCount(), count - 1);
}

}  // namespace
