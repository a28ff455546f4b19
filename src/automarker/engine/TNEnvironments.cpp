// The stand-in engine's environment table. Handles count up from 1 and skip any
// still open when they wrap, so a stale handle never names a newer environment
// until two thousand million environments later.
#include "automarker/engine/TNEnvironments.h"

#include <limits>

CTNEnvironments& CTNEnvironments::Get() {
    static CTNEnvironments s_environments;
    return s_environments;
}

std::int32_t CTNEnvironments::Open(const TNPiece* pPieces, std::int32_t pieceCount) {
    std::vector<TNPiece> pieces(pPieces, pPieces + pieceCount);
    std::lock_guard lock(m_mutex);
    if (m_open.size() >= kMaxOpen) return 0;
    do {
        const bool wraps = m_lastHandle == std::numeric_limits<std::int32_t>::max();
        m_lastHandle = wraps ? 1 : m_lastHandle + 1;
    } while (m_open.count(m_lastHandle) != 0);
    m_open.emplace(m_lastHandle, std::move(pieces));
    return m_lastHandle;
}

bool CTNEnvironments::Close(std::int32_t handle) {
    std::lock_guard lock(m_mutex);
    return m_open.erase(handle) != 0;
}

std::optional<std::vector<TNPiece>> CTNEnvironments::Pieces(std::int32_t handle) const {
    std::lock_guard lock(m_mutex);
    auto found = m_open.find(handle);
    if (found == m_open.end()) return std::nullopt;
    return found->second;
}
