// A tool document whose every push keeps the style's design-file bytes as
// they stood, so that a test can see that an undo would give back the style
// as it was before the tool's first change.
#pragma once

#include "ToolFixture.h"

#include "model/file/StyleFile.h"

#include <vector>

class CSnapshotDocument : public CTestToolDocument {
public:
    int SaveUndo() override {
        m_snapshots.push_back(WriteStyleBytes(*m_pStyle, 1));
        return CTestToolDocument::SaveUndo();
    }
    // Installs this document in place of the fixture's for the test's style.
    void Install(CGStyle* style) {
        m_pStyle = style;
        SetModelDocument(this);
        SetToolDocument(this);
    }
    std::vector<std::vector<BYTE>> m_snapshots;
};
