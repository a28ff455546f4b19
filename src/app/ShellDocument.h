// The seam between the application shell and the document: everything the
// application, the main frame and the design view ask of the open document and
// its style. The document (CDesignDoc) implements it; until it lands the shell
// runs on CStandInDocument. Keep it narrow: add a call only when the shell needs it.
#pragma once

#include "platform/Types.h"

#include <string>

class CDC;

class CShellDocument {
public:
    virtual ~CShellDocument() = default;

    // --- the current style ---
    virtual bool HasStyle() const = 0;
    // True while a style is being read: the view neither draws nor takes input.
    virtual bool IsReadingStyle() const = 0;
    virtual int GetUnitsPerMM() const = 0;
    // The view scale (model units per pixel) and origin (model point at the
    // window's top-left), stored in the style; both unchanged without a style.
    virtual void GetViewport(double* scale, CPoint* origin) const = 0;
    virtual void SetViewport(double scale, CPoint origin) = 0;
    // At least one design element or piece.
    virtual bool HasElementsOrPieces() const = 0;
    // The union of the bounds of everything shown (drafting and placed pieces
    // in their shown sizes), model units; empty when nothing is shown.
    virtual CRect GetDrawingExtent() const = 0;
    // Every piece's work-area offset moves with the view origin by (dx, dy).
    virtual void ShiftPiecePlacements(int dx, int dy) = 0;
    // Draws the style in the view's drawing order; a null DC draws through the
    // current OpenGL context.
    virtual void DrawStyle(CDC* pDC, double scale, CPoint origin) = 0;
    // Pieces that are not shadows, all and placed in the work area.
    virtual int GetPatternCount() const = 0;
    virtual int GetShownPatternCount() const = 0;

    // --- file operations; each reports its own failures to the user ---
    // A new empty style.
    virtual bool NewDocument() = 0;
    virtual bool OpenFile(const std::string& path) = 0;
    virtual bool SaveTo(const std::string& path, bool remember) = 0;
    virtual bool IsModified() const = 0;
    virtual void SetModifiedFlag(bool modified) = 0;
    virtual std::string GetPathName() const = 0;
    virtual void SetPathName(const std::string& path) = 0;
    // Non-zero while a save runs (timers and boxes can re-enter the loop).
    virtual int GetSaveBusy() const = 0;

    // --- snapshot undo ---
    virtual bool CanUndo() const = 0;
    virtual bool CanRedo() const = 0;
    // Replace the style by the newest undo or redo snapshot.
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual void ClearUndoList() = 0;
    virtual void ClearRedoList() = 0;
};

// The one document of the program, set while it exists.
extern CShellDocument* g_ShellDoc;
