// The document the shell runs on until the real document lands: it holds a
// view transform in place of a style, reads and writes no file (opening one is
// reported as not supported) and has no undo snapshots. Tests derive from it
// to give the view an extent and to count undo and redo.
#pragma once

#include "app/ShellDocument.h"

class CStandInDocument : public CShellDocument {
public:
    bool HasStyle() const override { return m_bHasStyle; }
    bool IsReadingStyle() const override { return false; }
    int GetUnitsPerMM() const override { return m_nUnitsPerMM; }
    void GetViewport(double* scale, CPoint* origin) const override;
    void SetViewport(double scale, CPoint origin) override;
    bool HasElementsOrPieces() const override { return !m_rcExtent.IsRectEmpty(); }
    CRect GetDrawingExtent() const override { return m_rcExtent; }
    void ShiftPiecePlacements(int, int) override {}
    void DrawStyle(CDC*, double, CPoint) override {}
    int GetPatternCount() const override { return 0; }
    int GetShownPatternCount() const override { return 0; }

    bool NewDocument() override;
    bool OpenFile(const std::string& path) override;
    bool SaveTo(const std::string& path, bool remember) override;
    bool IsModified() const override { return m_bModified; }
    void SetModifiedFlag(bool modified) override { m_bModified = modified; }
    std::string GetPathName() const override { return m_strPath; }
    void SetPathName(const std::string& path) override { m_strPath = path; }
    int GetSaveBusy() const override { return m_nSaveBusy; }

    bool CanUndo() const override { return false; }
    bool CanRedo() const override { return false; }
    void Undo() override {}
    void Redo() override {}
    void ClearUndoList() override {}
    void ClearRedoList() override {}

protected:
    bool m_bHasStyle = false;
    int m_nUnitsPerMM = 100;  // a new style: 100 units per millimetre
    double m_dScale = 100.0;
    CPoint m_ptOrigin{0, 0};
    CRect m_rcExtent{0, 0, 0, 0};
    bool m_bModified = false;
    std::string m_strPath;
    int m_nSaveBusy = 0;
};
