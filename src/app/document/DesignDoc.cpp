// The design document: new, open, save, merge, undo and redo, per-step backups.
#include "app/document/DesignDoc.h"

#include "model/pick/PatternSelection.h"

#include "app/document/Backups.h"
#include "app/document/DocumentHost.h"
#include "app/document/DocumentStrings.h"
#include "app/document/StyleCodec.h"
#include "geometry/PointsLines.h"
#include "legacy/style/OldStyle.h"
#include "model/kinds/GCraftPicture.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GLengthRecord.h"
#include "model/elements/GMeasure.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPPrimitive.h"
#include "model/piece/GPattern.h"
#include "model/pick/PatternSelection.h"
#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"
#include "platform/AppFolders.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/MessageReporter.h"
#include "settings/FileSettings.h"
#include "settings/SettingsStrings.h"
#include "settings/ViewSettings.h"
#include "legacy/convert/ConvertMessages.h"
#include "legacy/convert/OldStyleOpen.h"
#include "legacy/convert/StyleConverter.h"
#include "template/TplStyle.h"

#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

CDesignDoc* g_DesignDoc = nullptr;

namespace {

// A failed read with one of the document's own texts.
CReadResult DocumentReadFailure(UINT messageId, std::string detail = {}) {
    CReadResult result;
    result.messageId = messageId;
    result.detail = std::move(detail);
    return result;
}

CDocumentHost g_noHost;

// Whether two saved forms hold the very same parts: a part unchanged since
// the earlier form is shared with it, so the same storage means the same bytes.
bool SameParts(const CSavedForm* a, const CSavedForm* b) {
    if (!a || !b || a->Parts().size() != b->Parts().size()) return false;
    for (std::size_t i = 0; i < a->Parts().size(); ++i) {
        const CSavedForm::CPart &p = a->Parts()[i], &q = b->Parts()[i];
        if (p.block != q.block || p.at != q.at || p.length != q.length) return false;
    }
    return true;
}

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

std::string SaveErrorCauseText(const CException& e) {
    LogFileFailure(e);
    if (const auto* fe = dynamic_cast<const CFileException*>(&e)) {
        return FileCauseUiText(fe->m_cause);
    } else if (const auto* ae = dynamic_cast<const CArchiveException*>(&e)) {
        if (ae->m_cause == CArchiveException::outOfRange) return LoadResString(IDS_SAVE_VALUE_OUT_OF_RANGE);
        return ArchiveCauseUiText(ae->m_cause);
    }
    return {};
}

std::string JoinedSaveError(const CException& e) {
    const std::string cause = SaveErrorCauseText(e);
    return cause.empty() ? LoadResString(IDS_SAVE_WRITE_ERROR) : LoadResString(IDS_SAVE_WRITE_ERROR) + "\n" + cause;
}

namespace {

// The folder part of a path, with its slash; empty for a bare name.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The numbered backups' folder: a recovered backup opened from there does not
// make it the user's work folder.
bool IsBackupFolder(const std::string& folder) { return folder == FolderOf(GetBackupSlotBase(0)); }

// A snapshot shares its source's built outlines and holds the view options
// of its push only for its backup: back in the undo list, or swapped in by an
// Undo, it builds its own and follows the program's options.
void ForgetSnapshotOutlines(const CBackupJob& job) {
    if (!job.style) return;
    job.style->ForgetBuiltOutlines();
    job.style->ReleaseAssistLineOptions();
}

// One per-step backup of a snapshot, on the backup worker: through the
// backup step's temporary name and rename, without the preview, and
// without a message, which the editing thread shows.
std::string WriteSnapshotBackup(const CBackupJob& job) {
    std::string failure;
    ::WriteStepBackup(
        job.docPathName, job.byStyleName,
        [&](const std::string& tmpPath) {
            if (job.savedForm) return WriteSavedFormFile(*job.savedForm, tmpPath, &failure) > 0;
            if (!job.codec || !job.style) {
                failure = LoadResString(IDS_SAVE_WRITE_ERROR);
                return false;
            }
            return WriteStyleFile(job.codec, job.style, tmpPath, 0, &failure) > 0;
        },
        &failure);
    ForgetSnapshotOutlines(job);
    return failure;
}

}  // namespace

CDesignDoc::CDesignDoc() : m_pHost(&g_noHost), m_backups(WriteSnapshotBackup, ForgetSnapshotOutlines) {
    g_DesignDoc = this;
    // A snapshot leaves the undo list (Undo, Redo, trimming, dropping) only
    // once the backup worker is done with it.
    m_UndoList.SetReleaseWait([this](const CGStyle* style) { m_backups.WaitFor(style); });
}

CDesignDoc::~CDesignDoc() {
    m_UndoList.StopTrimming();
    // Closing waits for the backup in progress (and one still waiting), so
    // the last backup on disk is a whole one.
    m_backups.Stop();
    ReportBackupFailure();
    m_UndoList.SetReleaseWait(nullptr);
    m_UndoList.Clear();
    m_RedoList.clear();
    delete m_pStyle;
    if (g_DesignDoc == this) g_DesignDoc = nullptr;
}

void CDesignDoc::SetHost(CDocumentHost* host) { m_pHost = host ? host : &g_noHost; }

// ---------------------------------------------------------------- the style for the shell

bool CDesignDoc::IsReadingStyle() const { return g_StyleLoading != 0; }

int CDesignDoc::GetUnitsPerMM() const {
    return m_pStyle ? m_pStyle->GetUnitsPerMM() : CGStyle::kDefaultUnitsPerMM;
}

CViewTransform CDesignDoc::GetViewport() const { return m_pStyle ? m_pStyle->GetViewport() : CViewTransform(); }

void CDesignDoc::SetViewport(const CViewTransform& view) {
    if (m_pStyle) m_pStyle->SetViewport(view);
}

bool CDesignDoc::HasElementsOrPieces() const {
    return m_pStyle && (m_pStyle->GetCtrlPointCount() > 0 || m_pStyle->GetFirstPatternPosition() != nullptr);
}

CRect CDesignDoc::GetDrawingExtent() const {
    CRect extent;
    extent.UnionRect(DraftingBounds(m_pStyle), ShownPiecesBounds(m_pStyle));
    return extent;
}

void CDesignDoc::ShiftPiecePlacements(int dx, int dy) {
    if (m_pStyle) m_pStyle->ShiftPiecePlacements(dx, dy);
}

int CDesignDoc::GetPatternCount() const { return m_pStyle ? m_pStyle->GetPatternCount() : 0; }

int CDesignDoc::GetShownPatternCount() const {
    int shown = 0;
    if (!m_pStyle) return shown;
    for (POSITION pos = m_pStyle->GetFirstPatternPosition(); pos;) {
        const CGPattern* piece = m_pStyle->GetNextPattern(pos);
        if (!piece->IsShadow() && piece->IsShown()) ++shown;
    }
    return shown;
}

void CDesignDoc::SetPathName(const std::string& path, bool addToRecent) {
    m_strPathName = path;
    if (addToRecent && !path.empty()) m_pHost->AddToRecentFiles(path);
}

int CDesignDoc::OnNewDocument() {
    g_ShowDrafting = 1;
    return 1;
}

CGStyle* CDesignDoc::MakeEmptyStyle() const {
    auto* style = new CGStyle("", "", "", "", "", CGStyle::kCurrentVersion, CGStyle::kDefaultUnitsPerMM);
    const std::string sizeName = g_BaseSizeName.empty() ? LoadResString(IDS_BASE_SIZE_NAME) : g_BaseSizeName;
    style->InsertSize(0, sizeName, m_pHost->GetSizeColorByName(sizeName), 1, "", 1);
    style->SetBaseSize(0);
    // One pixel shows one millimetre.
    style->SetViewport(CViewTransform(static_cast<double>(style->GetUnitsPerMM()), CPoint(0, 0)));
    return style;
}

int CDesignDoc::New() {
    m_pHost->ReactivateTool();
    // The selection points into the style that is about to go.
    g_PatternSelection.Clear();
    m_pHost->ClearPieceSelection();
    CGStyle* style = MakeEmptyStyle();
    delete m_pStyle;
    m_pStyle = style;
    m_strImportedFrom.clear();
    m_pHost->ClearPieceList();
    g_ShowDrafting = 1;
    return 1;
}

CReadResult ReadStyleByFirstWord(CArchive& ar, CGStyle* style, CConvertHost* host, int* converted) {
    if (converted) *converted = 0;
    CFile* file = ar.GetFile();
    BYTE bytes[4] = {};
    try {
        if (file->Read(bytes, 4) != 4) return DocumentReadFailure(IDS_UNKNOWN_FILE);
        // Every reader starts again at the first byte.
        file->SeekToBegin();
    } catch (const CException& e) {
        return DocumentReadFailure(IDS_OPEN_FAILED, SaveErrorCauseText(e));
    }
    const DWORD word = static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 |
                       static_cast<DWORD>(bytes[2]) << 16 | static_cast<DWORD>(bytes[3]) << 24;
    switch (word) {
    case kDesignFileMagic:
    case kDesignFileMagic2: {
        CStyleCodec* codec = GetStyleCodec();
        if (!codec) return DocumentReadFailure(IDS_FORMAT_NOT_SUPPORTED);
        CReadResult result;
        try {
            CStyleLoadingGuard busy;  // whatever reader the codec runs
            result = codec->ReadStyle(style, ar);
        } catch (const CException& e) {
            const std::string cause = SaveErrorCauseText(e);
            return DocumentReadFailure(IDS_UNKNOWN_FILE, cause);
        }
        if (!result.Succeeded() && !result.HasMessage()) result.messageId = IDS_UNKNOWN_FILE;
        return result;
    }
    case kTemplateFileMagic: {
        // Read into a template of its own: a refusal leaves everything as it was.
        CTplStyle tpl;
        CReadResult result;
        if (tpl.Read(ar, &result) != 1) {
            result.code = 0;
            if (!result.HasMessage()) result.messageId = IDS_UNKNOWN_FILE;
            return result;
        }
        CStyleConverter converter(style, host);
        if (!converter.ConvertTemplateIntoNewStyle(&tpl)) return DocumentReadFailure(IDS_CONVERT_OUT_OF_RANGE);
        if (converted) *converted = 1;
        CReadResult done;
        done.code = 1;
        // What the conversion could not place, the user is told once.
        converter.LeftOutWarning(&done);
        return done;
    }
    case kOldFileMagic1:
    case kOldFileMagic2:
    case kOldFileMagic3: {
        // Read into a container of its own and converted into the new style:
        // a refusal leaves the open style as it was.
        CReadResult result = ReadOldDesignFile(ar, style, host);
        if (!result.Succeeded()) {
            if (!result.HasMessage()) result.messageId = IDS_UNKNOWN_FILE;
            return result;
        }
        if (converted) *converted = 1;
        return result;
    }
    default: return DocumentReadFailure(IDS_UNKNOWN_FILE);
    }
}

CReadResult CDesignDoc::ReadByFirstWord(CArchive& ar, CGStyle* style) {
    int converted = 0;
    CReadResult result = ReadStyleByFirstWord(ar, style, m_pHost, &converted);
    // A converted file lives only in memory: Save asks for a name.
    if (converted) m_bLastReadConverted = 1;
    if (result.Succeeded() && result.repaired) m_bLastReadRepaired = 1;
    return result;
}

int CDesignDoc::ConvertOldStyle(COldStyle* old, int mode, int dx, int dy, int listFlag) {
    if (!m_pStyle || !old) return 0;
    CStyleConverter converter(m_pStyle, m_pHost);
    return converter.ConvertOldStyle(old, mode, dx, dy, listFlag);
}

int CDesignDoc::ConvertTemplate(CTplStyle* tpl, int dx, int dy, int listFlag) {
    if (!m_pStyle || !tpl) return 0;
    CStyleConverter converter(m_pStyle, m_pHost);
    return converter.ConvertTemplate(tpl, dx, dy, listFlag);
}

int CDesignDoc::ReadPath(const std::string& path, CGStyle* style) {
    CReadResult result;
    CFile file;
    CFileException error(CFileException::none, path);
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary, &error)) {
        const std::string cause = SaveErrorCauseText(error);
        result = DocumentReadFailure(IDS_OPEN_FAILED, path + (cause.empty() ? "" : "\r\n" + cause));
    } else {
        CArchive ar(&file, CArchive::load, CArchive::kDocumentBuffer);
        result = ReadByFirstWord(ar, style);
        ar.Abort();
    }
    // The one place where the user learns why a file could not be read:
    // readers below only say why.
    if (!result.Succeeded())
        VLMessageBox(result.Message(), MB_OK | MB_ICONERROR, result.Caption());
    else if (result.HasMessage())
        VLMessageBox(result.Message(), MB_OK | MB_ICONWARNING, result.Caption());
    return result.code;
}

int CDesignDoc::Open(const std::string& path) {
    // The style is read into a new object: the open one stays until the read
    // has succeeded, so a failed open changes nothing.
    std::unique_ptr<CGStyle> style(
        new CGStyle("", "", "", "", "", CGStyle::kCurrentVersion, CGStyle::kDefaultUnitsPerMM));
    style->SetViewport(m_pStyle ? m_pStyle->GetViewport() : CViewTransform(1000.0, CPoint(0, 0)));
    m_bLastReadConverted = 0;
    m_bLastReadRepaired = 0;
    const int result = ReadPath(path, style.get());
    if (result <= 0) return result;

    const std::string name = StripExtension(path) + ".gtz";
    g_LastFilePath = name;
    if (!IsBackupFolder(FolderOf(name))) m_strWorkFolder = FolderOf(name);
    // A style mended as it was read is changed: Save writes the mended style,
    // and the damaged file warns no more once it is saved.
    m_bModified = m_bLastReadRepaired;
    // A converted file lives only in memory: a plain Save must not overwrite
    // a design file of the same name without asking.
    m_bConverted = m_bLastReadConverted;
    ReplaceStyle(std::move(style), name);
    return result;
}

void CDesignDoc::AdoptImportedStyle(std::unique_ptr<CGStyle> style, const std::string& sourcePath) {
    const std::string suggested = SuggestedName(sourcePath);
    g_LastFilePath = sourcePath;
    // The style lives only in memory, and a plain Save must not overwrite a
    // design file of the same name without asking.
    m_bModified = 1;
    m_bConverted = 1;
    ReplaceStyle(std::move(style), suggested);
    // The name is only a suggestion: what the user sees is the import.
    const std::size_t slash = sourcePath.find_last_of('/');
    m_strImportedFrom = slash == std::string::npos ? sourcePath : sourcePath.substr(slash + 1);
}

std::string CDesignDoc::WorkFolder() const {
    if (g_FixedSaveFolderOnly && !g_FixedSaveFolder.empty()) return g_FixedSaveFolder;
    if (!m_strWorkFolder.empty()) return m_strWorkFolder;
    const std::string last = g_LastFilePath;
    if (last.size() > 4 && last.compare(last.size() - 4, 4, ".gtz") == 0 && !IsBackupFolder(FolderOf(last)))
        return FolderOf(last);
    return GetDataRoot();
}

std::string CDesignDoc::SuggestedName(const std::string& sourcePath) const {
    // The base name only: the source's folder belongs to the other program.
    std::string base = StripExtension(sourcePath);
    base = base.substr(base.find_last_of('/') == std::string::npos ? 0 : base.find_last_of('/') + 1);
    if (base.empty()) return {};
    return WorkFolder() + base + ".gtz";
}

void CDesignDoc::ReplaceStyle(std::unique_ptr<CGStyle> style, const std::string& name) {
    const int oldCount = m_pStyle ? m_pStyle->GetPatternCount() : 0;
    m_pHost->ReactivateTool();
    // The selection points into the style that is about to go.
    g_PatternSelection.Clear();
    m_pHost->ClearPieceSelection();
    ClearUndoList();
    ClearRedoList();
    delete m_pStyle;
    m_pStyle = style.release();
    m_strImportedFrom.clear();
    SetPathName(name, true);
    AfterStyleReplaced(oldCount);
    m_pHost->ShowStylePicture(m_pStyle->GetPictureFile());
    m_pHost->ResetAfterOpen();
}

int CDesignDoc::OnOpenDocument(const std::string& path) {
    return Open(path) > 0 ? 1 : 0;
}

int CDesignDoc::ReadStyleFile(const std::string& path, CGStyle** out) {
    *out = nullptr;
    std::unique_ptr<CGStyle> style(
        new CGStyle("", "", "", "", "", CGStyle::kCurrentVersion, CGStyle::kDefaultUnitsPerMM));
    const int result = ReadPath(path, style.get());
    // The caller always receives a style: a failed read gives a new empty one.
    if (result <= 0) style.reset(MakeEmptyStyle());
    if (m_pStyle) {
        style->SetUnitsPerMM(m_pStyle->GetUnitsPerMM());
        style->SetViewScale(m_pStyle->GetViewScale());
    } else {
        style->SetViewScale(1000.0);
    }
    *out = style.release();
    return result;
}

void CDesignDoc::AfterStyleReplaced(int oldPieceCount) {
    m_pHost->SyncPieceList(oldPieceCount, m_pStyle);
    if (GetShownPatternCount() > 1) g_ShowOnePiece = 0;
}

int CDesignDoc::Save(const std::string& path, int userSave, int remember) {
    {
        std::unique_lock<std::mutex> lock(m_saveLock);
        // Re-entered through a message box's loop on the saving thread (the
        // autosave timer fires there): that save is still running.
        if (m_nSaveBusy > 0 && m_saveThread == std::this_thread::get_id()) return 0;
        m_saveDone.wait(lock, [this] { return m_nSaveBusy == 0; });
        ++m_nSaveBusy;
        m_saveThread = std::this_thread::get_id();
    }
    struct CBusyRelease {
        CDesignDoc* doc;
        ~CBusyRelease() {
            {
                std::lock_guard<std::mutex> lock(doc->m_saveLock);
                --doc->m_nSaveBusy;
                doc->m_saveThread = std::thread::id();
            }
            doc->m_saveDone.notify_all();
        }
    } release{this};

    if (userSave && !CheckFixedFolder(path)) return 0;
    CStyleCodec* codec = GetStyleCodec();
    if (!m_pStyle || !codec) {
        VLMessageBox(LoadResString(IDS_SAVE_WRITE_ERROR), MB_OK | MB_ICONERROR);
        return 0;
    }
    std::string failure;
    const int result = WriteStyleFile(codec, m_pStyle, path, userSave, &failure, [&] {
        if (userSave) {
            if (remember) g_LastFilePath = path;
            if (remember) m_strWorkFolder = FolderOf(path);
            CheckPieceCopyCounts();
        }
        if (m_bWritePreview) {
            CPreviewList preview;
            BuildPreview(166, 130, &preview);
            m_pStyle->SetPreview(g_ViewBackColor, preview);
        }
    });
    if (result <= 0) VLMessageBox(failure, MB_OK | MB_ICONERROR);
    // The next save reads the pieces' reduced records back from the file just
    // written, and the file opened before is let go.
    if (result > 0 && userSave) m_pStyle->HoldSavedRecords(path);
    return result;
}

namespace {
// Writes through a temporary file renamed over path when complete: write gives
// the writer's result (1 when written); 0 with the user's message in *failure,
// any old file kept.
int WriteFileAtomically(const std::string& path, std::string* failure, const std::function<void()>& beforeWriting,
                        const std::function<int(CArchive&)>& write) {
    std::unique_ptr<CAtomicSaveFile> file;
    try {
        file = std::make_unique<CAtomicSaveFile>(path);
    } catch (const CFileException&) {
        *failure = LoadResString(IDS_SAVE_CREATE_ERROR);
        return 0;
    }
    try {
        int result;
        {
            CArchive ar(file.get(), CArchive::store, CArchive::kDocumentBuffer);
            if (beforeWriting) beforeWriting();
            result = write(ar);
            if (result <= 0) {
                ar.Abort();
                *failure = LoadResString(IDS_SAVE_WRITE_ERROR);
                return 0;  // the temporary file goes; the old file stays
            }
            ar.Close();
        }
        file->Commit();
        return result;
    } catch (const CException& e) {
        if (!dynamic_cast<const CFileException*>(&e) && !dynamic_cast<const CArchiveException*>(&e)) throw;
        *failure = JoinedSaveError(e);
        return 0;
    }
}
}  // namespace

int WriteStyleFile(CStyleCodec* codec, CGStyle* style, const std::string& path, int userSave, std::string* failure,
                   const std::function<void()>& beforeWriting) {
    // A file the reader would refuse is never written: the old file stays, and
    // the user learns why instead of finding a file that never opens again.
    if (StyleReadLimitPassed(*style) != 0) {
        *failure = FormatResString(IDS_SAVE_TOO_MANY_CELLS,
                                   {std::to_string(style->GetSizeCount()), std::to_string(kMaxReadCells)});
        return 0;
    }
    return WriteFileAtomically(path, failure, beforeWriting,
                               [&](CArchive& ar) { return codec->WriteStyle(style, ar, userSave); });
}

int WriteSavedFormFile(const CSavedForm& savedForm, const std::string& path, std::string* failure) {
    return WriteFileAtomically(path, failure, {}, [&](CArchive& ar) {
        for (const CSavedForm::CPart& part : savedForm.Parts()) ar.Write(part.Data(), static_cast<UINT>(part.length));
        return 1;
    });
}

int CDesignDoc::SaveDocument(int saveAs) {
    std::string target = m_strPathName;
    if (saveAs || target.empty() || target.find('*') != std::string::npos || m_bConverted) {
        std::string name = m_pHost->AskSaveFileName(target);
        if (name.empty()) return 0;
        if (FileExists(name) &&
            VLMessageBox(FormatResString(IDS_ASK_REPLACE_FILE, {name}), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
            return 0;
        target = name;
    }
    if (Save(target, 1) <= 0) return 0;
    SetPathName(target, true);
    m_bModified = 0;
    m_bConverted = 0;
    return 1;
}

int CDesignDoc::ConfirmSaveModified() {
    if (!m_bModified) return 1;
    const int answer = VLMessageBox(FormatResString(IDS_ASK_SAVE_CHANGES, {m_strPathName}), MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    if (answer == IDCANCEL) return 0;
    // No: the changes are dropped only when another file has replaced the
    // style; one that cannot be opened leaves them marked, asked about again.
    if (answer == IDNO) return 1;
    const bool named = !m_strPathName.empty() && m_strPathName.find('*') == std::string::npos;
    if (named && !CheckFixedFolder(m_strPathName)) return 0;
    // The shell's Save command (Save As for a document without a name); a
    // save that did not happen keeps the changes and stops the caller.
    const int byShell = m_pHost->RunSaveCommand(!named);
    if (byShell >= 0) return byShell;
    return SaveDocument(named ? 0 : 1) ? 1 : 0;
}

void CDesignDoc::CheckPieceCopyCounts() {
    if (!m_pStyle) return;
    if (const CGPattern* piece = m_pStyle->FindUnequalPieceCounts())
        VLMessageBox(piece->m_strName + " : " + LoadResString(IDS_PIECE_COUNTS_DIFFER), MB_OK | MB_ICONWARNING);
}

void CDesignDoc::BuildPreview(int w, int h, CPreviewList* out) {
    out->RemoveAll();
    if (!m_pStyle) return;
    const int base = m_pStyle->GetBaseSizeIndex();
    CRect frame;
    frame.UnionRect(m_pStyle->GetDesignBounds(base), m_pHost->GetShownPiecesBounds());
    if (frame.IsRectEmpty() || frame.Width() < 10 || frame.Height() < 10) return;
    const double s = std::max(frame.Width() / (w - 2.0), frame.Height() / (h - 2.0));
    const CPoint corner(RoundClamp((frame.left + frame.right) / 2.0 - (w - 1) / 2.0 * s),
                        RoundClamp((frame.top + frame.bottom) / 2.0 - (h - 1) / 2.0 * s));
    // One stroke: model points into preview pixels, repeats dropped; a stroke
    // that shrinks to one pixel shows nothing and is left out.
    auto addRecord = [&](COLORREF colour, int kind, int lineType, const std::vector<CDPoint>& points) {
        CPreviewLine record;
        record.m_crColor = colour;
        record.m_nKind = kind;
        record.m_nLineType = lineType;
        for (const CDPoint& p : points) {
            const CPoint q(RoundClamp((p.x - corner.x) / s), RoundClamp((p.y - corner.y) / s));
            if (record.m_points.IsEmpty() || record.m_points.GetTail() != q) record.m_points.AddTail(q);
        }
        if (record.m_points.GetCount() >= 2) out->AddTail(record);
    };
    for (POSITION pos = m_pStyle->GetFirstCtrlPointPosition(); pos;) {
        CGDPPrimitive* element = m_pStyle->GetNextCtrlPoint(pos);
        if (element->GetKind() != DP_LINE || !element->IsVisible()) continue;
        auto* line = static_cast<CGDPLine*>(element);
        CPointList polyline;
        line->BuildSizePolyline(base, &polyline);
        std::vector<CDPoint> points;
        for (const CPoint& p : polyline) points.emplace_back(p.x, p.y);
        addRecord(line->GetColor(), 0, line->GetLineType(), points);
    }
    // Pieces only while the work area shows them: only then do they frame
    // the picture, and strokes outside the frame would draw past its edges.
    if (!g_ShowPieces || base < 0 || base >= m_pStyle->GetSizeCount()) return;
    const COLORREF baseColour = m_pStyle->GetSize(base)->GetColor();
    const CPoint view = m_pStyle->GetViewOrigin();
    for (POSITION pos = m_pStyle->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = m_pStyle->GetNextPattern(pos);
        if (piece->IsShadow() || !piece->IsShown()) continue;
        CGPPrimitive* border = nullptr;
        if (!piece->FindInSize(base, PK_BORDER, &border)) continue;
        CPointList cutLine;
        static_cast<CGPCurve*>(border)->GetSeamPolyline(base, &cutLine);
        // The cut line where the work area shows it: placed (turned about the
        // piece's centre, less the offset) from the view origin, unrounded.
        const CPlacement placement = piece->GetPlacement();
        std::vector<CDPoint> points;
        for (const CPoint& p : cutLine) {
            const CDPoint placed = placement.ApplyD(p);
            points.emplace_back(placed.x + view.x, placed.y + view.y);
        }
        addRecord(baseColour, 1, 0, points);
    }
}

namespace {

void OffsetPoints(CGDPPrimitive* element, int dx, int dy) {
    if (element->GetKind() != DP_POINT) return;
    auto* point = static_cast<CGDPPoint*>(element);
    for (int size = 0; size < point->GetPosCount(); ++size) {
        const CPoint p = point->GetPos(size);
        point->SetPos(size, p.x + dx, p.y + dy);
    }
}

}  // namespace

void CDesignDoc::MergeStyle(CGStyle* other, int dx, int dy) {
    if (!m_pStyle || !other || other == m_pStyle) return;
    const int oldCount = m_pStyle->GetPatternCount();
    const CSize d = m_pStyle->GetViewOrigin() - other->GetViewOrigin();

    // Move the other style's drawing to the place chosen, in every size.
    for (POSITION pos = other->GetFirstCtrlPointPosition(); pos;) {
        CGDPPrimitive* element = other->GetNextCtrlPoint(pos);
        OffsetPoints(element, dx, dy);
        element->MarkChanged(-1);
    }
    for (POSITION pos = other->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = other->GetNextPattern(pos);
        for (POSITION ep = piece->GetFirstCtrlPointPosition(); ep;) {
            CGDPPrimitive* element = piece->GetNextCtrlPoint(ep);
            OffsetPoints(element, dx, dy);
            element->MarkChanged(-1);
        }
        for (int i = 0; i < piece->GetPrimitiveCount(); ++i) {
            CGPPrimitive* primitive = piece->GetPrimitiveAt(i);
            // Craft pictures hold their own points, which move with the drawing.
            if (auto* picture = dynamic_cast<CGCraftPicture*>(primitive))
                picture->Transform(CPoint(0, 0), 0.0, 1.0, 1.0, 1.0, CPoint(dx, dy));
            primitive->SetModified(-1);
        }
        int shown = 0;
        CPoint offset, centre;
        double angle = 0.0;
        piece->GetPlacement(&shown, &offset, &centre, &angle);
        piece->SetPlacement(shown, offset + d, CPoint(centre.x + dx, centre.y + dy), angle);
    }

    CMaterialList ours, theirs;
    m_pStyle->GetMaterials(&ours);
    other->GetMaterials(&theirs);
    for (const CMaterialColor& material : theirs) {
        bool known = false;
        for (const CMaterialColor& mine : ours) known = known || mine.m_strName == material.m_strName;
        if (!known) {
            m_pStyle->AddMaterial(material.m_strName, material.m_crColor);
            ours.AddTail(material);
        }
    }

    while (POSITION pos = other->GetFirstCtrlPointPosition()) {
        POSITION at = pos;
        CGDPPrimitive* element = other->GetNextCtrlPoint(pos);
        other->RemoveCtrlPointAt(at);
        element->SetOwner(m_pStyle);
        m_pStyle->AddCtrlPoint(element);
    }
    while (POSITION pos = other->GetFirstPatternPosition()) {
        POSITION at = pos;
        CGPattern* piece = other->GetNextPattern(pos);
        other->RemovePatternAt(at);
        piece->SetStyle(m_pStyle);
        m_pStyle->AddPattern(piece);
    }
    // Records and rows whose names are taken stay with the other style.
    for (POSITION pos = other->GetFirstLengthRecordPosition(); pos;) {
        POSITION at = pos;
        CGLengthRecord* record = other->GetNextLengthRecord(pos);
        int index = 0;
        if (m_pStyle->FindLengthRecord(record->GetName(), &index)) continue;
        other->RemoveLengthRecordAt(at);
        record->SetStyle(m_pStyle);
        m_pStyle->AddLengthRecord(record);
    }
    for (POSITION pos = other->GetFirstMeasurePosition(); pos;) {
        POSITION at = pos;
        CGMeasure* row = other->GetNextMeasure(pos);
        int index = 0;
        if (m_pStyle->FindMeasure(row->GetName(), &index)) continue;
        other->RemoveMeasureAt(at);
        row->SetStyle(m_pStyle);
        m_pStyle->AddMeasureRow(row);
    }
    m_pHost->SyncPieceList(oldCount, m_pStyle);
    m_pHost->RedrawBars();
}

CGStyle* CDesignDoc::CopyForBackup(CStyleCodec* codec, bool backup) {
    // The snapshot carries the built outlines, so that its writer builds
    // nothing and never changes it.
    if (backup) m_pStyle->EnsureOutlinesBuilt();
    CGStyle* copy = codec ? codec->CopyStyle(m_pStyle) : nullptr;
    if (copy && backup) {
        copy->CopyBuiltOutlinesFrom(*m_pStyle);
        copy->HoldAssistLineOptions(g_ShowTempAssistLines, g_ShowAssistLines);
    }
    return copy;
}

std::string CDesignDoc::BackupName() const {
    // An untitled document has no folder of its own: its backups go to the
    // numbered slots, never beside whatever lies in the folder it names.
    // So has a converted one (an import, a recovered backup): its name is only
    // the suggestion Save starts from.
    const std::size_t slash = m_strPathName.find_last_of('/');
    const std::string file = slash == std::string::npos ? m_strPathName : m_strPathName.substr(slash + 1);
    return m_bConverted || file == LoadResString(IDS_UNNAMED_FILE) ? std::string() : m_strPathName;
}

void CDesignDoc::PushUndo() {
    if (m_pStyle) m_pStyle->NoteChange();
    SetModifiedFlag(1);
    ReportBackupFailure();
    m_UndoList.WaitWhileFull();
    if (!m_pStyle) return;
    CStyleCodec* codec = GetStyleCodec();
    // The style's saved form where the codec gives one, else a whole copy.
    // The snapshot is the style before the change, which the last backup
    // already holds: the backup waits for the change (StepBackupDue).
    std::shared_ptr<const CSavedForm> saved = NextSavedForm(codec);
    if (saved) {
        m_UndoList.AddTail(std::make_unique<CUndoEntry>(std::move(saved)));
    } else {
        CGStyle* copy = CopyForBackup(codec, false);
        if (!copy) return;
        m_UndoList.AddTail(std::make_unique<CUndoEntry>(copy));
    }
    ClearRedoList();
    StepBackupDue();
}

std::shared_ptr<const CSavedForm> CDesignDoc::NextSavedForm(CStyleCodec* codec) {
    std::shared_ptr<const CSavedForm> saved = codec ? codec->SavedForm(m_pStyle, m_lastSavedForm.get()) : nullptr;
    if (saved) m_lastSavedForm = saved;
    return saved;
}

void CDesignDoc::StepBackupDue() {
    if (!g_AutoBackup.m_nUse || !g_AutoBackup.m_nEveryStep) return;
    m_bStepBackupDue = true;
    m_pHost->StepBackupDue();
}

void CDesignDoc::BackupAfterChange() {
    if (!m_bStepBackupDue) return;
    m_bStepBackupDue = false;
    if (!m_pStyle || !g_AutoBackup.m_nUse || !g_AutoBackup.m_nEveryStep) return;
    CStyleCodec* codec = GetStyleCodec();
    // Replaces an older backup if that one still waits.
    if (std::shared_ptr<const CSavedForm> saved = NextSavedForm(codec)) {
        m_nBackedUpChange = m_pStyle->GetChangeCount();
        if (SameParts(saved.get(), m_lastBackupForm.get())) return;
        m_lastBackupForm = saved;
        m_backups.Submit(CBackupJob{nullptr, BackupName(), g_BackupByStyleName != 0, codec, {}, std::move(saved)});
        return;
    }
    m_nBackedUpChange = m_pStyle->GetChangeCount();
    std::shared_ptr<CGStyle> copy(CopyForBackup(codec, true));
    if (!copy) return;
    CGStyle* raw = copy.get();
    m_backups.Submit(CBackupJob{raw, BackupName(), g_BackupByStyleName != 0, codec, std::move(copy), {}});
}

void CDesignDoc::BackupIfChangedSinceLast() {
    if (m_pStyle && !m_bStepBackupDue && m_pStyle->GetChangeCount() != m_nBackedUpChange) StepBackupDue();
}

void CDesignDoc::MarkRecovered() {
    // The opened name is the backup's with ".gtz": Save must not write there
    // unasked, and asks where. A ".bak" beside its design file starts from
    // that file's own name. A numbered slot's number names nothing of the
    // user's: the style comes back under its style name in the work folder,
    // or untitled as a new style is.
    if (IsBackupFolder(FolderOf(m_strPathName))) {
        std::string name = m_pStyle ? m_pStyle->GetStyleName() : std::string();
        std::replace(name.begin(), name.end(), '/', '_');
        m_strPathName = WorkFolder() + (name.empty() ? LoadResString(IDS_UNNAMED_FILE) : name + ".gtz");
    }
    m_bModified = 1;
    m_bConverted = 1;
}

void CDesignDoc::DropNewestUndo() {
    if (m_pStyle) m_pStyle->NoteChange();
    m_UndoList.RemoveTail();
}

int CDesignDoc::SaveUndo() {
    if (!m_pStyle) return 0;
    PushUndo();
    return 1;
}

int CDesignDoc::RollBack() {
    // The tool that asks is the one cancelling: reactivating it would reset
    // it from inside its own Cancel.
    m_bRollingBack = true;
    const int result = Undo();
    m_bRollingBack = false;
    if (result) DropNewestRedo();
    return result;
}

void CDesignDoc::DropNewestRedo() {
    if (m_pStyle) m_pStyle->NoteChange();
    if (!m_RedoList.empty()) m_RedoList.pop_back();
}

int CDesignDoc::CanUndo() const { return m_UndoList.IsEmpty() ? 0 : 1; }

int CDesignDoc::CanRedo() const { return m_RedoList.empty() ? 0 : 1; }

void CDesignDoc::ClearUndoList() {
    m_UndoList.Clear();
    m_lastSavedForm.reset();
}

void CDesignDoc::ClearRedoList() { m_RedoList.clear(); }

int CDesignDoc::Undo() {
    ReportBackupFailure();
    CUndoEntryPtr entry = m_UndoList.RemoveTail();
    if (!entry) return 0;
    std::shared_ptr<const CSavedForm> saved = FormOfReplaced();
    std::unique_ptr<CGStyle> restored(entry->TakeStyle());
    if (!restored) {
        // A saved form that does not read back: the step stays where it was.
        m_UndoList.AddTail(std::move(entry));
        return 0;
    }
    const int oldCount = m_pStyle ? m_pStyle->GetPatternCount() : 0;
    std::unique_ptr<CGStyle> replaced;
    if (m_pStyle) m_RedoList.push_back(EntryForReplaced(replaced, std::move(saved)));
    // The style brought back is what its form holds: the next push shares it.
    if (entry->GetSavedForm()) m_lastSavedForm = entry->GetSavedForm();
    const int result = AfterUndoOrRedo(restored.release(), oldCount);
    DeleteReplaced(std::move(replaced));
    return result;
}

int CDesignDoc::Redo() {
    ReportBackupFailure();
    if (m_RedoList.empty()) return 0;
    std::shared_ptr<const CSavedForm> saved = FormOfReplaced();
    // A saved form that does not read back leaves the step where it was.
    std::unique_ptr<CGStyle> restored(m_RedoList.back()->TakeStyle());
    if (!restored) return 0;
    CUndoEntryPtr entry = std::move(m_RedoList.back());
    m_RedoList.pop_back();
    const int oldCount = m_pStyle ? m_pStyle->GetPatternCount() : 0;
    // Deleted outside the list's lock when it goes out of scope.
    CUndoEntryPtr oldest = m_UndoList.RemoveHeadIfExactly(CUndoList::kTrimAt);
    std::unique_ptr<CGStyle> replaced;
    if (m_pStyle) m_UndoList.AddTail(EntryForReplaced(replaced, std::move(saved)));
    if (entry->GetSavedForm()) m_lastSavedForm = entry->GetSavedForm();
    const int result = AfterUndoOrRedo(restored.release(), oldCount);
    DeleteReplaced(std::move(replaced));
    return result;
}

void CDesignDoc::DeleteReplaced(std::unique_ptr<CGStyle> replaced) {
    if (!replaced) return;
    replaced.reset();
    // The replaced style's outlines and screen forms were made on several
    // threads, in the allocator's arenas of those threads; the restored
    // style's first frame makes its own in whichever arena each thread takes
    // then, where the freed pages of another serve nothing: they go back
    // (a large style's frame otherwise held both, about 90 MB more).
    malloc_trim(0);
}

std::shared_ptr<const CSavedForm> CDesignDoc::FormOfReplaced() {
    // A tool's Cancel drops the entry at once: the style goes as it is.
    if (!m_pStyle || m_bRollingBack) return nullptr;
    std::shared_ptr<const CSavedForm> saved = NextSavedForm(GetStyleCodec());
    // Its form made, the style that an Undo or Redo replaces needs its
    // outlines no more, unless the step's style does not read back (it then
    // builds them again when it is next drawn): they go before the step's
    // style is read, which a large style's Undo otherwise held beside them
    // (about 35 MB for 120 pieces of 300 points in 10 sizes).
    if (saved) m_pStyle->ForgetBuiltOutlines();
    return saved;
}

CUndoEntryPtr CDesignDoc::EntryForReplaced(std::unique_ptr<CGStyle>& replaced,
                                           std::shared_ptr<const CSavedForm> saved) {
    CGStyle* style = std::exchange(m_pStyle, nullptr);
    if (!saved) return std::make_unique<CUndoEntry>(style);
    replaced.reset(style);
    return std::make_unique<CUndoEntry>(std::move(saved));
}

int CDesignDoc::AfterUndoOrRedo(CGStyle* style, int oldPieceCount) {
    m_pStyle = style;
    if (m_pStyle) m_pStyle->NoteChange();
    AfterStyleReplaced(oldPieceCount);
    // The selection points into the style that is about to go.
    g_PatternSelection.Clear();
    m_pHost->ClearPieceSelection();
    if (!m_bRollingBack) m_pHost->ReactivateTool();
    m_pHost->RefreshAfterUndo();
    // The state an Undo, a Redo or a Cancel leaves is backed up once it is done.
    StepBackupDue();
    return 1;
}

void CDesignDoc::ReportBackupFailure() {
    const std::string failure = m_backups.TakeFailure();
    if (!failure.empty()) VLMessageBox(failure, MB_OK | MB_ICONERROR);
}

int CDesignDoc::CheckFixedFolder(const std::string& path) {
    return ::CheckFixedFolder(path, g_FixedSaveFolderOnly != 0, g_FixedSaveFolder) ? 1 : 0;
}

bool CDesignDoc::WritePieceClipFile(const std::vector<CGPattern*>& pieces, const std::string& path,
                                    std::string* failure) {
    CStyleCodec* codec = GetStyleCodec();
    if (!m_pStyle || !codec) {
        *failure = path + "\r\n" + LoadResString(IDS_SAVE_WRITE_ERROR);
        return false;
    }
    CGStyle clip;
    CList<CGPattern*> list;
    for (CGPattern* piece : pieces) list.AddTail(piece);
    clip.CopySelectedPatterns(m_pStyle, list);
    std::string why;
    if (WriteStyleFile(codec, &clip, path, 1, &why) > 0) return true;
    *failure = path + "\r\n" + why;
    return false;
}

std::unique_ptr<CGStyle> CDesignDoc::ReadPieceClipFile(const std::string& path) {
    auto style = std::make_unique<CGStyle>("", "", "", "", "", CGStyle::kCurrentVersion, CGStyle::kDefaultUnitsPerMM);
    if (ReadPath(path, style.get()) <= 0) return nullptr;
    return style;
}
