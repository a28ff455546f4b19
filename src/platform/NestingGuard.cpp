/*
 * Entry sets the caller's busy flag and raises a per-thread count; the destructor undoes both only
 * for a guard that entered.
 */
#include "platform/NestingGuard.h"

namespace {
thread_local int t_nNesting = 0;
}  // namespace

CNestingGuard::CNestingGuard(std::uint8_t& busy) noexcept {
    if (busy || t_nNesting >= kMaxEvalNesting) return;
    busy = 1;
    ++t_nNesting;
    m_pBusy = &busy;
}

CNestingGuard::~CNestingGuard() {
    if (!m_pBusy) return;
    *m_pBusy = 0;
    --t_nNesting;
}

int CNestingGuard::Depth() { return t_nNesting; }
