// COldEarlyBlock: the program-wide record of the oldest files' early-piece
// block (g_EarlyBlock, alive from start to exit): five texts, version, units
// per millimetre, the early pieces, their partner copies and the sizes with an
// order array over them. Its size count is the number of nodes of every graded
// point of every early curve; its units per millimetre scale every tolerance.
// The record owns its pieces, partners, sizes and order array.
#pragma once

#include "legacy/early/EarlyRing.h"

#include <string>
#include <unordered_set>

class COldEarlyPiece;
class COldEarlyCurve;
class COldCurveNode;

class COldEarlySize {
public:
    COldEarlySize(std::string name, double first, double second, int color, int shown,
                  COldEarlySize* next = nullptr, COldEarlySize* previous = nullptr)
        : name(std::move(name)), firstGrade(first), secondGrade(second), color(color), shown(shown),
          next(next), previous(previous) {}

    std::string name;
    double firstGrade = 1.0;
    double secondGrade = 1.0;
    int color = 0;
    int shown = 1;
    COldEarlySize* next = nullptr;
    COldEarlySize* previous = nullptr;
};

constexpr int kEarlyBlockVersion = 122;
extern int g_nEarlyBlockCurrentVersion;

class COldEarlyBlock {
public:
    COldEarlyBlock();
    virtual ~COldEarlyBlock();
    COldEarlyBlock(const COldEarlyBlock&) = delete;
    COldEarlyBlock& operator=(const COldEarlyBlock&) = delete;

    int GetUnitsPerMM() const { return m_nUnitsPerMM; }
    void SetUnitsPerMM(int units) { m_nUnitsPerMM = units; }

    int IsPieceListEmpty() const { return m_pieces.count == 0 ? 1 : 0; }
    COldEarlyPiece* GetLastPiece() const;
    void AddHeadPiece(COldEarlyPiece* piece);
    void AddTailPiece(COldEarlyPiece* piece);
    void InsertPieceBefore(COldEarlyPiece* position, COldEarlyPiece* piece);
    void InsertPieceAfter(COldEarlyPiece* position, COldEarlyPiece* piece);
    void RemovePiece(COldEarlyPiece* piece);
    COldEarlyPiece* GetPieceAt(int index) const;
    int FindPiece(const COldEarlyPiece* piece) const;

    int IsPartnerListEmpty() const { return m_partners.count == 0 ? 1 : 0; }
    COldEarlyPiece* GetLastPartner() const;
    void AddHeadPartner(COldEarlyPiece* piece);
    void AddTailPartner(COldEarlyPiece* piece);
    void InsertPartnerBefore(COldEarlyPiece* position, COldEarlyPiece* piece);
    void InsertPartnerAfter(COldEarlyPiece* position, COldEarlyPiece* piece);

    int IsSizeListEmpty() const { return m_sizes.count == 0 ? 1 : 0; }
    COldEarlySize* GetLastSize() const { return m_sizes.Tail(); }
    void AddHeadSize(COldEarlySize* size) { m_sizes.AddHead(size); }
    void AddTailSize(COldEarlySize* size) { m_sizes.AddTail(size); }
    int InsertSizeBefore(COldEarlySize* position, COldEarlySize* size);
    int InsertSizeAfter(COldEarlySize* position, COldEarlySize* size);
    void RemoveSize(COldEarlySize* size);
    // Allocates the order array for the current size count (the reader's step
    // before SortSizes); frees any earlier one.
    void AllocateSizeOrder();
    void SortSizes();
    COldEarlySize* GetSortedSize(int index) const;

    void RefreshAllCurves();
    int IsGraded() const;
    void CopyFromCurrent();
    COldEarlyBlock* TakeOver(COldEarlyBlock* other);
    int FindPieceById(int id, COldEarlyPiece** out) const;
    int FindPointById(int id, COldEarlyPiece** outPiece, COldEarlyCurve** outCurve, COldCurveNode** outPoint) const;
    int IsPartnerPoint(const COldEarlyPiece* piece, const COldEarlyCurve* curve, const COldCurveNode* point) const;
    int HitPartners(int x, int y, int kind, double tolerance, COldEarlyPiece* start, COldEarlyPiece** outPiece,
                    COldEarlyCurve** outCurve, COldCurveNode** outNode) const;
    // Back to the constructed state: pieces and partners deleted, sizes deleted.
    void Reset();
    // After a block is read: kind-7 curves with a code-4 point off the outline
    // are flagged; assistant lines take their line style from their head's extra value.
    void FlagDetachedKind7();
    void MoveLineStyles();
    // The inverse of MoveLineStyles over the pieces and the partners: the
    // style word's bits 0-3 into bits 16-19 of the head's extra value.
    void StoreLineStyles();
    // The files that keep one node per point, after the read: of every piece
    // (with allPieces 0 only those whose marker word is set) the drill holes
    // become one curve, the notch curves one, T-marked segments and their
    // stored lines (7, 25) put their points onto the outline (marked 0x1000),
    // V-darts' ends (6, 24) are tied to it (marked 0x800; the ends swapped
    // where the outline runs the long way round between them, an end off the
    // outline moved onto it along the line towards the tip), and a piece
    // without outline goes. 1 when a piece and a size are left.
    int AttachToOutlines(int allPieces);

    // While a read appends its pieces: the ids of the pieces linked, so that
    // each new piece's id is made unique through the set rather than by a
    // walk of the ring (a file of many pieces would take a time growing with
    // their square). Only the read's appends run meanwhile, and nothing
    // changes a linked piece's id.
    class CLinkingIds {
    public:
        explicit CLinkingIds(COldEarlyBlock& block);
        ~CLinkingIds() { m_block.m_pLinkingIds = nullptr; }
        CLinkingIds(const CLinkingIds&) = delete;
        CLinkingIds& operator=(const CLinkingIds&) = delete;

    private:
        COldEarlyBlock& m_block;
        std::unordered_set<int> m_ids;
    };

    const TEarlyRing<COldEarlyPiece>& Pieces() const { return m_pieces; }
    const TEarlyRing<COldEarlyPiece>& Partners() const { return m_partners; }
    const TEarlyRing<COldEarlySize>& Sizes() const { return m_sizes; }
    int GetSizeCount() const { return m_sizes.count; }
    COldEarlySize* GetFirstSize() const { return m_sizes.head; }

    std::string texts[5];
    int version = kEarlyBlockVersion;
    int styleMode = 0;
    int reservedWord = 0;

private:
    void LinkPiece(COldEarlyPiece* piece, COldEarlyPiece* position, bool before, bool makeHead);
    void ApplyUnitsRule();
    void FreeSizeOrder();
    void DeletePartners();

    int m_nUnitsPerMM = 100;
    std::unordered_set<int>* m_pLinkingIds = nullptr;  // CLinkingIds
    TEarlyRing<COldEarlyPiece> m_pieces;
    TEarlyRing<COldEarlyPiece> m_partners;
    TEarlyRing<COldEarlySize> m_sizes;
    COldEarlySize** m_pSizeOrder = nullptr;
    int m_nSizeOrderCount = 0;
};

extern COldEarlyBlock g_EarlyBlock;

// N, the sizes of g_EarlyBlock, and u, its units per millimetre.
inline int EarlySizeCount() { return g_EarlyBlock.GetSizeCount(); }
inline int EarlyUnits() { return g_EarlyBlock.GetUnitsPerMM(); }
// The size at index i (walking from size 0), none outside 0..N-1.
COldEarlySize* EarlySizeAt(int index);
// The index of a size entry, -1 when it is not in the list.
int EarlySizeIndex(const COldEarlySize* size);
