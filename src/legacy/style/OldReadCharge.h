// The cells a read of an old design file makes (sizes x points, curves,
// elements), charged against the design readers' limits: past one, the read
// is refused with its text.
#pragma once

#include "legacy/pieces/OldPiece.h"
#include "model/file/ReadMessages.h"
#include "model/file/StyleFile.h"

#include <algorithm>
#include <string>

class COldCellCharge {
public:
    COldCellCharge(int sizes, unsigned long long fileBytes)
        : m_sizes(static_cast<unsigned long long>(std::max(sizes, 1))), m_sizeCount(sizes), m_bytes(fileBytes) {}
    void Charge(long long count) {
        m_cells += static_cast<unsigned long long>(std::max(count, 0LL));
        if (m_cells > kMaxReadCells / m_sizes)
            Refuse(IDS_READ_TOO_MANY_CELLS, {std::to_string(m_sizeCount), std::to_string(kMaxReadCells)});
        if (m_cells > kReadCellsPerByte * m_bytes / m_sizes)
            Refuse(IDS_READ_CELLS_PER_BYTE, {std::to_string(m_sizeCount), std::to_string(kReadCellsPerByte)});
    }

private:
    [[noreturn]] static void Refuse(UINT id, std::vector<std::string> args) {
        throw COldPieceRefusal{CReadResult{0, id, std::move(args), IDS_FILE_ERROR_CAPTION}};
    }
    unsigned long long m_sizes;
    int m_sizeCount;
    unsigned long long m_bytes;
    unsigned long long m_cells = 0;
};
