// CDocumentHost: what the document asks of the windows around it (the design
// view, the main frame, the piece list and the file dialogs). The program's
// shell implements it; without one every call does nothing, so the document
// and its tests run without a window.
#pragma once

#include "legacy/convert/ConvertHost.h"
#include "platform/Types.h"

#include <string>

class CGStyle;

class CDocumentHost : public CConvertHost {
public:
    virtual ~CDocumentHost() = default;

    // The current tool lets go of the style and takes it up again.
    virtual void ReactivateTool() {}
    virtual void ClearPieceSelection() {}
    // The piece list box follows a new style, reusing its first entries;
    // oldCount is the number of pieces the previous style had.
    virtual void SyncPieceList(int /*oldCount*/, const CGStyle* /*style*/) {}
    // Empty piece list box (a new style).
    virtual void ClearPieceList() {}
    // After an open: the view applies the style's view and the frame renews
    // its grading bars and redraws its bars.
    virtual void ResetAfterOpen() {}
    // After undo and redo: bars redrawn, length comparison table rebuilt.
    virtual void RefreshAfterUndo() {}
    virtual void AddToRecentFiles(const std::string& /*path*/) {}
    // An undo entry was pushed (or an Undo or Redo done) with per-step backups
    // on: the shell calls the document's BackupAfterChange once the edit is
    // finished (the event that pushed it done, no dialog of the edit open, no
    // drag under way).
    virtual void StepBackupDue() {}
    virtual void ShowStylePicture(const std::string& /*pictureFile*/) {}
    // The bounds of the pieces shown in the work area (for the preview).
    virtual CRect GetShownPiecesBounds() { return CRect(0, 0, 0, 0); }
    // The colour of a size by its name in the size table; 0 when none.
    virtual COLORREF GetSizeColorByName(const std::string& /*name*/) { return 0; }
    // The file name for Save As, starting at `current`; empty when cancelled.
    virtual std::string AskSaveFileName(const std::string& /*current*/) { return {}; }
    // The shell's Save (or Save As) command: 1 saved, 0 not; -1 without a
    // shell, where the document saves itself.
    virtual int RunSaveCommand(bool /*saveAs*/) { return -1; }
};
