#include "platform/InstanceLock.hpp"

#include "platform/FileOps.hpp"
#include "platform/PathRules.hpp"

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr const char* kRequest = "present ";
constexpr std::size_t kMaxMessage = 1024;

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

// Where the settings file really is: the links at its path followed to the file they name (which
// may not exist yet).
std::string TargetOf(const std::string& path) {
    std::string target;
    return ResolveSymlinks(path, target) == 0 ? target : path;
}

std::string Hex(std::uint64_t v) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(v));
    return hex;
}

// The messenger's name: the user, and the settings file by the device and inode of its folder and
// its own name, which every path to it shares. A folder that does not exist (yet) is named by the
// nearest folder above it that does, and the path from there.
std::string SocketName(const std::string& target) {
    std::string dir = DirectoryPart(target);
    std::string rest = FileNamePart(target);
    struct stat st {};
    while (::stat(dir.empty() ? "." : dir.c_str(), &st) != 0) {
        const std::string up = DirectoryPart(dir.substr(0, dir.size() - 1));
        if (dir.empty() || up.size() >= dir.size())
            return std::string(1, '\0') + "marlix-" + std::to_string(::getuid()) + "-" +
                   Hex(Fnv1a(target));
        rest = dir.substr(up.size()) + rest;
        dir = up;
    }
    return std::string(1, '\0') + "marlix-" + std::to_string(::getuid()) + "-" +
           Hex(static_cast<std::uint64_t>(st.st_dev)) + "-" +
           Hex(static_cast<std::uint64_t>(st.st_ino)) + "-" + Hex(Fnv1a(rest));
}

constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

// The file to lock: the lock file (made when missing), or, where none is there and none can be
// made because the folder cannot be written to, the settings file itself (ownFile). Only a plain
// file is taken, never one reached through a link at the lock file's name. err says why there is
// none.
TUniqueFd OpenLockTarget(const std::string& lockPath, const std::string& target, int& err,
                         bool& ownFile) {
    ownFile = false;
    TUniqueFd fd(::open(lockPath.c_str(), kOpenFlags | O_CREAT, 0600));
    if (!fd.IsOpen() && (errno == EROFS || errno == EACCES || errno == EPERM)) {
        err = errno;
        fd = TUniqueFd(::open(lockPath.c_str(), kOpenFlags));
        if (!fd.IsOpen() && errno == ENOENT) {
            fd = TUniqueFd(::open(target.c_str(), kOpenFlags));
            ownFile = true;
        }
        if (!fd.IsOpen())
            return fd;
    } else if (!fd.IsOpen()) {
        err = errno;
        return fd;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return TUniqueFd();
    }
    err = 0;
    return fd;
}

int Flock(int fd, int how) {
    int r;
    while ((r = ::flock(fd, how | LOCK_NB)) != 0 && errno == EINTR) {
    }
    return r == 0 ? 0 : errno;
}

// False while a process that could only lock the settings file itself (a read-only view of its
// folder) holds it.
bool SettingsFileFree(const std::string& target) {
    const TUniqueFd fd(::open(target.c_str(), kOpenFlags));
    return !fd.IsOpen() || Flock(fd.Get(), LOCK_SH) != EWOULDBLOCK;
}

// A listening socket bound to name; err is bind's error when it fails.
TUniqueFd Listen(const std::string& name, int& err) {
    TUniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    err = fd.IsOpen() ? 0 : errno;
    if (!fd.IsOpen())
        return fd;
    socklen_t length = 0;
    const sockaddr_un addr = AddressOf(name, length);
    if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&addr), length) != 0 ||
        ::listen(fd.Get(), 8) != 0) {
        err = errno;
        return TUniqueFd();
    }
    return fd;
}

} // namespace

TInstanceLock::TInstanceLock(const std::string& settingsPath) : settingsPath_(settingsPath) {}

TInstanceLock::~TInstanceLock() = default;

// The file lock decides; the socket only carries requests then. Taking the lock first means a
// start that finds it taken may find no socket for a moment yet, and asks again.
TInstanceLock::TResult TInstanceLock::Acquire() {
    if (held_)
        return TResult::Taken;
    const std::string target = TargetOf(settingsPath_);
    lockPath_ = target + ".lock";
    name_ = SocketName(target);
    bool ownFile = false;
    TUniqueFd lock = OpenLockTarget(lockPath_, target, lockError_, ownFile);
    if (lock.IsOpen()) {
        const int err = Flock(lock.Get(), LOCK_EX);
        if (err == EWOULDBLOCK)
            return TResult::Busy;
        if (err != 0) {
            lockError_ = err; // a file system without locks
            lock.Close();
        } else if (!ownFile && !SettingsFileFree(target)) {
            return TResult::Busy;
        }
    }
    int bindErr = 0;
    TUniqueFd socket = Listen(name_, bindErr);
    // The name in use is another start that could lock no file, or one whose lock file was
    // removed while it ran.
    if (bindErr == EADDRINUSE)
        return TResult::Busy;
    if (!lock.IsOpen() && !socket.IsOpen())
        return TResult::Unavailable;
    lock_ = std::move(lock);
    fd_ = std::move(socket);
    held_ = true;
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
