// The drafting harness with byte-snapshot undo for the whole-piece tools:
// the checks that an action's one entry holds the bytes of before, and that a
// way out left the style and the undo list alone.
#pragma once

#include "DraftFixture.h"

#include "model/piece/GGrainLine.h"

class PieceBytesTest : public DraftBytesTest {
protected:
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
