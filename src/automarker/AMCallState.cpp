// The per-call state of the bridge's callbacks and the six callbacks themselves.
// The back-copy runs under the lock; the caller's callback runs outside it, with a
// running count that the ending call waits on, so the copied arrays are never
// freed under a callback.
#include "automarker/AMCallState.h"

CAMCallState& CAMCallState::Get() {
    static CAMCallState s_state;
    return s_state;
}

bool CAMCallState::Claim(EAMCallKind kind) {
    std::lock_guard lock(m_mutex);
    if (m_kind != EAMCallKind::None) return false;
    m_kind = kind;
    m_open = false;
    return true;
}

void CAMCallState::Open(AMPiece* pCallerPieces, const TNPiece* pEnginePieces,
                        std::int32_t pieceCount, AMTwoIntCallback pfnCallback1,
                        AMTwoIntCallback pfnCallback2, AMOneIntCallback pfnCallback3) {
    std::lock_guard lock(m_mutex);
    m_pCallerPieces = pCallerPieces;
    m_pEnginePieces = pEnginePieces;
    m_pieceCount = pieceCount;
    m_pfnCallback1 = pfnCallback1;
    m_pfnCallback2 = pfnCallback2;
    m_pfnCallback3 = pfnCallback3;
    m_open = true;
}

void CAMCallState::Close() {
    std::unique_lock lock(m_mutex);
    m_open = false;
    m_idle.wait(lock, [this] { return m_running == 0; });
}

void CAMCallState::Release() {
    Close();
    std::lock_guard lock(m_mutex);
    m_pCallerPieces = nullptr;
    m_pEnginePieces = nullptr;
    m_pieceCount = 0;
    m_pfnCallback1 = m_pfnCallback2 = nullptr;
    m_pfnCallback3 = nullptr;
    m_kind = EAMCallKind::None;
}

bool CAMCallState::Enter(EAMCallKind kind) {
    // Called with the lock held.
    if (!m_open || m_kind != kind) return false;
    ++m_running;
    return true;
}

void CAMCallState::Leave() {
    std::lock_guard lock(m_mutex);
    if (--m_running == 0) m_idle.notify_all();
}

namespace {

// Nothing may unwind into the engine: neither our own failures nor an exception
// thrown by a caller's callback (the running count must come down again, too).
template <class TFunction>
std::int32_t Guarded(TFunction&& function) noexcept {
    try {
        return function();
    } catch (...) {
        return 0;
    }
}

}  // namespace

std::int32_t CAMCallState::Callback1(EAMCallKind kind, std::int32_t a, std::int32_t b) {
    AMTwoIntCallback pfn = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (!Enter(kind)) return 0;
        // The engine has written its results into words 1 to 7 and 20 of its pieces.
        for (std::int32_t i = 0; i < m_pieceCount; ++i) {
            const std::int32_t* from = m_pEnginePieces[i].m_words;
            std::int32_t* to = m_pCallerPieces[i].m_words;
            for (int w = 1; w <= 7; ++w) to[w] = from[w];
            to[16] = from[20];
        }
        pfn = m_pfnCallback1;
    }
    std::int32_t result = pfn ? Guarded([&] { return pfn(a, b); }) : 0;
    Leave();
    return result;
}

std::int32_t CAMCallState::Callback2(EAMCallKind kind, std::int32_t a, std::int32_t b) {
    AMTwoIntCallback pfn = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (!Enter(kind)) return 0;
        pfn = m_pfnCallback2;
    }
    std::int32_t result = pfn ? Guarded([&] { return pfn(a, b); }) : 0;
    Leave();
    return result;
}

std::int32_t CAMCallState::Callback3(EAMCallKind kind, std::int32_t a) {
    AMOneIntCallback pfn = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (!Enter(kind)) return 0;
        pfn = m_pfnCallback3;
    }
    std::int32_t result = pfn ? Guarded([&] { return pfn(a); }) : 0;
    Leave();
    return result;
}

std::int32_t AMCallback1(std::int32_t a, std::int32_t b) {
    return Guarded([&] { return CAMCallState::Get().Callback1(EAMCallKind::Marker, a, b); });
}
std::int32_t AMCallback2(std::int32_t a, std::int32_t b) {
    return Guarded([&] { return CAMCallState::Get().Callback2(EAMCallKind::Marker, a, b); });
}
std::int32_t AMCallback3(std::int32_t a) {
    return Guarded([&] { return CAMCallState::Get().Callback3(EAMCallKind::Marker, a); });
}
std::int32_t AMOptCallback1(std::int32_t a, std::int32_t b) {
    return Guarded([&] { return CAMCallState::Get().Callback1(EAMCallKind::Optimise, a, b); });
}
std::int32_t AMOptCallback2(std::int32_t a, std::int32_t b) {
    return Guarded([&] { return CAMCallState::Get().Callback2(EAMCallKind::Optimise, a, b); });
}
std::int32_t AMOptCallback3(std::int32_t a) {
    return Guarded([&] { return CAMCallState::Get().Callback3(EAMCallKind::Optimise, a); });
}
