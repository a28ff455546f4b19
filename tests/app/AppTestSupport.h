// What the application-shell tests share: a temporary program folder with the
// shipped language files, a temporary data root, settings back at their
// defaults, and a stand-in document the tests can give an extent and undo lists.
#pragma once

#include "app/StandInDocument.h"

#include <string>
#include <vector>

class CTestFolders {
public:
    // withLanguages: copy GTZ_Chs.LAN and GTZ_En.LAN into the program folder.
    explicit CTestFolders(bool withLanguages = true);
    ~CTestFolders();
    CTestFolders(const CTestFolders&) = delete;
    CTestFolders& operator=(const CTestFolders&) = delete;

    const std::string& ProgramFolder() const { return m_strProgram; }
    const std::string& DataRoot() const { return m_strData; }
    static std::string ResourceFile(const std::string& name);

private:
    std::string m_strProgram;
    std::string m_strData;
};

// A stand-in document with a style whose drawing extent, undo and redo lists
// and save result the test sets.
class CTestDocument : public CStandInDocument {
public:
    CTestDocument() { NewDocument(); }
    void SetExtent(const CRect& extent) { m_rcExtent = extent; }
    void SetHasStyle(bool has) { m_bHasStyle = has; }
    void SetSaveBusy(int busy) { m_nSaveBusy = busy; }
    void SetUndoDepth(int undo, int redo) {
        m_nUndo = undo;
        m_nRedo = redo;
    }
    bool CanUndo() const override { return m_nUndo > 0; }
    bool CanRedo() const override { return m_nRedo > 0; }
    void Undo() override {
        --m_nUndo;
        ++m_nRedo;
        ++m_nUndoCalls;
    }
    void Redo() override {
        --m_nRedo;
        ++m_nUndo;
        ++m_nRedoCalls;
    }
    bool SaveTo(const std::string& path, bool) override {
        m_savedPaths.push_back(path);
        return m_bSaveSucceeds;
    }
    int m_nUndo = 0, m_nRedo = 0, m_nUndoCalls = 0, m_nRedoCalls = 0;
    bool m_bSaveSucceeds = true;
    std::vector<std::string> m_savedPaths;
};
