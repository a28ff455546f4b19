// CAMCallState: what the bridge's callbacks need while one export runs: the
// caller's pieces and callbacks and the engine's piece array. One call runs at a
// time; the state belongs to that call, not to a thread, because the engine may
// call back from any thread. No lock is held while a caller's callback runs.
#pragma once

#include "automarker/TNApi.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

enum class EAMCallKind { None, Marker, Optimise, Environment };

class CAMCallState {
public:
    // The one state of this library.
    static CAMCallState& Get();

    // Claims the library for one call; false when another call is running.
    bool Claim(EAMCallKind kind);
    // Opens the callbacks of the claimed call: from now on they copy back into
    // pCallerPieces and reach the caller's callbacks.
    void Open(AMPiece* pCallerPieces, const TNPiece* pEnginePieces, std::int32_t pieceCount,
              AMTwoIntCallback pfnCallback1, AMTwoIntCallback pfnCallback2,
              AMOneIntCallback pfnCallback3);
    // Closes the callbacks and waits for those still running on other threads;
    // after it, no callback touches the call's arrays.
    void Close();
    // Ends the call (closing the callbacks first) and frees the library for the next.
    void Release();

    // The bridge's callbacks for a call of the given kind; they do nothing and
    // return 0 when no call of that kind has its callbacks open.
    std::int32_t Callback1(EAMCallKind kind, std::int32_t a, std::int32_t b);
    std::int32_t Callback2(EAMCallKind kind, std::int32_t a, std::int32_t b);
    std::int32_t Callback3(EAMCallKind kind, std::int32_t a);

private:
    // Marks one callback as running and returns whether the call is open for it.
    bool Enter(EAMCallKind kind);
    void Leave();

    std::mutex m_mutex;
    std::condition_variable m_idle;
    EAMCallKind m_kind = EAMCallKind::None;
    bool m_open = false;
    int m_running = 0;
    AMPiece* m_pCallerPieces = nullptr;
    const TNPiece* m_pEnginePieces = nullptr;
    std::int32_t m_pieceCount = 0;
    AMTwoIntCallback m_pfnCallback1 = nullptr;
    AMTwoIntCallback m_pfnCallback2 = nullptr;
    AMOneIntCallback m_pfnCallback3 = nullptr;
};

// Claims the library on construction and releases it on destruction.
class CAMCallClaim {
public:
    explicit CAMCallClaim(EAMCallKind kind) : m_claimed(CAMCallState::Get().Claim(kind)) {}
    CAMCallClaim(const CAMCallClaim&) = delete;
    CAMCallClaim& operator=(const CAMCallClaim&) = delete;
    ~CAMCallClaim() {
        if (m_claimed) CAMCallState::Get().Release();
    }
    bool IsClaimed() const { return m_claimed; }

private:
    bool m_claimed;
};

// The callbacks handed to the engine: the first set for TessellonAM, the second
// for TessellonOpt. The engine calls them with the C calling convention.
std::int32_t AMCallback1(std::int32_t a, std::int32_t b);
std::int32_t AMCallback2(std::int32_t a, std::int32_t b);
std::int32_t AMCallback3(std::int32_t a);
std::int32_t AMOptCallback1(std::int32_t a, std::int32_t b);
std::int32_t AMOptCallback2(std::int32_t a, std::int32_t b);
std::int32_t AMOptCallback3(std::int32_t a);
