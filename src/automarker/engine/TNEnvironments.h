// CTNEnvironments: the stand-in engine's environments, copies of the pieces kept
// between "GetTNEnvironment" and "DeleteTNEnvironment" behind an int handle.
#pragma once

#include "automarker/TNApi.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

class CTNEnvironments {
public:
    static constexpr std::size_t kMaxOpen = 64;

    static CTNEnvironments& Get();

    // Keeps a copy of the pieces; the new handle, or 0 when kMaxOpen are open.
    std::int32_t Open(const TNPiece* pPieces, std::int32_t pieceCount);
    // Drops an environment; false when the handle names none.
    bool Close(std::int32_t handle);
    // A copy of an environment's pieces, or nothing when the handle names none.
    std::optional<std::vector<TNPiece>> Pieces(std::int32_t handle) const;

private:
    mutable std::mutex m_mutex;
    std::map<std::int32_t, std::vector<TNPiece>> m_open;
    std::int32_t m_lastHandle = 0;
};
