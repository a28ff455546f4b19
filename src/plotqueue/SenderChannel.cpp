// Synchronous messages from the sender thread.
#include "plotqueue/SenderChannel.h"

#include <chrono>

void CSenderChannel::Send(CSenderMessage message) {
    std::unique_lock lock(m_mutex);
    m_pending = std::move(message);
    // This number is the message's ticket: the second message ever posted gets 2, and its Send
    // returns once m_nHandled has reached 2.
    const std::uint64_t mine = ++m_nPosted;
    m_cv.notify_all();
    if (m_fnWake) {
        // The wake runs without the mutex, so an interface thread it rouses can enter Serve
        // without blocking on this one.
        lock.unlock();
        m_fnWake();
        lock.lock();
    }
    m_cv.wait(lock, [&] { return m_nHandled >= mine; });
}

bool CSenderChannel::Serve(int waitMs, const std::function<void(const CSenderMessage&)>& handle) {
    std::unique_lock lock(m_mutex);
    if (!m_cv.wait_for(lock, std::chrono::milliseconds(waitMs),
                       [&] { return m_pending.has_value(); }))
        return false;
    CSenderMessage message = std::move(*m_pending);
    m_pending.reset();
    const std::uint64_t seq = m_nPosted;
    const bool last = message.m_eKind != CSenderMessage::Progress;
    if (last) {
        m_nHandled = seq;
        m_cv.notify_all();
    }
    // The handler runs unlocked; for Progress the sender stays blocked in Send until the handler
    // has returned.
    lock.unlock();
    handle(message);
    if (!last) {
        lock.lock();
        m_nHandled = seq;
        m_cv.notify_all();
    }
    return true;
}
