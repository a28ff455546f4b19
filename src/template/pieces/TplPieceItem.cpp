/*
 * Keeps one dirty flag per size for a piece item, so that geometry can be rebuilt one size at a
 * time. MarkDirty raises flags and the base Recompute lowers them, while InsertSize and RemoveSize
 * move the flags along with the sizes they belong to. WriteCountedString stands apart from that
 * state.
 */
#include "template/pieces/TplPieceItem.h"

#include "template/TplStyle.h"
#include "template/pieces/TplPiece.h"

#include "platform/Archive.h"
#include "platform/Text.h"

#include <algorithm>

CTplPieceItem::CTplPieceItem(CTplPiece* piece, int kind)
    : m_pPiece(piece), m_nKind(kind),
      m_aDirty(static_cast<std::size_t>(std::max(piece && piece->GetStyle() ? piece->GetStyle()->GetSizeCount() : 0, 0)), 1) {}

CTplStyle* CTplPieceItem::GetStyle() const { return m_pPiece ? m_pPiece->GetStyle() : nullptr; }

void CTplPieceItem::MarkDirty(int size) {
    if (size == -1) {
        std::fill(m_aDirty.begin(), m_aDirty.end(), 1);
    } else if (size >= 0 && size < GetSizeSlots()) {
        m_aDirty[static_cast<std::size_t>(size)] = 1;
    }
}

int CTplPieceItem::IsDirty(int size) const {
    if (size == -1) return std::find(m_aDirty.begin(), m_aDirty.end(), 1) != m_aDirty.end() ? 1 : 0;
    return size >= 0 && size < GetSizeSlots() ? m_aDirty[static_cast<std::size_t>(size)] : 0;
}

void CTplPieceItem::RecomputeSizes(int size) {
    if (size != -1) {
        Recompute(size);
        return;
    }
    // The loop counts the style's sizes, not the flags, so an item without a style recomputes
    // nothing.
    const int sizes = GetStyle() ? GetStyle()->GetSizeCount() : 0;
    for (int s = 0; s < sizes; ++s) Recompute(s);
}

BOOL CTplPieceItem::Recompute(int size) {
    if (size >= 0 && size < GetSizeSlots()) m_aDirty[static_cast<std::size_t>(size)] = 0;
    return 1;
}

void CTplPieceItem::InsertSize(int index) {
    // With 3 slots an index of 7 becomes 3 and the flag is appended; it starts at 1 because
    // nothing is worked out for that size yet.
    index = std::clamp(index, 0, GetSizeSlots());
    m_aDirty.insert(m_aDirty.begin() + index, 1);
}

void CTplPieceItem::RemoveSize(int index) {
    if (index >= 0 && index < GetSizeSlots()) m_aDirty.erase(m_aDirty.begin() + index);
}

void WriteCountedString(CArchive& ar, const std::string& utf8) {
    const std::string stored = Utf8ToGbk(utf8);
    // Counted after the conversion, because the stored bytes can differ in number from the UTF-8
    // ones.
    ar << static_cast<int>(stored.size());
    for (const char c : stored) ar << c;
}
