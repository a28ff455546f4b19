// The early fuzz targets' round trip of the block store: what StoreEarlyBlock
// wrote is read back into g_EarlyBlock and stored again. The read normalises
// what it reads, so the first round trip may change the block; a second one
// must keep every piece, curve and node (a closed curve's ring may start at
// another node: the nodes are compared as a set).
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

// Per piece and curve: the kind and its nodes (kind word, place), sorted.
using CBlockSummary = std::vector<std::vector<std::tuple<int, int, int, int>>>;
inline CBlockSummary SummariseBlock() {
    CBlockSummary out;
    for (int p = 0; p < g_EarlyBlock.Pieces().count; ++p) {
        const COldEarlyPiece* piece = g_EarlyBlock.GetPieceAt(p);
        const COldEarlyCurve* c = piece->GetFirstCurve();
        for (int k = 0; k < piece->GetCurveCount() && c; ++k, c = c->next) {
            std::vector<std::tuple<int, int, int, int>> nodes{{-1, c->GetKind(), c->GetNodeCount(), p}};
            const COldCurveNode* n = c->GetHead();
            for (int i = 0; i < c->GetNodeCount() && n; ++i, n = n->next) nodes.emplace_back(n->kindWord, n->x, n->y, 0);
            std::sort(nodes.begin() + 1, nodes.end());
            out.push_back(std::move(nodes));
        }
    }
    return out;
}

// Reads the stored block back, stores it, reads that back and stores again:
// the last two reads must hold the same block. mustRead: a refusal of the first bytes aborts too.
inline void CheckBlockReadsBack(const std::vector<BYTE>& stored, bool mustRead) {
    if (!ReadBlockBack(stored)) {
        if (mustRead) std::abort();
        return;
    }
    COldStyle scratch;
    const std::vector<BYTE> second = StoreBlock(scratch);
    if (!ReadBlockBack(second)) std::abort();
    const CBlockSummary once = SummariseBlock();
    if (!ReadBlockBack(StoreBlock(scratch)) || SummariseBlock() != once) std::abort();
}

}  // namespace early_fuzz
