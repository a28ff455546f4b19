// The size blocks of a many-size import that wait for their piece's sample
// block before they can be merged into it. Every element of such a block
// keeps room for every size, so what waits is charged in cells (points and
// elements times the sizes) against the limit a design file's read has: a
// file whose blocks would all wait for samples that come last is refused
// instead of taking gigabytes.
#pragma once

#include "model/file/StyleFile.h"

#include <unordered_map>
#include <vector>

class CGPattern;

class CWaitingSizeBlocks {
public:
    // Adds a block of the piece in that size; false once what waits passes
    // the limit.
    bool Wait(const CGPattern* piece, int size, unsigned long long cells) {
        CEntry& entry = m_entries[piece];
        entry.sizes.push_back(size);
        entry.cells += cells;
        m_cells += cells;
        return m_cells <= kMaxReadCells;
    }
    // The sizes waiting for the piece, in the order read; their charge is
    // given back.
    std::vector<int> Release(const CGPattern* piece) {
        const auto found = m_entries.find(piece);
        if (found == m_entries.end()) return {};
        std::vector<int> sizes = std::move(found->second.sizes);
        m_cells -= found->second.cells;
        m_entries.erase(found);
        return sizes;
    }

private:
    struct CEntry {
        std::vector<int> sizes;
        unsigned long long cells = 0;
    };
    std::unordered_map<const CGPattern*, CEntry> m_entries;
    unsigned long long m_cells = 0;
};
