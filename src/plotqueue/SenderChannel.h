// The sender thread's messages to the user-interface thread. A message is sent
// synchronously: the sender waits until the interface thread has handled it, so at most
// one is pending. The last message of a send (sent or failed) is acknowledged before
// its handler runs, because that handler waits for the sender thread to end.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

struct CSenderMessage {
    enum EKind { FileSent = 1124, Progress = 1125, SendFailed = 1127, FileChanged = 1128 };
    EKind m_eKind = Progress;
    std::string m_strError;  // SendFailed: why
};

class CSenderChannel {
public:
    // Called on the sender thread after a message was posted; the program uses it to
    // wake its event loop. Set before any sender starts.
    void SetWake(std::function<void()> wake) { m_fnWake = std::move(wake); }

    // Sender side: posts the message and returns once it has been handled.
    void Send(CSenderMessage message);

    // Interface side: waits up to waitMs for a message and hands it to handle.
    // Returns whether a message was handled.
    bool Serve(int waitMs, const std::function<void(const CSenderMessage&)>& handle);

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::optional<CSenderMessage> m_pending;
    std::uint64_t m_nPosted = 0;
    std::uint64_t m_nHandled = 0;
    std::function<void()> m_fnWake;
};
