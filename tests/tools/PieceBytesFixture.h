// The drafting harness with byte-snapshot undo for the whole-piece tools:
// the checks that an action's one entry holds the bytes of before, and that a
// way out left the style and the undo list alone.
#pragma once

#include "DraftFixture.h"

#include "model/piece/GBorder.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCtrlPoint.h"

#include <vector>

// One border point of a test piece: its base-size position, its type and
// the units it moves along x a size from the base size.
struct CShapePoint {
    CPoint at;
    int type = CPT_CORNER;
    int grow = 0;
};

class PieceBytesTest : public DraftBytesTest {
protected:
    // A piece shown unturned at the origin whose border runs through grading
    // points on design points of their own.
    CGPattern* AddShapedPiece(const std::vector<CShapePoint>& points) {
        auto* piece = new CGPattern(m_style);
        m_style->AddPattern(piece);
        auto* border = new CGBorder(piece);
        piece->AddPrimitive(border);
        piece->AddToSize(-1, border);
        for (const CShapePoint& b : points) {
            auto* p = new CGDPPoint(piece, 0, 1);
            for (int s = 0; s < m_style->GetSizeCount(); ++s) p->SetPos(s, b.at.x + b.grow * (s - 1), b.at.y);
            piece->AddCtrlPoint(p);
            auto* c = new CGPCtrlPoint(border);
            c->m_nType = b.type;
            c->m_bGrading = 1;
            c->m_pPoint = p;
            border->AddCtrlPointTail(c, 0);
        }
        border->SetModified(-1);
        piece->SetPlacement(1, CPoint(0, 0), CPoint(0, 0), 0.0);
        return piece;
    }
    // A grain line on two new points, the same in every size.
    static CGGrainLine* AddGrain(CGPattern* piece, CPoint from, CPoint to) {
        auto* a = new CGDPPoint(piece, 0, 0);
        a->SetPos(-1, from.x, from.y);
        piece->AddCtrlPoint(a);
        auto* b = new CGDPPoint(piece, 0, 0);
        b->SetPos(-1, to.x, to.y);
        piece->AddCtrlPoint(b);
        auto* grain = new CGGrainLine(piece, a, b);
        piece->AddPrimitive(grain);
        piece->AddToSize(-1, grain);
        return grain;
    }
    // The one entry an action pushed holds the bytes of before, and taking
    // it back gives them again.
    void ExpectOneEntryOf(const std::vector<BYTE>& before) {
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(m_bytes.m_entries.back(), before);
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
    }
    // Nothing changed and nothing was pushed.
    void ExpectUntouched(const std::vector<BYTE>& before) {
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
        EXPECT_EQ(m_doc.m_nPushes + m_bytes.m_nPushes, 0);
    }
};
