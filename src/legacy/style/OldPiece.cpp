/*
 * Keeps one dirty flag per size for a piece and gives the plain answers a style gets from it: no
 * element is used, none is replaced, and loading reports failure. The flags start as one set entry
 * per size of the owning style. They have to follow that style's sizes through InsertSize and
 * RemoveSize, because MarkDirty, ClearDirty and IsDirty address them by size index.
 */
#include "legacy/style/OldPiece.h"

#include "legacy/style/OldStyle.h"

#include <algorithm>

COldPiece::COldPiece(COldStyle* style) : m_pStyle(style) {
    m_aDirty.assign(static_cast<std::size_t>(style ? style->GetSizeCount() : 0), 1);
}

int COldPiece::Load(CArchive&) {
    // The piece record is not read by this version: the reader refuses the
    // file by name before it gets here.
    return 0;
}

void COldPiece::CopyFrom(const COldPiece& other) {
    m_nId = other.m_nId;
    m_bFlag159 = other.m_bFlag159;
    m_bFlag161 = other.m_bFlag161;
    m_rcBounds = other.m_rcBounds;
}

CRect COldPiece::GetBounds(int) const { return m_rcBounds; }

void COldPiece::MarkDirty(int size) {
    if (size < 0) std::fill(m_aDirty.begin(), m_aDirty.end(), 1);
    else if (static_cast<std::size_t>(size) < m_aDirty.size()) m_aDirty[static_cast<std::size_t>(size)] = 1;
}

void COldPiece::MarkItemsDirty(int) {}

void COldPiece::ClearDirty(int size) {
    if (size >= 0 && static_cast<std::size_t>(size) < m_aDirty.size()) m_aDirty[static_cast<std::size_t>(size)] = 0;
}

// A negative size asks whether some size is dirty. An index past the flags answers 1, so a size
// the piece has no flag for counts as out of date.
int COldPiece::IsDirty(int size) const {
    if (size < 0) return std::find(m_aDirty.begin(), m_aDirty.end(), 1) != m_aDirty.end();
    return static_cast<std::size_t>(size) < m_aDirty.size() ? m_aDirty[static_cast<std::size_t>(size)] : 1;
}

void COldPiece::InsertSize(int index) {
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(m_aDirty.size())));
    m_aDirty.insert(m_aDirty.begin() + static_cast<std::ptrdiff_t>(at), 1);
}

void COldPiece::RemoveSize(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < m_aDirty.size()) m_aDirty.erase(m_aDirty.begin() + index);
}

int COldPiece::UsesElement(const COldElement*) const { return 0; }
void COldPiece::ReplaceElement(COldElement*, COldElement*) {}
