// What the config fuzz targets share: a property check that aborts, and a file in memory.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

inline void Require(bool ok, const char* target, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "%s: property broken: %s\n", target, what);
        std::abort();
    }
}

// A file descriptor of an anonymous in-memory file holding bytes, read from its start.
inline int MemFile(const std::string& bytes) {
    const int fd = ::memfd_create("fuzz", MFD_CLOEXEC);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::lseek(fd, 0, SEEK_SET) != 0)
        std::abort();
    return fd;
}

// The whole content of fd, from its start.
inline std::string ReadAll(int fd) {
    std::string all;
    char buf[4096];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        all.append(buf, static_cast<std::size_t>(n));
    return all;
}
