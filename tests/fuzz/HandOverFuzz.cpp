// libFuzzer target over the hand-over a second start of the plot queue sends
// the running one: any bytes written to the socket and the writer gone, the
// running side hands on a path only when a zero ends it within the limit,
// exactly the bytes before that zero, and answers then alone.
#include "plotqueue/HandOver.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

CHandOverServer& Server(std::string* folder) {
    static std::string made;
    static const std::unique_ptr<CHandOverServer> server = [] {
        char pattern[] = "/tmp/hand-over-fuzz-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        made = pattern;
        std::unique_ptr<CHandOverServer> s = CHandOverServer::Claim(made);
        if (!s || !s->Listen()) std::abort();
        return s;
    }();
    *folder = made;
    return *server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // More than the limit only tells that the rest is never read.
    if (size > 2 * kHandOverBytes) return 0;
    std::string folder;
    CHandOverServer& server = Server(&folder);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = folder + "/spindrel.sock";
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) std::abort();
    if (size && send(fd, data, size, MSG_NOSIGNAL) != static_cast<ssize_t>(size)) std::abort();
    shutdown(fd, SHUT_WR);
    bool received = false;
    std::string got;
    server.ServeOne([&](const std::string& p) {
        received = true;
        got = p;
    }, 1000);
    const void* zero = std::memchr(data, '\0', std::min(size, kHandOverBytes));
    const bool complete = zero != nullptr;
    if (received != complete) std::abort();
    if (complete && got != std::string(reinterpret_cast<const char*>(data),
                                       static_cast<const uint8_t*>(zero) - data))
        std::abort();
    char ack = 0;
    const ssize_t n = read(fd, &ack, 1);
    if (complete ? (n != 1 || ack != 1) : n > 0) std::abort();
    close(fd);
    return 0;
}
