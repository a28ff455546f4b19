// The early fuzz targets' round trip of the block store: what StoreEarlyBlock
// wrote is read back into g_EarlyBlock and stored again. The read normalises
// what it reads, so the first round trip may change the block; a second one
// must keep every piece, curve and node (a closed curve's ring may start at
// another node: the nodes are compared as a set). Blocks that no file holds
// (built by operations) are held to their pieces and curve kinds only: the
// closed curves' tidy merges points within a millimetre one pass at a time,
// so each read can take a further such point.
#pragma once

#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyPiece.h"
#include "legacy/early/EarlyCurve.h"
#include "legacy/style/OldStyle.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>

namespace early_fuzz {

inline std::vector<BYTE> StoreBlock(COldStyle& style) {
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        if (style.StoreEarlyBlock(ar) != 1) std::abort();
    }
    return out.Detach();
}

// False when the reader refused the bytes (g_EarlyBlock is then empty).
inline bool ReadBlockBack(const std::vector<BYTE>& bytes) {
    COldStyle scratch;
    COldStyleGuard guard(&scratch);
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    try {
        return scratch.ReadStoredEarlyBlock(ar) == 1;
    } catch (...) {
        return false;
    }
}

// Per piece and curve: the kind and its nodes (kind word, place), sorted;
// without nodes, the kinds alone.
using CBlockSummary = std::vector<std::vector<std::tuple<int, int, int, int>>>;
inline CBlockSummary SummariseBlock(bool nodes) {
    CBlockSummary out;
    for (int p = 0; p < g_EarlyBlock.Pieces().count; ++p) {
        const COldEarlyPiece* piece = g_EarlyBlock.GetPieceAt(p);
        const COldEarlyCurve* c = piece->GetFirstCurve();
        for (int k = 0; k < piece->GetCurveCount() && c; ++k, c = c->next) {
            std::vector<std::tuple<int, int, int, int>> entry{{-1, c->GetKind(), nodes ? c->GetNodeCount() : 0, p}};
            const COldCurveNode* n = c->GetHead();
            for (int i = 0; nodes && i < c->GetNodeCount() && n; ++i, n = n->next) entry.emplace_back(n->kindWord, n->x, n->y, 0);
            std::sort(entry.begin() + 1, entry.end());
            out.push_back(std::move(entry));
        }
    }
    return out;
}

// Reads the stored block back, stores it, reads that back and stores again:
// the last two reads must hold the same block. fromFile: the block came
// through the reader, so a refusal of the first bytes aborts too and the
// nodes are compared.
inline void CheckBlockReadsBack(const std::vector<BYTE>& stored, bool fromFile) {
    if (!ReadBlockBack(stored)) {
        if (fromFile) std::abort();
        return;
    }
    COldStyle scratch;
    const std::vector<BYTE> second = StoreBlock(scratch);
    if (!ReadBlockBack(second)) std::abort();
    const CBlockSummary once = SummariseBlock(fromFile);
    if (!ReadBlockBack(StoreBlock(scratch)) || SummariseBlock(fromFile) != once) std::abort();
}

}  // namespace early_fuzz
