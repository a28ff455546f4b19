// CGStyle: one garment style, everything one design file holds: sizes and size
// groups, measurement rows, length records, the design elements of the drafting
// area and the pieces, with the texts, materials, default font and saved views.
// CMaterialColor and CPreviewLine are the style's small value records.
#pragma once

#include "geometry/ViewTransform.h"
#include "model/elements/GDPPrimitive.h"
#include "model/elements/GElementList.h"
#include "model/elements/GSize.h"
#include "platform/Lists.h"
#include "platform/Types.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CArchive;
struct CReadResult;
class CGMeasure;
class CGLengthRecord;
class CGPattern;
class CGPPrimitive;

struct CMaterialColor {
    std::string m_strName;
    COLORREF m_crColor = 0;
    bool operator==(const CMaterialColor&) const = default;
};

// One stroke of the small vector preview a design file carries.
struct CPreviewLine {
    COLORREF m_crColor = 0;
    int m_nKind = 0;      // 0 a design line, 1 a piece outline
    int m_nLineType = 0;  // pen style of a design line; 0 for a piece
    CPointList m_points;  // preview pixels
    bool operator==(const CPreviewLine&) const = default;
};

using CMaterialList = CList<CMaterialColor>;
using CPreviewList = CList<CPreviewLine>;

// Invariant: every design point, measurement row and piece holds one entry per
// size in each per-size array; InsertSize and RemoveSize keep them in step.
// Ownership: the style deletes its sizes, rows, records, elements and pieces;
// an element sits in exactly one owner's list.
class CGStyle : public CObject {
public:
    static constexpr int kCurrentVersion = 112;
    static constexpr int kDefaultUnitsPerMM = 100;
    static constexpr int kMemoryCount = 5;

    CGStyle();
    CGStyle(std::string orderNo, std::string styleName, std::string customer,
            std::string description, std::string pictureFile, int version, int unitsPerMM);
    ~CGStyle() override;
    CGStyle(const CGStyle&) = delete;
    CGStyle& operator=(const CGStyle&) = delete;
    static CObject* CreateObject() { return new CGStyle(); }
    int IsDestroying() const { return m_bDestroying; }

    // The change counter: raised by every change of an element, a piece or
    // the undo list (and by every tool step that asks for the picture to be
    // drawn again), so that what is derived from the style (the pick index,
    // the view's kept frame) knows in O(1) that nothing changed. Each style
    // starts its count in a range of its own: a style made where a deleted
    // one stood never repeats its numbers.
    std::uint64_t GetChangeCount() const { return m_nChangeCount.load(std::memory_order_relaxed); }
    void NoteChange() { m_nChangeCount.fetch_add(1, std::memory_order_relaxed); }

    // Texts, version and units.
    void SetOrderNo(const std::string& s) { m_strOrderNo = s; }
    std::string GetOrderNo() const { return m_strOrderNo; }
    void SetStyleName(const std::string& s) { m_strStyleName = s; }
    std::string GetStyleName() const { return m_strStyleName; }
    void SetCustomer(const std::string& s) { m_strCustomer = s; }
    std::string GetCustomer() const { return m_strCustomer; }
    void SetDescription(const std::string& s) { m_strDescription = s; }
    std::string GetDescription() const { return m_strDescription; }
    void SetPictureFile(const std::string& s) { m_strPictureFile = s; }
    std::string GetPictureFile() const { return m_strPictureFile; }
    int GetVersion() const { return m_nVersion; }
    void SetVersion(int version) { m_nVersion = version; }
    int GetUnitsPerMM() const { return m_nUnitsPerMM; }
    void SetUnitsPerMM(int unitsPerMM);
    void SetUnitsPerMMValue(int unitsPerMM) { m_nUnitsPerMM = unitsPerMM; }

    // Materials and font.
    void AddMaterial(const std::string& name, COLORREF colour);
    void SetMaterials(const CMaterialList& list) { m_materials = list; }
    void GetMaterials(CMaterialList* list) const;
    COLORREF GetMaterialColor(const std::string& name) const;
    // Height and width arrive in 1/10000 mm and are kept in model units; then
    // every length record is recomputed.
    void SetFont(const LOGFONT& font);
    void SetFontValue(const LOGFONT& font) { m_font = font; }
    void GetFont(LOGFONT* font) const { *font = m_font; }

    // View of the work area, kept so that undo copies and files restore it.
    void SetViewport(const CViewTransform& view);
    void SetViewOrigin(CPoint origin);
    void SetViewScale(double scale);
    // Every piece's work-area offset moves with the view origin by (dx, dy)
    // (shadows follow their pieces), as the view does on a pan or zoom.
    void ShiftPiecePlacements(int dx, int dy);
    // The view as the last repaint used it, leaving the elements' screen caches
    // alone: they compare the scale and origin they were made for themselves.
    void SetViewScaleValue(double scale) { m_dViewScale = scale; }
    void SetViewOriginValue(CPoint origin) { m_ptViewOrigin = origin; }
    CViewTransform GetViewport() const { return CViewTransform(m_dViewScale, m_ptViewOrigin); }
    CPoint GetViewOrigin() const { return m_ptViewOrigin; }
    double GetViewScale() const { return m_dViewScale; }
    void UpdateViewCache(int size);
    CPoint ScreenToModel(CPoint screen) const;
    CPoint ScreenToModelD(CDPoint screen) const;
    CPoint ModelToScreen(CPoint model) const;
    void ModelToScreenD(CPoint model, CDPoint* screen) const;
    void SetPickPoint(int x, int y) { m_ptPick = CPoint(x, y); }
    CPoint GetPickPoint() const { return m_ptPick; }
    void SetMemory(int i, const CViewTransform& view, CPoint pick);
    int GetMemory(int i, CViewTransform* view, CPoint* pick) const;
    void SetPreview(COLORREF background, const CPreviewList& list);
    void GetPreview(COLORREF* background, CPreviewList* list) const;

    // Sizes and groups. A group is a maximal run of consecutive sizes with equal
    // group names (exact comparison), numbered from 0.
    int GetSizeCount() const { return static_cast<int>(m_sizes.size()); }
    CGSize* GetSize(int i) const { return m_sizes[static_cast<std::size_t>(i)].get(); }
    int GetGroupCount() const;
    int GetSizeCountInGroup(int group) const;
    int GetGroupFirstSize(int group) const;
    int GetGroupBaseOffset(int group) const;
    int GetBaseSizeIndex() const { return m_nBaseSize; }
    int GetBaseSizeGroup() const;
    void SetBaseSize(int index);
    void InsertSize(int index, const std::string& name, COLORREF colour, int shown,
                    const std::string& groupName, int groupBase);
    void RemoveSize(int index);

    // Measurement rows.
    CGMeasure* AddMeasure(const std::string& name);
    CGMeasure* AddMeasureHead(const std::string& name);
    void AddMeasureRow(CGMeasure* row);
    CGMeasure* InsertMeasureBefore(const std::string& existing, const std::string& name);
    CGMeasure* InsertMeasureAfter(const std::string& existing, const std::string& name);
    CGMeasure* InsertMeasureAt(int index, const std::string& name);
    void DeleteMeasure(const std::string& name);
    void RemoveMeasureAt(POSITION pos) {
        NoteChange();
        m_measures.RemoveAt(pos);
    }
    void MoveMeasure(int to, int from);
    CGMeasure* GetMeasureAt(int i) const;
    int GetMeasureCount() const { return m_measures.GetCount(); }
    POSITION GetMeasurePosition(int i) const { return m_measures.FindIndex(i); }
    POSITION GetFirstMeasurePosition() const { return m_measures.GetHeadPosition(); }
    CGMeasure* GetNextMeasure(POSITION& pos) const { return m_measures.GetNext(pos); }
    CGMeasure* GetPrevMeasure(POSITION& pos) const { return m_measures.GetPrev(pos); }
    int GetMeasureIndex(const CGMeasure* row) const;
    int GetMeasureIndexByName(const std::string& name) const;
    CGMeasure* FindMeasure(const std::string& name, int* index) const;
    int SetMeasureValue(const std::string& name, int size, int value);
    int GetMeasureValue(const std::string& name, int size, int* value) const;

    // Length records.
    void AddLengthRecord(CGLengthRecord* record) {
        NoteChange();
        m_lengthRecords.AddTail(record);
    }
    void DeleteLengthRecord(CGLengthRecord* record);
    void RemoveLengthRecordAt(POSITION pos);
    void UpdateLengthRecords();
    int IsElementMeasured(const CGDPPrimitive* element) const;
    CGLengthRecord* FindLengthRecord(const std::string& name, int* index) const;
    int GetLengthRecordIndex(const CGLengthRecord* record) const;
    CGLengthRecord* GetLengthRecordAt(int i) const;
    int GetLengthRecordCount() const { return m_lengthRecords.GetCount(); }
    POSITION GetFirstLengthRecordPosition() const { return m_lengthRecords.GetHeadPosition(); }
    CGLengthRecord* GetNextLengthRecord(POSITION& pos) const { return m_lengthRecords.GetNext(pos); }
    CGLengthRecord* GetPrevLengthRecord(POSITION& pos) const { return m_lengthRecords.GetPrev(pos); }
    CRect GetLengthRecordsBounds() const;
    void SetLengthRecordsShown(int shown);

    // Design elements of the drafting area. An element owned elsewhere is
    // reported and handed to its owner (HandToOwner).
    void AddCtrlPoint(CGDPPrimitive* element);
    void AddCtrlPointHead(CGDPPrimitive* element);
    POSITION FindCtrlPoint(const CGDPPrimitive* element) const;
    int GetCtrlPointCount() const { return m_elements.GetCount(); }
    POSITION GetFirstCtrlPointPosition() const { return m_elements.GetHeadPosition(); }
    POSITION GetLastCtrlPointPosition() const { return m_elements.GetTailPosition(); }
    CGDPPrimitive* GetNextCtrlPoint(POSITION& pos) const { return m_elements.GetNext(pos); }
    CGDPPrimitive* GetPrevCtrlPoint(POSITION& pos) const { return m_elements.GetPrev(pos); }
    void GetCtrlPoints(CGDPPrimitiveList* list) const;
    void RemoveCtrlPointAt(POSITION pos) {
        NoteChange();
        m_elements.RemoveAt(pos);
    }
    void NumberCtrlPoints();
    void ClearCtrlPointNumbers() { m_elements.ClearNumbers(); }
    int GetCtrlPointIndex(const CGDPPrimitive* element) const;
    CGDPPrimitive* GetCtrlPointAt(int i) const;
    // The reader and the copy fill the load index table after building the
    // element list; GetCtrlPointAt answers from it while it is active.
    void SetLoadIndexTable(const std::vector<CGDPPrimitive*>& table);
    void ClearLoadIndexTable();
    int IsElementUsed(const CGDPPrimitive* element) const;
    int IsElementUsedByOther(const CGDPPrimitive* except, const CGDPPrimitive* element) const;
    void DeleteCtrlPoint(CGDPPrimitive* element);
    void DeleteCtrlPointIfUnused(const CGDPPrimitive* except, CGDPPrimitive* element);
    void DeleteCtrlPoints(CGDPPrimitiveList* list);
    void UpdateCtrlPoint(CGDPPrimitive* element);
    void UpdateCtrlPoints(const CGDPPrimitiveList& list);
    void CollectDependants(CGDPPrimitive* element, CGDPPrimitiveList* lines,
                           CGLengthRecordList* records) const;
    void RebuildLinks();
    void ReplaceCtrlPoint(CGDPPrimitive* a, CGDPPrimitive* b);
    CRect GetDesignBounds(int size) const;

    // Pieces. A piece index counts non-shadow pieces only; a list index counts all.
    void AddPattern(CGPattern* piece) {
        NoteChange();
        m_patterns.AddTail(piece);
    }
    void AddPatternHead(CGPattern* piece) {
        NoteChange();
        m_patterns.AddHead(piece);
    }
    void InsertPatternBefore(int listIndex, CGPattern* piece);
    void InsertPatternAfter(int listIndex, CGPattern* piece);
    void SetPatternAt(POSITION pos, CGPattern* piece) {
        NoteChange();
        m_patterns.SetAt(pos, piece);
    }
    void RemovePatternAt(POSITION pos) {
        NoteChange();
        m_patterns.RemoveAt(pos);
    }
    int DeletePattern(CGPattern* piece);
    void DeletePatternAt(int listIndex);
    void DeleteAllPatterns();
    int GetPatternListCount() const { return m_patterns.GetCount(); }
    int GetPatternCount() const;
    // The first non-shadow piece whose total cut count differs in some size
    // from the base size's; null when every piece cuts alike in all sizes.
    const CGPattern* FindUnequalPieceCounts() const;
    CGPattern* GetPatternAt(int listIndex) const;
    CGPattern* GetPatternByIndex(int pieceIndex) const;
    int GetPatternListIndex(const CGPattern* piece) const;
    int GetPatternIndex(const CGPattern* piece) const;
    POSITION FindPattern(const CGPattern* piece) const;
    POSITION GetFirstPatternPosition() const { return m_patterns.GetHeadPosition(); }
    POSITION GetLastPatternPosition() const { return m_patterns.GetTailPosition(); }
    CGPattern* GetNextPattern(POSITION& pos) const { return m_patterns.GetNext(pos); }
    CGPattern* GetPrevPattern(POSITION& pos) const { return m_patterns.GetPrev(pos); }
    CGPattern* GetFirstPattern() const;
    CGPattern* GetLastPattern() const;
    void MovePatternInList(int a, int b);
    void MovePattern(int a, int b);
    int GetShownPatternCount() const;
    POSITION GetFirstShownPatternPosition() const;
    CGPattern* GetNextShownPattern(POSITION& pos) const;
    // The first non-shadow piece in style order; null when there is none.
    CGPattern* GetFirstFrontPiece() const;
    // The non-shadow piece after (before) the given one in style order, the
    // first after the last (the last before the first); null without any.
    CGPattern* NextPieceCyclic(const CGPattern* piece) const;
    CGPattern* PrevPieceCyclic(const CGPattern* piece) const;

    // The design file (StyleFile.cpp). WriteCode writes the whole file and
    // returns 1; with `trailing` clear (backups) the reduced piece block is
    // empty. ReadCode reads into a freshly constructed style: 1, or 0 with a
    // reader result code (StyleFile.h) and, where the reader knows why, its
    // message in *result, which it does not show; on success *result is left
    // alone, unless the reader left something out: then it holds code 1 and
    // the notice. A failed style is for the bin. The archive must start at offset
    // 0 of its file.
    int WriteCode(CArchive& ar, int trailing);
    // The same; a backup's write (trailing clear) also gives the archive's
    // position after the records before the pieces and the piece count, and
    // after each piece's record, in *partEnds (an undo entry shares the parts
    // that an earlier one holds alike).
    int WriteCode(CArchive& ar, int trailing, std::vector<std::size_t>* partEnds);
    int ReadCode(CArchive& ar, CReadResult* result);
    // While reading: counts design elements and piece primitives as their
    // counts are read, before any is built, and refuses the file (kReadDamaged
    // with its own message) once sizes x their total passes kMaxReadCells or
    // kReadCellsPerByte for each byte of the file.
    void ChargeReadCells(int count);

    // Copies and the passes after reading (StyleCopy.cpp). Both copies expect
    // a freshly constructed target; the source is numbered and un-numbered.
    void CopyFrom(CGStyle* source);
    // Builds every curve's outlines in every size (what a save would build).
    void EnsureOutlinesBuilt();
    // For a copy of source (CopyFrom): each curve takes the outlines its
    // source has built, so that writing the copy builds nothing. Outlines are
    // bulky: a copy keeps them only while it needs them.
    void CopyBuiltOutlinesFrom(const CGStyle& source);
    // Every curve's outlines dropped, to be built again on first use.
    void ForgetBuiltOutlines();
    // The two assist-line view options a write records are the program's
    // current ones; a copy written on another thread holds the values of the
    // moment it was made instead, which the editing thread may change meanwhile.
    void HoldAssistLineOptions(int showTemp, int show) { m_heldAssistLines = {true, showTemp, show}; }
    void ReleaseAssistLineOptions() { m_heldAssistLines = {}; }
    void CopySelectedPatterns(CGStyle* source, const CList<CGPattern*>& pieces);
    void CopyTextsAndSizes(const CGStyle& source);
    void PrepareAfterLoad();
    void CleanUpAfterLoad();
    // After a save with reduced records (WriteCode with trailing) has become
    // the file at path: the pieces keep their records in that file, held
    // open, from now on, the edited pieces' too, and the file read before is
    // let go. Nothing changes when path does not hold as many bytes as the
    // save wrote or cannot be opened.
    void HoldSavedRecords(const std::string& path);

private:
    void InitDefaults();
    void ReadBody(CArchive& ar, CReadResult* result);
    // The records before the pieces, up to the element count; the elements
    // and the marker after them follow (WriteCode).
    void WriteRecordsBeforeElements(CArchive& ar);
    // Where a record lay in the file being read: [begin, end).
    struct CStoredSpan {
        unsigned long long begin = 0, end = 0;
    };
    // After a read: each piece keeps its reduced record of the file's
    // trailing block, found by its head, when every piece's is found in
    // order. Never fails the read; the file is left where the archive stood.
    void KeepReducedRecords(CArchive& ar, CStoredSpan beforePieces, const std::vector<CStoredSpan>& pieces);
    // After every piece exists: primitive references, shadow links and the
    // length records' references are bound (reader and copy alike). Given
    // `unresolved`, the reader also gets, one list a piece in piece order, the
    // items left without the references they need: gathered in the same walk,
    // while each item is still in the cache.
    void ResolvePieceReferences(std::vector<std::vector<CGPPrimitive*>>* unresolved = nullptr);
    void InsertMeasure(POSITION before, bool atHead, CGMeasure* row);
    void Unlink(CGDPPrimitive* element);

    int m_nVersion = kCurrentVersion;
    std::atomic<std::uint64_t> m_nChangeCount;
    unsigned long long m_nReadCells = 0;  // ChargeReadCells' running total of the read
    unsigned long long m_nReadFileBytes = 0;  // the length of the file being read
    // The records before the pieces as read (KeepReducedRecords): the pieces'
    // kept records are written back only while these are written the same,
    // since darts and pleats may fold along the style's own lines.
    struct CKeptRecordsBeforePieces {
        bool kept = false;
        unsigned long long length = 0;
        unsigned long long digest = 0;
    };
    CKeptRecordsBeforePieces m_keptBeforePieces;
    // What the last save with reduced records wrote, where and with what
    // digest, for HoldSavedRecords; every write begins it anew.
    struct CSavedRecord {
        unsigned long long storedLength = 0, storedDigest = 0;
        unsigned long long reducedAt = 0, reducedLength = 0, reducedDigest = 0;
    };
    struct CSavedRecords {
        bool complete = false;
        unsigned long long fileLength = 0;
        CKeptRecordsBeforePieces before;
        std::vector<CSavedRecord> pieces;
    };
    CSavedRecords m_saved;
    int m_nUnitsPerMM = kDefaultUnitsPerMM;
    std::string m_strOrderNo, m_strStyleName, m_strCustomer, m_strDescription, m_strPictureFile;
    CMaterialList m_materials;
    std::vector<std::unique_ptr<CGSize>> m_sizes;
    int m_nBaseSize = 0;
    COwnedList<CGMeasure> m_measures;
    COwnedList<CGLengthRecord> m_lengthRecords;
    LOGFONT m_font;
    CGElementList m_elements;
    COwnedList<CGPattern> m_patterns;
    double m_dViewScale = 1.0;
    CPoint m_ptViewOrigin;
    CPoint m_ptPick;
    int m_memoryUsed[kMemoryCount] = {};
    double m_memoryScale[kMemoryCount] = {1.0, 1.0, 1.0, 1.0, 1.0};
    CPoint m_memoryOrigin[kMemoryCount];
    CPoint m_memoryPick[kMemoryCount];
    COLORREF m_crPreviewBackground = 0;
    CPreviewList m_preview;
    int m_bDestroying = 0;
    struct CHeldAssistLines {
        bool held = false;
        int showTemp = 0, show = 0;
    } m_heldAssistLines;
};

// The wrong-owner report of AddCtrlPoint (the style's and the piece's): the
// warning, then the element goes to the list of the style or piece that owns
// it, at its head or tail, unless that list holds it already (a second entry
// would be deleted twice). False, after the warning, when the element has no
// owner: the caller adopts it.
bool HandToOwner(CGDPPrimitive* element, bool atHead);
