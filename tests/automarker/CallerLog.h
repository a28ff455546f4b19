// The caller's side of the callbacks in the bridge tests: three plain C callbacks
// that log their arguments and thread, snapshot the caller's pieces as they are
// when the callback runs, and answer 100, 200 or 300 plus their first argument.
#pragma once

#include "automarker/public/VarnolithAM.h"

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

struct CCallerCall {
    int m_which;  // 1, 2 or 3
    std::int32_t m_a, m_b;
    std::thread::id m_thread;
    std::vector<AMPiece> m_pieces;  // the watched pieces when the callback ran
};

struct CCallerLog {
    std::mutex m_mutex;
    std::vector<CCallerCall> m_calls;
    const AMPiece* m_pWatched = nullptr;
    std::size_t m_watchedCount = 0;
    std::function<void()> m_inCallback1;  // runs inside callback 1
    bool m_callback2AnswersZero = false;  // else 200 plus its first argument

    void Reset();
    void Watch(const std::vector<AMPiece>& pieces);
    std::vector<CCallerCall> Calls();
};

extern CCallerLog g_callerLog;

std::int32_t CallerCallback1(std::int32_t a, std::int32_t b);
std::int32_t CallerCallback2(std::int32_t a, std::int32_t b);
std::int32_t CallerCallback3(std::int32_t a);

bool SameWords(const AMPiece& a, const AMPiece& b);
