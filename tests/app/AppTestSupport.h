// What the application-shell tests share: a temporary program folder with the
// shipped language files, a temporary data root, settings back at their
// defaults, and a document fake the tests can give an extent and undo lists.
#pragma once

#include "data/ui/FileChooser.h"
#include "app/document/ShellDocument.h"
#include "model/elements/GStyle.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CGStyle;
class CDesignViewArea;

// Shows the view's area at the size and waits until the view has its OpenGL
// context and the focus: without a window manager the X server activates the
// window when it gets to it, which on a loaded machine can take a while.
void ShowViewAndWaitForFocus(CDesignViewArea& area, int width, int height);

// Runs the event loop as the program's own does (waiting for events, going
// idle) until the condition holds or 10 s have passed; whether it holds.
bool RunEventLoopUntil(const std::function<bool()>& done);

// The pointer moved over the widget with no button held, the move handled
// before this returns. QTest warps the pointer for such a move, and the
// window system sends the move back when it gets to it: on a busy machine
// after a click that follows.
class QWidget;
class QPoint;
void MovePointerTo(QWidget* widget, QPoint at);

// The real program started on a new document with its main window shown at
// 1000 x 760, once the view has its OpenGL context and the focus; closed
// again with the document's changes dropped.
class CDesignApp;
std::unique_ptr<CDesignApp> StartShownProgram(const std::string& programFolder);
void CloseShownProgram(std::unique_ptr<CDesignApp>* app);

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

// A document fake for the frame and view tests: an empty style whose
// drawing extent, undo and redo depths and save result the test sets. It
// reads and writes no file and calls no host (the real document's tests do).
class CTestDocument : public CShellDocument {
public:
    CTestDocument();
    ~CTestDocument() override;

    CGStyle* GetStyle() const override { return m_pStyle.get(); }
    bool IsReadingStyle() const override { return false; }
    int GetUnitsPerMM() const override { return 100; }
    CViewTransform GetViewport() const override { return CViewTransform(m_dScale, m_ptOrigin); }
    void SetViewport(const CViewTransform& view) override {
        m_dScale = view.Scale();
        m_ptOrigin = view.Origin();
    }
    bool HasElementsOrPieces() const override { return !m_rcExtent.IsRectEmpty(); }
    CRect GetDrawingExtent() const override { return m_rcExtent; }
    void ShiftPiecePlacements(int, int) override {}
    int GetPatternCount() const override { return 0; }
    int GetShownPatternCount() const override { return 0; }

    int NewDocument() override;
    int OpenFile(const std::string& path) override {
        m_openedPaths.push_back(path);
        return 0;
    }
    // The frame's tests of the imports use the real document.
    void AdoptImportedStyle(std::unique_ptr<CGStyle> style, const std::string& sourcePath) override {
        m_pStyle = std::move(style);
        m_strPath = sourcePath;
    }
    int IsConverted() const override { return 0; }
    void SetConverted(int) override {}
    int SaveTo(const std::string& path, int) override {
        m_savedPaths.push_back(path);
        return m_bSaveSucceeds;
    }
    int IsInFixedFolder(const std::string&) override { return 1; }
    void MergeStyle(CGStyle*, int dx, int dy) override { m_merges.emplace_back(dx, dy); }
    int ConvertTemplate(CTplStyle*, int dx, int dy, int) override {
        m_merges.emplace_back(dx, dy);
        return 1;
    }
    std::vector<std::pair<int, int>> m_merges;
    // The piece clipboard's tests use the real document.
    bool WritePieceClipFile(const std::vector<CGPattern*>&, const std::string&, std::string* failure) override {
        *failure = "not written";
        return false;
    }
    std::unique_ptr<CGStyle> ReadPieceClipFile(const std::string&) override { return nullptr; }
    void SetWritePreview(int on) override { m_bWritePreview = on; }
    int IsModified() const override { return m_bModified; }
    void SetModifiedFlag(int modified = 1) override { m_bModified = modified; }
    // The document's question is the document's: the frame's tests go on.
    int ConfirmSaveModified() override { return 1; }
    const std::string& GetPathName() const override { return m_strPath; }
    void SetPathName(const std::string& path, bool = true) override { m_strPath = path; }
    int GetSaveBusy() const override { return m_nSaveBusy; }

    int CanUndo() const override { return m_nUndo > 0; }
    int CanRedo() const override { return m_nRedo > 0; }
    int Undo() override;
    int Redo() override;
    void ClearUndoList() override {}
    void ClearRedoList() override {}
    void DropNewestRedo() override {}
    void StartUndoTrimming() override { ++m_nTrimStarts; }
    void StopUndoTrimming() override { ++m_nTrimStops; }
    void CheckPieceCopyCounts() override { ++m_nCopyCountChecks; }

    void SetExtent(const CRect& extent) { m_rcExtent = extent; }
    void SetHasStyle(bool has);
    void SetSaveBusy(int busy) { m_nSaveBusy = busy; }
    void SetUndoDepth(int undo, int redo) {
        m_nUndo = undo;
        m_nRedo = redo;
    }

    int m_nUndo = 0, m_nRedo = 0, m_nUndoCalls = 0, m_nRedoCalls = 0;
    int m_nTrimStarts = 0, m_nTrimStops = 0;
    int m_nCopyCountChecks = 0;
    int m_bSaveSucceeds = 1;
    int m_bWritePreview = 1;
    std::vector<std::string> m_savedPaths, m_openedPaths;

private:
    std::unique_ptr<CGStyle> m_pStyle;
    double m_dScale = 100.0;
    CPoint m_ptOrigin{0, 0};
    CRect m_rcExtent{0, 0, 0, 0};
    int m_bModified = 0;
    std::string m_strPath;
    int m_nSaveBusy = 0;
};

// The document fake over a style its user owns, as the view tests and benches
// draw one: the style's view is the document's, and pieces scroll with the
// drafting, as in the program's document.
class CShownStyleDocument : public CTestDocument {
public:
    explicit CShownStyleDocument(CGStyle* style) : m_pDrawn(style) {}
    CGStyle* GetStyle() const override { return m_pDrawn; }
    CViewTransform GetViewport() const override;
    void SetViewport(const CViewTransform& view) override;
    void ShiftPiecePlacements(int dx, int dy) override;
    void Show(CGStyle* style) { m_pDrawn = style; }

private:
    CGStyle* m_pDrawn;
};

// Answers the frame's file dialogs from a queue and keeps what they were given.
class CScriptChooser : public CFileChooser {
public:
    CScriptChooser() { SetFileChooser(this); }
    ~CScriptChooser() override { SetFileChooser(nullptr); }
    std::string ChooseOpenFile(QWidget*, const std::string& initial, const std::string& filter) override {
        m_filters.push_back(filter);
        return Next(initial);
    }
    std::string ChooseSaveFile(QWidget*, const std::string&, const std::string& initial, const std::string& filter,
                               const std::string&) override {
        m_filters.push_back(filter);
        return Next(initial);
    }
    std::vector<std::string> m_answers;  // front first; empty answer: cancel
    std::vector<std::string> m_initials;
    std::vector<std::string> m_filters;

private:
    std::string Next(const std::string& initial) {
        m_initials.push_back(initial);
        if (m_answers.empty()) return {};
        std::string answer = m_answers.front();
        m_answers.erase(m_answers.begin());
        return answer;
    }
};
