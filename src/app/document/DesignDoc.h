// CDesignDoc: the one document of the design program. It owns the current
// style and its undo and redo snapshots, and is the only place where a whole
// style is created, read from a file, written to one, merged or replaced.
// No window: the windows around it are reached through a CDocumentHost, the
// shell reaches it through CShellDocument and the model services, once the
// application has installed it, through CModelDocument.
#pragma once

#include "app/document/BackupWorker.h"
#include "app/document/ShellDocument.h"
#include "app/document/UndoEntry.h"
#include "model/ModelDocument.h"
#include "model/pick/StylePick.h"  // DraftingBounds, ShownPiecesBounds
#include "tools/TKSTool.h"
#include "platform/ReadResult.h"
#include "platform/Types.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CArchive;
class CDocumentHost;
class CGPattern;
class CGStyle;
class COldStyle;
class CTplStyle;
struct CPreviewLine;
template <class T>
class CList;
using CPreviewList = CList<CPreviewLine>;

// First words of the files the document can be asked to open (little endian).
constexpr DWORD kDesignFileMagic = 0x564C4745;   // "VLGE"
constexpr DWORD kDesignFileMagic2 = 0x564C4754;  // "VLGT"
constexpr DWORD kOldFileMagic1 = 0x55555555;
constexpr DWORD kOldFileMagic2 = 0xAAAAAAAA;
constexpr DWORD kOldFileMagic3 = 0xB5686E9D;
constexpr DWORD kTemplateFileMagic = 0xE5686E9D;

class CConvertHost;
// File > Open's read: the reader the file's first word names (design files,
// drafting templates, the oldest design files) into `style`, a new empty
// one; the two older formats are converted through `host`, and *converted
// (may be null) is set to 1 for them. Shows nothing: the result holds the
// refusal or, after a read, the notice the user is told of (a damaged file's
// mends, what a conversion left out). The command-line round trip reads
// through it too.
CReadResult ReadStyleByFirstWord(CArchive& ar, CGStyle* style, CConvertHost* host, int* converted = nullptr);

class CDesignDoc : public CShellDocument, public CModelDocument, public CToolDocument {
public:
    CDesignDoc();
    ~CDesignDoc() override;
    CDesignDoc(const CDesignDoc&) = delete;
    CDesignDoc& operator=(const CDesignDoc&) = delete;

    // The windows around the document; null: none (every call does nothing).
    void SetHost(CDocumentHost* host);
    // The current style, for the shell and for the model services.
    CGStyle* GetStyle() const override { return m_pStyle; }

    // --- what the shell asks of the style (CShellDocument) ---
    bool IsReadingStyle() const override;
    int GetUnitsPerMM() const override;
    CViewTransform GetViewport() const override;
    void SetViewport(const CViewTransform& view) override;
    bool HasElementsOrPieces() const override;
    // DraftingBounds and ShownPiecesBounds together.
    CRect GetDrawingExtent() const override;
    void ShiftPiecePlacements(int dx, int dy) override;
    // The view draws the style itself; the document adds nothing.
    int GetPatternCount() const override;
    int GetShownPatternCount() const override;

    // --- new, open, save, merge ---
    int OnNewDocument();
    // The frame's File New and Open (CShellDocument): New and Open.
    int NewDocument() override { return New(); }
    int OpenFile(const std::string& path) override { return Open(path) > 0 ? 1 : 0; }
    // Replaces the style by a new empty one: version 112, 100 units per
    // millimetre, one base size. Leaves the undo lists, name and flag alone.
    int New();
    // Opens a file by its first word. Returns the reader's result: 1 when a
    // style was read; otherwise 0 or the reader's failure code, the failure
    // reported, and the document (style, name, modified flag, undo lists,
    // piece selection) as it was.
    int Open(const std::string& path);
    int OnOpenDocument(const std::string& path);
    // A style another system's file gave (the imports) replaces the open
    // one as Open does, untitled: modified and converted (the first Save asks
    // for a name, starting from the source's base name with ".gtz" in the
    // work folder; backups go to the numbered slots, never beside the
    // source); the source path is remembered as the last file.
    void AdoptImportedStyle(std::unique_ptr<CGStyle> style, const std::string& sourcePath) override;
    // Reads another file's style for a merge without touching the document.
    // *style always receives a style the caller owns: the one read, or a new
    // empty one when the read failed.
    int ReadStyleFile(const std::string& path, CGStyle** style);
    // Writes the style to the path through a temporary file renamed over it
    // when complete. userSave is 1 for a save the user asked for (and the
    // timed autosave), 0 for a per-step backup. 1 on success, 0 on a failure,
    // which is reported and leaves any previous file as it was.
    // remember (user saves only): the path becomes g_LastFilePath.
    int Save(const std::string& path, int userSave, int remember = 1);
    // The frame's Save, Save As, copy and timed copy: a user save.
    int SaveTo(const std::string& path, int remember) override { return Save(path, 1, remember); }
    // The frame's Save (saveAs 0) and Save As (1): asks for a name when the
    // document has none, holds a converted style or saveAs is set; a name
    // that exists is overwritten only when the user agrees. Sets the name and
    // clears the modified flag on success.
    int SaveDocument(int saveAs);
    // 1 when the caller may go on (saved, not modified, or the user said
    // No, which leaves the modified flag to the file that replaces the
    // style); 0 when the user cancelled or the save did not happen.
    int ConfirmSaveModified() override;
    void CheckPieceCopyCounts() override;
    // The small vector picture a saved file carries: the visible design lines
    // and the cut lines of the pieces shown in the work area, base size,
    // fitted into w x h preview pixels.
    void BuildPreview(int w, int h, CPreviewList* out);
    // Moves the contents of another style, offset by (dx, dy), into the
    // current one; what was not moved stays with the other style.
    void MergeStyle(CGStyle* other, int dx, int dy) override;
    int ConvertTemplate(CTplStyle* tpl, int dx, int dy, int listFlag) override;
    // An oldest-format container's content into the current style, offset
    // by (dx, dy) old units before scaling (the open path converts into a
    // new style through ReadOldDesignFile); 0 for a value beyond the range.
    int ConvertOldStyle(COldStyle* old, int mode, int dx, int dy, int listFlag);
    bool WritePieceClipFile(const std::vector<CGPattern*>& pieces, const std::string& path,
                            std::string* failure) override;
    std::unique_ptr<CGStyle> ReadPieceClipFile(const std::string& path) override;

    // --- undo and redo ---
    void PushUndo() override;
    void DropNewestUndo();
    void DropNewestRedo() override;
    // CToolDocument
    int SaveUndo() override;
    void DropUndo() override { DropNewestUndo(); }
    void DropRedo() override { DropNewestRedo(); }
    int RollBack() override;
    int CanUndo() const override;
    int CanRedo() const override;
    int Undo() override;
    int Redo() override;
    void ClearUndoList() override;
    void ClearRedoList() override;
    // The worker that trims the undo list runs while the view lives; the
    // view starts and stops it (so do tests, with a short step).
    void StartUndoTrimming() override { m_UndoList.StartTrimming(); }
    void StopUndoTrimming() override { m_UndoList.StopTrimming(); }
    CUndoList& GetUndoList() { return m_UndoList; }
    int GetRedoCount() const { return static_cast<int>(m_RedoList.size()); }

    // --- backups and the fixed folder ---
    // The per-step backups run on a worker (BackupWorker.h); Undo, Redo and
    // trimming wait for a snapshot in writing.
    CBackupWorker& GetBackupWorker() { return m_backups; }
    // Returns once every backup handed over is written (or failed); closing
    // and tests wait here.
    void WaitForBackups() { m_backups.WaitIdle(); }
    // A push, an Undo or a Redo makes a backup due; once the edit is finished
    // the shell calls this, and the one backup holds the change.
    void BackupAfterChange() override;
    void BackupIfChangedSinceLast() override;
    bool IsStepBackupDue() const { return m_bStepBackupDue; }
    void MarkRecovered() override;
    // Tells the user of a failed backup, once for a run of failures.
    void ReportBackupFailure();
    int CheckFixedFolder(const std::string& path);
    int IsInFixedFolder(const std::string& path) override { return CheckFixedFolder(path); }

    // --- the document's name and state ---
    const std::string& GetPathName() const override { return m_strPathName; }
    void SetPathName(const std::string& path, bool addToRecent = true) override;
    int IsModified() const override { return m_bModified; }
    void SetModifiedFlag(int modified = 1) override { m_bModified = modified ? 1 : 0; }
    int GetSaveBusy() const override { return m_nSaveBusy.load(); }
    void SetWritePreview(int on) override { m_bWritePreview = on ? 1 : 0; }
    // A style converted from another format: a plain Save must not overwrite
    // a file before a Save As has named one.
    int IsConverted() const override { return m_bConverted; }
    void SetConverted(int converted) override { m_bConverted = converted ? 1 : 0; }
    std::string ImportedFrom() const override { return m_bConverted ? m_strImportedFrom : std::string(); }

private:
    CGStyle* MakeEmptyStyle() const;
    // Reads the file at path into style by its first word and tells the user
    // why when it fails; returns the reader's code.
    int ReadPath(const std::string& path, CGStyle* style);
    // The reader the first word names (ReadStyleByFirstWord); shows nothing.
    CReadResult ReadByFirstWord(CArchive& ar, CGStyle* style);
    void AfterStyleReplaced(int oldPieceCount);
    // A copy of the style for the undo list; for a backup it carries the
    // built outlines and the view options of now.
    CGStyle* CopyForBackup(CStyleCodec* codec, bool backup);
    // The name a per-step backup goes by: empty for an untitled document.
    std::string BackupName() const;
    // Where an untitled style's Save starts: the fixed save folder, else the
    // folder of the last design file opened or saved, else the data root.
    std::string WorkFolder() const;
    // The source's base name as a design file in the work folder.
    std::string SuggestedName(const std::string& sourcePath) const;
    // The open style gives way to a new one: selection, undo and redo lists
    // emptied, name set, piece list and view reset.
    void ReplaceStyle(std::unique_ptr<CGStyle> style, const std::string& name);
    int AfterUndoOrRedo(CGStyle* style, int oldPieceCount);
    // The saved form of the style an Undo or Redo is about to replace (none
    // for a tool's Cancel or where the codec gives none), made before the
    // step's style is read; the style's outlines then go.
    std::shared_ptr<const CSavedForm> FormOfReplaced();
    // The entry of the other list for the style an Undo or Redo replaces
    // (m_pStyle, which it takes): its saved form `saved` where there is one,
    // the style then handed to `replaced`, whose owner deletes it once
    // the restored style has taken its place (before that one's first frame
    // builds its outlines beside the old one's); else the style itself.
    CUndoEntryPtr EntryForReplaced(std::unique_ptr<CGStyle>& replaced, std::shared_ptr<const CSavedForm> saved);
    // Deletes it and hands its pages back to the system.
    static void DeleteReplaced(std::unique_ptr<CGStyle> replaced);
    // With per-step backups on: asks the shell for the backup once the edit
    // is finished.
    void StepBackupDue();
    // The style's saved form, sharing the newest form's unchanged parts, kept
    // as the newest; null where the codec gives none.
    std::shared_ptr<const CSavedForm> NextSavedForm(CStyleCodec* codec);

    CGStyle* m_pStyle = nullptr;
    std::atomic<int> m_nSaveBusy{0};
    int m_bWritePreview = 1;
    CUndoList m_UndoList;
    bool m_bRollingBack = false;  // a tool's Cancel takes back its own entry
    std::list<CUndoEntryPtr> m_RedoList;  // used on the user-interface thread only
    // The newest saved form made of the style (a push's or a backup's): the
    // next one shares the parts it holds alike.
    std::shared_ptr<const CSavedForm> m_lastSavedForm;
    // The form the last step backup wrote, and the style's change count then:
    // a form with every part the same is not written again.
    std::shared_ptr<const CSavedForm> m_lastBackupForm;
    std::uint64_t m_nBackedUpChange = 0;

    std::string m_strPathName;
    int m_bModified = 0;
    int m_bConverted = 0;
    std::string m_strImportedFrom;  // the source of an imported style, while converted
    bool m_bStepBackupDue = false;
    std::string m_strWorkFolder;  // of the last design file opened or saved
    int m_bLastReadConverted = 0;  // the last read converted an older format
    int m_bLastReadRepaired = 0;   // the last read mended the file (CReadResult::repaired)
    CDocumentHost* m_pHost = nullptr;

    // Declared after the undo list: it goes first, after writing what waits,
    // while the snapshots it writes still stand.
    CBackupWorker m_backups;

    std::mutex m_saveLock;
    std::condition_variable m_saveDone;
    std::thread::id m_saveThread;
};

// The program's document, set by its constructor.
extern CDesignDoc* g_DesignDoc;

// The text of a file or archive exception's cause as the save message shows
// it; empty for a cause without one. Its internal detail goes to the log.
std::string SaveErrorCauseText(const class CException& e);
// The save error (31001) and its cause below it, on a line of its own.
std::string JoinedSaveError(const class CException& e);

class CStyleCodec;
class CSavedForm;
// Writes the style through a temporary file renamed over path when complete;
// beforeWriting runs once the temporary file exists. The writer's result (1)
// when written; 0 with the user's message in *failure, any old file kept.
int WriteStyleFile(CStyleCodec* codec, CGStyle* style, const std::string& path, int userSave, std::string* failure,
                   const std::function<void()>& beforeWriting = {});
// The same for a style's saved form (CStyleCodec::SavedForm), written as it is.
int WriteSavedFormFile(const CSavedForm& savedForm, const std::string& path, std::string* failure);

