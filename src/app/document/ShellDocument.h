// The seam between the application shell and the document: everything the
// application, the main frame and the design view ask of the open document and
// its style. CDesignDoc implements it; the shell's tests put a fake in its
// place. Keep it narrow: add a call only when the shell needs it.
#pragma once

#include "geometry/ViewTransform.h"
#include "platform/Types.h"

#include <memory>
#include <string>
#include <vector>

class CGStyle;
class CGPattern;
class CTplStyle;

class CShellDocument {
public:
    virtual ~CShellDocument() = default;

    // --- the current style ---
    // Null until the first File New.
    virtual CGStyle* GetStyle() const = 0;
    bool HasStyle() const { return GetStyle() != nullptr; }
    // True while a style is being read: the view neither draws nor takes input.
    virtual bool IsReadingStyle() const = 0;
    virtual int GetUnitsPerMM() const = 0;
    // The view scale (model units per pixel) and origin (model point at the
    // window's top-left), stored in the style; one unit a pixel from (0, 0)
    // without a style, which a new view leaves unchanged.
    virtual CViewTransform GetViewport() const = 0;
    virtual void SetViewport(const CViewTransform& view) = 0;
    // At least one design element or piece.
    virtual bool HasElementsOrPieces() const = 0;
    // The union of the bounds of everything shown (drafting and placed pieces
    // in their shown sizes), model units; empty when nothing is shown.
    virtual CRect GetDrawingExtent() const = 0;
    // Every piece's work-area offset moves with the view origin by (dx, dy).
    virtual void ShiftPiecePlacements(int dx, int dy) = 0;
    // Pieces that are not shadows, all and placed in the work area.
    virtual int GetPatternCount() const = 0;
    virtual int GetShownPatternCount() const = 0;

    // --- file operations; each reports its own failures to the user ---
    // A new empty style; the name, the modified flag and the undo lists are
    // the caller's.
    virtual int NewDocument() = 0;
    // Non-zero when the file replaced the style (and the document took its
    // name); otherwise the document is as it was.
    virtual int OpenFile(const std::string& path) = 0;
    // An imported style replaces the open one as Open does; named after the
    // source with ".gtz", modified and converted.
    virtual void AdoptImportedStyle(std::unique_ptr<CGStyle> style, const std::string& sourcePath) = 0;
    // A converted style is saved under a name the user gives first.
    virtual int IsConverted() const = 0;
    virtual void SetConverted(int converted) = 0;
    // The file an imported style came from (its name, no folder) until the
    // style is saved; empty for any other document.
    virtual std::string ImportedFrom() const { return {}; }
    // A save the user asked for (or the timed copy): the fixed-folder rule,
    // the quantity check, then the file. remember: the path becomes the last
    // file path. Non-zero on success; the modified flag is the caller's.
    virtual int SaveTo(const std::string& path, int remember) = 0;
    // Whether the fixed-folder rule allows saving there (it reports a refusal).
    virtual int IsInFixedFolder(const std::string& path) = 0;
    // Whether a save builds a new preview picture of the style (normally on).
    virtual void SetWritePreview(int on) = 0;
    virtual int IsModified() const = 0;
    virtual void SetModifiedFlag(int modified = 1) = 0;
    // The document's own save question before another file replaces it (a
    // file dropped on the window, a recent file): 1 to go on, 0 to stop.
    virtual int ConfirmSaveModified() = 0;
    virtual const std::string& GetPathName() const = 0;
    virtual void SetPathName(const std::string& path, bool addToRecent = true) = 0;
    // Non-zero while a save runs (timers and boxes can re-enter the loop).
    virtual int GetSaveBusy() const = 0;
    // The per-step backup of the style as it now stands (after the change
    // the last undo push came before); nothing when none is due.
    virtual void BackupAfterChange() {}
    // A click or key after a backup may have finished an edit that went on
    // past it (a point carried to the next click): when the style changed
    // since that backup, one more is due.
    virtual void BackupIfChangedSinceLast() {}
    // After a backup replaced the style: the document holds unsaved work
    // without a name of its own, so Save asks where.
    virtual void MarkRecovered() {}

    // --- snapshot undo ---
    virtual int CanUndo() const = 0;
    virtual int CanRedo() const = 0;
    // Replace the style by the newest undo or redo snapshot; 0 when there is
    // none. The document lets the view reactivate its tool through its host.
    virtual int Undo() = 0;
    virtual int Redo() = 0;
    virtual void ClearUndoList() = 0;
    virtual void ClearRedoList() = 0;
    // Forgets the newest redo snapshot (what an Undo that takes a change back pushed).
    virtual void DropNewestRedo() = 0;
    // The worker that trims the undo list: started by the view when it is
    // made, stopped after its tools are gone.
    virtual void StartUndoTrimming() = 0;
    virtual void StopUndoTrimming() = 0;

    // Warns when a piece is cut a different number of times in some size
    // than in the base size (after the size table changed).
    virtual void CheckPieceCopyCounts() = 0;
    // Copies another style's pieces and drafting into the style, moved by
    // (dx, dy) (the caller has pushed its undo entry).
    virtual void MergeStyle(CGStyle* other, int dx, int dy) = 0;
    // Converts a drafting template into the style, its positions offset by
    // (dx, dy) after scaling, its pieces added to the piece list when
    // listFlag is set (the caller has pushed its undo entry). 0 when a value
    // lies beyond a design file's range: the caller takes the addition back.
    virtual int ConvertTemplate(CTplStyle* tpl, int dx, int dy, int listFlag) = 0;
    // The piece clipboard's scratch file: the pieces as a style of their own
    // (sizes, texts, font, view), written through a temporary file renamed
    // over the path. False with the user's message, naming the file and the
    // cause, in *failure; the old file stays then.
    virtual bool WritePieceClipFile(const std::vector<CGPattern*>& pieces, const std::string& path,
                                    std::string* failure) = 0;
    // The style of a scratch file; null when it could not be read (the user
    // has been told why).
    virtual std::unique_ptr<CGStyle> ReadPieceClipFile(const std::string& path) = 0;
};
