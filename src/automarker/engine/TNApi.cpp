// libtnapi.so, the stand-in marker engine: its four entry points read the bridge's
// arguments, lay the pieces out with CMarkerMaker and report through the three
// callbacks. Conventions: engine/MarkerMaker.h.
#include "automarker/TNApi.h"

#include "automarker/engine/MarkerMaker.h"
#include "automarker/engine/TNEnvironments.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

constexpr std::int32_t kTNNoMemory = -206;

struct CTNMarkerArgs {
    TNPiece* m_pPieces = nullptr;
    std::int32_t m_pieceCount = 0;
    const TNOutline* m_pOutlines = nullptr;
    AMVertex* const* m_ppVertices = nullptr;
    std::int32_t m_outlineCount = 0;
    std::int32_t m_width = 0;
    std::int32_t m_gap = 0;
    AMTwoIntCallback m_pfnCallback1 = nullptr;
    AMTwoIntCallback m_pfnCallback2 = nullptr;
    AMOneIntCallback m_pfnCallback3 = nullptr;
};

// The bounding box of the piece's outline; false when the outline is missing,
// empty or not backed by vertices.
bool FindOutlineBox(const CTNMarkerArgs& a, std::int32_t index, CMarkerItem& item) {
    if (index < 0 || index >= a.m_outlineCount) return false;
    const std::int32_t count = a.m_pOutlines[index].m_words[0];
    const AMVertex* pVertices = a.m_ppVertices[index];
    if (count <= 0 || !pVertices) return false;
    item.m_minX = item.m_maxX = pVertices[0].m_words[0];
    item.m_minY = item.m_maxY = pVertices[0].m_words[1];
    for (std::int32_t k = 1; k < count; ++k) {
        item.m_minX = std::min<std::int64_t>(item.m_minX, pVertices[k].m_words[0]);
        item.m_maxX = std::max<std::int64_t>(item.m_maxX, pVertices[k].m_words[0]);
        item.m_minY = std::min<std::int64_t>(item.m_minY, pVertices[k].m_words[1]);
        item.m_maxY = std::max<std::int64_t>(item.m_maxY, pVertices[k].m_words[1]);
    }
    return true;
}

void WritePiece(TNPiece& piece, const CMarkerPlacement& p) {
    std::int32_t* w = piece.m_words;
    if (p.m_placed) {
        w[1] = p.m_offsetX;
        w[2] = p.m_offsetY;
        w[3] = 0;
        w[4] = p.m_column;
        w[5] = p.m_order;
        w[6] = p.m_width;
        w[7] = p.m_height;
    } else {
        std::fill(w + 1, w + 8, 0);
    }
    w[20] = p.m_placed ? 1 : 0;
}

// pKeepFrom: null for a fresh layout; else the pieces whose placed flag and words
// 1 to 3 say what stays (indices past its end fall back to the piece itself).
std::int32_t RunMarker(const CTNMarkerArgs& a, CMarkerMaker::EOrder order, bool keepPlaced,
                       const std::vector<TNPiece>* pKeepFrom) {
    if (a.m_pieceCount < 0 || a.m_outlineCount < 0 || (a.m_pieceCount > 0 && !a.m_pPieces) ||
        (a.m_outlineCount > 0 && (!a.m_pOutlines || !a.m_ppVertices)))
        return kTNBadArguments;
    if (a.m_width <= 0 || a.m_gap < 0) return kTNBadWidth;

    const auto count = static_cast<std::size_t>(a.m_pieceCount);
    std::vector<CMarkerItem> items(count);
    for (std::size_t i = 0; i < count; ++i) {
        const TNPiece& piece = a.m_pPieces[i];
        items[i].m_hasOutline = FindOutlineBox(a, piece.m_words[8], items[i]);
        if (!keepPlaced) continue;
        const TNPiece& source = pKeepFrom && i < pKeepFrom->size() ? (*pKeepFrom)[i] : piece;
        if (source.m_words[20] == 1 && source.m_words[3] == 0) {
            items[i].m_keep = true;
            items[i].m_keepX = source.m_words[1];
            items[i].m_keepY = source.m_words[2];
        }
    }

    CMarkerMaker maker(a.m_width, a.m_gap);
    const std::int32_t total = a.m_pieceCount;
    const bool finished = maker.Place(items, order, [&](std::int32_t handled) {
        const std::int32_t answer = a.m_pfnCallback2 ? a.m_pfnCallback2(handled, total) : 0;
        if (a.m_pfnCallback3)
            a.m_pfnCallback3(static_cast<std::int32_t>(std::int64_t{handled} * 100 / total));
        return answer == 0;
    });
    if (!finished) return kTNCancelled;

    for (std::size_t i = 0; i < count; ++i) WritePiece(a.m_pPieces[i], maker.Placements()[i]);
    const std::int64_t length =
        std::min<std::int64_t>(maker.Length(), std::numeric_limits<std::int32_t>::max());
    if (a.m_pfnCallback1) a.m_pfnCallback1(maker.PlacedCount(), static_cast<std::int32_t>(length));
    return maker.PlacedCount();
}

template <class TFunction>
std::int32_t Guarded(TFunction&& function) noexcept {
    try {
        return function();
    } catch (...) {
        return kTNNoMemory;
    }
}

}  // namespace

extern "C" {

std::int32_t Tessellon(
    std::int32_t, TNPiece* a2Pieces, std::int32_t a3PieceCount, TNOutline* a4Outlines,
    AMVertex** a5Vertices, std::int32_t a6OutlineCount, AMRecord8*, std::int32_t, TNRecord44*,
    std::int32_t, AMRecord20*, std::int32_t, std::int32_t, AMRecord16*, std::int32_t,
    AMRecord68*, std::int32_t, std::int32_t a18, std::int32_t a19, std::int32_t, std::int32_t,
    std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
    std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
    std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
    std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
    std::int32_t, std::int32_t, std::int32_t, std::int32_t, AMTwoIntCallback a50Callback1,
    AMTwoIntCallback a51Callback2, AMOneIntCallback a52Callback3, std::int32_t) {
    return Guarded([&] {
        const CTNMarkerArgs args{a2Pieces,   a3PieceCount, a4Outlines,   a5Vertices,
                                 a6OutlineCount, a18,      a19,          a50Callback1,
                                 a51Callback2,   a52Callback3};
        return RunMarker(args, CMarkerMaker::EOrder::Given, false, nullptr);
    });
}

std::int32_t TessellonMOS(
    std::int32_t, std::int32_t a2Environment, TNPiece* a3Pieces, std::int32_t a4PieceCount,
    TNOutline* a5Outlines, AMVertex** a6Vertices, std::int32_t a7OutlineCount, AMRecord8*,
    std::int32_t, TNRecord44*, std::int32_t, AMRecord20*, std::int32_t, std::int32_t,
    AMRecord16*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
    std::int32_t, std::int32_t, std::int32_t a23, std::int32_t a24, std::int32_t, std::int32_t,
    std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
    std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
    std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
    std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
    std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t a55Mode,
    AMTwoIntCallback a56Callback1, AMTwoIntCallback a57Callback2,
    AMOneIntCallback a58Callback3, std::int32_t) {
    return Guarded([&] {
        if (a55Mode != 0 && a55Mode != 1 && a55Mode != 4) return kTNBadMode;
        std::optional<std::vector<TNPiece>> environment;
        if (a2Environment != 0) {
            environment = CTNEnvironments::Get().Pieces(a2Environment);
            if (!environment) return kTNNoEnvironment;
        }
        const CTNMarkerArgs args{a3Pieces,       a4PieceCount, a5Outlines,   a6Vertices,
                                 a7OutlineCount, a23,          a24,          a56Callback1,
                                 a57Callback2,   a58Callback3};
        const auto order =
            a55Mode == 4 ? CMarkerMaker::EOrder::LongestFirst : CMarkerMaker::EOrder::Given;
        return RunMarker(args, order, a55Mode == 1, environment ? &*environment : nullptr);
    });
}

std::int32_t GetTNEnvironment(TNPiece* pieces, std::int32_t pieceCount) {
    if (pieceCount < 0 || (pieceCount > 0 && !pieces)) return 0;
    return Guarded([&] { return CTNEnvironments::Get().Open(pieces, pieceCount); });
}

std::int32_t DeleteTNEnvironment(std::int32_t value) {
    return Guarded([&] { return CTNEnvironments::Get().Close(value) ? 1 : 0; });
}

}  // extern "C"
