// The point and line tool reached through the adjust tool, on the drafting
// harness with the design file's bytes as undo entries.
#pragma once

#include "DraftFixture.h"
#include "tools/adjust/Modify.h"
#include "tools/adjust/ModifyPointCurve.h"

#include <gtest/gtest.h>

class ModifyPointTest : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_draft.m_classTools = {{kModifyPointCurveClass, &m_pointCurve}};
        m_draft.m_tools[ID_TOOL_MODIFY] = &m_modify;
        // Points that move 100 a size in x.
        m_line = Line({Point({1000, 1000}, 100), Point({5000, 1000}, 100), Point({5000, 5000}, 100)});
        m_other = Point({9000, 1000});
    }
    void TearDown() override {
        m_modify.Reset();
        DraftBytesTest::TearDown();
    }
    // Shows one size only: picks are made in it.
    void ShowOnly(int size) {
        for (int s = 0; s < 3; ++s) m_style->GetSize(s)->SetShown(s == size);
    }
    // Hands a line over by a click between its nodes, then rests the cursor
    // on a node (or anywhere) of it.
    void HoldLine(CGDPLine* line, CPoint between, CPoint rest) {
        Click(m_modify, between);
        ASSERT_EQ(m_modify.GetSubTool(), &m_pointCurve);
        ASSERT_EQ(m_pointCurve.m_pElement, line);
        Rest(m_modify, rest);
    }
    CTModify m_modify;
    CTModifyPointCurve m_pointCurve;
    CGDPLine* m_line = nullptr;
    CGDPPoint* m_other = nullptr;
};
