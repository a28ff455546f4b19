#include "legacy/early/EarlyBlock.h"

#include "legacy/early/EarlyClone.h"
#include "legacy/early/EarlyCurve.h"
#include "legacy/early/EarlyPiece.h"
#include "legacy/style/OldStyle.h"

int g_nEarlyBlockCurrentVersion = kEarlyBlockVersion;
COldEarlyBlock g_EarlyBlock;

int GetEarlyUnitsPerMM() { return g_EarlyBlock.GetUnitsPerMM(); }

COldEarlySize* EarlySizeAt(int index) { return g_EarlyBlock.Sizes().At(index); }
int EarlySizeIndex(const COldEarlySize* size) { return size ? g_EarlyBlock.Sizes().IndexOf(size) : -1; }

namespace {
int NewId() { return g_OldStyle ? g_OldStyle->NewElementId() : 0; }
}  // namespace

COldEarlyBlock::COldEarlyBlock() { g_nEarlyBlockCurrentVersion = kEarlyBlockVersion; }

COldEarlyBlock::~COldEarlyBlock() { Reset(); }

void COldEarlyBlock::Reset() {
    while (m_pieces.count > 0 && m_pieces.head) RemovePiece(m_pieces.head);
    m_pieces.Init();
    DeletePartners();
    FreeSizeOrder();
    m_sizes.DeleteAll();
    for (auto& t : texts) t.clear();
    version = g_nEarlyBlockCurrentVersion;
    styleMode = 0;
    m_nUnitsPerMM = 100;
    reservedWord = 0;
}

// The partner list owns its pieces: they are copies the record made itself.
void COldEarlyBlock::DeletePartners() {
    for (COldEarlyPiece* p = m_pieces.head; p && m_pieces.count > 0;) {
        p->partner = nullptr;
        p = p->next == m_pieces.head ? nullptr : p->next;
    }
    m_partners.DeleteAll();
}

void COldEarlyBlock::ApplyUnitsRule() {
    if (g_OldStyle && g_OldStyle->GetPieceCount() == 0) g_OldStyle->SetScale(m_nUnitsPerMM);
}

COldEarlyBlock::CLinkingIds::CLinkingIds(COldEarlyBlock& block) : m_block(block) {
    COldEarlyPiece* p = block.m_pieces.head;
    for (int i = 0; i < block.m_pieces.count && p; ++i, p = p->next) m_ids.insert(p->identifier);
    block.m_pLinkingIds = &m_ids;
}

void COldEarlyBlock::LinkPiece(COldEarlyPiece* piece, COldEarlyPiece* position, bool before, bool makeHead) {
    if (piece->identifier == 0) piece->identifier = NewId();
    // An id taken already is replaced once, not tested again.
    if (m_pLinkingIds) {
        if (m_pLinkingIds->count(piece->identifier)) piece->identifier = NewId();
        m_pLinkingIds->insert(piece->identifier);
    } else {
        COldEarlyPiece* p = m_pieces.head;
        for (int i = 0; i < m_pieces.count && p; ++i, p = p->next)
            if (p->identifier == piece->identifier) {
                piece->identifier = NewId();
                break;
            }
    }
    if (before)
        m_pieces.LinkBefore(position, piece);
    else
        m_pieces.LinkAfter(position, piece);
    if (makeHead) m_pieces.head = piece;
}

void COldEarlyBlock::AddHeadPiece(COldEarlyPiece* piece) {
    const bool wasEmpty = m_pieces.count == 0;
    LinkPiece(piece, m_pieces.head, true, true);
    if (wasEmpty) ApplyUnitsRule();
}
void COldEarlyBlock::AddTailPiece(COldEarlyPiece* piece) {
    const bool wasEmpty = m_pieces.count == 0;
    LinkPiece(piece, m_pieces.head, true, false);
    if (wasEmpty) ApplyUnitsRule();
}
void COldEarlyBlock::InsertPieceBefore(COldEarlyPiece* position, COldEarlyPiece* piece) {
    LinkPiece(piece, position, true, false);
}
void COldEarlyBlock::InsertPieceAfter(COldEarlyPiece* position, COldEarlyPiece* piece) {
    LinkPiece(piece, position, false, false);
}

void COldEarlyBlock::RemovePiece(COldEarlyPiece* piece) {
    if (!piece) return;
    // A partner stays in the partner list, which owns it; only the link goes.
    if (piece->partner) piece->partner->partner = nullptr;
    m_pieces.Unlink(piece);
    delete piece;  // the piece deletes its curves
}

COldEarlyPiece* COldEarlyBlock::GetLastPiece() const { return m_pieces.Tail(); }
COldEarlyPiece* COldEarlyBlock::GetPieceAt(int index) const { return m_pieces.At(index); }
COldEarlyPiece* COldEarlyBlock::GetLastPartner() const { return m_partners.Tail(); }

int COldEarlyBlock::FindPiece(const COldEarlyPiece* piece) const {
    const int i = piece ? m_pieces.IndexOf(piece) : -1;
    return i < 0 ? 0 : i;
}

void COldEarlyBlock::AddHeadPartner(COldEarlyPiece* piece) {
    if (piece->identifier == 0) piece->identifier = NewId();
    m_partners.AddHead(piece);
}
void COldEarlyBlock::AddTailPartner(COldEarlyPiece* piece) {
    if (piece->identifier == 0) piece->identifier = NewId();
    m_partners.AddTail(piece);
}
void COldEarlyBlock::InsertPartnerBefore(COldEarlyPiece* position, COldEarlyPiece* piece) {
    if (piece->identifier == 0) piece->identifier = NewId();
    m_partners.LinkBefore(position, piece);
}
void COldEarlyBlock::InsertPartnerAfter(COldEarlyPiece* position, COldEarlyPiece* piece) {
    if (piece->identifier == 0) piece->identifier = NewId();
    m_partners.LinkAfter(position, piece);
}

int COldEarlyBlock::InsertSizeBefore(COldEarlySize* position, COldEarlySize* size) {
    m_sizes.LinkBefore(position, size);
    return m_sizes.count;
}
int COldEarlyBlock::InsertSizeAfter(COldEarlySize* position, COldEarlySize* size) {
    m_sizes.LinkAfter(position, size);
    return m_sizes.count;
}
void COldEarlyBlock::RemoveSize(COldEarlySize* size) {
    if (!size) return;
    m_sizes.Unlink(size);
    delete size;
}

void COldEarlyBlock::FreeSizeOrder() {
    delete[] m_pSizeOrder;
    m_pSizeOrder = nullptr;
    m_nSizeOrderCount = 0;
}
void COldEarlyBlock::AllocateSizeOrder() {
    FreeSizeOrder();
    if (m_sizes.count <= 0) return;
    m_nSizeOrderCount = m_sizes.count;
    m_pSizeOrder = new COldEarlySize*[static_cast<std::size_t>(m_nSizeOrderCount)]();
}

void COldEarlyBlock::SortSizes() {
    if (m_sizes.count <= 0) return;
    // The order array is as long as the list; one made for another count is remade.
    if (m_nSizeOrderCount != m_sizes.count) AllocateSizeOrder();
    COldEarlySize* s = m_sizes.head;
    for (int i = 0; i < m_nSizeOrderCount && s; ++i, s = s->next) m_pSizeOrder[i] = s;
    for (int i = 0; i < m_nSizeOrderCount; ++i)
        for (int j = i + 1; j < m_nSizeOrderCount; ++j) {
            COldEarlySize* a = m_pSizeOrder[i];
            COldEarlySize* b = m_pSizeOrder[j];
            if (a->firstGrade > b->firstGrade || (a->firstGrade == b->firstGrade && a->secondGrade > b->secondGrade)) {
                m_pSizeOrder[i] = b;
                m_pSizeOrder[j] = a;
            }
        }
}

COldEarlySize* COldEarlyBlock::GetSortedSize(int index) const {
    if (!m_pSizeOrder || index < 0 || index >= m_nSizeOrderCount) return nullptr;
    return m_pSizeOrder[index];
}

void COldEarlyBlock::RefreshAllCurves() {
    for (const TEarlyRing<COldEarlyPiece>* ring : {&m_partners, &m_pieces}) {
        COldEarlyPiece* p = ring->head;
        for (int i = 0; i < ring->count && p; ++i, p = p->next) p->RefreshCurves();
    }
}

int COldEarlyBlock::IsGraded() const {
    const int n = EarlySizeCount();
    for (const TEarlyRing<COldEarlyPiece>* ring : {&g_EarlyBlock.m_pieces, &g_EarlyBlock.m_partners}) {
        COldEarlyPiece* piece = ring->head;
        for (int i = 0; i < ring->count && piece; ++i, piece = piece->next) {
            COldEarlyCurve* c = piece->GetFirstCurve();
            for (int j = 0; j < piece->GetCurveCount() && c; ++j, c = c->next) {
                COldCurveNode* p = c->GetHead();
                for (int k = 0; k < c->GetNodeCount() && p; ++k, p = p->next) {
                    if (!p->IsPoint()) continue;
                    COldCurveNode* q = p->next;
                    for (int s = 1; s < n && q; ++s, q = q->next)
                        if (q->Code() == kOldSizeCopy && (q->x != p->x || q->y != p->y)) return 1;
                }
            }
        }
    }
    return 0;
}

void COldEarlyBlock::CopyFromCurrent() {
    if (this == &g_EarlyBlock) return;  // a copy of itself would drop its own lists
    m_pieces.Init();
    m_partners.Init();
    m_sizes.Init();
    for (int i = 0; i < 5; ++i) texts[i] = g_EarlyBlock.texts[i];
    reservedWord = g_EarlyBlock.reservedWord;
    version = g_EarlyBlock.version;
    styleMode = g_EarlyBlock.styleMode;
    m_nUnitsPerMM = g_EarlyBlock.m_nUnitsPerMM;
    const COldEarlyPiece* p = g_EarlyBlock.m_pieces.head;
    for (int i = 0; i < g_EarlyBlock.m_pieces.count && p; ++i, p = p->next) {
        COldEarlyPiece* copy = CloneEarlyPiece(*p);
        copy->inPartnerList = 0;
        copy->hasPartner = p->hasPartner;
        AddTailPiece(copy);
    }
    p = g_EarlyBlock.m_partners.head;
    for (int i = 0; i < g_EarlyBlock.m_partners.count && p; ++i, p = p->next) {
        COldEarlyPiece* copy = CloneEarlyPiece(*p);
        copy->inPartnerList = 1;
        copy->hasPartner = 1;
        AddTailPartner(copy);
        COldEarlyPiece* q = m_pieces.head;
        for (int j = 0; j < m_pieces.count && q; ++j, q = q->next)
            if (q->identifier == copy->identifier) {
                copy->partner = q;
                q->partner = copy;
                break;
            }
    }
    const COldEarlySize* s = g_EarlyBlock.m_sizes.head;
    for (int i = 0; i < g_EarlyBlock.m_sizes.count && s; ++i, s = s->next)
        AddTailSize(new COldEarlySize(s->name, s->firstGrade, s->secondGrade, s->color, s->shown));
    AllocateSizeOrder();
    SortSizes();
}

COldEarlyBlock* COldEarlyBlock::TakeOver(COldEarlyBlock* other) {
    for (int i = 0; i < 5; ++i) texts[i] = other->texts[i];
    reservedWord = other->reservedWord;
    version = other->version;
    styleMode = other->styleMode;
    m_nUnitsPerMM = other->GetUnitsPerMM();
    m_pieces = other->m_pieces;
    m_partners = other->m_partners;
    m_sizes = other->m_sizes;
    if (other->m_sizes.count > 0) {
        other->FreeSizeOrder();
        AllocateSizeOrder();
        SortSizes();
    }
    other->m_pieces.Init();
    other->m_partners.Init();
    other->m_sizes.Init();
    return other;
}
