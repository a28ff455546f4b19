/*
 * Keeps one dirty flag per size for a piece item and gives the derived items their shared helpers.
 * The constructor, MarkDirty and InsertSize set flags; a derived Recompute rebuilds its own cache
 * and then calls the base, which clears the flag. The lookups go through the item's piece to its
 * style and answer -1 or 0 when there is none.
 */
#include "legacy/pieces/OldPieceItem.h"

#include "legacy/pieces/OldPiece.h"
#include "legacy/style/OldStyle.h"

#include "geometry/Distances.h"
#include "platform/Rounding.h"

COldPieceItem::COldPieceItem(COldPiece* piece, int kind) : m_pPiece(piece), m_nKind(kind) {
    const COldStyle* style = piece ? piece->GetStyle() : nullptr;
    // Sizes start dirty, so the first request computes them. Without a piece or style there are no
    // slots, and IsDirty then answers 1 for a given size.
    m_aDirty.assign(static_cast<std::size_t>(style ? style->GetSizeCount() : 0), 1);
}

COldStyle* COldPieceItem::GetStyle() const { return m_pPiece ? m_pPiece->GetStyle() : nullptr; }

void COldPieceItem::MarkDirty(int size) {
    if (size < 0) std::fill(m_aDirty.begin(), m_aDirty.end(), 1);
    else if (static_cast<std::size_t>(size) < m_aDirty.size()) m_aDirty[static_cast<std::size_t>(size)] = 1;
}

int COldPieceItem::IsDirty(int size) const {
    if (size < 0) return std::find(m_aDirty.begin(), m_aDirty.end(), 1) != m_aDirty.end() ? 1 : 0;
    // A size outside the flags has nothing cached.
    return static_cast<std::size_t>(size) < m_aDirty.size() ? m_aDirty[static_cast<std::size_t>(size)] : 1;
}

void COldPieceItem::RecomputeSizes(int size) {
    if (size >= 0) {
        Recompute(size);
        return;
    }
    for (int i = 0; i < GetSizeSlots(); ++i) Recompute(i);
}

int COldPieceItem::Recompute(int size) {
    if (size >= 0 && static_cast<std::size_t>(size) < m_aDirty.size()) m_aDirty[static_cast<std::size_t>(size)] = 0;
    return 1;
}

void COldPieceItem::InsertSize(int index) { OldInsertAt(m_aDirty, index, 1); }
void COldPieceItem::RemoveSize(int index) { OldRemoveAt(m_aDirty, index); }

int COldPieceItem::ElementIndex(const COldElement* e) const {
    const COldStyle* style = GetStyle();
    return style && e ? style->GetElementIndex(e) : -1;
}


int COldPieceItem::HitsPointAtBase(const COldPoint* point, CPoint p, double tolerance, double* distance) const {
    const COldStyle* style = GetStyle();
    CPoint at;
    if (!point || !style || !point->GetPosition(style->GetBaseSizeIndex(), at)) return 0;
    const double d = PointDistance(p, at);
    // A point exactly at the tolerance still hits; on a miss the distance is left untouched.
    if (d > tolerance) return 0;
    if (distance) *distance = d;
    return 1;
}

int OldClampSum(long long a, long long b) { return RoundClamp(static_cast<double>(a) + static_cast<double>(b)); }

// Widened before adding, so two large ints cannot overflow: -3 and 0 give -1.
int OldMiddle(int a, int b) { return static_cast<int>((static_cast<long long>(a) + b) / 2); }

