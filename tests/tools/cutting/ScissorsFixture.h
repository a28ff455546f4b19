// The scissors tool and its variants on the drafting harness, with the
// design file's bytes as undo entries: the view's objects reached by command
// and by class as the scissors hands its input over.
#pragma once

#include "DraftFixture.h"

#include "settings/ToolSettings.h"
#include "tools/cutting/Completion.h"
#include "tools/cutting/PieceLinesScissors.h"
#include "tools/cutting/RegionScissors.h"

class ScissorsHarness : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        UseBytesUndo();
        m_draft.m_tools[ID_TOOL_SCISSORS] = &m_scissors;
        m_draft.m_classTools["CTScissors_A"] = &m_completion;
        m_draft.m_classTools["CTScissors_P"] = &m_regions;
        m_draft.m_classTools["CTScissors_I"] = &m_lines;
        // The piece-information question has tests of its own.
        g_ScissorsOption = 0;
        m_scissors.Activate();
    }
    void TearDown() override {
        m_scissors.Deactivate();
        DraftTest::TearDown();
    }

    CScopedDataRoot m_dataRoot;
    CTScissors_R m_scissors;
    CTScissors_A m_completion;
    CTScissors_P m_regions;
    CTScissors_I m_lines;
};
