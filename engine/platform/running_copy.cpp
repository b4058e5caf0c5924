/*
 * Both ends of the raise exchange derive the same abstract socket address from the folder. The
 * listening side is polled: each takeRaiseRequest() accepts new callers, reads what has arrived
 * and keeps unfinished callers in a list for the next call, so a slow caller cannot stall a frame.
 * The asking side blocks instead, but waits for the reply only up to a deadline. Any failure there
 * comes out as false, which the caller treats as nobody answering.
 */
#include "engine/platform/running_copy.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>

namespace engine {

namespace {

constexpr std::string_view kRequest = "raise\n";
constexpr std::string_view kAnswer = "raised\n";
// A caller that connects and says nothing is dropped after this.
constexpr std::chrono::seconds kCallerPatience{2};

// Sets `length` only when an address is returned. The name always fits sun_path: a 15-byte prefix
// and two numbers of at most 20 digits around a dash make 56 bytes.
std::optional<sockaddr_un> addressOf(const std::filesystem::path& folder, socklen_t& length) {
    const std::string name = raiseSocketName(folder);
    if (name.empty()) return std::nullopt;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path[0] stays 0: an abstract name, never a file.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    // In an abstract address every byte within the length counts as part of the name, trailing
    // zeros included. Both sides must therefore pass this exact length, not sizeof address, or
    // they would not meet. A 23-byte name gives 2 + 1 + 23 = 26.
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return address;
}

// Abstract sockets have no file permissions, so the kernel's record of the peer's user id is
// checked instead. A failed query counts as a different user.
bool sameUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

}  // namespace

// Named by the folder's device and inode, so every path that reaches the
// folder (links, "..") agrees.
std::string raiseSocketName(const std::filesystem::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return "";
    return "tinytown-raise-" + std::to_string(info.st_dev) + "-" + std::to_string(info.st_ino);
}

std::unique_ptr<RaiseListener> RaiseListener::listen(const std::filesystem::path& folder,
                                                     Log& log) {
    socklen_t length = 0;
    const auto address = addressOf(folder, length);
    // Without an address no socket is made, and the -1 ends the condition below before the empty
    // optional is dereferenced.
    const int fd = address ? ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0) : -1;
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&*address), length) != 0 ||
        ::listen(fd, 4) != 0) {
        log.warning("A second launch cannot bring this window to the front (" +
                    std::string(std::strerror(errno)) + "); it will only refuse to start");
        if (fd >= 0) ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<RaiseListener>(new RaiseListener(fd));
}

RaiseListener::~RaiseListener() {
    for (const Caller& caller : callers_) ::close(caller.fd);
    ::close(fd_);
}

// Takes the whole backlog in one go. Accepted sockets do not inherit the listener's non-blocking
// flag on Linux, so accept4 sets it again; without it the recv in takeRaiseRequest() could block.
void RaiseListener::acceptCallers() {
    for (;;) {
        const int caller = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (caller < 0) return;  // none waiting (or a transient error: next frame)
        if (!sameUser(caller)) {
            ::close(caller);
            continue;
        }
        callers_.push_back({caller, std::chrono::steady_clock::now() + kCallerPatience, {}});
    }
}

bool RaiseListener::takeRaiseRequest() {
    acceptCallers();
    bool asked = false;
    const auto now = std::chrono::steady_clock::now();
    for (auto it = callers_.begin(); it != callers_.end();) {
        char buffer[16];
        // One read for each caller and call. A request may come in pieces: "rai" is kept in
        // `received`, and "se\n" in a later call completes the 6 bytes.
        const ssize_t n = ::recv(it->fd, buffer, sizeof buffer, 0);
        if (n > 0) it->received.append(buffer, static_cast<std::size_t>(n));
        const bool waiting = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        bool done = false;
        if (it->received.size() >= kRequest.size()) {
            if (it->received.compare(0, kRequest.size(), kRequest) == 0) {
                asked = true;
                (void)::send(it->fd, kAnswer.data(), kAnswer.size(), MSG_NOSIGNAL);
            }
            done = true;
        } else if (!waiting && n <= 0) {
            // A return of 0 means the peer closed its end before sending a full request.
            done = true;  // hung up, or an error
        } else if (now >= it->giveUp) {
            done = true;
        }
        if (done) {
            ::close(it->fd);
            it = callers_.erase(it);
        } else {
            ++it;
        }
    }
    // Several requests in one call merge into a single true.
    return asked;
}

bool askRunningCopyToRaise(const std::filesystem::path& folder,
                           std::chrono::milliseconds timeout) {
    socklen_t length = 0;
    const auto address = addressOf(folder, length);
    if (!address) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool answered = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), length) == 0 &&
        ::send(fd, kRequest.data(), kRequest.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(kRequest.size())) {
        std::string received;
        const auto giveUp = std::chrono::steady_clock::now() + timeout;
        while (received.size() < kAnswer.size()) {
            // Recomputed on each pass, so the timeout bounds the whole reply and not each piece of
            // it.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                giveUp - std::chrono::steady_clock::now());
            // Stops here because poll() takes a negative timeout as waiting without limit.
            if (left.count() <= 0) break;
            pollfd wait{fd, POLLIN, 0};
            const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) break;
            char buffer[16];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            received.append(buffer, static_cast<std::size_t>(n));
        }
        // A reply cut short by the deadline or a hang-up compares unequal, so only the full
        // "raised\n" counts.
        answered = received.compare(0, kAnswer.size(), kAnswer) == 0;
    }
    ::close(fd);
    return answered;
}

}  // namespace engine
