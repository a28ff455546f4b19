/*
 * Builds size blocks as pieces of a private style whose only size is slot 0, so a block is read
 * through slot 0 whatever size s it waits for.
 */
#include "exchange/OneSlotBlocks.h"

#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"

// Defined here, where CGStyle is complete, because the header only forward-declares it and the
// unique_ptr has to delete it.
COneSlotBlocks::COneSlotBlocks() = default;
COneSlotBlocks::~COneSlotBlocks() = default;

CGPattern* COneSlotBlocks::NewBlock(const CGPattern* owner) {
    if (!m_pStyle) {
        // Made as the imports make their styles, so that outlines come out the same.
        m_pStyle = std::make_unique<CGStyle>("", "", "", "", "", 112, 100);
        m_pStyle->InsertSize(0, "M", 0, 1, "", 1);
        m_pStyle->SetBaseSize(0);
    }
    auto* block = new CGPattern(m_pStyle.get());
    block->m_strName = owner->m_strName;
    m_pStyle->AddPattern(block);
    return block;
}

CGPattern* COneSlotBlocks::Take(const CGPattern* owner, int s) {
    const auto found = m_waiting.find({owner, s});
    if (found == m_waiting.end()) return nullptr;
    CGPattern* block = found->second;
    m_waiting.erase(found);
    return block;
}

bool COneSlotBlocks::SizeHoldsElements(const CGPattern* owner, int s) const {
    if (owner->GetSizeElementCount(s) != 0) return true;
    const auto found = m_waiting.find({owner, s});
    // A block waiting for size 3 is found under {owner, 3}, but its elements are counted in its
    // own slot 0.
    return found != m_waiting.end() && found->second->GetSizeElementCount(0) != 0;
}

void COneSlotBlocks::Drop(CGPattern* block) {
    if (m_pStyle) m_pStyle->DeletePattern(block);
}

void COneSlotBlocks::Clear() {
    // The waiting pointers are to pieces of the style, so both go together; the next NewBlock
    // makes a new style.
    m_waiting.clear();
    m_pStyle.reset();
}
