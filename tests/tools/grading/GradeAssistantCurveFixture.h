// The assistant-line point grading tool on the grading harness: a 40 x 20 mm
// piece whose bottom edge has plain points at 5, 10 and 20 mm, the one at
// 10 mm shared with the first end of an assistant line going up 10 mm.
#pragma once

#include "GradingFixture.h"

#include "model/piece/GPCtrlPoint.h"
#include "tooldialogs/grading/AssistPointGradeDlg.h"
#include "widgets/grid/SizeValueGrid.h"
#include "tooldialogs/DialogText.h"
#include "tools/grading/GradeAssistantCurve.h"

#include <cmath>

class GradeAssistantCurve : public GradingToolTest<CTGradeAssistantCurve> {
protected:
    void SetUp() override {
        GradingToolTest::SetUp();
        m_runner.SetModelessAllowed(true);
        // A 40 x 20 mm piece running counter-clockwise; the bottom edge has
        // plain points at 5, 10 and 20 mm, the one at 10 mm shared with the
        // first end of an assistant line going up 10 mm.
        m_piece = Piece({{0, 0}, {500, 0}, {1000, 0}, {2000, 0}, {4000, 0}, {4000, 2000}, {0, 2000}});
        for (int i : {1, 2, 3}) BorderOf(m_piece)->GetCtrlPointByIndex(i)->m_bGrading = 0;
        m_shared = Corner(m_piece, 2);
        auto* line = new CGDPLine(m_piece, 0, 1);
        CGDCtrlPointList nodes;
        auto* top = new CGDPPoint(m_piece, 0, 1);
        top->SetPos(-1, 1000, 1000);
        m_piece->AddCtrlPoint(top);
        for (CGDPPoint* p : {m_shared, top}) {
            auto* node = new CGDCtrlPoint();
            node->m_pPoint = p;
            node->m_nType = NODE_CORNER;
            node->m_nGrading = 1;
            nodes.AddTail(node);
        }
        line->SetNodes(nodes);
        m_piece->AddCtrlPoint(line);
        m_curve = new CGAssistantCurve(m_piece, line);
        m_piece->AddPrimitive(m_curve);
        m_piece->AddToSize(-1, m_curve);
        for (int s = 0; s < 3; ++s) m_curve->Rebuild(s);
    }
    void DoubleClick(CPoint inPiece) {
        const CPoint at = PieceAt(m_piece, inPiece);
        Move(m_tool, at);
        m_tool.OnLButtonDblClk(MK_LBUTTON, Px(at));
    }
    void ClickAt(CPoint inPiece) { Click(m_tool, PieceAt(m_piece, inPiece)); }
    CAssistPointGradeDlg& Dlg() { return m_tool.GetDialog(); }
    std::string Cell(int size) { return Dlg().GetGrid()->GetCellText(1, 2, size); }
    void TypeEverySize(const std::string& text) {
        for (int s = 0; s < 3; ++s) Dlg().GetGrid()->SetCellText(1, 2, s, text);
    }
    // A second assistant line with points of its own from `inner` to `end`
    // (reversed: from `end`), the end a grading node or not.
    CGAssistantCurve* FreeLine(CPoint inner, CPoint end, bool reversed = false, int grading = 1) {
        const CTestNode in{inner, {0, 0}, NODE_CORNER, 1}, out{end, {0, 0}, NODE_CORNER, grading};
        CGAssistantCurve* curve =
            AddPieceLine(m_piece, reversed ? std::vector<CTestNode>{out, in} : std::vector<CTestNode>{in, out});
        CGDCtrlPointList nodes;
        curve->GetLine()->GetNodes(&nodes);
        m_free = (reversed ? nodes.GetHead() : nodes.GetTail())->m_pPoint;
        return curve;
    }
    // The set-up's entry and the one after it rolled back, the tool started
    // afresh and the piece found again in the style read back.
    bool BackToTheStyleBeforeTheSetUp() {
        if (m_bytes.RollBack() != 1 || m_bytes.RollBack() != 1) return false;
        m_tool.Activate();
        POSITION pos = m_style->GetFirstPatternPosition();
        m_piece = m_style->GetNextPattern(pos);
        m_curve = Primitives<CGAssistantCurve>(m_piece).front();
        m_shared = Corner(m_piece, 2);
        return true;
    }
    CGDPPoint* FirstNodePoint() const { return m_curve->GetLine()->GetNodeAt(m_curve->GetLine()->GetFirstNodePosition())->m_pPoint; }

    CGPattern* m_piece = nullptr;
    CGDPPoint* m_shared = nullptr;
    CGAssistantCurve* m_curve = nullptr;
    CGDPPoint* m_free = nullptr;
};
