// The detail tools' harness: the drafting harness with the design file's
// bytes as undo entries, a graded piece turned 30 degrees (its bottom edge a
// curve through a grading point that moves 2 mm a size) with an assistant
// curve inside, and checks that an action leaves nothing behind.
#pragma once

#include "DraftFixture.h"

#include "model/kinds/GNotchBase.h"
#include "model/piece/GPCurve.h"

#include <cmath>
#include <vector>

class DetailTest : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_edge = AddGradedEdgePiece(m_style, CPoint(40000, 10000));
        m_pPiece = m_edge.m_pPiece;
        m_pAssist = AddPieceLine(m_pPiece, {{{5000, 10000}}, {{20000, 10000}, {500, 0}}});
    }
    // A rollback reads the style anew: the piece and its points are found
    // again in the current style.
    CGPattern* PieceNow() {
        POSITION pos = m_style->GetFirstPatternPosition();
        m_pPiece = pos ? m_style->GetNextPattern(pos) : nullptr;
        return m_pPiece;
    }
    CGPCurve* BorderNow() { return static_cast<CGPCurve*>(PieceNow()->GetPrimitiveAt(0)); }
    // A point of the piece in model coordinates, for the mouse helpers.
    CPoint At(CPoint piecePoint) { return PieceAt(PieceNow(), piecePoint); }
    CGDPPoint* Corner(int index) { return BorderNow()->GetCtrlPointByIndex(index)->m_pPoint; }
    // A visible point of the drafting area lying over a point of the piece,
    // the same in every size.
    CGDPPoint* DraftingPointOver(CPoint piecePoint) {
        auto* point = new CGDPPoint(m_style, 0, 1);
        const CPoint w = PieceNow()->GetPlacement().Apply(piecePoint);
        point->SetPos(-1, w.x, w.y);
        m_style->AddCtrlPoint(point);
        return point;
    }
    template <class T>
    std::vector<T*> Items() {
        return Primitives<T>(PieceNow());
    }
    // Esc or a step undo leaves the style's bytes and the undo list alone.
    void ExpectUntouched(const std::vector<BYTE>& before, std::size_t entries) {
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(m_bytes.m_entries.size(), entries);
    }
    // The newest undo entry taken back gives the bytes of before.
    void ExpectUndoGives(const std::vector<BYTE>& before) {
        ASSERT_FALSE(m_bytes.m_entries.empty());
        EXPECT_EQ(m_bytes.m_entries.back(), before);
    }

    CGradedEdgePiece m_edge;
    CGPattern* m_pPiece = nullptr;
    CGAssistantCurve* m_pAssist = nullptr;
};

// The harness with one tool, active while the test runs.
template <class Tool>
class DetailToolTest : public DetailTest {
protected:
    void SetUp() override {
        DetailTest::SetUp();
        m_tool.Activate();
    }
    void TearDown() override {
        m_tool.Deactivate();
        DetailTest::TearDown();
    }
    Tool m_tool;
};
