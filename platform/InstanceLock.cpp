#include "platform/InstanceLock.hpp"

#include "platform/FileOps.hpp"

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr const char* kRequest = "present ";
constexpr std::size_t kMaxMessage = 1024;

// The settings file as the kernel sees it, so that two spellings of one file give one name: the
// links at the path are followed to the file they name (which may not exist yet), and that
// file's folder is made canonical.
std::string CanonicalPath(const std::string& path) {
    std::string target;
    if (ResolveSymlinks(path, target) != 0)
        target = path;
    const std::string dir = SystemFolderOf(target);
    const std::string file = SystemFileNameOf(target);
    char* real = ::realpath(dir.empty() ? "." : dir.c_str(), nullptr);
    if (!real)
        return target;
    std::string out = std::string(real) + "/" + file;
    std::free(real);
    return out;
}

std::uint64_t Fnv1a(const std::string& s) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

sockaddr_un AddressOf(const std::string& name, socklen_t& length) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, name.data(), name.size());
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size());
    return addr;
}

bool SameUser(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

// Waits until fd is ready for events, up to the deadline.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, static_cast<int>(left.count()));
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
    }
}

// Reads one line (without its LF) of at most kMaxMessage bytes before the deadline.
bool ReadLine(int fd, std::string& line, std::chrono::steady_clock::time_point deadline) {
    line.clear();
    char buf[256];
    while (line.size() < kMaxMessage) {
        if (!WaitFor(fd, POLLIN, deadline))
            return false;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        line.append(buf, static_cast<std::size_t>(n));
        if (const std::size_t lf = line.find('\n'); lf != std::string::npos) {
            line.resize(lf);
            return true;
        }
    }
    return false;
}

bool WriteAll(int fd, const std::string& s) {
    std::size_t done = 0;
    while (done < s.size()) {
        const ssize_t n = ::send(fd, s.data() + done, s.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

TInstanceLock::TInstanceLock(const std::string& settingsPath) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx",
                  static_cast<unsigned long long>(Fnv1a(CanonicalPath(settingsPath))));
    name_ = std::string(1, '\0') + "marlix-" + std::to_string(::getuid()) + "-" + hex;
}

TInstanceLock::~TInstanceLock() = default;

TInstanceLock::TResult TInstanceLock::Acquire() {
    if (fd_.IsOpen())
        return TResult::Taken;
    TUniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.IsOpen())
        return TResult::Unavailable;
    socklen_t length = 0;
    const sockaddr_un addr = AddressOf(name_, length);
    if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&addr), length) != 0)
        return errno == EADDRINUSE ? TResult::Busy : TResult::Unavailable;
    if (::listen(fd.Get(), 8) != 0)
        return TResult::Unavailable;
    fd_ = std::move(fd);
    return TResult::Taken;
}

bool TInstanceLock::AskToPresent(const std::string& startupId, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Non-blocking, so that a holder whose queue is full (it hangs) fails the connect at once.
    const TUniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    const int fd = socket.Get();
    if (fd < 0)
        return false;
    socklen_t length = 0;
    const sockaddr_un addr = AddressOf(name_, length);
    std::string reply;
    // A holder of another user could only be squatting on the name: it is not asked.
    const bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), length) == 0 &&
                          SameUser(fd) &&
                          WriteAll(fd, kRequest + startupId.substr(0, kMaxMessage / 2) + "\n") &&
                          ReadLine(fd, reply, deadline);
    return answered && reply == "ok";
}

// One request per connection. A peer that sends nothing holds up the loop for half a second at
// most.
void TInstanceLock::AnswerRequest(const std::function<bool(const std::string&)>& present) {
    if (!fd_.IsOpen())
        return;
    const TUniqueFd connection(::accept4(fd_.Get(), nullptr, nullptr, SOCK_CLOEXEC));
    const int peer = connection.Get();
    if (peer < 0)
        return;
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    // A request still queued from a start that gave up waiting is not answered: that start has
    // gone on or ended.
    pollfd gone{peer, POLLRDHUP, 0};
    if (SameUser(peer) && ReadLine(peer, line, deadline) &&
        line.compare(0, std::strlen(kRequest), kRequest) == 0 && ::poll(&gone, 1, 0) == 0) {
        const bool presented = present && present(line.substr(std::strlen(kRequest)));
        WriteAll(peer, presented ? "ok\n" : "no\n");
    }
}
