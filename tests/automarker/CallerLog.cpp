// The logging caller callbacks of the bridge tests.
#include "CallerLog.h"

#include <cstring>

CCallerLog g_callerLog;

void CCallerLog::Reset() {
    std::lock_guard lock(m_mutex);
    m_calls.clear();
    m_pWatched = nullptr;
    m_watchedCount = 0;
    m_inCallback1 = nullptr;
    m_callback2AnswersZero = false;
}

void CCallerLog::Watch(const std::vector<AMPiece>& pieces) {
    std::lock_guard lock(m_mutex);
    m_pWatched = pieces.data();
    m_watchedCount = pieces.size();
}

std::vector<CCallerCall> CCallerLog::Calls() {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

namespace {

void Log(int which, std::int32_t a, std::int32_t b) {
    std::lock_guard lock(g_callerLog.m_mutex);
    CCallerCall call{which, a, b, std::this_thread::get_id(), {}};
    if (g_callerLog.m_pWatched)
        call.m_pieces.assign(g_callerLog.m_pWatched,
                             g_callerLog.m_pWatched + g_callerLog.m_watchedCount);
    g_callerLog.m_calls.push_back(std::move(call));
}

}  // namespace

std::int32_t CallerCallback1(std::int32_t a, std::int32_t b) {
    Log(1, a, b);
    if (g_callerLog.m_inCallback1) g_callerLog.m_inCallback1();
    return 100 + a;
}

std::int32_t CallerCallback2(std::int32_t a, std::int32_t b) {
    Log(2, a, b);
    return g_callerLog.m_callback2AnswersZero ? 0 : 200 + a;
}

std::int32_t CallerCallback3(std::int32_t a) {
    Log(3, a, 0);
    return 300 + a;
}

bool SameWords(const AMPiece& a, const AMPiece& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
