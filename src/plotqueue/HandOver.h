// Single instance and hand-over between starts of the plot-queue program: a per-user
// lock file held under flock by the running instance, and a local socket on which a
// second start hands over one path (at most 519 bytes and a zero) and waits until the
// running instance has queued it. Both live in a private per-user folder.
#pragma once

#include <functional>
#include <memory>
#include <string>

// $XDG_RUNTIME_DIR/spindrel, or /tmp/spindrel-<uid>; created with mode 0700. Empty when
// no private folder can be had (another user owns it, or it is open to others).
std::string HandOverFolder();

// The largest hand-over: a path of up to 519 bytes and its terminating zero.
constexpr std::size_t kHandOverBytes = 520;

class CHandOverServer {
public:
    // Takes the single-instance lock in folder. Nothing when another instance holds it.
    static std::unique_ptr<CHandOverServer> Claim(const std::string& folder);
    ~CHandOverServer();
    CHandOverServer(const CHandOverServer&) = delete;
    CHandOverServer& operator=(const CHandOverServer&) = delete;

    // Starts taking hand-overs; false when the socket cannot be made (they are lost).
    bool Listen();
    int ListenFd() const { return m_fdListen; }
    // Accepts a waiting second start, if any, reads its request and hands the path (empty
    // for a plain start) to receive; replies once receive has returned. Requests of
    // other users, longer than 520 bytes or not complete within readTimeoutMs are dropped.
    void ServeOne(const std::function<void(const std::string&)>& receive, int readTimeoutMs = 2000);

private:
    explicit CHandOverServer(std::string folder, int fdLock)
        : m_strFolder(std::move(folder)), m_fdLock(fdLock) {}
    std::string m_strFolder;
    int m_fdLock = -1;
    int m_fdListen = -1;
};

enum class EHandOver { Delivered, NoInstance, TooLong };

// A second start's side: hands the path (empty: only activate the window) to the
// running instance and returns once it has been queued, or when none answers.
EHandOver SendHandOver(const std::string& folder, const std::string& path, int timeoutMs);
