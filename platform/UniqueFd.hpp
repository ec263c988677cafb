// A file descriptor that closes itself when it goes. Close() gives the status of closing where a
// caller has to know it (a file that was written, an old file whose close may report a read
// error); the destructor closes without one.
#pragma once

#include <cerrno>
#include <unistd.h>

// close() that reports its status; EINTR counts as closed.
inline int CloseFd(int fd) {
    if (::close(fd) == 0 || errno == EINTR)
        return 0;
    return errno;
}

class TUniqueFd {
  public:
    TUniqueFd() = default;
    explicit TUniqueFd(int fd) : fd_(fd) {}
    ~TUniqueFd() { Close(); }
    TUniqueFd(TUniqueFd&& other) noexcept : fd_(other.Release()) {}
    TUniqueFd& operator=(TUniqueFd&& other) noexcept {
        if (this != &other) {
            Close();
            fd_ = other.Release();
        }
        return *this;
    }
    TUniqueFd(const TUniqueFd&) = delete;
    TUniqueFd& operator=(const TUniqueFd&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // Hands the descriptor over; this one then holds none.
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // CloseFd's status; 0 when nothing was open.
    int Close() { return fd_ >= 0 ? CloseFd(Release()) : 0; }

  private:
    int fd_ = -1;
};
