// Lock file and local socket of the single-instance rule and the hand-over.
#include "plotqueue/HandOver.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The path and its terminating zero must fit sun_path. With the 108 bytes Linux gives it, the
// folder can have at most 93, as the socket name adds 14.
bool SocketAddress(const std::string& folder, sockaddr_un* address) {
    const std::string path = folder + "/spindrel.sock";
    if (path.size() >= sizeof address->sun_path) return false;
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Clamped at 0 because poll takes a negative time-out as waiting without end.
int RemainingMs(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for the descriptor until the deadline; false on time-out or error.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd pfd{fd, events, 0};
        int ready = poll(&pfd, 1, RemainingMs(deadline));
        // A hang-up or error on the descriptor counts as ready too; the caller's next read or send
        // then reports it.
        if (ready > 0) return true;
        // A signal only restarts the wait, with the time left worked out afresh, so the deadline
        // does not move.
        if (ready == 0 || errno != EINTR) return false;
    }
}

}  // namespace

std::string HandOverFolder() {
    std::string folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
        folder = std::string(runtime) + "/spindrel";
    else
        folder = "/tmp/spindrel-" + std::to_string(getuid());
    // The result is ignored because the folder usually exists already; the test below decides.
    // lstat does not follow a symbolic link, so a link in its place is refused, as is mode 0750
    // (0750 & 077 is 050).
    mkdir(folder.c_str(), 0700);
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 077) != 0)
        return {};
    return folder;
}

std::unique_ptr<CHandOverServer> CHandOverServer::Claim(const std::string& folder) {
    const std::string path = folder + "/spindrel.lock";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return nullptr;
    // The lock belongs to the open descriptor and the kernel drops it when the process ends, even
    // by a crash. A lock file left behind therefore blocks nobody, and it is not deleted.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<CHandOverServer>(new CHandOverServer(folder, fd));
}

// The socket is removed while the lock is still held. In the other order a new instance could
// claim the lock and bind its own socket, which this unlink would then take away.
CHandOverServer::~CHandOverServer() {
    if (m_fdListen >= 0) {
        sockaddr_un address{};
        if (SocketAddress(m_strFolder, &address)) unlink(address.sun_path);
        close(m_fdListen);
    }
    close(m_fdLock);
}

bool CHandOverServer::Listen() {
    sockaddr_un address{};
    // A second call while already listening changes nothing and returns true.
    if (m_fdListen >= 0 || !SocketAddress(m_strFolder, &address)) return m_fdListen >= 0;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    // We hold the lock, so a socket left there belongs to an instance that has ended.
    unlink(address.sun_path);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 8) != 0) {
        close(fd);
        return false;
    }
    m_fdListen = fd;
    return true;
}

void CHandOverServer::ServeOne(const std::function<void(const std::string&)>& receive,
                               int readTimeoutMs) {
    if (m_fdListen < 0) return;
    // The listening socket is non-blocking, so with nobody waiting this fails at once and the call
    // returns.
    int fd = accept4(m_fdListen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != getuid()) {
        close(fd);
        return;
    }
    // One deadline covers all reads of the request, so a sender trickling bytes cannot extend it.
    const auto deadline = Clock::now() + std::chrono::milliseconds(readTimeoutMs);
    char buffer[kHandOverBytes];
    std::size_t used = 0;
    bool complete = false;
    while (!complete && used < sizeof buffer && WaitFor(fd, POLLIN, deadline)) {
        ssize_t n = read(fd, buffer + used, sizeof buffer - used);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
        // Only the bytes just read are searched. A path of 519 bytes and its zero fill the buffer
        // exactly; a full buffer without a zero is dropped.
        complete = std::memchr(buffer + used, '\0', static_cast<std::size_t>(n)) != nullptr;
        used += static_cast<std::size_t>(n);
    }
    if (complete) {
        // The zero found above ends the string; a lone zero gives the empty path.
        receive(std::string(buffer));
        const char ack = 1;
        // If receive used up the time, the wait is 0 ms, yet poll still finds a writable socket
        // and the reply goes out.
        if (WaitFor(fd, POLLOUT, deadline)) {
            [[maybe_unused]] ssize_t n = send(fd, &ack, 1, MSG_NOSIGNAL);
        }
    }
    close(fd);
}

EHandOver SendHandOver(const std::string& folder, const std::string& path, int timeoutMs) {
    if (path.size() >= kHandOverBytes) return EHandOver::TooLong;
    sockaddr_un address{};
    if (folder.empty() || !SocketAddress(folder, &address)) return EHandOver::NoInstance;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return EHandOver::NoInstance;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Stays the answer for every later failure, including a reply that does not come in time.
    EHandOver result = EHandOver::NoInstance;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // The zero is sent too, as it marks the end of the request; an empty path is one byte.
        const std::size_t size = path.size() + 1;
        std::size_t sent = 0;
        while (sent < size) {
            ssize_t n = send(fd, path.c_str() + sent, size - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        char ack = 0;
        // A server that drops the request closes without a reply: read returns 0 and the result is
        // not Delivered.
        if (sent == size && WaitFor(fd, POLLIN, deadline) && read(fd, &ack, 1) == 1 && ack == 1)
            result = EHandOver::Delivered;
    }
    close(fd);
    return result;
}
