/*
 * Opens paths read-only and reads regular files whole; each of the three functions builds on the
 * one before it and hands its errno value straight up.
 */
#include "platform/FileRead.hpp"

#include "platform/FileOps.hpp"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

int OpenForReading(const std::string& path, TUniqueFd& fd, struct stat& st) {
    fd = TUniqueFd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsOpen())
        return errno;
    if (::fstat(fd.Get(), &st) != 0) {
        // Saved first, since closing may itself change errno.
        const int err = errno;
        fd.Close();
        return err;
    }
    return 0;
}

int OpenRegularFile(const std::string& path, TUniqueFd& fd, struct stat& st) {
    if (int err = OpenForReading(path, fd, st))
        return err;
    if (S_ISREG(st.st_mode))
        return 0;
    // st was filled before this, so the type can still be told afterwards.
    fd.Close();
    return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
}

int ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes) {
    TUniqueFd fd;
    struct stat st;
    if (int err = OpenRegularFile(path, fd, st))
        return err;
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
        return EFBIG;
    // The limit counts only what is added here, not text already in bytes.
    const std::size_t start = bytes.size();
    bytes.reserve(start + static_cast<std::size_t>(st.st_size));
    char buf[64 * 1024];
    for (;;) {
        std::size_t n = 0;
        if (int err = ReadSome(fd.Get(), buf, sizeof buf, n))
            return err;
        if (n == 0)
            return 0;
        bytes.append(buf, n);
        // The size from fstat can be out of date by now, so the bytes really read are counted too.
        if (bytes.size() - start > maxBytes)
            return EFBIG;
    }
}
